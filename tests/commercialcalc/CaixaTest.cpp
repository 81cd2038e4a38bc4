// The cash journal on a company of each engine: numbering, the row kinds, hours, means of
// payment, the document entry, and eight connections writing at once.
#include "EmpresaProva.h"
#include "KD.Defs.Caixa.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QThread>
#include <atomic>
#include <thread>

using empresaprova::EmpresaProva;

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }

class Caixa : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        CreaVenedorZero();
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE) VALUES ('EF', 'Efectivo')");
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    }
    // One row with the usual values; returns the number used.
    int Grava(int numero, int linia, const QString& tipus = "T", const QString& moneda = "EF",
              const QString& autoritzacio = {}, const QString& hora = "0", dal::Transaction* t = nullptr)
    {
        GravaMovimentCaixa(numero, linia, "TERM1", tipus, "A", 15, 0, "Pago", D("12.5"), moneda, autoritzacio,
                           D("10"), D("12.5"), 2, "N", QDateTime(), hora, t);
        return numero;
    }
    int Files() { return Valor("SELECT COUNT(*) FROM KDCAJ").toInt(); }
    // The journal's counter as it stands: the last number handed out.
    int Comptador()
    {
        return Valor(EsFirebird() ? "SELECT GEN_ID(KDCAJ_NUM, 0) FROM RDB$DATABASE"
                                  : "SELECT N_ULTIM FROM KDCAJ_NUM WHERE N_ID = 1")
            .toInt();
    }
    // A company from before the journal's counter (its processes pass not run again since).
    void SenseComptador() { Executa(EsFirebird() ? "DROP SEQUENCE KDCAJ_NUM" : "DROP TABLE KDCAJ_NUM"); }
    // The processes pass of the journal, as a data upgrade runs it again.
    void ProcessosCaixa()
    {
        for (const tZ72DefTaula& t : context.Taules)
            if (t.Nom == QLatin1String("KDCAJ")) {
                ASSERT_TRUE(context.CreaTaula(Empresa(), t, te_edProcessos)) << Empresa().LastError().message.toStdString();
                return;
            }
        ADD_FAILURE() << "no KDCAJ";
    }
    // A row of line 1 written outside the counter, committed.
    void FilaDirecta(int numero, dal::Connection* c = nullptr, dal::Transaction* t = nullptr)
    {
        dal::Connection& con = c ? *c : Empresa();
        ASSERT_TRUE(con.ExecSQL("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_TERMINAL,J_ACUMULAD) "
                                "VALUES (:n,1,'T','ALTRA','N')",
                                {{"n", numero}}, t))
            << con.LastError().message.toStdString();
        if (!t)
            con.Commit();
    }
};

