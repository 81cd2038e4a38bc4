#include "Z72.Core.CommonTables.h"

namespace {

const QString kEmpty = QStringLiteral("");

// Appends a table with the settings every common table shares and returns it for filling.
tZ72DefTaula& NovaTaula(tZ72DefTaules& taules, quint16 titol, const QString& nom,
                        tZ72TipusBaseDades baseDades, quint32 color)
{
    taules.emplace_back();
    tZ72DefTaula& taula = taules.back();
    taula.TitolFitxeriCamps = titol;
    taula.Nom = nom;
    taula.TipusBaseDades = baseDades;
    taula.Color = color;
    taula.BusquedaNoConfigurable = true;
    return taula;
}

// A text field without key.
void Text(tZ72DefinicioCamps& camps, const QString& nom, quint16 longitud, tZ72AccesCampEdGlo acces)
{
    camps.Add(nom, tCaracter, tcNormal, longitud, 0, acces);
}

// A number field without key.
void Numero(tZ72DefinicioCamps& camps, const QString& nom, quint16 longitud, tZ72AccesCampEdGlo acces)
{
    camps.Add(nom, tNumeric, tcNormal, longitud, 0, acces);
}

// The six fields of one printer; suffix "" for the first, "_2", "_3" for the others.
void CampsImpressora(tZ72DefinicioCamps& camps, const QString& sufix)
{
    Text(camps, QStringLiteral("U_I_NOMBRE") + sufix, 132, d_No);
    Numero(camps, QStringLiteral("U_I_BANDEJA") + sufix, 3, d_No);
    Numero(camps, QStringLiteral("U_I_IDIOMA") + sufix, 2, d_No);
    Text(camps, QStringLiteral("U_I_MEMBR") + sufix, 1, d_No);
    Text(camps, QStringLiteral("U_I_PAUTA") + sufix, 1, d_No);
    Text(camps, QStringLiteral("U_I_COLOR") + sufix, 1, d_No);
}

// Device, port and settings of one point-of-sale device.
void CampsDispositiu(tZ72DefinicioCamps& camps, const QString& prefix, quint16 longitudCfg)
{
    Text(camps, prefix + QStringLiteral("_COD"), 41, d_No);
    Text(camps, prefix + QStringLiteral("_POR"), 50, d_No);
    Text(camps, prefix + QStringLiteral("_CFG"), longitudCfg, d_No);
}

}  // namespace

QString DonaCodiProducte(const QString& nomPrograma)
{
    static const struct { const char* nom; const char* codi; } codis[] = {
        {"FYRMOLA", "LQ"}, {"PADURE", "KD"},  {"QUORVA", "VQ"}, {"BLINTEX", "PW"},
        {"DRAVIK", "JX"},  {"JOVRASTE", "OQ"}, {"ZELPORD", "WB"}, {"HOSKET", "QZ"},
        {"WIMBLUX", "DQ"}, {"MARPUL", "YF"},  {"LUXTER", "QV"},
    };
    for (const auto& c : codis)
        if (nomPrograma == QLatin1String(c.nom))
            return QString::fromLatin1(c.codi);
    return QString();
}

