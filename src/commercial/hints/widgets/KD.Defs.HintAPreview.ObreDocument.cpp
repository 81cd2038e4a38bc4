/*
 * Turns a table index and a key text into an open window on that record. The index is resolved to
 * an upper-case dictionary name, and that name, or else the pseudo-table number, selects the
 * window. Master tables go through ObreMestre, which opens the window and then has
 * KDPosicionaFinestraMestre enter the key; document and receipt keys are first cut into parts for
 * the window's own entry method. A table that matches no branch opens nothing.
 */
#include "KD.Defs.HintAPreview.ObreDocument.h"

#include "KD.Defs.HintAPreview.Finestres.h"
#include "KD.Defs.HintAPreview.h"
#include "KD.Operacions.Cobraments.h"
#include "KD.Operacions.Contactes.h"
#include "KD.Operacions.Fabricacio.h"
#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "KD.Operacions.MantenimentESC.h"
#include "KD.Operacions.MantenimentMCB.h"
#include "KD.Operacions.MantenimentPRM.h"
#include "KD.Operacions.MantenimentSEC.h"
#include "KD.Operacions.MantenimentVEN.h"
#include "KD.Operacions.OrdresTreball.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.AmbBotons.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

void KDPosicionaFinestraMestre(tZ72MantMDIF* f, const QString& parClau, bool parCurt)
{
    try {
        // A window on a page other than the first is left as it is, without a beep. A null window
        // also ends here.
        if (f == nullptr || (f->PageControl != nullptr && f->PageControl->currentIndex() != 0))
            return;
        // The state is read again after this click: unless it has become etBuit, the code is not
        // typed.
        if (f->Estat() == etMostra && f->BotoINT != nullptr && f->BotoINT->isEnabled())
            f->BotoINT->click();
        if (f->Estat() == etBuit && f->Codi != nullptr && (parCurt || f->Codi->isEnabled())) {
            f->Codi->setFocus(Qt::OtherFocusReason);
            f->Codi->SetTextSenseFormat(parClau);
            // Return is posted, not sent, so the event loop handles it after this method has
            // returned. The queue takes ownership of the event, which must therefore be on the
            // heap.
            QCoreApplication::postEvent(f->Codi, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        } else if (!parCurt) {
            QApplication::beep();
        }
    } catch (...) {
        // The window stays open in the state it reached.
    }
}

namespace {

// A report-definition form in front is closed before a master window comes up.
void TancaFormulariLlistat()
{
    // activeWindow is null when no window of the application is active. The form is recognised by
    // class name through Qt's meta-object, so its header is not needed here.
    QWidget* activa = QApplication::activeWindow();
    if (activa != nullptr && activa->inherits("TZ72LISRF"))
        activa->close();
}

template <class T>
void ObreMestre(T*& parVariable, int parCodi, const QString& parClau, bool parCurt = false)
{
    if (!parCurt)
        TancaFormulariLlistat();
    // The variable goes to the opener by reference and is read for positioning only afterwards, so
    // the key is typed into the window it then holds.
    ObreFinestraMDIDesControl(parVariable, parCodi, nullptr);
    KDPosicionaFinestraMestre(parVariable, parClau, parCurt);
}

// In series "_" the party gets a leading hyphen: "123" becomes "-123". In any other series it
// stays "123".
QString PartAmbGuio(const tKDClauDocument& k) { return k.Serie == QLatin1String("_") ? QStringLiteral("-") + k.Part : k.Part; }

}  // namespace

void KDHintAPreviewObreDocument(int parTaula, const QString& parClau)
{
    if (parClau.isEmpty() || !ExisteixGLOB())
        return;
    const tZ72DefTaules& taules = GLOB().ThreadPrincipal->Taules;
    // An index outside the dictionary gives an empty name, which fails all the name tests and so
    // reaches the pseudo-table tests at the end.
    const QString nom = parTaula >= 0 && size_t(parTaula) < taules.size() ? taules[size_t(parTaula)].Nom.toUpper() : QString();
    if (nom == QLatin1String("KDMCB"))
        ObreMestre(KDMCMF, 21010, parClau);
    else if (nom == QLatin1String("KDVEN"))
        ObreMestre(KDVNMF, 21012, parClau);
    else if (nom == QLatin1String("KDSEC"))
        ObreMestre(KDSEMF, 21015, parClau);
    else if (nom == QLatin1String("KDPRM"))
        ObreMestre(KDPOMF, 21017, parClau);
    else if (nom == QLatin1String("KDART"))
        ObreMestre(KDARMF, 21016, parClau);
    else if (nom == QLatin1String("KDPRO"))
        MostraProveidor(parClau);
    else if (nom == QLatin1String("KDPCL"))
        MostraPreclient(parClau);
    else if (nom == QLatin1String("KDCLI"))
        ObreMestre(KDCLMF, 21014, parClau);
    else if (nom == QLatin1String("KDFAC")) {
        // Only the first letter of the key's channel counts: the window gets the fixed "C3" or
        // "P3".
        const tKDClauDocument k = KDPartsClauDocument(parClau);
        if (!k.Canal.startsWith(u'P'))
            TKDVECL::KDMostraProcesVendes(QStringLiteral("C3"), k.Serie, k.Numero, PartAmbGuio(k));
        else
            TKDVECL::KDMostraProcesCompres(QStringLiteral("P3"), k.Serie, k.Numero, PartAmbGuio(k));
    } else if (nom == QLatin1String("KDOTR")) {
        TKDOTMF::KDMostraProcesOrdresTreball(TextAEnter64(parClau));
    } else if (nom == QLatin1String("KDLIN")) {
        const tKDClauDocument k = KDPartsClauDocument(parClau);
        // The special channels come before the last two branches because none of them starts with
        // P: tested later, they would open as sales.
        if (k.Canal.startsWith(u'O'))
            TKDFAGO::KDMostraOrdreFabricacio(TextAEnter64(k.Numero));
        else if (k.Canal == QLatin1String("C4"))
            MostraConsum(k.Part, k.Numero);
        else if (k.Canal == QLatin1String("C5"))
            TKDOTMF::KDMostraProcesOrdresTreball(TextAEnter64(k.Numero));
        else if (k.Canal == QLatin1String("MA"))
            MostraMovimentMagatzem(k.Numero);
        else if (!k.Canal.startsWith(u'P'))
            TKDVECL::KDMostraProcesVendes(k.Canal, k.Serie, k.Numero, PartAmbGuio(k));
        else
            TKDVECL::KDMostraProcesCompres(k.Canal, k.Serie, k.Numero, PartAmbGuio(k));
    } else if (nom == QLatin1String("KDREC") || nom == QLatin1String("KDREV")) {
        const tKDClauRebut k = KDPartsClauRebut(parClau);
        // Text that is not a valid yyyyMMdd date gives a null QDate, which is passed on as it is.
        const QDate data = QDate::fromString(k.Data, QStringLiteral("yyyyMMdd"));
        if (nom == QLatin1String("KDREC"))
            MostraPagaments(k.Serie, TextAEnter(k.Numero), data, TextAEnter(k.Part));
        else
            TKDCBMC::KDCBMostraCobraments(k.Serie, TextAEnter(k.Numero), data, TextAEnter(k.Part), false);
    } else if (nom == QLatin1String("KDLNV")) {
        MostraTramesa(DataDeTextOAvui(parClau).date());
    } else if (nom == QLatin1String("KDCRM")) {
        TKDCRMF::KDMostraContacteCRM(TextAEnter(parClau.left(8).trimmed()), parClau.mid(8, 10).trimmed());
    } else if (nom == QLatin1String("KDESC")) {
        ObreMestre(KDESMF, 21018, parClau, true);
    } else if (parTaula == HintTaulaConsumSenseClient || parTaula == HintTaulaConsumAmbClient) {
        // The key holds the number first and the account second, the reverse of the argument
        // order: "   123   456" opens number 123 of account 456.
        MostraConsum(parClau.mid(6, 6).trimmed(), parClau.left(6).trimmed());
    } else if (parTaula == HintTaulaOrdreFabricacio) {
        TKDFAGO::KDMostraOrdreFabricacio(TextAEnter64(parClau.trimmed()));
    } else if (parTaula == HintTaulaMovimentMagatzem) {
        MostraMovimentMagatzem(parClau);
    }
}
