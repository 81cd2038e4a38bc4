#include "Z72.Defs.Macros.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.InfoMacroTeclaProg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

std::function<void()> OnImprimirPantalla;
std::function<void()> OnLlegeixPesBascula;
std::function<void()> OnAlliberaHelpHint;

class tFiltreMacros;

namespace {

constexpr int kOperacioMacrosFinestra = 1040;
constexpr int kTagBotoMacro = 1045;
constexpr int kTextGravant = 1110;
constexpr int kTextReproduint = 1111;
constexpr int kTextErrorGravant = 1134;
constexpr quint32 kMaxMsMovimentsSeguits = 300;

// --- Key table ---

tZ72TeclaMacro T(const char* nom, int qt, quint8 vk, quint8 scan, char16_t normal = 0, char16_t maj = 0,
                 char16_t altGr = 0)
{
    tZ72TeclaMacro t;
    t.Nom = nom;
    t.QtKey = qt;
    t.VK = vk;
    t.Scan = scan;
    t.Normal = normal;
    t.AmbMaj = maj;
    t.AmbAltGr = altGr;
    return t;
}
tZ72TeclaMacro Estesa(tZ72TeclaMacro t)
{
    t.Estesa = true;
    return t;
}
tZ72TeclaMacro Teclat(tZ72TeclaMacro t)
{
    t.Teclat = true;
    return t;
}
tZ72TeclaMacro Morta(tZ72TeclaMacro t)
{
    t.MortaNormal = true;
    t.MortaMaj = true;
    return t;
}
tZ72TeclaMacro Lletra(char lletra, quint8 scan)
{
    static const char* noms[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                   "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    return T(noms[lletra - 'A'], Qt::Key_A + (lletra - 'A'), quint8(lletra), scan, char16_t(lletra - 'A' + 'a'),
             char16_t(lletra));
}

QList<tZ72TeclaMacro> ConstrueixTaula()
{
    QList<tZ72TeclaMacro> t;
    t << T("ESC", Qt::Key_Escape, 0x1B, 0x01);
    t << T("1", Qt::Key_1, 0x31, 0x02, u'1', u'!', u'|') << T("2", Qt::Key_2, 0x32, 0x03, u'2', u'"', u'@')
      << T("3", Qt::Key_3, 0x33, 0x04, u'3', u'·', u'#') << T("4", Qt::Key_4, 0x34, 0x05, u'4', u'$', u'~')
      << T("5", Qt::Key_5, 0x35, 0x06, u'5', u'%', u'€') << T("6", Qt::Key_6, 0x36, 0x07, u'6', u'&', u'¬')
      << T("7", Qt::Key_7, 0x37, 0x08, u'7', u'/') << T("8", Qt::Key_8, 0x38, 0x09, u'8', u'(')
      << T("9", Qt::Key_9, 0x39, 0x0A, u'9', u')') << T("0", Qt::Key_0, 0x30, 0x0B, u'0', u'=');
    t << T("MINUS", Qt::Key_Apostrophe, 0xDB, 0x0C, u'\'', u'?');
    t << T("EQUAL", Qt::Key_exclamdown, 0xDD, 0x0D, u'¡', u'¿');
    t << T("BACKSPACE", Qt::Key_Backspace, 0x08, 0x0E) << T("TAB", Qt::Key_Tab, 0x09, 0x0F);
    const char fila1[] = "QWERTYUIOP";
    for (int i = 0; i < 10; ++i)
        t << Lletra(fila1[i], quint8(0x10 + i));
    t << Morta(T("LEFTBRACE", Qt::Key_Dead_Grave, 0xBA, 0x1A, u'`', u'^', u'['));
    t << T("RIGHTBRACE", Qt::Key_Plus, 0xBB, 0x1B, u'+', u'*', u']');
    t << T("ENTER", Qt::Key_Return, 0x0D, 0x1C) << T("LEFTCTRL", Qt::Key_Control, 0x11, 0x1D);
    const char fila2[] = "ASDFGHJKL";
    for (int i = 0; i < 9; ++i)
        t << Lletra(fila2[i], quint8(0x1E + i));
    t << T("SEMICOLON", Qt::Key_Ntilde, 0xC0, 0x27, u'ñ', u'Ñ');
    t << Morta(T("APOSTROPHE", Qt::Key_Dead_Acute, 0xDE, 0x28, u'´', u'¨', u'{'));
    t << T("GRAVE", Qt::Key_masculine, 0xDC, 0x29, u'º', u'ª', u'\\');
    t << T("LEFTSHIFT", Qt::Key_Shift, 0x10, 0x2A);
    t << T("BACKSLASH", Qt::Key_Ccedilla, 0xBF, 0x2B, u'ç', u'Ç', u'}');
    const char fila3[] = "ZXCVBNM";
    for (int i = 0; i < 7; ++i)
        t << Lletra(fila3[i], quint8(0x2C + i));
    t << T("COMMA", Qt::Key_Comma, 0xBC, 0x33, u',', u';') << T("DOT", Qt::Key_Period, 0xBE, 0x34, u'.', u':')
      << T("SLASH", Qt::Key_Minus, 0xBD, 0x35, u'-', u'_') << T("RIGHTSHIFT", Qt::Key_Shift, 0x10, 0x36);
    t << Teclat(T("KPASTERISK", Qt::Key_Asterisk, 0x6A, 0x37, u'*', u'*'));
    t << T("LEFTALT", Qt::Key_Alt, 0x12, 0x38) << T("SPACE", Qt::Key_Space, 0x20, 0x39, u' ', u' ')
      << T("CAPSLOCK", Qt::Key_CapsLock, 0x14, 0x3A);
    for (int i = 0; i < 10; ++i) {
        static const char* noms[10] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
        t << T(noms[i], Qt::Key_F1 + i, quint8(0x70 + i), quint8(0x3B + i));
    }
    // Num Lock arrives flagged extended; Pause shares its scan code without the flag.
    t << Estesa(T("NUMLOCK", Qt::Key_NumLock, 0x90, 0x45)) << T("PAUSE", Qt::Key_Pause, 0x13, 0x45);
    t << T("SCROLLLOCK", Qt::Key_ScrollLock, 0x91, 0x46);
    // The keypad with Num Lock on.
    t << Teclat(T("KP7", Qt::Key_7, 0x67, 0x47, u'7', u'7')) << Teclat(T("KP8", Qt::Key_8, 0x68, 0x48, u'8', u'8'))
      << Teclat(T("KP9", Qt::Key_9, 0x69, 0x49, u'9', u'9'))
      << Teclat(T("KPMINUS", Qt::Key_Minus, 0x6D, 0x4A, u'-', u'-'))
      << Teclat(T("KP4", Qt::Key_4, 0x64, 0x4B, u'4', u'4')) << Teclat(T("KP5", Qt::Key_5, 0x65, 0x4C, u'5', u'5'))
      << Teclat(T("KP6", Qt::Key_6, 0x66, 0x4D, u'6', u'6'))
      << Teclat(T("KPPLUS", Qt::Key_Plus, 0x6B, 0x4E, u'+', u'+'))
      << Teclat(T("KP1", Qt::Key_1, 0x61, 0x4F, u'1', u'1')) << Teclat(T("KP2", Qt::Key_2, 0x62, 0x50, u'2', u'2'))
      << Teclat(T("KP3", Qt::Key_3, 0x63, 0x51, u'3', u'3')) << Teclat(T("KP0", Qt::Key_0, 0x60, 0x52, u'0', u'0'))
      << Teclat(T("KPDOT", Qt::Key_Period, 0x6E, 0x53, u'.', u'.'));
    t << T("102ND", Qt::Key_Less, 0xE2, 0x56, u'<', u'>');
    t << T("F11", Qt::Key_F11, 0x7A, 0x57) << T("F12", Qt::Key_F12, 0x7B, 0x58);
    // Extended keys: the scan code of their twin with the extended flag.
    t << Teclat(Estesa(T("KPENTER", Qt::Key_Enter, 0x0D, 0x1C)))
      << Estesa(T("RIGHTCTRL", Qt::Key_Control, 0x11, 0x1D))
      << Teclat(Estesa(T("KPSLASH", Qt::Key_Slash, 0x6F, 0x35, u'/', u'/')))
      << Estesa(T("SYSRQ", Qt::Key_Print, 0x2C, 0x37)) << Estesa(T("RIGHTALT", Qt::Key_AltGr, 0x12, 0x38))
      << Estesa(T("HOME", Qt::Key_Home, 0x24, 0x47)) << Estesa(T("UP", Qt::Key_Up, 0x26, 0x48))
      << Estesa(T("PAGEUP", Qt::Key_PageUp, 0x21, 0x49)) << Estesa(T("LEFT", Qt::Key_Left, 0x25, 0x4B))
      << Estesa(T("RIGHT", Qt::Key_Right, 0x27, 0x4D)) << Estesa(T("END", Qt::Key_End, 0x23, 0x4F))
      << Estesa(T("DOWN", Qt::Key_Down, 0x28, 0x50)) << Estesa(T("PAGEDOWN", Qt::Key_PageDown, 0x22, 0x51))
      << Estesa(T("INSERT", Qt::Key_Insert, 0x2D, 0x52)) << Estesa(T("DELETE", Qt::Key_Delete, 0x2E, 0x53));
    return t;
}

quint32 ParamL(const tZ72TeclaMacro& t)
{
    return quint32(t.VK) + 256u * t.Scan;
}
quint32 ParamH(const tZ72TeclaMacro& t)
{
    return quint32(t.Scan) | (t.Estesa ? MacroTeclaEstesa : 0u);
}

const tZ72TeclaMacro& TeclaPerNom(const char* parNom)
{
    for (const tZ72TeclaMacro& t : TaulaTeclesMacro())
        if (qstrcmp(t.Nom, parNom) == 0)
            return t;
    Q_UNREACHABLE();
}

// The key that types a character alone or with Shift (keypad and dead keys left out).
const tZ72TeclaMacro* TeclaDeCaracter(char16_t c, bool& parMaj)
{
    for (const tZ72TeclaMacro& t : TaulaTeclesMacro()) {
        if (t.Teclat)
            continue;
        if (t.Normal == c && !t.MortaNormal) {
            parMaj = false;
            return &t;
        }
        if (t.AmbMaj == c && !t.MortaMaj && t.Normal != c) {
            parMaj = true;
            return &t;
        }
    }
    return nullptr;
}

const tZ72TeclaMacro* TeclaAmbAltGr(char16_t c)
{
    for (const tZ72TeclaMacro& t : TaulaTeclesMacro())
        if (t.AmbAltGr == c)
            return &t;
    return nullptr;
}

// --- Text to events ---

struct tEscriptor {
    tZ72EventsMacro Events;
    void Event(quint32 parMessage, quint32 parL, quint32 parH) { Events.append({parMessage, parL, parH, 0, 0}); }
    void Prem(const tZ72TeclaMacro& t, bool parSistema = false)
    {
        Event(parSistema ? MacroTeclaSistemaPremuda : MacroTeclaPremuda, ParamL(t), ParamH(t));
    }
    void Deixa(const tZ72TeclaMacro& t, bool parSistema = false)
    {
        Event(parSistema ? MacroTeclaSistemaDeixada : MacroTeclaDeixada, ParamL(t), ParamH(t));
    }
    void Tecla(const tZ72TeclaMacro& t, bool parMaj = false)
    {
        const tZ72TeclaMacro& maj = TeclaPerNom("LEFTSHIFT");
        if (parMaj)
            Prem(maj);
        Prem(t);
        Deixa(t);
        if (parMaj)
            Deixa(maj);
    }
    // Ctrl and Alt held around a key, as AltGr.
    void TeclaAltGr(const tZ72TeclaMacro& t)
    {
        const tZ72TeclaMacro& ctrl = TeclaPerNom("LEFTCTRL");
        const tZ72TeclaMacro& alt = TeclaPerNom("LEFTALT");
        Prem(ctrl, true);
        Prem(alt, true);
        Prem(t, true);
        Deixa(t, true);
        Deixa(alt, true);
        Deixa(ctrl);
    }
    // A character; false when the layout cannot type it.
    bool Caracter(QChar c, bool parUltim)
    {
        const char16_t u = c.unicode();
        if (u == u'*' && parUltim) {
            Tecla(TeclaPerNom("ENTER"));
            return true;
        }
        // Accented vowels: the dead key, then the vowel.
        struct tAccent {
            const char16_t* Vocals;  // lower case then upper case
            const char* Tecla;
            bool Maj;
        };
        static const tAccent accents[] = {{u"àèìòùÀÈÌÒÙ", "LEFTBRACE", false},
                                          {u"áéíóúÁÉÍÓÚ", "APOSTROPHE", false},
                                          {u"äëïöüÄËÏÖÜ", "APOSTROPHE", true},
                                          {u"âêîôûÂÊÎÔÛ", "LEFTBRACE", true}};
        static const char vocals[] = "AEIOU";
        for (const tAccent& a : accents) {
            for (int i = 0; i < 10; ++i) {
                if (a.Vocals[i] != u)
                    continue;
                Tecla(TeclaPerNom(a.Tecla), a.Maj);
                const char nom[2] = {vocals[i % 5], 0};
                Tecla(TeclaPerNom(nom), i >= 5);
                return true;
            }
        }
        bool maj = false;
        if (const tZ72TeclaMacro* t = TeclaDeCaracter(u, maj)) {
            Tecla(*t, maj);
            return true;
        }
        if (const tZ72TeclaMacro* t = TeclaAmbAltGr(u)) {
            TeclaAltGr(*t);
            return true;
        }
        // A dead key's own sign: the dead key, then space.
        for (const tZ72TeclaMacro& t : TaulaTeclesMacro()) {
            if ((t.MortaNormal && t.Normal == u) || (t.MortaMaj && t.AmbMaj == u)) {
                Tecla(t, t.AmbMaj == u);
                Tecla(TeclaPerNom("SPACE"));
                return true;
            }
        }
        return false;
    }
};

// --- Events to text (the player's composition) ---

QString Compon(char16_t parMorta, QChar parCaracter)
{
    char16_t marca = 0;
    switch (parMorta) {
    case u'`': marca = 0x0300; break;
    case u'´': marca = 0x0301; break;
    case u'^': marca = 0x0302; break;
    case u'¨': marca = 0x0308; break;
    default: break;
    }
    if (parCaracter == QLatin1Char(' '))
        return QString(QChar(parMorta));
    const QString compost = (QString(parCaracter) + QChar(marca)).normalized(QString::NormalizationForm_C);
    if (marca && compost.size() == 1)
        return compost;
    return QString(QChar(parMorta)) + parCaracter;
}

// Keyboard state of a replay: what the keys held and the dead key waiting make of the next key.
struct tEstatTeclat {
    bool Maj = false;
    bool Ctrl = false;
    bool Alt = false;
    char16_t Morta = 0;

