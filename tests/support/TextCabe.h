#pragma once
// Whether a control shows its caption whole: the text in the control's own font (and a button's
// icon beside it) against the room the style leaves for them inside the control. A window tested
// at a small size lists the controls whose caption would be drawn cut.
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace textcabe {

// The width a button's caption and icon take as the style draws them, and the width it gives them.
inline int AmpleCaption(const QPushButton* b)
{
    int w = QFontMetrics(b->font()).size(Qt::TextShowMnemonic, b->text()).width();
    if (!b->icon().isNull())
        w += b->iconSize().width() + 4;
    return w;
}

inline int AmpleContingut(const QPushButton* b)
{
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    o.icon = b->icon();
    o.iconSize = b->iconSize();
    if (b->isFlat())
        o.features |= QStyleOptionButton::Flat;
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
}

inline bool Cabe(const QPushButton* b) { return AmpleCaption(b) <= AmpleContingut(b); }

// A label's one line of text against its contents (a label that wraps its words always fits).
inline bool Cabe(const QLabel* l)
{
    if (l->wordWrap() || l->text().isEmpty())
        return true;
    const int ample = l->contentsRect().width() - 2 * l->margin() - qMax(0, l->indent());
    return QFontMetrics(l->font()).horizontalAdvance(l->text()) <= ample;
}

// The visible buttons and labels under w whose caption is cut: "name: text (needs N, has M)".
inline QStringList Retallats(const QWidget* w)
{
    QStringList r;
    for (const QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b->isVisibleTo(w) && !b->text().isEmpty() && !Cabe(b))
            r << QStringLiteral("%1: %2 (needs %3, has %4)")
                     .arg(b->objectName(), b->text())
                     .arg(AmpleCaption(b))
                     .arg(AmpleContingut(b));
    }
    for (const QLabel* l : w->findChildren<QLabel*>()) {
        if (l->isVisibleTo(w) && !Cabe(l))
            r << QStringLiteral("%1: %2 (needs %3, has %4)")
                     .arg(l->objectName(), l->text())
                     .arg(QFontMetrics(l->font()).horizontalAdvance(l->text()))
                     .arg(l->contentsRect().width());
    }
    return r;
}

}  // namespace textcabe
