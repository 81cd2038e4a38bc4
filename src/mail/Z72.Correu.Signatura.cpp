#include "Z72.Correu.Signatura.h"

#include "Z72.Util.Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <QSslKey>
#include <QThread>
#include <QXmlStreamReader>

std::function<int(const QString&, const QStringList&)> tZ72Autofirma::OnTriaCertificat;

namespace {

QString NomCertificat(const QSslCertificate& c)
{
    for (const auto atribut : {QSslCertificate::CommonName, QSslCertificate::Organization})
        if (const QStringList n = c.subjectInfo(atribut); !n.isEmpty() && !n.first().trimmed().isEmpty())
            return n.first().trimmed();
    return c.subjectDisplayName().trimmed();
}

// The serial number as the system store keeps it: its bytes from the least significant one.
QString SerieCertificat(const QSslCertificate& c)
{
    QStringList bytes = QString::fromLatin1(c.serialNumber()).split(u':', Qt::SkipEmptyParts);
    if (bytes.size() == 1 && bytes.first().size() > 2) {  // written without separators
        const QString t = bytes.first();
        bytes.clear();
        for (qsizetype i = t.size() % 2 ? -1 : 0; i < t.size(); i += 2)
            bytes << (i < 0 ? QStringLiteral("0") + t.left(1) : t.mid(i, 2));
    }
    QString r;
    for (auto it = bytes.crbegin(); it != bytes.crend(); ++it)
        r += it->rightJustified(2, u'0').toUpper();
    return r;
}

QList<QSslCertificate> CertificatsDeFitxer(const QString& parFitxer)
{
    const QString ext = QFileInfo(parFitxer).suffix().toLower();
    QFile f(parFitxer);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024)
        return {};
    if (ext == QLatin1String("p12") || ext == QLatin1String("pfx")) {
        // Only a container without a password can be read here; the tool keeps its own access.
        QSslKey clau;
        QSslCertificate cert;
        if (QSslCertificate::importPkcs12(&f, &clau, &cert, nullptr, QByteArray()))
            return {cert};
        return {};
    }
    const QByteArray dades = f.readAll();
    QList<QSslCertificate> r = QSslCertificate::fromData(dades, QSsl::Pem);
    if (r.isEmpty())
        r = QSslCertificate::fromData(dades, QSsl::Der);
    return r;
}

}  // namespace

QString tZ72Certificats::CarpetaCertificats()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\CERTIFICADOS"));
}

QString tZ72Certificats::NomDeLinia(const QString& parLinia)
{
    return parLinia.section(QChar(1), 1);
}

QStringList tZ72Certificats::EnumeraCertificats(const QDateTime& parAra)
{
    QStringList r;
    const QDir dir(CarpetaCertificats());
    const QStringList fitxers = dir.entryList({QStringLiteral("*.pem"), QStringLiteral("*.crt"), QStringLiteral("*.cer"),
                                               QStringLiteral("*.der"), QStringLiteral("*.p12"), QStringLiteral("*.pfx")},
                                              QDir::Files, QDir::Name);
    for (const QString& nom : fitxers)
        for (const QSslCertificate& c : CertificatsDeFitxer(dir.filePath(nom))) {
            // Only certificates valid now: begun and not ended.
            if (c.isNull() || c.effectiveDate() > parAra || c.expiryDate() < parAra)
                continue;
            const QString linia = SerieCertificat(c) + QChar(1) + NomCertificat(c);
            if (!r.contains(linia))
                r << linia;
        }
    return r;
}

namespace {
QMutex gEinaMutex;
QString gEinaIncorporada;

// The tool runs in the install root and is told which one it is, so that a stand-in finds the
// same certificate folder as the program.
void PreparaProcesEina(QProcess& parP, const QStringList& parArgs)
{
    parP.setProgram(tZ72Autofirma::RutaEina());
    parP.setArguments(parArgs);
    parP.setWorkingDirectory(InstallRoot());
    QProcessEnvironment entorn = QProcessEnvironment::systemEnvironment();
    entorn.insert(QStringLiteral("TOVRANE_HOME"), InstallRoot());
    parP.setProcessEnvironment(entorn);
}
}  // namespace

