/*
 * Most functions here fill in the table, columns and texts of the pre-customers and leave the work
 * to helpers shared with the other third parties. The numbering calls all build their range
 * through NumeracioPreclients, so the number offered and the number stored under follow the same
 * limits. That range starts at the first number the caller passes in, which
 * PrimerNumeroPreclientCalculat can work out and FixaPrimerNumeroPreclient keeps in the settings.
 * The remaining functions read the latest documents, give the reasons that block a deletion, and
 * build the detail query and the import options.
 */
#include "KD.Operacions.MantenimentPCL.Regles.h"

#include "KD.Mestres.Comu.h"
#include "KD.Tercers.Numeracio.h"
#include "KD.Tercers.Regles.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Tractaments.ImportacioDades_B.h"
#include "Z72.Util.Exception.h"

int PrimerNumeroPreclientCalculat(dal::Connection& parConnexio)
{
    const QVariant maxim = PrimerValor(parConnexio, QStringLiteral("SELECT MAX(C_NUMERO) FROM KDCLI"));
    // MAX over an empty table still returns one row, holding null, so null here means that there
    // are no customers yet.
    if (maxim.isNull())
        return 10000;
    const int m = NumeroTercerDeValor(maxim);
    // The integer division drops the last four digits before the step up: 23456 gives 20000 and
    // then 30000. An exact multiple also moves up, 20000 to 30000, because that number is already
    // taken.
    const int primer = (m / 10000) * 10000 + 10000;
    // A highest customer of 93456 would lead to 100000, one digit too many, so the answer is
    // 93457.
    return primer >= 100000 ? m + 1 : primer;
}

bool FixaPrimerNumeroPreclient(tZ72DadesDeThread& parThread, int parNumero, QString* parError)
{
    dal::Connection& c = parThread.ConnexioEmpresa();
    dal::Transaction t(c);
    // There is no WHERE, so every row of KDINI receives the number.
    bool ok = c.ExecSQL(QStringLiteral("UPDATE KDINI SET I_NPRECLI = :pNPRECLI"), {{QStringLiteral("pNPRECLI"), parNumero}}, &t);
    // A settings row that is missing leaves the number space unfixed: a failure too.
    if (ok && c.RowsAffected() < 1) {
        ok = false;
        if (parError)
            *parError = QStringLiteral("La empresa no tiene fila de configuración.");
    } else if (!ok && parError) {
        *parError = c.LastError().message;
    }
    ok = ok && t.Commit();
    if (!ok) {
        // A message set above is kept; an empty one means that the commit is what failed. The text
        // is taken before the rollback, which is a further operation on the same connection and
        // could replace the last error.
        if (parError && parError->isEmpty())
            *parError = c.LastError().message;
        t.Rollback();
    }
    // Runs after success and failure alike, once the transaction has ended, so the settings in
    // memory are read again from what the table really holds.
    parThread.RefrescaValorsTaulaINI();
    return ok;
}

tKDNumeracioTercer NumeracioPreclients(int parPrimer)
{
    tKDNumeracioTercer n;
    n.Taula = QStringLiteral("KDPCL");
    n.Columna = QStringLiteral("C_NUMERO");
    n.TaulaNotes = QStringLiteral("KDPCL_LLIURES");
    // Zero or a negative first number is raised to 1, so the range never begins below 1.
    n.Primer = qMax(1, parPrimer);
    n.Darrer = NumeroMaximPreclient;
    return n;
}

int ProximNumeroPreclient(dal::Connection& parConnexio, int parPrimer, int parDesDe)
{
    return ProximNumeroTercer(parConnexio, NumeracioPreclients(parPrimer), parDesDe);
}

int CreaPreclientNumerat(dal::Connection& parConnexio, int parPrimer,
                         const std::function<bool(int parNumero, bool& parRepetit)>& parCrea)
{
    return CreaTercerNumerat(parConnexio, NumeracioPreclients(parPrimer), parCrea);
}

