/*
 * Offers lines from other documents, from minimum stock or from the sales history, and adds the
 * chosen ones to the grid of the document window. InsertaDocument creates the window, links it to
 * FinestraVECL and calls CarregaLinies, then either imports at once or shows the window, where OK
 * leads to Importa. Files holds the rows and is the shared state: the grid is filled from it by
 * OmpleReixa, fSeleccio marks and splits its rows, and Importa reads it. ConfCol5 translates the
 * field ids of a row into grid columns, with a negative position for a field not shown.
 */
#include "KD.Operacions.VECL5.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"
#include "Z72.Util.Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDomDocument>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMap>
#include <QPointer>
#include <QTimer>

using namespace kdvecl;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
QString T(int id, const char* defecte)
{
    const QString t = DonaTextIdioma(id);
    return t.isEmpty() || t == QString::number(id) ? L(defecte) : t;
}
constexpr TColor kVerd = 358917;
constexpr TColor kVermell = 234;

// Null when there is no global state or no main thread data, so callers test it before use.
tZ72DadesDeThread* Ctx() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
// An option is on only when its value is "S", ignoring case and surrounding spaces. Without a
// connection to the company every option reads as off.
bool OpcioINI(const char* camp)
{
    tZ72DadesDeThread* t = Ctx();
    return t && t->ConnexioEmpresa().Connected() &&
           t->ValorINI(QString::fromLatin1(camp)).toString().trimmed().toUpper() == u"S";
}

}  // namespace

TKDVECL5F::TKDVECL5F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDVECL5F"));
    // The constructor takes all its settings from Opcions, which InsertaDocument fills under these
    // same names. A name changed in one place must be changed in the other.
    auto op = [this](const char* c) { return Opcions.fBuscaValorOpcio(QString::fromLatin1(c)); };
    EstatCompraVenda = tEstatCompraVenda(op("EstatCompraVenda").toInt());
    NumClientProveidor = std::abs(op("NumClientProveidor").toInt());
    TipusDocument = tTipusDocument(op("TipusDocument").toInt());
    FSerie = op("Serie").toString();
    NumDoc = op("NumDoc").toString();
    TipusFinestraInsert = tVECLTipusFinestraInsert(op("TipusFinestraInsert").toInt());
    ProcesImportDocAutomatic = op("ImportarDocAutomaticament").toBool();
    FSerieDocumentsAImportar = SerieDocumentsAImportar(FSerie);

    ReixaDoc = new tZ72StringGrid(this);
    ReixaDoc->setObjectName(QStringLiteral("ReixaDoc"));
    ReixaDoc->setGeometry(16, 56, 880, 420);
    CBIncorporarPartides = new QCheckBox(L("Incorporar Numeros de Partida"), this);
    CBIncorporarPartides->setObjectName(QStringLiteral("CBIncorporarPartides"));
    CBIncorporarPartides->setGeometry(16, 480, 300, 22);
    CBIncorporarPartides->hide();
    resize(912, 560);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    // The Control key is read at the moment of the click: with it the button acts on the whole
    // document of the row, without it on a smaller group.
    if (Boto2LinA)
        connect(Boto2LinA, &QAbstractButton::clicked, this, [this] {
            Boto2LinAClick(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
        });

    if (BotoINS)
        connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    if (BotoF3)
        connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    ReixaDoc->OnValidaCell = [this](tZ72StringGrid*, int parCol, int parRow, QString& parText, bool parMostrar) {
        return ReixaDocValidaCell(parCol, parRow, parText, parMostrar);
    };
    // Enter on an open cell accepts it where it is.
    ReixaDoc->OnPolsatINTRO = [this](tZ72StringGrid*, bool& parQueda) {
        // With no editor open, the flag is left as the grid passed it.
        if (!ReixaDoc->MostrantInplaceEdit())
            return;
        parQueda = true;
        ReixaDoc->AmagaEditor(true);
    };
    // The filter lets this window see the arrow keys before the grid does, which the search needs.
    ReixaDoc->installEventFilter(this);
    // The grid asks this handler about each cell. A column starts hidden and appears only if its
    // case calls vis, so a new field needs both a position in ConfCol5 and a case here. The answer
    // depends on the kind of window, on sale or purchase, and on fEditantQuantitat, so a change in
    // that flag changes which cells can be edited.
    ReixaDoc->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int parCol, int parRow, tZ72GridPropietatsCelda& p) {
        const int id = IdColumna(parCol);
        const bool historic = TipusFinestraInsert == tfi_GenAutoComandesVenda;
        const bool documents = TipusFinestraInsert == tfi_InsertaDocuments;
        const bool venda = EstatCompraVenda == eVenda;
        p.Visible = false;
        p.Enabled = true;
        p.Editable = false;
        // Fills in the whole description of a visible column. The caption is resolved here, with
        // the built-in text from the map as fallback, and the language number is therefore set to
        // 0.
        auto vis = [&](int titol, tZ72TipusDada tipus, int llarg, int dec = 0) {
            static const QMap<int, const char*> defectes{
                {40255, "T"},          {40256, "Número"},        {40257, "Fecha"},       {40268, "F.Entrega"},
                {40259, "Ven."},       {40260, "Dto."},          {40261, "D.PP"},        {40262, "Forma cobro"},
                {40263, "Forma pago"}, {40264, "Código"},        {40265, "Descripción"}, {39934, "Últ. venta"},
                {39935, "Cajas vend."}, {39936, "Cant. vendida"}, {39937, "Cajas"},  {40270, "Ref. proveedor"},
                {40266, "Cantidad"},    {40267, "*"}};
            p.Visible = true;
            p.TitolNumIdioma = 0;
            p.TitolText = T(titol, defectes.value(titol, ""));
            p.Tipus = tipus;
            p.Longitud = llarg;
            p.Decimals = dec;
        };
        switch (id) {
        case iiTipus: if (documents) vis(40255, tCaracter, 2); break;
        case iiNumMostrat: if (documents) vis(40256, tNumeric, 6); break;
        case iiData: if (documents) vis(40257, tData, 10); break;
        case iiDataEntrega: if (documents && venda) vis(40268, tData, 10); break;
        case iiVenedor: if (documents && venda) vis(40259, tNumericPositiu, 3); break;
        case iiDtoGen: if (documents) vis(40260, tNumeric, 4, 1); break;
        case iiDtoPP: if (documents) vis(40261, tNumeric, 4, 1); break;
        case iiForPago: if (documents) { vis(venda ? 40262 : 40263, tCaracter, 7); p.AmpladaPixelsForcada = 73; } break;
        case iiCodi: vis(40264, tCaracter, 13); break;
        case iiDescripcio: vis(40265, tCaracter, 30); p.AmpladaPixelsForcada = 200; break;
        case iiUltimaVenda: if (historic) vis(39934, tData, 8); break;
        case iiCaixesVenudes: if (historic) vis(39935, tNumeric, 3); break;
        case iiQuantVenuda: if (historic) vis(39936, tNumeric, 9, 2); break;
        case iiCaixesDemanar:
            if (historic) {
                vis(39937, tNumeric, 3);
                // Rows without an article code carry only a description, so they take neither
                // boxes nor a quantity.
                p.Editable = !ReixaDoc->Cells(ConfCol5.Posicio[iiCodi], parRow).trimmed().isEmpty();
            }
            break;
        case iiRefProveidor: if (!venda) vis(40270, tCaracter, 16); break;
        case iiQuantitat:
            vis(40266, tNumeric, 9, 2);
            // The quantity opens in two cases: in the sales history for rows with a code, and in
            // the document import only while BotoINSClick has switched on the editing of a
            // quantity.
            p.Editable = (historic && !ReixaDoc->Cells(ConfCol5.Posicio[iiCodi], parRow).trimmed().isEmpty()) ||
                         (documents && fEditantQuantitat);
            break;
        case iiMarca: if (!historic) vis(40267, tCaracter, 2); break;
        default: break;
        }
    };
}