void InicialitzaTaulesBDComuZ72(tZ72DefTaules& taules)
{
    {
        tZ72DefTaula& t = NovaTaula(taules, 0, QStringLiteral("INI"), tZ72BD_ComuZ72, 0);
        t.NoVisibleAConstructorExpressions = true;
        tZ72DefinicioCamps& c = t.DefCamps;
        c.Add(QStringLiteral("S_ID"), tNumeric, tcPrimarykey, 4, 0, d_No, QVariant(kEmpty));
        c.Add(QStringLiteral("S_VERDAT"), tCaracter, tcNormal, 7, 0, d_No, QVariant(kEmpty));
    }
    {
        tZ72DefTaula& t = NovaTaula(taules, 8900, QStringLiteral("ANEXOS"), tZ72BD_ComuZ72, ColorTaulesComunes);
        tZ72DefinicioCamps& c = t.DefCamps;
        c.Add(QStringLiteral("X_TABLA"), tCaracter, tcPrimarykey, 5, 0, d_Total);
        c.Add(QStringLiteral("X_CODIGO"), tCaracter, tcPrimarykey, 13, 0, d_Total);
        c.Add(QStringLiteral("X_NOMBRE"), tCaracter, tcPrimarykey, 70, 0, d_Total);
        c.Add(QStringLiteral("X_EXTENSION"), tCaracter, tcNormal, 7, 0, d_Total);
        c.Add(QStringLiteral("X_AFICHA"), tCaracter, tcNormal, 1, 0, d_Total);
        c.Add(QStringLiteral("X_FECHA"), tDataHora, tcNormal, 8, 0, d_Total);
        c.Add(QStringLiteral("X_ANEXO"), tMemorandum, tcNormal, 0, 0, d_Total);
    }
    {
        tZ72DefTaula& t = NovaTaula(taules, 9475, QStringLiteral("CODPOST"), tZ72BD_ComuZ72, ColorTaulesComunes);
        tZ72DefinicioCamps& c = t.DefCamps;
        c.Add(QStringLiteral("C_CODPOSTA"), tCaracter, tcPrimarykey, 5, 0, d_Total);
        c.Add(QStringLiteral("C_POBLACIO"), tCaracter, tcPrimarykey, 34, 0, d_Total);
    }
    {
        tZ72DefTaula& t = NovaTaula(taules, 8920, QStringLiteral("TEXTOS"), tZ72BD_ComuZ72, ColorTaulesComunes);
        tZ72DefinicioCamps& c = t.DefCamps;
        for (int i = 1; i <= 5; ++i)
            c.Add(QStringLiteral("X_CARPETA") + QString::number(i), tCaracter, tcPrimarykey, 15, 0, d_Total);
        c.Add(QStringLiteral("X_NOMBRE"), tCaracter, tcPrimarykey, 80, 0, d_Total);
        c.Add(QStringLiteral("X_ACCESO"), tCaracter, tcNormal, 1, 0, d_Total);
        c.Add(QStringLiteral("X_USUARIO"), tCaracter, tcNormal, 10, 0, d_Total);
        c.Add(QStringLiteral("X_FECHA"), tData, tcNormal, 8, 0, d_Total);
        c.Add(QStringLiteral("X_TEXTO"), tMemorandum, tcNormal, 0, 0, d_Total);
    }
}

