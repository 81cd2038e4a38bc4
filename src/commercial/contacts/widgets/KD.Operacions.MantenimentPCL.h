#pragma once
#include "KD.Mestres.Formulari.h"
#include "KD.Operacions.MantenimentPCL.Regles.h"
#include "KD.Tercers.PaginaDades.h"
#include "KD.Tercers.Pagines.h"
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

// The back end of the pre-customers: numbering in their own range of the shared number space
// (the range's first number fixed on the first one), the country name kept with its code, and
// why a pre-customer cannot be deleted.
class tKDPCMF_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tKDPCMF_B(QObject* aOwner = nullptr);
    void ObraTaules() override;
    bool AcceptaAltesAmbCodiEnBlanc() const override { return true; }
    bool Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
              tZ72BDError& parTipusError) override;
    bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError) override;
    // A refused delete is raised again with the text that says what still names the pre-customer;
    // any other failure is raised with the engine's words.
    bool Esborra() override;
    // Why the last creation could not fix the first pre-customer number (empty otherwise).
    QString ErrorPrimerNumero;
};

// The pre-customers window: the prospect's record with conditions, delivery and payment data,
// the last contact and the last quotation, conversion into a customer, and two history pages
// (its CRM contacts and its document lines) one fiscal year at a time.
class TKDPCMF : public TZ72MANTRF {
    Q_OBJECT
public:
    TKDPCMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDPCMF() override;

    // Opens the window on pre-customer parCodi (the window alone when the code is empty).
    static void KDMostraPreclient(const QString& parCodi);

    QWidget* FullContactesCRM = nullptr;
    QWidget* FullMoviments = nullptr;
    tZ72StringGrid* GridMant = nullptr;  // last contact, last quotation
    QLabel* PanellInfo_Actual_Ultim = nullptr;
    QLabel* ImatgeWeb = nullptr;
    QLabel* NumeroNomContactes = nullptr;
    QLabel* NumeroNomMoviments = nullptr;
    tZ72DBGrid* GridContactesCRM = nullptr;
    tZ72DBGrid* GridMovim = nullptr;
    QToolButton* BotoAnyAnterior = nullptr;
    QToolButton* BotoAnySeguent = nullptr;
    // The contact-detail frame under the contacts grid (hidden until asked for).
    TKDCRMFR* FrameDetalle = nullptr;
    // Shown while the page has a saved filter; pressed while the filter acts on the grid.
    QToolButton* ImatgeFiltratContactes = nullptr;
    QToolButton* ImatgeFiltratMoviments = nullptr;

    bool SerieForcadaPerVenedor() const { return fSerieForcadaPerVenedor; }
    bool RutaForcadaPerVenedor() const { return fRutaForcadaPerVenedor; }
    int AnysEnrera() const { return fNumAnysEnrera; }
    bool MostraContactesAnyAnterior() const { return fMostraContactesAnyAnterior; }
    bool MostraOperacionsAnyAnterior() const { return fMostraOperacionsAnyAnterior; }
    QString UltimPressupostCanal() const { return fUltimPressupostCanal; }
    QString UltimPressupostSerie() const { return fUltimPressupostSerie; }
    int UltimPressupostNumero() const { return fUltimPressupostNumero; }
    QString FiltreCRM() const { return fFiltreCRM.Condicio; }
    QString FiltreMoviments() const { return fFiltreMoviments.Condicio; }

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ObraTaules() override;
    void TancaTaules() override;
    void PosaTotEnBlanc() override;
    bool ExecutaAlta(tZ72BDError& parTipusError) override;
    // Numbering failures get the window's own words (ExecutaAlta); the rest the framework's.
    void MostraErrorGravacio(tZ72BDError parTipusError, const QString& parCamp) override;
    void NotificacioLecturaRegistre() override;
    void NotificacioGravacioRegistre(tEstat parNouEstat) override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void PageControlChange() override;

    void BotoINTClick() override;
    void BotoF2Click() override;
    void BotoF4Click() override;
    void BotoFINClick() override;
    void Boto2LinAClick() override;
    // Data page: converts the pre-customer into a customer; contacts page: the detail panel.
    void Boto2LinBClick();
    // Data page: import (window empty) or attachments (record shown).
    void Boto2LinCClick();
    // History pages: the filter dialog of the page's grid (the condition kept per user).
    void BotoConfigClick() override;
    void BotoAnyAnteriorClick();
    void BotoAnySeguentClick();
    void PanellWebClick();
    void PanellInfo_Actual_UltimClick();

    // The last contact and the last quotation of the pre-customer shown.
    void OmpleInfoUltims();
    void AplicaDadesVenedor(const QString& parVenedor);
    void AvisaNifRepetit(const QString& parNif);
    void CompletaBICDeIBAN();
    bool ValidaDatesVacances();
    // Turns the pre-customer shown into a customer in one transaction; the customer's number, or
    // -1 when nothing changed.
    int ConverteixEnClient(bool parPregunta = true);
    void RefrescaContactesCRM();
    void RefrescaMoviments();
    void RefrescaBotonsAny();
    // A condition over the page's table (KDCRM, KDLIN) becomes the page's filter and the grid is
    // read again; false with the reason when the expression grammar refuses it (nothing changes).
    bool AplicaFiltreCRM(const QString& parCondicio, QString* parError = nullptr);
    bool AplicaFiltreMoviments(const QString& parCondicio, QString* parError = nullptr);
    // The filter icon switches the page's filter off and on.
    void ImatgeFiltratContactesClick();
    void ImatgeFiltratMovimentsClick();
    // Shows or hides the detail frame of the focused contact under the contacts grid.
    void MostraDetallCRM(bool parMostra);
    void MostraContacteSeleccionat();

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ConstrueixPaginaDades();
    void ConstrueixInfo();
    void ConstrueixPaginesHistoric();
    void ResetHistoric();
    void TancaConnexionsHistoric();
    // The connection of the year shown on the history pages (null when it cannot be opened),
    // and whether the year before it exists.
    dal::Connection* ConnexioAny(int parAnysEnrera);
    bool ExisteixAny(int parAnysEnrera);
    void RefrescaPaginaActiva();
    bool PotEditar() const;
    int NumeroPreclient() const;
    QString Text(int parId, const char* parReserva) const;
    tZ72Edit* Edit(const char* parNom) const;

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
    QString fUltimPressupostCanal, fUltimPressupostSerie;
    int fUltimPressupostNumero = 0;

    // History pages: the year shown, the connection of a year two or more back (opened once per
    // year and kept until the year or the tables change), and whether an earlier year exists.
    int fNumAnysEnrera = 0;
    std::unique_ptr<dal::Connection> fConnexio_ANT, fConnexio_ANT2;
    int fAnyConnexio_ANT = 0, fAnyConnexio_ANT2 = 0;
    bool fMostraContactesAnyAnterior = false;
    bool fMostraOperacionsAnyAnterior = false;

    // The pages' filters: the condition, whether it acts, and the user whose saved one was read.
    kdtercers::tKDFiltrePagina fFiltreCRM{QStringLiteral("IDDLG_KDPCMF_CRM"), QStringLiteral("KDCRM"), {QStringLiteral("X_NUMERO")}};
    kdtercers::tKDFiltrePagina fFiltreMoviments{QStringLiteral("IDDLG_KDPCMF_LIN"), QStringLiteral("KDLIN"),
                                                {QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"),
                                                 QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA")}};
};

extern TKDPCMF* KDPCMF;

// Opens the pre-customers window, or brings the open one forward.
void MostraPreclients();