// Returns 0 when there are rows to show, otherwise the number of the message that tells why the
// list is empty. FinestraVECL should be linked before the call, because Parametres and Capcalera
// read the target document through it.
int TKDVECL5F::CarregaLinies()
{
    fParametres = Parametres();
    fCapcalera = Capcalera();
    Files.clear();
    if (tZ72DadesDeThread* t = Ctx())
        CarregaLiniesImport(*t, fParametres, Files, &ValorsCampsAfegits);
    // The selection object is built after the rows are loaded, together with the parameters and
    // the heading read in this same call. Loading again replaces it.
    fSeleccio = std::make_unique<tKDSeleccioImport>(Files, fParametres, fCapcalera);
    // Questions are answered with yes in an automatic import or when there is no document window,
    // so no dialog interrupts those runs.
    fSeleccio->OnPregunta = [this](int parText) {
        return ProcesImportDocAutomatic || !FinestraVECL || FinestraVECL->Confirma(parText);
    };
    OmpleReixa();
    if (!Files.isEmpty())
        return 0;
    const bool venda = EstatCompraVenda == eVenda;
    switch (TipusFinestraInsert) {
    case tfi_StockMinim: return 40273;
    case tfi_GenAutoComandesVenda: return 39931;
    // For documents the message depends on whether a number was given: a sale gets 40271 without a
    // number and 40275 with one, a purchase 40272 and 40274.
    default: return NumDoc.isEmpty() ? (venda ? 40271 : 40272) : (venda ? 40275 : 40274);
    }
}

