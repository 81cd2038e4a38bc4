// The company dictionary against its catalogue, and a created company database against the
// dictionary, read from the engine's own metadata.
#include "EmpresaProva.h"
#include "KD.Calc.Schema.h"

#include <QHash>
#include <algorithm>
#include <iterator>

using empresaprova::EmpresaProva;

namespace {

// The thread dictionary test has no company open, so it expects both kSempre and kSenseOpcio
// tables to be hidden and only kMai tables to be offered.
enum Amagada {
    kMai,         // always offered by the expression builder
    kSempre,      // never offered
    kSenseOpcio,  // offered only while its company option is on
};

// One table as the catalogue lists it. Own fields: "all", "through F" or "before F";
// predefined values copied up to: "all" or a field name.
struct TaulaCataleg {
    const char* Nom;
    // Order matters here: the text is compared with the joined key fields of the dictionary and,
    // on a real database, with the columns of the primary key in key order.
    const char* Clau;  // key fields joined by "+"
    int Titol;
    int Manteniment;
    quint32 Color;
    int ColumnesFixes;  // 0: the default (2)
    Amagada Visibilitat;
    bool CampsExtra;
    const char* CampsPropis;
    const char* Predefinits;
    // Total number of fields in the completed dictionary, the extra ones included, so it can
    // exceed what CampsPropis counts.
    int Camps;
};

// The catalogue of the company tables, in their fixed order (product adjustments not applied).
const TaulaCataleg kCataleg[] = {
    {"KDBLQ", "B_ID", 12280, 0, 0, 0, kSempre, false, "all", "all", 2},
    {"KDINI", "I_ID", 12000, 0, 0, 0, kMai, true, "all", "all", 196},
    {"KDACU", "A_CODIGO", 12250, 0, 0, 0, kSempre, false, "all", "all", 2},
    {"KDCNF", "C_IDENT+C_USUARIO", 12270, 0, 0, 0, kSempre, false, "all", "all", 3},
    {"KDMCB", "M_CODIGO", 52200, 21010, 358917, 0, kMai, true, "through M_CLAVE", "M_CLAVE", 12},
    {"KDSEC", "S_NUMERO", 2750, 21015, 16512, 0, kMai, true, "through S_CLAVE", "S_CLAVE", 20},
    {"KDPRO", "P_NUMERO", 2020, 21011, 234, 0, kSempre, true, "through P_ULT_COMP", "P_CLAVE", 50},
    {"KDVEN", "V_NUMERO", 13400, 21012, 358917, 0, kMai, true, "through V_CLAVE", "V_CLAVE", 31},
    {"KDCLI", "C_NUMERO", 2100, 21014, 358917, 0, kMai, true, "through C_ULT_VEN", "C_CLAVE", 62},
    {"KDPCL", "C_NUMERO", 7500, 21013, 358917, 0, kSempre, true, "through C_ULT_VEN", "C_CLAVE", 62},
    {"KDART", "A_CODIGO", 2440, 21016, 16512, 3, kMai, true, "before OBSERVACIO", "A_ESCAND", 67},
    {"KDARA", "D_CODIGO+D_CODADI", 7200, 0, 0, 0, kSenseOpcio, false, "all", "all", 2},
    {"KDNFA", "D_CODIGO+D_NUMFAB", 7220, 0, 0, 0, kSenseOpcio, false, "all", "all", 2},
    {"KDAPE", "Q_ID", 7240, 0, 0, 0, kSenseOpcio, false, "all", "all", 9},
    {"KDBAR", "B_ID", 7260, 0, 0, 0, kSenseOpcio, false, "all", "all", 6},
    {"KDDMM", "K_CODIGO+K_LINEA", 7280, 0, 0, 0, kSenseOpcio, false, "all", "all", 3},
    {"KDPAR", "Z_CODIGO+Z_PARTIDA", 7160, 0, 0, 0, kSenseOpcio, false, "all", "all", 5},
    {"KDSMA", "Y_CODIGO+Y_ALMACEN", 7180, 0, 0, 0, kSempre, false, "all", "all", 6},
    {"KDPRM", "O_NOMPRO", 7100, 21017, 16512, 1, kSempre, true, "through O_CLAVE", "O_CLAVE", 24},
    {"KDESC", "E_COD_COM+E_LINEA", 2250, 21018, 16512, 0, kMai, false, "all", "all", 8},
    {"KDLIN", "L_CANAL+L_SERIE+L_NUM_DOC+L_LINEA", 2280, 0, 0, 0, kMai, true, "through L_USUARIO", "L_USUARIO", 31},
    {"KDFAC", "F_CANAL+F_SERIE+F_NUM_FAC", 2320, 21051, 8388736, 0, kMai, false, "through F_STATUS", "all", 53},
    {"KDREC", "R_SERIE+R_NUM_FAC+R_FECH_FAC+R_LINEA+R_NUM_PRO", 2390, 21059, 234, 0, kSempre, false, "all", "all", 21},
    {"KDREV", "R_SERIE+R_NUM_FAC+R_FECH_FAC+R_LINEA+R_NUM_CLI", 7865, 21060, 358917, 0, kMai, false, "all", "all", 23},
    {"KDLNV", "E_FECHA+E_NUMALB+E_RUTA+E_LINEA", 2580, 21057, 358917, 0, kSempre, false, "all", "all", 15},
    {"KDOTR", "T_NUMERO", 7300, 21055, 8388736, 0, kSempre, true, "through T_OBSERVAC", "all", 25},
    {"KDCRM", "X_NUMERO", 7350, 21050, 15365376, 0, kSempre, true, "through X_DETALLE", "all", 17},
    {"KDCRC", "X_USUARIO", 7375, 0, 0, 0, kSempre, false, "all", "all", 2},
    {"KDANX", "X_TABLA+X_CODIGO+X_NOMBRE", 7385, 0, 0, 0, kSempre, false, "all", "all", 7},
    {"KDCVC", "V_REGISTRO", 7800, 21064, 15365376, 0, kSempre, false, "all", "all", 26},
    {"KDCLG", "L_ID", 7850, 0, 0, 0, kMai, false, "all", "all", 9},
    {"KDMOV", "O_CANAL+O_SERIE+O_NUM_DOC+O_CODIGO+O_FECH_DOC+O_ALMACEN_E+O_ALMACEN_S+O_PARTIDA+O_USUARIO", 2425, 0, 0, 0, kSempre, false, "all", "all", 12},
    {"KDMES", "M_ID", 52000, 0, 0, 0, kMai, false, "all", "all", 23},
    {"KDRME", "R_FECHA+R_SERVICIO+R_LINEA", 52150, 0, 8388736, 0, kMai, false, "all", "all", 10},
    {"KDTPV", "V_NUM_CAP", 52050, 0, 0, 0, kMai, false, "all", "all", 21},
    {"KDTPL", "V_NUM_CAP+V_LINEA", 52100, 0, 0, 0, kMai, false, "all", "all", 11},
    {"KDTIK", "T_NUMERO+T_LINEA", 52400, 0, 0, 0, kMai, false, "all", "all", 15},
    {"KDCAJ", "J_NUMERO+J_LINEA", 52300, 0, 0, 0, kMai, false, "all", "all", 17},
    {"KDMEZ", "M_CODIGO+M_LINEA", 52450, 0, 0, 0, kMai, false, "all", "all", 5},
    {"KDREG", "G_REGISTRO", 12300, 21019, 358917, 1, kSempre, true, "through G_CLAVE", "G_CLAVE", 14},
};
// The tests use one index for both kCataleg and the dictionary, so a table added to the dictionary
// without a row here has to stop the build instead of reading past the array.
static_assert(std::size(kCataleg) == NumTaulesEmpresa);

// Key fields are collected in the order of the field definitions, and a generated key counts like
// a plain one. For KDLIN the joined result must read "L_CANAL+L_SERIE+L_NUM_DOC+L_LINEA".
QStringList CampsClau(const tZ72DefTaula& taula)
{
    QStringList claus;
    for (int i = 0; i < taula.DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* camp = taula.DefCamps.Items(i);
        if (camp->Constraints == tcPrimarykey || camp->Constraints == tcPrimaryKeyGenerator)
            claus << camp->NomCamp;
    }
    return claus;
}

// Own fields as the completed dictionary counts them.
int CampsPropisEsperats(const TaulaCataleg& c, const tZ72DefinicioCamps& camps)
{
    // The result is a count, not a position. "through X" includes X, so its index gets 1 added;
    // "before X" stops short of X, so its index already is the count. With X at index 11, "through
    // X" gives 12 and "before X" gives 11. The numbers passed to mid() are the lengths of the two
    // prefixes with their space.
    const QString propis = QString::fromLatin1(c.CampsPropis);
    if (propis.startsWith(QLatin1String("through ")))
        return camps.IndexOf(propis.mid(8)) + 1;
    if (propis.startsWith(QLatin1String("before ")))
        return camps.IndexOf(propis.mid(7));
    return camps.Count();
}

// Unlike the own-field count above, this is the index of the last field copied. "all" therefore
// gives Count() - 1: KDBLQ, with 2 fields, expects 1 here but 2 own fields.
int PredefinitsEsperats(const TaulaCataleg& c, const tZ72DefinicioCamps& camps)
{
    const QString camp = QString::fromLatin1(c.Predefinits);
    return camp == QLatin1String("all") ? camps.Count() - 1 : camps.IndexOf(camp);
}

}  // namespace

