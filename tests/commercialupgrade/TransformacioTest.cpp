// The data upgrade from "16.A007" to "16.A00I" on companies made old here, on each engine: which
// steps a stored version runs, a step that fails half-way and completes on the next opening, the
// remote-terminal tables rebuilt with their rows, the discount repair in batches, the stock
// procedures installed by step 00A through the real triggers, and the repair of memos saved over
// a single-byte reading on MariaDB.
#include "EmpresaProva.h"
#include "KD.Tractaments.ActualitzaVersio.h"
#include "KD.Tractaments.TransformacioVer17.h"
#include "KD.Tractaments.TransformacioVer18.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>

using empresaprova::EmpresaProva;

namespace {

// An exact amount, already wrapped to be bound as a query parameter.
QVariant D(const char* text) { return QVariant::fromValue(TextAMonedaAmbPunt(QString::fromLatin1(text))); }

// Fixture that makes a company look old with FesAntiga, lets the upgrade run, and looks at the
// tables afterwards. The steps that start are noted in passos through a hook, so a test can tell a
// step that ran from one that was skipped.
class Transformacio : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        // The hook is static and holds this fixture's address, which is why TearDown has to clear
        // it.
        tKDTransforma::OnIniciPas = [this](const QString& codi) { passos << codi; };
    }
    void TearDown() override
    {
        // Both hooks are cleared before the base closes the company, so none can call into a
        // fixture that is being taken down.
        tKDTransforma::OnAbansSentencia = nullptr;
        tKDTransforma::OnIniciPas = nullptr;
        EmpresaProva::TearDown();
    }

    // Prepares a query that can return no rows, just to learn its columns. A missing table makes
    // the prepare fail and gives false too.
    bool TeColumna(const QString& taula, const QString& camp)
    {
        dal::Query q(Empresa(), "SELECT * FROM " + taula + " WHERE 1=0");
        return q.Prepare() && q.FieldIndex(camp) >= 0;
    }
    // Position of a column from 0 (-1 when absent).
    int Posicio(const QString& taula, const QString& camp)
    {
        dal::Query q(Empresa(), "SELECT * FROM " + taula + " WHERE 1=0");
        return q.Prepare() ? q.FieldIndex(camp) : -1;
    }
    bool ExisteixTaula(const QString& taula)
    {
        // Any failure to prepare is read as the table not being there.
        dal::Query q(Empresa(), "SELECT * FROM " + taula + " WHERE 1=0");
        return q.Prepare();
    }
    // Trimmed because a fixed-width column comes back padded with blanks.
    QString Versio() { return Valor("SELECT I_VERDAT FROM KDINI").toString().trimmed(); }

    // The company as a program of data version 16.A007 left it: the columns and the table that
    // steps 00B to 00H add are not there; remote terminals, customers and a work order with rows.
    void FesAntiga(const QString& versio)
    {
        // The version is written first and the structure is then taken back to match. Tests call
        // this again on a company that has already been upgraded, so every removal checks first
        // and every table is emptied before its rows go in.
        Executa("UPDATE KDINI SET I_VERDAT=:v, I_EJERCIC=2026", {{"v", versio}});
        // Columns are dropped one by one and only when present, since a second DROP would fail.
        for (const auto& [taula, camp] : {std::pair{"KDCLI", "C_IMPU_ESP"}, {"KDPCL", "C_IMPU_ESP"}, {"KDINI", "I_AZUCAR"},
                                          {"KDINI", "I_GEST_REG"}, {"KDINI", "I_CANONDIG"}, {"KDBLQ", "B_DATOS"},
                                          {"KDCVC", "V_PLT_ORD"}})
            if (TeColumna(taula, camp))
                Executa(QStringLiteral("ALTER TABLE %1 DROP %2").arg(QLatin1String(taula), QLatin1String(camp)));
        if (ExisteixTaula("KDREG"))
            Executa("DROP TABLE KDREG");
        Executa("DELETE FROM KDCLG");
        Executa("DELETE FROM KDCVC");
        Executa("INSERT INTO KDCVC (V_REGISTRO, V_NOMBRE, V_CLAVE) VALUES ('TERM01', 'Barra', 'x')");
        Executa("INSERT INTO KDCVC (V_REGISTRO, V_NOMBRE, V_CLAVE) VALUES ('TERM02', 'Terraza', 'y')");
        // L_ID is not given, so the database numbers the three rows itself; later checks depend on
        // those keys being carried over.
        for (int i = 1; i <= 3; ++i)
            Executa("INSERT INTO KDCLG (L_TIP_DAT, L_FECHA, L_HORA, L_TERMINAL, L_ERROR, L_MENSAJE, L_TIP_FIC, L_PARAMS) "
                    "VALUES ('C', '2026-01-02', '10:00:00', 'TERM01', 'N', :m, 'CLI', 'p')",
                    {{"m", i}});
        Executa("DELETE FROM KDCLI");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (1, 'Ana')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (2, 'Luis')");
        Executa("DELETE FROM KDOTR");
        // Work order 1 has an invoice number and work order 2 has none. Step 00H must tell them
        // apart, moving only the first from M to R.
        Executa("INSERT INTO KDOTR (T_NUMERO, T_ESTADO, T_AF_NUM) VALUES (1, 'M', 7)");
        Executa("INSERT INTO KDOTR (T_NUMERO, T_ESTADO) VALUES (2, 'M')");
    }

    QStringList passos;
};

