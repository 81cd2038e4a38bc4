/*
 * Links the menu clicks that open a master file to the record the user is looking at. The
 * CodiFitxer functions recognise the active MDI window by class name, page and properties, then
 * read a code from one of its controls or from the current grid row. Most click handlers pass that
 * code to ObreFitxer, which runs the program's hook and types the code into the new maintenance
 * window. Articles hand the code to the opener itself, while promotions and postal codes open
 * without one. The last functions choose the sale window's mode and build options for the process
 * windows.
 */
#include "VQ.Finestres.Main.ComuQuorvaBlintex.h"

#include "KD.Operacions.MantenimentARTBasic.h"
#include "VQ.Finestres.Main.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.ManCodPost.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

namespace {

bool Es(const QWidget* parFinestra, const char* parClasse)
{
    // The match is by class name through Qt's meta-object, so subclasses match too and the
    // window's header is not needed here. A null window gives false, which lets callers test the
    // class first and then use the pointer.
    return parFinestra && parFinestra->inherits(parClasse);
}

QWidget* Control(QWidget* parFinestra, const QString& parNom)
{
    // The search is recursive and by object name, which is case-sensitive: "DIVISA" and "Divisa"
    // are different controls.
    return parFinestra ? parFinestra->findChild<QWidget*>(parNom) : nullptr;
}

// The control's own visibility, whether or not its window is on screen.
bool Visible(const QWidget* parControl)
{
    // A control on a tab page that is not the current one counts as hidden, because the tab widget
    // hides that page and the test covers the parents below the window.
    return parControl && parControl->isVisibleTo(parControl->window());
}

QString Text(const QWidget* parControl)
{
    // Controls that are not line edits are read through their "text" property; one without it
    // gives an empty string.
    if (auto* e = qobject_cast<const QLineEdit*>(parControl))
        return e->text();
    return parControl ? parControl->property("text").toString() : QString();
}

// The visible control of that name, null otherwise.
QWidget* ControlVisible(QWidget* parFinestra, const QString& parNom)
{
    QWidget* c = Control(parFinestra, parNom);
    return Visible(c) ? c : nullptr;
}

// A maintenance window showing its data page.
bool EnPaginaDades(QWidget* parFinestra)
{
    auto* pagines = parFinestra ? parFinestra->findChild<QTabWidget*>(QStringLiteral("PageControl")) : nullptr;
    // The page is known by its object name, not by its position or caption, so tabs can be moved
    // or translated but not renamed in code.
    return pagines && pagines->currentWidget() && pagines->currentWidget()->objectName() == QLatin1String("Mant");
}

bool PaginaVisible(QWidget* parFinestra, const QString& parPagina)
{
    auto* pagines = parFinestra ? parFinestra->findChild<QTabWidget*>(QStringLiteral("PageControl")) : nullptr;
    return pagines && pagines->currentWidget() && pagines->currentWidget()->objectName() == parPagina;
}

bool CostatVendes(const QWidget* parFinestra)
{
    // The window must not be null; callers check its class with Es first. Any value other than
    // "eVenda", a missing property included, counts as the purchase side.
    return parFinestra->property("EstatCompraVenda").toString() == QLatin1String("eVenda");
}

QString TipusDesglos(const QWidget* parFinestra)
{
    return parFinestra->property("TipusDesglos").toString();
}

// An edit bound to that table field.
bool LligatACamp(const QWidget* parControl, const QString& parCamp)
{
    auto* e = qobject_cast<const tZ72Edit*>(parControl);
    // One control can serve several table fields, so the bound field tells what kind of code it
    // holds at the moment.
    return e && e->CampTaula.compare(parCamp, Qt::CaseInsensitive) == 0;
}

bool EsEditorEnLinia(const QWidget* parWidget)
{
    return parWidget && parWidget->inherits("tZ72InplaceEdit");
}

// The focus is on the grid itself (not in its in-place editor).
bool FocusDinsReixa(const QWidget* parReixa, const QWidget* parFocus)
{
    // The in-place editor is ruled out first because it is a descendant of the grid and would pass
    // the ancestor test below.
    if (!parReixa || !parFocus || EsEditorEnLinia(parFocus))
        return false;
    return parFocus == parReixa || parReixa->isAncestorOf(parFocus);
}

// The focus is in the grid's in-place editor.
bool FocusEditorReixa(const QWidget* parReixa, const QWidget* parFocus)
{
    return parReixa && EsEditorEnLinia(parFocus) && parReixa->isAncestorOf(parFocus);
}

int FilaActual(const QWidget* parReixa)
{
    // The program's own grid types are asked before the generic item view. A null or unknown
    // widget gives -1, as does an item view with no current cell.
    if (auto* g = qobject_cast<const tZ72StringGrid*>(parReixa))
        return g->Row();
    if (auto* g = qobject_cast<const tZ72DBGrid*>(parReixa))
        return g->FilaActiva();
    if (auto* v = qobject_cast<const QAbstractItemView*>(parReixa))
        return v->currentIndex().row();
    return -1;
}

int ColumnaActual(const QWidget* parReixa)
{
    if (auto* g = qobject_cast<const tZ72StringGrid*>(parReixa))
        return g->Col();
    if (auto* g = qobject_cast<const tZ72DBGrid*>(parReixa))
        return g->ColumnaActiva();
    if (auto* v = qobject_cast<const QAbstractItemView*>(parReixa))
        return v->currentIndex().column();
    return -1;
}

// The first column of the grid's current row.
QString PrimeraColumna(const QWidget* parReixa)
{
    const int fila = FilaActual(parReixa);
    // With no current row the result is empty. Callers still wrap it as a found code, and
    // ObreFitxer then opens the window without filling it in.
    if (fila < 0)
        return QString();
    if (auto* g = qobject_cast<const tZ72StringGrid*>(parReixa))
        return g->Cells(0, fila);
    if (auto* g = qobject_cast<const tZ72DBGrid*>(parReixa))
        return g->ObteValorDBFilaActiva(0).toString();
    if (auto* v = qobject_cast<const QAbstractItemView*>(parReixa); v && v->model())
        return v->model()->index(fila, 0).data().toString();
    return QString();
}

// The correspondence window on its sending page names its recipient table: the number typed there
// is the record of that table's file.
tVQCodiFitxer CodiDestinatariCorrespondencia(QWidget* parActiva, const char* parTaula)
{
    // The recipient table must match the one asked for: number 12 typed for "KDVEN" is a code for
    // CodiFitxerVEN and none for CodiFitxerCLI. A blank number also gives none.
    if (!parActiva || parActiva->property("TaulaDestinatari").toString() != QLatin1String(parTaula) ||
        !PaginaVisible(parActiva, QStringLiteral("TabEnvios")))
        return {};
    QWidget* numero = ControlVisible(parActiva, QStringLiteral("ENumero"));
    if (!numero || Text(numero).trimmed().isEmpty())
        return {};
    return tVQCodiFitxer{true, Text(numero), false};
}

// Numbers from I_NPRECLI up are pre-customers while the company has them on.
bool EsNumeroPreclient(int parNumero)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return false;
    const tZ72DadesDeThread& principal = *GLOB().ThreadPrincipal;
    if (!EsSi(principal.ValorINI(QStringLiteral("I_PRECLI")).toString()))
        return false;
    const int primer = principal.ValorINI(QStringLiteral("I_NPRECLI")).toInt();
    // A first number of zero, which is also what unreadable text converts to, means there are no
    // pre-customers. With I_NPRECLI at 90000, 90000 is one and 89999 is not.
    return primer > 0 && parNumero >= primer;
}

