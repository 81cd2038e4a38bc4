// The expression builder: the lists it offers from a real company's dictionary and data, how an item goes
// into the expression, the checks by result type, handles instead of addresses, other companies, and the
// window as a user drives it.
#include "EmpresaProva.h"
#include "Llistats.Motor.Avaluador.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.ConstructorExpressions_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Finestres.ConstructorExpressionsF.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Util.Hooks.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using empresaprova::EmpresaProva;

TEST(ConstructorInsercio, WhereEachKindOfItemGoesAndTheCaret)
{
    struct Cas {
        const char* text;
        int selInici, selMida;
        const char* item;
        tZ72PestanyaConstructor pestanya;
        const char* resultat;
        int cursor;
    } casos[] = {
        // A function of two arguments: its name, "(", one comma, ")"; the caret just after "(".
        {"1 + ", 4, 0, "Round(Real,Integer):Real", PestanyaFuncions, "1 + Round(,)", 10},
        {"", 0, 0, "Upper(Texto):Texto", PestanyaFuncions, "Upper()", 6},
        // A variable or a function without arguments: the name and a blank; the caret at its start.
        {"A  B", 2, 0, "Pagina:Entero", PestanyaFuncions, "A Pagina  B", 2},
        // SQL functions alike.
        {"", 0, 0, "SUBSTRING(texto,desde,cuantos)", PestanyaFuncionsSQL, "SUBSTRING(,,)", 10},
        // A field gets a blank; the caret after it. It replaces the selection.
        {"X = OLD", 4, 3, "F_SERIE", PestanyaTaules, "X = F_SERIE ", 12},
        // A parameter goes in as it is.
        {"", 0, 0, "[Serie]", PestanyaParametres, "[Serie]", 7},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.item);
        QString text = L(c.text);
        int cursor = -1;
        tZ72ConstructorExpressions_B::InsereixItem(text, c.selInici, c.selMida, L(c.item), c.pestanya, cursor);
        EXPECT_EQ(text, L(c.resultat));
        EXPECT_EQ(cursor, c.cursor);
    }
    // The merge-field code of a character field of length 30, without and with the question.
    EXPECT_EQ(tZ72ConstructorExpressions_B::CodiCampRTF(L("C_NOMBRE"), L("Carácter       30"), false), L("0030C_NOMBRE"));
    EXPECT_EQ(tZ72ConstructorExpressions_B::CodiCampRTF(L("C_NOMBRE"), L("Carácter       30"), true), L("0030?C_NOMBRE"));
    EXPECT_EQ(tZ72ConstructorExpressions_B::CodiCampRTF(L("F_B_IMPO1"), L("Moneda         15.2"), false), L("0015F_B_IMPO1"));
}

class Constructor : public EmpresaProva {};

TEST_P(Constructor, TablesFieldsAndTheirMarks)
{
    tZ72ConstructorExpressions_B b(&context);
    tZ72Opcions o;
    o.fPosaValorOpcio(L("#tablas#"), L("*"));
    b.Inicialitza(o);
    int invisibles = 0, empresa = 0;
    for (const tZ72DefTaula& t : context.Taules)
        if (t.TipusBaseDades == tZ72BD_Empresa)
            (t.NoVisibleAConstructorExpressions ? invisibles : empresa)++;
    EXPECT_EQ(b.Taules.size(), empresa);
    EXPECT_GT(empresa, 10);
    for (const tZ72DefTaula& t : context.Taules) {
        if (!t.NoVisibleAConstructorExpressions)
            continue;
        for (const QString& e : b.Taules) {
            EXPECT_FALSE(e.startsWith(t.Nom + L(" "))) << t.Nom.toStdString();
        }
    }

    tZ72ConstructorExpressions_B c(&context);
    o.fPosaValorOpcio(L("#tablas#"), L("KDFAC,XYZ9,NOEXISTE"));
    c.Inicialitza(o);
    ASSERT_EQ(c.Taules.size(), 3);
    EXPECT_TRUE(c.Taules[1].startsWith(L("XYZ9  - ")));  // four characters padded to five, no title
    EXPECT_EQ(c.Taules[2], L("NOEXISTE - "));
    EXPECT_TRUE(c.CampsTaula(2).isEmpty());
    const QList<tZ72FilaConstructor> camps = c.CampsTaula(0);
    ASSERT_FALSE(camps.isEmpty());
    bool clau = false;
    for (const auto& f : camps) {
        if (f.Nom == L("F_SERIE")) {
            EXPECT_EQ(f.Marca, L("K"));
            clau = true;
        }
    }
    EXPECT_TRUE(clau);
}

