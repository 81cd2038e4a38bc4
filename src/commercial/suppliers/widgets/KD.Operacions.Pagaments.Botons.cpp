// The payments window: the grid's edits, the button bar and what each button does.
#include "KD.Operacions.Pagaments.h"

#include "KD.Operacions.Pagaments.Intern.h"

using namespace KDPAMPIntern;
using namespace kdpamp;
using namespace kdpamplinies;
using enum tKDPAMPTipusVista;
using enum tKDRECOrdreCerca;

// --- Grid --------------------------------------------------------------------------------------

void TKDPAMP::ReixaCellChanged(int parFila, int parCol)
{
    // Repainting also changes cells, so edits are ignored while fPintant is set. This handler
    // repaints too, and without the check a redraw could be taken for typing.
    if (fPintant)
        return;
    QTableWidgetItem* it = Reixa->item(parFila, parCol);
    if (!it)
        return;
    QString text = it->text();
    // The edit is tried on a copy of the rows. A refusal then leaves fReixa as it was, and the
    // repaint puts the old content back in the cell.
    tKDPAMPReixa r = fReixa;
    const tKDPAMPContextLinies ctx = Context();
    // Typing below the last stored row adds a blank row to the copy and has NovaFila prepare it
    // before the typed cell is checked. If the check fails, the new row goes away with the copy.
    if (parFila >= r.size()) {
        r << FilaBuidaPAMP();
        NovaFila(r, int(r.size()) - 1, ctx);
    }
    int missatge = 0;
    const bool ok = ValidaCella(r, parFila, parCol, text, ctx, fArrodoniment, missatge);
    // Rounding off applies to an accepted paid amount, and just when Boto2LinCClick has asked for
    // it through fArrodoniment.
    if (ok && fArrodoniment && parCol == cPagat)
        Arrodoneix(r, parFila, ctx);
    // The request lasts for one edit, accepted or not. Boto2LinCClick also looks at the flag
    // afterwards: finding it cleared tells it that this handler has already run.
    fArrodoniment = false;
    // AvancaCella reads this property to learn whether the text it committed was accepted, since
    // the commit itself returns nothing.
    setProperty("DarreraValidacio", ok);
    if (!ok) {
        // A refusal may come without a message number. The cell then goes back to its old value
        // silently.
        if (missatge)
            Missatge(missatge, QString(), 0, 41000);
        Pinta();
        return;
    }
    fReixa = r;
    // Once a paid amount has been typed, the receipts can no longer be regenerated from the
    // payment terms: Boto needs this flag to enable action 41016.
    if (parCol == cPagat && fVista == tvNormal)
        fRebutsActualitzables = false;
    // The first accepted edit decides what a save will mean: a shown record becomes a modification
    // and an empty window becomes a new record. Alta and Modificant stay as they are.
    if (fEstatP == tKDPAMPEstat::Mostra)
        PosaEstat(tKDPAMPEstat::Modificant);
    else if (fEstatP == tKDPAMPEstat::Buit)
        PosaEstat(tKDPAMPEstat::Alta);
    Pinta();
}

// Checks the row being left, then prepares the cell being entered. Both steps may change fReixa,
// so each one repaints when it needs to.
void TKDPAMP::ReixaCurrentCellChanged(int parFila, int parCol, int parFilaAnterior, int parColAnterior)
{
    if (fPintant)
        return;
    // Clearing the current cell arrives here with row -1 and must not count as entering the grid.
    // BotoFINClick depends on this when it goes back to the button bar.
    if (parFila >= 0)
        fPosicioP = tKDPAMPPosicio::Reixa;
    // Moving along the same row does not trigger the row check. The size test leaves out a grid
    // row that has no stored data behind it yet.
    if (parFilaAnterior >= 0 && parFilaAnterior != parFila && parFilaAnterior < fReixa.size()) {
        tKDPAMPReixa r = fReixa;
        if (!ValidaFila(r, parFilaAnterior, Context())) {
            Missatge(41071, QString(), 0, 41000);
        } else if (r.size() != fReixa.size()) {
            // The checked copy is taken over when its number of rows has changed. Row numbers may
            // then have shifted, so the method stops here and does not prepare parFila, which
            // might now be another row.
            fReixa = r;
            Pinta();
            return;
        }
    }
    if (parFila >= 0 && parFila < fReixa.size() && parCol >= 0) {
        // The row is compared before and after EntraCella, so that moving through cells that
        // propose nothing costs no repaint.
        const tKDPAMPFila abans = fReixa[parFila];
        EntraCella(fReixa, parFila, parCol, parColAnterior, Context());
        if (fReixa[parFila] != abans)
            Pinta();
    }
    RefrescaBotonsSegonsPosicio();
}

