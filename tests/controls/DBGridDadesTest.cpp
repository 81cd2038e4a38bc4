#include "EmpresaProva.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Core.UserExpression.h"

#include <QCoreApplication>

#include <algorithm>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// ---- Statements, without a database ----

TEST(DBGridSQL, ExtraConditionsFollowTheHiddenArticleZero)
{
    EXPECT_EQ(ComposaWhere(QString(), S("KDART"), S("A_SECCION=2"), QString()),
              S("WHERE ((A_CODIGO<>'0')) AND (A_SECCION=2)"));
    EXPECT_EQ(ComposaWhere(QString(), S("kdart"), S("   "), QString()), S("WHERE ((A_CODIGO<>'0'))"));
    EXPECT_EQ(ComposaWhere(S("WHERE (X=1)"), S("WBTRA"), QString(), S("Y=2")),
              S("WHERE (X=1) AND ((T_NUMVAR=999)) AND (Y=2)"));
    EXPECT_EQ(ComposaWhere(QString(), S("KDCLI"), QString(), QString()), QString());
}

TEST(DBGridSQL, TableNameOfAStatement)
{
    EXPECT_EQ(NomTaulaDeSQL(S("select a_codigo from kdart where x=1")), S("KDART"));
    EXPECT_EQ(NomTaulaDeSQL(S("SELECT 1")), QString());
}

