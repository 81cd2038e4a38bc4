#include "Z72.Finestres.h"
#include "Z72.Finestres.AreaMDI.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PosaIdioma.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Geometry.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>
#include <QTableView>
#include <QPointer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>

namespace {

std::function<tZ72Acces(int)>& consultaNivell()
{
    static std::function<tZ72Acces(int)> consulta;
    return consulta;
}

QPointer<QMdiArea>& areaMDI()
{
    static QPointer<QMdiArea> area;
    return area;
}

// Keypad keys carry KeypadModifier; it is not a modifier the user holds.
Qt::KeyboardModifiers modificadors(Qt::KeyboardModifiers m)
{
    return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool mateixaTecla(int a, int b)
{
    auto normal = [](int k) { return k == Qt::Key_Enter ? int(Qt::Key_Return) : k; };
    return normal(a) == normal(b);
}

// Whether the control is showing: it and every parent up to the window are visible.
bool esVisible(const QWidget* w, const QWidget* finestra)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isHidden())
            return false;
        if (p == finestra)
            return true;
    }
    return true;
}

bool esReixaString(const QWidget* g)
{
    return qobject_cast<const tZ72StringGrid*>(g) != nullptr;
}

bool rebKeyDowns(QWidget* w)
{
    if (w->inherits("tZ72GridAbstracte"))
        return static_cast<tZ72GridAbstracte*>(w)->RebreKeyDownsDeBotonera;
    return w->property("RebreKeyDownsDeBotonera").toBool();
}

// Whether a visible child of the grid of that kind is showing (its in-place editor or combo).
template <class T>
bool mostraEditorInterior(const QWidget* g)
{
    for (T* w : g->findChildren<T*>())
        if (w->isVisible())
            return true;
    return false;
}

// Hands a key to a grid as if it had been pressed on it.
void simulaKeyDown(QWidget* g, int tecla, Qt::KeyboardModifiers shift)
{
    if (auto* sg = qobject_cast<tZ72StringGrid*>(g)) {
        sg->SimulaKeyDown(tecla, shift);
        return;
    }
    if (auto* dg = qobject_cast<tZ72DBGrid*>(g)) {
        dg->SimulaKeyDown(tecla, shift);
        return;
    }
    const QMetaObject* mo = g->metaObject();
    if (mo->indexOfMethod("SimulaKeyDown(int,Qt::KeyboardModifiers)") >= 0) {
        QMetaObject::invokeMethod(g, "SimulaKeyDown", Qt::DirectConnection, Q_ARG(int, tecla),
                                  Q_ARG(Qt::KeyboardModifiers, shift));
        return;
    }
    QWidget* desti = g->focusProxy() ? g->focusProxy() : g;
    if (auto* vista = g->findChild<QAbstractItemView*>())
        desti = vista;
    QKeyEvent ev(QEvent::KeyPress, tecla, shift);
    QCoreApplication::sendEvent(desti, &ev);
}

// The edit rules that keep End, Home and Delete in the focused field.
struct EstatText {
    int selStart = 0;
    int selLength = 0;
    int longitud = 0;
};

bool caretNoAlFinal(const EstatText& e, bool sobreescriure)
{
    if (sobreescriure)
        return e.selStart < e.longitud - 1;
    return e.selStart != e.longitud;
}

// True when the key stays with the focused editor.
bool teclaQuedaAlControl(QWidget* enfocat, int tecla)
{
    if (!enfocat)
        return false;
    if (auto* ed = qobject_cast<tZ72Edit*>(enfocat)) {
        EstatText e;
        e.selStart = ed->hasSelectedText() ? ed->selectionStart() : ed->cursorPosition();
        e.selLength = int(ed->selectedText().length());
        e.longitud = int(ed->text().length());
        if (tecla == Qt::Key_End)
            return caretNoAlFinal(e, ModeSobreescriure) && e.selLength != e.longitud;
        if (tecla == Qt::Key_Home)
            return e.selStart != 0;
        if (tecla == Qt::Key_Delete)
            return !ed->text().trimmed().isEmpty();
        return false;
    }
    if (auto* rtf = qobject_cast<tZ72EditorRTF*>(enfocat))
        return tecla == Qt::Key_Home && rtf->textCursor().selectionStart() != 0;
    if (auto* memo = qobject_cast<tZ72Memo*>(enfocat)) {
        const QTextCursor c = memo->textCursor();
        EstatText e;
        e.selStart = c.selectionStart();
        e.selLength = c.selectionEnd() - c.selectionStart();
        e.longitud = int(memo->toPlainText().length());
        if (tecla == Qt::Key_End)
            return caretNoAlFinal(e, ModeSobreescriure) && e.selLength != e.longitud;
        if (tecla == Qt::Key_Home)
            return e.selStart != 0;
    }
    return false;
}

