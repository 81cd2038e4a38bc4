/*
 * Checks the Firebird DDL text generated from table definitions, first as strings and then by what
 * a real engine makes of it. The text tests build a small definition, or take one from the common
 * dictionary, and compare the script, column definition or literal with the expected characters,
 * blanks and line ends included. The last test runs the script of each common table on temporary
 * embedded databases and reads the system tables back, computing its expectations from the same
 * dictionary. Text tests therefore pin the exact wording, while the engine test shows that the
 * wording is accepted and means what the dictionary says.
 */
#include "Z72.Core.CommonTables.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.FirebirdDDL.h"
#include "Z72.Util.Exception.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// Both halves of a script: the structure (table, key, generator, trigger) comes first, then the
// processes (foreign keys and indexes).
const tZ72DriverElementDefs kTot = te_edEstructura | te_edProcessos;

// Builds the whole dictionary on each call and returns a copy of one table, so a test can change
// its definition without affecting another. An unknown name records a failure and gives back an
// empty definition, and the calling test goes on with that.
tZ72DefTaula TaulaComuna(const QString& nom)
{
    tZ72DefTaules taules;
    InicialitzaDefinicioTaules(taules, QStringLiteral("QUORVA"));
    for (tZ72DefTaula& t : taules)
        if (t.Nom == nom)
            return t;
    ADD_FAILURE() << "no table " << nom.toStdString();
    return {};
}

// Texts compared as std::string so that a failure prints them readably.
std::string Columna(tZ72TipusDada tipus, tZ72Constraints constraints, quint16 longitud, quint8 decimals,
                    const QVariant& defecte, tZ72DriverTipusDefCamp info)
{
    return DonaCadenaDefincioCampFireBird(QStringLiteral("X"), tipus, constraints, longitud, decimals, defecte, info)
        .toStdString();
}

std::string Ddl(const tZ72DefTaula& taula, tZ72DriverElementDefs elements)
{
    return DonaDDLCrearTaulaFireBird(taula, elements).toStdString();
}

// Turns a thrown Exception into its message so that tests can compare it with EXPECT_EQ. An
// exception of another type is not caught here and reaches the test framework.
QString ErrorDe(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Exception& e) {
        return e.message();
    }
    // A marker that differs from the expected messages, so a call that fails to throw shows up as
    // an ordinary mismatch.
    return QStringLiteral("<no error>");
}

}  // namespace

TEST(FirebirdDDL, TableWithKeyAndTextFieldReadsExactly)
{
    // A key field is NOT NULL and carries no default. A normal text field gets DEFAULT '' and
    // stays nullable. The blank after the collation name is part of the expected text, and the
    // comma after the last field is there because the key clause follows.
    tZ72DefTaula t;
    t.Nom = QStringLiteral("T");
    t.DefCamps.Add(QStringLiteral("A"), tNumeric, tcPrimarykey, 4, 0, d_Total);
    t.DefCamps.Add(QStringLiteral("B"), tCaracter, tcNormal, 30, 0, d_Total);
    EXPECT_EQ(Ddl(t, kTot),
              "CREATE TABLE T (A INTEGER NOT NULL,B CHAR(30) DEFAULT '' COLLATE ES_ES_CI_AI ,\r\n"
              "CONSTRAINT PK_T\r\nPRIMARY KEY (A)\r\n);");
    // Several key fields in field order; a table without key has no key clause.
    tZ72DefTaula codpost = TaulaComuna(QStringLiteral("CODPOST"));
    EXPECT_EQ(Ddl(codpost, te_edEstructura),
              "CREATE TABLE CODPOST (C_CODPOSTA CHAR(5) NOT NULL COLLATE ES_ES_CI_AI ,"
              "C_POBLACIO CHAR(34) NOT NULL COLLATE ES_ES_CI_AI ,\r\n"
              "CONSTRAINT PK_CODPOST\r\nPRIMARY KEY (C_CODPOSTA,C_POBLACIO)\r\n);");
    // Without a key the list closes directly with ");", with no comma or line break before it. The
    // field is added without a default argument, and the expected DEFAULT 0 shows that a numeric
    // field then gets zero.
    tZ72DefTaula senseClau;
    senseClau.Nom = QStringLiteral("L");
    senseClau.DefCamps.Add(QStringLiteral("N"), tNumeric, tcAdmetNull, 3, 0, d_Total);
    EXPECT_EQ(Ddl(senseClau, kTot), "CREATE TABLE L (N INTEGER DEFAULT 0);");
}

