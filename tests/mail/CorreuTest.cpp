// Mail-subject markers and the archive header byte; certificates of the install root and the
// outside signing tool, played by a shell script that signs with openssl.
#include "TestSupport.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Correu.Signatura.h"
#include "Z72.Util.Exception.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testsupport::RunProgram;
using testsupport::TempInstallRoot;

namespace {

QByteArray Llegeix(const QString& f)
{
    QFile x(f);
    return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray();
}

void Escriu(const QString& f, const QByteArray& dades, bool executable = false)
{
    QFile x(f);
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    x.write(dades);
    x.close();
    if (executable)
        x.setPermissions(x.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
}

// A self-signed certificate with its key, valid for parDies days from now, as PEM files.
void Certificat(const QString& parCarpeta, const QString& parNom, int parDies)
{
    int codi = -1;
    RunProgram(QStringLiteral("openssl"),
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), parCarpeta + QStringLiteral("/") + parNom + QStringLiteral(".key"),
                QStringLiteral("-out"), parCarpeta + QStringLiteral("/") + parNom + QStringLiteral(".pem"),
                QStringLiteral("-subj"), QStringLiteral("/CN=") + parNom, QStringLiteral("-days"), QString::number(parDies)},
               &codi);
    ASSERT_EQ(codi, 0) << parNom.toStdString();
}

// The tool: lists the aliases it is given, signs with the key of the alias's name, and logs
// every argument it got, one per line.
const char* const kEina = R"(#!/bin/sh
for a in "$@"; do printf '%s\n' "$a" >> "$(dirname "$0")/eina.log"; done
printf -- '--\n' >> "$(dirname "$0")/eina.log"
case "$1" in
listaliases)
  printf '<?xml version="1.0"?><afirma><result>ok</result><response>'
  printf '%s' "$ALIAS_EINA"
  printf '</response></afirma>\n' ;;
sign)
  [ "$2" = "-gui" ] && exit 0
  [ -f "$(dirname "$0")/CERTIFICADOS/${11}.key" ] || exit 4
  openssl dgst -sha256 -sign "$(dirname "$0")/CERTIFICADOS/${11}.key" -out "$5" "$3" ;;
*) exit 2 ;;
esac
)";

}  // namespace

TEST(MarquesCorreu, SubjectMarkersByKind)
{
    const struct {
        int tipus;
        const char* marca;
    } casos[] = {{0, "@@@40@"}, {1, "@I@40@"}, {2, "@T@40@"}, {3, "@D@40@"}, {4, "@U@40@"},
                 {5, "@C@40@"}, {6, "@O@40@"}, {7, "@@@40@"}, {-1, "@@@40@"}};
    for (const auto& c : casos) {
        EXPECT_EQ(DonaMarcaAssumpteCorreu(c.tipus), QLatin1String(c.marca)) << c.tipus;
        EXPECT_EQ(DonaMarcaAssumpteCorreu(c.tipus).size(), 6);
    }
}

TEST(MarquesCorreu, AZipInvalidatedAndRestoredIsTheSameArchive)
{
    QTemporaryDir dir;
    Escriu(dir.filePath(QStringLiteral("dades.txt")), QByteArray(5000, 'x') + "fin");
    int codi = -1;
    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    RunProgram(QStringLiteral("zip"), {QStringLiteral("-j"), QStringLiteral("-q"), zip, dir.filePath(QStringLiteral("dades.txt"))}, &codi);
    ASSERT_EQ(codi, 0);
    const QByteArray original = Llegeix(zip);
    ASSERT_EQ(original.left(1), "P");
    InvalidaCapcaleraFitxer(zip);
    const QByteArray invalidat = Llegeix(zip);
    EXPECT_EQ(invalidat.size(), original.size());
    EXPECT_EQ(invalidat.at(0), '\0');
    EXPECT_EQ(invalidat.mid(1), original.mid(1));
    RunProgram(QStringLiteral("unzip"), {QStringLiteral("-tq"), zip}, &codi);
    EXPECT_NE(codi, 0);
    RecuperaCapcaleraZip(zip);
    EXPECT_EQ(Llegeix(zip), original);
    RunProgram(QStringLiteral("unzip"), {QStringLiteral("-tq"), zip}, &codi);
    EXPECT_EQ(codi, 0);
    // A file that is not there is an error, and nothing is created.
    const QString falta = dir.filePath(QStringLiteral("no.zip"));
    EXPECT_THROW(InvalidaCapcaleraFitxer(falta), Exception);
    EXPECT_THROW(RecuperaCapcaleraZip(falta), Exception);
    EXPECT_FALSE(QFile::exists(falta));
}