void TKDVECL5F::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(std::max(width(), 912), std::max(height(), 560));
    const bool venda = EstatCompraVenda == eVenda;
    // The column map must exist before the column count is set and before any cell is written
    // through it.
    ConfCol5 = ConstrueixConfCol5(TipusFinestraInsert, EstatCompraVenda, OpcioINI("I_CAN_CAJ"), OpcioINI("I_MULTIALM"));
    ReixaDoc->SetColCount(ConfCol5.Columnes);
    // The history is filled in cell by cell, so a click opens the editor. The other lists are for
    // choosing rows, so the cursor covers the whole line. ModeFiles goes back to this second set
    // of options after a quantity has been edited.
    if (TipusFinestraInsert == tfi_GenAutoComandesVenda)
        ReixaDoc->SetOpcions(tZ72StringGridOpcions(toGrid_MostraLiniesV | toGrid_MostraLiniesH |
                                                   toGrid_ClickCeldaActivaEntraAEditor));
    else
        ReixaDoc->SetOpcions(tZ72StringGridOpcions(toGrid_CursorLineaEntera | toGrid_MostrarCursorQuanNoEnfocat |
                                                   toGrid_PermetSelect | toGrid_MostraLiniesV | toGrid_MostraLiniesH));
    setWindowTitle(venda ? T(39529, "Documentos") : T(39728, "Documentos de compra"));
    if (Titol) {
        const int titol = TipusFinestraInsert == tfi_GenAutoComandesVenda ? 39923
                          : TipusFinestraInsert == tfi_StockMinim       ? 40269
                                                                         : 40250;
        Titol->setText(T(titol, titol == 39923 ? "Pedido desde histórico de ventas"
                                : titol == 40269 ? "Propuesta de compra por stock mínimo"
                                                 : "Importar Documento"));
        QPalette p = Titol->palette();
        p.setColor(QPalette::WindowText, QColorDeTColor(venda ? kVerd : kVermell));
        Titol->setPalette(p);
        Titol->adjustSize();
        Titol->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Titol->setGeometry(16, Titol->y(), width() - 32, Titol->height());
    }
    ReixaDoc->setGeometry(16, 56, width() - 32, height() - 140);
    // Batches of the origin lines, on sales delivery notes and invoices under traceability.
    fPartidesAplica = OpcioINI("I_TRAZABI") && venda && (TipusDocument == eAlbara || TipusDocument == eFactura);
    CBIncorporarPartides->setVisible(fPartidesAplica);
    CBIncorporarPartides->setChecked(fPartidesAplica);
    // The box starts ticked, and a stored answer of the user replaces that: any text other than
    // "S" clears it. The element names read here are the ones BotoINTClick writes.
    if (fPartidesAplica) {
        std::unique_ptr<QDomDocument> xml;
        if (Ctx() && LlegeixConfiguracioXML(4, L("IDDLG_KDVECL5"), Ctx()->LUsuari(), Ctx(), xml) && xml) {
            const QDomElement c = xml->documentElement().firstChildElement(L("controles"));
            for (QDomElement e = c.firstChildElement(L("edit")); !e.isNull(); e = e.nextSiblingElement(L("edit")))
                if (e.firstChildElement(L("nombre")).text() == u"Incorporar_Partidas")
                    CBIncorporarPartides->setChecked(e.firstChildElement(L("text")).text().trimmed() == u"S");
        }
        // The grid gives up 25 more pixels of height so that the check box fits under it.
        ReixaDoc->setGeometry(16, 56, width() - 32, height() - 165);
        CBIncorporarPartides->setGeometry(16, ReixaDoc->geometry().bottom() + 4, 300, 22);
    }
    if (TipusFinestraInsert == tfi_GenAutoComandesVenda && BotoINT)
        BotoINT->setFocus();
    else
        ReixaDoc->setFocus();
}

// Reverse lookup of ConfCol5: from a grid column to the field id, or -1 when no field has that
// column.
int TKDVECL5F::IdColumna(int parCol) const
{
    for (int i = 0; i < kdNumIdsImport; ++i)
        if (ConfCol5.Posicio[size_t(i)] == parCol)
            return i;
    return -1;
}

// Ends the editing of a quantity. The flag is cleared before the columns are applied again because
// the cell handler reads it to decide whether the quantity can be edited.
void TKDVECL5F::ModeFiles()
{
    fEditantQuantitat = false;
    ReixaDoc->AplicaColWidthsiTitols();
    ReixaDoc->SetOpcions(tZ72StringGridOpcions(toGrid_CursorLineaEntera | toGrid_MostrarCursorQuanNoEnfocat |
                                               toGrid_PermetSelect | toGrid_MostraLiniesV | toGrid_MostraLiniesH));
}

void TKDVECL5F::BotoINSClick()
{
    const int fila = ReixaDoc->Row();
    // A partial import needs a row that is unmarked, has a quantity other than zero and has no
    // editor open. PreparaModificacions applies the same tests to enable the button, so keep the
    // two in step.
    const bool pot = TipusFinestraInsert == tfi_InsertaDocuments && fSeleccio && fila >= 0 && fila < Files.size() &&
                     Files[fila][iiMarca].isEmpty() && TextAMoneda(Files[fila][iiQuantitat]) != Money() &&
                     !ReixaDoc->MostrantInplaceEdit();
    if (!pot || !fSeleccio->PotSeleccionar(fila)) {
        // The message is shown only if the row passed the first tests, since only then has
        // PotSeleccionar just been asked and DarrerMissatge refers to this row.
        if (pot && fSeleccio->DarrerMissatge && FinestraVECL)
            FinestraVECL->Avisa(fSeleccio->DarrerMissatge);
        ReixaDoc->setFocus();
        return;
    }
    // The flag has to be set before the editor is opened, because without it the cell handler
    // reports the quantity as not editable.
    fEditantQuantitat = true;
    ReixaDoc->AplicaColWidthsiTitols();
    ReixaDoc->SetOpcions(tZ72StringGridOpcions(toGrid_MostraLiniesV | toGrid_MostraLiniesH |
                                               toGrid_ClickCeldaActivaEntraAEditor));
    ReixaDoc->setFocus();
    ReixaDoc->SetCol(ConfCol5.Posicio[iiQuantitat]);
    ReixaDoc->EntraACellActual();
}

