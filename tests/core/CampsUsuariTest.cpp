/*
 * Runs the user-column code against a real company database on each engine: user columns are read
 * into the dictionary, changed through a change list, and their names checked and quoted. The
 * fixture creates KDART and KDSIN by hand, opens the company connection and only then builds the
 * dictionary, since the user columns come from the server. The tests fill a
 * tZ72CanviEstructuraCampsExtraTaula, run ExecutaCanvi and compare its answer and errors with two
 * views of the result: the server's columns and values, and the dictionary in the context. The
 * last two tests need no database.
 */
#include "MotorsProva.h"
#include "TestSupport.h"
#include "Z72.Core.CampsUsuari.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"

#include <gtest/gtest.h>

namespace {

// Two company tables that may have user fields: KDART with code-style column names, KDSIN
// without any ("CODIGO", "NOMBRE"), whose user columns are never reordered.
void TaulesCampsUsuari(tZ72DefTaules& taules, const QString&, tZ72DadesDeThread*)
{
    tZ72DefTaula art;
    art.Nom = "KDART";
    art.DefCamps.Add("A_CODIGO", tCaracter, tcPrimarykey, 10, 0, d_No);
    art.DefCamps.Add("A_NOMBRE", tCaracter, tcNormal, 30, 0, d_No);
    art.DefCamps.PotTenirCampsExtra = true;
    // The number of code fields, equal to the Add calls above. It marks where user columns begin:
    // index 0 and 1 belong to the code, and the first user column lands at index 2.
    art.DefCamps.NumCampsNoExtra = 2;
    taules.push_back(std::move(art));
    tZ72DefTaula sin;
    sin.Nom = "KDSIN";
    sin.DefCamps.Add("CODIGO", tCaracter, tcPrimarykey, 10, 0, d_No);
    sin.DefCamps.Add("NOMBRE", tCaracter, tcNormal, 30, 0, d_No);
    sin.DefCamps.PotTenirCampsExtra = true;
    sin.DefCamps.NumCampsNoExtra = 2;
    taules.push_back(std::move(sin));
}

// A change of an existing user column.
tZ72BDEstructuraTaulaCampExtraCanvi Canvi(const QString& antic, tZ72TipusDada anticTipus, quint16 anticLong,
                                          quint8 anticDec, const QString& nou, tZ72TipusDada tipus, quint16 longitud,
                                          quint8 decimals)
{
    // The Antic_ fields describe the column as it stands and the others as it is wanted. Equal
    // names keep or retype the column and different names rename it. The tests build the two other
    // kinds by hand: an addition leaves Antic_NomCamp empty, and a drop fills in nothing else.
    tZ72BDEstructuraTaulaCampExtraCanvi c;
    c.Antic_NomCamp = antic;
    c.Antic_Tipus = anticTipus;
    c.Antic_Longitud = anticLong;
    c.Antic_Decimals = anticDec;
    c.NomCamp = nou;
    c.Tipus = tipus;
    c.Longitud = longitud;
    c.Decimals = decimals;
    return c;
}

// A company database on each engine with KDART and KDSIN made by hand, holding user columns.
class CampsUsuari : public motorsprova::EntornMotor {
protected:
    void SetUp() override
    {
        PreparaContext(&TaulesCampsUsuari);
        // A skip or a fatal failure inside PreparaContext leaves that function only, so it has to
        // be asked for here. Without this return the set-up would go on with no database behind
        // it.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A connection just for creating the database and its tables. It is closed before the
        // context opens the same database through its own connection.
        dal::Connection c;
        ASSERT_TRUE(context.DonaDriver()->Driver_CreaBDEmpresa(ip, "KD", "2019", "1", "C", c));
        const char* memo = MySQL() ? "LONGTEXT" : "BLOB SUB_TYPE TEXT";
        // The two code columns come first, then five user columns, all nullable. Several tests
        // rely on this exact order, and EX_TEXTO being the sixth column is used when it is put
        // back.
        ASSERT_TRUE(c.ExecSQL(QString("CREATE TABLE KDART (A_CODIGO VARCHAR(10) NOT NULL PRIMARY KEY, "
                                      "A_NOMBRE VARCHAR(30), EX_IMPORTE NUMERIC(9,2), EX_CANT INTEGER, "
                                      "EX_NOTA %1, EX_TEXTO VARCHAR(20), EX_FECHA DATE)")
                                  .arg(memo)))
            << c.LastError().message.toStdString();
        // The row that Valor reads. Its values are chosen for the changes to come: 12.5 loses
        // something without decimals, and the ten characters of EX_TEXTO do not fit in three.
        // EX_NOTA and EX_FECHA stay NULL.
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDART (A_CODIGO, A_NOMBRE, EX_IMPORTE, EX_CANT, EX_TEXTO) "
                              "VALUES ('1', 'Café', 12.5, 0, 'abcdefghij')"));
        ASSERT_TRUE(c.ExecSQL("CREATE TABLE KDSIN (CODIGO VARCHAR(10) NOT NULL PRIMARY KEY, NOMBRE VARCHAR(30))"));
        c.Close();
        ASSERT_TRUE(context.ObraBDEmpresaDeterminada("KD", "2019", "1", context.ConnexioEmpresa()));
        // Has to follow the opening of the company connection: the user columns are read from the
        // server, and with a closed connection the dictionary would hold the code fields alone.
        context.InicialitzaDefinicioTaules(QString(), false);
    }

    void TearDown() override
    {
        if (!MySQL())
            return;
        // Both connections are closed before the databases behind them are dropped.
        context.TancaBDEmpresa();
        context.TancaBDComu();
        motorsprova::EsborraBasesMySQL(ip);
    }

    bool MySQL() const { return GetParam() == motorsprova::Motor::MySQL; }
    // Gives a reference into the dictionary held by the context, so the tests ask again after a
    // rebuild instead of keeping an old one. The table has to be one of those registered by
    // TaulesCampsUsuari, since the index is used as it comes.
    tZ72DefinicioCamps& Camps(const char* taula) { return context.Taules[size_t(context.QuinaTaulaEs(taula))].DefCamps; }

    // The table's columns on the server, in order.
    QStringList Columnes(const char* taula)
    {
        // The statement is prepared but not opened, because the column names are known by then and
        // no row is needed. Names are put in upper case so that comparisons do not depend on how
        // the engine reports them. A statement that cannot be prepared gives an empty list, which
        // fails any comparison with expected columns.
        QStringList noms;
        dal::Query q(context.ConnexioEmpresa(), QString("SELECT * FROM %1 {LIMIT(1)}").arg(taula));
        if (q.Prepare())
            for (int i = 0; i < q.FieldCount(); ++i)
                noms << q.FieldName(i).toUpper();
        return noms;
    }
    QVariant Valor(const char* columna)
    {
        // The argument goes into the SQL as written, so it may be an expression such as
        // CAST(EX_IMPORTE*100 AS INTEGER) as well as a column name. A failed query or a missing
        // row yields the text "(error)", which shows up in the failure message instead of passing
        // for an empty value.
        dal::Query q(context.ConnexioEmpresa(), QString("SELECT %1 FROM KDART WHERE A_CODIGO='1'").arg(columna));
        return q.Open() && !q.Eof() ? q.Value(0) : QVariant(QString("(error)"));
    }

};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, CampsUsuari, MOTORS_PROVA);

