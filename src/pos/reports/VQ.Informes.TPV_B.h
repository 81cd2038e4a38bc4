#pragma once
// The point-of-sale reports without widgets: what each report of the point-of-sale group hands its
// layout (conditions, variables, report functions) and the rows it computes for it: the cash
// movements with the marks between two cash periods, the sales by half hour, the ticket copies laid
// out on A4 sheets. Codes the user picks (terminal, payment method) reach the statements only as
// constants written by the data layer or as bound values.
#include "KD.Informes.Cobraments.Rebuts.Comu.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <utility>

class tZ72DadesDeThread;

// --- Conditions and defaults ---------------------------------------------------------------------

// "(J_TERMINAL='code')" for a terminal, "(1=1)" for all.
QString ExpressioTerminalCaixa(const QString& parTerminal);
// "(1=1)" for every payment method; "(J_MONEDA='code')" for one; "(J_MONEDA IS NULL)" for cash
// (no method chosen).
QString ExpressioMonedaCaixa(bool parTotsMitjans, const QString& parMitja);
// U_NOMBRE of a user of the common database; empty for an unknown one or without a context.
QString NomUsuariCaixa(tZ72DadesDeThread* parThread, const QString& parCodi);

// The dates of the open cash journal: the earliest and latest open rows of kinds "T", "F" and "M";
// the working date for both without any.
std::pair<QDate, QDate> DatesDiariObert(tZ72DadesDeThread* parThread, const QDate& parDataTreball);
// The first and last dates of the cash journal (without openings "S" and float rows "R" when
// parSenseObertures); 1 January and 31 December of the fiscal year without rows.
std::pair<QDate, QDate> RangDatesCaixa(tZ72DadesDeThread* parThread, bool parSenseObertures);
// The ticket range for the A4 copies: first and last number (0 when none) and dates (the working
// date when none).
struct tVQRangTiquets {
    qint64 Primer = 0, Ultim = 0;
    QDate DataInicial, DataFinal;
};
tVQRangTiquets RangTiquetsCaixa(tZ72DadesDeThread* parThread, const QDate& parDataTreball);
// The first and last ticket numbers between two dates; false without tickets.
bool NumerosTiquetsEntreDates(tZ72DadesDeThread* parThread, const QDate& parInici, const QDate& parFi, qint64& parPrimer,
                              qint64& parUltim);

// --- Cash movements ------------------------------------------------------------------------------

// One journal row as the movements report decides on it.
struct tVQFilaDiari {
    QString TipusReg, Acumulat, Descripcio;
};
// The rows the movements report lists, in order: the index of the source row and its CAMBIO_CIERRE
// flag ("S" on the first listed row of each cash period after the first). With parNomesCobPag the
// openings, and the closed manual movements whose description is one of parTextsZ (a Z's
// withdrawals and floats, in either language), are left out.
QList<std::pair<qsizetype, QString>> FilesMovimentsCaixa(const QList<tVQFilaDiari>& parFiles, bool parNomesCobPag,
                                                         const QStringList& parTextsZ);

// The state of the cash movements report between rows.
class TKDMOCAVariables : public tKDCBREVariables {
public:
    TKDMOCAVariables() = default;
    quint32 ContadorID = 0;
    QString CambioCierreAnterior = QStringLiteral("N");
    QString Moneda, Terminal;
    QString RegistreAntiga = QStringLiteral("-1"), RegistreActual = QStringLiteral("-1");
    QString RegistreAntigaTer = QStringLiteral("-1"), RegistreActualTer = QStringLiteral("-1");
    QString CopiaAnteriorMoneda, CopiaAnteriorTerminal;

    // What the layout reads of the currencies: the first code, the first code of the terminal, and
    // whether the grand total and the terminal's total may print (rates of KDMCB; 0 and 1 alike).
    bool Inicialitzat = false;
    QString AnteriorTerminal, AnteriorMoneda = QStringLiteral("-1"), AnteriorMonedaTerminal = QStringLiteral("-1");
    bool ImprimirTotal = true, ImpTotalTerminal = true;
    // The rates of the payment codes (M_CAMBIO of KDMCB); an unknown code and cash count as 0.
    QHash<QString, double> Canvis;
    // The users' names by terminal, looked up once each.
    QHash<QString, QString> NomsTerminals;
    // Takes the row's terminal and payment code.
    void MiraMoneda(const QString& parTerminal, const QString& parMoneda);

