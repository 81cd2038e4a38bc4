/*
 * Lets the user build an expression by picking names from tabs of fields, parameters and
 * functions, and hands the result back under the option "#expresion#". FormCreate creates B from
 * the window's options, and the flags B then holds decide the mode: a one-line expression, a
 * multi-line SQL text, a single field, or a merge-field code for rich text. The rows behind the
 * grids are kept in fFiles, indexed by tab, and loaded again when a combo changes. Picks are
 * inserted at the caret and the text is checked again on every change. BotoINTClick writes the
 * answer and closes the window with mrOk.
 */
#include "Z72.Finestres.ConstructorExpressionsF.h"
#include "Z72.Finestres.ConstructorExpressions.h"

#include "Llistats.Motor.AdaptacioSQL.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.ConstructorExpressions_B.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.ConstructorExpressionsSQL.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// The stored text may carry further parts after a "|"; just the first is taken. An empty text, or
// one equal to its own number, counts as not translated: if number 370 reads back as "370", the
// caller gets "Función".
QString Text(int parId, const char* parDefecte)
{
    const QString t = Idioma().LlegeixText(parId).section(QLatin1Char('|'), 0, 0);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// The length question of the merge-field mode.
class tZ72PreguntarValor : public tZ72TrarDef {
public:
    using tZ72TrarDef::tZ72TrarDef;
    QString NomClasse() const override { return L("tZ72PreguntarValor"); }
    // Builds a dialog with a title and one numeric question. The name "Longitud" is the key under
    // which BotoINTClick reads the answer, so both must change together.
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread*) override
    {
        tZ72LisrDefArrayObjecteFormulari r;
        tZ72DialegDefObjecteFormulari t;
        t.Tipus = tZ72DialegDefTipusObjecteTitol;
        t.Tag = 375;
        t.Color = 0xEA7500;
        r << t;
        tZ72DialegDefObjecteFormulari e;
        e.Tipus = tZ72DialegDefTipusObjecteEdit;
        e.Name = L("Longitud");
        e.Tag = 376;
        e.TipusEdit = tNumericPositiu;
        // Three digits hold the largest accepted value, 999; a greater Maxim needs a greater
        // Longitud, and the code built from the answer is padded to four digits.
        e.Longitud = 3;
        e.Minim = 2;
        e.Maxim = 999;
        e.ValorPredefinit = 2;
        r << e;
        return r;
    }
};

}  // namespace

