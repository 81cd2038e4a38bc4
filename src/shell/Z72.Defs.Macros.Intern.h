/*
 * Maps characters, key events and stored event parameters onto one another through a single table
 * of keys. In one direction tEscriptor turns text into presses and releases; in the other
 * tEstatTeclat takes events in order and gives the text and Qt key of each, remembering held
 * modifiers and a waiting dead key. Event parameters pack the table's virtual key and scan codes,
 * so ParamL and ParamH must stay the inverse of what TeclaDeParam unpacks. Recorder, player and
 * storage all work on the one tEstatMacros object that E() returns, which has no lock of its own.
 */
#pragma once
// The key table, the text and event conversions and the process-wide state the macro source files
// share.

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

class tFiltreMacros;

namespace Z72MacrosIntern {

// Serves both as the operation whose access level is checked and as the data value that marks its
// menu item.
inline constexpr int kOperacioMacrosFinestra = 1040;
inline constexpr int kTagBotoMacro = 1045;
inline constexpr int kTextGravant = 1110;
inline constexpr int kTextReproduint = 1111;
inline constexpr int kTextErrorGravant = 1134;
// Longest gap in milliseconds between two mouse moves that the player still merges into one.
inline constexpr quint32 kMaxMsMovimentsSeguits = 300;

// --- Key table ---

inline tZ72TeclaMacro T(const char* nom, int qt, quint8 vk, quint8 scan, char16_t normal = 0, char16_t maj = 0,
                 char16_t altGr = 0)
{
    // A character of 0 means the key types nothing in that state; tEstatTeclat::Tecla then looks
    // at its Qt key instead.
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
// An extended key shares its scan code with another key, so this flag is what tells KPENTER from
// ENTER.
inline tZ72TeclaMacro Estesa(tZ72TeclaMacro t)
{
    t.Estesa = true;
    return t;
}
// Keypad keys are passed over when looking for the key of a character, and their replayed events
// carry Qt::KeypadModifier.
inline tZ72TeclaMacro Teclat(tZ72TeclaMacro t)
{
    t.Teclat = true;
    return t;
}
// Marks the signs typed alone and with Shift as dead. The AltGr sign of the same key stays an
// ordinary character.
inline tZ72TeclaMacro Morta(tZ72TeclaMacro t)
{
    t.MortaNormal = true;
    t.MortaMaj = true;
    return t;
}
// Takes only 'A' to 'Z', since the letter indexes the name array. 'C' with scan 0x2E gives virtual
// key 0x43, "c" alone and "C" with Shift.
inline tZ72TeclaMacro Lletra(char lletra, quint8 scan)
{
    static const char* noms[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                   "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    return T(noms[lletra - 'A'], Qt::Key_A + (lletra - 'A'), quint8(lletra), scan, char16_t(lletra - 'A' + 'a'),
             char16_t(lletra));
}

// Order matters, because the searches return the first match: ENTER stands before KPENTER and
// LEFTSHIFT before RIGHTSHIFT, so the plain or left key is what an ambiguous search finds.
inline QList<tZ72TeclaMacro> ConstrueixTaula()
{
    QList<tZ72TeclaMacro> t;
    t << T("ESC", Qt::Key_Escape, 0x1B, 0x01);
    // The three characters are those typed alone, with Shift and with AltGr: key 2 gives 2, a
    // double quote and @.
    t << T("1", Qt::Key_1, 0x31, 0x02, u'1', u'!', u'|') << T("2", Qt::Key_2, 0x32, 0x03, u'2', u'"', u'@')
      << T("3", Qt::Key_3, 0x33, 0x04, u'3', u'·', u'#') << T("4", Qt::Key_4, 0x34, 0x05, u'4', u'$', u'~')
      << T("5", Qt::Key_5, 0x35, 0x06, u'5', u'%', u'€') << T("6", Qt::Key_6, 0x36, 0x07, u'6', u'&', u'¬')
      << T("7", Qt::Key_7, 0x37, 0x08, u'7', u'/') << T("8", Qt::Key_8, 0x38, 0x09, u'8', u'(')
      << T("9", Qt::Key_9, 0x39, 0x0A, u'9', u')') << T("0", Qt::Key_0, 0x30, 0x0B, u'0', u'=');
    // Names stand for the position of a key, not its sign: MINUS is the key at scan 0x0C, which
    // types an apostrophe or a question mark here.
    t << T("MINUS", Qt::Key_Apostrophe, 0xDB, 0x0C, u'\'', u'?');
    t << T("EQUAL", Qt::Key_exclamdown, 0xDD, 0x0D, u'¡', u'¿');
    t << T("BACKSPACE", Qt::Key_Backspace, 0x08, 0x0E) << T("TAB", Qt::Key_Tab, 0x09, 0x0F);
    const char fila1[] = "QWERTYUIOP";
    // Scan codes run on along a row of letters, from Q at 0x10 to P at 0x19; the two rows below
    // work the same way from 0x1E and 0x2C.
    for (int i = 0; i < 10; ++i)
        t << Lletra(fila1[i], quint8(0x10 + i));
    // Alone it waits as a grave accent and with Shift as a circumflex; with AltGr it types [ at
    // once.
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
    // Being a keypad key, it isn't used to type an asterisk from text: that goes out as Shift and
    // RIGHTBRACE.
    t << Teclat(T("KPASTERISK", Qt::Key_Asterisk, 0x6A, 0x37, u'*', u'*'));
    t << T("LEFTALT", Qt::Key_Alt, 0x12, 0x38) << T("SPACE", Qt::Key_Space, 0x20, 0x39, u' ', u' ')
      << T("CAPSLOCK", Qt::Key_CapsLock, 0x14, 0x3A);
    // F1 to F10 have consecutive codes, up to 0x79 and scan 0x44. The scan codes of F11 and F12
    // don't follow on, so they are listed apart.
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

// ENTER gives 0x0D + 256 * 0x1C = 7181. KPENTER gives the same value, and only ParamH separates
// them.
inline quint32 ParamL(const tZ72TeclaMacro& t)
{
    return quint32(t.VK) + 256u * t.Scan;
}
inline quint32 ParamH(const tZ72TeclaMacro& t)
{
    return quint32(t.Scan) | (t.Estesa ? MacroTeclaEstesa : 0u);
}

// The name must be in the table: an unknown one reaches Q_UNREACHABLE, which is undefined
// behaviour, so don't pass names that come from data.
inline const tZ72TeclaMacro& TeclaPerNom(const char* parNom)
{
    for (const tZ72TeclaMacro& t : TaulaTeclesMacro())
        if (qstrcmp(t.Nom, parNom) == 0)
            return t;
    Q_UNREACHABLE();
}

// The key that types a character alone or with Shift (keypad and dead keys left out).
inline const tZ72TeclaMacro* TeclaDeCaracter(char16_t c, bool& parMaj)
{
    for (const tZ72TeclaMacro& t : TaulaTeclesMacro()) {
        if (t.Teclat)
            continue;
        // parMaj is written only when a key is found. 'a' gives key A without Shift and '?' gives
        // MINUS with it, while '^' gives nullptr because its key is dead.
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

// '@' gives key 2 and '~' key 4. Caracter tries this only after TeclaDeCaracter has failed.
inline const tZ72TeclaMacro* TeclaAmbAltGr(char16_t c)
{
    for (const tZ72TeclaMacro& t : TaulaTeclesMacro())
        if (t.AmbAltGr == c)
            return &t;
    return nullptr;
}

// --- Text to events ---

struct tEscriptor {
    tZ72EventsMacro Events;
    // Events written from text carry time 0; when they come from the recorder, AfegeixEventGravat
    // gives them their real time.
    void Event(quint32 parMessage, quint32 parL, quint32 parH) { Events.append({parMessage, parL, parH, 0, 0}); }
    // parSistema selects the system messages, after each of which the player ends its step.
    void Prem(const tZ72TeclaMacro& t, bool parSistema = false)
    {
        Event(parSistema ? MacroTeclaSistemaPremuda : MacroTeclaPremuda, ParamL(t), ParamH(t));
    }
    void Deixa(const tZ72TeclaMacro& t, bool parSistema = false)
    {
        Event(parSistema ? MacroTeclaSistemaDeixada : MacroTeclaDeixada, ParamL(t), ParamH(t));
    }
    // A key without Shift makes two events and one with Shift four, with Shift wrapped around the
    // key so that it isn't left held.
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
        // Alt is already up here, so Ctrl is released with the ordinary message.
        Deixa(ctrl);
    }
    // A character; false when the layout cannot type it.
    bool Caracter(QChar c, bool parUltim)
    {
        const char16_t u = c.unicode();
        // Only a final asterisk means ENTER; the recorder passes parUltim as false, so there it
        // stays a character.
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
            // The position gives both the vowel and its case: É is at 6, so 6 % 5 = 1 picks E and
            // 6 >= 5 adds Shift. The result is APOSTROPHE, then Shift and E.
            for (int i = 0; i < 10; ++i) {
                if (a.Vocals[i] != u)
                    continue;
                Tecla(TeclaPerNom(a.Tecla), a.Maj);
                const char nom[2] = {vocals[i % 5], 0};
                Tecla(TeclaPerNom(nom), i >= 5);
                return true;
            }
        }
        // The plain or shifted key is tried first, so AltGr is used only for characters that need
        // it.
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
                // '^' becomes Shift and LEFTBRACE followed by SPACE, which Compon turns back into
                // the sign alone.
                Tecla(t, t.AmbMaj == u);
                Tecla(TeclaPerNom("SPACE"));
                return true;
            }
        }
        // Nothing has been appended at this point, so a caller can ignore the answer and go on
        // with the next character.
        return false;
    }
};

// --- Events to text (the player's composition) ---

inline QString Compon(char16_t parMorta, QChar parCaracter)
{
    char16_t marca = 0;
    switch (parMorta) {
    case u'`': marca = 0x0300; break;
    case u'´': marca = 0x0301; break;
    case u'^': marca = 0x0302; break;
    case u'¨': marca = 0x0308; break;
    default: break;
    }
    // A space after a dead key gives the accent itself.
    if (parCaracter == QLatin1Char(' '))
        return QString(QChar(parMorta));
    // Appends the combining mark and composes: e with U+0301 becomes the single é. An x has no
    // accented form, so the length stays 2 and the sign and the letter go out separately.
    const QString compost = (QString(parCaracter) + QChar(marca)).normalized(QString::NormalizationForm_C);
    if (marca && compost.size() == 1)
        return compost;
    return QString(QChar(parMorta)) + parCaracter;
}

// Keyboard state of a replay: what the keys held and the dead key waiting make of the next key.
struct tEstatTeclat {
    // The left and right keys of a modifier share one flag, since they have the same virtual key;
    // releasing either one clears it.
    bool Maj = false;
    bool Ctrl = false;
    bool Alt = false;
    // The sign of the dead key waiting for its letter; 0 when none waits.
    char16_t Morta = 0;

