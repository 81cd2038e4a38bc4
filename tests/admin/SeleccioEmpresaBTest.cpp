// The rules of the company selection without its window: list entries, typed numbers and
// years, the options, and a company's life (create, list, next year, names, delete) on every
// engine.
#include "EmpresaProva.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.SeleccioEmpresa_B.h"

#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

// U+0001 ends the year and the number of an entry, and divides the name from the status. Held as a
// QString so that a literal joined to it gives a QString.
const QString S1 = QString(QChar(1));

// Esperada counts only when Valida is true; refused rows leave it at its defaults.
struct CasEntrada {
    QString Text;
    bool Valida;
    tZ72EntradaEmpresa Esperada;
};

}  // namespace

TEST(SeleccioEmpresaEntrades, ReadsCompanyAndInformationEntries)
{
    // The separators tell the two kinds apart. Two of them with nothing after the second is a bare
    // company, with the last field false. Three is an information entry, with the last field true
    // even when name and status are empty: 2026, 0042 and two empty fields still count as
    // information. Four are refused.
    const QList<CasEntrada> casos = {
        {"2026" + S1 + "0001" + S1, true, {"2026", "0001", "", "", false}},
        {"2026" + S1 + "0042" + S1 + "Bar Pepe" + S1 + "OK", true, {"2026", "0042", "Bar Pepe", "OK", true}},
        {"2026" + S1 + "0042" + S1 + S1 + "ER", true, {"2026", "0042", "", "ER", true}},
        {"2026" + S1 + "0042" + S1 + S1, true, {"2026", "0042", "", "", true}},
        {"", false, {}},
        {"2026" + S1 + "0001", false, {}},                 // no closing separator
        {"2026" + S1 + "0001" + S1 + "x", false, {}},      // a name without a status
        {S1 + "0001" + S1, false, {}},                     // no year
        {"2026" + S1 + S1, false, {}},                     // no number
        {"2026" + S1 + "1" + S1 + "a" + S1 + "OK" + S1, false, {}},
    };
    for (const CasEntrada& c : casos) {
        tZ72EntradaEmpresa e;
        EXPECT_EQ(LlegeixEntradaEmpresa(c.Text, e), c.Valida) << c.Text.toStdString();
        // What a refused text leaves in the entry is not checked, so callers have no promise about
        // it here.
        if (c.Valida) {
            EXPECT_EQ(e, c.Esperada) << c.Text.toStdString();
        }
    }
}

TEST(SeleccioEmpresaEntrades, ComposesWhatItReads)
{
    // The composer pads the number itself: "7" goes in and 0007 comes out, the form in which the
    // lists hold it.
    EXPECT_EQ(ComposaEntradaEmpresa("2026", "7"), "2026" + S1 + "0007" + S1);
    const tZ72EntradaEmpresa e{"2026", "0007", "Casa Amparo", "OK", true};
    tZ72EntradaEmpresa llegida;
    ASSERT_TRUE(LlegeixEntradaEmpresa(ComposaEntradaInfoEmpresa(e), llegida));
    EXPECT_EQ(llegida, e);
}

