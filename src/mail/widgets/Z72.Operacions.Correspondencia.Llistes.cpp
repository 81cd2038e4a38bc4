// The report lists' mail destination handed to the correspondence window. The report lists keep
// their own attachment records, so this unit sees only theirs and passes plain values on.
#include "Z72.LlistesDef.Destins.h"

#include <QList>
#include <QString>

struct tZ72Adjunt;
using tZ72ArrayOfAdjunts = QList<tZ72Adjunt>;

// In Z72.Operacions.Correspondencia.cpp: the attachments are built there from the plain values.
void EnviaCorrespondenciaLlistaValors(int parNumTaula, int parNumDestinatari, const QString& parAssumpte,
                                      const QList<QPair<QString, bool>>& parAdjunts,
                                      const QList<QList<std::tuple<QString, bool, QString>>>& parFitxers);

void EnviaLlistaPerCorreu(const tZ72EnviamentCorrespondencia& parEnviament)
{
    QList<QPair<QString, bool>> adjunts;
    QList<QList<std::tuple<QString, bool, QString>>> fitxers;
    for (const tZ72AdjuntCorrespondencia& a : parEnviament.Adjunts) {
        adjunts.append({a.Nom, a.UsuariPotEsborrar});
        QList<std::tuple<QString, bool, QString>> f;
        for (const auto& x : a.Fitxers)
            f.append({x.NomDisc, x.NomDiscEsTemporal, x.NomOutlook});
        fitxers.append(f);
    }
    EnviaCorrespondenciaLlistaValors(parEnviament.NumTaula, parEnviament.NumDestinatari, parEnviament.Assumpte, adjunts,
                                     fitxers);
}

void InstallaCorrespondenciaLlistes()
{
    DestinsLlista().EnviaCorrespondencia = [](const tZ72EnviamentCorrespondencia& m) { EnviaLlistaPerCorreu(m); };
}
