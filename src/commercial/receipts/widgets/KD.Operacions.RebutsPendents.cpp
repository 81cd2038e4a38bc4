/*
 * Shows the receipts of one customer or supplier in a grid, lets rows be marked as settled in
 * memory, and writes the marks in one go when F2 accepts. CarregaRebuts fills fRebuts, Pinta draws
 * the grid and the totals from it, and Marca changes one entry and has Pinta draw again, so
 * fRebuts is the source and the grid just a picture of it. Row r of the grid is entry r of
 * fRebuts, which lets the current row serve as an index. FormCreate works out the advance balance
 * before the first load, because the button rules compare receipts with it.
 */
#include "KD.Operacions.RebutsPendents.h"

#include "KD.Informes.Cobraments.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.Rebuts.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>

namespace {

// Colours are held with blue in the high byte and red in the low one, as ColorBGR takes them
// apart: 358917 is 0x057A05, so red 5, green 122, blue 5; 234 is red 234 alone.
constexpr int kVerd = 358917;
constexpr int kVermell = 234;

// An empty answer, or one that just echoes the id, counts as a missing text: if
// DonaTextIdioma(41706) gives "" or "41706", the default is used, read as UTF-8 because the
// defaults carry accents.
QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}
QColor ColorBGR(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
// Falls back to the computer's date when there is no GLOB or its user date is invalid, so the
// result is a valid date in either case.
QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}

}  // namespace

TKDCPRF::TKDCPRF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDCPRF"));
    // The side is settled first because the option names read below depend on it. toInt() turns a
    // missing option or non-numeric text into 0, so these select payments just as "0" does.
    fCostat = Opcions.fBuscaValorOpcio(QStringLiteral("Tipus")).toInt() == 0 ? tKDCostatRebuts::Pagaments
                                                                               : tKDCostatRebuts::Cobraments;
    const bool client = fCostat == tKDCostatRebuts::Cobraments;
    fNumCliPro = TextAEnter(
        Opcions.fBuscaValorOpcio(client ? QStringLiteral("NumeroClient") : QStringLiteral("NumeroProveidor")).toString());
    fSerie = Opcions.fBuscaValorOpcio(QStringLiteral("Serie")).toString().trimmed();
    fAcompteInicial = TextAMonedaAmbPunt(Opcions.fBuscaValorOpcio(QStringLiteral("Acompte")).toString());
    setProperty("HelpContext", client ? 4648 : 4548);
    const int color = client ? kVerd : kVermell;

    auto* capcalera = new QWidget(this);
    capcalera->setObjectName(QStringLiteral("NumeroNomCliPro"));
    capcalera->setGeometry(16, 46, 990, 48);
    capcalera->setAttribute(Qt::WA_StyledBackground, true);
    capcalera->setStyleSheet(QStringLiteral("QWidget#NumeroNomCliPro { border: 1px solid %1; background: %2; }")
                                 .arg(ColorBGR(color).name(), ColorBGR(DonaColorClar(color)).name()));
    Numero = new QLabel(capcalera);
    Numero->setObjectName(QStringLiteral("Numero"));
    Numero->setGeometry(6, 4, 957, 20);
    Concepte = new QLabel(capcalera);
    Concepte->setObjectName(QStringLiteral("Concepte"));
    Concepte->setGeometry(6, 24, 957, 20);
    Numero->setText((client ? Tx(41720, "Cliente") : Tx(41719, "Proveedor")) + QStringLiteral("   ") +
                    QString::number(fNumCliPro));
    Concepte->setText(
        Opcions.fBuscaValorOpcio(client ? QStringLiteral("NomClient") : QStringLiteral("NomProveidor")).toString());

    // The grid is read-only and selects one whole row, so the current row alone tells which
    // receipt an action applies to.
    Reixa = new QTableWidget(0, NombreColumnes, this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Reixa->setSelectionBehavior(QAbstractItemView::SelectRows);
    Reixa->setSelectionMode(QAbstractItemView::SingleSelection);
    Reixa->verticalHeader()->setVisible(false);
    Reixa->verticalHeader()->setDefaultSectionSize(20);
    Reixa->setColumnHidden(cDataFactura, true);
    Reixa->setColumnHidden(cMarca, true);
    // Sends the grid's key presses through eventFilter, which takes Enter before the table handles
    // it.
    Reixa->installEventFilter(this);
    // Titles go by position and must follow the order of enum Columna; the last two are empty
    // because those columns are hidden.
    const QStringList titols{Tx(41706, "S"),       Tx(41707, "Factura"),  Tx(41708, "Rbo"),   Tx(41709, "Vencim."),
                             Tx(41710, "Rem."),    Tx(41711, "IBAN"),     Tx(41712, "BIC"),   Tx(41713, "Importe"),
                             client ? Tx(41714, "Cobrado") : Tx(41735, "Pagado"),            Tx(41715, "Imp."),
                             Tx(41716, "C"),       Tx(41717, "Pendiente"), Tx(41718, "Acumulado"), QString(), QString()};
    Reixa->setHorizontalHeaderLabels(titols);
    // Widths in pixels, again in the order of enum Columna. A 0 means the width is not set, which
    // is the case of the two hidden columns.
    const int amplades[] = {26, 70, 34, 70, 44, 172, 96, 90, 90, 30, 22, 90, 90, 0, 0};
    for (int i = 0; i < NombreColumnes; ++i)
        if (amplades[i])
            Reixa->setColumnWidth(i, amplades[i]);
    // The mark buttons depend on the focused row, so each move to another cell has to work them
    // out again.
    connect(Reixa, &QTableWidget::currentCellChanged, this, [this] { RefrescaBotonsSegonsPosicio(); });

    auto suma = [this](const char* nom) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setText(QStringLiteral("0,00"));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    SumaImportVenciment = suma("SumaImportVenciment");
    SumaImportCobrat = suma("SumaImportCobrat");
    SumaImportPendent = suma("SumaImportPendent");

    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    connect(Boto2LinD, &QAbstractButton::clicked, this, [this] { Boto2LinDClick(); });
    connect(BotoF2, &QAbstractButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoF4, &QAbstractButton::clicked, this, [this] { BotoF4Click(); });
}

