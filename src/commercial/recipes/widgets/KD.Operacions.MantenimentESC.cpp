/*
 * Runs the window that edits the composition of an article, either as a recipe of component
 * articles or as a set menu of sections. TipusDesglos says which view is active and decides the
 * columns, the checks, the clipboard format and the tables. A typed code goes through EntraCodi,
 * which finds the article, picks the view and loads or starts the document; edited cells go
 * through ReixaValidaCell, which keeps amounts and sums up to date. The back end tKDESMF_B does
 * the reading, the calculations and the saving, while CacheART holds the last article looked up.
 */
#include "KD.Operacions.MantenimentESC.h"

#include "KD.Llistes.Mestres.h"

#include "KD.Calc.Schema.h"
#include "KD.Operacions.Escandalls.ActualitzacioPreus.h"
#include "KD.Operacions.MantenimentESC_B.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Taula.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

TKDESMF* KDESMF = nullptr;

namespace {

QString Text(int id, const char* defecte) { return TextIdiomaOReserva(id, QString::fromUtf8(defecte)); }

constexpr TColor kColor = 16512;
constexpr TColor kColorInformacio = 14811135;

// Title id, reserve text and pixel width of a grid column. An id of 0 means the title is not
// looked up in the catalogue.
struct DefColumna {
    int titol;
    const char* defecte;
    int amplada;
};
// The entries follow the column numbers of tKDESMF_B, since the table and the grid are indexed
// alike; moving one means moving the other. The three entries with width 0 are hidden by
// ReixaObtePropietatsCelda, but their cells still hold data.
const DefColumna Columnes[tKDESMF_B::NumColumnes] = {
    {34511, "Componente", 110}, {34512, "Descripción", 203}, {34513, "Ref. proveedor", 110},
    {34514, "Coste", 109},      {34515, "F", 15},            {34516, "Cantidad", 90},
    {34517, "% Merma", 72},     {34518, "Importe", 100},     {0, "", 0},
    {0, "", 0},                 {0, "", 0},                  {34506, "P.V. 1", 90},
    {34507, "P.V. 2", 90},      {34508, "P.V. 3", 90},       {34509, "Importe 1", 100},
    {34510, "Importe 2", 100},  {34523, "Importe 3", 100},
};

// The set-menu view: section, its name, the two flags, and four blank columns that keep the
// footer in its place.
const DefColumna ColumnesMenu[tKDESMF_B::NumColumnesMenu] = {
    {34534, "Sección", 111}, {34535, "Nombre", 220}, {34536, "Repetir", 135}, {34537, "Acumula precio", 109},
    {0, "", 15},         {0, "", 29},        {0, "", 29},         {0, "", 100},
};

QString Importe(Money m, int decimals) { return FormataNumeroDigits(12, decimals, m); }

// Decimals for quantities from the company setting, or 2 while there is no main thread to ask.
int DecimalsQuantitatEmpresa()
{
    tZ72DadesDeThread* t = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    return t ? t->ValorINI(QStringLiteral("I_DEC_CANT")).toInt() : 2;
}

}  // namespace

// Lays out the recipe view and connects the events. CommutaReixeta sets the code field, titles and
// widths again on a change of view, so anything added here for each column has to be handled there
// too.
TKDESMF::TKDESMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MantGridF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDESMF"));
    RegistraClassesPortapapersKDESMF();
    ColorMarcs = kColor;
    PosaTag(this, 34500);
    // The header: the composite's code, its description and card cost, and the title; the pages
    // are reached by the window's keys, their tabs are not shown.
    PosaTag(TitolFitxer, 34504);
    TitolFitxer->setText(Text(34504, "Escandallo"));
    PosaTag(LabelCodi, 34501);
    LabelCodi->setText(Text(34501, "Código Artículo"));
    LabelCodi->adjustSize();
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, false);
    auto* b = new tKDESMF_B(this);
    SetBackEnd(b);
    Codi->CampTaula = QStringLiteral("E_COD_COM");
    Codi->SetTipus(tCaracter);
    Codi->SetMaxLength(13);
    Codi->Longitud = 13;
    Codi->Majuscules = true;

    LPreuCompra = new QLabel(Text(34503, "Precio de Compra"), Codi->parentWidget());
    LPreuCompra->setObjectName(QStringLiteral("LPreuCompra"));
    PosaTag(LPreuCompra, 34503);
    DescPreuCompra = new tZ72Descripcio(Codi->parentWidget());
    DescPreuCompra->setObjectName(QStringLiteral("DescPreuCompra"));
    LComposicion = new QLabel(Text(34502, "Composición"), Codi->parentWidget());
    LComposicion->setObjectName(QStringLiteral("LComposicion"));
    PosaTag(LComposicion, 34502);
    {
        QPalette p = LComposicion->palette();
        p.setColor(QPalette::WindowText, QColorDeTColor(kColor));
        LComposicion->setPalette(p);
    }

    Reixa->SetColCount(tKDESMF_B::NumColumnes);
    for (int c = 0; c < tKDESMF_B::NumColumnes; ++c) {
        Reixa->SetColTitles(c, Columnes[c].titol ? Text(Columnes[c].titol, Columnes[c].defecte) : QString());
        Reixa->SetColWidths(c, Columnes[c].amplada);
    }
    Reixa->SetOpcions(Reixa->Opcions() | toGrid_PermetInsertar | toGrid_PermetEsborrar | toGrid_MostraLiniesV |
                      toGrid_MostraLiniesH | toGrid_ClickCeldaActivaEntraAEditor);
    Codi->ManualINTRO = true;
    Codi->OnValida = [this](tZ72Edit*, QString& text, bool missatges) { return CodiValida(text, missatges); };
    // Enter is handed to EntraCodi; other keys return false and stay with the editor.
    Codi->OnKeyDown = [this](tZ72Edit*, QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return false;
        EntraCodi();
        return true;
    };
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    Reixa->OnShowEditor = [this](tZ72StringGrid*, tZ72InplaceEdit* e) { ReixaShowEditor(e); };
    Reixa->OnValidaCell = [this](tZ72StringGrid*, int c, int r, QString& v, bool m) {
        return ReixaValidaCell(c, r, v, m);
    };
    // Removes a line left completely empty, but only while the grid has more than two rows. With
    // three rows an empty one goes; with two it stays. The line itself is never refused.
    Reixa->OnValidaLinea = [this](tZ72StringGrid*, int r, bool) {
        if (Reixa->RowCount() > 2 && r >= 0 && r < Reixa->RowCount() && Reixa->EstaFilaBuida(r))
            Reixa->EsborraFiles(r);
        return true;
    };

    // The footer under the grid carries the sums.
    PeuReixa->show();
    auto* sumes = new QLabel(Text(34505, "SUMAS"), PeuReixa);
    sumes->setObjectName(QStringLiteral("LSumes"));
    sumes->setStyleSheet(QStringLiteral("font-weight: bold"));
    sumes->move(330, 2);
    TSumaQ = new QLabel(PeuReixa);
    TSumaQ->setObjectName(QStringLiteral("TSumaQ"));
    TSumaQ->setStyleSheet(QStringLiteral("font-weight: bold"));
    TSumaQ->setGeometry(470, 2, 100, 18);
    TSumaQ->setAlignment(Qt::AlignRight);
    TSumaI = new QLabel(PeuReixa);
    TSumaI->setObjectName(QStringLiteral("TSumaI"));
    TSumaI->setStyleSheet(QStringLiteral("font-weight: bold"));
    TSumaI->setGeometry(620, 2, 120, 18);
    TSumaI->setAlignment(Qt::AlignRight);
}

