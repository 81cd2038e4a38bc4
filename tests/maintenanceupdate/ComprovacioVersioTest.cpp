// The start-up check against the site's newest program, the installer kept in the
// installation database and the periodic check, on every engine.
#include "EmpresaProva.h"
#include "InstaladorsProva.h"
#include "Z72.Actualitzacio.Instalador.h"
#include "Z72.Operacions.ActualitzacioModuls.Funcions_B.h"
#include "Z72.Operacions.ActualitzacioModuls_B.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using empresaprova::EmpresaProva;
using namespace instaladorsprova;

namespace {

// The newest program date in these tests. Older programs and installers are written as offsets
// from it, such as kD.addDays(-1) for 15 December.
const QDate kD(2026, 12, 16);

// Each test passes an Estacio to ComprovaVersioInstaladaBD and then reads the lists and counters
// below. The callbacks record what they were asked instead of opening windows or starting
// programs.
class ComprovacioVersio : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base only returns from the base's own SetUp, so it has
        // to be tested here before the context is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        instal = context.ObraBDInstalador();
        ASSERT_TRUE(instal && instal->Connected());
        // Both tables start empty, so a test sees a site without an INSTAL row and without saved
        // settings.
        for (const char* sql : {"DELETE FROM INSTAL", "DELETE FROM CONFIG"}) {
            dal::Query q(*instal, QString::fromLatin1(sql));
            ASSERT_TRUE(q.Exec());
        }
        instal->Commit();
        privada = CreaClaus(root.file("clau.pem"));
        QDir().mkpath(root.file("INSTAL"));
    }
    void TearDown() override
    {
        // The connection is released before the base class takes down the environment it was
        // opened from.
        instal.reset();
        EmpresaProva::TearDown();
    }

    // A workstation: its compile date and its own installer (dated, signed or not).
    tZ72EntornVersio Estacio(const QDate& parD, const QString& parHost = QStringLiteral("127.0.0.1"))
    {
        // The callbacks capture this fixture, so the returned value must not outlive the test that
        // asked for it.
        tZ72EntornVersio e;
        e.DataPrograma = parD;
        e.Instalador = root.file("INSTAL/quorva-instalador");
        e.ClauPublica = root.file("clau.pem");
        e.EsFirebird = EsFirebird();
        e.HostServidor = parHost;
        // A fixed today keeps the periodic check independent of the machine's clock.
        // PeriodicCheckAfterTheIntervalOnly repeats this date and must change together with it.
        e.Avui = QDate(2027, 1, 10);
        // The user says yes to each question, and the recorded word tells whether a download or an
        // installation was offered.
        e.PreguntaActualitzar = [this](bool descarrega) {
            preguntes << (descarrega ? QStringLiteral("descarrega") : QStringLiteral("instala"));
            return true;
        };
        // Reports a successful launch without running anything, so a test can compare the path
        // that would have been started.
        e.ExecutaInstalador = [this](const QString& path) {
            executats << path;
            return true;
        };
        e.ActualitzaDesDeInternet = [this] { executats << QStringLiteral("internet"); };
        e.ComprovacioPeriodica = [this] { ++periodiques; };
        e.Avisa = [this](const QString& t) { avisos << t; };
        // The copy has to be called here and its result handed back, otherwise no installer would
        // move to or from the database. The text number is recorded first, so a copy that fails is
        // listed too.
        e.ExecutaCopia = [this](int text, const std::function<bool()>& copia) {
            copies << text;
            return copia();
        };
        return e;
    }
    void Instalador(const QDate& parData, bool parSignat)
    {
        // The date goes into the script itself, at 09:00, and an empty key stands for an installer
        // without a signature.
        EscriuInstalador(root.file("INSTAL/quorva-instalador"),
                         ScriptInstalador(root.file("marca.txt"), QDateTime(parData, QTime(9, 0))),
                         parSignat ? privada : QByteArray());
    }
    // Gives an invalid date for a missing row, a NULL or a date up to the year 1900, so callers
    // compare with QDate() for "no date". The column name is put into the SQL text because a
    // column cannot be a bound parameter.
    QDate Data(const char* columna)
    {
        dal::Query q(*instal, QStringLiteral("SELECT %1 FROM INSTAL WHERE I_ID = 1").arg(QString::fromLatin1(columna)));
        EXPECT_TRUE(q.Open());
        const QDate d = q.Eof() || q.IsNull(0) ? QDate() : q.Value(0).toDateTime().date();
        instal->Commit();
        // PosaDates writes 30 December 1899 for "no installer", and this turns it back into an
        // invalid date.
        return d.isValid() && d.year() > 1900 ? d : QDate();
    }
    // Sets the site's program date and its installer date directly, without storing an installer
    // that belongs to them.
    void PosaDates(const QDate& parProg, const QDate& parInstalador)
    {
        tZ72EntornVersio e = Estacio(QDate(1999, 1, 1));
        // Without the callback this preparatory run adds nothing to periodiques.
        e.ComprovacioPeriodica = nullptr;
        ComprovaVersioInstaladaBD(*instal, e);  // the row
        // An UPDATE that matches no row is not an error in SQL, so the row has to exist before
        // this point.
        dal::Query q(*instal, QStringLiteral("UPDATE INSTAL SET I_F_PROG = :P, I_F_INSEXE = :I WHERE I_ID = 1"));
        q.SetParam("P", QDateTime(parProg, QTime(0, 0)));
        q.SetParam("I", QDateTime(parInstalador.isValid() ? parInstalador : QDate(1899, 12, 30), QTime(0, 0)));
        ASSERT_TRUE(q.Exec());
        instal->Commit();
        // Questions and launches of the preparatory run are dropped. The lists copies and avisos
        // are not reset, so a test that reads them after this call must count earlier entries.
        preguntes.clear();
        executats.clear();
    }

    // Shared by the test and the code it calls. It stays null when the base set-up skips, which
    // reset() in TearDown accepts.
    std::unique_ptr<dal::Connection> instal;
    QByteArray privada;
    QStringList preguntes, executats, avisos;
    int periodiques = 0;
    QList<int> copies;
};

