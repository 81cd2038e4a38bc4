#include "MotorsProva.h"
#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// Defined in DriverFirebirdTest.cpp.
namespace h7test {
bool AdrecaMotor(bool servidor, QString& ip, QString* host);
}

// Shared with GlobTest.cpp.
namespace h9test {

// A small company table set in place of the product's: settings, access groups, articles and
// pending movements. With ambTaulaNoCreada a table the company database does not hold is added.
bool ambTaulaNoCreada = false;

void TaulesEmpresaProva(tZ72DefTaules& taules, const QString&, tZ72DadesDeThread*)
{
    tZ72DefTaula ini;
    ini.Nom = "KDINI";
    ini.DefCamps.Add("I_ID", tNumeric, tcPrimaryKeyGenerator, 9, 0, d_No);
    ini.DefCamps.Add("I_EMPRESA", tCaracter, tcNormal, 40, 0, d_No);
    ini.DefCamps.Add("I_VERDAT", tCaracter, tcNormal, 7, 0, d_No);
    ini.DefCamps.Add("I_VERPAS2", tCaracter, tcNormal, 1, 0, d_No);
    ini.DefCamps.Add("I_IMAGENES", tCaracter, tcNormal, 1, 0, d_No);
    ini.DefCamps.Add("I_AGENDA", tCaracter, tcNormal, 10, 0, d_No);
    taules.push_back(std::move(ini));
    tZ72DefTaula acu;
    acu.Nom = "KDACU";
    acu.DefCamps.Add("A_CODIGO", tCaracter, tcPrimarykey, 10, 0, d_No);
    acu.DefCamps.Add("A_GRUPO", tCaracter, tcNormal, 20, 0, d_No);
    taules.push_back(std::move(acu));
    tZ72DefTaula art;
    art.Nom = "KDART";
    art.DefCamps.Add("A_CODIGO", tCaracter, tcPrimarykey, 10, 0, d_No);
    taules.push_back(std::move(art));
    tZ72DefTaula mov;
    mov.Nom = "KDMOV";
    mov.DefCamps.Add("O_ID", tNumeric, tcPrimaryKeyGenerator, 9, 0, d_No);
    mov.DefCamps.Add("O_USUARIO", tCaracter, tcNormal, 10, 0, d_No);
    mov.DefCamps.Add("O_CODIGO", tCaracter, tcNormal, 10, 0, d_No);
    taules.push_back(std::move(mov));
    if (ambTaulaNoCreada) {
        tZ72DefTaula falta;
        falta.Nom = "KDFAL";
        falta.DefCamps.Add("F_CODIGO", tCaracter, tcPrimarykey, 10, 0, d_No);
        falta.ForeignKeys = "F_CODIGO|KDART(A_CODIGO)";
        taules.push_back(std::move(falta));
    }
}

// Records the framework messages it gets and answers them with resposta.
class Receptor : public QObject {
public:
    struct Missatge {
        int numero;
        QString text;
    };
    QList<Missatge> rebuts;
    qint64 resposta = 1;

    bool event(QEvent* e) override
    {
        if (e->type() < QEvent::User || e->type() > QEvent::MaxUser)
            return QObject::event(e);
        auto* m = static_cast<tZ72MissatgeEvent*>(e);
        rebuts.append({m->Numero(), m->WParam.toString()});
        m->Resultat = resposta;
        return true;
    }
    QList<int> Numeros()
    {
        QCoreApplication::sendPostedEvents(this);
        QList<int> n;
        for (const Missatge& m : rebuts)
            n << m.numero;
        return n;
    }
    QStringList Textos()
    {
        QStringList t;
        for (const Missatge& m : rebuts)
            if (m.numero == WM_MostraMissatge)
                t << m.text;
        return t;
    }
};

// Embedded Firebird (or the test server) under a temporary install root, the global state
// with the test's company tables, user "X" and the common database open.
class EntornEmpresa : public ::testing::TestWithParam<motorsprova::Motor> {
protected:
    void SetUp() override
    {
        QString host;
        if (!motorsprova::AdrecaMotor(GetParam(), context.Engine, ip, &host)) {
            if (testsupport::UnderCI())
                FAIL() << "the test server of " << motorsprova::NomMotor({GetParam(), 0}) << " is not set: start scripts/test-servers";
            GTEST_SKIP() << "no test server (scripts/test-servers start)";
        }
        context.IPServidor = ip;
        ambTaulaNoCreada = false;
        glob->SetOnInicialitzaDefinicioTaulesEmpresa(&TaulesEmpresaProva);
        context.InicialitzaDefinicioTaules(QString(), true);
        context.SetLUsuari("X");
        ASSERT_TRUE(context.ObraBDComu());
    }
    void TearDown() override
    {
        ambTaulaNoCreada = false;
        if (GetParam() == motorsprova::Motor::MySQL) {
            context.TancaBDEmpresa();
            context.TancaBDComu();
            motorsprova::EsborraBasesMySQL(ip);
        }
    }
    bool MySQL() const { return GetParam() == motorsprova::Motor::MySQL; }

