#include "VQ.Shell.Programa.h"

#include "Z72.Core.Glob.h"
#include "Z72.Util.TextCatalogue.h"

#include <QDir>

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
    glob.VerDat = QStringLiteral("16.A00H");
}

bool CarregaCatalegsIdioma(const QString& dirLang, const QString& programa2B, int idioma)
{
    const QDir dir(dirLang);
    auto interficie = std::make_shared<TextCatalogue>();
    const bool ok = interficie->Load(dir.filePath(TextCatalogue::FileName(programa2B, false, idioma)));
    SetTextSource(0, interficie);
    for (int n = 1; n <= 3; ++n) {
        auto llistats = std::make_shared<TextCatalogue>();
        // A missing report catalogue falls back to the first one.
        if (!llistats->Load(dir.filePath(TextCatalogue::FileName(programa2B, true, n))))
            llistats->Load(dir.filePath(TextCatalogue::FileName(programa2B, true, 1)));
        SetTextSource(n, llistats);
    }
    return ok;
}
