// The article window: the options page, its panels and splitters.
#include "KD.Operacions.MantenimentART.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.MantenimentART.Codis.h"
#include "KD.Operacions.MantenimentART.Preus.h"
#include "KD.Operacions.MantenimentART.Regles.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "KD.Tractaments.Articles.KDTCCR.h"
#include "KD.Tractaments.Articles.TallesColors.h"
#include "KD.Tractaments.KDARAP.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.MemoEx.h"
#include <QScrollBar>
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDomDocument>
#include <QKeyEvent>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>
#include "KD.Operacions.MantenimentART.Intern.h"

using namespace KDARMFIntern;

// --- Options page ----------------------------------------------------------------------------------------

bool TKDARMF::HiHaPanellOpcions() const
{
    for (const QList<bool>& columna : fMatriuPanellOpcions)
        for (bool c : columna)
            if (c)
                return true;
    return false;
}

// Keeps the current matrix as the previous one before clearing it, so that
// OmpleMatriuPanellOpcions can compare the two. The cleared matrix keeps the shape of two and
// three entries that DisposaPanellOpcions indexes.
void TKDARMF::ReiniciaMatriuPanellOpcions()
{
    fMatriuPanellOpcionsAnt = fMatriuPanellOpcions;
    fMatriuPanellOpcions = {QList<bool>{false, false}, QList<bool>{false, false, false}};
}

// Rebuilds the matrix from the article's options and answers whether the set of panels changed
// from an earlier one that had some panel on. Going from special prices alone to special prices
// plus sizes gives true; going from an all-false matrix gives false.
bool TKDARMF::OmpleMatriuPanellOpcions()
{
    const tKDOpcionsArticle o = DadesArticle() ? DadesArticle()->Opcions : tKDOpcionsArticle();
    // The first list is the left column from top to bottom, the second the right column. The
    // central right panel holds four grids, so one of their options is enough to turn it on.
    fMatriuPanellOpcions = {QList<bool>{o.PreusEspecials, o.TallesColors},
                            QList<bool>{o.Barems, o.CodisAddicionals || o.SeccionsAddicionals || o.NumerosFabricacio || o.Partides,
                                        o.MultiMagatzem}};
    // Stays false when the previous matrix is empty, so a first load does not count as a change.
    bool anterior = false;
    for (const QList<bool>& c : fMatriuPanellOpcionsAnt)
        anterior = anterior || !c.isEmpty();
    return anterior && fMatriuPanellOpcionsAnt != fMatriuPanellOpcions && !fMatriuPanellOpcionsAnt.isEmpty() &&
           fMatriuPanellOpcionsAnt != QList<QList<bool>>{QList<bool>{false, false}, QList<bool>{false, false, false}};
}

// Shows the panels by the matrix and the grids by the article's options. It needs a matrix of the
// full two-and-three shape, since the entries are read by fixed position.
void TKDARMF::DisposaPanellOpcions()
{
    const QList<bool>& e = fMatriuPanellOpcions.at(0);
    const QList<bool>& d = fMatriuPanellOpcions.at(1);
    PanellEsquerraSuperior->setVisible(e.at(0));
    PanellEsquerraInferior->setVisible(e.at(1));
    PanellEsquerra->setVisible(e.at(0) || e.at(1));
    PanellDretSuperiorSuperior->setVisible(d.at(0));
    PanellDretSuperiorInferior->setVisible(d.at(1));
    PanellDretInferior->setVisible(d.at(2));
    PanellDret->setVisible(d.at(0) || d.at(1) || d.at(2));
    const tKDOpcionsArticle o = DadesArticle() ? DadesArticle()->Opcions : tKDOpcionsArticle();
    LReixaPartides->setVisible(o.Partides);
    ReixaPartides->setVisible(o.Partides);
    LReixaCodisAddicionals->setVisible(o.CodisAddicionals);
    ReixaCodisAddicionals->setVisible(o.CodisAddicionals);
    LReixaNumerosFabricacio->setVisible(o.NumerosFabricacio);
    ReixaNumerosFabricacio->setVisible(o.NumerosFabricacio);
    LReixaSeccionsAddicionals->setVisible(o.SeccionsAddicionals);
    ReixaSeccionsAddicionals->setVisible(o.SeccionsAddicionals);
    // Batches and additional sections together need the taller central panel.
    PanellDretSuperiorInferior->setMinimumHeight(o.Partides && o.SeccionsAddicionals ? 242 : 148);
    // Shares kept for another set of panels do not fit the new one. With all three at 0,
    // AplicaSplitters falls back to equal parts.
    if (fHaCanviatPanellOpcions) {
        fSplitterEsquerra = fSplitterDretSuperior = fSplitterDretInferior = 0;
        AplicaSplitters();
    }
    // An empty name means that CarregaSplitters has read shares not yet applied. AplicaSplitters
    // fills the name, so this does not run again after the call above nor on later passes for the
    // same load.
    if (fUltimUsuariSplitters.isEmpty())
        AplicaSplitters();
}

