/*
 * Shows a local HTML document in a read-only viewer inside an MDI child window, with printing and
 * web links. FormCreate works out the path from the program's module code and year, and
 * CarregaDocument reads the file and records the outcome in fFitxer and fCarregat. The buttons
 * depend on that state: PreparaModificacions enables printing only with a document loaded, and
 * BotoFINClick checks it again. Link clicks come to ObreEnllac instead of being followed by the
 * viewer.
 */
#include "Z72.Operacions.UltimesMillores.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.UsuarisTextos.h"
#include "Z72.Util.Paths.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

TZ72UltimesMilloresF* UltimesMilloresF = nullptr;

namespace {

constexpr int kTextImprimir = 5020;
constexpr int kTextTancar = 5033;
constexpr int kTextNoTrobat = 1371;

QString Text(int parId, const QString& parDefecte)
{
    return tZ72TextosFinestra::Text(parId, parDefecte);
}

}  // namespace

QString FitxerUltimesMillores(const QString& parPrograma2B, const QString& parAny)
{
    // The document is HTML: the viewer has no reader for other rich-text formats.
    if (parPrograma2B == QLatin1String("DQ"))
        return LocalPath(QStringLiteral("C:\\TOVRANE\\NN") + parAny + QStringLiteral("\\DQREV.HTM"));
    // Before LocalPath converts them, module "VQ" gives C:\TOVRANE\VQREV.HTM, while "DQ" with the
    // year text "24" gives C:\TOVRANE\NN24\DQREV.HTM.
    return LocalPath(QStringLiteral("C:\\TOVRANE\\") + parPrograma2B + QStringLiteral("REV.HTM"));
}

TZ72UltimesMilloresF::TZ72UltimesMilloresF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FillaMDIF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72UltimesMilloresF"));
    Texte = new QTextBrowser(this);
    Texte->setObjectName(QStringLiteral("Texte"));
    Texte->setReadOnly(true);
    // Links are served here: one click, web addresses only.
    Texte->setOpenLinks(false);
    Texte->setOpenExternalLinks(false);
    Texte->viewport()->setCursor(Qt::ArrowCursor);
    connect(Texte, &QTextBrowser::anchorClicked, this, [](const QUrl& enllac) { ObreEnllac(enllac); });
    // The signal carries an empty address when the mouse leaves a link, which brings the arrow
    // back.
    connect(Texte, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, [this](const QUrl& enllac) {
        Texte->viewport()->setCursor(enllac.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    });
    PosaTag(BotoINT, kTextTancar);
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoESCClick(); });
}

void TZ72UltimesMilloresF::FormCreate()
{
    tZ72FillaMDIF::FormCreate();
    resize(width(), 560);
    // Links red and underlined in red, hovered too, without a background.
    Texte->document()->setDefaultStyleSheet(
        QStringLiteral("a { color: red; text-decoration: underline; background-color: transparent; }"));
    Texte->clear();
    // Without GLOB the year is empty and the module is "VQ", whose path does not use the year.
    const QString any = ExisteixGLOB() ? GLOB().RevisioProgramaAny() : QString();
    const QString programa2B = ExisteixGLOB() ? GLOB().Programa2B() : QStringLiteral("VQ");
    // A default style sheet only affects HTML set after it, so the document must be loaded once
    // the link style is in place.
    CarregaDocument(FitxerUltimesMillores(programa2B, any));
    Texte->setFocus(Qt::OtherFocusReason);
}

bool TZ72UltimesMilloresF::CarregaDocument(const QString& parFitxer)
{
    // The state is cleared before opening, so a failed load after a good one does not leave the
    // old document shown or printable.
    fFitxer.clear();
    fCarregat = false;
    Texte->clear();
    QFile f(parFitxer);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray dades = f.readAll();
        // setHtml receives only text and knows no folder; this path lets relative images and other
        // resources be found beside the document.
        Texte->setSearchPaths({QFileInfo(parFitxer).absolutePath()});
        Texte->setHtml(QString::fromUtf8(dades));
        fFitxer = parFitxer;
        fCarregat = true;
        Texte->setPlaceholderText(QString());
    } else {
        // Nothing to show: the viewer stays empty and says which document it looked for.
        QString avis = Text(kTextNoTrobat, QStringLiteral("No se encuentra el documento de últimas mejoras (%s)."));
        Texte->setPlaceholderText(avis.replace(QLatin1String("%s"), parFitxer));
    }
    Texte->moveCursor(QTextCursor::Start);
    // Called once fCarregat is settled, because PreparaModificacions takes the print button's
    // state from it.
    RefrescaBotonsSegonsPosicio();
    return fCarregat;
}

bool TZ72UltimesMilloresF::ObreEnllac(const QUrl& parEnllac)
{
    // Only web addresses reach the system: any other link (files, mail, programs) does nothing.
    const QString esquema = parEnllac.scheme().toLower();
    // A relative link has an empty scheme and is refused too.
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https"))
        return false;
    return QDesktopServices::openUrl(parEnllac);
}

void TZ72UltimesMilloresF::BotoFINClick()
{
    // The method is public and can be called without the button, so the disabled state alone is
    // not enough.
    if (!fCarregat)
        return;
    QPrinter impressora(QPrinter::HighResolution);
    // Without a usable printer the method ends silently.
    if (!impressora.isValid())
        return;
    impressora.setDocName(windowTitle());
    impressora.setFullPage(true);
    Texte->document()->print(&impressora);
}

void TZ72UltimesMilloresF::CarregaIdioma()
{
    // The base loads its captions first; the title and the closing button's text are then set over
    // them.
    tZ72FillaMDIF::CarregaIdioma();
    setWindowTitle(Text(OperacioUltimesMillores, QStringLiteral("Últimas Mejoras")));
    BotoINT->setText(Text(kTextTancar, QStringLiteral("Cerrar")));
}

void TZ72UltimesMilloresF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FillaMDIF::PreparaModificacions(m);
    for (tControlsAModificar c : {tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoF2, tBotoF4, tBotoINS,
                                  tBotoConfig, tBotoF1, tBotoF3, tBotoANT, tBotoSIG, tBotoSUP, tBotoINI})
        m[c].pVisible = false;
    // The FIN button serves as the print button here: it takes the printer image and caption, and
    // BotoFINClick prints.
    m[tBotoFIN].pTipusImatge = tBoto_FIN_Impres;
    m[tBotoFIN].pTag = kTextImprimir;
    m[tBotoFIN].pEnabled = fCarregat;
}

void TZ72UltimesMilloresF::resizeEvent(QResizeEvent* e)
{
    tZ72FillaMDIF::resizeEvent(e);
    // Texte fills the area above BotoESC with a margin of 8 pixels: at width 600 and BotoESC at y
    // 500 it measures 584 by 484 and ends at 492. The height never drops below 40, even if the
    // window is so low that the viewer reaches the buttons.
    if (Texte && BotoESC)
        Texte->setGeometry(8, 8, width() - 16, std::max(40, BotoESC->y() - 16));
}

void MostraUltimesMillores()
{
    ObreFinestraMDI(UltimesMilloresF, OperacioUltimesMillores);
}
