#pragma once
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantMap>
#include <functional>

class tZ72DadesDeThread;

// The company configuration's data rules without widgets: how the settings row (KDINI) packs
// titles, agenda hours, accounting marks and subaccounts, the VAT band 3 that follows the
// special departments, the size and colour orders and the articles' sort keys they give.

inline const QString kOrdreTallesPerDefecte = QStringLiteral("XS|S|M|L|XL|XXL");
inline constexpr int kAmpladaTalles = 60;  // I_OTALL
inline constexpr int kAmpladaColors = 40;  // I_OCOL

// --- Titles of the variable fields -------------------------------------------------------------
// Stored title: in "1+2" mode the joined field's title; otherwise title 1 padded to 15
// characters followed by title 2.
QString EmpaquetaTitols(bool parMode12, const QString& parTitol, const QString& parTitol1, const QString& parTitol2);
// What the three title edits show for a stored title (parCV12: the joined field's code).
void DesempaquetaTitols(const QString& parCV12, const QString& parTitolDesat, QString& parTitol, QString& parTitol1,
                        QString& parTitol2);

// --- Agenda hours -----------------------------------------------------------------------------
// Four "hh:mm" times (morning start and end, afternoon start and end) as one 16-character
// column of "HHMM" pieces, a blank time as four blanks and a time that does not read as a time
// as parAra (the time of day of the save). parSubstituides receives the indexes of the times
// replaced so, for a window that wants to say it.
QString EmpaquetaHores(const QStringList& parHores, const QTime& parAra, QList<int>* parSubstituides = nullptr);
// The four times of a stored column as "hh:mm" (empty when blank or unreadable).
QStringList DesempaquetaHores(const QString& parColumna);

// --- Accounting marks --------------------------------------------------------------------------
// "S" both, "V" sales only, "C" purchases only, "N" none.
QString CodiComptabilitzacio(bool parVenda, bool parCompra);
bool ComptabilitzaVenda(const QString& parCodi);
bool ComptabilitzaCompra(const QString& parCodi);

// --- Subaccounts -------------------------------------------------------------------------------
// Columns of the six VAT and withholding subaccounts, in the grid's order, with their defaults.
QStringList ColumnesSubcomptesComptables();
QString SubcompteComptablePerDefecte(int parFila);
// A subaccount as the grids show it: blank when it reads as 0; parOmple pads on the right with
// "0" to 8 characters.
QString TextSubcompte(const QVariant& parValor, bool parOmple);

// --- VAT band 3 --------------------------------------------------------------------------------
// Sets I_IVA3 and I_RE3 in parFila (which holds I_EMB_TRA, I_SUP_IRPF, I_IVA1 and I_RE1 as they
// are saved) from the special-department options before this save.
void AplicaTramIVA3(QVariantMap& parFila, bool parEmbalatgesAbans, bool parPagamentsAbans);

// --- Sizes and colours -------------------------------------------------------------------------
QStringList SeparaLlista(const QString& parText);
// Rows joined by "|": a separator goes before a value only once the text is not empty.
QString UneixLlista(const QStringList& parFiles);
// Validates the value typed in row parFila of a size or colour list that must fit parAmplada
// characters: blanks go, upper case; 0 accepted (parValor then holds what is stored), -1 refused
// without a message (too long), 1 a duplicate, 2 the list would not fit its column.
int ValidaValorLlista(const QStringList& parFiles, int parFila, QString& parValor, int parAmplada);

// The settings row's size order (the default one while sizes and colours are off) and colour order.
QString OrdreTalles(const QVariantMap& parFila);
QString OrdreColors(const QVariantMap& parFila);

// Stores new size and colour orders in the company's settings row, switching sizes and colours
// on; nothing is written when both are as stored. False with the reason when it cannot.
bool CanviaOrdreTallesColors(tZ72DadesDeThread& parContext, const QString& parTalles, const QString& parColors,
                             bool& parCanviat, QString* parError = nullptr);

// Every article's sort key among its sizes and colours (base, size position, colour position)
// recomputed from the orders given, in one transaction on the company connection, written in
// batches. Progres is told the percentage done and answers false to cancel: a cancel rolls all
// of it back. A batch that fails (an article locked by another workstation) is undone alone and
// the pass goes on with the next one; the rest is committed and the answer is false, with the
// articles left with their old key counted in NoOrdenats and the first reason in Error. A
// failure that loses the transaction rolls all of it back (NoOrdenats then -1).
struct tKDRecalculOrdre {
    std::function<bool(int parPercentatge)> Progres;
    int MidaLot = 100;
    int SegonsEsperaBloqueig = 10;  // how long a write waits for an article locked elsewhere
    bool Cancelat = false;
    int NoOrdenats = 0;
    QString Error;
};
bool RecalculaOrdreTallesColors(tZ72DadesDeThread& parContext, const QString& parTalles, const QString& parColors,
                                tKDRecalculOrdre& parRecalcul);
// The sort key of one article code for the orders given.
QString ClauOrdreTallaColor(const QString& parCodi, const QStringList& parTalles, const QStringList& parColors);

// --- Questions on the company ------------------------------------------------------------------
// 20 unless parReal; otherwise the index of the highest invoice series in use ("A" 0, "B" 1;
// 0 without invoices).
int RetornaSeriesAddicionals(tZ72DadesDeThread& parContext, bool parReal);
// At least one pre-customer exists.
bool HiHaPreClients(tZ72DadesDeThread& parContext);
// Some document line has an entry or exit warehouse other than 0.
bool LiniesAmbMagatzem(tZ72DadesDeThread& parContext);
// Recorded correspondence of the contacts agenda exists.
bool HiHaCorrespondencia(tZ72DadesDeThread& parContext);