// True when the focused control takes typed characters as text: an edit, a memo, a spin box, a
// combo box, or a string grid whose focused cell opens its editor on a key. There a plain letter
// is text, and a two-line button's big letter needs Alt.
bool prenTextTeclat(const QWidget* enfocat)
{
    if (!enfocat)
        return false;
    if (auto* ed = qobject_cast<const QLineEdit*>(enfocat))
        return !ed->isReadOnly();
    if (auto* te = qobject_cast<const QTextEdit*>(enfocat))
        return !te->isReadOnly();
    if (auto* pt = qobject_cast<const QPlainTextEdit*>(enfocat))
        return !pt->isReadOnly();
    if (qobject_cast<const QAbstractSpinBox*>(enfocat) || qobject_cast<const QComboBox*>(enfocat))
        return true;
    for (const QObject* o = enfocat; o; o = o->parent()) {
        if (auto* sg = qobject_cast<const tZ72StringGrid*>(o)) {
            auto* g = const_cast<tZ72StringGrid*>(sg);
            return !g->CursorLineaEntera() && g->Col() >= 0 && g->Row() >= 0 &&
                   g->ObtePropietatsCelda(g->Col(), g->Row()).Editable;
        }
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return false;
}

// Whether a two-line button's big letter matches the key: Alt and the letter always; the plain
// letter only while the focus is not in a control that takes it as text.
bool lletraGranCoincideix(const tZ72Boto2Lin* b, int tecla, Qt::KeyboardModifiers mods, const QWidget* enfocat)
{
    if (!b->MostrarLletraGran() || b->CaptionLlGran().isEmpty() || tecla <= 0 || tecla > 0xFFFF)
        return false;
    if (b->CaptionLlGran().toUpper() != QString(QChar(tecla)).toUpper())
        return false;
    return (mods & Qt::AltModifier) || !prenTextTeclat(enfocat);
}

bool glyphCoincideix(tZ72Boto2LinGlyphEspecial g, int tecla, bool asterisc, bool mes, bool menys)
{
    switch (g) {
    case tb2lg_RePag: return tecla == Qt::Key_PageUp;
    case tb2lg_AvPag: return tecla == Qt::Key_PageDown;
    case tb2lg_Espai: return tecla == Qt::Key_Space;
    case tb2lg_Asterisc: return asterisc;
    case tb2lg_Mes: return mes;
    case tb2lg_Menys: return menys;
    default: return false;
    }
}

}  // namespace

tZ72Acces NivellAccesOperacio(int parCodi)
{
    if (consultaNivell())
        return consultaNivell()(parCodi);
    // Nobody said what the user may do: nothing is open.
    return AcNingun;
}

bool ComprovaDretOperacio(int parCodi)
{
    if (NivellAccesOperacio(parCodi) != AcNingun)
        return true;
    MostraInformacio(QStringLiteral("No tiene acceso a esta operación."), QString());
    return false;
}

void SetConsultaNivellAcces(std::function<tZ72Acces(int parCodi)> parConsulta)
{
    consultaNivell() = std::move(parConsulta);
}

// --- TZ72FinestraF ---

TZ72FinestraF::TZ72FinestraF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions) : QDialog(aOwner)
{
    Opcions.Clear();
    for (int i = 0; i < parOpcions.Count(); ++i)
        Opcions.fOpcions.append(parOpcions.fGetOpcio(i));
    TagDretAccesFinestra = parNumFinestra;
    setFont(QFont(FamiliaPantalla(QStringLiteral("Tahoma")), 8));
    resize(524, 300);
    // Key preview: the window sees each key before its focused control.
    qApp->installEventFilter(this);
}

TZ72FinestraF::~TZ72FinestraF()
{
    qApp->removeEventFilter(this);
    if (fAdrecaVariable)
        AnotaFinestraTancada(fAdrecaVariable, std::move(fNetejaVariable));
}

void TZ72FinestraF::ExecutaFormCreate()
{
    if (fCreada)
        return;
    fCreada = true;
    FormCreate();
}

void TZ72FinestraF::FormCreate()
{
    CarregaIdioma();
    fProcessaCMExitObjectes = true;
}

void TZ72FinestraF::CarregaIdioma()
{
    PosaIdioma(this);
}

tZ72Acces TZ72FinestraF::DonaAccesFinestra()
{
    return NivellAccesOperacio(TagDretAccesFinestra);
}

bool TZ72FinestraF::TeDretLectura()
{
    const tZ72Acces a = DonaAccesFinestra();
    return a == AcLectura || a == AcNomesAlta || a == AcTotal;
}

bool TZ72FinestraF::TeDretAlta()
{
    const tZ72Acces a = DonaAccesFinestra();
    return a == AcNomesAlta || a == AcTotal;
}