TEST_P(Caixa, NumbersLinesAndErrors)
{
    EXPECT_EQ(Grava(0, 1), 1);
    EXPECT_EQ(Grava(1, 2), 1);
    EXPECT_EQ(Grava(0, 1, "M"), 2);
    EXPECT_EQ(Valor("SELECT J_FECHA FROM KDCAJ WHERE J_NUMERO=1 AND J_LINEA=1").toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(Valor("SELECT J_ACUMULAD FROM KDCAJ WHERE J_NUMERO=1 AND J_LINEA=1").toString(), "N");
    EXPECT_EQ(Valor("SELECT J_TRA_FAC FROM KDCAJ WHERE J_NUMERO=1 AND J_LINEA=1").toString().trimmed(), "");
    // Errors reach the caller and write nothing.
    struct Cas {
        int numero, linia;
        const char* tipus;
        const char* missatge;
    };
    const Cas casos[] = {
        {0, 1, "X", "J_TIPO_REG=X"},
        {0, 2, "T", "parNumero=0/parNumLinea<>1"},
        {1, 1, "T", nullptr},  // a number the caller gave that is taken
    };
    for (const Cas& c : casos) {
        const int abans = Files();
        try {
            Grava(c.numero, c.linia, QString::fromLatin1(c.tipus));
            ADD_FAILURE() << c.tipus << c.linia;
        } catch (const Exception& e) {
            if (c.missatge) {
                EXPECT_EQ(e.message(), QString::fromLatin1(c.missatge));
            }
        }
        EXPECT_EQ(Files(), abans);
    }
}

TEST_P(Caixa, DescriptionHourAndMeans)
{
    Grava(0, 1, "T", "EF", "  1234  ", "0");
    EXPECT_EQ(Valor("SELECT J_DESCRIP FROM KDCAJ WHERE J_NUMERO=1").toString().trimmed(), "Pago, AUTORI:1234");
    EXPECT_EQ(Valor("SELECT J_HORA FROM KDCAJ WHERE J_NUMERO=1").toString().trimmed(), "");
    Grava(0, 1, "T", "", "   ", "1");
    EXPECT_EQ(Valor("SELECT J_DESCRIP FROM KDCAJ WHERE J_NUMERO=2").toString().trimmed(), "Pago");
    EXPECT_TRUE(Valor("SELECT J_MONEDA FROM KDCAJ WHERE J_NUMERO=2").isNull());
    // The working date is in the past: the hour is coded with a letter.
    const QString hora = Valor("SELECT J_HORA FROM KDCAJ WHERE J_NUMERO=2").toString();
    ASSERT_EQ(hora.size(), 5);
    EXPECT_TRUE(QStringLiteral("ABC").contains(hora.at(0))) << hora.toStdString();
    // Rounding creates its means of payment first.
    EXPECT_FALSE(Valor("SELECT COUNT(*) FROM KDMCB WHERE M_CODIGO='RR'").toInt());
    Grava(0, 1, "T", "RR");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMCB WHERE M_CODIGO='RR'").toInt(), 1);
    Grava(0, 1, "T", "RR");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCAJ WHERE J_MONEDA='RR'").toInt(), 2);
    // Kind T without series when tickets are grouped.
    Executa("UPDATE KDINI SET I_FACT_TIC='G'");
    context.RefrescaValorsTaulaINI();
    const int n = Grava(0, 1, "T");
    EXPECT_EQ(Valor("SELECT J_SERIE FROM KDCAJ WHERE J_NUMERO=:n", {{"n", n}}).toString().trimmed(), "");
}

TEST_P(Caixa, DocumentPaymentMovesThePendingOpeningRow)
{
    // An opening row of the terminal for a later day, not taken by a closing.
    int obertura = 0;
    GravaMovimentCaixa(obertura, 1, "X", "S", "", 0, 0, "Apertura", D("100"), "EF", "", Money(), Money(), 0, "",
                       QDateTime(QDate(2026, 3, 12), QTime()), "0");
    GravaMovimentCaixaDocument("X", "", "", "EF", Money(), Money(), Money(), 7);
    EXPECT_EQ(Files(), 1);  // nothing for a zero amount
    GravaMovimentCaixaDocument("X", "A", "15", "EF", D("30"), D("24.79"), D("30"), 7);
    EXPECT_EQ(Valor("SELECT J_TIPO_REG FROM KDCAJ WHERE J_NUMERO=2").toString(), "F");
    EXPECT_EQ(Valor("SELECT J_NUM_DOC FROM KDCAJ WHERE J_NUMERO=2").toInt(), 15);
    EXPECT_EQ(Valor("SELECT J_DESCRIP FROM KDCAJ WHERE J_NUMERO=2").toString().trimmed(), "A-15");
    EXPECT_EQ(VariantAMoneda(Valor("SELECT J_TOTAL FROM KDCAJ WHERE J_NUMERO=2")), Money());
    EXPECT_EQ(Valor("SELECT J_FECHA FROM KDCAJ WHERE J_NUMERO=1").toDate(), QDate(2026, 3, 10));
    GravaMovimentCaixaDocument("X", "", "", "EF", D("5"), Money(), Money(), 7);
    EXPECT_EQ(Valor("SELECT J_TIPO_REG FROM KDCAJ WHERE J_NUMERO=3").toString(), "M");
    EXPECT_TRUE(Valor("SELECT J_DESCRIP FROM KDCAJ WHERE J_NUMERO=3").toString().trimmed().endsWith("7"));
}

TEST_P(Caixa, CallersTransactionKeepsOrDropsTheRows)
{
    {
        dal::Transaction t(Empresa());
        ASSERT_TRUE(t.Start());
        const int n = Grava(0, 1, "T", "EF", {}, "0", &t);
        Grava(n, 2, "T", "EF", {}, "0", &t);
        t.Rollback();
    }
    EXPECT_EQ(Files(), 0);
    dal::Transaction t(Empresa());
    ASSERT_TRUE(t.Start());
    const int n = Grava(0, 1, "T", "EF", {}, "0", &t);
    Grava(n, 2, "T", "EF", {}, "0", &t);
    ASSERT_TRUE(t.Commit());
    EXPECT_EQ(Files(), 2);
}

TEST_P(Caixa, EightConnectionsNumberTheirMovementsApart)
{
    constexpr int kFils = 8, kMoviments = 25;
    const QStringList parametres = Empresa().Params();
    std::atomic<int> errors{0}, reintents{0};
    std::vector<std::thread> fils;
    for (int f = 0; f < kFils; ++f)
        fils.emplace_back([&, f] {
            dal::Connection c;
            c.Params() = parametres;
            if (!c.Open()) {
                ++errors;
                return;
            }
            for (int m = 0; m < kMoviments; ++m) {
                try {
                    int numero = 0, r = 0;
                    GravaMovimentCaixa(numero, 1, QString::number(f), "T", "A", m, 0, "fil", D("1"), "EF", {}, Money(),
                                       Money(), 0, "N", QDateTime(QDate(2026, 3, 10), QTime()), "0", nullptr, &r, &c);
                    reintents += r;
                    GravaMovimentCaixa(numero, 2, QString::number(f), "T", "A", m, 0, "fil", D("1"), "EF", {}, Money(),
                                       Money(), 0, "N", QDateTime(QDate(2026, 3, 10), QTime()), "0", nullptr, nullptr,
                                       &c);
                } catch (const Exception& e) {
                    ++errors;
                    ADD_FAILURE() << e.message().toStdString();
                }
            }
        });
    for (std::thread& t : fils)
        t.join();
    EXPECT_EQ(errors.load(), 0);
    // One row set per movement: lines 1 and 2 of one terminal and document under one number, the
    // numbers 1 to 200 without gap or repeat, and each terminal's document under one number only.
    // On a failure, the rows of every number that is not one movement's two lines.
    QStringList rares;
    {
        dal::Query q(Empresa(), "SELECT K.J_NUMERO, K.J_LINEA, K.J_TERMINAL, K.J_NUM_DOC FROM KDCAJ K WHERE K.J_NUMERO IN "
                                "(SELECT J_NUMERO FROM KDCAJ GROUP BY J_NUMERO HAVING COUNT(*) <> 2 OR "
                                "COUNT(DISTINCT J_TERMINAL) <> 1 OR COUNT(DISTINCT J_NUM_DOC) <> 1) OR EXISTS (SELECT 1 "
                                "FROM KDCAJ O WHERE O.J_TERMINAL = K.J_TERMINAL AND O.J_NUM_DOC = K.J_NUM_DOC AND "
                                "O.J_NUMERO <> K.J_NUMERO) ORDER BY K.J_NUMERO, K.J_LINEA");
        if (q.Open())
            for (; !q.Eof(); q.Next())
                rares << QStringLiteral("%1/%2 %3 %4").arg(q.Value(0).toInt()).arg(q.Value(1).toInt())
                             .arg(q.Value(2).toString().trimmed()).arg(q.Value(3).toInt());
    }
    EXPECT_EQ(Files(), kFils * kMoviments * 2) << rares.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(DISTINCT J_NUMERO) FROM KDCAJ").toInt(), kFils * kMoviments);
    EXPECT_EQ(Valor("SELECT MIN(J_NUMERO) FROM KDCAJ").toInt(), 1);
    EXPECT_EQ(Valor("SELECT MAX(J_NUMERO) FROM KDCAJ").toInt(), kFils * kMoviments);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM (SELECT J_NUMERO FROM KDCAJ GROUP BY J_NUMERO "
                    "HAVING COUNT(DISTINCT J_TERMINAL)=1 AND COUNT(DISTINCT J_NUM_DOC)=1 AND COUNT(*)=2 "
                    "AND MIN(J_LINEA)=1 AND MAX(J_LINEA)=2) X")
                  .toInt(),
              kFils * kMoviments);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM (SELECT J_TERMINAL, J_NUM_DOC FROM KDCAJ GROUP BY J_TERMINAL, J_NUM_DOC "
                    "HAVING COUNT(DISTINCT J_NUMERO)=1) X")
                  .toInt(),
              kFils * kMoviments);
    RecordProperty("reintents", reintents.load());
}

