// Queuing a mailing on every engine: the recipients of a serial mailing (selection, typed condition,
// count), saved groups, one row per recipient with its own merge, questions, failures and cancels,
// previews and letters, and an e-mail to a customer that reaches the SMTP listener and ends "S".
#include "EmpresaProva.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "ServidorSMTPProva.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Correu.Enviament.h"
#include "Z72.Correu.ProcessadorSpooler.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Secrets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

// A message: text with merge fields written as {NAME} (the four width characters added).
QByteArray Missatge(const QString& parPlantilla)
{
    // Each pass copies the text before the next '{' and turns the name up to its '}' into a field.
    // "Hola {X}!" gives a=5, the text "Hola ", b=7, the field code "0030X" showing "X", and goes
    // round again with "!". A text with no '{' left is inserted whole and ends the loop.
    tZ72DocumentRTF doc;
    QTextCursor c(doc.Cos());
    QString resta = parPlantilla;
    while (!resta.isEmpty()) {
        const qsizetype a = resta.indexOf(u'{');
        if (a < 0) {
            c.insertText(resta);
            break;
        }
        c.insertText(resta.left(a));
        // Every '{' in a template needs its '}' after it: the loop advances only by cutting the
        // text just past that '}'.
        const qsizetype b = resta.indexOf(u'}', a);
        const QString nom = resta.mid(a + 1, b - a - 1);
        doc.InsereixCamp(c, QStringLiteral("0030") + nom, nom);
        resta = resta.mid(b + 1);
    }
    return doc.EscriuRTF();
}

// Turns the archive held in S_MENSAJE back into plain text: unzip, read the RTF, write it as text.
// A step that fails returns a marker such as "<no zip>" instead of an empty string, so a failed
// comparison shows which step broke. The trim drops the line ends and blanks around the message,
// so the tests can compare whole texts.
QString TextMissatge(const QByteArray& parArxiu)
{
    QByteArray rtf;
    if (!DecodificaZIPEnvio(parArxiu, nullptr, rtf))
        return QStringLiteral("<no zip>");
    tZ72DocumentRTF doc;
    if (!doc.LlegeixRTF(rtf))
        return QStringLiteral("<no rtf>");
    return doc.EscriuText().trimmed();
}

}  // namespace

// ---- Without a database ----

TEST(Enviament, AddressesOfAFreeText)
{
    const std::pair<const char*, const char*> casos[] = {
        {"Juan: juan@x.es; ana@y.es.", "juan@x.es;ana@y.es"},
        {"sin arroba", ""},
        {"a@b.es", "a@b.es"},
        {"Ventas <v@x.es>;  ; c@d.es  \r\nmás", "<v@x.es>;c@d.es"},
    };
    for (const auto& [entrada, esperat] : casos)
        EXPECT_EQ(ExtreuAdrecesEMail(L(entrada)), L(esperat)) << entrada;
}

// What is forbidden outside a literal is allowed inside one: 'a;b' and 'update pending' pass,
// while a bare ';' or a comment sign does not. A SELECT inside IN (...) is accepted, but UNION and
// a nested DELETE are refused. "1=1) OR (1=1" has as many opening as closing brackets, yet it is
// refused because it closes one it never opened; DonaSQLSerie puts the condition between brackets,
// which such a text would break out of.
TEST(Enviament, ConditionIsOneExpression)
{
    const std::pair<const char*, bool> casos[] = {
        {"C_EMPRESA='O''Brien'", true},
        {"(C_NUMERO>1) AND (C_LOCALID LIKE 'Bar%')", true},
        {"C_NUMERO IN (SELECT C_NUMERO FROM KDCLI WHERE C_IDIOMA=2)", true},
        {"C_EMPRESA='a;b'", true},
        {"C_COMENTAR='update pending'", true},
        {"1=1; DELETE FROM KDCLI", false},
        {"1=1 -- rest", false},
        {"1=1 /* x */", false},
        {"1=1 # x", false},
        {"1=1) OR (1=1", false},
        {"(1=1", false},
        {"C_EMPRESA='abc", false},
        {"1=1 UNION SELECT U_CLAVE FROM USUARIOS", false},
        {"C_NUMERO=1 OR EXISTS (DELETE FROM KDCLI)", false},
    };
    for (const auto& [c, bo] : casos) {
        QString motiu;
        EXPECT_EQ(ComprovaCondicioEnviament(L(c), &motiu), bo) << c;
        // The reason is filled exactly when the condition is refused, so a caller can show it
        // without a second check.
        EXPECT_EQ(motiu.isEmpty(), bo) << c;
    }
}

