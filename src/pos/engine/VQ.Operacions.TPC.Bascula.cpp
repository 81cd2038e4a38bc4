/*
 * Finds the sections marked for automatic weighing, decides from that list whether an article's
 * line is to be weighed, and asks the scale for the weight. The caller holds the list and passes
 * it in, so later changes to KDSEC count only after it is loaded again. LlegeixPesLinia checks
 * only the grid and the row, so the decision has to be taken before calling it.
 */
#include "VQ.Operacions.TPC.Bascula.h"

#include "VQ.Operacions.TPC.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.TPV.Bascula.h"
#include "Z72.Util.Text.h"

#include <QRegularExpression>

namespace tpcbascula {

bool EsLiniaLecturaAutomatica(const QString& parLinia)
{
    QString l = parLinia.toUpper();
    l.remove(QLatin1Char(' '));
    l.remove(QLatin1Char('\t'));
    // The whole line must match: "Bascula_lectura_automatica = s" passes, but a line ending in
    // "=SI" does not.
    return l == QLatin1String("BASCULA_LECTURA_AUTOMATICA=S");
}

bool SeccioAmbLecturaAutomatica(const QString& parObservacions)
{
    static const QRegularExpression salt(QStringLiteral("\r\n|\n|\r"));
    for (const QString& l : parObservacions.split(salt))
        if (EsLiniaLecturaAutomatica(l))
            return true;
    return false;
}

QStringList CarregaLlistaSeccionsPesAutomatic(tZ72DadesDeThread& parContext)
{
    // The column is looked up in the dictionary first, as the SELECT below names it.
    bool ambObs = false;
    for (const tZ72DefTaula& t : parContext.Taules)
        if (t.Nom == QLatin1String("KDSEC")) {
            ambObs = t.DefCamps.IndexOf(QStringLiteral("OBSERVACIO")) >= 0;
            break;
        }
    QStringList seccions;
    if (!ambObs)
        return seccions;
    // Every section's observations are read with the same line test the touch panels use, so
    // that both windows weigh the same sections.
    dal::Query q(parContext.ConnexioEmpresa(), QStringLiteral("SELECT S_NUMERO, OBSERVACIO FROM KDSEC ORDER BY S_NUMERO"));
    // A failed query gives the same empty list as no marked sections, so nothing is weighed
    // automatically.
    if (!q.Open())
        return seccions;
    for (; !q.Eof(); q.Next())
        if (SeccioAmbLecturaAutomatica(q.Value(1).toString()))
            seccions << QString::number(q.Value(0).toInt());
    q.Close();
    return seccions;
}

bool CalFerLecturaAutomaticaBascula(tVQTPC_Dades& m, const QStringList& parSeccions, const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    // SincronitzaKDART comes last, so it runs only when the cheaper tests pass.
    if (!m.TeBascula || codi.isEmpty() || codi == QLatin1String("0") || parSeccions.isEmpty() || !m.SincronitzaKDART(codi))
        return false;
    const QVariant seccio = m.CacheART.fBuscaValorOpcio(QStringLiteral("A_SECCION"));
    // A null section would convert to 0 and could match a section "0", hence the test before
    // toInt.
    return seccio.isValid() && !seccio.isNull() && parSeccions.contains(QString::number(seccio.toInt()));
}

void LlegeixPesLinia(tVQTPC_Dades& m, int parFila)
{
    if (!m.Reixa || parFila < 0 || parFila >= m.Reixa->GetRowCount())
        return;
    tZ72Bascula::LecturaPesABascula(m.Reixa->fGetCells(m.kColTPVDescripcio, parFila).trimmed(),
                                    TextAMoneda(m.Reixa->fGetCells(m.kColTPVPreu, parFila)));
}

}  // namespace tpcbascula