// The base runs first because the layout below reads the position of its BotoESC: the grid ends 40
// pixels above that button and the totals sit in the gap.
void TKDCPRF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(1024, 560);
    const bool client = fCostat == tKDCostatRebuts::Cobraments;
    const int color = client ? kVerd : kVermell;
    setWindowTitle(client ? Tx(41500, "Gestión de Cobros") : Tx(41000, "Gestión de Pagos"));
    Titol->setText(client ? Tx(41701, "Recibos Pendientes de Cobro") : Tx(41702, "Recibos Pendientes de Pago"));
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, ColorBGR(color));
    Titol->setPalette(p);
    const int baix = BotoESC->y() - 40;
    Reixa->setGeometry(16, 102, width() - 32, baix - 102);
    SumaImportVenciment->setGeometry(16, baix + 6, 480, 22);
    SumaImportCobrat->setGeometry(500, baix + 6, 160, 22);
    SumaImportPendent->setGeometry(width() - 220, baix + 6, 200, 22);
    for (auto* b : {Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD})
        b->show();
    // Has to come before CarregaRebuts, which refreshes the buttons: PotPagarAmbAcompte compares
    // the focused receipt with this balance.
    fSaldoACompte = DonaSaldoACompte();
    CarregaRebuts();
    RefrescaBotonsSegonsPosicio();
}

// Takes off what the marks of this window have already used, since those are not written until F2.
// With advances of 500 and 120 used by marks, 380 is left. Without a valid customer or supplier
// number the balance is zero and nothing is looked up.
Money TKDCPRF::DonaSaldoACompte() const
{
    if (fNumCliPro <= 0)
        return Money();
    return DonaSaldoBestretes(fCostat == tKDCostatRebuts::Cobraments ? eVenda : eCompra, fNumCliPro, fAcompteInicial) -
           fSaldoAcompteUsat;
}

