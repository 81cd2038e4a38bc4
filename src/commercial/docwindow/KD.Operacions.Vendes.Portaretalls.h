#pragma once
// Document lines on the clipboard, without widgets: the three line formats the document window
// reads ("KDVECL Ver004" its own, "KDOTMF Ver001" work-order lines, "KDFAIC Ver003" consumption
// lines), the writers of its own and of the work-order lines, and the strict readers of all
// three; and the manufacturing-order component lines ("KDFAGO Ver002"), which the manufacturing
// window writes and reads beside the sales-document and work-order lines. The data travels in the framework's clipboard stream ("Z72C", big-endian, see
// tZ72Clipboard): a root object and one object per line whose properties are texts (and one
// boolean in the foreign formats).
//
// The clipboard may hold anything another program put there, so a reader accepts only the
// format's own classes, only known properties in their order (each at most once; a missing one
// reads as empty), only the expected value types, a bounded number of lines and bytes, and no
// bytes after the last line. Any fault refuses the whole payload: a paste inserts all it read or
// nothing. Line amounts, net prices, commissions and profit never come from the clipboard: the
// readers leave them empty and the target document computes them by its own rules.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kdvecl {

enum class tKDFormatLinies { KDVECL, KDOTMF, KDFAIC, KDFAGO };

// The registered name of a format ("KDVECL Ver004" ...), the classes of its root and its lines.
QString NomFormat(tKDFormatLinies parFormat);
QString ClasseArrel(tKDFormatLinies parFormat);
QString ClasseLinia(tKDFormatLinies parFormat);
// The order in which the window looks for a format on the clipboard.
QList<tKDFormatLinies> FormatsEnganxar();
// The line properties of a format, in stream order.
const QStringList& PropietatsLinia(tKDFormatLinies parFormat);
// The boolean properties of a format (the rest are texts).
bool PropietatBooleana(tKDFormatLinies parFormat, const QString& parPropietat);

inline constexpr int MaxLiniesPortaretalls = 5000;
inline constexpr int MaxTextPropietat = 4096;            // characters of one value
inline constexpr qsizetype MaxBytesPortaretalls = 8 << 20;

// One line: property name to text (booleans as "S" / "N"); absent properties read as empty.
struct tKDLiniaPortaretalls {
    QMap<QString, QString> Valors;
    QString Valor(const QString& parPropietat) const { return Valors.value(parPropietat); }
    void PosaValor(const QString& parPropietat, const QString& parValor) { Valors.insert(parPropietat, parValor); }
    bool operator==(const tKDLiniaPortaretalls&) const = default;
};

// The slot of the window's grid each property of its own format is filled from and goes back to
// (-1: ColNumMagatzem, which is the row's warehouse, not a cell).
int SlotPropietatKDVECL(const QString& parPropietat);

// The stream of lines in the window's own format, every property written in order.
QByteArray EscriuLiniesKDVECL(const QList<tKDLiniaPortaretalls>& parLinies);
// The stream of work-order lines ("KDOTMF Ver001"), every property in order; ColExerAnt, which the
// work-order window never fills, travels as false unless the line says "S".
QByteArray EscriuLiniesKDOTMF(const QList<tKDLiniaPortaretalls>& parLinies);
// Reads a payload of that format strictly; the lines come back converted to the window's own
// format with their amounts, net prices, commissions and profit emptied. Nothing (with the
// reason) when any part of the payload is refused.
std::optional<QList<tKDLiniaPortaretalls>> LlegeixLinies(tKDFormatLinies parFormat, const QByteArray& parDades,
                                                         QString* parError = nullptr);
// The conversions of a consumption line and a work-order line into a line of the window.
tKDLiniaPortaretalls ConverteixLiniaKDFAIC(const tKDLiniaPortaretalls& parLinia);
tKDLiniaPortaretalls ConverteixLiniaKDOTMF(const tKDLiniaPortaretalls& parLinia);

// --- Manufacturing component lines -------------------------------------------------------------
// The order in which the manufacturing window looks for a format on the clipboard.
QList<tKDFormatLinies> FormatsEnganxarFabricacio();
// The stream of component lines ("KDFAGO Ver002"), every property in order.
QByteArray EscriuLiniesKDFAGO(const QList<tKDLiniaPortaretalls>& parLinies);
// Reads a payload of "KDFAGO Ver002", "KDVECL Ver004" or "KDOTMF Ver001" strictly and answers its
// lines as component lines (the foreign ones converted: phase "1", waste "0", stock state "0",
// ask-description "N"). Amounts and quantities with waste come back empty: the window computes
// them. Nothing (with the reason) when any part of the payload is refused.
std::optional<QList<tKDLiniaPortaretalls>> LlegeixLiniesFabricacio(tKDFormatLinies parFormat,
                                                                   const QByteArray& parDades,
                                                                   QString* parError = nullptr);