TEST_P(Constructor, ChecksByResultTypeAndAQueryBoundByHandle)
{
    dal::Query q(Empresa(), L("SELECT F_SERIE, F_NUM_FAC, F_B_IMPO1 FROM KDFAC {LIMIT(1)}"));
    ASSERT_TRUE(q.Open());
    const tZ72HandleObjecte handle(&q);
    tZ72Opcions o;
    o.fPosaValorOpcio(L("#tablas#"), L("KDFAC"));
    o.fPosaValorOpcio(L("#querySQL#"), handle.Valor());
    o.fPosaValorOpcio(L("Serie"), L("A"));
    tZ72ConstructorExpressions_B b(&context);
    b.Inicialitza(o);
    ASSERT_NE(b.Avaluador(), nullptr);
    // The settings table first, then the table of the query's fields.
    ASSERT_GE(b.Taules.size(), 2);
    EXPECT_TRUE(b.Taules[0].startsWith(context.NomTaulaINI()));
    EXPECT_TRUE(b.Taules[1].startsWith(L("KDFAC")));
    QStringList nomsKDFAC;
    for (const auto& f : b.CampsTaula(1))
        nomsKDFAC << f.Nom.toUpper();
    EXPECT_TRUE(nomsKDFAC.contains(L("F_NUM_FAC")));
    // The fields of the query are not listed among the functions; the standard variables are.
    QStringList funcions;
    for (const auto& f : b.FilesFuncions(0))
        funcions << f.Nom.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('('), 0, 0).toUpper();
    EXPECT_FALSE(funcions.contains(L("F_NUM_FAC")));
    for (const char* v : {"PAGINA", "NUM_IDIOMA", "FECHA", "DECIMALESMONEDA", "CONDICIONES"})
        EXPECT_TRUE(funcions.contains(L(v))) << v;
    EXPECT_EQ(b.FilesParametres().value(0).Nom, L("[Serie]"));

    struct Cas {
        const char* tipus;
        const char* expressio;
        bool correcta;
    } casos[] = {
        {"", "F_NUM_FAC + 1", true},     {"B", "F_NUM_FAC + 1", false},  {"B", "F_SERIE = [Serie]", true},
        {"M", "F_NUM_FAC * 2", true},    {"M", "F_SERIE", false},        {"", "F_SERIE +", false},
        {"", "   ", true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.expressio);
        b.TipusResultat = L(c.tipus);
        QString error;
        EXPECT_EQ(b.Comprova(L(c.expressio), &error), c.correcta) << error.toStdString();
    }
    // A number that is no handle, or a handle of another kind, is no object at all.
    tZ72Opcions falsos;
    falsos.fPosaValorOpcio(L("#querySQL#"), qint64(reinterpret_cast<quintptr>(&q)));
    falsos.fPosaValorOpcio(L("#funciones#"), handle.Valor());
    tZ72ConstructorExpressions_B d(&context);
    d.Inicialitza(falsos);
    EXPECT_EQ(d.Avaluador(), nullptr);
}