    void ValorsActualsAAnteriors()
    {
        tKDCBREVariables::ValorsActualsAAnteriors();
        CopiaAnteriorMoneda = Moneda;
        CopiaAnteriorTerminal = Terminal;
    }

private:
    double Canvi(const QString& parMoneda);
};

// Two rates that count as the same currency (0 and 1 both mean the company's own).
bool MateixCanvi(double parA, double parB);

// --- Sales statistics ----------------------------------------------------------------------------

// The 97 half-hour labels: "00:00" to "23:30", then "A0:00" to "C4:00" for the hours of the
// following day (sorting after "23:30").
QStringList EtiquetesMitgesHores();

// A source row of the half-hour statistics and a row the report prints.
struct tVQFilaHora {
    QString Hora;  // J_HORA; blank reads as "0"
    Money Import;
};
struct tVQFilaFranja {
    QString HoraIF;     // "from - to"
    Money ImportHora;   // the running amount of the slot
};

class tVQESPOHoresVariables : public tKDCBREVariables {
public:
    tVQESPOHoresVariables();
    QStringList Hores;
    QString HoraIF;
    Money ImportHora;
    QString CopiaAnteriorHoraIF;
    Money CopiaAnteriorImportHora;

    // Feeds the next slot that takes rows from parFiles at parPos: one printed row per source row,
    // with the slot's label and running amount; false when no slot takes the next row (the rows
    // are exhausted, or the next one is at or after the last label).
    bool SeguentFranja(const QList<tVQFilaHora>& parFiles, qsizetype& parPos, QList<tVQFilaFranja>& parSortida);
    // The slot label of slot i (label i−1, " - ", label i); slot 0 has no lower label.
    QString EtiquetaFranja(int parFranja) const;
};
// Every printed row for the source rows, slot after slot, until a row no slot takes.
QList<tVQFilaFranja> FrangesHoraries(const QList<tVQFilaHora>& parFiles);

// The base amount of tickets and invoices between two dates (the half-hour statistics print only
// when it is not zero).
Money TotalBaseTiquetsFactures(tZ72DadesDeThread* parThread, const QDate& parInici, const QDate& parFi);

// Days and waiters counted as the per-day and per-waiter statistics read their rows.
class tVQESPOVariables : public tKDCBREVariables {
public:
    QDate UltDia;
    qint32 Dies = 0, DiesCambrer = 0, UltDiesCambrer = 0, DiesTotals = 0;
    qint32 Cambrer = -1, Cambrers = 0;
    // ULTIMO_DIA: a new date counts one day more; the last date counted.
    QDate UltimoDia(const QDate& parData);
    // MESAS: a new waiter starts counting his days; a new date counts for the days, the waiter's
    // days and the total days.
    void Mesas(qint32 parCambrer, const QDate& parData);
};

// The layout of the sales statistics by the answer "Llistat" (0 period, 1 day, 2 half hour, 3 waiter).
QString NomLayoutEstadistiques(int parLlistat);
// The layout of the consumption summary: "VQCOSU01" for the monthly period without a month.
QString NomLayoutConsum(int parPeriode, const QString& parMes);

// --- Ticket copies on A4 -------------------------------------------------------------------------

// How many ticket copies fit across an upright A4 sheet: 21 cm over the ticket width + 0.2 cm,
// truncated (at least one).
int CopiesPerFilaA4(double parAmpleTiquetCm);
// The ticket layout's width: its own paper when it sets one narrower than A4, else its widest band.
double AmpleTiquetCm(const tLLInforme& parInforme);
// Rearranges a ticket layout to print its copies in columns on A4 with silver frames.
void DisposaCopiesA4(tLLInforme& parInforme);

// --- Report hooks --------------------------------------------------------------------------------

// Each report's preparation, called by the report engine for each report of the document.
bool PreviMovimentsCaixa(tLLComponent& parComponent);
bool PreviArqueigCaixa(tLLComponent& parComponent);
bool PreviEstadistiques(tLLComponent& parComponent);
bool PreviConsum(tLLComponent& parComponent);
bool PreviConsumDates(tLLComponent& parComponent);
