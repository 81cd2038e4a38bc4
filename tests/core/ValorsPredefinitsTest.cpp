/*
 * Checks how the starting values of a new record are put together and which source wins.
 * CalculaValorsPerDefecteiPredefinits begins with the table's own calculation, then applies the
 * stored document and the user-field defaults, and ends with an empty mark for the key. An entry
 * whose name starts with a minus is a mark, not a plain field value. The first fixture replaces
 * storage, user fields and evaluator with hooks in memory; the second runs SELECT defaults against
 * a company database on each engine. The hooks are static, so both fixtures clear what they set.
 */
#include "MotorsProva.h"
#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Core.ValorsPredefinits.h"
#include "Z72.Util.Exception.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// An article table with user fields (U_...) after its own.
tZ72DefTaula TaulaArticles()
{
    tZ72DefTaula t;
    t.Nom = "KDARTICULOS";
    t.DefCamps.Add("A_CODIGO", tCaracter, tcPrimarykey, 10, 0, d_Total);
    t.DefCamps.Add("A_NOMBRE", tCaracter, tcNormal, 40, 0, d_Total);
    t.DefCamps.Add("A_PRECIO", tMoneda, tcNormal, 12, 4, d_Total);
    t.DefCamps.Add("A_UNIDADES", tNumeric, tcNormal, 6, 0, d_Total);
    t.DefCamps.Add("U_DOBLE", tNumeric, tcAdmetNull, 6, 0, d_Total);
    t.DefCamps.Add("U_SUMA", tNumeric, tcAdmetNull, 6, 0, d_Total);
    t.DefCamps.Add("U_TEXTO", tCaracter, tcAdmetNull, 20, 0, d_Total);
    t.DefCamps.Add("U_MAL", tCaracter, tcAdmetNull, 20, 0, d_Total);
    t.DefCamps.Add("U_SQL", tCaracter, tcAdmetNull, 20, 0, d_Total);
    // The first four fields added are the table's own, so the U_ fields begin at index 4. Another
    // own field above them means raising this number.
    t.DefCamps.NumCampsNoExtra = 4;
    return t;
}

// The values of an option list as "name=value" lines in order, for comparing whole results.
std::string Entrades(const tZ72Opcions& o)
{
    // Order is kept, so comparing two results also compares the order of their entries. A null
    // value and an empty text both print as "NAME=", so a test that cares about the difference has
    // to look at the type as well.
    QStringList r;
    for (const tZ72Opcio& e : o.fOpcions)
        r << e.Clau + "=" + e.Valor.toString();
    return r.join(" | ").toStdString();
}

// Joins the expected lines with the same separator, so that both sides of a comparison are plain
// strings and a failure prints them readably.
std::string Entrades(const QStringList& l)
{
    return l.join(" | ").toStdString();
}

// The three arguments are replaced in one pass, so a percent sign inside camps is not taken for a
// placeholder. The bytes are Latin-1 to agree with the encoding declared in the header.
QByteArray Document(const char* arrel, const char* versio, const QString& camps)
{
    return QString("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<%1><VERSION>%2</VERSION>%3</%1>")
        .arg(arrel, versio, camps)
        .toLatin1();
}

// Nothing is escaped here: valor is inserted as XML source, which lets a case pass a character
// reference such as &#241;.
QString Campo(const char* nom, const char* valor)
{
    return QString("<CAMPO><NOMBRE>%1</NOMBRE><VALOR>%2</VALOR></CAMPO>").arg(nom, valor);
}

