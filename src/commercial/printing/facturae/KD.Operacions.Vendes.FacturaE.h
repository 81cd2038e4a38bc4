#pragma once
// The element model of one Facturae 3.2 file. Activating a tFacturaE builds the whole skeleton:
// every element the writer fills exists beforehand with its default text, in the schema's order;
// the writer fills texts, adds repeated elements through the lists and deletes the optional
// elements it does not need. Which optional elements exist depends on the nine flags of the
// document, read when each element is created. The model only writes (Desa).
#include "KD.Operacions.Vendes.FacturaE.Funcions.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QIODevice;
class tFacturaE;

// One XML element: its name, its text (leaves) and its children in order.
class tFENode {
public:
    tFENode(const QString& parNom, tFENode* parPare) : Nom(parNom), Pare(parPare) {}
    QString Nom;
    QString Text;
    tFENode* Pare = nullptr;
    std::vector<std::unique_ptr<tFENode>> Fills;
    // A new child at the end, or before parAbans when given.
    tFENode* Afegeix(const QString& parNom, const QString& parText = QString(), tFENode* parAbans = nullptr);
    // Deletes a child (and all below it).
    void Esborra(tFENode* parFill);
    // The first child of that name, nullptr when none.
    tFENode* Fill(const QString& parNom) const;
    // Deletes this element from its parent; the pointer passed is cleared.
    static void EsborraNode(tFENode*& parNode);
};

// Base of the element classes: the document and the element's own node.
class tFEElement {
public:
    tFEElement(tFacturaE& parDoc, tFENode* parNode) : FacturaE(parDoc), Node(parNode) {}
    virtual ~tFEElement() = default;
    tFacturaE& FacturaE;
    tFENode* Node;
    // Removes the element from the document (the object stays, unreachable).
    void Esborra() { tFENode::EsborraNode(Node); }
    bool Existeix() const { return Node != nullptr; }
};

// A repeated child kept by a list element: Add appends and makes it current; Del deletes the
// current (last) one.
template <class T>
class tFELlista {
public:
    std::vector<std::unique_ptr<T>> Llista;
    T* Actual = nullptr;
    T* Add(tFacturaE& parDoc, tFENode* parNode)
    {
        Llista.push_back(std::make_unique<T>(parDoc, parNode));
        Actual = Llista.back().get();
        return Actual;
    }
    void Del()
    {
        if (Llista.empty())
            return;
        tFENode::EsborraNode(Llista.back()->Node);
        Llista.pop_back();
        Actual = Llista.empty() ? nullptr : Llista.back().get();
    }
    int Count() const { return int(Llista.size()); }
};

class tAmountType : public tFEElement {
public:
    tAmountType(tFacturaE& d, tFENode* pare, const QString& nom, tFENode* abans = nullptr);
    tFENode* TotalAmount;
};

class tAddressType : public tFEElement {
public:
    tAddressType(tFacturaE& d, tFENode* pare, tFENode* abans = nullptr);
    tFENode *Address, *PostCode, *Town, *Province, *CountryCode;
};

class tOverseasAddressType : public tFEElement {
public:
    tOverseasAddressType(tFacturaE& d, tFENode* pare, tFENode* abans = nullptr);
    tFENode *Address, *PostCodeAndTown, *Province, *CountryCode;
};

class tContactDetailsType : public tFEElement {
public:
    tContactDetailsType(tFacturaE& d, tFENode* pare);
    tFENode *ElectronicMail, *ContactPersons;
};

class tAdministrativeCentreType : public tFEElement {
public:
    tAdministrativeCentreType(tFacturaE& d, tFENode* pare, bool parComprador);
    tFENode* CentreCode;
    tFENode* RoleTypeCode = nullptr;
    tFENode* Name = nullptr;
    std::unique_ptr<tAddressType> AddressInSpain;
    tFENode* CentreDescription = nullptr;
    std::unique_ptr<tContactDetailsType> ContactDetails;
    tFENode* PhysicalGLN = nullptr;
    tFENode* CentreDescription2 = nullptr;
};

