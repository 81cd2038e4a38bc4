// The oldest data-upgrade steps on companies of the old layout, built here on each engine:
// versions from 14.B on, the point-of-sale tables rebuilt with their rows, failures that stop.
#include "EmpresaProva.h"
#include "KD.Tractaments.ActualitzaVersio.h"

#include <QProcess>

using empresaprova::EmpresaProva;

namespace {

// Tests turn the current company into an old one and upgrade it. PosaVersio writes the version,
// ConstrueixDisposicioAntiga replaces the tables, ActualitzaVersioDadesKD does the work, and the
// remaining helpers read the result from the database itself. All state lives in that company, so
// a test that loops over cases must reset KDINI and the tables on each pass.
class ActualitzaVersio : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        // PosaVersio inserts the only settings row a test has. Versio selects without a condition
        // and relies on there being just one, so a test deletes the row before setting another
        // version.
        Executa("DELETE FROM KDINI");
    }

    // Runs a statement that may fail (dropping what may not be there).
    void Intenta(const QString& sql) { Empresa().ExecSQL(sql); }

    // I_FACT_TIC starts as G unless told otherwise, which lets a test see whether the upgrade has
    // changed it.
    void PosaVersio(const QString& versio, const QString& factTic = "G")
    {
        Executa("INSERT INTO KDINI (I_EMPRESA, I_VERDAT, I_FACT_TIC) VALUES ('E', :v, :f)", {{"v", versio}, {"f", factTic}});
    }

    QString Versio() { return Valor("SELECT I_VERDAT FROM KDINI").toString().trimmed(); }

    // Preparing is enough: the statement is rejected when the table does not exist, and no row is
    // ever fetched.
    bool ExisteixTaula(const QString& taula)
    {
        dal::Query q(Empresa(), "SELECT * FROM " + taula + " WHERE 1=0");
        return q.Prepare();
    }

    // An empty result means that the column cannot be selected, which is how the tests check that
    // it is gone. A missing table gives the same answer, so the table's existence needs its own
    // check.
    QString TipusColumna(const QString& taula, const QString& camp)
    {
        dal::Query q(Empresa(), "SELECT " + camp + " FROM " + taula + " WHERE 1=0");
        return q.Prepare() ? q.Field(0).sqlType.toUpper() : QString();
    }

    // The point-of-sale tables, the attachments' date and the obsolete table as an older
    // program left them, with rows: nTik ticket lines and nCaj cash rows.
    void ConstrueixDisposicioAntiga(int nTik, int nCaj)
    {
        // These drops use Executa and not Intenta, so the five tables are expected to exist. On a
        // later pass of a loop they are the ones the previous upgrade left.
        for (const char* t : {"KDTPL", "KDTPV", "KDTIK", "KDCAJ", "KDANX"})
            Executa(QStringLiteral("DROP TABLE ") + t);
        // V_VIEJO here and T_OBSOLETO in KDTIK exist only in the old layout. A table still having
        // its column has not been rebuilt.
        Executa("CREATE TABLE KDTPV (V_NUM_CAP INTEGER NOT NULL PRIMARY KEY, V_MESA INTEGER, V_NOMBRE VARCHAR(30), V_VIEJO VARCHAR(5))");
        Executa("CREATE TABLE KDTPL (V_NUM_CAP INTEGER NOT NULL, V_LINEA INTEGER NOT NULL, V_DESCRIP VARCHAR(30), "
                "V_CANTIDAD NUMERIC(11,3), PRIMARY KEY (V_NUM_CAP, V_LINEA))");
        Executa("CREATE TABLE KDTIK (T_NUMERO INTEGER NOT NULL, T_LINEA INTEGER NOT NULL, T_FECHA DATE, T_DESCRIP VARCHAR(20), "
                "T_CANTIDAD NUMERIC(11,3), T_P_UNIT NUMERIC(12,4), T_OBSOLETO CHAR(3), PRIMARY KEY (T_NUMERO, T_LINEA))");
        Executa("CREATE TABLE KDCAJ (J_NUMERO INTEGER NOT NULL, J_LINEA INTEGER NOT NULL, J_FECHA DATE, J_IMPORTE NUMERIC(12,2), "
                "J_DESCRIP VARCHAR(30), PRIMARY KEY (J_NUMERO, J_LINEA))");
        Executa("CREATE TABLE KDANX (X_ID INTEGER NOT NULL PRIMARY KEY, X_FECHA DATE)");
        // KDFRE is not dropped above, so a second call on the same company needs an upgrade in
        // between that has removed it. The same goes for the generators below.
        Executa("CREATE TABLE KDFRE (R_ID INTEGER NOT NULL PRIMARY KEY)");
        if (EsFirebird())
            for (const char* g : {"KDTPV_V_NUM_CAP_GEN", "KDTPV_V_ID_GEN", "KDTPL_V_ID_GEN", "KDTIK_T_ID_GEN",
                                  "KDCAJ_J_ID_GEN", "KDFRE_R_ID_GEN"})
                Executa(QStringLiteral("CREATE GENERATOR ") + g);
        Executa("INSERT INTO KDTPV (V_NUM_CAP, V_MESA, V_NOMBRE, V_VIEJO) VALUES (1, 4, 'Mesa 4', 'x')");
        // The accented text here and in the tickets shows whether the rows keep their characters
        // when they are copied.
        Executa("INSERT INTO KDTPL (V_NUM_CAP, V_LINEA, V_DESCRIP, V_CANTIDAD) VALUES (1, 1, 'Café', 2)");
        Executa("INSERT INTO KDANX (X_ID, X_FECHA) VALUES (1, '2015-06-01')");
        // One transaction covers all the ticket and cash rows. A failed ASSERT leaves this
        // function before the commit, but it does not end the calling test, which goes on to its
        // next statement.
        dal::Transaction t(Empresa());
        // Tickets are numbered from 1 to nTik with one line each. Tests address numbers 3 and 7
        // and delete those above 30, so they need an nTik large enough for that.
        for (int i = 1; i <= nTik; ++i)
            ASSERT_TRUE(Empresa().ExecSQL("INSERT INTO KDTIK (T_NUMERO, T_LINEA, T_FECHA, T_DESCRIP, T_CANTIDAD, T_P_UNIT) "
                                          "VALUES (:n, 1, '2015-05-01', 'Caña', 1.5, 2.25)",
                                          {{"n", i}}, &t))
                << Empresa().LastError().message.toStdString();
        for (int i = 1; i <= nCaj; ++i)
            ASSERT_TRUE(Empresa().ExecSQL("INSERT INTO KDCAJ (J_NUMERO, J_LINEA, J_FECHA, J_IMPORTE, J_DESCRIP) "
                                          "VALUES (:n, 1, '2015-05-01', 12.5, 'Cobro')",
                                          {{"n", i}}, &t));
        ASSERT_TRUE(t.Commit());
    }

    // RDB$GENERATORS is a Firebird system table, so this may be called only when EsFirebird() is
    // true. The names are the six created with the old layout.
    int Generadors()
    {
        return Valor("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME IN "
                     "('KDTPV_V_NUM_CAP_GEN','KDTPV_V_ID_GEN','KDTPL_V_ID_GEN','KDTIK_T_ID_GEN','KDCAJ_J_ID_GEN','KDFRE_R_ID_GEN')")
            .toInt();
    }
};

