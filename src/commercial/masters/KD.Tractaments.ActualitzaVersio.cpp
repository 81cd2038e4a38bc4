/*
 * Raises a company database from its stored data version by running each step that is still due,
 * writing the new version after each one so that a failed run resumes at the last finished step.
 * The heaviest step rebuilds tables by way of a second table named with the suffix _ANT, and the
 * rows are counted after each copy. RefaTaulaAmbFiles first asks RecuperaCopiaApart whether an
 * interrupted run left rows there, and only then starts its own rebuild. The database work goes
 * through small file-local helpers that return false or -1 and fill an error text, and the
 * functions at the end offer some of them to other code.
 */
#include "KD.Tractaments.ActualitzaVersio.h"

#include "KD.Calc.Schema.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

namespace {

// The width the waiter's code column needs for a salted hash.
constexpr int kLongitudCodiCambrer = 120;


// Rows of a table (or an error).
qint64 Compta(dal::Connection& c, const QString& taula, QString& error)
{
    // The table name is joined into the SQL as it stands, since an identifier cannot be a bound
    // parameter; callers must pass a plain table name.
    dal::Query q(c, QStringLiteral("SELECT COUNT(*) FROM ") + taula);
    if (!q.Open()) {
        error = q.LastError().message;
        // -1 can never equal a real row count, so callers may compare the result directly with the
        // count they expect.
        return -1;
    }
    const qint64 n = q.Value(0).toLongLong();
    q.Close();
    return n;
}

// The columns of a table as the engine reports them; false when the table does not exist.
bool Columnes(dal::Connection& c, const QString& taula, QList<dal::FieldInfo>& columnes)
{
    columnes.clear();
    // The condition matches no row: the statement is prepared just to learn the columns and is
    // never opened, so the size of the table does not matter.
    dal::Query q(c, QStringLiteral("SELECT * FROM ") + taula + QStringLiteral(" WHERE 1=0"));
    if (!q.Prepare())
        return false;
    for (int i = 0; i < q.FieldCount(); ++i)
        columnes.append(q.Field(i));
    return true;
}

// Runs one statement, inside the given transaction if there is one. On failure the error holds the
// SQL text followed by the engine's message; callers that can live with a failure pass a throwaway
// string instead of their own error.
bool Executa(dal::Connection& c, const QString& sql, QString& error, dal::Transaction* t = nullptr)
{
    if (c.ExecSQL(sql, {}, t))
        return true;
    error = sql + QStringLiteral(": ") + c.LastError().message;
    return false;
}

// A table with the given columns, every one nullable.
bool CreaTaulaColumnes(dal::Connection& c, const QString& nom, const QList<dal::FieldInfo>& columnes, QString& error)
{
    // Each definition is just name and SQL type, so the keys, defaults and generators of the
    // original are not reproduced. That suits a copy aside, which must accept whatever values the
    // rows hold.
    QStringList defs;
    for (const dal::FieldInfo& f : columnes)
        defs << f.name + u' ' + f.sqlType;
    return Executa(c, QStringLiteral("CREATE TABLE ") + nom + QStringLiteral(" (") + defs.join(u',') + u')', error);
}

// Copies the named columns of one table into another in one transaction, and checks that
// the target holds as many rows as the source.
bool CopiaFiles(dal::Connection& c, const QString& origen, const QString& desti, const QStringList& camps,
                qint64 esperades, QString& error)
{
    // The insert is one unit of work: a failed statement is rolled back and leaves the target as
    // it was before.
    dal::Transaction t(c);
    const QString llista = camps.join(u',');
    if (!Executa(c, QStringLiteral("INSERT INTO ") + desti + QStringLiteral(" (") + llista + QStringLiteral(") SELECT ")
                        + llista + QStringLiteral(" FROM ") + origen,
                 error, &t)) {
        t.Rollback();
        return false;
    }
    if (!t.Commit()) {
        error = t.LastError().message;
        return false;
    }
    // The count covers the whole target, not just the rows inserted, so the target must start out
    // empty: with 3 rows already there, copying 500 gives 503 and is reported as a failure. By
    // this point the rows are committed, so the caller has to clear them.
    const qint64 n = Compta(c, desti, error);
    if (n != esperades) {
        // A negative count means that the counting itself failed and has already set the error,
        // which is left in place.
        if (n >= 0)
            error = QStringLiteral("%1: %2 filas copiadas de %3").arg(desti).arg(n).arg(esperades);
        return false;
    }
    return true;
}

void EsborraGeneradors(dal::Connection& c, const QStringList& generadors)
{
    // Separate generators exist only on Firebird here; the other engines have nothing to drop.
    // Failures are ignored because a generator may already be gone.
    if (c.engine() != dal::Engine::Firebird)
        return;
    QString ignorat;
    for (const QString& g : generadors)
        Executa(c, QStringLiteral("DROP GENERATOR ") + g, ignorat);
}

// The generators a point-of-sale table had before its layout changed.
QStringList GeneradorsAntics(const QString& taula)
{
    if (taula == QLatin1String("KDTPV"))
        return {QStringLiteral("KDTPV_V_NUM_CAP_GEN"), QStringLiteral("KDTPV_V_ID_GEN")};
    if (taula == QLatin1String("KDTPL"))
        return {QStringLiteral("KDTPL_V_ID_GEN")};
    if (taula == QLatin1String("KDTIK"))
        return {QStringLiteral("KDTIK_T_ID_GEN")};
    if (taula == QLatin1String("KDCAJ"))
        return {QStringLiteral("KDCAJ_J_ID_GEN")};
    // Other tables have no generators listed, so for them the drop loop does nothing.
    return {};
}

// Sets each key generator of a table past the highest key carried.
bool AjustaGeneradors(dal::Connection& c, const tZ72DefTaula& def, QString& error)
{
    // Runs after the rows are in, since the value comes from the highest key present. Without it
    // the next insert could be given a key that a carried row already uses.
    for (int i = 0; i < def.DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* c0 = def.DefCamps.Items(i);
        if (!c0 || c0->Constraints != tcPrimaryKeyGenerator)
            continue;
        const tZ72DefinicioCamp& camp = *c0;
        dal::Query q(c, QStringLiteral("SELECT MAX(") + camp.NomCamp + QStringLiteral(") FROM ") + def.Nom);
        if (!q.Open()) {
            error = q.LastError().message;
            return false;
        }
        // MAX over an empty table is null, which converts to 0, so numbering then starts at 1.
        const qint64 maxim = q.Value(0).toLongLong();
        q.Close();
        // The two engines count differently: a Firebird generator holds the last value used, while
        // AUTO_INCREMENT is the next one to hand out. With 250 as the highest key the generator is
        // set to 250 and AUTO_INCREMENT to 251, and both give 251 next.
        const QString sql = c.engine() == dal::Engine::Firebird
                                ? QStringLiteral("SET GENERATOR %1_%2_GEN TO %3").arg(def.Nom, camp.NomCamp).arg(maxim)
                                : QStringLiteral("ALTER TABLE %1 AUTO_INCREMENT = %2").arg(def.Nom).arg(maxim + 1);
        if (!Executa(c, sql, error))
            return false;
    }
    return true;
}

// Writes the data version; false with the reason.
bool EscriuVersio(dal::Connection& c, const QString& versio, QString& error)
{
    // There is no WHERE, so each row of KDINI gets the version, in the joined form of version and
    // step, such as 16.A001.
    return Executa(c, QStringLiteral("UPDATE KDINI SET I_VERDAT='") + versio + u'\'', error);
}

// The waiter's code column wide enough for a salted hash.
bool AmpliaCodiCambrer(dal::Connection& c, QString& error)
{
    // A missing table or a missing column counts as success, because there is nothing to widen.
    QList<dal::FieldInfo> columnes;
    if (!Columnes(c, QStringLiteral("KDVEN"), columnes))
        return true;
    for (const dal::FieldInfo& f : columnes) {
        if (f.name.compare(QLatin1String("V_PSW_TPV"), Qt::CaseInsensitive) != 0)
            continue;
        // A column that is already wide enough is left alone, so running the step again changes
        // nothing and a wider column is never narrowed.
        if (f.length >= kLongitudCodiCambrer)
            return true;
        if (c.engine() == dal::Engine::Firebird)
            return Executa(c, QStringLiteral("ALTER TABLE KDVEN ALTER COLUMN V_PSW_TPV TYPE VARCHAR(%1)").arg(kLongitudCodiCambrer),
                           error);
        // MySQL's MODIFY restates the whole column definition, not just its length, so the text is
        // taken from the driver of the main thread's context. Without that context the step fails
        // rather than guess a definition.
        tZ72BD_Driver* driver = ExisteixGLOB() && GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal->DonaDriver() : nullptr;
        if (!driver) {
            error = QStringLiteral("KDVEN: sin controlador de base de datos");
            return false;
        }
        const QString definicio = driver->Driver_DonaCadenaDefincioCamp(
            QStringLiteral("V_PSW_TPV"), tCaracter, tcNormal, kLongitudCodiCambrer, 0, QVariant(),
            te_tdc_TipusExcepteDefault | te_tdc_Default | te_tdc_Collate);
        return Executa(c, QStringLiteral("ALTER TABLE KDVEN MODIFY V_PSW_TPV ") + definicio, error);
    }
    return true;
}

// The columns of a definition the given layout also has, in the definition's order.
QStringList CampsComuns(const tZ72DefTaula& def, const QList<dal::FieldInfo>& columnes)
{
    // Names are compared in upper case, as the engine and the definition may differ in case, but
    // the definition's spelling is returned. Columns found on one side only are left out: old A,
    // B, C against new A, C, D gives A, C.
    QStringList noms;
    for (const dal::FieldInfo& f : columnes)
        noms << f.name.toUpper();
    QStringList comuns;
    for (int i = 0; i < def.DefCamps.Count(); ++i)
        if (const tZ72DefinicioCamp* camp = def.DefCamps.Items(i); camp && noms.contains(camp->NomCamp.toUpper()))
            comuns << camp->NomCamp;
    return comuns;
}

}  // namespace

