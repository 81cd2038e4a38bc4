// The touch sale window: the panels touched (sections, articles, waiters) and the menus of sections and line
// notes.
#include "VQ.Operacions.TPT.h"

#include "VQ.Operacions.TPT.Intern.h"

using namespace VQTPTIntern;

// --- Panels touched --------------------------------------------------------------------------

namespace {
// Gives the number of cells in one page of a panel: DonaFilesColumnesReals works out rows and
// columns from the panel's size, its footer and its settings, and their product is the page size
// that the touch handlers pass to CellesPagina. Four rows of five columns give 20.
int CellesPanell(tTPTPaintBox* parPanell, bool parSegon)
{
    tTPTDatosPanel& d = parPanell->Dades();
    // The settings belong to the panel itself, since d is a reference, so the second layout is
    // switched on just for this calculation and off again right after it. Left on, it would still
    // be in force for the next calculation.
    d.fUsarConfig2FilasColumnas = parSegon;
    int files = 0, columnes = 0;
    DonaFilesColumnesReals(parPanell->width(), parPanell->height(), parPanell->AlturaPeu(), d, files, columnes);
    d.fUsarConfig2FilasColumnas = false;
    return files * columnes;
}
}  // namespace

// A touch arrives as a cell number, which means something only against the page laid out with the
// same first entry and cell count. The page is therefore built again here, and the cell found
// turns the page or picks a section. Picking one changes what the articles panel shows and leaves
// the document's lines alone.
void TVQTPT::TocaSeccio(int parCella)
{
    // TocaArticle raises this flag while it puts a line in; a touch that arrives meanwhile is
    // dropped.
    if (fSemaforProcessant)
        return;
    const QList<tCellaTPT> celles = CellesPagina(Llistes.SeccionsDescripcio, FPrimeraSeccioMostrada, CellesPanell(PanelSecciones, false));
    if (parCella < 0 || parCella >= celles.size())
        return;
    const tCellaTPT c = celles[parCella];
    const int n = int(celles.size());
    if (c.Tipus == tCellaTPT::PaginaSeguent)
        FPrimeraSeccioMostrada = PrimerPaginaSeguent(Llistes.SeccionsDescripcio, FPrimeraSeccioMostrada, n);
    else if (c.Tipus == tCellaTPT::PaginaAnterior)
        FPrimeraSeccioMostrada = PrimerPaginaAnterior(Llistes.SeccionsDescripcio, FPrimeraSeccioMostrada, n);
    else if (c.Tipus == tCellaTPT::Entrada) {
        // Without a document there is no dish to annotate, so observation mode is left first and
        // the section opens on its articles.
        if (!HiHaDocument() && fTPTMostrantObservacionsiSuplements)
            SetTPTMostrantObservacionsiSuplements(false);
        IndexSeccioActiu = c.Index;
        // The value is an index into the article lists, kept as text. When the entry found there
        // is the marker in both code and description, the section has no articles of its own.
        const int primer = Llistes.SeccionsPrimerArticle.value(c.Index).toInt();
        if (!fTPTMostrantObservacionsiSuplements && Llistes.ArticlesCodi.value(primer) == kMarcaTPT &&
            Llistes.ArticlesDescripcio.value(primer) == kMarcaTPT) {
            // A section with observations only shows them at once.
            fSeccioAnterioraMostrarObservacionsiSuplements = IndexSeccioActiu;
            fTPTMostrantObservacionsiSuplements = true;
            FPrimerArticleMostrat = Llistes.SeccionsPrimeraObservacio.value(c.Index).toInt();
        } else {
            FPrimerArticleMostrat = fTPTMostrantObservacionsiSuplements
                                        ? Llistes.SeccionsPrimeraObservacio.value(c.Index).toInt()
                                        : primer;
        }
        PanelArticulos->update();
    }
    PanelSecciones->update();
}