// Decides whether the text typed in a cell is accepted. In the history each value is stored in
// Files; in the document import only the quantity is accepted, and fSeleccio checks it.
bool TKDVECL5F::ReixaDocValidaCell(int parCol, int parRow, QString& parText, bool parMostrarMissatges)
{
    const int id = IdColumna(parCol);
    if (parRow < 0 || parRow >= Files.size())
        return false;
    if (TipusFinestraInsert == tfi_GenAutoComandesVenda) {
        // Boxes to order give the quantity through the units per box.
        if (id == iiCaixesDemanar) {
            // Three boxes of 12 units give a quantity of 36, rounded to four decimals. It goes to
            // Files, which Importa reads, and to the grid, which the user sees. The calculation
            // runs one way only: a quantity typed by hand leaves the boxes as they are.
            const Money q = ArrodoneixMoneda(4, MultiplicaMoneda(TextAMoneda(parText), TextAMoneda(Files[parRow][iiUnitatsCaixa])));
            Files[parRow][iiQuantitat] = MonedaAText(q);
            ReixaDoc->SetCells(ConfCol5.Posicio[iiQuantitat], parRow, Files[parRow][iiQuantitat]);
        }
        // The typed text must be stored in Files as well, because the import does not read the
        // grid.
        if (id >= 0)
            Files[parRow][size_t(id)] = parText;
        return true;
    }
    if (id != iiQuantitat || !fSeleccio)
        return false;
    const bool ok = fSeleccio->ValidaQuantitat(parRow, parText);
    if (!ok && fSeleccio->DarrerMissatge && parMostrarMissatges && FinestraVECL) {
        QApplication::beep();
        FinestraVECL->Avisa(fSeleccio->DarrerMissatge);
    }
    // The work is put off until control returns to the event loop, because this method is called
    // while the cell editor is still open and OmpleReixa rewrites the grid. The cursor then moves
    // one row down, but not past the last one: from row 4 of 5, counted from 0, it stays on row 4.
    if (ok)
        // The editor closes without writing the text again; the rows show the split.
        QTimer::singleShot(0, this, [this, parRow] {
            if (ReixaDoc->MostrantInplaceEdit())
                ReixaDoc->AmagaEditor(true);
            ModeFiles();
            OmpleReixa();
            ReixaDoc->SetRow(std::min<int>(parRow + 1, int(Files.size()) - 1));
            ReixaDoc->setFocus();
            RefrescaBotonsSegonsPosicio();
        });
    return ok;
}

// Looks for the next matching row from the current one, without testing the current row and
// without wrapping round at the ends. A description counts only on rows that have a code, so the
// extra description lines of an article are passed over.
bool TKDVECL5F::Cerca(bool parEndavant, bool parAvisa)
{
    const int actual = ReixaDoc->Row();
    auto coincideix = [&](int f) {
        const tKDFilaImport& r = Files.at(f);
        return CoincideixPatroCerca(fPatroCercaArticlePreComanda, r[iiCodi].trimmed()) ||
               (!r[iiCodi].trimmed().isEmpty() && CoincideixPatroCerca(fPatroCercaArticlePreComanda, r[iiDescripcio].trimmed()));
    };
    for (int f = parEndavant ? actual + 1 : actual - 1; f >= 0 && f < Files.size(); f += parEndavant ? 1 : -1)
        if (coincideix(f)) {
            ReixaDoc->setFocus();
            ReixaDoc->SetRow(f);
            // The editor opens on the boxes to order when that column is shown, otherwise on the
            // quantity.
            ReixaDoc->SetCol(ConfCol5.Posicio[ConfCol5.Posicio[iiCaixesDemanar] >= 0 ? iiCaixesDemanar : iiQuantitat]);
            ReixaDoc->EntraACellActual();
            return true;
        }
    if (parAvisa && FinestraVECL)
        FinestraVECL->Avisa(39223);
    return false;
}

// Works as a switch in the history window: the first press asks for a pattern and starts the
// search, and a press while a search is on ends it.
void TKDVECL5F::BotoF3Click()
{
    if (TipusFinestraInsert != tfi_GenAutoComandesVenda)
        return;
    if (fEstaCercantArticlePreComanda) {
        fEstaCercantArticlePreComanda = false;
        RefrescaBotonsSegonsPosicio();
        return;
    }
    std::optional<QString> patro;
    // When OnDemanaPatro is set it supplies the pattern and no dialog is created. An empty
    // optional means that the question was cancelled.
    if (OnDemanaPatro) {
        patro = OnDemanaPatro();
    } else {
        auto* b = CreaFinestra<TKDVECL5FinestraBuscar>(21056, tZ72Opcions());
        // The dialog runs its own event loop and could be destroyed meanwhile, so the guarded
        // pointer is checked before the text is read and before the dialog is released.
        QPointer<TKDVECL5FinestraBuscar> guard(b);
        if (b->exec() == mrOk && guard)
            patro = b->Evalor->text();
        if (guard)
            b->deleteLater();
    }
    if (!patro || patro->trimmed().isEmpty())
        return;
    fPatroCercaArticlePreComanda = patro->trimmed();
    // The open cell is closed before the cursor moves to the first row.
    ReixaDoc->AmagaEditor(true);
    ReixaDoc->SetRow(0);
    // A new search starts above the first row.
    fEstaCercantArticlePreComanda = !Files.isEmpty() &&
                                    (CoincideixPatroCerca(fPatroCercaArticlePreComanda, Files[0][iiCodi].trimmed()) ||
                                     CoincideixPatroCerca(fPatroCercaArticlePreComanda, Files[0][iiDescripcio].trimmed()));
    if (fEstaCercantArticlePreComanda) {
        ReixaDoc->setFocus();
        ReixaDoc->SetCol(ConfCol5.Posicio[ConfCol5.Posicio[iiCaixesDemanar] >= 0 ? iiCaixesDemanar : iiQuantitat]);
        ReixaDoc->EntraACellActual();
    } else {
        // Row 0 has just been tested, so Cerca goes on from row 1. If nothing matches, the search
        // mode stays off and the next press asks for a pattern again.
        fEstaCercantArticlePreComanda = Cerca(true);
    }
    RefrescaBotonsSegonsPosicio();
}

bool TKDVECL5F::eventFilter(QObject* parObjecte, QEvent* parEvent)
{
    // While a search is on, the arrows move between the matching rows.
    if (parObjecte == ReixaDoc && parEvent->type() == QEvent::KeyPress && fEstaCercantArticlePreComanda) {
        auto* k = static_cast<QKeyEvent*>(parEvent);
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
            // The open cell is closed before moving. The key is then reported as handled even if
            // no row matches, so the grid does not make its own move to the neighbouring row.
            ReixaDoc->AmagaEditor(true);
            Cerca(k->key() == Qt::Key_Down);
            return true;
        }
    }
    return TZ72TRAREspecialF::eventFilter(parObjecte, parEvent);
}

