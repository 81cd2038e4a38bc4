/*
 * Turns a context number into a page name and anchor, reads that entry from the help file, and
 * passes its source through carregaFont into the document. While Qt builds the page it calls
 * loadResource back for pictures and style sheets. fFont keeps the source on view, so appending a
 * topic joins onto that source and reloads the whole. Marks are dropped ahead of each load because
 * they are positions in the old document. Clicked links arrive at seguiexEnllac, which scrolls or
 * hands a context to a static hook.
 */
#include "Z72.Help.VisorHtml.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Help.Enllacos.h"
#include "Z72.Help.Magatzem.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

int qInitResources_Z72IconesAjuda();

std::function<QPixmap(int)> TZ72VisorHTML::OnIconaOperacio;
std::function<void(int)> TZ72VisorHTML::OnDemanaAjudaContext;

namespace {

// Entries are read one byte per character.
QString textEntrada(const QByteArray& parBytes)
{
    // Latin-1 maps bytes 0 to 255 one to one onto U+0000 to U+00FF, so bytesText gives the same
    // bytes back: 0xE9 becomes U+00E9 and returns as 0xE9. Joining topics relies on this round
    // trip.
    return QString::fromLatin1(parBytes);
}

QByteArray bytesText(const QString& parText)
{
    return parText.toLatin1();
}

}  // namespace

TZ72VisorHTML::TZ72VisorHTML(QWidget* parent) : QTextBrowser(parent)
{
    // The static makes the icon resources register once, when the first view is built, however
    // many views follow.
    static const int registrat = qInitResources_Z72IconesAjuda();
    Q_UNUSED(registrat);
    FitxerCHM = FitxerAjudaAplicacio();
    // With links not opened by Qt, a click only emits anchorClicked; otherwise the browser would
    // try to load the address itself, beside seguiexEnllac.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(0, 0, 0, 0);
    document()->setDocumentMargin(4);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette p = palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    p.setColor(QPalette::Text, QApplication::palette().color(QPalette::ToolTipText));
    setPalette(p);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    document()->setDefaultFont(f);
    connect(this, &QTextBrowser::anchorClicked, this, &TZ72VisorHTML::seguiexEnllac);
}

void TZ72VisorHTML::carregaFont(const QString& parFont)
{
    // The source is kept as given because toHtml() would return Qt's own rewriting of it, which
    // the joining methods could not build on.
    fFont = parFont;
    setHtml(parFont);
}

void TZ72VisorHTML::CarregaHtml(const QString& parHtml)
{
    fAnclatge.clear();
    NetejaRemarcats();
    carregaFont(parHtml);
}

void TZ72VisorHTML::CarregaIDH(int parContext, bool parMostraEnllacos)
{
    NetejaRemarcats();
    const QString nom = DonaPaginaIDH(parContext);
    // A name such as "a.htm#p" splits into the entry "a.htm" and the anchor "p"; without "#" the
    // whole name is the entry and the anchor is empty.
    const qsizetype h = nom.indexOf(u'#');
    const QString entrada = h >= 0 ? nom.left(h) : nom;
    fAnclatge = h >= 0 ? nom.mid(h + 1) : QString();
    QByteArray bytes;
    if (!LlegeixEntradaAjuda(entrada, bytes)) {
        // A help file refused as damaged is said so, in place of the page.
        if (const QString motiu = MotiuAjudaRefusada(); !motiu.isEmpty()) {
            fAnclatge.clear();
            carregaFont(QStringLiteral("<html><body><p><b>%1</b></p></body></html>").arg(motiu.toHtmlEscaped()));
            return;
        }
    }
    QString font = textEntrada(bytes);
    if (!parMostraEnllacos && font.contains(QLatin1String("<a href=\"javascript:hhctrl_")))
        font = AmagaEnllacosOperacio(font);
    // Loading comes before scrolling, since an anchor can only be found in the document that holds
    // it. fFont receives the text after hiding, so a later join starts from that version.
    carregaFont(font);
    if (fAnclatge.isEmpty())
        verticalScrollBar()->setValue(0);
    else
        scrollToAnchor(fAnclatge);
}

void TZ72VisorHTML::ConcatenaIDH(int parContext)
{
    // Taken from fFont before carregaFont replaces it; this is the part that the new topic is
    // appended to.
    const QString previ = PreparaConcatenacio(fFont);
    NetejaRemarcats();
    const QString nom = DonaPaginaIDH(parContext);
    const qsizetype h = nom.indexOf(u'#');
    const QString entrada = h >= 0 ? nom.left(h) : nom;
    fAnclatge = h >= 0 ? nom.mid(h + 1) : QString();
    QByteArray bytes;
    LlegeixEntradaAjuda(entrada, bytes);
    // The joined stream: the earlier document's bytes (one per character), then the entry's.
    const QByteArray junts = bytesText(previ.trimmed().isEmpty() ? QString() : previ) + bytes;
    QString font = textEntrada(junts);
    if (font.contains(QLatin1String("<a href=\"javascript:hhctrl_")))
        font = AmagaEnllacosOperacio(font);
    carregaFont(font);
    if (!fAnclatge.isEmpty())
        scrollToAnchor(fAnclatge);
}