// The cell touched is a menu arrow, a page arrow or an entry. An entry with a code goes through
// ClickFetAArticle; one without a code, while observations are shown, is written straight into the
// grid or, for the free-text entry, opens the description for typing.
void TVQTPT::TocaArticle(int parCella)
{
    if (fSemaforProcessant || !(TeDretModificar() || TeDretAlta()))
        return;
    // The second layout and the menu buttons both change which entry falls on which cell, so the
    // page has to be built with both; otherwise parCella would pick a neighbouring article.
    const QList<tCellaTPT> celles = CellesPagina(Llistes.ArticlesDescripcio, FPrimerArticleMostrat,
                                                 CellesPanell(PanelArticulos, fTPTMostrantObservacionsiSuplements),
                                                 BotonsMenuArticles());
    if (parCella < 0 || parCella >= celles.size())
        return;
    const tCellaTPT c = celles[parCella];
    const int n = int(celles.size());
    // A menu arrow adds no line: the model moves to another section of the menu, the panels follow
    // it, and PosaPosicio works out the buttons again for the new menu state.
    if (c.Tipus == tCellaTPT::MenuSeguent || c.Tipus == tCellaTPT::MenuAnterior) {
        if (c.Tipus == tCellaTPT::MenuSeguent)
            tpt::SeguentSeccioMenu(*Dades);
        else
            tpt::AnteriorSeccioMenu(*Dades);
        MostraSeccioMenu();
        PosaPosicio(fPosicio);
        return;
    }
    if (c.Tipus == tCellaTPT::PaginaSeguent) {
        FPrimerArticleMostrat = PrimerPaginaSeguent(Llistes.ArticlesDescripcio, FPrimerArticleMostrat, n);
        PanelArticulos->update();
        return;
    }
    if (c.Tipus == tCellaTPT::PaginaAnterior) {
        FPrimerArticleMostrat = PrimerPaginaAnterior(Llistes.ArticlesDescripcio, FPrimerArticleMostrat, n);
        PanelArticulos->update();
        return;
    }
    if (c.Tipus != tCellaTPT::Entrada)
        return;
    // An open document is enough. In counter sale mode the first article opens the ticket itself,
    // which fails while no waiter is chosen.
    if (!HiHaDocument() && !(Dades->VendaMostrador && IniciaVendaMostrador())) {
        QApplication::beep();
        return;
    }
    // A collected or invoiced document takes no more lines.
    if (Dades->EstatDocument() == etCobrat || Dades->EstatDocument() == etFacturat)
        return;
    IndexArticleActiu = c.Index;
    // From here touches on the three panels are ignored, and PosaPosicio leaves the process
    // buttons as they are. Each way out below has to lower both flags.
    fSemaforProcessant = true;
    fNoRefrescarBoton2Lin = true;
    const QString codi = Llistes.ArticlesCodi.value(c.Index);
    if (!codi.isEmpty())
        ClickFetAArticle(codi);
    else if (fTPTMostrantObservacionsiSuplements && Llistes.ArticlesDescripcio.value(c.Index) != T(55419)) {
        // An observation line under the current dish.
        const int fila = std::max(0, Reixa->rowCount() - (Reixa->EstaFilaBuida(Reixa->rowCount() - 1) ? 1 : 0));
        // The observation goes into the last row when that is empty, otherwise one past the end.
        // With three rows and the last one empty it is row 2; with three filled rows it is row 3,
        // and the grid grows to four.
        if (Reixa->rowCount() <= fila)
            Reixa->setRowCount(fila + 1);
        Reixa->fSetCells(Cols.Descripcio, fila, Llistes.ArticlesDescripcio.value(c.Index));
        Reixa->setCurrentCell(fila, Cols.Descripcio);
        // Adding a line turns a loaded document into a rectified one; a document in another state,
        // such as a new one, keeps it.
        if (Dades->fEstat() == eTPC_Carregat)
            Dades->SerFEstat(eTPC_Rectificat);
    } else if (fTPTMostrantObservacionsiSuplements) {
        // The free-text observation: a new row after the current one (the grid's one empty row
        // when that is all it has) whose text is typed on the on-screen keyboard.
        while (Reixa->rowCount() > 2 && Reixa->EstaFilaBuida(Reixa->rowCount() - 1))
            Reixa->removeRow(Reixa->rowCount() - 1);
        Reixa->setFocus();
        if (!(Reixa->rowCount() == 1 && Reixa->EstaFilaBuida(0))) {
            // With no current row, -1 is clamped to 0 and the new row becomes row 1. With the
            // current row 2 of three rows, it is inserted as row 3, at the end.
            const int fila = std::clamp(Reixa->currentRow(), 0, Reixa->rowCount() - 1) + 1;
            Reixa->insertRow(fila);
            Reixa->setCurrentCell(fila, Cols.Descripcio);
        } else {
            Reixa->setCurrentCell(0, Cols.Descripcio);
        }
        // This branch returns early, so it lowers the flags itself, before the editor opens and
        // needs its buttons and touches.
        fNoRefrescarBoton2Lin = false;
        fSemaforProcessant = false;
        EditaDescripcio();
        return;
    }
    // Lowered before PosaPosicio, which would otherwise skip the process buttons once more.
    fNoRefrescarBoton2Lin = false;
    fSemaforProcessant = false;
    PanelArticulos->update();
    // A line whose price or weight is being typed keeps its cell open.
    PosaPosicio(EditorObert() ? fPosicio : epTPTReixa);
}