// Column kinds only Firebird has.
class CampsUsuariFirebird : public CampsUsuari {};
INSTANTIATE_TEST_SUITE_P(Engines, CampsUsuariFirebird, MOTORS_PROVA_FIREBIRD);

TEST_P(CampsUsuari, UserColumnsAreReadBehindTheCodeFields)
{
    const tZ72DefinicioCamps& camps = Camps("KDART");
    // Two code fields and five user columns.
    ASSERT_EQ(camps.Count(), 7);
    const struct {
        const char* nom;
        tZ72TipusDada tipus;
        int longitud;  // -1: not checked (engine's own size)
        int decimals;
    } casos[] = {{"EX_IMPORTE", tNumeric, 9, 2}, {"EX_CANT", tNumeric, -1, 0}, {"EX_NOTA", tMemorandum, 1, 0},
                 {"EX_TEXTO", tCaracter, 20, 0}, {"EX_FECHA", tData, 1, 0}};
    for (int i = 0; i < 5; ++i) {
        // The offset of 2 skips the code fields, so casos[0] is compared with the third entry,
        // EX_IMPORTE.
        const tZ72DefinicioCamp* camp = camps.Items(i + 2);
        ASSERT_NE(camp, nullptr);
        EXPECT_EQ(camp->NomCamp, casos[i].nom);
        EXPECT_EQ(camp->Tipus, casos[i].tipus) << casos[i].nom;
        if (casos[i].longitud >= 0) {
            EXPECT_EQ(camp->Longitud, casos[i].longitud) << casos[i].nom;
        }
        EXPECT_EQ(camp->Decimals, casos[i].decimals) << casos[i].nom;
        // Whatever their type, user columns come in with full access and as normal columns, unlike
        // the code fields above, which were registered with d_No.
        EXPECT_EQ(camp->Acces, d_Total);
        EXPECT_EQ(camp->Constraints, tcNormal);
    }
    // Reading user columns must not move the boundary: the count grows to 7 while this stays at 2,
    // and the difference gives the number of user columns.
    EXPECT_EQ(camps.NumCampsNoExtra, 2);

    // Reduced, the dictionary keeps the code fields only.
    context.InicialitzaDefinicioTaules(QString(), true);
    EXPECT_EQ(Camps("KDART").Count(), 2);

    // Only company and common tables have user fields; a closed connection adds nothing.
    tZ72DefTaula altra;
    altra.Nom = "KDART";
    altra.TipusBaseDades = tZ72BD_Correspondencia;
    altra.DefCamps.NumCampsNoExtra = 2;
    // The kind of database is looked at first: with the company connection still open, a table of
    // another kind is an error and not an empty result.
    EXPECT_EQ(motorsprova::Error([&] { context.AfegeixDefinicioCampsExtra(int(context.Engine), altra); }),
              "BD no implementada");
    altra.TipusBaseDades = tZ72BD_Empresa;
    context.TancaBDEmpresa();
    context.AfegeixDefinicioCampsExtra(int(context.Engine), altra);
    EXPECT_EQ(altra.DefCamps.Count(), 0);
}

