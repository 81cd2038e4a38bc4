// The SQL test run: one read-only SELECT, pages of a hundred rows, and the error position taken from the
// messages the engines really give.
#include "EmpresaProva.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.ConstructorExpressions.ProvaSQL.h"
#include "Z72.Core.ConnexioConsultes.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.ConstructorExpressionsSQL.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

using empresaprova::AltraEstacio;
using empresaprova::EmpresaProva;

TEST(PosicioErrorSQL, LineAndColumnOfTheMessage)
{
    const QString tres = L("SELECT A\r\nFROM B\r\nWHERE C = 1");
    struct Cas {
        const char* sql;
        const char* missatge;
        int posicio;
    } casos[] = {
        // Line 3, column 5 of three CR LF lines: the fifth character of the third line.
        {"SELECT A\r\nFROM B\r\nWHERE C = 1", "Token unknown - line 3, column 5", 23},
        {"SELECT A\r\nFROM B\r\nWHERE C = 1", "Token unknown - line 1, column 8", 8},
        // Without "line " nothing moves; without a column neither.
        {"SELECT A\r\nFROM B", "Column unknown X", 0},
        {"SELECT A\r\nFROM B", "You have an error near 'B' at line 2", 0},
        {"SELECT A\r\nFROM B", "line 2, column 0", 0},
        // A line beyond the last stops at the end of the text.
        {"SELECT A\r\nFROM B", "line 9, column 3", 16},
        // Lines ended by a lone LF (as the builder's editor keeps them) count too.
        {"SELECT A\nFROM B\nWHERE", "line 3, column 2", 18},
        // A column past the end of its line stops at the end of the text.
        {"SELECT A", "line 1, column 40", 8},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.missatge);
        EXPECT_EQ(PosicioErrorSQL(L(c.sql), L(c.missatge)), c.posicio);
    }
    EXPECT_EQ(tres.mid(23 - 1, 1), L("E"));  // "WHERE": its fifth character
}

TEST(SentenciaUnicaSelect, OneSelectOnly)
{
    struct Cas {
        const char* sql;
        bool accepta;
    } casos[] = {
        {"SELECT * FROM KDFAC", true},
        {"  select 1 from rdb$database ;  ", true},
        {"SELECT ';' AS X FROM KDFAC -- a comment; with a semicolon", true},
        {"/* a; b */ SELECT 1 FROM KDFAC", true},
        {"WITH N AS (SELECT 1 AS I FROM KDFAC) SELECT I FROM N", true},
        {"SELECT 1 FROM KDFAC; DELETE FROM KDFAC", false},
        {"DELETE FROM KDFAC", false},
        {"UPDATE KDFAC SET F_SERIE='X'", false},
        {"DROP TABLE KDFAC", false},
        {"SELECT 'open FROM KDFAC", false},
        {"SELECT 1 FROM KDFAC;;", false},
        {"", false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.sql);
        QString motiu;
        EXPECT_EQ(!SentenciaUnicaSelect(L(c.sql), &motiu).isEmpty(), c.accepta);
        EXPECT_EQ(motiu.isEmpty(), c.accepta);
    }
}