TEST(SignaturaCorreu, CertificatesValidNowAndTheirSerials)
{
    TempInstallRoot arrel;
    const QString carpeta = tZ72Certificats::CarpetaCertificats();
    ASSERT_TRUE(QDir().mkpath(carpeta));
    EXPECT_TRUE(tZ72Certificats::EnumeraCertificats().isEmpty());
    Certificat(carpeta, QStringLiteral("Bar Uno"), 30);
    Certificat(carpeta, QStringLiteral("Cafe Dos"), 400);
    Escriu(carpeta + QStringLiteral("/roto.pem"), "-----BEGIN CERTIFICATE-----\nno\n-----END CERTIFICATE-----\n");
    const QStringList ara = tZ72Certificats::EnumeraCertificats();
    ASSERT_EQ(ara.size(), 2);
    EXPECT_EQ(tZ72Certificats::NomDeLinia(ara[0]), QStringLiteral("Bar Uno"));
    EXPECT_EQ(tZ72Certificats::NomDeLinia(ara[1]), QStringLiteral("Cafe Dos"));
    // The serial as openssl prints it, with its bytes in the other order.
    int codi = -1;
    const QString serie = RunProgram(QStringLiteral("openssl"),
                                     {QStringLiteral("x509"), QStringLiteral("-in"), carpeta + QStringLiteral("/Bar Uno.pem"),
                                      QStringLiteral("-noout"), QStringLiteral("-serial")},
                                     &codi)
                              .trimmed()
                              .section(u'=', 1);
    ASSERT_EQ(codi, 0);
    QString girada;
    for (qsizetype i = serie.size() - 2; i >= 0; i -= 2)
        girada += serie.mid(i, 2);
    EXPECT_EQ(ara[0].section(QChar(1), 0, 0), girada.toUpper());
    // Validity: a month on, the first has ended; a day back, neither had begun.
    const QStringList mes = tZ72Certificats::EnumeraCertificats(QDateTime::currentDateTime().addDays(60));
    ASSERT_EQ(mes.size(), 1);
    EXPECT_EQ(tZ72Certificats::NomDeLinia(mes[0]), QStringLiteral("Cafe Dos"));
    EXPECT_TRUE(tZ72Certificats::EnumeraCertificats(QDateTime::currentDateTime().addDays(-2)).isEmpty());
}

