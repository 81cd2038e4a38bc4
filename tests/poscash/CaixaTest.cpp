// The cash journal read and closed on every engine: balances and the rows of a Z as one table of
// cases, a Z racing another terminal, a failure in the middle of a Z, detail against summary, count
// against X, movements (with the cash machine peer), the stored answers and the prints to PDF.
#include "EmpresaProva.h"
#include "KD.Defs.Caixa.h"
#include "KD.Defs.Funcions.h"
#include "PeersCobrament.h"
#include "VQ.Impressio.Caixa.h"
#include "VQ.Operacions.TPC.Caixa.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.LlistesDef.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <thread>
#include <cups/cups.h>

using namespace empresaprova;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }
Money M(const char* t) { return TextAMonedaAmbPunt(S(t)); }

const QDate Avui(2026, 3, 10);

// One journal row of a case: kind, terminal, day offset from today, code, amount, closed, hour.
struct Fila {
    const char* Tipus;
    const char* Terminal;
    int Dies;
    const char* Moneda;
    const char* Import;
    bool Tancada = false;
    const char* Hora = "10:00";
};

// A row written by a closing, as read back.
struct Escrita {
    QString Tipus, Terminal, Moneda;
    Money Import;
    int Dies;
    QString Acumulat;
    bool operator==(const Escrita&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Escrita& e)
{
    return o << e.Tipus.toStdString() << '/' << e.Terminal.toStdString() << '/' << e.Moneda.toStdString() << '/'
             << MonedaATextAmbPunt(e.Import).toStdString() << "/d" << e.Dies << '/' << e.Acumulat.toStdString();
}

class Caixa : public EmpresaProva {
protected:
    // A company from before the journal's counter (its processes pass not run again since): the
    // journal numbered as its highest number plus one.
    void SenseComptador() { Executa(EsFirebird() ? "DROP SEQUENCE KDCAJ_NUM" : "DROP TABLE KDCAJ_NUM"); }
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SetLocalSeparators(u',', u'.');
        glob->SetPrograma(S("QUORVA"));
        glob->SetPrograma2B(S("VQ"));
        context.SetLUsuari(S("X"));
        context.SetDataUsuari(QDateTime(Avui, QTime(12, 0)));
        Executa("UPDATE KDINI SET I_EJERCIC=2026");
        context.RefrescaValorsTaulaINI();
        CreaVenedorZero();
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_CAMBIO) VALUES ('TJ', 'TARJETA', 0)");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_CAMBIO) VALUES ('US', 'DOLAR', 2.5)");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_CAMBIO) VALUES ('RR', 'REDONDEO', 0)");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_CAMBIO) VALUES ('PE', 'PENDIENTE', 0)");
    }
    void TearDown() override
    {
        tVQTPC_Z::OnAbansGravarFila = nullptr;
        tVQTPC_Z::OnDespresSumar = nullptr;
        tVQTPC_Z::OnComencaIntent = nullptr;
        OnExecutaImpressioCaixa = nullptr;
        OnHiHaImpressoraCaixa = nullptr;
        tZ72CaixoEfectiu::Finalitza();
        ResetLocalSeparators();
        EmpresaProva::TearDown();
    }
    void Posa(int numero, const Fila& f)
    {
        Executa(S("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,J_HORA,"
                  "J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES "
                  "(:n,1,:t,'',:d,:term,0,:f,:h,:m,:i,'',0,0,2,:a,'')"),
                {{S("n"), numero},
                 {S("t"), S(f.Tipus)},
                 {S("d"), numero},
                 {S("term"), S(f.Terminal)},
                 {S("f"), Avui.addDays(f.Dies)},
                 {S("h"), S(f.Hora)},
                 {S("m"), *f.Moneda ? QVariant(S(f.Moneda)) : QVariant()},
                 {S("i"), QVariant::fromValue(M(f.Import))},
                 {S("a"), f.Tancada ? S("S") : S("N")}});
    }
    void Posa(const QList<Fila>& files)
    {
        int n = Valor(S("SELECT COALESCE(MAX(J_NUMERO),0) FROM KDCAJ")).toInt();
        for (const Fila& f : files)
            Posa(++n, f);
    }
    QList<Escrita> Escrites(int despresDe)
    {
        QList<Escrita> r;
        dal::Query q(Empresa(), S("SELECT J_TIPO_REG,J_TERMINAL,J_MONEDA,J_IMPORTE,J_FECHA,J_ACUMULAD FROM KDCAJ "
                                  "WHERE J_NUMERO>:n ORDER BY J_NUMERO"));
        q.SetParam(S("n"), despresDe);
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next())
            r.append({q.Value(0).toString().trimmed(), q.Value(1).toString().trimmed(), q.Value(2).toString().trimmed(),
                      q.Value(3).value<Money>(), int(Avui.daysTo(q.Value(4).toDate())), q.Value(5).toString().trimmed()});
        Empresa().Commit();
        return r;
    }
    int Obertes(const char* terminal)
    {
        return Valor(S("SELECT COUNT(*) FROM KDCAJ WHERE J_ACUMULAD<>'S' AND J_TERMINAL=:t"), {{S("t"), S(terminal)}})
            .toInt();
    }
    QString Resum(const QList<tVQSaldoCaixa>& r)
    {
        QStringList t;
        for (const tVQSaldoCaixa& s : r)
            t << s.Terminal + u'/' + (s.Moneda.isEmpty() ? S("--") : s.Moneda) + u'=' + MonedaATextAmbPunt(s.Saldo);
        return t.join(u' ');
    }
    QString Saldos(const QString& caixa, const QDate& data = Avui)
    {
        QList<tVQSaldoCaixa> r;
        QList<tVQDetallCaixa> d;
        tVQTPCSaldosCaixa::CalculSaldos(&context, caixa, false, false, data, tVQTPCSaldosCaixa::DarrerMovimentCaixa(&context),
                                        r, d);
        return Resum(r);
    }
    // Closes with the answers and no print.
    void Z(const char* terminal, bool retirar, const char* remanent)
    {
        tVQConfiguracioZ z;
        z.Impressio = tVQTPC_ZNoImprimir;
        z.Terminal = S(terminal);
        z.Retirar = retirar;
        z.Remanent = M(remanent);
        tVQTPC_Z::Executa(&context, z);
    }
};