// The settings blobs kept in memory by scope and identifier, and a small evaluator that knows
// "1+1" and "A_UNIDADES*2" and fails on anything else.
class ValorsPredefinits : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Blobs are looked up by a key such as "3/VPREDEF_KDART". A request for a particular user
        // finds nothing, so the tests see only settings stored without a user.
        tZ72HooksValorsPredefinits::OnLlegeixBlobConfiguracio = [this](int ambit, const QString& ident,
                                                                     const QString& usuari, QByteArray& contingut) {
            if (!usuari.isEmpty() || !blobs.contains(QString("%1/%2").arg(ambit).arg(ident)))
                return false;
            contingut = blobs.value(QString("%1/%2").arg(ambit).arg(ident));
            return true;
        };
        tZ72HooksValorsPredefinits::OnDonaCampsUsuari = [this](const tZ72DefTaula&) { return campsUsuari; };
        tZ72HooksValorsPredefinits::OnAvaluaExpressio = [this](const QString& expr,
                                                             const QList<tZ72VariableAvaluador>& vars) -> QVariant {
            // Recorded before the expression is examined, so a failing expression leaves its
            // variables here too. Each call overwrites the list of the one before.
            variablesVistes = vars;
            if (expr == "1+1")
                return 2;
            // With no A_UNIDADES among the variables the loop ends without a result and the
            // exception below is thrown.
            if (expr == "A_UNIDADES*2")
                for (const tZ72VariableAvaluador& v : vars)
                    if (v.Nom == "A_UNIDADES")
                        return v.Valor.toInt() * 2;
            throw Exception("Expresión incorrecta");
        };
    }
    // The hooks hold a pointer to this fixture, which GoogleTest destroys after the test. Left in
    // place, they would be called on a dead object by whatever test runs next.
    void TearDown() override
    {
        tZ72HooksValorsPredefinits::OnLlegeixBlobConfiguracio = {};
        tZ72HooksValorsPredefinits::OnDonaCampsUsuari = {};
        tZ72HooksValorsPredefinits::OnAvaluaExpressio = {};
    }

    tZ72DefTaula taula = TaulaArticles();
    QHash<QString, QByteArray> blobs;
    QList<tZ72CampUsuariPredefinit> campsUsuari;
    QList<tZ72VariableAvaluador> variablesVistes;
};

}  // namespace

TEST_F(ValorsPredefinits, NothingStoredGivesOnlyTheKeyMark)
{
    campsUsuari.clear();
    const tZ72Opcions r = CalculaValorsPerDefecteiPredefinits(taula, "A1", nullptr, true);
    EXPECT_EQ(Entrades(r), Entrades(QStringList{"-A_CODIGO="}));
    // The mark holds an empty text, not a null value, which Entrades cannot show.
    EXPECT_EQ(r.fBuscaValorOpcio("-A_CODIGO").metaType().id(), QMetaType::QString);
}

// The identifier takes only the first letters of the table name: KDARTICULOS gives VPREDEF_KDART.
// Loading and calculating are checked apart because they filter differently.
TEST_F(ValorsPredefinits, StoredValuesForFieldsTheTableHas)
{
    EXPECT_EQ(AmbitValorsPredefinits(taula), 3);
    EXPECT_EQ(IdentificadorValorsPredefinits(taula), "VPREDEF_KDART");
    blobs["3/VPREDEF_KDART"] = Document("VPREDEF_KDART", "000001",
                                        Campo("A_NOMBRE", "Vino") + Campo("A_VIEJO", "x") + Campo("A_PRECIO", "1,5") +
                                            Campo("A_CODIGO", "K"));
    // Loading returns every stored entry, even the unknown A_VIEJO and the key; it is the
    // calculation that drops them.
    EXPECT_EQ(Entrades(CarregaConfiguracioValorsPerDefecte(taula, QString())),
              Entrades({"-A_CODIGO=", "A_NOMBRE=Vino", "A_VIEJO=x", "A_PRECIO=1,5", "A_CODIGO=K"}));
    // The field that no longer exists is left out; the key is never predefined (its mark is empty).
    EXPECT_EQ(Entrades(CalculaValorsPerDefecteiPredefinits(taula, "A1", nullptr, false)),
              Entrades({"A_NOMBRE=Vino", "A_PRECIO=1,5", "-A_CODIGO="}));
    // Without a code the stored values are not applied.
    EXPECT_EQ(Entrades(CalculaValorsPerDefecteiPredefinits(taula, QString(), nullptr, false)),
              Entrades({"-A_CODIGO="}));
    // A table of the common database keeps them in scope 1.
    taula.TipusBaseDades = tZ72BD_ComuPrograma;
    // The document is still stored under scope 3, so a lookup in scope 1 finds nothing and only
    // the key mark is left.
    EXPECT_EQ(Entrades(CarregaConfiguracioValorsPerDefecte(taula, QString())), Entrades({"-A_CODIGO="}));
}

