/*
 * Picks the closing by asking the worker whether the next year's database opens, builds the
 * questions to suit, and runs the worker with the answers. DefineixPreguntes makes that choice and
 * ExecutaProces then follows the mode found in the answers. Every outcome, good or bad, is shown
 * through Missatge. A successful run leaves the next year in gExerciciAObrir;
 * MostraExerciciSeguent clears that variable before showing the window and reads it afterwards to
 * switch company. The switch therefore happens only when the window is opened through
 * MostraExerciciSeguent.
 */
#include "KD.Tractaments.KDCNCI.h"

#include "KD.Tractaments.KDCNCI.Proces.h"
#include "Llistats.Dialegs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.RegistreEsdeveniments.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>

namespace {

constexpr int kOperacio = 21066;
constexpr int kAjuda = 4750;
constexpr TColor kColorTitol = 15365376;

// The year to open once the window has closed (empty: none).
QString gExerciciAObrir;

// Prefers the thread it is given and falls back on the main one. The answer is null when there is
// neither, so callers must test it.
tZ72DadesDeThread* Context(tZ72DadesDeThread* parThread)
{
    if (parThread)
        return parThread;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// Uses the default when the language text is empty or is just its own number: for 29014, a text of
// "29014" counts as untranslated.
QString Texte(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// Serves for refusals and for success alike, so the result is rp_ContinuaPreguntes in both cases
// and does not tell them apart.
void Missatge(tZ72ParemetresProces& p, const QString& parTexte)
{
    p.Resultat = rp_ContinuaPreguntes;
    p.ControlAEnfocar.clear();
    p.DialegTitol = Texte(100, "Aviso");
    p.DialegDescripcio = parTexte;
}

}  // namespace

TKDCNCIF::TKDCNCIF(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(QStringLiteral("KDCNCIF")); }

// Without a context the answer is false and parVerDatOk is left untouched, so the caller should
// give it a value first.
bool TKDCNCIF::ExisteixExerciciSeguent(bool& parVerDatOk)
{
    tZ72DadesDeThread* ctx = Context(nullptr);
    return ctx && tKDCNCIProces::ExisteixExerciciSeguent(*ctx, &parVerDatOk);
}

tZ72LisrDefArrayObjecteFormulari TKDCNCIF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    tZ72DadesDeThread* ctx = Context(parThread);
    bool verDat = false;
    // Having no context counts as the first closing too.
    const bool primer = !(ctx && tKDCNCIProces::ExisteixExerciciSeguent(*ctx, &verDat));
    int exercici = ctx ? ctx->ValorINI(QStringLiteral("I_EJERCIC")).toInt() : 0;
    // When the settings hold no year, the user's date gives it, and failing that today's date.
    if (exercici == 0)
        exercici = (ctx && ctx->DataUsuari().isValid() ? ctx->DataUsuari().date() : QDate::currentDate()).year();

    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = primer ? Texte(29001, "Primer cierre: creación del ejercicio siguiente")
                                      : Texte(29002, "Segundo cierre: actualización del ejercicio siguiente");
    titol.Color = kColorTitol;

    tZ72DialegDefObjecteFormulari mode;
    mode.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    mode.Name = QStringLiteral("Modo_Traspaso");
    // The captions and the values below are two lists split by $ in the same order: the first
    // caption gives 0 and the second gives 1, as tKDCNCIRespostes::Mode expects.
    mode.TexteLabelSenseTag = Texte(primer ? 29017 : 29018, "Primer cierre$Segundo cierre");
    mode.ValorsResultatRadiooCombo = QStringLiteral("0$1");
    mode.ItemIndexPredefinitRadiooCombo = primer ? 0 : 1;
    mode.NumeroColumnes = 1;
    mode.MostrarMarc = true;

    // A text number of 0 leaves the box without a caption, for the boxes whose text is a separate
    // label before them.
    const auto check = [&](const char* nom, int parText, const char* parDefecte, bool parMarcat) {
        tZ72DialegDefObjecteFormulari c;
        c.Tipus = tZ72DialegDefTipusObjecteCheckBox;
        c.Name = QLatin1String(nom);
        if (parText)
            c.TexteLabelSenseTag = Texte(parText, parDefecte);
        // The framework's default of a check box: checked when true.
        c.CheckBoxValorPredefinitNoChecked = parMarcat;
        c.GuardarAConfiguracio = tZ72tc_Si_Empresa;
        return c;
    };
    const auto label = [&](int parText, const char* parDefecte) {
        tZ72DialegDefObjecteFormulari l;
        l.Tipus = tZ72DialegDefTipusObjecteLabel;
        l.TexteLabelSenseTag = Texte(parText, parDefecte);
        return l;
    };
    // Starts unchecked in the first closing, which then leaves unused articles behind, and checked
    // in the second.
    tZ72DialegDefObjecteFormulari articles =
        check("Traspasar_Articulos_Sin_Existencia", 29003, "Traspasar también los artículos sin existencias", !primer);
    tZ72DialegDefObjecteFormulari existencies = check("Traspasar_Existencias_Almacen", 0, "", false);
    existencies.CoordenadaX = 274;
    // Ties the control to the object before it, so each label must come directly before its
    // control in the returned list.
    existencies.JuntAmbObjecteAnterior = true;
    tZ72DialegDefObjecteFormulari pressupostos;
    pressupostos.Tipus = tZ72DialegDefTipusObjecteEdit;
    pressupostos.Name = QStringLiteral("Traspasar_Presupuestos_Desde_Fecha");
    pressupostos.TipusEdit = tData;
    pressupostos.CoordenadaX = 274;
    pressupostos.JuntAmbObjecteAnterior = true;
    // The formula is constant: true in the first closing, so the date can be edited, and false in
    // the second.
    pressupostos.FormulaEnabled = primer ? QStringLiteral("1=1") : QStringLiteral("1=2");
    // The same 1 October that the worker's constructor falls back on; change both together.
    pressupostos.ValorPredefinit = QDate(exercici, 10, 1);
    tZ72DialegDefObjecteFormulari rebuts = check("Traspasar_Recibos_Pendientes", 0, "", !primer);
    rebuts.CoordenadaX = 274;
    rebuts.JuntAmbObjecteAnterior = true;

    // Gives the mode under the same name as the radio group, taken from whether the next year
    // exists and not from what the user picks.
    tZ72DialegDefObjecteFormulari constant;
    constant.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    constant.Name = QStringLiteral("Modo_Traspaso");
    constant.ValorPredefinit = primer ? 0 : 1;

    return {titol,
            mode,
            articles,
            label(29005, "Traspasar las existencias de los almacenes"),
            existencies,
            label(29006, "Traspasar los presupuestos desde la fecha"),
            pressupostos,
            label(29007, "Traspasar los recibos pendientes"),
            rebuts,
            constant};
}

// Checks what is pending, reads the answers, runs the closing they ask for and reports. The worker
// lives only during this call, so all that is needed from it is read before returning.
void TKDCNCIF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    parParametres.Resultat = rp_Ok;
    // An answer to the message dialog is already present, so this call follows a message. It ends
    // with rp_Ok, and the closing is not run a second time.
    if (!parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("{ResultadoDialogoConfirmacion}")).toString().isEmpty())
        return;
    tZ72DadesDeThread* ctx = Context(parParametres.Thread);
    if (!ctx)
        return;
    const bool padure = ctx->Identitat().Programa == QLatin1String("PADURE");
    try {
        // Comes before either closing, so pending tickets or cash rows stop both modes before the
        // worker is even built.
        switch (tKDCNCIProces::ComprovaPendents(*ctx)) {
        case tKDCNCIPendents::Tiquets:
            Missatge(parParametres, padure ? Texte(29000, "Hay tickets sin acumular.") : Texte(29004, "Hay tickets sin acumular."));
            return;
        case tKDCNCIPendents::Caixa:
            Missatge(parParametres,
                     padure ? Texte(29008, "Hay movimientos de caja sin acumular.") : Texte(29009, "Hay movimientos de caja sin acumular."));
            return;
        case tKDCNCIPendents::Cap: break;
        }
    } catch (const Exception& e) {
        // A failed check stops the closing: it is never taken as "nothing pending".
        Missatge(parParametres, e.message());
        return;
    }

    const tKDCNCIRespostes respostes = tKDCNCIRespostes::DeOpcions(parParametres.Opcions);
    const QString seguent = QString::number(ctx->Exercici().toInt() + 1);
    tKDCNCIProces proces(*ctx, respostes);
    // The progress window shows the step and how far the copy has gone.
    proces.OnProgres = [](int parPercentatge) {
        // The window is looked up on each call because it may not exist or may be hidden, and then
        // there is nothing to update.
        TZ72OENPRF* f = FinestraOperacioEnProcesActual();
        if (!f || !f->isVisible())
            return;
        f->MostraProgressBar();
        if (f->ProgressBar)
            f->ProgressBar->setValue(parPercentatge);
        // Lets the window repaint while the closing keeps this thread busy.
        QCoreApplication::processEvents();
    };
    proces.OnTexte = [](const QString& parTexte) {
        TZ72OENPRF* f = FinestraOperacioEnProcesActual();
        if (f && f->Texto)
            f->Texto->setText(parTexte);
        QCoreApplication::processEvents();
    };
    bool ok = false;
    if (respostes.Mode == 0) {
        // The repair must come before the first closing, because the closing copies the receipts
        // as they stand in the open year.
        if (ctx->Exercici().toInt() == 2016) {
            ExecutaOperacioEnProces(111, 29001, false, [&] { proces.FerProcesArreglarDatesPagaments2016(); });
            // Logged before the closing starts, so the record of deleted receipts remains even if
            // the closing then fails.
            if (!proces.RebutsEsborrats2016.isEmpty()) {
                QStringList linies{QStringLiteral("###REPARACIÓN RECIBOS 2016: ")
                                       + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))};
                linies << proces.RebutsEsborrats2016;
                AfegeixRegistreEsdeveniments(FitxerRegistreEsdeveniments(), linies);
            }
        }
        ExecutaOperacioEnProces(111, 29001, false, [&] { ok = proces.FerProcesPrimerTancament(); });
        if (!ok) {
            Missatge(parParametres, Texte(29011, "No se ha podido crear la base de datos del ejercicio siguiente.")
                                        + QStringLiteral("\n") + proces.Error());
            return;
        }
        // Only notes the year. The open company's context is still in use here, so the switch
        // waits until the window has closed.
        gExerciciAObrir = seguent;
        Missatge(parParametres, Texte(29014, "El ejercicio siguiente se ha creado y abierto."));
        return;
    }
    ExecutaOperacioEnProces(111, 29002, false, [&] { ok = proces.FerSegonTancament(); });
    if (!ok) {
        Missatge(parParametres, proces.Error());
        return;
    }
    gExerciciAObrir = seguent;
    QString texte = Texte(29016, "El ejercicio siguiente se ha actualizado y abierto.");
    // Delivery notes left out because of their number do not make the closing fail; they are
    // listed for the user. The numbers come padded with blanks, so they are trimmed: "   123"
    // shows as "123".
    if (!proces.LlistaAlbaransVentaConflictes.isEmpty()) {
        QStringList numeros;
        for (const QString& n : std::as_const(proces.LlistaAlbaransVentaConflictes))
            numeros << n.trimmed();
        texte += QStringLiteral("\n") + Texte(29019, "Albaranes no traspasados.") + QStringLiteral("\n")
                 + Texte(29015, "Albaranes no traspasados") + QStringLiteral(": ") + numeros.join(QStringLiteral(", "));
    }
    Missatge(parParametres, texte);
}

// The returned value is that of the window and does not say whether the next year was opened.
int MostraExerciciSeguent()
{
    // Drops any year left by an earlier run, which would otherwise be opened even if this window
    // is cancelled.
    gExerciciAObrir.clear();
    tZ72Opcions opcions;
    // The menu text may mark its shortcut key with &, which has no place in a window title.
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), Texte(kOperacio, "Ejercicio siguiente").remove(u'&'));
    const int r = MostraTractamentAmbOpcions(ClasseTractament<TKDCNCIF>(), kOperacio, kAjuda, opcions);
    if (!gExerciciAObrir.isEmpty() && ExisteixGLOB()) {
        const QString exercici = gExerciciAObrir;
        gExerciciAObrir.clear();
        // Read before the company is closed, since the new year is opened for the same company
        // number.
        const QString empresa = GLOB().ThreadPrincipal->NumEmpresa();
        // If the company cannot be closed now, the user stays in the current year; the next year
        // exists all the same and can be opened later.
        if (GLOB().PotTancarEmpresa()) {
            GLOB().TancaEmpresa(true);
            GLOB().ObraEmpresa(exercici, empresa, false, false);
        }
    }
    return r;
}