    // Creates a company and leaves it closed, its settings row with this version and mark.
    void EmpresaAmbVersio(const char* any, const char* num, const QVariant& versio, const QString& pas2 = " ",
                          bool ambFila = true)
    {
        ASSERT_TRUE(context.CreaBDEmpresa(any, num, false, te_edEstructura | te_edProcessos));
        dal::Connection& c = context.ConnexioEmpresa();
        if (ambFila)
            ASSERT_TRUE(c.ExecSQL("UPDATE KDINI SET I_VERDAT=:V, I_VERPAS2=:P", {{"V", versio}, {"P", pas2}}));
        else
            ASSERT_TRUE(c.ExecSQL("DELETE FROM KDINI"));
        context.TancaBDEmpresa();
    }

    QString Pas2(const char* any, const char* num)
    {
        dal::Connection c;
        context.DonaDriver()->Driver_ObraBDEmpresa(ip, "KD", any, num, "C", c);
        dal::Query q(c, "SELECT I_VERPAS2 FROM KDINI");
        return q.Open() && !q.Eof() ? q.Value(0).toString() : QString("(sin fila)");
    }

    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    tZ72DadesDeThread& context = *glob->ThreadPrincipal;
    QString ip;
};

}  // namespace h9test

using h9test::EntornEmpresa;
using h9test::Receptor;

INSTANTIATE_TEST_SUITE_P(Engines, EntornEmpresa, MOTORS_PROVA);

// What only Firebird's database files and data folder, or only MySQL's schemas, do.
class EntornEmpresaFirebird : public EntornEmpresa {};
class EntornEmpresaMySQL : public EntornEmpresa {};
INSTANTIATE_TEST_SUITE_P(Engines, EntornEmpresaFirebird, MOTORS_PROVA_FIREBIRD);
INSTANTIATE_TEST_SUITE_P(Engines, EntornEmpresaMySQL, MOTORS_PROVA_MYSQL);

TEST(VersioDades, MajorPartFirstThenMinor)
{
    const struct {
        const char* dades;
        const char* programa;
        bool mesModerna;
    } casos[] = {{"16.A00I", "16.A00H", true}, {"15.Z00Z", "16.A00H", false}, {"16.B000", "16.A00H", true},
                 {"16.A00H", "16.A00H", false}, {"16.A00G", "16.A00H", false}, {"17.0000", "16.A00H", true}};
    for (const auto& c : casos)
        EXPECT_EQ(VersioDadesMesModerna(c.dades, c.programa), c.mesModerna) << c.dades;
}

