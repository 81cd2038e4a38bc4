/*
 * Checks how settings are stored as blobs and read back, either as XML documents or as raw bytes,
 * under a scope number, an identifier and a user. The scope picks connection and table: 1 and 2
 * use CONFIG in the common database, 3 and 4 the program's own table in the company database, and
 * the even ones keep a row per user. Document and GravaBytes prepare what is written, while Valor
 * and Bytes reduce what is read to something easy to compare. The fixture gives each test new
 * databases on each engine, and two tests run without any.
 */
#include "MotorsProva.h"
#include "TestSupport.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A settings document as its owners build it: root named as the identifier, VERSION, one value.
QDomDocument Document(const QString& parArrel, const QString& parValor)
{
    QDomDocument doc;
    // The declaration is put in before the root element, as it has to be the first node of the
    // document.
    PreparaDocumentXML(doc);
    QDomElement arrel = doc.createElement(parArrel);
    doc.appendChild(arrel);
    QDomElement versio = doc.createElement("VERSION");
    versio.appendChild(doc.createTextNode("000001"));
    arrel.appendChild(versio);
    QDomElement valor = doc.createElement("VALOR");
    valor.appendChild(doc.createTextNode(parValor));
    arrel.appendChild(valor);
    return doc;
}

QString Valor(const QDomDocument& parDocument)
{
    // A document without root or without VALOR gives an empty string, because Qt answers a missing
    // element with a null one whose text is empty.
    return parDocument.documentElement().firstChildElement("VALOR").text();
}

// The raw bytes of a row; empty when there are none.
QByteArray Bytes(quint8 parAmbit, const QString& parIdent, const QString& parUsuari)
{
    std::unique_ptr<QBuffer> stream;
    // The answer is ignored because the stream tells enough: it is empty for a missing row and
    // null for a scope without table, and both become an empty array.
    LlegeixConfiguracioStream(parAmbit, parIdent, parUsuari, nullptr, stream);
    return stream ? stream->data() : QByteArray();
}

void GravaBytes(quint8 parAmbit, const QString& parIdent, const QString& parUsuari, const QByteArray& parBytes)
{
    QBuffer buffer;
    // QBuffer does not accept setData once it is open, so the bytes go in first. It is then opened
    // for reading, as the writing function takes its data from the device.
    buffer.setData(parBytes);
    buffer.open(QIODevice::ReadOnly);
    GravaConfiguracioStream(parAmbit, parIdent, parUsuari, nullptr, buffer);
}

// The main context on each engine with its common database (CONFIG) and company 2019/1 holding
// the company table KDCNF.
class Blobs : public motorsprova::EntornMotor {
protected:
    void SetUp() override
    {
        PreparaContext();
        if (IsSkipped() || HasFatalFailure())
            return;
        dal::Connection c;
        ASSERT_TRUE(context.DonaDriver()->Driver_CreaBDEmpresa(ip, "KD", "2019", "1", "C", c));
        // The memo as each engine's table DDL makes it.
        const char* memo = GetParam() == motorsprova::Motor::MySQL ? "LONGBLOB" : "BLOB SUB_TYPE TEXT";
        // The key of identifier and user allows one row for each pair, so writing the same
        // settings a second time has to change the row and cannot insert another.
        ASSERT_TRUE(c.ExecSQL(QString("CREATE TABLE KDCNF (C_IDENT VARCHAR(20) NOT NULL, "
                                      "C_USUARIO VARCHAR(10) NOT NULL, C_DATOS %1, "
                                      "PRIMARY KEY (C_IDENT, C_USUARIO))")
                                  .arg(memo)));
        // Closed before the context opens the same database on its own connection.
        c.Close();
        ASSERT_TRUE(context.ObraBDEmpresaDeterminada("KD", "2019", "1", context.ConnexioEmpresa()));
    }

    void TearDown() override
    {
        if (GetParam() != motorsprova::Motor::MySQL)
            return;
        // The connections are closed first, then the databases they used are dropped.
        context.TancaBDEmpresa();
        context.TancaBDComu();
        motorsprova::EsborraBasesMySQL(ip);
    }

};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, Blobs, MOTORS_PROVA);

