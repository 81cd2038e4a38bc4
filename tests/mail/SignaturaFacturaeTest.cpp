// Signed Facturae copies through the signing tool that ships with the program: a test CA and a
// certificate made with openssl, packed as the PKCS#12 file of an alias; the signed copy checked
// by xmlsec1 against that CA and by xmllint against the official schema. Tools that fail are
// reported as failures and leave no signed copy.
#include "SepaComu.h"
#include "TestSupport.h"
#include "Z72.Correu.Signatura.h"
#include "Z72.Util.Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSslCertificate>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::RunProgram;
using testsupport::TempInstallRoot;

namespace {

const char* const kNsDs = "http://www.w3.org/2000/09/xmldsig#";
const char* const kNsXades = "http://uri.etsi.org/01903/v1.3.2#";
// The form xmlsec1 takes after --id-attr: the namespace URI, a colon and the element name.
const char* const kIdSignedProperties = "http://uri.etsi.org/01903/v1.3.2#:SignedProperties";

// A small invoice of one line that the official schema accepts, with markup and accented
// characters in its texts.
const char* const kFactura = R"(<?xml version="1.0" encoding="UTF-8"?>
<fe:Facturae xmlns:ds="http://www.w3.org/2000/09/xmldsig#" xmlns:fe="http://www.facturae.es/Facturae/2009/v3.2/Facturae">
<FileHeader><SchemaVersion>3.2</SchemaVersion><Modality>I</Modality><InvoiceIssuerType>EM</InvoiceIssuerType>
<Batch><BatchIdentifier>B12345678A-1</BatchIdentifier><InvoicesCount>1</InvoicesCount>
<TotalInvoicesAmount><TotalAmount>121.00</TotalAmount></TotalInvoicesAmount>
<TotalOutstandingAmount><TotalAmount>121.00</TotalAmount></TotalOutstandingAmount>
<TotalExecutableAmount><TotalAmount>121.00</TotalAmount></TotalExecutableAmount>
<InvoiceCurrencyCode>EUR</InvoiceCurrencyCode></Batch></FileHeader>
<Parties>
<SellerParty><TaxIdentification><PersonTypeCode>J</PersonTypeCode><ResidenceTypeCode>R</ResidenceTypeCode><TaxIdentificationNumber>ESB12345678</TaxIdentificationNumber></TaxIdentification>
<LegalEntity><CorporateName>Bar &amp; Café 100% Prueba</CorporateName><AddressInSpain><Address>Calle Mayor 1</Address><PostCode>46001</PostCode><Town>Valencia</Town><Province>Valencia</Province><CountryCode>ESP</CountryCode></AddressInSpain></LegalEntity></SellerParty>
<BuyerParty><TaxIdentification><PersonTypeCode>F</PersonTypeCode><ResidenceTypeCode>R</ResidenceTypeCode><TaxIdentificationNumber>ES12345678Z</TaxIdentificationNumber></TaxIdentification>
<Individual><Name>Ana</Name><FirstSurname>García</FirstSurname><AddressInSpain><Address>Plaza 2</Address><PostCode>28001</PostCode><Town>Madrid</Town><Province>Madrid</Province><CountryCode>ESP</CountryCode></AddressInSpain></Individual></BuyerParty>
</Parties>
<Invoices><Invoice>
<InvoiceHeader><InvoiceNumber>1</InvoiceNumber><InvoiceSeriesCode>A</InvoiceSeriesCode><InvoiceDocumentType>FC</InvoiceDocumentType><InvoiceClass>OO</InvoiceClass></InvoiceHeader>
<InvoiceIssueData><IssueDate>2026-12-16</IssueDate><InvoiceCurrencyCode>EUR</InvoiceCurrencyCode><TaxCurrencyCode>EUR</TaxCurrencyCode><LanguageName>es</LanguageName></InvoiceIssueData>
<TaxesOutputs><Tax><TaxTypeCode>01</TaxTypeCode><TaxRate>21.00</TaxRate><TaxableBase><TotalAmount>100.00</TotalAmount></TaxableBase><TaxAmount><TotalAmount>21.00</TotalAmount></TaxAmount></Tax></TaxesOutputs>
<InvoiceTotals><TotalGrossAmount>100.00</TotalGrossAmount><TotalGrossAmountBeforeTaxes>100.00</TotalGrossAmountBeforeTaxes><TotalTaxOutputs>21.00</TotalTaxOutputs><TotalTaxesWithheld>0.00</TotalTaxesWithheld><InvoiceTotal>121.00</InvoiceTotal><TotalOutstandingAmount>121.00</TotalOutstandingAmount><TotalExecutableAmount>121.00</TotalExecutableAmount></InvoiceTotals>
<Items><InvoiceLine><ItemDescription>Menú del día</ItemDescription><Quantity>2.0</Quantity><UnitOfMeasure>01</UnitOfMeasure><UnitPriceWithoutTax>50.000000</UnitPriceWithoutTax><TotalCost>100.000000</TotalCost><GrossAmount>100.000000</GrossAmount>
<TaxesOutputs><Tax><TaxTypeCode>01</TaxTypeCode><TaxRate>21.00</TaxRate><TaxableBase><TotalAmount>100.00</TotalAmount></TaxableBase><TaxAmount><TotalAmount>21.00</TotalAmount></TaxAmount></Tax></TaxesOutputs></InvoiceLine></Items>
</Invoice></Invoices>
</fe:Facturae>
)";

