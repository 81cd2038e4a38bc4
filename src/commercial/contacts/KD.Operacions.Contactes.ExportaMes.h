#pragma once
// The month planner written to an xlsx workbook: a header row of day names, a week-label column,
// one row per week with the day numbers and, under it, one row per item slot of that week with
// the tasks as coloured bars (colours are indexes of the format's standard 56-colour palette).
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One item of the month view in the view's order.
struct tKDItemMes {
    QString Clau;  // task number
    QDate Inici;
    QDate Fi;
};

// What the export takes of the month view's look.
struct tKDAspecteMes {
    QString Font = QStringLiteral("DejaVu Sans");
    int MidaFont = 9;
    bool Negreta = false;
    bool Cursiva = false;
    QString FontSetmana = QStringLiteral("DejaVu Sans");
    int MidaFontSetmana = 8;
    int AmpleSetmana = 30;     // pixels of the week-label column
    int AmpleDia = 110;        // pixels of a day column
    int AltDia = 80;           // pixels of a day cell
    int AltCapcalera = 20;     // pixels of the day-name row
    QStringList NomsDies;      // Monday to Sunday; empty: Spanish names
    int DiesLaborables = 5;    // 5, 6 or 7
    // Weekday (1 Monday .. 7 Sunday) drawn red; unset: Sunday.
    std::function<bool(int parDiaSetmana)> EsFestiu;
};

enum class tKDResultatExportacio { Escrit, SenseItems, Error };

// RGB of an index (8-63) of the standard palette; black outside it.
quint32 ColorPaletaXLS(int parIndex);
// The palette index of a task kind's fill.
int ColorTascaExportacio(const QString& parTarea);

// Writes the month of parData with its items to parArxiu (through a temporary file renamed on
// success, so a failure leaves no half-written file). parTasques maps a task number to its kind
// letter and subject. No items: nothing is written and SenseItems is answered.
tKDResultatExportacio ExportaMesXLSX(const QString& parArxiu, const QString& parNomFulla, const QDate& parData,
                                     const QList<tKDItemMes>& parItems,
                                     const QHash<QString, std::pair<QString, QString>>& parTasques,
                                     const tKDAspecteMes& parAspecte, QString& parError);
