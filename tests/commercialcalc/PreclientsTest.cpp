// Turning a pre-customer into a customer on a company of each engine: the number, the copied
// fields, the references that move, a failure at each step leaving both databases as before,
// and two users converting at once.
#include "EmpresaProva.h"
#include "KD.Defs.Preclients.h"
#include "Z72.Core.Data.h"

namespace {

// Converts pre-customer 1000 into a customer and checks the company's tables and the shared
// attachments database afterwards. The fixture fills numbers 1 to 57, so the first conversion has
// to yield 58, and it adds one document line and one CRM record that must follow the pre-customer.
// Tests of a failed conversion take a text snapshot before it and expect the same one after it.
// Attachments live in two places, KDANX in the company and ANEXOS in the shared database, and the
// tests open and close the shared one around each conversion.
class PreclientsEmpresa : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A failed or skipped base SetUp only returns from itself, so without this check the
        // inserts would run with no company ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        // Pre-customer numbers start at 1000, which leaves 58 to 999 free for new customers. The
        // tests that deal with attachments set I_IMAGENES to S themselves.
        Executa("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=1000, I_IMAGENES=''");
        context.RefrescaValorsTaulaINI();
        for (int n = 1; n <= 57; ++n)
            Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO) VALUES (%1)").arg(n));
        // The subaccount ends in the pre-customer's number, 43001000, so that the test can see it
        // rebuilt for the new one: 43000058 for customer 58.
        Executa("INSERT INTO KDPCL (C_NUMERO,C_EMPRESA,C_NIF,C_SUBCTA,C_GRUPO) VALUES (1000,'PROSPECTO SL','B12345678',43001000,4)");
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_PCL) VALUES ('C1','A',1,1,1000)");
        Executa("INSERT INTO KDCRM (X_NUMERO,X_TIP_DEST,X_NUM_PCL) VALUES (1,'P',1000)");
    }
    // What the conversion may touch, as one text to compare before and after.
    QString Estat()
    {
        // Before a conversion the text is 57|57|1|1000|0|P|0: customers, highest number,
        // pre-customers, the line's two party numbers, the CRM target and the customer
        // attachments. The queries without an aggregate read a single value, which works because
        // KDLIN and KDCRM hold one row each.
        QStringList s;
        for (const char* sql : {"SELECT COUNT(*) FROM KDCLI", "SELECT MAX(C_NUMERO) FROM KDCLI", "SELECT COUNT(*) FROM KDPCL",
                                "SELECT L_NUM_PCL FROM KDLIN", "SELECT COALESCE(L_NUM_CLI,0) FROM KDLIN", "SELECT X_TIP_DEST FROM KDCRM",
                                "SELECT COUNT(*) FROM KDANX WHERE X_TABLA='KDCLI'"})
            s << Valor(sql).toString();
        return s.join('|');
    }
};

TEST_P(PreclientsEmpresa, ConvertsToTheNextNumberAndMovesEverything)
{
    int client = 0;
    // Cap means that no step failed. The empty name passed here does not blank the copied one:
    // C_EMPRESA is still PROSPECTO SL below.
    EXPECT_EQ(ConverteixPreclientAClient(1000, {.nom = "", .nif = "", .venedor = "0"}, client), tKDPasConversio::Cap);
    EXPECT_EQ(client, 58);
    EXPECT_EQ(Valor("SELECT C_SUBCTA FROM KDCLI WHERE C_NUMERO=58").toLongLong(), 43000058);
    EXPECT_EQ(Valor("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=58").toString().trimmed(), "PROSPECTO SL");
    EXPECT_EQ(Valor("SELECT C_GRUPO FROM KDCLI WHERE C_NUMERO=58").toInt(), 4);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPCL").toInt(), 0);
    // The line must swap one party for the other: the pre-customer column goes to null and the
    // customer column gets 58, never both filled.
    EXPECT_TRUE(Valor("SELECT L_NUM_PCL FROM KDLIN").isNull());
    EXPECT_EQ(Valor("SELECT L_NUM_CLI FROM KDLIN").toInt(), 58);
    EXPECT_EQ(Valor("SELECT X_TIP_DEST FROM KDCRM").toString(), "C");
    EXPECT_EQ(Valor("SELECT X_NUM_CLI FROM KDCRM").toInt(), 58);
    // The conversion must finish its own transaction, or the caller's later work would end up
    // inside it.
    EXPECT_FALSE(Empresa().InTransaction());
    // A pre-customer with nothing pointing at it converts too (updates of no rows are no error).
    Executa("INSERT INTO KDPCL (C_NUMERO,C_EMPRESA) VALUES (1001,'SOLO')");
    EXPECT_EQ(ConverteixPreclientAClient(1001, {}, client), tKDPasConversio::Cap);
    EXPECT_EQ(client, 59);
    EXPECT_TRUE(TraspassaTelefonsPreclient(1001, 59));  // no phone table in this company
}

