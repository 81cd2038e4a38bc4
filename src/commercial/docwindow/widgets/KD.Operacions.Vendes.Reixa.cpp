// The document window: the lines' grid (cells, selection, editor, Enter and stock check), clearing the window,
// the footer's titles and totals, and starting a new document.
#include "KD.Operacions.Vendes.h"

#include "KD.Operacions.Vendes.Intern.h"

using namespace KDVECLFinestraIntern;

// --- Grid ------------------------------------------------------------------------------------------

void TKDVECL::PreparaReixaSegonsOpcionsEspecials()
{
    // Fills ConfCol, the map between slots and grid columns that ColumnaSlot and SlotColumna read.
    // The column count and widths that follow depend on it, so it goes first.
    OmpleConfColumnesDocument(EstatCompraVenda, OpcionsEspecials12, OpcionsEspecials1, OpcionsEspecials2,
                              ActivadaOpcioAlbaraStock, ConfCol, Context());
    // The grid keeps at least one column even when the configuration yields none.
    Reixa->SetColCount(qMax(1, ConfCol.ColumnesTotals));
    Reixa->AplicaColWidthsiTitols();
    if (fCreat)
        ColocaPeu();
}

int TKDVECL::ColumnaSlot(int parSlot) const
{
    // A slot out of range gives -1, and callers treat a negative result as "no such column here".
    // They must test it before reading a cell.
    return parSlot >= 0 && parSlot < kdNumColumnesLinia ? ConfCol.Posicio[size_t(parSlot)] : -1;
}

int TKDVECL::SlotColumna(int parCol) const { return DonaColumnaLogica(ConfCol, parCol); }

void TKDVECL::ReixaObtePropietatsCelda(tZ72GridAbstracte* Sender, int parCol, int parRow,
                                       tZ72GridPropietatsCelda& parPropietats)
{
    // The order matters: the base window's properties come first, then the rules for document
    // lines, then the adjustments of this method, each able to override the one before.
    TZ72MantGridF::ReixaObtePropietatsCelda(Sender, parCol, parRow, parPropietats);
    DonaPropietatsCeldaLinia(EstatCompraVenda, parCol, parRow, ConfCol, OpcionsEspecials12, ActivadaOpcioAlbaraStock,
                             parPropietats, Context());
    const int slot = SlotColumna(parCol);
    if (parPropietats.TitolNumIdioma > 0) {
        // The title number is turned into text, with a default when the language has none, and
        // then set to 0 so that the text stands in its place.
        parPropietats.TitolText = TextIdiomaOReserva(parPropietats.TitolNumIdioma,
                                                     TitolColumnaDefecte(parPropietats.TitolNumIdioma));
        parPropietats.TitolNumIdioma = 0;
    }
    // Titles and the paste preview ask with a row outside the grid, such as -1. No cell is read
    // for them and the method ends before the rules that belong to real rows.
    const bool fila = parRow >= 0 && parRow < Reixa->RowCount();
    const QString codi = fila && ColumnaSlot(kdcCodi) >= 0 ? Reixa->Cells(ColumnaSlot(kdcCodi), parRow) : QString();
    const QString text = fila ? Reixa->Cells(parCol, parRow) : QString();
    if (slot == kdcDescripcio) {
        // Never more than the stored line keeps.
        if (parPropietats.LongitudInt() <= 0 || parPropietats.LongitudInt() > LongitudDescripcio)
            parPropietats.Longitud = LongitudDescripcio;
        if (fila && ColumnaSlot(kdcAtributs) >= 0) {
            // The row's attribute cell decides the style of its description. Styles are added to
            // those already set, so bold and underline can go together.
            const kdvecl::tKDEstilAtribut e = kdvecl::EstilPerAtribut(Reixa->Cells(ColumnaSlot(kdcAtributs), parRow));
            if (e.Negreta)
                parPropietats.FontStyle |= fsBold;
            if (e.Subratllat)
                parPropietats.FontStyle |= fsUnderline;
        }
    }
    if (!fila)
        return;
    const bool potModificar = (fEstat == etAlta || fEstat == etModificant) && PotModificarDocument();
    // Both the document and the current position must allow changes; otherwise the cell takes the
    // inactive colour and cannot be edited.
    if (!(potModificar && PosicioModificable(VECLPosicio))) {
        parPropietats.ColorFons = parPropietats.ColorFonsCeldesInactives;
        parPropietats.Editable = false;
        parPropietats.Enabled = false;
    }
    // No value means that the cell has no special rule and keeps the stop chosen earlier.
    if (const std::optional<bool> parada = kdvecl::ParadaAutoIncrementa(slot, codi, text))
        parPropietats.PararEnAutoIncrementa = *parada ? tpaa_Si : tpaa_SiNomesRETRO;
    // The delivery note and date of origin are filled by the program: Enter passes them on to the
    // quantity, unless the lines are being typed by delivery note; a column with no meaning is
    // never a stop.
    if ((slot == kdcNumAlbara || slot == kdcDataLinia) && !ActivadaOpcioAlbaraStock)
        parPropietats.PararEnAutoIncrementa = tpaa_SiNomesRETRO;
    // Comes last so that it wins over the earlier choices for Enter.
    if (slot == kdcSenseSignificat)
        parPropietats.PararEnAutoIncrementa = tpaa_No;
}

