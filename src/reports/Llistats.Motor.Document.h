#pragma once
// Report documents: a document owns its parts (banded reports, mail-merge parts, PDF parts); a banded
// report owns its background band, band list, group list and paper; a band owns its items. Every
// object keeps its children in order and frees them with itself. Each class lists its stored
// properties once (name, kind, default, accessor); the file form and the designer read that table.
#include "Llistats.Motor.Definicions.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QObject;
class QPainter;
class QPagedPaintDevice;
class QSize;
class QSizeF;
class QRect;
class tLLAvaluador;
class tLLComponent;
class tLLInforme;
class tLLDocument;
class MemoryTable;
class LocalConnection;
class tZ72DadesDeThread;
namespace dal {
class Connection;
class Query;
}

// Kinds of stored values. Integers, enumerations, sets, colours and character sets travel as int;
// reals as double; Booleans as bool; texts as QString; text lists as QStringList; binaries as
// QByteArray.
enum class tLLTipusPropietat { Enter, Real, Boolea, Enumerat, Conjunt, Text, Textos, Color, Charset, Binari };

// One stored property of a class: written by the file form when its value differs from the default
// (or always, when it has none) and `CalEscriure`, when given, agrees.
struct tLLPropietat {
    QString Nom;
    tLLTipusPropietat Tipus = tLLTipusPropietat::Enter;
    QVariant Defecte;  // invalid: no default, always written
    const QStringList* Identificadors = nullptr;  // enumerations and sets
    std::function<QVariant(const tLLComponent&)> Llegeix;
    std::function<void(tLLComponent&, const QVariant&)> Escriu;
    std::function<bool(const tLLComponent&)> CalEscriure;
};
using tLLPropietats = std::vector<tLLPropietat>;

// Base of every object of a report document: a component name, an owner and ordered children.
class tLLComponent {
public:
    explicit tLLComponent(tLLComponent* AOwner = nullptr);
    virtual ~tLLComponent();
    tLLComponent(const tLLComponent&) = delete;
    tLLComponent& operator=(const tLLComponent&) = delete;

    virtual QString NomClasse() const = 0;
    virtual const tLLPropietats& Propietats() const;
    // Whether an object of that class may be nested in this one (file form and designer).
    virtual bool AcceptaFill(const QString& parClasse) const;
    // This object as a band item, or nullptr (asked for every item of a band on every row: no cast).
    virtual class tLLfItem* ComItem() { return nullptr; }

    QString Name;
    tLLComponent* Owner() const { return fOwner; }
    int ComponentCount() const { return int(fFills.size()); }
    tLLComponent* Components(int parIndex) const { return fFills.at(size_t(parIndex)).get(); }
    int IndexDe(const tLLComponent* parFill) const;
    // Takes ownership and appends.
    tLLComponent* InsereixComponent(std::unique_ptr<tLLComponent> parFill);
    template <class T>
    T* Crea() {
        auto p = std::make_unique<T>(nullptr);
        T* r = p.get();
        InsereixComponent(std::move(p));
        return r;
    }
    // Frees a child.
    void AlliberaComponent(tLLComponent* parFill);
    // Takes a child out without freeing it; the caller owns it.
    std::unique_ptr<tLLComponent> TreuComponent(tLLComponent* parFill);
    void MouComponent(int parDe, int parA);
    // The stored property of that name (case-insensitive), or nullptr.
    const tLLPropietat* BuscaPropietat(const QString& parNom) const;

private:
    tLLComponent* fOwner = nullptr;
    std::vector<std::unique_ptr<tLLComponent>> fFills;
};

// Creates an empty object of a registered class (the 17 of the file form); nullptr for any other name.
std::unique_ptr<tLLComponent> CreaComponentRegistrat(const QString& parClasse);
const QStringList& ClassesRegistrades();

// The per-report or per-document state object attached by a report definition; the engine only owns it.
class tLLVariables {
public:
    virtual ~tLLVariables() = default;
};

// A font as the items store it.
struct tLLFuente {
    qint32 Charset = 1;  // DEFAULT_CHARSET
    qint32 Color = qint32(0xFF000008);  // the window text colour
    qint32 Height = -11;  // pixels at 96 per inch, negative: character height
    QString Name = QStringLiteral("Tahoma");
    qint32 Style = 0;  // bits of llnoms::EstilsFont()
    double Punts() const { return -Height * 72.0 / 96.0; }
};

// The paper of a report.
struct tLLPapel {
    tLLEnumPapelMedida Tipo = tLLTP_NoForzado;
    double AltoDefUsuarioCm = 0, AnchoDefUsuarioCm = 0;
    tLLEnumPapelOrientacion OrientacionInforme = tLLTO_NoForzado;
    double MargenIzquierdoCm = 0, MargenSuperiorCm = 0, MargenDerechoCm = 0, MargenInferiorCm = 0;

    // A printer as the paper needs it: landscape or not, its sheet and its printable area in twips.
    struct Dispositiu {
        bool Apaisat = false;
        int AmpleFisicTwips = 0, AltFisicTwips = 0, OffsetXTwips = 0, OffsetYTwips = 0;
        int AmpleImprimibleTwips = 0, AltImprimibleTwips = 0;
    };
    double AltoCmVertical(const Dispositiu* parImpressora) const;
    double AnchoCmVertical(const Dispositiu* parImpressora) const;
    tLLEnumPapelOrientacion Orientacion(const Dispositiu* parImpressora) const;
    double AltoCm(const Dispositiu* parImpressora) const;
    double AnchoCm(const Dispositiu* parImpressora) const;
    static tLLMargenesCm MargesFisicsImpressoraCm(const Dispositiu* parImpressora);
};

// Base of bands and printable items.
class tLLfItem : public tLLComponent {
public:
    using tLLComponent::tLLComponent;
    tLLfItem* ComItem() final { return this; }
    QString FormulaCondicionImpresion;
    qint32 FormulaCondicionImpresion_NumExpressio = -1;
    double LeftCm = 0, TopCm = 0, HeightCm = 0, WidthCm = 0;
    tLLRotacion Rotacion = tLLr0;
    bool AnclajeT = true, AnclajeL = true, AnclajeB = false, AnclajeR = false;
    qint32 ColorFondo = 0xFFFFFF;

