#include "MotorsProva.h"
#include "TestSupport.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Defined in EmpresesTest.cpp.
namespace h9test {
void TaulesEmpresaProva(tZ72DefTaules& taules, const QString& programa, tZ72DadesDeThread*);
}

namespace {

// A main window or MDI child: records the framework messages and answers with resposta.
class Finestra : public QObject {
public:
    QList<int> rebuts;
    qint64 resposta = 1;

    bool event(QEvent* e) override
    {
        if (e->type() < QEvent::User || e->type() > QEvent::MaxUser)
            return QObject::event(e);
        auto* m = static_cast<tZ72MissatgeEvent*>(e);
        rebuts << m->Numero();
        if (m->Numero() == WM_ExecutaOperacio)
            rebuts << m->WParam.toInt();
        m->Resultat = resposta;
        return true;
    }
    QList<int> Rebuts()
    {
        QCoreApplication::sendPostedEvents(this);
        return rebuts;
    }
};

QVariant Valor(dal::Connection& c, const QString& sql)
{
    dal::Query q(c, sql);
    return q.Open() && !q.Eof() ? q.Value(0) : QVariant();
}

}  // namespace

TEST(Glob, RevisionFromTheCompilationDate)
{
    tZ72GLOBInstancia glob;
    EXPECT_EQ(glob->RevisioPrograma(), "19.1.3");
    const struct {
        const char* data;
        const char* revisio;
    } casos[] = {{"03/01/19", "19.1.3"}, {"31/12/20", "20.12.31"}, {"1/2/03", "3.2.1"}};
    for (const auto& c : casos) {
        glob->DataCompilacioPrograma = c.data;
        EXPECT_EQ(glob->RevisioPrograma(), c.revisio) << c.data;
    }
}

TEST(Glob, ExistsOnceAndKeepsTheProductIdentityInTheMainContext)
{
    EXPECT_FALSE(ExisteixGLOB());
    EXPECT_THROW(GLOB(), Exception);
    {
        tZ72GLOBInstancia glob;
        EXPECT_EQ(&GLOB(), &*glob);
        EXPECT_THROW(tZ72GLOBInstancia(), Exception);
        glob->SetPrograma("QUORVA");
        glob->SetPrograma2("KD");
        glob->SetPrograma2B("VQ");
        EXPECT_EQ(glob->ThreadPrincipal->Identitat().Programa, "QUORVA");
        EXPECT_EQ(glob->ThreadPrincipal->Identitat().Programa2B, "VQ");
        EXPECT_EQ(DonaNomPrograma(), "QUORVA");
        EXPECT_EQ(glob->VerDat, "16.A00I");
        EXPECT_EQ(glob->PosicionamentCalculadoraTop, std::numeric_limits<int>::max());
        EXPECT_TRUE(EsVariantNull(glob->UltimWBEMPusataInformes));
        EXPECT_EQ(ProgramaComple(), "");
        EXPECT_FALSE(glob->EsSupervisor());
        glob->CarregaDretsAcces("Supervisor");
        EXPECT_TRUE(glob->EsSupervisor());
    }
    EXPECT_FALSE(ExisteixGLOB());
}

TEST(Glob, ChildThatRefusesKeepsTheCompanyAndComesToTheFront)
{
    tZ72GLOBInstancia glob;
    Finestra a, b, c;
    b.resposta = 0;
    glob->RegistraFillaMDI(&a);
    glob->RegistraFillaMDI(&b);
    glob->RegistraFillaMDI(&c);
    QObject* davant = nullptr;
    glob->OnPortaAlDavant = [&](QObject* f) { davant = f; };
    // No main window: nobody is asked.
    EXPECT_TRUE(glob->PotTancarEmpresa());
    EXPECT_TRUE(a.rebuts.isEmpty());
    Finestra principal;
    glob->SetFinestraPrincipal(&principal);
    EXPECT_FALSE(glob->PotTancarEmpresa());
    EXPECT_EQ(davant, &b);
    EXPECT_EQ(a.rebuts, QList<int>({WM_PotTancarTaules}));
    EXPECT_TRUE(c.rebuts.isEmpty());
    b.resposta = 1;
    EXPECT_TRUE(glob->PotTancarEmpresa());
    {
        Finestra temporal;
        glob->RegistraFillaMDI(&temporal);
        EXPECT_EQ(glob->FillesMDI().size(), 4);
    }
    EXPECT_EQ(glob->FillesMDI(), QList<QObject*>({&a, &b, &c}));
}