void TKDESMF::ColocaControls()
{
    TZ72MantGridF::ColocaControls();
    // Covers a layout pass that comes before the constructor has created the extra header
    // controls.
    if (!DescPreuCompra)
        return;
    // Code, description and card cost on one row, the cost's caption above it; the title takes
    // what is left on the right, and the grid's caption sits just above the grid.
    Descripcio->setGeometry(Codi->geometry().right() + 10, Codi->y(), 280, Codi->height());
    DescPreuCompra->setGeometry(Descripcio->geometry().right() + 12, Codi->y(), 110, Codi->height());
    LPreuCompra->adjustSize();
    LPreuCompra->move(DescPreuCompra->x(), qMax(0, DescPreuCompra->y() - LPreuCompra->height()));
    const int esquerraTitol = DescPreuCompra->geometry().right() + 12;
    const int dretaTitol = TitolFitxer->geometry().right();
    // The title keeps its right edge and gives up room on the left. The right edge of a QRect is
    // its left plus its width minus one, hence the added 1: from 500 to 799 the width is 300. With
    // no room left the title stays where it was.
    if (dretaTitol > esquerraTitol)
        TitolFitxer->setGeometry(esquerraTitol, TitolFitxer->y(), dretaTitol - esquerraTitol + 1, TitolFitxer->height());
    LComposicion->adjustSize();
    const int dalt = Codi->geometry().bottom() + 2;
    LComposicion->move(Reixa->x(), dalt);
    // Moves the top of the grid down when the caption would cover it and keeps its bottom edge.
    // With the bottom at 499 and the new top at 120 the height is 380; it never falls below 40.
    if (Reixa->y() < dalt + LComposicion->height()) {
        const int baix = Reixa->geometry().bottom();
        Reixa->setGeometry(Reixa->x(), dalt + LComposicion->height(), Reixa->width(),
                           qMax(40, baix - (dalt + LComposicion->height()) + 1));
    }
    ReixaResize();
    // The sums stand under their columns: the quantity at the right edge of column 5, the cost
    // amount at the right edge of column 7, "SUMAS" after column 2.
    auto dreta = [this](int parCol) {
        int x = 0;
        // Each column adds its width and one pixel more: widths of 110, 203 and 110 put the end of
        // column 2 at 426.
        for (int c = 0; c <= parCol && c < Reixa->ColCount(); ++c)
            x += Reixa->ColWidths(c) + 1;
        return x;
    };
    if (QLabel* sumes = PeuReixa->findChild<QLabel*>(QStringLiteral("LSumes")))
        sumes->move(dreta(2) + 4, 2);
    TSumaQ->move(dreta(5) - TSumaQ->width() - 3, 2);
    TSumaI->move(dreta(7) - TSumaI->width() - 3, 2);
}

// The cast holds because the constructor sets a tKDESMF_B as the back end.
tKDESMF_B* TKDESMF::BackEnd() const { return static_cast<tKDESMF_B*>(GetBackEnd()); }

void TKDESMF::DonaCampCodi(QString& parCamps)
{
    parCamps = TipusDesglos == tdESMFPerSeccio ? QStringLiteral("M_CODIGO;*M_LINEA") : QStringLiteral("E_COD_COM;*E_LINEA");
}

void TKDESMF::ObraTaules()
{
    // While CommutaReixeta is at work, only the back end's tables are opened again. The base
    // class's own opening and the reset of the move flags belong to the normal path.
    if (fBoto2LinCPolsat) {
        BackEnd()->ObraTaules();
        return;
    }
    TZ72MantGridF::ObraTaules();
    fClickAnterior = fClickSeguent = false;
}

void TKDESMF::TancaTaules()
{
    // Must test the same flag as ObraTaules, so that a change of view closes and opens the same
    // set of tables.
    if (fBoto2LinCPolsat) {
        BackEnd()->TancaTaules();
        return;
    }
    TZ72MantGridF::TancaTaules();
}

// Chooses the view from the stored data: recipe lines in KDESC win, then menu lines in KDMEZ. A
// code with neither, or a query that does not open, keeps the current view.
TKDESMFTipusDesglos TKDESMF::VistaPerDades(const QString& parCodi)
{
    tKDESMF_B* b = BackEnd();
    if (!b || !b->Taula)
        return TipusDesglos;
    auto existeix = [&](const char* sql) {
        dal::Query q(b->Taula->Connexio(), QString::fromLatin1(sql));
        q.SetParam(QStringLiteral("pCODI"), parCodi.trimmed());
        return q.Open() && !q.Eof();
    };
    if (existeix("SELECT E_COD_COM FROM KDESC WHERE E_COD_COM=:pCODI"))
        return tdESMFPerArticle;
    if (existeix("SELECT M_CODIGO FROM KDMEZ WHERE M_CODIGO=:pCODI"))
        return tdESMFPerSeccio;
    return TipusDesglos;
}

// Changes between the recipe and the set-menu view. The tables are closed while TipusDesglos still
// names the old view; then the back end's mode, the code field and the columns change, and the
// tables of the new view are opened. Asking for the current view does nothing.
void TKDESMF::CommutaReixeta(TKDESMFTipusDesglos parTipus)
{
    if (parTipus == TipusDesglos)
        return;
    // The flag has to cover both the closing and the opening, since ObraTaules and TancaTaules
    // read it to limit themselves to the back end.
    fBoto2LinCPolsat = true;
    TancaTaules();
    TipusDesglos = parTipus;
    const bool menu = parTipus == tdESMFPerSeccio;
    BackEnd()->PosaModeMenu(menu);
    Codi->CampTaula = menu ? QStringLiteral("M_CODIGO") : QStringLiteral("E_COD_COM");
    const int columnes = menu ? int(tKDESMF_B::NumColumnesMenu) : int(tKDESMF_B::NumColumnes);
    Reixa->SetColCount(columnes);
    for (int c = 0; c < columnes; ++c) {
        const DefColumna& d = menu ? ColumnesMenu[c] : Columnes[c];
        Reixa->SetColTitles(c, d.titol ? Text(d.titol, d.defecte) : QString::fromUtf8(d.defecte));
        Reixa->SetColWidths(c, d.amplada);
    }
    ObraTaules();
    fBoto2LinCPolsat = false;
    RefrescaSumes();
    SetPosicio(fPosicio);
}

void TKDESMF::Boto2LinBClick()
{
    // The same condition enables tBoto2LinB in PreparaModificacions; the two have to change
    // together.
    const bool permes = fEstat == etBuit || (fEstat == etAlta && fPosicio == poMRReixaCol1 && ReixaSenseLinies());
    if (!permes)
        return;
    CommutaReixeta(TipusDesglos == tdESMFPerArticle ? tdESMFPerSeccio : tdESMFPerArticle);
}

// Handles Enter on the code: checks the article, picks the view, then looks for the stored
// document. If there is none, a user with full access gets a new document with one empty line, and
// another user gets a blank window. An empty code or "0" is ignored.
void TKDESMF::EntraCodi()
{
    const QString codi = Codi->TextSenseFormat().trimmed().toUpper();
    if (codi.isEmpty() || codi == QLatin1String("0"))
        return;
    fClickAnterior = fClickSeguent = false;
    tKDESMF_B* b = BackEnd();
    // Enter looks the code up afresh; it may be any of the article's codes, and the document is
    // the one of the article's own code.
    const QString abans = b->Codi;
    // CodiValida accepts at once while the back end holds a code, so without this the new text
    // would not be looked up. When the lookup fails the old code is put back.
    b->Codi.clear();
    QString valor = codi;
    if (!CodiValida(valor, true)) {
        b->Codi = abans;
        Codi->setFocus();
        return;
    }
    // Only an empty window may change its view to suit the data; with a document on screen the
    // current view stays.
    if (fEstat == etBuit)
        CommutaReixeta(VistaPerDades(b->Codi));
    if (MouDocument(t40MRM_IniciaBuscar))
        return;
    if (NivellAccesOperacio(OperacioEscandalls) == AcTotal) {
        SetEstat(etAlta);
        Reixa->SetRowCount(1);
        SetPosicio(poMRReixaCol1);
        Reixa->Posiciona(0, 0);
        Reixa->SetFocus();
        return;
    }
    PosaTotEnBlanc();
    TornaAlCodi();
}

// Makes CacheART hold the article of parCodi and tells whether it was found. The cached record is
// used again only when its own code A_CODIGO is the one asked for, so another code of the same
// article goes to the back end. Callers that need fresh data clear CacheART first.
bool TKDESMF::SincronitzaKDART(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    if (CacheART.Count() > 0 && CacheART.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString().trimmed() == codi)
        return true;
    return BackEnd()->ValidaCodiArticle(codi, CacheART);
}

