/*
 * Runs the floating tool window in which a table's extra fields are designed: a tree of tabs, a
 * tree of labels, frames and fields, and a property sheet, stacked beside the design frame. The
 * three panels work on one model, the frame's cExtraControls. A selection in a tree or on the
 * frame ends in CarregaPropietats, which rebuilds the sheet; an edited row passes through
 * ValidaEditor to AplicaPropietat, which writes the item, the field list and the control. Nodes
 * and sheet hold plain item pointers, so replacing or deleting an item means updating both. The
 * closing functions start a design on a maintenance window and later save or drop it.
 */
#include "Z72.CampsExtra.Disseny.h"

#include "Z72.CampsExtra.Controls.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Manteniment.h"
#include "Z72.Finestres.Manteniment_B.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// The pointer goes in as QObject*, and readers get the real type back with dynamic_cast. The tabs
// tree and the structure tree both use this role.
constexpr int kRolItem = Qt::UserRole + 1;   // the node's item
constexpr int kRolGrup = Qt::UserRole + 2;   // 1 labels, 2 frames, 3 fields

int Avisa(int parText, const QString& parReserva)
{
    return MostraMissatge(TextCampsExtra(parText, parReserva), mtWarning, mbOK, 0,
                          TextCampsExtra(3700, QStringLiteral("Propiedades")), bdAceptar);
}

// A null argument means the text has no place to fill; an empty but non-null string is still put
// in. "No" is the default button, and an answer other than "Yes" counts as a refusal.
bool Pregunta(int parText, const QString& parReserva, const QString& parArgument = QString())
{
    QString text = TextCampsExtra(parText, parReserva);
    if (!parArgument.isNull())
        text = text.arg(parArgument);
    return MostraMissatge(text, mtConfirmation, mbYes | mbNo, 0, TextCampsExtra(3750, QStringLiteral("Campos extra")),
                          bdNo)
           == mrYes;
}

// A code that is empty, as from a list without a current entry, counts as type A, the same type
// NouNode gives a new field.
QChar TipusDe(const QString& parCodi)
{
    return parCodi.isEmpty() ? QChar(u'A') : parCodi.at(0);
}

// Caption of an item's node: a label or frame shows its text and a field its name. When that is
// empty, the kind and the position counted from one stand in: position 1 with the fallback texts
// gives "Marco 2". An item of another kind gives an empty string.
QString TextNodeItem(tZ72cExtraControl* parItem, int parPosicio)
{
    if (auto* l = dynamic_cast<tZ72cExtraControlStaticText*>(parItem))
        return l->Texte.isEmpty() ? TextCampsExtra(3754, QStringLiteral("Etiqueta")) + u' ' + QString::number(parPosicio + 1) : l->Texte;
    if (auto* m = dynamic_cast<tZ72cExtraControlMarc*>(parItem))
        return m->Texte.isEmpty() ? TextCampsExtra(3755, QStringLiteral("Marco")) + u' ' + QString::number(parPosicio + 1) : m->Texte;
    if (auto* e = dynamic_cast<tZ72cExtraControlEnllacataCamp*>(parItem))
        return e->Camp.isEmpty() ? TextCampsExtra(3756, QStringLiteral("Campo")) + u' ' + QString::number(parPosicio + 1) : e->Camp;
    return QString();
}

}  // namespace

// ---- Container ----------------------------------------------------------------------------------

TZ72CampsExtraFinestraDlgContenidora::TZ72CampsExtraFinestraDlgContenidora(TZ72cExtraFrame* parFrame)
    : QDialog(parFrame ? parFrame->window() : nullptr, Qt::Tool), Frame(parFrame)
{
    // The base initializer already tests for null before it asks for the window, so a missing
    // frame gets as far as this exception instead of being dereferenced on the way.
    if (!parFrame)
        throw std::logic_error("tZ72CampsExtraFinestraDlgContenidora: Owner incorrecto");
    setObjectName(QStringLiteral("Z72CampsExtraFinestraDlgContenidora"));
    setWindowTitle(TextCampsExtra(3750, QStringLiteral("Campos extra")));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* separador = new QSplitter(Qt::Vertical, this);
    separador->setObjectName(QStringLiteral("PanelPerDockDialegs"));
    // The sheet is made last, so DlgPropietats does not exist while the trees fill themselves.
    // That works because the structure tree blocks its signals while building and the tabs tree
    // reacts to mouse clicks alone.
    DlgPestanyes = new TZ72CampsExtraFinestraDlgPestanyes(this);
    DlgEstructura = new TZ72CampsExtraFinestraDlgEstructura(this);
    DlgPropietats = new TZ72CampsExtraFinestraDlgPropietats(this);
    separador->addWidget(DlgPestanyes);
    separador->addWidget(DlgEstructura);
    separador->addWidget(DlgPropietats);
    separador->setStretchFactor(0, 1);
    separador->setStretchFactor(1, 3);
    separador->setStretchFactor(2, 4);
    layout->addWidget(separador, 1);
    auto* botons = new QHBoxLayout();
    BotoImportar = new QPushButton(TextCampsExtra(3764, QStringLiteral("Importar")), this);
    BotoImportar->setObjectName(QStringLiteral("BotoImportar"));
    BotoExportar = new QPushButton(TextCampsExtra(3765, QStringLiteral("Exportar")), this);
    BotoExportar->setObjectName(QStringLiteral("BotoExportar"));
    BotoESC = new QPushButton(TextCampsExtra(3766, QStringLiteral("Cancelar")), this);
    BotoESC->setObjectName(QStringLiteral("BotoESC"));
    BotoINT = new QPushButton(TextCampsExtra(3767, QStringLiteral("Aceptar")), this);
    BotoINT->setObjectName(QStringLiteral("BotoINT"));
    for (QPushButton* b : {BotoImportar, BotoExportar, BotoESC, BotoINT}) {
        // Buttons in a QDialog are auto-default, so Enter could press one of them. With that off,
        // Enter is left to the row of the property sheet being edited.
        b->setAutoDefault(false);
        botons->addWidget(b);
    }
    layout->addLayout(botons);
    // Accept and cancel are handed to the frame; the dialog neither closes itself nor judges the
    // design.
    connect(BotoINT, &QPushButton::clicked, this, [this] { Frame->BotoINTClick(); });
    connect(BotoESC, &QPushButton::clicked, this, [this] { Frame->BotoESCClick(); });
    connect(BotoExportar, &QPushButton::clicked, this, [this] { BotoExportarClick(); });
    connect(BotoImportar, &QPushButton::clicked, this, [this] { BotoImportarClick(); });
    resize(330, 560);
}

tZ72cExtraControls* TZ72CampsExtraFinestraDlgContenidora::cExtraControls() const
{
    return Frame->cExtraControls;
}

// Marking the first tab also fills the property sheet, since MarcaTreeNodePestanyaDelFrame loads
// it. With no tabs, the range check there turns the call into nothing.
void TZ72CampsExtraFinestraDlgContenidora::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    DlgPestanyes->MarcaTreeNodePestanyaDelFrame(0);
}

void TZ72CampsExtraFinestraDlgContenidora::reject()
{
    // Esc in the dialog is a cancel of the design.
    Frame->BotoESCClick();
}

void TZ72CampsExtraFinestraDlgContenidora::closeEvent(QCloseEvent* e)
{
    // Closing the dialog is a cancel of the design.
    e->ignore();
    // The ignored event leaves the window open for now; the frame decides how the design ends and
    // what becomes of the dialog.
    Frame->BotoESCClick();
}

void TZ72CampsExtraFinestraDlgContenidora::BotoExportarClick()
{
    QString nom;
    // When OnDemanaFitxer is set it takes the place of the file dialog: true asks for a name to
    // write, false for one to read. An empty name means the user gave up.
    if (OnDemanaFitxer)
        nom = OnDemanaFitxer(true);
    else
        nom = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("Configuración Campos Extra (*.xml)"),
                                           nullptr, QFileDialog::DontConfirmOverwrite);
    if (nom.isEmpty())
        return;
    // The suffix goes on before ExportaA looks for an existing file, so its question is about the
    // file that will be written: "camps" becomes "camps.XML", while "camps.cfg" stays. The file
    // dialog's own question is off because it would see the bare name and could ask a second time.
    if (QFileInfo(nom).suffix().isEmpty())
        nom += QStringLiteral(".XML");
    ExportaA(nom);
}