class ProvaSQL : public EmpresaProva {
protected:
    QString Numeros(int n)
    {
        return EsMySQL() ? L("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) SELECT I, 'x' AS T FROM N").arg(n)
                         : L("WITH RECURSIVE N(I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                             "SELECT I, 'x' AS T FROM N")
                               .arg(n);
    }
};

TEST_P(ProvaSQL, PagesOfAHundredBothWays)
{
    tZ72ConsultaProvaSQL q(Empresa());
    QString error;
    ASSERT_TRUE(q.Obre(Numeros(250), error)) << error.toStdString();
    EXPECT_EQ(q.Titols().size(), 2);
    EXPECT_FALSE(q.PotAnterior());
    QList<int> mides, primers;
    while (q.PotSeguent()) {
        const auto p = q.PaginaSeguent();
        mides << int(p.size());
        primers << p.value(0).value(0).toInt();
    }
    EXPECT_EQ(mides, QList<int>({100, 100, 50}));
    EXPECT_EQ(primers, QList<int>({1, 101, 201}));
    EXPECT_EQ(q.PaginaResultat(), 3);
    ASSERT_TRUE(q.PotAnterior());
    auto p = q.PaginaAnterior();
    EXPECT_EQ(q.PaginaResultat(), 2);
    ASSERT_EQ(p.size(), 100);
    EXPECT_EQ(p[0][0].toInt(), 101);
    EXPECT_TRUE(q.PotSeguent());
    p = q.PaginaAnterior();
    EXPECT_EQ(p[0][0].toInt(), 1);
    EXPECT_FALSE(q.PotAnterior());
}

// Pages read as they are shown hold the rows a whole read gives, in its order: the first, a middle
// and the last page, keys repeated across page limits, NULLs, and a run reopened after a half read.
TEST_P(ProvaSQL, PagesHoldTheRowsOfAWholeReadInItsOrder)
{
    Executa(L("CREATE TABLE PAGINES (K INTEGER NOT NULL, N INTEGER, T VARCHAR(20) NOT NULL)"));
    for (int i = 0; i < 257; ++i)
        Executa(L("INSERT INTO PAGINES (K, N, T) VALUES (:K, :N, :T)"),
                {{L("K"), i / 7}, {L("N"), i % 5 == 0 ? QVariant() : QVariant(i)}, {L("T"), L("R%1").arg(256 - i, 3, 10, QLatin1Char('0'))}});
    const QString sql = L("SELECT K, N, T FROM PAGINES ORDER BY K DESC, T");
    QList<QStringList> tot;
    {
        dal::Query q(Empresa(), sql);
        ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next())
            tot << QStringList{q.Value(0).toString(), q.IsNull(1) ? QString() : q.Value(1).toString(), q.Value(2).toString()};
    }
    ASSERT_EQ(tot.size(), 257);
    struct Cas {
        const char* que;
        int pagina;  // the page asked for last, reading forward to it
    };
    for (const Cas& c : {Cas{"first", 1}, Cas{"middle", 2}, Cas{"last", 3}}) {
        SCOPED_TRACE(c.que);
        tZ72ConsultaProvaSQL q(Empresa());
        QString error;
        ASSERT_TRUE(q.Obre(sql, error)) << error.toStdString();
        QList<QStringList> p;
        for (int i = 0; i < c.pagina; ++i)
            p = q.PaginaSeguent();
        EXPECT_EQ(p, tot.mid((c.pagina - 1) * 100, 100));
        EXPECT_EQ(q.PotSeguent(), c.pagina < 3);
        // Back to the first page; reopened half read, it starts again from the first row.
        while (q.PotAnterior())
            p = q.PaginaAnterior();
        EXPECT_EQ(p, tot.mid(0, 100));
        ASSERT_TRUE(q.Obre(sql, error)) << error.toStdString();
        EXPECT_EQ(q.PaginaSeguent(), tot.mid(0, 100));
    }
    // The session serves other statements once the window let the run go.
    EXPECT_EQ(Valor(L("SELECT COUNT(*) FROM PAGINES WHERE N IS NULL")).toInt(), 52);
}

// One open query read forward by pages: 5,000 rows with only four values of the ORDER BY key, every
// row shown exactly once over the pages and in the key's order; the first page takes its hundred rows
// and no more from the query, and each later page one hundred more.
TEST_P(ProvaSQL, EveryRowOnceAcrossThePagesOfAnOrderFullOfTies)
{
    Executa(L("CREATE TABLE EMPATS (ID INTEGER NOT NULL PRIMARY KEY, K INTEGER NOT NULL, T VARCHAR(10))"));
    // 50 x 100 rows: a recursive query of the engines stops near a thousand levels.
    const QString cent = EsMySQL() ? L("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100) ")
                                   : L("WITH RECURSIVE N(I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N "
                                       "WHERE I < 100) ");
    Executa(L("INSERT INTO EMPATS (ID, K, T) ") + cent +
            L("SELECT (A.I - 1) * 100 + B.I, MOD(A.I * 7 + B.I, 4), 'x' FROM N A CROSS JOIN N B WHERE A.I <= 50"));
    ASSERT_EQ(Valor(L("SELECT COUNT(*) FROM EMPATS")).toInt(), 5000);
    tZ72ConsultaProvaSQL q(Empresa());
    QString error;
    ASSERT_TRUE(q.Obre(L("SELECT ID, K FROM EMPATS ORDER BY K"), error)) << error.toStdString();
    QMap<int, int> vistes;  // id -> times shown
    int pagines = 0, anterior = -1;
    bool enOrdre = true;
    while (q.PotSeguent()) {
        const QList<QStringList> p = q.PaginaSeguent();
        ++pagines;
        EXPECT_EQ(q.FilesLlegides(), qsizetype(pagines) * 100);
        ASSERT_EQ(p.size(), 100);
        for (const QStringList& f : p) {
            ++vistes[f.value(0).toInt()];
            enOrdre = enOrdre && f.value(1).toInt() >= anterior;
            anterior = f.value(1).toInt();
        }
    }
    EXPECT_TRUE(q.ErrorLectura().isEmpty()) << q.ErrorLectura().toStdString();
    EXPECT_EQ(pagines, 50);
    EXPECT_TRUE(enOrdre);
    EXPECT_EQ(vistes.size(), 5000);
    EXPECT_EQ(vistes.firstKey(), 1);
    EXPECT_EQ(vistes.lastKey(), 5000);
    EXPECT_EQ(std::count_if(vistes.cbegin(), vistes.cend(), [](int n) { return n != 1; }), 0);
    // Going back shows the rows already read, taking none more.
    q.PaginaAnterior();
    EXPECT_EQ(q.PaginaResultat(), 49);
    EXPECT_EQ(q.FilesLlegides(), 5000);
}

