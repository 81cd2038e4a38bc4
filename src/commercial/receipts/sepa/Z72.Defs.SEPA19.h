#pragma once
#include "Z72.Util.Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// SEPA customer direct-debit initiation documents (pain.008.001.02) held in memory and written
// as XML, and the SEPA text functions shared with the credit-transfer document.
//
// The writer only produces files that the official schema accepts: a document without
// transactions, an amount that is not positive, an IBAN or BIC outside the schema's patterns
// make it refuse (false, with the reason) instead of writing. Every text goes through
// NetejaTextSepa and is escaped; names are cut to 70 characters; the bytes are UTF-8.

// The 35-character SEPA identifier: the prefix, the current date and time "yyyyMMddhhmmss" and
// the installation code (its first eight characters, upper-cased); padded with "B" or cut.
QString DonaIdMissatgeSepa(const QString& parPrefix);
// The same at a given moment with a given installation code (for tests and repeatable files).
QString DonaIdMissatgeSepa(const QString& parPrefix, const QDateTime& parMoment, const QString& parCodiInstalacio);
// The installation code used by DonaIdMissatgeSepa.
QString CodiInstalacioSepa();
// The text in the SEPA character set: accents dropped, "ñ" to "n", "/" to "-", any character
// outside the set to a blank.
QString NetejaTextSepa(const QString& parText);
// The SEPA creditor identifier: "ES", ISO 7064 MOD 97-10 check digits computed on the cleaned
// tax id followed by "ES00", the suffix (three characters, "0"-padded) and the tax id as given.
QString DonaIdentificadorCreditorSepa(const QString& parNif, const QString& parSufix);

// Whether the program was started with the "/SEPA2017" switch (any letter case).
bool EsModeSepa2017();

// Amount as the files write it: two decimals with a point, rounded half away from zero.
QString ImportSepa(Money parImport);
// An IBAN or BIC as written: upper case, blanks removed.
QString NormalitzaCompteSepa(const QString& parText);
bool IbanSegonsEsquemaSepa(const QString& parIban);
bool BicSegonsEsquemaSepa(const QString& parBic);

// One debit (a receipt or a group of receipts of one customer).
struct tZ72Sepa_Deute {
    int fNumeroDeutorZelvo = 0;
    QString fDeutorZelvo;
    QString fSerieZelvo;
    int fNumFacturaZelvo = 0;
    QDate fDataFacturaZelvo;
    QDate fDataVencimentRebutZelvo;
    int fNumRebutZelvo = 0;
    QString Nom, NIF, Pais, AdrecaLinea1, AdrecaLinea2, IBAN, BIC;
    Money Import;
    QStringList ConcepteLinies;
};

// One creditor block: the company's account and one collection date.
class tZ72Sepa_Acreedor {
public:
    QString Nom, NIF, Pais, AdrecaLinea1, AdrecaLinea2, IBAN, BIC;
    QDate DataCobro;

    tZ72Sepa_Deute* AfegeixDeute();
    int DeuteCount() const { return int(fLlistaDeutes.size()); }
    // nullptr outside the list.
    tZ72Sepa_Deute* GetDeute(int parIndex) const;
    tZ72Sepa_Deute* UltimDeute() const { return GetDeute(DeuteCount() - 1); }
    Money SumaDeute() const;

private:
    std::vector<std::unique_ptr<tZ72Sepa_Deute>> fLlistaDeutes;
};

class tZ72Sepa_Norma19 {
public:
    QString PresentadorNom, PresentadorNIF, Sufix;
    QString Tipus = QStringLiteral("CORE");  // local instrument: "CORE" or "B2B"
    QString PrefixIdentificador;            // blank: "PRE"

    tZ72Sepa_Acreedor* AfegeixAcreedor();
    int AcreedorCount() const { return int(fAcreedorPerCadaDataCobro.size()); }
    tZ72Sepa_Acreedor* GetAcreedor(int parIndex) const;
    tZ72Sepa_Acreedor* UltimAcreedor() const { return GetAcreedor(AcreedorCount() - 1); }
    void EsborraUltimAcreedor();
    int CalculaNumTransaccions() const;
    Money CalculaImportTotalDeutes() const;

    // The document as UTF-8 XML with CR LF line ends; false (parXml empty, parError the reason)
    // when the document would not satisfy the schema. parMoment null: now.
    bool OmpleStreamXML(QByteArray& parXml, QString* parError = nullptr, const QDateTime& parMoment = {}) const;

private:
    std::vector<std::unique_ptr<tZ72Sepa_Acreedor>> fAcreedorPerCadaDataCobro;
};

// --- Shared pieces of the two writers -----------------------------------------------------------
namespace sepa {
// Escapes a cleaned text for element content.
QString Escapa(const QString& parText);
// The name as written: cleaned and cut to 70 characters (empty stays empty).
QString NomSepa(const QString& parNom);
// The "ENDID…" prefix of a transaction's end-to-end identifier: invoice year, series code,
// invoice number, receipt line and due date, so two receipts never share it.
QString PrefixEndToEnd(const QDate& parDataFactura, const QString& parSerie, int parNumFactura, int parLinia,
                       const QDate& parVenciment);
// Checks shared by the writers: a positive amount, IBAN and BIC in the schema's patterns.
bool ComprovaTransaccio(const QString& parIban, const QString& parBic, Money parImport, const QString& parQui,
                        QString* parError);
}  // namespace sepa
