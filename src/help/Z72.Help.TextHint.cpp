/*
 * Builds the HTML that hint windows show from a marked text, and cuts help sections out of topic
 * pages. The first characters choose the path through PreparaHtmlHint: "+*" passes ready HTML on,
 * "++" wraps a help section in a styled page with an F1 footer, and other text is escaped line by
 * line. DonaHtmlHelpHint reads the page of a context from the help storage, and SeccioHelpHint
 * returns its section already marked "++", ready for PreparaHtmlHint.
 */
#include "Z72.Help.TextHint.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Help.Magatzem.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

namespace {

const QStringList& etiquetesSimples()
{
    static const QStringList e = [] {
        QStringList l = {QStringLiteral("<B>"),  QStringLiteral("</B>"),  QStringLiteral("<U>"),   QStringLiteral("</U>"),
                         QStringLiteral("<S>"),  QStringLiteral("</S>"),  QStringLiteral("<I>"),   QStringLiteral("</I>"),
                         QStringLiteral("<BR>"), QStringLiteral("<BR/>"), QStringLiteral("<BR />")};
        // The loop walks a copy, because appending to the list being iterated would invalidate its
        // iterators. Only all-upper and all-lower spellings end up in the list, so a mixed-case
        // tag counts as text.
        const QStringList majuscules = l;
        for (const QString& t : majuscules)
            l.append(t.toLower());
        return l;
    }();
    return e;
}

// A plain line as HTML: the simple tags kept, everything else escaped.
QString escapaLinia(const QString& parLinia)
{
    QString resultat;
    qsizetype i = 0;
    while (i < parLinia.size()) {
        bool etiqueta = false;
        // The tag test comes before the escaping, or the opening sign of a simple tag would be
        // escaped as well. A sign that starts no simple tag falls through and is written as an
        // entity.
        if (parLinia.at(i) == u'<') {
            for (const QString& e : etiquetesSimples())
                if (QStringView(parLinia).mid(i).startsWith(e)) {
                    resultat += e;
                    i += e.size();
                    etiqueta = true;
                    break;
                }
        }
        if (etiqueta)
            continue;
        const QChar c = parLinia.at(i++);
        if (c == u'<')
            resultat += QStringLiteral("&lt;");
        else if (c == u'>')
            resultat += QStringLiteral("&gt;");
        else if (c == u'&')
            resultat += QStringLiteral("&amp;");
        else if (c == u'"')
            resultat += QStringLiteral("&quot;");
        else
            resultat += c;
    }
    return resultat;
}

int ampladaText(const QString& parText, bool parNegreta)
{
    // Font metrics need a running QGuiApplication. Without one the width is estimated at 7 pixels
    // a character, so ten characters give 70.
    if (!qGuiApp)
        return int(parText.size()) * 7;
    QFont f(QStringLiteral("Tahoma"), 9);
    f.setBold(parNegreta);
    return QFontMetrics(f).horizontalAdvance(parText);
}

}  // namespace

QString TreuEtiquetesHint(const QString& parText)
{
    QString s = parText;
    for (const QString& e : etiquetesSimples())
        s.remove(e);
    return s;
}