TEST_P(Caixa, BalancesAndClosingRowsAsOneTable)
{
    using E = Escrita;
    const Money cero;
    const struct Cas {
        const char* nom;
        QList<Fila> files;
        const char* saldos;  // before the Z, every terminal
        const char* terminal;
        bool retirar;
        const char* remanent;
        QList<Escrita> escrites;
        int obertesA;  // open rows of terminal A left
    } casos[] = {
        {"withdraw with a float: rounding and card taken, float back",
         {{"T", "A", 0, "", "100.50"}, {"M", "A", 0, "", "20"}, {"T", "A", 0, "RR", "0.03"}, {"F", "A", 0, "TJ", "80"}},
         "A/--=120.5 A/RR=0.03 A/TJ=80", "A", true, "100",
         {E{"M", "A", "", M("-120.50"), 0, "S"}, E{"M", "A", "", M("100"), 0, "S"}, E{"S", "A", "", M("100"), 1, ""},
          E{"M", "A", "RR", M("-0.03"), 0, "S"}, E{"S", "A", "RR", cero, 1, ""}, E{"M", "A", "TJ", M("-80"), 0, "S"},
          E{"S", "A", "TJ", cero, 1, ""}},
         3},
        {"without withdrawing only the rounding leaves",
         {{"T", "A", 0, "", "120.50"}, {"T", "A", 0, "RR", "0.03"}, {"F", "A", 0, "TJ", "80"}},
         "A/--=120.5 A/RR=0.03 A/TJ=80", "A", false, "0",
         {E{"S", "A", "", M("120.50"), 1, ""}, E{"M", "A", "RR", M("-0.03"), 0, "S"}, E{"S", "A", "RR", M("0.03"), 1, ""},
          E{"S", "A", "TJ", M("80"), 1, ""}},
         3},
        {"a float above the cash keeps all the cash and withdraws nothing of it",
         {{"S", "A", 0, "", "20"}, {"T", "A", 0, "", "40"}, {"F", "A", 0, "TJ", "15"}},
         "A/--=60 A/TJ=15", "A", true, "100",
         {E{"M", "A", "", M("-60"), 0, "S"}, E{"M", "A", "", M("60"), 0, "S"}, E{"S", "A", "", M("60"), 1, ""},
          E{"M", "A", "TJ", M("-15"), 0, "S"}, E{"S", "A", "TJ", cero, 1, ""}},
         2},
        {"a drawer below zero keeps no float",
         {{"M", "A", 0, "", "-10"}}, "A/--=-10", "A", true, "5",
         {E{"M", "A", "", M("10"), 0, "S"}, E{"S", "A", "", cero, 1, ""}}, 1},
        {"without withdrawing a float changes nothing",
         {{"T", "A", 0, "", "30"}}, "A/--=30", "A", false, "5",
         {E{"S", "A", "", M("30"), 1, ""}}, 1},
        {"a zero balance gets an opening and no withdrawal",
         {{"M", "A", 0, "", "10"}, {"M", "A", 0, "", "-10"}}, "A/--=0", "A", true, "0",
         {E{"S", "A", "", cero, 1, ""}}, 1},
        {"the last open opening counts, notes never, later days only as openings",
         {{"S", "A", -2, "", "5"}, {"S", "A", -1, "", "50"}, {"R", "A", 0, "", "999"}, {"T", "A", 0, "", "10"},
          {"T", "A", 1, "", "7"}, {"S", "B", 0, "", "3", true}},
         "A/--=60", "A", true, "0",
         {E{"M", "A", "", M("-60"), 0, "S"}, E{"S", "A", "", cero, 1, ""}},
         // the note and the later-day row stay open, with the new opening
         3},
        {"an empty terminal closes every terminal; pending codes count",
         {{"T", "A", 0, "", "10"}, {"T", "B", 0, "PE", "4"}, {"T", "B", 0, "US", "10"}}, "A/--=10 B/PE=4 B/US=10", "",
         true, "0",
         {E{"M", "A", "", M("-10"), 0, "S"}, E{"S", "A", "", cero, 1, ""}, E{"M", "B", "PE", M("-4"), 0, "S"},
          E{"S", "B", "PE", cero, 1, ""}, E{"M", "B", "US", M("-10"), 0, "S"}, E{"S", "B", "US", cero, 1, ""}},
         1},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa("DELETE FROM KDCAJ");
        Posa(c.files);
        EXPECT_EQ(Saldos(QString()), S(c.saldos));
        const int abans = tVQTPCSaldosCaixa::DarrerMovimentCaixa(&context);
        ASSERT_NO_THROW(Z(c.terminal, c.retirar, c.remanent));
        EXPECT_EQ(Escrites(abans), c.escrites);
        EXPECT_EQ(Obertes("A"), c.obertesA);
    }
}

TEST_P(Caixa, TwoClosingsOnOneDay)
{
    Posa({{"T", "A", 0, "", "40"}});
    Z("A", false, "0");
    // The first Z's opening is dated tomorrow: it counts today and the second Z re-dates and closes it.
    Posa({{"M", "A", 0, "", "5"}});
    EXPECT_EQ(Saldos(S("A")), S("A/--=45"));
    const int abans = tVQTPCSaldosCaixa::DarrerMovimentCaixa(&context);
    Z("A", true, "0");
    EXPECT_EQ(Escrites(abans), (QList<Escrita>{{"M", "A", "", M("-45"), 0, "S"}, {"S", "A", "", Money(), 1, ""}}));
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDCAJ WHERE J_TIPO_REG='S' AND J_ACUMULAD='S' AND J_FECHA=:d"),
                    {{S("d"), Avui}})
                  .toInt(),
              1);
    EXPECT_EQ(Obertes("A"), 1);
}

TEST_P(Caixa, ARowWrittenDuringAClosingStaysOpen)
{
    Posa({{"T", "A", 0, "", "30"}});
    const int darrer = tVQTPCSaldosCaixa::DarrerMovimentCaixa(&context);
    QList<tVQSaldoCaixa> resum;
    QList<tVQDetallCaixa> detall;
    tVQTPCSaldosCaixa::CalculSaldos(&context, S("A"), false, true, Avui, darrer, resum, detall);
    // Another terminal's connection writes a movement of A after the Z read its limit.
    {
        dal::Connection altra;
        altra.Params() = Empresa().Params();
        ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
        int numero = 0;
        GravaMovimentCaixa(numero, 1, S("A"), S("M"), QString(), 0, 0, S("CAMBIO"), M("7"), QString(), QString(), Money(),
                           Money(), 0, S("N"), QDateTime(Avui, QTime()), QString(), nullptr, nullptr, &altra);
        EXPECT_GT(numero, darrer);
    }
    dal::Transaction t(Empresa());
    ASSERT_TRUE(t.Start());
    tVQTPC_Z::ExecutaTancament(t, Avui, S("A"), darrer, true, Money(), resum, Avui);
    ASSERT_TRUE(t.Commit());
    EXPECT_EQ(Valor(S("SELECT J_ACUMULAD FROM KDCAJ WHERE J_DESCRIP='CAMBIO'")).toString().trimmed(), S("N"));
    EXPECT_EQ(Saldos(S("A")), S("A/--=7"));
}

