/*
 * Carries out the edits of the payments grid, whose cells are held as text, for receipts (normal
 * view) or advances. EntraCella proposes a value, ValidaCella checks, stores and recalculates what
 * depends on it, and ValidaFila checks the finished row; the remaining functions pay, split,
 * return or paste whole rows. The cPendent column has two meanings: the receipt's pending part in
 * the normal view, and a running balance in the advances view. A changed payment in the advances
 * view must therefore go through MouSaldo, or the balances below it no longer agree. Splitting and
 * pasting insert rows and ValidaFila may remove one, so references to rows must be taken again
 * afterwards.
 */
#include "KD.Operacions.Pagaments.Linies.h"

#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QRegularExpression>
#include <algorithm>

using namespace kdpamp;
using enum tKDPAMPTipusVista;

namespace {

Money Mon(const QString& t) { return TextAMoneda(t); }
QString Txt(Money m) { return MonedaAText(m); }
QString Data(const QDate& d) { return FormataDataCurta(d); }
bool EsBuit(const QString& t) { return t.trimmed().isEmpty(); }
// Gives a null date both for blank text and for text that is no date; a caller that must tell them
// apart checks for blank itself.
QDate DataCella(const QString& t)
{
    if (EsBuit(t))
        return QDate();
    try {
        return DataDeText(t.trimmed());
    } catch (const Exception&) {
        return QDate();
    }
}

int LiniaMaxima(const tKDPAMPReixa& r)
{
    int m = 0;
    for (const tKDPAMPFila& f : r)
        m = std::max(m, TextAEnter(f[cLinia]));
    return m;
}

// Moves the running balance of this and every following non-empty row.
void MouSaldo(tKDPAMPReixa& r, int desDe, Money canvi)
{
    // With balances 100, 150 and 120, a change of 50 from the second row leaves 100, 200 and 170.
    // Blank rows are passed over so that they stay blank.
    if (canvi.isZero())
        return;
    for (int i = desDe; i < r.size(); ++i)
        if (!kdpamplinies::FilaBuida(r[i], tvAnticips))
            r[i][cPendent] = Txt(Mon(r[i][cPendent]) + canvi);
}

// Reads the paid and total amounts from the row, so both must be written before it is called.
void PosaEstat(tKDPAMPFila& f)
{
    f[cEstat] = DonaTextIdioma(tKDPAMP_B::IdEstatPagament(Mon(f[cPagat]), Mon(f[cImport])));
}

}  // namespace

namespace kdpamplinies {

bool FilaBuida(const tKDPAMPFila& f, tKDPAMPTipusVista parVista)
{
    static const QList<int> normal = {1, 2, 3, 4, 5, 6, 7, 9};
    static const QList<int> anticips = {1, 2, 3, 5, 6, 7};
    for (int c : parVista == tvAnticips ? anticips : normal)
        if (!EsBuit(f.value(c)))
            return false;
    return true;
}

// Four digits are valid in both views. "AA07" or "AAAA" is valid only for a receipt in the normal
// view with something paid. Lower case fails, which is why ValidaCella converts the code first.
bool RemesaValida(const QString& parCodi, tKDPAMPTipusVista parVista, bool parPagat)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4}$"));
    static const QRegularExpression aa(QStringLiteral("^AA([0-9]{2}|AA)$"));
    if (digits.match(parCodi).hasMatch())
        return true;
    return parVista == tvNormal && parPagat && aa.match(parCodi).hasMatch();
}

bool ValidaFila(tKDPAMPReixa& r, int parFila, const tKDPAMPContextLinies& c)
{
    if (parFila < 0 || parFila >= r.size())
        return true;
    if (FilaBuida(r[parFila], c.Vista)) {
        if (r.size() == 2 && parFila == 1)
            return true;
        // A blank row is dropped only from a grid of more than two rows. The rows below then move
        // up one place, so indexes held by the caller may point to another row.
        if (r.size() > 2)
            r.removeAt(parFila);
        return true;
    }
    tKDPAMPFila& f = r[parFila];
    if (!RemesaValida(f[cRemesa].trimmed(), c.Vista, !Mon(f[cPagat]).isZero()))
        return false;
    if (c.Vista == tvAnticips) {
        tKDPAMP_B b;
        b.AssignarBackEndVista(tvAnticips);
        f[cEstat] = b.EstatRebutAnticip(f[cRemesa], Mon(f[cImport]), Mon(f[cPagat]));
    }
    return true;
}