// --- Work-order lines ---------------------------------------------------------------------------
// The order in which the work-orders window looks for a format on the clipboard.
QList<tKDFormatLinies> FormatsEnganxarOrdreTreball();
// Reads a payload of "KDOTMF Ver001", "KDVECL Ver004" or "KDFAIC Ver003" strictly and answers its
// lines as work-order lines: sales lines take their quantity from ColCantidad and the given sales
// agent, no document number nor line date; consumption lines VAT "0", discount "0", their own
// price and supplier reference, no levy, currency nor green dot, the given agent. The amount
// always comes back empty: the window computes it. Nothing (with the reason) when any part of the
// payload is refused.
std::optional<QList<tKDLiniaPortaretalls>> LlegeixLiniesOrdreTreball(tKDFormatLinies parFormat, const QByteArray& parDades,
                                                                     const QString& parVenedor,
                                                                     QString* parError = nullptr);

// --- Consumption lines ---------------------------------------------------------------------------
// The order in which the consumption window looks for a format on the clipboard.
QList<tKDFormatLinies> FormatsEnganxarConsum();
// The stream of consumption lines ("KDFAIC Ver003"), every property in order; ColExerAnt travels
// as true only when the line says "S".
QByteArray EscriuLiniesKDFAIC(const QList<tKDLiniaPortaretalls>& parLinies);
// What a foreign line takes from the consumption it is pasted into.
struct tKDContextConsum {
    bool CompteZero = false;     // an internal consumption: the lines take phase "1"
    QString Venedor;             // the account's salesman
    bool Tancat = false;         // the consumption shown is closed
    int Exercici = 0;            // the company's fiscal year
    bool NumeroNegatiu = false;  // the document's lines move no stock
};
// Reads a payload of "KDFAIC Ver003", "KDVECL Ver004" or "KDOTMF Ver001" strictly and answers its
// lines as consumption lines (the foreign ones converted with parContext; ColExerAnt "S" / "N").
// The amount comes back empty: the window computes it. Nothing (with the reason) when anything in
// the payload is refused.
std::optional<QList<tKDLiniaPortaretalls>> LlegeixLiniesConsum(tKDFormatLinies parFormat, const QByteArray& parDades,
                                                               const tKDContextConsum& parContext,
                                                               QString* parError = nullptr);
// The year of a line's date as the windows write it (dd/mm/yyyy, dd/mm/yy or ISO); none when the
// text is no date.
std::optional<int> AnyLiniaPortaretalls(const QString& parData);

// --- Copy ---------------------------------------------------------------------------------------
// The marker a concept line ("0") carries as its VAT key when the key is the document's own for
// "0": the target puts its own.
inline const QString IvaDefecteConcepte = QStringLiteral("IVA_DIC");
QString IvaACopiar(const QString& parCodi, const QString& parIva, const QString& parIvaDefecteConcepte);

// --- Paste --------------------------------------------------------------------------------------
// The VAT key of a pasted line: the clipboard's when the article does not exist, for "0", and for
// "CANON_DIG" while the digital levy is on outside the program named "QUORVA" ("IVA_DIC" there
// replaced by the document's key for the code); the document's key for any other code.
QString IvaEnganxat(const QString& parCodi, const QString& parIvaPortaretalls, bool parArticleExisteix,
                    bool parCanonDigitalPropi, const std::function<QString(const QString& parCodi)>& parIvaDocument);

// One row of the paste preview as validated as a line of the target.
struct tKDFilaEnganxada {
    bool TeCodi = false;
    bool Valida = false;
    int TipusIva = 0;  // 0 to 4
};
// Which rows go in ("S") and which are refused ("N"): a row with a code when valid and its VAT
// type is among the document's, a new type admitted (and counted, even for a refused row) while
// the document has fewer than three; a row without code when valid. parTipusDocument: the VAT
// types the document's lines with a code use.
QList<bool> AcceptaFilesEnganxades(const QList<tKDFilaEnganxada>& parFiles, QList<int> parTipusDocument);

// Whether Insert copies (the footer, a selection, or a non-empty row at the code column) or pastes
// (an empty row at the code column with the editor shown); neither: nothing.
enum class tKDAccioInsert { Cap, Copia, Enganxa };
tKDAccioInsert AccioInsert(bool parPeu, bool parSeleccionant, bool parColumnaCodi, bool parFilaBuida,
                           bool parEditorVisible);

}  // namespace kdvecl

// --- Warehouse movement lines ------------------------------------------------------------------
// The warehouse movements window's own format ("KDALIR Ver004"): a root whose one boolean,
// LiniesTraspas, says whether the lines come from a transfer, and one object per line whose text
// properties are the line's cells. Read as strictly as the document formats.
namespace kdvecl {

inline const QString NomFormatKDALIR = QStringLiteral("KDALIR Ver004");
// The line properties in stream order.
const QStringList& PropietatsLiniaKDALIR();

struct tKDLiniesMagatzem {
    bool Traspas = false;  // LiniesTraspas
    QList<tKDLiniaPortaretalls> Linies;
    bool operator==(const tKDLiniesMagatzem&) const = default;
};

QByteArray EscriuLiniesKDALIR(const tKDLiniesMagatzem& parDades);
// Reads a payload strictly. The cost (ColPreu) and the stock before (ColExIni) come back empty:
// the target reads them from its own files. Nothing (with the reason) when any part is refused.
std::optional<tKDLiniesMagatzem> LlegeixLiniesKDALIR(const QByteArray& parDades, QString* parError = nullptr);

}  // namespace kdvecl