class tAdministrativeCentresType : public tFEElement {
public:
    tAdministrativeCentresType(tFacturaE& d, tFENode* pare, bool parComprador);
    std::array<std::unique_ptr<tAdministrativeCentreType>, 4> AdministrativeCentre;
};

class tTaxIdentificationType : public tFEElement {
public:
    tTaxIdentificationType(tFacturaE& d, tFENode* pare);
    tFENode *PersonTypeCode, *ResidenceTypeCode, *TaxIdentificationNumber;
    // Coded properties: reading never fails (a bad text reads as the default); writing the person
    // type swaps the party's LegalEntity and Individual, writing the residence swaps its
    // AddressInSpain and OverseasAddress.
    tPersonTypeCode PersonTypeCodeNodeValue() const;
    void SetPersonTypeCodeNodeValue(tPersonTypeCode v);
    tResidenceTypeCode ResidenceTypeCodeNodeValue() const;
    void SetResidenceTypeCodeNodeValue(tResidenceTypeCode v);
    QString TaxIdentificationNumberNodeValue() const;
    void SetTaxIdentificationNumberNodeValue(const QString& t);
};

// LegalEntity and Individual share the address part.
class tPersonaType : public tFEElement {
public:
    using tFEElement::tFEElement;
    std::unique_ptr<tAddressType> AddressInSpain;
    std::unique_ptr<tOverseasAddressType> OverseasAddress;
};

class tLegalEntityType : public tPersonaType {
public:
    tLegalEntityType(tFacturaE& d, tFENode* pare, tFENode* abans = nullptr);
    tFENode *CorporateName, *TradeName;
};

class tIndividualType : public tPersonaType {
public:
    tIndividualType(tFacturaE& d, tFENode* pare, tFENode* abans = nullptr);
    tFENode *Name, *FirstSurname, *SecondSurname;
};

class tBusinessType : public tFEElement {
public:
    tBusinessType(tFacturaE& d, tFENode* pare, const QString& nom);
    bool EsComprador() const { return Node != nullptr && Node->Nom == u"BuyerParty"; }
    std::unique_ptr<tTaxIdentificationType> TaxIdentification;
    std::unique_ptr<tAdministrativeCentresType> AdministrativeCentres;
    std::unique_ptr<tLegalEntityType> LegalEntity;
    std::unique_ptr<tIndividualType> Individual;
    // The LegalEntity or Individual that exists.
    tPersonaType* Persona() const;
};

class tPartiesType : public tFEElement {
public:
    explicit tPartiesType(tFacturaE& d);
    std::unique_ptr<tBusinessType> SellerParty, BuyerParty;
};

class tBatchType : public tFEElement {
public:
    tBatchType(tFacturaE& d, tFENode* pare);
    tFENode* BatchIdentifier;
    tFENode* InvoicesCount;
    std::unique_ptr<tAmountType> TotalInvoicesAmount, TotalOutstandingAmount, TotalExecutableAmount;
    tFENode* InvoiceCurrencyCode;
    int InvoicesCountNodeValue() const;
    // Below 1 throws EFacturaeInvoiceCount; grows or shrinks the invoices and sets the modality.
    void SetInvoicesCountNodeValue(int n);
};

class tFileHeaderType : public tFEElement {
public:
    explicit tFileHeaderType(tFacturaE& d);
    tFENode *SchemaVersion, *Modality, *InvoiceIssuerType;
    std::unique_ptr<tBatchType> Batch;
    tModalityType ModalityNodeValue() const;
    void SetModalityNodeValue(tModalityType v);
    tInvoiceIssuerTypeType InvoiceIssuerTypeNodeValue() const;
    void SetInvoiceIssuerTypeNodeValue(tInvoiceIssuerTypeType v);
};

class tInvoiceHeaderType : public tFEElement {
public:
    tInvoiceHeaderType(tFacturaE& d, tFENode* pare);
    tFENode *InvoiceNumber, *InvoiceSeriesCode, *InvoiceDocumentType, *InvoiceClass;
};

class tPeriodDates : public tFEElement {
public:
    tPeriodDates(tFacturaE& d, tFENode* pare);
    tFENode *StartDate, *EndDate;
};