// A column kind the dictionary cannot hold stops the rebuild. On MySQL the data layer gives
// every column one of its kinds (a BIT reads as bytes), so only Firebird has such columns.
TEST_P(CampsUsuariFirebird, ColumnKindWithoutFieldTypeIsRefused)
{
    // KDSIN has no user columns in the fixture, so RARO is the one column that can cause the error
    // expected below.
    ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL("ALTER TABLE KDSIN ADD RARO BOOLEAN"));
    EXPECT_EQ(motorsprova::Error([&] { context.InicialitzaDefinicioTaules(QString(), false); }),
              "Tipo campo no permitido como campo extra");
}

TEST_P(CampsUsuari, ChangeListDropsChangesAddsAndOrdersKeepingData)
{
    tZ72CanviEstructuraCampsExtraTaula canvi;
    canvi.NomTaula = "KDART";
    tZ72BDEstructuraTaulaCampExtraCanvi nou;
    // Given in lower case on purpose: the server and the dictionary both show it as EX_NUEVO
    // afterwards.
    nou.NomCamp = "ex_nuevo";
    nou.Tipus = tNumeric;
    nou.Longitud = 9;
    nou.Decimals = 2;
    // The row already in the table must receive this default, which is why EX_NUEVO is read back
    // as 3 further down.
    nou.ValorPerDefecte = 3;
    // The order of the list is the order wanted for the user columns. The new one is put first, so
    // it must end up right behind A_NOMBRE, ahead of columns that existed before it.
    canvi.Camps.push_back(nou);
    // Renamed and widened: the text stays.
    canvi.Camps.push_back(Canvi("EX_TEXTO", tCaracter, 20, 0, "EX_DESC", tCaracter, 40, 0));
    // This entry and the next change nothing in the column itself. They are listed for their place
    // in the order.
    canvi.Camps.push_back(Canvi("EX_IMPORTE", tNumeric, 9, 2, "EX_IMPORTE", tNumeric, 9, 2));
    canvi.Camps.push_back(Canvi("EX_FECHA", tData, 1, 0, "EX_FECHA", tData, 1, 0));
    tZ72BDEstructuraTaulaCampExtraCanvi fora;
    // An old name without a new one asks for the column to be dropped.
    fora.Antic_NomCamp = "EX_CANT";
    canvi.Camps.push_back(fora);
    fora.Antic_NomCamp = "EX_NOTA";
    canvi.Camps.push_back(fora);

    EXPECT_TRUE(canvi.ExecutaCanvi(&context)) << canvi.Errors.join("\n").toStdString();
    EXPECT_EQ(Columnes("KDART"),
              QStringList({"A_CODIGO", "A_NOMBRE", "EX_NUEVO", "EX_DESC", "EX_IMPORTE", "EX_FECHA"}));
    EXPECT_EQ(Valor("EX_DESC").toString().trimmed(), "abcdefghij");
    // Scaling to an integer avoids comparing decimals as each engine returns them: 12.5 * 100
    // gives 1250, so the amount came through the reordering intact.
    EXPECT_EQ(Valor("CAST(EX_IMPORTE*100 AS INTEGER)").toInt(), 1250);
    EXPECT_EQ(Valor("CAST(EX_NUEVO AS INTEGER)").toInt(), 3);

    // The dictionary is read without a rebuild by the test: for this table ExecutaCanvi has to
    // bring it up to date itself. Seven columns less two dropped plus one added leaves six.
    const tZ72DefinicioCamps& camps = Camps("KDART");
    ASSERT_EQ(camps.Count(), 6);
    EXPECT_EQ(camps.Items(2)->NomCamp, "EX_NUEVO");
    EXPECT_EQ(camps.Items(2)->Decimals, 2);
    EXPECT_EQ(camps.Items(3)->NomCamp, "EX_DESC");
    EXPECT_EQ(camps.Items(3)->Tipus, tCaracter);
    EXPECT_FALSE(camps.VerificadaEstructuraCampsExtra);
}