// The first argument chooses the SQL dialect for taking the first character: false gives
// SUBSTRING(x FROM 1 FOR 1), true gives SUBSTR(x,1,1). E-mails select on the address column and
// letters on the street column; in both, a value that starts with '-' leaves the customer out.
TEST(Enviament, SelectionOfSerialMailings)
{
    EXPECT_EQ(DonaSeleccioSerie(false, teEMail, sdTots, L("C_E_MAIL"), L("C_DOMICIL")),
              L("(C_E_MAIL<>'') AND (SUBSTRING(C_E_MAIL FROM 1 FOR 1)<>'-')"));
    EXPECT_EQ(DonaSeleccioSerie(true, teCarta, sdTots, L("C_E_MAIL"), L("C_DOMICIL")),
              L("((NOT (C_DOMICIL IS NULL)) AND (SUBSTR(C_DOMICIL,1,1) <> '-'))"));
    // For letters to customers without e-mail, an address that is null, empty or starts with '-'
    // counts as none, and the street condition still applies on top of it.
    EXPECT_EQ(DonaSeleccioSerie(false, teCarta, sdSenseEMail, L("C_E_MAIL"), L("C_DOMICIL")),
              L("(((C_E_MAIL IS NULL)  OR (C_E_MAIL='') OR (SUBSTRING(C_E_MAIL FROM 1 FOR 1)='-')) AND "
                "((NOT (C_DOMICIL IS NULL)) AND (SUBSTRING(C_DOMICIL FROM 1 FOR 1) <> '-')))"));
    QString error;
    // The column name goes into the SQL as text, so anything that is not a plain name gives an
    // empty selection and an error instead of a condition that matches everyone.
    EXPECT_TRUE(DonaSeleccioSerie(false, teEMail, sdTots, L("C_E_MAIL='' OR 1=1 OR C_E_MAIL"), L("X"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // The typed condition joins the selection; a refused one gives no query.
    EXPECT_EQ(DonaSQLSerie(L("KDCLI"), L("S"), L("C_FINI_VAC>'01/02/26'")),
              L("SELECT * FROM KDCLI WHERE (S) AND (C_FINI_VAC>'2026-02-01')"));
    // A text that holds [condicionswhere] is used as a whole query: the selection takes the place
    // of the mark and the ORDER BY stays behind it. With no typed condition the selection goes in
    // without extra brackets.
    EXPECT_EQ(DonaSQLSerie(L("SELECT * FROM KDFAC WHERE [condicionswhere] ORDER BY 1"), L("S"), QString()),
              L("SELECT * FROM KDFAC WHERE S ORDER BY 1"));
    EXPECT_TRUE(DonaSQLSerie(L("KDCLI"), L("S"), L("1=1; DELETE FROM KDCLI"), &error).isEmpty());
}

TEST(Enviament, SeriesDelayMovesDateAndTime)
{
    // The start is 50 minutes before the year ends, so a short delay has to carry through day,
    // month and year. 90 minutes from 23:10:05 is 00:40:05 on 1 January 2027; 1440 is a full day
    // and keeps the time; 1500 adds one hour more and lands on 2 January at 00:10:05. A delay of 0
    // gives an empty key.
    const QDateTime ara(QDate(2026, 12, 31), QTime(23, 10, 5));
    EXPECT_EQ(DonaDiaHoraSerie(ara, 0), QString());
    EXPECT_EQ(DonaDiaHoraSerie(ara, 90), L("20270101004005"));
    EXPECT_EQ(DonaDiaHoraSerie(ara, 1440), L("20270101231005"));
    EXPECT_EQ(DonaDiaHoraSerie(ara, 1500), L("20270102001005"));
}

TEST(Enviament, SecretColumnsAreKnown)
{
    // The match is on particular columns, not on a word in the name: U_CLAVE is secret, while
    // C_CLAVE in the next list is an ordinary customer column.
    for (const char* n : {"U_SMTP_C", "I_SMTP_C", "V_PSW_TPV", "U_CLAVE", "I_POP3_C", "X_PASSWORD"})
        EXPECT_TRUE(EsCampSecretCorrespondencia(L(n))) << n;
    for (const char* n : {"C_EMPRESA", "C_CLAVE", "I_EMPRESA", "FECHPROG"})
        EXPECT_FALSE(EsCampSecretCorrespondencia(L(n))) << n;
    // The second argument is the value of the column. An encrypted or hashed value makes the
    // column secret even under a name like C_OBS that says nothing.
    EXPECT_TRUE(EsCampSecretCorrespondencia(L("C_OBS"), XifraSecret(L("x"))));
    EXPECT_TRUE(EsCampSecretCorrespondencia(L("C_OBS"), HashClauUsuari(L("abcdefgh"), 1000)));
}

// ---- On every engine ----

class Enviament : public EmpresaProva {
protected:
    // Leaves the same start for each test: an empty spooler, one settings row for "Casa Pepe", a
    // fixed user date and five customers. The base set-up has to run first, because the statements
    // after it use the context and the company's connection.
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // TMPDIR belongs to the whole process, so its old value is kept for TearDown. Until then,
        // temporary files that follow it land in fTmp, which is deleted along with the fixture.
        fTmpAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(fTmp.path()));
        // A fixed date makes the merged {FECHPROG} predictable. It does not move the sending time,
        // which Serie takes from the real clock.
        context.SetDataUsuari(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
        ASSERT_TRUE(context.ObraBDCorrespondencia());
        // FilesSpooler counts the whole table, so rows left by an earlier test would spoil its
        // counts. The spooler has a connection of its own, and its deletion is committed there.
        Corresp().ExecSQL(L("DELETE FROM SPOOLER"));
        Corresp().Commit();
        CreaVenedorZero();
        Executa(L("DELETE FROM KDINI"));
        Executa(L("INSERT INTO KDINI (I_EMPRESA) VALUES ('Casa Pepe')"));
        // The settings row was written with plain SQL, so the context has to read it again. Tests
        // that change KDINI later repeat this call before they queue anything.
        context.RefrescaValorsTaulaINI();
        // Each customer covers a case of the selections. 1, 2 and 3 have an e-mail address; 3 has
        // the street "-", so it gets no letter; 4 has an empty address; the address of 5 starts
        // with '-', which counts as none. So e-mails go to 1, 2 and 3, letters to 1, 2, 4 and 5,
        // and letters for those without e-mail to 4 and 5.
        const char* clients[][5] = {{"1", "Ana Pérez", "ana@x.test", "Mayor 1", "Burgos"},
                                    {"2", "O'Brien", "ob@x.test", "Real 2", "Soria"},
                                    {"3", "Bar Luis", "luis@x.test", "-", "León"},
                                    {"4", "Sin Correo", "", "Sol 4", "Ávila"},
                                    {"5", "Guion", "-no@x.test", "Luna 5", "Ávila"}};
        // The values are bound as parameters, so the quote in O'Brien needs no doubling here,
        // unlike in the typed conditions further down.
        for (const auto& c : clients)
            Executa(L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_E_MAIL,C_DOMICIL,C_LOCALID,C_IDIOMA,C_NUM_VEN) "
                      "VALUES (:N,:E,:M,:D,:L,1,0)"),
                    {{L("N"), QString::fromUtf8(c[0]).toInt()}, {L("E"), L(c[1])}, {L("M"), L(c[2])},
                     {L("D"), L(c[3])}, {L("L"), L(c[4])}});
    }
    // Puts TMPDIR back before the next test, which would otherwise inherit the path of a directory
    // removed together with this fixture.
    void TearDown() override
    {
        qputenv("TMPDIR", fTmpAnterior);
        EmpresaProva::TearDown();
    }
    dal::Connection& Corresp() { return context.ConnexioCorrespondencia(); }
    // Returns -1 when the count cannot be read, so a failed query never passes for an empty
    // spooler. The commit ends the read, and the next call counts afresh.
    int FilesSpooler()
    {
        dal::Query q(Corresp(), L("SELECT COUNT(*) FROM SPOOLER"));
        const int n = q.Open() && !q.Eof() ? q.Value(0).toInt() : -1;
        q.Close();
        Corresp().Commit();
        return n;
    }
    // A serial e-mail to the customers with an address (and the condition).
    tZ72ParametresEnviament Serie(const QString& parCondicio = QString(), const QString& parText = L("Hola {C_EMPRESA}"))
    {
        tZ72ParametresEnviament p;
        p.AmbConsulta = true;
        p.Consulta.Connexio = &Empresa();
        const QString sel = DonaSeleccioSerie(false, teEMail, sdTots, L("C_E_MAIL"), L("C_DOMICIL"));
        // The order by number fixes which recipient comes first, second and third; the tests
        // compare the results by position and rely on it.
        p.Consulta.SQL = DonaSQLSerie(L("KDCLI"), sel, parCondicio) + L(" ORDER BY C_NUMERO");
        p.Camps = DonaCampsDestinatari(L("KDCLI"));
        p.TipusDestinatari = 0;
        p.Assumpte = L("Oferta");
        p.Missatge = Missatge(parText);
        // The key is 90 minutes ahead of the real clock, worked out once here, so all rows of the
        // mailing can carry the same one.
        p.DiaHora = DonaDiaHoraSerie(QDateTime::currentDateTime(), 90);
        return p;
    }

    QTemporaryDir fTmp;
    QByteArray fTmpAnterior;
};

