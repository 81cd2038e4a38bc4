#pragma once
#include "VQ.Operacions.TPC.h"

#include <functional>

// The sale steps of the touch window that need no widget: the grid's rows as an open document
// and back, opening a table, adding an article, parking. The window decides when.
namespace tpt {


// Where a table number stands on the floor plan: on it, on no plan at all (every number is a
// table until a plan is drawn), or missing from the plan there is. parPersones, when given, gets
// the table's places (0 when not on the plan).
enum class tEstatPlanol { AlPlanol, SensePlanol, ForaDelPlanol };
tEstatPlanol EstatTaulaAlPlanol(tVQTPC_Dades& parDades, int parTaula, int* parPersones = nullptr);
enum class tResultatTaula { Nova, Carregada, Reservada, Facturada, Cobrada, NoExisteix, Refusada, Bloquejada };
// Opens a table: loads its open document (a billed one too, to be collected), or starts a new
// one with the waiter, stored at once (reserved while it has no lines) so that every terminal
// sees the table taken. Either way the document's lock "cap=<number>" is taken: when another
// terminal holds it the model asks whether to go on, naming the holder; No answers Bloquejada
// with the model empty, Yes opens it with parBloquejatAltraUsuari set. A table whose bill is
// paid answers Cobrada with that document loaded and unlocked: it is only shown, and freeing it
// (SALIR) gives the table to the next guests. A number that is not positive, or a free table
// missing from the floor plan there is, is NoExisteix unless parForaDelPlanol says the waiter took
// it all the same (EstatTaulaAlPlanol; with no plan drawn every number is a table); another
// waiter's document is Refusada (the model has told the user).
tResultatTaula ObreTaula(tVQTPC_Dades& parDades, int parTaula, int parVenedor, int parPersones = 0,
                         bool* parBloquejatAltraUsuari = nullptr, bool parForaDelPlanol = false);
// Starts a ticket without a table for the waiter (the table field left blank): ticket kind with
// the series the company gives tickets, stored when it is first parked or collected.
void IniciaTiquetSenseTaula(tVQTPC_Dades& parDades, int parVenedor);
// The series of a ticket: empty when tickets are grouped later ("G"), the invoicing series when
// each one is invoiced ("I" with I_SER_FACT), else the waiter's or the customer's.
QString SerieTiquet(tVQTPC_Dades& parDades);

// Browses the open documents of table parTaula from the loaded one (parNumCap, 0 for none) in
// direction parDireccio; the one reached is taken as ObreTaula takes a table. NoExisteix when
// there is none that way (the model unchanged).
tResultatTaula NavegaTaula(tVQTPC_Dades& parDades, tTPC_BDireccio parDireccio, int parTaula, int parNumCap,
                           bool* parBloquejatAltraUsuari = nullptr);
// Leaves the shown document: a new one that never got a line gives its table back (its stored
// row is deleted), and the document's lock is released. The model is left as it was.
void Deixa(tVQTPC_Dades& parDades);

// Joins the shown document into the open document parNumCapDesti of table parTaulaDesti: the
// other document's lock is held while the lines move (another terminal holding it: the model
// asks, naming the holder), the shown document is stored first. False when refused or failed
// (the model has told the user); the shown document is then unchanged in the database.
bool JuntaAmbTaula(tVQTPC_Dades& parDades, int parTaulaDesti, int parNumCapDesti, int parPersones);
// Moves the shown document to the free table parTaulaNova and stores it there.
void MouATaula(tVQTPC_Dades& parDades, int parTaulaNova, int parPersones);

// Adds one unit of an article at the end of the grid (or on its empty last row); false (grid
// unchanged) for an unknown or refused code. A menu article starts its steps: each following
// article is a dish of the menu's current section ("*" description, the menu's quantity, no
// price of its own unless the section adds it to the menu's), and the menu moves on to its next
// section except in a repetitive one.
// Touched again, an article on a plain line of its own (nothing below it, not on the house)
// raises that line's quantity by one instead. parFila, when given, gets the row changed.
// How the window enters an article, and what it has to do once it is in.
struct tEntradaArticle {
    // The grid's current row while the waiter works in the grid, -1 otherwise (the article then
    // goes at the end). With a first/second course separator, only the block of that row is
    // searched for a line that takes one more unit; without a current row, the second courses.
    int FilaActual = -1;
    // The active section weighs automatically and the article is one of it.
    bool PesAutomatic = false;
    // Answers: a new line was added; its price is to be typed; the scale is to weigh it.
    bool LiniaNova = false;
    bool PreuAEntrar = false;
    bool DemanaPes = false;
};
bool AfegeixArticle(tVQTPC_Dades& parDades, const QString& parCodi, const QString& parQuantitat = QString(),
                    int* parFila = nullptr, tEntradaArticle* parEntrada = nullptr);
// The article has no price for the tariff the document uses (the price is typed on each line).
bool PreuIndefinit(tVQTPC_Dades& parDades, const QString& parCodi);
// The article's own section or one of its five other sections is parSeccio.
bool ArticleEsDeLaSeccio(tVQTPC_Dades& parDades, const QString& parCodi, const QString& parSeccio);
// The row after which a new line goes when the waiter is on row parFilaActual: past the
// observations, dishes and supplements that hang below it; the last row for -1.
int FilaAnteriorLiniaNova(tVQTPC_Dades& parDades, int parFilaActual);
// Menus: the section being stepped through (its code; empty when no menu is being entered),
// and the steps to the next and previous section (past the last one the menu is done).
QString SeccioMenuActiva(const tVQTPC_Dades& parDades);
bool SeguentSeccioMenu(tVQTPC_Dades& parDades);
bool AnteriorSeccioMenu(tVQTPC_Dades& parDades);
// Removes one unit of the row: a quantity of one or more (either sign) moves one whole unit
// towards 0, a smaller one becomes 0. A line left at 0 goes together with the observations,
// dishes and supplements right below it; an observation, a menu dish of one unit and a discount
// line go at once. The empty first/second course separator goes only when parConfirmaSeparador
// says so. False when nothing was removed.
bool TreuUnitat(tVQTPC_Dades& parDades, int parFila, const std::function<bool()>& parConfirmaSeparador = {});
// One unit of the line row parFila belongs to goes to a line of its own, with the same
// location, VAT type, discount, price and section; the line keeps one whole unit less. False
// when there is no such line or it has less than two units. parNova gets the new row.
bool SeparaUnitat(tVQTPC_Dades& parDades, int parFila, int* parNova = nullptr);

// Discount lines: code "0", quantity -1 and the discount's amount as price. The VAT type a
// discount line at parFila takes: "1" when an earlier row has it, else the row before's.
QString TipusIvaLiniaDescompte(const tVQTPC_Dades& parDades, int parFila);
// Makes row parFila a discount line awaiting its percentage.
void PreparaLiniaDescompte(tVQTPC_Dades& parDades, int parFila, const QString& parDescripcio);
// The amount of a discount of parPercentatge (at most 100) of the document's total, rounded to
// cents; without VAT on a delivery note or invoice whose tariff prices carry none.
Money ImportDescompte(tVQTPC_Dades& parDades, int parPercentatge, const QString& parTipusIva);
// Writes the discount of parPercentatge into the discount line at parFila and recomputes margins,
// commissions and totals. False (nothing changed) for a percentage that is not positive.
bool AplicaLiniaDescompte(tVQTPC_Dades& parDades, int parFila, int parPercentatge, const QString& parDescripcio);

// Parks the document as occupied (reserved without lines); answers its open-document number.
int Aparca(tVQTPC_Dades& parDades);

}  // namespace tpt
