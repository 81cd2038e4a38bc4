/*
 * Edits the receipts grid in memory: proposes cell values, checks typed cells and rows, and turns
 * a receipt into its collected, split, unpaid or settled form. EntraCella fills cells before
 * typing, ValidaCella takes the typed text and may pass on to CobraRebut or DivideixRebut, and
 * ValidaFila judges the finished row. The functions keep no state; grid, view, working date and
 * user come in as arguments. The pending column belongs to one row in the receipts view but is a
 * running balance in the advances view, so changes there are carried down by MouSaldo.
 */
#include "KD.Operacions.Cobraments.Linies.h"

#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <algorithm>

using namespace kdcbmc;

namespace {

Money Mon(const QString& t) { return TextAMoneda(t); }
QString Txt(Money m) { return MonedaAText(m); }
QDate DataCella(const QString& t)
{
    // An empty cell, the zero date and a text that DataDeText rejects all give a null date, so
    // callers test isValid() and an unreadable date does not interrupt the operation.
    const QString s = t.trimmed();
    if (s.isEmpty() || s == DataZeroText)
        return QDate();
    try {
        return DataDeText(s);
    } catch (const Exception&) {
        return QDate();
    }
}
QString Data(const QDate& d) { return FormataDataCurta(d); }
bool EsBuit(const QString& t) { return t.trimmed().isEmpty(); }
bool Marcat(const QString& t) { return t.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }

// The risk date of a collection: the due date, 60 days later for any code but "0000" and "AAAA".
QString DataRiscCobrament(const QDate& parVenciment, const QString& parRemesa)
{
    // A collection on the working date keeps its risk running for 60 days under an ordinary code.
    // Under "0000" or "AAAA" the risk date is the working date itself, which IdEstatCobrament no
    // longer counts as running because it asks for a later one.
    const QString r = parRemesa.trimmed();
    return Data(r == QLatin1String("0000") || r == QLatin1String("AAAA") ? parVenciment : parVenciment.addDays(60));
}

void PosaEstatNormal(tKDCBMCFila& f, const tKDCBMCContextLinies& c)
{
    // Reads the collected amount, amount, due date and risk date back from the row, so those cells
    // must hold their final text before this is called.
    f[cEstat] = DonaTextIdioma(tKDCBMC_B::IdEstatCobrament(Mon(f[cCobrat]), Mon(f[cImport]), DataCella(f[cVenciment]),
                                                           DataCella(f[cDataRisc]), c.DataTreball));
}

// Moves the running balance of this and every following non-empty row.
void MouSaldo(tKDCBMCReixa& r, int desDe, Money canvi, TKDCBMCTipusVista vista)
{
    if (canvi.isZero())
        return;
    // The row at desDe is included and empty rows are skipped. A change of 50 from the second row
    // on turns the balances 100, 150, 180 into 100, 200, 230.
    for (int i = desDe; i < r.size(); ++i)
        if (!kdcbmclinies::FilaBuida(r[i], vista))
            r[i][cPendent] = Txt(Mon(r[i][cPendent]) + canvi);
}

int LiniaMaxima(const tKDCBMCReixa& r)
{
    // Gives 0 when no row has a number above 0. Split and pasted rows are numbered above this
    // value, so they cannot collide with an existing line wherever they are inserted.
    int m = 0;
    for (const tKDCBMCFila& f : r)
        m = std::max(m, TextAEnter(f[cLinia]));
    return m;
}

}  // namespace

namespace kdcbmclinies {

bool FilaBuida(const tKDCBMCFila& f, TKDCBMCTipusVista parVista)
{
    // The numbers are grid columns in the order of CampsColumnes. Line number, unpaid mark, status
    // and user do not make a row count as filled. The advances list also leaves out the pending
    // column, because NovaFila copies the balance above into a new row, which would then no longer
    // count as empty.
    static const QList<int> normal = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12};
    static const QList<int> anticips = {1, 2, 3, 5, 6, 7, 8, 9};
    for (int c : parVista == tvAnticips ? anticips : normal)
        if (!EsBuit(f.value(c)))
            return false;
    return true;
}