    bool AvaluaCondicionImpresion(tLLInforme& parInforme);
    // Draws or exports the item; the base fills its frame with ColorFondo.
    virtual void Imprimir(tLLInforme& parInforme, QPainter* parCanvas, const tLLTamanyPlana& parEpaiDisponiblePlana,
                          int parZoom, bool parModusDisseny);
    // Every compiled number back to -1 (a new evaluator knows none of them).
    virtual void OblidaExpressions() { FormulaCondicionImpresion_NumExpressio = -1; }
};

class tLLBanda : public tLLfItem {
public:
    explicit tLLBanda(tLLComponent* AOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("tLLBanda"); }
    const tLLPropietats& Propietats() const override;
    bool AcceptaFill(const QString& parClasse) const override;

    tLLTipoBanda TipoBanda = tLLTB_Detalle;
    QString NombreGrupo;
    bool CabGrupoReImprimirAlCambiarPagina = false;
    bool SaltarPagDespuesImprimir = false;
    bool SustituirPiePaginaPorPiegrupo = false;
    qint32 NumeroEtiquetasLinea = 0;
    bool EtiquetasOrdenImpresionVertical = false;
    tLLBCalImprimirPerCanviGrup CalImprimirPerCanviGrup = tLLBCalImprimirPerCanviGrup_No;
    std::function<void(tLLInforme&, QPainter*, const tLLTamanyPlana&)> OnImprimirEspecial;
    QString FormulaNumeroReimpresiones;
    qint32 FormulaNumeroReimpresiones_NumExpressio = -1;
    qint32 fNumeroImpresiones = 0;
    std::vector<int> OrdenExportacion;
    // The column each item of OrdenExportacion goes to in a group or total row of an export (-1: none).
    std::vector<int> ColumnesExportacio;

    int ItemCount() const;
    tLLfItem* Item(int parIndex) const;

    virtual tLLResultatImprimirBanda ImprimirBanda(tLLInforme& parInforme, QPainter* parCanvas,
                                                   tLLTamanyPlana& parEspaiDisponiblePlana);
    void Imprimir(tLLInforme& parInforme, QPainter* parCanvas, const tLLTamanyPlana& parEpaiDisponiblePlana,
                  int parZoom, bool parModusDisseny) override;
    bool CalReimprimir(tLLInforme& parInforme);
    void OblidaExpressions() override;
};

// The background band, drawn on every page in two passes.
class tLLFondo : public tLLBanda {
public:
    using tLLBanda::tLLBanda;
    QString NomClasse() const override { return QStringLiteral("tLLFondo"); }
    bool fPreviImpressioContingut = false;
    tLLResultatImprimirBanda ImprimirBandaFons(tLLInforme& parInforme, QPainter* parCanvas, bool parPreviImpressioContingut,
                                               tLLTamanyPlana parEspaiDisponiblePlana);
    void Imprimir(tLLInforme& parInforme, QPainter* parCanvas, const tLLTamanyPlana& parEpaiDisponiblePlana,
                  int parZoom, bool parModusDisseny) override;
};

class tLLBandas : public tLLComponent {
public:
    using tLLComponent::tLLComponent;
    QString NomClasse() const override { return QStringLiteral("tLLBandas"); }
    bool AcceptaFill(const QString& parClasse) const override { return parClasse == QLatin1String("tLLBanda"); }
    int Count() const { return ComponentCount(); }
    tLLBanda* fGetBanda(int parIndex) const;
    tLLBanda* Items(int parIndex) const { return fGetBanda(parIndex); }
    tLLBanda* Afegeix();
};

class tLLGrupo : public tLLComponent {
public:
    using tLLComponent::tLLComponent;
    QString NomClasse() const override { return QStringLiteral("tLLGrupo"); }
    const tLLPropietats& Propietats() const override;
    QString NombreGrupo;
    QString FormulaCambio;
    qint32 Formula_NumExpressio = -1;
    bool FormulaIndicaValor = true;
    QVariant fValorAnteriorResultatFormula;
    bool HiHaHagutCanviGrup = false;
    qint32 ContadorCanvisGrup = 0;

    bool TestHiHaCanviGrup(tLLInforme& parInforme);
};

class tLLGrupos : public tLLComponent {
public:
    using tLLComponent::tLLComponent;
    QString NomClasse() const override { return QStringLiteral("tLLGrupos"); }
    bool AcceptaFill(const QString& parClasse) const override { return parClasse == QLatin1String("tLLGrupo"); }
    int Count() const { return ComponentCount(); }
    tLLGrupo* fGetGrupo(int parIndex) const;
    tLLGrupo* Items(int parIndex) const { return fGetGrupo(parIndex); }
    tLLGrupo* Afegeix();
    int BuscaIdxGrup(const QString& parNomGrup) const;
};

// A formula item: the value of an expression, formatted by its kind, with sums and repeated values.
class tLLFormula : public tLLfItem {
public:
    explicit tLLFormula(tLLComponent* AOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("tLLFormula"); }
    const tLLPropietats& Propietats() const override;

    QString Formula;
    tLLTipoCampoFormula TipoCampo = tLLtcpCaracter;
    qint32 Longitud = 25;
    qint32 Decimales = -1;
    tLLTipoSumaFormula TipoSuma = tLLTipoSumaFormulaNO;
    qint32 GrupoSuma = -1;
    QString ValorInicialSuma;
    QString Identificador;
    bool MostrarSeparadorMiles = true;
    bool MostrarValorNumerico0 = true;
    bool MostrarValoresRepetidos = true;
    bool PreguntarAlImprimir = false;
    qint32 AnchuraAlExportar = 0;
    // The width this item exports with in a run of inf: its export width, or, in a report where no formula
    // has one, its length when it sits in a detail band (the rows the preview shows); 0: not exported.
    qint32 AmpladaExportacio(const tLLInforme& inf) const;
    QString HintAPreviewFormula;
    tLLAlineacion Alineacion = tLLaIzquierda;
    tLLFuente Fuente;
    tLLFuentoModoTexto FuenteModoTexto = tLL10cpi;
    tLLTipusRecortarTexto RecortarTexto = tLLRtSi;

