/*
 * Builds a Facturae document in memory as a tree of named text nodes and writes that tree out as
 * XML. The parent node owns its children, while the element classes wrap one node each and keep
 * plain pointers to the children they create. Constructors append nodes in file order, so the
 * order of statements in them is the order of elements in the XML. The document's flags decide
 * which optional nodes exist, so they must be set before SetActive(true) builds the tree.
 * Afterwards the texts are filled in, directly or through setters that also swap dependent
 * elements, and Desa or XML writes the result.
 */
#include "KD.Operacions.Vendes.FacturaE.h"

#include <QBuffer>
#include <QIODevice>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {
// Goes through Latin-1, which is enough because the element names and codes passed here are plain
// ASCII.
QString N(const char* s) { return QString::fromLatin1(s); }
// Starting text of the two-decimal amounts and of the tax rate, so one that is not filled in still
// reads as a number.
const QString kZero2 = QStringLiteral("0.00");
}  // namespace

// ---- Nodes ----

tFENode* tFENode::Afegeix(const QString& parNom, const QString& parText, tFENode* parAbans)
{
    // The new node gets this one as its parent, which EsborraNode and PartDe later rely on to
    // climb the tree.
    auto n = std::make_unique<tFENode>(parNom, this);
    n->Text = parText;
    // The plain pointer is taken before the move, which empties n. It stays valid when Fills
    // grows, because the vector moves the owning pointers and not the nodes.
    tFENode* r = n.get();
    auto it = std::find_if(Fills.begin(), Fills.end(), [parAbans](const auto& f) { return f.get() == parAbans; });
    // Without an anchor, or with one that is not a direct child, the node goes last. With children
    // A and B and anchor B, a new C gives A, C, B.
    if (parAbans == nullptr || it == Fills.end())
        Fills.push_back(std::move(n));
    else
        Fills.insert(it, std::move(n));
    return r;
}

// Destroys the child and, through ownership, everything below it, so pointers into that subtree
// must not be used afterwards. A pointer that is not a direct child changes nothing.
void tFENode::Esborra(tFENode* parFill)
{
    Fills.erase(std::remove_if(Fills.begin(), Fills.end(), [parFill](const auto& f) { return f.get() == parFill; }),
                Fills.end());
}

// Looks at direct children and not deeper. Names may repeat, as with several AdministrativeCentre
// nodes, and then the first one is returned; null means there is none.
tFENode* tFENode::Fill(const QString& parNom) const
{
    for (const auto& f : Fills)
        if (f->Nom == parNom)
            return f.get();
    return nullptr;
}

// Takes the pointer by reference so that the caller's copy is cleared together with the node. A
// node without a parent, such as the root, is not destroyed here because the document owns it; the
// pointer is still cleared.
void tFENode::EsborraNode(tFENode*& parNode)
{
    if (parNode != nullptr && parNode->Pare != nullptr)
        parNode->Pare->Esborra(parNode);
    parNode = nullptr;
}

// ---- Elements ----

tAmountType::tAmountType(tFacturaE& d, tFENode* pare, const QString& nom, tFENode* abans)
    : tFEElement(d, pare->Afegeix(nom, {}, abans))
{
    // The amount sits one level down, in a TotalAmount child, so code that fills an amount must
    // write to that child: text on the outer node is not written once it has children.
    TotalAmount = Node->Afegeix(N("TotalAmount"), kZero2);
}

tAddressType::tAddressType(tFacturaE& d, tFENode* pare, tFENode* abans)
    : tFEElement(d, pare->Afegeix(N("AddressInSpain"), {}, abans))
{
    Address = Node->Afegeix(N("Address"));
    PostCode = Node->Afegeix(N("PostCode"));
    Town = Node->Afegeix(N("Town"));
    Province = Node->Afegeix(N("Province"));
    CountryCode = Node->Afegeix(N("CountryCode"));
}