TEST(DBGridSQL, TheGridDropsTheClosingOrderOfItsStatement)
{
    struct Cas {
        const char* sql;
        const char* esperat;
    };
    const Cas casos[] = {
        {"SELECT A FROM T WHERE B=1 ORDER BY A, B DESC", "SELECT A FROM T WHERE B=1"},
        {"select a from t order  by\na", "select a from t"},
        // Inner orders, quoted words and limited rows stay.
        {"SELECT A FROM (SELECT A FROM T ORDER BY A ROWS 5) X", "SELECT A FROM (SELECT A FROM T ORDER BY A ROWS 5) X"},
        {"SELECT 'ORDER BY' AS X FROM T", "SELECT 'ORDER BY' AS X FROM T"},
        {"SELECT A FROM T ORDER BY A ROWS 10", "SELECT A FROM T ORDER BY A ROWS 10"},
        {"SELECT A FROM T ORDER BY A {LIMIT(10)}", "SELECT A FROM T ORDER BY A {LIMIT(10)}"},
        {"SELECT A FROM T ORDER BY A LIMIT 3 OFFSET 2", "SELECT A FROM T ORDER BY A LIMIT 3 OFFSET 2"},
        {"SELECT A FROM T ORDER BY A FOR UPDATE", "SELECT A FROM T ORDER BY A FOR UPDATE"},
        {"SELECT A FROM T WHERE X = 'it''s' ORDER BY A", "SELECT A FROM T WHERE X = 'it''s'"},
        {"SELECT A FROM T WHERE X = 'open", "SELECT A FROM T WHERE X = 'open"},
        {"SELECT A FROM T", "SELECT A FROM T"},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(SenseOrdreFinal(S(c.sql)), S(c.esperat)) << c.sql;
    // A grid with an order of its own (its key) drops the statement's; one without keeps it.
    tZ72DBGridSQL sql;
    sql.SQL = S("SELECT L_CANAL FROM KDLIN WHERE L_CODIGO='A' ORDER BY L_CODIGO,L_FECH_DOC DESC");
    EXPECT_TRUE(sql.Pagina(0, 50, false, QVariant(), false).SQL.contains(sql.SQL + S(") Q")));
    sql.CampsClau = {S("L_CANAL")};
    EXPECT_TRUE(sql.Pagina(0, 50, false, QVariant(), false).SQL.contains(S("(SELECT L_CANAL FROM KDLIN WHERE L_CODIGO='A') Q")));
}

TEST(DBGridSQL, APlainSourceIsReadStraightFromItsTableOnMariaDB)
{
    // The movements page's kind of source: fields and a constant column of one table under one
    // condition, its page newest first, then the key.
    const QString plana = S("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_FECH_DOC, '' AS ALMACEN, {fn IIF(L_DTO=0,'',L_DTO)} AS D "
                            "FROM KDLIN WHERE L_NUM_CLI=1");
    const auto pagina = [](const QString& font, dal::Engine motor, const QStringList& camps,
                           const QList<tZ72DBGridOrdre>& ordre, const tZ72DBGridFiltre& filtre = {}) {
        tZ72DBGridSQL sql;
        sql.Engine = motor;
        sql.SQL = font;
        sql.CampsClau = {S("L_CANAL"), S("L_SERIE"), S("L_NUM_DOC")};
        sql.Camps = camps;
        sql.Ordre = ordre;
        sql.Filtre = filtre;
        return sql.Pagina(0, 65).SQL;
    };
    const QStringList camps{S("L_NUM_DOC"), S("ALMACEN"), S("L_FECH_DOC"), S("D")};
    const QList<tZ72DBGridOrdre> recents{{S("L_FECH_DOC"), true}};
    EXPECT_EQ(pagina(plana, dal::Engine::MySQL, camps, recents),
              S("SELECT `L_NUM_DOC`, '' AS `ALMACEN`, `L_FECH_DOC`, {fn IIF(L_DTO=0,'',L_DTO)} AS `D`, `L_CANAL`, `L_SERIE` "
                "FROM KDLIN WHERE (L_NUM_CLI=1) ORDER BY `L_FECH_DOC` DESC, `L_CANAL` ASC, `L_SERIE` ASC, `L_NUM_DOC` ASC "
                "{LIMIT(0,65)}"));
    // Whatever the plain form cannot say the same way is read through the derived table, as ever.
    tZ72DBGridFiltre cerca;
    cerca.Grups = {{false, {{S("L_NUM_DOC"), tcf_Igual, S("7")}}}};
    struct Cas {
        const char* nom;
        QString font;
        dal::Engine motor = dal::Engine::MySQL;
        QStringList camps;
        QList<tZ72DBGridOrdre> ordre;
        tZ72DBGridFiltre filtre;
    };
    const Cas derivades[] = {
        {"Firebird", plana, dal::Engine::Firebird, camps, recents, {}},
        {"a filter", plana, dal::Engine::MySQL, camps, recents, cerca},
        {"a sort by a computed column", plana, dal::Engine::MySQL, camps, {{S("ALMACEN"), false}}, {}},
        {"a field the source lacks", plana, dal::Engine::MySQL, {S("L_LINEA")}, recents, {}},
        {"a join", S("SELECT L_CANAL, L_SERIE, L_NUM_DOC FROM KDLIN JOIN KDCLI ON C_NUMERO=L_NUM_CLI WHERE L_NUM_CLI=1"),
         dal::Engine::MySQL, {S("L_CANAL")}, recents, {}},
        {"a table alias", S("SELECT L_CANAL, L_SERIE, L_NUM_DOC FROM KDLIN L WHERE L_NUM_CLI=1"), dal::Engine::MySQL,
         {S("L_CANAL")}, recents, {}},
        {"no condition", S("SELECT L_CANAL, L_SERIE, L_NUM_DOC FROM KDLIN"), dal::Engine::MySQL, {S("L_CANAL")}, recents, {}},
        {"a grouping", S("SELECT L_CANAL, L_SERIE, L_NUM_DOC FROM KDLIN WHERE L_NUM_CLI=1 GROUP BY L_CANAL, L_SERIE, L_NUM_DOC"),
         dal::Engine::MySQL, {S("L_CANAL")}, recents, {}},
        {"an order of its own", S("SELECT L_CANAL, L_SERIE, L_NUM_DOC FROM KDLIN WHERE L_NUM_CLI=1 ORDER BY L_NUM_DOC"),
         dal::Engine::MySQL, {S("L_CANAL")}, recents, {}},
        {"distinct rows", S("SELECT DISTINCT L_CANAL, L_SERIE, L_NUM_DOC FROM KDLIN WHERE L_NUM_CLI=1"), dal::Engine::MySQL,
         {S("L_CANAL")}, recents, {}},
        {"every column", S("SELECT * FROM KDLIN WHERE L_NUM_CLI=1"), dal::Engine::MySQL, {S("L_CANAL")}, recents, {}},
        {"a field named twice", S("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_SERIE AS L_CANAL FROM KDLIN WHERE L_NUM_CLI=1"),
         dal::Engine::MySQL, {S("L_CANAL")}, recents, {}},
        {"a union", S("SELECT L_CANAL, L_SERIE, L_NUM_DOC FROM KDLIN WHERE L_NUM_CLI=1 UNION SELECT L_CANAL, L_SERIE, L_NUM_DOC "
                      "FROM KDLIN WHERE L_NUM_CLI=2"),
         dal::Engine::MySQL, {S("L_CANAL")}, recents, {}},
        {"a quoted field", S("SELECT `L_CANAL`, L_SERIE, L_NUM_DOC FROM KDLIN WHERE L_NUM_CLI=1"), dal::Engine::MySQL,
         {S("L_CANAL")}, recents, {}},
    };
    for (const Cas& c : derivades) {
        const QString sql = pagina(c.font, c.motor, c.camps, c.ordre, c.filtre);
        EXPECT_TRUE(sql.contains(S(" FROM (SELECT ")) && sql.contains(S(") Q"))) << c.nom << ": " << sql.toStdString();
    }
    // A condition's subquery or quoted words are the condition's own.
    const QString subconsulta = S("SELECT L_CANAL, L_SERIE, L_NUM_DOC FROM KDLIN WHERE L_CODIGO IN (SELECT A_CODIGO FROM KDART "
                                  "ORDER BY A_CODIGO) AND L_DESCRIP <> 'A UNION B'");
    EXPECT_EQ(pagina(subconsulta, dal::Engine::MySQL, {S("L_CANAL")}, {{S("L_NUM_DOC"), true}}),
              S("SELECT `L_CANAL`, `L_SERIE`, `L_NUM_DOC` FROM KDLIN WHERE (L_CODIGO IN (SELECT A_CODIGO FROM KDART ORDER BY "
                "A_CODIGO) AND L_DESCRIP <> 'A UNION B') ORDER BY `L_NUM_DOC` DESC, `L_CANAL` ASC, `L_SERIE` ASC "
                "{LIMIT(0,65)}"));
}

TEST(DBGridSQL, NamesAreQuotedOrRefused)
{
    EXPECT_EQ(QuotaIdentificador(dal::Engine::Firebird, S("a_codigo")), S("\"A_CODIGO\""));
    EXPECT_EQ(QuotaIdentificador(dal::Engine::MySQL, S("A_CODIGO")), S("`A_CODIGO`"));
    EXPECT_EQ(QuotaIdentificador(dal::Engine::SQLite, S("Nom")), S("\"Nom\""));
    for (const char* dolent : {"A B", "A\"--", "A`B", "", "1A", "X;DROP", "A\n", "A\n\"--", "$A", "A-B", "A.B", "CAMP\u00D1"})
        EXPECT_TRUE(QuotaIdentificador(dal::Engine::Firebird, S(dolent)).isEmpty()) << dolent;
    // Up to 63 characters, "_" anywhere, digits and "$" after the first.
    for (const char* bo : {"_", "_1", "A$", "x_9$Z", "Z"})
        EXPECT_EQ(QuotaIdentificador(dal::Engine::MySQL, S(bo)), u'`' + S(bo) + u'`') << bo;
    const QString llarg(63, u'N');
    EXPECT_EQ(QuotaIdentificador(dal::Engine::SQLite, llarg), u'"' + llarg + u'"');
    EXPECT_TRUE(QuotaIdentificador(dal::Engine::SQLite, llarg + u'N').isEmpty());

    // A column bound to a name that is not one is neither fetched nor filtered.
    tZ72DBGridSQL sql;
    sql.NomTaula = S("KDART");
    sql.Camps = {S("A_CODIGO"), S("A_DESCRIP\" FROM X --")};
    sql.Filtre.Grups = {{false, {{S("A_DESCRIP\" FROM X --"), tcf_Igual, S("Z")}}}};
    QVariantMap p;
    EXPECT_EQ(sql.CampsSeleccionats(), QStringList{S("A_CODIGO")});
    EXPECT_EQ(sql.Where(p), S("WHERE ((A_CODIGO<>'0'))"));
}

TEST(DBGridSQL, ConditionsOnFieldsThatAreNoColumnAddNothing)
{
    const QStringList camps{S("A_CODIGO"), S("A_DESCRIP")};
    const tZ72DBGridFiltre f = ConstrueixFiltre({{S("A_SECCION"), 3, tobcf_and, tcf_Igual}}, tobcf_or, {}, camps);
    EXPECT_TRUE(f.Buit());
    tZ72DBGridSQL sql;
    sql.NomTaula = S("KDCLI");
    sql.Filtre = f;
    QVariantMap p;
    EXPECT_EQ(sql.Where(p), QString());
}

TEST(DBGridSQL, TwoGroupsJoinedByTheirOperators)
{
    const QStringList camps{S("A"), S("B")};
    tZ72DBGridSQL sql;
    sql.NomTaula = S("T");
    sql.Filtre = ConstrueixFiltre({{S("A"), S("x"), tobcf_or, tcf_Igual}, {S("B"), S("y"), tobcf_and, tcf_Igual}},
                                  tobcf_or, {{S("A"), S("z"), tobcf_and, tcf_Noigual}}, camps);
    sql.FiltreAfegit = S("C=1");
    QVariantMap p;
    EXPECT_EQ(sql.Where(p), S("WHERE (((\"A\" = :F0) OR (\"B\" = :F1)) OR (\"A\" <> :F2)) AND (C=1)"));
    EXPECT_EQ(p.value(S("F0")), QVariant(S("X")));  // upper-cased
    EXPECT_EQ(p.value(S("F2")), QVariant(S("Z")));
}

TEST(DBGridSQL, MarkedLikeValuesBecomeGreaterOrEqual)
{
    struct Cas {
        QString valor;
        QString where;
        QVariant parametre;
    };
    const QList<Cas> casos{
        {S("%") + QChar(1) + S("100%"), S("WHERE (\"A\" >= :F0)"), 100},
        {QChar(2) + S("ab%"), S("WHERE (\"A\" >= :F0)"), S("AB")},
        {S("%{ID_BUSCA_SBC}43.1*%"), S("WHERE (\"A\" >= :F0)"), S("43000001")},
        {S("%{ID_BUSCA_SBC}%"), S("WHERE (\"A\" >= :F0)"), S("00000000")},
        {S("*ab?c%"), S("WHERE (UPPER(\"A\") LIKE CAST(:F0 AS VARCHAR(6)))"), S("%AB_C%")},
    };
    for (const auto& cas : casos) {
        tZ72DBGridSQL sql;
        sql.NomTaula = S("T");
        sql.Filtre = ConstrueixFiltre({{S("A"), cas.valor, tobcf_and, tcf_Like}}, tobcf_or, {}, {S("A")});
        QVariantMap p;
        EXPECT_EQ(sql.Where(p), cas.where) << cas.valor.toStdString();
        EXPECT_EQ(p.value(S("F0")), cas.parametre) << cas.valor.toStdString();
    }
}

// A typed prefix keeps the column bare where an index can serve it: MySQL's collation ignores case by
// itself, Firebird compares the start of the upper-cased column (its expression index) and keeps LIKE
// only for patterns with wildcards inside. Firebird's pattern is typed by its own length, not the
// column's, so a pattern longer than a short CHAR column still runs.
TEST(DBGridSQL, TypedPrefixesStayIndexable)
{
    struct Cas {
        dal::Engine motor;
        QString valor;
        QString where;
        QString parametre;
    };
    const QList<Cas> casos{
        {dal::Engine::Firebird, S("ab*"), S("WHERE (UPPER(\"A\") STARTING WITH CAST(:F0 AS VARCHAR(2)))"), S("AB")},
        {dal::Engine::Firebird, S("a?b*"), S("WHERE (UPPER(\"A\") LIKE CAST(:F0 AS VARCHAR(4)))"), S("A_B%")},
        {dal::Engine::Firebird, S("a*b*"), S("WHERE (UPPER(\"A\") LIKE CAST(:F0 AS VARCHAR(4)))"), S("A%B%")},
        {dal::Engine::Firebird, S("*"), S("WHERE (UPPER(\"A\") LIKE CAST(:F0 AS VARCHAR(1)))"), S("%")},
        {dal::Engine::MySQL, S("ab*"), S("WHERE (`A` LIKE :F0)"), S("ab%")},
        {dal::Engine::MySQL, S("*a?b*"), S("WHERE (`A` LIKE :F0)"), S("%a_b%")},
        {dal::Engine::SQLite, S("ab*"), S("WHERE (UPPER(\"A\") LIKE :F0)"), S("AB%")},
    };
    for (const auto& cas : casos) {
        tZ72DBGridSQL sql;
        sql.Engine = cas.motor;
        sql.NomTaula = S("T");
        sql.Filtre = ConstrueixFiltre({{S("A"), cas.valor, tobcf_and, tcf_Like}}, tobcf_or, {}, {S("A")});
        QVariantMap p;
        EXPECT_EQ(sql.Where(p), cas.where) << cas.valor.toStdString();
        EXPECT_EQ(p.value(S("F0")).toString(), cas.parametre) << cas.valor.toStdString();
    }
}

TEST(DBGridSQL, CountKeepsPercentSignsOfTheConditions)
{
    tZ72DBGridSQL sql;
    sql.Engine = dal::Engine::MySQL;
    sql.NomTaula = S("CODPOST");
    sql.FiltreAfegit = S("C_CODPOSTA LIKE '%1'");
    EXPECT_EQ(sql.Compte(100).SQL,
              S("SELECT COUNT(*) FROM (SELECT 1 AS X FROM `CODPOST` WHERE (C_CODPOSTA LIKE '%1') {LIMIT(100)}) C"));
}

TEST(DBGridSQL, PagesAreReadWithTheEngineLimitAndATotalOrder)
{
    tZ72DBGridSQL sql;
    sql.Engine = dal::Engine::MySQL;
    sql.NomTaula = S("KDART");
    sql.CampsClau = {S("A_CODIGO")};
    sql.Camps = {S("A_DESCRIP"), QString(), S("A_CODIGO")};
    sql.Ordre = {{S("A_DESCRIP"), true}};
    EXPECT_EQ(sql.Pagina(64, 65).SQL,
              S("SELECT `A_DESCRIP`, `A_CODIGO` FROM `KDART` WHERE ((A_CODIGO<>'0')) "
                "ORDER BY `A_DESCRIP` DESC, `A_CODIGO` ASC {LIMIT(64,65)}"));
    EXPECT_EQ(sql.OrderBy(true), S("ORDER BY `A_DESCRIP` ASC, `A_CODIGO` DESC"));
    EXPECT_EQ(sql.Compte(5000).SQL,
              S("SELECT COUNT(*) FROM (SELECT 1 AS X FROM `KDART` WHERE ((A_CODIGO<>'0')) {LIMIT(5000)}) C"));
}

TEST(DBGridSQL, ACaseFreeOrderAndItsBoundOnEachEngine)
{
    struct Cas {
        dal::Engine engine;
        const char* pagina;
        const char* limit;
    };
    const Cas casos[] = {
        {dal::Engine::Firebird,
         "SELECT \"A_DESCRIP\", \"A_CODIGO\" FROM \"KDART\" WHERE ((A_CODIGO<>'0')) AND "
         "(UPPER(\"A_DESCRIP\") <= :LIMITORDRE OR UPPER(\"A_DESCRIP\") IS NULL) "
         "ORDER BY UPPER(\"A_DESCRIP\") ASC, \"A_CODIGO\" ASC {LIMIT(64,65)}",
         "SELECT UPPER(\"A_DESCRIP\") FROM \"KDART\" WHERE ((A_CODIGO<>'0')) "
         "ORDER BY UPPER(\"A_DESCRIP\") ASC {LIMIT(128,1)}"},
        // MariaDB's collation ignores case already: the plain column.
        {dal::Engine::MySQL,
         "SELECT `A_DESCRIP`, `A_CODIGO` FROM `KDART` WHERE ((A_CODIGO<>'0')) AND "
         "(`A_DESCRIP` <= :LIMITORDRE OR `A_DESCRIP` IS NULL) ORDER BY `A_DESCRIP` ASC, `A_CODIGO` ASC {LIMIT(64,65)}",
         "SELECT `A_DESCRIP` FROM `KDART` WHERE ((A_CODIGO<>'0')) ORDER BY `A_DESCRIP` ASC {LIMIT(128,1)}"},
    };
    for (const Cas& cas : casos) {
        tZ72DBGridSQL sql;
        sql.Engine = cas.engine;
        sql.NomTaula = S("KDART");
        sql.CampsClau = {S("A_CODIGO")};
        sql.Camps = {S("A_DESCRIP"), S("A_CODIGO")};
        sql.Ordre = {{S("A_DESCRIP"), false, true}};
        const tZ72SentenciaSQL p = sql.Pagina(64, 65, false, S("ARTICULO 7"));
        EXPECT_EQ(p.SQL, S(cas.pagina));
        EXPECT_EQ(p.Parametres.value(S("LIMITORDRE")).toString(), S("ARTICULO 7"));
        EXPECT_EQ(sql.ValorLimit(128).SQL, S(cas.limit));
        // Without NULL rows the bound alone, which an index range serves.
        const QString senseNuls = sql.Pagina(64, 65, false, S("ARTICULO 7"), false).SQL;
        EXPECT_TRUE(senseNuls.contains(sql.ExpressioOrdre(sql.Ordre.first()) + S(" <= :LIMITORDRE ORDER BY")))
            << senseNuls.toStdString();
        EXPECT_TRUE(sql.HiHaNuls().SQL.endsWith(sql.ExpressioOrdre(sql.Ordre.first()) + S(" IS NULL {LIMIT(1)}")));
        // The last rows are read backwards without a bound; the rows before one count case-free.
        EXPECT_FALSE(sql.Pagina(64, 65, true, S("ARTICULO 7")).SQL.contains(S("LIMITORDRE")));
        EXPECT_TRUE(sql.CompteAbans({{S("A_DESCRIP"), S("X")}, {S("A_CODIGO"), S("A1")}})
                        .SQL.contains(sql.ExpressioOrdre(sql.Ordre.first()) + S(" < :K0")));
    }
}

// ---- Paging and filtering on the company database ----

// 300 articles A0001..A0300: A_DESCRIP runs the other way (D0300..D0001), A_CLAVE = number
// mod 10; two comments hold quotes.
class DBGridDades : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Empresa().StartTransaction());
        for (int i = 1; i <= 300; ++i) {
            QString comentari;
            if (i == 7)
                comentari = S("D'ANGELO");
            if (i == 8)
                comentari = S("' OR 1=1 --");
            ASSERT_TRUE(Empresa().ExecSQL(
                S("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_CLAVE, A_COMENTAR) VALUES (:C, :D, :S, :M)"),
                {{S("C"), S("A%1").arg(i, 4, 10, QLatin1Char('0'))},
                 {S("D"), S("D%1").arg(301 - i, 4, 10, QLatin1Char('0'))},
                 {S("S"), i % 10},
                 {S("M"), comentari}}))
                << Empresa().LastError().toString().toStdString();
        }
        ASSERT_TRUE(Empresa().Commit());
        model.SetConnexio(&Empresa());
        model.SetNomTaula(S("KDART"));
        model.SetCampsClau({S("A_CODIGO")});
        model.SetCamps({S("A_CODIGO"), S("A_DESCRIP"), S("A_CLAVE"), QString(), S("A_COMENTAR")});
        ASSERT_TRUE(model.SetActive(true)) << model.LastError().toString().toStdString();
    }

    int Filtra(const QList<tZ72ConficioFiltreBusca>& f1, tZ72OperadorBooleaCondicioFiltre op = tobcf_or,
               const QList<tZ72ConficioFiltreBusca>& f2 = {})
    {
        model.SetFiltre(ConstrueixFiltre(f1, op, f2, model.Camps()));
        EXPECT_FALSE(model.LastError().isError()) << model.LastError().toString().toStdString();
        return model.ComptaExacte();
    }

    tZ72DBGridModel model;
};

