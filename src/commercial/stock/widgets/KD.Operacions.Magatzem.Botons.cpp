// The stock movements window: the button bar, sizes and colours, and the clipboard.
#include "KD.Operacions.Magatzem.h"

#include "KD.Operacions.Magatzem.Intern.h"

using namespace KDALIRIntern;

// --- Button bar -----------------------------------------------------------------------------------

void TKDALIR::Boto2LinAClick()
{
    // AccioBoto2LinA decides from the bar state whether this button inserts articles by a
    // criterion or adds one blank line. The insertion branch returns at once because
    // InsereixArticles calls IniciaModificacio itself; a cancelled criterion changes nothing.
    if (AccioBoto2LinA(EstatBarra()) == tKDALIRAccio::InsereixArticles) {
        if (const auto c = DemanaCriteriInsercio())
            InsereixArticles(*c);
        return;
    }
    // A movement that is only being shown has to enter modification first: AfegeixLinia does
    // nothing unless fEstat is Alta or Modificant.
    if (fEstat == tEstat::Mostra && !IniciaModificacio())
        return;
    AfegeixLinia();
}

void TKDALIR::BotoF2Click()
{
    switch (AccioF2(EstatBarra())) {
    case tKDALIRAccio::FitxerArticles:
        if (TeAcces(kOperacioArticles))
            ObreFitxerArticles(Cella(Reixa->currentRow(), itCodi));
        break;
    case tKDALIRAccio::EnviaMoviment:
        if (TeAcces(kOperacioCorrespondencia))
            ImprimeixMoviment(false, true);
        break;
    default: break;
    }
}

void TKDALIR::BotoF3Click()
{
    // currentRow is -1 when the grid has no current cell, and the result would then have no line
    // to go to.
    const int fila = Reixa->currentRow();
    if (fila < 0)
        return;
    // The action settles two things together: the table to search and the item, hence the column,
    // that receives the answer. KDART is searched whole, while KDNFA and KDPAR are narrowed to the
    // article code already on the line.
    const tKDALIRAccio accio = AccioF3(EstatBarra());
    QString triat;
    int item = itCodi;
    switch (accio) {
    case tKDALIRAccio::BuscaArticle: triat = Busca(QStringLiteral("KDART"), QString(), QString()); break;
    case tKDALIRAccio::BuscaNumFab:
        item = itNumFab;
        triat = Busca(QStringLiteral("KDNFA"), QStringLiteral("D_CODIGO"), Cella(fila, itCodi));
        break;
    case tKDALIRAccio::BuscaPartida:
        item = itPartida;
        triat = Busca(QStringLiteral("KDPAR"), QStringLiteral("Z_CODIGO"), Cella(fila, itCodi));
        break;
    default: return;
    }
    // An empty answer means the search was cancelled or failed. The row was read before the search
    // window opened, so it is checked again before its item is used.
    if (triat.trimmed().isEmpty() || fila >= Reixa->rowCount())
        return;
    // As if typed: the cell's validation fills the line.
    Reixa->item(fila, Columna(item))->setText(triat.trimmed());
    Reixa->setCurrentCell(fila, Columna(item));
}

void TKDALIR::BotoINSClick()
{
    switch (AccioINS(EstatBarra())) {
    case tKDALIRAccio::CopiaLinies: CopiaLinies(); break;
    case tKDALIRAccio::EnganxaLinies: EnganxaLinies(); break;
    case tKDALIRAccio::EditaCella:
        if (Reixa->currentIndex().isValid())
            Reixa->edit(Reixa->currentIndex());
        break;
    default: break;
    }
}

void TKDALIR::BotoSUPClick()
{
    // The right to modify is asked once here, ahead of all three kinds of deletion.
    if (!TeDretModificar())
        return;
    // What is deleted depends on the state: with no movement loaded, everything from a number the
    // user gives; with one shown, that movement; otherwise only lines of the grid.
    switch (fEstat) {
    case tEstat::Buit:
        if (const auto n = DemanaNumeroInicial())
            EsborraDesDe(*n);
        break;
    case tEstat::Mostra: EsborraMostrat(); break;
    default: EsborraLiniesSeleccionades(); break;
    }
}