// Replaces the whole of fRebuts. An empty series asks for all of them, which is how
// fTotesLesSeries takes effect. On failure the list is emptied before the error is shown, so the
// grid does not go on showing rows of the earlier filter.
void TKDCPRF::CarregaRebuts()
{
    try {
        fRebuts = CarregaRebutsPendents(fCostat, fNumCliPro, fNomesOberts, fTotesLesSeries ? QString() : fSerie);
    } catch (const std::exception& e) {
        fRebuts.clear();
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    Pinta();
    // Focus goes to the last receipt, whose accumulated figure is the total pending. An empty list
    // leaves no cell to select.
    if (!fRebuts.isEmpty()) {
        Reixa->setFocus();
        Reixa->setCurrentCell(int(fRebuts.size()) - 1, cSerie);
    }
    RefrescaBotonsSegonsPosicio();
}

// Rebuilds all rows and totals from fRebuts. It reads the current row at the start to put the
// focus back at the end, so a caller that wants another row must select it afterwards, as Marca
// and CarregaRebuts do.
void TKDCPRF::Pinta()
{
    const int actual = Reixa->currentRow();
    Reixa->setRowCount(int(fRebuts.size()));
    Money acumulat, sumaImport, sumaCobrat, sumaPendent;
    const QColor marcat = ColorBGR(DonaColorClar(fCostat == tKDCostatRebuts::Cobraments ? kVerd : kVermell));
    for (int r = 0; r < fRebuts.size(); ++r) {
        const tKDRebutPendent& e = fRebuts[r];
        // A marked receipt counts as settled, so it adds nothing to the accumulated column or to
        // the total pending. Rows of 100, 50 (marked) and 30 accumulate as 100, 100 and 130.
        const Money pendent = e.Marcat ? Money() : e.Pendent();
        acumulat = ArrodoneixA2Decimals(acumulat + pendent);
        // The cells are taken by position in the loop below, so this list needs one entry for each
        // value of enum Columna, in the same order.
        const QStringList t{e.Serie,
                            QString::number(e.NumeroFactura),
                            QString::number(e.Linia),
                            FormataDataCurta(e.Venciment),
                            e.Remesa,
                            e.Iban,
                            e.Bic,
                            MonedaAText(e.Import),
                            MonedaAText(e.Cobrat),
                            e.Impagat,
                            e.Comptabilitzat ? QStringLiteral("C") : QString(),
                            MonedaAText(pendent),
                            MonedaAText(acumulat),
                            FormataDataCurta(e.DataFactura),
                            e.Marcat ? QStringLiteral("X") : QString()};
        for (int c = 0; c < NombreColumnes; ++c) {
            auto* it = new QTableWidgetItem(t[c]);
            if (c >= cImport && c != cImpagat && c != cComptabilitat)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (e.Marcat)
                it->setBackground(marcat);
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // painting does not pile up items.
            Reixa->setItem(r, c, it);
        }
        sumaImport = ArrodoneixA2Decimals(sumaImport + e.Import);
        sumaCobrat = ArrodoneixA2Decimals(sumaCobrat + e.Cobrat);
        sumaPendent = ArrodoneixA2Decimals(sumaPendent + pendent);
    }
    SumaImportVenciment->setText(Tx(41721, "SUMAS") + QStringLiteral("   ") + MonedaAText(sumaImport));
    SumaImportCobrat->setText(MonedaAText(sumaCobrat));
    SumaImportPendent->setText(Tx(41722, "TOTAL PENDIENTE") + QStringLiteral("   ") + MonedaAText(sumaPendent));
    // The sign is looked for in the finished text, caption included: a hyphen in it turns the
    // label red, otherwise it is black.
    for (QLabel* l : {SumaImportVenciment, SumaImportCobrat, SumaImportPendent}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, l->text().contains(u'-') ? Qt::red : Qt::black);
        l->setPalette(p);
    }
    // After a reload with fewer rows the old position may no longer exist, and then it is not
    // restored. currentColumn() is -1 when no cell is current, hence the lower limit of 0.
    if (actual >= 0 && actual < Reixa->rowCount())
        Reixa->setCurrentCell(actual, std::max(0, Reixa->currentColumn()));
}