TEST_P(DBGridDades, PagesSortsLocatesAndWrites)
{
    // Opening reads the first page only: no count, and more rows are known to follow.
    EXPECT_EQ(model.rowCount(), tZ72DBGridModel::MidaPagina + 1);
    EXPECT_FALSE(model.CompteExacte());
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    EXPECT_EQ(model.ComptesExecutats, 0);
    EXPECT_EQ(model.Valor(0, 0).toString().trimmed(), S("A0001"));
    EXPECT_EQ(model.Valor(0, 1).toString().trimmed(), S("D0300"));
    EXPECT_TRUE(model.Valor(0, 3).isNull());  // calculated column
    EXPECT_EQ(model.ClauFila(0).value(0).toString().trimmed(), S("A0001"));
    EXPECT_EQ(model.ConsultesExecutades, 1);
    // The last row needs the exact count.
    EXPECT_EQ(model.ComptaExacte(), 300);
    EXPECT_TRUE(model.CompteExacte());
    EXPECT_EQ(model.ComptesExecutats, 1);
    // The last rows are read backwards from the end, in order.
    EXPECT_EQ(model.Valor(299, 0).toString().trimmed(), S("A0300"));
    EXPECT_EQ(model.Valor(298, 0).toString().trimmed(), S("A0299"));
    EXPECT_EQ(model.Valor(256, 0).toString().trimmed(), S("A0257"));
    EXPECT_EQ(model.Valor(255, 0).toString().trimmed(), S("A0256"));
    EXPECT_TRUE(model.Valor(300, 0).isNull());

    // A value written by key.
    ASSERT_TRUE(model.GravaValor(1, 1, S("NOU")));
    EXPECT_EQ(model.Valor(1, 1).toString().trimmed(), S("NOU"));
    EXPECT_EQ(Valor(S("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='A0002'")).toString().trimmed(), S("NOU"));

    tZ72DBGridModel consulta;
    consulta.SetConnexio(&Empresa());
    consulta.SetSQL(S("SELECT A_CODIGO, A_DESCRIP FROM KDART WHERE A_CLAVE = 1"));
    consulta.SetCampsClau({S("A_CODIGO")});
    consulta.SetCamps({S("A_CODIGO"), S("A_DESCRIP")});
    consulta.SetOrdre({{S("A_DESCRIP"), false}});
    ASSERT_TRUE(consulta.SetActive(true)) << consulta.LastError().toString().toStdString();
    EXPECT_EQ(consulta.rowCount(), 30);
    EXPECT_EQ(consulta.Valor(0, 0).toString().trimmed(), S("A0291"));
    consulta.SetFiltre(ConstrueixFiltre({{S("A_DESCRIP"), S("*D00*"), tobcf_and, tcf_Like}}, tobcf_or, {},
                                        consulta.Camps()));
    EXPECT_EQ(consulta.rowCount(), 9);
    EXPECT_EQ(consulta.FilaDeClau({S("A0291")}), 0);

    // A server error.
    tZ72DBGridModel m;
    m.SetConnexio(&Empresa());
    m.SetNomTaula(S("NO_EXISTEIX"));
    m.SetCamps({S("X")});
    EXPECT_FALSE(m.SetActive(true));
    EXPECT_TRUE(m.LastError().isError());
    EXPECT_EQ(m.rowCount(), 0);

    // Sorting by the server.
    model.SetOrdre({{S("A_DESCRIP"), false}});
    EXPECT_EQ(model.Valor(0, 0).toString().trimmed(), S("A0300"));
    EXPECT_EQ(model.Valor(298, 0).toString().trimmed(), S("A0001"));
    EXPECT_EQ(model.Valor(299, 0).toString().trimmed(), S("A0002"));  // written "NOU" above
    model.SetOrdre({{S("A_CLAVE"), true}, {S("A_CODIGO"), true}});
    EXPECT_EQ(model.Valor(0, 0).toString().trimmed(), S("A0299"));
    EXPECT_EQ(model.Valor(30, 0).toString().trimmed(), S("A0298"));

    // Sections descending, codes descending: A0123 (section 3) comes after sections 9..4
    // (180 rows) and the section-3 codes above it (A0293 .. A0133: 17 rows).
    EXPECT_EQ(model.FilaDeClau({S("A0123")}), 197);
    EXPECT_EQ(model.Valor(197, 0).toString().trimmed(), S("A0123"));
    EXPECT_EQ(model.FilaDeClau({S("NOEXISTE")}), -1);
    EXPECT_EQ(model.FilaDeClau({S("0")}), -1);  // hidden article

    // A refresh re-reads pages but does not count again.
    const int comptes = model.ComptesExecutats;
    Executa(S("DELETE FROM KDART WHERE A_CODIGO='A0299'"));
    model.Refresca();
    EXPECT_EQ(model.ComptesExecutats, comptes);
    EXPECT_EQ(model.Valor(0, 0).toString().trimmed(), S("A0289"));
    EXPECT_EQ(model.FilaDeClau({S("A0123")}), 196);
}