// Read forward past the first pages, every statement shows the rows of a whole read, each once, in
// pages of a hundred and with no empty page at the end: rows that are all alike, rows in no order,
// ties of alike rows, a statement with a bound of its own, one that ends in a comment, and results of exactly the first
// read (on MariaDB the first pages come from a bounded run and the rest from the whole statement)
// and of one row less.
TEST_P(ProvaSQL, PagesPastTheFirstReadShowEveryRowOfAWholeReadOnce)
{
    const QString cent = EsMySQL() ? L("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100) ")
                                   : L("WITH RECURSIVE N(I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N "
                                       "WHERE I < 100) ");
    const QString parelles = L("SELECT A.I, B.I AS J FROM N A CROSS JOIN N B ");
    struct Cas {
        const char* que;
        QString sql;
        int files;
        bool ordenat;  // the statement's order is total: the pages keep it row for row
    };
    const Cas casos[] = {
        {"rows all alike", cent + L("SELECT 'x' AS T FROM N A CROSS JOIN N B WHERE A.I <= 15"), 1500, false},
        {"rows in no order", cent + parelles + L("WHERE A.I <= 15"), 1500, false},
        // Ties of the order holding rows alike across the end of the first read: the runs bounded and
        // whole take different rows of the tie first, and each alike row counts on its own.
        {"ties of rows alike", cent + L("SELECT MOD(B.I, 2) AS K, MOD(A.I, 3) AS T FROM N A CROSS JOIN N B WHERE A.I <= 15 ORDER BY K"),
         1500, false},
        {"a bound of its own", cent + parelles + L("ORDER BY A.I DESC, B.I ") + (EsMySQL() ? L("LIMIT 1234") : L("ROWS 1234")), 1234,
         true},
        {"ends in a comment", cent + parelles + L("WHERE A.I <= 15 ORDER BY B.I, A.I -- fifteen hundred"), 1500, true},
        {"exactly the first read", cent + parelles + L("WHERE (A.I - 1) * 100 + B.I <= %1 ORDER BY A.I, B.I").arg(tZ72ConsultaProvaSQL::FilesPrimeraLectura),
         tZ72ConsultaProvaSQL::FilesPrimeraLectura, true},
        {"one row less", cent + parelles + L("WHERE (A.I - 1) * 100 + B.I < %1").arg(tZ72ConsultaProvaSQL::FilesPrimeraLectura),
         tZ72ConsultaProvaSQL::FilesPrimeraLectura - 1, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.que);
        QList<QStringList> tot;
        {
            dal::Query q(Empresa(), c.sql);
            ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
            for (; !q.Eof(); q.Next()) {
                QStringList fila;
                for (int i = 0; i < q.FieldCount(); ++i)
                    fila << q.Value(i).toString();
                tot << fila;
            }
        }
        ASSERT_EQ(tot.size(), c.files);
        tZ72ConsultaProvaSQL q(Empresa());
        QString error;
        ASSERT_TRUE(q.Obre(c.sql, error)) << error.toStdString();
        QList<QStringList> vistes;
        QList<int> mides;
        while (q.PotSeguent()) {
            const QList<QStringList> p = q.PaginaSeguent();
            mides << int(p.size());
            vistes << p;
            EXPECT_EQ(q.FilesLlegides(), vistes.size());
        }
        EXPECT_TRUE(q.ErrorLectura().isEmpty()) << q.ErrorLectura().toStdString();
        ASSERT_FALSE(mides.isEmpty());
        EXPECT_EQ(mides.size(), (c.files + 99) / 100);
        EXPECT_EQ(mides.last(), c.files % 100 == 0 ? 100 : c.files % 100);
        EXPECT_EQ(std::count(mides.cbegin(), mides.cend(), 100), c.files / 100);
        if (c.ordenat) {
            EXPECT_EQ(vistes, tot);
        } else {
            std::sort(vistes.begin(), vistes.end());
            std::sort(tot.begin(), tot.end());
            EXPECT_EQ(vistes, tot);
        }
    }
}