TEST_P(EntornEmpresa, CreateOpenRenameDelete)
{
    int cridades = 0;
    glob->OnInicialitzaTaulesEmpresa = [&](tZ72DefTaules& taules, dal::Connection& c, int exercici) {
        ++cridades;
        EXPECT_EQ(exercici, 2019);
        EXPECT_FALSE(taules.empty());
        return c.ExecSQL("UPDATE KDINI SET I_EMPRESA='Bar Central'");
    };
    EXPECT_FALSE(context.CreaBDEmpresa("2019", "", false, te_edEstructura));
    EXPECT_EQ(cridades, 0);
    ASSERT_TRUE(context.CreaBDEmpresa("2019", "1", false, te_edEstructura | te_edProcessos))
        << context.ConnexioEmpresa().LastError().message.toStdString();
    EXPECT_EQ(cridades, 1);
    EXPECT_EQ(context.Exercici(), "2019");
    EXPECT_EQ(context.NumEmpresa(), "0001");
    EXPECT_EQ(context.NomEmpresa(), "Bar Central");
    // The new company carries the program's data version, so it opens again without refusal.
    EXPECT_EQ(context.ValorINI("i_verdat").toString(), "16.A00I");

    context.TancaBDEmpresa();
    EXPECT_FALSE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(context.Exercici(), "");
    ASSERT_TRUE(context.ObraBDEmpresa("2019", "1"));
    EXPECT_EQ(context.NomEmpresa(), "Bar Central");

    // Renaming needs the database free; deleting the open company closes it first.
    context.TancaBDEmpresa();
    EXPECT_EQ(context.RenombraBDEmpresa("KD", "", "1", "KD", "7"), 4);
    EXPECT_EQ(context.RenombraBDEmpresa("KD", "2019", "1", "KD", "7"), 0);
    EXPECT_FALSE(context.ObraBDEmpresa("2019", "1"));
    ASSERT_TRUE(context.ObraBDEmpresa("2019", "7"));
    EXPECT_EQ(context.NumEmpresa(), "0007");
    EXPECT_FALSE(context.EsborraBDEmpresa("KD", "2019", ""));
    EXPECT_TRUE(context.EsborraBDEmpresa("KD", "2019", "7"));
    EXPECT_FALSE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(context.NumEmpresa(), "");
    EXPECT_FALSE(context.ObraBDEmpresa("2019", "7"));
    EXPECT_TRUE(context.DonaLlistaEmpreses(QString(), QString()).isEmpty());
}

TEST_P(EntornEmpresa, RefusedFillingOrATableThatFailsRemovesTheNewDatabase)
{
    glob->OnInicialitzaTaulesEmpresa = [](tZ72DefTaules&, dal::Connection&, int) { return false; };
    EXPECT_FALSE(context.CreaBDEmpresa("2019", "1", false, te_edEstructura));
    EXPECT_FALSE(context.ConnexioEmpresa().Connected());
    EXPECT_TRUE(context.DonaLlistaEmpreses(QString(), QString()).isEmpty());
    // Without filling the hook is not asked.
    ASSERT_TRUE(context.CreaBDEmpresa("2019", "2", true, te_edEstructura));
    EXPECT_TRUE(context.EsborraBDEmpresa("KD", "2019", "2"));

    // A foreign key to a table created later fails: the half-made database goes.
    glob->OnInicialitzaTaulesEmpresa = nullptr;
    glob->SetOnInicialitzaDefinicioTaulesEmpresa([](tZ72DefTaules& taules, const QString& p, tZ72DadesDeThread* c) {
        tZ72DefTaula primera;
        primera.Nom = "KDAAA";
        primera.DefCamps.Add("A_CODIGO", tCaracter, tcPrimarykey, 10, 0, d_No);
        primera.ForeignKeys = "A_CODIGO|KDZZZ(Z_CODIGO)";
        taules.push_back(std::move(primera));
        h9test::TaulesEmpresaProva(taules, p, c);
    });
    EXPECT_FALSE(context.CreaBDEmpresa("2019", "3", false, te_edEstructura | te_edProcessos));
    EXPECT_FALSE(context.ConnexioEmpresa().Connected());
    EXPECT_TRUE(context.DonaLlistaEmpreses(QString(), QString()).isEmpty());
}