bool RemesaValida(const QString& parCodi, TKDCBMCTipusVista parVista)
{
    // The length is tested on the text as given, so callers trim it first. "0012" passes in both
    // views, "AA01" only in the receipts view and "12" in neither.
    if (parCodi.size() != 4)
        return false;
    bool digits = true;
    for (QChar ch : parCodi)
        digits = digits && ch.isDigit();
    return digits || (parVista == tvNormal && parCodi.startsWith(QLatin1String("AA")));
}

bool ValidaFila(tKDCBMCReixa& r, int parFila, const tKDCBMCContextLinies& c)
{
    if (parFila < 0 || parFila >= r.size())
        return true;
    if (FilaBuida(r[parFila], c.Vista)) {
        // A lone empty row stays, so the grid is not left without rows. After a removal parFila
        // points at the row that followed, if there was one, and so the row reference is taken
        // only after this branch.
        if (r.size() > 1)
            r.removeAt(parFila);
        return true;
    }
    tKDCBMCFila& f = r[parFila];
    const QString codi = f[cRemesa].trimmed();
    if (!RemesaValida(codi, c.Vista))
        return false;
    // Codes beginning "AA" stand for amounts settled with advances, so such a code is refused
    // while the row has nothing collected.
    if (codi.startsWith(QLatin1String("AA")) && Mon(f[cCobrat]).isZero())
        return false;
    if (c.Vista == tvAnticips) {
        // EstatRebutAnticip answers an empty text unless its object is in the advances view, hence
        // the switch before asking.
        tKDCBMC_B b;
        b.AssignarBackEndVista(tvAnticips);
        f[cEstat] = b.EstatRebutAnticip(codi, Mon(f[cImport]), Mon(f[cCobrat]), f[cVenciment], f[cDataRisc]);
    }
    return true;
}

int LiniaRepetida(const tKDCBMCReixa& r)
{
    QList<int> vistes;
    for (int i = 0; i < r.size(); ++i) {
        if (EsBuit(r[i][cLinia]))
            continue;
        const int n = TextAEnter(r[i][cLinia]);
        if (vistes.contains(n))
            return i;
        vistes << n;
    }
    return -1;
}

void EntraCella(tKDCBMCReixa& r, int parFila, int parCol, int parDesDe, const tKDCBMCContextLinies& c)
{
    tKDCBMCFila& f = r[parFila];
    switch (parCol) {
    case cVenciment:
        // The due date is proposed only once the row has a line number; otherwise walking through
        // a new row would fill it and it would stop counting as empty.
        if (!EsBuit(f[cLinia]) && EsBuit(f[cVenciment]))
            f[cVenciment] = Data(c.DataTreball);
        break;
    case cRemesa:
        // A row takes the code of the row above. In the first row the invoice's code is padded and
        // cut to four characters, so "5" becomes "0005" and an empty code "0000".
        if (EsBuit(f[cRemesa])) {
            if (parFila > 0)
                f[cRemesa] = r[parFila - 1][cRemesa];
            else if (c.Vista == tvNormal)
                f[cRemesa] = c.RemesaFactura.trimmed().rightJustified(4, u'0').right(4);
            else
                f[cRemesa] = QStringLiteral("0000");
        }
        break;
    case cIban:
        if (EsBuit(f[cIban])) {
            // Below the first row the account is proposed only when the cursor comes from the code
            // or the BIC column. IBAN and BIC are replaced together, so that both belong to the
            // same account.
            if (parFila > 0 && (parDesDe == cRemesa || parDesDe == cBic)) {
                if (c.Vista == tvNormal) {
                    f[cIban] = r[parFila - 1][cIban];
                    f[cBic] = r[parFila - 1][cBic];
                } else {
                    f[cIban].clear();
                    f[cBic].clear();
                }
            } else if (parFila == 0) {
                f[cIban] = c.Vista == tvNormal ? c.IbanClient : QString();
                f[cBic] = c.Vista == tvNormal ? c.BicClient : QString();
            }
        }
        break;
    case cDataRisc:
        if (c.Vista == tvNormal) {
            // A blank risk date becomes the due date for "0000" and the working date plus 60 days
            // for other codes. "AAAA" stays blank, as ValidaCella also enforces.
            if (EsBuit(f[cDataRisc])) {
                const QString codi = f[cRemesa].trimmed();
                if (codi == QLatin1String("0000"))
                    f[cDataRisc] = f[cVenciment];
                else if (codi != QLatin1String("AAAA"))
                    f[cDataRisc] = Data(c.DataTreball.addDays(60));
            }
        } else if (Mon(f[cImport]).isZero() && !f[cRemesa].startsWith(QLatin1String("00")) &&
                   !Mon(f[cCobrat]).isZero()) {
            f[cDataRisc].clear();
        }
        break;
    default:
        break;
    }
}

