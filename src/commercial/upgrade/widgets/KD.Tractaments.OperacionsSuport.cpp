/*
 * Shows the support dialogs and starts the operation that un-marks accounting transfers.
 * MostraOperacionsSuport checks the user and opens the first dialog; its ExecutaProces opens the
 * second through MostraDesmarcarComptabilitzacio, whose answers go to tKDProcesDescomptabilitacio.
 * In both dialog classes DefineixPreguntes describes the questions and ExecutaProces acts on the
 * answers, which are found by the object names given in the description. Those names therefore
 * have to match the ones the processing code looks up.
 */
#include "KD.Tractaments.OperacionsSuport.h"

#include "KD.Tractaments.OperacionsSuport_B.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"

namespace {

constexpr int kTextNomesSupervisor = 91404;

// Builds the part common to all the questions; the callers then fill in what their type needs. A
// text number of 0 means no label, as for the frame, and does not look up a text.
tZ72DialegDefObjecteFormulari Objecte(tZ72DialegDefTipusObjecte parTipus, const char* parNom, int parText)
{
    tZ72DialegDefObjecteFormulari o;
    o.Tipus = parTipus;
    o.Name = QLatin1String(parNom);
    o.TexteLabelSenseTag = parText ? DonaTextIdioma(parText) : QString();
    return o;
}

// The order of the tests matters: each one makes the next possible, as the connection is reached
// through the main thread and that through GLOB.
bool PotUsarSuport()
{
    return ExisteixGLOB() && GLOB().ThreadPrincipal && GLOB().ThreadPrincipal->ConnexioEmpresa().Connected()
           && GLOB().EsSupervisor();
}

}  // namespace

// --- The support dialog --------------------------------------------------------------------------

tKDOperacionsSuport::tKDOperacionsSuport(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("KDOperacionsSuport"));
}

tZ72LisrDefArrayObjecteFormulari tKDOperacionsSuport::DefineixPreguntes(tZ72DadesDeThread*)
{
    tZ72DialegDefObjecteFormulari titol = Objecte(tZ72DialegDefTipusObjecteTitol, "", TextTitolSuport);
    titol.Color = ColorSuport;
    tZ72DialegDefObjecteFormulari marc = Objecte(tZ72DialegDefTipusObjecteMarc, "", 0);
    marc.Color = ColorSuport;
    marc.LiniesDinsMarc = 1;
    tZ72DialegDefObjecteFormulari operacio = Objecte(tZ72DialegDefTipusObjecteRadioGroup, "Operacion", TextOperacioSuport);
    operacio.Color = ColorSuport;
    // The value the single choice returns, which ExecutaProces compares as a number. A second
    // operation needs its own value here and its own branch there.
    operacio.ValorsResultatRadiooCombo = QStringLiteral("0");
    operacio.ItemIndexPredefinitRadiooCombo = 0;
    return {titol, marc, operacio};
}

void tKDOperacionsSuport::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    parParametres.Resultat = rp_Ok;
    // toInt gives 0 for a missing or non-numeric answer too, so such an answer also leads to the
    // first operation. What the inner dialog returns is not looked at.
    if (parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Operacion")).toInt() == 0)
        MostraDesmarcarComptabilitzacio();
}

// --- Un-marking accounting transfers -------------------------------------------------------------

tKDOperacionsSuportDesmarcarComptabilitzacio::tKDOperacionsSuportDesmarcarComptabilitzacio(QObject* aOwner)
    : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("KDOperacionsSuportDesmarcarComptabilitzacio"));
}