// A Firebird company database takes its name only once it is whole: while it is filled it lives under a
// temporary name beside it, a creation that fails leaves neither, a company that is there is never made
// again over itself, and the leftover of a stopped creation goes at the next start.
TEST_P(EntornEmpresaFirebird, ACompanyDatabaseTakesItsNameOnlyWhenWhole)
{
    auto ruta = [&](const char* num) {
        return DonaRutaBDFireBird(DonaFitxerBDEmpresaFireBird(context.DiscEmpresesFireBird(), "KD", "2019", num));
    };
    const QString final = ruta("0001");
    const QString temporal = final + ".CREANDO";
    bool accepta = false, finalDurant = true, temporalDurant = false;
    glob->OnInicialitzaTaulesEmpresa = [&](tZ72DefTaules&, dal::Connection& c, int) {
        finalDurant = QFileInfo::exists(final);
        temporalDurant = QFileInfo::exists(temporal);
        return accepta && c.ExecSQL("UPDATE KDINI SET I_EMPRESA='Bar Central'");
    };
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "filled" : "filling refused");
        accepta = ok;
        EXPECT_EQ(context.CreaBDEmpresa("2019", "1", false, te_edEstructura | te_edProcessos), ok);
        EXPECT_FALSE(finalDurant);
        EXPECT_TRUE(temporalDurant);
        EXPECT_EQ(QFileInfo::exists(final), ok);
        EXPECT_FALSE(QFileInfo::exists(temporal));
        EXPECT_EQ(context.ConnexioEmpresa().Connected(), ok);
    }
    EXPECT_EQ(context.NomEmpresa(), "Bar Central");

    // Made again over itself: refused, and the company stays as it was.
    context.TancaBDEmpresa();
    EXPECT_FALSE(context.CreaBDEmpresa("2019", "1", false, te_edEstructura | te_edProcessos));
    ASSERT_TRUE(context.ObraBDEmpresa("2019", "1"));
    EXPECT_EQ(context.NomEmpresa(), "Bar Central");
    context.TancaBDEmpresa();

    // Leftovers of stopped creations: an old one goes at the next start, one touched just now may still be
    // in the making on another workstation of this host and stays.
    const QString vell = ruta("0009") + ".CREANDO";
    const QString recent = ruta("0008") + ".CREANDO";
    for (const QString& f : {vell, recent}) {
        QFile fitxer(f);
        ASSERT_TRUE(fitxer.open(QIODevice::WriteOnly));
        fitxer.write("half");
    }
    {
        QFile fitxer(vell);
        ASSERT_TRUE(fitxer.open(QIODevice::ReadWrite));
        ASSERT_TRUE(fitxer.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    context.TancaBDComu();
    ASSERT_TRUE(context.ObraBDComu());
    EXPECT_FALSE(QFileInfo::exists(vell));
    EXPECT_TRUE(QFileInfo::exists(recent));
    QFile::remove(recent);
    EXPECT_EQ(context.DonaLlistaEmpreses(QString(), QString()).size(), 1);
}

// A MySQL company schema is a company only once it is whole: it carries a marker table while it is filled,
// a creation that fails drops it, a company that is there is never made again over itself, and a schema left
// marked (a creation that stopped) is neither listed nor opened, and is made again unless a session is
// connected to it (another workstation making it right now) or it was marked a moment ago (the next start
// keeps it).
TEST_P(EntornEmpresaMySQL, ACompanySchemaIsACompanyOnlyOnceWhole)
{
    const QString nom = DonaNomBDEmpresaMySQL(ip, "KD", "2019", "0001");
    dal::Connection servidor;
    PosaParametresConnexioMySQL(servidor, ip, QString(), {});
    ASSERT_TRUE(servidor.Open()) << servidor.LastError().message.toStdString();
    const auto compta = [&](const QString& sql, const QString& bd) {
        dal::Query q(servidor, sql);
        q.SetParam("BD", bd);
        const int n = q.Open() && !q.Eof() ? q.Value(0).toInt() : -1;
        q.Close();
        servidor.Commit();
        return n;
    };
    const auto existeix = [&](const QString& bd) {
        return compta("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :BD", bd) == 1;
    };
    const auto marcada = [&](const QString& bd) {
        return compta("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :BD "
                      "AND TABLE_NAME = 'Z72CREANDO'", bd) == 1;
    };
    const auto marca = [&](const QString& bd) {
        if (!existeix(bd)) {
            ASSERT_TRUE(servidor.ExecSQL("CREATE DATABASE " + dal::QuoteMySqlIdentifier(bd)));
        }
        ASSERT_TRUE(servidor.ExecSQL("CREATE TABLE " + dal::QuoteMySqlIdentifier(bd)
                                     + ".Z72CREANDO (C_ID INT NOT NULL PRIMARY KEY)"));
    };

    bool accepta = false, marcadaDurant = false;
    glob->OnInicialitzaTaulesEmpresa = [&](tZ72DefTaules&, dal::Connection& c, int) {
        marcadaDurant = marcada(nom);
        return accepta && c.ExecSQL("UPDATE KDINI SET I_EMPRESA='Bar Central'");
    };
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "filled" : "filling refused");
        accepta = ok;
        EXPECT_EQ(context.CreaBDEmpresa("2019", "1", false, te_edEstructura | te_edProcessos), ok);
        EXPECT_TRUE(marcadaDurant);
        EXPECT_EQ(existeix(nom), ok);
        EXPECT_FALSE(marcada(nom));
        EXPECT_EQ(context.ConnexioEmpresa().Connected(), ok);
    }
    EXPECT_EQ(context.NomEmpresa(), "Bar Central");

    // Made again over itself: refused, and the company stays as it was.
    context.TancaBDEmpresa();
    EXPECT_FALSE(context.CreaBDEmpresa("2019", "1", false, te_edEstructura | te_edProcessos));
    ASSERT_TRUE(context.ObraBDEmpresa("2019", "1"));
    EXPECT_EQ(context.NomEmpresa(), "Bar Central");
    context.TancaBDEmpresa();

    // Marked as a stopped creation leaves it: not listed, not opened, the reason said.
    marca(nom);
    EXPECT_TRUE(context.DonaLlistaEmpreses(QString(), QString()).isEmpty());
    EXPECT_FALSE(context.ObraBDEmpresa("2019", "1"));
    EXPECT_TRUE(context.DonaDriver()->DarrerError().contains("no terminó de crearse"))
        << context.DonaDriver()->DarrerError().toStdString();

    // While another session is connected to it, it is not dropped; then it is made again.
    {
        dal::Connection altra;
        PosaParametresConnexioMySQL(altra, ip, nom, {});
        ASSERT_TRUE(altra.Open());
        EXPECT_FALSE(context.CreaBDEmpresa("2019", "1", false, te_edEstructura | te_edProcessos));
        EXPECT_TRUE(context.DonaDriver()->DarrerError().contains("se está creando en otro puesto"))
            << context.DonaDriver()->DarrerError().toStdString();
        EXPECT_TRUE(marcada(nom));
    }
    ASSERT_TRUE(context.CreaBDEmpresa("2019", "1", false, te_edEstructura | te_edProcessos))
        << context.DonaDriver()->DarrerError().toStdString();
    EXPECT_EQ(context.NomEmpresa(), "Bar Central");
    EXPECT_FALSE(marcada(nom));
    context.TancaBDEmpresa();

    // An empty schema of the name (a creation stopped before its first table) is made again too.
    ASSERT_TRUE(context.EsborraBDEmpresa("KD", "2019", "1"));
    ASSERT_TRUE(servidor.ExecSQL("CREATE DATABASE " + dal::QuoteMySqlIdentifier(nom)));
    ASSERT_TRUE(context.CreaBDEmpresa("2019", "1", false, te_edEstructura | te_edProcessos))
        << context.DonaDriver()->DarrerError().toStdString();
    context.TancaBDEmpresa();

    // The next start drops marked schemas only when they are old: one marked just now stays.
    const QString recent = DonaNomBDEmpresaMySQL(ip, "KD", "2019", "0008");
    marca(recent);
    context.TancaBDComu();
    ASSERT_TRUE(context.ObraBDComu());
    EXPECT_TRUE(marcada(recent));
    EXPECT_EQ(context.DonaLlistaEmpreses(QString(), QString()).size(), 1);
}

