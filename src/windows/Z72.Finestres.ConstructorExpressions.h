#pragma once
// The way lower layers open the expression builder (its window lives above them), and the handles by
// which option lists refer to objects (a query, an evaluator, a table definition) instead of carrying
// their addresses as numbers.
#include "Z72.Util.Opcions.h"

#include <QVariant>
#include <functional>
#include <typeinfo>

// Shows the expression builder modally with in/out options ("#expresion#" holds the result on OK);
// answers the modal result. Without the builder installed it tells the user that it is not available yet.
int MostraConstructorExpressions(int parCodi, tZ72Opcions& parOpcions);
// Installed by the builder's library at start.
extern std::function<int(int parCodi, tZ72Opcions& parOpcions)> OnMostraConstructorExpressions;

namespace detall {
qint64 RegistraObjecteOpcions(void* parObjecte, const std::type_info& parTipus);
void DesregistraObjecteOpcions(qint64 parHandle);
void* BuscaObjecteOpcions(qint64 parHandle, const std::type_info& parTipus);
}  // namespace detall

// A handle to an object, valid while this lives; an option carries Valor(). Handles are never reused.
class tZ72HandleObjecte {
public:
    template <class T>
    explicit tZ72HandleObjecte(T* parObjecte) : fHandle(detall::RegistraObjecteOpcions(parObjecte, typeid(T)))
    {
    }
    ~tZ72HandleObjecte() { detall::DesregistraObjecteOpcions(fHandle); }
    tZ72HandleObjecte(const tZ72HandleObjecte&) = delete;
    tZ72HandleObjecte& operator=(const tZ72HandleObjecte&) = delete;
    qint64 Handle() const { return fHandle; }
    QVariant Valor() const { return QVariant::fromValue(fHandle); }

private:
    qint64 fHandle;
};

// The object of type T an option's handle names; nullptr for an unknown or released handle, a handle of
// another type, or anything that is not a handle.
template <class T>
T* ObjecteDeHandle(const QVariant& parValor)
{
    bool ok = false;
    const qint64 h = parValor.toLongLong(&ok);
    if (!ok || h <= 0)
        return nullptr;
    return static_cast<T*>(detall::BuscaObjecteOpcions(h, typeid(T)));
}