TEST_P(ActualitzaVersio, BringsOldCompaniesToStep007WithTheirRows)
{
    struct Cas {
        const char* inicial;
        const char* final;
        const char* factTic;
    };
    // The step restarts at 000 when the version part rises, so 14.B005 also gets step 001.
    const Cas casos[] = {{"14.B005", "16.A007", "C"}, {"16.A", "16.A007", "G"}, {"15.A3", "16.A007", "G"}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.inicial);
        Executa("DELETE FROM KDINI");
        PosaVersio(c.inicial);
        ConstrueixDisposicioAntiga(40, 25);
        QString error;
        EXPECT_EQ(ActualitzaVersioDadesKD(Empresa(), false, &error), tZ72Transf_OkTransformades) << error.toStdString();
        EXPECT_EQ(Versio(), QString::fromLatin1(c.final));
        EXPECT_EQ(Valor("SELECT I_FACT_TIC FROM KDINI").toString().trimmed(), QString::fromLatin1(c.factTic));
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTIK").toInt(), 40);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCAJ").toInt(), 25);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV").toInt(), 1);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL").toInt(), 1);
        EXPECT_EQ(Valor("SELECT T_DESCRIP FROM KDTIK WHERE T_NUMERO=7").toString().trimmed(), "Caña");
        EXPECT_EQ(Valor("SELECT V_NOMBRE FROM KDTPV WHERE V_NUM_CAP=1").toString().trimmed(), "Mesa 4");
        // The new layout: columns the old one lacked, the obsolete ones gone.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD IS NOT NULL").toInt(), 40);
        // KDTIK_ANT holds the rows aside during the rebuild, and a completed upgrade must not
        // leave it behind.
        EXPECT_FALSE(ExisteixTaula("KDTIK_ANT"));
        EXPECT_TRUE(TipusColumna("KDTIK", "T_OBSOLETO").isEmpty());
        EXPECT_FALSE(ExisteixTaula("KDFRE"));
        // The column was created as DATE. The type that holds a time as well is called TIMESTAMP
        // in Firebird and DATETIME in the other engines.
        EXPECT_TRUE(TipusColumna("KDANX", "X_FECHA").contains(EsFirebird() ? "TIMESTAMP" : "DATETIME"))
            << TipusColumna("KDANX", "X_FECHA").toStdString();
        EXPECT_GE(Valor("SELECT COUNT(*) FROM KDANX").toInt(), 1);
        if (EsFirebird()) {
            EXPECT_EQ(Generadors(), 0);
        }
        // The waiter's code column holds a salted hash.
        EXPECT_TRUE(TipusColumna("KDVEN", "V_PSW_TPV").contains("120")) << TipusColumna("KDVEN", "V_PSW_TPV").toStdString();
    }
    // This runs after the loop, on the tables left by the last case. SHOW CREATE TABLE returns the
    // table name in its first column and the statement in the second, hence Value(1).
    if (EsMySQL()) {
        dal::Query q(Empresa(), "SHOW CREATE TABLE KDANX");
        ASSERT_TRUE(q.Open());
        EXPECT_TRUE(q.Value(1).toString().contains("`X_FECHA` datetime")) << q.Value(1).toString().toStdString();
    }
}

