/*
 * Passes requests for the expression builder to an installed hook, and keeps one mutex-guarded
 * table of object pointers by number, which tZ72HandleObjecte fills and empties and
 * ObjecteDeHandle reads.
 */
#include "Z72.Finestres.ConstructorExpressions.h"

#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

#include <QHash>
#include <QMutex>

std::function<int(int parCodi, tZ72Opcions& parOpcions)> OnMostraConstructorExpressions;

int MostraConstructorExpressions(int parCodi, tZ72Opcions& parOpcions)
{
    if (OnMostraConstructorExpressions)
        return OnMostraConstructorExpressions(parCodi, parOpcions);
    MostraMissatge(QStringLiteral("El constructor de expresiones no está disponible todavía."), mtInformation, mbOK, parCodi,
                   QString(), bdAceptar);
    // Same result as a cancelled dialog, with parOpcions left untouched.
    return mrCancel;
}

namespace {
struct Registre {
    QMutex Mutex;
    // Pointers are borrowed: removing an entry never deletes its object.
    QHash<qint64, std::pair<void*, const std::type_info*>> Objectes;
    // Starts at 1 because ObjecteDeHandle rejects 0 and negatives.
    qint64 Seguent = 1;
};
Registre& R()
{
    static Registre r;
    return r;
}
}  // namespace

namespace detall {
qint64 RegistraObjecteOpcions(void* parObjecte, const std::type_info& parTipus)
{
    QMutexLocker l(&R().Mutex);
    const qint64 h = R().Seguent++;
    R().Objectes.insert(h, {parObjecte, &parTipus});
    return h;
}
void DesregistraObjecteOpcions(qint64 parHandle)
{
    QMutexLocker l(&R().Mutex);
    R().Objectes.remove(parHandle);
}
void* BuscaObjecteOpcions(qint64 parHandle, const std::type_info& parTipus)
{
    QMutexLocker l(&R().Mutex);
    const auto it = R().Objectes.constFind(parHandle);
    // Exact type match, since the void* is cast straight back: an object registered as a derived
    // class is not found through its base.
    if (it == R().Objectes.constEnd() || *it->second != parTipus)
        return nullptr;
    return it->first;
}
}  // namespace detall
