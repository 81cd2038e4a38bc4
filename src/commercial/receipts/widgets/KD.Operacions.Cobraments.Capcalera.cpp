// The collections window: the header's keys, loading an invoice's receipts and saving them.
#include "KD.Operacions.Cobraments.h"

#include "KD.Operacions.Cobraments.Intern.h"

using namespace KDCBMCIntern;
using namespace kdcbmc;
using namespace kdcbmclinies;

// --- Header keys -------------------------------------------------------------------------------

void TKDCBMC::ClientEnter()
{
    // Text that gives no positive code skips the lookup, and an unknown customer leaves the name,
    // series and bank details as they were. Either way the focus moves on to the series, so a
    // search by series and number alone stays possible.
    const int client = TextAEnter(Codi->text().trimmed());
    const QVariantMap c = client > 0 ? fB.ConsultaClient(client) : QVariantMap();
    // Customer, Enter, series, Enter, number, Enter: the series comes next, the customer's own
    // proposed and selected, so that Enter takes it and a letter typed replaces it.
    if (!c.isEmpty()) {
        NomClient->setText(TextV(c.value("C_EMPRESA")));
        if (!TextV(c.value("C_SER_FAC")).isEmpty())
            Serie->setText(TextV(c.value("C_SER_FAC")));
        fIBAN = TextV(c.value("C_IBAN_BCO"));
        fBIC = TextV(c.value("C_BIC_BCO"));
    }
    // Focusing an empty series in the normal view makes eventFilter write "A" there, so selectAll
    // has to follow the focus change for that proposal to be selected too.
    Serie->setFocus(Qt::TabFocusReason);
    Serie->selectAll();
}

