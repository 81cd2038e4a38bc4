#pragma once
// Small helpers the collections and the payments windows' source files share.

#include "Z72.Core.Glob.h"
#include "Z72.Finestres.FillaMDI.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class QFont;
class QGridLayout;
class QLabel;
class QObject;
class QTableWidget;
class QWidget;

namespace kdrebutsintern {

// The status line's word after receipts are saved.
inline constexpr int kTextRebutsGravats = 41580;

// A language text, or the fixed Spanish text while the catalogue lacks it.
inline QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// A colour written as the settings store it, blue in the high byte.
inline QColor ColorBGR(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The user's working date, else today.
inline QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}

// A date typed or shown; invalid when blank or not a date.
inline QDate DataText(const QString& t)
{
    try {
        return t.trimmed().isEmpty() ? QDate() : DataDeText(t.trimmed());
    } catch (const Exception&) {
        return QDate();
    }
}

inline QString TextV(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// The framework's state of a receipts window for the window's own: empty, new, being changed or
// shown.
template <class tEstatRebuts>
tEstat EstatFinestra(tEstatRebuts parEstat)
{
    switch (parEstat) {
    case tEstatRebuts::Alta:
        return etAlta;
    case tEstatRebuts::Modificant:
        return etModificant;
    case tEstatRebuts::Mostra:
        return etMostra;
    default:
        return etBuit;
    }
}

// The receipts grid of a window, laid in parLayout's row parFila across six columns and that row
// stretched: rows selected several at a time, a cell edited on any key, no row numbers, the
// column parColumnaUsuari hidden and parFiltre watching its events.
QTableWidget* CreaReixaRebuts(QGridLayout* parLayout, int parFila, int parColumnes, int parColumnaUsuari,
                              QObject* parFiltre);

// The footer under the grid, laid in parLayout's row parFila: the user of the current row, then
// the sums of the amounts, of what was settled and of what is pending, in bold, with the captions
// of the first and the last. parNoms are the three sums' object names.
struct tKDPeuRebuts {
    QLabel* NomUsuari = nullptr;
    QLabel* SumaImport = nullptr;
    QLabel* SumaLiquidat = nullptr;
    QLabel* SumaPendent = nullptr;
};
tKDPeuRebuts CreaPeuRebuts(QGridLayout* parLayout, int parFila, const QFont& parNegreta, const QString (&parNoms)[3],
                           const QString& parTitolImport, const QString& parTitolPendent);

// The rows of a receipts grid its selection picks, in the selection's order, below parFiles.
// With parColumnes only ranges of that many columns (whole rows) or of several rows count; with
// parUnCop a row picked twice is given once.
QList<int> FilesSeleccionades(const QTableWidget* parReixa, qsizetype parFiles, int parColumnes, bool parUnCop);

// The rows a copy takes: those the selection picks (as above, each once), in order; every row
// when it picks none.
QList<int> FilesACopiar(const QTableWidget* parReixa, qsizetype parFiles, int parColumnes);

// Confirm on a window another one opened asking to be gone back to (parCalTornar): clears the
// request and the name parNom, and brings forward the window of that name other than
// parFinestra, raising its widget too with parAixeca.
void TornaAFinestraQueLHaCridat(const QWidget* parFinestra, bool& parCalTornar, QString& parNom, bool parAixeca);

}  // namespace kdrebutsintern