tOverseasAddressType::tOverseasAddressType(tFacturaE& d, tFENode* pare, tFENode* abans)
    : tFEElement(d, pare->Afegeix(N("OverseasAddress"), {}, abans))
{
    Address = Node->Afegeix(N("Address"));
    PostCodeAndTown = Node->Afegeix(N("PostCodeAndTown"));
    Province = Node->Afegeix(N("Province"));
    CountryCode = Node->Afegeix(N("CountryCode"));
}

tContactDetailsType::tContactDetailsType(tFacturaE& d, tFENode* pare)
    : tFEElement(d, pare->Afegeix(N("ContactDetails")))
{
    ElectronicMail = Node->Afegeix(N("ElectronicMail"));
    ContactPersons = Node->Afegeix(N("ContactPersons"));
}

tAdministrativeCentreType::tAdministrativeCentreType(tFacturaE& d, tFENode* pare, bool parComprador)
    : tFEElement(d, pare->Afegeix(N("AdministrativeCentre")))
{
    CentreCode = Node->Afegeix(N("CentreCode"));
    // The role code is created for a buyer when one of these three flags is set, the same
    // condition under which tBusinessType gives the buyer any centres.
    const bool rols = d.fPerAdminPubliques || d.fPerUnCentreAdministratiuComprador || d.fPerUnCentreRadOzuv;
    if (parComprador && rols)
        RoleTypeCode = Node->Afegeix(N("RoleTypeCode"));
    if (!parComprador && d.fAmbUnCentreAdministratiu)
        Name = Node->Afegeix(N("Name"));
    AddressInSpain = std::make_unique<tAddressType>(d, Node);
    // The description has two possible places. Here it directly follows the address; for
    // fPerUnCentreRadOzuv it must come after the contact details and PhysicalGLN, hence the
    // separate CentreDescription2, which writes the same element name.
    if (parComprador && (d.fPerAdminPubliques || d.fPerUnCentreAdministratiuComprador))
        CentreDescription = Node->Afegeix(N("CentreDescription"));
    if (parComprador && d.fPerUnCentreRadOzuv) {
        ContactDetails = std::make_unique<tContactDetailsType>(d, Node);
        PhysicalGLN = Node->Afegeix(N("PhysicalGLN"));
        CentreDescription2 = Node->Afegeix(N("CentreDescription"));
    }
}

tAdministrativeCentresType::tAdministrativeCentresType(tFacturaE& d, tFENode* pare, bool parComprador)
    : tFEElement(d, pare->Afegeix(N("AdministrativeCentres")))
{
    // A seller always has one centre. For a buyer fPerUnCentreRadOzuv is tested first and gives 2
    // whatever the other flags say; fPerAdminPubliques gives 3, or 4 together with
    // fPerUnCentreAdministratiuComprador, and that last flag alone leaves 1. Slots from n upwards
    // are not filled here, so a reader of the array must allow for that.
    int n = 1;
    if (parComprador && d.fPerUnCentreRadOzuv)
        n = 2;
    else if (parComprador && d.fPerAdminPubliques)
        n = d.fPerUnCentreAdministratiuComprador ? 4 : 3;
    for (int i = 0; i < n; ++i)
        AdministrativeCentre[size_t(i)] = std::make_unique<tAdministrativeCentreType>(d, Node, parComprador);
}

tTaxIdentificationType::tTaxIdentificationType(tFacturaE& d, tFENode* pare)
    : tFEElement(d, pare->Afegeix(N("TaxIdentification")))
{
    // The defaults J and R must match what tBusinessType builds, a LegalEntity with an
    // AddressInSpain. The setters below return early when the value is unchanged, so a different
    // default would leave the code and the elements disagreeing.
    PersonTypeCode = Node->Afegeix(N("PersonTypeCode"), N("J"));
    ResidenceTypeCode = Node->Afegeix(N("ResidenceTypeCode"), N("R"));
    TaxIdentificationNumber = Node->Afegeix(N("TaxIdentificationNumber"));
}