namespace {

// The global state on each engine with the test's company tables, user "X", a main window.
class Protocol : public motorsprova::EntornMotor {
protected:
    void SetUp() override
    {
        PreparaContext(&h9test::TaulesEmpresaProva);
        if (IsSkipped() || HasFatalFailure())
            return;
        glob->SetFinestraPrincipal(&principal);
    }

    void TearDown() override
    {
        if (GetParam() != motorsprova::Motor::MySQL)
            return;
        context.TancaBDEmpresa();
        context.TancaBDComu();
        motorsprova::EsborraBasesMySQL(ip);
    }

    Finestra principal;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, Protocol, MOTORS_PROVA);

TEST_P(Protocol, CreateOpenAndDeleteWithTheChildren)
{
    auto* a = new Finestra;
    auto* b = new Finestra;
    glob->RegistraFillaMDI(a);
    glob->RegistraFillaMDI(b);
    glob->CreaEmpresa("2019", "1", "Ventas");
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(Valor(context.ConnexioEmpresa(), "SELECT A_GRUPO FROM KDACU WHERE A_CODIGO='X'").toString().trimmed(),
              "Ventas");
    EXPECT_EQ(glob->NomGrupAcces, "Ventas");
    EXPECT_EQ(a->rebuts, QList<int>({WM_ObraTaules}));
    EXPECT_EQ(principal.Rebuts(), QList<int>({WM_RefrescaBarraEstat, WM_BuscaCorreuPendent, WM_ExecutaOperacio, 1013}));
    // The user's row remembers the open company.
    EXPECT_EQ(Valor(context.ConnexioComu(), "SELECT U_U_EJERCICIO FROM USUARIOS WHERE U_CODIGO='X'").toInt(), 2019);
    EXPECT_EQ(Valor(context.ConnexioComu(), "SELECT U_U_EMPRESA FROM USUARIOS WHERE U_CODIGO='X'").toInt(), 1);

    // A child that refuses: nothing changes.
    b->resposta = 0;
    a->rebuts.clear();
    glob->ObraEmpresa("2019", "1", false, true);
    EXPECT_EQ(a->rebuts, QList<int>({WM_PotTancarTaules}));
    EXPECT_TRUE(context.ConnexioEmpresa().Connected());

    // Reopening: the children close and open their tables; the pending movements of the user and
    // of a user whose session is over everywhere (a program that crashed with a document open)
    // go; those of a user at work on another workstation (who holds the user's lock) stay.
    dal::Connection& e = context.ConnexioEmpresa();
    ASSERT_TRUE(e.ExecSQL("INSERT INTO KDART (A_CODIGO) VALUES ('ART1')"));
    for (const char* usuari : {"X", "Y", "Z"})
        ASSERT_TRUE(e.ExecSQL("INSERT INTO KDMOV (O_USUARIO, O_CODIGO) VALUES (:U, 'ART1')", {{"U", usuari}}));
    tZ72BDLock sessioY;
    ASSERT_TRUE(sessioY.Get_Lock(IdBloqueigUsuari(context, "Y"), tZ72BD_ComuPrograma, QString(QChar(1))));
    b->resposta = 1;
    a->rebuts.clear();
    principal.rebuts.clear();
    glob->ObraEmpresa("2019", "1", false, true);
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(a->rebuts, QList<int>({WM_PotTancarTaules, WM_TancaTaules, WM_ObraTaules}));
    EXPECT_FALSE(principal.Rebuts().contains(WM_ObreFinestraInici));
    const char* usuaris = GetParam() == motorsprova::Motor::MySQL ? "SELECT GROUP_CONCAT(O_USUARIO) FROM KDMOV"
                                                                  : "SELECT LIST(O_USUARIO) FROM KDMOV";
    EXPECT_EQ(Valor(context.ConnexioEmpresa(), usuaris).toString().trimmed(), "Y");
    sessioY.Release_Lock();

    // Without children the start window is asked for once.
    delete a;
    delete b;
    principal.rebuts.clear();
    glob->ObraEmpresa("2019", "1", false, true);
    EXPECT_EQ(principal.Rebuts().count(WM_ObreFinestraInici), 1);

    // Deleting the open company while a window will not close deletes nothing.
    Finestra tossuda;
    glob->RegistraFillaMDI(&tossuda);
    glob->OnTancaFillaMDI = [](QObject*) {};
    EXPECT_FALSE(glob->EsborraEmpresa("2019", "1"));
    EXPECT_TRUE(context.ConnexioEmpresa().Connected());
    glob->OnTancaFillaMDI = [&](QObject* f) { glob->DesregistraFillaMDI(f); };
    EXPECT_TRUE(glob->EsborraEmpresa("2019", "1"));
    EXPECT_FALSE(context.ConnexioEmpresa().Connected());
    EXPECT_TRUE(context.DonaLlistaEmpreses(QString(), QString()).isEmpty());
}

TEST_P(Protocol, CompanyThatCannotBeCreatedLeavesNoneOpen)
{
    glob->OnInicialitzaTaulesEmpresa = [](tZ72DefTaules&, dal::Connection&, int) { return false; };
    glob->CreaEmpresa("2019", "1", "Ventas");
    EXPECT_FALSE(context.ConnexioEmpresa().Connected());
    EXPECT_TRUE(principal.Rebuts().contains(WM_BDEmpresaNoCreada));
    // A company whose version check fails leaves its windows closed.
    glob->OnInicialitzaTaulesEmpresa = nullptr;
    ASSERT_TRUE(context.CreaBDEmpresa("2019", "2", false, te_edEstructura));
    ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL("UPDATE KDINI SET I_VERDAT=''"));
    context.TancaBDEmpresa();
    auto* filla = new Finestra;
    glob->RegistraFillaMDI(filla);
    glob->ObraEmpresa("2019", "2", false, false);
    EXPECT_FALSE(context.ConnexioEmpresa().Connected());
    EXPECT_TRUE(glob->FillesMDI().isEmpty());
}

