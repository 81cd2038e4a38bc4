// The stock movements window: its making, the grid's columns and cells, its questions, the cell
// editor and the opener.
#include "KD.Operacions.Magatzem.h"

#include "KD.Operacions.Magatzem.Intern.h"

using namespace KDALIRIntern;

// The window that KDMostraMovimentMagatzem and MostraMovimentsMagatzem work with. The destructor
// sets it back to null, so it does not dangle after closing.
TKDALIR* KDALIR = nullptr;

namespace {

// Only the quantity's title depends on the type of movement, and a transfer is tested before a
// count. An item without a title here gets an empty header.
QString TitolItem(int parItem, bool parRecompte, bool parTraspas)
{
    switch (parItem) {
    case itCodi: return QStringLiteral("Código");
    case itDescripcio: return QStringLiteral("Descripción");
    case itRefProv: return QStringLiteral("Ref. proveedor");
    case itNumFab: return QStringLiteral("Nº fabricación");
    case itConfig12: return QStringLiteral("Variables");
    case itFechDoc: return QStringLiteral("Fecha");
    case itMagatzem: return QStringLiteral("Alm.");
    case itCaixes: return QStringLiteral("Cajas");
    case itConfig1: return QStringLiteral("Variable 1");
    case itConfig2: return QStringLiteral("Variable 2");
    case itPartida: return QStringLiteral("Partida");
    case itDataPartida: return QStringLiteral("Fecha part.");
    case itUbicacio: return QStringLiteral("Ubic.");
    case itExIni: return QStringLiteral("Existencias");
    case itMagInicial: return QStringLiteral("Alm. origen");
    case itMagFinal: return QStringLiteral("Alm. destino");
    case itQuantitat:
        return parTraspas ? QStringLiteral("Cantidad a traspasar")
                          : (parRecompte ? QStringLiteral("Existencia contada") : QStringLiteral("Cantidad"));
    default: return QString();
    }
}


// Coarse rule by item, turned into cell flags by EmplenaCella. PropietatsCella decides cell by
// cell when an editor is about to open; both must agree before the user can type.
bool ItemEditable(int parItem)
{
    switch (parItem) {
    case itRefProv: case itBuida: case itUbicacio: case itExIni: case itPreu: case itUsuari: case itDescOrig:
        return false;
    default: return true;
    }
}

}  // namespace