namespace {
// Finds the party that a TaxIdentification node belongs to from the name of its parent; anything
// other than SellerParty counts as the buyer. The result is null while the parties are still being
// constructed, because Parties is assigned only after the constructor ends.
tBusinessType* PartDe(tFacturaE& d, const tFENode* node)
{
    if (d.Parties == nullptr)
        return nullptr;
    const bool venedor = node != nullptr && node->Pare != nullptr && node->Pare->Nom == u"SellerParty";
    return venedor ? d.Parties->SellerParty.get() : d.Parties->BuyerParty.get();
}
}  // namespace

// Text that cannot be converted reads as a legal entity, the same value the constructor writes, so
// callers need not handle the exception.
tPersonTypeCode tTaxIdentificationType::PersonTypeCodeNodeValue() const
{
    try {
        return StrToPersonTypeCode(PersonTypeCode->Text);
    } catch (const EFacturaeConvertError&) {
        return ptcJuridica;
    }
}

// Keeps the code and the party's person element in step: F goes with Individual, J with
// LegalEntity. The replacement starts with empty texts and an address in Spain, so names and
// address have to be filled in after this call.
void tTaxIdentificationType::SetPersonTypeCodeNodeValue(tPersonTypeCode v)
{
    if (v == PersonTypeCodeNodeValue())
        return;
    if (tBusinessType* p = PartDe(FacturaE, Node)) {
        if (v == ptcFisica) {
            // The old node serves as the anchor, so the new one takes its place among the party's
            // children. It must therefore still be in the tree here and can be removed only
            // afterwards.
            if (!p->Individual || !p->Individual->Node)
                p->Individual = std::make_unique<tIndividualType>(FacturaE, p->Node,
                                                                  p->LegalEntity ? p->LegalEntity->Node : nullptr);
            if (p->LegalEntity)
                p->LegalEntity->Esborra();
            // The element object goes right after its node, since its plain pointers would
            // otherwise refer to destroyed children.
            p->LegalEntity.reset();
        } else {
            if (!p->LegalEntity || !p->LegalEntity->Node)
                p->LegalEntity = std::make_unique<tLegalEntityType>(FacturaE, p->Node,
                                                                    p->Individual ? p->Individual->Node : nullptr);
            if (p->Individual)
                p->Individual->Esborra();
            p->Individual.reset();
        }
    }
    // Written last, after the swap, and also when no party was found; in that case only the code
    // changes.
    PersonTypeCode->Text = PersonTypeCodeToStr(v);
}

tResidenceTypeCode tTaxIdentificationType::ResidenceTypeCodeNodeValue() const
{
    try {
        return StrToResidenceTypeCode(ResidenceTypeCode->Text);
    } catch (const EFacturaeConvertError&) {
        return rtcResident;
    }
}

// Replaces the address element as well as the code, so an address already filled in is lost on a
// real change and must be written after this call. Setting the current value again keeps it.
void tTaxIdentificationType::SetResidenceTypeCodeNodeValue(tResidenceTypeCode v)
{
    if (v == ResidenceTypeCodeNodeValue())
        return;
    // The party's person element holds one address: in Spain for residents, abroad otherwise
    // (the schema takes one of the two).
    tBusinessType* p = PartDe(FacturaE, Node);
    // Works on whichever person element is present at this moment, so the person type should be
    // settled first: changing it later builds a new element with an address in Spain.
    tPersonaType* persona = p != nullptr ? p->Persona() : nullptr;
    if (persona != nullptr) {
        if (v == rtcResident) {
            if (!persona->AddressInSpain)
                persona->AddressInSpain = std::make_unique<tAddressType>(
                    FacturaE, persona->Node, persona->OverseasAddress ? persona->OverseasAddress->Node : nullptr);
            if (persona->OverseasAddress)
                persona->OverseasAddress->Esborra();
            persona->OverseasAddress.reset();
        } else {
            if (!persona->OverseasAddress)
                persona->OverseasAddress = std::make_unique<tOverseasAddressType>(
                    FacturaE, persona->Node, persona->AddressInSpain ? persona->AddressInSpain->Node : nullptr);
            if (persona->AddressInSpain)
                persona->AddressInSpain->Esborra();
            persona->AddressInSpain.reset();
        }
    }
    ResidenceTypeCode->Text = ResidenceTypeCodeToStr(v);
}