// The retry itself, forced: another workstation holds number 1 uncommitted while this one reads 1
// as the next number and waits on that row; the other commits, and the insert that found the number
// taken is tried again in its transaction started anew, on the number read afresh. One row of this
// workstation under number 2, the other's under 1, and nothing of the failed attempt.
TEST_P(Caixa, ANumberTakenWhileTheInsertWaitsIsRetriedOnTheNextOne)
{
    dal::Connection altra;
    altra.Params() = Empresa().Params();
    ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
    dal::Transaction ta(altra);
    ASSERT_TRUE(ta.Start());
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_TERMINAL,J_ACUMULAD) "
                              "VALUES (1,1,'T','ALTRA','N')",
                              {}, &ta))
        << altra.LastError().message.toStdString();

    const QStringList parametres = Empresa().Params();
    std::atomic<int> numero{-1}, reintents{-1};
    std::string error;
    std::thread estacio([&] {
        dal::Connection c;
        c.Params() = parametres;
        if (!c.Open()) {
            error = c.LastError().message.toStdString();
            return;
        }
        try {
            int n = 0, r = 0;
            GravaMovimentCaixa(n, 1, "TERM1", "T", "A", 15, 0, "Pago", D("12.5"), "EF", {}, D("10"), D("12.5"), 2, "N",
                               QDateTime(), "0", nullptr, &r, &c);
            numero = n;
            reintents = r;
        } catch (const Exception& e) {
            error = e.message().toStdString();
        }
    });
    // Its insert runs, waiting on the other's row (its next number was read before it, in the same
    // transaction): the statement as the server lists it while it runs.
    dal::Connection vigia;
    vigia.Params() = parametres;
    ASSERT_TRUE(vigia.Open());
    const QString espera = EsMySQL()
        ? QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND "
                         "COMMAND <> 'Sleep' AND INFO LIKE 'INSERT INTO KDCAJ%'")
        : QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> "
                         "CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING 'INSERT INTO KDCAJ'");
    QDeadlineTimer limit(std::chrono::seconds(8));
    bool esperant = false;
    while (!esperant && !limit.hasExpired()) {
        {
            dal::Query q(vigia, espera);
            esperant = q.Open() && !q.Eof() && q.Value(0).toInt() > 0;
        }
        vigia.Commit();  // a new snapshot of the monitoring tables on Firebird
        if (!esperant)
            QThread::msleep(5);
    }
    EXPECT_TRUE(esperant) << "the insert never waited on the other workstation's row";
    ASSERT_TRUE(ta.Commit());
    estacio.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(reintents.load(), 1);
    EXPECT_EQ(numero.load(), 2);
    EXPECT_EQ(Files(), 2);
    EXPECT_EQ(Valor("SELECT J_TERMINAL FROM KDCAJ WHERE J_NUMERO=1 AND J_LINEA=1").toString().trimmed(), "ALTRA");
    EXPECT_EQ(Valor("SELECT J_TERMINAL FROM KDCAJ WHERE J_NUMERO=2 AND J_LINEA=1").toString().trimmed(), "TERM1");
}