TEST(SeleccioEmpresaValidacio, NumbersAndYearsAreFourDigitsBeforeTheyNameADatabase)
{
    struct Cas {
        QString Text;
        bool Valid;
        QString Resultat;
    };
    // Blanks around the number are dropped, the value must lie between 1 and 9999, and the result
    // is padded to four digits: " 42 " gives 0042. The last row holds full-width digits, which
    // Unicode also classes as digits; they are refused, as only ASCII ones may reach a database
    // name.
    const QList<Cas> numeros = {
        {"1", true, "0001"},    {"9901", true, "9901"}, {" 42 ", true, "0042"}, {"0", false, ""},
        {"0000", false, ""},    {"", false, ""},        {"12345", false, ""},   {"12a", false, ""},
        {"-1", false, ""},      {"1;DROP", false, ""},  {"../1", false, ""},    {"１２", false, ""},
    };
    for (const Cas& c : numeros) {
        QString r;
        EXPECT_EQ(ValidaNumEmpresa(c.Text, r), c.Valid) << c.Text.toStdString();
        EXPECT_EQ(r, c.Resultat) << c.Text.toStdString();
    }
    // Unlike a number, a year is never padded: "26" is refused, not read as 0026. Short years have
    // to go through CompletaExercici first.
    const QList<Cas> anys = {
        {"2026", true, "2026"}, {" 2027 ", true, "2027"}, {"0000", false, ""}, {"26", false, ""},
        {"20261", false, ""},   {"20a6", false, ""},      {"", false, ""},     {"2026'", false, ""},
    };
    for (const Cas& c : anys) {
        QString r;
        EXPECT_EQ(ValidaExercici(c.Text, r), c.Valid) << c.Text.toStdString();
        EXPECT_EQ(r, c.Resultat) << c.Text.toStdString();
    }
}

TEST(SeleccioEmpresaValidacio, ShortYearsTakeTheWorkingDatesCentury)
{
    const QDate data(2026, 5, 14);
    // The typed digits replace the right-hand end of the working year 2026: "9" keeps 202 and
    // gives 2029, "219" keeps only the 2 and gives 2219. Empty text and text that is not a number
    // are not errors here; "1a" comes back as it was, so the result still needs validating.
    const QList<std::pair<QString, QString>> casos = {
        {"19", "2019"}, {"9", "2029"}, {"219", "2219"}, {"2019", "2019"}, {"", ""}, {" 19 ", "2019"}, {"1a", "1a"},
    };
    for (const auto& [text, esperat] : casos)
        EXPECT_EQ(CompletaExercici(text, data), esperat) << text.toStdString();
}

TEST(SeleccioEmpresaOpcions, YearComboFollowsTheOptions)
{
    tZ72GLOBInstancia glob;
    glob->SetPrograma2("KD");
    struct Cas {
        QList<std::pair<QString, QString>> Opcions;
        bool AnyHabilitat;
        bool Propi;
    };
    // Two things lock the year: permetcanviarAny at N, or a programa2 other than the KD set above.
    // In the second case comprobarprograma at N unlocks it again, but the program still does not
    // count as the own one, and the listing stays off. Option names and the N are read without
    // regard to case.
    const QList<Cas> casos = {
        {{}, true, true},
        {{{"permetcanviarAny", "N"}}, false, true},
        {{{"PERMETCANVIARANY", "n"}}, false, true},
        {{{"programa2", "KD"}}, true, true},
        {{{"programa2", "JX"}}, false, false},
        {{{"programa2", "JX"}, {"comprobarprograma", "N"}}, true, false},
        {{{"programa2", "JX"}, {"comprobarprograma", "S"}}, false, false},
    };
    for (const Cas& c : casos) {
        // New options for each row, so that one row's values do not reach the next.
        tZ72Opcions opcions;
        for (const auto& [nom, valor] : c.Opcions)
            opcions.fPosaValorOpcio(nom, valor);
        tZ72SeleccioEmpresa_B b(*glob, opcions, false);
        EXPECT_EQ(b.AnyHabilitat(), c.AnyHabilitat);
        EXPECT_EQ(b.ProgramaPropi, c.Propi);
        EXPECT_EQ(b.LlistatHabilitat(), c.Propi);
    }
}