// Also hides a grid whose panel has been dragged too small to show it, which DisposaPanellOpcions
// does not look at; label and grid go together.
void TKDARMF::AjustaVisibilitatReixesOpcions()
{
    const tKDOpcionsArticle o = DadesArticle() ? DadesArticle()->Opcions : tKDOpcionsArticle();
    auto mostra = [](tZ72Label* l, QWidget* g, bool visible) {
        g->setVisible(visible);
        l->setVisible(visible);
    };
    // Until the page has been laid out a panel has no size: its grid is shown by its option.
    auto prou = [](QWidget* p, int alcada) { return p->height() == 0 || (p->width() > 20 && p->height() > alcada); };
    // The height test is strict, so 88 - 1 lets a panel of exactly 88 pixels through.
    mostra(LReixaPreusEspecials, ReixaPreusEspecials, o.PreusEspecials && prou(PanellEsquerraSuperior, 88 - 1));
    // The sizes grid shares its panel with the TipusDades selector, whose height is added to the
    // limit. The selector and both texts then follow the grid, so none of them is left alone in a
    // small panel.
    const bool talles = o.TallesColors && prou(PanellEsquerraInferior, TipusDades->height() + 86 - 1);
    mostra(LReixaTallesColors, ReixaTallesColors, talles);
    TipusDades->setVisible(talles);
    TexteTalles->setVisible(talles);
    TexteColors->setVisible(talles);
    mostra(LReixaBarems, ReixaBarems, o.Barems && prou(PanellDretSuperiorSuperior, 88 - 1));
    mostra(LReixaCodisAddicionals, ReixaCodisAddicionals, o.CodisAddicionals && prou(PanellDretSuperiorInferior, 88 - 1));
    // With the additional sections in the same panel the batches need 242 pixels, the minimum
    // DisposaPanellOpcions sets for that pair; without them 88 are enough.
    mostra(LReixaPartides, ReixaPartides,
           o.Partides && prou(PanellDretSuperiorInferior, (o.SeccionsAddicionals ? 242 : 88) - 1));
    mostra(LReixaNumerosFabricacio, ReixaNumerosFabricacio, o.NumerosFabricacio && prou(PanellDretSuperiorInferior, 88 - 1));
    mostra(LReixaSeccionsAddicionals, ReixaSeccionsAddicionals,
           o.SeccionsAddicionals && prou(PanellDretSuperiorInferior, 148 - 1));
    mostra(LReixaMultimagatzem, ReixaMultimagatzem, o.MultiMagatzem && prou(PanellDretInferior, 88 - 1));
    // Without the right to modify these grids can be seen but not used. The sizes and
    // multi-warehouse grids are not in the list, so their enabled state is left alone.
    const bool modificar = TeDretModificar();
    for (QWidget* g : {ReixaPreusEspecials, ReixaBarems, ReixaCodisAddicionals, ReixaPartides, ReixaNumerosFabricacio,
                       ReixaSeccionsAddicionals})
        g->setEnabled(modificar);
}