// The mark -A_NOMBRE keeps the stored "Vino" out. A_UNIDADES has no mark: the calculation gives 3,
// the length of "ABC", and the stored 7 replaces it.
TEST_F(ValorsPredefinits, MarkOfTheCalculationBeatsTheStoredValue)
{
    taula.OnCalculaCampsPerDefecte = [](const QString& codi) {
        tZ72Opcions o;
        o.fPosaValorOpcio("-A_NOMBRE", "");
        o.fPosaValorOpcio("A_UNIDADES", codi.size());
        return o;
    };
    blobs["3/VPREDEF_KDART"] =
        Document("VPREDEF_KDART", "000001", Campo("A_NOMBRE", "Vino") + Campo("A_UNIDADES", "7"));
    EXPECT_EQ(Entrades(CalculaValorsPerDefecteiPredefinits(taula, "ABC", nullptr, false)),
              Entrades({"-A_NOMBRE=", "A_UNIDADES=7", "-A_CODIGO="}));
}

TEST_F(ValorsPredefinits, DocumentsThatAreNotReadAsAWhole)
{
    struct Cas {
        const char* nom;
        QByteArray document;
        QStringList esperat;
    };
    const QString vi = Campo("A_NOMBRE", "Vino");
    // Another version, another root name, damaged XML or a doctype discards the whole document. An
    // unexpected element only ends the walk: A_NOMBRE before <OTRO/> is kept and A_PRECIO after it
    // is lost. A field with no name is skipped, while one with no value gives an empty text. The
    // last case puts the raw byte F1 in the document, so it passes only if the declared encoding
    // is followed.
    const Cas casos[] = {
        {"version", Document("VPREDEF_KDART", "000002", vi), {"-A_CODIGO="}},
        {"root", Document("VPREDEF_OTRO", "000001", vi), {"-A_CODIGO="}},
        {"damaged", "<VPREDEF_KDART><VERSION>000001</VERSION><CAMPO>", {"-A_CODIGO="}},
        {"doctype", "<?xml version=\"1.0\"?><!DOCTYPE VPREDEF_KDART [<!ENTITY e \"Vino\">]>"
                    "<VPREDEF_KDART><VERSION>000001</VERSION><CAMPO><NOMBRE>A_NOMBRE</NOMBRE><VALOR>&e;</VALOR>"
                    "</CAMPO></VPREDEF_KDART>",
         {"-A_CODIGO="}},
        {"walk stops at another name",
         Document("VPREDEF_KDART", "000001", vi + "<OTRO/>" + Campo("A_PRECIO", "2")), {"-A_CODIGO=", "A_NOMBRE=Vino"}},
        {"field without name or value",
         Document("VPREDEF_KDART", "000001",
                  "<CAMPO><VALOR>x</VALOR></CAMPO><CAMPO><NOMBRE>A_NOMBRE</NOMBRE></CAMPO>"),
         {"-A_CODIGO=", "A_NOMBRE="}},
        {"latin-1 text", Document("VPREDEF_KDART", "000001", Campo("A_NOMBRE", "Espa&#241;a")).replace("&#241;", "\xf1"),
         {"-A_CODIGO=", QString::fromLatin1("A_NOMBRE=Espa\xf1" "a")}},
    };
    for (const Cas& cas : casos) {
        // Each case overwrites the same key, so nothing from the case before can be read.
        blobs["3/VPREDEF_KDART"] = cas.document;
        EXPECT_EQ(Entrades(CarregaConfiguracioValorsPerDefecte(taula, QString())), Entrades(cas.esperat)) << cas.nom;
    }
}

