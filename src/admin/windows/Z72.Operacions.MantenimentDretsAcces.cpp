/*
 * Edits the access groups and the level each one has on every operation. The grid lists the groups
 * and the tree shows the rights of one of them, held in the working object DretsAcces;
 * fFilaMostrada is the row those rights belong to and NivellModificat tells whether they were
 * edited. Before another group is shown, edited rights go to LlistaDretsAccesModificats, one entry
 * for each group, and coming back to a group reads them from there. GravaOperacions writes the
 * list on accepting, or on closing after a question. Creating and deleting groups goes to the back
 * end at once and is not undone by closing without saving.
 */
#include "Z72.Operacions.MantenimentDretsAcces.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PosaIdioma.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.TreeView2Fonts.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Operacions.MantenimentDretsAcces_B.h"
#include "Z72.Util.Exception.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

// Optional source of the tree's structure. When it is unset or gives an empty list,
// PosaEstructuraOperacions builds the tree from the declared operations and their relations.
std::function<QList<tZ72ElementMenuDrets>()> OnDonaMenuPrincipalDrets;

namespace {

constexpr int TextTitol = 1200;
constexpr int TextLNivells = 1201;
constexpr int TextLOperacions = 1202;
constexpr int TextNomNivell = 1204;
constexpr int TextTitolNivellNou = 1205;
constexpr int TextNivellRefusat = 1206;
constexpr int TextConfirmaGravar = 1207;
constexpr int TextNouNivell = 1208;
constexpr int TextOperacioPredefinida = 1214;
constexpr int TextTipusAcces = 1215;
constexpr int TextConfirmaEsborrar = 1216;
constexpr int TextAvis = 100;
constexpr int TextBotoGravar = 5024;
constexpr int AjudaDretsAcces = 285;

// The size the controls are laid out for. The margins used by resizeEvent are measured against it,
// so both numbers must agree with the rectangles in the constructor.
constexpr int AmpladaDisseny = 795;
constexpr int AlcadaDisseny = 504;
// The window's blue, 0x00BBGGRR.
constexpr TColor ColorBlau = 0x00EA7500u;
const QString kNombreNivel = QStringLiteral("NombreNivel");

// Rows of the built-in groups in the group list.
constexpr int FilaSupervisor = 1;
constexpr int FilaNomesLectura = 2;
// The last built-in row: row 0 is the default group and the groups that can be deleted start at
// row 4. The tests by row number rely on the back end listing the four built-in groups first and
// in this order.
constexpr int FilaSenseAcces = 3;

// The built-in groups (default, supervisor, read only, no access) hold for every company of
// the installation: only its own supervisor changes them, never a company's "Supervisor".
bool GrupIntegratBloquejat(int parFila)
{
    // Row -1, no group shown, is not locked by this test; other checks have to deal with it.
    return parFila >= 0 && parFila <= FilaSenseAcces && !GLOB().EsSupervisorReal();
}

QColor Blau()
{
    return QColorDeTColor(ColorBlau);
}

// The operations tree: tells the window of mouse presses once the tree has moved its
// selection, and lets it swallow the letters of its two-line buttons.
class ArbreOperacions : public tZ72TreeView2Fonts {
public:
    using tZ72TreeView2Fonts::tZ72TreeView2Fonts;

    // Called after the base class has handled the press, with the position in viewport
    // coordinates.
    std::function<void(Qt::MouseButton, const QPoint&)> OnMouseDown;
    // Answers true for a key the tree must not handle.
    std::function<bool(int)> OnEmpassaTecla;

    // The rectangles of a node's icon and of its text (as wide as the text), in viewport
    // coordinates.
    void RectanglesNode(QTreeWidgetItem* node, QRect& icona, QRect& texte) const
    {
        // Rebuilds by hand the option a delegate would draw with and asks the style for the parts,
        // so the hit areas follow the node's own font, its icon and the current style.
        QStyleOptionViewItem opt;
        initViewItemOption(&opt);
        opt.rect = visualItemRect(node);
        opt.text = node->text(0);
        opt.font = FontNode(node);
        opt.fontMetrics = QFontMetrics(opt.font);
        opt.icon = node->icon(0);
        opt.features |= QStyleOptionViewItem::HasDisplay;
        if (!opt.icon.isNull())
            opt.features |= QStyleOptionViewItem::HasDecoration;
        opt.decorationSize = iconSize().isValid() ? iconSize() : QSize(16, 16);
        icona = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, this);
        texte = style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, this);
        // The style's text area can reach far beyond the words; it is cut to the text plus a
        // margin on both sides. With a focus margin of 2, marge is 3, and a text 100 pixels wide
        // gets at most 106. Clicks further right then count as outside the text.
        const int marge = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        texte.setWidth(qMin(texte.width(), opt.fontMetrics.horizontalAdvance(opt.text) + 2 * marge));
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // The base goes first: it moves the current item and so runs OperacionsChanging, which the
        // handler needs to tell a selecting click from a click on the node already selected.
        tZ72TreeView2Fonts::mousePressEvent(e);
        if (OnMouseDown)
            OnMouseDown(e->button(), e->position().toPoint());
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // A swallowed letter does not reach the tree's own keyboard search, which would otherwise
        // jump to a node beginning with it.
        if (OnEmpassaTecla && OnEmpassaTecla(e->key())) {
            e->accept();
            return;
        }
        tZ72TreeView2Fonts::keyPressEvent(e);
    }
};

// Paints one of the tree's 16-pixel state icons.
QIcon PintaIcona(int parImatge)
{
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The cases are access values, because an icon's place in the list is the access level it
    // stands for. Values without a drawing of their own get the grey square.
    switch (parImatge) {
    case AcNingun:  // a red "no entry" sign
        p.setPen(QPen(QColor(150, 0, 0), 1));
        p.setBrush(QColor(220, 30, 30));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.fillRect(QRectF(4, 7, 8, 2.5), Qt::white);
        break;
    case AcLectura: {  // a blue eye
        QPainterPath ull;
        ull.moveTo(1, 8);
        ull.quadTo(8, 0.5, 15, 8);
        ull.quadTo(8, 15.5, 1, 8);
        p.setPen(QPen(QColor(0, 60, 160), 1.2));
        p.setBrush(QColor(200, 225, 255));
        p.drawPath(ull);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 80, 200));
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        break;
    }
    case AcNomesAlta:  // an orange plus: may add, not change
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(235, 140, 0));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
        p.fillRect(QRectF(7, 3.5, 2.2, 9), Qt::white);
        p.fillRect(QRectF(3.5, 7, 9, 2.2), Qt::white);
        break;
    case AcTotal: {  // a green tick
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 150, 40));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        QPen ploma(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(ploma);
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)}));
        break;
    }
    default:  // fixed: a grey square, nothing to choose
        p.setPen(QPen(QColor(120, 120, 120), 1));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 4.5, 7, 7));
        break;
    }
    // The painter must let go of the pixmap before it is handed to the icon.
    p.end();
    return QIcon(pix);
}

