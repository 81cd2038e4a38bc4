/*
 * Supplies the article window's source files with the numbers they share and with inline helpers
 * that reach the main thread's data, test the user's access level and turn splitter shares into
 * text and back. The member template at the end has its body here because each source that
 * instantiates it must see it.
 */
#pragma once
#include "KD.Operacions.MantenimentART.h"
// Constants and small helpers the article window's source files share.
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Base.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QString>
#include <QWidget>

namespace KDARMFIntern {


// Brown, the colour of the article windows and tools; its pale tint for headers.
inline constexpr TColor kColorMarcs = 16512;
// Red sits in the low byte: 13296895 is 0xCAE4FF, so red 255, green 228, blue 202.
inline constexpr TColor kColorMarcsClar = 13296895;
inline constexpr int kTextTitol = 21016;
// Sub-operations of the window.
inline constexpr int kOpPreuCompra = 33184;
inline constexpr int kOpPreuVenda1 = 33181;
inline constexpr int kOpPreuVenda2 = 33182;
inline constexpr int kOpPreuVenda3 = 33183;
inline constexpr int kOpCostMitja = 33185;
inline constexpr int kOpImatgesInfo = 33186;
inline constexpr int kOpProcessosPreus = 33087;
inline constexpr int kOpImatges = 33083;
inline constexpr int kOpSeccions = 21015;
inline constexpr int kOpProveidors = 21011;
// Captions (tags) of the two-line buttons.
inline constexpr int kTagIdiomes = 33001;
inline constexpr int kTagMultilinia = 33002;
inline constexpr int kTagImatges = 33083;
inline constexpr int kTagFiltreOperacions = 33084;
inline constexpr int kTagTallesColors = 33085;
inline constexpr int kTagRecalculaPreus = 33086;
inline constexpr int kTagActualitzaPreus = 33087;
inline constexpr int kTagAnyAnterior = 33088;
inline constexpr int kTagAnyActual = 33089;
inline constexpr int kTagPreuDesDeMarge = 33090;
inline constexpr int kTagSenseAccio = 33091;
inline constexpr int kTagPanellDocument = 33092;
inline constexpr int kTagMostraTraspassos = 33093;
inline constexpr int kTagMostraMoviments = 33094;
inline constexpr int kTagResumGlobal = 33166;
inline constexpr int kTagResumIndividual = 33167;
// Splitter proportions stored per user.
inline const QString kIdSplitters = QStringLiteral("IDDLG_KDARMF");
inline constexpr quint8 kAmbitEmpresaUsuari = 4;

inline QString Text(int parId, const char* parDefecte) { return TextIdiomaOReserva(parId, QString::fromUtf8(parDefecte)); }

// Gives null while GLOB does not exist, so the result must be tested before use.
inline tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

inline bool EmpresaOberta()
{
    tZ72DadesDeThread* t = Principal();
    // Tested in this order so that a null context answers false instead of being dereferenced.
    return t && t->ConnexioEmpresa().Connected();
}

// The operations that are not part of this program yet: said plainly.
inline void NoDisponible(QWidget* parFinestra, const QString& parQue)
{
    MostraMissatge(parQue + QStringLiteral(" no está disponible todavía."), mtInformation, mbOK, 0,
                   parFinestra ? parFinestra->windowTitle() : QString(), bdAceptar);
}

inline bool NivellMesQueLectura(int parOperacio)
{
    const tZ72Acces a = NivellAccesOperacio(parOperacio);
    return a == AcNomesAlta || a == AcTotal;
}

// Unlike NivellMesQueLectura, accepts AcNomesSupervisor and leaves out AcNomesAlta.
inline bool NivellTotal(int parOperacio)
{
    const tZ72Acces a = NivellAccesOperacio(parOperacio);
    return a == AcTotal || a == AcNomesSupervisor;
}

// A proportion as text always with "."; read with "." or ",".
inline QString TextProporcio(double parValor) { return QString::number(parValor, 'f', 6); }
// Text that is no number, or lies outside the open range 0 to 1, comes back as 0, which
// AplicaSplitters takes for a share that is not stored: "0,35" gives 0.35, "1.000000" gives 0.
inline double LlegeixProporcio(const QString& parText)
{
    bool ok = false;
    QString t = parText.trimmed();
    t.replace(u',', u'.');
    const double v = t.toDouble(&ok);
    return ok && v > 0 && v < 1 ? v : 0;
}


}  // namespace KDARMFIntern

// Runs parFuncio on the pieces in their order and stops at the first one that answers true; with
// no pieces the result is false.
template <typename F>
bool TKDARMF::PerCadaPeca(F&& parFuncio)
{
    for (auto& p : fPeces)
        if (parFuncio(*p))
            return true;
    return false;
}
