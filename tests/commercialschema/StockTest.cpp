// The running totals that a company database keeps itself: writes to document lines (KDLIN),
// pending stock movements (KDMOV), ticket lines (KDTIK) and invoice headers (KDFAC) move the
// stock of articles, warehouses and batches, the average cost and the yearly totals of customers
// and suppliers. One table of cases, run on a real company database of each engine: every case
// starts from the same base data, writes its rows, and lists every total that then differs from
// the base; taking its rows away again must bring the totals back.
#include "EmpresaProva.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QRegularExpression>

#include <map>
#include <string>
#include <vector>

using empresaprova::EmpresaProva;

namespace {

// Its year is the I_EJERCIC that Opcions() sets, and its month explains why the cases expect
// changes in A_SAL_M03 and A_ENT_M03.
const QDate kData(2026, 3, 15);         // in the company's fiscal year, month 3
const QDate kAnyAnterior(2025, 12, 20);  // before it

// Gives a Money built from text, so a fraction such as 1.8 reaches the database without passing
// through a binary double.
QVariant D(const char* text) { return QVariant::fromValue(TextAMonedaAmbPunt(QString::fromLatin1(text))); }

// One write to a table with stock triggers. A row is told apart within a case by one column:
// L_LINEA (KDLIN), O_NUM_DOC (KDMOV), T_LINEA (KDTIK), F_NUM_FAC (KDFAC).
struct Escriptura {
    // Decides which statement Escriu() builds: INSERT uses the defaults, UPDATE just the given
    // columns, and DELETE no values at all.
    enum Tipus { Insereix, Modifica, Esborra } tipus;
    const char* taula;
    // Value of the table's row column. It needs to be unique only within a case and table, since
    // the rows are deleted before the next case.
    int fila;
    QVariantMap valors;  // insert: over the table's defaults below; update: the columns changed
};

// Shorthands that keep the case table readable. The table name is not checked here; Escriu() fails
// on one it has no defaults for.
Escriptura Ins(const char* taula, int fila, const QVariantMap& valors) { return {Escriptura::Insereix, taula, fila, valors}; }
Escriptura Mod(const char* taula, int fila, const QVariantMap& valors) { return {Escriptura::Modifica, taula, fila, valors}; }
Escriptura Esb(const char* taula, int fila) { return {Escriptura::Esborra, taula, fila, {}}; }

// The test sets opcions, runs escriptures, compares the outcome with canvis and then deletes the
// rows. canvis is complete: a total that moves without being listed fails the case, just like a
// listed one that does not move.
struct CasStock {
    const char* descripcio;
    QVariantMap opcions;                // KDINI columns for this case, over the base settings
    // Run in this order, so a later write can change or delete an earlier row. Worked example, P2
    // with 10 units at 2 less 10%: the net price is 1.8, and 10 at 1.5 plus 10 at 1.8 make 33 over
    // 20 units, an average cost of 1.65. In the OS case 10 units with a discount of 10 count as 11
    // pending, and 2 units with 50 take 3 out of stock.
    std::vector<Escriptura> escriptures;
    // Every total that differs from the base afterwards, as "row.COLUMN=value": an article
    // ("A1.A_EXISTEN"), its stock in a warehouse ("A1/2.Y_EXISTEN") or batch ("A1/L1.Z_EXISTEN"),
    // a customer ("CLI1.C_FAC_ANUA") or supplier ("PRO1.P_COMP_ANU"). A row not there reads as 0.
    std::vector<const char*> canvis;
    // Deleting the case's rows restores every total but the average cost (false where a total is
    // clamped on the way, so the way back does not meet it).
    bool reversible = true;
};

// Base data: articles A1 (10 in stock at cost 1.5), A2 (none, no cost), N0 and N1 (located at
// "00000" and "00 00": no stock kept); customers 1, 3 (nothing invoiced) and 2 (near the bound);
// supplier 1. Fiscal year 2026, 3 decimals of quantity and 4 of price, no boxes, no batches.
const CasStock kCasos[] = {
    {"C2 delivery-note line takes stock out; its boxes and batch count for nothing while the company keeps neither",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C2"}, {"L_CANTIDAD", 5}, {"L_ADIC1", "2"}, {"L_ADIC2", "L9"}})},
     {"A1.A_EXISTEN=5", "A1.A_SAL_ANU=5", "A1.A_SAL_M03=5"}},
    {"C3 invoice line takes stock out",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C3"}, {"L_CANTIDAD", D("2.5")}})},
     {"A1.A_EXISTEN=7.5", "A1.A_SAL_ANU=2.5", "A1.A_SAL_M03=2.5"}},
    {"C@, C0 and P0 lines move nothing",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C@"}, {"L_CANTIDAD", 5}}), Ins("KDLIN", 2, {{"L_CANAL", "C0"}, {"L_CANTIDAD", 5}}),
      Ins("KDLIN", 3, {{"L_CANAL", "P0"}, {"L_CANTIDAD", 5}, {"L_P_UNIT", 9}})},
     {}},
    {"C1 order line counts a pending exit, P1 a pending entry",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C1"}, {"L_CANTIDAD", 4}}), Ins("KDLIN", 2, {{"L_CANAL", "P1"}, {"L_CANTIDAD", 3}})},
     {"A1.A_SAL_PEND=4", "A1.A_ENT_PEND=3"}},
    {"P2 line puts stock in and averages the cost with its net price",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "P2"}, {"L_CANTIDAD", 10}, {"L_P_UNIT", 2}, {"L_DTO", 10}})},
     {"A1.A_EXISTEN=20", "A1.A_ENT_ANU=10", "A1.A_ENT_M03=10", "A1.A_P_C_PROM=1.65"}},
    {"P3 line on an article without stock takes its price after the general discount as the cost",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "P3"}, {"L_CODIGO", "A2"}, {"L_CANTIDAD", 4}, {"L_P_UNIT", 3}, {"L_DTO_GEN", 50}})},
     {"A2.A_EXISTEN=4", "A2.A_ENT_ANU=4", "A2.A_ENT_M03=4", "A2.A_P_C_PROM=1.5"}},
    {"C4 and C5 move stock only in state 1",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C4"}, {"L_CANTIDAD", 1}}), Ins("KDLIN", 2, {{"L_CANAL", "C5"}, {"L_CANTIDAD", 2}}),
      Ins("KDLIN", 3, {{"L_CANAL", "C4"}, {"L_CANTIDAD", 7}, {"L_ST_STOCK", 0}}),
      Ins("KDLIN", 4, {{"L_CANAL", "C5"}, {"L_CANTIDAD", 7}, {"L_ST_STOCK", 2}})},
     {"A1.A_EXISTEN=7", "A1.A_SAL_ANU=3", "A1.A_SAL_M03=3"}},
    {"OS counts a pending exit in state 4 and takes stock out in state 1, its discount acting as a surcharge",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "OS"}, {"L_CANTIDAD", 10}, {"L_DTO", 10}, {"L_ST_STOCK", 4}}),
      Ins("KDLIN", 2, {{"L_CANAL", "OS"}, {"L_CANTIDAD", 2}, {"L_DTO", 50}})},
     {"A1.A_SAL_PEND=11", "A1.A_EXISTEN=7", "A1.A_SAL_ANU=3", "A1.A_SAL_M03=3"}},
    {"OC counts a pending entry in state 2, puts stock in in state 1 and averages the cost with VAT type 9",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "OC"}, {"L_CANTIDAD", 3}, {"L_ST_STOCK", 2}, {"L_P_UNIT", 7}}),
      Ins("KDLIN", 2, {{"L_CANAL", "OC"}, {"L_CANTIDAD", 10}, {"L_TIPO_IVA", 9}, {"L_P_UNIT", D("1.8")}, {"L_DTO", 50}})},
     {"A1.A_ENT_PEND=3", "A1.A_EXISTEN=20", "A1.A_ENT_ANU=10", "A1.A_ENT_M03=10", "A1.A_P_C_PROM=1.65"}},
    {"MA without outgoing warehouse regularises the stock and its warehouse",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "MA"}, {"L_CANTIDAD", -3}, {"L_ALMACEN_E", 1}})},
     {"A1.A_EXISTEN=7", "A1.A_SAL_REG=-3", "A1/1.Y_EXISTEN=-3"}},
    {"MA with an outgoing warehouse moves the quantity between warehouses only",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "MA"}, {"L_CANTIDAD", 4}, {"L_ALMACEN_E", 2}, {"L_ALMACEN_S", 1}})},
     {"A1/2.Y_EXISTEN=4", "A1/1.Y_EXISTEN=-4"}},
    {"Sales take stock from their outgoing warehouse, purchases put it in their incoming one",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C2"}, {"L_CANTIDAD", 5}, {"L_ALMACEN_S", 1}}),
      Ins("KDLIN", 2, {{"L_CANAL", "P2"}, {"L_CANTIDAD", 6}, {"L_ALMACEN_E", 2}, {"L_P_UNIT", 2}})},
     {"A1.A_EXISTEN=11", "A1.A_SAL_ANU=5", "A1.A_SAL_M03=5", "A1.A_ENT_ANU=6", "A1.A_ENT_M03=6",
      "A1.A_P_C_PROM=1.7727", "A1/1.Y_EXISTEN=-5", "A1/1.Y_SAL_ANU=5", "A1/2.Y_EXISTEN=6", "A1/2.Y_ENT_ANU=6"}},
    {"Boxes count when the company counts them; \"--\" is taken off and a text that is no number is 0 boxes",
     {{"I_CAN_CAJ", "S"}},
     {Ins("KDLIN", 1, {{"L_CANAL", "C2"}, {"L_CANTIDAD", 5}, {"L_ADIC1", "2"}}),
      Ins("KDLIN", 2, {{"L_CANAL", "P2"}, {"L_CODIGO", "A2"}, {"L_CANTIDAD", 1}, {"L_ADIC1", "--3"}}),
      Ins("KDLIN", 3, {{"L_CANAL", "C3"}, {"L_CODIGO", "A2"}, {"L_CANTIDAD", 1}, {"L_ADIC1", "x"}})},
     {"A1.A_EXISTEN=5", "A1.A_SAL_ANU=5", "A1.A_SAL_M03=5", "A1.A_CAJ_EXI=-2", "A1.A_CAJ_SAL=2",
      "A2.A_CAJ_EXI=3", "A2.A_CAJ_ENT=3", "A2.A_ENT_ANU=1", "A2.A_ENT_M03=1", "A2.A_SAL_ANU=1", "A2.A_SAL_M03=1"}},
    {"A negative box count is taken back through the \"--\" prefix",
     {{"I_CAN_CAJ", "S"}},
     {Ins("KDLIN", 1, {{"L_CANAL", "C2"}, {"L_CANTIDAD", -1}, {"L_ADIC1", "-2"}}),
      Ins("KDLIN", 2, {{"L_CANAL", "C2"}, {"L_CANTIDAD", 1}, {"L_ADIC1", "1"}}), Esb("KDLIN", 2)},
     {"A1.A_EXISTEN=11", "A1.A_SAL_ANU=-1", "A1.A_SAL_M03=-1", "A1.A_CAJ_EXI=2", "A1.A_CAJ_SAL=-2"}},
    {"Batches are kept when traced: a purchase dates a new batch, a sale of an unknown batch leaves it undated",
     {{"I_TRAZABI", "S"}},
     {Ins("KDLIN", 1, {{"L_CANAL", "P2"}, {"L_CODIGO", "A2"}, {"L_CANTIDAD", 8}, {"L_ADIC2", "L1"}}),
      Ins("KDLIN", 2, {{"L_CANAL", "C2"}, {"L_CODIGO", "A2"}, {"L_CANTIDAD", 3}, {"L_ADIC2", "L1"}}),
      Ins("KDLIN", 3, {{"L_CANAL", "C2"}, {"L_CODIGO", "A2"}, {"L_CANTIDAD", 1}, {"L_ADIC2", "L2"}})},
     {"A2.A_EXISTEN=4", "A2.A_ENT_ANU=8", "A2.A_ENT_M03=8", "A2.A_SAL_ANU=4", "A2.A_SAL_M03=4",
      "A2/L1.Z_EXISTEN=5", "A2/L1.Z_FECHA=2026-03-15", "A2/L2.Z_EXISTEN=-1"}},
    {"Articles located at \"00000\" or \"00 00\" keep movements of the year and warehouses, not stock or batches",
     {{"I_TRAZABI", "S"}, {"I_CAN_CAJ", "S"}},
     {Ins("KDLIN", 1, {{"L_CANAL", "C2"}, {"L_CODIGO", "N0"}, {"L_CANTIDAD", 5}, {"L_ADIC2", "L1"}, {"L_ADIC1", "1"}}),
      Ins("KDLIN", 2, {{"L_CANAL", "P2"}, {"L_CODIGO", "N1"}, {"L_CANTIDAD", 3}, {"L_P_UNIT", 4}}),
      Ins("KDLIN", 3, {{"L_CANAL", "C2"}, {"L_CODIGO", "N0"}, {"L_CANTIDAD", 1}, {"L_ALMACEN_S", 1}}),
      Ins("KDLIN", 4, {{"L_CANAL", "MA"}, {"L_CODIGO", "N1"}, {"L_CANTIDAD", 2}})},
     {"N0.A_SAL_ANU=6", "N0.A_SAL_M03=6", "N0.A_CAJ_SAL=1", "N1.A_ENT_ANU=3", "N1.A_ENT_M03=3",
      "N0/1.Y_EXISTEN=-1", "N0/1.Y_SAL_ANU=1"}},
    {"Lines dated before the fiscal year move nothing but pending quantities",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C2"}, {"L_CANTIDAD", 5}, {"L_FECH_DOC", kAnyAnterior}, {"L_ALMACEN_S", 1}}),
      Ins("KDLIN", 2, {{"L_CANAL", "P2"}, {"L_CANTIDAD", 5}, {"L_FECH_DOC", kAnyAnterior}, {"L_P_UNIT", 9}}),
      Ins("KDLIN", 3, {{"L_CANAL", "C1"}, {"L_CANTIDAD", 4}, {"L_FECH_DOC", kAnyAnterior}}),
      Ins("KDLIN", 4, {{"L_CANAL", "P1"}, {"L_CANTIDAD", 2}, {"L_FECH_DOC", kAnyAnterior}})},
     {"A1.A_SAL_PEND=4", "A1.A_ENT_PEND=2"}},
    {"Updating the quantity takes the old one back and applies the new one",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C2"}, {"L_CANTIDAD", 5}}), Mod("KDLIN", 1, {{"L_CANTIDAD", 3}})},
     {"A1.A_EXISTEN=7", "A1.A_SAL_ANU=3", "A1.A_SAL_M03=3"}},
    {"Updating the date moves the month",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C2"}, {"L_CANTIDAD", 5}}), Mod("KDLIN", 1, {{"L_FECH_DOC", QDate(2026, 7, 1)}})},
     {"A1.A_EXISTEN=5", "A1.A_SAL_ANU=5", "A1.A_SAL_M07=5"}},
    {"Deleting a line takes its effect back",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C2"}, {"L_CANTIDAD", 5}, {"L_ALMACEN_S", 1}}), Esb("KDLIN", 1)},
     {}},
    {"Changing a line's article moves its stock from the old article to the new one",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C2"}, {"L_CANTIDAD", 5}}), Mod("KDLIN", 1, {{"L_CODIGO", "A2"}})},
     {"A2.A_EXISTEN=-5", "A2.A_SAL_ANU=5", "A2.A_SAL_M03=5"}},
    {"Changing a purchase line's article moves its weight in the average cost too",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "P2"}, {"L_CANTIDAD", 10}, {"L_P_UNIT", 2}, {"L_DTO", 10}}),
      Mod("KDLIN", 1, {{"L_CODIGO", "A2"}})},
     {"A2.A_EXISTEN=10", "A2.A_ENT_ANU=10", "A2.A_ENT_M03=10", "A2.A_P_C_PROM=1.8"}},
    {"Changing a line's warehouse moves its stock between warehouses",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C2"}, {"L_CANTIDAD", 5}, {"L_ALMACEN_S", 1}}), Mod("KDLIN", 1, {{"L_ALMACEN_S", 2}})},
     {"A1.A_EXISTEN=5", "A1.A_SAL_ANU=5", "A1.A_SAL_M03=5", "A1/2.Y_EXISTEN=-5", "A1/2.Y_SAL_ANU=5"}},
    {"Changing a line's batch moves its stock between batches",
     {{"I_TRAZABI", "S"}},
     {Ins("KDLIN", 1, {{"L_CANAL", "C2"}, {"L_CANTIDAD", 2}, {"L_ADIC2", "L1"}}), Mod("KDLIN", 1, {{"L_ADIC2", "L2"}})},
     {"A1.A_EXISTEN=8", "A1.A_SAL_ANU=2", "A1.A_SAL_M03=2", "A1/L2.Z_EXISTEN=-2"}},
    {"Changing a line's channel from order to delivery note turns the pending exit into an exit",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "C1"}, {"L_CANTIDAD", 4}}), Mod("KDLIN", 1, {{"L_CANAL", "C2"}})},
     {"A1.A_EXISTEN=6", "A1.A_SAL_ANU=4", "A1.A_SAL_M03=4"}},
    {"Pending entries never go below 0",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "P1"}, {"L_CANTIDAD", 5}}), Ins("KDLIN", 2, {{"L_CANAL", "P1"}, {"L_CANTIDAD", -4}}),
      Esb("KDLIN", 1)},
     {},
     false},
    {"A purchase that brings the stock exactly to 0 sets the cost to its net price",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "P2"}, {"L_CANTIDAD", -10}, {"L_P_UNIT", 3}})},
     {"A1.A_EXISTEN=0", "A1.A_ENT_ANU=-10", "A1.A_ENT_M03=-10", "A1.A_P_C_PROM=3"}},
    {"A purchase of quantity 0 with a price weighs once in the cost, and its deletion takes that back",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "P2"}, {"L_CANTIDAD", 0}, {"L_P_UNIT", D("4.5")}, {"L_DTO_GEN", 50}}),
      Ins("KDLIN", 2, {{"L_CANAL", "P2"}, {"L_CANTIDAD", 0}, {"L_P_UNIT", 8}}), Esb("KDLIN", 2)},
     {"A1.A_P_C_PROM=1.95"}},
    {"A line discount of 99 counts as 100 in the cost",
     {},
     {Ins("KDLIN", 1, {{"L_CANAL", "P2"}, {"L_CANTIDAD", 10}, {"L_P_UNIT", 10}, {"L_DTO", 99}})},
     {"A1.A_EXISTEN=20", "A1.A_ENT_ANU=10", "A1.A_ENT_M03=10", "A1.A_P_C_PROM=0.75"}},
    {"Pending movements: a sale leaves its outgoing warehouse, a purchase reaches its incoming one",
     {},
     {Ins("KDMOV", 1, {{"O_CANAL", "C2"}, {"O_CANTIDAD", 5}, {"O_ALMACEN_S", 1}}),
      Ins("KDMOV", 2, {{"O_CANAL", "P2"}, {"O_CANTIDAD", 3}, {"O_ALMACEN_E", 2}}),
      Ins("KDMOV", 3, {{"O_CANAL", "C2"}, {"O_CANTIDAD", 1}, {"O_ALMACEN_E", 3}, {"O_ALMACEN_S", 4}})},
     {"A1.A_EXISTEN=7", "A1.A_SAL_ANU=6", "A1.A_SAL_M03=6", "A1.A_ENT_ANU=3", "A1.A_ENT_M03=3",
      "A1/1.Y_EXISTEN=-5", "A1/1.Y_SAL_ANU=5", "A1/2.Y_EXISTEN=3", "A1/2.Y_ENT_ANU=3",
      "A1/3.Y_EXISTEN=1", "A1/3.Y_ENT_ANU=1", "A1/4.Y_EXISTEN=-1", "A1/4.Y_SAL_ANU=1"}},
    {"Pending warehouse transfers: each half moves its own warehouse, the outgoing warehouse is ignored",
     {},
     {Ins("KDMOV", 1, {{"O_CANAL", "MA"}, {"O_CANTIDAD", -4}, {"O_ALMACEN_E", 1}}),
      Ins("KDMOV", 2, {{"O_CANAL", "MA"}, {"O_CANTIDAD", 4}, {"O_ALMACEN_E", 2}}),
      Ins("KDMOV", 3, {{"O_CANAL", "MA"}, {"O_CANTIDAD", 2}, {"O_ALMACEN_E", 3}, {"O_ALMACEN_S", 4}})},
     {"A1.A_EXISTEN=12", "A1.A_SAL_REG=2", "A1/1.Y_EXISTEN=-4", "A1/2.Y_EXISTEN=4", "A1/3.Y_EXISTEN=2"}},
    {"Pending movements carry boxes, and an update takes the old row back",
     {{"I_CAN_CAJ", "S"}},
     {Ins("KDMOV", 1, {{"O_CANAL", "C2"}, {"O_CANTIDAD", 5}, {"O_CAJAS", 2}}),
      Mod("KDMOV", 1, {{"O_CANTIDAD", 7}, {"O_CAJAS", 3}})},
     {"A1.A_EXISTEN=3", "A1.A_SAL_ANU=7", "A1.A_SAL_M03=7", "A1.A_CAJ_EXI=-3", "A1.A_CAJ_SAL=3"}},
    {"Pending movements of states 4 and 2 count as pending, and a changed article moves them",
     {},
     {Ins("KDMOV", 1, {{"O_CANAL", "OS"}, {"O_CANTIDAD", 2}, {"O_ST_STOCK", 4}}),
      Ins("KDMOV", 2, {{"O_CANAL", "OC"}, {"O_CANTIDAD", 3}, {"O_ST_STOCK", 2}}),
      Mod("KDMOV", 2, {{"O_CODIGO", "A2"}})},
     {"A1.A_SAL_PEND=2", "A2.A_ENT_PEND=3"}},
    {"A ticket line moves stock as a sale until it is marked accumulated",
     {},
     {Ins("KDTIK", 1, {{"T_CANTIDAD", 2}}), Ins("KDTIK", 2, {{"T_CANTIDAD", 3}}),
      Mod("KDTIK", 2, {{"T_ACUMULAD", "S"}})},
     {"A1.A_EXISTEN=8", "A1.A_SAL_ANU=2", "A1.A_SAL_M03=2"}},
    {"A ticket line without a mark moves nothing; one already accumulated neither",
     {},
     {Ins("KDTIK", 1, {{"T_CANTIDAD", 2}, {"T_ACUMULAD", QVariant()}}),
      Ins("KDTIK", 2, {{"T_CANTIDAD", 3}, {"T_ACUMULAD", "S"}})},
     {}},
    {"Changing a ticket line's article moves its stock to the new article",
     {},
     {Ins("KDTIK", 1, {{"T_CANTIDAD", 2}}), Mod("KDTIK", 1, {{"T_CODIGO", "A2"}})},
     {"A2.A_EXISTEN=-2", "A2.A_SAL_ANU=2", "A2.A_SAL_M03=2"}},
    {"A sales invoice adds its bases and profit to its customer; an update replaces them",
     {},
     {Ins("KDFAC", 1, {{"F_B_IMPO1", 60}, {"F_B_IMPO2", 30}, {"F_B_IMPO3", 10}, {"F_IMP_BEN", D("25.5")}}),
      Mod("KDFAC", 1, {{"F_B_IMPO1", 50}, {"F_B_IMPO2", 20}})},
     {"CLI1.C_FAC_ANUA=80", "CLI1.C_BENEFI=25.5"}},
    {"A purchase invoice adds its bases to its supplier; a credit note takes from its customer",
     {},
     {Ins("KDFAC", 1, {{"F_CANAL", "P"}, {"F_NUM_CLI", QVariant()}, {"F_NUM_PRO", 1}, {"F_B_IMPO1", 40}, {"F_IMP_BEN", 9}}),
      Ins("KDFAC", 2, {{"F_B_IMPO1", -20}, {"F_IMP_BEN", -5}})},
     {"PRO1.P_COMP_ANU=40", "CLI1.C_FAC_ANUA=-20", "CLI1.C_BENEFI=-5"}},
    {"An invoice moved to another customer moves its amounts",
     {},
     {Ins("KDFAC", 1, {{"F_B_IMPO1", 100}, {"F_IMP_BEN", 10}}), Mod("KDFAC", 1, {{"F_NUM_CLI", 3}})},
     {"CLI3.C_FAC_ANUA=100", "CLI3.C_BENEFI=10"}},
    {"A customer's invoiced total stops at its upper bound",
     {},
     {Ins("KDFAC", 1, {{"F_NUM_CLI", 2}, {"F_B_IMPO1", 5}})},
     {"CLI2.C_FAC_ANUA=9999999999.99"},
     false},
};