TEST_P(DBGridDades, FiltersGroupsAndExtraConditions)
{
    struct Cas {
        const char* nom;
        tZ72ConficioFiltreBusca condicio;
        int files;
    };
    const QList<Cas> casos{
        {"equal", {S("A_CLAVE"), 3, tobcf_and, tcf_Igual}, 30},
        {"not equal", {S("A_CLAVE"), S("3"), tobcf_and, tcf_Noigual}, 270},
        {"greater or equal", {S("A_CLAVE"), 8, tobcf_and, tcf_major_o_igual}, 60},
        {"less or equal", {S("A_CLAVE"), 1, tobcf_and, tcf_menor_o_igual}, 60},
        {"not between", {S("A_CLAVE"), QVariantList{2, 7}, tobcf_and, tcf_NoEntre}, 120},
        {"like, any case", {S("A_DESCRIP"), S("*d029*"), tobcf_and, tcf_Like}, 10},
        {"like, one character", {S("A_CODIGO"), S("A00?1*"), tobcf_and, tcf_Like}, 10},
        {"like on a number", {S("A_CLAVE"), S("7"), tobcf_and, tcf_Like}, 30},
        {"typed prefix, lower case", {S("A_DESCRIP"), S("d029*"), tobcf_and, tcf_Like}, 10},
        {"typed prefix of a code", {S("A_CODIGO"), S("a01*"), tobcf_and, tcf_Like}, 100},
        {"typed prefix with a quote", {S("A_COMENTAR"), S("d'ang*"), tobcf_and, tcf_Like}, 1},
        {"typed prefix matching nothing", {S("A_DESCRIP"), S("d9*"), tobcf_and, tcf_Like}, 0},
        {"integer marker", {S("A_CLAVE"), S("%") + QChar(1) + S("7%"), tobcf_and, tcf_Like}, 90},
        {"text marker", {S("A_CODIGO"), QChar(2) + S("a0291%"), tobcf_and, tcf_Like}, 10},
        {"field that is no column", {S("A_STK_MIN"), 1, tobcf_and, tcf_Igual}, 300},
        {"quote, equal", {S("A_COMENTAR"), S("D'Angelo"), tobcf_and, tcf_Igual}, 1},
        {"quote, like", {S("A_COMENTAR"), S("*'ANG*"), tobcf_and, tcf_Like}, 1},
        {"injection text matches literally", {S("A_COMENTAR"), S("' OR 1=1 --"), tobcf_and, tcf_Igual}, 1},
        {"injection text in a like", {S("A_COMENTAR"), S("*' OR 1=1 --*"), tobcf_and, tcf_Like}, 1},
        {"injection that matches nothing", {S("A_CODIGO"), S("x' OR '1'='1"), tobcf_and, tcf_Like}, 0},
    };
    for (const auto& cas : casos) {
        // A keystroke's filter costs one statement, its first page: no count. The count is
        // exact at once when the rows fit in that page.
        const int consultes = model.ConsultesExecutades;
        const int comptes = model.ComptesExecutats;
        model.SetFiltre(ConstrueixFiltre({cas.condicio}, tobcf_or, {}, model.Camps()));
        EXPECT_EQ(model.ConsultesExecutades, consultes + 1) << cas.nom;
        EXPECT_EQ(model.ComptesExecutats, comptes) << cas.nom;
        EXPECT_EQ(model.CompteExacte(), cas.files <= tZ72DBGridModel::MidaPagina) << cas.nom;
        EXPECT_EQ(model.rowCount(), std::min(cas.files, tZ72DBGridModel::MidaPagina + 1)) << cas.nom;
        EXPECT_EQ(Filtra({cas.condicio}), cas.files) << cas.nom;
    }

    // The quoted row is the one shown.
    Filtra({{S("A_COMENTAR"), S("' OR 1=1 --"), tobcf_and, tcf_Igual}});
    EXPECT_EQ(model.Valor(0, 0).toString().trimmed(), S("A0008"));

    const tZ72ConficioFiltreBusca s3{S("A_CLAVE"), 3, tobcf_and, tcf_Igual};
    const tZ72ConficioFiltreBusca s4{S("A_CLAVE"), 4, tobcf_and, tcf_Igual};
    EXPECT_EQ(Filtra({s3}, tobcf_or, {s4}), 60);
    EXPECT_EQ(Filtra({s3}, tobcf_and, {s4}), 0);
    tZ72ConficioFiltreBusca s3o = s3;
    s3o.OperadorBoolea = tobcf_or;
    EXPECT_EQ(Filtra({s3o, s4}), 60);
    EXPECT_EQ(Filtra({s3, s4}), 0);

    Filtra({});
    model.SetFiltresAfegits(S("A_CLAVE = 5"), QString());
    EXPECT_EQ(model.ComptaExacte(), 30);
    model.SetFiltresAfegits(S("A_CLAVE = 5"), S("A_CODIGO < 'A0100'"));
    EXPECT_EQ(model.ComptaExacte(), 10);
    // Extra conditions and a search filter with OR items stay apart.
    EXPECT_EQ(Filtra({s3o, {S("A_CLAVE"), 5, tobcf_and, tcf_Igual}}), 10);
}