// A file that cannot be opened reads as empty, the same as an empty file, so callers compare the
// result with known bytes or check what they parse from it.
QByteArray Llegeix(const QString& f)
{
    QFile x(f);
    return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray();
}

// Replaces what the file held. A failed ASSERT here leaves only this helper, so the calling test
// goes on unless the call is wrapped in ASSERT_NO_FATAL_FAILURE. A script is closed before it gets
// its execute bit, because Linux refuses to run a file still open for writing.
void Escriu(const QString& f, const QByteArray& dades, bool executable = false)
{
    QFile x(f);
    ASSERT_TRUE(x.open(QIODevice::WriteOnly)) << f.toStdString();
    x.write(dades);
    x.close();
    if (executable)
        x.setPermissions(x.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
}

// The code starts at -1, so a program that could not be started, and left it untouched, counts as
// missing.
bool TeXmlsec()
{
    int codi = -1;
    RunProgram(QStringLiteral("xmlsec1"), {QStringLiteral("--version")}, &codi);
    return codi == 0;
}

// Returns the exit code, or -1 if RunProgram sets none; the text is handed over only when the
// caller gives a place for it.
int Openssl(const QStringList& parArgs, QString* parSortida = nullptr)
{
    int codi = -1;
    const QString s = RunProgram(QStringLiteral("openssl"), parArgs, &codi);
    if (parSortida)
        *parSortida = s;
    return codi;
}

// xmlsec1's verdict on a signed copy with the test CA as the only trusted certificate.
int Verifica(const QString& parFitxer, const QString& parCa, QString* parSortida = nullptr)
{
    // The signature refers to its signed properties by their Id attribute. Without a DTD xmlsec1
    // does not know that this attribute is an identifier, so it has to be told, or the reference
    // cannot be resolved and a good copy fails.
    int codi = -1;
    const QString s = RunProgram(QStringLiteral("xmlsec1"),
                                 {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), parCa, QStringLiteral("--id-attr:Id"),
                                  QString::fromLatin1(kIdSignedProperties), parFitxer},
                                 &codi);
    if (parSortida)
        *parSortida = s;
    return codi;
}

// Takes the first match in document order. A missing element gives an empty string and not an
// error, so a comparison with the expected text fails cleanly. The document must have been parsed
// with namespaces on.
QString TextDe(QDomDocument& parDoc, const char* parNs, const char* parNom)
{
    return parDoc.elementsByTagNameNS(QString::fromLatin1(parNs), QString::fromLatin1(parNom)).item(0).toElement().text().trimmed();
}

