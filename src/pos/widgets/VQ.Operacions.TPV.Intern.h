/*
 * Gives the sources of the keyboard sale window a common way to read settings, draw captions and
 * reach the widgets. The lookup helpers fall back to a default, so callers need no checks of their
 * own. LiniesCaption and AmpleLinies measure a caption, and AjustaCaptionBoto uses both to decide
 * whether a button needs its own drawing in a smaller font. The adaptor classes stand between the
 * sale model and the screen: the model calls their interface, and they pass each call to a grid or
 * label they point to but do not own.
 */
#pragma once
// Colours, texts, the two-line buttons' caption fitting and the adaptors of the grid, footer and display that the
// keyboard sale window's source files share.

#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPV.Caixa.h"
#include "VQ.Informes.TPV.h"
#include "VQ.Operacions.TPC.Descompte.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.PeuFactura.h"
#include "VQ.Operacions.TPC.Elaboracio.h"
#include "VQ.Operacions.TPDFF.h"
#include "VQ.Operacions.TPV.Portapapers.h"
#include "VQ.Defs.Restaurant.h"
#include "VQ.Operacions.TPV2F.h"
#include "VQ.Operacions.TPV3F.h"
#include "KD.Defs.Articles.h"
#include "KD.Operacions.MantenimentART.Codis.h"
#include "VQ.Operacions.TPVArticleInexistent.h"
#include "VQ.Operacions.TPVCobrament.h"
#include "VQ.Operacions.TPVCOTIF.h"
#include "VQ.Operacions.TPVPendents.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Core.Data.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.TPV.Bascula.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.System.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionToolButton>
#include <QScopeGuard>
#include <QTimer>

#include <utility>

namespace VQTPVIntern {

// The lowest byte is red and the highest blue: in 0xE1FFFF the blue is 0xE1, or 225, and the other
// two are 255.
inline constexpr TColor kVerd = 0x057A05;       // RGB 5,122,5 (BGR)
inline constexpr TColor kInfo = 0xE1FFFF;       // RGB 255,255,225
inline constexpr TColor kRepetit = 0xD5D5FF;    // RGB 255,213,213

// Without the global object or its main thread data the result is an invalid QVariant, which reads
// as blank text or 0.
inline QVariant ValorINI(const QString& parCamp)
{
    return ExisteixGLOB() && GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal->ValorINI(parCamp) : QVariant();
}
inline QString ValorINIText(const QString& parCamp) { return ValorINI(parCamp).toString().trimmed().toUpper(); }

// A text the catalogue lacks comes back blank or as its own number, and both give the default: if
// 51005 is answered with 51005, the caller gets Ticket.
inline QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// Default texts of the two-line buttons, when the language catalogue lacks them.
inline QString TextBoto(int parId)
{
    static const QHash<int, const char*> t = {
        {51042, "Cursor 1º/2º"},    {51043, "Cambiar plato"},   {51049, "Movim. caja"},
        {51050, "Venta mesa"},      {51029, "Venta mostrador"}, {51052, "Idioma"},
        {51053, "Pendientes"},      {51055, "Cliente"},         {51056, "Tipo documento"},
        {51057, "Pie grande"},      {51059, "Precios sin IVA"}, {51062, "Precios con IVA"},
        {51061, "Dto. general"},    {51063, "Ir a líneas"},     {51064, "Habitación"},
        {51073, "Báscula"},         {51078, "Cambiar mesa"},    {51083, "Dividir cuenta"},
        {51092, "Invitar"},         {51094, "No invitar"},      {51096, "Cobrar"},
        {51097, "Reimprimir"},
    };
    // The catalogue's 51096 names the right to cancel lines; the button collects.
    if (parId == 51096)
        return QStringLiteral("Cobrar");
    return Tx(parId, t.value(parId, ""));
}

// These three arrays share one order, from free to collected, and are indexed by the document
// state with no range check. A new state needs an entry in each.
inline const int kIdEstat[] = {51030, 51031, 51032, 51033, 51034};
inline const char* const kTextEstat[] = {"LIBRE", "RESERVADA", "OCUPADA", "FACTURADA", "COBRADA"};
inline const QColor kColorEstat[] = {QColor(5, 122, 5), QColor(0, 117, 234), QColor(128, 0, 128), QColor(234, 0, 0),
                                     QColor(128, 64, 0)};

// The two lines of a caption at a font: split at the blank that gives the narrowest widest line.
inline QStringList LiniesCaption(const QString& parText, const QFontMetrics& parFm)
{
    const QString t = parText.trimmed();
    // Each blank is tried as the break, and the split whose wider half is narrowest wins. With
    // letters of equal width, Precios sin IVA costs 7 when cut after Precios and 11 when cut after
    // sin, so the first is kept. A text that no split makes narrower stays on one line.
    int millor = -1, ample = parFm.horizontalAdvance(t);
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) != u' ')
            continue;
        const int a = std::max(parFm.horizontalAdvance(t.left(i)), parFm.horizontalAdvance(t.mid(i + 1)));
        if (millor < 0 || a < ample) {
            millor = i;
            ample = a;
        }
    }
    if (parFm.horizontalAdvance(t) <= ample || millor < 0)
        return {t};
    return {t.left(millor), t.mid(millor + 1)};
}

inline int AmpleLinies(const QStringList& parLinies, const QFontMetrics& parFm)
{
    int a = 0;
    for (const QString& l : parLinies)
        a = std::max(a, parFm.horizontalAdvance(l));
    return a;
}