// Each function of the Functions tab shows its own description from the language texts, whether or not the
// evaluator also holds a report's own functions (which sort in among the others); a synonym is not a second row.
TEST_P(Constructor, FunctionDescriptionsStayWithTheirFunctions)
{
    const bool obert = Idioma().Obert();
    if (!obert) {
        ASSERT_TRUE(Idioma().ObraLlibreria(L("VQ"), false, 1, testsupport::SourceDir() + L("/data/lang")));
    }
    struct Tanca {
        bool tanca;
        ~Tanca()
        {
            if (tanca)
                Idioma().TancaLlibreria();
        }
    } tanca{!obert};

    const auto descripcions = [this](tLLAvaluador& a) {
        const tZ72HandleObjecte handle(&a);
        tZ72Opcions o;
        o.fPosaValorOpcio(L("#funciones#"), handle.Valor());
        tZ72ConstructorExpressions_B b(&context);
        b.Inicialitza(o);
        QMap<QString, QString> r;
        QStringList noms;
        for (const auto& f : b.FilesFuncions(0)) {
            const QString nom = f.Nom.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('('), 0, 0);
            noms << nom;
            r.insert(nom, f.Descripcio);
        }
        EXPECT_EQ(noms.count(L("CaseT")), 1);
        EXPECT_FALSE(noms.contains(L("CaseS")));
        return r;
    };
    const struct {
        const char* funcio;
        const char* comenca;
    } esperades[] = {
        {"AbsI", "Valor absoluto de un número entero"}, {"CaseT", "Elige entre los textos"},
        {"Round", "Redondea"},                          {"DtoS", "Fecha como texto AAAAMMDD"},
        {"Upper", "Texto en mayúsculas"},               {"Trunc", "Parte entera"},
    };
    tLLAvaluador sola;
    tLLAvaluador informe;
    int objecte = 0;
    for (const char* nom : {"Pagina", "EOF"}) {
        TFunctionRecord r;
        tLLAvaluador::FunctionRecordPredefinit(r);
        r.Name = L(nom);
        r.ResultType = rdtInteger;
        r.Function.I = [](void* const*, int) -> qint32 { return 1; };
        informe.AfegeixFuncio(r, &objecte);
    }
    const QMap<QString, QString> a = descripcions(sola);
    const QMap<QString, QString> b = descripcions(informe);
    for (const auto& e : esperades) {
        SCOPED_TRACE(e.funcio);
        EXPECT_TRUE(a.value(L(e.funcio)).startsWith(L(e.comenca))) << a.value(L(e.funcio)).toStdString();
        EXPECT_EQ(b.value(L(e.funcio)), a.value(L(e.funcio)));
    }
    EXPECT_TRUE(b.value(L("Pagina")).startsWith(L("Número de la página"))) << b.value(L("Pagina")).toStdString();
    EXPECT_TRUE(b.value(L("EOF")).contains(L("registros"))) << b.value(L("EOF")).toStdString();
    // Every function of the evaluator has a description.
    for (auto i = b.cbegin(); i != b.cend(); ++i)
        if (!i.key().isEmpty() && i.key().at(0).isLetter() && i.key() != i.value()) {
            EXPECT_FALSE(i.value().trimmed().isEmpty()) << i.key().toStdString();
        }
}

TEST_P(Constructor, AnotherCompanyOpensOnlyWhenTheUserMayOpenIt)
{
    const QString sep(QChar(2));
    tZ72Opcions o;
    o.fPosaValorOpcio(L("#tablas#"), L("KDFAC") + sep + L("0002,KDFAC") + sep + L("0001,KDFAC") + sep + L("00'1"));
    tZ72ConstructorExpressions_B b(&context);
    b.Inicialitza(o);
    ASSERT_EQ(b.Taules.size(), 3);
    EXPECT_EQ(b.Taules[0], L("KDFAC"));  // the entry before the separator
    EXPECT_TRUE(b.CampsTaula(0).isEmpty());
    EXPECT_TRUE(b.ErrorAltraEmpresa.contains(L("0002")));
    const auto camps = b.CampsTaula(1);
    EXPECT_TRUE(b.ErrorAltraEmpresa.isEmpty()) << b.ErrorAltraEmpresa.toStdString();
    QStringList noms;
    for (const auto& f : camps)
        noms << f.Nom.toUpper();
    EXPECT_TRUE(noms.contains(L("F_SERIE")));
    EXPECT_TRUE(b.CampsTaula(2).isEmpty());
    EXPECT_FALSE(b.ErrorAltraEmpresa.isEmpty());
    // The program's own rule decides when it is installed.
    OnPotObrirEmpresaConstructor = [](const QString&, const QString& num) { return num == L("0002"); };
    EXPECT_TRUE(b.CampsTaula(1).isEmpty());
    OnPotObrirEmpresaConstructor = nullptr;
}

