// Keyboard and mouse macros: the recorder and the player, the program keys, the application-wide
// filter and the operations the program calls.
#include "Z72.Defs.Macros.h"

#include "Z72.Defs.Macros.Intern.h"

using namespace Z72MacrosIntern;

// Hooks the program fills in; each is tested before it is called, and an empty one leaves its key
// without that action.
std::function<void()> OnImprimirPantalla;
std::function<void()> OnLlegeixPesBascula;
std::function<void()> OnAlliberaHelpHint;

namespace {

// The only place that writes the state, so the copy in the global state can't fall behind.
void PosaEstat(tZ72MacrosEstat parEstat)
{
    E().Estat = parEstat;
    if (ExisteixGLOB())
        GLOB().MacrosEstat = parEstat;
}

// Without a global state the user is empty, and macros are then looked up by identifier alone.
QString UsuariActual()
{
    return ExisteixGLOB() ? GLOB().LUsuari() : QString();
}

// Check boxes and radio buttons count too, so a macro can also wait for the user there. A null
// widget gives false.
bool EsControlEditable(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
           || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QCheckBox*>(w)
           || qobject_cast<QRadioButton*>(w);
}

// Can be nullptr when the program has no active window; EnviaEvent and EsControlEditable both
// accept that.
QWidget* DestiTecles()
{
    if (QWidget* w = QApplication::focusWidget())
        return w;
    return QApplication::activeWindow();
}

// The main window's key-macro button of function key n (tag 1045), nullptr when none.
QAbstractButton* BotoMacroTecla(int n)
{
    QObject* principal = ExisteixGLOB() ? GLOB().FinestraPrincipal() : nullptr;
    if (!principal)
        return nullptr;
    auto* b = principal->findChild<QAbstractButton*>(QStringLiteral("SpeedButton") + QString::number(n));
    return b && DonaTag(b) == kTagBotoMacro ? b : nullptr;
}

bool FinestraPrincipalVisible()
{
    if (!ExisteixGLOB())
        return false;
    // A hook, when set, decides instead of the widget's own visibility.
    if (GLOB().OnFinestraPrincipalVisible)
        return GLOB().OnFinestraPrincipalVisible();
    auto* w = qobject_cast<QWidget*>(GLOB().FinestraPrincipal());
    return w && w->isVisible();
}

// The main-menu item of the window macros is usable exactly when the user has access to it.
void ActivaMenuMacros()
{
    QObject* principal = ExisteixGLOB() ? GLOB().FinestraPrincipal() : nullptr;
    if (!principal)
        return;
    const bool acces = NivellAccesOperacio(kOperacioMacrosFinestra) != AcNingun;
    // Actions that open a submenu are left alone even if they carry the same number.
    for (QAction* a : principal->findChildren<QAction*>())
        if (a->data().toInt() == kOperacioMacrosFinestra && !a->menu())
            a->setEnabled(acces);
}

// The tray icon exists only while a macro is active and the desktop has a tray. It is created at
// the first need and then only changes its picture and text.
void ActualitzaIconaMacro()
{
    ActivaMenuMacros();
    tEstatMacros& e = E();
    const bool actiu = e.Estat != tme_Inactiu;
    if (!actiu || !QSystemTrayIcon::isSystemTrayAvailable()) {
        if (e.Icona)
            e.Icona->deleteLater();
        // Cleared at once, because the icon itself lives on until the event loop deletes it and a
        // new macro must not reuse it.
        e.Icona = nullptr;
        return;
    }
    QStyle* s = QApplication::style();
    QIcon icona;
    if (e.Estat == tme_Gravant)
        icona = s->standardIcon(e.Pausa ? QStyle::SP_MediaPause : QStyle::SP_DialogNoButton);
    else
        icona = s->standardIcon(e.Pausa ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay);
    const QString programa = ExisteixGLOB() ? GLOB().Programa() : QString();
    const QString tip = (e.Estat == tme_Gravant ? TextIdiomaOReserva(kTextGravant, QStringLiteral("Grabando macro"))
                                                : TextIdiomaOReserva(kTextReproduint,
                                                                     QStringLiteral("Reproduciendo macro")))
                        + u' ' + programa;
    if (!e.Icona) {
        e.Icona = new QSystemTrayIcon(qApp);
        e.Icona->show();
    }
    e.Icona->setIcon(icona);
    e.Icona->setToolTip(tip);
}

void AturaTemporitzador()
{
    if (E().Temporitzador)
        E().Temporitzador->stop();
}

void PassaMacro();

// Runs the macro in one of two ways: within the call when Sincron is set, or one step per timer
// tick, which lets the program handle its own events in between.
void IniciaTemporitzadorMacro()
{
    tEstatMacros& e = E();
    if (e.Sincron) {
        // An event sent by the loop has led back here; the outer loop carries on with the macro.
        if (e.EnBucleSincron)
            return;
        e.EnBucleSincron = true;
        // A pause ends the loop as well as the end of the macro does.
        while (e.Estat == tme_Reprodint && !e.Pausa)
            PassaMacro();
        e.EnBucleSincron = false;
        // Cleared even after a pause, so ReprenMacro continues the rest by timer.
        e.Sincron = false;
        return;
    }
    if (!e.Temporitzador) {
        e.Temporitzador = new QTimer(qApp);
        // The pace is one step per tick, whatever times were recorded; those serve only to group
        // mouse moves.
        e.Temporitzador->setInterval(1);
        QObject::connect(e.Temporitzador, &QTimer::timeout, [] { PassaMacro(); });
    }
    if (!e.Temporitzador->isActive())
        e.Temporitzador->start();
}

// Plays what the shared buffer already holds, so it must be filled first.
void IniciaReproduccioMacro()
{
    tEstatMacros& e = E();
    if (e.Buffer.isEmpty()) {
        // Otherwise the request would remain and the next macro, read from the database, would run
        // within its call.
        e.Sincron = false;
        return;
    }
    // Position and keyboard are reset before the start below, which in synchronous mode may play
    // the whole macro before it returns.
    e.Index = 0;
    e.Teclat = tEstatTeclat();
    PosaEstat(tme_Reprodint);
    ActualitzaIconaMacro();
    IniciaTemporitzadorMacro();
}

// Called at the natural end and when the user stops the replay. The buffer is emptied, so code
// that was in the middle of a step must check the state before reading it again.
void AturaReproduccioMacro()
{
    tEstatMacros& e = E();
    PosaEstat(tme_Inactiu);
    e.Pausa = false;
    AturaTemporitzador();
    e.Buffer.clear();
    e.Index = 0;
    e.IgnorarFuncio = 2;
    ActualitzaIconaMacro();
}

void AturaGravacioMacro()
{
    tEstatMacros& e = E();
    // The release of the function key that stops a recording still reaches HookTeclatPrograma
    // afterwards; without this count Ctrl, Alt and F5 would start recording again at once.
    e.IgnorarFuncio = 2;
    if (e.Estat != tme_Gravant)
        return;
    // Idle comes first: GravaMacroaBD writes nothing while a macro is active, and no further event
    // can join the recording.
    PosaEstat(tme_Inactiu);
    e.Pausa = false;
    ActualitzaIconaMacro();
    tZ72Macro macro;
    QString error;
    const bool desat = macro.GravaMacroaBD(e.TipusGravacio, e.UsuariGravacio, e.NomGravacio, &error);
    // GravaMacroaBD reads this shared list, so it can be emptied only after the save. It is
    // emptied after a failed save too.
    e.Gravacio.clear();
    if (!desat) {
        // The recording is not lost in silence: the user learns it was not stored, and why.
        MostraMissatge(TextIdiomaOReserva(kTextErrorGravant, QStringLiteral("No se ha podido guardar la macro."))
                           + QStringLiteral("\n\n") + error,
                       mtError, mbOK, 0, QString(), bdAceptar);
    }
}

// Each replay that reaches its end calls this, which chains the queued window macros one by one.
void ReprodueixSeguentMacroCua()
{
    tEstatMacros& e = E();
    if (e.Cua.isEmpty())
        return;
    const QString nom = e.Cua.takeFirst();
    QWidget* activa = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                        : QApplication::activeWindow();
    // The macro list is closed first, or the keys of the macro would go to it instead of the
    // window beneath.
    if (activa && activa->objectName() == QLatin1String("Z72MACROSFINESTRAF")) {
        if (auto* d = qobject_cast<QDialog*>(activa))
            d->reject();
        else
            activa->close();
    }
    ReprodueixMacro(tmac_Finestra, QString(), nom);
}

// Delivery is immediate, so the flag covers all that the event sets off. The earlier value is
// restored because a handler may send events in turn.
void EnviaEvent(QWidget* w, QEvent* ev)
{
    if (!w)
        return;
    tEstatMacros& e = E();
    const bool abans = e.Enviant;
    e.Enviant = true;
    QCoreApplication::sendEvent(w, ev);
    e.Enviant = abans;
}

// Sends one key event of the replay to the focused widget.
void EnviaTeclaMacro(const tZ72EventMacro& ev)
{
    const bool estesa = (ev.paramH & MacroTeclaEstesa) != 0;
    const bool premuda = ev.message == MacroTeclaPremuda || ev.message == MacroTeclaSistemaPremuda;
    const tZ72TeclaMacro* t = TeclaDeParam(ev.paramL, estesa);
    if (!t)
        return;
    tEstatTeclat& teclat = E().Teclat;
    int qtKey = 0;
    // Must run before Modificadors: it notes the key, so the press of Shift already carries the
    // Shift modifier. Releases go through it too.
    const QString text = teclat.Tecla(*t, premuda, qtKey);
    const Qt::KeyboardModifiers mods = teclat.Modificadors(t);
    QKeyEvent k(premuda ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, mods, t->Scan, t->VK, 0, text);
    EnviaEvent(DestiTecles(), &k);
}

void EnviaBotoRatoli(quint32 parMessage)
{
    tEstatMacros& e = E();
    // Clicks follow the replayed position, or the real pointer while the macro hasn't moved it
    // yet.
    const QPoint p = e.CursorConegut ? e.Cursor : QCursor::pos();
    QWidget* w = QApplication::widgetAt(p);
    if (!w)
        return;
    // Left press is the default, which is what 0x201 and 0xA1 use; the cases below change only
    // what differs from it.
    Qt::MouseButton boto = Qt::LeftButton;
    bool premut = true;
    switch (parMessage) {
    case 0x202:
    case 0xA2: premut = false; break;
    case 0x204:
    case 0xA4: boto = Qt::RightButton; break;
    case 0x205:
    case 0xA5: boto = Qt::RightButton; premut = false; break;
    default: break;
    }
    const QPointF local = w->mapFromGlobal(QPointF(p));
    QMouseEvent m(premut ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local, QPointF(p), boto,
                  premut ? Qt::MouseButtons(boto) : Qt::MouseButtons(Qt::NoButton), e.Teclat.Modificadors(nullptr));
    EnviaEvent(w, &m);
}

// The position is kept besides moving the pointer, because some platforms don't let a program move
// it; clicks then still land where the macro says.
void PosaCursor(const QPoint& p)
{
    tEstatMacros& e = E();
    e.Cursor = p;
    e.CursorConegut = true;
    QCursor::setPos(p);
}

// Takes one step of the replay: a mouse event, a run of mouse moves, or a run of ordinary keys up
// to one that needs the program to react.
void PassaMacro()
{
    tEstatMacros& e = E();
    if (e.Estat != tme_Reprodint || e.Pausa)
        return;
    if (e.Index >= e.Buffer.size()) {
        AturaReproduccioMacro();
        // Comes after the stop, since ReprodueixMacro does nothing unless the state is idle.
        ReprodueixSeguentMacroCua();
        return;
    }
    // A copy, because delivering an event can stop the replay and empty the buffer. The index
    // moves on first, so a pause resumes with the next event.
    tZ72EventMacro ev = e.Buffer.at(e.Index++);
    switch (ev.message) {
    case 0x201: case 0xA1: case 0x202: case 0xA2: case 0x204: case 0xA4: case 0x205: case 0xA5:
        EnviaBotoRatoli(ev.message);
        return;
    case MacroRatoliMou: {
        // Each gap is measured from the previous move, not from the first: moves at 0, 200, 450
        // and 900 ms jump straight to the one at 450, and the last, 450 ms later, waits for the
        // next step.
        while (e.Index < e.Buffer.size() && e.Buffer.at(e.Index).message == MacroRatoliMou
               && e.Buffer.at(e.Index).time - ev.time <= kMaxMsMovimentsSeguits)
            ev = e.Buffer.at(e.Index++);
        PosaCursor(QPoint(int(ev.paramL), int(ev.paramH)));
        return;
    }
    case MacroRatoliRoda: {
        const QPoint p = e.CursorConegut ? e.Cursor : QCursor::pos();
        if (QWidget* w = QApplication::widgetAt(p)) {
            QWheelEvent r(w->mapFromGlobal(QPointF(p)), QPointF(p), QPoint(), QPoint(0, ev.paramH == 1 ? 120 : -120),
                          Qt::NoButton, e.Teclat.Modificadors(nullptr), Qt::NoScrollPhase, false);
            EnviaEvent(w, &r);
        }
        return;
    }
    default: break;
    }
    for (;;) {
        // The Pause press isn't sent on. Outside an editable control it is an ordinary key and the
        // replay doesn't stop.
        if (ev.message == MacroTeclaPremuda && ev.paramL == MacroParamPausa && EsControlEditable(DestiTecles())) {
            // Free input: the user keys it; leaving the control resumes the replay.
            e.Pausa = true;
            ActualitzaIconaMacro();
            AturaTemporitzador();
            return;
        }
        if (EsTecla(ev.message)) {
            EnviaTeclaMacro(ev);
        } else if (EsTeclaSistema(ev.message)) {
            EnviaTeclaMacro(ev);
            // A system key ends the step, so a menu it opens can appear before the next key.
            return;
        }
        // The key just sent may have stopped the macro and emptied the buffer, so this is tested
        // before the next event is read.
        if (e.Estat != tme_Reprodint || e.Index >= e.Buffer.size())
            return;
        // Virtual keys below 32 include ENTER, TAB, Shift and Ctrl. Typing "ab" and ENTER sends
        // both letters and the ENTER press in one step, and the ENTER release in the next.
        const tZ72TeclaMacro* t = TeclaDeParam(ev.paramL, (ev.paramH & MacroTeclaEstesa) != 0);
        const tZ72EventMacro& seguent = e.Buffer.at(e.Index);
        // Characters go out together; a control key lets the program react first.
        if (!EsTecla(seguent.message) || !t || t->VK < 32)
            return;
        ev = seguent;
        ++e.Index;
    }
}

// --- Recording ---

void AfegeixEventGravat(quint32 parMessage, quint32 parL, quint32 parH)
{
    // Tests the state but not the pause, which is why the Pause key can still be added once the
    // pause is set.
    tEstatMacros& e = E();
    if (e.Estat != tme_Gravant)
        return;
    e.Gravacio.append({parMessage, parL, parH, quint32(e.Inici.elapsed()), 0});
    // At the limit the recording stops and is saved as it stands. A caller that is adding several
    // events finds the rest ignored, because the state is then idle.
    if (e.Gravacio.size() >= MaxEventsMacro)
        AturaGravacioMacro();
}

void GravaTecla(const tZ72TeclaMacro& t, bool parPremuda, bool parSistema)
{
    AfegeixEventGravat(parSistema ? (parPremuda ? MacroTeclaSistemaPremuda : MacroTeclaSistemaDeixada)
                                  : (parPremuda ? MacroTeclaPremuda : MacroTeclaDeixada),
                       ParamL(t), ParamH(t));
}

// The table key of a Qt key event without text; nullptr when unknown.
const tZ72TeclaMacro* TeclaDeQt(const QKeyEvent* k)
{
    const bool teclat = k->modifiers() & Qt::KeypadModifier;
    const tZ72TeclaMacro* sensePreferencia = nullptr;
    for (const tZ72TeclaMacro& t : TaulaTeclesMacro()) {
        if (t.QtKey != k->key())
            continue;
        // The keypad modifier decides between twins: Key_7 gives KP7 with it and 7 without. If no
        // twin matches, as with Home typed on the keypad, the first key with that code serves.
        if (t.Teclat == teclat)
            return &t;
        if (!sensePreferencia)
            sensePreferencia = &t;
    }
    if (sensePreferencia)
        return sensePreferencia;
    bool maj = false;
    const int key = k->key();
    // A key code outside the table is taken as a character: Key_Ampersand leads to key 6. The
    // Shift it needs is dropped here, as Shift has events of its own.
    if (key > 0 && key < 0xFFFF)
        return TeclaDeCaracter(QChar(char16_t(key)).toLower().unicode(), maj);
    return nullptr;
}

// A Shift, Ctrl or Alt key of a Qt event: the left or right one.
const tZ72TeclaMacro* TeclaModificadora(const QKeyEvent* k)
{
    // Native scan codes of X11 are the input layer's codes plus 8.
    const quint32 codi = k->nativeScanCode() > 8 ? k->nativeScanCode() - 8 : 0;
    // Qt gives both Shift keys the same code, and both Ctrl keys too, so the native scan code
    // tells the right one; an unknown code counts as the left.
    switch (k->key()) {
    case Qt::Key_Shift: return &TeclaPerNom(codi == 0x36 ? "RIGHTSHIFT" : "LEFTSHIFT");
    case Qt::Key_Control: return &TeclaPerNom(codi == 97 ? "RIGHTCTRL" : "LEFTCTRL");
    case Qt::Key_Alt: return &TeclaPerNom("LEFTALT");
    default: return nullptr;
    }
}

// Characters are recorded whole at their press, as the key strokes that would type them, while
// other keys are recorded press by press and release by release.
void GravaTeclaQt(QKeyEvent* k, bool parPremuda)
{
    tEstatMacros& e = E();
    const Qt::KeyboardModifiers mods = k->modifiers();
    const bool ctrl = e.CtrlGravat || (mods & Qt::ControlModifier);
    const bool alt = e.AltGravat || (mods & Qt::AltModifier);
    const int key = k->key();

    // Shift, Ctrl and Alt.
    if (const tZ72TeclaMacro* m = TeclaModificadora(k)) {
        // The first Ctrl and the first Alt event are taken as the end of the shortcut that began
        // the recording and are left out.
        if (m->VK == 0x11 && !e.CtrlVist) {
            e.CtrlVist = true;
            return;
        }
        if (m->VK == 0x12 && !e.AltVist) {
            e.AltVist = true;
            return;
        }
        if (!e.CtrlVist || !e.AltVist)
            return;
        if (m->VK == 0x10)
            e.MajGravada = parPremuda;
        else if (m->VK == 0x11)
            e.CtrlGravat = parPremuda;
        else
            e.AltGravat = parPremuda;
        // Alt without Ctrl uses the system messages. With Ctrl also held the ordinary ones are
        // used.
        const bool sistema = (m->VK == 0x12 || e.AltGravat) && !e.CtrlGravat;
        GravaTecla(*m, parPremuda, sistema);
        return;
    }
    if (!e.CtrlVist || !e.AltVist)
        return;
    // The stop keys.
    if (ctrl && alt && key >= Qt::Key_F5 && key <= Qt::Key_F12) {
        // The press is swallowed and the release stops, so neither event gets into the macro.
        if (!parPremuda)
            AturaGravacioMacro();
        return;
    }
    if (key == Qt::Key_AltGr || key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R
        || (key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay))
        return;  // AltGr characters and accents are recorded with the character they give
    if (key == Qt::Key_Pause && parPremuda && EsControlEditable(DestiTecles())) {
        QApplication::beep();
        // While paused the filter doesn't call this function, so what the user types freely in the
        // control isn't recorded.
        e.Pausa = true;
        ActualitzaIconaMacro();
        AfegeixEventGravat(MacroTeclaPremuda, MacroParamPausa, 0x45);
        return;
    }
    const QString text = k->text();
    // Control characters aren't text: Ctrl and C arrives as character 3 and goes on to TeclaDeQt.
    // With Alt as well it is an AltGr character and does count.
    const bool esCaracter = !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F
                            && (!ctrl || alt);
    if (esCaracter) {
        if (!parPremuda)
            return;  // the character was recorded whole at the press
        // Recorded as its own key, because tEscriptor would turn a keypad digit into the one of
        // the top row.
        if (k->modifiers() & Qt::KeypadModifier) {
            if (const tZ72TeclaMacro* t = TeclaDeQt(k); t && t->Teclat) {
                GravaTecla(*t, true, false);
                GravaTecla(*t, false, false);
                return;
            }
        }
        // Rebuilds the strokes from the character: é gives a press and release of APOSTROPHE and
        // then of E, whatever keys the user pressed for it.
        tEscriptor s;
        for (QChar c : text)
            s.Caracter(c, false);
        for (tZ72EventMacro ev : std::as_const(s.Events)) {
            // Shift already held needs no second press.
            if (e.MajGravada && ev.paramL == MacroParamMajEsquerra)
                continue;
            AfegeixEventGravat(ev.message, ev.paramL, ev.paramH);
        }
        return;
    }
    if (const tZ72TeclaMacro* t = TeclaDeQt(k))
        GravaTecla(*t, parPremuda, alt && !ctrl);
}

void GravaRatoliQt(QEvent* ev)
{
    tEstatMacros& e = E();
    if (!e.CtrlVist || !e.AltVist)
        return;
    // Events hold unsigned values, so a position left of or above the origin, possible with
    // several screens, is recorded as 0.
    auto positiu = [](qreal v) { return v < 0 ? 0u : quint32(v); };
    if (ev->type() == QEvent::Wheel) {
        auto* r = static_cast<QWheelEvent*>(ev);
        AfegeixEventGravat(MacroRatoliRoda, positiu(r->globalPosition().x()), r->angleDelta().y() == 120 ? 1u : 0u);
        return;
    }
    auto* m = static_cast<QMouseEvent*>(ev);
    quint32 message = MacroRatoliMou;
    const bool premut = ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick;
    // Moves keep the default message; buttons other than left, right and middle aren't recorded.
    if (ev->type() != QEvent::MouseMove) {
        switch (m->button()) {
        case Qt::LeftButton: message = premut ? MacroRatoliEsquerraPremut : MacroRatoliEsquerraDeixat; break;
        case Qt::RightButton: message = premut ? MacroRatoliDretPremut : MacroRatoliDretDeixat; break;
        case Qt::MiddleButton: message = premut ? MacroRatoliMitjaPremut : MacroRatoliMitjaDeixat; break;
        default: return;
        }
    }
    AfegeixEventGravat(message, positiu(m->globalPosition().x()), positiu(m->globalPosition().y()));
}

// --- Program keys ---

void LlegeixTeclaProgramable(int n)
{
    // Plays the text the current user has stored for function key n. Nothing happens without a
    // connection, a row or a value.
    dal::Connection* c = ConnexioComu();
    if (!c)
        return;
    dal::Query q(*c, QStringLiteral("SELECT U_TECPRO") + QString::number(n)
                         + QStringLiteral(" FROM USUARIOS WHERE U_CODIGO=:usuari"));
    q.SetParam(QStringLiteral("usuari"), UsuariActual());
    if (!q.Open() || q.Eof())
        return;
    const QVariant v = q.Value(0);
    // The query is closed before playing, since ReprodueixMacroText runs the macro within the call
    // and its keys may open windows that use the database.
    q.Close();
    if (!v.isNull())
        ReprodueixMacroText(v.toString());
}

void MostraTeclesProgramables()
{
    tEstatMacros& e = E();
    if (e.MostrantTecles)
        return;
    // The window can process keys while it is open; the flag keeps a second Shift and F1 from
    // opening another, and is cleared on an exception too.
    e.MostrantTecles = true;
    try {
        MostraInfoMacroTeclaProg();
    } catch (...) {
        e.MostrantTecles = false;
        throw;
    }
    e.MostrantTecles = false;
}

// Acts on the program's own keys. It only observes: the filter passes the event on to the control
// in any case.
void HookTeclatPrograma(QKeyEvent* k)
{
    tEstatMacros& e = E();
    const bool premuda = k->type() == QEvent::KeyPress;
    const int key = k->key();
    const Qt::KeyboardModifiers mods = k->modifiers();
    if (key != Qt::Key_F1 && key != Qt::Key_Escape && OnAlliberaHelpHint)
        OnAlliberaHelpHint();
    if (key == Qt::Key_Control && !premuda)
        e.BasculaFeta = false;
    // The flag stops a second print from starting while the first still runs.
    if (key == Qt::Key_Print && premuda && !e.Imprimint && OnImprimirPantalla) {
        e.Imprimint = true;
        try {
            OnImprimirPantalla();
        } catch (...) {
            e.Imprimint = false;
            throw;
        }
        e.Imprimint = false;
        return;
    }
    if (key == Qt::Key_1 && premuda && (mods & Qt::ControlModifier) && !(mods & Qt::GroupSwitchModifier)
        && !(mods & Qt::AltModifier) && !e.BasculaFeta && OnLlegeixPesBascula) {
        // Set before the call, so neither key repeat nor events handled during the reading start
        // another; it takes the release of Ctrl to allow one.
        e.BasculaFeta = true;
        OnLlegeixPesBascula();
        return;
    }
    if (key == Qt::Key_F1 && premuda && (mods & Qt::ShiftModifier) && FinestraPrincipalVisible()) {
        MostraTeclesProgramables();
        return;
    }
    if (key < Qt::Key_F2 || key > Qt::Key_F12)
        return;
    // Tested before the count below, so function keys pressed during a macro don't use it up.
    if (e.Estat != tme_Inactiu)
        return;
    // Both presses and releases count. After a recording stops with 2, the stopping release leaves
    // 1 and the next function key's press leaves 0, so that key works on its release.
    if (e.IgnorarFuncio > 0) {
        --e.IgnorarFuncio;
        return;
    }
    if (premuda)
        return;
    // F5 gives 5, the number used in the button name, the macro name and the column name.
    const int n = key - Qt::Key_F1 + 1;
    if (mods & Qt::AltModifier) {
        if (n >= 5 && BotoMacroTecla(n) && (mods & Qt::ControlModifier))
            IniciaGravacioMacro(tmac_Tecla, UsuariActual(), QString::number(n));
    } else if (mods & Qt::ShiftModifier) {
        // F4 runs its text only when an editable control has the focus.
        if (n <= 8 && (n != 4 || EsControlEditable(DestiTecles())))
            LlegeixTeclaProgramable(n);
    } else if (n >= 5 && BotoMacroTecla(n)) {
        ReprodueixMacro(tmac_Tecla, UsuariActual(), QString::number(n));
    }
}

// The first delivery of an input event to widgets: keys to the focused widget, mouse to the
// window (every event then travels on to children and parents, which are not counted again).
bool EsPrimerReceptorTecla(QObject* watched)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    // Falls back from the application's focus to the window's and then to the window itself, so
    // that exactly one widget counts even when nothing has the focus.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        focus = w->window()->focusWidget();
    if (!focus)
        focus = w->window();
    return w == focus;
}

}  // namespace

