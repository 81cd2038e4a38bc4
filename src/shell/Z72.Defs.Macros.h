#pragma once
#include <QChar>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace dal {
class Connection;
}

// Keyboard and mouse macros: recording the program's own input into macros stored in the
// common table MACROS, replaying them as synthetic Qt events to the focused widget, and typing
// texts (programmable keys, scale and code-reader readings) as if they were keyed.
//
// One application-wide event filter (installed by ActivaTecladoMacros) records while a macro is
// recorded and serves the program's global keys: the key macros F5 to F12 (Ctrl+Alt+key
// records), Shift+F2..F8 programmable keys, Shift+F1 keys window, Print Screen and the scale.

// One input event in the layout macros are stored with (hwnd is never stored and always 0).
struct tZ72EventMacro {
    quint32 message = 0;
    quint32 paramL = 0;
    quint32 paramH = 0;
    quint32 time = 0;
    quint32 hwnd = 0;
    bool operator==(const tZ72EventMacro&) const = default;
};
using tZ72EventsMacro = QList<tZ72EventMacro>;

// Event messages.
inline constexpr quint32 MacroTeclaPremuda = 0x100;
inline constexpr quint32 MacroTeclaDeixada = 0x101;
inline constexpr quint32 MacroTeclaSistemaPremuda = 0x104;
inline constexpr quint32 MacroTeclaSistemaDeixada = 0x105;
inline constexpr quint32 MacroRatoliMou = 0x200;
inline constexpr quint32 MacroRatoliEsquerraPremut = 0x201;
inline constexpr quint32 MacroRatoliEsquerraDeixat = 0x202;
inline constexpr quint32 MacroRatoliDretPremut = 0x204;
inline constexpr quint32 MacroRatoliDretDeixat = 0x205;
inline constexpr quint32 MacroRatoliMitjaPremut = 0x207;
inline constexpr quint32 MacroRatoliMitjaDeixat = 0x208;
inline constexpr quint32 MacroRatoliRoda = 0x20A;
// Key words (virtual key + 256 x scan code) with a meaning of their own.
inline constexpr quint32 MacroParamMajEsquerra = 0x2A10;
inline constexpr quint32 MacroParamMajDreta = 0x3610;
inline constexpr quint32 MacroParamCtrl = 0x1D11;
inline constexpr quint32 MacroParamAlt = 0x3812;
inline constexpr quint32 MacroParamEspai = 0x3920;
inline constexpr quint32 MacroParamAccentAgut = 0x28DE;
inline constexpr quint32 MacroParamAccentGreu = 0x1ABA;
inline constexpr quint32 MacroParamPausa = 0x4513;
// Flag of paramH for an extended key.
inline constexpr quint32 MacroTeclaEstesa = 0x8000;
// Room of the working buffer while recording or typing a text.
inline constexpr int MaxEventsMacro = 50001;

// Kinds of macro: the first letter of M_IDENT.
enum tZ72TipusMacro { tmac_Programa = 0, tmac_Finestra = 1, tmac_Tecla = 2 };

// One key of the Spanish keyboard: its name (as the Linux input layer names it, without
// "KEY_"), the Qt key it arrives as, the virtual key and scan code macros store, and the
// characters it types alone, with Shift and with AltGr (Ctrl+Alt). A dead key types nothing by
// itself: it accents the next vowel.
struct tZ72TeclaMacro {
    const char* Nom = "";
    int QtKey = 0;
    quint8 VK = 0;
    quint8 Scan = 0;
    bool Estesa = false;
    bool Teclat = false;  // on the numeric keypad
    char16_t Normal = 0;
    char16_t AmbMaj = 0;
    char16_t AmbAltGr = 0;
    bool MortaNormal = false;
    bool MortaMaj = false;
};
// The key table of the macros (Spanish layout, scan codes of set 1).
const QList<tZ72TeclaMacro>& TaulaTeclesMacro();
// The key of a virtual key and scan code (paramL and the extended flag); nullptr when unknown.
const tZ72TeclaMacro* TeclaDeParam(quint32 parParamL, bool parEstesa);

// A macro: its event buffer, conversions from and to texts and the database.
class tZ72Macro : public QObject {
    Q_OBJECT
public:
    explicit tZ72Macro(QObject* parent = nullptr);
    ~tZ72Macro() override;

    tZ72EventsMacro fMacroBuffer;