    qint32 fFormula_NumExpressio = -1;
    qint32 fSQL_NumCamp = -1;
    bool fFormula_CampSol = false;  // the formula is one field, read without the general evaluation
    qint32 fFormulaValorInicialSuma_NumExpressio = -1;
    qint32 fHintAPreviewFormula_NumExpressio = -1;
    qint32 fHintAPreviewCacheNumTaula = -1;  // the table the hint hook last answered for this item
    bool fHintAPreviewCacheException = false;  // a hint failed once: no more hints for this item
    qint32 FontEstilObligat = 0;
    qint32 PREGF_IdFormula = 0;
    qint32 PREGF_VegadesImpresa = 0;
    QString fUltimTexteImpres;
    bool EstaAvaluant = false;
    Money ValorSumat, ValorAnteriorAUltimaSuma;
    bool ExportarValorNumerico0 = true;
    std::function<bool(const QString&, tLLInforme&, QString&)> OnAdaptaTexteFormula;
    // The last evaluation failed: the item prints nothing for that record.
    bool fErrorAvaluacio = false;

    // The item's value; an invalid QVariant for Null and when evaluation failed (see fErrorAvaluacio).
    QVariant Avalua(tLLInforme& parInforme);
    QVariant AvaluaValorInicialSuma(tLLInforme& parInforme);
    bool CalMostrarFormulaaGenerador() const;
    // Hands the drawn value to the preview's hint hook; the frame is in device pixels.
    void RegistraHintAPreview(tLLInforme& parInforme, const QVariant& parValor, const QRect& parMarc);
    // The column title of a spreadsheet with titles: the label of a band above the item's that covers it
    // best (a column title, not a report title across the page), else the nearest to its left edge.
    QString TitolColumna(tLLInforme& parInforme) const;
    // The text the item prints for the current record; false when it prints nothing at all.
    bool Texte(tLLInforme& parInforme, bool parModusDisseny, QString& parTexte, QVariant& parValor, bool& parNegatiu);
    void Imprimir(tLLInforme& parInforme, QPainter* parCanvas, const tLLTamanyPlana& parEpaiDisponiblePlana,
                  int parZoom, bool parModusDisseny) override;
    void OblidaExpressions() override;
};

// A label item: a fixed text per report language.
class tLLEtiqueta : public tLLfItem {
public:
    explicit tLLEtiqueta(tLLComponent* AOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("tLLEtiqueta"); }
    const tLLPropietats& Propietats() const override;
    QStringList Textos;
    tLLAlineacion Alineacion = tLLaIzquierda;
    tLLFuente Fuente;
    tLLFuentoModoTexto FuenteModoTexto = tLL10cpi;
    tLLTipusRecortarTexto RecortarTexto = tLLRtSi;

    QString TexteSegonsIdiomaActiu(const tLLInforme& parInforme) const;
    void Imprimir(tLLInforme& parInforme, QPainter* parCanvas, const tLLTamanyPlana& parEpaiDisponiblePlana,
                  int parZoom, bool parModusDisseny) override;
};

class tLLLinea : public tLLfItem {
public:
    explicit tLLLinea(tLLComponent* AOwner = nullptr);
    void Imprimir(tLLInforme& parInforme, QPainter* parCanvas, const tLLTamanyPlana& parEpaiDisponiblePlana, int parZoom,
                  bool parModusDisseny) override;
    void ExportaSerialitzat(tLLInforme& parInforme, const tLLTamanyPlana& parEspaiDisponiblePlana);
    QString NomClasse() const override { return QStringLiteral("tLLLinea"); }
    const tLLPropietats& Propietats() const override;
    tLLOrientacionLinea OrientacionLinea = tLLolHorizontal;
    tLLEstiloLinea EstiloLinea = tLLelSolido;
    qint32 GrosorLineaMm1000 = 300;
    qint32 ColorLinea = 0;
    bool LineaDePautat = false;
};

class tLLFigura : public tLLfItem {
public:
    explicit tLLFigura(tLLComponent* AOwner = nullptr);
    void Imprimir(tLLInforme& parInforme, QPainter* parCanvas, const tLLTamanyPlana& parEpaiDisponiblePlana, int parZoom,
                  bool parModusDisseny) override;
    void ExportaSerialitzat(tLLInforme& parInforme, const tLLTamanyPlana& parEspaiDisponiblePlana);
    QString NomClasse() const override { return QStringLiteral("tLLFigura"); }
    const tLLPropietats& Propietats() const override;
    qint32 GrosorLineaMm1000 = 300;
    qint32 ColorLinea = 0;
    tLLEstiloLinea EstiloLinea = tLLelSolido;
    tLLFiguraForma Forma = tLLfrcRectangulo;
    tLLFiguraRelleno Relleno = tLLrrcTransparente;
};

class tLLImagen : public tLLfItem {
public:
    explicit tLLImagen(tLLComponent* AOwner = nullptr);
    void Imprimir(tLLInforme& parInforme, QPainter* parCanvas, const tLLTamanyPlana& parEpaiDisponiblePlana, int parZoom,
                  bool parModusDisseny) override;
    void ExportaSerialitzat(tLLInforme& parInforme, const tLLTamanyPlana& parEspaiDisponiblePlana);
    // Loads the current record's picture through the program's hook; false when there is none.
    bool ImatgeVariableImprimeixValor(tLLInforme& parInforme);
    // The stored picture as a bitmap: bytes that are no picture give a 1 by 1 bitmap.
    QImage Bitmap() const;
    // A picture loaded for the current record (a variable picture), in place of the stored one.
    QImage ImatgeCarregada;
    QString NomClasse() const override { return QStringLiteral("tLLImagen"); }
    const tLLPropietats& Propietats() const override;
    QString TablaFichero;
    bool EsMetaFile = false;
    bool AjustarImagenAlMarco = true;
    QByteArray ImagenBinario;  // PNG bytes, kept as read
    QByteArray MetaFile;
};

