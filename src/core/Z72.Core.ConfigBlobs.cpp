/*
 * Stores settings as memo rows and converts between the stored bytes and XML documents or streams.
 * Reads, writes and deletes alike first turn the scope number into a connection and a table
 * through ConnexioTaulaConfiguracio, then find the row with the clause of Condicio. Reads go
 * through LlegeixBytes and answer false on failure, while writes go through GravaBytes, which
 * raises when a statement fails. Nothing is remembered here between calls: the connections come
 * from the thread context, so the context passed decides which database is touched.
 */
#include "Z72.Core.ConfigBlobs.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QBuffer>
#include <QDomDocument>
#include <QXmlStreamReader>

namespace {

// The body of the declaration, without "<?xml" and "?>". BytesDocument writes it and
// PreparaDocumentXML inserts it, so the encoding named here must match the bytes that
// BytesDocument produces.
const QString DeclaracioXML = QStringLiteral("version=\"1.0\" encoding=\"ISO-8859-1\"");

// With nullptr the main thread's context is dereferenced at once, so GLOB and its ThreadPrincipal
// must exist by then.
tZ72DadesDeThread& Context(tZ72DadesDeThread* parDadesDeThread)
{
    return parDadesDeThread ? *parDadesDeThread : *GLOB().ThreadPrincipal;
}

// The user key of a row: the user code in the personal scopes, empty text in the shared ones.
QString ClauUsuari(quint8 parAmbit, const QString& parUsuari)
{
    return EsAmbitUsuari(parAmbit) ? parUsuari : QString();
}

// Shared by the select, the count, the update and the delete, so they address the same row.
// Callers must bind p0 (identifier) and p1 (the result of ClauUsuari).
QString Condicio()
{
    return QStringLiteral(" WHERE (C_IDENT=:p0) AND (C_USUARIO=:p1)");
}

// A memo reads as bytes where it is a binary blob (MySQL) and as text where it is a text blob
// of the ISO-8859-1 connection (Firebird): one character per byte, the byte's character in code
// page 1252, which gives every byte back.
QByteArray BytesDelMemo(const QVariant& parValor)
{
    if (parValor.typeId() == QMetaType::QByteArray)
        return parValor.toByteArray();
    const QString text = parValor.toString();
    // The buffer starts uninitialized; the loop fills every position, one byte per UTF-16 unit of
    // the text.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // In code page 1252 the euro sign, U+20AC, is byte 0x80, so a plain toLatin1 would lose
        // it. A character without a byte there becomes "?", which keeps the length unchanged.
        const int b = ByteCp1252(text.at(i).unicode());
        bytes[i] = char(b < 0 ? '?' : b);
    }
    return bytes;
}

[[noreturn]] void Falla(const dal::DbError& parError)
{
    throw Exception(parError.message);
}

// The row's bytes; false when the scope has no connection, the connection is closed, the row
// is missing or the statement failed.
bool LlegeixBytes(quint8 parAmbit, const QString& parIdent, const QString& parUsuari,
                  tZ72DadesDeThread* parDadesDeThread, dal::Connection*& parConnexio, QByteArray& parBytes)
{
    // Both results are emptied first, so a false answer never leaves bytes of an earlier call
    // behind. parConnexio is handed back separately because LlegeixConfiguracioStream must tell a
    // scope without connection from a missing row.
    parBytes.clear();
    parConnexio = nullptr;
    QString taula;
    ConnexioTaulaConfiguracio(parAmbit, parConnexio, taula, parDadesDeThread);
    if (!parConnexio || !parConnexio->Connected())
        return false;
    dal::Query q(*parConnexio, QStringLiteral("SELECT C_DATOS FROM ") + taula + Condicio());
    // The chain stops at the first step that fails, so Eof is asked only of an opened query and
    // Value only of one that has a row.
    if (!q.SetParam(QStringLiteral("p0"), parIdent) ||
        !q.SetParam(QStringLiteral("p1"), ClauUsuari(parAmbit, parUsuari)) || !q.Open() || q.Eof())
        return false;
    parBytes = BytesDelMemo(q.Value(0));
    q.Close();
    return true;
}