// A thread with no company open: the completed dictionary of the product holds the catalogue at
// positions 0 to 39, with the option-dependent side tables hidden, and the framework tables behind.
TEST(CompanySchemaCatalogue, ThreadDictionaryWithoutCompanyFollowsTheCatalogue)
{
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    tZ72IdentitatPrograma identitat;
    // The hook has to be in place before the thread data is built from this identity and its
    // tables are defined, because it is what supplies the company tables.
    identitat.HookTaulesEmpresa = &DefineixTaulesEmpresaVQ;
    tZ72DadesDeThread fil(identitat);
    fil.InicialitzaDefinicioTaules(QString(), false);
    // Fatal, because the loop below indexes the first NumTaulesEmpresa entries. Strictly greater,
    // because at least one framework table must follow them; otherwise the last loop would check
    // nothing.
    ASSERT_GT(fil.Taules.size(), size_t(NumTaulesEmpresa));
    EXPECT_EQ(NumTaulaKDINI, 1);
    EXPECT_EQ(NumTaulaKDREG, 39);
    EXPECT_EQ(fil.QuinaTaulaEs(QStringLiteral("KDREG")), NumTaulaKDREG);
    // The lower-case name must find the same table, so the lookup has to ignore case.
    EXPECT_EQ(fil.QuinaTaulaEs(QStringLiteral("kdini")), NumTaulaKDINI);

    for (int i = 0; i < NumTaulesEmpresa; ++i) {
        const TaulaCataleg& c = kCataleg[i];
        const tZ72DefTaula& t = fil.Taules[size_t(i)];
        SCOPED_TRACE(c.Nom);
        // Fatal, because after a wrong name the remaining comparisons would set one table against
        // another's catalogue row.
        ASSERT_EQ(t.Nom, QString::fromLatin1(c.Nom));
        EXPECT_EQ(t.TipusBaseDades, tZ72BD_Empresa);
        EXPECT_EQ(CampsClau(t).join(u'+'), QString::fromLatin1(c.Clau));
        EXPECT_EQ(t.TitolFitxeriCamps, c.Titol);
        // The product gives reservations their own maintenance window.
        EXPECT_EQ(t.TagManteniment, t.Nom == QLatin1String("KDRME") ? 50001 : c.Manteniment);
        EXPECT_EQ(t.Color, c.Color);
        // A catalogue value of 0 is expected as 2, while KDART's 3 and KDREG's 1 are expected as
        // they stand.
        EXPECT_EQ(t.BusquedaNumColumnesFixes, c.ColumnesFixes == 0 ? 2 : c.ColumnesFixes);
        EXPECT_FALSE(t.BusquedaNoConfigurable);
        // Anything but kMai is expected hidden. This includes the kSenseOpcio tables, such as
        // KDBAR, whose option cannot be on without a company.
        EXPECT_EQ(t.NoVisibleAConstructorExpressions, c.Visibilitat != kMai);
        EXPECT_EQ(t.DefCamps.Count(), c.Camps);
        EXPECT_EQ(t.DefCamps.PotTenirCampsExtra, c.CampsExtra);
        EXPECT_EQ(t.DefCamps.NumCampsNoExtra, CampsPropisEsperats(c, t.DefCamps));
        EXPECT_EQ(t.DefCamps.UltimNumCampNoExtraACopiarDePredefinitsUsuari, PredefinitsEsperats(c, t.DefCamps));
    }
    // Behind the company tables no name may begin with "KD", the prefix by which the metadata
    // queries further down select the company's tables.
    for (size_t i = NumTaulesEmpresa; i < fil.Taules.size(); ++i)
        EXPECT_FALSE(fil.Taules[i].Nom.startsWith(QLatin1String("KD"))) << fil.Taules[i].Nom.toStdString();
}