// A click under the last line of a document being typed begins a new line there, as Down on the
// last line does; under an empty last line it only goes to it.
void TKDVECL::ReixaClicSotaLinies(const QPoint& parPosicio)
{
    if (!(fEstat == etAlta || fEstat == etModificant) || !Reixa->isEnabled() || Reixa->RowCount() == 0)
        return;
    QTableView* v = Reixa->Site();
    const int darrera = Reixa->RowCount() - 1;
    // A valid index is a click on a cell, which the grid handles itself. The height test also
    // leaves out clicks beside the rows: with the last row ending at y = 120, a click at 120 is
    // ignored and one at 121 goes on.
    if (v->indexAt(parPosicio).isValid() || parPosicio.y() <= v->visualRect(v->model()->index(darrera, 0)).bottom())
        return;
    if (FilaBuida(darrera))
        return;
    // An open editor has to close first. If it refuses, the user stays in it and no line is begun.
    if ((Reixa->MostrantInplaceEdit() || Reixa->MostrantInplaceComboBox()) && !Reixa->AmagaEditor(true))
        return;
    Reixa->SetFocus();
    // With no current column the move goes to column 0. A move the grid rejects stops here, since
    // Down must be sent from the last row.
    if (Reixa->Row() != darrera && !Reixa->Posiciona(Reixa->Col() < 0 ? 0 : Reixa->Col(), darrera))
        return;
    // Sending the key instead of inserting a row keeps a single path for new lines, the one the
    // keyboard uses.
    int tecla = Qt::Key_Down;
    Reixa->SimulaKeyDown(tecla, Qt::NoModifier);
}

void TKDVECL::ReixaCellSelect(tZ72GridAbstracte* Sender, int parColAnterior, int parRowAnterior)
{
    Q_UNUSED(Sender);
    const int fila = Reixa->Row();
    // The stock warning belongs to the row just left. Hiding it also lets ComprovaStock warn
    // again, because that method stays quiet while the panel is visible.
    if (fila != parRowAnterior) {
        FilaAnterior = fila;
        PanellStock->hide();
    }
    const int slot = SlotColumna(Reixa->Col());
    if (fila >= 0 && fila < Reixa->RowCount() && (fEstat == etAlta || fEstat == etModificant)) {
        const QString codi = ColumnaSlot(kdcCodi) >= 0 ? Reixa->Cells(ColumnaSlot(kdcCodi), fila).trimmed() : QString();
        // An empty VAT key the user may type takes the article's for this party.
        if (slot == kdcTipusIva && Reixa->Cells(Reixa->Col(), fila).trimmed().isEmpty() &&
            Reixa->ObtePropietatsCelda(Reixa->Col(), fila).Editable)
            Reixa->SetCells(Reixa->Col(), fila, DonaIvaArticle(codi));
        // On a sale line that has a code, an empty quantity is proposed from the minimum order. A
        // quantity already typed is left alone.
        if (slot == kdcQuantitat && EstatCompraVenda == eVenda && !codi.isEmpty() &&
            Reixa->Cells(Reixa->Col(), fila).trimmed().isEmpty()) {
            const Money q = kdvecl::DonaComandaMinima(EstatCompraVenda, TipusDocument, Money());
            Reixa->SetCells(Reixa->Col(), fila, MonedaAText(q));
        }
    }
    Q_UNUSED(parColAnterior);
    // The selection can also move from code, as when the window is cleared. The window's position
    // follows it just when the grid or something inside it has the focus.
    if (Reixa->hasFocus() || Reixa->isAncestorOf(QApplication::focusWidget()))
        PosaPosicio(kdvecl::PosicioDeColumna(slot < 0 ? 31 : slot));
}