TEST(FirebirdDDL, ColumnTypeAndClausesByKindKeyAndDefault)
{
    // All the clauses together, which is also what the table script writes for a column; the loop
    // below relies on that equality.
    const tZ72DriverTipusDefCamp tot = te_tdc_TipusExcepteDefault | te_tdc_Default | te_tdc_Collate;
    const QVariant nul = VariantNull();
    // The rows sit on the limits of the rules. Without decimals, length 9 gives INTEGER and 10
    // gives BIGINT. With decimals, length and decimals go into NUMERIC, so 10 and 2 give
    // NUMERIC(10,2). tMoneda is NUMERIC even with 0 decimals, and tSubcompte stays INTEGER at
    // length 12. Key fields drop their default, and tMemorandum ignores both default and key.
    // Length and decimals are plain int here so that the literals need no cast; the loop narrows
    // them.
    const struct {
        tZ72TipusDada tipus; tZ72Constraints c; int l; int d; QVariant def; const char* esperat;
    } casos[] = {
        {tNumeric, tcNormal, 10, 0, QVariant(0), "BIGINT DEFAULT 0 NOT NULL"},
        {tNumeric, tcNormal, 9, 0, QVariant(0), "INTEGER DEFAULT 0 NOT NULL"},
        {tNumericPositiu, tcNormal, 10, 2, QVariant(0), "NUMERIC(10,2) DEFAULT 0 NOT NULL"},
        {tNumeric, tcNormal, 9, 2, nul, "NUMERIC(9,2) NOT NULL"},
        {tMoneda, tcNormal, 12, 0, nul, "NUMERIC(12,0) NOT NULL"},
        {tMoneda, tcNormal, 15, 4, QVariant(0), "NUMERIC(15,4) DEFAULT 0 NOT NULL"},
        {tSubcompte, tcNormal, 12, 0, QVariant(0), "INTEGER DEFAULT 0 NOT NULL"},
        {tNumeric, tcAdmetNull, 4, 0, nul, "INTEGER"},
        {tNumeric, tcPrimaryKeyGenerator, 10, 0, QVariant(0), "BIGINT NOT NULL"},
        {tCaracter, tcNormal, 7, 0, nul, "CHAR(7) DEFAULT '' COLLATE ES_ES_CI_AI "},
        {tCaracter, tcNormal, 7, 0, QVariant(QStringLiteral("S")), "CHAR(7) DEFAULT 'S' COLLATE ES_ES_CI_AI "},
        {tCaracter, tcAdmetNull, 7, 0, nul, "CHAR(7) COLLATE ES_ES_CI_AI "},
        {tCaracter, tcPrimarykey, 7, 0, QVariant(QStringLiteral("S")), "CHAR(7) NOT NULL COLLATE ES_ES_CI_AI "},
        {tMemorandum, tcNormal, 0, 0, QVariant(1), "BLOB SUB_TYPE BINARY SEGMENT SIZE 20"},
        {tMemorandum, tcPrimarykey, 0, 0, QVariant(1), "BLOB SUB_TYPE BINARY SEGMENT SIZE 20"},
        {tData, tcNormal, 8, 0, nul, "DATE"},
        {tData, tcPrimarykey, 8, 0, nul, "DATE NOT NULL"},
        {tData, tcNormal, 8, 0, QVariant(QDate(2019, 3, 1)), "DATE DEFAULT '03/01/2019'"},
        {tHora, tcNormal, 8, 0, nul, "TIME"},
        {tDataHora, tcAdmetNull, 8, 0, nul, "TIMESTAMP"},
    };
    for (const auto& cas : casos) {
        const QString esperat = QString::fromLatin1(cas.esperat);
        EXPECT_EQ(Columna(cas.tipus, cas.c, quint16(cas.l), quint8(cas.d), cas.def, tot), esperat.toStdString());
        // The table script writes the same definition after the column name.
        tZ72DefTaula t;
        t.Nom = QStringLiteral("T");
        t.DefCamps.Add(QStringLiteral("X"), cas.tipus, cas.c, quint16(cas.l), quint8(cas.d), d_Total, cas.def);
        // Only the beginning is compared, because what follows depends on the row: a key adds a
        // constraint, and a generator key also adds a generator and a trigger.
        EXPECT_TRUE(DonaDDLCrearTaulaFireBird(t, te_edEstructura).startsWith(QStringLiteral("CREATE TABLE T (X ") + esperat))
            << cas.esperat;
    }
}