bool TKDESMF::CodiValida(QString& parValor, bool parMostrarMissatges)
{
    const QString codi = parValor.trimmed().toUpper();
    if (codi.isEmpty())
        return true;
    tKDESMF_B* b = BackEnd();
    // With a code already loaded there is nothing to look up. This is the shortcut that EntraCodi
    // disables by clearing the code.
    if (!b->Codi.isEmpty())
        return true;
    CacheART.Clear();
    if (!SincronitzaKDART(codi)) {
        if (parMostrarMissatges)
            ObreCercaArticles();
        return false;
    }
    // The back end takes over the article and its own code, and that code replaces what was typed,
    // both in parValor and in the editor. The description and card cost shown next belong to the
    // same record.
    b->PosaCompost(CacheART);
    parValor = b->Codi;
    Codi->setText(b->Codi);
    Descripcio->SetCaption(b->Descrip);
    DescPreuCompra->SetCaption(MonedaAText(b->PreusFitxa[pCost]));
    return true;
}

void TKDESMF::ObreCercaArticles()
{
    // The search is opened through the event queue, after the validation that asked for it has
    // returned; opening it inside would run a second window in the middle of the check. The button
    // is tested at that later moment, as its state may have changed.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (BotoF3 && BotoF3->isEnabled())
                BotoF3->click();
        },
        Qt::QueuedConnection);
}

void TKDESMF::ReixaShowEditor(tZ72InplaceEdit* parEditor)
{
    if (TipusDesglos != tdESMFPerArticle || !parEditor)
        return;
    const int fila = Reixa->Row();
    if (Reixa->Col() == tKDESMF_B::cQuantitat && fila >= 0 && fila < Reixa->RowCount()) {
        // With a section quantity formula the user types the value before the formula: the
        // editor opens with the stored quantity taken back through it, and that is also what
        // leaving the editor unchanged gives back.
        const QString codi = Reixa->Cells(tKDESMF_B::cCodi, fila).trimmed();
        const QString quantitat = Reixa->Cells(tKDESMF_B::cQuantitat, fila).trimmed();
        // With no article, no quantity or a code that is not found, there is no formula to apply
        // and the editor keeps the text of the cell.
        if (codi.isEmpty() || codi == QLatin1String("0") || quantitat.isEmpty() || !SincronitzaKDART(codi))
            return;
        tKDESMF_B* b = BackEnd();
        const QString formula =
            b->DonaInfoSeccio(CacheART.fBuscaValorOpcio(QStringLiteral("A_SECCION"))).fBuscaValorOpcio(QStringLiteral("S_FORCAN"))
                .toString()
                .trimmed();
        if (formula.isEmpty())
            return;
        // The last argument, true, takes the quantity back through the formula to the typed units.
        // ReixaValidaCell passes false to go forward again.
        const QString unitats =
            b->AplicaFormulaQuantitat(codi, formula, Reixa->Cells(tKDESMF_B::cDescrip, fila), quantitat, true);
        parEditor->setText(unitats);
        QPointer<tZ72InplaceEdit> editor(parEditor);
        // The initial text is set once the grid has finished showing the editor. Comparing the
        // text first avoids taking something the user has typed meanwhile as the initial value,
        // and the QPointer covers an editor already destroyed.
        QMetaObject::invokeMethod(
            this,
            [editor, unitats] {
                if (editor && editor->isVisible() && editor->text() == unitats)
                    editor->TexteInicial = unitats;
            },
            Qt::QueuedConnection);
        return;
    }
    if (Reixa->Col() != tKDESMF_B::cDescrip)
        return;
    // A description with underscores is a template: the editor opens without them, the caret
    // where the first one was, so that the user types the missing part there.
    const QString text = parEditor->text();
    const int posicio = text.indexOf(QLatin1Char('_'));
    if (posicio < 0)
        return;
    const QString net = QString(text).remove(QLatin1Char('_'));
    parEditor->AutoSelect = false;
    parEditor->setText(net);
    // The grid selects the text and takes the initial text once the editor is shown: the caret
    // and the initial text are set after that.
    QPointer<tZ72InplaceEdit> editor(parEditor);
    QMetaObject::invokeMethod(
        this,
        [editor, net, posicio] {
            if (!editor)
                return;
            editor->TexteInicial = net;
            editor->deselect();
            // The limit keeps the caret inside the text. In "CABLE _" the underscore is at
            // position 6 and the text left has 6 characters, so the caret goes to 6 and not to 7.
            editor->setCursorPosition(std::min(posicio + 1, int(net.size())));
        },
        Qt::QueuedConnection);
}

void TKDESMF::CarregaLlistaObjectes()
{
    TZ72MantGridF::CarregaLlistaObjectes();
    // The list may be loaded more than once, so the code editor is added only when it is not there
    // yet.
    if (!vLlistaObj.contains(Codi))
        vLlistaObj.append(Codi);
}

// Cell properties of the set-menu view. Only the section and the two flags can be edited; the
// section's name is filled in by ValidaCellMenu and the blank columns just take the common
// settings.
void TKDESMF::PropietatsCeldaMenu(int parCol, tZ72GridPropietatsCelda& p)
{
    p.CampTaula = tKDESMF_B::NomColumnaMenu(parCol);
    if (parCol >= 0 && parCol < tKDESMF_B::NumColumnesMenu) {
        p.TitolNumIdioma = 0;
        p.TitolText = ColumnesMenu[parCol].titol ? Text(ColumnesMenu[parCol].titol, ColumnesMenu[parCol].defecte)
                                                 : QString();
        p.AmpladaPixelsForcada = ColumnesMenu[parCol].amplada;
    }
    bool editable = false;
    switch (parCol) {
    case tKDESMF_B::cmSeccio:
        p.Tipus = tNumericPositiu;
        p.Longitud = 3;
        editable = true;
        break;
    case tKDESMF_B::cmNom:
        p.Tipus = tCaracter;
        p.Longitud = 30;
        break;
    case tKDESMF_B::cmRepetir:
    case tKDESMF_B::cmAcumulaPreu:
        p.Tipus = tCaracter;
        p.Longitud = 1;
        p.EditorMajuscules = true;
        editable = true;
        break;
    default:
        p.Tipus = tCaracter;
        p.Longitud = 10;
        break;
    }
    // A column open to editing still needs the right to modify, and a cell that cannot be edited
    // gets the information colour.
    p.Editable = editable && TeDretModificar();
    p.Enabled = p.Editable;
    if (!p.Editable)
        p.ColorFons = kColorInformacio;
}

// Checks a cell of the set-menu view and writes the accepted value to the grid. False refuses the
// value. Unlike the recipe view there are no amounts or sums to work out again.
bool TKDESMF::ValidaCellMenu(int parCol, int parRow, QString& parValor, bool parMostrarMissatges)
{
    switch (parCol) {
    case tKDESMF_B::cmSeccio: {
        const QString text = parValor.trimmed();
        if (text.isEmpty())
            return false;
        // A new section asks again whether it repeats and adds its price.
        Reixa->SetCells(tKDESMF_B::cmRepetir, parRow, QStringLiteral("N"));
        Reixa->SetCells(tKDESMF_B::cmAcumulaPreu, parRow, QStringLiteral("N"));
        // Without an open table the record is empty, and the section then counts as not found.
        const tZ72Opcions fila = BackEnd()->Taula ? BackEnd()->DonaInfoSeccio(text) : tZ72Opcions();
        const bool trobada = fila.Count() > 0;
        const QString nom = fila.fBuscaValorOpcio(QStringLiteral("S_NOMBRE")).toString().trimmed();
        const int seccio = fila.fBuscaValorOpcio(QStringLiteral("S_NUMERO")).toInt();
        if (!trobada) {
            // The typed text is erased only when messages are allowed; a silent check leaves it
            // alone. The name is cleared in both cases, so it cannot stay beside a section it does
            // not belong to.
            if (parMostrarMissatges) {
                parValor.clear();
                Reixa->SetCells(parCol, parRow, QString());
            }
            Reixa->SetCells(tKDESMF_B::cmNom, parRow, QString());
            return false;
        }
        // The section is written back as the plain number of its record, so "007" becomes "7".
        parValor = QString::number(seccio);
        Reixa->SetCells(parCol, parRow, parValor);
        Reixa->SetCells(tKDESMF_B::cmNom, parRow, nom);
        return true;
    }
    case tKDESMF_B::cmRepetir:
    case tKDESMF_B::cmAcumulaPreu: {
        const QString text = parValor.trimmed().toUpper();
        // An empty flag means "N" and a typed "s" becomes "S"; any other letter is refused.
        parValor = text.isEmpty() ? QStringLiteral("N") : text;
        if (parValor != QLatin1String("S") && parValor != QLatin1String("N"))
            return false;
        Reixa->SetCells(parCol, parRow, parValor);
        return true;
    }
    default:
        return true;
    }
}