TEST_P(Constructor, TheWindowInsertsChecksAndAnswers)
{
    InstallaFinestresLlistats();
    dal::Query q(Empresa(), L("SELECT F_SERIE, F_NUM_FAC FROM KDFAC {LIMIT(1)}"));
    ASSERT_TRUE(q.Open());
    const tZ72HandleObjecte handle(&q);
    tZ72Opcions o;
    o.fPosaValorOpcio(L("#tablas#"), L("KDFAC"));
    o.fPosaValorOpcio(L("#querySQL#"), handle.Valor());
    o.fPosaValorOpcio(L("#tiporesultado#"), L("B"));
    o.fPosaValorOpcio(L("#expresion#"), L("F_NUM_FAC"));
    bool vist = false;
    QTimer::singleShot(0, [&] {
        TZ72ConstructorExpressionsF* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<TZ72ConstructorExpressionsF*>(w); c && c->isVisible())
                f = c;
        ASSERT_NE(f, nullptr);
        // Whatever happens below, the window does not stay open.
        QTimer::singleShot(20000, f, [f] { f->done(2); });
        vist = true;
        // A number where a Boolean is asked: the label turns red and OK is refused.
        EXPECT_FALSE(f->ExpressioCorrecta());
        {
            RespostesMissatges respostes({L("Aceptar")});
            f->BotoINTClick();
            EXPECT_EQ(respostes.Textos.size(), 1);
        }
        EXPECT_TRUE(f->isVisible());
        // Pick the field F_SERIE in the tables tab and insert it after " > 1 AND ".
        f->PosaTextExpressio(L("F_NUM_FAC > 1 AND "), 18);
        f->PageControl->setCurrentIndex(PestanyaTaules);
        f->ComboTaula->setCurrentIndex(1);
        for (int r = 0; r < f->ReixaTaulesiCamps->RowCount(); ++r)
            if (f->ReixaTaulesiCamps->Cells(0, r).toUpper() == L("F_SERIE"))
                f->ReixaTaulesiCamps->SetRow(r);
        EXPECT_GT(f->ReixaTaulesiCamps->RowCount(), 0) << f->ComboTaula->currentText().toStdString();
        EXPECT_EQ(f->ReixaTaulesiCamps->Cells(0, f->ReixaTaulesiCamps->Row()).toUpper(), L("F_SERIE"));
        f->Boto2LinAClick();
        EXPECT_EQ(f->TextExpressio(), L("F_NUM_FAC > 1 AND F_SERIE "));
        f->PosaTextExpressio(f->TextExpressio() + L("= 'A'"), 0);
        EXPECT_TRUE(f->ExpressioCorrecta());
        if (const QString dir = qEnvironmentVariable("QUORVA_CAPTURES"); !dir.isEmpty())
            f->grab().save(dir + L("/constructor.png"));
        f->BotoINTClick();
    });
    EXPECT_EQ(MostraConstructorExpressions(0, o), int(mrOk));
    EXPECT_TRUE(vist);
    EXPECT_EQ(o.fBuscaValorOpcio(L("#expresion#")).toString(), L("F_NUM_FAC > 1 AND F_SERIE = 'A'"));
    OnMostraConstructorExpressions = nullptr;
}

EMPRESA_PROVA_MOTORS(Constructor);

}  // namespace