// The items of a tree in tree order (parents before their children).
void RecorreNodes(QTreeWidgetItem* parNode, const std::function<void(QTreeWidgetItem*)>& parFes)
{
    // Each node is visited before its children. The function may change data or collapse nodes but
    // must not add or remove any, since the walk goes by index.
    for (int i = 0; i < parNode->childCount(); ++i) {
        QTreeWidgetItem* fill = parNode->child(i);
        parFes(fill);
        RecorreNodes(fill, parFes);
    }
}

// The descendants are collapsed too, so opening the node again later shows one level instead of
// everything that was open before.
void PlegaAmbFills(QTreeWidgetItem* parNode)
{
    RecorreNodes(parNode, [](QTreeWidgetItem* n) { n->setExpanded(false); });
    parNode->setExpanded(false);
}

// A top-level item has no parent item; the invisible root stands in for it, so siblings can be
// walked alike at every level. The node must already be in a tree.
QTreeWidgetItem* PareONArrel(QTreeWidgetItem* parNode)
{
    return parNode->parent() ? parNode->parent() : parNode->treeWidget()->invisibleRootItem();
}

// 0 means no operation: it is the answer for a null node and for one whose code was not set.
qint32 CodiNode(const QTreeWidgetItem* parNode)
{
    return parNode ? parNode->data(0, TZ72DretsAccesMFf::RolCodi).toInt() : 0;
}

// A null node counts as fixed, so callers that test for a fixed image also leave out the case of
// no selection.
int ImatgeNode(const QTreeWidgetItem* parNode)
{
    return parNode ? parNode->data(0, TZ72DretsAccesMFf::RolImatge).toInt() : TZ72DretsAccesMFf::ImatgeFixa;
}

// Double ampersands are set aside under a control character while the single ones are removed:
// "Alta && &Baixa" becomes "Alta & Baixa".
QString SenseAmpersand(QString parText)
{
    // "&&" is a literal ampersand in a caption.
    parText.replace(QLatin1String("&&"), QString(QChar(0x1)));
    parText.remove(QLatin1Char('&'));
    parText.replace(QChar(0x1), QLatin1Char('&'));
    return parText;
}

}  // namespace

QList<QIcon> IconesNivellsAcces()
{
    QList<QIcon> r;
    // The bound is inclusive, as ImatgeFixa itself is the index of the last icon.
    for (int i = 0; i <= TZ72DretsAccesMFf::ImatgeFixa; ++i)
        r.append(PintaIcona(i));
    return r;
}

// Turns a catalogue text into one plain line: accelerators go, "#" becomes a blank and anything up
// to the first "$" is dropped. "X$Altas#de &Clientes" gives "Altas de Clientes". If nothing
// readable is left, the code itself is shown, so a node is never without text.
QString CaptionOperacioDrets(qint32 parCodi)
{
    QString text = Idioma().LlegeixText(parCodi);
    text = SenseAmpersand(text);
    text.replace(QLatin1Char('#'), QLatin1Char(' '));
    const int dolar = text.indexOf(QLatin1Char('$'));
    if (dolar >= 0)
        text = text.mid(dolar + 1);
    if (text.trimmed().isEmpty())
        text = QString::number(parCodi);
    return text;
}

// --- The new-group question dialog ---

tZ72DialegDretsAccesNou::tZ72DialegDretsAccesNou(QObject* aOwner)
    : tZ72TrarDef(aOwner)
{
}

// Asks for one name of up to 30 characters. The field's name is also the key under which
// Boto2LinAClick finds the answer, and the constant options bring back the previous answer as the
// default.
tZ72LisrDefArrayObjecteFormulari tZ72DialegDretsAccesNou::DefineixPreguntes(tZ72DadesDeThread*,
                                                                            const tZ72Opcions& parOpcionsConstants)
{
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = TextTitolNivellNou;
    titol.Color = ColorBlau;

    tZ72DialegDefObjecteFormulari nom;
    nom.Tipus = tZ72DialegDefTipusObjecteEdit;
    nom.Name = kNombreNivel;
    nom.Tag = TextNomNivell;
    nom.TipusEdit = tCaracter;
    nom.Longitud = 30;
    nom.ValorPredefinit = parOpcionsConstants.fBuscaValorOpcio(kNombreNivel).toString();
    return {titol, nom};
}

// Without options the name field starts with no previous answer.
tZ72LisrDefArrayObjecteFormulari tZ72DialegDretsAccesNou::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

// The base sets the buttons first; the ones that have no use in this question are then hidden and
// F1 and F3 kept.
void tZ72DialegDretsAccesNou::fPreparaBotons(tModificacionsAFerAControls& parModificacionsAFerABotons)
{
    tZ72TrarDef::fPreparaBotons(parModificacionsAFerABotons);
    auto& m = parModificacionsAFerABotons;
    for (const tControlsAModificar amagat : {tBoto2LinA, tBoto2LinB, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN})
        m[amagat].pVisible = false;
    m[tBotoF1].pVisible = true;
    m[tBotoF3].pVisible = true;
}


// --- The editor ---