void TKDPAMP::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Plain Enter moves to the next cell while the grid or its open cell editor has the focus.
    // With a modifier, or with the focus elsewhere, the base class handles the key.
    if (Reixa && Shift == Qt::NoModifier && (Key == Qt::Key_Return || Key == Qt::Key_Enter)) {
        QWidget* enfocat = QApplication::focusWidget();
        auto* editor = qobject_cast<QLineEdit*>(enfocat);
        // A line edit outside the grid, such as a header field, is not a cell editor and must not
        // be committed into a cell.
        if (editor && !Reixa->isAncestorOf(editor))
            editor = nullptr;
        if ((editor || enfocat == Reixa) && Reixa->isEnabled() && AvancaCella(editor)) {
            // The key is cleared and the base class skipped, so that one Enter does not both move
            // the cell and trigger the window's own handling.
            Key = 0;
            return;
        }
    }
    tZ72FillaMDIF::FormKeyDown(Key, Shift);
}

// The result says whether Enter was used up, not whether the cell moved. It is false just when
// there is no current cell with an item.
bool TKDPAMP::AvancaCella(QLineEdit* parEditor)
{
    const int r = Reixa->currentRow(), c = Reixa->currentColumn();
    if (r < 0 || c < 0 || Reixa->item(r, c) == nullptr)
        return false;
    // The property is set to true beforehand because committing unchanged text raises no change
    // signal. A refusal left from an earlier edit would otherwise hold the cursor here.
    if (parEditor) {
        // The typed text goes into the cell and is validated there; refused, the cell stays.
        setProperty("DarreraValidacio", true);
        // These two slots are protected in Qt's item views, so they are invoked by name. Within
        // one thread the call is direct, so the cell has been checked by the time the property is
        // read below.
        QMetaObject::invokeMethod(Reixa, "commitData", Q_ARG(QWidget*, parEditor));
        // NoHint keeps the view from choosing the next cell itself; the loop below does that.
        QMetaObject::invokeMethod(Reixa, "closeEditor", Q_ARG(QWidget*, parEditor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        Reixa->setFocus();
        if (!property("DarreraValidacio").toBool())
            return true;
    }
    // The next cell of the row that can be typed in, else the first one of the next row.
    for (int fila = r; fila < Reixa->rowCount(); ++fila)
        for (int col = fila == r ? c + 1 : 0; col < Reixa->columnCount(); ++col) {
            // The search starts one column to the right in the current row and at column 0 in
            // later rows. From row 2, column 3 it tries column 4 onwards, then row 3 from its
            // first column. Hidden and read-only cells are skipped.
            const QTableWidgetItem* it = Reixa->item(fila, col);
            if (!Reixa->isColumnHidden(col) && it && (it->flags() & Qt::ItemIsEditable)) {
                Reixa->setCurrentCell(fila, col);
                // What the cell proposes is typed over.
                if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && Reixa->isAncestorOf(e))
                    e->selectAll();
                return true;
            }
        }
    // With no editable cell left the cursor stays where it is, and Enter still counts as used.
    return true;
}

// --- Bar ---------------------------------------------------------------------------------------

Money TKDPAMP::SaldoAnticips() const
{
    // Without a supplier number, in the advances view or with no record there is no balance to
    // apply, and the back end is not asked.
    const int p = TextAEnter(Codi->text().trimmed());
    if (p <= 0 || fVista != tvNormal || fEstatP == tKDPAMPEstat::Buit)
        return Money();
    try {
        // The rows go in as they stand in the grid, including changes not saved yet.
        return fB.SaldoAnticipsCorregit(p, fReixa, fRefs);
    } catch (const std::exception&) {
        // Boto calls this while working out the buttons, so a failed read must not interrupt it. A
        // zero balance simply leaves the apply-advances action disabled.
        return Money();
    }
}

// The first non-empty unpaid receipt of code "0000" (the one advances are applied to).
int TKDPAMP::FilaSenseCobrar() const
{
    for (int i = 0; i < fReixa.size(); ++i)
        if (!FilaBuida(fReixa[i], fVista) && TextAMoneda(fReixa[i][cPagat]).isZero() &&
            fReixa[i][cRemesa].trimmed() == QLatin1String("0000"))
            return i;
    // The callers test for a row of 0 or more, so -1 both disables the button bar's payment
    // actions and stops their handlers from finding a row.
    return -1;
}

// Holds the rules for what each button offers at the current page, view, state and cursor
// position. PreparaModificacions shows the result, and several click handlers ask again and act on
// the Caption they get. A change to a caption or condition here therefore changes what those
// clicks do.
TKDPAMP::tBoto TKDPAMP::Boto(const QString& n) const
{
    tBoto b;
    const bool remeses = PageControl && PageControl->currentWidget() == PaginaRemeses;
    const bool acces = NivellAccesOperacio(OperacioPagaments) != AcNingun;
    const bool total = AccesTotal();
    const int fila = Reixa ? Reixa->currentRow() : -1;
    const int col = Reixa ? Reixa->currentColumn() : -1;
    // The pointer is null when no cell is current or the cursor is on a row without stored data.
    // Conditions below must test f, or noPagada which includes that test, before reading a column.
    const tKDPAMPFila* f = fila >= 0 && fila < fReixa.size() ? &fReixa[fila] : nullptr;
    const bool botons = fPosicioP == tKDPAMPPosicio::Botons;
    const bool reixa = fPosicioP == tKDPAMPPosicio::Reixa;
    const bool ambCodi = Codi && !Codi->text().trimmed().isEmpty();
    const bool noPagada = f && !FilaBuida(*f, fVista) && TextAMoneda((*f)[cPagat]).isZero();
    // The remittances page has its own meanings for the buttons and returns early, so the state of
    // the receipts grid does not affect it.
    if (remeses) {
        if (n == QLatin1String("Boto2LinA")) {
            b.Caption = 41011;
            b.Actiu = DBGridRemeses && DBGridRemeses->ColumnaActiva() <= 0 && NivellAccesOperacio(41011) > AcNomesAlta;
        } else if (n == QLatin1String("Boto2LinB")) {
            b.Caption = 41014;
            b.Actiu = NivellAccesOperacio(41014) > AcNomesAlta;
        } else if (n == QLatin1String("Boto2LinC")) {
            b.Caption = 41013;
            b.Actiu = NivellAccesOperacio(41013) > AcNomesAlta;
        } else if (n == QLatin1String("Boto2LinD") || n == QLatin1String("Boto2LinE")) {
            b.Visible = false;
        } else if (n == QLatin1String("BotoF2")) {
            b.Actiu = acces && DBGridRemeses && DBGridRemeses->TeDades();
        } else if (n == QLatin1String("BotoF3") || n == QLatin1String("BotoINT") || n == QLatin1String("BotoESC")) {
            b.Actiu = true;
        } else if (n == QLatin1String("BotoF4")) {
            b.Actiu = NivellAccesOperacio(21012) != AcNingun;
        } else {
            b.Actiu = false;
        }
        return b;
    }
    if (n == QLatin1String("Boto2LinA")) {
        // This button has four meanings, tried from the most specific position to the general one:
        // adjust to the invoice, pending receipts, new advance and regenerate.
        if (reixa && col == cImport && fVista == tvNormal && noPagada && (*f)[cRemesa] != QLatin1String("AAAA")) {
            Money suma;
            for (const tKDPAMPFila& r : fReixa)
                suma += TextAMoneda(r[cImport]);
            b.Caption = 41017;
            // Adjusting makes sense only while the receipts do not add up to the invoice. With an
            // invoice of 100, receipts of 60 and 30 enable it, and 60 and 40 do not.
            b.Actiu = suma != TextAMoneda(ImportFactura->text());
        } else if (fPosicioP == tKDPAMPPosicio::Factura && ambCodi) {
            b.Caption = 41015;
            b.Actiu = true;
        } else if (botons && fVista == tvAnticips && total) {
            b.Caption = 41019;
            b.Actiu = fEstatP != tKDPAMPEstat::Buit;
        } else {
            b.Caption = 41016;
            // Regenerating replaces the receipts, so it is offered from the button bar on an
            // unmodified record whose receipts are still marked as updatable.
            b.Actiu = botons && fRebutsActualitzables && fEstatP == tKDPAMPEstat::Mostra;
        }
    } else if (n == QLatin1String("Boto2LinB")) {
        if (fVista == tvNormal && (botons || (reixa && col == cLinia)) && fEstatP != tKDPAMPEstat::Buit) {
            b.Caption = 41018;
            // From the button bar the target is the first unpaid "0000" receipt; from the grid it
            // is the current row. Boto2LinBClick picks its row in the same way, and the two must
            // stay in step.
            b.Actiu = total && (botons ? FilaSenseCobrar() >= 0 : noPagada) && SaldoAnticips() > Money();
        } else {
            b.Caption = 41006;
            b.Actiu = ambCodi && (fPosicioP == tKDPAMPPosicio::Serie || fPosicioP == tKDPAMPPosicio::Factura ||
                                  fPosicioP == tKDPAMPPosicio::Codi) &&
                      fEstatP == tKDPAMPEstat::Buit;
        }
    } else if (n == QLatin1String("Boto2LinC")) {
        b.Caption = 41007;
        b.Actiu = reixa && col == cPagat && fVista == tvNormal && f && !FilaBuida(*f, fVista) &&
                  (*f)[cRemesa] != QLatin1String("AAAA") && total;
    } else if (n == QLatin1String("Boto2LinD")) {
        // In the normal view this pays an unpaid receipt. In the advances view the row needs an
        // amount and a code that does not start with "00".
        const bool paga = fVista == tvNormal
                              ? ((reixa && (col == cLinia || col == cPagat) && noPagada) ||
                                 (botons && FilaSenseCobrar() >= 0))
                              : (f && !TextAMoneda((*f)[cImport]).isZero() && !(*f)[cRemesa].startsWith("00"));
        // The same button pays an advance or gives it back, depending on whether the row already
        // has a paid amount. The caption set here is what Boto2LinDClick uses to tell the two
        // apart.
        const bool retorna = fVista == tvAnticips && f && !TextAMoneda((*f)[cPagat]).isZero();
        b.Caption = retorna ? 41020 : 41012;
        b.Actiu = total && paga && fEstatP != tKDPAMPEstat::Buit;
    } else if (n == QLatin1String("Boto2LinE")) {
        // In the advances view only a paid advance carries the mark.
        const bool anticipPagat = f && !TextAMoneda((*f)[cImport]).isZero() && !TextAMoneda((*f)[cPagat]).isZero();
        // Any status other than "0" counts as marked, even a blank one, and offers the unmark
        // text. With no row the caption falls back to marking.
        b.Caption = f && (*f)[cStatus].trimmed() != QLatin1String("0") ? 41009 : 41010;
        b.Actiu = reixa && col == cLinia && f && !FilaBuida(*f, fVista) && total &&
                  (fVista == tvNormal || anticipPagat);
    } else if (n == QLatin1String("BotoANTERIOR")) {
        b.Actiu = fVista == tvNormal && botons && fEstatP == tKDPAMPEstat::Mostra && !fPrimerRegistreFlag;
    } else if (n == QLatin1String("BotoSEGUENT")) {
        b.Actiu = fVista == tvNormal && botons && fEstatP == tKDPAMPEstat::Mostra && !fUltimRegistreFlag;
    } else if (n == QLatin1String("BotoINS")) {
        // The button pastes when the cursor is in the line column, the record can be changed and
        // the clipboard holds payments. Otherwise it is a copy, enabled from the button bar when
        // there are rows.
        const bool enganxa = reixa && col == cLinia && PotModificar() &&
                             tZ72Clipboard::ClipboardTeFormat(FormatPortapapersKDREC);
        b.Caption = enganxa ? 19303 : 19302;
        b.Actiu = enganxa || (botons && !fReixa.isEmpty());
    } else if (n == QLatin1String("BotoSUP")) {
        b.Actiu = (botons && fEstatP == tKDPAMPEstat::Mostra && PotModificar()) ||
                  (Reixa && Reixa->selectedRanges().size() > 0 && reixa);
    } else if (n == QLatin1String("BotoINI")) {
        // Outside the button bar this clears the window, which needs no special access. From the
        // bar it can lead into editing the grid, so full access is required.
        b.Actiu = !botons || total;
    } else if (n == QLatin1String("BotoFIN")) {
        b.Actiu = fPosicioP == tKDPAMPPosicio::Factura || reixa || fPosicioP == tKDPAMPPosicio::Recepcio ||
                  fPosicioP == tKDPAMPPosicio::Serie || (botons && acces);
    } else if (n == QLatin1String("BotoINT")) {
        b.Actiu = botons || fEstatP == tKDPAMPEstat::Buit;
    } else if (n == QLatin1String("BotoESC")) {
        b.Actiu = fPosicioP == tKDPAMPPosicio::Codi || botons;
    } else if (n == QLatin1String("BotoF2") && fPosicioP == tKDPAMPPosicio::Codi) {
        b.Caption = 41078;
        b.Actiu = acces;
    } else if (n == QLatin1String("BotoF2")) {
        // At the button bar with a record: the receipts shown go out by correspondence.
        b.Actiu = botons && fEstatP == tKDPAMPEstat::Mostra && acces;
    } else if (n == QLatin1String("BotoF3")) {
        // At the supplier code: the search of suppliers.
        b.Actiu = fPosicioP == tKDPAMPPosicio::Codi && acces;
    } else if (n == QLatin1String("BotoF4")) {
        b.Actiu = (fPosicioP == tKDPAMPPosicio::Codi && NivellAccesOperacio(21012) != AcNingun);
    }
    return b;
}

int TKDPAMP::CaptionBoto(const QString& parNom) const
{
    // A hidden or disabled button reads as 0, so a caller can take any other value as an action
    // that can be used now.
    const tBoto b = Boto(parNom);
    return b.Visible && b.Actiu ? b.Caption : 0;
}

void TKDPAMP::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FillaMDIF::PreparaModificacions(m);
    // The buttons may be asked for before the grid has been built; the base class settings then
    // stand alone.
    if (!Reixa)
        return;
    const std::pair<const char*, tControlsAModificar> mapa[] = {
        {"Boto2LinA", tBoto2LinA},  {"Boto2LinB", tBoto2LinB},     {"Boto2LinC", tBoto2LinC},
        {"Boto2LinD", tBoto2LinD},  {"BotoF2", tBotoF2},           {"BotoF3", tBotoF3},
        {"BotoF4", tBotoF4},        {"BotoANTERIOR", tBotoANT},    {"BotoSEGUENT", tBotoSIG},
        {"BotoINS", tBotoINS},      {"BotoSUP", tBotoSUP},         {"BotoINI", tBotoINI},
        {"BotoFIN", tBotoFIN},      {"BotoINT", tBotoINT},         {"BotoESC", tBotoESC}};
    for (const auto& [nom, control] : mapa) {
        const tBoto b = Boto(QString::fromLatin1(nom));
        m[control].pVisible = b.Visible;
        m[control].pEnabled = b.Actiu;
        // A caption of 0 means that Boto has no text of its own for the button, so the tag already
        // set is kept.
        if (b.Caption)
            m[control].pTag = b.Caption;
    }
    m[tBotoF1].pVisible = false;
    if (PageControl && PageControl->currentWidget() == PaginaRemeses && DBGridRemeses)
        m[tBotoF3].pTag = DBGridRemeses->EstaBuscant() ? 5006 : 5036;
    // At the supplier code F2 opens the supplier file as its menu entry does.
    const bool fitxaProveidor = PageControl && PageControl->currentWidget() != PaginaRemeses &&
                                fPosicioP == tKDPAMPPosicio::Codi;
    m[tBotoF2].pEnllac = fitxaProveidor ? OperacioProveidors : 0;
    // The accounting mark button is not in the table above, so its state is worked out and placed
    // separately.
    const tBoto marca = Boto(QStringLiteral("Boto2LinE"));
    PosaBotoMarcaComptable(this, marca.Visible, marca.Actiu, marca.Caption,
                           marca.Caption == 41009 ? Tx(41009, "Desmarcar contabilizado")
                                                  : Tx(41010, "Marcar contabilizado"));
}

