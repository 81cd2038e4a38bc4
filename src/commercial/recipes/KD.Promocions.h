#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>

// The rules of the promotions file that do not depend on a window: the cross checks of a
// promotion's bounds and the selection of the promotions list.

// Text ids of the promotion window's messages.
inline constexpr int TextPromocioArticleNoTrobat = 34033;
inline constexpr int TextPromocioSenseCodi = 34034;
inline constexpr int TextPromocioSeccioNoTrobada = 34037;
inline constexpr int TextPromocioDatesCreuades = 34038;
inline constexpr int TextPromocioQuantitatsCreuades = 34039;
inline constexpr int TextPromocioPreusCreuats = 34040;
inline constexpr int TextPromocioArticleZero = 34041;

// The bounds of a promotion as typed: empty texts are open bounds.
struct tKDLimitsPromocio {
    QString DataIni, DataFi;
    QString CantMin, CantMax;
    QString PrecMin, PrecMax;
};

// The first bound pair that is crossed (end before start, maximum below minimum; equal bounds
// pass, a single bound is never checked): its text id and the name of the editor to focus
// ("DataIni", "CantMin", "PrecMin"); 0 when the bounds are consistent. Texts that do not read as
// dates or numbers are left to the editors' own checks.
int ComprovaLimitsPromocio(const tKDLimitsPromocio& parLimits, QString& parControl);

// The field of KDPRM that holds the code of a scope: "A" article, "S" section, "D" department.
QString CampCodiAmbitPromocio(const QString& parAmbit);

// The selection of the promotions list: one promotion by name, or those that begin on or after
// parDataIni (or have no start) and end on or before parDataFi (or have no end); values are bound
// parameters added to parParametres. "1=1" when nothing limits the list.
QString SeleccioLlistaPromocions(const QString& parNom, const QDate& parDataIni, const QDate& parDataFi,
                                 QVariantMap& parParametres);

class tZ72DadesDeThread;

// What the promotions list's query receives: the selection and the typed condition as SQL whose
// values are "[name]" placeholders (the report fills them in, quoted by the data layer), and the
// values by placeholder name. The condition is read by the program's expression grammar over the
// columns of KDPRM only; a condition it refuses leaves Ok false and the reason in Error.
struct tKDSeleccioLlistaPromocions {
    bool Ok = false;
    QString Promocions;   // "1=1" when nothing limits the list
    QString Condicions;   // "1=1" when no condition was typed
    QVariantMap Valors;
    QString Error;
};
tKDSeleccioLlistaPromocions PreparaSeleccioLlistaPromocions(tZ72DadesDeThread* parThread, const QString& parNom,
                                                            const QDate& parDataIni, const QDate& parDataFi,
                                                            const QString& parCondicio);
