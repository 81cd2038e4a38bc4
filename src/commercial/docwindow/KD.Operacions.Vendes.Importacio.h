#pragma once
// Lines brought into the open document from elsewhere, without widgets: the rows the import
// window lists (earlier documents of the party, the supplier's articles under minimum stock, the
// customer's sales history), the rules for selecting them and lowering a quantity, and the import
// itself, which consumes the origin lines in one transaction of the company connection and records
// them, in the same transaction, in the company table of imported lines so that a save clears
// them and an abandon (or the next start after a crash) gives them back. Every value reaches SQL
// bound.
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "KD.Operacions.Vendes.Regles.h"
#include "Z72.Util.Money.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <functional>
#include <optional>

class tZ72DadesDeThread;
namespace dal {
class Transaction;
}

namespace kdvecl {

class tKDLinies;

// The three kinds of the import window.
enum tVECLTipusFinestraInsert {
    tfi_InsertaDocuments = 0,      // pending lines of the party's earlier documents
    tfi_StockMinim = 1,            // the supplier's articles under minimum stock
    tfi_GenAutoComandesVenda = 2,  // the customer's sales history
};

// What each cell of an import row holds (59 identifiers; the grid shows some of them).
enum tKDIdImport {
    iiTipus = 0, iiNumMostrat = 1, iiData = 2, iiDataEntrega = 3, iiMagatzem = 4, iiVenedor = 5, iiDtoGen = 6,
    iiDtoPP = 7, iiForPago = 8, iiCodi = 9, iiDescripcio = 10, iiUltimaVenda = 11, iiCaixesVenudes = 12,
    iiQuantVenuda = 13, iiCaixesDemanar = 14, iiRefProveidor = 15, iiQuantitat = 16, iiMarca = 17,
    iiQuantOrigen = 18, iiTipusIva = 19, iiDto = 20, iiPreu = 21, iiSerie = 22, iiCanal = 23, iiSeccio = 24,
    iiComissio = 25, iiBenefici = 26, iiBanc = 27, iiNumDoc = 28, iiNumAlb = 29, iiLinia = 30, iiPendent = 31,
    iiPart = 33, iiNumDoc2 = 34, iiUsuari = 35, iiUnitatsCaixa = 36, iiNumFabricacio = 37, iiImpostEspecial = 38,
    iiImportDivisa = 39, iiCanviDivisa = 40, iiPuntVerd = 41, iiConfig1 = 43, iiConfig2 = 44, iiConfig12 = 45,
    iiMagatzemE = 46, iiMagatzemS = 47, iiAdic1 = 48, iiAdic2 = 49, iiStStock = 50, iiNumPcl = 51, iiNumCli = 52,
    iiNumPro = 53, iiAtributs = 54, iiPartida = 55, iiContinuacio = 56, iiPreuGuardat = 57, iiSubratllat = 58,
};
inline constexpr int kdNumIdsImport = 59;

// One row of the import list: a cell per identifier, as display texts.
using tKDFilaImport = std::array<QString, kdNumIdsImport>;

// Grid column of each identifier (-1: not shown in this kind).
struct tVECL5ConfColumnesaReixa {
    std::array<int, kdNumIdsImport> Posicio{};
    int Columnes = 0;
};
// The column layout of a kind: parCaixes boxes in use, parMultiMagatzem several warehouses.
tVECL5ConfColumnesaReixa ConstrueixConfCol5(tVECLTipusFinestraInsert parTipus, tEstatCompraVenda parCostat,
                                            bool parCaixes, bool parMultiMagatzem);

// A document number as typed: the integer read from it (leading blanks, an optional sign, the
// leading digits; "0" when none); blank stays empty.
QString NormalitzaNumDocImport(const QString& parNumDoc);
// The series whose documents are listed: "A" for a blank series and for the ticket series "_".
QString SerieDocumentsAImportar(const QString& parSerie);
// The history search: a pattern without "*" is a prefix, "X*" a prefix, "*X" a part anywhere;
// "*" alone and any other use of "*" match nothing. Compared upper-cased.
bool CoincideixPatroCerca(const QString& parPatro, const QString& parValor);

// Document key of an origin row: channel and 6-digit number (the delivery-note number on C1, C2, P2).
QString ClauDocumentImport(const tKDFilaImport& parFila);

// --- Listing ----------------------------------------------------------------------------------------

struct tKDParametresImport {
    tVECLTipusFinestraInsert TipusFinestra = tfi_InsertaDocuments;
    tEstatCompraVenda Costat = eVenda;
    tTipusDocument Tipus = eFactura;  // of the target document
    QString Serie = QStringLiteral("A");  // of the target document
    QString NumDoc;                       // normalised; empty lists every pending document
    int Part = 0;                         // customer or supplier, without sign
    bool Caixes = false;                  // I_CAN_CAJ
    bool PreusEspecials = false;          // I_PREC_ESP: supplier references from KDAPE
    bool PreuAmbIva = false;              // sales prices shown with VAT added (tariff with VAT)
    tKDPercentatgesIVA Ivas{};
    int DecimalsQuantitat = 2;
    bool ImpostEspecial = false;          // "CER" levy lines are left out of the list
    bool PuntVerd = false;                // green-dot comment lines are left out of the list
    QStringList TextosPuntVerd;           // their description in each language
    // The target document, for the copied lines.
    QString NumeroDesti;                  // its own number (quotations and delivery notes)
    int Tarifa = 0;                       // party's tariff level (-1 on purchases)
    Money DtoGenDesti;                    // its general discount
    // What the line's two free values carry (TKDOpcionsEspecials1, 2 and 12 of the side).
    int Opcions1 = 0, Opcions2 = 0, Opcions12 = 0;
    bool Multilinia = false;              // I_MULTILIN: articles with description lines in KDDMM
    bool MultiMagatzem = false;           // I_MULTIALM
    bool ColumnaMagatzem = false;         // the target grid shows a warehouse column
    bool DesTiquet = false;               // the target's series is other than the ticket series "_"
};

// The statement of a kind with its bound values; an empty text when the kind has nothing to list
// (a template target).
struct tKDConsultaImport {
    QString SQL;
    QVariantMap Parametres;
};
tKDConsultaImport ConsultaImport(const tKDParametresImport& parP);

// Lists the rows of the kind on the company connection (history: also the previous fiscal year's
// when given) and appends them to parFiles. Throws on a database error.
void CarregaLiniesImport(tZ72DadesDeThread& parContext, const tKDParametresImport& parP, QList<tKDFilaImport>& parFiles);

// The user-field values of the listed origin documents, one entry per document (channel and
// L_NUM_DOC), by field name; empty when the lines table has no user fields.
struct tKDExtrasImport {
    QString Canal;
    qint64 NumDoc = 0, NumAlb = 0;
    QVariantMap Valors;
};
// The same listing, also collecting those values (once per origin document).
void CarregaLiniesImport(tZ72DadesDeThread& parContext, const tKDParametresImport& parP, QList<tKDFilaImport>& parFiles,
                         QList<tKDExtrasImport>* parExtras);

// The target document's user-field values take those of the selected rows' origin documents:
// on an invoice, a row per delivery note (keyed by the number its lines carry), else one row for
// the document; a row that already holds a value keeps it. True when a value was taken.
bool CopiaValorsCampsAfegits(const QList<tKDFilaImport>& parFiles, const QList<tKDExtrasImport>& parOrigens,
                             const tKDParametresImport& parP, QList<tKDFilaCampsExtra>& parDesti);

// Total (with VAT) of the rows of each origin document, by document key, with only the
// unselected rows when parNomesQueden (what stays in the origin after the import). Templates,
// quotations and purchase orders count 0: they carry no risk.
QMap<QString, Money> TotalsDocumentsImport(tZ72DadesDeThread& parContext, const tKDParametresImport& parP,
                                           const QList<tKDFilaImport>& parFiles, bool parNomesQueden);

// --- Selection ---------------------------------------------------------------------------------------

// The target document's header as the selection compares it.
struct tKDCapcaleraImport {
    Money DtoGen{}, DtoPP{};
    QString ForPago{};
    int Magatzem = 0, Banc = 0, Venedor = 0;
    bool Buit = true;            // the target has no line yet
    int Part = 0;                // the target's party
    std::array<bool, 5> IvasEnUs{};  // VAT bands the target's lines already use
    bool MultiMagatzemSenseColumna = false;
};

enum class tKDRefusImport { Cap, Pregunta, BandesIva };

// The target's header takes the row's conditions (the target has no line yet); true when a value
// changed.
bool AdoptaCapcaleraDeLinia(const tKDFilaImport& parFila, tKDCapcaleraImport& parCap, const tKDParametresImport& parP);
// The row takes the target's conditions; the change level (0 none, 1 payment or bank, 2 discounts
// or salesman, 3 with the warehouse as well). Rows of any channel but delivery notes ("C2", "P2")
// take the header's date (parData, "dd/MM/yyyy") when given.
int AplicaCapcaleraALinia(tKDFilaImport& parFila, const tKDCapcaleraImport& parCap, const tKDParametresImport& parP,
                          const QString& parData = {});

class tKDSeleccioImport {
public:
    tKDSeleccioImport(QList<tKDFilaImport>& parFiles, tKDParametresImport parP, tKDCapcaleraImport parCap)
        : fFiles(parFiles), fP(std::move(parP)), fCap(std::move(parCap)) {}
    // Answers a header difference (true: allow); without it every difference is allowed.
    std::function<bool(int parText)> OnPregunta;
    // The last refusal's message text id (40280), 0 when none was shown.
    int DarrerMissatge = 0;