// A temporary install root with a test CA and one certificate, "Bar Uno" (serial 4660), signed
// by it and packed as the PKCS#12 file of the alias "Bar Uno"; the shipped tool is the signer.
class SignaturaFacturae : public ::testing::Test {
protected:
    // The order matters: the CA must exist before Certificat signs with it, and the certificate
    // before Empaqueta packs it.
    void SetUp() override
    {
        if (!TeXmlsec()) {
            // Under CI the failure is recorded before the skip, so a missing xmlsec1 cannot pass
            // there as a mere skipped test; elsewhere the test is only skipped.
            if (testsupport::UnderCI())
                ADD_FAILURE() << "xmlsec1 is missing (Debian package xmlsec1)";
            GTEST_SKIP() << "xmlsec1 is not installed here (Debian package xmlsec1): signatures cannot be made or verified";
        }
        ASSERT_TRUE(fClaus.isValid());
        ca = fClaus.filePath(QStringLiteral("CA.pem"));
        const QString caKey = fClaus.filePath(QStringLiteral("CA.key"));
        // A self-signed CA whose key is left unencrypted by -nodes, so no openssl call stops to
        // ask for a passphrase. The subject puts O before CN, which decides the issuer name
        // expected in the signature.
        ASSERT_EQ(Openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                           QStringLiteral("-nodes"), QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), ca,
                           QStringLiteral("-subj"), QStringLiteral("/O=Pruebas Quorva/CN=Prueba CA"), QStringLiteral("-days"),
                           QStringLiteral("30")}),
                  0);
        // The wrapper is needed because an ASSERT inside the helper returns only from the helper;
        // without it SetUp would go on with no certificate. The serial is given in decimal: 4660
        // is 0x1234, so a signer that wrote it in hexadecimal would be noticed.
        ASSERT_NO_FATAL_FAILURE(Certificat(QStringLiteral("Bar Uno"), QStringLiteral("4660")));
        carpeta = tZ72Certificats::CarpetaCertificats();
        ASSERT_TRUE(QDir().mkpath(carpeta));
        ASSERT_NO_FATAL_FAILURE(Empaqueta(QStringLiteral("Bar Uno"), carpeta + QStringLiteral("/Bar Uno.p12")));
        tZ72Autofirma::EstableixEinaIncorporada(QStringLiteral(QUORVA_EINA_SIGNATURA));
    }
    // googletest runs this after a skip or a failed SetUp too, so the path set for one test does
    // not reach the next.
    void TearDown() override { tZ72Autofirma::EstableixEinaIncorporada(QString()); }

    // A certificate with its key, made by the test CA.
    void Certificat(const QString& parNom, const QString& parSerie)
    {
        // The key, the request and the certificate share this base name, and Empaqueta finds them
        // by it, so parNom must be the same in both calls. It also goes into the subject, where
        // openssl reads a slash as the start of another field.
        const QString base = fClaus.filePath(parNom);
        ASSERT_EQ(Openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                           QStringLiteral("-keyout"), base + QStringLiteral(".key"), QStringLiteral("-out"), base + QStringLiteral(".csr"),
                           QStringLiteral("-subj"), QStringLiteral("/CN=") + parNom}),
                  0);
        // The CA signs the request here with a serial chosen by the caller, so the tests know
        // beforehand which number the signature has to show.
        ASSERT_EQ(Openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), base + QStringLiteral(".csr"),
                           QStringLiteral("-CA"), ca, QStringLiteral("-CAkey"), fClaus.filePath(QStringLiteral("CA.key")),
                           QStringLiteral("-set_serial"), parSerie, QStringLiteral("-out"), base + QStringLiteral(".pem"),
                           QStringLiteral("-days"), QStringLiteral("30")}),
                  0);
    }
    // Certificat must have run for the same name. The password is always passed, even when empty,
    // so openssl does not prompt. No friendly name is stored in the container; callers keep the
    // file's base name equal to the alias they expect.
    void Empaqueta(const QString& parNom, const QString& parDesti, const QString& parContrasenya = QString())
    {
        const QString base = fClaus.filePath(parNom);
        ASSERT_EQ(Openssl({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"), base + QStringLiteral(".key"),
                           QStringLiteral("-in"), base + QStringLiteral(".pem"), QStringLiteral("-out"), parDesti,
                           QStringLiteral("-passout"), QStringLiteral("pass:") + parContrasenya}),
                  0);
    }

    // The loose keys, requests and PEM files stay in fClaus, apart from the alias folder, which
    // gets only what a test means the tool to find. SetUp fills ca and carpeta.
    TempInstallRoot arrel;
    QTemporaryDir fClaus;
    QString ca, carpeta;
};

