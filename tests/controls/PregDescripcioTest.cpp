/*
 * Checks what DonaDescripcioSegonsTipus returns for a value and a prompt type: the found flag, the
 * description, the code and the visible flag. The expected texts come from the records and the
 * small language catalogue that PregProva sets up before a test body runs. Comprova runs one table
 * row and compares the first three results, while the visible flag has a test of its own. Tests
 * that depend on KDINI change the table first, reload the context and only then look values up.
 */
#include "PregProva.h"
#include "Z72.Controls.PregDescripcio.h"
#include "Z72.Core.Glob.h"

namespace {

// TEST_P takes its suite name from a fixture class, so this empty class gives one to the tests
// here; the set-up comes from PregProva.
class PregDescripcio : public PregProva {};

// One lookup and its expected results. The description and the code are compared after trimming,
// so write them here without outer blanks.
struct Cas {
    int tipus;
    const char* valor;
    bool tots;         // blank means all
    const char* ref;   // reference value
    bool trobat;
    const char* descripcio;
    const char* codi;  // nullptr: the value unchanged
};

void Comprova(const Cas& c)
{
    // The call needs a place for the visible flag, but this helper does not compare it, because
    // PanelVisibilityFollowsTheType does.
    bool visible = false, trobat = false;
    QString codi, descripcio;
    const QString valor = QString::fromUtf8(c.valor);
    DonaDescripcioSegonsTipus(valor, tZ72PregTipus(c.tipus), c.tots, QString::fromUtf8(c.ref), visible, trobat, codi,
                              descripcio);
    // Many rows share the checks below, so this label tells which row failed, for example 49 '999'
    // ref ''.
    const std::string on = std::to_string(c.tipus) + " '" + c.valor + "' ref '" + c.ref + "'";
    EXPECT_EQ(trobat, c.trobat) << on;
    EXPECT_EQ(descripcio.trimmed().toStdString(), c.descripcio) << on;
    // With codi at nullptr the trimmed code must equal the value as given. A row whose value has
    // outer blanks therefore needs an explicit codi.
    EXPECT_EQ(codi.trimmed(), c.codi ? QString::fromUtf8(c.codi) : valor) << on;
}

// Rows for a value that is not found expect an empty description, except type 42, which still
// gives the text for a missing sub-account. The value -12 finds customer 12, yet the code stays
// -12. Quotes and brackets in a value or a reference are matched as data: EU' OR '1'='1 finds no
// currency.
TEST_P(PregDescripcio, LooksUpEachSourceByType)
{
    const Cas casos[] = {
        // Company tables.
        {49, "12", false, "", true, "Bar Sol", nullptr},
        {49, "-12", false, "", true, "Bar Sol", nullptr},
        {49, "999", false, "", false, "", nullptr},
        {49, "abc", false, "", false, "", nullptr},
        {49, "", true, "", true, "Todos", nullptr},
        {49, "", false, "", true, "", nullptr},
        {51, "100", false, "", true, "Bebidas", nullptr},
        {51, "", true, "", true, "Todas", nullptr},
        {65, "2", false, "", true, "Cocina", nullptr},
        {58, "EU", false, "", true, "Euro", nullptr},
        {58, "EU' OR '1'='1", false, "", false, "", nullptr},
        {75, "B12345678", false, "", true, "Bar Sol", nullptr},
        // Articles: by supplier reference or alternative code, the article's own code comes back.
        {53, "PRV-77", false, "", true, "Café solo", "CAFE"},
        {53, "8410000000017", false, "", true, "Agua mineral", "AGUA"},
        {53, "0", false, "", false, "", nullptr},
        {54, "CAFE", false, "3", true, "Café solo", "CAFE"},
        {54, "AGUA", false, "3", false, "", nullptr},
        {54, "AGUA", false, "", true, "Agua mineral", "AGUA"},
        {54, "AGUA", false, "3) OR (1=1", false, "", nullptr},
        {55, "AGUA", false, "1", true, "Agua mineral", "AGUA"},
        {55, "CAFE", false, "1", false, "", nullptr},
        // Language texts and code lists.
        {1, "2", false, "", true, "Febrero", nullptr},
        {1, "13", false, "", false, "", nullptr},
        {1, "", true, "", true, "Todos", nullptr},
        {2, "0", false, "", true, "Sin mes", nullptr},
        {24, "V", false, "", true, "Serie de ventas", nullptr},
        {24, "", false, "", true, "Todas", nullptr},
        {76, "1T", false, "", true, "1er trimestre", nullptr},
        {77, "", false, "", true, "AUTO", nullptr},
        {79, "5", false, "", false, "", nullptr},
        {135, "1", false, "", true, "Declaración ordinaria", nullptr},
        {135, "3", false, "", false, "", nullptr},
        {248, "01", false, "", true, "Enero", "1"},
        {248, "A", false, "", false, "", "A"},
        {248, "E1", false, "", false, "", "E1"},
        {248, "0", false, "", false, "", "0"},
        {247, "A", false, "", true, "Atrasos", "A"},
        {249, "", false, "", true, "", ""},
        // Reference lists: the EU members of today.
        {161, "de", false, "", true, "Alemania", nullptr},
        {161, "NL", false, "", true, "Países Bajos", nullptr},
        {161, "SE", false, "", true, "Suecia", nullptr},
        {161, "GB", false, "", false, "", nullptr},
        {161, "ES", false, "", true, "España", nullptr},
        {161, "EU", false, "", false, "", nullptr},
        {163, "", false, "", true, "", nullptr},
        {162, "", false, "", false, "", nullptr},
        // Another product's tables, which this database does not have: not found.
        {85, "1", false, "", false, "", nullptr},
        {217, "5", false, "", false, "", nullptr},
        {245, "B12345678", false, "", false, "", nullptr},
        {34, "100", false, "", false, "", nullptr},
        {42, "4300001", false, "", false, "Subcuenta inexistente", nullptr},
        {85, "", true, "", true, "Todas", nullptr},
        // Free description types.
        {63, "lo que sea", false, "", true, "", nullptr},
        {7, "2026\x01NNNN", false, "", true, "Nueva empresa", nullptr},
    };
    for (const Cas& c : casos)
        Comprova(c);
}

// The names come from lists that PregProva does not fill, so the checks ask for some text instead
// of a fixed one.
TEST_P(PregDescripcio, CountryAndBankListsGiveNames)
{
    bool visible = false, trobat = false;
    QString codi, descripcio;
    DonaDescripcioSegonsTipus(QStringLiteral("FR"), tZ72PregDQPaisISO, false, QVariant(), visible, trobat, codi, descripcio);
    EXPECT_TRUE(trobat);
    EXPECT_FALSE(descripcio.trimmed().isEmpty());
    DonaDescripcioSegonsTipus(QStringLiteral("0049"), tZ72PregBancs, false, QVariant(), visible, trobat, codi, descripcio);
    EXPECT_TRUE(trobat);
    EXPECT_FALSE(descripcio.isEmpty());
    // trobat is still true from the previous bank, so the false expected below has to be written
    // by this call.
    DonaDescripcioSegonsTipus(QStringLiteral("9998"), tZ72PregBancs, false, QVariant(), visible, trobat, codi, descripcio);
    EXPECT_FALSE(trobat);
}

TEST_P(PregDescripcio, PanelVisibilityFollowsTheType)
{
    struct V { int tipus; const char* valor; bool visible; };
    // Visibility is separate from being found: 49 with 999 has no record but stays visible. For
    // types 24 and 0 it depends on the value, hidden when there is one and visible when it is
    // blank.
    const V casos[] = {{24, "A", false}, {24, "", true}, {26, "", false}, {0, "2026", false}, {0, "", true},
                       {6, "", false}, {33, "A1", false}, {251, "X", false}, {49, "999", true},
                       {72, "ABCD", false}};
    for (const V& c : casos) {
        // The flag starts as the opposite of the expected result, so a call that left it untouched
        // would fail the row.
        bool visible = !c.visible, trobat = false;
        QString codi, descripcio;
        DonaDescripcioSegonsTipus(QString::fromLatin1(c.valor), tZ72PregTipus(c.tipus), false, QVariant(), visible,
                                  trobat, codi, descripcio);
        EXPECT_EQ(visible, c.visible) << c.tipus << " " << c.valor;
    }
}

TEST_P(PregDescripcio, LanguageListReadsTheCompanySettings)
{
    Executa(QStringLiteral("UPDATE KDINI SET I_IDIOMA1=:I"), {{"I", "Catalán"}});
    // The statement above changes the table directly, so the context has to reload its KDINI
    // values before the lookups.
    context.RefrescaValorsTaulaINI();
    // Value 0 is the company language, whose text is catalogue entry 1047. Value 1 gives the name
    // just stored in I_IDIOMA1. Value 2 has no name here, and x is not a number.
    const Cas casos[] = {{67, "0", false, "", true, "Idioma de la empresa", nullptr},
                         {67, "1", false, "", true, "Catalán", nullptr},
                         {67, "2", false, "", false, "", nullptr},
                         {67, "x", false, "", false, "", nullptr}};
    for (const Cas& c : casos)
        Comprova(c);
}

TEST_P(PregDescripcio, UserComesFromTheCommonDatabase)
{
    // This row goes into the common database, not the company one, so a ZQ left by an interrupted
    // run is removed before the insert.
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(QStringLiteral("DELETE FROM USUARIOS WHERE U_CODIGO=:C"), {{"C", "ZQ"}}));
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(
        QStringLiteral("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE) VALUES (:C, :N)"), {{"C", "ZQ"}, {"N", "Marta"}}))
        << context.ConnexioComu().LastError().message.toStdString();
    Comprova({32, "ZQ", false, "", true, "Marta", nullptr});
    Comprova({32, "ZZZZ", false, "", false, "", nullptr});
    // Failed checks in Comprova do not end the test, so this clean-up is still reached after them.
    context.ConnexioComu().ExecSQL(QStringLiteral("DELETE FROM USUARIOS WHERE U_CODIGO=:C"), {{"C", "ZQ"}});
}