    // First and last row (exclusive) of the row group, or of the document group, of parFila.
    std::pair<int, int> Grup(int parFila, bool parDocumentSencer) const;
    // Toggles the group; false when a check refused (nothing changed).
    bool CanviaSeleccio(int parFila, bool parDocumentSencer);
    bool ComprovaBandesIva(int parFila);
    // The header checks and the VAT bands, as selecting the row would run them.
    bool PotSeleccionar(int parFila);
    // Accepts or refuses a typed quantity for the row (lowering splits it); 0 or the refusal's
    // message text id (40276) in DarrerMissatge.
    bool ValidaQuantitat(int parFila, const QString& parText);
    bool Seleccionada(int parFila) const;

private:
    bool ComprovaCapcalera(int parFila);
    QList<tKDFilaImport>& fFiles;
    tKDParametresImport fP;
    tKDCapcaleraImport fCap;
};

// --- The company table of imported lines ---------------------------------------------------------

// The origin lines the imports of one window consumed, kept in the company database (table
// "KDLIM": every standard KDLIN field as it was before the import, the user fields of KDLIN as
// well, plus the user, the window and whether the line was deleted) from the import's transaction
// until the document is saved or abandoned.
class tKDTaulaImportades {
public:
    tKDTaulaImportades(tZ72DadesDeThread& parContext, QString parUsuari, QString parFinestra);
    // A window identifier of this workstation and process, different for every call.
    static QString NouIdFinestra();
    // Outside any transaction: creates the table when the company lacks it (the processes pass of
    // the lines table makes it with every company and on every upgrade; this serves a bare
    // connection), then gives it a column for each user field of KDLIN, of the same type; answers
    // as AsseguraCampsUsuari.
    static QStringList AsseguraTaula(tZ72DadesDeThread& parContext);
    // Outside any transaction: a user field of KDLIN the table lacks gets its column, and one
    // whose type changed since is made again (the values it held for pending lines are lost
    // with the change). User fields come and go with the company, so the window runs this before
    // its first import; nothing runs when the columns match. A column that cannot be made is left
    // out (its field is not kept) and named in the answer; empty when all went well.
    static QStringList AsseguraCampsUsuari(tZ72DadesDeThread& parContext);