TEST_P(Enviament, RecipientsCountedOverTheWholeQuery)
{
    // A " FROM " inside a literal and a sub-query, and an ORDER BY: the count is the rows'.
    tZ72ConsultaDestinataris c{&Empresa(),
                               L("SELECT C_NUMERO, ' FROM X ORDER BY ' AS T FROM KDCLI WHERE C_NUMERO IN "
                                 "(SELECT C_NUMERO FROM KDCLI WHERE C_NUMERO>:DESDE) ORDER BY C_NUMERO"),
                               {{L("DESDE"), 1}}};
    // Starts at a value no count can give, so a call that reports success without setting the
    // total is noticed.
    qint64 total = -1;
    ASSERT_TRUE(CompteDestinataris(c, total));
    // The parameter is 1, which leaves customers 2, 3, 4 and 5. A count that cut the text at the
    // first " FROM " or ORDER BY would stumble over the literal.
    EXPECT_EQ(total, 4);
    // "Sin E-mail" letters: empty, null or "-" addresses with a street address not starting "-".
    Executa(L("UPDATE KDCLI SET C_E_MAIL=NULL WHERE C_NUMERO=4"));
    c.SQL = DonaSQLSerie(L("KDCLI"), DonaSeleccioSerie(false, teCarta, sdSenseEMail, L("C_E_MAIL"), L("C_DOMICIL")), QString());
    // The new query has no :DESDE, so the parameter of the previous one must go.
    c.Parametres.clear();
    ASSERT_TRUE(CompteDestinataris(c, total));
    EXPECT_EQ(total, 2);  // 4 and 5
    // A quote in a typed condition matches literally.
    c.SQL = DonaSQLSerie(L("KDCLI"), DonaSeleccioSerie(false, teEMail, sdTots, L("C_E_MAIL"), L("")), L("C_EMPRESA='O''Brien'"));
    ASSERT_TRUE(CompteDestinataris(c, total));
    EXPECT_EQ(total, 1);
    // The recipients are read in a read-only transaction: a statement that writes fails there.
    c.SQL = L("SELECT * FROM KDCLI");
    {
        // The refusal has to come from the engine: the statement is a valid DELETE for an existing
        // customer, and only the read-only option of the transaction makes it fail.
        dal::TransactionOptions o;
        o.readOnly = true;
        dal::Transaction t(Empresa(), o);
        ASSERT_TRUE(t.Start());
        dal::Query q(Empresa(), L("DELETE FROM KDCLI WHERE C_NUMERO=5"), &t);
        EXPECT_FALSE(q.Exec());
        t.Rollback();
    }
    // The same guard seen from the queue: with a DELETE as the recipients' query the call ends at
    // the count with kEnviamentSenseCompte, and the five customers are still there afterwards.
    tZ72ParametresEnviament p = Serie();
    p.Consulta.SQL = L("DELETE FROM KDCLI");
    EXPECT_EQ(CreaEnviamentSpooler(context, p).Codi, kEnviamentSenseCompte);
    EXPECT_EQ(Valor(L("SELECT COUNT(*) FROM KDCLI")).toInt(), 5);
}

TEST_P(Enviament, ThreeCustomersThreeRowsEachMerged)
{
    // The fields come from different places: C_EMPRESA from the recipient's row, FECHPROG from the
    // user's date and I_EMPRESA from the settings. NADA exists nowhere, and the last two are
    // secret columns. Square brackets around the fields make a blank result visible in the text.
    const tZ72ResultatEnviament r =
        CreaEnviamentSpooler(context, Serie(QString(), L("Hola {C_EMPRESA}, {FECHPROG} {I_EMPRESA} [{NADA}] [{I_SMTP_C}] [{V_PSW_TPV}]")));
    ASSERT_EQ(r.Codi, kEnviamentFet) << r.Error.toStdString();
    ASSERT_EQ(r.IDs.size(), 3);
    // The rows are read back from the table and not from r.Files, so the test sees what was really
    // stored. S_ID follows the order of insertion, which is the order of the recipients.
    dal::Query q(Corresp(), L("SELECT S_ESTADO,S_SERIE,S_DIAHORA,S_DIAHORAO,S_DADDR,S_DEMPRESA,S_SMTP_C,S_MENSAJE,S_REMPRESA,"
                              "S_CODUSU FROM SPOOLER ORDER BY S_ID"));
    ASSERT_TRUE(q.Open());
    const QString fecha = FormataDataCurta(context.DataUsuari().date());
    const char* noms[] = {"Ana Pérez", "O'Brien", "Bar Luis"};
    QString clau;
    for (int i = 0; i < 3; ++i, q.Next()) {
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.Value(0).toString().trimmed(), L("A"));
        EXPECT_EQ(q.Value(1).toString().trimmed(), L("S"));
        const QString k = q.Value(2).toString().trimmed();
        // The key is yyyyMMddHHmmss, 14 digits, the form parsed again at the end of the test.
        EXPECT_EQ(k.size(), 14);
        if (i == 0)
            clau = k;
        EXPECT_EQ(k, clau);  // one time key for the mailing
        EXPECT_EQ(q.Value(3).toString().trimmed(), k);
        EXPECT_EQ(q.Value(5).toString().trimmed(), L(noms[i]));
        EXPECT_EQ(q.Value(6).toString().trimmed(), QString());  // no password in the row
        // An unknown field and a secret one give the same single blank, so the text does not tell
        // whether the column exists.
        EXPECT_EQ(TextMissatge(q.Value(7).toByteArray()),
                  L("Hola ") + L(noms[i]) + L(", ") + fecha + L(" Casa Pepe [ ] [ ] [ ]"));
        EXPECT_EQ(q.Value(8).toString().trimmed(), L("Casa Pepe"));
        EXPECT_EQ(q.Value(9).toString().trimmed(), context.LUsuari());
    }
    q.Close();
    Corresp().Commit();
    // The delay of 90 minutes.
    const QDateTime quan = QDateTime::fromString(clau, L("yyyyMMddHHmmss"));
    // The key was worked out before the rows were written, so the distance to now is slightly
    // under 5400 seconds. The margin of 120 leaves room for a slow engine.
    EXPECT_NEAR(QDateTime::currentDateTime().secsTo(quan), 90 * 60, 120);
}

