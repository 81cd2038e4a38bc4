/*
 * Flattens a report document into the list of nodes behind the designer's structure tree, supplies
 * each node's title and error mark, and carries out deletions and additions on the document. A
 * node refers to its parent by position in the list, and parents come before their children, so
 * the other functions can climb from any node to the root. The editing mode changes the shape of
 * the tree: the whole document, the bands of the list letterheads, or just texts. Nodes hold plain
 * pointers into the document, so the list has to be built again after a deletion before it is used
 * further.
 */
#include "Llistats.Generador.Estructura.h"

#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"

namespace {

// The parent must already be in the list, since the level is taken from it. That value is read
// before push_back can move the storage.
void AfegeixItems(std::vector<tLLNodeEstructura>& n, const tLLBanda& banda, int pare) {
    for (int i = 0; i < banda.ComponentCount(); ++i)
        if (EsItemImprimible(banda.Components(i))) n.push_back({banda.Components(i), pare, n[size_t(pare)].Nivell + 1});
}

// Returns a position instead of a reference because later insertions may move the nodes. A parent
// of -1 marks the root, which gets level 0.
int Afegeix(std::vector<tLLNodeEstructura>& n, tLLComponent* o, int pare) {
    n.push_back({o, pare, pare < 0 ? 0 : n[size_t(pare)].Nivell + 1});
    return int(n.size()) - 1;
}

// Bands of other types pass at once. Of the letterhead bands only the first is shown, and only
// while the report prints letterheads; with two of them the second never gets a node.
bool EsMembreteMostrat(const tLLInforme& inf, const tLLBanda* b) {
    if (b->TipoBanda != tLLTB_MembretePagina) return true;
    if (!inf.ImprimirMembretes) return false;
    for (int i = 0; i < inf.Bandas->Count(); ++i)
        if (inf.Bandas->fGetBanda(i)->TipoBanda == tLLTB_MembretePagina) return inf.Bandas->fGetBanda(i) == b;
    return false;
}

// Recognises only the bare word in either language, in any case. A condition that merely evaluates
// to false, or one with spaces around the word, does not count.
bool EsFals(const QString& c) {
    return c.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || c.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0;
}

// Counts the parts that have a node in the tree, which EsborraObjectes uses to keep the last one.
// Outside the tLLem_No mode the parts get no nodes and the count is 0.
int QuantitatParts(const std::vector<tLLNodeEstructura>& nodes) {
    int n = 0;
    for (const auto& x : nodes)
        if (dynamic_cast<tLLInforme*>(x.Objecte) || dynamic_cast<tLLFusionRTF*>(x.Objecte) || dynamic_cast<tLLPDF*>(x.Objecte)) ++n;
    return n;
}

}  // namespace