void DefineixCampsUsuaris(const QString& codiPrograma, tZ72DefinicioCamps& c)
{
    // The retail product has no kitchen printers and only the touch-screen layout.
    const bool retail = codiPrograma == QLatin1String("PW");

    c.PotTenirCampsExtra = true;
    c.Add(QStringLiteral("U_CODIGO"), tCaracter, tcPrimarykey, 10, 0, d_Lectura);
    Text(c, QStringLiteral("U_NOMBRE"), 30, d_Total);
    // The login password as a salted hash (see Z72.Util.Secrets.h).
    Text(c, QStringLiteral("U_CLAVE"), kAmpladaClauUsuari, d_No);
    Text(c, QStringLiteral("U_SUPER"), 1, d_No);
    Numero(c, QStringLiteral("U_IDIOMA"), 2, d_No);
    Text(c, QStringLiteral("U_DISCEMP"), 1, d_No);
    Text(c, QStringLiteral("U_DISCDUP"), 1, d_No);
    Numero(c, QStringLiteral("U_U_EMPRESA"), 6, d_Lectura);
    Numero(c, QStringLiteral("U_U_EJERCICIO"), 4, d_No);
    c.Add(QStringLiteral("U_U_FECHA"), tData, tcNormal, 16, 0, d_No);
    Text(c, QStringLiteral("U_CAM_FECHA"), 1, d_No);
    Text(c, QStringLiteral("U_ICONOS"), 18, d_No);
    for (int i = 2; i <= 8; ++i)
        Text(c, QStringLiteral("U_TECPRO") + QString::number(i), 40, d_No);
    for (const char* nom : {"U_CACOL_TX", "U_CACOL_FO", "U_CICOL_TX", "U_CICOL_FO"})
        Text(c, QString::fromLatin1(nom), 8, d_No);
    Text(c, QStringLiteral("U_E_MAIL"), 60, d_Total);
    // The mail passwords are kept encrypted, which makes them longer than the typed text.
    for (const char* nom : {"U_SMTP_S", "U_SMTP_U", "U_SMTP_C", "U_POP3_S", "U_POP3_U", "U_POP3_C"}) {
        const QString camp = QString::fromLatin1(nom);
        Text(c, camp, camp.endsWith(QLatin1String("_C")) ? kAmpladaSecretUsuari : 60, d_No);
    }
    CampsImpressora(c, QString());
    CampsImpressora(c, QStringLiteral("_2"));
    for (const char* format : {"OTFX", "VECP", "VECC", "VECA", "VECF", "CBRR", "COCP", "CORP", "COEF",
                               "PARX", "PARP", "VETK", "VTCA", "VTCF", "TPMC", "TPVX", "TPVZ"}) {
        const QString x = QString::fromLatin1(format);
        Text(c, QStringLiteral("U_FMT") + x, 26, d_No);
        Numero(c, QStringLiteral("U_F") + x + QStringLiteral("_I"), 1, d_No);
        Numero(c, QStringLiteral("U_F") + x + QStringLiteral("_B"), 3, d_No);
    }
    CampsImpressora(c, QStringLiteral("_3"));
    if (!retail)
        for (int i = 1; i <= 3; ++i) {
            Text(c, QStringLiteral("U_I_ELA") + QString::number(i), 50, d_No);
            Text(c, QStringLiteral("U_FMTELA") + QString::number(i), 26, d_No);
        }
    CampsDispositiu(c, QStringLiteral("U_CAJ"), 20);
    CampsDispositiu(c, QStringLiteral("U_VIS"), 20);
    CampsDispositiu(c, QStringLiteral("U_LCB"), 20);
    CampsDispositiu(c, QStringLiteral("U_BAS"), 20);
    // The card-reader and loyalty settings hold keys, kept encrypted: wider than the typed text.
    CampsDispositiu(c, QStringLiteral("U_LTC"), kAmpladaSecretUsuari);
    Text(c, QStringLiteral("U_LTF_COD"), 41, d_No);
    Text(c, QStringLiteral("U_LTF_CFG"), kAmpladaSecretUsuari, d_No);
    Text(c, QStringLiteral("U_TIPTPV"), 1, d_No);
    c.Add(QStringLiteral("U_TPTTAC"), tMemorandum, tcNormal, 0, 0, d_No);
    if (!retail) {
        c.Add(QStringLiteral("U_TPTDMH"), tMemorandum, tcNormal, 0, 0, d_No);
        c.Add(QStringLiteral("U_TPTDMV"), tMemorandum, tcNormal, 0, 0, d_No);
    }
    c.Add(QStringLiteral("U_IMAGEN"), tMemorandum, tcNormal, 0, 0, d_No);
    Text(c, QStringLiteral("U_A_ACTIVO"), 20, d_No);
}

