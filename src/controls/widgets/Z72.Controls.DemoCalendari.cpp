/*
 * Builds a page with a month calendar decorated through a callback, a month-only calendar and two
 * date edits that open the date picker. Everything is positioned from the current date and from
 * the calendars' own sizes, read while the page is built. The edits share one helper that wires
 * their button and keys to the picker. The second edit also has a callback that finds the current
 * picker window and narrows the choice in it.
 */
#include "Z72.Controls.DemoCalendari.h"

#include "Z72.Controls.Calendari.h"
#include "Z72.Controls.DemoSuport.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SeleccioData.h"
#include "Z72.Util.Dates.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

namespace {

// TColor holds blue, green and red from high to low byte: 0x000080FF is red 255, green 128, blue
// 0, an orange.
constexpr TColor kVerd = 0x00208020u;
constexpr TColor kBlau = 0x00C06020u;
constexpr TColor kTaronja = 0x000080FFu;

// A date edit whose inner button, "+" and Down open the date picker.
tZ72Edit* campData(QWidget* pare, const QString& valor, int x, int y)
{
    auto* e = new tZ72Edit(pare);
    e->SetTipus(tData);
    e->SetTipusBoto(TbDesplegaCalendari);
    e->setGeometry(x, y, 110, 23);
    e->SetTextSenseFormat(valor);
    e->OnPulsaBusca = [](tZ72Edit* s) { TZ72FinestraCalendari::MostraCalendariPerEdit(s); };
    e->OnKeyDown = [](tZ72Edit* s, QKeyEvent* k) {
        // Plus opens the picker with any modifiers, as many layouts need Shift to type it. Down
        // must come alone, so Alt+Down falls through and returns false.
        if (k->key() == Qt::Key_Plus || (k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier)) {
            TZ72FinestraCalendari::MostraCalendariPerEdit(s);
            return true;
        }
        return false;
    };
    return e;
}

}  // namespace

QWidget* CreaPaginaDemoCalendari(QWidget* parent)
{
    auto* pagina = new QWidget(parent);
    pagina->setObjectName(QStringLiteral("PaginaDemoCalendari"));
    const QDate avui = QDate::currentDate();
    const int any = avui.year();
    const int mes = avui.month();

    // A month with bookings as bands: a stay of several days, a hatched one and an outlined one.
    EtiquetaDemo(pagina, QStringLiteral("Reservas del mes"), 10, 8);
    auto* reserves = new tZ72Calendari(pagina);
    reserves->move(10, 30);
    reserves->SetShowNumWeek(true);
    reserves->SetShowCancel(true);
    // Holidays are given under the fixed year 2000, whereas the blocked day below belongs to the
    // current year and month.
    reserves->DatesFestives = {QDate(2000, 1, 1), QDate(2000, 1, 6), QDate(2000, 5, 1), QDate(2000, 8, 15),
                               QDate(2000, 10, 12), QDate(2000, 12, 25)};
    reserves->DatesBloquejades = {QDate(any, mes, 12)};
    // Styles and colours are returned through the references, and a day in no range leaves them
    // untouched. A band needs a start, middle and end piece: day 3 gets Inici, 4 to 6 Segueix, 7
    // Fi. Days 25 to 27 use the lower pair, the rest the upper one. The month is not looked at, so
    // the same day numbers are marked in whichever month asks.
    reserves->OnObteColorFons = [](tZ72Calendari*, int dia, TZ61TipusTramat& sup, TZ61TipusTramat& inf,
                                   TColor& colorSup, TColor& colorInf) {
        if (dia >= 3 && dia <= 7) {
            sup = dia == 3 ? tZ19ttCale_Inici : dia == 7 ? tZ19ttCale_Fi : tZ19ttCale_Segueix;
            colorSup = kVerd;
        } else if (dia >= 16 && dia <= 18) {
            sup = dia == 16 ? tZ19ttCale_Inici_Ratllat : dia == 18 ? tZ19ttCale_Fi_Ratllat : tZ19ttCale_Segueix_Ratllat;
            colorSup = kBlau;
        } else if (dia == 22) {
            sup = tZ19ttCale_1EleSol_Voltant;
            colorSup = kTaronja;
        } else if (dia >= 25 && dia <= 27) {
            inf = dia == 25 ? tZ19ttCale_Inici : dia == 27 ? tZ19ttCale_Fi : tZ19ttCale_Segueix;
            colorInf = kTaronja;
        }
    };
    // From the 29th onwards the 28th is selected instead of today.
    reserves->SetDate(QDate(any, mes, std::min(avui.day(), 28)));

    // Only the months, as the month selector shows them.
    EtiquetaDemo(pagina, QStringLiteral("Solo meses"), 330, 8);
    auto* mesos = new tZ72Calendari(pagina);
    mesos->move(330, 30);
    mesos->SetOnlyMonth(true);
    mesos->SetDate(QDate(any, mes, 1));

    // Date edits that open the picker; the second one's owner limits the choice.
    const int y = 30 + reserves->height() + 20;
    EtiquetaDemo(pagina, QStringLiteral("Fecha"), 10, y + 4);
    campData(pagina, FormataDataCurta(avui), 130, y);
    EtiquetaDemo(pagina, QStringLiteral("Fecha limitada"), 10, y + 34);
    auto* limitat = campData(pagina, FormataDataCurta(avui), 130, y + 30);
    limitat->OnMostraCalendari = [](tZ72Edit*) {
        TZ72FinestraCalendari* f = TZ72FinestraCalendari::FinestraActual();
        if (!f)
            return;
        // Today is read again on each call, not captured from the page, so the limits follow the
        // clock while the page stays open. On the 15th of a 31-day month the range runs from the
        // 5th to the 4th of the next month, with the 17th and 18th blocked.
        const QDate avui = QDate::currentDate();
        f->SetDataMin(avui.addDays(-10));
        f->SetDataMax(avui.addDays(20));
        // The picker takes blocked days as text, unlike the month calendar above, which takes
        // QDate values.
        f->DatesBloquejades = {FormataDataAAAAMMDD(avui.addDays(2)), FormataDataAAAAMMDD(avui.addDays(3))};
    };
    auto* obre = new QPushButton(QStringLiteral("Calendario..."), pagina);
    obre->setGeometry(250, y + 30, 110, 25);
    QObject::connect(obre, &QPushButton::clicked, pagina,
                     [limitat] { TZ72FinestraCalendari::MostraCalendariPerEdit(limitat); });

    // The last row starts at y + 30 and its button is 25 high, ending at y + 55, which leaves 15
    // pixels below.
    pagina->resize(std::max(330 + mesos->width() + 10, 520), y + 70);
    return pagina;
}