TEST(FirebirdDDL, ColumnDefinitionKeepsOnlyTheAskedClauses)
{
    const QVariant nul = VariantNull();
    const QVariant x = QVariant(QStringLiteral("X"));
    // Only the default: the clause with its leading blank, or nothing.
    EXPECT_EQ(Columna(tCaracter, tcNormal, 5, 0, x, te_tdc_Default), " DEFAULT 'X'");
    // A null default still yields '' for normal text, but no clause at all for a number.
    EXPECT_EQ(Columna(tCaracter, tcNormal, 5, 0, nul, te_tdc_Default), " DEFAULT ''");
    EXPECT_EQ(Columna(tNumeric, tcNormal, 5, 0, nul, te_tdc_Default), "");
    // A key has no default clause even when a value is given, here 3.
    EXPECT_EQ(Columna(tNumeric, tcPrimarykey, 5, 0, QVariant(3), te_tdc_Default), "");
    // Type and nullability; collation only when asked.
    EXPECT_EQ(Columna(tCaracter, tcNormal, 5, 0, x, te_tdc_TipusExcepteDefault), "CHAR(5)");
    EXPECT_EQ(Columna(tNumeric, tcNormal, 5, 0, nul, te_tdc_TipusExcepteDefault), "INTEGER NOT NULL");
    EXPECT_EQ(Columna(tCaracter, tcNormal, 5, 0, x, te_tdc_TipusExcepteDefault | te_tdc_Collate),
              "CHAR(5) COLLATE ES_ES_CI_AI ");
    // Asking for the collation alone still writes the type. In these cases the type is left out
    // only when the default is the single clause asked for.
    EXPECT_EQ(Columna(tCaracter, tcNormal, 5, 0, x, te_tdc_Collate), "CHAR(5) COLLATE ES_ES_CI_AI ");
    // The order is fixed as type, default, nullability. The collation flag adds nothing to a
    // numeric field.
    EXPECT_EQ(Columna(tNumeric, tcNormal, 5, 0, QVariant(0), te_tdc_Default | te_tdc_Collate),
              "INTEGER DEFAULT 0 NOT NULL");
    // An empty set of flags gives the type with neither default nor collation.
    EXPECT_EQ(Columna(tCaracter, tcNormal, 5, 0, x, {}), "CHAR(5)");
}

TEST(FirebirdDDL, BooleanFieldsHaveNoFirebirdType)
{
    // The type is checked before the clauses are chosen or written: asking only for the default
    // fails just like asking for the type.
    EXPECT_EQ(ErrorDe([] { Columna(tBoolea, tcNormal, 1, 0, QVariant(false), te_tdc_TipusExcepteDefault); }),
              "Falta caso de tipo");
    EXPECT_EQ(ErrorDe([] { Columna(tBoolea, tcNormal, 1, 0, QVariant(false), te_tdc_Default); }),
              "Falta caso de tipo");
    // The text field in front is valid, so the error comes from the second field and the whole
    // script is given up, not just one column.
    tZ72DefTaula t;
    t.Nom = QStringLiteral("T");
    t.DefCamps.Add(QStringLiteral("A"), tCaracter, tcPrimarykey, 1, 0, d_Total);
    t.DefCamps.Add(QStringLiteral("B"), tBoolea, tcNormal, 1, 0, d_Total);
    EXPECT_EQ(ErrorDe([&] { DonaDDLCrearTaulaFireBird(t, te_edEstructura); }), "Falta caso de tipo");
    // Only the structure looks at the fields.
    EXPECT_EQ(Ddl(t, te_edProcessos), "");
}

TEST(FirebirdDDL, GeneratorKeyGetsGeneratorAndInsertTrigger)
{
    // The key of this table is a generator field, so its structure script goes on after the CREATE
    // TABLE statement.
    const QString ddl = DonaDDLCrearTaulaFireBird(TaulaComuna(QStringLiteral("MFCFG")), te_edEstructura);
    // The trigger body contains semicolons, so the terminator is changed to ^ around it and put
    // back afterwards; otherwise a script runner would cut the trigger at its first inner
    // semicolon. The IS NULL test keeps a key value that the insert supplies itself.
    const QString cua = QStringLiteral(
        "\r\nCONSTRAINT PK_MFCFG\r\nPRIMARY KEY (I_ID)\r\n);"
        "CREATE GENERATOR MFCFG_I_ID_GEN;\r\n"
        "SET TERM ^ ;\r\n"
        "CREATE TRIGGER BI_MFCFG_I_ID FOR MFCFG\r\n"
        "ACTIVE BEFORE INSERT\r\n"
        "POSITION 0\r\n"
        "AS\r\n"
        "BEGIN\r\n"
        "  IF (NEW.I_ID IS NULL) THEN\r\n"
        "      NEW.I_ID = GEN_ID(MFCFG_I_ID_GEN, 1);\r\n"
        "END^\r\n"
        "\r\n"
        "SET TERM ; ^\r\n");
    // Beginning and end are compared, and the columns between them are left open, so a later field
    // in this table does not break the test.
    EXPECT_TRUE(ddl.startsWith(QStringLiteral("CREATE TABLE MFCFG (I_ID INTEGER NOT NULL,I_NOME CHAR(20) DEFAULT ''")));
    EXPECT_TRUE(ddl.endsWith(cua)) << ddl.toStdString();
}