class tLLCodigoBarras : public tLLfItem {
public:
    explicit tLLCodigoBarras(tLLComponent* AOwner = nullptr);
    void Imprimir(tLLInforme& parInforme, QPainter* parCanvas, const tLLTamanyPlana& parEpaiDisponiblePlana, int parZoom,
                  bool parModusDisseny) override;
    void OblidaExpressions() override {
        tLLfItem::OblidaExpressions();
        fFormula_NumExpressio = -1;
    }
    // The text encoded: the design sample, or the formula's value for the current record (empty: nothing).
    QString TextCodi(tLLInforme& parInforme, bool parModusDisseny);
    qint32 fFormula_NumExpressio = -1;
    qint32 fSQL_NumCamp = -1;
    QString NomClasse() const override { return QStringLiteral("tLLCodigoBarras"); }
    const tLLPropietats& Propietats() const override;
    QString Formula;
    tLLtTipoCodigoBarras TipoCodigoBarras = tLLtcbEAN13;
    bool MostrarTextoCodigo = true;
};

class tLLGrafico : public tLLfItem {
public:
    explicit tLLGrafico(tLLComponent* AOwner = nullptr);
    void Imprimir(tLLInforme& parInforme, QPainter* parCanvas, const tLLTamanyPlana& parEpaiDisponiblePlana, int parZoom,
                  bool parModusDisseny) override;
    // The chart's points for the current record: its query's first column (cut) and second (a number).
    void ConstrueixGrafica(tLLInforme& parInforme, bool parModusDisseny);
    QList<QPair<QString, double>> Punts;
    QString NomClasse() const override { return QStringLiteral("tLLGrafico"); }
    const tLLPropietats& Propietats() const override;
    QString SQL;
    tLLTipusGrafico TipoGrafico = tLLtg_Histograma;
    QStringList Textos;
    tLLAlineacion Alineacion = tLLaIzquierda;
    tLLFuente Fuente;
    tLLFuentoModoTexto FuenteModoTexto = tLL10cpi;
};

// The rich-text editor a rich-text page is held in: what letterheads ask of it.
class tLLEditorRTF {
public:
    virtual ~tLLEditorRTF() = default;
    // Whether the first header block holds any text.
    virtual bool TeMembrete() const = 0;
    // Puts a page's stored rich text as the header of the pages of that range (the whole text on one page,
    // no margins); false when the text cannot be read.
    virtual bool CopiaPaginaACapcalera(const QByteArray& parTextRTF, tLLRTFRangoPaginasMembrete parRang) = 0;
};

class tZ72DocumentRTF;
class tZ72PaginacioRTF;
class tLLImpressora;
class tLLExportPDF;

// A rich-text page of a mail-merge part (run in Llistats.Motor.FusioRTF.cpp).
class tLLRTF : public tLLComponent {
public:
    explicit tLLRTF(tLLComponent* AOwner = nullptr);
    ~tLLRTF() override;
    QString NomClasse() const override { return QStringLiteral("tLLRTF"); }
    const tLLPropietats& Propietats() const override;
    QString Titulo;
    QString FormulaCondicionImpresion;
    tLLRTFRangoPaginasMembrete RangoPaginasMembrete = tLLRTFRPM_Todas;
    qint32 IdiomaMembrete = 0;
    QByteArray Texto;  // the page's rich text, kept as read
    // The editor that holds the page while it prints or is designed; none until one is given or
    // EditorDisseny makes it.
    std::unique_ptr<tLLEditorRTF> RTF;
    // The page as designed: RTF when it is the engine's own editor, else read from Texto (again when
    // Texto changed); nullptr when Texto holds no readable rich text.
    tZ72DocumentRTF* DocumentDisseny();
    // The engine's own editor over the designed page, made when there is none; nullptr as above.
    tLLEditorRTF* EditorDisseny();
    // The merged copy for the current row (never shown).
    std::unique_ptr<tZ72DocumentRTF> RTFAmbMergeFet;
    std::unique_ptr<tZ72PaginacioRTF> PaginacioMerge;  // the merged copy laid out (repaginated with it)
    qint32 NumeroPaginaImpresa = 0;
    qint32 FormulaCondicionImpresion_NumExpressio = -1;
    qint32 PREGI_NumFormulesPreg = 0, PREGG_NumFormulesPreg = 0;
    qint32 IdxPREGUNTAINDIVIDUALaTractar = 0, IdxPREGUNTAGLOBALaTractar = 0;
    QList<PreguntesList> LlistaEditPreguntesINDIVIDUALS, LlistaEditPreguntesGLOBALS;
    // The question number attached to each merge field, by the field's place among the merge fields
    // of the page (empty: not a question).
    QStringList NumeroPreguntaCamps;
    // Pages of the merged copy (0 when there is none).
    int PaginesMerge() const;
    // Whether the editor's first header, or first footer, block holds text; parIndexHeaderFooter the
    // footer's place among the header and footer blocks (-1 when none).
    static bool TeMembrete(const tZ72DocumentRTF& parEditorRTF);
    static bool TePeu(const tZ72DocumentRTF& parEditorRTF, int& parIndexHeaderFooter);

private:
    std::unique_ptr<tZ72DocumentRTF> fDisseny;  // read from Texto when RTF is not the engine's
    QByteArray fTextoLlegit;
};

// A mail-merge part: for every row of its query (or pipe table) a merged copy of its pages.
class tLLFusionRTF : public tLLComponent {
public:
    explicit tLLFusionRTF(tLLComponent* AOwner = nullptr);
    ~tLLFusionRTF() override;
    QString NomClasse() const override { return QStringLiteral("tLLFusionRTF"); }
    const tLLPropietats& Propietats() const override;
    bool AcceptaFill(const QString& parClasse) const override { return parClasse == QLatin1String("tLLRTF"); }
    QString SQL;
    QString FormulaCondicionImpresion;