TEST_F(ValorsPredefinits, WrittenDocumentReadsBack)
{
    // The angle brackets must be escaped on writing, or the document would not read back. The C++
    // literal is split after \xf1 because the a that follows is a hexadecimal digit and would be
    // taken into the escape.
    const QByteArray document = DocumentValorsPredefinits(
        "VPREDEF_KDART", {{"A_NOMBRE", QString::fromLatin1("Ca\xf1" "a <b>")}, {"A_UNIDADES", "null_value"}});
    EXPECT_TRUE(document.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    blobs["3/VPREDEF_KDART"] = document;
    EXPECT_EQ(Entrades(CarregaConfiguracioValorsPerDefecte(taula, QString())),
              Entrades({"-A_CODIGO=", QString::fromLatin1("A_NOMBRE=Ca\xf1" "a <b>"), "A_UNIDADES=null_value"}));
}

// Each user field shows one way of merging. The mark -U_DOBLE stays a mark and takes 3*2 = 6;
// U_TEXTO keeps "fijo"; the zero in U_SUMA gives way to 2. U_MAL cannot be evaluated, so its text
// becomes the value, and the blank U_VACIO gives no entry.
TEST_F(ValorsPredefinits, UserFieldExpressionsAndHowTheyMerge)
{
    taula.OnCalculaCampsPerDefecte = [](const QString&) {
        tZ72Opcions o;
        o.fPosaValorOpcio("A_UNIDADES", "3");
        o.fPosaValorOpcio("-U_DOBLE", "0");  // a mark that takes the user default
        o.fPosaValorOpcio("U_TEXTO", "fijo");  // a value that is kept
        o.fPosaValorOpcio("U_SUMA", QVariant(0));  // zero: replaced
        return o;
    };
    campsUsuari = {{"U_DOBLE", "A_UNIDADES*2"},
                   {"U_SUMA", "1+1"},
                   {"U_TEXTO", "1+1"},
                   {"U_MAL", "no compila ("},
                   {"U_VACIO", "   "}};
    const tZ72Opcions r = CalculaValorsPerDefecteiPredefinits(taula, "A1", nullptr, true);
    EXPECT_EQ(Entrades(r), Entrades({"A_UNIDADES=3", "-U_DOBLE=6", "U_TEXTO=fijo", "U_SUMA=2",
                                     "U_MAL=no compila (", "-A_CODIGO="}));
    // The evaluator saw the fields of the table with their kinds; marks are no variables.
    ASSERT_EQ(variablesVistes.size(), 3);
    EXPECT_EQ(variablesVistes.at(0).Nom, "A_UNIDADES");
    // The calculation supplied the text "3"; the numeric type of the field turns it into a 64-bit
    // integer.
    EXPECT_EQ(variablesVistes.at(0).Valor.metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(variablesVistes.at(1).Valor.metaType().id(), QMetaType::QString);
    // Still 0 and not the computed 2: the evaluator is given the values from before the merge, so
    // one user field does not see the result of another.
    EXPECT_EQ(variablesVistes.at(2).Valor, QVariant(0));

    // Switched off, or with no evaluator wired, nothing is computed (or the text stands).
    EXPECT_FALSE(CalculaValorsPerDefecteiPredefinits(taula, "A1", nullptr, false).ExisteixOpcio("U_MAL"));
    // With no evaluator the expression itself is taken as the value, and "1+1" replaces the zero.
    tZ72HooksValorsPredefinits::OnAvaluaExpressio = {};
    EXPECT_EQ(CalculaValorsPerDefecteiPredefinits(taula, "A1", nullptr, true).fBuscaValorOpcio("U_SUMA").toString(),
              "1+1");
}

// A money text with a decimal comma, "2,5", must arrive as the number 2.5, and a date as a
// date-time. The mark -A_NOMBRE is left out, hence two variables from three entries.
TEST_F(ValorsPredefinits, MoneyAndDateVariables)
{
    taula.DefCamps.Add("A_ALTA", tData, tcAdmetNull, 0, 0, d_Total);
    tZ72Opcions o;
    o.fPosaValorOpcio("A_PRECIO", "2,5");
    o.fPosaValorOpcio("A_ALTA", QDate(2024, 3, 1));
    o.fPosaValorOpcio("-A_NOMBRE", "x");
    const QList<tZ72VariableAvaluador> v = PassaValorsAAvaluador(taula, o);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v.at(0).Valor, QVariant(2.5));
    EXPECT_EQ(v.at(1).Valor.toDateTime().date(), QDate(2024, 3, 1));
}

// 4300000000017 does not fit in 32 bits; keeping only the low 32 would give 737736721.
TEST_F(ValorsPredefinits, WholeNumberVariablesKeepSixtyFourBits)
{
    tZ72Opcions o;
    o.fPosaValorOpcio("A_UNIDADES", "4300000000017");
    const QList<tZ72VariableAvaluador> v = PassaValorsAAvaluador(taula, o);
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v.at(0).Valor.toLongLong(), 4300000000017LL);
}

