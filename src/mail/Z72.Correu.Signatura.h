#pragma once
// Certificates and the outside signing tool. The certificates are the PEM, DER and PKCS#12 files
// of the install root's certificate folder that are valid now; the tool is the command-line
// signer in the install root, run with an argument list (never through a shell), its aliases
// listed as XML on its standard output and paired with the certificates by name.
#include "Z72.Util.Opcions.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

class tZ72Certificats {
public:
    // One line per certificate valid at parAra: its serial number (two upper-case hexadecimal
    // digits per byte, least significant byte first), the character 1, and its name.
    static QStringList EnumeraCertificats(const QDateTime& parAra = QDateTime::currentDateTime());
    // The folder the certificates are read from ("CERTIFICADOS" under the install root).
    static QString CarpetaCertificats();
    // The name of a line of the list.
    static QString NomDeLinia(const QString& parLinia);
};

class tZ72Autofirma {
public:
    // The signing tool's place: "AutoFirmaCommandLine.exe" in the install root when a tool is
    // installed there; otherwise the tool that ships with the program (EstableixEinaIncorporada),
    // when start-up named one; otherwise that install-root place, where nothing runs.
    static QString RutaEina();
    // The shipped signing tool ("quorva-sign" beside the program), set by start-up; empty clears it.
    static void EstableixEinaIncorporada(const QString& parRuta);
    static QString EinaIncorporada();
    // Whether the tool is there and can be run.
    static bool EinaDisponible();
    // The aliases the tool lists, in its order; empty when it cannot be run or does not answer "ok".
    static QStringList EnumeraLlistaAliases_AutoFirma();
    // Fills "certificado_digital" and "alias_autofirma" unless both hold values already: the only
    // certificate whose alias the tool knows, or the user's choice among them (OnTriaCertificat);
    // both empty when nothing is chosen.
    static void ObteNomCertificat_i_AliasAutoFirma(tZ72Opcions& parOpcions);
    // Signs parOrigen into parDesti with the alias (without one, the tool's own window asks).
    // False with the reason when the tool is missing, fails or writes no signed file. On the
    // application's thread the wait keeps the event loop turning, as the tool may take its time;
    // the tool's standard error, when it wrote one, ends the reason.
    static bool Executa_AutoFirma(const QString& parOrigen, const QString& parDesti, const QString& parAlias,
                                  QString* parError = nullptr);
    // The choice among several certificates (the windows set it): the caption, the question and
    // the names; answers the index chosen, -1 when cancelled. Without it nothing is chosen.
    static std::function<int(const QString& parTitol, const QStringList& parNoms)> OnTriaCertificat;
};