// Common path of a touched article and a typed code. It returns whether the line went in; a date
// outside the year, an editor that does not accept its value or an exception give false. It can
// return with the weight or price cell open, which is why both callers look at EditorObert before
// moving the focus.
bool TVQTPT::ClickFetAArticle(const QString& parCodi)
{
    // Lines only go in with a working date inside the open fiscal year (the model tells).
    if (!Dades->TestDataUsuariDinsExercici())
        return false;
    // A cell still being typed is accepted first, so that its value is not lost; if it is refused,
    // the article is not added.
    if (EditorObert() && !AcceptaEditor())
        return false;
    // Read before the article is added, because adding it can start or finish a menu. The section
    // to come back to is noted only outside a menu, so that picks within the menu do not replace
    // it with one of the menu's own sections.
    const bool menuAbans = !tpt::SeccioMenuActiva(*Dades).isEmpty();
    if (!menuAbans)
        fSeccioAbansMenu = IndexSeccioActiu;
    bool ok = false;
    int fila = -1;
    // In the grid the waiter's row decides where the line goes and which course block takes
    // one more unit; a section that weighs automatically weighs every line of its articles.
    tpt::tEntradaArticle entrada;
    entrada.FilaActual = fPosicio == epTPTReixa ? Reixa->currentRow() : -1;
    // Both conditions count: a code typed while a weighing section is active is not weighed if the
    // article belongs to another section.
    entrada.PesAutomatic = Llistes.SeccionsPesAutomatic.value(IndexSeccioActiu) == QLatin1String("S") &&
                           tpt::ArticleEsDeLaSeccio(*Dades, parCodi, Llistes.SeccionsCodi.value(IndexSeccioActiu));
    try {
        // The call also answers through its last two arguments: the row used, and whether a weight
        // or a price must now be entered.
        ok = tpt::AfegeixArticle(*Dades, parCodi, QString(), &fila, &entrada);
    } catch (const std::exception& e) {
        MostraError(e);
        return false;
    }
    // Covers a menu that starts, moves on or ends with this article. In the last case no menu
    // section is active any more, but menuAbans still leads to the return to the earlier section.
    if (menuAbans || !tpt::SeccioMenuActiva(*Dades).isEmpty())
        MostraSeccioMenu();
    if (ok) {
        // Without a usable row number the last row is taken as the new line.
        if (fila < 0 || fila >= Reixa->rowCount())
            fila = Reixa->rowCount() - 1;
        Reixa->setCurrentCell(fila, Cols.Codi);
        Dades->PintarDisplay(tmLiniaArticle, fila, Money());
        RefrescaDisplay();
        ActualitzaPrimersiSegonsPlats(fila);
        // Weight goes before price, so a line that asks for both opens the quantity cell. The
        // scale is read only if that cell could be opened.
        if (entrada.DemanaPes) {
            // The weight read is typed into the quantity cell.
            if (EditaCella(Cols.Quantitat, epTPTReixaQuantitat))
                tpcbascula::LlegeixPesLinia(*Dades, fila);
        } else if (entrada.PreuAEntrar) {
            EditaCella(Cols.Preu, epTPTReixaPreu);
        }
    }
    return ok;
}

// Takes a code typed by hand along the same path as a touched article, trimmed and cut to 36
// characters. A blank code is refused before IniciaVendaMostrador is reached, so it does not open
// an empty ticket.
bool TVQTPT::EntraCodi(const QString& parCodi)
{
    if (parCodi.trimmed().isEmpty() || (!HiHaDocument() && !(Dades->VendaMostrador && IniciaVendaMostrador())))
        return false;
    const bool ok = ClickFetAArticle(parCodi.trimmed().left(36));
    PosaPosicio(EditorObert() ? fPosicio : epTPTReixa);
    return ok;
}