class tInvoiceIssueDataType : public tFEElement {
public:
    tInvoiceIssueDataType(tFacturaE& d, tFENode* pare);
    tFENode* IssueDate;
    std::unique_ptr<tPeriodDates> InvoicingPeriod;
    tFENode *InvoiceCurrencyCode, *TaxCurrencyCode, *LanguageName;
};

class tTaxType : public tFEElement {
public:
    tTaxType(tFacturaE& d, tFENode* pare);
    tFENode *TaxTypeCode, *TaxRate;
    std::unique_ptr<tAmountType> TaxableBase, TaxAmount;
};

class tTaxOutputType : public tTaxType {
public:
    tTaxOutputType(tFacturaE& d, tFENode* pare) : tTaxType(d, pare) {}
    // Appended by the writer for equivalence-surcharge customers.
    tFENode* EquivalenceSurcharge = nullptr;
    std::unique_ptr<tAmountType> EquivalenceSurchargeAmount;
    void AfegeixRecarrec(const QString& parTipus, const QString& parImport);
};

class tTaxesOutputsType : public tFEElement, public tFELlista<tTaxOutputType> {
public:
    tTaxesOutputsType(tFacturaE& d, tFENode* pare);
    tTaxOutputType* Add_Tax() { return Add(FacturaE, Node); }
    void Del_Tax() { Del(); }
};

class tTaxesType : public tFEElement, public tFELlista<tTaxType> {
public:
    tTaxesType(tFacturaE& d, tFENode* pare);
    tTaxType* Add_Tax() { return Add(FacturaE, Node); }
    void Del_Tax() { Del(); }
};

class tDiscountType : public tFEElement {
public:
    tDiscountType(tFacturaE& d, tFENode* pare);
    tFENode *DiscountReason, *DiscountRate, *DiscountAmount;
};

class tDiscountsAndRebatesType : public tFEElement, public tFELlista<tDiscountType> {
public:
    tDiscountsAndRebatesType(tFacturaE& d, tFENode* pare, const QString& nom);
    tDiscountType* Add_Discount() { return Add(FacturaE, Node); }
    void Del_Discount() { Del(); }
};

class tInvoiceTotalsType : public tFEElement {
public:
    tInvoiceTotalsType(tFacturaE& d, tFENode* pare);
    tFENode* TotalGrossAmount;
    std::unique_ptr<tDiscountsAndRebatesType> GeneralDiscounts;
    tFENode *TotalGeneralDiscounts, *TotalGrossAmountBeforeTaxes, *TotalTaxOutputs, *TotalTaxesWithheld, *InvoiceTotal,
        *TotalOutstandingAmount, *TotalExecutableAmount;
};

class tDeliveryNoteType : public tFEElement {
public:
    tDeliveryNoteType(tFacturaE& d, tFENode* pare);
    tFENode *DeliveryNoteNumber, *DeliveryNoteDate;
};

class tDeliveryNotesReferencesType : public tFEElement, public tFELlista<tDeliveryNoteType> {
public:
    tDeliveryNotesReferencesType(tFacturaE& d, tFENode* pare);
    tDeliveryNoteType* Add_DeliveryNote() { return Add(FacturaE, Node); }
};

class tInvoiceLineType : public tFEElement {
public:
    tInvoiceLineType(tFacturaE& d, tFENode* pare);
    tFENode *IssuerTransactionReference = nullptr, *IssuerTransactionDate = nullptr;
    tFENode *ReceiverContractReference = nullptr, *ReceiverContractDate = nullptr;
    tFENode *ReceiverTransactionReference = nullptr, *ReceiverTransactionDate = nullptr;
    tFENode *FileReference = nullptr, *FileDate = nullptr;
    tFENode* SequenceNumber = nullptr;
    std::unique_ptr<tDeliveryNotesReferencesType> DeliveryNotesReferences;
    tFENode *ItemDescription, *Quantity, *UnitPriceWithoutTax, *TotalCost;
    std::unique_ptr<tDiscountsAndRebatesType> DiscountsAndRebates;
    tFENode* GrossAmount;
    std::unique_ptr<tTaxesType> TaxesWithheld;
    std::unique_ptr<tTaxesOutputsType> TaxesOutputs;
};

