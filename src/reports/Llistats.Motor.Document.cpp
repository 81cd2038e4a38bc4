/*
 * Builds the object model of a report document: a tree of components in which each class has a
 * table of properties, so that its members can be read and written by name. CreaComponentRegistrat
 * makes a part from its class name, InsereixComponent hands it to its owner, and BuscaPropietat
 * finds the entry whose Llegeix and Escriu reach the member. On that tree rest the paper sizes,
 * the print conditions and the editing of bands and groups. Property tables are built once and
 * shared by the objects of a class, while expression numbers are cached in each object until
 * OblidaExpressions drops them.
 */
#include "Llistats.Motor.Document.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.TipusDada.h"

#include <QPagedPaintDevice>

#include "Llistats.Motor.Avaluador.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace llnoms {
// Each expansion defines a function whose list is made on the first call and lives until the
// program ends. The property tables keep bare pointers to these lists in Identificadors, so the
// lists must not be temporaries. Making them on demand also avoids any dependence on the order in
// which globals are initialised.
#define LL_NOMS(fn, ...)                          \
    const QStringList& fn() {                     \
        static const QStringList noms{__VA_ARGS__}; \
        return noms;                              \
    }
// The position of a name is the value of its enumerator: tLLTB_Detalle is 4 and its name stands at
// index 4. An enumerator added or moved in the header must be added or moved here at the same
// place, for this list and those below. The compiler does not check it, and a shift would misname
// the values after it.
LL_NOMS(TipoBanda, "tLLTB_MembretePagina", "tLLTB_InicioInforme", "tLLTB_CabeceraPagina", "tLLTB_CabeceraGrupo",
        "tLLTB_Detalle", "tLLTB_PieGrupo", "tLLTB_FinalInforme", "tLLTB_PiePagina")
LL_NOMS(PapelMedida, "tLLTP_NoForzado", "tLLTP_DefUsuario", "tLLTP_DINA4", "tLLTP_DINA5")
LL_NOMS(PapelOrientacion, "tLLTO_NoForzado", "tLLTO_Vertical", "tLLTO_Apaisado")
LL_NOMS(TipoCampo, "tLLtcpCaracter", "tLLtcpNumerico", "tLLtcpMonedaPrograma", "tLLtcpFecha", "tLLtcpHora",
        "tLLtcpMemorandum")
LL_NOMS(TipoSuma, "tLLTipoSumaFormulaNO", "tLLTipoSumaFormulaGENERAL", "tLLTipoSumaFormulaPAGINA",
        "tLLTipoSumaFormulaGRUPO")
LL_NOMS(Rotacion, "tLLr0", "tLLr90", "tLLr180", "tLLr270")
LL_NOMS(Alineacion, "tLLaIzquierda", "tLLaDerecha", "tLLaCentrado", "tLLaJustificado")
LL_NOMS(FuenteModoTexto, "tLL5cpi", "tLL6cpi", "tLL10cpi", "tLL12cpi", "tLL15cpi", "tLL17cpi", "tLL20cpi")
LL_NOMS(RecortarTexto, "tLLRtSi", "tLLRtNo", "tLLRtAjustarFuente")
LL_NOMS(EstiloLinea, "tLLelSolido", "tLLelTrazos", "tLLelPuntos", "tLLelTrazoPunto", "tLLelTrazoPuntoPunto")
LL_NOMS(OrientacionLinea, "tLLolHorizontal", "tLLolVertical", "tLLolDiagonal", "tLLolContraDiagonal")
LL_NOMS(FiguraForma, "tLLfrcRectangulo", "tLLfrcRectanguloRedondeado", "tLLfrcCirculo")
LL_NOMS(FiguraRelleno, "tLLrrcTransparente", "tLLrrcRelleno", "tLLrrcLineasH", "tLLrrcLineasV", "tLLrrcLineasD1",
        "tLLrrcLineasD2", "tLLrrcRejilla", "tLLrrcRejillaD")
LL_NOMS(TipoCodigoBarras, "tLLtcbEAN8", "tLLtcbEAN13", "tLLtcbEAN128", "tLLtcbCode39Std", "tLLtcbCode39Ext",
        "tLLtcbCode93Std", "tLLtcbCode93Ext", "tLLtcbCode128", "tLLtcbInterleaved25", "tLLtcbInterleaved25Industrial",
        "tLLtcbInterleaved25Matriz", "tLLtcbCodabarr", "tLLtcbUPCA", "tLLtcbUPCE0", "tLLtcbUPCE1", "tLLtcbCodePostNet",
        "tLLtcbPDF417", "tLLtcbQR")
LL_NOMS(TipoGrafico, "tLLtg_Histograma", "tLLtg_Histograma_H", "tLLtg_Tarta", "tLLtg_Lineas")
LL_NOMS(RangoPaginasMembrete, "tLLRTFRPM_Todas", "tLLRTFRPM_1", "tLLRTFRPM_2_N")
LL_NOMS(EstilsFont, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
#undef LL_NOMS
}  // namespace llnoms

// 29.7 cm is 16837.8 twips and gives 16838; 21.0 cm is 11905.51 and gives 11906. nearbyint follows
// the current rounding mode, which by default takes exact halves to the even number.
int ConverteixCmATwips(double parCm) { return int(std::nearbyint(parCm * 1440.0 / 2.54)); }
double ConverteixTwipsACm(int parTwips) { return parTwips * 2.54 / 1440.0; }

// Maps the type code of a data field to the type a formula prints with. tSubcompte counts as a
// number, and a code without a case of its own prints as characters.
tLLTipoCampoFormula ConverteixTipusDadaATipoCampo(int t) {
    switch (t) {
    case tMoneda: return tLLtcpMonedaPrograma;
    case tMemorandum: return tLLtcpMemorandum;
    case tData: return tLLtcpFecha;
    case tHora: return tLLtcpHora;
    case tNumeric:
    case tNumericPositiu:
    case tSubcompte: return tLLtcpNumerico;
    default: return tLLtcpCaracter;
    }
}

namespace {
// Rounds to whole millimetres first and then drops the fraction of a twip: 210 mm gives 3024000 /
// 254 = 11905. This can be one twip less than ConverteixCmATwips, which gives 11906 for 21.0 cm,
// so the two results should not be compared for equality. The product is made in 64 bits so that
// large sheets cannot overflow an int.
QSize MmATwips(const QSizeF& mm) { return QSize(int(qint64(std::lround(mm.width())) * 14400 / 254), int(qint64(std::lround(mm.height())) * 14400 / 254)); }
}  // namespace
// The full sheet as the layout holds it, with orientation applied and margins ignored.
QSize DonaMidaFisicaPlana(const QPagedPaintDevice& d) { return MmATwips(d.pageLayout().fullRect(QPageLayout::Millimeter).size()); }
// The sheet less the margins of the layout; in Qt's full page mode the margins are not taken off
// and both sizes agree.
QSize DonaMidaImprimiblePlana(const QPagedPaintDevice& d) { return MmATwips(d.pageLayout().paintRect(QPageLayout::Millimeter).size()); }