TEST(SeleccioEmpresaOpcions, NewCompanyChecks)
{
    tZ72GLOBInstancia glob;
    glob->SetPrograma2("KD");
    glob->SetRevisioProgramaAny("2016");
    tZ72SeleccioEmpresa_B b(*glob, tZ72Opcions(), true);
    // The duplicate check works on the rows handed in. The typed "3" is padded before it is
    // compared, and so meets 0003.
    const QList<tZ72EntradaEmpresa> files = {{"2026", "0003", "", "", false}};
    QString any, num;
    EXPECT_EQ(b.ValidaNovaEmpresa("2026", "", files, any, num), tZ72ValidacioNovaEmpresa::FaltenDades);
    EXPECT_EQ(b.ValidaNovaEmpresa(" ", "5", files, any, num), tZ72ValidacioNovaEmpresa::FaltenDades);
    EXPECT_EQ(b.ValidaNovaEmpresa("2026", "3", files, any, num), tZ72ValidacioNovaEmpresa::JaExisteix);
    EXPECT_EQ(b.ValidaNovaEmpresa("2026", "x'1", files, any, num), tZ72ValidacioNovaEmpresa::NoValida);
    EXPECT_EQ(b.ValidaNovaEmpresa("26", "5", files, any, num), tZ72ValidacioNovaEmpresa::NoValida);
    EXPECT_EQ(b.ValidaNovaEmpresa("2026", "5", files, any, num), tZ72ValidacioNovaEmpresa::Valida);
    EXPECT_EQ(any, "2026");
    EXPECT_EQ(num, "0005");

    // Being a year short of the revision has two different answers: 2015 under revision 2016 is
    // MassaAntic, while 2019 under revision 2020 is AltraRevisio.
    EXPECT_EQ(b.ComprovaExerciciNovaEmpresa("2015"), tZ72ExerciciNovaEmpresa::MassaAntic);
    EXPECT_EQ(b.ComprovaExerciciNovaEmpresa("2016"), tZ72ExerciciNovaEmpresa::Valid);
    EXPECT_EQ(b.ComprovaExerciciNovaEmpresa("2026"), tZ72ExerciciNovaEmpresa::Valid);
    // The same object answers differently after this change: it reads the global state at each
    // call and keeps no copy from its construction.
    glob->SetRevisioProgramaAny("2020");
    EXPECT_EQ(b.ComprovaExerciciNovaEmpresa("2019"), tZ72ExerciciNovaEmpresa::AltraRevisio);
    // In a historic program a later year is refused as well: with revision 2020, 2021 fails and
    // 2020 passes.
    glob->EsProgramaHistoric = true;
    EXPECT_EQ(b.ComprovaExerciciNovaEmpresa("2021"), tZ72ExerciciNovaEmpresa::AltraRevisio);
    EXPECT_EQ(b.ComprovaExerciciNovaEmpresa("2020"), tZ72ExerciciNovaEmpresa::Valid);
    // For this program the year limits do not apply: 2015 passes although the revision is still
    // 2020 and the historic mark is still set.
    glob->SetPrograma2("DQ");
    EXPECT_EQ(b.ComprovaExerciciNovaEmpresa("2015"), tZ72ExerciciNovaEmpresa::Valid);
}

TEST(SeleccioEmpresaOpcions, PendingRowsWrapAroundFromTheTopRow)
{
    QList<tZ72EntradaEmpresa> files = {
        {"2026", "0001", "A", "OK", true}, {"2026", "0002", "", "", false}, {"2026", "0003", "C", "OK", true}};
    // The search starts at row 2, which has its status, goes on to row 0 and stops at row 1.
    EXPECT_EQ(tZ72SeleccioEmpresa_B::PrimeraFilaPendent(files, 2), 1);
    EXPECT_EQ(tZ72SeleccioEmpresa_B::PrimeraFilaPendent(files, 0), 1);
    // Only the status changes; the name stays empty. A row is pending while its status is empty,
    // so one that failed with ER is not asked for again and the filling can end.
    files[1].Estat = "ER";
    EXPECT_EQ(tZ72SeleccioEmpresa_B::PrimeraFilaPendent(files, 0), -1);
    EXPECT_EQ(tZ72SeleccioEmpresa_B::IndexExercici({"2025", "2026"}, "2026"), 1);
    // A year that is not in the list falls on the last entry; an empty list gives -1.
    EXPECT_EQ(tZ72SeleccioEmpresa_B::IndexExercici({"2025", "2026"}, "0000"), 1);
    EXPECT_EQ(tZ72SeleccioEmpresa_B::IndexExercici({}, "2026"), -1);
}

