// The touch window's customer numbering, customer search statement and waiter keys on a real
// company.
#include "EmpresaProva.h"
#include "KD.Calc.Schema.h"
#include "KD.Mestres.Venedors.h"
#include "VQ.Operacions.TPT.ClauCambrer.h"
#include "VQ.Operacions.TPT.Clients.Dades.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Clau.h"

#include <gtest/gtest.h>

using namespace empresaprova;

namespace {

// Parameterised cases write rows straight into KDCLI and KDVEN, call the tpt and tVQClauCambrer
// functions, then read the tables back to see what was really stored. The waiter-key functions are
// static and keep their wrong-key counts outside the fixture, so SetUp calls Reinicia before each
// of these cases. Insereix supplies the insert callback for the numbering, and Files runs a
// generated search statement and counts its rows. The document-kind and card-string cases are
// plain tests that need no company.
class ClientsTPT : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip inside the base SetUp only returns from that function, so it
        // has to be tested here before the company is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        tVQClauCambrer::Reinicia();
    }
    // Creates the row the way the frame does: a plain insert that the engine may refuse.
    tpt::tCreaClient Insereix()
    {
        // The callback answers true when the row went in; otherwise it hands over the engine's
        // message. It captures this, so it must not outlive the test.
        return [this](int n, QString& error) {
            if (Empresa().ExecSQL(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (:n,'')"),
                                  {{QStringLiteral("n"), n}}))
                return true;
            error = Empresa().LastError().message;
            return false;
        };
    }
    int Files(const QString& sql, const QVariantMap& p = {})
    {
        // The cursor is walked instead of wrapping the text in a COUNT, so the statement runs
        // exactly as it was generated. The check is an EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        dal::Query q(Empresa(), sql);
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.SetParam(it.key(), it.value());
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        int n = 0;
        for (; !q.Eof(); q.Next())
            ++n;
        return n;
    }
};

TEST_P(ClientsTPT, NewCustomerNumberingMovesPastTakenNumbersAndStopsOnARealFailure)
{
    // With only number 4 stored the proposal is 5: it follows the highest number and does not fill
    // the gap from 1 to 3.
    EXPECT_EQ(tpt::NumeroClientProposat(Empresa()), 1);
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (4,'A')");
    EXPECT_EQ(tpt::NumeroClientProposat(Empresa()), 5);

    // Another workstation took 5 and 6 after 5 was offered: the next free one is used.
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (5,'B')");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (6,'C')");
    tpt::tResultatClientNou r = tpt::CreaClientNou(Empresa(), 5, Insereix());
    EXPECT_EQ(r.Numero, 7);
    EXPECT_TRUE(r.Error.isEmpty());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=7").toInt(), 1);

    // A failure for a free number stops at once with its reason; no number is handed out.
    int intents = 0;
    r = tpt::CreaClientNou(Empresa(), 8, [&](int, QString& e) {
        ++intents;
        e = QStringLiteral("disco lleno");
        return false;
    });
    EXPECT_EQ(r.Numero, -1);
    EXPECT_EQ(r.Error, "disco lleno");
    EXPECT_EQ(intents, 1);
    EXPECT_TRUE(Valor("SELECT C_NUMERO FROM KDCLI WHERE C_NUMERO=8").isNull());

    // Numbers taken again and again: the retry is bounded.
    intents = 0;
    // Numbers 4 to 7 are all stored by now, so three attempts going up from 4 never reach a free
    // one and each refusal counts as a taken number. The callback leaves its error empty, so the
    // reason checked below has to come from CreaClientNou itself.
    r = tpt::CreaClientNou(
        Empresa(), 4,
        [&](int, QString&) {
            ++intents;
            return false;
        },
        3);
    EXPECT_EQ(r.Numero, -1);
    EXPECT_EQ(intents, 3);
    EXPECT_FALSE(r.Error.isEmpty());
}