// One panel serves two lists: the payment methods while they are being shown, the waiters
// otherwise.
void TVQTPT::TocaVenedor(int parCella)
{
    if (fSemaforProcessant)
        return;
    const bool pagament = MostrantMitjansCobrament();
    const QStringList& desc = pagament ? Llistes.MedCobDescripcio : Llistes.VenedorsDescripcio;
    // A reference, so that the page arrows below move the first entry of whichever list is on
    // show.
    int& primer = pagament ? FPrimerMedCobMostrat : FPrimerVenedorMostrat;
    const QList<tCellaTPT> celles = CellesPagina(desc, primer, CellesPanell(PanelVendedores, pagament));
    if (parCella < 0 || parCella >= celles.size())
        return;
    const tCellaTPT c = celles[parCella];
    if (c.Tipus == tCellaTPT::PaginaSeguent)
        primer = PrimerPaginaSeguent(desc, primer, int(celles.size()));
    else if (c.Tipus == tCellaTPT::PaginaAnterior)
        primer = PrimerPaginaAnterior(desc, primer, int(celles.size()));
    else if (c.Tipus == tCellaTPT::Entrada) {
        if (pagament) {
            // Touching the payment method already active selects it again only when a frame is
            // open.
            if (c.Index != IndexMedCobActiu || FrameActiu())
                SeleccionaMedioCobro(Llistes.MedCobCodi.value(c.Index));
            if (TVQFrameTPT* f = FrameActiu()) {
                // The frames work out their positions again, each from its own last sender, before
                // the active one is told of the new payment method.
                for (TVQFrameTPT* g : LlistaFrames)
                    if (g)
                        g->PosaPosicio(g->fUltimSenderPosicio);
                f->RebClickMitjaCobramentDeTPT();
            }
        } else if (MostrantFinestraPSW) {
            // The key dialog: the waiter is only picked; his key makes him the current one.
            IndexVenedorActiu = c.Index;
        } else {
            const int numero = Llistes.VenedorsCodi.value(c.Index).toInt();
            // With a document open, the waiter can be changed only if none is chosen or the
            // current one may rectify the documents of others. It is read before EscullVenedor
            // replaces that permission with the new waiter's.
            const bool pot = !HiHaDocument() || IndexVenedorActiu < 0 || Dades->VenedorCambrerEscollitPotRectificarAltres;
            // A second touch on the current waiter deselects him, but only before a document is
            // open, with no preassigned waiter, no key dialog required and the focus still ahead
            // of the grid.
            if (c.Index == IndexVenedorActiu && !DatosConfiguracion.DatosPanelVendedores().VenedorPreassignat &&
                !HiHaDocument() && !CalMostrarFinestraPSW && fPosicio < epTPTReixa) {
                IndexVenedorActiu = -1;
                Dades->VenedorCambrerEscollit = -1;
            } else if (pot) {
                EscullVenedor(numero);
                // EscullVenedor leaves the waiter of an open document alone; from the grid onwards
                // the document is handed to the new one here and counts as rectified if it was
                // just loaded.
                if (HiHaDocument() && fPosicio >= epTPTReixa) {
                    Dades->pVenedorCambrerDocument = numero;
                    if (Dades->fEstat() == eTPC_Carregat)
                        Dades->SerFEstat(eTPC_Rectificat);
                }
            }
            PosaPosicio(fPosicio);
        }
    }
    PanelVendedores->update();
}

// --- Menus -------------------------------------------------------------------------------------

int TVQTPT::BotonsMenuArticles() const
{
    const tVQTPC_Dades& m = *Dades;
    // The menu buttons exist only for articles, inside a menu and in a repeating mix section: one
    // at the first mix line (LiniaBarrejaTractada 0), two from the next line on.
    if (fTPTMostrantObservacionsiSuplements || tpt::SeccioMenuActiva(m).isEmpty() || !m.EsSeccioBarrejaRepetitiva())
        return 0;
    return m.LiniaBarrejaTractada > 0 ? 2 : 1;
}

// Makes a section current by its code and pages the sections panel to it. An unknown code changes
// nothing. The articles panel is put at the section's articles even in observation mode, so
// MostraObservacionsLinia sets its start again afterwards.
void TVQTPT::SeleccionaSeccio(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    int k = -1;
    // The first and last entries are markers and are skipped: a list of five is searched from 1 to
    // 3, and an empty one not at all.
    for (int i = 1; i + 1 < Llistes.SeccionsCodi.size(); ++i)
        if (Llistes.SeccionsCodi[i].trimmed() == codi) {
            k = i;
            break;
        }
    if (k < 0)
        return;
    IndexSeccioActiu = k;
    FPrimerArticleMostrat = Llistes.SeccionsPrimerArticle.value(k).toInt();
    // The sections panel pages until the section is on it.
    const int n = CellesPanell(PanelSecciones, false);
    // Builds the page anew at each call, because the loop below moves the first section shown.
    auto visible = [&] {
        for (const tCellaTPT& c : CellesPagina(Llistes.SeccionsDescripcio, FPrimeraSeccioMostrada, n))
            if (c.Tipus == tCellaTPT::Entrada && c.Index == k)
                return true;
        return false;
    };
    if (!visible()) {
        FPrimeraSeccioMostrada = 1;
        // Searches forward from the first page. It ends when the section appears, when the page no
        // longer advances or after as many steps as there are entries, so it cannot run for ever.
        for (int pas = 0; pas < Llistes.SeccionsCodi.size() && !visible(); ++pas) {
            const int seguent = PrimerPaginaSeguent(Llistes.SeccionsDescripcio, FPrimeraSeccioMostrada, n);
            if (seguent == FPrimeraSeccioMostrada)
                break;
            FPrimeraSeccioMostrada = seguent;
        }
    }
    PanelSecciones->update();
    PanelArticulos->update();
}