TEST(ConfigBlobs, ScopesTablesAndUserKeys)
{
    // An instance of its own with no database opened: choosing the connection and table depends on
    // the scope alone, so the addresses of the connections are enough to compare.
    tZ72GLOBInstancia glob;
    tZ72DadesDeThread& context = *glob->ThreadPrincipal;
    struct Cas {
        quint8 ambit;
        dal::Connection* connexio;
        const char* taula;
        bool perUsuari;
    } casos[] = {
        {0, nullptr, "", false},
        {1, &context.ConnexioComu(), "CONFIG", false},
        {2, &context.ConnexioComu(), "CONFIG", true},
        {3, &context.ConnexioEmpresa(), "KDCNF", false},
        {4, &context.ConnexioEmpresa(), "KDCNF", true},
        {5, nullptr, "", false},
        {255, nullptr, "", false},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.ambit);
        // A pointer that is not null and is never followed. Together with the "X" below it proves
        // that both outputs are overwritten, also for scopes 0, 5 and 255, where they must end up
        // null and empty.
        dal::Connection* connexio = reinterpret_cast<dal::Connection*>(1);
        QString taula = "X";
        ConnexioTaulaConfiguracio(cas.ambit, connexio, taula, nullptr);
        EXPECT_EQ(connexio, cas.connexio);
        EXPECT_EQ(taula, cas.taula);
        EXPECT_EQ(EsAmbitUsuari(cas.ambit), cas.perUsuari);
    }
}

TEST(ConfigBlobs, RootAndVersionOfPreparedDocument)
{
    QDomDocument doc = Document("R", "v");
    PreparaDocumentXML(doc);  // twice: still one declaration, before the root
    // The declaration and the root. A second declaration would make it three.
    ASSERT_EQ(doc.childNodes().count(), 2);
    EXPECT_EQ(doc.firstChild().toProcessingInstruction().data(), "version=\"1.0\" encoding=\"ISO-8859-1\"");
    QString arrel, versio;
    DonaArrelIVersioXML(doc, arrel, versio);
    EXPECT_EQ(arrel, "R");
    EXPECT_EQ(versio, "000001");
    QDomDocument buit;
    // This document has a declaration but no root. The two strings still hold "R" and "000001"
    // from the call above, so the empty results show that they are cleared.
    PreparaDocumentXML(buit);
    DonaArrelIVersioXML(buit, arrel, versio);
    EXPECT_EQ(arrel, "");
    EXPECT_EQ(versio, "");
}

// Every scope keeps its own row; the stored text is an indented ISO-8859-1 document, and a
// character outside that set comes back through a character reference.
TEST_P(Blobs, XmlRoundTripInEveryScope)
{
    // The text mixes letters that ISO-8859-1 has with the euro sign, which it lacks.
    const QString text = QString::fromUtf8("Año 2€ ñ");
    for (quint8 ambit : {1, 2, 3, 4}) {
        SCOPED_TRACE(ambit);
        const QString ident = QString("IDDLG_Z72COPIA%1").arg(ambit);
        // Written with the context passed in and read with nullptr in its place: both must reach
        // the same row.
        GravaConfiguracioXML(ambit, ident, "ANA", &context, Document(ident, text + QString::number(ambit)));
        std::unique_ptr<QDomDocument> doc;
        ASSERT_TRUE(LlegeixConfiguracioXML(ambit, ident, "ANA", nullptr, doc));
        ASSERT_TRUE(doc);
        QString arrel, versio;
        DonaArrelIVersioXML(*doc, arrel, versio);
        EXPECT_EQ(arrel, ident);
        EXPECT_EQ(versio, "000001");
        EXPECT_EQ(Valor(*doc), text + QString::number(ambit));
        const QByteArray bytes = Bytes(ambit, ident, "ANA");
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n")) << bytes.constData();
        EXPECT_TRUE(bytes.contains("\n        <VERSION>000001</VERSION>")) << bytes.constData();
        // Shows the two ways a character is stored: ñ as the single byte F1, and the euro sign,
        // code point 8364, as a numeric reference.
        EXPECT_TRUE(bytes.contains("A\xF1o 2&#8364; \xF1")) << bytes.constData();
        // Written again: the same row, changed.
        GravaConfiguracioXML(ambit, ident, "ANA", nullptr, Document(ident, "otro"));
        ASSERT_TRUE(LlegeixConfiguracioXML(ambit, ident, "ANA", nullptr, doc));
        EXPECT_EQ(Valor(*doc), "otro");
    }
    // The shared company row is not the common database's.
    std::unique_ptr<QDomDocument> doc;
    // The identifier was written under scope 3, in the company table, so scope 1 must not find it
    // in CONFIG.
    EXPECT_FALSE(LlegeixConfiguracioXML(1, "IDDLG_Z72COPIA3", "", nullptr, doc));
}