void TKDVECL::ReixaEnter()
{
    if (!IniciaModificacioDocument())
        return;
    // Where the lines cannot be typed, the focus is passed on to the footer instead of staying in
    // the grid.
    if (!(fEstat == etAlta || fEstat == etModificant) || !PosicioModificable(VECLPosicio)) {
        PosaPosicio(epPeu);
        BotoINT->setFocus();
        return;
    }
    // Entering editable lines is enough to mark the document as needing a save, even if nothing is
    // typed.
    HaDeGravar = true;
    // The levy lines are rebuilt before a save: while the lines are edited they are out.
    if (EmpresaConnectada()) {
        // The engine is brought up to date before it removes lines. The row count taken beforehand
        // tells whether any went, and the totals are recomputed in that case alone.
        SincronitzaMotorLinies();
        const int files = Reixa->RowCount();
        MotorLinies().TreuLiniesTaxesEspecials(true);
        if (Reixa->RowCount() != files)
            PeuCalculaTotalsDeReixa();
    }
    // The previous cell is given as -1, -1, so the current row counts as newly entered and its
    // proposed values are filled in.
    ReixaCellSelect(Reixa, -1, -1);
}

void TKDVECL::ReixaShowEditor(tZ72InplaceEdit* parEditor)
{
    if (!parEditor)
        return;
    const int slot = SlotColumna(Reixa->Col());
    // The editor opening on an empty row: Insert may paste lines from the clipboard.
    if (parEditor->text().trimmed().isEmpty() && FilaBuida(Reixa->Row()))
        QMetaObject::invokeMethod(this, [this] { EstatBotoEnganxar(); }, Qt::QueuedConnection);
    // The back end may alter the text to edit and ask for a caret position; a negative Cursor
    // means none was asked for.
    const kdvecl::tKDTextEditor e = kdvecl::TextEditorCella(slot, parEditor->text());
    if (slot == kdcDescripcio)
        parEditor->SetMaxLength(LongitudDescripcio);
    if (e.Text != parEditor->text() || e.Cursor >= 0) {
        parEditor->setText(e.Text);
        if (e.Cursor >= 0) {
            parEditor->AutoSelect = false;
            // The grid selects the whole text once this returns: the caret goes where the "_" was
            // right after, with nothing selected.
            QPointer<tZ72InplaceEdit> editor(parEditor);
            // The guarded pointer covers an editor destroyed before the queued call runs, and the
            // visibility test covers one that was closed.
            const int cursor = e.Cursor;
            QMetaObject::invokeMethod(
                this,
                [editor, cursor] {
                    if (editor && editor->isVisible()) {
                        editor->deselect();
                        editor->setCursorPosition(cursor);
                    }
                },
                Qt::QueuedConnection);
        }
    }
}

void TKDVECL::ReixaPolsatINTRO(bool& parCalQuedarseMateixaColumna)
{
    // The returned value is not needed: the warning acts through the flag, which keeps the user in
    // the same column.
    ComprovaStock(parCalQuedarseMateixaColumna);
    // The footer follows the lines once the cell has taken the typed value.
    if (fEstat == etAlta || fEstat == etModificant)
        QMetaObject::invokeMethod(
            this, [this] { if (fEstat == etAlta || fEstat == etModificant) PeuCalculaTotalsDeReixa(); },
            Qt::QueuedConnection);
}