TEST_P(DBGridDades, CountGrowsPastTheFirstEstimate)
{
    // A small first count: the model knows it is not exact and grows on request.
    ASSERT_TRUE(Empresa().StartTransaction());
    for (int i = 301; i <= tZ72DBGridModel::LimitCompteInicial + 100; ++i)
        ASSERT_TRUE(Empresa().ExecSQL(S("INSERT INTO KDART (A_CODIGO) VALUES (:C)"),
                                      {{S("C"), S("B%1").arg(i, 5, 10, QLatin1Char('0'))}}));
    ASSERT_TRUE(Empresa().Commit());
    model.SetFiltre({});
    EXPECT_EQ(model.rowCount(), tZ72DBGridModel::MidaPagina + 1);
    EXPECT_FALSE(model.CompteExacte());
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), tZ72DBGridModel::LimitCompteInicial);
    EXPECT_FALSE(model.CompteExacte());
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), tZ72DBGridModel::LimitCompteInicial + 100);
    EXPECT_TRUE(model.CompteExacte());
    EXPECT_EQ(model.Valor(model.rowCount() - 1, 0).toString().trimmed(),
              S("B%1").arg(tZ72DBGridModel::LimitCompteInicial + 100, 5, 10, QLatin1Char('0')));
    // A row past the rows known is reached by counting further, and only as far as it exists.
    model.SetFiltre({});
    const int ultima = tZ72DBGridModel::LimitCompteInicial + 99;
    EXPECT_TRUE(model.HiHaFila(ultima));
    EXPECT_TRUE(model.CompteExacte());
    EXPECT_FALSE(model.HiHaFila(ultima + 1));
    EXPECT_FALSE(model.HiHaFila(-1));
}



