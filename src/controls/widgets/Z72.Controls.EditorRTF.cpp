/*
 * Edits a rich text document held in a separate document object, either wrapped to the widget or
 * laid out at page width and scaled. Loading or clearing replaces the contents of that object, and
 * Enllaca must then run so that the widget shows its body and the size signal hangs on the right
 * layout. In the scaled view the scroll ranges, painting and mouse positions are computed here,
 * because the text edit works only in unscaled coordinates. In protected mode the key, input
 * method and paste handlers send changes through EscriuDinsCamp, which rewrites one editable field
 * at a time.
 */
#include "Z72.Controls.EditorRTF.h"

#include "Z72.Controls.Edit.h"
#include "Z72.Core.Glob.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

namespace {

// Tests only the Ctrl bit, so Shift or Alt held as well still matches. Both event and
// keyPressEvent rely on it and so agree on which keys are meant.
bool esTeclaCorrector(const QKeyEvent* e)
{
    return (e->modifiers() & Qt::ControlModifier) && (e->key() == Qt::Key_P || e->key() == Qt::Key_O);
}

}  // namespace

// Enllaca comes before setTextColor because the colour is set on the cursor of the document being
// shown; a later change of document would bring another cursor.
tZ72EditorRTF::tZ72EditorRTF(QWidget* parent)
    : QTextEdit(parent), PaginaAmplada(Pagina().Amplada), PaginaAlcada(Pagina().Alcada),
      MargeEsquerre(Pagina().MargeEsquerre), MargeDret(Pagina().MargeDret), MargeSuperior(Pagina().MargeSuperior),
      MargeInferior(Pagina().MargeInferior)
{
    setAcceptRichText(true);
    // The text does not touch the frame.
    setViewportMargins(6, 4, 6, 4);
    Enllaca();
    setTextColor(Qt::black);
    // A scaled view keeps the caret in sight by itself.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        // The zero timer waits until the current edit has been handled, so the caret is measured
        // on the finished layout.
        if (Escalat())
            QTimer::singleShot(0, this, &tZ72EditorRTF::MostraCursor);
    });
    SetIgnorarSpellCheck(false);
}

// Withdraws the editor while it is still a whole object, since the message carries its pointer.
tZ72EditorRTF::~tZ72EditorRTF()
{
    SetIgnorarSpellCheck(true);
}

// Ties the widget to the body of the document. It can be called again at any time: setDocument is
// skipped when the body is already shown, and the old size connection is dropped first so that
// AjustaBarres is not connected twice.
void tZ72EditorRTF::Enllaca()
{
    // The editor shows the document's body; loading swaps the text documents inside it.
    if (document() != fDocument->Cos())
        setDocument(fDocument->Cos());
    // A scaled view sets its scroll ranges after the text edit has set its own.
    QObject::disconnect(fMidaDocument);
    fMidaDocument = connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                            &tZ72EditorRTF::AjustaBarres, Qt::QueuedConnection);
    Reformata();
    // The signal goes out once for each change of text document, not on each call; a reload that
    // keeps the same body stays silent.
    if (document() != fDocumentAvisat) {
        fDocumentAvisat = document();
        emit DocumentCanviat();
    }
}

// With a zoom, lines wrap at the page width less its side margins, and at no less than 48. The
// zoom value plays no part in that width, so going from 100 to 150 keeps the line breaks. Without
// a zoom they follow the widget.
void tZ72EditorRTF::Reformata()
{
    if (fZoom > 0) {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        const tZ72PaginaRTF& p = fDocument->Pagina;
        setLineWrapColumnOrWidth(qMax(48, qRound(tZ72DocumentRTF::TwipsAUnitats(p.Amplada - p.MargeEsquerre - p.MargeDret))));
    } else {
        setLineWrapMode(QTextEdit::WidgetWidth);
    }
    // Marks the whole text for a new layout, even where the wrap settings did not change.
    document()->markContentsDirty(0, document()->characterCount());
    AjustaBarres();
    viewport()->update();
}