// A caption too long for its two-line button even on two lines (a long catalogue text at
// 1024 pixels wide) is drawn with a font small enough to show it whole.
inline void AjustaCaptionBoto(tZ72Boto2Lin* parBoto)
{
    // The choice is made here, at 8 points, so call it again when the caption or the width
    // changes. A caption that fits, or one with a # in it, clears OnPaint and leaves the drawing
    // to the button.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    const int disponible = parBoto->width() - 2 * parBoto->Margin - 2;
    const QString caption = parBoto->Caption2Lin();
    if (caption.contains(u'#') || AmpleLinies(LiniesCaption(caption, QFontMetrics(f)), QFontMetrics(f)) <= disponible) {
        parBoto->OnPaint = nullptr;
        parBoto->update();
        return;
    }
    // Caption, width and state are read from the button at each paint, and nothing is captured
    // that could go stale. The style draws the frame without text; the lines are written over it
    // further down.
    parBoto->OnPaint = [](tZ72Boto2Lin* b, QPainter& p) {
        QStyleOptionToolButton opt;
        opt.initFrom(b);
        opt.subControls = QStyle::SC_ToolButton;
        opt.activeSubControls = b->isDown() ? QStyle::SC_ToolButton : QStyle::SC_None;
        opt.state |= b->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        opt.toolButtonStyle = Qt::ToolButtonTextOnly;
        b->style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &p, b);
        QFont font(QStringLiteral("DejaVu Sans"));
        const int disponible = b->width() - 2 * b->Margin - 2;
        QStringList linies;
        // Sizes go down by half points and stop at the first that fits. If not even 5 does, the
        // text is drawn at 5.
        for (qreal mida = 8; mida >= 5; mida -= 0.5) {
            font.setPointSizeF(mida);
            linies = LiniesCaption(b->Caption2Lin(), QFontMetrics(font));
            if (AmpleLinies(linies, QFontMetrics(font)) <= disponible)
                break;
        }
        p.setFont(font);
        p.setPen(b->palette().color(b->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        QRect r = b->rect().adjusted(b->Margin, 1, -b->Margin, -4);
        if (b->isDown())
            r.translate(1, 1);
        const int alt = r.height() / std::max<int>(1, int(linies.size()));
        for (int i = 0; i < linies.size(); ++i)
            p.drawText(QRect(r.left(), r.top() + i * alt, r.width(), alt), Qt::AlignCenter | Qt::TextSingleLine,
                       linies.at(i));
    };
    parBoto->update();
}

}  // namespace VQTPVIntern

// The window's adaptors of the grid, the footer labels and the amount display, which its members hold.

// The string grid as the sale document model reads and writes it.
class tVQReixaTPVGrid : public tVQReixaTPV {
public:
    explicit tVQReixaTPVGrid(tZ72StringGrid* g) : G(g) {}
    QString fGetCells(int c, int r) const override
    {
        // Reads outside the grid give blank text and writes outside it are dropped, so the model
        // can ask for a neighbouring row without checking that it exists.
        return r >= 0 && r < G->RowCount() && c >= 0 && c < G->ColCount() ? G->Cells(c, r) : QString();
    }
    void fSetCells(int c, int r, const QString& t) override
    {
        if (r >= 0 && r < G->RowCount() && c >= 0 && c < G->ColCount())
            G->SetCells(c, r, t);
    }
    int GetRowCount() const override { return G->RowCount(); }
    void SetRowCount(int n) override { G->SetRowCount(std::max(n, 0)); }
    int GetColCount() const override { return G->ColCount(); }
    void SetColCount(int n) override { G->SetColCount(n); }
    int GetRow() const override { return G->Row(); }
    void SetRow(int r) override
    {
        if (r >= 0 && r < G->RowCount())
            G->SetRow(r);
    }
    int GetCol() const override { return G->Col(); }
    void SetCol(int c) override { G->SetCol(c); }
    void InsertaFila(int r) override
    {
        // A row at or past the end is appended, one only, whatever r says: with 3 rows, r = 3 and
        // r = 10 both add row 3. Callers use this by passing the row count.
        if (r >= G->RowCount()) {
            G->SetRowCount(G->RowCount() + 1);
            for (int c = 0; c < G->ColCount(); ++c)
                G->SetCells(c, G->RowCount() - 1, QString());
        } else {
            G->InsertaFila(r);
        }
    }
    void EsborraFiles(int a, int b) override
    {
        // A span that is not wholly inside the grid is ignored, not shortened: with 5 rows, 3 to 5
        // removes nothing.
        if (a <= b && a >= 0 && b < G->RowCount())
            G->EsborraFiles(a, b);
    }
    void Repaint() override { G->Invalidate(); }
    tZ72StringGrid* G;
};

// The footer labels by name.
class tVQPeuTPVEtiquetes : public tVQPeuTPV {
public:
    bool TeEtiqueta(const QString& n) const override { return Etiquetes.contains(n.toUpper()); }
    QString Text(const QString& n) const override
    {
        QLabel* l = Etiquetes.value(n.toUpper());
        return l ? l->text() : QString();
    }
    void PosaText(const QString& n, const QString& t) override
    {
        if (QLabel* l = Etiquetes.value(n.toUpper()))
            l->setText(t);
    }
    // Keys must be in upper case, since the lookups above convert the name first. A name without a
    // label reads as blank and ignores writes.
    QHash<QString, QLabel*> Etiquetes;
};

// The amount display on a label: two lines, each with a right part.
class tVQDisplayEtiqueta : public tVQDisplayMemoria {
public:
    explicit tVQDisplayEtiqueta(QLabel* l) : L(l) {}
    void Mostra(const QString& a, const QString& ad, const QString& b, const QString& bd) override
    {
        tVQDisplayMemoria::Mostra(a, ad, b, bd);
        // The four texts are replaced in one pass, so a % sign in an article name is not taken for
        // a place marker.
        L->setText(QStringLiteral("%1  %2\n%3  %4").arg(a, ad, b, bd).trimmed());
    }
    QLabel* L;
};