// The product's adjustments change only the reservations' maintenance code and the access of
// three section fields; every other attribute is the common declaration's.
TEST(CompanySchemaCatalogue, ProductAdjustsReservationsAndSectionAccess)
{
    // Two separate dictionaries are filled, one by the common declaration and one by the
    // product's, so that they can be compared position by position.
    tZ72DefTaules comu;
    tZ72DefTaules producte;
    DefineixTaulesEmpresa(comu, nullptr);
    DefineixTaulesEmpresaVQ(producte, QString(), nullptr);
    // Equal sizes are a precondition of the comparisons below, which use one index for both
    // dictionaries.
    ASSERT_EQ(comu.size(), producte.size());
    EXPECT_EQ(comu[NumTaulaKDRME].TagManteniment, 0);
    EXPECT_EQ(producte[NumTaulaKDRME].TagManteniment, 50001);

    // Access of the three section fields in the common declaration and in the product. Both sides
    // are checked, so a change to the common value is noticed even if the product still overrides
    // it.
    const struct {
        const char* camp;
        tZ72AccesCampEdGlo comu;
        tZ72AccesCampEdGlo producte;
    } seccions[] = {{"S_FAMILIA", d_No, d_Total}, {"S_FOCCAN", d_Lectura, d_No}, {"S_FOCPUNIT", d_Lectura, d_No}};
    for (const auto& s : seccions) {
        EXPECT_EQ(comu[NumTaulaKDSEC].DefCamps.Find(QString::fromLatin1(s.camp))->Acces, s.comu) << s.camp;
        EXPECT_EQ(producte[NumTaulaKDSEC].DefCamps.Find(QString::fromLatin1(s.camp))->Acces, s.producte) << s.camp;
    }

    // Each differing maintenance code or field access adds 1, as a bool converts to 0 or 1. One
    // code (KDRME) and three accesses (KDSEC) make 4, so a further adjustment in another table or
    // field changes the sum and fails the test.
    int diferencies = 0;
    for (size_t t = 0; t < comu.size(); ++t) {
        diferencies += comu[t].TagManteniment != producte[t].TagManteniment;
        for (int i = 0; i < comu[t].DefCamps.Count(); ++i)
            diferencies += comu[t].DefCamps.Items(i)->Acces != producte[t].DefCamps.Items(i)->Acces;
    }
    EXPECT_EQ(diferencies, 4);
}