// --- Buttons -----------------------------------------------------------------------------------

void TKDPAMP::BotoFINClick()
{
    // The button does one of three things according to the state: it saves an edited record,
    // prints the cheques of a shown one, or looks for the last record from the header.
    if (fEstatP == tKDPAMPEstat::Alta || fEstatP == tKDPAMPEstat::Modificant) {
        // A negative result means no line number is repeated. Otherwise it is the row to correct,
        // and the cursor is taken there instead of saving.
        const int repetida = LiniaRepetida(fReixa);
        if (repetida >= 0) {
            Missatge(41077, QString(), 0, 41000);
            VesACella(repetida, cLinia);
            return;
        }
        const int fila = Reixa->currentRow();
        if (fila >= 0 && fila < fReixa.size()) {
            // When the current row is blank from cRemesa to cPagat, its due date is cleared as
            // well, so that a date alone is not left behind on the row.
            bool buida = true;
            for (int c = cRemesa; c <= cPagat; ++c)
                buida = buida && fReixa[fila][c].trimmed().isEmpty();
            if (buida)
                fReixa[fila][cVenciment].clear();
        }
        if (GravaRebuts()) {
            // The current cell is cleared before the position is set to the button bar. A refused
            // save skips all of this and leaves the user in the grid with the edits.
            Reixa->setCurrentCell(-1, -1);
            PosaPosicio(tKDPAMPPosicio::Botons);
            BotoINT->setFocus();
        }
        return;
    }
    if (fEstatP == tKDPAMPEstat::Mostra) {
        ImprimeixXecs(tKDModeImpressioXecs::Dialeg);
        return;
    }
    // From the header: the last record of the supplier, else of the series.
    const bool ambCodi = !Codi->text().trimmed().isEmpty();
    if (ambCodi) {
        // With a supplier code the search goes by supplier, so the numbers of a particular invoice
        // and reception are emptied first.
        NumeroFactura->clear();
        NumeroRecepcio->clear();
    }
    fB.AssignarBackEndOrdre(ambCodi ? toc_Proveidor : toc_Serie);
    Mou(tKDPAMPMoviment::Ultim);
    // The record found is the last one in this order, so the next-record button is turned off
    // straight away.
    if (fEstatP == tKDPAMPEstat::Mostra)
        fUltimRegistreFlag = true;
}

