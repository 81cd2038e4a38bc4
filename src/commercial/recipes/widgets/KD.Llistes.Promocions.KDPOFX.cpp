/*
 * Builds the questions of the promotions list, checks the typed condition and prepares the report
 * before it runs. The question names are the link between the steps: DefineixPreguntes creates
 * Nombre, Fecha_Inicial, Fecha_Final and Expresion_Condiciones, and Previ reads them back from the
 * report's options. Previ then stores the SQL texts and their values in those same options and
 * registers the functions the report calls for each scope and confirmation text. The condition
 * goes through PreparaSeleccioLlistaPromocions both when its question changes and when the report
 * starts, so both moments follow the same grammar.
 */
#include "KD.Llistes.Promocions.KDPOFX.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Textos.h"
#include "KD.Promocions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Util.DataResposta.h"
#include "Z72.Util.Dates.h"

#include <QDateTime>

namespace {

QString Text(int id, const char* defecte) { return TextIdiomaOReserva(id, QString::fromUtf8(defecte)); }

// A text of the report's language, or the Spanish one while that catalogue has none.
QString TextInforme(const tLLInforme* parInforme, int parId, const char* parDefecte)
{
    // Only languages 1 to 3 are accepted; a null report or another number falls back to language
    // 1.
    const int idioma = parInforme != nullptr && parInforme->NumeroIdioma >= 1 && parInforme->NumeroIdioma <= 3
                           ? parInforme->NumeroIdioma
                           : 1;
    // A catalogue answer that is empty or only repeats the id, such as "33620" for 33620, counts
    // as a missing text.
    const QString t = IdiomaLlistats(idioma).LlegeixText(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// Reads the first argument of a report function. A call without arguments, or with a null one,
// gives an empty text, so the functions below need no check of their own.
QString Argument(void* const* parValues, int parHigh)
{
    return parHigh >= 1 && parValues[0] != nullptr ? *static_cast<const QString*>(parValues[0]) : QString();
}

// The report a function runs in, when it belongs to a report document.
tLLInforme* InformeAmbDocument(void* const* parValues, int parHigh)
{
    // A null result makes the calling function leave its answer empty.
    tLLInforme* informe = InformeDeLaFuncio(parValues, parHigh);
    return informe != nullptr && informe->Document() != nullptr ? informe : nullptr;
}

// Takes the scope from the report's current row and not from an argument, then reads the code
// column that belongs to it. A row with O_AMBITO "S" gives the trimmed value of O_COD_SEC. A
// closed row or a missing column gives an empty text.
void FnO_CODIGO(void* const* parValues, int parHigh, QString& parResultat)
{
    parResultat.clear();
    tLLInforme* informe = InformeAmbDocument(parValues, parHigh);
    if (informe == nullptr || !informe->Avaluador)
        return;
    const tKDFilaAvaluador fila(informe->Avaluador.get());
    if (!fila.Oberta() || !fila.TeCamp(QStringLiteral("O_AMBITO")))
        return;
    const QString ambit = fila.Valor(QStringLiteral("O_AMBITO")).toString().trimmed();
    // CampCodiAmbitPromocio would answer an unknown scope with the article column, so anything but
    // the three exact capital letters stops here with an empty result.
    if (ambit != QLatin1String("A") && ambit != QLatin1String("S") && ambit != QLatin1String("D"))
        return;
    const QString camp = CampCodiAmbitPromocio(ambit);
    if (fila.TeCamp(camp))
        parResultat = fila.Valor(camp).toString().trimmed();
}

void FnDESCRIP_AMBITO(void* const* parValues, int parHigh, QString& parResultat)
{
    parResultat.clear();
    const tLLInforme* informe = InformeAmbDocument(parValues, parHigh);
    if (informe == nullptr)
        return;
    const QString ambit = Argument(parValues, parHigh).trimmed();
    // The comparison is exact. Whatever is neither "A" nor "S", an empty argument included, takes
    // the department text.
    if (ambit == QLatin1String("A"))
        parResultat = TextInforme(informe, 33620, "Artículo");
    else if (ambit == QLatin1String("S"))
        parResultat = TextInforme(informe, 33621, "Sección");
    else
        parResultat = TextInforme(informe, 33622, "Departamento");
}

void FnO_CONFIRMACION(void* const* parValues, int parHigh, QString& parResultat)
{
    parResultat.clear();
    const tLLInforme* informe = InformeAmbDocument(parValues, parHigh);
    if (informe == nullptr)
        return;
    // "S" in either case gives the affirmative text; an empty argument or any other value gives
    // the negative one.
    parResultat = Argument(parValues, parHigh).trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0
                      ? TextInforme(informe, 33623, "Sí")
                      : TextInforme(informe, 33624, "No");
}

// Adds one text function to the report's evaluator, with either one text argument or none. The
// predefined values are put into the record first, so the assignments after them are what counts.
void Registra(tLLAvaluador& parAvaluador, tLLInforme* parInforme, const char* parNom, bool parAmbArgument,
              TQexStringFunction parFuncio)
{
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = QString::fromLatin1(parNom);
    if (parAmbArgument)
        r.InputDataTypes = {rdtString};
    else
        r.InputDataTypes = {};
    r.ResultType = rdtString;
    r.Function = {};
    r.Function.S = parFuncio;
    // A name that is already known is left as it is, so preparing the same evaluator again does
    // not add the function twice.
    if (parAvaluador.Functions().IndexOf(r.Name) >= 0)
        return;
    parAvaluador.AfegeixFuncio(r, static_cast<tLLComponent*>(parInforme));
}

// Makes a question of the constant kind, which carries parValor under parNom. Previ finds it by
// that name just as it finds a typed answer.
tZ72DialegDefObjecteFormulari Constant(const QString& parNom, const QVariant& parValor)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    q.Name = parNom;
    q.ValorPredefinit = parValor;
    return q;
}

}  // namespace

tZ72LisrDefArrayObjecteFormulari TKDPOFXF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDPOFXF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& o)
{
    // The caller's thread comes first and the program's main thread second. With neither, the
    // questions are still built, with dates taken from the calendar.
    tZ72DadesDeThread* thread =
        parThread != nullptr ? parThread : (ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr);
    const auto opcio = [&o](const char* nom) { return o.fBuscaValorOpcio(QString::fromLatin1(nom)).toString(); };
    tZ72LisrDefArrayObjecteFormulari r;
    // Two sets of questions share this method. Called from the promotions window, each answer is a
    // constant; otherwise the user is asked for dates and a condition. Both sets define the same
    // four names, as Previ reads them in either case.
    if (opcio("CridatDesdeMantenimentPRM").trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
        const QString nom = opcio("Nombre");
        tZ72Opcions dates;
        if (thread != nullptr) {
            const int num = thread->QuinaTaulaEs(QStringLiteral("KDPRM"));
            dal::Connection* connexio = num >= 0 ? thread->QuinaConnexioEs(num) : nullptr;
            if (connexio != nullptr) {
                tZ72Opcions par;
                par.fPosaValorOpcio(QStringLiteral("PAR0"), nom);
                // The stored dates only feed the two date constants. The selection itself goes by
                // name, since SeleccioLlistaPromocions ignores the dates when it gets one.
                DonaPrimeraFilaComOpcions(QStringLiteral("SELECT O_FECH_INI,O_FECH_FIN FROM KDPRM WHERE O_NOMPRO=:PAR0"),
                                          par, connexio, dates, false);
            }
        }
        tZ72DialegDefObjecteFormulari info;
        info.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
        info.Color = 16512;
        info.TexteLabelSenseTag = Text(20504, "Promoción") + u' ' + nom + u'\r' + opcio("Codigo") + u' ' +
                                  opcio("Descripcion");
        r << info;
        r << Constant(QStringLiteral("Fecha_Inicial"), dates.fBuscaValorOpcio(QStringLiteral("O_FECH_INI")));
        r << Constant(QStringLiteral("Fecha_Final"), dates.fBuscaValorOpcio(QStringLiteral("O_FECH_FIN")));
        // An empty condition becomes "1=1" in Previ.
        r << Constant(QStringLiteral("Expresion_Condiciones"), QString());
        r << Constant(QStringLiteral("Nombre"), nom);
        tZ72DialegDefObjecteFormulari nomInforme;
        nomInforme.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
        nomInforme.CalculNomInforme = QStringLiteral("KDPOFX01{NoPautado}");
        r << nomInforme;
        r << Constant(QStringLiteral("{PreviewBotonDefinirListaDesactivado}"), QStringLiteral("S"));
        return r;
    }
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = 20500;
    titol.TexteLabelSenseTag = Text(20500, "Listado de promociones");
    titol.Color = 16512;
    r << titol;
    // The range starts on 1 January of the year in I_EJERCIC: 2023 gives 1 January 2023. A
    // missing, unreadable or non-positive value is replaced by the current calendar year.
    int exercici = thread != nullptr ? thread->ValorINI(QStringLiteral("I_EJERCIC")).toInt() : 0;
    if (exercici <= 0)
        exercici = QDate::currentDate().year();
    tZ72DialegDefObjecteFormulari inici;
    inici.Tipus = tZ72DialegDefTipusObjecteEdit;
    inici.Name = QStringLiteral("Fecha_Inicial");
    inici.Tag = 20501;
    inici.TexteLabelSenseTag = Text(20501, "Desde fecha");
    inici.TipusEdit = tData;
    inici.AdmetBuit = true;
    inici.ValorPredefinit = QDate(exercici, 1, 1);
    r << inici;
    // The copy is made once the first date is complete, so it inherits the date type and the
    // permission to stay empty. Its name, tag, label and default must be set again, or the two
    // dates would share one answer.
    tZ72DialegDefObjecteFormulari fi = inici;
    fi.Name = QStringLiteral("Fecha_Final");
    fi.Tag = 20502;
    fi.TexteLabelSenseTag = Text(20502, "Hasta fecha");
    fi.CoordenadaX = 403;
    fi.JuntAmbObjecteAnterior = true;
    // The default end date is the thread's user date, then the program's, then today.
    QDateTime treball = thread != nullptr ? thread->DataUsuari() : QDateTime();
    if (!treball.isValid() && ExisteixGLOB())
        treball = GLOB().DataUsuari();
    fi.ValorPredefinit = treball.isValid() ? treball.date() : QDate::currentDate();
    r << fi;
    tZ72DialegDefObjecteFormulari condicio;
    condicio.Tipus = tZ72DialegDefTipusObjecteEditCondicions;
    // NotificacioCanviPregunta and Previ both look this question up by its name, so a change of
    // name must reach all three places.
    condicio.Name = QStringLiteral("Expresion_Condiciones");
    condicio.Tag = 20503;
    condicio.TexteLabelSenseTag = Text(20503, "Condiciones");
    condicio.TaulesCondicions = QStringLiteral("KDPRM");
    condicio.TipusEdit = tCaracter;
    condicio.AdmetBuit = true;
    condicio.TeValidacioEspecial = true;
    r << condicio;
    // The empty name makes Previ select by the date range.
    r << Constant(QStringLiteral("Nombre"), QString());
    return r;
}