// With no row in KDINI there is no version to start from, and the result is the same as for a
// version that is too old.
TEST_P(ActualitzaVersio, CurrentAndTooOldVersionsChangeNothing)
{
    // No settings row.
    EXPECT_EQ(ActualitzaVersioDadesKD(Empresa(), false), tZ72Transf_ErrorVerssioMassaAntiga);
    // A full upgrade drops KDFRE, so finding it after each call shows that the step that removes
    // it did not run.
    Executa("CREATE TABLE KDFRE (R_ID INTEGER NOT NULL PRIMARY KEY)");
    struct Cas {
        const char* versio;
        tZ72VerDades_ResultatTransformacio resultat;
    };
    // 16.A007 is the last step and 16.A00H is accepted as not older than it, so both succeed
    // without any change. 14.A009 is refused, and its version stays as it was.
    for (const Cas& c : {Cas{"16.A00H", tZ72Transf_OkTransformades}, Cas{"14.A009", tZ72Transf_ErrorVerssioMassaAntiga},
                         Cas{"16.A007", tZ72Transf_OkTransformades}}) {
        Executa("DELETE FROM KDINI");
        PosaVersio(c.versio);
        EXPECT_EQ(ActualitzaVersioDadesKD(Empresa(), false), c.resultat) << c.versio;
        EXPECT_EQ(Versio(), QString::fromLatin1(c.versio));
        EXPECT_EQ(Valor("SELECT I_FACT_TIC FROM KDINI").toString().trimmed(), "G");
        EXPECT_TRUE(ExisteixTaula("KDFRE")) << c.versio;
    }
}

