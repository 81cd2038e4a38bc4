/*
 * Supplies the designer's property panel with its rows, list entries and values, and writes edits
 * back to the selected objects. FilesPropietats decides which rows appear; AjustaTipus fills a
 * list, and ValorInicialLlista with SeleccionaValor finds the entry to mark. LlegeixValorPropietat
 * converts stored values to what the user sees, and AplicaText makes the opposite conversion, so
 * the two must change together. Most writes end in PosaPropietatSegura, which checks the value
 * against the property's type. List positions carry meaning, so the order of entries in
 * AjustaTipus is relied on by SeleccionaValor and AplicaLlista.
 */
#include "Llistats.Generador.Propietats.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Util.Text.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>

#include <cmath>

namespace {

// Compares the exact class name, unlike the dynamic_casts used elsewhere, which also accept
// derived classes.
bool Es(const tLLComponent* o, const char* classe) { return o != nullptr && o->NomClasse() == QLatin1String(classe); }

// tLLFondo passes the cast to tLLBanda as well, so it has to be ruled out explicitly for rows that
// belong to real bands.
const tLLBanda* BandaNoFons(const tLLComponent* o) {
    auto* b = dynamic_cast<const tLLBanda*>(o);
    return (b != nullptr && dynamic_cast<const tLLFondo*>(o) == nullptr) ? b : nullptr;
}

// The report of a band hung from a report's band list, or nullptr.
tLLInforme* InformeDeBanda(const tLLBanda* b) {
    // Walks two owners up, from the band to its tLLBandas and on to the report. A band owned by
    // anything else, or by nothing, gives nullptr.
    if (b == nullptr || dynamic_cast<const tLLBandas*>(b->Owner()) == nullptr) return nullptr;
    return dynamic_cast<tLLInforme*>(b->Owner()->Owner());
}

const QStringList kPosicio{"LeftCm", "TopCm", "WidthCm", "HeightCm"};

// The rows an object offers (the table of rows by object kind).
QStringList FilesDe(const tLLComponent* o, tLLEditantMembrete mode) {
    // The result is a set of names for FilesPropietats to intersect; the order on screen is
    // decided there. An object of a class not tested here, such as tLLGrupo or tLLFondo, gets an
    // empty list, and a group's rows come from the reference object's branch of FilesPropietats
    // instead.
    QStringList r;
    if (Es(o, "tLLFormula"))
        r << "Formula" << "TipoCampo" << "Longitud" << "Decimales" << "TipoSuma" << "ValorInicialSuma" << "Identificador"
          << "AnchuraAlExportar" << "FormulaCondicionImpresion" << "MostrarValoresRepetidos" << "PreguntarAlImprimir" << kPosicio
          << "Fuente" << "Rotacion" << "Alineacion" << "MostrarSeparadorMiles" << "MostrarValorNumerico0" << "RecortarTexto";
    else if (Es(o, "tLLEtiqueta"))
        r << "Texto1" << "Texto2" << "Texto3" << "Texto4" << "Texto5" << "Texto6" << "FormulaCondicionImpresion" << kPosicio
          << "Fuente" << "Rotacion" << "Alineacion" << "RecortarTexto";
    else if (Es(o, "tLLLinea"))
        r << "FormulaCondicionImpresion" << kPosicio << "ColorLinea" << "OrientacionLinea" << "EstiloLinea" << "GrosorLineaMm1000";
    else if (Es(o, "tLLFigura"))
        r << "FormulaCondicionImpresion" << kPosicio << "ColorFondo" << "ColorLinea" << "EstiloLinea" << "GrosorLineaMm1000"
          << "Forma" << "Relleno";
    else if (Es(o, "tLLImagen"))
        r << "FormulaCondicionImpresion" << kPosicio << "Rotacion" << "imagen" << "TablaFichero";
    else if (Es(o, "tLLCodigoBarras"))
        r << "Formula" << "FormulaCondicionImpresion" << kPosicio << "Rotacion" << "TipoCodigoBarras" << "MostrarTextoCodigo";
    else if (Es(o, "tLLGrafico"))
        r << kPosicio << "TipoGrafico";
    else if (Es(o, "tLLBanda")) {
        const auto* b = static_cast<const tLLBanda*>(o);
        // A page letterhead band offers just its print condition, in any mode. The value behind
        // that row lives in the report, as LlegeixValorPropietat and AplicaText show.
        if (b->TipoBanda == tLLTB_MembretePagina) r << "FormulaCondicionImpresion";
        else if (mode != tLLem_No)
            r << "HeightCm" << "FormulaCondicionImpresion" << "CabGrupoReImprimirAlCambiarPagina" << "NumeroEtiquetasLinea"
              << "SustituirPiePaginaPorPiegrupo";
        else
            r << "HeightCm" << "WidthCm" << "FormulaCondicionImpresion" << "FormulaNumeroReImpresiones"
              << "CabGrupoReImprimirAlCambiarPagina" << "NumeroEtiquetasLinea" << "EtiquetasOrdenImpresionVertical"
              << "SaltarPagDespuesImprimir" << "SustituirPiePaginaPorPiegrupo";
    } else if (Es(o, "tLLDocument"))
        r << "Copias";
    else if (Es(o, "tLLInforme") || Es(o, "tLLFusionRTF"))
        r << "FormulaCondicionImpresion";
    else if (Es(o, "tLLRTF")) {
        // The page range and the language are offered while editing letterheads, where the print
        // condition is left out; the e-mail footer has no page range.
        if (mode == tLLem_MembreteTextes || mode == tLLem_MembreteCartes) r << "Titulo" << "RangoPaginasMembrete" << "IdiomaMembrete";
        else if (mode == tLLem_PeuEmail) r << "Titulo" << "IdiomaMembrete";
        else r << "Titulo" << "FormulaCondicionImpresion";
    } else if (Es(o, "tLLPDF"))
        r << "Titulo" << "FormulaCondicionImpresion";
    return r;
}

// One help entry: the same property has a different number for each class that shows it, so both
// names form the key.
struct Ajuda {
    const char* Propietat;
    const char* Classe;
    int Numero;
};
// Searched from the top by NumeroAjuda, first match wins. A property and class pair that is
// missing here simply has no help of its own.
const Ajuda kAjuda[] = {
    {"Titulo", "tLLRTF", 24661}, {"Titulo", "tLLFusionRTF", 24553}, {"Titulo", "tLLPDF", 24581},
    {"Texto1", "tLLEtiqueta", 24341}, {"Texto2", "tLLEtiqueta", 24342}, {"Texto3", "tLLEtiqueta", 24343},
    {"Texto4", "tLLEtiqueta", 24344}, {"Texto5", "tLLEtiqueta", 24345}, {"Texto6", "tLLEtiqueta", 24346},
    {"Formula", "tLLFormula", 24358}, {"Formula", "tLLCodigoBarras", 24531},
    {"TipoCampo", "tLLFormula", 24359}, {"Longitud", "tLLFormula", 24360}, {"Decimales", "tLLFormula", 24361},
    {"TipoSuma", "tLLFormula", 24362}, {"ValorInicialSuma", "tLLFormula", 24363}, {"Identificador", "tLLFormula", 24364},
    {"AnchuraAlExportar", "tLLFormula", 24308},
    {"FormulaCondicionImpresion", "tLLEtiqueta", 24347}, {"FormulaCondicionImpresion", "tLLFormula", 24365},
    {"FormulaCondicionImpresion", "tLLLinea", 24380}, {"FormulaCondicionImpresion", "tLLFigura", 24389},
    {"FormulaCondicionImpresion", "tLLCodigoBarras", 24532}, {"FormulaCondicionImpresion", "tLLBanda", 24331},
    {"FormulaCondicionImpresion", "tLLInforme", 24312}, {"FormulaCondicionImpresion", "tLLFusionRTF", 24554},
    {"FormulaCondicionImpresion", "tLLPDF", 24582},
    {"MostrarValoresRepetidos", "tLLFormula", 24366}, {"PreguntarAlImprimir", "tLLFormula", 24547},
    {"GrosorLineaMm1000", "tLLLinea", 24548}, {"GrosorLineaMm1000", "tLLFigura", 24549},
    {"FormulaNumeroReImpresiones", "tLLBanda", 24332},
    {"RangoPaginasMembrete", "tLLRTF", 24663}, {"IdiomaMembrete", "tLLRTF", 24664},
    {"LeftCm", "tLLEtiqueta", 24349}, {"LeftCm", "tLLFormula", 24368}, {"LeftCm", "tLLLinea", 24382},
    {"LeftCm", "tLLFigura", 24391}, {"LeftCm", "tLLImagen", 24511}, {"LeftCm", "tLLCodigoBarras", 24534},
    {"LeftCm", "tLLGrafico", 24542},
    {"TopCm", "tLLEtiqueta", 24348}, {"TopCm", "tLLFormula", 24367}, {"TopCm", "tLLLinea", 24381},
    {"TopCm", "tLLFigura", 24390}, {"TopCm", "tLLImagen", 24510}, {"TopCm", "tLLCodigoBarras", 24533},
    {"TopCm", "tLLGrafico", 24541},
    {"WidthCm", "tLLEtiqueta", 24351}, {"WidthCm", "tLLFormula", 24370}, {"WidthCm", "tLLLinea", 24384},
    {"WidthCm", "tLLFigura", 24393}, {"WidthCm", "tLLImagen", 24513}, {"WidthCm", "tLLCodigoBarras", 24536},
    {"WidthCm", "tLLGrafico", 24544}, {"WidthCm", "tLLBanda", 24333},
    {"HeightCm", "tLLEtiqueta", 24350}, {"HeightCm", "tLLFormula", 24369}, {"HeightCm", "tLLLinea", 24383},
    {"HeightCm", "tLLFigura", 24392}, {"HeightCm", "tLLImagen", 24512}, {"HeightCm", "tLLCodigoBarras", 24535},
    {"HeightCm", "tLLGrafico", 24543}, {"HeightCm", "tLLBanda", 24334},
    {"imagen", "tLLImagen", 24514}, {"TablaFichero", "tLLImagen", 24515}, {"TipoGrafico", "tLLGrafico", 24545},
    {"Fuente", "tLLEtiqueta", 24352}, {"Fuente", "tLLFormula", 24371},
    {"ColorLinea", "tLLLinea", 24387}, {"ColorLinea", "tLLFigura", 24395}, {"ColorFondo", "tLLFigura", 24397},
    {"TipoCodigoBarras", "tLLCodigoBarras", 24537}, {"MostrarTextoCodigo", "tLLCodigoBarras", 24539},
    {"Rotacion", "tLLEtiqueta", 24355}, {"Rotacion", "tLLFormula", 24374}, {"Rotacion", "tLLImagen", 24353},
    {"Rotacion", "tLLCodigoBarras", 24538},
    {"Alineacion", "tLLEtiqueta", 24354}, {"Alineacion", "tLLFormula", 24373},
    {"MostrarSeparadorMiles", "tLLFormula", 24375}, {"MostrarValorNumerico0", "tLLFormula", 24376},
    {"RecortarTexto", "tLLEtiqueta", 24356}, {"RecortarTexto", "tLLFormula", 24377},
    {"OrientacionLinea", "tLLLinea", 24385}, {"EstiloLinea", "tLLLinea", 24386}, {"EstiloLinea", "tLLFigura", 24396},
    {"Relleno", "tLLFigura", 24398}, {"Forma", "tLLFigura", 24394},
    {"Papel.Tipo", "tLLInforme", 24313}, {"Papel.AnchoDefUsuarioCm", "tLLInforme", 24314},
    {"Papel.AltoDefUsuarioCm", "tLLInforme", 24315}, {"Papel.OrientacionInforme", "tLLInforme", 24316},
    {"Papel.MargenSuperiorCm", "tLLInforme", 24317}, {"Papel.MargenIzquierdoCm", "tLLInforme", 24318},
    {"Papel.MargenInferiorCm", "tLLInforme", 24319}, {"Papel.MargenDerechoCm", "tLLInforme", 24320},
    {"SQL", "tLLGrafico", 24546}, {"SQL", "tLLInforme", 24321}, {"SQL", "tLLFusionRTF", 24551},
    {"NombreGrupo", "tLLGrupo", 24324}, {"NombreGrupo", "tLLBanda", 24330},
    {"FormulaCambio", "tLLGrupo", 24325}, {"FormulaIndicaValor", "tLLGrupo", 24326},
    {"HintAPreviewFormula", "tLLFormula", 24378},
    {"CabGrupoReImprimirAlCambiarPagina", "tLLBanda", 24335}, {"SaltarPagDespuesImprimir", "tLLBanda", 24336},
    {"SustituirPiePaginaPorPiegrupo", "tLLBanda", 24337}, {"NumeroEtiquetasLinea", "tLLBanda", 24309},
    {"EtiquetasOrdenImpresionVertical", "tLLBanda", 24338},
};

// Reads through the object's published properties. A null object or an unknown name gives an
// invalid QVariant, which converts to an empty string, 0 or false in the callers.
QVariant LlegeixPublicada(const tLLComponent* o, const QString& nom) {
    if (o == nullptr) return {};
    const tLLPropietat* p = o->BuscaPropietat(nom);
    if (p == nullptr) {
        // Names the panel uses that the file form spells differently.
        if (nom.compare(QLatin1String("FormulaNumeroReImpresiones"), Qt::CaseInsensitive) == 0)
            p = o->BuscaPropietat(QStringLiteral("FormulaNumeroReimpresiones"));
        if (p == nullptr) return {};
    }
    return p->Llegeix(*o);
}

double MargeEsquerre(const tLLInforme* inf) { return inf != nullptr ? inf->Papel.MargenIzquierdoCm : 0.0; }

// Accepts a comma or a point as the decimal sign: "2,5" and "2.5" both give 2.5. Thousands
// separators are not understood: "1.234,5" turns into "1.234.5" and sets ok to false.
double ANumero(const QString& text, bool* ok) {
    QString t = text.trimmed();
    t.replace(u',', u'.');
    return t.toDouble(ok);
}

}  // namespace