// Writes the row's bytes: an update of the row found, else a new row. Failures raise.
void GravaBytes(quint8 parAmbit, const QString& parIdent, const QString& parUsuari,
                tZ72DadesDeThread* parDadesDeThread, const QByteArray& parBytes)
{
    dal::Connection* connexio = nullptr;
    QString taula;
    ConnexioTaulaConfiguracio(parAmbit, connexio, taula, parDadesDeThread);
    // A missing or closed connection ends the write silently: no exception is raised, and the
    // caller gets no sign that nothing was stored.
    if (!connexio || !connexio->Connected())
        return;
    QVariantMap params{{QStringLiteral("p0"), parIdent}, {QStringLiteral("p1"), ClauUsuari(parAmbit, parUsuari)}};
    // COUNT(*) gives one row even when nothing matches, so the value is read without testing Eof.
    // The inner block destroys the query before the write runs on the same connection.
    bool existeix = false;
    {
        dal::Query q(*connexio, QStringLiteral("SELECT COUNT(*) FROM ") + taula + Condicio());
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            if (!q.SetParam(it.key(), it.value()))
                Falla(q.LastError());
        if (!q.Open())
            Falla(q.LastError());
        existeix = q.Value(0).toLongLong() > 0;
        q.Close();
    }
    // Added only now because the loop above binds every entry of the map, and the count statement
    // has no p2. The update and the insert both use all three parameters.
    params.insert(QStringLiteral("p2"), parBytes);
    const QString sql = existeix ? QStringLiteral("UPDATE ") + taula + QStringLiteral(" SET C_DATOS=:p2") + Condicio()
                                 : QStringLiteral("INSERT INTO ") + taula +
                                       QStringLiteral(" (C_IDENT, C_USUARIO, C_DATOS) VALUES (:p0, :p1, :p2)");
    if (!connexio->ExecSQL(sql, params))
        Falla(connexio->LastError());
}

// The document as ISO-8859-1 bytes under its declaration; a character that set lacks is
// written as a character reference.
QByteArray BytesDocument(const QDomDocument& parDocument)
{
    // A document without nodes is stored as zero bytes, not as a lone declaration;
    // LlegeixConfiguracioXML later answers false for such a row.
    if (!parDocument.hasChildNodes())
        return QByteArray();
    QString text = parDocument.toString(8);
    const QDomNode primer = parDocument.firstChild();
    // The document's own declaration is cut from the text, since another is written below and XML
    // allows just one, at the very start. The +2 skips the "?>" itself, and the line feeds left in
    // front go too.
    if (primer.isProcessingInstruction() && primer.toProcessingInstruction().target() == QLatin1String("xml")) {
        const qsizetype fi = text.indexOf(QLatin1String("?>"));
        text.remove(0, fi < 0 ? 0 : fi + 2);
        while (text.startsWith(QLatin1Char('\n')))
            text.remove(0, 1);
    }
    QByteArray bytes = "<?xml " + DeclaracioXML.toLatin1() + "?>\n";
    bytes.reserve(bytes.size() + text.size());
    // Going through UCS-4 keeps a surrogate pair together as one character. So "é" (U+00E9)
    // becomes the single byte E9, the euro sign becomes "&#8364;" and U+1F600 becomes "&#128512;".
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xFF)
            bytes.append(char(c));
        else
            bytes.append("&#" + QByteArray::number(quint32(c)) + ';');
    }
    return bytes;
}

// Parses a stored document; a document type declaration is refused, so no entity of the data
// is ever expanded or fetched.
bool ParseDocument(const QByteArray& parBytes, QDomDocument& parDocument)
{
    // A first pass over the whole text looks for the declaration before QDomDocument gets the
    // data. The loop also ends on damaged text, because atEnd turns true after an error; hasError
    // then tells the two endings apart.
    QXmlStreamReader lector(parBytes);
    while (!lector.atEnd()) {
        if (lector.readNext() == QXmlStreamReader::DTD)
            return false;
    }
    if (lector.hasError())
        return false;
    return bool(parDocument.setContent(parBytes));
}

}  // namespace

bool EsAmbitUsuari(quint8 parAmbit)
{
    return parAmbit == 2 || parAmbit == 4;
}

void ConnexioTaulaConfiguracio(quint8 parAmbit, dal::Connection*& parConnexio, QString& parNomTaula,
                               tZ72DadesDeThread* parDadesDeThread)
{
    parConnexio = nullptr;
    parNomTaula.clear();
    // Tested before the context is resolved, so an unknown scope gives its empty answer even when
    // no main thread context exists.
    if (parAmbit < 1 || parAmbit > 4)
        return;
    tZ72DadesDeThread& context = Context(parDadesDeThread);
    if (parAmbit <= 2) {
        parConnexio = &context.ConnexioComu();
        parNomTaula = QStringLiteral("CONFIG");
    } else {
        parConnexio = &context.ConnexioEmpresa();
        // The global module code has priority, and the context's identity serves when there is no
        // GLOB. A code "VQ" gives the table VQCNF.
        parNomTaula = (ExisteixGLOB() ? GLOB().Programa2() : context.Identitat().Programa2) + QStringLiteral("CNF");
    }
}

