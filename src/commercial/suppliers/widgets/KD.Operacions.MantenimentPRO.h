#pragma once
#include "KD.Mestres.Formulari.h"
#include "KD.Proveidors.Regles.h"
#include "KD.Tercers.PaginaDades.h"
#include "KD.Tercers.Pagines.h"
#include "KD.Tercers.Saldos.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Finestres.MantenimentR_B.h"

#include <QPointer>
#include <memory>

class QLabel;
class QToolButton;
class TKDCRMFR;
class tZ72CheckBox;
class tZ72ComboBox;
class tZ72DBGrid;
class tZ72StringGrid;
namespace dal {
class Connection;
}

// The back end of the suppliers: numbering up to 99999 with the search for free numbers, the
// country name kept with its code, and why a supplier cannot be deleted.
class tKDPRMF_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tKDPRMF_B(QObject* aOwner = nullptr);
    void ObraTaules() override;
    bool AcceptaAltesAmbCodiEnBlanc() const override { return true; }
    bool Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
              tZ72BDError& parTipusError) override;
    bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError) override;
    // A refused delete, whatever the reason, is raised again with the text that says why.
    bool Esborra() override;
};

// The supplier window: the record with its conditions and payment data, the summary of
// purchases, pending balance and last purchase, special prices, the contact history, the
// document lines of any fiscal year and the balances of the supplier's sub-account.
class TKDPRMF : public TZ72MANTRF {
    Q_OBJECT
public:
    TKDPRMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDPRMF() override;

    // Opens the window on a supplier (a go-to from another window or a report).
    static void KDMostraProveidor(const QString& parCodi);

    QWidget* FullContactesCRM = nullptr;
    QWidget* FullMoviments = nullptr;
    QWidget* FullComptabilitat = nullptr;
    // Summary grid and its three information panels (purchases, pending, last purchase).
    tZ72StringGrid* MantGrid = nullptr;
    QList<QLabel*> PanellsInfo;
    QLabel* ImatgeWeb = nullptr;
    // Contacts page.
    QLabel* NumeroNomEmpresaCRM = nullptr;
    QToolButton* ImatgeFiltratContactes = nullptr;
    tZ72DBGrid* GridCRM = nullptr;
    TKDCRMFR* FrameDetalle = nullptr;
    // Operations page.
    QLabel* NumeroNomEmpresa = nullptr;
    QToolButton* ImatgeFiltratMoviments = nullptr;
    tZ72DBGrid* GridMovim = nullptr;
    // Balances page.
    QLabel* NumeroNomSubcompte = nullptr;
    QLabel* LExercicisTitol1 = nullptr;
    QLabel* LExercicisTitol2 = nullptr;
    tZ72StringGrid* DetallGrid = nullptr;
    QList<QLabel*> TotalsSaldos;  // LSumaDebeAA, LSumaHaberAA, LDiferenciaAA, LSumaDebe, LSumaHaber, LDiferencia
    QToolButton* BotoAnyAnterior = nullptr;
    QToolButton* BotoAnySeguent = nullptr;

    int AnysEnrera() const { return fNumAnysEnrera; }
    QString FiltreMoviments() const { return fFiltreMoviments.Condicio; }
    QString FiltreCRM() const { return fFiltreCRM.Condicio; }
    bool TePreusEspecials() const { return fTipusPreusEspecialsPRO; }
    QString UltimaCompraSerie() const { return fUltimaCompraSerie; }
    QString UltimaCompraNumero() const { return fUltimaCompraNumero; }
    // The last delete refusal shown (tests read it).
    QString DarrerMotiuNoEsborrat() const { return fDarrerMotiu; }

    // An amount in the currency format; empty for 0.
    QString Formateja(Money parValor) const;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ObraTaules() override;
    void TancaTaules() override;
    void PosaTotEnBlanc() override;
    bool ExecutaAlta(tZ72BDError& parTipusError) override;
    void NotificacioLecturaRegistre() override;
    void NotificacioGravacioRegistre(tEstat parNouEstat) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    bool CodiKeyDown(int parKey) override;
    void PageControlChange() override;