bool TZ72FinestraF::TeDretModificar()
{
    return DonaAccesFinestra() == AcTotal;
}

namespace {
const char* const kPosicioCentrada = "Z72PosicioCentrada";

// A dialog centred on the main window (on its screen's work area without one), inside the work area.
void CentraSobrePrincipal(QWidget* parFinestra)
{
    QWidget* principal = ExisteixGLOB() ? qobject_cast<QWidget*>(GLOB().FinestraPrincipal()) : nullptr;
    if (principal == parFinestra || (principal != nullptr && !principal->isVisible()))
        principal = nullptr;
    QScreen* pantalla = principal ? principal->screen() : parFinestra->screen();
    if (pantalla == nullptr)
        pantalla = QGuiApplication::primaryScreen();
    if (pantalla == nullptr)
        return;
    const QRect area = pantalla->availableGeometry();
    // Before the first show the frame is not known yet: the size of the title bar and borders is guessed.
    const QRect marc = parFinestra->frameGeometry();
    const QSize vora = parFinestra->isVisible() ? marc.size() - parFinestra->size() : QSize(2, 30);
    QRect nou(QPoint(0, 0), parFinestra->size() + vora);
    const QRect referencia = principal ? principal->frameGeometry().intersected(area) : area;
    nou.moveCenter(referencia.isValid() ? referencia.center() : area.center());
    nou.moveLeft(qMax(area.left(), qMin(nou.left(), area.right() - nou.width() + 1)));
    nou.moveTop(qMax(area.top(), qMin(nou.top(), area.bottom() - nou.height() + 1)));
    parFinestra->move(nou.topLeft());
}
}  // namespace

void TZ72FinestraF::Centra()
{
    CentraSobrePrincipal(this);
    // Placed again when it shows, with its final size, unless something has moved it meanwhile.
    setProperty(kPosicioCentrada, pos());
}

QWidget* TZ72FinestraF::DonaReixaActiva()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        if (FinestraDe(w) != this)
            continue;
        if (!w->inherits("tZ72GridAbstracte") && !w->property("RebreKeyDownsDeBotonera").isValid())
            continue;
        if (esVisible(w, this) && rebKeyDowns(w))
            return w;
    }
    return nullptr;
}

void TZ72FinestraF::PosaVariableFinestra(const void* parAdreca, std::function<void()> parNeteja)
{
    fAdrecaVariable = parAdreca;
    fNetejaVariable = std::move(parNeteja);
}

TZ72FinestraF* TZ72FinestraF::FinestraDe(QObject* parObjecte)
{
    for (QObject* o = parObjecte; o; o = o->parent()) {
        if (auto* f = qobject_cast<TZ72FinestraF*>(o))
            return f;
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && !qobject_cast<TZ72FinestraF*>(o))
            return nullptr;
    }
    return nullptr;
}

bool TZ72FinestraF::TeBotoAmbTecla(int parTecla) const
{
    for (tZ72SpeedButton* b : findChildren<tZ72SpeedButton*>())
        if (FinestraDe(b) == this && b->VK_TeclaAcceleradora() != 0 && mateixaTecla(b->VK_TeclaAcceleradora(), parTecla))
            return true;
    return false;
}

