/*
 * Turns the agenda's company settings into slot numbers, weekday counts and captions, maps task
 * letters to kinds and colours, and keeps two filters per user. Times of day pass through
 * HoraAFranjaCRM, where -1 means unset, and DonaHorariTextCRM combines four of them into a working
 * day. The filters are small XML documents that LlegeixContingut and GravaContingut read and write
 * in the same layout; the public functions add just the identifier, the element name and the text
 * form.
 */
#include "KD.Operacions.Contactes.Comu.h"

#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"

#include <QDomDocument>
#include <memory>

namespace {

// Loading, storing and deleting all pass this same scope, so they address the same stored
// document.
constexpr quint8 kAmbitUsuari = 2;
// Zero-padded to a fixed width so that comparing the texts orders them as numbers: "000002" is
// later than "000001" and is refused on reading.
const QString kVersio = QStringLiteral("000001");

// An unreadable or blank group counts as 0, so "09" followed by blank minutes reads as 09:00.
int NumeroGrup(const QString& parText)
{
    bool ok = false;
    const int n = parText.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The content of a stored filter, or empty when the document is missing or not ours.
QString LlegeixContingut(tZ72DadesDeThread& parThread, const char* parIdent, const QString& parUsuari,
                         const QString& parElement)
{
    std::unique_ptr<QDomDocument> doc;
    if (!LlegeixConfiguracioXML(kAmbitUsuari, QLatin1String(parIdent), parUsuari, &parThread, doc) || !doc)
        return {};
    if (doc->toString().trimmed().isEmpty())
        return {};
    QDomElement arrel;
    // The root is searched among the top-level nodes because an XML declaration or a comment may
    // stand before it.
    for (QDomNode n = doc->firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isElement() && n.nodeName() == QLatin1String("dlgcfg")) {
            arrel = n.toElement();
            break;
        }
    if (arrel.isNull())
        return {};
    const QDomElement versio = arrel.firstChildElement(QStringLiteral("version"));
    if (versio.isNull() || versio.text().trimmed().isEmpty() || versio.text() > kVersio)
        return {};
    const QDomElement contingut = arrel.firstChildElement(parElement);
    if (contingut.isNull() || contingut.text().trimmed().isEmpty())
        return {};
    return contingut.text();
}

// Writes the root "dlgcfg" with a "version" child and the content element, which is the structure
// LlegeixContingut looks for; a change here needs the same change there.
void GravaContingut(tZ72DadesDeThread& parThread, const char* parIdent, const QString& parUsuari,
                    const QString& parElement, const QString& parText)
{
    QDomDocument doc;
    PreparaDocumentXML(doc);
    QDomElement arrel = doc.createElement(QStringLiteral("dlgcfg"));
    doc.appendChild(arrel);
    QDomElement versio = doc.createElement(QStringLiteral("version"));
    versio.appendChild(doc.createTextNode(kVersio));
    arrel.appendChild(versio);
    QDomElement contingut = doc.createElement(parElement);
    contingut.appendChild(doc.createTextNode(parText));
    arrel.appendChild(contingut);
    GravaConfiguracioXML(kAmbitUsuari, QLatin1String(parIdent), parUsuari, &parThread, doc);
}

}  // namespace

int DonaIntervalCRM(tZ72DadesDeThread& parThread)
{
    // Text that is blank or not a number converts to 0 and so gives 5 minutes, not the default of
    // 30.
    switch (parThread.ValorINI(QStringLiteral("I_CRM_INT")).toInt()) {
    case 0: return 5;
    case 1: return 10;
    case 2: return 15;
    case 4: return 60;
    default: return 30;
    }
}

int DonaDiesSetmanaCRM(tZ72DadesDeThread& parThread)
{
    // Sunday is tested first: Sunday hours give seven days even when Saturday has none.
    if (!parThread.ValorINI(QStringLiteral("I_CRM_H_D")).toString().trimmed().isEmpty())
        return 7;
    if (!parThread.ValorINI(QStringLiteral("I_CRM_H_S")).toString().trimmed().isEmpty())
        return 6;
    return 5;
}

QDate DonaIniciSetmanaCRM(const QDate& parData)
{
    // Qt numbers the days from Monday 1 to Sunday 7, so a Wednesday (3) goes back two days. An
    // invalid date is returned unchanged.
    return parData.isValid() ? parData.addDays(1 - parData.dayOfWeek()) : parData;
}

int HoraAFranjaCRM(const QString& parHora, bool parArrodoneixAmunt, int parInterval)
{
    // Blank must give -1 and not 0, because slot 0 is a real one that starts at midnight.
    if (parHora.trimmed().isEmpty() || parInterval <= 0)
        return -1;
    // With 30-minute slots "0915" is 555 minutes: slot 18 rounded down, 19 rounded up. "0900" is
    // slot 18 either way.
    const int minuts = NumeroGrup(parHora.left(2)) * 60 + NumeroGrup(parHora.mid(2, 2));
    return parArrodoneixAmunt ? (minuts + parInterval - 1) / parInterval : minuts / parInterval;
}

int HoraAFranjaCRM(const QString& parHora, bool parArrodoneixAmunt, tZ72DadesDeThread& parThread)
{
    return HoraAFranjaCRM(parHora, parArrodoneixAmunt, DonaIntervalCRM(parThread));
}

bool EsFranjaDefinida(int parFranja) { return parFranja >= 0; }

tKDHorariDiaCRM DonaHorariTextCRM(const QString& parHores, int parInterval)
{
    tKDHorariDiaCRM h;
    if (parHores.trimmed().isEmpty())
        return h;
    // The text holds four "hhmm" groups: morning start and end, afternoon start and end. Starts
    // round down and ends round up, so partly worked slots are included and an end is the first
    // slot past the stretch. With 30-minute slots "0900130015001800" gives 18, 26, 30 and 36.
    int a = HoraAFranjaCRM(parHores.mid(0, 4), false, parInterval);
    int b = HoraAFranjaCRM(parHores.mid(4, 4), true, parInterval);
    int c = HoraAFranjaCRM(parHores.mid(8, 4), false, parInterval);
    int e = HoraAFranjaCRM(parHores.mid(12, 4), true, parInterval);
    // One stretch from the morning start to the afternoon end.
    if (a >= 0 && e >= 0 && b < 0 && c < 0) {
        h.Primera = a;
        h.Darrera = e;
        return h;
    }
    // A start without its end, or an end without its start, is dropped as a pair. This must follow
    // the single-stretch case above, which has just such half pairs.
    if ((a >= 0) != (b >= 0))
        a = b = -1;
    if ((c >= 0) != (e >= 0))
        c = e = -1;
    if (a >= 0 && c >= 0) {
        h = {a, b, c, e};
    } else if (a >= 0) {
        // A lone stretch, morning or afternoon, goes into Primera and Darrera; the two middle
        // fields stay at -1, which marks a day without a break.
        h.Primera = a;
        h.Darrera = b;
    } else if (c >= 0) {
        h.Primera = c;
        h.Darrera = e;
    }
    return h;
}

tKDHorariDiaCRM DonaHorariDiaCRM(tZ72DadesDeThread& parThread, const QDate& parData)
{
    // Indexed by Qt's weekday less one, so the order from Monday to Sunday matters: a Wednesday
    // reads I_CRM_H_X.
    static const char* const lletres[] = {"L", "M", "X", "J", "V", "S", "D"};
    if (!parData.isValid())
        return {};
    const QString camp = QStringLiteral("I_CRM_H_") + QLatin1String(lletres[parData.dayOfWeek() - 1]);
    return DonaHorariTextCRM(parThread.ValorINI(camp).toString(), DonaIntervalCRM(parThread));
}

quint32 DonaColorTascaCRM(int parTipus)
{
    // Red is in the low byte here, so 0xFF is red and 0xFF0000 is blue, the reverse of the order
    // ColorPaletaXLS uses.
    switch (parTipus) {
    case ttarea_Desplazamiento: return 0x2953;
    case ttarea_Visita: return 0xFF;
    case ttarea_Telefono: return 0x8000;
    case ttarea_Correo:
    case ttarea_Correspondencia: return 0xFF0000;
    case ttarea_Definible1: return 0;
    case ttarea_Definible2: return 0x808000;
    case ttarea_Definible3: return 0x40;
    case ttarea_Otras_Tareas: return 0x800080;
    default: return 0x8080;
    }
}

tCRMtareas DonaTipusTascaCRM(const QString& parLletra)
{
    // Empty text, unknown letters and the "A" that LletresTasquesCRM allows all give
    // ttarea_Ausente, so the result does not tell them apart.
    if (parLletra.isEmpty())
        return ttarea_Ausente;
    switch (parLletra.at(0).unicode()) {
    case 'D': return ttarea_Desplazamiento;
    case 'V': return ttarea_Visita;
    case 'T': return ttarea_Telefono;
    case 'C': return ttarea_Correo;
    case 'O': return ttarea_Correspondencia;
    case '1': return ttarea_Definible1;
    case '2': return ttarea_Definible2;
    case '3': return ttarea_Definible3;
    case 'R': return ttarea_Otras_Tareas;
    default: return ttarea_Ausente;
    }
}

QString CarregaTasquesDefiniblesCRM(tZ72DadesDeThread& parThread, QStringList& parNoms)
{
    // The captions and the digits returned run in parallel. With captions set for kinds 1 and 3,
    // parNoms has two entries and the answer is "13", so the second caption belongs to kind 3.
    parNoms.clear();
    QString digits;
    for (int i = 1; i <= 3; ++i) {
        QString nom = parThread.ValorINI(QStringLiteral("I_CRM_TA%1").arg(i)).toString();
        // A fixed-width column comes back padded on some engines: the padding is not the caption's.
        while (nom.endsWith(u' '))
            nom.chop(1);
        if (nom.trimmed().isEmpty())
            continue;
        parNoms << nom;
        digits += QString::number(i);
    }
    return digits;
}

QString NetejaFiltreTasquesCRM(const QString& parFiltre)
{
    // "VVxT" becomes "VT"; lower-case letters are dropped too, as the comparison is
    // case-sensitive.
    QString r;
    for (const QChar c : parFiltre)
        if (LletresTasquesCRM.contains(c) && !r.contains(c))
            r += c;
    return r;
}

void FiltreUsuarisCRM(tZ72DadesDeThread& parThread, const QString& parUsuari, QStringList& parLlista)
{
    parLlista.clear();
    QString text = LlegeixContingut(parThread, IdentFiltreUsuarisCRM, parUsuari, QStringLiteral("FILTRO_USUARIOS"));
    // Each code is followed by a bar; a last part without its bar is not taken.
    qsizetype barra;
    // "01|02|03" gives 01 and 02. Each pass removes at least the bar, so the loop ends; blanks
    // after a bar are trimmed and the text still to be read is cut at 10000 characters.
    while ((barra = text.indexOf(u'|')) >= 0) {
        const QString codi = text.left(barra);
        if (!codi.trimmed().isEmpty())
            parLlista << codi;
        text = text.mid(barra + 1).trimmed().left(10000);
    }
}

void GravaFiltreUsuarisCRM(tZ72DadesDeThread& parThread, const QString& parUsuari, const QStringList& parLlista)
{
    // The bar also follows the last code, since the reader drops a part that has none. An empty
    // list stores empty text, which reads back as no filter.
    QString text;
    for (const QString& codi : parLlista)
        text += codi + QLatin1Char('|');
    GravaContingut(parThread, IdentFiltreUsuarisCRM, parUsuari, QStringLiteral("FILTRO_USUARIOS"), text);
}

void EsborraFiltreUsuarisCRM(tZ72DadesDeThread& parThread, const QString& parUsuari)
{
    EsborraConfiguracio(kAmbitUsuari, QLatin1String(IdentFiltreUsuarisCRM), parUsuari, &parThread);
}

QString FiltreTasquesCRM(tZ72DadesDeThread& parThread, const QString& parUsuari)
{
    // Only task letters reach the planner's statement.
    return NetejaFiltreTasquesCRM(
        LlegeixContingut(parThread, IdentFiltreTasquesCRM, parUsuari, QStringLiteral("FILTRO_TAREAS")));
}

void GravaFiltreTasquesCRM(tZ72DadesDeThread& parThread, const QString& parUsuari, const QString& parFiltre)
{
    // Stored as given; the cleaning is done in FiltreTasquesCRM on each read.
    GravaContingut(parThread, IdentFiltreTasquesCRM, parUsuari, QStringLiteral("FILTRO_TAREAS"), parFiltre);
}

void EsborraFiltreTasquesCRM(tZ72DadesDeThread& parThread, const QString& parUsuari)
{
    EsborraConfiguracio(kAmbitUsuari, QLatin1String(IdentFiltreTasquesCRM), parUsuari, &parThread);
}