    // Mouse events pass nullptr, as they have no key that could come from the keypad.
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
        // Modifier keys only change the state and type nothing; they don't disturb a waiting dead
        // key either.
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
        // Ctrl and Alt together stand for AltGr, the way tEscriptor::TeclaAltGr writes it.
        if (Ctrl && Alt) {
            c = t.AmbAltGr;
        } else if (Ctrl) {
            // Ctrl with a letter gives its control character: C is the third letter, so Ctrl and C
            // give character 3. With other keys c stays 0 and the switch below decides.
            if (t.QtKey >= Qt::Key_A && t.QtKey <= Qt::Key_Z)
                return parPremuda ? QString(QChar(char16_t(t.QtKey - Qt::Key_A + 1))) : QString();
        } else {
            c = Maj ? t.AmbMaj : t.Normal;
            morta = Maj ? t.MortaMaj : t.MortaNormal;
        }
        // These keys answer their text on release as well as on press, so a caller that gathers
        // text must skip the releases, as TextDeEvents does.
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
            // The release of a dead key changes nothing: its sign must go on waiting for the next
            // press.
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
        // Only a press uses up the dead key; a release answers the plain character.
        if (parPremuda && Morta) {
            text = Compon(Morta, QChar(c));
            Morta = 0;
        }
        // A single character also sets the Qt key, in upper case: é arrives as the key É, not as
        // E. When the accent and the letter go out separately, the table's key stays.
        if (text.size() == 1)
            parQtKey = QChar(text.at(0)).toUpper().unicode();
        return text;
    }
};