// Builds the widgets and connects them, without reading the company's options. Those arrive in
// FormCreate, which also fills the types and columns; until then the grid has no columns.
TKDALIR::TKDALIR(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDALIR"));
    setWindowTitle(QStringLiteral("Movimientos de Almacén"));
    setMinimumSize(760, 440);
    resize(900, 520);
    setStyleSheet(QStringLiteral("QFrame#Capcalera { border: 2px solid rgb(128,0,128); } "
                                 "QLabel#TitolFitxer2 { color: rgb(128,0,128); font-weight: bold; }"));
    auto* principal = new QVBoxLayout(this);
    auto* capcalera = new QFrame(this);
    capcalera->setObjectName(QStringLiteral("Capcalera"));
    auto* gc = new QGridLayout(capcalera);
    const auto etiqueta = [&](const QString& t, int f, int c) {
        auto* l = new QLabel(t, capcalera);
        gc->addWidget(l, f, c);
        return l;
    };
    // Each header field is filtered by this window, which is how typing in a shown movement
    // reaches IniciaModificacio.
    const auto edit = [&](const char* nom, int longitud, int f, int c) {
        auto* e = new QLineEdit(capcalera);
        e->setObjectName(QLatin1String(nom));
        e->setMaxLength(longitud);
        e->setMaximumWidth(120);
        gc->addWidget(e, f, c);
        e->installEventFilter(this);
        return e;
    };
    etiqueta(QStringLiteral("Número del movimiento"), 0, 0);
    Codi = edit("Codi", 6, 0, 1);
    etiqueta(QStringLiteral("Fecha del Movimiento"), 1, 0);
    // Ten characters leave room for a date with a four-digit year, the second format that
    // DataCapcalera accepts.
    Data = edit("Data", 10, 1, 1);
    etiqueta(QStringLiteral("Tipo de movimiento"), 0, 2);
    ComboTipusMoviment = new QComboBox(capcalera);
    ComboTipusMoviment->setObjectName(QStringLiteral("ComboTipusMoviment"));
    ComboTipusMoviment->installEventFilter(this);
    gc->addWidget(ComboTipusMoviment, 0, 3);
    LMagatzem = etiqueta(QStringLiteral("Número de almacén"), 1, 2);
    Magatzem = edit("Magatzem", 2, 1, 3);
    auto* titol = new QLabel(QStringLiteral("Movimiento"), capcalera);
    titol->setObjectName(QStringLiteral("TitolFitxer"));
    gc->addWidget(titol, 0, 4, Qt::AlignRight);
    auto* titol2 = new QLabel(QStringLiteral("de Almacén"), capcalera);
    titol2->setObjectName(QStringLiteral("TitolFitxer2"));
    gc->addWidget(titol2, 1, 4, Qt::AlignRight);
    gc->setColumnStretch(4, 1);
    // Where the transfers come from when the company keeps one warehouse only.
    LMultiMagatzem = new QLabel(QStringLiteral("Para traspasar entre almacenes, active Multialmacén en Configuración > "
                                               "Opciones de la empresa."),
                                capcalera);
    LMultiMagatzem->setObjectName(QStringLiteral("LMultiMagatzem"));
    LMultiMagatzem->setWordWrap(true);
    LMultiMagatzem->hide();
    gc->addWidget(LMultiMagatzem, 2, 0, 1, 5);
    principal->addWidget(capcalera);

    Reixa = new QTableWidget(0, 0, this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(128,0,128); }"));
    Reixa->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Reixa->installEventFilter(this);
    // Qt delivers mouse events to the viewport and keys to the table itself, so both need the
    // filter.
    Reixa->viewport()->installEventFilter(this);
    // The delegate knows nothing of movements: it asks this window through two callbacks, which
    // the destructor clears again.
    auto* delegat = new tKDEditorCellaMoviment(Reixa);
    delegat->OnPropietats = [this](int fila, int columna) { return PropietatsCella(fila, columna); };
    delegat->OnIntro = [this](QWidget* editor) { IntroEditor(editor); };
    Reixa->setItemDelegate(delegat);
    principal->addWidget(Reixa, 1);

    LNomUsuari = new QLabel(this);
    LNomUsuari->setObjectName(QStringLiteral("LNomUsuari"));
    principal->addWidget(LNomUsuari);

    // Two rows of buttons, each wide enough for its caption: the line tools, then the record's.
    auto* botons = new QGridLayout;
    int numBoto = 0;
    // Places the buttons by a running count, seven to a row: F3 is created with numBoto 7, so it
    // opens the second row at column 0. The order of the calls below is therefore the order on
    // screen.
    const auto boto = [&](const char* nom, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(nom));
        // With auto default on, Enter inside a QDialog could press one of these buttons instead of
        // serving the field or the grid.
        b->setAutoDefault(false);
        b->setMinimumWidth(b->sizeHint().width());
        botons->addWidget(b, numBoto / 7, numBoto % 7);
        ++numBoto;
        return b;
    };
    BotoAnterior = boto("BotoANTERIOR", QStringLiteral("Anterior"));
    BotoSeguent = boto("BotoSEGUENT", QStringLiteral("Siguiente"));
    BotoLinia = boto("Boto2LinA", QStringLiteral("Añadir línea"));
    BotoDesglossa = boto("Boto2LinB", QStringLiteral("Desglosar escandallo"));
    BotoSituacio = boto("Boto2LinC", QStringLiteral("Situación almacenes"));
    BotoTalles = boto("Boto2LinD", QStringLiteral("Tallas y colores"));
    BotoF2 = boto("BotoF2", QStringLiteral("Enlace (F2)"));
    BotoF3 = boto("BotoF3", QStringLiteral("Buscar (F3)"));
    BotoImprimeix = boto("BotoF4", QStringLiteral("Imprimir (F4)"));
    BotoINS = boto("BotoINS", QStringLiteral("Copiar líneas (Ins)"));
    BotoGrava = boto("BotoFIN", QStringLiteral("Grabar"));
    BotoCancela = boto("BotoINT", QStringLiteral("Cancelar"));
    BotoEsborra = boto("BotoSUP", QStringLiteral("Suprimir (Supr)"));
    principal->addLayout(botons);

    connect(BotoAnterior, &QPushButton::clicked, this, [this] { Mou(tKDMouMoviment::Anterior); });
    connect(BotoSeguent, &QPushButton::clicked, this, [this] { Mou(tKDMouMoviment::Seguent); });
    connect(BotoLinia, &QPushButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(BotoDesglossa, &QPushButton::clicked, this, [this] { Desglossa(); });
    // One button with two uses: the warehouses' situation when the company has several, sizes and
    // colours when it has one.
    connect(BotoSituacio, &QPushButton::clicked, this, [this] {
        if (fOpcions.MultiMagatzem)
            MostraSituacio();
        else
            EntraTallesColors();
    });
    connect(BotoTalles, &QPushButton::clicked, this, [this] { EntraTallesColors(); });
    connect(BotoF2, &QPushButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoF3, &QPushButton::clicked, this, [this] { BotoF3Click(); });
    // Imprimeix does nothing on an empty window, so there the list is opened by calling
    // ImprimeixMoviment directly.
    connect(BotoImprimeix, &QPushButton::clicked, this, [this] {
        if (fEstat == tEstat::Buit)
            ImprimeixMoviment(false, false);
        else
            Imprimeix(false);
    });
    connect(BotoINS, &QPushButton::clicked, this, [this] { BotoINSClick(); });
    connect(BotoGrava, &QPushButton::clicked, this, [this] { Grava(); });
    connect(BotoCancela, &QPushButton::clicked, this, [this] { Abandona(); });
    connect(BotoEsborra, &QPushButton::clicked, this, [this] { BotoSUPClick(); });
    // The function keys click their buttons wherever the focus is in the window.
    const auto tecla = [this](Qt::Key k, QPushButton* b) {
        auto* s = new QShortcut(QKeySequence(k), this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        // The visibility test is needed because click() ignores a disabled button but would still
        // act on a hidden one.
        connect(s, &QShortcut::activated, b, [b] {
            if (b->isVisible() && b->isEnabled())
                b->click();
        });
    };
    tecla(Qt::Key_F2, BotoF2);
    tecla(Qt::Key_F3, BotoF3);
    tecla(Qt::Key_F4, BotoImprimeix);
    tecla(Qt::Key_Insert, BotoINS);
    // The bar follows the cursor, the selection and the clipboard.
    fConnexionsExternes << connect(qApp, &QApplication::focusChanged, this, [this] { RefrescaBotons(); });
    connect(Reixa, &QTableWidget::itemSelectionChanged, this, [this] { RefrescaBotons(); });
    fConnexionsExternes << connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                                   [this] { RefrescaBotons(); });
    connect(Codi, &QLineEdit::returnPressed, this, [this] { EntraNumero(); });
    // A blank warehouse becomes 0 before the stock is refreshed, so the field shows the value that
    // is used.
    connect(Magatzem, &QLineEdit::editingFinished, this, [this] {
        if (Magatzem->text().trimmed().isEmpty())
            Magatzem->setText(QStringLiteral("0"));
        ActualitzaStock();
    });
    // The columns follow the type only while the window is empty or holds a new movement.
    connect(ComboTipusMoviment, &QComboBox::currentIndexChanged, this, [this] {
        if (fEstat == tEstat::Buit || fEstat == tEstat::Alta)
            ConfiguraColumnesReixa();
    });
    // Cells written by the program raise this signal too; fOmplint tells them apart from what the
    // user typed.
    connect(Reixa, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (fOmplint)
            return;
        ValidaCela(r, c);
    });
    // Leaving a line while editing validates it, and a refused line takes the cursor back to its
    // code. Moving within the same row does not count, and the test against rowCount covers a
    // previous row that has just been removed.
    connect(Reixa, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior, int) {
        if (!fOmplint)
            RefrescaBotons();
        if (fOmplint || anterior < 0 || anterior == fila || anterior >= Reixa->rowCount())
            return;
        if ((fEstat == tEstat::Alta || fEstat == tEstat::Modificant) && !ValidaLinia(anterior)) {
            // Without the blocker, going back would raise this same signal for the row just
            // entered and validate that one as well.
            const QSignalBlocker b(Reixa);
            Reixa->setCurrentCell(anterior, Columna(itCodi));
        }
    });
}

