// The rich-text button bar: links, made, followed and shown under the pointer.
#include "Z72.EditorRTF.BarraBotons.h"

#include "Z72.EditorRTF.BarraBotons.Intern.h"

using namespace Z72BarraRTFIntern;

// ---- Links ----

void TLLRTFGeneradorBarraBotons::BotoLINKClick()
{
    if (fEditorRTF != nullptr) {
        tZ72Opcions o;
        // The dialog starts from the address at the caret and returns its answer in the same
        // option, so an emptied address reaches AplicaEnllac and removes the link.
        o.fPosaValorOpcio(QStringLiteral("Link"), fEditorRTF->currentCharFormat().anchorHref());
        if (MostraFinestraModalAmbOpcions<TZ72EditorRTFHyperLinks>(990, o) == mrOk)
            AplicaEnllac(o.fBuscaValorOpcio(QStringLiteral("Link")).toString());
    }
    BotoLINK->setChecked(false);
    AcabaAccio();
}

// Three cases change the text: a link at the caret with an empty address is turned into plain
// text, a link with a new address is retargeted, and no link with an address inserts one. The
// caret's character format decides whether there is a link.
void TLLRTFGeneradorBarraBotons::AplicaEnllac(const QString& parAdreca)
{
    QTextCursor c = fEditorRTF->textCursor();
    const QString adreca = parAdreca.trimmed();
    const QString actual = c.charFormat().anchorHref();
    if (!actual.isEmpty()) {
        // The whole link around the caret.
        QTextCursor e(c);
        QTextBlock b = c.block();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Both ends count, since the caret takes its format from the character before it: a
            // fragment at 10 with length 5 still matches at 15.
            if (fr.charFormat().anchorHref() == actual && c.position() >= fr.position() &&
                c.position() <= fr.position() + fr.length()) {
                e.setPosition(fr.position());
                e.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
                break;
            }
        }
        QTextCharFormat f;
        if (adreca.isEmpty()) {
            f.setAnchor(false);
            f.setAnchorHref(QString());
            f.setForeground(QColor(Qt::black));
            f.setFontUnderline(false);
            // Merging touches just the properties set in f, so font, size and bold survive.
            e.mergeCharFormat(f);
            c.movePosition(QTextCursor::NextCharacter);
            fEditorRTF->setTextCursor(c);
        } else {
            f.setAnchorHref(adreca);
            e.mergeCharFormat(f);
        }
    } else if (!adreca.isEmpty()) {
        QTextCharFormat f = c.charFormat();
        f.setAnchor(true);
        f.setAnchorHref(adreca);
        f.setForeground(QColor(Qt::blue));
        f.setFontUnderline(true);
        f.setUnderlineColor(QColor(Qt::blue));
        // A selection becomes the visible text of the link, replaced by insertText; without one
        // the address itself is shown.
        const QString text = c.hasSelection() ? c.selectedText() : adreca;
        c.insertText(text, f);
        // Typing after the link is plain text again.
        QTextCharFormat normal = f;
        normal.setAnchor(false);
        normal.setAnchorHref(QString());
        normal.setForeground(QColor(Qt::black));
        normal.setFontUnderline(false);
        // With nothing selected this sets just the format for coming text on this cursor, so the
        // cursor must be handed to the editor afterwards.
        c.setCharFormat(normal);
        fEditorRTF->setTextCursor(c);
    }
    MarcaCanviat();
}

// An address that EsEnllacObrible refuses is ignored without a message. A handler in OnObreEnllac
// takes the place of the desktop's own opening.
void TLLRTFGeneradorBarraBotons::SegueixEnllac(const QString& parAdreca)
{
    if (!EsEnllacObrible(parAdreca))
        return;
    const QUrl url(parAdreca.trimmed(), QUrl::StrictMode);
    if (OnObreEnllac)
        OnObreEnllac(url);
    else
        QDesktopServices::openUrl(url);
}

