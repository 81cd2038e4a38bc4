/*
 * Turns an RTF message and its attachments into a MIME mail and delivers it over SMTP with
 * libcurl. PeticioEnvio drives the work: it splits the recipients, loads the files, lets
 * ConverteixMissatgeRTF fill text, HTML and pictures, and has EscriuMissatgeMIME flatten them into
 * one block of bytes that LlegeixCos hands to curl. DonaDestiSMTP derives server, port and TLS
 * mode from the account. The curl handle outlives a successful sending, so the next message can
 * reuse its connection. Another thread may call Atura meanwhile; it meets the transfer through the
 * stop flag and the socket number guarded by fMutexSocol.
 */
#include "Z72.Correu.SMTP.h"

#include "Z72.EditorRTF.Document.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUuid>
#include <curl/curl.h>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

// One configuration for the whole process, returned by reference: a change made through it is seen
// by the next sending, which reads the implicit-TLS ports and the CA file from here.
tZ72ConfigTLSCorreu& ConfigTLSCorreu()
{
    static tZ72ConfigTLSCorreu config;
    return config;
}

// Splits "server:port" and picks the TLS mode. "mail:587" with a password gives port 587 and
// STARTTLSObligat; without a password it gives STARTTLSSiHiHa.
tZ72DestiSMTP DonaDestiSMTP(const tZ72SMTPCfg& parCfg)
{
    tZ72DestiSMTP d;
    const QString host = parCfg.Host.trimmed();
    const qsizetype dosPunts = host.indexOf(u':');
    if (dosPunts >= 0) {
        d.Servidor = host.left(dosPunts);
        bool ok = false;
        const int port = host.mid(dosPunts + 1).trimmed().toInt(&ok);
        // Text that is no number, or one outside 1 to 65535, falls back to 25: "mail:abc" and
        // "mail:70000" both end there.
        d.Port = ok && port > 0 && port < 65536 ? port : 25;
    } else {
        d.Servidor = host;
    }
    // A password of blanks counts as none. PeticioEnvio applies the same test before it gives curl
    // the credentials, and the two must agree, or a login could be tried without mandatory TLS.
    const bool ambClau = !parCfg.Password.trimmed().isEmpty();
    // The order matters: a port listed as implicit TLS wins over everything, then a password
    // forces STARTTLS so that it does not travel in the clear, and only accounts without a
    // password may end up unencrypted.
    if (ConfigTLSCorreu().PortsTLSImplicit.contains(d.Port))
        d.TLS = tZ72ConnexioTLS::Implicit;
    else if (ambClau)
        d.TLS = tZ72ConnexioTLS::STARTTLSObligat;
    else if (d.Port == 587)
        d.TLS = tZ72ConnexioTLS::STARTTLSSiHiHa;
    else
        d.TLS = tZ72ConnexioTLS::SenseTLS;
    return d;
}

QString ContentTypeAdjunt(const QString& parNomEnvio)
{
    // Only the text after the last dot counts, in any case: "Informe.v2.PDF" is a pdf. A name
    // without extension gets the generic type at the end.
    const QString ext = QFileInfo(parNomEnvio).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return QStringLiteral("application/pdf");
    if (ext == QLatin1String("zip") || ext == QLatin1String("zq8"))
        return QStringLiteral("application/zip");
    if (ext == QLatin1String("ppt") || ext == QLatin1String("pptx"))
        return QStringLiteral("application/vnd.ms-powerpoint");
    if (ext == QLatin1String("xls") || ext == QLatin1String("xlsx"))
        return QStringLiteral("application/vnd.ms-excel");
    if (ext == QLatin1String("doc") || ext == QLatin1String("docx"))
        return QStringLiteral("application/msword");
    if (ext == QLatin1String("rtf"))
        return QStringLiteral("application/rtf");
    return QStringLiteral("application/octet-stream");
}

// Pixel width given to the HTML body: 80 letters of the fixed-width font plus 8. If a letter
// advanced 9 pixels the result would be 728. Measuring fonts needs the GUI application to exist
// before the first call.
int AmpladaCosHTML()
{
    static int amplada = 0;
    static std::once_flag una;
    // Sendings may run on several threads, so the measurement is made once and later callers wait
    // for it or reuse it.
    std::call_once(una, [] {
        QFont font(QStringLiteral("Courier New"));
        font.setPointSize(11);
        QImage imatge(4, 4, QImage::Format_RGB32);
        QPainter p(&imatge);
        p.setFont(font);
        amplada = p.fontMetrics().horizontalAdvance(QString(80, u'A')) + 8;
    });
    return amplada;
}