void TZ72VisorHTML::ConcatenaIDHs(const QList<int>& parContexts)
{
    NetejaRemarcats();
    // Each round prepares what is joined so far and adds one entry, as ConcatenaIDH does, but on
    // bytes alone. Hiding links and building the document happen once, after the loop. An empty
    // list reloads the present source.
    QByteArray junts = bytesText(fFont);
    for (int context : parContexts) {
        const QString previ = PreparaConcatenacio(textEntrada(junts));
        const QString nom = DonaPaginaIDH(context);
        const qsizetype h = nom.indexOf(u'#');
        QByteArray bytes;
        LlegeixEntradaAjuda(h >= 0 ? nom.left(h) : nom, bytes);
        junts = bytesText(previ.trimmed().isEmpty() ? QString() : previ) + bytes;
    }
    QString font = textEntrada(junts);
    if (font.contains(QLatin1String("<a href=\"javascript:hhctrl_")))
        font = AmagaEnllacosOperacio(font);
    fAnclatge.clear();
    carregaFont(font);
}

void TZ72VisorHTML::NetejaRemarcats()
{
    fRemarcats.clear();
    setExtraSelections({});
}

int TZ72VisorHTML::MarcaText(const QString& parText)
{
    // Old marks go even when the text is blank, so a blank search clears the view and returns 0.
    NetejaRemarcats();
    if (parText.trimmed().isEmpty())
        return 0;
    QList<QTextEdit::ExtraSelection> seleccions;
    QTextCursor c(document());
    while (true) {
        // Searching from the last hit's cursor continues after its selection, so hits do not
        // overlap: "aa" in "aaaa" gives two. A null cursor means there are no more.
        c = document()->find(parText, c);
        if (c.isNull())
            break;
        fRemarcats.append({c.selectionStart(), c.selectionEnd()});
        QTextEdit::ExtraSelection s;
        s.cursor = c;
        s.format.setBackground(palette().color(QPalette::Highlight));
        s.format.setForeground(palette().color(QPalette::HighlightedText));
        seleccions.append(s);
    }
    setExtraSelections(seleccions);
    return int(fRemarcats.size());
}

int TZ72VisorHTML::MidaFont() const
{
    return document()->defaultFont().pointSize();
}

void TZ72VisorHTML::PosaMidaFont(int parPunts)
{
    QFont f = document()->defaultFont();
    f.setPointSize(parPunts);
    document()->setDefaultFont(f);
}

void TZ72VisorHTML::ImprimeixPagines(QPrinter& parPrinter, int parDesDe, int parFins)
{
    // An unusable range, such as 3 to 2, prints everything. Setting 0 to 0 also removes a range
    // left in the printer by an earlier job.
    if (parDesDe > 0 && parFins >= parDesDe)
        parPrinter.setFromTo(parDesDe, parFins);
    else
        parPrinter.setFromTo(0, 0);
    // Printing works on a copy, so laying out for paper leaves the document on screen alone.
    std::unique_ptr<QTextDocument> copia(document()->clone());
    copia->print(&parPrinter);
}

QVariant TZ72VisorHTML::loadResource(int parTipus, const QUrl& parNom)
{
    const QString nom = parNom.toString();
    if (parTipus == QTextDocument::ImageResource) {
        if (nom.compare(QLatin1String("ICONOAYUDA.BMP"), Qt::CaseInsensitive) == 0)
            return CarregaBitmapRecurs(QStringLiteral("SGRIDINFO")).scaled(16, 16, Qt::KeepAspectRatio,
                                                                             Qt::SmoothTransformation);
        // "IMGLST:25" asks for the icon of operation 25: the prefix takes seven characters and at
        // most ten after it are read. Without a hook or an icon a null pixmap is returned, and the
        // help file is not tried.
        if (nom.startsWith(QLatin1String("IMGLST:"), Qt::CaseInsensitive)) {
            const int operacio = EnterInicial(nom.mid(7, 10));
            if (operacio > 0 && OnIconaOperacio) {
                const QPixmap p = OnIconaOperacio(operacio);
                if (!p.isNull())
                    return p;
            }
            return QPixmap();
        }
        QByteArray bytes;
        if (LlegeixEntradaAjuda(nom, bytes)) {
            QImage img;
            if (img.loadFromData(bytes))
                return img;
        }
        return QImage();
    }
    if (parTipus == QTextDocument::StyleSheetResource || parTipus == QTextDocument::HtmlResource) {
        QByteArray bytes;
        LlegeixEntradaAjuda(nom, bytes);
        return textEntrada(bytes);
    }
    return QVariant();
}

void TZ72VisorHTML::seguiexEnllac(const QUrl& parUrl)
{
    const QString adreca = parUrl.toString();
    bool tractat = false;
    // The flag is read as soon as emit returns, so a receiver must be connected directly to have
    // its answer count.
    emit EnllacClicat(adreca, tractat);
    if (tractat)
        return;
    // In-page anchors move the view; topic links become help requests; nothing else is loaded.
    if (adreca.startsWith(u'#')) {
        scrollToAnchor(adreca.mid(1));
        return;
    }
    // A negative context means the address is no known topic, and the click is dropped.
    const int context = ContextEnllacTopic(adreca);
    if (context >= 0 && OnDemanaAjudaContext)
        OnDemanaAjudaContext(context);
}
