// The reservation book without its window: the time rule, the clipboard text of copied bookings,
// and on every engine the saving, loading, moving between days and purging of bookings.
#include "EmpresaProva.h"
#include "VQ.Reserves.h"

namespace {

// Checks the booking functions at two levels. The plain tests call them on lists of lines held in
// memory, with no company open. The fixture's tests save a day through GravaDiaReserves, then
// compare what CarregaDiaReserves returns with what direct SQL finds in KDRME. A stored day is
// identified by its date together with its service, so lunch and dinner of one date are separate
// sets of lines. Refusals matter as much as successes here: a refused save or purge must leave the
// table as it was.
class Reserves : public empresaprova::EmpresaProva {};

// Builds one line as the user would type it, with times and numbers left as raw text. The last
// field, the user, is fixed to "X", so a test can tell whether it was kept (the database) or
// dropped (the clipboard).
tVQLiniaReserva R(const char* client, const char* nom, const char* persones, const char* taula, const char* hora,
                  const char* obs = "")
{
    return {QString::fromUtf8(client), QString::fromUtf8(nom),  QString::fromUtf8(persones), QString::fromUtf8(taula),
            QString::fromUtf8(hora),   QString::fromUtf8(obs), QStringLiteral("X")};
}

}  // namespace

TEST(ReservesHora, TimesAreNormalisedOrRefused)
{
    // Hours need two digits, so "21" becomes "21:00" while "9" and "9:30" are refused. Digits of
    // another script are refused too, even when they spell a valid hour.
    struct Cas {
        const char* entrada;
        const char* esperat;  // nullptr: refused
    } casos[] = {{"21", "21:00"},   {"2130", "21:30"}, {"21.30", "21:30"}, {"21:30", "21:30"}, {"", ""},
                 {"  ", ""},        {"00", "00:00"},   {"23:59", "23:59"}, {"9:30", nullptr},  {"24:00", nullptr},
                 {"9", nullptr},    {"12:60", nullptr}, {"2a:00", nullptr}, {"123", nullptr},  {"21:300", nullptr},
                 {"٢١", nullptr}};
    for (const Cas& c : casos) {
        // Blank input gives an optional holding an empty string, which is different from a
        // refusal, where the optional has no value.
        const std::optional<QString> r = NormalitzaHoraReserva(QString::fromUtf8(c.entrada));
        // The "<refused>" fallback keeps an unexpected refusal from passing as the empty text that
        // the blank cases expect.
        if (c.esperat)
            EXPECT_EQ(r.value_or(QStringLiteral("<refused>")), QString::fromUtf8(c.esperat)) << c.entrada;
        else
            EXPECT_FALSE(r.has_value()) << c.entrada;
    }
}

TEST(ReservesLinies, PersonsAreRequiredTablesAreComparedAndSumsCounted)
{
    // Two lines share table 5 at different times, one has a name and a table but no persons, and
    // one is wholly blank.
    const QList<tVQLiniaReserva> linies{R("", "Pérez", "4", "5", "21:00"), R("", "Gómez", "2", "5", "21:30"),
                                        R("", "Ruiz", "", "7", ""), R("", "", "", "", "")};
    EXPECT_EQ(ValidaLiniaReserva(linies[0]), 0);
    EXPECT_EQ(ValidaLiniaReserva(linies[2]), 50131);
    EXPECT_EQ(ValidaLiniaReserva(linies[3]), 0);  // an empty line passes
    // The result holds the indexes of the other lines with the same table, never the line asked
    // about. Time plays no part: 21:00 and 21:30 on table 5 still match.
    EXPECT_EQ(ReservesMateixaTaula(linies, 0), QList<int>{1});
    EXPECT_EQ(ReservesMateixaTaula(linies, 2), QList<int>{});
    EXPECT_EQ(ReservesMateixaTaula(linies, 3), QList<int>{});  // a blank table is never a double booking
    // 4 + 2 = 6; lines with blank persons add nothing.
    EXPECT_EQ(SumaPersonesReserves(linies), 6);
}