TEST_P(PreclientsEmpresa, NumberRangeFullLeavesEverythingAsItWas)
{
    // The next number would be 58, which is now the first one reserved for pre-customers, so the
    // conversion has to stop at choosing the number.
    Executa("UPDATE KDINI SET I_NPRECLI=58");
    context.RefrescaValorsTaulaINI();
    const QString abans = Estat();
    int client = 0;
    EXPECT_EQ(ConverteixPreclientAClient(1000, {}, client), tKDPasConversio::NumeroClient);
    // The output was 0 before the call, so -1 shows that a failure overwrites it and does not
    // leave a number that looks usable.
    EXPECT_EQ(client, -1);
    EXPECT_EQ(Estat(), abans);
}

TEST_P(PreclientsEmpresa, FailureAtEachStepRollsBackBothDatabases)
{
    Executa("UPDATE KDINI SET I_IMAGENES='S'");
    context.RefrescaValorsTaulaINI();
    // The same file is recorded in the company's KDANX and in the shared ANEXOS, so a failure has
    // something to undo on the company side and something to leave alone on the shared side.
    Executa("INSERT INTO KDANX (X_TABLA,X_CODIGO,X_NOMBRE) VALUES ('KDPCL','1000','contrato.pdf')");
    ASSERT_TRUE(context.ObraBDTextesiAnnexes());
    dal::Connection& anexos = context.ConnexioTextesiAnnexes();
    ASSERT_TRUE(anexos.ExecSQL("INSERT INTO ANEXOS (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA) "
                               "VALUES ('KDPCL','1000','contrato.pdf','PDF','N')"));
    // Customer 58 of another company: never touched.
    ASSERT_TRUE(anexos.ExecSQL("INSERT INTO ANEXOS (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA) "
                               "VALUES ('KDCLI','58','viejo.pdf','PDF','N')"));
    // The helper below opens the shared database anew each time, so the rows just inserted must
    // outlast this close.
    context.TancaBDTextesiAnnexes();
    // Lists the shared attachments of customer 58, opening and closing the connection on each call
    // so that none is left open when the next conversion starts.
    auto anexosClient = [&] {
        EXPECT_TRUE(context.ObraBDTextesiAnnexes());
        dal::Query q(context.ConnexioTextesiAnnexes(),
                     "SELECT X_NOMBRE FROM ANEXOS WHERE X_TABLA='KDCLI' AND X_CODIGO='58' ORDER BY X_NOMBRE");
        QStringList noms;
        if (q.Open())
            for (; !q.Eof(); q.Next())
                noms << q.Value(0).toString().trimmed();
        q.Close();
        context.TancaBDTextesiAnnexes();
        return noms.join(',');
    };
    const QString abans = Estat();
    // Every step is made to fail in turn on the same data, which works only if each rollback is
    // complete: anything left by one round would show in the next one's snapshot.
    for (tKDPasConversio pas : {tKDPasConversio::NumeroClient, tKDPasConversio::CopiaCamps, tKDPasConversio::Traspas,
                                tKDPasConversio::Telefons, tKDPasConversio::Esborrat, tKDPasConversio::Transaccio}) {
        SCOPED_TRACE(int(pas));
        int client = 0;
        // The callback is asked about each step, and answering false makes that step fail. The
        // result must name that same step, which tells the caller where the conversion stopped.
        EXPECT_EQ(ConverteixPreclientAClient(1000, {}, client, [&](tKDPasConversio p) { return p != pas; }), pas);
        EXPECT_EQ(client, -1);
        EXPECT_EQ(Estat(), abans);
        EXPECT_EQ(anexosClient(), "viejo.pdf");
    }
    int client = 0;
    // Without the callback the same pre-customer converts, and still gets 58: the six failed
    // attempts used up no number.
    EXPECT_EQ(ConverteixPreclientAClient(1000, {}, client), tKDPasConversio::Cap);
    EXPECT_EQ(client, 58);
    // The file is present in both places but must arrive once, and the shared list of customer 58
    // must not gain contrato.pdf.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDANX WHERE X_TABLA='KDCLI' AND X_CODIGO='58'").toInt(), 1);
    EXPECT_EQ(anexosClient(), "viejo.pdf");
}