TEST_P(Caixa, ClosingRowsAreNumberedAgainTogetherWhenANumberIsTaken)
{
    Posa({{"T", "A", 0, "", "30"}, {"T", "A", 0, "TJ", "12"}});
    const int darrer = tVQTPCSaldosCaixa::DarrerMovimentCaixa(&context);
    QList<tVQSaldoCaixa> resum;
    QList<tVQDetallCaixa> detall;
    tVQTPCSaldosCaixa::CalculSaldos(&context, S("A"), false, true, Avui, darrer, resum, detall);
    dal::Connection altra;
    altra.Params() = Empresa().Params();
    ASSERT_TRUE(altra.Open());
    int presos = 0;
    // Before the closing's third row, another terminal commits the number that row is to take.
    tVQTPC_Z::OnAbansGravarFila = [&](int fila) {
        if (fila == 2 && presos++ == 0) {
            int numero = darrer + 3;
            GravaMovimentCaixa(numero, 1, S("B"), S("M"), QString(), 0, 0, S("OTRA"), M("1"), QString(), QString(), Money(),
                               Money(), 0, S("N"), QDateTime(Avui, QTime()), QString(), nullptr, nullptr, &altra);
        }
    };
    dal::Transaction t(Empresa());
    ASSERT_TRUE(t.Start());
    ASSERT_NO_THROW(tVQTPC_Z::ExecutaTancament(t, Avui, S("A"), darrer, true, Money(), resum, Avui));
    ASSERT_TRUE(t.Commit());
    // Four rows, numbered together after the other terminal's row.
    const QList<QVariantMap> files = [&] {
        QList<QVariantMap> r;
        dal::Query q(Empresa(), S("SELECT J_NUMERO, J_TERMINAL FROM KDCAJ WHERE J_NUMERO>:n ORDER BY J_NUMERO"));
        q.SetParam(S("n"), darrer);
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next())
            r.append({{S("n"), q.Value(0)}, {S("t"), q.Value(1).toString().trimmed()}});
        Empresa().Commit();
        return r;
    }();
    ASSERT_EQ(files.size(), 5);
    EXPECT_EQ(files[0].value(S("t")).toString(), S("B"));
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(files[i].value(S("t")).toString(), S("A"));
        EXPECT_EQ(files[i].value(S("n")).toInt(), darrer + 3 + i);
    }

    // The retries are bounded: a number taken on every try gives up with the error. With the
    // journal's counter, the closing's run ends at the counter's value, its second row two below;
    // without it (a company from before the counter), its second row is the highest plus two.
    for (const bool comptador : {true, false}) {
        if (!comptador)
            SenseComptador();
        Executa("DELETE FROM KDCAJ");
        Posa({{"T", "A", 0, "", "30"}, {"T", "A", 0, "TJ", "12"}});
        const int darrer2 = tVQTPCSaldosCaixa::DarrerMovimentCaixa(&context);
        resum.clear();
        tVQTPCSaldosCaixa::CalculSaldos(&context, S("A"), false, true, Avui, darrer2, resum, detall);
        const tKDLimitsNumeracioCaixa limits = LimitsNumeracioCaixa();
        LimitsNumeracioCaixa().MaxIntents = 3;
        // Before each try's second row, another terminal commits the number that row is to take.
        tVQTPC_Z::OnAbansGravarFila = [&](int fila) {
            if (fila != 1)
                return;
            int numero = 0;
            if (comptador) {
                dal::Query q(altra, EsFirebird() ? S("SELECT GEN_ID(KDCAJ_NUM, 0) FROM RDB$DATABASE")
                                                 : S("SELECT N_ULTIM FROM KDCAJ_NUM WHERE N_ID = 1"));
                ASSERT_TRUE(q.Open());
                numero = q.Value(0).toInt() - 2;
            } else {
                dal::Query q(altra, S("SELECT MAX(J_NUMERO) FROM KDCAJ"));
                ASSERT_TRUE(q.Open());
                numero = q.Value(0).toInt() + 2;
                q.Close();
            }
            altra.Commit();
            GravaMovimentCaixa(numero, 1, S("B"), S("M"), QString(), 0, 0, S("OTRA"), M("1"), QString(), QString(), Money(),
                               Money(), 0, S("N"), QDateTime(Avui, QTime()), QString(), nullptr, nullptr, &altra);
        };
        dal::Transaction t2(Empresa());
        ASSERT_TRUE(t2.Start());
        EXPECT_THROW(tVQTPC_Z::ExecutaTancament(t2, Avui, S("A"), darrer2, true, Money(), resum, Avui), Exception)
            << comptador;
        t2.Rollback();
        LimitsNumeracioCaixa() = limits;
    }
}