TEST_P(ComprovacioVersio, NewSiteTakesTheDateOfASignedInstallerOnly)
{
    struct Cas {
        const char* nom;
        bool installer, signat;
        QDate dataInstalador;
        tZ72AccioVersio accio;
        QDate esperada;
    };
    const Cas casos[] = {
        {"signed, same date", true, true, kD, avRegistraData, kD},
        {"unsigned", true, false, kD, avCap, QDate()},
        {"signed, other date (wrong clock)", true, true, kD.addDays(-3), avCap, QDate()},
        {"no installer", false, false, kD, avCap, QDate()},
    };
    for (const Cas& c : casos) {
        // Without this the date registered by the first case would still be there, and the later
        // ones would no longer be a new site.
        dal::Query del(*instal, "DELETE FROM INSTAL");
        ASSERT_TRUE(del.Exec());
        instal->Commit();
        QFile::remove(root.file("INSTAL/quorva-instalador"));
        if (c.installer)
            Instalador(c.dataInstalador, c.signat);
        const tZ72ResultatVersio r = ComprovaVersioInstaladaBD(*instal, Estacio(kD));
        EXPECT_TRUE(r.Continua) << c.nom;
        // On MariaDB a server on this machine also receives the installer.
        EXPECT_EQ(r.Accio, c.accio == avRegistraData && EsMySQL() ? avPujaInstalador : c.accio) << c.nom;
        EXPECT_EQ(Data("I_F_PROG"), c.esperada) << c.nom;
        EXPECT_TRUE(preguntes.isEmpty()) << c.nom;
    }
    // Equal dates: nothing at all.
    const tZ72ResultatVersio r = ComprovaVersioInstaladaBD(*instal, Estacio(kD));
    EXPECT_TRUE(r.Continua);
    EXPECT_EQ(r.Accio, avCap);
}