// The creator's group row in a new company: written, or the user is told why not (the company
// stays created and open). Here the filling step already gave the creator a row.
TEST_P(Protocol, CreatorsGroupRowThatCannotBeWrittenIsTold)
{
    QStringList avisos;
    SetWarningHandler([&avisos](const QString& text, const QString&) { avisos << text; });
    glob->OnInicialitzaTaulesEmpresa = [](tZ72DefTaules&, dal::Connection& c, int) {
        return c.ExecSQL("INSERT INTO KDACU (A_CODIGO, A_GRUPO) VALUES ('X', 'Compras')");
    };
    glob->CreaEmpresa("2019", "1", "Ventas");
    SetWarningHandler(nullptr);
    glob->OnInicialitzaTaulesEmpresa = nullptr;
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains("Ventas")) << avisos[0].toStdString();
    EXPECT_TRUE(avisos[0].contains("usuario X")) << avisos[0].toStdString();
    EXPECT_EQ(Valor(context.ConnexioEmpresa(), "SELECT A_GRUPO FROM KDACU WHERE A_CODIGO='X'").toString().trimmed(),
              "Compras");
    // Written, nothing is said.
    avisos.clear();
    SetWarningHandler([&avisos](const QString& text, const QString&) { avisos << text; });
    glob->CreaEmpresa("2019", "2", "Ventas");
    SetWarningHandler(nullptr);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(Valor(context.ConnexioEmpresa(), "SELECT A_GRUPO FROM KDACU WHERE A_CODIGO='X'").toString().trimmed(),
              "Ventas");
}

