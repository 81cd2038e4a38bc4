#pragma once
#include "KD.Clients.Regles.h"
#include "KD.Mestres.Formulari.h"
#include "KD.Tercers.PaginaDades.h"
#include "KD.Tercers.Pagines.h"
#include "KD.Tercers.Saldos.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Finestres.MantenimentR_B.h"

#include <QPointer>
#include <memory>

class QLabel;
class QToolButton;
class tZ72CheckBox;
class tZ72ComboBox;
class tZ72DBGrid;
class tZ72StringGrid;
namespace dal {
class Connection;
}

// The back end of the customers: numbering within the limit (pre-customers apart) with a search
// for free numbers, the country name kept with its code, and why a customer cannot be deleted.
class tKDCLMF_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tKDCLMF_B(QObject* aOwner = nullptr);
    void ObraTaules() override;
    bool AcceptaAltesAmbCodiEnBlanc() const override { return true; }
    bool Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
              tZ72BDError& parTipusError) override;
    bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError) override;
    // A refused delete is raised again with the text that says which table still names the customer.
    bool Esborra() override;
};

// The customers window: the record with its conditions, delivery and payment data, the summary
// of this and last year, special prices, the registers of products sold, the document lines of
// any fiscal year and the balances of the customer's sub-account in the accounting program.
class TKDCLMF : public TZ72MANTRF {
    Q_OBJECT
public:
    TKDCLMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDCLMF() override;

    // Pages besides the data page and the global edit.
    QWidget* FullRegistres = nullptr;
    QWidget* FullMoviments = nullptr;
    QWidget* FullComptabilitat = nullptr;
    // Summary grid and its five information panels.
    tZ72StringGrid* GridMant = nullptr;
    QList<QLabel*> PanellsInfo;
    // Movements page.
    QLabel* NumeroNomEmpresa = nullptr;
    QToolButton* ImatgeFiltratMoviments = nullptr;
    tZ72DBGrid* GridMovim = nullptr;
    // Registers page.
    QLabel* NumeroNomRegistres = nullptr;
    QToolButton* ImatgeFiltratRegistres = nullptr;
    tZ72DBGrid* DBGridRegistres = nullptr;
    // Balances page.
    QLabel* NumeroNomSubcompte = nullptr;
    QLabel* LExercicisTitol1 = nullptr;
    QLabel* LExercicisTitol2 = nullptr;
    tZ72StringGrid* DetallGrid = nullptr;
    QList<QLabel*> TotalsSaldos;  // LSumaDebeAA, LSumaHaberAA, LDiferenciaAA, LSumaDebe, LSumaHaber, LDiferencia
    QLabel* ImatgeWeb = nullptr;
    QToolButton* BotoAnyAnterior = nullptr;
    QToolButton* BotoAnySeguent = nullptr;

    tKDARPETipusPreusEspecialsCLIPRO TipusPreusEspecials() const { return fTipusPreusEspecialsCLI; }
    bool SerieForcadaPerVenedor() const { return fSerieForcadaPerVenedor; }
    bool RutaForcadaPerVenedor() const { return fRutaForcadaPerVenedor; }
    int AnysEnrera() const { return fNumAnysEnrera; }
    QString FiltreMoviments() const { return fFiltreMoviments.Condicio; }
    QString FiltreRegistres() const { return fFiltreRegistres.Condicio; }

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ObraTaules() override;
    void TancaTaules() override;
    void PosaTotEnBlanc() override;
    bool ExecutaAlta(tZ72BDError& parTipusError) override;
    void NotificacioLecturaRegistre() override;
    void NotificacioGravacioRegistre(tEstat parNouEstat) override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    bool CodiKeyDown(int parKey) override;
    void PageControlChange() override;

    void BotoINTClick() override;
    void BotoSUPClick() override;
    void BotoF2Click() override;
    void BotoF3Click() override;
    void BotoF4Click() override;
    void ImprimeixMoviments(bool parDirecte);
    void BotoFINClick() override;
    void BotoConfigClick() override;
    void Boto2LinAClick() override;
    void Boto2LinBClick();
    void Boto2LinCClick();
    void Boto2LinDClick();
    void BotoAnyAnteriorClick();
    void BotoAnySeguentClick();
    // Opens the customer's web address in the desktop's browser (http and https only).
    void PanellWebClick();
    void ImatgeFiltratMovimentsClick();
    void ImatgeFiltratRegistresClick();
    // A click on information panel parIndex (0 billing ... 4 last sale).
    void PanellInfoClick(int parIndex);

