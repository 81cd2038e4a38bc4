#include "VQ.Shell.Programa.h"

#include "Z72.Core.Glob.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PosaIdioma.h"

void VQInicialitzaGlobalsPrograma(tZ72GLOB& glob)
{
    glob.SetPrograma2(QStringLiteral("KD"));
    glob.SetPrograma2B(QStringLiteral("VQ"));
    glob.SetPrograma(QStringLiteral("QUORVA"));
    glob.NomInstalador = QStringLiteral("quorva-instalador");
}

void VQEstampaVersio(tZ72GLOB& glob)
{
    glob.DataCompilacioPrograma = QStringLiteral("03/01/19");
    glob.SetRevisioProgramaAny(QStringLiteral("2019"));
    glob.VerDat = QStringLiteral("16.A00I");
}

bool CarregaCatalegsIdioma(const QString& dirLang, const QString& programa2B, int idioma)
{
    // The interface catalogue of the language and report catalogues 1 to 3 (a missing one
    // reads the first), held by the language objects and read through the text hooks.
    InstallaPosaIdioma();
    return InstallaIdiomes(dirLang, programa2B, idioma);
}
