#pragma once
// Printing of commercial documents: the print definition tKDVECLImpressio through which every
// sales and purchase document (templates, quotations, orders, delivery notes, invoices, work
// orders, the purchase side's four kinds) is printed, previewed or exported. A caller fills an
// option list with the channel, series and number and runs the class; the definition finds the
// user's format, printer, tray and language, runs the copies, and while the report prepares it
// writes the line query, fills the memory table "KDTEM" from it and registers the document's
// variables and report functions.
#include "KD.Defs.Funcions.h"
#include "Llistats.Motor.Document.h"
#include "Z72.LlistesDef.h"

#include <QMap>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class LocalConnection;
class MemoryTable;
class tLLAvaluador;
class tLLInforme;
class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The state of one document report: the pipe's row counter, the party's VAT class and special
// taxes, the meaning of the two line variables, the VAT rates in use and the header values the
// report functions read.
class tKDVECLVariablesDocument : public tLLVariables {
public:
    int ID = 1;
    QString C_CL_IVA;
    QString P_CL_IVA;
    bool ClientTeImpostosEspecials = false;
    TKDOpcionsEspecials1 OpcionsEspecials1 = topc1_Cap;
    TKDOpcionsEspecials2 OpcionsEspecials2 = topc2_Cap;
    tKDPercentatgesIVA NIvas{};
    Money FacturaE_P_IMPRECA, FacturaE_P_IMPRECB, FacturaE_P_IMPRECC;

    // Header values kept for the report functions.
    double P_TOTAL = 0;
    QString P_OBS_ORT;
    QString Canal;   // the channel the report prints ("C3A" already read as "C3")
    QString Serie;
    int Tarifa = -1;
    bool EsTicket = false;
    bool CapcaleraLlegida = false;

    // The pipe and the local database it lives in.
    std::unique_ptr<LocalConnection> Local;
    MemoryTable* Pipe = nullptr;
    // The loader of the pipe, kept from one record movement to the next, and whether the line
    // query still has lines the pipe has not received.
    std::shared_ptr<void> Carregador;
    bool QuedenLinies = false;
    // An e-invoice run keeps every row the pipe receives (the pipe keeps two), up to the row of
    // that ID, and writes its file once the last one is in.
    QList<QVariantMap> FilesFacturaE;
    int DarrerIDFacturaE = 0;
    bool FacturaEEscrita = false;
    ~tKDVECLVariablesDocument() override;
};

// A document's identity for printing: the rules of the format choice that need no database.
namespace kdimpressio {

// Format group of a channel ("VECF" for "C3"), empty for a channel outside the table.
QString GrupFormats(const QString& parCanal);
// Default format of a group: "KD" + group + "01".
QString FormatDefecte(const QString& parGrup);
// The channel whose format prints a document: "C3A" takes "C2"; "C3" printed as a ticket and the
// letterhead take "TK".
QString CanalFormat(const QString& parCanal, bool parEsTicket);
// The tables the expression builder offers for a channel; empty: the builder's default.
QString TaulesConstructor(const QString& parCanal);
// The language a document prints in: 0 takes the user's language of the printer (the second
// printer's own, any other the first), a result outside 1..9 becomes 1.
int DonaIdiomaImpressio(int parIdioma, int parImpressora, int parIdiomaUsuari, int parIdiomaUsuari2);
// The file of one document of a reprint: the chosen name without its extension, the series,
// the number, the extension ("/tmp/f.pdf", "A", 5 -> "/tmp/fA5.pdf").
QString NomFitxerReimpressio(const QString& parFitxer, const QString& parSerie, const QString& parNumero);
// Text id and number shown in a job's description, by channel.
int TextDescripcio(const QString& parCanal, bool parProforma);
// Report function "DtoLin": the whole part, 99 read as 100.
int DtoLin(double parValor);
// Report function "OBSERVAC": line n of an observation cut into lines of at most 60 characters.
QString LiniaObservacio(const QString& parText, int parLinia);
// The document title's text id ("P_TITULO").
int TextTitol(const QString& parCanal, bool parProforma, double parTotal, int parNumCopia);
// The VAT column title (0: no VAT column, 32110 VAT, 32111 the general discount).
int TitolColumnaIva(bool parCompra, bool parEsTicket, int parTarifa, const QString& parSerie,
                    const QString& parClasseIva);

}  // namespace kdimpressio

