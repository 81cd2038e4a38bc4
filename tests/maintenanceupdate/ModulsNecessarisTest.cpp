// The dialog of the add-on modules a feature needs: nothing when all are there, otherwise
// the missing ones listed, and nothing started when the user cancels.
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.ActualitzacioModuls.Funcions.h"
#include "Z72.Operacions.ActualitzacioModuls.Funcions_B.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Answers the modules dialogs that open, in order, with their OK ("BotoINT") or Esc ("BotoESC")
// button, and keeps what each showed (its rows, one a line) and its operation's window.
class RespostesModuls {
public:
    explicit RespostesModuls(QStringList parBotons) : fBotons(std::move(parBotons))
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* f = qobject_cast<TZ72TRARF*>(QApplication::activeModalWidget());
            if (!f || !f->isVisible() || f == fDarrer)
                return;
            fDarrer = f;
            QStringList files;
            for (QLabel* l : f->findChildren<QLabel*>())
                if (l->isVisible() && l->objectName().startsWith(QStringLiteral("Fila")))
                    files << l->text();
            Textos << files.join(u'\n');
            if (!fFoto.isEmpty()) {
                QDir().mkpath(QStringLiteral("screens"));
                f->grab().save(QStringLiteral("screens/") + fFoto + QStringLiteral(".png"));
            }
            const QString boto = fBotons.isEmpty() ? QStringLiteral("BotoESC") : fBotons.takeFirst();
            if (boto == QStringLiteral("BotoINT"))
                f->BotoINT->click();
            else
                f->BotoESC->click();
        });
        fTimer.start();
    }
    QStringList Textos;
    QString fFoto;

private:
    QStringList fBotons;
    QTimer fTimer;
    QPointer<TZ72TRARF> fDarrer;
};

TEST(DialegModuls, ListsTheMissingModulesAndStopsTheFeature)
{
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    const QString relaunch = root.file("relanza.sh");
    {
        QFile f(relaunch);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$@\" >> '" + root.file("arguments.txt").toUtf8() + "'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    SetProgramaActualitzacio(relaunch);
    // Secure sending is always there: the feature goes on, no dialog.
    {
        RespostesMissatges cap;
        RespostesModuls capDialeg({});
        EXPECT_TRUE(ComprovaModulsNecessaris(32));
        EXPECT_TRUE(cap.Textos.isEmpty());
        EXPECT_TRUE(capDialeg.Textos.isEmpty());
    }
    // Two tax-returns programs and the signing tool missing: one dialog, cancelled, nothing started.
    {
        // The program's texts while the dialog is looked at.
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        const auto tanca = qScopeGuard([] {
            Idioma().TancaLlibreria();
            for (int n = 1; n <= 3; ++n)
                IdiomaLlistats(n).TancaLlibreria();
        });
        RespostesModuls cancela({"BotoESC"});
        cancela.fFoto = QStringLiteral("dialeg_moduls");
        EXPECT_FALSE(ComprovaModulsNecessaris((1 << 7) | 16));
        ASSERT_EQ(cancela.Textos.size(), 1);
        EXPECT_TRUE(cancela.Textos[0].contains(QStringLiteral("- KDFac_e - Módulo de Firmado para Facturae")))
            << cancela.Textos[0].toStdString();
        EXPECT_TRUE(cancela.Textos[0].contains(QStringLiteral("- WIMBLUX2017 - Declaraciones 2017")));
        EXPECT_TRUE(cancela.Textos[0].contains(Idioma().LlegeixText(3602)));
        EXPECT_TRUE(cancela.Textos[0].contains(QStringLiteral("<b>Aceptar</b>"))) << "no markup shows as it is";
    }
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(root.file("arguments.txt")));
    // Accepted: one install run per missing module.
    RespostesModuls accepta({"BotoINT"});
    EXPECT_FALSE(ComprovaModulsNecessaris((1 << 7) | 16));
    EXPECT_EQ(accepta.Textos.size(), 1);
    for (int i = 0; i < 100; ++i) {
        QFile f(root.file("arguments.txt"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().count('\n') >= 2)
            break;
        QThread::msleep(50);
    }
    QFile f(root.file("arguments.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("/actualiza:"), 2);
    SetProgramaActualitzacio(QString());
}

}  // namespace