// Columns of the base data that the cases read back.
QStringList ColumnesArticle()
{
    // One list serves both RestauraBase(), which sets these columns to 0, and Llegeix(), which
    // reads them, so a column added here is reset and compared at once.
    QStringList c = {QStringLiteral("A_EXISTEN"), QStringLiteral("A_CAJ_EXI"), QStringLiteral("A_SAL_ANU"),
                     QStringLiteral("A_ENT_ANU"), QStringLiteral("A_CAJ_SAL"), QStringLiteral("A_CAJ_ENT"),
                     QStringLiteral("A_SAL_PEND"), QStringLiteral("A_ENT_PEND"), QStringLiteral("A_SAL_REG"),
                     QStringLiteral("A_P_C_PROM")};
    for (int mes = 1; mes <= 12; ++mes) {
        // The month is padded to two digits, as in A_SAL_M03 for March.
        c << QStringLiteral("A_SAL_M%1").arg(mes, 2, 10, QLatin1Char('0'));
        c << QStringLiteral("A_ENT_M%1").arg(mes, 2, 10, QLatin1Char('0'));
    }
    return c;
}

const QRegularExpression& EsNumero()
{
    // Compiled once and shared. It accepts "10" and "-2.5" but not "2026-03-15", so dates written
    // in the cases stay text instead of being taken for numbers.
    static const QRegularExpression re(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return re;
}

// A value read or expected, as one text: numbers without trailing zeros, dates ISO, null "null".
QString Normalitza(const QVariant& v)
{
    // Comes first so that a null stays distinct from 0 and from an empty text, to which toString()
    // would reduce it.
    if (!v.isValid() || EsVariantNull(v))
        return QStringLiteral("null");
    if (v.metaType() == QMetaType::fromType<Money>())
        return MonedaATextAmbPunt(v.value<Money>());
    // ISO is also the form in which the cases write dates, as in "A2/L1.Z_FECHA=2026-03-15".
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    QString text = v.toString().trimmed();
    // Engines may return one number as "10" or "10.000". Passing both through Money gives one
    // text, and since the expected values take the same way, plain text comparison is enough.
    if (EsNumero().match(text).hasMatch())
        return MonedaATextAmbPunt(TextAMonedaAmbPunt(text));
    return text;
}

using Estat = std::map<std::string, std::string>;

// What a key reads when its row is not there.
std::string Absent(const std::string& clau)
{
    // The length is tested first because size() is unsigned and subtracting 7 from a shorter key
    // would wrap around. For "A2/L2.Z_FECHA" the answer is "null", so a batch created without a
    // date is no change in that column.
    return clau.size() >= 7 && clau.compare(clau.size() - 7, 7, "Z_FECHA") == 0 ? "null" : "0";
}

}  // namespace

