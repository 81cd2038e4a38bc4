// The processes pass of a company database (foreign keys, indexes, procedures, triggers): it runs
// through the script splitter, it can run again over an existing company without failing or
// doubling a trigger, it adds the secondary indexes, and the previous-year procedures read the
// company's database of the year before.
#include "EmpresaProva.h"
#include "Z72.Core.FirebirdDDL.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QDate>

using empresaprova::EmpresaProva;

namespace {

const tZ72DefTaula* Taula(const tZ72DefTaules& taules, const QString& nom)
{
    for (const tZ72DefTaula& t : taules)
        if (t.Nom == nom)
            return &t;
    return nullptr;
}

// "OBJECT" of each "CREATE OR ALTER PROCEDURE|TRIGGER OBJECT" statement of a script, in order.
QStringList ObjectesDelScript(const QString& script)
{
    QStringList objectes;
    for (const dal::ScriptStatement& s : dal::SplitScript(script)) {
        const QStringList paraules = s.text.simplified().split(u' ');
        if (paraules.size() > 4 && paraules.mid(0, 3).join(u' ') == QLatin1String("CREATE OR ALTER"))
            objectes << paraules.at(3) + u' ' + paraules.at(4);
    }
    return objectes;
}

}  // namespace

class ProcessosEmpresa : public EmpresaProva {
protected:
    // The processes pass of every company table again, as a data upgrade runs it.
    void SegonaPassada()
    {
        int taules = 0;
        for (const tZ72DefTaula& t : context.Taules) {
            if (t.TipusBaseDades != tZ72BD_Empresa || !t.Nom.startsWith(QLatin1String("KD")))
                continue;
            ++taules;
            EXPECT_TRUE(context.CreaTaula(Empresa(), t, te_edProcessos))
                << t.Nom.toStdString() << ": " << Empresa().LastError().message.toStdString();
        }
        EXPECT_EQ(taules, 40);
    }

    // Firebird catalogue: the names of one kind of object of a table, sorted.
    QStringList Noms(const QString& sql, const QString& taula)
    {
        QStringList noms;
        dal::Query q(Empresa(), sql);
        q.SetParam(QStringLiteral("T"), taula);
        if (!q.Open()) {
            ADD_FAILURE() << q.LastError().message.toStdString();
            return noms;
        }
        for (; !q.Eof(); q.Next())
            noms << q.Value(0).toString().trimmed();
        q.Close();
        Empresa().Commit();
        noms.sort();
        return noms;
    }

    QStringList Indexs(const QString& taula)
    {
        return Noms(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$RELATION_NAME=:T "
                                   "AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$'"),
                    taula);
    }

    QStringList Triggers(const QString& taula)
    {
        return Noms(QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME=:T "
                                   "AND COALESCE(RDB$SYSTEM_FLAG,0)=0"),
                    taula);
    }

    // A decimal column's value as text without trailing zeros ("6", "150.25").
    QString Import(const QString& sql) { return MonedaATextAmbPunt(Valor(sql).value<Money>()); }

    int Files(const QString& sql)
    {
        dal::Query q(Empresa(), sql);
        if (!q.Open()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.LastError().message.toStdString();
            return -1;
        }
        int n = 0;
        for (; !q.Eof(); q.Next())
            ++n;
        q.Close();
        Empresa().Commit();
        return n;
    }
};

// The Firebird scripts, and the procedures only Firebird has.
class ProcessosEmpresaFirebird : public ProcessosEmpresa {};