TZ72DretsAccesMFf::TZ72DretsAccesMFf(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72DretsAccesMFf"));
    PosaTag(this, TextTitol);
    setProperty("HelpContext", AjudaDretsAcces);
    resize(AmpladaDisseny, AlcadaDisseny);
    setMinimumSize(650, 383);

    PosaTag(Titol, TextTitol);
    Titol->SetCaption(QStringLiteral("Niveles de Acceso a las Operaciones"));

    // At the design size both boxes are 504 - 64 - 56 = 384 pixels high, and the tree below is 795
    // - 248 - 16 = 531 wide.
    const QRect rectNivells(16, 64, 217, AlcadaDisseny - 64 - 56);
    const QRect rectOperacions(248, 64, AmpladaDisseny - 248 - 16, AlcadaDisseny - 64 - 56);

    Nivells = new tZ72StringGrid(this);
    Nivells->setObjectName(QStringLiteral("Nivells"));
    Nivells->setGeometry(rectNivells);
    Nivells->SetColCount(1);
    Nivells->SetRowCount(0);
    Nivells->SetFixedRows(0);
    Nivells->SetDefaultRowHeight(20);
    Nivells->SetOpcions(toGrid_CursorLineaEntera | toGrid_MostrarCursorQuanNoEnfocat);
    // Called for the cells while they are drawn, so it copes with a missing global object by using
    // a fixed background colour.
    Nivells->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int, int fila, tZ72GridPropietatsCelda& p) {
        p.ColorFons = ExisteixGLOB() ? TColor(GLOB().InactiuFonsColor) : TColor(0x00E1FFFFu);
        // The shown level stands on the cursor's blue: it takes the cursor's own text colour.
        p.FontColor = fila == Nivells->Row() ? clNone : ColorBlau;
        p.Editable = false;
        p.AmpladaAutomatica = true;
    };
    Nivells->OnCellSelect = [this](tZ72GridAbstracte* s, int c, int r) { NivellsCellSelect(s, c, r); };
    Nivells->OnEnter = [this](tZ72StringGrid*) { ActualitzaBotonsDrets(); };

    // Kept in Operacions through its base type, while the callbacks and RectanglesNode belong to
    // the derived one; the window's RectanglesNode casts back to it, so no other kind of tree may
    // be put there.
    auto* arbre = new ArbreOperacions(this);
    Operacions = arbre;
    Operacions->setObjectName(QStringLiteral("Operacions"));
    Operacions->setGeometry(rectOperacions);
    Operacions->setColumnCount(1);
    Operacions->setIndentation(19);
    Operacions->setSelectionMode(QAbstractItemView::SingleSelection);
    Operacions->setSelectionBehavior(QAbstractItemView::SelectRows);
    Operacions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Operacions->setAllColumnsShowFocus(true);
    Operacions->setIconSize(QSize(16, 16));
    Operacions->header()->setStretchLastSection(true);
    ImatgesOperacions = IconesNivellsAcces();
    arbre->OnMouseDown = [this](Qt::MouseButton b, const QPoint& pos) { OperacionsMouseDown(b, pos); };
    arbre->OnEmpassaTecla = [this](int tecla) { return EmpassaLletra(tecla); };
    // Gives the handler the node that was current before, which is how a later click knows whether
    // it has just selected its node.
    connect(Operacions, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* actual, QTreeWidgetItem* anterior) { OperacionsChanging(actual, anterior); });
    connect(Operacions, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { OperacionsExpanding(n); });

    LNivells = new tZ72Label(this);
    LNivells->setObjectName(QStringLiteral("LNivells"));
    PosaTag(LNivells, TextLNivells);
    LNivells->SetCaption(QStringLiteral("Niveles de &Acceso"));
    // The accelerator goes to the grid's inner widget when it has one, and to the grid itself
    // otherwise.
    LNivells->setBuddy(Nivells->Site() ? static_cast<QWidget*>(Nivells->Site()) : Nivells);
    LNivells->move(rectNivells.left(), rectNivells.top() - 18);
    LOperacions = new tZ72Label(this);
    LOperacions->setObjectName(QStringLiteral("LOperacions"));
    PosaTag(LOperacions, TextLOperacions);
    LOperacions->SetCaption(QStringLiteral("&Operaciones / Opciones"));
    LOperacions->setBuddy(Operacions);
    LOperacions->move(rectOperacions.left(), rectOperacions.top() - 18);

    // QRect::right() and bottom() are the last pixel inside, so the tree's margins come out one
    // larger than the gaps: 795 - 778 = 17 on the right and 504 - 447 = 57 below. resizeEvent uses
    // the same calls, and the two agree.
    fMargeDretNivells = AmpladaDisseny - rectNivells.right();
    fMargeDretOperacions = AmpladaDisseny - rectOperacions.right();
    fMargeBaix = AlcadaDisseny - rectOperacions.bottom();

    // The bar: new group, change of level and predefined operation; no links, no lookups,
    // no record navigation.
    Boto2LinA->show();
    Boto2LinB->show();
    Boto2LinC->show();
    AssignaTextIdioma(Boto2LinA, TextNouNivell);
    AssignaTextIdioma(Boto2LinB, TextTipusAcces);
    AssignaTextIdioma(Boto2LinC, TextOperacioPredefinida);
    for (tZ72Boto2Lin* b : {Boto2LinA, Boto2LinB, Boto2LinC}) {
        // The buttons must not take the focus when clicked: the level and predefined buttons are
        // shown while the focus is in the tree, and taking it away would change the state they
        // depend on.
        b->setFocusPolicy(Qt::NoFocus);
        b->SetMostrarLletraGran(true);
    }
    // The letters in case the language texts do not carry them.
    if (Boto2LinA->CaptionLlGran().isEmpty())
        Boto2LinA->SetCaptionLlGran(QStringLiteral("N"));
    if (Boto2LinB->CaptionLlGran().isEmpty())
        Boto2LinB->SetCaptionLlGran(QStringLiteral("T"));
    if (Boto2LinC->CaptionLlGran().isEmpty())
        Boto2LinC->SetCaptionLlGran(QStringLiteral("P"));
    if (Boto2LinA->Caption2Lin().isEmpty())
        Boto2LinA->SetCaption2Lin(QStringLiteral("Nuevo#Nivel"));
    if (Boto2LinB->Caption2Lin().isEmpty())
        Boto2LinB->SetCaption2Lin(QStringLiteral("Tipo#Acceso"));
    if (Boto2LinC->Caption2Lin().isEmpty())
        Boto2LinC->SetCaption2Lin(QStringLiteral("Operación#Predefinida"));
    for (QWidget* amagat : std::initializer_list<QWidget*>{BotoF2, BotoF4, BotoANTERIOR, BotoSEGUENT})
        amagat->hide();
    BotoF3->setEnabled(false);
    BotoINS->setEnabled(false);

    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    // The signal covers the whole application, so focus changes outside this window are filtered
    // out. Having the window as context ends the connection when it is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ara) {
        if (ara && (ara == BotoINT || isAncestorOf(ara)))
            ActualitzaBotonsDrets();
    });
}

TZ72DretsAccesMFf::~TZ72DretsAccesMFf()
{
    // FormDestroy: the pending trees go with the window.
    qDeleteAll(LlistaDretsAccesModificats);
    LlistaDretsAccesModificats.clear();
}

