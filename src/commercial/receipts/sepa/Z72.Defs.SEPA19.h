#pragma once
#include "Z72.Util.Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QStringList>
#include <functional>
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

// What a direct-debit creditor block and a credit-transfer debtor block share: the company's
// account and the transactions of one date.
class tZ72Sepa_BlocCompte {
public:
    QString Nom, NIF, Pais, AdrecaLinea1, AdrecaLinea2, IBAN, BIC;

    int TransaccioCount() const { return int(fTransaccions.size()); }
    // nullptr outside the list.
    tZ72Sepa_Deute* GetTransaccio(int parIndex) const;
    // Each amount rounded to cents, as the files write them.
    Money SumaTransaccions() const;

protected:
    tZ72Sepa_Deute* AfegeixTransaccio();

private:
    std::vector<std::unique_ptr<tZ72Sepa_Deute>> fTransaccions;
};

// One creditor block: the company's account and one collection date.
class tZ72Sepa_Acreedor : public tZ72Sepa_BlocCompte {
public:
    QDate DataCobro;

    tZ72Sepa_Deute* AfegeixDeute() { return AfegeixTransaccio(); }
    int DeuteCount() const { return TransaccioCount(); }
    tZ72Sepa_Deute* GetDeute(int parIndex) const { return GetTransaccio(parIndex); }
    tZ72Sepa_Deute* UltimDeute() const { return GetDeute(DeuteCount() - 1); }
    Money SumaDeute() const { return SumaTransaccions(); }
};

// The blocks of a document, one per date, with the presenter's data.
template <class tBloc>
class tZ72Sepa_Document {
public:
    QString PresentadorNom, PresentadorNIF, Sufix;

protected:
    tBloc* AfegeixBloc()
    {
        fBlocs.push_back(std::make_unique<tBloc>());
        return fBlocs.back().get();
    }
    int BlocCount() const { return int(fBlocs.size()); }
    tBloc* GetBloc(int parIndex) const { return parIndex >= 0 && parIndex < BlocCount() ? fBlocs[size_t(parIndex)].get() : nullptr; }
    void EsborraUltimBloc()
    {
        if (!fBlocs.empty())
            fBlocs.pop_back();
    }
    int NumTransaccions() const
    {
        int n = 0;
        for (const auto& b : fBlocs)
            n += b->TransaccioCount();
        return n;
    }
    Money ImportTotal() const
    {
        Money s;
        for (const auto& b : fBlocs)
            s += b->SumaTransaccions();
        return s;
    }
    const std::vector<std::unique_ptr<tBloc>>& Blocs() const { return fBlocs; }

private:
    std::vector<std::unique_ptr<tBloc>> fBlocs;
};

class tZ72Sepa_Norma19 : public tZ72Sepa_Document<tZ72Sepa_Acreedor> {
public:
    QString Tipus = QStringLiteral("CORE");  // local instrument: "CORE" or "B2B"
    QString PrefixIdentificador;            // blank: "PRE"

    tZ72Sepa_Acreedor* AfegeixAcreedor() { return AfegeixBloc(); }
    int AcreedorCount() const { return BlocCount(); }
    tZ72Sepa_Acreedor* GetAcreedor(int parIndex) const { return GetBloc(parIndex); }
    tZ72Sepa_Acreedor* UltimAcreedor() const { return GetAcreedor(AcreedorCount() - 1); }
    void EsborraUltimAcreedor() { EsborraUltimBloc(); }
    int CalculaNumTransaccions() const { return NumTransaccions(); }
    Money CalculaImportTotalDeutes() const { return ImportTotal(); }

    // The document as UTF-8 XML with CR LF line ends; false (parXml empty, parError the reason)
    // when the document would not satisfy the schema. parMoment null: now.
    bool OmpleStreamXML(QByteArray& parXml, QString* parError = nullptr, const QDateTime& parMoment = {}) const;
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

// The words that name a document's side in its refusals.
struct tTextsRebuig {
    QString titular;    // "acreedor" / "ordenante"
    QString faltaData;  // "Falta la fecha de cobro."
};
// What the schema refuses in a block, checked before anything is written: its IBAN, BIC and date,
// each transaction's amount and accounts. False with the reason.
bool ComprovaBloc(const tZ72Sepa_BlocCompte& parBloc, const QDate& parData, const tTextsRebuig& parTexts, QString& parError);

// The document's lines, each ended by CR LF, written straight into UTF-8 bytes: a whole line at a
// time (<<), or a line in pieces (the markup as it stands, texts converted or escaped as they are
// added) ended by Fi.
class Linies {
public:
    Linies() { fText.reserve(4096); }
    void operator<<(const QString& parLinia)
    {
        Text(parLinia);
        Fi();
    }
    // Markup as it stands (ASCII).
    template <qsizetype N>
    Linies& Marca(const char (&parMarca)[N])
    {
        fText.append(parMarca, N - 1);
        return *this;
    }
    Linies& Text(QStringView parText);
    // The text escaped as Escapa does.
    Linies& Escapat(QStringView parText);
    // An amount as ImportSepa writes it.
    Linies& Import(Money parImport);
    void Fi() { fText.append("\r\n", 2); }
    void Reserva(qsizetype parBytes) { fText.reserve(parBytes); }
    qsizetype Mida() const { return fText.size(); }
    QByteArray Bytes() const { return fText; }
    // The bytes written from parDes on (a piece kept to be written again).
    QByteArray Tros(qsizetype parDes) const { return fText.mid(parDes); }
    void AfegeixBytes(const QByteArray& parBytes) { fText.append(parBytes); }

private:
    QByteArray fText;
};

// The 35-character identifiers of one document (DonaIdMissatgeSepa at one moment with one
// installation code), the moment and the code prepared once for all of them.
class IdentificadorsSepa {
public:
    IdentificadorsSepa(const QDateTime& parMoment, const QString& parCodiInstalacio);
    // DonaIdMissatgeSepa(parPrefix, moment, code), written into the lines.
    void Escriu(Linies& l, QStringView parPrefix) const;
    // The end-to-end identifier of a transaction: PrefixEndToEnd and the moment.
    void EscriuEndToEnd(Linies& l, const tZ72Sepa_Deute& parDeute) const;

private:
    QString fCua;  // the moment "yyyyMMddhhmmss" and the code's letters and digits
};

// Empties the document and gives the reason; false.
bool Falla(QByteArray& parXml, QString* parError, const QString& parText);
// A bank as an agent element's content: its BIC, or an empty institution without one.
QString Agent(const QString& parBic);
// The XML declaration, the document's opening with its namespace and the initiation element.
void ObreDocument(Linies& l, const QString& parEspaiNoms, const QString& parArrel);
void TancaDocument(Linies& l, const QString& parArrel);
// The group header: message id, creation time, count and control sum, and the initiating party
// written by the caller's party writer.
void EscriuCapcaleraGrup(Linies& l, const QString& parIdMissatge, const QDateTime& parAra, int parNumTransaccions,
                         Money parTotal, const std::function<void(Linies&)>& parPresentador);
// A payment block's identifier: "P", its date and the moment.
void EscriuIdBloc(Linies& l, const QDate& parData, const QDateTime& parAra, const QString& parCodi);
// A transaction's end-to-end identifier.
void EscriuEndToEnd(Linies& l, const tZ72Sepa_Deute& parDeute, const QDateTime& parAra, const QString& parCodi);
// The unstructured remittance lines, cleaned and cut to 140 characters; blank ones left out.
void EscriuConcepte(Linies& l, const QStringList& parLinies);
}  // namespace sepa