// Resolves the typed series and number in three outcomes: existing receipts are shown, an invoice
// without receipts opens a blank entry, and an unknown negative number may start receipts that
// have no invoice. Receipts are looked up first, and their data takes precedence over the
// invoice's when the header is filled.
void TKDCBMC::NumeroEnter()
{
    const QString serie = Serie->text().trimmed().toUpper();
    if (serie.isEmpty() || !SerieValida(serie)) {
        Missatge(41562, "La serie debe ser una letra entre A y %s.");
        Serie->setFocus();
        return;
    }
    if (NumeroFactura->text().trimmed().isEmpty()) {
        BotoFINClick();
        return;
    }
    const int numero = TextAEnter(NumeroFactura->text().trimmed());
    // Without a customer the receipts are searched by series and number alone; the same test
    // further down picks the back end's order.
    const int client = TextAEnter(Codi->text().trimmed());
    const QVariantMap rebut = client > 0 ? fB.ConsultaRebutPerClientSerieiNumero(client, serie, numero)
                                         : fB.ConsultaRebutPerSerieiNumero(serie, numero);
    QVariantMap fac;
    // A negative number stands for receipts without invoice. If -5 already has receipts it goes on
    // to the normal loading below; if not, a user with modify rights is asked whether to create
    // them, with No as the default answer.
    if (numero < 0 && rebut.isEmpty()) {
        if (!PotModificar()) {
            Missatge(41564, "No existe la factura.");
            return;
        }
        const QString pregunta = Tx(41564, "No existe la factura.") + u' ' +
                                 Tx(41567, "¿Desea crear recibos sin factura?");
        if (MostraMissatge(pregunta, mtConfirmation, mbYes | mbNo, 0, windowTitle(), bdNo) != mrYes)
            return;
        fReixa.clear();
        // The date has not been accepted yet. While this is false, eventFilter brings the focus
        // back when the user leaves the date field.
        fDataValida = false;
        // The state goes first because Pinta asks SenseFactura, which needs Alta and a negative
        // number, before it unlocks the amount.
        PosaEstat(tKDCBMCEstat::Alta);
        if (DataFactura->text().trimmed().isEmpty())
            DataFactura->setText(FormataDataCurta(DataTreball()));
        Pinta();
        DataFactura->setFocus();
        return;
    }
    // A positive number needs its invoice even when receipts were found. With customer 120 typed
    // and an invoice of customer 340 the entry is refused; an invoice of series "_" whose customer
    // is 0 is accepted for any customer.
    if (numero > 0) {
        fac = fB.ConsultaFraPerSerieiFactura(serie, numero);
        if (fac.isEmpty()) {
            Missatge(41564, "No existe la factura.");
            return;
        }
        const int deLaFactura = fac.value("F_NUM_CLI").toInt();
        if (client > 0 && deLaFactura != client && !(serie == QLatin1String("_") && deLaFactura == 0)) {
            Missatge(41560, "La factura es de otro cliente.");
            return;
        }
    }
    // The header from the receipts found, else from the invoice.
    tKDCBMCCapcalera cap = Capcalera();
    cap.Serie = serie;
    if (!rebut.isEmpty()) {
        cap.Client = QString::number(rebut.value("R_NUM_CLI").toInt());
        cap.NomClient = TextV(rebut.value("R_NOM_CLI"));
        cap.Data = FormataDataCurta(rebut.value("R_FECH_FAC").toDate());
        cap.Total = MonedaAText(VariantAMoneda(rebut.value("R_TOT_FAC")));
        cap.FormaPagament = TextV(rebut.value("R_FOR_PAGO"));
        // Kept for Context, which passes it on to the line handling as the invoice's remittance.
        fRemesa = TextV(rebut.value("R_REM_BCO"));
    } else if (!fac.isEmpty()) {
        cap.Client = QString::number(fac.value("F_NUM_CLI").toInt());
        cap.NomClient = TextV(fac.value("F_NOM_CLPR"));
        cap.Data = FormataDataCurta(fac.value("F_FECH_FAC").toDate());
        cap.Total = MonedaAText(VariantAMoneda(fac.value("F_TOTAL")));
        cap.FormaPagament = TextV(fac.value("F_FOR_PAGO"));
        cap.DiaPagamentA = QString::number(fac.value("F_DIAPAGOA").toInt());
        cap.DiaPagamentB = QString::number(fac.value("F_DIAPAGOB").toInt());
        fRemesa = TextV(fac.value("F_REM_BCO"));
        fB.AssignarBackEndNumVenedor(fac.value("F_NUM_VEN").toInt());
        fB.AssignarBackEndNumSubcompte(TextV(fac.value("F_SBC_CLPR")));
    }
    // The fields must be filled before PosicionarRebut, which takes the customer from Codi when
    // the back end is ordered by customer. The order is assigned before that call for the same
    // reason.
    PosaCapcalera(cap);
    // The bank details are read again because the customer may have come from the receipt or the
    // invoice and not from ClientEnter.
    const QVariantMap c = fB.ConsultaClient(TextAEnter(cap.Client));
    fIBAN = TextV(c.value("C_IBAN_BCO"));
    fBIC = TextV(c.value("C_BIC_BCO"));
    fB.AssignarBackEndOrdre(client > 0 ? toc_ClientSerieFacturaDataFactura : toc_SerieNumeroDataFactura);
    QDate data = DataText(cap.Data);
    if (!data.isValid())
        data = DataTreball();
    // With no receipts to show, the header stays and the grid is emptied for entry. Pinta has to
    // run before VesACella, since it adds the blank row 0 that the cursor goes to.
    if (!PosicionarRebut(serie, QString::number(numero), data)) {
        PosaCapcalera(cap);
        fReixa.clear();
        PosaEstat(tKDCBMCEstat::Alta);
        Pinta();
        VesACella(0, cLinia);
    }
}