// Writes the design to a file and returns true once it is in place. False means that the user kept
// the existing file, that the model could not be turned into a document, or that writing failed;
// the last two show a message.
bool TZ72CampsExtraFinestraDlgContenidora::ExportaA(const QString& parFitxer)
{
    if (QFileInfo::exists(parFitxer)
        && !Pregunta(3768, QStringLiteral("El fichero %1 ya existe. ¿Desea reemplazarlo?"), parFitxer))
        return false;
    QDomDocument doc;
    QString error;
    // The document is complete before the target is opened, so a model that cannot be exported
    // leaves an existing file as it was.
    if (!cExtraControls()->GravaADocXML(doc, &error)) {
        MostraMissatge(error, mtWarning, mbOK, 0, TextCampsExtra(3750, QStringLiteral("Campos extra")), bdAceptar);
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // does not cut short the previous file. The chain stops at the first step that fails, and
    // errorString() then tells about that step.
    QSaveFile fitxer(parFitxer);
    if (!fitxer.open(QIODevice::WriteOnly) || fitxer.write(BytesDocumentCampsExtra(doc)) < 0 || !fitxer.commit()) {
        MostraMissatge(TextCampsExtra(3769, QStringLiteral("No se ha podido crear el fichero %1.")).arg(parFitxer)
                           + QStringLiteral("\n") + fitxer.errorString(),
                       mtWarning, mbOK, 0, TextCampsExtra(3750, QStringLiteral("Campos extra")), bdAceptar);
        return false;
    }
    return true;
}

void TZ72CampsExtraFinestraDlgContenidora::BotoImportarClick()
{
    QString nom;
    if (OnDemanaFitxer)
        nom = OnDemanaFitxer(false);
    else
        nom = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Configuración Campos Extra (*.xml)"));
    if (!nom.isEmpty())
        ImportaDe(nom);
}

// Reads the file into a trial model, checks that one and copies it over the design at the end. On
// false the design, the trees and the controls are as before.
bool TZ72CampsExtraFinestraDlgContenidora::ImportaDe(const QString& parFitxer)
{
    tZ72cExtraControls* model = cExtraControls();
    QFile fitxer(parFitxer);
    QDomDocument doc;
    // The trial model takes the table name, the number of tabs and the size of the current one. It
    // lives on the stack, so it goes on return whether the file was accepted or not.
    tZ72cExtraControls prova(nullptr, model->NomTaula, model->NumPestanyes, model->Amplada, model->Alcada, nullptr);
    // The steps stop at the first failure: the model is not loaded from a document that could not
    // be read.
    bool bo = fitxer.open(QIODevice::ReadOnly) && LlegeixDocumentCampsExtra(fitxer.readAll(), doc)
              && prova.CarregaDeDocXML(doc);
    // The same rules as the property sheet and the table: names, lengths, no duplicates.
    if (bo) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
        // A negative index means the main thread's context does not know the table; the field list
        // is then checked with null in place of the table. ValidaEstructuraCampsExtra answers with
        // an error text, so an empty one means correct.
        const int n = context.QuinaTaulaEs(model->NomTaula);
        bo = ValidaEstructuraCampsExtra(prova.EstructuraBD, n >= 0 ? &context.Taules[size_t(n)] : nullptr).isEmpty();
        for (const tZ72cExtraEstructuraCamp& c : prova.EstructuraBD) {
            // The checks take text because they also serve the editors of the property sheet. A
            // numeric field of 10 with 2 decimals is tried twice: "10" against 2 decimals, then
            // "2" against length 10. The closing arguments 1 and 0 are what the sheet passes for a
            // field without a CampInicial. Types other than A and N get no check in this loop.
            const QString l = QString::number(c.Longitud);
            const QString d = QString::number(c.Decimals);
            if (c.Tipus == u'A' && ValidaLongitudDisseny(l, c.Tipus, 0, 1) != 0)
                bo = false;
            if (c.Tipus == u'N'
                && (ValidaLongitudDisseny(l, c.Tipus, c.Decimals, 1) != 0 || ValidaDecimalsDisseny(d, c.Tipus, c.Longitud, 0) != 0))
                bo = false;
        }
        QGuiApplication::restoreOverrideCursor();
    }
    // One message serves for a file that cannot be opened, read or loaded and for one that breaks
    // the field rules.
    if (!bo) {
        MostraMissatge(TextImportacioIncorrecta(), mtWarning, mbOK, 0, TextCampsExtra(3750, QStringLiteral("Campos extra")),
                       bdAceptar);
        return false;
    }
    // The markers go first, while the controls they belong to still exist. After the copy, nodes,
    // controls and sheet may still refer to the former items, so the trees, the frame's contents
    // and the sheet are renewed before control returns to the user.
    Frame->AlliveraNodesMarcatge();
    model->CopiaDe(prova);
    DlgEstructura->ConstrueixArbre();
    DlgPestanyes->ConstrueixArbre();
    Frame->OmpleContingutScrollboxes();
    DlgPropietats->Buida();
    return true;
}

// ---- Tabs tree ----------------------------------------------------------------------------------

TZ72CampsExtraFinestraDlgPestanyes::TZ72CampsExtraFinestraDlgPestanyes(TZ72CampsExtraFinestraDlgContenidora* parContenidora)
    : QWidget(parContenidora), FinestraDlgs(parContenidora), Frame(parContenidora->Frame)
{
    setObjectName(QStringLiteral("DlgPestanyes"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("ArbrePestanyes"));
    TreeView->setHeaderHidden(true);
    l->addWidget(TreeView);
    // itemClicked comes from the mouse, so a node selected by code, as in
    // MarcaTreeNodePestanyaDelFrame, does not change the page of the frame.
    connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { TreeViewClick(n); });
    ConstrueixArbre();
}

// The position of a node equals the index of its tab, which TreeViewClick and
// MarcaTreeNodePestanyaDelFrame rely on. It must run again whenever a tab's text changes, because
// the captions are copies.
void TZ72CampsExtraFinestraDlgPestanyes::ConstrueixArbre()
{
    TreeView->clear();
    const QList<tZ72cExtraControlScrollbox*> p = Frame->cExtraControls->Pestanyes();
    for (int i = 0; i < p.size(); ++i) {
        // A lone tab is shown without a number. With the fallback texts, one tab "Datos" reads
        // Pestaña "Datos"; as the first of two it reads Pestaña 1 "Datos".
        const QString text = p.size() == 1
                                 ? TextCampsExtra(3802, QStringLiteral("Pestaña")) + QStringLiteral(" \"%1\"").arg(p.at(i)->Texte)
                                 : TextCampsExtra(3800, QStringLiteral("Pestaña")) + QStringLiteral(" %1 \"%2\"").arg(i + 1).arg(p.at(i)->Texte);
        auto* n = new QTreeWidgetItem(TreeView, QStringList(text));
        n->setData(0, kRolItem, QVariant::fromValue(static_cast<QObject*>(p.at(i))));
    }
}

// The node's position is used as the page to go to. The sheet is loaded from the tree's selection,
// whatever CanviaPaginaSiEsPot decides about the page.
void TZ72CampsExtraFinestraDlgPestanyes::TreeViewClick(QTreeWidgetItem* parNode)
{
    if (!parNode)
        return;
    Frame->CanviaPaginaSiEsPot(TreeView->indexOfTopLevelItem(parNode), true);
    FinestraDlgs->DlgPropietats->CarregaPropietats(this);
}

// Follows the frame in the tree: it selects the node and loads the sheet but does not change the
// page. An index outside the tree, as with a model without tabs, is ignored.
void TZ72CampsExtraFinestraDlgPestanyes::MarcaTreeNodePestanyaDelFrame(int pIndex)
{
    if (pIndex < 0 || pIndex >= TreeView->topLevelItemCount())
        return;
    TreeView->clearSelection();
    TreeView->setCurrentItem(TreeView->topLevelItem(pIndex));
    TreeView->topLevelItem(pIndex)->setSelected(true);
    FinestraDlgs->DlgPropietats->CarregaPropietats(this);
}

// ---- Structure tree -----------------------------------------------------------------------------

TZ72CampsExtraFinestraDlgEstructura::TZ72CampsExtraFinestraDlgEstructura(TZ72CampsExtraFinestraDlgContenidora* parContenidora)
    : QWidget(parContenidora), FinestraDlgs(parContenidora), Frame(parContenidora->Frame)
{
    setObjectName(QStringLiteral("DlgEstructura"));
    // Owner of the items that lie on no tab. Deleting it frees them together, which is how
    // ConstrueixArbre gets rid of the previous ones; the items of the tabs have the tab as parent
    // and are not touched.
    fPropietariNous = new QObject(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("ArbreEstructura"));
    TreeView->setHeaderHidden(true);
    TreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    l->addWidget(TreeView);
    PopupMenu = new QMenu(this);
    Eliminar1 = PopupMenu->addAction(TextCampsExtra(3758, QStringLiteral("Eliminar")));
    connect(Eliminar1, &QAction::triggered, this, [this] { EliminarObjecte(true); });
    // The entry is enabled just when the selection holds an item, since the group headings cannot
    // be deleted.
    connect(TreeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        Eliminar1->setEnabled(NombreObjectesSeleccionats() > 0);
        PopupMenu->popup(TreeView->viewport()->mapToGlobal(p));
    });
    connect(TreeView, &QTreeWidget::itemSelectionChanged, this, [this] { CanviatTreeNodeActiu(); });
    // Both need the filter: mouse events reach the viewport, key presses reach the tree itself.
    TreeView->viewport()->installEventFilter(this);
    TreeView->installEventFilter(this);
    ConstrueixArbre();
}

// Null for a null node, for a group heading and, while the tree is being built, for a field node
// that has not got its item yet. ConstrueixArbre uses that last case to tell which fields are
// still free.
tZ72cExtraControl* TZ72CampsExtraFinestraDlgEstructura::ItemDeNode(const QTreeWidgetItem* parNode)
{
    return parNode ? dynamic_cast<tZ72cExtraControl*>(parNode->data(0, kRolItem).value<QObject*>()) : nullptr;
}

void TZ72CampsExtraFinestraDlgEstructura::PosaItemANode(QTreeWidgetItem* parNode, tZ72cExtraControl* parItem)
{
    parNode->setData(0, kRolItem, QVariant::fromValue(static_cast<QObject*>(parItem)));
}

// These three indexes depend on the order in which ConstrueixArbre creates the headings.
QTreeWidgetItem* TZ72CampsExtraFinestraDlgEstructura::GrupEtiquetes() const { return TreeView->topLevelItem(0); }
QTreeWidgetItem* TZ72CampsExtraFinestraDlgEstructura::GrupMarcs() const { return TreeView->topLevelItem(1); }
QTreeWidgetItem* TZ72CampsExtraFinestraDlgEstructura::GrupCamps() const { return TreeView->topLevelItem(2); }

