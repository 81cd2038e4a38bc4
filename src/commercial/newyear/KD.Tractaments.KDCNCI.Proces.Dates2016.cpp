// The payment-date repair of 2016: the receipts of that year whose invoice date falls before R_FECH_FCO.
#include "KD.Tractaments.KDCNCI.Proces.h"

#include "KD.Tractaments.KDCNCI.Proces.Intern.h"

using namespace KDCNCIIntern;

// ---- The repair of 2016 ----

bool tKDCNCIProces::FerProcesArreglarDatesPagaments2016()
{
    // Both results are emptied before the year test, so a call for another year returns true with
    // no error text and no leftovers from an earlier run.
    fError.clear();
    RebutsEsborrats2016.clear();
    if (fExercici != 2016)
        return true;
    dal::Connection& c = fContext.ConnexioEmpresa();
    try {
        qint64 n = 0;
        {
            dal::Query q(c, QStringLiteral("SELECT COUNT(*) FROM KDREC WHERE (R_SERIE<>'*') AND (R_FECH_FAC<R_FECH_FCO)"));
            if (!q.Open() || q.Eof())
                Falla(q.SQL(), q.LastError());
            n = q.Value(0).toLongLong();
            q.Close();
        }
        if (n == 0)
            return true;
        fContadorMax = n;
        fContador = 0;
        if (OnTexte)
            OnTexte(Texte(29012, "Copiando los datos al ejercicio ") + QString::number(fExercici + 1));
        if (!c.StartTransaction())
            Falla(QStringLiteral("KDREC"), c.LastError());
        QStringList esborrats;
        try {
            // Finds the receipts whose exchanged date would land on another receipt of the same
            // series, number and supplier: with A dated 1 March and its R_FECH_FCO 15 March, a B
            // dated 15 March marks A for deletion. They go first, or the exchange below would run
            // into B.
            Font f(c, QStringLiteral("SELECT DISTINCT A.R_SERIE,A.R_NUM_FAC,A.R_NUM_PRO,A.R_FECH_FAC FROM \r\nKDREC AS A JOIN "
                                     "KDREC AS B ON (B.R_SERIE=A.R_SERIE) AND (B.R_NUM_FAC=A.R_NUM_FAC) AND \r\n"
                                     "(B.R_NUM_PRO=A.R_NUM_PRO) AND (B.R_FECH_FAC=A.R_FECH_FCO) \r\nWHERE "
                                     "(A.R_FECH_FAC<A.R_FECH_FCO) AND (A.R_SERIE<>'*')"));
            QList<QVariantList> claus;
            for (; !f.Eof; f.Next()) {
                AvancaProgres();
                claus << f.Actual.Valors;
            }
            // The key has no R_LINEA, so every line under that invoice date goes. With parConfirma
            // false the deletes stay inside the transaction opened above.
            Lot esborra(c, QStringLiteral("DELETE FROM KDREC WHERE R_SERIE=:V0 AND R_NUM_FAC=:V1 AND R_NUM_PRO=:V2 AND "
                                          "R_FECH_FAC=:V3"),
                        4, 200, false);
            for (const QVariantList& k : std::as_const(claus)) {
                esborrats << QStringLiteral("KDREC %1/%2 proveedor %3 fecha %4")
                                 .arg(k.value(0).toString(), k.value(1).toString(), k.value(2).toString(),
                                      DataDe(k.value(3)).toString(Qt::ISODate));
                esborra.Afegeix(k);
            }
            esborra.Executa();
            // The two dates exchanged, one receipt at a time.
            for (;;) {
                // The loop ends because an exchange takes the row out of this condition: 1 March
                // and 15 March become 15 March and 1 March, and R_FECH_FAC is no longer the
                // earlier date. Series outside 'A' to 'U' are not exchanged.
                dal::Query q(c, QStringLiteral("SELECT R_SERIE,R_NUM_FAC,R_NUM_PRO,R_FECH_FAC,R_LINEA,R_FECH_FCO FROM KDREC "
                                               "WHERE (R_SERIE>='A') AND (R_SERIE<='U') AND (R_FECH_FAC<R_FECH_FCO) {LIMIT(1)}"));
                if (!q.Open())
                    Falla(q.SQL(), q.LastError());
                if (q.Eof())
                    break;
                const QVariantList r = q.Row();
                q.Close();
                const QString sql = QStringLiteral("UPDATE KDREC SET R_FECH_FAC=:FCO, R_FECH_FCO=:FAC WHERE R_SERIE=:S AND "
                                                   "R_NUM_FAC=:N AND R_NUM_PRO=:P AND R_FECH_FAC=:FAC AND R_LINEA=:L");
                if (!c.ExecSQL(sql, {{QStringLiteral("FCO"), r.value(5)},
                                     {QStringLiteral("FAC"), r.value(3)},
                                     {QStringLiteral("S"), r.value(0)},
                                     {QStringLiteral("N"), r.value(1)},
                                     {QStringLiteral("P"), r.value(2)},
                                     {QStringLiteral("L"), r.value(4)}}))
                    Falla(sql, c.LastError());
                // An update that touches no row would leave the same receipt to be fetched again
                // and the loop would not end, so it counts as an error.
                if (c.RowsAffected() == 0)
                    throw Exception(QStringLiteral("KDREC: receipt not updated"));
                AvancaProgres();
            }
            Pas(QStringLiteral("REPARACION2016"));
            if (!c.Commit())
                Falla(QStringLiteral("KDREC"), c.LastError());
        } catch (...) {
            // Undoes the deletes and the exchanges together, then passes the error to the outer
            // handlers, which turn it into fError and a false result.
            c.Rollback();
            throw;
        }
        // Filled in only after the commit, so the list does not name receipts that a rollback
        // brought back.
        RebutsEsborrats2016 = esborrats;
        return true;
    } catch (const Exception& e) {
        fError = e.message();
    } catch (const std::exception& e) {
        fError = QString::fromUtf8(e.what());
    }
    return false;
}
