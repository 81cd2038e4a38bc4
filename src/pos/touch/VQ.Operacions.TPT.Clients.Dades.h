#pragma once
// Customers from the touch sale window: the number offered to a new customer and its creation
// when other workstations create customers at the same time, the data typed for it, the
// document kinds a customer can take, and the customer search (its columns and its filter).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace dal {
class Connection;
}
struct tZ72DefTaula;

namespace tpt {

// The number offered to a new customer: the highest used plus one, 1 for an empty table.
int NumeroClientProposat(dal::Connection& parConnexio);

// Creates the row of a customer numbered parNumero (with the table's predefined values);
// false with the engine's reason when the row was not created.
using tCreaClient = std::function<bool(int parNumero, QString& parError)>;

struct tResultatClientNou {
    int Numero = -1;  // the number whose row was created; -1 when none was
    QString Error;
};
// Creates a new customer from the number offered: a number another workstation took meanwhile
// moves on to the next one; a failure for a number that is free stops with its reason; after
// parMaxIntents numbers taken in a row it gives up. The number is only ever one whose row exists.
tResultatClientNou CreaClientNou(dal::Connection& parConnexio, int parProposat, const tCreaClient& parCrea,
                                 int parMaxIntents = 100);

// What the new-customer frame writes into the row it created.
struct tDadesClientNou {
    int Idioma = 0;
    QString Empresa, Domicili, NIF, Localitat, Telefon;
    int Dto = 0, PP = 0, Remesa = 0;
    QString FormaPago;
    int SisFact = 9;  // 9 ticket, 0 delivery note, 4 invoice
    QString SerFac;   // invoices only
};
// One update of the row, in its own transaction; false with the reason.
bool GravaDadesClientNou(dal::Connection& parConnexio, int parNumero, const tDadesClientNou& parDades, QString& parError);

// Document kind picked in the customer frame's list: its first character, "1" ticket, "2"
// delivery note, any other an invoice of that series ("A" when outside "A".."U").
struct tTipusDocumentClient {
    int Tipus = 0;  // 0 ticket, 1 delivery note, 2 invoice
    QString Serie;
};
tTipusDocumentClient TipusDocumentDeEntrada(const QString& parEntrada);

// The search columns: C_NUMERO, C_EMPRESA, then the stored ones that are columns of the table
// in the dictionary (unknown names, repeats and the fixed two dropped), in upper case.
QStringList ColumnesCercaClients(const QStringList& parGuardades, const tZ72DefTaula& parTaula);

// One search field with text.
struct tFiltreCerca {
    QString Columna;
    QString Text;
};
// The customer search statement over parColumnes with the typed texts bound as parameters:
// a text shorter than its column matches the rows beginning with it, a full-length one equal
// rows (cut to the column's length). Numeric columns and columns not in parColumnes are not
// filtered.
QString SQLCercaClients(const QStringList& parColumnes, const tZ72DefTaula& parTaula,
                        const QList<tFiltreCerca>& parFiltres, QVariantMap& parParametres);
// The LIKE pattern of the rows beginning with the text, upper-cased, its wildcards taken
// literally (escape character "!").
QString PatroComencaPer(const QString& parText);
// The statement of a two-column search (article search, user picker) over parTaula, ordered by
// column parColumna; with parFiltra and a typed text, that column is filtered on it, bound: a text
// shorter than parLongitud matches the rows beginning with it, a full-length one equal rows.
QString SQLCercaDuesColumnes(const QString& parTaula, const QStringList& parColumnes, int parColumna, int parLongitud,
                             const QString& parText, bool parFiltra, QVariantMap& parParametres);

}  // namespace tpt