    Qt::KeyboardModifiers Modificadors(const tZ72TeclaMacro* t) const
    {
        Qt::KeyboardModifiers m;
        if (Maj)
            m |= Qt::ShiftModifier;
        if (Ctrl)
            m |= Qt::ControlModifier;
        if (Alt)
            m |= Qt::AltModifier;
        if (t && t->Teclat)
            m |= Qt::KeypadModifier;
        return m;
    }
    // Notes a key event; answers the text it types and the Qt key it arrives as.
    QString Tecla(const tZ72TeclaMacro& t, bool parPremuda, int& parQtKey)
    {
        parQtKey = t.QtKey;
        if (t.VK == 0x10)
            Maj = parPremuda;
        else if (t.VK == 0x11)
            Ctrl = parPremuda;
        else if (t.VK == 0x12)
            Alt = parPremuda;
        if (t.VK == 0x10 || t.VK == 0x11 || t.VK == 0x12)
            return QString();
        char16_t c = 0;
        bool morta = false;
        if (Ctrl && Alt) {
            c = t.AmbAltGr;
        } else if (Ctrl) {
            if (t.QtKey >= Qt::Key_A && t.QtKey <= Qt::Key_Z)
                return parPremuda ? QString(QChar(char16_t(t.QtKey - Qt::Key_A + 1))) : QString();
        } else {
            c = Maj ? t.AmbMaj : t.Normal;
            morta = Maj ? t.MortaMaj : t.MortaNormal;
        }
        if (!c) {
            switch (t.QtKey) {
            case Qt::Key_Return:
            case Qt::Key_Enter: return QStringLiteral("\r");
            case Qt::Key_Tab: return QStringLiteral("\t");
            case Qt::Key_Backspace: return QStringLiteral("\b");
            case Qt::Key_Escape: return QStringLiteral("\x1b");
            default: return QString();
            }
        }
        if (morta) {
            if (parPremuda) {
                if (Morta) {
                    // Two dead keys: the first one's sign goes out alone.
                    const QString fora = QString(QChar(Morta));
                    Morta = c;
                    return fora;
                }
                Morta = c;
            }
            return QString();
        }
        QString text = QString(QChar(c));
        if (parPremuda && Morta) {
            text = Compon(Morta, QChar(c));
            Morta = 0;
        }
        if (text.size() == 1)
            parQtKey = QChar(text.at(0)).toUpper().unicode();
        return text;
    }
};

bool EsTecla(quint32 parMessage)
{
    return parMessage == MacroTeclaPremuda || parMessage == MacroTeclaDeixada;
}
bool EsTeclaSistema(quint32 parMessage)
{
    return parMessage == MacroTeclaSistemaPremuda || parMessage == MacroTeclaSistemaDeixada;
}

// --- Recorder and player state (one per process) ---

struct tEstatMacros {
    tZ72MacrosEstat Estat = tme_Inactiu;
    bool Pausa = false;
    // Recording.
    tZ72EventsMacro Gravacio;
    int TipusGravacio = -1;
    QString UsuariGravacio;
    QString NomGravacio;
    bool CtrlVist = false;
    bool AltVist = false;
    bool MajGravada = false;
    bool CtrlGravat = false;
    bool AltGravat = false;
    QElapsedTimer Inici;
    // Replay.
    tZ72EventsMacro Buffer;
    int Index = 0;
    bool Sincron = false;
    bool EnBucleSincron = false;
    tEstatTeclat Teclat;
    QPoint Cursor;
    bool CursorConegut = false;
    QStringList Cua;
    // Program keys.
    int IgnorarFuncio = 0;
    bool BasculaFeta = false;
    bool Imprimint = false;
    bool MostrantTecles = false;
    bool Enviant = false;
    QPointer<QTimer> Temporitzador;
    QPointer<QSystemTrayIcon> Icona;
    QPointer<tFiltreMacros> Filtre;
};

tEstatMacros& E()
{
    static tEstatMacros e;
    return e;
}

void PosaEstat(tZ72MacrosEstat parEstat)
{
    E().Estat = parEstat;
    if (ExisteixGLOB())
        GLOB().MacrosEstat = parEstat;
}

dal::Connection* ConnexioComu()
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return nullptr;
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioComu();
    return c.Connected() ? &c : nullptr;
}