// The objects are written per carrying table in the order the dictionary creates the tables, each
// in a terminator block the splitter understands.
TEST_P(ProcessosEmpresaFirebird, ScriptsSplitIntoTheObjectsOfEachCarryingTable)
{
    const struct {
        const char* taula;
        QStringList objectes;
    } casos[] = {
        {"KDLIN", {"PROCEDURE KDLINANT"}},
        {"KDFAC", {"PROCEDURE KDFACANT", "PROCEDURE MODIFKDFAC", "TRIGGER KDFAC_DELETE_UPDATE", "TRIGGER KDFAC_UPDATE_INSERT"}},
        {"KDSMA", {"PROCEDURE MODIFKDLIN", "PROCEDURE MODIFPCP"}},
        {"KDMOV", {"TRIGGER KDLIN_DELETE_UPDATE", "TRIGGER KDLIN_UPDATE_INSERT", "TRIGGER DELETE_UPDATE",
                   "TRIGGER SUM_INSERT_UPDATE"}},
        {"KDTIK", {"TRIGGER KDTIK_DELETE_UPDATE", "TRIGGER KDTIK_INSERT_UPDATE"}},
        {"KDART", {}},
    };
    for (const auto& cas : casos) {
        const tZ72DefTaula* taula = Taula(context.Taules, QString::fromLatin1(cas.taula));
        ASSERT_NE(taula, nullptr) << cas.taula;
        const QString script = DonaDDLCrearTaulaFireBird(*taula, te_edProcessos);
        EXPECT_EQ(ObjectesDelScript(script), cas.objectes) << cas.taula;
        // Every statement is whole: a PSQL body ends with END, nothing is left with a terminator.
        for (const dal::ScriptStatement& s : dal::SplitScript(script)) {
            EXPECT_FALSE(s.text.endsWith(u'^') || s.text.endsWith(u';')) << s.text.toStdString();
            if (s.text.startsWith(QLatin1String("CREATE OR ALTER")) || s.text.startsWith(QLatin1String("EXECUTE BLOCK"))) {
                EXPECT_TRUE(s.text.endsWith(QLatin1String("END"))) << s.text.toStdString();
            }
        }
    }
    // The objects' texts are all the company tables carry beyond keys and indexes.
    const tZ72DefTaula* kdsma = Taula(context.Taules, QStringLiteral("KDSMA"));
    ASSERT_NE(kdsma, nullptr);
    EXPECT_TRUE(DonaDDLCrearTaulaFireBird(*kdsma, te_edProcessos).endsWith(DonaDDLProcessosEmpresaFireBird(QStringLiteral("KDSMA"))));
    EXPECT_EQ(DonaDDLProcessosEmpresaFireBird(QStringLiteral("kdsma")), QString());
    // A table of another dictionary that only shares the name carries none of them.
    tZ72DefTaula altra;
    altra.Nom = QStringLiteral("KDMOV");
    altra.DefCamps.Add(QStringLiteral("O_ID"), tNumeric, tcPrimaryKeyGenerator, 9, 0, d_No);
    altra.DefCamps.Add(QStringLiteral("O_USUARIO"), tCaracter, tcNormal, 10, 0, d_No);
    EXPECT_FALSE(PortaProcessosEmpresaFireBird(altra));
    EXPECT_TRUE(ObjectesDelScript(DonaDDLCrearTaulaFireBird(altra, te_edProcessos)).isEmpty());
    EXPECT_FALSE(DonaDDLCrearTaulaFireBird(altra, te_edProcessos).contains(QStringLiteral("IDX_KDMOV_USUARIO")));
}

