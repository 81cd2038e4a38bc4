// The company tools on real databases: renumbering a company of one year (Firebird, embedded and
// the server) with the open company closed through the windows' close protocol and opened again,
// and the upgrade of every company of the server with the ones it could not upgrade listed.
#include "EmpresaProva.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.SeleccioEmpresa_B.h"
#include "Z72.Operacions.TransformarEmpreses_B.h"
#include "Z72.Tractaments.CanviNumeroEmpresa_B.h"
#include "TestSupport.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.TextCatalogue.h"

#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
const QChar S1(1);

// An MDI child that answers whether it may close its tables.
class FillaProva : public QObject {
public:
    bool PotTancar = true;
    int Preguntes = 0;

protected:
    bool event(QEvent* e) override
    {
        if (auto* m = dynamic_cast<tZ72MissatgeEvent*>(e)) {
            if (m->Numero() == WM_PotTancarTaules) {
                ++Preguntes;
                m->Resultat = PotTancar ? 1 : 0;
            }
            return true;
        }
        return QObject::event(e);
    }
};

class EinesEmpreses : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        context.SetExercici(U("2026"));
        context.SetNumEmpresa(U("0001"));
        glob->SetFinestraPrincipal(&fPrincipal);
        fRegistre.clear();
        OnAfegeixEsdeveniment = [this](int parTipus, const QString& parTitol, const QStringList& parLinies) {
            fRegistre << QString::number(parTipus) + u' ' + parTitol;
            fRegistre << parLinies;
        };
    }
    void TearDown() override
    {
        OnAfegeixEsdeveniment = nullptr;
        glob->SetFinestraPrincipal(nullptr);
        const bool oberta0001 = context.ConnexioEmpresa().Connected() && context.NumEmpresa() == U("0001");
        if (!oberta0001)
            context.TancaBDEmpresa();
        for (const QString& n : {U("0002"), U("0003"), U("0004"), U("0005"), U("0007"), U("0009")})
            for (const QString& any : {U("2025"), U("2026")})
                context.DonaDriver()->Driver_EsborraBDEmpresa(context.IPServidor, U("KD"), any, n,
                                                              context.DiscEmpresesFireBird());
        QFile::remove(root.file("DATOS/KD_2026_0009.GDB"));
        if (!oberta0001)
            context.DonaDriver()->Driver_EsborraBDEmpresa(context.IPServidor, U("KD"), U("2026"), U("0001"),
                                                          context.DiscEmpresesFireBird());
        EmpresaProva::TearDown();
    }
    // A company of the module with every table, then 0001 open again.
    void CreaEmpresa(const QString& parExercici, const QString& parNum, const QString& parVersio = QString())
    {
        context.TancaBDEmpresa();
        context.EsborraBDEmpresa(U("KD"), parExercici, parNum);
        ASSERT_TRUE(context.CreaBDEmpresa(parExercici, parNum, false, te_edEstructura));
        if (!parVersio.isEmpty()) {
            ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL(U("UPDATE KDINI SET I_VERDAT=:v"), {{"v", parVersio}}));
            context.ConnexioEmpresa().Commit();
        }
        context.TancaBDEmpresa();
        ASSERT_TRUE(context.ObraBDEmpresa(U("2026"), U("0001")));
    }
    QStringList Empreses()
    {
        QStringList r;
        for (const QString& e : context.DonaLlistaEmpreses(U("KD"), QString()))
            r << e.section(S1, 0, 0) + u'/' + e.section(S1, 1, 1);
        return r;
    }

    QObject fPrincipal;
    QStringList fRegistre;
};

// Company files are renamed on Firebird only.
class CanviNumeroEmpresa : public EinesEmpreses {};

}  // namespace

TEST(CanviNumeroEmpresaRegles, TheLogEntryNamesTheYearRenamed)
{
    const QStringList linies = tZ72CanviNumeroEmpresa_B::LiniesRegistre(U("3"), U("2019"), U("Bar Pepe"), U("12"));
    EXPECT_EQ(linies, QStringList({U("Empresa Origen: 0003 - Bar Pepe"), U("Ejercicio Origen: 2019"),
                                   U("Empresa Destino: 0012 - Bar Pepe"), U("Ejercicio Destino: 2019")}));
    struct Cas {
        int Codi;
        int Text;
        const char* Enfocar;
    };
    for (const Cas& c : {Cas{1, 1174, "Nuevo_Numero"}, Cas{2, 1175, "Nuevo_Numero"}, Cas{3, 1176, "Numero_Actual"},
                         Cas{4, 1177, "Numero_Actual"}, Cas{9, 1177, "Numero_Actual"}}) {
        QString enfocar;
        EXPECT_EQ(tZ72CanviNumeroEmpresa_B::TextCodi(c.Codi, enfocar), c.Text);
        EXPECT_EQ(enfocar, U(c.Enfocar));
    }
}