// The stock movements' warehouses are key columns that a new movement fills with 0.
TEST(CompanySchemaCatalogue, MovementWarehousesDefaultToZero)
{
    tZ72DefTaules taules;
    DefineixTaulesEmpresa(taules, nullptr);
    // Both columns belong to KDMOV's primary key. The column test below expects key columns to
    // have no DEFAULT in the database, so the 0 for "no warehouse" has to come from the
    // dictionary.
    for (const char* nom : {"O_ALMACEN_E", "O_ALMACEN_S"}) {
        const tZ72DefinicioCamp* camp = taules[NumTaulaKDMOV].DefCamps.Find(QString::fromLatin1(nom));
        EXPECT_EQ(camp->Constraints, tcPrimarykey) << nom;
        // Checked apart from the number, because toInt() also returns 0 for an invalid or null
        // variant and the next line alone could not tell "no default" from 0.
        EXPECT_TRUE(camp->ValorPerDefecte.isValid() && !EsVariantNull(camp->ValorPerDefecte)) << nom;
        EXPECT_EQ(camp->ValorPerDefecte.toInt(), 0) << nom;
    }
}

namespace {

// One column as the engine describes it.
struct ColumnaMotor {
    // Counted from 0, like the field index of the dictionary; -1 until a reader fills it in.
    int Posicio = -1;
    // Firebird: RDB$FIELD_TYPE and RDB$FIELD_SUB_TYPE; MySQL: DATA_TYPE in Tipus is 0.
    int Tipus = 0;
    // Filled on Firebird, where 1 marks a scaled integer declared as NUMERIC. It stays 0 on MySQL.
    int SubTipus = 0;
    // In lower case, because the type check compares it with lower-case names. It stays empty on
    // Firebird.
    QString TipusMySQL;
    int Caracters = 0;  // characters of a text column
    int Precisio = 0;
    int Escala = 0;     // decimals (Firebird's negative scale turned positive)
    bool NotNull = false;
    bool AmbDefecte = false;
    QString Defecte;    // Firebird: the DEFAULT clause as written; MySQL: the default value
};

// A foreign key as the engine describes it.
struct ClauForana {
    // One entry stands for one column of a foreign key, as the queries return a row per column.
    // The test compares the number of entries with the number of keys in the dictionary, which
    // holds for single-column keys.
    QString Camp;
    QString TaulaReferida;
    QString CampReferit;
    QString EnEsborrar;
    QString EnActualitzar;
};

// What a company database holds, read from the engine's catalogue.
struct Metadades {
    // Table name, then column name. Both are in upper case, as the dictionary spells them, so its
    // names can be looked up directly.
    QHash<QString, QHash<QString, ColumnaMotor>> Columnes;
    // Columns in key order, which both queries ensure with their ORDER BY, since the readers
    // append row by row.
    QHash<QString, QStringList> ClausPrimaries;
    QHash<QString, QList<ClauForana>> ClausForanes;
};

// Values of RDB$FIELD_TYPE. A text column is expected as CHAR (14); a VARCHAR column has another
// code and would not pass.
constexpr int kSmallInt = 7, kInteger = 8, kChar = 14, kBigInt = 16, kDate = 12, kTime = 13, kTimestamp = 35,
              kBlob = 261;

// Digits an integer column type holds in full.
int DigitsEnter(int tipus)
{
    // A digit counts only if each number of that length fits. SMALLINT ends at 32767, so 4 digits
    // are certain and 5 are not; INTEGER ends at 2147483647, which gives 9; BIGINT gives 18. Other
    // types give 0 and so fail for a field with a length.
    switch (tipus) {
    case kSmallInt: return 4;
    case kInteger: return 9;
    case kBigInt: return 18;
    default: return 0;
    }
}

bool EsClau(const tZ72DefinicioCamp& c) { return c.Constraints == tcPrimarykey || c.Constraints == tcPrimaryKeyGenerator; }
// A variant can be valid and still hold a null, so both tests are needed before a default counts
// as given.
bool TeValor(const QVariant& v) { return v.isValid() && !EsVariantNull(v); }

// The column type a field asks for on Firebird.
void ComprovaTipusFirebird(const tZ72DefinicioCamp& camp, const ColumnaMotor& c)
{
    // The switch lists the field types without a default branch, so that a compiler can warn when
    // a new type has no case here.
    switch (camp.Tipus) {
    case tCaracter:
        EXPECT_EQ(c.Tipus, kChar);
        EXPECT_EQ(c.Caracters, camp.Longitud);
        break;
    case tNumeric:
    case tNumericPositiu:
    case tMoneda:
    case tSubcompte:
        // Money is NUMERIC even with 0 decimals, while the other numeric types become NUMERIC only
        // when they have decimals and are plain integers otherwise. A length of 12 with 2 decimals
        // must read back as precision 12 and scale 2.
        if (camp.Tipus == tMoneda || camp.Decimals > 0) {
            EXPECT_EQ(c.SubTipus, 1) << "NUMERIC";
            EXPECT_EQ(c.Precisio, camp.Longitud);
            EXPECT_EQ(c.Escala, int(camp.Decimals));
        } else {
            // The integer type may be wider than needed but not narrower: a length of 5 is refused
            // on SMALLINT (4 digits) and accepted on INTEGER (9) or BIGINT (18).
            EXPECT_GE(DigitsEnter(c.Tipus), int(camp.Longitud)) << "integer type " << c.Tipus;
            EXPECT_EQ(c.Escala, 0);
        }
        break;
    case tMemorandum: EXPECT_EQ(c.Tipus, kBlob); break;
    case tData: EXPECT_EQ(c.Tipus, kDate); break;
    case tHora: EXPECT_EQ(c.Tipus, kTime); break;
    case tDataHora: EXPECT_EQ(c.Tipus, kTimestamp); break;
    case tBoolea: ADD_FAILURE() << "no company field is boolean"; break;
    }
    // Whether a default belongs there is the caller's check; here its text is compared. Text is
    // quoted, numbers are not: a numeric default of 0 reads "DEFAULT 0", and a text field without
    // a dictionary value reads "DEFAULT ''", as the invalid variant turns into an empty text.
    if (c.AmbDefecte) {
        const QString literal = camp.Tipus == tCaracter ? u'\'' + camp.ValorPerDefecte.toString() + u'\''
                                                        : camp.ValorPerDefecte.toString();
        EXPECT_EQ(c.Defecte, QStringLiteral("DEFAULT ") + literal);
    }
}

// The column type a field asks for on MySQL.
void ComprovaTipusMySQL(const tZ72DefinicioCamp& camp, const ColumnaMotor& c)
{
    switch (camp.Tipus) {
    case tCaracter:
        // Text is VARCHAR on MySQL but CHAR on Firebird, with the same length in characters on
        // both.
        EXPECT_EQ(c.TipusMySQL, QStringLiteral("varchar"));
        EXPECT_EQ(c.Caracters, camp.Longitud);
        break;
    case tNumeric:
    case tNumericPositiu:
    case tMoneda:
    case tSubcompte:
        if (camp.Tipus == tMoneda || camp.Decimals > 0) {
            EXPECT_EQ(c.TipusMySQL, QStringLiteral("decimal"));
            EXPECT_EQ(c.Precisio, camp.Longitud);
            EXPECT_EQ(c.Escala, camp.Decimals);
        } else {
            // INT holds 9 digits in full, so a length of 10 or more asks for BIGINT. Subaccounts
            // are the exception and stay INT whatever their length.
            EXPECT_EQ(c.TipusMySQL, camp.Tipus != tSubcompte && camp.Longitud >= 10 ? QStringLiteral("bigint")
                                                                                     : QStringLiteral("int"));
        }
        break;
    case tMemorandum: EXPECT_EQ(c.TipusMySQL, QStringLiteral("longblob")); break;
    case tData: EXPECT_EQ(c.TipusMySQL, QStringLiteral("date")); break;
    case tHora: EXPECT_EQ(c.TipusMySQL, QStringLiteral("time")); break;
    case tDataHora: EXPECT_EQ(c.TipusMySQL, QStringLiteral("datetime")); break;
    case tBoolea: ADD_FAILURE() << "no company field is boolean"; break;
    }
}

}  // namespace

