/*
 * Turns the extra-field model of a table into live Qt controls on the tabs of a maintenance
 * window. ConstrueixPestanyesCampsExtra makes one page with a scroll area per tab that has items,
 * links that area to the tab through fPtrControl, and hands over to ConstrueixControlsCampsExtra,
 * which has CreaControlCampExtra build each item and then settles tab order, stacking and inner
 * size. The link has to exist before the controls are built, because it is the only way those
 * functions find their container. Model items and controls stay joined by self-clearing pointers,
 * so controls may be deleted and rebuilt freely. InstallaCampsExtra connects all this to the hooks
 * of the program.
 */
#include "Z72.CampsExtra.Controls.h"
#include "Z72.CampsExtra.Disseny.h"

#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Manteniment.h"
#include "Z72.Finestres.Manteniment_B.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

namespace {

// Tells the controls a user types or chooses in from labels and frames;
// ConstrueixControlsCampsExtra raises these above the rest.
bool EsControlCamp(const QWidget* w)
{
    return qobject_cast<const tZ72Edit*>(w) || qobject_cast<const tZ72ComboBox*>(w)
           || qobject_cast<const tZ72Memo*>(w);
}

// The rectangle is in the parent's coordinates, so two are comparable only between controls of the
// same container.
QRect Rectangle(const QWidget* w)
{
    return QRect(w->x(), w->y(), w->width(), w->height());
}

}  // namespace

// ---- The frame control -------------------------------------------------------------------------