// A number that fails conversion reads as an empty string, so an empty result covers both missing
// and unreadable text.
QString tTaxIdentificationType::TaxIdentificationNumberNodeValue() const
{
    try {
        return StrToTaxIdentificationNumber(TaxIdentificationNumber->Text);
    } catch (const EFacturaeConvertError&) {
        return QString();
    }
}

void tTaxIdentificationType::SetTaxIdentificationNumberNodeValue(const QString& t)
{
    TaxIdentificationNumber->Text = TaxIdentificationNumberToStr(t);
}

tLegalEntityType::tLegalEntityType(tFacturaE& d, tFENode* pare, tFENode* abans)
    : tPersonaType(d, pare->Afegeix(N("LegalEntity"), {}, abans))
{
    CorporateName = Node->Afegeix(N("CorporateName"));
    TradeName = Node->Afegeix(N("TradeName"));
    AddressInSpain = std::make_unique<tAddressType>(d, Node);
}

tIndividualType::tIndividualType(tFacturaE& d, tFENode* pare, tFENode* abans)
    : tPersonaType(d, pare->Afegeix(N("Individual"), {}, abans))
{
    Name = Node->Afegeix(N("Name"));
    FirstSurname = Node->Afegeix(N("FirstSurname"));
    SecondSurname = Node->Afegeix(N("SecondSurname"));
    AddressInSpain = std::make_unique<tAddressType>(d, Node);
}

tBusinessType::tBusinessType(tFacturaE& d, tFENode* pare, const QString& nom) : tFEElement(d, pare->Afegeix(nom))
{
    // The element name alone decides the role, and the role decides which flags apply: the three
    // buyer flags or fAmbUnCentreAdministratiu for the seller.
    const bool comprador = nom == u"BuyerParty";
    TaxIdentification = std::make_unique<tTaxIdentificationType>(d, Node);
    const bool centres = comprador ? d.fPerAdminPubliques || d.fPerUnCentreAdministratiuComprador || d.fPerUnCentreRadOzuv
                                   : d.fAmbUnCentreAdministratiu;
    if (centres)
        AdministrativeCentres = std::make_unique<tAdministrativeCentresType>(d, Node, comprador);
    // Each party starts as a legal entity; Individual stays null until the person type is changed.
    LegalEntity = std::make_unique<tLegalEntityType>(d, Node);
}

// Checks the node as well as the object, because an element whose node was removed no longer
// stands for anything in the file. Null means that neither form is present.
tPersonaType* tBusinessType::Persona() const
{
    if (Individual && Individual->Node)
        return Individual.get();
    if (LegalEntity && LegalEntity->Node)
        return LegalEntity.get();
    return nullptr;
}

tPartiesType::tPartiesType(tFacturaE& d) : tFEElement(d, d.Arrel()->Afegeix(N("Parties")))
{
    SellerParty = std::make_unique<tBusinessType>(d, Node, N("SellerParty"));
    BuyerParty = std::make_unique<tBusinessType>(d, Node, N("BuyerParty"));
}

tBatchType::tBatchType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("Batch")))
{
    BatchIdentifier = Node->Afegeix(N("BatchIdentifier"));
    InvoicesCount = Node->Afegeix(N("InvoicesCount"), N("1"));
    TotalInvoicesAmount = std::make_unique<tAmountType>(d, Node, N("TotalInvoicesAmount"));
    TotalOutstandingAmount = std::make_unique<tAmountType>(d, Node, N("TotalOutstandingAmount"));
    TotalExecutableAmount = std::make_unique<tAmountType>(d, Node, N("TotalExecutableAmount"));
    InvoiceCurrencyCode = Node->Afegeix(N("InvoiceCurrencyCode"), N("EUR"));
}

// Unreadable text counts as one invoice, which keeps the result usable as the loop bound in
// SetActive.
int tBatchType::InvoicesCountNodeValue() const
{
    try {
        return StrToInvoicesCount(InvoicesCount->Text);
    } catch (const EFacturaeConvertError&) {
        return 1;
    }
}