TEST_P(Enviament, MergeAndFooterNeverShowSecrets)
{
    // The user's password and a sales agent's point-of-sale code hash never reach a message.
    const QString u = context.LUsuari();
    // The password is encrypted together with its user and column name as associated data, so the
    // stored value belongs to this row and column. The same data must be given again wherever it
    // is decrypted.
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(L("UPDATE USUARIOS SET U_E_MAIL='yo@casa.test', U_SMTP_C=:K WHERE U_CODIGO=:U"),
                                               {{L("K"), XifraSecret(L("s3cret"), DadesAssociadesSecretUsuari(u, L("U_SMTP_C")))},
                                                {L("U"), u}}));
    context.ConnexioComu().Commit();
    // Loads the user's row again after the plain UPDATE; without it the merge of {U_E_MAIL} would
    // not see the new address.
    ASSERT_TRUE(context.fOmpleValorsTaulaUSU(u));
    Executa(L("UPDATE KDVEN SET V_NOMBRE='Agente', V_E_MAIL='ag@x.test', V_PSW_TPV=:H"), {{L("H"), HashClauUsuari(L("12345678"), 1000)}});
    // The footer is a template too: its fields go through the same merge as the message, so the
    // secrets are tried there as well. {U_E_MAIL} must be filled while the two passwords beside it
    // stay blank, which shows that user columns are not blocked as a whole.
    Executa(L("UPDATE KDINI SET I_PIEEMAIL=:P"), {{L("P"), Missatge(L("Firma {U_E_MAIL} [{U_SMTP_C}] [{I_SMTP_C}]"))}});
    context.RefrescaValorsTaulaINI();
    tZ72ParametresEnviament p;
    p.AmbConsulta = true;
    p.Consulta = {&Empresa(), L("SELECT * FROM KDVEN WHERE V_NUMERO=0"), {}};
    p.Camps = DonaCampsDestinatari(L("KDVEN"));
    p.TipusDestinatari = 1;
    p.Assumpte = L("Aviso");
    p.Missatge = Missatge(L("{V_NOMBRE} [{V_PSW_TPV}] [{U_SMTP_C}]"));
    const tZ72ResultatEnviament r = CreaEnviamentSpooler(context, p);
    ASSERT_EQ(r.Codi, kEnviamentFet) << r.Error.toStdString();
    const QString text = TextMissatge(r.Files.value(0).S_MENSAJE);
    EXPECT_TRUE(text.startsWith(L("Agente [ ] [ ]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("Firma yo@casa.test [ ] [ ]"))) << text.toStdString();
    EXPECT_FALSE(text.contains(L("s3cret")));
    // Neither template contains a '$', so one in the result could only have come from a merged
    // value.
    EXPECT_FALSE(text.contains(L("$")));
}

// The message and the footer are read once for the mailing: each recipient's message has its own
// merge and ends with the merged footer once, as one read for that recipient alone gave it.
TEST_P(Enviament, EveryRecipientsMessageEndsWithTheFooterOnce)
{
    // The footer sits in the settings as RTF with a field of its own, and I_EMPRESA gives "Firma
    // Casa Pepe" for every recipient.
    Executa(L("UPDATE KDINI SET I_PIEEMAIL=:P"), {{L("P"), Missatge(L("Firma {I_EMPRESA}"))}});
    context.RefrescaValorsTaulaINI();
    const tZ72ResultatEnviament r = CreaEnviamentSpooler(context, Serie());
    ASSERT_EQ(r.Codi, kEnviamentFet) << r.Error.toStdString();
    ASSERT_EQ(r.Files.size(), 3);
    const char* noms[] = {"Ana Pérez", "O'Brien", "Bar Luis"};
    QString primer;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString text = TextMissatge(r.Files.value(i).S_MENSAJE);
        EXPECT_TRUE(text.startsWith(L("Hola ") + L(noms[i]))) << text.toStdString();
        EXPECT_EQ(text.count(L("Firma Casa Pepe")), 1) << text.toStdString();
        EXPECT_FALSE(text.contains(u'{')) << text.toStdString();
        // Past the name, the same text for everyone.
        const QString resta = text.mid(text.indexOf(L(noms[i])) + L(noms[i]).size());
        // The rest of the first message is the yardstick for the others. Text that piled up from
        // one recipient to the next, such as a second footer, would make a later message differ.
        if (i == 0)
            primer = resta;
        EXPECT_EQ(resta.toStdString(), primer.toStdString());
    }
}

// Each recipient's message is the template copied again: a template with a header and a footer
// of its own gives every message the same ones, and the letterhead put into one letter's first
// header is not carried into the next letter, which has it once as well.
TEST_P(Enviament, EveryMessageHasTheTemplatesHeaderAndFooterAndOneLetterheadOfItsOwn)
{
    // The template is built in two steps: the body through Missatge, then header and footer
    // written straight into the document, as Missatge only fills the body.
    tZ72DocumentRTF plantilla;
    ASSERT_TRUE(plantilla.LlegeixRTF(Missatge(L("Hola {C_EMPRESA}"))));
    QTextCursor(plantilla.Capcalera(trpTotes)).insertText(L("Cabecera de la plantilla"));
    QTextCursor(plantilla.Peu(trpTotes)).insertText(L("Pie de la plantilla"));
    Executa(L("UPDATE KDINI SET I_MEMBRCAR=:P"), {{L("P"), Missatge(L("Membrete {I_EMPRESA}"))}});
    context.RefrescaValorsTaulaINI();
    // Unpacks a row and loads its message into the caller's document. It returns false if either
    // step fails, so the caller can assert on it before looking at the headers.
    const auto llegeix = [](const tZ72FilaSpooler& parFila, tZ72DocumentRTF& parDoc) {
        QByteArray rtf;
        return DecodificaZIPEnvio(parFila.S_MENSAJE, nullptr, rtf) && parDoc.LlegeixRTF(rtf);
    };
    struct Cas {
        const char* nom;
        tZ72CorrespondenciaTipusEnviament tipus;
        QStringList destinataris;
    };
    // The letters stop at customer 4 and skip 3, whose street is "-", so the third letter goes to
    // the customer without e-mail. Both kinds have three recipients, enough for something carried
    // from one message to the next to show.
    const Cas casos[] = {{"e-mails", teEMail, {L("Ana Pérez"), L("O'Brien"), L("Bar Luis")}},
                         {"letters", teCarta, {L("Ana Pérez"), L("O'Brien"), L("Sin Correo")}}};
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        tZ72ParametresEnviament p = Serie(cas.tipus == teCarta ? L("C_NUMERO<=4") : QString());
        p.Tipus = cas.tipus;
        // Switched on for both kinds, although only the letters are expected to take the
        // letterhead.
        p.MembreteActivat = true;
        // Serie builds a selection by e-mail address. Letters need the one by street, so the whole
        // query is replaced.
        if (cas.tipus == teCarta)
            p.Consulta.SQL = DonaSQLSerie(L("KDCLI"), DonaSeleccioSerie(false, teCarta, sdTots, L("C_E_MAIL"), L("C_DOMICIL")),
                                          L("C_NUMERO<=4")) + L(" ORDER BY C_NUMERO");
        p.Missatge = plantilla.EscriuRTF();
        tZ72CallbacksEnviament cb;
        cb.ImprimeixCarta = [](const tZ72FilaSpooler&, int) {};
        const tZ72ResultatEnviament r = CreaEnviamentSpooler(context, p, cb);
        ASSERT_EQ(r.Codi, kEnviamentFet) << r.Error.toStdString();
        ASSERT_EQ(r.Files.size(), cas.destinataris.size());
        for (qsizetype i = 0; i < r.Files.size(); ++i) {
            SCOPED_TRACE(i);
            tZ72DocumentRTF doc;
            ASSERT_TRUE(llegeix(r.Files[i], doc));
            EXPECT_TRUE(doc.Cos()->toPlainText().startsWith(L("Hola ") + cas.destinataris[i])) << doc.Cos()->toPlainText().toStdString();
            EXPECT_EQ(doc.Capcalera(trpTotes)->toPlainText(), L("Cabecera de la plantilla"));
            EXPECT_EQ(doc.Peu(trpTotes)->toPlainText(), L("Pie de la plantilla"));
            // The letterhead lives in a first-page header of its own, so the template's general
            // header stays as it was. In the e-mails that first-page header must not exist as a
            // separate one and reads as empty.
            EXPECT_EQ(doc.PrimeraPropia, cas.tipus == teCarta);
            // Compared as a whole text: a letterhead inserted twice, or one left over from the
            // letter before, would fail here.
            EXPECT_EQ(doc.Capcalera(trpPrimera)->toPlainText().trimmed(), cas.tipus == teCarta ? L("Membrete Casa Pepe") : QString());
        }
    }
}

