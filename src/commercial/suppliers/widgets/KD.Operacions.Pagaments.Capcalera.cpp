// The payments window: the header's fields, loading a purchase's payments and saving them.
#include "KD.Operacions.Pagaments.h"

#include "KD.Operacions.Pagaments.Intern.h"

using namespace KDPAMPIntern;
using namespace kdpamp;
using namespace kdpamplinies;
using enum tKDPAMPTipusVista;
using enum tKDRECOrdreCerca;

namespace {

// Series of purchase invoices: "A" to "U", or "_".
bool SerieValida(const QString& s)
{
    // The size test comes before s.at(0), so an empty text is refused without reading a character
    // that isn't there. "C" and "_" pass; "V", "AB" and a lower-case "c" don't, which is why
    // SerieEnter converts to capitals before asking.
    return s == QLatin1String("_") || (s.size() == 1 && s.at(0) >= u'A' && s.at(0) <= u'U');
}

}  // namespace

// --- Header ------------------------------------------------------------------------------------

void TKDPAMP::OmpleProveidor(const QVariantMap& p)
{
    // p can be an empty map, as CarregaAnticips passes on whatever the lookup returned. Missing
    // numeric keys then read as 0, so the subaccount and the payment days become 0 rather than
    // keeping those of the previous supplier.
    NomProveidor->setText(TextV(p.value("P_EMPRESA")));
    fIBAN = TextV(p.value("P_IBAN_BCO"));
    fBIC = TextV(p.value("P_BIC_BCO"));
    fB.AssignarBackEndNumSubcompte(p.value("P_SUBCTA").toLongLong());
    // Until an invoice fills the header, the terms shown are the supplier's: those a payment
    // without an invoice is saved with.
    if (fVista == tvNormal && FormaPagament->text().trimmed().isEmpty()) {
        const QString forma = TextV(p.value("P_FOR_PAGO"));
        FormaPagament->setText(forma);
        DescripcioFPagam->setText(TextFormaPago(forma, true, true, 1).trimmed());
        setProperty("DiaPagamentA", QString::number(p.value("P_DIAPAGOA").toInt()));
        setProperty("DiaPagamentB", QString::number(p.value("P_DIAPAGOB").toInt()));
    }
}

void TKDPAMP::CodiEnter()
{
    const QString text = Codi->text().trimmed();
    if (text.isEmpty()) {
        Serie->setFocus();
        return;
    }
    // The number typed is tried first and the search opens only when it finds nothing. Codi takes
    // the number picked only after that one has been read too, so a cancelled search leaves the
    // typed text selected, ready to be overwritten.
    QVariantMap p = fB.ConsultaProveidor(TextAEnter(text));
    if (p.isEmpty()) {
        // A number no supplier has: the search of suppliers offers one.
        const QString triat = BuscaProveidor();
        if (!triat.isEmpty())
            p = fB.ConsultaProveidor(TextAEnter(triat));
        if (p.isEmpty()) {
            Codi->setFocus();
            Codi->selectAll();
            return;
        }
        Codi->setText(triat);
    }
    OmpleProveidor(p);
    // A supplier without a series of its own leaves whatever Serie already shows.
    if (!TextV(p.value("P_SER_FAC")).isEmpty())
        Serie->setText(TextV(p.value("P_SER_FAC")));
    NumeroFactura->setFocus();
}

QString TKDPAMP::BuscaProveidor() { return BuscaValorTaula(QStringLiteral("KDPRO")); }

bool TKDPAMP::SerieEnter()
{
    // The cleaned text is written back before the test, so " b " becomes "B" and passes. The
    // letter is checked in the normal view only; in the other views this returns true for whatever
    // is there.
    Serie->setText(Serie->text().trimmed().toUpper());
    if (fVista == tvNormal && !SerieValida(Serie->text())) {
        Missatge(41075, QStringLiteral("U"), 0, 0);
        Serie->setFocus();
        return false;
    }
    return true;
}

void TKDPAMP::ComencaAlta()
{
    // Starts a new set of payments with a grid of one blank row, which NovaFila prepares from
    // Context(). The callers here write their header fields before calling, and a new one should
    // keep that order. State and position are set before Pinta, so the painting already finds them
    // changed.
    fReixa.clear();
    fReixa << FilaBuidaPAMP();
    NovaFila(fReixa, 0, Context());
    PosaEstat(tKDPAMPEstat::Alta);
    fPosicioP = tKDPAMPPosicio::Reixa;
    Pinta();
    PosaPosicio(tKDPAMPPosicio::Reixa);
    VesACella(0, cLinia);
}

