#pragma once
// The help file of the build, installed in a temporary install root for each test.
#include "TestSupport.h"
#include "Z72.Help.Magatzem.h"

#include <QDir>
#include <QFile>

namespace ajudaprova {

inline const char* NomAjuda = "C:\\TOVRANE\\NN2026\\VQHELP01.CHM";

// A temporary install root holding the built help file as the program names it.
class ArrelAmbAjuda {
public:
    ArrelAmbAjuda()
    {
        TancaMagatzemAjuda();
        PosaFitxerAjudaAplicacio(QString::fromLatin1(NomAjuda));
        Valid = InstallaFitxerAjuda(QStringLiteral(QUORVA_HELP_FILE), QString::fromLatin1(NomAjuda));
    }
    ~ArrelAmbAjuda() { TancaMagatzemAjuda(); }
    QString FitxerLocal() const { return root.file(QStringLiteral("NN2026/VQHELP01.CHM")); }
    testsupport::TempInstallRoot root;
    bool Valid = false;
};

}  // namespace ajudaprova
