#pragma once
#include "Z72.Defs.SEPA34.h"

#include <QVariant>
#include <memory>

class LocalConnection;

// The account check of a SEPA document before it is written: every transaction's IBAN and BIC.
// A Spanish IBAN must be 24 characters with a valid inner account and matching check digits
// (it is upper-cased in the document), and needs a BIC; a foreign IBAN is checked by its
// country's length and its check digits (upper-cased, blanks removed), its BIC may be missing;
// a BIC given must follow the SEPA pattern. Each faulty transaction becomes one row of the
// memory table "KDTEM" on the local connection, created at the first one and kept for the
// report of faulty accounts ("KDCBGR01").
class TKDIBANSWIFTF {
public:
    // True when every transaction is right (no table is created).
    bool KDVerificaIBAN_SWIFT_RemesaCobraments(tZ72Sepa_Norma19& parDocument,
                                               std::unique_ptr<LocalConnection>& parConnexio);
    // parIdentificador: the kind written into R_IDENTIF ("C" refunds to customers).
    bool KDVerificaIBAN_SWIFT_RemesaAbonamentsoPagaments(tZ72Sepa_Norma34& parDocument, const QString& parIdentificador,
                                                         std::unique_ptr<LocalConnection>& parConnexio);

    // Checks one account: whether the IBAN is right (parIban normalised in place when it is) and
    // whether the BIC counts as present and right.
    static void ComprovaCompte(QString& parIban, const QString& parBic, bool& parIbanValid, bool& parBicValid);

private:
    void Afegeix(std::unique_ptr<LocalConnection>& parConnexio, const tZ72Sepa_Deute& parTx, const QString& parIban,
                 bool parIbanValid, bool parBicValid, bool parCarrec, const QString& parIdentificador);
};