TKDVECL5FinestraBuscar::TKDVECL5FinestraBuscar(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDVECL5FinestraBuscar"));
    auto* l = new QLabel(L("Valor"), this);
    l->setObjectName(QStringLiteral("LValor"));
    l->setGeometry(16, 60, 60, 22);
    Evalor = new QLineEdit(this);
    Evalor->setObjectName(QStringLiteral("Evalor"));
    Evalor->setGeometry(80, 60, 300, 24);
    resize(420, 160);
    // OK and Enter in the box both close the dialog with the same result; the caller reads the
    // text from Evalor and ignores a blank one.
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { done(mrOk); });
    connect(Evalor, &QLineEdit::returnPressed, this, [this] { done(mrOk); });
}

void TKDVECL5FinestraBuscar::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    setWindowTitle(T(95600, "Buscar Código o Descripción"));
    if (Titol) {
        Titol->setText(T(95600, "Buscar Código o Descripción"));
        QPalette p = Titol->palette();
        p.setColor(QPalette::WindowText, QColorDeTColor(kVerd));
        Titol->setPalette(p);
    }
    Evalor->setFocus();
}

void TKDVECL5FinestraBuscar::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    m[tBotoF1].pEnabled = false;
    m[tBotoF3].pEnabled = false;
}

// The grid keeps at least one row even when Files is empty, so a valid grid row is not proof of a
// row in Files. That is why the other methods compare the row with Files.size() before using it.
void TKDVECL5F::OmpleReixa()
{
    ReixaDoc->SetRowCount(std::max<int>(1, int(Files.size())));
    for (int f = 0; f < Files.size(); ++f)
        for (int i = 0; i < kdNumIdsImport; ++i)
            if (ConfCol5.Posicio[size_t(i)] >= 0)
                ReixaDoc->SetCells(ConfCol5.Posicio[size_t(i)], f, Files[f][size_t(i)]);
    ReixaDoc->AplicaColWidthsiTitols();
    ReixaDoc->update();
}

// Collects what the loading and the import need to know: the options of the window, the settings
// of the company and, when a document window is linked, the state of the target document.
tKDParametresImport TKDVECL5F::Parametres() const
{
    tKDParametresImport p;
    p.TipusFinestra = TipusFinestraInsert;
    p.Costat = EstatCompraVenda;
    p.Tipus = TipusDocument;
    p.Serie = FSerie;
    p.NumDoc = NumDoc;
    p.Part = NumClientProveidor;
    p.Caixes = OpcioINI("I_CAN_CAJ");
    p.PreusEspecials = OpcioINI("I_PREC_ESP");
    p.ImpostEspecial = OpcioINI("I_S_CARNIC") || OpcioINI("I_AZUCAR");
    // Starting values: 0 for a sale and -1 for a purchase. A sale with a document window and a
    // company connection replaces it below with the customer's tariff.
    p.Tarifa = EstatCompraVenda == eVenda ? 0 : -1;
    p.Multilinia = OpcioINI("I_MULTILIN");
    p.MultiMagatzem = OpcioINI("I_MULTIALM");
    if (tZ72DadesDeThread* t = Ctx(); t && t->ConnexioEmpresa().Connected())
        p.DecimalsQuantitat = t->ValorINI(L("I_DEC_CANT")).toInt();
    if (FinestraVECL) {
        TKDVECL& w = *FinestraVECL;
        p.NumeroDesti = w.Valor(L("L_NUM_DOC"));
        p.DtoGenDesti = TextAMoneda(w.Valor(L("L_DTO_GEN")));
        p.Opcions1 = int(w.OpcionsEspecials1);
        p.Opcions2 = int(w.OpcionsEspecials2);
        p.Opcions12 = int(w.OpcionsEspecials12);
        p.ColumnaMagatzem = w.ColumnaSlot(kdcMagatzem) >= 0;
        p.Ivas = w.IvasDocument;
        p.PreuAmbIva = w.PreusAmbIva();
        p.DesTiquet = w.SerieActual() != u"_";
        if (EstatCompraVenda == eVenda && Ctx() && Ctx()->ConnexioEmpresa().Connected()) {
            // The line engine is brought up to date first, because the tariff is taken from the
            // participant it holds. A negative tariff is turned into 0.
            w.SincronitzaMotorLinies();
            const int tarifa = DonaTarifaClient(w.MotorLinies().Doc.Participant);
            p.Tarifa = tarifa < 0 ? 0 : tarifa;
        }
    }
    return p;
}

// Reads the conditions of the target document. Without a document window only the participant is
// filled in.
tKDCapcaleraImport TKDVECL5F::Capcalera() const
{
    tKDCapcaleraImport c;
    c.Part = NumClientProveidor;
    if (!FinestraVECL)
        return c;
    c.DtoGen = TextAMoneda(FinestraVECL->Valor(L("L_DTO_GEN")));
    c.DtoPP = TextAMoneda(FinestraVECL->Valor(L("L_DTO_PP")));
    c.ForPago = FinestraVECL->Valor(L("L_FOR_PAGO")).trimmed();
    c.Banc = FinestraVECL->Valor(L("L_REM_BCO")).trimmed().toInt();
    c.Venedor = FinestraVECL->Valor(L("L_NUM_VEN")).trimmed().toInt();
    if (FinestraVECL->Almacen)
        c.Magatzem = FinestraVECL->Almacen->TextSenseFormat().trimmed().toInt();
    // True when the company uses several warehouses but the line grid has no column for them, so
    // the warehouse belongs to the heading alone.
    c.MultiMagatzemSenseColumna = OpcioINI("I_MULTIALM") && FinestraVECL->ColumnaSlot(kdcMagatzem) < 0;
    tKDLinies& d = FinestraVECL->LiniesReixa();
    c.Buit = true;
    for (int f = 0; f < d.Files(); ++f) {
        // A row with only a description already makes the document count as not empty, but only
        // rows with a code mark their VAT type as in use.
        if (!d.Cella(kdcCodi, f).trimmed().isEmpty() || !d.Cella(kdcDescripcio, f).trimmed().isEmpty())
            c.Buit = false;
        if (!d.Cella(kdcCodi, f).trimmed().isEmpty())
            c.IvasEnUs[size_t(NormalitzaTipusIva(d.Cella(kdcTipusIva, f).trimmed().toInt()))] = true;
    }
    return c;
}

