// The agenda's printed reports on a company of each engine: the task list under the answers of its
// dialog (whose values reach the statement only as parameters) and the sheet of one task with its
// detail cut into printed lines; the report functions both share.
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "KD.Informes.Contactes.Funcions.h"
#include "KD.Informes.Contactes.KDCRFX_B.h"
#include "KD.Informes.Contactes.KDCRLT_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;
using namespace comprovacioformats;

namespace {

// Checks the agenda's reports from the inside out. Plain tests first cover the functions that need
// no company: cutting a detail into lines, and describing letters, users and addressees. The
// fixture then seeds five tasks and follows the answers through the condition built by tKDCRLT_B
// to the printed list, and one task through the temporary table filled by tKDCRFX_B to the printed
// sheet. The tests rely on exact character counts and on how the seeded tasks differ, so changing
// either changes the expected results.
TEST(TallaDetallCRM, LinesOfAtMost120CharactersBreakingNoWordThatFits)
{
    // Each word with its blank takes 9 characters, so 13 words fill 116 and a fourteenth would
    // reach 125. The 250 characters therefore give two lines of 116 and one of 16, and the text
    // ends inside a word, with no blank to lose.
    const QString paraules = [] {
        QString t;
        for (int k = 0; t.size() < 250; ++k)
            t += QStringLiteral("palabra%1 ").arg(k % 10);
        return t.left(250);
    }();
    // 100 letters, a blank and camión, then a blank and pingüino make 116 characters; árbol with
    // its blank would make 122 and so goes to the next line.
    const QString accents = QString(100, u'a') + U(" camión pingüino árbol");
    struct Cas {
        const char* nom;
        QString detall;
        QStringList linies;
    };
    // A break at the end adds no empty line, but one between two texts does. Empty text still
    // gives one empty line, which is why a task without detail keeps a row on its sheet. A word
    // longer than the width is the one thing cut in the middle: 130 letters become 120 and 10.
    const Cas casos[] = {
        {"three short lines", U("uno\r\ndos\r\ntres"), {U("uno"), U("dos"), U("tres")}},
        {"line feeds alone and a break at the end", U("uno\ndos\n"), {U("uno"), U("dos")}},
        {"an empty line between", U("uno\r\n\r\ntres"), {U("uno"), U(""), U("tres")}},
        {"empty", U(""), {U("")}},
        {"130 without blanks", QString(130, u'x'), {QString(120, u'x'), QString(10, u'x')}},
        {"exactly 120 with blanks at the end of the text", QString(60, u'b') + u' ' + QString(59, u'c'),
         {QString(60, u'b') + u' ' + QString(59, u'c')}},
        // Counted in characters: the accented letters stay whole and the word that does not fit
        // moves to the next line.
        {"accents", accents, {QString(100, u'a') + U(" camión pingüino"), U("árbol")}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(tKDCRFX_B::TallaDetall(c.detall), c.linies);
    }
    const QStringList l = tKDCRFX_B::TallaDetall(paraules);
    EXPECT_EQ(l.size(), 3);
    for (const QString& linia : l) {
        EXPECT_LE(linia.size(), tKDCRFX_B::AmpladaLinia);
        EXPECT_FALSE(linia.endsWith(u' '));
    }
    // No word is broken: joined again with the blanks they were cut at, the lines are the text.
    EXPECT_EQ(l.join(u' '), paraules);
}

TEST(FuncionsInformeCRM, DescriptionsAndReferencesOfLettersInAndOutOfTheTables)
{
    // Only user X and custom task 2 are given texts, so custom task 3 and the user BORRADO have
    // nothing to find and must come back empty. Code "X " with its trailing blank must still find
    // Usuario_X.
    tZ72Opcions o;
    o.fPosaValorOpcio(U("Usuario_X"), U("Supervisor"));
    o.fPosaValorOpcio(U("TareaPersonalizada_2"), U("Demostración"));
    // The number is right-aligned in six places after the letter. With no number the six places
    // stay blank, so the reference keeps its width.
    EXPECT_EQ(ReferenciaDestinatariCRM(U("C"), 12), U("C    12"));
    EXPECT_EQ(ReferenciaDestinatariCRM(U("P"), QVariant()), U("P      "));
    EXPECT_EQ(DescripcioEstatCRM(U("X"), 1), QString());
    EXPECT_FALSE(DescripcioEstatCRM(U("R"), 1).isEmpty());
    EXPECT_EQ(DescripcioTascaCRM(U("2"), 1, o), U("Demostración"));
    EXPECT_EQ(DescripcioTascaCRM(U("3"), 1, o), QString());
    EXPECT_FALSE(DescripcioTascaCRM(U("V"), 1, o).isEmpty());
    EXPECT_EQ(NomUsuariCRM(U("X "), o), U("Supervisor"));
    EXPECT_EQ(NomUsuariCRM(U("BORRADO"), o), QString());
    EXPECT_EQ(NomUsuariCRM(U(""), o), QString());
    EXPECT_FALSE(DestinatariCRM(U("Z")).Valid);
    // A memo handed over as bytes: UTF-8 when it is, else Latin-1.
    EXPECT_EQ(TextMemoInformeCRM(QByteArray("cami\xc3\xb3n")), U("camión"));
    // A lone F3 byte followed by n is not valid UTF-8, so the text is read as Latin-1, where F3 is
    // ó.
    EXPECT_EQ(TextMemoInformeCRM(QByteArray("cami\xf3n")), U("camión"));
    EXPECT_EQ(TextMemoInformeCRM(U("camión")), U("camión"));
    EXPECT_EQ(DestinatariCRM(U("L")).CampNumero, U("X_NUM_PCL"));
}

// Company with five tasks: three for supplier 7, one for supplier 8 and one for customer 12. They
// differ in kind, status, date and subject so that each answer can be seen to drop a particular
// task.
class InformesContactes : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        CreaVenedorZero();
        // The context must reread KDINI after this update; the answers later take their constants
        // from the context, and the caption expected for custom kind 2 comes from here.
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_CRM_TA2='Demostración'");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (7, 'ACEITES DEL SUR')");
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (8, 'BODEGAS NORTE')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (12, 'CAFE CENTRAL')");
        Tasca(1, "P", 7, "V", "P", QDate(2026, 3, 2), "VISITA ACEITES", "notas");
        Tasca(2, "P", 7, "T", "R", QDate(2026, 3, 9), "LLAMADA ACEITES", "");
        Tasca(3, "P", 8, "2", "P", QDate(2026, 3, 10), "DEMO BODEGAS", "");
        Tasca(4, "P", 7, "V", "P", QDate(2026, 5, 1), "VISITA DE MAYO", "");
        Tasca(5, "C", 12, "V", "A", QDate(2026, 3, 5), "VISITA CAFE", "");
    }
    void Tasca(int n, const char* tipus, int numero, const char* tasca, const char* estat, const QDate& d, const char* asumpte,
               const char* detall)
    {
        // A column name cannot be a bound parameter, so it is chosen from two literals and joined
        // to the statement. Building a std::string makes the comparison look at the text instead
        // of at two pointers. A kind other than P is stored under the customer column.
        const QString columna = tipus == std::string("P") ? U("X_NUM_PRO") : U("X_NUM_CLI");
        Executa(U("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TIP_DEST, ") + columna
                    + U(", X_TAREA, X_STATUS, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, X_ASUNTO, X_DETALLE) "
                        "VALUES (:n, 'X', :t, :d, :k, :s, :f, '0930', :f, '1000', :a, :x)"),
                {{"n", n}, {"t", U(tipus)}, {"d", numero}, {"k", U(tasca)}, {"s", U(estat)}, {"f", d}, {"a", U(asumpte)},
                 {"x", U(detall)}});
    }
    // The answers as the dialog hands them over, with its constants.
    tZ72Opcions Respostes(std::initializer_list<std::pair<const char*, QVariant>> parLlista)
    {
        // Order matters here: wide defaults first, with % for no restriction, then the report's
        // constants, and the case's own answers last so that they replace a default of the same
        // name.
        tZ72Opcions o = Opcions({{"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/12/26")}, {"Tarea", U("%")}, {"Estado", U("%")}});
        for (const auto& [nom, valor] : ConstantsInformeCRM(&context))
            o.fPosaValorOpcio(nom, valor);
        for (const auto& [nom, valor] : parLlista)
            o.fPosaValorOpcio(U(nom), valor);
        return o;
    }
    QTemporaryDir dir;
    int n = 0;
};