// The data-version matrix: how each settings row opens with program version 16.A00I.
TEST_P(EntornEmpresa, DataVersionMatrix)
{
    Receptor finestra;
    glob->SetFinestraPrincipal(&finestra);
    int transformacions = 0;
    const auto transforma = [&](dal::Connection& c, bool) {
        ++transformacions;
        c.ExecSQL("UPDATE KDINI SET I_VERDAT='16.A00I'");
        return tZ72Transf_OkTransformades;
    };
    const struct Cas {
        const char* nom;
        QVariant versio;
        const char* pas2;
        bool ambFila;
        bool ambHook;
        bool obre;
        int text;  // message shown, 0 none
        int transformacions;
        const char* pas2Despres;
    } casos[] = {
        {"equal", "16.A00I", " ", true, true, true, 0, 0, " "},
        {"older, no upgrade chain", "15.Z00Z", " ", true, false, false, 753, 0, " "},
        {"older, upgraded", "15.Z00Z", " ", true, true, true, 0, 1, " "},
        {"older minor", "16.A00G", " ", true, true, true, 0, 1, " "},
        {"empty", "", " ", true, true, false, 750, 0, " "},
        {"null", QVariant(), " ", true, true, false, 750, 0, " "},
        {"no row", "16.A00I", " ", false, true, false, 753, 0, "(sin fila)"},
        {"second pass pending", "16.A00I", "*", true, true, true, 0, 0, " "},
        {"second pass pending, no chain", "16.A00I", "*", true, false, true, 0, 0, "*"},
    };
    int num = 1;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const QByteArray n = QByteArray::number(num++);
        EmpresaAmbVersio("2019", n, c.versio, c.pas2, c.ambFila);
        glob->OnTransformaDadesVersio = c.ambHook ? std::function(transforma) : nullptr;
        transformacions = 0;
        finestra.rebuts.clear();
        EXPECT_EQ(context.ObraBDEmpresa("2019", n), c.obre);
        EXPECT_EQ(context.ConnexioEmpresa().Connected(), c.obre);
        EXPECT_EQ(context.Exercici(), c.obre ? "2019" : "");
        EXPECT_EQ(finestra.Textos(), c.text ? QStringList{DonaTextIdioma(c.text)} : QStringList());
        EXPECT_EQ(transformacions, c.transformacions);
        context.TancaBDEmpresa();
        EXPECT_EQ(Pas2("2019", n), c.pas2Despres);
    }
}

