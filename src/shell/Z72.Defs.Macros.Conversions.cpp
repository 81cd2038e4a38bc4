// Keyboard and mouse macros: the key table and the conversions between text, events and what the
// database stores.
#include "Z72.Defs.Macros.h"

#include "Z72.Defs.Macros.Intern.h"

using namespace Z72MacrosIntern;

// --- Key table ---

const QList<tZ72TeclaMacro>& TaulaTeclesMacro()
{
    // Built at the first call and constant afterwards, so pointers to its keys stay valid until
    // the program ends.
    static const QList<tZ72TeclaMacro> taula = ConstrueixTaula();
    return taula;
}

// The low byte of parParamL is the virtual key and the next one the scan code; an exact match
// wins, then the first key with that scan code and extended flag, then the first with that virtual
// key. 0x1C0D gives ENTER, or KPENTER when extended.
const tZ72TeclaMacro* TeclaDeParam(quint32 parParamL, bool parEstesa)
{
    const quint8 vk = quint8(parParamL & 0xFF);
    const quint8 scan = quint8((parParamL >> 8) & 0xFF);
    const tZ72TeclaMacro* perScan = nullptr;
    const tZ72TeclaMacro* perVK = nullptr;
    for (const tZ72TeclaMacro& t : TaulaTeclesMacro()) {
        if (t.Scan == scan && t.Estesa == parEstesa) {
            if (t.VK == vk)
                return &t;
            if (!perScan)
                perScan = &t;
        }
        if (t.VK == vk && !perVK)
            perVK = &t;
    }
    if (scan == 0 && perVK)
        return perVK;
    return perScan ? perScan : perVK;
}

// --- Conversions ---

tZ72EventsMacro EventsDeText(const QString& parText)
{
    // One closing underscore is dropped before the last character is determined: "12*_" becomes
    // "12*", whose final asterisk is typed as ENTER. In "*1" the asterisk is an ordinary
    // character.
    QString text = parText.trimmed();
    if (text.endsWith(u'_'))
        text.chop(1);
    tEscriptor s;
    // The result is ignored: a character the layout can't type is left out and the rest goes on.
    for (qsizetype i = 0; i < text.size(); ++i)
        s.Caracter(text.at(i), i == text.size() - 1);
    // A Shift the user holds stays held after the text.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
        s.Prem(TeclaPerNom("LEFTSHIFT"));
    return s.Events;
}

// Writes one [message,paramL,paramH,time] group per event, joined by commas, the form
// EventsDeTextBD reads. Events with message 0 are skipped.
QString TextBDDeEvents(const tZ72EventsMacro& parEvents)
{
    QStringList grups;
    grups.reserve(parEvents.size());
    for (const tZ72EventMacro& ev : parEvents)
        if (ev.message != 0)
            grups << QStringLiteral("[%1,%2,%3,%4]").arg(ev.message).arg(ev.paramL).arg(ev.paramH).arg(ev.time);
    return grups.join(u',');
}

tZ72EventsMacro EventsDeTextBD(const QString& parText)
{
    tZ72EventsMacro events;
    // The replay begins by releasing the left Shift, in case it is down when the macro starts.
    events.append({MacroTeclaDeixada, MacroParamMajEsquerra, 1, 0, 0});
    QStringView resta(parText);
    for (;;) {
        const qsizetype fi = resta.indexOf(u']');
        if (fi < 0)
            break;
        const QStringView grup = resta.left(fi);
        // Skips the bracket and the comma after it: in "[1,2,3,4],[5,6,7,8]" the bracket is at 8
        // and the rest starts at 10. After the last group nothing is left and the loop ends.
        resta = fi + 2 <= resta.size() ? resta.mid(fi + 2) : QStringView();
        const qsizetype obert = grup.indexOf(u'[');
        if (obert < 0)
            continue;
        const auto parts = grup.mid(obert + 1).split(u',');
        if (parts.size() < 4)
            continue;
        quint32 valors[4] = {};
        bool bo = true;
        for (int i = 0; i < 4 && bo; ++i) {
            const qlonglong v = parts.at(i).trimmed().toLongLong(&bo);
            // A value that isn't a number or doesn't fit 32 unsigned bits, such as -1 or
            // 4294967296, discards its whole group; the other groups are still read.
            bo = bo && v >= 0 && v <= 0xFFFFFFFFLL;
            valors[i] = quint32(v);
        }
        if (bo)
            events.append({valors[0], valors[1], valors[2], valors[3], 0});
    }
    // Only the added Shift release is there, so the answer is empty and no replay starts.
    if (events.size() == 1)
        return {};
    // The stop keys were held at the end of the recording: the replay releases them instead.
    const tZ72EventMacro ctrl{MacroTeclaDeixada, MacroParamCtrl, 29, events.last().time, 0};
    const tZ72EventMacro alt{MacroTeclaSistemaDeixada, MacroParamAlt, 1, events.last().time, 0};
    // Ten stored groups make eleven events, and those at 9 and 10 become the releases. With a
    // single stored group, it is replaced by the Ctrl release and the Alt one is appended.
    if (events.size() >= 3) {
        events[events.size() - 2] = ctrl;
        events[events.size() - 1] = alt;
    } else {
        events[1] = ctrl;
        events.append(alt);
    }
    return events;
}

QString TextDeEvents(const tZ72EventsMacro& parEvents)
{
    // Releases pass through the keyboard state too, or a Shift would stay held for the rest of the
    // text; only presses add characters.
    tEstatTeclat teclat;
    QString text;
    for (const tZ72EventMacro& ev : parEvents) {
        if (!EsTecla(ev.message) && !EsTeclaSistema(ev.message))
            continue;
        const tZ72TeclaMacro* t = TeclaDeParam(ev.paramL, (ev.paramH & MacroTeclaEstesa) != 0);
        if (!t)
            continue;
        int qtKey = 0;
        const bool premuda = ev.message == MacroTeclaPremuda || ev.message == MacroTeclaSistemaPremuda;
        const QString t1 = teclat.Tecla(*t, premuda, qtKey);
        if (premuda)
            text += t1;
    }
    return text;
}