// On the Firebird server the first pages' rows come from the statement bounded to the first read, the
// statement as written not running; past the first read, from the statement as written, its cursor
// open. Embedded Firebird makes each row as it is fetched: the statement runs as written from the first
// page on.
TEST_P(ProvaSQL, TheFirstPagesComeFromTheBoundedStatementOnAFirebirdServer)
{
    if (!EsFirebird())
        return;  // MariaDB: TheFirstPagesAskNoMoreThanTheyShowAndTheRestStaysOnTheServer
    const bool servidor = GetParam() == empresaprova::Motor::FirebirdServidor;
    ASSERT_EQ(Empresa().InProcess(), !servidor);
    const QString sql = L("WITH RECURSIVE N(I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 100) "
                          "SELECT A.I, B.I AS J FROM N A CROSS JOIN N B");
    auto obertes = [&](const QString& text) {
        return Valor(L("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION AND MON$STATE > 0 "
                       "AND MON$SQL_TEXT CONTAINING 'CROSS JOIN' AND MON$SQL_TEXT NOT CONTAINING 'MON$' AND MON$SQL_TEXT ") + text)
            .toInt();
    };
    const QString limitada = L("CONTAINING 'ROWS %1'").arg(tZ72ConsultaProvaSQL::FilesPrimeraLectura);
    tZ72ConsultaProvaSQL q(Empresa());
    QString error;
    ASSERT_TRUE(q.Obre(sql, error)) << error.toStdString();
    EXPECT_EQ(q.PaginaSeguent().size(), 100);
    // The bounded statement may have given all its rows to the client already (a server sends them in
    // batches).
    EXPECT_EQ(obertes(L("NOT CONTAINING 'ROWS'")), servidor ? 0 : 1);
    EXPECT_LE(obertes(limitada), servidor ? 1 : 0);
    for (int i = 0; i < tZ72ConsultaProvaSQL::FilesPrimeraLectura / 100 + 1; ++i)
        EXPECT_EQ(q.PaginaSeguent().size(), 100);
    EXPECT_EQ(obertes(limitada), 0);
    EXPECT_EQ(obertes(L("NOT CONTAINING 'ROWS'")), 1);
}

// On MariaDB the first page does not set the server making the whole of a long result: the session is
// idle while the page shows, the rows past the first pages not made yet. Past those pages the rest is
// read from the statement run whole, left on the server and not read into the program: the session is
// still sending it (a million rows, far more than the network's buffers hold) while the page shows;
// once let go, it is stopped there.
class ProvaSQLMySQL : public ProvaSQL {};

