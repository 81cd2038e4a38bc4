#include "VQ.Operacions.Mestres.h"

#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"

TVQCLMF* VQCLMF = nullptr;

namespace {

bool ProducteRestaurant()
{
    return ExisteixGLOB() && GLOB().Programa2B() == QLatin1String("VQ");
}

}  // namespace

TVQCLMF::TVQCLMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TKDCLMF(aOwner, parNumFinestra, parOpcions)
{
    SetBackEnd(new tVQCLMF_B(this));
}

void TVQCLMF::FormCreate()
{
    TKDCLMF::FormCreate();
    if (!ProducteRestaurant())
        return;
    // The restaurant's VAT classes: exempt, general and retail, each item showing its own class.
    if (auto* iva = findChild<tZ72ComboBox*>(QStringLiteral("COMBOCLIVA"))) {
        iva->SetItems({QStringLiteral("E. Exento"), QStringLiteral("G. General"), QStringLiteral("D. Detallista")});
        iva->SetItemsFitxer({QStringLiteral("E"), QStringLiteral("G"), QStringLiteral("D")});
    }
    // A restaurant delivers nothing: no delivery address, priced delivery note, warehouse, route
    // or carriage.
    for (const char* nom : {"LEnvio", "Nom_envio", "LNom_envio", "DomiciliEnvio", "LDomiciliEnvio", "LocalitatEnvio",
                            "LLocalitatEnvio", "ALBVALORADO", "ALMACEN", "LALMACEN", "Ruta", "LRuta", "Ports", "LPorts"})
        if (auto* w = findChild<QWidget*>(QLatin1String(nom))) {
            w->hide();
            w->setEnabled(false);
        }
    ColocaControls();
}

void TVQCLMF::CarregaIdioma()
{
    TKDCLMF::CarregaIdioma();
    if (!ProducteRestaurant())
        return;
    if (auto* l = findChild<tZ72Label*>(QStringLiteral("LNUM_VEN")))
        l->SetCaption(TextIdiomaOReserva(32222, QStringLiteral("Camarero")));
}

void MostraClientsVQ()
{
    ObreFinestraMDI(VQCLMF, OperacioClients);
}