// Turns the stored shares into pixel sizes; GravaSplitters does the reverse. fSplitterDretInferior
// is the part of the right column above the lower panel, and fSplitterDretSuperior the upper
// panel's part of that. With 400 pixels and shares 0.75 and 0.5 the right column gets 150, 150 and
// 100.
void TKDARMF::AplicaSplitters()
{
    const QList<int> esquerra = PanellEsquerra->sizes();
    // Before the first layout the height is 0 and 400 stands in. QSplitter spreads the real space
    // in proportion to the sizes given, so the ratio still holds.
    const int alcadaEsquerra = qMax(1, PanellEsquerra->height() > 0 ? PanellEsquerra->height() : 400);
    const int alcadaDreta = qMax(1, PanellDret->height() > 0 ? PanellDret->height() : 400);
    int n = 0;
    // isVisibleTo counts the panels that would show if PanellDret did, so the count is right even
    // while the page itself is hidden.
    for (QWidget* w : {PanellDretSuperiorSuperior, PanellDretSuperiorInferior, PanellDretInferior})
        n += w->isVisibleTo(PanellDret) ? 1 : 0;
    // Three zeros stand for no stored layout and select the default parts.
    const bool cap = fSplitterEsquerra == 0 && fSplitterDretSuperior == 0 && fSplitterDretInferior == 0;
    // Left column: upper share over the whole.
    const double esq = cap ? 0.5 : fSplitterEsquerra;
    if (esq > 0)
        PanellEsquerra->setSizes({int(alcadaEsquerra * esq), alcadaEsquerra - int(alcadaEsquerra * esq)});
    // Right column: scales, central group, multi-warehouse.
    double sup = 0, inf = 0;  // top of the scales panel's splitter, top of the lower splitter
    if (cap) {
        if (n == 3) {
            sup = 1.0 / 3.0;
            inf = 2.0 / 3.0;
        } else if (n == 2) {
            sup = inf = 0.5;
        }
    } else {
        inf = fSplitterDretInferior;
        // The upper share is relative to the top two panels, so it is multiplied up to the whole
        // column. A layout saved with the lower panel hidden has a lower share of 1, which is read
        // back as 0 and therefore counts here as the full height.
        sup = fSplitterDretSuperior * (inf > 0 ? inf : 1.0);
    }
    if (n >= 2) {
        const int a = int(alcadaDreta * (sup > 0 ? sup : 0.5));
        const int b = int(alcadaDreta * (inf > 0 ? inf : 1.0)) - a;
        // The sizes go in splitter order: upper, central, lower. With two panels on show the
        // hidden one gets 0 and the other two share the height; the qMax calls keep at least one
        // pixel for each of three.
        if (n == 3)
            PanellDret->setSizes({a, qMax(1, b), qMax(1, alcadaDreta - a - b)});
        else if (!PanellDretInferior->isVisibleTo(PanellDret))
            PanellDret->setSizes({a, alcadaDreta - a, 0});
        else if (!PanellDretSuperiorSuperior->isVisibleTo(PanellDret))
            PanellDret->setSizes({0, int(alcadaDreta * (inf > 0 ? inf : 0.5)), alcadaDreta - int(alcadaDreta * (inf > 0 ? inf : 0.5))});
        else
            PanellDret->setSizes({int(alcadaDreta * (inf > 0 ? inf : 0.5)), 0, alcadaDreta - int(alcadaDreta * (inf > 0 ? inf : 0.5))});
    }
    Q_UNUSED(esquerra);
    // Records whose layout is on screen. An empty name is stored as a blank because
    // DisposaPanellOpcions reads empty as not applied yet, while CanviUsuariSplitters trims it and
    // so does not save under it.
    fUltimUsuariSplitters = ExisteixGLOB() ? GLOB().LUsuari() : QStringLiteral(" ");
    if (fUltimUsuariSplitters.isEmpty())
        fUltimUsuariSplitters = QStringLiteral(" ");
}

void TKDARMF::GravaSplitters(const QString& parUsuari)
{
    if (!EmpresaOberta())
        return;
    const QList<int> e = PanellEsquerra->sizes();
    const QList<int> d = PanellDret->sizes();
    auto total = [](const QList<int>& l) {
        int t = 0;
        for (int v : l)
            t += v;
        return t;
    };
    // Right sizes of 120, 180 and 100 give a lower share of 300 / 400 = 0.75 and an upper share of
    // 120 / 300 = 0.4. A column with no size gives 0 rather than dividing by zero.
    const int te = total(e), td = total(d);
    const double esquerra = te > 0 && e.size() >= 2 ? double(e.at(0)) / te : 0;
    const int superior = d.size() >= 3 ? d.at(0) + d.at(1) : 0;
    const double dretInferior = td > 0 && d.size() >= 3 ? double(superior) / td : 0;
    const double dretSuperior = superior > 0 ? double(d.at(0)) / superior : 0;
    QDomDocument doc;
    PreparaDocumentXML(doc);
    QDomElement arrel = doc.createElement(QStringLiteral("dlgcfg"));
    doc.appendChild(arrel);
    QDomElement versio = doc.createElement(QStringLiteral("version"));
    versio.appendChild(doc.createTextNode(QStringLiteral("72.A")));
    arrel.appendChild(versio);
    QDomElement controls = doc.createElement(QStringLiteral("controles"));
    arrel.appendChild(controls);
    auto edit = [&](const QString& nom, double valor) {
        QDomElement e2 = doc.createElement(QStringLiteral("edit"));
        QDomElement n = doc.createElement(QStringLiteral("nombre"));
        n.appendChild(doc.createTextNode(nom));
        QDomElement t = doc.createElement(QStringLiteral("text"));
        // Always "." as separator, whatever the local number format: read back under any format.
        t.appendChild(doc.createTextNode(TextProporcio(valor)));
        e2.appendChild(n);
        e2.appendChild(t);
        controls.appendChild(e2);
    };
    // CarregaSplitters looks for these exact names; a name changed on one side alone would make
    // that share read as 0.
    edit(QStringLiteral("Izquierda"), esquerra);
    edit(QStringLiteral("Derecha_Superior"), dretSuperior);
    edit(QStringLiteral("Derecha_Inferior"), dretInferior);
    try {
        GravaConfiguracioXML(kAmbitEmpresaUsuari, kIdSplitters, parUsuari, Principal(), doc);
    } catch (const Exception&) {
        // The layout is a convenience: a failed write keeps the window closing.
    }
}

