#pragma once
// Test installers: Ed25519 key pairs written as PEM, small scripts that write a marker file
// and carry the installer trailer, and their detached signatures.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace instaladorsprova {

// A new Ed25519 key pair; the public key written to parPublica (PEM). Answers the private key (PEM).
QByteArray CreaClaus(const QString& parPublica);
// The signature of data with a private key (PEM).
QByteArray Signa(const QByteArray& parPrivada, const QByteArray& parDades);
// A shell script that writes its arguments to parMarca, with a trailer dated parData when valid.
QByteArray ScriptInstalador(const QString& parMarca, const QDateTime& parData = {});
// Writes an installer (mode 0700) and, when parPrivada is not empty, its ".sig".
void EscriuInstalador(const QString& parPath, const QByteArray& parContingut, const QByteArray& parPrivada);

}  // namespace instaladorsprova
