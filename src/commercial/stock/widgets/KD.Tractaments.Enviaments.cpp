/*
 * Builds three question dialogs about shipments and acts on their answers: filling shipments from
 * delivery notes, cancelling shipments up to a date, and naming a transport agency.
 * DefineixPreguntes creates the fields and ExecutaProces reads the answers back by the same names,
 * so a field renamed in one must be renamed in the other, and in any enabling formula that
 * mentions it. ExecutaProces starts from rp_Ok and switches to rp_ContinuaPreguntes when the user
 * has to see a message and return to the questions. What must last from one run to the next
 * travels in the options.
 */
#include "KD.Tractaments.Enviaments.h"

#include "KD.Enviaments.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.DataResposta.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QWidget>

namespace {

constexpr TColor kColor = 358917;

QString Text(int id, const char* defecte) { return TextIdiomaOReserva(id, QString::fromUtf8(defecte)); }

// Falls back to the main thread's data when the caller has none. The result can still be null,
// when no global object exists, so callers that need a connection check it first.
tZ72DadesDeThread* Context(tZ72DadesDeThread* parThread)
{
    if (parThread)
        return parThread;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// The user's working date wins over the computer's clock; a null context or an invalid user date
// gives today.
QDate DataTreball(tZ72DadesDeThread* t)
{
    return t && t->DataUsuari().isValid() ? t->DataUsuari().date() : QDate::currentDate();
}

tZ72DialegDefObjecteFormulari Titol(int parText, const char* parDefecte)
{
    tZ72DialegDefObjecteFormulari t;
    t.Tipus = tZ72DialegDefTipusObjecteTitol;
    t.Tag = parText;
    t.TexteLabelSenseTag = Text(parText, parDefecte);
    t.Color = kColor;
    return t;
}

tZ72DialegDefObjecteFormulari Edit(const char* parNom, int parText, const char* parDefecte, tZ72TipusDada parTipus,
                                   int parLongitud, const QVariant& parValor)
{
    tZ72DialegDefObjecteFormulari e;
    e.Tipus = tZ72DialegDefTipusObjecteEdit;
    e.Name = QLatin1String(parNom);
    e.Tag = parText;
    e.TexteLabelSenseTag = Text(parText, parDefecte);
    e.TipusEdit = parTipus;
    e.Longitud = parLongitud;
    e.ValorPredefinit = parValor;
    return e;
}

// Overrides the rp_Ok set at the start of a process, so the questions continue with this text
// shown. Callers must not set the result again afterwards.
void Error(tZ72ParemetresProces& p, const QString& parTexte)
{
    p.Resultat = rp_ContinuaPreguntes;
    p.ControlAEnfocar.clear();
    p.DialegTitol = Text(40500, "Gestión de Envíos");
    p.DialegDescripcio = parTexte;
}

}  // namespace

TKDLNAAF::TKDLNAAF(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(QStringLiteral("KDLNAAF")); }

tZ72LisrDefArrayObjecteFormulari TKDLNAAF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDLNAAF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& o)
{
    // The date already in the caller's options is proposed first, and the working date only
    // replaces a missing or invalid one.
    QDate data = DataDeResposta(o.fBuscaValorOpcio(QStringLiteral("Fecha_Envio")));
    if (!data.isValid())
        data = DataTreball(Context(parThread));
    tZ72DialegDefObjecteFormulari seleccio;
    seleccio.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    seleccio.Name = QStringLiteral("Seleccion");
    seleccio.Tag = 40532;
    // The text between $ signs is the caption followed by the two choices, in the order of the
    // values below: the date choice answers 0 and the number choice answers 1.
    seleccio.TexteLabelSenseTag = Text(40532, "Seleccionar albaranes por$Fecha$Número de albarán");
    seleccio.ValorsResultatRadiooCombo = QStringLiteral("0$1");
    seleccio.ItemIndexPredefinitRadiooCombo = 0;
    seleccio.NumeroColumnes = 2;
    seleccio.MostrarMarc = true;
    tZ72DialegDefObjecteFormulari fecha = Edit("Fecha", 40533, "Fecha de los albaranes", tData, 8, data);
    // The formula names the radio group by its Name, so the date is enabled for the first choice
    // and the two number limits for the second.
    fecha.FormulaEnabled = QStringLiteral("(Seleccion.ItemIndex=0)");
    tZ72DialegDefObjecteFormulari primer = Edit("PrimerNAlbaran", 40534, "Desde albarán", tNumericPositiu, 6, QStringLiteral("1"));
    primer.FormulaEnabled = QStringLiteral("(Seleccion.ItemIndex=1)");
    // With 1 as the lower default, the proposed range covers every positive number that fits in
    // six digits.
    tZ72DialegDefObjecteFormulari ultim = Edit("UltimoNAlbaran", 40535, "Hasta albarán", tNumericPositiu, 6, QStringLiteral("999999"));
    ultim.FormulaEnabled = QStringLiteral("(Seleccion.ItemIndex=1)");
    return {Titol(40531, "Actualización automática de envíos"), seleccio, fecha, primer, ultim};
}