std::vector<tLLNodeEstructura> ConstrueixNodes(tLLDocument& doc, tLLEditantMembrete mode) {
    std::vector<tLLNodeEstructura> n;
    // The document is always node 0, which is why the literal 0 serves as parent below.
    Afegeix(n, &doc, -1);
    if (mode == tLLem_No) {
        for (int p = 0; p < doc.ComponentCount(); ++p) {
            tLLComponent* part = doc.Components(p);
            const int np = Afegeix(n, part, 0);
            if (auto* inf = dynamic_cast<tLLInforme*>(part)) {
                // The node that gathers the groups appears only when there is at least one.
                if (inf->Grupos->Count() > 0) {
                    const int ng = Afegeix(n, inf->Grupos, np);
                    for (int g = 0; g < inf->Grupos->Count(); ++g) Afegeix(n, inf->Grupos->fGetGrupo(g), ng);
                }
                // The inner call is evaluated first, so the background node is in the list before
                // its items look up their parent's level.
                AfegeixItems(n, *inf->Fondo, Afegeix(n, inf->Fondo, np));
                for (int b = 0; b < inf->Bandas->Count(); ++b) {
                    tLLBanda* banda = inf->Bandas->fGetBanda(b);
                    if (!EsMembreteMostrat(*inf, banda)) continue;
                    const int nb = Afegeix(n, banda, np);
                    // A letterhead stays a leaf here; its items are listed in the
                    // tLLem_MembreteLlistats mode.
                    if (banda->TipoBanda != tLLTB_MembretePagina) AfegeixItems(n, *banda, nb);
                }
            } else if (auto* fu = dynamic_cast<tLLFusionRTF*>(part)) {
                for (int r = 0; r < fu->ComponentCount(); ++r) Afegeix(n, fu->Components(r), np);
            }
        }
    } else if (mode == tLLem_MembreteLlistats) {
        // Bands hang directly from the root because the reports get no node in this mode.
        // InformeDeNode makes up for that by asking the band for its report.
        for (int i = 0; i < doc.NumInformes(); ++i) {
            tLLInforme* inf = doc.Informe(i);
            for (int b = 0; b < inf->Bandas->Count(); ++b) {
                tLLBanda* banda = inf->Bandas->fGetBanda(b);
                AfegeixItems(n, *banda, Afegeix(n, banda, 0));
            }
        }
    } else {
        // In the remaining modes the texts of all fusions are placed side by side under the root,
        // without a node for the fusion itself.
        for (int p = 0; p < doc.ComponentCount(); ++p)
            if (auto* fu = dynamic_cast<tLLFusionRTF*>(doc.Components(p)))
                for (int r = 0; r < fu->ComponentCount(); ++r) Afegeix(n, fu->Components(r), 0);
    }
    return n;
}

QString TitolNode(const tLLComponent* o, tLLEditantMembrete mode, const std::function<QString(int)>& T) {
    if (o == nullptr) return {};
    if (dynamic_cast<const tLLDocument*>(o)) return T(mode == tLLem_No ? 4165 : mode == tLLem_PeuEmail ? 4198 : 4164);
    if (dynamic_cast<const tLLFusionRTF*>(o)) return T(4192);
    if (auto* r = dynamic_cast<const tLLRTF*>(o)) return T(4193) + u' ' + r->Titulo;
    if (auto* p = dynamic_cast<const tLLPDF*>(o)) return T(4197) + u' ' + p->Titulo;
    if (dynamic_cast<const tLLInforme*>(o)) return T(4166);
    // Must stay ahead of the band test: a background is also a tLLBanda and would otherwise be
    // titled as one.
    if (dynamic_cast<const tLLFondo*>(o)) return T(4167);
    if (dynamic_cast<const tLLGrupos*>(o)) return T(4168);
    if (auto* g = dynamic_cast<const tLLGrupo*>(o)) return T(4169) + QStringLiteral(" \"") + g->NombreGrupo + u'"';
    if (auto* b = dynamic_cast<const tLLBanda*>(o)) {
        // Outside the full tree the band type is left out and the printing condition tells the
        // bands apart, so a condition "x=1" follows the text after a colon.
        if (mode != tLLem_No) {
            QString t = T(4170);
            if (!b->FormulaCondicionImpresion.isEmpty()) t += QStringLiteral(": ") + b->FormulaCondicionImpresion;
            return t;
        }
        QString t = T(4179) + QStringLiteral(": ");
        switch (b->TipoBanda) {
        case tLLTB_MembretePagina: return t + T(4172);
        case tLLTB_InicioInforme: return t + T(4171);
        case tLLTB_CabeceraPagina: return t + T(4173);
        case tLLTB_CabeceraGrupo: return t + T(4174) + QStringLiteral(" \"") + b->NombreGrupo + u'"';
        case tLLTB_Detalle: return t + T(4175);
        case tLLTB_PieGrupo: return t + T(4176) + QStringLiteral(" \"") + b->NombreGrupo + u'"';
        case tLLTB_FinalInforme: return t + T(4178);
        case tLLTB_PiePagina: return t + T(4177);
        }
        return t;
    }
    if (auto* e = dynamic_cast<const tLLEtiqueta*>(o)) {
        QString t = T(4180);
        // Only the first of the label's texts is shown.
        if (!e->Textos.isEmpty()) t += QStringLiteral(": ") + e->Textos.first();
        return t;
    }
    if (auto* f = dynamic_cast<const tLLFormula*>(o)) {
        QString t = T(4185);
        // Parentheses mark a formula whose printing condition is the plain word false. They
        // enclose the type text only: identifier "tot" with formula "a+b" gives "(text): tot=a+b".
        if (EsFals(f->FormulaCondicionImpresion)) t = u'(' + t + u')';
        if (!f->Identificador.isEmpty()) t += QStringLiteral(": ") + f->Identificador + u'=' + f->Formula;
        else if (!f->Formula.isEmpty()) t += QStringLiteral(": ") + f->Formula;
        return t;
    }
    if (dynamic_cast<const tLLLinea*>(o)) return T(4186);
    if (dynamic_cast<const tLLFigura*>(o)) return T(4187);
    if (dynamic_cast<const tLLImagen*>(o)) return T(4188);
    if (dynamic_cast<const tLLCodigoBarras*>(o)) return T(4189);
    if (dynamic_cast<const tLLGrafico*>(o)) return T(4190);
    return {};
}

