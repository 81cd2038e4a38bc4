#include "Z72.LlistesDef.h"

#include <QHash>

tZ72LISRDef* tZ72ClasseLlista::CreaObjecte(QObject* parOwner) const
{
    if (!Crea)
        return nullptr;
    tZ72LISRDef* d = Crea(parOwner);
    if (d)
        d->SetClasse(*this);
    return d;
}

namespace {
QList<tZ72ClasseLlista>& Classes()
{
    static QList<tZ72ClasseLlista> c;
    return c;
}
}  // namespace

void RegistraClasseLlista(const tZ72ClasseLlista& parClasse)
{
    for (auto& c : Classes())
        if (c.Nom.compare(parClasse.Nom, Qt::CaseInsensitive) == 0) {
            c = parClasse;
            return;
        }
    Classes().append(parClasse);
}

tZ72ClasseLlista BuscaClasseLlista(const QString& parNom)
{
    for (const auto& c : Classes())
        if (c.Nom.compare(parNom, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

QList<tZ72ClasseLlista> ClassesLlistaRegistrades() { return Classes(); }

tZ72LISRDef::tZ72LISRDef(QObject* aOwner) : tZ72DialegDEF(aOwner) {}
tZ72LISRDef::~tZ72LISRDef() = default;
