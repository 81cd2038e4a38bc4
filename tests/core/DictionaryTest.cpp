/*
 * Checks the table dictionary in memory, without opening a database. The field-list and
 * foreign-key tests come first, then the common tables are built for several program names and
 * compared with literal expectations, and the last tests rebuild with a company hook and a
 * user-field loader. Definitions are turned into short text signatures, so one string comparison
 * covers name, kind, length, key, access and default. The rebuild takes its program name from the
 * argument or, when that is blank, from a process-wide product name, which the test that changes
 * it puts back.
 */
#include "Z72.Core.CommonTables.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <gtest/gtest.h>

namespace {

// Runs fn and returns the message of the Exception it throws. The marker text stands for a normal
// return, so a missing error shows up as a plain mismatch. An exception of another type is not
// caught here and fails the calling test.
QString Missatge(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Finds a table by its exact name, case included. The result points into taules, so it is good
// only while that list lives and is not rebuilt. It is null when no table has the name, which is
// why the loops over expected tables assert on it first.
const tZ72DefTaula* Taula(const tZ72DefTaules& taules, const QString& nom)
{
    for (const tZ72DefTaula& t : taules)
        if (t.Nom == nom)
            return &t;
    return nullptr;
}

// Keeps the order of the list, because the order of the tables is itself under test.
QStringList Noms(const tZ72DefTaules& taules)
{
    QStringList noms;
    for (const tZ72DefTaula& t : taules)
        noms << t.Nom;
    return noms;
}

// Rebuilds without a hook or a loader, so the result holds the common tables alone and no user
// fields.
tZ72DefTaules Diccionari(const QString& programa)
{
    tZ72DefTaules taules;
    InicialitzaDefinicioTaules(taules, programa);
    return taules;
}

// "NAME C5 PK Full" plus the default when it differs from the kind's own.
QString Signatura(const tZ72DefinicioCamp& c)
{
    // The three arrays are indexed by the enum values themselves, so their order must follow the
    // enums and a new kind, constraint or access level needs its entry here. A tCaracter field of
    // length 10 with tcPrimarykey and d_Lectura gives "C10 PK Read".
    static const char* tipus[] = {"C", "N", "P", "MON", "SUB", "M", "D", "H", "DH", "B"};
    static const char* claus[] = {"", " NULL", " PK", " GEN"};
    static const char* acces[] = {" No", " Read", " Full"};
    QString text = c.NomCamp + u' ' + QString::fromLatin1(tipus[c.Tipus]);
    // A memo is written without its length, as in "X_ANEXO M Full", so these tests do not pin the
    // length a memo is defined with.
    if (c.Tipus != tMemorandum)
        text += QString::number(c.Longitud);
    // Decimals appear only when there are some: length 8 with 2 decimals reads "8.2", and length 8
    // with none reads "8".
    if (c.Decimals)
        text += u'.' + QString::number(c.Decimals);
    text += QString::fromLatin1(claus[c.Constraints]) + QString::fromLatin1(acces[c.Acces]);
    // Only a default that departs from the kind's own is written. A null is spelled out as =null,
    // which keeps it apart from an empty string, written as =''.
    if (c.ValorPerDefecte != ValorPerDefecteDeTipus(c.Tipus))
        text += QStringLiteral(" =") + (EsVariantNull(c.ValorPerDefecte)
                                            ? QStringLiteral("null")
                                            : u'\'' + c.ValorPerDefecte.toString() + u'\'');
    return text;
}

// Joins the field signatures in field order, so a moved field changes the text as much as a
// changed one. CODPOST gives "C_CODPOSTA C5 PK Full; C_POBLACIO C34 PK Full".
QString Signatura(const tZ72DefTaula& t)
{
    QStringList camps;
    for (int i = 0; i < t.DefCamps.Count(); ++i)
        camps << Signatura(*t.DefCamps.Items(i));
    return camps.join(QStringLiteral("; "));
}

}  // namespace

// IndexOf reports a missing name as -1, while Find throws. Callers of Find can therefore use the
// pointer directly, and the error text names the field that was asked for.
TEST(DefinicioCamps, IndexOfIgnoresCaseAndFindNamesTheMissingField)
{
    tZ72DefinicioCamps camps;
    camps.Add(QStringLiteral("U_CODIGO"), tCaracter, tcPrimarykey, 10, 0, d_Lectura);
    camps.Add(QStringLiteral("U_NOMBRE"), tCaracter, tcNormal, 30, 0, d_Total);
    EXPECT_EQ(camps.IndexOf(QStringLiteral("u_codigo")), 0);
    EXPECT_EQ(camps.IndexOf(QStringLiteral("U_Nombre")), 1);
    EXPECT_EQ(camps.IndexOf(QStringLiteral("U_CLAVE")), -1);
    EXPECT_EQ(camps.Find(QStringLiteral("u_nombre"))->Longitud, 30);
    EXPECT_EQ(Missatge([&] { camps.Find(QStringLiteral("U_CLAVE")); }), "Campo U_CLAVE no encontrado");
}

TEST(DefinicioCamps, AddRefusesEmptyAndRepeatedNamesAddingNothing)
{
    tZ72DefinicioCamps camps;
    camps.Add(QStringLiteral("A"), tNumeric, tcNormal, 4, 0, d_Total);
    // The message repeats the name as passed, "a", although the stored field is "A". That shows
    // both that the duplicate check ignores case and which spelling it reports.
    EXPECT_EQ(Missatge([&] { camps.Add(QStringLiteral("a"), tCaracter, tcNormal, 4, 0, d_Total); }),
              "Nombre de campo a duplicado");
    // Giving an explicit default takes the same duplicate check.
    EXPECT_EQ(Missatge([&] { camps.Add(QStringLiteral("A"), tCaracter, tcNormal, 4, 0, d_Total, QVariant(1)); }),
              "Nombre de campo A duplicado");
    EXPECT_EQ(Missatge([&] { camps.Add(QString(), tCaracter, tcNormal, 4, 0, d_Total); }),
              "No se ha indicado el nombre del campo");
    ASSERT_EQ(camps.Count(), 1);
    // The surviving field is still the numeric one, so a refused Add has not overwritten the entry
    // it clashed with.
    EXPECT_EQ(camps.Items(0)->Tipus, tNumeric);
}

// Covers the ten kinds with no default given, then two explicit defaults, one of them null.
TEST(DefinicioCamps, DefaultValueFollowsTheKindUnlessGiven)
{
    // Text, dates and times start as null, numbers as 0 and booleans as false. A memo is the odd
    // one out with the number 1.
    const struct { tZ72TipusDada tipus; QVariant esperat; } casos[] = {
        {tCaracter, VariantNull()}, {tNumeric, QVariant(0)},   {tNumericPositiu, QVariant(0)},
        {tMoneda, QVariant(0)},     {tSubcompte, QVariant(0)}, {tMemorandum, QVariant(1)},
        {tData, VariantNull()},     {tHora, VariantNull()},    {tDataHora, VariantNull()},
        {tBoolea, QVariant(false)},
    };
    tZ72DefinicioCamps camps;
    for (const auto& cas : casos) {
        // Names are made from the number of the kind, F0, F1 and so on, so that Add does not
        // refuse them as duplicates.
        const tZ72DefinicioCamp* camp =
            camps.Add(QStringLiteral("F%1").arg(int(cas.tipus)), cas.tipus, tcNormal, 5, 0, d_Total);
        // The type is compared apart from the value because QVariant equality converts between
        // numeric types: 0 and false would pass as equal.
        EXPECT_EQ(camp->ValorPerDefecte.metaType(), cas.esperat.metaType()) << cas.tipus;
        EXPECT_EQ(camp->ValorPerDefecte, cas.esperat) << cas.tipus;
    }
    const tZ72DefinicioCamp* amb = camps.Add(QStringLiteral("X"), tCaracter, tcNormal, 5, 0, d_Total,
                                             QVariant(QStringLiteral("abc")));
    EXPECT_EQ(amb->ValorPerDefecte, QVariant(QStringLiteral("abc")));
    // An explicit null is not the same as leaving the argument out, which would give this numeric
    // field 0.
    const tZ72DefinicioCamp* nul = camps.Add(QStringLiteral("Y"), tNumeric, tcNormal, 5, 0, d_Total, VariantNull());
    EXPECT_TRUE(EsVariantNull(nul->ValorPerDefecte));
}

// Follows one list through deletion, resizing and copying, checking that lookups by name agree
// with the positions after the changes.
TEST(DefinicioCamps, DeleteCountAndCopyKeepTheListConsistent)
{
    tZ72DefinicioCamps camps;
    for (const char* nom : {"A", "B", "C", "D"})
        camps.Add(QString::fromLatin1(nom), tCaracter, tcNormal, 1, 0, d_Total);
    // Removes B and leaves A, C, D. The next two calls use -1 and 3, both outside a list of three,
    // and change nothing, so C ends up at position 1.
    camps.Delete(1);
    camps.Delete(-1);
    camps.Delete(3);
    ASSERT_EQ(camps.Count(), 3);
    EXPECT_EQ(camps.IndexOf(QStringLiteral("C")), 1);

    // Growing the list fills the new positions with null entries. Code that walks the fields after
    // SetCount must expect a null from Items.
    camps.SetCount(5);
    EXPECT_EQ(camps.Count(), 5);
    EXPECT_EQ(camps.Items(4), nullptr);
    EXPECT_EQ(camps.IndexOf(QStringLiteral("X")), -1);  // empty slots are skipped
    // The valid positions are 0 to Count() - 1, so 5 is the first one refused in a list of five.
    EXPECT_THROW(camps.Items(5), std::out_of_range);
    // Shrinking to two keeps A and C, and drops D together with the empty slots.
    camps.SetCount(2);
    EXPECT_EQ(camps.IndexOf(QStringLiteral("D")), -1);
    camps.Add(QStringLiteral("D"), tNumeric, tcNormal, 1, 0, d_Total);  // the name is free again

    camps.PotTenirCampsExtra = true;
    camps.NumCampsNoExtra = 2;
    // The copy has its own field objects. Changing the length of A to 99 and then deleting it in
    // copia leaves camps with A at length 1 and three fields, while the two extra-field settings
    // travel with the copy.
    tZ72DefinicioCamps copia = camps;
    copia.Find(QStringLiteral("A"))->Longitud = 99;
    copia.Delete(0);
    EXPECT_EQ(camps.Find(QStringLiteral("A"))->Longitud, 1);
    EXPECT_EQ(camps.Count(), 3);
    EXPECT_TRUE(copia.PotTenirCampsExtra);
    EXPECT_EQ(copia.NumCampsNoExtra, 2);

    camps.Clear();
    EXPECT_EQ(camps.Count(), 0);
}

// Commas part the entries, "|" parts the fields from the referenced table, and ";" parts several
// fields. A leading "*" sets Cascada and is not part of the field name.
TEST(ForeignKeys, EntriesSplitIntoFieldsTableAndCascade)
{
    const QString text = QStringLiteral("*G_USUARIO|USUARIOS(U_CODIGO),A;B|KDART(X;Y),,C|KDCLI(C_CODIGO)");
    const QList<tZ72ForeignKey> fks = DescomponForeignKeys(text);
    // The text has four comma-separated pieces, but the one between the two adjacent commas is
    // empty and is dropped.
    ASSERT_EQ(fks.size(), 3);
    EXPECT_TRUE(fks[0].Cascada);
    EXPECT_EQ(fks[0].Camps, "G_USUARIO");
    EXPECT_EQ(fks[0].DonaTaulaReferenciada(), "USUARIOS");
    EXPECT_EQ(fks[0].DonaCampsReferenciats(), QStringList{"U_CODIGO"});
    EXPECT_FALSE(fks[1].Cascada);
    EXPECT_EQ(fks[1].DonaCamps(), (QStringList{"A", "B"}));
    EXPECT_EQ(fks[1].DonaCampsReferenciats(), (QStringList{"X", "Y"}));

    // The field part must equal the name exactly: "A" is not the entry "A;B".
    EXPECT_EQ(DonaTaulaReferenciada(text, QStringLiteral("G_USUARIO")), "USUARIOS");
    EXPECT_EQ(DonaTaulaReferenciada(text, QStringLiteral("C")), "KDCLI");
    EXPECT_EQ(DonaTaulaReferenciada(text, QStringLiteral("A")), "");
    EXPECT_EQ(DonaTaulaReferenciada(text, QStringLiteral("A;B")), "KDART");
    // No text means no keys: an empty list, not one blank entry.
    EXPECT_TRUE(DescomponForeignKeys(QString()).isEmpty());
}

// The position of a table in the list is part of the contract, so whole name lists are compared
// and not just their contents.
TEST(CommonTables, RebuildGivesTheTablesInTableNumberOrder)
{
    const QStringList esperat = {"INI",      "ANEXOS",     "CODPOST", "TEXTOS",       "BLQ",
                                 "USUARIOS", "CORRESPGES", "DOCUMENTOS", "MACROS",   "CONFIG",
                                 "CONFIGIMPORT", "CFGDSP", "ACCESOS", "MFCFG",        "SPOOLER"};
    // Joining the names into one std::string makes a failure print both lists as readable text.
    EXPECT_EQ(Noms(Diccionari(QStringLiteral("QUORVA"))).join(u' ').toStdString(), esperat.join(u' ').toStdString());
    EXPECT_EQ(Noms(Diccionari(QStringLiteral("BLINTEX"))), esperat);
    // A product without import definitions nor point-of-sale devices lacks both tables.
    QStringList sense = esperat;
    sense.removeAll(QStringLiteral("CONFIGIMPORT"));
    sense.removeAll(QStringLiteral("CFGDSP"));
    // Removing the two names from the full list also checks that the remaining tables keep their
    // relative order.
    EXPECT_EQ(Noms(Diccionari(QStringLiteral("DRAVIK"))), sense);
}

// Compares 14 of the 15 common tables in full. USUARIOS is left to its own test, because its
// fields depend on the program.
TEST(CommonTables, EveryFieldAsDefined)
{
    // In the INI row, "S_ID N4 PK No =''" reads as a numeric key of length 4 without access whose
    // default is an empty string. The default is written because the kind's own would be 0.
    const struct { const char* taula; const char* camps; } casos[] = {
        {"INI", "S_ID N4 PK No =''; S_VERDAT C7 No =''"},
        {"ANEXOS", "X_TABLA C5 PK Full; X_CODIGO C13 PK Full; X_NOMBRE C70 PK Full; X_EXTENSION C7 Full; "
                   "X_AFICHA C1 Full; X_FECHA DH8 Full; X_ANEXO M Full"},
        {"CODPOST", "C_CODPOSTA C5 PK Full; C_POBLACIO C34 PK Full"},
        {"TEXTOS", "X_CARPETA1 C15 PK Full; X_CARPETA2 C15 PK Full; X_CARPETA3 C15 PK Full; "
                   "X_CARPETA4 C15 PK Full; X_CARPETA5 C15 PK Full; X_NOMBRE C80 PK Full; X_ACCESO C1 Full; "
                   "X_USUARIO C10 Full; X_FECHA D8 Full; X_TEXTO M Full"},
        {"BLQ", "B_ID C16 PK Read"},
        {"CORRESPGES", "G_USUARIO C10 PK No; G_GRUPO P2 PK Full; G_NOMBRE C30 Full; G_DESTINO C30 No; "
                       "G_CONDIC C100 No; G_ASUNTO C100 Full; G_CAMPO C30 No"},
        {"DOCUMENTOS", "D_GRUPO C15 PK Full; D_NOMBRE C50 PK Full; D_ACCESO C1 Full; D_USUARIO C10 Full; "
                       "D_DOCUMENTO M Full"},
        {"MACROS", "M_IDENT C31 PK Full; M_USUARIO C10 PK Full; M_DATOS M Full"},
        {"CONFIG", "C_IDENT C20 PK Full; C_USUARIO C10 PK Full; C_DATOS M Full"},
        {"CONFIGIMPORT", "D_NOMBRE C50 PK Full; D_ARCHIVO C40 Full; D_RUTA C100 Full; D_DOCUMENTO M Full"},
        {"CFGDSP", "D_CODIGO C1 PK Full; D_DESCRIP C41 PK Full; D_ACCESO C40 Full; D_INICIO C40 Full; "
                   "D_FINAL C40 Full; D_EXPA_ON C40 Full; D_EXPA_OFF C40 Full; D_SUBR_ON C40 Full; "
                   "D_SUBR_OFF C40 Full; D_COLR_ON C40 Full; D_COLR_OFF C40 Full; D_CORTE C40 Full; "
                   "D_ZUMBADOR C40 Full; D_ADIC_1 C200 Full; D_ADIC_2 C40 Full; D_ADIC_3 C40 Full"},
        {"ACCESOS", "A_NOMBRE C30 PK Full; A_ACCESO M Full"},
        {"MFCFG", "I_ID N6 GEN No; I_NOME C20 Full; I_NUMF C15 Full; I_DCON N3 Full; I_ULTR D8 Full; "
                  "I_PMOD C40 Full; I_CMOD C3 Full; I_OCPREF C4 Full; I_OCEXCE C6 Full; I_SMTP_S C60 Full; "
                  "I_SMTP_U C60 Full; I_SMTP_C C60 Full; I_CONFLECT N3 Full; I_E_MAIL C60 Full; "
                  "I_POP3_S C60 Full; I_POP3_U C60 Full; I_POP3_C C60 Full"},
        {"SPOOLER", "S_ID N10 GEN No; S_ESTADO C1 Full; S_DIAHORA C14 Full; S_DIAHORAO C14 Full; "
                    "S_SERIE C1 Full; S_REINT N1 Full; S_EMPRESA C6 Full; S_EJERCICIO C4 Full; "
                    "S_REMPRESA C40 Full; S_RPERSONA C30 Full; S_CODUSU C10 Full; S_E_MAIL C60 No; "
                    "S_SMTP_S C60 No; S_SMTP_U C60 No; S_SMTP_C C60 No; S_DEMPRESA C30 Full; "
                    "S_DPERSONA C40 Full; S_DTIPO C1 Full; S_DADDR C60 Full; S_ASUNTO C60 Full; "
                    "S_MENSAJE M Full; S_ID_VI3 N6 Full"},
    };
    const tZ72DefTaules taules = Diccionari(QStringLiteral("QUORVA"));
    for (const auto& cas : casos) {
        const tZ72DefTaula* t = Taula(taules, QString::fromLatin1(cas.taula));
        // Stops the test here when a table is missing, since the next line dereferences the
        // pointer.
        ASSERT_NE(t, nullptr) << cas.taula;
        EXPECT_EQ(Signatura(*t).toStdString(), cas.camps) << cas.taula;
    }
    // S_ID_VI3's explicit default is the same whole number 0 its kind gives.
    EXPECT_EQ(Taula(taules, QStringLiteral("SPOOLER"))->DefCamps.Find(QStringLiteral("S_ID_VI3"))->ValorPerDefecte,
              QVariant(0));
}

// Checks the settings kept on the table itself, beside its fields. The rows are looked up by name,
// so their order here does not matter.
TEST(CommonTables, TableSettingsTitlesColoursAndDatabases)
{
    const struct {
        const char* nom; int titol; quint32 color; tZ72TipusBaseDades bd; bool ocult;
    } casos[] = {
        {"INI", 0, 0, tZ72BD_ComuZ72, true},
        {"ANEXOS", 8900, ColorTaulesComunes, tZ72BD_ComuZ72, false},
        {"CODPOST", 9475, ColorTaulesComunes, tZ72BD_ComuZ72, false},
        {"TEXTOS", 8920, ColorTaulesComunes, tZ72BD_ComuZ72, false},
        {"BLQ", 8935, 0, tZ72BD_ComuPrograma, true},
        {"USUARIOS", 8700, ColorTaulesComunes, tZ72BD_ComuPrograma, false},
        {"CORRESPGES", 9140, ColorTaulesComunes, tZ72BD_ComuPrograma, false},
        {"DOCUMENTOS", 8950, ColorTaulesComunes, tZ72BD_ComuPrograma, false},
        {"MACROS", 8960, ColorTaulesComunes, tZ72BD_ComuPrograma, false},
        {"CONFIG", 8970, ColorTaulesComunes, tZ72BD_ComuPrograma, false},
        {"CONFIGIMPORT", 8990, ColorTaulesComunes, tZ72BD_ComuPrograma, false},
        {"CFGDSP", 8850, 0, tZ72BD_ComuPrograma, false},
        {"ACCESOS", 8980, ColorTaulesComunes, tZ72BD_ComuPrograma, false},
        {"MFCFG", 5580, ColorTaulesComunes, tZ72BD_Correspondencia, true},
        {"SPOOLER", 5639, ColorTaulesComunes, tZ72BD_Correspondencia, false},
    };
    // The rows below compare with the constant and would follow a change in it, so its value is
    // pinned once: 234 * 65536 + 117 * 256 = 15365376.
    EXPECT_EQ(ColorTaulesComunes, 234u << 16 | 117u << 8);
    const tZ72DefTaules taules = Diccionari(QStringLiteral("QUORVA"));
    // The equal count makes a table added to the dictionary without a row here fail the test.
    ASSERT_EQ(taules.size(), std::size(casos));
    for (const auto& cas : casos) {
        const tZ72DefTaula* t = Taula(taules, QString::fromLatin1(cas.nom));
        ASSERT_NE(t, nullptr) << cas.nom;
        EXPECT_EQ(t->TitolFitxeriCamps, cas.titol) << cas.nom;
        EXPECT_EQ(t->Color, cas.color) << cas.nom;
        EXPECT_EQ(t->TipusBaseDades, cas.bd) << cas.nom;
        EXPECT_EQ(t->NoVisibleAConstructorExpressions, cas.ocult) << cas.nom;
        EXPECT_TRUE(t->BusquedaNoConfigurable) << cas.nom;
        // USUARIOS is the one common table that accepts extra user fields.
        EXPECT_EQ(t->DefCamps.PotTenirCampsExtra, t->Nom == "USUARIOS") << cas.nom;
        // CORRESPGES differs from the other common tables in three settings: three fixed search
        // columns in place of two, a maintenance tag, and a cascading key to the users table.
        EXPECT_EQ(t->BusquedaNumColumnesFixes, t->Nom == "CORRESPGES" ? 3 : 2) << cas.nom;
        EXPECT_EQ(t->TagManteniment, t->Nom == "CORRESPGES" ? 1044 : 0) << cas.nom;
        EXPECT_EQ(t->ForeignKeys, t->Nom == "CORRESPGES" ? "*G_USUARIO|USUARIOS(U_CODIGO)" : "") << cas.nom;
        // With no user fields loaded, the count of own fields is the whole count and the copy
        // limit is the last position. BLQ, with one field, has 1 and 0, and USUARIOS has 128 and
        // 127.
        EXPECT_EQ(t->DefCamps.NumCampsNoExtra, t->DefCamps.Count()) << cas.nom;
        EXPECT_EQ(t->DefCamps.UltimNumCampNoExtraACopiarDePredefinitsUsuari, t->DefCamps.Count() - 1) << cas.nom;
    }
}

// Compares the users table of two programs. The second has 120 fields against 128, and U_LTF_COD
// moves from position 121 to 115, so code that relies on column numbers has to know the program.
TEST(CommonTables, UsersTableHas128FieldsHereAndLacksKitchenAndHandheldInRetail)
{
    const tZ72DefTaules vq = Diccionari(QStringLiteral("QUORVA"));
    // A reference into vq, so vq must stay alive and unchanged for as long as u is used.
    const tZ72DefinicioCamps& u = Taula(vq, QStringLiteral("USUARIOS"))->DefCamps;
    ASSERT_EQ(u.Count(), 128);
    EXPECT_EQ(u.Items(126)->NomCamp, "U_IMAGEN");
    EXPECT_EQ(u.Items(127)->NomCamp, "U_A_ACTIVO");
    // The column positions that the common-database upgrade writes (1-based) must match.
    EXPECT_EQ(u.IndexOf(QStringLiteral("U_LTF_COD")) + 1, 121);
    EXPECT_EQ(u.IndexOf(QStringLiteral("U_LTF_CFG")) + 1, 122);
    EXPECT_EQ(u.IndexOf(QStringLiteral("U_TPTDMH")) + 1, 125);
    EXPECT_EQ(u.IndexOf(QStringLiteral("U_TPTDMV")) + 1, 126);
    // These two check neighbours, not absolute positions: each named field must directly follow
    // the other.
    EXPECT_EQ(u.IndexOf(QStringLiteral("U_FMTOTFX")), u.IndexOf(QStringLiteral("U_I_COLOR_2")) + 1);
    EXPECT_EQ(u.IndexOf(QStringLiteral("U_I_NOMBRE_3")), u.IndexOf(QStringLiteral("U_FTPVZ_B")) + 1);

    const struct { const char* camp; const char* signatura; } casos[] = {
        {"U_CODIGO", "U_CODIGO C10 PK Read"},   {"U_NOMBRE", "U_NOMBRE C30 Full"},
        {"U_IDIOMA", "U_IDIOMA N2 No"},         {"U_U_EMPRESA", "U_U_EMPRESA N6 Read"},
        {"U_U_FECHA", "U_U_FECHA D16 No"},      {"U_TECPRO8", "U_TECPRO8 C40 No"},
        {"U_E_MAIL", "U_E_MAIL C60 Full"},      {"U_POP3_C", "U_POP3_C C250 No"},
        {"U_I_NOMBRE_2", "U_I_NOMBRE_2 C132 No"}, {"U_I_BANDEJA_3", "U_I_BANDEJA_3 N3 No"},
        {"U_FMTVECF", "U_FMTVECF C26 No"},      {"U_FVECF_I", "U_FVECF_I N1 No"},
        {"U_FVECF_B", "U_FVECF_B N3 No"},       {"U_I_ELA3", "U_I_ELA3 C50 No"},
        {"U_FMTELA3", "U_FMTELA3 C26 No"},      {"U_LTC_CFG", "U_LTC_CFG C250 No"},
        {"U_BAS_CFG", "U_BAS_CFG C20 No"},      {"U_LTF_CFG", "U_LTF_CFG C250 No"},
        {"U_TPTTAC", "U_TPTTAC M No"},          {"U_A_ACTIVO", "U_A_ACTIVO C20 No"},
    };
    // Find throws when a field is missing, so the dereference is not reached with a null and the
    // test ends with the name of the field.
    for (const auto& cas : casos)
        EXPECT_EQ(Signatura(*u.Find(QString::fromLatin1(cas.camp))).toStdString(), cas.signatura);

    const tZ72DefTaules pw = Diccionari(QStringLiteral("BLINTEX"));
    const tZ72DefinicioCamps& r = Taula(pw, QStringLiteral("USUARIOS"))->DefCamps;
    EXPECT_EQ(r.Count(), 120);
    EXPECT_EQ(Missatge([&] { r.Find(QStringLiteral("U_TPTDMH")); }), "Campo U_TPTDMH no encontrado");
    EXPECT_EQ(r.IndexOf(QStringLiteral("U_I_ELA1")), -1);
    EXPECT_EQ(r.IndexOf(QStringLiteral("U_FMTELA3")), -1);
    EXPECT_EQ(r.IndexOf(QStringLiteral("U_LTF_COD")) + 1, 115);
    EXPECT_EQ(r.Items(r.Count() - 1)->NomCamp, "U_A_ACTIVO");
}

// A name made of blanks counts as no name. With the product set to BLINTEX the users table must
// lack U_TPTDMH, which the table built for QUORVA has.
TEST(Rebuild, BlankProgramNameTakesTheProductName)
{
    const QString abans = DonaNomPrograma();
    SetNomPrograma(QStringLiteral("BLINTEX"));
    const tZ72DefTaules taules = Diccionari(QStringLiteral("  "));
    // Put back before the checks, because the product name is shared with the tests that run later
    // in this process.
    SetNomPrograma(abans);
    EXPECT_EQ(Taula(taules, QStringLiteral("USUARIOS"))->DefCamps.IndexOf(QStringLiteral("U_TPTDMH")), -1);
    EXPECT_EQ(DonaNomProgramaDiccionari(QStringLiteral("QUORVA")), "QUORVA");
}

// Rebuilds the same list twice with a hook that adds two company tables and a loader that adds one
// user field to each table allowed to have them.
TEST(Rebuild, CompanyTablesComeFirstAndUserFieldsAreNeverLoadedTwice)
{
    QString programaRebut;
    const tZ72HookTaulesEmpresa hook = [&](tZ72DefTaules& taules, const QString& programa, tZ72DadesDeThread*) {
        programaRebut = programa;
        // The settings of art are finished before the second emplace_back, since growing a
        // contiguous list can move its elements and leave the reference dangling.
        taules.emplace_back();
        tZ72DefTaula& art = taules.back();
        art.Nom = QStringLiteral("KDART");
        art.BusquedaNumColumnesFixes = 1;
        art.DefCamps.Add(QStringLiteral("A_CODIGO"), tCaracter, tcPrimarykey, 13, 0, d_Total);
        art.DefCamps.Add(QStringLiteral("A_DESCRIP"), tCaracter, tcNormal, 40, 0, d_Total);
        art.DefCamps.PotTenirCampsExtra = true;
        art.DefCamps.NumCampsNoExtra = 2;
        // Set to 0 on purpose. The rebuild would work out 1 for two fields, so finding 0
        // afterwards proves that a value given by the hook is kept.
        art.DefCamps.UltimNumCampNoExtraACopiarDePredefinitsUsuari = 0;
        // A list that may carry user fields but left its own count to the rebuild.
        taules.emplace_back();
        tZ72DefTaula& cli = taules.back();
        cli.Nom = QStringLiteral("KDCLI");
        cli.DefCamps.Add(QStringLiteral("C_CODIGO"), tCaracter, tcPrimarykey, 10, 0, d_Total);
        cli.DefCamps.PotTenirCampsExtra = true;
    };
    QStringList carregades;
    // Records which tables the rebuild asks for, in order. Those whose lists do not allow extra
    // fields must not turn up here.
    const tZ72CarregaCampsUsuari carrega = [&](tZ72DefTaula& taula) {
        carregades << taula.Nom;
        taula.DefCamps.Add(QStringLiteral("Z_EXTRA"), tCaracter, tcAdmetNull, 20, 0, d_Total);
    };

    // Declared outside the loop so that the second pass starts from a filled list. The result must
    // again be 17 tables, 2 from the hook and 15 common ones, with Z_EXTRA present once.
    tZ72DefTaules taules;
    for (int vegada = 0; vegada < 2; ++vegada) {
        carregades.clear();
        InicialitzaDefinicioTaules(taules, QStringLiteral("QUORVA"), hook, carrega);
        ASSERT_EQ(taules.size(), 17u);
        EXPECT_EQ(programaRebut, "QUORVA");
        EXPECT_EQ(taules[0].Nom, "KDART");
        EXPECT_EQ(taules[1].Nom, "KDCLI");
        EXPECT_EQ(taules[2].Nom, "INI");
        EXPECT_EQ(carregades, (QStringList{"KDART", "KDCLI", "USUARIOS"}));

        const tZ72DefinicioCamps& art = taules[0].DefCamps;
        // Two fields of its own plus Z_EXTRA make 3, while the count of own fields stays at 2.
        EXPECT_EQ(art.Count(), 3);
        EXPECT_EQ(art.NumCampsNoExtra, 2);
        EXPECT_EQ(art.UltimNumCampNoExtraACopiarDePredefinitsUsuari, 0);
        EXPECT_EQ(taules[0].BusquedaNumColumnesFixes, 1);
        const tZ72DefinicioCamps& cli = taules[1].DefCamps;
        EXPECT_EQ(cli.Count(), 2);
        // The hook left this count unset, so the rebuild takes it before the loader runs: 1 own
        // field, then 2 in total with Z_EXTRA.
        EXPECT_EQ(cli.NumCampsNoExtra, 1);
        EXPECT_EQ(cli.Items(0)->NomCamp, "C_CODIGO");
        EXPECT_EQ(Taula(taules, QStringLiteral("USUARIOS"))->DefCamps.Count(), 129);
        EXPECT_EQ(Taula(taules, QStringLiteral("USUARIOS"))->DefCamps.NumCampsNoExtra, 128);
    }

    // Without a loader no user field is read.
    carregades.clear();
    // The list still holds user fields from the loop above; KDART coming back with 2 fields shows
    // that they are gone.
    InicialitzaDefinicioTaules(taules, QStringLiteral("QUORVA"), hook);
    EXPECT_TRUE(carregades.isEmpty());
    EXPECT_EQ(taules[0].DefCamps.Count(), 2);
}

// An exception from the hook reaches the caller, and a list that was full before the call is left
// empty. Callers cannot count on the old definitions after a failed rebuild.
TEST(Rebuild, AFailingHookAbortsTheRebuild)
{
    tZ72DefTaules taules = Diccionari(QStringLiteral("QUORVA"));
    const tZ72HookTaulesEmpresa hook = [](tZ72DefTaules&, const QString&, tZ72DadesDeThread*) {
        throw Exception(QStringLiteral("hook"));
    };
    EXPECT_THROW(InicialitzaDefinicioTaules(taules, QStringLiteral("QUORVA"), hook), Exception);
    EXPECT_TRUE(taules.empty());
}