void InicialitzaTaulesBDComuPrograma(tZ72DefTaules& taules, const QString& programa)
{
    const QString codi = DonaCodiProducte(programa);
    {
        tZ72DefTaula& t = NovaTaula(taules, 8935, QStringLiteral("BLQ"), tZ72BD_ComuPrograma, 0);
        t.NoVisibleAConstructorExpressions = true;
        t.DefCamps.Add(QStringLiteral("B_ID"), tCaracter, tcPrimarykey, 16, 0, d_Lectura);
    }
    {
        tZ72DefTaula& t = NovaTaula(taules, 8700, QStringLiteral("USUARIOS"), tZ72BD_ComuPrograma, ColorTaulesComunes);
        DefineixCampsUsuaris(codi, t.DefCamps);
    }
    {
        tZ72DefTaula& t = NovaTaula(taules, 9140, QStringLiteral("CORRESPGES"), tZ72BD_ComuPrograma, ColorTaulesComunes);
        t.TagManteniment = 1044;
        t.BusquedaNumColumnesFixes = 3;
        tZ72DefinicioCamps& c = t.DefCamps;
        c.Add(QStringLiteral("G_USUARIO"), tCaracter, tcPrimarykey, 10, 0, d_No);
        c.Add(QStringLiteral("G_GRUPO"), tNumericPositiu, tcPrimarykey, 2, 0, d_Total);
        Text(c, QStringLiteral("G_NOMBRE"), 30, d_Total);
        Text(c, QStringLiteral("G_DESTINO"), 30, d_No);
        Text(c, QStringLiteral("G_CONDIC"), 100, d_No);
        Text(c, QStringLiteral("G_ASUNTO"), 100, d_Total);
        Text(c, QStringLiteral("G_CAMPO"), 30, d_No);
        t.ForeignKeys = QStringLiteral("*G_USUARIO|USUARIOS(U_CODIGO)");
    }
    {
        tZ72DefTaula& t = NovaTaula(taules, 8950, QStringLiteral("DOCUMENTOS"), tZ72BD_ComuPrograma, ColorTaulesComunes);
        tZ72DefinicioCamps& c = t.DefCamps;
        c.Add(QStringLiteral("D_GRUPO"), tCaracter, tcPrimarykey, 15, 0, d_Total);
        c.Add(QStringLiteral("D_NOMBRE"), tCaracter, tcPrimarykey, 50, 0, d_Total);
        Text(c, QStringLiteral("D_ACCESO"), 1, d_Total);
        Text(c, QStringLiteral("D_USUARIO"), 10, d_Total);
        c.Add(QStringLiteral("D_DOCUMENTO"), tMemorandum, tcNormal, 0, 0, d_Total);
    }
    {
        tZ72DefTaula& t = NovaTaula(taules, 8960, QStringLiteral("MACROS"), tZ72BD_ComuPrograma, ColorTaulesComunes);
        tZ72DefinicioCamps& c = t.DefCamps;
        c.Add(QStringLiteral("M_IDENT"), tCaracter, tcPrimarykey, 31, 0, d_Total);
        c.Add(QStringLiteral("M_USUARIO"), tCaracter, tcPrimarykey, 10, 0, d_Total);
        c.Add(QStringLiteral("M_DATOS"), tMemorandum, tcNormal, 0, 0, d_Total);
    }
    {
        tZ72DefTaula& t = NovaTaula(taules, 8970, QStringLiteral("CONFIG"), tZ72BD_ComuPrograma, ColorTaulesComunes);
        tZ72DefinicioCamps& c = t.DefCamps;
        c.Add(QStringLiteral("C_IDENT"), tCaracter, tcPrimarykey, 20, 0, d_Total);
        c.Add(QStringLiteral("C_USUARIO"), tCaracter, tcPrimarykey, 10, 0, d_Total);
        c.Add(QStringLiteral("C_DATOS"), tMemorandum, tcNormal, 0, 0, d_Total);
    }
    // The import definitions and the device sequences exist only in the products that use them.
    const bool ambImportacio = QStringList{QStringLiteral("KD"), QStringLiteral("PW"), QStringLiteral("VQ"),
                                           QStringLiteral("LQ")}.contains(codi);
    const bool ambDispositius = QStringList{QStringLiteral("VQ"), QStringLiteral("PW"), QStringLiteral("YF")}
                                    .contains(codi);
    if (ambImportacio) {
        tZ72DefTaula& t = NovaTaula(taules, 8990, QStringLiteral("CONFIGIMPORT"), tZ72BD_ComuPrograma, ColorTaulesComunes);
        tZ72DefinicioCamps& c = t.DefCamps;
        c.Add(QStringLiteral("D_NOMBRE"), tCaracter, tcPrimarykey, 50, 0, d_Total);
        Text(c, QStringLiteral("D_ARCHIVO"), 40, d_Total);
        Text(c, QStringLiteral("D_RUTA"), 100, d_Total);
        c.Add(QStringLiteral("D_DOCUMENTO"), tMemorandum, tcNormal, 0, 0, d_Total);
    }
    if (ambDispositius) {
        tZ72DefTaula& t = NovaTaula(taules, 8850, QStringLiteral("CFGDSP"), tZ72BD_ComuPrograma, 0);
        tZ72DefinicioCamps& c = t.DefCamps;
        c.Add(QStringLiteral("D_CODIGO"), tCaracter, tcPrimarykey, 1, 0, d_Total);
        c.Add(QStringLiteral("D_DESCRIP"), tCaracter, tcPrimarykey, 41, 0, d_Total);
        for (const char* nom : {"D_ACCESO", "D_INICIO", "D_FINAL", "D_EXPA_ON", "D_EXPA_OFF", "D_SUBR_ON",
                                "D_SUBR_OFF", "D_COLR_ON", "D_COLR_OFF", "D_CORTE", "D_ZUMBADOR"})
            Text(c, QString::fromLatin1(nom), 40, d_Total);
        Text(c, QStringLiteral("D_ADIC_1"), 200, d_Total);
        Text(c, QStringLiteral("D_ADIC_2"), 40, d_Total);
        Text(c, QStringLiteral("D_ADIC_3"), 40, d_Total);
    }
    {
        tZ72DefTaula& t = NovaTaula(taules, 8980, QStringLiteral("ACCESOS"), tZ72BD_ComuPrograma, ColorTaulesComunes);
        tZ72DefinicioCamps& c = t.DefCamps;
        c.Add(QStringLiteral("A_NOMBRE"), tCaracter, tcPrimarykey, 30, 0, d_Total);
        c.Add(QStringLiteral("A_ACCESO"), tMemorandum, tcNormal, 0, 0, d_Total);
    }
}