tVQCodiFitxer Codi(const QString& parCodi, bool parObreDirecte = false)
{
    // Found means that a suitable control was recognised, even if its text is empty; ObreFitxer
    // tests for blank codes separately.
    return tVQCodiFitxer{true, parCodi, parObreDirecte};
}

// The article code while editing a line in place: the line's article when the editor is on
// another column (a blank code when the line has none), the editor's own text on the first.
tVQCodiFitxer CodiArticleEditorEnLinia(QWidget* parReixa, QWidget* parEditor)
{
    if (ColumnaActual(parReixa) != 0) {
        const QString codi = PrimeraColumna(parReixa).trimmed();
        // A code of "0" is taken as a line without an article, just like an empty cell.
        if (!codi.isEmpty() && codi != QLatin1String("0"))
            return Codi(codi, true);
        // The single space keeps this case apart from "not found", for which ClickFitxerART passes
        // an empty string.
        return Codi(QStringLiteral(" "));
    }
    auto* edit = qobject_cast<tZ72Edit*>(parEditor);
    return Codi(edit ? edit->TextSenseFormat() : Text(parEditor));
}

// Opens a master-file window through the program's hook and, when a code was found and the
// window waits empty for one, shows the record of that code. A window already showing or
// editing a record is brought forward as it is.
void ObreFitxer(const std::function<void()>& parObre, const tVQCodiFitxer& parCodi)
{
    // Emptied before the hook runs, and even when there is no hook, so a value left from an
    // earlier use does not stay for this opening.
    CodiForcarPerEnllacF2.clear();
    if (!parObre)
        return;
    // Remembered so that the code is not typed into the window the user was already in when the
    // hook opens nothing or leaves that window active.
    QWidget* abans = tVQClicksComunsVQPW::FinestraActiva();
    parObre();
    auto* f = qobject_cast<TZ72MANTRF*>(tVQClicksComunsVQPW::FinestraActiva());
    const QString codi = parCodi.Codi.trimmed();
    // Each test guards the typing below: a usable code, a maintenance window other than the
    // previous one, a code field in it, and the empty state. Without the state test, a record
    // being edited could be replaced.
    if (!parCodi.Trobat || codi.isEmpty() || !f || f == abans || !f->Codi || f->Estat() != etBuit)
        return;
    f->Codi->setFocus();
    f->Codi->setText(codi);
    // The key handler is called directly, as if the user had typed the code and pressed Return.
    // The text must be in place before this call.
    f->CodiKeyDown(Qt::Key_Return);
}