TEST_P(Enviament, QuestionsAskedOnceAndACancelQueuesEveryoneWithBlanks)
{
    int preguntes = 0;
    tZ72CallbacksEnviament cb;
    // Stands in for the question window. It gets the message and the global answers known so far:
    // while that list is empty it fills the global questions too, afterwards only those of the
    // recipient. The filled document is written back into rtf, which is how the answers reach the
    // message.
    cb.Preguntes = [&](QByteArray& rtf, QList<PreguntesList>& globals) {
        ++preguntes;
        tZ72DocumentRTF doc;
        doc.LlegeixRTF(rtf);
        for (const tZ72CampRTF& c : doc.Camps())
            if (c.EsPreguntaGlobal() && globals.isEmpty())
                doc.PosaTextCamp(c.Id, L("rebaja"));
            else if (c.EsPregunta() && !c.EsPreguntaGlobal())
                doc.PosaTextCamp(c.Id, L("local"));
        if (globals.isEmpty())
            globals << PreguntesList{0, 0, QString(), L("rebaja")};
        rtf = doc.EscriuRTF();
        return true;
    };
    tZ72ResultatEnviament r = CreaEnviamentSpooler(context, Serie(QString(), L("{C_EMPRESA}: {PROMO??}")), cb);
    ASSERT_EQ(r.Codi, kEnviamentFet);
    EXPECT_EQ(preguntes, 1);  // the global question is not asked for the second and third
    ASSERT_EQ(r.Files.size(), 3);
    // The callback never ran for this recipient, so "rebaja" can only have come from the list of
    // global answers.
    EXPECT_EQ(TextMissatge(r.Files[1].S_MENSAJE), L("O'Brien: rebaja"));
    EXPECT_EQ(TextMissatge(r.Files[2].S_MENSAJE), L("Bar Luis: rebaja"));

    // Cancelling the questions asks no more in this mailing: every recipient is still queued,
    // the questions left blank.
    Corresp().ExecSQL(L("DELETE FROM SPOOLER"));
    Corresp().Commit();
    preguntes = 0;
    cb.Preguntes = [&](QByteArray&, QList<PreguntesList>&) {
        ++preguntes;
        return false;
    };
    r = CreaEnviamentSpooler(context, Serie(QString(), L("{C_EMPRESA}: [{PROMO??}] [{NOTA?}]")), cb);
    ASSERT_EQ(r.Codi, kEnviamentFet) << r.Error.toStdString();
    // One call for three recipients: returning false the first time silences the per-recipient
    // questions as well.
    EXPECT_EQ(preguntes, 1);
    EXPECT_EQ(FilesSpooler(), 3);
    ASSERT_EQ(r.Files.size(), 3);
    EXPECT_EQ(TextMissatge(r.Files[1].S_MENSAJE), L("O'Brien: [ ] [ ]"));
    EXPECT_EQ(TextMissatge(r.Files[2].S_MENSAJE), L("Bar Luis: [ ] [ ]"));
}

