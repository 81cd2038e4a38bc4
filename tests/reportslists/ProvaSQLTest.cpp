// The SQL test run: one read-only SELECT, pages of a hundred rows, and the error position taken from the
// messages the engines really give.
#include "EmpresaProva.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.ConstructorExpressions.ProvaSQL.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.ConstructorExpressionsSQL.h"

#include <gtest/gtest.h>

namespace {

using empresaprova::EmpresaProva;
QString L(const char* s) { return QString::fromUtf8(s); }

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
            if (i == 0)
                EXPECT_EQ(f.ReixaResultat->RowCount(), 100);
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

EMPRESA_PROVA_MOTORS(ProvaSQL);

}  // namespace