// With the journal's counter, another terminal writing a movement with an automatic number while
// the closing of A writes its rows does not wait for the closing: it takes the number after the
// closing's run, and the journal has no gap once both are committed.
TEST_P(Caixa, AMovementNumberedWhileAClosingWritesTakesTheNumberAfterItsRunWithoutWaiting)
{
    Posa({{"T", "A", 0, "", "30"}, {"T", "A", 0, "TJ", "12"}, {"T", "B", 0, "", "5"}});
    const int darrer = tVQTPCSaldosCaixa::DarrerMovimentCaixa(&context);
    QList<tVQSaldoCaixa> resum;
    QList<tVQDetallCaixa> detall;
    tVQTPCSaldosCaixa::CalculSaldos(&context, S("A"), false, true, Avui, darrer, resum, detall);
    const QStringList parametres = Empresa().Params();
    std::atomic<int> numero{-1};
    std::atomic<bool> fet{false};
    bool acabatAbans = false;
    std::string error;
    std::thread altra;
    // After the closing's first row, the other terminal's movement, on a connection of its own;
    // the closing goes on once it is written and committed (or a long wait is over).
    tVQTPC_Z::OnAbansGravarFila = [&](int fila) {
        if (fila != 1 || altra.joinable())
            return;
        altra = std::thread([&] {
            dal::Connection c;
            c.Params() = parametres;
            if (c.Open()) {
                try {
                    int n = 0;
                    GravaMovimentCaixa(n, 1, S("B"), S("M"), QString(), 0, 0, S("OTRA"), M("1"), QString(), QString(),
                                       Money(), Money(), 0, S("N"), QDateTime(Avui, QTime()), QString(), nullptr,
                                       nullptr, &c);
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
        acabatAbans = fet;
    };
    dal::Transaction t(Empresa());
    ASSERT_TRUE(t.Start());
    ASSERT_NO_THROW(tVQTPC_Z::ExecutaTancament(t, Avui, S("A"), darrer, true, Money(), resum, Avui));
    ASSERT_TRUE(t.Commit());
    ASSERT_TRUE(altra.joinable());
    altra.join();
    EXPECT_TRUE(acabatAbans) << "the other terminal waited for the closing";
    EXPECT_EQ(error, "");
    const int ultimaTancament = Valor(S("SELECT MAX(J_NUMERO) FROM KDCAJ WHERE J_TERMINAL='A'")).toInt();
    EXPECT_GT(ultimaTancament, darrer);
    EXPECT_EQ(numero.load(), ultimaTancament + 1);
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDCAJ WHERE J_DESCRIP='OTRA'")).toInt(), 1);
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDCAJ WHERE J_NUMERO > :n"), {{S("n"), darrer}}).toInt(),
              ultimaTancament - darrer + 1);
}

// Another terminal writes a movement with an automatic number while the closing of A writes its
// rows: it waits for the closing (on Firebird at the journal's numbering lock, before any insert
// of its own, although the journal's last row is B's, which the closing does not mark) and takes
// the number after the closing's rows. This is the numbering of a company without the journal's
// counter (its processes pass not run again since it came).
TEST_P(Caixa, AMovementNumberedWhileAClosingWritesWaitsForIt)
{
    SenseComptador();
    Posa({{"T", "A", 0, "", "30"}, {"T", "A", 0, "TJ", "12"}, {"T", "B", 0, "", "5"}});
    const int darrer = tVQTPCSaldosCaixa::DarrerMovimentCaixa(&context);
    QList<tVQSaldoCaixa> resum;
    QList<tVQDetallCaixa> detall;
    tVQTPCSaldosCaixa::CalculSaldos(&context, S("A"), false, true, Avui, darrer, resum, detall);
    const QStringList parametres = Empresa().Params();
    std::atomic<int> numero{-1};
    std::string error;
    std::thread altra;
    QString esperant;
    // After the closing's first row, the other terminal starts; the closing goes on once the
    // other's statement waits on it, as the server lists it.
    tVQTPC_Z::OnAbansGravarFila = [&](int fila) {
        if (fila != 1 || altra.joinable())
            return;
        altra = std::thread([&] {
            dal::Connection c;
            c.Params() = parametres;
            if (!c.Open()) {
                error = c.LastError().message.toStdString();
                return;
            }
            try {
                int n = 0;
                GravaMovimentCaixa(n, 1, S("B"), S("M"), QString(), 0, 0, S("OTRA"), M("1"), QString(), QString(),
                                   Money(), Money(), 0, S("N"), QDateTime(Avui, QTime()), QString(), nullptr, nullptr, &c);
                numero = n;
            } catch (const Exception& e) {
                error = e.message().toStdString();
            }
        });
        dal::Connection vigia;
        vigia.Params() = parametres;
        ASSERT_TRUE(vigia.Open());
        const QString espera = EsMySQL()
            ? S("SELECT INFO FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND COMMAND <> 'Sleep' "
                "AND INFO LIKE '%KDCAJ%'")
            : S("SELECT MON$SQL_TEXT FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> "
                "CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING 'KDCAJ'");
        QDeadlineTimer limit(std::chrono::seconds(8));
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
    };
    dal::Transaction t(Empresa());
    ASSERT_TRUE(t.Start());
    ASSERT_NO_THROW(tVQTPC_Z::ExecutaTancament(t, Avui, S("A"), darrer, true, Money(), resum, Avui));
    ASSERT_TRUE(t.Commit());
    ASSERT_TRUE(altra.joinable());
    altra.join();
    ASSERT_FALSE(esperant.isEmpty()) << "the other terminal never waited on the closing";
    if (EsFirebird()) {
        EXPECT_TRUE(esperant.endsWith(S("WITH LOCK"))) << esperant.toStdString();
    }
    EXPECT_EQ(error, "");
    const int ultimaTancament = Valor(S("SELECT MAX(J_NUMERO) FROM KDCAJ WHERE J_TERMINAL='A'")).toInt();
    EXPECT_GT(ultimaTancament, darrer);
    EXPECT_EQ(numero.load(), ultimaTancament + 1);
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDCAJ WHERE J_DESCRIP='OTRA'")).toInt(), 1);
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDCAJ WHERE J_NUMERO > :n"), {{S("n"), darrer}}).toInt(),
              ultimaTancament - darrer + 1);
}

// With the journal's counter a movement may commit after one with a higher number. A movement of A
// given its number first and committed while the Z closes A, after the Z summed A's balances and
// after a later number of A committed, is either counted by that Z and marked or left open for the
// next one, never marked uncounted. Cases: the movement's row written before the Z began (on
// MariaDB the Z's sums wait for it and count it; a Firebird snapshot sees neither it nor its
// commit), or only its number taken then and the row written during the Z (left open on Firebird;
// on MariaDB counted or left open by where the row lands against the sums' locking read).
TEST_P(Caixa, AMovementCommittedOutOfItsNumbersOrderDuringAClosingIsCountedOrLeftOpen)
{
    struct Cas {
        const char* Nom;
        bool FilaAbans;
    };
    for (const Cas cas : {Cas{"row written before the closing", true}, Cas{"number only", false}}) {
        SCOPED_TRACE(cas.Nom);
        Executa("DELETE FROM KDCAJ");
        Posa({{"T", "A", 0, "", "30"}});
        const QStringList parametres = Empresa().Params();
        // The first terminal, on a thread and connections of its own: takes its number (and writes
        // its row), then finishes its movement (writes its row when not yet written, commits) once
        // the Z has summed, or once the Z's sums are seen running on MariaDB (waiting for it).
        std::atomic<int> numero{0};
        std::atomic<bool> llest{false}, sumat{false}, fet{false};
        std::string error;
        std::thread primer([&] {
            dal::Connection primera, monitor;
            primera.Params() = parametres;
            monitor.Params() = parametres;
            try {
                if (!primera.Open() || !monitor.Open())
                    throw Exception(primera.LastError().message + monitor.LastError().message);
                dal::TransactionOptions opcions;
                opcions.lockTimeout = 30;
                dal::Transaction tp(primera, opcions);
                if (!tp.Start())
                    throw Exception(tp.LastError().message);
                numero = NextCashMovementNumber(tp);
                const auto escriu = [&] {
                    int n = numero;
                    GravaMovimentCaixa(n, 1, S("A"), S("M"), QString(), 0, 0, S("PRIMERA"), M("7"), QString(),
                                       QString(), Money(), Money(), 0, S("N"), QDateTime(Avui, QTime()), QString(),
                                       &tp, nullptr, &primera);
                };
                if (cas.FilaAbans)
                    escriu();
                llest = true;
                QDeadlineTimer limit(std::chrono::seconds(30));
                while (!sumat && !limit.hasExpired()) {
                    if (!EsFirebird()) {
                        dal::Query q(monitor, S("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE "
                                                "ID<>CONNECTION_ID() AND INFO LIKE :p"));
                        q.SetParam(S("p"), S("%FROM KDCAJ%LOCK IN SHARE MODE"));
                        const bool enMarxa = q.Open() && !q.Eof() && q.Value(0).toInt() > 0;
                        q.Close();
                        monitor.Commit();
                        if (enMarxa)
                            break;
                    }
                    QThread::msleep(2);
                }
                if (!cas.FilaAbans)
                    escriu();
                if (!tp.Commit())
                    throw Exception(tp.LastError().message);
            } catch (const Exception& e) {
                error = e.message().toStdString();
            }
            llest = true;
            fet = true;
        });
        {
            QDeadlineTimer limit(std::chrono::seconds(20));
            while (!llest && !limit.hasExpired())
                QThread::msleep(2);
        }
        // A later number of A, committed at once by another terminal.
        {
            dal::Connection segona;
            segona.Params() = parametres;
            EXPECT_TRUE(segona.Open()) << segona.LastError().message.toStdString();
            int n = 0;
            GravaMovimentCaixa(n, 1, S("A"), S("M"), QString(), 0, 0, S("SEGONA"), M("5"), QString(), QString(),
                               Money(), Money(), 0, S("N"), QDateTime(Avui, QTime()), QString(), nullptr, nullptr,
                               &segona);
            EXPECT_GT(n, numero.load());
        }
        // After the sums, the closing goes on once the first terminal is done, or on MariaDB once its
        // insert is seen running (waiting for the closing's locks).
        dal::Connection monitorZ;
        monitorZ.Params() = parametres;
        EXPECT_TRUE(monitorZ.Open()) << monitorZ.LastError().message.toStdString();
        tVQTPC_Z::OnDespresSumar = [&] {
            sumat = true;
            QDeadlineTimer limit(std::chrono::seconds(20));
            while (!fet && !limit.hasExpired()) {
                if (!EsFirebird()) {
                    dal::Query q(monitorZ, S("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE "
                                             "ID<>CONNECTION_ID() AND INFO LIKE :p"));
                    q.SetParam(S("p"), S("INSERT INTO KDCAJ%"));
                    const bool esperant = q.Open() && !q.Eof() && q.Value(0).toInt() > 0;
                    q.Close();
                    monitorZ.Commit();
                    if (esperant)
                        return;
                }
                QThread::msleep(2);
            }
        };
        tVQConfiguracioZ z;
        z.Impressio = tVQTPC_ZNoImprimir;
        z.Terminal = S("A");
        z.Retirar = true;
        tVQResultatTancament r;
        EXPECT_NO_THROW(r = tVQTPC_Z::Executa(&context, z));
        tVQTPC_Z::OnDespresSumar = nullptr;
        primer.join();
        ASSERT_EQ(error, "");
        const QString marca = Valor(S("SELECT J_ACUMULAD FROM KDCAJ WHERE J_DESCRIP='PRIMERA'")).toString().trimmed();
        EXPECT_EQ(Valor(S("SELECT J_ACUMULAD FROM KDCAJ WHERE J_DESCRIP='SEGONA'")).toString().trimmed(), S("S"));
        // Counted and marked, or neither: the balance left open holds it exactly when the Z did not.
        if (marca == u"S") {
            EXPECT_EQ(r.Efectiu, M("42"));
            EXPECT_EQ(Saldos(S("A")), S("A/--=0"));  // the next period's opening, with no float
        } else {
            EXPECT_EQ(marca, S("N"));
            EXPECT_EQ(r.Efectiu, M("35"));
            EXPECT_EQ(Saldos(S("A")), S("A/--=7"));
        }
        // A Firebird snapshot never counts it. On MariaDB the Z's sums wait for a row written before
        // they began and count it; a row written once the sums are running is counted when it lands
        // ahead of their locking read and left open when behind it (either is sound, as checked above).
        if (EsFirebird()) {
            EXPECT_EQ(marca, S("N"));
        } else if (cas.FilaAbans) {
            EXPECT_EQ(marca, S("S"));
        }
    }
}

// A document's payment of A, written by another workstation while the Z closes A: its row, then the
// terminal's pending opening dated back to today, in one transaction, which conflicts with the Z:
// - it holds its rows until the Z, refused after its wait, runs again;
// - it commits while the Z runs. On Firebird it has dated the opening back when the Z begins and
//   commits while the Z dates that opening (pending still in the Z's snapshot) itself: an update
//   conflict. On MariaDB it has written its row when the Z begins and dates the opening back once
//   the Z's locking reads wait at that row: a deadlock when the Z has read the opening by then
//   (the order the server reads the journal in), the Z undone; else the payment waits for the Z.
// Either way the payment goes through, the Z is done again whole where it was refused, each
// movement is counted once and marked exactly when counted, the closing's rows are written once
// and its print comes once, after the closing, with its sums. The commit during the Z also runs on
// a journal of many rows closed before, over many pages (the Z then holds far more locks than the
// payment, which is still not the one undone), and on a company without the journal's counter.
TEST_P(Caixa, AConflictWithAPaymentDuringAClosingRunsTheClosingAgainBeforeItPrints)
{
    struct Cas {
        const char* Nom;
        bool Reten;  // holds its rows until the Z runs again
        int Tancades;
        bool SenseComptador;
    };
    // A closing refused after a second's wait, the limits put back however the test ends.
    struct Limits {
        const tKDLimitsNumeracioCaixa Abans = LimitsNumeracioCaixa();
        ~Limits() { LimitsNumeracioCaixa() = Abans; }
    } limits;
    LimitsNumeracioCaixa().EsperaBloqueigTancament = 1;
    bool senseComptador = false;
    for (const Cas cas : {Cas{"held until the closing runs again", true, 0, false},
                          Cas{"committed during the closing", false, 0, false},
                          Cas{"committed during the closing, many closed rows", false, 3000, false},
                          Cas{"held, without the counter", true, 0, true},
                          Cas{"committed, without the counter", false, 0, true}}) {
        SCOPED_TRACE(cas.Nom);
        if (cas.SenseComptador && !senseComptador) {
            SenseComptador();
            senseComptador = true;
        }
        Executa("DELETE FROM KDCAJ");
        if (cas.Tancades > 0) {
            dal::Transaction t(Empresa());
            ASSERT_TRUE(t.Start());
            dal::Query q(Empresa(), S("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,"
                                      "J_VENDEDOR,J_FECHA,J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,"
                                      "J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES (:n,1,'T','',:n,'A',0,:f,'10:00',NULL,"
                                      "1,'',0,0,0,'S','')"),
                         &t);
            ASSERT_TRUE(q.Prepare()) << q.LastError().message.toStdString();
            for (int n = 1; n <= cas.Tancades; ++n) {
                q.SetParam(S("n"), n);
                q.SetParam(S("f"), Avui.addDays(-1));
                ASSERT_TRUE(q.Exec()) << q.LastError().message.toStdString();
            }
            ASSERT_TRUE(t.Commit());
        }
        Posa({{"S", "A", 1, "", "10"}, {"T", "A", 0, "", "30"}, {"T", "A", 0, "TJ", "12"}, {"T", "B", 0, "", "5"}});
        const int abans = tVQTPCSaldosCaixa::DarrerMovimentCaixa(&context);
        const QStringList parametres = Empresa().Params();
        // The closing's own session, as the server names it.
        const QVariant sessioZ = Valor(EsFirebird() ? S("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")
                                                    : S("SELECT CONNECTION_ID()"));
        Empresa().Commit();
        std::atomic<bool> llest{false}, segonIntent{false}, fet{false}, tancat{false};
        std::atomic<int> numero{0};
        std::string error;
        std::thread pagament([&] {
            dal::Connection c, monitor;
            c.Params() = parametres;
            monitor.Params() = parametres;
            try {
                if (!c.Open() || !monitor.Open())
                    throw Exception(c.LastError().message + monitor.LastError().message);
                dal::TransactionOptions opcions;
                opcions.lockTimeout = 30;
                dal::Transaction tp(c, opcions);
                if (!tp.Start())
                    throw Exception(tp.LastError().message);
                int n = 0;
                GravaMovimentCaixa(n, 1, S("A"), S("F"), S("F"), 9, 0, S("F-9"), M("7"), QString(), QString(),
                                   Money(), Money(), 0, S("N"), QDateTime(Avui, QTime()), QString(), &tp, nullptr, &c);
                numero = n;
                const auto redata = [&] {
                    ActualitzaDataHoraCaixa(S("A"), S("10:00"), QDateTime(Avui, QTime()), &tp);
                };
                if (EsFirebird() || cas.Reten)
                    redata();
                llest = true;
                QDeadlineTimer limit(std::chrono::seconds(30));
                if (cas.Reten) {
                    while (!segonIntent && !limit.hasExpired())
                        QThread::msleep(2);
                    if (!segonIntent)
                        throw Exception(S("the closing never ran again"));
                } else {
                    // Until the closing's statement runs on Firebird (dating the opening, its update
                    // waits for this transaction), until it waits for this transaction's row on
                    // MariaDB (or has ended without: then it never read the payment's rows, which
                    // the checks below tell).
                    const QString enMarxa = EsFirebird()
                        ? S("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = :s AND MON$STATE = 1 "
                            "AND MON$SQL_TEXT CONTAINING 'UPDATE KDCAJ'")
                        : S("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id = :s "
                            "AND trx_state = 'LOCK WAIT'");
                    bool vist = false;
                    while (!vist && !tancat && !limit.hasExpired()) {
                        {
                            dal::Query q(monitor, enMarxa);
                            q.SetParam(S("s"), sessioZ);
                            vist = q.Open() && !q.Eof() && q.Value(0).toInt() > 0;
                        }
                        monitor.Commit();  // a new snapshot of the monitoring tables on Firebird
                        // MariaDB answers the transactions' list from a copy taken again only when
                        // the last reading is more than a tenth of a second old: read it less often.
                        if (!vist)
                            QThread::msleep(EsFirebird() ? 2 : 150);
                    }
                    if (!vist && !tancat)
                        throw Exception(S("the closing never reached the payment's rows"));
                    if (!EsFirebird())
                        redata();
                }
                if (!tp.Commit())
                    throw Exception(tp.LastError().message);
            } catch (const Exception& e) {
                error = e.message().toStdString();
            }
            llest = true;
            fet = true;
        });
        {
            QDeadlineTimer limit(std::chrono::seconds(20));
            while (!llest && !limit.hasExpired())
                QThread::msleep(2);
        }
        // Each run of the closing; the second, once refused while the payment held its rows, begins
        // after the payment has committed.
        int intents = 0;
        tVQTPC_Z::OnComencaIntent = [&](int intent) {
            intents = intent;
            if (intent != 2 || !cas.Reten)
                return;
            segonIntent = true;
            QDeadlineTimer limit(std::chrono::seconds(20));
            while (!fet && !limit.hasExpired())
                QThread::msleep(2);
        };
        // Each print, with the amounts it shows, and whether the closing had committed by then.
        QStringList impresos;
        OnHiHaImpressoraCaixa = [] { return true; };
        OnExecutaImpressioCaixa = [&](const tZ72ClasseLlista&, tZ72DestiLlista&, tZ72Opcions& o) {
            QStringList t;
            for (int i = 1; o.ExisteixOpcio(S("M_IMPORTE%1").arg(i)); ++i)
                t << o.fBuscaValorOpcio(S("M_CODIGO%1").arg(i)).toString() + u'=' +
                         o.fBuscaValorOpcio(S("M_IMPORTE%1").arg(i)).toString();
            dal::Connection c;
            c.Params() = parametres;
            if (c.Open()) {
                dal::Query q(c, S("SELECT COUNT(*) FROM KDCAJ WHERE J_TERMINAL='A' AND J_ACUMULAD='S' AND "
                                  "J_TIPO_REG='S'"));
                if (q.Open() && !q.Eof())
                    t << S("closed=%1").arg(q.Value(0).toInt() > 0 ? 1 : 0);
            }
            impresos << t.join(u' ');
        };
        tVQConfiguracioZ z;
        z.Impressio = tVQTPC_ZResumit;
        z.Terminal = S("A");
        z.Retirar = true;
        tVQResultatTancament r;
        EXPECT_NO_THROW(r = tVQTPC_Z::Executa(&context, z));
        tancat = true;
        pagament.join();
        tVQTPC_Z::OnComencaIntent = nullptr;
        OnExecutaImpressioCaixa = nullptr;
        ASSERT_EQ(error, "");
        // Done again where it was refused: always on Firebird and when the payment held its rows.
        if (EsFirebird() || cas.Reten) {
            EXPECT_GE(intents, 2) << "the closing was not done again";
        }
        const QString marca = Valor(S("SELECT J_ACUMULAD FROM KDCAJ WHERE J_DESCRIP='F-9'")).toString().trimmed();
        const bool comptat = marca == u"S";
        if (!comptat) {
            EXPECT_EQ(marca, S("N"));
        }
        // Read after the payment's commit: on Firebird the closing done again, the run after it.
        if (EsFirebird() || cas.Reten) {
            EXPECT_TRUE(comptat);
        }
        const char* efectiu = comptat ? "47" : "40";
        EXPECT_EQ(r.Efectiu, M(efectiu));
        ASSERT_EQ(impresos.size(), 1) << impresos.join(u'\n').toStdString();
        EXPECT_EQ(impresos[0], S("=%1 TJ=%2 closed=1").arg(MonedaAText(M(efectiu)), MonedaAText(M("12"))));
        // The closing's rows, once: the balances taken out and the next period's empty openings.
        QStringList files;
        {
            dal::Query q(Empresa(), S("SELECT J_TIPO_REG,J_MONEDA,J_IMPORTE FROM KDCAJ WHERE J_NUMERO>:n AND "
                                      "J_DESCRIP<>'F-9' ORDER BY J_NUMERO"));
            q.SetParam(S("n"), abans);
            ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
            for (; !q.Eof(); q.Next())
                files << q.Value(0).toString().trimmed() + u'/' + q.Value(1).toString().trimmed() + u'=' +
                             MonedaATextAmbPunt(q.Value(2).value<Money>());
            Empresa().Commit();
        }
        EXPECT_EQ(files.join(u' '), S("M/=-%1 S/=0 M/TJ=-12 S/TJ=0").arg(S(efectiu)));
        // What is left open: the new openings, and the payment exactly when the closing did not count
        // it.
        EXPECT_EQ(Saldos(S("A")), comptat ? S("A/--=0 A/TJ=0") : S("A/--=7 A/TJ=0"));
        EXPECT_EQ(Saldos(S("B")), S("B/--=5"));
        EXPECT_GT(numero.load(), 0);
    }
}

TEST_P(Caixa, AFailureWhileWritingTheRowsLeavesTheJournalUntouched)
{
    Posa({{"T", "A", 0, "", "30"}, {"T", "A", 0, "TJ", "12"}, {"M", "A", 0, "", "-5"}});
    const int abans = tVQTPCSaldosCaixa::DarrerMovimentCaixa(&context);
    tVQTPC_Z::OnAbansGravarFila = [](int fila) {
        if (fila == 2)
            throw Exception(S("fallo provocado"));
    };
    EXPECT_THROW(Z("A", true, "50"), Exception);
    EXPECT_EQ(Escrites(abans).size(), 0);
    EXPECT_EQ(Obertes("A"), 3);
    EXPECT_EQ(Saldos(S("A")), S("A/--=25 A/TJ=12"));
}

// A closing dates again, to now, the rows of its last day stamped later than now (a till whose
// clock ran ahead), whether or not the detail is read: the summary is summed by the server and only
// those rows are fetched. The test's working date is before today, so now's hour reads "A0:00" to
// "C3:59": "C9:59" is later, a one-digit hour and another day's row are not.
TEST_P(Caixa, AClosingDatesAgainTheLastDaysRowsStampedLaterThanNow)
{
    for (const bool detallat : {false, true}) {
        SCOPED_TRACE(detallat ? "with the detail" : "summary only");
        Executa("DELETE FROM KDCAJ");
        Fila tard{"T", "A", 0, "", "5"};
        tard.Hora = "C9:59";
        Fila unDigit{"T", "A", 0, "", "2"};
        unDigit.Hora = "9:30";
        Fila ahir{"T", "A", -1, "", "1"};
        ahir.Hora = "C9:59";
        Posa({tard, unDigit, ahir, {"T", "B", 0, "TJ", "4"}});
        const int darrer = tVQTPCSaldosCaixa::DarrerMovimentCaixa(&context);
        QList<tVQSaldoCaixa> resum;
        QList<tVQDetallCaixa> detall;
        tVQTPCSaldosCaixa::CalculSaldos(&context, QString(), detallat, true, Avui, darrer, resum, detall);
        EXPECT_EQ(Resum(resum), S("A/--=8 B/TJ=4"));
        const auto hora = [&](const char* import, int dies) {
            return Valor(S("SELECT J_HORA FROM KDCAJ WHERE J_IMPORTE=:i AND J_FECHA=:f"),
                         {{S("i"), QVariant::fromValue(M(import))}, {S("f"), Avui.addDays(dies)}})
                .toString()
                .trimmed();
        };
        const QString ara = hora("5", 0);
        EXPECT_NE(ara, S("C9:59"));
        EXPECT_LT(ara, S("C9:59"));
        EXPECT_EQ(ara.size(), 5);
        EXPECT_EQ(hora("2", 0), S("9:30"));
        EXPECT_EQ(hora("1", -1), S("C9:59"));
        EXPECT_EQ(hora("4", 0), S("10:00"));
    }
}

TEST_P(Caixa, DetailHoldsExactlyTheRowsOfTheSummary)
{
    // Cash, codes sorting round it, an opening, two terminals.
    Posa({{"S", "A", 0, "", "100"}, {"T", "A", 0, "", "10"}, {"M", "A", 0, "", "-3"}, {"T", "A", 0, "TJ", "8"},
          {"T", "B", 0, "", "4"}, {"F", "B", 0, "US", "2"}, {"T", "A", 0, "RR", "0.02"}});
    QList<tVQSaldoCaixa> resum;
    QList<tVQDetallCaixa> detall;
    tVQTPCSaldosCaixa::CalculSaldos(&context, QString(), true, false, Avui, tVQTPCSaldosCaixa::DarrerMovimentCaixa(&context),
                                    resum, detall);
    EXPECT_EQ(Resum(resum), S("A/--=107 A/RR=0.02 A/TJ=8 B/--=4 B/US=2"));
    for (const tVQSaldoCaixa& s : resum) {
        Money suma;
        for (const tVQDetallCaixa& d : detall)
            if (d.Terminal == s.Terminal && d.Moneda == s.Moneda)
                suma += d.Import;
        EXPECT_EQ(suma, s.Saldo) << s.Terminal.toStdString() << '/' << s.Moneda.toStdString();
    }
    ASSERT_EQ(detall.size(), 7);
    EXPECT_EQ(detall[0].Grup, gdcObertura);
    EXPECT_EQ(detall[1].Grup, gdcSortida);
    EXPECT_EQ(detall[2].Grup, gdcCobrament);
}

TEST_P(Caixa, CountAndXAgree)
{
    // Payment rows of any kind, two openings (the later counts), a foreign currency, rounding and
    // pending codes that the count leaves out.
    Posa({{"S", "X", -1, "", "20"}, {"S", "X", 0, "", "50"}, {"T", "X", 0, "", "12.50"}, {"A", "X", 0, "", "3"},
          {"M", "X", 0, "", "-2"}, {"T", "X", 0, "US", "10"}, {"T", "X", 0, "TJ", "7"}, {"T", "X", 0, "RR", "0.01"},
          {"T", "X", 0, "PE", "9"}, {"T", "Y", 0, "", "99"}, {"T", "X", 1, "", "1000"}});
    EXPECT_EQ(Saldos(S("X")), S("X/--=63.5 X/PE=9 X/RR=0.01 X/TJ=7 X/US=10"));
    const QList<tVQFilaArqueig> arqueig = tVQTPC_ArqueigCaixa::SaldosEsperats(&context, S("X"));
    QStringList t;
    for (const tVQFilaArqueig& f : arqueig)
        t << (f.Codi.isEmpty() ? S("--") : f.Codi) + u'=' + MonedaATextAmbPunt(f.Saldo);
    // Dollars at 2.5 in the local currency.
    EXPECT_EQ(t.join(u' '), S("--=63.5 TJ=7 US=25"));
    EXPECT_EQ(tVQTPC_ArqueigCaixa::TotalSaldos(arqueig), M("95.50"));
    // Three 20-euro notes and one 50-cent coin.
    QList<int> q(15, 0);
    q[10] = 3;
    q[5] = 1;
    EXPECT_EQ(tVQTPC_ArqueigCaixa::TotalRecompte(q), M("60.50"));
    const tZ72Opcions senseDret = tVQTPC_ArqueigCaixa::CreaParametresImpressio(arqueig, q, false);
    EXPECT_FALSE(senseDret.ExisteixOpcio(S("M_CODIGO1")));
    EXPECT_EQ(senseDret.fBuscaValorOpcio(S("M_CANT11")).toString(), S("3"));
}

// Cash is cash whatever window took it: a row with no means and rows through a means of the cash
// kind (a movement typed "20EF", a payment taken before its means was given the kind) count
// together in the X, the Z, the count and the movements report's cash; a card stays apart.
TEST_P(Caixa, AMeansOfTheCashKindCountsAsCashEverywhere)
{
    Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR) VALUES ('EF', 'EFECTIVO', 'E')");
    Posa({{"S", "X", 0, "", "20"}, {"T", "X", 0, "", "34"}, {"T", "X", 0, "EF", "10"}, {"T", "X", 0, "TJ", "5"}});
    int numero = 0;
    GravaMovimentCaixa(numero, 1, S("X"), S("T"), S("B"), 9, 0, S("FS-9"), M("20"), S("EF"), QString(), Money(), Money(),
                       0, S("N"), QDateTime(), QString());
    EXPECT_EQ(CodiMitjaCaixa(S("EF")), QString());
    EXPECT_EQ(CodiMitjaCaixa(S("TJ")), S("TJ"));
    EXPECT_EQ(CodisMitjansEfectiu(), QStringList{S("EF")});
    EXPECT_EQ(Saldos(S("X")), S("X/--=84 X/TJ=5"));
    QStringList arqueig;
    for (const tVQFilaArqueig& f : tVQTPC_ArqueigCaixa::SaldosEsperats(&context, S("X")))
        arqueig << (f.Codi.isEmpty() ? S("--") : f.Codi) + u'=' + MonedaATextAmbPunt(f.Saldo);
    EXPECT_EQ(arqueig.join(u' '), S("--=84 TJ=5 US=0"));  // EF is counted in the cash row
    EXPECT_EQ(VariantAMoneda(Valor(S("SELECT SUM(J_IMPORTE) FROM KDCAJ WHERE ") + CondicioEfectiuCaixa())), M("84"));
    // The Z takes the cash out in one row and opens the next period on the float.
    const int darrer = Valor(S("SELECT MAX(J_NUMERO) FROM KDCAJ")).toInt();
    Z("X", true, "20");
    const QList<Escrita> z = Escrites(darrer);
    ASSERT_EQ(z.size(), 5) << ::testing::PrintToString(z);
    EXPECT_EQ(z[0], (Escrita{S("M"), S("X"), QString(), M("-84"), 0, S("S")}));
    EXPECT_EQ(Saldos(S("X"), Avui.addDays(1)), S("X/--=20 X/TJ=0"));
}

TEST_P(Caixa, TypedAmountsOfAMovement)
{
    const struct {
        const char* text;
        int error;
        const char* import;
        const char* moneda;
    } casos[] = {
        {"-20", 0, "-20", ""},         {"50tj", 0, "50", "TJ"},     {"50ZZ", TextMonedaInexistent, "50", "ZZ"},
        {"12,345", 0, "12.35", ""},    {"-12,345", 0, "-12.35", ""}, {"0", TextImportZero, "0", ""},
        {"0TJ", TextImportZero, "0", "TJ"}, {"1.250,5", 0, "1250.5", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.text);
        Money import;
        QString moneda;
        EXPECT_EQ(tVQTPC_MovimentCaixa::ValidaImport(&context, S(c.text), import, moneda), c.error);
        EXPECT_EQ(import, M(c.import));
        EXPECT_EQ(moneda, S(c.moneda));
    }
    EXPECT_TRUE(tVQTPC_MovimentCaixa::ExerciciCorrecte(&context));
    context.SetDataUsuari(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    EXPECT_FALSE(tVQTPC_MovimentCaixa::ExerciciCorrecte(&context));
}

TEST_P(Caixa, MovementThroughTheCashMachine)
{
    using namespace testsupport;
    PeerPagament maquina(0, [](const QByteArray&) { return AccioPeer{"#0#", true, false}; });
    QFile f(root.file(S("Z72CASHLOGY.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(maquina.Port()) + "\r\n");
    f.close();
    SetTempsEsperaCashLogy(1500);
    int numero = 0;
    ASSERT_TRUE(tVQTPC_MovimentCaixa::FerMovimentCaixa(QString(), 0, S("CAMBIO"), S("X"), false, M("25"), &numero));
    EXPECT_GE(maquina.Peticions().size(), 1);
    EXPECT_EQ(Valor(S("SELECT J_TIPO_REG FROM KDCAJ WHERE J_NUMERO=:n"), {{S("n"), numero}}).toString(), S("M"));
    EXPECT_EQ(Saldos(S("X")), S("X/--=25"));

    // Collected, then the row cannot be written: the cashier is told what was collected.
    try {
        tVQTPC_MovimentCaixa::FerMovimentCaixa(QString(), 0, S("CAMBIO"), S("TERMINALDEMASIADOLARGO"), false, M("-15"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(S("-15"))) << e.message().toStdString();
    }
    EXPECT_EQ(Saldos(S("X")), S("X/--=25"));

    // A machine that refuses writes nothing.
    tZ72CaixoEfectiu::Finalitza();
    PeerPagament rebutja(0, [](const QByteArray& p) {
        return AccioPeer{p == "#I#" ? QByteArray("#0#") : QByteArray("#WR0123#"), true, false};
    });
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(rebutja.Port()) + "\r\n");
    f.close();
    HooksCobrament().Missatge = [](const QString&, int, int, const QString&) { return 0; };
    EXPECT_FALSE(tVQTPC_MovimentCaixa::FerMovimentCaixa(QString(), 0, S("NO"), S("X"), false, M("5")));
    HooksCobrament().Missatge = nullptr;
    EXPECT_EQ(Saldos(S("X")), S("X/--=25"));
}

TEST_P(Caixa, StoredAnswers)
{
    EXPECT_TRUE(tVQTPC_X::LlegeixConfiguracioPantalla(&context));
    tVQTPC_X::EscriuConfiguracioPantalla(&context, false);
    EXPECT_FALSE(tVQTPC_X::LlegeixConfiguracioPantalla(&context));
    const tVQConfiguracioZ defecte = tVQTPC_Z::LlegeixConfiguracioPantalla(&context);
    EXPECT_EQ(defecte.Impressio, tVQTPC_ZResumit);
    EXPECT_TRUE(defecte.Retirar);
    EXPECT_EQ(defecte.Terminal, S("X"));
    tVQConfiguracioZ z{tVQTPC_ZDetallat, S("CAJA2"), false, M("150.25")};
    tVQTPC_Z::EscriuConfiguracioPantalla(&context, z);
    const tVQConfiguracioZ l = tVQTPC_Z::LlegeixConfiguracioPantalla(&context);
    EXPECT_EQ(l.Impressio, tVQTPC_ZDetallat);
    EXPECT_EQ(l.Terminal, S("CAJA2"));
    EXPECT_FALSE(l.Retirar);
    EXPECT_EQ(l.Remanent, M("150.25"));
}

// Prints through the report engine into PDF files, read back with pdftotext.
class ImpressioCaixa : public Caixa {
protected:
    void SetUp() override
    {
        Caixa::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        InstallaImpressioCaixa();
        OnExecutaImpressioCaixa = [this](const tZ72ClasseLlista& c, tZ72DestiLlista&, tZ72Opcions& o) {
            const QString fitxer = dir.filePath(QStringLiteral("doc%1.pdf").arg(textos.size()));
            QFile f(fitxer);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            tZ72DestiLlista desti = tZ72DestiLlistaExporta;
            o.fPosaValorOpcio(S("{NoMostrarMensajeNoHayDatos}"), S("S"));
            noms << o.fBuscaValorOpcio(S("NombreDocumento")).toString();
            descripcions << o.fBuscaValorOpcio(S("DescripcionDocumento")).toString();
            tZ72LISRDef::ExecutaDocument(c, desti, o, nullptr, &f);
            f.close();
            QProcess p;
            p.start(S("pdftotext"), {S("-layout"), fitxer, S("-")});
            p.waitForFinished(30000);
            textos << QString::fromUtf8(p.readAllStandardOutput());
        };
    }
    QTemporaryDir dir;
    QStringList textos, noms, descripcions;
};

TEST_P(ImpressioCaixa, XAndZPrints)
{
    Posa({{"S", "A", 0, "", "100"}, {"T", "A", 0, "", "25.40"}, {"M", "A", 0, "", "-3"}, {"T", "A", 0, "US", "10"},
          {"T", "B", 0, "", "4"}});
    // The summary: one document per terminal, the dollars converted in the total only.
    tVQTPC_X::Executa(&context, QString(), false);
    ASSERT_EQ(textos.size(), 2);
    EXPECT_EQ(noms.value(0), S("VQARCA05"));
    // Each goes by its name, not its layout's code.
    EXPECT_EQ(descripcions, (QStringList{S("Informe X de la caja A"), S("Informe X de la caja B")}));
    EXPECT_TRUE(textos[0].contains(S("122,40"))) << textos[0].toStdString();
    EXPECT_TRUE(textos[0].contains(S("DOLAR"))) << textos[0].toStdString();
    EXPECT_TRUE(textos[0].contains(S("147,40"))) << textos[0].toStdString();
    EXPECT_TRUE(textos[1].contains(S("4,00"))) << textos[1].toStdString();
    // The detail of one terminal: its groups and totals per code.
    textos.clear();
    noms.clear();
    descripcions.clear();
    tVQTPC_X::Executa(&context, S("A"), true);
    ASSERT_EQ(textos.size(), 1);
    EXPECT_EQ(noms.value(0), S("KDTPVX01"));
    for (const char* t : {"Saldo inicial", "Salidas de caja", "Cobros", "Total forma de cobro", "-3,00", "25,40", "147,40"})
        EXPECT_TRUE(textos[0].contains(S(t))) << t << "\n" << textos[0].toStdString();
    // A detailed Z with a float prints it; the journal is closed after the print.
    textos.clear();
    noms.clear();
    descripcions.clear();
    tVQConfiguracioZ z{tVQTPC_ZDetallat, S("A"), true, M("50")};
    tVQTPC_Z::Executa(&context, z);
    ASSERT_EQ(textos.size(), 1);
    EXPECT_EQ(noms.value(0), S("KDTPVZ01"));
    EXPECT_EQ(descripcions.value(0), S("Cierre Z de la caja A"));
    EXPECT_TRUE(textos[0].contains(S("Remanente en caja"))) << textos[0].toStdString();
    EXPECT_TRUE(textos[0].contains(S("Z - CIERRE"))) << textos[0].toStdString();
    EXPECT_EQ(Obertes("A"), 2);
}

// While it lives, the system has no printer: the print system (CUPS) is out of reach.
struct SistemaSenseImpressores {
    SistemaSenseImpressores() { cupsSetServer("/nonexistent/quorva-sense-impressores.sock"); }
    ~SistemaSenseImpressores() { cupsSetServer(nullptr); }
};

// With no printer on the system, the closing's report is offered as the preview or a PDF file; the PDF
// chosen holds the closing, and the journal is closed all the same.
TEST_P(ImpressioCaixa, WithNoPrinterTheClosingReportIsOfferedAsAPdfFile)
{
    Posa({{"S", "A", 0, "", "100"}, {"T", "A", 0, "", "25.40"}});
    OnExecutaImpressioCaixa = nullptr;  // the real print, to the printer
    const SistemaSenseImpressores sense;
    QStringList ofertes, avisos;
    const QString pdf = dir.filePath(S("cierre.pdf"));
    OnSenseImpressora = [&](const QString& document) {
        ofertes << document;
        return tZ72RespostaSenseImpressora{tZ72RespostaSenseImpressora::PDF, pdf};
    };
    SetInformationHandler([&](const QString& text, const QString&) { avisos << text; });
    tVQConfiguracioZ z{tVQTPC_ZDetallat, S("A"), true, M("50")};
    tVQTPC_Z::Executa(&context, z);
    OnSenseImpressora = nullptr;
    SetInformationHandler(nullptr);
    // The question names the closing, not its layout.
    EXPECT_EQ(ofertes, QStringList{S("Cierre Z de la caja A")});
    QProcess p;
    p.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(S("Z - CIERRE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("Remanente en caja"))) << text.toStdString();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.at(0).contains(pdf)) << avisos.at(0).toStdString();
    EXPECT_EQ(Obertes("A"), 1);  // the next period's opening, with the float
}

TEST_P(ImpressioCaixa, CountAndVoucherPrints)
{
    Posa({{"T", "X", 0, "", "60.50"}, {"T", "X", 0, "TJ", "12"}});
    const QList<tVQFilaArqueig> saldos = tVQTPC_ArqueigCaixa::SaldosEsperats(&context, S("X"));
    QList<int> q(15, 0);
    q[10] = 3;
    q[5] = 1;
    tVQTPCImpressioArqueigCaixa::Imprimeix(S("X"), tVQTPC_ArqueigCaixa::CreaParametresImpressio(saldos, q, true),
                                           tZ72DestiLlistaImpressora);
    ASSERT_EQ(textos.size(), 1);
    for (const char* t : {"TARJETA", "72,50", "RECUENTO", "60,00", "0,50"})
        EXPECT_TRUE(textos[0].contains(S(t))) << t << "\n" << textos[0].toStdString();
    EXPECT_EQ(descripcions.value(0), S("Arqueo de la caja X"));
    // Without the right the balances are left out, the notes still printed.
    tVQTPCImpressioArqueigCaixa::Imprimeix(S("X"), tVQTPC_ArqueigCaixa::CreaParametresImpressio(saldos, q, false),
                                           tZ72DestiLlistaImpressora);
    ASSERT_EQ(textos.size(), 2);
    EXPECT_FALSE(textos[1].contains(S("TARJETA"))) << textos[1].toStdString();
    EXPECT_TRUE(textos[1].contains(S("60,00"))) << textos[1].toStdString();

    int numero = 0;
    ASSERT_TRUE(tVQTPC_MovimentCaixa::FerMovimentCaixa(S("TJ"), 0, S("FONDO"), S("X"), true, M("30"), &numero));
    ASSERT_EQ(textos.size(), 3);
    EXPECT_EQ(noms.value(2), S("KDTPMC01"));
    for (const char* t : {"MOVIMIENTO DE CAJA", "FONDO", "TARJETA", "30,00", "Camarero"})
        EXPECT_TRUE(textos[2].contains(S(t))) << t << "\n" << textos[2].toStdString();
}

}  // namespace

EMPRESA_PROVA_MOTORS(Caixa);
EMPRESA_PROVA_MOTORS(ImpressioCaixa);