// A second processes pass over the created company succeeds, adds nothing twice, and the stock
// still moves once per line.
TEST_P(ProcessosEmpresa, ProcessesPassRunsAgainOverAnExistingCompany)
{
    SegonaPassada();
    SegonaPassada();
    Executa(QStringLiteral("UPDATE KDINI SET I_EJERCIC=2026"));
    Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_EXISTEN) VALUES ('A1',10)"));
    Executa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,L_ST_STOCK) "
                           "VALUES ('C2','A',1,1,'A1',:F,4,1)"),
            {{QStringLiteral("F"), QDate(2026, 5, 2)}});
    EXPECT_EQ(Import(QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A1'")), "6");
    EXPECT_EQ(Import(QStringLiteral("SELECT A_SAL_M05 FROM KDART WHERE A_CODIGO='A1'")), "4");
    Executa(QStringLiteral("DELETE FROM KDLIN"));
    EXPECT_EQ(Import(QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A1'")), "10");

    if (!EsFirebird())
        return;
    EXPECT_EQ(Triggers(QStringLiteral("KDLIN")), (QStringList{"KDLIN_DELETE_UPDATE", "KDLIN_UPDATE_INSERT"}));
    EXPECT_EQ(Triggers(QStringLiteral("KDMOV")), (QStringList{"DELETE_UPDATE", "SUM_INSERT_UPDATE"}));
    EXPECT_EQ(Noms(QStringLiteral("SELECT RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME=:T "
                                  "AND RDB$CONSTRAINT_TYPE='FOREIGN KEY'"),
                   QStringLiteral("KDLIN"))
                  .size(),
              6);
}

// A party's lines are read newest first along an index of their own: on Firebird a descending one
// (an ascending one of an older company is made again descending, a missing one made again), on
// MariaDB one with the date descending and the page's further order after it (an index of that
// name laid out otherwise, as an older company's, is made again in place: the party's foreign key
// takes it as its own, so it is never missing).
TEST_P(ProcessosEmpresa, APartysLinesAreIndexedNewestFirst)
{
    struct Cas {
        const char* index;
        const char* tercer;
        const char* segmentsMySQL;  // column and direction of each segment
        bool ascendentFirebird;     // an older company had it ascending on Firebird
    };
    const Cas casos[] = {
        {"IDX_KDLIN_CLI_FECH", "L_NUM_CLI", "L_NUM_CLI A,L_FECH_DOC D,L_CANAL A,L_SERIE A,L_NUM_DOC A,L_LINEA A,L_DESCRIP A", false},
        {"IDX_KDLIN_PCL_FECH", "L_NUM_PCL", "L_NUM_PCL A,L_FECH_DOC D,L_NUM_DOC A,L_LINEA A,L_CANAL A,L_SERIE A,L_DESCRIP A", true},
        {"IDX_KDLIN_PRO_FECH", "L_NUM_PRO", "L_NUM_PRO A,L_FECH_DOC D,L_CANAL A,L_SERIE A,L_NUM_DOC A,L_LINEA A,L_DESCRIP A", false},
    };
    const auto disposicio = [this](const QString& index) {
        if (EsFirebird()) {
            const QVariant tipus = Valor(QStringLiteral("SELECT COALESCE(RDB$INDEX_TYPE, 0) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :I"),
                                         {{QStringLiteral("I"), index}});
            QStringList camps = Noms(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = :T"), index);
            return tipus.isNull() ? QString() : (tipus.toInt() == 1 ? QStringLiteral("DESC ") : QStringLiteral("ASC ")) + camps.join(u',');
        }
        return Valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ' ', COLLATION) ORDER BY SEQ_IN_INDEX) FROM "
                                    "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND UPPER(TABLE_NAME) = 'KDLIN' "
                                    "AND INDEX_NAME = :I"),
                     {{QStringLiteral("I"), index}})
            .toString();
    };
    const auto esperat = [this](const Cas& c) {
        return EsFirebird() ? QStringLiteral("DESC L_FECH_DOC,") + QLatin1String(c.tercer) : QLatin1String(c.segmentsMySQL);
    };
    // As the company is made; then laid out as an older company's, and through one pass again.
    for (const Cas& c : casos) {
        const QString index = QLatin1String(c.index);
        const QString tercer = QLatin1String(c.tercer);
        EXPECT_EQ(disposicio(index), esperat(c)) << c.index;
        if (EsFirebird() && !c.ascendentFirebird)
            continue;
        Executa(EsFirebird() ? QStringLiteral("DROP INDEX ") + index
                             : QStringLiteral("ALTER TABLE KDLIN DROP INDEX ") + index + QStringLiteral(", ADD INDEX ") + index
                                   + QStringLiteral(" (") + tercer + QStringLiteral(", L_FECH_DOC)"));
        if (EsFirebird())
            Executa(QStringLiteral("CREATE INDEX ") + index + QStringLiteral(" ON KDLIN (") + tercer + QStringLiteral(", L_FECH_DOC)"));
        EXPECT_NE(disposicio(index), esperat(c)) << c.index;
    }
    SegonaPassada();
    for (const Cas& c : casos)
        EXPECT_EQ(disposicio(QLatin1String(c.index)), esperat(c)) << c.index << ", an older company's";
    if (!EsFirebird())
        return;
    // Missing, and made again.
    for (const Cas& c : casos) {
        Executa(QStringLiteral("DROP INDEX ") + QLatin1String(c.index));
        EXPECT_TRUE(disposicio(QLatin1String(c.index)).isEmpty()) << c.index;
    }
    SegonaPassada();
    for (const Cas& c : casos)
        EXPECT_EQ(disposicio(QLatin1String(c.index)), esperat(c)) << c.index << ", made again";
    // Made on the empty table the lines' indexes keep a nil selectivity as lines come (the
    // optimizer would take any of them for the most selective); the next pass measures them all.
    const auto sense = [this]() {
        return Noms(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$RELATION_NAME = :T "
                                   "AND COALESCE(RDB$STATISTICS, 0) = 0"),
                    QStringLiteral("KDLIN"));
    };
    for (int i = 1; i <= 2; ++i)
        Executa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC) VALUES ('C0','A',%1,1,:F)").arg(i),
                {{QStringLiteral("F"), QDate(2026, 5, i)}});
    for (const Cas& c : casos)
        EXPECT_TRUE(sense().contains(QLatin1String(c.index))) << c.index;
    SegonaPassada();
    EXPECT_EQ(sense(), QStringList()) << "measured by the pass";
}

