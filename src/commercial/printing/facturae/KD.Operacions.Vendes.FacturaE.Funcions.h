#pragma once
// Code lists, text limits and number formats of Facturae 3.2 files: the coded values of the file
// header and of a party's tax identification with their conversions both ways, the numbered tax
// and payment-means lists, the date format and the fixed-point number texts (always with ".").
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QString>

enum tModalityType { mtIndividual, mtLot };
enum tInvoiceIssuerTypeType { iittEmisor, iittReceptor, iittTercers };
enum tPersonTypeCode { ptcFisica, ptcJuridica };
enum tResidenceTypeCode { rtcResident, rtcResidentUnioEuropea, rtcExtranger };

// Conversion failures carry the text (or number) that failed as their message.
class EFacturaeConvertError : public Exception {
public:
    using Exception::Exception;
};
class EFacturaeConvertStrToModalityType : public EFacturaeConvertError {
public:
    using EFacturaeConvertError::EFacturaeConvertError;
};
class EFacturaeConvertStrToInvoiceIssuerTypeType : public EFacturaeConvertError {
public:
    using EFacturaeConvertError::EFacturaeConvertError;
};
class EFacturaeConvertStrToPersonTypeCode : public EFacturaeConvertError {
public:
    using EFacturaeConvertError::EFacturaeConvertError;
};
class EFacturaeConvertStrToResidenceTypeCode : public EFacturaeConvertError {
public:
    using EFacturaeConvertError::EFacturaeConvertError;
};
class EFacturaeConvertStrToTaxIdentificationNumber : public EFacturaeConvertError {
public:
    using EFacturaeConvertError::EFacturaeConvertError;
};
class EFacturaeConvertStrToInvoicesCount : public EFacturaeConvertError {
public:
    using EFacturaeConvertError::EFacturaeConvertError;
};
class EFacturaeValueError : public Exception {
public:
    using Exception::Exception;
};
class EFacturaeInvoiceCount : public EFacturaeValueError {
public:
    using EFacturaeValueError::EFacturaeValueError;
};

QString ModalityTypeToStr(tModalityType v);
QString InvoiceIssuerTypeTypeToStr(tInvoiceIssuerTypeType v);
QString PersonTypeCodeToStr(tPersonTypeCode v);
QString ResidenceTypeCodeToStr(tResidenceTypeCode v);
// The value whose code equals the text exactly; any other text throws that element's exception.
tModalityType StrToModalityType(const QString& t);
tInvoiceIssuerTypeType StrToInvoiceIssuerTypeType(const QString& t);
tPersonTypeCode StrToPersonTypeCode(const QString& t);
tResidenceTypeCode StrToResidenceTypeCode(const QString& t);
QString TaxIdentificationNumberToStr(const QString& t);
// 3 to 30 characters, the first two capital letters A-Z; otherwise throws.
QString StrToTaxIdentificationNumber(const QString& t);
QString InvoicesCountToStr(int n);
int StrToInvoicesCount(const QString& t);

// Numbered lists: the code is the number + 1 in two digits. The file's schema knows the codes
// "01" to "19" of both lists; a number outside 0..18 leaves parText unchanged.
constexpr int kFacturaeCodisMax = 18;
void TaxTypeCodeToStr(int n, QString& parText);
void PaymentMeansToStr(int n, QString& parText);
QString TaxTypeCodeToStr(int n);
QString PaymentMeansToStr(int n);
// Whether a text is one of the payment-means codes the file can carry ("01".."19").
bool EsPaymentMeansValid(const QString& t);

// Text limits: the first n characters; the two with a minimum are filled with blanks up to it.
QString TextMax14(const QString& t);
QString TextMax20(const QString& t);
QString TextMax30Min3(const QString& t);
QString TextMax34Min5(const QString& t);
QString TextMax40(const QString& t);
QString TextMax50(const QString& t);
QString TextMax60(const QString& t);
QString TextMax80(const QString& t);
QString TextMax250(const QString& t);
QString TextMax2500(const QString& t);

// "yyyy-mm-dd".
QString DataFacturaE(const QDate& d);
// Fixed texts of an amount: halves away from zero, a "." whatever the user's separator, no
// thousands separator, a leading minus for negatives.
QString ImportAText2Dec(Money m);
QString ImportAText3Dec(Money m);
QString ImportAText4Dec(Money m);
QString ImportAText6Dec(Money m);

// The ISO 3166 alpha-3 code of a country of the program's country table ("F" -> "FRA", "E" ->
// "ESP"), empty when unknown; and whether the country is a member of the European Union.
QString CodiISO3DePais(const QString& parCodiPais);
bool EsPaisUnioEuropea(const QString& parCodiPais);