TEST_P(ClientsTPT, NewCustomerDataIsWrittenBound)
{
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (3,'')");
    tpt::tDadesClientNou d;
    // The quote would end a literal if the name were pasted into the statement. Reading back the
    // identical text shows that it travelled as a parameter.
    d.Empresa = QStringLiteral("O'BRIEN'; DELETE FROM KDCLI --");
    d.Telefon = QStringLiteral("600 111 222");
    d.FormaPago = QStringLiteral("  12 ");
    d.SisFact = 4;
    d.SerFac = QStringLiteral("B");
    QString error;
    ASSERT_TRUE(tpt::GravaDadesClientNou(Empresa(), 3, d, error)) << error.toStdString();
    EXPECT_EQ(Valor("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=3").toString().trimmed(), d.Empresa);
    EXPECT_EQ(Valor("SELECT C_FOR_PAGO FROM KDCLI WHERE C_NUMERO=3").toString().trimmed(), "12");
    EXPECT_EQ(Valor("SELECT C_SER_FAC FROM KDCLI WHERE C_NUMERO=3").toString().trimmed(), "B");
    EXPECT_EQ(Valor("SELECT C_SIS_FACT FROM KDCLI WHERE C_NUMERO=3").toInt(), 4);
    // A row that does not exist is a failure, not a silent success.
    EXPECT_FALSE(tpt::GravaDadesClientNou(Empresa(), 99, d, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(ClientsTPT, SearchColumnsComeOnlyFromTheDictionaryAndTypedTextIsBound)
{
    const tZ72DefTaula& def = context.Taules.at(size_t(NumTaulaKDCLI));
    // Names are trimmed, matched without regard to case and listed once, so the two spellings of
    // C_TELEFONO give one column. C_NUMERO and C_EMPRESA come first even when asked for late or
    // not at all; entries the dictionary lacks are dropped.
    const QStringList cols = tpt::ColumnesCercaClients(
        {"c_telefono", "NO_EXISTE", "C_NUMERO", "C_NIF) FROM KDCLI; --", " C_NIF ", "C_TELEFONO"}, def);
    EXPECT_EQ(cols, (QStringList{"C_NUMERO", "C_EMPRESA", "C_TELEFONO", "C_NIF"}));

    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TELEFONO) VALUES (1,'O''BRIEN','911')");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TELEFONO) VALUES (2,'PEREZ','912')");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TELEFONO) VALUES (3,'PEREA','811')");
    // The count expected is out of the three customers above. Empty text adds no condition, "o'b"
    // finds O'BRIEN in spite of its case, and "%" is taken as a plain character, so it matches
    // nobody instead of everybody.
    struct Cas {
        const char* columna;
        const char* text;
        int files;
    } casos[] = {
        {"C_EMPRESA", "", 3},         {"C_EMPRESA", "o'b", 1},        {"C_EMPRESA", "' OR 1=1 --", 0},
        {"C_EMPRESA", "PERE", 2},     {"C_EMPRESA", "%", 0},          {"C_TELEFONO", "91", 2},
        {"C_NUMERO", "2", 3},  // numbers position the grid, they do not filter
    };
    for (const Cas& c : casos) {
        QVariantMap p;
        const QString sql = tpt::SQLCercaClients(cols, def, {{QString::fromLatin1(c.columna), QString::fromUtf8(c.text)}}, p);
        // The empty text is left out because every string contains it. For the "2" case the
        // statement may not hold that digit anywhere, not even in a parameter name.
        EXPECT_FALSE(sql.contains(QString::fromUtf8(c.text)) && *c.text) << sql.toStdString();
        EXPECT_EQ(Files(sql, p), c.files) << c.columna << " " << c.text;
    }
}

TEST(TipusDocumentClient, KindAndSeriesFromTheEntry)
{
    // The first non-blank character decides: 1 and 2 give kinds 0 and 1 without a series, anything
    // else gives kind 2. B, U and C become the series, with "  c" upper-cased, while V, x and an
    // empty entry fall back to A.
    struct Cas {
        const char* entrada;
        int tipus;
        const char* serie;
    } casos[] = {{"1 Ticket", 0, ""}, {"2 Albarán", 1, ""}, {"B Factura serie B", 2, "B"},
                 {"U Factura", 2, "U"}, {"V Factura", 2, "A"}, {"x", 2, "A"}, {"", 2, "A"}, {"  c", 2, "C"}};
    for (const Cas& c : casos) {
        const tpt::tTipusDocumentClient t = tpt::TipusDocumentDeEntrada(QString::fromUtf8(c.entrada));
        EXPECT_EQ(t.Tipus, c.tipus) << c.entrada;
        EXPECT_EQ(t.Serie, QString::fromLatin1(c.serie)) << c.entrada;
    }
}

