/*
 * Shows page one of a queued message in two stages: the page is painted once into a picture at 100
 * % zoom, and that picture is then played into a pixmap at the current zoom. Showing a number only
 * stores it and posts an event; the event reads the message, records the picture and lays it out.
 * Zooming and resizing go straight to the layout, so they never touch the database. A click reads
 * the message again, because the picture holds just the first page.
 */
#include "Z72.Correu.DetallCorrespondencia.h"

#include "Z72.Core.Data.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Operacions.Correspondencia.Textos.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

namespace {

// Runs a plain callback on a left press, so the label needs no signal of its own; an empty
// callback is skipped.
class EtiquetaClic : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnClic;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && OnClic)
            OnClic();
    }
};

}  // namespace

TZ72DetallCorrespondencia::TZ72DetallCorrespondencia(QWidget* aOwner) : QWidget(aOwner)
{
    setObjectName(QStringLiteral("FrameDetalleCorrespondencia"));
    PreviewEnvioContenedor = new QScrollArea(this);
    PreviewEnvioContenedor->setObjectName(QStringLiteral("PreviewEnvioContenedor"));
    // Colloca sizes the background widget by hand, so the scroll area must not stretch it.
    PreviewEnvioContenedor->setWidgetResizable(false);
    PreviewEnvioContenedor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PreviewEnvioContenedor->setStyleSheet(QStringLiteral("QScrollArea { background: rgb(128,128,128); }"));
    auto* fons = new QWidget;
    fons->setObjectName(QStringLiteral("PreviewEnvioFons"));
    PreviewEnvioContenedor->setWidget(fons);
    PreviewEnvioConteImatge = new QWidget(fons);
    PreviewEnvioConteImatge->setObjectName(QStringLiteral("PreviewEnvioConteImatge"));
    auto* imatge = new EtiquetaClic(PreviewEnvioConteImatge);
    imatge->setObjectName(QStringLiteral("PreviewEnvioImatge"));
    imatge->OnClic = [this] { PreviewEnvioImatgeClick(); };
    imatge->setCursor(Qt::PointingHandCursor);
    PreviewEnvioImatge = imatge;
    fBitmapDetallEnvio = QPixmap(fTamanyPlana);
    fBitmapDetallEnvio.fill(Qt::white);
}

void TZ72DetallCorrespondencia::Mostra(int parID, dal::Connection* parConnexio)
{
    if (parID < 0)
        return;
    ID = parID;
    Connexio = parConnexio;
    EsCRM = false;
    // Posting lets the caller return before the database is read. After quick calls with 5 and
    // then 7, the first event already renders 7 and the second finds 7 loaded and does nothing.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(QEvent::User + MissatgeRenderitzaDetall)));
}

void TZ72DetallCorrespondencia::MostraCRM(int parID, dal::Connection* parConnexio)
{
    if (parID < 0)
        return;
    ID = parID;
    Connexio = parConnexio;
    EsCRM = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(QEvent::User + MissatgeRenderitzaDetall)));
}

bool TZ72DetallCorrespondencia::event(QEvent* e)
{
    if (e->type() == QEvent::Type(QEvent::User + MissatgeRenderitzaDetall)) {
        Renderitza();
        return true;
    }
    return QWidget::event(e);
}

// Returns empty bytes for a missing row, an empty column or an archive that cannot be decoded, so
// callers need only one test.
QByteArray TZ72DetallCorrespondencia::MissatgeEnviament(dal::Connection& parConnexio, int parID)
{
    QByteArray arxiu;
    {
        dal::Query q(parConnexio, QStringLiteral("SELECT S_MENSAJE FROM SPOOLER WHERE S_ID=:ID"));
        q.SetParam(QStringLiteral("ID"), parID);
        if (q.Open() && !q.Eof())
            arxiu = q.Value(0).toByteArray();
    }
    // The inner block has destroyed the query by now, so the commit ends the reading transaction
    // with no cursor open. It covers everything pending on this connection, the caller's own work
    // included.
    if (!parConnexio.AutoCommit())
        parConnexio.Commit();
    QByteArray rtf;
    if (arxiu.isEmpty() || !DecodificaZIPEnvio(arxiu, nullptr, rtf))
        return {};
    return rtf;
}

