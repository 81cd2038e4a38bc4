// The update window against a stand-in update service: the replies and the states they lead
// to, the release notes, the history log, and the download of an installer that runs only
// when its signature verifies.
#include "InstaladorsProva.h"
#include "ServeiProva.h"
#include "TestSupport.h"
#include "Z72.Actualitzacio.Instalador.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.ActualitzacioModuls.h"
#include "Z72.Operacions.ActualitzacioModuls_B.h"

#include "EsperaEvents.h"

#include <QSystemTrayIcon>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTextCursor>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <QThread>

#include <gtest/gtest.h>

using namespace instaladorsprova;

namespace {

// The reply of a found revision dated parData, with its installer and release note.
QByteArray Revisio(const char* codi, const QDate& parData, const QByteArray& parInstalador, const QByteArray& parNota = "",
                   const char* correccions = "S", const char* millores = "S")
{
    // The date value travels as four decimal numbers, lowest byte first: 0x01020304 would be sent
    // as 4#3#2#1#.
    const quint32 v = ValorDataHoraDOS(QDateTime(parData, QTime(12, 0)));
    // The code must bring its own closing '#', as in "#Q8#21#", because the first date byte
    // follows it directly. An empty note still leaves its field, so the reply then ends in "##".
    return QByteArray(codi) + QByteArray::number(v & 0xFF) + '#' + QByteArray::number((v >> 8) & 0xFF) + '#'
           + QByteArray::number((v >> 16) & 0xFF) + '#' + QByteArray::number(v >> 24) + '#' + correccions + '#' + millores
           + '#' + parInstalador + '#' + parNota + '#';
}

// Each test sets a reply on the local service, builds a window from command-line switches, calls
// its check directly and reads the panel, the texts and the log it leaves behind.
class FinestraActualitzacio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opened pages are read from PaginesObertes instead. The variable stays set for the rest
        // of the test process.
        qputenv("QUORVA_SENSE_NAVEGADOR", "1");
        glob->SetPrograma2B(QStringLiteral("VQ"));
        servei = std::make_unique<tServeiProva>(root.file("servei"));
        ASSERT_TRUE(servei->Inicia());
        // The key file is written before Configura hands its path to the window's settings.
        privada = CreaClaus(root.file("clau.pem"));
        servei->Configura(root.path(), root.file("clau.pem"));
    }
    // The switches go through the real encoding and decoding. The window is returned hidden, so a
    // test calls show() itself when its case needs it. EXPECT_TRUE is used because the ASSERT
    // macros do not compile in a function that returns a value.
    std::unique_ptr<TAPFMain> Finestra(const QString& parSwitches)
    {
        auto f = std::make_unique<TAPFMain>();
        EXPECT_TRUE(f->ObteParametres(CodificaParametresActualitzacio(parSwitches)));
        return f;
    }
    // "-s" gives a run with a window, an empty string a quiet one and "-s0" a silent installation.
    // Spaces inside the description are written as underscores, and -v261216 is the program's
    // date, 16 December 2026.
    static QString Programa(const char* silenci = "-s")
    {
        return QStringLiteral(" -oF %1 -dGestión_de_Restaurantes -xQUORVA.EXE -iquorva-instalador -l1 -zVQ -v261216")
            .arg(QString::fromLatin1(silenci));
    }
    // A missing log reads as an empty string, so tests can use isEmpty() for "nothing was logged".
    QString Historial() const
    {
        QFile f(root.file("HISTEAN.TXT"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // The installer is a separate process, so its marker file is polled every 50 ms: up to 100
    // times for 5000 ms and 6 times for 300 ms. When no marker is expected the full time is spent,
    // which is why such cases pass a short limit. No Qt events are handled while it waits.
    [[nodiscard]] bool EsperaMarca(int ms = 5000)
    {
        for (int i = 0; i < ms / 50 && !QFile::exists(root.file("marca.txt")); ++i)
            QThread::msleep(50);
        return QFile::exists(root.file("marca.txt"));
    }
    QString Marca()
    {
        QFile f(root.file("marca.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QStringLiteral("<none>");
    }
    // Keeps a picture of the window for viewing. The result of save() is not tested, so a picture
    // that cannot be written does not fail a test.
    void Grava(const QWidget* w, const QString& nom)
    {
        const QString carpeta = QStringLiteral(QUORVA_TEST_BINARY_DIR "/screens");
        QDir().mkpath(carpeta);
        // grab() is not a const method, hence the cast.
        const_cast<QWidget*>(w)->grab().save(carpeta + u'/' + nom + QStringLiteral(".png"));
    }

    // Declared first so that it is destroyed last: the service and the key use files below this
    // folder.
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    std::unique_ptr<tServeiProva> servei;
    QByteArray privada;
};

TEST_F(FinestraActualitzacio, RepliesLeadToTheirStates)
{
    struct Cas {
        const char* nom;
        QByteArray resposta;
        tTipusPanel panell;
        bool installEnabled;
        bool historial;
    };
    // Code 20 leaves the decision to the date. 16 December 2026 equals the program's own date and
    // is no update, while the same code with 1 February 2027 is offered in
    // OnlyASignedDownloadRuns.
    const Cas casos[] = {
        {"no newer revision", Revisio("#Q8#20#", QDate(2026, 12, 16), "QUORVA.EXE"), tPanelNoHayActualizaciones, false, false},
        {"newer revision", Revisio("#Q8#21#", QDate(2027, 2, 1), "QUORVA270201.EXE"), tPanelSiActualitzacio, true, false},
        {"new series not yet available", Revisio("#Q8#24#", QDate(2027, 2, 1), "QUORVA270201.EXE"),
         tPanelDownloadQORNovaVerNoFac, false, true},
        {"maintenance", "#Q8#999#", tPanelServeiNoOperatiu, false, true},
        {"other reply", "#Q8#55#algo", tPanelError, false, true},
    };
    for (const Cas& c : casos) {
        // Each case must find only its own reply in the log.
        QFile::remove(root.file("HISTEAN.TXT"));
        servei->PosaResposta(c.resposta);
        auto f = Finestra(Programa());
        f->show();
        f->ComprovaNovaRevisio();
        EXPECT_EQ(f->PanelActual, c.panell) << c.nom;
        EXPECT_EQ(f->BInstalar->isEnabled(), c.installEnabled) << c.nom;
        // The unusual replies are logged word for word, while an ordinary "update" or "no update"
        // leaves no trace.
        EXPECT_EQ(Historial().contains(QString::fromLatin1(c.resposta)), c.historial) << c.nom;
        Grava(f.get(), QStringLiteral("update_") + QString::fromLatin1(c.nom).replace(u' ', u'_'));
        // The date appears as day/month/year, and both buttons show because Revisio sends "S" for
        // corrections and improvements by default.
        if (c.panell == tPanelSiActualitzacio) {
            EXPECT_TRUE(f->Texte->toPlainText().contains(QStringLiteral("Fecha nueva versión a descargar : 01/02/2027")));
            EXPECT_TRUE(f->Texte->toPlainText().contains(QStringLiteral("nueva versión del programa QUORVA :")));
            EXPECT_TRUE(f->BMillores->isVisible());
            EXPECT_TRUE(f->BCorreccions->isVisible());
        }
    }
    // The query, unscrambled by the service.
    const QStringList consultes = servei->Consultes();
    ASSERT_FALSE(consultes.isEmpty());
    // Only the beginning is compared, since the value after rnd= is not fixed. The program name
    // arrives without the .EXE given in -x.
    EXPECT_TRUE(consultes[0].startsWith(
        QStringLiteral("/z72/prg/php/z72testnuevarev.php rev=261216&prog=QUORVA&prgins=quorva-instalador&esdistr=0&dataexe=20261216&prgll=VQ&rnd=")))
        << consultes[0].toStdString();
}

TEST_F(FinestraActualitzacio, UnreachableServiceAndCatalanTexts)
{
    // A port is taken and released at once, which gives an address where nothing listens, so the
    // connection is refused instead of timing out.
    QTcpServer lliure;
    ASSERT_TRUE(lliure.listen(QHostAddress::LocalHost));
    const quint16 port = lliure.serverPort();
    lliure.close();
    QSettings ini(root.file("SERVICIOS.INI"), QSettings::IniFormat);
    ini.setValue("actualizaciones/servicio", QStringLiteral("http://127.0.0.1:%1").arg(port));
    // QSettings writes late by itself. The file has to be on disk before the window reads the
    // service's address.
    ini.sync();
    auto f = Finestra(QStringLiteral(" -oF -s -dGestió -xQUORVA.EXE -iquorva-instalador -l2 -v261216"));
    f->show();
    f->ComprovaNovaRevisio();
    EXPECT_EQ(f->PanelActual, tPanelError);
    EXPECT_TRUE(f->Texte->toPlainText().startsWith(QStringLiteral("Revisi que l'ordinador estigui connectat a Internet.")));
    EXPECT_EQ(f->BSortir->text(), QStringLiteral("Sortir"));
    EXPECT_TRUE(Historial().isEmpty()) << "an empty reply is not logged";
    // A quiet run that finds nothing ends without showing.
    servei->Configura(root.path(), root.file("clau.pem"));
    // Configura has pointed the window back at the running service, and this revision is older
    // than the program, so there is nothing to offer.
    servei->PosaResposta(Revisio("#Q8#20#", QDate(2026, 1, 1), "QUORVA.EXE"));
    auto q = Finestra(Programa(""));
    q->ComprovaNovaRevisio();
    // The end of the run is a flag on the window, so it can be tested without the test program
    // itself ending.
    EXPECT_TRUE(q->FiAplicacio);
    EXPECT_FALSE(q->isVisible());
}

TEST_F(FinestraActualitzacio, ReleaseNotesFrom2100AreOfferedUntilRead)
{
    servei->PosaResposta(Revisio("#Q8#21#", QDate(2027, 2, 1), "QUORVA270201.EXE", "NOT21000101"));
    auto f = Finestra(Programa());
    f->show();
    f->ComprovaNovaRevisio();
    // An unread note comes before the offer: the revision is newer, but the install button stays
    // hidden until the note has been opened.
    EXPECT_EQ(f->PanelActual, tPanelMostraInformacioTexte);
    EXPECT_TRUE(f->BLlegir->isVisible());
    EXPECT_FALSE(f->BInstalar->isVisible());
    Grava(f.get(), QStringLiteral("update_release_note"));
    // Reading it opens the note's page and checks again: now the revision is offered.
    QTest::mouseClick(f->BLlegir, Qt::LeftButton);
    EXPECT_TRUE(f->JaMostratTexte);
    ASSERT_EQ(f->PaginesObertes.size(), 1);
    EXPECT_EQ(f->PaginesObertes[0], servei->Adreca() + QStringLiteral("/z72/prg/textos_al_actualizar/NOT21000101.htm"));
    // The second check is queued by the click and runs only when events are handled, so the panel
    // is compared after this call.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->PanelActual, tPanelSiActualitzacio);
    EXPECT_TRUE(f->BInstalar->isEnabled());
    QTest::mouseClick(f->BMillores, Qt::LeftButton);
    EXPECT_EQ(f->PaginesObertes.last(), servei->Adreca() + QStringLiteral("/z72/prg/revisiones/QUORVA_mejoras.htm"));
    // A new run offers it again: a note of 2100 is never recorded as seen.
    auto g = Finestra(Programa());
    g->show();
    g->ComprovaNovaRevisio();
    EXPECT_EQ(g->PanelActual, tPanelMostraInformacioTexte);
}

TEST_F(FinestraActualitzacio, OnlyASignedDownloadRuns)
{
    // The script leaves a marker file when it runs, which is the evidence used below for whether
    // the window started it.
    const QByteArray script = ScriptInstalador(root.file("marca.txt"));
    // A second key pair gives a well-formed signature that does not belong to the configured key.
    const QByteArray altra = CreaClaus(root.file("altra.pem"));
    struct Cas {
        const char* nom;
        QByteArray signatura;  // empty: no ".sig" on the service
        bool manipula;
        bool silenciosa;
        bool corre;
        const char* arguments;
    };
    const Cas casos[] = {
        {"signed, shown", Signa(privada, script), false, false, true, ""},
        {"signed, silent", Signa(privada, script), false, true, true, "/SILENT"},
        {"tampered", Signa(privada, script), true, false, false, ""},
        {"unsigned", {}, false, false, false, ""},
        {"other key", Signa(altra, script), false, false, false, ""},
    };
    for (const Cas& c : casos) {
        QFile::remove(root.file("marca.txt"));
        // The signature covers the untouched script. The replacement keeps the length and needs
        // "exit 0" to be in the script, otherwise this case would serve the signed content
        // unchanged.
        QByteArray servit = script;
        if (c.manipula)
            servit.replace("exit 0", "exit 1");
        servei->PosaFitxer(QStringLiteral("/z72/prg/revisiones/QUORVA270201.EXE"), servit);
        // Without this the signature of the case before would still be served, and "unsigned"
        // would not be unsigned.
        QFile::remove(root.file("servei/web/z72/prg/revisiones/QUORVA270201.EXE.sig"));
        if (!c.signatura.isEmpty())
            servei->PosaFitxer(QStringLiteral("/z72/prg/revisiones/QUORVA270201.EXE.sig"), c.signatura);
        servei->PosaResposta(Revisio("#Q8#20#", QDate(2027, 2, 1), "QUORVA270201.EXE"));
        auto f = Finestra(Programa(c.silenciosa ? "-s0" : "-s"));
        if (!c.silenciosa)
            f->show();
        f->ComprovaNovaRevisio();
        if (c.silenciosa) {
            EXPECT_TRUE(f->SeguirInstalacioSilenciosa) << c.nom;
            // The check has already set the flag in a silent run. It is cleared so that the test
            // after the installation sees a value set by DescarregaIInstala.
            f->FiAplicacio = false;
        } else {
            ASSERT_EQ(f->PanelActual, tPanelSiActualitzacio) << c.nom;
        }
        f->DescarregaIInstala();
        EXPECT_EQ(EsperaMarca(c.corre ? 5000 : 300), c.corre) << c.nom << ": " << f->Texte->toPlainText().toStdString();
        if (c.corre) {
            EXPECT_EQ(Marca(), QString::fromLatin1(c.arguments)) << c.nom;
            EXPECT_TRUE(f->FiAplicacio) << c.nom;
            // In Qt's permission bits 0x0070 is the group and 0x0007 is everyone else, so zero
            // means that only the owner can read, write or run the download or enter its folder.
            EXPECT_EQ(QFile::permissions(root.file("Q8DOWNLOAD.TMP")).toInt() & 0x0077, 0);
            EXPECT_EQ(QFile::permissions(root.file("Q8DOWNLOAD.TMP/QUORVA270201.EXE")).toInt() & 0x0077, 0);
        } else {
            EXPECT_EQ(f->PanelActual, tPanelErrorTxt) << c.nom;
            // A missing signature has its own text, while changed content and a foreign key both
            // end as rsIncorrecta.
            const QString esperat = TextResultatSignatura(c.signatura.isEmpty() ? rsSenseSignatura : rsIncorrecta, 0);
            EXPECT_TRUE(f->Texte->toPlainText().startsWith(esperat)) << c.nom << ": " << f->Texte->toPlainText().toStdString();
            EXPECT_TRUE(Historial().contains(esperat)) << c.nom;
            if (QString::fromLatin1(c.nom) == QLatin1String("unsigned"))
                Grava(f.get(), QStringLiteral("update_unsigned_refused"));
        }
    }
    // No key configured: nothing runs and the window says so.
    servei->Configura(root.path(), QString());
    // The last case left a foreign signature on the service. With a correct one in its place, only
    // the missing key can explain the refusal.
    servei->PosaFitxer(QStringLiteral("/z72/prg/revisiones/QUORVA270201.EXE.sig"), Signa(privada, script));
    servei->PosaFitxer(QStringLiteral("/z72/prg/revisiones/QUORVA270201.EXE"), script);
    QFile::remove(root.file("marca.txt"));
    auto f = Finestra(Programa());
    f->show();
    f->ComprovaNovaRevisio();
    f->DescarregaIInstala();
    EXPECT_FALSE(EsperaMarca(300));
    EXPECT_TRUE(f->Texte->toPlainText().startsWith(TextResultatSignatura(rsSenseClau, 0)));
    // A missing installer on the service: the download error.
    servei->Configura(root.path(), root.file("clau.pem"));
    servei->PosaResposta(Revisio("#Q8#20#", QDate(2027, 2, 1), "NOEXISTE.EXE"));
    auto g = Finestra(Programa());
    g->show();
    g->ComprovaNovaRevisio();
    g->DescarregaIInstala();
    // The panel is the same as for a refused signature, so the text is what tells the two apart.
    EXPECT_EQ(g->PanelActual, tPanelErrorTxt);
    EXPECT_EQ(g->Texte->toPlainText(), QStringLiteral("Error al descargar archivo NOEXISTE.EXE"));
}

TEST_F(FinestraActualitzacio, ModuleLookupDownloadsAtOnce)
{
    const QByteArray script = ScriptInstalador(root.file("marca.txt"));
    servei->PosaFitxer(QStringLiteral("/z72/prg/modulos/INSTMD07_26.EXE"), script);
    servei->PosaFitxer(QStringLiteral("/z72/prg/modulos/INSTMD07_26.EXE.sig"), Signa(privada, script));
    // The second argument is the answer to the module lookup, with the name of the file to
    // download after code 10.
    servei->PosaResposta("#Q8#0#", "#Q8#10#INSTMD07_26.EXE#");
    auto f = Finestra(QStringLiteral("-oE -s -xPLUDE -dVerificación_Ortográfica -l1 -iINSTMD07"));
    EXPECT_EQ(f->PanelActual, tPanelConecta);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Actualización Módulos"));
    f->show();
    f->ComprovaModul();
    // The download is started from the event loop, with no offer to accept. EsperaMarca handles no
    // events, so they must be handled before it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(EsperaMarca());
    EXPECT_TRUE(servei->Consultes().last().startsWith(QStringLiteral("/z72/prg/php/z72nommod.php mod=INSTMD07&rnd=")));
    // A file name that is not a plain name is refused.
    servei->PosaResposta("#Q8#0#", "#Q8#10#../../etc/x.EXE#");
    auto g = Finestra(QStringLiteral("-oE -s -xPLUDE -dVerificación_Ortográfica -l1 -iINSTMD07"));
    g->show();
    g->ComprovaModul();
    // The name is rejected when the reply is read: this is the panel of a bad reply, not
    // tPanelErrorTxt, which a failed download shows.
    EXPECT_EQ(g->PanelActual, tPanelError);
}

TEST_F(FinestraActualitzacio, ProgressShowsRemainingTime)
{
    auto f = Finestra(Programa());
    f->MostraPanell(tPanelTrans);
    f->ProgresTransferencia(0, 2000000);  // the first event: no position yet, no estimate
    EXPECT_TRUE(f->LTemps->text().isEmpty());
    // The start is moved back 10 seconds. With half of the bytes received, about 10 seconds
    // remain, but only the start of the text is compared because the clock keeps running.
    f->HoraInicial = QDateTime::currentDateTime().addSecs(-10);
    f->ProgresTransferencia(1000000, 2000000);
    EXPECT_TRUE(f->LTemps->text().startsWith(QStringLiteral("Tiempo restante : "))) << f->LTemps->text().toStdString();
    // A Kbyte counts 1000 bytes here, and the bar counts in thousandths, so half the transfer is
    // 500.
    EXPECT_EQ(f->LTransferit->text(), QStringLiteral("Transferido : 1000 de 2000 Kbytes "));
    EXPECT_EQ(f->BarraProgres->value(), 500);
}

TEST_F(FinestraActualitzacio, MarkupOfTheText)
{
    auto f = Finestra(QStringLiteral("-oE -s -xWIMBLUX2024.EXE -dDeclaraciones -l1 -iINSTWLB2024 -h1"));
    // {b} starts bold, {s} underline and {n} ends either. The literal characters \xd become a line
    // break. {x}PROGRAMA{x} becomes the name from -x, the description from -d and the year, while
    // {x}TITULO{x} becomes "programa" with a space after it.
    f->PosaTexte({QStringLiteral("Uno {b}{x}PROGRAMA{x}{n} y {s}dos{n}\\xdtres {x}TITULO{x}fin")});
    EXPECT_EQ(f->Texte->toPlainText(), QStringLiteral("Uno WIMBLUX Declaraciones 2024 y dos\ntres programa fin"));
    QTextCursor c(f->Texte->document());
    // charFormat() describes the character before the cursor. Position 6 is the "I" of WIMBLUX, 34
    // the "d" of "dos" and 2 the "n" of "Uno".
    c.setPosition(6);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    c.setPosition(34);
    EXPECT_TRUE(c.charFormat().fontUnderline());
    c.setPosition(2);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
}

}  // namespace

// A quiet run works hidden; a click on its notification-area icon (message 1068) shows the
// window in front. Where the desktop has no notification area there is no icon, and nothing
// else changes.
TEST_F(FinestraActualitzacio, NotificationIconMessageShowsTheQuietWindow)
{
    auto f = Finestra(Programa(""));
    // A quiet run is neither shown nor silent, and the rest of the test has meaning only in that
    // mode.
    ASSERT_FALSE(f->Parametres.GShow);
    ASSERT_FALSE(f->Parametres.GSilencios);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->findChild<QSystemTrayIcon*>() != nullptr, QSystemTrayIcon::isSystemTrayAvailable());
    // The event queue takes ownership of a posted event, so it must be created with new and not
    // deleted here.
    QCoreApplication::postEvent(f.get(), new QEvent(QEvent::Type(QEvent::User + TAPFMain::kMissatgeSafata)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->isVisible());
    Grava(f.get(), QStringLiteral("actualitzacio_safata"));
    f->hide();
}

// The intro animation on the first show: the title and description start off their places and
// move into them; a later show does not run it again.
TEST_F(FinestraActualitzacio, IntroAnimationBringsTheHeadingIntoPlace)
{
    auto f = Finestra(Programa(""));
    f->show();
    // Read right after show(), before events are handled, so no step of the animation has run.
    // Since y grows downwards, the title starts 35 pixels above its place and the description 35
    // below.
    EXPECT_EQ(f->TitolProgramaTop, TAPFMain::kTitolProgramaTop - 35);
    EXPECT_EQ(f->DescripcioProgramaTop, TAPFMain::kDescripcioProgramaTop + 35);
    EXPECT_FALSE(f->AnimacioAcabada());
    Grava(f.get(), QStringLiteral("actualitzacio_animacio_inici"));
    // The animation needs the event loop to advance, so the wait has to handle events, with 10
    // seconds as the limit.
    ASSERT_TRUE(testsupport::Espera([&] { return f->AnimacioAcabada(); }, 10000));
    // The labels are found by object name, so renaming them in the window gives a null pointer
    // here.
    auto* titol = f->findChild<QLabel*>(QStringLiteral("LTitolPrograma"));
    EXPECT_EQ(titol->y(), TAPFMain::kTitolProgramaTop);
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("LDescripcioPrograma"))->y(), TAPFMain::kDescripcioProgramaTop);
    f->hide();
    f->show();
    // True immediately after the second show(), where the first one gave false, so nothing was
    // started again.
    EXPECT_TRUE(f->AnimacioAcabada());
    Grava(f.get(), QStringLiteral("actualitzacio_animacio_final"));
    f->hide();
}
