#pragma once
// The rules of the manufacturing-orders report that need no window: which orders it prints
// (selection and sort handed to the report, every answer a bound placeholder), which of its three
// formats a choice prints, and the two report functions' values for one row.
#include "Z72.Util.Money.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace dal {
class Connection;
}
class tLLInforme;
struct tZ72Opcions;

// What the report lists: 0 by order number, 1 by delivery date, 2 by phase.
struct tKDSeleccioInformeFabricacio {
    int Seleccio = 0;
    int Modalitat = 0;  // 1 prints "KDFALO02" (aliases A and B)
    qint64 NumeroInicial = 1;
    std::optional<qint64> NumeroFinal;  // absent: only the initial one
    QDate DataInicial, DataFinal;
    int Fase = -1;  // -1: none given (every order not yet finished)
};

// The selection and sort expressions: answers appear as "[name]" placeholders whose values go in
// Valors, so the report binds them; the sort is empty when the choice has none.
struct tKDExpressionsInformeFabricacio {
    QString Where;
    QString Ordre;
    QVariantMap Valors;
};
tKDExpressionsInformeFabricacio ExpressionsInformeFabricacio(const tKDSeleccioInformeFabricacio& parSeleccio);

// The report-name rule of the dialog, in the dialog's own form, and the format it picks.
QString ReglaNomInformeFabricacio();
QString NomFormatInformeFabricacio(int parSeleccio, int parModalitat);

// "IMPORTE": a component row's quantity x unit cost x (100 + waste) / 100, rounded as the order's
// grid rounds it; 0 for any other row.
Money ImportInformeFabricacio(const QString& parCanal, Money parQuantitat, Money parPreu, int parMerma,
                              int parDecimalsPreu);
// "PRWH_ORDEN_FABRICACION": channel (2), series (1), order number (6, right-aligned) and customer
// (6, right-aligned; blanks for none): the 15-character key of an order line.
QString ClauInformeFabricacio(const QString& parCanal, const QString& parSerie, const QString& parNumero,
                              const QString& parClient);

// The lowest and highest order numbers (1 when there is none).
qint64 DonaPrimerNumeroFabricacio(dal::Connection& parConnexio);
qint64 DonaUltimNumeroFabricacio(dal::Connection& parConnexio);

// The choice as the report's options hold the answers ("Seleccion", "Numero_Inicial", ...).
tKDSeleccioInformeFabricacio SeleccioDeRespostesFabricacio(const tZ72Opcions& parOpcions);
// Before the report runs: stores its selection, sort and bound values in its options (whatever a
// caller put there) and registers "IMPORTE" and "PRWH_ORDEN_FABRICACION" in its evaluator.
void PreparaInformeFabricacio(tLLInforme& parInforme);