TEST(FirebirdDDL, TaxRegisterTablesKeepTheLastKeyInTheSession)
{
    // Builds a table whose only field is a generator key, so that the table name and the field
    // name are all that varies between the cases.
    const auto ddl = [](const QString& nom, const QString& camp) {
        tZ72DefTaula t;
        t.Nom = nom;
        t.DefCamps.Add(camp, tNumeric, tcPrimaryKeyGenerator, 10, 0, d_No);
        return DonaDDLCrearTaulaFireBird(t, te_edEstructura);
    };
    // With two statements under the IF, an inner BEGIN and END is needed; without it the context
    // would be set even when the insert brings its own key. The value is kept under USER_SESSION,
    // so it belongs to the connection that did the insert.
    const QString wrapped = QStringLiteral(
        "  IF (NEW.R_ID IS NULL) THEN\r\n"
        "      BEGIN\r\n"
        "      NEW.R_ID = GEN_ID(ABSIIA_R_ID_GEN, 1);\r\n"
        "      rdb$set_context('USER_SESSION', 'q8lastinsertid', NEW.R_ID);\r\n"
        "      END\r\n"
        "END^\r\n");
    EXPECT_TRUE(ddl(QStringLiteral("ABSIIA"), QStringLiteral("R_ID")).contains(wrapped));
    EXPECT_TRUE(ddl(QStringLiteral("KDSIIB"), QStringLiteral("R_ID")).contains(QStringLiteral("q8lastinsertid")));
    // The near misses show that both names must fit: one letter more at the end, another key
    // field, or three letters instead of two before SII each give the plain trigger.
    EXPECT_FALSE(ddl(QStringLiteral("ABSIIAX"), QStringLiteral("R_ID")).contains(QStringLiteral("q8lastinsertid")));
    EXPECT_FALSE(ddl(QStringLiteral("ABSIIA"), QStringLiteral("S_ID")).contains(QStringLiteral("q8lastinsertid")));
    EXPECT_FALSE(ddl(QStringLiteral("ABCSIIA"), QStringLiteral("R_ID")).contains(QStringLiteral("q8lastinsertid")));
    // Only the first generator field counts.
    tZ72DefTaula t;
    t.Nom = QStringLiteral("G");
    t.DefCamps.Add(QStringLiteral("A"), tNumeric, tcPrimaryKeyGenerator, 6, 0, d_No);
    t.DefCamps.Add(QStringLiteral("B"), tNumeric, tcPrimaryKeyGenerator, 6, 0, d_No);
    const QString dos = DonaDDLCrearTaulaFireBird(t, te_edEstructura);
    // Both fields stay in the primary key, but only A gets a generator, so an insert has to supply
    // B.
    EXPECT_EQ(dos.count(QStringLiteral("CREATE GENERATOR")), 1);
    EXPECT_TRUE(dos.contains(QStringLiteral("PRIMARY KEY (A,B)")));
    EXPECT_TRUE(dos.contains(QStringLiteral("CREATE GENERATOR G_A_GEN;")));
}

TEST(FirebirdDDL, ForeignKeysWithCascadeAndNamesCutTo31)
{
    // The prefix takes 12 characters, the table name 10, the underscore 1 and the field 9, which
    // makes 32, so the final O is lost. The definition's cascade mark gives ON DELETE CASCADE.
    tZ72DefTaula corresp = TaulaComuna(QStringLiteral("CORRESPGES"));
    // "FOREIGN_KEY_CORRESPGES_G_USUARIO" is 32 characters, one beyond a Firebird identifier.
    EXPECT_EQ(Ddl(corresp, te_edProcessos),
              "ALTER TABLE CORRESPGES\r\n"
              "ADD CONSTRAINT FOREIGN_KEY_CORRESPGES_G_USUARI\r\n"
              "FOREIGN KEY (G_USUARIO)\r\n"
              "REFERENCES USUARIOS(U_CODIGO)\r\n"
              "ON DELETE CASCADE\r\n"
              "ON UPDATE CASCADE;\r\n");
    // Foreign keys belong to the processes, so the structure of a table can be created without the
    // tables it refers to.
    EXPECT_FALSE(DonaDDLCrearTaulaFireBird(corresp, te_edEstructura).contains(QStringLiteral("ALTER")));

    // The same key without the leading asterisk: deleting a referenced row is then refused, while
    // updates still cascade.
    corresp.ForeignKeys = QStringLiteral("G_USUARIO|USUARIOS(U_CODIGO)");
    EXPECT_TRUE(DonaDDLCrearTaulaFireBird(corresp, te_edProcessos).endsWith(QStringLiteral("ON DELETE NO ACTION\r\nON UPDATE CASCADE;\r\n")));

    // A company table adds each foreign key only when it is not there yet, so the processes
    // can run again over an existing database.
    tZ72DefTaula t;
    t.Nom = QStringLiteral("KDLINEAS");
    // Commas separate the keys, a bar separates the fields from the referenced table, and
    // semicolons separate the fields on either side. A leading asterisk asks for cascading
    // deletes, and it applies to its own key only: here the second one.
    t.ForeignKeys = QStringLiteral("L_CANAL;L_SERIE|KDDOC(D_CANAL;D_SERIE),*L_ARTICULO|KDART(A_CODIGO)");
    const QString claus = DonaDDLCrearTaulaFireBird(t, te_edProcessos);
    // The lookup must use the shortened name, since that is the name the constraint gets.
    // Semicolons become underscores, and the first 21 characters are taken by the prefix and table
    // name, leaving ten for L_CANAL_L_.
    EXPECT_TRUE(claus.contains(QStringLiteral("RDB$CONSTRAINT_NAME='FOREIGN_KEY_KDLINEAS_L_CANAL_L_'")));
    EXPECT_TRUE(claus.contains(QStringLiteral("ALTER TABLE KDLINEAS\r\n"
                                              "ADD CONSTRAINT FOREIGN_KEY_KDLINEAS_L_CANAL_L_\r\n"
                                              "FOREIGN KEY (L_CANAL,L_SERIE)\r\n"
                                              "REFERENCES KDDOC(D_CANAL,D_SERIE)\r\n"
                                              "ON DELETE NO ACTION\r\n"
                                              "ON UPDATE CASCADE")));
    // This name is exactly 31 characters long and so stays whole.
    EXPECT_TRUE(claus.contains(QStringLiteral("ALTER TABLE KDLINEAS\r\n"
                                              "ADD CONSTRAINT FOREIGN_KEY_KDLINEAS_L_ARTICULO\r\n"
                                              "FOREIGN KEY (L_ARTICULO)\r\n"
                                              "REFERENCES KDART(A_CODIGO)\r\n"
                                              "ON DELETE CASCADE\r\n"
                                              "ON UPDATE CASCADE")));
    // Each key has its own block, so one that is already there does not keep the other from being
    // added.
    EXPECT_EQ(claus.count(QStringLiteral("EXECUTE BLOCK")), 2);
    EXPECT_EQ(DonaNomForeignKeyFireBird(QStringLiteral("KDLINEAS"), QStringLiteral("L_CANAL;L_SERIE")).size(), 31);
}