TEST_P(ActualitzaVersio, AFailedStepStopsAndKeepsTheLastVersionAndTheRows)
{
    PosaVersio("16.A");
    ConstrueixDisposicioAntiga(10, 3);
    // Without the attachments table step 001 cannot run: nothing after it either.
    Executa("DROP TABLE KDANX");
    QString error;
    EXPECT_EQ(ActualitzaVersioDadesKD(Empresa(), false, &error), tZ72Transf_ErrorTransformacio);
    EXPECT_TRUE(error.contains("KDANX")) << error.toStdString();
    // The version advances only when a step has finished. Step 001 failed, so the company still
    // says 16.A and the next run starts with that step again.
    EXPECT_EQ(Versio(), "16.A");
    EXPECT_TRUE(ExisteixTaula("KDFRE"));
    EXPECT_FALSE(TipusColumna("KDTIK", "T_OBSOLETO").isEmpty());

    // A ticket row the new layout cannot hold: the table keeps its old layout and every row.
    Executa("CREATE TABLE KDANX (X_ID INTEGER NOT NULL PRIMARY KEY, X_FECHA DATE)");
    // The added column holds 40 characters and the text has 39, so the old table accepts it and
    // the failure comes only when the row is copied into the new layout. One such row among ten is
    // enough to stop the rebuild.
    Executa("ALTER TABLE KDTIK ADD T_CODIGO VARCHAR(40)");
    Executa("UPDATE KDTIK SET T_CODIGO='UN CODIGO DEMASIADO LARGO PARA LA TABLA' WHERE T_NUMERO=3");
    EXPECT_EQ(ActualitzaVersioDadesKD(Empresa(), false, &error), tZ72Transf_ErrorTransformacio);
    EXPECT_TRUE(error.contains("KDTIK")) << error.toStdString();
    // Step 001 could run this time and was recorded, while the step that rebuilds the tables was
    // not.
    EXPECT_EQ(Versio(), "16.A001");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTIK").toInt(), 10);
    EXPECT_FALSE(TipusColumna("KDTIK", "T_OBSOLETO").isEmpty());
    EXPECT_FALSE(ExisteixTaula("KDTIK_ANT"));
    // The tables before it were rebuilt and stay so; the next run resumes.
    EXPECT_TRUE(TipusColumna("KDTPV", "V_VIEJO").isEmpty());
    // With the long text gone the row fits. The run resumes from 16.A001 and meets KDTPV already
    // in its new layout, where its single row must survive.
    Executa("UPDATE KDTIK SET T_CODIGO=NULL");
    EXPECT_EQ(ActualitzaVersioDadesKD(Empresa(), false, &error), tZ72Transf_OkTransformades) << error.toStdString();
    EXPECT_EQ(Versio(), "16.A007");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTIK").toInt(), 10);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV").toInt(), 1);
}

