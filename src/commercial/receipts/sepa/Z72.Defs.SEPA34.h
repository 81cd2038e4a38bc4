#pragma once
#include "Z72.Defs.SEPA19.h"

// SEPA customer credit-transfer initiation documents (pain.001.001.03): refunds to customers and
// payments to suppliers. The same guarantees as the direct-debit writer: schema-valid or nothing.

// One credit: the same fields as a debit.
using tZ72Sepa_Credit = tZ72Sepa_Deute;

// One debtor block: the company's ordering account and one execution date.
class tZ72Sepa_Deutor : public tZ72Sepa_BlocCompte {
public:
    QDate DataPagament;

    tZ72Sepa_Credit* AfegeixCredit() { return AfegeixTransaccio(); }
    int CreditCount() const { return TransaccioCount(); }
    tZ72Sepa_Credit* GetCredit(int parIndex) const { return GetTransaccio(parIndex); }
    tZ72Sepa_Credit* UltimCredit() const { return GetCredit(CreditCount() - 1); }
    Money SumaCredits() const { return SumaTransaccions(); }
};

class tZ72Sepa_Norma34 : public tZ72Sepa_Document<tZ72Sepa_Deutor> {
public:
    QString TipusTransf;  // category purpose; blank leaves the payment type out

    tZ72Sepa_Deutor* AfegeixDeutor() { return AfegeixBloc(); }
    int DeutorCount() const { return BlocCount(); }
    tZ72Sepa_Deutor* GetDeutor(int parIndex) const { return GetBloc(parIndex); }
    tZ72Sepa_Deutor* UltimDeutor() const { return GetDeutor(DeutorCount() - 1); }
    void EsborraUltimDeutor() { EsborraUltimBloc(); }
    int CalculaNumTransferencies() const { return NumTransaccions(); }
    Money CalculaImportTotalCredits() const { return ImportTotal(); }

    // As tZ72Sepa_Norma19::OmpleStreamXML. parSepa2017: the payment blocks carry no count and
    // no control sum (the program's "/SEPA2017" switch).
    bool OmpleStreamXML(QByteArray& parXml, QString* parError = nullptr, const QDateTime& parMoment = {}) const;
    bool OmpleStreamXML(QByteArray& parXml, QString* parError, const QDateTime& parMoment, bool parSepa2017) const;
};