void tZ72Autofirma::EstableixEinaIncorporada(const QString& parRuta)
{
    QMutexLocker bloqueig(&gEinaMutex);
    gEinaIncorporada = parRuta;
}

QString tZ72Autofirma::EinaIncorporada()
{
    QMutexLocker bloqueig(&gEinaMutex);
    return gEinaIncorporada;
}

QString tZ72Autofirma::RutaEina()
{
    const QString instal = LocalPath(QStringLiteral("C:\\TOVRANE\\AutoFirmaCommandLine.exe"));
    if (QFileInfo::exists(instal))
        return instal;
    const QString incorporada = EinaIncorporada();
    return incorporada.isEmpty() ? instal : incorporada;
}

bool tZ72Autofirma::EinaDisponible()
{
    const QFileInfo f(RutaEina());
    return f.isFile() && f.isExecutable();
}

QStringList tZ72Autofirma::EnumeraLlistaAliases_AutoFirma()
{
    if (!EinaDisponible())
        return {};
    QProcess p;
    PreparaProcesEina(p, {QStringLiteral("listaliases"), QStringLiteral("-store"), QStringLiteral("windows"), QStringLiteral("-xml")});
    p.start();
    if (!p.waitForFinished(60'000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    // <afirma><result>ok</result><response><alias>…</alias>…</response></afirma>; a document
    // type declaration is refused.
    QXmlStreamReader x(p.readAllStandardOutput().left(4 * 1024 * 1024));
    QStringList r;
    bool ok = false, dinsResposta = false;
    QStringList cami;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::DTD)
            return {};
        if (t == QXmlStreamReader::StartElement) {
            cami << x.name().toString();
            if (cami == QStringList{QStringLiteral("afirma"), QStringLiteral("result")}) {
                ok = x.readElementText().trimmed() == QLatin1String("ok");
                cami.removeLast();
            } else if (cami == QStringList{QStringLiteral("afirma"), QStringLiteral("response")}) {
                dinsResposta = true;
            } else if (dinsResposta && cami.size() == 3 && cami.last() == QLatin1String("alias")) {
                const QString a = x.readElementText().trimmed();
                if (!a.isEmpty())
                    r << a;
                cami.removeLast();
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (!cami.isEmpty())
                cami.removeLast();
            if (cami.size() < 2)
                dinsResposta = false;
        }
    }
    return ok ? r : QStringList();
}

void tZ72Autofirma::ObteNomCertificat_i_AliasAutoFirma(tZ72Opcions& parOpcions)
{
    const QString nomActual = parOpcions.fBuscaValorOpcio(QStringLiteral("certificado_digital")).toString().trimmed();
    const QString aliasActual = parOpcions.fBuscaValorOpcio(QStringLiteral("alias_autofirma")).toString().trimmed();
    if (!nomActual.isEmpty() && !aliasActual.isEmpty())
        return;
    QString nom, alias;
    const QStringList certificats = tZ72Certificats::EnumeraCertificats();
    if (!certificats.isEmpty()) {
        // Each certificate with the alias of its own name; certificates the tool does not know
        // cannot sign and are not offered.
        const QStringList aliases = EnumeraLlistaAliases_AutoFirma();
        QStringList noms, parella;
        for (const QString& c : certificats) {
            const QString n = tZ72Certificats::NomDeLinia(c);
            for (const QString& a : aliases)
                if (a.compare(n, Qt::CaseInsensitive) == 0 && !noms.contains(n)) {
                    noms << n;
                    parella << a;
                }
        }
        const bool mostra = QFile::exists(LocalPath(QStringLiteral("C:\\TOVRANE\\AUTOFIRMA_MOSTRARCERTIFICADOS.TXT")));
        if (noms.size() == 1 && !mostra) {
            nom = noms.first();
            alias = parella.first();
        } else if (!noms.isEmpty() && OnTriaCertificat) {
            const int i = OnTriaCertificat(QStringLiteral("Certificado digital"), noms);
            if (i >= 0 && i < noms.size()) {
                nom = noms.at(i);
                alias = parella.at(i);
            }
        }
    }
    parOpcions.fPosaValorOpcio(QStringLiteral("certificado_digital"), nom);
    parOpcions.fPosaValorOpcio(QStringLiteral("alias_autofirma"), alias);
}

namespace {
// Waits for the tool. On the application's thread a local event loop turns meanwhile (windows
// repaint, timers run) and ends with the tool or with the application's closing; elsewhere the
// wait simply blocks. No application-wide state is swapped for the wait, so none is left behind.
void EsperaEina(QProcess& parP)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        parP.waitForFinished(-1);
        return;
    }
    if (parP.state() == QProcess::NotRunning)
        return;
    QEventLoop bucle;
    QObject::connect(&parP, &QProcess::finished, &bucle, &QEventLoop::quit);
    QObject::connect(&parP, &QProcess::errorOccurred, &bucle, [&bucle, &parP] {
        if (parP.state() == QProcess::NotRunning)
            bucle.quit();
    });
    QObject::connect(app, &QCoreApplication::aboutToQuit, &bucle, &QEventLoop::quit);
    if (parP.state() != QProcess::NotRunning)
        bucle.exec();
}
}  // namespace

