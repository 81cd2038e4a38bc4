// quorva-sign: the signing tool that ships with the program, speaking the command line the
// program uses for its outside signer:
//   quorva-sign sign -i IN -o OUT -format facturae -store STORE -alias ALIAS
//   quorva-sign listaliases -store STORE -xml
// "sign" wraps a Facturae file in an enveloped XAdES-EPES signature (signing time, signing
// certificate, the Facturae signature policy) and has xmlsec1 compute it; "listaliases" answers
// <afirma><result>ok</result><response><alias>…</alias>…</response></afirma> on standard output.
//
// Certificates: the store is the install root's certificate folder, "CERTIFICADOS" under
// $TOVRANE_HOME (else ~/TOVRANE), whatever name -store gives. Each alias is one PKCS#12 file
// without a password there, "<alias>.p12" or "<alias>.pfx"; the alias is the file's name
// without its extension. An alias that is not a plain file name is unknown.
//
// Failures (a missing or unreadable input, an input that is not a Facturae document, an unknown
// alias, a certificate that cannot be read, xmlsec1 missing or failing) print one line on
// standard error and end with a non-zero exit; the output file is then neither written nor left.
#include "Z72.Util.Paths.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

namespace {

// Exit codes.
constexpr int kOk = 0;
constexpr int kUs = 1;           // wrong command line
constexpr int kEntrada = 2;      // the input file
constexpr int kCertificat = 3;   // alias or certificate
constexpr int kSignatura = 4;    // xmlsec1

// The Facturae signature policy, version 3.1: its identifier, its description and the SHA-1
// digest of the policy document, as the format's signing rules publish them.
const char* const kPoliticaId = "http://www.facturae.es/politica_de_firma_formato_facturae/politica_de_firma_formato_facturae_v3_1.pdf";
const char* const kPoliticaDescripcio = "Pol\xc3\xadtica de Firma FacturaE v3.1";
const char* const kPoliticaDigest = "Ohixl6upD6av8N7pEvDABhEL6hM=";

const char* const kNsDs = "http://www.w3.org/2000/09/xmldsig#";
const char* const kNsXades = "http://uri.etsi.org/01903/v1.3.2#";

int Falla(int parCodi, const QString& parMissatge)
{
    QTextStream(stderr) << "quorva-sign: " << parMissatge << '\n';
    return parCodi;
}

QString CarpetaCertificats()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\CERTIFICADOS"));
}

// An alias names a file of the certificate folder: no folder part, no leading dot.
bool AliasValid(const QString& parAlias)
{
    return !parAlias.trimmed().isEmpty() && !parAlias.contains(u'/') && !parAlias.contains(u'\\')
        && !parAlias.contains(QChar(0)) && !parAlias.startsWith(u'.');
}

QStringList Aliases()
{
    QStringList r;
    const QDir dir(CarpetaCertificats());
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.p12"), QStringLiteral("*.pfx")}, QDir::Files, QDir::Name))
        if (const QString a = f.completeBaseName(); AliasValid(a) && !r.contains(a))
            r << a;
    return r;
}

QString FitxerAlias(const QString& parAlias)
{
    if (!AliasValid(parAlias))
        return {};
    const QDir dir(CarpetaCertificats());
    for (const QString& ext : {QStringLiteral(".p12"), QStringLiteral(".pfx")})
        if (const QString f = dir.filePath(parAlias + ext); QFileInfo(f).isFile())
            return f;
    return {};
}

struct X509Del {
    void operator()(X509* x) const { X509_free(x); }
};
struct ClauDel {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

// What the signed properties say of the signing certificate.
struct DadesCertificat {
    QByteArray digestSha256;  // of its DER form, base64
    QString emissor;          // issuer, RFC 4514 form
    QString serie;            // serial number, decimal
};

bool LlegeixCertificat(const QString& parFitxer, DadesCertificat& parDades, QString& parError)
{
    QFile f(parFitxer);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024) {
        parError = QStringLiteral("no se puede leer el certificado %1").arg(parFitxer);
        return false;
    }
    const QByteArray dades = f.readAll();
    BIO* bio = BIO_new_mem_buf(dades.constData(), int(dades.size()));
    PKCS12* p12 = d2i_PKCS12_bio(bio, nullptr);
    BIO_free(bio);
    if (!p12) {
        parError = QStringLiteral("%1 no es un fichero PKCS#12").arg(parFitxer);
        return false;
    }
    EVP_PKEY* clauCrua = nullptr;
    X509* certCru = nullptr;
    bool llegit = PKCS12_parse(p12, "", &clauCrua, &certCru, nullptr) == 1;
    if (!llegit)
        llegit = PKCS12_parse(p12, nullptr, &clauCrua, &certCru, nullptr) == 1;
    PKCS12_free(p12);
    std::unique_ptr<EVP_PKEY, ClauDel> clau(clauCrua);
    std::unique_ptr<X509, X509Del> cert(certCru);
    if (!llegit || !clau || !cert) {
        parError = QStringLiteral("el certificado %1 no se puede abrir sin contraseña o no tiene clave").arg(parFitxer);
        return false;
    }
    const int mida = i2d_X509(cert.get(), nullptr);
    if (mida <= 0) {
        parError = QStringLiteral("el certificado %1 no es válido").arg(parFitxer);
        return false;
    }
    QByteArray der(mida, '\0');
    auto* p = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(cert.get(), &p);
    parDades.digestSha256 = QCryptographicHash::hash(der, QCryptographicHash::Sha256).toBase64();