int LiniaRepetida(const tKDPAMPReixa& r)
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

void EntraCella(tKDPAMPReixa& r, int parFila, int parCol, int parDesDe, const tKDPAMPContextLinies& c)
{
    tKDPAMPFila& f = r[parFila];
    switch (parCol) {
    case cVenciment:
        if (!EsBuit(f[cLinia]) && EsBuit(f[cVenciment]))
            f[cVenciment] = Data(c.DataTreball);
        break;
    case cRemesa:
        if (EsBuit(f[cRemesa]))
            f[cRemesa] = parFila > 0 ? r[parFila - 1][cRemesa] : QStringLiteral("0000");
        break;
    case cIban:
        if (EsBuit(f[cIban])) {
            if (parFila == 0) {
                f[cIban] = c.Vista == tvNormal ? c.IbanProveidor : QString();
                f[cBic] = c.Vista == tvNormal ? c.BicProveidor : QString();
            } else if (parDesDe == cRemesa || parDesDe == cBic) {
                f[cIban] = c.Vista == tvNormal ? r[parFila - 1][cIban] : QString();
                f[cBic] = c.Vista == tvNormal ? r[parFila - 1][cBic] : QString();
            }
        }
        break;
    default:
        break;
    }
}

void NovaFila(tKDPAMPReixa& r, int parFila, const tKDPAMPContextLinies& c)
{
    r[parFila][cUsuari] = c.Usuari;
    // The new row starts with the balance above it, as MouSaldo only adds differences to what a
    // row already holds.
    if (c.Vista == tvAnticips && parFila > 0)
        r[parFila][cPendent] = r[parFila - 1][cPendent];
}