TEST_P(InformesContactes, TheTaskListPrintsTheTasksItsAnswersSelect)
{
    // Traced on the seed: supplier 7 in March leaves tasks 1 and 2, since task 4 is in May. The
    // grid filter with status P leaves 1 and 4, as task 2 has status R and the subject of 3 starts
    // with DEMO. An empty supplier number means no limit on the supplier.
    const tJocRespostes jocs[] = {
        {"from a supplier: its kind, its number and the dates", U("KDCRLT01"),
         Respostes({{"CridatDesdeManteniments", U("S")}, {"TipoDestinatario", U("P")}, {"NumeroProveedor", U("7")},
                    {"Fecha_Inicial", U("01/03/26")}, {"Fecha_Final", U("31/03/26")}}),
         {U("VISITA ACEITES"), U("LLAMADA ACEITES"), U("ACEITES DEL SUR"), U("Proveedor"), U("Realizado")},
         {U("DEMO BODEGAS"), U("VISITA DE MAYO"), U("VISITA CAFE")}},
        {"every supplier, the custom kind 2 by its caption", U("KDCRLT01"),
         Respostes({{"TipoDestinatario", U("P")}, {"NumeroProveedor", U("")}, {"Tarea", U("2")}}),
         {U("DEMO BODEGAS"), U("Demostración"), U("BODEGAS NORTE")},
         {U("VISITA ACEITES"), U("VISITA CAFE")}},
        {"a grid filter appended after the status", U("KDCRLT01"),
         Respostes({{"TipoDestinatario", U("P")}, {"Estado", U("P")}, {"Expresion_Filtro", U("X_ASUNTO LIKE 'VISITA%'")}}),
         {U("VISITA ACEITES"), U("VISITA DE MAYO")},
         {U("LLAMADA ACEITES"), U("DEMO BODEGAS"), U("VISITA CAFE")}},
        {"customers, cancelled", U("KDCRLT01"), Respostes({{"TipoDestinatario", U("C")}, {"Estado", U("A")}}),
         {U("VISITA CAFE"), U("12 CAFE CENTRAL"), U("Anulado")},
         {U("ACEITES")}},
    };
    for (const tJocRespostes& j : jocs) {
        SCOPED_TRACE(j.Nom);
        auto doc = CarregaFormat(j.Format, &context);
        ASSERT_TRUE(doc);
        const tResultat r = Imprimeix(*doc, Empresa(), j.Respostes, [](tLLComponent& c) { return tKDCRLT_B::Previ(c); },
                                      dir.path(), QStringLiteral("l%1").arg(++n));
        ASSERT_TRUE(r.Imprimit) << r.ErrorsFormules.join(u'\n').toStdString();
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        for (const QString& t : j.Surten)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        for (const QString& t : j.NoSurten)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
    }
}