// The secondary indexes are there after the creation, by the names the lookups know them by.
TEST_P(ProcessosEmpresa, SecondaryIndexesServeTheFrequentLookups)
{
    // A customer's movements newest first: its own index, made again by the processes pass on a
    // company that lacks it (MariaDB lets the customer's foreign key use it, so it stays there).
    auto indexsLinies = [this]() {
        return EsFirebird() ? Indexs(QStringLiteral("KDLIN"))
                            : Noms(QStringLiteral("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS "
                                                  "WHERE TABLE_SCHEMA = DATABASE() AND UPPER(TABLE_NAME) = :T"),
                                   QStringLiteral("KDLIN"));
    };
    EXPECT_TRUE(indexsLinies().contains(QStringLiteral("IDX_KDLIN_CLI_FECH")));
    // The last document of a channel (and, on Firebird, the last invoice of a series) through an
    // index of its own, made again on a company that lacks it.
    EXPECT_TRUE(indexsLinies().contains(QStringLiteral("IDX_KDLIN_CANAL_DOC")));
    // A pre-customer's lines newest first (its detail page) the same way.
    EXPECT_TRUE(indexsLinies().contains(QStringLiteral("IDX_KDLIN_PCL_FECH")));
    // An account's highest document number in a channel, made again on a company that lacks it.
    EXPECT_TRUE(indexsLinies().contains(QStringLiteral("IDX_KDLIN_CLI_ALB")));
    if (EsFirebird()) {
        EXPECT_TRUE(Indexs(QStringLiteral("KDFAC")).contains(QStringLiteral("IDX_KDFAC_SERIE_DESC")));
    }
    // On Firebird a new customer's number (the highest plus one) through a descending index.
    if (EsFirebird()) {
        EXPECT_TRUE(Indexs(QStringLiteral("KDCLI")).contains(QStringLiteral("IDX_KDCLI_NUMERO_DESC")));
    }
    if (EsFirebird()) {
        Executa(QStringLiteral("DROP INDEX IDX_KDLIN_CLI_FECH"));
        EXPECT_FALSE(indexsLinies().contains(QStringLiteral("IDX_KDLIN_CLI_FECH")));
        Executa(QStringLiteral("DROP INDEX IDX_KDCLI_NUMERO_DESC"));
    }
    Executa(EsFirebird() ? QStringLiteral("DROP INDEX IDX_KDLIN_CANAL_DOC")
                         : QStringLiteral("DROP INDEX IDX_KDLIN_CANAL_DOC ON KDLIN"));
    EXPECT_FALSE(indexsLinies().contains(QStringLiteral("IDX_KDLIN_CANAL_DOC")));
    Executa(EsFirebird() ? QStringLiteral("DROP INDEX IDX_KDLIN_CLI_ALB")
                         : QStringLiteral("DROP INDEX IDX_KDLIN_CLI_ALB ON KDLIN"));
    EXPECT_FALSE(indexsLinies().contains(QStringLiteral("IDX_KDLIN_CLI_ALB")));
    // (MariaDB lets the pre-customer's foreign key use it, so it stays there.)
    if (EsFirebird()) {
        Executa(QStringLiteral("DROP INDEX IDX_KDLIN_PCL_FECH"));
        EXPECT_FALSE(indexsLinies().contains(QStringLiteral("IDX_KDLIN_PCL_FECH")));
    }
    SegonaPassada();
    EXPECT_TRUE(indexsLinies().contains(QStringLiteral("IDX_KDLIN_PCL_FECH")));
    EXPECT_TRUE(indexsLinies().contains(QStringLiteral("IDX_KDLIN_CLI_FECH")));
    EXPECT_TRUE(indexsLinies().contains(QStringLiteral("IDX_KDLIN_CANAL_DOC")));
    EXPECT_TRUE(indexsLinies().contains(QStringLiteral("IDX_KDLIN_CLI_ALB")));
    if (EsFirebird()) {
        EXPECT_TRUE(Indexs(QStringLiteral("KDCLI")).contains(QStringLiteral("IDX_KDCLI_NUMERO_DESC")));
    }

    // The payments window's remittances page: unpaid supplier receipts by remittance code and due
    // date, then the grid's key, read along one index; made again where it is missing.
    const QStringList segmentsRemeses{"R_REM_BCO", "R_VEN_REC", "R_SERIE",   "R_NUM_FAC",
                                      "R_LINEA",   "R_FECH_FAC", "R_NUM_PRO"};
    auto segments = [this](const QString& index, const QString& taula = QStringLiteral("KDREC")) {
        QStringList camps;
        dal::Query q(Empresa(), EsFirebird() ? QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS "
                                                               "WHERE RDB$INDEX_NAME=:I ORDER BY RDB$FIELD_POSITION")
                                             : QStringLiteral("SELECT COLUMN_NAME FROM information_schema.STATISTICS "
                                                               "WHERE TABLE_SCHEMA = DATABASE() AND UPPER(TABLE_NAME) = "
                                                               ":T AND INDEX_NAME = :I ORDER BY SEQ_IN_INDEX"));
        q.SetParam(QStringLiteral("I"), index);
        if (!EsFirebird())
            q.SetParam(QStringLiteral("T"), taula);
        if (!q.Open()) {
            ADD_FAILURE() << q.LastError().message.toStdString();
            return camps;
        }
        for (; !q.Eof(); q.Next())
            camps << q.Value(0).toString().trimmed().toUpper();
        q.Close();
        Empresa().Commit();
        return camps;
    };
    EXPECT_EQ(segments(QStringLiteral("IDX_KDREC_REM_VEN")), segmentsRemeses);
    Executa(EsFirebird() ? QStringLiteral("DROP INDEX IDX_KDREC_REM_VEN")
                         : QStringLiteral("DROP INDEX IDX_KDREC_REM_VEN ON KDREC"));
    EXPECT_TRUE(segments(QStringLiteral("IDX_KDREC_REM_VEN")).isEmpty());
    SegonaPassada();
    EXPECT_EQ(segments(QStringLiteral("IDX_KDREC_REM_VEN")), segmentsRemeses);
    // A supplier's receipts by due date, for the sums of the transfer file.
    const QStringList segmentsProveidor{QStringLiteral("R_NUM_PRO"), QStringLiteral("R_VEN_REC")};
    EXPECT_EQ(segments(QStringLiteral("IDX_KDREC_PRO_VEN")), segmentsProveidor);
    // On MySQL the supplier's foreign key takes the index as its own, and it cannot be dropped.
    if (EsFirebird()) {
        Executa(QStringLiteral("DROP INDEX IDX_KDREC_PRO_VEN"));
        SegonaPassada();
        EXPECT_EQ(segments(QStringLiteral("IDX_KDREC_PRO_VEN")), segmentsProveidor);
    }
    // The sums of the transfer file pass over the paid receipts in an index that holds the amounts
    // (on MySQL they are read from it alone); made again where missing.
    {
        const QStringList segmentsImports{QStringLiteral("R_NUM_PRO"), QStringLiteral("R_VEN_REC"), QStringLiteral("R_IMP_PAG"),
                                          QStringLiteral("R_IMP_REC")};
        EXPECT_EQ(segments(QStringLiteral("IDX_KDREC_PRO_VEN_IMP")), segmentsImports);
        Executa(EsFirebird() ? QStringLiteral("DROP INDEX IDX_KDREC_PRO_VEN_IMP")
                             : QStringLiteral("DROP INDEX IDX_KDREC_PRO_VEN_IMP ON KDREC"));
        EXPECT_TRUE(segments(QStringLiteral("IDX_KDREC_PRO_VEN_IMP")).isEmpty());
        SegonaPassada();
        EXPECT_EQ(segments(QStringLiteral("IDX_KDREC_PRO_VEN_IMP")), segmentsImports);
    }
    // The agenda's tasks of a user still running into a period, by user and end; made again where
    // missing.
    const QStringList segmentsFinal{QStringLiteral("X_USUARIO"), QStringLiteral("X_FECHA_F"), QStringLiteral("X_FECHA_I")};
    EXPECT_EQ(segments(QStringLiteral("IDX_KDCRM_USUARIO_FFIN"), QStringLiteral("KDCRM")), segmentsFinal);
    Executa(EsFirebird() ? QStringLiteral("DROP INDEX IDX_KDCRM_USUARIO_FFIN")
                         : QStringLiteral("DROP INDEX IDX_KDCRM_USUARIO_FFIN ON KDCRM"));
    EXPECT_TRUE(segments(QStringLiteral("IDX_KDCRM_USUARIO_FFIN"), QStringLiteral("KDCRM")).isEmpty());
    SegonaPassada();
    EXPECT_EQ(segments(QStringLiteral("IDX_KDCRM_USUARIO_FFIN"), QStringLiteral("KDCRM")), segmentsFinal);

    // The typed search by description or name: on Firebird over the upper-cased column, on MySQL
    // over the bare column (its collation ignores case).
    const struct {
        const char* taula;
        const char* firebird;
        const char* mysql;
    } cerques[] = {
        {"KDART", "IDX_KDART_DESCRIP_UP", "IDX_KDART_DESCRIP"},
        {"KDCLI", "IDX_KDCLI_EMPRESA_UP", "IDX_KDCLI_EMPRESA"},
        {"KDPRO", "IDX_KDPRO_EMPRESA_UP", "IDX_KDPRO_EMPRESA"},
    };
    for (const auto& c : cerques) {
        const QStringList noms = EsFirebird()
            ? Indexs(QLatin1String(c.taula))
            : Noms(QStringLiteral("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS "
                                  "WHERE TABLE_SCHEMA = DATABASE() AND UPPER(TABLE_NAME) = :T"),
                   QLatin1String(c.taula));
        EXPECT_TRUE(noms.contains(QLatin1String(EsFirebird() ? c.firebird : c.mysql))) << c.taula;
    }
    if (!EsFirebird()) {
        // The promotions of a department are read through their own index on MariaDB too.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() "
                                       "AND TABLE_NAME='KDPRM' AND INDEX_NAME='IDX_KDPRM_COD_DEP'"))
                      .toInt(),
                  1);
        return;
    }
    const QStringList kdlin = Indexs(QStringLiteral("KDLIN"));
    for (const char* nom : {"KDLIN_IDX2", "IDX_KDLIN_FECH_DOC", "IDX_KDLIN_NUM_ALB"})
        EXPECT_TRUE(kdlin.contains(QLatin1String(nom))) << nom;
    EXPECT_TRUE(Indexs(QStringLiteral("KDFAC")).contains(QStringLiteral("IDX_KDFAC_FECH_FAC")));
    EXPECT_TRUE(Indexs(QStringLiteral("KDMOV")).contains(QStringLiteral("IDX_KDMOV_USUARIO")));
    EXPECT_TRUE(Indexs(QStringLiteral("KDTIK")).contains(QStringLiteral("IDX_KDTIK_FECHA")));
    const QStringList kdcaj = Indexs(QStringLiteral("KDCAJ"));
    EXPECT_TRUE(kdcaj.contains(QStringLiteral("IDX_KDCAJ_TERMINAL")));
    EXPECT_TRUE(kdcaj.contains(QStringLiteral("IDX_KDCAJ_FECHA")));
    EXPECT_TRUE(kdcaj.contains(QStringLiteral("KDCAJ_IDX2")));  // the next movement number
    EXPECT_TRUE(Indexs(QStringLiteral("KDPRM")).contains(QStringLiteral("IDX_KDPRM_COD_DEP")));
}

