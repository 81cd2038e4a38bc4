#include "Z72.Core.Driver.h"

#include "Z72.Core.CommonTables.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Util.Opcions.h"

std::unique_ptr<tZ72BD_Driver> CreaDriverBD(tZ72Engine engine)
{
    switch (engine) {
    case te_FireBird:
        return std::make_unique<tZ72BD_DriverFireBird>();
    case te_MySql:
        return std::make_unique<tZ72BD_DriverMySQL>();
    }
    return nullptr;
}

QString DonaNomProductePerCodi(const QString& parCodi)
{
    for (const char* nom : {"FYRMOLA", "PADURE", "QUORVA", "BLINTEX", "DRAVIK", "JOVRASTE", "ZELPORD", "HOSKET",
                            "WIMBLUX", "MARPUL", "LUXTER"})
        if (DonaCodiProducte(QString::fromLatin1(nom)) == parCodi)
            return QString::fromLatin1(nom);
    return QString();
}

QList<std::pair<QString, QVariant>> DonaValorsPrimerUsuari(const QString& parCodi)
{
    QList<std::pair<QString, QVariant>> v = {
        {QStringLiteral("U_CODIGO"), QStringLiteral("X")},   {QStringLiteral("U_NOMBRE"), QStringLiteral("Supervisor")},
        {QStringLiteral("U_SUPER"), QStringLiteral("S")},    {QStringLiteral("U_CAM_FECHA"), QStringLiteral("S")},
        {QStringLiteral("U_ICONOS"), QString()},             {QStringLiteral("U_IDIOMA"), 1},
        {QStringLiteral("U_DISCEMP"), QStringLiteral("C")},  {QStringLiteral("U_DISCDUP"), QStringLiteral("C")},
    };
    QStringList impressores = {QString(), QStringLiteral("_2")};
    if (parCodi == QLatin1String("VQ"))
        impressores << QStringLiteral("_3");
    for (const QString& s : std::as_const(impressores)) {
        v.append({QStringLiteral("U_I_NOMBRE") + s, QString()});
        v.append({QStringLiteral("U_I_BANDEJA") + s, 0});
        v.append({QStringLiteral("U_I_IDIOMA") + s, 1});
        v.append({QStringLiteral("U_I_MEMBR") + s, QStringLiteral("S")});
        v.append({QStringLiteral("U_I_PAUTA") + s, QStringLiteral("N")});
        v.append({QStringLiteral("U_I_COLOR") + s, QStringLiteral("S")});
    }
    for (const char* f : {"OTFX", "VECP", "VECC", "VECA", "VECF", "CBRR", "COCP", "CORP", "COEF", "PARX", "PARP"}) {
        const QString x = QString::fromLatin1(f);
        v.append({QStringLiteral("U_FMT") + x, QString()});
        v.append({QStringLiteral("U_F") + x + QStringLiteral("_I"), 1});
        v.append({QStringLiteral("U_F") + x + QStringLiteral("_B"), 0});
    }
    if (parCodi == QLatin1String("VQ")) {
        v.append({QStringLiteral("U_FVETK_I"), 3});
        v.append({QStringLiteral("U_FVTCA_I"), 1});
        v.append({QStringLiteral("U_FVTCF_I"), 1});
        v.append({QStringLiteral("U_FTPMC_I"), 3});
        v.append({QStringLiteral("U_FTPVX_I"), 3});
        v.append({QStringLiteral("U_FTPVZ_I"), 3});
    }
    return v;
}

tZ72DefTaules DonaTaulesInstalador()
{
    tZ72DefTaules taules(2);
    taules[0].Nom = QStringLiteral("CONFIG");
    tZ72DefinicioCamps& c = taules[0].DefCamps;
    c.Add(QStringLiteral("C_ID"), tNumeric, tcPrimarykey, 2, 0, d_No, VariantNull());
    c.Add(QStringLiteral("C_ACTIVO"), tCaracter, tcAdmetNull, 1, 0, d_No, VariantNull());
    c.Add(QStringLiteral("C_INTER"), tNumeric, tcAdmetNull, 2, 0, d_No, VariantNull());
    c.Add(QStringLiteral("C_ULT_C"), tData, tcAdmetNull, 8, 0, d_No, VariantNull());
    c.Add(QStringLiteral("C_ULT_TXT"), tData, tcAdmetNull, 8, 0, d_No, VariantNull());
    taules[1].Nom = QStringLiteral("INSTAL");
    tZ72DefinicioCamps& i = taules[1].DefCamps;
    i.Add(QStringLiteral("I_ID"), tNumeric, tcPrimarykey, 8, 0, d_No, VariantNull());
    i.Add(QStringLiteral("I_F_PROG"), tData, tcNormal, 8, 0, d_No, VariantNull());
    i.Add(QStringLiteral("I_F_INSEXE"), tData, tcNormal, 8, 0, d_No, VariantNull());
    i.Add(QStringLiteral("I_INSEXE"), tMemorandum, tcNormal, 0, 0, d_No, VariantNull());
    return taules;
}