TEST_P(ComprovacioVersio, TwoWorkstationsTheOlderOneUpdatesFromTheDatabase)
{
    // On Firebird a server of this machine's network that is not 127.0.0.1: a loopback address of
    // its own, on the loopback's network that every machine has.
    const QString host = EsFirebird() ? QStringLiteral("127.0.0.2") : QStringLiteral("127.0.0.1");
    // Workstation A runs the newer program and leaves its signed installer in the database.
    Instalador(kD, true);
    tZ72ResultatVersio a = ComprovaVersioInstaladaBD(*instal, Estacio(kD, host));
    EXPECT_TRUE(a.Continua);
    EXPECT_EQ(a.Accio, avPujaInstalador);
    EXPECT_EQ(copies, QList<int>{kTextCopiaInstaladorAServidor}) << "the copy runs under its progress window";
    EXPECT_EQ(Data("I_F_PROG"), kD);
    EXPECT_EQ(Data("I_F_INSEXE"), kD);
    // Workstation B, a day older, without an installer of its own: it must update, and takes
    // the installer from the database, checked, with its trailer's date as file date.
    QFile::remove(root.file("INSTAL/quorva-instalador"));
    // With both the installer and its signature file gone, whatever is found here later can only
    // have come from the database.
    QFile::remove(root.file("INSTAL/quorva-instalador.sig"));
    tZ72ResultatVersio b = ComprovaVersioInstaladaBD(*instal, Estacio(kD.addDays(-1), host));
    EXPECT_FALSE(b.Continua);
    EXPECT_TRUE(b.InstalacioIniciada);
    EXPECT_EQ(b.Accio, avInstaladorServidor);
    // The list runs on from workstation A: first its copy to the server, then B's copy from it.
    EXPECT_EQ(copies, (QList<int>{kTextCopiaInstaladorAServidor, kTextCopiaInstaladorDeServidor}));
    EXPECT_EQ(preguntes, QStringList{"instala"});
    EXPECT_EQ(executats, QStringList{root.file("INSTAL/quorva-instalador")});
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(' ').toStdString();
    EXPECT_EQ(VerificaSignaturaInstalador(root.file("INSTAL/quorva-instalador"), root.file("clau.pem")), rsCorrecta);
    // The file was written just now, so a date of kD shows that it was set from the installer and
    // is not the time of the copy.
    EXPECT_EQ(QFileInfo(root.file("INSTAL/quorva-instalador")).lastModified().date(), kD);
    EXPECT_EQ(periodiques, 1) << "only the workstation that starts runs the periodic check";
    // The copy in the database altered: B is told why and nothing runs.
    {
        dal::Query q(*instal, "SELECT I_INSEXE FROM INSTAL WHERE I_ID = 1");
        ASSERT_TRUE(q.Open());
        // The column holds the installer as base64 text, so it is decoded, changed in one byte and
        // encoded again.
        QByteArray c = QByteArray::fromBase64(q.Value(0).toString().toLatin1());
        q.Close();
        instal->Commit();
        // The length stays the same and only the content differs. The index needs an installer of
        // more than 80 bytes.
        c[80] = 'Q';
        dal::Query u(*instal, "UPDATE INSTAL SET I_INSEXE = :C WHERE I_ID = 1");
        u.SetParam("C", QString::fromLatin1(c.toBase64()));
        ASSERT_TRUE(u.Exec());
        instal->Commit();
    }
    // The good copy that B fetched before would otherwise still be on its disk and could be used.
    QFile::remove(root.file("INSTAL/quorva-instalador"));
    preguntes.clear();
    executats.clear();
    b = ComprovaVersioInstaladaBD(*instal, Estacio(kD.addDays(-1), host));
    // A refused installer does not let the old program start: B is still a day behind the site.
    EXPECT_FALSE(b.Continua);
    EXPECT_TRUE(executats.isEmpty());
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(b.Motiu, TextResultatSignatura(rsIncorrecta, 0));
}

TEST_P(ComprovacioVersio, OlderWorkstationChoosesItsInstaller)
{
    struct Cas {
        const char* nom;
        QDate instaladorLocal;  // invalid: none
        bool signat;
        QDate servidor;         // the database's installer date
        const char* host;
        tZ72AccioVersio accio;
        const char* pregunta;
    };
    const QDate p = kD;
    const Cas casos[] = {
        {"local signed installer as new", p, true, QDate(), "127.0.0.1", avInstaladorLocal, "instala"},
        {"local installer unsigned", p, false, QDate(), "127.0.0.1", avDescarregaInternet, "descarrega"},
        {"local installer older", p.addDays(-5), true, QDate(), "127.0.0.1", avDescarregaInternet, "descarrega"},
        {"server not on the network", QDate(), false, p, "203.0.113.9", avDescarregaInternet, "descarrega"},
        {"database installer older", QDate(), false, p.addDays(-1), "127.0.0.1", avDescarregaInternet, "descarrega"},
    };
    for (const Cas& c : casos) {
        PosaDates(p, c.servidor);
        QFile::remove(root.file("INSTAL/quorva-instalador"));
        if (c.instaladorLocal.isValid())
            Instalador(c.instaladorLocal, c.signat);
        // The workstation is of 14 December and the site of 16 December. A database installer of
        // 15 December is newer than the workstation but still short of the site, so it is not
        // taken.
        const tZ72ResultatVersio r = ComprovaVersioInstaladaBD(*instal, Estacio(p.addDays(-2), QString::fromLatin1(c.host)));
        EXPECT_FALSE(r.Continua) << c.nom;
        EXPECT_EQ(r.Accio, c.accio) << c.nom;
        EXPECT_EQ(preguntes, QStringList{QString::fromLatin1(c.pregunta)}) << c.nom;
        EXPECT_EQ(Data("I_F_PROG"), p) << c.nom << ": the site's date never goes back";
    }
    // "127.0.0.1" with an installer in the database: Firebird sites download from the update
    // service, MariaDB sites take the database's copy.
    PosaDates(p, p);
    const tZ72ResultatVersio r = ComprovaVersioInstaladaBD(*instal, Estacio(p.addDays(-2)));
    EXPECT_EQ(r.Accio, EsFirebird() ? avDescarregaInternet : avInstaladorServidor);
}

