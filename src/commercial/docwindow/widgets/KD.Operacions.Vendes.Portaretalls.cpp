// Copying the document window's lines to the clipboard and pasting lines from it (this window's
// own format, work-order lines and consumption lines). The formats and their strict readers are
// the back end's; here the grid is read and filled, and the paste preview shown.
#include "KD.Operacions.Vendes.h"

#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "KD.Operacions.Vendes.Portaretalls.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Finestres.SgridPegar.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Null while there is no global object or no main thread data, so a caller tests it, or calls
// Connectada() first, before using the result.
tZ72DadesDeThread* Ctx() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

bool Connectada()
{
    // A missing context counts as not connected. EnganxaLinies relies on this: once Connectada()
    // is true it dereferences Ctx() without a further test.
    tZ72DadesDeThread* t = Ctx();
    return t && t->ConnexioEmpresa().Connected();
}

// Writing, testing and reading the clipboard all build the type here, so a format is found under
// the same name it was stored with.
QString Mime(kdvecl::tKDFormatLinies f) { return tZ72Clipboard::TipusMime(kdvecl::NomFormat(f)); }

// The VAT type a key names (its first digit; 1 when it names none).
int TipusDeClau(const QString& parClau)
{
    // "21" gives 2, and " 3" gives 3 after trimming; an empty key or one that starts with a letter
    // gives 1.
    const QString t = parClau.trimmed();
    return !t.isEmpty() && t.at(0).isDigit() ? t.at(0).digitValue() : 1;
}

}  // namespace

bool TKDVECL::FilaActualBuida() const { return FilaBuida(Reixa->Row()); }

bool TKDVECL::PotEnganxar() const
{
    // Pasting needs the code column, a blank current row, a document being typed and a header that
    // may be changed. If one of them fails, the clipboard is not looked at.
    if (VECLPosicio != epGridCodi || !FilaActualBuida() || !(fEstat == etAlta || fEstat == etModificant) ||
        !PotModificarCapcalera())
        return false;
    const QMimeData* dades = QGuiApplication::clipboard()->mimeData();
    if (!dades)
        return false;
    // The presence of a known format is enough here. The content is read and checked in
    // EnganxaLinies, so a true result does not promise that the paste succeeds.
    for (kdvecl::tKDFormatLinies f : kdvecl::FormatsEnganxar())
        if (dades->hasFormat(Mime(f)))
            return true;
    return false;
}

void TKDVECL::EstatBotoEnganxar()
{
    // This method turns the button on and does nothing else: when pasting is not possible the
    // button keeps the state it had.
    if (!PotEnganxar())
        return;
    BotoINS->setEnabled(true);
    PosaTag(BotoINS, 19303);
}

void TKDVECL::BotoINSClick()
{
    const bool codi = VECLPosicio == epGridCodi;
    // One key copies or pastes. The choice is left to AccioInsert, which gets the footer position,
    // the selection, the code column, the blank row and the open editor as plain values.
    switch (kdvecl::AccioInsert(VECLPosicio == epPeu, Reixa->Seleccionant() && Reixa->NumFilesSeleccionades() > 0, codi,
                                FilaActualBuida(), Reixa->MostrantInplaceEdit())) {
    case kdvecl::tKDAccioInsert::Copia: CopiaLiniesAlPortaretalls(); return;
    case kdvecl::tKDAccioInsert::Enganxa: EnganxaLinies(); return;
    case kdvecl::tKDAccioInsert::Cap: return;
    }
}

void TKDVECL::CopiaLiniesAlPortaretalls()
{
    // With no rows selected the whole document is copied; the loop then skips nothing but blank
    // rows.
    const bool seleccio = Reixa->Seleccionant() && Reixa->NumFilesSeleccionades() > 0;
    // The VAT key of code "0" is looked up once, before the loop, since it is the same for all
    // lines. Without a connection it stays empty and the copy still goes on.
    QString ivaConcepte;
    if (Connectada())
        ivaConcepte = DonaIvaArticle(QStringLiteral("0"));
    QList<kdvecl::tKDLiniaPortaretalls> linies;
    for (int fila = 0; fila < Reixa->RowCount(); ++fila) {
        if (seleccio && !Reixa->EstaFilaSeleccionada(fila))
            continue;
        if (FilaBuida(fila))
            continue;
        kdvecl::tKDLiniaPortaretalls l;
        for (const QString& p : kdvecl::PropietatsLinia(kdvecl::tKDFormatLinies::KDVECL)) {
            // Slot -1 marks the warehouse, which is asked of the row through DonaMagatzemFila
            // instead of being read from a grid cell.
            const int slot = kdvecl::SlotPropietatKDVECL(p);
            if (slot == -1) {
                l.PosaValor(p, QString::number(DonaMagatzemFila(fila)));
                continue;
            }
            // A property whose column is not in this grid is stored as empty text, so each copied
            // line carries the full set of properties.
            const int col = ColumnaSlot(slot);
            QString v = col >= 0 ? Reixa->Cells(col, fila) : QString();
            if (slot == kdcPreu)
                v = v.trimmed();
            l.PosaValor(p, v);
        }
        // Replaces the VAT value stored by the loop above. It has to come after the loop because
        // it reads the line's code and VAT from l.
        l.PosaValor(QStringLiteral("ColIVA"),
                    kdvecl::IvaACopiar(l.Valor(QStringLiteral("ColCodi")), l.Valor(QStringLiteral("ColIVA")), ivaConcepte));
        linies.append(l);
    }
    // The clipboard takes ownership of this object in setMimeData, so it must not be deleted here.
    auto* dades = new QMimeData;
    dades->setData(Mime(kdvecl::tKDFormatLinies::KDVECL), kdvecl::EscriuLiniesKDVECL(linies));
    QGuiApplication::clipboard()->setMimeData(dades);
}