TEST(SignaturaCorreu, TheToolSignsWithTheChosenCertificateAndFailuresAreReported)
{
    TempInstallRoot arrel;
    const QString carpeta = tZ72Certificats::CarpetaCertificats();
    ASSERT_TRUE(QDir().mkpath(carpeta));
    Certificat(carpeta, QStringLiteral("Bar Uno"), 30);
    Certificat(carpeta, QStringLiteral("Cafe Dos"), 30);
    const QString log = arrel.file(QStringLiteral("eina.log"));
    const auto crides = [&log] { return QString::fromUtf8(Llegeix(log)).count(QStringLiteral("--\n")); };

    // No tool: nothing chosen, nothing signed, and the reason given.
    tZ72Opcions o;
    tZ72Autofirma::ObteNomCertificat_i_AliasAutoFirma(o);
    EXPECT_TRUE(o.fBuscaValorOpcio(QStringLiteral("alias_autofirma")).toString().isEmpty());
    QString error;
    EXPECT_FALSE(tZ72Autofirma::Executa_AutoFirma(arrel.file(QStringLiteral("a.xml")), arrel.file(QStringLiteral("b")), QStringLiteral("x"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("No está instalado"))) << error.toStdString();

    Escriu(tZ72Autofirma::RutaEina(), kEina, true);
    // Aliases that name no certificate: nothing is chosen, nobody is asked.
    QStringList preguntats;
    int resposta = 0;
    tZ72Autofirma::OnTriaCertificat = [&](const QString&, const QStringList& noms) {
        preguntats = noms;
        return resposta;
    };
    qputenv("ALIAS_EINA", "<alias>Cafe</alias><alias>Bar</alias>");
    EXPECT_EQ(tZ72Autofirma::EnumeraLlistaAliases_AutoFirma(), (QStringList{QStringLiteral("Cafe"), QStringLiteral("Bar")}));
    tZ72Autofirma::ObteNomCertificat_i_AliasAutoFirma(o);
    EXPECT_TRUE(o.fBuscaValorOpcio(QStringLiteral("certificado_digital")).toString().isEmpty());
    EXPECT_TRUE(preguntats.isEmpty());
    // An answer other than "ok" lists no alias.
    qputenv("ALIAS_EINA", "<alias>Bar Uno</alias></response><result>ko</result><response>");
    EXPECT_TRUE(tZ72Autofirma::EnumeraLlistaAliases_AutoFirma().isEmpty());

    // One certificate the tool knows: taken without asking; with the flag file, asked even so.
    qputenv("ALIAS_EINA", "<alias>Otro</alias><alias>Bar Uno</alias>");
    tZ72Opcions una;
    tZ72Autofirma::ObteNomCertificat_i_AliasAutoFirma(una);
    EXPECT_TRUE(preguntats.isEmpty());
    EXPECT_EQ(una.fBuscaValorOpcio(QStringLiteral("alias_autofirma")).toString(), QStringLiteral("Bar Uno"));
    Escriu(arrel.file(QStringLiteral("AUTOFIRMA_MOSTRARCERTIFICADOS.TXT")), "");
    tZ72Opcions ambMarca;
    tZ72Autofirma::ObteNomCertificat_i_AliasAutoFirma(ambMarca);
    EXPECT_EQ(preguntats, QStringList{QStringLiteral("Bar Uno")});
    EXPECT_EQ(ambMarca.fBuscaValorOpcio(QStringLiteral("certificado_digital")).toString(), QStringLiteral("Bar Uno"));
    QFile::remove(arrel.file(QStringLiteral("AUTOFIRMA_MOSTRARCERTIFICADOS.TXT")));

    // Two certificates, the aliases in another order and a blank one: paired by name.
    qputenv("ALIAS_EINA", "<alias>Cafe Dos</alias><alias> </alias><alias>Bar Uno</alias>");
    EXPECT_EQ(tZ72Autofirma::EnumeraLlistaAliases_AutoFirma(), (QStringList{QStringLiteral("Cafe Dos"), QStringLiteral("Bar Uno")}));
    resposta = 1;
    tZ72Autofirma::ObteNomCertificat_i_AliasAutoFirma(o);
    EXPECT_EQ(preguntats, (QStringList{QStringLiteral("Bar Uno"), QStringLiteral("Cafe Dos")}));
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("certificado_digital")).toString(), QStringLiteral("Cafe Dos"));
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("alias_autofirma")).toString(), QStringLiteral("Cafe Dos"));
    // Options that hold both values already: the tool is not asked again.
    const int abans = crides();
    tZ72Autofirma::ObteNomCertificat_i_AliasAutoFirma(o);
    EXPECT_EQ(crides(), abans);
    // Cancelled: both empty.
    tZ72Opcions cancel;
    resposta = -1;
    tZ72Autofirma::ObteNomCertificat_i_AliasAutoFirma(cancel);
    EXPECT_TRUE(cancel.fBuscaValorOpcio(QStringLiteral("certificado_digital")).toString().isEmpty());
    tZ72Autofirma::OnTriaCertificat = nullptr;

    // Signing a file whose name a shell would expand: taken as it is, the signature verifies.
    const QString origen = arrel.file(QStringLiteral("factura $(touch PWNED) `id`.xml"));
    Escriu(origen, "<Facturae>1</Facturae>");
    const QString desti = origen + QStringLiteral("_signed.xsig");
    ASSERT_TRUE(tZ72Autofirma::Executa_AutoFirma(origen, desti, QStringLiteral("Cafe Dos"), &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(arrel.file(QStringLiteral("PWNED"))));
    int codi = -1;
    RunProgram(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-in"), carpeta + QStringLiteral("/Cafe Dos.pem"),
                                           QStringLiteral("-pubkey"), QStringLiteral("-noout"), QStringLiteral("-out"),
                                           arrel.file(QStringLiteral("pub.pem"))},
               &codi);
    ASSERT_EQ(codi, 0);
    const QString verificat = RunProgram(QStringLiteral("openssl"),
                                         {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-verify"),
                                          arrel.file(QStringLiteral("pub.pem")), QStringLiteral("-signature"), desti, origen},
                                         &codi);
    EXPECT_EQ(codi, 0) << verificat.toStdString();
    // An alias the tool cannot sign with: the failure is reported and no old signed file remains.
    EXPECT_FALSE(tZ72Autofirma::Executa_AutoFirma(origen, desti, QStringLiteral("Nadie"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("error"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(desti));
    // Without an alias the tool's own window asks: only the source file is passed.
    QFile::remove(log);
    EXPECT_TRUE(tZ72Autofirma::Executa_AutoFirma(origen, desti, QStringLiteral("  "), &error)) << error.toStdString();
    EXPECT_EQ(QString::fromUtf8(Llegeix(log)), QStringLiteral("sign\n-gui\n-i\n") + origen + QStringLiteral("\n--\n"));
}
