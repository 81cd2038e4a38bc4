/*
 * Turns rows of the sales grid into a clipboard payload and back, and inserts the rows read into a
 * grid. For a copy, FilesACopiarTPV picks the row indexes, LiniesDeFiles reads their cells and
 * PosaLiniesAlPortapapers serializes them onto the clipboard. For a paste, DadesPortapapersTPV
 * fetches the bytes, LlegeixLiniesTPV checks and decodes them, and PegaLiniesTPV passes each line
 * through the model's own validation. Column order is the contract between both directions: cell c
 * of a line is grid column c.
 */
#include "VQ.Operacions.TPV.Portapapers.h"

#include "VQ.Operacions.TPC.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.DataStatements.h"
#include "Z72.Core.Glob.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <optional>

// The payload: the first line is the format name; the second the number of lines; then one line
// per sale line with exactly twelve cells separated by tabs. Cells are percent-encoded (UTF-8),
// so they never hold a tab or a line break. Anything else (another header, a count that does not
// match, a line with more or fewer cells, bytes after the last line) is refused.

namespace {

const QString kMime = QStringLiteral("application/x-quorva-kd72tpv-ver001");
constexpr int kMaxLinies = 10000;

QByteArray Codifica(const QString& parText) { return QUrl::toPercentEncoding(parText); }

}  // namespace

// A row shorter than the column count is padded with empty cells and a longer one is cut, so the
// reader's strict cell count holds for whatever is passed in.
QByteArray SerialitzaLiniesTPV(const QList<QStringList>& parLinies)
{
    QByteArray b = kFormatPortapapersTPV.toUtf8() + '\n' + QByteArray::number(parLinies.size()) + '\n';
    for (const QStringList& l : parLinies) {
        QList<QByteArray> cel;
        for (int c = 0; c < kColumnesPortapapersTPV; ++c)
            cel.append(Codifica(c < l.size() ? l.at(c) : QString()));
        b += cel.join('\t') + '\n';
    }
    return b;
}

// Decodes all or nothing: the first problem gives nullopt and, if parError is set, its message. On
// success parError is left untouched.
std::optional<QList<QStringList>> LlegeixLiniesTPV(const QByteArray& parDades, QString* parError)
{
    auto error = [parError](const QString& t) -> std::optional<QList<QStringList>> {
        if (parError)
            *parError = t;
        return std::nullopt;
    };
    if (!parDades.endsWith('\n'))
        return error(QStringLiteral("the data do not end with a line break"));
    // The final line break is dropped before splitting, otherwise split would add an empty last
    // piece. With two sale lines this gives 4 pieces, and 4 - 2 matches the count; with none, just
    // the two header lines.
    QList<QByteArray> linies = parDades.left(parDades.size() - 1).split('\n');
    if (linies.size() < 2 || QString::fromUtf8(linies.at(0)) != kFormatPortapapersTPV)
        return error(QStringLiteral("not the format %1").arg(kFormatPortapapersTPV));
    bool ok = false;
    const QByteArray& n = linies.at(1);
    const int quantes = n.toInt(&ok);
    // Comparing with the number written back refuses other spellings of the same value, such as
    // "+5" or "05".
    if (!ok || quantes < 0 || quantes > kMaxLinies || QByteArray::number(quantes) != n)
        return error(QStringLiteral("bad line count"));
    if (linies.size() - 2 != quantes)
        return error(QStringLiteral("the line count does not match the lines"));
    QList<QStringList> r;
    for (int i = 2; i < linies.size(); ++i) {
        const QList<QByteArray> cel = linies.at(i).split('\t');
        if (cel.size() != kColumnesPortapapersTPV)
            return error(QStringLiteral("line %1 has %2 cells").arg(i - 1).arg(cel.size()));
        QStringList l;
        for (const QByteArray& c : cel) {
            for (char ch : c)
                if (uchar(ch) < 0x20 || uchar(ch) > 0x7E)
                    return error(QStringLiteral("line %1 holds a raw control or non-ASCII byte").arg(i - 1));
            const QByteArray d = QByteArray::fromPercentEncoding(c);
            const QString t = QString::fromUtf8(d);
            // Invalid UTF-8 decodes to replacement characters, which encode to other bytes. "%FF",
            // for example, comes back as three bytes, not one, and is refused.
            if (t.toUtf8() != d)
                return error(QStringLiteral("line %1 is not UTF-8").arg(i - 1));
            l.append(t);
        }
        r.append(l);
    }
    return r;
}

