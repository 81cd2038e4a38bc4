/*
 * Shows the computer's drives, cloud folders and an optional e-mail entry as a tree of folders,
 * read from disk only as nodes are opened. Each node holds an index into FStringList, where its
 * key (one path step) lies; a leading "*" marks a node of which only part has been read.
 * ExpandirCarpeta says what the next reading takes: "*.*" for all folders, or one folder name.
 * FixaSubdirInicial rebuilds the tree along a given path, and drive changes and new folders go
 * through it too, so item pointers do not outlive such a call.
 */
#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.CdRw.h"
#include "Z72.Controls.ComboDiscs.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Paths.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QWheelEvent>

#include <sys/stat.h>

namespace {

enum TipusNode { NodeEscriptori, NodeEquip, NodeUnitat, NodeNuvol, NodeCorreu, NodeCarpeta };

// RolClau holds an int index into FStringList, not the key text. RolTipusUnitat is set on drive
// nodes only.
constexpr int RolClau = Qt::UserRole;
constexpr int RolTipus = Qt::UserRole + 1;
constexpr int RolTipusUnitat = Qt::UserRole + 2;

// Compared as a whole string with ExpandirCarpeta to mean "read every folder"; it is not used as a
// file pattern.
const QString kTotes = QStringLiteral("*.*");

// Drops one leading "*" at most: "*music" gives "music", "music" stays as it is. Keys must pass
// through here before they are compared or put in a path.
QString senseMarca(const QString& clau)
{
    return clau.startsWith(QLatin1Char('*')) ? clau.mid(1) : clau;
}

// A path step without its trailing separator ("/" itself stays).
QString pasNet(QString pas)
{
    while (pas.size() > 1 && (pas.endsWith(QLatin1Char('/')) || pas.endsWith(QLatin1Char('\\'))))
        pas.chop(1);
    return pas;
}

// Falls back on the home folder when the system reports no desktop, so that callers get a folder
// to work with.
QString carpetaEscriptori()
{
    QString c = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (c.isEmpty())
        c = QDir::homePath();
    return c;
}

// Stops at the first subfolder found instead of listing them all. The filter is the one
// llegeixCarpeta uses, so hidden folders do not earn an arrow that would open onto nothing.
bool teSubcarpeta(const QString& carpeta)
{
    QDirIterator it(carpeta, QDir::Dirs | QDir::NoDotAndDotDot);
    return it.hasNext();
}

// Folder names are compared as the user reads them: without regard to case first.
bool abans(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// Puts the program's own tree path in order: the two fixed steps spelled as the tree spells
// them, a Windows-style folder mapped to a local one, and the closing separator.
QString normalitzaCami(const QString& cami)
{
    QString p = cami.trimmed();
    static const QString desktop = QStringLiteral("DESKTOP");
    static const QString drives = QStringLiteral("DRIVES");
    if (p.compare(desktop, Qt::CaseInsensitive) == 0)
        return QStringLiteral("DeskTop\\");
    if (!p.startsWith(desktop + QLatin1Char('\\'), Qt::CaseInsensitive))
        return p;
    QString resta = p.mid(desktop.size() + 1);
    QString r = QStringLiteral("DeskTop\\");
    if (resta.compare(drives, Qt::CaseInsensitive) == 0)
        return r + QStringLiteral("Drives\\");
    // A desktop path that does not go through the drives only gets its closing backslash, and only
    // when there is text that lacks one.
    if (!resta.startsWith(drives + QLatin1Char('\\'), Qt::CaseInsensitive))
        return r + resta + (resta.isEmpty() || resta.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\"));
    r += QStringLiteral("Drives\\");
    resta = resta.mid(drives.size() + 1);
    static const QRegularExpression unitatWindows(QStringLiteral("^[A-Za-z]:\\\\"));
    // Mapped before the test for "/", so that the local path it yields is cleaned and closed like
    // one given directly.
    if (unitatWindows.match(resta).hasMatch())
        resta = LocalPath(resta);
    if (resta.startsWith(QLatin1Char('/'))) {
        // cleanPath removes a trailing slash, except for "/" itself, so the separator has to be
        // added after it.
        resta = QDir::cleanPath(resta);
        if (!resta.endsWith(QLatin1Char('/')))
            resta += QLatin1Char('/');
    } else if (!resta.isEmpty() && !resta.endsWith(QLatin1Char('\\'))) {
        resta += QLatin1Char('\\');
    }
    return r + resta;
}

// Shows the hourglass pointer while the object lives.
class RellotgeSorra {
public:
    // Qt keeps override cursors on a stack, so these objects may nest, as when FixaSubdirInicial
    // calls CreaArrels; each one takes back just its own.
    RellotgeSorra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RellotgeSorra() { QApplication::restoreOverrideCursor(); }
};

// Frames the rectangle (left, top, right, bottom; right and bottom excluded) in one colour.
void emmarca(QPainter& p, int l, int t, int r, int b, const QColor& c)
{
    if (r <= l || b <= t)
        return;
    p.fillRect(QRect(l, t, r - l, 1), c);
    // Right and bottom are excluded, so the last row drawn is b - 1 and the last column r - 1. An
    // empty rectangle has been turned away above.
    p.fillRect(QRect(l, b - 1, r - l, 1), c);
    p.fillRect(QRect(l, t, 1, b - t), c);
    p.fillRect(QRect(r - 1, t, 1, b - t), c);
}

}  // namespace

void CreaCarpetaAmbPermisos(const QString& carpeta)
{
    // exists() follows links and is false for a link whose target is gone, hence the separate
    // isSymLink test. Failure is not reported, and missing parents are not created: a caller that
    // needs the result must look for the folder afterwards.
    if (carpeta.isEmpty() || QFileInfo::exists(carpeta) || QFileInfo(carpeta).isSymLink())
        return;
    // Created closed; DonaPermisosCarpeta then sets the final bits with chmod, which the umask
    // does not touch.
    if (::mkdir(QFile::encodeName(carpeta).constData(), 0700) != 0)
        return;
    DonaPermisosCarpeta(carpeta);
}

// Adds full access for owner and group on folders, read and write on files, and takes write away
// from others: a folder with 0755 ends as 0775, one with 0777 also as 0775, a file with 0644 as
// 0664. lstat looks at the entry itself, so links are left untouched.
void DonaPermisosCarpeta(const QString& carpeta)
{
    const QByteArray nom = QFile::encodeName(carpeta);
    struct stat st {};
    if (carpeta.isEmpty() || ::lstat(nom.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return;
    // The mask keeps the set-id and sticky bits along with the nine permission bits, so chmod does
    // not clear them.
    mode_t mode = st.st_mode & 07777;
    if (S_ISDIR(st.st_mode))
        mode |= S_IRWXU | S_IRWXG;
    else
        mode |= S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;
    mode &= ~mode_t(S_IWOTH);
    ::chmod(nom.constData(), mode);
}

// Judges the trimmed name, so a caller must also use the trimmed one, as acabaNovaCarpeta does. It
// also decides in llegeixCarpeta whether ExpandirCarpeta may be looked up as a single folder.
bool NomCarpetaValid(const QString& nom)
{
    const QString n = nom.trimmed();
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..") || n.contains(QLatin1Char('/')))
        return false;
    for (QChar c : n) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    // The limit is in bytes of the encoded name, not in characters: in UTF-8, 200 accented letters
    // take 400 bytes and are refused.
    return QFile::encodeName(n).size() <= 255;
}

// ---------------------------------------------------------------------------------------------

tZ72TreeCarpetes::tZ72TreeCarpetes(QWidget* AOwner)
    : QTreeWidget(AOwner), FColorMarc(0x004080u), FColorMarcClar(DonaColorClar(0x004080u))
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);  // no lines at the root
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(2);
    // The selection stays as visible when the focus goes elsewhere.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    // Only a supervisor gets the new-folder menu. ExisteixGLOB is asked first so that GLOB() is
    // not called without it, and any exception counts as no permission.
    try {
        FMostrarPopUpMenuCarpeta = ExisteixGLOB() && GLOB().EsSupervisor();
    } catch (...) {
        FMostrarPopUpMenuCarpeta = false;
    }
    FPopUpMenuCarpeta = new QMenu(this);
    FMenuItemNuevaCarpeta = FPopUpMenuCarpeta->addAction(Idioma().LlegeixText(1220));
    FMenuItemNuevaCarpeta->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    // Hidden until contextMenuEvent decides from the selected node. The keys Ctrl+Insert are
    // handled in keyPressEvent.
    FMenuItemNuevaCarpeta->setVisible(false);
    connect(FMenuItemNuevaCarpeta, &QAction::triggered, this, &tZ72TreeCarpetes::NovaCarpeta);

    USBNotify = new tZ72fComponentUSB(this);
    // Arrival and removal get the same treatment: the tree is rebuilt from the drives present at
    // that moment.
    USBNotify->OnUSBArrival = [this](QObject*) { volumCanviat(); };
    USBNotify->OnUSBRemove = [this](QObject*) { volumCanviat(); };

    connect(this, &QTreeWidget::itemExpanded, this, &tZ72TreeCarpetes::expandit);
    connect(this, &QTreeWidget::itemCollapsed, this, &tZ72TreeCarpetes::plegat);
}

tZ72TreeCarpetes::~tZ72TreeCarpetes()
{
    // Checked by volumCanviat, so that a drive notice during destruction does not rebuild the
    // tree.
    fDestruint = true;
}

void tZ72TreeCarpetes::SetColorMarc(TColor valor)
{
    FColorMarc = valor;
    update();
}

void tZ72TreeCarpetes::SetColorMarcClar(TColor valor)
{
    FColorMarcClar = valor;
    update();
}

QString tZ72TreeCarpetes::FitxerMuntatges() const
{
    return USBNotify->FitxerMuntatges();
}

void tZ72TreeCarpetes::SetFitxerMuntatges(const QString& fitxer)
{
    USBNotify->SetFitxerMuntatges(fitxer);
}

// ---- Keys and node kinds ----

QString tZ72TreeCarpetes::ClauNode(const QTreeWidgetItem* node) const
{
    if (!node)
        return QString();
    const int i = node->data(0, RolClau).toInt();
    return i >= 0 && i < FStringList.size() ? FStringList.at(i) : QString();
}

// Changes the text in the list and leaves the index alone. Entries are not removed one by one,
// since that would shift the index of every later node; only CreaArrels empties the list.
void tZ72TreeCarpetes::posaClau(QTreeWidgetItem* node, const QString& clau)
{
    const int i = node->data(0, RolClau).toInt();
    if (i >= 0 && i < FStringList.size())
        FStringList[i] = clau;
}

// True while the node shows at most the part of its folders that a starting path needed.
// PotExpandir then reads the rest, and plegat completes the node instead of letting it close.
bool tZ72TreeCarpetes::pendent(const QTreeWidgetItem* node) const
{
    return ClauNode(node).startsWith(QLatin1Char('*'));
}

void tZ72TreeCarpetes::treuMarca(QTreeWidgetItem* node)
{
    if (pendent(node))
        posaClau(node, senseMarca(ClauNode(node)));
}

// Gives -1 for a null node, which matches no node kind, so callers can pass currentItem()
// unchecked.
int tZ72TreeCarpetes::tipusNode(const QTreeWidgetItem* node) const
{
    return node ? node->data(0, RolTipus).toInt() : -1;
}

// Climbs from the node itself, so a drive is its own answer. A cloud folder or the e-mail entry
// counts as a drive here; the desktop and the computer give null.
QTreeWidgetItem* tZ72TreeCarpetes::nodeUnitat(QTreeWidgetItem* node) const
{
    for (QTreeWidgetItem* n = node; n; n = n->parent()) {
        const int t = tipusNode(n);
        if (t == NodeUnitat || t == NodeNuvol || t == NodeCorreu)
            return n;
    }
    return nullptr;
}

// Relies on CreaArrels adding the computer as the first child of the single root.
QTreeWidgetItem* tZ72TreeCarpetes::nodeEquip() const
{
    QTreeWidgetItem* arrel = topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
    return arrel && arrel->childCount() > 0 && tipusNode(arrel->child(0)) == NodeEquip ? arrel->child(0) : nullptr;
}

QTreeWidgetItem* tZ72TreeCarpetes::afegeixNode(QTreeWidgetItem* pare, const QString& caption, const QString& clau,
                                               int tipus, const QIcon& icona)
{
    auto* node = new QTreeWidgetItem;
    node->setText(0, caption);
    node->setIcon(0, icona);
    // Taken before the key is appended: the present size is the index the key is about to get.
    node->setData(0, RolClau, int(FStringList.size()));
    node->setData(0, RolTipus, tipus);
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    FStringList << clau;
    if (pare)
        pare->addChild(node);
    else
        addTopLevelItem(node);
    return node;
}

// ---- Paths ----

QString tZ72TreeCarpetes::TreeNodeAPath(QTreeWidgetItem* parTreeNode, bool parEsPathMsDos) const
{
    if (!parTreeNode)
        return QString();
    QList<QTreeWidgetItem*> cadena;
    for (QTreeWidgetItem* n = parTreeNode; n; n = n->parent())
        cadena.prepend(n);
    QString arbre;
    qsizetype i = 0;
    for (; i < cadena.size(); ++i) {
        const int t = tipusNode(cadena.at(i));
        if (t != NodeEscriptori && t != NodeEquip)
            break;
        // Only the desktop and computer steps go here, closed by a backslash; the first node of
        // another kind begins the part on disk.
        arbre += pasNet(senseMarca(ClauNode(cadena.at(i)))) + QLatin1Char('\\');
    }
    QString fitxer;
    if (i < cadena.size()) {
        // The e-mail entry is not a folder, so its steps keep the tree's backslash and the result
        // does not begin with "/", which other methods test for.
        if (tipusNode(cadena.at(i)) == NodeCorreu) {
            for (; i < cadena.size(); ++i)
                fitxer += pasNet(senseMarca(ClauNode(cadena.at(i)))) + QLatin1Char('\\');
        } else {
            fitxer = pasNet(senseMarca(ClauNode(cadena.at(i))));
            for (++i; i < cadena.size(); ++i) {
                // A drive whose root is "/" already ends in a slash; adding another would give
                // "//a".
                if (!fitxer.endsWith(QLatin1Char('/')))
                    fitxer += QLatin1Char('/');
                fitxer += senseMarca(ClauNode(cadena.at(i)));
            }
            if (!fitxer.endsWith(QLatin1Char('/')))
                fitxer += QLatin1Char('/');
        }
    }
    if (!parEsPathMsDos)
        return arbre + fitxer;
    // Neither the desktop nor the computer node has a disk part of its own, so both stand for the
    // desktop folder.
    if (fitxer.isEmpty())
        return carpetaEscriptori() + QLatin1Char('/');
    return fitxer;
}

QString tZ72TreeCarpetes::SelectedSubdir() const
{
    return TreeNodeAPath(currentItem(), true);
}

// Also true when nothing is selected (kind -1) and for the e-mail entry, that is, whenever the
// selection is not a folder on a drive or in a cloud.
bool tZ72TreeCarpetes::SelectedSubdirEsEscritorioOEquipo() const
{
    const int t = tipusNode(currentItem());
    return t < 0 || t == NodeEscriptori || t == NodeEquip || t == NodeCorreu;
}

bool tZ72TreeCarpetes::SelectedEsCorreuElectronic() const
{
    return tipusNode(currentItem()) == NodeCorreu;
}

// ---- Building and reading ----

void tZ72TreeCarpetes::CreaArrels()
{
    RellotgeSorra rellotge;
    const bool abansIgnora = fIgnoraExpansions;
    fIgnoraExpansions = true;
    clear();
    // Goes together with clear(): the indices of the new nodes start again from 0. The node being
    // named is gone as well, so fNouNode is reset and a queued acabaNovaCarpeta finds nothing to
    // do.
    FStringList.clear();
    fNouNode = nullptr;

    const QString escriptori = QFileInfo(carpetaEscriptori()).fileName();
    QTreeWidgetItem* arrel =
        afegeixNode(nullptr, escriptori.isEmpty() ? QStringLiteral("DeskTop") : escriptori, QStringLiteral("DeskTop"),
                    NodeEscriptori, DonaIconaSistema(IconaEscriptori));
    const QString ordinador = DonaNomOrdinador();
    QTreeWidgetItem* equip = afegeixNode(arrel, ordinador.isEmpty() ? QStringLiteral("Drives") : ordinador,
                                         QStringLiteral("Drives"), NodeEquip, DonaIconaSistema(IconaEquip));

    const QString marca = ExpandirCarpeta == kTotes ? QString() : QStringLiteral("*");
    for (const tZ72Unitat& u : DonaUnitatsEquip(FitxerMuntatges(), DonaLletraUnitatGravadora())) {
        QTreeWidgetItem* n = afegeixNode(equip, u.Nom, marca + u.Arrel, NodeUnitat, DonaIconaSistema(u.Icona));
        n->setData(0, RolTipusUnitat, int(u.Tipus));
        // The arrow appears without touching the drive; PotExpandir takes it away if the drive
        // turns out not to answer.
        n->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }

    if (DonaCarpetesNuvol(DropBoxPath, GoogleDrivePath, SkyDrivePath)) {
        // The entries hold references to the members, so the picture loaded in the loop stays in
        // the tree's own field.
        const struct {
            const QString& carpeta;
            QPixmap& dibuix;
            const char* recurs;
            const char* caption;
        } nuvols[] = {{DropBoxPath, DibuixDropBox, "DROPBOX", "DropBox"},
                      {GoogleDrivePath, DibuixGoogleDrive, "GDRIVE", "GoogleDrive"},
                      {SkyDrivePath, DibuixSkyDrive, "SKYDRIVE", "SkyDrive"}};
        for (const auto& n : nuvols) {
            if (n.carpeta.trimmed().isEmpty())
                continue;
            n.dibuix = DibuixRecursDiscs(QLatin1String(n.recurs));
            afegeixNode(equip, QLatin1String(n.caption), QDir::cleanPath(n.carpeta.trimmed()), NodeNuvol,
                        QIcon(n.dibuix));
        }
    }
    if (FMostraCorreuElectronic) {
        DibuixCorreoElectronico = DibuixRecursDiscs(QStringLiteral("CORREU"));
        const QString text = Idioma().LlegeixText(199);
        afegeixNode(equip, text, text, NodeCorreu, QIcon(DibuixCorreoElectronico));
    }
    fIgnoraExpansions = abansIgnora;
}

// Besides answering whether the node may open, it reads the node's folders when needed. False
// means a null node, a drive that does not answer, or a reading already under way. The desktop and
// the computer give true without reading, as CreaArrels has filled them.
bool tZ72TreeCarpetes::PotExpandir(QTreeWidgetItem* node)
{
    if (!node)
        return false;
    const int t = tipusNode(node);
    const QString F = TreeNodeAPath(node, true);
    if (t != NodeEscriptori && t != NodeEquip) {
        // The drive must answer: a writer without a disc, a share that went away or the e-mail
        // entry have nothing to read.
        QTreeWidgetItem* unitat = nodeUnitat(node);
        const QString arrel = unitat ? pasNet(senseMarca(ClauNode(unitat))) : QString();
        const QFileInfo fi(arrel);
        // A folder must be readable to be listed and executable to be entered. The e-mail key does
        // not start with "/", so that entry ends here and loses its arrow.
        if (!arrel.startsWith(QLatin1Char('/')) || !fi.isDir() || !fi.isReadable() || !fi.isExecutable()) {
            node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
            return false;
        }
    }
    if (FentAlfaSort)
        return false;
    FDirectory = F;
    // Reads a node without children, or completes a marked one, but the latter only in "*.*" mode.
    // A node that has children and no mark is left as it is, so folders created elsewhere do not
    // show until a rebuild.
    if (!F.isEmpty() && t != NodeEscriptori && t != NodeEquip &&
        (node->childCount() == 0 || (pendent(node) && ExpandirCarpeta == kTotes)))
        llegeixCarpeta(node, F);
    return true;
}

void tZ72TreeCarpetes::llegeixCarpeta(QTreeWidgetItem* node, const QString& carpeta)
{
    // Completing a node finds the path's folder already in place; its key is noted here so that it
    // is not added twice.
    QSet<QString> presents;
    for (int i = 0; i < node->childCount(); ++i)
        presents.insert(senseMarca(ClauNode(node->child(i))));
    QTreeWidgetItem* unitat = nodeUnitat(node);
    const int tipusUnitat = unitat ? unitat->data(0, RolTipusUnitat).toInt() : -1;
    // This is the end of the starting path: the folder gets an arrow but is read only when opened.
    if (CarregaInicial && ExpandirCarpeta.isEmpty()) {
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        return;
    }
    // A removable drive is not read during the starting load, so a path leading inside it ends
    // with the drive itself selected.
    if (CarregaInicial && tipusUnitat == int(tZ72TipusUnitat::Extraible)) {
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        return;
    }
    const QDir dir(carpeta);
    QStringList noms;
    if (ExpandirCarpeta == kTotes) {
        noms = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    } else if (NomCarpetaValid(ExpandirCarpeta) && QFileInfo(dir.filePath(ExpandirCarpeta)).isDir()) {
        noms << ExpandirCarpeta;  // the name as such, never as a pattern
    }
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // Children added along a path are born marked, because they too will receive only the next
    // step.
    const QString marca = ExpandirCarpeta == kTotes ? QString() : QStringLiteral("*");
    std::sort(noms.begin(), noms.end(), abans);
    const bool xarxa = tipusUnitat == int(tZ72TipusUnitat::Xarxa);
    // While this is set PotExpandir refuses, so a signal raised by an insertion cannot start a
    // second reading in the middle of this one.
    FentAlfaSort = true;
    for (const QString& nom : noms) {
        if (presents.contains(nom))
            continue;
        auto* fill = new QTreeWidgetItem;
        fill->setText(0, nom);
        fill->setIcon(0, DonaIconaSistema(IconaCarpeta));
        fill->setData(0, RolClau, int(FStringList.size()));
        fill->setData(0, RolTipus, int(NodeCarpeta));
        FStringList << marca + nom;
        // Shares are not probed: a slow server would hold the whole tree.
        const bool teFills = xarxa || teSubcarpeta(dir.filePath(nom));
        fill->setChildIndicatorPolicy(teFills ? QTreeWidgetItem::ShowIndicator
                                              : QTreeWidgetItem::DontShowIndicatorWhenChildless);
        // Into its place among the captions already there, which keeps open nodes open.
        int pos = 0;
        while (pos < node->childCount() && !abans(nom, node->child(pos)->text(0)))
            ++pos;
        node->insertChild(pos, fill);
    }
    FentAlfaSort = false;
}

// Runs after the view has opened the node. If it may not open it is closed again, with
// fIgnoraExpansions raised so that plegat does not react.
void tZ72TreeCarpetes::expandit(QTreeWidgetItem* node)
{
    if (fIgnoraExpansions)
        return;
    if (!PotExpandir(node)) {
        fIgnoraExpansions = true;
        node->setExpanded(false);
        fIgnoraExpansions = false;
        return;
    }
    if (!CarregaInicial && pendent(node)) {
        // PotExpandir has just read the rest. With the mark gone, CompletaNode does not read a
        // node with children again.
        treuMarca(node);
        CompletaNode(node);
    }
}

// The first attempt to close a node that shows only the path brings in its other folders and
// leaves it open; the mark is gone by then, so the next attempt closes it.
void tZ72TreeCarpetes::plegat(QTreeWidgetItem* node)
{
    if (fIgnoraExpansions || !pendent(node))
        return;
    // A partly read node is completed instead of closed.
    fIgnoraExpansions = true;
    node->setExpanded(true);
    fIgnoraExpansions = false;
    CompletaNode(node);
}

void tZ72TreeCarpetes::CompletaNode(QTreeWidgetItem* node)
{
    if (!node)
        return;
    NodeARetocar = node;
    ExpandirCarpeta = kTotes;
    // Must come before treuMarca: for a node that already has children, the mark is what makes
    // PotExpandir read the rest.
    PotExpandir(node);
    treuMarca(node);
    fIgnoraExpansions = true;
    node->setExpanded(true);
    fIgnoraExpansions = false;
    NodeARetocar = nullptr;
}

// Opens the ancestors but not the node itself, so its own folders stay unread. Null clears the
// selection.
void tZ72TreeCarpetes::seleccionaNode(QTreeWidgetItem* node)
{
    for (QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        p->setExpanded(true);
    setCurrentItem(node);
    if (node)
        scrollToItem(node);
}

// ---- Opening a starting path ----

void tZ72TreeCarpetes::FixaSubdirInicial(const QString& parWinPath)
{
    const QString P = normalitzaCami(parWinPath);
    // An unchanged path is skipped only if the selection still stands on it; once the user has
    // moved away, the tree is rebuilt.
    if (P == SubdirInicialActual && currentItem() && TreeNodeAPath(currentItem(), false) == P)
        return;
    RellotgeSorra rellotge;
    // Each way out below must switch updates on again, or the tree stays frozen on screen.
    setUpdatesEnabled(false);
    SubdirInicialActual = P;
    const qsizetype barra = P.indexOf(QLatin1Char('\\'));
    // Normally "DeskTop", which differs from "*.*", so CreaArrels marks the drives as partly read.
    ExpandirCarpeta = barra < 0 ? P : P.left(barra);
    CreaArrels();
    ExpandirCarpeta = kTotes;
    CarregaInicial = true;

    QTreeWidgetItem* arrel = topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
    // A path outside the tree's own form leaves only the roots built and nothing selected.
    if (!arrel || !P.startsWith(QLatin1String("DeskTop\\"))) {
        CarregaInicial = false;
        setUpdatesEnabled(true);
        return;
    }

    QTreeWidgetItem* actual = arrel;
    QTreeWidgetItem* final = nullptr;
    // Skips the 8 characters of "DeskTop\".
    QString resta = P.mid(8);
    QList<QTreeWidgetItem*> cami;
    for (;;) {
        if (resta.isEmpty()) {
            // The path is used up: its last node is selected with its ancestors left partly read.
            ExpandirCarpeta.clear();
            seleccionaNode(actual);
            actual->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            treuMarca(actual);
            final = actual;
            break;
        }
        // The next step and the child that answers it.
        QTreeWidgetItem* fill = nullptr;
        QString restaDespres;
        const int t = tipusNode(actual);
        if (t == NodeEquip && resta.startsWith(QLatin1Char('/'))) {
            // The drive whose root holds the path: the longest one that fits.
            qsizetype millor = -1;
            for (int i = 0; i < actual->childCount(); ++i) {
                QTreeWidgetItem* c = actual->child(i);
                if (tipusNode(c) != NodeUnitat)
                    continue;
                // The slash is added before comparing so that /mnt/data does not claim
                // /mnt/data2/. Between "/" (length 1) and /mnt/data (length 9) the longer wins.
                // Cloud entries are passed over, so a path inside one opens under the drive that
                // holds it.
                const QString k = pasNet(senseMarca(ClauNode(c)));
                const bool encaixa = k == QLatin1String("/") || resta == k + QLatin1Char('/') ||
                                     resta.startsWith(k + QLatin1Char('/'));
                if (encaixa && k.size() > millor) {
                    millor = k.size();
                    fill = c;
                }
            }
            if (fill) {
                const QString k = pasNet(senseMarca(ClauNode(fill)));
                // Cuts the root and its slash: for /mnt/data/x/ under /mnt/data, mid(10) leaves
                // "x/". The root "/" is its own slash, so just one character goes.
                restaDespres = resta.mid(k == QLatin1String("/") ? 1 : k.size() + 1);
            }
        } else {
            // The tree's own steps end in a backslash, folders on disk in a slash. On disk a
            // backslash may be part of a name, so the two cannot be mixed.
            const QChar sep = (t == NodeEscriptori || t == NodeEquip || t == NodeCorreu) ? QLatin1Char('\\')
                                                                                          : QLatin1Char('/');
            const qsizetype s = resta.indexOf(sep);
            const QString pas = s < 0 ? resta : resta.left(s);
            restaDespres = s < 0 ? QString() : resta.mid(s + 1);
            for (int i = 0; i < actual->childCount() && !fill; ++i) {
                if (senseMarca(ClauNode(actual->child(i))) == pas)
                    fill = actual->child(i);
            }
        }
        if (!fill) {
            // The path stops at a folder that is not there: its deepest existing folder is
            // selected. The folders on the way are read in full now, so that none is read twice.
            ExpandirCarpeta = kTotes;
            actual->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            for (QTreeWidgetItem* n : cami) {
                if (n != actual && pendent(n)) {
                    PotExpandir(n);
                    treuMarca(n);
                }
            }
            treuMarca(actual);
            seleccionaNode(actual);
            break;
        }
        actual = fill;
        cami << fill;
        resta = restaDespres;
        // What to read inside the child: only the next folder of the path.
        const int tf = tipusNode(fill);
        const QChar sep = (tf == NodeEquip || tf == NodeCorreu) ? QLatin1Char('\\') : QLatin1Char('/');
        if (tf == NodeEquip && resta.startsWith(QLatin1Char('/')))
            ExpandirCarpeta = QStringLiteral("/");
        else
            ExpandirCarpeta = resta.section(sep, 0, 0);
        // The result is not needed: if the drive does not answer no child appears, and the next
        // turn takes the branch for a missing folder.
        PotExpandir(fill);
    }

    ExpandirCarpeta = kTotes;
    CarregaInicial = false;
    // Drives off the path are read in full when opened; the one on the path keeps showing only
    // the path until it is completed.
    QTreeWidgetItem* unitatFinal = final ? nodeUnitat(final) : nullptr;
    if (QTreeWidgetItem* equip = nodeEquip()) {
        for (int i = 0; i < equip->childCount(); ++i) {
            QTreeWidgetItem* c = equip->child(i);
            if (tipusNode(c) == NodeUnitat && c != unitatFinal)
                treuMarca(c);
        }
    }
    setUpdatesEnabled(true);
}

void tZ72TreeCarpetes::volumCanviat()
{
    if (fDestruint)
        return;
    RellotgeSorra rellotge;
    // No path made by TreeNodeAPath equals "-", so FixaSubdirInicial cannot return early and the
    // drives are listed afresh. The selection is kept as far as its folders still exist.
    SubdirInicialActual = QStringLiteral("-");
    FixaSubdirInicial(TreeNodeAPath(currentItem(), false));
}

// ---- New folder ----

void tZ72TreeCarpetes::NovaCarpeta()
{
    QTreeWidgetItem* pare = currentItem();
    const int t = tipusNode(pare);
    if (!FMostrarPopUpMenuCarpeta || !pare || t == NodeEscriptori || t == NodeEquip || t == NodeCorreu || fNouNode)
        return;
    // The parent is opened first, so that its folders are read before the new one is added.
    pare->setExpanded(true);
    // expandit closes the parent again when its drive does not answer; no row is added then.
    if (!pare->isExpanded())
        return;
    QIcon icona = pare->icon(0);
    // A folder in a drive must not wear the drive's icon, so it borrows that of a sibling folder,
    // or the standard one if there is none.
    if (t == NodeUnitat && pare->childCount() > 0)
        icona = pare->child(0)->icon(0);
    else if (t == NodeUnitat)
        icona = DonaIconaSistema(IconaCarpeta);
    const QString text = Idioma().LlegeixText(1220);
    auto* nou = new QTreeWidgetItem;
    nou->setText(0, text);
    nou->setIcon(0, icona);
    nou->setData(0, RolClau, int(FStringList.size()));
    nou->setData(0, RolTipus, int(NodeCarpeta));
    nou->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    nou->setFlags(nou->flags() | Qt::ItemIsEditable);
    // A provisional key: the row is either deleted or replaced by the rebuild once the name is
    // accepted.
    FStringList << text;
    pare->insertChild(0, nou);
    fNouNode = nou;
    fEdicioAcceptada = false;
    fNomEditat.clear();
    setCurrentItem(nou);
    scrollToItem(nou);
    editItem(nou, 0);
}

void tZ72TreeCarpetes::commitData(QWidget* editor)
{
    // The base class goes first, since it writes the typed text into the item that is read below.
    QTreeWidget::commitData(editor);
    if (fNouNode) {
        fEdicioAcceptada = true;
        fNomEditat = fNouNode->text(0);
    }
}

void tZ72TreeCarpetes::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeWidget::closeEditor(editor, hint);
    if (!fNouNode)
        return;
    // Escape closes the editor without committing, so fEdicioAcceptada is still false from
    // NovaCarpeta.
    const bool acceptat = fEdicioAcceptada && hint != QAbstractItemDelegate::RevertModelCache;
    const QString nom = fNomEditat;
    // Finished once the editor has gone: the tree may be rebuilt.
    QMetaObject::invokeMethod(this, [this, nom, acceptat] { acabaNovaCarpeta(nom, acceptat); }, Qt::QueuedConnection);
}

// Either removes the provisional row and returns to the parent, or creates the folder and rebuilds
// the tree with it selected.
void tZ72TreeCarpetes::acabaNovaCarpeta(const QString& nom, bool acceptat)
{
    QTreeWidgetItem* nou = fNouNode;
    fNouNode = nullptr;
    if (!nou)
        return;
    nou->setFlags(nou->flags() & ~Qt::ItemIsEditable);
    QTreeWidgetItem* pare = nou->parent();
    const QString N = nom.trimmed();
    const QString base = pare ? TreeNodeAPath(pare, true) : QString();
    // base starts with "/" only for a real folder, which keeps out the e-mail entry and a missing
    // parent.
    if (!acceptat || !NomCarpetaValid(N) || !base.startsWith(QLatin1Char('/'))) {
        // The selection moves to the parent before the row is deleted, so that the current item is
        // not the one destroyed.
        setCurrentItem(pare);
        delete nou;
        return;
    }
    const QString Q = base + N;
    bool creada = false;
    try {
        // A name already taken, even by a broken link, counts as not created, and the row is
        // removed. The isDir test is needed because CreaCarpetaAmbPermisos reports nothing.
        if (!QFileInfo::exists(Q) && !QFileInfo(Q).isSymLink()) {
            CreaCarpetaAmbPermisos(Q);
            creada = QFileInfo(Q).isDir();
        }
    } catch (...) {
        creada = false;
    }
    if (!creada) {
        setCurrentItem(pare);
        delete nou;
        return;
    }
    // Worked out before the rebuild, which deletes both pare and nou; neither may be used after
    // FixaSubdirInicial.
    const QString cami = TreeNodeAPath(pare, false) + N + QLatin1Char('/');
    FixaSubdirInicial(cami);
    // FixaSubdirInicial gives the last node an arrow unread; a folder just made has nothing to
    // open.
    if (QTreeWidgetItem* seleccionat = currentItem())
        seleccionat->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// ---- Events ----

bool tZ72TreeCarpetes::event(QEvent* e)
{
    // The base class paints first, or its own frame would cover the one drawn here.
    const bool r = QTreeWidget::event(e);
    if (e->type() == QEvent::Paint && !fDestruint) {
        // Two-line frame: dark outside at the left and top, pale outside at the right and bottom.
        QPainter p(this);
        const int w = width(), h = height();
        const QColor marc = QColorDeTColor(FColorMarc), clar = QColorDeTColor(FColorMarcClar);
        // The order matters, as the dark frame overlaps the pale ones. For a width of 10, column 0
        // ends dark and 1 pale, column 8 dark and 9 pale.
        emmarca(p, 0, 0, w, h, clar);
        emmarca(p, 1, 1, w - 1, h - 1, clar);
        emmarca(p, 0, 0, w - 1, h - 1, marc);
    }
    return r;
}

void tZ72TreeCarpetes::showEvent(QShowEvent* e)
{
    // Builds the plain roots only if no starting path has filled the tree before the first
    // showing. The empty ExpandirCarpeta leaves the drives marked.
    if (!fMostratAbans && topLevelItemCount() == 0) {
        ExpandirCarpeta.clear();
        CreaArrels();
        ExpandirCarpeta = kTotes;
    }
    fMostratAbans = true;
    QTreeWidget::showEvent(e);
}

void tZ72TreeCarpetes::changeEvent(QEvent* e)
{
    QTreeWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        const Qt::ScrollBarPolicy politica = isEnabled() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        setVerticalScrollBarPolicy(politica);
        setHorizontalScrollBarPolicy(politica);
        // Returns at once if the selection is still on the starting path; otherwise enabling or
        // disabling takes the tree back to it.
        if (!SubdirInicialActual.isEmpty())
            FixaSubdirInicial(SubdirInicialActual);
    }
}

// Parents come before their children, in display order. Folders not yet read have no items and so
// do not appear.
QList<QTreeWidgetItem*> tZ72TreeCarpetes::totsElsNodes() const
{
    QList<QTreeWidgetItem*> llista;
    std::function<void(QTreeWidgetItem*)> afegeix = [&](QTreeWidgetItem* n) {
        llista << n;
        for (int i = 0; i < n->childCount(); ++i)
            afegeix(n->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        afegeix(topLevelItem(i));
    return llista;
}

void tZ72TreeCarpetes::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_Insert && (e->modifiers() & Qt::ControlModifier)) {
        e->accept();
        NovaCarpeta();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace) {
        e->accept();
        // Enter goes to the next control in tab order and Backspace to the previous one; neither
        // acts on the tree.
        if (QWidget* seguent = DonaSeguentControlTabOrder(this, key != Qt::Key_Backspace))
            seguent->setFocus(key != Qt::Key_Backspace ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // The whole tree order, the loaded children of closed nodes included.
        e->accept();
        const QList<QTreeWidgetItem*> tots = totsElsNodes();
        const qsizetype i = tots.indexOf(currentItem());
        const qsizetype j = key == Qt::Key_Down ? i + 1 : i - 1;
        // Without a selection i is -1 and Down would give j = 0, hence the test on i. At either
        // end the key is used up without effect.
        if (i >= 0 && j >= 0 && j < tots.size())
            setCurrentItem(tots.at(j));
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

void tZ72TreeCarpetes::wheelEvent(QWheelEvent* e)
{
    e->accept();
    const int delta = e->angleDelta().y();
    if (delta == 0)
        return;
    // A wheel notch is 120 units, and the bar counts rows because of ScrollPerItem: 240 moves two
    // rows, while a touchpad's 30 still moves one. A negative delta goes down.
    const int passos = qMax(1, qAbs(delta) / 120);
    QScrollBar* barra = verticalScrollBar();
    barra->setValue(barra->value() + (delta < 0 ? passos : -passos));
}

void tZ72TreeCarpetes::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton && FMostrarPopUpMenuCarpeta) {
        // Selects the node under the pointer on the press, since contextMenuEvent and NovaCarpeta
        // work on the current item and not on the position.
        if (QTreeWidgetItem* node = itemAt(e->position().toPoint()))
            setCurrentItem(node);
        e->accept();
        return;
    }
    QTreeWidget::mousePressEvent(e);
}

void tZ72TreeCarpetes::contextMenuEvent(QContextMenuEvent* e)
{
    if (!FMostrarPopUpMenuCarpeta || contextMenuPolicy() != Qt::DefaultContextMenu) {
        QTreeWidget::contextMenuEvent(e);
        return;
    }
    const int t = tipusNode(currentItem());
    FMenuItemNuevaCarpeta->setText(Idioma().LlegeixText(1220));
    // Folders can be created in drives, cloud folders and ordinary folders, the same kinds that
    // NovaCarpeta accepts.
    FMenuItemNuevaCarpeta->setVisible(t == NodeUnitat || t == NodeNuvol || t == NodeCarpeta);
    e->accept();
    FPopUpMenuCarpeta->exec(e->globalPos());
}