QString FitxerLogSMTP() { return LocalPath(QStringLiteral("C:\\TOVRANE\\Z72LOGSMTP.TXT")); }

namespace {
// Guards both the argument list and the writing of the log, so entries from different threads do
// not mix. Being a local static, it exists by the time of its first use.
QMutex& MutexLog()
{
    static QMutex m;
    return m;
}
QStringList& ArgumentsLog()
{
    static QStringList a;
    return a;
}
}  // namespace

// Replaces the arguments in which EscriuLogSMTP looks for its switch. An empty list brings back
// the program's own command line.
void SetArgumentsLogSMTP(const QStringList& parArguments)
{
    const QMutexLocker bloqueig(&MutexLog());
    ArgumentsLog() = parArguments;
}

// Appends a dated entry only when /LOGSMTP is among the arguments, in upper or lower case. A log
// that cannot be opened is skipped silently, so logging does not make a sending fail.
void EscriuLogSMTP(const QString& parText)
{
    const QMutexLocker bloqueig(&MutexLog());
    QStringList arguments = ArgumentsLog();
    // The first list that is not empty decides: the one set explicitly, then the one in GLOB, then
    // Qt's. Each source is asked only if it exists.
    if (arguments.isEmpty() && ExisteixGLOB())
        arguments = GLOB().ParametresLiniaComandes;
    if (arguments.isEmpty() && QCoreApplication::instance())
        arguments = QCoreApplication::arguments();
    for (const QString& a : arguments) {
        if (a.toUpper() != QLatin1String("/LOGSMTP"))
            continue;
        QFile f(FitxerLogSMTP());
        if (!f.open(QIODevice::ReadWrite | QIODevice::Append))
            return;
        const QDateTime ara = QDateTime::currentDateTime();
        const QString entrada = QStringLiteral("Fecha: ") + ara.toString(QStringLiteral("dd/MM/yy hh:mm")) +
                                QStringLiteral("\r\n") + parText + QStringLiteral("\r\n\r\n");
        f.write(entrada.toLatin1());
    }
}

// ---- MIME ----

namespace {

const QByteArray CRLF = "\r\n";

// No line breaks inside a header value (nothing a subject or an address holds may add headers).
QString SenseSaltsLinia(QString parText)
{
    parText.replace(u'\r', u' ');
    parText.replace(u'\n', u' ');
    return parText;
}

// Printable ASCII passes unchanged; one character outside 32 to 126 makes the whole value an
// encoded word. "Año" becomes "=?UTF-8?B?QcOxbw==?=". Line breaks are replaced first, so they
// alone do not cause encoding.
QByteArray CapcaleraText(const QString& parText)
{
    const QString net = SenseSaltsLinia(parText);
    bool ascii = true;
    for (const QChar c : net)
        if (c.unicode() > 126 || c.unicode() < 32)
            ascii = false;
    if (ascii)
        return net.toLatin1();
    return "=?UTF-8?B?" + net.toUtf8().toBase64() + "?=";
}

// Cuts base64 into lines of 76 characters, each ended by CRLF, the last included. 100 bytes give
// 136 characters, so lines of 76 and 60, 140 bytes with their breaks. Empty data gives no line.
QByteArray Base64Linies(const QByteArray& parDades)
{
    const QByteArray b = parDades.toBase64();
    QByteArray r;
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + CRLF;
    return r;
}

// A fresh delimiter for each multipart, so nested ones are told apart. The "=_" cannot occur in
// base64 text, hence no encoded body can contain the delimiter by chance.
QByteArray NouLimit()
{
    return "=_Q8_" + QUuid::createUuid().toByteArray(QUuid::Id128);
}

QByteArray PartText(const char* parTipus, const QString& parText)
{
    return QByteArray("Content-Type: ") + parTipus + "; charset=\"utf-8\"" + CRLF +
           "Content-Transfer-Encoding: base64" + CRLF + CRLF + Base64Linies(parText.toUtf8());
}

QByteArray PartFitxer(const tZ72MissatgeMIME::Part& parPart, bool parInline)
{
    // The name goes inside double quotes in two headers, so a quote in it becomes an apostrophe;
    // otherwise it would end the value early.
    const QByteArray nom = CapcaleraText(parPart.Nom).replace('"', "'");
    QByteArray r = "Content-Type: " + parPart.ContentType.toLatin1() + "; name=\"" + nom + "\"" + CRLF +
                   "Content-Transfer-Encoding: base64" + CRLF;
    // Only pictures referred to from the HTML carry an id; the attached files come with an empty
    // one and get no such header.
    if (!parPart.ContentId.isEmpty())
        r += "Content-ID: <" + SenseSaltsLinia(parPart.ContentId).toLatin1() + ">" + CRLF;
    r += QByteArray("Content-Disposition: ") + (parInline ? "inline" : "attachment") + "; filename=\"" + nom + "\"" +
         CRLF + CRLF;
    r += Base64Linies(parPart.Dades);
    return r;
}

// A multipart body of the parts given, each with its own headers.
QByteArray Multipart(const QByteArray& parTipus, const QList<QByteArray>& parParts)
{
    // The result starts with its own Content-Type header. That is what lets it serve as a part of
    // an outer multipart, or follow directly after the message headers with no blank line between.
    const QByteArray limit = NouLimit();
    QByteArray r = "Content-Type: " + parTipus + "; boundary=\"" + limit + "\"" + CRLF + CRLF;
    for (const QByteArray& p : parParts)
        r += "--" + limit + CRLF + p + CRLF;
    // The two dashes after the delimiter mark the end of the multipart.
    r += "--" + limit + "--" + CRLF;
    return r;
}

}  // namespace

