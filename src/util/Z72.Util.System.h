#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QColor;
class QPainter;
class QRect;

// Small services the program asks of the workstation: screen fonts, colours, visual style,
// system name, cloud folders, associated programs, temporary files and base64. None of them
// raises for an ordinary failure: they answer an empty text, false or 0.

// ---- Fonts ----

// The face that stands in on this system for one of the program's font families
// ("QuenterbolixPR9" -> "DejaVu Sans", "QuenterbolixFX8" -> "DejaVu Sans Mono"); empty for a
// family the program does not ship.
QString FamiliaSubstituta(const QString& familia);
// Maps the program's font families to their stand-ins for this process, and registers any of
// the program's font files present in the install root (only under a GUI application).
void RegistraFonts();
// Removes those mappings and registrations; run at the end. Also clears the add-on name.
void EliminaFonts();

// The code of the add-on program running inside this one; empty for the program itself.
void SetNomProgramaComplement(const QString& codi);
QString DonaNomProgramaComplement();

// ---- Colours ----

// A Windows colour value: 0x00BBGGRR, or a system colour (high byte 0xFF, low byte its index).
using TColor = quint32;
constexpr TColor clSystemColor = 0xFF000000u;
constexpr TColor clWindowText = clSystemColor | 8u;
constexpr TColor clHighlight = clSystemColor | 13u;
constexpr TColor clBtnFace = clSystemColor | 15u;
constexpr TColor clNavy = 0x800000u;

// The RGB value (0x00BBGGRR) of a colour, system colours resolved through the palette.
TColor ColorToRGB(TColor color);
// The same colour as a QColor.
QColor QColorDeTColor(TColor color);

// The identifying colour of a product of the family by its code ("QUORVA" -> 4B8D16).
TColor DonaColorPrograma(const QString& producte);
TColor DonaColorSeleccio();
// The pale tint paired with one of the program's seven frame colours; others unchanged.
TColor DonaColorClar(TColor color);
// Background of highlighted input fields.
TColor DonaColorFonsInfo();
// The colour with red and blue lowered by amount and green by amount - 2, clamped to 0..255.
TColor EnfosqueixColor(TColor color, int amount);
// Six hexadecimal digits in the order red, green, blue.
QString ColorAHexRGB(TColor color);
// Shades the three rows just above the bottom of the rectangle (visual style only).
void DibuixaOmbraInferior(QPainter& canvas, const QRect& rect);
// Rounds off the corners of a frame already drawn in that colour.
void DibuixaMarcArrodonit(QPainter& canvas, const QRect& rect, TColor color);

// ---- Visual style, desktop composition and system version ----

bool EstilVisualActiu();
bool EstilVisualActiuControls();
bool EstilVisualActiuFinestres();
// Whether the desktop is composited (always so under Wayland; false where it cannot be told).
bool ComposicioEscriptoriActiva();
bool TemaAeroActiu();
// Windows NT 6.x with visual style: never on this system.
bool EsWindows6AmbEstil();
// Sets the four Windows version flags (all false here) and returns the NT 5.1 flag.
bool DetectaVersioWindows();
// The operating system's name, with " (64 Bits)" when a 32-bit build runs on a 64-bit system.
QString DonaNomWindows();
// The Windows version code letter; empty here, where the version cannot be read.
QString DonaCodiVersioWindows();
// The name of a Windows version code letter; " (64 Bits)" when characters 2 and 3 are "64".
QString NomWindowsDeCodi(const QString& codi);
// True when a 32-bit build of the program runs on a 64-bit system.
bool EsProces32En64();
// The computer's network name (at most 15 characters); empty on failure.
QString DonaNomOrdinador();

// ---- Files and folders ----

// The user's Dropbox, Google Drive and OneDrive folders; true when any is not blank.
bool DonaCarpetesNuvol(QString& dropbox, QString& googleDrive, QString& oneDrive);
// The Dropbox folder recorded in a Dropbox "host.db" file; empty when unreadable.
QString CarpetaDropboxDeHostDb(const QString& fitxer);
// The command of the program registered to open files with that extension, or empty.
QString DonaProgramaAssociat(const QString& extensio);
// Opens an existing, non-empty document with its associated program.
void ObreDocument(const QString& fitxer);

// Owns one unique temporary file, deleted with the object.
class tZ72FitxerTemporal : public QObject {
public:
    // Makes "Q8TMP….tmp" in parSubdir (the system's temporary folder when blank) and, when
    // parExt is given, an empty file of the same name with that extension, which becomes
    // NomFitxerTemporal. Both names are empty on failure.
    tZ72FitxerTemporal(QObject* aOwner, const QString& parSubdir = QString(),
                       const QString& parExt = QString());
    ~tZ72FitxerTemporal() override;

    // A new, empty, uniquely named "Q8TMP….tmp" file in parSubdir; its name, empty on failure.
    static QString CreaFitxerTemporalManual(const QString& parSubdir = QString());

    QString NomFitxerTemporal;

private:
    QString fNomFitxerTemporalExtenssioTmp;
};

// The base64 decoding of text (characters outside the alphabet skipped), read as local text.
QString DescodificaBase64(const QString& text);

// ---- Other ----

bool TeclaAltPremuda();

enum class TipusAvis { Informacio, Avis, Error, Confirmacio };
// Plays the sound of a message-box kind through the installed handler (the window layer's).
void SonaAvis(TipusAvis kind);
void SetAvisSonorHandler(std::function<void(TipusAvis)> handler);

// Keeps up to 64 MB free at the top of the C library's heap, and blocks up to 32 MB coming from
// the heap, for the whole process (set once; later calls do nothing). Work that makes and frees
// large buffers over and over (a compressed server session's packets, the PDF writer's pages)
// otherwise pays at each turn for the heap given back to the system and faulted in again.
void MantenMemoriaAlCimDelHeap();

// Inside long loops: processes pending events every n calls.
void ProcessaMissatgesCadaN(int& counter, int n);

// True on a developer's workstation ($QUORVA_DESENVOLUPAMENT set); turns on developer checks.
bool EsEntornDesenvolupament();