bool TKDPOFXF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                        tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    if (!tZ72LISRDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    // Only the condition gets a check of its own; a change in another question stands once the
    // base class has accepted it.
    if (parControl == nullptr ||
        parControl->objectName().compare(QLatin1String("Expresion_Condiciones"), Qt::CaseInsensitive) != 0)
        return true;
    tZ72DadesDeThread* thread =
        parThread != nullptr ? parThread : (ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr);
    // The condition is tried alone, without name or dates. Only Ok and Error are used here, as
    // Previ builds the final texts again from the full set of answers.
    const tKDSeleccioLlistaPromocions s = PreparaSeleccioLlistaPromocions(
        thread, QString(), QDate(), QDate(), parRespostes.fBuscaValorOpcio(QStringLiteral("Expresion_Condiciones")).toString());
    if (s.Ok)
        return true;
    parMissatge = s.Error.isEmpty() ? QStringLiteral("Condición no válida") : s.Error;
    return false;
}

bool TKDPOFXF::Previ(tLLComponent& parComponent)
{
    // A component that is not a report has nothing to prepare and lets the run go on.
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    AjustaCondicioPrimeraPagina(informe);
    tZ72Opcions& o = informe->Opcions;
    const QString nom = o.fBuscaValorOpcio(QStringLiteral("Nombre")).toString();
    // The typed condition is copied out before its option is overwritten below with the SQL form.
    const QVariant condicio = o.fBuscaValorOpcio(QStringLiteral("Expresion_Condiciones"));
    tLLDocument* doc = informe->Document();
    // The report's own thread comes first, then its document's, then the main thread. Reading a
    // typed condition needs one of them to reach the definition of KDPRM.
    tZ72DadesDeThread* thread = informe->ThreadZ72Ptr != nullptr ? informe->ThreadZ72Ptr
                                : doc != nullptr && doc->ThreadZ72Ptr != nullptr ? doc->ThreadZ72Ptr
                                : (ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr);
    const tKDSeleccioLlistaPromocions s = PreparaSeleccioLlistaPromocions(
        thread, nom, DataDeResposta(o.fBuscaValorOpcio(QStringLiteral("Fecha_Inicial"))),
        DataDeResposta(o.fBuscaValorOpcio(QStringLiteral("Fecha_Final"))), condicio.isNull() ? QString() : condicio.toString());
    if (!s.Ok)
        return false;  // a condition the grammar refuses never reaches the engine
    // Each value becomes an option named like its placeholder: PRM_INI stands beside the SQL text
    // that mentions [PRM_INI].
    for (auto it = s.Valors.constBegin(); it != s.Valors.constEnd(); ++it)
        o.fPosaValorOpcio(it.key(), it.value());
    o.fPosaValorOpcio(QStringLiteral("Expresion_Promociones"), s.Promocions);
    o.fPosaValorOpcio(QStringLiteral("Expresion_Condiciones"), s.Condicions);
    o.fPosaValorOpcio(QStringLiteral("Expresion_Orden"), QStringLiteral("O_NOMPRO"));
    // The first two functions take the value to translate as an argument. O_CODIGO is registered
    // without one, because it reads the scope and the code from the current row.
    if (informe->Avaluador) {
        Registra(*informe->Avaluador, informe, "DESCRIP_AMBITO", true, FnDESCRIP_AMBITO);
        Registra(*informe->Avaluador, informe, "O_CONFIRMACION", true, FnO_CONFIRMACION);
        Registra(*informe->Avaluador, informe, "O_CODIGO", false, FnO_CODIGO);
    }
    return true;
}

void MostraLlistaPromocions()
{
    // The dialog is captioned with the menu item's own text.
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), Text(OperacioLlistaPromocions, "Promociones"));
    MostraLlistat(ClasseLlista<TKDPOFXF>(), OperacioLlistaPromocions, 2800, opcions);
}