TEST_P(Protocol, UserRowUpdatesBindTheirValues)
{
    dal::Connection& comu = context.ConnexioComu();
    // Active mark: the computer's name cut to 20, "*" when empty or unreadable, empty when leaving.
    glob->OnDonaNomOrdinador = [] { return QString("  ORDINADOR-DE-LA-BARRA-123 "); };
    glob->MarcaUsuariActiu("X", true);
    EXPECT_EQ(Valor(comu, "SELECT U_A_ACTIVO FROM USUARIOS WHERE U_CODIGO='X'").toString().trimmed(),
              "ORDINADOR-DE-LA-BARR");
    glob->OnDonaNomOrdinador = []() -> QString { throw Exception("sin nombre"); };
    glob->MarcaUsuariActiu("X", true);
    EXPECT_EQ(Valor(comu, "SELECT U_A_ACTIVO FROM USUARIOS WHERE U_CODIGO='X'").toString().trimmed(), "*");
    glob->MarcaUsuariActiu("X", false);
    EXPECT_EQ(Valor(comu, "SELECT U_A_ACTIVO FROM USUARIOS WHERE U_CODIGO='X'").toString().trimmed(), "");
    glob->Opcions |= OpcioCopia;
    glob->MarcaUsuariActiu("X", true);
    EXPECT_EQ(Valor(comu, "SELECT U_A_ACTIVO FROM USUARIOS WHERE U_CODIGO='X'").toString().trimmed(), "");
    glob->Opcions = {};

    glob->SetDataUsuari(QDateTime(QDate(2019, 5, 6), QTime()));
    glob->GravaDataUsuari();
    EXPECT_EQ(Valor(comu, "SELECT U_U_FECHA FROM USUARIOS WHERE U_CODIGO='X'").toDate(), QDate(2019, 5, 6));

    // A user code that would rewrite the statement as text is only a value.
    ASSERT_TRUE(context.CreaBDEmpresa("2019", "3", false, te_edEstructura));
    ASSERT_TRUE(comu.ExecSQL("UPDATE USUARIOS SET U_U_EMPRESA=0"));
    context.SetLUsuari("' OR ''='");
    glob->RefrescaDretsAccesiBotons("Predeterminado");
    EXPECT_EQ(Valor(comu, "SELECT U_U_EMPRESA FROM USUARIOS WHERE U_CODIGO='X'").toInt(), 0);
    context.SetLUsuari("X");
    glob->RefrescaDretsAccesiBotons("Predeterminado");
    EXPECT_EQ(Valor(comu, "SELECT U_U_EMPRESA FROM USUARIOS WHERE U_CODIGO='X'").toInt(), 3);

    // Company switches read from the settings.
    EXPECT_FALSE(glob->ImatgesiAnexosActivat(nullptr));
    EXPECT_FALSE(glob->ImatgesiAnexosActivat(&context));
    ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL("UPDATE KDINI SET I_IMAGENES='S'"));
    context.RefrescaValorsTaulaINI();
    EXPECT_TRUE(glob->ImatgesiAnexosActivat(&context));
    EXPECT_FALSE(EmpresaAmbIdiomes(&context));
    EXPECT_FALSE(IdiomaDocumentActiu(&context, 7));

    // Without an open common database nothing is written and nothing raises.
    context.TancaBDComu();
    glob->GravaDataUsuari();
    glob->MarcaUsuariActiu("X", true);
}

// The global state owns the logged-in user's lock from the start, holding nothing.
TEST(GlobLock, UserLockExistsAndHoldsNothing)
{
    tZ72GLOBInstancia glob;
    ASSERT_NE(glob->LockUsuariPerThreadPrincipal, nullptr);
    EXPECT_FALSE(glob->LockUsuariPerThreadPrincipal->HiHaAlgunBloqueig());
}

TEST_P(Protocol, ClosingOrDeletingTheCompanyReloadsTheUsersOwnGroup)
{
    // A read-only user must not end up with the default group's levels once no company is open.
    QStringList carregats;
    glob->OnDonaGrupAccesUsuari = [] { return QStringLiteral("Sólo Lectura"); };
    glob->OnCarregaDretsAcces = [&](const QString& grup) { carregats << grup; };
    glob->CreaEmpresa("2019", "1", "Sólo Lectura");
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());

    carregats.clear();
    glob->TancaEmpresa(true);
    EXPECT_EQ(carregats, QStringList({"Sólo Lectura"}));

    glob->ObraEmpresa("2019", "1", false, false);
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());
    carregats.clear();
    glob->OnTancaFillaMDI = [&](QObject* f) { glob->DesregistraFillaMDI(f); };
    EXPECT_TRUE(glob->EsborraEmpresa("2019", "1"));
    EXPECT_FALSE(carregats.isEmpty());
    for (const QString& g : std::as_const(carregats))
        EXPECT_EQ(g, "Sólo Lectura");
}