TEST(FirebirdDDL, ElementsChooseStructureProcessesOrNothing)
{
    const tZ72DefTaula spooler = TaulaComuna(QStringLiteral("SPOOLER"));
    const QString index = QStringLiteral("CREATE INDEX SPOOLER_IDX2 ON SPOOLER (S_ESTADO,S_DIAHORAO,S_ID);\r\n");
    EXPECT_EQ(Ddl(spooler, te_edProcessos), index.toStdString());
    // The index comes after the terminator has been set back to a semicolon, which the CREATE
    // INDEX statement ends with.
    EXPECT_TRUE(DonaDDLCrearTaulaFireBird(spooler, kTot).endsWith(QStringLiteral("SET TERM ; ^\r\n") + index));
    EXPECT_FALSE(DonaDDLCrearTaulaFireBird(spooler, te_edEstructura).contains(QStringLiteral("INDEX")));
    EXPECT_EQ(Ddl(spooler, {}), "");

    tZ72DefTaula kdlin;
    // The definition has no fields at all, so the table name alone selects this index.
    kdlin.Nom = QStringLiteral("KDLIN");
    EXPECT_TRUE(DonaDDLCrearTaulaFireBird(kdlin, te_edProcessos)
                    .contains(QStringLiteral("CREATE DESC INDEX KDLIN_IDX2 ON KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA)")));
    kdlin.Nom = QStringLiteral("kdlin");  // names are compared exactly
    EXPECT_EQ(Ddl(kdlin, te_edProcessos), "");
}

TEST(FirebirdDDL, ConstantLiterals)
{
    // Text doubles its inner quotes, and an empty string is '' and not NULL. Dates are written
    // month first, and a date with time keeps only the date. Money counts in ten-thousandths:
    // 125000 units are 12.5 and -5 units are -0.0005, with no trailing zeros. A true value becomes
    // 1.
    const struct { QVariant valor; const char* esperat; } casos[] = {
        {QVariant(QStringLiteral("O'Neil")), "'O''Neil'"},
        {QVariant(QString()), "''"},
        {QVariant(QDate(2019, 3, 1)), "'03/01/2019'"},
        {QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 59))), "'12/31/2024'"},
        {QVariant::fromValue(Money::fromUnits(125000)), "12.5"},
        {QVariant::fromValue(Money::fromUnits(-5)), "-0.0005"},
        {QVariant::fromValue(Money::fromInteger(3)), "3"},
        {QVariant(0), "0"},
        {QVariant(qint64(-9000000000)), "-9000000000"},
        {QVariant(2.5), "2.5"},
        {QVariant(-2.5), "-2.5"},
        {QVariant(true), "1"},
        {VariantNull(), "NULL"},
    };
    for (const auto& cas : casos)
        EXPECT_EQ(DonaValorConstantCampFireBird(cas.valor).toStdString(), cas.esperat) << cas.esperat;
}

// --- The scripts on a real embedded Firebird database ------------------------------------------