// Gives the grid the type, length, title and access of each cell. The base class fills the
// properties first and this view's values go over them. It is the place where the recipe view
// decides what can be edited.
void TKDESMF::ReixaObtePropietatsCelda(tZ72GridAbstracte* Sender, int parCol, int parRow,
                                       tZ72GridPropietatsCelda& p)
{
    TZ72MantGridF::ReixaObtePropietatsCelda(Sender, parCol, parRow, p);
    if (TipusDesglos == tdESMFPerSeccio) {
        PropietatsCeldaMenu(parCol, p);
        return;
    }
    p.CampTaula = tKDESMF_B::NomColumna(parCol);
    if (parCol >= 0 && parCol < tKDESMF_B::NumColumnes) {
        p.TitolNumIdioma = 0;
        p.TitolText = Columnes[parCol].titol ? Text(Columnes[parCol].titol, Columnes[parCol].defecte) : QString();
        p.AmpladaPixelsForcada = Columnes[parCol].amplada ? Columnes[parCol].amplada : -1000;
        p.Visible = Columnes[parCol].amplada > 0;
    }
    const bool dret = TeDretModificar();
    bool editable = false;
    switch (parCol) {
    case tKDESMF_B::cCodi:
        p.Tipus = tCaracter;
        p.Longitud = 13;
        p.EditorMajuscules = true;
        editable = true;
        break;
    case tKDESMF_B::cDescrip:
        p.Tipus = tCaracter;
        p.Longitud = 30;
        // The description is open only on lines whose hidden flag cPedirDescripcio is "S". The row
        // is checked first because properties may be asked for a row that is not in the grid.
        editable = parRow >= 0 && parRow < Reixa->RowCount() &&
                   Reixa->Cells(tKDESMF_B::cPedirDescripcio, parRow) == QLatin1String("S");
        break;
    case tKDESMF_B::cFase:
        p.Tipus = tNumericPositiu;
        p.Longitud = 1;
        editable = true;
        break;
    case tKDESMF_B::cQuantitat:
        p.Tipus = tNumeric;
        p.Longitud = 10;
        // Four decimals when the back end calculates with four, otherwise the company's own
        // number.
        p.Decimals = BackEnd()->fCalcul4DecimalsQuantitat ? 4 : DecimalsQuantitatEmpresa();
        editable = true;
        break;
    case tKDESMF_B::cMerma:
        p.Tipus = tNumericPositiu;
        p.Longitud = 2;
        editable = true;
        break;
    case tKDESMF_B::cPedirDescripcio:
    case tKDESMF_B::cTeEscandall:
    case tKDESMF_B::cUbicacio:
        break;
    // What remains is the supplier reference, which is text, and the cost, price and amount
    // columns, which are money. None can be edited, since they come from the article or from the
    // calculation.
    default:
        p.Tipus = parCol == tKDESMF_B::cRefProv ? tCaracter : tMoneda;
        break;
    }
    p.Editable = editable && dret;
    p.Enabled = p.Editable;
    if (!p.Editable)
        p.ColorFons = kColorInformacio;
}

// Checks a cell of the recipe view and may change parValor on the way: a code becomes the
// article's own code and units become a quantity. Accepted values reach the common end, which
// writes the cell, recalculates the line and refreshes the sums. A return before that end skips
// all three.
bool TKDESMF::ReixaValidaCell(int parCol, int parRow, QString& parValor, bool parMostrarMissatges)
{
    if (TipusDesglos == tdESMFPerSeccio)
        return ValidaCellMenu(parCol, parRow, parValor, parMostrarMissatges);
    tKDESMF_B* b = BackEnd();
    switch (parCol) {
    case tKDESMF_B::cCodi: {
        const QString codi = parValor.trimmed().toUpper();
        if (!codi.isEmpty() && codi == Codi->TextSenseFormat().trimmed().toUpper()) {
            if (parMostrarMissatges)
                Informa(TextComponentIgualCompost, Text(TextComponentIgualCompost,
                                                        "Un artículo no puede formar parte de su propio escandallo."));
            return false;
        }
        // An empty code is accepted only on a line with nothing else in it.
        if (codi.isEmpty())
            return Reixa->EstaFilaBuida(parRow);
        // "0" is a line without an article, so it skips the lookup but still goes through the
        // common recalculation.
        if (codi == QLatin1String("0")) {
            parValor = codi;
            Reixa->SetCells(parCol, parRow, codi);
            b->OmpleComponent(Reixa, parRow, false);
            break;
        }
        // Any of the article's codes may be typed; the line keeps the article's own code.
        CacheART.Clear();
        if (!SincronitzaKDART(codi)) {
            parValor.clear();
            Reixa->SetCells(parCol, parRow, QString());
            if (parMostrarMissatges)
                ObreCercaArticles();
            return false;
        }
        const QString article = CacheART.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString().trimmed();
        if (article.toUpper() == Codi->TextSenseFormat().trimmed().toUpper()) {
            // The composite typed by another of its codes.
            if (parMostrarMissatges)
                Informa(TextComponentIgualCompost, Text(TextComponentIgualCompost,
                                                        "Un artículo no puede formar parte de su propio escandallo."));
            return false;
        }
        parValor = article;
        Reixa->SetCells(parCol, parRow, article);
        // The lookup has just filled CacheART, so the line is completed from that record.
        b->OmpleComponentArticle(Reixa, parRow, CacheART, true);
        break;
    }
    case tKDESMF_B::cFase:
        // An empty, unreadable or zero phase becomes 1; the paste turns 0 into 1 as well.
        if (parValor.trimmed().toInt() == 0)
            parValor = QStringLiteral("1");
        break;
    case tKDESMF_B::cQuantitat: {
        // An empty quantity is stored as 0 and does not go through the formula.
        if (parValor.trimmed().isEmpty()) {
            parValor = QStringLiteral("0");
            break;
        }
        // With a section quantity formula the typed value is the units before the formula.
        const QString codi = Reixa->Cells(tKDESMF_B::cCodi, parRow);
        const QString formula = b->FormulaQuantitat(codi);
        // From here on the cell holds the result of the formula and no longer the units.
        // ReixaShowEditor depends on this when it turns the quantity back for editing.
        if (!formula.isEmpty())
            parValor = b->AplicaFormulaQuantitat(codi, formula, Reixa->Cells(tKDESMF_B::cDescrip, parRow), parValor, false);
        break;
    }
    case tKDESMF_B::cDescrip: {
        // A new description may change the measures the formula reads: the quantity is taken back
        // to units with the old description and forward again with the new one.
        const QString codi = Reixa->Cells(tKDESMF_B::cCodi, parRow);
        const QString quantitat = Reixa->Cells(tKDESMF_B::cQuantitat, parRow).trimmed();
        const QString formula = b->FormulaQuantitat(codi);
        if (!formula.isEmpty() && !quantitat.isEmpty()) {
            // The cell still holds the old description and parValor the new one, so this must
            // happen before the common end writes the cell. In the other order both passes would
            // use the new measures.
            const QString unitats =
                b->AplicaFormulaQuantitat(codi, formula, Reixa->Cells(tKDESMF_B::cDescrip, parRow), quantitat, true);
            Reixa->SetCells(tKDESMF_B::cQuantitat, parRow, b->AplicaFormulaQuantitat(codi, formula, parValor, unitats, false));
        }
        break;
    }
    case tKDESMF_B::cMerma:
        if (parValor.trimmed().isEmpty())
            parValor = QStringLiteral("0");
        break;
    default:
        break;
    }
    // The cell is written first because RecalculaImports gets the grid and the row, not the value,
    // and RefrescaSumes reads the quantities from the grid.
    Reixa->SetCells(parCol, parRow, parValor);
    b->RecalculaImports(Reixa, parRow);
    RefrescaSumes();
    return true;
}