void TZ72DretsAccesMFf::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    qDeleteAll(LlistaDretsAccesModificats);
    LlistaDretsAccesModificats.clear();
    resize(726, AlcadaDisseny);
    if (windowTitle().isEmpty())
        setWindowTitle(SenseAmpersand(Idioma().LlegeixText(TextTitol)));

    QPalette pal = Titol->palette();
    pal.setColor(QPalette::WindowText, Blau());
    Titol->setPalette(pal);
    for (tZ72Label* l : {LNivells, LOperacions}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setPalette(pal);
        l->adjustSize();
    }

    BackEnd = new tZ72dretsaccesmff_b(this);
    DretsAcces = new tZ72DretsAcces(this);
    // The operations and their relations must be in the working object before the tree is built,
    // since PosaEstructuraOperacions reads them from it.
    DretsAcces->Assign(&DretsAccesPrograma());
    Nivells->SetColCount(1);
    QFont negreta = Operacions->font();
    negreta.setBold(true);
    Operacions->SetFont1(negreta);
    UltimTreeNodeEnfocat = nullptr;
    // The groups and the tree have to exist before PosaFila(0), which loads the first group's
    // levels into the nodes. A failure to read the groups is not handled here; it goes up to
    // MostraMantenimentDretsAcces.
    CarregaNivells();
    PosaEstructuraOperacions();
    NivellModificat = false;
    PosaFila(0);
    AssignaTextIdioma(BotoINT, TextBotoGravar);
    BotoINT->setFocus();
    ActualitzaBotonsDrets();
}

void TZ72DretsAccesMFf::resizeEvent(QResizeEvent* e)
{
    TZ72TRAREspecialF::resizeEvent(e);
    // Resizing can happen before the window is fully created, when the margins or the controls are
    // not ready.
    if (!Creada() || !Nivells || !Operacions)
        return;
    // The group list keeps its width; the tree takes the rest; both follow the bottom edge.
    QRect n = Nivells->geometry();
    n.setBottom(height() - fMargeBaix);
    Nivells->setGeometry(n);
    QRect o = Operacions->geometry();
    // Same measure as in the constructor: at a width of 726 the tree's last pixel is 726 - 17 =
    // 709.
    o.setRight(width() - fMargeDretOperacions);
    o.setBottom(height() - fMargeBaix);
    Operacions->setGeometry(o);
}

// --- Loading ---

void TZ72DretsAccesMFf::CarregaNivells()
{
    QStringList llista;
    BackEnd->CarregaLlistaNivells(llista);
    Nivells->SetRowCount(int(llista.size()));
    for (int i = 0; i < llista.size(); ++i)
        Nivells->SetCells(0, i, llista.at(i));
    Nivells->Invalidate();
}

// For reloading once the window is open: the error is shown here and false tells the caller to
// stop, as the rows may not match the stored groups.
bool TZ72DretsAccesMFf::CarregaNivellsAmbAvis()
{
    try {
        CarregaNivells();
    } catch (const Exception& e) {
        MostraMissatgeTitolId(e.message(), mtError, mbOK, AjudaDretsAcces, TextTitol, bdAceptar);
        return false;
    }
    return true;
}

// Adds the declared children of an operation below its node and goes down through theirs. Codes
// without children end the recursion.
void TZ72DretsAccesMFf::AfegeixFillsDrets(QTreeWidgetItem* parNode, qint32 parCodi, int parProfunditat)
{
    // Relations form a forest; the depth only guards against a damaged declaration.
    if (parProfunditat > 32)
        return;
    for (qint32 fill : DretsAcces->DonaFills(parCodi)) {
        // A child stored negative is an option that its parent does not cap; it is edited as
        // the operation it names.
        const qint32 codi = qAbs(fill);
        auto* node = new QTreeWidgetItem(parNode);
        node->setText(0, CaptionOperacioDrets(codi));
        node->setData(0, RolCodi, codi);
        // This role is 1 on the predefined operation among its siblings and 0 on the others;
        // RolCodi and RolImatge hold the operation and the icon shown.
        node->setData(0, Qt::UserRole, 0);
        AfegeixFillsDrets(node, codi, parProfunditat + 1);
    }
}

void TZ72DretsAccesMFf::PosaEstructuraOperacions()
{
    Operacions->clear();
    // Clearing the tree deletes its items, so a remembered node would point to freed memory.
    UltimTreeNodeEnfocat = nullptr;
    const QList<tZ72ElementMenuDrets> menu = OnDonaMenuPrincipalDrets ? OnDonaMenuPrincipalDrets()
                                                                      : QList<tZ72ElementMenuDrets>();
    if (!menu.isEmpty()) {
        // Held in a std::function and captured by reference so that the lambda can call itself for
        // submenus.
        std::function<void(QTreeWidgetItem*, const QList<tZ72ElementMenuDrets>&)> afegeix =
            [&](QTreeWidgetItem* pare, const QList<tZ72ElementMenuDrets>& elements) {
                for (const tZ72ElementMenuDrets& e : elements) {
                    const QString caption = SenseAmpersand(e.Caption);
                    // Separators, blank captions and entries without an operation are left out
                    // together with everything below them.
                    if (caption.trimmed().isEmpty() || caption.trimmed() == QLatin1String("-") || e.Tag == 0)
                        continue;
                    auto* node = new QTreeWidgetItem(pare);
                    node->setText(0, caption);
                    node->setData(0, RolCodi, e.Tag);
                    node->setData(0, Qt::UserRole, 0);
                    // The letterheads' menu lists letterheads, not operations.
                    if (e.Tag != 1026)
                        afegeix(node, e.SubElements);
                    // The operation's declared children follow the nodes of its submenu, if it has
                    // one.
                    AfegeixFillsDrets(node, e.Tag, 0);
                }
            };
        afegeix(Operacions->invisibleRootItem(), menu);
        return;
    }

    // No menu yet: every operation that is nobody's child, in declaration order, with its
    // children below it.
    QSet<qint32> fills;
    // Children are collected by absolute value, as the sign does not name a different operation.
    // With parent 10 and children 20 and -30 the set holds 20 and 30, and 10 alone becomes a root.
    for (const tfZ72DefinicioPareFills& r : DretsAcces->DefinicionsPareFills())
        for (qint32 f : r.Fills)
            fills.insert(qAbs(f));
    QList<qint32> arrels;
    for (const tfZ72DefinicioAcces& d : DretsAcces->DefinicionsAcces())
        if (d.TagID != 0 && !fills.contains(d.TagID) && !arrels.contains(d.TagID))
            arrels.append(d.TagID);
    // A second pass for parents that appear in the relations but have no definition of their own;
    // without it their children would be missing from the tree.
    for (const tfZ72DefinicioPareFills& r : DretsAcces->DefinicionsPareFills())
        if (r.Pare != 0 && !fills.contains(r.Pare) && !arrels.contains(r.Pare))
            arrels.append(r.Pare);
    for (qint32 codi : arrels) {
        auto* node = new QTreeWidgetItem(Operacions);
        node->setText(0, CaptionOperacioDrets(codi));
        node->setData(0, RolCodi, codi);
        node->setData(0, Qt::UserRole, 0);
        AfegeixFillsDrets(node, codi, 0);
    }
}