    void BotoSUPClick() override;
    void BotoF2Click() override;
    void BotoF3Click() override;
    void BotoF4Click() override;
    void BotoFINClick() override;
    void BotoConfigClick() override;
    void Boto2LinAClick() override;
    void Boto2LinBClick();
    void Boto2LinCClick();
    void Boto2LinDClick();
    void BotoAnyAnteriorClick();
    void BotoAnySeguentClick();
    void PanellWebClick();
    void ImatgeFiltratMovimentsClick();
    void ImatgeFiltratContactesClick();
    // A click on information panel parIndex (0 purchases, 1 pending, 2 last purchase).
    void PanellInfoClick(int parIndex);

    // Applies a saved or typed filter to a page's grid; false with the reason when refused.
    bool AplicaFiltreMoviments(const QString& parCondicio, QString* parError = nullptr);
    bool AplicaFiltreCRM(const QString& parCondicio, QString* parError = nullptr);
    // BIC and bank name from a Spanish IBAN.
    void ActualitzaBICDesDeIBAN();

    void OmpleResumProveidor();
    void CarregaContactesCRM();
    void CarregaOperacions();
    void CarregaSaldosComptables();

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ConstrueixPaginaDades();
    void ConstrueixResum();
    void ConstrueixPaginaContactes();
    void ConstrueixPaginaMoviments();
    void ConstrueixPaginaComptabilitat();
    void ActualitzaPanells();
    void BuidaSaldos();
    kdtercers::tKDPaginaSaldos PaginaSaldos() const;
    void ResetHistoric();
    void TancaConnexions();
    void CanviaAny(int parAnys);
    // The connection the contacts and operations pages read for the years back shown; null when none.
    dal::Connection* ConnexioAny();
    void MostraDetallContacte();
    void MostraMotiuNoEsborrat(const QString& parError);
    int NumeroProveidor() const;
    QString Text(int parId, const char* parReserva) const;
    tZ72Edit* Edit(const char* parNom) const;
    int CodiRecercaF3() const;

    tKDCampsFormulari fCamps;
    QList<tZ72Edit*> fMarges;
    tZ72ComboBox* ComboTarifa = nullptr;
    tZ72ComboBox* ComboClIva = nullptr;
    QPointer<QWidget> fUltimEnfocat;
    QString fIBANAlEntrar;
    QString fDarrerMotiu;

    // The tax id editor's checks (off while a search is typed).
    kdtercers::tKDControlNif fNif;
    bool fTipusPreusEspecialsPRO = false;
    bool fSHaIntentatObrirDravik = false;
    QString fUltimaCompraCanal, fUltimaCompraSerie, fUltimaCompraNumero;

    std::unique_ptr<dal::Connection> fConnexio_ANT, fConnexio_ANT2;
    bool fHiHaAnyAnt = false;
    int fNumAnysEnrera = 0;
    // Set while Fin prints a page's list straight away.
    bool fImpressioDirecta = false;
    bool fMostraAnyAnterior = false;
    kdtercers::tKDFiltrePagina fFiltreMoviments{QStringLiteral("IDDLG_KDPRMF_LIN"), QStringLiteral("KDLIN"),
                                                {QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"),
                                                 QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA")}};
    kdtercers::tKDFiltrePagina fFiltreCRM{QStringLiteral("IDDLG_KDPRMF_CRM"), QStringLiteral("KDCRM"), {QStringLiteral("X_NUMERO")}};
    // Balances page: the accounting connections of the open year and the year before, by group.
    kdtercers::tKDConnexionsConta fConnexionsConta;
};

extern TKDPRMF* KDPRMF;

// The texts of the supplier window's balances page.
inline constexpr kdtercers::tKDTextsSaldos TextsSaldosProveidors{.Mes = 30591, .Deure = 30592, .Haver = 30593, .Saldo = 30594,
                                                                 .Total = 30596, .Obertura = 30595, .Subcompte = 30598};

// Opens the supplier window, or brings the open one forward.
void MostraProveidors();
