/*
 * Builds and runs the dialog where the user sets the spelling options and edits the personal word
 * lists of each installed language. The constructor fills the controls from the engine; choosing a
 * language refills the grids through OmpleLlistes, which gets that language's dictionary from
 * Diccionari. Adding and deleting change the dictionary object at once and then redraw the grid,
 * and RefrescaBotons decides which buttons are enabled from the focus, the texts and the
 * dictionary. The options reach the engine only in Accepta, while done, which ends the dialog for
 * each result, stores the dictionaries still marked as modified.
 */
#include "Z72.Corrector.Configuracio.h"

#include "Z72.Corrector.Servei.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Cells cannot be edited in place: words change only through the buttons, which keeps the grid in
// step with the dictionary behind it. One whole row is selected at a time, the row TextFila reads.
QTableWidget* Graella(QWidget* parent, const char* nom, int columnes)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setColumnCount(columnes);
    g->horizontalHeader()->setVisible(false);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(21);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setShowGrid(true);
    g->setStyleSheet(QStringLiteral("QTableWidget { selection-background-color: #0075EA; }"));
    return g;
}

// The rows sorted without regard to case (pairs by word, then replacement), empty rows dropped,
// one empty row kept when there is none.
void OmpleGraella(QTableWidget* g, QList<QStringList> files)
{
    // Also drops the empty row an earlier call left in a grid without words, since Files hands it
    // back together with the real ones.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QStringList& f) { return f.join(QString()).trimmed().isEmpty(); }),
                files.end());
    // Compares column by column until one differs: "casa, hogar" goes before "Casa, piso" because
    // the words are equal without case and "hogar" precedes "piso". Equal rows must answer false,
    // as std::sort requires.
    std::sort(files.begin(), files.end(), [](const QStringList& a, const QStringList& b) {
        for (int i = 0; i < a.size() && i < b.size(); ++i) {
            const int c = a.at(i).compare(b.at(i), Qt::CaseInsensitive);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    if (files.isEmpty())
        files << QStringList(QString());
    // The rows must exist before the cells are set, because QTableWidget does not take an item
    // outside its size. The table owns the items and deletes those replaced. A row shorter than
    // the grid, such as the one-column empty row, is filled up with empty cells.
    g->setRowCount(int(files.size()));
    for (int r = 0; r < files.size(); ++r)
        for (int c = 0; c < g->columnCount(); ++c)
            g->setItem(r, c, new QTableWidgetItem(c < files.at(r).size() ? files.at(r).at(c) : QString()));
}

// Gives the rows as they stand, the empty row of a grid without words included, and a cell with no
// item as empty text.
QList<QStringList> Files(const QTableWidget* g)
{
    QList<QStringList> r;
    for (int f = 0; f < g->rowCount(); ++f) {
        QStringList fila;
        for (int c = 0; c < g->columnCount(); ++c)
            fila << (g->item(f, c) ? g->item(f, c)->text() : QString());
        r << fila;
    }
    return r;
}

// Empty when no row is current, which callers cannot tell from an empty cell; both mean there is
// nothing to delete.
QString TextFila(const QTableWidget* g, int c = 0)
{
    const int f = g->currentRow();
    return f >= 0 && g->item(f, c) ? g->item(f, c)->text() : QString();
}

// Ties an option bit to the member that holds its check box, so one table serves to show the
// options in the constructor and to collect them in Accepta.
struct OpcioCasella {
    int Bit;
    QCheckBox* TZ72FinestraCorrectorOrtograficConfiguracio::*Casella;
};
// Each bit here must be absent from kOpcionsOrtografiquesConservades. Accepta clears just the bits
// outside that mask, so an option kept by it could be switched on from its box but never off
// again.
const OpcioCasella kCaselles[] = {
    {soLiveCorrect, &TZ72FinestraCorrectorOrtograficConfiguracio::CheckEscribe},
    {soDualCaps, &TZ72FinestraCorrectorOrtograficConfiguracio::CheckMayDoble},
    {soRepeated, &TZ72FinestraCorrectorOrtograficConfiguracio::CheckPalRepe},
    {soUpcase, &TZ72FinestraCorrectorOrtograficConfiguracio::CheckIgnoraMaius},
    {soNumbers, &TZ72FinestraCorrectorOrtograficConfiguracio::CheckIgnoraPalNumeros},
    {soHTML, &TZ72FinestraCorrectorOrtograficConfiguracio::CheckIgnoraHTML},
    {soInternet, &TZ72FinestraCorrectorOrtograficConfiguracio::CheckIgnoraDirInternet},
    {soAbbreviations, &TZ72FinestraCorrectorOrtograficConfiguracio::CheckIgnoraAbrevia},
    {soQuoted, &TZ72FinestraCorrectorOrtograficConfiguracio::CheckIgnoraLineasEmpieza},
};

}  // namespace

TZ72FinestraCorrectorOrtograficConfiguracio::TZ72FinestraCorrectorOrtograficConfiguracio(TZ72CorrectorOrtografic& parServei,
                                                                                         tZ72MotorOrtografic& parMotor,
                                                                                         QWidget* parent)
    : QDialog(parent), fServei(parServei), fMotor(parMotor)
{
    // The engine and the service are held by reference, so both must outlive the dialog.
    setObjectName(QStringLiteral("TZ72FinestraCorrectorOrtograficConfiguracio"));
    setWindowTitle(TextCorrector(3536, "Configuración Corrector Ortográfico"));
    setFixedSize(573, 449);
    auto* capa = new QVBoxLayout(this);
    Pagecontrol = new QTabWidget(this);
    Pagecontrol->setObjectName(QStringLiteral("Pagecontrol"));
    capa->addWidget(Pagecontrol);

    // Options.
    auto* opcions = new QWidget;
    opcions->setObjectName(QStringLiteral("TabSheetOpciones"));
    auto* co = new QVBoxLayout(opcions);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(TextCorrector(3541, "Idioma:"), opcions));
    ComboIdiomas = new QComboBox(opcions);
    ComboIdiomas->setObjectName(QStringLiteral("ComboIdiomas"));
    fila->addWidget(ComboIdiomas, 1);
    co->addLayout(fila);
    auto* generals = new QGroupBox(TextCorrector(3542, "Opciones generales"), opcions);
    generals->setObjectName(QStringLiteral("MarcOpcGen"));
    auto* cg = new QVBoxLayout(generals);
    // Creates a box, names it and puts it in the given layout. The layout is a separate argument
    // because the quote box shares a row with its edit instead of going straight into the group's
    // column.
    const auto casella = [](QWidget* pare, QLayout* l, const char* nom, int id, const char* text) {
        auto* c = new QCheckBox(TextCorrector(id, text), pare);
        c->setObjectName(QString::fromLatin1(nom));
        l->addWidget(c);
        return c;
    };
    CheckEscribe = casella(generals, cg, "CheckEscribe", 3543, "Corregir automáticamente al escribir");
    CheckMayDoble = casella(generals, cg, "CheckMayDoble", 3544, "Corregir DOs MAyúsculas iniciales");
    CheckPalRepe = casella(generals, cg, "CheckPalRepe", 3545, "Detenerse en las palabras repetidas");
    co->addWidget(generals);
    auto* ignorar = new QGroupBox(TextCorrector(3546, "Ignorar durante la revisión"), opcions);
    ignorar->setObjectName(QStringLiteral("MarcIgnorar"));
    auto* ci = new QVBoxLayout(ignorar);
    CheckIgnoraMaius = casella(ignorar, ci, "CheckIgnoraMaius", 3547, "Palabras en MAYÚSCULAS");
    CheckIgnoraPalNumeros = casella(ignorar, ci, "CheckIgnoraPalNumeros", 3548, "Palabras con números");
    CheckIgnoraHTML = casella(ignorar, ci, "CheckIgnoraHTML", 3549, "Lenguajes de marcas (HTML, XML)");
    CheckIgnoraDirInternet = casella(ignorar, ci, "CheckIgnoraDirInternet", 3550, "Direcciones de Internet");
    CheckIgnoraAbrevia = casella(ignorar, ci, "CheckIgnoraAbrevia", 3551, "Abreviaturas");
    auto* linies = new QHBoxLayout;
    CheckIgnoraLineasEmpieza = casella(ignorar, linies, "CheckIgnoraLineasEmpieza", 3552, "Líneas que empiezan por los caracteres");
    EditIgnoraLineasCaracteres = new QLineEdit(ignorar);
    EditIgnoraLineasCaracteres->setObjectName(QStringLiteral("EditIgnoraLineasCaracteres"));
    // At most ten quote characters; each one counts by itself as a possible line start, they are
    // not read as a sequence.
    EditIgnoraLineasCaracteres->setMaxLength(10);
    EditIgnoraLineasCaracteres->setMaximumWidth(90);
    linies->addWidget(EditIgnoraLineasCaracteres);
    linies->addStretch();
    ci->addLayout(linies);
    co->addWidget(ignorar);
    co->addStretch();
    Pagecontrol->addTab(opcions, TextCorrector(3537, "Opciones"));

    // The three word pages: an explanation, the edits, add and delete, and the grid.
    const auto pagina = [&](const char* nom, int idTitol, const char* titol, int idExplicacio, const char* explicacio) {
        // Made without a parent; addTab gives it to the tab widget, which owns it from then on.
        auto* p = new QWidget;
        p->setObjectName(QString::fromLatin1(nom));
        auto* l = new QGridLayout(p);
        auto* e = new QLabel(TextCorrector(idExplicacio, explicacio), p);
        e->setWordWrap(true);
        l->addWidget(e, 0, 0, 1, 3);
        // Tabs take the order of the calls: options, added words, corrections, excluded words. The
        // list of first controls used by BotoINI follows the same order.
        Pagecontrol->addTab(p, TextCorrector(idTitol, titol));
        return std::make_pair(p, l);
    };
    const auto edit = [](QWidget* p, const char* nom, int maxim) {
        auto* e = new QLineEdit(p);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(maxim);
        return e;
    };
    const auto boto = [](QWidget* p, const char* nom, int id, const char* text) {
        auto* b = new QPushButton(TextCorrector(id, text), p);
        b->setObjectName(QString::fromLatin1(nom));
        // In a QDialog a push button is otherwise a candidate for the default button and would be
        // pressed by Enter. With this off, Enter in an edit is left to keyPressEvent.
        b->setAutoDefault(false);
        return b;
    };

    // A page's edits (label id, name, length), its add and delete buttons beside them and its grid below.
    struct Edicio {
        int IdEtiqueta;
        const char* Etiqueta;
        const char* Nom;
        int Maxim;
        // Address of the dialog's member that receives the new edit, so the page builder can fill
        // it without knowing which one it is.
        QLineEdit** Desti;
    };
    const auto paginaParaules = [&](const char* nom, int idTitol, const char* titol, int idExplicacio, const char* explicacio,
                                    std::initializer_list<Edicio> edits, int idAfegir, const char* nomAfegir, QPushButton*& afegir,
                                    int idBorrar, const char* nomBorrar, QPushButton*& borrar, const char* nomGraella,
                                    int columnes, QTableWidget*& graella) {
        auto [p, l] = pagina(nom, idTitol, titol, idExplicacio, explicacio);
        // Row 0 holds the explanation, so the edits start at row 1. After the loop fila is the
        // first free row, which the grid takes: row 2 with one edit, row 3 with two.
        int fila = 1;
        for (const Edicio& e : edits) {
            l->addWidget(new QLabel(TextCorrector(e.IdEtiqueta, e.Etiqueta), p), fila, 0);
            *e.Desti = edit(p, e.Nom, e.Maxim);
            l->addWidget(*e.Desti, fila++, 1);
        }
        afegir = boto(p, nomAfegir, idAfegir, "Añadir");
        borrar = boto(p, nomBorrar, idBorrar, "Borrar");
        auto* botons = new QVBoxLayout;
        botons->addWidget(afegir);
        botons->addWidget(borrar);
        botons->addStretch();
        // Starts at row 1 in the third column and spans fila rows, down to the grid's own: with
        // one edit, rows 1 and 2. The stretch below keeps both buttons at the top.
        l->addLayout(botons, 1, 2, fila, 1);
        graella = Graella(p, nomGraella, columnes);
        l->addWidget(graella, fila, 0, 1, 2);
    };
    paginaParaules("TabSheetPalAnadidas", 3538, "Palabras añadidas", 3553,
                   "Palabras que el corrector da por correctas aunque no estén en el diccionario.",
                   {{3554, "Palabra:", "EditPalAnadidas", 48, &EditPalAnadidas}}, 3555, "BotoPalAnadidasAnadir",
                   BotoPalAnadidasAnadir, 3556, "BotoPalAnadidasBorrar", BotoPalAnadidasBorrar, "LVPalAnadidas", 1, LVPalAnadidas);
    // The only page with two edits and a two-column grid, which is why its add and delete methods
    // are written apart from the shared ones.
    paginaParaules("TabSheetAutoCorreccion", 3539, "Autocorrección", 3557,
                   "Palabras que se sustituyen automáticamente mientras se escribe.",
                   {{3558, "Reemplazar:", "EditAutoCorreccionReemplazar", 22, &EditAutoCorreccionReemplazar},
                    {3559, "Con:", "EditAutoCorreccionCon", 22, &EditAutoCorreccionCon}},
                   3560, "BotoAutoCorreccionAnadir", BotoAutoCorreccionAnadir, 3561, "BotoAutoCorreccionBorrar",
                   BotoAutoCorreccionBorrar, "LVAutoCorreccion", 2, LVAutoCorreccion);
    paginaParaules("TabSheetPalExcluidas", 3540, "Palabras excluidas", 3562,
                   "Palabras que el corrector marca siempre como erróneas aunque estén en el diccionario.",
                   {{3563, "Palabra:", "EditPalExcluidas", 48, &EditPalExcluidas}}, 3564, "BotoPalExcluidasAnadir",
                   BotoPalExcluidasAnadir, 3565, "BotoPalExcluidasBorrar", BotoPalExcluidasBorrar, "LVPalExcluidas", 1, LVPalExcluidas);

    // The bar: the two focus buttons, OK and cancel.
    auto* barra = new QHBoxLayout;
    BotoINI = boto(this, "BotoINI", 0, "Inicio");
    BotoFIN = boto(this, "BotoFIN", 0, "Fin");
    BotoINT = boto(this, "BotoINT", 0, "Aceptar");
    BotoESC = boto(this, "BotoESC", 0, "Cancelar");
    barra->addWidget(BotoINI);
    barra->addWidget(BotoFIN);
    barra->addStretch();
    barra->addWidget(BotoINT);
    barra->addWidget(BotoESC);
    capa->addLayout(barra);

    // The engine's options and languages.
    for (const tZ72LlenguaOrtografica& l : LlenguesOrtografiques())
        if (DiccionariInstallat(l.Numero))
            ComboIdiomas->addItem(l.Titol, l.Numero);
    // 0 when the options name no dictionary or its name has no number.
    const int actiu = fMotor.Configuracio.Principals.isEmpty() ? 0
                                                               : NumeroLlenguaDiccionari(fMotor.Configuracio.Principals.first());
    // If the active language is not installed, findData gives -1 and the list is left with no
    // choice; LlenguaTriada then answers 0.
    ComboIdiomas->setCurrentIndex(ComboIdiomas->findData(actiu));
    for (const OpcioCasella& c : kCaselles)
        (this->*c.Casella)->setChecked(fMotor.Configuracio.Opcions & c.Bit);
    EditIgnoraLineasCaracteres->setText(fMotor.Configuracio.CaractersCita);
    // Runs after the language is chosen, whose dictionary it shows, and after the buttons are
    // made, since it ends in RefrescaBotons.
    OmpleLlistes();

    // Connected only now, so that filling the list and choosing the active language above did not
    // load dictionaries along the way.
    connect(ComboIdiomas, &QComboBox::currentIndexChanged, this, [this] { OmpleLlistes(); });
    connect(BotoPalAnadidasAnadir, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtograficConfiguracio::AfegeixParaula);
    connect(BotoPalAnadidasBorrar, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtograficConfiguracio::EsborraParaula);
    connect(BotoAutoCorreccionAnadir, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtograficConfiguracio::AfegeixCorreccio);
    connect(BotoAutoCorreccionBorrar, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtograficConfiguracio::EsborraCorreccio);
    connect(BotoPalExcluidasAnadir, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtograficConfiguracio::AfegeixExclosa);
    connect(BotoPalExcluidasBorrar, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtograficConfiguracio::EsborraExclosa);
    connect(BotoINT, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtograficConfiguracio::Accepta);
    connect(BotoESC, &QPushButton::clicked, this, &QDialog::reject);
    connect(BotoFIN, &QPushButton::clicked, this, [this] { BotoINT->setFocus(); });
    connect(BotoINI, &QPushButton::clicked, this, [this] {
        // One control per tab, in tab order; the bound keeps the index inside the array even if no
        // tab were current.
        QWidget* primers[] = {ComboIdiomas, EditPalAnadidas, EditAutoCorreccionReemplazar, EditPalExcluidas};
        primers[qBound(0, Pagecontrol->currentIndex(), 3)]->setFocus();
    });
    for (QLineEdit* e : {EditPalAnadidas, EditAutoCorreccionReemplazar, EditAutoCorreccionCon, EditPalExcluidas})
        connect(e, &QLineEdit::textChanged, this, &TZ72FinestraCorrectorOrtograficConfiguracio::RefrescaBotons);
    for (QTableWidget* g : {LVPalAnadidas, LVAutoCorreccion, LVPalExcluidas})
        connect(g, &QTableWidget::currentCellChanged, this, &TZ72FinestraCorrectorOrtograficConfiguracio::RefrescaBotons);
    // The focus is one of the things the buttons depend on, and no single control reports its
    // moves for the whole dialog. This signal belongs to the application, so it also comes for
    // changes in other windows.
    connect(qApp, &QApplication::focusChanged, this, &TZ72FinestraCorrectorOrtograficConfiguracio::RefrescaBotons);
    Pagecontrol->setCurrentIndex(0);
    RefrescaBotons();
}

