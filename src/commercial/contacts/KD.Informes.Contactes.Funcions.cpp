/*
 * Turns the one-letter codes and user codes of KDCRM rows into printable text, and tells which
 * table and columns belong to each addressee kind. ConstantsInformeCRM loads user and custom-task
 * names as name and value pairs; the lookups later find them in the report's options under the
 * same prefixes. RegistraFuncionsInformeCRM exposes the lookups to the evaluator through thin
 * wrappers that take language and options from the running report. A code that cannot be resolved
 * gives empty text, not an error.
 */
#include "KD.Informes.Contactes.Funcions.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Llistes.Clients.Funcions.h"
#include "KD.Operacions.Contactes.Comu.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.SQL.h"


namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

// h is the index of the last argument, not their count, hence i <= h. A missing or null argument
// reads as empty text.
QString Arg(void* const* v, int h, int i) { return i <= h && v[i] ? *static_cast<const QString*>(v[i]) : QString(); }

void FnNOMBRE_USUARIO(void* const* v, int h, QString& r)
{
    tLLInforme* i = InformeDeLaFuncio(v, h);
    r = i != nullptr ? NomUsuariCRM(Arg(v, h, 0), i->Opcions) : QString();
}
void FnDESCRIPCION_TAREA_CRM(void* const* v, int h, QString& r)
{
    tLLInforme* i = InformeDeLaFuncio(v, h);
    r = i != nullptr ? DescripcioTascaCRM(Arg(v, h, 0), i->NumeroIdioma, i->Opcions) : QString();
}
void FnDESCRIPCION_ESTADO_CRM(void* const* v, int h, QString& r)
{
    tLLInforme* i = InformeDeLaFuncio(v, h);
    r = i != nullptr ? DescripcioEstatCRM(Arg(v, h, 0), i->NumeroIdioma) : QString();
}
void FnPRWH_CRM_DESTINATARIO(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (i == nullptr || !i->Avaluador)
        return;
    const tKDFilaAvaluador fila(i->Avaluador.get());
    // Without both columns in the current row the result stays empty, so a report with other data
    // can still have the function registered.
    if (!fila.TeCamp(L("X_TIP_DEST")) || !fila.TeCamp(L("DESTINATARIO_NUMERO")))
        return;
    r = ReferenciaDestinatariCRM(fila.Valor(L("X_TIP_DEST")).toString(), fila.Valor(L("DESTINATARIO_NUMERO")));
}

void Registra(tLLInforme& i, const char* nom, std::vector<TQexDataType> arguments, TQexStringFunction f)
{
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = std::move(arguments);
    r.ResultType = rdtString;
    // The callback record is emptied before S is set, so nothing from the predefined record
    // remains beside it.
    r.Function = {};
    r.Function.S = f;
    // A name already known to the evaluator is left alone, which makes repeated preparation of the
    // same report harmless.
    if (i.Avaluador && i.Avaluador->Functions().IndexOf(r.Name) < 0)
        i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

}  // namespace

QString TextMemoInformeCRM(const QVariant& parValor)
{
    return dal::MemoText(parValor);
}

tKDDestinatariCRM DestinatariCRM(const QString& parLletra)
{
    tKDDestinatariCRM d;
    // Blanks are ignored but case is not: "p" yields Valid false, so callers convert to upper case
    // first. Each Join begins with a blank and can be appended directly after a table name.
    const QString l = parLletra.trimmed();
    if (l == u"P")
        d = {true, L("X_NUM_PRO"), L("P_EMPRESA"), L(" LEFT JOIN KDPRO ON (KDPRO.P_NUMERO=KDCRM.X_NUM_PRO)"), 43100};
    else if (l == u"V")
        d = {true, L("X_NUM_VEN"), L("V_NOMBRE"), L(" LEFT JOIN KDVEN ON (KDVEN.V_NUMERO=KDCRM.X_NUM_VEN)"), 43101};
    else if (l == u"L")
        d = {true, L("X_NUM_PCL"), L("C_EMPRESA"), L(" LEFT JOIN KDPCL ON (KDPCL.C_NUMERO=KDCRM.X_NUM_PCL)"), 43102};
    else if (l == u"C")
        d = {true, L("X_NUM_CLI"), L("C_EMPRESA"), L(" LEFT JOIN KDCLI ON (KDCLI.C_NUMERO=KDCRM.X_NUM_CLI)"), 43103};
    return d;
}

QString TextInformeCRM(int parIdioma, int parId, const char* parReserva)
{
    const QString t = IdiomaDeLInforme(parIdioma).LlegeixText(parId);
    // A catalogue answer that is blank or merely repeats the number counts as missing: "43105" for
    // text 43105 gives the fallback. The fallback is read as UTF-8 because some, such as
    // "Teléfono", have accents.
    return t.trimmed().isEmpty() || t.trimmed() == QString::number(parId) ? QString::fromUtf8(parReserva) : t;
}

