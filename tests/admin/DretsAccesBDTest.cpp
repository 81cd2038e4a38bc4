// Access groups in ACCESOS and the users' groups of a company (KDACU) on every engine: storing
// and reading groups, creating and deleting them, the user's group, and writing assignments in
// one transaction.
#include "EmpresaProva.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Operacions.MantenimentDretsAcces_B.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <functional>
#include <map>

using empresaprova::EmpresaProva;

namespace {

// The interface texts of the built-in groups, and their names in a second language.
class TextosGrups : public TextSource {
public:
    QString LlegeixTextiHint(int id) const override
    {
        static const std::map<int, QString> textos = {{1210, QStringLiteral("Predeterminado")},
                                                      {1211, QStringLiteral("Supervisor")},
                                                      {1212, QStringLiteral("Sólo Lectura")},
                                                      {1213, QStringLiteral("Sin Acceso")}};
        const auto it = textos.find(id);
        return it == textos.end() ? QString() : it->second;
    }
};

QString TextCatala(int id)
{
    static const std::map<int, QString> textos = {{1210, QStringLiteral("Predeterminat")},
                                                  {1211, QStringLiteral("Supervisor")},
                                                  {1212, QStringLiteral("Només Lectura")},
                                                  {1213, QStringLiteral("Sense Accés")}};
    return textos.at(id);
}

const QString Sep(SeparadorLiniaUsuari);

class DretsAccesBD : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetTextSource(0, std::make_shared<TextosGrups>());
        HooksDretsAcces().OnDonaTextIdiomaInterficie = [](int idioma, int id) {
            return idioma == 2 ? TextCatala(id) : TextosGrups().LlegeixTextiHint(id);
        };
        // A server keeps the common database between runs.
        Comu("DELETE FROM ACCESOS");
        Comu("DELETE FROM USUARIOS WHERE U_CODIGO IN ('ANA','BEA','CARLOS','DANI')");
    }
    void TearDown() override
    {
        HooksDretsAcces() = tZ72HooksDretsAcces();
        SetTextSource(0, nullptr);
        if (context.ConnexioComu().Connected()) {
            Comu("DELETE FROM ACCESOS");
            Comu("DELETE FROM USUARIOS WHERE U_CODIGO IN ('ANA','BEA','CARLOS','DANI')");
        }
        EmpresaProva::TearDown();
    }

    void Comu(const QString& sql, const QVariantMap& parametres = {})
    {
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(sql, parametres))
            << context.ConnexioComu().LastError().message.toStdString();
    }
    void Usuari(const QString& codi, const QString& nom, const QString& super)
    {
        Comu(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO,U_NOMBRE,U_SUPER) VALUES (:c,:n,:s)"),
             {{"c", codi}, {"n", nom}, {"s", super}});
    }
    // The users' rows of the company, code -> group.
    std::map<QString, QString> Assignacions()
    {
        std::map<QString, QString> r;
        dal::Query q(Empresa(), QStringLiteral("SELECT A_CODIGO,A_GRUPO FROM KDACU"));
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next())
            r[q.Value(0).toString().trimmed()] = q.Value(1).toString().trimmed();
        return r;
    }
    static void Declara(tZ72DretsAcces& d)
    {
        const tZ72ConjuntDisponibilitat sempre = ConjuntDisponibilitat({aoTancada, aoOberta});
        d.DefineixAcces(20, ConjuntAccessos({AcNingun, AcTotal}), AcTotal, sempre);
        d.DefineixAcces(21, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal, sempre);
    }
};

