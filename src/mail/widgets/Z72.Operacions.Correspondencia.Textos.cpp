/*
 * Lets the user keep a tree of folders holding RTF texts and find, edit, print, export or reuse
 * them in a sending. Storage and rights belong to a tZ72Correspondencia_B that the page owns; the
 * tree and the grid are copies on screen, changed after the backend has accepted an operation. A
 * command packs the folder path and the old values into options, the name form or a direct
 * ExecutaProces call carries them to the backend, and the answers come back to update the widgets.
 * The form finds the backend through the static BackEnd, which must be set before it runs and
 * cleared when the page dies. Nothing is read from the tables until the page is first entered.
 */
#include "Z72.Operacions.Correspondencia.Textos.h"

#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.EditAdjunts.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.EditorRTF.Finestra.h"
#include "Z72.EditorRTF.Impressio.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.FitxerSencer.h"
#include "Z72.Controls.InfoImpre.h"
#include "Z72.Defs.Impressores.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The fallback is decoded as UTF-8 because some of the literals hold characters outside ASCII,
// such as the opening question mark.
QString T(int parId, const char* parReserva) { return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)); }

// Gives null while GLOB does not exist, so the backend can be built without a context and code
// that needs one has to test for it.
tZ72DadesDeThread* Context() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

constexpr TColor kBlau = 0x00EA7500;  // red 0, green 117, blue 234
// Two roles on a folder's node carry its access letter and its user. CarpetaEsborrable decides
// from them without going back to the tables, so whatever renames or creates a node must keep them
// up to date.
constexpr int kRolAcces = Qt::UserRole;
constexpr int kRolUsuari = Qt::UserRole + 1;

QString Opcio(const tZ72Opcions& o, const char* parNom) { return o.fBuscaValorOpcio(QString::fromLatin1(parNom)).toString(); }

// Reads back the levels that OpcionsDialeg wrote as X_CARPETA1, X_CARPETA2 and so on. Levels
// beyond the folder's depth come in too, and NormalitzaCami gets the whole list before anyone uses
// it.
tZ72CamiCarpeta CamiOpcions(const tZ72Opcions& o)
{
    tZ72CamiCarpeta c;
    for (int n = 1; n <= NivellsCarpetaTextos; ++n)
        c << o.fBuscaValorOpcio(QStringLiteral("X_CARPETA") + QString::number(n)).toString();
    return NormalitzaCami(c);
}