    const QString& Usuari() const { return fUsuari; }
    const QString& Finestra() const { return fFinestra; }

    // An origin line an import consumes, and whether it deletes it (else it lowers it).
    struct LiniaOrigen {
        QString Canal, Serie;
        qint64 NumDoc = 0, Linia = 0;
        bool Esborrada = false;
    };
    // Inside a transaction: records each origin line as it stands now, before the import changes
    // it. A line an earlier import of this window recorded keeps what it had then (it only takes
    // the deleted mark). One prepared statement serves every line.
    void Registra(dal::Transaction& parT, const QList<LiniaOrigen>& parLinies);
    // Inside the save's transaction: the lines stay where they went.
    void Buida(dal::Transaction& parT);
    int Nombre();
    bool Buida() { return Nombre() == 0; }

    struct Document {
        QString Canal, Serie;
        qint64 Numero = 0;
        bool operator==(const Document&) const = default;
    };
    QList<Document> Documents();

    // Gives every line back in one transaction (deleted lines inserted again with their user-field
    // values, the others get their quantity, boxes, commission and profit back; levy lines
    // regenerated when asked). A user field recorded without a value (its column came after the
    // line was recorded) leaves the line's default. Failure: nothing changed, false and parError.
    bool Retorna(bool parRegeneraTaxes, bool parPagaImpost, QString& parError);