// Reads the engine's catalogue over the fixture's connection. Each engine has its own reader, but
// both fill the same Metadades, so one test body serves both.
class CompanyMetadata : public EmpresaProva {
protected:
    // Rows of a query on the company database, every value.
    QList<QVariantList> Files(const QString& sql)
    {
        QList<QVariantList> files;
        dal::Query q(Empresa(), sql);
        // A failed query is recorded as a failure and gives no rows. The test then stops at its
        // first check for a table that is not in the result instead of going on with half-read
        // metadata.
        if (!q.Open()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.LastError().message.toStdString();
            return files;
        }
        for (; !q.Eof(); q.Next())
            files << q.Row();
        q.Close();
        return files;
    }

    // Both readers bring their engine's conventions to one form: names in upper case, positions
    // from 0 and decimals as a positive number.
    Metadades LlegeixFirebird();
    Metadades LlegeixMySQL();
};

Metadades CompanyMetadata::LlegeixFirebird()
{
    Metadades m;
    // RDB$RELATION_FIELDS describes the column and RDB$FIELDS the domain behind it, which carries
    // the type. NOT NULL and DEFAULT may stand in either, so COALESCE takes the column's own
    // first. System names are padded with blanks, hence TRIM.
    for (const QVariantList& f : Files(QStringLiteral(
             "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), RF.RDB$FIELD_POSITION, F.RDB$FIELD_TYPE,"
             " COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$FIELD_PRECISION, 0),"
             " COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0),"
             " COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE)"
             " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
             " WHERE RF.RDB$RELATION_NAME STARTING WITH 'KD'"))) {
        ColumnaMotor c;
        c.Posicio = f.at(2).toInt();
        c.Tipus = f.at(3).toInt();
        c.SubTipus = f.at(4).toInt();
        c.Caracters = f.at(5).toInt();
        c.Precisio = f.at(6).toInt();
        // Firebird stores 2 decimals as scale -2; the sign is turned so that the value compares
        // with the field's Decimals.
        c.Escala = -f.at(7).toInt();
        c.NotNull = f.at(8).toInt() == 1;
        c.AmbDefecte = !f.at(9).isNull();
        c.Defecte = f.at(9).toString().trimmed();
        m.Columnes[f.at(0).toString()].insert(f.at(1).toString(), c);
    }
    // A constraint names its index, and the index segments name the columns. Without ordering by
    // segment position a key such as KDCNF's could come out as C_USUARIO+C_IDENT.
    for (const QVariantList& f : Files(QStringLiteral(
             "SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC"
             " JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME"
             " WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND RC.RDB$RELATION_NAME STARTING WITH 'KD'"
             " ORDER BY RC.RDB$RELATION_NAME, S.RDB$FIELD_POSITION")))
        m.ClausPrimaries[f.at(0).toString()] << f.at(1).toString();
    // The foreign key leads to the unique constraint it refers to and then to that constraint's
    // index. Joining the segments on equal position pairs each column with the one it references,
    // instead of with every column of the referenced key.
    for (const QVariantList& f : Files(QStringLiteral(
             "SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME), TRIM(UQ.RDB$RELATION_NAME),"
             " TRIM(US.RDB$FIELD_NAME), TRIM(R.RDB$DELETE_RULE), TRIM(R.RDB$UPDATE_RULE)"
             " FROM RDB$RELATION_CONSTRAINTS RC"
             " JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME"
             " JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME"
             " JOIN RDB$RELATION_CONSTRAINTS UQ ON UQ.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ"
             " JOIN RDB$INDEX_SEGMENTS US ON US.RDB$INDEX_NAME = UQ.RDB$INDEX_NAME"
             "  AND US.RDB$FIELD_POSITION = S.RDB$FIELD_POSITION"
             " WHERE RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND RC.RDB$RELATION_NAME STARTING WITH 'KD'")))
        m.ClausForanes[f.at(0).toString()].append(
            {f.at(1).toString(), f.at(2).toString(), f.at(3).toString(), f.at(4).toString(), f.at(5).toString()});
    return m;
}