// Changes the invoices, the count text and the modality together, so that the header agrees with
// the invoices that follow it.
void tBatchType::SetInvoicesCountNodeValue(int n)
{
    const int abans = InvoicesCountNodeValue();
    if (n == abans)
        return;
    // Thrown before anything is touched, so a rejected count leaves the document as it was.
    if (n < 1)
        throw EFacturaeInvoiceCount(QString::number(n));
    // Without an invoice list only the text changes, and SetActive later reads that text to build
    // the right number. With a list, invoices are added or removed until the numbers match;
    // removed ones lose their contents.
    if (tInvoicesType* f = FacturaE.Invoices.get()) {
        while (f->Count() < n)
            f->Add_Invoice();
        while (f->Count() > n)
            f->Del_Invoice();
    }
    InvoicesCount->Text = InvoicesCountToStr(n);
    // The modality changes only when the count crosses one: 1 to 3 makes a batch, 3 to 2 leaves
    // the modality alone, and 2 to 1 makes it individual again.
    if (FacturaE.FileHeader) {
        if (abans == 1 && n > 1)
            FacturaE.FileHeader->Modality->Text = ModalityTypeToStr(mtLot);
        else if (abans > 1 && n == 1)
            FacturaE.FileHeader->Modality->Text = ModalityTypeToStr(mtIndividual);
    }
}

tFileHeaderType::tFileHeaderType(tFacturaE& d) : tFEElement(d, d.Arrel()->Afegeix(N("FileHeader")))
{
    SchemaVersion = Node->Afegeix(N("SchemaVersion"), d.fversion);
    Modality = Node->Afegeix(N("Modality"), N("I"));
    InvoiceIssuerType = Node->Afegeix(N("InvoiceIssuerType"), N("EM"));
    Batch = std::make_unique<tBatchType>(d, Node);
}

tModalityType tFileHeaderType::ModalityNodeValue() const
{
    try {
        return StrToModalityType(Modality->Text);
    } catch (const EFacturaeConvertError&) {
        return mtIndividual;
    }
}

// The modality is changed by way of the count. A batch needs at least two invoices, so mtLot
// raises the count to 2, while going back to individual cuts the list down to one invoice.
void tFileHeaderType::SetModalityNodeValue(tModalityType v)
{
    if (v == ModalityNodeValue())
        return;
    Batch->SetInvoicesCountNodeValue(v == mtLot ? 2 : 1);
    Modality->Text = ModalityTypeToStr(v);
}

tInvoiceIssuerTypeType tFileHeaderType::InvoiceIssuerTypeNodeValue() const
{
    try {
        return StrToInvoiceIssuerTypeType(InvoiceIssuerType->Text);
    } catch (const EFacturaeConvertError&) {
        return iittEmisor;
    }
}

void tFileHeaderType::SetInvoiceIssuerTypeNodeValue(tInvoiceIssuerTypeType v)
{
    InvoiceIssuerType->Text = InvoiceIssuerTypeTypeToStr(v);
}

tInvoiceHeaderType::tInvoiceHeaderType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("InvoiceHeader")))
{
    InvoiceNumber = Node->Afegeix(N("InvoiceNumber"));
    InvoiceSeriesCode = Node->Afegeix(N("InvoiceSeriesCode"));
    InvoiceDocumentType = Node->Afegeix(N("InvoiceDocumentType"), N("FC"));
    InvoiceClass = Node->Afegeix(N("InvoiceClass"), N("OO"));
}

tPeriodDates::tPeriodDates(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("InvoicingPeriod")))
{
    StartDate = Node->Afegeix(N("StartDate"));
    EndDate = Node->Afegeix(N("EndDate"));
}

tInvoiceIssueDataType::tInvoiceIssueDataType(tFacturaE& d, tFENode* pare)
    : tFEElement(d, pare->Afegeix(N("InvoiceIssueData")))
{
    IssueDate = Node->Afegeix(N("IssueDate"));
    InvoicingPeriod = std::make_unique<tPeriodDates>(d, Node);
    InvoiceCurrencyCode = Node->Afegeix(N("InvoiceCurrencyCode"), N("EUR"));
    TaxCurrencyCode = Node->Afegeix(N("TaxCurrencyCode"), N("EUR"));
    LanguageName = Node->Afegeix(N("LanguageName"), N("es"));
}