// The fixture's company with the base data of the cases. Everything a case writes is plain SQL
// with bound values, so the same rows run on every engine the fixture creates.
class StockEmpresa : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure inside the base SetUp() returns only from that function, so it
        // has to be asked for here before the first statement runs.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Records 0 that ticket lines refer to, and the masters of the cases.
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (0)"));
        Executa(QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"));
        // The rows need only their key here, as RestauraBase() sets the totals and locations that
        // the cases depend on.
        for (const char* codi : {"A1", "A2", "N0", "N1"})
            Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO) VALUES (:C)"), {{QStringLiteral("C"), QString::fromLatin1(codi)}});
        for (int client : {1, 2, 3})
            Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO) VALUES (:N)"), {{QStringLiteral("N"), client}});
        Executa(QStringLiteral("INSERT INTO KDPRO (P_NUMERO) VALUES (1)"));
        RestauraBase();
        // Taken after RestauraBase(), so the snapshot is exactly the state to which each case
        // returns.
        base = Llegeix();
    }

    // The settings and totals every case starts from; warehouse and batch rows gone.
    void RestauraBase()
    {
        // Call this once the document rows are gone. Deleting them afterwards would take their
        // amounts from the totals just restored. The warehouse and batch rows are deleted instead
        // of set to 0, so that each case starts without them.
        Executa(QStringLiteral("DELETE FROM KDSMA"));
        Executa(QStringLiteral("DELETE FROM KDPAR"));
        QStringList zeros;
        // Everything is set to 0 for all articles first, and the lines below then give A1, N0 and
        // N1 their special values. In the reverse order those values would be lost.
        for (const QString& c : ColumnesArticle())
            zeros << c + QStringLiteral("=0");
        Executa(QStringLiteral("UPDATE KDART SET ") + zeros.join(u',') + QStringLiteral(",A_UBICACIO=''"));
        Executa(QStringLiteral("UPDATE KDART SET A_EXISTEN=10,A_P_C_PROM=1.5 WHERE A_CODIGO='A1'"));
        Executa(QStringLiteral("UPDATE KDART SET A_UBICACIO='00000' WHERE A_CODIGO='N0'"));
        Executa(QStringLiteral("UPDATE KDART SET A_UBICACIO='00 00' WHERE A_CODIGO='N1'"));
        Executa(QStringLiteral("UPDATE KDCLI SET C_FAC_ANUA=0,C_BENEFI=0"));
        // Leaves 0.99 of room below the bound of 9999999999.99, so an invoice of 5 is certain to
        // pass it.
        Executa(QStringLiteral("UPDATE KDCLI SET C_FAC_ANUA=9999999999.00 WHERE C_NUMERO=2"));
        Executa(QStringLiteral("UPDATE KDPRO SET P_COMP_ANU=0"));
        // Also puts the settings back, so the options of one case do not reach the next.
        Opcions({});
    }

    void Opcions(const QVariantMap& opcions)
    {
        // All five settings are written on each call, not just the ones a case changes, which is
        // what undoes the previous case's options.
        QVariantMap valors = {{QStringLiteral("I_EJERCIC"), 2026}, {QStringLiteral("I_DEC_CANT"), 3},
                              {QStringLiteral("I_DEC_PREC"), 4},  {QStringLiteral("I_CAN_CAJ"), QStringLiteral("N")},
                              {QStringLiteral("I_TRAZABI"), QStringLiteral("N")}};
        // insert() replaces the value of an existing key, so the case's setting wins over the base
        // one.
        for (auto it = opcions.begin(); it != opcions.end(); ++it)
            valors.insert(it.key(), it.value());
        QStringList sets;
        // The parameter has the name of its column, as in "I_CAN_CAJ=:I_CAN_CAJ", so the same map
        // can be bound to the statement as it is.
        for (auto it = valors.begin(); it != valors.end(); ++it)
            sets << it.key() + QStringLiteral("=:") + it.key();
        Executa(QStringLiteral("UPDATE KDINI SET ") + sets.join(u','), valors);
    }

    // Every total the cases look at, keyed as the cases write them.
    Estat Llegeix()
    {
        Estat estat;
        // The first columnesClau columns name the row and each remaining column becomes an entry
        // of its own. A KDSMA row with A1, 2 and 6 in Y_EXISTEN gives "A1/2.Y_EXISTEN" with the
        // value "6".
        const auto llegeix = [&](const QString& sql, int columnesClau, const QString& prefix) {
            dal::Query q(Empresa(), sql);
            if (!q.Open()) {
                // The failure is recorded and the other tables are still read. The keys of this
                // table are then absent from the result.
                ADD_FAILURE() << sql.toStdString() << ": " << q.LastError().message.toStdString();
                return;
            }
            for (; !q.Eof(); q.Next()) {
                QStringList clau;
                // Trimmed because fixed-length text columns can come back padded with blanks, and
                // "A1   " would not match the keys of the cases.
                for (int i = 0; i < columnesClau; ++i)
                    clau << q.Value(i).toString().trimmed();
                const QString fila = prefix + clau.join(u'/');
                for (int i = columnesClau; i < q.FieldCount(); ++i)
                    estat[(fila + u'.' + q.FieldName(i)).toStdString()] = Normalitza(q.Value(i)).toStdString();
            }
            q.Close();
        };
        llegeix(QStringLiteral("SELECT A_CODIGO,") + ColumnesArticle().join(u',') + QStringLiteral(" FROM KDART"), 1, {});
        // The initial stock is read as well, though no case lists it, so a trigger that touched it
        // would show up as an unexpected change.
        llegeix(QStringLiteral("SELECT Y_CODIGO,Y_ALMACEN,Y_EXISTEN,Y_EX_INICI,Y_ENT_ANU,Y_SAL_ANU FROM KDSMA"), 2, {});
        llegeix(QStringLiteral("SELECT Z_CODIGO,Z_PARTIDA,Z_EXISTEN,Z_EX_INICI,Z_FECHA FROM KDPAR"), 2, {});
        // The prefixes keep customer 1 and supplier 1 apart, since both rows are named by a bare
        // number.
        llegeix(QStringLiteral("SELECT C_NUMERO,C_FAC_ANUA,C_BENEFI FROM KDCLI"), 1, QStringLiteral("CLI"));
        llegeix(QStringLiteral("SELECT P_NUMERO,P_COMP_ANU FROM KDPRO"), 1, QStringLiteral("PRO"));
        // Ends the transaction in which the reads ran before the caller goes on to write.
        Empresa().Commit();
        return estat;
    }

    // The keys whose values differ from the base (a missing row reads as 0, or null for a date),
    // leaving out the columns in ignorades.
    Estat Canvis(const Estat& ara, const QStringList& ignorades = {})
    {
        Estat canvis;
        // The union of both key sets, because a row can be new since the base or gone from it, and
        // either way its totals have to be compared.
        std::map<std::string, bool> claus;
        for (const auto& [k, v] : base)
            claus[k] = true;
        for (const auto& [k, v] : ara)
            claus[k] = true;
        for (const auto& [clau, _] : claus) {
            bool ignora = false;
            for (const QString& columna : ignorades)
                ignora = ignora || QString::fromStdString(clau).endsWith(u'.' + columna);
            // The dot in front of the column name makes the suffix match a whole column:
            // A_P_C_PROM is left out for each article, while a column that merely ends in the same
            // letters is not.
            if (ignora)
                continue;
            const auto a = base.find(clau);
            const auto b = ara.find(clau);
            // If warehouse 1 of A1 has no row in the base, its Y_EXISTEN reads "0" there; with -5
            // now, the key is listed as "-5". A row left behind with zeros equals an absent one
            // and is not listed.
            const std::string abans = a == base.end() ? Absent(clau) : a->second;
            const std::string despres = b == ara.end() ? Absent(clau) : b->second;
            if (abans != despres)
                canvis[clau] = despres;
        }
        return canvis;
    }

    // Runs one write of a case with the table's defaults.
    void Escriu(const Escriptura& e)
    {
        // What Escriu() knows of a table: the column that holds the row number, and a full set of
        // values for a row that acts on its own.
        struct Taula {
            const char* nom;
            const char* campFila;
            QVariantMap defectes;
        };
        // Built on the first call and kept. The defaults describe a sale of quantity 0 of A1 on
        // kData, or an invoice without amounts to customer 1, so a case states just what matters
        // to it.
        static const Taula kTaules[] = {
            {"KDLIN", "L_LINEA",
             {{"L_CANAL", "C2"}, {"L_SERIE", "A"}, {"L_NUM_DOC", 1}, {"L_FECH_DOC", kData}, {"L_CODIGO", "A1"},
              {"L_CANTIDAD", 0}, {"L_ST_STOCK", 1}, {"L_P_UNIT", 0}, {"L_DTO", 0}, {"L_DTO_GEN", 0}, {"L_TIPO_IVA", 0},
              {"L_ADIC1", ""}, {"L_ADIC2", ""}}},
            {"KDMOV", "O_NUM_DOC",
             {{"O_CANAL", "C2"}, {"O_SERIE", "A"}, {"O_CODIGO", "A1"}, {"O_FECH_DOC", kData}, {"O_ALMACEN_E", 0},
              {"O_ALMACEN_S", 0}, {"O_PARTIDA", ""}, {"O_USUARIO", "X"}, {"O_ST_STOCK", 1}, {"O_CANTIDAD", 0},
              {"O_CAJAS", 0}}},
            {"KDTIK", "T_LINEA",
             {{"T_NUMERO", 1}, {"T_FECHA", kData}, {"T_CODIGO", "A1"}, {"T_CANTIDAD", 0}, {"T_ACUMULAD", "N"}}},
            {"KDFAC", "F_NUM_FAC",
             {{"F_CANAL", "C"}, {"F_SERIE", "A"}, {"F_FECH_FAC", kData}, {"F_NUM_CLI", 1}, {"F_B_IMPO1", 0},
              {"F_B_IMPO2", 0}, {"F_B_IMPO3", 0}, {"F_IMP_BEN", 0}}},
        };
        const Taula* taula = nullptr;
        for (const Taula& t : kTaules)
            if (qstrcmp(t.nom, e.taula) == 0)
                taula = &t;
        // Returns from this method alone, so the test has to look at HasFatalFailure() after each
        // call.
        ASSERT_NE(taula, nullptr) << e.taula;
        const QString nom = QString::fromLatin1(taula->nom);
        const QString campFila = QString::fromLatin1(taula->campFila);
        QVariantMap valors = e.valors;
        QString sql;
        if (e.tipus == Escriptura::Insereix) {
            // A value the case gives is kept even when it is null, because contains() looks at the
            // key. That is how the ticket line without a mark gets NULL in T_ACUMULAD instead of
            // "N".
            for (auto it = taula->defectes.begin(); it != taula->defectes.end(); ++it)
                if (!valors.contains(it.key()))
                    valors.insert(it.key(), it.value());
            // Inserted last, so the row number replaces any value given for the same column and a
            // later Mod or Esb can find the row.
            valors.insert(campFila, e.fila);
            QStringList camps, parametres;
            // Both lists are filled in one pass over the map, which keeps each column aligned with
            // its parameter.
            for (auto it = valors.begin(); it != valors.end(); ++it) {
                camps << it.key();
                parametres << u':' + it.key();
            }
            sql = QStringLiteral("INSERT INTO ") + nom + QStringLiteral(" (") + camps.join(u',') + QStringLiteral(") VALUES (")
                  + parametres.join(u',') + u')';
        } else {
            // The SET list must be complete before FILA joins the map, or FILA would be written as
            // a column. For a deletion the map is empty until then, so FILA is its only parameter.
            QStringList sets;
            for (auto it = valors.begin(); it != valors.end(); ++it)
                sets << it.key() + QStringLiteral("=:") + it.key();
            valors.insert(QStringLiteral("FILA"), e.fila);
            const QString on = QStringLiteral(" WHERE ") + campFila + QStringLiteral("=:FILA");
            // For example "UPDATE KDLIN SET L_CANTIDAD=:L_CANTIDAD WHERE L_LINEA=:FILA". The row
            // column alone is enough in the condition, as the table holds only the rows of the
            // current case.
            sql = e.tipus == Escriptura::Modifica ? QStringLiteral("UPDATE ") + nom + QStringLiteral(" SET ") + sets.join(u',') + on
                                                  : QStringLiteral("DELETE FROM ") + nom + on;
        }
        Executa(sql, valors);
    }

    // Empties the four tables whole with ordinary deletions, so the database takes back the effect
    // of each row. The masters and their totals are not touched directly.
    void EsborraFiles()
    {
        for (const char* taula : {"KDLIN", "KDMOV", "KDTIK", "KDFAC"})
            Executa(QStringLiteral("DELETE FROM ") + QLatin1String(taula));
    }

    // The totals as SetUp() left them, against which Canvis() compares; not changed afterwards.
    Estat base;
};

