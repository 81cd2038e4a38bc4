/*
 * Turns the answers given for one party's line list into the SQL conditions and settings its
 * report runs with. What differs between parties (the number option, its refusal text, the date
 * reading) comes in through tKDLlistaLiniesTercer. RespostesDesDeFinestra builds a set of answers
 * from a window's constants. Previ takes answers, picks the year's connection, has Condicions
 * validate and write them, and copies the result into the report before adding variables and
 * functions. Nothing reaches the report's options until the conditions have passed.
 */
#include "KD.Llistes.LiniesTercer.h"

#include "KD.Defs.FuncionsInforme.h"
#include "KD.Defs.VariablesDocument.h"
#include "KD.Informes.Vendes.Comu.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.DataResposta.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"

#include <algorithm>

namespace {

QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(QString::fromLatin1(nom)).toString().trimmed(); }

// Blank text is valid and gives parBuit. Text that is no whole number returns false and leaves 0
// in parValor, the value toInt gives on failure.
bool Enter(const QString& parText, int parBuit, int& parValor)
{
    if (parText.isEmpty()) {
        parValor = parBuit;
        return true;
    }
    bool ok = false;
    parValor = parText.toInt(&ok);
    return ok;
}

}  // namespace

namespace kdliniestercer {

// The previous year's connection is checked for being open, the current one is returned as it is.
// Two years back or more gives nullptr, which Previ takes as a refusal.
dal::Connection* ConnexioAny(tZ72DadesDeThread* parThread, int parAnys)
{
    if (parThread == nullptr)
        return nullptr;
    if (parAnys == 0)
        return &parThread->ConnexioEmpresa();
    if (parAnys == 1 && parThread->ConnexioEmpresaAnterior().Connected())
        return &parThread->ConnexioEmpresaAnterior();
    return nullptr;
}

tZ72Opcions RespostesDesDeFinestra(const tKDLlistaLiniesTercer& l, tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    tZ72Opcions r = c;
    int inicial = 1, final_ = 1, anys = 0;
    Enter(Opcio(c, "Valor_Stock_Inicial"), 1, inicial);
    Enter(Opcio(c, "Valor_Stock_Final"), 1, final_);
    Enter(Opcio(c, "NumeroAnysEnrrera"), 0, anys);
    QDate primera, ultima;
    // Has to follow the three conversions above, since the dates are looked up within those states
    // and that year.
    l.DatesLinies(parThread, Opcio(c, l.OpcioNumero).toInt(), inicial, final_, primera, ultima, anys);
    r.fPosaValorOpcio(QStringLiteral("Fecha_Inicial"), primera.toString(QStringLiteral("dd/MM/yy")));
    r.fPosaValorOpcio(QStringLiteral("Fecha_Final"), ultima.toString(QStringLiteral("dd/MM/yy")));
    r.fPosaValorOpcio(QStringLiteral("Valor_Stock_Inicial"), inicial);
    r.fPosaValorOpcio(QStringLiteral("Valor_Stock_Final"), final_);
    r.fPosaValorOpcio(QStringLiteral("Expresion_Filtro"), Opcio(c, "Expresion_Filtro"));
    if (!r.ExisteixOpcio(QStringLiteral("Solo_Totales")))
        r.fPosaValorOpcio(QStringLiteral("Solo_Totales"), QStringLiteral("false"));
    return r;
}

// Each answer is converted before the first write to r, so a refusal leaves r as it was.
bool Condicions(const tKDLlistaLiniesTercer& l, tZ72DadesDeThread* parThread, const tZ72Opcions& o, tZ72Opcions& r,
                QString* parError)
{
    const auto error = [parError](const QString& text) {
        if (parError)
            *parError = text;
        return false;
    };
    bool ok = false;
    const qint64 numero = Opcio(o, l.OpcioNumero).toLongLong(&ok);
    if (!ok)
        return error(QString::fromUtf8(l.ErrorNumero));
    int inicial = 1, final_ = 1;
    if (!Enter(Opcio(o, "Valor_Stock_Inicial"), 1, inicial) || !Enter(Opcio(o, "Valor_Stock_Final"), 1, final_))
        return error(QStringLiteral("Estado de stock no válido"));
    // The dialog's date fields answer a date; answers written by hand are text.
    const QDate d1 = DataDeResposta(o.fBuscaValorOpcio(QStringLiteral("Fecha_Inicial")));
    const QDate d2 = DataDeResposta(o.fBuscaValorOpcio(QStringLiteral("Fecha_Final")));
    if (!d1.isValid() || !d2.isValid())
        return error(QStringLiteral("Fecha no válida"));
    QString filtre = QStringLiteral("(1=1)");
    const QString tecleat = Opcio(o, "Expresion_Filtro");
    if (!tecleat.isEmpty()) {
        // The thread is needed both to read the filter and to write its literals, so only a blank
        // filter can do without one.
        if (parThread == nullptr)
            return error(QStringLiteral("Filtro sin empresa"));
        const tKDFiltreReixa f = LlegeixFiltreReixa(parThread, QStringLiteral("KDLIN"), tecleat);
        if (!f.Ok)
            return error(f.Error);
        // The report's statement takes no parameters: each literal is written by the engine,
        // the longest names first so that ":U1" never eats into ":U10".
        QStringList noms = f.Parametres.keys();
        std::sort(noms.begin(), noms.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        filtre = f.SQL;
        for (const QString& nom : noms)
            filtre.replace(u':' + nom, parThread->DonaValorConstantCamp(f.Parametres.value(nom)));
        // The outer parentheses keep an OR inside the filter from splitting the condition it is
        // joined to.
        if (!filtre.trimmed().isEmpty())
            filtre = u'(' + filtre + u')';
        else
            filtre = QStringLiteral("(1=1)");
    }
    // Written from the converted value rather than the typed text: 007 becomes 7.
    r.fPosaValorOpcio(QString::fromLatin1(l.OpcioNumero), QString::number(numero));
    r.fPosaValorOpcio(QStringLiteral("Valor_Stock_Inicial"), QString::number(inicial));
    r.fPosaValorOpcio(QStringLiteral("Valor_Stock_Final"), QString::number(final_));
    // Both ends are included, so two equal dates select that one day.
    r.fPosaValorOpcio(QStringLiteral("Expresion_Fechas"),
                      QStringLiteral("((L_FECH_DOC>=%1) AND (L_FECH_DOC<=%2))").arg(DataSQL(true, d1), DataSQL(true, d2)));
    r.fPosaValorOpcio(QStringLiteral("Expresion_Filtro"), filtre);
    return true;
}

// Returns false before touching the report when the year, its connection or a condition is
// refused.
bool Previ(const tKDLlistaLiniesTercer& l, tLLComponent& parDocument, const tZ72Opcions& parRespostes)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parDocument);
    if (!informe || informe->Document() == nullptr)
        return true;
    tZ72DadesDeThread* t = informe->Document()->ThreadZ72Ptr;
    int anys = 0;
    if (!Enter(Opcio(parRespostes, "NumeroAnysEnrrera"), 0, anys) || anys < 0)
        return false;
    // Year 0 may come back null when there is no thread; only an earlier year insists on a
    // connection.
    dal::Connection* connexio = ConnexioAny(t, anys);
    if (anys > 0 && connexio == nullptr)
        return false;
    tZ72Opcions condicions;
    if (!Condicions(l, t, parRespostes, condicions))
        return false;
    // Just these five are copied; the separate dates stay behind, as Expresion_Fechas carries
    // them.
    for (const char* nom : {l.OpcioNumero, "Valor_Stock_Inicial", "Valor_Stock_Final", "Expresion_Fechas", "Expresion_Filtro"})
        informe->Opcions.fPosaValorOpcio(QString::fromLatin1(nom), condicions.fBuscaValorOpcio(QString::fromLatin1(nom)));
    tKDVECLVariables::InicialitzaCalculs(*informe);
    informe->Opcions.fPosaValorOpcio(QStringLiteral("NSERIE"), QStringLiteral("_"));
    if (informe->Avaluador) {
        informe->Avaluador->AfegeixVariable(QStringLiteral("DR"), Opcio(parRespostes, "Solo_Totales") == QLatin1String("true"));
        kdvendes::RegistraFuncio(*informe, RegistraFuncioPRWH_DOCUMENTO);
        kdvendes::RegistraFuncio(*informe, RegistraFuncioDOCUMENTO);
        kdvendes::RegistraFuncio(*informe, RegistraFuncioTIPO_Y_DOCUMENTO);
        kdvendes::RegistraFuncio(*informe, RegistraFuncioES_DEPARTAMENTO_ESPECIAL);
    }
    // For the current year the report keeps the connection it already has.
    if (anys > 0)
        informe->ConnexioSQL = connexio;
    return true;
}

}  // namespace kdliniestercer
