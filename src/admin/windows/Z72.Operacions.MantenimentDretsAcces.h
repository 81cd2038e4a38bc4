#pragma once
#include "Z72.Finestres.TractamentEspecial.h"
#include "Z72.FinestresDef.Tractament.h"

#include "Z72.Defs.DretsAcces.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class QRect;
class QTreeWidgetItem;
class tZ72GridAbstracte;
class tZ72Label;
class tZ72StringGrid;
class tZ72TreeView2Fonts;
class tZ72dretsaccesmff_b;

// Operation code of the access-group editor in the main menu.
inline constexpr int CodiOperacioDretsAcces = 1012;

// The main menu, top items first, in the rights' description of it (tZ72ElementMenuDrets of the
// rights model: caption with its "&", operation code as Tag, sub-items): the shell gives only
// the items it shows. It installs the hook once the real menu exists; while it is empty the
// editor builds its tree from the rights tree's own declarations and relations.
extern std::function<QList<tZ72ElementMenuDrets>()> OnDonaMenuPrincipalDrets;

// The question dialog of a new access group: its name ("NombreNivel"), starting from the
// option of that name.
class tZ72DialegDretsAccesNou : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit tZ72DialegDretsAccesNou(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void fPreparaBotons(tModificacionsAFerAControls& parModificacionsAFerABotons) override;
};

// The editor of access groups: the groups on the left, the tree of every operation on the
// right with the shown group's level of each as an icon. Changes of several groups stay in
// memory and are written together on confirmation or when closing.
class TZ72DretsAccesMFf : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72DretsAccesMFf(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72DretsAccesMFf() override;

    // Image indexes of the tree: the level (AcNingun to AcTotal) or a node without a choice.
    static constexpr int ImatgeFixa = 4;
    // Item data roles of the tree: operation code ("state index") and image index. The
    // predefined mark is Qt::UserRole (drawn in the tree's second font).
    static constexpr int RolCodi = 0x0101;   // Qt::UserRole + 1
    static constexpr int RolImatge = 0x0102; // Qt::UserRole + 2

    tZ72Label* LNivells = nullptr;
    tZ72Label* LOperacions = nullptr;
    tZ72StringGrid* Nivells = nullptr;
    tZ72TreeView2Fonts* Operacions = nullptr;
    // The five state icons (levels 0 to 3 and the fixed node).
    QList<QIcon> ImatgesOperacions;

    tZ72dretsaccesmff_b* BackEnd = nullptr;
    // The working tree: the group on screen.
    tZ72DretsAcces* DretsAcces = nullptr;
    // Modified groups waiting to be written, one tree per group (owned by the window).
    QList<tZ72DretsAcces*> LlistaDretsAccesModificats;
    // The working tree holds changes not yet stashed.
    bool NivellModificat = false;
    // The node selected before the last selection change.
    QTreeWidgetItem* UltimTreeNodeEnfocat = nullptr;
    // The answer of the new-group dialog shown next time.
    tZ72Opcions OpcionsNivellNou;

    void CarregaNivells();
    void PosaEstructuraOperacions();
    void CarregaOperacions(const QString& parNomGrup);
    void MarcaNodePredefinit(QTreeWidgetItem* parNode);
    void CanviaAccesATreeNode();
    void CanviaPredefinitATreeNode();
    void PosaDretsAccesAModificats(int parRow);
    // Writes every pending group; false (after telling the user) when one could not be written.
    bool GravaOperacions();
    void ActualitzaBotonsDrets();

    void BotoINTClick();
    void BotoINIClick();
    void BotoFINClick();
    void Boto2LinAClick();
    void Boto2LinBClick();
    void Boto2LinCClick();
    void BotoSUPClick();
    // A mouse press on the tree (after the tree moved its selection).
    void OperacionsMouseDown(Qt::MouseButton Button, const QPoint& parPos);

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, const QPoint& MousePos, bool& Handled) override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    // The window sets its buttons itself.
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;

    // The level a code's node shows (image index) in the tree; -1 when the code has no node.
    int ImatgeCodi(qint32 parCodi) const;
    QTreeWidgetItem* NodeCodi(qint32 parCodi) const;
    // The rectangles of a node's icon and text in the tree's viewport.
    void RectanglesNode(QTreeWidgetItem* parNode, QRect& parIcona, QRect& parTexte) const;
    // The row of the group on screen.
    int FilaMostrada() const { return fFilaMostrada; }

public slots:
    // Closing asks about unsaved groups first (Yes saves, No drops them, Cancel stays open).
    void done(int r) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void NivellsCellSelect(tZ72GridAbstracte* Sender, int parColAnterior, int parRowAnterior);
    void OperacionsChanging(QTreeWidgetItem* parActual, QTreeWidgetItem* parAnterior);
    void OperacionsExpanding(QTreeWidgetItem* parNode);
    bool EmpassaLletra(int parTecla) const;
    void PosaImatge(QTreeWidgetItem* parNode, int parImatge);
    void AfegeixFillsDrets(QTreeWidgetItem* parNode, qint32 parCodi, int parProfunditat);
    tZ72DretsAcces* BuscaModificat(const QString& parNom) const;
    bool FormCloseQuery();
    // CarregaNivells, telling the user of a read error; false then.
    bool CarregaNivellsAmbAvis();
    // Shows the group of a row (and remembers it as the row on screen).
    void MostraFila(int parRow);
    // Moves the group list to a row and shows its group.
    void PosaFila(int parRow);

    bool fTancant = false;
    int fFilaMostrada = -1;
    int fMargeDretNivells = 0;
    int fMargeBaix = 0;
    int fMargeDretOperacions = 0;
};

// The five icons of the tree, drawn by the program: none, read, create only, full, fixed.
QList<QIcon> IconesNivellsAcces();
// The caption of an operation in the tree: its language text with "&" removed, "#" as a blank
// and only the part after the first "$"; the code itself when it has no text.
QString CaptionOperacioDrets(qint32 parCodi);

// Opens the access-group editor modally (operation 1012).
void MostraMantenimentDretsAcces();