// A node is marked when a formula that has been written has a negative expression number; optional
// formulas left blank are ignored. The marks exist only in the full tree.
bool NodeVermell(const tLLComponent* o, tLLEditantMembrete mode) {
    if (mode != tLLem_No || o == nullptr) return false;
    // A group is judged by its change formula alone, so it returns before the item checks.
    if (auto* g = dynamic_cast<const tLLGrupo*>(o)) return !g->FormulaCambio.trimmed().isEmpty() && g->Formula_NumExpressio < 0;
    auto* it = dynamic_cast<const tLLfItem*>(o);
    if (it == nullptr) return false;
    // The printing condition of a letterhead is kept on its report, so that one is tested instead
    // of the band's own. The background is excluded and goes through the ordinary test.
    if (auto* b = dynamic_cast<const tLLBanda*>(o); b != nullptr && b->TipoBanda == tLLTB_MembretePagina && !dynamic_cast<const tLLFondo*>(o)) {
        const tLLInforme* inf = InformeDe(b);
        if (inf != nullptr && !inf->FormulaCondicionImpresionMembretes.trimmed().isEmpty() && inf->fFormulaCondicionImpresionMembretes_NumExpressio < 0)
            return true;
    } else if (!it->FormulaCondicionImpresion.trimmed().isEmpty() && it->FormulaCondicionImpresion_NumExpressio < 0) {
        return true;
    }
    if (auto* f = dynamic_cast<const tLLFormula*>(o)) {
        // The main formula is not optional: a negative number marks the node even if the text is
        // blank.
        if (f->fFormula_NumExpressio < 0) return true;
        if (!f->ValorInicialSuma.trimmed().isEmpty() && f->fFormulaValorInicialSuma_NumExpressio < 0) return true;
    }
    if (auto* b = dynamic_cast<const tLLBanda*>(o))
        if (!b->FormulaNumeroReimpresiones.trimmed().isEmpty() && b->FormulaNumeroReimpresiones_NumExpressio < 0) return true;
    return false;
}

// Climbs through the parents until a report turns up. In the letterhead modes the first band on
// the way answers for its report. The objects are inspected on the way up, so this has to run
// before any of them is freed; a start of -1 gives null.
tLLInforme* InformeDeNode(const std::vector<tLLNodeEstructura>& nodes, int i, tLLEditantMembrete mode) {
    for (int k = i; k >= 0; k = nodes[size_t(k)].Pare) {
        tLLComponent* o = nodes[size_t(k)].Objecte;
        if (auto* inf = dynamic_cast<tLLInforme*>(o)) return inf;
        if (mode != tLLem_No && dynamic_cast<tLLBanda*>(o) != nullptr) return InformeDe(o);
    }
    return nullptr;
}

