/*
 * Sets the default values of a user row and handles two stored text formats: the 18-character key
 * string and the hexadecimal colour. The defaults are written column by column, chosen by settings
 * group, product code and program. The key string functions take a string and return a changed
 * copy, so the caller has to store the result. Those that write first pass it through
 * NormalitzaIcones, which makes their fixed offsets valid.
 */
#include "Z72.Operacions.UsuarisValors.h"

#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"

#include <initializer_list>

// Empty until assigned, and calling an empty std::function throws, so test it before the call.
std::function<QString()> OnDonaIconesPerDefecte;

namespace {

bool Te(std::initializer_list<int> parGrups, int parGrup)
{
    for (int g : parGrups)
        if (g == parGrup)
            return true;
    return false;
}

bool EsProducte(std::initializer_list<const char*> parCodis, const QString& parCodi)
{
    for (const char* c : parCodis)
        if (parCodi == QLatin1String(c))
            return true;
    return false;
}

// Clamps to 0..99 so the result is two characters wide: 7 gives "07", 120 gives "99", -3 gives
// "00". The key string relies on this width to keep its positions.
QString DosDigits(int parNumero)
{
    return QStringLiteral("%1").arg(qBound(0, parNumero, 99), 2, 10, QLatin1Char('0'));
}

}  // namespace

void PosaValorsInicialsUsuari(tZ72Taula& parTaula, int parGrup)
{
    // Needs the global state to exist, since product and program are read from it; the other
    // overload works from its arguments alone.
    PosaValorsInicialsUsuari(parTaula, parGrup, GLOB().Programa2B(), GLOB().Programa());
}