// Brings the footer up to date. The back end adds up the amounts into PreusEscandall, and the cost
// is shown with the company's price decimals, or 2 without a main thread. The quantities are added
// here over all the rows, an empty cell included.
void TKDESMF::RefrescaSumes()
{
    tKDESMF_B* b = BackEnd();
    if (TipusDesglos == tdESMFPerSeccio) {
        // A set menu has no amounts to add up.
        TSumaI->hide();
        TSumaQ->hide();
        return;
    }
    b->CalculaSumes(Reixa);
    Money quantitat;
    for (int r = 0; r < Reixa->RowCount(); ++r)
        quantitat += TextAMoneda(Reixa->Cells(tKDESMF_B::cQuantitat, r).trimmed());
    tZ72DadesDeThread* t = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    const int decimals = t ? t->ValorINI(QStringLiteral("I_DEC_PREC")).toInt() : 2;
    TSumaI->setText(Importe(b->PreusEscandall[pCost], decimals));
    TSumaQ->setText(FormataNumeroDigits(8, 4, quantitat));
    TSumaI->setVisible(fEstat != etBuit);
    TSumaQ->setVisible(fEstat != etBuit);
}

// Gives the text id of the warning that fits the differences between recipe and article, or 0 for
// none. Different sale prices count only while ActualitzarPreusVenda is set; the cost always
// counts.
int TKDESMF::AvisPreus() const
{
    const tKDESMF_B* b = BackEnd();
    const bool cost = b->CostCanviat();
    const bool venda = b->ActualitzarPreusVenda && b->PreusVendaCanviats();
    if (cost && venda)
        return TextCostIVendaCanviats;
    if (cost)
        return TextCostCanviat;
    if (venda)
        return TextVendaCanviada;
    return 0;
}

// Runs when the lines of a document have been read: refreshes the header and the sums, works out
// the ends of the file and warns about price differences. The warning needs full access and a code
// other than the last one loaded, so reading the same recipe again does not repeat it.
void TKDESMF::NotificacioLecturaReixa()
{
    TZ72MantGridF::NotificacioLecturaReixa();
    tKDESMF_B* b = BackEnd();
    DescPreuCompra->SetCaption(MonedaAText(b->PreusFitxa[pCost]));
    Descripcio->SetCaption(b->Descrip);
    RefrescaSumes();
    const QString codi = b->Codi;
    CalculaExtrems(codi);
    if (TipusDesglos == tdESMFPerArticle && codi != fDarrerCompostCarregat && NivellAccesOperacio(OperacioEscandalls) == AcTotal) {
        if (const int avis = AvisPreus())
            Informa(avis, Text(avis, avis == TextCostCanviat       ? "El coste del escandallo no coincide con el precio de compra del artículo."
                                     : avis == TextVendaCanviada   ? "Los precios de venta del escandallo no coinciden con los del artículo."
                                                                   : "El coste y los precios de venta del escandallo no coinciden con los del artículo."));
    }
    // Must come after CalculaExtrems and the warning, as both compare the new code with the one
    // loaded before.
    fDarrerCompostCarregat = codi;
    RefrescaBotonsSegonsPosicio();
}

void TKDESMF::CalculaExtrems(const QString& codi)
{
    tKDESMF_B* b = BackEnd();
    // First and last: the code is the lowest (highest) composite's and was also the one loaded
    // before, so that a move that could not leave it marks the end; both when nothing reads.
    fBof = fEof = true;
    if (b && b->Taula) {
        dal::Query q(b->Taula->Connexio(),
                     QStringLiteral("SELECT MIN(A_CODIGO) AS MINIMO, MAX(A_CODIGO) AS MAXIMO FROM KDART WHERE A_ESCAND=:par0"));
        q.SetParam(QStringLiteral("par0"), QStringLiteral("S"));
        // MIN over no rows still gives one row, with a null in it; both ends then stay marked and
        // the move buttons disabled.
        if (q.Open() && !q.Eof() && !q.Value(0).isNull()) {
            const QString minim = q.Value(0).toString().trimmed();
            const QString maxim = q.Value(1).toString().trimmed();
            // Say 100 is the lowest code. Arriving at 100 from 200 leaves fBof false, since 200
            // was loaded before. Pressing previous stays on 100, the check runs again with 100 as
            // the last code loaded, and fBof becomes true.
            fBof = codi == minim && codi == fDarrerCompostCarregat;
            fEof = codi == maxim && codi == fDarrerCompostCarregat;
        }
    }
}

// The base class makes the move. Comparing the code before and after shows whether there was
// somewhere to go, and an unchanged code has its ends worked out again.
void TKDESMF::BotoANTERIORClick()
{
    const QString abans = BackEnd()->Codi;
    TZ72MantGridF::BotoANTERIORClick();
    // A move that could not leave the recipe: it is the first one.
    if (fEstat != etBuit && BackEnd()->Codi == abans)
        CalculaExtrems(abans);
    // The direction is noted before the buttons are refreshed, because PreparaModificacions uses
    // it to keep the way back open.
    fClickAnterior = true;
    fClickSeguent = false;
    RefrescaBotonsSegonsPosicio();
}

void TKDESMF::BotoSEGUENTClick()
{
    const QString abans = BackEnd()->Codi;
    TZ72MantGridF::BotoSEGUENTClick();
    if (fEstat != etBuit && BackEnd()->Codi == abans)
        CalculaExtrems(abans);
    fClickAnterior = false;
    fClickSeguent = true;
    RefrescaBotonsSegonsPosicio();
}

// Empties the window and the back end's copy of the document together. Forgetting the last code
// loaded lets the price warning appear again if the same recipe is opened next. With both ends
// marked and no move noted, previous and next start disabled.
void TKDESMF::PosaTotEnBlanc()
{
    TZ72MantGridF::PosaTotEnBlanc();
    fDarrerCompostCarregat.clear();
    fBof = fEof = true;
    fClickAnterior = fClickSeguent = false;
    if (tKDESMF_B* b = BackEnd()) {
        b->Codi.clear();
        b->Descrip.clear();
        b->Ubicacio.clear();
        b->PreusFitxa = {};
        b->PreusEscandall = {};
    }
    if (DescPreuCompra)
        DescPreuCompra->SetCaption(QString());
    // The sums exist only once the constructor has reached the footer, so an earlier call must not
    // touch them.
    if (TSumaI) {
        TSumaI->setText(QStringLiteral("0"));
        TSumaQ->setText(QStringLiteral("0"));
        TSumaI->hide();
        TSumaQ->hide();
    }
}