// --- A company's life on the engines ---

class SeleccioEmpresaMotors : public EmpresaProva {
protected:
    // Runs also when an ASSERT has stopped a test halfway, so it takes nothing for granted about
    // which company is open or which databases exist.
    void TearDown() override
    {
        // The handler refers to a local list of the test body, which is gone by now; the deletions
        // below must not call it.
        OnAfegeixEsdeveniment = nullptr;
        // The test company is closed before its database is deleted. The check on the number
        // leaves 0001 open if that is the current one.
        if (context.ConnexioEmpresa().Connected() && context.NumEmpresa() == QLatin1String("9901"))
            context.TancaBDEmpresa();
        context.EsborraBDEmpresa("KD", "2026", "9901");
        context.EsborraBDEmpresa("KD", "2027", "9901");
        // The fixture's own company, open again so that it is cleaned up.
        if (!context.ConnexioEmpresa().Connected())
            context.ObraBDEmpresa("2026", "0001");
        EmpresaProva::TearDown();
    }

    static QStringList Numeros(const QList<tZ72EntradaEmpresa>& files)
    {
        QStringList n;
        for (const tZ72EntradaEmpresa& e : files)
            n << e.NumEmpresa;
        return n;
    }
};

TEST_P(SeleccioEmpresaMotors, CreateListNextYearNamesAndDelete)
{
    // Databases left by an interrupted run would make the validation below answer JaExisteix.
    context.EsborraBDEmpresa("KD", "2026", "9901");
    context.EsborraBDEmpresa("KD", "2027", "9901");
    QList<QStringList> registre;
    // Each event becomes one flat list: type, title, then its lines.
    OnAfegeixEsdeveniment = [&](int tipus, const QString& titol, const QStringList& linies) {
        registre << (QStringList{QString::number(tipus), titol} + linies);
    };

    tZ72SeleccioEmpresa_B b(*glob, tZ72Opcions(), true);
    QString any, num;
    // Fills any and num, which the creation below takes; hence ASSERT.
    ASSERT_EQ(b.ValidaNovaEmpresa("2026", "9901", b.Empreses("2026"), any, num), tZ72ValidacioNovaEmpresa::Valida);
    glob->CreaEmpresa(any, num, "Predeterminado");
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(context.NumEmpresa(), "9901");
    // The apostrophe has to come through the reading of names and into the deletion's log line
    // unchanged.
    Empresa().ExecSQL("UPDATE KDINI SET I_EMPRESA=:N", {{"N", QStringLiteral("Bar O'Neill")}});
    Empresa().Commit();

    // The new company is listed and can no longer be created again.
    QList<tZ72EntradaEmpresa> files = b.Empreses("2026");
    EXPECT_TRUE(Numeros(files).contains("9901"));
    EXPECT_TRUE(Numeros(files).contains("0001"));
    EXPECT_EQ(b.ValidaNovaEmpresa("2026", "9901", files, any, num), tZ72ValidacioNovaEmpresa::JaExisteix);

    // Names come in batches until every row has its status.
    int torns = 0;
    // With no row pending, PrimeraFilaPendent gives -1 and qMax turns it into row 0, a valid
    // start. The count ends the loop after 100 rounds if CompletaInfo keeps returning true; the
    // status check below then tells which rows were left.
    while (b.CompletaInfo(files, qMax(0, tZ72SeleccioEmpresa_B::PrimeraFilaPendent(files, 0))) && ++torns < 100) {
    }
    for (const tZ72EntradaEmpresa& e : files)
        EXPECT_EQ(e.Estat, "OK") << e.NumEmpresa.toStdString();
    const auto fila = std::find_if(files.begin(), files.end(), [](const auto& e) { return e.NumEmpresa == "9901"; });
    // The iterator is read next, so the test must stop here if the row is missing.
    ASSERT_NE(fila, files.end());
    EXPECT_EQ(fila->Nom, "Bar O'Neill");

    // The same number in the next year: a second database, listed under that year.
    glob->CreaEmpresa("2027", "9901", "Predeterminado");
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());
    // Creating a company also makes it the open one, so 2026's is no longer open. The deletions
    // below rely on this.
    EXPECT_EQ(context.Exercici(), "2027");
    const QStringList anys = b.Exercicis(QDate(2026, 3, 1), QDate(2026, 3, 1));
    EXPECT_TRUE(anys.contains("2026"));
    EXPECT_TRUE(anys.contains("2027"));
    // Compared whole: 0001 exists only in 2026 and must not appear here.
    EXPECT_EQ(Numeros(b.Empreses("2027")), QStringList{"9901"});

    // Deleting the open one closes it first; the other year's stays.
    EXPECT_TRUE(b.EsEmpresaOberta("2027", "9901"));
    ASSERT_TRUE(b.EsborraEmpresa("2027", "9901", "Bar O'Neill"));
    EXPECT_FALSE(context.ConnexioEmpresa().Connected());
    EXPECT_TRUE(b.Empreses("2027").isEmpty());
    EXPECT_TRUE(Numeros(b.Empreses("2026")).contains("9901"));
    ASSERT_EQ(registre.size(), 1);
    EXPECT_EQ(registre.first(), (QStringList{"34", "###BORRADO EMPRESA: ", "Empresa: 9901 Bar O'Neill", "Ejercicio: 2027"}));

    // A company not open is deleted only by a user with the right of deleting companies in it.
    EXPECT_FALSE(b.EsborraEmpresa("2026", "9901", "Bar O'Neill"));
    EXPECT_TRUE(Numeros(b.Empreses("2026")).contains("9901"));
    EXPECT_EQ(registre.size(), 1);
    // The only difference from the refused call above.
    context.SetEsSupervisorReal(true);
    ASSERT_TRUE(b.EsborraEmpresa("2026", "9901", "Bar O'Neill"));
    context.SetEsSupervisorReal(false);
    EXPECT_FALSE(Numeros(b.Empreses("2026")).contains("9901"));
    EXPECT_EQ(registre.size(), 2);
}

