#pragma once
// Generation of quotations, delivery notes or invoices for many customers from template lines
// (channel "C@" of KDLIN), without widgets: the checks of the answers, the periodicity of customer
// templates, the pricing of every generated line (template price, tariff, special prices, scales,
// promotions and their free line, composites, commission and profit), the numbering and the
// batched writing of lines, invoice headers, totals, receipts and last-sale dates. A recording
// run writes everything in one transaction of the company connection; a report run fills the
// local table "KDLIN" that the dry-run report prints and writes nothing to the company.
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Vendes.CanviIva.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class LocalConnection;
class tZ72DadesDeThread;

namespace kdvere {

// Kind of a run: fill the local report table, or record the documents.
enum tProcesVERE { prInforme, prGravacio };
// What a run produces (the items of the document-kind combo).
enum tTipusDocumentVERE { tdPressupost = 0, tdAlbara = 1, tdFactura = 2 };
// Which templates: lines of each customer (with periodicity codes) or lines for every customer.
enum tPlantillaVERE { plClients = 0, plGeneriques = 1 };

// The answers of the generation dialog, as typed.
struct tKDPreguntesVERE {
    int TipusDocument = tdFactura;
    QString Texte1Linea;
    QString SerieFactura = QStringLiteral("A");
    QDate DataFactures;
    QString Remesa;
    int Plantilla = plClients;
    QString Clau;
    QString NumeroMes;
    QString GrupCli;
    QString Condicions;
};

// The outcome of the checks: 0 and no focus when the run may go. Missatge is the text id to show
// (-1: the VAT-change check has already told the user); Focus names the control to go to.
struct tKDValidacioVERE {
    int Missatge = 0;
    QString Focus;
    QString Motiu;  // for a refused condition: why
    bool Ok() const { return Missatge == 0 && Focus.isEmpty(); }
};

struct tKDResultatVERE {
    bool Ok = false;
    QString Error;              // the reason a run stopped (nothing recorded)
    int Documents = 0;          // documents generated
    int Linies = 0;             // lines written (to the company or the local table)
    QStringList ClientsSaltats; // customers skipped for credit, in order, once each
    QList<qint64> Numeros;      // the number of every generated document, in order
    // Text to show afterwards (0 none): 28526 nothing generated, 28530 / 28529 skipped customers.
    int Missatge = 0;
    QString ArgumentMissatge;
};

// How long a run keeps trying when another workstation is in the way.
struct tKDLimitsVERE {
    int IntentsCapcalera = 30;     // invoice-header inserts tried before the run gives up
    int IntentsBloqueig = 30;      // writes of a locked line row tried before the run gives up
    int SegonsEsperaBloqueig = 5;  // lock wait of each statement
    int MidaLot = 100;             // rows of a batch
};

// Whether a customer-template line with periodicity code parCodi (7 characters: occurrences,
// offset in days, interval) falls in month parMes of fiscal year parExercici. An empty code
// falls in every month.
bool EsMesDePeriodicitat(const QString& parCodi, int parMes, int parExercici);

// The typed customer condition read by the expression grammar over the columns of KDCLI only
// (one expression; ";", comments, another statement or table refused), columns written as
// "KDCLI.<name>": its SQL with bound literals; false with the reason.
bool LlegeixCondicioClients(tZ72DadesDeThread& parContext, const QString& parText, QString& parSQL,
                            QVariantMap& parParametres, QString& parError);

// Report functions of the dry-run report. "TIP_DOC": the movement letter of the channel and the
// number right-aligned in 6 characters (a longer number cut to its first 6).
QString TipDoc(const QString& parCanal, qint64 parNumero, tZ72DadesDeThread* parContext = nullptr);
// "DTOLIN": the whole part of a discount, 99 read as 100.
double DtoLin(double parDescompte);

// One generation window's engine. Prepared queries live as long as it does.
class tKDGeneracioDocuments_B {
public:
    explicit tKDGeneracioDocuments_B(tZ72DadesDeThread& parContext);
    ~tKDGeneracioDocuments_B();
    tKDGeneracioDocuments_B(const tKDGeneracioDocuments_B&) = delete;
    tKDGeneracioDocuments_B& operator=(const tKDGeneracioDocuments_B&) = delete;

    // The checks before a run, in order; the first failure answers.
    tKDValidacioVERE ValidaPreguntes(const tKDPreguntesVERE& parPreguntes, const kdvecl::tKDCanviIvaDialeg& parDialeg = {});
    // The invoice date against the fiscal year, a locked month and the series' latest invoice.
    tKDValidacioVERE ValidaDataFactura(const tKDPreguntesVERE& parPreguntes);

    // Runs the generation. A recording run commits everything or nothing; a report run rebuilds
    // the local table. Database failures are answered in the result, never raised.
    tKDResultatVERE Genera(const tKDPreguntesVERE& parPreguntes, tProcesVERE parProces);

    // The local connection of the last report run (nullptr before one).
    LocalConnection* ConnexioLocal() const;

    tKDLimitsVERE Limits;
    // Progress: rows done and rows in the selection.
    std::function<void(qint64 parFet, qint64 parTotal)> OnProgres;
    // Called after each generated document, inside a recording run's transaction (a raising
    // callback stops the run, which then writes nothing).
    std::function<void(int parDocuments)> OnDocumentGenerat;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace kdvere