// Personal scopes keep one row per user, a user code with a quote included; shared scopes
// ignore the user code given.
TEST_P(Blobs, RowsPerUserAndSharedRow)
{
    for (quint8 ambit : {2, 4}) {
        SCOPED_TRACE(ambit);
        // The shared scope that uses the same table as the personal one: 2 gives 1 and 4 gives 3.
        // All three rows below therefore share table and identifier and differ only in the user
        // stored with them.
        const quint8 compartit = quint8(ambit - 1);
        GravaConfiguracioXML(ambit, "BUSCA_COLS:KDCLI", "ANA", nullptr, Document("BUSCA_COLS", "ana"));
        GravaConfiguracioXML(ambit, "BUSCA_COLS:KDCLI", "O'NEIL", nullptr, Document("BUSCA_COLS", "oneil"));
        GravaConfiguracioXML(compartit, "BUSCA_COLS:KDCLI", "ANA", nullptr, Document("BUSCA_COLS", "tots"));
        std::unique_ptr<QDomDocument> doc;
        ASSERT_TRUE(LlegeixConfiguracioXML(ambit, "BUSCA_COLS:KDCLI", "ANA", nullptr, doc));
        EXPECT_EQ(Valor(*doc), "ana");
        ASSERT_TRUE(LlegeixConfiguracioXML(ambit, "BUSCA_COLS:KDCLI", "O'NEIL", nullptr, doc));
        EXPECT_EQ(Valor(*doc), "oneil");
        // Written with ANA and read with O'NEIL: the shared row is found under either name.
        ASSERT_TRUE(LlegeixConfiguracioXML(compartit, "BUSCA_COLS:KDCLI", "O'NEIL", nullptr, doc));
        EXPECT_EQ(Valor(*doc), "tots");
        // The user code is compared as a plain value, quotes included, so this text matches no row
        // instead of changing the condition.
        EXPECT_FALSE(LlegeixConfiguracioXML(ambit, "BUSCA_COLS:KDCLI", "' OR ''='", nullptr, doc));
        // The pointer held the shared document from the read before; a read that finds nothing has
        // to clear it.
        EXPECT_FALSE(doc);
        EsborraConfiguracio(ambit, "BUSCA_COLS:KDCLI", "O'NEIL", nullptr);
        EXPECT_FALSE(LlegeixConfiguracioXML(ambit, "BUSCA_COLS:KDCLI", "O'NEIL", nullptr, doc));
        EXPECT_TRUE(LlegeixConfiguracioXML(ambit, "BUSCA_COLS:KDCLI", "ANA", nullptr, doc));
        EXPECT_TRUE(LlegeixConfiguracioXML(compartit, "BUSCA_COLS:KDCLI", "", nullptr, doc));
    }
}

// Raw streams come back byte for byte; a deleted or missing row gives an empty stream.
TEST_P(Blobs, StreamRoundTripAndDelete)
{
    QByteArray tots;
    // The byte values 1 to 255, doubled to 510 bytes. Many of them are not valid UTF-8 or plain
    // text, so a conversion along the way would show.
    for (int i = 1; i < 256; ++i)
        tots.append(char(i));
    tots.append(tots);
    for (quint8 ambit : {2, 3}) {
        SCOPED_TRACE(ambit);
        GravaBytes(ambit, "Z72MAINFORM", "ANA", tots);
        EXPECT_EQ(Bytes(ambit, "Z72MAINFORM", "ANA"), tots);
        // Much shorter than the 510 bytes before it, so anything left over from the old content
        // would be noticed.
        GravaBytes(ambit, "Z72MAINFORM", "ANA", "curt");
        std::unique_ptr<QBuffer> stream;
        ASSERT_TRUE(LlegeixConfiguracioStream(ambit, "Z72MAINFORM", "ANA", nullptr, stream));
        // The stream is handed over at its start, so a caller can read it without seeking first.
        EXPECT_EQ(stream->pos(), 0);
        EXPECT_EQ(stream->readAll(), "curt");
        EsborraConfiguracio(ambit, "Z72MAINFORM", "ANA", nullptr);
        EXPECT_FALSE(LlegeixConfiguracioStream(ambit, "Z72MAINFORM", "ANA", nullptr, stream));
        // A missing row answers false but still gives a stream, an empty one. A scope without
        // table gives none, as another test shows.
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->size(), 0);
        EsborraConfiguracio(ambit, "Z72MAINFORM", "ANA", nullptr);  // nothing there: no error
    }
}