    // Checks the holiday dates; false (with the message, the focus on the field) when incoherent.
    bool ValidaVacances();
    // Writes into the series, route and warehouse what the agent imposes.
    void AplicaDadesVenedor(const QString& parVenedor);
    // BIC and bank name from a Spanish IBAN.
    void ActualitzaBICDesDeIBAN();
    // Warns when another customer has the tax id.
    // Tells when another customer has the tax id (only told: the save goes on).
    void ComprovaNifRepetit(const QString& parNif);
    // Applies a saved or typed filter to a history grid; false with the reason when refused.
    bool AplicaFiltreMoviments(const QString& parCondicio, QString* parError = nullptr);
    bool AplicaFiltreRegistres(const QString& parCondicio, QString* parError = nullptr);

    void OmpleResumClient();
    void CarregaMoviments();
    void CarregaRegistres();
    void CarregaSaldosComptables();

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Activation reads the record again; the focused movement row is kept.
    bool event(QEvent* e) override;

private:
    void ConstrueixPaginaDades();
    void ConstrueixPaginaMoviments();
    void ConstrueixPaginaRegistres();
    void ConstrueixPaginaComptabilitat();
    void ConstrueixResum();
    void ActualitzaPanells();
    void BuidaSaldos();
    kdtercers::tKDPaginaSaldos PaginaSaldos() const;
    void ResetHistoric();
    void TancaConnexionsHistoric();
    // The connection the movements page reads for the years back shown; null when none.
    dal::Connection* ConnexioMoviments();
    bool PotEditar() const;
    int NumeroClient() const;
    QString Text(int parId, const char* parReserva) const;
    tZ72Edit* Edit(const char* parNom) const;
    int CodiRecercaF3() const;
    void ImprimeixRegistres(bool parDirecte);
    void CanviaAny(int parAnys);

    tKDCampsFormulari fCamps;
    QList<tZ72Edit*> fMarges;
    tZ72ComboBox* ComboTarifa = nullptr;
    tZ72ComboBox* ComboClIva = nullptr;
    tZ72ComboBox* ComboSistFac = nullptr;
    tZ72CheckBox* CBImpEsp = nullptr;
    tZ72CheckBox* CBAlbValorado = nullptr;
    QPointer<QWidget> fUltimEnfocat;
    QString fIBANAlEntrar;

    // The tax id editor's checks (off while a search is typed) and the value last told about.
    kdtercers::tKDControlNif fNif;
    bool fSerieForcadaPerVenedor = false;
    bool fRutaForcadaPerVenedor = false;
    bool fMagatzemForcatPerVenedor = false;
    tKDARPETipusPreusEspecialsCLIPRO fTipusPreusEspecialsCLI = tePreuCap;
    bool fSHaIntentatObrirDravik = false;
    bool fCopiarPreusEspecials = false;
    int fModelPreusEspecials = -1;

    // History pages.
    std::unique_ptr<dal::Connection> fConnexio_ANT, fConnexio_ANT2;
    bool fHiHaAnyAnt = false;
    int fNumAnysEnrera = 0;
    bool fMostraOperacionsAnyAnterior = false;
    kdtercers::tKDFiltrePagina fFiltreMoviments{QStringLiteral("IDDLG_KDCLMF_LIN"), QStringLiteral("KDLIN"),
                                                {QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"),
                                                 QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA")}};
    QString fGridMovimUltimClientCarregat;
    kdtercers::tKDFiltrePagina fFiltreRegistres{QStringLiteral("IDDLG_KDCLMF_REG"), QStringLiteral("KDREG")};
    // Balances page: the accounting connections of the open year and the year before, by pair.
    kdtercers::tKDConnexionsConta fConnexionsConta;
};

extern TKDCLMF* KDCLMF;

// Opens the customers window, or brings the open one forward.
void MostraClients();

// Operation codes the customers window checks besides its own.
inline constexpr int OperacioResumClient = 32143;
inline constexpr int OperacioBuscaNifClient = 32063;
inline constexpr int OperacioImportaComptabilitat = 32140;
inline constexpr int OperacioAnnexosClient = 32141;