void TZ72FinestraF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const Qt::KeyboardModifiers mods = modificadors(Shift);
    const bool asterisc = Key == Qt::Key_Asterisk;
    const bool mes = Key == Qt::Key_Plus;
    const bool menys = Key == Qt::Key_Minus && !(mods & Qt::ShiftModifier);
    QWidget* enfocat = QApplication::focusWidget();
    if (enfocat && FinestraDe(enfocat) != this)
        enfocat = nullptr;

    // 1. The window's own bar buttons.
    for (QObject* o : children()) {
        if (auto* b = qobject_cast<tZ72SpeedButton*>(o)) {
            const int acc = b->VK_TeclaAcceleradora();
            if (Key == 0 || acc == 0 || !mateixaTecla(acc, Key) || !b->isEnabledTo(this))
                continue;
            // A hidden button with the key ends the walk: no later button takes it.
            if (b->isHidden())
                break;
            if (teclaQuedaAlControl(enfocat, Key))
                return;
            if (mods != Qt::NoModifier) {
                const bool admesa =
                    (Key == Qt::Key_F2 && (mods == Qt::ShiftModifier || mods == Qt::ControlModifier)) ||
                    (Key == Qt::Key_End && mods == Qt::ControlModifier) ||
                    (Key == Qt::Key_Delete && mods == Qt::ControlModifier && qobject_cast<tZ72Button*>(enfocat));
                if (!admesa)
                    return;
            }
            const int tecla = Key;
            Key = 0;
            if (tecla != Qt::Key_F1)
                b->click();
            else if (tZ72SpeedButton::OnMostraAjudaPrograma)
                // F1 is the program's help for the focused control, not the button's own click.
                tZ72SpeedButton::OnMostraAjudaPrograma(enfocat ? enfocat : this);
            return;
        }
        if (auto* b2 = qobject_cast<tZ72Boto2Lin*>(o)) {
            bool coincideix = glyphCoincideix(b2->GlyphEspecial(), Key, asterisc, mes, menys);
            if (!coincideix)
                coincideix = lletraGranCoincideix(b2, Key, mods, enfocat);
            if (coincideix && !b2->isHidden() && b2->isEnabledTo(this)) {
                Key = 0;
                b2->click();
                return;
            }
        }
    }

    // 2. Esc: the first enabled Esc button anywhere in the window, shown or not.
    if (Key == Qt::Key_Escape) {
        for (tZ72SpeedButton* b : findChildren<tZ72SpeedButton*>()) {
            if (b->TipusBoto() == tZ72TSB_ESC && b->isEnabledTo(this)) {
                Key = 0;
                b->click();
                return;
            }
        }
    }

    // 3. Cursor and page keys to the window's grid while the focus is elsewhere.
    const bool perReixa = ((Key == Qt::Key_Up || Key == Qt::Key_Down) && mods == Qt::NoModifier) ||
                          Key == Qt::Key_Home || Key == Qt::Key_End ||
                          ((Key == Qt::Key_PageUp || Key == Qt::Key_PageDown) && !(mods & Qt::ControlModifier));
    if (!perReixa)
        return;
    QWidget* g = DonaReixaActiva();
    if (!g)
        return;
    const bool gEnfocada = g->hasFocus() || (enfocat && g->isAncestorOf(enfocat));
    const bool gDisponible = !gEnfocada && esVisible(g, this) && g->isEnabledTo(this);
    if (qobject_cast<QPushButton*>(enfocat) && esReixaString(g) && gDisponible) {
        if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && static_cast<tZ72StringGrid*>(g)->MostrantInplaceComboBox())
            return;
        simulaKeyDown(g, Key, Shift);
        Key = 0;
        return;
    }
    if (!esReixaString(g) && gDisponible && !mostraEditorInterior<QLineEdit>(g)) {
        simulaKeyDown(g, Key, Shift);
        Key = 0;
    }
}