tTaxType::tTaxType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("Tax")))
{
    TaxTypeCode = Node->Afegeix(N("TaxTypeCode"), N("01"));
    TaxRate = Node->Afegeix(N("TaxRate"), kZero2);
    TaxableBase = std::make_unique<tAmountType>(d, Node, N("TaxableBase"));
    TaxAmount = std::make_unique<tAmountType>(d, Node, N("TaxAmount"));
}

// Appends the surcharge rate and its amount at the end of this tax. Both texts are stored as
// given, so the caller formats them. Each call adds new nodes, so it belongs once per tax; a tax
// without surcharge simply never gets these elements.
void tTaxOutputType::AfegeixRecarrec(const QString& parTipus, const QString& parImport)
{
    EquivalenceSurcharge = Node->Afegeix(N("EquivalenceSurcharge"), parTipus);
    EquivalenceSurchargeAmount = std::make_unique<tAmountType>(FacturaE, Node, N("EquivalenceSurchargeAmount"));
    EquivalenceSurchargeAmount->TotalAmount->Text = parImport;
}

tTaxesOutputsType::tTaxesOutputsType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("TaxesOutputs")))
{
    // The list starts with one tax at zero, so the first real rate belongs in that entry and
    // further entries are needed only from the second rate on.
    Add_Tax();
}

tTaxesType::tTaxesType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("TaxesWithheld"))) { Add_Tax(); }

tDiscountType::tDiscountType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("Discount")))
{
    DiscountReason = Node->Afegeix(N("DiscountReason"));
    DiscountRate = Node->Afegeix(N("DiscountRate"));
    DiscountAmount = Node->Afegeix(N("DiscountAmount"), N("0.000000"));
}

tDiscountsAndRebatesType::tDiscountsAndRebatesType(tFacturaE& d, tFENode* pare, const QString& nom)
    : tFEElement(d, pare->Afegeix(nom))
{
    Add_Discount();
}

tInvoiceTotalsType::tInvoiceTotalsType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("InvoiceTotals")))
{
    // These totals are independent texts: nothing here adds them up, so whoever fills them must
    // keep them consistent with the taxes and lines.
    TotalGrossAmount = Node->Afegeix(N("TotalGrossAmount"), kZero2);
    GeneralDiscounts = std::make_unique<tDiscountsAndRebatesType>(d, Node, N("GeneralDiscounts"));
    TotalGeneralDiscounts = Node->Afegeix(N("TotalGeneralDiscounts"), kZero2);
    TotalGrossAmountBeforeTaxes = Node->Afegeix(N("TotalGrossAmountBeforeTaxes"), kZero2);
    TotalTaxOutputs = Node->Afegeix(N("TotalTaxOutputs"), kZero2);
    TotalTaxesWithheld = Node->Afegeix(N("TotalTaxesWithheld"), kZero2);
    InvoiceTotal = Node->Afegeix(N("InvoiceTotal"), kZero2);
    TotalOutstandingAmount = Node->Afegeix(N("TotalOutstandingAmount"), kZero2);
    TotalExecutableAmount = Node->Afegeix(N("TotalExecutableAmount"), kZero2);
}

tDeliveryNoteType::tDeliveryNoteType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("DeliveryNote")))
{
    DeliveryNoteNumber = Node->Afegeix(N("DeliveryNoteNumber"));
    DeliveryNoteDate = Node->Afegeix(N("DeliveryNoteDate"));
}

tDeliveryNotesReferencesType::tDeliveryNotesReferencesType(tFacturaE& d, tFENode* pare)
    : tFEElement(d, pare->Afegeix(N("DeliveryNotesReferences")))
{
    Add_DeliveryNote();
}