TEST_P(Transformacio, TheStoredVersionDecidesWhichStepsRun)
{
    struct Cas {
        const char* versio;
        QStringList passos;
        const char* final;
    };
    // The full chain in order. The cases below expect the tail that follows the stored version.
    const QStringList tots = {"008", "009", "00A", "00B", "00C", "00D", "00E", "00F", "00G", "00H", "00I"};
    const Cas casos[] = {
        {"16.A007", tots, "16.A00I"},
        {"16.A8", tots.mid(1), "16.A00I"},  // one character reads as "008"
        {"16.A00F", {"00G", "00H", "00I"}, "16.A00I"},
        {"16.A00H", {"00I"}, "16.A00I"},
        {"16.A00I", {}, "16.A00I"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.versio);
        FesAntiga(QString::fromLatin1(c.versio));
        passos.clear();
        QString error;
        // The upgrade goes from the stored version to the last one in a single call, and with
        // nothing to do it still returns the same result.
        EXPECT_EQ(KDTransformaDadesVer18(Empresa(), false, &error), tZ72Transf_OkTransformades) << error.toStdString();
        EXPECT_EQ(passos, c.passos);
        EXPECT_EQ(Versio(), QString::fromLatin1(c.final));
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI").toInt(), 2);
        EXPECT_EQ(Valor("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=2").toString().trimmed(), "Luis");
        // True when the chain includes 00B, as in the first two cases. In the others the columns
        // that FesAntiga dropped must stay missing, because later steps do not make up for those
        // the version says are done.
        const bool complet = c.passos.contains("00B");
        EXPECT_EQ(TeColumna("KDCLI", "C_IMPU_ESP"), complet);
        EXPECT_EQ(TeColumna("KDINI", "I_GEST_REG"), c.passos.contains("00H"));
        EXPECT_EQ(ExisteixTaula("KDREG"), c.passos.contains("00H"));
        if (complet) {
            // Added where the layout wants them, with their values.
            EXPECT_EQ(Posicio("KDCLI", "C_IMPU_ESP"), Posicio("KDCLI", "C_COMENTAR") + 1);
            // Checks the place as well as the presence: each new column must directly follow the
            // one named.
            EXPECT_EQ(Posicio("KDINI", "I_AZUCAR"), Posicio("KDINI", "I_S_CARNIC") + 1);
            EXPECT_EQ(Posicio("KDBLQ", "B_DATOS"), Posicio("KDBLQ", "B_ID") + 1);
            // Both customers were there before the column, so its value has to reach existing rows
            // too.
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_IMPU_ESP='S'").toInt(), 2);
            // The remote terminals rebuilt twice with their rows and codes of 10 characters.
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCVC").toInt(), 2);
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLG").toInt(), 3);
            EXPECT_EQ(Valor("SELECT V_NOMBRE FROM KDCVC WHERE V_REGISTRO='TERM02'").toString().trimmed(), "Terraza");
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCVC WHERE V_PLT_ORD='A'").toInt(), 2);
            EXPECT_EQ(Posicio("KDCVC", "V_PLT_ORD"), Posicio("KDCVC", "V_PLT_TIP") + 1);
            // New log rows take keys after the carried ones.
            Executa("INSERT INTO KDCLG (L_TIP_DAT, L_TERMINAL) VALUES ('X', 'TERM02')");
            // Three carried rows and a new one need four different keys; numbering that started
            // again from 1 would clash with a carried key.
            EXPECT_EQ(Valor("SELECT COUNT(DISTINCT L_ID) FROM KDCLG").toInt(), 4);
        }
        if (c.passos.contains("00H")) {
            EXPECT_EQ(Valor("SELECT T_ESTADO FROM KDOTR WHERE T_NUMERO=1").toString().trimmed(), "R");
            EXPECT_EQ(Valor("SELECT T_ESTADO FROM KDOTR WHERE T_NUMERO=2").toString().trimmed(), "M");
        }
        if (ExisteixTaula("KDREG"))
            Executa("DROP TABLE KDREG");
    }
}