// Signs the same invoice under three awkward file names and checks each copy in turn: signature,
// schema, properties, and that a later change is detected.
TEST_F(SignaturaFacturae, SignedCopiesVerifyAgainstTheCaAndStayValidInvoices)
{
    // The schema check runs where xmllint and the official schemas are (always under CI).
    const bool esquema = sepaprova::PotValidar();
    // The unsigned invoice is validated first, so a schema error found later in the signed copy
    // comes from the signing and not from the sample. An empty answer means valid.
    if (esquema) {
        ASSERT_EQ(sepaprova::ValidaAmbEsquema(kFactura, QStringLiteral("Facturaev3_2.xsd")).toStdString(), "");
    }
    // Read from the PEM that openssl wrote, not from the signed copy, so the digest and the
    // embedded certificate are compared with an independent source. With no certificate in the
    // file, value(0) gives a null one and the next line stops the test.
    QSslCertificate cert = QSslCertificate::fromData(Llegeix(fClaus.filePath(QStringLiteral("Bar Uno.pem"))), QSsl::Pem).value(0);
    ASSERT_FALSE(cert.isNull());
    // Names with blanks and characters a shell or a URL would read otherwise.
    const char* const noms[] = {"factura 1.xml", "Bar & Café 100%.xml", "A-7 %s $HOME & 50%25.xml"};
    for (const char* n : noms) {
        SCOPED_TRACE(n);
        const QString origen = arrel.file(QString::fromUtf8(n));
        Escriu(origen, kFactura);
        const QString desti = origen + QStringLiteral("_signed.xsig");
        QString error;
        // One second of slack, as a signing time written in whole seconds can seem to precede the
        // call: signed at 10:00:00.700 and written as 10:00:00, it would lie before a start of
        // 10:00:00.650, but not before 09:59:59.650.
        const QDateTime abans = QDateTime::currentDateTimeUtc().addSecs(-1);
        ASSERT_TRUE(tZ72Autofirma::Executa_AutoFirma(origen, desti, QStringLiteral("Bar Uno"), &error)) << error.toStdString();
        EXPECT_EQ(Llegeix(origen), QByteArray(kFactura));  // the unsigned file stays as it was
        QString sortida;
        EXPECT_EQ(Verifica(desti, ca, &sortida), 0) << sortida.toStdString();
        const QByteArray signat = Llegeix(desti);
        if (esquema) {
            EXPECT_EQ(sepaprova::ValidaAmbEsquema(signat, QStringLiteral("Facturaev3_2.xsd")).toStdString(), "");
        }

        // The XAdES-EPES properties: time, certificate, policy.
        QDomDocument doc;
        // The second argument turns on namespace processing; without it the searches by namespace
        // and localName() below would find nothing.
        ASSERT_TRUE(doc.setContent(signat, true));
        const QDomElement arrelDoc = doc.documentElement();
        // The signature sits inside the invoice, as the last child of its root.
        EXPECT_EQ(arrelDoc.lastChildElement().localName(), QStringLiteral("Signature"));
        EXPECT_EQ(arrelDoc.lastChildElement().namespaceURI(), QString::fromLatin1(kNsDs));
        const QDateTime hora = QDateTime::fromString(TextDe(doc, kNsXades, "SigningTime"), Qt::ISODate);
        EXPECT_TRUE(hora >= abans && hora <= QDateTime::currentDateTimeUtc().addSecs(1)) << hora.toString().toStdString();
        EXPECT_EQ(TextDe(doc, kNsDs, "X509SerialNumber"), QStringLiteral("4660"));
        // The string form of a name lists its parts from last to first, so the CA made as
        // /O=Pruebas Quorva/CN=Prueba CA reads CN first here.
        EXPECT_EQ(TextDe(doc, kNsDs, "X509IssuerName"), QStringLiteral("CN=Prueba CA,O=Pruebas Quorva"));
        const QDomElement digestCert = doc.elementsByTagNameNS(QString::fromLatin1(kNsXades), QStringLiteral("CertDigest")).item(0).toElement();
        // The digest is taken over the DER bytes of the certificate, not over its PEM text, and
        // then written in Base64.
        EXPECT_EQ(digestCert.firstChildElement(QStringLiteral("DigestValue")).text().toLatin1(),
                  QCryptographicHash::hash(cert.toDer(), QCryptographicHash::Sha256).toBase64());
        EXPECT_EQ(TextDe(doc, kNsXades, "Identifier"),
                  QStringLiteral("http://www.facturae.es/politica_de_firma_formato_facturae/politica_de_firma_formato_facturae_v3_1.pdf"));
        EXPECT_EQ(TextDe(doc, kNsXades, "Description"), QStringLiteral("Política de Firma FacturaE v3.1"));
        const QDomElement hashPolitica = doc.elementsByTagNameNS(QString::fromLatin1(kNsXades), QStringLiteral("SigPolicyHash")).item(0).toElement();
        // Compared with a fixed text; the policy document itself is not fetched or hashed here.
        EXPECT_EQ(hashPolitica.firstChildElement(QStringLiteral("DigestValue")).text(), QStringLiteral("Ohixl6upD6av8N7pEvDABhEL6hM="));
        // Base64 inside XML may be wrapped over several lines while toBase64() gives a single one,
        // so the line breaks are removed before comparing.
        EXPECT_EQ(doc.elementsByTagNameNS(QString::fromLatin1(kNsDs), QStringLiteral("X509Certificate")).item(0).toElement().text().remove(u'\n'),
                  QString::fromLatin1(cert.toDer().toBase64()));

        // An amount changed afterwards breaks the signature.
        const QString alterat = arrel.file(QStringLiteral("alterat.xsig"));
        // replace() changes the array in place, so it works on a copy and signat stays available
        // for the comparison below.
        Escriu(alterat, QByteArray(signat).replace("<InvoiceTotal>121.00</InvoiceTotal>", "<InvoiceTotal>999.00</InvoiceTotal>"));
        // Proves that the replacement found its text. If the tool wrote that element in another
        // form, nothing would change and the next check would be testing an intact copy.
        ASSERT_NE(Llegeix(alterat), signat);
        EXPECT_NE(Verifica(alterat, ca), 0);
    }
    // A CA that did not issue the certificate is not trusted with it.
    QTemporaryDir altra;
    const QString altraCa = altra.filePath(QStringLiteral("altra.pem"));
    ASSERT_EQ(Openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), altra.filePath(QStringLiteral("altra.key")),
                       QStringLiteral("-out"), altraCa, QStringLiteral("-subj"), QStringLiteral("/CN=Otra CA")}),
              0);
    // The loop has already verified this very file against its own CA, so the refusal here is due
    // to the trusted certificate and not to the file.
    EXPECT_NE(Verifica(arrel.file(QStringLiteral("factura 1.xml_signed.xsig")), altraCa), 0);
}

