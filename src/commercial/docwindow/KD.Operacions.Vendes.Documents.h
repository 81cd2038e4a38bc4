#pragma once
// The document window's work on stored documents, without widgets: the checks of the header
// edits (party, series, number, dates), the party's terms copied into the header, the notes
// label, the party lock keys and messages, the number proposals of each channel, the
// identification of the document a header names, and the reading of a stored document (header
// and lines) in the three directions. Every value typed by the user reaches SQL as a parameter.
#include "KD.Operacions.Vendes.Regles.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class tZ72DadesDeThread;
class tZ72BDLock;

namespace kdvecl {

// --- Header edits -----------------------------------------------------------------------------

// The party number typed (the edit's own text parText, the text validated parValor).
struct tKDValidaClient {
    bool Accepta = true;
    QString Valor;                     // the text the edit takes
    bool MenysCero = false;            // HemEntratClientMenysCero
    bool BuscantSerie0Compres = false; // EstemBuscanSerie0Compres
    bool ClientEnBlanc = false;
    bool SerieGuio = false;            // the series becomes "_"
};
tKDValidaClient ValidaClient(tEstatCompraVenda parCostat, tTipusDocument parTipus, tKDVECLEstat parEstat,
                             const QString& parText, const QString& parValor);

// Leaving the series: the series and party texts after it, and a message (0 none; 39575 takes
// "U" in its text) that sends the focus back to the series.
struct tKDSortidaSerie {
    QString Serie;
    QString Client;
    int Missatge = 0;
    bool MenysCero = false;
    bool CanviaMenysCero = false;  // MenysCero holds the flag's new value
};
tKDSortidaSerie SurtSerie(tEstatCompraVenda parCostat, tTipusDocument parTipus, const QString& parSerie,
                          const QString& parClient);

// The number typed: 39615 above 999999, 0 accepted.
int ValidaNumero(const QString& parNumero);
// The document date inside the open fiscal year (39938) and, on invoices, outside a locked
// month (39634); 0 accepted.
int DataDinsExercici(const QDate& parData, const QString& parAnyExercici, bool parEsFactura,
                     const std::function<bool(const QDate&)>& parMesBloquejat);
// A delivery date before the document's: 39632 (delivery notes) or 39631; 0 accepted.
int ValidaDataEntrega(tTipusDocument parTipus, const QDate& parData, const QDate& parEntrega);
// A payment code of a sales template: below 100000 is 39705, last two digits above 12 is 39706.
int ValidaFormaPagamentPlantilla(const QString& parCodi);

// --- Party data ---------------------------------------------------------------------------------

// What a party's record puts in the header of a document.
struct tKDDadesParticipantCapcalera {
    bool AplicaDefectes = false;  // series, discounts, warehouse and currency were given
    QString Serie, Dto, PPago, Almacen, Divisa, Banc, FCobra, Venedor;
    int DiaPagoA = 0, DiaPagoB = 0;
    QString Comentari;            // the notes as stored
    bool AvisComentari = false;   // notes beginning with "+": the information box (39663)
};
// parParticipant: the party's cached record; parNegatiu: the party was typed with a "-" or as
// "-0" (sales) / "-" (purchases); parClientNou: the party was typed now (not reloaded);
// parRecalcul: a recalculation runs; parMagatzemAplica: the warehouse shows for the kind.
tKDDadesParticipantCapcalera DadesClientProveidor(tEstatCompraVenda parCostat, tTipusDocument parTipus,
                                                   const tZ72Opcions& parParticipant, bool parAplicaDefectes,
                                                   bool parNegatiu, bool parClientNou, bool parRecalcul,
                                                   bool parMagatzemAplica);
// The billing system of a customer does not suit the kind (9 counts as 4): a confirmation.
bool SistemaFacturacioDemanaConfirmacio(tTipusDocument parTipus, int parSistema);

// The notes label: the text shown and whether it is red ("!").
struct tKDTextObservacions {
    QString Text;
    bool Vermell = false;
};
tKDTextObservacions TextObservacions(const QString& parText);

// --- Party locks and credit -------------------------------------------------------------------

// The lock key of a party: "CLI=" / "PRO=" and the number without sign.
QString ClauBloqueigParticipant(tEstatCompraVenda parCostat, int parNumero);
// Takes the party's lock with parLock: true when taken or nothing to lock (party 0). Refused:
// parMissatge is 39214 / 39215 with parQui the holder, or 39656 / 39216 when none is recorded.
bool BloquejaParticipant(tZ72BDLock& parLock, tEstatCompraVenda parCostat, int parNumero, const QString& parUsuari,
                         int& parMissatge, QString& parQui);
// The credit warning text of a party over its limit (new or changed document).
int MissatgeRiscSuperat(tEstatCompraVenda parCostat, bool parPreclient, bool parDocumentNou);

// --- Numbers and identification ----------------------------------------------------------------

// A proposed number of 1000000 or more starts again at 1.
int LimitaNumeroProposat(qint64 parNumero);
// The highest invoice number of the side in the series (0 when none).
int DonaUltimNumeroSerie(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat, const QString& parSerie);
// The next supplier's invoice number: the highest stored one made only of 1 to 18 digits, plus 1;
// "1" when none. Texts such as "ABC-7" never count, on any engine.
QString ProposaNumeroProveidor(tZ72DadesDeThread& parContext);
// The number of a new document of the channel (party typed, number blank); 0 when the channel
// proposes none (purchase delivery notes).
int ProposaNumero(tZ72DadesDeThread& parContext, const QString& parCanal, const QString& parSerie);

// Whether the party's reference parReferencia (the number shown on sales orders and purchase
// delivery notes) already names another document of the party than parNumeroIntern in the
// channel and series.
bool ReferenciaDAltreDocument(tZ72DadesDeThread& parContext, const QString& parCanal, const QString& parSerie,
                              int parClient, qint64 parReferencia, qint64 parNumeroIntern);

// The header as the identification reads it.
struct tKDCercaDocument {
    tEstatCompraVenda Costat = eVenda;
    tTipusDocument Tipus = eFactura;
    tKDVECLEstat Estat = evBuit;
    QString Client;        // the party edit
    QString Serie;         // the series edit
    QString Numero;        // the number edit
    QString NumeroFCO;     // the supplier's invoice number
    QString NumeroOriginal;
    bool Preclient = false;
    bool ClientEnBlanc = false;
};
struct tKDIdentificacio {
    int Resultat = 0;      // 0 refused, 1 found, 2 new, 3 keep the open document
    int Missatge = 0;      // the text shown when refused
    QString Canal;
    QString Serie;
    QString Numero;        // the document number (internal for orders and purchase delivery notes)
    QString NumeroVisible; // Numero as shown for orders and delivery notes looked up by reference
    QString NumeroFCO;
    int Client = 0;
    bool ClientDonat = false;
    QString NumeroIntern;  // the internal number proposed for a new sales order
    bool NumeracioAutomatica = false;
};
tKDIdentificacio BuscaDocument(tZ72DadesDeThread& parContext, const tKDCercaDocument& parCerca);

// --- Loading ------------------------------------------------------------------------------------

struct tKDDocumentCarregat {
    QString Canal, Serie;
    qint64 NumeroDoc = 0;          // L_NUM_DOC / F_NUM_FAC
    QString Numero;                // as shown in Numero
    QString NumeroIntern;          // orders and purchase delivery notes
    QString NumeroFCO;
    QString Client;                // as shown (with "-" for series "_")
    int NumeroClient = 0;
    QDate Data, DataEntrega, DataFCO;
    QString Almacen, Dto, PPago, Venedor, Banc, FCobra, ClavePlantilla;
    int DiaPagoA = 0, DiaPagoB = 0;
    QString Empresa, Domicilio, Localidad, NIF;  // the party texts kept by the document
    bool DadesOcasional = false;   // the four texts come from the document ("#" lines or the invoice)
    QString Usuari;                // the first non-blank L_USUARIO
    Money Total, RetIRPF;          // invoices: as stored
    QVariantMap Factura;           // invoices: the KDFAC row
    QList<QVariantMap> Linies;     // the lines in order, the "#" lines left out
    bool Parcial = false;          // a fourth VAT type stopped the reading
    QList<int> Avisos;             // 39206 (a VAT type outside 0..4), 39654 (partial)
};
// The statement that reads a document's lines in order, with the article's columns and, as the
// company's options ask, the supplier's own reference (special prices; :qnumpro the supplier on
// purchases), the section's quantity formula and the batch's date. Its parameters are :lcanal,
// :lserie, :lnumdoc and, for one party, :lnumcli on parColumnaPart.
QString ConsultaLinies(tZ72DadesDeThread& parContext, const QString& parCanal, bool parUnPart,
                       const QString& parColumnaPart);
// Reads the document of the channel: parDireccio 4 the named one, 2 the previous, 3 the next
// (anything else raises Exception "parDireccio incorrecta"). parUnPart limits it to the party
// parClient. False when there is none (or an invoice of sales without lines).
bool CarregaDocument(tZ72DadesDeThread& parContext, const QString& parCanal, const QString& parNumero,
                     int parDireccio, bool parUnPart, int parClient, const QString& parSerie,
                     tKDDocumentCarregat& parDocument);

// The rates of a loaded document of fiscal year 2010 or 2012 brought to the set its bands use
// (rates in hundredths of a percent: 7 % is 700). Which set is in use is read from the bands
// parEnUs marks (every band by default); every band follows it.
void AdaptaTipusIvaCarregats(const QString& parAnyExercici, std::array<int, 3>& parIva, std::array<int, 3>& parRE,
                             const std::array<bool, 3>& parEnUs = {true, true, true});

// Whether an invoice still carries the VAT rates that changed in its fiscal year: dated on or
// after 1 July 2010 with 7 % or 16 % in a band in use, or on or after 1 September 2012 with 8 %
// or 18 % (rates in hundredths, 0 for a band not in use). The window shows the tall footer then.
bool TipusIvaPendentsDeCanvi(const QString& parAnyExercici, const QDate& parData, const std::array<int, 3>& parIva);

// The rates of a loaded invoice: the company's, replaced by the row's own rate of each band in
// use (F_T_IVAn, F_T_REn with a base F_B_IMPOn), then brought to the set its bands use in 2010 and
// 2012 (AdaptaTipusIvaCarregats). parIva and parRE in hundredths.
void TipusIvaFactura(const QVariantMap& parFactura, const QString& parAnyExercici, std::array<int, 3>& parIva,
                     std::array<int, 3>& parRE);

}  // namespace kdvecl