// Decides the state of each button from the window's state, position and view. The base class
// fills the map first and later assignments replace earlier ones, so the set-menu block has to
// stay after the article settings it overrides.
void TKDESMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72MantGridF::PreparaModificacions(m);
    m[tBotoConfig].pVisible = false;
    m[tBotoConfig].pEnabled = false;
    const bool buit = fEstat == etBuit;
    const tKDESMF_B* b = BackEnd();
    // On a loaded recipe the price update is offered only when the cost or a sale price differs
    // from the article's.
    const bool canviat = b && (b->CostCanviat() || b->PreusVendaCanviats());
    if (!buit && fPosicio == poMRReixaCol1) {
        // In the component column: explode the component's recipe into this one.
        m[tBoto2LinA].pTag = TextExplotar;
        m[tBoto2LinA].pEnabled = NivellAccesOperacio(OperacioEscandalls) != AcNingun;
    } else {
        m[tBoto2LinA].pTag = OperacioActualitzarPreusEscandall;
        // The update needs more than read access. With an empty window it is offered without a
        // price difference, because it then covers every composite.
        m[tBoto2LinA].pEnabled = NivellAccesOperacio(OperacioActualitzarPreusEscandall) > AcLectura && (buit || canviat);
    }
    // From the code and the component column the bar opens the article file (F2) and searches articles (F3).
    const bool ambArticle = fPosicio == poMRCodi || fPosicio == poMRBotons || fPosicio == poMRReixaCol1;
    if (ambArticle) {
        m[tBotoF2].pTag = 34528;
        m[tBotoF2].pEnllac = 21016;
        m[tBotoF2].pEnabled = NivellAccesOperacio(21016) != AcNingun;
    } else {
        m[tBotoF2].pTag = 5004;
        m[tBotoF2].pTipusImatge = 10;
        m[tBotoF2].pEnabled = false;
    }
    const bool busca = fPosicio == poMRCodi || fPosicio == poMRReixaCol1;
    m[tBotoF3].pEnabled = busca;
    if (busca) {
        m[tBotoF3].pF3BuscarATaula = NumTaulaKDART;
        m[tBotoF3].pF3BuscarATaulaEnllacF2 = true;
    }
    const bool menu = TipusDesglos == tdESMFPerSeccio;
    // A set menu has no prices to update, and in its first column the bar opens and searches
    // sections instead of articles.
    if (menu) {
        m[tBoto2LinA].pTag = OperacioActualitzarPreusEscandall;
        m[tBoto2LinA].pEnabled = false;
        if (fPosicio == poMRReixaCol1) {
            m[tBotoF2].pTag = 34530;
            m[tBotoF2].pEnllac = 21015;
            m[tBotoF2].pEnabled = NivellAccesOperacio(21015) != AcNingun;
            m[tBotoF3].pEnabled = true;
            m[tBotoF3].pF3BuscarATaula = NumTaulaKDSEC;
            m[tBotoF3].pF3BuscarATaulaEnllacF2 = true;
        }
    }
    // Previous and next from the code or the bar: after a move the way back stays open; else
    // not past the first or the last recipe.
    if (fPosicio == poMRCodi || fPosicio == poMRBotons) {
        m[tBotoANT].pEnabled = !buit && (fClickSeguent || !fBof);
        m[tBotoSIG].pEnabled = !buit && (fClickAnterior || !fEof);
    }
    // The view switch: while nothing is loaded, or a new document is still empty.
    m[tBoto2LinB].pVisible = true;
    m[tBoto2LinB].pTag = menu ? 34526 : 34525;
    m[tBoto2LinB].pEnabled = buit || (fEstat == etAlta && fPosicio == poMRReixaCol1 && Reixa && ReixaSenseLinies());
    m[tBoto2LinC].pVisible = false;
    m[tBoto2LinC].pEnabled = false;
    m[tBoto2LinD].pVisible = false;
    m[tBoto2LinD].pEnabled = false;
    const bool seleccio = Reixa && Reixa->NumFilesSeleccionades() > 0;
    // Paste is offered for lines of the current view only.
    const bool enganxar = !buit && !seleccio && fPosicio != poMRBotons && tZ72Clipboard::ClipboardTeFormat(FormatPortapapers());
    if (enganxar) {
        m[tBotoINS].pTipusImatge = 38;
        m[tBotoINS].pTag = 19303;
        m[tBotoINS].pEnabled = TeDretModificar() && fPosicio == poMRReixaCol1;
    } else {
        // Outside pasting, the button copies. It needs selected lines, or the focus on the bar,
        // from where CopiaLinies takes them all when none is selected.
        m[tBotoINS].pTipusImatge = 37;
        m[tBotoINS].pTag = seleccio ? 19301 : 19302;
        m[tBotoINS].pEnabled = !buit && (seleccio || fPosicio == poMRBotons);
    }
}

void TKDESMF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TZ72MantGridF::AplicaModificacions(parModificacions);
    // The sums are hidden with an empty window. This runs after the base class so that its changes
    // do not decide their visibility.
    if (TSumaI) {
        TSumaI->setVisible(fEstat != etBuit);
        TSumaQ->setVisible(fEstat != etBuit);
    }
}

bool TKDESMF::ConfirmaCrearArticles(const QStringList& parCodis)
{
    const QString text = Text(TextArticlesInexistents, "Estos artículos no existen:") + QStringLiteral("\n") +
                         parCodis.join(QStringLiteral(", ")) + QStringLiteral("\n") +
                         Text(TextArticlesInexistents + 100, "¿Desea crearlos?");
    // The default button is No, and only an explicit Yes creates articles.
    return MostraMissatge(text, mtConfirmation, mbYes | mbNo, 0, windowTitle(), bdNo) == mrYes;
}

// Shows the text it is given. The text id is not used, so callers look the text up themselves and
// may pass 0 for one that has none.
void TKDESMF::Informa(int, const QString& parTexte)
{
    MostraMissatge(parTexte, mtInformation, mbOK, 0, windowTitle(), bdAceptar);
}

void TKDESMF::BotoF4Click()
{
    if (fEstat == etMostra) {
        MostraFitxaEscandall(Codi->TextSenseFormat(), BackEnd()->Descrip, 0);
        return;
    }
    TZ72MantGridF::BotoF4Click();
}

// Depending on the state, the last button prints the cost card, does the base class's action or
// saves. Saving ends the grid's edit and reads fTipusError: missing articles can be created, lines
// that already exist can be replaced, and other errors are shown with the back end's message.
void TKDESMF::BotoFINClick()
{
    if (fEstat == etMostra && fPosicio == poMRBotons) {
        // On a shown recipe the last button prints its cost card.
        MostraFitxaEscandall(Codi->TextSenseFormat(), BackEnd()->Descrip, 0, true);
        return;
    }
    if (fEstat != etAlta && fEstat != etModificant) {
        TZ72MantGridF::BotoFINClick();
        return;
    }
    tKDESMF_B* b = BackEnd();
    b->LlegeixCompost(Codi->TextSenseFormat());
    // Missing articles are listed and created only when the user agrees; the save is tried
    // again once after that.
    bool creats = false;
    bool preguntatDuplicat = false;
    // Each way back to the top first sets creats or preguntatDuplicat, so each question is asked
    // once and there are at most three attempts: the first, one after creating articles and one
    // after agreeing to replace the lines.
    for (;;) {
        // The state is kept so that the next attempt starts from the same one after the articles
        // have been created.
        const tEstat abans = fEstat;
        AcabaEdicioReixa();
        if (fTipusError == bdErr_ClaveForaneaNoExistente && TipusDesglos == tdESMFPerSeccio) {
            // A menu whose article or one of whose sections is gone is not saved.
            Informa(0, b->MissatgeErrorGrava.isEmpty() ? QStringLiteral("El menú no se ha guardado.") : b->MissatgeErrorGrava);
            return;
        }
        if (fTipusError == bdErr_ClaveForaneaNoExistente && !creats) {
            const QStringList codis = b->CodisInexistents(Reixa, Codi->TextSenseFormat());
            // With no code to list there is nothing to offer, so the save ends here just as it
            // does when the user declines.
            if (codis.isEmpty() || !ConfirmaCrearArticles(codis))
                return;
            QString error;
            if (!b->CreaArticles(codis, error)) {
                Informa(TextArticlesNoCreats, Text(TextArticlesNoCreats, "No se han podido crear los artículos.") +
                                                  QStringLiteral("\n") + error);
                return;
            }
            creats = true;
            // The composite was read before the new articles existed, so it is read again ahead of
            // the next attempt.
            b->LlegeixCompost(Codi->TextSenseFormat());
            SetEstat(abans);
            continue;
        }
        // The articles have been created and the reference is still missing: asking again would
        // not help, so the failure is reported.
        if (fTipusError == bdErr_ClaveForaneaNoExistente) {
            Informa(TextArticlesNoCreats, Text(TextArticlesNoCreats, "No se han podido crear los artículos."));
            return;
        }
        if (fTipusError == bdErr_ClaveRepetida && !preguntatDuplicat) {
            preguntatDuplicat = true;
            if (Pregunta(TextLiniesJaExisteixen, mbYes | mbNo, bdNo) != mrYes)
                return;
            // The stored lines are replaced by the grid's.
            SetEstat(etModificant);
            continue;
        }
        break;
    }
    if (fTipusError == bdErr_No) {
        Reixa->update();
        RefrescaSumes();
        // A set menu has no prices to compare, so the warning after saving is for recipes only.
        if (const int avis = TipusDesglos == tdESMFPerArticle ? AvisPreus() : 0; avis && NivellAccesOperacio(OperacioEscandalls) == AcTotal)
            Informa(avis, Text(avis, "Los precios del escandallo no coinciden con los del artículo."));
    } else if (!b->MissatgeErrorGrava.isEmpty()) {
        Informa(0, b->MissatgeErrorGrava);
    }
}