bool TZ72FinestraF::TractaTabulador(bool parEndarrere)
{
    QWidget* actiu = QApplication::focusWidget();
    if (!actiu || FinestraDe(actiu) != this)
        return false;
    if (actiu->inherits("tZ72InplaceEdit")) {
        if (parEndarrere) {
            if (auto* ed = qobject_cast<QLineEdit*>(actiu))
                ed->selectAll();
            QCoreApplication::postEvent(actiu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier));
        } else {
            QCoreApplication::postEvent(actiu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        }
        return true;
    }
    if (qobject_cast<QAbstractItemView*>(actiu)) {
        QCoreApplication::postEvent(
            actiu, new QKeyEvent(QEvent::KeyPress, parEndarrere ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier));
        return true;
    }
    if (QWidget* seguent = DonaSeguentControlTabOrder(actiu, !parEndarrere)) {
        seguent->setFocus(parEndarrere ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    // An MDI child keeps the key: the focus chain past its fields would go on into another child
    // window and bring that one to the front.
    return qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr;
}

void TZ72FinestraF::FormMouseWheel(Qt::KeyboardModifiers, int WheelDelta, const QPoint&, bool& Handled)
{
    Handled = false;
    QWidget* g = DonaReixaActiva();
    if (!g)
        return;
    QWidget* enfocat = QApplication::focusWidget();
    if (g->hasFocus() || (enfocat && g->isAncestorOf(enfocat)) || !esVisible(g, this))
        return;
    if (auto* sg = qobject_cast<tZ72StringGrid*>(g)) {
        if (!sg->MostrantInplaceEdit() && !sg->MostrantInplaceComboBox())
            sg->FerScroll(WheelDelta < 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    } else if (!mostraEditorInterior<QLineEdit>(g) && qobject_cast<tZ72Button*>(enfocat)) {
        if (auto* area = g->findChild<QAbstractScrollArea*>())
            area->verticalScrollBar()->triggerAction(WheelDelta < 0 ? QAbstractSlider::SliderSingleStepAdd
                                                                    : QAbstractSlider::SliderSingleStepSub);
    }
    Handled = true;
}

void MantenirDinsPantalla(QWidget* parFinestra, bool parCedeixMinim)
{
    if (!parFinestra || !parFinestra->isWindow())
        return;
    QWidget* principal = ExisteixGLOB() ? qobject_cast<QWidget*>(GLOB().FinestraPrincipal()) : nullptr;
    if (principal == parFinestra)
        principal = nullptr;
    QScreen* pantalla = principal && principal->isVisible() ? principal->screen() : parFinestra->screen();
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect area = pantalla->availableGeometry();
    QRect marc = parFinestra->frameGeometry();
    if (area.contains(marc))
        return;
    // A window larger than the screen is narrowed to it where it can be (its contents scroll).
    if (marc.width() > area.width() || marc.height() > area.height()) {
        const QSize vora = marc.size() - parFinestra->size();
        const QSize maxim(area.width() - vora.width(), area.height() - vora.height());
        // A minimum size beyond the screen would keep the window from narrowing: windows whose
        // contents scroll let it give way; the others keep the size they were designed for.
        const QSize minim = parFinestra->minimumSize();
        if (parCedeixMinim && (minim.width() > maxim.width() || minim.height() > maxim.height()))
            parFinestra->setMinimumSize(qMin(minim.width(), maxim.width()), qMin(minim.height(), maxim.height()));
        parFinestra->resize(qMin(parFinestra->width(), maxim.width()), qMin(parFinestra->height(), maxim.height()));
        marc = parFinestra->frameGeometry();
    }
    const QRect referencia = principal && principal->isVisible() ? principal->frameGeometry().intersected(area) : area;
    QRect nou(QPoint(0, 0), marc.size());
    nou.moveCenter(referencia.isValid() ? referencia.center() : area.center());
    // Inside the area; a window larger than the area keeps its top-left corner (and its title
    // bar) on the screen.
    nou.moveLeft(qMax(area.left(), qMin(nou.left(), area.right() - nou.width() + 1)));
    nou.moveTop(qMax(area.top(), qMin(nou.top(), area.bottom() - nou.height() + 1)));
    parFinestra->move(nou.topLeft() + (parFinestra->pos() - marc.topLeft()));
}

bool TZ72FinestraF::event(QEvent* e)
{
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_CarregaIdioma)) {
        CarregaIdioma();
        return true;
    }
    if (e->type() == QEvent::Show && isWindow()) {
        const QVariant centrada = property(kPosicioCentrada);
        if (centrada.isValid()) {
            setProperty(kPosicioCentrada, QVariant());
            if (centrada.toPoint() == pos())
                CentraSobrePrincipal(this);
        }
        MantenirDinsPantalla(this);
    }
    return QDialog::event(e);
}

bool TZ72FinestraF::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::KeyRelease)
        fTeclaTractada = nullptr;
    if (t != QEvent::KeyPress && t != QEvent::ShortcutOverride && t != QEvent::Wheel)
        return QDialog::eventFilter(watched, e);
    if (!watched->isWidgetType() || FinestraDe(watched) != this)
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (t == QEvent::Wheel) {
        auto* we = static_cast<QWheelEvent*>(e);
        if (QApplication::widgetAt(we->globalPosition().toPoint()) != w)
            return false;
        bool handled = false;
        FormMouseWheel(we->modifiers(), we->angleDelta().y(), we->globalPosition().toPoint(), handled);
        return handled;
    }
    // Keys are handled once, at the control that receives them first. A key that reaches the
    // window itself while the focus is still in another window (a dialog just shown, none of
    // its controls focused yet) is this window's: its bar takes Escape and the other keys.
    QWidget* enfocat = QApplication::focusWidget();
    const bool perLaFinestra = w == this && (enfocat == nullptr || FinestraDe(enfocat) != this);
    if (w != enfocat && !perLaFinestra)
        return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (t == QEvent::KeyPress) {
        // The key its control ignored, on its way up to a parent that took the focus while the
        // control handled it (Enter on a field that shows a record and puts the focus on the bar):
        // the bar does not take it a second time.
        if (e == fTeclaTractada && ke->key() == fCodiTeclaTractada && fReceptorTecla && fReceptorTecla != w &&
            w->isAncestorOf(fReceptorTecla))
            return false;
        fTeclaTractada = e;
        fCodiTeclaTractada = ke->key();
        fReceptorTecla = w;
    }
    if (t == QEvent::ShortcutOverride) {
        // The bar's keys are decided here, not by the buttons' own shortcuts.
        if (TeBotoAmbTecla(ke->key())) {
            ke->accept();
            return true;
        }
        // Alt and a two-line button's big letter belong to the button, not to a menu's mnemonic.
        if (ke->modifiers() & Qt::AltModifier) {
            for (QObject* o : children())
                if (auto* b2 = qobject_cast<tZ72Boto2Lin*>(o))
                    if (!b2->isHidden() && b2->isEnabledTo(this) &&
                        lletraGranCoincideix(b2, ke->key(), ke->modifiers(), enfocat)) {
                        ke->accept();
                        return true;
                    }
        }
        return false;
    }
    const bool tab = ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab;
    int tecla = ke->key() == Qt::Key_Backtab ? int(Qt::Key_Tab) : ke->key();
    Qt::KeyboardModifiers mods = ke->modifiers();
    if (ke->key() == Qt::Key_Backtab)
        mods |= Qt::ShiftModifier;
    FormKeyDown(tecla, mods);
    if (tecla == 0)
        return true;
    if (tab && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
        return TractaTabulador(mods & Qt::ShiftModifier);
    return false;
}