// A type change the data does not fit is refused and the column keeps its values; one it fits
// is made, also where the engine cannot change the type in place.
TEST_P(CampsUsuari, TypeChangeThatDoesNotFitKeepsTheColumnAndItsData)
{
    // Each text meets a type it fits or not. Ten characters do not go into three, but "abc" does;
    // "abc" is no number, but "42" is. A refused case must read back the value it started with.
    const struct {
        const char* valor;
        tZ72TipusDada tipus;
        quint16 longitud;
        bool fet;
        const char* llegit;  // value read after the change
    } casos[] = {
        {"abcdefghij", tCaracter, 3, false, "abcdefghij"},
        {"abc", tCaracter, 3, true, "abc"},
        {"abc", tNumeric, 9, false, "abc"},
        {"42", tNumeric, 9, true, "42"},
    };
    for (const auto& cas : casos) {
        SCOPED_TRACE(cas.valor + std::string(" to ") + std::to_string(int(cas.tipus)) + "/" + std::to_string(cas.longitud));
        // The previous case may have put the column back with plain SQL, which the dictionary does
        // not notice, so it is read again before the next change.
        context.InicialitzaDefinicioTaules(QString(), false);
        ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL("UPDATE KDART SET EX_TEXTO=:V", {{"V", QString(cas.valor)}}));
        tZ72CanviEstructuraCampsExtraTaula canvi;
        canvi.NomTaula = "KDART";
        // The whole set of user columns is listed in its present order, so only EX_TEXTO changes
        // and a refused or successful change must leave the column order the same.
        canvi.Camps.push_back(Canvi("EX_IMPORTE", tNumeric, 9, 2, "EX_IMPORTE", tNumeric, 9, 2));
        canvi.Camps.push_back(Canvi("EX_CANT", tNumeric, 9, 0, "EX_CANT", tNumeric, 9, 0));
        canvi.Camps.push_back(Canvi("EX_NOTA", tMemorandum, 1, 0, "EX_NOTA", tMemorandum, 1, 0));
        canvi.Camps.push_back(Canvi("EX_TEXTO", tCaracter, 20, 0, "EX_TEXTO", cas.tipus, cas.longitud, 0));
        canvi.Camps.push_back(Canvi("EX_FECHA", tData, 1, 0, "EX_FECHA", tData, 1, 0));

        EXPECT_EQ(canvi.ExecutaCanvi(&context), cas.fet) << canvi.Errors.join("\n").toStdString();
        // The answer and the error list have to agree: a change that is made leaves no errors, and
        // a refused one explains itself.
        EXPECT_EQ(canvi.Errors.isEmpty(), cas.fet);
        EXPECT_EQ(Columnes("KDART"),
                  QStringList({"A_CODIGO", "A_NOMBRE", "EX_IMPORTE", "EX_CANT", "EX_NOTA", "EX_TEXTO", "EX_FECHA"}));
        EXPECT_EQ(Valor("EX_TEXTO").toString().trimmed(), cas.llegit);
        const tZ72DefinicioCamp* camp = Camps("KDART").Find("EX_TEXTO");
        EXPECT_EQ(camp->Tipus, cas.fet ? cas.tipus : tCaracter);
        if (cas.tipus == tCaracter) {
            // A refused change must leave the old length of 20 in the dictionary too, not the
            // length that was asked for.
            EXPECT_EQ(camp->Longitud, cas.fet ? cas.longitud : 20);
        }
        if (cas.fet && cas.tipus == tNumeric) {
            // The new definition's NOT NULL holds after the copy as well.
            EXPECT_FALSE(context.ConnexioEmpresa().ExecSQL("UPDATE KDART SET EX_TEXTO=NULL"));
        }
        if (cas.fet) {
            // Put the column back as it was for the next case.
            ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL("ALTER TABLE KDART DROP EX_TEXTO"));
            // ADD puts the column at the end of the table, behind EX_FECHA, so the next statement
            // moves it back to its place.
            ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL("ALTER TABLE KDART ADD EX_TEXTO VARCHAR(20)"));
            // Positions count from 1: two code columns, EX_IMPORTE, EX_CANT and EX_NOTA take the
            // first five, which makes EX_TEXTO number 6. MySQL states the same place by naming the
            // column before it.
            ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL(MySQL() ? "ALTER TABLE KDART MODIFY EX_TEXTO VARCHAR(20) AFTER EX_NOTA"
                                                                  : "ALTER TABLE KDART ALTER EX_TEXTO POSITION 6"));
        }
    }
}