// Opens the price update for the code in the editor. With the editor empty, TKDESAPF sees no
// article, shows the level question and updates all composites itself. True means the dialog
// returned 1.
bool TKDESMF::ObreActualitzacioPreus()
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("Codigo_Articulo"), Codi->TextSenseFormat());
    opcions.fPosaValorOpcio(QStringLiteral("Diferente_Precio_Compra"), QStringLiteral("N"));
    opcions.fPosaValorOpcio(QStringLiteral("Diferente_Precios_Venta"), QStringLiteral("N"));
    tZ72Opcions respostes;
    return MostraTractamentAmbResposta(ClasseTractament<TKDESAPF>(), OperacioEscandalls,
                                       AjudaActualitzacioPreusEscandall, respostes, opcions) == 1;
}

// Puts the recipe of the current line's component into this one. A line without a code or with "0"
// has no article to explode.
bool TKDESMF::ExplotaComponent()
{
    const int fila = Reixa->Row();
    if (fila < 0 || fila >= Reixa->RowCount())
        return false;
    const QString simple = Reixa->Cells(tKDESMF_B::cCodi, fila).trimmed();
    if (simple.isEmpty() || simple == QLatin1String("0"))
        return false;
    if (!BackEnd()->InsertaEscandall(Reixa, fila, Codi->TextSenseFormat(), simple))
        return false;
    // The lines were changed by the program and not typed, so the grid has to be told that there
    // is something to save.
    Reixa->UsuariHaModificat = true;
    RefrescaSumes();
    return true;
}

// One button with three uses. In the component column of a loaded recipe it explodes the
// component; in an empty window it opens the general price update; otherwise it brings this
// article's prices in line with its recipe. Only the last two need more than read access.
void TKDESMF::Boto2LinAClick()
{
    tKDESMF_B* b = BackEnd();
    if (fEstat != etBuit && fPosicio == poMRReixaCol1) {
        ExplotaComponent();
        return;
    }
    if (NivellAccesOperacio(OperacioActualitzarPreusEscandall) <= AcLectura)
        return;
    if (fEstat == etBuit) {
        ObreActualitzacioPreus();
        return;
    }
    // The user is asked only when sale prices differ. A difference in cost alone is applied
    // without questions.
    if (b->PreusVendaCanviats()) {
        tZ72Opcions opcions;
        opcions.fPosaValorOpcio(QStringLiteral("Codigo_Articulo"), Codi->TextSenseFormat());
        opcions.fPosaValorOpcio(QStringLiteral("Diferente_Precio_Compra"), b->CostCanviat() ? QStringLiteral("S") : QStringLiteral("N"));
        opcions.fPosaValorOpcio(QStringLiteral("Diferente_Precios_Venta"), QStringLiteral("S"));
        tZ72Opcions respostes;
        if (MostraTractamentAmbResposta(ClasseTractament<TKDESAPF>(), OperacioEscandalls,
                                        AjudaActualitzacioPreusEscandall, respostes, opcions) != 1)
            return;
        b->ActualitzarPreuCompra = RespostaMarcada(respostes.fBuscaValorOpcio(QStringLiteral("Precio_Compra")));
        b->ActualitzarPreusVenda = RespostaMarcada(respostes.fBuscaValorOpcio(QStringLiteral("Precios_Venta")));
    }
    const bool vendaCanviada = b->PreusVendaCanviats();
    if (fEstat == etAlta || fEstat == etModificant) {
        // The lines being edited are saved first, and a save that fails leaves the article's
        // prices alone.
        if (!AcabaEdicioReixa())
            return;
    }
    RefrescaSumes();
    // With unchanged sale prices the call gets true and false: cost only. With changed ones the
    // answers decide, so purchase unchecked and sales checked gives false and true.
    b->ActualitzaPreus(Codi->TextSenseFormat(), !vendaCanviada || b->ActualitzarPreuCompra,
                       vendaCanviada && b->ActualitzarPreusVenda);
    DescPreuCompra->SetCaption(MonedaAText(b->PreusFitxa[pCost]));
    RefrescaBotonsSegonsPosicio();
}

// The order of this list is the order of the grid's columns, and EnganxaLiniesEscandall reads it
// by column number. SetCells must list the same fields in the same order.
QStringList TDadesClipBoardKDESMFLin::Cells() const
{
    return {ColCodi,         ColDescripcio,  ColRefProv,     ColPreuCompra,   ColFase,         ColQuantitat,
            ColMerma,        ColImport,      ColPreguntaDesc, ColTeEscandall, ColUbicacio,     ColPreuVenda1,
            ColPreuVenda2,   ColPreuVenda3,  ColImportVenda1, ColImportVenda2, ColImportVenda3};
}

void TDadesClipBoardKDESMFLin::SetCells(const QStringList& c)
{
    QString* camps[NumColumnes] = {&ColCodi,         &ColDescripcio,  &ColRefProv,     &ColPreuCompra,  &ColFase,
                                   &ColQuantitat,    &ColMerma,       &ColImport,      &ColPreguntaDesc, &ColTeEscandall,
                                   &ColUbicacio,     &ColPreuVenda1,  &ColPreuVenda2,  &ColPreuVenda3,  &ColImportVenda1,
                                   &ColImportVenda2, &ColImportVenda3};
    // QStringList::value gives an empty text past the end, so a shorter list leaves the remaining
    // fields empty and a longer one loses its extra texts.
    for (int i = 0; i < NumColumnes; ++i)
        *camps[i] = c.value(i);
}

void RegistraClassesPortapapersKDESMF()
{
    // The static makes the registration happen once in the program, however many windows are
    // created.
    static const bool fet = [] {
        RegistraClasseClipboard<TDadesClipBoardKDESMF>();
        RegistraClasseClipboard<TDadesClipBoardKDESMFLin>();
        return true;
    }();
    Q_UNUSED(fet);
}

// Each view has its own clipboard format, so lines copied from a recipe are not offered for
// pasting into a set menu, nor the other way round.
QString TKDESMF::FormatPortapapers() const
{
    return QString::fromLatin1(TipusDesglos == tdESMFPerSeccio ? FormatPortapapersMenu : FormatPortapapersEscandall);
}

// Pastes when the focus is in the first column, no line is selected and the clipboard holds this
// view's format; in every other case it copies. A refused paste gets a message in the terms of the
// current view.
void TKDESMF::BotoINSClick()
{
    if (fPosicio == poMRReixaCol1 && Reixa->NumFilesSeleccionades() == 0 &&
        tZ72Clipboard::ClipboardTeFormat(FormatPortapapers())) {
        if (!EnganxaLinies()) {
            if (TipusDesglos == tdESMFPerSeccio)
                Informa(TextPortapapersMenuNoValid,
                        Text(TextPortapapersMenuNoValid, "El portapapeles no contiene líneas de menú válidas."));
            else
                Informa(TextPortapapersNoValid,
                        Text(TextPortapapersNoValid, "El portapapeles no contiene líneas de escandallo válidas."));
        }
        RefrescaBotonsSegonsPosicio();
        return;
    }
    CopiaLinies();
    RefrescaBotonsSegonsPosicio();
}

void TKDESMF::CopiaLinies()
{
    // With no selection the whole grid is copied.
    const bool totes = Reixa->NumFilesSeleccionades() == 0;
    // A menu line carries its eight columns in the first eight texts; the rest stay empty.
    const int columnes = TipusDesglos == tdESMFPerSeccio ? int(tKDESMF_B::NumColumnesMenu) : int(tKDESMF_B::NumColumnes);
    TDadesClipBoardKDESMF dades;
    for (int r = 0; r < Reixa->RowCount(); ++r) {
        if (!totes && !Reixa->EstaFilaSeleccionada(r))
            continue;
        QStringList cel;
        for (int c = 0; c < columnes; ++c)
            cel.append(Reixa->Cells(c, r));
        // The line is created with dades as its parent, so it goes to the clipboard with it and is
        // not deleted here.
        auto* l = new TDadesClipBoardKDESMFLin(&dades);
        l->SetCells(cel);
    }
    // A clipboard that cannot be written is reported to the user; the exception must not leave the
    // button's event handler.
    try {
        tZ72Clipboard::SetZ72Component(FormatPortapapers(), dades);
    } catch (const std::exception& e) {
        Informa(0, QString::fromUtf8(e.what()));
    }
}