    // Fills the player's buffer with the key events that type the text.
    void TransformaStringAMacro(const QString& parText);
    // Loads a stored macro into the player's buffer (empty when there is none); nothing while a
    // macro is recorded or replayed.
    void LLegeixMacroDeBD(int parTipus, const QString& parUsuari, const QString& parNom);
    // Stores the recorder's buffer; nothing (true) while a macro is recorded or replayed.
    // false with the reason in parError when the database refused it.
    bool GravaMacroaBD(int parTipus, const QString& parUsuari, const QString& parNom, QString* parError = nullptr);
    // The typed text of the key events in fMacroBuffer (the reverse of TransformaStringAMacro).
    void TransformaMacroAString(QString& parText) const;
};

// --- Conversions (pure) ---

// The key events that type a text on the Spanish layout (no Shift held at the start).
tZ72EventsMacro EventsDeText(const QString& parText);
// The stored text of events: "[message,paramL,paramH,time]" groups separated by ",".
QString TextBDDeEvents(const tZ72EventsMacro& parEvents);
// The events of a stored text as the player replays them: a left Shift release first, groups
// that cannot be read skipped, and the last two events (the stop keys) made Ctrl and Alt
// releases. Empty when the text holds no event.
tZ72EventsMacro EventsDeTextBD(const QString& parText);
// The text typed by key events (dead keys composed).
QString TextDeEvents(const tZ72EventsMacro& parEvents);

// --- Storage in MACROS of the common database ---

// M_IDENT of a macro: the kind letter and the name.
QString DonaIdentMacro(int parTipus, const QString& parNom);
// The names of the window macros, in order.
QStringList DonaMacrosFinestra(dal::Connection& parConnexio, QString* parError = nullptr);
// Creates the empty row of a new window macro; false (with the reason) when it exists or fails.
bool CreaMacroFinestra(dal::Connection& parConnexio, const QString& parNom, QString* parError = nullptr);
// Deletes window macros in one transaction; parEsborrades receives the rows deleted.
bool EsborraMacrosFinestra(dal::Connection& parConnexio, const QStringList& parNoms, qint64& parEsborrades,
                           QString* parError = nullptr);
// Stores events under a macro's identity in one transaction: updates the row when it exists,
// inserts it otherwise.
bool GravaEventsMacro(dal::Connection& parConnexio, int parTipus, const QString& parUsuari, const QString& parNom,
                      const tZ72EventsMacro& parEvents, QString* parError = nullptr);
// The stored text of a macro; false when it has no row.
bool LlegeixTextMacro(dal::Connection& parConnexio, int parTipus, const QString& parUsuari, const QString& parNom,
                      QString& parText, QString* parError = nullptr);

// --- Recorder and player ---

// Installs the application-wide key filter once, and sets the window openers' pause and resume
// hooks. The program's start-up calls it after the QApplication exists.
void InstallaMacros();
// Installs the application-wide key filter once.
void ActivaTecladoMacros();
// Removes the filter and forgets the recorded macro's user and name.
void DesactivaTecladoMacros();

// Types a text now into the focused widget.
void ReprodueixMacroText(const QString& parText);
// Loads a stored macro and starts its replay.
void ReprodueixMacro(int parTipus, const QString& parUsuari, const QString& parNom);
// Replays the logged-in user's key macro of function key parTecla (5 to 12).
void ReprodueixMacroTecla(int parTecla);
// Starts recording.
void IniciaGravacioMacro(int parTipus, const QString& parUsuari, const QString& parNom);
// Stops a recording (storing it) or a replay.
void AturaMacro();
void PausaMacro();
void ReprenMacro();
// Whether the recording or replay is paused.
bool MacroEnPausa();
// The window macros still to play after the current one, in order.
void PosaCuaMacrosFinestra(const QStringList& parNoms);
// The kind and name of the macro being recorded (kind -1 when none).
int TipusMacroGravant();
QString NomMacroGravant();
// The player's buffer (events of the replay being prepared or running).
const tZ72EventsMacro& BufferReproductor();

// Hooks of subsystems built elsewhere (empty: the key does nothing).
// Print Screen: the print-screen window.
extern std::function<void()> OnImprimirPantalla;
// Ctrl+1: asks the terminal's scale for a weight.
extern std::function<void()> OnLlegeixPesBascula;
// Any key but F1 and Esc: closes the help hint window.
extern std::function<void()> OnAlliberaHelpHint;