// ---- Value lists ----

const std::vector<tLLColorLlista>& ColorsLlista() {
    // Values hold blue in the high byte and red in the low one: clRed is 0x0000FF and clBlue
    // 0xFF0000. Two pairs share a value, clDkGray with clGray and clLtGray with clSilver, so a
    // search by value finds the one listed first.
    static const std::vector<tLLColorLlista> c{
        {0xFFFF00, "clAqua"},  {0x000000, "clBlack"},   {0xFF0000, "clBlue"},   {0x808080, "clDkGray"},
        {0xFF00FF, "clFuchsia"}, {0x808080, "clGray"},  {0x008000, "clGreen"},  {0x00FF00, "clLime"},
        {0xC0C0C0, "clLtGray"}, {0x000080, "clMaroon"}, {0x800000, "clNavy"},   {0x008080, "clOlive"},
        {0x800080, "clPurple"}, {0x0000FF, "clRed"},    {0xC0C0C0, "clSilver"}, {0x808000, "clTeal"},
        {0xFFFFFF, "clWhite"},  {0x00FFFF, "clYellow"}};
    return c;
}

// Builds the entries of a list as text, value and, for tables, a key. In many lists the value
// equals the position, and SeleccionaValor uses the stored value directly as the position for
// those, so inserting an entry in the middle would shift the meaning of the ones after it.
std::vector<tLLEntradaLlista> AjustaTipus(tLLTipusCombo t, const tLLContextLlistes& c) {
    std::vector<tLLEntradaLlista> r;
    auto afegeix = [&](int num, qint32 valor) { r.push_back({c.Text(num), valor, {}}); };
    // Numbers the entries from 0 in the order given: serie({4285, 4286}) makes 4285 value 0 and
    // 4286 value 1.
    auto serie = [&](std::initializer_list<int> nums) {
        qint32 v = 0;
        for (int n : nums) afegeix(n, v++);
    };
    switch (t) {
    case tLLtcTipoDatos: serie({4260, 4261, 4262, 4265, 4266, 4267}); break;
    case tLLtcColor:
        for (const auto& col : ColorsLlista()) r.push_back({QString::fromLatin1(col.Identificador), col.Color, {}});
        break;
    case tLLtcRotacio: serie({4285, 4286, 4287, 4288}); break;
    case parLLtcRecortar: serie({4289, 4290, 4291}); break;
    case tLLtcAlineacio: serie({4295, 4296, 4297, 4298}); break;
    case tLLtcFont:
        // Entries 0 to 4 stand for the presets in SeleccionaFont and AplicaLlista, in the same
        // order. Entry 5 is for any other font, and SeleccionaFont rewrites its text with the
        // font's name.
        afegeix(4305, 0);
        afegeix(4306, 1);
        r.push_back({c.Text(4306) + QStringLiteral(" Negrita"), 2, {}});
        afegeix(4307, 3);
        r.push_back({c.Text(4307) + QStringLiteral(" Negrita"), 4, {}});
        afegeix(4308, 5);
        break;
    case tLLtcOrientacionLinea: serie({4315, 4316, 4317, 4318}); break;
    case tLLtcEstiloLinea:
        // Style entries carry no text, just their number, and the fill patterns below do the same.
        for (int i = 0; i < 5; ++i) r.push_back({QString(), i, {}});
        break;
    case tLLtcRelleno:
        for (int i = 0; i < 8; ++i) r.push_back({QString(), i, {}});
        break;
    case tLLtcForma: serie({4325, 4326, 4327}); break;
    case tLLtcTipoSumaFormula:
        serie({4275, 4276, 4277});
        // Each group of the report shown adds one entry after the three fixed ones. They share the
        // value 3, so the group is known by position: the second group (index 1) sits at position
        // 4.
        if (c.InformeMostrat != nullptr)
            for (int g = 0; g < c.InformeMostrat->Grupos->Count(); ++g)
                r.push_back({c.Text(4278) + QStringLiteral(": ") + c.InformeMostrat->Grupos->fGetGrupo(g)->NombreGrupo, 3, {}});
        break;
    case tLLtcDecimales:
        // Here value and position differ: value -1 is at position 0 and value 2 at position 3. The
        // entries for -2 and -3 depend on the document having those decimals set, so their
        // positions vary and the list has to be searched by value.
        afegeix(4410, -1);
        for (int i = 0; i <= 4; ++i) afegeix(4411 + i, i);
        if (c.Document != nullptr && c.Document->DecimalsPreuUnitariPADURE.isValid() && !c.Document->DecimalsPreuUnitariPADURE.isNull())
            afegeix(4416, -2);
        if (c.Document != nullptr && c.Document->DecimalsQuantitatPADURE.isValid() && !c.Document->DecimalsQuantitatPADURE.isNull())
            afegeix(4417, -3);
        break;
    case tLLtcPapelTipo: serie({4335, 4336, 4337, 4338}); break;
    case tLLtcPapelOrientacion: serie({4350, 4351, 4352}); break;
    case tLLtcNombreGrupo:
        if (c.InformeMostrat != nullptr)
            for (int g = 0; g < c.InformeMostrat->Grupos->Count(); ++g)
                r.push_back({c.InformeMostrat->Grupos->fGetGrupo(g)->NombreGrupo, g, {}});
        break;
    case tLLtcGrupoTipoCambio: serie({4360, 4361}); break;
    case tLLtcEtiquetasOrdenImpression: serie({4315, 4316}); break;
    case tLLtcMembreteRTFNumPag: serie({4371, 4372, 4373}); break;
    case tLLtcMembreteRTFIdioma:
        // Values 0 to 9 fill positions 0 to 9, and -1 to -9 follow at positions 10 to 18.
        // SeleccionaValor and AplicaLlista convert between the two with 9 minus the number.
        for (int i = 0; i <= 9; ++i) afegeix(4381 + i, i);
        for (int i = 1; i <= 9; ++i) afegeix(4390 + i, -i);
        break;
    case tLLtcTablasImagen: {
        // The blank entry at position 0 means no table; SeleccionaValor falls back to it when the
        // stored name is not in the list.
        r.push_back({QString(), 0, {}});
        QStringList taules;
        if (c.Programa2 == QLatin1String("KD")) taules = {"KDSEC", "KDART", "KDPRO", "KDCLI", "KDVEN", "KDMCB", "KDPCL"};
        else if (c.Programa2 == QLatin1String("JX")) taules = {"JXSBC"};
        else if (c.Programa2 == QLatin1String("WB")) taules = {"WBEMP", "WBTRA"};
        else if (c.Programa2 == QLatin1String("YF")) taules = {"YFCLI", "YFMCB"};
        for (const QString& taula : taules) {
            // Tables that the dictionary does not have are left out, and without a PosicioTaula
            // callback that applies to all of them. The value is the dictionary position and the
            // key the table name.
            const int pos = c.PosicioTaula ? c.PosicioTaula(taula) : -1;
            if (pos < 0) continue;
            r.push_back({c.TitolTaula ? c.TitolTaula(taula) : taula, pos, taula});
        }
        break;
    }
    case tLLtcTipusCodiBarres:
        for (int i = 0; i < 18; ++i) {
            const QString text = c.Text(4600 + i);
            // The list ends at the first number without a text, so that the value still equals the
            // position for the entries before it.
            if (text.isEmpty()) break;
            r.push_back({text, i, {}});
        }
        break;
    case tLLtcTipusGrafica: serie({4219, 4223, 4220, 4224}); break;
    }
    return r;
}