void TZ72FinestraF::keyPressEvent(QKeyEvent* e)
{
    QWidget::keyPressEvent(e);
}

void TZ72FinestraF::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    if (!e->isAccepted())
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
}

// --- Openers ---

std::function<void()> OnPausaMacro;
std::function<void()> OnReprenMacro;
std::function<QString()> OnEnllacAjudaEnCurs;
std::function<void(QWidget*, const QString&)> OnLocalitzaControlAjuda;
QString CodiForcarPerEnllacF2;
std::function<void(QWidget*, QObject*, const tZ72Opcions&)> OnPassaCodiAFinestraMDI;
std::function<QList<tZ72DeficinioIcono>()> OnObteDefinicionsIconesBotonsPrograma;

void SetAreaMDI(QMdiArea* parArea)
{
    areaMDI() = parArea;
}

QMdiArea* AreaMDI()
{
    return areaMDI().data();
}

QList<tZ72FinestraDestruida>& FinestresDestruides()
{
    static QList<tZ72FinestraDestruida> llista;
    return llista;
}

void AnotaFinestraTancada(const void* parAdreca, std::function<void()> parNeteja)
{
    FinestresDestruides().append({parAdreca, std::move(parNeteja)});
}

void NetejaFinestresTancades()
{
    QList<tZ72FinestraDestruida>& llista = FinestresDestruides();
    for (qsizetype i = llista.size() - 1; i >= 0; --i)
        if (llista.at(i).Neteja)
            llista.at(i).Neteja();
    llista.clear();
}

namespace {
bool reproduintMacro()
{
    return ExisteixGLOB() && GLOB().MacrosEstat == tme_Reprodint;
}

// The MDI children in the main window's order.
QList<QWidget*> fillesMDI()
{
    QList<QWidget*> filles;
    if (QMdiArea* area = AreaMDI()) {
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            if (sub->widget())
                filles.append(sub->widget());
    } else if (ExisteixGLOB()) {
        for (QObject* o : GLOB().FillesMDI())
            if (o->isWidgetType())
                filles.append(static_cast<QWidget*>(o));
    }
    return filles;
}
}  // namespace

QWidget* BuscaFinestraMDI(const QString& parNom)
{
    if (parNom.isEmpty())
        return nullptr;
    for (QWidget* w : fillesMDI())
        if (w->objectName() == parNom)
            return w;
    return nullptr;
}

void TancaFinestresMDI()
{
    const QList<QWidget*> filles = fillesMDI();
    for (qsizetype i = filles.size() - 1; i >= 0; --i) {
        QPointer<QWidget> w = filles.at(i);
        QCoreApplication::processEvents();
        if (w)
            w->close();
    }
    QCoreApplication::processEvents();
}

void AfegeixMenuOcultIdioma(QWidget* parFinestra)
{
    if (!parFinestra)
        return;
    auto* accio = new QAction(parFinestra);
    accio->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    accio->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(accio, &QAction::triggered, parFinestra, [] { Idioma().VariaMostraIDEnllocLang(); });
    parFinestra->addAction(accio);
}

void AjustaFinestraAPantalla(QWidget* parFinestra, int parAmplada)
{
    // Without a main window to measure, the window keeps its own height.
    const int alcada = DonaAlcadaFinestraMDI() > 0 ? DonaAlcadaFinestraMDI() : parFinestra->height();
    parFinestra->setGeometry(DonaLeftFinestraMDI(parAmplada), DonaTopFinestraMDI(), parAmplada, alcada);
}

void AjustaFinestraEstandard(QWidget* parFinestra)
{
    AjustaFinestraAPantalla(parFinestra, AmpladaBasePantalla());
}

void AmpliaFinestraPerReixa(QWidget* parFinestra, QTableView* parReixa)
{
    if (!parFinestra || !parReixa || !AreaMDI())
        return;
    QTimer::singleShot(0, parFinestra, [finestra = QPointer<QWidget>(parFinestra), reixa = QPointer<QTableView>(parReixa)] {
        QMdiArea* area = AreaMDI();
        if (!finestra || !reixa || !area)
            return;
        int columnes = 0;
        for (int c = 0; c < reixa->horizontalHeader()->count(); ++c)
            if (!reixa->isColumnHidden(c))
                columnes += reixa->columnWidth(c);
        if (reixa->verticalHeader()->isVisible())
            columnes += reixa->verticalHeader()->width();
        const int falta = columnes - reixa->viewport()->width();
        if (falta <= 0)
            return;
        // The sub-window grows by what the columns lack, within the area, moved left as needed.
        auto* sub = qobject_cast<QMdiSubWindow*>(finestra->parentWidget());
        if (!sub || sub->isMaximized())
            return;
        const int amplada = std::min(area->viewport()->width(), sub->width() + falta + 2);
        if (amplada <= sub->width())
            return;
        const int x = std::clamp(sub->x(), 0, std::max(0, area->viewport()->width() - amplada));
        sub->setGeometry(x, sub->y(), amplada, sub->height());
    });
}

