#pragma once
// The sales diary without widgets: the format its answers choose, the condition "Expresion_Ventas"
// that the format's statement takes in, and the report's functions and variables. A series reaches
// the statement as a quoted literal; customer, department and agent answers as whole numbers.
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

class tLLComponent;
class tZ72DadesDeThread;

// What the preparation gives a report: its condition, its integer variables and the functions it registers.
struct tKDDIVEPreparacio {
    bool Valida = true;  // false: a date answer that is no date, or a first date after the last
    QString Expressio;
    QDate Inicial, Final;
    QMap<QString, int> Variables;
    QStringList Funcions;
};

class tKDDIVE_B {
public:
    // The expression of the dialog's report-name question, with parP the code before "DIVE04".
    static QString FormulaNomFormat(const QString& parP);
    // The format of a set of answers: "Orden" 0 customer, 1 department, 2 agent.
    static QString NomFormat(int parOrden, int parSeleccionar, bool parSoloTotales, bool parAmbVenedor, const QString& parP);
    // The condition and variables of the answers; from the customer window when "{PreviewDirecto}" is "S".
    // Missing dates take 1 January of the fiscal year and the working date.
    static tKDDIVEPreparacio Prepara(const tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread);
    // Writes the condition, "NSERIE" and the answers the formats print; false (nothing prints) for dates
    // that cannot be used.
    static bool Previ(tLLComponent& parComponent);
};