TEST_P(DretsAccesBD, GrupsEsGravenILlegeixen)
{
    const QString nom = QStringLiteral("Compras d'O");
    bool trobat = true;
    QString text = QStringLiteral("x");
    LlegeixGrupAcces(nom, trobat, text);
    EXPECT_FALSE(trobat);
    EXPECT_TRUE(text.isEmpty());

    GravaGrupAcces(nom, QStringLiteral("20=N\r\n21=L"));
    LlegeixGrupAcces(nom, trobat, text);
    EXPECT_TRUE(trobat);
    EXPECT_EQ(text, "20=N\r\n21=L");
    GravaGrupAcces(nom, QStringLiteral("21=L"));
    LlegeixGrupAcces(nom, trobat, text);
    EXPECT_EQ(text, "21=L");

    tZ72DretsAcces d;
    Declara(d);
    d.CarregaConfiguracio(nom, true);
    EXPECT_EQ(d.QuinAccesHiHa(20, false), AcTotal);
    EXPECT_EQ(d.QuinAccesHiHa(21, false), AcLectura);
    // Without reading the database the group acts with its defaults.
    d.CarregaConfiguracio(nom, false);
    EXPECT_EQ(d.QuinAccesHiHa(21, false), AcTotal);

    // Saving writes the differences; a built-in group under a display name of another
    // language is stored under its Spanish name.
    d.ModificaAcces(20, AcNingun);
    d.NomGrupAcces = QStringLiteral("NOMES LECTURA");
    d.GuardaConfiguracio();
    LlegeixGrupAcces(GrupAccesNomesLectura, trobat, text);
    EXPECT_TRUE(trobat);
    EXPECT_EQ(text, "20=N");
}