TEST_P(ProvaSQLMySQL, TheFirstPagesAskNoMoreThanTheyShowAndTheRestStaysOnTheServer)
{
    const qint64 sessio = Valor(L("SELECT CONNECTION_ID()")).toLongLong();
    const QString enviades = L("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = 'ROWS_SENT'");
    const qint64 enviadesAbans = Valor(enviades).toLongLong();
    AltraEstacio altra(Empresa());
    tZ72ConsultaProvaSQL q(Empresa());
    QString error;
    ASSERT_TRUE(q.Obre(L("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1000) "
                         "SELECT A.I, B.I AS J, 'UNA FILA DE PRUEBA' AS T FROM N A CROSS JOIN N B"),
                       error))
        << error.toStdString();
    EXPECT_EQ(q.PaginaSeguent().size(), 100);
    EXPECT_EQ(q.FilesLlegides(), 100);
    dal::Query sessions(altra.Connexio(), L("SELECT COMMAND, COALESCE(INFO, '') FROM information_schema.PROCESSLIST WHERE ID = :ID"));
    sessions.SetParam(L("ID"), sessio);
    // The bounded run's few rows fit in the network's buffers: the session sends them all and waits for
    // its next command (the statement as written would never get there while its rows are not read).
    QString ordre, info;
    QDeadlineTimer limit(30000);
    do {
        ASSERT_TRUE(sessions.Open()) << sessions.LastError().message.toStdString();
        ASSERT_FALSE(sessions.Eof());
        ordre = sessions.Value(0).toString();
        info = sessions.Value(1).toString();
        sessions.Close();
    } while (ordre != L("Sleep") && !limit.hasExpired());
    EXPECT_EQ(ordre, L("Sleep")) << info.toStdString();
    QSet<QString> vistes;  // the rows shown, as text
    const int pagines = tZ72ConsultaProvaSQL::FilesPrimeraLectura / 100 + 2;
    for (int i = 1; i < pagines; ++i)
        EXPECT_EQ(q.PaginaSeguent().size(), 100);
    EXPECT_EQ(q.FilesLlegides(), pagines * 100);
    ASSERT_TRUE(sessions.Open()) << sessions.LastError().message.toStdString();
    ASSERT_FALSE(sessions.Eof());
    EXPECT_NE(sessions.Value(0).toString(), L("Sleep"));
    EXPECT_TRUE(sessions.Value(1).toString().contains(L("CROSS JOIN"))) << sessions.Value(1).toString().toStdString();
    EXPECT_FALSE(sessions.Value(1).toString().contains(L("LIMIT"))) << sessions.Value(1).toString().toStdString();
    sessions.Close();
    // Back to the first page and forward again over the pages read: each row once across them.
    QList<QStringList> p;
    while (q.PotAnterior())
        p = q.PaginaAnterior();
    EXPECT_EQ(q.PaginaResultat(), 1);
    for (;;) {
        for (const QStringList& f : p)
            vistes << f.join(u'|');
        if (q.PaginaResultat() >= pagines)
            break;
        p = q.PaginaSeguent();
    }
    EXPECT_EQ(vistes.size(), pagines * 100);
    EXPECT_EQ(q.FilesLlegides(), pagines * 100);
    // Let go, the rest is stopped on the server, not made and read away: of the million rows the
    // session sends what the network's buffers held, and it serves the next statement.
    q.Tanca();
    EXPECT_LT(Valor(enviades).toLongLong() - enviadesAbans, 1000000);
    EXPECT_EQ(Valor(L("SELECT COUNT(*) FROM KDFAC")).toInt(), 0);
    ASSERT_TRUE(q.Obre(L("SELECT 7 AS N"), error)) << error.toStdString();
    EXPECT_EQ(q.PaginaSeguent(), QList<QStringList>({{L("7")}}));
}

