#include "KD.Defs.HintAPreview.Finestres.h"

#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

namespace {
void NoDisponible()
{
    MostraMissatge(TextFinestraNoDisponible(), mtInformation, mbOK, 0, DonaNomPrograma(), bdAceptar);
}
}  // namespace

QString TextFinestraNoDisponible() { return QStringLiteral("Esta opción no está disponible todavía."); }

std::function<void(const QString&)> OnMostraProveidor;
void MostraProveidor(const QString& parCodi)
{
    if (OnMostraProveidor)
        OnMostraProveidor(parCodi);
    else
        NoDisponible();
}
void TKDPCMF::KDMostraPreclient(const QString&) { NoDisponible(); }
void TKDPAMP::KDPAMostraPagaments(const QString&, const QString&, bool, const QString&, const QDate&) { NoDisponible(); }
void TKDALIR::KDMostraMovimentMagatzem(const QString&) { NoDisponible(); }
std::function<void(const QDate&)> OnMostraTramesa;
void MostraTramesa(const QDate& parData)
{
    if (OnMostraTramesa)
        OnMostraTramesa(parData);
    else
        NoDisponible();
}
std::function<void(const QString&, const QString&)> OnMostraConsum;
void MostraConsum(const QString& parClient, const QString& parNumero)
{
    if (OnMostraConsum)
        OnMostraConsum(parClient, parNumero);
    else
        NoDisponible();
}
