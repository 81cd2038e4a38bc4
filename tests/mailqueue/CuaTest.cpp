// The mail queue on every engine: rows handed to the sending thread end "S" or "O" through the
// three listeners, singles before serial rows, one connection per account, the claim of a row by
// two programs, and a bounded stop while a transfer hangs.
#include "EmpresaProva.h"
#include "EstacioProva.h"
#include "ServidorSMTPProva.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Correu.ProcessadorSpooler.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Util.Secrets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

QByteArray RTF(const QString& parText)
{
    tZ72DocumentRTF doc;
    doc.LlegeixText(parText);
    return doc.EscriuRTF();
}

class Cua : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        fTmpAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(fTmp.path()));
        ASSERT_TRUE(fServidor.Preparat());
        ConfigTLSCorreu().FitxerCA = fServidor.Certificat();
        ConfigTLSCorreu().PortsTLSImplicit = {465, fServidor.TLS};
        ASSERT_TRUE(context.ObraBDCorrespondencia());
        Corresp().ExecSQL(L("DELETE FROM SPOOLER"));
        Corresp().Commit();
        // User X keeps the SMTP password in its encrypted settings; user Y has none.
        dal::Connection& comu = context.ConnexioComu();
        for (const char* u : {"X", "Y"}) {
            dal::Query q(comu, L("SELECT COUNT(*) FROM USUARIOS WHERE U_CODIGO=:C"));
            q.SetParam(L("C"), L(u));
            ASSERT_TRUE(q.Open());
            if (q.Value(0).toInt() == 0) {
                dal::Query i(comu, L("INSERT INTO USUARIOS (U_CODIGO,U_NOMBRE) VALUES (:C,:C)"));
                i.SetParam(L("C"), L(u));
                ASSERT_TRUE(i.Exec()) << i.LastError().message.toStdString();
            }
        }
        dal::Query u(comu, L("UPDATE USUARIOS SET U_SMTP_C=:K WHERE U_CODIGO='X'"));
        u.SetParam(L("K"), XifraSecret(L("s3cret"), DadesAssociadesSecretUsuari(L("X"), L("U_SMTP_C"))));
        ASSERT_TRUE(u.Exec()) << u.LastError().message.toStdString();
        comu.Commit();
        fProcessador = std::make_unique<tZ72CorrespondenciaProcessadorSpooler>(nullptr);
        fProcessador->ContextOrigen = &context;
        fProcessador->MsEsperaMarca = 50;
        fProcessador->IntentsMarca = 3;
    }
    void TearDown() override
    {
        fProcessador.reset();
        ConfigTLSCorreu() = tZ72ConfigTLSCorreu();
        qputenv("TMPDIR", fTmpAnterior);
        EmpresaProva::TearDown();
    }
    dal::Connection& Corresp() { return context.ConnexioCorrespondencia(); }

    // A queued row: its account by listener port and user code, recipient, subject, archive.
    void Afegeix(int parID, int parPort, const QString& parUsuari, const QString& parAdreca, const QString& parAssumpte,
                 const tZ72ArrayOfAdjunts& parAdjunts = {}, const QString& parEstat = L("A"), const QString& parSerie = L("N"))
    {
        QByteArray arxiu;
        ASSERT_TRUE(CodificaZIPEnvio(RTF(L("Texto de ") + parAssumpte + L(" 5 €")), true, parAdjunts, arxiu));
        dal::Query q(Corresp(), L("INSERT INTO SPOOLER (S_ID,S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SERIE,S_REINT,S_CODUSU,"
                                  "S_E_MAIL,S_SMTP_S,S_SMTP_U,S_SMTP_C,S_DTIPO,S_DADDR,S_ASUNTO,S_MENSAJE) VALUES "
                                  "(:ID,:E,'','',:SE,1,:U,'remitent@quorva.test',:S,:SU,'','E',:D,:A,:M)"));
        q.SetParam(L("ID"), parID);
        q.SetParam(L("E"), parEstat);
        q.SetParam(L("SE"), parSerie);
        q.SetParam(L("U"), parUsuari);
        q.SetParam(L("S"), QStringLiteral("127.0.0.1:%1").arg(parPort));
        q.SetParam(L("SU"), parUsuari == QLatin1String("X") ? L("usuari") : QString());
        q.SetParam(L("D"), parAdreca);
        q.SetParam(L("A"), parAssumpte);
        q.SetParam(L("M"), arxiu);
        ASSERT_TRUE(q.Exec()) << q.LastError().message.toStdString();
        Corresp().Commit();
    }
    QStringList Fila(int parID)
    {
        dal::Query q(Corresp(), L("SELECT S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SMTP_C FROM SPOOLER WHERE S_ID=:ID"));
        q.SetParam(L("ID"), parID);
        QStringList r;
        if (q.Open() && !q.Eof())
            for (int i = 0; i < 4; ++i)
                r << q.Value(i).toString().trimmed();
        Corresp().Commit();
        return r;
    }
    QString Estat(int parID) { return Fila(parID).value(0); }
    // Lets the thread run until it ends (its pick-up runs on this thread).
    [[nodiscard]] bool EsperaFi(int parMs = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (fProcessador->Thread && !fProcessador->Thread->isFinished() && t.elapsed() < parMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        return !fProcessador->Thread || fProcessador->Thread->isFinished();
    }
    QStringList Assumptes(const QString& parBustia)
    {
        QStringList r;
        for (const QString& f : fServidor.Missatges(parBustia))
            r << ServidorSMTPProva::Llegeix(f).value(L("subject")).toString();
        return r;
    }

    QTemporaryDir fTmp;
    QTemporaryDir fFitxers;
    QByteArray fTmpAnterior;
    ServidorSMTPProva fServidor;
    std::unique_ptr<tZ72CorrespondenciaProcessadorSpooler> fProcessador;
};