// Returns the position of the entry to mark for a stored value, or -1 when nothing fits. It needs
// the entries AjustaTipus built for the same list type and context.
int SeleccionaValor(tLLTipusCombo t, const std::vector<tLLEntradaLlista>& e, const QVariant& v, const tLLContextLlistes& c) {
    const int n = int(e.size());
    // Keeps a computed position inside the list; a stored value beyond its end gives -1 instead of
    // a bad index.
    auto posicio = [&](int p) { return (p >= 0 && p < n) ? p : -1; };
    switch (t) {
    case tLLtcColor:
        for (int i = 0; i < n; ++i)
            if (e[size_t(i)].Valor == v.toInt()) return i;
        return -1;
    case parLLtcRecortar:
        for (int i = 0; i < n; ++i)
            if (quint32(e[size_t(i)].Valor) == v.toUInt()) return i;
        return -1;
    case tLLtcDecimales:
        for (int i = 0; i < n; ++i)
            if (e[size_t(i)].Valor == v.toInt()) return i;
        return -1;
    // The two boolean lists run in opposite directions: true is position 1 here, but position 0
    // for the group's kind of change below.
    case tLLtcEtiquetasOrdenImpression: return posicio(v.toBool() ? 1 : 0);
    case tLLtcGrupoTipoCambio: return posicio(v.toBool() ? 0 : 1);
    case tLLtcNombreGrupo:
        if (c.InformeMostrat == nullptr) return -1;
        // Bands store the group's name, so it is turned into the index of that group in the report
        // shown.
        return posicio(c.InformeMostrat->Grupos->BuscaIdxGrup(v.toString()));
    case tLLtcMembreteRTFNumPag: {
        const int x = v.toInt();
        // Values other than 1 and 2 count as 0, the first entry.
        return posicio(x == 1 || x == 2 ? x : 0);
    }
    case tLLtcMembreteRTFIdioma: {
        const int x = v.toInt();
        if (x >= 0 && x <= 9) return posicio(x);
        // -1 gives position 10 and -9 gives position 18, the places AjustaTipus put them. A number
        // outside -9 to 9 marks the first entry.
        if (x >= -9 && x <= -1) return posicio(9 - x);
        return posicio(0);
    }
    case tLLtcTablasImagen:
        // Starts at 1 to pass over the blank entry, whose empty key would otherwise match an empty
        // stored name in the loop.
        for (int i = 1; i < n; ++i)
            if (e[size_t(i)].Clau.compare(v.toString(), Qt::CaseInsensitive) == 0) return i;
        return posicio(0);
    // Fonts need name, size and weight together, so SeleccionaFont decides their position.
    case tLLtcFont: return -1;
    default: return posicio(v.toInt());
    }
}