QVariant RevisarNifRepetitPreclient(dal::Connection& parConnexio, const QString& parIDActual, const QString& parNif)
{
    return NifRepetitTercer(parConnexio, QStringLiteral("KDPCL"), QStringLiteral("C_NUMERO"), QStringLiteral("C_NIF"), parIDActual,
                            parNif);
}

QVariantMap UltimPressupost(dal::Connection& parConnexio, int parPreclient)
{
    // Series and number break ties between quotations of the same day. Lines of one document may
    // still tie, but the four columns read are then equal, so it does not matter which comes
    // first.
    return DarrerDocumentTercer(parConnexio,
                                QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_FECH_DOC FROM KDLIN "
                                               "WHERE (L_CANAL = :pCANAL) AND (L_NUM_PCL=:pPRECLIENT) "
                                               "ORDER BY L_FECH_DOC DESC, L_SERIE DESC, L_NUM_DOC DESC {LIMIT(1)}"),
                                {{QStringLiteral("pCANAL"), QStringLiteral("C0")}, {QStringLiteral("pPRECLIENT"), parPreclient}});
}

QVariantMap UltimContacte(dal::Connection& parConnexio, int parPreclient)
{
    const QVariant v = PrimerValor(parConnexio,
                                   QStringLiteral("SELECT X_FECHA_I FROM KDCRM WHERE (X_NUM_PCL=:pPRECLIENT) ORDER BY X_FECHA_I DESC"),
                                   {{QStringLiteral("pPRECLIENT"), parPreclient}});
    // A null start date gives an empty map, so callers test the map and not a null inside it.
    if (v.isNull())
        return {};
    return {{QStringLiteral("X_FECHA_I"), v}};
}

int MotiuNoEsborratPreclient(dal::Connection& parConnexio, int parNumero)
{
    // Each entry pairs a query on :n with the text number that explains the refusal. A new table
    // that refers to pre-customers needs an entry here and its own case in
    // TextMotiuNoEsborratPreclient, or the user sees only the general sentence.
    static const QList<tKDUsTercer> taules = {
        {"SELECT L_NUM_PCL FROM KDLIN WHERE L_NUM_PCL=:n", 31588},
        {"SELECT E_NUM_PCL FROM KDLNV WHERE E_NUM_PCL=:n", 31629},
        {"SELECT X_NUM_PCL FROM KDCRM WHERE X_NUM_PCL=:n", 31586},
    };
    return MotiuNoEsborratTercer(parConnexio, taules, parNumero);
}

QString TextMotiuNoEsborratPreclient(int parText)
{
    switch (parText) {
    case 31588: return QStringLiteral("No se puede borrar el pre-cliente: tiene líneas de documentos.");
    case 31629: return QStringLiteral("No se puede borrar el pre-cliente: tiene envíos.");
    case 31586: return QStringLiteral("No se puede borrar el pre-cliente: tiene contactos.");
    // 0, the answer for "nothing prevents it", also ends here, so the caller must test for 0
    // before asking for a text.
    default: return QStringLiteral("No se puede borrar el pre-cliente.");
    }
}

QString SQLLiniesPreclient(int parPreclient, bool parMultiMagatzem)
{
    // Warehouse 0 is shown as blank. Without several warehouses the column is a constant blank,
    // yet it stays in the result as ALMACEN, so readers find the same columns in both cases.
    const QString magatzem =
        parMultiMagatzem ? QStringLiteral("{fn IIF(L_ALMACEN_E=0,'',L_ALMACEN_E)}") : QStringLiteral("''");
    return QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_ALB, L_FECH_DOC, L_CODIGO, L_DESCRIP, "
                          "L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN, ")
           + magatzem + QStringLiteral(" AS ALMACEN FROM KDLIN WHERE L_NUM_PCL=") + QString::number(parPreclient)
           + QStringLiteral(" AND L_SERIE<>'_'");
}

tZ72Opcions OpcionsImportacioPreclients()
{
    return OpcionsImportacioTaula(TextCaptionPreclients,
                                  TextIdiomaOReserva(TextTitolImportacioPreclients, QStringLiteral("Pre-cliente")).toLower(),
                                  ColorMarcsPreclients, QStringLiteral("KDPCL"));
}