QString PreparaHtmlHint(const QString& parText, int* parAmpladaMaxima)
{
    QString text = parText;
    // The plus is a marker, not text. A hint without one gets it here, so that the plain path can
    // drop one character in every case: "Hola" becomes "+Hola" and is split as "Hola".
    if (!text.startsWith(u'+'))
        text.prepend(u'+');
    // Rich and help hints leave the width at 0; only the plain path below fills it.
    if (parAmpladaMaxima)
        *parAmpladaMaxima = 0;
    if (text.startsWith(QLatin1String("+*")))
        return text.mid(2);
    if (text.startsWith(QLatin1String("++"))) {
        text.replace(QStringLiteral("++<html><p class=\"p_SUB-TEMA\">"),
                     QStringLiteral("++<html><p class=\"p_SUB-TEMA\" style=\"margin-top: 2px;\">"));
        QString body, h2;
        if (!text.contains(QLatin1String("++<html><p class=\"p_NORMAL-SANGRIA\""))) {
            body = QStringLiteral("<body style=\"margin-top: 3px; margin-bottom: -3px;\">");
            h2 = QStringLiteral("h2 {margin-left: 5px; margin-top: -10px; margin-bottom: 0px; font-family: Arial, Tahoma; "
                                "font-size: 8pt; font-weight: bold;}");
        } else {
            body = QStringLiteral("<body style=\"margin-left: -10px; margin-right: 10px; margin-top: 3px; margin-bottom: -3px;\">");
            h2 = QStringLiteral("h2 {margin-left:15px; margin-top:-10px; margin-bottom:0px; font-family: Arial, Tahoma; "
                                "font-size: 8pt; font-weight: bold;}");
        }
        // Drops the marker and the opening html tag, 2 + 6 = 8 characters, since the wrapper
        // brings its own. A help hint must therefore begin with exactly these, or its first
        // characters would be lost.
        const QString contingut = text.mid(8);
        return QStringLiteral("<html><head>\r\n<link type=\"text/css\" href=\"styles.css\" rel=\"stylesheet\">\r\n"
                              "<style type=\"text/css\">hr {border-top: 1px solid #A0A0A0; color: #FFFFFF;}")
               + h2 + QStringLiteral("</style></head>\r\n") + body
               + QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" style=\"padding-left: 5px; "
                                "padding-right: 0px; padding-bottom: 0px;\"><tr><td>")
               + contingut
               + QStringLiteral("</td></tr></table><HR><h2><IMG align=\"MIDDLE\" src=\"ICONOAYUDA.BMP\"> Pulse [F1] para "
                                "obtener más ayuda</h2></body></html>");
    }
    // Plain hint: lines separated by carriage returns.
    const QStringList linies = (text.mid(1) + u'\r').split(u'\r');
    // The split leaves one empty piece after the added carriage return.
    const qsizetype n = linies.size() - 1;
    // n is at least 1: an empty hint counts as one empty line. Two lines, A and B, split into
    // three pieces and give n = 2.
    int maxim = 0;
    QString pagina;
    for (qsizetype i = 0; i < n; ++i) {
        const QString& linia = linies.at(i);
        const bool darrera = i == n - 1;
        // A last line holding "+h=" is not shown itself; it asks for the F1 footer. It needs a
        // line before it, because the footer closes the paragraph that the first line opened.
        if (darrera && i > 0 && linia.contains(QLatin1String("+h="))) {
            const QString peu = TextIdiomaOReserva(137, QStringLiteral("Pulse [F1] para obtener más ayuda"));
            // The 20 extra pixels leave room for the icon in front of the text.
            maxim = qMax(maxim, ampladaText(peu, true) + 20);
            pagina += QStringLiteral("</p><HR style=\"border-top: 1px solid #A0A0A0; color: #FFFFFF;\"><h2><IMG "
                                     "align=\"MIDDLE\" src=\"ICONOAYUDA.BMP\"> ")
                      + peu.toHtmlEscaped() + QStringLiteral("</h2></html>");
            continue;
        }
        // One opening bold tag makes the whole line count as bold, so a partly bold line is
        // measured at its bold width.
        const bool negreta = linia.contains(QLatin1String("<B>")) || linia.contains(QLatin1String("<b>"));
        maxim = qMax(maxim, ampladaText(TreuEtiquetesHint(linia), negreta));
        const QString html = escapaLinia(linia);
        if (i == 0) {
            pagina = QStringLiteral(
                "<html><head><style type=\"text/css\">h1 {margin-left: 5px; margin-top: 5px; font-family: Arial, Tahoma; "
                "font-size: 8pt; font-weight: bold;}h3 {margin-left: 5px; margin-right: 3px; margin-top: 3px; "
                "margin-bottom: 6px; font-family: Arial, Tahoma; font-size: 8pt; line-height: 10px; font-weight: "
                "normal;}p {margin-left: 15px; margin-right: 5px; margin-top: -15px; font-family: Arial, Tahoma; "
                "font-size: 8pt; font-weight: normal;}h2 {margin-left: 5px; margin-top: -10px; margin-bottom: 7px; "
                "font-family: Arial, Tahoma; font-size: 8pt; font-weight: bold}</style></head><body>");
            // A single line is shown as normal text; with more lines the first is the title, and
            // the paragraph opened after it holds the others.
            if (n == 1)
                pagina += QStringLiteral("<h3>") + html + QStringLiteral("</h3>");
            else
                pagina += QStringLiteral("<h1>") + html + QStringLiteral("</h1><p>");
            continue;
        }
        pagina += html + QStringLiteral("<BR>");
        bool nomesBlancs = true;
        for (qsizetype j = i + 1; j < n && nomesBlancs; ++j)
            nomesBlancs = linies.at(j).trimmed().isEmpty();
        if (nomesBlancs)
            pagina += QStringLiteral("</FONT>");
    }
    if (parAmpladaMaxima)
        *parAmpladaMaxima = maxim;
    return pagina;
}