// Returns the preset's position when name, point size and bold all match, else 5. "Arial" 9
// without bold gives 0, while "Arial" 10 gives 5 and the sixth entry is relabelled with the font
// name. A null or shorter list is left untouched.
int SeleccionaFont(const QString& nom, int punts, bool negreta, std::vector<tLLEntradaLlista>* e, const std::function<QString(int)>& text) {
    struct Preset {
        const char* Nom;
        int Punts;
        bool Negreta;
    };
    static const Preset presets[] = {{"Arial", 9, false}, {"AbadiMT", 10, false}, {"AbadiMT", 10, true},
                                     {"Arial Narrow", 7, false}, {"Arial Narrow", 7, true}};
    for (int i = 0; i < 5; ++i)
        if (nom == QLatin1String(presets[i].Nom) && punts == presets[i].Punts && negreta == presets[i].Negreta) return i;
    if (e != nullptr && e->size() > 5) (*e)[5].Text = text(4309) + QStringLiteral(": ") + nom;
    return 5;
}

// Gives the raw value that SeleccionaValor expects. A report answers for its two paper lists and
// gives 0 for any other type.
QVariant ValorInicialLlista(const tLLComponent& o, tLLTipusCombo t, const QString& prop) {
    if (auto* inf = dynamic_cast<const tLLInforme*>(&o)) {
        if (t == tLLtcPapelTipo) return int(inf->Papel.Tipo);
        if (t == tLLtcPapelOrientacion) return int(inf->Papel.OrientacionInforme);
        return 0;
    }
    // A group sum is marked by position: GrupoSuma 1 gives 4, behind the three fixed entries.
    // AplicaLlista takes the 3 off again.
    if (auto* f = dynamic_cast<const tLLFormula*>(&o); f != nullptr && t == tLLtcTipoSumaFormula && f->TipoSuma == tLLTipoSumaFormulaGRUPO)
        return 3 + f->GrupoSuma;
    return LlegeixPublicada(&o, prop);
}

// ---- Rows ----

int NumeroAjuda(const tLLComponent* o, const QString& prop) {
    if (o == nullptr) return 0;
    QString classe = o->NomClasse();
    // The background has no help entries of its own and borrows those of the band.
    if (classe == QLatin1String("tLLFondo")) classe = QStringLiteral("tLLBanda");
    for (const Ajuda& a : kAjuda) {
        // The chart and merge rows spell the name "Sql" while the table has "SQL", so this one
        // name is compared without regard to case.
        const bool igual = QLatin1String(a.Propietat) == QLatin1String("SQL")
                               ? prop.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0
                               : prop == QLatin1String(a.Propietat);
        if (igual && classe == QLatin1String(a.Classe)) return a.Numero;
    }
    return 0;
}

// Collects the general help number first and then the table's numbers without repeats, in table
// order.
QList<int> ContextsAjudaGenerador() {
    QList<int> r{AjudaGeneradorLlistats};
    for (const Ajuda& a : kAjuda)
        if (!r.contains(a.Numero)) r.append(a.Numero);
    return r;
}

