// The report dialog and its buttons: focus zones, what each button runs in each zone, the settings the
// report's flags give, the picture buttons and the openers' direct actions.
#include "EmpresaProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.AmbBotons.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.LlistesDef.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A report that records the destinations it was run to instead of producing anything.
struct Execucio {
    tZ72DestiLlista Desti;
    tZ72Opcions Opcions;
    // True when the run was handed a printer. In the button table only the mail destination of F2
    // expects a run without one.
    bool AmbImpressora;
};
// Global because the dialog and MostraLlistat build the definition themselves, so a test has no
// instance to ask. Entries pile up until cleared, hence the clear before each press or opening
// whose runs are counted.
QList<Execucio> gExecucions;
tZ72Opcions gRespostaRun;  // options the run puts back

// Overriding ExecutaDocumentSenseOpEnPro is what cuts the run short: the dialog goes through its
// usual steps up to that call, and the test then reads the destination, options and printer that
// reached it.
class tDefBotons : public tZ72LISRDef {
public:
    using tZ72LISRDef::tZ72LISRDef;
    QString NomClasse() const override { return L("TDEFBOTONSF"); }
    // The two names matter beyond this method: Pregunta finds the input widgets by them, and the
    // button test expects the answer to "Desde" among the options of the run.
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread*) override
    {
        tZ72LisrDefArrayObjecteFormulari r;
        for (const char* nom : {"Desde", "Hasta"}) {
            tZ72DialegDefObjecteFormulari q;
            q.Tipus = tZ72DialegDefTipusObjecteEdit;
            q.Name = L(nom);
            q.Longitud = 10;
            r.append(q);
        }
        return r;
    }
    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice*, dal::Connection*,
                                     QPainter*) override
    {
        // Recorded before the loop below writes into the same options, so the entry shows what the
        // button sent and not what the run answered.
        gExecucions.append({d, o, p != nullptr});
        // Does nothing while gRespostaRun is empty. The options come in by reference, so what is
        // written here is visible to the dialog once the run returns.
        for (int i = 0; i < gRespostaRun.Count(); ++i)
            o.fPosaValorOpcio(gRespostaRun.fGetOpcio(i).Clau, gRespostaRun.fGetOpcio(i).Valor);
    }
};

// The report-list window as the buttons see it.
class FinestraLlistesProva : public QWidget, public tZ72FinestraLlistesLlista {
public:
    bool LlistatSeleccionatEsRectificablePerDretsAcces() override { return true; }
    bool CalActivarBotoSUP() override { return true; }
};

class DialegLlistat : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both globals outlive a test. A "{CierraVentanaLista}" left over from the closing test
        // would otherwise be answered to the runs of the next one.
        gExecucions.clear();
        gRespostaRun = tZ72Opcions();
    }
    // The dialog built and shown without its modal loop.
    TZ72LISRF* Obre(const tZ72Opcions& parOpcions = {})
    {
        auto* f = CreaFinestra<TZ72LISRF>(0, tZ72Opcions());
        // EXPECT and not ASSERT, since a fatal assertion can only stand in a function returning
        // void and this one returns the dialog.
        EXPECT_TRUE(f->Prepara(ClasseLlista<tDefBotons>().CreaObjecte(f), 0, 0, parOpcions));
        f->show();
        // Qt gives the keyboard focus only to a widget of the active window, so without this and
        // the short wait for events the calls to Enfoca would fail.
        QApplication::setActiveWindow(f);
        QTest::qWait(5);
        // Dialogs stay alive until TearDown, even when a test opens one per table row. A test may
        // therefore still read a dialog that has closed itself.
        finestres.append(f);
        return f;
    }
    // Runs before the members of the fixture are destroyed, so glob still exists while the dialogs
    // are being deleted.
    void TearDown() override { qDeleteAll(finestres); }
    QList<QWidget*> finestres;
    tZ72GLOBInstancia glob;
};