// Removes the rows that hold a selected cell, or the current row when nothing is selected, and
// keeps fCodisFila in step with the grid. The pending stock is worked out again only after the
// last row has gone.
void TKDALIR::EsborraLiniesSeleccionades()
{
    if (fEstat != tEstat::Alta && fEstat != tEstat::Modificant)
        return;
    // A set, because the selection lists cells and not rows: two selected cells of row 2 must
    // delete it once.
    QSet<int> files;
    for (const QModelIndex& i : Reixa->selectionModel()->selectedIndexes())
        files.insert(i.row());
    if (files.isEmpty() && Reixa->currentRow() >= 0)
        files.insert(Reixa->currentRow());
    if (files.isEmpty())
        return;
    QList<int> ordre(files.begin(), files.end());
    // Rows go from the bottom up so that the remaining indexes stay right. With rows 2 and 5
    // selected, 5 goes first and 2 still names the same line; the other way round, 5 would by then
    // be the old 6.
    std::sort(ordre.begin(), ordre.end(), std::greater<int>());
    fOmplint = true;
    for (int f : ordre) {
        Reixa->removeRow(f);
        // fCodisFila holds the last accepted code of each row by position, and it may be shorter
        // than the grid because ValidaCela pads it on demand.
        if (f < fCodisFila.size())
            fCodisFila.removeAt(f);
    }
    fOmplint = false;
    // The grid always keeps a line to type on.
    if (Reixa->rowCount() == 0)
        AfegeixLinia();
    // ordre.last() is the lowest deleted row. Deleting rows 4 and 5 of six leaves rows 0 to 3, so
    // the cursor goes to min(4, 3) = 3.
    Reixa->setCurrentCell(std::min(ordre.last(), Reixa->rowCount() - 1), Columna(itCodi));
    ActualitzaStock();
    RefrescaBotons();
}

// Anything but mrOk counts as a refusal, and EnganxaLinies then pastes no line at all.
bool TKDALIR::MostraDialegEnganxar(TZ72SgridPegarF* parDialeg) { return parDialeg->exec() == mrOk; }

// Runs the search window on one table, with an optional filter of one field, and returns the
// chosen value. The result is empty both on cancel and on an exception, so callers need only test
// for empty.
QString TKDALIR::Busca(const QString& parTaula, const QString& parCamp, const QString& parValor)
{
    TZ72FinestraBuscar* busca = CreaFinestraBuscar();
    busca->Taules = {parTaula};
    if (!parCamp.isEmpty()) {
        tZ72ConficioFiltreBusca filtre;
        filtre.Camp = parCamp;
        filtre.Valor = parValor;
        busca->FiltresExterns.append(filtre);
    }
    QString r;
    // The exception is told and stopped here so that control still reaches Allibera, which
    // releases the window on either path.
    try {
        if (busca->MostraFinestra(QString(), QString()) == BuscarResultatOK)
            r = busca->ValorResultat();
    } catch (const std::exception& e) {
        Avisa(QString::fromUtf8(e.what()));
    }
    busca->Allibera();
    return r;
}

// The call that opens the document takes the table's position in the thread's table list, so KDART
// is looked up by name first. If it is not in the list, nothing opens.
void TKDALIR::ObreFitxerArticles(const QString& parCodi)
{
    if (!ExisteixGLOB())
        return;
    const tZ72DefTaules& taules = GLOB().ThreadPrincipal->Taules;
    for (size_t i = 0; i < taules.size(); ++i)
        if (taules[i].Nom.compare(QLatin1String("KDART"), Qt::CaseInsensitive) == 0) {
            // An empty code is passed as a single space, not as an empty string.
            KDHintAPreviewObreDocument(int(i), parCodi.isEmpty() ? QStringLiteral(" ") : parCodi);
            return;
        }
}

// --- Sizes and colours -----------------------------------------------------------------------------