tZ72MarcCampsExtra::tZ72MarcCampsExtra(QWidget* parent)
    : QWidget(parent)
{
    resize(65, 65);
    setAttribute(Qt::WA_TranslucentBackground);
    // Clicks pass through the frame to whatever lies behind it, so a frame drawn around field
    // controls does not take the mouse from them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

void tZ72MarcCampsExtra::SetColorMarc(TColor parColor)
{
    if (parColor == FColorMarc)
        return;
    FColorMarc = parColor;
    update();
}

void tZ72MarcCampsExtra::SetCaption(const QString& parText)
{
    if (parText == fCaption)
        return;
    fCaption = parText;
    update();
}

// Draws an etched frame whose top edge runs through the middle of the caption. With a caption
// height of 16 in a widget 65 high, the outer light outline covers rows 8 to 64 and the coloured
// one rows 8 to 63. The coloured outline comes last, so the light ones show only beside it, as a
// highlight.
void tZ72MarcCampsExtra::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const int h = QFontMetrics(f).height();
    const QColor color = QColorDeTColor(FColorMarc);
    const QColor fons = palette().color(QPalette::Window);
    // A TColor holds blue in the high byte and red in the low one, the reverse of a QRgb: red
    // 0x10, green 0x20, blue 0x30 becomes 0x302010.
    const QColor clar = QColorDeTColor(DonaColorClar(TColor(fons.blue() << 16 | fons.green() << 8 | fons.red())));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(clar);
    p.drawRoundedRect(QRect(0, h / 2, width() - 1, height() - h / 2 - 1), 6, 6);
    p.drawRoundedRect(QRect(1, h / 2 + 1, width() - 3, height() - h / 2 - 3), 6, 6);
    p.setPen(color);
    p.drawRoundedRect(QRect(0, h / 2, width() - 2, height() - h / 2 - 2), 6, 6);
    if (!fCaption.isEmpty()) {
        // The added blanks leave a gap on both sides of the caption. The background fill has to
        // follow the outlines, as it wipes out the piece of the top edge the text sits on.
        const QString text = u' ' + fCaption + u' ';
        const QRect r(12, 0, QFontMetrics(f).horizontalAdvance(text), h);
        p.fillRect(r, fons);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

// ---- Building a tab ----------------------------------------------------------------------------

bool BuscaCampEstructura(const QString& parNom, const tZ72cExtraEstructura& parEstructura, QChar& parTipus,
                         int& parLongitud, int& parDecimals, QString& parPredefinit)
{
    // The output parameters are written only when the field is found; on false they keep what the
    // caller had in them. An empty name is refused even if the list held an unnamed entry.
    const int i = IndexCampEstructura(parEstructura, parNom);
    if (parNom.isEmpty() || i < 0)
        return false;
    const tZ72cExtraEstructuraCamp& c = parEstructura[size_t(i)];
    parTipus = c.Tipus;
    parLongitud = c.Longitud;
    parDecimals = c.Decimals;
    parPredefinit = c.Predefinit;
    return true;
}

// Gives null for a null pointer, for an object that is not a scroll area and for a scroll area
// without an inner widget, so callers need a single test.
QWidget* InteriorScrollbox(QObject* parScrollbox)
{
    auto* s = qobject_cast<QScrollArea*>(parScrollbox);
    return s ? s->widget() : nullptr;
}

// Deletes at once, not through the event loop, so the fPtrControl of each item shown here is
// already null on return. The list is a copy, which deletion does not disturb, and deeper
// descendants go with their parents.
void BuidaControls(QWidget* parContenidor)
{
    if (!parContenidor)
        return;
    const QList<QWidget*> fills = parContenidor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = fills.size() - 1; i >= 0; --i)
        delete fills.at(i);
}

// Fills two parallel lists: the text at position i belongs to the value at position i, so both
// must grow together. Only trailing blanks go: value "A " with text " Red " gives "A" and " Red".
// The text is cut to 1000 characters before its blanks are removed. In design mode both lists are
// left empty.
void OmpleComboValors(tZ72ComboBox* parCombo, const QString& parValors, bool parDisseny)
{
    QStringList textos;
    QStringList valors;
    if (!parDisseny)
        for (const tZ72cExtraValor& v : DescomposaValors(parValors)) {
            QString valor = v.Valor;
            while (valor.endsWith(u' '))
                valor.chop(1);
            QString texte = v.Texte.left(1000);
            while (texte.endsWith(u' '))
                texte.chop(1);
            valors << valor;
            textos << texte;
        }
    parCombo->SetItems(textos);
    parCombo->SetItemsFitxer(valors);
}

// A frame sorts as if it began 9 pixels lower. A frame at y 100 counts as 109, so a label at 105
// comes before it and an edit at 112 after it.
int TopOrdenacio(const QWidget* parControl)
{
    return parControl->y() + (qobject_cast<const tZ72MarcCampsExtra*>(parControl) ? 9 : 0);
}

// Orders the controls from top to bottom, then left to right, but keeps what lies in a frame
// together. With a 200 by 100 frame at (0, 0) and edits A at (10, 20), B at (300, 20) and C at
// (10, 60), plain sorting gives frame, A, B, C; the result is frame, A, C, B.
void OrdenaTabulacio(QWidget* parContenidor)
{
    if (!parContenidor)
        return;
    QList<QWidget*> llista = parContenidor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto menor = [](const QWidget* a, const QWidget* b) {
        const int ta = TopOrdenacio(a);
        const int tb = TopOrdenacio(b);
        return ta != tb ? ta < tb : a->x() < b->x();
    };
    std::stable_sort(llista.begin(), llista.end(), menor);
    QList<QWidget*> resultat;
    while (!llista.isEmpty()) {
        QWidget* w = llista.takeFirst();
        if (!qobject_cast<tZ72MarcCampsExtra*>(w)) {
            resultat << w;
            continue;
        }
        QList<QWidget*> dins;
        for (qsizetype i = 0; i < llista.size();) {
            QWidget* o = llista.at(i);
            // Overlapping the frame is enough to belong to it. A control that overlaps two frames
            // goes with the one sorted first, and another frame is never pulled in. The index
            // stays put after a removal because the next element has moved into its place.
            if (!qobject_cast<tZ72MarcCampsExtra*>(o) && Rectangle(o).intersects(Rectangle(w)))
                dins << llista.takeAt(i);
            else
                ++i;
        }
        std::stable_sort(dins.begin(), dins.end(), menor);
        resultat << w << dins;
    }
    // Qt's focus chain follows setTabOrder; the position in the list is each control's order.
    for (int i = 0; i < resultat.size(); ++i)
        resultat[i]->setProperty("TabOrder", i);
    // Labels and frames take no focus, so they are left out of the chain although they have a
    // TabOrder number; the numbers along the chain may therefore have gaps.
    QWidget* anterior = nullptr;
    for (QWidget* w : resultat) {
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        if (anterior)
            QWidget::setTabOrder(anterior, w);
        anterior = w;
    }
}

// Builds the control for one item, places it at the item's position and links the two. Returns
// null when the tab has no model or no scroll area, or when the item's field is unknown. In design
// mode the controls are not bound to a column.
QWidget* CreaControlCampExtra(tZ72ModeCampsExtra parMode, tZ72cExtraControlScrollbox* parPestanya,
                              const tZ72cExtraEstructura& parEstructura, tZ72cExtraControl* parItem)
{
    if (!parPestanya || !parPestanya->Model() || !parItem)
        return nullptr;
    QWidget* interior = InteriorScrollbox(parPestanya->fPtrControl);
    auto* scroll = qobject_cast<QScrollArea*>(parPestanya->fPtrControl.data());
    if (!interior)
        return nullptr;
    const bool disseny = parMode == mceDisseny;
    QWidget* control = nullptr;
    if (auto* l = dynamic_cast<tZ72cExtraControlStaticText*>(parItem)) {
        auto* label = new QLabel(l->Texte, interior);
        label->adjustSize();
        control = label;
    } else if (auto* m = dynamic_cast<tZ72cExtraControlMarc*>(parItem)) {
        auto* marc = new tZ72MarcCampsExtra(interior);
        marc->SetColorMarc(parPestanya->ColorMarcs);
        marc->SetCaption(m->Texte);
        // A frame not yet sized takes the widget's initial 65 by 65, and that size is written back
        // into the item, so building the control changes the model here. Once either number is
        // set, both are used as they are.
        if (m->Amplada != 0 || m->Alcada != 0) {
            marc->resize(m->Amplada, m->Alcada);
        } else {
            m->Amplada = marc->width();
            m->Alcada = marc->height();
        }
        control = marc;
    } else if (auto* e = dynamic_cast<tZ72cExtraControlEnllacataCamp*>(parItem)) {
        QChar tipus;
        int longitud = 0;
        int decimals = 0;
        QString predefinit;
        // The item keeps no control when its field is not in the list.
        if (!BuscaCampEstructura(e->Camp, parEstructura, tipus, longitud, decimals, predefinit)) {
            e->fPtrControl = nullptr;
            return nullptr;
        }
        auto* ed = dynamic_cast<tZ72cExtraControlEdit*>(e);
        // A closed list becomes a combo only in a running window. In design mode, or when the list
        // holds nothing but blanks and control characters, the item is shown as a plain edit.
        if (ed && !disseny && !EsBuitSenseControls(ed->Valors)) {
            auto* combo = new tZ72cExtraComboDisseny(interior);
            OmpleComboValors(combo, ed->Valors, disseny);
            // The width allows 8 pixels per character of the longest text, at least one, plus 12
            // and the width of a scroll bar for the arrow. Ten characters and a bar of 16 give
            // 108.
            int mes = 1;
            for (const QString& t : combo->Items())
                mes = qMax(mes, int(t.size()));
            combo->resize(8 * mes + 12 + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), combo->sizeHint().height());
            combo->CampTaula = e->Camp;
            control = combo;
        } else if (ed) {
            auto* edit = new tZ72Edit(interior);
            if (tipus == u'F') {
                edit->SetTipus(tData);
                edit->Opcions |= toe_AcceptaDataEnBlanc;
            } else if (tipus == u'N') {
                edit->SetTipus(tNumeric);
                edit->Longitud = longitud;
                edit->LongitudDecimals = decimals;
            }
            edit->SetMaxLength(longitud);
            edit->RecalculaWidthSegonsMaxLen();
            edit->clear();
            if (disseny)
                edit->setReadOnly(false);
            else
                edit->CampTaula = e->Camp;
            control = edit;
        } else if (auto* me = dynamic_cast<tZ72cExtraControlMemo*>(e)) {
            auto* memo = new tZ72Memo(interior);
            memo->clear();
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            if (!disseny)
                memo->SetCampTaula(e->Camp);
            // Automatic sizes fill the box from the memo's position to its edges. In a box of 500
            // by 300, a memo at (20, 40) becomes 463 by 248. One placed below the visible height,
            // say at y 400, gets a height of 288 and loses two scroll bar widths. Unlike a
            // frame's, these sizes are not written back, so 0 stays automatic.
            const int ampleCaixa = scroll ? scroll->width() : interior->width();
            const int altCaixa = scroll ? scroll->height() : interior->height();
            int ample = me->Amplada;
            if (ample == 0) {
                ample = ampleCaixa - me->x - 17;
                if (me->y > altCaixa)
                    ample -= 2 * QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            }
            int alt = me->Alcada;
            if (alt == 0)
                alt = me->y > altCaixa ? altCaixa - 12 : altCaixa - me->y - 12;
            memo->resize(qMax(1, ample), qMax(1, alt));
            control = memo;
        }
        if (control)
            control->setObjectName(kPrefixControlCampExtra + e->Camp);
    }
    if (!control)
        return nullptr;
    control->move(parItem->x, parItem->y);
    // Labels and frames go to the bottom of the stack, so they cannot cover a field control that
    // overlaps them.
    if (qobject_cast<QLabel*>(control) || qobject_cast<tZ72MarcCampsExtra*>(control))
        control->lower();
    parItem->fPtrControl = control;
    // Qt leaves a child hidden when it is created after its parent is already on screen, so it has
    // to be shown explicitly.
    control->show();
    return control;
}

