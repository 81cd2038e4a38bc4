#pragma once
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Empreses.h"

#include <QString>
#include <array>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The oldest steps of the company-data upgrade and the restaurant's table definitions.

// Positions of the point-of-sale tables in the list DefineixTaulesTPVKD fills.
struct tKDPosicionsTaulesTPV {
    int KDTPV = -1;
    int KDTPL = -1;
    int KDTIK = -1;
    int KDCAJ = -1;
};

// Appends the point-of-sale tables KDTPV, KDTPL, KDTIK and KDCAJ (the company schema's fields,
// without foreign keys) and tells where each went.
void DefineixTaulesTPVKD(tZ72DefTaules& parTaules, tKDPosicionsTaulesTPV& parPosicions);

// The restaurant product's company-table hook: every company table, the reservation book's
// maintenance code and the restaurant's access to the section fields.
void DefineixTaulesEmpresaRestaurant(tZ72DefTaules& parTaules, const QString& parPrograma, tZ72DadesDeThread* parContext);

// Brings a company from data version "14.B" on to "16.A" step "007": the ticket invoicing mode
// "G" becomes "C" (15.A), the attachments' date becomes a date and time (step 001), the
// point-of-sale tables are rebuilt with every row carried across (step 007). A rise of the
// version part restarts the step at "000". The version is written after each step; a step that
// fails stops the upgrade there with tZ72Transf_ErrorTransformacio, the version left at the
// last completed step and the reason in parError. tZ72Transf_ErrorVerssioMassaAntiga without
// a settings row or for data older than "14.B". parPotMostrarProgres is not used here.
tZ72VerDades_ResultatTransformacio ActualitzaVersioDadesKD(dal::Connection& parConnexio, bool parPotMostrarProgres,
                                                           QString* parError = nullptr);

// Rebuilds one point-of-sale table from its definition, carrying every row across by the
// columns the old and new layouts share: the rows are copied aside and counted, the table
// created again, the rows copied back in one transaction and counted, then the keys, triggers
// and procedures, and any key generator set past the carried keys. On failure the old rows
// are put back in the old layout and the reason given. Rows an earlier run left in the copy
// aside (killed after they went aside) are carried from it into the new layout when the table
// is missing or empty; a table holding fewer rows than the copy aside is refused and both
// kept. The copy aside is dropped only once its rows are back. Used by step 007.
bool RefaTaulaAmbFiles(dal::Connection& parConnexio, tZ72DadesDeThread& parContext, const tZ72DefTaula& parDefTaula,
                       QString& parError);

// What RecuperaCopiaApart found of an earlier rebuild of a table.
enum class tKDCopiaApart {
    Cap,         // nothing to carry: the rebuild goes on as usual (and may replace the copy aside)
    Recuperada,  // the rows were only in the copy aside and are back in the table, in its new layout
    Refusada,    // the rows could not be put back, or the table holds fewer rows than the copy aside
};
// A rebuild that copies a table's rows aside (<table>_ANT), drops and makes the table again and
// copies them back, stopped after they went aside and before they were all back (killed, or a
// failure whose restore did not finish), leaves them only in the copy aside and the table
// missing or empty in either layout. Run before such a rebuild replaces its copy aside: with the
// copy holding rows and the table missing or empty, the table is made again from parDefTaula and
// the rows carried in by the columns both share (then its keys, triggers and procedures when
// parAmbProcessos) and any key generator set past the carried keys; the copy aside is dropped
// only once they are all in. A table holding fewer rows than the copy aside, or a failure, keeps
// both, with the reason in parError.
tKDCopiaApart RecuperaCopiaApart(dal::Connection& parConnexio, tZ72DadesDeThread& parContext,
                                 const tZ72DefTaula& parDefTaula, bool parAmbProcessos, QString& parError);

// Helpers the later upgrade steps share with step 007.
// The columns of a table as the engine reports them; false when the table does not exist.
bool ColumnesTaula(dal::Connection& parConnexio, const QString& parTaula, QList<dal::FieldInfo>& parColumnes);
// Rows of a table, -1 with the reason on failure.
qint64 ComptaFilesTaula(dal::Connection& parConnexio, const QString& parTaula, QString& parError);
// A table with the given columns, every one nullable.
bool CreaTaulaAmbColumnes(dal::Connection& parConnexio, const QString& parNom, const QList<dal::FieldInfo>& parColumnes,
                          QString& parError);
// Copies the named columns of one table into another in one transaction and checks that the
// target then holds parEsperades rows.
bool CopiaFilesTaula(dal::Connection& parConnexio, const QString& parOrigen, const QString& parDesti,
                     const QStringList& parCamps, qint64 parEsperades, QString& parError);
// Sets each key generator of a table past the highest key it holds.
bool AjustaGeneradorsTaula(dal::Connection& parConnexio, const tZ72DefTaula& parDefTaula, QString& parError);
