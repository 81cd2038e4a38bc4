#pragma once
#include "Z72.Util.Money.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class tZ72DadesDeThread;
struct tZ72Opcions;

// Results of a charge by card or loyalty card; the order of the values is fixed.
enum tZ72TarjaCreditResultatCobrament {
    tZ72tcrc_UsuariHaCancelat = 0,
    tZ72tcrc_Error = 1,
    tZ72tcrc_ResultatIndefinit = 2,
    tZ72tcrc_Autoritzada = 3,
    tZ72tcrc_Denegada = 4,
    tZ72tcrc_NoConfigurat = 5,
    tZ72tcrc_Fallida = 6,
    tZ72tcrc_TimeOut = 7,
};

// Results of a charge by cash machine; the order of the values is fixed.
enum tZ72CaixoEfectiuResultatCobrament {
    tZ72cerc_Ok = 0,
    tZ72cerc_NoOk = 1,
    tZ72cerc_UsuariHaCancelat = 2,
    tZ72cerc_NoConfigurat = 3,
    tZ72cerc_Reintentar = 4,
};

// The operation-in-progress window as a device exchange sees it: whether Cancel was pressed,
// its text, and whether it shows. The exchanges poll it while they wait.
class tZ72ProgresDispositiu {
public:
    virtual ~tZ72ProgresDispositiu() = default;
    virtual bool Cancelat() const { return fCancelat; }
    // Marks the window as cancelled (an exchange that must end as cancelled).
    virtual void Cancela() { fCancelat = true; }
    virtual void PosaTexte(const QString& parTexte) { fTexte = parTexte; }
    virtual void Mostra(bool parVisible) { Q_UNUSED(parVisible); }
    QString Texte() const { return fTexte; }

protected:
    bool fCancelat = false;
    QString fTexte;
};

// Message kinds and buttons of the device messages (the framework's own codes).
enum tZ72TipusMissatgeDispositiu { tmdAvis = 0, tmdError = 1, tmdInformacio = 2, tmdPregunta = 3 };
inline constexpr int BotoDispositiuSi = 0x1;
inline constexpr int BotoDispositiuNo = 0x2;
inline constexpr int BotoDispositiuOK = 0x4;
inline constexpr int BotoDispositiuCancel = 0x8;
inline constexpr int BotoDispositiuReintentar = 0x20;
inline constexpr int RespostaOK = 1;
inline constexpr int RespostaCancel = 2;
inline constexpr int RespostaReintentar = 4;
inline constexpr int RespostaSi = 6;
inline constexpr int RespostaNo = 7;

// What the payment devices need of the windows above them. Unset, an exchange runs without a
// window (never cancelled) and a message is written to the event log and answered OK (a
// question: No).
struct tZ72HooksCobrament {
    // Runs parProces under the operation-in-progress window (caption, text: a text or a text id;
    // with a Cancel button when parCancel); false when it was cancelled.
    std::function<bool(const QVariant& parTitol, const QVariant& parTexte, bool parCancel,
                       const std::function<void(tZ72ProgresDispositiu&)>& parProces)>
        OperacioEnProces;
    // Shows a message (text, kind, buttons, caption) and answers the pressed button.
    std::function<int(const QString& parTexte, int parTipus, int parBotons, const QString& parTitol)> Missatge;
    // Prints one copy of a card receipt (report definition name, run options). Unset: the
    // receipt is not printed and the event log says so.
    std::function<void(const QString& parDefinicio, const tZ72Opcions& parOpcions)> ImprimeixRebut;
    // The city-card identification dialog (caption, touch window): the typed or read ID,
    // trimmed; nothing when not accepted.
    std::function<std::optional<QString>(const QString& parTitol, bool parTactil)> IdentificaTarjaUrbana;
    // The city-card balance dialog over the identified card's options ("nif", "nom", "cognom1",
    // "cognom2", "saldo", "titol"): RespostaSi (use the balance), RespostaNo, RespostaOK or
    // RespostaCancel.
    std::function<int(const tZ72Opcions& parOpcions)> SaldoTarjaUrbana;
    // Lets the window process its events while an exchange waits.
    std::function<void()> ProcessaEsdeveniments;
};
tZ72HooksCobrament& HooksCobrament();

// Helpers of the drivers over the hooks above.
bool ExecutaOperacioDispositiu(const QVariant& parTitol, const QVariant& parTexte, bool parCancel,
                               const std::function<void(tZ72ProgresDispositiu&)>& parProces);
int MissatgeDispositiu(const QString& parTexte, int parTipus, int parBotons, const QVariant& parTitol);
void ProcessaEsdevenimentsDispositiu();
// A language text by id; the id itself when the catalogue has none.
QString TexteDispositiu(int parId);
// The progress window of the exchange running now, or nullptr.
tZ72ProgresDispositiu* ProgresActiu();
// The text with every run of 12 to 19 digits (blanks or dashes between them allowed) masked as
// a card number.
QString EmmascaraNumerosTarja(const QString& parText);
// A line for the event log of the devices; card numbers in it are masked (never log a secret).
void RegistraDispositiu(const QString& parLinia);

// Amount helpers of the protocols.
// The amount at 2 decimals (half away from zero) as whole cents.
qint64 CentimsArrodonits(Money parImport);
// The amount in cents, truncated towards zero.
qint64 CentimsTruncats(Money parImport);
// The amount times 100 as the shortest decimal text ("1250", "1250.5"), with a point.
QString CentimsText(Money parImport);
// A card number masked for logs and screens: all digits but the last four become "*".
QString EmmascaraTarja(const QString& parNumero);

// The logged-in user's setting (a column of the user's row), as text; empty when there is none.
QString ValorUsuariDispositiu(const QString& parColumna);

// Secret settings in the user's row (the card-reader and loyalty settings): stored encrypted
// with the installation key, bound to the user and the column. A value of the old reversible
// transform is read once and written again encrypted.
QString LlegeixConfiguracioSecreta(const QString& parColumna);
// Stores the plain text encrypted in the logged-in user's row (and in the cached row); false on
// a database error.
bool GravaConfiguracioSecreta(const QString& parColumna, const QString& parText);

// A cash payment through the installed cash machine; tZ72cerc_NoConfigurat when none is installed.
tZ72CaixoEfectiuResultatCobrament CobraAmbCaixoEfectiu(Money parImport);
// A charge through the card gateway (or the loyalty gateway); tZ72tcrc_NoConfigurat when none.
tZ72TarjaCreditResultatCobrament CobraAmbPasarelaTarja(bool parFidelitzacio, const QString& parReferencia,
                                                        QString& parAutoritzacio, Money parImport, Money parTotal);

// Collects the two payments of a sale through the device of each payment method: card terminal,
// loyalty card, cash machine or by hand. A payment already collected is not charged again.
// True when every payment with a non-zero amount is collected. A card result that is not known
// asks the cashier whether the card was charged.
bool CobraSegonsMitjaCobrament(const QString& parCodi1, bool& parCobrat1, const QString& parReferencia1,
                               Money parImport1, QString& parAutoritzacio1, Money parImport2,
                               const QString& parCodi2, bool& parCobrat2, const QString& parReferencia2,
                               QString& parAutoritzacio2);

// Text ids of the routine's own question about a result that is not known.
inline constexpr int kTextResultatDesconegut = 6916;
inline constexpr int kTitolResultatDesconegut = 6917;