// The application-wide filter: recording and the program's global keys.
class tFiltreMacros : public QObject {
public:
    using QObject::QObject;

protected:
    // Always answers false: events are watched, never taken away from the controls.
    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        tEstatMacros& e = E();
        if (e.Enviant)
            return false;
        switch (ev->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (EsPrimerReceptorTecla(watched)) {
                auto* k = static_cast<QKeyEvent*>(ev);
                // The recorder comes before the hook, so the release that stops a recording is
                // already seen as idle by the hook, where IgnorarFuncio holds it back.
                if (e.Estat == tme_Gravant && !e.Pausa)
                    GravaTeclaQt(k, ev->type() == QEvent::KeyPress);
                HookTeclatPrograma(k);
            }
            break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // Only the delivery to the native window counts; the widgets inside receive the same
            // mouse event again.
            if (e.Estat == tme_Gravant && !e.Pausa && qobject_cast<QWindow*>(watched))
                GravaRatoliQt(ev);
            break;
        // The resume is queued rather than called here, so the focus has reached its new control
        // before the next key is sent.
        case QEvent::FocusOut:
            // Leaving the control of free input resumes the macro.
            if (e.Pausa && e.Estat != tme_Inactiu && EsControlEditable(qobject_cast<QWidget*>(watched)))
                QTimer::singleShot(0, qApp, [] { ReprenMacro(); });
            break;
        default: break;
        }
        return false;
    }
};