bool TKDVECL::ComprovaStock(bool& parCalQuedarseMateixaColumna)
{
    const int fila = Reixa->Row();
    // The check applies to the quantity column of sale orders, delivery notes and invoices, on an
    // existing row and with a company connected.
    if (SlotColumna(Reixa->Col()) != kdcQuantitat || EstatCompraVenda != eVenda ||
        !(TipusDocument == eComanda || TipusDocument == eAlbara || TipusDocument == eFactura) || fila < 0 ||
        fila >= Reixa->RowCount() || !EmpresaConnectada())
        return false;
    const QString codi = Reixa->Cells(ColumnaSlot(kdcCodi), fila).trimmed();
    // Lines with no code or with code "0" have no article whose stock could be read.
    if (codi.isEmpty() || codi == QLatin1String("0"))
        return false;
    // A panel already on screen means that the user has been warned and pressed Enter again: the
    // quantity goes through. It warns anew after the panel has been hidden, for instance by
    // changing row.
    if (PanellStock->isVisible())
        return false;
    tZ72DadesDeThread* t = Context();
    // The open editor holds the new quantity while the cell still holds the old one. Changing 5 to
    // 8 gives nova = 8 and anterior = 5; with no editor open both are the cell's value.
    const Money nova = TextAMoneda(Reixa->MostrantInplaceEdit() ? Reixa->ValorInplaceEdit() : Reixa->Cells(Reixa->Col(), fila));
    const Money anterior = TextAMoneda(Reixa->Cells(Reixa->Col(), fila));
    const int decimals = t->ValorINI(QStringLiteral("I_DEC_CANT")).toInt();
    const kdvecl::tKDEstocArticle article = kdvecl::LlegeixEstocArticle(*t, codi, decimals);
    const kdvecl::tKDAvisStock a =
        kdvecl::AvaluaAvisStock(EstatCompraVenda, TipusDocument, codi, anterior, nova, article.Existencies, article,
                                t->ValorINI(QStringLiteral("CSTK_VENTAS")));
    if (!a.Avisa)
        return false;
    EReal->setText(FormataQuantitat(a.Real));
    Disponible->setText(FormataQuantitat(a.Disponible).trimmed());
    Pendiente->setText(FormataQuantitat(a.Pendent));
    // This warning uses three figures. The warehouse and batch parts are hidden and the panel is
    // cut just after the last figure: if that ends at x = 300, the width is 304.
    LStkMagatzem->hide();
    LStkPartida->hide();
    StkMagoPartida->hide();
    PanellStock->resize(Pendiente->geometry().right() + 4, PanellStock->height());
    PanellStock->show();
    PanellStock->raise();
    // Set when there is a warning and otherwise left as the caller had it, so that the caller's
    // own reason to stay is kept.
    parCalQuedarseMateixaColumna = true;
    SoAvis();
    return true;
}

void TKDVECL::SoAvis() { QApplication::beep(); }

void TKDVECL::ReixaUsuariHaInsertatFila(int parNovaFila)
{
    HaDeGravar = true;
    // The new row starts blank in each column that has a slot; the values carried over from the
    // row above are put in afterwards.
    for (int s = 0; s < kdNumColumnesLinia; ++s)
        if (ColumnaSlot(s) >= 0)
            Reixa->SetCells(ColumnaSlot(s), parNovaFila, QString());
    // The first row has none above it to copy from.
    if (parNovaFila > 0) {
        const int ultima = Reixa->RowCount() - 1;
        const bool numDoc = (OpcionsEspecials1 & topc1_NumDocument) || (OpcionsEspecials2 & topc2_NumDocument);
        const bool data = (OpcionsEspecials1 & topc1_Data) || (OpcionsEspecials2 & topc2_Data);
        for (const auto& [slot, opcio] : {std::pair{int(kdcNumAlbara), numDoc}, {int(kdcDataLinia), data}}) {
            const int c = ColumnaSlot(slot);
            if (c < 0)
                continue;
            // A line typed under another follows its origin: new row 3 takes the number and date
            // of row 2. If the row above has none, the cell stays blank.
            if (opcio || parNovaFila != ultima || Reixa->Cells(c, parNovaFila).trimmed().isEmpty())
                if (!Reixa->Cells(c, parNovaFila - 1).trimmed().isEmpty())
                    Reixa->SetCells(c, parNovaFila, Reixa->Cells(c, parNovaFila - 1));
        }
    }
    if (ColumnaSlot(kdcSeccio) >= 0)
        Reixa->SetCells(ColumnaSlot(kdcSeccio), parNovaFila, QString());
}

// --- Clearing and footer ---------------------------------------------------------------------------