// Builds the rows in panel order. What the selected objects have in common decides most of them,
// while ref adds the rows of its own kind and settles which band rows apply. An empty selection
// gives no rows.
std::vector<tLLFilaPropietat> FilesPropietats(const QList<tLLComponent*>& objs, const tLLComponent* ref, tLLEditantMembrete mode) {
    std::vector<tLLFilaPropietat> r;
    if (objs.isEmpty()) return r;
    QSet<QString> oferts;
    bool primer = true;
    // Intersects the names offered, so a row shared by several objects appears only when each of
    // them has it. A label and a line together keep the position rows and the print condition but
    // lose "Fuente".
    for (const tLLComponent* o : objs) {
        const QStringList f = FilesDe(o, mode);
        QSet<QString> s(f.begin(), f.end());
        if (primer) oferts = s;
        else oferts &= s;
        primer = false;
    }
    const bool un = objs.size() == 1;
    // With several objects selected no class is singled out for help, so NumeroAjuda gets nullptr
    // and answers 0.
    const tLLComponent* ajudaDe = un ? objs.first() : nullptr;
    auto te = [&](const char* n) { return oferts.contains(QString::fromLatin1(n)); };
    // Appends a row and returns a reference into r. The next call may reallocate the vector, so
    // the reference has to be finished with before another row is added.
    auto fila = [&](tLLTipusFila tipus, const char* nom, int text) -> tLLFilaPropietat& {
        tLLFilaPropietat f;
        f.Tipus = tipus;
        f.Nom = QString::fromLatin1(nom);
        f.NumText = text;
        f.Ajuda = NumeroAjuda(ajudaDe, f.Nom);
        r.push_back(f);
        return r.back();
    };
    auto capcalera = [&](int text) { fila(tLLTipusFila::Capcalera, "", text); };
    // Adds the row just when the common set has the property, which lets the sequence below list
    // properties of different kinds without testing the kind. The check and list helpers work the
    // same way.
    auto edit = [&](const char* nom, int text, char lletra = 0, tLLComprovacio comp = tLLComprovacio::Cap, bool numeric = false) {
        if (!te(nom)) return;
        auto& f = fila(tLLTipusFila::Edit, nom, text);
        if (lletra) f.Lletra = QChar::fromLatin1(lletra);
        f.Comprovacio = comp;
        f.Numeric = numeric;
    };
    auto check = [&](const char* nom, int text) {
        if (te(nom)) fila(tLLTipusFila::Check, nom, text);
    };
    auto llista = [&](const char* nom, int text, tLLTipusCombo tc) {
        if (te(nom)) fila(tLLTipusFila::Llista, nom, text).Llista = tc;
    };
    const tLLBanda* bandaRef = BandaNoFons(ref);
    const auto E = tLLComprovacio::Expressio;

    if (!un) fila(tLLTipusFila::Titol, "", 4101);
    edit("Titulo", 4213);
    if (te("Copias")) {
        capcalera(4269);
        edit("Copias", 4268, 0, tLLComprovacio::Cap, true);
    }
    if (te("Texto1")) {
        capcalera(4102);
        // The label texts are consecutive: Texto1 takes 4103 and Texto6 takes 4108.
        for (int i = 1; i <= 6; ++i) edit(QStringLiteral("Texto%1").arg(i).toLatin1().constData(), 4102 + i);
    }
    if (te("Formula") || te("TipoCampo") || te("Longitud") || te("Decimales") || te("Identificador")) capcalera(4109);
    edit("Formula", 4110, '?', E);
    llista("TipoCampo", 4111, tLLtcTipoDatos);
    edit("Longitud", 4112, 0, tLLComprovacio::Cap, true);
    llista("Decimales", 4113, tLLtcDecimales);
    llista("TipoSuma", 4114, tLLtcTipoSumaFormula);
    edit("ValorInicialSuma", 4115, 'N', E);
    edit("Identificador", 4116, 0, E, true);
    edit("AnchuraAlExportar", 4199, 0, tLLComprovacio::Cap, true);
    // "NombreGrupo" is not among the names FilesDe offers, so the reference band decides: group
    // headers and footers get the row.
    if (bandaRef != nullptr && (bandaRef->TipoBanda == tLLTB_CabeceraGrupo || bandaRef->TipoBanda == tLLTB_PieGrupo)) {
        auto& f = fila(tLLTipusFila::Llista, "NombreGrupo", 4117);
        f.Llista = tLLtcNombreGrupo;
    }
    const bool blocCondicio = te("FormulaCondicionImpresion") || te("MostrarValoresRepetidos") || te("PreguntarAlImprimir") ||
                              te("FormulaNumeroReImpresiones") || te("RangoPaginasMembrete") || te("IdiomaMembrete");
    // The heading goes in as soon as one row of its block will follow, so no empty block is shown.
    if (blocCondicio) capcalera(4118);
    if (te("FormulaCondicionImpresion")) {
        const bool part = Es(ref, "tLLInforme") || Es(ref, "tLLFusionRTF") || Es(ref, "tLLRTF") || Es(ref, "tLLPDF");
        auto& f = fila(tLLTipusFila::Edit, "FormulaCondicionImpresion", 4119);
        f.Comprovacio = E;
        // The condition can be seen but not edited in the text letterhead and e-mail footer modes,
        // and then gets no letter either.
        f.Habilitat = !(mode == tLLem_MembreteTextes || mode == tLLem_PeuEmail);
        if (f.Habilitat) f.Lletra = part ? u'X' : u'B';
    }
    check("MostrarValoresRepetidos", 4120);
    check("PreguntarAlImprimir", 4270);
    edit("FormulaNumeroReImpresiones", 4191, 'N', E);
    llista("RangoPaginasMembrete", 4370, tLLtcMembreteRTFNumPag);
    llista("IdiomaMembrete", 4380, tLLtcMembreteRTFIdioma);
    if (te("LeftCm") || te("TopCm") || te("WidthCm") || te("HeightCm")) capcalera(4121);
    edit("LeftCm", 4122, 0, tLLComprovacio::Cap, true);
    edit("TopCm", 4123, 0, tLLComprovacio::Cap, true);
    edit("WidthCm", 4124, 0, tLLComprovacio::Cap, true);
    edit("HeightCm", 4125, 0, tLLComprovacio::Cap, true);
    if (te("imagen")) fila(tLLTipusFila::Imatge, "imagen", 4293);
    llista("TablaFichero", 4292, tLLtcTablasImagen);
    llista("TipoGrafico", 4218, tLLtcTipusGrafica);
    if (te("Fuente") || te("ColorLinea") || te("ColorFondo") || te("TipoCodigoBarras") || te("Rotacion") || te("MostrarTextoCodigo") ||
        te("Alineacion") || te("MostrarSeparadorMiles") || te("MostrarValorNumerico0") || te("RecortarTexto") ||
        te("OrientacionLinea") || te("EstiloLinea") || te("GrosorLineaMm1000") || te("Relleno") || te("Forma"))
        capcalera(4127);
    llista("Fuente", 4128, tLLtcFont);
    llista("ColorLinea", 4129, tLLtcColor);
    llista("ColorFondo", 4130, tLLtcColor);
    llista("TipoCodigoBarras", 4215, tLLtcTipusCodiBarres);
    llista("Rotacion", 4131, tLLtcRotacio);
    check("MostrarTextoCodigo", 4216);
    llista("Alineacion", 4132, tLLtcAlineacio);
    check("MostrarSeparadorMiles", 4133);
    check("MostrarValorNumerico0", 4134);
    llista("RecortarTexto", 4135, parLLtcRecortar);
    llista("OrientacionLinea", 4136, tLLtcOrientacionLinea);
    llista("EstiloLinea", 4137, tLLtcEstiloLinea);
    edit("GrosorLineaMm1000", 4222, 0, tLLComprovacio::Cap, true);
    llista("Relleno", 4138, tLLtcRelleno);
    llista("Forma", 4139, tLLtcForma);
    // Rows of the reference object's own kind.
    auto filaRef = [&](tLLTipusFila tipus, const char* nom, int text) -> tLLFilaPropietat& {
        // These rows depend on the reference object alone and are not checked against the common
        // set, so they appear with a multiple selection too.
        auto& f = fila(tipus, nom, text);
        return f;
    };
    if (Es(ref, "tLLInforme")) {
        capcalera(4140);
        filaRef(tLLTipusFila::Llista, "Papel.Tipo", 4141).Llista = tLLtcPapelTipo;
        filaRef(tLLTipusFila::Edit, "Papel.AnchoDefUsuarioCm", 4142).Numeric = true;
        filaRef(tLLTipusFila::Edit, "Papel.AltoDefUsuarioCm", 4143).Numeric = true;
        filaRef(tLLTipusFila::Llista, "Papel.OrientacionInforme", 4144).Llista = tLLtcPapelOrientacion;
        filaRef(tLLTipusFila::Edit, "Papel.MargenSuperiorCm", 4145).Numeric = true;
        filaRef(tLLTipusFila::Edit, "Papel.MargenIzquierdoCm", 4146).Numeric = true;
        filaRef(tLLTipusFila::Edit, "Papel.MargenInferiorCm", 4147).Numeric = true;
        filaRef(tLLTipusFila::Edit, "Papel.MargenDerechoCm", 4148).Numeric = true;
        capcalera(4149);
        auto& s = filaRef(tLLTipusFila::EditSQL, "SQL", 4150);
        s.Lletra = u'S';
        s.Comprovacio = tLLComprovacio::Consulta;
    } else if (Es(ref, "tLLFusionRTF")) {
        capcalera(4155);
        // Spelled "Sql" here and "SQL" for reports; reading and writing compare in lower case, so
        // both spellings reach the same code.
        auto& s = filaRef(tLLTipusFila::EditSQL, "Sql", 4156);
        s.Lletra = u'S';
        s.Comprovacio = tLLComprovacio::Consulta;
    } else if (Es(ref, "tLLGrupo")) {
        capcalera(4151);
        filaRef(tLLTipusFila::Edit, "NombreGrupo", 4152);
        auto& f = filaRef(tLLTipusFila::Edit, "FormulaCambio", 4153);
        f.Lletra = u'B';
        f.Comprovacio = E;
        filaRef(tLLTipusFila::Llista, "FormulaIndicaValor", 4154).Llista = tLLtcGrupoTipoCambio;
    } else if (Es(ref, "tLLGrafico")) {
        capcalera(4155);
        filaRef(tLLTipusFila::EditSQL, "Sql", 4156).Lletra = u'S';
    } else if (Es(ref, "tLLFormula")) {
        capcalera(4157);
        filaRef(tLLTipusFila::Edit, "HintAPreviewFormula", 4158).Lletra = u'?';
    }
    // Band rows, each only when offered.
    const bool unaBanda = un && bandaRef != nullptr;
    if (te("CabGrupoReImprimirAlCambiarPagina") && unaBanda && bandaRef->TipoBanda == tLLTB_CabeceraGrupo)
        fila(tLLTipusFila::Check, "CabGrupoReImprimirAlCambiarPagina", 4159);
    check("SaltarPagDespuesImprimir", 4160);
    if (te("SustituirPiePaginaPorPiegrupo") && unaBanda && bandaRef->TipoBanda == tLLTB_PieGrupo)
        fila(tLLTipusFila::Check, "SustituirPiePaginaPorPiegrupo", 4161);
    if (te("NumeroEtiquetasLinea") && unaBanda && bandaRef->TipoBanda == tLLTB_Detalle) {
        capcalera(4194);
        fila(tLLTipusFila::Edit, "NumeroEtiquetasLinea", 4195).Numeric = true;
    }
    if (te("EtiquetasOrdenImpresionVertical") && unaBanda && bandaRef->TipoBanda == tLLTB_Detalle)
        fila(tLLTipusFila::Llista, "EtiquetasOrdenImpresionVertical", 4196).Llista = tLLtcEtiquetasOrdenImpression;
    return r;
}

// Twelve significant digits hide binary rounding noise, so 0.1 + 0.2 is shown as 0.3. The point
// becomes the program's decimal separator; other types use their plain text.
QString TextValorPropietat(const QVariant& v) {
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 12).replace(u'.', SeparadorDecimalPrograma());
    return v.toString();
}

// Lays a query out for reading, working on a copy so the stored SQL keeps its form. "SELECT A FROM
// T WHERE B=1" comes out on three lines, starting with SELECT, FROM and WHERE.
QString DisposaSQL(QString s) {
    while (s.contains(QLatin1String("\r\n\r\n"))) s.replace(QLatin1String("\r\n\r\n"), QLatin1String("\r\n"));
    while (s.contains(QLatin1String("\n\n"))) s.replace(QLatin1String("\n\n"), QLatin1String("\n"));
    // The pointer plus one drops the leading blank, which the line break replaces. Keywords are
    // matched in capitals with a blank on both sides, so one already at the start of a line is not
    // broken again.
    for (const char* clau : {" FROM ", " WHERE ", " LEFT JOIN ", " ORDER BY ", " HAVING "})
        s.replace(QString::fromLatin1(clau), u'\n' + QString::fromLatin1(clau + 1));
    s.replace(QLatin1String(" UNION "), QLatin1String("\nUNION\n"));
    return s;
}