// Another workstation is writing the next number: it took the journal's last row first (on
// Firebird, where writers of automatic numbers queue on that row) and inserted number 2, not yet
// committed. This one waits for it before inserting anything (on Firebird in the lock, not in its
// insert: an insert that fails there on the repeated key may leave its row behind), then takes
// number 3; the other's row alone stands under number 2.
//
// This is the numbering of a company without the journal's counter (its processes pass not run
// again since it came): a lock held to the end of the writer's transaction.
TEST_P(Caixa, TheNextNumberBeingWrittenIsWaitedForBeforeAnyInsert)
{
    SenseComptador();
    EXPECT_EQ(Grava(0, 1), 1);
    dal::Connection altra;
    altra.Params() = Empresa().Params();
    ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
    dal::Transaction ta(altra);
    ASSERT_TRUE(ta.Start());
    if (EsFirebird()) {
        dal::Query bloqueig(altra, "SELECT J_NUMERO FROM KDCAJ WHERE J_NUMERO = 1 AND J_LINEA = 1 WITH LOCK", &ta);
        ASSERT_TRUE(bloqueig.Open()) << bloqueig.LastError().message.toStdString();
        ASSERT_FALSE(bloqueig.Eof());
    }
    ASSERT_TRUE(altra.ExecSQL("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_TERMINAL,J_ACUMULAD) "
                              "VALUES (2,1,'T','ALTRA','N')",
                              {}, &ta))
        << altra.LastError().message.toStdString();

    const QStringList parametres = Empresa().Params();
    std::atomic<int> numero{-1};
    std::string error;
    std::thread estacio([&] {
        dal::Connection c;
        c.Params() = parametres;
        if (!c.Open()) {
            error = c.LastError().message.toStdString();
            return;
        }
        try {
            int n = 0;
            GravaMovimentCaixa(n, 1, "TERM1", "T", "A", 15, 0, "Pago", D("12.5"), "EF", {}, D("10"), D("12.5"), 2, "N",
                               QDateTime(), "0", nullptr, nullptr, &c);
            numero = n;
        } catch (const Exception& e) {
            error = e.message().toStdString();
        }
    });
    // The statement of this workstation that waits on the other's, as the server lists it.
    dal::Connection vigia;
    vigia.Params() = parametres;
    ASSERT_TRUE(vigia.Open());
    const QString espera = EsMySQL()
        ? QStringLiteral("SELECT INFO FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND "
                         "COMMAND <> 'Sleep' AND INFO LIKE '%KDCAJ%'")
        : QStringLiteral("SELECT MON$SQL_TEXT FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> "
                         "CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING 'KDCAJ'");
    QDeadlineTimer limit(std::chrono::seconds(8));
    QString esperant;
    while (esperant.isEmpty() && !limit.hasExpired()) {
        {
            dal::Query q(vigia, espera);
            if (q.Open() && !q.Eof())
                esperant = q.Value(0).toString().simplified();
        }
        vigia.Commit();  // a new snapshot of the monitoring tables on Firebird
        if (esperant.isEmpty())
            QThread::msleep(5);
    }
    ASSERT_FALSE(esperant.isEmpty()) << "this workstation never waited on the other one";
    if (EsFirebird()) {
        EXPECT_TRUE(esperant.endsWith(QLatin1String("WITH LOCK"))) << esperant.toStdString();
        EXPECT_FALSE(esperant.startsWith(QLatin1String("INSERT"))) << esperant.toStdString();
    }
    ASSERT_TRUE(ta.Commit());
    estacio.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(numero.load(), 3);
    EXPECT_EQ(Files(), 3);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCAJ WHERE J_NUMERO=2").toInt(), 1);
    EXPECT_EQ(Valor("SELECT J_TERMINAL FROM KDCAJ WHERE J_NUMERO=2").toString().trimmed(), "ALTRA");
    EXPECT_EQ(Valor("SELECT J_TERMINAL FROM KDCAJ WHERE J_NUMERO=3").toString().trimmed(), "TERM1");
}