bool tZ72Autofirma::Executa_AutoFirma(const QString& parOrigen, const QString& parDesti, const QString& parAlias,
                                     QString* parError)
{
    const auto falla = [parError](const QString& m) {
        if (parError)
            *parError = m;
        return false;
    };
    if (!EinaDisponible())
        return falla(QStringLiteral("No está instalado el programa de firma (%1).").arg(RutaEina()));
    QStringList args{QStringLiteral("sign")};
    const bool ambAlias = !parAlias.trimmed().isEmpty();
    if (ambAlias)
        args << QStringLiteral("-i") << parOrigen << QStringLiteral("-o") << parDesti << QStringLiteral("-format")
             << QStringLiteral("facturae") << QStringLiteral("-store") << QStringLiteral("windows") << QStringLiteral("-alias")
             << parAlias.trimmed();
    else
        args << QStringLiteral("-gui") << QStringLiteral("-i") << parOrigen;
    if (ambAlias)
        QFile::remove(parDesti);  // a signed file left from before never passes for this one
    QProcess p;
    PreparaProcesEina(p, args);
    p.start();
    if (!p.waitForStarted(30'000))
        return falla(QStringLiteral("No se ha podido ejecutar el programa de firma: %1").arg(p.errorString()));
    EsperaEina(p);
    // The tool's own words, its first lines, end the reason of a failure.
    const QString motiu = QString::fromLocal8Bit(p.readAllStandardError().left(2000)).trimmed();
    const auto ambMotiu = [&motiu](const QString& m) { return motiu.isEmpty() ? m : m + u' ' + motiu; };
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        if (ambAlias)
            QFile::remove(parDesti);
        return falla(QStringLiteral("El programa de firma no ha terminado: la aplicación se está cerrando."));
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (ambAlias)
            QFile::remove(parDesti);  // whatever a failed run left is no signed copy
        return falla(ambMotiu(QStringLiteral("El programa de firma ha terminado con error (%1).")
                                  .arg(p.exitStatus() == QProcess::NormalExit ? QString::number(p.exitCode()) : p.errorString())));
    }
    if (ambAlias && (!QFileInfo(parDesti).isFile() || QFileInfo(parDesti).size() == 0)) {
        QFile::remove(parDesti);  // an empty file is no signed copy either
        return falla(ambMotiu(QStringLiteral("El programa de firma no ha escrito el fichero firmado %1.").arg(parDesti)));
    }
    return true;
}