    std::unique_ptr<tLLAvaluador> Avaluador;
    tLLEstatProcesImpressio EstatProcesImpressio = tLLepi_Pendent;
    qint32 OffsetNumPlanaDocument = 1;
    qint32 fNumPlanaActual = 0;
    bool fCanviar_Zero_per_Blanc_a_Currency = false;
    bool fNoFerMaiMerge = false;
    QStringList fCampsNoCalFerMerge;
    dal::Connection* ConnexioSQL = nullptr;
    // The database context the settings and user variables and the engine macros come from.
    tZ72DadesDeThread* ThreadZ72Ptr = nullptr;
    std::function<void(tLLFusionRTF&, const tZ72Opcions&, tLLSalta)> FuncioFiltreNoSql;
    std::function<bool(tLLComponent&)> Previ;
    std::function<void(tZ72DocumentRTF&)> OnAdaptaRTFSegonsMerge;
    std::function<void(tLLFusionRTF&, MemoryTable*&, tLLSalta)> OnCarregaRegistresaTaulaPIPE;
    MemoryTable* fTaulaPIPE = nullptr;
    tZ72Opcions Opcions;
    tLLTipusDestiImpressio TipusDestiImpressio = tLLTDIPreview;
    tLLImpressora* Impressora = nullptr;
    tLLExportPDF* ExportPDF = nullptr;
    QIODevice* ExportStream = nullptr;

    bool InicialitzaImprimirFusionRTF(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions, QIODevice* parStreamDesti,
                                      tLLExportPDF* parExportPDF, tLLImpressora* parImpressora,
                                      tLLTipusDestiImpressio parTipusDestiImpressio);
    void IniciaExpressionsAvaluador();
    bool fSalta(tLLSalta parMoviment);
    bool ImprimirPlanaFusionRTF(int parNumPlana, QPainter* parCanvasPreview);
    void FinalitzaImprimirFusionRTF();
    bool Eof() const;
    int QuantitatRTF() const;
    tLLRTF* RTF(int parIndex) const;
    // The text of one merge field of the merged copy (its full name, its text as it stands).
    QString RTFMailMergeGetText2(const QString& parNomCamp, const QString& parTextActual);
    // Asks the print-time questions of a merged page in the questions window (message 1906 to the main
    // window, installed by the shell); empty: not asked.
    static inline std::function<void(tLLRTF&)> OnMostraPreguntesRTF;

private:
    struct DadesExecucio;
    std::unique_ptr<DadesExecucio> fDades;
    bool fDarrerMes = true;  // the last page produced has another after it
    void TancaDades();
    void RefaPagina(tLLRTF& parPagina, tLLSalta parMoviment);
    bool CondicioPagina(tLLRTF& parPagina);
    bool PasPlana(QPainter* parCanvas);
    bool VesAPlana(int parNumPlana);
    void PintaPlana(tLLRTF& parPagina, int parPlana, QPainter* parCanvas);
};

class tLLPDF : public tLLComponent {
public:
    explicit tLLPDF(tLLComponent* AOwner = nullptr);
    ~tLLPDF() override;
    QString NomClasse() const override { return QStringLiteral("tLLPDF"); }
    const tLLPropietats& Propietats() const override;
    QString Titulo;
    QString FormulaCondicionImpresion;
    QByteArray Contenido;  // the PDF file, kept as read

    tZ72Opcions Opcions;
    tLLTipusDestiImpressio TipusDestiImpressio = tLLTDIPreview;
    tLLExportPDF* ExportPDF = nullptr;
    tLLImpressora* Impressora = nullptr;
    tLLEstatProcesImpressio EstatProcesImpressio = tLLepi_Pendent;
    qint32 OffsetNumPlanaDocument = 1;
    qint32 fNumPlanaActual = 0;
    std::function<bool(tLLComponent&)> Previ;

    // Puts a copy of that file's pages in the part; false, the part unchanged, when the file is no readable PDF.
    bool ImportarPDF(const QString& parFn);
    // Writes the held PDF to that file; false when it cannot.
    bool ExportarPDF(const QString& parFn) const;
    // Pages of the held PDF (0 when it holds none or it cannot be read).
    int NumPagines() const;
    // The size of a page (from 0) in centimetres as it lies; an empty size when there is no such page.
    QSizeF MidaPaginaCm(int parPagina) const;
    bool InicialitzaImprimirPDF(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions, QIODevice* parStreamDesti,
                                tLLExportPDF* parExportPDF, tLLImpressora* parImpressora, tLLTipusDestiImpressio parTipusDestiImpressio);
    bool ImprimirPlanaPDF(int parNumPlana, QPainter* parCanvasPreview);
    void FinalitzaImprimirPDF() { EstatProcesImpressio = tLLepi_Finalitzat; }
    // Paints page parPagina (from 0) with the painter's origin at the sheet's corner, parPuntsPerPolzada
    // device units per inch; false when there is no such page.
    bool PintaPagina(QPainter& parPainter, int parPagina, double parPuntsPerPolzada) const;

private:
    struct Visor;
    mutable std::unique_ptr<Visor> fVisor;  // the PDF as read, made on first use
    mutable QByteArray fContingutLlegit;
    Visor* DonaVisor() const;
};

// Destinations that later printing code provides; a run to one of them without the object says so.
class tLLLlibreExportacio {
public:
    virtual ~tLLLlibreExportacio() = default;
    virtual int NumFulles() const = 0;
    virtual void AfegeixFulla(const QString& parNom) = 0;
    virtual void EscriuText(int parFila, int parColumna, const QString& parText) = 0;
    virtual void EscriuNumero(int parFila, int parColumna, double parValor) = 0;
    virtual void EscriuData(int parFila, int parColumna, double parDia) = 0;
    virtual void FormatColumna(int parColumna, const QString& parFormat) = 0;
    virtual QString FormatDeColumna(int parColumna) const = 0;
    virtual void AmpladaAutomatica(int parColumnes) = 0;
    virtual void MultiplicaAmplada(int parColumna, int parNumerador, int parDenominador) = 0;
    // Writes the workbook to its file; false when it could not.
    virtual bool Grava() = 0;
};