// The counter stands outside every writer's transaction: a workstation numbering a movement does
// not wait for another whose movement is written but not yet committed. It takes the next number;
// the other's number stays the other's whether it commits or rolls back (then it is left out).
TEST_P(Caixa, AMovementIsNumberedWithoutWaitingForAnotherWorkstationsOpenOne)
{
    for (const bool confirma : {true, false}) {
        Executa("DELETE FROM KDCAJ");
        const int abans = Comptador();
        dal::Connection altra;
        altra.Params() = Empresa().Params();
        ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
        dal::Transaction ta(altra);
        ASSERT_TRUE(ta.Start());
        int seva = 0;
        GravaMovimentCaixa(seva, 1, "ALTRA", "T", "A", 1, 0, "Pago", D("1"), "EF", {}, Money(), Money(), 0, "N",
                           QDateTime(), "0", &ta);
        EXPECT_EQ(seva, abans + 1);
        // This workstation's movement, on a connection of its own, while the other's is open.
        const QStringList parametres = Empresa().Params();
        std::atomic<int> numero{-1};
        std::atomic<bool> fet{false};
        std::string error;
        std::thread estacio([&] {
            dal::Connection c;
            c.Params() = parametres;
            if (c.Open()) {
                try {
                    int n = 0;
                    GravaMovimentCaixa(n, 1, "TERM1", "T", "A", 2, 0, "Pago", D("2"), "EF", {}, Money(), Money(), 0,
                                       "N", QDateTime(), "0", nullptr, nullptr, &c);
                    numero = n;
                } catch (const Exception& e) {
                    error = e.message().toStdString();
                }
            } else {
                error = c.LastError().message.toStdString();
            }
            fet = true;
        });
        QDeadlineTimer limit(std::chrono::seconds(20));
        while (!fet && !limit.hasExpired())
            QThread::msleep(5);
        EXPECT_TRUE(fet.load()) << "the movement waited for the other workstation's transaction";
        if (confirma)
            ASSERT_TRUE(ta.Commit());
        else
            ta.Rollback();
        estacio.join();
        EXPECT_EQ(error, "");
        EXPECT_EQ(numero.load(), abans + 2);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCAJ WHERE J_NUMERO=:n", {{"n", abans + 1}}).toInt(), confirma ? 1 : 0);
        EXPECT_EQ(Valor("SELECT J_TERMINAL FROM KDCAJ WHERE J_NUMERO=:n", {{"n", abans + 2}}).toString().trimmed(),
                  "TERM1");
        // The next movement follows: a rolled-back number is not handed out again.
        EXPECT_EQ(Grava(0, 1), abans + 3);
    }
}