void DefineixTaulesTPVKD(tZ72DefTaules& parTaules, tKDPosicionsTaulesTPV& parPosicions)
{
    tZ72DefTaules totes;
    DefineixTaulesEmpresa(totes, nullptr);
    // Works on a copy, so clearing the foreign keys leaves the full list untouched. The position
    // returned counts what the caller's list already held: with two tables in it, the first one
    // added gets position 2.
    const auto afegeix = [&](int numTaula) {
        tZ72DefTaula def = totes.at(size_t(numTaula));
        def.ForeignKeys.clear();
        parTaules.push_back(std::move(def));
        return int(parTaules.size()) - 1;
    };
    parPosicions.KDTPV = afegeix(NumTaulaKDTPV);
    parPosicions.KDTPL = afegeix(NumTaulaKDTPL);
    parPosicions.KDTIK = afegeix(NumTaulaKDTIK);
    parPosicions.KDCAJ = afegeix(NumTaulaKDCAJ);
}

void DefineixTaulesEmpresaRestaurant(tZ72DefTaules& parTaules, const QString& parPrograma, tZ72DadesDeThread* parContext)
{
    DefineixTaulesEmpresaVQ(parTaules, parPrograma, parContext);
}

tKDCopiaApart RecuperaCopiaApart(dal::Connection& parConnexio, tZ72DadesDeThread& parContext,
                                 const tZ72DefTaula& parDefTaula, bool parAmbProcessos, QString& parError)
{
    const QString nom = parDefTaula.Nom;
    const QString apart = nom + QStringLiteral("_ANT");
    QList<dal::FieldInfo> columnesApart;
    // No copy aside means no interrupted rebuild, which is the usual case.
    if (!Columnes(parConnexio, apart, columnesApart))
        return tKDCopiaApart::Cap;
    const qint64 files = Compta(parConnexio, apart, parError);
    if (files < 0)
        return tKDCopiaApart::Refusada;
    if (files == 0)
        return tKDCopiaApart::Cap;
    if (QList<dal::FieldInfo> columnes; Columnes(parConnexio, nom, columnes)) {
        const qint64 filesTaula = Compta(parConnexio, nom, parError);
        if (filesTaula < 0)
            return tKDCopiaApart::Refusada;
        // The table already holds at least as many rows as the copy, so the copy is a leftover.
        // With 120 rows aside, a table of 120 gives Cap, one of 80 is refused, and an empty one is
        // filled again below.
        if (filesTaula >= files)
            return tKDCopiaApart::Cap;
        if (filesTaula > 0) {
            parError = QStringLiteral("%1: %2 filas, y %3 en %4; se conservan las dos tablas")
                           .arg(nom).arg(filesTaula).arg(files).arg(apart);
            return tKDCopiaApart::Refusada;
        }
    }
    // The table is missing or empty: made again in the new layout and the rows carried into it.
    const auto falla = [&]() {
        // Adds to the reason already in parError, so each failing step must set it before calling
        // this.
        parError += QStringLiteral(" (las filas quedan en ") + apart + u')';
        return tKDCopiaApart::Refusada;
    };
    QString ignorat;
    // The result is ignored because the table may not exist; if it is there, it was just found to
    // be empty.
    Executa(parConnexio, QStringLiteral("DROP TABLE ") + nom, ignorat);
    // The key generators the table had, and those of its definition (a drop of the table that was
    // stopped before its generator went leaves it, and the table's creation makes it again).
    QStringList generadors = GeneradorsAntics(nom);
    for (int i = 0; i < parDefTaula.DefCamps.Count(); ++i)
        if (const tZ72DefinicioCamp* camp = parDefTaula.DefCamps.Items(i); camp && camp->Constraints == tcPrimaryKeyGenerator)
            generadors << nom + u'_' + camp->NomCamp + QStringLiteral("_GEN");
    // An old generator and one named after the definition can be the same, and each needs to be
    // dropped just once.
    generadors.removeDuplicates();
    EsborraGeneradors(parConnexio, generadors);
    if (!parContext.CreaTaula(parConnexio, parDefTaula, te_edEstructura)) {
        parError = nom + QStringLiteral(": no se ha podido crear la tabla");
        return falla();
    }
    if (!CopiaFiles(parConnexio, apart, nom, CampsComuns(parDefTaula, columnesApart), files, parError)) {
        // Empties the table again, since a copy whose count did not match is already committed.
        // The next run then finds 0 rows and retries, instead of refusing a partly filled table.
        Executa(parConnexio, QStringLiteral("DELETE FROM ") + nom, ignorat);
        return falla();
    }
    // From here on the rows are in both tables. A failure now leaves equal counts, so the next
    // call returns Cap and the table is treated as complete.
    if (parAmbProcessos && !parContext.CreaTaula(parConnexio, parDefTaula, te_edProcessos)) {
        parError = nom + QStringLiteral(": no se han podido crear sus claves e índices");
        return falla();
    }
    if (!AjustaGeneradors(parConnexio, parDefTaula, parError))
        return falla();
    // Dropped last; if this drop fails the rows are still in the table, and the next call sees the
    // copy as a leftover.
    Executa(parConnexio, QStringLiteral("DROP TABLE ") + apart, ignorat);
    return tKDCopiaApart::Recuperada;
}