bool HiHaFinestraPrincipal()
{
    // ExisteixGLOB comes first so that GLOB() is not called before the global object exists.
    return ExisteixGLOB() && GLOB().FinestraPrincipal();
}

// The caption of the process windows: the "Procesos" menu's text without its accelerators.
QString TitolProcessos()
{
    return DonaTextIdioma(1003).remove(u'&');
}

}  // namespace

QWidget* tVQClicksComunsVQPW::FinestraActiva()
{
    QMdiArea* area = AreaMDI();
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    // Returns the widget inside the MDI frame, since the class, property and child tests are meant
    // for it and not for the frame. Null when there is no area or no active window.
    return sub ? sub->widget() : nullptr;
}

tVQCodiFitxer tVQClicksComunsVQPW::CodiFitxerMCB(QWidget* parActiva)
{
    // When the control is missing or hidden, control falls through to the next window test instead
    // of ending the search; the other CodiFitxer functions work the same way.
    if (Es(parActiva, "TKDCLMF") && EnPaginaDades(parActiva))
        if (QWidget* c = ControlVisible(parActiva, QStringLiteral("DIVISA")))
            return Codi(Text(c));
    if (Es(parActiva, "TKDVECL"))
        if (QWidget* c = ControlVisible(parActiva, QStringLiteral("Divisa")))
            return Codi(Text(c));
    return {};
}

tVQCodiFitxer tVQClicksComunsVQPW::CodiFitxerVEN(QWidget* parActiva)
{
    if (Es(parActiva, "TKDCLMF") && EnPaginaDades(parActiva))
        if (QWidget* c = ControlVisible(parActiva, QStringLiteral("NUM_VEN")))
            return Codi(Text(c));
    if (Es(parActiva, "TKDPOMF") && EnPaginaDades(parActiva))
        if (QWidget* c = ControlVisible(parActiva, QStringLiteral("Venedor")))
            return Codi(Text(c));
    // The salesperson is read on the sales side only; a purchase document falls through to the
    // correspondence test, which looks at different properties.
    if (Es(parActiva, "TKDVECL") && CostatVendes(parActiva))
        if (QWidget* c = ControlVisible(parActiva, QStringLiteral("Venedor")))
            return Codi(Text(c));
    return CodiDestinatariCorrespondencia(parActiva, "KDVEN");
}

