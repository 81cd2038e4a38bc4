/*
 * Converts between centimetres, surface pixels and ruler marks, splits language texts into caption
 * and hint, and recompiles a report's expressions. VerificaExpressionsCorrectes drives the compile
 * helpers: it makes sure the evaluator exists, registers formula identifiers it lacks, then sends
 * the texts of groups, background and bands through CompilaSegur. The results stay in the report's
 * own objects as expression numbers, where -1 marks a text that did not compile.
 */
#include "Llistats.Generador.h"

#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"

#include <cfenv>
#include <cmath>

namespace {

// Nearest integer with ties to even (the default rounding mode of the floating-point unit).
qint64 ArrodonimentBanquer(double x) {
    // nearbyint follows the current rounding mode, so 2.5 gives 2 and 3.5 gives 4 only while that
    // mode is the default one.
    return qint64(std::nearbyint(x));
}

// Both results are cleared first, so they stay empty when no language is open, even in the modes
// that show the number. The sign of the number is dropped: -4309 reads text 4309. The mode changes
// the caption only, never the hint.
void PartsText(int parNumTxt, int parMostraID, QString& text, QString& hint) {
    text.clear();
    hint.clear();
    tZ72Idioma& idioma = Idioma();
    if (!idioma.Obert()) return;
    const int num = std::abs(parNumTxt);
    const QString entrada = idioma.LlegeixTextiHint(num, false);
    const int barra = entrada.indexOf(u'|');
    text = barra < 0 ? entrada : entrada.left(barra);
    hint = barra < 0 ? QString() : entrada.mid(barra + 1);
    if (parMostraID == 1) text = QString::number(num);
    else if (parMostraID == 2) text = QString::number(num) + u' ' + text;
}

// Design-time stand-ins of formula identifiers: the designer only compiles, it never evaluates.
void IdentificadorText(void* const*, int, QString& r) { r.clear(); }
double IdentificadorReal(void* const*, int) { return 0; }

// Turns any exception of the adaptation or the compilation into -1, so one bad expression does not
// stop the rest of the check. The report's evaluator must already exist, because it is
// dereferenced here without a test.
int CompilaSegur(tLLInforme& inf, const QString& expressio) {
    try {
        return inf.Avaluador->Compila(inf.AdaptaExpressioSegonsOpcions(expressio));
    } catch (...) {
        return -1;
    }
}

// The condition and the initial sum are optional and are compiled only when they hold more than
// blanks, while a formula's main expression is compiled even when empty.
void CompilaItem(tLLInforme& inf, tLLfItem& item) {
    if (!item.FormulaCondicionImpresion.trimmed().isEmpty())
        item.FormulaCondicionImpresion_NumExpressio = CompilaSegur(inf, item.FormulaCondicionImpresion);
    if (auto* f = dynamic_cast<tLLFormula*>(&item)) {
        // The preview hint's expression is not compiled here; its number is only set back to -1.
        f->fHintAPreviewFormula_NumExpressio = -1;
        f->fFormula_NumExpressio = CompilaSegur(inf, f->Formula);
        if (!f->ValorInicialSuma.trimmed().isEmpty())
            f->fFormulaValorInicialSuma_NumExpressio = CompilaSegur(inf, f->ValorInicialSuma);
    }
}

void CompilaItemsBanda(tLLInforme& inf, tLLBanda& banda) {
    for (int i = 0; i < banda.ComponentCount(); ++i)
        if (auto* it = dynamic_cast<tLLfItem*>(banda.Components(i))) CompilaItem(inf, *it);
}

}  // namespace

// At 96 pixels per inch and zoom 100, 1 cm is 37.795 pixels and gives 38.
int CmAPixelsDisseny(double parCm, double parPixelsPerPolzada, double parZoom) {
    return int(ArrodonimentBanquer(parCm / 2.54 * parPixelsPerPolzada * parZoom / 100.0));
}

// Undoes CmAPixelsDisseny only to within the pixel rounding: 1 cm becomes 38 pixels at 96 per
// inch, and 38 pixels come back as 1.005 cm.
double PixelsACmDisseny(int parPixels, double parPixelsPerPolzada, double parZoom) {
    const double cm = double(parPixels) / parPixelsPerPolzada * 2.54 * 100.0 / parZoom;
    return double(ArrodonimentBanquer(cm * 1000.0)) / 1000.0;
}

int PixelReglaDecimesMm(int q, double parZoom) {
    // An inch is 254 tenths of a millimetre, and adding 127, half the divisor, makes the integer
    // division round to nearest. For q = 100 at zoom 100: 9600 + 127 = 9727, and 9727 / 254 gives
    // pixel 38.
    return int((std::llround(q * parZoom * 96.0 / 100.0) + 127) / 254);
}

