#pragma once
// Deleting documents, without widgets: the last documents of a channel and series from a number
// on, with everything they did to the rest of the data undone (customer risk and unpaid amount,
// supplier balance, receipts and advances, cash journal, work-order links, open point-of-sale
// documents, the counter and the date of the party's last invoice), and the day's deletion log.
// A document's deletes and balance changes commit together: invoices go in runs of several to a
// transaction, a few statements for the whole run; a run that fails is deleted again one document
// to a transaction, so a failure still stops the run at that document, leaving it and those below
// it whole. Other documents go one to a transaction.
// Also the give-back of an invoice's lines to the delivery notes they came from, run in the
// invoice's own transaction. Every channel, series, number and party reaches SQL bound.
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Vendes.Regles.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class tZ72DadesDeThread;

namespace kdvecl {

// The channel the range deletion works on for a side and kind: templates "C@", the others the
// side letter followed by the kind's digit.
QString CanalEsborrat(tEstatCompraVenda parCostat, tTipusDocument parTipus);
// The message when a number of the range does not exist (40075..40079).
int MissatgeDocumentInexistent(tTipusDocument parTipus);
// A document of the channel and series with that number (L_NUM_DOC) exists.
bool ExisteixDocumentEsborrar(tZ72DadesDeThread& parContext, const QString& parCanal, const QString& parSerie,
                              int parNumero);

// The deletion log of a day: "LOGS/LOG_ESBORRATS_" + yyyymmdd + ".LOG" under the install root.
QString FitxerLogEsborrats(const QDate& parDia);
// One entry: "yyyymmdd hh:mm" + blank + user + blank + text, then an empty line; appended in one
// write (UTF-8), the folder made when missing. False when it could not be written.
bool AfegeixLogEsborrats(const QDateTime& parMoment, const QString& parUsuari, const QString& parText);

struct tKDResultatEsborrat {
    int Esborrats = 0;         // documents deleted
    QStringList Documents;     // each deleted document as "channel series number", in order
    // The run stopped at an invoice dated in a locked month (those above it are gone, none below).
    bool MesBloquejat = false;
    // The run stopped at a document whose statements failed (it and those below it are whole).
    bool Error = false;
    QString TextError;
    QString DocumentAturat;    // "channel series number" of the document the run stopped at
    QDate DataAturat;          // its date
    bool Complet() const { return !MesBloquejat && !Error; }
};

// What giving an invoice's lines back to their delivery notes did.
struct tKDLiniesRetornades {
    QList<int> Albarans;       // the delivery-note numbers, ascending
    int Linies = 0;
    Money TotalAlbarans;       // the delivery notes' totals together (added to the party)
};

class tKDEsborraDocuments {
public:
    explicit tKDEsborraDocuments(tZ72DadesDeThread& parContext);

    QString Usuari;            // the log's user code and the cash row's terminal
    QDate DataTreball;         // the cash row's date (null: the user's working date)
    int SegonsEsperaBloqueig = 10;
    int MidaLotRetorn = 100;   // lines moved per array of the give-back
    // Called before each step of a document ("DOCUMENT", "LINIES", "CAPCALERA", "TPV", "REBUTS",
    // "BESTRETES", "CAIXA", "SALDO", "OBRES", "COMPTADOR", "RETORN") inside its transaction; a
    // test throws from it to stand for a failing server, or writes from another workstation.
    std::function<void(const QString& parPas, const QString& parSerie, int parNumero)> OnPas;

    // Deletes the documents of the channel and series numbered parPrimer and up (up to parDarrer
    // unless it is negative; invoices always to the series' last), highest first.
    tKDResultatEsborrat Executa(const QString& parCanal, const QString& parSerie, int parPrimer, int parDarrer);
    // The shown invoice, its lines that carry a delivery-note number first given back to their
    // delivery notes (series "A", after their lines) with the party's risk or balance raised by
    // those notes' totals, in the same transaction as its deletion.
    tKDResultatEsborrat EsborraFacturaRetornantLinies(const QString& parCanal, const QString& parSerie,
                                                      int parNumero, tKDLiniesRetornades* parRetornades = nullptr);

private:
    struct Impl;
    tZ72DadesDeThread& fContext;
};

}  // namespace kdvecl
