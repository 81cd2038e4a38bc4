/*
 * Sets a status column from 0 to 1 on invoices, receipts or both, following the answers held in
 * the options. The options are read once at the start, then both updates go through one shared
 * lambda that binds the parameters and records the row count or the error text. The two steps and
 * the commit hang on a single success flag, so a failure anywhere falls through to one common
 * rollback at the end.
 */
#include "KD.Tractaments.OperacionsSuport_B.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.DataResposta.h"
#include "Z72.Util.Dates.h"

// The thread data is held by reference and must outlive this object, while the options are copied,
// so later changes to the caller's options do not reach the run.
tKDProcesDescomptabilitacio::tKDProcesDescomptabilitacio(tZ72DadesDeThread& parThread, const tZ72Opcions& parOpcions)
    : Thread(parThread), Opcions(parOpcions)
{
}

bool tKDProcesDescomptabilitacio::fRutinaCallBack(QObject*)
{
    Error.clear();
    FacturesDesmarcades = RebutsDesmarcats = 0;
    // A choice counts as yes only when its value reads as the text true in upper or lower case; an
    // empty value means no.
    const auto si = [&](const char* nom) {
        return Opcions.fBuscaValorOpcio(QLatin1String(nom)).toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    };
    const bool factures = si("Facturas");
    const bool rebuts = si("Recibos");
    const QString serie = Opcions.fBuscaValorOpcio(QStringLiteral("Serie")).toString().trimmed();
    const QDate inici = DataDeResposta(Opcions.fBuscaValorOpcio(QStringLiteral("Fecha_Inicial")));
    const QDate fi = DataDeResposta(Opcions.fBuscaValorOpcio(QStringLiteral("Fecha_Final")));

    dal::Connection& c = Thread.ConnexioEmpresa();
    dal::Transaction t(c);
    bool ok = t.Start();
    if (!ok)
        Error = t.LastError().message;
    // Parameter names are built from the arguments and must match the SQL: prefix F gives
    // pF_STATUS_FIN, and F_FECH_FAC gives pF_FECH_FAC_INI and pF_FECH_FAC_FIN.
    const auto executa = [&](const QString& sql, const QString& prefix, const char* campData, qint64& files) {
        dal::Query q(c, sql, &t);
        q.SetParam(QStringLiteral("p") + prefix + QStringLiteral("_STATUS_FIN"), 1);
        q.SetParam(QStringLiteral("p") + prefix + QStringLiteral("_STATUS_INI"), 0);
        // The series is bound only when the SQL has its condition; both tests look at the same
        // trimmed text.
        if (!serie.isEmpty())
            q.SetParam(QStringLiteral("p") + prefix + QStringLiteral("_SERIE"), serie);
        q.SetParam(QStringLiteral("p") + QLatin1String(campData) + QStringLiteral("_INI"), inici);
        q.SetParam(QStringLiteral("p") + QLatin1String(campData) + QStringLiteral("_FIN"), fi);
        if (prefix == QLatin1String("F"))
            q.SetParam(QStringLiteral("pF_CANAL"), QStringLiteral("C"));
        if (!q.Exec()) {
            Error = q.LastError().message;
            return false;
        }
        files = q.RowsAffected();
        return true;
    };
    if (ok && factures) {
        if (OnTexte)
            OnTexte(TextDesmarcantFactures);
        ok = executa(QStringLiteral("UPDATE KDFAC SET F_STATUS=:pF_STATUS_FIN WHERE (F_CANAL=:pF_CANAL) AND ")
                         + (serie.isEmpty() ? QString() : QStringLiteral("(F_SERIE=:pF_SERIE) AND "))
                         + QStringLiteral("(F_FECH_FAC>=:pF_FECH_FAC_INI) AND (F_FECH_FAC<=:pF_FECH_FAC_FIN) AND "
                                          "(F_STATUS=:pF_STATUS_INI)"),
                     QStringLiteral("F"), "F_FECH_FAC", FacturesDesmarcades);
    }
    if (ok && rebuts) {
        if (OnTexte)
            OnTexte(TextDesmarcantRebuts);
        ok = executa(QStringLiteral("UPDATE KDREV SET R_STATUS=:pR_STATUS_FIN WHERE ")
                         + (serie.isEmpty() ? QString() : QStringLiteral("(R_SERIE=:pR_SERIE) AND "))
                         + QStringLiteral("(R_VEN_REC>=:pR_VEN_REC_INI) AND (R_VEN_REC<=:pR_VEN_REC_FIN) AND "
                                          "(R_STATUS=:pR_STATUS_INI)"),
                     QStringLiteral("R"), "R_VEN_REC", RebutsDesmarcats);
    }
    // With neither kind chosen the empty transaction commits and the answer is true with both
    // counts 0.
    if (ok && t.Commit())
        return true;
    // A failed update has already left its reason; only a failed commit still needs one here.
    if (Error.isEmpty())
        Error = t.LastError().message;
    t.Rollback();
    // The rollback undoes an update that may already have been counted, so the counts go back to
    // 0.
    FacturesDesmarcades = RebutsDesmarcats = 0;
    return false;
}