// Creates the widgets and wires their signals while B does not exist yet. Whatever can run before
// FormCreate, such as the grid callbacks and EExpressioChange, has to test B first.
TZ72ConstructorExpressionsF::TZ72ConstructorExpressionsF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("TZ72ConstructorExpressionsF"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Makes one tab with its grid and, when combo is not null, a combo above it. The created
    // widgets are returned through the double pointers, so the members are set by the time the
    // call ends.
    auto pestanya = [this](const char* nom, const QString& titol, tZ72ComboBox** combo, tZ72StringGrid** reixa,
                           const char* nomCombo, const char* nomReixa) {
        auto* w = new QWidget(PageControl);
        w->setObjectName(QLatin1String(nom));
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(4, 4, 4, 4);
        if (combo) {
            *combo = new tZ72ComboBox(w);
            (*combo)->setObjectName(QLatin1String(nomCombo));
            l->addWidget(*combo);
        }
        *reixa = new tZ72StringGrid(w);
        (*reixa)->setObjectName(QLatin1String(nomReixa));
        l->addWidget(*reixa, 1);
        PageControl->addTab(w, titol);
        return w;
    };
    // The order of these four calls fixes the tab indexes. They must agree with the Pestanya
    // constants, which are also used to index fFiles and to show or hide tabs.
    TabTaulesiCamps = pestanya("TabTaulesiCamps", L("Tablas y Campos"), &ComboTaula, &ReixaTaulesiCamps, "ComboTaula", "ReixaTaulesiCamps");
    TabParametres = pestanya("TabParametres", L("Parámetros"), nullptr, &ReixaParametres, "", "ReixaParametres");
    TabFuncions = pestanya("TabFuncions", L("Funciones"), &ComboFamiliaFuncions, &ReixaFuncions, "ComboFamiliaFuncions", "ReixaFuncions");
    TabFuncionsSQL = pestanya("TabFuncionsSQL", L("Funciones SQL"), &ComboFamiliaFuncionsSQL, &ReixaFuncionsSQL,
                              "ComboFamiliaFuncionsSQL", "ReixaFuncionsSQL");
    LExpressio = new tZ72Label(this);
    LExpressio->setObjectName(QStringLiteral("LExpressio"));
    LExpressio->setText(L("&Expresión"));
    EExpressio = new QLineEdit(this);
    EExpressio->setObjectName(QStringLiteral("EExpressio"));
    EExpressioSQL = new QPlainTextEdit(this);
    EExpressioSQL->setObjectName(QStringLiteral("EExpressioSQL"));
    // Both editors exist in every mode and share one rectangle; FormCreate swaps which one shows
    // once the mode is known.
    EExpressioSQL->hide();
    LExpressio->setBuddy(EExpressio);

    // Same order as the tabs: the position t in this list is compared with the Pestanya constants
    // and selects the rows in fFiles.
    const QList<tZ72StringGrid*> reixes{ReixaTaulesiCamps, ReixaParametres, ReixaFuncions, ReixaFuncionsSQL};
    for (int t = 0; t < reixes.size(); ++t) {
        tZ72StringGrid* g = reixes[t];
        // The callback reads B and fFiles at the time the grid asks, so loading new rows needs no
        // new callback. The tab index t is captured by value, as the loop variable is gone by
        // then.
        g->OnObtePropietatsCelda = [this, t](tZ72GridAbstracte*, int col, int fila, tZ72GridPropietatsCelda& p) {
            p.Visible = col < 3;
            p.Enabled = true;  // the rows take the cursor; nothing is editable
            p.Editable = false;
            p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF;
            const bool funcions = t == PestanyaFuncions || t == PestanyaFuncionsSQL;
            if (col == 0) {
                p.TitolText = funcions ? Text(370, "Función") : Text(366, "Nombre");
                // Names get the width B worked out for the kind of tab; 12 serves while B is still
                // null.
                p.Longitud = B ? (t == PestanyaTaules ? B->AmpladaNomCamps : t == PestanyaParametres ? B->AmpladaNomParametres
                                                                                                     : B->AmpladaNomFuncions)
                               : 12;
                const QList<tZ72FilaConstructor>& files = fFiles.value(t);
                // fFiles is replaced before the grid gets its new row count, so for a moment the
                // grid can have more rows than the list. The bounds test keeps such a row from
                // being read.
                if (t == PestanyaTaules && fila >= 0 && fila < files.size()) {
                    if (files[fila].Marca == L("K"))
                        p.FontStyle = tZ72FontEstils(fsBold);
                    else if (files[fila].Marca == L("F"))
                        p.FontColor = 0xFF0000;
                }
            } else if (col == 1) {
                p.TitolText = Text(367, "Descripción");
                p.AmpladaAutomatica = true;
            } else if (col == 2) {
                // Overrides the general column test above: function rows show no type, so their
                // third column is hidden, although OmpleReixa still fills it.
                p.Visible = !funcions;
                p.TitolText = Text(368, "Tipo");
                p.Longitud = 19;
            }
        };
        g->OnCellDblClick = [this, g](tZ72GridAbstracte*, int, int, Qt::MouseButton, Qt::KeyboardModifiers) {
            ReixesCellDblClick(g);
        };
        g->SetOpcions(g->Opcions() | toGrid_CursorLineaEntera);
        g->installEventFilter(this);
    }
    connect(ComboTaula, &QComboBox::currentIndexChanged, this, [this] { ComboTaulaChange(); });
    connect(ComboFamiliaFuncions, &QComboBox::currentIndexChanged, this, [this] { ComboFamiliaFuncionsChange(); });
    connect(ComboFamiliaFuncionsSQL, &QComboBox::currentIndexChanged, this, [this] { ComboFamiliaFuncionsSQLChange(); });
    connect(EExpressio, &QLineEdit::textChanged, this, [this] { EExpressioChange(); });
    connect(EExpressioSQL, &QPlainTextEdit::textChanged, this, [this] { EExpressioChange(); });
    // Connected after the tabs were added, because adding the first tab to a QTabWidget already
    // changes the current index and would refresh the buttons too early.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { RefrescaBotonsSegonsPosicio(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(BotoF4, &QAbstractButton::clicked, this, [this] { BotoF4Click(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    // A toggle: its state is read when a field is accepted in BotoINTClick.
    Boto2LinB->setCheckable(true);
    Boto2LinA->SetCaption2Lin(L("Insertar"));
    Boto2LinB->SetCaption2Lin(Text(374, "Preguntar"));
}