// Checks the date of receipts without invoice and returns whether the user may go on to the
// amount. In other cases there is nothing to check and it returns true at once.
bool TKDCBMC::DataEnter()
{
    if (!SenseFactura())
        return true;
    // Tells eventFilter that a check is running, so that focus changes made by the message boxes
    // or by this method do not send the user back to the date. The guard lowers it on every
    // return.
    fValidantData = true;
    const auto fi = qScopeGuard([this] { fValidantData = false; });
    fDataValida = true;
    QDate data = DataText(DataFactura->text());
    if (DataFactura->text().trimmed().isEmpty()) {
        data = DataTreball();
        DataFactura->setText(FormataDataCurta(data));
    }
    if (!data.isValid()) {
        fDataValida = false;
        QApplication::beep();
        DataFactura->setFocus();
        return false;
    }
    const QString serie = Serie->text().trimmed().toUpper();
    const int numero = TextAEnter(NumeroFactura->text().trimmed());
    // Receipts without invoice belong to an earlier year than any invoice of the series.
    const QVariantMap primera = fB.ConsultaSoftFraPerSerieiFactura(serie, 0);
    const QDate dataPrimera = primera.value("F_FECH_FAC").toDate();
    // The limit is 1 January of the year of the invoice found. If that invoice is dated
    // 15/03/2019, 31/12/2018 is accepted and 01/01/2019 is refused.
    if (!primera.isEmpty() && dataPrimera.isValid() && data >= QDate(dataPrimera.year(), 1, 1)) {
        fDataValida = false;
        MostraMissatge(Tx(41566, "La fecha debe ser anterior al ") + QStringLiteral("01/01/") +
                           QString::number(dataPrimera.year()),
                       mtCustom, mbOK, 0, Tx(175, "Atención"), bdAceptar);
        DataFactura->setFocus();
        DataFactura->selectAll();
        return false;
    }
    if (!fB.ConsultaRebutsAnysAnteriorperSerieiFacturaiAny(serie, numero, data).isEmpty()) {
        const int r = MostraMissatge(Tx(41588, "Ya existen recibos de esta serie y número en este año."), mtCustom,
                                     mbOK | mbCancel, 0, Tx(175, "Atención"), bdAceptar);
        // OK returns to the date so that another year can be typed; any other answer clears the
        // whole window.
        if (r == mrOk) {
            DataFactura->setFocus();
            DataFactura->selectAll();
        } else {
            PosaTotEnBlanc();
        }
        return false;
    }
    ImportFactura->setReadOnly(!PotModificar());
    ImportFactura->setFocus();
    ImportFactura->selectAll();
    return true;
}

// Accepts the amount of receipts without invoice; zero or empty text keeps the user on the field.
// After repainting, the cursor goes to the blank row after the last receipt: with two receipts
// loaded, that is row 2.
void TKDCBMC::ImportEnter()
{
    if (!SenseFactura() || TextAMoneda(ImportFactura->text()).isZero())
        return;
    ImportFactura->setText(FormataImport(true, TextAMoneda(ImportFactura->text())));
    Pinta();
    VesACella(int(fReixa.size()), cLinia);
}

// --- Loading -----------------------------------------------------------------------------------