// parText goes in as typed and may come back normalised for the cell to show. False refuses the
// entry, and parMissatge stays 0 when there is no specific message to give.
bool ValidaCella(tKDPAMPReixa& r, int parFila, int parCol, QString& parText, const tKDPAMPContextLinies& c,
                 bool parArrodoniment, int& parMissatge)
{
    parMissatge = 0;
    tKDPAMPFila& f = r[parFila];
    if (parCol > cLinia)
        f[cUsuari] = c.Usuari;
    switch (parCol) {
    case cVenciment: {
        // A date as the date fields take it ("150326" is 15/03/26); one that reads as no date is refused.
        QString t = parText.trimmed();
        // Digits alone get their separators first: "15032026" becomes "15/03/2026".
        if ((t.size() == 6 || t.size() == 8) && std::all_of(t.cbegin(), t.cend(), [](QChar ch) { return ch.isDigit(); }))
            t = t.left(2) + u'/' + t.mid(2, 2) + u'/' + t.mid(4);
        const QDate d = DataCella(t);
        if (!EsBuit(parText) && !d.isValid())
            return false;
        parText = d.isValid() ? Data(d) : QString();
        f[cVenciment] = parText;
        return true;
    }
    case cLinia:
        // A blank number continues from the row above (4 gives 5) and becomes 1 in a grid of one
        // row; in the first of several rows it stays blank.
        if (EsBuit(parText) && parFila > 0)
            parText = QString::number(TextAEnter(r[parFila - 1][cLinia]) + 1);
        else if (EsBuit(parText) && r.size() == 1)
            parText = QStringLiteral("1");
        else if (!EsBuit(parText) && TextAEnter(parText) <= 0)
            return false;
        f[cLinia] = parText.trimmed();
        return true;
    case cRemesa: {
        parText = parText.trimmed().toUpper();
        // In the grid a code beginning "AA" is accepted only on a paid receipt, as at the row check.
        if (!RemesaValida(parText, c.Vista, !Mon(f[cPagat]).isZero())) {
            parMissatge = 41569;
            return false;
        }
        const QString anterior = f[cRemesa].trimmed();
        f[cRemesa] = parText;
        if (c.Vista == tvAnticips && !anterior.isEmpty() && !anterior.startsWith(QLatin1String("00")) &&
            !Mon(f[cImport]).isZero() && parText.startsWith(QLatin1String("00"))) {
            // A cash advance is paid at once.
            const Money abans = Mon(f[cPagat]);
            f[cPagat] = f[cImport];
            MouSaldo(r, parFila, Mon(f[cImport]) - abans);
        }
        return true;
    }
    case cImport: {
        const Money nou = Mon(parText);
        const Money vell = Mon(f[cImport]);
        if (c.Vista == tvNormal) {
            // With 80 paid, lowering the receipt to 50 is refused.
            if (!Mon(f[cPagat]).isZero() && Mon(f[cPagat]) > nou && nou >= Money()) {
                parMissatge = 41081;
                return false;
            }
            f[cImport] = Txt(nou);
            f[cPendent] = Mon(f[cPagat]).isZero() ? Txt(nou) : Txt(Money());
            return true;
        }
        // A row with a payment but no amount is the application of an advance. This is decided on
        // the old amount, before the new one replaces it.
        const bool aplicacio = vell.isZero() && !Mon(f[cPagat]).isZero();
        f[cImport] = Txt(nou);
        if (!aplicacio && !nou.isZero() && f[cRemesa].startsWith(QLatin1String("00"))) {
            // Raising an advance paid at once from 200 to 250 moves the balance by the difference,
            // 50.
            const Money abans = Mon(f[cPagat]);
            f[cPagat] = Txt(nou);
            MouSaldo(r, parFila, nou - abans);
        } else if (!aplicacio && !Mon(f[cPagat]).isZero()) {
            // For other codes, or a zero amount, the payment is withdrawn: the balance falls by it
            // first, since clearing the cell loses the figure.
            MouSaldo(r, parFila, -Mon(f[cPagat]));
            f[cPagat].clear();
        }
        return true;
    }
    case cPagat: {
        const Money pagat = Mon(parText);
        if (c.Vista == tvAnticips) {
            const Money vell = Mon(f[cPagat]);
            f[cPagat] = Txt(pagat);
            // An application lowers the balance; an advance raises it.
            MouSaldo(r, parFila, Mon(f[cImport]).isZero() ? vell - pagat : pagat - vell);
            return true;
        }
        const Money import = Mon(f[cImport]);
        // A payment above the receipt would leave a negative remainder: refused.
        const bool fora = import >= Money() ? (pagat > import || pagat < Money()) : (pagat < import || pagat > Money());
        if (fora) {
            parMissatge = 41081;
            return false;
        }
        f[cPagat] = pagat.isZero() ? Txt(Money()) : Txt(pagat);
        if (!pagat.isZero() && pagat == import) {
            PagaRebut(r, parFila, c);
            return true;
        }
        // A part payment splits the receipt unless the difference is to be rounded off, in which
        // case the row keeps its full amount.
        if (!pagat.isZero() && !parArrodoniment)
            DesdoblaRebut(r, parFila, c);
        // The split inserts a row, which can invalidate f, so the row is fetched again; parFila is
        // now the paid part. The working date goes on after the split, so the remainder keeps the
        // receipt's own due date.
        tKDPAMPFila& g = r[parFila];
        if (!pagat.isZero())
            g[cVenciment] = Data(c.DataTreball);
        g[cPendent] = pagat.isZero() ? g[cImport] : Txt(Money());
        PosaEstat(g);
        return true;
    }
    default:
        f[parCol] = parText;
        return true;
    }
}

void PagaRebut(tKDPAMPReixa& r, int parFila, const tKDPAMPContextLinies& c)
{
    tKDPAMPFila& f = r[parFila];
    f[cVenciment] = Data(c.DataTreball);
    f[cPagat] = f[cImport];
    f[cPendent] = Txt(Money());
    f[cUsuari] = c.Usuari;
    PosaEstat(f);
}