bool RefaTaulaAmbFiles(dal::Connection& parConnexio, tZ72DadesDeThread& parContext, const tZ72DefTaula& parDefTaula,
                       QString& parError)
{
    const QString nom = parDefTaula.Nom;
    const QString apart = nom + QStringLiteral("_ANT");
    QList<dal::FieldInfo> antigues;
    // Rows an earlier, unfinished rebuild left aside: the table must hold them all before the
    // copy aside may be replaced.
    switch (RecuperaCopiaApart(parConnexio, parContext, parDefTaula, true, parError)) {
    // The recovery already made the new layout, its keys and its generators, so a second rebuild
    // would add nothing.
    case tKDCopiaApart::Recuperada: return true;
    case tKDCopiaApart::Refusada: return false;
    case tKDCopiaApart::Cap: break;
    }
    if (!Columnes(parConnexio, nom, antigues)) {
        // No table yet: created from its definition.
        EsborraGeneradors(parConnexio, GeneradorsAntics(nom));
        // With no rows to carry, structure and keys can be created in one go.
        if (!parContext.CreaTaula(parConnexio, parDefTaula, te_edEstructura | te_edProcessos)) {
            parError = nom + QStringLiteral(": no se ha podido crear la tabla");
            return false;
        }
        return true;
    }
    // Two column lists are needed: every old column goes into the copy aside, so that the old
    // layout can be restored in full, while only the shared ones go into the new table.
    QStringList campsAntics;
    for (const dal::FieldInfo& f : antigues)
        campsAntics << f.name.toUpper();
    QStringList comuns;
    for (int i = 0; i < parDefTaula.DefCamps.Count(); ++i)
        if (const tZ72DefinicioCamp* camp = parDefTaula.DefCamps.Items(i); camp && campsAntics.contains(camp->NomCamp.toUpper()))
            comuns << camp->NomCamp;

    // This count is the yardstick for each later copy: aside, into the new table and, on failure,
    // back into the old layout.
    const qint64 files = Compta(parConnexio, nom, parError);
    if (files < 0)
        return false;
    // The rows aside first: a copy left over by an earlier attempt is replaced.
    QString ignorat;
    Executa(parConnexio, QStringLiteral("DROP TABLE ") + apart, ignorat);
    if (!CreaTaulaColumnes(parConnexio, apart, antigues, parError))
        return false;
    // The original table has not been touched yet, so on failure the incomplete copy can simply be
    // dropped.
    if (!CopiaFiles(parConnexio, nom, apart, campsAntics, files, parError)) {
        Executa(parConnexio, QStringLiteral("DROP TABLE ") + apart, ignorat);
        return false;
    }
    // The turning point: once this drop succeeds, the copy aside is the sole holder of the rows
    // until they are copied back.
    if (!Executa(parConnexio, QStringLiteral("DROP TABLE ") + nom, parError)) {
        Executa(parConnexio, QStringLiteral("DROP TABLE ") + apart, ignorat);
        return false;
    }
    EsborraGeneradors(parConnexio, GeneradorsAntics(nom));

    // The new layout; its triggers and keys only once the rows are in, so that carrying them
    // moves no stock and finds no key yet.
    bool ok = parContext.CreaTaula(parConnexio, parDefTaula, te_edEstructura);
    if (!ok)
        parError = nom + QStringLiteral(": no se ha podido crear la tabla");
    // Each step runs only if the ones before it succeeded, so parError keeps the reason of the
    // first failure.
    ok = ok && CopiaFiles(parConnexio, apart, nom, comuns, files, parError);
    if (ok && !parContext.CreaTaula(parConnexio, parDefTaula, te_edProcessos)) {
        parError = nom + QStringLiteral(": no se han podido crear sus claves e índices");
        ok = false;
    }
    ok = ok && AjustaGeneradors(parConnexio, parDefTaula, parError);
    if (ok) {
        Executa(parConnexio, QStringLiteral("DROP TABLE ") + apart, ignorat);
        return true;
    }
    // The old layout back with its rows; the copy aside stays when even that fails.
    Executa(parConnexio, QStringLiteral("DROP TABLE ") + nom, ignorat);
    // Restoring has its own error text so that a second failure does not overwrite the reason the
    // rebuild failed.
    QString errorRestaurant;
    // The restored table has the old columns and rows, but is made from names and types alone. If
    // this fails too, the copy aside is what RecuperaCopiaApart picks up on the next run.
    if (CreaTaulaColumnes(parConnexio, nom, antigues, errorRestaurant)
        && CopiaFiles(parConnexio, apart, nom, campsAntics, files, errorRestaurant))
        Executa(parConnexio, QStringLiteral("DROP TABLE ") + apart, ignorat);
    else
        parError += QStringLiteral(" (las filas quedan en ") + apart + u')';
    return false;
}