// Texts with the company and the year: each marker takes its own value, the company first.
TEST(TransformarEmpresesRegles, TheTextsNameTheCompanyAndTheYearEachInItsPlace)
{
    auto textos = std::make_shared<TextCatalogue>();
    ASSERT_TRUE(textos->Load(testsupport::DataFile(U("data/lang/VQLANG01.txt"))));
    SetTextSource(0, textos);
    const auto treu = qScopeGuard([] { SetTextSource(0, nullptr); });
    EXPECT_EQ(TextTransformantEmpresa(U("0003"), U("2019")), U("Transformando la empresa 3 del ejercicio 2019..."));
    const QString llista = TextEmpresesNoTransformades({{U("2019"), U("0003"), false}, {U("2026"), U("0012"), true}});
    EXPECT_EQ(llista.split(u'\n'),
              QStringList({DonaTextIdioma(1287), U("Empresa 3 del ejercicio 2019"),
                           U("Empresa 12 del ejercicio 2026 (") + DonaTextIdioma(93412) + u')', QString()}));
}

TEST_P(CanviNumeroEmpresa, RenumbersAnotherOrTheOpenCompanyAndReopensIt)
{
    CreaEmpresa(U("2026"), U("0002"));
    if (HasFatalFailure())
        return;
    tZ72CanviNumeroEmpresa_B b(*glob);
    // Another company needs the right of renumbering in it: the user has no group there that gives it.
    {
        const tZ72CanviNumeroEmpresaResultat r = b.Executa(U("2"), U("2026"), U("Bar Pepe"), U("5"));
        EXPECT_EQ(r.Resultat, 2);
        EXPECT_EQ(r.TextMissatge, tZ72CanviNumeroEmpresa_B::TextSenseDretEmpresa);
        EXPECT_TRUE(Empreses().contains(U("2026/0002")));
        EXPECT_FALSE(Empreses().contains(U("2026/0005")));
    }
    // The installation's supervisor has it in every company.
    context.SetEsSupervisorReal(true);
    struct Cas {
        const char* Actual;
        const char* Nou;
        int Resultat;
        int Text;
        const char* Oberta;   // the company open afterwards
        const char* Present;  // a company that must exist afterwards
        const char* Absent;   // one that must not
    };
    const Cas casos[] = {
        {"", "5", 2, 1178, "0001", "2026/0002", nullptr},
        {"2", " ", 2, 1179, "0001", "2026/0002", nullptr},
        {"2", "5", 0, 0, "0001", "2026/0005", "2026/0002"},      // another company: the open one untouched
        {"1", "5", 2, 1174, "0001", "2026/0001", nullptr},       // the number is taken: reopened as it was
        {"9", "8", 2, 1176, "0001", nullptr, "2026/0008"},       // no such company
        {"1", "7", 0, 0, "0007", "2026/0007", "2026/0001"},      // the open company, reopened under its new number
    };
    for (const Cas& c : casos) {
        fRegistre.clear();
        const tZ72CanviNumeroEmpresaResultat r = b.Executa(U(c.Actual), U("2026"), U("Bar Pepe"), U(c.Nou));
        const std::string cas = std::string(c.Actual) + "->" + c.Nou;
        EXPECT_EQ(r.Resultat, c.Resultat) << cas;
        EXPECT_EQ(r.TextMissatge, c.Text) << cas;
        EXPECT_TRUE(context.ConnexioEmpresa().Connected()) << cas;
        EXPECT_EQ(context.NumEmpresa(), U(c.Oberta)) << cas;
        const QStringList empreses = Empreses();
        if (c.Present) {
            EXPECT_TRUE(empreses.contains(U(c.Present))) << cas;
        }
        if (c.Absent) {
            EXPECT_FALSE(empreses.contains(U(c.Absent))) << cas;
        }
        if (c.Resultat == 0) {
            ASSERT_EQ(fRegistre.size(), 5) << cas;
            EXPECT_EQ(fRegistre.at(0), U("33 ###CAMBIO NÚMERO EMPRESA: "));
            EXPECT_EQ(fRegistre.at(3), U("Empresa Destino: ") + U(c.Nou).rightJustified(4, u'0') + U(" - Bar Pepe"));
            EXPECT_EQ(fRegistre.at(4), U("Ejercicio Destino: 2026"));
        } else {
            EXPECT_TRUE(fRegistre.isEmpty()) << cas;
        }
    }
}