void TKDPAMP::RecepcioEnter()
{
    // s gets the same trimming and capitals that SerieEnter writes back to the field, so it still
    // matches the field after that call.
    const QString s = Serie->text().trimmed().toUpper();
    bool ok = false;
    const int n = NumeroRecepcio->text().trimmed().toInt(&ok);
    // An empty series is refused here because SerieEnter lets it through outside the normal view.
    // The short circuit skips SerieEnter in that case, so the user sees one message: from here
    // when the series is empty, from SerieEnter when the letter is wrong.
    if (s.isEmpty() || !SerieEnter()) {
        if (s.isEmpty())
            Missatge(41075, QStringLiteral("U"), 0, 0);
        Serie->setFocus();
        return;
    }
    if (!ok)
        return;
    const bool creant = fEstatP == tKDPAMPEstat::Alta;
    if (!Codi->text().trimmed().isEmpty() && !creant) {
        Missatge(41067);
        Codi->setFocus();
        return;
    }
    fB.AssignarBackEndOrdre(toc_SerieRecepcio);
    // While creating, only negative reception numbers are accepted, as these payments have no
    // invoice behind them: -3 goes on to the dates, 12 gets message 41068. fDataValida is cleared
    // so that DataEnter has to accept a date for this number.
    if (creant) {
        if (n >= 0) {
            Missatge(41068);
            return;
        }
        fDataValida = false;
        PosaPosicio(tKDPAMPPosicio::Dates);
        DataRecepcio->setFocus();
        return;
    }
    // Receipts are looked for first, and the invoice only when there are none. A negative number
    // never reaches the invoice query, since no invoice carries one.
    QVariantMap h = fB.ConsultaRebutPerSerieiRecepcio(s, n);
    if (h.isEmpty() && n >= 0)
        h = fB.ConsultaFraPerSerieiRecepcio(s, n);
    if (h.isEmpty()) {
        Missatge(41065);
        return;
    }
    // h may be a receipt or an invoice, whose columns differ in their prefix. Finding R_NUM_FAC
    // tells which, and the reception date is then read from R_FECH_FAC or F_FECH_FAC.
    const QString pre = h.contains("R_NUM_FAC") ? QStringLiteral("R_") : QStringLiteral("F_");
    const QDate data = h.value(pre + "FECH_FAC").toDate();
    // With the date known, the search goes by series, number and date, which tells apart equal
    // numbers from different years. PosicionarRebut keeps this order as it finds it.
    fB.AssignarBackEndOrdre(toc_SerieRecepcioDataRecepcio);
    if (PosicionarRebut(s, QString::number(n), data))
        return;
    // An invoice without receipts: they are created here.
    tKDPAMPCapcalera cap;
    // The header is rebuilt from h, s and n and not from the fields, because PosicionarRebut may
    // have blanked the window before failing to find receipts.
    cap.Proveidor = QString::number(h.value("F_NUM_PRO").toInt());
    cap.NomProveidor = TextV(h.value("F_NOM_CLPR"));
    cap.Serie = s;
    cap.Recepcio = QString::number(n);
    cap.NumeroFactura = TextV(h.value("F_NUM_FCO"));
    cap.DataRecepcio = FormataDataCurta(data);
    cap.DataFactura = FormataDataCurta(h.value("F_FECH_FCO").toDate());
    cap.Total = MonedaAText(VariantAMoneda(h.value("F_TOTAL")));
    cap.FormaPagament = TextV(h.value("F_FOR_PAGO"));
    cap.DiaPagamentA = QString::number(h.value("F_DIAPAGOA").toInt());
    cap.DiaPagamentB = QString::number(h.value("F_DIAPAGOB").toInt());
    PosaCapcalera(cap);
    // Runs after PosaCapcalera so that OmpleProveidor finds the invoice's payment terms in place
    // and doesn't put the supplier's over them.
    OmpleProveidor(fB.ConsultaProveidor(cap.Proveidor.toInt()));
    // The invoice's own subaccount replaces the supplier's, which OmpleProveidor has just
    // assigned; in the opposite order it would be lost.
    fB.AssignarBackEndNumSubcompte(h.value("F_SBC_CLPR").toLongLong());
    fRefs = tKDPAMPReferencies();
    ComencaAlta();
}

void TKDPAMP::FacturaEnter()
{
    const QString f = NumeroFactura->text().trimmed();
    if (f.isEmpty() || f == QLatin1String("0"))
        return;
    const int p = TextAEnter(Codi->text().trimmed());
    if (p <= 0) {
        Missatge(41064);
        Codi->setFocus();
        return;
    }
    const QVariantMap h = fB.ConsultaFraPerProveidoriFactura(p, f);
    if (h.isEmpty()) {
        // An invoice that isn't found can still be paid in advance of it. The default answer is
        // No; Yes switches to Alta, so the reception number typed next takes the creating branch
        // of RecepcioEnter.
        if (MostraMissatge(DonaTextIdioma(41065) + u'\n' + DonaTextIdioma(41066), mtConfirmation, mbYes | mbNo, 0,
                           DonaTextIdioma(175), bdNo) != mrYes) {
            NumeroFactura->setFocus();
            return;
        }
        PosaEstat(tKDPAMPEstat::Alta);
        NumeroRecepcio->setFocus();
        return;
    }
    Serie->setText(TextV(h.value("F_SERIE")));
    NumeroRecepcio->setText(QString::number(h.value("F_NUM_FAC").toInt()));
    RecepcioEnter();
}