TEST_P(Transformacio, AStepThatFailsHalfWayCompletesOnTheNextOpening)
{
    FesAntiga("16.A007");
    // The second ALTER of step 00B fails, after the first one added its column.
    tKDTransforma::OnAbansSentencia = [](const QString& codi, const QString& sql) {
        // Returning false makes the statement fail. Both the step and the text are checked, so the
        // ADD on KDCLI goes through and only the one on KDPCL is refused.
        return !(codi == "00B" && sql.contains("KDPCL") && sql.contains("ADD"));
    };
    QString error;
    EXPECT_EQ(KDTransformaDadesVer18(Empresa(), false, &error), tZ72Transf_ErrorTransformacio);
    EXPECT_TRUE(error.contains("00B")) << error.toStdString();
    // The version is stamped after a step completes, so it still names 00A although 00B had begun.
    EXPECT_EQ(Versio(), "16.A00A");
    // The first column stays even though the step failed, so the step has to cope with finding
    // part of its work done.
    EXPECT_TRUE(TeColumna("KDCLI", "C_IMPU_ESP"));
    EXPECT_FALSE(TeColumna("KDPCL", "C_IMPU_ESP"));
    // This change comes after the refused one and was not reached.
    EXPECT_FALSE(TeColumna("KDINI", "I_AZUCAR"));

    // The next opening: the column already there is not added again and the chain ends.
    tKDTransforma::OnAbansSentencia = nullptr;
    // This entry point takes no error text; it leaves it for DarrerErrorTransformacio, which must
    // be empty after a good run.
    EXPECT_EQ(TransformaDadesPrograma(Empresa(), false), tZ72Transf_OkTransformades)
        << DarrerErrorTransformacio().toStdString();
    EXPECT_TRUE(DarrerErrorTransformacio().isEmpty());
    EXPECT_EQ(Versio(), "16.A00I");
    EXPECT_TRUE(TeColumna("KDPCL", "C_IMPU_ESP"));
    EXPECT_TRUE(TeColumna("KDINI", "I_AZUCAR"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI").toInt(), 2);
}

// A run killed part-way through step 00D's rebuild of the remote-terminal tables leaves their
// rows in KDCVC_ANT and KDCLG_ANT and the tables themselves in some state; the next run carries
// them into the new layout. Each case stops the rebuild's own steps where a kill would, then
// runs the upgrade again.
TEST_P(Transformacio, ATerminalRebuildKilledPartWayTakesTheRowsFromTheCopiesAside)
{
    // The points at which the rebuild is cut. The first five follow its progress, from the rows
    // being copied aside to the terminals being back; the last is a log that no longer matches its
    // copy.
    enum class Tall { DespresDeCopiar, RegistreEsborrat, TotEsborrat, TerminalsNousBuits, TerminalsTornats, RegistreAmbMenysFiles };
    struct Cas {
        const char* nom;
        Tall tall;
        bool correcte;  // the upgrade completes; otherwise it stops with both tables kept
    };
    // In the first five cases the rows can be recovered from the copies. In the last the log has 1
    // row and its copy 3, and nothing tells which is right, so the upgrade must stop and leave
    // both.
    const Cas casos[] = {
        {"rows aside, tables not yet dropped", Tall::DespresDeCopiar, true},
        {"log dropped, its generator left", Tall::RegistreEsborrat, true},
        {"both dropped, none made yet", Tall::TotEsborrat, true},
        {"terminals made again, no row in them, no log", Tall::TerminalsNousBuits, true},
        {"terminals back in the new layout, no log", Tall::TerminalsTornats, true},
        {"log with fewer rows than its copy aside", Tall::RegistreAmbMenysFiles, false},
    };
    // Ignores the outcome, because the table or generator may not exist.
    const auto intenta = [this](const QString& sql) { Empresa().ExecSQL(sql); };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Copies left over from an earlier case would be taken for this one's rows.
        intenta("DROP TABLE KDCVC_ANT");
        intenta("DROP TABLE KDCLG_ANT");
        // With 00C stored, the first step to run is 00D, the one that rebuilds these tables.
        FesAntiga("16.A00C");
        QString error;
        for (const char* taula : {"KDCVC", "KDCLG"}) {
            const QString nom = QString::fromLatin1(taula);
            QList<dal::FieldInfo> columnes;
            // The columns are read from the table as it is now, so the copy has the layout a real
            // rebuild would have found.
            ASSERT_TRUE(ColumnesTaula(Empresa(), nom, columnes));
            QStringList camps;
            for (const dal::FieldInfo& f : columnes)
                camps << f.name;
            ASSERT_TRUE(CreaTaulaAmbColumnes(Empresa(), nom + "_ANT", columnes, error)) << error.toStdString();
            // The number of rows is counted beforehand and handed to the copy along with the
            // column names.
            ASSERT_TRUE(CopiaFilesTaula(Empresa(), nom, nom + "_ANT", camps, ComptaFilesTaula(Empresa(), nom, error), error))
                << error.toStdString();
        }
        // Leaves only the row with the lowest key in the log, against three in its copy.
        if (c.tall == Tall::RegistreAmbMenysFiles)
            Executa("DELETE FROM KDCLG WHERE L_ID <> :i", {{"i", Valor("SELECT MIN(L_ID) FROM KDCLG")}});
        // The cases build on each other: the log is gone in all but the first and the last, and
        // from the third on the terminals are gone as well.
        if (c.tall != Tall::DespresDeCopiar && c.tall != Tall::RegistreAmbMenysFiles)
            Executa("DROP TABLE KDCLG");
        if (c.tall != Tall::DespresDeCopiar && c.tall != Tall::RegistreAmbMenysFiles && c.tall != Tall::RegistreEsborrat) {
            // On Firebird a generator outlives its table, so it is dropped separately. The case
            // where only the log is dropped keeps it, to show that the rebuild can cope with one
            // already there.
            if (EsFirebird())
                intenta("DROP GENERATOR KDCLG_L_ID_GEN");
            Executa("DROP TABLE KDCVC");
        }
        if (c.tall == Tall::TerminalsNousBuits || c.tall == Tall::TerminalsTornats) {
            // Makes the table from the upgrade's own definition, so it is the one an interrupted
            // run would have left.
            ASSERT_TRUE(context.CreaTaula(Empresa(), DefinicioKDCVCPas(12), te_edEstructura));
        }
        // Only the three columns with data are filled; V_PLT_ORD is not given and must still read
        // A at the end.
        if (c.tall == Tall::TerminalsTornats)
            Executa("INSERT INTO KDCVC (V_REGISTRO, V_NOMBRE, V_CLAVE) SELECT V_REGISTRO, V_NOMBRE, V_CLAVE FROM KDCVC_ANT");

        passos.clear();
        const auto resultat = KDTransformaDadesVer18(Empresa(), false, &error);
        if (!c.correcte) {
            EXPECT_EQ(resultat, tZ72Transf_ErrorTransformacio);
            EXPECT_TRUE(error.contains("KDCLG_ANT")) << error.toStdString();
            // Nothing moves on refusal: the version stays, and the counts show that no row was
            // carried, added or lost in either table.
            EXPECT_EQ(Versio(), "16.A00C");
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLG_ANT").toInt(), 3);
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLG").toInt(), 1);
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCVC").toInt(), 2);
            continue;
        }
        ASSERT_EQ(resultat, tZ72Transf_OkTransformades) << error.toStdString();
        // value(0) gives an empty text for an empty list, so a chain that did not start fails this
        // check instead of crashing.
        EXPECT_EQ(passos.value(0), "00D");
        EXPECT_EQ(Versio(), "16.A00I");
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCVC").toInt(), 2);
        EXPECT_EQ(Valor("SELECT V_NOMBRE FROM KDCVC WHERE V_REGISTRO='TERM02'").toString().trimmed(), "Terraza");
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCVC WHERE V_PLT_ORD='A'").toInt(), 2);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLG").toInt(), 3);
        // Checks the content of the rows as well as their number, since a copy could keep three
        // rows and lose their fields.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLG WHERE L_TERMINAL='TERM01' AND L_PARAMS='p'").toInt(), 3);
        // The copies may go only once the rows are back in place, so they are missing after a
        // completed run and kept after a refused one.
        EXPECT_FALSE(ExisteixTaula("KDCVC_ANT"));
        EXPECT_FALSE(ExisteixTaula("KDCLG_ANT"));
        // New log rows take keys after the carried ones.
        Executa("INSERT INTO KDCLG (L_TIP_DAT, L_TERMINAL) VALUES ('X', 'TERM02')");
        EXPECT_EQ(Valor("SELECT COUNT(DISTINCT L_ID) FROM KDCLG").toInt(), 4);
        if (ExisteixTaula("KDREG"))
            Executa("DROP TABLE KDREG");
    }
}

