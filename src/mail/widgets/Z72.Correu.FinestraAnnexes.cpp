/*
 * Shows and edits the attachments of one record, identified by table name and code, which live in
 * two database tables: one of the company and one shared by all companies. CarregaAnnexes merges
 * both into a grid whose hidden columns hold the state of each row, and the button handlers decide
 * from those cells which table and row to act on. A handler that changes the stored marks or rows
 * reloads the grid, selects the affected row again and posts a refresh to the record window. Two
 * small dialogs collect the properties and the fixed colours. MostraAnnexes opens the window with
 * the user's access level, and InstallaAnnexos connects the attachment functions to the
 * maintenance windows, the reports and the signing.
 */
#include "Z72.Correu.FinestraAnnexes.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.Annexos.h"
#include "Z72.Correu.Signatura.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Finestres.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// The fallback literal is read as UTF-8 because these texts contain accents and inverted question
// marks.
QString T(int id, const char* reserva)
{
    return TextIdiomaOReserva(id, QString::fromUtf8(reserva));
}

// A text that a title or a name follows: it ends in one blank.
QString TP(int id, const char* reserva)
{
    return T(id, reserva).trimmed() + QLatin1Char(' ');
}

// The shown texts of a button: the "&" marks the accelerator, a "#" breaks the line.
QPushButton* Boto(QWidget* pare, const QString& nom, const QString& text)
{
    auto* b = new QPushButton(QString(text).replace(QLatin1Char('#'), QLatin1Char('\n')), pare);
    b->setObjectName(nom);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field could
    // then press one of them. With this off, Enter goes to the button that a dialog marks with
    // setDefault.
    b->setAutoDefault(false);
    return b;
}

// Gives an empty text for a table that the context does not know, and the table's own name when
// its definition has no title number. The window's constructor replaces the empty text with the
// table name.
QString TitolDeTaula(tZ72DadesDeThread& ctx, const QString& nomTaula)
{
    const int n = ctx.QuinaTaulaEs(nomTaula);
    // The lookup result is used as an index, so a negative or too large value has to be stopped
    // here.
    if (n < 0 || n >= int(ctx.Taules.size()))
        return {};
    const tZ72DefTaula& t = ctx.Taules[size_t(n)];
    return t.TitolFitxeriCamps ? TextIdiomaOReserva(t.TitolFitxeriCamps, nomTaula) : nomTaula;
}

// Returns the group and hands back its two radio buttons through the reference parameters. Neither
// is checked here, so the caller must choose one, or the dialog would open with no location
// selected. Sharing the group as parent makes the two exclusive.
QGroupBox* GrupLocalitzacio(QWidget* pare, const QString& titol, const QString& nomGrup, QRadioButton*& compartida,
                            QRadioButton*& empresa)
{
    auto* g = new QGroupBox(titol, pare);
    g->setObjectName(QStringLiteral("Localitzacio"));
    // The accessible name comes from a separate text because the visible title contains the "&" of
    // its accelerator.
    g->setAccessibleName(nomGrup);
    compartida = new QRadioButton(T(5257, "&Compartida con todas las Empresas"), g);
    compartida->setObjectName(QStringLiteral("Compartida"));
    empresa = new QRadioButton(T(5258, "&Sólo para esta Empresa"), g);
    empresa->setObjectName(QStringLiteral("NomesEmpresa"));
    auto* l = new QHBoxLayout(g);
    l->addWidget(compartida);
    l->addWidget(empresa);
    return g;
}

}  // namespace

// --- Properties ------------------------------------------------------------------------------

