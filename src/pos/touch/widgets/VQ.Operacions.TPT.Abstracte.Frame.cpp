/*
 * Gives every frame over the sale window its title, its focus tracking and its default answer to
 * the window's buttons. Focus changes anywhere in the application reach FocusCanviat, which passes
 * on those of the active frame, and PosaPosicio records the field in fUltimSenderPosicio. Touched
 * buttons arrive in RebClickBotoDeTPT, which types into that field, moves the focus or closes the
 * frame. A null fUltimSenderPosicio means the foot, the state in which BotoNIL has the focus.
 * Descendants that override these methods rely on that record being kept up to date.
 */
#include "VQ.Operacions.TPT.Abstracte.Frame.h"

#include "VQ.Operacions.TPT.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Defs.DretsAcces.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The table is built once, at the first call. An id found in it goes to the language lookup with
// the table's words as reserve; an id not found is left to TVQTPTA::T. In captions "#" marks the
// line break of a two-line button, and %1 or %s stay in the text for the caller to fill.
QString TextFrameTPT(int parId)
{
    static const QHash<int, QString> propis = {
        {51060, QStringLiteral("Cliente nuevo")},
        {56000, QStringLiteral("Táctil")},
        {55200, QStringLiteral("Identificación del Camarero")},
        {55201, QStringLiteral("Clave de Entrada")},
        {55202, QStringLiteral("La clave no es correcta.")},
        {55203, QStringLiteral("Demasiadas claves incorrectas: espere, por favor.")},
        {55204, QStringLiteral("Elija primero su botón de camarero.")},
        {56350, QStringLiteral("Cliente")},
        {56351, QStringLiteral("&Número")},
        {56352, QStringLiteral("&Empresa")},
        {56354, QStringLiteral("&Domicilio")},
        {56355, QStringLiteral("C.P./&Localidad")},
        {56356, QStringLiteral("N&IF")},
        {56357, QStringLiteral("% Dto. &General")},
        {56358, QStringLiteral("% Dto. &PP")},
        {56359, QStringLiteral("&Banco Remesa")},
        {56360, QStringLiteral("&Forma Cobro")},
        {56361, QStringLiteral("Tipo &Documento")},
        {56364, QStringLiteral("Idio&ma")},
        {56365, QStringLiteral("Aplicar#cliente")},
        {56366, QStringLiteral("Teléfono")},
        {56383, QStringLiteral(" Factura serie")},
        {56384, QStringLiteral("2 Albarán")},
        {56385, QStringLiteral("1 Ticket")},
        {56390, QStringLiteral("Cliente#nuevo")},
        {57020, QStringLiteral("Buscar Cliente")},
        {57021, QStringLiteral("Número")},
        {57022, QStringLiteral("Nombre")},
        {51076, QStringLiteral("Este cliente tiene el crédito denegado.")},
        {57150, QStringLiteral("Buscar")},
        {57151, QStringLiteral("Código")},
        {57152, QStringLiteral("Descripción")},
        {50750, QStringLiteral("Buscar Usuario / Caja")},
        {50751, QStringLiteral("Código")},
        {50752, QStringLiteral("Nombre")},
        {56550, QStringLiteral(" Reimpresión Facturas Simplificadas")},
        {56552, QStringLiteral("Nº Factura  Simplificada Inicial")},
        {56553, QStringLiteral("Nº Factura Simplificada Final")},
        {56555, QStringLiteral("Serie Facturación")},
        {56557, QStringLiteral("Reimprimir valorado")},
        {56558, QStringLiteral("Reimprimir sin precios")},
        {56559, QStringLiteral("Imprimir membrete")},
        {56560, QStringLiteral("La serie debe ir de la A a la %1.")},
        {56700, QStringLiteral("Documentos pendientes")},
        {56252, QStringLiteral("Mesa")},
        {56253, QStringLiteral("Documento")},
        {56254, QStringLiteral("Total")},
        {56258, QStringLiteral("SUMAS")},
        {56256, QStringLiteral("Liberar reservadas")},
        {56257, QStringLiteral("¿Liberar todas las mesas reservadas?")},
        {56260, QStringLiteral("Sólo un camarero")},
        {56261, QStringLiteral("Todos los camareros")},
        {56262, QStringLiteral("Todos los Camareros")},
        {56263, QStringLiteral("Camarero %s")}};
    const auto i = propis.constFind(parId);
    return i == propis.cend() ? TVQTPTA::T(parId) : TextIdiomaOReserva(parId, *i);
}

