/*
 * Adds two optional rebuilds, customer and supplier balances and stock, to the base reconstruction
 * window. Boto2LinAClick shows or hides their check boxes, and Reconstrueix leads to
 * ReconstrueixDadesPrograma, which runs those both visible and ticked and writes its progress to
 * the memo. While fProcessant is set, the two Modificacions methods keep the buttons and boxes
 * disabled. InstallaReconstruccioISuport connects this window and the support dialog to the main
 * window's hooks.
 */
#include "KD.Tractaments.Reconstruccio.h"

#include "KD.Operacions.Cobraments_B.h"
#include "KD.Tractaments.OperacionsSuport.h"
#include "KD.Tractaments.Reconstruccio_B.h"
#include "VQ.Finestres.Main.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {

constexpr int kTextRisc = 91400;
constexpr int kTextExistencies = 91401;
constexpr int kTextErrorExistencies = 91402;
constexpr int kTextAcabat = 91403;
constexpr int kTextNomesSupervisor = 91404;

}  // namespace

TKDFinestraReconstruccio::TKDFinestraReconstruccio(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraReconstruccio(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDFinestraReconstruccio"));
}

void TKDFinestraReconstruccio::FormCreate()
{
    TZ72FinestraReconstruccio::FormCreate();
    setWindowTitle(DonaTextIdioma(1032));
    resize(480, 340);
    setMinimumSize(480, 340);
    // Both boxes start unticked and hidden. They begin at 20 and are 440 wide, which leaves an
    // equal margin of 20 in the minimum width of 480.
    const auto crea = [this](const char* nom, int text, int y) {
        auto* c = new tZ72CheckBox(this);
        c->setObjectName(QLatin1String(nom));
        c->SetCaption(DonaTextIdioma(text));
        c->setGeometry(20, y, 440, 21);
        c->SetChecked(false);
        c->setVisible(false);
        return c;
    };
    RecalculaRisc = crea("RecalculaRisc", kTextRisc, 238);
    CheckRecalcularExistencies = crea("CheckRecalcularExistencies", kTextExistencies, 262);
    if (Boto2LinA)
        connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    RefrescaBotonsSegonsPosicio();
}

// Each click turns the boxes over. The stock box can appear on Firebird alone; on the other
// database it stays hidden, and so its rebuild cannot be chosen. Hiding a box keeps its tick but
// takes it out of the rebuild.
void TKDFinestraReconstruccio::Boto2LinAClick()
{
    RecalculaRisc->setVisible(!RecalculaRisc->isVisible());
    CheckRecalcularExistencies->setVisible(!CheckRecalcularExistencies->isVisible() && EsFirebird());
}

void TKDFinestraReconstruccio::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72FinestraReconstruccio::PreparaModificacions(m);
    m[tBoto2LinA].pVisible = true;
    m[tBoto2LinA].pTag = 91405;
    // The options button takes the first places of the bar, where help would sit.
    m[tBotoF1].pVisible = false;
    m[tBoto2LinA].pEnabled = !fProcessant;
    m[tBotoINT].pEnabled = !fProcessant;
}

void TKDFinestraReconstruccio::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    TZ72FinestraReconstruccio::AplicaModificacions(m);
    // The boxes are null until FormCreate makes them, which happens after the base FormCreate has
    // run, so an earlier call has to pass them by.
    if (RecalculaRisc)
        RecalculaRisc->setEnabled(!fProcessant);
    if (CheckRecalcularExistencies)
        CheckRecalcularExistencies->setEnabled(!fProcessant);
}

void TKDFinestraReconstruccio::Registra(int parText)
{
    Memo->appendPlainText(DonaTextIdioma(parText));
    // The rebuild runs in the interface thread, so pending events are handled here to let the new
    // line be painted. User input is handled as well, which is why the controls must be disabled
    // during the work.
    QApplication::processEvents();
}

void TKDFinestraReconstruccio::ReconstrueixDadesPrograma()
{
    Error.clear();
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    tKDReconstruccio_B r(ctx);
    if (RecalculaRisc->isVisible() && RecalculaRisc->Checked() && ctx.ConnexioEmpresa().Connected()) {
        // The three parts run in this order, and an exception in one skips those after it. If the
        // receipts' risk fails, neither customer nor supplier balances are rebuilt.
        try {
            Registra(23222);
            tKDCBMC_B::ActualitzaRiscRebuts(&ctx.ConnexioEmpresa());
            Registra(23223);
            r.KDReconstrueixSaldosClients();
            Registra(23224);
            r.KDReconstrueixSaldosProveidors();
        } catch (const Exception& e) {
            Error = e.message();
        }
    }
    // Not started after a failure above. When the first option was not chosen Error is still
    // empty, so stock can be rebuilt by itself. RecalculaExistencies reports failure by its result
    // and a text, which takes the place of %s in the message.
    if (Error.isEmpty() && CheckRecalcularExistencies->isVisible() && CheckRecalcularExistencies->Checked()) {
        Registra(23226);
        QString error;
        if (!r.RecalculaExistencies(error))
            Error = DonaTextIdioma(kTextErrorExistencies).replace(QStringLiteral("%s"), error);
    }
    // Error decides the ending, so a run with neither option chosen also closes with the finished
    // text.
    if (!Error.isEmpty()) {
        Memo->appendPlainText(Error);
        MostraMissatge(Error, mtError, mbOK, 0, DonaTextIdioma(1032), bdAceptar);
    } else {
        Registra(kTextAcabat);
    }
}

int MostraReconstruccioKD()
{
    if (!ExisteixGLOB() || !GLOB().EsSupervisor()) {
        MostraMissatgeId(kTextNomesSupervisor, mtError, mbOK, 0, 1032, bdAceptar);
        return mrCancel;
    }
    return MostraFinestraModal<TKDFinestraReconstruccio>(0);
}

// The hooks are static members, so one call serves the whole program and a repeated call just sets
// them again. The lambdas drop the dialogs' results.
void InstallaReconstruccioISuport()
{
    TZ72MainF::OnMostraReconstruccio = [] { MostraReconstruccioKD(); };
    TVQMainF::OnMostraOperacionsSuport = [] { MostraOperacionsSuport(); };
}