TEST_P(SeleccioEmpresaMotors, RefusesBadNumbersAndYearsBeforeTheServer)
{
    tZ72SeleccioEmpresa_B b(*glob, tZ72Opcions(), true);
    // Each pair has one bad half and one good one, so that neither check can hide behind the
    // other.
    for (const auto& [any, numero] : QList<std::pair<QString, QString>>{
             {"2026", "0001' OR '1'='1"}, {"2026", "../../x"}, {"20;6", "0001"}, {"2026", "0"}, {"2026", "12345"}}) {
        EXPECT_FALSE(b.EsborraEmpresa(any, numero, "")) << any.toStdString() << "/" << numero.toStdString();
    }
    // The fixture's company is still there and open.
    EXPECT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_TRUE(b.Empreses("2026").size() >= 1);
    // A malformed year gives an empty list, not an error.
    EXPECT_TRUE(b.Empreses("20'6").isEmpty());
}

TEST_P(SeleccioEmpresaMotors, HidesTheOpenCompanyAndAddsThePseudoRow)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio("ocultaractiva", "S");
    opcions.fPosaValorOpcio("mostrarNNNN", "S");
    tZ72SeleccioEmpresa_B b(*glob, opcions, false);
    const QList<tZ72EntradaEmpresa> files = b.Empreses("2026");
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(files.first().NumEmpresa, "NNNN");
    // With a status already set, the pseudo row is never pending, and no name is looked up for it.
    EXPECT_EQ(files.first().Estat, "OK");
    // 0001 is the fixture's open company, the one ocultaractiva leaves out.
    EXPECT_FALSE(Numeros(files).contains("0001"));
}

EMPRESA_PROVA_MOTORS(SeleccioEmpresaMotors);