// KDLINANT and KDFACANT read the rows of the same company's database of the year before; without
// that database they give no rows, and a previous year that cannot be read is an error.
TEST_P(ProcessosEmpresaFirebird, PreviousYearProceduresReadTheDatabaseOfTheYearBefore)
{
    const QString any = QStringLiteral("2025");
    const QString empresa = QStringLiteral("0001");
    context.EsborraBDEmpresa(QStringLiteral("KD"), any, empresa);
    EXPECT_EQ(Files(QStringLiteral("SELECT * FROM KDLINANT")), 0);
    EXPECT_EQ(Files(QStringLiteral("SELECT * FROM KDFACANT")), 0);

    {
        dal::Connection anterior;
        ASSERT_TRUE(context.fCreaBDEmpresaSenseTaules(QStringLiteral("KD"), any, empresa, anterior))
            << anterior.LastError().message.toStdString();
        ASSERT_TRUE(anterior.Open());
        for (const char* nom : {"KDART", "KDLIN"})
            ASSERT_TRUE(context.CreaTaula(anterior, *Taula(context.Taules, QString::fromLatin1(nom)), te_edEstructura)) << nom;
        ASSERT_TRUE(anterior.ExecSQL(QStringLiteral("INSERT INTO KDART (A_CODIGO) VALUES ('A1')")));
        for (int linia : {1, 2})
            ASSERT_TRUE(anterior.ExecSQL(
                QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,L_ADIC2) "
                               "VALUES ('C2','B',7,:L,'A1',:F,:Q,'LOT')"),
                {{QStringLiteral("L"), linia}, {QStringLiteral("F"), QDate(2025, 6, linia)}, {QStringLiteral("Q"), 3 * linia}}))
                << anterior.LastError().message.toStdString();
        anterior.Commit();

        EXPECT_EQ(Files(QStringLiteral("SELECT * FROM KDLINANT")), 2);
        EXPECT_EQ(Import(QStringLiteral("SELECT SUM(L_CANTIDAD) FROM KDLINANT WHERE L_SERIE='B' AND L_ADIC2='LOT'")), "9");
        EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(L_FECH_DOC) FROM KDLINANT")).toDate(), QDate(2025, 6, 2));
        // A previous year without invoice headers is a failure, not an empty year.
        {
            dal::Query q(Empresa(), QStringLiteral("SELECT * FROM KDFACANT"));
            EXPECT_FALSE(q.Open());
        }
        Empresa().Rollback();

        ASSERT_TRUE(context.CreaTaula(anterior, *Taula(context.Taules, QStringLiteral("KDFAC")), te_edEstructura));
        ASSERT_TRUE(anterior.ExecSQL(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_B_IMPO1,F_STATUS) "
                                                    "VALUES ('C','A',12,150.25,2)")));
        anterior.Commit();
        EXPECT_EQ(Import(QStringLiteral("SELECT F_B_IMPO1 FROM KDFACANT WHERE F_NUM_FAC=12 AND F_STATUS=2")), "150.25");
        anterior.Close();
    }
    // The current year's own rows are not the previous year's.
    EXPECT_EQ(Files(QStringLiteral("SELECT * FROM KDLIN")), 0);
    context.TancaBDEmpresa();
    EXPECT_TRUE(context.EsborraBDEmpresa(QStringLiteral("KD"), any, empresa));
}

EMPRESA_PROVA_MOTORS(ProcessosEmpresa);
EMPRESA_PROVA_NOMES(ProcessosEmpresaFirebird, empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::FirebirdServidor);