// Maps a viewport point to the one the text edit's hit testing needs under zoom. The text edit
// adds the scroll offset itself, so it is added before dividing and taken off after. At 200
// percent, scrolled by 100, point 50 becomes 150 / 2 - 100 = -25, which the text edit turns into
// 75.
QPoint TLLRTFGeneradorBarraBotons::PosicioDocument(const QPoint& parPosicioVista) const
{
    const double z = fEditorRTF->Zoom() > 0 ? fEditorRTF->Zoom() / 100.0 : 1.0;
    if (z == 1.0)
        return parPosicioVista;
    const QPointF off(fEditorRTF->horizontalScrollBar()->value(), fEditorRTF->verticalScrollBar()->value());
    return ((QPointF(parPosicioVista) + off) / z - off).toPoint();
}

QString TLLRTFGeneradorBarraBotons::EnllacEn(const QPoint& parPosicioVista) const
{
    return fEditorRTF->anchorAt(PosicioDocument(parPosicioVista));
}

void TLLRTFGeneradorBarraBotons::MarcaEnllac(const QString& parAdreca, const QPoint& parPos)
{
    // Mouse moves come in streams; work is done just when the address under the pointer changes.
    if (parAdreca == fEnllacSota)
        return;
    fEnllacSota = parAdreca;
    QList<QTextEdit::ExtraSelection> seleccions;
    if (!parAdreca.isEmpty()) {
        // The link under the mouse turns red.
        const QTextCursor c = fEditorRTF->cursorForPosition(PosicioDocument(parPos));
        const QTextBlock b = c.block();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Matching goes by address within the paragraph, so a link split into several formats
            // is coloured whole, as is a second link there to the same address.
            if (fr.charFormat().anchorHref() != parAdreca)
                continue;
            QTextEdit::ExtraSelection s;
            s.cursor = QTextCursor(fEditorRTF->document());
            s.cursor.setPosition(fr.position());
            s.cursor.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
            s.format.setForeground(QColor(Qt::red));
            s.format.setUnderlineColor(QColor(Qt::red));
            s.format.setFontUnderline(true);
            seleccions << s;
        }
        fEditorRTF->viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        fEditorRTF->viewport()->setCursor(Qt::IBeamCursor);
    }
    // Extra selections are drawn over the text and leave the document's own formats and undo
    // history alone. An empty list removes the red.
    fEditorRTF->setExtraSelections(seleccions);
}

// Watches both the editor, for resizes, and its viewport, for the mouse. Events are observed and
// then passed to the base class, so normal editing goes on.
bool TLLRTFGeneradorBarraBotons::eventFilter(QObject* watched, QEvent* e)
{
    if (fEditorRTF == nullptr)
        return QFrame::eventFilter(watched, e);
    if (watched == fEditorRTF && e->type() == QEvent::Resize) {
        // A filter runs before the editor handles its own resize; queueing the call lets the
        // viewport reach its new width before the zoom is computed from it.
        if (BotoLINIA->isChecked() && !fNomesUnaLinea)
            QMetaObject::invokeMethod(this, [this] { AjustaAmplada(); }, Qt::QueuedConnection);
        for (QWidget* w : {HorizontalRuler, VerticalRuler})
            if (w != nullptr)
                w->update();
    }
    if (watched != fEditorRTF->viewport())
        return QFrame::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        MarcaEnllac(EnllacEn(m->position().toPoint()), m->position().toPoint());
        break;
    }
    case QEvent::Leave:
        MarcaEnllac(QString(), QPoint());
        break;
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint p = m->position().toPoint();
        if (m->button() == Qt::RightButton) {
            // With nothing selected the caret goes where the menu will act.
            if (!fEditorRTF->textCursor().hasSelection())
                fEditorRTF->setTextCursor(fEditorRTF->cursorForPosition(PosicioDocument(p)));
        } else if (m->button() == Qt::LeftButton) {
            fPremut = p;
            // A release follows a link just when the press began on one.
            fPremutEnllac = !EnllacEn(p).isEmpty();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint p = m->position().toPoint();
        // A move of 2 across and 1 down adds up to 3 and is still a click; 2 and 2 make 4 and
        // count as a drag.
        if (m->button() == Qt::LeftButton && fPremutEnllac && (p - fPremut).manhattanLength() < 4) {
            fPremutEnllac = false;
            const QString adreca = EnllacEn(p);
            // A selection means the user was marking text, so the link is not opened.
            if (!adreca.isEmpty() && !fEditorRTF->textCursor().hasSelection())
                SegueixEnllac(adreca);
        }
        break;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, e);
}
