// The company tools on real databases: renumbering a company of one year (Firebird, embedded and
// the server) with the open company closed through the windows' close protocol and opened again,
// and the upgrade of every company of the server with the ones it could not upgrade listed.
#include "EmpresaProva.h"
#include "EstacioProva.h"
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

const QChar S1(1);

// An MDI child that answers whether it may close its tables.
class FillaProva : public QObject {
public:
    bool PotTancar = true;
    int Preguntes = 0;
    std::function<void()> EnPreguntar;  // run at each question, before the answer

protected:
    bool event(QEvent* e) override
    {
        if (auto* m = dynamic_cast<tZ72MissatgeEvent*>(e)) {
            if (m->Numero() == WM_PotTancarTaules) {
                ++Preguntes;
                if (EnPreguntar)
                    EnPreguntar();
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
class CanviNumeroEmpresaMySQL : public EinesEmpreses {};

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

// A program renumbering its open company 0001 to 0007, stopped at step "PAS": "tancar" while its
// windows are asked whether they may close (nothing touched yet), "registre" once the file is
// renamed and the renaming goes to the event log (the company not yet opened again). It says
// "ATURADA" there and waits to be killed.
QUORVA_FILL(CanviNumeroQueEsMata)
{
    testsupport::EstacioEmpresa estacio;
    ASSERT_TRUE(estacio.Obre());
    QObject principal;
    estacio.glob->SetFinestraPrincipal(&principal);
    const QString pas = testsupport::ValorFill(U("PAS"));
    const auto atura = [] {
        testsupport::DiuAlPare(U("ATURADA"));
        testsupport::LiniaDelPare();  // killed here
    };
    FillaProva filla;
    filla.EnPreguntar = [&] {
        if (pas == u"tancar")
            atura();
    };
    estacio.glob->RegistraFillaMDI(&filla);
    OnAfegeixEsdeveniment = [&](int, const QString&, const QStringList&) {
        if (pas == u"registre")
            atura();
    };
    tZ72CanviNumeroEmpresa_B(*estacio.glob).Executa(U("1"), U("2026"), U("Bar Pepe"), U("7"));
    OnAfegeixEsdeveniment = nullptr;
    estacio.glob->DesregistraFillaMDI(&filla);
    testsupport::DiuAlPare(U("ACABADA"));
}

// A renumbering killed part-way leaves the company whole under one number, as Firebird renames
// its file in one step: killed while the windows are asked, it is still 0001; killed once the
// file is renamed and before the company is opened again, it is 0007 with all it held, and 0001
// is gone. The next run renumbers the company as it is found.
TEST_P(CanviNumeroEmpresa, ARenumberingKilledPartWayLeavesTheCompanyWholeUnderOneNumber)
{
    Executa(U("UPDATE KDINI SET I_EMPRESA='Bar Pepe'"));
    context.ConnexioEmpresa().Commit();
    context.SetEsSupervisorReal(true);
    struct Cas {
        const char* Pas;
        const char* Queda;  // the company afterwards
        const char* Falta;  // the number no company has afterwards
    };
    for (const Cas& c : {Cas{"tancar", "0001", "0007"}, Cas{"registre", "0007", "0001"}}) {
        SCOPED_TRACE(c.Pas);
        // The embedded engine serves one program at a time: this one leaves while the other works.
        context.TancaBDEmpresa();
        if (GetParam() == empresaprova::Motor::FirebirdIncrustat)
            context.TancaBDComu();
        {
            testsupport::ProcesFill programa(U("CanviNumeroQueEsMata"),
                                             testsupport::ValorsEstacio(context, GetParam(), root.path(), U("X"),
                                                                        {{U("PAS"), U(c.Pas)}}));
            ASSERT_EQ(programa.Resposta().toStdString(), "ATURADA") << programa.Sortida().toStdString();
            programa.Mata();
        }
        if (!context.ConnexioComu().Connected()) {
            ASSERT_TRUE(context.ObraBDComu());
        }
        const QStringList empreses = Empreses();
        EXPECT_TRUE(empreses.contains(U("2026/") + U(c.Queda))) << empreses.join(u' ').toStdString();
        EXPECT_FALSE(empreses.contains(U("2026/") + U(c.Falta))) << empreses.join(u' ').toStdString();
        ASSERT_TRUE(context.ObraBDEmpresa(U("2026"), U(c.Queda)));
        EXPECT_EQ(Valor(U("SELECT I_EMPRESA FROM KDINI")).toString().trimmed(), U("Bar Pepe"));
        EXPECT_GT(Valor(U("SELECT COUNT(*) FROM KDINI")).toInt(), 0);
        if (QString::fromLatin1(c.Queda) == u"0001")
            continue;
        // The user renumbers it again: back to 0001, reopened there.
        fRegistre.clear();
        tZ72CanviNumeroEmpresa_B b(*glob);
        const tZ72CanviNumeroEmpresaResultat r = b.Executa(U("7"), U("2026"), U("Bar Pepe"), U("1"));
        EXPECT_EQ(r.Resultat, 0);
        EXPECT_EQ(context.NumEmpresa(), U("0001"));
        EXPECT_EQ(Valor(U("SELECT I_EMPRESA FROM KDINI")).toString().trimmed(), U("Bar Pepe"));
        EXPECT_EQ(fRegistre.size(), 5);
        EXPECT_FALSE(Empreses().contains(U("2026/0007")));
    }
}

// MySQL moves a company to another name table by table, its triggers dropped first and made again
// after (the restore's own moves end at the next start what a stopped program left): the
// renumbering, offered on Firebird only, is refused there before anything is touched, for another
// company as for the open one.
TEST_P(CanviNumeroEmpresaMySQL, IsRefusedBeforeAnythingIsTouched)
{
    CreaEmpresa(U("2026"), U("0002"));
    if (HasFatalFailure())
        return;
    context.SetEsSupervisorReal(true);
    tZ72CanviNumeroEmpresa_B b(*glob);
    for (const auto& [actual, nou] : {std::pair{"2", "5"}, {"1", "7"}}) {
        SCOPED_TRACE(std::string(actual) + "->" + nou);
        const tZ72CanviNumeroEmpresaResultat r = b.Executa(U(actual), U("2026"), U("Bar Pepe"), U(nou));
        EXPECT_EQ(r.Resultat, 2);
        EXPECT_EQ(r.TextMissatge, 1177);
        EXPECT_TRUE(fRegistre.isEmpty());
        EXPECT_TRUE(context.ConnexioEmpresa().Connected());
        EXPECT_EQ(context.NumEmpresa(), U("0001"));
        const QStringList empreses = Empreses();
        EXPECT_TRUE(empreses.contains(U("2026/0001")));
        EXPECT_TRUE(empreses.contains(U("2026/0002")));
        EXPECT_FALSE(empreses.contains(U("2026/0005")));
        EXPECT_FALSE(empreses.contains(U("2026/0007")));
        dal::Connection c;
        ASSERT_TRUE(context.ObraBDEmpresaDeterminada(U("KD"), U("2026"), U("2"), c));
        dal::Query q(c, U("SELECT COUNT(*) FROM KDINI"));
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
    }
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
EMPRESA_PROVA_NOMES(CanviNumeroEmpresaMySQL, empresaprova::Motor::MySQL);
EMPRESA_PROVA_MOTORS(TransformarEmpreses);
