/*
 * Splits an invoice total into due dates and amounts according to a payment code. One running day,
 * month and year is moved from instalment to instalment, so each date starts from the previous one
 * after its pay-day adjustment. Entries falling in the holiday period are marked with an asterisk
 * while the lists are built, and a last pass removes them and carries their amounts forward.
 */
#include "KD.Defs.FormaPagament.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Util.Text.h"

#include <tuple>

namespace {

void SeguentMes(int& mes, int& any)
{
    if (++mes > 12) {
        mes = 1;
        ++any;
    }
}

// Brings a month moved by whole months (either way) back into 1..12, carrying into the year.
void NormalitzaMes(int& mes, int& any)
{
    while (mes > 12) {
        mes -= 12;
        ++any;
    }
    while (mes < 1) {
        mes += 12;
        --any;
    }
}

QString TextData(int dia, int mes, int any)
{
    return QString::number(dia) + u'/' + QString::number(mes) + u'/' + QString::number(any);
}

// Both ends count as holiday; if either date is invalid there is no holiday.
bool DinsVacances(const QDate& data, const QDate& inici, const QDate& fi)
{
    return inici.isValid() && fi.isValid() && inici <= data && fi >= data;
}

}  // namespace

bool AjustaDiaPagament(int parDiaA, int parDiaB, int& parDia, int& parMes, int& parAny)
{
    // With pay days 10 and 25, day 5 becomes 10, day 17 becomes 25, and day 28 becomes 10 of the
    // next month. A zero parDiaA means no pay days, and only the validity of the date is ensured.
    if (parDiaA != 0) {
        if (parDia <= parDiaA) {
            parDia = parDiaA;
        } else if (parDia <= parDiaB) {
            parDia = parDiaB;
        } else {
            parDia = parDiaA;
            SeguentMes(parMes, parAny);
        }
    }
    // The month must be in range before the loop, since no day is valid in month 14 and the loop
    // would lose the extra months. 31 April then becomes 1 May.
    NormalitzaMes(parMes, parAny);
    while (!QDate::isValid(parAny, parMes, parDia)) {
        if (++parDia > 31) {
            parDia = 1;
            SeguentMes(parMes, parAny);
        }
    }
    return true;
}