TEST(ReservesPortapapers, CopiedBookingsReadBackAndAnythingElseIsRefused)
{
    // The second line carries a tab and a line break inside its fields, the same characters that
    // separate fields and bookings in the copied text.
    const QList<tVQLiniaReserva> linies{R("12", "Pérez", "4", "5", "21:00", "ventana"),
                                        R("", "Gómez\tSL", "2", "", "", "cumple\nsorpresa")};
    const QByteArray text = TextPortapapersReserves(linies);
    // The text opens with a format line and the number of bookings; the bookings follow, one per
    // line.
    EXPECT_TRUE(text.startsWith("KD72RME Ver001\n2\n"));
    const auto llegides = LlegeixPortapapersReserves(text);
    ASSERT_TRUE(llegides.has_value());
    ASSERT_EQ(llegides->size(), 2);
    EXPECT_EQ((*llegides)[0].NomCli, QStringLiteral("Pérez"));
    EXPECT_EQ((*llegides)[0].Usuari, QString());  // the user is never copied
    // The tab became a space. Left in, it would split the name and give the booking a seventh
    // field.
    EXPECT_EQ((*llegides)[1].NomCli, QStringLiteral("Gómez SL"));
    EXPECT_EQ((*llegides)[1].Observacio, QStringLiteral("cumple sorpresa"));
    // Each case breaks one rule. A booking needs exactly six fields, so even an empty observation
    // keeps its tab: "1, A, 2, 3, 21:00" without a final tab counts five and is refused.
    struct Cas {
        const char* nom;
        QByteArray text;
    } casos[] = {
        {"other format", "KD72RME Ver002\n0\n"},
        {"no final line break", "KD72RME Ver001\n0"},
        {"count too high", "KD72RME Ver001\n2\n1\tA\t2\t3\t21:00\t\n"},
        {"count not a number", "KD72RME Ver001\nx\n"},
        {"five fields", "KD72RME Ver001\n1\n1\tA\t2\t3\t21:00\n"},
        {"seven fields", "KD72RME Ver001\n1\n1\tA\t2\t3\t21:00\t\tX\n"},
        {"persons not a number", "KD72RME Ver001\n1\n1\tA\tdos\t3\t21:00\t\n"},
        {"table of four digits", "KD72RME Ver001\n1\n1\tA\t2\t1234\t21:00\t\n"},
        {"time not normalised", "KD72RME Ver001\n1\n1\tA\t2\t3\t2100\t\n"},
        {"name too long", "KD72RME Ver001\n1\n1\t" + QByteArray(31, 'n') + "\t2\t3\t21:00\t\n"},
        {"empty", ""},
    };
    for (const Cas& c : casos) {
        QString error;
        EXPECT_FALSE(LlegeixPortapapersReserves(c.text, &error).has_value()) << c.nom;
        // Each refusal must also fill in the error text, which is declared afresh for every case.
        EXPECT_FALSE(error.isEmpty()) << c.nom;
    }
    // Zero bookings is valid and differs from a refusal. The fallback list has two lines, so a
    // refusal would show up here as size 2.
    EXPECT_EQ(LlegeixPortapapersReserves("KD72RME Ver001\n0\n").value_or(linies).size(), 0);
}

TEST_P(Reserves, ADayIsSavedNumberedAndReadBack)
{
    const QDate dia(2026, 3, 10);
    QList<tVQLiniaReserva> linies{R("", "Pérez", "4", "5", "21"), R("", "", "", "", ""), R("", "Gómez", "2", "5", "2130"),
                                  R("", "O'Brien", "3", "", "", "terraza")};
    QString error;
    ASSERT_TRUE(GravaDiaReserves(Empresa(), dia, ServeiSopar, linies, &error)) << error.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDRME")).toInt(), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(R_LINEA) FROM KDRME")).toInt(), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT R_HORA FROM KDRME WHERE R_LINEA=2")).toString(), QStringLiteral("21:30"));
    // An empty customer is stored as NULL, not as 0.
    EXPECT_TRUE(Valor(QStringLiteral("SELECT R_NUM_CLI FROM KDRME WHERE R_LINEA=1")).isNull());
    const QList<tVQLiniaReserva> llegides = CarregaDiaReserves(Empresa(), dia, ServeiSopar);
    ASSERT_EQ(llegides.size(), 3);
    EXPECT_EQ(llegides[0].Hora, QStringLiteral("21:00"));
    // The apostrophe has to survive both the save and the read.
    EXPECT_EQ(llegides[2].NomCli, QStringLiteral("O'Brien"));
    EXPECT_EQ(llegides[2].Usuari, QStringLiteral("X"));
    EXPECT_TRUE(CarregaDiaReserves(Empresa(), dia, ServeiDinar).isEmpty());
    // A line without persons refuses the save and the stored day stays as it was.
    linies[3].Persones.clear();
    EXPECT_FALSE(GravaDiaReserves(Empresa(), dia, ServeiSopar, linies, &error));
    // Reading the day again shows that the refused save neither removed nor replaced any stored
    // line.
    EXPECT_EQ(CarregaDiaReserves(Empresa(), dia, ServeiSopar).size(), 3);
    // A service that is neither of the two never reaches the engine.
    EXPECT_FALSE(GravaDiaReserves(Empresa(), dia, QStringLiteral("C' OR '1'='1"), {}, &error));
    EXPECT_FALSE(PurgaReserves(Empresa(), dia, QStringLiteral("C' OR '1'='1"), &error));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDRME")).toInt(), 3);
}