TEST_P(Transformacio, AFailedVersionStampStopsTheChain)
{
    // Has to come before the trigger below, because it changes I_VERDAT itself.
    FesAntiga("16.A00F");
    // Statements of 00H are refused too, so a chain that wrongly went past the failed stamp could
    // not apply that step's changes.
    tKDTransforma::OnAbansSentencia = [](const QString& codi, const QString&) { return codi != "00H"; };
    // KDINI refuses the stamp of 00G: the chain stops there although the step itself succeeded.
    Executa("ALTER TABLE KDINI ADD I_BLOQUEO CHAR(1)");
    // The trigger refuses only a change of I_VERDAT, so a step can still update the other settings
    // of KDINI. Each engine gets the same rule in its own syntax.
    if (EsFirebird()) {
        Executa("CREATE EXCEPTION E_VERSIO 'no'");
        dal::Script s(Empresa());
        ASSERT_TRUE(s.Execute("SET TERM ^ ;\nCREATE TRIGGER KDINI_VERSIO FOR KDINI BEFORE UPDATE AS BEGIN "
                              "IF (NEW.I_VERDAT<>OLD.I_VERDAT) THEN EXCEPTION E_VERSIO; END^\nSET TERM ; ^\n"))
            << s.LastError().message.toStdString();
    } else {
        dal::Script s(Empresa());
        ASSERT_TRUE(s.Execute("DELIMITER |\nCREATE TRIGGER KDINI_VERSIO BEFORE UPDATE ON KDINI FOR EACH ROW BEGIN "
                              "IF (NEW.I_VERDAT<>OLD.I_VERDAT) THEN SIGNAL SQLSTATE '45000'; END IF; END|\nDELIMITER ;\n"))
            << s.LastError().message.toStdString();
    }
    QString error;
    EXPECT_EQ(KDTransformaDadesVer18(Empresa(), false, &error), tZ72Transf_ErrorTransformacio);
    // The error has to name the column that could not be written, as the step's own statements
    // raised none.
    EXPECT_TRUE(error.contains("I_VERDAT")) << error.toStdString();
    // The version still says 00F, so the next opening would run 00G again.
    EXPECT_EQ(Versio(), "16.A00F");
}

