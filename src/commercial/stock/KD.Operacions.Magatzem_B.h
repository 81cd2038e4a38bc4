#pragma once
// Warehouse movements: adjustments, stock counts and transfers stored as KDLIN rows of channel
// "MA", series "A", one row per line with the header values repeated. The company database's stock
// procedure moves the stock when rows are inserted or deleted; this module numbers, reads, saves
// and deletes movements, translates between the grid's cells (one text per item) and the rows,
// and answers the warehouse processes (delete from a number on, an article's situation per
// warehouse, the articles that start a count, an article's cost breakdown). Every value that comes
// from outside reaches the engine bound.
#include "KD.Defs.Funcions.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace dal {
class Connection;
}

inline const QString CanalMoviment = QStringLiteral("MA");
inline const QString SerieMoviment = QStringLiteral("A");
inline constexpr qint64 LimitNumeroMoviment = 999999;

// What a grid column shows; the number is the item's place in the column layout.
enum tKDMovItem {
    itCodi = 0, itDescripcio, itRefProv, itNumFab, itConfig12, itFechDoc, itMagatzem, itCaixes, itConfig1,
    itConfig2, itBuida, itPartida, itDataPartida, itUbicacio, itExIni, itMagInicial, itMagFinal, itQuantitat,
    itPreu, itUsuari, itDescOrig, NumItemsMoviment
};
// The column of every item; -1 for an item not shown.
using tKDColumnesMoviment = std::array<int, NumItemsMoviment>;
// One line as the grid holds it: the cell text of every item (items without a column stay empty).
using tKDCellesMoviment = std::array<QString, NumItemsMoviment>;

// The table column an item stands for ("*MOV_..." for the virtual ones, empty for the place holder).
QString NomItemMoviment(int parItem);

// The purchases side's line-variable kinds as a movement uses them.
void AjustaOpcionsVariablesMoviment(TKDOpcionsEspecials12& par12, TKDOpcionsEspecials1& par1, TKDOpcionsEspecials2& par2);
void DonaOpcionsVariablesMoviment(TKDOpcionsEspecials12& par12, TKDOpcionsEspecials1& par1, TKDOpcionsEspecials2& par2,
                                  tZ72DadesDeThread* parThread);
tKDColumnesMoviment CalculaColumnesMoviment(bool parTraspas, TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1,
                                            TKDOpcionsEspecials2 par2);
// The item shown in a column (item 0 when none has it).
int DonaItemColumna(int parColumna, const tKDColumnesMoviment& parColumnes);
// Columns the layout has.
int NumColumnesMoviment(const tKDColumnesMoviment& parColumnes);

enum class tKDTipusMoviment { Regularitzacio, Existencia, Traspas };

// The company settings a movement's rows depend on.
struct tKDOpcionsMoviment {
    bool MultiMagatzem = false;
    bool Caixes = false;        // quantities kept in boxes
    bool Tracabilitat = false;  // lots
    bool NumerosSerie = false;
    int DecimalsQuantitat = 0;
    QString Usuari;              // who saves
    tKDColumnesMoviment Columnes{};
    // The open company's settings for a movement of that type (the user of the global state).
    static tKDOpcionsMoviment DeLEmpresa(tZ72DadesDeThread* parThread, bool parTraspas);
};

struct tKDMoviment {
    qint64 Numero = 0;
    QDate Data;
    tKDTipusMoviment Tipus = tKDTipusMoviment::Regularitzacio;
    int Magatzem = 0;            // header warehouse (a count compares against it)
    QString Usuari;              // who saved it last (read back)
    QList<tKDCellesMoviment> Linies;
};

enum class tKDResultatMoviment {
    Gravat,
    ClauRepetida,          // the number is taken
    ArticlesInexistents,   // some codes are no article (listed)
    LiniaRepetida,         // a count names one article, lot and warehouse twice
    SenseNumeros,          // no number is left
    Error,                 // the engine refused; nothing changed
};

struct tKDErrorMoviment {
    tKDResultatMoviment Resultat = tKDResultatMoviment::Gravat;
    QString Text;          // what to tell the user
    QStringList Articles;  // the missing articles
};

// The next free number (1 for the first); none when the limit is passed or the read failed.
std::optional<qint64> NumeroNouMoviment(dal::Connection& parConnexio, QString* parError = nullptr);

// Replaces the stored rows of parMoviment.Numero by its lines in one transaction (parSubstitueix
// false: a new movement, nothing is deleted, a taken number fails as ClauRepetida). A count stores
// counted minus the stock at the moment of saving, and its boxes once per article. The pending
// rows of the saving user for this movement (and for parNumeroPendents when it was renumbered)
// go in the same transaction. On failure everything is as it was.
tKDErrorMoviment GravaMoviment(dal::Connection& parConnexio, const tKDMoviment& parMoviment,
                               const tKDOpcionsMoviment& parOpcions, bool parSubstitueix,
                               qint64 parNumeroPendents = 0);
// A new movement: on a taken number the next free one is tried, at most three times; the number
// finally used is left in parMoviment.Numero.
tKDErrorMoviment GravaMovimentNou(dal::Connection& parConnexio, tKDMoviment& parMoviment,
                                  const tKDOpcionsMoviment& parOpcions);

