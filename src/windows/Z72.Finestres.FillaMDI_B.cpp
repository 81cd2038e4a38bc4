/*
 * Turns user codes into display names by a linear search over a list the caller keeps. The first
 * NomOCodi call that finds the list empty fills it from USUARIOS, and a failed read falls back to
 * showing the code.
 */
#include "Z72.Finestres.FillaMDI_B.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

bool tZ72CacheUsuaris::BuscaUsuari(const QString& parCodiUsuari, QString& parNomUsuari) const
{
    for (const tZ72CacheUsuari& u : Llista) {
        if (u.Clau == parCodiUsuari) {
            parNomUsuari = u.Nom;
            return true;
        }
    }
    parNomUsuari.clear();
    return false;
}

QString tZ72CacheUsuaris::NomOCodi(const QString& parCodiUsuari)
{
    const QString codi = parCodiUsuari.trimmed();
    if (codi.isEmpty())
        return {};
    if (Llista.isEmpty() && ExisteixGLOB() && GLOB().ThreadPrincipal) {
        try {
            tZ72FillaMDIF_B::CarregaCacheUsuaris(*this);
        } catch (const std::exception&) {
            // An empty list makes the next call try the read again, so one failure does not fix
            // codes on screen for good.
            Llista.clear();
        }
    }
    for (const tZ72CacheUsuari& u : Llista)
        if (u.Clau.trimmed() == codi)
            return u.Nom.trimmed().isEmpty() ? codi : u.Nom.trimmed();
    return codi;
}

void tZ72FillaMDIF_B::CarregaCacheUsuaris(tZ72CacheUsuaris& parCacheUsuaris)
{
    // Cleared before the query, so a failed Open leaves no old names behind.
    parCacheUsuaris.Llista.clear();
    dal::Query q(GLOB().ThreadPrincipal->ConnexioComu(), QStringLiteral("SELECT U_CODIGO, U_NOMBRE FROM USUARIOS"));
    if (!q.Open())
        throw Exception(q.LastError().message);
    for (; !q.Eof(); q.Next())
        parCacheUsuaris.Llista.append({q.Value(0).toString(), q.Value(1).toString()});
}