void NovaFila(tKDCBMCReixa& r, int parFila, const tKDCBMCContextLinies& c)
{
    r[parFila][cUsuari] = c.Usuari;
    // An empty row adds nothing to the running balance, so it starts with the balance of the row
    // above; MouSaldo moves it once an amount is typed.
    if (c.Vista == tvAnticips && parFila > 0)
        r[parFila][cPendent] = r[parFila - 1][cPendent];
}

// Stores the accepted text and then adjusts the cells that depend on it. A bad remittance code is
// the one input refused; the user cell is stamped before that check, except when only the line
// number is edited.
bool ValidaCella(tKDCBMCReixa& r, int parFila, int parCol, QString& parText, const tKDCBMCContextLinies& c,
                 bool parTancarAmbDiferencia)
{
    tKDCBMCFila& f = r[parFila];
    if (parCol != cLinia)
        f[cUsuari] = c.Usuari;
    switch (parCol) {
    case cLinia:
        // With a single row the line is 1 whatever was typed. Further down a blank number becomes
        // the one above plus one, so 4 is followed by 5.
        if (r.size() == 1 && (parFila == 0 || !EsBuit(parText)))
            parText = QStringLiteral("1");
        else if (EsBuit(parText) && parFila > 0)
            parText = QString::number(TextAEnter(r[parFila - 1][cLinia]) + 1);
        f[cLinia] = parText;
        return true;
    case cRemesa: {
        parText = parText.trimmed().toUpper();
        if (!RemesaValida(parText, c.Vista))
            return false;
        // The old code is kept before it is overwritten, because only the step from a code outside
        // "00" to one inside it collects the advance. With amount 100 and nothing collected the
        // balance rises by 100 from this row down.
        const QString abans = f[cRemesa];
        f[cRemesa] = parText;
        // A remitted advance paid in cash is collected in full.
        if (c.Vista == tvAnticips && !abans.startsWith(QLatin1String("00")) && !Mon(f[cImport]).isZero() &&
            parText.startsWith(QLatin1String("00"))) {
            const Money canvi = Mon(f[cImport]) - Mon(f[cCobrat]);
            f[cCobrat] = f[cImport];
            MouSaldo(r, parFila, canvi, c.Vista);
        }
        return true;
    }
    case cIban:
        f[cIban] = parText.trimmed().toUpper();
        // The new receipt after an unpaid one takes the customer's current account.
        if (EsBuit(parText) && parFila >= 2 && Mon(r[parFila - 1][cImport]) == -Mon(f[cImport]) &&
            Mon(r[parFila - 2][cImport]) == Mon(f[cImport]) && Marcat(r[parFila - 2][cImpagat])) {
            // The three rows tested are the ones ImpagaFinal leaves, such as 100 marked "S", then
            // -100, then 100. The BIC is replaced with the IBAN, and parText too, so that the
            // editor shows the same account as the row.
            f[cIban] = c.IbanClient;
            f[cBic] = c.BicClient;
            parText = c.IbanClient;
        }
        return true;
    case cBic:
        f[cBic] = parText.trimmed().toUpper();
        return true;
    case cImport: {
        const Money nou = Mon(parText);
        if (c.Vista == tvNormal) {
            f[cImport] = Txt(nou);
            f[cPendent] = Txt(nou - Mon(f[cCobrat]));
            return true;
        }
        const Money abans = Mon(f[cImport]);
        // An application has amount 0 written out and counts its collected amount negative.
        // Turning one of 30 into a cash advance of 50 must undo the -30 and add 50, which gives
        // the change of 80.
        const bool eraAplicacio = abans.isZero() && !EsBuit(f[cImport]);
        Money canvi = eraAplicacio ? nou + Mon(f[cCobrat]) : nou - abans;
        if (!nou.isZero() && Txt(nou) != f[cCobrat]) {
            if (f[cRemesa].startsWith(QLatin1String("00"))) {
                f[cCobrat] = Txt(nou);
            } else {
                f[cCobrat].clear();
                canvi -= nou;
            }
        } else if (nou.isZero() && !abans.isZero()) {
            f[cCobrat].clear();
        }
        f[cImport] = Txt(nou);
        MouSaldo(r, parFila, canvi, c.Vista);
        return true;
    }
    case cCobrat: {
        const Money nou = Mon(parText);
        if (c.Vista == tvAnticips) {
            // For an application more collected means less balance: going from 30 to 50 moves this
            // row and the following ones by -20.
            const Money abans = Mon(f[cCobrat]);
            f[cCobrat] = Txt(nou);
            MouSaldo(r, parFila, abans - nou, c.Vista);
            return true;
        }
        f[cCobrat] = Txt(nou);
        if (f[cDataAbonament].trimmed() == DataZeroText)
            f[cDataAbonament].clear();
        // An amount equal to the receipt's is a full collection; another one splits the row unless
        // the difference mark is set. Entering 40 on a receipt of 100 leaves 40 of 40 here and a
        // new pending row of 60 below.
        const Money import = Mon(f[cImport]);
        if (nou == import && !nou.isZero()) {
            CobraRebut(r, parFila, c);
            return true;
        }
        if (!nou.isZero() && !parTancarAmbDiferencia)
            DivideixRebut(r, parFila, c);
        // The split inserts a row, after which f may no longer be used, so the row is looked up
        // again. The collected part now stands at parFila and receives the collection dates.
        tKDCBMCFila& g = r[parFila];
        if (!nou.isZero()) {
            g[cVenciment] = Data(c.DataTreball);
            const QString codi = g[cRemesa].trimmed();
            if (codi == QLatin1String("0000"))
                g[cDataRisc] = Data(c.DataTreball);
            else if (codi != QLatin1String("AAAA"))
                g[cDataRisc] = Data(c.DataTreball.addDays(60));
        }
        // After a split this is 0. With the difference mark, 90 collected of 100 leaves 10 here,
        // and TancaAmbDiferencia is what sets it to 0.
        g[cPendent] = Txt(Mon(g[cImport]) - Mon(g[cCobrat]));
        PosaEstatNormal(g, c);
        return true;
    }
    case cDataAbonament: {
        const QString codi = f[cRemesa].trimmed();
        // The zero date is kept for codes whose last two characters are not "00". For the others
        // it reads as no date and the cell is blanked, as is a payment date equal to the due date.
        if (parText.trimmed() == DataZeroText && codi.mid(2, 2) != QLatin1String("00")) {
            f[cDataAbonament] = DataZeroText;
            return true;
        }
        const QDate d = DataCella(parText);
        parText = d.isValid() && d != DataCella(f[cVenciment]) ? Data(d) : QString();
        f[cDataAbonament] = parText;
        return true;
    }
    case cDataRisc:
        if (f[cRemesa].trimmed() == QLatin1String("AAAA"))
            parText.clear();
        f[cDataRisc] = parText;
        return true;
    default:
        f[parCol] = parText;
        return true;
    }
}

