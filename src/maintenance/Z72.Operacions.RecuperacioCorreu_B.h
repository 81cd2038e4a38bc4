#pragma once
// The mailbox restore without windows: which server, port and protocol the user's account
// means and how the link is protected, how a backup mail's subject is read into a list row,
// subjects decoded from their header form, and attachments saved under names of our own in a
// folder only the user can read.
#include "Z72.Defs.Tipus.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <memory>

// Where the account's mail is read. Ports 995 (POP3) and 993 (IMAP4) speak TLS from the start;
// every other port must switch to TLS (STARTTLS) before the password is sent, and a server that
// does not offer it is refused.
struct tZ72ServidorCorreu {
    QString Host;
    int Port = 110;
    bool IMAP = false;
    bool TLSImplicit = false;
    // The URL of the mailbox for the mail library ("pop3s://host:995", "imap://host:143/INBOX").
    QString Url() const;
};
// The account's server text ("host" or "host:port"): IMAP4 when it holds "imap" in any case.
tZ72ServidorCorreu DonaServidorCorreu(const QString& parServidor);

// Whether the restore starts right after the download: the server names one of the hosts of
// the setting "ServidoresRecuperacionDirecta" (section "Copias" of "COPIAS.INI", separated by
// ";" or ","; empty by default).
bool EsServidorRecuperacioDirecta(const QString& parServidor);

// A header value decoded (RFC 2047 encoded words, "B" and "Q", in any character set Qt knows).
QString DecodificaCapcalera(const QString& parValor);

// One listed message.
struct tZ72MissatgeCorreu {
    QString Programa;   // column 0
    QString Contingut;  // column 1
    QString Exercici;   // column 2
    QString Remitent;
    QDate Data;
    QTime Hora;
    QString NumMissatge;
    QString Marca;
    tZ72TipusCopiaSeguretat Tipus = tcsCopiaSeguretat;
    // This program may restore or delete it.
    bool Propi = false;
};

// Reads a subject into a row of a window of parTipusFinestra (0, 5 or 6); false when that
// window does not list it. parTextos is the program text of the texts row (3380).
bool LlegeixAssumpteCorreu(const QString& parAssumpte, tZ72TipusCopiaSeguretat parTipusFinestra,
                           const QString& parPrograma, const QString& parModul, const QString& parTextos,
                           tZ72MissatgeCorreu& parMissatge);

// A folder of the user's own (readable by the owner only) for attachments; empty on failure.
QString CreaCarpetaAnnexos();
// Saves one attachment in the folder under a generated name; the sender's name only lends its
// extension when it is a plain one. An existing file is never replaced. The path, or empty.
QString DesaAnnex(const QString& parCarpeta, const QString& parNomRemitent, const QByteArray& parDades);

// One part of a message as read: its file name (attachments), its type and its decoded bytes.
struct tZ72PartCorreu {
    QString NomFitxer;
    QString Tipus;  // lower case, "text/plain"
    QByteArray Dades;
    bool Annex = false;
};
// A whole message read from its text: sender, subject (decoded), date and its parts (nested
// multiparts flattened; base64 and quoted-printable decoded).
struct tZ72MissatgeLlegit {
    QString Remitent;
    QString Assumpte;
    QDateTime Moment;
    QList<tZ72PartCorreu> Parts;
    // The body as plain text (text/plain parts; HTML only as its text).
    QString TextPla() const;
};
tZ72MissatgeLlegit LlegeixMissatgeCorreu(const QByteArray& parText);
// The first address of a From header ("Ana <ana@x.es>" gives "ana@x.es").
QString AdrecaRemitent(const QString& parFrom);

// The user's mailbox over POP3 or IMAP4 (libcurl). The certificate and the host name are always
// checked; the password is sent only over TLS. Reading keeps one connection for the calls that
// follow (a list of thousands of headers logs in once); deleting closes it and works on a
// connection of its own, which ends at once so that a POP3 server deletes at its QUIT.
class tZ72BustiaCorreu {
public:
    tZ72ServidorCorreu Servidor;
    QString Compte;
    QString Clau;
    // Certificates to trust besides the system's (tests); empty: the system's.
    QString FitxerCA;
    int TimeoutMs = 3500;
    // Why the last call failed; LoginRefusat when the server refused the account.
    QString Error;
    bool LoginRefusat = false;

    // The number of messages (0 also for an empty mailbox); -1 on failure.
    int Compta();
    bool Capcalera(int parNumero, QByteArray& parText);
    bool Missatge(int parNumero, QByteArray& parText);
    // Deletes messages on the server (their numbers, deleted from the last to the first); false
    // when any failed, and parFallats names them.
    bool Esborra(const QList<int>& parNumeros, QList<int>& parFallats);
    // Ends the kept connection (the next call makes a new one).
    void Tanca() { fConnexio.reset(); }

private:
    bool Executa(const QString& parUrl, const QString& parOrdre, bool parSenseCos, QByteArray& parSortida,
                 bool parReutilitza = true);
    // The kept connection's handle (shared by copies of this object).
    std::shared_ptr<void> fConnexio;
};
