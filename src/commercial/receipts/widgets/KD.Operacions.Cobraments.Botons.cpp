// The collections window: the grid's edits, the button bar, what each button does and the clipboard.
#include "KD.Operacions.Cobraments.h"

#include "KD.Operacions.Cobraments.Intern.h"

using namespace KDCBMCIntern;
using namespace kdcbmc;
using namespace kdcbmclinies;

// --- Grid --------------------------------------------------------------------------------------

void TKDCBMC::ReixaCellChanged(int parFila, int parCol)
{
    // While fPintant is set the cell changes come from the window filling the grid itself, so they
    // must not be taken as typing.
    if (fPintant)
        return;
    QTableWidgetItem* it = Reixa->item(parFila, parCol);
    if (!it)
        return;
    QString text = it->text();
    // The edit is tried on a copy. fReixa takes it over only after validation, so a rejected value
    // is undone by repainting from the untouched data.
    tKDCBMCReixa r = fReixa;
    const tKDCBMCContextLinies ctx = Context();
    // The grid can be edited one step past the data: with 3 rows held, typing in row 3 appends a
    // blank row, and NovaFila() prepares index 3 before the text is validated.
    if (parFila >= r.size()) {
        r << FilaBuidaCBMC();
        NovaFila(r, int(r.size()) - 1, ctx);
    }
    bool ok = true;
    // Second half of the unpaid receipt step begun under caption 41507 in Boto2LinBClick(). Only
    // the collected cell of the remembered row ends it; edits elsewhere are validated as usual and
    // leave it waiting. The amount is stored as negative however it is typed: 120 becomes -120,
    // and -120 stays.
    if (fEsperantImpagat && parCol == cCobrat && parFila == fFilaImpagat) {
        Money entrat = TextAMoneda(text);
        if (entrat > Money())
            entrat = -entrat;
        ImpagaFinal(r, parFila, entrat, fImpagatRecordat, ctx);
        fEsperantImpagat = false;
    } else {
        // ValidaCella() is told when Boto2LinCClick() has asked to close with the difference. The
        // closing itself runs only on a collected amount that passed validation.
        ok = ValidaCella(r, parFila, parCol, text, ctx, fTancarAmbDiferencia);
        if (ok && fTancarAmbDiferencia && parCol == cCobrat)
            TancaAmbDiferencia(r, parFila, ctx);
    }
    // The request serves a single cell change, valid or not. Boto2LinCClick() also reads the
    // lowered flag as a sign that this handler has already dealt with the row.
    fTancarAmbDiferencia = false;
    setProperty("DarreraValidacio", ok);
    if (!ok) {
        if (parCol == cRemesa)
            Missatge(41569, "Código de remesa incorrecto.");
        Pinta();
        return;
    }
    fReixa = r;
    AvisGravacio->clear();
    // A first accepted edit turns a shown set into a modified one and an empty window into a new
    // set. The other states stay as they are.
    if (fEstatC == tKDCBMCEstat::Mostra)
        PosaEstat(tKDCBMCEstat::Modificant);
    else if (fEstatC == tKDCBMCEstat::Buit)
        PosaEstat(tKDCBMCEstat::Alta);
    Pinta();
}

void TKDCBMC::ReixaCurrentCellChanged(int parFila, int parCol, int parFilaAnterior, int parColAnterior)
{
    if (fPintant)
        return;
    if (parFila >= 0)
        fPosicioC = tKDCBMCPosicio::Reixa;
    // Leaving a row validates it on a copy, which replaces fReixa only if the number of rows
    // changed. In that case parFila refers to the old numbering, so the method returns without
    // entering the new cell. A failed validation gives the message but does not move the cursor
    // back.
    if (parFilaAnterior >= 0 && parFilaAnterior != parFila && parFilaAnterior < fReixa.size()) {
        tKDCBMCReixa r = fReixa;
        if (!ValidaFila(r, parFilaAnterior, Context())) {
            Missatge(41569, "Código de remesa incorrecto.");
        } else if (r.size() != fReixa.size()) {
            fReixa = r;
            Pinta();
            return;
        }
    }
    if (parFila >= 0 && parFila < fReixa.size() && parCol >= 0) {
        // EntraCella() works directly on fReixa and may alter the row being entered; comparing
        // with the earlier copy spares a repaint on plain cursor moves.
        const tKDCBMCFila abans = fReixa[parFila];
        EntraCella(fReixa, parFila, parCol, parColAnterior, Context());
        if (fReixa[parFila] != abans)
            Pinta();
    }
    RefrescaBotonsSegonsPosicio();
}