TEST_P(EntornEmpresa, NewerDataAsksToUpdateTheProgramOrSaysSo)
{
    EmpresaAmbVersio("2019", "1", "16.A00J");
    Receptor finestra;
    glob->SetFinestraPrincipal(&finestra);
    finestra.resposta = mrNo;
    EXPECT_FALSE(context.ObraBDEmpresa("2019", "1"));
    EXPECT_EQ(finestra.Numeros(), QList<int>({WM_PreguntaMissatge, WM_MostraMissatge}));
    EXPECT_EQ(finestra.Textos(), QStringList{DonaTextIdioma(751)});

    finestra.rebuts.clear();
    finestra.resposta = mrYes;
    EXPECT_FALSE(context.ObraBDEmpresa("2019", "1"));
    EXPECT_EQ(finestra.Numeros(), QList<int>({WM_PreguntaMissatge, WM_ActualitzaPrograma}));

    // Other products are only told.
    finestra.rebuts.clear();
    context.Identitat().Programa = "ZELPORD";
    EXPECT_FALSE(context.ObraBDEmpresa("2019", "1"));
    EXPECT_EQ(finestra.Numeros(), QList<int>({WM_MostraMissatge}));
}

TEST_P(EntornEmpresa, UpgradeQuestionOthersConnectedAndCommandLine)
{
    EmpresaAmbVersio("2019", "1", "15.Z00Z");
    Receptor finestra;
    glob->SetFinestraPrincipal(&finestra);
    int transformacions = 0;
    glob->OnTransformaDadesVersio = [&](dal::Connection& c, bool) {
        ++transformacions;
        c.ExecSQL("UPDATE KDINI SET I_VERDAT='16.A00I'");
        return tZ72Transf_OkTransformades;
    };
    QList<int> preguntes;
    int resposta = mrCancel;
    glob->OnMostraMissatge = [&](int id, int botons, int defecte) {
        preguntes << id;
        EXPECT_EQ(botons, mbOK | mbCancel);
        EXPECT_EQ(defecte, mrCancel);
        return resposta;
    };
    // Declined: nothing shown, nothing upgraded.
    EXPECT_FALSE(context.ObraBDEmpresa("2019", "1"));
    EXPECT_EQ(preguntes, QList<int>({762}));
    EXPECT_TRUE(finestra.Textos().isEmpty());
    EXPECT_EQ(transformacions, 0);

    // Another connection to the company refuses, with "/TRANSFORMAR1" too (no question then).
    dal::Connection altre;
    context.DonaDriver()->Driver_ObraBDEmpresa(ip, "KD", "2019", "1", "C", altre);
    ASSERT_TRUE(altre.Connected());
    glob->ParametresLiniaComandes = QStringList{"/PSW=1", "/transformar1"};
    preguntes.clear();
    EXPECT_FALSE(context.ObraBDEmpresa("2019", "1"));
    EXPECT_TRUE(preguntes.isEmpty());
    EXPECT_EQ(finestra.Textos(), QStringList{DonaTextIdioma(763)});
    EXPECT_EQ(transformacions, 0);
    altre.Close();

    // Alone now: upgraded without the question.
    finestra.rebuts.clear();
    EXPECT_TRUE(context.ObraBDEmpresa("2019", "1"));
    EXPECT_TRUE(preguntes.isEmpty());
    EXPECT_EQ(transformacions, 1);
}