int TKDALIR::MostraTallesColors(tZ72Opcions& parOpcions)
{
    // The options travel both ways: EntraTallesColors fills in the article before the call and
    // reads the answers from the same object after it.
    return MostraFinestraModalAmbOpcions<TKDTCEQF>(OperacioMovimentsMagatzem, parOpcions);
}

// Turns the current article line into one line per variant chosen in the sizes and colours window
// and returns how many were entered. The first variant replaces the code of the current line and
// the others follow below it. With three accepted variants starting on the last row, 4, rows 4 to
// 6 are filled and the cursor ends on row 7.
int TKDALIR::EntraTallesColors()
{
    if ((fEstat != tEstat::Alta && fEstat != tEstat::Modificant) || !TeDretModificar())
        return 0;
    int fila = Reixa->currentRow();
    if (fila < 0 || !EsArticle(Cella(fila, itCodi)))
        return 0;
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Codigo_Articulo"), Cella(fila, itCodi));
    o.fPosaValorOpcio(QStringLiteral("Descripcion_Articulo"), Cella(fila, itDescripcio));
    o.fPosaValorOpcio(QStringLiteral("Operacion"), 0);
    if (MostraTallesColors(o) != mrOk)
        return 0;
    const QList<std::pair<QString, QString>> variants = kdvecl::RespostesTallesColors(o);
    // The user's working date is preferred, and today's date stands in when there is none.
    const QDateTime du = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    const QString dataTreball = (du.isValid() ? du.date() : QDate::currentDate()).toString(QStringLiteral("dd/MM/yy"));
    int entrades = 0;
    for (const auto& [codi, quantitat] : variants) {
        // As if typed: the code's validation fills the line.
        Reixa->setCurrentCell(fila, Columna(itCodi));
        Reixa->item(fila, Columna(itCodi))->setText(codi);
        // A refused code has been put back to the previous one by ValidaCela, so a difference here
        // reveals the refusal. fila does not advance, and the next variant tries the same line.
        if (Cella(fila, itCodi).compare(codi.trimmed(), Qt::CaseInsensitive) != 0)
            continue;  // refused (told to the user)
        PosaCella(fila, itQuantitat, TextQuantitatMoviment(TextAMoneda(quantitat), fOpcions.DecimalsQuantitat));
        // The date repeats that of the line above, so a run of variants shares one date; only row
        // 0 takes the working date.
        PosaCella(fila, itFechDoc, fila > 0 ? Cella(fila - 1, itFechDoc) : dataTreball);
        ++entrades;
        // On the last row a line is appended. Anywhere else an empty row is opened below, since
        // the next variant would otherwise overwrite the line that follows.
        if (fila == Reixa->rowCount() - 1) {
            AfegeixLinia();
        } else {
            fOmplint = true;
            Reixa->insertRow(fila + 1);
            for (int c = 0; c < Reixa->columnCount(); ++c)
                EmplenaCella(fila + 1, c, QString());
            fOmplint = false;
            // The new row needs its own empty entry at the same position, or the codes of all the
            // rows below would be matched to the wrong line.
            fCodisFila.insert(fila + 1, QString());
            PosaCella(fila + 1, itUsuari, fOpcions.Usuari);
        }
        ++fila;
    }
    Reixa->setCurrentCell(fila, 0);
    if (Tipus() != tKDTipusMoviment::Existencia)
        ActualitzaStock();
    RefrescaBotons();
    return entrades;
}

// --- Clipboard ------------------------------------------------------------------------------------