// Memos that a reader showed as Latin-1 or Windows-1252 and a save wrote back as UTF-8, once or
// more, get their text back on MariaDB (step 00I); texts that are right, single-byte rows, texts
// with a real "Ã" and binary memos are left byte for byte; Firebird's memos are not touched.
TEST_P(Transformacio, MemosSavedOverAMisreadingGetTheirTextBackOnMariaDB)
{
    // Plays one bad save: each byte of the UTF-8 text is taken for a character and encoded again.
    // The é, bytes C3 A9, becomes Ã© in four bytes, C3 83 C2 A9. Applied twice it gives two layers
    // to undo.
    const auto latin1 = [](const QByteArray& b) { return QString::fromLatin1(b).toUtf8(); };
    // The same with Windows-1252, which differs from Latin-1 between 80 and 9F. The middle byte of
    // the euro sign, 82, becomes a low quotation mark here and a control character under Latin-1,
    // so the repair has to know both readings.
    const auto cp1252 = [](const QByteArray& b) { return TextDeCp1252(b.constData(), b.size()).toUtf8(); };
    const QByteArray cafe = QStringLiteral("Café ñandú").toUtf8();
    const QByteArray euro = QStringLiteral("€ 12,50 “typographic” ‘quotes’").toUtf8();
    // At least 32 KB with accents, euro signs and quotation marks on every line, so that a long
    // memo is handled whole and not just its beginning.
    QByteArray llarg;
    for (int i = 0; llarg.size() < 32 * 1024; ++i)
        llarg += QStringLiteral("Línea %1: café ñandú, 12,50 €, “así” ‘dice’ — fin\r\n").arg(i).toUtf8();
    // Has a genuine "CafÃ©" beside a correct "Café", so it is right as it stands; undoing a layer
    // would damage it.
    const QByteArray real = QStringLiteral("Se veía «CafÃ©» en vez de «Café»").toUtf8();
    const struct {
        QByteArray guardat;
        QByteArray reparat;  // what MariaDB holds after the step
    } casos[] = {
        {latin1(cafe), cafe},
        {latin1(latin1(cafe)), cafe},
        {cp1252(latin1(latin1(euro))), euro},
        {latin1(llarg), llarg},
        {latin1(cafe), cafe},  // the same bytes in a second row
        {cafe, cafe},
        {euro, euro},
        {QByteArray("Caf\xe9 \x80 12"), QByteArray("Caf\xe9 \x80 12")},
        {QStringLiteral("SÃO PAULO").toUtf8(), QStringLiteral("SÃO PAULO").toUtf8()},
        {real, real},
        {QByteArray::fromHex("89504e470d0a1a0a0000000d49484452c3a9"), QByteArray::fromHex("89504e470d0a1a0a0000000d49484452c3a9")},
    };
    // The test makes this table itself, so the step has to find memo columns in the database and
    // not only in tables it knows by name.
    Executa(EsMySQL() ? "CREATE TABLE ZMEMO (Z_ID INT NOT NULL PRIMARY KEY, Z_MEMO LONGBLOB) "
                        "ENGINE = INNODB CHARACTER SET utf8mb4 COLLATE utf8mb4_spanish_ci"
                      : "CREATE TABLE ZMEMO (Z_ID INTEGER NOT NULL PRIMARY KEY, Z_MEMO BLOB SUB_TYPE BINARY)");
    // Rows are numbered from 1 in the order of the cases, and the checks below count the same way
    // to find each one.
    int id = 0;
    for (const auto& c : casos)
        Executa("INSERT INTO ZMEMO (Z_ID, Z_MEMO) VALUES (:i, :m)", {{"i", ++id}, {"m", c.guardat}});
    // A null memo takes the number after the last case; it must stay null and not become an empty
    // text.
    Executa("INSERT INTO ZMEMO (Z_ID, Z_MEMO) VALUES (:i, NULL)", {{"i", ++id}});
    // A memo of the program's own settings row, saved twice over the notepad's old reading.
    Executa("UPDATE KDINI SET I_VERDAT='16.A00H', I_AGENDA=:a", {{"a", latin1(latin1(euro))}});

    QString error;
    ASSERT_EQ(KDTransformaDadesVer18(Empresa(), false, &error), tZ72Transf_OkTransformades) << error.toStdString();
    // From 00H only the last step is left, so any change to the memos is the work of 00I.
    EXPECT_EQ(passos, QStringList{"00I"});
    EXPECT_EQ(Versio(), "16.A00I");
    id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(++id);
        // Compared as bytes, because decoding first could hide a difference; the text is used only
        // for the failure message.
        const QByteArray ara = Valor("SELECT Z_MEMO FROM ZMEMO WHERE Z_ID=:i", {{"i", id}}).toByteArray();
        EXPECT_EQ(ara, EsMySQL() ? c.reparat : c.guardat) << dal::MemoText(ara).left(60).toStdString();
    }
    EXPECT_TRUE(Valor("SELECT Z_MEMO FROM ZMEMO WHERE Z_ID=:i", {{"i", ++id}}).isNull());
    EXPECT_EQ(dal::MemoText(Valor("SELECT I_AGENDA FROM KDINI")), EsMySQL() ? QString::fromUtf8(euro)
                                                                            : QString::fromUtf8(latin1(latin1(euro))));

    // Run again over repaired rows: nothing more changes.
    Executa("UPDATE KDINI SET I_VERDAT='16.A00H'");
    // Runs the step directly rather than through the chain, to read its own counter. A second pass
    // must find nothing, or each run would strip one more layer from good text. Firebird also
    // gives 0, as its memos are not touched.
    tKDTransforma000I pas(Empresa());
    pas.Transforma(nullptr);
    EXPECT_TRUE(pas.resultat) << pas.Error.toStdString();
    EXPECT_EQ(pas.MemosReparats, 0);
    // The first row is still as the first run left it: repaired on MariaDB, with its extra layer
    // on Firebird.
    EXPECT_EQ(Valor("SELECT Z_MEMO FROM ZMEMO WHERE Z_ID=1").toByteArray(), EsMySQL() ? cafe : latin1(cafe));
    Executa("DROP TABLE ZMEMO");
}