// --- Operations ---

void ActivaTecladoMacros()
{
    // Calling it again does nothing while the filter exists. It needs the application object,
    // which becomes the filter's parent.
    tEstatMacros& e = E();
    if (e.Filtre || !qApp)
        return;
    e.Filtre = new tFiltreMacros(qApp);
    qApp->installEventFilter(e.Filtre);
}

void InstallaMacros()
{
    ActivaTecladoMacros();
    OnPausaMacro = [] { PausaMacro(); };
    OnReprenMacro = [] { ReprenMacro(); };
}

void DesactivaTecladoMacros()
{
    tEstatMacros& e = E();
    if (e.Filtre) {
        qApp->removeEventFilter(e.Filtre);
        // Deleting it also empties the guarded pointer, so ActivaTecladoMacros can install a new
        // filter later.
        delete e.Filtre;
    }
    // Nothing survives the shutdown: no recording, replay, queue or pending key state.
    AturaTemporitzador();
    if (e.Icona)
        e.Icona->deleteLater();
    e.Icona = nullptr;
    // Goes idle directly rather than through AturaGravacioMacro, so an unfinished recording is
    // discarded, not saved.
    if (e.Estat != tme_Inactiu)
        PosaEstat(tme_Inactiu);
    e.Pausa = false;
    e.Gravacio.clear();
    e.Buffer.clear();
    e.Index = 0;
    e.Cua.clear();
    e.IgnorarFuncio = 0;
    e.BasculaFeta = false;
    e.Sincron = false;
    e.Teclat = tEstatTeclat();
    e.UsuariGravacio.clear();
    e.NomGravacio.clear();
    e.TipusGravacio = -1;
}