// A workbook in the xlsx format written to that file, its first sheet named so (made a valid sheet name).
std::unique_ptr<tLLLlibreExportacio> CreaLlibreExportacio(const QString& parFitxer, const QString& parNomPrimeraFulla);
// The same in the Excel 97-2003 format (at most 65,536 rows a sheet, texts of up to 255 characters a cell).
std::unique_ptr<tLLLlibreExportacio> CreaLlibreExportacioXls(const QString& parFitxer, const QString& parNomPrimeraFulla);
class tLLImpressora {
public:
    virtual ~tLLImpressora() = default;
    virtual QPainter* Canvas() = 0;
    virtual void NovaFulla() = 0;
    virtual const tLLPapel::Dispositiu& Dispositiu() const = 0;
    virtual bool ColorActiu() const = 0;
    // What a document's run sets on the printer before its job (paper numbers: 9 A4, 11 A5, 256 the user's).
    virtual void SetApaisada(bool parApaisada) = 0;
    virtual void SelectPaperFormat(int parValorID) = 0;
    // Sizes in hundredths of a centimetre.
    virtual void BuscaPaperFormat(int parValorID, double parAlto, double parAncho, bool parEsApaisat) = 0;
    virtual void SetTitol(const QString& parTitol) = 0;
    virtual int Copies() const = 0;
    virtual void SetCopies(int parCopies) = 0;
    virtual bool Printing() const = 0;
    virtual bool BeginDoc() = 0;
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
};
class tLLExportPDF {
public:
    virtual ~tLLExportPDF() = default;
    // Starts a page of that size and returns its painter, at 96 units per inch.
    virtual QPainter* IniciaPlana(double parAmpleCm, double parAltCm) = 0;
    virtual void AcabaPlana() = 0;
    // Ends the file (true when it was written) or throws it away.
    virtual bool Acaba() = 0;
    virtual void Avorta() = 0;
};

// A PDF written to a stream: fonts embedded, compressed, text kept as text; optionally encrypted so that it
// can be printed and copied but not changed.
std::unique_ptr<tLLExportPDF> CreaExportPDF(QIODevice* parStream, const QString& parTitol, bool parNoRectificable = false);

// The next page to print after parNumPlanes pages, by the page range option "{ImprimirRangoPaginas}"
// ("from-to"); -1 once the range is done.
int DonaSeguentPlanaDinsRang(int parNumPlanes, const tZ72Opcions& parOpcions);

// One banded report.
class tLLInforme : public tLLComponent {
public:
    explicit tLLInforme(tLLComponent* AOwner = nullptr);
    ~tLLInforme() override;
    QString NomClasse() const override { return QStringLiteral("tLLInforme"); }
    const tLLPropietats& Propietats() const override;
    bool AcceptaFill(const QString& parClasse) const override;

    std::unique_ptr<tLLVariables> Variables;
    tLLFondo* Fondo = nullptr;
    tLLBandas* Bandas = nullptr;
    tLLGrupos* Grupos = nullptr;
    tLLPapel Papel;
    QString SQL;
    QString FormulaCondicionImpresion;
    bool ImprimirMembretes = true;
    QString FormulaCondicionImpresionMembretes;

    // Run state.
    bool fArribatEOF = false;
    // The owner of the report's evaluator: report functions learn from it which report (and which
    // report language) they run in. Declared before the evaluator, so it outlives it.
    std::unique_ptr<QObject> fPropietariAvaluador;
    std::unique_ptr<tLLAvaluador> Avaluador;
    bool fArribatFiBD = false, ArribatRealmentFiBD = false;
    bool fHiHaHagutAlgunCanviDeGrupAmbImpressioPeuGrup = false;
    bool fHiHaPeuDeGrupPendentImprimirPaginaAnterior = false;
    qint32 NumeroIdioma = 1;
    tZ72Opcions Opcions;
    qint32 PREGI_NumFormulesPreg = 0;
    QList<PreguntesList> LlistaEditPreguntesINDIVIDUALS;
    dal::Connection* ConnexioSQL = nullptr;
    // Values of the statement's named parameters (a user's condition read by the expression grammar keeps its
    // literals apart); bound by name when the statement is opened.
    QVariantMap ParametresSQL;
    tZ72DadesDeThread* ThreadZ72Ptr = nullptr;  // SQL dialect of the adaptation steps; nullptr: none
    std::function<bool(tLLComponent&)> Previ;
    std::function<void(tLLInforme&, const tZ72Opcions&, tLLSalta)> FuncioFiltreNoSql;
    std::function<void(tLLInforme&)> InicialitzaSiCalCalculEspecialPADURE;
    std::function<void(tLLInforme&, const tZ72Opcions&, tLLSaltaEF)> CalculEspecialDocumentPADURE;
    // When set, the report reads a memory table that this fills instead of its query.
    std::function<void(tLLInforme&, MemoryTable*&, tLLSalta)> OnCarregaRegistresaTaulaPIPE;
    MemoryTable* fTaulaPIPE = nullptr;
    tLLTipusDestiImpressio TipusDestiImpressio = tLLTDIPreview;
    quint32 ExportXLSFilaActual = 0, ExportXLSColumnaActual = 0;
    qint32 ExportXLSColumnesCount = 0;
    tLLImpressora* Impressora = nullptr;
    tLLExportPDF* ExportPDF = nullptr;
    tLLLlibreExportacio* ExportXLS = nullptr;
    QIODevice* ExportStream = nullptr;
    bool ExportLineaPlena = false;
    // No formula of the report names an export width: its detail rows export at their own lengths, its
    // group and total rows under the detail's columns.
    bool SenseAmpladesExportacio = false;
    // The detail row's exported formulas in their column order (with no export widths): the titles, and
    // the columns the cells of group and total rows go under.
    std::vector<const tLLFormula*> ExportColumnesDetall;
    bool ExportTitolsEscrits = false;
    qint32 ExportCSVColumna = 0;  // fields written in the current CSV or text line
    bool ExportaAmbTitols() const;
    // The next cell goes to column parColumna: a spreadsheet moves there, a CSV or text line writes the
    // empty fields before it.
    void PosaColumnaExportacio(int parColumna);
    // The column titles above a sheet's first row: all of them once with no export widths, else the
    // title of parFormula at parColumna.
    void EscriuTitolsExportacio(const tLLFormula* parFormula, int parColumna);
    // A text cell at the current column (a label of a group or total row), parAmplada wide in a text line.
    void ExportaTextCella(const QString& parText, qint32 parAmplada);
    // An empty cell: a formula (parFormula) with nothing for the record keeps its column.
    void ExportaCellaBuida(qint32 parAmplada, const tLLFormula* parFormula = nullptr);
    qint32 OffsetNumPlanaDocument = 1;
    qint32 fNumPlanaActual = 0, fNumPlanaLlistat = 0;
    tLLEstatProcesImpressio EstatProcesImpressio = tLLepi_Pendent;
    qint32 fNumColumnaEtiquetaImprimint = 0;
    double fPosicioYCmPrimeraImpressioEtiquetaAPlana = -1;
    qint32 fNumEtiquetaASaltarAlPrincipi = 0;
    std::atomic<bool> fUsuariHaCancelatImpressio{false};
    tLLTamanyPlana fZonaPlanaOnImprimir;
    qint32 fFormulaCondicionImpresion_NumExpressio = -1;
    qint32 fFormulaCondicionImpresionMembretes_NumExpressio = -1;
    qint32 fNumBandaImprimint = -1;
    qint32 fUltimaBandaImpresa = 0;
    qint32 fNumGrupCanvi = 0;
    bool Pautat = false, PautatManual = false;
    QPainter* CanvasPautatPreview = nullptr;
    bool SeguentPautatGris = false;
    bool MembreteEnBlanc = false;
    double HeightCmOcupatPerImatgeAnterior = 0;
    bool CalFerTestSaltPlanaSiImatgeMassaGran = false;
    // Formulas that failed, each logged once per run ("item: error").
    QStringList ErrorsFormules;