// Goes from two aliases to one and then to none, changing only the files in the certificate folder
// between calls.
TEST_F(SignaturaFacturae, TheToolListsTheAliasesAndTheCertificateIsChosenByThem)
{
    // A second alias whose name needs escaping, in a ".pfx" file, and a file that is no container.
    ASSERT_NO_FATAL_FAILURE(Certificat(QStringLiteral("Café & Co"), QStringLiteral("17")));
    ASSERT_NO_FATAL_FAILURE(Empaqueta(QStringLiteral("Café & Co"), carpeta + QStringLiteral("/Café & Co.pfx")));
    Escriu(carpeta + QStringLiteral("/notas.txt"), "no");
    // The list is compared in order, with the extensions .p12 and .pfx dropped and the text file
    // left out; the ampersand and the accent must come back unchanged.
    EXPECT_EQ(tZ72Autofirma::EnumeraLlistaAliases_AutoFirma(), (QStringList{QStringLiteral("Bar Uno"), QStringLiteral("Café & Co")}));

    // With one certificate readable without a password, it is taken with its alias, and signs.
    QFile::remove(carpeta + QStringLiteral("/Café & Co.pfx"));
    tZ72Opcions o;
    tZ72Autofirma::ObteNomCertificat_i_AliasAutoFirma(o);
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("certificado_digital")).toString(), QStringLiteral("Bar Uno"));
    // The alias is read back from the options and used to sign below, so the stored value is shown
    // to work and not just to look right.
    const QString alias = o.fBuscaValorOpcio(QStringLiteral("alias_autofirma")).toString();
    EXPECT_EQ(alias, QStringLiteral("Bar Uno"));
    const QString origen = arrel.file(QStringLiteral("F1.xml"));
    Escriu(origen, kFactura);
    QString error;
    ASSERT_TRUE(tZ72Autofirma::Executa_AutoFirma(origen, origen + QStringLiteral("_signed.xsig"), alias, &error)) << error.toStdString();
    EXPECT_EQ(Verifica(origen + QStringLiteral("_signed.xsig"), ca), 0);

    // An empty folder: an "ok" answer without aliases.
    QDir(carpeta).removeRecursively();
    // The folder itself has been deleted, not only its files, and the answer must still be an
    // empty list.
    EXPECT_TRUE(tZ72Autofirma::EnumeraLlistaAliases_AutoFirma().isEmpty());
}