TEST_P(DBGridDades, TheLastRowsComeFromTheEndWithoutACountAndInTheSameOrder)
{
    // 1,100 articles: A_CLAVE repeats in runs far longer than a page, A_COMENTAR is NULL on a
    // quarter of them and repeats too. For each order, the rows numbered from the end hold the
    // rows read from the start, and so do the rows once the count has grown above them.
    ASSERT_TRUE(Empresa().StartTransaction());
    for (int i = 301; i <= 1100; ++i)
        ASSERT_TRUE(Empresa().ExecSQL(S("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_CLAVE) VALUES (:C, :D, :S)"),
                                      {{S("C"), S("B%1").arg(i, 4, 10, QLatin1Char('0'))},
                                       {S("D"), i % 2 ? S("d%1").arg(i % 50) : S("D%1").arg(i % 50)},
                                       {S("S"), i % 10}}));
    ASSERT_TRUE(Empresa().Commit());
    Executa(S("UPDATE KDART SET A_COMENTAR = NULL WHERE A_CLAVE IN (0, 4)"));
    Executa(S("UPDATE KDART SET A_COMENTAR = 'M' WHERE A_CLAVE IN (1, 2, 3)"));
    Executa(S("UPDATE KDART SET A_COMENTAR = 'N' WHERE A_CLAVE > 4"));
    const int n = 1100;

    struct Cas {
        const char* nom;
        QList<tZ72DBGridOrdre> ordre;
    };
    const QList<Cas> casos{
        {"by key", {}},
        {"equal keys ascending", {{S("A_CLAVE"), false}}},
        {"equal keys descending", {{S("A_CLAVE"), true}}},
        {"NULLs ascending", {{S("A_COMENTAR"), false}}},
        {"NULLs descending", {{S("A_COMENTAR"), true}, {S("A_CLAVE"), false}}},
        {"case-free", {{S("A_DESCRIP"), false, true}}},
    };
    auto codi = [this](int fila) { return model.Valor(fila, 0).toString().trimmed(); };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        // As read from the start.
        model.SetOrdre(cas.ordre);
        model.SetFiltre({});
        QStringList esperats;
        for (int i = 0; model.HiHaFila(i); ++i)
            esperats << codi(i);
        ASSERT_EQ(esperats.size(), n);

        // Read again; the jump to the end counts nothing and numbers the rows known from the end.
        model.SetFiltre({});
        ASSERT_EQ(model.rowCount(), tZ72DBGridModel::MidaPagina + 1);
        const int comptes = model.ComptesExecutats;
        QList<int> afegides;
        const auto connexio = QObject::connect(&model, &tZ72DBGridModel::FilesAlPrincipi,
                                               [&afegides](int k) { afegides << k; });
        EXPECT_EQ(model.VesAlFinal(), tZ72DBGridModel::MidaPagina);
        EXPECT_EQ(model.ComptesExecutats, comptes);
        EXPECT_TRUE(model.NumeradesDesDelFinal());
        EXPECT_FALSE(model.canFetchMore(QModelIndex()));
        for (int d = 0; d <= tZ72DBGridModel::MidaPagina; ++d)
            ASSERT_EQ(codi(model.rowCount() - 1 - d), esperats.at(n - 1 - d)) << d;
        // The count grows above the rows shown after the paint, as far as the view goes.
        QCoreApplication::processEvents();
        ASSERT_EQ(model.rowCount(), tZ72DBGridModel::LimitCompteInicial);
        EXPECT_TRUE(model.NumeradesDesDelFinal());
        for (const int fila : {999, 998, 500, 436, 435, 1, 0})
            EXPECT_EQ(codi(fila), esperats.at(n - 1000 + fila)) << fila;
        QCoreApplication::processEvents();
        EXPECT_EQ(model.rowCount(), n);
        EXPECT_TRUE(model.CompteExacte());
        EXPECT_FALSE(model.NumeradesDesDelFinal());
        EXPECT_EQ(afegides, (QList<int>{tZ72DBGridModel::LimitCompteInicial - tZ72DBGridModel::MidaPagina - 1,
                                        n - tZ72DBGridModel::LimitCompteInicial}));
        QObject::disconnect(connexio);
        QStringList llegits;
        for (int i = 0; i < n; ++i)
            llegits << codi(i);
        EXPECT_EQ(llegits, esperats);

        // A key looked up while numbered from the end counts first, and finds its row.
        model.SetFiltre({});
        model.VesAlFinal();
        EXPECT_EQ(model.FilaDeClau({esperats.at(n - 3)}), n - 3);
        EXPECT_FALSE(model.NumeradesDesDelFinal());
        EXPECT_EQ(codi(n - 3), esperats.at(n - 3));
        // The exact count asked while numbered from the end keeps the rows where they are.
        model.SetFiltre({});
        model.VesAlFinal();
        EXPECT_EQ(model.ComptaExacte(), n);
        EXPECT_EQ(codi(n - 1), esperats.last());
        EXPECT_EQ(codi(0), esperats.first());
    }
    // A count already exact: the end is the last row, nothing else changes.
    EXPECT_EQ(model.VesAlFinal(), n - 1);
    EXPECT_FALSE(model.NumeradesDesDelFinal());
    // A filter that leaves a single page: known exact from the first read.
    model.SetOrdre({});
    model.SetFiltre(ConstrueixFiltre({{S("A_CODIGO"), S("A000*"), tobcf_and, tcf_Like}}, tobcf_or, {}, model.Camps()));
    EXPECT_EQ(model.VesAlFinal(), 8);
    EXPECT_EQ(codi(8), S("A0009"));
}