TZ72ConstructorExpressionsF::~TZ72ConstructorExpressionsF() = default;

// The order matters: the base creates its part, B reads the options, the mode sets what is
// visible, then the lists are filled, and at the end the expression is placed and checked and the
// layout is computed.
void TZ72ConstructorExpressionsF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    // The caption's text number is shared with another window in the language library: its own wording.
    setWindowTitle(L("Generador de expresiones"));
    Titol->setText(L("Generador Expresiones"));
    // Without the global object B works with a null thread.
    B = std::make_unique<tZ72ConstructorExpressions_B>(ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr);
    B->Inicialitza(Opcions);
    resize(764, 562);
    if (B->SelectSQL) {
        EExpressio->hide();
        EExpressioSQL->show();
        LExpressio->setBuddy(EExpressioSQL);
        resize(764, 662);
        setMinimumHeight(560);
    }
    Boto2LinA->show();
    // In these two modes the answer is the selected row, not a typed text, so the editors and the
    // insert button go. Hiding LExpressio also tells resizeEvent to give their space to the tabs.
    if (B->SoloUnCampo || B->EsTextoRTF) {
        EExpressio->hide();
        EExpressioSQL->hide();
        LExpressio->hide();
        Boto2LinA->hide();
        resize(764, 572);
        setMinimumHeight(532);
    }
    if (B->EsTextoRTF) {
        setWindowTitle(Text(384, "Campos"));
        Titol->setText(Text(373, "Campos de combinación"));
        Boto2LinB->setVisible(!B->SenseInterrogantsRTF);
        Boto2LinB->setChecked(false);
    }
    // ColorTitol keeps red in its lowest byte, while a style sheet wants red first. 0xEA7500 gives
    // 00, 75 and ea, that is "#0075ea"; the padding to two digits keeps the leading zero.
    const QString colorTitol = QStringLiteral("#%1%2%3")
                                   .arg(B->ColorTitol & 0xFF, 2, 16, QLatin1Char('0'))
                                   .arg((B->ColorTitol >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                                   .arg((B->ColorTitol >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
    Titol->setStyleSheet(L("color: ") + colorTitol + L(";"));
    // Tables.
    ComboTaula->blockSignals(true);
    // Filling an empty combo selects its first item. With signals on, ComboTaulaChange would run
    // before fFiles has its four lists; it is called once by hand below instead.
    ComboTaula->addItems(B->Taules);
    ComboTaula->blockSignals(false);
    PageControl->setTabVisible(PestanyaTaules, !B->Taules.isEmpty());
    // One empty list per tab. The handlers assign by index, so the four entries must exist before
    // the first of them runs.
    fFiles = {{}, {}, {}, {}};
    ComboTaulaChange();
    // Parameters.
    fFiles[PestanyaParametres] = B->FilesParametres();
    OmpleReixa(ReixaParametres, fFiles[PestanyaParametres]);
    PageControl->setTabVisible(PestanyaParametres, !fFiles[PestanyaParametres].isEmpty());
    // Functions.
    ComboFamiliaFuncions->blockSignals(true);
    ComboFamiliaFuncions->addItems(B->FamiliesFuncions);
    ComboFamiliaFuncions->blockSignals(false);
    ComboFamiliaFuncionsChange();
    PageControl->setTabVisible(PestanyaFuncions, B->Avaluador() != nullptr);
    ComboFamiliaFuncionsSQL->blockSignals(true);
    ComboFamiliaFuncionsSQL->addItems(B->FamiliesFuncionsSQL);
    ComboFamiliaFuncionsSQL->blockSignals(false);
    ComboFamiliaFuncionsSQLChange();
    PageControl->setTabVisible(PestanyaFuncionsSQL, B->FuncionesSQL);
    // Opens on the first tab that is left visible, since the earlier ones may have been hidden
    // above.
    for (int t = 0; t < 4; ++t)
        if (PageControl->isTabVisible(t)) {
            PageControl->setCurrentIndex(t);
            break;
        }
    PosaTextExpressio(B->ExpressioInicial, int(B->ExpressioInicial.size()));
    // Setting an empty text in an empty QLineEdit emits no textChanged, so an empty initial
    // expression would stay unchecked without this call.
    EExpressioChange();
    // Null asks for the layout alone: the mode, and with it the height of the editor, is known
    // just now.
    resizeEvent(nullptr);
    RefrescaBotonsSegonsPosicio();
    TornaAlEdit();
}

// Places the tabs, the label and the editor inside Requadre. A null event skips the base and just
// repeats the layout.
void TZ72ConstructorExpressionsF::resizeEvent(QResizeEvent* e)
{
    if (e)
        TZ72TRAREspecialF::resizeEvent(e);
    if (!PageControl || !Requadre)
        return;
    const QRect r = Requadre->geometry();
    // isHidden tells whether the label was hidden on purpose; isVisible would also be false while
    // the window itself is not shown yet.
    const bool ambEdit = !LExpressio->isHidden();
    const int altEdit = B && B->SelectSQL ? 140 : 24;
    // Space kept below the tabs: gap, label, editor and margin. It is 10 + 18 + 24 + 6 = 58 for
    // one line, 174 for SQL, and 6 without an editor. The gaps used below have to add up to this,
    // so the editor ends 6 pixels short of the height of Requadre.
    const int baix = ambEdit ? 10 + 18 + altEdit + 6 : 6;
    PageControl->setGeometry(r.x() + 6, 44, r.width() - 12, r.height() - 44 - baix);
    LExpressio->setGeometry(r.x() + 8, PageControl->geometry().bottom() + 10, 200, 18);
    const QRect re(r.x() + 6, LExpressio->geometry().bottom() + 2, r.width() - 12, altEdit);
    EExpressio->setGeometry(re);
    EExpressioSQL->setGeometry(re);
}

// In SQL mode line breaks come back as CR LF, though the editor holds a single character.
// Positions in this text are therefore not positions in the editor; Boto2LinAClick and
// PosaTextExpressio convert between them.
QString TZ72ConstructorExpressionsF::TextExpressio() const
{
    if (B && B->SelectSQL)
        return EExpressioSQL->toPlainText().replace(L("\n"), L("\r\n"));
    return EExpressio->text();
}

// Replaces the whole text and puts the caret at parCursor, counted in the CR LF form of
// TextExpressio. A changed text fires textChanged, so the expression is checked again.
void TZ72ConstructorExpressionsF::PosaTextExpressio(const QString& parText, int parCursor)
{
    if (B && B->SelectSQL) {
        QString t = parText;
        t.replace(L("\r\n"), L("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        EExpressioSQL->setPlainText(t);
        QTextCursor c = EExpressioSQL->textCursor();
        // Caret positions count a CR LF as two characters; the editor keeps one.
        const int abans = int(parText.left(parCursor).count(L("\r\n")));
        // Example: "a\r\nb" with caret 4 has one pair before it, so the caret goes to 3, the end
        // of "a\nb". The bounds keep a caret outside the text within it.
        c.setPosition(qBound(0, parCursor - abans, int(t.size())));
        EExpressioSQL->setTextCursor(c);
    } else {
        EExpressio->setText(parText);
        EExpressio->setCursorPosition(parCursor);
    }
}

// Row n of the grid must be entry n of the list in fFiles, because the callbacks and BotoINTClick
// look rows up by their number. Callers store the list in fFiles first and pass that same list.
void TZ72ConstructorExpressionsF::OmpleReixa(tZ72StringGrid* parReixa, const QList<tZ72FilaConstructor>& parFiles)
{
    parReixa->SetColCount(3);
    parReixa->SetRowCount(int(parFiles.size()));
    for (int f = 0; f < parFiles.size(); ++f) {
        parReixa->SetCells(0, f, parFiles[f].Nom);
        parReixa->SetCells(1, f, parFiles[f].Descripcio);
        parReixa->SetCells(2, f, parFiles[f].Tipus);
    }
    parReixa->AplicaColWidthsiTitols();
}

void TZ72ConstructorExpressionsF::ComboTaulaChange()
{
    fFiles[PestanyaTaules] = B->CampsTaula(ComboTaula->currentIndex());
    OmpleReixa(ReixaTaulesiCamps, fFiles[PestanyaTaules]);
    // While FormCreate fills the window it is not visible yet, so the message is held back there
    // and shown when the user changes the table.
    if (!B->ErrorAltraEmpresa.isEmpty() && isVisible())
        MostraMissatge(B->ErrorAltraEmpresa, mtInformation, mbOK, 0, windowTitle(), bdAceptar);
}

void TZ72ConstructorExpressionsF::ComboFamiliaFuncionsChange()
{
    // A combo without items has index -1; it is taken as family 0.
    fFiles[PestanyaFuncions] = B->FilesFuncions(qMax(0, ComboFamiliaFuncions->currentIndex()));
    OmpleReixa(ReixaFuncions, fFiles[PestanyaFuncions]);
}

void TZ72ConstructorExpressionsF::ComboFamiliaFuncionsSQLChange()
{
    fFiles[PestanyaFuncionsSQL] = B->FilesFuncionsSQL(qMax(0, ComboFamiliaFuncionsSQL->currentIndex()));
    OmpleReixa(ReixaFuncionsSQL, fFiles[PestanyaFuncionsSQL]);
}

// Keeps fCorrecta up to date and paints the label red while the expression is wrong. Text can
// change before FormCreate has made B, hence the test.
void TZ72ConstructorExpressionsF::EExpressioChange()
{
    if (!B)
        return;
    fCorrecta = B->Comprova(TextExpressio());
    LExpressio->setStyleSheet(fCorrecta ? QString() : L("color: red;"));
}

tZ72StringGrid* TZ72ConstructorExpressionsF::ReixaVisible() const
{
    switch (PageControl->currentIndex()) {
    case PestanyaTaules: return ReixaTaulesiCamps;
    case PestanyaParametres: return ReixaParametres;
    case PestanyaFuncions: return ReixaFuncions;
    // Also covers an index of -1, so the result is never null.
    default: return ReixaFuncionsSQL;
    }
}

// The name in the first column of the current row, or an empty string when no row is current;
// callers take empty as nothing chosen.
QString TZ72ConstructorExpressionsF::ItemActual() const
{
    tZ72StringGrid* g = ReixaVisible();
    const int fila = g->Row();
    return fila >= 0 && fila < g->RowCount() ? g->Cells(0, fila) : QString();
}

// Gives the focus back to the editor in use. In the modes without an editor neither is visible and
// the focus stays where it is.
void TZ72ConstructorExpressionsF::TornaAlEdit()
{
    if (B && B->SelectSQL && EExpressioSQL->isVisible())
        EExpressioSQL->setFocus();
    else if (EExpressio->isVisible())
        EExpressio->setFocus();
}

// Puts the selected name into the expression in place of the selection, or at the caret when
// nothing is selected.
void TZ72ConstructorExpressionsF::Boto2LinAClick()
{
    const QString item = ItemActual();
    if (item.isEmpty())
        return;
    QString text = TextExpressio();
    int inici, mida;
    if (B->SelectSQL) {
        const QTextCursor c = EExpressioSQL->textCursor();
        const QString pla = EExpressioSQL->toPlainText();
        // Turns an editor position into one in the CR LF text by adding one per line break before
        // it: in "a\nb" position 2, before the b, becomes 3. Both ends are converted before
        // subtracting, so breaks inside the selection count in mida too.
        auto aCRLF = [&](int p) { return p + int(pla.left(p).count(QLatin1Char('\n'))); };
        inici = aCRLF(c.selectionStart());
        mida = aCRLF(c.selectionEnd()) - inici;
    } else {
        // With a selection the caret may stand at either end of it, so the start is asked for;
        // without one selectionStart gives -1 and the caret is used.
        inici = EExpressio->hasSelectedText() ? EExpressio->selectionStart() : EExpressio->cursorPosition();
        mida = int(EExpressio->selectedText().size());
    }
    int cursor = 0;
    tZ72ConstructorExpressions_B::InsereixItem(text, inici, mida, item, tZ72PestanyaConstructor(PageControl->currentIndex()), cursor);
    PosaTextExpressio(text, cursor);
    TornaAlEdit();
}

// Double click does the main action of the mode: it accepts the row where a row is the answer, and
// inserts it elsewhere.
void TZ72ConstructorExpressionsF::ReixesCellDblClick(tZ72StringGrid*)
{
    if (B->SoloUnCampo || B->EsTextoRTF)
        BotoINTClick();
    else
        Boto2LinAClick();
}

void TZ72ConstructorExpressionsF::BotoF4Click()
{
    if (!B->SelectSQL)
        return;
    // The parameters are applied first, then the SQL is reduced to its read-only form. An empty
    // result is treated as not being a SELECT and nothing is run.
    const QString sql = AdataSQLaNomesLectura(AdaptaSQLSegonsOpcions(TextExpressio(), B->Parametres));
    int posicio = 0;
    if (sql.isEmpty()) {
        MostraMissatge(L("Solo se pueden probar consultas SELECT."), mtInformation, mbOK, 0, windowTitle(), bdAceptar);
        return;
    }
    TZ72ConstructorExpressionsExecutaSQL::Mostra(sql, posicio);
    // A position above 0 on return moves the caret there; 0 leaves text and caret alone.
    if (posicio > 0)
        PosaTextExpressio(TextExpressio(), posicio);
    TornaAlEdit();
}

void TZ72ConstructorExpressionsF::BotoINIClick() { TornaAlEdit(); }

void TZ72ConstructorExpressionsF::BotoFINClick() { BotoINT->setFocus(); }

// Each mode has its own answer: the name of the row, a merge-field code, or the typed text. The
// first two close at once; the typed text is accepted just when it passes the check, else the
// window stays open.
void TZ72ConstructorExpressionsF::BotoINTClick()
{
    if (B->SoloUnCampo) {
        Opcions.fPosaValorOpcio(L("#expresion#"), ItemActual());
        done(mrOk);
        return;
    }
    // The code stays empty when no row is current or the length question is not accepted; the
    // window closes with mrOk all the same.
    if (B->EsTextoRTF) {
        QString codi;
        const int fila = ReixaVisible()->Row();
        const QList<tZ72FilaConstructor>& files = fFiles.value(PageControl->currentIndex());
        if (fila >= 0 && fila < files.size()) {
            const tZ72FilaConstructor& f = files[fila];
            if (PageControl->currentIndex() == PestanyaTaules) {
                codi = tZ72ConstructorExpressions_B::CodiCampRTF(f.Nom, f.Tipus, Boto2LinB->isChecked());
            } else if (f.Nom == L("?") || f.Nom == L("??")) {
                tZ72Opcions r;
                // The length is padded to four digits before the name: 25 with "?" gives "0025?".
                if (MostraTractamentAmbResposta(ClasseTractament<tZ72PreguntarValor>(), DonaTag(this), property("HelpContext").toInt(), r,
                                                {})
                    == mrOk)
                    codi = QString::number(r.fBuscaValorOpcio(L("Longitud")).toInt()).rightJustified(4, QLatin1Char('0')) + f.Nom;
            } else {
                QString tipus = f.Tipus;
                // The length is expected after the first space of the type. When that part is
                // missing, the length B knows for the name is used: 30 gives "x 30", where "x"
                // just fills the place of the type. With no known length the type goes on
                // unchanged.
                if (tipus.section(QLatin1Char(' '), 1).trimmed().isEmpty())
                    if (const int l = B->LongitudDefinicio(f.Nom); l > 0)
                        tipus = L("x ") + QString::number(l);
                codi = tZ72ConstructorExpressions_B::CodiCampRTF(f.Nom, tipus, false);
            }
        }
        Opcions.fPosaValorOpcio(L("#expresion#"), codi);
        done(mrOk);
        return;
    }
    // Checks the text as it is now instead of relying on fCorrecta. In SQL mode the stored answer
    // has CR LF line breaks.
    if (B->Comprova(TextExpressio())) {
        Opcions.fPosaValorOpcio(L("#expresion#"), TextExpressio());
        done(mrOk);
        return;
    }
    MostraMissatge(Text(355, "La expresión no es correcta."), mtInformation, mbOK, 0, windowTitle(), bdAceptar);
    TornaAlEdit();
}

// Runs on top of the base's choices, so the base must go first. Before B exists the base's values
// stand.
void TZ72ConstructorExpressionsF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    if (!B)
        return;
    // BotoINI leads back to the editor and BotoFIN on to BotoINT, so just the one that leads away
    // from the current focus is enabled. With a single field there is no editor to move to and
    // both are off.
    const bool enINT = QApplication::focusWidget() == BotoINT;
    m[tBoto2LinA].pVisible = !B->SoloUnCampo && !B->EsTextoRTF;
    m[tBoto2LinB].pVisible = B->EsTextoRTF && !B->SenseInterrogantsRTF;
    // The toggle is used only for rows of the fields tab; BotoINTClick passes false for parameters
    // and functions.
    m[tBoto2LinB].pEnabled = PageControl->currentIndex() == PestanyaTaules;
    m[tBotoF4].pVisible = B->SelectSQL;
    m[tBotoF4].pEnabled = B->SelectSQL;
    m[tBotoF1].pVisible = false;
    m[tBotoANT].pVisible = false;
    m[tBotoSIG].pVisible = false;
    m[tBotoF2].pVisible = false;
    m[tBotoF3].pVisible = false;
    m[tBotoINS].pVisible = false;
    m[tBotoSUP].pVisible = false;
    m[tBotoINI].pEnabled = enINT && !B->SoloUnCampo;
    m[tBotoFIN].pEnabled = !enINT && !B->SoloUnCampo;
}

// The base is not called, so a button missing from this list does not follow what
// PreparaModificacions sets for it.
void TZ72ConstructorExpressionsF::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    // Only the visibility and enabling this window sets itself.
    for (auto [boto, c] : {std::pair<QWidget*, tControlsAModificar>{Boto2LinA, tBoto2LinA}, {Boto2LinB, tBoto2LinB},
                           {BotoF4, tBotoF4}, {BotoINI, tBotoINI}, {BotoFIN, tBotoFIN}, {BotoF1, tBotoF1}, {BotoF2, tBotoF2},
                           {BotoF3, tBotoF3}, {BotoINS, tBotoINS}, {BotoSUP, tBotoSUP},
                           {BotoANTERIOR, tBotoANT}, {BotoSEGUENT, tBotoSIG}}) {
        boto->setVisible(m[c].pVisible);
        boto->setEnabled(m[c].pEnabled);
    }
}

bool TZ72ConstructorExpressionsF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && qobject_cast<tZ72StringGrid*>(watched) == nullptr && watched == BotoINT)
        RefrescaBotonsSegonsPosicio();
    return TZ72TRAREspecialF::eventFilter(watched, e);
}

// Setting Key to 0 marks the key as used. Keys not dealt with here go to the base, except Enter in
// the SQL editor, which must not reach it.
void TZ72ConstructorExpressionsF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QWidget* enfocat = QApplication::focusWidget();
    if (Key == Qt::Key_Escape) {
        BotoESC->click();
        Key = 0;
        return;
    }
    // End leaves the line only when the caret is already at its end; before that it keeps its
    // usual meaning of moving the caret there.
    if (Key == Qt::Key_End && enfocat == EExpressio && EExpressio->cursorPosition() == EExpressio->text().size() && BotoFIN->isEnabled()) {
        BotoFINClick();
        Key = 0;
        return;
    }
    if (Key == Qt::Key_Backspace && enfocat == BotoINT) {
        TornaAlEdit();
        Key = 0;
        return;
    }
    // Handled before the base sees it, so Enter on the table combo goes to the editor.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && enfocat == ComboTaula) {
        TornaAlEdit();
        Key = 0;
        return;
    }
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && enfocat == EExpressioSQL)
        return;  // the editor breaks the line itself
    TZ72TRAREspecialF::FormKeyDown(Key, Shift);
}

// Runs the window modally and returns its result; with mrOk the window has put its answer under
// "#expresion#".
int MostraConstructorExpressionsF(int parCodi, tZ72Opcions& parOpcions)
{
    return MostraFinestraModalAmbOpcions<TZ72ConstructorExpressionsF>(parCodi, parOpcions);
}