bool LlegeixConfiguracioXML(quint8 parAmbit, const QString& parIdent, const QString& parUsuari,
                            tZ72DadesDeThread* parDadesDeThread, std::unique_ptr<QDomDocument>& parDocument)
{
    // Emptied before anything can fail, and filled only after a successful parse: the caller holds
    // either a complete document or none. Standard exceptions raised on the way, from resolving
    // the connection to parsing, become false.
    parDocument.reset();
    try {
        dal::Connection* connexio = nullptr;
        QByteArray bytes;
        if (!LlegeixBytes(parAmbit, parIdent, parUsuari, parDadesDeThread, connexio, bytes) || bytes.isEmpty())
            return false;
        auto document = std::make_unique<QDomDocument>();
        if (!ParseDocument(bytes, *document))
            return false;
        parDocument = std::move(document);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LlegeixConfiguracioStream(quint8 parAmbit, const QString& parIdent, const QString& parUsuari,
                               tZ72DadesDeThread* parDadesDeThread, std::unique_ptr<QBuffer>& parStream)
{
    parStream.reset();
    try {
        dal::Connection* connexio = nullptr;
        QByteArray bytes;
        const bool hiEs = LlegeixBytes(parAmbit, parIdent, parUsuari, parDadesDeThread, connexio, bytes);
        // From here on the caller gets an open stream even when the answer is false, as with a
        // closed connection or a missing or empty row. Code that uses the stream after false must
        // still check it for nullptr.
        if (!connexio)
            return false;
        parStream = std::make_unique<QBuffer>();
        parStream->open(QIODevice::ReadWrite);
        if (!hiEs || bytes.isEmpty())
            return false;
        parStream->write(bytes);
        // Writing leaves the position at the end; without this step a reader would find nothing to
        // read.
        parStream->seek(0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void GravaConfiguracioXML(quint8 parAmbit, const QString& parIdent, const QString& parUsuari,
                          tZ72DadesDeThread* parDadesDeThread, const QDomDocument& parDocument)
{
    GravaBytes(parAmbit, parIdent, parUsuari, parDadesDeThread, BytesDocument(parDocument));
}

void GravaConfiguracioStream(quint8 parAmbit, const QString& parIdent, const QString& parUsuari,
                             tZ72DadesDeThread* parDadesDeThread, QIODevice& parStream)
{
    QByteArray bytes;
    // A sequential device has no position to go back to, so what remains in it is read. In any
    // other device the caller's position is saved and restored, so storing a stream does not
    // disturb a read in progress.
    if (parStream.isSequential()) {
        bytes = parStream.readAll();
    } else {
        const qint64 posicio = parStream.pos();
        parStream.seek(0);
        bytes = parStream.readAll();
        parStream.seek(posicio);
    }
    GravaBytes(parAmbit, parIdent, parUsuari, parDadesDeThread, bytes);
}

void EsborraConfiguracio(quint8 parAmbit, const QString& parIdent, const QString& parUsuari,
                         tZ72DadesDeThread* parDadesDeThread)
{
    dal::Connection* connexio = nullptr;
    QString taula;
    ConnexioTaulaConfiguracio(parAmbit, connexio, taula, parDadesDeThread);
    // Unlike GravaBytes, this does not stop on a closed connection: the statement is tried, and
    // its failure raises.
    if (!connexio)
        return;
    const QVariantMap params{{QStringLiteral("p0"), parIdent},
                             {QStringLiteral("p1"), ClauUsuari(parAmbit, parUsuari)}};
    if (!connexio->ExecSQL(QStringLiteral("DELETE FROM ") + taula + Condicio(), params))
        Falla(connexio->LastError());
}

// Can be repeated on the same document: a declaration already in first place is removed before the
// new one goes in, so just one remains. It has to come before every other node, hence the two ways
// of inserting.
void PreparaDocumentXML(QDomDocument& parDocument)
{
    const QDomNode primer = parDocument.firstChild();
    if (primer.isProcessingInstruction() && primer.toProcessingInstruction().target() == QLatin1String("xml"))
        parDocument.removeChild(primer);
    const QDomProcessingInstruction declaracio =
        parDocument.createProcessingInstruction(QStringLiteral("xml"), DeclaracioXML);
    if (parDocument.hasChildNodes())
        parDocument.insertBefore(declaracio, parDocument.firstChild());
    else
        parDocument.appendChild(declaracio);
}

void DonaArrelIVersioXML(const QDomDocument& parDocument, QString& parArrel, QString& parVersio)
{
    parArrel.clear();
    parVersio.clear();
    // A null element covers the empty document. When the root has no VERSION child, the null
    // element found gives an empty text, so no further test is needed.
    // "<CFG><VERSION>3</VERSION></CFG>" gives "CFG" and "3".
    const QDomElement arrel = parDocument.documentElement();
    if (arrel.isNull())
        return;
    parArrel = arrel.tagName();
    parVersio = arrel.firstChildElement(QStringLiteral("VERSION")).text();
}