// --- Bar ---------------------------------------------------------------------------------------

tKDCBMCEstatBarra TKDCBMC::EstatBarra() const
{
    // Gathers in one value what the bar depends on. EstatBotonsCobraments() turns it into buttons,
    // both for painting the bar and for the click handlers that must know which action a button
    // currently offers. On the remittances page it returns early, leaving the data page's fields
    // at their defaults.
    tKDCBMCEstatBarra e;
    e.PaginaRemeses = PageControl && PageControl->currentWidget() == PaginaRemeses;
    if (e.PaginaRemeses) {
        e.TeAcces = NivellAccesOperacio(OperacioCobraments) != AcNingun;
        e.Columna = DBGridRemeses ? std::max(0, DBGridRemeses->ColumnaActiva()) : 0;
        e.HiHaFilesRemeses = DBGridRemeses && DBGridRemeses->TeDades();
        // Changing remittances needs a level above AcNomesAlta, whereas the plain access checks
        // accept any level other than AcNingun.
        e.AccesCanviRemesa = NivellAccesOperacio(41513) > AcNomesAlta;
        e.AccesFitxerRemesa = NivellAccesOperacio(41515) > AcNomesAlta;
        e.AccesRemesaCobrada = NivellAccesOperacio(41514) > AcNomesAlta;
        e.AccesProveidors = NivellAccesOperacio(21011) != AcNingun;
        return e;
    }
    e.Posicio = fPosicioC;
    e.Columna = Reixa ? std::max(0, Reixa->currentColumn()) : 0;
    e.Estat = fEstatC;
    e.VistaAnticips = fVista == tvAnticips;
    e.TeAcces = NivellAccesOperacio(OperacioCobraments) != AcNingun;
    e.PotModificar = PotModificar();
    e.AccesTotal = AccesTotal();
    e.AccesClients = NivellAccesOperacio(21014) != AcNingun;
    e.AccesProveidors = NivellAccesOperacio(21011) != AcNingun;
    e.AccesImpressio = NivellAccesOperacio(48600) != AcNingun;
    e.ClientEscrit = Codi && !Codi->text().trimmed().isEmpty();
    e.RebutsActualitzables = fRebutsActualitzables;
    // Compares the invoice amount with the sum of the rows: an invoice of 100.00 with rows of
    // 60.00 and 30.00 differs, as the sum is 90.00. Without the amount field the total counts as
    // zero.
    const Money total = ImportFactura ? TextAMoneda(ImportFactura->text()) : Money();
    Money suma;
    for (const tKDCBMCFila& f : fReixa)
        suma += TextAMoneda(f[cImport]);
    e.ImportFacturaDifereix = total != suma;
    // An open cell editor is a child widget of the grid, so focus on a descendant means typing is
    // in progress, while focus on the grid itself means it is not.
    QWidget* focus = QApplication::focusWidget();
    e.EditorCobratObert = Reixa && focus && focus != Reixa && Reixa->isAncestorOf(focus) &&
                          Reixa->currentColumn() == cCobrat;
    e.ProcesImpagat = fEsperantImpagat;
    e.ReixaBuida = fReixa.isEmpty();
    // A range counts as selected rows if it spans every column or more than one row. The single
    // cell under the cursor therefore adds nothing, while a block of 3 rows by 2 columns adds 3.
    e.FilesSeleccionades = 0;
    if (Reixa)
        for (const QTableWidgetSelectionRange& s : Reixa->selectedRanges())
            if (s.columnCount() == NombreColumnes || s.rowCount() > 1)
                e.FilesSeleccionades += s.rowCount();
    e.PortaPapersAmbRebuts = tZ72Clipboard::ClipboardTeFormat(FormatPortapapersKDREV);
    e.PrimerConjunt = fPrimerRegistreFlag;
    e.UltimConjunt = fUltimRegistreFlag;
    // With no current row (-1), or on the row past the data, the fields about the row keep their
    // defaults.
    const int fila = Reixa ? Reixa->currentRow() : -1;
    if (fila >= 0 && fila < fReixa.size()) {
        const tKDCBMCFila& f = fReixa[fila];
        e.FilaBuida = FilaBuida(f, fVista);
        e.FilaCobrada = !TextAMoneda(f[cCobrat]).isZero();
        e.FilaAbonamentZero = f[cDataAbonament].trimmed() == DataZeroText;
        e.FilaAplicacio = fVista == tvAnticips && TextAMoneda(f[cImport]).isZero();
        e.FilaMetalic = fVista == tvAnticips && f[cRemesa].startsWith(QLatin1String("00"));
        e.RemesaFila = f[cRemesa];
        e.StatusFila = f[cStatus];
    }
    // What counts as uncollected depends on the view: normal receipts are left out when their
    // cDataAbonament is DataZeroText, advances when their amount is zero or their remittance
    // starts with "00". Boto2LinDClick() repeats these conditions to pick its row, so a change
    // here has to be made there too.
    for (const tKDCBMCFila& f : fReixa) {
        const bool senseCobrar = TextAMoneda(f[cCobrat]).isZero() && !FilaBuida(f, fVista);
        if (fVista == tvNormal ? senseCobrar && f[cDataAbonament].trimmed() != DataZeroText
                               : senseCobrar && !TextAMoneda(f[cImport]).isZero() &&
                                     !f[cRemesa].startsWith(QLatin1String("00")))
            e.HiHaFilaSenseCobrar = true;
    }
    if (e.Posicio == tKDCBMCPosicio::Botons || e.Posicio == tKDCBMCPosicio::Reixa) {
        // The customer's advance balance is asked only where a button depends on it.
        const int client = Codi ? TextAEnter(Codi->text().trimmed()) : 0;
        if (client > 0 && fVista == tvNormal && fEstatC != tKDCBMCEstat::Buit) {
            // If the query throws, SaldoBestretes keeps its default and the bar is still built; a
            // refresh of the buttons shows no error message.
            try {
                e.SaldoBestretes = fB.SaldoBestretesCorregit(client, fReixa, fRefs);
            } catch (const std::exception&) {
            }
        }
    }
    return e;
}