// The upgraded metadata as each engine's own tool shows it: isql-fb -x on the embedded file,
// SHOW CREATE TABLE on MariaDB.
class TransformacioEinesMotor : public Transformacio {};
TEST_P(TransformacioEinesMotor, MetadataAfterTheUpgradeAsTheEnginesShowIt)
{
    FesAntiga("16.A007");
    QString error;
    ASSERT_EQ(KDTransformaDadesVer18(Empresa(), false, &error), tZ72Transf_OkTransformades) << error.toStdString();
    if (EsMySQL()) {
        // The statement comes back in the second column of the result, hence Value(1).
        dal::Query q(Empresa(), "SHOW CREATE TABLE KDCLI");
        ASSERT_TRUE(q.Open());
        const QString ddl = q.Value(1).toString();
        // Asks for the new column on the line right after C_COMENTAR, with its length and default,
        // so order and definition are checked together.
        EXPECT_TRUE(ddl.contains(QRegularExpression("`C_COMENTAR`[^\\n]*\\n\\s*`C_IMPU_ESP` varchar\\(1\\)[^\\n]*DEFAULT 'S'")))
            << ddl.toStdString();
        q.Close();
        dal::Query v(Empresa(), "SHOW CREATE TABLE KDCVC");
        ASSERT_TRUE(v.Open());
        // Accepts CHAR or VARCHAR; the length of 10 is what matters.
        EXPECT_TRUE(v.Value(1).toString().contains(QRegularExpression("`V_REGISTRO` (var)?char\\(10\\)"))) << v.Value(1).toString().toStdString();
        return;
    }
    // The path has to be read while the connection is still open.
    const QString fitxer = Empresa().Param("Database");
    // The embedded engine runs inside this process and can hold the file, so it is closed before
    // another program opens it.
    context.TancaBDEmpresa();
    QProcess isql;
    // The -x option writes the metadata as SQL to standard output. The tool gets up to a minute to
    // finish.
    isql.start("isql-fb", {"-x", "-user", "SYSDBA", fitxer});
    ASSERT_TRUE(isql.waitForFinished(60000));
    const QString ddl = QString::fromUtf8(isql.readAllStandardOutput());
    // The blank after the name keeps tables whose names merely start with KDCLI out of the search.
    const qsizetype kdcli = ddl.indexOf("CREATE TABLE KDCLI ");
    ASSERT_GE(kdcli, 0) << isql.readAllStandardError().toStdString();
    // Cuts the text at the end of this table, so the pattern below cannot match the columns of
    // another one.
    const QString taula = ddl.mid(kdcli, ddl.indexOf(");", kdcli) - kdcli);
    EXPECT_TRUE(taula.contains(QRegularExpression("C_COMENTAR [^\\n]*\\n\\s*C_IMPU_ESP CHAR\\(1\\)[^\\n]*DEFAULT 'S'"))) << taula.toStdString();
    const qsizetype kdcvc = ddl.indexOf("CREATE TABLE KDCVC ");
    ASSERT_GE(kdcvc, 0);
    EXPECT_TRUE(ddl.mid(kdcvc, 200).contains(QRegularExpression("V_REGISTRO (VAR)?CHAR\\(10\\)"))) << ddl.mid(kdcvc, 200).toStdString();
    EXPECT_TRUE(ddl.contains("CREATE TABLE KDREG "));
    EXPECT_TRUE(ddl.contains("KDLIN_DELETE_UPDATE"));
    // The copies used during the rebuild must not remain in the finished company.
    EXPECT_FALSE(ddl.contains("KDCVC_ANT"));
}