// Finds the unsaved copy of a group by its name exactly as the grid shows it, or null. The list
// keeps ownership of the object returned.
tZ72DretsAcces* TZ72DretsAccesMFf::BuscaModificat(const QString& parNom) const
{
    for (tZ72DretsAcces* d : LlistaDretsAccesModificats)
        if (d->NomGrupAcces == parNom)
            return d;
    return nullptr;
}

// The level is stored even if there is no icon for it; in that case the node keeps the icon it
// had.
void TZ72DretsAccesMFf::PosaImatge(QTreeWidgetItem* parNode, int parImatge)
{
    parNode->setData(0, RolImatge, parImatge);
    if (parImatge >= 0 && parImatge < ImatgesOperacions.size())
        parNode->setIcon(0, ImatgesOperacions.at(parImatge));
}

void TZ72DretsAccesMFf::CarregaOperacions(const QString& parNomGrup)
{
    // Unsaved edits win over the stored rights, so leaving a group and coming back to it does not
    // lose them.
    if (tZ72DretsAcces* pendent = BuscaModificat(parNomGrup))
        DretsAcces->Assign(pendent);
    else
        DretsAcces->CarregaConfiguracio(parNomGrup, true);

    // Gathered during the walk and marked after it, because MarcaNodePredefinit changes the
    // working object that the walk is still reading.
    QList<QTreeWidgetItem*> predefinits;
    RecorreNodes(Operacions->invisibleRootItem(), [&](QTreeWidgetItem* node) {
        node->setData(0, Qt::UserRole, 0);
        const qint32 codi = CodiNode(node);
        if (codi == 0) {
            PosaImatge(node, ImatgeFixa);
            return;
        }
        if (DretsAcces->EsNodePredefinitActual(codi))
            predefinits.append(node);
        const tZ72ConjuntAccessos possibles = DretsAcces->BuscaAccessosPossibles(codi);
        // Counts the levels the operation admits. With one or none there is nothing to choose and
        // the node gets the fixed icon; with two or more it shows the level the group has now.
        int n = 0;
        for (int a = AcNingun; a <= AcNomesSupervisor; ++a)
            n += ConteAcces(possibles, tZ72Acces(a)) ? 1 : 0;
        PosaImatge(node, n > 1 ? int(DretsAcces->QuinAccesHiHa(codi, false)) : ImatgeFixa);
        // An operation without access keeps its branch closed; OperacionsExpanding prevents it
        // from being opened again.
        if (ImatgeNode(node) == AcNingun)
            PlegaAmbFills(node);
    });
    for (QTreeWidgetItem* node : predefinits)
        MarcaNodePredefinit(node);
    Operacions->viewport()->update();
}

// Records the choice in the working object and repeats it in the tree, clearing the siblings in
// the same pass, so one node at most is marked under a parent.
void TZ72DretsAccesMFf::MarcaNodePredefinit(QTreeWidgetItem* parNode)
{
    if (!parNode)
        return;
    DretsAcces->PosaFillPredefinitActual(CodiNode(parNode));
    QTreeWidgetItem* pare = PareONArrel(parNode);
    for (int i = 0; i < pare->childCount(); ++i)
        pare->child(i)->setData(0, Qt::UserRole, pare->child(i) == parNode ? 1 : 0);
}

// --- Editing ---

void TZ72DretsAccesMFf::CanviaAccesATreeNode()
{
    QTreeWidgetItem* node = Operacions->currentItem();
    if (!node || ImatgeNode(node) == ImatgeFixa)
        return;
    const int fila = fFilaMostrada;
    // Supervisor, read only and no access have fixed levels for everybody. The default group, row
    // 0, gets past the first tests and is stopped by the last one unless the user is the
    // installation's own supervisor.
    if (fila == FilaSupervisor || fila == FilaNomesLectura || fila == FilaSenseAcces || GrupIntegratBloquejat(fila))
        return;
    const qint32 codi = CodiNode(node);
    const tZ72ConjuntAccessos possibles = DretsAcces->BuscaAccessosPossibles(codi);
    NivellModificat = true;

    const int antic = ImatgeNode(node);
    // Goes round the five levels to the next one the operation admits. If it admits levels 0 and 3
    // and is at 3, 4 is skipped and 0 is taken. The step count ends the search even if no level is
    // admitted.
    int nou = (antic + 1) % 5;
    for (int passos = 0; passos < 5 && !ConteAcces(possibles, tZ72Acces(nou)); ++passos)
        nou = (nou + 1) % 5;
    PosaImatge(node, nou);
    // Must come before the block below, which asks the working object for the levels and
    // predefined marks as they stand after the change.
    DretsAcces->ModificaAcces(codi, tZ72Acces(nou));
    if (nou == AcNingun)
        PlegaAmbFills(node);

    QTreeWidgetItem* pare = PareONArrel(node);
    // The predefined operation has just lost its access, so the mark passes to the first sibling
    // that has access and may be predefined. If there is none, the mark stays where it was.
    if (nou == AcNingun && DretsAcces->EsNodePredefinitActual(codi)) {
        for (int i = 0; i < pare->childCount(); ++i) {
            QTreeWidgetItem* germa = pare->child(i);
            const qint32 c = CodiNode(germa);
            if (germa != node && c != 0 && DretsAcces->QuinAccesHiHa(c, false) != AcNingun &&
                DretsAcces->EsNodePredefinible(c)) {
                MarcaNodePredefinit(germa);
                break;
            }
        }
    } else if (antic == AcNingun && nou != AcNingun && DretsAcces->EsNodePredefinible(codi)) {
        // The operation has just gained access. If no sibling has any, it is the only one usable
        // under its parent and becomes the predefined one.
        bool algunAmbAcces = false;
        for (int i = 0; i < pare->childCount(); ++i) {
            QTreeWidgetItem* germa = pare->child(i);
            const qint32 c = CodiNode(germa);
            if (germa != node && c != 0 && DretsAcces->QuinAccesHiHa(c, false) != AcNingun)
                algunAmbAcces = true;
        }
        if (!algunAmbAcces)
            MarcaNodePredefinit(node);
    }
    Operacions->viewport()->update();
    ActualitzaBotonsDrets();
}

