/*
 * Turns country codes into names, finds which table still uses a KDVEN record, and stores and
 * checks the code kept in V_PSW_TPV. That code is upper-cased and hashed on its way in. A
 * successful check of a value in an older form saves it again through the same routine, so stored
 * codes are renewed as they are used.
 */
#include "KD.Mestres.Venedors.h"

#include "KD.Mestres.Comu.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.Secrets.h"

QString NomPaisDeCodi(const QString& parCodiPais)
{
    const QString codi = parCodiPais.trimmed().toUpper();
    if (codi.isEmpty())
        return {};
    // "ES" is also the table's own code of El Salvador; typed here it means Spain, as it does
    // in tax ids and IBANs. El Salvador stays reachable by its two-letter code "SV".
    const QString iso2 = codi == QLatin1String("ES") ? codi : DonaISO2DeCodiPais(codi);
    const QString nom = iso2.isEmpty() ? QString() : DonaNomPaisDeISO2(iso2).trimmed();
    // A code without a known name comes back itself, trimmed and in upper case, so the result is
    // empty only for blank input.
    return nom.isEmpty() ? codi : nom;
}

int MotiuNoEsborratVenedor(dal::Connection& parConnexio, int parNumero, bool parPreclients)
{
    const QVariantMap n = {{QStringLiteral("n"), parNumero}};
    struct Consulta {
        const char* sql;
        int text;
        bool nomesPreclients;
    };
    static const Consulta consultes[] = {
        {"SELECT 1 FROM KDFAC WHERE F_NUM_VEN=:n", 31059, false},
        {"SELECT 1 FROM KDPRM WHERE O_NUM_VEN=:n", 31058, false},
        {"SELECT 1 FROM KDLIN WHERE L_NUM_VEN=:n", 31009, false},
        {"SELECT 1 FROM KDREV WHERE R_NUM_VEN=:n", 31061, false},
        {"SELECT 1 FROM KDCLI WHERE C_NUM_VEN=:n", 31008, false},
        {"SELECT 1 FROM KDPCL WHERE C_NUM_VEN=:n", 31057, true},
        {"SELECT 1 FROM KDCRM WHERE X_NUM_VEN=:n", 31010, false},
    };
    // The first table with a match decides the message, and KDPCL is queried only when
    // parPreclients is true.
    for (const Consulta& c : consultes) {
        if (c.nomesPreclients && !parPreclients)
            continue;
        if (HiHaFila(parConnexio, QString::fromLatin1(c.sql), n))
            return c.text;
    }
    return TextVenedorSenseUs;
}

QString DesaCodiCambrer(const QString& parCodi)
{
    const QString codi = parCodi.trimmed().toUpper();
    // Blank input is stored as an empty string, not as a hash, and VerificaCodiCambrer reads that
    // as no code. The upper case here must match the one used there before comparing, or no hash
    // would fit.
    return codi.isEmpty() ? QString() : HashClauUsuari(codi);
}

bool PosaCodiCambrer(dal::Connection& parConnexio, int parNumero, const QString& parCodi)
{
    if (!parConnexio.ExecSQL(QStringLiteral("UPDATE KDVEN SET V_PSW_TPV=:c WHERE V_NUMERO=:n"),
                             {{QStringLiteral("c"), DesaCodiCambrer(parCodi)}, {QStringLiteral("n"), parNumero}}))
        return false;
    // The statement also succeeds when no record has this number; the row count turns that case
    // into false.
    return parConnexio.RowsAffected() == 1;
}

bool VerificaCodiCambrer(dal::Connection& parConnexio, int parNumero, const QString& parCodi)
{
    dal::Query q(parConnexio, QStringLiteral("SELECT V_PSW_TPV FROM KDVEN WHERE V_NUMERO=:n {LIMIT(1)}"));
    q.SetParam(QStringLiteral("n"), parNumero);
    if (!q.Open() || q.Eof())
        return false;
    const QString desat = q.Value(0).toString().trimmed();
    q.Close();
    const QString codi = parCodi.trimmed();
    // A record with no stored code matches only blank input.
    if (desat.isEmpty())
        return codi.isEmpty();
    if (codi.isEmpty())
        return false;
    if (EsHashClauUsuari(desat)) {
        const bool ok = VerificaClauUsuari(codi.toUpper(), desat);
        // Rehashing needs the typed code, so it can happen only after a match. The outcome of the
        // save does not alter the answer.
        if (ok && ClauNecessitaRehash(desat))
            PosaCodiCambrer(parConnexio, parNumero, codi);
        return ok;
    }
    // The old reversible form: compared without regard to case, then replaced by the hash.
    const bool ok = VerificaClauUsuari(codi.toUpper(), desat) || VerificaClauUsuari(codi, desat)
                    || VerificaClauUsuari(codi.toLower(), desat);
    if (ok)
        PosaCodiCambrer(parConnexio, parNumero, codi);
    return ok;
}