// The window must exist with its detail panel already created, since the panel becomes the frame's
// parent.
TVQFrameTPT::TVQFrameTPT(TVQTPT* parFinestra) : QFrame(parFinestra->PanelDetalleCentratge), fFinestra(parFinestra)
{
    setObjectName(QStringLiteral("FrameTPT"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
    Titol = new QLabel(TextFrameTPT(56000), this);
    Titol->setObjectName(QStringLiteral("Titol"));
    Titol->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(19);
    f.setBold(true);
    Titol->setFont(f);
    PosaColorTitol(QColor(5, 122, 5));
    BotoNIL = new QPushButton(this);
    BotoNIL->setObjectName(QStringLiteral("BotoNIL"));
    // Placed far below the visible area instead of hidden, because a hidden widget cannot take the
    // focus.
    BotoNIL->setGeometry(0, 10000, 10, 10);
    BotoNIL->setFlat(true);
    // Enter on the default button acts as the window's OK while that is enabled.
    connect(BotoNIL, &QPushButton::clicked, this, [this] {
        if (fFinestra->BotoAceptar->isEnabled())
            fFinestra->BotoAceptar->click();
    });
    ControlInicial = BotoNIL;
    // This signal covers the whole application, so each frame in the stack receives it, also for
    // widgets that are not its own.
    connect(qApp, &QApplication::focusChanged, this, &TVQFrameTPT::FocusCanviat);
}

TVQFrameTPT::~TVQFrameTPT()
{
    // The children are deleted after this destructor and a focused one moves the focus as it goes:
    // the application's signal must not reach a frame that is no longer one.
    disconnect(qApp, &QApplication::focusChanged, this, &TVQFrameTPT::FocusCanviat);
}

void TVQFrameTPT::PosaColorTitol(const QColor& parColor)
{
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, parColor);
    Titol->setPalette(p);
}

void TVQFrameTPT::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    Titol->setGeometry(0, 8, width(), 30);
}

// A null new widget means that the application lost the focus; the last field is then kept so that
// the buttons still work on it. Frames that are hidden or not on top ignore the change. BotoNIL is
// tested first because it is also a child of the frame.
void TVQFrameTPT::FocusCanviat(QWidget*, QWidget* parAra)
{
    if (!parAra || !isVisible() || fFinestra->FrameActiu() != this)
        return;
    if (parAra == BotoNIL)
        PosaPosicio(nullptr);
    else if (isAncestorOf(parAra))
        OnEnterWinControls(parAra);
}

void TVQFrameTPT::OnEnterWinControls(QWidget* parSender)
{
    PosaPosicio(parSender);
}

// The base only records the position. The pointer is guarded, so a field that is deleted turns
// into the foot by itself.
void TVQFrameTPT::PosaPosicio(QWidget* parSender)
{
    fUltimSenderPosicio = parSender == BotoNIL ? nullptr : parSender;
}

void TVQFrameTPT::TancaFrame()
{
    fFinestra->TancaFrame();
}

// The focus chain is a ring, so the walk ends when it comes back to the frame. Visibility is
// judged relative to the frame, which lets the list be right even before the frame is shown. Item
// views are left out. BotoNIL closes the list, so it is never empty and the remainder in
// EnfocaSeguent never divides by zero.
QList<QWidget*> TVQFrameTPT::ControlsEnfocables() const
{
    QList<QWidget*> r;
    QWidget* w = const_cast<TVQFrameTPT*>(this);
    // The chain of focus starts at the frame; controls of the frame only, then the default button.
    for (QWidget* c = w->nextInFocusChain(); c && c != w; c = c->nextInFocusChain()) {
        if (!isAncestorOf(c) || c == BotoNIL || !c->isVisibleTo(w) || !c->isEnabled() ||
            c->focusPolicy() == Qt::NoFocus || qobject_cast<QAbstractItemView*>(c))
            continue;
        if (!r.contains(c))
            r << c;
    }
    r << BotoNIL;
    return r;
}

// Goes round the list in either direction. With three fields and the foot, forward from the foot
// gives (3 + 1) % 4 = 0, the first field, and back from the first gives (0 - 1 + 4) % 4 = 3, the
// foot.
void TVQFrameTPT::EnfocaSeguent(bool parEndavant)
{
    const QList<QWidget*> c = ControlsEnfocables();
    QWidget* actual = fUltimSenderPosicio ? fUltimSenderPosicio.data() : BotoNIL;
    qsizetype i = c.indexOf(actual);
    // A current control missing from the list, such as one just disabled, starts from the end that
    // leads forward to the first field or back to the foot.
    if (i < 0)
        i = parEndavant ? c.size() - 1 : 0;
    i = parEndavant ? (i + 1) % c.size() : (i - 1 + c.size()) % c.size();
    c[i]->setFocus();
    // Stepping back selects the whole text, so the next character replaces it and one touch of the
    // erase button empties it.
    if (auto* e = qobject_cast<QLineEdit*>(c[i]); e && !parEndavant)
        e->selectAll();
}