    // The windows of parUsuari on this workstation whose process is no longer running: their lines
    // are given back; returns the documents that got lines back (for the message).
    static QList<Document> RetornaOrfes(tZ72DadesDeThread& parContext, const QString& parUsuari, QString& parError);

    // Called before each statement of a give-back; a test throws to stand for a failing server.
    std::function<void(const QString& parPas)> OnPas;

private:
    tZ72DadesDeThread& fContext;
    QString fUsuari, fFinestra;
};

// --- Import of document lines --------------------------------------------------------------------

struct tKDResultatImport {
    bool Fet = false;
    QString Error;
    int Copiades = 0;               // target lines written
    int Esborrades = 0, Reduides = 0;  // origin lines consumed
    int Lots = 0;                   // statements of up to 100 rows sent
    Money CanviRisc;                // what the party's outstanding amount changes by
    bool CapcaleraCanviada = false; // the target's header took the first origin's conditions
    QList<int> LiniesDesti;         // the target rows written, in order
    // The target rows whose discounts or salesman the header changed (level 2 or 3): the
    // document window works their profit and commission out again.
    QList<int> RecalculaBeneficiComissio;
};

class tKDImportaLinies {
public:
    tKDImportaLinies(tZ72DadesDeThread& parContext, tKDTaulaImportades& parTaula, tKDParametresImport parP)
        : fContext(parContext), fTaula(parTaula), fP(std::move(parP)) {}
    // Retries of a batch that met a row locked by another workstation; then a clear error.
    int Reintents = 5;
    int SegonsEsperaBloqueig = 2;
    static constexpr int MidaLot = 100;
    // Runs before each batch ("DELETE" / "UPDATE", batch number from 1); a test throws.
    std::function<void(const QString& parPas, int parLot)> OnLot;
    // Target party pays the special levy (levy lines of the origins regenerated when given).
    std::optional<bool> RegeneraTaxes;  // nullopt: no levy regeneration

    // Whether the origin line of the row is left as it is.
    bool ConservaLiniaOrigen(const QList<tKDFilaImport>& parFiles, int parFila) const;
    // Merges the unselected split parts back into one row per origin line.
    static void FusionaPartsNoSeleccionades(QList<tKDFilaImport>& parFiles);

    // Consumes the selected rows' origin lines in one transaction and, once committed, appends
    // the selected rows to parDesti (its last blank row is filled and a new one appended per
    // line). Failure: nothing changed anywhere, Error says why.
    tKDResultatImport Importa(QList<tKDFilaImport>& parFiles, tKDLinies& parDesti);
    // The same with the target's header: when the target has no line the header takes the
    // first selected row's conditions (parCap changes), and every copied row takes the header's.
    tKDResultatImport Importa(QList<tKDFilaImport>& parFiles, tKDLinies& parDesti, tKDCapcaleraImport* parCap);

private:
    void CopiaFila(const tKDFilaImport& parFila, tKDLinies& parDesti, int parFilaDesti) const;
    tZ72DadesDeThread& fContext;
    tKDTaulaImportades& fTaula;
    tKDParametresImport fP;
};

}  // namespace kdvecl