// Searches only inside FinestraOpcions, ignoring case, and gives nullptr when no widget has the
// name.
QWidget* Pregunta(TZ72LISRF* f, const char* nom)
{
    for (QWidget* w : f->FinestraOpcions->findChildren<QWidget*>())
        if (w->objectName().compare(L(nom), Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// The fatal assertion leaves only this function: the failure is recorded, but the calling test
// goes on with its next line.
void Enfoca(QWidget* w)
{
    w->setFocus(Qt::OtherFocusReason);
    QTest::qWait(1);
    // A grid hands the focus to its inner view.
    ASSERT_TRUE(QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(DialegLlistat, FocusZonesOfTheDialogAndOfTheReportListWindow)
{
    TZ72LISRF* f = Obre();
    tZ72LISRDef* def = f->DefinicioFinestraActual;
    QWidget* desde = Pregunta(f, "Desde");
    ASSERT_NE(desde, nullptr);

    FinestraLlistesProva llistes;
    llistes.resize(400, 300);
    auto* contenidor = new QWidget(&llistes);
    auto* fixes = new QTableView(contenidor);
    // The three table views share type and parent, so the object name is all that tells their
    // zones apart.
    fixes->setObjectName(L("ReixaFixes"));
    // A different grid class, placed directly in the window and not in the container: its zone
    // must come out the same wherever it sits.
    auto* lprog = new tZ72StringGrid(&llistes);
    lprog->setObjectName(L("reixalprog"));
    auto* gprog = new QTableView(contenidor);
    gprog->setObjectName(L("reixagprog"));
    auto* altre = new QTableView(contenidor);
    altre->setObjectName(L("otra"));
    // A plain widget that does not implement the list window's interface, so a control in it
    // belongs to no zone.
    QWidget sola;
    auto* fora = new tZ72Edit(&sola);

    struct Cas {
        const char* nom;
        QWidget* finestra;
        QWidget* control;  // nullptr: no focus at all
        int zona;
    } casos[] = {
        {"a question of the dialog", f, desde, ZonaPregunta},
        {"the dialog's Enter button", f, f->BotoINT, ZonaCap},
        {"the built-in list grid", &llistes, fixes, ZonaLlistatsFixes},
        {"the user list grid (a string grid, anywhere)", &llistes, lprog, ZonaLlistatsProgramats},
        {"the user chart grid", &llistes, gprog, ZonaGrafiquesProgramades},
        {"another control of the list window", &llistes, altre, ZonaPregunta},
        {"a control of an unrelated window", &sola, fora, ZonaCap},
        {"nothing focused", nullptr, nullptr, ZonaCap},
    };
    // The definition belongs to the dialog, yet it is asked while the focus is in other windows:
    // DonaZonaFocus takes no argument and goes by the application's current focus.
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        if (c.finestra) {
            c.finestra->show();
            QApplication::setActiveWindow(c.finestra);
            Enfoca(c.control);
        } else {
            // The row before leaves the focus on its edit, so it has to be removed for this case
            // to test anything.
            if (QWidget* w = QApplication::focusWidget())
                w->clearFocus();
        }
        EXPECT_EQ(def->DonaZonaFocus(), c.zona);
    }
}

TEST_F(DialegLlistat, WhatEachButtonRunsInEachZone)
{
    // FIN shows why the picture is a column: with the focus on Enter, the same button prints under
    // tBoto_FIN_Impres and exports under tBoto_FIN_Gravar. On a question it runs nothing.
    struct Cas {
        const char* boto;
        bool aPregunta;               // focus on a question (zone 3) or on Enter (zone 4)
        tZ72TipusImatge imatgeFIN;    // the FIN picture before the press (tCap: leave)
        int desti;                    // -1: no run
        bool ambImpressora;
    } casos[] = {
        {"BotoINT", false, tCap, tZ72DestiLlistaPantalla, true},
        {"BotoINT", true, tCap, -1, false},
        {"BotoFIN", false, tBoto_FIN_Impres, tZ72DestiLlistaImpressora, true},
        {"BotoFIN", false, tBoto_FIN_Gravar, tZ72DestiLlistaExporta, true},
        {"BotoFIN", true, tCap, -1, false},
        {"BotoF2", true, tCap, tZ72DestiLlistaCorrespondencia, false},
        {"BotoF4", true, tCap, tZ72DestiLlistaExporta, true},
        {"BotoF4", false, tCap, tZ72DestiLlistaExporta, true},
        {"BotoConfig", true, tCap, tZ72DestiLlistaGenerador, true},
        {"BotoINS", false, tCap, -1, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.boto) + (c.aPregunta ? " on a question" : " on Enter"));
        gExecucions.clear();
        TZ72LISRF* f = Obre();
        // A disabled widget cannot take the focus, and the rows for Enter need it there.
        f->BotoINT->setEnabled(true);
        Enfoca(c.aPregunta ? Pregunta(f, "Hasta") : static_cast<QWidget*>(f->BotoINT));
        auto* boto = f->findChild<QAbstractButton*>(L(c.boto));
        ASSERT_NE(boto, nullptr);
        if (c.imatgeFIN != tCap)
            f->BotoFIN->SetTipusImatge(c.imatgeFIN);
        f->fBotoINTAcabatEnfocarAmbRata = false;
        // Calling the handler directly keeps the focus where Enfoca put it; a real mouse click
        // could move it and change the zone. It also reaches the handler if the button is
        // disabled.
        f->BotonsClick(boto);
        if (c.desti < 0) {
            EXPECT_TRUE(gExecucions.isEmpty());
        } else {
            ASSERT_EQ(gExecucions.size(), 1);
            EXPECT_EQ(int(gExecucions[0].Desti), c.desti);
            EXPECT_EQ(gExecucions[0].AmbImpressora, c.ambImpressora);
            // The answers travel with the picture buttons' options.
            EXPECT_TRUE(gExecucions[0].Opcions.ExisteixOpcio(L("Desde")));
            EXPECT_TRUE(gExecucions[0].Opcions.ExisteixOpcio(L("{Pautado}")));
        }
        // The name is wrapped in std::string because comparing two const char pointers would
        // compare addresses, not text.
        if (std::string(c.boto) == "BotoFIN" && c.aPregunta) {
            EXPECT_EQ(QApplication::focusWidget(), f->BotoINT);  // FIN on a question goes to Enter
        }
    }
}

TEST_F(DialegLlistat, ReportFlagsSetTheButtons)
{
    struct Cas {
        const char* flags;
        bool int_, f2, f4;
        tZ72TipusImatge fin;
    } casos[] = {
        {"", true, true, true, tBoto_FIN_Impres},
        {"{SinPreview}", false, false, false, tBoto_FIN_Impres},
        {"{HaciaAEAT}", true, false, false, tBoto_FIN_PresentarAEAT},
        {"{GrabacionArchivo}", true, false, false, tBoto_FIN_Gravar},
        {"{NoEMail}", true, false, true, tBoto_FIN_Impres},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.flags);
        TZ72LISRF* f = Obre();
        // Taken by reference, so the cached form itself changes. The flags are read from the end
        // of the calculated report name: "KDCLIE01{NoEMail}" turns F2 off but leaves INT and F4
        // on.
        for (auto& q : f->DefinicioFinestraActual->fCacheDefinicioFinestraActualArrayObjecteFormulari)
            if (q.Tipus == tZ72DialegDefTipusObjecteCalculNomLlistat)
                q.fValorResultatCalculInforme = L("KDCLIE01") + L(c.flags);
        Enfoca(f->BotoINT);
        tModificacionsAFerAControls m;
        // Fills the map with the state wanted for each button, and the checks read that map, not
        // the widgets. The second call below refills the same map for the other zone.
        f->PreparaModificacions(m);
        EXPECT_EQ(m[tBotoINT].pEnabled, c.int_);
        // The same picture is expected in every row, also under "{SinPreview}", where the button
        // is off.
        EXPECT_EQ(m[tBotoINT].pTipusImatge, int(tBoto_INT_PantallaEnfocat));
        EXPECT_EQ(m[tBotoF2].pEnabled, c.f2);
        EXPECT_EQ(m[tBotoF4].pEnabled, c.f4);
        EXPECT_EQ(m[tBotoFIN].pTipusImatge, int(c.fin));
        // On a question: accept and end pictures, F4 export but off, INI cancels.
        Enfoca(Pregunta(f, "Desde"));
        f->PreparaModificacions(m);
        EXPECT_EQ(m[tBotoINT].pTipusImatge, int(tBoto_INT_Aceptar));
        EXPECT_EQ(m[tBotoFIN].pTipusImatge, int(tBoto_FIN_Final));
        // Off whatever the flags: the row without flags, which had both F2 and F4 on with the
        // focus on Enter, loses them here.
        EXPECT_FALSE(m[tBotoF2].pEnabled);
        EXPECT_FALSE(m[tBotoF4].pEnabled);
        EXPECT_EQ(m[tBotoINI].pTipusImatge, int(tBoto_INI_Cancelar));
        EXPECT_FALSE(m[tBotoConfig].pVisible);  // only the report-list window offers the designer
    }
}

TEST_F(DialegLlistat, PictureButtonsBecomeOptionsAndCycle)
{
    TZ72LISRF* f = Obre();
    // A disabled ruled-paper button always sends "D".
    f->BotoPautat->SetTipusImatge(tBoto_Pautat);
    f->BotoPautat->setEnabled(false);
    EXPECT_EQ(f->OpcionsBotonsImatge().fBuscaValorOpcio(L("{Pautado}")).toString(), L("D"));
    f->BotoPautat->setEnabled(true);
    EXPECT_EQ(f->OpcionsBotonsImatge().fBuscaValorOpcio(L("{Pautado}")).toString(), L("S"));
    // One click swaps the ruled picture for the blank one, so the option goes from "S" to "N".
    f->BotonsClick(f->BotoPautat);
    EXPECT_EQ(f->OpcionsBotonsImatge().fBuscaValorOpcio(L("{Pautado}")).toString(), L("N"));
    f->BotoMembret->SetTipusImatge(tBoto_Membret);
    f->BotonsClick(f->BotoMembret);
    EXPECT_EQ(f->OpcionsBotonsImatge().fBuscaValorOpcio(L("{MembreteEnBlanco}")).toString(), L("S"));
    // Without document languages: Spanish, Catalan, English and back.
    f->BotoIdioma->SetTipusImatge(tBoto_Espanyol);
    QList<int> idiomes;
    // Starting at Spanish (1), the clicks give 2, 3, 1 and 2. The fourth proves that the cycle
    // carries on after wrapping.
    for (int i = 0; i < 4; ++i) {
        f->BotonsClick(f->BotoIdioma);
        idiomes << f->OpcionsBotonsImatge().fBuscaValorOpcio(L("{NumeroIdioma}")).toInt();
    }
    EXPECT_EQ(idiomes, QList<int>({2, 3, 1, 2}));
    // Picture buttons only change what a later run will receive; none of these clicks may start
    // one.
    EXPECT_TRUE(gExecucions.isEmpty());
}

TEST_F(DialegLlistat, OpenerOptionsAndDirectActions)
{
    // "{NumeroIdioma}" = 5 without that document language stays Spanish and sends 1.
    tZ72Opcions o;
    o.fPosaValorOpcio(L("{NumeroIdioma}"), 5);
    o.fPosaValorOpcio(L("{Pautado}"), L("N"));
    TZ72LISRF* f = Obre(o);
    EXPECT_EQ(f->BotoIdioma->TipusImatge(), tBoto_Espanyol);
    EXPECT_EQ(f->OpcionsBotonsImatge().fBuscaValorOpcio(L("{NumeroIdioma}")).toInt(), 1);
    EXPECT_EQ(f->BotoPautat->TipusImatge(), tBoto_PautatBlanc);
    // A picture of the dialog for a person to look at, when asked for.
    if (const QString dir = qEnvironmentVariable("QUORVA_CAPTURES"); !dir.isEmpty())
        f->grab().save(dir + L("/dialeg-llistat.png"));

    // Preview and print asked together: the preview runs, not the print.
    tZ72Opcions d;
    d.fPosaValorOpcio(L("{PreviewDirecto}"), L("S"));
    d.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    gExecucions.clear();
    // No button is pressed here: the direct option alone makes MostraLlistat run the report. The
    // size check that follows would also catch both actions running one after the other.
    MostraLlistat(ClasseLlista<tDefBotons>(), 0, 0, d);
    ASSERT_EQ(gExecucions.size(), 1);
    EXPECT_EQ(gExecucions[0].Desti, tZ72DestiLlistaPantalla);
    tZ72Opcions p;
    p.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    gExecucions.clear();
    MostraLlistat(ClasseLlista<tDefBotons>(), 0, 0, p);
    ASSERT_EQ(gExecucions.size(), 1);
    EXPECT_EQ(gExecucions[0].Desti, tZ72DestiLlistaImpressora);
    tZ72Opcions m;
    m.fPosaValorOpcio(L("{CorrespondenciaDirecta}"), L("S"));
    gExecucions.clear();
    MostraLlistat(ClasseLlista<tDefBotons>(), 0, 0, m);
    ASSERT_EQ(gExecucions.size(), 1);
    EXPECT_EQ(gExecucions[0].Desti, tZ72DestiLlistaCorrespondencia);
}

TEST_F(DialegLlistat, ARunThatAsksToCloseClosesTheDialog)
{
    TZ72LISRF* f = Obre();
    Enfoca(f->BotoINT);
    // Set after the dialog is open and before the press, so the option can only reach the dialog
    // as the answer of the run that F4 starts.
    gRespostaRun.fPosaValorOpcio(L("{CierraVentanaLista}"), L("S"));
    f->BotonsClick(f->BotoF4);
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
    EXPECT_FALSE(f->isVisible());
}

}  // namespace