void InicialitzaTaulesCorrespondencia(tZ72DefTaules& taules)
{
    {
        tZ72DefTaula& t = NovaTaula(taules, 5580, QStringLiteral("MFCFG"), tZ72BD_Correspondencia, ColorTaulesComunes);
        t.NoVisibleAConstructorExpressions = true;
        tZ72DefinicioCamps& c = t.DefCamps;
        c.Add(QStringLiteral("I_ID"), tNumeric, tcPrimaryKeyGenerator, 6, 0, d_No);
        Text(c, QStringLiteral("I_NOME"), 20, d_Total);
        Text(c, QStringLiteral("I_NUMF"), 15, d_Total);
        Numero(c, QStringLiteral("I_DCON"), 3, d_Total);
        c.Add(QStringLiteral("I_ULTR"), tData, tcNormal, 8, 0, d_Total);
        Text(c, QStringLiteral("I_PMOD"), 40, d_Total);
        Text(c, QStringLiteral("I_CMOD"), 3, d_Total);
        Text(c, QStringLiteral("I_OCPREF"), 4, d_Total);
        Text(c, QStringLiteral("I_OCEXCE"), 6, d_Total);
        for (const char* nom : {"I_SMTP_S", "I_SMTP_U", "I_SMTP_C"})
            Text(c, QString::fromLatin1(nom), 60, d_Total);
        Numero(c, QStringLiteral("I_CONFLECT"), 3, d_Total);
        Text(c, QStringLiteral("I_E_MAIL"), 60, d_Total);
        for (const char* nom : {"I_POP3_S", "I_POP3_U", "I_POP3_C"})
            Text(c, QString::fromLatin1(nom), 60, d_Total);
    }
    {
        tZ72DefTaula& t = NovaTaula(taules, 5639, QStringLiteral("SPOOLER"), tZ72BD_Correspondencia, ColorTaulesComunes);
        tZ72DefinicioCamps& c = t.DefCamps;
        c.Add(QStringLiteral("S_ID"), tNumeric, tcPrimaryKeyGenerator, 10, 0, d_No);
        Text(c, QStringLiteral("S_ESTADO"), 1, d_Total);
        Text(c, QStringLiteral("S_DIAHORA"), 14, d_Total);
        Text(c, QStringLiteral("S_DIAHORAO"), 14, d_Total);
        Text(c, QStringLiteral("S_SERIE"), 1, d_Total);
        Numero(c, QStringLiteral("S_REINT"), 1, d_Total);
        Text(c, QStringLiteral("S_EMPRESA"), 6, d_Total);
        Text(c, QStringLiteral("S_EJERCICIO"), 4, d_Total);
        Text(c, QStringLiteral("S_REMPRESA"), 40, d_Total);
        Text(c, QStringLiteral("S_RPERSONA"), 30, d_Total);
        Text(c, QStringLiteral("S_CODUSU"), 10, d_Total);
        Text(c, QStringLiteral("S_E_MAIL"), 60, d_No);
        for (const char* nom : {"S_SMTP_S", "S_SMTP_U", "S_SMTP_C"})
            Text(c, QString::fromLatin1(nom), 60, d_No);
        Text(c, QStringLiteral("S_DEMPRESA"), 30, d_Total);
        Text(c, QStringLiteral("S_DPERSONA"), 40, d_Total);
        Text(c, QStringLiteral("S_DTIPO"), 1, d_Total);
        Text(c, QStringLiteral("S_DADDR"), 60, d_Total);
        Text(c, QStringLiteral("S_ASUNTO"), 60, d_Total);
        c.Add(QStringLiteral("S_MENSAJE"), tMemorandum, tcNormal, 0, 0, d_Total);
        c.Add(QStringLiteral("S_ID_VI3"), tNumeric, tcNormal, 6, 0, d_Total, QVariant(0));
    }
}
