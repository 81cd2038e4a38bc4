#pragma once
#include "Z72.Correu.Adjunts.h"

#include <QByteArray>
#include <QMutex>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>

// The SMTP sender (libcurl) and the MIME message it sends.

// An SMTP account: server ("name" or "name:port"), user, password in clear, sender address.
struct tZ72SMTPCfg {
    QString Host;
    QString Usuari;
    QString Password;
    QString EmailRemitent;
    bool operator==(const tZ72SMTPCfg&) const = default;
};

enum tZ72ResultatEnvio {
    tZ72ResultatEnvio_OK,
    tZ72ResultatEnvio_ErrorIDNoExisteix,
    tZ72ResultatEnvio_Error,
    tZ72ResultatEnvio_ErrorConnexioSMTP,
};

// The medium of a sending.
enum tZ72CorrespondenciaTipusEnviament { teEMail, teFax, teCarta };

// How a connection is protected.
enum class tZ72ConnexioTLS {
    Implicit,           // TLS from the first byte
    STARTTLSObligat,    // plain, then STARTTLS; a server that does not offer it is refused
    STARTTLSSiHiHa,     // plain, then STARTTLS when the server offers it
    SenseTLS,           // plain
};

// The TLS settings of the workstation, set before the first sending: the certificate authorities
// to trust (empty: the system's) and the ports that speak TLS from the first byte (465).
struct tZ72ConfigTLSCorreu {
    QString FitxerCA;
    QList<int> PortsTLSImplicit{465};
};
tZ72ConfigTLSCorreu& ConfigTLSCorreu();

// Server, port and protection of an account. "name:port" gives the port (25 when it is not a
// number), a name alone port 25. An implicit-TLS port (465) speaks TLS at once; otherwise a
// password requires STARTTLS, so that it never crosses a plain connection; without a password
// port 587 uses STARTTLS when offered and the others are plain.
struct tZ72DestiSMTP {
    QString Servidor;
    int Port = 25;
    tZ72ConnexioTLS TLS = tZ72ConnexioTLS::SenseTLS;
};
tZ72DestiSMTP DonaDestiSMTP(const tZ72SMTPCfg& parCfg);

// The content type of a file by the extension of its send name.
QString ContentTypeAdjunt(const QString& parNomEnvio);

// The width in pixels that wraps every HTML body: 80 "A" in Courier New 11 pt, plus 8.
int AmpladaCosHTML();

// Appends an entry to the SMTP log "Z72LOGSMTP.TXT" of the install root, once per "/LOGSMTP" of
// the command line (the program's recorded parameters, else the application's arguments).
void EscriuLogSMTP(const QString& parText);
// Replaces the command line that the log reads (empty: back to the program's).
void SetArgumentsLogSMTP(const QStringList& parArguments);
QString FitxerLogSMTP();

// A message ready to be written as MIME.
struct tZ72MissatgeMIME {
    QString De;
    QStringList Per;
    QString Assumpte;
    QString Organitzacio;
    QString TextPla;
    QString HTML;
    struct Part {
        QString Nom;          // file name
        QString ContentType;
        QString ContentId;    // pictures: without the angle brackets
        QByteArray Dades;
    };
    QList<Part> Imatges;   // inline pictures
    QList<Part> Fitxers;   // file attachments
};
// The message as bytes: alternative (plain, HTML) alone, inside "related" with the pictures,
// inside "mixed" with the files. Text parts in UTF-8, every part base64.
QByteArray EscriuMissatgeMIME(const tZ72MissatgeMIME& parMissatge);

// The addresses of a recipient text: separated by commas, semicolons or blanks, "Name <a@b>" gives a@b.
QStringList AdrecesDestinataris(const QString& parText);

// The message of a rich text: the HTML body (wrapped to AmpladaCosHTML) with every picture as an
// inline JPEG part "Imagen<n>.jpg", content id "Imagen<n>@Q8", and the plain text. Answers the
// number of pictures.
int ConverteixMissatgeRTF(const QByteArray& parRTF, tZ72MissatgeMIME& parMissatge);

// Turns an RTF file into a PDF file (over parDesti). False when it cannot be read or written.
bool ConverteixRTFaPDF(const QString& parOrigen, const QString& parDesti);

// The sender of one account: one libcurl handle whose connection stays open between messages.
class tZ72ProcessadorEnvio {
public:
    explicit tZ72ProcessadorEnvio(const QString& parNomPrograma = QString());
    ~tZ72ProcessadorEnvio();
    tZ72ProcessadorEnvio(const tZ72ProcessadorEnvio&) = delete;
    tZ72ProcessadorEnvio& operator=(const tZ72ProcessadorEnvio&) = delete;

    // Sends one message. Connection failures (three attempts where the server cannot be reached)
    // give ErrorConnexioSMTP; a refused message, a missing attachment file or one without a send
    // name give Error. parMotiu receives the reason of a failure.
    tZ72ResultatEnvio PeticioEnvio(const tZ72SMTPCfg& parConfigSMTP, const QString& parAsunto,
                                   const QByteArray& parMissatge, const tZ72LlistaAdjunts* parAdjunts,
                                   tZ72CorrespondenciaTipusEnviament parDesti, const QString& parEMailFax,
                                   QString* parMotiu = nullptr);
    // Closes the connection (QUIT).
    void DesConnecta();
    // Called from another thread: the transfer running now is abandoned at once (its socket is
    // shut down, which also ends a wait for the server's answer).
    void Atura();
    // A stop flag of the owner, read like Atura's.
    void SetSenyalAtura(const std::atomic<bool>* parSenyal) { fAturaExtern = parSenyal; }
    bool Aturat() const { return fAtura || (fAturaExtern && *fAturaExtern); }
    // Connect time-out in milliseconds (3500).
    int fTempsConnexioMs = 3500;

private:
    void* fCurl = nullptr;  // CURL*
    QString fNomPrograma;
    std::atomic<bool> fAtura{false};
    const std::atomic<bool>* fAturaExtern = nullptr;

public:
    // The socket of the connection (-1 none), kept by libcurl's socket callbacks.
    QMutex fMutexSocol;
    int fSocol = -1;
};
