#pragma once
// The sales statistics and the pending-lines reports without widgets: the format their answers
// choose, the options and variables they write for the formats' statements, and the functions they
// register. Every answer a statement reads by name reaches it typed: customer, pre-customer, agent,
// section and template key as whole numbers (text that is no number counts as 0), dates as dates,
// an article code as a text the data layer quotes; only program-made fragments go in as SQL.
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class tLLComponent;
class tLLInforme;
class tZ72DadesDeThread;

// What a preparation gives a report.
struct tKDPreparacioVendes {
    bool Valida = true;        // false: an answer that cannot be used; nothing prints
    QString Missatge;          // why, for the dialog
    QVariantMap Opcions;       // options written over the answers
    int DR = -1;               // the variable "DR" (-1: not set)
    bool TotalsDocument = false;  // the document-total variables of the commercial library
    QStringList Funcions;      // line and document functions registered by name
};

// Writes a preparation on a report; false when it is not valid.
bool AplicaPreparacioVendes(tLLInforme& parInforme, const tKDPreparacioVendes& parPreparacio);

// Sales statistics.
class tKDEAVC_B {
public:
    // The expression of the dialog's report-name question; parP the code before "EAVC06" and "EAVC07".
    static QString FormulaNomFormat(const QString& parP);
    // "Orden" "C" or "V"; "Detalle" item 0 lines, 1 article code, 2 section, 3 totals.
    static QString NomFormat(bool parPerVenedor, int parDetalle, bool parUnClient, bool parSoloTotales, const QString& parP);
    // The first and last dates of a customer's sales lines of stock status 1; 1 January of the fiscal
    // year and parDataUsuari for no customer (0) or one without such lines.
    static void DatesClient(qint64 parClient, const QDate& parDataUsuari, tZ72DadesDeThread* parThread, QDate& parInicial,
                            QDate& parFinal);
    static tKDPreparacioVendes Prepara(const tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread);
    static bool Previ(tLLComponent& parComponent);
};

// Pending lines of sales templates and quotations.
class tKDVELP_B {
public:
    // The report-name expression with or without pre-customers.
    static QString FormulaNomFormat(bool parPreclients, const QString& parP);
    // parTipus 0 templates, 1 quotations; parOrden "PCL", "CLI" or "VEN".
    static QString NomFormat(int parTipus, const QString& parOrden, bool parSoloTotales, const QString& parP);
    // The order answer that counts: "Orden_Con_Preclientes" for quotations with pre-customers, else "Orden_Sin_Preclientes".
    static QString Orden(const tZ72Opcions& parOpcions);
    static tKDPreparacioVendes Prepara(const tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread);
    static bool Previ(tLLComponent& parComponent);
};

// Pending order lines.
class tKDVELC_B {
public:
    static QString FormulaNomFormat();
    // parDetalle 0 by customer, 1 by article; parTipus 0 lines, 1 global.
    static QString NomFormat(int parDetalle, int parTipus, bool parSoloTotales, bool parUnArticle);
    static tKDPreparacioVendes Prepara(const tZ72Opcions& parOpcions, const QString& parFormat);
    static bool Previ(tLLComponent& parComponent);
};

// Pending delivery notes.
class tKDVEAP_B {
public:
    static QString FormulaNomFormat();
    // parDetalle 0 "A", 1 "C".
    static QString NomFormat(int parDetalle, bool parSoloTotales, bool parUnClient);
    static tKDPreparacioVendes Prepara(const tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
};
