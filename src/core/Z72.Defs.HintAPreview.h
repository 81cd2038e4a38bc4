#pragma once
// Record cards of report previews: the product's three hooks (which record a printed value refers
// to, the card of a record, opening a record), the test of whether an expression can refer to a
// record at all, and the pseudo-table numbers beside the dictionary's tables. An unset hook means
// no hints: reports print and preview as without them.
#include "Z72.Util.System.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class tLLAvaluador;

// Record kinds that are not dictionary tables (used only within one run, like table numbers).
inline constexpr int HintTaulaMovimentMagatzem = 1000;   // warehouse movement document (channel "MA")
inline constexpr int HintTaulaAlbaraFactura = 1001;      // delivery note or invoice of "C2"/"C3" by number
inline constexpr int HintTaulaConsumSenseClient = 1002;  // consumption document of "C4" without customer
inline constexpr int HintTaulaConsumAmbClient = 1003;    // consumption document of "C4" with customer
inline constexpr int HintTaulaOrdreFabricacio = 1004;    // fabrication order (channel "OC")
inline constexpr int HintTaulaUsuari = 1005;             // program user
inline constexpr int HintTaulaTiquet = 1100;             // restaurant ticket

// The card of a record: header line, one title and one value per row, icon (the operation code of
// the record's window, 0 none), background colour, whether a click may open the record, the record
// a click opens (table 0 or an empty key: none) and the table fields behind the rows.
struct tZ72HintAPreviewDades {
    int TaulaSalt = 0;
    QString ClauSalt;
    QStringList Titols, Valors, NomsCamps;
    QString Capcalera;
    int Icona = 0;
    TColor Color = clBtnFace;
    bool LinksActivats = true;
};

// (expression, printed value, the report's evaluator, out key, in/out table number) -> whether the
// value refers to a record.
using tZ72OnHintAPreviewText = std::function<bool(const QString& parExpressio, const QVariant& parValor,
                                                  tLLAvaluador& parAvaluador, QVariant& parClau, qint32& parTaula)>;
// (table number, key, out card) -> whether the record has a card.
using tZ72OnHintAPreviewDades = std::function<bool(int parTaula, const QString& parClau, tZ72HintAPreviewDades& parDades)>;
// (table number, key): opens the record.
using tZ72OnHintAPreviewObreDocument = std::function<void(int parTaula, const QString& parClau)>;

// The three hooks, set once at start-up by the product; read by the report engine, the preview
// and the main window.
struct tZ72HooksHintAPreview {
    tZ72OnHintAPreviewText OnHintAPreviewText;
    tZ72OnHintAPreviewDades OnHintAPreviewDades;
    tZ72OnHintAPreviewObreDocument OnHintAPreviewObreDocument;
};
// The program's one registry of those hooks.
tZ72HooksHintAPreview& HooksHintAPreview();

class tZ72HintAPreview {
public:
    // Upper-cases parExpressio in place and says whether it can refer to a record: no arithmetic
    // sign, no conditional left once the ignorable IIF prefixes are cut, not a page number, the
    // conditions, a date or nil.
    static bool EsExpressioHintAPreview(const QStringList& IIfsIgnorables, QString& parExpressio);
};