void TKDLNAAF::ExecutaProces(tZ72ParemetresProces& p)
{
    p.Resultat = rp_Ok;
    tZ72DadesDeThread* t = Context(p.Thread);
    if (!t)
        return;
    tKDOmpleAutomatic o;
    // Only the exact answer 0 selects by date; 1, or any other text, selects by number.
    o.PerNumeros = p.Opcions.fBuscaValorOpcio(QStringLiteral("Seleccion")).toString().trimmed() != QLatin1String("0");
    o.Data = DataDeResposta(p.Opcions.fBuscaValorOpcio(QStringLiteral("Fecha")));
    o.Primer = TextAEnter64(p.Opcions.fBuscaValorOpcio(QStringLiteral("PrimerNAlbaran")).toString().trimmed());
    o.Ultim = TextAEnter64(p.Opcions.fBuscaValorOpcio(QStringLiteral("UltimoNAlbaran")).toString().trimmed());
    // The shipments go under the window's date, so that the window shows them after the fill.
    o.DataEnviament = DataDeResposta(p.Opcions.fBuscaValorOpcio(QStringLiteral("Fecha_Envio")));
    if (!o.DataEnviament.isValid())
        o.DataEnviament = DataTreball(t);
    QString error;
    tKDResumOmpleAutomatic resum;
    // A negative answer means failure, explained in the error text. Zero is not an error: it goes
    // on to the summary.
    if (OmpleEnviamentsAutomatic(t->ConnexioEmpresa(), o, &error, &resum) < 0) {
        Error(p, error);
        return;
    }
    // What was added, or why nothing was.
    MostraMissatge(TextResumOmpleAutomatic(o, resum), mtInformation, mbOK, 0, Text(40500, "Gestión de Envíos"), bdAceptar);
}

TKDLNAGF::TKDLNAGF(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(QStringLiteral("KDLNAGF")); }

tZ72LisrDefArrayObjecteFormulari TKDLNAGF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return {Titol(40541, "Anulación global de envíos"),
            Edit("Fecha_Final", 40542, "Anular los envíos hasta la fecha", tData, 8,
                 DataProposadaAnulacio(DataTreball(Context(parThread))))};
}

// Runs in two passes. The first finds no confirmation answer, asks and returns without deleting;
// the second finds the button pressed and deletes only on OK.
void TKDLNAGF::ExecutaProces(tZ72ParemetresProces& p)
{
    p.Resultat = rp_Ok;
    tZ72DadesDeThread* t = Context(p.Thread);
    const QDate fins = DataDeResposta(p.Opcions.fBuscaValorOpcio(QStringLiteral("Fecha_Final")));
    if (!t || !fins.isValid())
        return;
    const QString confirmacio = p.Opcions.fBuscaValorOpcio(QStringLiteral("{ResultadoDialogoConfirmacion}")).toString();
    if (confirmacio.isEmpty()) {
        QString text = Text(40543, "Se anularán todos los envíos hasta el %s. ¿Desea continuar?");
        // The date goes in with two-digit parts: 5 March 2024 reads 05/03/24.
        text.replace(QStringLiteral("%s"), fins.toString(QStringLiteral("dd/MM/yy")));
        p.Resultat = rp_ContinuaPreguntes;
        p.ControlAEnfocar.clear();
        p.DialegTitol = Text(40540, "Anulación global de envíos");
        p.DialegDescripcio = text;
        p.DialegBotons = mbOK | mbCancel;
        return;
    }
    // The answer is cleared before it is acted on, so another run with the same options, after an
    // error for example, asks again instead of deleting at once.
    p.Opcions.fPosaValorOpcio(QStringLiteral("{ResultadoDialogoConfirmacion}"), QString());
    // Any answer but OK ends with rp_Ok and nothing deleted.
    if (confirmacio != QLatin1String("mrok"))
        return;
    QString error;
    if (EsborraEnviamentsFinsA(t->ConnexioEmpresa(), fins, &error) < 0)
        Error(p, error);
}

TKDLNAEF::TKDLNAEF(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(QStringLiteral("KDLNAEF")); }

tZ72LisrDefArrayObjecteFormulari TKDLNAEF::DefineixPreguntes(tZ72DadesDeThread*)
{
    tZ72DialegDefObjecteFormulari ruta = Edit("Ruta", 40527, "Ruta", tNumericPositiu, 2, QStringLiteral("1"));
    ruta.TeValidacioEspecial = true;
    // The proposed name is that of route 1, so it must follow the default of the route field
    // above.
    tZ72DialegDefObjecteFormulari nom = Edit("Nombre_Agencia", 40528, "Nombre de la agencia", tCaracter, 40,
                                             NomAgencia(Context(nullptr), QStringLiteral("1")));
    // A blank name is accepted and reaches the save as an empty text.
    nom.AdmetBuit = true;
    return {Titol(40526, "Nombres de las agencias de transporte"), ruta, nom};
}

bool TKDLNAEF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                        tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    // The base class decides first; when it refuses the change, the name is left as it was.
    if (!tZ72TrarDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    // A change of route replaces the name shown with the one belonging to the new route,
    // overwriting whatever was typed there. Changes to other fields touch nothing.
    if (parControl && parControl->objectName().compare(QLatin1String("Ruta"), Qt::CaseInsensitive) == 0)
        parCanvis.fPosaValorOpcio(QStringLiteral("Nombre_Agencia"),
                                  NomAgencia(Context(parThread), parRespostes.fBuscaValorOpcio(QStringLiteral("Ruta")).toString()));
    return true;
}

void TKDLNAEF::ExecutaProces(tZ72ParemetresProces& p)
{
    p.Resultat = rp_Ok;
    // Blank or non-numeric text converts to 0 and is dropped by the range check, which lets 1 to
    // 99 through; outside it nothing is saved and no message appears.
    const int ruta = p.Opcions.fBuscaValorOpcio(QStringLiteral("Ruta")).toString().trimmed().toInt();
    if (ruta <= 0 || ruta > 99)
        return;
    // Here failure arrives as an exception, not as a negative count, and its message is shown over
    // the questions.
    try {
        GravaNomAgencia(Context(p.Thread), ruta, p.Opcions.fBuscaValorOpcio(QStringLiteral("Nombre_Agencia")).toString());
    } catch (const Exception& e) {
        Error(p, e.message());
    }
}