void TKDVECL::PosaTotEnBlanc()
{
    // Done first, while the header and the lines still hold the document being left.
    AlliberaStockPendent();
    TZ72MantGridF::PosaTotEnBlanc();
    CanviaQuePinta(pImport);
    DesbloquejaClient();
    DesbloquejaProveidor();
    DocumentParcial = false;
    ValorsCampsAfegits.clear();
    HemEntratClientMenysCero = EstemBuscanSerie0Compres = ClientEnBlanc = false;
    EsComandaVendaAmbNumeracioAutomatica = EsAlbaraVendaAmbNumeracioAutomatica = false;
    MostrarDocumentsDunSolCLIPCLPRO = false;
    NumeroOriginal.clear();
    NumeroInternComandaVenda.clear();
    NumeroInternAlbaraCompra.clear();
    DiaPagoA = DiaPagoB = 0;
    TotalCarregat = Money();
    fDadesParticipantAplicades.clear();
    Numero->setFocusPolicy(Qt::StrongFocus);
    Divisa->setEnabled(false);
    PreparaCapcaleraSegonsTipusDocument();
    FilaAnterior = -1;
    // Clears the header's edits in one go. A new field that belongs to the document has to be
    // added to this list, or its text would stay for the next one.
    for (tZ72Edit* e : {Client, CSerie, Numero, NumeroFCO, Data, DataFacturaFCO, DataEntrega, ClavePlantilla, Venedor,
                        Almacen, Dto, PPago, Banc, FCobra, Empresa, Domicilio, Localidad, NIF, Divisa, Contrapartida,
                        EditImprCobr, SaldoAnticip, ImprAnticips, ImprResteCobrAnticips})
        e->clear();
    ImportAnticipsMax = Money();
    LSaldoAnticip->hide();
    SaldoAnticip->hide();
    MostraAnticips(false);
    PreparaCapcaleraClientProveidor();
    for (QLabel* l : {LEmpresaCte, LDomicilioCte, LLocalidadCte, LNIFCte, DescDivisa, Condicions, LObservacions, LObsArticulo})
        l->clear();
    LObservacions->setToolTip(QString());
    PosaColor(LObservacions, palette().color(QPalette::WindowText));
    {
        // Undoes the light red that CarregaNDadesEmpAmbDadesKDCLIKDPRO paints for a party over its
        // limit.
        QPalette p = DadesCteCliPro->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Disabled, QPalette::Window));
        DadesCteCliPro->setPalette(p);
    }
    // Must be emptied before PeuPosaTitols runs below, since the footer titles are worked out from
    // this party.
    fParticipant = tZ72Opcions();
    // The engine may not have been created yet. If it exists, its last code and row and its
    // running totals must not pass to the next document.
    if (fMotorLinies) {
        fMotorLinies->DesplUltCodi.clear();
        fMotorLinies->DesplUltFila = -1;
        fMotorLinies->DesplPromoExp.clear();
        fMotorLinies->Acumulats.Inicialitza(true);
    }
    Reixa->AmagaEditor(false);
    // Going down to 0 rows drops the old lines, the first included; the single row added next
    // starts the new document blank.
    Reixa->SetRowCount(0);
    Reixa->SetRowCount(1);
    Reixa->SetRow(0);
    Reixa->SetCol(0);
    // The grid stays disabled in a cleared window, and ReixaClicSotaLinies ignores clicks in that
    // state.
    Reixa->setEnabled(false);
    Reixa->update();
    // A cleared window has no party: the VAT title is the plain one again.
    LPeuIVA->setProperty("TextComplet", TextId(39583));
    PeuPosaTitols();
    PeuPosaTotalsEnBlanc();
    // Set near the end, so that the clearing itself does not leave the window marked as having
    // something to save.
    HaDeGravar = false;
    if (isVisible() && Client->isEnabled() && Client->isVisible())
        Client->setFocus();
    // PeuReixaClick toggles the footer, so it is called just when the large one is showing;
    // otherwise it would open it.
    if (CalMostrarPeuPetit && MostraPeuGran)
        PeuReixaClick();
    CalMostrarPeuPetit = false;
    PanellStock->hide();
}

void TKDVECL::CarregaLlistaObjectes()
{
    // Rebuilt from empty, so a second call does not repeat entries. Widgets that do not exist are
    // skipped, and the base window's part runs last.
    vLlistaObj.clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Client, Almacen, Dto, PPago, CSerie, Numero, NumeroFCO, Venedor, Banc,
                                                       Data, DataEntrega, ClavePlantilla, FCobra, Divisa, Empresa,
                                                       Domicilio, Localidad, NIF})
        if (w)
            vLlistaObj.append(w);
    TZ72MantGridF::CarregaLlistaObjectes();
}