// Rebuilds the whole content of one tab, and may be called again at any time, since the old
// controls are deleted first. Nothing happens unless the tab is linked to a scroll area with an
// inner widget.
void ConstrueixControlsCampsExtra(tZ72ModeCampsExtra parMode, tZ72cExtraControlScrollbox* parPestanya,
                                  const tZ72cExtraEstructura& parEstructura)
{
    if (!parPestanya || !parPestanya->Model())
        return;
    auto* scroll = qobject_cast<QScrollArea*>(parPestanya->fPtrControl.data());
    QWidget* interior = InteriorScrollbox(scroll);
    if (!interior)
        return;
    BuidaControls(interior);
    // The tab sheet that holds the scroll box takes the tab's caption.
    for (QWidget* w = scroll->parentWidget(); w; w = w->parentWidget())
        if (auto* pagines = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            // A page of a QTabWidget is a child of its internal stacked widget, so the tab widget
            // is two parents above the page. The climb from the scroll area stops at the first
            // ancestor for which this holds.
            const int i = pagines->indexOf(w);
            if (i >= 0) {
                pagines->setTabText(i, parPestanya->Texte);
                break;
            }
        }
    for (tZ72cExtraControl* item : parPestanya->Items())
        CreaControlCampExtra(parMode, parPestanya, parEstructura, item);
    // The order depends on final positions and sizes, so it is worked out only after all the items
    // have their controls.
    if (parMode == mceExecucio)
        OrdenaTabulacio(interior);
    for (QWidget* w : interior->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (EsControlCamp(w))
            w->raise();
    // The inner area reaches every control, so the scroll bars show what lies beyond the box.
    QRect abast(0, 0, scroll->viewport()->width(), scroll->viewport()->height());
    // The area starts at the size of the viewport and only grows. With a viewport of 480 by 280
    // and a control of 100 by 22 at (600, 20), it becomes 700 by 280, which brings up the
    // horizontal bar alone.
    for (QWidget* w : interior->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        abast |= Rectangle(w);
    interior->resize(abast.width(), abast.height());
    for (QWidget* w : interior->findChildren<QWidget*>())
        w->update();
}

// Recolours pages that are already built, without rebuilding them. The page at index 0 is never an
// extra one and is skipped. The ColorMarcs kept in the model's tabs is not changed here;
// ConstrueixPestanyesCampsExtra sets it.
void ColorMarcsPestanyesExtra(QTabWidget* parPagines, TColor parColor)
{
    if (!parPagines)
        return;
    for (int i = 1; i < parPagines->count(); ++i) {
        QWidget* pagina = parPagines->widget(i);
        if (!tZ72MantMDIF::EsPestanyaCampsExtra(pagina))
            continue;
        for (tZ72Descripcio* d : pagina->findChildren<tZ72Descripcio*>())
            d->SetColor(DonaColorClar(parColor));
        for (tZ72Marc* m : pagina->findChildren<tZ72Marc*>())
            m->SetColorMarc(parColor);
        for (tZ72MarcCampsExtra* m : pagina->findChildren<tZ72MarcCampsExtra*>())
            m->SetColorMarc(parColor);
    }
}

// Shows a window memo for a field only when the field is named and no extra tab has a memo item
// for it. Everything is hidden and unbound first and then shown again as needed, so the result
// does not depend on the earlier state. The second label and memo are passed by reference because
// they may be created here, and the caller keeps them for the next call.
void PosicionaCampsMemoOBSERVACIOaPanelPrimeraPestanya(const tZ72cExtraControls& parModel, QWidget* parPanel,
                                                       const QString& parNomCamp, QWidget* parLabel, tZ72Memo* parMemo,
                                                       const QString& parNomCamp2, tZ72Label*& parLabel2,
                                                       tZ72Memo*& parMemo2)
{
    bool enExtra1 = false;
    bool enExtra2 = false;
    for (tZ72cExtraControlScrollbox* p : parModel.Pestanyes())
        for (tZ72cExtraControl* c : p->Items())
            if (auto* m = dynamic_cast<tZ72cExtraControlMemo*>(c)) {
                // Only memo items count: the same field shown on an extra tab through an edit does
                // not displace the window's memo.
                if (!parNomCamp.trimmed().isEmpty() && m->Camp.compare(parNomCamp, Qt::CaseInsensitive) == 0)
                    enExtra1 = true;
                if (!parNomCamp2.trimmed().isEmpty() && m->Camp.compare(parNomCamp2, Qt::CaseInsensitive) == 0)
                    enExtra2 = true;
            }
    if (!parMemo || !parPanel)
        return;
    if (parLabel)
        parLabel->hide();
    parMemo->hide();
    // Unbinding matters as much as hiding, so that the hidden memo no longer stands for a column
    // that an extra tab now shows.
    parMemo->SetCampTaula(QString());
    // The memo reaches down to 13 pixels above the panel's bottom: a panel 200 high with the memo
    // at y 30 gives 157. This comes before the second memo copies the geometry.
    parMemo->resize(parMemo->width(), qMax(1, parPanel->height() - parMemo->y() - 13));
    if (parLabel2)
        parLabel2->hide();
    if (parMemo2) {
        parMemo2->hide();
        parMemo2->SetCampTaula(QString());
    }
    if (!parNomCamp.trimmed().isEmpty() && !enExtra1) {
        if (parLabel)
            parLabel->show();
        parMemo->show();
        parMemo->SetCampTaula(parNomCamp);
    }
    if (!parNomCamp2.trimmed().isEmpty() && !enExtra2) {
        if (!parMemo2) {
            parMemo2 = new tZ72Memo(parMemo->parentWidget());
            parMemo2->setPalette(parMemo->palette());
            parMemo2->setVerticalScrollBarPolicy(parMemo->verticalScrollBarPolicy());
        }
        parMemo2->setGeometry(parMemo->geometry());
        parMemo2->show();
        parMemo2->SetCampTaula(parNomCamp2);
        if (!parLabel2 && parLabel)
            parLabel2 = new tZ72Label(parLabel->parentWidget());
        if (parLabel2) {
            if (parLabel)
                parLabel2->move(parLabel->pos());
            parLabel2->show();
        }
    }
    // isHidden tells whether the control itself was hidden. isVisible would also be false while
    // the panel or the window is not on screen, and the panel would then never come back.
    const bool visible1 = !parMemo->isHidden();
    const bool visible2 = parMemo2 && !parMemo2->isHidden();
    parPanel->setVisible(visible1 || visible2);
}

void MostraFonsPagina(QScrollArea* parScrollbox)
{
    // The box and its inner area paint nothing of their own: the page shows through.
    parScrollbox->setAutoFillBackground(false);
    parScrollbox->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget turns the background fill of its widget on, so this function has to
    // run after the inner widget is set.
    if (QWidget* w = parScrollbox->widget())
        w->setAutoFillBackground(false);
    parScrollbox->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"
                                               "QScrollArea > QWidget > QWidget { background: transparent; }"));
}

