/*
 * Hands each call unchanged to a free function of the access rights code and keeps no state of its
 * own. The leading :: in the two name translations selects the free function; without it the
 * method of the same name would call itself without end.
 */
#include "Z72.Operacions.MantenimentDretsAcces_Usuari_B.h"

#include "Z72.Defs.DretsAcces.h"
#include "Z72.Operacions.MantenimentDretsAcces_B.h"

tZ72DretsAccesUsuarimf_B::tZ72DretsAccesUsuarimf_B(QObject* aOwner) : TZ72TRAREspecial_B(aOwner)
{
}

QString tZ72DretsAccesUsuarimf_B::DonaNomAccesSegonsIdiomaActiu(const QString& parNomCastella) const
{
    return ::DonaNomAccesSegonsIdiomaActiu(parNomCastella);
}

QString tZ72DretsAccesUsuarimf_B::DonaNomAccesEnCastella(const QString& parNomMostrat) const
{
    return ::DonaNomAccesEnCastella(parNomMostrat);
}

void tZ72DretsAccesUsuarimf_B::ObteNivells(QStringList& parLlista)
{
    ObteNivellsAcces(parLlista);
}

void tZ72DretsAccesUsuarimf_B::ObteNivellUsuaris(QStringList& parLlista)
{
    ObteNivellUsuarisAcces(parLlista);
}

bool tZ72DretsAccesUsuarimf_B::GravaNivellUsuaris(const QStringList& parLinies, QString* parError)
{
    return GravaNivellUsuarisAcces(parLinies, parError);
}