void TKDPAMP::BotoINIClick()
{
    fPolsatBotoINI = true;
    // The guard resets the flag on both ways out, even if a call in between throws.
    const auto fi = qScopeGuard([this] { fPolsatBotoINI = false; });
    // From the button bar on a record that can be changed, this enters the grid at its first line.
    // In other cases it empties the window.
    if (fPosicioP == tKDPAMPPosicio::Botons && fEstatP != tKDPAMPEstat::Buit && PotModificar()) {
        PosaPosicio(tKDPAMPPosicio::Reixa);
        VesACella(0, cLinia);
        return;
    }
    PosaTotEnBlanc();
}

void TKDPAMP::BotoINTClick()
{
    PosaTotEnBlanc();
    TornaAFinestraQueLHaCridat(this, fCalTornarAAltreManteniment, fSCridatDesdeAltraManteniment, false);
}

void TKDPAMP::BotoANTERIORClick() { Mou(tKDPAMPMoviment::Anterior); }
void TKDPAMP::BotoSEGUENTClick() { Mou(tKDPAMPMoviment::Seguent); }

void TKDPAMP::BotoSUPClick()
{
    QList<int> seleccionades = FilesSeleccionades(Reixa, fReixa.size(), NombreColumnes, true);
    if (!seleccionades.isEmpty()) {
        // The rows go from the grid; the save stores what is left with its effect.
        std::sort(seleccionades.begin(), seleccionades.end(), std::greater<>());
        // Rows are removed from the highest index down. For rows 1 and 3, removing 1 first would
        // move row 3 to index 2, and the next removal would hit the wrong receipt.
        for (int r : seleccionades)
            fReixa.removeAt(r);
        // A new record stays new after losing rows; any other state becomes a modification, so the
        // removal is not stored until the record is saved.
        PosaEstat(fEstatP == tKDPAMPEstat::Alta ? tKDPAMPEstat::Alta : tKDPAMPEstat::Modificant);
        Reixa->clearSelection();
        Pinta();
        return;
    }
    // With no rows selected the button deletes the whole record from the database, which is why it
    // asks first.
    if (Missatge(1902, QString(), mbOK | mbCancel, 41000) != mrOk)
        return;
    fB.AssignarBackEndOrdre(fVista == tvAnticips ? toc_ProveidorAnticips : toc_SerieRecepcioDataRecepcio);
    QString error;
    if (!fB.EsborraRebuts(Capcalera(), error)) {
        MostraMissatge(error, mtError, mbOK, 0, windowTitle(), bdAceptar);
        return;
    }
    PosaTotEnBlanc();
}