// Needs the right to modify, a focused row, and a receipt neither marked here nor with any amount
// already settled, so a partly settled one is refused. The const_cast is there because
// TeDretModificar is called from a const method.
bool TKDCPRF::PotMarcar() const
{
    const int f = Reixa->currentRow();
    return const_cast<TKDCPRF*>(this)->TeDretModificar() && f >= 0 && f < fRebuts.size() && !fRebuts[f].Marcat &&
           fRebuts[f].Cobrat.isZero();
}

// PotMarcar goes first: it guarantees that f is a valid index before fRebuts[f] is read. The
// advances must cover the full amount: with 380 left, a receipt of 380 is accepted and one of
// 380,01 is not. The remittance code must still be "0000".
bool TKDCPRF::PotPagarAmbAcompte() const
{
    const int f = Reixa->currentRow();
    return PotMarcar() && fRebuts[f].Remesa == QLatin1String("0000") && fRebuts[f].Import <= fSaldoACompte;
}

// Changes the entry in memory; nothing is written before BotoF2Click. Callers must check PotMarcar
// or PotPagarAmbAcompte first, as neither the index nor the balance is checked here.
void TKDCPRF::Marca(int parFila, bool parDesDeAcompte)
{
    tKDRebutPendent& e = fRebuts[parFila];
    if (parDesDeAcompte) {
        e.Remesa = QStringLiteral("AAAA");
        // The used amount has to grow before the balance is worked out again, because
        // DonaSaldoACompte subtracts it. Otherwise the next receipt would be measured against
        // money already spent.
        fSaldoAcompteUsat += e.Import;
        fSaldoACompte = DonaSaldoACompte();
    }
    e.Marcat = true;
    e.Cobrat = ArrodoneixA2Decimals(e.Cobrat + e.Pendent());
    // The due date becomes the working date, except for a customer's receipt paid from the
    // advances, which keeps its own. A supplier's receipt paid from the advances does change.
    if (!(parDesDeAcompte && fCostat == tKDCostatRebuts::Cobraments))
        e.Venciment = DataTreball();
    fHiHanRebutsMarcats = true;
    Pinta();
    // Moves on to the next receipt so that several can be marked in a row; on the last one the
    // focus stays. It follows Pinta, which would put the focus back on the marked row.
    if (parFila + 1 < Reixa->rowCount())
        Reixa->setCurrentCell(parFila + 1, std::max(0, Reixa->currentColumn()));
    RefrescaBotonsSegonsPosicio();
}

void TKDCPRF::Boto2LinAClick()
{
    fNomesOberts = !fNomesOberts;
    CarregaRebuts();
}

void TKDCPRF::Boto2LinBClick()
{
    fTotesLesSeries = !fTotesLesSeries;
    CarregaRebuts();
}

void TKDCPRF::Boto2LinCClick()
{
    if (PotPagarAmbAcompte())
        Marca(Reixa->currentRow(), true);
}

void TKDCPRF::Boto2LinDClick()
{
    if (PotMarcar())
        Marca(Reixa->currentRow(), false);
}

