/*
 * Checks the typed bounds of a promotion for crossed pairs and builds the SQL selection behind the
 * promotions list. The check works on the raw texts and stops at the first crossed pair. The
 * selection takes two steps: a condition with ":name" parameters and a map of values, then the
 * same text with "[name]" placeholders, next to the typed condition once the expression reader has
 * accepted it. Callers must look at Ok first, because Promocions is already filled when the
 * condition fails.
 */
#include "KD.Promocions.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.UserExpression.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QRegularExpression>
#include <cmath>

namespace {

bool LlegeixData(const QString& text, QDate& data)
{
    // DataDeText reports some unreadable texts by throwing. Turning that into false lets the
    // caller skip the date comparison instead of passing an exception on to the window.
    try {
        data = DataDeText(text.trimmed());
    } catch (const Exception&) {
        return false;
    }
    return data.isValid();
}

bool LlegeixNumero(const QString& text, double& valor)
{
    QString t = text.trimmed();
    // Inner spaces go as well as the outer ones, so "1 000" reaches TextAMoneda as "1000".
    t.remove(QLatin1Char(' '));
    const Money m = TextAMoneda(t);
    valor = m.toDouble();
    return true;
}

}  // namespace

int ComprovaLimitsPromocio(const tKDLimitsPromocio& l, QString& parControl)
{
    parControl.clear();
    auto ple = [](const QString& t) { return !t.trimmed().isEmpty(); };
    if (ple(l.DataIni) && ple(l.DataFi)) {
        QDate ini, fi;
        if (LlegeixData(l.DataIni, ini) && LlegeixData(l.DataFi, fi) && fi < ini) {
            parControl = QStringLiteral("DataIni");
            return TextPromocioDatesCreuades;
        }
    }
    auto creuats = [&](const QString& a, const QString& b) {
        double min = 0, max = 0;
        // The tolerance keeps a rounding difference between two doubles from counting as crossed.
        // A minimum of 5 with a maximum of 4.99 differs by 0.01 and is reported.
        return LlegeixNumero(a, min) && LlegeixNumero(b, max) && max < min && std::fabs(max - min) > 1e-9;
    };
    if (ple(l.CantMin) && ple(l.CantMax) && creuats(l.CantMin, l.CantMax)) {
        parControl = QStringLiteral("CantMin");
        return TextPromocioQuantitatsCreuades;
    }
    if (ple(l.PrecMin) && ple(l.PrecMax) && creuats(l.PrecMin, l.PrecMax)) {
        parControl = QStringLiteral("PrecMin");
        return TextPromocioPreusCreuats;
    }
    return 0;
}

QString CampCodiAmbitPromocio(const QString& parAmbit)
{
    // Whatever is not "S" or "D", an empty text included, ends at the article column. A caller
    // that must tell an unknown scope apart has to test it before calling, as FnO_CODIGO does.
    const QString a = parAmbit.trimmed().toUpper();
    if (a == QLatin1String("S"))
        return QStringLiteral("O_COD_SEC");
    if (a == QLatin1String("D"))
        return QStringLiteral("O_COD_DEP");
    return QStringLiteral("O_COD_ART");
}

QString SeleccioLlistaPromocions(const QString& parNom, const QDate& parDataIni, const QDate& parDataFi,
                                 QVariantMap& parParametres)
{
    // A name wins over the dates: both are then ignored and only PRM_NOMBRE is bound.
    if (!parNom.trimmed().isEmpty()) {
        parParametres.insert(QStringLiteral("PRM_NOMBRE"), parNom);
        return QStringLiteral("(O_NOMPRO=:PRM_NOMBRE)");
    }
    QStringList parts;
    if (parDataIni.isValid()) {
        parParametres.insert(QStringLiteral("PRM_INI"), parDataIni);
        // With 1 March as the first date, a promotion that begins on 28 February is left out and
        // one without a start date stays in.
        parts.append(QStringLiteral("((O_FECH_INI IS NULL) OR (O_FECH_INI>=:PRM_INI))"));
    }
    if (parDataFi.isValid()) {
        parParametres.insert(QStringLiteral("PRM_FIN"), parDataFi);
        parts.append(QStringLiteral("((O_FECH_FIN IS NULL) OR (O_FECH_FIN<=:PRM_FIN))"));
    }
    return parts.isEmpty() ? QStringLiteral("1=1") : parts.join(QStringLiteral(" AND "));
}

namespace {

// ":NAME" parameters of a statement written by our own code or grammar (no literals left in it) as
// the report's "[NAME]" placeholders.
QString ParametresAMarcadors(const QString& parSQL)
{
    static const QRegularExpression parametre(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QString r = parSQL;
    // For example "O_FECH_INI>=:PRM_INI" becomes "O_FECH_INI>=[PRM_INI]". The keys in the value
    // map have no colon, so they fit both forms.
    r.replace(parametre, QStringLiteral("[\\1]"));
    return r;
}

}  // namespace

tKDSeleccioLlistaPromocions PreparaSeleccioLlistaPromocions(tZ72DadesDeThread* parThread, const QString& parNom,
                                                            const QDate& parDataIni, const QDate& parDataFi,
                                                            const QString& parCondicio)
{
    tKDSeleccioLlistaPromocions r;
    r.Promocions = ParametresAMarcadors(SeleccioLlistaPromocions(parNom, parDataIni, parDataFi, r.Valors));
    r.Condicions = QStringLiteral("1=1");
    if (parCondicio.trimmed().isEmpty()) {
        r.Ok = true;
        return r;
    }
    // The table and its connection are needed only to read a typed condition, which is why a call
    // without one has already succeeded above, even with a null thread.
    const int numTaula = parThread ? parThread->QuinaTaulaEs(QStringLiteral("KDPRM")) : -1;
    dal::Connection* connexio = numTaula >= 0 ? parThread->QuinaConnexioEs(numTaula) : nullptr;
    if (numTaula < 0 || connexio == nullptr) {
        r.Error = QStringLiteral("Tabla no reconocida: KDPRM");
        return r;
    }
    const tZ72DefTaula& def = parThread->Taules[size_t(numTaula)];
    QStringList camps;
    for (int i = 0; i < def.DefCamps.Count(); ++i)
        if (def.DefCamps.Items(i))
            camps << def.DefCamps.Items(i)->NomCamp.toUpper();
    const tZ72ExpressioUsuari e =
        LlegeixExpressioUsuari(parCondicio, camps, connexio->engine(), QStringLiteral("PRM_COND"));
    if (!e.Ok) {
        r.Error = e.Error;
        return r;
    }
    r.Condicions = ParametresAMarcadors(e.SQL);
    // Inserting replaces an existing key, so the names of the condition's parameters must differ
    // from PRM_NOMBRE, PRM_INI and PRM_FIN, which are already in the map.
    for (auto it = e.Parametres.constBegin(); it != e.Parametres.constEnd(); ++it)
        r.Valors.insert(it.key(), it.value());
    r.Ok = true;
    return r;
}
