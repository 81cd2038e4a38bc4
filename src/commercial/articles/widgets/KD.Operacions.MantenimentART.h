#pragma once
#include "Z72.Core.TipusDada.h"
#include "Z72.Finestres.MantenimentR.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class QSplitter;
class QVBoxLayout;
class tKDARMF_B;
class tZ72ComboBox;
class tZ72Descripcio;
class tZ72Edit;
class tZ72Label;
class tZ72Memo;
class tZ72MemoEx;
class tZ72Preg;
class tZ72RadioGroup;
class tZ72SpeedButton;
class tZ72StringGrid;
class TKDARMF;

// Where the focus is in the article window, finer than the framework's position.
enum tKDARTPosicio {
    poKDART_Camp, poKDART_Codi, poKDART_Seccio, poKDART_Proveidor, poKDART_PV1, poKDART_PV2, poKDART_PV3,
    poKDART_MemoMultilinia, poKDART_RIDColIdioma, poKDART_RIDColDescripcio, poKDART_PEColTipus,
    poKDART_PEColNumero, poKDART_PEColDescripcio, poKDART_PEColRefProv, poKDART_PEColPreu, poKDART_PEColDto,
    poKDART_BAColPreuV, poKDART_BAColQuantitat, poKDART_BAColPreuUnitari, poKDART_BAColDto, poKDART_CAColCodi,
    poKDART_NFColNumero, poKDART_PAColPartida, poKDART_PAColData, poKDART_PAColExistencia, poKDART_SAColNumero,
    poKDART_ReixaOperacions, poKDART_ReixaDocument, poKDART_Peu
};

// The bar buttons whose click the window offers to its hosted pieces first.
enum class tKDARMFBoto { Config, Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD, F2, F3, F4, INI, FIN, INT };

// A part of the article window built in its own unit: the behaviour of the options page's
// satellite grids, the summary page, the operations page. The window owns it, creates it
// once after its own controls (see MuntaPecesArticle) and calls it at each step of its life;
// every default does nothing, so a piece overrides only what it needs.
class tKDARMFPeca {
public:
    explicit tKDARMFPeca(TKDARMF& parFinestra) : Finestra(parFinestra) {}
    virtual ~tKDARMFPeca() = default;

    // The window's tables were opened (company options known, back end ready) or are closing.
    virtual void ObraTaules() {}
    virtual void TancaTaules() {}
    // The record shown changed (read, saved) or the window was cleared.
    virtual void LecturaRegistre() {}
    virtual void PosaTotEnBlanc() {}
    // The language texts were (re)loaded.
    virtual void CarregaIdioma() {}
    // parPagina became the active page.
    virtual void PaginaActivada(QWidget* parPagina) { Q_UNUSED(parPagina); }
    // Whether the active page parPagina may be left now (a grid's faulty line keeps it).
    virtual bool PotDeixarPagina(QWidget* parPagina) { Q_UNUSED(parPagina); return true; }
    // Whether the window may close now.
    virtual bool PotTancar() { return true; }
    // Adjusts the bar settings after the window set its own for the active page, and reacts
    // once they are applied.
    virtual void PreparaModificacions(tModificacionsAFerAControls& parModificacions) { Q_UNUSED(parModificacions); }
    virtual void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) { Q_UNUSED(parModificacions); }
    // A bar button was clicked carrying parTag (its current tag); true when the piece handled it.
    virtual bool Clica(tKDARMFBoto parBoto, int parTag) { Q_UNUSED(parBoto); Q_UNUSED(parTag); return false; }
    // A key reached the window; true when the piece used it.
    virtual bool FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) { Q_UNUSED(Key); Q_UNUSED(Shift); return false; }
    // The fiscal year shown on the operations page changed (the back end's years back).
    virtual void AnysEnreraCanviats() {}
    // The window is being activated: the framework is about to read the record again (Abans)
    // or has just done so (Despres).
    virtual void AbansActivacio() {}
    virtual void DespresActivacio() {}

protected:
    TKDARMF& Finestra;
};

// The article file: one article at a time over the article back end, on five pages: the main
// page (code, descriptions, section, supplier, VAT, prices, warehouse data, information grid,
// descriptions by language or by line), the options page with the satellite grids, the
// summary page, the operations page and the framework's global-edit page. Which pages, grids
// and labels exist follows the company's options.
class TKDARMF : public TZ72MANTRF {
    Q_OBJECT
public:
    TKDARMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDARMF() override;