void TZ72DretsAccesMFf::CanviaPredefinitATreeNode()
{
    QTreeWidgetItem* node = Operacions->currentItem();
    // The supervisor and read-only rows are not excluded here as they are for levels: whoever may
    // edit built-in groups can choose their predefined operations.
    if (!node || GrupIntegratBloquejat(fFilaMostrada))
        return;
    NivellModificat = true;
    MarcaNodePredefinit(node);
    // Selecting it again makes the tree redraw the node in its new font.
    Operacions->setCurrentItem(nullptr);
    Operacions->setCurrentItem(node);
    // Selecting nothing and then the node has left the remembered node null. Without this line the
    // next click on the same node would be taken for the one that selects it.
    UltimTreeNodeEnfocat = node;
    Operacions->viewport()->update();
    ActualitzaBotonsDrets();
}

// Puts the working rights aside as the group's unsaved copy. The no-access group and rows outside
// the list are not stored, and for them NivellModificat is left as it was.
void TZ72DretsAccesMFf::PosaDretsAccesAModificats(int parRow)
{
    if (parRow < 0 || parRow >= Nivells->RowCount() || parRow == FilaSenseAcces)
        return;
    const QString nom = Nivells->Cells(0, parRow);
    tZ72DretsAcces* pendent = BuscaModificat(nom);
    // An existing copy is overwritten, so a group has one entry however often it is edited. A new
    // one has no owner and belongs to the list.
    if (!pendent) {
        pendent = new tZ72DretsAcces(nullptr);
        LlistaDretsAccesModificats.append(pendent);
    }
    pendent->Assign(DretsAcces);
    // Set after Assign so that the grid's name counts: the working object may carry another, for
    // instance a new name that was refused in Boto2LinAClick.
    pendent->NomGrupAcces = nom;
    NivellModificat = false;
}

bool TZ72DretsAccesMFf::GravaOperacions()
{
    // The group on screen is not in the list yet if it was just edited, and would otherwise be
    // left out.
    if (NivellModificat)
        PosaDretsAccesAModificats(fFilaMostrada);
    tZ72DretsAcces& global = DretsAccesPrograma();
    // Both names go through the same conversion before they are compared, so the own group is
    // recognised even if the two are written in different forms.
    const QString grupPropi = NomGrupEnCastella(global.NomGrupAcces);
    try {
        while (!LlistaDretsAccesModificats.isEmpty()) {
            tZ72DretsAcces* d = LlistaDretsAccesModificats.first();
            // The entry leaves the list after this call succeeds. If the third of three groups
            // fails, the first two are written and gone and the third can be tried again.
            d->GuardaConfiguracio();
            // The user edited his own group: the new levels apply at once.
            if (!grupPropi.isEmpty() && NomGrupEnCastella(d->NomGrupAcces) == grupPropi) {
                global.CarregaConfiguracio(global.NomGrupAcces, true);
                global.AjustaConfiguracioCarregada();
            }
            LlistaDretsAccesModificats.removeFirst();
            delete d;
        }
    } catch (const std::exception& e) {
        // The groups not yet written stay pending.
        const QString text = dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).message()
                                                                 : QString::fromUtf8(e.what());
        MostraMissatgeTitolId(text, mtError, mbOK, AjudaDretsAcces, TextTitol, bdAceptar);
        return false;
    }
    return true;
}

// --- Buttons ---

void TZ72DretsAccesMFf::ActualitzaBotonsDrets()
{
    if (!Creada() || !Nivells || !Operacions)
        return;
    // The base sets the general state first; the rules of this window are applied over it.
    RefrescaBotonsSegonsPosicio();
    // The buttons follow the control with the focus. On the accept button and in the group list
    // the tree's two buttons are hidden; in the tree they depend on the current node and on the
    // group shown. With the focus elsewhere they stay as the base left them.
    QWidget* enfocat = QApplication::focusWidget();
    const int fila = fFilaMostrada;
    if (enfocat == BotoINT) {
        BotoINI->setEnabled(true);
        BotoFIN->setEnabled(false);
        Boto2LinB->hide();
        Boto2LinC->hide();
    } else if (enfocat && (enfocat == Operacions || Operacions->isAncestorOf(enfocat))) {
        BotoINI->setEnabled(false);
        BotoFIN->setEnabled(true);
        QTreeWidgetItem* node = Operacions->currentItem();
        const bool nodeAmbTria = node && ImatgeNode(node) != ImatgeFixa;
        Boto2LinB->setEnabled(fila != FilaSupervisor && fila != FilaNomesLectura && fila != FilaSenseAcces
                              && !GrupIntegratBloquejat(fila));
        Boto2LinB->setVisible(nodeAmbTria);
        const qint32 codi = CodiNode(node);
        // An operation can be made predefined while it has a choice of levels, is declared as
        // predefinable and is not at no access.
        const bool predefinible = nodeAmbTria && DretsAcces->EsNodePredefinible(codi) && ImatgeNode(node) != AcNingun;
        Boto2LinC->setVisible(predefinible);
        if (predefinible)
            Boto2LinC->setEnabled(!DretsAcces->EsNodePredefinitActual(codi) && !GrupIntegratBloquejat(fila));
    } else if (enfocat && (enfocat == Nivells || Nivells->isAncestorOf(enfocat))) {
        BotoINI->setEnabled(false);
        BotoFIN->setEnabled(true);
        Boto2LinB->hide();
        Boto2LinC->hide();
    }
    // Built-in groups cannot be deleted, and neither can row -1, when none is shown.
    BotoSUP->setEnabled(fila > FilaSenseAcces);
}

void TZ72DretsAccesMFf::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
}

// Deliberately does nothing, as ActualitzaBotonsDrets sets this window's buttons directly.
void TZ72DretsAccesMFf::AplicaModificacions(const tModificacionsAFerAControls&)
{
}

// The window closes if everything was written. done() then runs FormCloseQuery, which finds the
// pending list empty and asks nothing.
void TZ72DretsAccesMFf::BotoINTClick()
{
    if (GravaOperacions())
        done(mrOk);
}

void TZ72DretsAccesMFf::BotoINIClick()
{
    Operacions->setFocus();
}

void TZ72DretsAccesMFf::BotoFINClick()
{
    BotoINT->setFocus();
}

void TZ72DretsAccesMFf::Boto2LinBClick()
{
    CanviaAccesATreeNode();
}

void TZ72DretsAccesMFf::Boto2LinCClick()
{
    CanviaPredefinitATreeNode();
}