void CalculaVencimentsFormaPagament(const QString& parCodi, int parDiaA, int parDiaB, Money parTotal,
                                    Money parPagatAlComptat, const QDate& parDataFactura,
                                    const QDate& parDataSegona, const QDate& parIniciVacances,
                                    const QDate& parFiVacances, QStringList& parImports, QStringList& parDates)
{
    Q_UNUSED(parDataSegona);
    // The lists may already hold entries of the caller; the holiday pass starts here and leaves
    // those alone.
    const int primera = int(parImports.size());
    int n = TextAEnter(parCodi.mid(0, 2));
    const int ddd = TextAEnter(parCodi.mid(2, 3));
    int dia = parDataFactura.day(), mes = parDataFactura.month(), any = parDataFactura.year();
    int p = 0;
    Money total = parTotal;
    auto afegeix = [&](Money import) {
        const QDate data(any, mes, dia);
        parImports << MonedaAText(import);
        parDates << (DinsVacances(data, parIniciVacances, parFiVacances) ? u'*' + TextData(dia, mes, any)
                                                                          : TextData(dia, mes, any));
    };
    const bool comptat = parCodi == QLatin1String("0000000") || parCodi == QLatin1String("0100000");
    // Amount paid at once.
    if (ddd == 0 && !parPagatAlComptat.isZero() && !parCodi.trimmed().isEmpty()) {
        // "0000000" keeps the invoice date itself, while other codes move the immediate payment to
        // a pay day. The payment then counts as the first instalment, hence p = 1.
        if (parCodi != QLatin1String("0000000"))
            AjustaDiaPagament(parDiaA, parDiaB, dia, mes, any);
        afegeix(parPagatAlComptat);
        total = ArrodoneixA2Decimals(total - parPagatAlComptat);
        p = 1;
    }
    // Cash remainder.
    if (comptat && !parPagatAlComptat.isZero() && !total.isZero())
        afegeix(total);
    // Instalment amount and interval.
    const Money q = n == p ? Money() : ArrodoneixA2Decimals(DivideixMoneda(total, Money::fromInteger(n - p)));
    int ii = TextAEnter(parCodi.right(2));
    if (ii <= 12 && n > 1)
        ii *= 30;
    // The rounding difference goes to the last instalment: 100.00 in three gives 33.33, 33.33 and
    // 33.34.
    const Money r = ArrodoneixA2Decimals(total - q * qint64(n - p));
    if (parCodi.trimmed().isEmpty()) {
        AjustaDiaPagament(parDiaA, parDiaB, dia, mes, any);
        // A blank code skips the immediate payment above, so the collected amount is subtracted
        // here and a single entry remains.
        afegeix(ArrodoneixA2Decimals(total - parPagatAlComptat));
    } else {
        if (n == 0)
            n = 1;
        for (int i = p + 1; i <= n; ++i) {
            if (i == 1 && ddd != 0) {
                // 60 days from 15 January give 15 March by moving two months, whereas 45 days are
                // counted on the calendar.
                if (ddd % 30 == 0) {
                    // Whole months (a negative count goes back, and is caught below).
                    mes += ddd / 30;
                    NormalitzaMes(mes, any);
                } else {
                    const QDate d = QDate(any, mes, dia).addDays(ddd);
                    dia = d.day();
                    mes = d.month();
                    any = d.year();
                }
            }
            // Intervals use months of 30 days: day 20 plus 45 is 65, which becomes day 5 two
            // months later.
            if (ii != 0 && n > 1) {
                if (i > 1)
                    dia += ii;
                while (dia > 30) {
                    dia -= 30;
                    ++mes;
                }
                while (dia < 1) {
                    dia += 30;
                    --mes;
                }
            }
            // The comparison below goes year, month, day, so a month outside 1 to 12 would give a
            // wrong answer.
            NormalitzaMes(mes, any);
            // A negative day count or interval (a code that could only come from stored or
            // imported data) never puts a due date before the invoice: it falls on its date.
            if (std::tie(any, mes, dia) < std::make_tuple(parDataFactura.year(), parDataFactura.month(),
                                                          parDataFactura.day())) {
                dia = parDataFactura.day();
                mes = parDataFactura.month();
                any = parDataFactura.year();
            }
            AjustaDiaPagament(parDiaA, parDiaB, dia, mes, any);
            afegeix(i == n ? ArrodoneixA2Decimals(q + r) : q);
        }
    }
    // Holidays: a due date inside the period joins the next one outside it.
    Money arrossega;
    for (int i = primera; i < parDates.size();) {
        if (parDates.at(i).startsWith(u'*')) {
            // The index does not advance after a removal, because the next entry has moved into
            // this position. Several holiday amounts add up until a date outside the period takes
            // them.
            arrossega += TextAMoneda(parImports.at(i));
            parDates.removeAt(i);
            parImports.removeAt(i);
            continue;
        }
        if (!arrossega.isZero()) {
            parImports[i] = MonedaAText(TextAMoneda(parImports.at(i)) + arrossega);
            arrossega = Money();
        }
        ++i;
    }
    // No later due date was left to take the amount, so it gets its own entry on the day after the
    // holidays, moved to a pay day. A marked entry requires valid holiday dates, so parFiVacances
    // is valid here.
    if (!arrossega.isZero()) {
        const QDate seguent = parFiVacances.addDays(1);
        dia = seguent.day();
        mes = seguent.month();
        any = seguent.year();
        AjustaDiaPagament(parDiaA, parDiaB, dia, mes, any);
        parImports << MonedaAText(arrossega);
        parDates << TextData(dia, mes, any);
    }
}