tZ72VerDades_ResultatTransformacio ActualitzaVersioDadesKD(dal::Connection& parConnexio, bool parPotMostrarProgres,
                                                           QString* parError)
{
    Q_UNUSED(parPotMostrarProgres);
    QString error;
    const auto falla = [&](const QString& motiu) {
        if (parError)
            *parError = motiu;
        return tZ72Transf_ErrorTransformacio;
    };
    QVariant valor;
    {
        // The settings table is named after the program's module code, which gives KDINI when
        // there are no globals.
        const QString modul = ExisteixGLOB() ? GLOB().Programa2() : QStringLiteral("KD");
        dal::Query q(parConnexio, QStringLiteral("SELECT I_VERDAT FROM ") + modul + QStringLiteral("INI {LIMIT(1)}"));
        if (!q.Open() || q.Eof())
            return tZ72Transf_ErrorVerssioMassaAntiga;
        valor = q.Value(0);
        q.Close();
    }
    const QString versio = valor.toString().trimmed();
    // Versions are compared as text: 14.B003 sorts after 14.B and passes, while 14.A999 or an
    // empty value counts as too old.
    if (versio < QLatin1String("14.B"))
        return tZ72Transf_ErrorVerssioMassaAntiga;
    QString v = versio.left(4);
    // The step is padded to three digits so that comparing it as text matches numeric order: 16.A5
    // gives 005, and 15.A with no step gives 000.
    QString s = versio.mid(4, 3).trimmed().rightJustified(3, u'0');

    if (v < QLatin1String("15.A")) {
        v = QStringLiteral("15.A");
        // The step must restart with the version: data at 14.B012 would otherwise keep 012 and
        // skip steps 001 and 007 below.
        s = QStringLiteral("000");
        // Repeating this update is harmless, since no G is left the second time; a run that failed
        // to write the version can start over here.
        if (!Executa(parConnexio, QStringLiteral("UPDATE KDINI SET I_FACT_TIC='C' WHERE I_FACT_TIC='G' "), error)
            || !EscriuVersio(parConnexio, v + s, error))
            return falla(error);
    }
    if (v < QLatin1String("16.A")) {
        v = QStringLiteral("16.A");
        s = QStringLiteral("000");
        if (!EscriuVersio(parConnexio, v + s, error))
            return falla(error);
    }
    if (s < QLatin1String("001")) {
        QString sql;
        // An engine other than these two raises an exception instead of returning the error
        // result, so callers must be ready for both.
        if (parConnexio.engine() == dal::Engine::Firebird)
            sql = QStringLiteral("ALTER TABLE KDANX ALTER COLUMN X_FECHA TYPE TIMESTAMP");
        else if (parConnexio.engine() == dal::Engine::MySQL)
            sql = QStringLiteral("ALTER TABLE KDANX MODIFY X_FECHA datetime");
        else
            throw Exception(QStringLiteral("SGBD no soportado"));
        s = QStringLiteral("001");
        if (!Executa(parConnexio, sql, error) || !EscriuVersio(parConnexio, v + s, error))
            return falla(error);
    }
    // Any step from 001 to 006 goes straight to 007; no steps in between are handled here.
    if (s < QLatin1String("007")) {
        // Creating tables needs the main thread's data context, so without it the step stops
        // before touching a table.
        if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
            return falla(QStringLiteral("sin contexto de datos"));
        tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
        tZ72DefTaules taules;
        tKDPosicionsTaulesTPV posicions;
        DefineixTaulesTPVKD(taules, posicions);
        // Stops at the first table that fails. Those already rebuilt stay in the new layout while
        // the version does not move, so the next run goes through all four again, and for a
        // finished table every column is then shared.
        for (int p : {posicions.KDTPV, posicions.KDTPL, posicions.KDTIK, posicions.KDCAJ})
            if (!RefaTaulaAmbFiles(parConnexio, context, taules.at(size_t(p)), error))
                return falla(error);
        QString ignorat;
        // The table is dropped for good, with its rows; the result is ignored because it may not
        // exist.
        Executa(parConnexio, QStringLiteral("DROP TABLE KDFRE"), ignorat);
        EsborraGeneradors(parConnexio, {QStringLiteral("KDFRE_R_ID_GEN")});
        if (!AmpliaCodiCambrer(parConnexio, error))
            return falla(error);
        s = QStringLiteral("007");
        if (!EscriuVersio(parConnexio, v + s, error))
            return falla(error);
    }
    // Also reached when nothing was due: data at 16.A007 passes through without a write.
    return tZ72Transf_OkTransformades;
}

