#pragma once
#include "Z72.Defs.SEPA19.h"

// SEPA customer credit-transfer initiation documents (pain.001.001.03): refunds to customers and
// payments to suppliers. The same guarantees as the direct-debit writer: schema-valid or nothing.

// One credit: the same fields as a debit.
using tZ72Sepa_Credit = tZ72Sepa_Deute;

// One debtor block: the company's ordering account and one execution date.
class tZ72Sepa_Deutor {
public:
    QString Nom, NIF, Pais, AdrecaLinea1, AdrecaLinea2, IBAN, BIC;
    QDate DataPagament;

    tZ72Sepa_Credit* AfegeixCredit();
    int CreditCount() const { return int(fLlistaCredits.size()); }
    tZ72Sepa_Credit* GetCredit(int parIndex) const;
    tZ72Sepa_Credit* UltimCredit() const { return GetCredit(CreditCount() - 1); }
    Money SumaCredits() const;

private:
    std::vector<std::unique_ptr<tZ72Sepa_Credit>> fLlistaCredits;
};

class tZ72Sepa_Norma34 {
public:
    QString PresentadorNom, PresentadorNIF, Sufix;
    QString TipusTransf;  // category purpose; blank leaves the payment type out

    tZ72Sepa_Deutor* AfegeixDeutor();
    int DeutorCount() const { return int(fDeutorPerCadaDataPagament.size()); }
    tZ72Sepa_Deutor* GetDeutor(int parIndex) const;
    tZ72Sepa_Deutor* UltimDeutor() const { return GetDeutor(DeutorCount() - 1); }
    void EsborraUltimDeutor();
    int CalculaNumTransferencies() const;
    Money CalculaImportTotalCredits() const;

    // As tZ72Sepa_Norma19::OmpleStreamXML. parSepa2017: the payment blocks carry no count and
    // no control sum (the program's "/SEPA2017" switch).
    bool OmpleStreamXML(QByteArray& parXml, QString* parError = nullptr, const QDateTime& parMoment = {}) const;
    bool OmpleStreamXML(QByteArray& parXml, QString* parError, const QDateTime& parMoment, bool parSepa2017) const;

private:
    std::vector<std::unique_ptr<tZ72Sepa_Deutor>> fDeutorPerCadaDataPagament;
};