// A run killed part-way through the ticket table's rebuild leaves the rows in KDTIK_ANT and the
// table itself in some state; the next run of the step carries them into the new layout. Each
// case stops the rebuild's own steps where a kill would, then runs the upgrade again.
TEST_P(ActualitzaVersio, ARebuildKilledPartWayTakesTheRowsFromTheCopyAside)
{
    // The values follow the order of the rebuild: copy the rows aside, drop the table, make it
    // again. The last two are the old layout made again after a failure, and a table that has lost
    // rows the copy still has.
    enum class Tall { DespresDeCopiar, DespresDEsborrar, TaulaNovaBuida, TaulaAntigaBuida, TaulaAmbMenysFiles };
    struct Cas {
        const char* nom;
        Tall tall;
        bool correcte;  // the upgrade completes; otherwise it stops with both tables kept
    };
    const Cas casos[] = {
        {"rows aside, table not yet dropped", Tall::DespresDeCopiar, true},
        {"table dropped, none made yet", Tall::DespresDEsborrar, true},
        {"new table made, no row in it", Tall::TaulaNovaBuida, true},
        {"old layout made again on a failure, no row in it", Tall::TaulaAntigaBuida, true},
        {"table with fewer rows than the copy aside", Tall::TaulaAmbMenysFiles, false},
    };
    tZ72DefTaules taules;
    tKDPosicionsTaulesTPV posicions;
    DefineixTaulesTPVKD(taules, posicions);
    // The index comes from posicions, since the position of a table in the list is not fixed. The
    // reference points into taules, which must stay unchanged while it is in use.
    const tZ72DefTaula& kdtik = taules.at(size_t(posicions.KDTIK));
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa("DELETE FROM KDINI");
        // Starting at 16.A001 makes the rebuild of the point-of-sale tables the first work of the
        // run, as after a kill in that step.
        PosaVersio("16.A001");
        // A pass normally finds no such table, so the drop is allowed to fail.
        Intenta("DROP TABLE KDTIK_ANT");
        ConstrueixDisposicioAntiga(40, 5);
        // The columns are read while the old KDTIK still exists. They serve to create the copy
        // and, in one case, to make the old layout again after the drop.
        QList<dal::FieldInfo> antigues;
        ASSERT_TRUE(ColumnesTaula(Empresa(), "KDTIK", antigues));
        QStringList camps;
        for (const dal::FieldInfo& f : antigues)
            camps << f.name;
        QString error;
        ASSERT_TRUE(CreaTaulaAmbColumnes(Empresa(), "KDTIK_ANT", antigues, error)) << error.toStdString();
        ASSERT_TRUE(CopiaFilesTaula(Empresa(), "KDTIK", "KDTIK_ANT", camps, 40, error)) << error.toStdString();
        // This leaves 30 rows in the table against 40 in the copy. Neither can simply replace the
        // other, so the upgrade is expected to stop and touch neither. DespresDeCopiar needs no
        // further change, since both tables are then complete.
        if (c.tall == Tall::TaulaAmbMenysFiles) {
            Executa("DELETE FROM KDTIK WHERE T_NUMERO > 30");
        } else if (c.tall != Tall::DespresDeCopiar) {
            Executa("DROP TABLE KDTIK");
            // Dropping a Firebird table does not drop the generator used for its numbers, so it is
            // removed separately. It may already be missing.
            if (EsFirebird())
                Intenta("DROP GENERATOR KDTIK_T_ID_GEN");
            if (c.tall == Tall::TaulaNovaBuida) {
                ASSERT_TRUE(context.CreaTaula(Empresa(), kdtik, te_edEstructura));
            }
            if (c.tall == Tall::TaulaAntigaBuida) {
                ASSERT_TRUE(CreaTaulaAmbColumnes(Empresa(), "KDTIK", antigues, error)) << error.toStdString();
            }
        }

        const auto resultat = ActualitzaVersioDadesKD(Empresa(), false, &error);
        if (!c.correcte) {
            EXPECT_EQ(resultat, tZ72Transf_ErrorTransformacio);
            EXPECT_TRUE(error.contains("KDTIK_ANT")) << error.toStdString();
            EXPECT_EQ(Versio(), "16.A001");
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTIK_ANT").toInt(), 40);
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTIK").toInt(), 30);
            // The checks below describe a completed upgrade, which this case must not reach.
            continue;
        }
        ASSERT_EQ(resultat, tZ72Transf_OkTransformades) << error.toStdString();
        EXPECT_EQ(Versio(), "16.A007");
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTIK").toInt(), 40);
        EXPECT_EQ(Valor("SELECT T_DESCRIP FROM KDTIK WHERE T_NUMERO=7").toString().trimmed(), "Caña");
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD IS NOT NULL").toInt(), 40);
        EXPECT_TRUE(TipusColumna("KDTIK", "T_OBSOLETO").isEmpty());
        EXPECT_FALSE(ExisteixTaula("KDTIK_ANT"));
        // The cash table is rebuilt as well, so its rows show that the run went on past the
        // recovered ticket table.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCAJ").toInt(), 5);
    }
}