TEST_P(InformesContactes, TheTaskListConditionHoldsItsValuesAsParametersAndRefusesBadAnswers)
{
    tKDCRLT_B::tCondicio c;
    ASSERT_TRUE(tKDCRLT_B::Condicio(&context,
                                    Respostes({{"TipoDestinatario", U("P")}, {"NumeroProveedor", U("7")}, {"Tarea", U("V")},
                                               {"Estado", U("P")}, {"Expresion_Filtro", U("X_ASUNTO='O''HARA'")}}),
                                    c));
    // Kind, number, dates, kind of task, status and filter, in that order; no value is in the text.
    const QStringList partes = {U("X_TIP_DEST"), U("X_NUM_PRO"), U("X_FECHA_I>="), U("X_TAREA"), U("X_STATUS"), U("X_ASUNTO")};
    // Starting at -1 lets the first part stand at position 0. A missing part gives -1 from
    // indexOf, which is never greater than pos, so absence fails as well as wrong order.
    qsizetype pos = -1;
    for (const QString& p : partes) {
        const qsizetype k = c.SQL.indexOf(p);
        EXPECT_GT(k, pos) << p.toStdString() << " in " << c.SQL.toStdString();
        pos = k;
    }
    EXPECT_FALSE(c.SQL.contains(U("HARA"))) << c.SQL.toStdString();
    EXPECT_FALSE(c.SQL.contains(u'\'')) << c.SQL.toStdString();
    EXPECT_EQ(c.Parametres.value(U("PCRM_NUMERO")).toLongLong(), 7);
    // The condition runs as it is, with its parameters.
    dal::Query q(Empresa(), U("SELECT COUNT(*) FROM KDCRM WHERE ") + c.SQL);
    for (auto it = c.Parametres.cbegin(); it != c.Parametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
    // No seeded subject is O'HARA, so zero is the right count; the point is that the statement
    // opens with just the parameters it was given.
    EXPECT_EQ(q.Value(0).toInt(), 0);

    struct Cas {
        const char* nom;
        tZ72Opcions respostes;
        const char* missatge;
    };
    // The expected words are matched without regard to case. Each string contains the empty one,
    // so for the last two cases only the check that some message exists has effect.
    const Cas casos[] = {
        {"a number that is no number", Respostes({{"TipoDestinatario", U("P")}, {"NumeroProveedor", U("7) OR (1=1")}}), "número"},
        {"an end before the start", Respostes({{"TipoDestinatario", U("P")}, {"Fecha_Inicial", U("10/03/26")}, {"Fecha_Final", U("09/03/26")}}),
         "anterior"},
        {"an unreadable date", Respostes({{"TipoDestinatario", U("P")}, {"Fecha_Inicial", U("32/13/26")}}), "fecha inicial"},
        {"a missing date", Respostes({{"TipoDestinatario", U("P")}, {"Fecha_Final", U("")}}), "fecha final"},
        {"an unknown kind", Respostes({{"TipoDestinatario", U("P') OR ('1'='1")}}), "tipo"},
        {"a filter with a sub-query", Respostes({{"TipoDestinatario", U("P")}, {"Expresion_Filtro", U("X_NUMERO IN (SELECT 1 FROM KDCLI)")}}),
         ""},
        {"two expressions", Respostes({{"TipoDestinatario", U("P")}, {"Expresion_Filtro", U("1=1) OR (1=1")}}), ""},
    };
    for (const Cas& k : casos) {
        SCOPED_TRACE(k.nom);
        QString missatge;
        EXPECT_FALSE(tKDCRLT_B::Condicio(&context, k.respostes, c, &missatge));
        EXPECT_FALSE(missatge.isEmpty());
        EXPECT_TRUE(missatge.contains(U(k.missatge), Qt::CaseInsensitive)) << missatge.toStdString();
        // Nothing prints.
        auto doc = CarregaFormat(U("KDCRLT01"), &context);
        ASSERT_TRUE(doc);
        const tResultat r = Imprimeix(*doc, Empresa(), k.respostes, [](tLLComponent& c) { return tKDCRLT_B::Previ(c); },
                                      dir.path(), QStringLiteral("e%1").arg(++n));
        // ACEITES is in the supplier's name and in the subjects of tasks 1, 2 and 4, so its
        // absence shows that none of supplier 7's tasks reached the page.
        EXPECT_FALSE(r.Text.contains(U("ACEITES"))) << r.Text.toStdString();
    }
}

TEST_P(InformesContactes, TheSheetPrintsTheTaskWithItsDetailInLines)
{
    // Each word with its blank takes 7 characters: 17 words make a line of 118, an eighteenth
    // would reach 125. The 250 characters give lines of 118, 118 and 12, hence the 3 rows expected
    // for task 2.
    const QString llarg = [] {
        QString t;
        for (int k = 0; t.size() < 250; ++k)
            t += QStringLiteral("texto%1 ").arg(k % 10);
        return t.left(250);
    }();
    Executa("UPDATE KDCRM SET X_DETALLE=:d WHERE X_NUMERO=1", {{"d", U("Primera línea\r\nSegunda línea\r\nTercera")}});
    Executa("UPDATE KDCRM SET X_DETALLE=:d WHERE X_NUMERO=2", {{"d", llarg}});
    Executa("UPDATE KDCRM SET X_DETALLE=:d WHERE X_NUMERO=3", {{"d", QString(110, u'a') + U(" áéíóú ñandú pingüino")}});
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TIP_DEST, X_TAREA, X_STATUS, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, "
            "X_ASUNTO) VALUES (9, 'X', '', 'A', 'P', :f, '0900', :f, '1400', 'AUSENCIA MEDICO')",
            {{"f", QDate(2026, 4, 1)}});

    // The table: one row per line, numbered from 1, each repeating the task.
    struct Cas {
        const char* nom;
        const char* tipus;
        int tasca;
        int linies;
    };
    // A negative number stands for an answer that is not a number. That and the absent task 77 are
    // not failures: OmpleTaula still returns true and leaves the table with no rows.
    const Cas casos[] = {{"three lines", "P", 1, 3}, {"250 characters", "P", 2, 3}, {"accents", "P", 3, 2},
                         {"no detail", "P", 4, 1}, {"no addressee", "", 9, 1}, {"no longer there", "P", 77, 0},
                         {"no number", "P", -1, 0}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // OmpleTaula hands over the connection that holds KDTEMP. It is declared before the query
        // so that it outlives it, and inside the loop so that each case starts with its own table.
        std::unique_ptr<LocalConnection> local;
        ASSERT_TRUE(tKDCRFX_B::OmpleTaula(&context, U(c.tipus), c.tasca < 0 ? U("1 OR 1=1") : QString::number(c.tasca), local));
        dal::Query q(local->Connection(), U("SELECT X_LINEA, X_NUMERO, X_DETALLE, X_ASUNTO FROM KDTEMP ORDER BY X_LINEA"));
        ASSERT_TRUE(q.Open());
        int k = 0;
        for (; !q.Eof(); q.Next()) {
            ++k;
            EXPECT_EQ(q.Value(0).toInt(), k);
            EXPECT_EQ(q.Value(1).toInt(), c.tasca);
            EXPECT_LE(q.Value(2).toString().size(), 120);
            EXPECT_FALSE(q.Value(3).toString().isEmpty());
        }
        EXPECT_EQ(k, c.linies);
    }

    // An ASSERT macro does a plain return, which does not compile in a lambda that returns a
    // value. The format is therefore checked with EXPECT and an empty result is returned by hand.
    const auto sheet = [&](const char* tipus, int tasca) {
        tZ72Opcions o = Respostes({{"TipoDestinatario", U(tipus)}, {"NumeroContactoCRM", QString::number(tasca)}});
        auto doc = CarregaFormat(U("KDCRFX01"), &context);
        EXPECT_TRUE(doc);
        if (!doc)
            return tResultat();
        const tResultat r = Imprimeix(*doc, Empresa(), o, [](tLLComponent& c) { return tKDCRFX_B::Previ(c); }, dir.path(),
                                      QStringLiteral("f%1").arg(++n));
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        return r;
    };
    tResultat r = sheet("P", 1);
    ASSERT_TRUE(r.Imprimit);
    for (const char* t : {"VISITA ACEITES", "Primera línea", "Segunda línea", "Tercera", "ACEITES DEL SUR", "Proveedor", "Visita",
                          "Pendiente"})
        EXPECT_TRUE(r.Text.contains(U(t))) << t << "\n" << r.Text.toStdString();
    r = sheet("P", 3);
    ASSERT_TRUE(r.Imprimit);
    // 131 characters: cut after the last blank that fits, every accented letter whole.
    EXPECT_TRUE(r.Text.contains(QString(110, u'a') + U(" áéíóú\n"))) << r.Text.toStdString();
    EXPECT_TRUE(r.Text.contains(U("ñandú pingüino"))) << r.Text.toStdString();
    // Task 9 has an empty kind and no addressee number; the sheet must still print, without a
    // supplier label.
    r = sheet("", 9);
    ASSERT_TRUE(r.Imprimit);
    EXPECT_TRUE(r.Text.contains(U("AUSENCIA MEDICO"))) << r.Text.toStdString();
    EXPECT_FALSE(r.Text.contains(U("Proveedor"))) << r.Text.toStdString();
    // A task that no longer exists prints nothing, and says nothing either.
    r = sheet("P", 77);
    // Only the missing caption is checked here, while the lambda has already checked that no
    // formula failed.
    EXPECT_FALSE(r.Text.contains(U("Tarea "))) << r.Text.toStdString();
}

}  // namespace

// Applies to the fixture's tests only; the two plain TEST groups above run once, without a
// company.
EMPRESA_PROVA_MOTORS(InformesContactes);
