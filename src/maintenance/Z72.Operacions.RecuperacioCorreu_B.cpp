/*
 * Finds out how to reach an account's mailbox, reads and deletes mail there through libcurl, and
 * turns raw message bytes into subjects, list rows and attachments. A server text becomes a
 * tZ72ServidorCorreu, whose URL is the base of each mailbox request; Executa alone talks to the
 * network, and the other mailbox methods hand it a URL and perhaps a command.
 * LlegeixMissatgeCorreu splits a message recursively into parts, while LlegeixAssumpteCorreu
 * classes a subject by its mark. Reading calls share one kept connection, so Esborra closes it
 * before it opens its own.
 */
#include "Z72.Operacions.RecuperacioCorreu_B.h"

#include "Z72.Correu.Marques.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <curl/curl.h>

QString tZ72ServidorCorreu::Url() const
{
    const QString esquema = IMAP ? (TLSImplicit ? QStringLiteral("imaps") : QStringLiteral("imap"))
                                 : (TLSImplicit ? QStringLiteral("pop3s") : QStringLiteral("pop3"));
    return esquema + QStringLiteral("://") + Host + u':' + QString::number(Port) + (IMAP ? QStringLiteral("/INBOX") : QString());
}

// The protocol is guessed from the whole text and the port from what follows the first colon.
// "imap.x.es:143" gives IMAP, port 143 and no implicit TLS; "pop.x.es" gives POP3 on 110.
tZ72ServidorCorreu DonaServidorCorreu(const QString& parServidor)
{
    tZ72ServidorCorreu s;
    const QString text = parServidor.trimmed();
    s.IMAP = text.contains(QLatin1String("imap"), Qt::CaseInsensitive);
    const qsizetype dosPunts = text.indexOf(u':');
    s.Host = dosPunts < 0 ? text : text.left(dosPunts).trimmed();
    if (dosPunts < 0) {
        s.Port = s.IMAP ? 143 : 110;
    } else {
        bool ok = false;
        const int port = text.mid(dosPunts + 1).trimmed().toInt(&ok);
        // A port that is no number or lies outside 1 to 65535 falls back to 993 for IMAP and 110
        // for POP3, so "imap.x.es:abc" is read over implicit TLS.
        s.Port = ok && port > 0 && port < 65536 ? port : (s.IMAP ? 993 : 110);
    }
    // Implicit TLS depends on the port matching the protocol: IMAP on 995 leaves it false, and
    // Executa then demands STARTTLS.
    s.TLSImplicit = s.Port == (s.IMAP ? 993 : 995);
    return s;
}