void TKDVECL5F::Boto2LinAClick(bool parDocument)
{
    const int fila = ReixaDoc->Row();
    if (!fSeleccio || fila < 0 || fila >= Files.size())
        return;
    // A refusal is explained to the user, and the grid is filled again in either case, so it shows
    // the marks as they now stand in Files.
    if (!fSeleccio->CanviaSeleccio(fila, parDocument) && fSeleccio->DarrerMissatge && FinestraVECL)
        FinestraVECL->Avisa(fSeleccio->DarrerMissatge);
    OmpleReixa();
    // The cursor goes to the row given by the second value of the group, limited to the last row,
    // so repeated presses work down the list.
    const int seguent = fSeleccio->Grup(fila, parDocument).second;
    ReixaDoc->SetRow(std::min<int>(seguent, int(Files.size()) - 1));
    ReixaDoc->setFocus();
}

// Prices one new line of the target grid. It needs a linked document window and a row that already
// has its code, VAT type and quantity. The order matters: the price comes first, the amounts are
// calculated from it, and for a sale the profit and commission follow at the end.
void TKDVECL5F::PreuLiniaNova(int parFila, bool parVenda)
{
    TKDVECL& w = *FinestraVECL;
    w.SincronitzaMotorLinies();
    kdvecl::tKDMotorLinies& m = w.MotorLinies();
    tKDLinies& d = w.LiniesReixa();
    // An error while looking up the price is shown but does not stop the import; the remaining
    // steps work with what the line holds by then.
    try {
        m.Preu_Unit(true, parFila, false);
    } catch (const Exception& e) {
        w.AvisaError(e.message());
    }
    // A single space in the discount or the price is turned into an empty cell before the price is
    // copied and the amounts are calculated.
    for (int slot : {int(kdcDto), int(kdcPreu)})
        if (d.Cella(slot, parFila) == u" ")
            d.PosaCella(slot, parFila, QString());
    d.PosaCella(kdcPreuGuardat, parFila, d.Cella(kdcPreu, parFila));
    m.CalculaImportsFila(parFila);
    // The party's own warehouse, when the lines carry one.
    if (OpcioINI("I_MULTIALM") && w.ColumnaSlot(kdcMagatzem) >= 0) {
        const QString almacen =
            m.Doc.Participant.fBuscaValorOpcio(parVenda ? L("C_ALMACEN") : L("P_ALMACEN")).toString().trimmed();
        if (!almacen.isEmpty())
            d.PosaCella(kdcMagatzem, parFila, almacen);
    }
    if (parVenda)
        m.RecalculaBeneficiComissioFila(parFila);
}

