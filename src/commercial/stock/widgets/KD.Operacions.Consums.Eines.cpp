/*
 * Adds searches, clipboard copy and paste, and keyboard row creation to a consumption window from
 * a helper object that the window owns. An event filter on the grid catches the keys, while the
 * search methods write their pick back through the window's own entry points, so it is checked
 * like typed input. Pasting runs in stages: find a format, parse with Context, judge with
 * AcceptaLinies, preview if a line was refused, then insert the accepted rows. The lists of read
 * lines and built rows share one index throughout. Changes to the document depend on
 * DocumentObert, and the On... hooks stand in for the dialogs when set.
 */
#include "KD.Operacions.Consums.Eines.h"

#include "KD.Consums.EntradaRapida.h"
#include "KD.Operacions.Consums.Cerca.h"
#include "KD.Operacions.Consums.EntradaRapida.h"
#include "KD.Operacions.Consums.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.SgridPegar.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <cmath>
#include <memory>

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

// Null while the global object does not exist, so each caller tests the result before using it.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// A cell without an item reads as an empty string, the same as a blank one.
QString Cella(QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* i = g->item(r, c);
    return i ? i->text().trimmed() : QString();
}

// The whole trimmed text must be an integer: "12" gives 12, while "" and "12a" give nullopt, which
// callers can tell apart from a typed 0.
std::optional<qint64> Enter(const QString& t)
{
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString TextNumero(Money m, int decimals)
{
    return QString::number(m.toDouble(), 'f', decimals).replace(u'.', DonaSeparadorDecimal());
}

// The description cell opens with its "_" taken out and the caret where the first one was.
class DelegatDescripcio : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class loads the cell's text first; DescripcioAEditarConsum then works on what the
    // editor holds. A negative Cursor means there is no place to put the caret, and the editor
    // keeps its usual behaviour.
    void setEditorData(QWidget* parEditor, const QModelIndex& parIndex) const override
    {
        QStyledItemDelegate::setEditorData(parEditor, parIndex);
        auto* e = qobject_cast<QLineEdit*>(parEditor);
        if (e == nullptr)
            return;
        const tKDDescripcioAEditar d = DescripcioAEditarConsum(e->text());
        if (d.Cursor < 0)
            return;
        e->setText(d.Text);
        // The view selects the whole text once this returns: the caret goes to its place right
        // after, unless a key that opened the editor has already replaced the text.
        QPointer<QLineEdit> editor(e);
        QMetaObject::invokeMethod(
            e,
            [editor, d] {
                if (editor && editor->text() == d.Text) {
                    editor->deselect();
                    editor->setCursorPosition(d.Cursor);
                }
            },
            Qt::QueuedConnection);
    }
};

}  // namespace

// The window is the QObject parent, so it deletes this object, and with it the delegate, which is
// parented here. The filter sits on the grid, whose key presses are the events handled.
tKDEinesConsum::tKDEinesConsum(TKDFAIC* parFinestra) : QObject(parFinestra), fFinestra(parFinestra)
{
    setObjectName(QStringLiteral("EinesConsum"));
    fFinestra->Reixa->installEventFilter(this);
    if (fFinestra->Col(fiDescripcio) >= 0)
        fFinestra->Reixa->setItemDelegateForColumn(fFinestra->Col(fiDescripcio), new DelegatDescripcio(this));
}