// Selects the section whose observations suit the dish of a row: the dish's own section if it has
// enough of them, then the first one with observations only, then the dish's own regardless, and
// finally the first in the list.
void TVQTPT::MostraSeccioObservacionsLinia(int parFila)
{
    if (parFila < 0 || parFila >= Reixa->rowCount())
        return;
    // The dish: upwards to the first row with an article code that is not a supplement.
    int r = parFila;
    const auto esPlat = [this](int f) {
        const QString codi = Reixa->fGetCells(Cols.Codi, f).trimmed();
        return !codi.isEmpty() && codi != QLatin1String("0") && !Dades->EsLiniaSuplement(f);
    };
    // The search stops at row 0 without testing it, hence the check on the code afterwards. From
    // an observation in row 3, over a supplement in row 2, it reaches the dish in row 1.
    while (r > 0 && !esPlat(r))
        --r;
    if (Reixa->fGetCells(Cols.Codi, r).trimmed().isEmpty())
        return;
    // True where there is nothing to show: an index outside the list, such as the -1 of
    // primeraObservacio, or a marker.
    const auto marca = [this](int i) {
        return i < 0 || i >= Llistes.ArticlesCodi.size() || Llistes.ArticlesDescripcio.value(i) == kMarcaTPT;
    };
    const auto primeraObservacio = [this](int k) {
        bool ok = false;
        const int i = Llistes.SeccionsPrimeraObservacio.value(k).toInt(&ok);
        return ok ? i : -1;
    };
    const int darrera = int(Llistes.SeccionsCodi.size()) - 1;  // the closing marker
    const QString propia = Reixa->fGetCells(Cols.Seccio, r).trimmed();
    QString codi;
    for (int k = 1; k < darrera && codi.isEmpty(); ++k)
        if (Llistes.SeccionsCodi[k].trimmed() == propia) {
            // Two entries in a row must be real ones; a section with a single observation gives
            // way to the general section below.
            const int obs = primeraObservacio(k);
            if (!marca(obs) && !marca(obs + 1))
                codi = Llistes.SeccionsCodi[k];
            break;
        }
    // A section with observations and no articles serves every dish.
    for (int k = 1; k < darrera && codi.isEmpty(); ++k)
        if (marca(Llistes.SeccionsPrimerArticle.value(k).toInt()) && !marca(primeraObservacio(k)))
            codi = Llistes.SeccionsCodi[k];
    if (codi.isEmpty())
        codi = !propia.isEmpty() ? propia : Llistes.SeccionsCodi.value(1);
    SeleccionaSeccio(codi);
}

void TVQTPT::MostraObservacionsLinia()
{
    // Noted before the call below changes the active section. With the mode already on, the
    // section noted earlier is kept.
    if (!fTPTMostrantObservacionsiSuplements)
        fSeccioAnterioraMostrarObservacionsiSuplements = IndexSeccioActiu;
    MostraSeccioObservacionsLinia(Reixa->currentRow());
    // SeleccionaSeccio has just put the panel at the section's articles, so it is moved back to
    // the observations, at 1 or later because entry 0 is the marker.
    if (fTPTMostrantObservacionsiSuplements) {
        // Already on: the observations of the section now selected.
        FPrimerArticleMostrat = std::max(1, Llistes.SeccionsPrimeraObservacio.value(IndexSeccioActiu).toInt());
        PanelArticulos->update();
    } else {
        SetTPTMostrantObservacionsiSuplements(true);
    }
}

// Brings the panels into line with the menu state of the model: the menu's current section while
// there is one, the section noted by ClickFetAArticle once it has ended.
void TVQTPT::MostraSeccioMenu()
{
    const QString seccio = tpt::SeccioMenuActiva(*Dades);
    if (!seccio.isEmpty()) {
        SeleccionaSeccio(seccio);
    } else if (fSeccioAbansMenu > 0) {
        // The menu is done: the section of before.
        SeleccionaSeccio(Llistes.SeccionsCodi.value(fSeccioAbansMenu));
        // Cleared so that the return happens once; a later call outside a menu leaves the chosen
        // section alone.
        fSeccioAbansMenu = -1;
    }
    PanelArticulos->update();
}