namespace {
// Each thread has its own separator and starts with a comma. A thread that needs another must call
// PosaSeparadorDecimalPrograma itself, as a value set in one thread is not seen in the others.
thread_local QChar tSeparadorDecimal = u',';

using K = tLLTipusPropietat;

// A stored property read and written through a member of class C (or of a base of it).
template <class C, class MP>
tLLPropietat Camp(const char* nom, K tipus, QVariant defecte, MP membre, const QStringList* ids = nullptr) {
    // The accessors below capture the member pointer by value and receive the component when
    // called, so a single entry serves all objects of the class and stays valid after this
    // function returns.
    tLLPropietat p;
    p.Nom = QString::fromLatin1(nom);
    p.Tipus = tipus;
    p.Defecte = std::move(defecte);
    p.Identificadors = ids;
    p.Llegeix = [membre](const tLLComponent& c) -> QVariant {
        // The cast is not checked at run time: an entry may be used only with a component of the
        // class whose table it came from. BuscaPropietat keeps to this when it is called on the
        // component itself.
        const auto& v = static_cast<const C&>(c).*membre;
        using M = std::remove_cvref_t<decltype(v)>;
        // Enumerations travel as int, so code that handles the variant needs no knowledge of the
        // enumeration's type; Identificadors supplies the names.
        if constexpr (std::is_enum_v<M>) return QVariant(int(v));
        else return QVariant::fromValue(v);
    };
    p.Escriu = [membre](tLLComponent& c, const QVariant& v) {
        auto& camp = static_cast<C&>(c).*membre;
        using M = std::remove_cvref_t<decltype(camp)>;
        // The number is taken as it comes, with no range check, and a variant that does not
        // convert gives 0, the first enumerator. For other types a failed conversion yields an
        // empty or zero value instead of an error.
        if constexpr (std::is_enum_v<M>) camp = M(v.toInt());
        else camp = v.value<M>();
    };
    return p;
}

// A property of an owned font ("Fuente.Name"): always written, as fonts have no defaults.
template <class C>
void AfegeixFont(tLLPropietats& ps, tLLFuente C::*font) {
    // Reaches the member in two steps, first the font inside the component and then the field
    // inside the font, which a single member pointer as used by Camp cannot express. Defecte stays
    // an invalid QVariant.
    auto prop = [&](const char* nom, K tipus, auto membre, const QStringList* ids = nullptr) {
        tLLPropietat p;
        p.Nom = QStringLiteral("Fuente.") + QString::fromLatin1(nom);
        p.Tipus = tipus;
        p.Identificadors = ids;
        p.Llegeix = [font, membre](const tLLComponent& c) {
            return QVariant::fromValue((static_cast<const C&>(c).*font).*membre);
        };
        p.Escriu = [font, membre](tLLComponent& c, const QVariant& v) {
            auto& camp = (static_cast<C&>(c).*font).*membre;
            camp = v.value<std::remove_reference_t<decltype(camp)>>();
        };
        ps.push_back(std::move(p));
    };
    prop("Charset", K::Charset, &tLLFuente::Charset);
    prop("Color", K::Color, &tLLFuente::Color);
    prop("Height", K::Enter, &tLLFuente::Height);
    prop("Name", K::Text, &tLLFuente::Name);
    // A set and not a single choice: the list gives the names of the possible members, several of
    // which may apply together.
    prop("Style", K::Conjunt, &tLLFuente::Style, &llnoms::EstilsFont());
}

template <class C>
void AfegeixCondicio(tLLPropietats& ps) {
    // FormulaCondicionImpresion is put first in the table of the item classes that call this,
    // ahead of their own properties.
    ps.push_back(Camp<C>("FormulaCondicionImpresion", K::Text, QString(), &C::FormulaCondicionImpresion));
}
template <class C>
void AfegeixMarc(tLLPropietats& ps, bool ambRotacio) {
    // These defaults are those of the table, not the size of a new item: the item constructors set
    // sizes such as 2.0 by 0.5 cm, while the default here is 0.0 for all four measures.
    ps.push_back(Camp<C>("LeftCm", K::Real, 0.0, &C::LeftCm));
    ps.push_back(Camp<C>("TopCm", K::Real, 0.0, &C::TopCm));
    ps.push_back(Camp<C>("HeightCm", K::Real, 0.0, &C::HeightCm));
    ps.push_back(Camp<C>("WidthCm", K::Real, 0.0, &C::WidthCm));
    // Lines and figures pass false and so have no stored rotation; the other items pass true.
    if (ambRotacio) ps.push_back(Camp<C>("Rotacion", K::Enumerat, int(tLLr0), &C::Rotacion, &llnoms::Rotacion()));
    // By default an item is anchored to the top and left and free at the bottom and right.
    ps.push_back(Camp<C>("AnclajeT", K::Boolea, true, &C::AnclajeT));
    ps.push_back(Camp<C>("AnclajeL", K::Boolea, true, &C::AnclajeL));
    ps.push_back(Camp<C>("AnclajeB", K::Boolea, false, &C::AnclajeB));
    ps.push_back(Camp<C>("AnclajeR", K::Boolea, false, &C::AnclajeR));
}

// Must name the same classes as CreaComponentRegistrat tests for. A class added to one and not to
// the other would be announced but not created, or created but not announced.
const QStringList kClasses{"tLLDocument", "tLLInforme", "tLLRTF", "tLLFusionRTF", "tLLPDF", "tLLBandas",
                           "tLLBanda", "tLLFondo", "tLLGrupos", "tLLGrupo", "tLLFormula", "tLLEtiqueta",
                           "tLLLinea", "tLLFigura", "tLLImagen", "tLLCodigoBarras", "tLLGrafico"};
// The classes a band takes as children. A new kind of item must be added here too, or
// tLLBanda::AcceptaFill will refuse it.
const QStringList kItems{"tLLFormula", "tLLEtiqueta", "tLLLinea", "tLLFigura", "tLLImagen", "tLLCodigoBarras",
                         "tLLGrafico"};
}  // namespace

QChar SeparadorDecimalPrograma() { return tSeparadorDecimal; }
void PosaSeparadorDecimalPrograma(QChar parSeparador) { tSeparadorDecimal = parSeparador; }

// ---- Components ----