TKDALIR::~TKDALIR()
{
    // The base classes still move the focus while they go: the bar is not there any more.
    for (const QMetaObject::Connection& c : fConnexionsExternes)
        disconnect(c);
    // An open cell editor is laid out once more while the grid goes: the delegate no longer asks here.
    if (auto* d = dynamic_cast<tKDEditorCellaMoviment*>(Reixa->itemDelegate())) {
        d->OnPropietats = nullptr;
        d->OnIntro = nullptr;
    }
    // Cleared only if it points here, so destroying another instance does not lose the one in use.
    if (KDALIR == this)
        KDALIR = nullptr;
}

// The options must be read first, since the visible fields, the types and the columns all depend
// on them. They are read as for no transfer because the type combo is still empty;
// ConfiguraColumnesReixa reads them again for the chosen type.
void TKDALIR::FormCreate()
{
    TZ72FinestraF::FormCreate();
    fOpcions = tKDOpcionsMoviment::DeLEmpresa(Principal(), false);
    const bool multi = fOpcions.MultiMagatzem;
    Magatzem->setVisible(multi);
    LMagatzem->setVisible(multi);
    // The hint appears only to users who may make transfers but whose company keeps a single
    // warehouse.
    LMultiMagatzem->setVisible(!multi && TeAcces(DretTraspassos));
    OmpleTipusMoviment();
    ConfiguraColumnesReixa();
    Buida();
}