// What reads answer false for, leaving no document: an empty document, a blob that is not XML,
// a document type declaration (its external entity is never fetched), a scope without table.
TEST_P(Blobs, ReadsRefuseEmptyDamagedAndEntityData)
{
    std::unique_ptr<QDomDocument> doc;
    GravaConfiguracioXML(3, "TXT_CORR", "", nullptr, QDomDocument());
    EXPECT_FALSE(LlegeixConfiguracioXML(3, "TXT_CORR", "", nullptr, doc));
    QDomDocument nomesDeclaracio;
    PreparaDocumentXML(nomesDeclaracio);
    // A declaration without a root element counts as empty too.
    GravaConfiguracioXML(3, "TXT_CORR", "", nullptr, nomesDeclaracio);
    EXPECT_FALSE(LlegeixConfiguracioXML(3, "TXT_CORR", "", nullptr, doc));
    EXPECT_FALSE(doc);

    GravaBytes(3, "Z72SPEL", "", "no es XML <R>");
    // A document is put in beforehand so that the failed read has something to clear.
    doc = std::make_unique<QDomDocument>();
    EXPECT_FALSE(LlegeixConfiguracioXML(3, "Z72SPEL", "", nullptr, doc));
    EXPECT_FALSE(doc);

    QFile secret(root.file("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("SECRET-MARK");
    secret.close();
    // The entity names a file that really exists and can be read. If it were fetched, the file's
    // text would appear in VALOR.
    const QByteArray entitat = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                               "<!DOCTYPE R [<!ENTITY x SYSTEM \"file://" + root.file("secret.txt").toUtf8() +
                               "\">]>\n<R><VERSION>000001</VERSION><VALOR>&x;</VALOR></R>";
    GravaBytes(3, "Z72HELP", "", entitat);
    EXPECT_FALSE(LlegeixConfiguracioXML(3, "Z72HELP", "", nullptr, doc));
    EXPECT_FALSE(doc);
    // The parser underneath never fetches it either.
    QDomDocument directe;
    directe.setContent(entitat);
    // The result of setContent does not matter here, only that the file's text is nowhere in the
    // document.
    EXPECT_FALSE(directe.toString().contains("SECRET-MARK"));

    // Scopes without table: nothing written, nothing read.
    const QByteArray abans = Bytes(3, "TXT_CORR", "");
    for (quint8 ambit : {0, 5}) {
        GravaConfiguracioXML(ambit, "TXT_CORR", "", nullptr, Document("TXT_CORR", "x"));
        EXPECT_FALSE(LlegeixConfiguracioXML(ambit, "TXT_CORR", "", nullptr, doc));
        std::unique_ptr<QBuffer> stream;
        EXPECT_FALSE(LlegeixConfiguracioStream(ambit, "TXT_CORR", "", nullptr, stream));
        EXPECT_FALSE(stream);
        EsborraConfiguracio(ambit, "TXT_CORR", "", nullptr);
    }
    EXPECT_EQ(Bytes(3, "TXT_CORR", ""), abans);
    EXPECT_EQ(Bytes(1, "TXT_CORR", ""), QByteArray());
}

// A write that fails reaches the caller and stores nothing; a closed connection is left alone.
TEST_P(Blobs, FailedWritesAreReported)
{
    // The company table's name is made from this prefix, so changing it points scopes 3 and 4 at a
    // missing table while the connection stays open.
    glob->SetPrograma2("ZZ");  // no table ZZCNF
    EXPECT_FALSE(motorsprova::Error([] { GravaConfiguracioXML(3, "VPREDEF_KDCLI", "", nullptr, Document("V", "x")); })
                     .isEmpty());
    EXPECT_FALSE(motorsprova::Error([] { GravaBytes(4, "VPREDEF_KDCLI", "ANA", "x"); }).isEmpty());
    EXPECT_FALSE(motorsprova::Error([] { EsborraConfiguracio(3, "VPREDEF_KDCLI", "", nullptr); }).isEmpty());
    std::unique_ptr<QDomDocument> doc;
    // Reading behaves differently from writing: with the table missing it answers false and raises
    // no error.
    EXPECT_FALSE(LlegeixConfiguracioXML(3, "VPREDEF_KDCLI", "", nullptr, doc));
    // The prefix is set back so that the next line looks in the real table and can show that the
    // failed writes left nothing there.
    glob->SetPrograma2("KD");
    EXPECT_TRUE(Bytes(3, "VPREDEF_KDCLI", "").isEmpty());

    context.ConnexioEmpresa().Close();
    // With the connection closed the write does nothing and raises no error, so a caller cannot
    // tell from this call that nothing was stored.
    EXPECT_TRUE(motorsprova::Error([] { GravaBytes(3, "VPREDEF_KDCLI", "", "x"); }).isEmpty());
    EXPECT_FALSE(LlegeixConfiguracioXML(3, "VPREDEF_KDCLI", "", nullptr, doc));
}