// Serves both date fields, and parData decides which query and which column give the limit.
// Numbers from 0 up belong to invoices, whose dates come from the record, so nothing typed is
// processed for them.
bool TKDPAMP::DataEnter(QLineEdit* parData)
{
    if (TextAEnter(NumeroRecepcio->text().trimmed()) >= 0)
        return false;
    fDataValida = true;
    // An empty field takes the working date, which then goes through the same checks as a typed
    // one.
    if (parData->text().trimmed().isEmpty())
        parData->setText(FormataDataCurta(DataTreball()));
    const QDate d = DataText(parData->text());
    if (!d.isValid()) {
        fDataValida = false;
        return false;
    }
    parData->setText(FormataDataCurta(d));
    const QString s = Serie->text().trimmed();
    const QVariantMap primera = parData == DataRecepcio ? fB.ConsultaSoftFraPerSerieiRecepcio(s, 0)
                                                        : fB.ConsultaSoftFraPerSerieiNumero(s, 0);
    // The year of the invoice found sets the limit. If it is dated 15/03/2021, then 31/12/2020 is
    // accepted and 01/01/2021 is refused. Without such an invoice ref is invalid and no limit
    // applies.
    const QDate ref = primera.value(parData == DataRecepcio ? "F_FECH_FAC" : "F_FECH_FCO").toDate();
    if (ref.isValid() && d >= QDate(ref.year(), 1, 1)) {
        // Payments without invoice belong to earlier years.
        MostraMissatge(DonaTextIdioma(41069) + QStringLiteral("01/01/") + QString::number(ref.year()), mtInformation,
                       mbOK, 0, DonaTextIdioma(175), bdAceptar);
        fDataValida = false;
        return false;
    }
    // The reception date completes the key, so a repeated series, number and year can be detected
    // only on this field. OK keeps what was typed with the date not accepted; Cancel empties the
    // window.
    if (parData == DataRecepcio &&
        !fB.ConsultaRebutPerSerieiRecepcioiAny(s, TextAEnter(NumeroRecepcio->text()), d).isEmpty()) {
        if (Missatge(41080, QString(), mbOK | mbCancel) == mrOk) {
            fDataValida = false;
        } else {
            PosaTotEnBlanc();
        }
        return false;
    }
    (parData == DataRecepcio ? DataFactura : ImportFactura)->setFocus();
    if (parData == DataFactura)
        fPosicioP = tKDPAMPPosicio::Import;
    return true;
}

void TKDPAMP::ImportEnter()
{
    // A zero amount leaves the user in the field. Any other, negative ones included, is rewritten
    // in the standard format and opens the grid.
    if (TextAMoneda(ImportFactura->text()).isZero())
        return;
    ImportFactura->setText(MonedaAText(TextAMoneda(ImportFactura->text())));
    ComencaAlta();
}

// --- Loading -----------------------------------------------------------------------------------

