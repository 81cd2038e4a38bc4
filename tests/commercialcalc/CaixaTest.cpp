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
TEST_P(Caixa, TheNextNumberBeingWrittenIsWaitedForBeforeAnyInsert)
{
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

EMPRESA_PROVA_MOTORS(Caixa);

}  // namespace