// Zero or a negative value returns to the view wrapped to the widget; a positive one is held
// between kZoomMinim and kZoomMaxim.
void tZ72EditorRTF::SetZoom(int parZoom)
{
    fZoom = parZoom > 0 ? qBound(kZoomMinim, parZoom, kZoomMaxim) : 0;
    Reformata();
    MostraCursor();
}

// Sets the scroll ranges in scaled pixels. A text 1400 high at scale 1.5 takes 2100; in a view 600
// high the vertical bar runs from 0 to 1500. A text smaller than the view gives a range of 0.
void tZ72EditorRTF::AjustaBarres()
{
    if (!Escalat())
        return;
    const QSizeF mida = document()->documentLayout()->documentSize() * Escala();
    const QSize vista = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, qCeil(mida.width()) - vista.width()));
    horizontalScrollBar()->setPageStep(vista.width());
    verticalScrollBar()->setRange(0, qMax(0, qCeil(mida.height()) - vista.height()));
    verticalScrollBar()->setPageStep(vista.height());
    verticalScrollBar()->setSingleStep(qMax(1, qRound(20 * Escala())));
    viewport()->update();
}

// Scrolls just enough to bring the caret into view, and not at all when it is already visible. A
// caret line from 500 to 520 at scale 2 lies at 1000 to 1040; a view 600 high, scrolled to 0,
// moves to 440.
void tZ72EditorRTF::MostraCursor()
{
    if (!Escalat())
        return;
    const QTextCursor c = textCursor();
    const QTextBlock b = c.block();
    const QTextLayout* l = b.layout();
    if (!l)
        return;
    // The line is invalid while the block has no layout yet; there is then nothing to measure.
    const QTextLine linia = l->lineForTextPosition(c.positionInBlock());
    if (!linia.isValid())
        return;
    const QPointF origen = document()->documentLayout()->blockBoundingRect(b).topLeft();
    const double z = Escala();
    const QRectF r((origen.x() + linia.cursorToX(c.positionInBlock())) * z, (origen.y() + linia.y()) * z, 2,
                   linia.height() * z);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const QSize vista = viewport()->size();
    if (r.top() < v->value())
        v->setValue(qFloor(r.top()));
    else if (r.bottom() > v->value() + vista.height())
        v->setValue(qCeil(r.bottom()) - vista.height());
    // Sideways the view goes 20 pixels further, so that the caret does not stick to the edge.
    if (r.left() < h->value())
        h->setValue(qFloor(r.left()) - 20);
    else if (r.right() > h->value() + vista.width())
        h->setValue(qCeil(r.right()) - vista.width() + 20);
}

void tZ72EditorRTF::paintEvent(QPaintEvent* event)
{
    const double dx = horizontalScrollBar()->value(), dy = verticalScrollBar()->value();
    if (!Escalat()) {
        QTextEdit::paintEvent(event);
        QPainter p(viewport());
        p.translate(-dx, -dy);
        PintaVoresParagrafsRTF(p, document(), QRectF(QPointF(dx, dy), QSizeF(viewport()->size())));
        return;
    }
    // Parts of the view are asked for in unscaled places: the whole view is painted again.
    if (event->rect() != viewport()->rect()) {
        // The update brings a second paint event for the full view, which goes past this test.
        viewport()->update();
        return;
    }
    const double z = Escala();
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().brush(QPalette::Base));
    p.translate(-dx, -dy);
    p.scale(z, z);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette = palette();
    // The painter is already moved and scaled, so the clip has to be in document units: scroll
    // offset and view size divided by the scale.
    ctx.clip = QRectF(dx / z, dy / z, viewport()->width() / z, viewport()->height() / z);
    if (hasFocus() && !isReadOnly())
        ctx.cursorPosition = textCursor().position();
    if (textCursor().hasSelection()) {
        QAbstractTextDocumentLayout::Selection sel;
        sel.cursor = textCursor();
        sel.format.setBackground(palette().brush(QPalette::Highlight));
        sel.format.setForeground(palette().brush(QPalette::HighlightedText));
        ctx.selections << sel;
    }
    // The text edit's own painting is bypassed here, so its extra selections have to be handed to
    // the layout too.
    for (const ExtraSelection& e : extraSelections())
        ctx.selections << QAbstractTextDocumentLayout::Selection{e.cursor, e.format};
    document()->documentLayout()->draw(&p, ctx);
    PintaVoresParagrafsRTF(p, document(), ctx.clip);
}

