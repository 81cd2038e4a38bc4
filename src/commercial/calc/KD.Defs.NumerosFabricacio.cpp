/*
 * Runs one prepared statement per valid item of the list, inside a single operation that is
 * confirmed only after the last block.
 */
#include "KD.Defs.NumerosFabricacio.h"

#include "KD.Defs.OperacioBD.h"
#include "Z72.Core.Data.h"

int ProcessaPerBlocsDe100(bool parEsborrar, const QStringList& parLlista, dal::Transaction* parTransaccio)
{
    tKDOperacioBD op(nullptr, parTransaccio);
    QString sql;
    // INSERT IGNORE skips a row that would repeat a unique key, and UPDATE OR INSERT without
    // MATCHING goes by the primary key, so keeping one row per number depends on the table's keys.
    if (parEsborrar)
        sql = QStringLiteral("DELETE FROM KDNFA WHERE (D_CODIGO=:codi) AND (D_NUMFAB=:numfab)");
    else if (op.Motor() == dal::Engine::MySQL)
        sql = QStringLiteral("INSERT IGNORE INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES (:codi,:numfab)");
    else
        sql = QStringLiteral("UPDATE OR INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES (:codi,:numfab)");
    dal::Query q(op.Connexio(), sql, &op.Transaccio());
    if (!q.Prepare())
        LlencaErrorBD(sql, q.LastError());
    const QChar separador(2);
    int execucions = 0;
    // Skipped items still fill their place in a block. With 250 items there are three blocks; if
    // items 100 to 199 are all skipped, the result is 2.
    for (qsizetype inici = 0; inici < parLlista.size(); inici += 100) {
        int posicions = 0;
        for (qsizetype i = inici; i < parLlista.size() && i < inici + 100; ++i) {
            const QString& item = parLlista.at(i);
            const QString codi = item.section(separador, 0, 0);
            if (codi.trimmed().isEmpty() || codi == QLatin1String("0"))
                continue;
            q.SetParam(QStringLiteral("codi"), codi);
            q.SetParam(QStringLiteral("numfab"), item.section(separador, 1, 1));
            if (!q.Exec())
                LlencaErrorBD(sql, q.LastError());
            ++posicions;
        }
        if (posicions > 0)
            ++execucions;
    }
    op.Confirma();
    return execucions;
}