// Builds the tree in three passes: a node per field in the order of the list, then the items of
// the tabs, then a fresh unplaced item for the fields left over. Afterwards every node below a
// heading has an item, so the other methods can take a node without one for a heading.
void TZ72CampsExtraFinestraDlgEstructura::ConstrueixArbre()
{
    // Without the block, clearing the tree could run CanviatTreeNodeActiu on a half-built tree,
    // and during construction before the property sheet exists.
    QSignalBlocker bloc(TreeView);
    TreeView->clear();
    // The nodes are already gone here, so none of them is left holding one of the freed items.
    delete fPropietariNous;
    fPropietariNous = new QObject(this);
    tZ72cExtraControls* model = Frame->cExtraControls;
    const int textos[] = {3751, 3752, 3753};
    const char* reserves[] = {"Etiquetas", "Marcos", "Campos"};
    for (int g = 0; g < 3; ++g) {
        auto* n = new QTreeWidgetItem(TreeView, QStringList(TextCampsExtra(textos[g], QString::fromUtf8(reserves[g]))));
        n->setData(0, kRolGrup, g + 1);
    }
    // These nodes must follow the order of the field list, because the last pass pairs child i
    // with EstructuraBD[i].
    for (const tZ72cExtraEstructuraCamp& c : model->EstructuraBD)
        new QTreeWidgetItem(GrupCamps(), QStringList(c.NomCamp));
    for (tZ72cExtraControlScrollbox* p : model->Pestanyes())
        for (tZ72cExtraControl* item : p->Items()) {
            if (dynamic_cast<tZ72cExtraControlStaticText*>(item)) {
                // The count is read before the node joins the group, so the first label has
                // position 0 and, if it has no text, the number 1.
                PosaItemANode(new QTreeWidgetItem(GrupEtiquetes(), QStringList(TextNodeItem(item, GrupEtiquetes()->childCount()))), item);
            } else if (dynamic_cast<tZ72cExtraControlMarc*>(item)) {
                PosaItemANode(new QTreeWidgetItem(GrupMarcs(), QStringList(TextNodeItem(item, GrupMarcs()->childCount()))), item);
            } else if (auto* e = dynamic_cast<tZ72cExtraControlEnllacataCamp*>(item)) {
                // The item takes the first free node whose text equals its field name, letter case
                // included. A name that is not in the list gets no node, and neither does a second
                // item on a field listed once.
                for (int i = 0; i < GrupCamps()->childCount(); ++i)
                    if (QTreeWidgetItem* n = GrupCamps()->child(i); !ItemDeNode(n) && n->text(0) == e->Camp) {
                        PosaItemANode(n, item);
                        break;
                    }
            }
        }
    // A field not placed on any tab gets an unplaced item of its own.
    for (int i = 0; i < GrupCamps()->childCount(); ++i) {
        QTreeWidgetItem* n = GrupCamps()->child(i);
        if (ItemDeNode(n))
            continue;
        // Child i still matches entry i, as no field node has been moved or added since the first
        // pass. The field type decides the class of the item: M takes a memo, the others an
        // editor.
        const tZ72cExtraEstructuraCamp& c = model->EstructuraBD[size_t(i)];
        tZ72cExtraControlEnllacataCamp* item = nullptr;
        if (c.Tipus == u'M')
            item = new tZ72cExtraControlMemo(fPropietariNous);
        else
            item = new tZ72cExtraControlEdit(fPropietariNous);
        item->Camp = c.NomCamp;
        PosaItemANode(n, item);
    }
    TreeView->expandAll();
}

// Gives a new item its node and its first text or name, then selects it and shows its properties.
// An editor also adds a field to the list. An item of a kind not handled here returns null and
// changes nothing.
QTreeWidgetItem* TZ72CampsExtraFinestraDlgEstructura::NouNode(tZ72cExtraControl* parItem)
{
    QTreeWidgetItem* grup = nullptr;
    QString text;
    if (auto* l = dynamic_cast<tZ72cExtraControlStaticText*>(parItem)) {
        grup = GrupEtiquetes();
        // The number comes from the count of nodes: with two labels in the group the new one is
        // number 3.
        text = TextCampsExtra(3754, QStringLiteral("Etiqueta")) + u' ' + QString::number(grup->childCount() + 1);
        l->Texte = text;
    } else if (auto* m = dynamic_cast<tZ72cExtraControlMarc*>(parItem)) {
        grup = GrupMarcs();
        text = TextCampsExtra(3755, QStringLiteral("Marco")) + u' ' + QString::number(grup->childCount() + 1);
        m->Texte = text;
    } else if (auto* e = dynamic_cast<tZ72cExtraControlEdit*>(parItem)) {
        grup = GrupCamps();
        tZ72cExtraEstructura& estructura = Frame->cExtraControls->EstructuraBD;
        tZ72cExtraEstructuraCamp c;
        // The name is made against the current list, and the field starts as text of length 10. It
        // goes to the end of the list just as its node goes to the end of the group, which keeps
        // the two in the same order.
        c.NomCamp = NomCampNou(TextCampsExtra(3757, QStringLiteral("CAMPO")), estructura);
        c.Tipus = u'A';
        c.Longitud = 10;
        c.Decimals = 0;
        estructura.push_back(c);
        e->Camp = c.NomCamp;
        text = c.NomCamp;
    } else {
        return nullptr;
    }
    auto* n = new QTreeWidgetItem(grup, QStringList(text));
    PosaItemANode(n, parItem);
    SeleccionaNode(n);
    // SeleccionaNode blocks the tree's signals, so the reaction to the new selection has to be
    // called by hand.
    CanviatTreeNodeActiu();
    return n;
}

// Leaves the given node as the sole selection, or none for null, without telling the listeners,
// and takes the markers off the frame. A caller that wants markers and properties again must call
// CanviatTreeNodeActiu afterwards.
void TZ72CampsExtraFinestraDlgEstructura::SeleccionaNode(QTreeWidgetItem* parNode)
{
    QSignalBlocker bloc(TreeView);
    TreeView->clearSelection();
    if (parNode) {
        TreeView->setCurrentItem(parNode);
        parNode->setSelected(true);
    }
    Frame->AlliveraNodesMarcatge();
}

int TZ72CampsExtraFinestraDlgEstructura::NombreObjectesSeleccionats() const
{
    int n = 0;
    for (QTreeWidgetItem* i : TreeView->selectedItems())
        if (ItemDeNode(i))
            ++n;
    return n;
}

// Reacts to a selection in the tree. It first cuts the selection down to nodes that can be edited
// together, then shows the page, puts markers on the controls and loads the sheet. An empty
// selection returns early and leaves the sheet as it is.
void TZ72CampsExtraFinestraDlgEstructura::CanviatTreeNodeActiu()
{
    QTreeWidgetItem* actual = TreeView->currentItem();
    // After a Ctrl click that deselects, the current node may not be selected any more; the last
    // selected one then leads.
    if (!actual || !actual->isSelected()) {
        const QList<QTreeWidgetItem*> s = TreeView->selectedItems();
        actual = s.isEmpty() ? nullptr : s.last();
    }
    if (!actual)
        return;
    QSignalBlocker bloc(TreeView);
    // Several nodes stay selected together when they all have a control and lie on the leading
    // node's tab. With labels A and B on one tab and C on another, and A leading, C is dropped.
    // One heading or one unplaced field in the selection leaves just the leading node.
    const auto pestanya = [](tZ72cExtraControl* i) { return i ? i->parent() : nullptr; };
    bool grupONou = false;
    for (QTreeWidgetItem* s : TreeView->selectedItems())
        if (!ItemDeNode(s) || !qobject_cast<QWidget*>(ItemDeNode(s)->fPtrControl.data()))
            grupONou = true;
    for (QTreeWidgetItem* s : TreeView->selectedItems())
        if (s != actual && (grupONou || pestanya(ItemDeNode(s)) != pestanya(ItemDeNode(actual))))
            s->setSelected(false);
    actual->setSelected(true);
    tZ72cExtraControl* item = ItemDeNode(actual);
    Frame->AlliveraNodesMarcatge();
    // A heading has no item, hence no properties and no markers.
    if (!item) {
        FinestraDlgs->DlgPropietats->Buida();
        return;
    }
    if (auto* w = qobject_cast<QWidget*>(item->fPtrControl.data())) {
        // The page that shows the item comes to the front.
        const QList<tZ72cExtraControlScrollbox*> p = Frame->cExtraControls->Pestanyes();
        // The index counts the model's tabs, while the page control may hold other pages as well.
        // Pages are therefore matched by their cExtraPestanya property and not by their position.
        const int k = p.indexOf(static_cast<tZ72cExtraControlScrollbox*>(item->parent()));
        if (k >= 0 && Frame->fPageControl)
            for (int i = 0; i < Frame->fPageControl->count(); ++i)
                if (QWidget* pagina = Frame->fPageControl->widget(i); pagina->property("cExtraPestanya").isValid()
                                                                     && pagina->property("cExtraPestanya").toInt() == k
                                                                     && Frame->fPageControl->currentIndex() != i) {
                    // Blocked so that the page change is not reported while the selection is still
                    // being settled.
                    QSignalBlocker b2(Frame->fPageControl);
                    Frame->fPageControl->setCurrentIndex(i);
                }
        Q_UNUSED(w);
    }
    // The markers come after the page change, one set per selected control; they were removed
    // above, so a former selection leaves none behind.
    for (QTreeWidgetItem* s : TreeView->selectedItems())
        if (tZ72cExtraControl* i = ItemDeNode(s))
            if (auto* w = qobject_cast<QWidget*>(i->fPtrControl.data())) {
                Frame->CreaNodesMarcatgeSiCal(w);
                Frame->PosicionaNodesMarcatge(w);
            }
    Frame->AmagaNodesMarcatge(false);
    FinestraDlgs->DlgPropietats->CarregaPropietats(this);
}

// Carries the selection from the frame to the tree, the reverse of CanviatTreeNodeActiu. Without
// markers the tree keeps its selection.
void TZ72CampsExtraFinestraDlgEstructura::MarcaTreeNodesDelFrame()
{
    if (Frame->FNodesMarcatge.isEmpty())
        return;
    const QList<QWidget*> controls = Frame->ControlsMarcats();
    {
        // Without the block, the changes below would call CanviatTreeNodeActiu, which removes and
        // remakes the very markers this selection is read from. The sheet is therefore loaded
        // directly at the end.
        QSignalBlocker bloc(TreeView);
        TreeView->clearSelection();
        QTreeWidgetItem* darrer = nullptr;
        for (QWidget* c : controls)
            for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
                if (tZ72cExtraControl* i = ItemDeNode(*it); i && i->fPtrControl == c) {
                    (*it)->setSelected(true);
                    darrer = darrer ? darrer : *it;
                }
        // NoUpdate moves the current node without touching the selection; a plain setCurrentItem
        // would reduce a multiple selection to one node.
        if (darrer)
            TreeView->setCurrentItem(darrer, 0, QItemSelectionModel::NoUpdate);
    }
    FinestraDlgs->DlgPropietats->CarregaPropietats(this);
}