TEST_P(Enviament, ATextAttachedTakesTheCompanyLetterheadAndItsQuestions)
{
    // The company's letterhead for texts: a merge part whose page names the company.
    tLLDocument membret;
    membret.Crea<tLLFusionRTF>()->Crea<tLLRTF>()->Texto = Missatge(L("MEMBRETE {I_EMPRESA} [{U_E_MAIL}]"));
    // The letterhead is stored as a serialized report document, not as RTF like the e-mail footer,
    // so it goes through GravaDocumentLlistat first.
    Executa(L("UPDATE KDINI SET I_MEMBRTXT=:M"), {{L("M"), QString::fromLatin1(GravaDocumentLlistat(membret))}});
    context.RefrescaValorsTaulaINI();
    const QString empresa = context.ValorINI(L("I_EMPRESA")).toString().trimmed();
    // With an empty company name the header comparison below would pass without proving that the
    // field was merged.
    ASSERT_FALSE(empresa.isEmpty());

    // A text with a letterhead of its own and a question for each recipient.
    const QString cami = fTmp.filePath(L("oferta.rtf"));
    {
        // The block closes the file, so its content is on disk before the mailing reads it.
        QFile f(cami);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written by hand to have exactly what is needed: a header to be replaced, a field of the
        // customer's row, and the question DTO?, which has a single question mark and so belongs
        // to each recipient.
        f.write("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Tahoma;}}{\\header \\pard CABECERA PROPIA\\par}"
                "\\pard Oferta para {\\field{\\*\\fldinst MERGEFIELD \"0030C_EMPRESA\"}{\\fldrslt x}}: "
                "{\\field{\\*\\fldinst MERGEFIELD \"0004DTO?\"}{\\fldrslt  }}\\par}");
    }
    tZ72ParametresEnviament p = Serie(QString(), L("Hola"));
    p.Adjunts = {tZ72Adjunt{L("Oferta"), true, {tZ72FitxerAdjunt{cami, false, L("oferta.rtf")}}}};
    int preguntes = 0;
    tZ72CallbacksEnviament cb;
    cb.Preguntes = [&](QByteArray& rtf, QList<PreguntesList>&) {
        ++preguntes;
        tZ72DocumentRTF doc;
        doc.LlegeixRTF(rtf);
        // The answer carries the number of the call, "dto1", "dto2", "dto3", so each attached text
        // shows which round of questions filled it.
        for (const tZ72CampRTF& c : doc.Camps())
            if (c.EsPregunta())
                doc.PosaTextCamp(c.Id, L("dto") + QString::number(preguntes));
        rtf = doc.EscriuRTF();
        return true;
    };
    const tZ72ResultatEnviament r = CreaEnviamentSpooler(context, p, cb);
    ASSERT_EQ(r.Codi, kEnviamentFet) << r.Error.toStdString();
    ASSERT_EQ(r.Files.size(), 3);
    EXPECT_EQ(preguntes, 3);  // the text's own question, once per recipient
    const QStringList noms{L("Ana Pérez"), L("O'Brien"), L("Bar Luis")};
    for (int i = 0; i < 3; ++i) {
        tZ72LlistaAdjunts adjunts;
        QByteArray missatge;
        ASSERT_TRUE(DecodificaZIPEnvio(r.Files[i].S_MENSAJE, &adjunts, missatge));
        ASSERT_EQ(adjunts.Count(), 1);
        // Decoding has written the attachment to disk, and NomDisc is where to read it from.
        QFile f(adjunts.GetAdjunt(0).FitxersAdjunts.value(0).NomDisc);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        tZ72DocumentRTF doc;
        ASSERT_TRUE(doc.LlegeixRTF(f.readAll()));
        ASSERT_NE(doc.Capcalera(trpTotes), nullptr);
        // The company's letterhead in place of the text's own; a user's column is no setting.
        EXPECT_EQ(doc.Capcalera(trpTotes)->toPlainText().trimmed(), L("MEMBRETE ") + empresa + L(" [ ]")) << i;
        EXPECT_EQ(doc.Cos()->toPlainText().trimmed(),
                  L("Oferta para ") + noms[i] + L(": dto") + QString::number(i + 1)) << i;
    }
}

TEST_P(Enviament, FailureQueuesNoneCancelKeepsRowsWritten)
{
    tZ72CallbacksEnviament cb;
    // Makes the write of the second row fail, after the first has already been written. The empty
    // spooler below therefore shows that the first row was undone too, and the error names the
    // recipient that failed.
    cb.FallaEscriptura = [](int n) { return n == 2; };
    tZ72ResultatEnviament r = CreaEnviamentSpooler(context, Serie(), cb);
    EXPECT_EQ(r.Codi, kEnviamentError);
    EXPECT_TRUE(r.Error.contains(L("O'Brien"))) << r.Error.toStdString();
    EXPECT_TRUE(r.IDs.isEmpty());
    EXPECT_EQ(FilesSpooler(), 0);

    // A real failure of the insert (a subject too long for its column is refused before it is sent).
    tZ72ParametresEnviament p = Serie();
    // Clears the forced failure, which would otherwise stop the second mailing as well.
    cb = {};
    // Returning false cancels. It happens on the third recipient, so the first two rows are kept.
    // Unlike a failure, a cancel ends with kEnviamentFet, and only CancelatPerUsuari tells it
    // apart.
    cb.Progres = [](int n, qint64) { return n < 3; };
    r = CreaEnviamentSpooler(context, p, cb);
    EXPECT_EQ(r.Codi, kEnviamentFet);
    EXPECT_TRUE(r.CancelatPerUsuari);
    EXPECT_EQ(r.IDs.size(), 2);
    EXPECT_EQ(FilesSpooler(), 2);
}