namespace {

// One column as the engine's system tables describe it. The type is the engine's numeric code and
// the scale is negative for decimals, so two decimals read as -2.
struct ColumnaMotor {
    QString nom;
    int tipus = 0;
    int subTipus = 0;
    int longitudCaracters = 0;
    int precisio = 0;
    int escala = 0;
    bool notNull = false;
    // Source text of the default, including the word DEFAULT, or empty when the column has none.
    QString defecte;
    QString collation;
    QString charset;
    int segment = 0;
};

// The caller owns the connection and gets it even when creation failed, so it must check
// Connected() before running anything.
std::unique_ptr<dal::Connection> CreaBaseDades(const QString& fitxer)
{
    auto conn = std::make_unique<dal::Connection>();
    conn->SetParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
    conn->SetParam(QStringLiteral("Database"), fitxer);
    conn->SetParam(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    // The CHAR columns are later expected in this character set, which is the one the ES_ES_CI_AI
    // collation belongs to.
    conn->SetParam(QStringLiteral("CharacterSet"), QStringLiteral("ISO8859_1"));
    EXPECT_TRUE(conn->CreateDatabase()) << conn->LastError().toString().toStdString();
    return conn;
}

QList<ColumnaMotor> LlegeixColumnes(dal::Connection& conn, const QString& taula)
{
    // System names are padded with blanks, hence the TRIM calls. The LEFT JOINs keep columns that
    // have no character set, such as numbers and dates. Collation ids are numbered within a
    // character set, so that join needs both ids. Ordering by position lets the caller match
    // columns with dictionary fields by index.
    dal::Query q(conn, QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, "
        "F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, RF.RDB$NULL_FLAG, RF.RDB$DEFAULT_SOURCE, "
        "TRIM(CO.RDB$COLLATION_NAME), TRIM(CS.RDB$CHARACTER_SET_NAME), F.RDB$SEGMENT_LENGTH "
        "FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "  AND CO.RDB$COLLATION_ID = RF.RDB$COLLATION_ID "
        "WHERE RF.RDB$RELATION_NAME = :TAULA ORDER BY RF.RDB$FIELD_POSITION"));
    q.SetParam(QStringLiteral("TAULA"), taula);
    QList<ColumnaMotor> columnes;
    EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
    for (; !q.Eof(); q.Next()) {
        ColumnaMotor c;
        c.nom = q.Value(0).toString();
        c.tipus = q.Value(1).toInt();
        c.subTipus = q.Value(2).toInt();
        c.longitudCaracters = q.Value(3).toInt();
        c.precisio = q.Value(4).toInt();
        c.escala = q.Value(5).toInt();
        // The engine stores 1 for NOT NULL and usually NULL otherwise, which reads as 0.
        c.notNull = q.Value(6).toInt() == 1;
        c.defecte = q.Value(7).toString().trimmed();
        c.collation = q.Value(8).toString();
        c.charset = q.Value(9).toString();
        c.segment = q.Value(10).toInt();
        columnes << c;
    }
    return columnes;
}

// The values of a one-column query, in order.
QStringList Llista(dal::Connection& conn, const QString& sql, const QString& taula = QString())
{
    dal::Query q(conn, sql);
    // The parameter is bound only when a table is given, because some queries have no :TAULA in
    // them.
    if (!taula.isEmpty())
        q.SetParam(QStringLiteral("TAULA"), taula);
    QStringList valors;
    EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
    for (; !q.Eof(); q.Next())
        valors << q.Value(0).toString().trimmed();
    return valors;
}

// What the engine must hold for a dictionary field: RDB$FIELD_TYPE, precision, scale.
void ComparaTipus(const tZ72DefinicioCamp& camp, const ColumnaMotor& col, const std::string& on)
{
    // Type codes as the engine stores them in RDB$FIELD_TYPE. NUMERIC has no code here, because it
    // is kept as a scaled integer.
    enum { SMALLINT = 7, INTEGER = 8, CHAR = 14, DATE = 12, TIME = 13, BIGINT = 16, TIMESTAMP = 35, BLOB = 261 };
    // Money counts as NUMERIC whatever its decimals; the other two numeric kinds only when they
    // have some.
    const bool numeric = camp.Tipus == tMoneda ||
                         ((camp.Tipus == tNumeric || camp.Tipus == tNumericPositiu) && camp.Decimals > 0);
    switch (camp.Tipus) {
    case tCaracter:
        EXPECT_EQ(col.tipus, CHAR) << on;
        EXPECT_EQ(col.longitudCaracters, camp.Longitud) << on;
        EXPECT_EQ(col.charset, "ISO8859_1") << on;
        EXPECT_EQ(col.collation, "ES_ES_CI_AI") << on;
        return;
    case tMemorandum:
        EXPECT_EQ(col.tipus, BLOB) << on;
        // Subtype 0 is the engine's number for BINARY.
        EXPECT_EQ(col.subTipus, 0) << on;
        EXPECT_EQ(col.segment, 20) << on;
        return;
    case tData: EXPECT_EQ(col.tipus, DATE) << on; return;
    case tHora: EXPECT_EQ(col.tipus, TIME) << on; return;
    case tDataHora: EXPECT_EQ(col.tipus, TIMESTAMP) << on; return;
    case tSubcompte: EXPECT_EQ(col.tipus, INTEGER) << on; return;
    default: break;
    }
    if (numeric) {
        // The precision picks the storage: up to 4 digits SMALLINT, up to 9 INTEGER, above that
        // BIGINT. NUMERIC(9,2) is thus an INTEGER with precision 9 and scale -2, and NUMERIC(12,0)
        // a BIGINT.
        EXPECT_EQ(col.tipus, camp.Longitud <= 4 ? SMALLINT : camp.Longitud <= 9 ? INTEGER : BIGINT) << on;
        EXPECT_EQ(col.precisio, camp.Longitud) << on;
        EXPECT_EQ(col.escala, -camp.Decimals) << on;
    } else {
        // Whole numbers are declared as INTEGER or BIGINT directly, so short ones do not become
        // SMALLINT: length 3 is still INTEGER.
        EXPECT_EQ(col.tipus, camp.Longitud < 10 ? INTEGER : BIGINT) << on;
        EXPECT_EQ(col.escala, 0) << on;
    }
}

}  // namespace