bool TKDPAMP::PosicionarRebut(const QString& parSerie, const QString& parNumeroRecepcio, const QDate& parData)
{
    // The window is emptied before searching, so a caller that gets false is left without the
    // previous record on screen.
    if (fEstatP != tKDPAMPEstat::Buit)
        PosaTotEnBlanc();
    PageControl->setCurrentWidget(Mant);
    if (parSerie.trimmed().isEmpty() || parNumeroRecepcio.trimmed().isEmpty())
        return false;
    tKDPAMPCapcalera cap;
    cap.Serie = parSerie.trimmed();
    cap.Recepcio = parNumeroRecepcio.trimmed();
    cap.DataRecepcio = FormataDataCurta(parData);
    // Either series order is kept as the caller chose it. Any other, such as the one
    // CarregaAnticips leaves set, would search by the wrong key and is replaced.
    if (fB.LlegirBackEndOrdre() != toc_SerieRecepcioDataRecepcio && fB.LlegirBackEndOrdre() != toc_SerieRecepcio)
        fB.AssignarBackEndOrdre(toc_SerieRecepcioDataRecepcio);
    tKDPAMPReixa reixa;
    bool trobat = false;
    // Moure fills a local grid, and an exception counts as not found, so fReixa changes only when
    // there is a record to show.
    try {
        trobat = fB.Moure(tKDPAMPMoviment::IniciBusca, cap, reixa);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    if (!trobat)
        return false;
    fReixa = reixa;
    PosaCapcalera(cap);
    // CarregaRebut reads the header back through Capcalera() and works on fReixa, so both must be
    // in place before it.
    CarregaRebut();
    PosaEstat(tKDPAMPEstat::Mostra);
    Pinta();
    Reixa->setCurrentCell(-1, -1);
    PosaPosicio(tKDPAMPPosicio::Botons);
    BotoINT->setFocus();
    return true;
}

void TKDPAMP::CarregaRebut()
{
    fRebutsActualitzables = fB.CarregaRebut(Capcalera(), fReixa, fRefs, AccesTotal());
    const QVariantMap p = fB.ConsultaProveidor(TextAEnter(Codi->text().trimmed()));
    if (!p.isEmpty()) {
        fIBAN = TextV(p.value("P_IBAN_BCO"));
        fBIC = TextV(p.value("P_BIC_BCO"));
        // The name already in the header wins over the supplier file's. OmpleProveidor isn't used
        // here because it would replace that name, and the subaccount too.
        if (NomProveidor->text().trimmed().isEmpty())
            NomProveidor->setText(TextV(p.value("P_EMPRESA")));
    }
}

bool TKDPAMP::CarregaAnticips(const QString& parProveidor)
{
    fRebutsActualitzables = false;
    PageControl->setCurrentWidget(Mant);
    fVista = tvAnticips;
    // The view and the order are set in fB before Moure, which depends on them to look for
    // advances by supplier.
    fB.AssignarBackEndVista(tvAnticips);
    fB.AssignarBackEndOrdre(toc_ProveidorAnticips);
    CarregaIdioma();
    tKDPAMPCapcalera cap;
    cap.Proveidor = parProveidor.trimmed();
    const QVariantMap p = fB.ConsultaProveidor(TextAEnter(cap.Proveidor));
    tKDPAMPReixa reixa;
    bool trobat = false;
    try {
        trobat = fB.Moure(tKDPAMPMoviment::IniciBusca, cap, reixa);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    if (!trobat)
        cap.NomProveidor = TextV(p.value("P_EMPRESA"));
    PosaCapcalera(cap);
    OmpleProveidor(p);
    // A supplier with no advances yet goes straight to a new entry, with empty references because
    // there is no stored record to compare with.
    if (!trobat) {
        fRefs = tKDPAMPReferencies();
        ComencaAlta();
        return false;
    }
    fReixa = reixa;
    fB.CarregaRebut(cap, fReixa, fRefs);
    PosaEstat(tKDPAMPEstat::Mostra);
    Pinta();
    PosaPosicio(tKDPAMPPosicio::Botons);
    return false;
}

void TKDPAMP::Mou(tKDPAMPMoviment parMoviment)
{
    // cap works both ways: it gives Moure the record to start from and comes back with the one
    // found.
    tKDPAMPCapcalera cap = Capcalera();
    tKDPAMPReixa reixa;
    bool trobat = false;
    try {
        trobat = fB.Moure(parMoviment, cap, reixa);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    // Only a failed move sets one of these flags, according to its direction; a successful move
    // clears both.
    fPrimerRegistreFlag = !trobat && parMoviment == tKDPAMPMoviment::Anterior;
    fUltimRegistreFlag = !trobat && parMoviment == tKDPAMPMoviment::Seguent;
    if (!trobat) {
        // At either end the record shown and its baseline stay.
        QApplication::beep();
        RefrescaBotonsSegonsPosicio();
        return;
    }
    fReixa = reixa;
    PosaCapcalera(cap);
    CarregaRebut();
    PosaEstat(tKDPAMPEstat::Mostra);
    Pinta();
    PosaPosicio(tKDPAMPPosicio::Botons);
}

// --- Saving ------------------------------------------------------------------------------------

bool TKDPAMP::GravaRebuts()
{
    tKDPAMPCapcalera cap = Capcalera();
    QString error;
    if (!fB.GravaRebuts(cap, fReixa, fRefs, fEstatP == tKDPAMPEstat::Alta, error)) {
        // The grid stays as the user left it, still in edit, and nothing was stored.
        MostraMissatge(error, mtError, mbOK, 0, windowTitle(), bdAceptar);
        return false;
    }
    // cap is shown again after saving, so that whatever the save wrote into it reaches the fields.
    PosaCapcalera(cap);
    // Stays false until CarregaRebut works it out again for a loaded record.
    fRebutsActualitzables = false;
    PosaEstat(tKDPAMPEstat::Mostra);
    Pinta();
    return true;
}
