#pragma once
#include "Z72.Util.Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <memory>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The article record's data beside its row in KDART: the satellite rows (descriptions, special
// prices, quantity scales, additional codes, manufacturing numbers, batches, stock per
// warehouse, additional sections), the copy of an article, the prices from its section's
// formulas and the stock summary and operations of the article. No windows here: the window's
// back end turns its grids into rows and calls these.
//
// Every saver runs on the connection given, in one transaction of that connection's default
// transaction, binds every value, and answers false with the reason in parError (when given)
// leaving every stored row as it was. Column names of the rows are checked against the table's
// dictionary entry before anything reaches the engine.

// The company options that switch the satellite data on ("S" in the settings table); all off
// without a connected company.
struct tKDOpcionsArticle {
    bool Idiomes = false;             // I_IDIOMAS
    bool Multilinia = false;          // I_MULTILIN
    bool Barems = false;              // I_ART_BAR
    bool CodisAddicionals = false;    // I_COD_ADI
    bool NumerosFabricacio = false;   // I_NUM_FAB
    bool Partides = false;            // I_TRAZABI
    bool MultiMagatzem = false;       // I_MULTIALM
    bool PreusEspecials = false;      // I_PREC_ESP
    bool SeccionsAddicionals = false; // I_SEC_ADI
    bool TallesColors = false;        // I_TALL_COL
    // Descriptions are kept in KDDMM (languages or multi-line on).
    bool Descripcions() const { return Idiomes || Multilinia; }
    static tKDOpcionsArticle Llegeix(tZ72DadesDeThread* parThread);
};

// The satellite tables kept as whole rows.
enum class tKDSatellit { Barems, CodisAddicionals, NumerosFabricacio, Partides };
// Table and article column of a satellite ("KDBAR", "B_CODIGO", ...).
QString TaulaSatellit(tKDSatellit parSatellit);
QString CampArticleSatellit(tKDSatellit parSatellit);

// One row of a satellite table: column name -> value (texts are read as the column's type).
using tKDFilaSatellit = QVariantMap;

// The rows of one article in key order.
QList<tKDFilaSatellit> CarregaFilesSatellit(dal::Connection& parConnexio, tKDSatellit parSatellit, const QString& parCodi);
// Replaces the article's rows by parFiles (empty rows are the caller's to leave out). Batches
// that were already stored keep the stock (Z_EXISTEN, Z_EX_INICI) the database holds, whatever
// the row says: other workstations post stock to them.
bool GravaFilesSatellit(dal::Connection& parConnexio, tKDSatellit parSatellit, const QString& parCodi,
                        const QList<tKDFilaSatellit>& parFiles, QString* parError = nullptr);

// A special-price row as the article window shows it.
struct tKDPreuEspecial {
    QString Tipus;    // "C" customer, "P" supplier, "G" customer group
    QString Numero;   // its number
    QString Nom;      // customer's or supplier's name, or the group's section name (read only)
    QString RefProv;  // the supplier's reference (a customer or group row shows the article's)
    QString Preu;     // price, as typed
    QString Dto;      // discount, as typed
};
QList<tKDPreuEspecial> CarregaPreusEspecials(dal::Connection& parConnexio, const QString& parCodi,
                                             const QString& parRefProvArticle);
// Rows whose kind is none of "C", "P", "G" are refused (nothing stored).
bool GravaPreusEspecials(dal::Connection& parConnexio, const QString& parCodi, const QList<tKDPreuEspecial>& parFiles,
                         QString* parError = nullptr);

// Additional sections A_SECA1..5: the first five non-blank values in order; the rest emptied.
bool GravaSeccionsAddicionals(dal::Connection& parConnexio, const QString& parCodi, const QStringList& parSeccions,
                              QString* parError = nullptr);

// KDDMM of an article: entry i holds line i+1, missing lines as empty entries.
QStringList CarregaDescripcions(dal::Connection& parConnexio, const QString& parCodi);
// Descriptions by language: entry r of parTextos is line r+1; blank entries are not stored.
bool GravaDescripcionsIdiomes(dal::Connection& parConnexio, const QString& parCodi, const QStringList& parTextos,
                              QString* parError = nullptr);
// Longest text a KDDMM line holds (K_DESCRIP).
int LongitudDescripcioLinia(tZ72DadesDeThread* parThread);
// The multi-line description: paragraph p is line p+1 (trailing blank paragraphs dropped). Runs
// in the caller's transaction (no commit here). A paragraph longer than a line holds is refused
// before anything is deleted: nothing is ever cut.
bool GravaParagrafsMultilinia(dal::Connection& parConnexio, const QString& parCodi, QStringList parParagrafs,
                              QString* parError = nullptr);

// Deletes every satellite row of the article (descriptions, special prices, scales, additional
// codes, manufacturing numbers, batches, warehouses) in the caller's transaction.
bool EsborraSatellitsArticle(dal::Connection& parConnexio, const QString& parCodi, QString* parError = nullptr);