TEST_P(ClientsTPT, WaiterKeysAreHashedOldFormsRewrittenAndWrongKeysCountPerWaiter)
{
    Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (5,'ANA',1)");
    Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (6,'LUIS',1)");
    // The key is set with blanks and in lower case, yet both "ABC1" and "abc1" are accepted later,
    // so neither the padding nor the case is part of it.
    ASSERT_TRUE(PosaCodiCambrer(Empresa(), 5, QStringLiteral(" abc1 ")));
    EXPECT_NE(Valor("SELECT V_PSW_TPV FROM KDVEN WHERE V_NUMERO=5").toString().trimmed(), "ABC1");
    // Waiter 6 still has his key in the old reversible form.
    Executa("UPDATE KDVEN SET V_PSW_TPV=:c WHERE V_NUMERO=6", {{"c", TransformaClau(QStringLiteral("XY9"))}});

    EXPECT_TRUE(tVQClauCambrer::Valida(Empresa(), 5, QStringLiteral("ABC1")));
    EXPECT_TRUE(tVQClauCambrer::Valida(Empresa(), 5, QStringLiteral("abc1")));
    EXPECT_TRUE(tVQClauCambrer::Valida(Empresa(), 6, QStringLiteral("xy9")));
    // The first successful check replaced the old form in the row. The second check of waiter 6
    // therefore runs against the new form and proves that the rewrite kept the key usable.
    const QString reescrita = Valor("SELECT V_PSW_TPV FROM KDVEN WHERE V_NUMERO=6").toString().trimmed();
    EXPECT_NE(reescrita, TransformaClau(QStringLiteral("XY9")));
    EXPECT_TRUE(tVQClauCambrer::Valida(Empresa(), 6, QStringLiteral("XY9")));

    // Wrong keys: none of them blank-accepted, counted per waiter; the pause grows from the third.
    std::vector<int> pauses;
    // The empty key counts as wrong too, so the four tries bring the count to 1, 2, 3 and 4, and
    // the pauses to 0, 0, 9 and 12 seconds. "abc" and "ABC12" are one character short and one too
    // long: a partial match is not enough.
    for (const char* clau : {"", "zz", "abc", "ABC12"}) {
        EXPECT_FALSE(tVQClauCambrer::Valida(Empresa(), 5, QString::fromLatin1(clau)));
        pauses.push_back(tVQClauCambrer::SegonsPausa(tVQClauCambrer::ClausIncorrectes(5)));
    }
    EXPECT_EQ(pauses, (std::vector<int>{0, 0, 9, 12}));
    EXPECT_EQ(tVQClauCambrer::ClausIncorrectes(6), 0);
    // Waiter 77 has no row in KDVEN; the check fails and is still counted under that number.
    EXPECT_FALSE(tVQClauCambrer::Valida(Empresa(), 77, QStringLiteral("ABC1")));
    EXPECT_EQ(tVQClauCambrer::ClausIncorrectes(77), 1);
    // The right key is accepted directly after four wrong ones and sets the count back to 0.
    // Valida does not wait; SegonsPausa only tells how long the pause is.
    EXPECT_TRUE(tVQClauCambrer::Valida(Empresa(), 5, QStringLiteral("ABC1")));
    EXPECT_EQ(tVQClauCambrer::ClausIncorrectes(5), 0);
}

TEST(LectorTargetaCambrer, CardStrings)
{
    // A # starts a string, the first $ closes the number and the second $ closes the key. A number
    // that cannot be read gives -1 but the key is still delivered, and a new # drops what was
    // begun: "#5$12#7$99$" yields 7 and "99".
    struct Cas {
        const char* entrada;
        int numero;  // -2: no card string ended
        const char* clau;
    } casos[] = {{"#5$1234$", 5, "1234"}, {"xy#12$ab$", 12, "ab"}, {"#x$k$", -1, "k"}, {"5$1234$", -2, ""},
                 {"#5$12#7$99$", 7, "99"}, {"#5$12", -2, ""}};
    for (const Cas& c : casos) {
        // The reader keeps its progress between characters, so each case needs a new one. Its
        // outputs are copied only when Llegeix returns true, which leaves -2 in place if no string
        // was completed.
        tVQLectorTargetaCambrer l;
        int numero = -2;
        QString clau;
        for (QChar ch : QString::fromLatin1(c.entrada)) {
            int n = 0;
            QString k;
            if (l.Llegeix(ch, n, k)) {
                numero = n;
                clau = k;
            }
        }
        EXPECT_EQ(numero, c.numero) << c.entrada;
        EXPECT_EQ(clau, QString::fromLatin1(c.clau)) << c.entrada;
    }
}

}  // namespace

// The TEST_P cases do not run until their suite is instantiated with parameters; the plain TEST
// cases do not depend on this.
EMPRESA_PROVA_MOTORS(ClientsTPT);