// A row the server fails on after the first page: the rows before it are shown, the error is told
// to the user with the server's own message, and the window offers no further page.
TEST_P(ProvaSQL, AnErrorInALaterRowIsToldNotTakenForTheEnd)
{
    // The subquery gives two rows for row 150 alone, which the engine refuses when it reaches it.
    const QString sql = EsMySQL()
                            ? L("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 250) "
                                "SELECT I, (SELECT 1 UNION ALL SELECT 2 FROM DUAL WHERE N.I = 150) AS X FROM N")
                            : L("WITH RECURSIVE N(I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N "
                                "WHERE I < 250) SELECT I, (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2 FROM "
                                "RDB$DATABASE WHERE N.I = 150) AS X FROM N");
    {
        tZ72ConsultaProvaSQL q(Empresa());
        QString error;
        ASSERT_TRUE(q.Obre(sql, error)) << error.toStdString();
        EXPECT_EQ(q.PaginaSeguent().size(), 100);
        EXPECT_TRUE(q.ErrorLectura().isEmpty()) << q.ErrorLectura().toStdString();
        ASSERT_TRUE(q.PotSeguent());
        const QList<QStringList> p = q.PaginaSeguent();
        EXPECT_FALSE(q.ErrorLectura().isEmpty());
        EXPECT_LE(p.size(), 49);
        EXPECT_EQ(p.value(0).value(0), L("101"));
        EXPECT_FALSE(q.PotSeguent());
    }
    int posicio = -1;
    RespostesMissatges respostes({L("Aceptar")});
    bool vist = false;
    OnMostraExecutaSQL = [&](TZ72ConstructorExpressionsExecutaSQL& f) {
        vist = true;
        EXPECT_EQ(f.ReixaResultat->RowCount(), 100);
        EXPECT_TRUE(respostes.Textos.isEmpty());
        f.BotoSEGUENTClick();
        EXPECT_EQ(f.LPagina->text(), L("2"));
        EXPECT_FALSE(f.BotoSEGUENT->isEnabled());
        EXPECT_TRUE(f.BotoANTERIOR->isEnabled());
        // Back and forth again tells it no second time.
        f.BotoANTERIORClick();
        f.BotoSEGUENTClick();
        f.done(2);
    };
    TZ72ConstructorExpressionsExecutaSQL::Mostra(Empresa(), sql, posicio);
    OnMostraExecutaSQL = nullptr;
    EXPECT_TRUE(vist);
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos[0].contains(L("No se han podido leer todas las filas"))) << respostes.Textos[0].toStdString();
    // The server's words follow ours.
    EXPECT_GT(respostes.Textos[0].size(), 60) << respostes.Textos[0].toStdString();
}

TEST_P(ProvaSQL, RefusedStatementsAndRealErrorMessages)
{
    tZ72ConsultaProvaSQL q(Empresa());
    QString error;
    Executa(L("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_STATUS) VALUES ('C','A',1,2)"));
    // Writing, or a second statement after a SELECT, never runs.
    EXPECT_FALSE(q.Obre(L("DELETE FROM KDFAC"), error));
    EXPECT_FALSE(q.Obre(L("SELECT * FROM KDFAC; DELETE FROM KDFAC"), error));
    EXPECT_EQ(Valor(L("SELECT COUNT(*) FROM KDFAC")).toInt(), 1);
    // The transaction is read-only.
    if (EsFirebird()) {
        ASSERT_TRUE(q.Obre(L("SELECT MON$READ_ONLY FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"), error))
            << error.toStdString();
        EXPECT_EQ(q.PaginaSeguent().value(0).value(0), L("1"));
    }
    // A syntax error on line 3: Firebird says where; MariaDB gives no column, so the caret stays.
    const QString sql = L("SELECT F_SERIE,\r\n F_NUM_FAC\r\nFORM KDFAC");
    ASSERT_FALSE(q.Obre(sql, error));
    const int posicio = PosicioErrorSQL(sql, error);
    if (EsFirebird()) {
        EXPECT_TRUE(error.contains(L("line 3"))) << error.toStdString();
        // "FORM" reads as an alias: the token after it is the one refused.
        EXPECT_EQ(sql.mid(posicio - 1, 5), L("KDFAC")) << error.toStdString();
    } else {
        EXPECT_TRUE(error.contains(L("at line 3"))) << error.toStdString();
        EXPECT_EQ(posicio, 0);
    }
}