// While idle, the text is played as a macro and the call returns when it has ended or paused.
void ReprodueixMacroText(const QString& parText)
{
    tEstatMacros& e = E();
    if (e.Estat != tme_Inactiu) {
        // A recording or a replay in course keeps its own buffer: the text is typed at once
        // and is not part of the macro.
        tEstatTeclat antic = e.Teclat;
        // The text starts with no key held and no accent waiting, and the interrupted replay gets
        // its own keyboard state back afterwards. The recorder doesn't see these keys, as the
        // filter skips what the player sends.
        e.Teclat = tEstatTeclat();
        for (const tZ72EventMacro& ev : EventsDeText(parText))
            EnviaTeclaMacro(ev);
        e.Teclat = antic;
        return;
    }
    e.Pausa = false;
    // Must be set before the start, which reads it to choose between the loop and the timer.
    e.Sincron = true;
    // The object can be temporary: its events are copied to the shared buffer the player reads.
    tZ72Macro macro;
    macro.TransformaStringAMacro(parText);
    e.Index = 0;
    IniciaReproduccioMacro();
}

// Ignored while another macro is active. The call returns once the timer is running, before the
// first event is sent, and a macro that isn't found starts nothing.
void ReprodueixMacro(int parTipus, const QString& parUsuari, const QString& parNom)
{
    tEstatMacros& e = E();
    if (e.Estat != tme_Inactiu)
        return;
    e.Pausa = false;
    tZ72Macro macro;
    macro.LLegeixMacroDeBD(parTipus, parUsuari, parNom);
    IniciaReproduccioMacro();
}