tInvoiceLineType::tInvoiceLineType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("InvoiceLine")))
{
    // Each optional reference comes as a pair of number and date under one flag. When the flag is
    // off the nodes are not created, so code that fills them must test the same flag or the
    // pointer first.
    if (d.fIncorporarNumReferenciaiData) {
        IssuerTransactionReference = Node->Afegeix(N("IssuerTransactionReference"));
        IssuerTransactionDate = Node->Afegeix(N("IssuerTransactionDate"));
    }
    if (d.fIncorporarCodiAssignacioiDataiNumeroLinia) {
        ReceiverContractReference = Node->Afegeix(N("ReceiverContractReference"));
        ReceiverContractDate = Node->Afegeix(N("ReceiverContractDate"));
    }
    if (d.fIncorporarNumComandaiData) {
        ReceiverTransactionReference = Node->Afegeix(N("ReceiverTransactionReference"));
        ReceiverTransactionDate = Node->Afegeix(N("ReceiverTransactionDate"));
    }
    if (d.fIncorporarNumExpedientiData) {
        FileReference = Node->Afegeix(N("FileReference"));
        FileDate = Node->Afegeix(N("FileDate"));
    }
    // Shares its flag with the receiver's contract reference above, but is tested again here
    // because SequenceNumber has to follow the transaction and file references.
    if (d.fIncorporarCodiAssignacioiDataiNumeroLinia)
        SequenceNumber = Node->Afegeix(N("SequenceNumber"));
    if (d.fIncorporarNumAlbaraiData)
        DeliveryNotesReferences = std::make_unique<tDeliveryNotesReferencesType>(d, Node);
    ItemDescription = Node->Afegeix(N("ItemDescription"));
    // The starting texts show the precision used in a line: three decimals for the quantity and
    // six for price, cost and gross amount, against two in the invoice totals.
    Quantity = Node->Afegeix(N("Quantity"), N("0.000"));
    UnitPriceWithoutTax = Node->Afegeix(N("UnitPriceWithoutTax"), N("0.000000"));
    TotalCost = Node->Afegeix(N("TotalCost"), N("0.000000"));
    DiscountsAndRebates = std::make_unique<tDiscountsAndRebatesType>(d, Node, N("DiscountsAndRebates"));
    GrossAmount = Node->Afegeix(N("GrossAmount"), N("0.000000"));
    // In a line the withheld taxes come before the outputs, the reverse of the order in
    // tInvoiceType. The two must not be aligned, since creation order is file order.
    TaxesWithheld = std::make_unique<tTaxesType>(d, Node);
    TaxesOutputs = std::make_unique<tTaxesOutputsType>(d, Node);
}

tItemsType::tItemsType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("Items"))) { Add_InvoiceLine(); }

tAccountType::tAccountType(tFacturaE& d, tFENode* pare, const QString& nom) : tFEElement(d, pare->Afegeix(nom))
{
    IBAN = Node->Afegeix(N("IBAN"));
    BankCode = Node->Afegeix(N("BankCode"));
    BranchCode = Node->Afegeix(N("BranchCode"));
    BIC = Node->Afegeix(N("BIC"));
}

tInstallmentType::tInstallmentType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("Installment")))
{
    InstallmentDueDate = Node->Afegeix(N("InstallmentDueDate"));
    InstallmentAmount = Node->Afegeix(N("InstallmentAmount"), kZero2);
    PaymentMeans = Node->Afegeix(N("PaymentMeans"), N("01"));
    // Both accounts are created, with empty fields, whatever the payment means; one that does not
    // apply has to be removed before saving or it is written empty.
    AccountToBeCredited = std::make_unique<tAccountType>(d, Node, N("AccountToBeCredited"));
    AccountToBeDebited = std::make_unique<tAccountType>(d, Node, N("AccountToBeDebited"));
}

tInstallmentsType::tInstallmentsType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("PaymentDetails")))
{
    Add_Installment();
}

tLegalLiteralsType::tLegalLiteralsType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("LegalLiterals")))
{
    LegalReference = Node->Afegeix(N("LegalReference"));
}

tAdditionalDataType::tAdditionalDataType(tFacturaE& d, tFENode* pare)
    : tFEElement(d, pare->Afegeix(N("AdditionalData")))
{
    InvoiceAdditionalInformation = Node->Afegeix(N("InvoiceAdditionalInformation"));
}

