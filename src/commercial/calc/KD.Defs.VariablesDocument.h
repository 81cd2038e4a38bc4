#pragma once
// Document totals in commercial reports: a report-state object that follows the printed rows
// line by line, keeps the totals of the document being printed per VAT type (invoice bases from
// the stored header) and publishes them as the report variables "P_SUMA" ... "P_TOTAL" on each
// document's last line and while its footers print (0 on its other lines), and the amount of the
// current line as "L_IMPORTE".
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.PeuFactura.h"
#include "Llistats.Motor.Definicions.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Util.Opcions.h"

#include <memory>

namespace dal {
class Connection;
class Query;
class Transaction;
}  // namespace dal

class tKDFila;
class MemoryTable;

class tKDVECLVariables : public tLLVariables {
public:
    tKDVECLVariables();
    ~tKDVECLVariables() override;
    tKDVECLVariables(const tKDVECLVariables&) = delete;
    tKDVECLVariables& operator=(const tKDVECLVariables&) = delete;

    tAcumulats Acumulats;
    tAcumulats fAcumulatsAnteriors;
    tAcumulats fAcumulatsSeguents;
    QString fIDDocumentAnterior;
    tEstatCompraVenda fCompraVenda = eVenda;
    tZ72Opcions fCacheCLI_PCL;
    tZ72Opcions fCachePRO;
    QString fCacheFAC_ID;
    tKDPercentatgesIVA fCacheF{};
    tKDIvasEnUs fCacheIvasEnUs{};

    // Gives the report its state object (once), installs the movement hook and registers the
    // variables, all 0.
    static void InicialitzaCalculs(tLLInforme& parInforme);
    // Registers (or sets) every total variable with 0.
    static void InicialitzaVariablesTotals(tLLInforme& parInforme);
    void fInicialitzaValors(bool parInicialitzaBIiIVApeu);
    // Adds the current row (parFila; nullptr: the report's row) to Acumulats.
    void fSumaParcial(tLLInforme& parInforme, const tKDFila* parFila, bool parEsAlbaraImpresDesdeFactura);
    void fSumaAcumulats(tLLInforme& parInforme, const QString& parSerie);
    // The hook the report calls after each movement over its rows.
    static void CalculEspecialDocument(tLLInforme& parInforme, const tZ72Opcions& parOpcions, tLLSaltaEF parMoviment);

    // Invoices read ahead of their rows: how many one statement reads at most.
    static constexpr int FacturesPerLectura = 200;

private:
    // The two statements that read the invoices, a batch at a time, and the three that read a
    // document's party (customer, pre-customer, supplier), prepared once per connection and run
    // again with each batch's or party's values (nullptr until first needed).
    dal::Connection* fConnexioConsultes = nullptr;
    // Firebird: a read-only read-committed transaction for them while the connection has none of
    // its own, cheaper to start and end than one per statement.
    std::unique_ptr<dal::Transaction> fLectura;
    std::unique_ptr<dal::Query> fConsultaIvas, fConsultaCapcalera;
    std::unique_ptr<dal::Query> fConsultaClient, fConsultaPreclient, fConsultaProveidor;
    void AcabaLectura();
    dal::Query& Consulta(std::unique_ptr<dal::Query>& parConsulta, dal::Connection& parConnexio, const QString& parSQL,
                         const QVariantMap& parParametres);
    void PublicaVariablesTotals(tLLInforme& parInforme, bool parPublica, const QString& parSerie);
    // What the database holds of one invoice: the VAT types its lines use and its stored header
    // (when there is one). Read with the invoices that follow it in the report's table, up to
    // FacturesPerLectura of the same channel and series in one statement each; parTaula nullptr
    // (rows that come from elsewhere): that invoice alone.
    struct tFacturaLlegida;
    struct tLecturaFactures;
    std::unique_ptr<tLecturaFactures> fFactures;
    const tFacturaLlegida& LlegeixFactura(dal::Connection& parConnexio, const MemoryTable* parTaula,
                                          const QString& parCanal, const QString& parSerie, const QVariant& parNumero);
    // VAT types of the current invoice that no stored band covers: totalled from their lines.
    tKDIvasEnUs fTipusSenseBanda{};
};