int ExtensioRegla(int parVoraPixels, double parZoom, bool parVertical) {
    // Pixels back to tenths of a millimetre at 96 per inch and the zoom.
    const int q = int(std::llround(parVoraPixels * 254.0 / (96.0 * parZoom / 100.0)));
    // A vertical ruler runs one centimetre further than its edge: 960 pixels at zoom 100 are 2540
    // tenths, so 2640 when vertical. The limit of 5000 applies after that addition.
    return std::min(5000, parVertical ? q + 100 : q);
}

QString LlegeixTextGenerador(int parNumTxt, int parMostraID) {
    QString t, h;
    PartsText(parNumTxt, parMostraID, t, h);
    return t;
}

QString LlegeixHintGenerador(int parNumTxt, int parMostraID) {
    QString t, h;
    PartsText(parNumTxt, parMostraID, t, h);
    return h;
}

// The walk starts at the object itself, so a report returns itself and a null object gives
// nullptr. The result is writable even though the object came in as const.
tLLInforme* InformeDe(const tLLComponent* parObjecte) {
    for (const tLLComponent* c = parObjecte; c != nullptr; c = c->Owner())
        if (auto* inf = dynamic_cast<const tLLInforme*>(c)) return const_cast<tLLInforme*>(inf);
    return nullptr;
}

bool EsItemImprimible(const tLLComponent* o) {
    return dynamic_cast<const tLLFormula*>(o) != nullptr || dynamic_cast<const tLLEtiqueta*>(o) != nullptr ||
           dynamic_cast<const tLLLinea*>(o) != nullptr || dynamic_cast<const tLLFigura*>(o) != nullptr ||
           dynamic_cast<const tLLImagen*>(o) != nullptr || dynamic_cast<const tLLCodigoBarras*>(o) != nullptr ||
           dynamic_cast<const tLLGrafico*>(o) != nullptr;
}

void VerificaExpressionsCorrectes(tLLInforme& inf) {
    // The evaluator is built only when missing, so repeated checks reuse it together with the
    // identifiers registered before.
    if (!inf.Avaluador) inf.IniciaExpressionsAvaluador(false);
    // Identifiers that the evaluator does not know yet (formulas added or renamed while designing).
    for (tLLFormula* f : inf.FormulesBandes()) {
        const QString id = f->Identificador.trimmed();
        // Skipping known names keeps a second check, or two formulas with the same identifier,
        // from registering a name twice.
        if (id.isEmpty() || inf.Avaluador->Functions().IndexOf(id) >= 0) continue;
        TFunctionRecord r;
        tLLAvaluador::FunctionRecordPredefinit(r);
        r.Name = id;
        // Only the result type matters to the compiler here: character and memo fields count as
        // strings, every other field type as a double.
        if (f->TipoCampo == tLLtcpCaracter || f->TipoCampo == tLLtcpMemorandum) {
            r.ResultType = rdtString;
            r.Function.S = IdentificadorText;
        } else {
            r.ResultType = rdtDouble;
            r.Function.R = IdentificadorReal;
        }
        try {
            inf.Avaluador->AfegeixFuncio(r, nullptr);
        } catch (...) {
            // a name the evaluator refuses stays unknown: the expressions that use it show red
        }
    }
    // Compiling starts only after the loop above has ended, since any of these expressions may
    // name a formula registered there.
    for (int g = 0; g < inf.Grupos->Count(); ++g) {
        tLLGrupo* grup = inf.Grupos->fGetGrupo(g);
        grup->Formula_NumExpressio = CompilaSegur(inf, grup->FormulaCambio);
    }
    CompilaItemsBanda(inf, *inf.Fondo);
    for (int b = 0; b < inf.Bandas->Count(); ++b) {
        tLLBanda* banda = inf.Bandas->fGetBanda(b);
        // A page letterhead band takes its condition from the report's own field, not from the
        // band's. Its reprint formula and its items are handled like those of any other band.
        if (banda->TipoBanda != tLLTB_MembretePagina) {
            if (!banda->FormulaCondicionImpresion.trimmed().isEmpty())
                banda->FormulaCondicionImpresion_NumExpressio = CompilaSegur(inf, banda->FormulaCondicionImpresion);
        } else if (!inf.FormulaCondicionImpresionMembretes.trimmed().isEmpty()) {
            inf.fFormulaCondicionImpresionMembretes_NumExpressio = CompilaSegur(inf, inf.FormulaCondicionImpresionMembretes);
        }
        if (!banda->FormulaNumeroReimpresiones.trimmed().isEmpty())
            banda->FormulaNumeroReimpresiones_NumExpressio = CompilaSegur(inf, banda->FormulaNumeroReimpresiones);
        CompilaItemsBanda(inf, *banda);
    }
}