TEST_P(DBGridDades, PagesBoundedThroughAnIndexHoldTheRowsOfTheFullOrder)
{
    // The owner says an index serves the first sort entry: every page is read up to the value
    // that entry has at the page's end. Runs of equal values cross the page limits, and NULLs
    // sort first ascending and last descending.
    Executa(S("UPDATE KDART SET A_COMENTAR = NULL WHERE A_CLAVE = 0"));
    Executa(S("UPDATE KDART SET A_COMENTAR = 'M' WHERE A_CLAVE BETWEEN 1 AND 6"));
    Executa(S("UPDATE KDART SET A_COMENTAR = 'X' WHERE A_CLAVE > 6"));
    struct Cas {
        const char* nom;
        QList<tZ72DBGridOrdre> ordre;
        int consultes;  // for the first page: the bound, whether NULLs come first (ascending), the page
    };
    const QList<Cas> casos{
        {"descending", {{S("A_CLAVE"), true}}, 2},
        {"ascending", {{S("A_CLAVE"), false}}, 3},
        {"descending, then another field", {{S("A_COMENTAR"), true}, {S("A_DESCRIP"), false}}, 2},
        {"ascending, NULLs before the bound", {{S("A_COMENTAR"), false}, {S("A_CLAVE"), true}}, 3},
    };
    auto llegeix = [this]() {
        QStringList codis;
        for (int i = 0; model.HiHaFila(i); ++i)
            codis << model.Valor(i, 0).toString().trimmed();
        return codis;
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        model.OrdresAmbIndex.clear();
        model.SetOrdre(cas.ordre);
        model.SetFiltre({});
        const QStringList esperats = llegeix();
        ASSERT_EQ(esperats.size(), 300);
        model.OrdresAmbIndex = {cas.ordre.first()};
        const int abans = model.ConsultesExecutades;
        model.SetFiltre({});
        EXPECT_EQ(model.Valor(0, 0).toString().trimmed(), esperats.first());
        EXPECT_EQ(model.ConsultesExecutades - abans, cas.consultes);
        EXPECT_EQ(llegeix(), esperats);
        // Read from the end as well.
        model.SetFiltre({});
        model.VesAlFinal();
        EXPECT_EQ(model.ComptaExacte(), 300);
        EXPECT_EQ(llegeix(), esperats);
    }
    // The statements: a descending bound keeps the rows at or above it, and a NULL bound
    // (every row before it is not NULL) keeps all.
    tZ72DBGridSQL sql = model.ConstructorSQL();
    sql.Ordre = {{S("A_CLAVE"), true}};
    EXPECT_TRUE(sql.Pagina(0, 65, false, 5, false).SQL.contains(S(" >= :LIMITORDRE")));
    EXPECT_TRUE(sql.ValorLimit(64).SQL.contains(S(" DESC {LIMIT(64,1)}")));
    EXPECT_FALSE(sql.Pagina(0, 65, false, QVariant(QMetaType(QMetaType::QString)), false).SQL.contains(S("LIMITORDRE")));
}

TEST_P(DBGridDades, ACaseFreeOrderReadsEveryPageAsTheFullOrder)
{
    // Descriptions in both cases, and a run of equal ones that crosses the page limits: each
    // page, bounded through the case-free index where there is one, holds the rows of the order.
    ASSERT_TRUE(Empresa().StartTransaction());
    for (int i = 1; i <= 150; ++i)
        ASSERT_TRUE(Empresa().ExecSQL(S("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES (:C, :D)"),
                                      {{S("C"), S("B%1").arg(i, 4, 10, QLatin1Char('0'))},
                                       {S("D"), i % 3 == 0 ? S("d0100") : (i % 3 == 1 ? S("Igual") : S("IGUAL"))}}));
    ASSERT_TRUE(Empresa().Commit());
    const QString ordre = EsMySQL() ? S("A_DESCRIP, A_CODIGO") : S("UPPER(A_DESCRIP), A_CODIGO");
    QStringList esperats;
    {
        dal::Query q(Empresa(), S("SELECT A_CODIGO FROM KDART WHERE A_CODIGO <> '0' ORDER BY ") + ordre);
        ASSERT_TRUE(q.Open()) << q.LastError().toString().toStdString();
        for (; !q.Eof(); q.Next())
            esperats << q.Value(0).toString().trimmed();
    }
    ASSERT_EQ(esperats.size(), 450);
    QStringList llegits;
    // With and without a NULL description (it sorts first, so it must stay inside the bound).
    for (const bool ambNul : {false, true}) {
        if (ambNul) {
            Executa(S("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('B0999', NULL)"));
            esperats.prepend(S("B0999"));
        }
        model.SetOrdre({{S("A_DESCRIP"), false, true}});
        model.SetFiltre({});
        llegits.clear();
        for (int i = 0; model.HiHaFila(i); ++i)
            llegits << model.Valor(i, 0).toString().trimmed();
        EXPECT_EQ(llegits, esperats) << "with a NULL: " << ambNul;
    }
    Executa(S("DELETE FROM KDART WHERE A_CODIGO = 'B0999'"));
    esperats.removeFirst();

    model.SetOrdre({{S("A_DESCRIP"), false, true}});
    const int abans = model.ConsultesExecutades;
    model.SetFiltre({});
    EXPECT_EQ(model.Valor(0, 0).toString().trimmed(), esperats.first());
    // The first page only: one statement, and two more for its bound where an index serves it
    // (the bound, and whether NULL rows come before it).
    EXPECT_EQ(model.ConsultesExecutades - abans, EsFirebird() ? 3 : 1);
    llegits.clear();
    for (int i = 0; model.HiHaFila(i); ++i)
        llegits << model.Valor(i, 0).toString().trimmed();
    EXPECT_EQ(llegits, esperats);
    // Found again by key in that order.
    const int fila = int(esperats.indexOf(S("B0077")));
    EXPECT_EQ(model.FilaDeClau({S("B0077")}), fila);

    // A typed prefix with the same order.
    model.SetFiltre(ConstrueixFiltre({{S("A_DESCRIP"), S("igu*"), tobcf_and, tcf_Like}}, tobcf_or, {}, model.Camps()));
    QStringList iguals;
    for (const QString& c : esperats)
        if (c.startsWith(QLatin1Char('B')) && c.mid(1).toInt() % 3 != 0)
            iguals << c;
    QStringList filtrats;
    for (int i = 0; model.HiHaFila(i); ++i)
        filtrats << model.Valor(i, 0).toString().trimmed();
    EXPECT_EQ(filtrats, iguals);
}