// The base class fills the map first and the entries below overwrite its choices, so that order
// matters. Without a grid the base result stands alone.
void TKDCBMC::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FillaMDIF::PreparaModificacions(m);
    if (!Reixa)
        return;
    const QList<tKDCBMCBoto> botons = EstatBotonsCobraments(EstatBarra());
    const std::pair<const char*, tControlsAModificar> mapa[] = {
        {"Boto2LinA", tBoto2LinA}, {"Boto2LinB", tBoto2LinB}, {"Boto2LinC", tBoto2LinC},
        {"Boto2LinD", tBoto2LinD}, {"BotoF2", tBotoF2},       {"BotoF3", tBotoF3},
        {"BotoF4", tBotoF4},       {"BotoANTERIOR", tBotoANT}, {"BotoSEGUENT", tBotoSIG},
        {"BotoINS", tBotoINS},     {"BotoSUP", tBotoSUP},     {"BotoINI", tBotoINI},
        {"BotoFIN", tBotoFIN},     {"BotoINT", tBotoINT},     {"BotoESC", tBotoESC},
        {"BotoConfig", tBotoConfig}};
    // A button with caption 0 keeps the tag the base class gave it; visibility and enabling are
    // set in either case.
    for (const auto& [nom, control] : mapa) {
        const tKDCBMCBoto b = BotoCobraments(botons, QString::fromLatin1(nom));
        m[control].pVisible = b.Visible;
        m[control].pEnabled = b.Actiu;
        if (b.Caption)
            m[control].pTag = b.Caption;
    }
    m[tBotoF1].pVisible = false;
    // At the customer F2 opens the customer file as its menu entry does.
    const bool fitxaClient = PageControl && PageControl->currentWidget() != PaginaRemeses &&
                             fPosicioC == tKDCBMCPosicio::Client;
    m[tBotoF2].pEnllac = fitxaClient ? OperacioFitxerClients : 0;
    // Must come after the loop, since it replaces the F3 caption set there with one that follows
    // the remittance grid's search mode.
    if (PageControl && PageControl->currentWidget() == PaginaRemeses && DBGridRemeses)
        m[tBotoF3].pTag = DBGridRemeses->EstaBuscant() ? 5006 : 5036;
    // This button has no entry in the map of controls, so it is placed through its own helper. Any
    // caption other than 41510 gets the unmark text.
    const tKDCBMCBoto marca = BotoCobraments(botons, QStringLiteral("Boto2LinE"));
    PosaBotoMarcaComptable(this, marca.Visible, marca.Actiu, marca.Caption,
                           marca.Caption == 41510 ? Tx(41510, "Marcar contab.") : Tx(41511, "Desmarcar contab."));
    const tKDCBMCBoto fin = BotoCobraments(botons, QStringLiteral("BotoFIN"));
    if (fin.Imatge == 28)
        m[tBotoFIN].pTipusImatge = tBoto_FIN_Impres;
}