// The lock object existing is not enough: it must also hold an identifier.
bool TKDALIR::TeBloqueig() const { return LockALM && !LockALM->LockedID().isEmpty(); }

// Offers only the types the user has access to, so the list can be empty and the index -1. Each
// entry carries its type as data, which Tipus reads, so positions in the list have no meaning.
// Signals are blocked because FormCreate configures the columns right afterwards.
void TKDALIR::OmpleTipusMoviment()
{
    const QSignalBlocker b(ComboTipusMoviment);
    ComboTipusMoviment->clear();
    if (TeAcces(DretRegularitzacions)) {
        ComboTipusMoviment->addItem(QStringLiteral("Regularización"), int(tKDTipusMoviment::Regularitzacio));
        ComboTipusMoviment->addItem(QStringLiteral("Existencias (recuento)"), int(tKDTipusMoviment::Existencia));
    }
    if (fOpcions.MultiMagatzem && TeAcces(DretTraspassos))
        ComboTipusMoviment->addItem(QStringLiteral("Traspaso entre almacenes"), int(tKDTipusMoviment::Traspas));
    ComboTipusMoviment->setCurrentIndex(ComboTipusMoviment->count() > 0 ? 0 : -1);
}

// With nothing selected there is no data, and the movement is treated as an adjustment.
tKDTipusMoviment TKDALIR::Tipus() const
{
    const QVariant v = ComboTipusMoviment->currentData();
    return v.isValid() ? tKDTipusMoviment(v.toInt()) : tKDTipusMoviment::Regularitzacio;
}

// Rebuilds the grid's columns for the current type, with their titles, widths and places in
// Stocks. Column numbers change with the type, so callers must run it before filling rows or
// placing the cursor by column.
void TKDALIR::ConfiguraColumnesReixa()
{
    // The options are replaced whole on the next line, so the user's name, which also identifies
    // the lock's owner, is carried over by hand.
    const QString usuari = fOpcions.Usuari;
    fOpcions = tKDOpcionsMoviment::DeLEmpresa(Principal(), EsTraspas());
    if (!usuari.isEmpty())
        fOpcions.Usuari = usuari;
    const bool recompte = Tipus() == tKDTipusMoviment::Existencia;
    fOmplint = true;
    Reixa->setColumnCount(NumColumnesMoviment(fOpcions.Columnes));
    QStringList titols;
    for (int c = 0; c < Reixa->columnCount(); ++c) {
        const int item = DonaItemColumna(c, fOpcions.Columnes);
        titols << TitolItem(item, recompte, EsTraspas());
        // The blank column keeps a place in the layout and shows nothing: it is not shown.
        const bool amagada = item == itPreu || item == itUsuari || item == itDescOrig || item == itBuida;
        Reixa->setColumnHidden(c, amagada);
    }
    Reixa->setHorizontalHeaderLabels(titols);
    // Each column as wide as its title reads whole; the description takes what is left.
    const QFontMetrics fm(Reixa->horizontalHeader()->font());
    for (int c = 0; c < Reixa->columnCount(); ++c)
        if (!Reixa->isColumnHidden(c) && c != Columna(itDescripcio))
            Reixa->setColumnWidth(c, std::max(Reixa->horizontalHeader()->defaultSectionSize(),
                                              fm.horizontalAdvance(titols.value(c)) + 24));
    Reixa->horizontalHeader()->setSectionResizeMode(Columna(itDescripcio), QHeaderView::Stretch);
    fOmplint = false;
    // The pending stock's columns.
    const bool traspasMulti = fOpcions.MultiMagatzem && EsTraspas();
    Stocks.ConfiguraColumnes(nullptr, Columna(itCodi), Columna(itCaixes), Columna(itQuantitat),
                             traspasMulti ? Columna(itMagInicial) : Columna(itMagatzem),
                             traspasMulti ? Columna(itMagFinal) : -1, Columna(itPartida), Columna(itFechDoc), -1);
    RefrescaBotons();
}

