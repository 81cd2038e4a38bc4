#pragma once
#include "Z72.Core.Acces.h"

#include <QList>
#include <QtGlobal>

class tZ72DretsAcces;

// One operation of the commercial module in the rights tree: its code, the levels it admits
// (bit n for level n, as tZ72ConjuntAccessos) and the level it starts with.
struct tKDDeclaracioAcces {
    qint32 Codi = 0;
    quint8 AccessosPossibles = 0;
    tZ72Acces AccesDefecte = AcTotal;
};

// One parent of the commercial module with its children in order and its predefined child
// (0 for none).
struct tKDDeclaracioPareFills {
    qint32 Pare = 0;
    QList<qint32> Fills;
    qint32 FillPredefinit = 0;
};

// The commercial module's operations and relations, in declaration order.
const QList<tKDDeclaracioAcces>& DeclaracionsAccesKD();
const QList<tKDDeclaracioPareFills>& RelacionsAccesKD();

// Declares the commercial module's operations (all available while a company is open) and
// their parent-children relations in the rights tree. The product's rights hook calls it
// before declaring the product's own operations.
void DefineixAccesKD(tZ72DretsAcces& parDrets);