void TKDPAMP::BotoINSClick()
{
    const tBoto b = Boto(QStringLiteral("BotoINS"));
    if (!b.Actiu)
        return;
    if (b.Caption == 19303) {
        const QList<QStringList> linies = LlegeixPagamentsPortapapers();
        if (linies.isEmpty())
            return;
        // Pasting begins at the current row, or at row 0 when there is none. A negative result
        // means nothing is to be redrawn and the state stays as it was.
        const int seguent = EnganxaRebuts(fReixa, std::max(0, Reixa->currentRow()), linies, Context());
        if (seguent < 0)
            return;
        PosaEstat(fEstatP == tKDPAMPEstat::Alta ? tKDPAMPEstat::Alta : tKDPAMPEstat::Modificant);
        Pinta();
        // The next row may lie just past the end: with 5 rows and a result of 5, the cursor goes
        // to row 4.
        VesACella(std::min(seguent, int(fReixa.size()) - 1), cLinia);
        return;
    }
    // Copy: the selected rows, whole or not, or every row.
    const QList<int> files = FilesACopiar(Reixa, fReixa.size(), 0);
    try {
        EscriuPagamentsPortapapers(fReixa, files);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    // After a copy the clipboard can hold payments, so the button may have to change from copying
    // to pasting.
    RefrescaBotonsSegonsPosicio();
}

tKDImpressioXecs TKDPAMP::XecsMostrats() const
{
    tKDImpressioXecs x;
    x.Proveidor = Codi->text().trimmed();
    x.NomProveidor = NomProveidor->text().trimmed();
    // Advances are described by how many filled rows there are, while ordinary receipts are
    // identified by series and reception number.
    if (fVista == tvAnticips) {
        for (const tKDPAMPFila& f : fReixa)
            if (!FilaBuida(f, fVista))
                ++x.Anticips;
    } else {
        x.Serie = Serie->text().trimmed();
        x.NumeroRecepcio = NumeroRecepcio->text().trimmed();
    }
    x.IdiomaProveidor = tKDPACC_B::IdiomaProveidor(nullptr, x.Proveidor.toLongLong());
    return x;
}

void TKDPAMP::ImprimeixXecs(tKDModeImpressioXecs parMode)
{
    // A handler set in OnImprimeixXecs takes the place of the window's own printing dialog.
    if (OnImprimeixXecs) {
        OnImprimeixXecs(XecsMostrats(), parMode);
        return;
    }
    MostraImpressioXecs(XecsMostrats(), parMode, windowTitle());
}

void TKDPAMP::BotoF4Click()
{
    // With a record shown: its cheques or notes; otherwise the payment reports.
    const bool remeses = PageControl && PageControl->currentWidget() == PaginaRemeses;
    if (!remeses && fEstatP == tKDPAMPEstat::Mostra) {
        ImprimeixXecs(tKDModeImpressioXecs::Dialeg);
        return;
    }
    if (NivellAccesOperacio(21012) != AcNingun)
        MostraInformesPagaments();
}

void TKDPAMP::Boto2LinAClick()
{
    if (PageControl->currentWidget() == PaginaRemeses) {
        if (MostraCanviRemesa(QStringLiteral("P")) == 1)
            RefrescaRemeses();
        return;
    }
    const tBoto a = Boto(QStringLiteral("Boto2LinA"));
    if (!a.Actiu)
        return;
    const int fila = Reixa->currentRow();
    // The caption chosen by Boto is the action to run. A new caption there needs a case here,
    // otherwise the click does nothing.
    switch (a.Caption) {
    case 41017:
        if (AjustaAFactura(fReixa, fila, TextAMoneda(ImportFactura->text()))) {
            if (fEstatP == tKDPAMPEstat::Mostra)
                PosaEstat(tKDPAMPEstat::Modificant);
            Pinta();
        }
        return;
    case 41015: {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("Tipus"), 0);
        o.fPosaValorOpcio(QStringLiteral("NumeroProveidor"), Codi->text().trimmed());
        o.fPosaValorOpcio(QStringLiteral("NomProveidor"), NomProveidor->text());
        o.fPosaValorOpcio(QStringLiteral("Serie"), Serie->text().trimmed());
        // This is the part of the advances settled at the start that the grid no longer applies.
        // With 100 at the start and 30 applied now, 70 is passed on.
        o.fPosaValorOpcio(QStringLiteral("Acompte"),
                          QVariant::fromValue(fRefs.ImportSaldatAmbAnticipsInicial -
                                              tKDPAMP_B::ImportAplicatAnticips(fReixa)));
        if (MostraRebutsPendents(o) == 1) {
            const QString serie = o.fBuscaValorOpcio(QStringLiteral("Serie")).toString().trimmed();
            const QString numero = o.fBuscaValorOpcio(QStringLiteral("NumeroFactura")).toString().trimmed();
            // The chosen receipt is loaded only when both values come back. The supplier code is
            // emptied first, so that the record is found by series and number.
            if (!serie.isEmpty() && !numero.isEmpty()) {
                Codi->clear();
                Serie->setText(serie);
                NumeroRecepcio->setText(numero);
                RecepcioEnter();
                return;
            }
        }
        Codi->setFocus();
        return;
    }
    case 41019:
        // A last row that still has no line number is used again, so repeated clicks do not pile
        // up blank rows.
        if (fReixa.isEmpty() || !fReixa.last()[cLinia].trimmed().isEmpty()) {
            fReixa << FilaBuidaPAMP();
            NovaFila(fReixa, int(fReixa.size()) - 1, Context());
        }
        PosaEstat(tKDPAMPEstat::Modificant);
        Pinta();
        VesACella(int(fReixa.size()) - 1, cLinia);
        return;
    case 41016: {
        // Regenerate from the payment terms in one transaction; a failure keeps the old receipts.
        tKDPAMPCapcalera cap = Capcalera();
        QString error;
        if (!fB.RegeneraRebuts(cap, fReixa, fRefs, error)) {
            MostraMissatge(error, mtError, mbOK, 0, windowTitle(), bdAceptar);
            return;
        }
        PosaCapcalera(cap);
        // Regenerating again makes no sense until the record is reloaded or changed, so the action
        // is switched off.
        fRebutsActualitzables = false;
        PosaEstat(tKDPAMPEstat::Mostra);
        Pinta();
        PosaPosicio(tKDPAMPPosicio::Botons);
        return;
    }
    default:
        return;
    }
}