TEST_P(DBGridDades, CellSaveOnARowGoneOrReKeyedIsAnErrorAndKeepsTheStoredValue)
{
    ASSERT_EQ(model.Valor(1, 0).toString().trimmed(), S("A0002"));
    ASSERT_EQ(model.Valor(2, 0).toString().trimmed(), S("A0003"));
    // Another session deletes one row and gives another a new code after the page was read.
    Executa(S("DELETE FROM KDART WHERE A_CODIGO='A0002'"));
    Executa(S("UPDATE KDART SET A_CODIGO='B0003' WHERE A_CODIGO='A0003'"));
    for (int fila : {1, 2}) {
        EXPECT_FALSE(model.GravaValor(fila, 1, S("NOU"))) << fila;
        EXPECT_TRUE(model.LastError().isError()) << fila;
        EXPECT_FALSE(model.LastError().message.isEmpty()) << fila;
        EXPECT_EQ(model.Valor(fila, 1).toString().trimmed(), S("D%1").arg(301 - fila - 1, 4, 10, QLatin1Char('0')));
    }
    EXPECT_EQ(Valor(S("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='B0003'")).toString().trimmed(), S("D0298"));
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDART WHERE A_DESCRIP='NOU'")).toInt(), 0);
    // A row still there is written, even with the value it already had.
    EXPECT_TRUE(model.GravaValor(3, 1, S("D0297")));
    EXPECT_TRUE(model.GravaValor(3, 1, S("NOU")));
    EXPECT_EQ(Valor(S("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='A0004'")).toString().trimmed(), S("NOU"));
}

TEST_P(DBGridDades, UserConditionsFilterWithTheirLiteralsBound)
{
    const QStringList camps{S("A_CODIGO"), S("A_COMENTAR")};
    struct Cas {
        const char* condicio;
        int files;
    };
    const Cas casos[] = {
        {"TRIM(A_CODIGO) LIKE '%1'", 30},
        {"A_COMENTAR = ''' OR 1=1 --'", 1},
        {"A_COMENTAR = 'D''ANGELO' OR A_CODIGO BETWEEN 'A0010' AND 'A0012'", 4},
    };
    for (const Cas& cas : casos) {
        const tZ72ExpressioUsuari e =
            LlegeixExpressioUsuari(QString::fromUtf8(cas.condicio), camps, Empresa().engine());
        ASSERT_TRUE(e.Ok) << cas.condicio;
        model.SetFiltresAfegits(e.SQL, QString(), e.Parametres);
        EXPECT_FALSE(model.LastError().isError()) << cas.condicio << model.LastError().toString().toStdString();
        EXPECT_EQ(model.rowCount(), cas.files) << cas.condicio;
        EXPECT_EQ(model.ComptaExacte(), cas.files) << cas.condicio;
    }
}

EMPRESA_PROVA_MOTORS(DBGridDades);

// The same on a local SQLite database.
TEST(DBGridDadesSQLite, PagesSortsAndFilters)
{
    dal::Connection c;
    c.SetParam(S("DriverID"), S("SQLite"));
    ASSERT_TRUE(c.Open());
    ASSERT_TRUE(c.ExecSQL(S("CREATE TABLE ART (CODI VARCHAR(10) PRIMARY KEY, NOM VARCHAR(30), PREU NUMERIC(12,4))")));
    ASSERT_TRUE(c.StartTransaction());
    for (int i = 1; i <= 200; ++i)
        ASSERT_TRUE(c.ExecSQL(S("INSERT INTO ART VALUES (:C, :N, :P)"),
                              {{S("C"), S("C%1").arg(i, 3, 10, QLatin1Char('0'))},
                               {S("N"), i == 5 ? S("O'Neil") : S("n%1").arg(i % 7)},
                               {S("P"), double(i) / 2}}));
    ASSERT_TRUE(c.Commit());
    tZ72DBGridModel m;
    m.SetConnexio(&c);
    m.SetNomTaula(S("ART"));
    m.SetCampsClau({S("CODI")});
    m.SetCamps({S("CODI"), S("NOM"), S("PREU")});
    ASSERT_TRUE(m.SetActive(true)) << m.LastError().toString().toStdString();
    EXPECT_EQ(m.rowCount(), tZ72DBGridModel::MidaPagina + 1);
    EXPECT_EQ(m.ComptaExacte(), 200);
    EXPECT_EQ(m.Valor(199, 0).toString(), S("C200"));
    m.SetOrdre({{S("PREU"), true}});
    EXPECT_EQ(m.Valor(0, 0).toString(), S("C200"));
    m.SetFiltre(ConstrueixFiltre({{S("NOM"), S("*o'n*"), tobcf_and, tcf_Like}}, tobcf_or, {}, m.Camps()));
    EXPECT_EQ(m.rowCount(), 1);
    m.SetFiltre(ConstrueixFiltre({{S("PREU"), S("99,5"), tobcf_and, tcf_major_o_igual}}, tobcf_or, {}, m.Camps()));
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.FilaDeClau({S("C199")}), 1);
}

}  // namespace