// Gives the value as the panel shows it, which is not always as it is stored. The order of the
// type tests matters: a band returns before the item conversions at the end, so its values come
// out unshifted.
QVariant LlegeixValorPropietat(const tLLComponent* o, const QString& parPropietat, const tLLInforme* infMostrat) {
    if (o == nullptr) return {};
    const QString p = parPropietat.toLower();
    if (auto* e = dynamic_cast<const tLLEtiqueta*>(o); e != nullptr && p.startsWith(QLatin1String("texto"))) {
        // The digit after "texto" selects the line: "texto3" reads index 2. A label with fewer
        // lines gives an empty string.
        const int n = p.mid(5, 1).toInt();
        return (n >= 1 && n <= e->Textos.size()) ? e->Textos.at(n - 1) : QString();
    }
    if (auto* b = dynamic_cast<const tLLBanda*>(o)) {
        // The print condition of letterhead bands is a single text in the report, shared by its
        // letterhead bands. A letterhead band outside a report's band list shows it empty.
        if (b->TipoBanda == tLLTB_MembretePagina && dynamic_cast<const tLLFondo*>(o) == nullptr && p == QLatin1String("formulacondicionimpresion")) {
            const tLLInforme* inf = InformeDeBanda(b);
            return inf != nullptr ? inf->FormulaCondicionImpresionMembretes : QString();
        }
        return LlegeixPublicada(o, parPropietat);
    }
    if (dynamic_cast<const tLLGrupo*>(o) != nullptr) return LlegeixPublicada(o, parPropietat);
    if (auto* inf = dynamic_cast<const tLLInforme*>(o)) {
        // Paper measures are read as published properties. The paper type and orientation are not
        // answered here; ValorInicialLlista supplies those for their lists.
        static const QStringList paper{"papel.anchodefusuariocm", "papel.altodefusuariocm", "papel.margensuperiorcm",
                                       "papel.margenizquierdocm", "papel.margeninferiorcm", "papel.margenderechocm"};
        if (paper.contains(p)) return LlegeixPublicada(o, parPropietat);
        if (p == QLatin1String("sql")) return DisposaSQL(inf->SQL);
        if (p == QLatin1String("formulacondicionimpresion")) return inf->FormulaCondicionImpresion;
        return {};
    }
    QVariant v = LlegeixPublicada(o, parPropietat);
    // Items store their left edge relative to the margin and the panel shows it from the paper's
    // edge: 2.0 stored with a margin of 0.7 reads 2.7. AplicaText subtracts the same margin.
    if (p == QLatin1String("leftcm") && dynamic_cast<const tLLfItem*>(o) != nullptr) return v.toDouble() + MargeEsquerre(infMostrat);
    // Stored in ten-thousandths of the unit shown: 5000 reads 0.5, and AplicaText multiplies by
    // 10000 to get back.
    if (p == QLatin1String("grosorlineamm1000")) return v.toDouble() / 10000.0;
    return v;
}

// Tells whether the expression behind a row failed to compile, which shows as a negative
// expression number. Properties that hold no expression give false, and so do objects that are
// neither items nor groups.
bool ExpressioIncorrecta(const tLLComponent* o, const QString& parPropietat) {
    const QString p = parPropietat.toLower();
    // A group's change expression has no exemption for being empty, unlike the optional conditions
    // below.
    if (auto* g = dynamic_cast<const tLLGrupo*>(o)) return p == QLatin1String("formulacambio") && g->Formula_NumExpressio < 0;
    auto* it = dynamic_cast<const tLLfItem*>(o);
    if (it == nullptr) return false;
    if (p == QLatin1String("formulacondicionimpresion")) {
        auto* b = dynamic_cast<const tLLBanda*>(o);
        if (b != nullptr && b->TipoBanda == tLLTB_MembretePagina && dynamic_cast<const tLLFondo*>(o) == nullptr) {
            // Looks at the report's shared condition, the one this band's row displays.
            const tLLInforme* inf = InformeDeBanda(b);
            return inf != nullptr && !inf->FormulaCondicionImpresionMembretes.trimmed().isEmpty() &&
                   inf->fFormulaCondicionImpresionMembretes_NumExpressio < 0;
        }
        // An empty condition also has no compiled number, so emptiness is tested first and does
        // not count as an error.
        return !it->FormulaCondicionImpresion.trimmed().isEmpty() && it->FormulaCondicionImpresion_NumExpressio < 0;
    }
    if (auto* b = dynamic_cast<const tLLBanda*>(o); b != nullptr && p == QLatin1String("formulanumeroreimpresiones"))
        return !b->FormulaNumeroReimpresiones.trimmed().isEmpty() && b->FormulaNumeroReimpresiones_NumExpressio < 0;
    if (auto* f = dynamic_cast<const tLLFormula*>(o)) {
        // The formula itself is judged by its number alone, while an empty initial sum value is
        // accepted.
        if (p == QLatin1String("formula")) return f->fFormula_NumExpressio < 0;
        if (p == QLatin1String("valorinicialsuma")) return !f->ValorInicialSuma.trimmed().isEmpty() && f->fFormulaValorInicialSuma_NumExpressio < 0;
    }
    return false;
}

// ---- Applying ----

void PosaPropietatSegura(tLLComponent* o, const QString& nom, const QVariant& valor) {
    // Writes a published property after converting the value to its type. A null object, an
    // unknown name or a value that does not convert leaves the property as it was, without telling
    // the caller.
    if (o == nullptr) return;
    const tLLPropietat* p = o->BuscaPropietat(nom);
    if (p == nullptr && nom.compare(QLatin1String("FormulaNumeroReImpresiones"), Qt::CaseInsensitive) == 0)
        p = o->BuscaPropietat(QStringLiteral("FormulaNumeroReimpresiones"));
    if (p == nullptr) return;
    QVariant v;
    bool ok = true;
    switch (p->Tipus) {
    case tLLTipusPropietat::Real:
        // Text goes through ANumero, so a decimal comma is accepted; other values use the QVariant
        // conversion.
        v = valor.typeId() == QMetaType::QString ? ANumero(valor.toString(), &ok) : valor.toDouble(&ok);
        break;
    case tLLTipusPropietat::Enter:
    case tLLTipusPropietat::Color:
    case tLLTipusPropietat::Charset:
    case tLLTipusPropietat::Conjunt:
        if (valor.typeId() == QMetaType::QString) {
            const QString t = valor.toString().trimmed();
            // Needs a whole number: "12" is taken, while "1.5" and an empty text are refused and
            // the old value stays.
            v = t.toInt(&ok);
        } else {
            v = valor.toInt(&ok);
        }
        break;
    case tLLTipusPropietat::Enumerat: {
        int x = 0;
        // Text that does not begin with a digit is looked up as an identifier. A number, typed or
        // given, is an index and must lie inside the identifier list; "-1" begins with a sign, so
        // it is searched as a name.
        if (valor.typeId() == QMetaType::QString && p->Identificadors != nullptr && !valor.toString().trimmed().isEmpty() &&
            !valor.toString().trimmed().front().isDigit()) {
            x = p->Identificadors->indexOf(valor.toString().trimmed());
            ok = x >= 0;
        } else {
            x = valor.toInt(&ok);
            ok = ok && (p->Identificadors == nullptr || (x >= 0 && x < p->Identificadors->size()));
        }
        v = x;
        break;
    }
    case tLLTipusPropietat::Boolea:
        if (valor.typeId() == QMetaType::QString) {
            const QString t = valor.toString().trimmed().toLower();
            // Text must be "true" or "false" in any case; anything else, "1" included, is refused.
            ok = t == QLatin1String("true") || t == QLatin1String("false");
            v = t == QLatin1String("true");
        } else {
            v = valor.toBool();
        }
        break;
    case tLLTipusPropietat::Text: v = valor.toString(); break;
    case tLLTipusPropietat::Textos: v = valor.toStringList(); break;
    case tLLTipusPropietat::Binari: v = valor.toByteArray(); break;
    }
    if (!ok) return;
    // An exception from the setter ends here, so a loop over several objects goes on to the next
    // one.
    try {
        p->Escriu(*o, v);
    } catch (...) {
    }
}