// Every common table is created by its script on a real embedded database, and the engine's own
// metadata then reads back what the dictionary says: column order, type, length, precision and
// scale, nullability, default, collation, primary key, foreign keys, generator and index.
TEST(FirebirdDDL, EveryCommonTableCreatesOnTheEngineAsTheDictionarySays)
{
    // Declared before the connections, so it is destroyed after them and the database files are no
    // longer held when the folder is removed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    tZ72DefTaules taules;
    InicialitzaDefinicioTaules(taules, QStringLiteral("QUORVA"));

    // One database per kind, as the program keeps them; tables in dictionary order (a foreign key
    // needs its referenced table first).
    std::map<tZ72TipusBaseDades, std::unique_ptr<dal::Connection>> bases;
    for (const tZ72DefTaula& t : taules) {
        // The first access for a kind inserts an empty pointer; the reference lets the new
        // connection be stored in that same entry.
        auto& conn = bases[t.TipusBaseDades];
        if (!conn)
            conn = CreaBaseDades(dir.filePath(QStringLiteral("BD%1.FDB").arg(int(t.TipusBaseDades))));
        // Stops the test here, since the script and the metadata queries need an open database.
        ASSERT_TRUE(conn->Connected());
        dal::Script script(*conn);
        EXPECT_TRUE(script.Execute(DonaDDLCrearTaulaFireBird(t, te_edEstructura | te_edProcessos)))
            << t.Nom.toStdString() << ": " << script.LastError().toString().toStdString();
    }
    // The later lookups by kind dereference the map entry, so the kinds they use have to be
    // present.
    ASSERT_EQ(bases.size(), 3u);

    for (const tZ72DefTaula& t : taules) {
        dal::Connection& conn = *bases[t.TipusBaseDades];
        const QList<ColumnaMotor> columnes = LlegeixColumnes(conn, t.Nom);
        // This must stop the test, because the loop below uses one index for both lists.
        ASSERT_EQ(columnes.size(), t.DefCamps.Count()) << t.Nom.toStdString();
        // Collects the key fields in dictionary order, to be compared with the segments of the
        // primary key index.
        QStringList clau;
        for (int i = 0; i < columnes.size(); ++i) {
            const tZ72DefinicioCamp& camp = *t.DefCamps.Items(i);
            const ColumnaMotor& col = columnes[i];
            const std::string on = (t.Nom + u'.' + camp.NomCamp).toStdString();
            ASSERT_EQ(col.nom, camp.NomCamp) << on;
            ComparaTipus(camp, col, on);
            const bool esClau = camp.Constraints == tcPrimarykey || camp.Constraints == tcPrimaryKeyGenerator;
            if (esClau)
                clau << camp.NomCamp;
            // Memo fields are never NOT NULL, not even as keys. Otherwise keys are, and so are
            // normal numeric fields; normal text and date fields stay nullable.
            const bool notNull = camp.Tipus != tMemorandum &&
                                 (esClau || (camp.Constraints == tcNormal && EsTipusDadaNumeric(camp.Tipus)));
            EXPECT_EQ(col.notNull, notNull) << on;
            QString defecte;
            // Same rule as in the script: keys and memo fields have no default, a dictionary value
            // is written as a literal, and normal text without a value falls back to ''. A numeric
            // field with value 0 is expected as "DEFAULT 0".
            if (!esClau && camp.Tipus != tMemorandum && !EsVariantNull(camp.ValorPerDefecte))
                defecte = QStringLiteral("DEFAULT ") + DonaValorConstantCampFireBird(camp.ValorPerDefecte);
            else if (camp.Constraints == tcNormal && camp.Tipus == tCaracter)
                defecte = QStringLiteral("DEFAULT ''");
            EXPECT_EQ(col.defecte.toStdString(), defecte.toStdString()) << on;
        }
        EXPECT_EQ(Llista(conn, QStringLiteral(
                      "SELECT TRIM(RC.RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                      "WHERE RC.RDB$RELATION_NAME = :TAULA AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"), t.Nom),
                  QStringList{QStringLiteral("PK_") + t.Nom}) << t.Nom.toStdString();
        // Sorting by segment position checks the order of the key fields as well as which ones
        // they are.
        EXPECT_EQ(Llista(conn, QStringLiteral(
                      "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                      "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                      "WHERE RC.RDB$RELATION_NAME = :TAULA AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                      "ORDER BY S.RDB$FIELD_POSITION"), t.Nom),
                  clau) << t.Nom.toStdString();
        // Name, delete rule and update rule are joined into one string, so a single comparison
        // covers all three. The other tables must have no foreign key.
        EXPECT_EQ(Llista(conn, QStringLiteral(
                      "SELECT TRIM(RC.RDB$CONSTRAINT_NAME) || ' ' || TRIM(R.RDB$DELETE_RULE) || ' ' || "
                      "TRIM(R.RDB$UPDATE_RULE) FROM RDB$RELATION_CONSTRAINTS RC "
                      "JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
                      "WHERE RC.RDB$RELATION_NAME = :TAULA AND RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"), t.Nom),
                  t.Nom == "CORRESPGES" ? QStringList{"FOREIGN_KEY_CORRESPGES_G_USUARI CASCADE CASCADE"}
                                        : QStringList{}) << t.Nom.toStdString();
        // The engine makes triggers of its own to carry out cascading keys; the system flag leaves
        // them out, and COALESCE also accepts rows where the flag is NULL.
        EXPECT_EQ(Llista(conn, QStringLiteral(
                      "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = :TAULA "
                      "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"), t.Nom),
                  t.Nom == "MFCFG"     ? QStringList{"BI_MFCFG_I_ID"}
                  : t.Nom == "SPOOLER" ? QStringList{"BI_SPOOLER_S_ID"}
                                       : QStringList{}) << t.Nom.toStdString();
    }

    // The objects behave: the generator numbers new rows, deleting a user deletes its rows, the
    // defaults fill what an insert leaves out.
    dal::Connection& comu = *bases[tZ72BD_ComuPrograma];
    // Only the key is given, so every other column has to be filled by its default or stay NULL.
    EXPECT_TRUE(comu.ExecSQL(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO) VALUES ('X')")));
    EXPECT_TRUE(comu.ExecSQL(QStringLiteral("INSERT INTO CORRESPGES (G_USUARIO, G_GRUPO) VALUES ('X', 1)")));
    {
        dal::Query q(comu, QStringLiteral("SELECT U_NOMBRE, U_IDIOMA, U_U_FECHA FROM USUARIOS"));
        ASSERT_TRUE(q.Open()) << q.LastError().toString().toStdString();
        // Text falls back to '', the number to 0, and the date, which has no default, stays NULL.
        EXPECT_EQ(q.Value(0).toString().trimmed(), "");
        EXPECT_EQ(q.Value(1).toInt(), 0);
        EXPECT_TRUE(q.IsNull(2));
    }
    EXPECT_TRUE(comu.ExecSQL(QStringLiteral("DELETE FROM USUARIOS WHERE U_CODIGO = 'X'")));
    // The database is new and held just the one dependent row, so a count of zero means the delete
    // cascaded.
    EXPECT_EQ(Llista(comu, QStringLiteral("SELECT COUNT(*) FROM CORRESPGES")),
              QStringList{"0"});
    dal::Connection& corresp = *bases[tZ72BD_Correspondencia];
    // S_ID is left out so that the trigger fills it. A new generator starts at 0 and goes up by 1,
    // hence the keys 1 and 2.
    EXPECT_TRUE(corresp.ExecSQL(QStringLiteral("INSERT INTO SPOOLER (S_ESTADO) VALUES ('P')")));
    EXPECT_TRUE(corresp.ExecSQL(QStringLiteral("INSERT INTO SPOOLER (S_ESTADO) VALUES ('P')")));
    EXPECT_EQ(Llista(corresp, QStringLiteral("SELECT S_ID FROM SPOOLER ORDER BY S_ID")),
              (QStringList{"1", "2"}));
    // The primary key index carries the name of its constraint. Indexes that the engine names
    // itself begin with RDB$ and are left out.
    EXPECT_EQ(Llista(corresp, QStringLiteral(
                  "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME = :TAULA "
                  "AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 1"), QStringLiteral("SPOOLER")),
              (QStringList{"PK_SPOOLER", "SPOOLER_IDX2"}));
}