void tZ72EditorRTF::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    AjustaBarres();
}

// The scaled view is painted again from the new bar values instead of letting the text edit scroll
// it.
void tZ72EditorRTF::scrollContentsBy(int dx, int dy)
{
    if (Escalat())
        viewport()->update();
    else
        QTextEdit::scrollContentsBy(dx, dy);
}

// Ctrl and the wheel change the zoom by 10 a step. From the unzoomed view the count starts at 100,
// so the first step gives 110 or 90. A wheel event without vertical movement is consumed with no
// change.
void tZ72EditorRTF::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        const int pas = event->angleDelta().y() > 0 ? 10 : event->angleDelta().y() < 0 ? -10 : 0;
        if (pas)
            SetZoom((fZoom > 0 ? fZoom : 100) + pas);
        event->accept();
        return;
    }
    QTextEdit::wheelEvent(event);
}

// Hands mouse events to the text edit with positions it can use. At scale 2, scrolled by 300, a
// click at 100 becomes (100 + 300) / 2 - 300 = -100; the text edit adds its 300 and reaches 200,
// the right place in the document.
void tZ72EditorRTF::PassaRatoli(QMouseEvent* event)
{
    const auto passa = [this](QMouseEvent* e) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: QTextEdit::mousePressEvent(e); break;
        case QEvent::MouseMove: QTextEdit::mouseMoveEvent(e); break;
        case QEvent::MouseButtonRelease: QTextEdit::mouseReleaseEvent(e); break;
        case QEvent::MouseButtonDblClick: QTextEdit::mouseDoubleClickEvent(e); break;
        default: break;
        }
    };
    if (!Escalat()) {
        passa(event);
        return;
    }
    // The text edit adds its scroll offsets itself.
    const QPointF off(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QPointF p = (event->position() + off) / Escala() - off;
    QMouseEvent m(event->type(), p, p, event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                  event->pointingDevice());
    passa(&m);
    // The text edit saw only the copy, so its answer is carried back to the real event.
    event->setAccepted(m.isAccepted());
    viewport()->update();
}

void tZ72EditorRTF::mousePressEvent(QMouseEvent* event) { PassaRatoli(event); }
void tZ72EditorRTF::mouseMoveEvent(QMouseEvent* event) { PassaRatoli(event); }
void tZ72EditorRTF::mouseReleaseEvent(QMouseEvent* event) { PassaRatoli(event); }
void tZ72EditorRTF::mouseDoubleClickEvent(QMouseEvent* event) { PassaRatoli(event); }

// True takes the editor off the spell checker and false adds it. Does nothing when the global
// object does not exist.
void tZ72EditorRTF::SetIgnorarSpellCheck(bool valor)
{
    if (ExisteixGLOB())
        GLOB().EnviaMissatgePrincipal(valor ? WM_TreuControlCorrector : WM_AfegeixControlCorrector,
                                      QVariant::fromValue<QObject*>(this));
}