void PosaIconaBotoEnllac(tZ72SpeedButton* parBoto, int parCodiEnllac, int parIdHint)
{
    if (!parBoto)
        return;
    const QList<tZ72DeficinioIcono> definicions =
        OnObteDefinicionsIconesBotonsPrograma ? OnObteDefinicionsIconesBotonsPrograma() : QList<tZ72DeficinioIcono>();
    parBoto->SetTipusImatge(tCap);
    for (const tZ72DeficinioIcono& d : definicions) {
        if (d.TagAccess != parCodiEnllac)
            continue;
        parBoto->setIcon(QIcon(CarregaBitmapRecurs(QStringLiteral("BOTON%1").arg(d.NumeroBitmap, 2, 10, QLatin1Char('0')))));
        AssignaTextIdioma(parBoto, parIdHint);
        parBoto->SetTagNumEnllac(parCodiEnllac);
        return;
    }
    parBoto->setIcon(QIcon(DonaImatgeBoto(tCap)));
    PosaTag(parBoto, 0);
    parBoto->setToolTip(QString());
    parBoto->SetTagNumEnllac(0);
}

namespace detall {

void InicialitzaObertura()
{
    if (ExisteixGLOB())
        GLOB().SemaforObrintFinestra = true;
    if (!reproduintMacro())
        QCoreApplication::processEvents();
    if (OnPausaMacro)
        OnPausaMacro();
}

void MostraFinestraExistent(QWidget* parFinestra)
{
    QWidget* marc = qobject_cast<QMdiSubWindow*>(parFinestra->parentWidget()) ? parFinestra->parentWidget() : parFinestra;
    if (!marc->isMinimized())
        marc->show();
    parFinestra->show();
    marc->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(marc))
        if (sub->mdiArea() && !sub->isMinimized())
            sub->mdiArea()->setActiveSubWindow(sub);
}

// A new child is never larger than the area nor past its edges: on a 768-pixel screen its bar of
// buttons (its save button) stays in view without maximising it. A minimum size that would not fit
// gives way to the area's.
static void EncabeixALArea(QMdiSubWindow* parSub, QMdiArea* parArea)
{
    const QSize espai = parArea->viewport()->size();
    QWidget* finestra = parSub->widget();
    if (espai.isEmpty() || !finestra)
        return;
    QRect r = parSub->geometry();
    // The frame and title bar around the child: the sub-window's margins, at least the style's.
    const QMargins m = parSub->contentsMargins();
    const int titol = parSub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, parSub);
    const int vora = parSub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, parSub);
    const QSize marc(std::max(m.left() + m.right(), 2 * vora), std::max(m.top() + m.bottom(), titol + 2 * vora));
    const QSize cap = espai - marc;
    if (cap.isEmpty())
        return;
    if (finestra->minimumWidth() > cap.width() || finestra->minimumHeight() > cap.height())
        finestra->setMinimumSize(std::min(finestra->minimumWidth(), cap.width()),
                                 std::min(finestra->minimumHeight(), cap.height()));
    // The child's minimum size inside the frame: a sub-window given the child's own size would
    // leave its right edge (its last buttons) past the frame.
    r.setSize(r.size().expandedTo(finestra->minimumSize() + marc).boundedTo(espai));
    r.moveLeft(std::clamp(r.left(), 0, espai.width() - r.width()));
    r.moveTop(std::clamp(r.top(), 0, espai.height() - r.height()));
    parSub->setMinimumSize(parSub->minimumSize().boundedTo(r.size()));
    parSub->setGeometry(r);
}

void ColocaFinestraMDINova(QWidget* parFinestra, const void* parAdreca, std::function<void()> parNeteja)
{
    if (auto* f = qobject_cast<TZ72FinestraF*>(parFinestra))
        f->PosaVariableFinestra(parAdreca, std::move(parNeteja));
    const bool maximitzada = AreaMDI() && AreaMDI()->activeSubWindow() && AreaMDI()->activeSubWindow()->isMaximized();
    if (QMdiArea* area = AreaMDI()) {
        const QRect geo = parFinestra->geometry();
        QMdiSubWindow* sub = area->addSubWindow(parFinestra);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // System menu and minimise only.
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        sub->setWindowIcon(parFinestra->windowIcon());
        sub->setGeometry(QRect(geo.topLeft(), geo.size()));
        EncabeixALArea(sub, area);
        if (maximitzada)
            sub->showMaximized();
        else
            sub->showNormal();
    } else {
        parFinestra->show();
    }
    parFinestra->setFocus();
    AfegeixMenuOcultIdioma(parFinestra);
    if (ExisteixGLOB())
        GLOB().RegistraFillaMDI(parFinestra);
    if (!reproduintMacro())
        QCoreApplication::processEvents();
    // The new child opens its tables on the open company.
    tZ72MissatgeEvent obra(WM_ObraTaules);
    QCoreApplication::sendEvent(parFinestra, &obra);
}