void TZ72DretsAccesMFf::Boto2LinAClick()
{
    // The shown group's edits are put aside first: the working object is about to take the new
    // group's name, and the list will be loaded again.
    if (NivellModificat)
        PosaDretsAccesAModificats(fFilaMostrada);
    // Repeats the question after a refused name, and ends on cancel, on an empty name, on a failed
    // reload or once the group is created.
    for (;;) {
        tZ72Opcions respostes;
        const int resultat = MostraTractamentAmbResposta(ClasseTractament<tZ72DialegDretsAccesNou>(), TextTitol,
                                                         AjudaDretsAcces, respostes, OpcionsNivellNou);
        if (resultat != mrOk)
            return;
        const QString resposta = respostes.fBuscaValorOpcio(kNombreNivel).toString();
        if (!resposta.isEmpty()) {
            // Keeps the answer as the default for the next time, so a refused name can be
            // corrected instead of typed again.
            OpcionsNivellNou.Clear();
            OpcionsNivellNou.fPosaValorOpcio(kNombreNivel, resposta);
        }
        const QString nom = resposta.trimmed();
        if (nom.isEmpty())
            return;
        // The working object still holds the rights of the group on screen, so the new group
        // starts as a copy of them.
        DretsAcces->NomGrupAcces = nom;
        QString motiu;
        if (!BackEnd->CreaNivell(*DretsAcces, &motiu)) {
            QString text = Idioma().LlegeixText(TextNivellRefusat);
            if (!motiu.isEmpty())
                text += QStringLiteral("\xd") + motiu;
            MostraMissatgeTitolId(text, mtInformation, mbOK, AjudaDretsAcces, TextAvis, bdAceptar);
            continue;
        }
        if (!CarregaNivellsAmbAvis())
            return;
        // If the new name is not found in the list as typed, the first row is shown.
        int fila = 0;
        for (int i = 0; i < Nivells->RowCount(); ++i)
            if (Nivells->Cells(0, i) == nom) {
                fila = i;
                break;
            }
        NivellModificat = false;
        PosaFila(fila);
        ActualitzaBotonsDrets();
        return;
    }
}

void TZ72DretsAccesMFf::BotoSUPClick()
{
    const int fila = fFilaMostrada;
    // The button is disabled for these rows too; the check also covers a row beyond the end of the
    // list.
    if (fila <= FilaSenseAcces || fila >= Nivells->RowCount())
        return;
    const QString nom = Nivells->Cells(0, fila);
    const QString pregunta = Idioma().LlegeixText(TextConfirmaEsborrar).arg(nom);
    // "No" is the default button, so a hasty Enter deletes nothing.
    if (MostraMissatgeTitolId(pregunta, mtConfirmation, mbYes | mbNo, AjudaDretsAcces, TextTitol, bdNo) != mrYes)
        return;
    QString motiu;
    if (!BackEnd->EsborraNivell(DonaNomAccesEnCastella(nom), &motiu)) {
        MostraMissatgeTitolId(motiu, mtError, mbOK, AjudaDretsAcces, TextTitol, bdAceptar);
        return;
    }
    // A deleted group must not come back from its pending copy on confirmation.
    if (tZ72DretsAcces* pendent = BuscaModificat(nom)) {
        LlistaDretsAccesModificats.removeOne(pendent);
        delete pendent;
    }
    // Edits of the deleted group still on screen are dropped, or they would be put aside under the
    // name of whatever group now has its row.
    NivellModificat = false;
    if (!CarregaNivellsAmbAvis())
        return;
    // The following group moves up into the freed row. With rows 0 to 5, deleting 4 shows 4 again,
    // while deleting 5 shows min(5, 4) = 4.
    PosaFila(qMin(fila, Nivells->RowCount() - 1));
    ActualitzaBotonsDrets();
}

// --- Events ---

void TZ72DretsAccesMFf::NivellsCellSelect(tZ72GridAbstracte*, int, int)
{
    if (!Creada() || !DretsAcces)
        return;
    // The row shown last is the one left (the grid may report none when moved by program).
    const int nova = Nivells->Row();
    // Nothing to do for the row already shown; this also keeps a repeated selection from reloading
    // the rights over unsaved edits.
    if (nova < 0 || nova == fFilaMostrada)
        return;
    // Must happen before MostraFila, which changes fFilaMostrada and overwrites the working object
    // with the next group.
    if (NivellModificat)
        PosaDretsAccesAModificats(fFilaMostrada);
    NivellModificat = false;
    MostraFila(nova);
    ActualitzaBotonsDrets();
}

void TZ72DretsAccesMFf::MostraFila(int parRow)
{
    fFilaMostrada = parRow;
    // One group on screen: only its row stays marked.
    for (int i = 0; i < Nivells->RowCount(); ++i)
        if (i != parRow && Nivells->EstaFilaSeleccionada(i))
            Nivells->SeleccionaFila(i, false);
    // A row outside the list loads under an empty group name.
    CarregaOperacions(parRow >= 0 && parRow < Nivells->RowCount() ? Nivells->Cells(0, parRow) : QString());
}

void TZ72DretsAccesMFf::PosaFila(int parRow)
{
    // Forces a reload even if the row is the one already shown. SetRow may call NivellsCellSelect,
    // which loads the group by itself; the test below loads it if that did not happen. Callers
    // must have put edits aside first, since with -1 here PosaDretsAccesAModificats stores
    // nothing.
    fFilaMostrada = -1;
    Nivells->SetRow(parRow);
    if (fFilaMostrada != parRow)
        MostraFila(parRow);
}

// Runs after the current node has changed and keeps the previous one. OperacionsMouseDown compares
// it with the current node.
void TZ72DretsAccesMFf::OperacionsChanging(QTreeWidgetItem*, QTreeWidgetItem* parAnterior)
{
    UltimTreeNodeEnfocat = parAnterior;
    ActualitzaBotonsDrets();
}

// Closes the node again straight away: below an operation without access there is nothing to edit.
void TZ72DretsAccesMFf::OperacionsExpanding(QTreeWidgetItem* parNode)
{
    if (ImatgeNode(parNode) == AcNingun)
        parNode->setExpanded(false);
}

// Tells whether a key is the letter of one of the tree's two buttons while that button is shown.
// With "T" on the level button, the T key is withheld from the tree; once the button is hidden, T
// searches the tree as usual.
bool TZ72DretsAccesMFf::EmpassaLletra(int parTecla) const
{
    for (tZ72Boto2Lin* b : {Boto2LinB, Boto2LinC}) {
        if (b->isHidden() || !b->MostrarLletraGran() || b->CaptionLlGran().isEmpty())
            continue;
        // Qt's codes for special keys lie above 0xFFFF and would not fit in one QChar, so they are
        // left out before the conversion.
        if (parTecla > 0 && parTecla <= 0xFFFF && QString(QChar(parTecla)).toUpper() == b->CaptionLlGran().toUpper())
            return true;
    }
    return false;
}