    // --- Main page ---
    tZ72Label* LSECCION = nullptr;
    tZ72Preg* SECCION = nullptr;
    tZ72Label* LNumDep = nullptr;
    tZ72Descripcio* NumDep = nullptr;
    tZ72Label* LPROVEED = nullptr;
    tZ72Preg* PROVEED = nullptr;
    tZ72Label* LDivisa = nullptr;
    tZ72Descripcio* DDivisa = nullptr;
    tZ72Label* LREF_PROV = nullptr;
    tZ72Edit* REF_PROV = nullptr;
    tZ72Label* LDESCRIP2 = nullptr;
    tZ72Edit* DESCRIP2 = nullptr;
    tZ72Label* LTIPO_IVA = nullptr;
    tZ72ComboBox* TIPO_IVA = nullptr;
    tZ72Label* LVar1 = nullptr;
    tZ72Edit* CAMPVAR1 = nullptr;
    tZ72Label* LVar2 = nullptr;
    tZ72Edit* CAMPVAR2 = nullptr;
    tZ72Marc* MarcPreus = nullptr;
    tZ72Label* LP_COMPRA = nullptr;
    tZ72Edit* P_COMPRA = nullptr;
    tZ72Label* LDEFINIBLE = nullptr;
    tZ72Edit* DEFINIBLE = nullptr;
    tZ72Label* LP_VENTA1 = nullptr;
    tZ72Edit* P_VENTA1 = nullptr;
    tZ72Label* LP_VENTA2 = nullptr;
    tZ72Edit* P_VENTA2 = nullptr;
    tZ72Label* LP_VENTA3 = nullptr;
    tZ72Edit* P_VENTA3 = nullptr;
    tZ72Label* PRV1 = nullptr;
    tZ72Label* PRV2 = nullptr;
    tZ72Label* PRV3 = nullptr;
    tZ72Label* LIVAInc1 = nullptr;
    tZ72Label* LIvaInc2 = nullptr;
    tZ72Label* LIvaInc3 = nullptr;
    tZ72Label* LDTO_PV2 = nullptr;
    tZ72Edit* DTO_PV2 = nullptr;
    tZ72Label* LMargePV3 = nullptr;
    tZ72Edit* MAR_PV3 = nullptr;
    tZ72Marc* MarcMagatzem = nullptr;
    tZ72Label* LUBICACIO = nullptr;
    tZ72Edit* UBICACIO = nullptr;
    tZ72Label* LSTK_MIN = nullptr;
    tZ72Edit* STK_MIN = nullptr;
    tZ72Label* LSTK_MAX = nullptr;
    tZ72Edit* STK_MAX = nullptr;
    tZ72Label* LSTK_REP = nullptr;
    tZ72Edit* STK_REP = nullptr;
    tZ72Label* LOBSERVAC = nullptr;
    tZ72Edit* OBSERVAC = nullptr;
    tZ72Label* LClauSeleccio = nullptr;
    tZ72Edit* ClauSeleccio = nullptr;
    tZ72StringGrid* ReixaInformativa = nullptr;
    QWidget* PanellInfoEntradaAny = nullptr;
    QWidget* PanellInfoSortidaAny = nullptr;
    tZ72Label* LReixaIdiomes = nullptr;
    tZ72StringGrid* ReixaIdiomes = nullptr;
    tZ72Label* LMemoMultilinia = nullptr;
    tZ72MemoEx* MemoMultilinia = nullptr;