TEST_P(ComprovacioVersio, PeriodicCheckAfterTheIntervalOnly)
{
    const QDate avui(2027, 1, 10);
    struct Cas {
        QDate ultima;
        int interval;
        bool periodica;
    };
    // With today on 10 January and an interval of 7, a last check on 2 January gives 2 + 1 + 7 =
    // 10, which is not yet past. One on 1 January gives 9, so the check runs.
    const Cas casos[] = {
        {QDate(), 7, true},                 // never checked
        {avui.addDays(-8), 7, false},       // today = C_ULT_C + 1 + C_INTER
        {avui.addDays(-9), 7, true},
        {avui.addDays(-2), 1, false},
        {avui.addDays(-3), 1, true},
        {avui, 7, false},
    };
    for (const Cas& c : casos) {
        tZ72ConfiguracioActualitzacio conf;
        conf.Interval = c.interval;
        conf.UltimaComprovacio = c.ultima;
        // A value the check has no reason to touch, read back below to show that saving the new
        // check date keeps the other settings.
        conf.UltimText = QDate(2026, 11, 30);
        ASSERT_TRUE(GravaConfiguracioActualitzacio(conf, instal.get()));
        periodiques = 0;
        const tZ72ResultatVersio r = ComprovaVersioInstaladaBD(*instal, Estacio(kD));
        EXPECT_TRUE(r.Continua);
        EXPECT_EQ(r.Periodica, c.periodica) << c.ultima.toString().toStdString();
        EXPECT_EQ(periodiques, c.periodica ? 1 : 0);
        tZ72ConfiguracioActualitzacio llegida;
        ASSERT_TRUE(LlegeixConfiguracioActualitzacio(llegida, instal.get()));
        // The date moves only when the check ran, so daily starts do not keep pushing it away.
        EXPECT_EQ(llegida.UltimaComprovacio, c.periodica ? avui : c.ultima);
        EXPECT_EQ(llegida.Interval, c.interval);
        EXPECT_EQ(llegida.UltimText, QDate(2026, 11, 30));
    }
    // An empty settings table: the row is made again.
    dal::Query del(*instal, "DELETE FROM CONFIG");
    ASSERT_TRUE(del.Exec());
    instal->Commit();
    tZ72ConfiguracioActualitzacio buida;
    // Reading an empty table succeeds and gives the defaults: 7 days and no last check.
    ASSERT_TRUE(LlegeixConfiguracioActualitzacio(buida, instal.get()));
    EXPECT_EQ(buida.Interval, 7);
    EXPECT_FALSE(buida.UltimaComprovacio.isValid());
    buida.Interval = 30;
    ASSERT_TRUE(GravaConfiguracioActualitzacio(buida, instal.get()));
    dal::Query q(*instal, "SELECT C_ID, C_ACTIVO, C_INTER, C_ULT_C FROM CONFIG");
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 1);
    EXPECT_EQ(q.Value(1).toString(), "S");
    EXPECT_EQ(q.Value(2).toInt(), 30);
    // An invalid date is stored as NULL, so the next start counts as never checked.
    EXPECT_TRUE(q.IsNull(3));
}

// TEST_P bodies run only for the parameters they are instantiated with.
EMPRESA_PROVA_MOTORS(ComprovacioVersio);

}  // namespace