void TZ72DretsAccesMFf::OperacionsMouseDown(Qt::MouseButton Button, const QPoint& parPos)
{
    QTreeWidgetItem* node = Operacions->currentItem();
    // The press that selected this node left the previous one in UltimTreeNodeEnfocat, so the two
    // differ once. From the next press on they are equal and the click acts.
    if (node != UltimTreeNodeEnfocat) {
        // The click that selects a node does nothing else.
        UltimTreeNodeEnfocat = node;
        return;
    }
    if (!node || Button != Qt::LeftButton || ImatgeNode(node) == ImatgeFixa)
        return;
    const int fila = fFilaMostrada;
    if (fila == FilaSenseAcces)
        return;
    // Only clicks on the selected node's own row count.
    if (Operacions->itemAt(parPos) != node)
        return;
    QRect icona, texte;
    RectanglesNode(node, icona, texte);
    // Where the icon area starts. With the icon at 40 and the text at 60 it is min(40, 59) = 40: a
    // click at 30 does nothing, at 45 it changes the level and at 65 it goes on to the predefined
    // choice. Without an icon rectangle, 17 pixels before the text are taken.
    const int iniciIcona = qMin(icona.isValid() ? icona.left() : texte.left() - 17, texte.left() - 1);
    if (fila != FilaSupervisor && fila != FilaNomesLectura) {
        if (parPos.x() < iniciIcona)
            return;
        if (parPos.x() < texte.left()) {
            CanviaAccesATreeNode();
            return;
        }
    } else if (parPos.x() < texte.left()) {
        return;
    }
    if (parPos.x() > texte.right())
        return;
    if (DretsAcces->EsNodePredefinible(CodiNode(node)) && ImatgeNode(node) != AcNingun)
        CanviaPredefinitATreeNode();
}

void TZ72DretsAccesMFf::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && BotoINT->isEnabled()) {
        // Cleared before the click, which may close the window, so that the key counts as used and
        // goes no further.
        Key = 0;
        BotoINT->click();
        return;
    }
    TZ72TRAREspecialF::FormKeyDown(Key, Shift);
    // Enter never reaches a control.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        Key = 0;
}

void TZ72DretsAccesMFf::FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, const QPoint& MousePos,
                                       bool& Handled)
{
    QWidget* actiu = QApplication::focusWidget();
    const bool arbreEnfocat = actiu && (actiu == Operacions || Operacions->isAncestorOf(actiu));
    if ((actiu == BotoINT || arbreEnfocat) && Operacions->isVisible()) {
        Handled = true;
        // With a modifier held the wheel is taken but does nothing, so it does not reach the base
        // handler either.
        if (Shift != Qt::NoModifier)
            return;
        if (arbreEnfocat) {
            // In the focused tree the wheel moves the selection one node, just as an arrow key
            // does. From the accept button it scrolls one step and leaves the selection alone.
            QKeyEvent tecla(QEvent::KeyPress, WheelDelta < 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
            QApplication::sendEvent(Operacions, &tecla);
        } else {
            Operacions->verticalScrollBar()->triggerAction(WheelDelta < 0 ? QAbstractSlider::SliderSingleStepAdd
                                                                          : QAbstractSlider::SliderSingleStepSub);
        }
        return;
    }
    TZ72TRAREspecialF::FormMouseWheel(Shift, WheelDelta, MousePos, Handled);
}

bool TZ72DretsAccesMFf::FormCloseQuery()
{
    // The group on screen is put aside first, so an edit to it alone is enough to bring up the
    // question.
    if (NivellModificat)
        PosaDretsAccesAModificats(fFilaMostrada);
    if (LlistaDretsAccesModificats.isEmpty())
        return true;
    const int r = MostraMissatgeId(TextConfirmaGravar, mtConfirmation, mbYes | mbNo | mbCancel, AjudaDretsAcces,
                                   TextTitol, bdSi);
    // A failed save keeps the window open, with the unwritten groups still pending.
    if (r == mrYes)
        return GravaOperacions();
    if (r == mrNo) {
        // Answering no discards the edited rights. Any other answer that is not yes falls through
        // to false and keeps both the window and the edits.
        qDeleteAll(LlistaDretsAccesModificats);
        LlistaDretsAccesModificats.clear();
        return true;
    }
    return false;
}

// Every way of ending the dialog passes the closing question here, accepting included. While the
// base closes, fTancant lets a nested call through without asking a second time.
void TZ72DretsAccesMFf::done(int r)
{
    if (fTancant) {
        TZ72TRAREspecialF::done(r);
        return;
    }
    if (!FormCloseQuery())
        return;
    fTancant = true;
    TZ72TRAREspecialF::done(r);
    fTancant = false;
}

int TZ72DretsAccesMFf::ImatgeCodi(qint32 parCodi) const
{
    QTreeWidgetItem* n = NodeCodi(parCodi);
    // -1 means that the operation is not in the tree, as opposed to ImatgeFixa, which is a node
    // with nothing to choose.
    return n ? ImatgeNode(n) : -1;
}

QTreeWidgetItem* TZ72DretsAccesMFf::NodeCodi(qint32 parCodi) const
{
    // An operation can appear more than once, in the menu and below another operation; the first
    // one in tree order is returned. The walk has no early end, hence the test for null.
    QTreeWidgetItem* trobat = nullptr;
    RecorreNodes(Operacions->invisibleRootItem(), [&](QTreeWidgetItem* n) {
        if (!trobat && CodiNode(n) == parCodi)
            trobat = n;
    });
    return trobat;
}

void TZ72DretsAccesMFf::RectanglesNode(QTreeWidgetItem* parNode, QRect& parIcona, QRect& parTexte) const
{
    static_cast<ArbreOperacions*>(Operacions)->RectanglesNode(parNode, parIcona, parTexte);
}

void MostraMantenimentDretsAcces()
{
    // The right is checked before the window is created, so without it nothing is read.
    if (!ComprovaDretOperacio(CodiOperacioDretsAcces))
        return;
    try {
        MostraFinestraModal<TZ72DretsAccesMFf>(CodiOperacioDretsAcces);
    } catch (const Exception& e) {
        // The groups could not be read: the window does not open.
        MostraMissatgeTitolId(e.message(), mtError, mbOK, AjudaDretsAcces, TextTitol, bdAceptar);
    }
}