void TZ72DetallCorrespondencia::Renderitza()
{
    if (ID == fUltimIDCarregataDetallEnvio)
        return;
    fMetaDetallEnvio = QPicture();
    // Stored before the read, so a message that turns out empty leaves a blank page and is not
    // fetched again until another number has been shown.
    fUltimIDCarregataDetallEnvio = ID;
    ++Renderitzacions;
    Colloca(false);
    if (Connexio) {
        const QByteArray rtf = MissatgeEnviament(*Connexio, ID);
        tZ72DocumentRTF doc;
        if (!rtf.isEmpty() && doc.LlegeixRTF(rtf)) {
            tZ72PaginacioRTF pagines(doc);
            // The painter is local to this block: its destruction ends the recording, which must
            // happen before Colloca plays the picture.
            QPainter p(&fMetaDetallEnvio);
            // 96 pixels per inch, 1440 twips per inch.
            pagines.Pinta(p, 1, 96.0 / 1440.0);
        }
    }
    // Forced, since the page size is usually unchanged and the previous sending's pixmap would
    // otherwise stay on the label.
    Colloca(true);
}

void TZ72DetallCorrespondencia::Colloca(bool parForcaRedibuix)
{
    // At 110 % zoom, 794 by 1123 becomes 873 by 1235 after rounding.
    const int w = int(std::lround(fTamanyPlana.width() * fZoomDetallEnvio / 100.0));
    const int h = int(std::lround(fTamanyPlana.height() * fZoomDetallEnvio / 100.0));
    PreviewEnvioContenedor->setGeometry(rect());
    PreviewEnvioContenedor->horizontalScrollBar()->setValue(0);
    PreviewEnvioContenedor->verticalScrollBar()->setValue(0);
    const QSize viewport = PreviewEnvioContenedor->size();
    int esquerra = w < viewport.width() ? (viewport.width() - w) / 2 : 0;
    // Margins under 18 pixels are dropped: a container 820 wide gives (820 - 794) / 2 = 13, so the
    // page sits at the left edge, while 900 gives 53 and centres it.
    if (esquerra < 18)
        esquerra = 0;
    int dalt = h < viewport.height() ? (viewport.height() - h) / 2 : 0;
    if (dalt < 18)
        dalt = 0;
    // The horizontal bar stays hidden until the page is more than 32 pixels wider than the
    // container.
    PreviewEnvioContenedor->setHorizontalScrollBarPolicy(viewport.width() < w - 32 ? Qt::ScrollBarAsNeeded
                                                                                  : Qt::ScrollBarAlwaysOff);
    // Must be compared before setGeometry below gives the page its new size, or a zoom change
    // would go unnoticed.
    const bool redibuixa = parForcaRedibuix || PreviewEnvioConteImatge->size() != QSize(w, h);
    PreviewEnvioContenedor->widget()->resize(qMax(viewport.width(), esquerra + w), qMax(viewport.height(), dalt + h));
    PreviewEnvioConteImatge->setGeometry(esquerra, dalt, w, h);
    PreviewEnvioImatge->setGeometry(0, 0, w, h);
    if (redibuixa) {
        fBitmapDetallEnvio = QPixmap(w, h);
        fBitmapDetallEnvio.fill(Qt::white);
        if (!fMetaDetallEnvio.isNull()) {
            QPainter p(&fBitmapDetallEnvio);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // The factors come from the rounded size, so the picture fills the pixmap exactly.
            if (fZoomDetallEnvio != 100)
                p.scale(w / double(fTamanyPlana.width()), h / double(fTamanyPlana.height()));
            p.drawPicture(0, 0, fMetaDetallEnvio);
        }
        PreviewEnvioImatge->setPixmap(fBitmapDetallEnvio);
    }
}

void TZ72DetallCorrespondencia::FerGran()
{
    // Zoom moves in steps of 10 between 10 and 200. At either limit the size stays the same, so
    // Colloca only resets the scroll position.
    fZoomDetallEnvio = qMin(200.0, fZoomDetallEnvio + 10);
    Colloca(false);
}

void TZ72DetallCorrespondencia::FerPetit()
{
    fZoomDetallEnvio = qMax(10.0, fZoomDetallEnvio - 10);
    Colloca(false);
}

void TZ72DetallCorrespondencia::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Colloca(false);
}

void TZ72DetallCorrespondencia::PreviewEnvioImatgeClick()
{
    if (ID == 0)
        return;
    // The handler is static, so one assignment replaces the default window for every instance.
    if (OnPreview) {
        OnPreview(ID);
        return;
    }
    if (!Connexio)
        return;
    tZ72DocumentRTF doc;
    doc.LlegeixRTF(MissatgeEnviament(*Connexio, ID));
    MostraPreviewRTF(doc, QString::number(ID), this);
}