void PosaValorsInicialsUsuari(tZ72Taula& parTaula, int parGrup, const QString& parCodiProducte,
                              const QString& parPrograma)
{
    const QString buit = QStringLiteral("");
    // Every write goes through this check, which lets one list of settings serve tables with
    // different columns.
    auto posa = [&](const QString& camp, const QVariant& valor) {
        if (parTaula.FieldIndex(camp) >= 0)
            parTaula.SetFieldByName(camp, valor);
    };
    // Three columns per format code: RECR with printer 1 empties U_FMTRECR, sets U_FRECR_I to 1
    // and U_FRECR_B to 0.
    auto formats = [&](std::initializer_list<const char*> codis, int impressora) {
        for (const char* c : codis) {
            const QString codi = QString::fromLatin1(c);
            posa(QStringLiteral("U_FMT") + codi, buit);
            posa(QStringLiteral("U_F") + codi + QStringLiteral("_I"), impressora);
            posa(QStringLiteral("U_F") + codi + QStringLiteral("_B"), 0);
        }
    };
    const QString& p = parCodiProducte;

    // Icons, language and U_CAM_FECHA are reset for groups 0 and 3 only, so resetting just the
    // printing or the device settings leaves them alone.
    if (Te({0, 3}, parGrup)) {
        posa(QStringLiteral("U_ICONOS"), buit);
        if (parPrograma == QLatin1String("JOVRASTE"))
            posa(QStringLiteral("U_ICONOS_M"), buit);
        posa(QStringLiteral("U_IDIOMA"), 1);
        posa(QStringLiteral("U_CAM_FECHA"), QStringLiteral("S"));
    }
    if (Te({0, 1, 3}, parGrup)) {
        // The suffix picks the column set: an empty one writes U_I_NOMBRE, "_2" writes
        // U_I_NOMBRE_2, and so on for the other five columns.
        auto impressora = [&](const QString& sufix) {
            posa(QStringLiteral("U_I_NOMBRE") + sufix, buit);
            posa(QStringLiteral("U_I_BANDEJA") + sufix, 0);
            posa(QStringLiteral("U_I_IDIOMA") + sufix, 1);
            posa(QStringLiteral("U_I_MEMBR") + sufix, QStringLiteral("S"));
            posa(QStringLiteral("U_I_PAUTA") + sufix, QStringLiteral("N"));
            posa(QStringLiteral("U_I_COLOR") + sufix, QStringLiteral("S"));
        };
        impressora(QString());
        if (EsProducte({"KD", "VQ", "PW", "WB", "YF"}, p))
            impressora(QStringLiteral("_2"));
        if (EsProducte({"KD", "VQ", "PW"}, p))
            formats({"OTFX", "VECP", "VECC", "VECA", "VECF", "CBRR", "COCP", "CORP", "COEF", "PARX", "PARP"}, 1);
        if (EsProducte({"VQ", "PW"}, p)) {
            posa(QStringLiteral("U_FVETK_I"), 3);
            posa(QStringLiteral("U_FVTCA_I"), 1);
            posa(QStringLiteral("U_FVTCF_I"), 1);
            posa(QStringLiteral("U_FTPMC_I"), 3);
            posa(QStringLiteral("U_FTPVX_I"), 3);
            posa(QStringLiteral("U_FTPVZ_I"), 3);
        }
        if (p == QLatin1String("WB"))
            formats({"RECR", "RECC", "CFLC"}, 1);
        if (p == QLatin1String("YF")) {
            formats({"FIEN", "PAEN", "FAAG", "FACL", "RECR"}, 1);
            formats({"TICK", "CARG", "DEPO", "MOVC"}, 3);
        }
        if (p == QLatin1String("VQ"))
            for (int i = 1; i <= 3; ++i) {
                posa(QStringLiteral("U_I_ELA") + QString::number(i), buit);
                posa(QStringLiteral("U_FMTELA") + QString::number(i), buit);
            }
        for (const char* c : {"U_CACOL_TX", "U_CACOL_FO", "U_CICOL_TX", "U_CICOL_FO"})
            posa(QString::fromLatin1(c), buit);
    }
    if (Te({0, 2, 3}, parGrup)) {
        if (EsProducte({"VQ", "PW", "YF"}, p)) {
            // Every prefix is joined with every suffix, U_CAJ_COD to U_LTC_CFG, fifteen columns in
            // all.
            for (const char* d : {"U_CAJ", "U_VIS", "U_LCB", "U_BAS", "U_LTC"})
                for (const char* s : {"_COD", "_POR", "_CFG"})
                    posa(QString::fromLatin1(d) + QString::fromLatin1(s), buit);
        }
        if (EsProducte({"VQ", "PW"}, p)) {
            posa(QStringLiteral("U_LTF_COD"), buit);
            posa(QStringLiteral("U_LTF_CFG"), buit);
            posa(QStringLiteral("U_TIPTPV"), QStringLiteral("M"));
        }
        if (p == QLatin1String("YF")) {
            posa(QStringLiteral("U_DNI_COD"), buit);
            posa(QStringLiteral("U_DNI_CFG"), buit);
        }
    }
}

const QStringList& CampsUsuariNoCopiatsPerReferencia()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList camps = {
        QStringLiteral("U_CODIGO"), QStringLiteral("U_NOMBRE"), QStringLiteral("U_CLAVE"),
        QStringLiteral("U_E_MAIL"), QStringLiteral("U_SMTP_S"), QStringLiteral("U_SMTP_U"),
        QStringLiteral("U_SMTP_C"), QStringLiteral("U_POP3_S"), QStringLiteral("U_POP3_U"),
        QStringLiteral("U_POP3_C"), QStringLiteral("U_SUPER"),
    };
    return camps;
}

bool EsUsuariActiu(const QString& parCodi)
{
    // Without a global state there is no logged-in user, so the answer is false; GLOB() is not
    // called in that case.
    if (!ExisteixGLOB())
        return false;
    const QString actiu = GLOB().LUsuari().trimmed().toUpper();
    // The test for an empty active code keeps a row with a blank code from matching when nobody is
    // logged in.
    return !actiu.isEmpty() && parCodi.trimmed().toUpper() == actiu;
}

