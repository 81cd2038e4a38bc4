/*
 * Builds the columns of a listing at run time from the options of the run and the field
 * definitions of one table. DefineixPreguntes gives the dialog its title and a constant,
 * ExecutaDocumentSenseOpEnPro picks the connection and hands the run to the base class, and Previ
 * fills the page header and the detail band with items. All three find the table through the
 * option "Expresion_Tabla", looked up by DefinicioTaula. Previ also writes to the report's
 * options, so the order of its steps matters.
 */
#include "Z72.Llistes.EdicioGlobal.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"

namespace {

constexpr int kTextTitol = 134;
// Marks the items a run added, so that a second pass over the same document adds none.
const QString kNomItem = QStringLiteral("EdicioGlobal");

// An invalid variant reads as empty text, so callers can split the result or look it up without
// testing it first.
QString Opcio(const tZ72Opcions& o, const char* nom)
{
    const QVariant v = o.fBuscaValorOpcio(QString::fromLatin1(nom));
    return v.isValid() ? v.toString() : QString();
}

tZ72DadesDeThread* ThreadPrincipal()
{
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// The result points into the thread's own Taules: the caller must not delete it, nor keep it
// beyond the thread. A null thread, or an index outside the list, gives nullptr, which every
// caller here tests for.
const tZ72DefTaula* DefinicioTaula(tZ72DadesDeThread* thread, const QString& nom)
{
    if (thread == nullptr)
        return nullptr;
    const int i = thread->QuinaTaulaEs(nom);
    return i < 0 || i >= int(thread->Taules.size()) ? nullptr : &thread->Taules[size_t(i)];
}

// These destinations have a page with a right-hand limit, so Previ stops adding columns there. Any
// other destination takes every known field, from the export list.
bool EsDestiPaginat(tLLTipusDestiImpressio d)
{
    return d == tLLTDIImpressora || d == tLLTDIPreview || d == tLLTDIPreview1SolaFulla || d == tLLTDIExportPDF;
}

tLLFuente FontColumna(bool negreta)
{
    tLLFuente f;
    f.Name = QStringLiteral("AbadiMT");
    // 10 points at 96 dots an inch are 13.33, rounded to 13 and stored as -13.
    f.Height = -qRound(10 * 96.0 / 72.0);
    f.Style = negreta ? 1 : 0;  // bold is the first member of the style set
    return f;
}

}  // namespace

tZ72EGPF::tZ72EGPF(QObject* aOwner) : tZ72LISRDef(aOwner) {}
tZ72EGPF::~tZ72EGPF() = default;

tZ72LisrDefArrayObjecteFormulari tZ72EGPF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari tZ72EGPF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& o)
{
    tZ72LisrDefArrayObjecteFormulari r;
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.Tag = kTextTitol;
    if (const tZ72DefTaula* def = DefinicioTaula(parThread ? parThread : ThreadPrincipal(), Opcio(o, "Expresion_Tabla")))
        q.Color = def->Color;
    r << q;
    // A fresh object, so that the title's tag and colour do not carry over to the constant.
    q = tZ72DialegDefObjecteFormulari();
    q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    q.Name = QStringLiteral("{PreviewBotonDefinirListaDesactivado}");
    q.ValorPredefinit = QStringLiteral("S");
    r << q;
    return r;
}

void tZ72EGPF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                           QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas)
{
    tZ72DadesDeThread* thread = ThreadPrincipal();
    const QString nom = Opcio(parOpcions, "Expresion_Tabla");
    const tZ72DefTaula* def = DefinicioTaula(thread, nom);
    if (def == nullptr)
        return;
    dal::Connection* connexio = parConnection;
    // A company table stays on the caller's connection, any other takes the one the thread gives
    // for its index. The thread cannot be null here, because DefinicioTaula found a definition in
    // it.
    if (def->TipusBaseDades != tZ72BD_Empresa)
        connexio = thread->QuinaConnexioEs(thread->QuinaTaulaEs(nom));
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(parDesti, parOpcions, parImpressora, parStreamDesti, connexio, parCanvas);
}