// A narrowing change that would round, cut or drop stored values is refused with the number of
// rows it would touch, altering nothing; confirmed, it is made. Rows whose values fit do not
// count, and a narrowing that every value fits needs no confirmation.
TEST_P(CampsUsuari, NarrowingThatLosesValuesNeedsConfirmationAndSaysHowManyRows)
{
    dal::Connection& c = context.ConnexioEmpresa();
    const char* moment = MySQL() ? "DATETIME" : "TIMESTAMP";
    ASSERT_TRUE(c.ExecSQL(QString("ALTER TABLE KDART ADD EX_DEC3 NUMERIC(9,3)")));
    ASSERT_TRUE(c.ExecSQL(QString("ALTER TABLE KDART ADD EX_DEC2 NUMERIC(9,2)")));
    ASSERT_TRUE(c.ExecSQL(QString("ALTER TABLE KDART ADD EX_MOMENT %1").arg(moment)));
    ASSERT_TRUE(c.ExecSQL("UPDATE KDART SET EX_DEC3=1.234, EX_DEC2=1.5, EX_MOMENT='2026-03-01 10:30:00'"));
    // Row 2 holds values that survive each change below: 3 needs no decimals, 1.5 fits in two,
    // midnight loses nothing as a date and "ab" fits in three characters. That is why the expected
    // count is 1 and not 2.
    ASSERT_TRUE(c.ExecSQL("INSERT INTO KDART (A_CODIGO, EX_IMPORTE, EX_TEXTO, EX_DEC3, EX_DEC2, EX_MOMENT) "
                          "VALUES ('2', 3, 'ab', 1.5, 2, '2026-03-02 00:00:00')"));
    // The rows are committed before the structure is read and altered, so the changes start from
    // stored data and not from pending work.
    c.Commit();
    context.InicialitzaDefinicioTaules(QString(), false);

    const struct {
        const char* camp;
        tZ72TipusDada anticTipus;
        quint16 anticLong;
        quint8 anticDec;
        tZ72TipusDada tipus;
        quint16 longitud;
        quint8 decimals;
        // For EX_IMPORTE without decimals, row 1's 12.5 would become 13 and row 2's 3 stays, so
        // the count is 1. For EX_DEC2 with one decimal, 1.5 and 2 both fit, so the count is 0 and
        // the first run has to succeed.
        qint64 files;        // rows that would lose (0: made without confirmation)
        const char* abans;   // row 1's value as text, before and after the change
        const char* despres;
        // Numbers are scaled by their old decimals and read as integers, so rounding is plain to
        // see: 12.5 reads 1250 and then 1300, and 1.234 reads 1234 and then 1230.
        const char* lectura; // how row 1 is read
    } casos[] = {
        {"EX_IMPORTE", tNumeric, 9, 2, tNumeric, 9, 0, 1, "1250", "1300", "CAST(EX_IMPORTE*100 AS INTEGER)"},
        {"EX_DEC3", tNumeric, 9, 3, tNumeric, 9, 2, 1, "1234", "1230", "CAST(EX_DEC3*1000 AS INTEGER)"},
        {"EX_MOMENT", tDataHora, 1, 0, tData, 1, 0, 1, "2026-03-01T10:30:00", "2026-03-01", "EX_MOMENT"},
        {"EX_TEXTO", tCaracter, 20, 0, tCaracter, 3, 0, 1, "abcdefghij", "abc", "EX_TEXTO"},
        {"EX_DEC2", tNumeric, 9, 2, tNumeric, 9, 1, 0, "150", "150", "CAST(EX_DEC2*100 AS INTEGER)"},
    };
    // Reads row 1 as text whatever the column's type is at that moment. EX_MOMENT comes back as a
    // date with time before the change and as a date alone after it, so the type of the value
    // picks the format.
    const auto llegeix = [&](const char* expressio) {
        const QVariant v = Valor(expressio);
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(Qt::ISODate);
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(Qt::ISODate);
        return v.toString().trimmed();
    };
    for (const auto& cas : casos) {
        SCOPED_TRACE(cas.camp);
        const tZ72TipusDada tipusAbans = Camps("KDART").Find(cas.camp)->Tipus;
        tZ72CanviEstructuraCampsExtraTaula canvi;
        canvi.NomTaula = "KDART";
        // Just the column being narrowed is listed. Columns left out of the list are kept,
        // otherwise the later cases would not find theirs.
        canvi.Camps.push_back(Canvi(cas.camp, cas.anticTipus, cas.anticLong, cas.anticDec, cas.camp, cas.tipus,
                                    cas.longitud, cas.decimals));
        if (cas.files > 0) {
            EXPECT_FALSE(canvi.ExecutaCanvi(&context));
            // The loss is reported twice: as data in Perdues, with column and row count, and as a
            // message for the user in Errors.
            ASSERT_EQ(canvi.Perdues.size(), 1u);
            EXPECT_EQ(canvi.Perdues[0].Camp, cas.camp);
            EXPECT_EQ(canvi.Perdues[0].Files, cas.files);
            ASSERT_EQ(canvi.Errors.size(), 1);
            EXPECT_TRUE(canvi.Errors[0].contains(cas.camp)) << canvi.Errors[0].toStdString();
            // The leading space makes the number match as a whole: " 1 registros" is not found in
            // a message that says 11.
            EXPECT_TRUE(canvi.Errors[0].contains(QString(" %1 registros").arg(cas.files))) << canvi.Errors[0].toStdString();
            EXPECT_EQ(llegeix(cas.lectura), cas.abans);
            EXPECT_EQ(Camps("KDART").Find(cas.camp)->Tipus, tipusAbans);
            // The same change list is run again with nothing else altered, so the confirmation
            // alone makes the difference between refusal and change.
            canvi.ConfirmaPerdues = true;
        }
        EXPECT_TRUE(canvi.ExecutaCanvi(&context)) << canvi.Errors.join("\n").toStdString();
        EXPECT_EQ(llegeix(cas.lectura), cas.despres);
        const tZ72DefinicioCamp* camp = Camps("KDART").Find(cas.camp);
        ASSERT_NE(camp, nullptr);
        EXPECT_EQ(camp->Tipus, cas.tipus);
        EXPECT_EQ(camp->Decimals, cas.decimals);
    }
    // The other row kept what fitted.
    dal::Query q(c, "SELECT EX_TEXTO, CAST(EX_DEC3*100 AS INTEGER) FROM KDART WHERE A_CODIGO='2'");
    ASSERT_TRUE(q.Open() && !q.Eof());
    EXPECT_EQ(q.Value(0).toString().trimmed(), "ab");
    EXPECT_EQ(q.Value(1).toInt(), 150);
}