// Returning true swallows the key, so the grid does not act on it too; whatever is not handled
// goes on to the base class.
bool tKDEinesConsum::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || o != fFinestra->Reixa)
        return QObject::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    QTableWidget* g = fFinestra->Reixa;
    if (k->matches(QKeySequence::Copy)) {
        // With no rows selected, the whole document is copied.
        CopiaLinies(fFinestra->FilesSeleccionades().isEmpty());
        return true;
    }
    if (k->matches(QKeySequence::Paste)) {
        if (PotEnganxar())
            EnganxaLinies();
        // The key is consumed even when nothing can be pasted, so the grid's own handling does not
        // run instead.
        return true;
    }
    // Down from a filled last row opens a new one, as the bar's new line does.
    if (k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier && g->currentRow() >= 0 &&
        g->currentRow() == g->rowCount() - 1 && DocumentObert()) {
        // Looks for text from the date column up to the price column and stops at the first filled
        // cell. If the date column is not shown, Col gives a negative value, the loop does not run
        // and the row counts as empty, so no line is added.
        bool buida = true;
        for (int c = fFinestra->Col(fiData); c >= 0 && c <= fFinestra->Col(fiPreu) && buida; ++c)
            buida = Cella(g, g->currentRow(), c).isEmpty();
        if (!buida) {
            fFinestra->AfegeixLinia();
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

// Without the hook the search needs the KDCLI table to be known to the main thread; a negative
// table number ends the method with nothing changed.
bool tKDEinesConsum::BuscaCompte()
{
    tZ72DadesDeThread* t = Principal();
    QString valor = fFinestra->Codi->text().trimmed();
    bool triat = false;
    if (OnBuscaCompte) {
        triat = OnBuscaCompte(valor);
    } else {
        const int taula = t ? t->QuinaTaulaEs(L("KDCLI")) : -1;
        if (taula < 0)
            return false;
        // The customers' search offers F2 (a new customer).
        triat = ExecutaBuscaF3Valor(taula, 1, valor, QString()) == BuscaF3Triat;
    }
    if (!triat || valor.trimmed().isEmpty())
        return false;
    fFinestra->Codi->setText(valor.trimmed());
    fFinestra->Codi->setFocus();
    // Emitting returnPressed makes the window react as if the user had pressed Enter on the
    // number, so its normal loading of the account runs.
    emit fFinestra->Codi->returnPressed();
    return true;
}

bool tKDEinesConsum::BuscaDocument()
{
    // A blank account is searched as account 0, while text that is not a number, or a negative
    // one, stops here.
    const auto compte = Enter(fFinestra->Codi->text().trimmed().isEmpty() ? L("0") : fFinestra->Codi->text());
    if (!compte || *compte < 0)
        return false;
    QString document, descripcio;
    const bool triat = OnBuscaDocument ? OnBuscaDocument(*compte, document, descripcio)
                                       // From the window the list stays on the open documents.
                                       : BuscaConsumObert(*compte, false, document, descripcio);
    if (!triat || document.trimmed().isEmpty())
        return false;
    fFinestra->Documento->setText(document.trimmed());
    // The result is that of the window's load, so a document that was picked but could not be
    // loaded also returns false.
    return fFinestra->Carrega();
}

bool tKDEinesConsum::BuscaCella()
{
    return BuscaCella(fFinestra->Reixa->currentRow(), fFinestra->Reixa->currentColumn(), std::nullopt);
}

bool tKDEinesConsum::BuscaArticleDesconegut(int parFila, const QString& parTeclejat)
{
    QTableWidget* g = fFinestra->Reixa;
    const int c = fFinestra->Col(fiCodi);
    // Only while the row still waits for its article (the window may have moved on meanwhile).
    if (c < 0 || parFila < 0 || parFila >= g->rowCount() || !Cella(g, parFila, c).trimmed().isEmpty())
        return false;
    // The cell is made current first, so the search and the focus afterwards belong to the row
    // that was being typed, even if the cursor has moved on.
    g->setCurrentCell(parFila, c);
    return BuscaCella(parFila, c, parTeclejat);
}

bool tKDEinesConsum::BuscaCella(int r, int c, const std::optional<QString>& parInicial)
{
    QTableWidget* g = fFinestra->Reixa;
    QTableWidgetItem* i = g->item(r, c);
    tZ72DadesDeThread* t = Principal();
    // Only a cell the user may type in: the document takes changes and the row's rules allow it.
    if (i == nullptr || !(i->flags() & Qt::ItemIsEditable) || t == nullptr)
        return false;
    // The columns can be arranged by configuration, so the decision goes by the column's kind and
    // not by its position.
    const int k = fFinestra->ConfCol.TipusDeColumna(c);
    int codi = 0;
    QString article;
    switch (k) {
    case fiCodi: codi = t->QuinaTaulaEs(L("KDART")); break;
    case fiNumFabricacio:
        codi = 10042;
        // The row's article code travels with the search, so that it can be limited to that
        // article's entries.
        article = Cella(g, r, fFinestra->Col(fiCodi));
        break;
    case fiPartida:
        codi = 10043;
        article = Cella(g, r, fFinestra->Col(fiCodi));
        break;
    default: return false;
    }
    if (codi < 0)
        return false;
    // What is being typed starts the search; the editor closes without keeping it, so only the
    // pick reaches the cell.
    QString valor = parInicial.value_or(i->text());
    // The focused line edit counts as the cell's editor only when it lies inside the grid's
    // viewport. Its unsaved text starts the search unless the caller gave one.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && g->viewport()->isAncestorOf(e)) {
        if (!parInicial)
            valor = e->text();
        emit g->itemDelegateForIndex(g->model()->index(r, c))->closeEditor(e, QAbstractItemDelegate::NoHint);
    }
    // The articles table offers F2 (a new article) in its search.
    const qint64 resposta = ExecutaBuscaF3Valor(codi, k == fiCodi ? 1 : 0, valor, article);
    // The focus returns to the grid whether or not something was picked, since the cell's editor
    // has been closed.
    g->setFocus();
    if (resposta != BuscaF3Triat || valor.trimmed().isEmpty())
        return false;
    // Goes through the window's cell entry, so the pick can still be rejected; that result is
    // returned.
    return fFinestra->EscriuCella(r, tKDFAICColumna(k), valor.trimmed());
}

// Gathers what the parser needs to adapt lines copied from other windows. Each piece falls back
// when it is lacking: a non-numeric account counts as zero, the year is 0 without a main thread,
// and the flags keep their defaults without a document.
kdvecl::tKDContextConsum tKDEinesConsum::Context() const
{
    kdvecl::tKDContextConsum c;
    const auto compte = Enter(fFinestra->Codi->text().trimmed().isEmpty() ? L("0") : fFinestra->Codi->text());
    c.CompteZero = compte.value_or(0) == 0;
    c.Exercici = Principal() ? Principal()->Exercici().toInt() : 0;
    if (fFinestra->Document) {
        c.Tancat = fFinestra->Document->Tancat;
        c.NumeroNegatiu = fFinestra->Document->Numero < 0;
    }
    if (compte && Principal()) {
        // The seller stays unset when the customer is not found or its column is null.
        dal::Query q(Principal()->ConnexioEmpresa(), L("SELECT C_NUM_VEN FROM KDCLI WHERE (C_NUMERO=:pNumero)"));
        q.SetParam(QStringLiteral("pNumero"), *compte);
        if (q.Open() && !q.Eof() && !q.Value(0).isNull())
            c.Venedor = q.Value(0).toString().trimmed();
    }
    return c;
}

// Rows are taken in grid order, not in the order they were selected, and empty ones are skipped.
// If nothing is left, the clipboard keeps its previous content.
void tKDEinesConsum::CopiaLinies(bool parTotes)
{
    QTableWidget* g = fFinestra->Reixa;
    QSet<int> triades;
    for (const QTableWidgetItem* i : g->selectedItems())
        triades.insert(i->row());
    const tKDFAICFiles files = fFinestra->Files();
    QList<kdvecl::tKDLiniaPortaretalls> linies;
    for (int r = 0; r < files.size(); ++r) {
        if (!parTotes && !triades.contains(r))
            continue;
        if (FilaBuida(files[r]))
            continue;
        kdvecl::tKDLiniaPortaretalls l = LiniaPortaretallsDeFila(files[r], fFinestra->ConfCol);
        // The stored cost in full: the cell shows it with the company's price decimals.
        const tKDLiniaConsum* desada =
            fFinestra->Document && r < fFinestra->Document->Linies.size() ? &fFinestra->Document->Linies[r] : nullptr;
        // The full cost replaces the shown one while code and price still agree with the stored
        // line. With two price decimals, a stored 1.2345 appears as 1.23 and is copied as 1.2345;
        // if the user typed 1.50 over it, the comparison fails and 1.50 is copied.
        if (desada && desada->Codi.trimmed() == files[r][fiCodi].trimmed() &&
            TextAMoneda(files[r][fiPreu]) == ArrodoneixMoneda(fFinestra->OpcionsLinies.DecimalsPreu, desada->Cost))
            l.PosaValor(L("ColPreuUnitari"), TextNumero(desada->Cost, 4));
        linies.append(l);
    }
    if (linies.isEmpty())
        return;
    auto* dades = new QMimeData;
    dades->setData(tZ72Clipboard::TipusMime(kdvecl::NomFormat(kdvecl::tKDFormatLinies::KDFAIC)),
                   kdvecl::EscriuLiniesKDFAIC(linies));
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(dades);
}

// Both pasting and opening a row with Down rest on this test. The document pointer is checked
// first because the last condition reads through it.
bool tKDEinesConsum::DocumentObert() const
{
    return fFinestra->Document && fFinestra->TeBloqueig() && fFinestra->TeDretModificar() &&
           !fFinestra->Document->Tancat;
}

bool tKDEinesConsum::PotEnganxar() const { return DocumentObert() && PortaPapersAmbLinies(); }

bool tKDEinesConsum::PortaPapersAmbLinies() const
{
    const QMimeData* dades = QGuiApplication::clipboard()->mimeData();
    if (!dades)
        return false;
    // Asks about the formats alone and does not read the data, so EnganxaLinies may still find
    // that the content cannot be parsed.
    for (kdvecl::tKDFormatLinies f : kdvecl::FormatsEnganxarConsum())
        if (dades->hasFormat(tZ72Clipboard::TipusMime(kdvecl::NomFormat(f))))
            return true;
    return false;
}

// Returns one entry for each line, in the same order and with refused lines included;
// EnganxaLinies relies on this to match its rows by index.
QList<tKDFilaEnganxadaConsum> tKDEinesConsum::AcceptaLinies(const QList<kdvecl::tKDLiniaPortaretalls>& parLinies) const
{
    const int exercici = Principal() ? Principal()->Exercici().toInt() : 0;
    QList<tKDFilaEnganxadaConsum> r;
    for (const kdvecl::tKDLiniaPortaretalls& l : parLinies) {
        tKDFilaEnganxadaConsum f;
        f.Linia = l;
        const QString codi = l.Valor(L("ColCodi")).trimmed().toUpper();
        f.Linia.PosaValor(L("ColCodi"), codi);
        // A blank or "0" code needs no article, so it starts out as existing and skips the query.
        bool article = false, existeix = codi.isEmpty() || codi == u"0";
        QString descripcioArticle;
        // Codes over 13 characters are not looked up and so are refused, as are all real codes
        // when there is no main thread.
        if (!existeix && codi.size() <= 13 && Principal()) {
            dal::Query q(Principal()->ConnexioEmpresa(), L("SELECT A_DESCRIP FROM KDART WHERE (A_CODIGO=:pCodi)"));
            q.SetParam(QStringLiteral("pCodi"), codi);
            existeix = article = q.Open() && !q.Eof();
            if (article)
                descripcioArticle = q.Value(0).toString().trimmed();
        }
        const QString data = l.Valor(L("ColData")).trimmed();
        const std::optional<int> any = kdvecl::AnyLiniaPortaretalls(data);
        // Both conditions must hold. An existing article dated in another year is refused, and so
        // is a date whose year cannot be read; an empty date passes.
        f.Accepta = existeix && (data.isEmpty() || (any && *any == exercici));
        // "N" needs a found article whose own description is filled and has no "_". Free lines,
        // unknown articles and descriptions with a "_" get "S".
        f.Linia.PosaValor(L("ColDescripcioAmb_"),
                          article && !descripcioArticle.isEmpty() && !descripcioArticle.contains(u'_') ? L("N") : L("S"));
        r.append(f);
    }
    return r;
}

// Returns 0 for every way out before the insertion: nothing readable, a parse error, an empty list
// or a cancelled preview. The grid has gained no rows in those cases.
int tKDEinesConsum::EnganxaLinies()
{
    const QMimeData* dades = QGuiApplication::clipboard()->mimeData();
    if (!dades || !DocumentObert())
        return 0;
    std::optional<kdvecl::tKDFormatLinies> format;
    for (kdvecl::tKDFormatLinies f : kdvecl::FormatsEnganxarConsum())
        if (dades->hasFormat(tZ72Clipboard::TipusMime(kdvecl::NomFormat(f)))) {
            // The first format present wins, so the order of FormatsEnganxarConsum decides when
            // the clipboard offers several.
            format = f;
            break;
        }
    if (!format)
        return 0;
    QString error;
    const auto linies = kdvecl::LlegeixLiniesConsum(
        *format, dades->data(tZ72Clipboard::TipusMime(kdvecl::NomFormat(*format))), Context(), &error);
    // No value means the content could not be read and the user is told why; an empty list is a
    // valid reading and ends in silence.
    if (!linies) {
        const QString texte = QStringLiteral("No se pueden pegar las líneas: ") + error;
        if (OnAvisa)
            OnAvisa(texte);
        else
            MostraMissatge(texte, mtWarning, mbOK, 0, fFinestra->windowTitle(), bdAceptar);
        return 0;
    }
    if (linies->isEmpty())
        return 0;
    const QList<tKDFilaEnganxadaConsum> lliges = AcceptaLinies(*linies);
    // Every line as the row it becomes, in the cells of their kinds.
    QList<tKDFAICFila> files;
    bool totes = true;
    for (const tKDFilaEnganxadaConsum& f : lliges) {
        files << FilaDeLiniaPortaretalls(f.Linia, fFinestra->ConfCol, fFinestra->OpcionsLinies);
        // A single refused line is enough to bring up the preview; when all are accepted they go
        // in without asking.
        totes = totes && f.Accepta;
    }
    QTableWidget* g = fFinestra->Reixa;
    // The cell being typed is dropped.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && g->viewport()->isAncestorOf(e))
        if (QAbstractItemDelegate* d = g->itemDelegateForIndex(g->currentIndex()))
            emit d->closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    if (!totes) {
        // The preview: the window's columns and the mark; refused lines in grey.
        auto* d = CreaFinestra<TZ72SgridPegarF>(OperacioConsums, tZ72Opcions());
        // Owns the dialog, so it is destroyed on leaving this block, whether the user accepted or
        // cancelled.
        std::unique_ptr<TZ72SgridPegarF> propietat(d);
        d->setWindowTitle(fFinestra->windowTitle());
        tZ72StringGrid* p = d->ReixaPegar;
        // The mark takes the index just after the visible columns: with 8 of them, at 0 to 7, it
        // is column 8, hence the column count of marca + 1.
        const int marca = fFinestra->ConfCol.ColumnesVisibles;
        p->SetColCount(marca + 1);
        p->SetRowCount(int(files.size()));
        for (int c = 0; c < marca; ++c)
            p->SetColTitles(c, g->horizontalHeaderItem(c) ? g->horizontalHeaderItem(c)->text() : QString());
        p->SetColTitles(marca, QStringLiteral("OK"));
        for (int r = 0; r < files.size(); ++r) {
            for (int c = 0; c < marca; ++c) {
                const int k = fFinestra->ConfCol.TipusDeColumna(c);
                // A column with no kind is left blank, because a negative kind cannot index the
                // row.
                p->SetCells(c, r, k >= 0 ? files[r][k] : QString());
            }
            p->SetCells(marca, r, lliges[r].Accepta ? L("S") : L("N"));
        }
        p->OnObtePropietatsCelda = [p, marca, this](tZ72GridAbstracte*, int c, int f, tZ72GridPropietatsCelda& pr) {
            pr.Editable = false;
            pr.Visible = true;
            const int k = c < marca ? fFinestra->ConfCol.TipusDeColumna(c) : -1;
            pr.Longitud = c == marca ? 2 : (k == fiDescripcio ? 30 : 10);
            pr.ColorFons = p->Cells(marca, f) == u"N" ? TColor(0xF0F0F0) : TColor(0xE1FFFF);
            pr.ColorFonsCeldesInactives = pr.ColorFons;
        };
        d->resize(std::max(d->width(), fFinestra->width()), d->height());
        const bool accepta = OnMostraDialegEnganxar ? OnMostraDialegEnganxar(d) : d->exec() == mrOk;
        if (!accepta)
            return 0;
    }
    // Before the current row, each after the one pasted before it.
    int fila = g->currentRow();
    // With no current row the lines are added at the end.
    if (fila < 0 || fila > g->rowCount())
        fila = g->rowCount();
    int enganxades = 0;
    for (int i = 0; i < files.size(); ++i) {
        if (!lliges[i].Accepta)
            continue;
        {
            // The grid's signals are blocked for the insertion alone, so its listeners do not
            // react to a row that is still blank; they are active again when PosaFila fills it.
            const QSignalBlocker b(g);
            g->insertRow(fila);
        }
        fFinestra->PosaFila(fila, files[i]);
        // Moves on for inserted lines only. With the cursor on row 2 and three lines of which the
        // second is refused, rows 2 and 3 are filled, and the old row 2 becomes row 4, where the
        // cursor ends.
        ++fila;
        ++enganxades;
    }
    // The cursor on the date of the row after them.
    if (fila < g->rowCount())
        g->setCurrentCell(fila, fFinestra->Col(fiData));
    // Totals and stock are refreshed once, after the last row, and not for each line.
    fFinestra->CalculaSumes();
    fFinestra->ActualitzaStock();
    return enganxades;
}

void tKDEinesConsum::EntradaRapida()
{
    // The document on screen is held under its lock, so the quick entry never writes into it and
    // the lines typed here stay as they are.
    if (OnEntradaRapida)
        OnEntradaRapida();
    else
        MostraEntradaRapidaConsums(fFinestra->windowTitle());
}

void InstallaEinesConsum(TKDFAIC* parFinestra)
{
    // The constructor makes the window its parent, which is how this lookup finds the object on a
    // second call and why no pointer needs to be kept.
    if (parFinestra->findChild<tKDEinesConsum*>() == nullptr)
        new tKDEinesConsum(parFinestra);
}