void DesdoblaRebut(tKDPAMPReixa& r, int parFila, const tKDPAMPContextLinies& c)
{
    const int nova = LiniaMaxima(r) + 1;
    tKDPAMPFila copia = r[parFila];
    const Money pagat = Mon(copia[cPagat]);
    copia[cImport] = Txt(pagat);
    copia[cPendent] = Txt(Money());
    copia[cUsuari] = c.Usuari;
    PosaEstat(copia);
    r.insert(parFila, copia);
    tKDPAMPFila& resta = r[parFila + 1];
    resta[cLinia] = QString::number(nova);
    resta[cImport] = Txt(Mon(resta[cImport]) - pagat);
    resta[cPagat].clear();
    resta[cEstat] = DonaTextIdioma(TextResta);
    resta[cStatus].clear();
    resta[cPendent] = resta[cImport];
    resta[cUsuari] = c.Usuari;
    // An "AA" code is valid only with a payment, so the unpaid remainder goes back to "0000".
    if (resta[cRemesa].startsWith(QLatin1String("AA")))
        resta[cRemesa] = QStringLiteral("0000");
}

// Closes a part-paid receipt without splitting it: amount and payment stay as they are and only
// the pending part is dropped.
void Arrodoneix(tKDPAMPReixa& r, int parFila, const tKDPAMPContextLinies& c)
{
    tKDPAMPFila& f = r[parFila];
    f[cVenciment] = Data(c.DataTreball);
    f[cUsuari] = c.Usuari;
    f[cPendent] = Txt(Money());
    f[cEstat] = DonaTextIdioma(TextPagatEnPart);
}

bool AplicaAnticipsARebut(tKDPAMPReixa& r, int parFila, Money parSaldo, const tKDPAMPContextLinies& c)
{
    if (parSaldo <= Money() || parFila < 0 || parFila >= r.size())
        return false;
    tKDPAMPFila& f = r[parFila];
    const Money import = Mon(f[cImport]);
    // Takes the smaller of amount and balance: a receipt of 100 against a balance of 60 pays 60
    // and leaves a new row of 40. The balance is passed by value and is not reduced here.
    const Money pagat = import < parSaldo ? import : parSaldo;
    f[cPagat] = Txt(pagat);
    f[cVenciment] = Data(c.DataTreball);
    f[cRemesa] = QStringLiteral("AAAA");
    f[cUsuari] = c.Usuari;
    if (pagat != import)
        DesdoblaRebut(r, parFila, c);
    tKDPAMPFila& g = r[parFila];
    g[cPendent] = Txt(Money());
    g[cRemesa] = QStringLiteral("AAAA");
    PosaEstat(g);
    return true;
}

void PagaAnticip(tKDPAMPReixa& r, int parFila, const tKDPAMPContextLinies& c)
{
    tKDPAMPFila& f = r[parFila];
    // An advance with a payment is left alone; otherwise a second call would add its amount to the
    // balance again.
    if (!Mon(f[cPagat]).isZero())
        return;
    f[cVenciment] = Data(c.DataTreball);
    f[cPagat] = f[cImport];
    f[cEstat] = DonaTextIdioma(TextPagat);
    f[cUsuari] = c.Usuari;
    MouSaldo(r, parFila, Mon(f[cImport]));
}

void RetornaAnticip(tKDPAMPReixa& r, int parFila, const tKDPAMPContextLinies& c)
{
    tKDPAMPFila& f = r[parFila];
    // Kept before the cell is set to zero, because the balance must fall by exactly this figure.
    const Money pagat = Mon(f[cPagat]);
    if (pagat.isZero())
        return;
    f[cVenciment] = Data(c.DataTreball);
    f[cPagat] = Txt(Money());
    f[cEstat] = DonaTextIdioma(TextRetornat);
    f[cUsuari] = c.Usuari;
    MouSaldo(r, parFila, -pagat);
}

// Gives the row whatever the other rows leave of the invoice total: 500 with others of 200 and 120
// gives 180. When nothing is left it returns false and the row is unchanged.
bool AjustaAFactura(tKDPAMPReixa& r, int parFila, Money parTotalFactura)
{
    Money altres;
    for (int i = 0; i < r.size(); ++i)
        if (i != parFila)
            altres += Mon(r[i][cImport]);
    const Money nou = parTotalFactura - altres;
    if (nou.isZero())
        return false;
    tKDPAMPFila& f = r[parFila];
    f[cImport] = Txt(nou);
    f[cPendent] = Txt(nou - Mon(f[cPagat]));
    return true;
}