// Splits at commas and semicolons, takes what stands between angle brackets if there are any, then
// splits at spaces and keeps the pieces holding an "@". "Surname, Name <a@b>; c@d e@f" gives a@b,
// c@d and e@f, as "Surname" has no "@". Duplicates stay, and the list may be empty.
QStringList AdrecesDestinataris(const QString& parText)
{
    QStringList r;
    static const QRegularExpression separadors(QStringLiteral("[,;]"));
    for (QString a : parText.split(separadors, Qt::SkipEmptyParts)) {
        a = a.trimmed();
        const qsizetype obre = a.indexOf(u'<');
        const qsizetype tanca = a.indexOf(u'>', obre + 1);
        if (obre >= 0 && tanca > obre)
            a = a.mid(obre + 1, tanca - obre - 1).trimmed();
        for (const QString& b : a.split(u' ', Qt::SkipEmptyParts))
            if (b.contains(u'@'))
                r << SenseSaltsLinia(b);
    }
    return r;
}

// Builds the body from the inside out: text and HTML as alternatives, wrapped with the pictures if
// there are any, then with the attached files if there are any. Each wrapper takes the previous
// result as its first part.
QByteArray EscriuMissatgeMIME(const tZ72MissatgeMIME& parMissatge)
{
    QByteArray capcaleres;
    capcaleres += "From: " + CapcaleraText(parMissatge.De) + CRLF;
    capcaleres += "To: " + CapcaleraText(parMissatge.Per.join(QStringLiteral(", "))) + CRLF;
    capcaleres += "Subject: " + CapcaleraText(parMissatge.Assumpte) + CRLF;
    capcaleres += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + CRLF;
    // Made anew at each call. PeticioEnvio calls this once per message, so its repeated attempts
    // send the same identifier.
    capcaleres += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@quorva>" + CRLF;
    if (!parMissatge.Organitzacio.isEmpty()) {
        capcaleres += "Organization: " + CapcaleraText(parMissatge.Organitzacio) + CRLF;
        capcaleres += "X-Mailer: " + CapcaleraText(parMissatge.Organitzacio) + CRLF;
    }
    capcaleres += "MIME-Version: 1.0" + CRLF;

    // Plain text goes before HTML because readers prefer the last alternative they can show.
    QByteArray cos = Multipart("multipart/alternative", {PartText("text/plain", parMissatge.TextPla),
                                                        PartText("text/html", parMissatge.HTML)});
    if (!parMissatge.Imatges.isEmpty()) {
        QList<QByteArray> parts{cos};
        for (const auto& p : parMissatge.Imatges)
            parts << PartFitxer(p, true);
        // The pictures share a "related" group with the HTML, so its cid references find them.
        cos = Multipart("multipart/related; type=\"multipart/alternative\"", parts);
    }
    if (!parMissatge.Fitxers.isEmpty()) {
        QList<QByteArray> parts{cos};
        for (const auto& p : parMissatge.Fitxers)
            parts << PartFitxer(p, false);
        cos = Multipart("multipart/mixed", parts);
    }
    return capcaleres + cos;
}