// The position matters for items without text: a second frame whose caption is emptied reads
// "Marco 2" again with the fallback text.
void TZ72CampsExtraFinestraDlgEstructura::CanviNomNodesSeleccionats()
{
    for (QTreeWidgetItem* s : TreeView->selectedItems())
        if (tZ72cExtraControl* i = ItemDeNode(s))
            s->setText(0, TextNodeItem(i, s->parent() ? s->parent()->indexOfChild(s) : 0));
}

// Deletes the selected items. With true a field also leaves the field list; with false it is just
// taken off its tab and keeps its node. Labels and frames disappear in both cases.
void TZ72CampsExtraFinestraDlgEstructura::EliminarObjecte(bool parDesdeEstructura)
{
    QList<QTreeWidgetItem*> seleccio;
    for (QTreeWidgetItem* s : TreeView->selectedItems())
        if (ItemDeNode(s))
            seleccio << s;
    if (seleccio.isEmpty())
        return;
    // Two or more items share one question. A single field is asked about by name further down,
    // and just when it would leave the list; a single label or frame goes without a question.
    if (seleccio.size() >= 2
        && !(parDesdeEstructura ? Pregunta(3761, QStringLiteral("¿Eliminar los elementos seleccionados y sus campos?"))
                                : Pregunta(3760, QStringLiteral("¿Eliminar los elementos seleccionados?"))))
        return;
    QList<QTreeWidgetItem*> treure;
    for (QTreeWidgetItem* s : seleccio) {
        tZ72cExtraControl* item = ItemDeNode(s);
        auto* control = qobject_cast<QWidget*>(item->fPtrControl.data());
        if (auto* e = dynamic_cast<tZ72cExtraControlEnllacataCamp*>(item)) {
            if (parDesdeEstructura && seleccio.size() == 1
                && !Pregunta(3759, QStringLiteral("¿Eliminar el campo %1?"), e->Camp))
                continue;
            // Markers first, then the control, then the item: the markers are looked up by the
            // control they belong to.
            if (control) {
                Frame->AlliveraNodesMarcatgeDeObjecte(control);
                delete control;
            }
            if (parDesdeEstructura) {
                // The name is read from the item, so the field must leave the list before the item
                // is freed.
                EliminaCampEstructura(Frame->cExtraControls->EstructuraBD, e->Camp);
                delete item;
                treure << s;
            } else {
                // The field stays in the list, no longer placed: its node takes an unplaced item.
                tZ72cExtraControlEnllacataCamp* nou = nullptr;
                if (dynamic_cast<tZ72cExtraControlMemo*>(e))
                    nou = new tZ72cExtraControlMemo(fPropietariNous);
                else
                    nou = new tZ72cExtraControlEdit(fPropietariNous);
                // The node is given its new item before the old one is freed, so it does not point
                // to a freed item even for a moment.
                nou->Camp = e->Camp;
                PosaItemANode(s, nou);
                delete item;
            }
        } else {
            if (control) {
                Frame->AlliveraNodesMarcatgeDeObjecte(control);
                delete control;
            }
            delete item;
            treure << s;
        }
    }
    QTreeWidgetItem* queda = nullptr;
    {
        // The nodes to be removed still hold pointers to freed items. With signals on, the first
        // deletion could run CanviatTreeNodeActiu, which reads the item of the selected nodes.
        QSignalBlocker bloc(TreeView);
        for (qsizetype i = treure.size() - 1; i >= 0; --i)
            delete treure.at(i);
        // A field that was just taken off its tab keeps its node and may still be selected; it
        // then becomes the selection shown.
        const QList<QTreeWidgetItem*> s = TreeView->selectedItems();
        queda = s.isEmpty() ? nullptr : s.last();
    }
    Frame->AlliveraNodesMarcatge();
    // The sheet may still list the deleted items, so it is reloaded in one branch, through
    // CanviatTreeNodeActiu, and emptied in the other.
    if (queda) {
        SeleccionaNode(queda);
        CanviatTreeNodeActiu();
    } else {
        FinestraDlgs->DlgPropietats->Buida();
    }
}

// Makes the field list follow the order of the nodes. The names are taken from the items and not
// from the captions.
void TZ72CampsExtraFinestraDlgEstructura::ReordenaEstructuraSegonsArbre()
{
    QStringList ordre;
    for (int i = 0; i < GrupCamps()->childCount(); ++i)
        if (auto* e = dynamic_cast<tZ72cExtraControlEnllacataCamp*>(ItemDeNode(GrupCamps()->child(i))))
            ordre << e->Camp;
    ReordenaEstructura(Frame->cExtraControls->EstructuraBD, ordre);
}

// Moves a field node in front of the one it was dropped on, and the field list with it. Headings,
// labels, frames and a drop on itself are ignored.
void TZ72CampsExtraFinestraDlgEstructura::MouNodeCamp(QTreeWidgetItem* parNode, QTreeWidgetItem* parDesti)
{
    if (!parNode || !parDesti || parNode == parDesti || parNode->parent() != GrupCamps() || parDesti->parent() != GrupCamps())
        return;
    // Taking out a selected node changes the selection, and the listeners should not act on that
    // passing state.
    QSignalBlocker bloc(TreeView);
    QTreeWidgetItem* grup = GrupCamps();
    const int abans = grup->indexOfChild(parNode);
    // The target's index is read after the node is out. From A, B, C, D, dropping A on C gives B,
    // A, C, D, and dropping D on B gives A, D, B, C. Dropping A on B puts it back where it was,
    // and the field list is then left alone.
    grup->takeChild(abans);
    grup->insertChild(grup->indexOfChild(parDesti), parNode);
    if (grup->indexOfChild(parNode) != abans)
        ReordenaEstructuraSegonsArbre();
    TreeView->clearSelection();
    TreeView->setCurrentItem(parNode);
    parNode->setSelected(true);
}

// Ends a drag begun in the tree. Over the visible design area the item is placed; over the tree a
// field is reordered; elsewhere a pending addition of this same item is cancelled.
void TZ72CampsExtraFinestraDlgEstructura::AcabaArrossegament(QTreeWidgetItem* parNode, QPoint parGlobal)
{
    tZ72cExtraControl* item = ItemDeNode(parNode);
    if (!item)
        return;
    // Onto a design area of the page shown: the item is placed there.
    if (QScrollArea* area = Frame->ScrollBoxActiu(); area && area->isVisible()) {
        // The viewport point tells whether the drop lies in the visible part. The point handed on
        // is converted to the inner widget, so it still fits when the area is scrolled.
        const QPoint p = area->viewport()->mapFromGlobal(parGlobal);
        if (area->viewport()->rect().contains(p)) {
            for (tZ72cExtraControlScrollbox* pestanya : Frame->cExtraControls->Pestanyes())
                if (pestanya->fPtrControl == area) {
                    Frame->DeixaObjecte(item, pestanya, area->widget()->mapFrom(area->viewport(), p));
                    return;
                }
        }
    }
    const QPoint local = TreeView->viewport()->mapFromGlobal(parGlobal);
    if (TreeView->viewport()->rect().contains(local)) {
        QTreeWidgetItem* desti = TreeView->itemAt(local);
        // No move takes place over an empty part of the tree, over the node itself or with several
        // items selected.
        if (desti && desti != parNode && NombreObjectesSeleccionats() == 1)
            MouNodeCamp(parNode, desti);
        return;
    }
    // Dropped outside the design area: a pending addition is given up.
    if (Frame->OperacioFrame == opAlta && Frame->NouControl == item) {
        // setChecked does not emit clicked, so the button's handler is called by hand.
        Frame->BotoFletxa->setChecked(true);
        Frame->BotoFletxaClick();
    }
}

bool TZ72CampsExtraFinestraDlgEstructura::eventFilter(QObject* watched, QEvent* e)
{
    // Delete without modifiers removes the selection, and the key stops here. A key press with
    // Shift, Ctrl or Alt is left to the tree.
    if (watched == TreeView && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            return false;
        if (k->key() == Qt::Key_Delete && NombreObjectesSeleccionats() > 0) {
            EliminarObjecte(true);
            return true;
        }
        return false;
    }
    if (watched != TreeView->viewport())
        return false;
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // Remembers the node a drag may start from: left button, on an item and not on a heading,
        // and without Shift or Ctrl, which extend the selection. The event goes on to the tree, so
        // the click still selects.
        QTreeWidgetItem* n = TreeView->itemAt(m->position().toPoint());
        fArrossegat = (m->button() == Qt::LeftButton && !(m->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) && n
                       && n->parent() && ItemDeNode(n))
                          ? n
                          : nullptr;
        fPremut = m->globalPosition().toPoint();
        return false;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        // Qt sends the release to the widget that took the press, so drops outside the tree arrive
        // here too.
        auto* m = static_cast<QMouseEvent*>(e);
        QTreeWidgetItem* n = fArrossegat;
        fArrossegat = nullptr;
        // The move counts as a drag from a distance of 4, horizontal and vertical parts added: 2
        // across and 1 down is still a click, 2 and 2 is a drag. The release of a drag is kept
        // from the tree.
        if (n && m->button() == Qt::LeftButton && (m->globalPosition().toPoint() - fPremut).manhattanLength() > 3) {
            AcabaArrossegament(n, m->globalPosition().toPoint());
            return true;
        }
    }
    return false;
}

// ---- Property sheet -----------------------------------------------------------------------------

void tZ72CampsExtraEditorPropietats::keyPressEvent(QKeyEvent* e)
{
    // Enter validates the row and goes no further, so the dialog does not see it and cannot answer
    // it with a button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        if (Full)
            Full->ValidaEditor(this, true);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// Leaving a row applies it if its text differs from ValorInicial. ValidaEditor renews that value
// once a row is accepted, so pressing Enter and then leaving the row does not apply it twice.
void tZ72CampsExtraEditorPropietats::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A message box or a menu taking the focus is no leaving of the row.
    if (Full && e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason
        && text() != ValorInicial.toString())
        Full->ValidaEditor(this, true);
}