void AcabaObertura(QWidget* parFinestra, QObject* parControlCrida, const tZ72Opcions& parOpcions)
{
    if (OnPassaCodiAFinestraMDI && (parControlCrida || !CodiForcarPerEnllacF2.isEmpty()))
        OnPassaCodiAFinestraMDI(parFinestra, parControlCrida, parOpcions);
    if (parFinestra && OnEnllacAjudaEnCurs) {
        const QString enllac = OnEnllacAjudaEnCurs();
        if (!enllac.trimmed().isEmpty())
            QCoreApplication::postEvent(parFinestra, new tZ72MissatgeEvent(WM_LocalitzaControlAjuda, QVariant(), enllac));
    }
}

void PlegaObertura()
{
    CodiForcarPerEnllacF2.clear();
    if (OnReprenMacro)
        OnReprenMacro();
    if (ExisteixGLOB())
        GLOB().SemaforObrintFinestra = false;
}

void PreparaCreacio()
{
    if (ProgramaComple().isEmpty() || !ExisteixGLOB())
        return;
    auto* principal = qobject_cast<QWidget*>(GLOB().FinestraPrincipal());
    if (!principal)
        return;
    QStringList args = GLOB().ParametresLiniaComandes;
    if (args.isEmpty())
        args = QCoreApplication::arguments().mid(1);
    bool situada = false;
    QRect geo = principal->geometry();
    auto valor = [](const QString& arg, const QString& clau) { return TextAEnter(arg.mid(clau.length(), 5).trimmed()); };
    for (const QString& arg : args) {
        const QString a = arg.toUpper();
        if (a.startsWith(QLatin1String("/LEFT:"))) {
            geo.moveLeft(valor(arg, QStringLiteral("/LEFT:")));
            situada = true;
        } else if (a.startsWith(QLatin1String("/TOP:"))) {
            geo.moveTop(valor(arg, QStringLiteral("/TOP:")) - 10000);
            situada = true;
        } else if (a.startsWith(QLatin1String("/CLIENTWIDTH:"))) {
            geo.setWidth(valor(arg, QStringLiteral("/CLIENTWIDTH:")));
            situada = true;
        } else if (a.startsWith(QLatin1String("/CLIENTHEIGHT:"))) {
            geo.setHeight(valor(arg, QStringLiteral("/CLIENTHEIGHT:")));
            situada = true;
        }
    }
    if (!situada) {
        if (QScreen* monitor = DonaMonitorPrincipal()) {
            const QRect treball = monitor->availableGeometry();
            geo = QRect(treball.left(), treball.top() - 10000, treball.width(), treball.height());
        }
    }
    principal->setGeometry(geo);
}

void PreparaFinestraCreada(QWidget* parFinestra)
{
    auto* f = qobject_cast<TZ72FinestraF*>(parFinestra);
    if (f && !f->inherits("tZ72MantMDIF"))
        f->CarregaIdioma();
    AfegeixMenuOcultIdioma(parFinestra);
    if (f)
        f->Centra();
    parFinestra->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    NetejaFinestresTancades();
}

bool DeixaOpcionsAlCridant(QWidget* parFinestra, int parResultat, tZ72Opcions& parOpcions)
{
    auto* f = qobject_cast<TZ72FinestraF*>(parFinestra);
    if (!f || (parResultat != mrOk && parResultat != mrYes))
        return false;
    parOpcions.Clear();
    for (int i = 0; i < f->Opcions.Count(); ++i)
        parOpcions.fOpcions.append(f->Opcions.fGetOpcio(i));
    return true;
}

}  // namespace detall

void EncabeixFillesALArea(QMdiArea* parArea)
{
    if (!parArea || !parArea->isVisible())
        return;
    // A passing size while the window is being laid out is no area to fit a window into.
    const QSize espai = parArea->viewport()->size();
    if (espai.width() < 200 || espai.height() < 200)
        return;
    const QRect visible(QPoint(0, 0), espai);
    for (QMdiSubWindow* sub : parArea->subWindowList())
        if (sub->isVisible() && !sub->isMaximized() && !sub->isMinimized() && !visible.contains(sub->geometry()))
            detall::EncabeixALArea(sub, parArea);
}