// --- Buttons -----------------------------------------------------------------------------------

void TKDCBMC::BotoFINClick()
{
    // Checked before the state is looked at, so a repeated receipt number blocks saving, printing
    // and searching alike, and the cursor goes to the repeated row.
    const int repetida = LiniaRepetida(fReixa);
    if (repetida >= 0) {
        Missatge(41598, "Número de recibo repetido.");
        VesACella(repetida, cLinia);
        return;
    }
    if (fEstatC == tKDCBMCEstat::Alta || fEstatC == tKDCBMCEstat::Modificant) {
        const int fila = Reixa->currentRow();
        if (fila >= 0 && fila < fReixa.size()) {
            // If the current row is blank in every column from cRemesa to cDataRisc, its due date
            // is cleared as well before saving. The other rows are not examined.
            bool buida = true;
            for (int c = cRemesa; c <= cDataRisc; ++c)
                buida = buida && fReixa[fila][c].trimmed().isEmpty();
            if (buida)
                fReixa[fila][cVenciment].clear();
        }
        // On success the cursor leaves the grid before the position is set to the buttons: row -1
        // does not make ReixaCurrentCellChanged() put the position back on the grid. On failure
        // state and cursor stay, so the edit can go on.
        if (GravaRebuts()) {
            Reixa->setCurrentCell(-1, -1);
            PosaPosicio(tKDCBMCPosicio::Botons);
            BotoINT->setFocus();
            // Saving prints nothing: the user is told so, and how to print.
            AvisGravacio->setText(Tx(41589, "Recibos grabados. No se ha impreso nada: pulse Fin para imprimirlos."));
        }
        return;
    }
    if (fEstatC == tKDCBMCEstat::Mostra) {
        // The receipts shown, those of the invoice or the customer's advances, straight to the printer.
        ImprimeixRebuts(tKDModeImpressioRebuts::Directa);
        return;
    }
    // A search: the last receipt set of the customer, else of the series.
    const bool ambClient = !Codi->text().trimmed().isEmpty();
    if (ambClient)
        NumeroFactura->clear();
    // The order decides what "last" means for Moure(): the customer's last set if a customer is
    // typed, otherwise the last of the series.
    fB.AssignarBackEndOrdre(ambClient ? toc_Client : toc_Serie);
    tKDCBMCCapcalera cap = Capcalera();
    // The search fills local values, so finding nothing leaves the window's own rows untouched.
    tKDCBMCReixa reixa;
    bool trobat = false;
    try {
        trobat = fB.Moure(tKDCBMCMoviment::Ultim, cap, reixa);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    if (!trobat) {
        if (ambClient) {
            Missatge(41561, "El cliente no tiene recibos.");
            NumeroFactura->setFocus();
        } else {
            Missatge(41565, "No hay recibos de esta serie.");
            Serie->setFocus();
        }
        return;
    }
    fReixa = reixa;
    PosaCapcalera(cap);
    CarregaRebut();
    // The move went to the last set, so the flag that EstatBarra() passes on as UltimConjunt is
    // raised here.
    fUltimRegistreFlag = true;
    PosaEstat(tKDCBMCEstat::Mostra);
    Pinta();
    PosaPosicio(tKDCBMCPosicio::Botons);
}

void TKDCBMC::BotoINIClick()
{
    // The date checks wait while the window is cleared.
    fPolsatBotoINI = true;
    // The guard lowers the flag on both ways out, including the early return below.
    const auto fi = qScopeGuard([this] { fPolsatBotoINI = false; });
    // From the button bar, with a set loaded and the right to modify it, the button goes to the
    // first cell. Otherwise it clears the window.
    if (fPosicioC == tKDCBMCPosicio::Botons && fEstatC != tKDCBMCEstat::Buit && PotModificar()) {
        VesACella(0, cLinia);
        return;
    }
    PosaTotEnBlanc();
}

void TKDCBMC::BotoINTClick()
{
    PosaTotEnBlanc();
    TornaAFinestraQueLHaCridat(this, fCalTornarAAltreManteniment, fSCridatDesdeAltraManteniment, true);
}

void TKDCBMC::BotoANTERIORClick() { Mou(tKDCBMCMoviment::Anterior); }
void TKDCBMC::BotoSEGUENTClick() { Mou(tKDCBMCMoviment::Seguent); }

// With rows selected it removes just those from the grid, and saving is left to a later step. With
// none selected it deletes the whole set in the database after confirmation.
void TKDCBMC::BotoSUPClick()
{
    QList<int> seleccionades = FilesSeleccionades(Reixa, fReixa.size(), NombreColumnes, false);
    if (!seleccionades.isEmpty()) {
        // Rows are removed from the highest index down so the remaining indexes stay valid: for
        // rows 1 and 3, removing 1 first would turn row 3 into row 2.
        std::sort(seleccionades.begin(), seleccionades.end(), std::greater<>());
        for (int r : seleccionades)
            fReixa.removeAt(r);
        // A new set stays new after a change; any other state becomes modified. The other buttons
        // that alter rows follow the same rule.
        PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
        Reixa->clearSelection();
        Pinta();
        return;
    }
    if (Missatge(1902, "¿Desea borrar todos los recibos?", mbOK | mbCancel) != mrOk)
        return;
    fB.AssignarBackEndOrdre(fVista == tvAnticips ? toc_ClientAnticips : toc_SerieNumeroDataFactura);
    // Deleting everything is done by saving an empty grid. The rows are kept aside and put back if
    // the save fails, so the window goes on showing the set.
    const tKDCBMCReixa abans = fReixa;
    fReixa.clear();
    if (!GravaRebuts()) {
        fReixa = abans;
        Pinta();
        return;
    }
    PosaTotEnBlanc();
}

void TKDCBMC::BotoF4Click()
{
    // On the data page a shown set prints its own receipts; otherwise the receipts reports.
    if (PageControl->currentWidget() != PaginaRemeses && fEstatC != tKDCBMCEstat::Buit && !fReixa.isEmpty()) {
        ImprimeixRebuts(tKDModeImpressioRebuts::Dialeg);
        return;
    }
    MostraGrupInformesCobraments();
}

tKDImpressioRebuts TKDCBMC::RebutsAImprimir() const
{
    const tKDCBMCCapcalera cap = Capcalera();
    // A series of "*" marks the customer's advances: series and number then go out empty and
    // Anticips holds the row count, for example 3 for three rows. For an invoice Anticips is 0.
    const bool anticips = cap.Serie.trimmed() == QLatin1String("*");
    tKDImpressioRebuts r;
    r.Serie = anticips ? QString() : cap.Serie;
    r.NumeroFactura = anticips ? QString() : cap.Numero;
    r.Client = cap.Client;
    r.NomClient = cap.NomClient;
    r.Anticips = anticips ? int(fReixa.size()) : 0;
    r.IdiomaClient = fB.IdiomaClient(TextAEnter(cap.Client.trimmed()));
    return r;
}

void TKDCBMC::ImprimeixRebuts(tKDModeImpressioRebuts parMode)
{
    AvisGravacio->clear();
    const tKDImpressioRebuts r = RebutsAImprimir();
    // A handler set in OnImprimeixRebuts replaces the printing below entirely. The window title is
    // passed on only for the correspondence mode.
    if (OnImprimeixRebuts) {
        OnImprimeixRebuts(r, parMode);
        return;
    }
    MostraImpressioRebuts(r, parMode, parMode == tKDModeImpressioRebuts::Correspondencia ? windowTitle() : QString());
}

// --- Clipboard ---------------------------------------------------------------------------------

void TKDCBMC::BotoINSClick()
{
    const tKDCBMCBoto b = BotoCobraments(EstatBotonsCobraments(EstatBarra()), QStringLiteral("BotoINS"));
    if (!b.Actiu)
        return;
    // The same button pastes or copies, and the caption worked out just above decides which; 19303
    // is paste.
    if (b.Caption == 19303) {
        const QList<QStringList> linies = LlegeixRebutsPortapapers();
        if (linies.isEmpty())
            return;
        // Without a current row the paste starts at row 0.
        const int fila = std::max(0, Reixa->currentRow());
        const int seguent = EnganxaRebuts(fReixa, fila, linies, Context());
        PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
        Pinta();
        // EnganxaRebuts() may return the row after the last one, so the target is capped: 5 with 5
        // rows held becomes 4.
        VesACella(std::min(seguent, int(fReixa.size()) - 1), cLinia);
        return;
    }
    // Copy: the selected rows, or every row.
    const QList<int> files = FilesACopiar(Reixa, fReixa.size(), NombreColumnes);
    try {
        EscriuRebutsPortapapers(fReixa, files);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    // The clipboard may now hold receipts, which EstatBarra() reports, so the bar has to be worked
    // out again.
    RefrescaBotonsSegonsPosicio();
}



void TKDCBMC::Boto2LinAClick()
{
    if (PageControl->currentWidget() == PaginaRemeses) {
        // Whatever the dialog answered, the grid shows the codes as they now are.
        MostraCanviRemesa(QStringLiteral("C"));
        RefrescaRemeses();
        return;
    }
    // The caption is worked out afresh from the present state and selects the action, so the
    // switch must match the captions that EstatBotonsCobraments() gives.
    const tKDCBMCBoto a = BotoCobraments(EstatBotonsCobraments(EstatBarra()), QStringLiteral("Boto2LinA"));
    const int fila = Reixa->currentRow();
    switch (a.Caption) {
    case 41516:
        if (fila >= 0 && fila < fReixa.size() && PosaImportRestant(fReixa, fila, TextAMoneda(ImportFactura->text()))) {
            if (fEstatC == tKDCBMCEstat::Mostra)
                PosaEstat(tKDCBMCEstat::Modificant);
            Pinta();
        }
        break;
    case 41512: {
        tKDCBMCCapcalera cap = Capcalera();
        QString error;
        if (!fB.RegeneraRebuts(cap, fReixa, fRefs, error)) {
            MostraMissatge(error, mtError, mbOK, 0, windowTitle(), bdAceptar);
            return;
        }
        PosaCapcalera(cap);
        fRebutsActualitzables = false;
        PosaEstat(tKDCBMCEstat::Mostra);
        Pinta();
        break;
    }
    case 41519:
        // The index equal to the row count is the line after the data; typing there makes
        // ReixaCellChanged() append a row.
        VesACella(int(fReixa.size()), cLinia);
        break;
    default: {
        // The pending receipts of the customer typed.
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("Tipus"), 1);
        o.fPosaValorOpcio(QStringLiteral("NumeroClient"), Codi->text().trimmed());
        o.fPosaValorOpcio(QStringLiteral("NomClient"), NomClient->text());
        o.fPosaValorOpcio(QStringLiteral("Serie"), Serie->text().trimmed());
        // Passes the amount first settled with advances less what the rows settle now: 50.00 at
        // first and 20.00 now gives 30.00.
        o.fPosaValorOpcio(QStringLiteral("Acompte"),
                          MonedaATextAmbPunt(fRefs.ImportSaldatAmbAnticipsInicial - SaldatAraAmbAnticips()));
        const QString client = Codi->text().trimmed();
        if (MostraRebutsPendents(o) == mrOk) {
            const QString serie = o.fBuscaValorOpcio(QStringLiteral("Serie")).toString().trimmed();
            const QString numero = o.fBuscaValorOpcio(QStringLiteral("NumeroFactura")).toString().trimmed();
            // The dialog answers through the same options. Only with both series and number is the
            // receipt loaded, and the order is set before NumeroEnter() does so; otherwise focus
            // returns to the customer.
            if (!serie.isEmpty() && !numero.isEmpty()) {
                Codi->setText(client);
                Serie->setText(serie);
                NumeroFactura->setText(numero);
                fB.AssignarBackEndOrdre(toc_ClientSerieFacturaDataFactura);
                NumeroEnter();
                break;
            }
        }
        Codi->setFocus();
        break;
    }
    }
}

Money TKDCBMC::SaldatAraAmbAnticips() const
{
    Money saldat;
    for (const tKDCBMCFila& f : fReixa)
        if (f[cRemesa].trimmed().startsWith(QLatin1String("AA")))
            saldat += TextAMoneda(f[cCobrat]);
    return saldat;
}

void TKDCBMC::Boto2LinBClick()
{
    if (PageControl->currentWidget() == PaginaRemeses) {
        // The bank file of the remittance under the cursor.
        QString remesa;
        if (DBGridRemeses && DBGridRemeses->TeDades())
            remesa = DBGridRemeses->ObteValorDBFilaActiva(0).toString().trimmed();
        MostraFitxerRemesa(remesa);
        return;
    }
    const tKDCBMCBoto b = BotoCobraments(EstatBotonsCobraments(EstatBarra()), QStringLiteral("Boto2LinB"));
    const int fila = Reixa->currentRow();
    const tKDCBMCContextLinies ctx = Context();
    switch (b.Caption) {
    case 41506:
        // Advances are loaded only over an empty or merely shown window, so unsaved edits are not
        // replaced.
        if (fEstatC == tKDCBMCEstat::Buit || fEstatC == tKDCBMCEstat::Mostra)
            CarregaAnticips(Codi->text());
        break;
    case 41507:
        if (fila < 0 || fila >= fReixa.size())
            return;
        // Starts the unpaid receipt step and keeps its result for ImpagaFinal(), which runs when
        // the amount is entered. The row and flag are set before the editor opens, because
        // ReixaCellChanged() relies on both, and the repaint comes before the editor too.
        fImpagatRecordat = ImpagaInici(fReixa, fila, ctx);
        fFilaImpagat = fila;
        fEsperantImpagat = true;
        PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
        Pinta();
        VesACella(fila, cCobrat);
        Reixa->editItem(Reixa->item(fila, cCobrat));
        break;
    case 41518: {
        // From the button bar there is no row in use, so the first with nothing collected is
        // taken; from the grid it is the current row. The bar also saves at once and reloads the
        // set, while in the grid the change waits to be saved.
        const bool aBotons = fPosicioC == tKDCBMCPosicio::Botons;
        int f = fila;
        if (aBotons) {
            f = -1;
            for (int i = 0; i < fReixa.size() && f < 0; ++i)
                if (TextAMoneda(fReixa[i][cCobrat]).isZero())
                    f = i;
        }
        if (f < 0 || f >= fReixa.size())
            return;
        const Money saldo = fB.SaldoBestretesCorregit(TextAEnter(Codi->text()), fReixa, fRefs);
        if (!AplicaBestreta(fReixa, f, saldo, ctx))
            return;
        PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
        Pinta();
        if (aBotons && GravaRebuts())
            PosicionarRebut(Serie->text(), NumeroFactura->text(), DataText(DataFactura->text()));
        break;
    }
    default:
        break;
    }
}

void TKDCBMC::Boto2LinCClick()
{
    if (PageControl->currentWidget() == PaginaRemeses) {
        DBGridRemeses->setFocus();
        MostraRemesaCobrada(QStringLiteral("C"));
        RefrescaRemeses();
        DBGridRemeses->setFocus();
        return;
    }
    // The collected amount being typed is taken as it is and the receipt closed with the difference.
    fTancarAmbDiferencia = true;
    Reixa->setFocus();
    if (QWidget* editor = QApplication::focusWidget(); editor && editor != Reixa)
        editor->clearFocus();
    const int fila = Reixa->currentRow();
    // If the flag is still up, no cell change has consumed it, so the row is closed here. Had
    // ReixaCellChanged() handled the typed amount, closing again would apply the difference twice.
    if (fTancarAmbDiferencia && fila >= 0 && fila < fReixa.size()) {
        // No editor was open: close the row with what it holds.
        TancaAmbDiferencia(fReixa, fila, Context());
        fTancarAmbDiferencia = false;
        PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
        Pinta();
    }
}

void TKDCBMC::Boto2LinDClick()
{
    const tKDCBMCContextLinies ctx = Context();
    if (fPosicioC == tKDCBMCPosicio::Client && fReixa.isEmpty()) {
        MostraCobramentAnticips();
        return;
    }
    const bool aBotons = fPosicioC == tKDCBMCPosicio::Botons;
    int f = Reixa->currentRow();
    if (aBotons) {
        f = -1;
        for (int i = 0; i < fReixa.size() && f < 0; ++i) {
            const tKDCBMCFila& r = fReixa[i];
            const bool senseCobrar = TextAMoneda(r[cCobrat]).isZero();
            if (fVista == tvNormal ? senseCobrar && r[cDataAbonament].trimmed() != DataZeroText
                                   : senseCobrar && !TextAMoneda(r[cImport]).isZero() &&
                                         !r[cRemesa].startsWith(QLatin1String("00")))
                f = i;
        }
    }
    if (f < 0 || f >= fReixa.size())
        return;
    // In the advances view the button is a toggle: a row with a collected amount is undone, one
    // without is collected. From the bar the row found is uncollected, so there it can only
    // collect.
    if (fVista == tvNormal)
        CobraRebut(fReixa, f, ctx);
    else if (!TextAMoneda(fReixa[f][cCobrat]).isZero())
        DescobraBestreta(fReixa, f, ctx);
    else
        CobraBestreta(fReixa, f, ctx);
    fRebutsActualitzables = false;
    PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
    Pinta();
    // Started from the bar, the collection is saved immediately; started from a row, it stays as a
    // pending modification.
    if (aBotons && GravaRebuts()) {
        PosaPosicio(tKDCBMCPosicio::Botons);
        BotoINT->setFocus();
    }
}

void TKDCBMC::Boto2LinEClick()
{
    const int f = Reixa->currentRow();
    if (f < 0 || f >= fReixa.size())
        return;
    // Switches the accounting mark and records the current user on the row. Nothing is stored yet:
    // the set just becomes modified, or stays new.
    fReixa[f][cStatus] = MarcaComptableCanviada(fReixa[f][cStatus]);
    fReixa[f][cUsuari] = Context().Usuari;
    PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
    Pinta();
}