TEST_P(DretsAccesBD, NivellsEsCreenIEsborren)
{
    tZ72dretsaccesmff_b backEnd;
    tZ72DretsAcces d;
    Declara(d);
    d.CarregaConfiguracioDeText(GrupAccesPredeterminat, QString());
    d.ModificaAcces(21, AcLectura);

    QString error;
    for (const QString& nom : {QStringLiteral("nomes lectura"), QStringLiteral("SENSE ACCES"),
                               QStringLiteral("SOLO LECTURA"), QStringLiteral("Predeterminado"), QString(),
                               QStringLiteral("Un nombre de grupo que pasa de treinta")}) {
        d.NomGrupAcces = nom;
        EXPECT_FALSE(backEnd.CreaNivell(d, &error)) << nom.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    d.NomGrupAcces = QStringLiteral("Ventas");
    EXPECT_TRUE(backEnd.CreaNivell(d, &error)) << error.toStdString();
    EXPECT_FALSE(backEnd.CreaNivell(d, &error));
    bool trobat = false;
    QString text;
    LlegeixGrupAcces(QStringLiteral("Ventas"), trobat, text);
    EXPECT_EQ(text, "21=L");

    // The list: built-in groups first, stored rows of built-in groups not repeated.
    GravaGrupAcces(GrupAccesSupervisor, QString());
    GravaGrupAcces(QStringLiteral("O'Neil"), QString());
    QStringList llista;
    backEnd.CarregaLlistaNivells(llista);
    ASSERT_EQ(llista.size(), 6);
    EXPECT_EQ(llista.mid(0, 4), GrupsAccesIntegrats());
    EXPECT_TRUE(llista.contains("Ventas"));
    EXPECT_TRUE(llista.contains("O'Neil"));

    EXPECT_TRUE(backEnd.EsborraNivell(QStringLiteral("O'Neil"), &error)) << error.toStdString();
    backEnd.CarregaLlistaNivells(llista);
    EXPECT_FALSE(llista.contains("O'Neil"));
    EXPECT_TRUE(llista.contains("Ventas"));
}

TEST_P(DretsAccesBD, GrupDelUsuariALEmpresa)
{
    GravaGrupAcces(QStringLiteral("Ventas"), QString());
    Executa(QStringLiteral("INSERT INTO KDACU (A_CODIGO,A_GRUPO) VALUES ('ANA','Ventas')"));
    Executa(QStringLiteral("INSERT INTO KDACU (A_CODIGO,A_GRUPO) VALUES ('BEA','Borrado')"));
    Executa(QStringLiteral("INSERT INTO KDACU (A_CODIGO,A_GRUPO) VALUES ('CARLOS',:g)"),
            {{"g", GrupAccesNomesLectura}});
    const struct {
        const char* Usuari;
        const char* Grup;
    } casos[] = {{"ANA", "Ventas"}, {"BEA", "Sin Acceso"}, {"CARLOS", "Sólo Lectura"},
                 {"DANI", "Predeterminado"}, {"O'X", "Predeterminado"}};
    for (const auto& c : casos)
        EXPECT_EQ(DonaGrupAccesUsuari(QString::fromUtf8(c.Usuari)), QString::fromUtf8(c.Grup)) << c.Usuari;
    context.SetEsSupervisorReal(true);
    EXPECT_EQ(DonaGrupAccesUsuari(QStringLiteral("DANI")), GrupAccesSupervisor);
    context.SetEsSupervisorReal(false);

    // A deleted group: the row stays, the user has no access (never the default group's levels).
    tZ72dretsaccesmff_b backEnd;
    ASSERT_TRUE(backEnd.EsborraNivell(QStringLiteral("Ventas")));
    EXPECT_EQ(DonaGrupAccesUsuari(QStringLiteral("ANA")), GrupAccesSenseAcces);
    EXPECT_EQ(Assignacions().at("ANA"), "Ventas");
}

TEST_P(DretsAccesBD, AssignacionsDelsUsuaris)
{
    GravaGrupAcces(QStringLiteral("Ventas"), QString());
    Usuari("ANA", "Ana", "N");
    Usuari("BEA", "Bea", "N");
    Usuari("CARLOS", "Carlos", "N");
    Usuari("DANI", "Dani", "S");
    Executa(QStringLiteral("INSERT INTO KDACU (A_CODIGO,A_GRUPO) VALUES ('BEA','Ventas')"));

    QStringList nivells;
    ObteNivellsAcces(nivells);
    EXPECT_EQ(nivells, (QStringList{"Predeterminado", "Supervisor", "Sólo Lectura", "Sin Acceso", "Ventas"}));

    QStringList usuaris;
    ObteNivellUsuarisAcces(usuaris);
    // Supervisors first; the others in code order with their groups.
    ASSERT_GE(usuaris.size(), 4);
    EXPECT_TRUE(usuaris.contains("DANI" + Sep + "Supervisor" + Sep + "Supervisor"));
    const qsizetype ana = usuaris.indexOf("ANA" + Sep + "Ana" + Sep + "Predeterminado");
    const qsizetype bea = usuaris.indexOf("BEA" + Sep + "Bea" + Sep + "Ventas");
    ASSERT_GE(ana, 0);
    ASSERT_EQ(bea, ana + 1);
    EXPECT_LT(usuaris.indexOf("DANI" + Sep + "Supervisor" + Sep + "Supervisor"), ana);

    // Assigning: the default group writes no row, the user X never gets one.
    QString error;
    ASSERT_TRUE(GravaNivellUsuarisAcces({"ANA" + Sep + "Ventas", "BEA" + Sep + "Predeterminado",
                                         "CARLOS" + Sep + "Sólo Lectura", "X" + Sep + "Ventas"},
                                        &error))
        << error.toStdString();
    const std::map<QString, QString> esperat = {{"ANA", "Ventas"}, {"CARLOS", "Sólo Lectura"}};
    EXPECT_EQ(Assignacions(), esperat);

    // A failing save (a group name the column cannot hold) changes nothing.
    EXPECT_FALSE(GravaNivellUsuarisAcces({"ANA" + Sep + "Predeterminado",
                                          "CARLOS" + Sep + "Un grupo con un nombre demasiado largo"},
                                         &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Assignacions(), esperat);
    // So does a list naming a user twice.
    EXPECT_FALSE(GravaNivellUsuarisAcces({"ANA" + Sep + "Predeterminado", "ANA" + Sep + "Ventas"}, &error));
    EXPECT_EQ(Assignacions(), esperat);
}

// The level of an operation in a company acted on is the user's group in that company (read on
// its connection), whatever he has in the open one; the installation's supervisor has it
// anywhere, a company that cannot be opened gives it to him alone.
TEST_P(DretsAccesBD, LevelInTheCompanyActedOn)
{
    GravaGrupAcces(QStringLiteral("Ventas"), QString());
    Executa(QStringLiteral("INSERT INTO KDACU (A_CODIGO,A_GRUPO) VALUES ('ANA',:g)"), {{"g", GrupAccesSenseAcces}});
    Executa(QStringLiteral("INSERT INTO KDACU (A_CODIGO,A_GRUPO) VALUES ('BEA',:g)"), {{"g", GrupAccesSupervisor}});
    Executa(QStringLiteral("INSERT INTO KDACU (A_CODIGO,A_GRUPO) VALUES ('CARLOS','Borrado')"));
    dal::Connection& empresa = context.ConnexioEmpresa();
    const struct {
        const char* Usuari;
        qint32 Tag;
        bool Acces;
    } casos[] = {{"ANA", 1042, false}, {"BEA", 1042, true},    {"CARLOS", 1042, false},
                 {"BEA", 1017, true},  {"BEA", 424242, false}, {"ANA", 1034, false}};
    for (const auto& c : casos)
        EXPECT_EQ(NivellAccesEnEmpresa(empresa, QString::fromUtf8(c.Usuari), c.Tag) != AcNingun, c.Acces)
            << c.Usuari << ' ' << c.Tag;
    // By year and number: the company is opened on its own connection as the logged-in user.
    context.SetLUsuari(QStringLiteral("ANA"));
    EXPECT_EQ(NivellAccesEnEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), 1042), AcNingun);
    context.SetLUsuari(QStringLiteral("BEA"));
    EXPECT_NE(NivellAccesEnEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), 1042), AcNingun);
    EXPECT_EQ(NivellAccesEnEmpresa(QStringLiteral("2026"), QStringLiteral("0099"), 1042), AcNingun);
    context.SetEsSupervisorReal(true);
    context.SetLUsuari(QStringLiteral("ANA"));
    EXPECT_NE(NivellAccesEnEmpresa(empresa, QStringLiteral("ANA"), 1042), AcNingun);
    EXPECT_NE(NivellAccesEnEmpresa(QStringLiteral("2026"), QStringLiteral("0099"), 1042), AcNingun);
    context.SetEsSupervisorReal(false);
    context.SetLUsuari(QStringLiteral("X"));
}