// The upgraded metadata as Firebird's own tool extracts it (embedded database only: the file is
// closed here and read by isql-fb).
class ActualitzaVersioIncrustat : public ActualitzaVersio {};
TEST_P(ActualitzaVersioIncrustat, MetadataAfterTheUpgradeAsIsqlExtractsIt)
{
    PosaVersio("16.A");
    ConstrueixDisposicioAntiga(5, 5);
    QString error;
    ASSERT_EQ(ActualitzaVersioDadesKD(Empresa(), false, &error), tZ72Transf_OkTransformades) << error.toStdString();
    // The path is taken while the company is still open. After the close nothing may query it, and
    // every check reads the extracted text.
    const QString fitxer = Empresa().Param("Database");
    ASSERT_FALSE(fitxer.isEmpty());
    context.TancaBDEmpresa();
    QProcess isql;
    // The -x option writes the database's definition as SQL statements, without its rows.
    isql.start("isql-fb", {"-x", "-user", "SYSDBA", fitxer});
    ASSERT_TRUE(isql.waitForFinished(60000));
    const QString ddl = QString::fromUtf8(isql.readAllStandardOutput());
    ASSERT_TRUE(ddl.contains("CREATE TABLE KDTIK")) << isql.readAllStandardError().toStdString();
    const qsizetype kdanx = ddl.indexOf("CREATE TABLE KDANX");
    ASSERT_GE(kdanx, 0);
    // Looking at only 200 characters from the start of KDANX keeps an X_FECHA of a distant table
    // from satisfying the check.
    EXPECT_TRUE(ddl.mid(kdanx, 200).contains("X_FECHA TIMESTAMP")) << ddl.mid(kdanx, 200).toStdString();
    EXPECT_TRUE(ddl.contains("T_ACUMULAD"));
    EXPECT_FALSE(ddl.contains("T_OBSOLETO"));
    EXPECT_FALSE(ddl.contains("CREATE TABLE KDFRE"));
    EXPECT_FALSE(ddl.contains("KDTIK_ANT"));
    EXPECT_FALSE(ddl.contains("KDTIK_T_ID_GEN"));
}

TEST(TaulesTPV, DefinitionsInOrderWithoutForeignKeys)
{
    // The list starts with two entries, so the four tables are appended at 2 to 5 and the size
    // becomes 6. The positions returned are indexes into the whole list, not into the part that
    // was added.
    tZ72DefTaules taules(2);
    tKDPosicionsTaulesTPV p;
    DefineixTaulesTPVKD(taules, p);
    ASSERT_EQ(taules.size(), 6u);
    EXPECT_EQ(p.KDTPV, 2);
    EXPECT_EQ(p.KDCAJ, 5);
    EXPECT_EQ(taules[size_t(p.KDTPV)].Nom, "KDTPV");
    EXPECT_EQ(taules[size_t(p.KDTPL)].Nom, "KDTPL");
    EXPECT_EQ(taules[size_t(p.KDTIK)].Nom, "KDTIK");
    EXPECT_EQ(taules[size_t(p.KDCAJ)].Nom, "KDCAJ");
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(taules[size_t(i)].ForeignKeys.isEmpty());
}

}  // namespace

EMPRESA_PROVA_MOTORS(ActualitzaVersio);
// The test opens the database by its file path with a separate tool, so it is tied to the embedded
// engine.
EMPRESA_PROVA_NOMES(ActualitzaVersioIncrustat, empresaprova::Motor::FirebirdIncrustat);