    tLLDocument* Document() const;
    tLLBanda* AfegeixBanda(tLLTipoBanda parTipusBanda);
    tLLGrupo* AfegeixGrup();
    void CanviaNomGrup(tLLGrupo* parGrupACanviar, QString& parNouNomGrup);
    QString AdaptaExpressioSegonsOpcions(const QString& parExpressio);
    // Every formula item of the band list, in band and item order.
    std::vector<tLLFormula*> FormulesBandes() const;
    void RegistraErrorFormula(const tLLComponent& parItem, const QString& parError);

    // The run.
    bool InicialitzaImprimirInforme(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions,
                                    tLLTipusDestiImpressio parTipusDestiImpressio, tLLImpressora* parImpressora,
                                    tLLExportPDF* parExportPDF, tLLLlibreExportacio* parExportXLS, QIODevice* parStreamDesti);
    void IniciaExpressionsAvaluador(bool parAlliveraQuery);
    bool fSalta(tLLSalta parMoviment);
    bool LlegeixSeguentRegistre();
    // A field of the current record: from the program-filled work table first, then the query's rows;
    // false when neither has it.
    bool ValorCampRegistreActual(const QString& parCamp, QVariant& parValor) const;
    void InicialitzaSumes(int parMode, const QString& parNomGrup);
    void AcumulaSumes();
    void BuidaUltimsTextos();
    void FinalitzaImprimirInforme();

    // The pages.
    bool ImprimirPlanaInforme(int parNumPlana, QPainter* parCanvasPreview, QPainter* parCanvasPautatPreview);
    bool AvancaFinsPlana(int parPlana);
    bool ImprimeixPlana(QPainter* parCanvas);
    bool ImprimeixBandesCos(QPainter* parCanvas);
    const tLLPapel::Dispositiu* DispositiuImpressora() const;
    void EscriuExport(const QByteArray& parBytes);
    // The band being printed goes out whole but clipped (it is taller than an empty page).
    bool ForcaImpressioRetallada() const;

private:
    struct DadesExecucio;
    std::unique_ptr<DadesExecucio> fDades;  // query, its rows and the saved position
    bool fDarrerResultatPlana = false;
    bool ObreDades();
    // Whether the report's query gives any row (a program-filled table is taken to have some).
    bool TeDades();
    void RegistraFuncionsInforme();
    void AfegeixIdentificadorsFormules();
    void AvancaCursorSiCal(bool parFinalDades);
    // FormulesBandes as last taken, taken again only when a band or an item is not the one it was
    // taken from: the run asks for them at every row and every group.
    const std::vector<tLLFormula*>& FormulesBandesGuardades();
};

class tLLDocument : public tLLComponent {
public:
    explicit tLLDocument(tLLComponent* AOwner = nullptr);
    ~tLLDocument() override;
    QString NomClasse() const override { return QStringLiteral("tLLDocument"); }
    const tLLPropietats& Propietats() const override;
    bool AcceptaFill(const QString& parClasse) const override;

    std::unique_ptr<tLLVariables> Variables;
    tZ72DadesDeThread* ThreadZ72Ptr = nullptr;
    QObject* FinestraPreview = nullptr;
    QDateTime DataUsuari;
    QVariant DecimalsPreuUnitariPADURE, DecimalsQuantitatPADURE;
    qint32 fNumPlanaDocument = 0;
    tZ72Opcions Opcions;
    QString CondicionFiltroUsuario;
    qint32 Copias = 0;
    quint32 ExportNumLineaExportada = 0;

    int NumInformes() const;
    tLLInforme* Informe(int parIndex) const;  // among the reports only

    // The run: its destination and what it writes to.
    dal::Connection* ConnexioSQL = nullptr;
    tLLImpressora* Impressora = nullptr;
    bool OwnsImpressora = false;
    std::unique_ptr<tLLImpressora> ImpressoraPropia;  // the printer the document owns, when it does
    std::unique_ptr<tZ72DadesDeThread> ThreadPropi;   // a database context the document owns (a queued job's)
    tLLTipusDestiImpressio TipusDestiImpressio = tLLTDIPreview;
    std::unique_ptr<tLLExportPDF> ExportPDFDocument;
    std::unique_ptr<tLLLlibreExportacio> ExportXLSDocument;
    QIODevice* ExportStream = nullptr;
    bool fCalAlliverarExportStream = false;
    QString NomFitxerExportat;
    // Why the last export file could not be written whole (the earlier file of that name is kept); empty
    // when it was written, or when there was nothing to write.
    QString ErrorExportacio;
    std::function<bool(tLLComponent&)> Previ;
    std::unique_ptr<QObject> ClasseDefLlista;  // the report definition that built the document