void TKDVECL::CarregaNDadesEmpAmbDadesKDCLIKDPRO()
{
    // The sign is dropped: "-25" looks up party 25. Number 0 looks up nothing and leaves the party
    // blank.
    const int numero = std::abs(kdvecl::LlegeixEnter(Client->text()));
    const bool venda = EstatCompraVenda == eVenda;
    tZ72Opcions r;
    bool trobat = false;
    if (fBackEndDocument && EmpresaConnectada() && numero != 0) {
        try {
            trobat = fBackEndDocument->SincronitzaCLI_PCL_VEN_PRO(numero, EstatCompraVenda, Venedor->text().trimmed(), r);
        } catch (const Exception&) {
            // An unreadable party shows nothing; the document's checks report it.
            trobat = false;
        }
    }
    // Picks the customer's or the supplier's key for the same datum. When the party was not found
    // it returns empty text, so the previous party's details are wiped.
    auto camp = [&](const char* client, const char* proveidor) {
        return trobat ? r.fBuscaValorOpcio(QString::fromLatin1(venda ? client : proveidor)).toString().trimmed()
                      : QString();
    };
    // Kept for the footer: PeuPosaTitols takes the party's VAT class and discounts from here.
    fParticipant = trobat ? r : tZ72Opcions();
    // With the panel hidden the edits are not rewritten, though the labels below still copy
    // whatever the edits hold.
    if (DadesCteCliPro->isVisibleTo(Panell)) {
        Empresa->setText(camp("C_EMPRESA", "P_EMPRESA"));
        Domicilio->setText(camp("C_DOMICIL", "P_DOMICIL"));
        Localidad->setText(camp("C_LOCALID", "P_LOCALID"));
        NIF->setText(camp("C_NIF", "P_NIF"));
    }
    // Light red when the party is over its credit limit.
    QPalette p = DadesCteCliPro->palette();
    p.setColor(QPalette::Window, trobat && RiscSuperat(r, venda ? 1 : 0) ? QColor(255, 208, 208)
                                                                          : palette().color(QPalette::Disabled, QPalette::Window));
    DadesCteCliPro->setPalette(p);
    LEmpresaCte->setText(Empresa->text());
    LDomicilioCte->setText(Domicilio->text());
    LLocalidadCte->setText(Localidad->text());
    LNIFCte->setText(NIF->text());
}

void TKDVECL::PeuPosaTitols()
{
    LPeuSumes->setText(TextId(39580));
    LPeuBImpo->setText(TextId(39582));
    // The title of the total follows what is being painted: commissions, profit or, in any other
    // case, the amount.
    LPeuTotal->setText(TextId(QuePinta == pComisions ? 39589 : (QuePinta == pBenefici ? 39590 : 39585)));
    // The discounts, and the VAT and surcharge legends of the party's VAT class.
    const kdvecl::tKDTitolsPeu t =
        kdvecl::TitolsPeu(EstatCompraVenda, fParticipant, kdvecl::LlegeixEnter(Client->text()),
                          TextAMoneda(PPago->text().trimmed()), TextAMoneda(Dto->text().trimmed()), TextId(39583));
    LPeuDto->setText(t.Dto);
    LPeuDto->setToolTip(t.Dto);
    LPeuREQ->clear();
    // The VAT legend is replaced when the party's class calls for it. Otherwise the earlier text
    // remains, which is why PosaTotEnBlanc puts the plain one back before calling this method.
    if (t.CanviaIva)
        LPeuIVA->setProperty("TextComplet", t.IVA);
    LPeuREQ->setProperty("TextComplet", t.REQ);
    if (fCreat)
        ColocaPeu();
}

void TKDVECL::PeuPosaTotalsEnBlanc()
{
    // The footer has three rows of amounts, and the same index in each array belongs to the same
    // row.
    for (int i = 0; i < 3; ++i)
        for (QLabel* l : {Suma[size_t(i)], DtoPeu[size_t(i)], Base[size_t(i)], Iva[size_t(i)], TotIva[size_t(i)],
                          Re[size_t(i)], TotRe[size_t(i)]})
            l->clear();
    ImportTotal->clear();
}

void TKDVECL::PeuReixaClick()
{
    // The footer cannot change size while a tax base is being modified in it; a beep tells the
    // user so.
    if (VECLPosicio == epModifBaseImpo) {
        QApplication::beep();
        return;
    }
    MostraPeuGran = !MostraPeuGran;
    ColocaPeu();
    // The position has not changed, but it is set again once the footer has its new layout.
    PosaPosicio(VECLPosicio);
}

// --- Starting a document ---------------------------------------------------------------------------

bool TKDVECL::IniciaDocumentNou()
{
    // The header names a stored document or a new one: found and loaded, or started with its
    // proposed numbers.
    return ComprovaNumero() && fEstat == etAlta;
}

void TKDVECL::MostraAvisDocumentNoCarregat()
{
    // Borrows the label of the document's remarks. PosaTotEnBlanc empties it and restores its
    // normal colour, so the red does not reach the next document.
    LObservacions->setText(QString::fromUtf8("No hay ningún documento guardado con estos datos."));
    LObservacions->setToolTip(LObservacions->text());
    PosaColor(LObservacions, Qt::red);
    LObservacions->raise();
}