// Applies a typed text to the selected objects and returns what the row should show afterwards. It
// throws std::runtime_error when a number is needed and the text is not one, so callers must be
// ready to catch it.
QString AplicaText(const QList<tLLComponent*>& objs, const QString& parPropietat, const QString& text, bool valorInicialNumeric,
                   const tLLContextAplica& c) {
    const QString p = parPropietat.toLower();
    if (objs.isEmpty()) return text;
    // With several objects an empty text means the row was left blank, not that the values are to
    // be cleared, so nothing is written.
    if (objs.size() > 1 && text.isEmpty()) return text;
    QString mostrat = text;
    tLLComponent* primer = objs.first();
    for (tLLComponent* o : objs) {
        QString valor = text;
        // A leading plus adds to the current value of each object. With LeftCm stored as 2.0 and a
        // margin of 0.7, "+0,5" reads 2.7, makes 3.2 and stores 2.5. A leading minus is not
        // relative: "-1" is the value itself.
        if (valorInicialNumeric && text.startsWith(u'+')) {
            bool ok = false;
            const double inc = ANumero(text.mid(1, 1000), &ok);
            if (!ok) throw std::runtime_error("valor relativo no numérico");
            const double actual = LlegeixValorPropietat(o, p, c.InformeMostrat).toDouble();
            valor = QString::number(actual + inc, 'g', 15);
        }
        if (auto* d = dynamic_cast<tLLDocument*>(o); d != nullptr && p == QLatin1String("copias")) {
            // An empty text would be refused as an integer, so clearing the number of copies is
            // turned into 0.
            PosaPropietatSegura(d, p, valor.isEmpty() ? QStringLiteral("0") : valor);
        } else if (auto* e = dynamic_cast<tLLEtiqueta*>(o); e != nullptr && p.startsWith(QLatin1String("texto"))) {
            const int n = p.mid(5, 1).toInt();
            // The list of lines grows as far as needed: writing Texto4 into a label with two lines
            // adds two empty ones and then fills the fourth.
            if (n >= 1 && n <= 6) {
                while (e->Textos.size() < n) e->Textos.append(QString());
                e->Textos[n - 1] = valor;
            }
        } else if (auto* b = dynamic_cast<tLLBanda*>(o)) {
            tLLInforme* inf = InformeDeBanda(b);
            // Writes to the report's shared condition, matching the place LlegeixValorPropietat
            // reads it from. The band branch has to come before the item branch for this to be
            // reached.
            if (b->TipoBanda == tLLTB_MembretePagina && inf != nullptr && p == QLatin1String("formulacondicionimpresion"))
                inf->FormulaCondicionImpresionMembretes = valor;
            else PosaPropietatSegura(b, p, valor);
        } else if (auto* it = dynamic_cast<tLLfItem*>(o)) {
            QVariant v = valor;
            // These two are shown in other terms than they are stored, so the reading conversion
            // is undone: the margin comes off the left edge, and a thickness of 0.5 becomes the
            // integer 5000.
            if (p == QLatin1String("grosorlineamm1000") || p == QLatin1String("leftcm")) {
                bool ok = false;
                const double x = ANumero(valor, &ok);
                if (!ok) throw std::runtime_error("valor no numérico");
                v = p == QLatin1String("leftcm") ? x - MargeEsquerre(c.InformeMostrat) : double(std::llround(x * 10000.0));
                if (p == QLatin1String("grosorlineamm1000")) v = qint32(v.toDouble());
            }
            PosaPropietatSegura(it, p, v);
        } else if (auto* g = dynamic_cast<tLLGrupo*>(primer)) {
            if (p == QLatin1String("nombregrupo")) {
                QString nom = valor.trimmed();
                // Renaming goes through the report's CanviaNomGrup rather than straight into the
                // field, and the row then shows nom as it stands after the call. The report shown
                // is preferred, with the group's own report as the substitute.
                if (tLLInforme* inf = c.InformeMostrat != nullptr ? c.InformeMostrat : InformeDe(g)) inf->CanviaNomGrup(g, nom);
                mostrat = nom;
            } else {
                PosaPropietatSegura(o, p, valor);
            }
        } else if (auto* rtf = dynamic_cast<tLLRTF*>(primer)) {
            if (p == QLatin1String("formulacondicionimpresion")) rtf->FormulaCondicionImpresion = valor;
            else if (p == QLatin1String("titulo")) rtf->Titulo = valor;
        } else if (auto* fu = dynamic_cast<tLLFusionRTF*>(primer)) {
            if (p == QLatin1String("sql")) fu->SQL = valor;
        } else if (auto* pdf = dynamic_cast<tLLPDF*>(primer)) {
            if (p == QLatin1String("formulacondicionimpresion")) pdf->FormulaCondicionImpresion = valor;
            else if (p == QLatin1String("titulo")) pdf->Titulo = valor;
        } else if (auto* inf = dynamic_cast<tLLInforme*>(primer)) {
            if (p == QLatin1String("sql")) inf->SQL = valor;
            else if (p == QLatin1String("formulacondicionimpresion")) inf->FormulaCondicionImpresion = valor;
            else {
                // Reached for names other than the query and the condition. The number is stored
                // directly in Papel, and a name not listed below changes nothing.
                const double x = TextAReal(valor);
                if (p == QLatin1String("papel.anchodefusuariocm")) inf->Papel.AnchoDefUsuarioCm = x;
                else if (p == QLatin1String("papel.altodefusuariocm")) inf->Papel.AltoDefUsuarioCm = x;
                else if (p == QLatin1String("papel.margensuperiorcm")) inf->Papel.MargenSuperiorCm = x;
                else if (p == QLatin1String("papel.margenizquierdocm")) inf->Papel.MargenIzquierdoCm = x;
                else if (p == QLatin1String("papel.margeninferiorcm")) inf->Papel.MargenInferiorCm = x;
                else if (p == QLatin1String("papel.margenderechocm")) inf->Papel.MargenDerechoCm = x;
            }
        }
        if (c.Refresca) c.Refresca(o);
    }
    // Several objects may now hold different values, after a relative change for example, so the
    // row goes back to blank.
    if (objs.size() > 1) mostrat.clear();
    return mostrat;
}

// The value is passed as a bool, so it skips the "true" or "false" text check. Each object is
// refreshed after its own write.
void AplicaCheck(const QList<tLLComponent*>& objs, const QString& p, bool marcat, const tLLContextAplica& c) {
    for (tLLComponent* o : objs) {
        PosaPropietatSegura(o, p, marcat);
        if (c.Refresca) c.Refresca(o);
    }
}

void AdaptaMarcLinia(tLLLinea& l, int o) {
    const int n = l.OrientacionLinea;
    if (n == o) return;
    if (n == tLLolHorizontal) {
        if (o == tLLolVertical) l.WidthCm = l.HeightCm;
        l.HeightCm = 0.3;
    } else if (n == tLLolVertical) {
        if (o == tLLolHorizontal) l.HeightCm = l.WidthCm;
        l.WidthCm = 0.3;
    } else {
        // Any other orientation needs a frame with two real sides, so a horizontal or vertical
        // line gets a square one: 4 wide becomes 4 by 4. Changes between these other orientations
        // keep the frame.
        if (o == tLLolHorizontal) l.HeightCm = l.WidthCm;
        else if (o == tLLolVertical) l.WidthCm = l.HeightCm;
    }
}

