#pragma once
// The gross margin report without widgets: the format its answers choose, the date it proposes for
// a series, the options and variables its formats take in (among them the by-article statement),
// and the purchases-against-sales amounts of the supplier format. Typed answers reach the statements
// as quoted literals or whole numbers; amounts through the engine's own literal.
#include "KD.Defs.ImportsLinia.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QString>

class tZ72DadesDeThread;

// The state of the supplier format.
class TKDDVBBVariables : public tLLVariables {
public:
    QString Article;
    Money Entrades, Sortides;
    QString Clau;
    // The key of the line that took the article's initial stock value: the report engine may read a
    // line again after reading the next ones, and that line keeps its value.
    QString ClauArticle;
};

class tKDDVBB_B {
public:
    static QString FormulaNomFormat();
    // Detalle 0..5 (F, C, V, D, A, P); parTipusFactura 0 "L", 1 "G"; parTipusClient 0 by profit, 1 by sales.
    static QString NomFormat(int parDetalle, int parTipusFactura, int parTipusClient, int parOrdreRappel, bool parAgrupat);
    // The format of a set of answers (values as the dialog stores them: "F", "G", "B", ...).
    static QString NomFormat(const tZ72Opcions& parOpcions);
    // "Serie" after a change of "Detalle": "A" for invoices, customers and agents, else blank.
    static QString SerieDeDetall(const QString& parDetalle);
    // "Fecha_Final" after a change of "Serie": the series' last sales invoice, else the working date.
    static QDate DataFinalSerie(const QString& parSerie, tZ72DadesDeThread* parThread);
    // The by-article statement: ordered by code, or by the article's profit (descending); the
    // exclusion of the disbursements department stands only inside the per-article subquery.
    static QString SQLArticles(bool parPerBenefici, const QString& parExclusio, const QString& parDates);
    static QString Exclusio(tZ72DadesDeThread* parThread);
    // The amounts of the current supplier-format row; the second call for the same line reuses the first.
    static void CalculaSiCal(TKDDVBBVariables& parVariables, const tKDFila& parFila, tZ72DadesDeThread* parThread);
    // Writes the options and variables of the chosen format; false (nothing prints) for dates that
    // cannot be used.
    static bool Previ(tLLComponent& parComponent);
};