    BIO* nom = BIO_new(BIO_s_mem());
    X509_NAME_print_ex(nom, X509_get_issuer_name(cert.get()), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* text = nullptr;
    const long llarg = BIO_get_mem_data(nom, &text);
    parDades.emissor = QString::fromUtf8(text, llarg);
    BIO_free(nom);

    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(cert.get()), nullptr);
    char* dec = bn ? BN_bn2dec(bn) : nullptr;
    parDades.serie = dec ? QString::fromLatin1(dec) : QString();
    OPENSSL_free(dec);
    BN_free(bn);
    if (parDades.serie.isEmpty()) {
        parError = QStringLiteral("el certificado %1 no tiene número de serie").arg(parFitxer);
        return false;
    }
    return true;
}

// Text for the signature, whatever the document's encoding: markup characters and everything
// beyond ASCII as character references.
QByteArray Escapa(const QString& parText)
{
    QByteArray r;
    for (const char32_t c : parText.toUcs4()) {
        if (c == U'&')
            r += "&amp;";
        else if (c == U'<')
            r += "&lt;";
        else if (c == U'>')
            r += "&gt;";
        else if (c == U'"')
            r += "&quot;";
        else if (c < 0x20 || c >= 0x7f)
            r += "&#" + QByteArray::number(uint(c)) + ';';
        else
            r += char(c);
    }
    return r;
}

// The signature template: references to the whole document (enveloped) and to the signed
// properties, the certificate left for xmlsec1 to write, and the XAdES-EPES properties.
QByteArray PlantillaSignatura(const DadesCertificat& parCert, const QDateTime& parHora)
{
    const QByteArray id = "Signature-" + QByteArray::number(QRandomGenerator::global()->bounded(100000000, 999999999));
    const QByteArray ds = kNsDs;
    const QByteArray xades = kNsXades;
    const QByteArray sha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
    QByteArray t;
    t += "<ds:Signature xmlns:ds=\"" + ds + "\" Id=\"" + id + "\">";
    t += "<ds:SignedInfo Id=\"" + id + "-SignedInfo\">";
    t += "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>";
    t += "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>";
    t += "<ds:Reference Id=\"" + id + "-Document\" URI=\"\">";
    t += "<ds:Transforms><ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></ds:Transforms>";
    t += "<ds:DigestMethod Algorithm=\"" + sha256 + "\"/><ds:DigestValue/></ds:Reference>";
    t += "<ds:Reference URI=\"#" + id + "-SignedProperties\" Type=\"http://uri.etsi.org/01903#SignedProperties\">";
    t += "<ds:DigestMethod Algorithm=\"" + sha256 + "\"/><ds:DigestValue/></ds:Reference>";
    t += "</ds:SignedInfo>";
    t += "<ds:SignatureValue Id=\"" + id + "-SignatureValue\"/>";
    t += "<ds:KeyInfo Id=\"" + id + "-KeyInfo\"><ds:X509Data><ds:X509Certificate/></ds:X509Data></ds:KeyInfo>";
    t += "<ds:Object><xades:QualifyingProperties xmlns:xades=\"" + xades + "\" Target=\"#" + id + "\">";
    t += "<xades:SignedProperties Id=\"" + id + "-SignedProperties\"><xades:SignedSignatureProperties>";
    t += "<xades:SigningTime>" + parHora.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toLatin1() + "</xades:SigningTime>";
    t += "<xades:SigningCertificate><xades:Cert><xades:CertDigest>";
    t += "<ds:DigestMethod Algorithm=\"" + sha256 + "\"/><ds:DigestValue>" + parCert.digestSha256 + "</ds:DigestValue>";
    t += "</xades:CertDigest><xades:IssuerSerial>";
    t += "<ds:X509IssuerName>" + Escapa(parCert.emissor) + "</ds:X509IssuerName>";
    t += "<ds:X509SerialNumber>" + parCert.serie.toLatin1() + "</ds:X509SerialNumber>";
    t += "</xades:IssuerSerial></xades:Cert></xades:SigningCertificate>";
    t += "<xades:SignaturePolicyIdentifier><xades:SignaturePolicyId><xades:SigPolicyId>";
    t += "<xades:Identifier>" + QByteArray(kPoliticaId) + "</xades:Identifier>";
    t += "<xades:Description>" + Escapa(QString::fromUtf8(kPoliticaDescripcio)) + "</xades:Description>";
    t += "</xades:SigPolicyId><xades:SigPolicyHash>";
    t += "<ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>";
    t += "<ds:DigestValue>" + QByteArray(kPoliticaDigest) + "</ds:DigestValue>";
    t += "</xades:SigPolicyHash></xades:SignaturePolicyId></xades:SignaturePolicyIdentifier>";
    t += "<xades:SignerRole><xades:ClaimedRoles><xades:ClaimedRole>emisor</xades:ClaimedRole></xades:ClaimedRoles></xades:SignerRole>";
    t += "</xades:SignedSignatureProperties><xades:SignedDataObjectProperties>";
    t += "<xades:DataObjectFormat ObjectReference=\"#" + id + "-Document\">";
    t += "<xades:Description>" + Escapa(QStringLiteral("Factura electrónica")) + "</xades:Description>";
    t += "<xades:MimeType>text/xml</xades:MimeType><xades:Encoding>UTF-8</xades:Encoding></xades:DataObjectFormat>";
    t += "</xades:SignedDataObjectProperties></xades:SignedProperties></xades:QualifyingProperties></ds:Object>";
    t += "</ds:Signature>";
    return t;
}

