#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class tZ72DretsAcces;

// The data side of the access-group editor: the list of groups, creating and deleting a group
// (ACCESOS of the common database).
class tZ72dretsaccesmff_b : public QObject {
public:
    explicit tZ72dretsaccesmff_b(QObject* aOwner = nullptr);

    // Display names of the four built-in groups, then every other stored group in table order.
    // Read errors raise Exception.
    void CarregaLlistaNivells(QStringList& parLlista);
    // Stores a new group named the tree's NomGrupAcces with the tree's current levels. False,
    // with the reason in parError when given, for a built-in name (in either interface
    // language, any case, with or without accents), an empty or too long name, an existing
    // group or a failed write; nothing is changed then.
    bool CreaNivell(tZ72DretsAcces& parDrets, QString* parError = nullptr);
    // Deletes a stored group (its Spanish name). Users of the group keep their rows and count as
    // "Predeterminado" until reassigned. False with parError on a database error.
    bool EsborraNivell(const QString& parNom, QString* parError = nullptr);
};

// The separator of the fields of a user line and of an assignment line.
inline constexpr QChar SeparadorLiniaUsuari = QChar(0x01);

// Data of the per-user group window of the open company, without widgets (the window's back
// end, tZ72DretsAccesUsuarimf_B, calls these).

// Display names of the built-in groups, then of every other stored group. Read errors raise
// Exception.
void ObteNivellsAcces(QStringList& parLlista);
// One line per user: code, 0x01, name, 0x01, display name of the user's group; supervisors
// first (name and group "Supervisor"). Read errors raise Exception.
void ObteNivellUsuarisAcces(QStringList& parLlista);
// Rewrites the assignments of the listed users (lines: code, 0x01, display name of the group)
// in one transaction of the company connection: the rows of every listed user are deleted and
// a row is written for each user outside "Predeterminado" (never for the user "X"). Any failure
// rolls everything back and answers false with the reason in parError: the stored rows stay
// as they were.
bool GravaNivellUsuarisAcces(const QStringList& parLinies, QString* parError = nullptr);