void TKDPAMP::Boto2LinBClick()
{
    if (PageControl->currentWidget() == PaginaRemeses) {
        // The payment reports with the remittance's transfer file shown.
        MostraInformesPagaments(QStringLiteral("TKDPAGRF"));
        return;
    }
    const tBoto b = Boto(QStringLiteral("Boto2LinB"));
    if (!b.Actiu)
        return;
    if (b.Caption == 41006) {
        // The code is kept aside because clearing the window empties the field it comes from.
        const QString p = Codi->text().trimmed();
        PosaTotEnBlanc();
        Codi->setText(p);
        CarregaAnticips(p);
        return;
    }
    const bool desDeBotons = fPosicioP == tKDPAMPPosicio::Botons;
    const int fila = desDeBotons ? FilaSenseCobrar() : Reixa->currentRow();
    if (!AplicaAnticipsARebut(fReixa, fila, SaldoAnticips(), Context()))
        return;
    fRebutsActualitzables = false;
    if (fEstatP == tKDPAMPEstat::Mostra)
        PosaEstat(tKDPAMPEstat::Modificant);
    Pinta();
    // From the button bar the change is saved at once. From the grid it stays a pending
    // modification that the user can still review or drop.
    if (desDeBotons && GravaRebuts()) {
        PosaPosicio(tKDPAMPPosicio::Botons);
        BotoINT->setFocus();
    }
}