Metadades CompanyMetadata::LlegeixMySQL()
{
    Metadades m;
    for (const QVariantList& f : Files(QStringLiteral(
             "SELECT TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, DATA_TYPE, COALESCE(CHARACTER_MAXIMUM_LENGTH, 0),"
             " COALESCE(NUMERIC_PRECISION, 0), COALESCE(NUMERIC_SCALE, 0), IS_NULLABLE, COLUMN_DEFAULT"
             " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE 'KD%'"))) {
        ColumnaMotor c;
        // ORDINAL_POSITION starts at 1 and the dictionary's index at 0.
        c.Posicio = f.at(2).toInt() - 1;
        c.TipusMySQL = f.at(3).toString().toLower();
        c.Caracters = f.at(4).toInt();
        c.Precisio = f.at(5).toInt();
        c.Escala = f.at(6).toInt();
        c.NotNull = f.at(7).toString() == QLatin1String("NO");
        // MariaDB reports a column without default as NULL (or the text "NULL").
        c.AmbDefecte = !f.at(8).isNull() && f.at(8).toString() != QLatin1String("NULL");
        c.Defecte = f.at(8).toString();
        // MySQL may keep table names in lower case, depending on the server's settings, so names
        // are raised to the dictionary's upper case before they become keys.
        m.Columnes[f.at(0).toString().toUpper()].insert(f.at(1).toString().toUpper(), c);
    }
    // Every MySQL primary key is called PRIMARY. Tables outside the dictionary do no harm here,
    // because the results are looked up by dictionary name.
    for (const QVariantList& f : Files(QStringLiteral(
             "SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE"
             " WHERE TABLE_SCHEMA = DATABASE() AND CONSTRAINT_NAME = 'PRIMARY'"
             " ORDER BY TABLE_NAME, ORDINAL_POSITION")))
        m.ClausPrimaries[f.at(0).toString().toUpper()] << f.at(1).toString().toUpper();
    // KEY_COLUMN_USAGE also lists primary and unique keys, which have no referenced table and are
    // filtered out by that. The delete and update rules come from REFERENTIAL_CONSTRAINTS.
    for (const QVariantList& f : Files(QStringLiteral(
             "SELECT K.TABLE_NAME, K.COLUMN_NAME, K.REFERENCED_TABLE_NAME, K.REFERENCED_COLUMN_NAME,"
             " R.DELETE_RULE, R.UPDATE_RULE FROM information_schema.KEY_COLUMN_USAGE K"
             " JOIN information_schema.REFERENTIAL_CONSTRAINTS R ON R.CONSTRAINT_SCHEMA = K.CONSTRAINT_SCHEMA"
             "  AND R.CONSTRAINT_NAME = K.CONSTRAINT_NAME"
             " WHERE K.TABLE_SCHEMA = DATABASE() AND K.REFERENCED_TABLE_NAME IS NOT NULL")))
        m.ClausForanes[f.at(0).toString().toUpper()].append({f.at(1).toString().toUpper(), f.at(2).toString().toUpper(),
                                                             f.at(3).toString().toUpper(), f.at(4).toString(),
                                                             f.at(5).toString()});
    return m;
}