TEST_P(Enviament, PreviewOfFortyAndLetters)
{
    // Adds 37 customers, numbers 10 to 46. With the three of SetUp that have an address, the
    // mailing has 40 recipients.
    for (int n = 10; n < 47; ++n)
        Executa(L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_E_MAIL,C_DOMICIL,C_NUM_VEN) VALUES (:N,'C','c@x.test','D',0)"),
                {{L("N"), n}});
    tZ72ParametresEnviament p = Serie();
    p.Previsualitzar = true;
    qint64 vist = -1;
    tZ72CallbacksEnviament cb;
    // The preview receives the first recipient's row and the total of the mailing. Returning true
    // asks to send from the preview: the call ends with its own code after one recipient, and the
    // queueing is left to the caller.
    cb.Previsualitza = [&](const tZ72FilaSpooler& f, int, qint64 total) {
        vist = total;
        EXPECT_EQ(f.S_DEMPRESA, L("Ana Pérez"));
        return true;
    };
    tZ72ResultatEnviament r = CreaEnviamentSpooler(context, p, cb);
    EXPECT_EQ(r.Codi, kEnviamentEnviaDesDePreview);
    EXPECT_EQ(vist, 40);
    EXPECT_EQ(r.Processats, 1);
    EXPECT_EQ(FilesSpooler(), 0);

    // Letters to a query print one per recipient and queue nothing.
    QStringList impreses;
    cb = {};
    cb.ImprimeixCarta = [&](const tZ72FilaSpooler& f, int) { impreses << f.S_DEMPRESA; };
    p = Serie(L("C_NUMERO<=4"));
    p.Tipus = teCarta;
    // The query of Serie asks for an e-mail address and would leave out customer 4, so it is
    // replaced by the one for letters.
    p.Consulta.SQL = DonaSQLSerie(L("KDCLI"), DonaSeleccioSerie(false, teCarta, sdTots, L("C_E_MAIL"), L("C_DOMICIL")),
                                  L("C_NUMERO<=4")) + L(" ORDER BY C_NUMERO");
    r = CreaEnviamentSpooler(context, p, cb);
    EXPECT_EQ(r.Codi, kEnviamentFet);
    // Customer 3 is missing for its street "-", and the limit of 4 keeps out customer 5 and the
    // ones added above.
    EXPECT_EQ(impreses, (QStringList{L("Ana Pérez"), L("O'Brien"), L("Sin Correo")}));
    EXPECT_EQ(r.Files.value(0).S_DTIPO, L("C"));
    EXPECT_EQ(r.Files.value(0).S_DDOMICILIO, L("Mayor 1"));
    EXPECT_EQ(FilesSpooler(), 0);

    // A letter to one recipient given by its values, not previewed, is neither printed nor
    // queued: its row is made in memory only. Previewed, it is shown, and printed from there.
    impreses.clear();
    // No query is set: name and street are given directly, and the only field is one that exists
    // nowhere.
    tZ72ParametresEnviament u;
    u.Tipus = teCarta;
    u.Nom = L("Juana");
    u.Domicili = L("Plaza 3");
    u.Missatge = Missatge(L("Estimada {NADA}"));
    r = CreaEnviamentSpooler(context, u, cb);
    EXPECT_EQ(r.Codi, kEnviamentFet);
    EXPECT_TRUE(impreses.isEmpty()) << impreses.join(u',').toStdString();
    EXPECT_EQ(r.CartesImpreses, 0);
    ASSERT_EQ(r.Files.size(), 1);
    EXPECT_EQ(r.Files[0].S_DEMPRESA, L("Juana"));
    EXPECT_TRUE(r.IDs.isEmpty());
    EXPECT_EQ(FilesSpooler(), 0);
    vist = -1;
    cb.Previsualitza = [&](const tZ72FilaSpooler& f, int, qint64 total) {
        vist = total;
        EXPECT_EQ(f.S_DEMPRESA, L("Juana"));
        // Closing the preview without sending gives kEnviamentFet, not the code for sending from
        // the preview, and the letter is not printed by this call.
        return false;
    };
    u.Previsualitzar = true;
    r = CreaEnviamentSpooler(context, u, cb);
    EXPECT_EQ(r.Codi, kEnviamentFet);
    EXPECT_EQ(vist, 1);
    EXPECT_TRUE(impreses.isEmpty());
    EXPECT_EQ(FilesSpooler(), 0);
    // One recipient picked by its number comes through a query of one row: that letter is printed.
    p = Serie(L("C_NUMERO=2"));
    p.Tipus = teCarta;
    p.TipusDestinatari = -1;
    p.Consulta.SQL = DonaSQLSerie(L("KDCLI"), DonaSeleccioSerie(false, teCarta, sdTots, L("C_E_MAIL"), L("C_DOMICIL")),
                                  L("C_NUMERO=2"));
    r = CreaEnviamentSpooler(context, p, cb);
    EXPECT_EQ(r.Codi, kEnviamentFet);
    // The list was still empty before this call, so it holds just the letter to customer 2. Going
    // through a query is what makes the difference from the letter given by its values.
    EXPECT_EQ(impreses, QStringList{L("O'Brien")});
    EXPECT_EQ(FilesSpooler(), 0);
}

TEST_P(Enviament, GroupsSavedReadAndRefused)
{
    dal::Connection& comu = context.ConnexioComu();
    comu.ExecSQL(L("DELETE FROM CORRESPGES"));
    comu.Commit();
    tZ72GrupCorrespondencia g{7, L("Clientes O'Brien"), L("KDCLI"), L("C_EMPRESA='O''Brien' AND C_ALTA>'01/02/26'"),
                              L("Hola"), L("C_E_MAIL")};
    QString error;
    // Saved twice under the same number 7: the second call must replace the first, and the read
    // below finds the subject "Segunda".
    ASSERT_TRUE(GravaGrupCorrespondencia(comu, context.LUsuari(), g, &error)) << error.toStdString();
    g.Assumpte = L("Segunda");
    ASSERT_TRUE(GravaGrupCorrespondencia(comu, context.LUsuari(), g, &error)) << error.toStdString();
    tZ72GrupCorrespondencia l;
    ASSERT_TRUE(LlegeixGrupCorrespondencia(comu, context.LUsuari(), 7, l, &error)) << error.toStdString();
    EXPECT_EQ(l.Nom, L("Clientes O'Brien"));
    EXPECT_EQ(l.Assumpte, L("Segunda"));
    // The date is stored in ISO form, day first when typed: '01/02/26' becomes 1 February 2026.
    // The doubled quote stays as it was, since the text is still SQL.
    EXPECT_EQ(l.Condicio, L("C_EMPRESA='O''Brien' AND C_ALTA>'2026-02-01'"));
    EXPECT_EQ(l.Camp, L("C_E_MAIL"));
    // A failing update is reported (a name longer than its column).
    g.Nom = QString(80, u'x');
    EXPECT_FALSE(GravaGrupCorrespondencia(comu, context.LUsuari(), g, &error));
    EXPECT_FALSE(error.isEmpty());
    // Ends the transaction of the failed statement so the connection can be used for the next
    // step.
    comu.Rollback();
    // A condition with a second statement is refused typed and read back.
    g.Nom = L("Malo");
    g.Condicio = L("1=1; DELETE FROM KDCLI");
    EXPECT_FALSE(GravaGrupCorrespondencia(comu, context.LUsuari(), g, &error));
    // Writes the condition past GravaGrupCorrespondencia, which has just refused it. This way the
    // check made on reading is tested on its own.
    ASSERT_TRUE(comu.ExecSQL(L("UPDATE CORRESPGES SET G_CONDIC=:C WHERE G_GRUPO=7"), {{L("C"), g.Condicio}}));
    comu.Commit();
    error.clear();
    EXPECT_FALSE(LlegeixGrupCorrespondencia(comu, context.LUsuari(), 7, l, &error));
    EXPECT_FALSE(error.isEmpty());
    // l still held the valid condition of the earlier read, so an empty one means the failed read
    // cleared it.
    EXPECT_TRUE(l.Condicio.isEmpty());
    EXPECT_FALSE(LlegeixGrupCorrespondencia(comu, context.LUsuari(), 99, l, &error));
}

