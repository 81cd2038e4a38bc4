#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class tZ72Taula;

// Operation codes of the users windows (access rights, captions and help).
inline constexpr int OperacioMantenimentUsuaris = 1503;
inline constexpr int OperacioMantenimentTerminals = 1021;

// Groups of user settings that PosaValorsInicialsUsuari resets.
enum tZ72GrupValorsUsuari {
    gvuTots = 0,        // every setting
    gvuImpressio = 1,   // printers, document formats, colours
    gvuDispositius = 2, // point-of-sale devices
    gvuUsuariNou = 3,   // every setting of a new user
};

// Puts the default settings of one group into the current row of a USUARIOS dataset (in edit
// or insert state). Settings that only some products have follow the product code; columns the
// table lacks are skipped.
void PosaValorsInicialsUsuari(tZ72Taula& parTaula, int parGrup);
void PosaValorsInicialsUsuari(tZ72Taula& parTaula, int parGrup, const QString& parCodiProducte,
                              const QString& parPrograma);

// The columns of a user that a copy by reference never takes from the reference user: code,
// name, password, e-mail, mail accounts and the supervisor mark.
const QStringList& CampsUsuariNoCopiatsPerReferencia();

// The logged-in user's code, the code of a row and whether they are the same user (codes are
// compared upper-cased and trimmed).
bool EsUsuariActiu(const QString& parCodi);

// The column of the direct-access key string for the running product: U_ICONOS_M for
// "JOVRASTE", else U_ICONOS.
QString CampIconesUsuari();

// --- Direct-access key string ---
// 18 characters: 1-2 the chosen key ("01" for F5 .. "08" for F12, "00" none), then eight
// two-digit icon numbers, key Fk at position 2k - 7 (F5 at 3-4, F12 at 17-18).
inline constexpr int LongitudIconesUsuari = 18;

// The default key string while a user has none; the main window may set it. Unset: no key
// chosen and the first eight program button definitions (OnObteDefinicionsIconesBotonsPrograma
// given to DonaIconesPerDefecte), "00" where there is none.
extern std::function<QString()> OnDonaIconesPerDefecte;
QString DonaIconesPerDefecte(const QList<int>& parNumerosIcones);
// The string with the empty case replaced by the default and padded with blanks to 18.
QString NormalitzaIcones(const QString& parIcones, const QString& parDefecte);
// The icon number of key parTecla (5..12); -1 when the string has no number there.
int IconaTecla(const QString& parIcones, int parTecla);
// Sets the icon number of key parTecla (5..12).
QString PosaIconaTecla(const QString& parIcones, int parTecla, int parIcona, const QString& parDefecte);
// The chosen key (5..12), 0 when none.
int TeclaTriada(const QString& parIcones);
// A left click on key parTecla: chooses it, or releases it when it was the chosen one.
QString CommutaTeclaTriada(const QString& parIcones, int parTecla, const QString& parDefecte);

// --- Field colours (0x00BBGGRR) ---
inline constexpr quint32 ColorNegre = 0x00000000;
inline constexpr quint32 ColorBlanc = 0x00FFFFFF;
inline constexpr quint32 ColorFonsInfo = 0x00E1FFFF;
// A colour as stored: eight hexadecimal characters, right-aligned with blanks.
QString TextColorUsuari(quint32 parColor);
// A stored colour read as hexadecimal digits; the default when empty or unreadable.
quint32 LlegeixColorUsuari(const QString& parText, quint32 parDefecte);