// Compares hosts without port or case. An entry of the setting that carries a port matches
// nothing, because DonaServidorCorreu has already cut the port from the host it is compared with.
bool EsServidorRecuperacioDirecta(const QString& parServidor)
{
    // Read as written: the INI reader of Qt would take the ";" between hosts for a comment.
    QFile ini(InstallRoot() + QStringLiteral("/COPIAS.INI"));
    // No settings file means that no host is listed, so the restore does not start by itself.
    if (!ini.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString llista;
    bool seccio = false;
    while (!ini.atEnd()) {
        const QString linia = QString::fromUtf8(ini.readLine()).trimmed();
        if (linia.startsWith(u'[')) {
            // Each section heading switches the flag, so the key counts just inside "[Copias]" and
            // the same key in another section is passed over.
            seccio = linia.compare(QStringLiteral("[Copias]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype igual = linia.indexOf(u'=');
        // A line with nothing before the "=" is ignored. When the key is repeated the last one
        // wins, as each match overwrites the list.
        if (seccio && igual > 0
            && linia.left(igual).trimmed().compare(QStringLiteral("ServidoresRecuperacionDirecta"), Qt::CaseInsensitive) == 0)
            llista = linia.mid(igual + 1).trimmed().remove(u'"');
    }
    const QString host = DonaServidorCorreu(parServidor).Host.toLower();
    // Blank entries are skipped, so a list such as "a.es; ;b.es" cannot match an account whose
    // server text is empty.
    for (const QString& h : llista.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        if (!h.trimmed().isEmpty() && host == h.trimmed().toLower())
            return true;
    return false;
}

// Copies the plain text between encoded words and decodes each word by its own character set and
// encoding. "=?UTF-8?Q?C=C3=B2pia?= 12" becomes "Còpia 12"; a value with no encoded word comes
// back unchanged.
QString DecodificaCapcalera(const QString& parValor)
{
    static const QRegularExpression paraula(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="));
    static const QRegularExpression entreParaules(QStringLiteral("(\\?=)\\s+(=\\?)"));
    QString valor = parValor;
    // Blanks between two encoded words are not part of the text.
    valor.replace(entreParaules, QStringLiteral("\\1\\2"));
    QString resultat;
    qsizetype pos = 0;
    auto it = paraula.globalMatch(valor);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // What stands between the end of the previous word and the start of this one is ordinary
        // text and is kept as it is.
        resultat += valor.mid(pos, m.capturedStart() - pos);
        const QByteArray joc = m.captured(1).toLatin1();
        const QByteArray text = m.captured(3).toLatin1();
        QByteArray bytes;
        if (m.captured(2).toUpper() == QLatin1String("B")) {
            bytes = QByteArray::fromBase64(text);
        } else {
            // In the "Q" form "_" stands for a blank and "=XX" for one byte. The bytes are
            // gathered first and decoded together afterwards, since a character such as "ò" takes
            // two of them in UTF-8.
            for (qsizetype i = 0; i < text.size(); ++i) {
                const char c = text.at(i);
                if (c == '_') {
                    bytes += ' ';
                } else if (c == '=' && i + 2 < text.size()) {
                    // An "=" that is not followed by two hexadecimal digits is kept as a plain
                    // character, so a badly encoded subject still shows its text.
                    bool ok = false;
                    const int v = text.mid(i + 1, 2).toInt(&ok, 16);
                    if (ok) {
                        bytes += char(v);
                        i += 2;
                    } else {
                        bytes += c;
                    }
                } else {
                    bytes += c;
                }
            }
        }
        // A character set unknown to Qt is read as Latin-1, which gives a character for each byte,
        // so the word is not lost.
        QStringDecoder decoder(joc.constData());
        resultat += decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
        pos = m.capturedEnd();
    }
    resultat += valor.mid(pos);
    return resultat;
}

// The first six characters must be one of the marks of types 0 to 6; what follows is read as
// program, contents and year. On false parMissatge is left as it was, because its first assignment
// comes after both checks.
bool LlegeixAssumpteCorreu(const QString& parAssumpte, tZ72TipusCopiaSeguretat parTipusFinestra,
                           const QString& parPrograma, const QString& parModul, const QString& parTextos,
                           tZ72MissatgeCorreu& parMissatge)
{
    const QString marca = parAssumpte.left(6);
    int tipus = -1;
    for (int t = 0; t <= 6; ++t)
        if (marca == DonaMarcaAssumpteCorreu(t))
            tipus = t;
    if (tipus < 0)
        return false;
    // The window of type 0 lists types 0 to 4 together, while any other window lists just its own
    // type: a subject of type 5 is refused by window 0 and accepted by window 5.
    if (parTipusFinestra == tcsCopiaSeguretat ? tipus > 4 : tipus != int(parTipusFinestra))
        return false;
    parMissatge.Marca = marca;
    parMissatge.Tipus = tZ72TipusCopiaSeguretat(tipus);
    // The program name runs from the mark to the first blank. With "PADURE 0012 TALLER (2023)"
    // after the mark, the program is PADURE, the contents "0012 TALLER" and the year 2023.
    const QString resta = parAssumpte.mid(6);
    const qsizetype blanc = resta.indexOf(u' ');
    QString programa = (blanc < 0 ? resta : resta.left(blanc)).trimmed();
    const QString upper = programa.toUpper();
    // Names of products that share a module are replaced by the running program's name. This is
    // what lets Propi come out true below for a backup made by a sister product.
    if ((upper == QLatin1String("PADURE") || upper == QLatin1String("BLINTEX") || upper == QLatin1String("QUORVA"))
        && parModul == QLatin1String("KD"))
        programa = parPrograma;
    else if ((upper == QLatin1String("MARPUL") || upper == QLatin1String("LUXTER")) && parModul == QLatin1String("YF"))
        programa = parPrograma;
    parMissatge.Programa = programa;
    parMissatge.Exercici.clear();
    // For the group types Contingut holds the number of a text as digits, not the text itself, and
    // Exercici stays empty. A company backup takes both from the subject.
    switch (parMissatge.Tipus) {
    case tcsCopiaSeguretat_Imatges: parMissatge.Contingut = QStringLiteral("3371"); break;
    case tcsCopiaSeguretat_Textos:
        parMissatge.Programa = parTextos;
        parMissatge.Contingut = QStringLiteral("3379");
        break;
    case tcsCopiaSeguretat_Informes: parMissatge.Contingut = QStringLiteral("3400"); break;
    case tcsCopiaSeguretat_Terminals: parMissatge.Contingut = QStringLiteral("3401"); break;
    default: {
        const QString despres = blanc < 0 ? QString() : resta.mid(blanc + 1);
        const qsizetype parentesi = despres.indexOf(u'(');
        parMissatge.Contingut = (parentesi < 0 ? despres : despres.left(parentesi)).trimmed();
        // The year is taken from the last six characters of the whole subject, "(2023)" with its
        // brackets removed, so it must close the subject.
        parMissatge.Exercici = parAssumpte.right(6).remove(u'(').remove(u')').trimmed();
        break;
    }
    }
    // Text backups belong to all programs, and in the tcsComptabilitzacio window each listed row
    // counts as own whatever program it names.
    parMissatge.Propi = parMissatge.Programa == parPrograma || parMissatge.Tipus == tcsCopiaSeguretat_Textos
                        || parTipusFinestra == tcsComptabilitzacio;
    return true;
}

// The folder outlives this call, so whoever asked for it has to delete it. The path ends in "/",
// ready for a file name to be added.
QString CreaCarpetaAnnexos()
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/Q8_correo_XXXXXX"));
    if (!dir.isValid())
        return QString();
    // Without this the QTemporaryDir would delete the folder at the return, before an attachment
    // could be saved in it.
    dir.setAutoRemove(false);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir.path() + u'/';
}

// The file name is built from a random identifier, so nothing of the sender's name reaches the
// path but an extension of one to four letters or digits, upper-cased. "copia.zip" gives ".ZIP";
// "nota.html5" has five characters and gives ".DAT".
QString DesaAnnex(const QString& parCarpeta, const QString& parNomRemitent, const QByteArray& parDades)
{
    static const QRegularExpression extensio(QStringLiteral("\\.([A-Za-z0-9]{1,4})\\z"));
    const QRegularExpressionMatch m = extensio.match(parNomRemitent);
    const QString ext = m.hasMatch() ? u'.' + m.captured(1).toUpper() : QStringLiteral(".DAT");
    QString carpeta = parCarpeta;
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    // An open that fails is tried again under a new identifier, five times at most, so a folder
    // that cannot be written ends in an empty path and not in an endless loop.
    for (int intent = 0; intent < 5; ++intent) {
        const QString cami = carpeta + QStringLiteral("Q8_") + QUuid::createUuid().toString(QUuid::Id128) + ext;
        QFile f(cami);
        // NewOnly: a file that is there already is never opened, let alone replaced.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        // The rights are narrowed while the file is still empty, before any of the attachment is
        // written.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A short write, as on a full disk, removes the file, so that a cut attachment is not
        // taken for a whole one.
        if (f.write(parDades) != parDades.size()) {
            f.close();
            f.remove();
            return QString();
        }
        f.close();
        return cami;
    }
    return QString();
}

// ---- Reading a message -------------------------------------------------------------------

namespace {

// Header lines unfolded, names upper-cased; the body after the first empty line.
void SeparaCapcaleres(const QByteArray& parText, QList<QPair<QByteArray, QByteArray>>& parCapcaleres,
                      QByteArray& parCos)
{
    // The header ends at whichever blank line comes first, with CRLF or bare LF ends. A bare LF
    // pair later in the body must not win over an earlier CRLF pair; salt is the length of the
    // separator to skip, 4 or 2.
    qsizetype fi = parText.indexOf("\r\n\r\n");
    qsizetype salt = 4;
    const qsizetype fiLf = parText.indexOf("\n\n");
    if (fi < 0 || (fiLf >= 0 && fiLf < fi)) {
        fi = fiLf;
        salt = 2;
    }
    // Without a blank line the whole text counts as header and the body is empty.
    const QByteArray capcalera = fi < 0 ? parText : parText.left(fi);
    parCos = fi < 0 ? QByteArray() : parText.mid(fi + salt);
    QByteArray actual;
    // Stores the logical line gathered so far. A line without a colon, or with one at its very
    // start, has no name and is dropped.
    const auto tanca = [&] {
        const qsizetype dp = actual.indexOf(':');
        if (dp > 0)
            parCapcaleres << qMakePair(actual.left(dp).trimmed().toUpper(), actual.mid(dp + 1).trimmed());
        actual.clear();
    };
    for (QByteArray linia : capcalera.split('\n')) {
        if (linia.endsWith('\r'))
            linia.chop(1);
        // A line that begins with a blank or a tab continues the previous header. It is joined
        // with one space, so a folded boundary parameter stays within its Content-Type value.
        if (!linia.isEmpty() && (linia.at(0) == ' ' || linia.at(0) == '\t')) {
            actual += ' ' + linia.trimmed();
            continue;
        }
        tanca();
        actual = linia;
    }
    // A line is stored when the next one begins, so the last has to be closed by hand.
    tanca();
}

// Gives the first header of that name, or empty when there is none. parNom must be in upper case,
// as the stored names are.
QByteArray Capcalera(const QList<QPair<QByteArray, QByteArray>>& parCapcaleres, const char* parNom)
{
    for (const auto& [nom, valor] : parCapcaleres)
        if (nom == parNom)
            return valor;
    return QByteArray();
}

// A parameter of a structured header ("boundary", "filename", "name"), unquoted.
QString Parametre(const QByteArray& parValor, const QByteArray& parNom)
{
    // The name has to follow the start or a ";", so asking for "name" does not match inside
    // "filename". A "*" after the name is accepted too.
    const QRegularExpression re(QStringLiteral("(?:^|;)\\s*") + QString::fromLatin1(parNom)
                                    + QStringLiteral("\\*?\\s*=\\s*(\"([^\"]*)\"|[^;\\s]+)"),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(parValor));
    if (!m.hasMatch())
        return QString();
    // Group 2 is null when the value had no quotes, and the bare value of group 1 is taken then.
    return m.captured(2).isNull() ? m.captured(1) : m.captured(2);
}

// Undoes quoted-printable: "a=3Db=" followed by a line end and "c" gives "a=bc". An "=" that
// starts no valid code is copied as it stands.
QByteArray DecodificaQP(const QByteArray& parText)
{
    QByteArray sortida;
    for (qsizetype i = 0; i < parText.size(); ++i) {
        const char c = parText.at(i);
        if (c != '=') {
            sortida += c;
            continue;
        }
        // An "=" at the end of a line is a soft break: it and the line end, CRLF or a single
        // character, vanish from the text.
        if (i + 1 < parText.size() && (parText.at(i + 1) == '\r' || parText.at(i + 1) == '\n')) {
            i += parText.at(i + 1) == '\r' && i + 2 < parText.size() && parText.at(i + 2) == '\n' ? 2 : 1;
            continue;
        }
        bool ok = false;
        const int v = parText.mid(i + 1, 2).toInt(&ok, 16);
        if (ok) {
            sortida += char(v);
            i += 2;
        } else {
            sortida += c;
        }
    }
    return sortida;
}

// Reads one part and calls itself for the parts of a multipart, so the leaves land in
// parMissatge.Parts in message order whatever their nesting.
void LlegeixPart(const QByteArray& parText, tZ72MissatgeLlegit& parMissatge, int parNivell)
{
    QList<QPair<QByteArray, QByteArray>> capcaleres;
    QByteArray cos;
    SeparaCapcaleres(parText, capcaleres, cos);
    // Sender, subject and date come from the outermost header alone; the headers of inner parts
    // must not overwrite them.
    if (parNivell == 0) {
        parMissatge.Remitent = AdrecaRemitent(DecodificaCapcalera(QString::fromUtf8(Capcalera(capcaleres, "FROM"))));
        parMissatge.Assumpte = DecodificaCapcalera(QString::fromUtf8(Capcalera(capcaleres, "SUBJECT")));
        parMissatge.Moment = QDateTime::fromString(QString::fromLatin1(Capcalera(capcaleres, "DATE")).simplified(),
                                                   Qt::RFC2822Date).toLocalTime();
    }
    const QByteArray tipusComplet = Capcalera(capcaleres, "CONTENT-TYPE");
    QString tipus = QString::fromLatin1(tipusComplet.split(';').value(0)).trimmed().toLower();
    if (tipus.isEmpty())
        tipus = QStringLiteral("text/plain");
    // Nesting is followed down to eight levels. A multipart deeper than that is handled as a leaf,
    // and is dropped below unless it counts as an attachment.
    if (tipus.startsWith(QLatin1String("multipart/")) && parNivell < 8) {
        const QByteArray limit = "--" + Parametre(tipusComplet, "boundary").toUtf8();
        // A missing boundary leaves just the two hyphens, which would match many ordinary lines,
        // so such a multipart gives no parts.
        if (limit.size() <= 2)
            return;
        qsizetype pos = cos.indexOf(limit);
        while (pos >= 0) {
            qsizetype inici = cos.indexOf('\n', pos);
            // A delimiter followed by "--" closes the multipart, and what stands after it is
            // ignored.
            if (inici < 0 || cos.mid(pos + limit.size(), 2) == "--")
                break;
            ++inici;
            // The next delimiter is searched with the line feed before it, so the same characters
            // in the middle of a line do not end the part. A part that no delimiter follows is not
            // taken.
            const qsizetype seguent = cos.indexOf("\n" + limit, inici);
            if (seguent < 0)
                break;
            qsizetype fi = seguent;
            // The line end before a delimiter belongs to the delimiter, so its carriage return is
            // cut from the part as well.
            if (fi > inici && cos.at(fi - 1) == '\r')
                --fi;
            LlegeixPart(cos.mid(inici, fi - inici), parMissatge, parNivell + 1);
            // One past the line feed is where the delimiter begins: the one that closed this part
            // opens the next.
            pos = seguent + 1;
        }
        return;
    }
    const QByteArray codificacio = Capcalera(capcaleres, "CONTENT-TRANSFER-ENCODING").trimmed().toLower();
    tZ72PartCorreu part;
    part.Tipus = tipus;
    if (codificacio == "base64")
        part.Dades = QByteArray::fromBase64(cos.simplified().replace(' ', QByteArray()));
    else if (codificacio == "quoted-printable")
        part.Dades = DecodificaQP(cos);
    else
        part.Dades = cos;
    const QByteArray disposicio = Capcalera(capcaleres, "CONTENT-DISPOSITION");
    // The name in Content-Disposition comes first, and the one in Content-Type serves mailers that
    // write it just there.
    QString nom = Parametre(disposicio, "filename");
    if (nom.isEmpty())
        nom = Parametre(tipusComplet, "name");
    part.NomFitxer = DecodificaCapcalera(nom);
    // A file name is enough to make a part an attachment. A named text file therefore stays out of
    // TextPla even when it is marked inline.
    part.Annex = disposicio.trimmed().toLower().startsWith("attachment") || !part.NomFitxer.isEmpty();
    // Nameless parts that are neither text nor attachment, such as an inline picture, are left
    // out.
    if (part.Annex || part.Tipus.startsWith(QLatin1String("text/")))
        parMissatge.Parts << part;
}

}  // namespace

QString AdrecaRemitent(const QString& parFrom)
{
    static const QRegularExpression angles(QStringLiteral("<([^>]+)>"));
    const QRegularExpressionMatch m = angles.match(parFrom);
    if (m.hasMatch())
        return m.captured(1).trimmed();
    return parFrom.split(u',').value(0).trimmed();
}

// Joins the text parts in message order with line breaks. When a message carries both a plain and
// an HTML version, both appear; character entities such as "&amp;" stay as written.
QString tZ72MissatgeLlegit::TextPla() const
{
    QStringList text;
    for (const tZ72PartCorreu& p : Parts) {
        if (p.Annex)
            continue;
        if (p.Tipus == QLatin1String("text/plain")) {
            text << QString::fromUtf8(p.Dades);
        } else if (p.Tipus == QLatin1String("text/html")) {
            // Markup is never rendered: only its text is shown.
            QString html = QString::fromUtf8(p.Dades);
            // Scripts and styles go with their contents first, since the next step removes just
            // the tags and would leave their code in the text.
            html.remove(QRegularExpression(QStringLiteral("<(script|style)[^>]*>.*?</\\1>"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption));
            // A tag becomes a blank and not nothing, so that "a<br>b" reads "a b" and the words do
            // not run together.
            html.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
            text << html.simplified();
        }
    }
    return text.join(u'\n');
}

tZ72MissatgeLlegit LlegeixMissatgeCorreu(const QByteArray& parText)
{
    tZ72MissatgeLlegit m;
    LlegeixPart(parText, m, 0);
    return m;
}

// ---- The mailbox ---------------------------------------------------------------------------

namespace {

// libcurl hands over a transfer in pieces of any size. Each is appended, and the full byte count
// must be returned, because libcurl takes another number for a write error and stops.
size_t EscriuSortida(char* parDades, size_t parMida, size_t parN, void* parDesti)
{
    static_cast<QByteArray*>(parDesti)->append(parDades, qsizetype(parMida * parN));
    return parMida * parN;
}

}  // namespace

// Runs one request with the server and account fields and leaves the answer in parSortida. With
// parReutilitza the kept handle is used; without it the handle lives just for this call, so its
// connection closes at the return.
bool tZ72BustiaCorreu::Executa(const QString& parUrl, const QString& parOrdre, bool parSenseCos, QByteArray& parSortida,
                               bool parReutilitza)
{
    // Results of the previous call are cleared first, so Error and LoginRefusat speak of this call
    // alone.
    parSortida.clear();
    Error.clear();
    LoginRefusat = false;
    // A kept handle keeps its connection (and its login) across calls; its options are set anew.
    std::shared_ptr<void> propia;
    // The handle is made at the first use, and again after Tanca or a failed call has dropped it.
    if (parReutilitza && !fConnexio)
        fConnexio = std::shared_ptr<void>(curl_easy_init(), [](void* h) {
            if (h)
                curl_easy_cleanup(static_cast<CURL*>(h));
        });
    if (!parReutilitza)
        propia = std::shared_ptr<void>(curl_easy_init(), [](void* h) {
            if (h)
                curl_easy_cleanup(static_cast<CURL*>(h));
        });
    CURL* c = static_cast<CURL*>(parReutilitza ? fConnexio.get() : propia.get());
    if (!c) {
        fConnexio.reset();
        Error = QStringLiteral("libcurl");
        return false;
    }
    // The reset clears the options of the previous call, such as a custom command or NOBODY, but
    // keeps the live connection. Without it a TOP sent for one header would still be set for the
    // next download.
    curl_easy_reset(c);
    QByteArray capcaleres;
    const QByteArray url = parUrl.toUtf8();
    const QByteArray usuari = Compte.toUtf8();
    const QByteArray clau = Clau.toUtf8();
    const QByteArray ordre = parOrdre.toUtf8();
    const QByteArray ca = FitxerCA.toLocal8Bit();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, usuari.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, clau.constData());
    // TLS from the start, or STARTTLS required before the login: never the password in clear.
    if (!Servidor.TLSImplicit)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    // TimeoutMs limits the connecting alone. The whole transfer has 600 seconds, as a mailed
    // backup may be large.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(TimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 600L);
    // libcurl must not use signals for its timeouts when several threads may be running.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &EscriuSortida);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &parSortida);
    // Answer lines that libcurl delivers as headers are gathered apart and put before the body at
    // the end, so Compta finds the EXISTS line whichever way it came.
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &EscriuSortida);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &capcaleres);
    // Without a command the URL alone decides what libcurl does: list, or fetch a message.
    if (!ordre.isEmpty())
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, ordre.constData());
    // For commands that answer with a status line and nothing more, such as DELE; libcurl would
    // otherwise wait for a body.
    if (parSenseCos)
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const CURLcode r = curl_easy_perform(c);
    // A failed call leaves no connection behind for the next one.
    if (r != CURLE_OK && parReutilitza)
        fConnexio.reset();
    // A refused login is told apart from other failures, so the caller can see that the account is
    // at fault and not the link.
    if (r == CURLE_LOGIN_DENIED) {
        LoginRefusat = true;
        Error = QString::fromUtf8(curl_easy_strerror(r));
        return false;
    }
    if (r != CURLE_OK) {
        Error = QString::fromUtf8(curl_easy_strerror(r));
        return false;
    }
    parSortida.prepend(capcaleres);
    return true;
}

// IMAP reports the count in its answer to EXAMINE, which opens the mailbox read-only; for POP3 the
// lines of the message list are counted.
int tZ72BustiaCorreu::Compta()
{
    QByteArray sortida;
    const QString base = Servidor.Url();
    if (Servidor.IMAP) {
        if (!Executa(base, QStringLiteral("EXAMINE INBOX"), false, sortida))
            return -1;
        // "* 12 EXISTS" gives 12. An answer without such a line counts as an empty mailbox.
        static const QRegularExpression existeixen(QStringLiteral("\\*\\s+(\\d+)\\s+EXISTS"));
        const QRegularExpressionMatch m = existeixen.match(QString::fromLatin1(sortida));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    if (!Executa(base + u'/', QString(), false, sortida))
        return -1;
    // LIST: one line "number size" per message.
    int n = 0;
    for (const QByteArray& linia : sortida.split('\n')) {
        const QList<QByteArray> camps = linia.trimmed().split(' ');
        bool ok = false;
        // A list line has two fields and a number first: "1 2048" counts, while a status line such
        // as "+OK 3 messages" does not.
        if (camps.size() == 2 && (camps.at(0).toInt(&ok), ok))
            ++n;
    }
    return n;
}

// Fetches the header without the body: by section on IMAP, and on POP3 by TOP with zero body
// lines. parNumero is the position in the mailbox, counted from 1.
bool tZ72BustiaCorreu::Capcalera(int parNumero, QByteArray& parText)
{
    if (Servidor.IMAP)
        return Executa(Servidor.Url() + QStringLiteral(";MAILINDEX=%1;SECTION=HEADER").arg(parNumero), QString(), false,
                       parText);
    return Executa(Servidor.Url() + u'/', QStringLiteral("TOP %1 0").arg(parNumero), false, parText);
}

bool tZ72BustiaCorreu::Missatge(int parNumero, QByteArray& parText)
{
    if (Servidor.IMAP)
        return Executa(Servidor.Url() + QStringLiteral(";MAILINDEX=%1").arg(parNumero), QString(), false, parText);
    return Executa(Servidor.Url() + u'/' + QString::number(parNumero), QString(), false, parText);
}

// parNumeros must hold no number twice: once message 3 is gone the one after it takes its number,
// and a second 3 would delete that one. A failure is noted in parFallats and the rest are still
// tried.
bool tZ72BustiaCorreu::Esborra(const QList<int>& parNumeros, QList<int>& parFallats)
{
    parFallats.clear();
    // A POP3 server may hold the mailbox for the session that reads it.
    Tanca();
    QList<int> numeros = parNumeros;
    // From the highest down, because a deletion lowers the numbers above it. With 3 and 5 asked
    // for, deleting 3 first would turn 5 into 4.
    std::sort(numeros.begin(), numeros.end(), std::greater<int>());
    for (int n : numeros) {
        QByteArray sortida;
        bool ok = false;
        // STORE flags the message and EXPUNGE removes what is flagged in the mailbox, so the
        // second runs just when the first succeeded. Each command has a connection of its own.
        if (Servidor.IMAP)
            ok = Executa(Servidor.Url(), QStringLiteral("STORE %1 +FLAGS.SILENT (\\Deleted)").arg(n), false, sortida,
                         false)
                 && Executa(Servidor.Url(), QStringLiteral("EXPUNGE"), false, sortida, false);
        else
            // The connection ends with this call: the server deletes at its QUIT.
            ok = Executa(Servidor.Url() + u'/' + QString::number(n), QStringLiteral("DELE"), true, sortida, false);
        if (!ok)
            parFallats << n;
    }
    return parFallats.isEmpty();
}