tVQCodiFitxer tVQClicksComunsVQPW::CodiFitxerCLI(QWidget* parActiva)
{
    if (Es(parActiva, "TVQTPV"))
        if (QWidget* c = ControlVisible(parActiva, QStringLiteral("EditNumeroClient")))
            return Codi(Text(c));
    if (Es(parActiva, "TKDVECL") && CostatVendes(parActiva))
        if (QWidget* c = ControlVisible(parActiva, QStringLiteral("Client"))) {
            // Pre-customers live in a table of their own: their numbers give no code.
            bool esNumero = false;
            // The conversion flag matters: text that is not a number cannot be a pre-customer and
            // is passed on as it stands.
            const int numero = Text(c).trimmed().toInt(&esNumero);
            const bool preclient = esNumero && EsNumeroPreclient(numero);
            if (!preclient)
                return Codi(Text(c), true);
        }
    if (Es(parActiva, "TKDCBMC"))
        if (QWidget* c = ControlVisible(parActiva, QStringLiteral("Codi")))
            return Codi(Text(c));
    return CodiDestinatariCorrespondencia(parActiva, "KDCLI");
}

// The supplier an article, a promotion or a purchase document names.
tVQCodiFitxer tVQClicksComunsVQPW::CodiFitxerPRO(QWidget* parActiva)
{
    // The article's and the promotion's supplier are field prompts.
    const auto prompt = [](QWidget* c) {
        // A prompt's displayed text may carry formatting, so its unformatted text is used; other
        // controls give their plain text.
        auto* p = qobject_cast<tZ72Preg*>(c);
        return p ? p->TextSenseFormat() : Text(c);
    };
    if (Es(parActiva, "TKDARMF") && EnPaginaDades(parActiva))
        if (QWidget* c = ControlVisible(parActiva, QStringLiteral("PROVEED")))
            return Codi(prompt(c));
    if (Es(parActiva, "TKDPOMF"))
        if (QWidget* c = ControlVisible(parActiva, QStringLiteral("Proveidor")))
            return Codi(prompt(c));
    // On the purchase side the control named "Client" holds the supplier's number. Its sign is
    // dropped, so "-15" gives "15"; blank or non-numeric text gives "0".
    if (Es(parActiva, "TKDVECL") && !CostatVendes(parActiva))
        if (QWidget* c = ControlVisible(parActiva, QStringLiteral("Client")))
            return Codi(QString::number(qAbs(Text(c).trimmed().toInt())), true);
    return CodiDestinatariCorrespondencia(parActiva, "KDPRO");
}

tVQCodiFitxer tVQClicksComunsVQPW::CodiFitxerSEC(QWidget* parActiva, QWidget* parFocus)
{
    if (Es(parActiva, "TKDARMF") && EnPaginaDades(parActiva))
        if (QWidget* c = ControlVisible(parActiva, QStringLiteral("SECCION")))
            return Codi(Text(c));
    if (Es(parActiva, "TKDPOMF") && EnPaginaDades(parActiva)) {
        QWidget* c = ControlVisible(parActiva, QStringLiteral("Codigo_Numero"));
        // Codigo_Numero is shared by sections and articles. It gives a section code here while
        // bound to O_COD_SEC; CodiFitxerESC and CodiFitxerART accept it while bound to O_COD_ART.
        if (c && LligatACamp(c, QStringLiteral("O_COD_SEC")))
            return Codi(Text(c));
    }
    // The first grid column holds section codes only in this breakdown; in the per-article one
    // CodiFitxerART reads the same column.
    if (Es(parActiva, "TKDESMF") && TipusDesglos(parActiva) == QLatin1String("tdESMFPerSeccio")) {
        QWidget* reixa = Control(parActiva, QStringLiteral("Reixa"));
        if (FocusDinsReixa(reixa, parFocus))
            return Codi(PrimeraColumna(reixa));
    }
    return {};
}

