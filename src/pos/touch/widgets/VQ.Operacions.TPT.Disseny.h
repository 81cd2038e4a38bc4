#pragma once
#include "VQ.Operacions.TPT.Abstracte.h"
#include "VQ.Operacions.TPT.Disseny.Dialegs.h"

#include <QPointer>
#include <functional>

class TVQTPT0;

// A transparent layer over one panel of the designer: it takes the mouse in place of the panel's
// buttons and lists.
class tTPTCapaDisseny : public QWidget {
    Q_OBJECT
public:
    tTPTCapaDisseny(TVQTPT0* parFinestra, QWidget* parPanell);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TVQTPT0* fFinestra;
};

// One of the eight resize handles round the picked panel.
class tTPTNode : public QWidget {
    Q_OBJECT
public:
    tTPTNode(TVQTPT0* parFinestra, int parIndex);
    int Index;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TVQTPT0* fFinestra;
};

// The touch layout designer: the touch window in a design mode, whose eight panels are moved
// with the mouse, resized through handles and edited in the property dialog. Esc asks whether
// to store the layout for the user being designed.
class TVQTPT0 : public TVQTPTA {
    Q_OBJECT
public:
    TVQTPT0(QWidget* aOwner, const tZ72Opcions& parOpcions);

    // Opens the designer modally for the user (empty: the logged-in user) and the design mode.
    static void MostraConfiguracioTPT(const QString& parUsuari, tModus parModus);
    // Messages of the designer (tests answer them here).
    static inline std::function<int(const QString& parText, int parTipus, int parBotons)> OnMissatge;
    // The property dialog (tests drive it here before it is shown; answer true for OK).
    static inline std::function<bool(TVQTPT0Dialegs& parDialeg)> OnDialegPropietats;
    // Called with the window once it is shown by MostraConfiguracioTPT (journeys).
    static inline std::function<void(TVQTPT0&)> OnMostrat;

    static constexpr int kMidaNode = 8;
    static constexpr int kMidaMinima = 30;
    static constexpr int kAmpladaDissenyVertical = 536;

    bool inReposition = false;
    bool inFetDobleClick = false;
    bool fNodePositioning = false;
    QPoint oldPos;
    QList<tTPTNode*> fNodes;
    QPointer<QWidget> fCurrentNodeControl;
    QWidget *PanellEsquerre = nullptr, *PanellDret = nullptr;
    // The layer over each panel, in the panels' fixed order.
    QList<tTPTCapaDisseny*> Capes;

    void CreaBotonsExtra(const QString& parLletres) override;
    // The property dialog for the panel under the layer; answers whether it was confirmed.
    bool CridadesPropietats(QWidget* parPanell);
    // Esc: asks and stores; false when the designer stays open.
    bool Surt();
    // Where handle k stands round the panel, in the window's coordinates.
    QPoint PosicioNode(int k, QWidget* parPanell) const;
    void ColocaNodes();

    // Mouse handling of the layers and the handles (global cursor positions).
    void PremPanell(QWidget* parPanell, Qt::MouseButton parBoto, const QPoint& parGlobal);
    void MouPanell(const QPoint& parGlobal);
    void DeixaPanell();
    void PremNode(const QPoint& parGlobal);
    void MouNode(tTPTNode* parNode, const QPoint& parGlobal);
    void DeixaNode();
    // Panels with properties offered in the dialog.
    static ttptTipoPropiedades PropietatsPanell(int parPanell);

protected:
    void FormCreate() override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int Missatge(const QString& parText, int parTipus, int parBotons);
};
