#include "Z72.FinestresDef.Variables.h"

#include "Llistats.Motor.Avaluador.QexParser.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Money.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QPointer>

std::function<int(QObject* parPropietari)> OnIdiomaInformeAvaluador;

namespace {

const QString kCantLletres = QStringLiteral("CANT_LETRAS");

// Letterheads and the mail footer are not variables.
bool EsMemoExclos(const QString& parNom)
{
    static const QStringList exclosos{QStringLiteral("I_MEMBRETE"), QStringLiteral("I_MEMBRTXT"),
                                      QStringLiteral("I_MEMBRCAR"), QStringLiteral("I_PIEEMAIL"),
                                      QStringLiteral("I_MEMBRFAX")};
    return exclosos.contains(parNom.toUpper());
}

// Passwords of the user and of the user's mail accounts never become variables, whatever
// access level the dictionary gives them.
bool EsCampSecret(const QString& parNom)
{
    const QString n = parNom.toUpper();
    static const QStringList secrets{QStringLiteral("U_CLAVE"), QStringLiteral("U_SMTP_C"), QStringLiteral("U_POP3_C")};
    return secrets.contains(n) || n.contains(QLatin1String("CLAVE")) || n.contains(QLatin1String("PASSW")) ||
           n.contains(QLatin1String("CONTRASE"));
}

bool EsNumeric(tZ72TipusDada parTipus)
{
    return parTipus == tNumeric || parTipus == tNumericPositiu || parTipus == tMoneda || parTipus == tSubcompte;
}

double ValorReal(const QVariant& parValor)
{
    if (parValor.canConvert<Money>() && parValor.metaType() == QMetaType::fromType<Money>())
        return parValor.value<Money>().toDouble();
    return parValor.toDouble();
}

// Declares or updates one variable of the kind given by the value's C++ type.
template <class V, class T>
void PosaVariable(TQexParser& parAvaluador, const QString& parNom, const T& parValor)
{
    const int i = parAvaluador.IndexOfVariable(parNom);
    if (i >= 0) {
        if (auto* v = dynamic_cast<V*>(parAvaluador.GetVariable(i))) {
            v->SetValue(parValor);
            return;
        }
        parAvaluador.RemoveVariable(parAvaluador.GetVariable(i));
    }
    parAvaluador.CreateVariable(parNom, QString(), parValor);
}

const tZ72DefTaula* DefTaula(tZ72DadesDeThread& parThread, const QString& parNom)
{
    const int n = parThread.QuinaTaulaEs(parNom);
    if (n < 0 || size_t(n) >= parThread.Taules.size())
        return nullptr;
    return &parThread.Taules[size_t(n)];
}

// The owners of the evaluators CANT_LETRAS was registered with, by the number kept in the
// function's hidden parameter.
QMutex& MutexPropietaris()
{
    static QMutex m;
    return m;
}
QHash<quint64, QPointer<QObject>>& Propietaris()
{
    static QHash<quint64, QPointer<QObject>> h;
    return h;
}

void CantLletres(void* const* Values, int High, QString& Result)
{
    Result.clear();
    if (High < 2 || !Values[0] || !Values[1])
        return;
    const double import = *static_cast<const double*>(Values[0]);
    const qint32 part = *static_cast<const qint32*>(Values[1]);
    QObject* propietari = nullptr;
    if (const auto* ocult = static_cast<const QString*>(Values[High])) {
        QMutexLocker lock(&MutexPropietaris());
        propietari = Propietaris().value(ocult->toULongLong()).data();
    }
    if (!propietari || !OnIdiomaInformeAvaluador)
        return;
    const int idioma = OnIdiomaInformeAvaluador(propietari);
    if (idioma < 0)
        return;
    try {
        ImportEnLletres(part, 55, idioma, Result, Money::fromDouble(import));
    } catch (...) {
        Result.clear();
    }
}

void RegistraCantLletres(TQexParser& parAvaluador)
{
    static quint64 seguent = 0;
    quint64 id = 0;
    {
        QMutexLocker lock(&MutexPropietaris());
        id = ++seguent;
        Propietaris().insert(id, QPointer<QObject>(parAvaluador.parent()));
    }
    TFunctionStringList& funcions = parAvaluador.Functions();
    const int existent = funcions.IndexOf(kCantLletres);
    if (existent >= 0)
        funcions.Delete(existent);
    TFunctionRecord r;
    r.Name = kCantLletres;
    r.InputDataTypes = {rdtDouble, rdtInteger};
    r.ResultType = rdtString;
    r.CanConvertToConstant = false;
    r.Prototype = QStringLiteral("#P#") + QString::number(id);
    r.Function.S = &CantLletres;
    funcions.Add(r);
}

}  // namespace