TZ72FinestraAnnexesPropietats::TZ72FinestraAnnexesPropietats(QWidget* parPare, const QString& parTitolTaula,
                                                             bool parPotModificar, bool parActivarLocalitzacio,
                                                             bool parImatgeFitxa)
    : QDialog(parPare), fImatgeFitxa(parImatgeFitxa)
{
    setObjectName(QStringLiteral("Z72FinestraAnnexesPropietats"));
    setWindowTitle(TP(5255, "Propiedades del Documento Anexo:") + parTitolTaula);
    auto* l = new QVBoxLayout(this);
    auto* titol = new QLabel(T(5250, "Propiedades del Documento Anexo"), this);
    titol->setObjectName(QStringLiteral("Titol"));
    l->addWidget(titol);
    auto* fila = new QHBoxLayout;
    auto* lNom = new QLabel(T(5251, "&Nombre"), this);
    EditNom = new QLineEdit(this);
    EditNom->setObjectName(QStringLiteral("Nom"));
    EditNom->setMaxLength(70);
    lNom->setBuddy(EditNom);
    fila->addWidget(lNom);
    fila->addWidget(EditNom, 1);
    l->addLayout(fila);
    auto* fila2 = new QHBoxLayout;
    auto* lData = new QLabel(T(5253, "&Fecha"), this);
    EditData = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    EditData->setObjectName(QStringLiteral("Data"));
    EditData->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    EditData->setCalendarPopup(true);
    lData->setBuddy(EditData);
    fila2->addWidget(lData);
    fila2->addWidget(EditData);
    fila2->addStretch(1);
    l->addLayout(fila2);
    QGroupBox* g = GrupLocalitzacio(this, T(5252, "&Localización"), T(5254, "Localización"), Compartida, NomesEmpresa);
    l->addWidget(g);
    auto* botons = new QDialogButtonBox(this);
    auto* ok = Boto(this, QStringLiteral("BotoINT"), T(104, "Aceptar"));
    auto* cancel = Boto(this, QStringLiteral("BotoESC"), T(105, "Cancelar"));
    botons->addButton(ok, QDialogButtonBox::AcceptRole);
    botons->addButton(cancel, QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(botons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(botons);
    // Without the right to modify, the whole form is for reading. The date is also locked for a
    // card picture, whose date Data() takes from the clock. The location needs both flags: a new
    // attachment may choose it, while the properties of an existing one just show it.
    EditNom->setEnabled(parPotModificar);
    lNom->setEnabled(parPotModificar);
    EditData->setEnabled(parPotModificar && !parImatgeFitxa);
    lData->setEnabled(parPotModificar);
    g->setEnabled(parPotModificar && parActivarLocalitzacio);
    // A starting value, so that one location is always selected; callers then set theirs with
    // SetCompartidaEmpreses.
    Compartida->setChecked(true);
    resize(520, sizeHint().height());
}

// Trimmed, so a name made of blanks alone counts as empty in accept, and callers store the name
// without outer blanks.
QString TZ72FinestraAnnexesPropietats::Nom() const
{
    return EditNom->text().trimmed();
}

void TZ72FinestraAnnexesPropietats::SetNom(const QString& parNom)
{
    EditNom->setText(parNom);
}

// For a card picture this is the moment of the call and not the date on screen, so two calls can
// differ. Callers read it once and keep the result.
QDateTime TZ72FinestraAnnexesPropietats::Data() const
{
    return fImatgeFitxa ? QDateTime::currentDateTime() : EditData->dateTime();
}

// An invalid date, such as one from an empty database field, is replaced with the current moment.
void TZ72FinestraAnnexesPropietats::SetData(const QDateTime& parData)
{
    EditData->setDateTime(fImatgeFitxa || !parData.isValid() ? QDateTime::currentDateTime() : parData);
}

bool TZ72FinestraAnnexesPropietats::CompartidaEmpreses() const
{
    return Compartida->isChecked();
}

// Checks the wanted button instead of unchecking the other one, because Qt does not let the
// checked button of an exclusive group be unchecked directly.
void TZ72FinestraAnnexesPropietats::SetCompartidaEmpreses(bool parCompartida)
{
    (parCompartida ? Compartida : NomesEmpresa)->setChecked(true);
}

// An empty name keeps the dialog open and returns the focus to the field. Whether the name is
// already taken is not known here; the callers learn that from the database and open the dialog
// again.
void TZ72FinestraAnnexesPropietats::accept()
{
    if (Nom().isEmpty()) {
        MostraMissatge(T(5256, "El nombre del anexo no puede quedar en blanco."), mtInformation, mbOK, 0,
                       windowTitle(), bdAceptar);
        EditNom->setFocus();
        return;
    }
    QDialog::accept();
}

// --- Fixed colour ----------------------------------------------------------------------------

TZ72FinestraAnnexesColorFixe::TZ72FinestraAnnexesColorFixe(QWidget* parPare, const QString& parTitolTaula,
                                                           const QString& parCodi, bool parActivarLocalitzacio,
                                                           bool parCompartida, const QColor& parFons,
                                                           const QColor& parTexte)
    : QDialog(parPare), fCodi(parCodi), fColorFons(parFons), fColorTexte(parTexte)
{
    setObjectName(QStringLiteral("Z72FinestraAnnexesColorFixe"));
    setWindowTitle(TP(5285, "Color fijo:") + parTitolTaula);
    auto* l = new QVBoxLayout(this);
    auto* titol = new QLabel(T(5280, "Configuración del Color Fijo"), this);
    l->addWidget(titol);
    auto* fila = new QHBoxLayout;
    Preview = new QLabel(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    // The fixed size matters to DibuixaPreview, which makes its image from the label's size before
    // the dialog has been laid out.
    Preview->setFixedSize(120, 60);
    fila->addWidget(Preview);
    auto* columna = new QVBoxLayout;
    auto* fons = Boto(this, QStringLiteral("Boto2LinA"), T(5283, "Color del#&Fondo"));
    auto* texte = Boto(this, QStringLiteral("Boto2LinB"), T(5284, "Color del#&Texto"));
    connect(fons, &QPushButton::clicked, this, [this] { TriaColor(true); });
    connect(texte, &QPushButton::clicked, this, [this] { TriaColor(false); });
    columna->addWidget(fons);
    columna->addWidget(texte);
    fila->addLayout(columna);
    l->addLayout(fila);
    QGroupBox* g = GrupLocalitzacio(this, T(5281, "&Localización"), T(5282, "Localización"), Compartida, NomesEmpresa);
    // Disabled when an existing colour belongs to the company, so its location is shown but cannot
    // be changed.
    g->setEnabled(parActivarLocalitzacio);
    (parCompartida ? Compartida : NomesEmpresa)->setChecked(true);
    l->addWidget(g);
    auto* botons = new QDialogButtonBox(this);
    auto* ok = Boto(this, QStringLiteral("BotoINT"), T(104, "Aceptar"));
    auto* cancel = Boto(this, QStringLiteral("BotoESC"), T(105, "Cancelar"));
    botons->addButton(ok, QDialogButtonBox::AcceptRole);
    botons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(botons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(botons);
    // Comes last because it needs the label and both colours in place.
    DibuixaPreview();
}

void TZ72FinestraAnnexesColorFixe::SetColors(const QColor& parFons, const QColor& parTexte)
{
    fColorFons = parFons;
    fColorTexte = parTexte;
    DibuixaPreview();
}

bool TZ72FinestraAnnexesColorFixe::CompartidaEmpreses() const
{
    return Compartida->isChecked();
}

// True picks the background and false the text. The chosen colour stays in the dialog until it is
// accepted; the database is written later by Boto2LinCClick.
void TZ72FinestraAnnexesColorFixe::TriaColor(bool parFons)
{
    setWindowTitle(parFons ? T(5286, "Color del Fondo") : T(5287, "Color del Texto"));
    QColorDialog d(parFons ? fColorFons : fColorTexte, this);
    d.setObjectName(QStringLiteral("ColorDialog"));
    d.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling, or a selection without a valid colour, leaves the colour and the preview as they
    // were.
    if (d.exec() != QDialog::Accepted || !d.selectedColor().isValid())
        return;
    (parFons ? fColorFons : fColorTexte) = d.selectedColor();
    DibuixaPreview();
}

void TZ72FinestraAnnexesColorFixe::DibuixaPreview()
{
    QImage img(Preview->size(), QImage::Format_RGB32);
    img.fill(fColorFons);
    QPainter p(&img);
    p.setPen(Qt::black);
    // The outline reaches one pixel beyond the given width and height, so 119 by 59 is what fits
    // an image of 120 by 60. The border is black whatever the colours, which keeps a white
    // background visible.
    p.drawRect(0, 0, img.width() - 1, img.height() - 1);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    p.setFont(f);
    p.setPen(fColorTexte);
    const QFontMetrics m(f);
    const int w = m.horizontalAdvance(fCodi), h = m.height();
    // Centres the code on the image. With a text 40 wide and 15 high on 120 by 60, x is 60 - 20 =
    // 40 and the top is 30 - 8 = 22. The ascent is added because drawText expects the baseline and
    // not the top.
    p.drawText(img.width() / 2 - w / 2, img.height() / 2 - (h + 1) / 2 + m.ascent(), fCodi);
    p.end();
    Preview->setPixmap(QPixmap::fromImage(img));
}

// --- The window ------------------------------------------------------------------------------

tZ72FinestraAnnexes::tZ72FinestraAnnexes(QWidget* parPare, tZ72DadesDeThread& parContext, const QString& parNomTaula,
                                         const QString& parCodi, bool parAdmetImatges, bool parPotModificar)
    : QDialog(parPare), fContext(parContext), fNomTaula(parNomTaula), fCodi(parCodi), fAdmetImatges(parAdmetImatges),
      fPotModificar(parPotModificar), fFinestraRegistre(parPare)
{
    setObjectName(QStringLiteral("Z72FinestraAnnexes"));
    fTitolTaula = TitolDeTaula(fContext, fNomTaula);
    setWindowTitle(TP(5205, "Anexos:") + (fTitolTaula.isEmpty() ? fNomTaula : fTitolTaula) + QStringLiteral(" ") +
                   fCodi.trimmed());
    auto* l = new QVBoxLayout(this);
    auto* titol = new QLabel(fAdmetImatges ? T(5200, "Imagen y Documentos Anexos") : T(5214, "Documentos Anexos"), this);
    titol->setObjectName(QStringLiteral("Titol"));
    QFont f = titol->font();
    f.setBold(true);
    titol->setFont(f);
    l->addWidget(titol);

    Reixa = new QTableWidget(0, NumColumnes, this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setHorizontalHeaderLabels({T(5201, "Nombre"), T(5202, "Fecha"), T(5203, "Ficha"), T(5213, "Compartido"),
                                      QString(), QString(), QString(), QString()});
    Reixa->setSelectionBehavior(QAbstractItemView::SelectRows);
    Reixa->setSelectionMode(QAbstractItemView::SingleSelection);
    Reixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Reixa->verticalHeader()->hide();
    // The columns from ColExtensio on are storage for the handlers and not for the user, so a
    // visible column has to be placed before it in the enumeration.
    for (int c = ColExtensio; c < NumColumnes; ++c)
        Reixa->setColumnHidden(c, true);
    // Hidden but still filled, because the handlers read the card mark from this cell even when
    // the record takes no pictures.
    Reixa->setColumnHidden(ColFitxa, !fAdmetImatges);
    Reixa->horizontalHeader()->setSectionResizeMode(ColNom, QHeaderView::Stretch);
    Reixa->setColumnWidth(ColData, 90);
    Reixa->setColumnWidth(ColFitxa, 88);
    Reixa->setColumnWidth(ColCompartida, 100);
    Reixa->setContextMenuPolicy(Qt::CustomContextMenu);
    if (!fPotModificar)
        Reixa->setStyleSheet(QStringLiteral("QTableWidget { background: #eeeeee; }"));
    l->addWidget(Reixa, 1);

    auto* barra = new QHBoxLayout;
    BotoImatgeFitxa = Boto(this, QStringLiteral("Boto2LinA"), T(5204, "Usar Imagen#en Ficha"));
    BotoPropietats = Boto(this, QStringLiteral("Boto2LinB"), T(5210, "Propiedades#Anexo"));
    BotoColorFixe = Boto(this, QStringLiteral("Boto2LinC"), T(5230, "Usar Color#Fijo en Ficha"));
    BotoExportar = Boto(this, QStringLiteral("BotoF4"), T(5217, "E&xportar"));
    BotoNou = Boto(this, QStringLiteral("BotoINS"), T(5220, "&Nuevo"));
    BotoNou->setToolTip(T(5215, "Nuevo Anexo"));
    BotoSuprimir = Boto(this, QStringLiteral("BotoSUP"), T(5222, "&Suprimir"));
    BotoObrir = Boto(this, QStringLiteral("BotoINT"), T(5216, "&Abrir"));
    BotoTancar = Boto(this, QStringLiteral("BotoESC"), T(5218, "Cerrar"));
    for (QPushButton* b : {BotoImatgeFitxa, BotoPropietats, BotoColorFixe, BotoExportar, BotoNou, BotoSuprimir, BotoObrir})
        barra->addWidget(b);
    barra->addStretch(1);
    barra->addWidget(BotoTancar);
    l->addLayout(barra);
    BotoImatgeFitxa->setVisible(fAdmetImatges);

    connect(BotoImatgeFitxa, &QPushButton::clicked, this, [this] { CanviaImatgeFitxa(FilaActual()); });
    connect(BotoPropietats, &QPushButton::clicked, this, &tZ72FinestraAnnexes::Boto2LinBClick);
    connect(BotoColorFixe, &QPushButton::clicked, this, &tZ72FinestraAnnexes::Boto2LinCClick);
    connect(BotoExportar, &QPushButton::clicked, this, &tZ72FinestraAnnexes::BotoF4Click);
    connect(BotoNou, &QPushButton::clicked, this, &tZ72FinestraAnnexes::BotoINSClick);
    connect(BotoSuprimir, &QPushButton::clicked, this, &tZ72FinestraAnnexes::BotoSUPClick);
    connect(BotoObrir, &QPushButton::clicked, this, &tZ72FinestraAnnexes::BotoINTClick);
    connect(BotoTancar, &QPushButton::clicked, this, &QDialog::accept);
    // The signal can also fire while rows are being inserted and their cells are still missing.
    // RefrescaBotons copes with that because Cella returns empty text for a missing item.
    connect(Reixa, &QTableWidget::currentCellChanged, this, [this] { RefrescaBotons(); });
    // Asks the button, so a double click obeys the same conditions as Open, including the check of
    // the extension.
    connect(Reixa, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (BotoObrir->isEnabled())
            BotoINTClick();
    });
    // A click on the card column works as a switch for the picture. Rights and file type are
    // checked inside CanviaImatgeFitxa; colour rows are left out because their mark is changed
    // through the colour dialog.
    connect(Reixa, &QTableWidget::cellClicked, this, [this](int fila, int col) {
        if (col == ColFitxa && !EsFilaColor(fila))
            CanviaImatgeFitxa(fila);
    });
    fMenu = new QMenu(this);
    fMenu->setObjectName(QStringLiteral("PopupMenu"));
    fMenu->addAction(T(5220, "&Nuevo"), this, &tZ72FinestraAnnexes::BotoINSClick)->setObjectName(QStringLiteral("PopUpItemNuevo"));
    // One menu entry serves both kinds of row: the colour dialog for a fixed colour and the
    // properties dialog for the rest.
    QAction* prop = fMenu->addAction(T(5221, "&Propiedades"), this, [this] {
        if (EsFilaColor(FilaActual()))
            Boto2LinCClick();
        else
            Boto2LinBClick();
    });
    prop->setObjectName(QStringLiteral("PopupItemPropiedades"));
    prop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Added to the window as well, so that Ctrl+R works while the menu is closed.
    addAction(prop);
    fMenu->addAction(T(5222, "&Suprimir"), this, &tZ72FinestraAnnexes::BotoSUPClick)->setObjectName(QStringLiteral("PopUpItemSuprimir"));
    connect(Reixa, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The actions are found by position: 0 is new, 1 properties and 2 delete. Inserting an
        // entry above means changing these indexes.
        const QList<QAction*> a = fMenu->actions();
        a[0]->setEnabled(fPotModificar);
        // Properties stay available without the right to modify, because that dialog can be opened
        // for reading.
        a[1]->setEnabled(EsFilaReal(FilaActual()));
        a[2]->setEnabled(fPotModificar && EsFilaReal(FilaActual()));
        fMenu->popup(Reixa->viewport()->mapToGlobal(p));
    });

    if (fAdmetImatges)
        resize(900, 420);
    else
        setFixedWidth(810);
    // Loaded after all connections and buttons exist, since loading already calls RefrescaBotons.
    // With no rows there is no current cell and FilaActual gives -1.
    CarregaAnnexes();
    if (Reixa->rowCount() > 0)
        Reixa->setCurrentCell(0, ColNom);
    RefrescaBotons();
}

// Destroying fTemporal removes its folder with everything in it, so the copies made for opening
// attachments last as long as this window.
tZ72FinestraAnnexes::~tZ72FinestraAnnexes() = default;

// A row out of range or a cell without an item gives empty text. Handlers can therefore pass the
// -1 that FilaActual returns when nothing is selected.
QString tZ72FinestraAnnexes::Cella(int parFila, int parColumna) const
{
    const QTableWidgetItem* i = parFila >= 0 && parFila < Reixa->rowCount() ? Reixa->item(parFila, parColumna) : nullptr;
    return i ? i->text() : QString();
}

int tZ72FinestraAnnexes::FilaActual() const
{
    return Reixa->currentRow();
}

// A row counts as real when it exists and has a name; the handlers do nothing on any other.
bool tZ72FinestraAnnexes::EsFilaReal(int parFila) const
{
    return parFila >= 0 && parFila < Reixa->rowCount() && !Cella(parFila, ColNom).isEmpty();
}

// A row of -1 is allowed and gives false.
bool tZ72FinestraAnnexes::EsFilaColor(int parFila) const
{
    return Cella(parFila, ColColor) == QLatin1String("S");
}

void tZ72FinestraAnnexes::Avisa(const QString& parText, int parTipus)
{
    MostraMissatge(parText, parTipus, mbOK, 0, windowTitle(), bdAceptar);
}

// The row must already exist. Every column is written, and setItem deletes the item it replaces,
// so nothing from an earlier filling remains.
void tZ72FinestraAnnexes::OmpleFila(int parFila, const QString& parNom, const QString& parExtensio,
                                    const QDateTime& parData, const QString& parMarca, bool parCompartida)
{
    const auto posa = [&](int col, const QString& text) {
        auto* i = new QTableWidgetItem(text);
        if (col == ColFitxa || col == ColCompartida)
            i->setTextAlignment(Qt::AlignCenter);
        Reixa->setItem(parFila, col, i);
    };
    // For mark C the name field holds the two colours as "background|text". They go to the hidden
    // columns and the user sees a fixed label instead. If the separator is missing, value(1) gives
    // empty text rather than failing.
    if (parMarca == QLatin1String("C")) {
        const QStringList parts = parNom.trimmed().split(QLatin1Char('|'));
        posa(ColNom, T(5231, "Color fijo"));
        posa(ColColor, QStringLiteral("S"));
        posa(ColFons, parts.value(0));
        posa(ColTexte, parts.value(1));
    } else {
        posa(ColNom, parNom.trimmed());
        posa(ColColor, QString());
        posa(ColFons, QString());
        posa(ColTexte, QString());
    }
    posa(ColData, parData.toString(QStringLiteral("dd/MM/yy")));
    // The cell text has a two-digit year and no time, so the complete value is kept beside it.
    // Boto2LinBClick reads it from there, and an unchanged date is not shortened.
    Reixa->item(parFila, ColData)->setData(Qt::UserRole, parData);
    // The star stands for a card picture and for a fixed colour alike. Code that takes it to mean
    // a picture has to rule out colour rows first.
    posa(ColFitxa, parMarca == QLatin1String("S") || parMarca == QLatin1String("C") ? QStringLiteral("*") : QString());
    posa(ColExtensio, parExtensio.trimmed());
    posa(ColCompartida, parCompartida ? QStringLiteral("S") : QString());
}

// Company rows are read first because they decide which shared rows appear. If the company has
// "Logo", a shared "logo" is left out, as names are compared in lower case; and if any company row
// carries a mark, no marked shared row is shown.
void tZ72FinestraAnnexes::CarregaAnnexes()
{
    struct tFila {
        QString Nom, Extensio, Marca;
        QDateTime Data;
    };
    const auto llegeix = [&](const QString& taula) {
        QList<tFila> files;
        // With no connection for the table, or a query that does not open, the list is empty and
        // the other table is still shown.
        dal::Connection* c = ConnexioAnnexos(fContext, taula);
        if (!c)
            return files;
        // The descending order of X_AFICHA brings marked rows to the front, then the names follow
        // in order. The table name is joined to the text because SQL parameters cannot stand for
        // it; the values are parameters.
        dal::Query q(*c, QStringLiteral("SELECT X_NOMBRE, X_EXTENSION, X_FECHA, X_AFICHA FROM ") + taula +
                             QStringLiteral(" WHERE (X_TABLA=:pX_TABLA) AND (X_CODIGO=:pX_CODIGO) ORDER BY X_AFICHA DESC, X_NOMBRE"));
        q.SetParam(QStringLiteral("pX_TABLA"), fNomTaula);
        q.SetParam(QStringLiteral("pX_CODIGO"), fCodi);
        if (q.Open())
            for (; !q.Eof(); q.Next())
                files << tFila{q.Value(0).toString().trimmed(), q.Value(1).toString().trimmed(),
                               q.Value(3).toString().trimmed(), q.Value(2).toDateTime()};
        return files;
    };
    // With sorting on, the grid could move a row as soon as one cell is set, and the remaining
    // cells would land in another row.
    Reixa->setSortingEnabled(false);
    Reixa->setRowCount(0);
    QStringList nomsEmpresa;
    bool marcadaEmpresa = false;
    const auto afegeix = [&](const tFila& f, bool compartida) {
        // A fixed colour is inserted at the top and pushes the others down; the rest go to the end
        // in query order.
        const int fila = f.Marca == QLatin1String("C") ? 0 : Reixa->rowCount();
        Reixa->insertRow(fila);
        OmpleFila(fila, f.Nom, f.Extensio, f.Data, f.Marca, compartida);
    };
    for (const tFila& f : llegeix(QLatin1String(kTaulaAnnexosEmpresa))) {
        nomsEmpresa << f.Nom.toLower();
        // A fixed colour counts here as well as a picture, since any mark that is not empty makes
        // the company hide the shared ones.
        marcadaEmpresa = marcadaEmpresa || !f.Marca.isEmpty();
        afegeix(f, false);
    }
    for (const tFila& f : llegeix(QLatin1String(kTaulaAnnexosComuns))) {
        if ((marcadaEmpresa && !f.Marca.isEmpty()) || nomsEmpresa.contains(f.Nom.toLower()))
            continue;
        afegeix(f, true);
    }
    RefrescaBotons();
}

void tZ72FinestraAnnexes::RefrescaBotons()
{
    // Everything is worked out from the cells of the current row, so this must run after each
    // change to the grid or the selection. A colour row allows deleting and editing the colour,
    // but not opening, exporting or the general properties.
    const int fila = FilaActual();
    const bool real = EsFilaReal(fila), color = EsFilaColor(fila);
    bool hiHaColor = false;
    for (int i = 0; i < Reixa->rowCount(); ++i)
        hiHaColor = hiHaColor || EsFilaColor(i);
    BotoImatgeFitxa->setEnabled(fPotModificar && real && !color && fEsImatge(Cella(fila, ColExtensio)));
    BotoImatgeFitxa->setText((Cella(fila, ColFitxa) == QLatin1String("*") && !color ? T(5219, "Quitar Imagen#de Ficha")
                                                                                     : T(5204, "Usar Imagen#en Ficha"))
                                 .replace(QLatin1Char('#'), QLatin1Char('\n')));
    BotoPropietats->setEnabled(real && !color);
    // At most one colour is offered: the button edits it when its row is current and creates one
    // when the grid has none. With a colour on another row it is disabled.
    BotoColorFixe->setEnabled(fPotModificar && (color || !hiHaColor));
    BotoExportar->setEnabled(real && !color);
    BotoNou->setEnabled(fPotModificar);
    BotoSuprimir->setEnabled(fPotModificar && real);
    BotoObrir->setEnabled(real && !color && fEsObrible(Cella(fila, ColExtensio)));
}

// The event is posted, not sent: this returns at once, Qt takes ownership of the event, and the
// record window handles it when the event loop reaches it. A window without a parent has nobody to
// tell.
void tZ72FinestraAnnexes::EnviaRefresc()
{
    if (fFinestraRegistre)
        QCoreApplication::postEvent(fFinestraRegistre, new QEvent(QEvent::Type(QEvent::User + WM_RefrescaImatgeFitxa)));
}

void tZ72FinestraAnnexes::BotoINSClick()
{
    if (!fPotModificar)
        return;
    QFileDialog d(this, T(5215, "Nuevo Anexo"));
    d.setObjectName(QStringLiteral("DialegFitxerAnnex"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setNameFilters({QStringLiteral("Imágenes (*.jpg *.jpeg *.png *.bmp)"), QStringLiteral("Documento PDF (*.pdf *.PDF)"),
                      QStringLiteral("Documento Texto (*.rtf *.doc *.docx *.RTF *.DOC *.DOCX)"),
                      QStringLiteral("Documento Excel (*.xls *.xlsx *.XLS *.XLSX)"),
                      QStringLiteral("Todos los Archivos (*)")});
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return;
    const QString fitxer = d.selectedFiles().first();
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly)) {
        Avisa(T(5209, "No se puede leer el fichero."));
        return;
    }
    // The file is read once, before the properties are asked for, and the same bytes serve every
    // attempt in the loop below.
    const QByteArray dades = f.readAll();
    f.close();
    const QFileInfo info(fitxer);
    // The extension is the part after the last dot in lower case, and the name is all before it:
    // "plan.final.PDF" gives "plan.final" and "pdf".
    const QString extensio = info.suffix().toLower();
    QString nom = info.completeBaseName();
    QDateTime data = QDateTime::currentDateTime();
    bool compartida = true;
    // Repeats while the name is taken. Name, date and location are kept outside the dialog, so the
    // next round starts with what the user typed. Success, cancelling or any other error ends it.
    for (;;) {
        TZ72FinestraAnnexesPropietats p(this, fTitolTaula, fPotModificar, true, false);
        p.SetNom(nom);
        p.SetData(data);
        p.SetCompartidaEmpreses(compartida);
        if (p.exec() != QDialog::Accepted)
            return;
        nom = p.Nom();
        data = p.Data();
        compartida = p.CompartidaEmpreses();
        // Chosen again in each round, because the user may solve a duplicate name by changing the
        // location.
        const QString taula = QLatin1String(compartida ? kTaulaAnnexosComuns : kTaulaAnnexosEmpresa);
        bool hiHaFitxa = false;
        for (int i = 0; i < Reixa->rowCount(); ++i)
            hiHaFitxa = hiHaFitxa || Cella(i, ColFitxa) == QLatin1String("*");
        // The first picture becomes the card picture by itself, provided the record takes pictures
        // and no row has a star yet. A fixed colour has a star too, so it also prevents this.
        const QString marca = fEsImatge(extensio) && fAdmetImatges && !hiHaFitxa ? QStringLiteral("S") : QString();
        dal::Connection* c = ConnexioAnnexos(fContext, taula);
        QString error;
        bool duplicat = false;
        // A missing connection skips the insert and leaves duplicat false, so it ends in the
        // general warning below and not in another round.
        if (c && InsereixAnnex(*c, taula, fNomTaula, fCodi, dades, data, marca, extensio, nom, &error, &duplicat))
            break;
        if (duplicat) {
            Avisa(T(5208, "Ya existe un anexo con este nombre."));
            continue;
        }
        Avisa(T(5261, "No se ha podido guardar el anexo.") + QStringLiteral("\n") + error, mtWarning);
        return;
    }
    CarregaAnnexes();
    // Name and location together identify the new row. A shared attachment hidden behind a company
    // one of the same name has no row here, and then this selects nothing.
    for (int i = 0; i < Reixa->rowCount(); ++i)
        if (Cella(i, ColNom) == nom && (Cella(i, ColCompartida) == QLatin1String("S")) == compartida)
            Reixa->setCurrentCell(i, ColNom);
    RefrescaBotons();
    EnviaRefresc();
}

// Writes the content of the current row to parDesti, which the caller must have opened. On false
// the caller also has to discard what was written, as both callers do with cancelWriting. parError
// may be null.
bool tZ72FinestraAnnexes::ExportaAnnexActual(QIODevice& parDesti, QString* parError)
{
    const int fila = FilaActual();
    const QString taula =
        QLatin1String(Cella(fila, ColCompartida) == QLatin1String("S") ? kTaulaAnnexosComuns : kTaulaAnnexosEmpresa);
    dal::Connection* c = ConnexioAnnexos(fContext, taula);
    if (!c) {
        if (parError)
            *parError = QStringLiteral("La base de datos de los anexos no está abierta.");
        return false;
    }
    return ExtreuAnnex(*c, taula, fNomTaula, parDesti, Cella(fila, ColNom), fCodi, parError);
}

// Empty until an attachment has been opened for the first time.
QString tZ72FinestraAnnexes::CarpetaTemporal() const
{
    return fTemporal ? fTemporal->path() : QString();
}

// True means that xdg-open was started, not that a program showed the file. The path goes as a
// separate argument, with no shell to split it at blanks.
bool tZ72FinestraAnnexes::ObreAmbEscriptori(const QString& parFitxer)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {parFitxer}, QFileInfo(parFitxer).absolutePath());
}

void tZ72FinestraAnnexes::BotoINTClick()
{
    const int fila = FilaActual();
    if (!EsFilaReal(fila) || EsFilaColor(fila))
        return;
    const QString extensio = Cella(fila, ColExtensio);
    // Only documents and pictures go to the desktop: a program or a script is never run from here.
    if (!fEsObrible(extensio)) {
        Avisa(T(5262, "Este tipo de anexo no se abre desde aquí: expórtelo para usarlo."), mtWarning);
        return;
    }
    // The folder is made when first needed and reused for later attachments. If it cannot be
    // created the pointer is cleared, so the next attempt tries again instead of using an invalid
    // folder.
    if (!fTemporal) {
        // QTemporaryDir makes its folder for its owner only (0700).
        fTemporal = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("quorva-anexos-XXXXXX")));
        if (!fTemporal->isValid()) {
            fTemporal.reset();
            return;
        }
    }
    // The attachment name is free text, so it is encoded before it becomes a file name. The dot is
    // added just when there is an extension.
    const QString nom = CodificaNomFitxer(Cella(fila, ColNom)) + (extensio.isEmpty() ? QString() : QLatin1Char('.') + extensio);
    const QString fitxer = QDir(fTemporal->path()).filePath(nom);
    // QSaveFile writes aside and puts the file in place at commit. A failed export thus never
    // leaves a half-written file for the desktop to open, and an earlier copy of the same name
    // stays as it was.
    QSaveFile f(fitxer);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QString error;
    if (!ExportaAnnexActual(f, &error)) {
        f.cancelWriting();
        Avisa(error, mtWarning);
        return;
    }
    if (!f.commit())
        return;
    // Set after the commit, when the file exists under its final name. Nothing here reads the file
    // back, so changes made to it in another program do not reach the database.
    QFile::setPermissions(fitxer, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!ObreAmbEscriptori(fitxer))
        Avisa(T(5212, "No hay ningún programa asociado a los ficheros de tipo %s.").replace(QStringLiteral("%s"), extensio),
              mtWarning);
}