// This and the functions below only forward to the helpers in the unnamed namespace, which other
// source files cannot reach.
bool ColumnesTaula(dal::Connection& parConnexio, const QString& parTaula, QList<dal::FieldInfo>& parColumnes)
{
    return Columnes(parConnexio, parTaula, parColumnes);
}

qint64 ComptaFilesTaula(dal::Connection& parConnexio, const QString& parTaula, QString& parError)
{
    return Compta(parConnexio, parTaula, parError);
}

bool CreaTaulaAmbColumnes(dal::Connection& parConnexio, const QString& parNom, const QList<dal::FieldInfo>& parColumnes,
                          QString& parError)
{
    return CreaTaulaColumnes(parConnexio, parNom, parColumnes, parError);
}

// As the check counts the whole target, parDesti must be empty before the call.
bool CopiaFilesTaula(dal::Connection& parConnexio, const QString& parOrigen, const QString& parDesti,
                     const QStringList& parCamps, qint64 parEsperades, QString& parError)
{
    return CopiaFiles(parConnexio, parOrigen, parDesti, parCamps, parEsperades, parError);
}

// Call it after the rows are in place, since it reads the highest key from the table itself.
bool AjustaGeneradorsTaula(dal::Connection& parConnexio, const tZ72DefTaula& parDefTaula, QString& parError)
{
    return AjustaGeneradors(parConnexio, parDefTaula, parError);
}