void TKDCPRF::BotoF2Click()
{
    if (fHiHanRebutsMarcats) {
        bool fet = false;
        QString error;
        // The exception is caught inside the callback and carried out in fet and error. Both are
        // captured by reference and read right after the call, so the operation must have finished
        // when it returns.
        ExecutaOperacioEnProces(Tx(41748, "Grabando recibos"), 111, false, [&] {
            try {
                GravaRebutsMarcats(fCostat, fNumCliPro, fRebuts);
                fet = true;
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
        });
        if (!fet) {
            // Nothing was written: the marks stay for another try.
            MostraMissatge(QStringLiteral("No se han podido grabar los recibos marcados; no se ha modificado nada.\r") +
                               error,
                           mtError, mbOK, 0, windowTitle(), bdAceptar);
            // Returning before done() keeps the window and fRebuts alive, so F2 can be pressed
            // again with the same marks.
            return;
        }
    }
    // The answers are set even with no focused row, as empty texts. This matters because Serie
    // also came in as an option and would otherwise go back with its old value.
    const int f = Reixa->currentRow();
    const bool hiHa = f >= 0 && f < fRebuts.size();
    Opcions.fPosaValorOpcio(QStringLiteral("NumeroFactura"), hiHa ? QString::number(fRebuts[f].NumeroFactura) : QString());
    Opcions.fPosaValorOpcio(QStringLiteral("Serie"), hiHa ? fRebuts[f].Serie : QString());
    done(mrOk);
}

void TKDCPRF::BotoF4Click()
{
    // F4 lists a customer's pending receipts; a supplier's window has it off and the key does nothing.
    if (fCostat != tKDCostatRebuts::Cobraments)
        return;
    MostraLlistaRebutsPendentsClient(QString::number(fNumCliPro), Opcions.fBuscaValorOpcio(QStringLiteral("NomClient")).toString());
}

bool TKDCPRF::eventFilter(QObject* o, QEvent* e)
{
    if (o == Reixa && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter in the grid moves to the accept button instead of accepting. Returning true
            // stops the table from handling the key as well.
            BotoF2->setFocus();
            return true;
        }
    }
    return TZ72TRAREspecialF::eventFilter(o, e);
}

void TKDCPRF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    // Reixa is null until the constructor creates it, and PotMarcar uses it without a check.
    if (!Reixa)
        return;
    const bool modificar = TeDretModificar();
    m[tBoto2LinA].pVisible = true;
    // The marks live in fRebuts until F2 and this button reloads that list, so it is off once a
    // receipt is marked.
    m[tBoto2LinA].pEnabled = !fHiHanRebutsMarcats;
    m[tBoto2LinB].pVisible = true;
    m[tBoto2LinC].pVisible = true;
    m[tBoto2LinC].pEnabled = modificar && PotPagarAmbAcompte();
    m[tBoto2LinD].pVisible = true;
    m[tBoto2LinD].pEnabled = modificar && PotMarcar();
    m[tBotoF2].pEnabled = true;
    for (auto c : {tBotoF3, tBotoANT, tBotoSIG, tBotoSUP, tBotoINS, tBotoINI})
        m[c].pEnabled = false;
    // The list is asked for by customer alone, with no word of marks, so F4 is on just for a
    // customer's open receipts while none is marked.
    m[tBotoF4].pEnabled = fNomesOberts && !fHiHanRebutsMarcats && fCostat == tKDCostatRebuts::Cobraments;
    m[tBotoFIN].pEnabled = false;
}

void TKDCPRF::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::AplicaModificacions(m);
    if (!Reixa)
        return;
    const bool client = fCostat == tKDCostatRebuts::Cobraments;
    Boto2LinA->SetCaption2Lin(fNomesOberts ? Tx(41740, "Ver todos") : (client ? Tx(41741, "Ver pendientes")
                                                                              : Tx(41742, "Ver pendientes")));
    Boto2LinB->SetCaption2Lin(fTotesLesSeries ? Tx(41749, "Una serie") : Tx(41747, "Todas series"));
    Boto2LinC->SetCaption2Lin(client ? Tx(41745, "Cobrar a cuenta") : Tx(41746, "Pagar a cuenta"));
    Boto2LinD->SetCaption2Lin(client ? Tx(41743, "Cobrado") : Tx(41744, "Pagado"));
}

int MostraRebutsPendents(tZ72Opcions& parOpcions)
{
    // This test must agree with the one in the constructor, or the window number would belong to
    // the other side.
    const bool client = parOpcions.fBuscaValorOpcio(QStringLiteral("Tipus")).toInt() != 0;
    return MostraFinestraModalAmbOpcions<TKDCPRF>(client ? 21060 : 21059, parOpcions);
}