    // --- Options page: the panels of the layout and the satellite grids, each with its label ---
    QWidget* HojaOpciones = nullptr;
    tZ72Descripcio* CodiDescripcioArticle = nullptr;
    QWidget* PanellOpcions = nullptr;
    QSplitter* SplitterVertical = nullptr;
    QSplitter* PanellEsquerra = nullptr;  // upper and lower left panels, split by SplitterEsquerra
    QSplitter* PanellDret = nullptr;      // upper, central and lower right panels
    QWidget* PanellEsquerraSuperior = nullptr;
    QWidget* PanellEsquerraInferior = nullptr;
    QWidget* PanellDretSuperiorSuperior = nullptr;
    QWidget* PanellDretSuperiorInferior = nullptr;
    QWidget* PanellDretInferior = nullptr;
    tZ72Label* LReixaPreusEspecials = nullptr;
    tZ72StringGrid* ReixaPreusEspecials = nullptr;
    tZ72Label* LReixaTallesColors = nullptr;
    tZ72StringGrid* ReixaTallesColors = nullptr;
    tZ72Label* TexteTalles = nullptr;
    tZ72Label* TexteColors = nullptr;
    tZ72RadioGroup* TipusDades = nullptr;
    tZ72Label* LReixaBarems = nullptr;
    tZ72StringGrid* ReixaBarems = nullptr;
    tZ72Label* LReixaPartides = nullptr;
    tZ72StringGrid* ReixaPartides = nullptr;
    tZ72Label* LReixaNumerosFabricacio = nullptr;
    tZ72StringGrid* ReixaNumerosFabricacio = nullptr;
    tZ72Label* LReixaCodisAddicionals = nullptr;
    tZ72StringGrid* ReixaCodisAddicionals = nullptr;
    tZ72Label* LReixaSeccionsAddicionals = nullptr;
    tZ72StringGrid* ReixaSeccionsAddicionals = nullptr;
    tZ72Label* LReixaMultimagatzem = nullptr;
    tZ72StringGrid* ReixaMultimagatzem = nullptr;

    // --- Summary and operations pages: header and an empty body for the hosted piece ---
    QWidget* HojaResumen = nullptr;
    tZ72Descripcio* HojaResumenDesc = nullptr;
    QWidget* CosResum = nullptr;
    QWidget* HojaOperaciones = nullptr;
    tZ72Descripcio* HojaOperacionesDesc = nullptr;
    QWidget* CosOperacions = nullptr;
    tZ72SpeedButton* BotoAnyAnterior = nullptr;
    tZ72SpeedButton* BotoAnySeguent = nullptr;

    // --- State shared with the hosted pieces ---
    tKDARTPosicio fKDPosicio = poKDART_Camp;
    bool fBaseTeMesTallesColors = false;
    // The section number typed that did not exist, waited for until F2 has created it.
    QString fSeccioPerCrear;
    bool fAvisantSeccio = false;
    // The field of the main page that a click has just brought the focus into: the click's release
    // selects its text.
    QPointer<QLineEdit> fEditClicat;
    bool fMostraResumsGlobalsTallesColors = false;
    bool fMostraTraspassos = false;
    QString fFiltreOperacions;
    bool fBotoMultiliniaIdiomaPolsat = false;

    // The article back end; null before the window created it.
    tKDARMF_B* DadesArticle() const;
    // The code of the article shown (empty when none is shown).
    QString CodiArticle() const;
    // The finer focus position, for the pieces and tests (the state is Estat()).
    void SetKDPosicio(tKDARTPosicio parPosicio);
    // Takes a hosted piece; the window keeps it until it is destroyed.
    void AfegeixPeca(std::unique_ptr<tKDARMFPeca> parPeca);
    // Puts parContingut as the body of HojaResumen / HojaOperaciones (under the header).
    void PosaCosPagina(QWidget* parPagina, QWidget* parContingut);
    // The bar settings are prepared and applied again.
    void RefrescaBotonera();

    // --- Options page layout (per-user splitter proportions) ---
    // The five cells of the options matrix: special prices, sizes/colours; scales, central
    // group, multi-warehouse.
    QList<QList<bool>> fMatriuPanellOpcions, fMatriuPanellOpcionsAnt;
    bool fHaCanviatPanellOpcions = false;
    bool fEraVisiblePanellOpcions = false;
    double fSplitterEsquerra = 0, fSplitterDretSuperior = 0, fSplitterDretInferior = 0;
    QString fUltimUsuariSplitters;
    QStringList fTalles, fColors;
    bool HiHaPanellOpcions() const;
    void ReiniciaMatriuPanellOpcions();
    bool OmpleMatriuPanellOpcions();
    void DisposaPanellOpcions();
    void AjustaVisibilitatReixesOpcions();
    void AplicaSplitters();
    void GravaSplitters(const QString& parUsuari);
    void CarregaSplitters(const QString& parUsuari);
    void CanviUsuariSplitters();
    void TipusDadesClick();

    // --- Price fields ---
    void AjustaDecimalsPreus();
    void OmpleTipusIva();
    void PosaTitolPreuDefinible();
    void CalculaMargePreu(tZ72Edit* parPreu, tZ72Label* parMarge);
    void CalculaMarges();
    void ProposaPreu(tZ72Edit* parPreu);
    void RecalculaPreusSegonsFormules();
    void CalculaPreuDesDeMarge();
    QVariantMap CarregaCacheART();