void ReprodueixMacroTecla(int parTecla)
{
    ReprodueixMacro(tmac_Tecla, UsuariActual(), QString::number(parTecla));
}

// Type, user and name are kept until the stop, which stores the recording under them. A call
// during another macro is ignored, so it can't change where that one is saved.
void IniciaGravacioMacro(int parTipus, const QString& parUsuari, const QString& parNom)
{
    tEstatMacros& e = E();
    if (e.Estat != tme_Inactiu)
        return;
    e.TipusGravacio = parTipus;
    e.UsuariGravacio = parUsuari;
    e.NomGravacio = parNom;
    // A window macro starts from the list's button; a key macro drops the release of the
    // Ctrl and Alt keys that started it.
    e.CtrlVist = parTipus == tmac_Finestra;
    e.AltVist = parTipus == tmac_Finestra;
    e.MajGravada = false;
    e.CtrlGravat = false;
    e.AltGravat = false;
    e.Gravacio.clear();
    e.Gravacio.reserve(1024);
    e.Pausa = false;
    PosaEstat(tme_Gravant);
    ActualitzaIconaMacro();
    e.Inici.start();
}

void AturaMacro()
{
    // Stopping a recording also saves it.
    if (E().Estat == tme_Gravant)
        AturaGravacioMacro();
    else if (E().Estat == tme_Reprodint)
        AturaReproduccioMacro();
}