void CobraRebut(tKDCBMCReixa& r, int parFila, const tKDCBMCContextLinies& c)
{
    tKDCBMCFila& f = r[parFila];
    f[cVenciment] = Data(c.DataTreball);
    f[cCobrat] = f[cImport];
    // The state is computed after this line because it depends on the new risk date as well as on
    // the collected amount.
    f[cDataRisc] = DataRiscCobrament(c.DataTreball, f[cRemesa]);
    PosaEstatNormal(f, c);
    f[cPendent] = QStringLiteral("0");
    f[cUsuari] = c.Usuari;
}

void DivideixRebut(tKDCBMCReixa& r, int parFila, const tKDCBMCContextLinies& c)
{
    const int nova = LiniaMaxima(r) + 1;
    tKDCBMCFila copia = r[parFila];
    copia[cImport] = copia[cCobrat];
    copia[cPendent] = QStringLiteral("0");
    copia[cUsuari] = c.Usuari;
    r.insert(parFila, copia);
    tKDCBMCFila& resta = r[parFila + 1];
    resta[cLinia] = QString::number(nova);
    resta[cImport] = Txt(Mon(resta[cImport]) - Mon(resta[cCobrat]));
    resta[cCobrat].clear();
    resta[cDataAbonament].clear();
    resta[cDataRisc].clear();
    resta[cStatus].clear();
    resta[cImpagat] = QStringLiteral("N");
    resta[cEstat] = DonaTextIdioma(41581);
    resta[cPendent] = resta[cImport];
    resta[cUsuari] = c.Usuari;
    // Nothing of the remainder is settled with advances, and ValidaFila would refuse an "AA" code
    // on a row with nothing collected.
    if (resta[cRemesa].startsWith(QLatin1String("AA")))
        resta[cRemesa] = QStringLiteral("0000");
}