// Each case pairs an invoice file with an alias and expects a refusal with its own reason, so that
// one general error cannot satisfy them all.
TEST_F(SignaturaFacturae, WhatTheShippedToolCannotSignIsReportedAndLeavesNoCopy)
{
    ASSERT_NO_FATAL_FAILURE(Certificat(QStringLiteral("Con Clave"), QStringLiteral("18")));
    // The only container with a password: its alias is known, but the tool cannot open it, which
    // must be reported differently from an unknown alias.
    ASSERT_NO_FATAL_FAILURE(Empaqueta(QStringLiteral("Con Clave"), carpeta + QStringLiteral("/Con Clave.p12"), QStringLiteral("secreta")));
    const QString factura = arrel.file(QStringLiteral("F2.xml"));
    Escriu(factura, kFactura);
    const QString signada = arrel.file(QStringLiteral("F2 firmada.xsig"));
    Escriu(arrel.file(QStringLiteral("otro.xml")), "<Pedido><Linea/></Pedido>");
    // The closing tag of the root is at the very end of the invoice, so its first 400 bytes cannot
    // be well formed.
    Escriu(arrel.file(QStringLiteral("roto.xml")), QByteArray(kFactura).left(400));
    // This one is well formed, entity included, so the refusal has to come from the document type
    // declaration and not from a parsing error.
    Escriu(arrel.file(QStringLiteral("dtd.xml")), "<!DOCTYPE Facturae [<!ENTITY x \"y\">]><Facturae>&x;</Facturae>");
    // The second alias is a relative path leading to a real container, and must still count as
    // unknown: an alias is a name, not a path. The file falta.xml is never written, which is what
    // its case needs.
    const struct {
        const char* origen;
        const char* alias;
        const char* motiu;  // in the tool's words, at the end of the reason
    } casos[] = {
        {"F2.xml", "Nadie", "alias desconocido"},
        {"F2.xml", "../CERTIFICADOS/Bar Uno", "alias desconocido"},
        {"F2.xml", "Con Clave", "contraseña"},
        {"falta.xml", "Bar Uno", "no se puede leer"},
        {"otro.xml", "Bar Uno", "no es una factura"},
        {"roto.xml", "Bar Uno", "bien formado"},
        {"dtd.xml", "Bar Uno", "tipo de documento"},
        {"F2.xml", "", "no tiene ventana"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.origen) + " / " + c.alias);
        Escriu(signada, "copia anterior");  // a copy from before never passes for this one
        QString error;
        EXPECT_FALSE(tZ72Autofirma::Executa_AutoFirma(arrel.file(QString::fromUtf8(c.origen)), signada, QString::fromUtf8(c.alias), &error));
        // The message has two parts, both checked: the program's own sentence that the tool ended
        // with an error, and the tool's reason.
        EXPECT_TRUE(error.contains(QStringLiteral("terminado con error"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.motiu))) << error.toStdString();
        // With the empty alias only the report is checked, not what became of the earlier copy.
        if (*c.alias) {
            EXPECT_FALSE(QFile::exists(signada));
        }
    }
}