bool TePeuPagina(const tLLInforme& inf) {
    for (int i = 0; i < inf.Bandas->Count(); ++i)
        if (inf.Bandas->fGetBanda(i)->TipoBanda == tLLTB_PiePagina) return true;
    return false;
}

// The last selected node chooses the path. If it is a fusion, a text or a PDF, at most that one
// part is deleted and the rest of the selection is ignored; otherwise the whole selection is
// walked. abansAlliberar may be empty; when given, it receives the printable items about to go, so
// that the caller can drop its references.
tLLResultatEsborrat EsborraObjectes(tLLDocument& doc, const std::vector<tLLNodeEstructura>& nodes, const QList<int>& sel, int focus,
                                   tLLEditantMembrete mode, const std::function<void(tLLfItem*)>& abansAlliberar) {
    tLLResultatEsborrat r;
    if (sel.isEmpty()) return r;
    const int parts = QuantitatParts(nodes);
    const int darrer = sel.last();
    tLLComponent* o = nodes[size_t(darrer)].Objecte;
    auto allibera = [&](tLLComponent* x) {
        if (x->Owner() != nullptr) x->Owner()->AlliberaComponent(x);
        r.Esborrat = true;
    };
    if (dynamic_cast<tLLFusionRTF*>(o)) {
        // The document keeps at least one part, so with a single one nothing happens and the
        // result stays empty.
        if (parts > 1) allibera(o);
        return r;
    }
    if (auto* rtf = dynamic_cast<tLLRTF*>(o)) {
        if (mode == tLLem_MembreteTextes || mode == tLLem_PeuEmail) {
            // These trees have no part nodes, so the limit is counted on the texts: the last one
            // stays.
            int pagines = 0;
            for (const auto& x : nodes)
                if (dynamic_cast<tLLRTF*>(x.Objecte)) ++pagines;
            if (pagines > 1) allibera(rtf);
        } else if (rtf->Owner() != nullptr && rtf->Owner()->ComponentCount() >= 2) {
            allibera(rtf);
        } else if (parts > 1 && rtf->Owner() != nullptr) {
            // This is the only text of its fusion, so the fusion goes as a whole instead of being
            // left empty, provided that another part remains.
            allibera(rtf->Owner());
        }
        return r;
    }
    if (dynamic_cast<tLLPDF*>(o)) {
        if (parts > 1) allibera(o);
        return r;
    }
    // The report is resolved from the focused node, or from the last selected one without focus,
    // while all objects still exist.
    tLLInforme* actual = InformeDeNode(nodes, focus >= 0 ? focus : darrer, mode);
    if (actual == nullptr) return r;
    r.InformeActual = actual;
    QList<const tLLComponent*> alliberats;
    // Through the tree's own parent links: the objects of freed nodes are never read again.
    auto jaAlliberat = [&](int idx) {
        // Covers the node and its ancestors: with a band and one of its items selected, freeing
        // the band makes the walk skip the item.
        for (int k = idx; k >= 0; k = nodes[size_t(k)].Pare)
            if (alliberats.contains(nodes[size_t(k)].Objecte)) return true;
        return false;
    };
    // Walk the selection in tree order; pointers to freed objects are only compared, never used.
    for (int idx : sel) {
        if (jaAlliberat(idx)) continue;
        tLLComponent* x = nodes[size_t(idx)].Objecte;
        if (auto* inf = dynamic_cast<tLLInforme*>(x)) {
            // Skips just this report; the rest of the selection is still processed.
            if (parts <= 1) continue;
            // Picks the report to show afterwards: the nearest one before, else the nearest after.
            // With reports at nodes 1, 8 and 15, deleting 8 gives 1 and deleting 1 gives 8. The
            // search inspects the objects, so it precedes the release.
            tLLInforme* proper = nullptr;
            for (int k = idx - 1; k >= 0 && proper == nullptr; --k)
                if (auto* a = dynamic_cast<tLLInforme*>(nodes[size_t(k)].Objecte); a != nullptr && a != inf) proper = a;
            for (int k = idx + 1; k < int(nodes.size()) && proper == nullptr; ++k)
                if (auto* a = dynamic_cast<tLLInforme*>(nodes[size_t(k)].Objecte); a != nullptr && a != inf) proper = a;
            alliberats << inf;
            allibera(inf);
            r.EsborratBandaOInforme = true;
            r.InformeActual = proper;
            // The walk ends here because actual, which the group branch relies on, may be the
            // report just freed.
            break;
        }
        if (auto* g = dynamic_cast<tLLGrupo*>(x)) {
            bool usat = false;
            for (int b = 0; b < actual->Bandas->Count() && !usat; ++b) {
                const tLLBanda* banda = actual->Bandas->fGetBanda(b);
                // A group named by a header or footer band stays and message 4162 is returned.
                // Names are compared without regard to case.
                usat = (banda->TipoBanda == tLLTB_CabeceraGrupo || banda->TipoBanda == tLLTB_PieGrupo) &&
                       banda->NombreGrupo.compare(g->NombreGrupo, Qt::CaseInsensitive) == 0;
            }
            if (usat) {
                r.Missatges << 4162;
                continue;
            }
            // Group totals refer to their group by position, not by name: a formula with GrupoSuma
            // 1 keeps the group at position 1 from being deleted, with message 4163.
            const int posicio = actual->Grupos->IndexDe(g);
            bool suma = false;
            for (tLLFormula* f : actual->FormulesBandes())
                if (f->TipoSuma == tLLTipoSumaFormulaGRUPO && f->GrupoSuma == posicio) suma = true;
            if (suma) {
                r.Missatges << 4163;
                continue;
            }
            alliberats << g;
            allibera(g);
            continue;
        }
        // The background cannot be deleted. The test has to come before the band branch, which
        // would accept it.
        if (dynamic_cast<tLLFondo*>(x)) continue;
        if (auto* b = dynamic_cast<tLLBanda*>(x)) {
            if (mode == tLLem_No) {
                if (b->TipoBanda == tLLTB_MembretePagina) {
                    // A letterhead band is not freed, only its printing is switched off, so
                    // AfegeixBandaInforme can bring the same band back later.
                    if (tLLInforme* inf = InformeDe(b)) inf->ImprimirMembretes = false;
                    r.Esborrat = true;
                } else {
                    // Freeing the band takes its items along, so each one is announced to the
                    // caller first.
                    for (int i = 0; i < b->ComponentCount(); ++i)
                        if (auto* it = dynamic_cast<tLLfItem*>(b->Components(i)); it != nullptr && abansAlliberar) abansAlliberar(it);
                    alliberats << b;
                    allibera(b);
                }
                r.EsborratBandaOInforme = true;
            } else {
                // In the letterhead modes a band stands for its report, so deleting it frees the
                // whole report. At least two band nodes are required, otherwise nothing is
                // deleted.
                int bandes = 0;
                for (const auto& n : nodes)
                    if (dynamic_cast<tLLBanda*>(n.Objecte)) ++bandes;
                if (bandes > 1) {
                    tLLInforme* inf = InformeDe(b);
                    // Same search as for reports, but through the bands, passing over those that
                    // belong to the report being removed.
                    tLLInforme* proper = nullptr;
                    for (int k = idx - 1; k >= 0 && proper == nullptr; --k)
                        if (dynamic_cast<tLLBanda*>(nodes[size_t(k)].Objecte) && InformeDe(nodes[size_t(k)].Objecte) != inf)
                            proper = InformeDe(nodes[size_t(k)].Objecte);
                    for (int k = idx + 1; k < int(nodes.size()) && proper == nullptr; ++k)
                        if (dynamic_cast<tLLBanda*>(nodes[size_t(k)].Objecte) && InformeDe(nodes[size_t(k)].Objecte) != inf)
                            proper = InformeDe(nodes[size_t(k)].Objecte);
                    if (inf != nullptr) {
                        // Notes every node of the report before freeing it, so that the rest of
                        // the selection skips them. The contains test stands first because
                        // InformeDe has to read the object, which must not happen once it is
                        // freed.
                        for (const auto& n : nodes)
                            if (!alliberats.contains(n.Objecte) && n.Objecte != &doc && InformeDe(n.Objecte) == inf) alliberats << n.Objecte;
                        alliberats << inf;
                        allibera(inf);
                    }
                    r.InformeActual = proper;
                    r.EsborratBandaOInforme = true;
                }
            }
            continue;
        }
        if (auto* it = dynamic_cast<tLLfItem*>(x); it != nullptr && EsItemImprimible(it)) {
            // The last chance for the caller to use the pointer; afterwards it is kept only for
            // comparison.
            if (abansAlliberar) abansAlliberar(it);
            alliberats << it;
            allibera(it);
            r.EsborratItem = true;
        }
    }
    return r;
}