    // --- Code entry and record rules ---
    bool ValidaCodiArticle(QString& parCodi);
    bool CodiKeyDown(int parKey) override;
    void CodiExit() override;
    bool BaseTeVariantsTallaColor(const QString& parCodi);
    int GravaModificacions(bool parPregunta, bool parForcat) override;
    void OrdenaPerCampActiu() override;
    void MostraMotiuNoEsborrat();
    bool SECCIONValida(QString& parText, bool parMostrarMissatges);
    // A section typed that the sections file does not hold: the user is told that F2 creates it,
    // and the number stays typed (refused) until it exists.
    bool SeccioNoTrobada(const QString& parText, bool parMostrarMissatges);
    // Once the section waited for exists (created through F2), the field takes it.
    void PrenSeccioCreada();
    // A code typed over a shown article: the shown one is saved (or its changes dropped) under its
    // own code, then the typed code is looked for or a new article started, as in the empty
    // window. False when the user kept the shown article (a cancelled or refused save).
    bool DeixaArticlePerCodiNou(const QString& parCodi);
    // Sale prices are typed on articles of a section numbered 100 or more: a section typed in
    // the window opens or closes them at once (each by its right), and a closed one says why.
    void ActivaPreusSegonsSeccio(int parSeccio);
    void PosaMotiuPreusTancats();
    bool REF_PROVValida(QString& parText, bool parMostrarMissatges);

    // --- Button bar ---
    void BotoSUPClick() override;
    void BotoFINClick() override;
    void BotoINIClick() override;
    void BotoINTClick() override;
    void BotoANTERIORClick() override;
    void BotoSeguentClick() override;
    void BotoF2Click() override;
    void BotoF3Click() override;
    void BotoF4Click() override;
    void BotoConfigClick() override;
    void Boto2LinAClick() override;
    void Boto2LinBClick();
    void Boto2LinCClick();
    void Boto2LinDClick();
    void BotoAnyAnteriorClick();
    void BotoAnySeguentClick();
    // The operations page shows parAnys fiscal years back.
    void CanviaAnysEnrera(int parAnys);

    // --- Information panel and descriptions ---
    void PreparaReixaInformativa();
    void PosaTitolsReixaInformativa();
    void BuidaReixaInformativa();
    void MostraReixaIdiomes();
    void MostraMemoMultilinia();
    // The description is being edited: a shown article goes into modification.
    void EntraAMemoMultilinia();
    bool TeDescripcionsMultilinia() const;
    void MostraPanellsInformacio();

    void SetPosicio(tZ72Posicio Value) override;
    void NotificacioGravacioRegistre(tEstat parNouEstat) override;
    void CarregaLlistaObjectes() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // Header text of the data pages: code and description of the record shown.
    void fCarregaDadesInformatives();

signals:
    // The article shown changed: after every read, and with an empty code after a clear.
    void ArticleCanviat(const QString& parCodi);

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Activation reads the record again: the pieces keep what the reload would lose.
    bool event(QEvent* e) override;

public:
    void ObraTaules() override;
    void TancaTaules() override;
    void PosaTotEnBlanc() override;
    void NotificacioLecturaRegistre() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void PageControlChange() override;
    bool PageControlChanging(int parNovaPagina) override;
    bool FormCloseQuery() override;
    bool EsOpcio(const char* parOpcio) const;

private:
    void CreaPaginaPrincipal();
    void CreaPaginaOpcions();
    void CreaPaginesResumOperacions();
    template <typename F>
    bool PerCadaPeca(F&& parFuncio);
    // Offers a click to the hosted pieces; true when one handled it.
    bool OfereixClic(tKDARMFBoto parBoto, QWidget* parBotoClicat);
    tZ72Label* NouLabel(QWidget* parPare, const char* parNom, int parText, const char* parDefecte);
    tZ72Edit* NouEdit(QWidget* parPare, const char* parNom, const char* parCamp, tZ72TipusDada parTipus, int parLongitud,
                      int parDecimals, const QRect& parRect);

    std::vector<std::unique_ptr<tKDARMFPeca>> fPeces;
    struct TextControl {
        QObject* Control;
        int Id;
        QString Defecte;
    };
    QList<TextControl> fTextos;
    bool fTancant = false;
};

// Builds the hosted pieces of a new article window (AfegeixPeca for each); called once by
// the window after its own controls exist.
void MuntaPecesArticle(TKDARMF& parFinestra);

// The open article window, null when closed.
extern TKDARMF* KDARMF;
