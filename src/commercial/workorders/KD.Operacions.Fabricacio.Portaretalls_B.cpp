/*
 * Converts the component rows of an order to clipboard lines and back, using property names as the
 * common key. The way out copies cells as they are. The way in limits each value to what its cell
 * takes, looks real codes up through the store's SincronitzaART and ends with RecalculaFila, so
 * derived cells come from the store. Rows that fail the lookup are returned too, marked by Valida,
 * and the caller decides what to do with them.
 */
#include "KD.Operacions.Fabricacio.Portaretalls_B.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
// A blank code or "0" stands for a line without an article, such as free text, and is not looked
// up.
bool CodiReal(const QString& c) { return !c.trimmed().isEmpty() && c.trimmed() != L("0"); }

struct Propietat {
    const char* nom;
    tKDFAGOColumna columna;
};
// FilesEnganxadesFabricacio reads these same names as literals, so a name changed here must change
// there too.
const Propietat kPropietats[] = {
    {"ColCodi", fcCodi},           {"ColDescripcio", fcDescripcio},     {"ColRefProv", fcRefProveidor},
    {"ColPartida", fcPartida},     {"ColConfig1", fcConfigurable1},     {"ColDataExist", fcData},
    {"ColPreuCompra", fcPreu},     {"ColFase", fcFase},                 {"ColQuantitat", fcQuantitat},
    {"ColMerma", fcMerma},         {"ColImport", fcImport},             {"ColMagatzem", fcMagatzem},
    {"ColQuantitatAmbMerma", fcQuantitatAmbMerma}, {"ColSeccio", fcSeccio}, {"ColStStock", fcStStock},
    {"ColDescripcioAmb_", fcPreguntarDescripcio},
};

// A blank text stays blank instead of becoming 0, so an empty cell survives the round trip.
QString Numero(const QString& t, int decimals)
{
    return t.trimmed().isEmpty() ? QString() : MonedaAText(ArrodoneixMoneda(decimals, TextAMoneda(t.trimmed())));
}

}  // namespace

kdvecl::tKDLiniaPortaretalls LiniaPortaretallsFabricacio(const tKDFAGOFila& f, const tKDFAGOConfColumnesaReixa& conf)
{
    kdvecl::tKDLiniaPortaretalls l;
    for (const Propietat& p : kPropietats) {
        // The three optional columns are still written, but empty, when the layout lacks them, so
        // a line carries the same set of properties in either layout.
        const bool opcional = p.columna == fcRefProveidor || p.columna == fcPartida || p.columna == fcConfigurable1;
        l.PosaValor(L(p.nom), opcional && !conf.Te(p.columna) ? QString() : f[p.columna]);
    }
    return l;
}

QList<tKDFAGOFilaEnganxada> FilesEnganxadesFabricacio(tKDFAGO_B& parStore,
                                                      const QList<kdvecl::tKDLiniaPortaretalls>& parLinies,
                                                      bool parConvertides, const QDate& parDataFase)
{
    tZ72DadesDeThread* t = &parStore.Context();
    const int decCant = DonaDecimalsQuantitat(t);
    const int decPreu = DonaDecimalsPreu(t);
    const tKDFAGOConfColumnesaReixa& conf = parStore.ConfCol();
    QList<tKDFAGOFilaEnganxada> r;
    for (const kdvecl::tKDLiniaPortaretalls& l : parLinies) {
        tKDFAGOFilaEnganxada e;
        tKDFAGOFila& f = e.Fila;
        // Only what a grid cell may hold.
        f[fcCodi] = l.Valor(L("ColCodi")).trimmed().toUpper().left(13);
        f[fcDescripcio] = l.Valor(L("ColDescripcio")).left(30);
        if (conf.Te(fcRefProveidor))
            f[fcRefProveidor] = l.Valor(L("ColRefProv")).trimmed().toUpper().left(16);
        if (conf.Te(fcPartida))
            f[fcPartida] = l.Valor(L("ColPartida")).trimmed().toUpper().left(13);
        if (conf.Te(fcConfigurable1))
            f[fcConfigurable1] = l.Valor(L("ColConfig1")).left(8);
        const QString data = l.Valor(L("ColDataExist")).trimmed();
        // The empty text is tested before parsing so that a line without a date gives a blank
        // cell.
        const QDate d = data.isEmpty() ? QDate() : DataDeTextOAvui(data).date();
        f[fcData] = d.isValid() ? d.toString(L("dd/MM/yy")) : QString();
        f[fcPreu] = Numero(l.Valor(L("ColPreuCompra")), decPreu);
        const QString fase = l.Valor(L("ColFase")).trimmed();
        // The cell takes one digit: "3" and "0" stay, while "12", "x" or a blank become "1".
        f[fcFase] = fase.size() == 1 && fase.at(0).isDigit() ? fase : L("1");
        f[fcQuantitat] = Numero(l.Valor(L("ColQuantitat")), decCant);
        // Waste is held to 0..99, the two digits of its cell: "150" becomes 99.
        f[fcMerma] = QString::number(qBound(0, TextAEnter(l.Valor(L("ColMerma"))), 99));
        f[fcMagatzem] = QString::number(qBound(0, TextAEnter(l.Valor(L("ColMagatzem"))), 99));
        const QString seccio = l.Valor(L("ColSeccio")).trimmed();
        f[fcSeccio] = seccio.isEmpty() ? QString() : QString::number(TextAEnter(seccio));
        const QString estat = l.Valor(L("ColStStock")).trimmed();
        f[fcStStock] = (estat == u"1" || estat == u"4") ? estat : L("0");
        f[fcPreguntarDescripcio] = l.Valor(L("ColDescripcioAmb_")).trimmed() == u"S" ? L("S") : L("N");

        tZ72Opcions article;
        const bool real = CodiReal(f[fcCodi]);
        // A row without a real code is valid with no lookup, and article then stays empty, which
        // is why the block below also tests real.
        e.Valida = !real || parStore.SincronitzaART(f[fcCodi], article);
        if (e.Valida && real) {
            // The code as stored in the article replaces the pasted one.
            f[fcCodi] = article.fBuscaValorOpcio(L("A_CODIGO")).toString().trimmed();
            if (parConvertides) {
                if (conf.Te(fcRefProveidor))
                    f[fcRefProveidor] = article.fBuscaValorOpcio(L("A_REF_PROV")).toString().trimmed();
                f[fcData] = parDataFase.isValid() ? parDataFase.toString(L("dd/MM/yy")) : QString();
                f[fcPreu] = MonedaAText(ArrodoneixPreu(t, VariantAMoneda(article.fBuscaValorOpcio(L("A_P_COMPRA")))));
            }
            const QString desc = article.fBuscaValorOpcio(L("A_DESCRIP")).toString().trimmed();
            // The description may be typed when the article has none or when it contains an
            // underscore; otherwise the question is off, whatever the line said.
            f[fcPreguntarDescripcio] = (!desc.isEmpty() && !desc.contains(u'_')) ? L("N") : L("S");
        } else if (!e.Valida || !real) {
            f[fcPreguntarDescripcio] = L("S");
        }
        // Must come after the price, quantity and waste are settled, since the amount and the
        // quantity with waste are computed from them.
        parStore.RecalculaFila(f);
        r.append(e);
    }
    return r;
}