namespace {

// User-field defaults that query the company database, on each engine.
class ValorsPredefinitsSQL : public motorsprova::EntornMotor {
protected:
    void SetUp() override
    {
        PreparaContext();
        // A skip or fatal failure inside PreparaContext returns from that function alone, so it
        // has to be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The database is created and filled through a local connection, which is closed before
        // the context opens the same database on its own connection.
        dal::Connection c;
        ASSERT_TRUE(context.DonaDriver()->Driver_CreaBDEmpresa(ip, "KD", "2019", "1", "C", c));
        ASSERT_TRUE(c.ExecSQL("CREATE TABLE KDALM (C_ALMACEN VARCHAR(5) NOT NULL PRIMARY KEY, A_NOM VARCHAR(20))"));
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDALM VALUES ('A1', 'Central')"));
        c.Close();
        ASSERT_TRUE(context.ObraBDEmpresaDeterminada("KD", "2019", "1", context.ConnexioEmpresa()));
    }

    // GoogleTest also calls this after a SetUp that skipped or failed, so the company database may
    // not have been opened. Both databases are closed before the MySQL ones are dropped.
    void TearDown() override
    {
        tZ72HooksValorsPredefinits::OnDonaCampsUsuari = {};
        context.TancaBDEmpresa();
        context.TancaBDComu();
        if (GetParam() == motorsprova::Motor::MySQL)
            motorsprova::EsborraBasesMySQL(ip);
    }

    // Gives -1 when the query cannot run, which matches no expected count and so cannot pass for
    // an empty table.
    int Magatzems()
    {
        dal::Query q(context.ConnexioEmpresa(), "SELECT COUNT(*) FROM KDALM");
        return q.Open() ? q.Value(0).toInt() : -1;
    }

};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, ValorsPredefinitsSQL, MOTORS_PROVA);