void TKDPAMP::Boto2LinCClick()
{
    if (PageControl->currentWidget() == PaginaRemeses) {
        if (DBGridRemeses)
            DBGridRemeses->setFocus();
        if (MostraRemesaCobrada(QStringLiteral("P")) == 1)
            RefrescaRemeses();
        if (DBGridRemeses)
            DBGridRemeses->setFocus();
        return;
    }
    if (!Boto(QStringLiteral("Boto2LinC")).Actiu)
        return;
    // The paid amount typed closes the receipt without a split: leaving the cell commits the
    // open editor, whose check then rounds the receipt off instead of splitting it.
    fArrodoniment = true;
    const int fila = Reixa->currentRow();
    Reixa->setCurrentCell(fila, cLinia);
    // If the flag is still set, no edited cell went through ReixaCellChanged, so the amount
    // already in the row is rounded off here.
    if (fArrodoniment && fila >= 0 && fila < fReixa.size()) {
        const Money pagat = TextAMoneda(fReixa[fila][cPagat]);
        fArrodoniment = false;
        // An unpaid or exactly paid receipt has no difference to close. With an amount of 100, a
        // paid 98 goes on to be rounded off, while 0 and 100 stop here.
        if (pagat.isZero() || pagat == TextAMoneda(fReixa[fila][cImport]))
            return;
        Arrodoneix(fReixa, fila, Context());
        if (fEstatP == tKDPAMPEstat::Mostra)
            PosaEstat(tKDPAMPEstat::Modificant);
        Pinta();
    }
}