TEST_P(CampsUsuari, TableWithoutCodeStyleNamesIsAlteredButNotReordered)
{
    tZ72CanviEstructuraCampsExtraTaula canvi;
    canvi.NomTaula = "KDSIN";
    tZ72BDEstructuraTaulaCampExtraCanvi nou;
    nou.NomCamp = "COLOR";
    nou.Tipus = tCaracter;
    nou.Longitud = 15;
    canvi.Camps.push_back(nou);
    EXPECT_TRUE(canvi.ExecutaCanvi(&context)) << canvi.Errors.join("\n").toStdString();
    // The new column stays where the engine adds it, at the end.
    EXPECT_EQ(Columnes("KDSIN"), QStringList({"CODIGO", "NOMBRE", "COLOR"}));
    // For this table the change does not refresh the dictionary, which still holds the two code
    // fields. COLOR appears after the rebuild that follows.
    EXPECT_EQ(Camps("KDSIN").Count(), 2);
    context.InicialitzaDefinicioTaules(QString(), false);
    ASSERT_EQ(Camps("KDSIN").Count(), 3);
    EXPECT_EQ(Camps("KDSIN").Items(2)->Longitud, 15);
}

TEST_P(CampsUsuari, RefusedNameAltersNothing)
{
    // One name for each reason to refuse: a code field's own name, characters that would end the
    // statement, a reserved word in lower case and a leading digit.
    const char* noms[] = {"A_CODIGO", "EX_NOTA; DROP TABLE KDSIN", "select", "1ABC"};
    for (const char* nom : noms) {
        tZ72CanviEstructuraCampsExtraTaula canvi;
        canvi.NomTaula = "KDART";
        tZ72BDEstructuraTaulaCampExtraCanvi fora;
        // A valid drop is placed ahead of the bad name. EX_CANT must still be there at the end, so
        // the whole list has to be checked before the first column is altered.
        fora.Antic_NomCamp = "EX_CANT";
        canvi.Camps.push_back(fora);
        tZ72BDEstructuraTaulaCampExtraCanvi nou;
        nou.NomCamp = nom;
        nou.Longitud = 5;
        canvi.Camps.push_back(nou);
        EXPECT_FALSE(canvi.ExecutaCanvi(&context)) << nom;
        EXPECT_FALSE(canvi.Errors.isEmpty());
    }
    // A code field is no user field to drop.
    tZ72CanviEstructuraCampsExtraTaula canvi;
    canvi.NomTaula = "KDART";
    tZ72BDEstructuraTaulaCampExtraCanvi fora;
    fora.Antic_NomCamp = "A_NOMBRE";
    canvi.Camps.push_back(fora);
    EXPECT_FALSE(canvi.ExecutaCanvi(&context));
    // All seven columns of KDART are left after five refused lists, and the next line shows that
    // KDSIN still exists with its two.
    EXPECT_EQ(Columnes("KDART").size(), 7);
    EXPECT_EQ(Columnes("KDSIN").size(), 2);
}