// The program's tree through the global state: the group of the user in the open company,
// loaded and adjusted.
TEST_P(DretsAccesBD, CarregaDretsDelProgramaPerGLOB)
{
    InstallaDretsAcces(*glob);
    int refrescos = 0;
    HooksDretsAcces().OnRefrescaMenuIBotons = [&refrescos](const tZ72DretsAcces&) { ++refrescos; };
    Executa(QStringLiteral("INSERT INTO KDACU (A_CODIGO,A_GRUPO) VALUES ('ANA',:g)"), {{"g", GrupAccesNomesLectura}});
    context.SetLUsuari(QStringLiteral("ANA"));

    glob->RefrescaDretsAccesiBotons(glob->OnDonaGrupAccesUsuari());
    EXPECT_EQ(glob->NomGrupAcces, GrupAccesNomesLectura);
    EXPECT_EQ(refrescos, 1);
    tZ72DretsAcces& drets = DretsAccesPrograma();
    EXPECT_EQ(drets.QuinAccesHiHa(1021, true), AcLectura);
    EXPECT_EQ(drets.QuinAccesHiHa(1014, true), AcNingun);
    EXPECT_EQ(drets.QuinAccesHiHa(1232, true), AcNingun);
    EXPECT_EQ(drets.QuinAccesHiHa(424242, true), AcNingun);

    context.SetLUsuari(QStringLiteral("DANI"));
    glob->RefrescaDretsAccesiBotons(glob->OnDonaGrupAccesUsuari());
    EXPECT_EQ(DretsAccesPrograma().QuinAccesHiHa(1021, true), AcTotal);
    EXPECT_EQ(DretsAccesPrograma().QuinAccesHiHa(1020, true), AcTotal);
    EXPECT_EQ(DretsAccesPrograma().QuinAccesHiHa(1013, true), AcNingun);
    EXPECT_EQ(DretsAccesPrograma().QuinAccesHiHa(1014, true), AcNingun);

    context.SetEsSupervisorReal(true);
    glob->RefrescaDretsAccesiBotons(glob->OnDonaGrupAccesUsuari());
    EXPECT_EQ(glob->NomGrupAcces, GrupAccesSupervisor);
    EXPECT_EQ(DretsAccesPrograma().QuinAccesHiHa(1014, true), AcTotal);
    EXPECT_EQ(DretsAccesPrograma().QuinAccesHiHa(1012, true), AcTotal);
    EXPECT_EQ(refrescos, 3);
    context.SetEsSupervisorReal(false);
}