// Adds the chosen rows to the target document. The answer false keeps the window open, as happens
// without a document window, without a table of imported lines or when the import fails.
bool TKDVECL5F::Importa()
{
    if (!FinestraVECL || !Ctx())
        return false;
    tKDLinies& desti = FinestraVECL->LiniesReixa();
    if (TipusFinestraInsert == tfi_InsertaDocuments) {
        tKDTaulaImportades* taula = FinestraVECL->TaulaImportades(true);
        if (!taula)
            return false;
        tKDImportaLinies imp(*Ctx(), *taula, fParametres);
        // The heading is read again here instead of using the one kept from the loading. It is
        // passed by address, and when CapcaleraCanviada is set its values are copied to the fields
        // of the document window.
        tKDCapcaleraImport cap = Capcalera();
        const tKDResultatImport r = imp.Importa(Files, desti, &cap);
        if (!r.Fet) {
            FinestraVECL->AvisaError(T(95001, "No se ha podido importar: %s").replace(L("%s"), r.Error));
            OmpleReixa();
            return false;
        }
        TKDVECL& w = *FinestraVECL;
        // An empty document took the first origin's conditions.
        if (r.CapcaleraCanviada) {
            // Writes a field only if its text really differs. Numeric fields are compared by value
            // before that, so a discount that is equal but written in another format is left as it
            // is.
            auto posa = [](tZ72Edit* e, const QString& text) {
                if (e && e->TextSenseFormat().trimmed() != text.trimmed())
                    e->setText(text);
            };
            if (TextAMoneda(w.Dto->TextSenseFormat()) != cap.DtoGen)
                posa(w.Dto, MonedaAText(cap.DtoGen));
            if (TextAMoneda(w.PPago->TextSenseFormat()) != cap.DtoPP)
                posa(w.PPago, MonedaAText(cap.DtoPP));
            posa(w.FCobra, cap.ForPago);
            if (w.Banc && w.Banc->TextSenseFormat().trimmed().toInt() != cap.Banc)
                posa(w.Banc, QString::number(cap.Banc));
            if (w.Venedor && EstatCompraVenda == eVenda && w.Venedor->TextSenseFormat().trimmed().toInt() != cap.Venedor)
                posa(w.Venedor, QString::number(cap.Venedor));
            if (cap.MultiMagatzemSenseColumna && w.Almacen && w.Almacen->TextSenseFormat().trimmed().toInt() != cap.Magatzem)
                posa(w.Almacen, QString::number(cap.Magatzem));
            // The heading fields have just changed, so the line engine must take them in before
            // anything else is calculated.
            w.SincronitzaMotorLinies();
        }
        // The origin documents' user-field values go with their lines.
        if (CopiaValorsCampsAfegits(Files, ValorsCampsAfegits, fParametres, w.ValorsCampsAfegits))
            w.HiHaContingutACampsAfegits = true;
        // Lines whose discounts or salesman changed get their profit and commission again.
        if (!r.RecalculaBeneficiComissio.isEmpty()) {
            w.SincronitzaMotorLinies();
            for (int fila : r.RecalculaBeneficiComissio)
                w.MotorLinies().RecalculaBeneficiComissioFila(fila);
        }
        // The customer owes what left the origin documents no more (the target adds it when saved).
        if (r.CanviRisc != Money() && EstatCompraVenda == eVenda)
            w.AcumRisc.AddRisc(std::abs(kdvecl::LlegeixEnter(w.Client->text())), r.CanviRisc);
        // Under traceability the new lines' batches are checked as if typed.
        if (fPartidesAplica && CBIncorporarPartides->isChecked() && w.ColumnaSlot(kdcLot) >= 0)
            for (int fila : r.LiniesDesti) {
                int f = fila;
                // Each line is checked under its own try block, so an error in one is reported and
                // the following lines are still checked.
                try {
                    w.MotorLinies().RevisaIntroduccioPartida(f);
                } catch (const Exception& e) {
                    w.AvisaError(e.message());
                }
            }
    } else {
        // Stock proposals and the history: new lines only, no other document changes.
        if (TipusFinestraInsert == tfi_GenAutoComandesVenda) {
            // Asked with OK and Cancel: only OK builds the order.
            if (!FinestraVECL->Confirma(40288, {}, TKDVECL::tBotonsPregunta::AcceptarCancellar, 32401))
                return true;
            // A row with a quantity goes with the description rows of its article.
            for (int i = 0; i < Files.size(); ++i)
                if (TextAMoneda(Files[i][iiQuantitat]) != Money())
                    for (int j = i; j < Files.size() && (j == i || Files[j][iiContinuacio] == u"S"); ++j)
                        Files[j][iiMarca] = L("*");
        }
        // Makes sure there is a last row, since that is where writing begins.
        if (desti.Files() == 0)
            desti.InsereixFila(0);
        // The first chosen row goes into the last row of the grid, and a new row is inserted after
        // each one. With 4 rows and 2 chosen, rows 3 and 4 are written and row 5 remains as the
        // new last one.
        int fila = desti.Files() - 1;
        for (const tKDFilaImport& f : Files) {
            if (f[iiMarca] != u"*")
                continue;
            desti.PosaCella(kdcCodi, fila, f[iiCodi]);
            desti.PosaCella(kdcDescripcio, fila, f[iiDescripcio]);
            desti.PosaCella(kdcNumAlbara, fila, QString());
            desti.PosaCella(kdcDataLinia, fila, QString());
            // Rows without a code add only their description and are not priced.
            if (!f[iiCodi].trimmed().isEmpty()) {
                // The VAT type and the quantity are set, and the discount and price cleared,
                // before PreuLiniaNova works on the line.
                desti.PosaCella(kdcTipusIva, fila, f[iiTipusIva]);
                desti.PosaCella(kdcQuantitat, fila, f[iiQuantitat]);
                desti.PosaCella(kdcDto, fila, QString());
                desti.PosaCella(kdcPreu, fila, QString());
                // Priced as the document window prices a typed line.
                PreuLiniaNova(fila, EstatCompraVenda == eVenda);
                // These cells are written after the pricing, so the values of the chosen row are
                // the ones that remain.
                desti.PosaCella(kdcSeccio, fila, f[iiSeccio]);
                desti.PosaCella(kdcRefProveidor, fila, f[iiRefProveidor]);
                desti.PosaCella(kdcCaixes, fila,
                                TipusFinestraInsert == tfi_GenAutoComandesVenda && OpcioINI("I_CAN_CAJ") ? f[iiCaixesDemanar]
                                                                                                       : QString());
            }
            desti.InsereixFila(++fila);
        }
    }
    FinestraVECL->LiniesImportadesAfegides();
    return true;
}

// Stores the answer about batches, imports the rows and closes the window only if Importa returns
// true.
void TKDVECL5F::BotoINTClick()
{
    // A cell still open is taken as typed (refused: the window stays).
    if (ReixaDoc->MostrantInplaceEdit() && !ReixaDoc->AmagaEditor(true))
        return;
    if (fPartidesAplica && Ctx()) {
        QDomDocument xml;
        // Builds the same structure that FormCreate reads: under "controles", an "edit" with a
        // "nombre" and a "text". It is stored for the current user.
        PreparaDocumentXML(xml);
        QDomElement arrel = xml.createElement(L("IDDLG_KDVECL5"));
        xml.appendChild(arrel);
        QDomElement controls = xml.createElement(L("controles"));
        arrel.appendChild(controls);
        QDomElement e = xml.createElement(L("edit"));
        controls.appendChild(e);
        QDomElement nom = xml.createElement(L("nombre"));
        nom.appendChild(xml.createTextNode(L("Incorporar_Partidas")));
        e.appendChild(nom);
        QDomElement text = xml.createElement(L("text"));
        text.appendChild(xml.createTextNode(CBIncorporarPartides->isChecked() ? L("S") : L("N")));
        e.appendChild(text);
        try {
            GravaConfiguracioXML(4, L("IDDLG_KDVECL5"), Ctx()->LUsuari(), Ctx(), xml);
        } catch (const Exception&) {
            // The answer is a convenience; the import goes on without it.
        }
    }
    if (Importa())
        done(mrOk);
}