// A SELECT that returns a row replaces even a value already present, unlike the "1+1" expression
// that left "fijo" alone. A missing table or an empty result keeps the earlier value: "antes" and
// 5. A text with a second statement, or one that merely contains a SELECT, gives no entry.
TEST_P(ValorsPredefinitsSQL, OneSelectOnlyAndFailuresAreSkipped)
{
    tZ72DefTaula taula = TaulaArticles();
    taula.OnCalculaCampsPerDefecte = [](const QString&) {
        tZ72Opcions o;
        o.fPosaValorOpcio("U_SQL", "antes");
        o.fPosaValorOpcio("-U_TEXTO", "marca");
        o.fPosaValorOpcio("U_MAL", "antes");
        o.fPosaValorOpcio("U_SUMA", QVariant(5));
        return o;
    };
    tZ72HooksValorsPredefinits::OnDonaCampsUsuari = [](const tZ72DefTaula&) {
        return QList<tZ72CampUsuariPredefinit>{
            {"U_SQL", "select A_NOM from KDALM where C_ALMACEN = 'A1'"},
            {"U_TEXTO", "SELECT C_ALMACEN FROM KDALM"},
            {"U_MAL", "SELECT X FROM NO_EXISTE"},
            {"U_SUMA", "SELECT 1 FROM KDALM WHERE C_ALMACEN = 'ZZ'"},
            {"U_DOBLE", "SELECT 1 FROM KDALM; DELETE FROM KDALM"},
            {"U_NOMBRE2", "DELETE FROM KDALM WHERE C_ALMACEN IN (SELECT C_ALMACEN FROM KDALM)"},
        };
    };
    const tZ72Opcions r = CalculaValorsPerDefecteiPredefinits(taula, "A1", &context.ConnexioEmpresa(), true);
    EXPECT_EQ(r.fBuscaValorOpcio("U_SQL").toString().trimmed(), "Central");
    // The result goes into the mark itself; no plain U_TEXTO entry may appear beside it.
    EXPECT_EQ(r.fBuscaValorOpcio("-U_TEXTO").toString().trimmed(), "A1");
    EXPECT_FALSE(r.ExisteixOpcio("U_TEXTO"));
    EXPECT_EQ(r.fBuscaValorOpcio("U_MAL").toString(), "antes");
    EXPECT_EQ(r.fBuscaValorOpcio("U_SUMA"), QVariant(5));
    EXPECT_FALSE(r.ExisteixOpcio("U_DOBLE"));
    EXPECT_FALSE(r.ExisteixOpcio("U_NOMBRE2"));
    // The one row still there shows that neither DELETE ran. The check after it shows that the
    // queries left no transaction open on the caller's connection.
    EXPECT_EQ(Magatzems(), 1);
    EXPECT_FALSE(context.ConnexioEmpresa().InTransaction());

    // Inside a transaction the caller keeps open, the query still runs and the transaction stays.
    ASSERT_TRUE(context.ConnexioEmpresa().StartTransaction());
    EXPECT_EQ(CalculaValorsPerDefecteiPredefinits(taula, "A1", &context.ConnexioEmpresa(), true)
                  .fBuscaValorOpcio("U_SQL")
                  .toString()
                  .trimmed(),
              "Central");
    EXPECT_TRUE(context.ConnexioEmpresa().InTransaction());
    // Ends the transaction this test opened, before TearDown closes the database.
    context.ConnexioEmpresa().Rollback();
}

TEST_P(ValorsPredefinitsSQL, DatasetTakesTheFieldEntries)
{
    // Declared before the dataset, which is given its address, and therefore destroyed after it.
    tZ72DefTaula taula;
    taula.Nom = "KDALM";
    taula.DefCamps.Add("C_ALMACEN", tCaracter, tcPrimarykey, 5, 0, d_Total);
    taula.DefCamps.Add("A_NOM", tCaracter, tcNormal, 20, 0, d_Total);
    taula.OnCalculaCampsPerDefecte = [](const QString&) {
        tZ72Opcions o;
        o.fPosaValorOpcio("A_NOM", "Nuevo");
        return o;
    };
    tZ72Taula t(context.ConnexioEmpresa(), &taula);
    t.Open();
    // The row has to be appended before it is filled, since the values go into the current record.
    t.Append();
    OmpleValorsPerDefecteDataSet(t, CalculaValorsPerDefecteiPredefinits(taula, "B2", nullptr, false));
    // The code "B2" passed to the calculation does not reach the key field, and the key mark
    // writes nothing. The key is NOT NULL, so it must be set by hand before Post.
    EXPECT_TRUE(t.FieldByName("C_ALMACEN").isNull());
    t.SetFieldByName("C_ALMACEN", "B2");
    t.Post();
    ASSERT_TRUE(t.Locate("C_ALMACEN", {"B2"}));
    EXPECT_EQ(t.FieldByName("A_NOM").toString(), "Nuevo");
    EXPECT_EQ(Magatzems(), 2);
}