tLLInforme* AfegeixInformeDocument(tLLDocument& doc, const QByteArray* membretesLlistes, const QByteArray* membretesTextes) {
    // Taken before the new report is created, so the new one cannot be mistaken for the first.
    tLLInforme* primer = doc.NumInformes() > 0 ? doc.Informe(0) : nullptr;
    tLLInforme* nou = doc.Crea<tLLInforme>();
    if (primer != nullptr) {
        // Letterheads are copied from the first report, which keeps later ones alike. The stored
        // letterheads passed in serve only for a document without reports.
        for (int b = 0; b < primer->Bandas->Count(); ++b)
            if (primer->Bandas->fGetBanda(b)->TipoBanda == tLLTB_MembretePagina) CopiaBandaMembrete(*primer->Bandas->fGetBanda(b), *nou);
    } else {
        AplicaMembretesDocument(doc, membretesLlistes, membretesTextes);
    }
    // The margins are fixed values in centimetres and are not inherited from the first report.
    nou->Papel.MargenIzquierdoCm = 0.7;
    nou->Papel.MargenDerechoCm = 0.7;
    nou->Papel.MargenSuperiorCm = 1.0;
    nou->Papel.MargenInferiorCm = 1.5;
    return nou;
}

tLLComponent* AfegeixBandaInforme(tLLInforme& inf, tLLTipoBanda tipus) {
    // Letterheads are not created here: printing is switched on and the first existing band is
    // returned. The result is null if printing was already on or if the report has no such band.
    if (tipus == tLLTB_MembretePagina) {
        if (inf.ImprimirMembretes) return nullptr;
        inf.ImprimirMembretes = true;
        for (int b = 0; b < inf.Bandas->Count(); ++b)
            if (inf.Bandas->fGetBanda(b)->TipoBanda == tLLTB_MembretePagina) return inf.Bandas->fGetBanda(b);
        return nullptr;
    }
    // Read before adding, because AfegeixBanda can create the first group along with a group band.
    // Going from 0 groups to 1, the new group is returned instead of the band.
    const bool senseGrups = inf.Grupos->Count() == 0;
    tLLBanda* b = inf.AfegeixBanda(tipus);
    if ((tipus == tLLTB_CabeceraGrupo || tipus == tLLTB_PieGrupo) && senseGrups && inf.Grupos->Count() > 0)
        return inf.Grupos->fGetGrupo(0);
    return b;
}

// Each list letterhead gets a report of its own, which is why EsborraObjectes frees the report
// with the band. Relies on a new report already having a band at position 0, whose type is then
// replaced.
tLLBanda* AfegeixMembreteLlistes(tLLDocument& doc) {
    tLLInforme* inf = doc.Crea<tLLInforme>();
    tLLBanda* b = inf->Bandas->fGetBanda(0);
    b->TipoBanda = tLLTB_CabeceraPagina;
    return b;
}