// Accepts a date, a date with time, or text in one of three formats, and gives an invalid date
// when nothing fits. Callers test isValid() and choose their own replacement.
QDate DataOpcio(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    // The order is the order of trial. The text "05/03/2024" does not fit the first format,
    // because two digits are left over, and is taken by the second.
    for (const char* f : {"dd/MM/yy", "dd/MM/yyyy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(s, QString::fromLatin1(f));
        if (d.isValid()) {
            // Qt places a two-digit year in the 1900s. So "05/03/24" is first read as 1924 and
            // becomes 2024, while "05/03/75" stays in 1975; the two digits cover 1950 to 2049.
            if (d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

}  // namespace

// ---- The name dialog ------------------------------------------------------------------------

// ---- Search questions ----

TZ72CorrespondenciaCercaTextos::TZ72CorrespondenciaCercaTextos(QObject* aOwner) : tZ72TrarDef(aOwner) {}

// The names given to the questions here are the keys that LlegeixRespostes looks up, so a name
// changed in one place must change in the other. The thread is not needed, since no default
// depends on it.
tZ72LisrDefArrayObjecteFormulari TZ72CorrespondenciaCercaTextos::DefineixPreguntes(tZ72DadesDeThread*)
{
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = 5430;
    titol.Color = 0x00EA7500;
    tZ72DialegDefObjecteFormulari on;
    on.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    on.Name = QStringLiteral("BuscarEn");
    on.Tag = 5431;
    on.NumeroColumnes = 2;
    // The first choice is the default, which agrees with LlegeixRespostes taking a missing
    // "BuscarEn" as false.
    on.ItemIndexPredefinitRadiooCombo = 0;
    tZ72DialegDefObjecteFormulari subcarpetes;
    subcarpetes.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    subcarpetes.Name = QStringLiteral("Subcarpetas");
    subcarpetes.Tag = 5432;
    subcarpetes.CheckBoxValorPredefinitNoChecked = true;  // ticked at first
    tZ72DialegDefObjecteFormulari valor;
    valor.Tipus = tZ72DialegDefTipusObjecteEdit;
    valor.Name = QStringLiteral("Valor");
    valor.Tag = 5433;
    valor.TipusEdit = tCaracter;
    valor.Longitud = 40;
    valor.LongitudMaxima = 80;
    return {titol, on, subcarpetes, valor};
}

// The three results are filled in even when the answer is false. False means that the text to look
// for is blank after trimming, and BotoF3Click then starts no search.
bool TZ72CorrespondenciaCercaTextos::LlegeixRespostes(const tZ72Opcions& parRespostes, QString& parValor,
                                                      bool& parSubdirs, bool& parContingut)
{
    // An answer may be absent, a real boolean or a text. Absent gives the default; of the texts,
    // "S", "1" and "TRUE" count as ticked in upper or lower case, and anything else, the empty
    // text included, counts as not ticked.
    const auto marcat = [&parRespostes](const char* parNom, bool parDefecte) {
        const QString nom = QString::fromLatin1(parNom);
        if (!parRespostes.ExisteixOpcio(nom))
            return parDefecte;
        const QVariant v = parRespostes.fBuscaValorOpcio(nom);
        if (v.typeId() == QMetaType::Bool)
            return v.toBool();
        const QString t = v.toString().trimmed().toUpper();
        return t == QLatin1String("S") || t == QLatin1String("1") || t == QLatin1String("TRUE");
    };
    parValor = parRespostes.fBuscaValorOpcio(QStringLiteral("Valor")).toString().trimmed();
    parSubdirs = marcat("Subcarpetas", true);
    // The radio group is read like a tick: an answer of 1 becomes the text "1" and asks for a
    // search in the contents, an answer of 0 does not.
    parContingut = marcat("BuscarEn", false);
    return !parValor.isEmpty();
}

tZ72CorrespondenciaPreguntesNomDocument::tZ72CorrespondenciaPreguntesNomDocument(QObject* aOwner) : tZ72TrarDef(aOwner) {}

// Without options the form falls into the branch for editing a text: neither "carpetas" nor "alta"
// is found, so the title is 913 and the name and date start empty.
tZ72LisrDefArrayObjecteFormulari tZ72CorrespondenciaPreguntesNomDocument::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

// Builds the same four questions for folders and texts, new or existing, and varies titles,
// lengths and defaults. The current values arrive in the options whose names start with X_, and
// the answers use the names of the questions, so old and new values can travel together.
tZ72LisrDefArrayObjecteFormulari tZ72CorrespondenciaPreguntesNomDocument::DefineixPreguntes(
    tZ72DadesDeThread* parThread, const tZ72Opcions& o)
{
    // Whatever is not "carpetas" is treated as a text, and below whatever is not "alta" as a
    // change to something that exists.
    const bool carpeta = Opcio(o, "tipo").trimmed().toLower() == QLatin1String("carpetas");
    const QString op = Opcio(o, "operacion").trimmed().toLower();
    const bool alta = op == QLatin1String("alta");
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = carpeta ? (alta ? 914 : 911) : (alta ? 915 : 913);
    titol.Color = kBlau;

    tZ72DialegDefObjecteFormulari nom;
    nom.Tipus = tZ72DialegDefTipusObjecteEdit;
    nom.Name = QStringLiteral("Nombre");
    nom.Tag = 912;
    nom.TipusEdit = tCaracter;
    nom.AdmetBuit = true;
    nom.Longitud = carpeta ? LlargadaNomCarpetaTextos : 40;
    nom.LongitudMaxima = carpeta ? LlargadaNomCarpetaTextos : LlargadaNomTexte;
    // A text brings its name in X_NOMBRE. A folder being edited takes the last level of its path:
    // for A / B the form shows B. For a new folder the path is that of the parent, so the name is
    // left empty.
    if (!carpeta)
        nom.ValorPredefinit = Opcio(o, "X_NOMBRE");
    else if (!alta) {
        const tZ72CamiCarpeta c = CamiOpcions(o);
        nom.ValorPredefinit = c.isEmpty() ? QString() : c.last();
    }

    tZ72DialegDefObjecteFormulari acces;
    acces.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    acces.Name = QStringLiteral("Acceso");
    acces.Tag = 909;
    acces.MostrarMarc = true;
    acces.NumeroColumnes = 1;
    // The three letters stand in the order of the radio buttons, so index 0 answers U, 1 answers R
    // and 2 answers V. The default index below must follow the same order.
    acces.ValorsResultatRadiooCombo = QStringLiteral("U$R$V");
    const QString a = Opcio(o, "X_ACCESO").trimmed().toUpper();
    // For an existing item "R" gives 1 and "V" gives 2; "U", an empty value or any other letter
    // gives 0. A new item starts at 0 whatever X_ACCESO says.
    acces.ItemIndexPredefinitRadiooCombo = alta ? 0 : a == QLatin1String("R") ? 1 : a == QLatin1String("V") ? 2 : 0;

    tZ72DialegDefObjecteFormulari data;
    data.Tipus = tZ72DialegDefTipusObjecteEdit;
    data.Name = QStringLiteral("Fecha");
    data.Tag = 910;
    data.TipusEdit = tData;
    data.AdmetBuit = true;
    QDate d = DataOpcio(o.fBuscaValorOpcio(QStringLiteral("X_FECHA")));
    // Only a new item gets the user's date as default. An existing one without a valid date shows
    // an empty field, so opening its properties does not suggest a date it never had.
    if (alta && !d.isValid() && parThread)
        d = parThread->DataUsuari().date();
    data.ValorPredefinit = d.isValid() ? QVariant(FormataDataCurta(d)) : QVariant(QString());
    // The condition is never true, which hides the date for folders. The question still goes into
    // the result, so the form has the same four entries in both cases.
    if (carpeta)
        data.FormulaVisible = QStringLiteral("(1=2)");
    return {titol, nom, acces, data};
}

// Turns the backend's result into the id of the message to show, 0 standing for no message. The
// switch has no default branch, which lets a compiler warn when a new result lacks a text; a value
// outside the list falls through to the general error below.
int TextIdResultatTextos(tZ72ResultatTextos parResultat)
{
    switch (parResultat) {
    case rtt_Ok: return 0;
    case rtt_NomBuit: return 917;
    case rtt_NomMassaLlarg: return 95400;
    case rtt_Duplicat: return 916;
    case rtt_MassaNivells: return 95401;
    case rtt_ContingutOcult: return 95402;
    case rtt_ContingutReservat: return 95406;
    case rtt_NoExisteix: return 95403;
    case rtt_SenseDrets: return 95404;
    case rtt_Error: return 95405;
    }
    return 95405;
}

// Rebuilds the operation from the options, runs it in the backend and translates the outcome into
// what the form does next. It serves both the form, for creating and changing, and BorraCarpeta
// and BorraTexte, which call it directly.
void tZ72CorrespondenciaPreguntesNomDocument::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    const tZ72Opcions& o = parParametres.Opcions;
    std::unique_ptr<tZ72Correspondencia_B> propi;
    // The page lends its backend through BackEnd. When there is none, one is made for this call
    // and destroyed on return, which is why b must not be kept anywhere.
    tZ72Correspondencia_B* b = BackEnd;
    if (!b) {
        propi = std::make_unique<tZ72Correspondencia_B>(parParametres.Thread ? parParametres.Thread : Context());
        b = propi.get();
    }
    tZ72OperacioTextos op;
    op.Carpeta = Opcio(o, "tipo").trimmed().toLower() == QLatin1String("carpetas");
    op.Operacio = Opcio(o, "operacion").trimmed().toLower();
    op.Cami = CamiOpcions(o);
    op.NomAnterior = Opcio(o, "X_NOMBRE");
    op.Nom = op.Operacio == QLatin1String("baja") ? QString() : Opcio(o, "nombre");
    op.AccesAnterior = Opcio(o, "X_ACCESO");
    // An answer wins when there is one. Deletions run without the form and so have no "Acceso", in
    // which case the old access is carried on; the date below follows the same rule.
    op.Acces = o.ExisteixOpcio(QStringLiteral("Acceso")) ? Opcio(o, "Acceso") : op.AccesAnterior;
    op.Usuari = Opcio(o, "X_USUARIO");
    op.Data = o.ExisteixOpcio(QStringLiteral("fecha")) ? DataOpcio(o.fBuscaValorOpcio(QStringLiteral("fecha")))
                                                        : DataOpcio(o.fBuscaValorOpcio(QStringLiteral("X_FECHA")));
    const bool baixa = op.Operacio == QLatin1String("baja");
    // A deleted text is named by its old name. A deleted folder has an empty name, because the
    // path in op.Cami already ends in the folder itself.
    if (baixa)
        op.Nom = op.Carpeta ? QString() : op.NomAnterior;
    const tZ72ResultatTextos r = b->ExecutaOperacio(op);
    // Kept in a static because the caller of a deletion gets no more than rp_Cancelat back and
    // needs the reason to choose its message.
    DarrerResultat = r;
    // Set after the operation and before the outcome is examined. NouTexte and PropietatsTexte
    // take the user for the grid's hidden column from this option.
    parParametres.Opcions.fPosaValorOpcio(QStringLiteral("X_USUARIO"), op.Usuari);
    if (r == rtt_Ok) {
        parParametres.Resultat = rp_Ok;
        return;
    }
    if (baixa) {
        parParametres.Resultat = rp_Cancelat;  // the callers take 1 as a failed deletion
        return;
    }
    // On a failed creation or change the questions go on, with the message for the result and the
    // focus on the name, so the user can correct what was typed, for instance a duplicate name.
    parParametres.Resultat = rp_ContinuaPreguntes;
    parParametres.DialegTitol = 100;
    parParametres.DialegDescripcio = TextIdResultatTextos(r);
    parParametres.DialegBotons = 0;
    parParametres.ControlAEnfocar = QStringLiteral("nombre");
}

// ---- Preview of a rich text -------------------------------------------------------------------

void MostraPreviewRTF(const tZ72DocumentRTF& parDocument, const QString& parTitol, QWidget* parPare)
{
    // The dialog lives on the stack and is modal, so its child widgets, page images included, are
    // gone when the function returns.
    QDialog d(parPare);
    d.setObjectName(QStringLiteral("PreviewRTF"));
    d.setWindowTitle(parTitol);
    d.resize(860, 700);
    auto* v = new QVBoxLayout(&d);
    auto* scroll = new QScrollArea(&d);
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it
    // and the labels laid out in it.
    auto* pagines = new QWidget;
    auto* vp = new QVBoxLayout(pagines);
    tZ72PaginacioRTF p(parDocument);
    // Pages are counted from 1 to Pagines() inclusive, not from 0.
    for (int i = 1; i <= p.Pagines(); ++i) {
        auto* l = new QLabel;
        l->setPixmap(QPixmap::fromImage(p.Imatge(i, 96)));
        l->setFrameShape(QFrame::Box);
        vp->addWidget(l, 0, Qt::AlignHCenter);
    }
    scroll->setWidget(pagines);
    scroll->setWidgetResizable(true);
    v->addWidget(scroll, 1);
    auto* botons = new QDialogButtonBox(QDialogButtonBox::Close, &d);
    // A Close button has the reject role in Qt, so it is rejected, not accepted, that has to be
    // connected.
    QObject::connect(botons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    v->addWidget(botons);
    d.exec();
}

// ---- The page ------------------------------------------------------------------------------------

tZ72PaginaTextosCorrespondencia::tZ72PaginaTextosCorrespondencia(TZ72Correspondencia* parFinestra, QWidget* parPare)
    : QWidget(parPare), fFinestra(parFinestra), fB(std::make_unique<tZ72Correspondencia_B>(Context()))
{
    // The constructor builds widgets and connections but reads no folders or texts. Entra does
    // that the first time the page is shown.
    setObjectName(QStringLiteral("PanelTextos"));
    // The search works on the page's own backend, so fB has to exist before it and stay the same
    // object while the search lives.
    fCerca = std::make_unique<tZ72CercaTextos>(*fB);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    auto* vertical = new QSplitter(Qt::Vertical, this);
    vertical->setObjectName(QStringLiteral("SplitterDetallTextos"));
    SplitterTextos = new QSplitter(Qt::Horizontal, vertical);
    SplitterTextos->setObjectName(QStringLiteral("SplitterTextos"));
    TreeCarpetes = new QTreeWidget(SplitterTextos);
    TreeCarpetes->setObjectName(QStringLiteral("TreeCarpetes"));
    TreeCarpetes->setHeaderHidden(true);
    TreeCarpetes->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter on the tree, and the one on the grid below, bring focus changes and keys to
    // eventFilter. Without them the buttons would not follow the focus and Insert and Delete would
    // do nothing here.
    TreeCarpetes->installEventFilter(this);
    auto* panelReixa = new QWidget(SplitterTextos);
    panelReixa->setObjectName(QStringLiteral("PanelReixaTextos"));
    auto* vr = new QVBoxLayout(panelReixa);
    vr->setContentsMargins(0, 0, 0, 0);
    auto* titol = new QLabel(T(95410, "Archivos de Texto"), panelReixa);
    titol->setObjectName(QStringLiteral("Titol"));
    titol->setStyleSheet(QStringLiteral("color: rgb(0,117,234); font-weight: bold;"));
    vr->addWidget(titol);
    // The columns are name, access, date and user. The second and fourth have no heading and the
    // fourth is hidden, but TextEditable and TextEsborrable read both, so their order is part of
    // the page's logic.
    ReixaTextos = new QTableWidget(0, 4, panelReixa);
    ReixaTextos->setObjectName(QStringLiteral("ReixaTextos"));
    ReixaTextos->setHorizontalHeaderLabels({T(906, "Nombre"), QString(), T(907, "Fecha"), QString()});
    ReixaTextos->setSelectionBehavior(QAbstractItemView::SelectRows);
    ReixaTextos->setSelectionMode(QAbstractItemView::SingleSelection);
    ReixaTextos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ReixaTextos->verticalHeader()->hide();
    ReixaTextos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ReixaTextos->setColumnWidth(1, 24);
    ReixaTextos->setColumnWidth(2, 80);
    ReixaTextos->setColumnHidden(3, true);
    ReixaTextos->setContextMenuPolicy(Qt::CustomContextMenu);
    ReixaTextos->installEventFilter(this);
    vr->addWidget(ReixaTextos, 1);
    SplitterTextos->setStretchFactor(1, 1);
    SplitterTextos->setSizes({260, 600});
    PanelDetallText = new QWidget(vertical);
    PanelDetallText->setObjectName(QStringLiteral("PanelDetallText"));
    auto* vd = new QVBoxLayout(PanelDetallText);
    vd->setContentsMargins(0, 0, 0, 0);
    TextosDetallText = new tZ72EditorRTF(PanelDetallText);
    TextosDetallText->setObjectName(QStringLiteral("TextosDetallText"));
    // The detail is for reading: the text is protected and takes no focus, so the keyboard stays
    // with the tree and the grid.
    TextosDetallText->SetProtegit(true);
    TextosDetallText->setFocusPolicy(Qt::NoFocus);
    TextosDetallText->SetZoom(100);
    vd->addWidget(TextosDetallText);
    PanelDetallText->hide();
    v->addWidget(vertical, 1);

    PopupMenuCarpeta = new QMenu(this);
    PopupMenuCarpeta->setObjectName(QStringLiteral("PopupMenuCarpeta"));
    QAction* mNova = PopupMenuCarpeta->addAction(T(95419, "Nueva Carpeta"));
    mNova->setObjectName(QStringLiteral("MenuNuevaCarpeta"));
    QAction* mProp = PopupMenuCarpeta->addAction(T(95420, "Propiedades"));
    mProp->setObjectName(QStringLiteral("MenuPropiedadesCarpeta"));
    QAction* mBorra = PopupMenuCarpeta->addAction(T(95421, "Borrar Carpeta"));
    mBorra->setObjectName(QStringLiteral("MenuBorrarCarpeta"));
    PopupMenuTextos = new QMenu(this);
    PopupMenuTextos->setObjectName(QStringLiteral("PopupMenuTextos"));
    QAction* tNou = PopupMenuTextos->addAction(T(95422, "Nuevo Texto"));
    tNou->setObjectName(QStringLiteral("MenuItemNuevoTexto"));
    QAction* tEdita = PopupMenuTextos->addAction(T(95413, "Editar Texto"));
    tEdita->setObjectName(QStringLiteral("MenuItemEditarTexto"));
    QAction* tProp = PopupMenuTextos->addAction(T(95420, "Propiedades"));
    tProp->setObjectName(QStringLiteral("MenuItemPropiedadesTexto"));
    QAction* tBorra = PopupMenuTextos->addAction(T(95423, "Borrar Texto"));
    tBorra->setObjectName(QStringLiteral("MenuItemBorrartexto"));
    connect(mNova, &QAction::triggered, this, [this] { NovaCarpeta(); });
    connect(mProp, &QAction::triggered, this, [this] { PropietatsCarpeta(); });
    connect(mBorra, &QAction::triggered, this, [this] { BorraCarpeta(); });
    connect(tNou, &QAction::triggered, this, [this] { NouTexte(); });
    connect(tEdita, &QAction::triggered, this, [this] { EditaTexte(); });
    connect(tProp, &QAction::triggered, this, [this] { PropietatsTexte(); });
    connect(tBorra, &QAction::triggered, this, [this] { BorraTexte(); });
    // The actions are local pointers and are captured by value, since this function has ended by
    // the time a menu opens. The node under the mouse becomes current first, because the commands
    // and the checks below work on the current node and not on the one clicked.
    connect(TreeCarpetes, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& p) {
        if (QTreeWidgetItem* n = TreeCarpetes->itemAt(p))
            TreeCarpetes->setCurrentItem(n);
        mNova->setEnabled(PotCrearSubcarpeta(DonaNodeSeleccionat()));
        const bool pot = CarpetaEsborrable();
        mProp->setEnabled(pot);
        mBorra->setEnabled(pot);
        PopupMenuCarpeta->popup(TreeCarpetes->viewport()->mapToGlobal(p));
    });
    connect(ReixaTextos, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& p) {
        tEdita->setEnabled(TextEditable());
        tProp->setEnabled(TextEsborrable());
        tBorra->setEnabled(TextEsborrable());
        PopupMenuTextos->popup(ReixaTextos->viewport()->mapToGlobal(p));
    });
    // Any change of folder refills the grid through this connection, whether it comes from the
    // user, a command or a search hit. OmpleArbreCarpetes blocks it and fills the grid itself.
    connect(TreeCarpetes, &QTreeWidget::currentItemChanged, this, [this] {
        OmpleReixaTextos();
        RefrescaBotons();
    });
    connect(TreeCarpetes, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* n) {
        if (!n->parent())
            TreeCarpetes->expandItem(n);  // the root stays open
    });
    // Follows the user's moves through the grid. Code that rebuilds rows blocks the grid's signals
    // and then calls what it needs once.
    connect(ReixaTextos, &QTableWidget::currentCellChanged, this, [this] {
        MostraDetallTexte();
        RefrescaBotons();
    });
    // A double click uses the text in a sending, as F2 does.
    connect(ReixaTextos, &QTableWidget::cellDoubleClicked, this, [this] {
        if (FilaTexte() >= 0)
            UsaTexte();
    });
}

tZ72PaginaTextosCorrespondencia::~tZ72PaginaTextosCorrespondencia()
{
    // A page that was never entered has no tree; saving then would replace the remembered folder
    // with an empty path.
    if (fArbreConstruit)
        GravaCarpetaActiva();
    // The static pointer would otherwise outlive fB. It is cleared only if it still points to this
    // page's backend, so that one set meanwhile by another page is left alone.
    if (tZ72CorrespondenciaPreguntesNomDocument::BackEnd == fB.get())
        tZ72CorrespondenciaPreguntesNomDocument::BackEnd = nullptr;
}

// One door for notices and questions. A handler in OnMissatge answers in place of the dialog, and
// it is the only one to receive parId. Without buttons a plain warning appears; with buttons it is
// a question, passing bdNo if mbYes is among them and bdCancelar otherwise.
int tZ72PaginaTextosCorrespondencia::Missatge(int parId, const QString& parText, int parBotons)
{
    if (OnMissatge)
        return OnMissatge(parId, parText);
    if (parBotons == 0)
        return MostraMissatge(parText, mtWarning, mbOK, 0, window()->windowTitle(), bdAceptar);
    return MostraMissatge(parText, mtConfirmation, parBotons, 0, window()->windowTitle(),
                          (parBotons & mbYes) ? bdNo : bdCancelar);
}

// The first entry opens the tables, then builds the tree, then restores the remembered folder, and
// each step needs the one before it. Later entries keep the tree as it was and only set the focus
// and the buttons.
void tZ72PaginaTextosCorrespondencia::Entra()
{
    if (!fArbreConstruit) {
        fB->ObraTaules();
        OmpleArbreCarpetes();
        CarregaCarpetaActiva();
        fArbreConstruit = true;
    }
    ReixaTextos->setFocus();
    RefrescaBotons();
}

void tZ72PaginaTextosCorrespondencia::Surt() { CercaTXT_Acaba(); }

// Climbs from the node to the root, putting each name in front, so the outermost folder comes
// first. The root has no parent and is left out: for Textos / A / B the path is A, B. The root
// itself and a null node both give an empty path.
tZ72CamiCarpeta tZ72PaginaTextosCorrespondencia::DonaCamiCarpeta(QTreeWidgetItem* parNode) const
{
    tZ72CamiCarpeta c;
    for (QTreeWidgetItem* n = parNode; n && n->parent(); n = n->parent())
        c.prepend(n->text(0));
    return c;
}

QTreeWidgetItem* tZ72PaginaTextosCorrespondencia::DonaNodeSeleccionat() const
{
    if (QTreeWidgetItem* n = TreeCarpetes->currentItem())
        return n;
    const auto sel = TreeCarpetes->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

// A node at depth NivellsCarpetaTextos may not have children, because the options and the
// remembered folder hold no more levels than that.
bool tZ72PaginaTextosCorrespondencia::PotCrearSubcarpeta(QTreeWidgetItem* parNode) const
{
    return parNode && DonaCamiCarpeta(parNode).size() < NivellsCarpetaTextos;
}

// Goes down from the root one level at a time, comparing names exactly, upper and lower case
// included. If A / B exists and A / B / C is asked for, parExacte gives null and otherwise the
// node B is returned. An empty path gives the root.
QTreeWidgetItem* tZ72PaginaTextosCorrespondencia::NodeDeCami(const tZ72CamiCarpeta& parCami, bool parExacte) const
{
    QTreeWidgetItem* n = TreeCarpetes->topLevelItem(0);
    for (const QString& nivell : NormalitzaCami(parCami)) {
        QTreeWidgetItem* fill = nullptr;
        for (int i = 0; n && i < n->childCount() && !fill; ++i)
            if (n->child(i)->text(0) == nivell)
                fill = n->child(i);
        if (!fill)
            return parExacte ? nullptr : n;
        n = fill;
    }
    return n;
}

void tZ72PaginaTextosCorrespondencia::OmpleArbreCarpetes()
{
    // Clearing and setting the current node would each refill the grid through the signal. They
    // are silenced, and the grid is filled once at the end.
    const QSignalBlocker bloqueig(TreeCarpetes);
    TreeCarpetes->clear();
    auto* arrel = new QTreeWidgetItem(TreeCarpetes, {T(921, "Textos")});
    arrel->setData(0, kRolAcces, QStringLiteral("U"));
    for (const tZ72Correspondencia_InfoTexte& f : fB->DonaCarpetes(QString())) {
        const tZ72CamiCarpeta cami = f.Cami();
        // Looks for the parent by the path without its last level; a first-level folder has an
        // empty one and gets the root. Parents must therefore arrive before their children, and
        // each path needs at least one level.
        QTreeWidgetItem* pare = NodeDeCami(cami.mid(0, cami.size() - 1), true);
        if (!pare)
            pare = arrel;  // a folder whose parent is not shown goes to the top
        auto* n = new QTreeWidgetItem(pare, {cami.last()});
        n->setData(0, kRolAcces, f.X_ACCESO);
        n->setData(0, kRolUsuari, f.X_USUARIO);
    }
    TreeCarpetes->expandItem(arrel);
    TreeCarpetes->setCurrentItem(arrel);
    OmpleReixaTextos();
}

// The row must already exist. The date is stored as short text, and PropietatsTexte reads it back
// from the cell with DataOpcio, so the format must remain one that DataOpcio accepts.
void tZ72PaginaTextosCorrespondencia::OmpleFila(int parFila, const tZ72Correspondencia_InfoTexte& t)
{
    ReixaTextos->setItem(parFila, 0, new QTableWidgetItem(t.X_NOMBRE));
    ReixaTextos->setItem(parFila, 1, new QTableWidgetItem(t.X_ACCESO));
    ReixaTextos->setItem(parFila, 2, new QTableWidgetItem(t.X_FECHA.isValid() ? FormataDataCurta(t.X_FECHA) : QString()));
    ReixaTextos->setItem(parFila, 3, new QTableWidgetItem(t.X_USUARIO));
}

// Shows the texts of the selected folder with the first one current. The grid is emptied before
// the node is examined, so with no node selected it ends up empty.
void tZ72PaginaTextosCorrespondencia::OmpleReixaTextos()
{
    const QSignalBlocker bloqueig(ReixaTextos);
    ReixaTextos->setRowCount(0);
    QTreeWidgetItem* n = DonaNodeSeleccionat();
    if (n) {
        const auto textos = fB->DonaTextosDeCarpeta(fB->UsuariLectura(), DonaCamiCarpeta(n));
        ReixaTextos->setRowCount(int(textos.size()));
        for (int i = 0; i < int(textos.size()); ++i)
            OmpleFila(i, textos[size_t(i)]);
        if (!textos.empty())
            ReixaTextos->setCurrentCell(0, 0);
    }
    // The blocked signals would have done this; it runs also for an empty folder, where the
    // previous text must leave the detail.
    MostraDetallTexte();
    RefrescaBotons();
}

// Gives the current row only if it holds a text with a name, and -1 otherwise. The commands rely
// on it before touching the cells of the row.
int tZ72PaginaTextosCorrespondencia::FilaTexte() const
{
    const int f = ReixaTextos->currentRow();
    return f >= 0 && f < ReixaTextos->rowCount() && ReixaTextos->item(f, 0) &&
                   !ReixaTextos->item(f, 0)->text().trimmed().isEmpty()
               ? f
               : -1;
}

QString tZ72PaginaTextosCorrespondencia::NomTexte() const
{
    const int f = FilaTexte();
    return f < 0 ? QString() : ReixaTextos->item(f, 0)->text().trimmed();
}

// Asks the backend with the access and user shown in the row, not with a fresh reading. A change
// made by someone else meanwhile comes to light when the text is saved.
bool tZ72PaginaTextosCorrespondencia::TextEditable() const
{
    const int f = FilaTexte();
    return f >= 0 && fB->PotEditar(ReixaTextos->item(f, 1)->text(), ReixaTextos->item(f, 3)->text());
}

bool tZ72PaginaTextosCorrespondencia::TextEsborrable() const
{
    const int f = FilaTexte();
    return f >= 0 && fB->PotEsborrar(ReixaTextos->item(f, 1)->text(), ReixaTextos->item(f, 3)->text());
}

// The root has no parent and is never deletable. The same answer also enables the folder's
// properties in the menu.
bool tZ72PaginaTextosCorrespondencia::CarpetaEsborrable() const
{
    QTreeWidgetItem* n = DonaNodeSeleccionat();
    return n && n->parent() && fB->PotEsborrar(n->data(0, kRolAcces).toString(), n->data(0, kRolUsuari).toString());
}

void tZ72PaginaTextosCorrespondencia::RefrescaBotons()
{
    if (fFinestra)
        fFinestra->RefrescaBotons();
}

void tZ72PaginaTextosCorrespondencia::CommutaDetall()
{
    PanelDetallText->setVisible(!PanelDetallText->isVisible());
    // On opening, three fifths of the height go to the list and two to the text: 500 pixels give
    // 300 and 200. Nothing is resized on closing.
    if (auto* s = qobject_cast<QSplitter*>(PanelDetallText->parentWidget()); s && PanelDetallText->isVisible())
        s->setSizes({s->height() * 3 / 5, s->height() * 2 / 5});
    MostraDetallTexte();
}

// While the panel is hidden no content is read, so callers may call this freely after each change.
// CommutaDetall calls it once more after opening the panel, as the text was not loaded until then.
void tZ72PaginaTextosCorrespondencia::MostraDetallTexte()
{
    if (!PanelDetallText->isVisible())
        return;
    const QString nom = NomTexte();
    if (nom.isEmpty()) {
        TextosDetallText->Neteja();
        return;
    }
    TextosDetallText->CarregaRTF(fB->DonaContingutTexte(nom, DonaCamiCarpeta(DonaNodeSeleccionat())));
}

// ---- Remembered folder ----

void tZ72PaginaTextosCorrespondencia::CarregaCarpetaActiva()
{
    tZ72DadesDeThread* ctx = fB->Context();
    std::unique_ptr<QDomDocument> doc;
    // Without a context, a stored setting or a document the tree stays where OmpleArbreCarpetes
    // left it, on the root.
    if (!ctx || !LlegeixConfiguracioXML(2, QStringLiteral("TXT_CORR"), fB->UsuariConnectat(), ctx, doc) || !doc)
        return;
    const QDomElement arrel = doc->documentElement();
    // A setting with a later version is ignored. The comparison is between texts: "72.B" is
    // greater than "72.A" and is skipped, while a missing version is empty and is accepted.
    if (arrel.firstChildElement(QStringLiteral("version")).text().trimmed() > QLatin1String("72.A"))
        return;
    tZ72CamiCarpeta cami;
    for (int n = 1; n <= NivellsCarpetaTextos; ++n) {
        const QString nivell = arrel.firstChildElement(QStringLiteral("carpeta") + QString::number(n)).text().trimmed();
        // The levels are consecutive, so the first empty one ends the path.
        if (nivell.isEmpty())
            break;
        cami << nivell;
    }
    // Only the exact folder will do; if it has been deleted or is no longer shown, the root is
    // taken instead of a parent. The change of node fills the grid.
    QTreeWidgetItem* node = NodeDeCami(cami, true);
    TreeCarpetes->setCurrentItem(node ? node : TreeCarpetes->topLevelItem(0));
}

// Writes what CarregaCarpetaActiva reads: the version and one element per level, counted from 1.
// For the root no level is written, which reads back as an empty path and so as the root again.
void tZ72PaginaTextosCorrespondencia::GravaCarpetaActiva()
{
    tZ72DadesDeThread* ctx = fB->Context();
    if (!ctx)
        return;
    QDomDocument doc;
    PreparaDocumentXML(doc);
    QDomElement arrel = doc.createElement(QStringLiteral("cfg_TextosCorrespondencia"));
    doc.appendChild(arrel);
    const auto afegeix = [&](const QString& nom, const QString& valor) {
        QDomElement e = doc.createElement(nom);
        e.appendChild(doc.createTextNode(valor));
        arrel.appendChild(e);
    };
    afegeix(QStringLiteral("version"), QStringLiteral("72.A"));
    const tZ72CamiCarpeta cami = DonaCamiCarpeta(DonaNodeSeleccionat());
    for (int n = 1; n <= cami.size(); ++n)
        if (!cami.at(n - 1).trimmed().isEmpty())
            afegeix(QStringLiteral("carpeta") + QString::number(n), cami.at(n - 1));
    GravaConfiguracioXML(2, QStringLiteral("TXT_CORR"), fB->UsuariConnectat(), ctx, doc);
}

// ---- Folder and text commands ----

tZ72Opcions tZ72PaginaTextosCorrespondencia::OpcionsDialeg(bool parCarpeta, const QString& parOperacio,
                                                            const tZ72CamiCarpeta& parCami, const QString& parNom,
                                                            const QString& parAcces, const QString& parUsuari,
                                                            const QDate& parData) const
{
    // The keys are those that DefineixPreguntes and ExecutaProces look up. All levels are written,
    // the ones beyond the path too, so that the reader can ask for a fixed number of them. Folders
    // have no date and leave X_FECHA out.
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("tipo"), parCarpeta ? QStringLiteral("carpetas") : QStringLiteral("textos"));
    o.fPosaValorOpcio(QStringLiteral("operacion"), parOperacio);
    for (int n = 1; n <= NivellsCarpetaTextos; ++n)
        o.fPosaValorOpcio(QStringLiteral("X_CARPETA") + QString::number(n), NivellCami(parCami, n));
    o.fPosaValorOpcio(QStringLiteral("X_NOMBRE"), parNom);
    o.fPosaValorOpcio(QStringLiteral("X_ACCESO"), parAcces);
    o.fPosaValorOpcio(QStringLiteral("X_USUARIO"), parUsuari);
    if (!parCarpeta)
        o.fPosaValorOpcio(QStringLiteral("X_FECHA"), parData.isValid() ? FormataDataCurta(parData) : QString());
    return o;
}

// True means the operation has been accepted, and the callers then change only the tree or the
// grid. A handler in OnPreguntaNom therefore has to carry out the operation itself if it is to be
// stored.
bool tZ72PaginaTextosCorrespondencia::PreguntaNom(const tZ72Opcions& parOpcions, tZ72Opcions& parRespostes)
{
    // Set before asking, so that ExecutaProces works with this page's backend instead of making
    // one of its own.
    tZ72CorrespondenciaPreguntesNomDocument::BackEnd = fB.get();
    if (OnPreguntaNom)
        return OnPreguntaNom(parOpcions, parRespostes);
    return MostraTractamentAmbResposta(ClasseTractament<tZ72CorrespondenciaPreguntesNomDocument>(), OperacioCorrespondencia,
                                       0, parRespostes, parOpcions) == mrOk;
}

void tZ72PaginaTextosCorrespondencia::NovaCarpeta()
{
    QTreeWidgetItem* n = DonaNodeSeleccionat();
    // The depth is tested again because the Insert key comes here without passing through the menu
    // that disables the command.
    if (!PotCrearSubcarpeta(n))
        return;
    tZ72Opcions r;
    if (!PreguntaNom(OpcionsDialeg(true, QStringLiteral("alta"), DonaCamiCarpeta(n), QString(), QStringLiteral("U"),
                                   fB->UsuariConnectat(), {}),
                     r))
        return;
    auto* nou = new QTreeWidgetItem(n, {r.fBuscaValorOpcio(QStringLiteral("nombre")).toString().trimmed()});
    nou->setData(0, kRolAcces, r.fBuscaValorOpcio(QStringLiteral("Acceso")).toString());
    nou->setData(0, kRolUsuari, fB->UsuariConnectat());
    // Sorting puts the new folder in its alphabetical place. It becomes current afterwards, which
    // refills the grid for it.
    TreeCarpetes->sortItems(0, Qt::AscendingOrder);
    TreeCarpetes->setCurrentItem(nou);
}

void tZ72PaginaTextosCorrespondencia::PropietatsCarpeta()
{
    QTreeWidgetItem* n = DonaNodeSeleccionat();
    if (!n || !n->parent())
        return;
    const QString accesAbans = n->data(0, kRolAcces).toString();
    tZ72Opcions r;
    // The path sent still ends in the old name; the new one comes only in the answers. That is how
    // the backend can tell which folder to change.
    if (!PreguntaNom(OpcionsDialeg(true, QStringLiteral("edicion"), DonaCamiCarpeta(n), n->text(0), accesAbans,
                                   n->data(0, kRolUsuari).toString(), {}),
                     r))
        return;
    n->setText(0, r.fBuscaValorOpcio(QStringLiteral("nombre")).toString().trimmed());
    const QString acces = r.fBuscaValorOpcio(QStringLiteral("Acceso")).toString();
    // The connected user becomes the folder's user on screen only when the access changes. A mere
    // change of name leaves the earlier user in place.
    if (acces != accesAbans) {
        n->setData(0, kRolAcces, acces);
        n->setData(0, kRolUsuari, fB->UsuariConnectat());
    }
    // The node is the same one, so no signal arrives, but its path may have a new name and the
    // texts are read again under it.
    OmpleReixaTextos();
}

void tZ72PaginaTextosCorrespondencia::BorraCarpeta()
{
    QTreeWidgetItem* n = DonaNodeSeleccionat();
    if (!n || !n->parent())
        return;
    const QString nom = n->text(0);
    // Two questions come before the deletion: the first about the folder, the second about the
    // subfolders and texts that go with it. Any answer other than Yes and then OK leaves all as it
    // was.
    if (Missatge(919, T(919, "¿Desea borrar la carpeta %s?").replace(QStringLiteral("%s"), nom), mbYes | mbNo) != mrYes)
        return;
    if (Missatge(920, T(920, "Se borrarán la carpeta %s, sus subcarpetas y todos sus textos.").replace(QStringLiteral("%s"), nom),
                 mbOK | mbCancel) != mrOk)
        return;
    tZ72CorrespondenciaPreguntesNomDocument proces;
    tZ72CorrespondenciaPreguntesNomDocument::BackEnd = fB.get();
    tZ72ParemetresProces p;
    p.Thread = fB->Context();
    p.Opcions = OpcionsDialeg(true, QStringLiteral("baja"), DonaCamiCarpeta(n), nom, n->data(0, kRolAcces).toString(),
                              n->data(0, kRolUsuari).toString(), {});
    // The process runs directly, without the form, since there is nothing to ask. Its failure
    // comes as rp_Cancelat, and the node is then kept.
    proces.ExecutaProces(p);
    if (p.Resultat == rp_Cancelat) {
        const int id = TextIdResultatTextos(tZ72CorrespondenciaPreguntesNomDocument::DarrerResultat);
        Missatge(id, TextIdiomaOReserva(id, QString()));
        return;
    }
    // The parent is taken before the node is deleted, as the node cannot be asked afterwards.
    // Deleting a QTreeWidgetItem also removes it and its children from the tree.
    QTreeWidgetItem* pare = n->parent();
    delete n;
    TreeCarpetes->setCurrentItem(pare);
    // Called explicitly because the deletion may already have made the parent current, and then
    // setCurrentItem changes nothing and sends no signal.
    OmpleReixaTextos();
}

void tZ72PaginaTextosCorrespondencia::NouTexte()
{
    QTreeWidgetItem* n = DonaNodeSeleccionat();
    if (!n)
        return;
    const tZ72CamiCarpeta cami = DonaCamiCarpeta(n);
    tZ72DadesDeThread* ctx = fB->Context();
    // The user's date is preferred to the computer's. It fills the form and serves again below if
    // the answer holds no valid date.
    const QDate avui = ctx && ctx->DataUsuari().isValid() ? ctx->DataUsuari().date() : QDate::currentDate();
    tZ72Opcions r;
    if (!PreguntaNom(OpcionsDialeg(false, QStringLiteral("alta"), cami, QString(), QStringLiteral("U"),
                                   fB->UsuariConnectat(), avui),
                     r))
        return;
    // The new text starts with the content of the one that was current.
    const QString actual = NomTexte();
    // Read while the earlier text is still the current row; once the new row is current, NomTexte
    // would give the new name.
    const QByteArray contingut = actual.isEmpty() ? QByteArray() : fB->DonaContingutTexte(actual, cami);
    tZ72Correspondencia_InfoTexte t;
    t.PosaCami(cami);
    t.X_NOMBRE = r.fBuscaValorOpcio(QStringLiteral("nombre")).toString().trimmed();
    t.X_ACCESO = r.fBuscaValorOpcio(QStringLiteral("Acceso")).toString();
    t.X_USUARIO = r.fBuscaValorOpcio(QStringLiteral("X_USUARIO")).toString();
    t.X_FECHA = DataOpcio(r.fBuscaValorOpcio(QStringLiteral("fecha")));
    if (!t.X_FECHA.isValid())
        t.X_FECHA = avui;
    const int fila = ReixaTextos->rowCount();
    {
        // With signals on, setCurrentCell would load the detail of a text whose content is not
        // written yet. The content is saved first and EditaTexte follows.
        const QSignalBlocker bloqueig(ReixaTextos);
        ReixaTextos->setRowCount(fila + 1);
        OmpleFila(fila, t);
        ReixaTextos->setCurrentCell(fila, 0);
    }
    tZ72ResultatTextos r2 = rtt_Ok;
    // With no content to copy nothing is written here. If the copy fails the reason is shown, but
    // the new text already exists, so its row stays and the editor is still opened.
    if (!contingut.isEmpty() && !fB->GravaContingutTexte(t.X_NOMBRE, cami, contingut, &r2))
        Missatge(TextIdResultatTextos(r2), TextIdiomaOReserva(TextIdResultatTextos(r2), QString()));
    RefrescaBotons();
    EditaTexte();
}

void tZ72PaginaTextosCorrespondencia::PropietatsTexte()
{
    const int f = FilaTexte();
    if (f < 0)
        return;
    tZ72Opcions r;
    // The old values come from the cells, the date as text turned back into a date. The cells are
    // changed only after the form is accepted.
    if (!PreguntaNom(OpcionsDialeg(false, QStringLiteral("edicion"), DonaCamiCarpeta(DonaNodeSeleccionat()),
                                   ReixaTextos->item(f, 0)->text(), ReixaTextos->item(f, 1)->text(),
                                   ReixaTextos->item(f, 3)->text(), DataOpcio(ReixaTextos->item(f, 2)->text())),
                     r))
        return;
    ReixaTextos->item(f, 0)->setText(r.fBuscaValorOpcio(QStringLiteral("nombre")).toString().trimmed());
    ReixaTextos->item(f, 1)->setText(r.fBuscaValorOpcio(QStringLiteral("Acceso")).toString());
    const QDate d = DataOpcio(r.fBuscaValorOpcio(QStringLiteral("fecha")));
    ReixaTextos->item(f, 2)->setText(d.isValid() ? FormataDataCurta(d) : QString());
    ReixaTextos->item(f, 3)->setText(r.fBuscaValorOpcio(QStringLiteral("X_USUARIO")).toString());
    RefrescaBotons();
}

void tZ72PaginaTextosCorrespondencia::BorraTexte()
{
    const int f = FilaTexte();
    if (f < 0)
        return;
    const QString nom = ReixaTextos->item(f, 0)->text();
    if (Missatge(918, T(918, "¿Desea borrar el texto %s?").replace(QStringLiteral("%s"), nom), mbYes | mbNo) != mrYes)
        return;
    // As with folders, the process is called without the form and the row is removed only if the
    // backend has not refused.
    tZ72CorrespondenciaPreguntesNomDocument proces;
    tZ72CorrespondenciaPreguntesNomDocument::BackEnd = fB.get();
    tZ72ParemetresProces p;
    p.Thread = fB->Context();
    p.Opcions = OpcionsDialeg(false, QStringLiteral("baja"), DonaCamiCarpeta(DonaNodeSeleccionat()), nom,
                              ReixaTextos->item(f, 1)->text(), ReixaTextos->item(f, 3)->text(), {});
    proces.ExecutaProces(p);
    if (p.Resultat == rp_Cancelat) {
        const int id = TextIdResultatTextos(tZ72CorrespondenciaPreguntesNomDocument::DarrerResultat);
        Missatge(id, TextIdiomaOReserva(id, QString()));
        return;
    }
    ReixaTextos->removeRow(f);
    MostraDetallTexte();
    RefrescaBotons();
}

void tZ72PaginaTextosCorrespondencia::EditaTexte()
{
    const QString nom = NomTexte();
    // The right to edit is tested here too, because NouTexte calls this directly and not through
    // the menu.
    if (nom.isEmpty() || !TextEditable())
        return;
    const tZ72CamiCarpeta cami = DonaCamiCarpeta(DonaNodeSeleccionat());
    QByteArray rtf = fB->DonaContingutTexte(nom, cami);
    // The editor receives the content and leaves the edited version in the same variable. False
    // means that there is nothing to save.
    const bool desat = OnEditaTexte ? OnEditaTexte(rtf, nom) : ObraDissenyTextesRTF(rtf, nom);
    if (!desat)
        return;
    // A text deleted meanwhile (by another user), or no longer the user's to change, is
    // reported, never lost silently.
    tZ72ResultatTextos r = rtt_Ok;
    if (!fB->GravaContingutTexte(nom, cami, rtf, &r))
        Missatge(TextIdResultatTextos(r), TextIdiomaOReserva(TextIdResultatTextos(r), QString()));
    MostraDetallTexte();
}

// The text becomes either the message or an attachment. With something already written it is
// attached without asking; with an empty message Yes puts it in as the message and No attaches it.
void tZ72PaginaTextosCorrespondencia::UsaTexte()
{
    const QString nom = NomTexte();
    if (nom.isEmpty() || !fFinestra)
        return;
    const QByteArray rtf = fB->DonaContingutTexte(nom, DonaCamiCarpeta(DonaNodeSeleccionat()));
    TZ72Correspondencia& f = *fFinestra;
    bool adjunt = true;
    if (f.EMissatge->DonaText().trimmed().isEmpty()) {
        const int r = Missatge(978, T(978, "¿Desea usar el texto como mensaje?"), mbYes | mbNo);
        if (r != mrYes && r != mrNo)
            return;  // closed without an answer
        adjunt = r == mrNo;
    }
    if (!adjunt) {
        f.EMissatge->Neteja();
        f.EMissatge->CarregaRTF(rtf);
        f.SetCorrespondenciaTipusEnviament(f.CorrespondenciaTipusEnviament());
    } else {
        const QString fitxer = CreaFitxerTemporalCorreu();
        // If the temporary file cannot be created or written, the function ends before the
        // attachment, the subject or the visible page changes.
        if (fitxer.isEmpty() || !EscriuFitxerSencer(fitxer, rtf)) {
            Missatge(993, T(993, "No se ha podido leer o escribir el archivo."));
            return;
        }
        f.EAdjuntar->Add(nom, {{fitxer, true, nom + QStringLiteral(".RTF")}});
    }
    // A subject already typed is respected. Otherwise the text's name is used, cut to what the
    // field admits, since setText would not be a choice of the user's.
    if (f.EAsunto->text().trimmed().isEmpty())
        f.EAsunto->setText(nom.left(f.EAsunto->maxLength()));
    f.PageControl->setCurrentWidget(f.TabEnvios);
}

void tZ72PaginaTextosCorrespondencia::ExportaTexte()
{
    const QString nom = NomTexte();
    if (nom.isEmpty())
        return;
    const QByteArray rtf = fB->DonaContingutTexte(nom, DonaCamiCarpeta(DonaNodeSeleccionat()));
    // After a failed write the file name is asked for again, until the writing succeeds or the
    // user cancels the dialog.
    for (;;) {
        const QString fitxer = OnFitxerExportar
                                   ? OnFitxerExportar(nom)
                                   : QFileDialog::getSaveFileName(this, QString(), nom + QStringLiteral(".RTF"),
                                                                  QStringLiteral("Formato RTF (*.RTF *.rtf)"));
        if (fitxer.isEmpty())
            return;
        // Whole or not at all: a failed write (a full disc) leaves the file that was there.
        if (EscriuFitxerSencer(fitxer, rtf))
            return;
        Missatge(993, T(993, "No se ha podido leer o escribir el archivo."));
        if (OnFitxerExportar)
            return;  // a scripted answer is not asked again
    }
}

// A handler in OnImprimeix receives the raw RTF and nothing more happens. Otherwise the text is
// shown on screen or sent to the printer chosen in the window; with no window or no printer data,
// nothing is printed.
void tZ72PaginaTextosCorrespondencia::ImprimeixTexte(bool parPantalla)
{
    const QString nom = NomTexte();
    if (nom.isEmpty())
        return;
    const QByteArray rtf = fB->DonaContingutTexte(nom, DonaCamiCarpeta(DonaNodeSeleccionat()));
    if (OnImprimeix) {
        OnImprimeix(rtf, nom, parPantalla);
        return;
    }
    tZ72DocumentRTF doc;
    doc.LlegeixRTF(rtf);
    if (parPantalla)
        MostraPreviewRTF(doc, nom, this);
    else if (fFinestra && fFinestra->InfoImpre)
        ImprimeixRTF(doc, fFinestra->InfoImpre->Impressora(), nom);
}

// ---- Search ----

void tZ72PaginaTextosCorrespondencia::BotoF3Click()
{
    // The same command starts and ends the search: while one is active, a second call closes it
    // without asking anything.
    if (fCerca->Activa()) {
        CercaTXT_Acaba();
        return;
    }
    QString valor;
    bool subdirs = true, contingut = false;
    if (OnPreguntesCerca) {
        if (!OnPreguntesCerca(valor, subdirs, contingut))
            return;
    } else {
        tZ72Opcions respostes;
        if (MostraTractamentAmbResposta(ClasseTractament<TZ72CorrespondenciaCercaTextos>(), OperacioCorrespondencia, 0,
                                        respostes, tZ72Opcions()) != mrOk ||
            !TZ72CorrespondenciaCercaTextos::LlegeixRespostes(respostes, valor, subdirs, contingut))
            return;
    }
    // The search starts from the selected folder, and the first hit is looked for at once. The
    // focus goes to the grid so that the arrow keys reach eventFilter.
    fCerca->Inicia(DonaCamiCarpeta(DonaNodeSeleccionat()), valor.trimmed(), subdirs, contingut);
    ReixaTextos->setFocus();
    CercaTXT_Seguent();
}

bool tZ72PaginaTextosCorrespondencia::CercaTXT_Seguent()
{
    bool cancel = false;
    QString m;
    // The result is written into m through the captured reference. Handling pending events at each
    // folder lets the windows repaint during a long search.
    ExecutaOperacioEnProces(window()->windowTitle(), 111, true, [&] {
        m = fCerca->Seguent([&](const QString& parCarpeta) {
            Q_UNUSED(parCarpeta);
            QCoreApplication::processEvents();
            return !cancel;
        });
    });
    // Cancelling is examined before the empty result, so that a search cut short is not reported
    // as one that found nothing.
    if (fCerca->Cancelada()) {
        Missatge(933, T(933, "Cancelado"));
        CercaTXT_Acaba();
        return false;
    }
    if (m.isEmpty()) {
        // Finding nothing at all ends the search. Running out after some hits leaves it active, so
        // the Up key can still go back through them.
        if (fCerca->Coincidents().isEmpty()) {
            Missatge(119, T(119, "No se ha encontrado el texto en el documento."));
            CercaTXT_Acaba();
        } else {
            Missatge(120, T(120, "No hay más coincidencias en esa dirección."));
        }
        return false;
    }
    CercaTXT_MostraResultat(m);
    return true;
}

bool tZ72PaginaTextosCorrespondencia::CercaTXT_Anterior()
{
    const QString m = fCerca->Anterior();
    if (m.isEmpty()) {
        Missatge(120, T(120, "No hay más coincidencias en esa dirección."));
        return false;
    }
    CercaTXT_MostraResultat(m);
    return true;
}

void tZ72PaginaTextosCorrespondencia::CercaTXT_MostraResultat(const QString& parCoincidencia)
{
    // A hit is the folder, the character with code 1 and the name. The last such character is the
    // one that separates: with it at position 7, the folder is the first 7 characters and the name
    // starts at 8.
    const int sep = int(parCoincidencia.lastIndexOf(QChar(1)));
    const tZ72CamiCarpeta cami = CamiDeCercaTextos(parCoincidencia.left(sep));
    const QString nom = parCoincidencia.mid(sep + 1).trimmed();
    // The nearest existing folder is accepted if the exact one is not in the tree. Changing the
    // node fills the grid before the loop below looks for the name in it.
    TreeCarpetes->setCurrentItem(NodeDeCami(cami, false));
    for (int f = 0; f < ReixaTextos->rowCount(); ++f)
        if (ReixaTextos->item(f, 0) && ReixaTextos->item(f, 0)->text().trimmed() == nom) {
            ReixaTextos->setCurrentCell(f, 0);
            break;
        }
}

void tZ72PaginaTextosCorrespondencia::CercaTXT_Acaba() { fCerca->Acaba(); }

// Watches the tree and the grid. The keys it uses return true and go no further; all other events
// reach the widget as usual.
bool tZ72PaginaTextosCorrespondencia::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
        RefrescaBotons();
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // During a search the arrows move between hits instead of rows. Outside it they are not
        // touched and move the selection normally.
        if (fCerca->Activa() && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up)) {
            k->key() == Qt::Key_Down ? CercaTXT_Seguent() : CercaTXT_Anterior();
            return true;
        }
        // The bar takes its keys while the window has the focus; a key handed straight to the
        // tree or the grid does the same.
        if (k->key() == Qt::Key_Insert) {
            // The filter is installed on two widgets, so whatever is not the tree is the grid:
            // Insert there creates a text, and on the tree a folder. Delete is divided in the same
            // way.
            o == TreeCarpetes ? NovaCarpeta() : NouTexte();
            return true;
        }
        if (k->key() == Qt::Key_Delete) {
            o == TreeCarpetes ? BorraCarpeta() : BorraTexte();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}