TEST_F(SignaturaFacturae, AnInstalledToolComesFirstAndItsFailuresAreReported)
{
    // Escriu makes no folders, so the one for this path must already be there when the scripts are
    // written.
    const QString instal = LocalPath(QStringLiteral("C:\\TOVRANE\\AutoFirmaCommandLine.exe"));
    EXPECT_EQ(tZ72Autofirma::RutaEina(), QStringLiteral(QUORVA_EINA_SIGNATURA));
    const QString origen = arrel.file(QStringLiteral("F3.xml"));
    Escriu(origen, kFactura);
    const QString desti = origen + QStringLiteral("_signed.xsig");
    // The scripts receive the invoice as $3 and the destination as $5. In order they fail with a
    // message, succeed without writing, succeed with a file of zero bytes, write something but
    // exit with 3, and die by a signal, where there is no normal exit code to report.
    const struct {
        const char* script;
        const char* motiu;
    } casos[] = {
        {"#!/bin/sh\necho 'sin certificado' >&2\nexit 1\n", "sin certificado"},
        {"#!/bin/sh\nexit 0\n", "no ha escrito el fichero firmado"},
        {"#!/bin/sh\n: > \"$5\"\nexit 0\n", "no ha escrito el fichero firmado"},
        {"#!/bin/sh\necho medio > \"$5\"\nexit 3\n", "(3)"},
        {"#!/bin/sh\nkill -9 $$\n", "terminado con error"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.script);
        Escriu(instal, c.script, true);
        // The installed tool is found as soon as its file exists, though the same call gave the
        // shipped one a moment before, so the answer must not be remembered between calls.
        EXPECT_EQ(tZ72Autofirma::RutaEina(), instal);
        QString error;
        EXPECT_FALSE(tZ72Autofirma::Executa_AutoFirma(origen, desti, QStringLiteral("Bar Uno"), &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.motiu))) << error.toStdString();
        // The third and fourth scripts do write the destination, so here the empty or partial file
        // must have been removed.
        EXPECT_FALSE(QFile::exists(desti));
    }
    // The event loop turns while the tool works: a timer due meanwhile fires before the end.
    Escriu(instal, "#!/bin/sh\nsleep 1\ncp \"$3\" \"$5\"\n", true);
    bool disparat = false;
    // Nothing else in this test runs the event loop, so the flag can only be set from inside
    // Executa_AutoFirma. The script sleeps for a second, which leaves the 100 ms timer ample time.
    QTimer::singleShot(100, [&disparat] { disparat = true; });
    QString error;
    // The script merely copies the unsigned invoice and the call still succeeds: it judges the
    // exit code and the written file, not the signature in it.
    EXPECT_TRUE(tZ72Autofirma::Executa_AutoFirma(origen, desti, QStringLiteral("Bar Uno"), &error)) << error.toStdString();
    EXPECT_TRUE(disparat);
    // Without an installed tool the shipped one signs again.
    QFile::remove(instal);
    EXPECT_EQ(tZ72Autofirma::RutaEina(), QStringLiteral(QUORVA_EINA_SIGNATURA));
    // The destination still holds the unsigned copy from the script, so the verification below
    // passes only if the shipped tool really replaced it.
    ASSERT_TRUE(tZ72Autofirma::Executa_AutoFirma(origen, desti, QStringLiteral("Bar Uno"), &error)) << error.toStdString();
    EXPECT_EQ(Verifica(desti, ca), 0);
}

}  // namespace