// Where the signature goes: before the end tag of the root element, which must be a Facturae
// document not signed yet. -1 with the reason otherwise; a document type declaration is refused.
qsizetype PuntInsercio(const QByteArray& parDoc, QString& parError)
{
    QXmlStreamReader x(parDoc);
    QString arrel;
    bool signat = false;
    int nivell = 0;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::DTD) {
            parError = QStringLiteral("el fichero tiene una declaración de tipo de documento");
            return -1;
        }
        if (t == QXmlStreamReader::StartElement) {
            if (nivell == 0)
                arrel = x.qualifiedName().toString();
            if (nivell == 0 && x.name() != QLatin1String("Facturae")) {
                parError = QStringLiteral("el fichero no es una factura Facturae");
                return -1;
            }
            if (nivell == 1 && x.name() == QLatin1String("Signature") && x.namespaceUri() == QLatin1String(kNsDs))
                signat = true;
            ++nivell;
        } else if (t == QXmlStreamReader::EndElement) {
            --nivell;
        }
    }
    if (x.hasError() || arrel.isEmpty()) {
        parError = QStringLiteral("el fichero no es XML bien formado: %1").arg(x.errorString());
        return -1;
    }
    if (signat) {
        parError = QStringLiteral("la factura ya está firmada");
        return -1;
    }
    const QByteArray tancament = "</" + arrel.toUtf8();
    qsizetype i = parDoc.lastIndexOf(tancament);
    if (i < 0) {
        parError = QStringLiteral("la factura no tiene etiqueta de cierre");
        return -1;
    }
    return i;
}

QString Opcio(const QStringList& parArgs, const QString& parNom)
{
    const qsizetype i = parArgs.indexOf(parNom);
    return i >= 0 && i + 1 < parArgs.size() ? parArgs.at(i + 1) : QString();
}