QString SeccioHelpHint(const QByteArray& parPagina, int parContext)
{
    // Only what comes before the first zero byte counts as page text.
    const qsizetype zero = parPagina.indexOf('\0');
    // The help file's pages hold one byte per character.
    const QString pagina = QString::fromLatin1(zero < 0 ? parPagina : parPagina.left(zero));
    // Anchors carry the same five-digit form as the entry names: context 42 looks for IDH_00042.
    const QString clau = QStringLiteral("IDH_") + CincDigits(parContext);
    const QString alt = pagina.toUpper();
    const qsizetype anc = alt.indexOf(QStringLiteral("<A NAME=\"") + clau);
    if (anc < 0)
        return QString();
    // The start of the paragraph around the anchor is taken along, because its tag carries the
    // class that PreparaHtmlHint tests for and the style sheet uses. Without such a paragraph it
    // stays empty.
    QString obertura;
    const qsizetype p = alt.lastIndexOf(QLatin1String("<P"), anc);
    if (p >= 0)
        obertura = pagina.mid(p, anc - p);
    // The section's own text begins after the anchor element, which is left out. When the anchor
    // is not closed there is no text to take.
    const qsizetype tancaA = pagina.indexOf(QLatin1String("/a>"), anc, Qt::CaseInsensitive);
    QString resta = tancaA < 0 ? QString() : pagina.mid(tancaA + 3);
    QString seccio = QStringLiteral("<html>") + obertura + resta;
    // The next named anchor opens another section, so everything from it on is cut.
    const qsizetype seguent = seccio.indexOf(QLatin1String("<a name"));
    if (seguent >= 0)
        seccio.truncate(seguent);
    // The text in front of the last closing tag is trimmed; the tag stays.
    const qsizetype darrer = seccio.lastIndexOf(QLatin1String("</"));
    // The closing tag must be complete; half a tag is left as it is.
    if (darrer > 0 && seccio.indexOf(u'>', darrer) >= 0)
        seccio = seccio.left(darrer).trimmed() + seccio.mid(darrer);
    // The 7 is the length of the closing html tag, which stays while what follows it goes.
    const qsizetype htmlFi = seccio.indexOf(QLatin1String("</html>"));
    if (htmlFi >= 0)
        seccio.truncate(htmlFi + 7);
    // The result begins with the marker and the html tag, the eight characters that
    // PreparaHtmlHint strips.
    return QStringLiteral("++") + seccio;
}

QString DonaHtmlHelpHint(int parContext)
{
    QByteArray pagina;
    // The name may carry an anchor, as in "idh_00100.htm#idh_00042". The storage cuts it off and
    // reads the whole page, and the section is then found by the context. A failed read leaves
    // pagina empty, which the next test catches.
    LlegeixEntradaAjuda(DonaPaginaIDH(parContext), pagina);
    if (pagina.isEmpty())
        return QString();
    return SeccioHelpHint(pagina, parContext);
}