// ---- The extra pages of a maintenance window ---------------------------------------------------

void ConstrueixPestanyesCampsExtra(tZ72MantMDIF& f)
{
    // Rebuilds all the extra pages of a window from the shared model of its table. The old pages
    // go before the table is looked up, so a window without back end or model ends up with none.
    if (f.NoMostrarPestanyesCampsExtra || !f.PageControl)
        return;
    QTabWidget* pagines = f.PageControl;
    // The previous extra pages go; the other pages keep their tabs as they were.
    for (int i = pagines->count() - 1; i >= 1; --i)
        if (QWidget* w = pagines->widget(i); tZ72MantMDIF::EsPestanyaCampsExtra(w)) {
            // removeTab only detaches the page, hence the delete, which also clears the links from
            // the model to its controls. Going from last to first keeps the remaining indexes
            // valid.
            pagines->removeTab(i);
            delete w;
        }
    auto* b = dynamic_cast<tZ72MantMDI_B*>(f.BackEnd());
    if (!b)
        return;
    tZ72DadesDeThread& context = b->Context();
    QString taula = b->NomTaula;
    // JXASS has its pages described by the model of JXASC, so the lookup must use that name.
    if (taula.compare(QLatin1String("JXASS"), Qt::CaseInsensitive) == 0)
        taula = QStringLiteral("JXASC");
    const int n = context.QuinaTaulaEs(taula);
    if (n < 0)
        return;
    // The shared pointer is copied, so the model stays alive for the whole build even if the
    // table's entry is replaced.
    const std::shared_ptr<tZ72cExtraControls> model = context.Taules[size_t(n)].cExtraControls;
    if (!model)
        return;
    int numero = 0;
    for (tZ72cExtraControlScrollbox* p : model->Pestanyes()) {
        // A tab without items gets neither page nor number: if only the first and third tabs have
        // items, they become Extra_1 and Extra_2 at positions 1 and 2, after the window's first
        // page.
        if (p->Items().isEmpty())
            continue;
        ++numero;
        auto* pagina = new QWidget();
        pagina->setObjectName(QStringLiteral("Extra_%1").arg(numero));
        pagines->insertTab(numero, pagina, QStringLiteral("Camps Extra %1").arg(numero));
        // The children are placed by fixed geometry, so the size must be known now and cannot wait
        // for the tab widget to lay out the page. At 700 by 450 the frame is 672 by 380 at (13,
        // 50), and the scroll area, 667 by 367 at (15, 60), fits inside it.
        const QSize mida = pagines->currentWidget() ? pagines->currentWidget()->size() : QSize(700, 450);
        pagina->resize(mida);
        auto* cap = new tZ72Descripcio(pagina);
        cap->setObjectName(QStringLiteral("codigodescrip_campos_extra"));
        cap->CampTaula = QStringLiteral("codigodescrip_campos_extra");
        cap->SetUsarColorsIndicats(true);
        cap->SetColor(DonaColorClar(f.ColorMarcs));
        cap->SetColorMarc(f.ColorMarcs);
        cap->SetAlignment(Qt::AlignHCenter);
        cap->setGeometry(13, 20, qMax(1, mida.width() - 28), 24);
        auto* marc = new tZ72Marc(pagina);
        marc->SetColorMarc(f.ColorMarcs);
        marc->setGeometry(13, 50, qMax(1, mida.width() - 28), qMax(1, mida.height() - 70));
        auto* scroll = new QScrollArea(pagina);
        scroll->setObjectName(QStringLiteral("scrollbox"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(false);
        scroll->setGeometry(15, 60, qMax(1, mida.width() - 33), qMax(1, mida.height() - 83));
        auto* interior = new QWidget();
        interior->setObjectName(QStringLiteral("scrollbox_interior"));
        interior->resize(scroll->size());
        scroll->setWidget(interior);
        MostraFonsPagina(scroll);
        // Must precede the building call, which finds its container through this pointer. The
        // model is shared, so when a second window shows the same table, the tab's link moves to
        // that window.
        p->fPtrControl = scroll;
        p->ColorMarcs = f.ColorMarcs;
        // The page takes the tab's caption.
        ConstrueixControlsCampsExtra(mceExecucio, p, model->EstructuraBD);
    }
    const tZ72DefTaula* def = b->DefTaula();
    // Without this column an empty field name is passed on, which hides the window's memo and its
    // panel as well.
    const bool teObservacio = def && def->DefCamps.IndexOf(QStringLiteral("OBSERVACIO")) >= 0;
    // The window's own observations memo, where it shows one, gives way to an extra tab that
    // shows the same field.
    if (f.MemoEditOBSERVACIO && f.PanelOBSERVACIO && !f.PanelOBSERVACIO->isHidden())
        PosicionaCampsMemoOBSERVACIOaPanelPrimeraPestanya(*model, f.PanelOBSERVACIO,
                                                          teObservacio ? QStringLiteral("OBSERVACIO") : QString(),
                                                          f.LOBSERVACIO, f.MemoEditOBSERVACIO, QString(),
                                                          f.LOBSERVACIO2, f.MemoEditOBSERVACIO2);
}

// The first hook gives the tables their models, which the page-building hook later reads from the
// context. The lambdas capture nothing, so calling this again merely assigns the same behaviour.
void InstallaCampsExtra()
{
    GLOB().OnAplicaEstructuraCampsExtra = [](tZ72DadesDeThread& context) { CarregaCampsExtraTaules(context); };
    tZ72MantMDIF::OnConstrueixPestanyesCampsExtra = [](tZ72MantMDIF& f) { ConstrueixPestanyesCampsExtra(f); };
    tZ72MantMDIF::OnDissenyaCampsExtra = [](tZ72MantMDIF& f) { DissenyaCampsExtra(f); };
    tZ72MantMDIF::OnFiDissenyCampsExtra = [](tZ72MantMDIF& f) { FiDissenyCampsExtra(f); };
}