// The attachments every company sees belong to every company's pre-customer or customer of that
// number: the converted pre-customer's are copied into this company's own attachments of its new
// customer (those it had in this company win a name and the one card picture), and no shared row
// changes, another company's customer 58 included.
TEST_P(PreclientsEmpresa, OnlyTheConvertedRecordsAttachmentsMoveAndNoOtherCompanysRecordIsTouched)
{
    Executa("UPDATE KDINI SET I_IMAGENES='S'");
    context.RefrescaValorsTaulaINI();
    // Inserted without content, unlike the shared file of the same name, so the row's empty
    // content later shows which of the two was kept.
    Executa("INSERT INTO KDANX (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA) VALUES ('KDPCL','1000','contrato','pdf','S')");
    ASSERT_TRUE(context.ObraBDTextesiAnnexes());
    dal::Connection& anexos = context.ConnexioTextesiAnnexes();
    // The length is given because the text contains a zero byte: without it the array would stop
    // after 13 of the 16 bytes, and the test would not notice a copy cut at that point.
    const QByteArray foto("foto en bytes\0\x01\xff", 16);
    const struct {
        const char *taula, *codi, *nom, *extensio, *marca;
    } compartits[] = {
        {"KDPCL", "1000", "contrato", "pdf", ""},  // also in this company: this company's wins
        {"KDPCL", "1000", "foto", "jpg", "S"},     // copied, without a second card picture
        {"KDPCL", "1000", "nota", "txt", ""},
        {"KDCLI", "58", "viejo", "pdf", "S"},      // another company's customer 58
        {"KDPCL", "1001", "ajeno", "pdf", ""},     // another pre-customer
    };
    for (const auto& a : compartits)
        ASSERT_TRUE(anexos.ExecSQL("INSERT INTO ANEXOS (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA,X_ANEXO) "
                                   "VALUES (:T,:C,:N,:E,:M,:A)",
                                   {{"T", a.taula}, {"C", a.codi}, {"N", a.nom}, {"E", a.extensio}, {"M", a.marca}, {"A", foto}}))
            << anexos.LastError().message.toStdString();
    ASSERT_TRUE(anexos.Commit());
    // Turns a table into sorted lines of text, with the content in hexadecimal so that bytes that
    // are not text compare exactly. It serves both KDANX and ANEXOS because the columns read have
    // the same names in each.
    const auto files = [](dal::Connection& c, const QString& taula) {
        dal::Query q(c, "SELECT X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA,X_ANEXO FROM " + taula
                            + " ORDER BY X_TABLA,X_CODIGO,X_NOMBRE");
        QStringList r;
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next()) {
            QStringList f;
            for (int i = 0; i < 5; ++i)
                f << q.Value(i).toString().trimmed();
            f << QString::fromLatin1(q.Value(5).toByteArray().toHex());
            r << f.join('|');
        }
        return r;
    };
    // Taken before the conversion and compared after it; any row added, removed or changed in the
    // shared table makes the two lists differ.
    const QStringList compartitsAbans = files(anexos, "ANEXOS");
    anexos.Commit();
    context.TancaBDTextesiAnnexes();

    int client = 0;
    ASSERT_EQ(ConverteixPreclientAClient(1000, {}, client), tKDPasConversio::Cap);
    ASSERT_EQ(client, 58);
    const QString bytes = QString::fromLatin1(foto.toHex());
    // No KDPCL row may remain in the company's table. The shared photo arrives without its S mark,
    // because contrato already holds the card picture, and contrato keeps its own empty content.
    EXPECT_EQ(files(Empresa(), "KDANX"), QStringList({"KDCLI|58|contrato|pdf|S|", "KDCLI|58|foto|jpg||" + bytes,
                                                      "KDCLI|58|nota|txt||" + bytes}));
    ASSERT_TRUE(context.ObraBDTextesiAnnexes());
    EXPECT_EQ(files(context.ConnexioTextesiAnnexes(), "ANEXOS"), compartitsAbans);
    context.TancaBDTextesiAnnexes();
}

TEST_P(PreclientsEmpresa, TwoUsersConvertingAtOnceGetTwoNumbers)
{
    Executa("INSERT INTO KDPCL (C_NUMERO,C_EMPRESA) VALUES (1001,'OTRO')");
    // Another user's conversion holds customer 58 in a transaction still open.
    dal::Connection altre;
    altre.Params() = Empresa().Params();
    ASSERT_TRUE(altre.Open()) << altre.LastError().message.toStdString();
    dal::TransactionOptions noWait;
    // Makes this second connection report a lock conflict at once instead of waiting for it.
    noWait.wait = false;
    ASSERT_TRUE(altre.StartTransaction(noWait));
    // Left uncommitted on purpose: 58 is taken, although the other user has not confirmed it yet.
    ASSERT_TRUE(altre.ExecSQL("INSERT INTO KDCLI (C_NUMERO) VALUES (58)")) << altre.LastError().message.toStdString();
    int client = 0;
    // The commit of the other connection comes later in this same thread, so a conversion that
    // waited for it without limit would never return. It has to move on to 59.
    EXPECT_EQ(ConverteixPreclientAClient(1001, {}, client), tKDPasConversio::Cap);
    EXPECT_EQ(client, 59);
    EXPECT_TRUE(altre.Commit());
    altre.Close();
    // Both numbers must exist once the other user commits, which shows that neither insert
    // replaced or blocked the other.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO IN (58,59)").toInt(), 2);
}

}  // namespace

// Runs every test of the fixture once for each engine, as locking and rollback are the engine's
// own work.
EMPRESA_PROVA_MOTORS(PreclientsEmpresa);