// The shares are zeroed first, so a missing or unreadable layout ends in the default parts.
// Clearing the user name makes the next DisposaPanellOpcions apply what was read.
void TKDARMF::CarregaSplitters(const QString& parUsuari)
{
    fSplitterEsquerra = fSplitterDretSuperior = fSplitterDretInferior = 0;
    fUltimUsuariSplitters.clear();
    std::unique_ptr<QDomDocument> doc;
    if (!EmpresaOberta() || !LlegeixConfiguracioXML(kAmbitEmpresaUsuari, kIdSplitters, parUsuari, Principal(), doc) || !doc)
        return;
    const QDomElement controls = doc->documentElement().firstChildElement(QStringLiteral("controles"));
    // Entries with another name are skipped, and for a repeated name the last one wins.
    for (QDomElement e = controls.firstChildElement(QStringLiteral("edit")); !e.isNull(); e = e.nextSiblingElement(QStringLiteral("edit"))) {
        const QString nom = e.firstChildElement(QStringLiteral("nombre")).text();
        const double v = LlegeixProporcio(e.firstChildElement(QStringLiteral("text")).text());
        if (nom == QLatin1String("Izquierda"))
            fSplitterEsquerra = v;
        else if (nom == QLatin1String("Derecha_Superior"))
            fSplitterDretSuperior = v;
        else if (nom == QLatin1String("Derecha_Inferior"))
            fSplitterDretInferior = v;
    }
}

// Saves the layout on screen under the user it belongs to before loading the new user's. The order
// matters because CarregaSplitters clears both the name and the shares.
void TKDARMF::CanviUsuariSplitters()
{
    const QString usuari = ExisteixGLOB() ? GLOB().LUsuari() : QString();
    if (fEraVisiblePanellOpcions && !fUltimUsuariSplitters.trimmed().isEmpty() && fUltimUsuariSplitters != usuari)
        GravaSplitters(fUltimUsuariSplitters);
    fEraVisiblePanellOpcions = HiHaPanellOpcions();
    if (fEraVisiblePanellOpcions)
        CarregaSplitters(usuari);
}

// Refills the sizes and colours grid with the stock figure chosen in TipusDades, for the base code
// of the current article.
void TKDARMF::TipusDadesClick()
{
    if (!DadesArticle() || !DadesArticle()->Opcions.TallesColors || !DadesArticle()->Taula ||
        DadesArticle()->Taula->RecordCount() == 0 || fEstat == etBuit)
        return;
    QString base, talla, color;
    SeparaCodiTallaColor(DadesArticle()->CodiActual(), base, talla, color);
    // The figures are first built in this detached table, which sets its own size, and then copied
    // to the grid on screen.
    tKDReixaTallesColors taula;
    taula.SetColCount(2);
    taula.SetRowCount(1);
    fTalles.clear();
    fColors.clear();
    static const tKDValorCelaTallaColor tipus[] = {tvtcExistencies, tvtcEntrades, tvtcEntradesPend, tvtcSortides, tvtcSortidesPend};
    // Keeps the index inside the five entries of tipus, whose order must follow the choices of
    // TipusDades; a negative index gives tvtcExistencies.
    const int i = qBound(0, TipusDades->ItemIndex(), 4);
    OmpleReixaTallesColors(Principal(), base.trimmed(), taula, fTalles, false, 12 - int(base.trimmed().size()), tipus[i], fColors);
    // The grid keeps at least 2 columns and 12 rows. The loops below visit all its cells and blank
    // those beyond the table, so nothing from the previous article stays.
    ReixaTallesColors->SetColCount(qMax(2, taula.ColCount()));
    ReixaTallesColors->SetRowCount(qMax(12, taula.RowCount()));
    for (int r = 0; r < ReixaTallesColors->RowCount(); ++r)
        for (int c = 0; c < ReixaTallesColors->ColCount(); ++c)
            ReixaTallesColors->SetCells(c, r, r < taula.RowCount() && c < taula.ColCount() ? taula.Cells(c, r) : QString());
    // Column 0 gets no size title, so column c takes size c - 1; value() gives an empty title past
    // the last size.
    for (int c = 1; c < ReixaTallesColors->ColCount(); ++c)
        ReixaTallesColors->SetColTitles(c, fTalles.value(c - 1));
    ReixaTallesColors->AplicaColWidthsiTitols();
}