TEST_P(CanviNumeroEmpresa, AWindowThatRefusesToCloseKeepsTheCompanyAsItWas)
{
    FillaProva filla;
    filla.PotTancar = false;
    glob->RegistraFillaMDI(&filla);
    tZ72CanviNumeroEmpresa_B b(*glob);
    const tZ72CanviNumeroEmpresaResultat r = b.Executa(U("1"), U("2026"), U("Bar Pepe"), U("7"));
    EXPECT_EQ(r.Resultat, 2);
    EXPECT_EQ(r.TextMissatge, tZ72CanviNumeroEmpresa_B::TextFinestraNoTanca);
    EXPECT_GE(filla.Preguntes, 1);
    EXPECT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(context.NumEmpresa(), U("0001"));
    EXPECT_TRUE(Empreses().contains(U("2026/0001")));
    EXPECT_FALSE(Empreses().contains(U("2026/0007")));
    EXPECT_TRUE(fRegistre.isEmpty());

    // Once it agrees the change goes through.
    filla.PotTancar = true;
    EXPECT_EQ(b.Executa(U("1"), U("2026"), U("Bar Pepe"), U("7")).Resultat, 0);
    EXPECT_EQ(context.NumEmpresa(), U("0007"));
    glob->DesregistraFillaMDI(&filla);
}

using TransformarEmpreses = EinesEmpreses;

TEST_P(TransformarEmpreses, UpgradesEveryCompanyAndListsTheOnesItCouldNot)
{
    const QString actual = glob->VerDat;
    CreaEmpresa(U("2026"), U("0002"), U("16.A007"));  // older: upgraded
    CreaEmpresa(U("2026"), U("0003"), actual);         // current: nothing to do
    CreaEmpresa(U("2026"), U("0004"), U("99.Z999"));   // newer than the program: listed
    CreaEmpresa(U("2025"), U("0005"), U("16.A007"));   // another year
    if (HasFatalFailure())
        return;
    // A damaged company: a file that is no database on embedded Firebird, a database without
    // tables on the servers.
    if (GetParam() == empresaprova::Motor::FirebirdIncrustat) {
        QFile f(root.file("DATOS/KD_2026_0009.GDB"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    } else {
        dal::Connection buida;
        ASSERT_TRUE(context.DonaDriver()->Driver_CreaBDEmpresa(context.IPServidor, U("KD"), U("2026"), U("0009"),
                                                               context.DiscEmpresesFireBird(), buida));
        buida.Close();
    }
    // The product's upgrade chain stands in here: it brings the version up to date.
    QStringList cridades;
    glob->OnTransformaDadesVersio = [&cridades, actual](dal::Connection& c, bool parMissatges) {
        cridades << c.Param(U("Database")).section(u'/', -1);
        EXPECT_FALSE(parMissatges);
        c.ExecSQL(U("UPDATE KDINI SET I_VERDAT=:v, I_VERPAS2=' '"), {{"v", actual}});
        c.Commit();
        return tZ72Transf_OkTransformades;
    };

    tZ72TransformarEmpreses_B b(*glob);
    QList<int> posicions;
    b.OnProgres = [&posicions](int p, int, const QString&, const QString&) { posicions << p; };
    QString error;
    QList<tZ72EmpresaNoTransformada> fallides = b.Executa(&error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The open company and the other year are left alone.
    EXPECT_EQ(b.Tractades, QStringList({U("2026") + S1 + U("0002"), U("2026") + S1 + U("0003")}));
    ASSERT_EQ(fallides.size(), 2);
    EXPECT_EQ(fallides.at(0).NumEmpresa, U("0004"));
    EXPECT_FALSE(fallides.at(0).NoOberta);
    EXPECT_EQ(fallides.at(1).NumEmpresa, U("0009"));
    EXPECT_EQ(fallides.at(1).Exercici, U("2026"));
    EXPECT_EQ(cridades.size(), 1);
    EXPECT_EQ(posicions.size(), 4);

    // With the other years as well: 2025 too, and 0002 is current by now.
    b.AltresExercicis = true;
    cridades.clear();
    fallides = b.Executa(&error);
    EXPECT_TRUE(b.Tractades.contains(U("2025") + S1 + U("0005")));
    EXPECT_EQ(cridades.size(), 1);
    EXPECT_EQ(fallides.size(), 2);
    EXPECT_TRUE(context.ConnexioEmpresa().Connected());
    glob->OnTransformaDadesVersio = nullptr;
}

EMPRESA_PROVA_NOMES(CanviNumeroEmpresa, empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::FirebirdServidor);
EMPRESA_PROVA_MOTORS(TransformarEmpreses);
