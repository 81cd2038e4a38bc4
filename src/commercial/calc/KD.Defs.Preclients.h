#pragma once
#include <QString>

#include <functional>

class tZ72DadesDeThread;

// Turning a pre-customer (KDPCL) into a customer (KDCLI): the new customer takes the next free
// number below the pre-customers' range, the pre-customer's fields, its document lines, CRM
// tasks, attachments and phones. Each step runs on the main context's company connection inside
// the caller's transaction and answers false (or -1) on failure, never raising.

// The first free customer number after the highest one, with the new-record values and the
// non-blank arguments; -1 when the customer range is full or posting fails otherwise. A number
// that another user holds in an unfinished conversion (duplicate key, or a lock conflict in a
// NO WAIT transaction) counts as taken.
int CopiaPreclientAClient(const QString& nom, const QString& domicili, const QString& localitat, const QString& nif,
                          const QString& descompteGeneral, const QString& descomptePP, const QString& venedor,
                          const QString& magatzem, const QString& bancRemesa, const QString& formaPagament,
                          const QString& divisa);
// Copies the pre-customer's fields onto the customer (C_SUBCTA becomes 43000000 + the number);
// extra fields only where the customer has one of the same type, no shorter and with no fewer
// decimals. No pre-customer: true, nothing changed.
bool ActualitzaClientDesDePreclient(int preclient, int client);
// Document lines, CRM tasks and (with images and attachments on) the attachment index move to
// the customer; with ambAnexos the stored attachments every company sees are copied too, into
// this company's own (CopiaAnexosPreclient).
bool TraspassaPreclientAClient(int preclient, int client, bool ambAnexos = true);
// Copies the pre-customer's stored attachments that every company sees (ANEXOS) into this
// company's attachments of the customer (KDANX), beside those it has, which win a name and the
// card-picture mark; no row of ANEXOS changes. False when a statement fails (nothing copied
// then). Nothing to do with attachments off.
bool CopiaAnexosPreclient(int preclient, int client);
// The phone numbers move; a company without the phone table answers true.
bool TraspassaTelefonsPreclient(int preclient, int client);
bool EsborraPreclient(int preclient);

// What a conversion did, or the step that failed.
enum class tKDPasConversio {
    Cap,            // converted
    Transaccio,     // no connected company, or the transaction could not start or commit
    NumeroClient,   // no free customer number, or the new customer could not be stored
    CopiaCamps,     // copying the pre-customer's fields
    Traspas,        // moving lines, CRM tasks and the attachment index
    Telefons,       // moving the phone numbers
    Esborrat,       // deleting the pre-customer
    Anexos,         // copying the stored attachments, after the commit: the customer exists
};

struct tKDDadesPreclient {
    QString nom{}, domicili{}, localitat{}, nif{}, descompteGeneral{}, descomptePP{}, venedor{}, magatzem{}, bancRemesa{},
        formaPagament{}, divisa{};
};

// Runs the whole conversion in one NO WAIT transaction of the company connection: new customer,
// fields, references, phones and the pre-customer's deletion; commits when every step succeeded,
// else rolls back and names the failed step (both databases as before). The stored attachments
// are copied only after the commit. client is the new number (-1 when nothing was committed).
// potFerPas, when given, is asked before each step and a false answer fails that step (a way to
// stop a conversion half-way and show that it leaves nothing behind).
tKDPasConversio ConverteixPreclientAClient(int preclient, const tKDDadesPreclient& dades, int& client,
                                           const std::function<bool(tKDPasConversio)>& potFerPas = {});