void TKDPAMP::Boto2LinDClick()
{
    const tBoto d = Boto(QStringLiteral("Boto2LinD"));
    if (!d.Actiu)
        return;
    const bool desDeBotons = fPosicioP == tKDPAMPPosicio::Botons;
    int fila = Reixa->currentRow();
    if (fVista == tvNormal) {
        // The bar has no row of its own, so the first unpaid "0000" receipt is paid, whatever row
        // the grid had current.
        if (desDeBotons)
            fila = FilaSenseCobrar();
        if (fila < 0 || fila >= fReixa.size())
            return;
        PagaRebut(fReixa, fila, Context());
        // A payment made here blocks regenerating, as a typed one does.
        fRebutsActualitzables = false;
    } else if (d.Caption == 41020) {
        RetornaAnticip(fReixa, fila, Context());
    } else {
        PagaAnticip(fReixa, fila, Context());
    }
    if (fEstatP == tKDPAMPEstat::Mostra)
        PosaEstat(tKDPAMPEstat::Modificant);
    Pinta();
    if (desDeBotons && GravaRebuts()) {
        PosaPosicio(tKDPAMPPosicio::Botons);
        BotoINT->setFocus();
    } else if (!desDeBotons) {
        // From the grid the cursor returns to the row just handled. When a save from the bar is
        // refused, neither branch runs and the position stays put.
        VesACella(fila, cLinia);
    }
}

void TKDPAMP::Boto2LinEClick()
{
    if (!Boto(QStringLiteral("Boto2LinE")).Actiu)
        return;
    const int fila = Reixa->currentRow();
    fReixa[fila][cStatus] = MarcaComptableCanviada(fReixa[fila][cStatus]);
    // The row also records who changed the mark. Both values stay in the grid until the record is
    // saved.
    fReixa[fila][cUsuari] = Context().Usuari;
    if (fEstatP == tKDPAMPEstat::Mostra)
        PosaEstat(tKDPAMPEstat::Modificant);
    Pinta();
}