// Turns the clipboard back into lines of texts and hands them to the paste of the current view.
// One object of another class is enough to refuse it all, and so is an empty list.
bool TKDESMF::EnganxaLinies()
{
    std::unique_ptr<tZ72DadesClipboard> dades = tZ72Clipboard::GetZ72Component(FormatPortapapers());
    if (!dades)
        return false;
    QList<QStringList> linies;
    for (QObject* o : dades->Linies()) {
        auto* l = qobject_cast<TDadesClipBoardKDESMFLin*>(o);
        if (!l)
            return false;
        linies.append(l->Cells());
    }
    if (linies.isEmpty())
        return false;
    return TipusDesglos == tdESMFPerSeccio ? EnganxaLiniesMenu(linies) : EnganxaLiniesEscandall(linies);
}

bool TKDESMF::EnganxaLiniesMenu(const QList<QStringList>& parLinies)
{
    // Each line: a section of this company and the two flags; the name is read again and the
    // columns after the flags are left empty, whatever the clipboard held.
    struct Fila {
        int seccio;
        QString nom, repetir, acumula;
    };
    QList<Fila> files;
    tKDESMF_B* b = BackEnd();
    if (!b->Taula)
        return false;
    // All the lines are checked before the grid is touched, so a refused paste leaves it as it
    // was.
    for (const QStringList& c : parLinies) {
        Fila f;
        bool ok = false;
        const QString text = c.value(tKDESMF_B::cmSeccio).trimmed();
        f.seccio = text.toInt(&ok);
        // Three characters at most and above zero, so "012" is taken as 12 while "0" and "1000"
        // are refused.
        if (!ok || text.size() > 3 || f.seccio <= 0)
            return false;
        dal::Query q(b->Taula->Connexio(), QStringLiteral("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=:par0"));
        q.SetParam(QStringLiteral("par0"), f.seccio);
        if (!q.Open() || q.Eof())
            return false;
        f.nom = q.Value(0).toString().trimmed();
        auto indicador = [](const QString& v, QString& parSortida) {
            const QString t = v.trimmed().toUpper();
            parSortida = t.isEmpty() ? QStringLiteral("N") : t;
            return parSortida == QLatin1String("S") || parSortida == QLatin1String("N");
        };
        if (!indicador(c.value(tKDESMF_B::cmRepetir), f.repetir) || !indicador(c.value(tKDESMF_B::cmAcumulaPreu), f.acumula))
            return false;
        files.append(f);
    }
    // With no current row, Row may be negative, and the paste then starts at the top.
    const int fila = std::max(0, Reixa->Row());
    Reixa->BeginUpdate();
    for (int i = 0; i < files.size(); ++i) {
        const int r = fila + i;
        // The first line uses the current row if it is empty; each further line gets a new row.
        // Three lines pasted on empty row 2 fill it and insert rows 3 and 4, pushing the old ones
        // down.
        if (i > 0 || r >= Reixa->RowCount() || !Reixa->EstaFilaBuida(r))
            Reixa->InsertaFila(r);
        const Fila& f = files[i];
        Reixa->SetCells(tKDESMF_B::cmSeccio, r, QString::number(f.seccio));
        Reixa->SetCells(tKDESMF_B::cmNom, r, f.nom);
        Reixa->SetCells(tKDESMF_B::cmRepetir, r, f.repetir);
        Reixa->SetCells(tKDESMF_B::cmAcumulaPreu, r, f.acumula);
        for (int c = tKDESMF_B::cmAcumulaPreu + 1; c < tKDESMF_B::NumColumnesMenu; ++c)
            Reixa->SetCells(c, r, QString());
    }
    Reixa->EndUpdate();
    Reixa->UsuariHaModificat = true;
    // Moves to the row after the pasted ones, or to the last row when they end the grid.
    Reixa->SetRow(std::min(fila + int(files.size()), Reixa->RowCount() - 1));
    return true;
}

bool TKDESMF::EnganxaLiniesEscandall(const QList<QStringList>& parLinies)
{
    // Only the code, description, phase, quantity and waste are taken, each checked; every
    // amount is computed again from this company's articles.
    struct Fila {
        QString codi, descripcio, fase, quantitat, merma;
    };
    QList<Fila> files;
    const QString compost = Codi->TextSenseFormat().trimmed().toUpper();
    for (const QStringList& c : parLinies) {
        // The cells below are read by index without a check, so a line with any other number of
        // texts must stop here.
        if (c.size() != tKDESMF_B::NumColumnes)
            return false;
        Fila f;
        f.codi = c[tKDESMF_B::cCodi].trimmed().toUpper();
        // The same limit of 13 characters as the editor, and a recipe may not contain itself.
        if (f.codi.isEmpty() || f.codi.size() > 13 || f.codi == compost)
            return false;
        f.descripcio = c[tKDESMF_B::cDescrip].trimmed().left(30);
        bool ok = false;
        const int fase = c[tKDESMF_B::cFase].trimmed().toInt(&ok);
        if (!ok || fase < 0 || fase > 9)
            return false;
        f.fase = QString::number(fase == 0 ? 1 : fase);
        const QString q = c[tKDESMF_B::cQuantitat].trimmed();
        // One to eight digits and, if wanted, one to four decimals after a point or a comma.
        // "12,5" and "0.0001" pass; "-1", an empty text and "1.23456" do not.
        static const QRegularExpression numero(QStringLiteral("^\\d{1,8}([.,]\\d{1,4})?$"));
        if (!numero.match(q).hasMatch())
            return false;
        f.quantitat = q;
        const int merma = c[tKDESMF_B::cMerma].trimmed().toInt(&ok);
        if (!ok || merma < 0 || merma > 99)
            return false;
        f.merma = QString::number(merma);
        files.append(f);
    }
    tKDESMF_B* b = BackEnd();
    // Unknown codes are refused before anything is pasted.
    for (const Fila& f : files) {
        // A line with "0" has no article behind it, so there is nothing to look up.
        if (f.codi == QLatin1String("0"))
            continue;
        if (!b->ExisteixArticle(f.codi))
            return false;
    }
    int fila = std::max(0, Reixa->Row());
    Reixa->BeginUpdate();
    for (int i = 0; i < files.size(); ++i) {
        const int r = fila + i;
        if (i > 0 || (r < Reixa->RowCount() && !Reixa->EstaFilaBuida(r)) || r >= Reixa->RowCount())
            Reixa->InsertaFila(r);
        const Fila& f = files[i];
        Reixa->SetCells(tKDESMF_B::cCodi, r, f.codi);
        Reixa->SetCells(tKDESMF_B::cFase, r, f.fase);
        Reixa->SetCells(tKDESMF_B::cQuantitat, r, f.quantitat);
        Reixa->SetCells(tKDESMF_B::cMerma, r, f.merma);
        // Called once the code, quantity and waste are in the row, as the back end works from the
        // grid's cells.
        b->OmpleComponent(Reixa, r, true);
        // The copied description is kept only for lines that ask for one and for lines without an
        // article. It is written after OmpleComponent, which also sets the flag tested here.
        if (Reixa->Cells(tKDESMF_B::cPedirDescripcio, r) == QLatin1String("S") || f.codi == QLatin1String("0"))
            Reixa->SetCells(tKDESMF_B::cDescrip, r, f.descripcio);
    }
    Reixa->EndUpdate();
    Reixa->UsuariHaModificat = true;
    Reixa->SetRow(std::min(fila + int(files.size()), Reixa->RowCount() - 1));
    // The pasted lines did not go through ReixaValidaCell, so the footer has to be refreshed here.
    RefrescaSumes();
    return true;
}

void MostraEscandalls()
{
    ObreFinestraMDI(KDESMF, OperacioEscandalls);
}