// Rows numbered outside the counter (carried in, or numbered by their caller) move it on: the
// next automatic number follows the journal's highest, without a retry.
TEST_P(Caixa, TheCounterMovesPastRowsNumberedOutsideIt)
{
    struct Cas {
        const char* que;
        int directa;  // a row written directly, committed
        int donat;    // a movement given its number by the caller
        int esperat;  // the next automatic number
    };
    const Cas casos[] = {
        {"rows carried in", 3, 0, 4},
        {"a caller's number further on", 0, 10, 11},
        {"a row carried in below the counter", 5, 0, 12},
    };
    for (const Cas& c : casos) {
        if (c.directa)
            for (int n = 1; n <= c.directa; ++n)
                if (Valor("SELECT COUNT(*) FROM KDCAJ WHERE J_NUMERO=:n", {{"n", n}}).toInt() == 0)
                    FilaDirecta(n);
        if (c.donat) {
            EXPECT_EQ(Grava(c.donat, 1), c.donat) << c.que;
        }
        int numero = 0, reintents = -1;
        GravaMovimentCaixa(numero, 1, "TERM1", "T", "A", 15, 0, "Pago", D("1"), "EF", {}, Money(), Money(), 0, "N",
                           QDateTime(), "0", nullptr, &reintents);
        EXPECT_EQ(numero, c.esperat) << c.que;
        EXPECT_EQ(reintents, 0) << c.que;
    }
}

// A run of numbers for a caller that numbers several movements together: two open transactions
// take runs apart; after a number of a run was written by another workstation, the run goes on
// after it, keeping the numbers still held, or further on when the next ones were taken meanwhile.
TEST_P(Caixa, RunsOfNumbersForMovementsNumberedTogether)
{
    dal::Connection altra;
    altra.Params() = Empresa().Params();
    ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
    dal::Transaction t1(Empresa()), t2(altra);
    ASSERT_TRUE(t1.Start());
    ASSERT_TRUE(t2.Start());
    EXPECT_EQ(NextCashMovementNumber(t1, 4), 1);  // 1 to 4
    EXPECT_EQ(NextCashMovementNumber(t2, 3), 5);  // 5 to 7
    t2.Rollback();
    // Number 2 of the first run written by another workstation: the run goes on at 3 with 3 and
    // 4, and 8 to 9 taken after them would not follow 4: so 8 to 11.
    FilaDirecta(2, &altra);
    EXPECT_EQ(ContinueCashMovementNumbers(t1, 3, 4, 4), 8);
    // Nothing taken after 11 meanwhile: a run from 10 keeps 10 and 11 and takes 12 and 13.
    EXPECT_EQ(ContinueCashMovementNumbers(t1, 10, 11, 4), 10);
    t1.Rollback();
    EXPECT_EQ(Comptador(), 13);
}

// A company from before the counter numbers as the journal's highest plus one; the processes pass
// (run again by a data upgrade) makes the counter past the journal's highest number, and never
// moves it back when it runs again.
TEST_P(Caixa, AnExistingCompanyGetsTheCounterFromItsProcessesPass)
{
    SenseComptador();
    for (int n = 1; n <= 5; ++n)
        FilaDirecta(n);
    EXPECT_EQ(Grava(0, 1), 6);
    ProcessosCaixa();
    EXPECT_EQ(Comptador(), 6);
    EXPECT_EQ(Grava(0, 1), 7);
    Executa("DELETE FROM KDCAJ WHERE J_NUMERO > 3");
    ProcessosCaixa();
    EXPECT_EQ(Comptador(), 7);
    EXPECT_EQ(Grava(0, 1), 8);
}

EMPRESA_PROVA_MOTORS(Caixa);

}  // namespace
