#pragma once
#include "Z72.Util.System.h"

#include <QAbstractItemDelegate>
#include <QPixmap>
#include <QStringList>
#include <QTreeWidget>

class QAction;
class QMenu;
class tZ72fComponentUSB;

// Creates one level of folder (its parent must exist) shared with the owner's group, then
// opens it with DonaPermisosCarpeta. Failures are ignored.
void CreaCarpetaAmbPermisos(const QString& carpeta);

// Gives the owner and the owner's group full access to a folder (read and write to a file),
// and takes write access away from everybody else, whatever the umask. Links are left alone;
// failures are ignored.
void DonaPermisosCarpeta(const QString& carpeta);

// Whether a name typed for a new folder can be one: not empty, not "." or "..", no "/" and no
// control characters.
bool NomCarpetaValid(const QString& nom);

// Tree of the machine's folders for picking one: the desktop, the computer with its drives,
// the user's cloud folders and optionally e-mail. Folders are read one level at a time when a
// node opens; a starting path opens reading only the folders on the way. Tree paths read
// "DeskTop\Drives\" followed by a file path ("/home/ana/copias/").
class tZ72TreeCarpetes : public QTreeWidget {
    Q_OBJECT
public:
    explicit tZ72TreeCarpetes(QWidget* AOwner = nullptr);
    ~tZ72TreeCarpetes() override;

    // The node keys; each node's data holds its index here. A key starting with "*" marks a
    // node read only partly (the one subfolder on the way to a starting path).
    QStringList FStringList;
    QString ExpandirCarpeta = QStringLiteral("*.*");
    bool CarregaInicial = false;
    QString SubdirInicialActual;
    QString FDirectory;
    bool FentAlfaSort = false;
    QTreeWidgetItem* NodeARetocar = nullptr;
    QString DropBoxPath;
    QString GoogleDrivePath;
    QString SkyDrivePath;
    QPixmap DibuixDropBox;
    QPixmap DibuixGoogleDrive;
    QPixmap DibuixSkyDrive;
    QPixmap DibuixCorreoElectronico;
    tZ72fComponentUSB* USBNotify = nullptr;

    bool MostraCorreuElectronic() const { return FMostraCorreuElectronic; }
    void SetMostraCorreuElectronic(bool valor) { FMostraCorreuElectronic = valor; }
    bool MostrarPopUpMenuCarpeta() const { return FMostrarPopUpMenuCarpeta; }
    void SetMostrarPopUpMenuCarpeta(bool valor) { FMostrarPopUpMenuCarpeta = valor; }
    TColor ColorMarc() const { return FColorMarc; }
    void SetColorMarc(TColor valor);
    TColor ColorMarcClar() const { return FColorMarcClar; }
    void SetColorMarcClar(TColor valor);
    QMenu* PopUpMenuCarpeta() const { return FPopUpMenuCarpeta; }
    QAction* MenuItemNuevaCarpeta() const { return FMenuItemNuevaCarpeta; }

    // The mount table the drives come from, also the one watched.
    QString FitxerMuntatges() const;
    void SetFitxerMuntatges(const QString& fitxer);

    // The node's tree path, or its file path when parEsPathMsDos (the desktop and computer
    // nodes give the user's desktop folder); empty for no node.
    QString TreeNodeAPath(QTreeWidgetItem* parTreeNode, bool parEsPathMsDos) const;
    QString SelectedSubdir() const;
    // True when the selection is the desktop, the computer or the e-mail node (or nothing).
    bool SelectedSubdirEsEscritorioOEquipo() const;
    // True when the selection is the e-mail node.
    bool SelectedEsCorreuElectronic() const;
    // Opens a starting path in tree form ("DESKTOP\DRIVES\" and a file path) and selects it,
    // or the deepest folder of it that exists.
    void FixaSubdirInicial(const QString& parWinPath);

    // Clears the tree and builds the desktop, computer, drive, cloud and e-mail nodes.
    void CreaArrels();
    // The step before a node opens: false when its drive is not ready (or a sort is running);
    // otherwise reads the node's folder when it has no children yet or is being completed.
    bool PotExpandir(QTreeWidgetItem* node);
    // Reads the rest of a partly read node, unmarks it and keeps it open.
    void CompletaNode(QTreeWidgetItem* node);
    // The new-folder command: a new node to name under the selected one.
    void NovaCarpeta();

    // The node's key, with its marker.
    QString ClauNode(const QTreeWidgetItem* node) const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QTreeWidgetItem* afegeixNode(QTreeWidgetItem* pare, const QString& caption, const QString& clau, int tipus,
                                 const QIcon& icona);
    void posaClau(QTreeWidgetItem* node, const QString& clau);
    bool pendent(const QTreeWidgetItem* node) const;
    void treuMarca(QTreeWidgetItem* node);
    int tipusNode(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* nodeUnitat(QTreeWidgetItem* node) const;
    QTreeWidgetItem* nodeEquip() const;
    void llegeixCarpeta(QTreeWidgetItem* node, const QString& carpeta);
    void seleccionaNode(QTreeWidgetItem* node);
    void expandit(QTreeWidgetItem* node);
    void plegat(QTreeWidgetItem* node);
    void volumCanviat();
    void acabaNovaCarpeta(const QString& nom, bool acceptat);
    QList<QTreeWidgetItem*> totsElsNodes() const;

    bool FMostraCorreuElectronic = false;
    bool FMostrarPopUpMenuCarpeta = false;
    QMenu* FPopUpMenuCarpeta = nullptr;
    QAction* FMenuItemNuevaCarpeta = nullptr;
    TColor FColorMarc;
    TColor FColorMarcClar;
    bool fIgnoraExpansions = false;
    bool fMostratAbans = false;
    bool fDestruint = false;
    QTreeWidgetItem* fNouNode = nullptr;
    bool fEdicioAcceptada = false;
    QString fNomEditat;
};