void TancaAmbDiferencia(tKDCBMCReixa& r, int parFila, const tKDCBMCContextLinies& c)
{
    tKDCBMCFila& f = r[parFila];
    f[cVenciment] = Data(c.DataTreball);
    f[cUsuari] = c.Usuari;
    f[cDataRisc] = DataRiscCobrament(c.DataTreball, f[cRemesa]);
    f[cPendent] = QStringLiteral("0");
    // The state is set directly: IdEstatCobrament would report the running risk for as long as the
    // new risk date lies ahead, and not the difference.
    f[cEstat] = DonaTextIdioma(41584);
}

Money ImpagaInici(tKDCBMCReixa& r, int parFila, const tKDCBMCContextLinies& c)
{
    Q_UNUSED(c);
    tKDCBMCFila& f = r[parFila];
    // The caller must keep this amount and hand it to ImpagaFinal, because the cell now holds its
    // negative as the starting value for the unpaid amount.
    const Money recordat = Mon(f[cCobrat]);
    f[cCobrat] = Txt(-recordat);
    f[cDataAbonament].clear();
    f[cDataRisc] = f[cVenciment];
    return recordat;
}

void ImpagaFinal(tKDCBMCReixa& r, int parFila, Money parEntrat, Money parRecordat, const tKDCBMCContextLinies& c)
{
    r[parFila][cCobrat] = Txt(parEntrat);
    // This is a copy by value, since the insertions move the rows. For a receipt of 100 collected
    // in full and -40 entered, the rows become 100 of 100 marked "S", -40 of -40, and a new 40
    // with nothing collected.
    const tKDCBMCFila original = r[parFila];
    r.insert(parFila, original);
    r.insert(parFila, original);
    // The receipt that was not paid.
    tKDCBMCFila& marcat = r[parFila];
    marcat[cCobrat] = Txt(parRecordat);
    marcat[cImpagat] = QStringLiteral("S");
    PosaEstatNormal(marcat, c);
    const QDate vencMarcat = DataCella(marcat[cVenciment]);
    // The movement and the new receipt fall after the marked receipt's due date: on the working
    // date when that is later, otherwise one day after the due date.
    const QDate venc = c.DataTreball > vencMarcat ? c.DataTreball : vencMarcat.addDays(1);
    // The unpaid movement.
    tKDCBMCFila& moviment = r[parFila + 1];
    moviment[cImport] = Txt(parEntrat);
    moviment[cCobrat] = Txt(parEntrat);
    moviment[cImpagat] = QStringLiteral("N");
    moviment[cStatus].clear();
    moviment[cVenciment] = Data(venc);
    const QDate riscMov = DataCella(moviment[cDataRisc]);
    if (!riscMov.isValid() || riscMov < venc)
        moviment[cDataRisc] = Data(venc);
    moviment[cPendent] = QStringLiteral("0");
    PosaEstatNormal(moviment, c);
    // The new receipt to collect again.
    tKDCBMCFila& nou = r[parFila + 2];
    nou[cVenciment] = Data(venc);
    nou[cImport] = Txt(-parEntrat);
    nou[cCobrat] = QStringLiteral("0");
    nou[cDataAbonament].clear();
    nou[cDataRisc].clear();
    nou[cStatus].clear();
    nou[cImpagat] = QStringLiteral("N");
    nou[cEstat] = DonaTextIdioma(41581);
    nou[cPendent] = nou[cImport];
    nou[cUsuari] = c.Usuari;
    int n = TextAEnter(r[parFila][cLinia]);
    if (n <= 0)
        n = 1;
    for (int i = parFila; i < r.size(); ++i)
        r[i][cLinia] = QString::number(n++);
}