TEST_P(Cua, RowsEndSentOrNotSentThroughTheThreeListeners)
{
    // The first attachment, one RTF file, travels as PDF.
    const QString rtf = fFitxers.filePath(L("carta.rtf"));
    {
        QFile f(rtf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(RTF(L("Carta adjunta 9 €")));
    }
    Afegeix(1, fServidor.StartTLS, L("X"), L("d@x.test"), L("starttls"), {{L("Carta"), true, {{rtf, false, L("Carta.RTF")}}, false}});
    Afegeix(2, fServidor.TLS, L("X"), L("d@x.test"), L("tls"));
    Afegeix(3, fServidor.Plain, L("Y"), L("d@x.test"), L("plain"));
    Afegeix(4, fServidor.Plain, L("Y"), L("rebutja@x.test"), L("rechazado"));
    Afegeix(5, fServidor.Plain, L("X"), L("d@x.test"), L("clave en claro"));
    Afegeix(6, fServidor.Plain, L("Y"), L("d@x.test"), L("cancelado"), {}, L("Z"));
    {
        Afegeix(7, fServidor.Plain, L("Y"), L("d@x.test"), L("roto"));
        dal::Query r(Corresp(), L("UPDATE SPOOLER SET S_MENSAJE=:M WHERE S_ID=7"));
        r.SetParam(L("M"), QByteArray("no es un zip"));
        ASSERT_TRUE(r.Exec());
        Corresp().Commit();
    }
    for (int id = 1; id <= 7; ++id)
        fProcessador->Encua(id, false);
    ASSERT_TRUE(EsperaFi());

    const QString ara = DonaDiaHoraEnvio(QDateTime::currentDateTime());
    const std::pair<int, const char*> esperats[] = {{1, "S"}, {2, "S"}, {3, "S"}, {4, "O"}, {5, "O"}, {6, "Z"}, {7, "O"}};
    for (const auto& [id, estat] : esperats) {
        const QStringList f = Fila(id);
        ASSERT_EQ(f.size(), 4) << id;
        EXPECT_EQ(f[0], L(estat)) << id;
        // The password never goes into the row.
        EXPECT_EQ(f[3], QString()) << id;
        if (id == 6) {
            EXPECT_EQ(f[1], QString());  // a cancelled row is passed over without a write
            continue;
        }
        EXPECT_EQ(f[1].size(), 14);
        EXPECT_LE(f[1], ara);
        EXPECT_EQ(f[2], CalculaValorS_DIAHORAO(f[1], f[0])) << id;
    }
    EXPECT_EQ(Assumptes(L("starttls")), QStringList{L("starttls")});
    EXPECT_EQ(Assumptes(L("tls")), QStringList{L("tls")});
    EXPECT_EQ(Assumptes(L("plain")), QStringList{L("plain")});

    // The RTF attachment arrived as a PDF that reads as one.
    const QJsonObject m = ServidorSMTPProva::Llegeix(fServidor.Missatges(L("starttls")).value(0), fFitxers.path());
    const QJsonObject part = m.value(L("parts")).toArray().at(0).toObject();
    EXPECT_EQ(part.value(L("filename")).toString(), L("Carta.pdf"));
    EXPECT_EQ(part.value(L("type")).toString(), L("application/pdf"));
    QProcess pdfinfo;
    pdfinfo.start(L("pdfinfo"), {fFitxers.filePath(L("Carta.pdf"))});
    ASSERT_TRUE(pdfinfo.waitForFinished(20000));
    EXPECT_EQ(pdfinfo.exitCode(), 0) << pdfinfo.readAllStandardError().toStdString();
    EXPECT_TRUE(m.value(L("plain")).toString().contains(L("5 €")));
    // The temporary files of the unpacked rows are gone.
    EXPECT_TRUE(QDir(fTmp.path()).entryList({L("Q8TMP*")}, QDir::Files).isEmpty());
}

TEST_P(Cua, SinglesFirstRepeatedNumbersAndOneConnectionPerAccount)
{
    for (int id = 1; id <= 3; ++id)
        Afegeix(id, fServidor.Plain, L("Y"), L("d@x.test"), QStringLiteral("serie %1").arg(id), {}, L("A"), L("S"));
    Afegeix(4, fServidor.Plain, L("Y"), L("d@x.test"), L("individual"));
    // Nothing is picked up before this thread returns to its events.
    fProcessador->Encua(1, true);
    fProcessador->Encua(2, true);
    fProcessador->Encua(2, true);
    fProcessador->Encua(3, true);
    fProcessador->Encua(4, false);
    EXPECT_EQ(fProcessador->LlistaIDPendentsEnvioEnSerie, QStringList({L("1"), L("2"), L("3")}));
    ASSERT_TRUE(EsperaFi());
    EXPECT_EQ(Assumptes(L("plain")), QStringList({L("individual"), L("serie 1"), L("serie 2"), L("serie 3")}));
    // Four rows of one account, one connection.
    EXPECT_EQ(fServidor.Connexions(L("plain")), 1);
    EXPECT_FALSE(fProcessador->IconaVisible());

    // A number handed again after it was sent is passed over.
    fProcessador->Encua(2, true);
    ASSERT_TRUE(EsperaFi());
    EXPECT_EQ(fServidor.Missatges(L("plain")).size(), 4);

    // Another account in between: the plain account connects again.
    Afegeix(5, fServidor.Plain, L("Y"), L("d@x.test"), L("a"));
    Afegeix(6, fServidor.StartTLS, L("X"), L("d@x.test"), L("b"));
    Afegeix(7, fServidor.Plain, L("Y"), L("d@x.test"), L("c"));
    for (int id : {5, 6, 7})
        fProcessador->Encua(id, false);
    ASSERT_TRUE(EsperaFi());
    EXPECT_EQ(fServidor.Connexions(L("plain")), 3);
    EXPECT_EQ(fServidor.Connexions(L("starttls")), 1);
    for (int id : {5, 6, 7})
        EXPECT_EQ(Estat(id), L("S")) << id;
}

}  // namespace