// A procedure the server refuses to replace stays as it was, and the step fails (Firebird replaces
// them in place, CREATE OR ALTER).
class TransformacioMySQL : public Transformacio {};
TEST_P(TransformacioMySQL, AProcedureThatCannotBeReplacedKeepsThePreviousOne)
{
    // The pattern covers both ways of creating the procedure, plain and with OR REPLACE, so the
    // step cannot install it by either.
    tKDTransforma::OnAbansSentencia = [](const QString&, const QString& sql) {
        return !QRegularExpression("CREATE (OR REPLACE )?PROCEDURE MODIFKDLIN").match(sql).hasMatch();
    };
    tKDTransforma000A pas(Empresa());
    EXPECT_FALSE(ExecutaPasTransformacio(pas, false));
    EXPECT_TRUE(pas.Error.contains("00A")) << pas.Error.toStdString();
    tKDTransforma::OnAbansSentencia = nullptr;
    // Both procedures must still exist after the failure. One dropped before its replacement was
    // accepted would give 1.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA=DATABASE() AND "
                    "ROUTINE_NAME IN ('MODIFKDLIN','MODIFPCP')").toInt(),
              2);
    // Looks for any other MODIF procedure, such as one made under a temporary name and left
    // behind.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA=DATABASE() AND "
                    "ROUTINE_NAME LIKE 'MODIF%' AND ROUTINE_NAME NOT IN ('MODIFKDLIN','MODIFPCP','MODIFKDFAC')").toInt(),
              0);
    // The triggers still find it.
    Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (0)");
    // Starts at 5 and sells 2 through the line's trigger. The result of 3 shows that the procedure
    // kept still works and does not merely exist.
    Executa("INSERT INTO KDART (A_CODIGO, A_EXISTEN, A_UBICACIO) VALUES ('A1', 5, '')");
    Executa("UPDATE KDINI SET I_EJERCIC=2026");
    Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_CANTIDAD, L_ST_STOCK) "
            "VALUES ('C2', 'A', 1, 1, '2026-03-01', 'A1', 2, 1)");
    EXPECT_EQ(VariantAMoneda(Valor("SELECT A_EXISTEN FROM KDART")), TextAMonedaAmbPunt("3"));
    // Let through, the step installs both.
    EXPECT_TRUE(ExecutaPasTransformacio(pas, false)) << pas.Error.toStdString();
}

TEST_P(Transformacio, OtherEnginesAreRefused)
{
    // A connection to a third engine is enough, with no tables at all: the step must refuse
    // because of the engine, with its own message.
    dal::Connection c;
    c.Params() << "DriverID=SQLite";
    ASSERT_TRUE(c.Open());
    tKDTransforma0008 pas(c);
    EXPECT_FALSE(ExecutaPasTransformacio(pas, false));
    EXPECT_TRUE(pas.Error.contains("SGBD no soportado")) << pas.Error.toStdString();
}

// Discount amounts of invoices: 1,001 sales invoices whose stored discount is wrong are written
// in batches of 500, 500 and 1; one already right is not written; a 2016 company is untouched.
TEST_P(Transformacio, DiscountRepairRunsInBatchesFrom2017On)
{
    Executa("DELETE FROM KDCLI");
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_TARIFA) VALUES (1, 'Ana', 1)");
    {
        // All 2,004 rows go in as one transaction, through two statements prepared once and run
        // again with new values. The block closes them before the step uses the connection.
        dal::Transaction t(Empresa());
        dal::Query f(Empresa(), "INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_CLI, F_IMP_DTO) "
                                "VALUES ('C', 'A', :n, '2026-02-01', 1, :d)", &t);
        dal::Query l(Empresa(), "INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_CLI, L_FECH_DOC, L_CODIGO, "
                                "L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN, L_TIPO_IVA) "
                                "VALUES ('C3', 'A', :n, 1, 1, '2026-02-01', NULL, 2, 10, 10, 0, 0)", &t);
        for (int n = 1; n <= 1002; ++n) {
            f.SetParam("n", n);
            // 2 x 10 less 10 %: 2.00 of line discount; invoice 1002 already holds it.
            f.SetParam("d", n == 1002 ? D("2") : D("0"));
            ASSERT_TRUE(f.Exec()) << f.LastError().message.toStdString();
            l.SetParam("n", n);
            ASSERT_TRUE(l.Exec()) << l.LastError().message.toStdString();
        }
        ASSERT_TRUE(t.Commit());
    }
    // The order matters: 2016 must leave the discounts wrong so that 2026 still has them to
    // correct.
    for (int any : {2016, 2026}) {
        SCOPED_TRACE(any);
        Executa("UPDATE KDINI SET I_EJERCIC=:a", {{"a", any}});
        Executa("DELETE FROM KDMCB");
        // The lector value N must become a blank in both years, so this part of the step does not
        // depend on the year.
        Executa("INSERT INTO KDMCB (M_CODIGO, M_LECTOR) VALUES ('EF', 'N')");
        // The first round adds the column, so it is dropped again for the second to have the same
        // work to do.
        if (TeColumna("KDBLQ", "B_DATOS"))
            Executa("ALTER TABLE KDBLQ DROP B_DATOS");
        tKDTransforma000E pas(Empresa());
        ASSERT_TRUE(ExecutaPasTransformacio(pas, false)) << pas.Error.toStdString();
        EXPECT_TRUE(TeColumna("KDBLQ", "B_DATOS"));
        EXPECT_EQ(Valor("SELECT M_LECTOR FROM KDMCB").toString(), " ");
        if (any == 2016) {
            // No batch runs for 2016, and the 1,001 invoices keep their 0.
            EXPECT_EQ(pas.LotsExecutats, 0);
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDFAC WHERE F_IMP_DTO=0").toInt(), 1001);
        } else {
            EXPECT_EQ(pas.LotsExecutats, 3);
            // Three batches would also fit 1,002 invoices; it is this count that shows the correct
            // one was not written.
            EXPECT_EQ(pas.FacturesCorregides, 1001);
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDFAC WHERE F_IMP_DTO=2").toInt(), 1002);
        }
    }
}