// Fills TextPla, HTML and Imatges and returns how many pictures the message now holds. Bytes that
// do not read as RTF are taken as Latin-1 plain text rather than refused.
int ConverteixMissatgeRTF(const QByteArray& parRTF, tZ72MissatgeMIME& parMissatge)
{
    tZ72DocumentRTF doc;
    if (!parRTF.isEmpty() && !doc.LlegeixRTF(parRTF))
        doc.LlegeixText(QString::fromLatin1(parRTF));
    QMap<QString, QByteArray> imatges;
    QString html = parRTF.isEmpty() ? QString() : doc.EscriuHTML(&imatges);
    parMissatge.TextPla = doc.EscriuText();

    // Every picture travels as a JPEG part named by its order, referred to by its content id.
    static const QRegularExpression re(QStringLiteral("src=\"cid:([^\"]+)\""));
    QHash<QString, QString> nousCid;
    QString r;
    // The HTML is copied piece by piece: desde is the end of the last reference handled, and the
    // text from there to the next match is taken over unchanged.
    qsizetype desde = 0;
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        r += QStringView(html).mid(desde, m.capturedStart() - desde);
        const QString antic = m.captured(1);
        // A picture used twice travels once. References a, b, a become Imagen1, Imagen2, Imagen1,
        // with two parts. Numbering continues after pictures already in the message.
        if (!nousCid.contains(antic)) {
            const int n = int(parMissatge.Imatges.size()) + 1;
            QImage img = QImage::fromData(imatges.value(antic));
            QByteArray jpeg;
            // Data that does not decode leaves jpeg empty; the part is still added, so numbering
            // and references stay consistent.
            if (!img.isNull()) {
                // JPEG has no transparency, so the picture is first painted on white. The painter
                // ends before its image is handed on.
                if (img.hasAlphaChannel()) {
                    QImage fons(img.size(), QImage::Format_RGB32);
                    fons.fill(Qt::white);
                    QPainter p(&fons);
                    p.drawImage(0, 0, img);
                    p.end();
                    img = fons;
                }
                QBuffer b(&jpeg);
                b.open(QIODevice::WriteOnly);
                img.save(&b, "JPG", 90);
            }
            const QString nom = QStringLiteral("Imagen%1").arg(n);
            parMissatge.Imatges.append({nom + QStringLiteral(".jpg"), QStringLiteral("image/jpeg"),
                                        nom + QStringLiteral("@Q8"), jpeg});
            nousCid.insert(antic, nom + QStringLiteral("@Q8"));
        }
        r += QStringLiteral("src=\"cid:%1\"").arg(nousCid.value(antic));
        desde = m.capturedEnd();
    }
    r += QStringView(html).mid(desde);
    html = r;

    const QString w = QString::number(AmpladaCosHTML());
    static const QRegularExpression obreBody(QStringLiteral("<body[^>]*>"));
    html.replace(obreBody, QStringLiteral("<body style=\"width: %1px;\"><table border=\"0\" cellpadding=\"0\" "
                                          "cellspacing=\"0\" style=\"width: %1px;\"><tr><td align=\"left\" "
                                          "valign=\"top\" style=\"width: %1px; display: inline-block;\">")
                               .arg(w));
    html.replace(QStringLiteral("</body>"), QStringLiteral("</td></tr></table></body>"));
    // An empty source has produced no HTML, and the replacements above found nothing to change, so
    // a minimal page stands in. Otherwise the page declares UTF-8, matching the charset PartText
    // announces.
    if (html.trimmed().isEmpty())
        html = QStringLiteral("<html><head></head><body></body></html>");
    else if (!html.contains(QLatin1String("charset")))
        html.replace(QStringLiteral("<head>"), QStringLiteral("<head><meta charset=\"utf-8\">"));
    parMissatge.HTML = html;
    return int(parMissatge.Imatges.size());
}