// With a single warehouse the answer is always 0, whatever the hidden field contains.
int TKDALIR::MagatzemCapcalera() const { return fOpcions.MultiMagatzem ? TextAEnter(Magatzem->text()) : 0; }

// Reads the header's date with a two-digit year first and then with four. If neither fits, the
// result is an invalid date, which Grava refuses.
QDate TKDALIR::DataCapcalera() const
{
    QDate d = QDate::fromString(Data->text().trimmed(), QStringLiteral("dd/MM/yy"));
    // Qt puts two-digit years in the 1900s, so those before 1950 are moved up a century: 24 is
    // read as 1924 and becomes 2024, while 50 stays 1950.
    if (d.isValid() && d.year() < 1950)
        d = d.addYears(100);
    if (!d.isValid())
        d = QDate::fromString(Data->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d;
}

qint64 TKDALIR::Numero() const { return TextAEnter64(Codi->text()); }

// Returns the trimmed text by item rather than by column. A missing column or an unset cell gives
// an empty string, so callers can ask for any item without checking the layout.
QString TKDALIR::Cella(int parFila, int parItem) const
{
    const int c = Columna(parItem);
    const QTableWidgetItem* i = c >= 0 ? Reixa->item(parFila, c) : nullptr;
    return i ? i->text().trimmed() : QString();
}

// Puts a new item in the cell; the grid owns it and deletes the one it replaces. The fill flag is
// not touched here, so callers raise it first to avoid validation.
void TKDALIR::EmplenaCella(int parFila, int parColumna, const QString& parText)
{
    const int item = DonaItemColumna(parColumna, fOpcions.Columnes);
    auto* i = new QTableWidgetItem(parText);
    if (!ItemEditable(item))
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    if (item == itQuantitat || item == itExIni || item == itCaixes || item == itMagatzem || item == itMagInicial ||
        item == itMagFinal)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Reixa->setItem(parFila, parColumna, i);
}

// Writes one cell from the program without validating it. An item that has no column in this
// layout, or a row out of range, is ignored.
void TKDALIR::PosaCella(int parFila, int parItem, const QString& parText)
{
    const int c = Columna(parItem);
    if (c < 0 || parFila < 0 || parFila >= Reixa->rowCount())
        return;
    // The earlier value is restored instead of false, so a call made during a longer fill does not
    // end that fill's protection.
    const bool abans = fOmplint;
    fOmplint = true;
    EmplenaCella(parFila, c, parText);
    fOmplint = abans;
}

// Each line is indexed by item, not by column, so it has the same shape for every type of
// movement. Items without a column come out empty, and blank rows are included.
QList<tKDCellesMoviment> TKDALIR::LiniesReixa() const
{
    QList<tKDCellesMoviment> r;
    for (int f = 0; f < Reixa->rowCount(); ++f) {
        tKDCellesMoviment l;
        for (int item = 0; item < NumItemsMoviment; ++item)
            l[item] = Cella(f, item);
        r << l;
    }
    return r;
}

void TKDALIR::Avisa(const QString& parTexte)
{
    MostraMissatge(parTexte, mtWarning, mbOK, 0, windowTitle(), bdAceptar);
}

void TKDALIR::Informa(const QString& parTexte)
{
    MostraMissatge(parTexte, mtInformation, mbOK, 0, windowTitle(), bdAceptar);
}

// No is the default button, and any answer other than Yes counts as a refusal.
bool TKDALIR::Confirma(const QString& parTexte)
{
    return MostraMissatge(parTexte, mtConfirmation, mbYes | mbNo, 0, windowTitle(), bdNo) == mrYes;
}

// The number runs from 1 to LimitNumeroMoviment. Cancelling gives no value, which callers can tell
// apart from every number.
std::optional<qint64> TKDALIR::DemanaNumeroInicial()
{
    bool ok = false;
    const int n = QInputDialog::getInt(this, QStringLiteral("Borrar movimientos"),
                                       QStringLiteral("Borrar los movimientos desde el número"), 1, 1,
                                       int(LimitNumeroMoviment), 1, &ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Shows the insertion form and turns its answers into a criterion, with the header's warehouse
// passed along. Any result other than 1 gives nothing.
std::optional<tKDCriteriInsercio> TKDALIR::DemanaCriteriInsercio()
{
    tZ72Opcions opcions, respostes;
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), windowTitle());
    // The form is created by the caller of this function, so the link to this window is set here,
    // before it is shown.
    const tZ72ClasseTractament classe = [this](QObject* parOwner) -> tZ72TrarDef* {
        auto* d = new TKDALIR3F(parOwner);
        d->Finestra = this;
        return d;
    };
    if (MostraTractamentAmbResposta(classe, 0, AjudaInsercioArticles, respostes, opcions) != 1)
        return std::nullopt;
    return TKDALIR3F::Criteri(respostes, MagatzemCapcalera());
}

// Opens the window on a given movement. Without access nothing happens, and the pointer is tested
// after opening because the window may not have been created.
void TKDALIR::KDMostraMovimentMagatzem(const QString& parNumero)
{
    if (NivellAccesOperacio(OperacioMovimentsMagatzem) == AcNingun)
        return;
    MostraMovimentsMagatzem();
    if (KDALIR == nullptr)
        return;
    const qint64 n = TextAEnter64(parNumero);
    // While a movement is edited nothing changes.
    if (KDALIR->Estat() == TKDALIR::tEstat::Alta || KDALIR->Estat() == TKDALIR::tEstat::Modificant || n <= 0)
        return;
    // Edited movements have already returned above, so this only clears a shown one and no
    // question is needed. If the number does not exist, it stays in Codi over an empty window.
    KDALIR->Abandona(false);
    KDALIR->Codi->setText(QString::number(n));
    KDALIR->Carrega(n);
}

// Enter inside an open cell editor is handed to the window and consumed, so the base delegate does
// not handle it too. Only Shift, Ctrl and Alt are excluded, so the keypad's Enter, which carries a
// modifier of its own, works as well.
bool tKDEditorCellaMoviment::eventFilter(QObject* watched, QEvent* event)
{
    if (OnIntro && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        auto* editor = qobject_cast<QWidget*>(watched);
        if (editor != nullptr && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            OnIntro(editor);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// An underscore in the text marks where the cursor goes. "AB_CD" opens as "ABCD" with the cursor
// at position 2; with several underscores the first sets the place and all are removed.
void tKDEditorCellaMoviment::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (e == nullptr || !e->text().contains(u'_'))
        return;
    const int posicio = int(e->text().indexOf(u'_'));
    e->setText(QString(e->text()).remove(u'_'));
    e->deselect();
    e->setCursorPosition(posicio);
}


// The single source for whether a cell can be edited and which background it has, used by
// createEditor and initStyleOption. Changing needs both the right to modify and more than read
// access to the operation of the current type.
tKDPropietatsCellaMoviment TKDALIR::PropietatsCella(int parFila, int parColumna) const
{
    const int item = DonaItemColumna(parColumna, fOpcions.Columnes);
    const bool potCanviar =
        const_cast<TKDALIR*>(this)->TeDretModificar() && NivellAccesOperacio(EsTraspas() ? DretTraspassos : DretRegularitzacions) > AcLectura;
    return PropietatsCellaMoviment(item, Cella(parFila, itCodi).isEmpty(), Cella(parFila, itDescOrig), fOpcions,
                                   EsTraspas(), Tipus() == tKDTipusMoviment::Existencia, potCanviar);
}

QWidget* tKDEditorCellaMoviment::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    // A null editor tells Qt not to open one, which closes the cell even if its item carries the
    // editable flag.
    if (OnPropietats && !OnPropietats(index.row(), index.column()).Editable)
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

// Runs whenever a cell is painted, so PropietatsCella is asked very often. Without the callback or
// the global settings the cell keeps its normal look.
void tKDEditorCellaMoviment::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!OnPropietats || !ExisteixGLOB())
        return;
    const quint32 c = OnPropietats(index.row(), index.column()).FonsInactiu ? GLOB().InactiuFonsColor
                                                                            : GLOB().EdicioFonsColor;
    // Colours are kept as 0x00BBGGRR.
    option->backgroundBrush = QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void MostraMovimentsMagatzem() { ObreFinestraMDI(KDALIR, OperacioMovimentsMagatzem); }