bool AplicaBestreta(tKDCBMCReixa& r, int parFila, Money parSaldo, const tKDCBMCContextLinies& c)
{
    if (parSaldo <= Money())
        return false;
    tKDCBMCFila& f = r[parFila];
    const Money import = Mon(f[cImport]);
    // The smaller of amount and balance is settled. The code becomes "AAAA" before the split,
    // which makes DivideixRebut give the remainder "0000": amount 100 with a balance of 30 leaves
    // 30 settled and 70 pending.
    const Money cobrat = import < parSaldo ? import : parSaldo;
    f[cCobrat] = Txt(cobrat);
    f[cDataAbonament] = Data(c.DataTreball);
    f[cRemesa] = QStringLiteral("AAAA");
    if (cobrat != import)
        DivideixRebut(r, parFila, c);
    tKDCBMCFila& g = r[parFila];
    g[cPendent] = QStringLiteral("0");
    g[cRemesa] = QStringLiteral("AAAA");
    g[cDataRisc].clear();
    g[cEstat] = DonaTextIdioma(41583);
    g[cUsuari] = c.Usuari;
    return true;
}

void CobraBestreta(tKDCBMCReixa& r, int parFila, const tKDCBMCContextLinies& c)
{
    tKDCBMCFila& f = r[parFila];
    f[cVenciment] = Data(c.DataTreball);
    f[cCobrat] = f[cImport];
    f[cDataRisc] = DataRiscCobrament(c.DataTreball, f[cRemesa]);
    tKDCBMC_B b;
    b.AssignarBackEndVista(tvAnticips);
    f[cEstat] = b.EstatRebutAnticip(f[cRemesa], Mon(f[cImport]), Mon(f[cCobrat]), f[cVenciment], f[cDataRisc]);
    f[cUsuari] = c.Usuari;
    // The full amount is added to the balance, so this expects an advance with nothing collected
    // yet.
    MouSaldo(r, parFila, Mon(f[cImport]), tvAnticips);
}