TEST_P(Reserves, NextAndPreviousFollowDateAndServiceAndThePurgeKeepsLaterServices)
{
    // The 11th has no bookings, so moving between days has to jump a gap.
    const QDate d9(2019, 3, 9), d10(2019, 3, 10), d12(2019, 3, 12);
    ASSERT_TRUE(GravaDiaReserves(Empresa(), d9, ServeiDinar, {R("", "a", "2", "1", "")}));
    ASSERT_TRUE(GravaDiaReserves(Empresa(), d9, ServeiSopar, {R("", "b", "2", "1", "")}));
    ASSERT_TRUE(GravaDiaReserves(Empresa(), d10, ServeiDinar, {R("", "c", "2", "1", "")}));
    ASSERT_TRUE(GravaDiaReserves(Empresa(), d12, ServeiSopar, {R("", "d", "2", "1", "")}));
    using Dia = std::pair<QDate, QString>;
    // The last argument is the direction, true for forward. Within one date lunch comes before
    // dinner, so the neighbour of a lunch can be the dinner of the same day.
    EXPECT_EQ(DiaAdjacentReserves(Empresa(), d9, ServeiDinar, true), std::optional(Dia{d9, ServeiSopar}));
    EXPECT_EQ(DiaAdjacentReserves(Empresa(), d9, ServeiSopar, true), std::optional(Dia{d10, ServeiDinar}));
    // Both the dinner of the 10th and the whole of the 11th are empty, so the next stop is the
    // dinner of the 12th.
    EXPECT_EQ(DiaAdjacentReserves(Empresa(), d10, ServeiDinar, true), std::optional(Dia{d12, ServeiSopar}));
    // Past either end there is no value, and the search does not wrap round.
    EXPECT_FALSE(DiaAdjacentReserves(Empresa(), d12, ServeiSopar, true).has_value());
    EXPECT_EQ(DiaAdjacentReserves(Empresa(), d12, ServeiSopar, false), std::optional(Dia{d10, ServeiDinar}));
    EXPECT_EQ(DiaAdjacentReserves(Empresa(), d9, ServeiSopar, false), std::optional(Dia{d9, ServeiDinar}));
    EXPECT_FALSE(DiaAdjacentReserves(Empresa(), d9, ServeiDinar, false).has_value());
    EXPECT_TRUE(ExisteixDiaReserves(Empresa(), d12, ServeiSopar));
    EXPECT_FALSE(ExisteixDiaReserves(Empresa(), d12, ServeiDinar));
    // Purging up to 10/03/19 with lunch keeps the dinners of 09/03/19 and everything later.
    QString error;
    ASSERT_TRUE(PurgaReserves(Empresa(), d10, ServeiDinar, &error)) << error.toStdString();
    EXPECT_FALSE(ExisteixDiaReserves(Empresa(), d9, ServeiDinar));
    EXPECT_TRUE(ExisteixDiaReserves(Empresa(), d9, ServeiSopar));
    EXPECT_FALSE(ExisteixDiaReserves(Empresa(), d10, ServeiDinar));
    EXPECT_TRUE(ExisteixDiaReserves(Empresa(), d12, ServeiSopar));
    // With dinner, both services up to the date go.
    ASSERT_TRUE(PurgaReserves(Empresa(), d10, ServeiSopar));
    // The first purge left the dinners of the 9th and the 12th; this one removes the 9th, so one
    // row remains.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDRME")).toInt(), 1);
}

TEST_P(Reserves, CustomerNamesComeFromTheCustomerFile)
{
    CreaVenedorZero();
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7,'Casa Pepe')"));
    EXPECT_EQ(NomClientReserva(Empresa(), 7).value_or(QString()), QStringLiteral("Casa Pepe"));
    // An unknown customer gives no value, so callers can tell it from a customer whose name is
    // blank.
    EXPECT_FALSE(NomClientReserva(Empresa(), 8).has_value());
    ASSERT_TRUE(GravaDiaReserves(Empresa(), QDate(2026, 1, 2), ServeiDinar, {R("7", "Casa Pepe", "6", "2", "14")}));
    // The customer typed as the text "7" is stored as the number 7.
    EXPECT_EQ(Valor(QStringLiteral("SELECT R_NUM_CLI FROM KDRME")).toInt(), 7);
}

// GoogleTest runs TEST_P bodies only for parameters that have been instantiated, so the fixture
// has to be named here.
EMPRESA_PROVA_MOTORS(Reserves);
