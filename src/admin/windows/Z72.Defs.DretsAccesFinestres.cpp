/*
 * Connects the access rights to the windows at start-up and supplies texts from two interface
 * languages, opening each language library on demand.
 */
#include "Z72.Defs.DretsAccesFinestres.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.h"

#include <array>
#include <memory>

namespace {

// A text of interface language 1 or 2 of the product; empty when that library or text is missing.
QString TextLlibreriaInterficie(int parIdioma, int parIdText)
{
    // Static, so each reader object is created once, at its first use, and kept for later calls.
    static std::array<std::unique_ptr<tZ72Idioma>, 2> llibreries;
    if (parIdioma < 1 || parIdioma > 2 || !ExisteixGLOB())
        return QString();
    std::unique_ptr<tZ72Idioma>& idioma = llibreries[size_t(parIdioma - 1)];
    if (!idioma)
        idioma = std::make_unique<tZ72Idioma>();
    if (!idioma->ObraLlibreria(GLOB().Programa2B(), false, parIdioma))
        return QString();
    const QString entrada = idioma->LlegeixTextiHint(parIdText, false);
    // Keeps what comes before the first bar: "Total|Full access" gives "Total".
    return entrada.section(u'|', 0, 0);
}

}  // namespace

void InstallaDretsAccesFinestres(tZ72GLOB& parGlob)
{
    InstallaDretsAcces(parGlob);
    HooksDretsAcces().OnDonaTextIdiomaInterficie = TextLlibreriaInterficie;
    SetConsultaNivellAcces([](int parCodi) { return DretsAccesPrograma().QuinAccesHiHa(parCodi, true); });
}
