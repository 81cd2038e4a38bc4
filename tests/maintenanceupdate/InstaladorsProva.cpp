/*
 * Builds signed or unsigned fake installers for tests from three pieces: a key pair, a script body
 * and a detached signature. Keys travel as PEM text, so the private key returned by CreaClaus can
 * go straight into EscriuInstalador, which hands it to Signa. No state is kept between calls.
 */
#include "InstaladorsProva.h"

#include "Z72.Actualitzacio.Instalador.h"
#include "Z72.Operacions.ActualitzacioModuls_B.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace instaladorsprova {

QByteArray CreaClaus(const QString& parPublica)
{
    EVP_PKEY* clau = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                     EVP_PKEY_CTX_free);
    EVP_PKEY_keygen_init(ctx.get());
    EVP_PKEY_keygen(ctx.get(), &clau);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> c(clau, EVP_PKEY_free);
    // Runs a PEM writer against a memory BIO and copies the bytes out before the BIO, which owns
    // them, is freed.
    auto pem = [](auto escriu) {
        std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new(BIO_s_mem()), BIO_free);
        escriu(b.get());
        char* dades = nullptr;
        const long n = BIO_get_mem_data(b.get(), &dades);
        return QByteArray(dades, int(n));
    };
    QFile f(parPublica);
    f.open(QIODevice::WriteOnly);
    f.write(pem([&](BIO* b) { PEM_write_bio_PUBKEY(b, c.get()); }));
    return pem([&](BIO* b) { PEM_write_bio_PrivateKey(b, c.get(), nullptr, nullptr, 0, nullptr, nullptr); });
}

QByteArray Signa(const QByteArray& parPrivada, const QByteArray& parDades)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new_mem_buf(parPrivada.constData(), int(parPrivada.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> c(PEM_read_bio_PrivateKey(b.get(), nullptr, nullptr, nullptr),
                                                          EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 takes no separate digest, so the type stays null and the data is signed in one call;
    // the signature is 64 raw bytes.
    EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, c.get());
    unsigned char sig[64];
    size_t n = sizeof sig;
    EVP_DigestSign(ctx.get(), sig, &n, reinterpret_cast<const unsigned char*>(parDades.constData()), size_t(parDades.size()));
    return QByteArray(reinterpret_cast<const char*>(sig), int(n));
}

QByteArray ScriptInstalador(const QString& parMarca, const QDateTime& parData)
{
    // The exit line stops the shell before it reaches the binary padding and trailer appended
    // below.
    QByteArray s = "#!/bin/sh\necho \"$@\" > '" + parMarca.toUtf8() + "'\nexit 0\n";
    if (parData.isValid()) {
        QByteArray t(kMidaTrailerInstalador, '\0');
        const QByteArray marca(kMarcaInstalador);
        // The mark is stored as a length byte followed by its characters; replacing equal lengths
        // keeps the trailer size unchanged.
        t[0] = char(marca.size());
        t.replace(1, marca.size(), marca);
        const quint32 v = ValorDataHoraDOS(parData);
        // Low byte first: 0x11223344 is stored as 44 33 22 11 at offsets 392 to 395.
        for (int i = 0; i < 4; ++i)
            t[392 + i] = char((v >> (8 * i)) & 0xFF);
        s += QByteArray(100, 'x') + t + QByteArray(50, 'y');
    }
    return s;
}

void EscriuInstalador(const QString& parPath, const QByteArray& parContingut, const QByteArray& parPrivada)
{
    QFile f(parPath);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(parContingut);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A signature left by an earlier call is removed, so an empty key really leaves the installer
    // unsigned.
    QFile::remove(FitxerSignatura(parPath));
    if (!parPrivada.isEmpty()) {
        QFile s(FitxerSignatura(parPath));
        s.open(QIODevice::WriteOnly);
        s.write(Signa(parPrivada, parContingut));
    }
}

}  // namespace instaladorsprova