QString NomTipusDestinatariCRM(const QString& parLletra, int parIdioma)
{
    // The position must follow the text numbers: "L" has 43102, so index 2, "Pre-cliente". A new
    // kind needs the next number and an entry here. Valid is tested first because an unknown kind
    // has number 0, far outside the array.
    static const char* const noms[] = {"Proveedor", "Vendedor", "Pre-cliente", "Cliente"};
    const tKDDestinatariCRM d = DestinatariCRM(parLletra);
    return d.Valid ? TextInformeCRM(parIdioma, d.TextTipus, noms[d.TextTipus - 43100]) : QString();
}

QString DescripcioTascaCRM(const QString& parLletra, int parIdioma, const tZ72Opcions& parOpcions)
{
    struct Tasca {
        char16_t lletra;
        int text;
        const char* reserva;
    };
    static const Tasca tasques[] = {{u'A', 43090, "Ausencia"},    {u'C', 43091, "Correo"},          {u'D', 43092, "Desplazamiento"},
                                    {u'R', 43093, "Otras tareas"}, {u'T', 43094, "Teléfono"},        {u'V', 43095, "Visita"},
                                    {u'O', 43096, "Correspondencia"}};
    const QString l = parLletra.trimmed();
    // Built-in letters win over custom ones. Anything else that is not blank goes to the options,
    // so "3" looks up "TareaPersonalizada_3".
    if (l.size() == 1)
        for (const Tasca& t : tasques)
            if (l.at(0) == QChar(t.lletra))
                return TextInformeCRM(parIdioma, t.text, t.reserva);
    if (l.isEmpty())
        return QString();
    return parOpcions.fBuscaValorOpcio(L("TareaPersonalizada_") + l).toString().trimmed();
}

QString DescripcioEstatCRM(const QString& parLletra, int parIdioma)
{
    const QString l = parLletra.trimmed();
    if (l == u"P")
        return TextInformeCRM(parIdioma, 43105, "Pendiente");
    if (l == u"V")
        return TextInformeCRM(parIdioma, 43106, "Visto");
    if (l == u"A")
        return TextInformeCRM(parIdioma, 43107, "Anulado");
    if (l == u"R")
        return TextInformeCRM(parIdioma, 43108, "Realizado");
    return QString();
}

QString NomUsuariCRM(const QString& parCodi, const tZ72Opcions& parOpcions)
{
    // Trimmed just as ConstantsInformeCRM trims the code when building the key, so a padded
    // database value still finds its name.
    const QString codi = parCodi.trimmed();
    if (codi.isEmpty())
        return QString();
    return parOpcions.fBuscaValorOpcio(L("Usuario_") + codi).toString().trimmed();
}

QString ReferenciaDestinatariCRM(const QString& parTipus, const QVariant& parNumero)
{
    const QString numero = parNumero.isNull() ? QString() : parNumero.toString().trimmed();
    // Number 42 of kind "C" gives "C", four blanks and "42". A null number gives six blanks, and
    // one longer than six characters is kept whole.
    return parTipus + numero.rightJustified(6, u' ');
}

QList<QPair<QString, QVariant>> ConstantsInformeCRM(tZ72DadesDeThread* parThread)
{
    QList<QPair<QString, QVariant>> r;
    if (parThread == nullptr)
        return r;
    // An exception while reading users is ignored: names read so far stay, the custom tasks are
    // still added, and a user without an entry prints as empty.
    try {
        dal::Query q(parThread->ConnexioComu(), L("SELECT U_CODIGO, U_NOMBRE FROM USUARIOS ORDER BY U_CODIGO"));
        if (q.Open())
            for (; !q.Eof(); q.Next())
                r << qMakePair(L("Usuario_") + q.Value(0).toString().trimmed(), QVariant(q.Value(1).toString().trimmed()));
    } catch (...) {
    }
    QStringList noms;
    const QString digits = CarregaTasquesDefiniblesCRM(*parThread, noms);
    // digits and noms run in parallel: digits "13" with two names gives "TareaPersonalizada_1" the
    // first and "TareaPersonalizada_3" the second. The shorter of the two ends the loop.
    for (int i = 0; i < digits.size() && i < noms.size(); ++i)
        r << qMakePair(L("TareaPersonalizada_") + digits.at(i), QVariant(noms.at(i).trimmed()));
    return r;
}

void RegistraFuncionsInformeCRM(tLLInforme& i)
{
    Registra(i, "NOMBRE_USUARIO", {rdtString}, FnNOMBRE_USUARIO);
    Registra(i, "DESCRIPCION_TAREA_CRM", {rdtString}, FnDESCRIPCION_TAREA_CRM);
    Registra(i, "DESCRIPCION_ESTADO_CRM", {rdtString}, FnDESCRIPCION_ESTADO_CRM);
    // Declared without arguments because it reads the kind and number from the current row.
    Registra(i, "PRWH_CRM_DESTINATARIO", {}, FnPRWH_CRM_DESTINATARIO);
}