QString UsuariActual()
{
    return ExisteixGLOB() ? GLOB().LUsuari() : QString();
}

bool EsControlEditable(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
           || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QCheckBox*>(w)
           || qobject_cast<QRadioButton*>(w);
}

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
    for (QAction* a : principal->findChildren<QAction*>())
        if (a->data().toInt() == kOperacioMacrosFinestra && !a->menu())
            a->setEnabled(acces);
}

void ActualitzaIconaMacro()
{
    ActivaMenuMacros();
    tEstatMacros& e = E();
    const bool actiu = e.Estat != tme_Inactiu;
    if (!actiu || !QSystemTrayIcon::isSystemTrayAvailable()) {
        if (e.Icona)
            e.Icona->deleteLater();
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

void IniciaTemporitzadorMacro()
{
    tEstatMacros& e = E();
    if (e.Sincron) {
        if (e.EnBucleSincron)
            return;
        e.EnBucleSincron = true;
        while (e.Estat == tme_Reprodint && !e.Pausa)
            PassaMacro();
        e.EnBucleSincron = false;
        e.Sincron = false;
        return;
    }
    if (!e.Temporitzador) {
        e.Temporitzador = new QTimer(qApp);
        e.Temporitzador->setInterval(1);
        QObject::connect(e.Temporitzador, &QTimer::timeout, [] { PassaMacro(); });
    }
    if (!e.Temporitzador->isActive())
        e.Temporitzador->start();
}

void IniciaReproduccioMacro()
{
    tEstatMacros& e = E();
    if (e.Buffer.isEmpty()) {
        e.Sincron = false;
        return;
    }
    e.Index = 0;
    e.Teclat = tEstatTeclat();
    PosaEstat(tme_Reprodint);
    ActualitzaIconaMacro();
    IniciaTemporitzadorMacro();
}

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
    e.IgnorarFuncio = 2;
    if (e.Estat != tme_Gravant)
        return;
    PosaEstat(tme_Inactiu);
    e.Pausa = false;
    ActualitzaIconaMacro();
    tZ72Macro macro;
    QString error;
    const bool desat = macro.GravaMacroaBD(e.TipusGravacio, e.UsuariGravacio, e.NomGravacio, &error);
    e.Gravacio.clear();
    if (!desat) {
        // The recording is not lost in silence: the user learns it was not stored, and why.
        MostraMissatge(TextIdiomaOReserva(kTextErrorGravant, QStringLiteral("No se ha podido guardar la macro."))
                           + QStringLiteral("\n\n") + error,
                       mtError, mbOK, 0, QString(), bdAceptar);
    }
}

void ReprodueixSeguentMacroCua()
{
    tEstatMacros& e = E();
    if (e.Cua.isEmpty())
        return;
    const QString nom = e.Cua.takeFirst();
    QWidget* activa = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                        : QApplication::activeWindow();
    if (activa && activa->objectName() == QLatin1String("Z72MACROSFINESTRAF")) {
        if (auto* d = qobject_cast<QDialog*>(activa))
            d->reject();
        else
            activa->close();
    }
    ReprodueixMacro(tmac_Finestra, QString(), nom);
}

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
    const QString text = teclat.Tecla(*t, premuda, qtKey);
    const Qt::KeyboardModifiers mods = teclat.Modificadors(t);
    QKeyEvent k(premuda ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, mods, t->Scan, t->VK, 0, text);
    EnviaEvent(DestiTecles(), &k);
}