class tItemsType : public tFEElement, public tFELlista<tInvoiceLineType> {
public:
    tItemsType(tFacturaE& d, tFENode* pare);
    tInvoiceLineType* Add_InvoiceLine() { return Add(FacturaE, Node); }
    void Del_InvoiceLine() { Del(); }
};

class tAccountType : public tFEElement {
public:
    tAccountType(tFacturaE& d, tFENode* pare, const QString& nom);
    tFENode *IBAN, *BankCode, *BranchCode, *BIC;
};

class tInstallmentType : public tFEElement {
public:
    tInstallmentType(tFacturaE& d, tFENode* pare);
    tFENode *InstallmentDueDate, *InstallmentAmount, *PaymentMeans;
    std::unique_ptr<tAccountType> AccountToBeCredited, AccountToBeDebited;
};

class tInstallmentsType : public tFEElement, public tFELlista<tInstallmentType> {
public:
    tInstallmentsType(tFacturaE& d, tFENode* pare);
    tInstallmentType* Add_Installment() { return Add(FacturaE, Node); }
    void Del_Installment() { Del(); }
};

class tLegalLiteralsType : public tFEElement {
public:
    tLegalLiteralsType(tFacturaE& d, tFENode* pare);
    tFENode* LegalReference;
};

class tAdditionalDataType : public tFEElement {
public:
    tAdditionalDataType(tFacturaE& d, tFENode* pare);
    tFENode* InvoiceAdditionalInformation;
};

class tInvoiceType : public tFEElement {
public:
    tInvoiceType(tFacturaE& d, tFENode* pare);
    std::unique_ptr<tInvoiceHeaderType> InvoiceHeader;
    std::unique_ptr<tInvoiceIssueDataType> InvoiceIssueData;
    std::unique_ptr<tTaxesOutputsType> TaxesOutputs;
    std::unique_ptr<tTaxesType> TaxesWithheld;
    std::unique_ptr<tInvoiceTotalsType> InvoiceTotals;
    std::unique_ptr<tItemsType> Items;
    std::unique_ptr<tInstallmentsType> PaymentDetails;
    std::unique_ptr<tLegalLiteralsType> LegalLiterals;
    std::unique_ptr<tAdditionalDataType> AdditionalData;
};

class tInvoicesType : public tFEElement, public tFELlista<tInvoiceType> {
public:
    tInvoicesType(tFacturaE& d, int parNombre);
    tInvoiceType* Add_Invoice() { return Add(FacturaE, Node); }
    void Del_Invoice() { Del(); }
};

class tFacturaE {
public:
    static constexpr const char* kNamespace = "http://www.facturae.es/Facturae/2009/v3.2/Facturae";
    explicit tFacturaE(const QString& parVersion = QStringLiteral("3.2"));
    ~tFacturaE();
    // Builds the skeleton as the flags say (set them before).
    void SetActive(bool parActiu);
    bool Active() const { return fArrel != nullptr; }

    bool fPerAdminPubliques = false;
    bool fPerUnCentreRadOzuv = false;
    bool fPerUnCentreAdministratiuComprador = false;
    bool fAmbUnCentreAdministratiu = false;
    bool fIncorporarNumAlbaraiData = false;
    bool fIncorporarNumComandaiData = false;
    bool fIncorporarNumExpedientiData = false;
    bool fIncorporarNumReferenciaiData = false;
    bool fIncorporarCodiAssignacioiDataiNumeroLinia = false;

    QString fversion;
    std::unique_ptr<tFileHeaderType> FileHeader;
    std::unique_ptr<tPartiesType> Parties;
    std::unique_ptr<tInvoicesType> Invoices;
    tFENode* Arrel() const { return fArrel.get(); }

    // The file: UTF-8, declaration 1.0, children indented by two blanks.
    QByteArray XML() const;
    bool Desa(QIODevice& parSortida) const;

private:
    std::unique_ptr<tFENode> fArrel;
};