int Signa(const QStringList& parArgs)
{
    if (parArgs.contains(QStringLiteral("-gui")))
        return Falla(kUs, QStringLiteral("esta herramienta no tiene ventana: indique -alias, -o y -store"));
    const QString entrada = Opcio(parArgs, QStringLiteral("-i"));
    const QString sortida = Opcio(parArgs, QStringLiteral("-o"));
    const QString format = Opcio(parArgs, QStringLiteral("-format"));
    const QString alias = Opcio(parArgs, QStringLiteral("-alias"));
    if (entrada.isEmpty() || sortida.isEmpty() || alias.isEmpty() || Opcio(parArgs, QStringLiteral("-store")).isEmpty())
        return Falla(kUs, QStringLiteral("uso: sign -i ENTRADA -o SALIDA -format facturae -store ALMACEN -alias ALIAS"));
    if (format.compare(QLatin1String("facturae"), Qt::CaseInsensitive) != 0)
        return Falla(kUs, QStringLiteral("formato no admitido: %1").arg(format));

    QFile f(entrada);
    if (!QFileInfo(entrada).isFile() || !f.open(QIODevice::ReadOnly))
        return Falla(kEntrada, QStringLiteral("no se puede leer el fichero %1").arg(entrada));
    const QByteArray doc = f.readAll();
    f.close();
    QString error;
    const qsizetype punt = PuntInsercio(doc, error);
    if (punt < 0)
        return Falla(kEntrada, QStringLiteral("%1: %2").arg(entrada, error));

    const QString p12 = FitxerAlias(alias);
    if (p12.isEmpty())
        return Falla(kCertificat, QStringLiteral("alias desconocido: %1").arg(alias));
    DadesCertificat cert;
    if (!LlegeixCertificat(p12, cert, error))
        return Falla(kCertificat, error);

    const QString xmlsec = QStandardPaths::findExecutable(QStringLiteral("xmlsec1"));
    if (xmlsec.isEmpty())
        return Falla(kSignatura, QStringLiteral("no está instalado xmlsec1"));
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return Falla(kSignatura, QStringLiteral("no se puede crear una carpeta temporal"));
    const QString plantilla = tmp.filePath(QStringLiteral("plantilla.xml"));
    const QString signat = tmp.filePath(QStringLiteral("signat.xml"));
    {
        QFile p(plantilla);
        if (!p.open(QIODevice::WriteOnly))
            return Falla(kSignatura, QStringLiteral("no se puede escribir en la carpeta temporal"));
        p.write(doc.left(punt));
        p.write(PlantillaSignatura(cert, QDateTime::currentDateTimeUtc()));
        p.write(doc.mid(punt));
    }
    QProcess x;
    x.setProgram(xmlsec);
    x.setArguments({QStringLiteral("--sign"), QStringLiteral("--pkcs12"), p12, QStringLiteral("--pwd"), QString(),
                    QStringLiteral("--id-attr:Id"), QString::fromLatin1(kNsXades) + QStringLiteral(":SignedProperties"),
                    QStringLiteral("--output"), signat, plantilla});
    x.start();
    if (!x.waitForStarted(30'000))
        return Falla(kSignatura, QStringLiteral("no se puede ejecutar xmlsec1: %1").arg(x.errorString()));
    if (!x.waitForFinished(120'000)) {
        x.kill();
        x.waitForFinished(5000);
        return Falla(kSignatura, QStringLiteral("xmlsec1 no ha terminado"));
    }
    if (x.exitStatus() != QProcess::NormalExit || x.exitCode() != 0) {
        const QString motiu = QString::fromLocal8Bit(x.readAllStandardError()).trimmed().section(u'\n', 0, 2);
        return Falla(kSignatura, QStringLiteral("xmlsec1 ha fallado (%1): %2").arg(x.exitCode()).arg(motiu));
    }
    QFile s(signat);
    if (!s.open(QIODevice::ReadOnly) || s.size() == 0)
        return Falla(kSignatura, QStringLiteral("xmlsec1 no ha escrito la firma"));
    // The signed copy appears whole or not at all.
    QSaveFile desti(sortida);
    if (!desti.open(QIODevice::WriteOnly) || desti.write(s.readAll()) < 0 || !desti.commit())
        return Falla(kSignatura, QStringLiteral("no se puede escribir %1: %2").arg(sortida, desti.errorString()));
    return kOk;
}

int LlistaAliases(const QStringList& parArgs)
{
    if (Opcio(parArgs, QStringLiteral("-store")).isEmpty() || !parArgs.contains(QStringLiteral("-xml")))
        return Falla(kUs, QStringLiteral("uso: listaliases -store ALMACEN -xml"));
    QByteArray r;
    QXmlStreamWriter w(&r);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("afirma"));
    w.writeTextElement(QStringLiteral("result"), QStringLiteral("ok"));
    w.writeStartElement(QStringLiteral("response"));
    for (const QString& a : Aliases())
        w.writeTextElement(QStringLiteral("alias"), a);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return Falla(kUs, QStringLiteral("no se puede escribir la respuesta"));
    out.write(r);
    out.write("\n");
    return kOk;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const QString ordre = args.value(0);
    if (ordre == QLatin1String("sign"))
        return Signa(args.mid(1));
    if (ordre == QLatin1String("listaliases"))
        return LlistaAliases(args.mid(1));
    return Falla(kUs, QStringLiteral("orden desconocida: %1 (sign o listaliases)").arg(ordre));
}
