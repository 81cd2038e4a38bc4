// The buttons of a window that shows a report definition's questions: the focus zone, the actions and
// the button settings that follow the focus and the report's flags.
#include "Z72.LlistesDef.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.AmbBotons.h"
#include "Z72.Finestres.h"
#include "Z72.FinestresDef.Barra.h"

#include <QApplication>
#include <QLabel>
#include <QFrame>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// The name comes from the meta-object, so a class without Q_OBJECT gives that of its nearest base
// that has it. A null object gives an empty name, which matches none of those compared below.
QString NomClasseMin(const QObject* o) { return o ? QString::fromLatin1(o->metaObject()->className()).toLower() : QString(); }

// Searches all levels below the window without regard to case, so "botoint" and "BotoInt" find the
// same button. The window itself is not compared.
QWidget* BuscaControl(QWidget* parFinestra, const QString& parNom)
{
    if (!parFinestra)
        return nullptr;
    for (QWidget* w : parFinestra->findChildren<QWidget*>())
        if (w->objectName().compare(parNom, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

bool EsFinestraLlistes(const QObject* o) { return dynamic_cast<const tZ72FinestraLlistesLlista*>(o) != nullptr; }
bool EsFinestraDialeg(const QObject* o) { return dynamic_cast<const tZ72FinestraDialegLlista*>(o) != nullptr; }

}  // namespace

// Tells where the focus is, which decides both what the buttons look like and what they do. Two
// widgets are followed: the object name of "a" gives the zone, and "c" is where the walk up to the
// window starts. What is neither outside, nor a known grid, nor the button "botoint" counts as a
// question.
int tZ72LISRDef::DonaZonaFocus() const
{
    QWidget* a = QApplication::focusWidget();
    if (a == nullptr)
        return ZonaCap;
    QWidget* c = a;
    // Only "c" moves up to the question; "a" stays on the inner control, because the test on its
    // parent below needs it there.
    if (QWidget* p = a->parentWidget(); p && (qobject_cast<tZ72Preg*>(p) || qobject_cast<tZ72RadioGroup*>(p)))
        c = p;
    // A grid's inner view stands for its grid (the view takes the focus, not the grid widget).
    if (QWidget* p = a->parentWidget(); p && qobject_cast<tZ72GridAbstracte*>(p)) {
        a = p;
        c = p;
    }
    const QString classeA = NomClasseMin(a);
    const bool pareEsPreg = a->parentWidget() && NomClasseMin(a->parentWidget()) == L("tz72preg");
    if (classeA == L("tz72stringgrid") || pareEsPreg) {
        // used unchanged
    } else if (classeA == L("tq8gridsite")) {
        // The focus is on the site inside a grid, so the grid around it is taken for the name.
        a = a->parentWidget();
    } else {
        // Any other control counts when it belongs to a report-list window or a report dialog (the
        // questions sit on a panel of the window, so every ancestor is looked at).
        bool dins = false;
        for (QWidget* p = c->parentWidget(); p && !dins; p = p->parentWidget())
            dins = EsFinestraLlistes(p) || EsFinestraDialeg(p);
        if (!dins)
            return ZonaCap;
    }
    // Here too the name that tells the zone is that of the widget holding the grid.
    if (a && NomClasseMin(a) == L("tcxgrid"))
        a = a->parentWidget();
    // Either step up may have reached a widget without a parent.
    if (a == nullptr)
        return ZonaCap;
    const QString nom = a->objectName().toLower();
    if (nom == L("reixafixes"))
        return ZonaLlistatsFixes;
    if (nom == L("reixalprog"))
        return ZonaLlistatsProgramats;
    if (nom == L("reixagprog"))
        return ZonaGrafiquesProgramades;
    // Focus on "botoint" counts as being outside the questions. ExecutaBoto relies on it:
    // "botofin" in a question moves the focus to "botoint", and while it stays there the next
    // "botofin" finds ZonaCap and starts the run.
    if (a->isWindow() || nom == L("botoint"))
        return ZonaCap;
    return ZonaPregunta;
}

// The first item of this kind decides. Its text carries the report's flags, such as "{NoEMail}",
// which the button methods look for; an empty text means that no flag is set.
QString tZ72LISRDef::NomCalculatInforme() const
{
    for (const auto& q : fCacheDefinicioFinestraActualArrayObjecteFormulari)
        if (q.Tipus == tZ72DialegDefTipusObjecteCalculNomLlistat)
            return q.fValorResultatCalculInforme;
    return QString();
}

// The next picture of the language button.
tZ72TipusImatge SeguentImatgeIdioma(tZ72TipusImatge parActual, tZ72DadesDeThread* parThread)
{
    // The cycle is Spanish, Catalan, English, then those of languages 4 to 6 that are active, and
    // Spanish again.
    if (parActual == tBoto_Espanyol)
        return tBoto_Catala;
    if (parActual == tBoto_Catala)
        return tBoto_Angles;
    if (parActual == tBoto_ID6 || !EmpresaAmbIdiomes(parThread))
        return tBoto_Espanyol;
    // The search starts after the current picture: at 5 from tBoto_ID4, at 6 from tBoto_ID5 and at
    // 4 from English. If only language 5 is active, English skips 4 and gives tBoto_ID4 + 1, so
    // the three pictures must stay consecutive in their enumeration.
    const int desde = parActual == tBoto_ID4 ? 5 : parActual == tBoto_ID5 ? 6 : 4;
    for (int n = desde; n <= 6; ++n)
        if (IdiomaDocumentActiu(parThread, n))
            return tZ72TipusImatge(tBoto_ID4 + (n - 4));
    return tBoto_Espanyol;
}

// The sender's object name, in lower case, chooses the action. A sender that is not a
// tZ72SpeedButton can still start a run, but has no picture to change or to read.
void tZ72LISRDef::ExecutaBoto(QObject* Sender, tZ72Opcions& parOpcions, tZ72Printer* parImpressora)
{
    if (!PanelPare || Sender == nullptr)
        return;
    // Read before any action, since some of them move the focus.
    const int zona = DonaZonaFocus();
    const QString nom = Sender->objectName().toLower();
    auto* speed = qobject_cast<tZ72SpeedButton*>(Sender);

    // Runs the report for one destination. The definition of the questions is loaded first,
    // because the dialog's answers are collected by walking it.
    auto executa = [&](tZ72DestiLlista parDesti, bool ambImpressora) {
        CarregaDefinicioPreguntes(parOpcions);
        tZ72Opcions opcions = ConstrueixOpcionsDialeg(PanelPare, fCacheDefinicioFinestraActualArrayObjecteFormulari);
        // The caller's options go in after the answers, so for a key present in both the caller's
        // value is written last.
        for (int i = 0; i < parOpcions.Count(); ++i) {
            const tZ72Opcio o = parOpcions.fGetOpcio(i);
            opcions.fPosaValorOpcio(o.Clau, o.Valor);
        }
        if (parDesti == tZ72DestiLlistaGenerador)
            opcions.fPosaValorOpcio(L("{MostrarGenerador}"), L("S"));
        // Called before the test of the class, so it takes place even when the report cannot run.
        GuardaConfiguracioSiCal();
        // A run goes by class: an object made without its class cannot run.
        const tZ72ClasseLlista classe = Classe();
        if (classe.EsBuida())
            return;
        tZ72DestiLlista desti = parDesti;
        ExecutaDocument(classe, desti, opcions, ambImpressora ? parImpressora : nullptr);
        DespresExecutarDocument(PanelPare, opcions);
        // The run worked on the local options, so what it sets reaches the caller only through the
        // copies made here. "{ListadoModificado}" is passed on as "S" whatever its value was.
        if (opcions.ExisteixOpcio(L("{CierraVentanaLista}")))
            parOpcions.fPosaValorOpcio(L("{CierraVentanaLista}"), opcions.fBuscaValorOpcio(L("{CierraVentanaLista}")));
        if (opcions.ExisteixOpcio(L("{ListadoModificado}")))
            parOpcions.fPosaValorOpcio(L("{ListadoModificado}"), L("S"));
        // What the run left for the caller (the mail file) goes back as well.
        if (opcions.ExisteixOpcio(L("{NombreFicheroTemporalCorrespondencia}")))
            parOpcions.fPosaValorOpcio(L("{NombreFicheroTemporalCorrespondencia}"),
                                       opcions.fBuscaValorOpcio(L("{NombreFicheroTemporalCorrespondencia}")));
    };

    if (nom == L("botoconfig")) {
        executa(tZ72DestiLlistaGenerador, true);
    } else if (nom == L("botoidioma")) {
        if (speed)
            speed->SetTipusImatge(SeguentImatgeIdioma(speed->TipusImatge(), ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr));
    } else if (nom == L("botopautat")) {
        // Any picture other than tBoto_Pautat turns into tBoto_Pautat, so the first press always
        // lands on a known state; the letterhead button below does the same with
        // tBoto_MembretBlanc.
        if (speed)
            speed->SetTipusImatge(speed->TipusImatge() == tBoto_Pautat ? tBoto_PautatBlanc : tBoto_Pautat);
    } else if (nom == L("botomembret")) {
        if (speed)
            speed->SetTipusImatge(speed->TipusImatge() == tBoto_MembretBlanc ? tBoto_Membret : tBoto_MembretBlanc);
    } else if (nom == L("botof2")) {
        // The only run that gets no printer: nullptr is passed even when the caller gave one.
        executa(tZ72DestiLlistaCorrespondencia, false);
    } else if (nom == L("botof4")) {
        executa(tZ72DestiLlistaExporta, true);
    } else if (nom == L("botoini")) {
        QWidget* millor = nullptr;
        // The lowest order wins and, on a tie, the child met first. Since the comparison is
        // strict, an order of 1000 or more is never chosen.
        int millorOrdre = 1000;
        const auto fills = PanelPare->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < fills.size(); ++i) {
            QWidget* w = fills[i];
            // The tab order of a question: its position among the panel's children, or the "TabOrder"
            // property the question form gives it.
            const int ordre = w->property("TabOrder").isValid() ? w->property("TabOrder").toInt() : i;
            // Labels and panels are left out by type or class name, and so is whatever cannot take
            // the focus at this moment.
            if (qobject_cast<QLabel*>(w) || NomClasseMin(w).contains(L("panel")) || NomClasseMin(w).contains(L("label"))
                || w->focusPolicy() == Qt::NoFocus || !w->isEnabled() || !w->isVisible())
                continue;
            if (ordre < millorOrdre) {
                millorOrdre = ordre;
                millor = w;
            }
        }
        if (millor)
            millor->setFocus(Qt::OtherFocusReason);
    } else if (nom == L("botofin")) {
        // Outside the questions the picture on the button decides: tBoto_FIN_Impres prints, any
        // other exports. fPreparaBotons sets that picture, so changing it there changes what
        // happens here. In the other zones the button only moves the focus to "botoint", if that
        // one is enabled and visible.
        if (zona == ZonaCap) {
            executa(speed && speed->TipusImatge() == tBoto_FIN_Impres ? tZ72DestiLlistaImpressora : tZ72DestiLlistaExporta, true);
        } else if (QWidget* b = BuscaControl(FinestraBarraPreguntes(PanelPare), L("botoint")); b && b->isEnabled() && b->isVisible()) {
            b->setFocus(Qt::OtherFocusReason);
        }
    } else if (nom == L("botoint")) {
        if (zona == ZonaCap)
            executa(tZ72DestiLlistaPantalla, true);
    } else if (nom == L("botoesc")) {
        if (QWidget* f = PanelPare->window(); f && f->isWindow())
            f->close();
    }
}

// Runs after the base class and writes over its settings; where a case is not set here, the base's
// value stays. Everything follows from the focus zone, the report's flags and whether a
// report-list window holds the panel.
void tZ72LISRDef::fPreparaBotons(tModificacionsAFerAControls& m)
{
    tZ72DialegDEF::fPreparaBotons(m);
    if (!PanelPare)
        return;
    QWidget* finestra = FinestraBarraPreguntes(PanelPare);
    if (finestra == nullptr)
        return;
    const int z = DonaZonaFocus();
    const QString flags = NomCalculatInforme();
    auto te = [&](const char* f) { return flags.contains(L(f)); };
    auto* llistes = dynamic_cast<tZ72FinestraLlistesLlista*>(finestra);
    if (llistes == nullptr) {
        // The report-list window may hold the panel deeper down.
        for (QWidget* p = PanelPare->parentWidget(); p && !llistes; p = p->parentWidget())
            llistes = dynamic_cast<tZ72FinestraLlistesLlista*>(p);
    }

    m[tBotoConfig].pVisible = llistes != nullptr;
    // The null test must come first: a report shown in a plain dialog has no list window to ask.
    m[tBotoConfig].pEnabled = llistes != nullptr && llistes->LlistatSeleccionatEsRectificablePerDretsAcces() && !te("{NoRectificable}");

    m[tBotoF2].pEnabled = z == ZonaCap && !te("{GrabacionArchivo}") && !te("{SinPreview}") && !te("{HaciaAEAT}") && !te("{NoEMail}");
    // Only switches off; in a question the base's setting is kept.
    if (z != ZonaPregunta)
        m[tBotoF3].pEnabled = false;
    // Picture and tag change together in both branches. In a question or outside the zones the
    // button exports; in one of the list grids it stands for maintenance.
    if (z == ZonaPregunta || z == ZonaCap) {
        m[tBotoF4].pTipusImatge = tBoto_F4_Exportar;
        m[tBotoF4].pTag = 5053;
    } else {
        m[tBotoF4].pTipusImatge = tBoto_F4_Manteniment;
        m[tBotoF4].pTag = 5051;
    }
    m[tBotoF4].pEnabled = z != ZonaPregunta && !te("{GrabacionArchivo}") && !te("{SinPreview}") && !te("{HaciaAEAT}");

    // Outside a question, a window that is not a report list keeps what the base class set.
    if (z == ZonaPregunta)
        m[tBotoSUP].pEnabled = false;
    else if (llistes != nullptr)
        m[tBotoSUP].pEnabled = llistes->CalActivarBotoSUP();

    if (z == ZonaPregunta) {
        m[tBotoINI].pTipusImatge = tBoto_INI_Cancelar;
        m[tBotoINI].pTag = 5015;
    } else {
        m[tBotoINI].pTipusImatge = tBoto_INI_Rectificar;
        m[tBotoINI].pTag = 5014;
    }
    // Needs a control to go to: a report without questions keeps this button disabled.
    m[tBotoINI].pEnabled = z == ZonaCap && DonaSeguentControlTabOrder(nullptr, true, nullptr) != nullptr
                           && PanelPare->findChild<QWidget*>() != nullptr;

    m[tBotoFIN].pEnabled = z == ZonaPregunta || z == ZonaCap;
    if (z == ZonaCap) {
        // The order settles a report with both flags: "{HaciaAEAT}" is tested first and wins over
        // "{GrabacionArchivo}". Printing is the case with neither.
        if (te("{HaciaAEAT}")) {
            m[tBotoFIN].pTipusImatge = tBoto_FIN_PresentarAEAT;
            m[tBotoFIN].pTag = 19222;
        } else if (!te("{GrabacionArchivo}")) {
            m[tBotoFIN].pTipusImatge = tBoto_FIN_Impres;
            m[tBotoFIN].pTag = 5020;
        } else {
            m[tBotoFIN].pTipusImatge = tBoto_FIN_Gravar;
            m[tBotoFIN].pTag = 19221;
        }
        m[tBotoINT].pTipusImatge = tBoto_INT_PantallaEnfocat;
        m[tBotoINT].pTag = 19231;
        m[tBotoINT].pEnabled = !te("{SinPreview}");
    } else {
        m[tBotoFIN].pTipusImatge = tBoto_FIN_Final;
        m[tBotoFIN].pTag = 5018;
        // pEnabled is not set in this branch, so "{SinPreview}" has no effect on the accept
        // button.
        m[tBotoINT].pTipusImatge = tBoto_INT_Aceptar;
        m[tBotoINT].pTag = 19230;
    }
}

// Works on the widgets themselves after the base has applied the prepared settings, so what is set
// here has the last word.
void tZ72LISRDef::AplicaBotons(const tModificacionsAFerAControls& m)
{
    tZ72DialegDEF::AplicaBotons(m);
    if (!PanelPare)
        return;
    QWidget* finestra = FinestraBarraPreguntes(PanelPare);
    QWidget* membret = BuscaControl(finestra, L("BotoMembret"));
    QWidget* pautat = BuscaControl(finestra, L("BotoPautat"));
    // A window with neither of these two buttons is left as the base class set it, its mail and
    // language buttons included.
    if (membret == nullptr && pautat == nullptr)
        return;
    const QString flags = NomCalculatInforme();
    auto te = [&](const char* f) { return flags.contains(L(f)); };
    // Mail needs three things at once: an empty ProgramaComple, an access level above AcNingun for
    // operation 1044, and a report without "{NoEMail}".
    if (QWidget* f2 = BuscaControl(finestra, L("BotoF2")))
        f2->setEnabled(ProgramaComple().isEmpty() && NivellAccesOperacio(1044) > AcNingun && !te("{NoEMail}"));
    // Can only switch off: a language button that is already disabled stays so.
    if (QWidget* idioma = BuscaControl(finestra, L("BotoIdioma")))
        idioma->setEnabled(idioma->isEnabled() && !te("{NoIdioma}"));
    if (pautat) {
        pautat->setEnabled(!te("{NoPautado}"));
        // A report that refuses ruled paper also resets the picture, so the disabled button does
        // not go on showing an earlier choice.
        if (!pautat->isEnabled())
            if (auto* s = qobject_cast<tZ72SpeedButton*>(pautat))
                s->SetTipusImatge(tBoto_PautatBlanc);
    }
    if (membret)
        membret->setEnabled(!te("{NoMembrete}"));
}