void tZ72FinestraAnnexes::BotoF4Click()
{
    const int fila = FilaActual();
    if (!EsFilaReal(fila) || EsFilaColor(fila))
        return;
    const QString extensio = Cella(fila, ColExtensio);
    // The button text is reused as the dialog title, so "E&xportar" loses its accelerator mark and
    // becomes "Exportar".
    QFileDialog d(this, T(5217, "E&xportar").remove(QLatin1Char('&')));
    d.setObjectName(QStringLiteral("DialegExportaAnnex"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filtres{QStringLiteral("*.* (*)")};
    if (!extensio.isEmpty())
        filtres << extensio + QStringLiteral(" (*.") + extensio + QLatin1Char(')');
    d.setNameFilters(filtres);
    // The last filter is the one for the attachment's own type, for example "pdf (*.pdf)", or the
    // general one when there is no extension.
    d.selectNameFilter(filtres.last());
    // A card picture is suggested under the record's code, and any other attachment under its own
    // name. Colour rows, which also have a star, have already been turned away above.
    const QString base = Cella(fila, ColFitxa) == QLatin1String("*") ? fCodi.trimmed() : Cella(fila, ColNom);
    d.selectFile(CodificaNomFitxer(base) + (extensio.isEmpty() ? QString() : QLatin1Char('.') + extensio));
    // A destination that cannot be opened brings the dialog back for another choice. Once the file
    // has been opened, the method ends whether or not the export succeeds.
    while (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) {
        QString desti = d.selectedFiles().first();
        // The extension is added when the typed name has none: "plan" becomes "plan.pdf", while
        // "plan.txt" is left as typed.
        if (QFileInfo(desti).suffix().isEmpty() && !extensio.isEmpty())
            desti += QLatin1Char('.') + extensio;
        QSaveFile f(desti);
        if (!f.open(QIODevice::WriteOnly)) {
            Avisa(TP(5211, "No se puede crear el fichero") + QFileInfo(desti).fileName());
            continue;
        }
        QString error;
        if (!ExportaAnnexActual(f, &error)) {
            f.cancelWriting();
            Avisa(error, mtWarning);
            return;
        }
        if (!f.commit())
            Avisa(TP(5211, "No se puede crear el fichero") + QFileInfo(desti).fileName());
        return;
    }
}

// Edits the name and date of one attachment; its location is shown but locked. Users without the
// right to modify get the same dialog for reading.
void tZ72FinestraAnnexes::Boto2LinBClick()
{
    const int fila = FilaActual();
    if (!EsFilaReal(fila) || EsFilaColor(fila))
        return;
    // The stored row is found by its old name, so that name is kept apart from nom, which takes a
    // new value in each round.
    const QString vell = Cella(fila, ColNom);
    const bool compartida = Cella(fila, ColCompartida) == QLatin1String("S");
    const bool fitxa = Cella(fila, ColFitxa) == QLatin1String("*");
    QString nom = vell;
    QDateTime data = Reixa->item(fila, ColData)->data(Qt::UserRole).toDateTime();
    for (;;) {
        TZ72FinestraAnnexesPropietats p(this, fTitolTaula, fPotModificar, false, fitxa);
        p.SetNom(nom);
        p.SetData(data);
        p.SetCompartidaEmpreses(compartida);
        // Accepting the dialog without the right to modify just closes it; this is what keeps the
        // update below from running.
        if (p.exec() != QDialog::Accepted || !fPotModificar)
            return;
        nom = p.Nom();
        data = p.Data();
        const QString taula = QLatin1String(compartida ? kTaulaAnnexosComuns : kTaulaAnnexosEmpresa);
        dal::Connection* c = ConnexioAnnexos(fContext, taula);
        if (!c)
            return;
        dal::Transaction t(*c);
        // The steps are chained, so the update runs only after the transaction has started and the
        // commit only after the update has worked.
        const bool ok = t.Start() &&
                        c->ExecSQL(QStringLiteral("UPDATE ") + taula +
                                       QStringLiteral("\r\nSET X_NOMBRE=:NouNom,X_FECHA=:NovaData\r\n"
                                                      "WHERE (X_TABLA=:NomTaula) AND (X_CODIGO=:Codi) AND (X_NOMBRE=:VellNom)"),
                                   {{QStringLiteral("NouNom"), nom},
                                    {QStringLiteral("NovaData"), data},
                                    {QStringLiteral("NomTaula"), fNomTaula},
                                    {QStringLiteral("Codi"), fCodi},
                                    {QStringLiteral("VellNom"), vell}},
                                   &t) &&
                        t.Commit();
        if (ok)
            break;
        // Checked first because there is nothing to roll back when the transaction did not start
        // or is already over.
        if (t.Active())
            t.Rollback();
        Avisa(T(5208, "Ya existe un anexo con este nombre."));
    }
    // Name and date are the only values that changed, so the cells are set in place. The row keeps
    // its position, even if the new name sorts elsewhere, until the grid is next loaded.
    Reixa->item(fila, ColNom)->setText(nom);
    Reixa->item(fila, ColData)->setText(data.toString(QStringLiteral("dd/MM/yy")));
    Reixa->item(fila, ColData)->setData(Qt::UserRole, data);
    RefrescaBotons();
}

// Works as a switch: a row without a star becomes the card picture, and one with a star stops
// being it. parFila may differ from the current row, because a click on the card column passes its
// own row.
void tZ72FinestraAnnexes::CanviaImatgeFitxa(int parFila)
{
    if (!fPotModificar || !EsFilaReal(parFila) || EsFilaColor(parFila))
        return;
    const bool compartida = Cella(parFila, ColCompartida) == QLatin1String("S");
    const QString taula = QLatin1String(compartida ? kTaulaAnnexosComuns : kTaulaAnnexosEmpresa);
    dal::Connection* c = ConnexioAnnexos(fContext, taula);
    if (!c)
        return;
    // Copied before the reload destroys the row, and used afterwards to find it again.
    const QString nom = Cella(parFila, ColNom);
    const QVariantMap clau{{QStringLiteral("NomTaula"), fNomTaula}, {QStringLiteral("Codi"), fCodi}};
    // Runs the statements in order as a single transaction. After the first failure the others are
    // skipped and everything is rolled back, so the marks are never left half changed within a
    // table.
    const auto executa = [](dal::Connection& con, const QList<std::pair<QString, QVariantMap>>& sentencies) {
        dal::Transaction t(con);
        bool ok = t.Start();
        for (const auto& [sql, p] : sentencies)
            ok = ok && con.ExecSQL(sql, p, &t);
        ok = ok && t.Commit();
        if (!ok && t.Active())
            t.Rollback();
        return ok;
    };
    // Builds the two statements that clear a table's marks for this record. The delete must come
    // first: once the update has emptied X_AFICHA, a colour row no longer matches "C" and would
    // remain as an ordinary attachment named after its colours.
    const auto treuMarques = [&](const QString& t) {
        QVariantMap p1 = clau, p2 = clau;
        p1.insert(QStringLiteral("FichaColorFixe"), QStringLiteral("C"));
        p2.insert(QStringLiteral("NoFicha"), QString());
        return QList<std::pair<QString, QVariantMap>>{
            {QStringLiteral("DELETE FROM ") + t +
                 QStringLiteral(" WHERE (X_TABLA=:NomTaula) AND (X_CODIGO=:Codi) AND (X_AFICHA=:FichaColorFixe)"),
             p1},
            {QStringLiteral("UPDATE ") + t + QStringLiteral(" SET X_AFICHA=:NoFicha WHERE (X_TABLA=:NomTaula) AND (X_CODIGO=:Codi)"),
             p2}};
    };
    bool ok = false;
    if (Cella(parFila, ColFitxa).isEmpty()) {
        if (!fEsImatge(Cella(parFila, ColExtensio)))
            return;
        // All marks are cleared before the new one is set, in the same transaction, so the table
        // holds one card mark at most for the record. The new card picture also takes the current
        // date.
        QList<std::pair<QString, QVariantMap>> s = treuMarques(taula);
        QVariantMap p = clau;
        p.insert(QStringLiteral("Ficha"), QStringLiteral("S"));
        p.insert(QStringLiteral("NovaData"), QDateTime::currentDateTime());
        p.insert(QStringLiteral("Nom"), nom);
        s << std::pair{QStringLiteral("UPDATE ") + taula +
                           QStringLiteral(" SET X_AFICHA=:Ficha, X_FECHA=:NovaData WHERE (X_TABLA=:NomTaula) AND "
                                          "(X_CODIGO=:Codi) AND (X_NOMBRE=:Nom)"),
                       p};
        // The chosen table is committed on its own; the company's table is handled next through
        // its own connection and transaction.
        ok = executa(*c, s);
        // A shared card picture shows only when the company keeps no mark of its own.
        if (ok && compartida)
            if (dal::Connection* e = ConnexioAnnexos(fContext, QLatin1String(kTaulaAnnexosEmpresa)))
                ok = executa(*e, treuMarques(QLatin1String(kTaulaAnnexosEmpresa)));
    } else {
        // Taking the picture off the card changes this one row: the attachment and its date stay.
        QVariantMap p = clau;
        p.insert(QStringLiteral("NoFicha"), QString());
        p.insert(QStringLiteral("Nom"), nom);
        ok = executa(*c, {{QStringLiteral("UPDATE ") + taula +
                               QStringLiteral(" SET X_AFICHA=:NoFicha WHERE (X_TABLA=:NomTaula) AND (X_CODIGO=:Codi) AND "
                                              "(X_NOMBRE=:Nom)"),
                           p}});
    }
    if (!ok) {
        Avisa(T(5263, "No se ha podido cambiar la imagen de la ficha."), mtWarning);
        return;
    }
    // The cached record goes before the refresh is posted, so the record window does not draw the
    // old picture again. The key is the table name followed directly by the code.
    EsborraCacheRegistre(fNomTaula + fCodi);
    CarregaAnnexes();
    for (int i = 0; i < Reixa->rowCount(); ++i)
        if (Cella(i, ColNom) == nom && (Cella(i, ColCompartida) == QLatin1String("S")) == compartida)
            Reixa->setCurrentCell(i, ColNom);
    RefrescaBotons();
    EnviaRefresc();
}

void tZ72FinestraAnnexes::Boto2LinCClick()
{
    if (!fPotModificar)
        return;
    const int fila = FilaActual();
    // The current row decides the mode. On a colour row the dialog edits that colour; on any
    // other, or with none selected, it starts a new shared one in black on white.
    const bool colorActual = EsFilaReal(fila) && EsFilaColor(fila);
    const bool compartida = colorActual ? Cella(fila, ColCompartida) == QLatin1String("S") : true;
    // A new or shared colour may still choose its location, but a company colour stays where it
    // is.
    const bool activarLocalitzacio = !colorActual || compartida;
    const QColor fons = colorActual ? ColorFixeDeText(Cella(fila, ColFons), Qt::white) : QColor(Qt::white);
    const QColor texte = colorActual ? ColorFixeDeText(Cella(fila, ColTexte), Qt::black) : QColor(Qt::black);
    TZ72FinestraAnnexesColorFixe d(this, fTitolTaula, fCodi, activarLocalitzacio, compartida, fons, texte);
    if (d.exec() != QDialog::Accepted)
        return;
    // With the location locked and both colours unchanged there is nothing to save. When the
    // location can be chosen, accepting always writes, since that choice alone may be the change.
    if (!activarLocalitzacio && d.ColorFons() == fons && d.ColorTexte() == texte)
        return;
    const QString taula = QLatin1String(d.CompartidaEmpreses() ? kTaulaAnnexosComuns : kTaulaAnnexosEmpresa);
    dal::Connection* c = ConnexioAnnexos(fContext, taula);
    if (!c)
        return;
    // A colour is stored as an attachment without content: the name field carries
    // "background|text", the extension is empty and the mark is C. OmpleFila splits the name again
    // when the grid is loaded.
    const QVariantMap p{{QStringLiteral("pX_TABLA"), fNomTaula},
                        {QStringLiteral("pX_CODIGO"), fCodi},
                        {QStringLiteral("pX_NOMBRE"), TextColorFixe(d.ColorFons()) + QLatin1Char('|') + TextColorFixe(d.ColorTexte())},
                        {QStringLiteral("pX_EXTENSION"), QString()},
                        {QStringLiteral("pX_AFICHA"), QStringLiteral("C")},
                        {QStringLiteral("pX_FECHA"), QDateTime::currentDateTime()},
                        {QStringLiteral("pX_ANEXO"), QByteArray()}};
    dal::Transaction t(*c);
    // The order matters. The old colour is deleted while its mark still identifies it, then the
    // remaining marks are cleared, and the new row comes last because the clearing would otherwise
    // wipe its mark too. One transaction covers all three, so a failure keeps the previous colour.
    const bool ok =
        t.Start() &&
        c->ExecSQL(QStringLiteral("DELETE FROM ") + taula +
                       QStringLiteral(" WHERE (X_TABLA=:pX_TABLA) AND (X_CODIGO=:pX_CODIGO) AND (X_AFICHA=:pX_AFICHA)"),
                   {{QStringLiteral("pX_TABLA"), fNomTaula},
                    {QStringLiteral("pX_CODIGO"), fCodi},
                    {QStringLiteral("pX_AFICHA"), QStringLiteral("C")}},
                   &t) &&
        c->ExecSQL(QStringLiteral("UPDATE ") + taula +
                       QStringLiteral(" SET X_AFICHA=:pNOFICHA WHERE (X_TABLA=:pX_TABLA) AND (X_CODIGO=:pX_CODIGO)"),
                   {{QStringLiteral("pX_TABLA"), fNomTaula},
                    {QStringLiteral("pX_CODIGO"), fCodi},
                    {QStringLiteral("pNOFICHA"), QString()}},
                   &t) &&
        c->ExecSQL(QStringLiteral("INSERT INTO ") + taula +
                       QStringLiteral(" (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA,X_FECHA,X_ANEXO) VALUES "
                                      "(:pX_TABLA,:pX_CODIGO,:pX_NOMBRE,:pX_EXTENSION,:pX_AFICHA,:pX_FECHA,:pX_ANEXO)"),
                   p, &t) &&
        t.Commit();
    if (!ok) {
        if (t.Active())
            t.Rollback();
        Avisa(T(5264, "No se ha podido guardar el color fijo."), mtWarning);
        return;
    }
    // The grid is read again: a colour kept in the shared table stays behind a company card picture.
    CarregaAnnexes();
    for (int i = 0; i < Reixa->rowCount(); ++i)
        if (EsFilaColor(i))
            Reixa->setCurrentCell(i, ColNom);
    RefrescaBotons();
    // As in CanviaImatgeFitxa, the cache is emptied before the record window is told to redraw.
    EsborraCacheRegistre(fNomTaula + fCodi);
    EnviaRefresc();
}

void tZ72FinestraAnnexes::BotoSUPClick()
{
    const int fila = FilaActual();
    if (!fPotModificar || !EsFilaReal(fila))
        return;
    // The location decides both the question and the table, because deleting a shared attachment
    // affects all companies.
    const bool compartida = Cella(fila, ColCompartida) == QLatin1String("S");
    const QString pregunta = compartida ? T(5207, "¿Borrar el anexo %s, compartido con todas las empresas?")
                                        : T(5206, "¿Borrar el anexo %s de esta empresa?");
    // "No" is the default button, so pressing Enter without reading deletes nothing.
    if (MostraMissatge(QString(pregunta).replace(QStringLiteral("%s"), Cella(fila, ColNom)), mtConfirmation,
                       mbYes | mbNo, 0, windowTitle(), bdNo) != mrYes)
        return;
    QString error;
    // For a colour row the name cell holds the visible label and not the stored name, so the
    // separate flag is what tells that a colour is meant.
    if (!EsborraAnnexes(fContext, fNomTaula, fCodi, EsFilaColor(fila), compartida, Cella(fila, ColNom), &error)) {
        Avisa(error, mtWarning);
        return;
    }
    // Read again: a shared card picture hidden behind the deleted company row shows now.
    CarregaAnnexes();
    // The selection stays at the same position or moves to the new last row. After deleting row 4
    // of rows 0 to 4, four rows remain and qMin(4, 3) selects row 3.
    if (Reixa->rowCount() > 0)
        Reixa->setCurrentCell(qMin(fila, Reixa->rowCount() - 1), ColNom);
    Reixa->setFocus();
    RefrescaBotons();
    EnviaRefresc();
}

void tZ72FinestraAnnexes::MostraAnnexes(QWidget* parPare, const QString& parNomTaula, const QString& parCodi,
                                        bool parAdmetImatges, int parOperacio)
{
    // Returns without a message when there is no main thread data, the table is unknown or the
    // code is blank, as a record not yet identified has nothing to attach to.
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return;
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    if (ctx.QuinaTaulaEs(parNomTaula) < 0 || parCodi.trimmed().isEmpty())
        return;
    const tZ72Acces acces = NivellAccesOperacio(parOperacio);
    // Full access alone allows changes; every other level opens the window for reading. The
    // trimmed code is the one used in the queries and in the cache key. exec keeps the call here
    // until the window closes.
    tZ72FinestraAnnexes w(parPare, ctx, parNomTaula, parCodi.trimmed(), parAdmetImatges, acces == AcTotal);
    w.exec();
}

// --- Installation ----------------------------------------------------------------------------

namespace {

// The choice among the usable certificates: a title and a combo of their names.
int TriaCertificat(const QString& parTitol, const QStringList& parNoms)
{
    // Returns the position of the chosen name in parNoms, or -1 when the dialog is cancelled or
    // the list is empty. Callers must test for -1 before using it as an index. The dialog lives on
    // the stack and takes its controls with it.
    QDialog d(QApplication::activeWindow());
    d.setObjectName(QStringLiteral("Z72DialegSeleccionaCertificat"));
    d.setWindowTitle(parTitol.isEmpty() ? T(6050, "Certificado digital") : parTitol);
    auto* l = new QVBoxLayout(&d);
    auto* titol = new QLabel(T(6051, "Seleccione el certificado digital con el que se firmará"), &d);
    titol->setStyleSheet(QStringLiteral("color: #0075ea; font-weight: bold"));
    l->addWidget(titol);
    auto* etiqueta = new QLabel(T(6052, "Certificado"), &d);
    auto* combo = new QComboBox(&d);
    combo->setObjectName(QStringLiteral("Certificado"));
    combo->addItems(parNoms);
    combo->setCurrentIndex(0);
    etiqueta->setBuddy(combo);
    auto* fila = new QHBoxLayout;
    fila->addWidget(etiqueta);
    fila->addWidget(combo, 1);
    l->addLayout(fila);
    auto* botons = new QDialogButtonBox(&d);
    auto* ok = Boto(&d, QStringLiteral("BotoINT"), T(104, "Aceptar"));
    auto* cancel = Boto(&d, QStringLiteral("BotoESC"), T(105, "Cancelar"));
    ok->setDefault(true);
    botons->addButton(ok, QDialogButtonBox::AcceptRole);
    botons->addButton(cancel, QDialogButtonBox::RejectRole);
    QObject::connect(botons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    l->addWidget(botons);
    d.resize(480, d.sizeHint().height());
    return d.exec() == QDialog::Accepted ? combo->currentIndex() : -1;
}

}  // namespace

// Fills the static hooks through which other modules reach the attachments without calling this
// window's code directly. It must run before those modules need them; running it again assigns the
// same handlers.
void InstallaAnnexos()
{
    // With pictures and attachments switched off this returns false and leaves the image and
    // hiHaAnnex untouched.
    TZ72MANTRF_B::OnImatgeFitxa = [](tZ72DadesDeThread& ctx, const QString& taula, const QString& codi, QImage& imatge,
                                     bool& hiHaAnnex) {
        if (!ExisteixGLOB() || !GLOB().ImatgesiAnexosActivat(&ctx))
            return false;
        return ObteImatgeFitxaAnnex(ctx, taula, codi, &imatge, hiHaAnnex);
    };
    // Unlike the neighbouring hooks, this one does not ask whether attachments are switched on, so
    // the deletion is passed on either way.
    TZ72MANTRF_B::OnEsborraAnnexes = [](tZ72DadesDeThread& ctx, const QString& taula, const QString& codi,
                                        QString* error) {
        return EsborraAnnexes(ctx, taula, codi, false, false, QString(), error);
    };
    // Returns true when attachments are switched off: there is nothing to copy, and that must not
    // count as a failure of the record's own copy. Renaming below follows the same rule.
    TZ72MANTRF_B::OnCopiaAnnexes = [](tZ72DadesDeThread& ctx, const QString& taula, const QString& codi,
                                      const QString& desti, QString* error) {
        if (!ExisteixGLOB() || !GLOB().ImatgesiAnexosActivat(&ctx))
            return true;
        return CopiaAnnexes(ctx, taula, codi, desti, error);
    };
    TZ72MANTRF_B::OnReanomenaAnnexes = [](tZ72DadesDeThread& ctx, const QString& taula, const QString& codi,
                                          const QString& desti, QString* error) {
        if (!ExisteixGLOB() || !GLOB().ImatgesiAnexosActivat(&ctx))
            return true;
        return ReanomenaAnnexes(ctx, taula, codi, desti, error);
    };
    OnImatgeVariable = [](tZ72DadesDeThread* ctx, const QString& taula, tLLImagen& item, tLLInforme& informe) {
        return ImatgeFitxaPerInforme(ctx, taula, item, informe);
    };
    tZ72Autofirma::OnTriaCertificat = &TriaCertificat;
}