tLLComponent::tLLComponent(tLLComponent* AOwner) {
    (void)AOwner;  // ownership is taken by InsereixComponent
}
// When this runs, the members of the derived class are already gone. A class whose children need
// those members while they are freed must free them in its own destructor, as tLLDocument does.
tLLComponent::~tLLComponent() {
    // Children go last first, as an owner frees them.
    while (!fFills.empty()) fFills.pop_back();
}
const tLLPropietats& tLLComponent::Propietats() const {
    static const tLLPropietats cap;
    return cap;
}
// A class takes no children unless it overrides this. The test is by class name and has to be
// asked for: InsereixComponent does not call it.
bool tLLComponent::AcceptaFill(const QString&) const { return false; }
int tLLComponent::IndexDe(const tLLComponent* parFill) const {
    // From the last: owners free and take out their children last first, so each is found at once
    // and freeing a document stays linear in its parts.
    for (size_t i = fFills.size(); i-- > 0;)
        if (fFills[i].get() == parFill) return int(i);
    return -1;
}
// Takes ownership and returns a plain pointer for further use. That pointer survives later
// insertions and moves, because the list shifts the owning pointers and not the components.
// parFill must not be null.
tLLComponent* tLLComponent::InsereixComponent(std::unique_ptr<tLLComponent> parFill) {
    parFill->fOwner = this;
    fFills.push_back(std::move(parFill));
    return fFills.back().get();
}
// Destroys the child and moves later ones down by one index, so a loop that frees several should
// run from the end. A component that is not a direct child is left alone.
void tLLComponent::AlliberaComponent(tLLComponent* parFill) {
    const int i = IndexDe(parFill);
    if (i >= 0) fFills.erase(fFills.begin() + i);
}
// Like AlliberaComponent, but the child lives on and the caller becomes its owner. Its fOwner is
// cleared so that it does not point to a parent it no longer has. Returns null if parFill is not a
// direct child.
std::unique_ptr<tLLComponent> tLLComponent::TreuComponent(tLLComponent* parFill) {
    const int i = IndexDe(parFill);
    if (i < 0) return nullptr;
    auto p = std::move(fFills[size_t(i)]);
    fFills.erase(fFills.begin() + i);
    p->fOwner = nullptr;
    return p;
}
// parA is the position the child has once the move is done. With children A B C D, moving 0 to 2
// leaves B C D after the removal and then B C A D. An invalid parDe does nothing.
void tLLComponent::MouComponent(int parDe, int parA) {
    if (parDe == parA || parDe < 0 || parDe >= ComponentCount()) return;
    auto p = std::move(fFills[size_t(parDe)]);
    fFills.erase(fFills.begin() + parDe);
    // The clamp comes after the removal, so the count is one less and a parA equal to it appends
    // at the end. Clamping earlier would allow an insertion point beyond the list.
    parA = std::clamp(parA, 0, ComponentCount());
    fFills.insert(fFills.begin() + parA, std::move(p));
}
// Searches the table of the object's real class, as Propietats is virtual, and ignores case.
// Nested members go by their full name, so "papel.tipo" finds "Papel.Tipo". The tables are static,
// so the pointer returned does not expire with the component.
const tLLPropietat* tLLComponent::BuscaPropietat(const QString& parNom) const {
    for (const auto& p : Propietats())
        if (p.Nom.compare(parNom, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const QStringList& ClassesRegistrades() { return kClasses; }

// The name must match in case, unlike the names of properties. The new component has no owner
// until InsereixComponent takes it, and an unknown name gives null, which the caller must test.
std::unique_ptr<tLLComponent> CreaComponentRegistrat(const QString& c) {
    if (c == QLatin1String("tLLDocument")) return std::make_unique<tLLDocument>();
    if (c == QLatin1String("tLLInforme")) return std::make_unique<tLLInforme>();
    if (c == QLatin1String("tLLRTF")) return std::make_unique<tLLRTF>();
    if (c == QLatin1String("tLLFusionRTF")) return std::make_unique<tLLFusionRTF>();
    if (c == QLatin1String("tLLPDF")) return std::make_unique<tLLPDF>();
    if (c == QLatin1String("tLLBandas")) return std::make_unique<tLLBandas>();
    if (c == QLatin1String("tLLBanda")) return std::make_unique<tLLBanda>();
    if (c == QLatin1String("tLLFondo")) return std::make_unique<tLLFondo>();
    if (c == QLatin1String("tLLGrupos")) return std::make_unique<tLLGrupos>();
    if (c == QLatin1String("tLLGrupo")) return std::make_unique<tLLGrupo>();
    if (c == QLatin1String("tLLFormula")) return std::make_unique<tLLFormula>();
    if (c == QLatin1String("tLLEtiqueta")) return std::make_unique<tLLEtiqueta>();
    if (c == QLatin1String("tLLLinea")) return std::make_unique<tLLLinea>();
    if (c == QLatin1String("tLLFigura")) return std::make_unique<tLLFigura>();
    if (c == QLatin1String("tLLImagen")) return std::make_unique<tLLImagen>();
    if (c == QLatin1String("tLLCodigoBarras")) return std::make_unique<tLLCodigoBarras>();
    if (c == QLatin1String("tLLGrafico")) return std::make_unique<tLLGrafico>();
    return nullptr;
}

// ---- Paper ----

double tLLPapel::AltoCmVertical(const Dispositiu* d) const {
    // Height of the sheet held upright, whatever the orientation in use; AltoCm applies that
    // afterwards.
    switch (Tipo) {
    case tLLTP_DefUsuario: return AltoDefUsuarioCm;
    case tLLTP_DINA4: return 29.7;
    case tLLTP_DINA5: return 21.0;
    default:
        if (d == nullptr) return 29.7;
        // A landscape device reports its sheet already turned, so its width is the upright height.
        // With a width of 16838 and a height of 11906 twips this gives about 29.7 cm, and
        // AnchoCmVertical takes the other measure.
        return ConverteixTwipsACm(d->Apaisat ? d->AmpleFisicTwips : d->AltFisicTwips);
    }
}
double tLLPapel::AnchoCmVertical(const Dispositiu* d) const {
    switch (Tipo) {
    case tLLTP_DefUsuario: return AnchoDefUsuarioCm;
    case tLLTP_DINA4: return 21.0;
    case tLLTP_DINA5: return 14.85;
    default:
        if (d == nullptr) return 21.0;
        return ConverteixTwipsACm(d->Apaisat ? d->AltFisicTwips : d->AmpleFisicTwips);
    }
}
// An orientation forced by the report wins over the device. Without either, the sheet is vertical.
tLLEnumPapelOrientacion tLLPapel::Orientacion(const Dispositiu* d) const {
    if (OrientacionInforme != tLLTO_NoForzado) return OrientacionInforme;
    return d != nullptr && d->Apaisat ? tLLTO_Apaisado : tLLTO_Vertical;
}
// Swaps the upright measures for landscape: A4 gives 21.0 cm high here and 29.7 cm wide in
// AnchoCm. The swap applies to a user-defined size as well, so its two measures must be given for
// the upright sheet.
double tLLPapel::AltoCm(const Dispositiu* d) const {
    return Orientacion(d) == tLLTO_Apaisado ? AnchoCmVertical(d) : AltoCmVertical(d);
}
double tLLPapel::AnchoCm(const Dispositiu* d) const {
    return Orientacion(d) == tLLTO_Apaisado ? AltoCmVertical(d) : AnchoCmVertical(d);
}
// Derives right and bottom as what is left of the sheet after the offset and the printable area.
// With a width of 11906 twips, an offset of 240 and 11426 printable, the right margin is 240
// twips, about 0.42 cm. Without a device all margins are zero.
tLLMargenesCm tLLPapel::MargesFisicsImpressoraCm(const Dispositiu* d) {
    tLLMargenesCm m;
    if (d == nullptr) return m;
    const int left = d->OffsetXTwips, top = d->OffsetYTwips;
    // Offset and printable width may add up to more than the sheet; the margin is then 0 and not
    // negative.
    const int right = std::max(0, d->AmpleFisicTwips - left - d->AmpleImprimibleTwips);
    const int bottom = std::max(0, d->AltFisicTwips - top - d->AltImprimibleTwips);
    m.IzquierdoCm = ConverteixTwipsACm(left);
    m.SuperiorCm = ConverteixTwipsACm(top);
    m.DerechoCm = ConverteixTwipsACm(right);
    m.InferiorCm = ConverteixTwipsACm(bottom);
    return m;
}

// ---- Items and bands ----

bool tLLfItem::AvaluaCondicionImpresion(tLLInforme& parInforme) {
    // Prints unless the condition clearly says no: an empty condition, a missing evaluator, an
    // error or a result that is not a Bool all count as true. A numeric 0 therefore does not hide
    // the item.
    if (FormulaCondicionImpresion.trimmed().isEmpty()) return true;
    if (parInforme.Avaluador == nullptr) return true;
    try {
        // A negative number means not compiled yet. The expression is compiled on first use and
        // its number reused for later rows. If Compila throws, the number stays negative and the
        // next call tries again. The number belongs to this evaluator, so OblidaExpressions must
        // run before another is used.
        if (FormulaCondicionImpresion_NumExpressio < 0)
            FormulaCondicionImpresion_NumExpressio =
                parInforme.Avaluador->Compila(parInforme.AdaptaExpressioSegonsOpcions(FormulaCondicionImpresion));
        parInforme.Avaluador->Avalua(FormulaCondicionImpresion_NumExpressio);
        const QVariant r = parInforme.Avaluador->Resultat(FormulaCondicionImpresion_NumExpressio);
        // The type is tested first because toBool would turn numbers and texts into an answer of
        // their own.
        return r.typeId() == QMetaType::Bool ? r.toBool() : true;
    } catch (...) {
        return true;
    }
}

// Default painting: fills the item's frame with ColorFondo and nothing more. The frame is worked
// out in whole twips, scaled by the zoom percentage and then turned into device units. An edge at
// 2.54 cm is 1440 twips, 720 at zoom 50, and 48 units at 96 dots per inch.
void tLLfItem::Imprimir(tLLInforme&, QPainter* parCanvas, const tLLTamanyPlana& z, int parZoom, bool) {
    if (parCanvas == nullptr) return;
    const double ppp = parCanvas->device()->logicalDpiX();
    // Horizontal and vertical resolution are read apart, as a device may have different ones.
    const double pppY = parCanvas->device()->logicalDpiY();
    const int left = ConverteixCmATwips(z.LeftCm + LeftCm) * parZoom / 100;
    const int top = ConverteixCmATwips(z.TopCm + TopCm) * parZoom / 100;
    const int right = left + ConverteixCmATwips(WidthCm) * parZoom / 100;
    const int bottom = top + ConverteixCmATwips(HeightCm) * parZoom / 100;
    const QRectF r(QPointF(left * ppp / 1440.0, top * pppY / 1440.0), QPointF(right * ppp / 1440.0, bottom * pppY / 1440.0));
    // The colour holds red in its lowest byte, then green, then blue, the reverse of QRgb:
    // 0x0000FF is red. Passing the number straight to QColor would swap red and blue.
    parCanvas->fillRect(r, QColor(ColorFondo & 0xFF, (ColorFondo >> 8) & 0xFF, (ColorFondo >> 16) & 0xFF));
}

tLLBanda::tLLBanda(tLLComponent* AOwner) : tLLfItem(AOwner) {}

bool tLLBanda::AcceptaFill(const QString& c) const { return kItems.contains(c); }

const tLLPropietats& tLLBanda::Propietats() const {
    static const tLLPropietats ps = [] {
        // Bands store a height and a width but no position, anchors or rotation, so AfegeixMarc is
        // not used here.
        tLLPropietats p;
        using B = tLLBanda;
        p.push_back(Camp<B>("FormulaCondicionImpresion", K::Text, QString(), &B::FormulaCondicionImpresion));
        p.push_back(Camp<B>("FormulaNumeroReimpresiones", K::Text, QString(), &B::FormulaNumeroReimpresiones));
        p.push_back(Camp<B>("HeightCm", K::Real, 0.0, &B::HeightCm));
        p.push_back(Camp<B>("WidthCm", K::Real, 0.0, &B::WidthCm));
        p.push_back(Camp<B>("TipoBanda", K::Enumerat, int(tLLTB_Detalle), &B::TipoBanda, &llnoms::TipoBanda()));
        p.push_back(Camp<B>("NombreGrupo", K::Text, QString(), &B::NombreGrupo));
        p.push_back(Camp<B>("CabGrupoReImprimirAlCambiarPagina", K::Boolea, false, &B::CabGrupoReImprimirAlCambiarPagina));
        p.push_back(Camp<B>("SaltarPagDespuesImprimir", K::Boolea, false, &B::SaltarPagDespuesImprimir));
        p.push_back(Camp<B>("SustituirPiePaginaPorPiegrupo", K::Boolea, false, &B::SustituirPiePaginaPorPiegrupo));
        p.push_back(Camp<B>("NumeroEtiquetasLinea", K::Enter, 0, &B::NumeroEtiquetasLinea));
        p.push_back(Camp<B>("EtiquetasOrdenImpresionVertical", K::Boolea, false, &B::EtiquetasOrdenImpresionVertical));
        return p;
    }();
    return ps;
}

int tLLBanda::ItemCount() const { return ComponentCount(); }
// Returns null when there is no child at that index or the child is not an item, so callers test
// the result as OblidaExpressions does.
tLLfItem* tLLBanda::Item(int i) const {
    tLLComponent* c = Components(i);
    return c != nullptr ? c->ComItem() : nullptr;
}

// Covers the band and its items, so one call on the band is enough. The numbers are caches tied to
// an evaluator; one kept by mistake would point to a foreign expression in the next.
void tLLBanda::OblidaExpressions() {
    tLLfItem::OblidaExpressions();
    FormulaNumeroReimpresiones_NumExpressio = -1;
    for (int i = 0; i < ItemCount(); ++i)
        if (auto* it = Item(i)) it->OblidaExpressions();
}

// The cast is unchecked and relies on this container holding nothing but bands;
// tLLGrupos::fGetGrupo relies on the same for groups.
tLLBanda* tLLBandas::fGetBanda(int i) const { return static_cast<tLLBanda*>(Components(i)); }
tLLBanda* tLLBandas::Afegeix() { return Crea<tLLBanda>(); }

const tLLPropietats& tLLGrupo::Propietats() const {
    static const tLLPropietats ps = [] {
        tLLPropietats p;
        p.push_back(Camp<tLLGrupo>("NombreGrupo", K::Text, QString(), &tLLGrupo::NombreGrupo));
        p.push_back(Camp<tLLGrupo>("FormulaCambio", K::Text, QString(), &tLLGrupo::FormulaCambio));
        p.push_back(Camp<tLLGrupo>("FormulaIndicaValor", K::Boolea, true, &tLLGrupo::FormulaIndicaValor));
        return p;
    }();
    return ps;
}

tLLGrupo* tLLGrupos::fGetGrupo(int i) const { return static_cast<tLLGrupo*>(Components(i)); }
tLLGrupo* tLLGrupos::Afegeix() { return Crea<tLLGrupo>(); }
// Names are compared without regard to case, so "Ventas" and "VENTAS" are the same group. Returns
// the first match, or -1.
int tLLGrupos::BuscaIdxGrup(const QString& parNomGrup) const {
    for (int i = 0; i < Count(); ++i)
        if (fGetGrupo(i)->NombreGrupo.compare(parNomGrup, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

tLLFormula::tLLFormula(tLLComponent* AOwner) : tLLfItem(AOwner) {
    // Starting size for a new formula, in centimetres.
    WidthCm = 2.0;
    HeightCm = 0.5;
}

const tLLPropietats& tLLFormula::Propietats() const {
    static const tLLPropietats ps = [] {
        using F = tLLFormula;
        tLLPropietats p;
        AfegeixCondicio<F>(p);
        p.push_back(Camp<F>("Formula", K::Text, QString(), &F::Formula));
        p.push_back(Camp<F>("TipoCampo", K::Enumerat, int(tLLtcpCaracter), &F::TipoCampo, &llnoms::TipoCampo()));
        p.push_back(Camp<F>("Longitud", K::Enter, 25, &F::Longitud));
        p.push_back(Camp<F>("Decimales", K::Enter, -1, &F::Decimales));
        p.push_back(Camp<F>("TipoSuma", K::Enumerat, int(tLLTipoSumaFormulaNO), &F::TipoSuma, &llnoms::TipoSuma()));
        p.push_back(Camp<F>("GrupoSuma", K::Enter, -1, &F::GrupoSuma));
        p.push_back(Camp<F>("ValorInicialSuma", K::Text, QString(), &F::ValorInicialSuma));
        p.push_back(Camp<F>("Identificador", K::Text, QString(), &F::Identificador));
        p.push_back(Camp<F>("MostrarSeparadorMiles", K::Boolea, true, &F::MostrarSeparadorMiles));
        p.push_back(Camp<F>("MostrarValorNumerico0", K::Boolea, true, &F::MostrarValorNumerico0));
        p.push_back(Camp<F>("MostrarValoresRepetidos", K::Boolea, true, &F::MostrarValoresRepetidos));
        p.push_back(Camp<F>("PreguntarAlImprimir", K::Boolea, false, &F::PreguntarAlImprimir));
        p.push_back(Camp<F>("AnchuraAlExportar", K::Enter, 0, &F::AnchuraAlExportar));
        p.push_back(Camp<F>("HintAPreviewFormula", K::Text, QString(), &F::HintAPreviewFormula));
        AfegeixMarc<F>(p, true);
        p.push_back(Camp<F>("Alineacion", K::Enumerat, int(tLLaIzquierda), &F::Alineacion, &llnoms::Alineacion()));
        AfegeixFont<F>(p, &F::Fuente);
        p.push_back(Camp<F>("FuenteModoTexto", K::Enumerat, int(tLL10cpi), &F::FuenteModoTexto, &llnoms::FuenteModoTexto()));
        p.push_back(Camp<F>("RecortarTexto", K::Enumerat, int(tLLRtSi), &F::RecortarTexto, &llnoms::RecortarTexto()));
        return p;
    }();
    return ps;
}

// Besides the numbers, fFormula_CampSol must fall back to false: it was found for the old
// expression, and would otherwise describe one that is no longer compiled.
void tLLFormula::OblidaExpressions() {
    tLLfItem::OblidaExpressions();
    fFormula_NumExpressio = -1;
    fSQL_NumCamp = -1;
    fFormula_CampSol = false;
    fFormulaValorInicialSuma_NumExpressio = -1;
    fHintAPreviewFormula_NumExpressio = -1;
}

// Looks at the text alone and evaluates nothing. A condition written as "false" or "Falso" hides
// the formula, while one such as "1=2" still shows it although it will not hold at print time.
bool tLLFormula::CalMostrarFormulaaGenerador() const {
    const QString c = FormulaCondicionImpresion;
    return !(c.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
             c.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0);
}

tLLEtiqueta::tLLEtiqueta(tLLComponent* AOwner) : tLLfItem(AOwner) {
    WidthCm = 2.0;
    HeightCm = 0.5;
}

const tLLPropietats& tLLEtiqueta::Propietats() const {
    static const tLLPropietats ps = [] {
        using E = tLLEtiqueta;
        tLLPropietats p;
        AfegeixCondicio<E>(p);
        AfegeixMarc<E>(p, true);
        p.push_back(Camp<E>("Textos", K::Textos, QStringList(), &E::Textos));
        p.push_back(Camp<E>("Alineacion", K::Enumerat, int(tLLaIzquierda), &E::Alineacion, &llnoms::Alineacion()));
        AfegeixFont<E>(p, &E::Fuente);
        p.push_back(Camp<E>("FuenteModoTexto", K::Enumerat, int(tLL10cpi), &E::FuenteModoTexto, &llnoms::FuenteModoTexto()));
        p.push_back(Camp<E>("RecortarTexto", K::Enumerat, int(tLLRtSi), &E::RecortarTexto, &llnoms::RecortarTexto()));
        return p;
    }();
    return ps;
}

// Languages count from 1. A number of zero or less, or beyond the list, falls back to the first
// text: with two texts, 2 takes index 1 and 3 takes index 0. A label without texts gives an empty
// string.
QString tLLEtiqueta::TexteSegonsIdiomaActiu(const tLLInforme& parInforme) const {
    if (Textos.isEmpty()) return QString();
    int n = parInforme.NumeroIdioma;
    if (n <= 0 || n > Textos.size()) n = 1;
    return Textos.at(n - 1);
}

tLLLinea::tLLLinea(tLLComponent* AOwner) : tLLfItem(AOwner) {
    WidthCm = 2.0;
    HeightCm = 0.3;
}
const tLLPropietats& tLLLinea::Propietats() const {
    static const tLLPropietats ps = [] {
        using L = tLLLinea;
        tLLPropietats p;
        AfegeixCondicio<L>(p);
        AfegeixMarc<L>(p, false);
        // The invalid QVariant leaves this property without a default, as with the font
        // properties, so even tLLolHorizontal is not treated as one. Relleno in tLLFigura is
        // declared the same way.
        p.push_back(Camp<L>("OrientacionLinea", K::Enumerat, QVariant(), &L::OrientacionLinea, &llnoms::OrientacionLinea()));
        p.push_back(Camp<L>("EstiloLinea", K::Enumerat, int(tLLelSolido), &L::EstiloLinea, &llnoms::EstiloLinea()));
        p.push_back(Camp<L>("GrosorLineaMm1000", K::Enter, 300, &L::GrosorLineaMm1000));
        p.push_back(Camp<L>("ColorLinea", K::Color, 0, &L::ColorLinea));
        return p;
    }();
    return ps;
}

tLLFigura::tLLFigura(tLLComponent* AOwner) : tLLfItem(AOwner) {
    WidthCm = 2.0;
    HeightCm = 2.0;
}
const tLLPropietats& tLLFigura::Propietats() const {
    static const tLLPropietats ps = [] {
        using F = tLLFigura;
        tLLPropietats p;
        AfegeixCondicio<F>(p);
        AfegeixMarc<F>(p, false);
        p.push_back(Camp<F>("GrosorLineaMm1000", K::Enter, 300, &F::GrosorLineaMm1000));
        p.push_back(Camp<F>("ColorLinea", K::Color, 0, &F::ColorLinea));
        p.push_back(Camp<F>("ColorFondo", K::Color, 0xFFFFFF, &F::ColorFondo));
        p.push_back(Camp<F>("EstiloLinea", K::Enumerat, int(tLLelSolido), &F::EstiloLinea, &llnoms::EstiloLinea()));
        p.push_back(Camp<F>("Forma", K::Enumerat, int(tLLfrcRectangulo), &F::Forma, &llnoms::FiguraForma()));
        p.push_back(Camp<F>("Relleno", K::Enumerat, QVariant(), &F::Relleno, &llnoms::FiguraRelleno()));
        return p;
    }();
    return ps;
}

tLLImagen::tLLImagen(tLLComponent* AOwner) : tLLfItem(AOwner) {
    WidthCm = 2.0;
    HeightCm = 2.0;
}
const tLLPropietats& tLLImagen::Propietats() const {
    static const tLLPropietats ps = [] {
        using I = tLLImagen;
        tLLPropietats p;
        AfegeixCondicio<I>(p);
        AfegeixMarc<I>(p, true);
        p.push_back(Camp<I>("TablaFichero", K::Text, QString(), &I::TablaFichero));
        p.push_back(Camp<I>("EsMetaFile", K::Boolea, false, &I::EsMetaFile));
        p.push_back(Camp<I>("AjustarImagenAlMarco", K::Boolea, true, &I::AjustarImagenAlMarco));
        // The picture bytes come after EsMetaFile, so that it is known when they are read.
        auto bitmap = Camp<I>("ImagenBinario", K::Binari, QVariant(), &I::ImagenBinario);
        // This condition and the one for MetaFile exclude each other. A picture named by
        // TablaFichero writes neither; otherwise EsMetaFile decides which of the two is written. A
        // change to one test must be matched in the other.
        bitmap.CalEscriure = [](const tLLComponent& c) {
            const auto& i = static_cast<const I&>(c);
            return i.TablaFichero.isEmpty() && !i.EsMetaFile;
        };
        p.push_back(std::move(bitmap));
        auto meta = Camp<I>("MetaFile", K::Binari, QVariant(), &I::MetaFile);
        meta.CalEscriure = [](const tLLComponent& c) {
            const auto& i = static_cast<const I&>(c);
            return i.TablaFichero.isEmpty() && i.EsMetaFile;
        };
        p.push_back(std::move(meta));
        return p;
    }();
    return ps;
}

tLLCodigoBarras::tLLCodigoBarras(tLLComponent* AOwner) : tLLfItem(AOwner) {
    WidthCm = 4.0;
    HeightCm = 2.5;
}
const tLLPropietats& tLLCodigoBarras::Propietats() const {
    static const tLLPropietats ps = [] {
        using C = tLLCodigoBarras;
        tLLPropietats p;
        AfegeixCondicio<C>(p);
        AfegeixMarc<C>(p, true);
        p.push_back(Camp<C>("Formula", K::Text, QString(), &C::Formula));
        p.push_back(Camp<C>("TipoCodigoBarras", K::Enumerat, int(tLLtcbEAN13), &C::TipoCodigoBarras, &llnoms::TipoCodigoBarras()));
        p.push_back(Camp<C>("MostrarTextoCodigo", K::Boolea, true, &C::MostrarTextoCodigo));
        return p;
    }();
    return ps;
}

tLLGrafico::tLLGrafico(tLLComponent* AOwner) : tLLfItem(AOwner) {
    WidthCm = 5.0;
    HeightCm = 4.0;
}
const tLLPropietats& tLLGrafico::Propietats() const {
    static const tLLPropietats ps = [] {
        using G = tLLGrafico;
        tLLPropietats p;
        AfegeixCondicio<G>(p);
        AfegeixMarc<G>(p, true);
        p.push_back(Camp<G>("SQL", K::Text, QString(), &G::SQL));
        p.push_back(Camp<G>("TipoGrafico", K::Enumerat, int(tLLtg_Histograma), &G::TipoGrafico, &llnoms::TipoGrafico()));
        p.push_back(Camp<G>("Textos", K::Textos, QStringList(), &G::Textos));
        p.push_back(Camp<G>("Alineacion", K::Enumerat, int(tLLaIzquierda), &G::Alineacion, &llnoms::Alineacion()));
        AfegeixFont<G>(p, &G::Fuente);
        p.push_back(Camp<G>("FuenteModoTexto", K::Enumerat, int(tLL10cpi), &G::FuenteModoTexto, &llnoms::FuenteModoTexto()));
        p.push_back(Camp<G>("ColorFondo", K::Color, 0xFFFFFF, &G::ColorFondo));
        return p;
    }();
    return ps;
}

const tLLPropietats& tLLRTF::Propietats() const {
    static const tLLPropietats ps = [] {
        tLLPropietats p;
        p.push_back(Camp<tLLRTF>("Titulo", K::Text, QString(), &tLLRTF::Titulo));
        p.push_back(Camp<tLLRTF>("FormulaCondicionImpresion", K::Text, QString(), &tLLRTF::FormulaCondicionImpresion));
        p.push_back(Camp<tLLRTF>("RangoPaginasMembrete", K::Enumerat, int(tLLRTFRPM_Todas), &tLLRTF::RangoPaginasMembrete,
                                 &llnoms::RangoPaginasMembrete()));
        p.push_back(Camp<tLLRTF>("IdiomaMembrete", K::Enter, 0, &tLLRTF::IdiomaMembrete));
        auto texto = Camp<tLLRTF>("Texto", K::Binari, QVariant(), &tLLRTF::Texto);
        // An empty text is not written at all, rather than as an empty block.
        texto.CalEscriure = [](const tLLComponent& c) { return !static_cast<const tLLRTF&>(c).Texto.isEmpty(); };
        p.push_back(std::move(texto));
        return p;
    }();
    return ps;
}

const tLLPropietats& tLLFusionRTF::Propietats() const {
    static const tLLPropietats ps = [] {
        tLLPropietats p;
        p.push_back(Camp<tLLFusionRTF>("SQL", K::Text, QString(), &tLLFusionRTF::SQL));
        p.push_back(Camp<tLLFusionRTF>("FormulaCondicionImpresion", K::Text, QString(), &tLLFusionRTF::FormulaCondicionImpresion));
        return p;
    }();
    return ps;
}

const tLLPropietats& tLLPDF::Propietats() const {
    static const tLLPropietats ps = [] {
        tLLPropietats p;
        p.push_back(Camp<tLLPDF>("Titulo", K::Text, QString(), &tLLPDF::Titulo));
        p.push_back(Camp<tLLPDF>("FormulaCondicionImpresion", K::Text, QString(), &tLLPDF::FormulaCondicionImpresion));
        p.push_back(Camp<tLLPDF>("Contenido", K::Binari, QVariant(), &tLLPDF::Contenido));
        return p;
    }();
    return ps;
}

// ---- Report ----


bool tLLInforme::AcceptaFill(const QString& c) const {
    // A report takes its background, its bands and its groups as containers; single bands and
    // groups go inside those and are refused here.
    return c == QLatin1String("tLLFondo") || c == QLatin1String("tLLBandas") || c == QLatin1String("tLLGrupos");
}

const tLLPropietats& tLLInforme::Propietats() const {
    static const tLLPropietats ps = [] {
        using I = tLLInforme;
        tLLPropietats p;
        // The paper is a record inside the report, so the member is reached through Papel, as
        // AfegeixFont does for fonts. The lambda uses the table by reference only while it is
        // being built; the stored accessors capture just the member pointer, as the local table is
        // gone when they run.
        auto paper = [&](const char* nom, K tipus, QVariant defecte, auto membre, const QStringList* ids = nullptr) {
            tLLPropietat x;
            x.Nom = QStringLiteral("Papel.") + QString::fromLatin1(nom);
            x.Tipus = tipus;
            x.Defecte = std::move(defecte);
            x.Identificadors = ids;
            x.Llegeix = [membre](const tLLComponent& c) -> QVariant {
                const auto& v = static_cast<const I&>(c).Papel.*membre;
                // Paper size and orientation are enumerations and the rest plain measures, so both
                // cases are needed, as in Camp.
                if constexpr (std::is_enum_v<std::remove_cvref_t<decltype(v)>>) return int(v);
                else return QVariant::fromValue(v);
            };
            x.Escriu = [membre](tLLComponent& c, const QVariant& v) {
                auto& camp = static_cast<I&>(c).Papel.*membre;
                using T = std::remove_cvref_t<decltype(camp)>;
                if constexpr (std::is_enum_v<T>) camp = T(v.toInt());
                else camp = v.value<T>();
            };
            p.push_back(std::move(x));
        };
        paper("Tipo", K::Enumerat, int(tLLTP_NoForzado), &tLLPapel::Tipo, &llnoms::PapelMedida());
        paper("AltoDefUsuarioCm", K::Real, 0.0, &tLLPapel::AltoDefUsuarioCm);
        paper("AnchoDefUsuarioCm", K::Real, 0.0, &tLLPapel::AnchoDefUsuarioCm);
        paper("OrientacionInforme", K::Enumerat, int(tLLTO_NoForzado), &tLLPapel::OrientacionInforme, &llnoms::PapelOrientacion());
        paper("MargenIzquierdoCm", K::Real, 0.0, &tLLPapel::MargenIzquierdoCm);
        paper("MargenSuperiorCm", K::Real, 0.0, &tLLPapel::MargenSuperiorCm);
        paper("MargenDerechoCm", K::Real, 0.0, &tLLPapel::MargenDerechoCm);
        paper("MargenInferiorCm", K::Real, 0.0, &tLLPapel::MargenInferiorCm);
        p.push_back(Camp<I>("SQL", K::Text, QString(), &I::SQL));
        p.push_back(Camp<I>("FormulaCondicionImpresion", K::Text, QString(), &I::FormulaCondicionImpresion));
        p.push_back(Camp<I>("ImprimirMembretes", K::Boolea, true, &I::ImprimirMembretes));
        p.push_back(Camp<I>("FormulaCondicionImpresionMembretes", K::Text, QString(), &I::FormulaCondicionImpresionMembretes));
        return p;
    }();
    return ps;
}

// Null when the report has no owner yet or its owner is not a document.
tLLDocument* tLLInforme::Document() const { return dynamic_cast<tLLDocument*>(Owner()); }

// Appends the band and then moves it behind the last one whose type is not greater, so bands keep
// the order of tLLTipoBanda and equal types keep their order of creation. With CabeceraPagina,
// Detalle and PiePagina present, a new PieGrupo stops at Detalle and lands at index 2, before the
// page footer.
tLLBanda* tLLInforme::AfegeixBanda(tLLTipoBanda parTipusBanda) {
    tLLBanda* b = Bandas->Afegeix();
    b->HeightCm = 2.0;
    b->TipoBanda = parTipusBanda;
    const int n = Bandas->Count();
    int desti = 0;
    // The search starts at n - 2 because the new band is itself the last and would match its own
    // type. If no band qualifies, desti stays 0 and the band goes first.
    for (int i = n - 2; i >= 0; --i)
        if (Bandas->fGetBanda(i)->TipoBanda <= parTipusBanda) {
            desti = i + 1;
            break;
        }
    Bandas->MouComponent(n - 1, desti);
    // Group headers and footers need a group to refer to: they take the last one, or a new one if
    // the report has none. The link is the group's name and not a pointer, which is why
    // CanviaNomGrup has to update the bands.
    if (parTipusBanda == tLLTB_CabeceraGrupo || parTipusBanda == tLLTB_PieGrupo) {
        if (Grupos->Count() == 0) b->NombreGrupo = AfegeixGrup()->NombreGrupo;
        else b->NombreGrupo = Grupos->fGetGrupo(Grupos->Count() - 1)->NombreGrupo;
    }
    return b;
}

tLLGrupo* tLLInforme::AfegeixGrup() {
    QString nom = QStringLiteral("Grupo 1");
    // A null group only asks for a free name, returned in nom; nothing is renamed. If "Grupo 1" is
    // taken the result is "Grupo 2".
    CanviaNomGrup(nullptr, nom);
    tLLGrupo* g = Grupos->Afegeix();
    g->NombreGrupo = nom;
    return g;
}

// Makes the name unique, gives it to the group and carries it to the bands that refer to the
// group. parNouNomGrup is both input and output: the caller must read it afterwards, as the name
// given may differ from the one asked for.
void tLLInforme::CanviaNomGrup(tLLGrupo* parGrupACanviar, QString& parNouNomGrup) {
    QString nomAntic;
    if (parGrupACanviar != nullptr) {
        nomAntic = parGrupACanviar->NombreGrupo;
        // Sets the group's own name aside during the search, so that keeping it, or changing only
        // its case, does not count as a clash with itself. The old name is put back below before
        // the final comparison.
        parGrupACanviar->NombreGrupo = QString(QChar(2));
    }
    const QString demanat = parNouNomGrup;
    // The number at the end is taken off before counting, so "Grupo 1" leads to "Grupo 2" and not
    // to "Grupo 1 1". Counting starts at 1 and stops at the first free name, so a gap is filled:
    // with 1 and 3 taken, the result is "Grupo 2".
    QString arrel = demanat;
    while (!arrel.isEmpty() && arrel.back().isDigit()) arrel.chop(1);
    arrel = arrel.trimmed();
    int i = 0;
    while (Grupos->BuscaIdxGrup(parNouNomGrup) >= 0) parNouNomGrup = arrel + u' ' + QString::number(++i);
    if (parGrupACanviar != nullptr) {
        parGrupACanviar->NombreGrupo = nomAntic;
        // This comparison heeds case, so "ventas" can become "Ventas", though the search treats
        // both as equal.
        if (parNouNomGrup != nomAntic) {
            parGrupACanviar->NombreGrupo = parNouNomGrup;
            for (int b = 0; b < Bandas->Count(); ++b) {
                tLLBanda* banda = Bandas->fGetBanda(b);
                // NombreGrupo counts only for group headers and footers; bands of other types keep
                // whatever text they have. The old name is matched without case, as in
                // BuscaIdxGrup.
                if ((banda->TipoBanda == tLLTB_CabeceraGrupo || banda->TipoBanda == tLLTB_PieGrupo) &&
                    banda->NombreGrupo.compare(nomAntic, Qt::CaseInsensitive) == 0)
                    banda->NombreGrupo = parNouNomGrup;
            }
        }
    }
}

// Lists the formulas band by band and, within a band, in the order of its children. The pointers
// are not owned by the list and become invalid when the item or its band is freed.
std::vector<tLLFormula*> tLLInforme::FormulesBandes() const {
    std::vector<tLLFormula*> r;
    for (int b = 0; b < Bandas->Count(); ++b) {
        const tLLBanda* banda = Bandas->fGetBanda(b);
        for (int i = 0; i < banda->ComponentCount(); ++i)
            if (auto* f = dynamic_cast<tLLFormula*>(banda->Components(i))) r.push_back(f);
    }
    return r;
}

// A formula is named by its expression in quotes and another item by its Name, since the same
// method serves both.
void tLLInforme::RegistraErrorFormula(const tLLComponent& parItem, const QString& parError) {
    const QString linia = parItem.NomClasse() + u' ' +
                          (dynamic_cast<const tLLFormula*>(&parItem) != nullptr
                               ? QLatin1Char('\'') + static_cast<const tLLFormula&>(parItem).Formula + QLatin1Char('\'')
                               : parItem.Name) +
                          QStringLiteral(": ") + parError;
    // An expression that fails on each row with the same message leaves a single line. The search
    // goes through the list for each error, which is fine while the distinct errors are few.
    if (!ErrorsFormules.contains(linia)) ErrorsFormules.append(linia);
}

// ---- Document ----

tLLDocument::tLLDocument(tLLComponent* AOwner) : tLLComponent(AOwner), DataUsuari(QDateTime::currentDateTime()) {}
tLLDocument::~tLLDocument() {
    // A run the caller did not finish ends here: the job is closed; an export file is not complete, so the
    // earlier file of its name stays.
    if (ExportStream != nullptr || ExportPDFDocument || (Impressora != nullptr && Impressora->Printing())) {
        // A destructor must not let an exception out, as that would end the program, so a failure
        // while closing the run is dropped.
        try {
            // Has to be set before FinalitzaImprimir, which is to treat an export as unfinished. A
            // job that only goes to the printer is closed without this mark.
            if (ExportStream != nullptr || ExportPDFDocument || ExportXLSDocument) fCancelat = true;
            FinalitzaImprimir();
        } catch (...) {
        }
    }
    // The parts go before the context and printer the document owns: their queries use its connections.
    while (ComponentCount() > 0) AlliberaComponent(Components(ComponentCount() - 1));
}

// The parts of a document are reports, RTF merges and PDFs; a tLLRTF on its own is not accepted at
// this level.
bool tLLDocument::AcceptaFill(const QString& c) const {
    return c == QLatin1String("tLLInforme") || c == QLatin1String("tLLFusionRTF") || c == QLatin1String("tLLPDF");
}

const tLLPropietats& tLLDocument::Propietats() const {
    static const tLLPropietats ps = [] {
        tLLPropietats p;
        p.push_back(Camp<tLLDocument>("CondicionFiltroUsuario", K::Text, QString(), &tLLDocument::CondicionFiltroUsuario));
        p.push_back(Camp<tLLDocument>("Copias", K::Enter, 0, &tLLDocument::Copias));
        return p;
    }();
    return ps;
}

// Counts just the reports, so it is the upper bound for Informe and can be less than
// ComponentCount.
int tLLDocument::NumInformes() const {
    int n = 0;
    for (int i = 0; i < ComponentCount(); ++i)
        if (dynamic_cast<tLLInforme*>(Components(i)) != nullptr) ++n;
    return n;
}
// parIndex counts reports and skips other parts: with a PDF, a report, a merge and a report,
// Informe(1) is the fourth child. It must not be used as an index for Components. A negative or
// too large index gives null.
tLLInforme* tLLDocument::Informe(int parIndex) const {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* inf = dynamic_cast<tLLInforme*>(Components(i)))
            if (parIndex-- == 0) return inf;
    return nullptr;
}

// The lists are emptied together so that none keeps entries of an earlier page while the others
// start afresh.
void tLLDocument::tLLLlistesCamps::Buida() {
    ValorsLeft.clear();
    ValorsTop.clear();
    ValorsRight.clear();
    ValorsBottom.clear();
    Taula.clear();
    Clau.clear();
}

// Creates both sets on first use, so testing cLlistaCamps answers for the pair, and a document
// that never asks for them pays nothing. The reference is to the set of the current page.
tLLDocument::tLLLlistesCamps& tLLDocument::LlistesCampsPlana() {
    if (!cLlistaCamps) {
        cLlistaCamps = std::make_unique<tLLLlistesCamps>();
        vLlistaCamps = std::make_unique<tLLLlistesCamps>();
    }
    return *cLlistaCamps;
}

// Clears the current set and leaves vLlistaCamps as it is. If the sets were never requested there
// is nothing to do, and they are not created here.
void tLLDocument::IniciaPlanaLlistesCamps() {
    if (cLlistaCamps) cLlistaCamps->Buida();
}

// These three belong to the whole program, not to a document or, unlike the decimal separator, to
// a thread. A change therefore reaches all documents at once, and setting them before any report
// runs avoids races between threads.
tLLHookAvaluadorInforme OnRegistraFuncionsAvaluador;
tLLHookAvaluadorInforme OnDadesInformeObertes;
tLLFuncioHintAPreviewText FuncioHintAPreviewText;