// Applies the chosen list entry, given by its position, value and key. Which of the three counts
// depends on the list type and has to agree with how AjustaTipus built it and SeleccionaValor
// marks it.
void AplicaLlista(const QList<tLLComponent*>& objs, const QString& parPropietat, tLLTipusCombo t, int pos, qint32 valor,
                  const QString& clau, const tLLContextAplica& c) {
    // A list without a marked entry reports a negative position, and nothing is written.
    if (pos < 0) return;
    const QString p = parPropietat.toLower();
    tLLComponent* primer = objs.isEmpty() ? nullptr : objs.first();
    for (tLLComponent* o : objs) {
        switch (t) {
        case tLLtcColor:
        // Uses the entry's value because position and value differ in these lists.
        case tLLtcDecimales: PosaPropietatSegura(o, p, qint32(valor)); break;
        case tLLtcPapelTipo:
            if (auto* inf = dynamic_cast<tLLInforme*>(primer)) inf->Papel.Tipo = tLLEnumPapelMedida(pos);
            break;
        case tLLtcPapelOrientacion:
            if (auto* inf = dynamic_cast<tLLInforme*>(primer)) inf->Papel.OrientacionInforme = tLLEnumPapelOrientacion(pos);
            break;
        case tLLtcTipoSumaFormula:
            if (auto* f = dynamic_cast<tLLFormula*>(o)) {
                // Group entries all have the value 3, so the position tells the group: position 4
                // gives index 1. The fixed entries reset the group to 0.
                f->GrupoSuma = valor == 3 ? pos - 3 : 0;
                f->TipoSuma = tLLTipoSumaFormula(valor);
            }
            break;
        case parLLtcRecortar:
        case tLLtcTipusCodiBarres: PosaPropietatSegura(o, p, valor & 0xFF); break;
        case tLLtcTipusGrafica: PosaPropietatSegura(o, p, valor & 0x7F); break;
        case tLLtcEtiquetasOrdenImpression: PosaPropietatSegura(o, p, valor != 0); break;
        case tLLtcRotacio:
            if (auto* it = dynamic_cast<tLLfItem*>(o)) {
                // Width and height change places just when the item goes from lying to standing or
                // back: 0 to 90 degrees swaps them, 90 to 270 does not. The rotation is read again
                // after the write because PosaPropietatSegura may have refused the value.
                const bool abansDret = it->Rotacion == tLLr90 || it->Rotacion == tLLr270;
                PosaPropietatSegura(o, p, valor);
                const bool araDret = it->Rotacion == tLLr90 || it->Rotacion == tLLr270;
                if (abansDret != araDret) std::swap(it->HeightCm, it->WidthCm);
            }
            break;
        case tLLtcOrientacionLinea:
            if (auto* l = dynamic_cast<tLLLinea*>(o)) {
                const int abans = l->OrientacionLinea;
                PosaPropietatSegura(o, p, valor);
                // The frame is adapted before the callback runs, so its receiver finds the new
                // size. Choosing the same orientation again does neither.
                if (l->OrientacionLinea != abans) {
                    AdaptaMarcLinia(*l, abans);
                    if (c.OrientacioCanviada) c.OrientacioCanviada(l);
                }
            }
            break;
        case tLLtcFont: {
            tLLFuente* font = nullptr;
            if (auto* f = dynamic_cast<tLLFormula*>(o)) font = &f->Fuente;
            else if (auto* e = dynamic_cast<tLLEtiqueta*>(o)) font = &e->Fuente;
            struct Preset {
                const char* Nom;
                int Punts;
                bool Negreta;
            };
            // Must keep the order and contents of the presets in SeleccionaFont, or a chosen
            // preset would be shown as another font.
            static const Preset presets[] = {{"Arial", 9, false}, {"AbadiMT", 10, false}, {"AbadiMT", 10, true},
                                             {"Arial Narrow", 7, false}, {"Arial Narrow", 7, true}};
            // Position 5, the entry for other fonts, changes nothing here; AplicaFont sets a
            // freely chosen font. Objects without a font are skipped through the null pointer.
            if (font != nullptr && pos < 5) {
                font->Name = QString::fromLatin1(presets[pos].Nom);
                // Points become pixels at 96 per inch and are stored negative: 9 points give -12,
                // and 10 points give 13.33, stored as -13.
                font->Height = -int(std::lround(presets[pos].Punts * 96.0 / 72.0));
                font->Style = presets[pos].Negreta ? 1 : 0;
            }
            break;
        }
        case tLLtcGrupoTipoCambio:
            // The first entry means true, the same direction as in SeleccionaValor.
            if (auto* g = dynamic_cast<tLLGrupo*>(o)) g->FormulaIndicaValor = pos == 0;
            break;
        case tLLtcNombreGrupo:
            // The band stores the group's name, not its index, so the position is resolved now
            // against the report shown.
            if (auto* b = dynamic_cast<tLLBanda*>(o); b != nullptr && c.InformeMostrat != nullptr && pos < c.InformeMostrat->Grupos->Count())
                b->NombreGrupo = c.InformeMostrat->Grupos->fGetGrupo(pos)->NombreGrupo;
            break;
        case tLLtcMembreteRTFNumPag:
            if (auto* r = dynamic_cast<tLLRTF*>(o); r != nullptr && pos <= 2) r->RangoPaginasMembrete = tLLRTFRangoPaginasMembrete(pos);
            break;
        case tLLtcMembreteRTFIdioma:
            // Reverses the layout of the language list: position 4 stores 4 and position 12 stores
            // -3.
            if (auto* r = dynamic_cast<tLLRTF*>(o)) r->IdiomaMembrete = pos <= 9 ? pos : 9 - pos;
            break;
        case tLLtcTablasImagen:
            // The image keeps the table's name from the key; the blank entry, with value 0,
            // empties it.
            if (auto* im = dynamic_cast<tLLImagen*>(o)) im->TablaFichero = valor < 1 ? QString() : clau;
            break;
        default: PosaPropietatSegura(o, p, valor); break;
        }
        if (c.Refresca) c.Refresca(o);
    }
}

// Puts a freely chosen font on formulas and labels; other objects in the selection are passed
// over.
void AplicaFont(const QList<tLLComponent*>& objs, const QFont& font) {
    for (tLLComponent* o : objs) {
        tLLFuente* f = nullptr;
        if (auto* x = dynamic_cast<tLLFormula*>(o)) f = &x->Fuente;
        else if (auto* e = dynamic_cast<tLLEtiqueta*>(o)) f = &e->Fuente;
        if (f == nullptr) continue;
        f->Name = font.family();
        f->Height = -int(std::lround(font.pointSizeF() * 96.0 / 72.0));
        // Style is a sum of bits, 1 bold, 2 italic, 4 underline and 8 strikeout, so bold with
        // underline gives 5. The presets in AplicaLlista use the same bit for bold.
        f->Style = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) | (font.strikeOut() ? 8 : 0);
    }
}

// Loads a picture file into the image object. Metafiles are kept byte for byte in MetaFile, and
// other pictures are decoded and stored again as PNG in ImagenBinario, so readers of that field
// meet one format.
void CarregaImatgeDeFitxer(const QString& fitxer, tLLImagen& im) {
    if (fitxer.isEmpty()) return;
    const QString ext = QFileInfo(fitxer).suffix().toLower();
    im.EsMetaFile = ext == QLatin1String("emf") || ext == QLatin1String("wmf");
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    if (im.EsMetaFile) {
        // An empty file does not replace the metafile already held.
        if (!bytes.isEmpty()) im.MetaFile = bytes;
        return;
    }
    // The extension picks the decoder, and any extension other than JPEG, PNG and GIF is tried as
    // BMP.
    const char* format = nullptr;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) format = "JPEG";
    else if (ext == QLatin1String("png")) format = "PNG";
    else if (ext == QLatin1String("gif")) format = "GIF";
    else format = "BMP";
    QImage img;
    // Bytes that cannot be decoded leave the picture data as it was.
    if (!img.loadFromData(bytes, format) || img.isNull()) return;
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    // The new data is assigned after encoding has succeeded, so a failed save does not leave a
    // partial PNG in the object.
    if (img.save(&b, "PNG")) im.ImagenBinario = png;
}