double DataHoraAReal(const QVariant& parValor)
{
    QDateTime dt;
    if (parValor.typeId() == QMetaType::QDate)
        dt = parValor.toDate().startOfDay();
    else if (parValor.typeId() == QMetaType::QDateTime)
        dt = parValor.toDateTime();
    else if (parValor.typeId() == QMetaType::QTime && parValor.toTime().isValid())
        return parValor.toTime().msecsSinceStartOfDay() / 86400000.0;
    if (!dt.isValid())
        return 0;
    static const QDate zero(1899, 12, 30);
    return double(zero.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

void AfegeixVariablesINIAvaluador(TQexParser& parAvaluador, tZ72DadesDeThread* parThread)
{
    if (!parThread)
        return;
    const tZ72DefTaula* taula = DefTaula(*parThread, parThread->NomTaulaINI());
    if (!taula)
        return;
    for (int i = 0; i < taula->DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* camp = taula->DefCamps.Items(i);
        if (!camp)
            continue;
        const QString& nom = camp->NomCamp;
        switch (camp->Tipus) {
        case tCaracter:
            PosaVariable<TStringVariable>(parAvaluador, nom, parThread->ValorINI(nom).toString());
            break;
        case tMemorandum:
            if (!EsMemoExclos(nom))
                PosaVariable<TStringVariable>(parAvaluador, nom, parThread->ValorINI(nom).toString());
            break;
        case tData:
        case tHora:
        case tDataHora:
            PosaVariable<TRealVariable>(parAvaluador, nom, DataHoraAReal(parThread->ValorINI(nom)));
            break;
        case tBoolea:
            break;
        default:
            if (EsNumeric(camp->Tipus)) {
                const QVariant v = parThread->ValorINI(nom);
                if (camp->Decimals > 0)
                    PosaVariable<TRealVariable>(parAvaluador, nom, ValorReal(v));
                else
                    PosaVariable<TIntegerVariable>(parAvaluador, nom, qint32(qRound64(ValorReal(v))));
            }
            break;
        }
    }
}

void AfegeixVariablesUsuariAvaluador(TQexParser& parAvaluador, tZ72DadesDeThread* parThread)
{
    if (!parThread)
        return;
    const tZ72DefTaula* taula = DefTaula(*parThread, QStringLiteral("USUARIOS"));
    if (!taula)
        return;
    for (int i = 0; i < taula->DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* camp = taula->DefCamps.Items(i);
        if (!camp || camp->Acces == d_No || EsCampSecret(camp->NomCamp))
            continue;
        const QString& nom = camp->NomCamp;
        const QVariant v = parThread->ValorUSU(nom);
        switch (camp->Tipus) {
        case tCaracter:
        case tMemorandum:
            PosaVariable<TStringVariable>(parAvaluador, nom, v.toString());
            break;
        case tData:
        case tHora:
        case tDataHora:
            PosaVariable<TRealVariable>(parAvaluador, nom, DataHoraAReal(v));
            break;
        case tBoolea:
            break;
        default:
            if (EsNumeric(camp->Tipus))
                PosaVariable<TRealVariable>(parAvaluador, nom, ValorReal(v));
            break;
        }
    }
}

void AfegeixVariablesProducteAvaluador(TQexParser& parAvaluador, tZ72DadesDeThread* parThread)
{
    if (parThread) {
        AfegeixVariablesINIAvaluador(parAvaluador, parThread);
        AfegeixVariablesUsuariAvaluador(parAvaluador, parThread);
    }
    RegistraCantLletres(parAvaluador);
}
