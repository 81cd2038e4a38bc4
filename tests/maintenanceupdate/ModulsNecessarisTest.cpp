// The dialog of the add-on modules a feature needs: nothing when all are there, otherwise
// the missing ones listed, and nothing started when the user cancels.
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.ActualitzacioModuls.Funcions.h"
#include "Z72.Operacions.ActualitzacioModuls.Funcions_B.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace {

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
        EXPECT_TRUE(ComprovaModulsNecessaris(32));
        EXPECT_TRUE(cap.Textos.isEmpty());
    }
    // Two tax-returns programs and the signing tool missing: one dialog, cancelled, nothing started.
    {
        RespostesMissatges cancela({"Cancelar"});
        EXPECT_FALSE(ComprovaModulsNecessaris((1 << 7) | 16));
        ASSERT_EQ(cancela.Textos.size(), 1);
        EXPECT_TRUE(cancela.Textos[0].contains(QStringLiteral("- KDFac_e - Módulo de Firmado para Facturae")))
            << cancela.Textos[0].toStdString();
        EXPECT_TRUE(cancela.Textos[0].contains(QStringLiteral("- WIMBLUX2017 - Declaraciones 2017")));
    }
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(root.file("arguments.txt")));
    // Accepted: one install run per missing module.
    RespostesMissatges accepta({"Aceptar"});
    EXPECT_FALSE(ComprovaModulsNecessaris((1 << 7) | 16));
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