tVQCodiFitxer tVQClicksComunsVQPW::CodiFitxerESC(QWidget* parActiva, QWidget* parFocus)
{
    if (Es(parActiva, "TKDPOMF") && EnPaginaDades(parActiva)) {
        QWidget* c = ControlVisible(parActiva, QStringLiteral("Codigo_Numero"));
        if (c && LligatACamp(c, QStringLiteral("O_COD_ART")))
            return Codi(Text(c));
    }
    if (Es(parActiva, "TKDVECL") && CostatVendes(parActiva)) {
        QWidget* reixa = Control(parActiva, QStringLiteral("Reixa"));
        // The focus must be on the grid itself: while a cell is being edited no code is given
        // here, unlike in CodiFitxerART.
        if (FocusDinsReixa(reixa, parFocus))
            return Codi(PrimeraColumna(reixa));
    }
    return {};
}

tVQCodiFitxer tVQClicksComunsVQPW::CodiFitxerART(QWidget* parActiva, QWidget* parFocus)
{
    if (!parActiva)
        return {};
    if (Es(parActiva, "TKDPOMF") && EnPaginaDades(parActiva)) {
        QWidget* c = ControlVisible(parActiva, QStringLiteral("Codigo_Numero"));
        if (c && LligatACamp(c, QStringLiteral("O_COD_ART")))
            return Codi(Text(c));
    }
    if (Es(parActiva, "TKDESMF")) {
        QWidget* reixa = Control(parActiva, QStringLiteral("Reixa"));
        // Unlike FocusDinsReixa, this counts the in-place editor as part of the grid. So while a
        // cell is edited, neither the composite article nor the line's article is taken.
        const bool enReixa = reixa && parFocus && (parFocus == reixa || reixa->isAncestorOf(parFocus));
        if (!enReixa)
            if (QWidget* c = ControlVisible(parActiva, QStringLiteral("Codi")))
                return Codi(Text(c));  // the recipe's composite article
        if (FocusDinsReixa(reixa, parFocus) && TipusDesglos(parActiva) == QLatin1String("tdESMFPerArticle"))
            return Codi(PrimeraColumna(reixa));
    }
    const bool tpv = Es(parActiva, "TVQTPV");
    const bool vendes = Es(parActiva, "TKDVECL") && CostatVendes(parActiva);
    if (tpv || vendes) {
        QWidget* reixa = Control(parActiva, QStringLiteral("Reixa"));
        // A selected line gives its first column. During editing the cell under the editor needs
        // the separate treatment of CodiArticleEditorEnLinia.
        if (FocusDinsReixa(reixa, parFocus))
            return Codi(PrimeraColumna(reixa));
        if (FocusEditorReixa(reixa, parFocus))
            return CodiArticleEditorEnLinia(reixa, parFocus);
    }
    if (Es(parActiva, "TKDCLMF") && PaginaVisible(parActiva, QStringLiteral("FullMoviments"))) {
        auto* moviments = parActiva->findChild<tZ72DBGrid*>(QStringLiteral("GridMovim"));
        // A missing grid also gives -1, so the check below protects the use of the pointer. The
        // focus is not consulted: the active movement line is enough.
        const int columna = ColumnaCodiLinia(moviments);
        if (columna >= 0)
            return Codi(moviments->ObteValorDBFilaActiva(columna).toString());
    }
    return {};
}