TEST_P(ProvaSQL, WindowShowsPagesAndButtons)
{
    int posicio = -1;
    QList<QPair<QString, bool>> vist;  // the page label, and whether next was enabled
    OnMostraExecutaSQL = [&](TZ72ConstructorExpressionsExecutaSQL& f) {
        for (int i = 0; i < 3; ++i) {
            vist.append({f.LPagina->text(), f.BotoSEGUENT->isEnabled()});
            if (i == 0) {
                EXPECT_EQ(f.ReixaResultat->RowCount(), 100);
            }
            f.BotoSEGUENTClick();
        }
        EXPECT_EQ(f.ReixaResultat->RowCount(), 50);
        EXPECT_FALSE(f.BotoSEGUENT->isEnabled());
        EXPECT_TRUE(f.BotoANTERIOR->isEnabled());
        EXPECT_EQ(f.ReixaResultat->ColTitles(0).toUpper(), L("I"));
        if (const QString dir = qEnvironmentVariable("QUORVA_CAPTURES"); !dir.isEmpty())
            f.grab().save(dir + L("/prova-sql.png"));
        f.done(2);
    };
    TZ72ConstructorExpressionsExecutaSQL::Mostra(Empresa(), Numeros(250), posicio);
    EXPECT_EQ(posicio, 0);
    ASSERT_EQ(vist.size(), 3);
    EXPECT_EQ(vist[0].first, L("1"));
    EXPECT_TRUE(vist[1].second);
    // An empty result shows one row of empty cells.
    OnMostraExecutaSQL = [&](TZ72ConstructorExpressionsExecutaSQL& f) {
        EXPECT_EQ(f.ReixaResultat->RowCount(), 1);
        EXPECT_TRUE(f.ReixaResultat->Cells(0, 0).isEmpty());
        EXPECT_FALSE(f.BotoSEGUENT->isEnabled());
        f.done(2);
    };
    TZ72ConstructorExpressionsExecutaSQL::Mostra(Empresa(), L("SELECT F_SERIE FROM KDFAC"), posicio);
    // An error is told and the window never shows.
    OnMostraExecutaSQL = [&](TZ72ConstructorExpressionsExecutaSQL&) { ADD_FAILURE() << "shown"; };
    RespostesMissatges respostes({L("Aceptar")});
    TZ72ConstructorExpressionsExecutaSQL::Mostra(Empresa(), L("SELECT X_NO_EXISTE FROM KDFAC"), posicio);
    EXPECT_EQ(respostes.Textos.size(), 1);
    OnMostraExecutaSQL = nullptr;
}