void EnviaBotoRatoli(quint32 parMessage)
{
    tEstatMacros& e = E();
    const QPoint p = e.CursorConegut ? e.Cursor : QCursor::pos();
    QWidget* w = QApplication::widgetAt(p);
    if (!w)
        return;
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

void PosaCursor(const QPoint& p)
{
    tEstatMacros& e = E();
    e.Cursor = p;
    e.CursorConegut = true;
    QCursor::setPos(p);
}

void PassaMacro()
{
    tEstatMacros& e = E();
    if (e.Estat != tme_Reprodint || e.Pausa)
        return;
    if (e.Index >= e.Buffer.size()) {
        AturaReproduccioMacro();
        ReprodueixSeguentMacroCua();
        return;
    }
    tZ72EventMacro ev = e.Buffer.at(e.Index++);
    switch (ev.message) {
    case 0x201: case 0xA1: case 0x202: case 0xA2: case 0x204: case 0xA4: case 0x205: case 0xA5:
        EnviaBotoRatoli(ev.message);
        return;
    case MacroRatoliMou: {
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
            return;
        }
        if (e.Estat != tme_Reprodint || e.Index >= e.Buffer.size())
            return;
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
    tEstatMacros& e = E();
    if (e.Estat != tme_Gravant)
        return;
    e.Gravacio.append({parMessage, parL, parH, quint32(e.Inici.elapsed()), 0});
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
        if (t.Teclat == teclat)
            return &t;
        if (!sensePreferencia)
            sensePreferencia = &t;
    }
    if (sensePreferencia)
        return sensePreferencia;
    bool maj = false;
    const int key = k->key();
    if (key > 0 && key < 0xFFFF)
        return TeclaDeCaracter(QChar(char16_t(key)).toLower().unicode(), maj);
    return nullptr;
}

// A Shift, Ctrl or Alt key of a Qt event: the left or right one.
const tZ72TeclaMacro* TeclaModificadora(const QKeyEvent* k)
{
    // Native scan codes of X11 are the input layer's codes plus 8.
    const quint32 codi = k->nativeScanCode() > 8 ? k->nativeScanCode() - 8 : 0;
    switch (k->key()) {
    case Qt::Key_Shift: return &TeclaPerNom(codi == 0x36 ? "RIGHTSHIFT" : "LEFTSHIFT");
    case Qt::Key_Control: return &TeclaPerNom(codi == 97 ? "RIGHTCTRL" : "LEFTCTRL");
    case Qt::Key_Alt: return &TeclaPerNom("LEFTALT");
    default: return nullptr;
    }
}

void GravaTeclaQt(QKeyEvent* k, bool parPremuda)
{
    tEstatMacros& e = E();
    const Qt::KeyboardModifiers mods = k->modifiers();
    const bool ctrl = e.CtrlGravat || (mods & Qt::ControlModifier);
    const bool alt = e.AltGravat || (mods & Qt::AltModifier);
    const int key = k->key();

    // Shift, Ctrl and Alt.
    if (const tZ72TeclaMacro* m = TeclaModificadora(k)) {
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
        const bool sistema = (m->VK == 0x12 || e.AltGravat) && !e.CtrlGravat;
        GravaTecla(*m, parPremuda, sistema);
        return;
    }
    if (!e.CtrlVist || !e.AltVist)
        return;
    // The stop keys.
    if (ctrl && alt && key >= Qt::Key_F5 && key <= Qt::Key_F12) {
        if (!parPremuda)
            AturaGravacioMacro();
        return;
    }
    if (key == Qt::Key_AltGr || key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R
        || (key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay))
        return;  // AltGr characters and accents are recorded with the character they give
    if (key == Qt::Key_Pause && parPremuda && EsControlEditable(DestiTecles())) {
        QApplication::beep();
        e.Pausa = true;
        ActualitzaIconaMacro();
        AfegeixEventGravat(MacroTeclaPremuda, MacroParamPausa, 0x45);
        return;
    }
    const QString text = k->text();
    const bool esCaracter = !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F
                            && (!ctrl || alt);
    if (esCaracter) {
        if (!parPremuda)
            return;  // the character was recorded whole at the press
        if (k->modifiers() & Qt::KeypadModifier) {
            if (const tZ72TeclaMacro* t = TeclaDeQt(k); t && t->Teclat) {
                GravaTecla(*t, true, false);
                GravaTecla(*t, false, false);
                return;
            }
        }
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
    auto positiu = [](qreal v) { return v < 0 ? 0u : quint32(v); };
    if (ev->type() == QEvent::Wheel) {
        auto* r = static_cast<QWheelEvent*>(ev);
        AfegeixEventGravat(MacroRatoliRoda, positiu(r->globalPosition().x()), r->angleDelta().y() == 120 ? 1u : 0u);
        return;
    }
    auto* m = static_cast<QMouseEvent*>(ev);
    quint32 message = MacroRatoliMou;
    const bool premut = ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick;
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
    dal::Connection* c = ConnexioComu();
    if (!c)
        return;
    dal::Query q(*c, QStringLiteral("SELECT U_TECPRO") + QString::number(n)
                         + QStringLiteral(" FROM USUARIOS WHERE U_CODIGO=:usuari"));
    q.SetParam(QStringLiteral("usuari"), UsuariActual());
    if (!q.Open() || q.Eof())
        return;
    const QVariant v = q.Value(0);
    q.Close();
    if (!v.isNull())
        ReprodueixMacroText(v.toString());
}

void MostraTeclesProgramables()
{
    tEstatMacros& e = E();
    if (e.MostrantTecles)
        return;
    e.MostrantTecles = true;
    try {
        MostraInfoMacroTeclaProg();
    } catch (...) {
        e.MostrantTecles = false;
        throw;
    }
    e.MostrantTecles = false;
}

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
    if (e.Estat != tme_Inactiu)
        return;
    if (e.IgnorarFuncio > 0) {
        --e.IgnorarFuncio;
        return;
    }
    if (premuda)
        return;
    const int n = key - Qt::Key_F1 + 1;
    if (mods & Qt::AltModifier) {
        if (n >= 5 && BotoMacroTecla(n) && (mods & Qt::ControlModifier))
            IniciaGravacioMacro(tmac_Tecla, UsuariActual(), QString::number(n));
    } else if (mods & Qt::ShiftModifier) {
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
            if (e.Estat == tme_Gravant && !e.Pausa && qobject_cast<QWindow*>(watched))
                GravaRatoliQt(ev);
            break;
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

// --- Key table ---

const QList<tZ72TeclaMacro>& TaulaTeclesMacro()
{
    static const QList<tZ72TeclaMacro> taula = ConstrueixTaula();
    return taula;
}

const tZ72TeclaMacro* TeclaDeParam(quint32 parParamL, bool parEstesa)
{
    const quint8 vk = quint8(parParamL & 0xFF);
    const quint8 scan = quint8((parParamL >> 8) & 0xFF);
    const tZ72TeclaMacro* perScan = nullptr;
    const tZ72TeclaMacro* perVK = nullptr;
    for (const tZ72TeclaMacro& t : TaulaTeclesMacro()) {
        if (t.Scan == scan && t.Estesa == parEstesa) {
            if (t.VK == vk)
                return &t;
            if (!perScan)
                perScan = &t;
        }
        if (t.VK == vk && !perVK)
            perVK = &t;
    }
    if (scan == 0 && perVK)
        return perVK;
    return perScan ? perScan : perVK;
}

// --- Conversions ---

tZ72EventsMacro EventsDeText(const QString& parText)
{
    QString text = parText.trimmed();
    if (text.endsWith(u'_'))
        text.chop(1);
    tEscriptor s;
    for (qsizetype i = 0; i < text.size(); ++i)
        s.Caracter(text.at(i), i == text.size() - 1);
    // A Shift the user holds stays held after the text.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
        s.Prem(TeclaPerNom("LEFTSHIFT"));
    return s.Events;
}

QString TextBDDeEvents(const tZ72EventsMacro& parEvents)
{
    QStringList grups;
    grups.reserve(parEvents.size());
    for (const tZ72EventMacro& ev : parEvents)
        if (ev.message != 0)
            grups << QStringLiteral("[%1,%2,%3,%4]").arg(ev.message).arg(ev.paramL).arg(ev.paramH).arg(ev.time);
    return grups.join(u',');
}

tZ72EventsMacro EventsDeTextBD(const QString& parText)
{
    tZ72EventsMacro events;
    events.append({MacroTeclaDeixada, MacroParamMajEsquerra, 1, 0, 0});
    QStringView resta(parText);
    for (;;) {
        const qsizetype fi = resta.indexOf(u']');
        if (fi < 0)
            break;
        const QStringView grup = resta.left(fi);
        resta = fi + 2 <= resta.size() ? resta.mid(fi + 2) : QStringView();
        const qsizetype obert = grup.indexOf(u'[');
        if (obert < 0)
            continue;
        const auto parts = grup.mid(obert + 1).split(u',');
        if (parts.size() < 4)
            continue;
        quint32 valors[4] = {};
        bool bo = true;
        for (int i = 0; i < 4 && bo; ++i) {
            const qlonglong v = parts.at(i).trimmed().toLongLong(&bo);
            bo = bo && v >= 0 && v <= 0xFFFFFFFFLL;
            valors[i] = quint32(v);
        }
        if (bo)
            events.append({valors[0], valors[1], valors[2], valors[3], 0});
    }
    if (events.size() == 1)
        return {};
    // The stop keys were held at the end of the recording: the replay releases them instead.
    const tZ72EventMacro ctrl{MacroTeclaDeixada, MacroParamCtrl, 29, events.last().time, 0};
    const tZ72EventMacro alt{MacroTeclaSistemaDeixada, MacroParamAlt, 1, events.last().time, 0};
    if (events.size() >= 3) {
        events[events.size() - 2] = ctrl;
        events[events.size() - 1] = alt;
    } else {
        events[1] = ctrl;
        events.append(alt);
    }
    return events;
}

QString TextDeEvents(const tZ72EventsMacro& parEvents)
{
    tEstatTeclat teclat;
    QString text;
    for (const tZ72EventMacro& ev : parEvents) {
        if (!EsTecla(ev.message) && !EsTeclaSistema(ev.message))
            continue;
        const tZ72TeclaMacro* t = TeclaDeParam(ev.paramL, (ev.paramH & MacroTeclaEstesa) != 0);
        if (!t)
            continue;
        int qtKey = 0;
        const bool premuda = ev.message == MacroTeclaPremuda || ev.message == MacroTeclaSistemaPremuda;
        const QString t1 = teclat.Tecla(*t, premuda, qtKey);
        if (premuda)
            text += t1;
    }
    return text;
}

// --- Storage ---

QString DonaIdentMacro(int parTipus, const QString& parNom)
{
    static const char lletres[] = {'P', 'F', 'B'};
    return QChar::fromLatin1(lletres[qBound(0, parTipus, 2)]) + parNom;
}

namespace {

// The condition of a macro's row: the user only when one is given.
QString CondicioMacro(const QString& parUsuari)
{
    return parUsuari.trimmed().isEmpty() ? QStringLiteral(" WHERE (M_IDENT=:ident)")
                                         : QStringLiteral(" WHERE (M_IDENT=:ident) AND (M_USUARIO=:usuario)");
}

void PosaError(QString* parError, const dal::DbError& parDbError)
{
    if (parError)
        *parError = parDbError.message;
}

}  // namespace

bool LlegeixTextMacro(dal::Connection& parConnexio, int parTipus, const QString& parUsuari, const QString& parNom,
                      QString& parText, QString* parError)
{
    parText.clear();
    dal::Query q(parConnexio, QStringLiteral("SELECT M_DATOS FROM MACROS") + CondicioMacro(parUsuari));
    q.SetParam(QStringLiteral("ident"), DonaIdentMacro(parTipus, parNom));
    if (!parUsuari.trimmed().isEmpty())
        q.SetParam(QStringLiteral("usuario"), parUsuari.toUpper());
    if (!q.Open()) {
        PosaError(parError, q.LastError());
        return false;
    }
    if (q.Eof())
        return false;
    parText = q.Value(0).toString();
    q.Close();
    return true;
}

bool GravaEventsMacro(dal::Connection& parConnexio, int parTipus, const QString& parUsuari, const QString& parNom,
                      const tZ72EventsMacro& parEvents, QString* parError)
{
    dal::Transaction t(parConnexio);
    if (!t.Start()) {
        PosaError(parError, t.LastError());
        return false;
    }
    const QString ident = DonaIdentMacro(parTipus, parNom);
    const QString usuari = parUsuari.toUpper();
    const bool ambUsuari = !parUsuari.trimmed().isEmpty();
    bool existeix = false;
    {
        dal::Query q(parConnexio, QStringLiteral("SELECT COUNT(*) FROM MACROS") + CondicioMacro(parUsuari), &t);
        q.SetParam(QStringLiteral("ident"), ident);
        if (ambUsuari)
            q.SetParam(QStringLiteral("usuario"), usuari);
        if (!q.Open()) {
            PosaError(parError, q.LastError());
            t.Rollback();
            return false;
        }
        existeix = !q.Eof() && q.Value(0).toLongLong() > 0;
        q.Close();
    }
    QVariantMap params{{QStringLiteral("ident"), ident}, {QStringLiteral("macro"), TextBDDeEvents(parEvents)}};
    QString sql;
    if (existeix) {
        sql = QStringLiteral("UPDATE MACROS SET M_DATOS=:macro") + CondicioMacro(parUsuari);
        if (ambUsuari)
            params.insert(QStringLiteral("usuario"), usuari);
    } else {
        sql = QStringLiteral("INSERT INTO MACROS (M_IDENT,M_USUARIO,M_DATOS) VALUES (:ident,:usuario,:macro)");
        params.insert(QStringLiteral("usuario"), usuari);
    }
    if (!parConnexio.ExecSQL(sql, params, &t)) {
        PosaError(parError, parConnexio.LastError());
        t.Rollback();
        return false;
    }
    if (!t.Commit()) {
        PosaError(parError, t.LastError());
        t.Rollback();
        return false;
    }
    return true;
}

QStringList DonaMacrosFinestra(dal::Connection& parConnexio, QString* parError)
{
    QStringList noms;
    dal::Query q(parConnexio, QStringLiteral("SELECT M_IDENT FROM MACROS WHERE M_IDENT LIKE 'F%' ORDER BY M_IDENT"));
    if (!q.Open()) {
        PosaError(parError, q.LastError());
        return noms;
    }
    for (; !q.Eof(); q.Next())
        noms << q.Value(0).toString().trimmed().mid(1, 100);
    q.Close();
    return noms;
}

bool CreaMacroFinestra(dal::Connection& parConnexio, const QString& parNom, QString* parError)
{
    dal::Transaction t(parConnexio);
    const bool bo = parConnexio.ExecSQL(QStringLiteral("INSERT INTO MACROS (M_IDENT,M_USUARIO) VALUES (:ident,:usuario)"),
                                        {{QStringLiteral("ident"), DonaIdentMacro(tmac_Finestra, parNom)},
                                         {QStringLiteral("usuario"), QStringLiteral("")}},
                                        &t)
                    && t.Commit();
    if (!bo) {
        PosaError(parError, parConnexio.LastError().isError() ? parConnexio.LastError() : t.LastError());
        t.Rollback();
    }
    return bo;
}

bool EsborraMacrosFinestra(dal::Connection& parConnexio, const QStringList& parNoms, qint64& parEsborrades,
                           QString* parError)
{
    parEsborrades = 0;
    dal::Transaction t(parConnexio);
    dal::Query q(parConnexio, QStringLiteral("DELETE FROM MACROS WHERE M_IDENT=:ident"), &t);
    for (const QString& nom : parNoms) {
        q.SetParam(QStringLiteral("ident"), DonaIdentMacro(tmac_Finestra, nom));
        if (!q.Exec()) {
            PosaError(parError, q.LastError());
            t.Rollback();
            parEsborrades = 0;
            return false;
        }
        parEsborrades += q.RowsAffected();
    }
    if (!t.Commit()) {
        PosaError(parError, t.LastError());
        t.Rollback();
        parEsborrades = 0;
        return false;
    }
    return true;
}

// --- tZ72Macro ---

tZ72Macro::tZ72Macro(QObject* parent) : QObject(parent) {}

tZ72Macro::~tZ72Macro() = default;

void tZ72Macro::TransformaStringAMacro(const QString& parText)
{
    fMacroBuffer = EventsDeText(parText);
    E().Buffer = fMacroBuffer;
}

void tZ72Macro::LLegeixMacroDeBD(int parTipus, const QString& parUsuari, const QString& parNom)
{
    tEstatMacros& e = E();
    if (e.Estat != tme_Inactiu)
        return;
    e.Buffer.clear();
    fMacroBuffer.clear();
    dal::Connection* c = ConnexioComu();
    QString text;
    if (!c || !LlegeixTextMacro(*c, parTipus, parUsuari, parNom, text))
        return;
    fMacroBuffer = EventsDeTextBD(text);
    e.Buffer = fMacroBuffer;
}

bool tZ72Macro::GravaMacroaBD(int parTipus, const QString& parUsuari, const QString& parNom, QString* parError)
{
    tEstatMacros& e = E();
    if (e.Estat != tme_Inactiu)
        return true;
    fMacroBuffer.clear();
    dal::Connection* c = ConnexioComu();
    if (!c) {
        if (parError)
            *parError = QStringLiteral("La base de datos común no está abierta.");
        return false;
    }
    return GravaEventsMacro(*c, parTipus, parUsuari, parNom, e.Gravacio, parError);
}

void tZ72Macro::TransformaMacroAString(QString& parText) const
{
    parText = TextDeEvents(fMacroBuffer);
}

// --- Operations ---

void ActivaTecladoMacros()
{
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
        delete e.Filtre;
    }
    // Nothing survives the shutdown: no recording, replay, queue or pending key state.
    AturaTemporitzador();
    if (e.Icona)
        e.Icona->deleteLater();
    e.Icona = nullptr;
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

void ReprodueixMacroText(const QString& parText)
{
    tEstatMacros& e = E();
    if (e.Estat != tme_Inactiu) {
        // A recording or a replay in course keeps its own buffer: the text is typed at once
        // and is not part of the macro.
        tEstatTeclat antic = e.Teclat;
        e.Teclat = tEstatTeclat();
        for (const tZ72EventMacro& ev : EventsDeText(parText))
            EnviaTeclaMacro(ev);
        e.Teclat = antic;
        return;
    }
    e.Pausa = false;
    e.Sincron = true;
    tZ72Macro macro;
    macro.TransformaStringAMacro(parText);
    e.Index = 0;
    IniciaReproduccioMacro();
}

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
    if (E().Estat == tme_Gravant)
        AturaGravacioMacro();
    else if (E().Estat == tme_Reprodint)
        AturaReproduccioMacro();
}

void PausaMacro()
{
    tEstatMacros& e = E();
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
        e.Pausa = false;
        ActualitzaIconaMacro();
        IniciaTemporitzadorMacro();
    }
}

bool MacroEnPausa()
{
    return E().Pausa;
}

void PosaCuaMacrosFinestra(const QStringList& parNoms)
{
    E().Cua = parNoms;
}

int TipusMacroGravant()
{
    return E().Estat == tme_Gravant ? E().TipusGravacio : -1;
}

QString NomMacroGravant()
{
    return E().Estat == tme_Gravant ? E().NomGravacio : QString();
}

const tZ72EventsMacro& BufferReproductor()
{
    return E().Buffer;
}