// Articles created with the table's defaults for the codes given (those that exist are left).
// parCrea, when given, creates one missing article (with the file's predefined values); without
// it the article gets its code and description only.
bool CreaArticlesInexistents(dal::Connection& parConnexio, const QStringList& parCodis, QString* parError = nullptr,
                             const std::function<bool(const QString&)>& parCrea = {});

// The movement of that number with every item's cell filled, the display items included; none
// when it has no row.
std::optional<tKDMoviment> LlegeixMoviment(dal::Connection& parConnexio, qint64 parNumero,
                                           const tKDOpcionsMoviment& parOpcions);

enum class tKDMouMoviment { Primer, Anterior, Seguent, Ultim };
std::optional<qint64> MouMoviment(dal::Connection& parConnexio, qint64 parNumero, tKDMouMoviment parMoviment);

// Deletes the movement's rows in a transaction of its own; false with the reason (nothing deleted).
bool EsborraMoviment(dal::Connection& parConnexio, qint64 parNumero, QString* parError = nullptr);

// The logical lock's id of a movement being changed.
QString IdBloqueigMoviment(qint64 parNumero);

// Rows of channel "MA" from that number on (every series).
qint64 LiniesMovimentsDesDe(dal::Connection& parConnexio, qint64 parDesDe);
// Deletes them in one transaction. Refused, naming the holder and the movement, when another user
// holds the lock of one of them; the locks are held until the delete ends. False with the reason.
bool EsborraMovimentsDesDe(dal::Connection& parConnexio, qint64 parDesDe, QString* parError = nullptr);

// One line of an article's situation per warehouse.
struct tKDSituacioMagatzem {
    int Magatzem = 0;
    Money Sortides;      // exits of the year
    Money Existencies;
};
// Warehouse 0 (the article's totals less its numbered warehouses, left out when both are zero),
// then each numbered warehouse.
QList<tKDSituacioMagatzem> SituacioMagatzems(dal::Connection& parConnexio, const QString& parCodi);

// The articles that start a count.
struct tKDCriteriInsercio {
    QChar Ordre = u'C';          // 'C' by code, 'U' by location, 'S' by section
    QString Inicial, Final;      // limits (blank: open)
    int Magatzem = 0;            // header warehouse (multi-warehouse)
    // The user's condition over the articles, and over their lots when every lot is a line of its
    // own (blank: none). Read by the program's expression grammar, its literals bound.
    QString Condicio;
};
// The lowest and highest article code other than "0" (empty without articles).
void LimitsArticles(dal::Connection& parConnexio, QString& parMinim, QString& parMaxim);
// The tables the insert's condition may name: the articles, and their lots when every lot of an
// article is a line of its own ("KDART", or "KDART" and "KDPAR").
QStringList TaulesCondicioInsercio(const tKDOpcionsMoviment& parOpcions);
// Why the insert's condition is refused (naming the word), empty when it may be used.
QString ErrorCondicioInsercio(dal::Connection& parConnexio, const tKDCriteriInsercio& parCriteri,
                              const tKDOpcionsMoviment& parOpcions);
// One line per article with stock control in the range and meeting the condition, quantity 0 and
// the stock before. A refused condition gives no line and its reason.
QList<tKDCellesMoviment> ArticlesPerInserir(dal::Connection& parConnexio, const tKDCriteriInsercio& parCriteri,
                                             const tKDOpcionsMoviment& parOpcions, QString* parError = nullptr);

// The components of a composite article, one line each, quantities multiplied by parQuantitat.
QList<tKDCellesMoviment> DesglossaEscandall(dal::Connection& parConnexio, const QString& parCodi, Money parQuantitat,
                                            const tKDOpcionsMoviment& parOpcions, bool parTraspas, int parMagatzem);

// A quantity as the user reads it: the company's decimals, the local separator.
QString TextQuantitatMoviment(Money parQuantitat, int parDecimals);

// The property of the lines' clipboard format ("KDALIR Ver004") that carries an item's cell (empty:
// the item does not travel).
QString PropietatPortaretallsMoviment(int parItem);
// Whether a copied line carries the item: a transfer leaves its stock before behind, the other
// types their source and destination.
bool ItemACopiarMoviment(int parItem, bool parTraspas);

// How one cell of a movement's grid behaves: whether it opens an editor, whether it shows on the
// inactive background, whether its column shows, and its help context (0: none).
struct tKDPropietatsCellaMoviment {
    bool Editable = true;
    bool FonsInactiu = false;
    bool Visible = true;
    int Ajuda = 0;
};
// parLiniaBuida: the line has no code; parDescripcioOriginal: the article's own description (item
// 20) of the line; parPotCanviar: the user may modify and holds more than read access to the
// type's right (else the whole grid is read-only-coloured).
tKDPropietatsCellaMoviment PropietatsCellaMoviment(int parItem, bool parLiniaBuida, const QString& parDescripcioOriginal,
                                                   const tKDOpcionsMoviment& parOpcions, bool parTraspas,
                                                   bool parRecompte, bool parPotCanviar);