// The stock procedures after step 00A, through the triggers of lines and tickets.
TEST_P(Transformacio, StockProceduresInstalledByStep00A)
{
    // The step is run directly, so the procedures behind the triggers are those it has just
    // installed.
    tKDTransforma000A pas(Empresa());
    ASSERT_TRUE(ExecutaPasTransformacio(pas, false)) << pas.Error.toStdString();
    Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (0)");
    // The year matches the dates of the movements below, so they count in the annual and monthly
    // figures.
    Executa("UPDATE KDINI SET I_EJERCIC=2026, I_DEC_PREC=2, I_DEC_CANT=2, I_CAN_CAJ='N', I_TRAZABI='N'");
    struct Cas {
        const char* descripcio;
        const char* existencies;  // article's stock and average before
        const char* mitja;
        const char* ubicacio;
        QStringList sentencies;
        const char* existenciesDespres;
        const char* mitjaDespres;
        const char* salidaAnual;
    };
    // A template for one document line: channel, line number, quantity and price, in that order.
    // Discounts are 0, so the net price is the price itself.
    const QString p2 = "INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_CANTIDAD, L_P_UNIT, "
                       "L_DTO, L_DTO_GEN, L_TIPO_IVA, L_ST_STOCK) VALUES ('%1', 'A', 1, %2, '2026-03-10', 'A1', %3, %4, 0, 0, 0, 1)";
    // The first average is (10 x 1 + 10 x 2) / 20 = 1.50. In the second case the average is set to
    // 9 by hand, and the delete that empties the stock must put back the line's 3. Prices of
    // 12,000,000 and -1,500,000 go past the limits and are held at them. Location 00000 marks an
    // article without stock: its sale of 2 leaves the 4 alone but counts in the year.
    const Cas casos[] = {
        {"10 at 2.00 onto 10 at 1.00 averages 1.50", "10", "1", "", {p2.arg("P2").arg(1).arg(10).arg(2)}, "20", "1.5", "0"},
        {"deleting 5 of a stock of 5 takes the line's net price", "0", "0", "",
         {p2.arg("P2").arg(1).arg(5).arg(3), "UPDATE KDART SET A_P_C_PROM=9", "DELETE FROM KDLIN"}, "0", "3", "0"},
        {"an average above the bound is stored at the bound", "0", "0", "", {p2.arg("P2").arg(1).arg(1).arg(12000000)}, "1",
         "9999999.9999", "0"},
        {"an average below the bound is stored at the bound", "0", "0", "", {p2.arg("P2").arg(1).arg(1).arg(-1500000)}, "1",
         "-999999.9999", "0"},
        {"a sale of a non-stock article counts in the year, not in the stock", "4", "1", "00000",
         {p2.arg("C2").arg(1).arg(2).arg(5)}, "4", "1", "2"},
        {"an accumulated ticket moves nothing, also when deleted", "4", "1", "",
         {"INSERT INTO KDTIK (T_NUMERO, T_LINEA, T_FECHA, T_CODIGO, T_CANTIDAD, T_ACUMULAD) "
          "VALUES (1, 1, '2026-03-10', 'A1', 3, 'S')",
          "DELETE FROM KDTIK"},
         "4", "1", "0"},
        {"a ticket not accumulated takes stock out", "4", "1", "",
         {"INSERT INTO KDTIK (T_NUMERO, T_LINEA, T_FECHA, T_CODIGO, T_CANTIDAD, T_ACUMULAD) "
          "VALUES (1, 1, '2026-03-10', 'A1', 3, 'N')"},
         "1", "1", "3"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.descripcio);
        // Movements go before the article, since deleting them fires triggers that change its
        // figures; the new article then starts from the values of the case.
        Executa("DELETE FROM KDLIN");
        Executa("DELETE FROM KDTIK");
        Executa("DELETE FROM KDART");
        Executa("INSERT INTO KDART (A_CODIGO, A_EXISTEN, A_P_C_PROM, A_UBICACIO, A_SAL_ANU, A_SAL_M03) "
                "VALUES ('A1', :e, :m, :u, 0, 0)",
                {{"e", D(c.existencies)}, {"m", D(c.mitja)}, {"u", QString::fromLatin1(c.ubicacio)}});
        // Run one after the other, as each builds on what the triggers did for the one before.
        for (const QString& s : c.sentencies)
            Executa(s);
        EXPECT_EQ(VariantAMoneda(Valor("SELECT A_EXISTEN FROM KDART")), TextAMonedaAmbPunt(c.existenciesDespres));
        EXPECT_EQ(VariantAMoneda(Valor("SELECT A_P_C_PROM FROM KDART")), TextAMonedaAmbPunt(c.mitjaDespres));
        EXPECT_EQ(VariantAMoneda(Valor("SELECT A_SAL_ANU FROM KDART")), TextAMonedaAmbPunt(c.salidaAnual));
        // Every movement is dated in March and both figures start at 0, so the month must equal
        // the year.
        EXPECT_EQ(VariantAMoneda(Valor("SELECT A_SAL_M03 FROM KDART")), TextAMonedaAmbPunt(c.salidaAnual));
    }
}

}  // namespace

EMPRESA_PROVA_MOTORS(Transformacio);
// The Firebird tool opens a database file, so only the embedded engine is used there, beside
// MySQL.
EMPRESA_PROVA_NOMES(TransformacioEinesMotor, empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::MySQL);
EMPRESA_PROVA_NOMES(TransformacioMySQL, empresaprova::Motor::MySQL);