TEST_P(StockEmpresa, WritesMoveTheTotalsAndTheirDeletionTakesThemBack)
{
    // The cases share one company database within a test, so each must leave it as it found it.
    // The trace names the case in every failure message.
    for (const CasStock& cas : kCasos) {
        SCOPED_TRACE(cas.descripcio);
        QVariantMap opcions;
        for (auto it = cas.opcions.begin(); it != cas.opcions.end(); ++it)
            opcions.insert(it.key(), it.value().toString());
        // Set before the first write, because the totals move at the moment a row is written and
        // depend on the settings then in force.
        Opcions(opcions);
        for (const Escriptura& e : cas.escriptures) {
            Escriu(e);
            // Stops the whole test: with a write left out, the totals of this case and the state
            // for the following ones would mean nothing.
            if (HasFatalFailure())
                return;
        }

        Estat esperat;
        for (const char* canvi : cas.canvis) {
            const QString text = QString::fromLatin1(canvi);
            // Splits at the first "=": "A1.A_EXISTEN=5" gives the key "A1.A_EXISTEN" and the value
            // "5". The assertion also refuses an entry without "=" or without a key.
            const qsizetype igual = text.indexOf(u'=');
            ASSERT_GT(igual, 0) << canvi;
            esperat[text.left(igual).toStdString()] = Normalitza(text.mid(igual + 1)).toStdString();
        }
        // The maps must be equal, so the check works in both directions. A total that ends at its
        // base value must not be listed: A1 back at 10 in stock is no change.
        EXPECT_EQ(Canvis(Llegeix()), esperat);

        // The case's settings are still in force here, so boxes and batches are taken back under
        // the rules by which they were added.
        EsborraFiles();
        // Example of a case that cannot go back: pending entries of 5 and -4 leave 1, deleting the
        // 5 stops at 0 instead of -4, and deleting the -4 then adds 4, so the total ends at 4 and
        // not at 0.
        if (cas.reversible) {
            // The batch date is left out as well as the cost, because a batch row can remain, with
            // its date, after its quantity has returned to 0.
            EXPECT_EQ(Canvis(Llegeix(), {QStringLiteral("A_P_C_PROM"), QStringLiteral("Z_FECHA")}), Estat())
                << "after deleting the case's rows";
        }
        // Runs even when an expectation above has failed, so one wrong case does not spoil those
        // after it. It also returns the average cost, which the deletions need not bring back.
        RestauraBase();
    }
}

// An invoice bound that is passed on the way up is not met again on the way back: the total keeps
// what the bound cut off.
TEST_P(StockEmpresa, ClampedTotalsStayClampedWhenTheirRowsGo)
{
    // Customer 2 starts at 9999999999.00. Adding 5 would give 10000000004.00, which is cut to
    // 9999999999.99.
    Escriu(Ins("KDFAC", 1, {{"F_NUM_CLI", 2}, {"F_B_IMPO1", 5}}));
    EsborraFiles();
    // The deletion subtracts the full 5 from the cut total, so 9999999994.99 remains, 4.01 less
    // than at the start. The profit stays at 0 and is therefore not listed.
    EXPECT_EQ(Canvis(Llegeix()), (Estat{{"CLI2.C_FAC_ANUA", "9999999994.99"}}));
}

EMPRESA_PROVA_MOTORS(StockEmpresa);
