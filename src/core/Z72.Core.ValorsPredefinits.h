#pragma once
#include "Z72.Util.Opcions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

struct tZ72DefTaula;
class tZ72Taula;
namespace dal {
class Connection;
}

// Initial values of a new record of a dictionary table: the table's own calculation, the
// values a user stored as the table's predefined values ("VPREDEF_" settings blob) and the
// default values of the table's user fields. Entries named "-" + field are marks: that field
// takes no stored predefined value, and a user field's default goes into the mark itself.

// One user field of a table with its default text (an evaluator expression or a SELECT).
struct tZ72CampUsuariPredefinit {
    QString NomCamp;
    QString Predefinit;
};

// A variable the evaluator sees while it computes user-field defaults: qint64 for whole
// numbers, double for money, QDateTime for dates, QString for the rest.
struct tZ72VariableAvaluador {
    QString Nom;
    QVariant Valor;
};

// Slots the program wires; the core cannot reach the settings blobs store, the extra-fields
// subsystem or the report evaluator by itself.
struct tZ72HooksValorsPredefinits {
    // Reads a settings blob of a scope (1 product common database, 3 company database) by
    // identifier and user key; false when it is missing or cannot be read.
    static inline std::function<bool(int parAmbit, const QString& parIdentificador, const QString& parClauUsuari,
                                     QByteArray& parContingut)>
        OnLlegeixBlobConfiguracio;
    // The user fields of a table in structure order (empty when it has none).
    static inline std::function<QList<tZ72CampUsuariPredefinit>(const tZ72DefTaula& parTaula)> OnDonaCampsUsuari;
    // Compiles and evaluates an expression with the variables given; raises Exception when it
    // cannot. Not wired: every expression counts as one that fails.
    static inline std::function<QVariant(const QString& parExpressio, const QList<tZ72VariableAvaluador>& parVariables)>
        OnAvaluaExpressio;
};

// Scope and identifier of a table's predefined-values blob.
int AmbitValorsPredefinits(const tZ72DefTaula& parTaula);
QString IdentificadorValorsPredefinits(const tZ72DefTaula& parTaula);

// The table's stored predefined values, starting with the first field's mark (the code is not used).
tZ72Opcions CarregaConfiguracioValorsPerDefecte(const tZ72DefTaula& parTaula, const QString& parCodi);

// The merged initial values of a new record whose code is parCodi (empty when the caller has
// none). A user-field default holding SELECT runs as one read-only query on parConnexio (no
// query when it is null); a text of more than one statement, or not a SELECT, is refused.
tZ72Opcions CalculaValorsPerDefecteiPredefinits(const tZ72DefTaula& parTaula, const QString& parCodi,
                                               dal::Connection* parConnexio, bool parAplicaPredefinitsCampsExtra);

// The evaluator's variables for the entries of parValors that name fields of the table.
QList<tZ72VariableAvaluador> PassaValorsAAvaluador(const tZ72DefTaula& parTaula, const tZ72Opcions& parValors);

// Writes the entries that name fields of the dataset into its edit buffer (marks are skipped).
void OmpleValorsPerDefecteDataSet(tZ72Taula& parTaula, const tZ72Opcions& parValors);

// The XML document that stores a table's predefined values (name, value) in the given order.
QByteArray DocumentValorsPredefinits(const QString& parIdentificador, const QList<tZ72Opcio>& parValors);