// Every table of the dictionary exists with every column in order, each of the type, length,
// scale, nullability and default its field asks for; the keys are the catalogue's and the
// foreign keys those of the dictionary, deleting in cascade only where marked "*".
TEST_P(CompanyMetadata, TablesColumnsKeysAndForeignKeysFollowTheDictionary)
{
    const Metadades m = EsMySQL() ? LlegeixMySQL() : LlegeixFirebird();
    // The two checks share one signature, so the engine is chosen once and the loop below need not
    // know it.
    const auto comprovaTipus = EsMySQL() ? &ComprovaTipusMySQL : &ComprovaTipusFirebird;
    int cascades = 0;
    for (int t = 0; t < NumTaulesEmpresa; ++t) {
        const tZ72DefTaula& taula = context.Taules[size_t(t)];
        SCOPED_TRACE(taula.Nom.toStdString());
        ASSERT_TRUE(m.Columnes.contains(taula.Nom));
        // On a const hash operator[] returns a copy, which the reference keeps alive, and an
        // unknown key gives an empty value instead of being inserted. That is why the presence of
        // the table, and later of the column, is asserted first.
        const QHash<QString, ColumnaMotor>& cols = m.Columnes[taula.Nom];
        // Together with the lookup of each field below, equal counts also rule out columns that
        // the dictionary does not know.
        EXPECT_EQ(cols.size(), taula.DefCamps.Count());
        for (int i = 0; i < taula.DefCamps.Count(); ++i) {
            const tZ72DefinicioCamp& camp = *taula.DefCamps.Items(i);
            SCOPED_TRACE(camp.NomCamp.toStdString());
            ASSERT_TRUE(cols.contains(camp.NomCamp));
            const ColumnaMotor& c = cols[camp.NomCamp];
            EXPECT_EQ(c.Posicio, i);
            // Keys and plain numeric fields are NOT NULL. Memos never are, and plain text and date
            // fields stay nullable.
            const bool notNull = camp.Tipus != tMemorandum
                                 && (EsClau(camp) || (camp.Constraints == tcNormal && EsTipusDadaNumeric(camp.Tipus)));
            EXPECT_EQ(c.NotNull, notNull);
            // Keys and memos get no default. Other fields get one when the dictionary gives a
            // value, and plain text fields get one in any case. A plain numeric field without a
            // dictionary value would thus be NOT NULL without default, which the check below
            // refuses.
            const bool ambDefecte = !EsClau(camp) && camp.Tipus != tMemorandum
                                    && (TeValor(camp.ValorPerDefecte) || (camp.Constraints == tcNormal && camp.Tipus == tCaracter));
            EXPECT_EQ(c.AmbDefecte, ambDefecte) << c.Defecte.toStdString();
            comprovaTipus(camp, c);
            // An insert that leaves out a column of its own must never hit NOT NULL.
            if (c.NotNull && !EsClau(camp)) {
                EXPECT_TRUE(c.AmbDefecte) << "NOT NULL without default";
            }
        }

        EXPECT_EQ(m.ClausPrimaries.value(taula.Nom).join(u'+'), QString::fromLatin1(kCataleg[t].Clau));

        const QList<tZ72ForeignKey> esperades = DescomponForeignKeys(taula.ForeignKeys);
        const QList<ClauForana> reals = m.ClausForanes.value(taula.Nom);
        // The engine's order of foreign keys does not matter: the counts must agree, and each
        // expected key is then found by its column.
        EXPECT_EQ(reals.size(), esperades.size());
        for (const tZ72ForeignKey& fk : esperades) {
            const QString camp = fk.DonaCamps().value(0);
            SCOPED_TRACE(camp.toStdString());
            const auto real = std::find_if(reals.begin(), reals.end(), [&](const ClauForana& c) { return c.Camp == camp; });
            // Fatal, because real is dereferenced below and end() points at no element.
            ASSERT_NE(real, reals.end());
            EXPECT_EQ(real->TaulaReferida, fk.DonaTaulaReferenciada());
            EXPECT_EQ(real->CampReferit, fk.DonaCampsReferenciats().value(0));
            // Only CASCADE is told apart. Other delete rules count alike as not cascading, under
            // whatever name the engine reports them.
            EXPECT_EQ(real->EnEsborrar == QLatin1String("CASCADE"), fk.Cascada) << real->EnEsborrar.toStdString();
            // A changed key value in the referenced table must be carried into the rows that refer
            // to it, whether or not deletion cascades.
            EXPECT_EQ(real->EnActualitzar, QStringLiteral("CASCADE"));
            cascades += real->EnEsborrar == QLatin1String("CASCADE");
        }
    }
    // Only the terminal log goes with its terminal.
    EXPECT_EQ(cascades, 1);
}
EMPRESA_PROVA_MOTORS(CompanyMetadata);
