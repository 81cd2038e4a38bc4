#include "Z72.Finestres.Llistat.h"

#include "Z72.LlistesDef.Destins.h"

TZ72LISRF::TZ72LISRF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraAmbBotonsF(aOwner, parNumFinestra, parOpcions)
{
}
TZ72LISRF::~TZ72LISRF() = default;
tZ72InfoImpreLlista* TZ72LISRF::InfoImpressora() const { return dynamic_cast<tZ72InfoImpreLlista*>(InfoImpre); }
tZ72Printer* TZ72LISRF::Impressora() const
{
    auto* i = InfoImpressora();
    return i ? i->Impressora() : nullptr;
}
void TZ72LISRF::MostraPropietatsImpressoraUsuari(int) {}
tZ72Opcions TZ72LISRF::OpcionsBotonsImatge() const { return {}; }
void TZ72LISRF::BotonsClick(QObject*) {}
void TZ72LISRF::BotoINTEnter() {}
void TZ72LISRF::BotoINTMouseEnter() {}
void TZ72LISRF::BotoINTMouseLeave() {}
void TZ72LISRF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) { TZ72FinestraAmbBotonsF::FormKeyDown(Key, Shift); }
void TZ72LISRF::PreparaModificacions(tModificacionsAFerAControls& m) { TZ72FinestraAmbBotonsF::PreparaModificacions(m); }
void TZ72LISRF::AplicaModificacions(const tModificacionsAFerAControls& m) { TZ72FinestraAmbBotonsF::AplicaModificacions(m); }
bool TZ72LISRF::Prepara(tZ72LISRDef*, int, int, const tZ72Opcions&) { return true; }
void TZ72LISRF::FormCreate() { TZ72FinestraAmbBotonsF::FormCreate(); }
bool TZ72LISRF::eventFilter(QObject* watched, QEvent* e) { return TZ72FinestraAmbBotonsF::eventFilter(watched, e); }
int MostraLlistat(const tZ72ClasseLlista&, int, int, const tZ72Opcions&) { return 0; }
int MostraLlistatSenseOpcions(const tZ72ClasseLlista& c, int codi, int ajuda) { return MostraLlistat(c, codi, ajuda, {}); }
void InstallaFinestresLlistats() {}