tInvoiceType::tInvoiceType(tFacturaE& d, tFENode* pare) : tFEElement(d, pare->Afegeix(N("Invoice")))
{
    InvoiceHeader = std::make_unique<tInvoiceHeaderType>(d, Node);
    InvoiceIssueData = std::make_unique<tInvoiceIssueDataType>(d, Node);
    TaxesOutputs = std::make_unique<tTaxesOutputsType>(d, Node);
    TaxesWithheld = std::make_unique<tTaxesType>(d, Node);
    InvoiceTotals = std::make_unique<tInvoiceTotalsType>(d, Node);
    Items = std::make_unique<tItemsType>(d, Node);
    PaymentDetails = std::make_unique<tInstallmentsType>(d, Node);
    LegalLiterals = std::make_unique<tLegalLiteralsType>(d, Node);
    AdditionalData = std::make_unique<tAdditionalDataType>(d, Node);
}

tInvoicesType::tInvoicesType(tFacturaE& d, int parNombre) : tFEElement(d, d.Arrel()->Afegeix(N("Invoices")))
{
    // Each invoice builds its complete set of elements, including a first line, a first tax of
    // each kind and a first instalment.
    for (int i = 0; i < parNombre; ++i)
        Add_Invoice();
}

// ---- Document ----

tFacturaE::tFacturaE(const QString& parVersion) : fversion(parVersion) {}
tFacturaE::~tFacturaE() = default;

// Starts from nothing each time: activating an active document discards all its contents, and the
// flags are read anew while the elements are built.
void tFacturaE::SetActive(bool parActiu)
{
    // The elements go before the tree because they hold plain pointers into its nodes; fArrel owns
    // those nodes and is released last.
    Invoices.reset();
    Parties.reset();
    FileHeader.reset();
    fArrel.reset();
    if (!parActiu)
        return;
    fArrel = std::make_unique<tFENode>(N("namespace:Facturae"), nullptr);
    // The three parts append themselves to the root, so this is their order in the file. The
    // header must also come first because the next step but one reads its invoice count.
    FileHeader = std::make_unique<tFileHeaderType>(*this);
    Parties = std::make_unique<tPartiesType>(*this);
    Invoices = std::make_unique<tInvoicesType>(*this, FileHeader->Batch->InvoicesCountNodeValue());
}

namespace {
// Writes a node and its subtree depth first. Nothing is left out: a node without text or children
// becomes an empty element, so unused optional nodes must be removed from the tree beforehand.
void Escriu(QXmlStreamWriter& w, const tFENode& n)
{
    w.writeStartElement(n.Nom);
    // Text is written for leaves only; text on a node that has children is ignored. The writer
    // escapes characters such as & and <, so texts are stored unescaped.
    if (n.Fills.empty())
        w.writeCharacters(n.Text);
    for (const auto& f : n.Fills)
        Escriu(w, *f);
    w.writeEndElement();
}
}  // namespace

// Writes to a device the caller has already opened. An inactive document returns false without
// writing anything.
bool tFacturaE::Desa(QIODevice& parSortida) const
{
    if (!fArrel)
        return false;
    QXmlStreamWriter w(&parSortida);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument(N("1.0"));
    // The root is written here and not through Escriu because the namespace must be declared on
    // its open start tag, before any child. The declared prefix has to equal the one in the root's
    // name, "namespace"; the children carry no prefix.
    w.writeStartElement(fArrel->Nom);
    w.writeNamespace(QString::fromLatin1(kNamespace), N("namespace"));
    for (const auto& f : fArrel->Fills)
        Escriu(w, *f);
    w.writeEndElement();
    w.writeEndDocument();
    // A failed write to the device shows up here, by which time part of the file may already have
    // been written.
    return !w.hasError();
}

// The result of Desa is not passed on; an inactive document gives an empty array, which is how a
// caller can recognise it.
QByteArray tFacturaE::XML() const
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    Desa(buf);
    return b;
}