// Unlike the message conversion, a source that is not RTF is refused. The target is opened, and so
// emptied, only after the source has been read, so an unreadable source leaves an existing file as
// it was.
bool ConverteixRTFaPDF(const QString& parOrigen, const QString& parDesti)
{
    QFile origen(parOrigen);
    if (!origen.open(QIODevice::ReadOnly))
        return false;
    tZ72DocumentRTF doc;
    if (!doc.LlegeixRTF(origen.readAll()))
        return false;
    origen.close();
    QFile desti(parDesti);
    if (!desti.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return EscriuPDFRTF(doc, &desti);
}

// ---- Sending ----

namespace {

// The message being sent and how far curl has read it. Pos must go back to 0 before each attempt.
struct Lectura {
    QByteArray Dades;
    qsizetype Pos = 0;
};

// Gives curl the next stretch of the message; returning 0 tells it the message is complete. With a
// buffer of 65536, a message of 100000 bytes goes out as 65536, 34464 and 0.
size_t LlegeixCos(char* parBuffer, size_t parMida, size_t parN, void* parDades)
{
    auto* l = static_cast<Lectura*>(parDades);
    const qsizetype n = qMin(qsizetype(parMida * parN), l->Dades.size() - l->Pos);
    if (n <= 0)
        return 0;
    memcpy(parBuffer, l->Dades.constData() + l->Pos, size_t(n));
    l->Pos += n;
    return size_t(n);
}

// Curl calls this during the transfer, also while nothing moves; a result other than 0 makes it
// abandon the transfer.
int Progres(void* parProcessador, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const tZ72ProcessadorEnvio*>(parProcessador)->Aturat() ? 1 : 0;
}

// Notes the socket curl has just created, so that Atura can reach it from another thread.
int SocolObert(void* parProcessador, curl_socket_t parSocol, curlsocktype)
{
    auto* p = static_cast<tZ72ProcessadorEnvio*>(parProcessador);
    const QMutexLocker bloqueig(&p->fMutexSocol);
    p->fSocol = int(parSocol);
    return CURL_SOCKOPT_OK;
}

// The number is forgotten and the socket closed under one lock. Otherwise Atura could shut down a
// descriptor that the system had already given to something else. A different socket being closed
// leaves the noted one in place.
int SocolTancat(void* parProcessador, curl_socket_t parSocol)
{
    auto* p = static_cast<tZ72ProcessadorEnvio*>(parProcessador);
    const QMutexLocker bloqueig(&p->fMutexSocol);
    if (p->fSocol == int(parSocol))
        p->fSocol = -1;
    return ::close(parSocol);
}

// The global set-up must come before the first handle and run once, even if two senders are made
// at the same time.
void IniciaCurl()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Failures of reaching the server worth another attempt.
bool ErrorDeXarxa(CURLcode parCodi, CURL* parCurl)
{
    if (parCodi == CURLE_COULDNT_CONNECT || parCodi == CURLE_COULDNT_RESOLVE_HOST)
        return true;
    // A time-out counts only if no connection was made. Once connected, the server may already
    // hold the message, and another attempt could deliver it twice.
    if (parCodi == CURLE_OPERATION_TIMEDOUT) {
        curl_off_t connectat = 0;
        curl_easy_getinfo(parCurl, CURLINFO_CONNECT_TIME_T, &connectat);
        return connectat == 0;
    }
    return false;
}

// Failures of the connection itself (TLS, its certificate, STARTTLS, the login).
bool ErrorDeConnexio(CURLcode parCodi)
{
    switch (parCodi) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_LOGIN_DENIED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return true;
    default:
        return false;
    }
}

}  // namespace

tZ72ProcessadorEnvio::tZ72ProcessadorEnvio(const QString& parNomPrograma)
    : fNomPrograma(parNomPrograma.isEmpty() ? QStringLiteral("QUORVA") : parNomPrograma)
{
    IniciaCurl();
    fCurl = curl_easy_init();
}