TEST_P(DretsAccesBD, UnGrupIllegibleNoObreRes)
{
    InstallaDretsAcces(*glob);
    QStringList avisos;
    SetInformationHandler([&avisos](const QString& text, const QString&) { avisos << text; });
    GravaGrupAcces(QStringLiteral("Caja"), QStringLiteral("1021=T"));
    RecarregaDretsAcces(GrupAccesPredeterminat);
    ASSERT_EQ(DretsAccesPrograma().QuinAccesHiHa(1021, true), AcTotal);  // the default group's level
    RecarregaDretsAcces(QStringLiteral("Caja"));
    ASSERT_EQ(DretsAccesPrograma().QuinAccesHiHa(1021, true), AcTotal);
    EXPECT_TRUE(avisos.isEmpty());

    // Unknown name, deleted group, closed common database: nothing open, told once per group.
    struct Cas {
        const char* grup;
        bool tancaComu;
    };
    // The notice is once per group and program run: each engine's run takes names of its own.
    const QString sufix = QString::number(int(GetParam()));
    GravaGrupAcces(QStringLiteral("Caja") + sufix, QStringLiteral("1021=T"));
    for (const Cas& c : {Cas{"Fantasma", false}, Cas{"Fantasma", false}, Cas{"Caja", true}}) {
        if (c.tancaComu)
            context.ConnexioComu().Close();
        RecarregaDretsAcces(QString::fromUtf8(c.grup) + sufix);
        for (int operacio : {1021, 1020, 1012})
            EXPECT_EQ(DretsAccesPrograma().QuinAccesHiHa(operacio, true), AcNingun) << c.grup << operacio;
    }
    EXPECT_EQ(avisos.size(), 2);  // "Fantasma" once, "Caja" once
    SetInformationHandler(nullptr);
    ASSERT_TRUE(context.ObraBDComu());
}

// Sessions ended by a data server: on the servers only.
class DretsAccesBDServidors : public DretsAccesBD {};