int tVQClicksComunsVQPW::ColumnaCodiLinia(QWidget* parGrid)
{
    auto* grid = qobject_cast<tZ72DBGrid*>(parGrid);
    if (!grid || !grid->Model())
        return -1;
    // The position in the model's field list serves as the column number for
    // ObteValorDBFilaActiva, so the code is found wherever the field stands in the list. Letter
    // case is ignored.
    const QStringList camps = grid->Model()->Camps();
    for (int i = 0; i < camps.size(); ++i)
        if (camps[i].compare(QLatin1String("L_CODIGO"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void tVQClicksComunsVQPW::ClickFitxerMCB(QObject*)
{
    if (HiHaFinestraPrincipal())
        ObreFitxer(TVQMainF::OnMostraMitjansCobrament, CodiFitxerMCB(FinestraActiva()));
}

void tVQClicksComunsVQPW::ClickFitxerVEN(QObject*)
{
    if (HiHaFinestraPrincipal())
        ObreFitxer(TVQMainF::OnMostraVenedors, CodiFitxerVEN(FinestraActiva()));
}

void tVQClicksComunsVQPW::ClickFitxerCLI(QObject*)
{
    if (HiHaFinestraPrincipal())
        ObreFitxer(TVQMainF::OnMostraClients, CodiFitxerCLI(FinestraActiva()));
}

void tVQClicksComunsVQPW::ClickFitxerPRO(QObject*)
{
    if (HiHaFinestraPrincipal())
        ObreFitxer(TVQMainF::OnMostraProveidors, CodiFitxerPRO(FinestraActiva()));
}

void tVQClicksComunsVQPW::ClickFitxerSEC(QObject*)
{
    // The focused widget is also read before the hook runs, because opening a window can move the
    // focus away from the grid.
    if (HiHaFinestraPrincipal())
        ObreFitxer(TVQMainF::OnMostraSeccions, CodiFitxerSEC(FinestraActiva(), QApplication::focusWidget()));
}

void tVQClicksComunsVQPW::ClickFitxerART(QObject*)
{
    if (!HiHaFinestraPrincipal())
        return;
    // Articles do not go through ObreFitxer: the code is given to the opener as a parameter and
    // nothing is typed afterwards. Without a hook, MostraFinestraArticles opens the window
    // instead.
    const tVQCodiFitxer codi = CodiFitxerART(FinestraActiva(), QApplication::focusWidget());
    CodiForcarPerEnllacF2.clear();
    if (TVQMainF::OnMostraArticles)
        TVQMainF::OnMostraArticles(codi.Trobat ? codi.Codi : QString());
    else
        MostraFinestraArticles(codi.Trobat ? codi.Codi : QString());
}

void tVQClicksComunsVQPW::ClickFitxerPRM(QObject*)
{
    if (HiHaFinestraPrincipal())
        ObreFitxer(TVQMainF::OnMostraPromocions, {});
}

void tVQClicksComunsVQPW::ClickFitxerESC(QObject*)
{
    if (HiHaFinestraPrincipal())
        ObreFitxer(TVQMainF::OnMostraEscandalls, CodiFitxerESC(FinestraActiva(), QApplication::focusWidget()));
}

void tVQClicksComunsVQPW::ClickFitxerCodisPostals(QObject*)
{
    if (HiHaFinestraPrincipal())
        MostraManCodPost();
}

tModus tVQClicksComunsVQPW::ModusTPVUsuari(const QString& parTipusTPV)
{
    // Only the first letter counts, and its case matters: any text starting with "T" gives the
    // touch window, while "t" or an empty text gives the keyboard one. The design modes are not
    // returned from here.
    const QString tipus = parTipusTPV.left(1);
    if (tipus == QLatin1String("T"))
        return moTactilExecucio;
    if (tipus == QLatin1String("H"))
        return moDispositiuMobilHoritzontalExecucio;
    if (tipus == QLatin1String("V"))
        return moDispositiuMobilVerticalExecucio;
    return moNormalExecucio;
}

bool tVQClicksComunsVQPW::TancaProgramaDespresMobil(int parAmpladaMonitor)
{
    // The limit is inclusive: a width of 800 gives true and 801 gives false.
    return parAmpladaMonitor <= 800;
}

tZ72Opcions tVQClicksComunsVQPW::OpcionsTancamentCaixa()
{
    // The options are built anew on each call, so the caption follows the text that DonaTextIdioma
    // returns at that moment.
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), TitolProcessos());
    opcions.fPosaValorOpcio(QStringLiteral("TipusTancament"), QString());
    return opcions;
}

tZ72Opcions tVQClicksComunsVQPW::OpcionsAgrupacioFacturesSimplificades()
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), TitolProcessos());
    // The braces are part of the option's key, and the value is the name of a control, not a
    // caption.
    opcions.fPosaValorOpcio(QStringLiteral("{ControlAEnfocar}"), QStringLiteral("Serie"));
    return opcions;
}