// In the normal view a, b and c are the amounts, payments and pending parts. In the advances view
// a is what was paid on advances, b what was applied and c the balance: advances of 300 and 200
// with an application of 120 give 500, 120 and 380.
void Sumes(const tKDPAMPReixa& r, tKDPAMPTipusVista parVista, Money& a, Money& b, Money& c)
{
    a = b = c = Money();
    for (const tKDPAMPFila& f : r) {
        const Money import = Mon(f[cImport]);
        const Money pagat = Mon(f[cPagat]);
        if (parVista == tvNormal) {
            a = ArrodoneixA2Decimals(a + import);
            b = ArrodoneixA2Decimals(b + pagat);
            c = ArrodoneixA2Decimals(c + Mon(f[cPendent]));
        } else if (!import.isZero()) {
            a = ArrodoneixA2Decimals(a + pagat);
        } else {
            b = ArrodoneixA2Decimals(b + pagat);
        }
    }
    if (parVista == tvAnticips)
        c = a - b;
}

bool RebutCopiatValid(const QStringList& c)
{
    static const QRegularExpression linia(QStringLiteral("^[0-9]{1,6}$"));
    static const QRegularExpression iban(QStringLiteral("^[A-Z0-9 ]{0,34}$"));
    static const QRegularExpression bic(QStringLiteral("^[A-Z0-9]{0,11}$"));
    // Thousands points and a decimal comma with up to four decimals, such as "-1.234,56"; blank
    // also passes.
    static const QRegularExpression import(QStringLiteral("^-?[0-9.]{0,15}(,[0-9]{0,4})?$"));
    if (c.size() != NombreColumnes)
        return false;
    if (!linia.match(c[cLinia].trimmed()).hasMatch() || TextAEnter(c[cLinia]) <= 0)
        return false;
    if (!EsBuit(c[cVenciment]) && !DataCella(c[cVenciment]).isValid())
        return false;
    const QString codi = c[cRemesa].trimmed();
    if (!RemesaValida(codi, tvNormal, true) && !codi.isEmpty())
        return false;
    if (!iban.match(c[cIban].trimmed()).hasMatch() || !bic.match(c[cBic].trimmed()).hasMatch())
        return false;
    for (int k : {int(cImport), int(cPagat), int(cPendent)})
        if (!import.match(c[k].trimmed()).hasMatch())
            return false;
    const QString marca = c[cStatus].trimmed();
    return marca.isEmpty() || marca == QLatin1String("0") || marca == QLatin1String("1");
}

int EnganxaRebuts(tKDPAMPReixa& r, int parFila, const QList<QStringList>& parCarregades,
                  const tKDPAMPContextLinies& c)
{
    // Every row is checked before the first insertion, so one bad row returns -1 with the grid
    // untouched.
    for (const QStringList& l : parCarregades)
        if (!RebutCopiatValid(l))
            return -1;
    int fila = std::clamp(parFila, 0, int(r.size()));
    int linia = LiniaMaxima(r);
    tKDPAMP_B b;
    b.AssignarBackEndVista(c.Vista);
    for (const QStringList& l : parCarregades) {
        tKDPAMPFila f = FilaBuidaPAMP();
        for (int k : {int(cVenciment), int(cRemesa), int(cIban), int(cBic), int(cImport), int(cPagat), int(cStatus),
                      int(cPendent)})
            f[k] = l[k].trimmed();
        // Pasted rows are numbered after the highest line present, whatever number they carried,
        // so they repeat none: two rows pasted where 4 is the highest become 5 and 6.
        f[cLinia] = QString::number(++linia);
        f[cUsuari] = c.Usuari;
        r.insert(fila++, f);
    }
    // States again, and the running balance in the advances view.
    tKDPAMPReixa copia = r;
    b.RecalculaEstatsiPendents(copia);
    for (int i = 0; i < r.size(); ++i) {
        r[i][cEstat] = copia[i][cEstat];
        if (c.Vista == tvAnticips)
            r[i][cPendent] = copia[i][cPendent];
    }
    return fila;
}

}  // namespace kdpamplinies