// A negative first row, or a last row before the first, means no selection: all the non-empty rows
// are taken. An explicit range keeps its blank rows.
QList<int> FilesACopiarTPV(const tVQTPC_Dades& parModel, int parPrimera, int parUltima)
{
    const tVQReixaTPV* g = parModel.Reixa;
    QList<int> r;
    if (!g)
        return r;
    if (parPrimera < 0 || parUltima < parPrimera) {
        for (int f = 0; f < g->GetRowCount(); ++f)
            if (!g->EstaFilaBuida(f))
                r.append(f);
        return r;
    }
    int primera = parPrimera;
    // A range that starts on a component is widened upwards to its compound article. With the
    // compound in row 4 and components in 5 and 6, selecting only row 6 gives 4, 5, 6. If the walk
    // does not end on a compound, the start stays as it was.
    if (parModel.EsLiniaComponentBarrejaoCombinat(primera)) {
        int f = primera;
        while (f > 0 && parModel.EsLiniaComponentBarrejaoCombinat(f))
            --f;
        if (parModel.EsLiniaArticleCompostBarreja(f))
            primera = f;
    }
    // A range that ends on the compound itself takes in the components that follow it, so
    // selecting only row 4 also gives 4, 5, 6.
    int ultima = std::min(parUltima, g->GetRowCount() - 1);
    if (parModel.EsLiniaArticleCompostBarreja(ultima))
        while (ultima + 1 < g->GetRowCount() && parModel.EsLiniaComponentBarrejaoCombinat(ultima + 1))
            ++ultima;
    for (int f = primera; f <= ultima; ++f)
        r.append(f);
    return r;
}

QList<QStringList> LiniesDeFiles(const tVQReixaTPV& parReixa, const QList<int>& parFiles)
{
    QList<QStringList> r;
    for (int f : parFiles) {
        QStringList l;
        for (int c = 0; c < kColumnesPortapapersTPV; ++c)
            l.append(parReixa.fGetCells(c, f));
        r.append(l);
    }
    return r;
}