void TKDVECL5F::keyPressEvent(QKeyEvent* e)
{
    // Enter confirms the window from anywhere except the OK button itself, where the key is left
    // to the base class.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !BotoINT->hasFocus()) {
        BotoINTClick();
        return;
    }
    TZ72TRAREspecialF::keyPressEvent(e);
}

void TKDVECL5F::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    const bool historic = TipusFinestraInsert == tfi_GenAutoComandesVenda;
    for (const auto c : {tBotoF2, tBotoF4, tBotoSUP})
        m[c].pVisible = false;
    m[tBotoINI].pVisible = historic;
    m[tBotoFIN].pVisible = historic;
    m[tBoto2LinA].pVisible = !historic;
    m[tBoto2LinA].pEnabled = !historic;
    m[tBotoF1].pVisible = true;
    m[tBotoF3].pVisible = true;
    m[tBotoF3].pEnabled = historic;
    // Insert opens the quantity of an unselected row for a partial import.
    const int fila = ReixaDoc ? ReixaDoc->Row() : -1;
    m[tBotoINS].pVisible = TipusFinestraInsert == tfi_InsertaDocuments;
    // Besides the tests made in BotoINSClick, the button stays disabled when the document type is
    // ePressupost.
    m[tBotoINS].pEnabled = TipusFinestraInsert == tfi_InsertaDocuments && TipusDocument != ePressupost && fila >= 0 &&
                           fila < Files.size() && Files[fila][iiMarca].isEmpty() &&
                           TextAMoneda(Files[fila][iiQuantitat]) != Money() && !ReixaDoc->MostrantInplaceEdit();
    m[tBotoINT].pVisible = true;
    m[tBotoINT].pEnabled = true;
    m[tBotoINT].pTag = 5024;
}

// Runs the whole import for the document window. The result is false when the window is cancelled,
// a direct import fails or an exception is caught. When there is nothing to load, the message is
// shown and the result stays true.
bool TKDVECL5F::InsertaDocument(TKDVECL* parFinestraPrincipal, tVECLTipusFinestraInsert parTipusFinestraInsert,
                                tEstatCompraVenda parEstatCompraVenda, int parNumClientProveidor,
                                tTipusDocument parTipusDocument, const QString& parSerie, const QString& parNumDoc,
                                bool parImportarDocAutomaticament)
{
    const QString num = NormalitzaNumDocImport(parNumDoc);
    // A blank series is read as series "A".
    const QString serie = parSerie.trimmed().isEmpty() ? L("A") : parSerie;
    tZ72Opcions o;
    o.fPosaValorOpcio(L("EstatCompraVenda"), int(parEstatCompraVenda));
    o.fPosaValorOpcio(L("NumClientProveidor"), std::abs(parNumClientProveidor));
    o.fPosaValorOpcio(L("TipusDocument"), int(parTipusDocument));
    o.fPosaValorOpcio(L("Serie"), serie);
    o.fPosaValorOpcio(L("NumDoc"), num);
    o.fPosaValorOpcio(L("TipusFinestraInsert"), int(parTipusFinestraInsert));
    o.fPosaValorOpcio(L("ImportarDocAutomaticament"), parImportarDocAutomaticament);
    TKDVECL5F* f = CreaFinestra<TKDVECL5F>(parEstatCompraVenda == eVenda ? 21056 : 21051, o);
    // The window could be destroyed while its own event loop runs, so the guarded pointer is
    // checked before it is shown and before it is released.
    QPointer<TKDVECL5F> guard(f);
    // The link must be made before CarregaLinies, which takes the conditions of the target
    // document from it.
    f->FinestraVECL = parFinestraPrincipal;
    bool resultat = true;
    try {
        const int buit = f->CarregaLinies();
        if (buit) {
            if (parFinestraPrincipal)
                parFinestraPrincipal->Avisa(buit);
        } else if (f->ProcesImportDocAutomatic &&
                   (parTipusFinestraInsert == tfi_StockMinim ||
                    (parTipusFinestraInsert == tfi_InsertaDocuments && !num.isEmpty()))) {
            // Ctrl on the caller's button: the first document (or the whole list) at once.
            if (parTipusFinestraInsert == tfi_StockMinim) {
                // In a direct import of the stock proposal every row is marked, because no user is
                // there to choose.
                for (tKDFilaImport& r : f->Files)
                    r[iiMarca] = L("*");
            } else {
                // The list is known not to be empty at this point, so row 0 exists, and its whole
                // document is selected. An automatic import of documents without a number does not
                // come here; it shows the window as usual.
                f->ReixaDoc->SetRow(0);
                f->Boto2LinAClick(true);
            }
            resultat = f->Importa();
        } else {
            // The timer makes the hook run inside the event loop started by exec, when the window
            // is already open. It is tested again there because it may have been cleared in
            // between.
            if (OnAbansDeMostrar)
                QTimer::singleShot(0, f, [f] {
                    if (OnAbansDeMostrar)
                        OnAbansDeMostrar(f);
                });
            resultat = guard && f->exec() == mrOk;
        }
    } catch (const Exception& e) {
        if (parFinestraPrincipal)
            parFinestraPrincipal->AvisaError(e.message());
        resultat = false;
    }
    // The release is left to the event loop, so events still pending for the window can finish.
    if (guard)
        f->deleteLater();
    return resultat;
}