QString CampIconesUsuari()
{
    if (ExisteixGLOB() && GLOB().Programa() == QLatin1String("JOVRASTE"))
        return QStringLiteral("U_ICONOS_M");
    return QStringLiteral("U_ICONOS");
}

QString DonaIconesPerDefecte(const QList<int>& parNumerosIcones)
{
    // The leading "00" means no chosen key. The list {7, 12} gives "000712" followed by six pairs
    // "00", 18 characters; numbers after the eighth are ignored.
    QString icones = QStringLiteral("00");
    for (int i = 0; i < 8; ++i)
        icones += DosDigits(i < parNumerosIcones.size() ? parNumerosIcones.at(i) : 0);
    return icones;
}

QString NormalitzaIcones(const QString& parIcones, const QString& parDefecte)
{
    // Only a wholly blank string is replaced by the default; a short one keeps its content and
    // gets blanks on the right. A string longer than 18 is not cut.
    QString icones = parIcones.trimmed().isEmpty() ? parDefecte : parIcones;
    if (icones.size() < LongitudIconesUsuari)
        icones += QString(LongitudIconesUsuari - icones.size(), QLatin1Char(' '));
    return icones;
}

int IconaTecla(const QString& parIcones, int parTecla)
{
    if (parTecla < 5 || parTecla > 12)
        return -1;
    bool ok = false;
    // Key 5 reads offset 2 and key 12 offset 16, counted from 0. A blank pair, or one past the end
    // of a short string, does not convert and gives -1, which keeps "no number" apart from icon 0.
    const int n = parIcones.mid(2 * parTecla - 8, 2).trimmed().toInt(&ok);
    return ok ? n : -1;
}

QString PosaIconaTecla(const QString& parIcones, int parTecla, int parIcona, const QString& parDefecte)
{
    // The padding comes first so that the pair to replace exists even for key 12, at offset 16. A
    // key outside 5..12 changes no icon, but the normalized string is still returned.
    QString icones = NormalitzaIcones(parIcones, parDefecte);
    if (parTecla >= 5 && parTecla <= 12)
        icones.replace(2 * parTecla - 8, 2, DosDigits(parIcona));
    return icones;
}

int TeclaTriada(const QString& parIcones)
{
    bool ok = false;
    const int n = parIcones.left(2).toInt(&ok);
    // Stored values 1 to 8 stand for keys 5 to 12, so "03" gives 7; "00", blanks or a larger
    // number give 0.
    return ok && n >= 1 && n <= 8 ? n + 4 : 0;
}

QString CommutaTeclaTriada(const QString& parIcones, int parTecla, const QString& parDefecte)
{
    QString icones = NormalitzaIcones(parIcones, parDefecte);
    // Compared after normalizing, so a key chosen in the default string counts as chosen too. With
    // key 7, "03" becomes "00" and any other choice becomes "03". The key is not checked here;
    // callers pass 5 to 12.
    const bool jaTriada = TeclaTriada(icones) == parTecla;
    icones.replace(0, 2, jaTriada ? QStringLiteral("00") : DosDigits(parTecla - 4));
    return icones;
}

QString TextColorUsuari(quint32 parColor)
{
    // Pads with blanks, not zeros, and writes lower-case digits: 0x00E1FFFF becomes two blanks and
    // "e1ffff", black seven blanks and "0".
    return QString::asprintf("%8x", parColor);
}

quint32 LlegeixColorUsuari(const QString& parText, quint32 parDefecte)
{
    const QString t = parText.trimmed();
    if (t.isEmpty())
        return parDefecte;
    bool ok = false;
    // Text that is not hexadecimal or does not fit in 32 bits fails the conversion and gives the
    // default. A stored "0" converts, so black is kept and not taken for a missing colour.
    const quint32 color = t.toUInt(&ok, 16);
    return ok ? color : parDefecte;
}