// Reads into a separate document first, so a failed read returns false and leaves the present text
// as it was.
bool tZ72EditorRTF::CarregaRTF(const QByteArray& parRTF, tZ72ErrorLecturaRTF* parError)
{
    tZ72DocumentRTF nou;
    if (!nou.LlegeixRTF(parRTF, parError))
        return false;
    // The editor leaves the old text before it is freed.
    setDocument(nou.Cos());
    fDocument->Pren(nou);
    Enllaca();
    return true;
}

QByteArray tZ72EditorRTF::DonaRTF() const
{
    return fDocument->EscriuRTF();
}

void tZ72EditorRTF::CarregaHTML(const QString& parHTML)
{
    fDocument->LlegeixHTML(parHTML);
    Enllaca();
}

QString tZ72EditorRTF::DonaHTML(QMap<QString, QByteArray>* parImatgesCid) const
{
    return fDocument->EscriuHTML(parImatgesCid);
}

void tZ72EditorRTF::CarregaText(const QString& parText)
{
    fDocument->LlegeixText(parText);
    Enllaca();
}

QString tZ72EditorRTF::DonaText() const
{
    return fDocument->EscriuText();
}

bool tZ72EditorRTF::DonaPDF(QIODevice* parDesti, const QString& parTitol) const
{
    return EscriuPDFRTF(*fDocument, parDesti, parTitol);
}

void tZ72EditorRTF::Neteja()
{
    fDocument->Neteja();
    Enllaca();
}

// The text edit is not made read-only; the limits are kept by the key, input method and paste
// handlers, which look at fProtegit.
void tZ72EditorRTF::SetProtegit(bool parProtegit)
{
    fProtegit = parProtegit;
    setAcceptDrops(!parProtegit);
    // The text's own menu would cut, paste and delete anywhere.
    setContextMenuPolicy(parProtegit ? Qt::NoContextMenu : Qt::DefaultContextMenu);
}

// Both ends count as inside: a field at 10 with length 5 answers for 10 to 15. Where two fields
// touch, the first in the list wins; 0 means none.
int tZ72EditorRTF::CampEnPosicio(int parPosicio) const
{
    for (const tZ72CampRTF& c : fDocument->Camps())
        if (parPosicio >= c.Posicio && parPosicio <= c.Posicio + c.Longitud)
            return c.Id;
    return 0;
}

// The whole selection must lie within one editable merge field; a selection that reaches outside
// gives 0. Without a selection the caret counts, at either end of the field too. parCamp may be
// null and is filled only on success.
int tZ72EditorRTF::CampEditableSeleccio(tZ72CampRTF* parCamp) const
{
    const QTextCursor c = textCursor();
    for (const tZ72CampRTF& camp : fDocument->Camps()) {
        if (!camp.Editable || camp.Tipus != tcCampFusio)
            continue;
        if (c.selectionStart() >= camp.Posicio && c.selectionEnd() <= camp.Posicio + camp.Longitud) {
            if (parCamp)
                *parCamp = camp;
            return camp.Id;
        }
    }
    return 0;
}