TEST_P(EntornEmpresa, ConnectionCountThatCannotBeReadRefusesTheUpgrade)
{
    EmpresaAmbVersio("2019", "1", "15.Z00Z");
    int transformacions = 0;
    glob->OnTransformaDadesVersio = [&](dal::Connection& c, bool) {
        ++transformacions;
        c.ExecSQL("UPDATE KDINI SET I_VERDAT='16.A00I'");
        return tZ72Transf_OkTransformades;
    };
    dal::Connection c;
    context.DonaDriver()->Driver_ObraBDEmpresa(ip, "KD", "2019", "1", "C", c);
    ASSERT_TRUE(c.Connected());
    if (MySQL()) {
        // Counted for a database no session is in, so not even this one is found: the count is
        // unknown and the upgrade refused.
        EXPECT_EQ(context.TransformaDadesAVersioActualSiCal(c, ip, "2019", "9", false), tZ72Transf_NoTransformades);
        EXPECT_EQ(transformacions, 0);
    } else {
        // Firebird counts the attachments of the database the connection is on, whatever name
        // each reached it by (one attached before a rename is counted too): this one alone.
        EXPECT_EQ(context.DonaDriver()->Driver_DonaConnexionsActives(c, "KD", ip, "2019", "9", QString()), 1);
        dal::Connection altre;
        context.DonaDriver()->Driver_ObraBDEmpresa(ip, "KD", "2019", "1", "C", altre);
        ASSERT_TRUE(altre.Connected());
        EXPECT_EQ(context.DonaDriver()->Driver_DonaConnexionsActives(c, "KD", ip, "2019", "9", QString()), 2);
        altre.Close();
    }
    EXPECT_EQ(context.TransformaDadesAVersioActualSiCal(c, ip, "2019", "1", false), tZ72Transf_OkTransformades);
    EXPECT_EQ(transformacions, 1);
}

TEST_P(EntornEmpresa, FailedSecondPassIsReportedAndKeepsTheMark)
{
    EmpresaAmbVersio("2019", "1", "16.A00I", "*");
    Receptor finestra;
    glob->SetFinestraPrincipal(&finestra);
    glob->OnTransformaDadesVersio = [](dal::Connection&, bool) { return tZ72Transf_OkTransformades; };
    // The dictionary now holds a company table the database lacks: its second pass fails.
    h9test::ambTaulaNoCreada = true;
    EXPECT_FALSE(context.ObraBDEmpresa("2019", "1"));
    EXPECT_EQ(finestra.Textos(), QStringList{DonaTextIdioma(753)});
    EXPECT_EQ(Pas2("2019", "1"), "*");
    // Once it can run, the pass finishes and the mark goes.
    h9test::ambTaulaNoCreada = false;
    EXPECT_TRUE(context.ObraBDEmpresa("2019", "1"));
    context.TancaBDEmpresa();
    EXPECT_EQ(Pas2("2019", "1"), " ");
}

TEST_P(EntornEmpresa, PreviousYearOfAnotherVersionIsNotKeptOpen)
{
    EmpresaAmbVersio("2018", "1", "16.A00I");
    EmpresaAmbVersio("2019", "1", "16.A00I");
    EmpresaAmbVersio("2018", "2", "16.A00G");
    EmpresaAmbVersio("2019", "2", "16.A00I");
    ASSERT_TRUE(context.ObraBDEmpresa("2019", "1"));
    EXPECT_TRUE(context.ConnexioEmpresaAnterior().Connected());
    ASSERT_TRUE(context.ObraBDEmpresa("2019", "2"));
    EXPECT_FALSE(context.ConnexioEmpresaAnterior().Connected());
    context.TancaBDEmpresa();
    EXPECT_FALSE(context.ConnexioEmpresaAnterior().Connected());
}

TEST_P(EntornEmpresaFirebird, DataFolderLevelsAreCreatedOnTheServer)
{
    EXPECT_TRUE(context.CreaCarpetaDades());
    EXPECT_TRUE(QFileInfo(root.file("DATOS")).isDir());
}
