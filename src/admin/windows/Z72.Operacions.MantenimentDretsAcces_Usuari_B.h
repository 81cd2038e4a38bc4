#pragma once
#include "Z72.Finestres.TractamentEspecial_B.h"

#include <QString>
#include <QStringList>

// The data side of the per-user group window of the open company: the groups to choose from,
// the users with their groups, and writing the assignments (company table <module>ACU).
class tZ72DretsAccesUsuarimf_B : public TZ72TRAREspecial_B {
public:
    explicit tZ72DretsAccesUsuarimf_B(QObject* aOwner = nullptr);

    // Built-in group names: Spanish (stored) name to the active interface language's display
    // name, and back; other names unchanged.
    QString DonaNomAccesSegonsIdiomaActiu(const QString& parNomCastella) const;
    QString DonaNomAccesEnCastella(const QString& parNomMostrat) const;
    // Display names of every group (built-in first). Read errors raise Exception.
    void ObteNivells(QStringList& parLlista);
    // User lines: code, 0x01, name, 0x01, display name of the group; supervisors first. Read
    // errors raise Exception.
    void ObteNivellUsuaris(QStringList& parLlista);
    // Rewrites the assignments of the listed users (code, 0x01, display name of the group) in
    // one transaction; false with the reason in parError when anything failed, nothing changed.
    bool GravaNivellUsuaris(const QStringList& parLinies, QString* parError = nullptr);
};