// SQL written by users reaches what the engine grants its connection and nothing more: on MariaDB a
// read-only account of the company's schema, on Firebird the company's own database. Each hostile
// statement is refused by the engine itself (or never sent, for anything but one query), and the test
// run shows the engine's message as it is.
TEST_P(ProvaSQL, UserSqlReachesOnlyTheCompanyByTheEnginesGrants)
{
    QString error;
    dal::Connection* c = ConnexioConsultesUsuari(context, &error);
    ASSERT_NE(c, nullptr) << error.toStdString();
    ASSERT_TRUE(c->Connected());
    EXPECT_EQ(ConnexioConsultesUsuari(context), c) << "kept open for the company";
    Executa(L("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_STATUS) VALUES ('C','A',7,2)"));

    QString comu;  // the common schema (MariaDB)
    for (const QString& p : context.ConnexioComu().Params())
        if (p.startsWith(L("Database=")))
            comu = p.mid(9);
    if (EsFirebird()) {
        EXPECT_EQ(c, &Empresa()) << "Firebird: the company database's own connection";
    } else {
        EXPECT_NE(c, &Empresa());
        ASSERT_FALSE(comu.isEmpty());
        // The account holds SELECT on the company's schema and nothing else.
        dal::Query g(*c, L("SHOW GRANTS"));
        ASSERT_TRUE(g.Open()) << g.LastError().message.toStdString();
        QStringList grants;
        for (; !g.Eof(); g.Next())
            grants << g.Value(0).toString();
        ASSERT_EQ(grants.size(), 2) << grants.join(u'\n').toStdString();
        EXPECT_TRUE(grants[0].startsWith(L("GRANT USAGE ON *.*"))) << grants[0].toStdString();
        EXPECT_TRUE(grants[1].startsWith(L("GRANT SELECT ON `"))) << grants[1].toStdString();
        EXPECT_FALSE(grants.join(u' ').contains(L("FILE")));
    }

    struct Cas {
        const char* nom;
        QString sql;
        const char* missatge;  // a part of the engine's refusal; empty: the query runs
        bool soloMySQL;
    };
    const QString usuarisComuns = EsMySQL() ? dal::QuoteMySqlIdentifier(comu) + L(".USUARIOS") : L("USUARIOS");
    const Cas casos[] = {
        {"own company", L("SELECT COUNT(*) FROM KDFAC"), "", false},
        {"common users", L("SELECT U_CODIGO, U_CLAVE FROM ") + usuarisComuns, EsMySQL() ? "denied" : "USUARIOS", false},
        {"comment between names", L("SELECT U_CLAVE FROM ") + (EsMySQL() ? dal::QuoteMySqlIdentifier(comu) : QString())
                                      + (EsMySQL() ? L("/**/.USUARIOS") : L("/**/USUARIOS")),
         EsMySQL() ? "denied" : "USUARIOS", false},
        {"server's own tables", L("SELECT User, Password FROM mysql.user"), "denied", true},
        {"write a file", L("SELECT F_SERIE FROM KDFAC INTO OUTFILE '/tmp/quorva-no-debe-existir.txt'"), "FILE", true},
        {"other accounts", L("SELECT COUNT(*) FROM information_schema.USER_PRIVILEGES WHERE GRANTEE LIKE '%root%'"), "", true},
    };
    for (const Cas& k : casos) {
        if (k.soloMySQL && !EsMySQL())
            continue;
        SCOPED_TRACE(k.nom);
        tZ72ConsultaProvaSQL q(*c);
        const bool obre = q.Obre(k.sql, error);
        if (QByteArray(k.missatge).isEmpty()) {
            ASSERT_TRUE(obre) << error.toStdString();
            if (QByteArray(k.nom) == "other accounts")
                EXPECT_EQ(q.PaginaSeguent().value(0).value(0), L("0")) << "the account sees no other account's rights";
            else
                EXPECT_EQ(q.PaginaSeguent().value(0).value(0), L("1"));
        } else {
            EXPECT_FALSE(obre);
            EXPECT_TRUE(error.contains(QString::fromUtf8(k.missatge), Qt::CaseInsensitive)) << error.toStdString();
        }
    }
    if (EsMySQL()) {
        {
            // Reading a file gives nothing without the FILE privilege.
            tZ72ConsultaProvaSQL q(*c);
            ASSERT_TRUE(q.Obre(L("SELECT LOAD_FILE('/etc/hostname') AS F"), error)) << error.toStdString();
            EXPECT_EQ(q.PaginaSeguent().value(0).value(0), QString());
        }
        // Statements sent past the test run's one-query rule are the engine's to refuse.
        for (const QString& sql : {L("GRANT SELECT ON *.* TO CURRENT_USER"), L("UPDATE ") + usuarisComuns + L(" SET U_SUPER = 1"),
                                   L("CREATE USER Z72INTRUSO IDENTIFIED BY 'x'"), L("DELETE FROM KDFAC")}) {
            SCOPED_TRACE(sql.toStdString());
            EXPECT_FALSE(c->ExecSQL(sql));
            EXPECT_TRUE(c->LastError().message.contains(L("denied"), Qt::CaseInsensitive)) << c->LastError().message.toStdString();
            c->Rollback();
        }
        EXPECT_EQ(Valor(L("SELECT COUNT(*) FROM KDFAC")).toInt(), 1);
    }
    // Anything but one query never runs, on either engine.
    {
        tZ72ConsultaProvaSQL q(*c);
        EXPECT_FALSE(q.Obre(L("EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN N = 1; SUSPEND; END"), error));
        EXPECT_FALSE(q.Obre(L("GRANT SELECT ON KDFAC TO PUBLIC"), error));
    }

    // The builder's test run shows the engine's refusal as the engine says it.
    OnMostraExecutaSQL = [&](TZ72ConstructorExpressionsExecutaSQL&) { ADD_FAILURE() << "shown"; };
    {
        RespostesMissatges respostes({L("Aceptar")});
        int posicio = 0;
        TZ72ConstructorExpressionsExecutaSQL::Mostra(L("SELECT U_CLAVE FROM ") + usuarisComuns, posicio);
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos[0].contains(EsMySQL() ? L("denied") : L("USUARIOS"))) << respostes.Textos[0].toStdString();
    }
    OnMostraExecutaSQL = nullptr;

    // A company closed and opened again gets a connection again (its account's password is new each time).
    const QString exercici = context.Exercici(), empresa = context.NumEmpresa();
    context.TancaBDEmpresa();
    ASSERT_TRUE(context.ObraBDEmpresa(exercici, empresa));
    c = ConnexioConsultesUsuari(context, &error);
    ASSERT_NE(c, nullptr) << error.toStdString();
    dal::Query q(*c, L("SELECT COUNT(*) FROM KDFAC"));
    ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
    EXPECT_EQ(q.Value(0).toInt(), 1);
}

EMPRESA_PROVA_MOTORS(ProvaSQL);
EMPRESA_PROVA_NOMES(ProvaSQLMySQL, empresaprova::Motor::MySQL);

}  // namespace