bool TKDALIR::EditorObert() const
{
    // The view's editors are the only direct children of its viewport.
    for (QWidget* e : Reixa->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (e->isVisible())
            return true;
    return false;
}

// Closes the open cell editors and drops what was typed in them. closeEditor is a protected slot
// of the view, so it is invoked by name, and the direct connection has it done before this method
// returns.
void TKDALIR::TancaEditorSenseGuardar()
{
    for (QWidget* e : Reixa->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (e->isVisible())
            QMetaObject::invokeMethod(Reixa, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, e),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
}

// Puts lines on the clipboard in the window's own format and returns how many. Each value is
// stored under a property name, not a column position, so the columns may be arranged differently
// where it is pasted.
int TKDALIR::CopiaLinies()
{
    if (fEstat == tEstat::Buit)
        return 0;
    // With the position on the buttons the whole grid is copied, otherwise just the rows that have
    // a selected cell.
    const bool totes = PosicioActual() == tKDALIRPosicio::Botons;
    QSet<int> seleccionades;
    for (const QModelIndex& i : Reixa->selectionModel()->selectedIndexes())
        seleccionades.insert(i.row());
    kdvecl::tKDLiniesMagatzem dades;
    // The kind of movement travels with the lines because EnganxaLinies rejects those of the other
    // kind.
    dades.Traspas = EsTraspas();
    for (int f = 0; f < Reixa->rowCount(); ++f) {
        if (!totes && !seleccionades.contains(f))
            continue;
        // A line with a description but no code is still copied; one with neither is skipped.
        if ((Cella(f, itCodi) + Cella(f, itDescripcio)).trimmed().isEmpty())
            continue;
        kdvecl::tKDLiniaPortaretalls l;
        for (int item = 0; item < NumItemsMoviment; ++item)
            if (ItemACopiarMoviment(item, dades.Traspas))
                l.PosaValor(PropietatPortaretallsMoviment(item), Cella(f, item));
        dades.Linies.append(l);
    }
    // Returning here leaves the previous clipboard contents untouched.
    if (dades.Linies.isEmpty())
        return 0;
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    auto* m = new QMimeData;
    m->setData(MimeLinies(), kdvecl::EscriuLiniesKDALIR(dades));
    QGuiApplication::clipboard()->setMimeData(m);
    RefrescaBotons();
    return int(dades.Linies.size());
}

// Pastes in two passes. The first reads each line, normalises its values and looks up its article
// without touching the grid, so the user can still back out in the preview. The second inserts
// just the lines whose article was found, and their count is returned.
int TKDALIR::EnganxaLinies()
{
    if ((fEstat != tEstat::Alta && fEstat != tEstat::Modificant) || !TeDretModificar())
        return 0;
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    if (m == nullptr || !m->hasFormat(MimeLinies()))
        return 0;
    QString error;
    const std::optional<kdvecl::tKDLiniesMagatzem> dades = kdvecl::LlegeixLiniesKDALIR(m->data(MimeLinies()), &error);
    if (!dades) {
        Avisa(QStringLiteral("No se pueden pegar las líneas: ") + error);
        return 0;
    }
    // Lines of the other kind, or into a count, are left quietly.
    if (dades->Traspas != EsTraspas() || Tipus() == tKDTipusMoviment::Existencia || dades->Linies.isEmpty())
        return 0;
    // A pasted line ready for the grid. An empty Article marks it as refused: it appears in the
    // preview but is not inserted.
    struct Enganxada {
        tKDCellesMoviment Celles;
        std::optional<tZ72Opcions> Article;
    };
    QList<Enganxada> files;
    bool totes = true;
    for (const kdvecl::tKDLiniaPortaretalls& l : dades->Linies) {
        Enganxada e;
        for (int item = 0; item < NumItemsMoviment; ++item)
            if (ItemACopiarMoviment(item, dades->Traspas))
                e.Celles[item] = l.Valor(PropietatPortaretallsMoviment(item)).trimmed();
        // Numbers as this window writes them; the cost and stock before come from the files.
        for (int item : {int(itQuantitat), int(itCaixes)})
            if (!e.Celles[item].isEmpty())
                e.Celles[item] = TextQuantitatMoviment(TextAMoneda(e.Celles[item]), fOpcions.DecimalsQuantitat);
        // Warehouses are held to 0 to 99, so 120 becomes 99 and -3 becomes 0. A blank one stays
        // blank and does not turn into 0.
        for (int item : {int(itMagatzem), int(itMagInicial), int(itMagFinal)})
            if (!e.Celles[item].isEmpty())
                e.Celles[item] = QString::number(qBound(0, TextAEnter(e.Celles[item]), 99));
        // PosaCostIExistencies writes these two after the insertion. Where it sets no stock, as in
        // a transfer, the cell stays blank and shows no figure from the source movement.
        e.Celles[itPreu].clear();
        e.Celles[itExIni].clear();
        e.Article = BuscaArticle(e.Celles[itCodi], nullptr);
        if (e.Article)
            e.Celles[itCodi] = ValorArticle(*e.Article, "A_CODIGO");
        totes = totes && e.Article.has_value();
        files.append(e);
    }
    // This comes before any row is inserted, as an open editor belongs to a cell that is about to
    // move.
    TancaEditorSenseGuardar();
    // The preview appears only if at least one article was not found; otherwise the lines go
    // straight in.
    if (!totes) {
        // The preview: the window's columns and the mark, the refused lines in grey.
        auto* d = CreaFinestra<TZ72SgridPegarF>(OperacioMovimentsMagatzem, tZ72Opcions());
        // Owns the dialog from here on, so it is destroyed on both acceptance and cancel.
        std::unique_ptr<TZ72SgridPegarF> propietat(d);
        d->setWindowTitle(windowTitle());
        tZ72StringGrid* g = d->ReixaPegar;
        const int columnes = Reixa->columnCount();
        // One column more than the window, for the mark: with 10 columns the mark is in column 10.
        g->SetColCount(columnes + 1);
        g->SetRowCount(int(files.size()));
        for (int c = 0; c < columnes; ++c)
            g->SetColTitles(c, Reixa->horizontalHeaderItem(c) ? Reixa->horizontalHeaderItem(c)->text() : QString());
        g->SetColTitles(columnes, QStringLiteral("OK"));
        for (int r = 0; r < files.size(); ++r) {
            for (int c = 0; c < columnes; ++c)
                g->SetCells(c, r, files[r].Celles[DonaItemColumna(c, fOpcions.Columnes)]);
            g->SetCells(columnes, r, files[r].Article ? QStringLiteral("S") : QStringLiteral("N"));
        }
        g->OnObtePropietatsCelda = [g, columnes](tZ72GridAbstracte*, int, int f, tZ72GridPropietatsCelda& p) {
            p.Editable = false;
            p.Visible = true;
            p.ColorFons = g->Cells(columnes, f) == u"N" ? TColor(0xF0F0F0) : TColor(0xE1FFFF);
            p.ColorFonsCeldesInactives = p.ColorFons;
        };
        d->resize(std::max(d->width(), width()), d->height());
        if (!MostraDialegEnganxar(d)) {
            ActualitzaStock();
            return 0;
        }
    }
    // With no current cell, -1 becomes 0 and the lines go in at the top.
    int fila = std::clamp(Reixa->currentRow(), 0, Reixa->rowCount());
    int enganxades = 0;
    // Each line is inserted at fila and pushes the current one down, which keeps the copied order.
    // Two lines pasted on row 3 land on rows 3 and 4, and the old row 3 becomes row 5.
    for (const Enganxada& e : files) {
        if (!e.Article)
            continue;
        fOmplint = true;
        Reixa->insertRow(fila);
        for (int c = 0; c < Reixa->columnCount(); ++c)
            EmplenaCella(fila, c, e.Celles[DonaItemColumna(c, fOpcions.Columnes)]);
        fOmplint = false;
        // Runs once the cells are filled because it reads the lot from the grid to choose which
        // stock to show.
        PosaCostIExistencies(fila, *e.Article);
        ++fila;
        ++enganxades;
    }
    // Reached when the grid had no rows: after two inserts fila is 2 and so is the row count, and
    // the cursor needs a line to stand on.
    if (fila >= Reixa->rowCount())
        AfegeixLinia();
    // The codes are read back from the whole grid, which spares shifting the list for each
    // inserted row.
    fCodisFila.clear();
    for (int r = 0; r < Reixa->rowCount(); ++r)
        fCodisFila << Cella(r, itCodi);
    Reixa->setCurrentCell(fila, Columna(itCodi));
    ActualitzaStock();
    RefrescaBotons();
    return enganxades;
}
