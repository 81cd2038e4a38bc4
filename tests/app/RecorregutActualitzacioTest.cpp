// The program update: from Ayuda > Servicios y Herramientas the user asks for an update; the
// program starts its second run with "/actualiza:", whose window finds a newer revision on the
// update service, downloads the signed installer and starts it. An unsigned installer is
// refused with the reason. Last, a workstation behind the site's program is told to update
// at its start and does not start.
#include "InstaladorsProva.h"
#include "Recorregut.h"
#include "ServeiProva.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.ActualitzacioModuls.Funcions_B.h"
#include "Z72.Operacions.ActualitzacioModuls.h"
#include "Z72.Operacions.ActualitzacioModuls_B.h"
#include "Z72.Operacions.ServeisiEines.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

using namespace journey;
using namespace instaladorsprova;

namespace {

QStringList LlegeixLinies(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool EsperaFitxer(const QString& path, int ms)
{
    return WaitFor([&] { return QFile::exists(path) && QFileInfo(path).size() > 0; }, ms);
}

TEST_F(Journey, UpdateFromTheServicesWindowRunsOnlyASignedInstaller)
{
    qputenv("QUORVA_SENSE_NAVEGADOR", "1");
    tServeiProva servei(root.file(QStringLiteral("servei")));
    ASSERT_TRUE(servei.Inicia());
    const QByteArray privada = CreaClaus(root.file(QStringLiteral("clau.pem")));
    servei.Configura(root.path(), root.file(QStringLiteral("clau.pem")));
    const QString marca = root.file(QStringLiteral("marca.txt"));
    const QByteArray script = ScriptInstalador(marca);
    servei.PosaFitxer(QStringLiteral("/z72/prg/revisiones/QUORVA991231.EXE"), script);
    servei.PosaFitxer(QStringLiteral("/z72/prg/revisiones/QUORVA991231.EXE.sig"), Signa(privada, script));
    const quint32 nova = ValorDataHoraDOS(QDateTime(QDate::currentDate().addDays(30), QTime(12, 0)));
    servei.PosaResposta(QByteArray("#Q8#21#") + QByteArray::number(nova & 0xFF) + '#' + QByteArray::number((nova >> 8) & 0xFF)
                        + '#' + QByteArray::number((nova >> 16) & 0xFF) + '#' + QByteArray::number(nova >> 24)
                        + "#S#S#QUORVA991231.EXE##");
    // The second run of the program is recorded by a stand-in for the executable; the journey
    // then starts the program with those arguments itself.
    const QString relaunch = root.file(QStringLiteral("relanza.sh"));
    const QString arguments = root.file(QStringLiteral("arguments.txt"));
    {
        QFile f(relaunch);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + arguments.toUtf8() + "'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    SetProgramaActualitzacio(relaunch);

    // First start: Ayuda > Servicios y Herramientas > Actualizar.
    // Each user leaves with its start: one still polling would answer the next start's windows.
    auto userP = std::make_unique<ScriptedUser>(Pictures());
    ScriptedUser& user = *userP;
    AnswerFirstStart(user, kClau);
    bool etiquetaActiva = false;
    QStringList periodica;
    user.AtMainWindow([&](TZ72MainF& main) {
        // The site's first start ran the periodic quiet check: a hidden update run.
        EsperaFitxer(arguments, 5000);
        periodica = LlegeixLinies(arguments);
        QFile::remove(arguments);
        QMdiSubWindow* s = OpenByOperation(main, 1062);
        auto* serveis = s ? qobject_cast<TZ72ServeisiEinesF*>(s->widget()) : nullptr;
        if (serveis) {
            etiquetaActiva = serveis->LActualitzar->isEnabled();
            user.Picture(&main, QStringLiteral("services_window"));
            serveis->ExecutaEtiqueta(serveis->LActualitzar);
            EsperaFitxer(arguments, 10000);
            serveis->EditDias->setValue(15);
            serveis->BotoINTClick();
        }
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(etiquetaActiva);
    ASSERT_EQ(periodica.size(), 3) << periodica.join(u' ').toStdString();
    const QString quieta = DescodificaParametresActualitzacio(periodica[2].mid(11));
    EXPECT_TRUE(quieta.startsWith(QStringLiteral(" -oF  -d"))) << quieta.toStdString();
    const QStringList args = LlegeixLinies(arguments);
    ASSERT_EQ(args.size(), 3) << args.join(u' ').toStdString();
    EXPECT_EQ(args[0], QStringLiteral("--home"));
    EXPECT_EQ(args[1], root.path());
    ASSERT_TRUE(args[2].startsWith(QStringLiteral("/actualiza:")));
    ExpectClean(user, user.Messages);
    userP.reset();

    // Second start: the update run. The user reads the found revision and installs it.
    QString texteRevisio;
    // Each user leaves with its start: one still polling would answer the next start's windows.
    auto actualitzaP = std::make_unique<ScriptedUser>(Pictures());
    ScriptedUser& actualitza = *actualitzaP;
    actualitza.Expect(QStringLiteral("APFMain"), [&](QWidget* w) {
        // The window asks the service from its own loop: the user looks at it now and then.
        auto* f = static_cast<TAPFMain*>(w);
        auto* mira = new QTimer(w);
        QObject::connect(mira, &QTimer::timeout, w, [&actualitza, &texteRevisio, f, mira] {
            if (f->PanelActual != tPanelSiActualitzacio)
                return;
            mira->stop();
            texteRevisio = f->Texte->toPlainText();
            actualitza.Picture(f, QStringLiteral("update_found"));
            ScriptedUser::Click(f, QStringLiteral("BInstalar"));
        });
        mira->start(100);
    });
    EXPECT_EQ(Start(actualitza, {args[2]}), 0);
    EXPECT_TRUE(texteRevisio.contains(QStringLiteral("Se ha localizado una nueva versión del programa")))
        << texteRevisio.toStdString();
    EXPECT_TRUE(EsperaFitxer(marca, 10000) || QFile::exists(marca)) << "the signed installer ran";
    EXPECT_TRUE(actualitza.ScriptDone());
    const QStringList consultes = servei.Consultes();
    ASSERT_FALSE(consultes.isEmpty());
    EXPECT_TRUE(consultes.last().contains(QStringLiteral("&prog=QUORVA&prgins=quorva-instalador&esdistr=0")))
        << consultes.last().toStdString();

    actualitzaP.reset();

    // Third start: the same update with the signature gone: refused, and the window says why.
    QFile::remove(marca);
    QFile::remove(root.file(QStringLiteral("servei/web/z72/prg/revisiones/QUORVA991231.EXE.sig")));
    QString texteError;
    // Each user leaves with its start: one still polling would answer the next start's windows.
    auto rebutjaP = std::make_unique<ScriptedUser>(Pictures());
    ScriptedUser& rebutja = *rebutjaP;
    rebutja.Expect(QStringLiteral("APFMain"), [&](QWidget* w) {
        auto* f = static_cast<TAPFMain*>(w);
        auto* mira = new QTimer(w);
        QObject::connect(mira, &QTimer::timeout, w, [&rebutja, &texteError, f, mira] {
            if (f->PanelActual == tPanelSiActualitzacio && f->BInstalar->isEnabled()) {
                ScriptedUser::Click(f, QStringLiteral("BInstalar"));  // posts the download
            } else if (f->PanelActual == tPanelErrorTxt) {
                mira->stop();
                texteError = f->Texte->toPlainText();
                rebutja.Picture(f, QStringLiteral("unsigned_refused"));
                ScriptedUser::Click(f, QStringLiteral("BSortir"));
            }
        });
        mira->start(100);
    });
    EXPECT_EQ(Start(rebutja, {args[2]}), 0);
    EXPECT_TRUE(texteError.startsWith(QStringLiteral("El instalador no está firmado."))) << texteError.toStdString();
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(marca));

    rebutjaP.reset();

    // The executable itself, started as the periodic check starts it but silent: no window at
    // all, and the signed installer runs with "/SILENT".
    servei.PosaFitxer(QStringLiteral("/z72/prg/revisiones/QUORVA991231.EXE.sig"), Signa(privada, script));
    QFile::remove(marca);
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString silenciosa = QStringLiteral(" -oF -s0 -dGestión_de_Restaurantes -xQUORVA.EXE -iquorva-instalador -l1 -zVQ -v")
                                   + QDate::currentDate().toString(QStringLiteral("yyMMdd"));
        p.start(QStringLiteral(QUORVA_EXECUTABLE), {QStringLiteral("--home"), root.path(),
                                                    QStringLiteral("/ACTUALIZA:") + CodificaParametresActualitzacio(silenciosa)});
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0);
    }
    EXPECT_TRUE(EsperaFitxer(marca, 10000));
    {
        QFile m(marca);
        ASSERT_TRUE(m.open(QIODevice::ReadOnly));
        EXPECT_EQ(m.readAll().trimmed(), QByteArray("/SILENT"));
    }

    // The interval the user entered was kept; the site then moves to a newer program, which
    // this workstation has not got: at its next start it is told to update and does not start.
    {
        tZ72GLOBInstancia glob;
        glob->SetPrograma2B(QStringLiteral("VQ"));
        std::unique_ptr<dal::Connection> instal = glob->ThreadPrincipal->ObraBDInstalador();
        ASSERT_TRUE(instal);
        dal::Query c(*instal, QStringLiteral("SELECT C_INTER FROM CONFIG WHERE C_ID = 1"));
        ASSERT_TRUE(c.Open());
        EXPECT_EQ(c.Value(0).toInt(), 15);
        c.Close();
        dal::Query q(*instal, QStringLiteral("UPDATE INSTAL SET I_F_PROG = :P WHERE I_ID = 1"));
        q.SetParam(QStringLiteral("P"), QDateTime(QDate::currentDate().addDays(10), QTime(0, 0)));
        ASSERT_TRUE(q.Exec());
        instal->Commit();
    }
    QFile::remove(arguments);
    ScriptedUser darrera(Pictures());
    darrera.ExpectMessage(QStringLiteral("Aceptar"));
    EXPECT_EQ(Start(darrera, {QStringLiteral("X"), QStringLiteral("/PSW=") + kClau}), 0);
    ASSERT_FALSE(darrera.Messages.isEmpty());
    EXPECT_TRUE(darrera.Messages.first().contains(QStringLiteral("El programa DEBE actualizarse en este ordenador.")))
        << darrera.Messages.first().toStdString();
    EXPECT_TRUE(EsperaFitxer(arguments, 10000)) << "the update run was started: " << darrera.Messages.join(" | ").toStdString();
    SetProgramaActualitzacio(QString());
}

}  // namespace