TEST(NomCampUsuari, LettersDigitsUnderscoreWithinLimitNotReservedNorOwn)
{
    tZ72DefTaula taula;
    taula.Nom = "KDART";
    taula.DefCamps.Add("A_CODIGO", tCaracter, tcPrimarykey, 10, 0, d_No);
    // Makes A_CODIGO a code field and EX_COLOR, added next, a user column. This decides two cases
    // below: "a_codigo" is refused whatever its case, while "EX_COLOR" is valid because a user
    // column may keep its name.
    taula.DefCamps.NumCampsNoExtra = 1;
    taula.DefCamps.Add("EX_COLOR", tCaracter, tcNormal, 10, 0, d_Total);
    // The length limit lies between 31 and 32 characters. Letters are the unaccented ones, so
    // "AÑO" is refused, and a line break after a valid name is refused as well, which a pattern
    // that merely matches up to the end of a line would let through.
    const struct {
        QString nom;
        bool valid;
    } casos[] = {{"EX_OK", true},     {"ex_minus2", true},         {"EX_COLOR", true},  {QString(31, u'A'), true},
                 {QString(32, u'A'), false}, {"", false},           {"1ABC", false},     {"_ABC", false},
                 {"A-B", false},      {"A B", false},              {"AÑO", false},      {"A\"B", false},
                 {"SELECT", false},   {"order", false},            {"a_codigo", false}, {"EX_OK\n", false}};
    for (const auto& c : casos) {
        QString error;
        EXPECT_EQ(NomCampUsuariValid(c.nom, taula, error), c.valid) << c.nom.toStdString();
        // The message is filled in exactly when the name is refused, so a caller may show it
        // without looking at anything else.
        EXPECT_EQ(error.isEmpty(), c.valid) << c.nom.toStdString();
    }
}

TEST(NomCampUsuari, QuotedPerEngineOrRefused)
{
    // The name is put in upper case before quoting. Firebird compares quoted names with their
    // case, and names written without quotes are stored in upper case, so a quoted "ex_a" would
    // miss the column EX_A.
    EXPECT_EQ(CitaIdentificador(te_FireBird, "ex_a"), "\"EX_A\"");
    EXPECT_EQ(CitaIdentificador(te_MySql, "ex_a"), "`EX_A`");
    // A name holding a character outside the rules is not escaped but answered with an empty
    // string, so a caller has to check for it before building SQL.
    EXPECT_EQ(CitaIdentificador(te_FireBird, "A\"; DROP"), "");
    EXPECT_EQ(CitaIdentificador(te_MySql, "A`B"), "");
}