void DescobraBestreta(tKDCBMCReixa& r, int parFila, const tKDCBMCContextLinies& c)
{
    tKDCBMCFila& f = r[parFila];
    // Read before the cell is set to 0, as it is the amount the balance loses below.
    const Money import = Mon(f[cCobrat]);
    f[cVenciment] = Data(c.DataTreball);
    f[cCobrat] = QStringLiteral("0");
    f[cDataRisc].clear();
    f[cEstat] = DonaTextIdioma(31170);
    f[cUsuari] = c.Usuari;
    MouSaldo(r, parFila, -import, tvAnticips);
}

bool PosaImportRestant(tKDCBMCReixa& r, int parFila, Money parTotalFactura)
{
    Money altres;
    for (int i = 0; i < r.size(); ++i)
        if (i != parFila)
            altres += Mon(r[i][cImport]);
    // With a total of 300 and other rows of 100 and 120 this row gets 80. A rest of 0 leaves the
    // row as it is and answers false.
    const Money resta = parTotalFactura - altres;
    if (resta.isZero())
        return false;
    r[parFila][cImport] = Txt(resta);
    r[parFila][cPendent] = Txt(resta - Mon(r[parFila][cCobrat]));
    return true;
}

void Sumes(const tKDCBMCReixa& r, TKDCBMCTipusVista parVista, Money& a, Money& b, Money& c)
{
    a = b = c = Money();
    for (const tKDCBMCFila& f : r) {
        const Money import = Mon(f[cImport]);
        const Money cobrat = Mon(f[cCobrat]);
        if (parVista == tvNormal) {
            a = ArrodoneixA2Decimals(a + import);
            b = ArrodoneixA2Decimals(b + cobrat);
            c = ArrodoneixA2Decimals(c + Mon(f[cPendent]));
        } else if (!import.isZero()) {
            a = ArrodoneixA2Decimals(a + cobrat);
        } else {
            b = ArrodoneixA2Decimals(b + cobrat);
        }
    }
    if (parVista == tvAnticips)
        c = a - b;
}

int EnganxaRebuts(tKDCBMCReixa& r, int parFila, const QList<QStringList>& parCarregades,
                  const tKDCBMCContextLinies& c)
{
    const int n = LiniaMaxima(r);
    int fila = std::clamp(parFila, 0, int(r.size()));
    tKDCBMC_B b;
    b.AssignarBackEndVista(c.Vista);
    for (int k = 0; k < parCarregades.size(); ++k) {
        const QStringList& e = parCarregades[k];
        tKDCBMCFila f = FilaBuidaCBMC();
        f[cLinia] = QString::number(n + k + 1);
        for (int col = cVenciment; col <= cDataRisc; ++col)
            f[col] = e.value(col);
        f[cImpagat] = e.value(cImpagat);
        f[cStatus] = e.value(cStatus);
        if (c.Vista == tvAnticips) {
            f[cEstat] = b.EstatRebutAnticip(f[cRemesa].trimmed(), Mon(f[cImport]), Mon(f[cCobrat]), f[cVenciment],
                                            f[cDataRisc]);
            // The balance is chained from the row above, which from the second pasted row on is
            // the one inserted just before. An application subtracts its collected amount.
            const Money anterior = fila > 0 ? Mon(r[fila - 1][cPendent]) : Money();
            const Money cobrat = Mon(f[cCobrat]);
            f[cPendent] = Txt(Mon(f[cImport]).isZero() ? anterior - cobrat : anterior + cobrat);
        } else {
            PosaEstatNormal(f, c);
            f[cPendent] = e.value(cPendent);
        }
        f[cUsuari] = c.Usuari;
        r.insert(fila, f);
        ++fila;
    }
    return fila;
}

}  // namespace kdcbmclinies