// Hands the current text to the expression builder and takes the result back as if it had been
// typed. Cancelling changes nothing. Setting the text from code triggers no validation, hence the
// explicit call.
void tZ72CampsExtraEditorPropietats::BuscaPredefinit()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("#tablas#"), Taules);
    o.fPosaValorOpcio(QStringLiteral("#funcionesSQL#"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("#expresion#"), text());
    o.fPosaValorOpcio(QStringLiteral("#tiporesultado#"), QStringLiteral("C"));
    if (MostraConstructorExpressions(10006, o) != mrOk)
        return;
    setText(o.fBuscaValorOpcio(QStringLiteral("#expresion#")).toString());
    if (Full)
        Full->ValidaEditor(this, true);
}

TZ72CampsExtraFinestraDlgPropietats::TZ72CampsExtraFinestraDlgPropietats(TZ72CampsExtraFinestraDlgContenidora* parContenidora)
    : QWidget(parContenidora), Frame(parContenidora->Frame), FinestraDlgs(parContenidora)
{
    setObjectName(QStringLiteral("DlgPropietats"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBoxPropietats"));
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    l->addWidget(ScrollBox);
    Buida();
}

// Leaves an empty area and not a missing one, because Editor, LlistaTipus, GridValors and Titol
// search fArea directly. The list of objects is cleared as well, so the sheet stops referring to
// items that may be about to go.
void TZ72CampsExtraFinestraDlgPropietats::Buida()
{
    ObjectesReferenciats.clear();
    fObj = nullptr;
    fArea = new QWidget();
    fArea->setObjectName(QStringLiteral("AreaPropietats"));
    ScrollBox->setWidget(fArea);  // the previous area goes
    fY = 5;
}

// The result points into the field list itself, so it must not be kept while fields are added or
// removed. Null for an item without a field and for a field name the list does not hold.
tZ72cExtraEstructuraCamp* TZ72CampsExtraFinestraDlgPropietats::CampDeItem(tZ72cextraComponent* parObj) const
{
    auto* e = dynamic_cast<tZ72cExtraControlEnllacataCamp*>(parObj);
    if (!e)
        return nullptr;
    tZ72cExtraEstructura& est = Frame->cExtraControls->EstructuraBD;
    const int i = IndexCampEstructura(est, e->Camp);
    return i < 0 ? nullptr : &est[size_t(i)];
}

// Reads a property as text; names must come in lower case. A property the object lacks gives an
// empty string, as "amplada" does for a label. Type, length, decimals and default come from the
// field list, the value list from the item.
QString TZ72CampsExtraFinestraDlgPropietats::LlegeixValorPropietat(tZ72cextraComponent* parObj, const QString& parNom,
                                                                   const tZ72cExtraEstructura& parEstructura)
{
    if (!parObj)
        return QString();
    if (parNom == QLatin1String("texte")) {
        if (auto* p = dynamic_cast<tZ72cExtraControlScrollbox*>(parObj))
            return p->Texte;
        if (auto* l = dynamic_cast<tZ72cExtraControlStaticText*>(parObj))
            return l->Texte;
        if (auto* m = dynamic_cast<tZ72cExtraControlMarc*>(parObj))
            return m->Texte;
    }
    auto* c = dynamic_cast<tZ72cExtraControl*>(parObj);
    if (c && parNom == QLatin1String("x"))
        return QString::number(c->x);
    if (c && parNom == QLatin1String("y"))
        return QString::number(c->y);
    if (auto* m = dynamic_cast<tZ72cExtraControlMarc*>(parObj)) {
        if (parNom == QLatin1String("amplada"))
            return QString::number(m->Amplada);
        if (parNom == QLatin1String("alcada"))
            return QString::number(m->Alcada);
    }
    if (auto* e = dynamic_cast<tZ72cExtraControlEnllacataCamp*>(parObj)) {
        if (parNom == QLatin1String("camp"))
            return e->Camp;
        const int i = IndexCampEstructura(parEstructura, e->Camp);
        if (i >= 0) {
            const tZ72cExtraEstructuraCamp& f = parEstructura[size_t(i)];
            if (parNom == QLatin1String("tipus"))
                return QString(f.Tipus);
            if (parNom == QLatin1String("longitud"))
                return QString::number(f.Longitud);
            if (parNom == QLatin1String("decimals"))
                return QString::number(f.Decimals);
            if (parNom == QLatin1String("predefinit"))
                return f.Predefinit;
        }
        if (auto* ed = dynamic_cast<tZ72cExtraControlEdit*>(parObj); ed && parNom == QLatin1String("valors"))
            return ed->Valors;
    }
    return QString();
}

// Finds a row by its lower-case property name. Null means that the current selection does not
// offer that property, so callers have to test for it.
tZ72CampsExtraEditorPropietats* TZ72CampsExtraFinestraDlgPropietats::Editor(const QString& parNom) const
{
    for (auto* e : fArea->findChildren<tZ72CampsExtraEditorPropietats*>())
        if (e->NomPropietat == parNom)
            return e;
    return nullptr;
}

QComboBox* TZ72CampsExtraFinestraDlgPropietats::LlistaTipus() const
{
    return fArea->findChild<QComboBox*>(QStringLiteral("tipus"));
}

QTableWidget* TZ72CampsExtraFinestraDlgPropietats::GridValors() const
{
    return fArea->findChild<QTableWidget*>(QStringLiteral("valors"));
}

QString TZ72CampsExtraFinestraDlgPropietats::Titol() const
{
    auto* l = fArea->findChild<QLabel*>(QStringLiteral("TitolPropietats"));
    return l ? l->text() : QString();
}

void TZ72CampsExtraFinestraDlgPropietats::AfegeixTitol(const QString& parText)
{
    auto* l = new QLabel(parText, fArea);
    l->setObjectName(QStringLiteral("TitolPropietats"));
    QFont f = l->font();
    f.setBold(true);
    f.setUnderline(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: blue"));
    l->move(8, fY);
    fY += 30;
}

tZ72CampsExtraEditorPropietats* TZ72CampsExtraFinestraDlgPropietats::AfegeixPropietatText(const QString& parCaption,
                                                                                          const QString& parNom)
{
    auto* l = new QLabel(parCaption, fArea);
    l->move(18, fY + 3);
    auto* e = new tZ72CampsExtraEditorPropietats(fArea);
    e->setObjectName(parNom);
    // The name is lowered once here, because LlegeixValorPropietat and AplicaPropietat compare
    // with lower-case names.
    e->NomPropietat = parNom.toLower();
    e->Full = this;
    e->ValorInicial = LlegeixValorPropietat(fObj, e->NomPropietat, Frame->cExtraControls->EstructuraBD);
    // With several objects the row starts empty although ValorInicial holds the value of fObj.
    // AplicaPropietat takes an empty row of a multiple selection as "leave as it is".
    if (ObjectesReferenciats.size() == 1)
        e->setText(e->ValorInicial.toString());
    e->setGeometry(128, fY, 150, 21);
    // The other rows hold numbers and take up to five characters, so 99999 is the largest value
    // that fits.
    if (parNom != QLatin1String("texte") && parNom != QLatin1String("camp") && parNom != QLatin1String("predefinit")) {
        e->setMaxLength(5);
        e->setValidator(nullptr);
        e->setInputMask(QString());
    }
    if (parNom == QLatin1String("camp"))
        e->setMaxLength(30);
    fY += 23;
    return e;
}

void TZ72CampsExtraFinestraDlgPropietats::AfegeixPropietatLlista(const QString& parCaption, const QStringList& parCaptions,
                                                                 const QStringList& parCodis)
{
    auto* l = new QLabel(parCaption, fArea);
    l->move(18, fY + 3);
    auto* c = new QComboBox(fArea);
    c->setObjectName(QStringLiteral("tipus"));
    for (int i = 0; i < parCaptions.size(); ++i)
        c->addItem(parCaptions.at(i), parCodis.value(i));
    c->setGeometry(128, fY, 150, 21);
    // A code that is not in the list falls back to the first entry. The index is set before the
    // signal is connected, so filling the row does not count as a change of type.
    if (ObjectesReferenciats.size() == 1)
        c->setCurrentIndex(qMax(0, c->findData(LlegeixValorPropietat(fObj, QStringLiteral("tipus"), Frame->cExtraControls->EstructuraBD))));
    // The type of a field the table already has cannot change.
    bool nou = true;
    // One field with a CampInicial is enough to lock the list for the whole selection.
    for (tZ72cextraComponent* o : ObjectesReferenciats)
        if (auto* e = dynamic_cast<tZ72cExtraControlEnllacataCamp*>(o))
            if (Frame->CampInicial(e->Camp))
                nou = false;
    c->setEnabled(nou);
    connect(c, &QComboBox::currentIndexChanged, this, [this] { CanviTipus(); });
    fY += 23;
}

void TZ72CampsExtraFinestraDlgPropietats::AfegeixPropietatValors(const QString& parCaption)
{
    auto* l = new QLabel(parCaption, fArea);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->move(8, fY);
    fY += 23;
    auto* g = new QTableWidget(1, 2, fArea);
    g->setObjectName(QStringLiteral("valors"));
    g->setHorizontalHeaderLabels({TextCampsExtra(3724, QStringLiteral("Valor")), TextCampsExtra(3725, QStringLiteral("Texto"))});
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    g->setGeometry(18, fY, 270, 4 * 22 + 30);
    const QList<tZ72cExtraValor> valors =
        DescomposaValors(LlegeixValorPropietat(fObj, QStringLiteral("valors"), Frame->cExtraControls->EstructuraBD));
    // One row more than there are values: three values give four rows. Without values the grid
    // keeps the single row it was made with.
    if (!valors.isEmpty())
        g->setRowCount(int(valors.size()) + 1);
    // The cells are filled before cellChanged is connected; otherwise loading would write a partly
    // filled list back to the item.
    for (int i = 0; i < valors.size(); ++i) {
        g->setItem(i, 0, new QTableWidgetItem(valors.at(i).Valor));
        g->setItem(i, 1, new QTableWidgetItem(valors.at(i).Texte));
    }
    const tZ72cExtraEstructuraCamp* camp = CampDeItem(fObj);
    g->setEnabled(camp && camp->Tipus != u'M' && camp->Tipus != u'F');
    connect(g, &QTableWidget::cellChanged, this, [this, g](int fila, int) {
        // A row is always left free at the end for the next entry.
        if (fila == g->rowCount() - 1)
            g->setRowCount(g->rowCount() + 1);
        // The whole grid is written back after a change in one cell, so a value whose text is
        // still to come is already stored on its own.
        SortidaValors();
    });
    fY += g->height() + 5;
}

// Rebuilds the sheet from the selection of the tree that calls it; the type of the sender tells
// which tree. It must run after any change of selection or replacement of items, since the rows
// show copies of the values.
void TZ72CampsExtraFinestraDlgPropietats::CarregaPropietats(QWidget* parSender)
{
    ObjectesReferenciats.clear();
    if (auto* arbre = dynamic_cast<TZ72CampsExtraFinestraDlgEstructura*>(parSender)) {
        // Walks the tree from top to bottom, so the objects come in tree order and not in the
        // order they were clicked.
        for (QTreeWidgetItemIterator it(arbre->TreeView); *it; ++it)
            if ((*it)->isSelected())
                if (tZ72cExtraControl* i = TZ72CampsExtraFinestraDlgEstructura::ItemDeNode(*it))
                    ObjectesReferenciats << i;
    } else if (auto* pest = dynamic_cast<TZ72CampsExtraFinestraDlgPestanyes*>(parSender)) {
        for (QTreeWidgetItem* n : pest->TreeView->selectedItems())
            if (auto* p = dynamic_cast<tZ72cextraComponent*>(n->data(0, kRolItem).value<QObject*>()))
                ObjectesReferenciats << p;
    }
    // Groups: text, position, size, field, values.
    bool gText = !ObjectesReferenciats.isEmpty(), gPos = gText, gMida = gText, gCamp = gText, gValors = gText;
    QString campComu;
    // The groups start switched on, and every object takes away the ones it lacks. A label with a
    // frame leaves text and position; a label with a placed field leaves position alone; two
    // different fields lose the field and value groups.
    for (tZ72cextraComponent* o : ObjectesReferenciats) {
        const bool placat = qobject_cast<QWidget*>(o->fPtrControl.data()) != nullptr;
        if (dynamic_cast<tZ72cExtraControlScrollbox*>(o)) {
            gPos = gMida = gCamp = gValors = false;
        } else if (dynamic_cast<tZ72cExtraControlStaticText*>(o)) {
            gMida = gCamp = gValors = false;
        } else if (dynamic_cast<tZ72cExtraControlMarc*>(o)) {
            gCamp = gValors = false;
        } else if (auto* e = dynamic_cast<tZ72cExtraControlEnllacataCamp*>(o)) {
            gText = gMida = false;
            // An unplaced field has no control on a page, so neither position nor value list is
            // offered.
            if (!placat)
                gPos = gValors = false;
            if (dynamic_cast<tZ72cExtraControlMemo*>(o))
                gValors = false;
            if (!campComu.isNull() && campComu != e->Camp)
                gCamp = gValors = false;
            campComu = e->Camp;
        }
    }
    // fObj is the object whose values the rows show. In a multiple selection the one with the
    // frame's first marker is preferred to the last in the tree.
    fObj = ObjectesReferenciats.isEmpty() ? nullptr : ObjectesReferenciats.last();
    if (ObjectesReferenciats.size() > 1 && !Frame->FNodesMarcatge.isEmpty())
        for (tZ72cextraComponent* o : ObjectesReferenciats)
            if (o->fPtrControl == Frame->FNodesMarcatge.first()->Control.data()) {
                fObj = o;
                break;
            }
    // From here on the finders search the new area, while the old one stays in the scroll box
    // until setWidget replaces it at the end.
    fArea = new QWidget();
    fArea->setObjectName(QStringLiteral("AreaPropietats"));
    fY = 5;
    AfegeixTitol(ObjectesReferenciats.size() > 1 ? TextCampsExtra(3702, QStringLiteral("Propiedades de la selección"))
                                                 : TextCampsExtra(3701, QStringLiteral("Propiedades")));
    const QString taula = Frame->cExtraControls->NomTaula.toUpper();
    if (gText) {
        auto* e = AfegeixPropietatText(TextCampsExtra(3727, QStringLiteral("Texto")), QStringLiteral("texte"));
        // A blank text is refused for a single label or tab. A frame may go without a title, and
        // in a multiple selection blank means no change.
        e->Valida = [this](tZ72CampsExtraEditorPropietats* ed, bool m) {
            if (ObjectesReferenciats.size() <= 1 && !dynamic_cast<tZ72cExtraControlMarc*>(fObj) && ed->text().trimmed().isEmpty()) {
                if (m)
                    Avisa(3722, QStringLiteral("El valor no puede quedar vacío."));
                return false;
            }
            return true;
        };
    }
    if (gPos) {
        AfegeixPropietatText(TextCampsExtra(3705, QStringLiteral("Posición %1")).arg(QStringLiteral("X")), QStringLiteral("x"));
        AfegeixPropietatText(TextCampsExtra(3705, QStringLiteral("Posición %1")).arg(QStringLiteral("Y")), QStringLiteral("y"));
    }
    if (gMida) {
        AfegeixPropietatText(TextCampsExtra(3715, QStringLiteral("Ancho")), QStringLiteral("amplada"));
        AfegeixPropietatText(TextCampsExtra(3716, QStringLiteral("Alto")), QStringLiteral("alcada"));
    }
    if (gCamp) {
        auto* camp = AfegeixPropietatText(TextCampsExtra(3707, QStringLiteral("Campo")), QStringLiteral("camp"));
        // ValidaNomCampDisseny returns 0 or the number of the message to show. For 3726 the
        // warning comes even when messages are off, and the typed text stays to be corrected; the
        // other errors bring back the previous name. An accepted name is put in capitals: "preu"
        // becomes "PREU".
        camp->Valida = [this](tZ72CampsExtraEditorPropietats* ed, bool m) {
            const int id = ValidaNomCampDisseny(ed->text(), ed->ValorInicial.toString(), Frame->cExtraControls->EstructuraBD);
            if (id == 3726) {
                Avisa(3726, QStringLiteral("El nombre del campo sólo puede tener letras, dígitos y \"_\"."));
                return false;  // the text stays as typed
            }
            if (id != 0) {
                if (m) {
                    if (id == 3720)
                        MostraMissatge(TextCampsExtra(3720, QStringLiteral("Ya existe un campo llamado %1.")).arg(ed->text().toUpper()),
                                       mtWarning, mbOK, 0, TextCampsExtra(3700, QStringLiteral("Propiedades")), bdAceptar);
                    else
                        Avisa(id, id == 3723 ? QStringLiteral("El segundo carácter del nombre no puede ser \"_\".")
                                  : id == 3734 ? QStringLiteral("El nombre no puede empezar por un dígito.")
                                               : QStringLiteral("El valor no puede quedar vacío."));
                }
                ed->setText(ed->ValorInicial.toString());
                return false;
            }
            ed->setText(ed->text().trimmed().toUpper());
            return true;
        };
        QStringList captions{TextCampsExtra(3709, QStringLiteral("Texto")), TextCampsExtra(3710, QStringLiteral("Numérico")),
                             TextCampsExtra(3711, QStringLiteral("Fecha"))};
        QStringList codis{QStringLiteral("A"), QStringLiteral("N"), QStringLiteral("F")};
        if (taula != QLatin1String("KDLIN")) {
            captions << TextCampsExtra(3712, QStringLiteral("Memo"));
            codis << QStringLiteral("M");
        }
        AfegeixPropietatLlista(TextCampsExtra(3708, QStringLiteral("Tipo")), captions, codis);
        auto* longitud = AfegeixPropietatText(TextCampsExtra(3713, QStringLiteral("Longitud")), QStringLiteral("longitud"));
        auto* decimals = AfegeixPropietatText(TextCampsExtra(3714, QStringLiteral("Decimales")), QStringLiteral("decimals"));
        // The rows open or close by type with the same rule CanviTipus applies when the type
        // changes; the two have to agree.
        const tZ72cExtraEstructuraCamp* f = CampDeItem(fObj);
        const QChar tipus = f ? f->Tipus : u'A';
        longitud->setEnabled(tipus != u'F' && tipus != u'M');
        decimals->setEnabled(tipus == u'N');
        // Length or decimals the field had at the start, looked up under the name the sheet was
        // loaded with. A field without a CampInicial gets 1 and 0.
        const auto inicial = [this](bool parLongitud) {
            auto* camp = Editor(QStringLiteral("camp"));
            const tZ72cExtraEstructuraCamp* c = Frame->CampInicial(camp ? camp->ValorInicial.toString() : QString());
            if (!c)
                return parLongitud ? 1 : 0;
            return parLongitud ? c->Longitud : c->Decimals;
        };
        // Length and decimals are checked against each other using the rows as they stand now. For
        // a numeric field with "2" in decimals, a length "8" is checked with 2; for a text field
        // the decimals count as 0. A refused value goes back to ValorInicial.
        longitud->Valida = [this, inicial](tZ72CampsExtraEditorPropietats* ed, bool m) {
            if (ObjectesReferenciats.size() > 1)
                return true;
            const QChar t = LlistaTipus() ? TipusDe(LlistaTipus()->currentData().toString()) : QChar(u'A');
            const int d = t == u'N' && Editor(QStringLiteral("decimals")) ? Editor(QStringLiteral("decimals"))->text().toInt() : 0;
            const int id = ValidaLongitudDisseny(ed->text(), t, d, inicial(true));
            if (id != 0) {
                if (m)
                    Avisa(id, QStringLiteral("La longitud no es válida."));
                ed->setText(ed->ValorInicial.toString());
                return false;
            }
            return true;
        };
        // Mirror of the length check: the length comes from its row for a numeric field and counts
        // as 0 for the other types.
        decimals->Valida = [this, inicial](tZ72CampsExtraEditorPropietats* ed, bool m) {
            if (ObjectesReferenciats.size() > 1)
                return true;
            const QChar t = LlistaTipus() ? TipusDe(LlistaTipus()->currentData().toString()) : QChar(u'A');
            const int l = t == u'N' && Editor(QStringLiteral("longitud")) ? Editor(QStringLiteral("longitud"))->text().toInt() : 0;
            const int id = ValidaDecimalsDisseny(ed->text(), t, l, inicial(false));
            if (id != 0) {
                if (m)
                    Avisa(id, QStringLiteral("Los decimales no son válidos."));
                ed->setText(ed->ValorInicial.toString());
                return false;
            }
            return true;
        };
        if (taula != QLatin1String("KDLIN") && taula != QLatin1String("JXASC")) {
            auto* p = AfegeixPropietatText(TextCampsExtra(3736, QStringLiteral("Predefinido")), QStringLiteral("predefinit"));
            p->Taules = Frame->cExtraControls->NomTaula;
            p->setMaxLength(32767);
            // The row gives up 24 pixels to the button beside it: it shrinks from 150 to 126 and
            // ends at 253, and the button runs from 255 to 276, inside the column of the other
            // rows.
            p->resize(p->width() - 24, p->height());
            auto* busca = new QToolButton(fArea);
            busca->setObjectName(QStringLiteral("BuscaPredefinit"));
            busca->setText(QStringLiteral("…"));
            busca->setGeometry(p->geometry().right() + 2, p->y(), 22, p->height());
            // With the editor as context, the connection ends when the editor goes with its area.
            connect(busca, &QToolButton::clicked, p, [p] { p->BuscaPredefinit(); });
        }
    }
    if (gCamp && gValors && dynamic_cast<tZ72cExtraControlEdit*>(fObj))
        AfegeixPropietatValors(TextCampsExtra(3717, QStringLiteral("Lista de valores")));
    // The rows are placed by hand without a layout, so the area has to state its size. Otherwise
    // the scroll box would fit it to the visible part and offer no scrolling.
    fArea->setMinimumSize(300, fY + 5);
    ScrollBox->setWidget(fArea);
}

// Checks a row, applies it and reads the stored value back as the new starting point. False means
// refused, with the model unchanged. An editor that does not belong to this sheet counts as valid
// and nothing is applied.
bool TZ72CampsExtraFinestraDlgPropietats::ValidaEditor(tZ72CampsExtraEditorPropietats* parEditor, bool parMissatges)
{
    if (!parEditor || parEditor->Full != this)
        return true;
    if (parEditor->Valida && !parEditor->Valida(parEditor, parMissatges))
        return false;
    // The text is read again here and not before, because the check may have rewritten it, as it
    // does with field names.
    AplicaPropietat(parEditor, parEditor->NomPropietat);
    parEditor->ValorInicial = LlegeixValorPropietat(fObj, parEditor->NomPropietat, Frame->cExtraControls->EstructuraBD);
    return true;
}

// Brings the other rows into line with the chosen type, then applies it. From numeric to text,
// decimals are cleared and closed and length returns to its starting value. Setting these texts
// applies nothing by itself; AplicaPropietat works out the stored numbers.
void TZ72CampsExtraFinestraDlgPropietats::CanviTipus()
{
    QComboBox* llista = LlistaTipus();
    auto* dec = Editor(QStringLiteral("decimals"));
    auto* lon = Editor(QStringLiteral("longitud"));
    if (!llista || !dec || !lon)
        return;
    const QChar t = TipusDe(llista->currentData().toString());
    if (QTableWidget* g = GridValors())
        g->setEnabled(t != u'M' && t != u'F');
    dec->setEnabled(t == u'N');
    dec->setText(t == u'N' && ObjectesReferenciats.size() == 1 ? dec->ValorInicial.toString() : QString());
    lon->setEnabled(t != u'F' && t != u'M');
    lon->setText(t != u'F' && t != u'M' && ObjectesReferenciats.size() == 1 ? lon->ValorInicial.toString() : QString());
    AplicaPropietat(llista, QStringLiteral("tipus"));
}

void TZ72CampsExtraFinestraDlgPropietats::SortidaValors()
{
    if (QTableWidget* g = GridValors())
        AplicaPropietat(g, QStringLiteral("valors"));
}

// Writes one property to the objects of the sheet. For each object the model comes first, then the
// control on the page and its markers; the tree captions are refreshed at the end. The kind of row
// widget tells how to read the value.
void TZ72CampsExtraFinestraDlgPropietats::AplicaPropietat(QWidget* parRow, const QString& parNom)
{
    QString valor;
    if (auto* e = qobject_cast<QLineEdit*>(parRow))
        valor = e->text();
    else if (auto* c = qobject_cast<QComboBox*>(parRow))
        valor = c->currentData().toString();
    else if (auto* g = qobject_cast<QTableWidget*>(parRow)) {
        for (int i = 0; i < g->rowCount(); ++i) {
            const QString v = g->item(i, 0) ? g->item(i, 0)->text().trimmed() : QString();
            const QString t = g->item(i, 1) ? g->item(i, 1)->text().trimmed() : QString();
            // Blank rows are left out, so the free row at the end adds no entry. The text built
            // here is the form in which DescomposaValors reads the list back.
            if (v.isEmpty() && t.isEmpty())
                continue;
            valor += v + kSeparadorValorText + t + kSeparadorEntrada;
        }
    }
    // Rows of a multiple selection start empty, so an untouched row must not wipe the values of
    // the objects.
    if (ObjectesReferenciats.size() > 1 && valor.isEmpty())
        return;
    tZ72cExtraEstructura& est = Frame->cExtraControls->EstructuraBD;
    auto* arbre = FinestraDlgs->DlgEstructura;
    // Goes by index because a change of type may replace the entry being handled.
    for (int k = 0; k < ObjectesReferenciats.size(); ++k) {
        tZ72cextraComponent* o = ObjectesReferenciats.at(k);
        auto* control = qobject_cast<QWidget*>(o->fPtrControl.data());
        if (auto* p = dynamic_cast<tZ72cExtraControlScrollbox*>(o); p && parNom == QLatin1String("texte")) {
            p->Texte = valor;
            // The page is found by asking which one contains the tab's control. Without a page
            // control the text goes to the frame's title instead.
            if (Frame->fPageControl && control)
                for (int i = 0; i < Frame->fPageControl->count(); ++i)
                    if (Frame->fPageControl->widget(i)->isAncestorOf(control))
                        Frame->fPageControl->setTabText(i, valor);
            if (Frame->fTitol && !Frame->fPageControl)
                Frame->fTitol->setText(valor);
            FinestraDlgs->DlgPestanyes->ConstrueixArbre();
            continue;
        }
        auto* item = dynamic_cast<tZ72cExtraControl*>(o);
        if (!item)
            continue;
        if (parNom == QLatin1String("x") || parNom == QLatin1String("y")) {
            (parNom == QLatin1String("x") ? item->x : item->y) = valor.toInt();
            // An unplaced item has no control, so its numbers change in the model alone.
            if (control) {
                control->move(item->x, item->y);
                Frame->PosicionaNodesMarcatge(control);
            }
        } else if (parNom == QLatin1String("texte")) {
            if (auto* l = dynamic_cast<tZ72cExtraControlStaticText*>(item)) {
                l->Texte = valor;
                if (auto* lc = qobject_cast<QLabel*>(control)) {
                    lc->setText(valor);
                    lc->adjustSize();
                }
            } else if (auto* m = dynamic_cast<tZ72cExtraControlMarc*>(item)) {
                m->Texte = valor;
                if (auto* mc = qobject_cast<tZ72MarcCampsExtra*>(control))
                    mc->SetCaption(valor);
            }
        } else if (parNom == QLatin1String("amplada") || parNom == QLatin1String("alcada")) {
            if (auto* m = dynamic_cast<tZ72cExtraControlMarc*>(item)) {
                (parNom == QLatin1String("amplada") ? m->Amplada : m->Alcada) = valor.toInt();
                if (control) {
                    control->resize(m->Amplada, m->Alcada);
                    Frame->PosicionaNodesMarcatge(control);
                }
            }
        } else if (auto* e = dynamic_cast<tZ72cExtraControlEnllacataCamp*>(item)) {
            const int i = IndexCampEstructura(est, e->Camp);
            if (i < 0)
                continue;
            tZ72cExtraEstructuraCamp& f = est[size_t(i)];
            if (parNom == QLatin1String("camp")) {
                // The frame must hear of the new name while the old one is still in the list.
                // After that the list, the item and the control's object name take the same
                // capitals.
                Frame->CanviatNomCamp(f.NomCamp, valor);
                f.NomCamp = valor.toUpper();
                e->Camp = f.NomCamp;
                if (control)
                    control->setObjectName(kPrefixControlCampExtra + f.NomCamp);
            } else if (parNom == QLatin1String("longitud")) {
                f.Longitud = valor.toInt();
                if (auto* ed = qobject_cast<tZ72Edit*>(control)) {
                    // The width follows the length at 8 pixels per character plus 7, so length 10
                    // gives 87 pixels. The markers have to follow the new size.
                    ed->resize(f.Longitud * 8 + 7, ed->height());
                    Frame->PosicionaNodesMarcatge(control);
                }
            } else if (parNom == QLatin1String("decimals")) {
                f.Decimals = valor.toInt();
            } else if (parNom == QLatin1String("predefinit")) {
                f.Predefinit = valor;
            } else if (parNom == QLatin1String("valors")) {
                auto* ed = dynamic_cast<tZ72cExtraControlEdit*>(e);
                if (!ed)
                    continue;
                ed->Valors = valor;
            } else if (parNom == QLatin1String("tipus")) {
                const QChar nou = valor.isEmpty() ? QChar(u'A') : valor.at(0);
                const QChar antic = f.Tipus;
                f.Tipus = nou;
                // The stored numbers follow the type, using the starting values of the rows and
                // not their text. If the sheet was loaded with a numeric field of 10 and 2,
                // choosing F stores 8 and 0, and going back to N stores 10 and 2 again.
                auto* lon = Editor(QStringLiteral("longitud"));
                auto* dec = Editor(QStringLiteral("decimals"));
                if (nou == u'F') {
                    f.Longitud = 8;
                    f.Decimals = 0;
                } else if (nou == u'A') {
                    f.Longitud = qMax(1, lon ? lon->ValorInicial.toInt() : f.Longitud);
                    f.Decimals = 0;
                } else if (nou == u'M') {
                    f.Longitud = 0;
                    f.Decimals = 0;
                } else {
                    f.Longitud = qMax(1, lon ? lon->ValorInicial.toInt() : f.Longitud);
                    f.Decimals = dec ? dec->ValorInicial.toInt() : 0;
                }
                if ((antic == u'M') != (nou == u'M')) {
                    // Memo and editor are different items: the item is made anew at the same place.
                    tZ72cExtraControlEnllacataCamp* nouItem = nullptr;
                    if (nou == u'M')
                        nouItem = new tZ72cExtraControlMemo(e->parent());
                    else
                        nouItem = new tZ72cExtraControlEdit(e->parent());
                    // Field name and position are what the new item takes over from the old one.
                    nouItem->Camp = e->Camp;
                    nouItem->x = e->x;
                    nouItem->y = e->y;
                    if (control) {
                        Frame->AlliveraNodesMarcatgeDeObjecte(control);
                        delete control;
                    }
                    // The nodes, the sheet's list and fObj are turned to the new item before the
                    // old one is deleted; one left out would keep pointing to freed memory.
                    if (arbre)
                        for (QTreeWidgetItemIterator it(arbre->TreeView); *it; ++it)
                            if (TZ72CampsExtraFinestraDlgEstructura::ItemDeNode(*it) == e)
                                TZ72CampsExtraFinestraDlgEstructura::PosaItemANode(*it, nouItem);
                    ObjectesReferenciats[k] = nouItem;
                    if (fObj == e)
                        fObj = nouItem;
                    delete e;
                    // An item that was shown on a tab gets a new control there; an unplaced one
                    // stays without.
                    auto* pestanya = dynamic_cast<tZ72cExtraControlScrollbox*>(nouItem->parent());
                    if (control && pestanya)
                        control = Frame->NouControlAlFrame(nouItem, pestanya);
                    else
                        control = nullptr;
                    e = nouItem;
                }
                if (auto* ed = qobject_cast<tZ72Edit*>(control); ed && nou != u'M') {
                    ed->resize(f.Longitud * 8 + 7, ed->height());
                    Frame->PosicionaNodesMarcatge(ed);
                }
                if (auto* l = Editor(QStringLiteral("longitud")); l && nou != u'A' && nou != u'N')
                    l->setText(nou == u'F' ? QString() : QString());
            }
        }
    }
    if (arbre)
        arbre->CanviNomNodesSeleccionats();
}

// Takes over a move or resize made on the frame into the rows; the flags tell which values
// changed. Controls other than the one of fObj are ignored.
void TZ72CampsExtraFinestraDlgPropietats::CanviadaPosicioOMida(QWidget* parControl, bool x, bool y, bool w, bool h)
{
    if (!fObj || fObj->fPtrControl != parControl)
        return;
    const auto posa = [this](const QString& nom, bool canvi) {
        if (!canvi)
            return;
        if (auto* e = Editor(nom)) {
            // ValorInicial changes along with the text, so leaving the row later does not look
            // like an edit.
            e->ValorInicial = LlegeixValorPropietat(fObj, nom, Frame->cExtraControls->EstructuraBD);
            e->setText(e->ValorInicial.toString());
        }
    };
    posa(QStringLiteral("x"), x);
    posa(QStringLiteral("y"), y);
    posa(QStringLiteral("amplada"), w);
    posa(QStringLiteral("alcada"), h);
}

// ---- Hosts ---------------------------------------------------------------------------------------

void TZ72cExtraFrame::MostraFinestraObjectes()
{
    // The window is made at the first call and used again afterwards.
    if (!FinestraObjectes)
        FinestraObjectes = new TZ72CampsExtraFinestraDlgContenidora(this);
    // Beside the host, on the screen.
    QWidget* host = fFormContenidora ? fFormContenidora : this;
    const QPoint origen = host->mapToGlobal(QPoint(0, 0));
    const QRect pantalla = host->screen() ? host->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const int amplada = 330;
    // As tall as the host, at least 480, but at most the screen less 40. On a screen 768 high, a
    // host of 700 gives 700 and one of 900 gives 728.
    const int alcada = qMin(pantalla.height() - 40, qMax(480, host->height()));
    int left = origen.x() + host->width();
    // If there is no room to the right of the host, the window is set against the right edge. On a
    // screen from 0 to 1919, a host ending at 1700 would need up to 2030, so the window starts at
    // 1590.
    if (left + amplada > pantalla.right())
        left = qMax(pantalla.left(), pantalla.right() + 1 - amplada);
    const int top = qBound(pantalla.top(), origen.y(), pantalla.bottom() + 1 - alcada);
    FinestraObjectes->setGeometry(left, top, amplada, alcada);
    FinestraObjectes->show();
    // The window's frame stays on the screen too.
    const QRect marc = FinestraObjectes->frameGeometry();
    const QRect dins = FinestraObjectes->geometry();
    // The size of the window's frame is known once it is shown, hence this second pass. A title
    // bar 30 above the top of the screen moves the window down by 30 and takes 30 off its height,
    // which stays at 300 or more. The left side is measured as if the shift for the right side had
    // already been made.
    const int sobraDreta = qMax(0, marc.right() - pantalla.right());
    const int sobraBaix = qMax(0, marc.bottom() - pantalla.bottom());
    const int faltaEsquerra = qMax(0, pantalla.left() - (marc.left() - sobraDreta));
    const int faltaDalt = qMax(0, pantalla.top() - marc.top());
    FinestraObjectes->setGeometry(dins.x() - sobraDreta + faltaEsquerra, dins.y() + faltaDalt,
                                  dins.width(),
                                  qMax(300, dins.height() - sobraBaix - faltaDalt));
    MarcaPestanyaArbre();
}

// An open design is recognised by its frame being a direct child of the window; no separate flag
// is kept. The frame must therefore keep that parent until the design ends.
TZ72cExtraFrame* DissenyadorObert(QWidget* parFinestra)
{
    return parFinestra ? parFinestra->findChild<TZ72cExtraFrame*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

namespace {

// Finds the shared model behind a window. Null when the back end is of another kind, the context
// does not know the table, or the table has no model. The table keeps ownership, so callers must
// not delete it. parAmbit is written just when the table is found.
tZ72cExtraControls* ModelFinestra(tZ72MantMDIF& f, quint8* parAmbit = nullptr)
{
    auto* b = dynamic_cast<tZ72MantMDI_B*>(f.BackEnd());
    if (!b)
        return nullptr;
    tZ72DadesDeThread& context = b->Context();
    QString taula = b->NomTaula;
    // JXASS has its extra fields designed in the model of JXASC.
    if (taula.compare(QLatin1String("JXASS"), Qt::CaseInsensitive) == 0)
        taula = QStringLiteral("JXASC");
    const int n = context.QuinaTaulaEs(taula);
    if (n < 0)
        return nullptr;
    if (parAmbit)
        *parAmbit = AmbitCampsExtra(context, taula);
    return context.Taules[size_t(n)].cExtraControls.get();
}

}  // namespace

void DissenyaCampsExtra(tZ72MantMDIF& f)
{
    // A window takes one design at a time; a second request leaves the open one alone.
    if (DissenyadorObert(&f))
        return;
    tZ72cExtraControls* model = ModelFinestra(f);
    if (!model) {
        MostraMissatge(TextCampsExtra(3770, QStringLiteral("Esta tabla no admite campos extra.")), mtInformation, mbOK, 0,
                       f.windowTitle(), bdAceptar);
        return;
    }
    // The window is the frame's parent, which is how DissenyadorObert finds it.
    // FiDissenyCampsExtra deletes it.
    auto* frame = new TZ72cExtraFrame(&f);
    frame->Prepara(&f, model, f.ColorMarcs, 3, false, true);
}

// Ends a design once the frame has a result; 0 means it is still going on and the call does
// nothing. mrOk saves the design into the shared model, and another result drops it.
void FiDissenyCampsExtra(tZ72MantMDIF& f)
{
    TZ72cExtraFrame* frame = DissenyadorObert(&f);
    if (!frame || frame->cExtraResultat == 0)
        return;
    if (frame->cExtraResultat == mrOk) {
        quint8 ambit = 0;
        tZ72cExtraControls* model = ModelFinestra(f, &ambit);
        if (model) {
            tZ72ResultatCampsExtra r;
            {
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                // The frame's model is the edited one and the window's model the shared one it is
                // saved to. The wait cursor is taken off before a message can appear.
                r = GravaEstructuraCampsExtra(*model, *frame->cExtraControls, ambit);
                QGuiApplication::restoreOverrideCursor();
            }
            // Setting the result back to 0 puts the design in progress again, so later calls
            // return at the top until the user accepts or cancels anew. This is done before the
            // message, which lets other events run while it is open.
            if (!r.Correcte()) {
                // The design stays open for the user to mend it.
                frame->cExtraResultat = 0;
                MostraMissatge(r.Error, mtWarning, mbOK, 0, TextCampsExtra(3750, QStringLiteral("Campos extra")), bdAceptar);
                return;
            }
        }
    }
    // The result is kept aside because the next line frees the frame that holds it.
    const bool acceptat = frame->cExtraResultat == mrOk;
    delete frame;
    if (!acceptat)
        return;  // nothing changed: the window keeps its pages
    // The window's extra pages follow the shared model.
    ConstrueixPestanyesCampsExtra(f);
    // The object list is emptied and loaded again after the pages are rebuilt, so that it does not
    // stay as it was for the former pages.
    f.vLlistaObj.clear();
    f.CarregaLlistaObjectes();
}
