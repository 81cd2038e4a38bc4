// The attachments journey: with pictures and attachments switched on for the company, the user
// opens Ficheros > Clientes, keeps a new customer, and from its "Anexos" button adds a picture
// chosen in the file dialog (named in the properties dialog), which becomes the card picture;
// takes the mark off and puts it back, opens the picture with the desktop's opener and exports it
// to a file of its own choosing.
#include "Recorregut.h"

#include "KD.Clients.Regles.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.FinestraAnnexes.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace journey;

namespace {

// The mark of the customer's attachment ("S": the card picture). A new attachment is proposed as
// shared with every company, so it lives in the shared table of the texts-and-attachments
// database.
QString MarcaAnnex(const QString& parCodi, const QString& parNom)
{
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    if (!ctx.ConnexioTextesiAnnexes().Connected())
        ctx.ObraBDTextesiAnnexes();
    dal::Query q(ctx.ConnexioTextesiAnnexes(),
                 QStringLiteral("SELECT X_AFICHA FROM ANEXOS WHERE X_TABLA='KDCLI' AND X_CODIGO=:C AND X_NOMBRE=:N"));
    q.SetParam(QStringLiteral("C"), parCodi);
    q.SetParam(QStringLiteral("N"), parNom);
    if (!q.Open() || q.Eof())
        return QStringLiteral("(none)");
    const QString v = q.Value(0).toString().trimmed();
    q.Close();
    return v;
}

// Answers a file dialog with a file, as the user picks it.
void TriaFitxer(QWidget* parDialeg, const QString& parFitxer)
{
    auto* d = qobject_cast<QFileDialog*>(parDialeg);
    if (!d) {
        ADD_FAILURE() << "not a file dialog";
        parDialeg->close();
        return;
    }
    // The name field has the focus while the dialog is up, and selectFile leaves a focused field
    // alone: the whole path is typed into it, as a user does.
    d->selectFile(parFitxer);
    if (auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nom->setText(parFitxer);
    QMetaObject::invokeMethod(d, "accept");
}

TEST_F(Journey, CustomerPictureAttachedMarkedOpenedAndExported)
{
    QTemporaryDir fitxers;
    ASSERT_TRUE(fitxers.isValid());
    const QString foto = fitxers.filePath(QStringLiteral("fachada.png"));
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(QColor(30, 120, 200));
    ASSERT_TRUE(img.save(foto, "PNG"));
    const QString exportat = fitxers.filePath(QStringLiteral("copia.png"));
    // The desktop opener: a stand-in on the path that records what it is given.
    const QString registre = fitxers.filePath(QStringLiteral("obert.txt"));
    const QString bin = fitxers.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    {
        QFile s(QDir(bin).filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(registre).toUtf8());
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + path);
    struct Restaura {
        QByteArray p;
        ~Restaura() { qputenv("PATH", p); }
    } restaura{path};

    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString numero;
    QStringList files, marques;
    QString obert;
    QPointer<tZ72FinestraAnnexes> finestra;
    user.Expect(QStringLiteral("Z72FinestraAnnexes"), [&](QWidget* w) {
        finestra = qobject_cast<tZ72FinestraAnnexes*>(w);
        if (!finestra) {
            ADD_FAILURE() << "not the attachments window";
            w->close();
            return;
        }
        user.Picture(w, QStringLiteral("attachments-empty"));
        ScriptedUser::Click(w, QStringLiteral("BotoINS"));
    });
    user.Expect(QStringLiteral("DialegFitxerAnnex"), [&](QWidget* w) { TriaFitxer(w, foto); });
    user.Expect(QStringLiteral("Z72FinestraAnnexesPropietats"), [&](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("Nom"), QStringLiteral("FACHADA"));
        user.Picture(w, QStringLiteral("attachment-properties"));
        // Back in the window once the attachment is stored.
        QTimer::singleShot(300, qApp, [&] {
            tZ72FinestraAnnexes* f = finestra;
            if (!f)
                return;
            Processa();
            for (int i = 0; i < f->Reixa->rowCount(); ++i)
                files << f->Reixa->item(i, 0)->text() + QLatin1Char('|') + f->Reixa->item(i, 2)->text();
            marques << MarcaAnnex(numero, QStringLiteral("FACHADA"));
            user.Picture(f, QStringLiteral("attachments-added"));
            // The mark off, then on again.
            f->Reixa->setCurrentCell(0, 0);
            f->BotoImatgeFitxa->click();
            Processa();
            marques << MarcaAnnex(numero, QStringLiteral("FACHADA"));
            f->Reixa->setCurrentCell(0, 0);
            f->BotoImatgeFitxa->click();
            Processa();
            marques << MarcaAnnex(numero, QStringLiteral("FACHADA"));
            // Opened with the desktop's program for pictures.
            f->Reixa->setCurrentCell(0, 0);
            f->BotoObrir->click();
            WaitFor([&] { return QFileInfo(registre).size() > 0; }, 5000);
            QFile r(registre);
            if (r.open(QIODevice::ReadOnly))
                obert = QString::fromUtf8(r.readAll()).trimmed();
            // Exported where the user says; the save dialog is answered below.
            QTimer::singleShot(0, f, [f] { f->BotoExportar->click(); });
        });
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
    });
    user.Expect(QStringLiteral("DialegExportaAnnex"), [&](QWidget* w) {
        TriaFitxer(w, exportat);
        QTimer::singleShot(300, qApp, [&] {
            if (tZ72FinestraAnnexes* f = finestra) {
                user.Picture(f, QStringLiteral("attachments-done"));
                f->BotoTancar->click();
            }
        });
    });
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        ctx.ConnexioEmpresa().ExecSQL(QStringLiteral("UPDATE KDINI SET I_IMAGENES='S'"));
        ctx.ConnexioEmpresa().Commit();
        ctx.RefrescaValorsTaulaINI();

        QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
        auto* f = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the customers window did not open";
        // A new customer, kept.
        f->Codi->setFocus();
        f->Codi->clear();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        numero = f->Codi->TextSenseFormat().trimmed();
        f->Descrip->setFocus();
        QTest::keyClicks(f->Descrip, QStringLiteral("RESTAURANTE EL PUERTO"));
        f->BotoFINClick();
        Processa();
        // Shown again, its attachments from the "Anexos" button.
        f->Codi->setFocus();
        f->Codi->setText(numero);
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        EXPECT_TRUE(f->Boto2LinD->isVisible()) << "no attachments button";
        user.Picture(sub, QStringLiteral("customer-shown"));
        f->Boto2LinDClick();
        Processa();
        user.Picture(sub, QStringLiteral("customer-after-attachments"));
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_FALSE(numero.isEmpty());
    EXPECT_EQ(files, QStringList{QStringLiteral("FACHADA|*")});
    EXPECT_EQ(marques, QStringList({QStringLiteral("S"), QString(), QStringLiteral("S")}));
    EXPECT_TRUE(obert.endsWith(QStringLiteral(".png"))) << obert.toStdString();
    EXPECT_EQ(QImage(exportat).pixelColor(3, 3), QColor(30, 120, 200));
    ExpectClean(user);
}

}  // namespace