// Returns true on every path, also when it adds nothing. Columns are laid from left to right in
// the order of the field list, and each one's title, rule and formula share the same left edge and
// width.
bool tZ72EGPF::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr || informe->Bandas == nullptr)
        return true;
    // The first detail band and the last page header before it.
    tLLBanda* capcalera = nullptr;
    tLLBanda* detall = nullptr;
    // The search ends at the first detail band, so a page header that comes after it is not taken.
    for (int i = 0; i < informe->Bandas->Count() && detall == nullptr; ++i) {
        tLLBanda* b = informe->Bandas->Items(i);
        if (b->TipoBanda == tLLTB_CabeceraPagina)
            capcalera = b;
        else if (b->TipoBanda == tLLTB_Detalle)
            detall = b;
    }
    // Tested before any option is changed, so a repeated pass leaves both the bands and the
    // options as the first one left them.
    for (tLLBanda* b : {capcalera, detall})
        if (b != nullptr)
            for (int i = 0; i < b->ItemCount(); ++i)
                if (b->Item(i)->Name.startsWith(kNomItem))
                    return true;
    tLLDocument* doc = informe->Document();
    // The document's destination wins; the report's own counts only when there is no document.
    const tLLTipusDestiImpressio desti = doc != nullptr ? doc->TipusDestiImpressio : informe->TipusDestiImpressio;
    const bool paginat = EsDestiPaginat(desti);
    // The export list replaces the ordinary one inside the options, so this must come before the
    // list is read below. When the export option is empty the list is empty too, and no column is
    // made.
    if (!paginat)
        informe->Opcions.fPosaValorOpcio(QStringLiteral("Expresion_ListaCampos"),
                                         Opcio(informe->Opcions, "Expresion_ListaCamposEXPORT"));
    informe->ParametresSQL = informe->Opcions.fBuscaValorOpcio(QStringLiteral("Parametros_CondicionWhere")).toMap();
    const QStringList camps = Opcio(informe->Opcions, "Expresion_ListaCampos").split(u',', Qt::SkipEmptyParts);
    tZ72DadesDeThread* thread = doc != nullptr && doc->ThreadZ72Ptr != nullptr ? doc->ThreadZ72Ptr : ThreadPrincipal();
    const tZ72DefTaula* def = DefinicioTaula(thread, Opcio(informe->Opcions, "Expresion_Tabla"));
    if (def == nullptr)
        return true;
    // A language number outside 1 to 2 is taken as 1.
    const int idioma = informe->NumeroIdioma >= 1 && informe->NumeroIdioma <= 2 ? informe->NumeroIdioma : 1;
    tZ72Idioma& textos = IdiomaLlistats(idioma);
    // A title the report language lacks is taken from the screen's texts, as the grid shows it.
    const auto text = [&textos](int id) {
        // Only the part before the first "|" is the title. A text equal to its own number counts
        // as lacking: "134" for text 134 goes on to the reserve below.
        const QString t = textos.LlegeixText(id).section(u'|', 0, 0);
        if (!t.isEmpty() && t != QString::number(id))
            return t;
        return TextIdiomaOReserva(id, QString()).section(u'|', 0, 0);
    };
    // Text numbers run in step with the fields: if TitolFitxeriCamps were 500, 500 would be the
    // table's title, 501 that of the field at index 0 and 503 that of index 2.
    informe->Opcions.fPosaValorOpcio(QStringLiteral("NombreTabla"), text(def->TitolFitxeriCamps));
    // Paper width less the right margin: 21 cm with a margin of 1 cm gives 20. It is compared with
    // a column's right edge, without the gap that follows it.
    const double limit = informe->Papel.AnchoCm(informe->DispositiuImpressora()) - informe->Papel.MargenDerechoCm;
    double esquerra = 0;
    for (const QString& nomCamp : camps) {
        const int index = def->DefCamps.IndexOf(nomCamp.trimmed());
        // An unknown name is skipped before the position moves, so it leaves no hole between the
        // columns.
        if (index < 0 || def->DefCamps.Items(index) == nullptr)
            continue;
        const tZ72DefinicioCamp& camp = *def->DefCamps.Items(index);
        double ample = camp.Longitud * kCmPerCaracterEdicioGlobal;
        if (capcalera != nullptr) {
            // An extra field has no title of its own in the texts.
            const QString titol = index < def->DefCamps.NumCampsNoExtra || def->DefCamps.NumCampsNoExtra == 0
                                      ? text(def->TitolFitxeriCamps + index + 1)
                                      : QString();
            // The wider of field and title decides. A field of 10 characters needs 1.5875 cm and a
            // title of 14 needs 2.2225, so the column takes 2.2225 and the next one starts 2.54 cm
            // further on.
            ample = std::max(ample, titol.size() * kCmPerCaracterEdicioGlobal);
            // The first column that does not fit ends the list; a narrower one after it is not
            // tried, so the printed columns are an unbroken start of the list.
            if (paginat && esquerra + ample > limit)
                break;
            auto* etiqueta = capcalera->Crea<tLLEtiqueta>();
            etiqueta->Name = kNomItem + QStringLiteral("Titol%1").arg(index);
            // In a header 3 cm high the title starts at 2 cm and, being 0.5 high, ends at 2.5,
            // where the rule is drawn.
            etiqueta->TopCm = capcalera->HeightCm - 1;
            etiqueta->LeftCm = esquerra;
            etiqueta->WidthCm = ample;
            etiqueta->HeightCm = 0.5;
            QStringList linies;
            // Textos holds one text per language by position, so the earlier places are filled
            // with blanks: for language 2 the list is an empty text and then the title.
            for (int i = 1; i < idioma; ++i)
                linies << QString();
            linies << titol;
            etiqueta->Textos = linies;
            etiqueta->RecortarTexto = tLLRtSi;
            etiqueta->Fuente = FontColumna(true);
            auto* linia = capcalera->Crea<tLLLinea>();
            linia->Name = kNomItem + QStringLiteral("Linia%1").arg(index);
            linia->TopCm = etiqueta->TopCm + 0.5;
            linia->LeftCm = esquerra;
            linia->WidthCm = ample;
        }
        if (detall != nullptr) {
            auto* formula = detall->Crea<tLLFormula>();
            formula->Name = kNomItem + QStringLiteral("Camp%1").arg(index);
            formula->TopCm = 0;
            formula->LeftCm = esquerra;
            formula->WidthCm = ample;
            formula->HeightCm = detall->HeightCm;
            formula->Formula = camp.NomCamp;
            formula->TipoCampo = ConverteixTipusDadaATipoCampo(int(camp.Tipus));
            formula->Longitud = camp.Longitud;
            // The export width follows the field's own length, even when a long title widened the
            // column on the page.
            formula->AnchuraAlExportar = camp.Longitud;
            formula->Fuente = FontColumna(false);
        }
        if (capcalera != nullptr || detall != nullptr)
            esquerra += ample + kCmSeparacioEdicioGlobal;
    }
    return true;
}