bool TKDVECL::MostraDialegEnganxar(TZ72SgridPegarF* parDialeg) { return parDialeg->exec() == mrOk; }

void TKDVECL::EnganxaLinies()
{
    const QMimeData* dades = QGuiApplication::clipboard()->mimeData();
    // The clipboard may have changed since the button was enabled, so it is checked again from the
    // start.
    if (!dades || !Connectada())
        return;
    std::optional<kdvecl::tKDFormatLinies> format;
    // When the clipboard holds several known formats, the first in the order of FormatsEnganxar is
    // used.
    for (kdvecl::tKDFormatLinies f : kdvecl::FormatsEnganxar())
        if (dades->hasFormat(Mime(f))) {
            format = f;
            break;
        }
    if (!format)
        return;
    QString error;
    const std::optional<QList<kdvecl::tKDLiniaPortaretalls>> linies =
        kdvecl::LlegeixLinies(*format, dades->data(Mime(*format)), &error);
    // No value means the text could not be read: the reason is shown and the grid is left
    // untouched. An empty list is a different case and ends silently.
    if (!linies) {
        Avisa(93805, {error});
        return;
    }
    if (linies->isEmpty())
        return;
    Reixa->AmagaEditor(false);

    // The pasted lines validated as lines of this document, on an engine of their own.
    SincronitzaMotorLinies();
    // The slots that have a column in this window. The same list shapes the in-memory lines and
    // later drives the filling of the preview, so both cover the same cells.
    QList<int> ranures;
    for (int s = 0; s < kdNumColumnesLinia; ++s)
        if (ColumnaSlot(s) >= 0)
            ranures.append(s);
    kdvecl::tKDLiniesMemoria memoria(ranures);
    kdvecl::tKDMotorLinies motor(*Ctx(), memoria);
    // The document data come from the window's own engine, which is why SincronitzaMotorLinies is
    // called earlier.
    motor.Doc = MotorLinies().Doc;
    tZ72DadesDeThread* t = Ctx();
    const bool canonPropi = NomPrograma() != u"QUORVA" && CanonDigitalActiu(t);
    // The VAT types already present in the document, each once. Rows with no code do not count.
    // With keys "21", "2" and "10" the list is 2, 1.
    QList<int> tipusDocument;
    for (int fila = 0; fila < Reixa->RowCount(); ++fila) {
        const int cc = ColumnaSlot(kdcCodi), ci = ColumnaSlot(kdcTipusIva);
        if (cc < 0 || ci < 0 || Reixa->Cells(cc, fila).trimmed().isEmpty())
            continue;
        const int tipus = TipusDeClau(Reixa->Cells(ci, fila));
        if (!tipusDocument.contains(tipus))
            tipusDocument.append(tipus);
    }
    QList<kdvecl::tKDFilaEnganxada> files;
    // Everything in this block works on memory, so an exception abandons the whole paste before a
    // single row reaches the grid.
    try {
        for (const kdvecl::tKDLiniaPortaretalls& l : *linies) {
            QList<std::pair<int, QString>> celles;
            // Values without a column in this window are dropped. The warehouse, slot -1, is
            // redirected to its own column if there is one.
            for (auto it = l.Valors.cbegin(); it != l.Valors.cend(); ++it) {
                const int slot = kdvecl::SlotPropietatKDVECL(it.key());
                if (slot >= 0 && ColumnaSlot(slot) >= 0)
                    celles.append({slot, it.value()});
                else if (slot == -1 && ColumnaSlot(kdcMagatzem) >= 0)
                    celles.append({int(kdcMagatzem), it.value()});
            }
            // Work-order lines carry no document of origin.
            if (*format == kdvecl::tKDFormatLinies::KDOTMF)
                celles.removeIf([](const auto& c) { return c.first == kdcNumAlbara || c.first == kdcDataLinia; });
            const int fila = memoria.Afegeix(celles);
            const QString codi = l.Valor(QStringLiteral("ColCodi")).trimmed();
            kdvecl::tKDFilaEnganxada r;
            r.TeCodi = !codi.isEmpty();
            bool existeix = false;
            if (r.TeCodi) {
                existeix = motor.SincronitzaKDART(codi);
                QString iva = kdvecl::IvaEnganxat(codi, l.Valor(QStringLiteral("ColIVA")), existeix, canonPropi,
                                                  [this](const QString& c) { return DonaIvaArticle(c); });
                memoria.PosaCella(kdcTipusIva, fila, iva);
                // The VAT key must pass the engine's check and the article must exist; code "0" is
                // accepted without an article.
                r.Valida = motor.MatriuFesValida(kdcTipusIva, fila, iva, false, false) &&
                           (existeix || codi == u"0");
                if (r.Valida) {
                    memoria.PosaCella(kdcTipusIva, fila, iva);
                    // Amounts, net price, commission and profit by this document's rules.
                    motor.CalculaImportsFila(fila);
                    motor.RecalculaBeneficiComissioFila(fila);
                }
                // Read back from memory after the checks, so the type compared with the document's
                // is that of the key that would be inserted.
                r.TipusIva = TipusDeClau(memoria.Cella(kdcTipusIva, fila));
            } else {
                // A line with no code, such as a plain description, has nothing to check against
                // the articles.
                r.Valida = true;
            }
            files.append(r);
        }
    } catch (const Exception& e) {
        AvisaError(e.message());
        return;
    }
    // One answer per pasted line in the same order, so the index i below serves files, acceptades
    // and the preview rows alike.
    const QList<bool> acceptades = kdvecl::AcceptaFilesEnganxades(files, tipusDocument);

    // The preview: the window's columns and the mark.
    tZ72Opcions opcions;
    delete DialegEnganxar.data();
    auto* d = CreaFinestra<TZ72SgridPegarF>(TagDretAccesFinestra, opcions);
    // Freed with the window at the latest; the next paste frees it before making its own.
    d->setParent(this, d->windowFlags());
    DialegEnganxar = d;
    d->setWindowTitle(windowTitle());
    tZ72StringGrid* g = d->ReixaPegar;
    const int columnes = Reixa->ColCount();
    // One more column than the window has: with 8 columns, 0 to 7 are the lines' and 8 holds the
    // mark.
    g->SetColCount(columnes + 1);
    g->SetColor(ColorMarcs);
    g->OnObtePropietatsCelda = [this, columnes](tZ72GridAbstracte* s, int c, int f, tZ72GridPropietatsCelda& p) {
        // Row -1 asks for the column's properties alone. A real row number would make the handler
        // read the window's own cells, which are not the ones in the preview.
        if (c < columnes)
            ReixaObtePropietatsCelda(s, c, -1, p);
        p.Editable = false;
    };
    g->SetRowCount(int(files.size()));
    for (int fila = 0; fila < files.size(); ++fila) {
        for (int s : ranures)
            g->SetCells(ColumnaSlot(s), fila, memoria.Cella(s, fila));
        g->SetCells(columnes, fila, acceptades.at(fila) ? QStringLiteral("S") : QStringLiteral("N"));
    }
    g->AplicaColWidthsiTitols();
    g->SetColTitles(columnes, QStringLiteral("OK"));
    // As wide as the window, so that the mark column shows beside the lines.
    d->setMinimumWidth(minimumWidth());
    d->resize(std::max(d->width(), width()), d->height());
    g->SetColTitles(columnes, QStringLiteral("OK"));
    // The preview is shown when at least one line is refused; otherwise the lines go straight in.
    // It is filled in both cases because the rows are copied from its grid. Cancelling inserts
    // nothing.
    const bool totes = !acceptades.contains(false);
    if (!totes && !MostraDialegEnganxar(d))
        return;

    // The accepted lines go in at the current row, each pushing it down one.
    int fila = std::max(0, Reixa->Row());
    Reixa->BeginUpdate();
    for (int i = 0; i < files.size(); ++i) {
        if (!acceptades.at(i))
            continue;
        Reixa->InsertaFila(fila);
        // Stops before the mark column, which has no place in the document.
        for (int c = 0; c < columnes; ++c)
            Reixa->SetCells(c, fila, g->Cells(c, i));
        // Moves on for accepted lines alone, so refused ones leave no gap. From row 4 with two
        // accepted lines, they take rows 4 and 5 and the row that was at 4 ends at 6, which
        // becomes the current one.
        ++fila;
    }
    Reixa->EndUpdate();
    HaDeGravar = true;
    Reixa->SetRow(fila);
    // The totals are computed from the grid first and then painted.
    PeuCalculaTotalsDeReixa();
    PeuPosaTotals();
    Reixa->EntraACellActual();
    // The lines are already in the document here: a failure in the stock update is reported and
    // does not undo the paste.
    try {
        ActualitzaStock();
    } catch (const Exception& e) {
        AvisaError(e.message());
    }
}