TEST_P(Enviament, EMailToACustomerArrivesAndEndsSent)
{
    ServidorSMTPProva servidor;
    ASSERT_TRUE(servidor.Preparat());
    SetArgumentsLogSMTP({L("/LOGSMTP")});
    // The password travels only over TLS: the listener that upgrades with STARTTLS.
    ConfigTLSCorreu().FitxerCA = servidor.Certificat();
    // TLS settings and log arguments are global to the process. The destructor puts them back on
    // every way out, including the early return of a failed ASSERT.
    struct Restaura {
        ~Restaura()
        {
            ConfigTLSCorreu() = tZ72ConfigTLSCorreu();
            SetArgumentsLogSMTP({});
        }
    } restaura;
    dal::Connection& comu = context.ConnexioComu();
    const QString u = context.LUsuari();
    ASSERT_TRUE(comu.ExecSQL(L("UPDATE USUARIOS SET U_E_MAIL='yo@quorva.test', U_SMTP_S=:S, U_SMTP_U='usuari', U_SMTP_C=:K "
                               "WHERE U_CODIGO=:U"),
                             {{L("S"), QStringLiteral("127.0.0.1:%1").arg(servidor.StartTLS)},
                              {L("K"), XifraSecret(L("s3cret"), DadesAssociadesSecretUsuari(u, L("U_SMTP_C")))},
                              {L("U"), u}}));
    comu.Commit();
    ASSERT_TRUE(context.fOmpleValorsTaulaUSU(u));

    // The single recipient of the window with its number: the customer's row, bound.
    tZ72ParametresEnviament p;
    // A recipient found through a query but outside a series: the row is expected with S_SERIE
    // "N", where the mailings of Serie store "S".
    p.AmbConsulta = true;
    p.Consulta = {&Empresa(), L("SELECT * FROM KDCLI WHERE C_NUMERO=:P1"), {{L("P1"), 2}}};
    p.Camps = DonaCampsDestinatari(L("KDCLI"));
    p.Assumpte = L("Su pedido");
    p.Missatge = Missatge(L("Estimado {C_EMPRESA}"));
    tZ72ResultatEnviament r = CreaEnviamentSpooler(context, p);
    ASSERT_EQ(r.Codi, kEnviamentFet) << r.Error.toStdString();
    ASSERT_EQ(r.IDs.size(), 1);
    EXPECT_EQ(r.Files[0].S_DADDR, L("ob@x.test"));
    EXPECT_EQ(r.Files[0].S_SERIE, L("N"));
    EXPECT_EQ(r.Files[0].S_SMTP_S, QStringLiteral("127.0.0.1:%1").arg(servidor.StartTLS));
    EXPECT_GT(r.IDs[0], 0);

    tZ72CorrespondenciaProcessadorSpooler processador(nullptr);
    // The processor needs the context it works for before anything is queued to it.
    processador.ContextOrigen = &context;
    processador.Encua(r.IDs[0], false);
    QElapsedTimer t;
    t.start();
    QString estat;
    // The sending runs beside this thread, so the loop keeps handling events while it polls the
    // row, for 60 seconds at most. It stops at "S" or "O"; any other state means waiting on.
    while (t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        dal::Query q(Corresp(), L("SELECT S_ESTADO FROM SPOOLER WHERE S_ID=:ID"));
        q.SetParam(L("ID"), r.IDs[0]);
        estat = q.Open() && !q.Eof() ? q.Value(0).toString().trimmed() : QString();
        q.Close();
        // Ends this read, so the next round starts a new one and can see the state written
        // meanwhile by the processor.
        Corresp().Commit();
        if (estat == QLatin1String("S") || estat == QLatin1String("O"))
            break;
    }
    EXPECT_EQ(estat, L("S"));
    {
        QFile log(FitxerLogSMTP());
        // The SMTP log is added to the output only when the mail did not end in "S", to show where
        // the conversation stopped.
        if (estat != QLatin1String("S") && log.open(QIODevice::ReadOnly))
            ADD_FAILURE() << log.readAll().toStdString();
    }
    // Lets the processor's thread end before the test goes on and its objects are destroyed.
    // Events are still handled meanwhile, and the wait shares the 60 seconds counted above.
    while (processador.Thread && !processador.Thread->isFinished() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks for what arrived at the STARTTLS listener, so exactly one message here also shows which
    // way the mail went.
    const QStringList rebuts = servidor.Missatges(L("starttls"));
    ASSERT_EQ(rebuts.size(), 1);
    const QJsonObject m = ServidorSMTPProva::Llegeix(rebuts[0]);
    EXPECT_EQ(m.value(L("subject")).toString(), L("Su pedido"));
    EXPECT_TRUE(m.value(L("plain")).toString().contains(L("Estimado O'Brien")));
}

// Gives the TEST_P cases their engines as parameters; the plain TEST cases at the top need no
// database and take none.
EMPRESA_PROVA_MOTORS(Enviament);
