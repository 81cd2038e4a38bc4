#include "Z72.Actualitzacio.Instalador.h"

#include "Z72.Operacions.ActualitzacioModuls_B.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

QDateTime tZ72MarcaInstalador::Data() const
{
    return DataHoraDOS(DataDOS);
}

std::optional<tZ72MarcaInstalador> ObreInstaladorAmbMarca(const QString& parPath)
{
    QFile f(parPath);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 mida = f.size();
    const qint64 inici = qMax<qint64>(0, mida - kFinalBuscatInstalador);
    if (!f.seek(inici))
        return std::nullopt;
    const QByteArray cua = f.read(mida - inici);
    const QByteArray marca(kMarcaInstalador);
    const qsizetype pos = cua.indexOf(marca);
    if (pos < 1)
        return std::nullopt;
    const qint64 base = inici + pos - 1;
    if (!f.seek(base))
        return std::nullopt;
    const QByteArray t = f.read(kMidaTrailerInstalador);
    if (t.size() != kMidaTrailerInstalador || quint8(t.at(0)) != marca.size() || t.mid(1, marca.size()) != marca)
        return std::nullopt;
    tZ72MarcaInstalador m;
    m.DataDOS = quint32(quint8(t.at(392))) | quint32(quint8(t.at(393))) << 8 | quint32(quint8(t.at(394))) << 16
                | quint32(quint8(t.at(395))) << 24;
    return m;
}

QString FitxerSignatura(const QString& parInstalador)
{
    return parInstalador + QStringLiteral(".sig");
}

tZ72ResultatSignatura VerificaSignatura(const QByteArray& parDades, const QByteArray& parSignatura,
                                        const QString& parClauPublica)
{
    if (parClauPublica.trimmed().isEmpty())
        return rsSenseClau;
    QFile fc(parClauPublica);
    if (!fc.open(QIODevice::ReadOnly))
        return rsSenseClau;
    const QByteArray pem = fc.readAll();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> clau(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    if (!clau || EVP_PKEY_get_id(clau.get()) != EVP_PKEY_ED25519)
        return rsSenseClau;
    QByteArray signatura = parSignatura;
    if (signatura.size() != 64)
        signatura = QByteArray::fromBase64(parSignatura.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (signatura.size() != 64)
        return rsSenseSignatura;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, clau.get()) != 1)
        return rsSenseClau;
    const int r = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signatura.constData()),
                                   size_t(signatura.size()), reinterpret_cast<const unsigned char*>(parDades.constData()),
                                   size_t(parDades.size()));
    return r == 1 ? rsCorrecta : rsIncorrecta;
}

tZ72ResultatSignatura VerificaSignaturaInstalador(const QString& parInstalador, const QString& parClauPublica)
{
    QFile f(parInstalador);
    if (!f.open(QIODevice::ReadOnly))
        return rsSenseInstalador;
    const QByteArray dades = f.readAll();
    QFile fs(FitxerSignatura(parInstalador));
    // The key first: without one nothing can be checked, whatever lies beside the installer.
    if (parClauPublica.trimmed().isEmpty() || !QFileInfo::exists(parClauPublica))
        return rsSenseClau;
    if (!fs.open(QIODevice::ReadOnly))
        return rsSenseSignatura;
    return VerificaSignatura(dades, fs.read(4096), parClauPublica);
}

QString TextResultatSignatura(tZ72ResultatSignatura parResultat, int parIdioma)
{
    switch (parResultat) {
    case rsCorrecta:
        return {};
    case rsSenseClau:
        return TextActualitzacio("No hay clave pública configurada para comprobar la firma del instalador.",
                                 "No hi ha clau pública configurada per comprovar la signatura de l'instal·lador.",
                                 parIdioma);
    case rsSenseSignatura:
        return TextActualitzacio("El instalador no está firmado.", "L'instal·lador no està signat.", parIdioma);
    case rsIncorrecta:
        return TextActualitzacio("La firma del instalador no es válida.", "La signatura de l'instal·lador no és vàlida.",
                                 parIdioma);
    case rsSenseInstalador:
        return TextActualitzacio("No se puede leer el instalador.", "No es pot llegir l'instal·lador.", parIdioma);
    }
    return {};
}

bool ExecutaInstaladorVerificat(const QString& parInstalador, const QStringList& parArguments,
                                const QString& parClauPublica, tZ72ResultatSignatura* parResultat)
{
    const tZ72ResultatSignatura r = VerificaSignaturaInstalador(parInstalador, parClauPublica);
    if (parResultat)
        *parResultat = r;
    if (r != rsCorrecta)
        return false;
    QFile::setPermissions(parInstalador, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfo info(parInstalador);
    return QProcess::startDetached(info.absoluteFilePath(), parArguments, info.absolutePath());
}