class tKDVECLImpressio : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tKDVECLImpressio(QObject* aOwner = nullptr);
    ~tKDVECLImpressio() override;
    QString NomClasse() const override { return QStringLiteral("tKDVECLImpressio"); }

    // Format group, format, printer (1..3) and tray of a channel for the user of the context.
    // A channel outside the table leaves both texts empty and the printer and tray untouched.
    virtual void KDVECIdentificaFormatLLista(tZ72DadesDeThread* parThread, const QString& parCanal, bool parDesdeTPV,
                                             QString& parGrupFormats, QString& parNomFormat, int& parNumImpre,
                                             int& parNumBandeja);

    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection,
                                     QPainter* parCanvas) override;
    // Invoices asked with the print dialog show it once (OnDialegImpressio), then the base prints.
    void ImprimeixDocument(tLLDocument* parDocument, tZ72Opcions& parOpcions, tZ72Printer& parImpressora) override;
    bool Previ(tLLComponent& parComponent) override;
    int ObreConstructorExpressions(tZ72Opcions& parOpcions) override;
    void PreparaOpcionsPerEnvioSerie(int parNumEnviamentSerie, tZ72Opcions& parOpcions, dal::Query* parQueryMerge) override;

    // The print dialog of invoices, installed by the windows: copies asked (1 or more) and the
    // page range ("from-to" or empty) for the printer; false when the user cancels.
    static inline std::function<bool(tZ72Printer& parImpressora, int& parCopies, QString& parRang)> OnDialegImpressio;
    // Whether an article (by code) has a card picture; installed with the attachments, without
    // it no article has one and lines get no room for pictures.
    static inline std::function<bool(tZ72DadesDeThread& parContext, const QString& parCodi)> OnArticleAmbImatgeFitxa;
    // Test seam: when set, each copy's run goes here instead of the report engine.
    static inline std::function<void(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions)> OnExecucioCopia;

protected:
    // One document with its copies (the working options parB, the caller's list parOpcions).
    void ImprimeixAmbCopies(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Opcions& parB,
                            const tZ72Opcions& parA, tZ72Printer* parImpressora, QIODevice* parStreamDesti,
                            dal::Connection* parConnection, QPainter* parCanvas, bool& parCancelat);
};

// The line query of a document channel with its bound values, as Previ writes it: for the
// standard query (or a stored one holding the three placeholders) the options
// "expresion_select", "expresion_canal", "expresion_where" and the parameters.
struct tKDConsultaLinies {
    QString SQL;
    QVariantMap Parametres;
};
tKDConsultaLinies ConsultaLiniesDocument(const tZ72Opcions& parOpcions, const QString& parSQLInforme,
                                         tZ72DadesDeThread* parThread);

// The line query of a posted ticket or range of tickets ("TK") or of an open point-of-sale document
// ("TK_PARK", "C2_PARK", "C3_PARK"): their lines under the names of document lines, so that they
// print, add up and carry their VAT as any document does. parData dates an open document.
tKDConsultaLinies ConsultaLiniesTPV(const tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread, const QDate& parData);

// The party a printed document is addressed to, as its header row gives it: an invoice prints the
// copies of the party it was written with, a delivery note the customer's shipping name and
// address when there is one, any other document the party's own row.
struct tKDDestinatariDocument {
    QString Empresa, Persona, Domicil, Localid, NomFis, Nif, Observacio;
    int Numero = 0;  // the party's number (0: none)
};
// The addressee from a header row (columns by upper-case name) of the sales or purchase side;
// parEsTicket leaves out the party's notes.
tKDDestinatariDocument DestinatariDocument(const QMap<QString, QVariant>& parCapcalera, bool parCompra,
                                           bool parFactura, bool parAlbara, int parNumeroPart, bool parEsTicket);
// The addressee of a sales document read on parConnexio, values bound: an invoice (parFactura) from
// its row of KDFAC with its customer, any other document from customer parClient's row. Empty when
// the row is missing or parClient is 0 on a document other than an invoice.
tKDDestinatariDocument LlegeixDestinatariVenda(dal::Connection& parConnexio, bool parFactura, bool parAlbara,
                                               const QString& parSerie, int parNumero, int parClient);
// Gives a report the addressee's variables (P_EMPRESA, P_PERSONA, P_DOMICIL, P_LOCALID, P_NOM_FIS,
// P_NIF, P_NUM_CLPR, P_OBSERVAC).
void RegistraDestinatari(tLLAvaluador& parAvaluador, const tKDDestinatariDocument& parDestinatari);

// What the company lacks to issue an invoice, as a message for the user: its tax id or its address,
// typed on neither page of the initial data (I_NIF or I_NIF_IMP, I_DOMICIL or I_DOM_IMP); empty
// when it has both.
QString IdentitatFiscalQueFalta(tZ72DadesDeThread* parThread);

// Prints one document through the class (sales or purchase side), as the document window does:
// the run's destination and options are those the caller gives; answers false when nothing printed.
bool ImprimeixDocumentComercial(tZ72DestiLlista parDesti, tZ72Opcions& parOpcions);

// The invoice of one row of a serial mailing to sales invoices (the row holds the invoice's series
// and number and its customer's columns), printed with the user's format into a new private
// temporary PDF: its path, or empty when nothing printed. parSufix takes "series-number" for
// plain sales invoices.
QString ImprimeixFacturaCorrespondencia(const QVariantMap& parFila, QString& parSufix);

// Registers the class by name (the report catalogue and the print dialog find it).
void InstallaImpressioDocuments();