// The other program of a server: opens the mail database the test made and claims a row for the
// send time the test gives it.
QUORVA_FILL(ReclamaFilaCua)
{
    testsupport::EstacioEmpresa estacio;
    ASSERT_TRUE(estacio.Obre());
    tZ72DadesDeThread& context = estacio.Context();
    ASSERT_TRUE(context.ObraBDCorrespondencia()) << context.ConnexioCorrespondencia().LastError().message.toStdString();
    testsupport::DiuAlPare(L("LLEST"));
    const QString k = testsupport::LiniaDelPare();
    testsupport::DiuAlPare(QString::number(ReclamaFilaSpooler(context.ConnexioCorrespondencia(), 1, k)));
    context.TancaBDCorrespondencia();
}

namespace {

// Two programs claim one row: the first one has it, the other is refused, and a thread of the
// second handed the row passes it over. On a server the first is a program of its own; on the
// embedded engine (one workstation) another connection of this one.
TEST_P(Cua, TwoProgramsClaimOneRowOnce)
{
    Afegeix(1, fServidor.Plain, L("Y"), L("d@x.test"), L("una vez"));
    const QString k = DonaDiaHoraEnvio(QDateTime::currentDateTime());
    int primer = -1;
    if (GetParam() == empresaprova::Motor::FirebirdIncrustat) {
        tZ72DadesDeThread altre(context.Identitat());
        altre.CopiaIdentitat(context);
        altre.InicialitzaDefinicioTaules(QString(), true);
        ASSERT_TRUE(altre.ObraBDCorrespondencia());
        primer = ReclamaFilaSpooler(altre.ConnexioCorrespondencia(), 1, k);
        altre.TancaBDCorrespondencia();
    } else {
        testsupport::ProcesFill programa(L("ReclamaFilaCua"),
                                         testsupport::ValorsEstacio(context, GetParam(), root.path(), L("X")));
        ASSERT_EQ(programa.Resposta(), L("LLEST")) << programa.Sortida().toStdString();
        programa.Envia(k);
        bool ok = false;
        primer = programa.Resposta().toInt(&ok);
        ASSERT_TRUE(ok) << programa.Sortida().toStdString();
        ASSERT_TRUE(programa.EsperaFi());
        EXPECT_EQ(programa.Codi(), 0) << programa.Sortida().toStdString();
    }
    const int segon = ReclamaFilaSpooler(Corresp(), 1, k);
    EXPECT_EQ(primer + segon, 1);
    EXPECT_EQ(primer, 1);
    EXPECT_EQ(Estat(1), L("@"));
    // A thread handed the row now passes it over: nothing is sent twice.
    fProcessador->Encua(1, false);
    ASSERT_TRUE(EsperaFi());
    EXPECT_TRUE(fServidor.Missatges(L("plain")).isEmpty());
    EXPECT_EQ(Estat(1), L("@"));
    EXPECT_EQ(EscriuResultatSpooler(Corresp(), 99, L("S"), k), 0);
}

TEST_P(Cua, StopWhileATransferHangsEndsWithinTheBound)
{
    Afegeix(1, fServidor.Plain, L("Y"), L("lent@x.test"), L("lento"));
    Afegeix(2, fServidor.Plain, L("Y"), L("d@x.test"), L("despues"));
    fProcessador->Encua(1, false);
    fProcessador->Encua(2, false);
    QElapsedTimer t;
    t.start();
    while (Estat(1) != QLatin1String("@") && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(Estat(1), L("@"));
    ASSERT_TRUE(fProcessador->Enviant());
    // The close: stop request, a short wait, then the transfer is abandoned.
    t.restart();
    fProcessador->Atura();
    for (int i = 0; i < 10 && fProcessador->Enviant(); ++i) {
        QThread::msleep(100);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(fProcessador->AbandonaEnviament(10000));
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(Estat(1), L("O"));
    // The row not yet picked up keeps waiting.
    EXPECT_EQ(Estat(2), L("A"));
    EXPECT_FALSE(fProcessador->Enviant());
}

TEST_P(Cua, PendingMailDueGoesOutAndLaterTimesComeBackInQueueOrder)
{
    // The user's waiting rows read at a fixed moment: those without a time or due by then are
    // handed to the thread and sent; the others come back for the main window's timer, in the
    // queue's order, also a time that is no date (the timer arms nothing for it).
    const QDateTime ara(QDate(2026, 12, 16), QTime(8, 0, 0));
    struct Cas {
        int id;
        const char* usuari;
        const char* diaHora;
        const char* diaHoraO;
        const char* estat;
        const char* assumpte;
    };
    const Cas casos[] = {
        {1, "X", "", "1", "A", "sin hora"},
        {2, "X", "20261215230000", "2", "A", "vencido con el programa cerrado"},
        {3, "X", "20261216080000", "3", "A", "justo ahora"},
        {4, "X", "20261216100000", "4", "A", "a las diez"},
        {5, "X", "20261216090000", "5", "A", "a las nueve"},
        {6, "X", "20261316090000", "6", "A", "mes trece"},
        {7, "Y", "", "7", "A", "de otro usuario"},
        {8, "X", "", "8", "S", "ya enviado"},
    };
    for (const Cas& c : casos) {
        Afegeix(c.id, fServidor.StartTLS, L(c.usuari), L("d@x.test"), L(c.assumpte), {}, L(c.estat));
        dal::Query u(Corresp(), L("UPDATE SPOOLER SET S_DIAHORA=:H, S_DIAHORAO=:O WHERE S_ID=:ID"));
        u.SetParam(L("H"), L(c.diaHora));
        u.SetParam(L("O"), L(c.diaHoraO));
        u.SetParam(L("ID"), c.id);
        ASSERT_TRUE(u.Exec()) << u.LastError().message.toStdString();
        Corresp().Commit();
    }
    const QStringList mesTard = fProcessador->LliuraCorreuPendent(ara);
    EXPECT_EQ(mesTard, (QStringList{L("20261216100000"), L("20261216090000"), L("20261316090000")}));
    ASSERT_TRUE(EsperaFi());
    for (const int id : {1, 2, 3})
        EXPECT_EQ(Estat(id), L("S")) << id;
    for (const int id : {4, 5, 6, 7})
        EXPECT_EQ(Estat(id), L("A")) << id;
    EXPECT_EQ(Assumptes(L("starttls")).size(), 3);
    // Read again, nothing is handed twice: the rows sent are no longer waiting.
    EXPECT_EQ(fProcessador->LliuraCorreuPendent(ara).size(), 3);
    ASSERT_TRUE(EsperaFi());
    EXPECT_EQ(Assumptes(L("starttls")).size(), 3);
}

EMPRESA_PROVA_MOTORS(Cua);

}  // namespace