// The server ends the session a save runs on (an administrator's KILL, the attachment removed from the
// monitoring tables) just before it: the save says the connection was lost and what was not saved, is never
// reported done, and runs again on a new connection when the person asks for it. For the groups in the
// common database and the users' groups in the company.
TEST_P(DretsAccesBDServidors, ALostConnectionDuringASaveIsSaidAndMendedOnRequest)
{
    // Another workstation: it ends the sessions and reads what was stored.
    auto altre = std::make_unique<tZ72DadesDeThread>(context.Identitat());
    altre->IPServidor = context.IPServidor;
    altre->Engine = context.Engine;
    ASSERT_TRUE(altre->ObraBDComu());
    ASSERT_TRUE(altre->ObraBDEmpresa(context.Exercici(), context.NumEmpresa()));
    const auto compta = [](dal::Connection& c, const QString& sql) {
        dal::Query q(c, sql);
        const int n = q.Open() && !q.Eof() ? q.Value(0).toInt() : -1;
        q.Close();
        c.Commit();
        return n;
    };
    Usuari("ANA", "Ana", "N");

    struct Desa {
        const char* nom;
        bool empresa;                  // on the company connection
        const char* queDiu;            // what was not saved, as said
        std::function<void()> prepara; // the rows before the save (through the other workstation)
        std::function<QString()> fes;  // the error it gave; empty when it reported success
        std::function<bool()> desat;   // read through the other workstation
    };
    const Desa desaments[] = {
        {"a group", false, "el grupo de acceso Compras",
         [&] { altre->ConnexioComu().ExecSQL("DELETE FROM ACCESOS"); altre->ConnexioComu().Commit(); },
         [] {
             try {
                 GravaGrupAcces(QStringLiteral("Compras"), QStringLiteral("20=N"));
                 return QString();
             } catch (const Exception& e) {
                 return e.message();
             }
         },
         [&] { return compta(altre->ConnexioComu(), "SELECT COUNT(*) FROM ACCESOS WHERE A_NOMBRE='Compras'") == 1; }},
        {"deleting a group", false, "el borrado del grupo de acceso Ventas",
         [&] {
             altre->ConnexioComu().ExecSQL("DELETE FROM ACCESOS");
             altre->ConnexioComu().ExecSQL("INSERT INTO ACCESOS (A_NOMBRE,A_ACCESO) VALUES ('Ventas','20=N')");
             altre->ConnexioComu().Commit();
         },
         [] {
             QString error;
             tZ72dretsaccesmff_b backEnd;
             return backEnd.EsborraNivell(QStringLiteral("Ventas"), &error) ? QString() : error + " ";
         },
         [&] { return compta(altre->ConnexioComu(), "SELECT COUNT(*) FROM ACCESOS WHERE A_NOMBRE='Ventas'") == 0; }},
        {"the users' groups", true, "los accesos de los usuarios",
         [&] { altre->ConnexioEmpresa().ExecSQL("DELETE FROM KDACU"); altre->ConnexioEmpresa().Commit(); },
         [] {
             QString error;
             return GravaNivellUsuarisAcces({"ANA" + Sep + "Compras"}, &error) ? QString() : error + " ";
         },
         [&] { return compta(altre->ConnexioEmpresa(), "SELECT COUNT(*) FROM KDACU WHERE A_CODIGO='ANA'") == 1; }},
    };
    struct Cas {
        const char* nom;
        bool ambPregunta;       // a window that can ask to connect again
        QList<bool> respostes;  // its answers, in order
    };
    const Cas casos[] = {
        {"no window asks", false, {}},
        {"the person declines", true, {false}},
        {"the person connects again", true, {true}},
    };
    for (const Desa& d : desaments) {
        for (const Cas& cas : casos) {
            SCOPED_TRACE(std::string(d.nom) + ", " + cas.nom);
            d.prepara();
            dal::Connection& victima = d.empresa ? context.ConnexioEmpresa() : context.ConnexioComu();
            dal::Connection& vigia = d.empresa ? altre->ConnexioEmpresa() : altre->ConnexioComu();
            ASSERT_NO_FATAL_FAILURE(empresaprova::AcabaSessio(vigia, victima));
            QStringList preguntes;
            QList<bool> respostes = cas.respostes;
            HooksSessio() = tZ72HooksSessio();
            if (cas.ambPregunta)
                HooksSessio().PreguntaReconnecta = [&](const QString& text) {
                    preguntes << text;
                    return !respostes.isEmpty() && respostes.takeFirst();
                };
            const QString error = d.fes();
            const bool reconnecta = cas.ambPregunta && cas.respostes.value(0);
            EXPECT_EQ(preguntes.size(), cas.ambPregunta ? 1 : 0);
            const QString dit = (QStringList{error} + preguntes).join('|');
            EXPECT_TRUE(dit.contains("Se ha perdido la conexión con el servidor de datos")) << dit.toStdString();
            EXPECT_TRUE(dit.contains(QString::fromUtf8(d.queDiu) + " no se ha guardado")) << dit.toStdString();
            EXPECT_EQ(error.isEmpty(), reconnecta) << error.toStdString();
            EXPECT_EQ(d.desat(), reconnecta);
            HooksSessio() = tZ72HooksSessio();
            // Working again for the next case and the fixture's own clean-up.
            if (!reconnecta) {
                const QString exercici = context.Exercici(), empresa = context.NumEmpresa();
                context.TancaBDComu();
                ASSERT_TRUE(context.ObraBDComu());
                context.TancaBDEmpresa();
                ASSERT_TRUE(context.ObraBDEmpresa(exercici, empresa));
            }
            ASSERT_TRUE(context.ConnexioComu().Connected());
            ASSERT_TRUE(context.ConnexioEmpresa().Connected());
        }
    }
    altre->TancaBDEmpresa();
    altre->TancaBDComu();
}

EMPRESA_PROVA_MOTORS(DretsAccesBD);
EMPRESA_PROVA_NOMES(DretsAccesBDServidors, empresaprova::Motor::FirebirdServidor, empresaprova::Motor::MySQL);

}  // namespace