inline bool EsTecla(quint32 parMessage)
{
    return parMessage == MacroTeclaPremuda || parMessage == MacroTeclaDeixada;
}
inline bool EsTeclaSistema(quint32 parMessage)
{
    return parMessage == MacroTeclaSistemaPremuda || parMessage == MacroTeclaSistemaDeixada;
}

// --- Recorder and player state (one per process) ---

struct tEstatMacros {
    // Change it through PosaEstat, which keeps the copy in the global state equal.
    tZ72MacrosEstat Estat = tme_Inactiu;
    bool Pausa = false;
    // Recording.
    tZ72EventsMacro Gravacio;
    int TipusGravacio = -1;
    QString UsuariGravacio;
    QString NomGravacio;
    // Each turns true at the first Ctrl or Alt event of a recording, which is dropped; until both
    // are true nothing is recorded.
    bool CtrlVist = false;
    bool AltVist = false;
    // The modifiers as the recording itself has them: pressed and not yet released among its
    // events.
    bool MajGravada = false;
    bool CtrlGravat = false;
    bool AltGravat = false;
    // Started with the recording; its elapsed milliseconds are the time of each event.
    QElapsedTimer Inici;
    // Replay.
    tZ72EventsMacro Buffer;
    // Position of the next event to send, already moved on while the current one is being
    // delivered.
    int Index = 0;
    // Asks the next start to run the macro within the call instead of by timer.
    bool Sincron = false;
    // True while that loop runs, so that a start from inside an event it sends doesn't open a
    // second loop.
    bool EnBucleSincron = false;
    tEstatTeclat Teclat;
    // The pointer position the replay has set; it counts only once CursorConegut is true, and
    // until then the real pointer is used.
    QPoint Cursor;
    bool CursorConegut = false;
    QStringList Cua;
    // Program keys.
    int IgnorarFuncio = 0;
    // Set by Ctrl and 1, and cleared when Ctrl goes up, so key repeats don't read again.
    bool BasculaFeta = false;
    bool Imprimint = false;
    bool MostrantTecles = false;
    // True while the player delivers an event; the filter lets such events through without
    // recording them or acting on them.
    bool Enviant = false;
    // The guarded pointers turn null by themselves if the application deletes the object first.
    QPointer<QTimer> Temporitzador;
    QPointer<QSystemTrayIcon> Icona;
    QPointer<tFiltreMacros> Filtre;
};

// The one instance, built at the first call and kept until the program ends.
inline tEstatMacros& E()
{
    static tEstatMacros e;
    return e;
}

// Answers nullptr when there is no global state, no main context or no open connection, so each
// caller must test it. The connection stays the main context's own.
inline dal::Connection* ConnexioComu()
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return nullptr;
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioComu();
    return c.Connected() ? &c : nullptr;
}

}  // namespace Z72MacrosIntern