TEST_P(PregDescripcio, CompanyTypesKnowTheOpenCompany)
{
    Executa(QStringLiteral("UPDATE KDINI SET I_EJERCIC=:A, I_EMPRESA=:N"), {{"A", 2026}, {"N", "Restaurante Prueba"}});
    context.RefrescaValorsTaulaINI();
    // A company value is the year, character 1 and the four-digit number. The separator is added
    // as a QChar because in "\x010001" the digits would join the hex escape. The table above can
    // write "2026\x01NNNN", since N is not a hex digit.
    const QString abierta = QStringLiteral("2026") + QChar(1) + QStringLiteral("0001");
    bool visible = false, trobat = false;
    QString codi, descripcio;
    DonaDescripcioSegonsTipus(abierta, tZ72PregEmpresa, false, QVariant(), visible, trobat, codi, descripcio);
    EXPECT_TRUE(trobat);
    // The open year: the name alone.
    EXPECT_EQ(descripcio.trimmed(), QStringLiteral("Restaurante Prueba"));
    // The open company is refused by the "other company" types.
    DonaDescripcioSegonsTipus(abierta, tZ72PregEmpresaDiferentaOberta, false, QVariant(), visible, trobat, codi, descripcio);
    // trobat was true after the first lookup, so this false comes from the call itself.
    EXPECT_FALSE(trobat);
    DonaDescripcioSegonsTipus(abierta, tZ72PregEmpresaDiferentaObertaMateixExercici, false, QVariant(), visible, trobat,
                              codi, descripcio);
    EXPECT_FALSE(trobat);
    DonaDescripcioSegonsTipus(abierta, tZ72PregEmpresaAmbNNNNiDiferentaOberta, false, QVariant(), visible, trobat, codi,
                              descripcio);
    EXPECT_FALSE(trobat);
    // A company that does not exist.
    DonaDescripcioSegonsTipus(QStringLiteral("2026") + QChar(1) + QStringLiteral("0777"), tZ72PregEmpresa, false,
                              QVariant(), visible, trobat, codi, descripcio);
    EXPECT_FALSE(trobat);
}

EMPRESA_PROVA_MOTORS(PregDescripcio);

}  // namespace