void TVQFrameTPT::MostraTeclat(bool parMostrar)
{
    if (!parMostrar)
        tZ72TeclatVirtualF::MostraTeclatVirtual(tvNo, fFinestra);
    else
        tZ72TeclatVirtualF::MostraTeclatVirtual(TVQTPTA::ModusTPT == moDispositiuMobilVerticalExecucio
                                                    ? tvTPVDispositiuMobilOrientacioVertical
                                                    : tvTPVTactil,
                                                fFinestra);
}

// Numbers outside 1 to 4 are ignored. A text id of 0 leaves the button with tag 0 and an empty
// caption.
void TVQFrameTPT::PosaTexteiEnabledAmbAccesABoto2Lin(int parBoto, int parTextId, bool parEnabled)
{
    tZ72Boto2LinTPT* const botons[4] = {fFinestra->Boto2LinA, fFinestra->Boto2LinB, fFinestra->Boto2LinC,
                                        fFinestra->Boto2LinD};
    if (parBoto < 1 || parBoto > 4)
        return;
    tZ72Boto2LinTPT* b = botons[parBoto - 1];
    b->Tag = parTextId;
    QString text = parTextId ? TextFrameTPT(parTextId) : QString();
    // Two lines: a text without its break is broken at the blank nearest its middle.
    if (!text.contains(QLatin1Char('#'))) {
        // "Reimprimir sin precios" has 22 characters and blanks at 10 and 14; 10 is nearer to 11,
        // so it becomes "Reimprimir#sin precios". On a tie the first blank wins, and a blank at
        // position 0 is not turned into a break.
        qsizetype millor = -1;
        for (qsizetype i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1))
            if (millor < 0 || qAbs(i - text.size() / 2) < qAbs(millor - text.size() / 2))
                millor = i;
        if (millor > 0)
            text[millor] = QLatin1Char('#');
    }
    b->SetCaption2Lin(text);
    b->setEnabled(parEnabled);
    b->update();
}

void TVQFrameTPT::PosaImatgeiEnabledAmbAccesABoto(tZ72BotoTPT* parBoto, tImatgeBotonsTPT parImatge, bool parEnabled)
{
    fFinestra->PosaImatgeABoto(parBoto, parImatge);
    parBoto->setEnabled(parEnabled);
}

// The order of the tests matters: the number panel comes first, and BotoINI is tested twice
// because its Tag2 decides whether it steps back or erases. False leaves the button to the caller.
bool TVQFrameTPT::RebClickBotoDeTPT(tZ72BotoTPT* b)
{
    TVQTPT& f = *fFinestra;
    QWidget* focus = QApplication::focusWidget();
    // The field the frame is on, when the window does not have the keyboard focus.
    if (!focus || !isAncestorOf(focus))
        focus = fUltimSenderPosicio;
    // A touch on the number panel counts as handled even when no edit field or combo box is there
    // to receive it.
    if (b->parentWidget() == f.PanelNumeros) {
        if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QComboBox*>(focus)) {
            if (b->objectName() == QLatin1String("BotoPunt"))
                TVQTPTA::RebClickBotoDeTPTTeclaPunt();
            else if (b->objectName() == QLatin1String("BotoMenys"))
                TVQTPTA::RebClickBotoDeTPTTeclaMenys();
            else if (!b->text().isEmpty()) {
                // The key is built from the first character of the caption: a button "7" sends
                // code 55, which is Qt::Key_7, with the text "7". It goes straight to the field,
                // which need not have the keyboard focus.
                QKeyEvent ev(QEvent::KeyPress, b->text().at(0).unicode(), Qt::NoModifier, b->text().left(1));
                QApplication::sendEvent(focus, &ev);
            }
        }
        return true;
    }
    // No member of the frame is used after TancaFrame, and that should stay so, because the window
    // may dispose of the frame there.
    if (b == f.BotoSalir) {
        TancaFrame();
        return true;
    }
    if (b == f.BotoINI && b->Tag2 == tTPT_Inici) {
        EnfocaSeguent(false);
        return true;
    }
    // In the base OK confirms nothing: it moves on one control, and from the foot to the first
    // field. A descendant that has something to confirm must handle the button before calling the
    // base.
    if (b == f.BotoAceptar || b == f.BotoSeguentReg) {
        EnfocaSeguent(true);
        return true;
    }
    if (b == f.BotoAnteriorReg) {
        EnfocaSeguent(false);
        return true;
    }
    // Here BotoINI erases. A fully selected text is cleared at once; otherwise backspace removes
    // the partial selection or the character before the cursor. Other controls get a Backspace key
    // press, and at the foot nothing happens.
    if (b == f.BotoINI) {
        if (auto* e = qobject_cast<QLineEdit*>(focus)) {
            if (e->hasSelectedText() && e->selectedText() == e->text())
                e->clear();
            else
                e->backspace();
        } else if (focus) {
            QKeyEvent ev(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(focus, &ev);
        }
        return true;
    }
    return false;
}
