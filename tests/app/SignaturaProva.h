#pragma once
// Certificates and signatures for the signing journeys: a test CA made with openssl, one PKCS#12
// file of it per alias where the program looks for them, the question of which one signs, and
// xmlsec1's check of a signed file.
#include "UsuariProva.h"

#include <QString>
#include <QStringList>

class QTemporaryDir;

namespace journey {

// The exit code of a program run to its end (-1 when it could not start).
int Executa(const QString& programa, const QStringList& args);
// Whether xmlsec1 runs here; under CI its absence is a failure as well.
bool HiHaXmlsec1();
// A test CA (its PEM file in claus) and one certificate of it per name, each the PKCS#12 file of
// its alias in the certificate folder carpeta; the CA's file, empty on failure.
QString CreaCertificats(const QTemporaryDir& claus, const QString& carpeta, const QStringList& noms);
// xmlsec1's verdict on a signed file against the CA: its exit code, 0 when the signature holds.
int VerificaSignatura(const QString& ca, const QString& signat);
// The next step: the question of which certificate signs; the aliases it offers go to ofertes and
// the user picks the one at tria.
void ExpectCertificat(ScriptedUser& user, int tria, QStringList& ofertes);

}  // namespace journey