// What deleting an article would lose (the window builds its question from these).
struct tKDAvisEsborrar {
    bool PreusEsp = false, Barems = false, Partides = false, CodisAdd = false, Multimagatzem = false, Existencia = false;
    bool AlgunAvis() const { return PreusEsp || Barems || Partides || CodisAdd || Multimagatzem || Existencia; }
};
tKDAvisEsborrar AvisosEsborrarArticle(dal::Connection& parConnexio, const tKDOpcionsArticle& parOpcions,
                                      const QString& parArticle);

// The copies made when an article is created from another (by reference): its descriptions
// (when kept) and, for a composite, its recipe lines, which then mark the new article
// composite. In the caller's transaction.
bool CopiaDadesArticle(dal::Connection& parConnexio, const tKDOpcionsArticle& parOpcions, const QString& parOrigen,
                       const QString& parNou, QString* parError = nullptr);

// The average cost an article keeps when its purchase price changes: untouched for an article
// with stock under stock control and an average cost already set.
bool MantePreuCostMitja(Money parCostMitja, Money parExistencies, const QString& parUbicacio);

// --- Prices from the section's formulas ---------------------------------------------------------
struct tKDPreusFormula {
    // In: which prices to compute; out: which ones a formula gave.
    bool PC = false, PV1 = false, PV2 = false, PV3 = false;
    Money ResultatPC, ResultatPV1, ResultatPV2, ResultatPV3;
};
// Evaluates the formulas of the article's section (S_FOR_PC, S_FOR_PV1..3) on the article's row,
// with the values typed in parCache (KDART column -> text; empty: the stored row) standing in for
// the stored ones. With parGravar the computed prices are stored in the article. A formula that
// does not compile or gives no number is an error naming the section and the formula: false,
// nothing stored; so is a failed store.
bool CalculaPreusFormules(tZ72DadesDeThread* parThread, const QString& parCodi, const QVariantMap& parCache,
                          bool parGravar, tKDPreusFormula& parPreus, QString* parError = nullptr);

// --- Stock summary and operations -----------------------------------------------------------------
// The 29 stock columns of KDART in their fixed order.
const QStringList& CampsStockArticle();
using tKDValorsStock = std::array<Money, 29>;
// The stock columns of one article, or with parGlobal of every size/colour variant of its base
// code summed (codes "base %", the base alone not included); zeros without that row or with a
// closed connection.
tKDValorsStock ValorsStockArticle(dal::Connection& parConnexio, const QString& parCodi, bool parGlobal);
// The LIKE pattern of the variants of a code: its base up to the first blank, a blank, "%";
// "%", "_" and "!" of the base escaped with "!" (the statement adds ESCAPE '!').
QString PatroVariantsArticle(const QString& parCodi);
// A LIKE pattern for a text matched literally (same escape).
QString EscapaLike(const QString& parText);

// The statements of the operations grid (every document line of the article but transfers that
// leave a warehouse) and of the transfers grid, for the engine of parThread.
QString SQLOperacionsArticle(tZ72DadesDeThread* parThread, const QString& parCodi);
QString SQLTraspassosArticle(tZ72DadesDeThread* parThread, const QString& parCodi);

// Which fiscal year the operations grids of an article read: the current one (0 years back), the
// previous one (the context's previous-year connection) or an older one, opened on a connection
// of its own; and whether a year older than the one shown exists.
class tKDAnysOperacions {
public:
    explicit tKDAnysOperacions(tZ72DadesDeThread* parThread);
    ~tKDAnysOperacions();

    // Called when the tables open: notes whether the previous year is connected and whether it
    // holds lines of the article; back to the current year.
    void InicialitzaDadesAnyAnterior(const QString& parCodiArticle);
    // Moving forward marks the year just left as existing (no probe needed).
    void SetNumAnysEnreraOperacions(int parValor);
    int NumAnysEnreraOperacions() const { return fNumAnysEnreraOperacions; }
    bool HiHaAnyMesAnt() const { return fHiHaAnyMesAnt; }
    bool HiHaAnyAnt() const { return fHiHaAnyAnt; }
    bool HiHaOperacionsAnyAnt() const { return fHiHaOperacionsAnyAnt; }
    // The connection of the year shown (probing the year before it first when not known);
    // nullptr with the reason when that year's database cannot be opened.
    dal::Connection* ConnexioAnyMostrat(QString* parError = nullptr);
    // Probes the company's database of parAny - 1.
    void ComprovaAnyMesAnterior(int parAny, const QString& parEmpresa);

    dal::Connection& Connexio_ANT() { return *fConnexio_ANT; }
    dal::Connection& Connexio_MESANT() { return *fConnexio_MESANT; }

private:
    tZ72DadesDeThread* fThread;
    bool fHiHaAnyAnt = false;
    bool fHiHaOperacionsAnyAnt = false;
    bool fHiHaAnyMesAnt = false;
    int fNumAnysEnreraOperacions = 0;
    std::unique_ptr<dal::Connection> fConnexio_ANT;
    std::unique_ptr<dal::Connection> fConnexio_MESANT;
};