// Builds the field's new text and writes the whole field again as one undo step. parEsborra
// removes one character before (-1) or after (1) the caret, and counts only without a selection.
// With "ABCD" at 10 and the caret at 12, -1 replaces 11 to 12, leaving "ACD" and the caret at 11.
// Deletion stops at the field's ends.
void tZ72EditorRTF::EscriuDinsCamp(const QString& parText, int parEsborra)
{
    tZ72CampRTF camp;
    if (!CampEditableSeleccio(&camp))
        return;
    QTextCursor c = textCursor();
    int inici = c.selectionStart(), fi = c.selectionEnd();
    const int campFi = camp.Posicio + camp.Longitud;
    if (inici == fi) {
        if (parEsborra < 0)
            inici = qMax(camp.Posicio, inici - 1);
        else if (parEsborra > 0)
            fi = qMin(campFi, fi + 1);
    }
    // The field's own format, whatever lies around it.
    QTextCursor f(document());
    f.setPosition(camp.Posicio);
    // With one character selected, charFormat gives the format of that first character of the
    // field.
    f.setPosition(camp.Posicio + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat format = f.charFormat();
    QString text = camp.Text;
    if (text == QLatin1String(" ") && !parText.isEmpty()) {
        // The blank that keeps an empty field is typed over.
        text.clear();
        inici = camp.Posicio;
        fi = campFi;
    }
    text.replace(inici - camp.Posicio, fi - inici, parText);
    const bool buit = text.isEmpty();
    c.beginEditBlock();
    c.setPosition(camp.Posicio);
    c.setPosition(campFi, QTextCursor::KeepAnchor);
    // A field keeps one blank to exist; the caret goes before it.
    c.insertText(buit ? QStringLiteral(" ") : text, format);
    c.endEditBlock();
    c.setPosition(buit ? camp.Posicio : inici + int(parText.size()));
    setTextCursor(c);
}

bool tZ72EditorRTF::event(QEvent* event)
{
    // Ctrl+P and Ctrl+O belong to the editor, not to a window shortcut.
    if (event->type() == QEvent::ShortcutOverride && esTeclaCorrector(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key to keyPressEvent as an ordinary press.
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

// The spelling keys come first and work in protected mode too. After them the protected mode sorts
// out the keys that could change the text, and what is left, such as the arrows, goes on to the
// text edit.
void tZ72EditorRTF::keyPressEvent(QKeyEvent* event)
{
    if (esTeclaCorrector(event)) {
        if (ExisteixGLOB())
            GLOB().PostaMissatgePrincipal(WM_CorreccioOrtografica, event->key() == Qt::Key_P ? -1 : -3);
        event->accept();
        return;
    }
    if (fProtegit) {
        // Moving, selecting and copying go on as usual; changes only inside an editable field.
        if (event == QKeySequence::Copy || event == QKeySequence::SelectAll) {
            QTextEdit::keyPressEvent(event);
            return;
        }
        if (event == QKeySequence::Paste) {
            // paste() ends in insertFromMimeData, which keeps the text inside the field.
            if (CampEditableSeleccio())
                paste();
            event->accept();
            return;
        }
        // These would change the text without going through EscriuDinsCamp, so they are swallowed.
        if (event == QKeySequence::Cut || event == QKeySequence::Undo || event == QKeySequence::Redo) {
            event->accept();
            return;
        }
        const int k = event->key();
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
            // Never a tab character: the window moves on.
            event->ignore();
            return;
        }
        if (k == Qt::Key_Backspace || k == Qt::Key_Delete) {
            EscriuDinsCamp(QString(), k == Qt::Key_Backspace ? -1 : 1);
            event->accept();
            return;
        }
        // A field stays on one line, so Enter is consumed without effect.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            event->accept();
            return;
        }
        const QString t = event->text();
        if (!t.isEmpty() && t[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            EscriuDinsCamp(t, 0);
            event->accept();
            return;
        }
        // Keys that carry a control character, such as Escape, stop here; those with no text at
        // all go on.
        if (!t.isEmpty() && !t[0].isPrint()) {
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

// In protected mode only the committed text is written; text still being composed is not shown in
// the document.
void tZ72EditorRTF::inputMethodEvent(QInputMethodEvent* event)
{
    if (fProtegit) {
        if (!event->commitString().isEmpty())
            EscriuDinsCamp(event->commitString(), 0);
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

bool tZ72EditorRTF::canInsertFromMimeData(const QMimeData* source) const
{
    if (fProtegit)
        return source->hasText() && CampEditableSeleccio();
    return QTextEdit::canInsertFromMimeData(source);
}

void tZ72EditorRTF::insertFromMimeData(const QMimeData* source)
{
    if (fProtegit) {
        // Only plain text, on one line, into the field.
        if (source->hasText())
            EscriuDinsCamp(source->text().simplified(), 0);
        return;
    }
    QTextEdit::insertFromMimeData(source);
}
