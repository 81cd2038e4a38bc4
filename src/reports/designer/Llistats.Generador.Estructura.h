#pragma once
// The structure of a report document as the designer's tree shows it, the node titles, and the
// rules for adding and deleting parts, bands, groups and items.
#include "Llistats.Generador.h"
#include "Llistats.Motor.Definicions.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class tLLBanda;
class tLLGrupo;

// One node of the structure tree, in tree order; Pare is the parent's position (-1 for the root).
struct tLLNodeEstructura {
    tLLComponent* Objecte = nullptr;
    int Pare = -1;
    int Nivell = 0;
};

// The nodes of a document for the designer's mode.
std::vector<tLLNodeEstructura> ConstrueixNodes(tLLDocument& parDocument, tLLEditantMembrete parMode);
// The title of a node's object.
QString TitolNode(const tLLComponent* parObjecte, tLLEditantMembrete parMode,
                  const std::function<QString(int)>& parText = [](int n) { return LlegeixTextGenerador(n); });
// Whether a node's object is drawn red (an expression that failed to compile); never while editing
// letterheads.
bool NodeVermell(const tLLComponent* parObjecte, tLLEditantMembrete parMode);
// The report of a node (walking up the nodes; while editing letterheads a band yields its report).
tLLInforme* InformeDeNode(const std::vector<tLLNodeEstructura>& parNodes, int parNode, tLLEditantMembrete parMode);

// What a deletion did.
struct tLLResultatEsborrat {
    bool Esborrat = false;
    bool EsborratItem = false;    // the report's expressions are to be checked again
    bool EsborratBandaOInforme = false;  // the current report is to be shown again
    tLLInforme* InformeActual = nullptr;
    QList<int> Missatges;         // language texts to show (4162, 4163)
    QList<tLLfItem*> ItemsEsborrats;  // freed: their sprites go before anything else touches them
};

// Deletes the objects of the selected nodes (tree order; parFocus the focused node) by the
// structure rules: the last part stays, groups in use stay (4162, 4163), the background stays,
// the letterhead band stops printing instead. parAbansAlliberarItem is called for every item just
// before it is freed.
tLLResultatEsborrat EsborraObjectes(tLLDocument& parDocument, const std::vector<tLLNodeEstructura>& parNodes,
                                   const QList<int>& parSeleccionats, int parFocus, tLLEditantMembrete parMode,
                                   const std::function<void(tLLfItem*)>& parAbansAlliberarItem = {});

// Adding. Each returns the object whose node becomes the selection.
// A report: letterhead bands copied from the first report, or the letterhead masters applied when
// it is the first; margins 0.7, 0.7, 1.0, 1.5.
tLLInforme* AfegeixInformeDocument(tLLDocument& parDocument, const QByteArray* parMembretesLlistes,
                                    const QByteArray* parMembretesTextes);
// A band of that kind (letterhead: printing turned on, the first letterhead band returned); for a
// group band added to a report without groups, the group created.
tLLComponent* AfegeixBandaInforme(tLLInforme& parInforme, tLLTipoBanda parTipus);
// A letterhead of lists: a new report whose first band is a page header.
tLLBanda* AfegeixMembreteLlistes(tLLDocument& parDocument);
// Whether a report has a page-footer band already.
bool TePeuPagina(const tLLInforme& parInforme);