// Qt would cut the connection by itself only in the QObject destructor, which runs after QWidget's
// has deleted the children.
TZ72FinestraCorrectorOrtograficConfiguracio::~TZ72FinestraCorrectorOrtograficConfiguracio()
{
    // The focus moves while the children go: this class is gone by then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// 0 stands for no language chosen; the numbers in the list come from the language table and start
// at 1.
int TZ72FinestraCorrectorOrtograficConfiguracio::LlenguaTriada() const
{
    return ComboIdiomas->currentIndex() >= 0 ? ComboIdiomas->currentData().toInt() : 0;
}

// Gives the dictionary to edit for a language, loading it at the first request and answering from
// fSlots afterwards, so changes survive moving to another language and back. Null outside 0 to 9,
// the range of the slots.
tZ72DiccionariPersonal* TZ72FinestraCorrectorOrtograficConfiguracio::Diccionari(int parLlengua)
{
    if (parLlengua < 0 || parLlengua > 9)
        return nullptr;
    tZ72DiccionariPersonal*& slot = fSlots[size_t(parLlengua)];
    if (slot == nullptr) {
        // For its own language the engine's object is used directly, so changes act on the running
        // check. Others are read through the service and owned by fPropis. With the engine at 1,
        // choosing 2 fills fPropis[2], while going back to 1 gives the engine's again.
        if (fMotor.Personal.Llengua == parLlengua) {
            slot = &fMotor.Personal;
        } else {
            fPropis[size_t(parLlengua)] = std::make_unique<tZ72DiccionariPersonal>(fServei.CarregaDiccionariPersonal(parLlengua));
            slot = fPropis[size_t(parLlengua)].get();
        }
    }
    return slot;
}

tZ72DiccionariPersonal* TZ72FinestraCorrectorOrtograficConfiguracio::DiccionariActual()
{
    return Diccionari(LlenguaTriada());
}

void TZ72FinestraCorrectorOrtograficConfiguracio::OmpleLlistes()
{
    // Override cursors are stacked, so this needs its matching restore below; a return added in
    // between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each clear of a filled edit runs RefrescaBotons before the new dictionary is loaded, which
    // is why that method accepts an empty slot.
    for (QLineEdit* e : {EditPalAnadidas, EditAutoCorreccionReemplazar, EditAutoCorreccionCon, EditPalExcluidas})
        e->clear();
    QList<QStringList> afegides, correccions, excloses;
    // Without a dictionary the lists stay empty and each grid shows its single empty row.
    if (const tZ72DiccionariPersonal* d = DiccionariActual()) {
        for (const QString& p : d->Afegides())
            afegides << QStringList(p.trimmed());
        for (const auto& c : d->Correccions())
            correccions << QStringList{c.first.trimmed(), c.second.trimmed()};
        for (const QString& p : d->Excloses())
            excloses << QStringList(p.trimmed());
    }
    OmpleGraella(LVPalAnadidas, afegides);
    OmpleGraella(LVAutoCorreccion, correccions);
    OmpleGraella(LVPalExcluidas, excloses);
    QApplication::restoreOverrideCursor();
    RefrescaBotons();
}

bool TZ72FinestraCorrectorOrtograficConfiguracio::FocusA(const QWidget* parWidget) const
{
    // Asks for the focus inside this dialog, not in the application, so the answer holds even
    // while the window is not the active one.
    return focusWidget() == parWidget;
}

// Runs on each text, row or focus change, so it only reads state. An add button needs the focus in
// its edit and a word that the dictionary would take; a delete button needs the focus in its grid
// and a current row that is in the dictionary. With the focus on OK all of these are off and
// BotoINI is on.
void TZ72FinestraCorrectorOrtograficConfiguracio::RefrescaBotons()
{
    // OK is created after the pages and BotoINI, so once it exists everything else used here does
    // too.
    if (BotoINT == nullptr)
        return;
    // Looks at the slot directly instead of calling Diccionari, which would load a dictionary just
    // to refresh buttons. The slot is null until OmpleLlistes has asked for that language.
    const tZ72DiccionariPersonal* d = fSlots[size_t(qBound(0, LlenguaTriada(), 9))];
    // The same rule the adding methods apply: not empty and in none of the three lists. A word
    // already excluded therefore cannot be added as correct until it is deleted there.
    const auto lliure = [d](const QString& p) { return !p.isEmpty() && (d == nullptr || !d->Conte(p)); };
    const QString afegida = EditPalAnadidas->text().trimmed();
    const QString substituir = EditAutoCorreccionReemplazar->text().trimmed();
    const QString amb = EditAutoCorreccionCon->text().trimmed();
    const QString exclosa = EditPalExcluidas->text().trimmed();
    const bool ok = FocusA(BotoINT);
    BotoINI->setEnabled(ok);
    BotoPalAnadidasAnadir->setEnabled(!ok && FocusA(EditPalAnadidas) && lliure(afegida));
    BotoPalAnadidasBorrar->setEnabled(!ok && FocusA(LVPalAnadidas) && d && d->EsAfegida(TextFila(LVPalAnadidas)));
    BotoAutoCorreccionAnadir->setEnabled(!ok && (FocusA(EditAutoCorreccionReemplazar) || FocusA(EditAutoCorreccionCon))
                                         && lliure(substituir) && !amb.isEmpty());
    // Both columns must have text, which rules out the empty row, and the word must still have its
    // correction in the dictionary.
    BotoAutoCorreccionBorrar->setEnabled(!ok && FocusA(LVAutoCorreccion) && d && !TextFila(LVAutoCorreccion).isEmpty()
                                         && !TextFila(LVAutoCorreccion, 1).isEmpty()
                                         && !d->Correccio(TextFila(LVAutoCorreccion)).isEmpty());
    BotoPalExcluidasAnadir->setEnabled(!ok && FocusA(EditPalExcluidas) && lliure(exclosa));
    BotoPalExcluidasBorrar->setEnabled(!ok && FocusA(LVPalExcluidas) && d && d->EsExclosa(TextFila(LVPalExcluidas)));
}

// Shared by added and excluded words; parAfegeix says which list takes the word. It must be a
// method that refuses empty and known words, since its answer alone decides whether the grid
// changes. On refusal the typed text stays for the user to correct.
void TZ72FinestraCorrectorOrtograficConfiguracio::AfegeixALlista(QLineEdit* parEdit, QTableWidget* parGraella,
                                                                  bool (tZ72DiccionariPersonal::*parAfegeix)(const QString&))
{
    tZ72DiccionariPersonal* d = DiccionariActual();
    const QString p = parEdit->text().trimmed();
    // The parentheses around d->*parAfegeix are needed, because a call binds tighter than ->*.
    if (d && (d->*parAfegeix)(p)) {
        // The grid is read back, extended and filled again, which puts the new word in its sorted
        // place.
        QList<QStringList> files = Files(parGraella);
        files << QStringList(p);
        OmpleGraella(parGraella, files);
        parEdit->clear();
    }
    parEdit->setFocus();
    RefrescaBotons();
}

// The counterpart of AfegeixALlista: parTreu must match the list the grid shows. If the dictionary
// does not hold the row's word, the grid is left as it is.
void TZ72FinestraCorrectorOrtograficConfiguracio::EsborraDeLlista(QLineEdit* parEdit, QTableWidget* parGraella,
                                                                   bool (tZ72DiccionariPersonal::*parTreu)(const QString&))
{
    tZ72DiccionariPersonal* d = DiccionariActual();
    if (d && (d->*parTreu)(TextFila(parGraella))) {
        parGraella->removeRow(parGraella->currentRow());
        // Filled again after the removal so that a grid losing its last word gets its empty row
        // back.
        OmpleGraella(parGraella, Files(parGraella));
    }
    parEdit->setFocus();
    RefrescaBotons();
}

void TZ72FinestraCorrectorOrtograficConfiguracio::AfegeixParaula()
{
    AfegeixALlista(EditPalAnadidas, LVPalAnadidas, &tZ72DiccionariPersonal::Afegeix);
}

void TZ72FinestraCorrectorOrtograficConfiguracio::EsborraParaula()
{
    EsborraDeLlista(EditPalAnadidas, LVPalAnadidas, &tZ72DiccionariPersonal::TreuAfegida);
}

void TZ72FinestraCorrectorOrtograficConfiguracio::AfegeixCorreccio()
{
    tZ72DiccionariPersonal* d = DiccionariActual();
    const QString p = EditAutoCorreccionReemplazar->text().trimmed(), s = EditAutoCorreccionCon->text().trimmed();
    // AfegeixCorreccio checks the rest: with "qeu" and "que" the pair is stored unless "qeu" is
    // already in a list, and if it is, both edits keep their text.
    if (d && !s.isEmpty() && d->AfegeixCorreccio(p, s)) {
        QList<QStringList> files = Files(LVAutoCorreccion);
        files << QStringList{p, s};
        OmpleGraella(LVAutoCorreccion, files);
        EditAutoCorreccionReemplazar->clear();
        EditAutoCorreccionCon->clear();
    }
    // Back to the first of the two edits, ready for another pair.
    EditAutoCorreccionReemplazar->setFocus();
    RefrescaBotons();
}

void TZ72FinestraCorrectorOrtograficConfiguracio::EsborraCorreccio()
{
    tZ72DiccionariPersonal* d = DiccionariActual();
    // The replacement is checked only to leave out a row without one; the removal goes by the word
    // in the first column.
    if (d && !TextFila(LVAutoCorreccion, 1).isEmpty() && d->TreuCorreccio(TextFila(LVAutoCorreccion))) {
        LVAutoCorreccion->removeRow(LVAutoCorreccion->currentRow());
        OmpleGraella(LVAutoCorreccion, Files(LVAutoCorreccion));
    }
    EditAutoCorreccionReemplazar->setFocus();
    RefrescaBotons();
}

void TZ72FinestraCorrectorOrtograficConfiguracio::AfegeixExclosa()
{
    AfegeixALlista(EditPalExcluidas, LVPalExcluidas, &tZ72DiccionariPersonal::Exclou);
}

void TZ72FinestraCorrectorOrtograficConfiguracio::EsborraExclosa()
{
    EsborraDeLlista(EditPalExcluidas, LVPalExcluidas, &tZ72DiccionariPersonal::TreuExclosa);
}

void TZ72FinestraCorrectorOrtograficConfiguracio::keyPressEvent(QKeyEvent* event)
{
    // Enter in a page's edit presses its add button when that is enabled.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Brought up to date first, because the enabled state read below decides whether Enter
        // adds the word.
        RefrescaBotons();
        QPushButton* boto = nullptr;
        if (FocusA(EditPalAnadidas))
            boto = BotoPalAnadidasAnadir;
        else if (FocusA(EditAutoCorreccionCon))
            boto = BotoAutoCorreccionAnadir;
        else if (FocusA(EditPalExcluidas))
            boto = BotoPalExcluidasAnadir;
        if (boto) {
            if (boto->isEnabled())
                boto->click();
            // Taken even when the button is disabled, so that Enter in these edits does not reach
            // the dialog's own handling.
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void TZ72FinestraCorrectorOrtograficConfiguracio::Accepta()
{
    tZ72ConfiguracioOrtografica& c = fMotor.Configuracio;
    // Keeps the bits that have no box here and clears the nine that do. From the default 441 this
    // leaves 257, that is soLiveSpelling and soPrimaryOnly; ticking just the repeated words box
    // then gives 257 + 512 = 769.
    c.Opcions &= kOpcionsOrtografiquesConservades;
    for (const OpcioCasella& k : kCaselles)
        if ((this->*k.Casella)->isChecked())
            c.Opcions |= k.Bit;
    // May end up empty; the engine then passes over no quoted lines even with their option on.
    c.CaractersCita = EditIgnoraLineasCaracteres->text().trimmed();
    // Replaces the whole list by the chosen language, as "Z72SPEL2.ADM" for 2. With none chosen
    // the former names stay. Only the options change here; the engine's loaded dictionary is not
    // switched.
    if (LlenguaTriada() > 0)
        c.Principals = QStringList(FitxerDiccionari(LlenguaTriada()));
    // Last, because it leads to done, which closes the dialog: whoever is told of the result finds
    // the new options in the engine.
    accept();
}

// Both accept and reject come through here, and so does closing the window, which rejects; this
// makes it the one place for storing. Slots of languages never shown are null and are passed over.
void TZ72FinestraCorrectorOrtograficConfiguracio::done(int r)
{
    if (r != QDialog::Accepted)
        if (tZ72DiccionariPersonal* d = fSlots[size_t(qBound(0, LlenguaTriada(), 9))])
            d->Modificat = false;
    // Every dictionary this dialog changed is stored, whatever the result; the changes are in use at once.
    for (tZ72DiccionariPersonal* d : fSlots)
        if (d && d->Modificat)
            fServei.GravaDiccionariPersonal(*d);
    // Left to the end because it hides the dialog and announces the result, by which time the
    // dictionaries have been handed to the service.
    QDialog::done(r);
}