bool TKDCBMC::PosicionarRebut(const QString& parSerie, const QString& parNumeroFactura, const QDate& parData)
{
    // Read before the page change: setCurrentWidget emits currentChanged, and CanviPagina may
    // clear the header or load another receipt when coming from the remittances tab.
    const QString client = Codi->text().trimmed();
    const QString nom = NomClient->text();
    PageControl->setCurrentWidget(Mant);
    if (parSerie.trimmed().isEmpty() || parNumeroFactura.trimmed().isEmpty())
        return false;
    tKDCBMCCapcalera cap;
    cap.Serie = parSerie.trimmed();
    cap.Numero = parNumeroFactura.trimmed();
    cap.Data = FormataDataCurta(parData);
    if (fB.LlegirBackEndOrdre() == toc_ClientSerieFacturaDataFactura)
        cap.Client = client;
    tKDCBMCReixa reixa;
    bool trobat = false;
    // The search works on local copies, so the window's header and rows are replaced only after a
    // hit. An exception is shown and then counts as not found.
    try {
        trobat = fB.Moure(tKDCBMCMoviment::IniciBusca, cap, reixa);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    if (!trobat)
        return false;
    Q_UNUSED(nom);
    // The order matters: CarregaRebut reads the header back from the fields and works on fReixa,
    // and Pinta depends on the state just set.
    fReixa = reixa;
    PosaCapcalera(cap);
    CarregaRebut();
    PosaEstat(tKDCBMCEstat::Mostra);
    Pinta();
    // Pinta restores the previous current cell, so it is dropped here and the user starts at the
    // buttons with no row selected.
    Reixa->setCurrentCell(-1, -1);
    PosaPosicio(tKDCBMCPosicio::Botons);
    BotoINT->setFocus();
    return true;
}

// Completes the rows and references for the header now on screen. The receipts count as updatable
// only if the user may modify, the view is the normal one and the back end agrees.
void TKDCBMC::CarregaRebut()
{
    const tKDCBMCCarrega c = fB.CarregaRebut(Capcalera(), fReixa, fRefs);
    fRebutsActualitzables = PotModificar() && fVista == tvNormal && c.RebutsActualitzables;
}

// Switches the window and its back end to the advances view together, then reloads the captions,
// which depend on fVista. PosaTotEnBlanc undoes the switch.
bool TKDCBMC::CarregaAnticips(const QString& parClient)
{
    fVista = tvAnticips;
    fB.AssignarBackEndVista(tvAnticips);
    fB.AssignarBackEndOrdre(toc_ClientAnticips);
    CarregaIdioma();
    tKDCBMCCapcalera cap;
    cap.Client = parClient.trimmed();
    tKDCBMCReixa reixa;
    const QVariantMap c = fB.ConsultaClient(TextAEnter(cap.Client));
    const bool trobat = fB.Moure(tKDCBMCMoviment::Primer, cap, reixa);
    fReixa = trobat ? reixa : tKDCBMCReixa();
    // Nothing was found to supply the name, so it comes from the customer's record.
    if (!trobat)
        cap.NomClient = TextV(c.value("C_EMPRESA"));
    PosaCapcalera(cap);
    CarregaRebut();
    PosaEstat(trobat ? tKDCBMCEstat::Mostra : tKDCBMCEstat::Alta);
    Pinta();
    if (trobat)
        PosaPosicio(tKDCBMCPosicio::Botons);
    else
        VesACella(0, cLinia);
    return false;
}

// Moves from the receipts on screen to others in the back end's current order. The header and rows
// are local until something is found, so a failed move leaves the window's contents alone.
void TKDCBMC::Mou(tKDCBMCMoviment parMoviment)
{
    tKDCBMCCapcalera cap = Capcalera();
    tKDCBMCReixa reixa;
    bool trobat = false;
    try {
        trobat = fB.Moure(parMoviment, cap, reixa);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    // At either end the shown receipts stay as they are.
    fPrimerRegistreFlag = !trobat && parMoviment == tKDCBMCMoviment::Anterior;
    fUltimRegistreFlag = !trobat && parMoviment == tKDCBMCMoviment::Seguent;
    if (!trobat) {
        QApplication::beep();
        RefrescaBotonsSegonsPosicio();
        return;
    }
    fReixa = reixa;
    AvisGravacio->clear();
    PosaCapcalera(cap);
    CarregaRebut();
    PosaEstat(tKDCBMCEstat::Mostra);
    Pinta();
    PosaPosicio(tKDCBMCPosicio::Botons);
}

// --- Saving ------------------------------------------------------------------------------------

bool TKDCBMC::GravaRebuts()
{
    // Advances have no invoice to identify them, so they cannot be saved without a customer.
    tKDCBMCCapcalera cap = Capcalera();
    if (fVista == tvAnticips && cap.Client.isEmpty())
        return false;
    QString error;
    // The Alta flag tells the back end whether these receipts are new. On failure the state is not
    // changed, so the user can correct the rows and save again.
    if (!fB.GravaRebuts(cap, fReixa, fRefs, fEstatC == tKDCBMCEstat::Alta, error)) {
        // The grid stays as the user left it, still in edit.
        MostraMissatge(Tx(41599, "No se han podido grabar los recibos.") + u'\n' + error, mtError, mbOK, 0,
                       windowTitle(), bdAceptar);
        return false;
    }
    // The header passed to the save is written back to the fields, and the state becomes Mostra
    // before Pinta repaints.
    PosaCapcalera(cap);
    fRebutsActualitzables = false;
    PosaEstat(tKDCBMCEstat::Mostra);
    Pinta();
    // The save named in the status line, until other receipts are edited.
    const QString document = cap.Serie.trimmed().isEmpty() ? cap.NomClient.trimmed()
                                                           : cap.Serie.trimmed() + u'/' + cap.Numero.trimmed();
    MostraEstat(Tx(kTextRebutsGravats, "Recibos grabados: %1").arg(document));
    return true;
}