    // Printer and preview destinations.
    bool InicialitzaImprimir(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions,
                             tLLTipusDestiImpressio parTipusDestiImpressio, tLLImpressora* parImpressora);
    // Destinations from PDF on; without a stream the file is named by "{NombreFicheroExportacion}" or the
    // export dialog.
    bool InicialitzaImprimir(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions,
                             tLLTipusDestiImpressio parTipusDestiImpressio, QIODevice* parStream);
    int DonaSeguentPlanaaImprimir() const;
    bool ImprimirPlana(int parNumPlana, QPainter* parCanvasPreview, QPainter* parCanvasPautatPreview);
    bool EstaTotImpres();
    void FinalitzaImprimir();
    int NumPlanaDocument() const { return fNumPlanaDocument; }
    bool UsuariHaCancelatImpressio() const { return fCancelat.load(); }
    // From any thread: every report stops at its next page.
    void SetUsuariHaCancelatImpressio(bool parCancelat);

    // Print-time question answers through the option list.
    void AfegeixPreguntes_a_Opcions(tZ72Opcions& parOpcions, QList<PreguntesList>& parLlistaEditPreguntesINDIVIDUALS,
                                    QList<PreguntesList>& parLlistaEditPreguntesGLOBALS);
    void ObtePreguntes_de_Opcions(const tZ72Opcions& parOpcions);
    void EmplenaLlistesEditPreguntes(QList<PreguntesList>& parLlistaEditPreguntesINDIVIDUALS,
                                     QList<PreguntesList>& parLlistaEditPreguntesGLOBALS) const;

    // Where values with a preview were drawn: one entry per value, the frame in device pixels, the table
    // number and the record's key. The current page's lists are emptied at the start of each page; the
    // preview keeps its own copy of the page on screen. Made on first use.
    struct tLLLlistesCamps {
        QList<int> ValorsLeft, ValorsTop, ValorsRight, ValorsBottom, Taula;
        QStringList Clau;
        int Count() const { return int(Clau.size()); }
        void Buida();
    };
    std::unique_ptr<tLLLlistesCamps> cLlistaCamps, vLlistaCamps;
    tLLLlistesCamps& LlistesCampsPlana();
    // The start of a page: the current page's value areas are forgotten.
    void IniciaPlanaLlistesCamps();

private:
    std::atomic<bool> fCancelat{false};
    QString fFitxerLlibreTemporal;
    bool InicialitzaComu(dal::Connection* parConnexioSQL, const tZ72Opcions& parOpcions, tLLTipusDestiImpressio parDesti);
    bool IniciaPart(tLLInforme& parInforme);
    bool IniciaPart(tLLComponent& parPart);
    void ReiniciaPart(int parPosicio);
    int DonaPrimeraPlanaSeguentPart(int parPosicio) const;
    void OblidaSortides();
};

// The export file dialog, installed by the program's dialogs: the stream of the file created (owned by the
// caller), its name, the destination and page range chosen; false when the user cancels.
using tLLDemanaFitxerExportacio = std::function<bool(std::unique_ptr<QIODevice>& parStream, QString& parNomFitxer,
                                                     tLLTipusDestiImpressio& parDesti, QString& parRang,
                                                     const QList<tLLTipusDestiImpressio>& parPermesos, bool parFacturae)>;
extern tLLDemanaFitxerExportacio OnDemanaFitxerExportacio;
bool DemanaFitxerExportacio(std::unique_ptr<QIODevice>& parStream, QString& parNomFitxer, tLLTipusDestiImpressio& parDesti,
                            QString& parRang, const QList<tLLTipusDestiImpressio>& parPermesos, bool parFacturae);

// Loads the picture of the report's current record from the table named into the item's ImatgeCarregada;
// true when there is one. Installed by the program at start; empty: variable pictures never print.
using tLLOnImatgeVariable = std::function<bool(tZ72DadesDeThread*, const QString&, tLLImagen&, tLLInforme&)>;
extern tLLOnImatgeVariable OnImatgeVariable;

// Hooks the program installs once at start; empty: not called.
// After a report's own functions are registered (a report inside a document only), and after its data
// has been opened on the first record: the report's evaluator and the document's thread context.
using tLLHookAvaluadorInforme = std::function<void(tLLAvaluador&, tZ72DadesDeThread*)>;
extern tLLHookAvaluadorInforme OnRegistraFuncionsAvaluador;
extern tLLHookAvaluadorInforme OnDadesInformeObertes;
// The report that owns an evaluator (the hooks' way back to it); nullptr outside a report.
tLLInforme* InformeDeLAvaluador(const tLLAvaluador& parAvaluador);
// The preview's hint: (expression text, value, evaluator, out key, cached table number) -> whether the value
// refers to a record that has a preview.
using tLLFuncioHintAPreviewText = std::function<bool(const QString&, const QVariant&, tLLAvaluador&, QVariant&, qint32&)>;
extern tLLFuncioHintAPreviewText FuncioHintAPreviewText;

// The kind of formula value that shows a field of that kind: money, memo, date, time, number, else text.
tLLTipoCampoFormula ConverteixTipusDadaATipoCampo(int parTipusDada);
// A paged device's whole sheet and its printable area in twips.
QSize DonaMidaFisicaPlana(const QPagedPaintDevice& parDispositiu);
QSize DonaMidaImprimiblePlana(const QPagedPaintDevice& parDispositiu);

// The current thread's program decimal separator ("," in Spain); tests may set another.
QChar SeparadorDecimalPrograma();
void PosaSeparadorDecimalPrograma(QChar parSeparador);