// Returns one flag per line, in the order given, or an empty list if there is no grid. A refused
// line does not stop the ones after it.
QList<bool> PegaLiniesTPV(tVQTPC_Dades& m, const QList<QStringList>& parLinies, int parFila, bool parRefusaRepetits)
{
    QList<bool> acceptades;
    tVQReixaTPV* g = m.Reixa;
    if (!g)
        return acceptades;
    // Bands used by the rows that have a code.
    QSet<int> bandes;
    for (int f = 0; f < g->GetRowCount(); ++f)
        if (!g->fGetCells(m.kColTPVCodi, f).trimmed().isEmpty())
            bandes.insert(g->fGetCells(m.kColTPVIVA, f).trimmed().toInt());
    int fila = std::clamp(parFila, 0, g->GetRowCount());
    // The footer once, after the last line, whatever way the paste ends.
    m.AjornaTotals();
    // Declared before the statement reuse, so it is destroyed after it: the totals resume once the
    // reuse has ended.
    const auto totals = qScopeGuard([&m] { m.ReprenTotals(); });
    // Every line runs the same lookups (article, promotions, sync): each prepared once for the paste.
    std::optional<dal::StatementReuse> reutilitza;
    if (ExisteixGLOB() && GLOB().ThreadPrincipal)
        reutilitza.emplace(GLOB().ThreadPrincipal->GetConnexioEmpresa());
    for (const QStringList& l : parLinies) {
        g->InsertaFila(fila);
        g->SetRow(fila);
        // What the line brings as typed; amount, benefit and commission come from the model.
        for (int c : {m.kColTPVDescripcio, m.kColTPVUbicacio, m.kColTPVIVA, m.kColTPVDTO, m.kColTPVQuantitat,
                      m.kColTPVPreu, m.kColTPVDescripcioAmb_})
            g->fSetCells(c, fila, l.value(c));
        // Writes the cell only if the model accepts the value, using the text as it stands after
        // the call; on refusal the cell keeps what it had.
        auto valida = [&](int col, QString text) {
            g->SetCol(col);
            const bool ok = m.MatriuFesValida(g, col, fila, text, false);
            if (ok)
                g->fSetCells(col, fila, text);
            return std::pair{ok, text};
        };
        bool ok = valida(m.kColTPVCodi, l.value(0).trimmed()).first;
        const QString codi = g->fGetCells(m.kColTPVCodi, fila).trimmed();
        // A negative result counts as no repeat. The check runs after the code is validated, on
        // the code as it ended up in the grid.
        if (ok && parRefusaRepetits && m.EstatVolnikQuelm() == eQuelm && !codi.isEmpty())
            ok = m.LiniaCodiArticleRepetit(g, fila, codi) < 0;
        if (ok) {
            // The VAT band: a new band is taken while fewer than three are used.
            // A free line ("0") brings its band; an article's band is the article's.
            const QString copiada = l.value(m.kColTPVIVA).trimmed();
            auto [okIva, textIva] = valida(m.kColTPVIVA, codi == QLatin1String("0") && !copiada.isEmpty()
                                                              ? copiada
                                                              : g->fGetCells(m.kColTPVIVA, fila));
            Q_UNUSED(textIva);
            const int banda = g->fGetCells(m.kColTPVIVA, fila).trimmed().toInt();
            ok = okIva;
            if (ok && !codi.isEmpty()) {
                // Only a line that passes adds its band. With bands 1 and 2 in use, a line with
                // band 3 is accepted and fills the set; a later one with band 4 is refused.
                if (!bandes.contains(banda) && bandes.size() < 3)
                    bandes.insert(banda);
                ok = bandes.contains(banda);
            }
        }
        if (ok) {
            // These come after the code and the band, so the copied description, quantity and
            // price replace what validating the code may have put there. Their results are
            // ignored: a refused value does not reject the line.
            valida(m.kColTPVDescripcio, l.value(m.kColTPVDescripcio));
            valida(m.kColTPVQuantitat, l.value(m.kColTPVQuantitat));
            valida(m.kColTPVPreu, l.value(m.kColTPVPreu));
            m.PosaImportLinea(g, fila);
            m.CalculaBeneficiiComissio(fila);
            ++fila;
        } else {
            // fila does not advance here, so the next line takes the same index. Pasting three
            // lines at row 3 with the second refused fills rows 3 and 4.
            g->EsborraFiles(fila, fila);
        }
        acceptades.append(ok);
    }
    g->SetRow(std::min(fila, g->GetRowCount() - 1));
    return acceptades;
}

void PosaLiniesAlPortapapers(const QList<QStringList>& parLinies)
{
    auto* d = new QMimeData;
    d->setData(kMime, SerialitzaLiniesTPV(parLinies));
    // The clipboard takes ownership of the object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(d);
}

// Looks only at the format name; the content is checked when LlegeixLiniesTPV reads it.
bool PortapapersTeLiniesTPV()
{
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    return d && d->hasFormat(kMime);
}

// Without the format the result is empty, which LlegeixLiniesTPV refuses because it has no final
// line break.
QByteArray DadesPortapapersTPV()
{
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    return d && d->hasFormat(kMime) ? d->data(kMime) : QByteArray();
}