void PausaMacro()
{
    tEstatMacros& e = E();
    // Only a replay is paused from here; a recording pauses through the Pause key in GravaTeclaQt.
    if (e.Estat != tme_Reprodint || e.Pausa)
        return;
    e.Pausa = true;
    ActualitzaIconaMacro();
    AturaTemporitzador();
}

void ReprenMacro()
{
    tEstatMacros& e = E();
    if (e.Estat == tme_Gravant) {
        e.Pausa = false;
        ActualitzaIconaMacro();
    } else if (e.Estat == tme_Reprodint && e.Pausa) {
        // The flag is cleared before the restart, since PassaMacro does nothing while it is set. A
        // replay that isn't paused is left as it is.
        e.Pausa = false;
        ActualitzaIconaMacro();
        IniciaTemporitzadorMacro();
    }
}

bool MacroEnPausa()
{
    return E().Pausa;
}

// Replaces the whole queue and starts nothing: the first name is taken when the current replay
// ends.
void PosaCuaMacrosFinestra(const QStringList& parNoms)
{
    E().Cua = parNoms;
}

int TipusMacroGravant()
{
    // The stored type remains after a recording ends, so the state decides whether it still means
    // anything.
    return E().Estat == tme_Gravant ? E().TipusGravacio : -1;
}

QString NomMacroGravant()
{
    return E().Estat == tme_Gravant ? E().NomGravacio : QString();
}

// A reference to the live buffer, which is emptied when the replay stops; copy it to keep the
// events.
const tZ72EventsMacro& BufferReproductor()
{
    return E().Buffer;
}