tZ72LisrDefArrayObjecteFormulari tKDOperacionsSuportDesmarcarComptabilitzacio::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    tZ72DialegDefObjecteFormulari titol = Objecte(tZ72DialegDefTipusObjecteTitol, "", TextTitolDesmarcar);
    titol.Color = ColorSuport;
    tZ72DialegDefObjecteFormulari tipus = Objecte(tZ72DialegDefTipusObjecteRadioGroup, "Tipo", 23302);
    tipus.Color = ColorSuport;
    // There is one choice, "C", and the formula FALSE keeps the control disabled, so the question
    // is shown but its answer is fixed.
    tipus.ValorsResultatRadiooCombo = QStringLiteral("C");
    tipus.ItemIndexPredefinitRadiooCombo = 0;
    tipus.FormulaEnabled = QStringLiteral("FALSE");
    tZ72DialegDefObjecteFormulari factures = Objecte(tZ72DialegDefTipusObjecteCheckBox, "Facturas", 23303);
    factures.CheckBoxValorPredefinitNoChecked = true;
    tZ72DialegDefObjecteFormulari rebuts = Objecte(tZ72DialegDefTipusObjecteCheckBox, "Recibos", 23304);
    rebuts.CheckBoxValorPredefinitNoChecked = true;
    tZ72DialegDefObjecteFormulari serie = Objecte(tZ72DialegDefTipusObjectePreg, "Serie", 23305);
    serie.TipusPreg = tZ72PregSeriesAmbN;
    serie.TipusInicialitzacioPreg = tZ72iTodos;
    serie.Longitud = 1;
    serie.LongitudMaxima = 1;
    serie.AdmetBuit = true;
    // The start date is 1 January of the year in I_EJERCIC, for example 2023 gives 1 January 2023.
    // Without a thread, or with a value that is zero, negative or no number, the current calendar
    // year is used.
    int exercici = 0;
    if (parThread)
        exercici = parThread->ValorINI(QStringLiteral("I_EJERCIC")).toInt();
    if (exercici <= 0)
        exercici = QDate::currentDate().year();
    tZ72DialegDefObjecteFormulari inici = Objecte(tZ72DialegDefTipusObjecteEdit, "Fecha_Inicial", 23306);
    inici.TipusEdit = tData;
    inici.ValorPredefinit = FormataDataCurta(QDate(exercici, 1, 1));
    tZ72DialegDefObjecteFormulari fi = Objecte(tZ72DialegDefTipusObjecteEdit, "Fecha_Final", 23307);
    fi.TipusEdit = tData;
    // The user's working date is preferred to the system date, which serves when there is no GLOB
    // or the working date is not valid.
    const QDateTime treball = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    fi.ValorPredefinit = FormataDataCurta(treball.isValid() ? treball.date() : QDate::currentDate());
    fi.CoordenadaX = 403;
    // Joins this date to the object before it, so it has to stay right after the start date in the
    // returned list.
    fi.JuntAmbObjecteAnterior = true;
    return {titol, tipus, factures, rebuts, serie, inici, fi};
}

void tKDOperacionsSuportDesmarcarComptabilitzacio::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    parParametres.Resultat = rp_Ok;
    // A thread given by the caller comes first, the main one is the fallback. One of them must
    // exist because it is dereferenced next; the opener makes sure of the main one through
    // PotUsarSuport.
    tZ72DadesDeThread* thread = parParametres.Thread ? parParametres.Thread : GLOB().ThreadPrincipal.get();
    tKDProcesDescomptabilitacio proces(*thread, parParametres.Opcions);
    // Starts as false so that an operation that never gets to run counts as failed. The lambda
    // writes to it by reference, and it is read after the call returns. A failure is told to the
    // user here, while Resultat stays rp_Ok.
    bool ok = false;
    ExecutaOperacioEnProces(TextTitolDesmarcar, 109, false, [&] { ok = proces.fRutinaCallBack(nullptr); });
    if (!ok)
        MostraMissatgeId(TextErrorDesmarcar, mtError, mbOK, 0, TextTitolDesmarcar, bdAceptar);
}

// --- Openers -------------------------------------------------------------------------------------

int MostraOperacionsSuport()
{
    if (!PotUsarSuport()) {
        MostraMissatgeId(kTextNomesSupervisor, mtError, mbOK, 0, TextCaptionSuport, bdAceptar);
        return mrCancel;
    }
    // The title comes from a text with a %s that is replaced by the program's name; the dialog
    // receives it as the CaptionVentana option.
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"),
                      DonaTextIdioma(TextCaptionSuport).replace(QStringLiteral("%s"), GLOB().Programa()));
    return MostraTractamentAmbOpcions(ClasseTractament<tKDOperacionsSuport>(), 0, 0, o);
}

int MostraDesmarcarComptabilitzacio()
{
    // Refuses without a message, unlike the opener above, which has already told a user without
    // rights when the dialogs are opened in the usual order.
    if (!PotUsarSuport())
        return mrCancel;
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), DonaTextIdioma(TextCaptionDesmarcar));
    return MostraTractamentAmbOpcions(ClasseTractament<tKDOperacionsSuportDesmarcarComptabilitzacio>(), 0, 0, o);
}