// Curl may close its socket here through SocolTancat, which needs the mutex; in the destructor's
// body the members still exist.
tZ72ProcessadorEnvio::~tZ72ProcessadorEnvio() { DesConnecta(); }

// Meant for another thread. The flag is set before the shutdown, so a transfer woken by it finds
// the stop already requested. The socket is shut down but not closed, since closing belongs to
// curl.
void tZ72ProcessadorEnvio::Atura()
{
    fAtura = true;
    const QMutexLocker bloqueig(&fMutexSocol);
    if (fSocol >= 0)
        ::shutdown(fSocol, SHUT_RDWR);
}

// Frees the handle and with it any connection kept open. It may be called repeatedly; the next
// PeticioEnvio makes a new handle.
void tZ72ProcessadorEnvio::DesConnecta()
{
    if (fCurl) {
        curl_easy_cleanup(static_cast<CURL*>(fCurl));
        fCurl = nullptr;
    }
}

// Sends one message and waits for the outcome. The reason for a failure goes to parMotiu, which
// may be null and is left untouched on success.
tZ72ResultatEnvio tZ72ProcessadorEnvio::PeticioEnvio(const tZ72SMTPCfg& parConfigSMTP, const QString& parAsunto,
                                                     const QByteArray& parMissatge, const tZ72LlistaAdjunts* parAdjunts,
                                                     tZ72CorrespondenciaTipusEnviament parDesti,
                                                     const QString& parEMailFax, QString* parMotiu)
{
    const auto falla = [&](tZ72ResultatEnvio r, const QString& motiu) {
        if (parMotiu)
            *parMotiu = motiu;
        return r;
    };
    if (parDesti != teEMail)
        return falla(tZ72ResultatEnvio_Error, QStringLiteral("El envío no es un correo electrónico"));

    // The message first: a file that cannot travel stops the sending before any connection.
    tZ72MissatgeMIME m;
    m.De = parConfigSMTP.EmailRemitent.trimmed();
    m.Per = AdrecesDestinataris(parEMailFax);
    m.Assumpte = parAsunto;
    m.Organitzacio = fNomPrograma;
    if (m.Per.isEmpty())
        return falla(tZ72ResultatEnvio_Error, QStringLiteral("El envío no tiene destinatario"));
    if (parAdjunts) {
        for (const tZ72Adjunt& a : parAdjunts->Adjunts())
            for (const tZ72FitxerAdjunt& f : a.FitxersAdjunts) {
                QFile fitxer(f.NomDisc);
                // The tests run in this order so that a file is opened only when both its names
                // are filled. One failing file stops the whole message.
                if (f.NomOutlook.trimmed().isEmpty() || f.NomDisc.isEmpty() || !fitxer.open(QIODevice::ReadOnly)) {
                    const QString nom = f.NomOutlook.trimmed().isEmpty() ? a.Nom : f.NomOutlook;
                    const QString motiu = f.NomOutlook.trimmed().isEmpty()
                                              ? QStringLiteral("Adjunto sin nombre de envío: %1").arg(nom)
                                              : QStringLiteral("No se encuentra el fichero adjunto: %1").arg(nom);
                    EscriuLogSMTP(QStringLiteral("Error Envío: ") + motiu);
                    return falla(tZ72ResultatEnvio_Error, motiu);
                }
                m.Fitxers.append({f.NomOutlook, ContentTypeAdjunt(f.NomOutlook), QString(), fitxer.readAll()});
            }
    }
    ConverteixMissatgeRTF(parMissatge, m);
    Lectura lectura{EscriuMissatgeMIME(m)};

    if (!fCurl)
        fCurl = curl_easy_init();
    CURL* c = static_cast<CURL*>(fCurl);
    if (!c)
        return falla(tZ72ResultatEnvio_ErrorConnexioSMTP, QStringLiteral("No se puede iniciar el cliente de correo"));

    const tZ72DestiSMTP desti = DonaDestiSMTP(parConfigSMTP);
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(desti.TLS == tZ72ConnexioTLS::Implicit ? QStringLiteral("smtps")
                                                                           : QStringLiteral("smtp"),
                                    desti.Servidor)
                               .arg(desti.Port)
                               .toUtf8();
    const QByteArray usuari = parConfigSMTP.Usuari.toUtf8();
    const QByteArray clau = parConfigSMTP.Password.toUtf8();
    const QByteArray de = "<" + m.De.toUtf8() + ">";
    const QByteArray ca = ConfigTLSCorreu().FitxerCA.toLocal8Bit();
    // Curl keeps only a pointer to this list, so it must live until the last attempt has ended and
    // is then freed here by hand.
    curl_slist* rcpt = nullptr;
    for (const QString& a : std::as_const(m.Per))
        rcpt = curl_slist_append(rcpt, ("<" + a.toUtf8() + ">").constData());
    char errorCurl[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, LlegeixCos);
    curl_easy_setopt(c, CURLOPT_READDATA, &lectura);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorCurl);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(fTempsConnexioMs));
    // Keeps curl from using signals for time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The certificate must come from a known authority and, with the value 2 below, carry the
    // server's name.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // A server that stops answering ends the transfer after a minute without a byte.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    // Without this curl would not call Progres, and a stop request would go unnoticed there.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progres);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, SocolObert);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, SocolTancat);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, this);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    switch (desti.TLS) {
    case tZ72ConnexioTLS::Implicit:
    case tZ72ConnexioTLS::STARTTLSObligat:
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        break;
    case tZ72ConnexioTLS::STARTTLSSiHiHa:
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        break;
    case tZ72ConnexioTLS::SenseTLS:
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
        break;
    }
    if (!parConfigSMTP.Password.trimmed().isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuari.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, clau.constData());
    } else {
        // The handle may have served another account, so its user and password are cleared
        // explicitly.
        curl_easy_setopt(c, CURLOPT_USERNAME, nullptr);
        curl_easy_setopt(c, CURLOPT_PASSWORD, nullptr);
    }

    CURLcode codi = CURLE_OK;
    QString motiu;
    // Up to three attempts, only for failures to reach the server and while no stop is requested.
    // The number logged counts down: 3, 2, 1. With a connect limit of 3500 ms, three unanswered
    // attempts take about 10.5 seconds.
    for (int intent = 3; intent >= 1; --intent) {
        // A former attempt may have consumed part of the message; without the rewind the next
        // would send only the remainder.
        lectura.Pos = 0;
        errorCurl[0] = 0;
        codi = curl_easy_perform(c);
        if (codi == CURLE_OK || !ErrorDeXarxa(codi, c) || Aturat())
            break;
        motiu = QString::fromUtf8(errorCurl[0] ? errorCurl : curl_easy_strerror(codi));
        // The password is never written: only whether there is one.
        EscriuLogSMTP(QStringLiteral("Usuario: %1\r\nPassword: %2\r\nPort: %3\r\nIntento Conexión: %4\r\n"
                                     "Error Conexión: %5")
                          .arg(parConfigSMTP.Usuari,
                               parConfigSMTP.Password.isEmpty() ? QString() : QStringLiteral("********"))
                          .arg(desti.Port)
                          .arg(intent)
                          .arg(motiu));
        if (intent == 1) {
            curl_slist_free_all(rcpt);
            curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
            return falla(tZ72ResultatEnvio_ErrorConnexioSMTP, motiu);
        }
    }
    curl_slist_free_all(rcpt);
    // The handle lives on, so it must not keep a pointer to the freed list.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    if (codi == CURLE_OK)
        return tZ72ResultatEnvio_OK;
    motiu = QString::fromUtf8(errorCurl[0] ? errorCurl : curl_easy_strerror(codi));
    if (codi == CURLE_USE_SSL_FAILED)
        motiu = QStringLiteral("El servidor no ofrece STARTTLS y la cuenta tiene contraseña: %1").arg(motiu);
    // After a failure the connection is not trusted for the next message.
    DesConnecta();
    if (ErrorDeConnexio(codi)) {
        EscriuLogSMTP(QStringLiteral("Usuario: %1\r\nPort: %2\r\nError Conexión: %3")
                          .arg(parConfigSMTP.Usuari)
                          .arg(desti.Port)
                          .arg(motiu));
        return falla(tZ72ResultatEnvio_ErrorConnexioSMTP, motiu);
    }
    EscriuLogSMTP(QStringLiteral("Error Envío: ") + motiu);
    return falla(tZ72ResultatEnvio_Error, motiu);
}
