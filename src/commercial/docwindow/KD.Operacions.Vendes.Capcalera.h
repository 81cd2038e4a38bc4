#pragma once
// The document window's header while a shown document is taken for change, without widgets: the
// party's name, address, locality and tax id read afresh into the party's record, and the number
// of an order or purchase delivery note being changed that another document of the party has.
// Every value typed by the user reaches SQL as a parameter.
#include "KD.Operacions.Vendes.Regles.h"

#include <QString>

class tZ72DadesDeThread;
class tZ72Opcions;

namespace kdvecl {

// The four texts of the party of a document being changed, read again.
struct tKDRefrescDadesEmpresa {
    int Resultat = 1;      // 1 read or nothing to read, 2 the party no longer exists
    bool Canviat = false;  // a text differs from the one the record held (the document must be saved)
};
// parClient: the party as the edit shows it (a "-" for series "_"). Party 0, an empty record or a
// record of another party read nothing. The table is KDPCL for a pre-customer (the settings read
// afresh), KDCLI for other customers and KDPRO for suppliers; the fresh texts, without blanks at
// either end, replace the record's.
tKDRefrescDadesEmpresa RefrescaDadesEmpresaCliPro(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat,
                                                  const QString& parClient, tZ72Opcions& parParticipant);

// Whether the number parNumero, typed over the number of a sales order, purchase order or purchase
// delivery note being changed, already names a document of the party (its own reference,
// L_NUM_ALB) in the channel. parColumnaPart is L_NUM_CLI, L_NUM_PCL or L_NUM_PRO.
bool NumeroUsatPerParticipant(tZ72DadesDeThread& parContext, const QString& parCanal, const QString& parColumnaPart,
                              int parClient, qint64 parNumero);

// The check of an occasional party's tax id, as a customer's is checked. A blank one passes. With
// messages the user is offered the right control character (accepted, it is written into
// parText); without them a wrong identifier is refused and parText keeps what was typed, while a
// right one is written back upper-cased. One marked unchecked (a leading "-") never passes.
bool ValidaNIFOcasional(QString& parText, bool parMissatges);

}  // namespace kdvecl
