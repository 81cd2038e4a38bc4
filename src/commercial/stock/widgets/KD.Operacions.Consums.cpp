/*
 * Runs the window in which a consumption document is created, shown, changed, closed, printed and
 * deleted. A stored document is read into Document and the grid; from then on the grid's text is
 * the working copy, read back through Files(), checked cell by cell and turned into lines again by
 * Grava. Holding the lock in fBloqueig is what permits changes, and Buida drops pending stock,
 * lock and document together, in that order. Bar keys and clicks both end in PremBoto, which asks
 * AccioConsum what the button means in the current state and then refreshes the bar.
 */
#include "KD.Operacions.Consums.h"

#include "KD.Consums.EntradaRapida.h"
#include "KD.Informes.Consums.KDCOFX.h"
#include "KD.Operacions.ReixaStock.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "KD.Operacions.Vendes.Impressio.h"
#include "Z72.CampsExtra.Linia.h"
#include "KD.Operacions.Consums.Eines.h"

#include "KD.Defs.HintAPreview.ObreDocument.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Finestres.Main.Correspondencia.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <QSet>
#include <algorithm>
#include <utility>

// The window MostraConsums opens and KDMostraConsum then drives. The destructor sets it back to
// null only when it points at the window being destroyed.
TKDFAIC* KDFAIC = nullptr;

namespace {

tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
// Dereferences Principal() without a test, so a session must exist before it is called. The Enter
// handler of the account and MostraNomCompte check EmpresaConnectada first for that reason.
dal::Connection& Connexio() { return Principal()->ConnexioEmpresa(); }

QString Cella(QTableWidget* g, int r, int c)
{
    // A cell with no item reads the same as a blank one. The text comes back trimmed, unlike in
    // Files(), which keeps the spaces.
    const QTableWidgetItem* i = g->item(r, c);
    return i ? i->text().trimmed() : QString();
}

// The cell of a kind: numbers right-aligned; editable as the rows' rules say.
void PosaCella(QTableWidget* g, int r, int c, int parTipus, const QString& t, bool editable)
{
    // A negative column means that this kind has no place in the company's grid. PosaFila goes
    // through all the kinds, so such a kind must be passed over here.
    if (c < 0)
        return;
    QTableWidgetItem* i = g->item(r, c);
    if (i == nullptr) {
        i = new QTableWidgetItem;
        g->setItem(r, c, i);
    }
    i->setText(t);
    // The value last accepted, which a refused edit goes back to.
    i->setData(Qt::UserRole, t);
    i->setFlags(editable ? (i->flags() | Qt::ItemIsEditable) : (i->flags() & ~Qt::ItemIsEditable));
    const bool numero = parTipus == fiFase || parTipus == fiQuantitat || parTipus == fiPreu || parTipus == fiImport ||
                        parTipus == fiMagatzem || parTipus == fiCaixes || parTipus == fiValor || parTipus == fiUnitats;
    i->setTextAlignment(numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    i->setBackground(editable ? QBrush() : QBrush(QColor(240, 240, 240)));
}

// An integer typed by the user: digits with an optional leading minus; none otherwise.
std::optional<qint64> Enter(const QString& parText)
{
    // Empty text does not convert and gives none, which is why callers put "0" in place of an
    // empty account first. " 42 " gives 42 and "-7" gives -7, while "12a" gives none, as does a
    // number whose absolute value reaches LimitNumeroConsum.
    bool ok = false;
    const qint64 n = parText.trimmed().toLongLong(&ok);
    return ok && qAbs(n) < LimitNumeroConsum ? std::optional<qint64>(n) : std::nullopt;
}

// A number as the user reads and types it (the local decimal separator, no thousands).
QString NumText(Money m, int decimals) { return TextNumeroConsum(m, decimals); }

// A button's caption from the language texts: "caption|hint", the hint when the caption is empty.
QString TextBoto(int parId, const QString& parDefecte)
{
    const QString t = parId > 0 ? TextIdiomaOReserva(parId, parDefecte) : parDefecte;
    // "Save|Saves the document" gives "Save"; "|Saves the document" has nothing before the bar and
    // gives "Saves the document"; a text with no bar is returned whole.
    const qsizetype barra = t.indexOf(u'|');
    if (barra < 0)
        return t;
    const QString caption = t.left(barra).trimmed();
    return caption.isEmpty() ? t.mid(barra + 1).trimmed() : caption;
}

// 128 * 65536 + 128: blue and red at 128 and green at 0, the same colour as rgb(128,0,128) in the
// style sheets.
constexpr int kColorConsum = 8388736;  // BGR: purple
// Counts the saves, not the renumberings: Grava tries at most five times, so a new document gets
// at most four replacement numbers before the user is told.
constexpr int kIntentsNumeracioConsum = 5;

}  // namespace

TKDFAIC::TKDFAIC(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDFAIC"));
    setWindowTitle(QStringLiteral("Gestión de Consumos"));
    setMinimumSize(1000, 470);
    // Room for the frame's title in the MDI area, which takes it from this size.
    resize(1004, 560);
    // Purple frames, as every consumption.
    setStyleSheet(QStringLiteral("QFrame#Capcalera, QFrame#Peu { border: 2px solid rgb(128,0,128); }"));
    auto* principal = new QVBoxLayout(this);
    auto* capcalera = new QFrame(this);
    capcalera->setObjectName(QStringLiteral("Capcalera"));
    auto* gc = new QGridLayout(capcalera);
    const auto etiqueta = [&](const QString& t, int f, int c) { gc->addWidget(new QLabel(t, capcalera), f, c); };
    const auto valor = [&](const char* nom, int f, int c) {
        auto* l = new QLabel(capcalera);
        l->setObjectName(QLatin1String(nom));
        gc->addWidget(l, f, c);
        return l;
    };
    etiqueta(QStringLiteral("Número de Cuenta"), 0, 0);
    Codi = new QLineEdit(capcalera);
    Codi->setObjectName(QStringLiteral("Codi"));
    Codi->setMaxLength(6);
    gc->addWidget(Codi, 0, 1);
    Descripcio = valor("Descripcio", 0, 2);
    etiqueta(QStringLiteral("Número de Documento"), 1, 0);
    Documento = new QLineEdit(capcalera);
    Documento->setObjectName(QStringLiteral("Documento"));
    Documento->setMaxLength(7);
    gc->addWidget(Documento, 1, 1);
    DDocumento = valor("DDocumento", 1, 2);
    LNUMDOC = valor("LNUMDOC", 2, 1);
    NomUsuari = valor("NomUsuari", 2, 2);
    LAlmacen = new QLabel(QStringLiteral("Número de Almacén"), capcalera);
    gc->addWidget(LAlmacen, 3, 0);
    Almacen = new QLineEdit(capcalera);
    Almacen->setObjectName(QStringLiteral("Almacen"));
    Almacen->setMaxLength(4);
    gc->addWidget(Almacen, 3, 1);
    MarcaTancat = valor("MarcaTancat", 0, 3);
    MarcaTancat->setStyleSheet(QStringLiteral("color: rgb(128,0,128); font-weight: bold"));
    principal->addWidget(capcalera);

    // The columns follow the company's line variables.
    {
        tZ72DadesDeThread* t = Principal();
        TKDOpcionsEspecials12 v12 = topc12_Cap;
        TKDOpcionsEspecials1 v1 = topc1_Cap;
        TKDOpcionsEspecials2 v2 = topc2_Cap;
        DonaOpcionsVariablesConsum(t, v12, v1, v2);
        ConfiguraColumnesConsum(v12, v1, v2, ValorOpcio(t, QStringLiteral("I_VEN_TIT")), ConfCol);
        OpcionsLinies = tKDOpcionsLiniesConsum::DeLEmpresa(t);
        // Built from ConfCol and OpcionsLinies, so both must be filled by now. Without a session
        // fLinies stays null: PosaFila then makes every cell read-only and ValidaCellaEditada
        // returns at once.
        if (t != nullptr)
            fLinies = std::make_unique<tKDFAICLinies>(*t, ConfCol, OpcionsLinies, 0);
    }
    // The header's warehouse only with several warehouses.
    LAlmacen->setVisible(OpcionsLinies.MultiMagatzem);
    Almacen->setVisible(OpcionsLinies.MultiMagatzem);
    // The column positions come from ConfCol, so this has to follow its configuration. Boxes and
    // warehouse are passed as -1 when the company's options leave them out.
    Stocks.ConfiguraColumnes(nullptr, Col(fiCodi), OpcionsLinies.Caixes ? Col(fiCaixes) : -1, Col(fiQuantitat),
                             OpcionsLinies.MultiMagatzem ? Col(fiMagatzem) : -1, -1, Col(fiPartida), Col(fiData),
                             Col(fiStStock));
    Reixa = new QTableWidget(0, ConfCol.ColumnesTotals, this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    for (int c = 0; c < ConfCol.ColumnesTotals; ++c) {
        const auto k = tKDFAICColumna(ConfCol.TipusDeColumna(c));
        Reixa->setHorizontalHeaderItem(c, new QTableWidgetItem(TitolColumnaConsum(k, ConfCol)));
        // Columns from ColumnesVisibles on are hidden but still hold text, which Files() reads
        // back and Grava hands on with the line. The visible ones are at least 24 pixels wide: a
        // configured width of 10 becomes 24.
        if (c >= ConfCol.ColumnesVisibles)
            Reixa->setColumnHidden(c, true);
        else
            Reixa->setColumnWidth(c, qMax(ConfCol.Amplada[k], 24));
    }
    Reixa->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(128,0,128); }"));
    principal->addWidget(Reixa, 1);

    auto* peu = new QFrame(this);
    peu->setObjectName(QStringLiteral("Peu"));
    auto* hp = new QHBoxLayout(peu);
    auto* sumes = new QLabel(QStringLiteral("SUMAS"), peu);
    sumes->setObjectName(QStringLiteral("LSumes"));
    hp->addWidget(sumes);
    hp->addStretch();
    TSumaI = new QLabel(peu);
    TSumaI->setObjectName(QStringLiteral("TSumaI"));
    hp->addWidget(TSumaI);
    principal->addWidget(peu);

    // The bar in two rows: the two-line buttons and the moves, then the keys.
    auto* botons = new QVBoxLayout;
    auto* fila1 = new QHBoxLayout;
    auto* fila2 = new QHBoxLayout;
    botons->addLayout(fila1);
    botons->addLayout(fila2);
    const auto boto = [&](QHBoxLayout* fila, const char* nom) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(nom));
        // In a Qt dialog an auto-default button takes Enter for itself. Here FormKeyDown decides
        // what Enter means, by where the focus is.
        b->setAutoDefault(false);
        // The bar never takes the focus from the field or cell the user stands on.
        b->setFocusPolicy(Qt::NoFocus);
        fila->addWidget(b);
        return b;
    };
    Boto2LinA = boto(fila1, "Boto2LinA");
    Boto2LinB = boto(fila1, "Boto2LinB");
    Boto2LinC = boto(fila1, "Boto2LinC");
    Boto2LinD = boto(fila1, "Boto2LinD");
    fila1->addStretch();
    BotoANTERIOR = boto(fila1, "BotoANTERIOR");
    BotoSEGUENT = boto(fila1, "BotoSEGUENT");
    BotoF2 = boto(fila2, "BotoF2");
    BotoF3 = boto(fila2, "BotoF3");
    BotoF4 = boto(fila2, "BotoF4");
    BotoINS = boto(fila2, "BotoINS");
    BotoSUP = boto(fila2, "BotoSUP");
    fila2->addStretch();
    BotoINI = boto(fila2, "BotoINI");
    BotoFIN = boto(fila2, "BotoFIN");
    BotoINT = boto(fila2, "BotoINT");
    principal->addLayout(botons);
    // Relies on Boto2LinA and BotoINT being the first and last values of the enumeration and on
    // Boto() knowing each value between them; a new button has to be added to both. The lambda
    // copies quin, since the loop's variable is gone by the time of a click.
    for (int b = int(tKDFAICBotoBarra::Boto2LinA); b <= int(tKDFAICBotoBarra::BotoINT); ++b) {
        const auto quin = tKDFAICBotoBarra(b);
        connect(Boto(quin), &QPushButton::clicked, this, [this, quin] { PremBoto(quin); });
    }
    // A document shown with nothing typed leaves the focus on the window itself.
    setFocusPolicy(Qt::StrongFocus);
    // The bar follows the focus, the cursor, the selection and the clipboard.
    fConnexionsExternes << connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ara) {
        EntraControl(ara);
        RefrescaBotons();
    });
    fConnexionsExternes << connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                                   [this] { RefrescaBotons(); });
    connect(Reixa, &QTableWidget::itemSelectionChanged, this, [this] { RefrescaBotons(); });

    connect(Documento, &QLineEdit::returnPressed, this, [this] {
        if (Documento->text().trimmed().isEmpty())
            Nou();
        else
            Carrega();
    });
    connect(Almacen, &QLineEdit::editingFinished, this, [this] {
        // An emptied field means warehouse 0. The header's warehouse is handed to the pending
        // stock for the whole document, so the movements are worked out again when it changes.
        if (Almacen->text().trimmed().isEmpty())
            Almacen->setText(QStringLiteral("0"));
        ActualitzaStock();
    });
    // Enter on the account: its name, then the number; an unknown account is emptied and its
    // search opens.
    connect(Codi, &QLineEdit::returnPressed, this, [this] {
        // An empty account stands for account 0, the internal consumption.
        if (Codi->text().trimmed().isEmpty())
            Codi->setText(QStringLiteral("0"));
        // Text that is no number, a negative account, no connected company and an account that
        // cannot be read all end the same way, as an unknown account.
        const auto compte = Enter(Codi->text());
        const auto c = compte && *compte >= 0 && EmpresaConnectada(Principal())
                           ? LlegeixCompteRapida(Connexio(), *compte)
                           : std::nullopt;
        if (!c) {
            Codi->clear();
            Descripcio->clear();
            Codi->setFocus();
            fPosicio = tKDFAICPosicio::Compte;
            // Queued so that the search opens after this key press has been dealt with. The focus
            // and fPosicio are set first, because what F3 searches for is decided from the
            // position.
            QMetaObject::invokeMethod(this, [this] { PremBoto(tKDFAICBotoBarra::BotoF3); }, Qt::QueuedConnection);
            return;
        }
        Descripcio->setText(*compte == 0 ? QStringLiteral("Consumo interno") : c->Nom);
        Documento->setFocus();
        fPosicio = tKDFAICPosicio::Document;
        RefrescaBotons();
    });
    connect(Reixa, &QTableWidget::cellChanged, this, [this](int r, int c) { ValidaCellaEditada(r, c); });
    // Leaving a new article's cost or amount forwards unfolds it over its lots and description lines.
    connect(Reixa, &QTableWidget::currentCellChanged, this, [this](int r, int c, int r0, int c0) {
        // Only the row whose code changed last, marked in fDesplUltFila, is unfolded, and only
        // when moving on. From the price of row 2, going to its amount or to row 3 unfolds it;
        // going to row 1 or to a column on the left does not.
        if (r0 >= 0 && r0 == fDesplUltFila && (c0 == Col(fiPreu) || c0 == Col(fiImport)) &&
            (r > r0 || (r == r0 && c > c0)))
            DesplegaFila(r0);
        // The bar follows the column.
        if (const QWidget* f = QApplication::focusWidget(); f && (f == Reixa || Reixa->isAncestorOf(f)))
            EntraControl(Reixa);
        RefrescaBotons();
    });
    // F3 on the number, the lines on the clipboard and the quick entry.
    InstallaEinesConsum(this);
    // Comes last because it clears the labels, the grid and the bar, which must all exist by now.
    // The window so starts in the state it returns to whenever a document is left.
    Buida();
}

TKDFAIC::~TKDFAIC()
{
    // The application and the clipboard outlive the window. Qt would cut these connections only in
    // the base class destructor, after this class's members are gone, and a focus change in
    // between would run RefrescaBotons on a half-destroyed window.
    for (const QMetaObject::Connection& c : std::as_const(fConnexionsExternes))
        disconnect(c);
    // Called while fBloqueig is still held, as in Buida. False keeps a failure from opening a
    // message box in the middle of the destruction.
    AlliberaStock(false);
    if (KDFAIC == this)
        KDFAIC = nullptr;
}

// A lock object with an empty identifier does not count as held. The other methods take this as
// leave to change the document, so without it the window only shows.
bool TKDFAIC::TeBloqueig() const { return fBloqueig && !fBloqueig->LockedID().isEmpty(); }

tKDOpcionsConsum TKDFAIC::OpcionsConsum() const
{
    tKDOpcionsConsum o;
    o.Usuari = ExisteixGLOB() ? GLOB().LUsuari() : QString();
    // The financial year is turned into its first day: "2024" gives 1 January 2024. Text that is
    // no number becomes year 0, which QDate holds as an invalid date.
    if (tZ72DadesDeThread* t = Principal())
        o.IniciExercici = QDate(t->Exercici().toInt(), 1, 1);
    o.DescripcioLlarga = ConfCol.DescripcioLlarga;
    o.MultiMagatzem = OpcionsLinies.MultiMagatzem;
    return o;
}

void TKDFAIC::Avisa(const QString& parTexte)
{
    MostraMissatge(parTexte, mtWarning, mbOK, 0, windowTitle(), bdAceptar);
}

bool TKDFAIC::Confirma(const QString& parTexte)
{
    // "No" is the default button, and any answer other than "Yes" counts as a refusal.
    return MostraMissatge(parTexte, mtConfirmation, mbYes | mbNo, 0, windowTitle(), bdNo) == mrYes;
}

void TKDFAIC::Buida()
{
    // Leaving the document: its pending movements go while its lock is still held.
    AlliberaStock();
    fBloqueig.reset();
    Document.reset();
    CampsExtres.clear();
    fNou = false;
    fModificant = false;
    fHiHaAnterior = fHiHaSeguent = false;
    fPosicio = tKDFAICPosicio::Compte;
    fDesplUltFila = -1;
    fDesplUltCodi.clear();
    // Removing the rows would otherwise raise the grid's selection and current-cell signals, and
    // their handlers would refresh the bar halfway through the clearing. Codi, Documento and
    // Descripcio are left alone on purpose: Nou and Esborra go on using the account, and
    // BuidaFinestra clears all three itself.
    const QSignalBlocker b(Reixa);
    Reixa->setRowCount(0);
    for (QLabel* l : {DDocumento, LNUMDOC, NomUsuari, MarcaTancat, TSumaI})
        l->clear();
    Almacen->clear();
    RefrescaBotons();
}

bool TKDFAIC::PrenBloqueig(qint64 parNumDoc)
{
    // The lock held until now stays when the new one cannot be taken.
    auto nou = std::make_unique<tZ72BDLock>();
    if (!nou->Get_Lock(IdBloqueigConsum(parNumDoc), tZ72BD_Empresa, OpcionsConsum().Usuari.left(10)))
        return false;
    // The assignment destroys the previous lock object, so the old number is let go only once the
    // new one is held. Grava depends on this when it moves an unsaved document to another number.
    fBloqueig = std::move(nou);
    return true;
}

QPushButton* TKDFAIC::Boto(tKDFAICBotoBarra parBoto) const
{
    switch (parBoto) {
    case tKDFAICBotoBarra::Boto2LinA: return Boto2LinA;
    case tKDFAICBotoBarra::Boto2LinB: return Boto2LinB;
    case tKDFAICBotoBarra::Boto2LinC: return Boto2LinC;
    case tKDFAICBotoBarra::Boto2LinD: return Boto2LinD;
    case tKDFAICBotoBarra::BotoF2: return BotoF2;
    case tKDFAICBotoBarra::BotoF3: return BotoF3;
    case tKDFAICBotoBarra::BotoF4: return BotoF4;
    case tKDFAICBotoBarra::BotoANTERIOR: return BotoANTERIOR;
    case tKDFAICBotoBarra::BotoSEGUENT: return BotoSEGUENT;
    case tKDFAICBotoBarra::BotoINS: return BotoINS;
    case tKDFAICBotoBarra::BotoSUP: return BotoSUP;
    case tKDFAICBotoBarra::BotoINI: return BotoINI;
    case tKDFAICBotoBarra::BotoFIN: return BotoFIN;
    case tKDFAICBotoBarra::BotoINT: return BotoINT;
    }
    return nullptr;
}

void TKDFAIC::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Enter in a line's cell is taken as leaving it forwards: the cell is checked even when
    // nothing was typed (an empty date takes the working date) and the next cell of the row is
    // entered, so what is typed next goes there.
    if (Shift == Qt::NoModifier && (Key == Qt::Key_Return || Key == Qt::Key_Enter)) {
        // Only an editor inside the grid counts here. Enter in Codi, Documento or Almacen is left
        // to those fields' own handlers. Setting Key to 0 marks the key as dealt with.
        QWidget* enfocat = QApplication::focusWidget();
        auto* editor = qobject_cast<QLineEdit*>(enfocat);
        if (editor && !Reixa->isAncestorOf(editor))
            editor = nullptr;
        const bool reixa = enfocat == Reixa && Reixa->editTriggers() != QAbstractItemView::NoEditTriggers;
        if ((editor || reixa) && AvancaCella(editor)) {
            Key = 0;
            return;
        }
    }
    if (Shift == Qt::NoModifier) {
        const QWidget* enfocat = QApplication::focusWidget();
        // The window itself holds the focus on the bar (and none at all may be focused).
        const bool finestra = enfocat == nullptr || enfocat == this;
        const bool editor = qobject_cast<const QLineEdit*>(enfocat) != nullptr;
        std::optional<tKDFAICBotoBarra> boto;
        bool sempre = true;  // the key is the bar's even while its button is disabled
        switch (Key) {
        case Qt::Key_F2: boto = tKDFAICBotoBarra::BotoF2; break;
        case Qt::Key_F3: boto = tKDFAICBotoBarra::BotoF3; break;
        case Qt::Key_F4: boto = tKDFAICBotoBarra::BotoF4; break;
        case Qt::Key_Insert: boto = tKDFAICBotoBarra::BotoINS; break;
        default: sempre = false; break;
        }
        // Delete outside an editor's text; Enter, Home, End and the arrows on the bar only.
        if (!boto && Key == Qt::Key_Delete && !editor)
            boto = tKDFAICBotoBarra::BotoSUP;
        if (!boto && finestra) {
            switch (Key) {
            case Qt::Key_Return: case Qt::Key_Enter: boto = tKDFAICBotoBarra::BotoINT; break;
            case Qt::Key_Home: boto = tKDFAICBotoBarra::BotoINI; break;
            case Qt::Key_End: boto = tKDFAICBotoBarra::BotoFIN; break;
            case Qt::Key_Left: boto = tKDFAICBotoBarra::BotoANTERIOR; break;
            case Qt::Key_Right: boto = tKDFAICBotoBarra::BotoSEGUENT; break;
            default: break;
            }
        }
        if (boto) {
            // The button's enabled state is about to be read, so it is first brought up to date
            // with the present focus and document.
            RefrescaBotons();
            const bool actiu = Boto(*boto)->isEnabled();
            // F3 with its button disabled is swallowed and does nothing. The right arrow with
            // BotoSEGUENT disabled is not: it goes on to the base class with its key intact.
            if (actiu || sempre) {
                Key = 0;
                if (actiu)
                    PremBoto(*boto);
                return;
            }
        }
    }
    TZ72FinestraF::FormKeyDown(Key, Shift);
}

bool TKDFAIC::eventFilter(QObject* parObjecte, QEvent* parEvent)
{
    // The bar's function keys are the window's, not a menu's shortcuts.
    if (parEvent->type() == QEvent::ShortcutOverride && parObjecte == QApplication::focusWidget() &&
        FinestraDe(parObjecte) == this) {
        const auto* k = static_cast<QKeyEvent*>(parEvent);
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press to the
        // focused control, so it reaches FormKeyDown instead of a menu. Combinations such as
        // Shift+F3 are not taken.
        if (k->modifiers() == Qt::NoModifier &&
            (k->key() == Qt::Key_F2 || k->key() == Qt::Key_F3 || k->key() == Qt::Key_F4 || k->key() == Qt::Key_Insert)) {
            parEvent->accept();
            return true;
        }
    }
    return TZ72FinestraF::eventFilter(parObjecte, parEvent);
}

tKDFAICEstat TKDFAIC::Estat() const
{
    if (!Document)
        return tKDFAICEstat::Buit;
    // Tested before fModificant, because adding a line from the bar sets that flag for a new
    // document too, and such a document must still count as new until it is saved.
    if (fNou)
        return tKDFAICEstat::Alta;
    return fModificant ? tKDFAICEstat::Modificant : tKDFAICEstat::Mostra;
}

tKDFAICPosicio TKDFAIC::Posicio() const
{
    // The control holding the focus tells where the window stands; on the bar or elsewhere the
    // place last reported stays.
    const QWidget* f = QApplication::focusWidget();
    if (f != nullptr && isAncestorOf(f)) {
        if (f == Codi)
            return tKDFAICPosicio::Compte;
        if (f == Documento)
            return tKDFAICPosicio::Document;
        if (f == Almacen)
            return tKDFAICPosicio::Magatzem;
        // While a cell is being edited the focus is on its editor, a child of the grid, so the
        // grid's descendants count as the grid.
        if (f == Reixa || Reixa->isAncestorOf(f))
            return tKDFAICPosicio::Reixa;
    }
    return fPosicio;
}

void TKDFAIC::EntraControl(QWidget* parControl)
{
    // The focus may go to no control at all or to another window, for instance when a message
    // opens. The last place is then kept. The window itself is not its own ancestor, so focus on
    // the bar also returns here.
    if (parControl == nullptr || !isAncestorOf(parControl))
        return;
    if (parControl == Codi)
        fPosicio = tKDFAICPosicio::Compte;
    else if (parControl == Documento)
        fPosicio = tKDFAICPosicio::Document;
    else if (parControl == Almacen || parControl == Reixa || Reixa->isAncestorOf(parControl))
        fPosicio = parControl == Almacen ? tKDFAICPosicio::Magatzem : tKDFAICPosicio::Reixa;
    else
        return;
    // Entering the warehouse or the lines of a shown document starts changing it.
    if ((fPosicio == tKDFAICPosicio::Magatzem || fPosicio == tKDFAICPosicio::Reixa) &&
        Estat() == tKDFAICEstat::Mostra && TeBloqueig() && TeDretModificar() && !Document->Tancat)
        fModificant = true;
}

void TKDFAIC::PosaBotons()
{
    // The setFocus below raises focusChanged, but EntraControl ignores the window itself, so the
    // position set here stands. With the focus on the window, the keys that FormKeyDown reserves
    // for the bar (Enter, Home, End and the arrows) come into force.
    fPosicio = tKDFAICPosicio::Botons;
    fModificant = false;
    setFocus(Qt::OtherFocusReason);
}

QList<int> TKDFAIC::FilesSeleccionades() const
{
    // Cells in several rows select all the rows they touch: one cell in row 2 and one in row 4
    // give 2 and 4. Within a single row only a whole-row selection counts, so the cell the user
    // stands on gives an empty list. The result is in ascending order, which
    // EsborraFilesSeleccionades needs.
    QSet<int> files;
    for (const QModelIndex& i : Reixa->selectionModel()->selectedIndexes())
        files.insert(i.row());
    QList<int> r;
    if (files.size() > 1)
        r = files.values();
    else
        for (const QModelIndex& i : Reixa->selectionModel()->selectedRows())
            r << i.row();
    std::sort(r.begin(), r.end());
    return r;
}

tKDFAICEstatBarra TKDFAIC::EstatBarra() const
{
    auto* jo = const_cast<TKDFAIC*>(this);
    tKDFAICEstatBarra e;
    e.Posicio = Posicio();
    e.Estat = Estat();
    if (e.Posicio == tKDFAICPosicio::Reixa)
        e.Columna = ConfCol.TipusDeColumna(Reixa->currentColumn());
    // With no document the right to modify is enough, since there is nothing to lock yet; with
    // one, its lock is needed as well.
    e.PotModificar = jo->TeDretModificar() && (!Document || TeBloqueig());
    e.Tancat = Document && Document->Tancat;
    const auto acces = [](int parOperacio) { return NivellAccesOperacio(parOperacio) != AcNingun; };
    e.AccesConsums = acces(OperacioConsums);
    e.AccesClients = acces(OperacioFitxerClientsConsum);
    e.AccesArticles = acces(OperacioFitxerArticlesConsum);
    // The list F4 links to on the account exists only where the product declares it.
    e.AccesLlistatClients =
        DretsAccesPrograma().EstaDeclarat(OperacioLlistatClientsConsum) && acces(OperacioLlistatClientsConsum);
    e.AccesCorrespondencia = acces(OperacioCorrespondenciaConsum);
    e.AccesTancar = acces(DretTancarConsum);
    e.NumerosSerie = OpcionsLinies.NumerosSerie && ConfCol.Te(fiNumFabricacio);
    e.Partides = OpcionsLinies.Tracabilitat && ConfCol.Te(fiPartida);
    // An empty account counts as 0, and so does one that is not a valid number: "" and "0" give
    // true, "12" gives false.
    e.CompteZero = Enter(Codi->text().trimmed().isEmpty() ? QStringLiteral("0") : Codi->text()).value_or(0) == 0;
    e.HiHaAnterior = fHiHaAnterior;
    e.HiHaSeguent = fHiHaSeguent;
    tZ72DadesDeThread* t = Principal();
    e.TaulaCampsExtra = t != nullptr && EmpresaConnectada(t) && HiHaCampsExtraLinies(*t);
    e.CampsExtraAmbValors = !CampsExtres.isEmpty();
    // Asked of the article only where the recipe may be unfolded.
    const int r = Reixa->currentRow();
    const QTableWidgetItem* codi = r >= 0 ? Reixa->item(r, Col(fiCodi)) : nullptr;
    e.ArticleAmbRecepta = e.Posicio == tKDFAICPosicio::Reixa && e.Columna == fiQuantitat && fLinies &&
                          codi != nullptr && EsArticleReal(codi->text()) && fLinies->EsCompost(codi->text());
    // Looks only at the columns from the date to the price and stops at the first text found. If
    // the grid has no date column the start is negative and nothing is scanned.
    for (int f = 0; f < Reixa->rowCount() && !e.FilaAmbValors; ++f)
        for (int c = Col(fiData); c >= 0 && c <= Col(fiPreu) && !e.FilaAmbValors; ++c)
            e.FilaAmbValors = !Cella(Reixa, f, c).isEmpty();
    if (auto* eines = findChild<tKDEinesConsum*>())
        e.PortaPapersAmbLinies = eines->PortaPapersAmbLinies();
    e.FilesSeleccionades = int(FilesSeleccionades().size());
    return e;
}

void TKDFAIC::RefrescaBotons()
{
    if (BotoFIN == nullptr)
        return;
    const bool hiHa = Document.has_value();
    const bool canvia = hiHa && TeBloqueig() && TeDretModificar();
    // Typing in the grid needs a document, its lock, the right to modify and the document not
    // closed. When one of them is missing the document is still shown, but its cells open no
    // editor.
    const bool obert = canvia && !Document->Tancat;
    for (const tKDFAICBoto& b : BotonsConsum(EstatBarra())) {
        QPushButton* boto = Boto(b.Boto);
        boto->setVisible(b.Visible);
        boto->setEnabled(b.Actiu);
        boto->setText(TextBoto(b.Caption, b.Defecte) + (b.TresPunts ? QStringLiteral("...") : QString()));
        boto->setIcon(b.Imatge > 0 && b.Imatge < NumTipusImatge ? QIcon(DonaImatgeBoto(tZ72TipusImatge(b.Imatge)))
                                                               : QIcon());
        // The operation a link button opens.
        boto->setProperty("Enllac", b.Enllac);
    }
    // FormKeyDown also reads these triggers to know whether Enter on the grid should check the
    // cell and move on, so they double as the sign that the lines can be changed.
    Reixa->setEditTriggers(obert ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // The account and number only while the window is empty.
    Codi->setEnabled(!hiHa);
    Documento->setEnabled(!hiHa);
    Reixa->setEnabled(hiHa);
    Almacen->setEnabled(obert && AmbMagatzemCapcalera());
    LAlmacen->setEnabled(Almacen->isEnabled());
    MarcaTancat->setText(hiHa && Document->Tancat ? QStringLiteral("CERRADO") : QString());
}

void TKDFAIC::PremBoto(tKDFAICBotoBarra parBoto)
{
    auto* eines = findChild<tKDEinesConsum*>();
    // The state is taken once, before an action can move the focus, because the same button does
    // different things by position: F3 on the account searches accounts, while in the grid it
    // searches for the current cell.
    const tKDFAICEstatBarra e = EstatBarra();
    const int r = Reixa->currentRow();
    switch (AccioConsum(e, parBoto)) {
    case tKDFAICAccio::Cap: return;
    case tKDFAICAccio::EntradaRapida:
        if (eines)
            eines->EntradaRapida();
        break;
    case tKDFAICAccio::CampsExtres: EditaCampsExtres(); break;
    case tKDFAICAccio::AfegeixLinia:
        fModificant = true;
        Reixa->setFocus(Qt::OtherFocusReason);
        AfegeixLinia();
        fPosicio = tKDFAICPosicio::Reixa;
        break;
    case tKDFAICAccio::CommutaTancat: CommutaTancat(); break;
    case tKDFAICAccio::DesplegaRecepta: DesplegaRecepta(); break;
    case tKDFAICAccio::FitxerClients:
        ObreFitxer(QStringLiteral("KDCLI"), Codi->text().trimmed());
        break;
    case tKDFAICAccio::FitxerArticles:
        ObreFitxer(QStringLiteral("KDART"), r >= 0 ? Cella(Reixa, r, Col(fiCodi)) : QString());
        break;
    case tKDFAICAccio::EnviaCorrespondencia: Imprimeix(false, true); break;
    case tKDFAICAccio::FinestraCorrespondencia: ObreCorrespondencia(); break;
    case tKDFAICAccio::BuscaClient:
        if (eines)
            eines->BuscaCompte();
        break;
    case tKDFAICAccio::BuscaDocument:
        if (eines)
            eines->BuscaDocument();
        break;
    case tKDFAICAccio::BuscaArticle:
    case tKDFAICAccio::BuscaNumFab:
    case tKDFAICAccio::BuscaPartida:
        if (eines)
            eines->BuscaCella();
        break;
    case tKDFAICAccio::Imprimeix: Imprimeix(); break;
    case tKDFAICAccio::LlistatClients: ExecutaOperacio(OperacioLlistatClientsConsum); break;
    case tKDFAICAccio::Anterior: Mou(tKDMovimentConsum::Anterior); break;
    case tKDFAICAccio::Seguent: Mou(tKDMovimentConsum::Seguent); break;
    case tKDFAICAccio::CopiaLinies:
        if (eines)
            eines->CopiaLinies(e.Posicio == tKDFAICPosicio::Botons);
        break;
    case tKDFAICAccio::EnganxaLinies:
        if (eines)
            eines->EnganxaLinies();
        break;
    case tKDFAICAccio::EsborraDocument: Esborra(); break;
    case tKDFAICAccio::EsborraFiles: EsborraFilesSeleccionades(); break;
    case tKDFAICAccio::Buida: BuidaFinestra(); break;
    case tKDFAICAccio::Modifica: Modifica(); break;
    case tKDFAICAccio::Abandona: Abandona(); break;
    case tKDFAICAccio::UltimDocument: UltimDocument(); break;
    case tKDFAICAccio::ImprimeixDirecte: Imprimeix(true); break;
    case tKDFAICAccio::Grava: Grava(); break;
    case tKDFAICAccio::Accepta: BuidaFinestra(); break;
    }
    RefrescaBotons();
}

bool TKDFAIC::Modifica()
{
    if (!Document || !TeBloqueig() || !TeDretModificar() || Document->Tancat)
        return false;
    // A new document keeps its own state instead of becoming a modified one, since Abandona words
    // its question, and decides what to restore, by that difference.
    fModificant = !fNou;
    Reixa->setFocus(Qt::OtherFocusReason);
    if (Reixa->rowCount() == 0)
        AfegeixLinia();
    else
        Reixa->setCurrentCell(0, Col(fiData));
    fPosicio = tKDFAICPosicio::Reixa;
    RefrescaBotons();
    return true;
}

bool TKDFAIC::Abandona()
{
    // The result is true when the document is left or there is none, and false when the user
    // chooses to stay. A new document with only blank rows goes without a question; an existing
    // one being changed always asks, even if nothing was typed.
    if (!Document)
        return true;
    // The cell being typed is dropped.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && Reixa->viewport()->isAncestorOf(e))
        if (QAbstractItemDelegate* d = Reixa->itemDelegateForIndex(Reixa->currentIndex()))
            emit d->closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    const tKDFAICEstat estat = Estat();
    // A shown document that nothing was typed into goes back to the bar.
    if (estat == tKDFAICEstat::Mostra) {
        PosaBotons();
        RefrescaBotons();
        return true;
    }
    bool alguna = false;
    for (const tKDFAICFila& f : Files())
        alguna = alguna || !FilaBuida(f);
    if ((estat != tKDFAICEstat::Alta || alguna) &&
        !Confirma(estat == tKDFAICEstat::Alta ? QStringLiteral("¿Desea abandonar el consumo nuevo?")
                                              : QStringLiteral("¿Desea abandonar los cambios del consumo?"))) {
        Reixa->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (estat == tKDFAICEstat::Alta) {
        BuidaFinestra();
        return true;
    }
    const qint64 numDoc = Document->NumDoc;
    // Read again: what was typed and its pending stock go.
    AlliberaStock();
    // A document that can no longer be read leaves the window empty, rather than showing rows
    // whose pending stock has just been released.
    if (!MostraDocument(numDoc))
        BuidaFinestra();
    return true;
}

void TKDFAIC::BuidaFinestra()
{
    Buida();
    Codi->clear();
    Documento->clear();
    Descripcio->clear();
    Codi->setEnabled(true);
    Codi->setFocus(Qt::OtherFocusReason);
    fPosicio = tKDFAICPosicio::Compte;
    RefrescaBotons();
}

bool TKDFAIC::UltimDocument()
{
    if (Mou(tKDMovimentConsum::Ultim))
        return true;
    Avisa(QStringLiteral("No hay ningún consumo de esta cuenta."));
    return false;
}

int TKDFAIC::EsborraFilesSeleccionades()
{
    if (!Document || !TeBloqueig() || !TeDretModificar() || Document->Tancat)
        return 0;
    const QList<int> files = FilesSeleccionades();
    {
        const QSignalBlocker b(Reixa);
        // Removed from the bottom up, because each removal shifts the rows under it: with rows 2
        // and 4 selected, taking out 2 first would make the old row 4 the new row 3.
        for (qsizetype i = files.size() - 1; i >= 0; --i)
            Reixa->removeRow(files[i]);
    }
    Reixa->clearSelection();
    // The marked row number may now point at another line, so the mark is dropped. The removal ran
    // with the signals blocked, so sums, stock and bar are brought up to date by hand below.
    fDesplUltFila = -1;
    if (Reixa->rowCount() == 0)
        AfegeixLinia();
    CalculaSumes();
    ActualitzaStock();
    RefrescaBotons();
    return int(files.size());
}

void TKDFAIC::ObreFitxer(const QString& parTaula, const QString& parClau)
{
    tZ72DadesDeThread* t = Principal();
    if (t == nullptr)
        return;
    const int taula = t->QuinaTaulaEs(parTaula);
    if (taula >= 0)
        KDHintAPreviewObreDocument(taula, parClau.isEmpty() ? QStringLiteral(" ") : parClau);
}

void TKDFAIC::ExecutaOperacio(int parOperacio)
{
    if (tZ72SpeedButton::OnExecutaOperacioPrograma)
        tZ72SpeedButton::OnExecutaOperacioPrograma(parOperacio);
}

void TKDFAIC::ObreCorrespondencia()
{
    // The first pair of parentheses gives the stored function, the second runs it.
    if (OnMostraCorrespondencia())
        OnMostraCorrespondencia()();
}

bool TKDFAIC::Nou()
{
    const auto compte = Enter(Codi->text().isEmpty() ? QStringLiteral("0") : Codi->text());
    if (!compte || *compte < 0) {
        Avisa(QStringLiteral("El número de cuenta no es válido."));
        return false;
    }
    // Left empty when no number was typed, which leaves the choice to NumerosNouConsum. A typed
    // number is passed on to it.
    std::optional<qint64> teclejat;
    if (!Documento->text().trimmed().isEmpty()) {
        teclejat = Enter(Documento->text());
        if (!teclejat) {
            Avisa(QStringLiteral("El número de documento no es válido."));
            return false;
        }
    }
    qint64 numero = 0, numDoc = 0;
    QString error;
    if (!NumerosNouConsum(Connexio(), *compte, teclejat, numero, numDoc, &error)) {
        if (!error.isEmpty())
            Avisa(error);
        return false;
    }
    // Only here is the earlier content dropped: an invalid account or number above leaves the
    // window as it was. It must also come before PrenBloqueig, because Buida resets fBloqueig and
    // would throw away the new lock.
    Buida();
    if (!PrenBloqueig(numDoc)) {
        Avisa(QStringLiteral("Otro usuario está creando un consumo con ese número. Inténtelo de nuevo."));
        return false;
    }
    tKDDocumentConsum d;
    d.Compte = *compte;
    d.Numero = numero;
    d.NumDoc = numDoc;
    {
        // Read now so that the rows AfegeixLinia adds carry the account's salesman. An account not
        // found, or one without a salesman, leaves d.Venedor at its initial value.
        dal::Query q(Connexio(), QStringLiteral("SELECT C_NUM_VEN FROM KDCLI WHERE C_NUMERO=:pNumero"));
        q.SetParam(QStringLiteral("pNumero"), *compte);
        if (q.Open() && !q.Eof() && !q.Value(0).isNull())
            d.Venedor = q.Value(0).toLongLong();
    }
    // Document and fNou are set before the first row is added: AfegeixLinia takes the salesman
    // from Document, and PosaFila makes no cell editable without it.
    Document = d;
    fNou = true;
    if (fLinies)
        fLinies->PosaCompte(*compte);
    // The account's warehouse (its own, else its salesman's, else 0).
    if (AmbMagatzemCapcalera()) {
        const auto c = LlegeixCompteRapida(Connexio(), *compte);
        Almacen->setText(QString::number(c ? c->Magatzem : 0));
    }
    Documento->setText(QString::number(numero));
    LNUMDOC->setText(QString::number(numDoc));
    if (*compte == 0)
        DDocumento->setText(DescripcioOrdreFabricacio(Connexio(), numero));
    MostraNomCompte();
    AfegeixLinia();
    // Enables the grid and, where it applies, the warehouse field now that there is a document.
    // The choice just below reads isEnabled, and a disabled control cannot take the focus.
    RefrescaBotons();
    // The header's warehouse first when it is typed, else the first row's date.
    if (Almacen->isVisible() && Almacen->isEnabled()) {
        Almacen->setFocus(Qt::OtherFocusReason);
        fPosicio = tKDFAICPosicio::Magatzem;
    } else {
        Reixa->setFocus(Qt::OtherFocusReason);
        Reixa->setCurrentCell(0, Col(fiData));
        fPosicio = tKDFAICPosicio::Reixa;
    }
    RefrescaBotons();
    return true;
}

bool TKDFAIC::MostraDocument(qint64 parNumDoc)
{
    // Read before anything is cleared, so a number with no document returns false and the window
    // keeps what it was showing.
    const auto d = LlegeixConsum(Connexio(), parNumDoc);
    if (!d)
        return false;
    Buida();
    Document = d;
    Codi->setText(QString::number(d->Compte));
    Documento->setText(QString::number(d->Numero));
    LNUMDOC->setText(QString::number(d->NumDoc));
    NomUsuari->setText(d->Usuari);
    tKDFAICFiles files;
    for (const tKDLiniaConsum& l : d->Linies)
        files << FilaDeLinia(l, *d, ConfCol, OpcionsLinies);
    if (fLinies) {
        fLinies->PosaCompte(d->Compte);
        fLinies->CompletaCarrega(files);
    }
    {
        const QSignalBlocker b(Reixa);
        Reixa->setRowCount(0);
        Reixa->setRowCount(int(files.size()));
    }
    // Another workstation changing it leaves it to read only here.
    PrenBloqueig(d->NumDoc);
    // Painted after the lock has been tried, because PosaFila asks TeBloqueig whether the cells
    // can be edited. Painted earlier, they would all be read-only.
    for (int r = 0; r < files.size(); ++r)
        PosaFila(r, files[r]);
    // The header's warehouse is taken from the first line, or 0 when there are none. It must be in
    // the field before CarregaKDLIN, whose argument MagatzemCapcalera() reads it from there.
    if (AmbMagatzemCapcalera())
        Almacen->setText(QString::number(d->Linies.isEmpty() ? 0 : d->Linies.first().Magatzem));
    // The stored lines are the pending stock's baseline.
    Stocks.CarregaKDLIN(tKDReixaStockTaula(Reixa), CanalConsum, SerieConsum, int(d->NumDoc), MagatzemCapcalera(),
                        DataTreball());
    DDocumento->setText(d->Compte == 0 ? DescripcioOrdreFabricacio(Connexio(), d->NumDoc)
                                       : (d->Linies.isEmpty() ? QString() : d->Linies.first().Descripcio));
    CampsExtres.clear();
    if (tZ72DadesDeThread* t = Principal(); t != nullptr && HiHaCampsExtraLinies(*t)) {
        tKDCampsExtraLinies valors;
        tKDDocumentCampsExtra doc{CanalConsum, SerieConsum, d->NumDoc, false};
        if (CarregaCampsExtraLinies(*t, doc, valors))
            CampsExtres = valors.Camps;
    }
    fDesplUltFila = -1;
    // Assumed, not looked up. Mou sets one to false when a move that way finds nothing, and the
    // next document shown offers both again.
    fHiHaAnterior = fHiHaSeguent = true;
    MostraNomCompte();
    CalculaSumes();
    PosaBotons();
    RefrescaBotons();
    return true;
}

void TKDFAIC::MostraNomCompte()
{
    const auto compte = Enter(Codi->text().trimmed().isEmpty() ? QStringLiteral("0") : Codi->text());
    if (!compte || !EmpresaConnectada(Principal()))
        return;
    if (*compte == 0) {
        Descripcio->setText(QStringLiteral("Consumo interno"));
        return;
    }
    const auto c = LlegeixCompteRapida(Connexio(), *compte);
    Descripcio->setText(c ? c->Nom : QString());
}

bool TKDFAIC::Carrega()
{
    const auto compte = Enter(Codi->text().isEmpty() ? QStringLiteral("0") : Codi->text());
    const auto numero = Enter(Documento->text());
    if (!compte || !numero) {
        Avisa(QStringLiteral("El número de documento no es válido."));
        return false;
    }
    // The account and number the user knows are turned here into the internal number, which is
    // what MostraDocument, the lock and the stock movements work with.
    const auto numDoc = BuscaConsum(Connexio(), *compte, *numero);
    if (!numDoc) {
        // An unknown number starts a new document with it.
        return Nou();
    }
    return MostraDocument(*numDoc);
}

bool TKDFAIC::Mou(tKDMovimentConsum parMoviment)
{
    const auto compte = Enter(Codi->text().isEmpty() ? QStringLiteral("0") : Codi->text());
    if (!compte)
        return false;
    // With no document shown the search starts from 0. The moves stay within the account written
    // in Codi.
    const auto numDoc = MouConsum(Connexio(), *compte, Document ? Document->NumDoc : 0, parMoviment);
    if (numDoc && MostraDocument(*numDoc))
        return true;
    // Nothing that way: the shown document stays, and the bar no longer offers the move.
    if (parMoviment == tKDMovimentConsum::Anterior)
        fHiHaAnterior = false;
    else if (parMoviment == tKDMovimentConsum::Seguent)
        fHiHaSeguent = false;
    RefrescaBotons();
    return false;
}

void TKDFAIC::AfegeixLinia()
{
    const int r = Reixa->rowCount();
    {
        // The new row has no items yet, so its signals are held back until PosaFila has filled it.
        // setCurrentCell below is outside the block, so the handler of the current cell does run
        // for the new row.
        const QSignalBlocker b(Reixa);
        Reixa->setRowCount(r + 1);
    }
    tKDFAICFila f;
    f[fiStStock] = QStringLiteral("1");
    f[fiTancat] = Document && Document->Tancat ? QStringLiteral("1") : QStringLiteral("0");
    f[fiVenedor] = VenedorCompte();
    PosaFila(r, f);
    Reixa->setCurrentCell(r, Col(fiData));
}

void TKDFAIC::CalculaSumes()
{
    Money suma;
    bool alguna = false;
    for (int r = 0; r < Reixa->rowCount(); ++r) {
        const QString import = Cella(Reixa, r, Col(fiImport));
        // Tells no amounts at all from amounts that cancel out: a grid of blank amounts shows an
        // empty total, while 10 and -10 show zero with two decimals.
        alguna = alguna || !import.isEmpty();
        suma += TextAMoneda(import);
    }
    TSumaI->setText(Document && alguna ? NumText(suma, 2) : QString());
}

tKDFAICFiles TKDFAIC::Files() const
{
    // Each row is indexed by kind, not by grid column, so the line rules do not depend on the
    // company's layout. Kinds that have no column stay empty.
    tKDFAICFiles files;
    for (int r = 0; r < Reixa->rowCount(); ++r) {
        tKDFAICFila f;
        for (int k = 0; k < kKDFAICNumColumnes; ++k)
            if (ConfCol.Posicio[k] >= 0) {
                const QTableWidgetItem* i = Reixa->item(r, ConfCol.Posicio[k]);
                f[k] = i ? i->text() : QString();
            }
        files << f;
    }
    return files;
}

void TKDFAIC::PosaFila(int r, const tKDFAICFila& f)
{
    // Writing an item raises cellChanged. Without the block each value the program puts in would
    // go through ValidaCellaEditada as if the user had typed it, and that method calls this one
    // again.
    const QSignalBlocker b(Reixa);
    const bool tancat = Document && Document->Tancat;
    const bool canvia = Document && TeBloqueig() && TeDretModificar() && !tancat;
    for (int k = 0; k < kKDFAICNumColumnes; ++k) {
        const auto tipus = tKDFAICColumna(k);
        // Whether a cell can be edited is decided from the whole row f, so a change in one cell
        // may open or close others. That is why the entire row is painted again after each check.
        const bool editable = canvia && fLinies && fLinies->Editable(f, tipus, tancat);
        PosaCella(Reixa, r, Col(tipus), k, f[k], editable);
    }
}

void TKDFAIC::PintaFila(int r)
{
    // Writes the row's own text back, which brings its editable cells and background up to date.
    // It also makes the present text the value a refused edit goes back to.
    const tKDFAICFiles files = Files();
    if (r >= 0 && r < files.size())
        PosaFila(r, files[r]);
}

QDate TKDFAIC::DataTreball() const
{
    return ExisteixGLOB() && GLOB().DataUsuari().isValid() ? GLOB().DataUsuari().date() : QDate::currentDate();
}

QString TKDFAIC::VenedorCompte() const
{
    return Document && Document->Venedor >= 0 ? QString::number(Document->Venedor) : QString();
}

// When the lines have their own warehouse column the header's field is still shown, but
// RefrescaBotons keeps it disabled and MagatzemCapcalera gives 0.
bool TKDFAIC::AmbMagatzemCapcalera() const { return OpcionsLinies.MultiMagatzem && !ConfCol.Te(fiMagatzem); }

int TKDFAIC::MagatzemCapcalera() const
{
    return AmbMagatzemCapcalera() ? int(Enter(Almacen->text()).value_or(0)) : 0;
}

void TKDFAIC::ActualitzaStock()
{
    // A negative number moves no stock; a closed or another workstation's document takes no changes.
    if (!Document || !TeBloqueig() || Document->Tancat || Document->Numero < 0 || !TeDretModificar() ||
        !EmpresaConnectada(Principal()))
        return;
    try {
        // Renumbered at a save that then failed: the movements move to the new number.
        if (fNumDocPendents != 0 && fNumDocPendents != Document->NumDoc) {
            // If the document went from internal number 120 to 121, the movements noted under 120
            // are ended and the remembered ones forgotten, so that the call below notes them
            // afresh under 121.
            Stocks.Finalitza(CanalConsum, SerieConsum, int(fNumDocPendents));
            Stocks.PosaKDMOVEnBlanc();
        }
        // Set before the movements are written. If Actualitza fails halfway, AlliberaStock still
        // knows which number to clear. A failure here only warns, and the user can go on typing.
        fNumDocPendents = Document->NumDoc;
        Stocks.Actualitza(tKDReixaStockTaula(Reixa), CanalConsum, SerieConsum, int(Document->NumDoc),
                          MagatzemCapcalera(), DataTreball());
    } catch (const std::exception& e) {
        Avisa(QStringLiteral("No se han podido anotar las existencias pendientes.\n") + QString::fromUtf8(e.what()));
    }
}

void TKDFAIC::AlliberaStock(bool parAvisa)
{
    Stocks.PosaStockTotEnBlanc();
    // The number is set to 0 before the database is touched, so a second call finds nothing to do.
    // Abandona depends on it: it releases the stock and then reaches Buida, which releases it
    // again.
    const qint64 numDoc = std::exchange(fNumDocPendents, 0);
    if (numDoc == 0 || !EmpresaConnectada(Principal()))
        return;
    try {
        Stocks.Finalitza(CanalConsum, SerieConsum, int(numDoc));
    } catch (const std::exception& e) {
        if (parAvisa)
            Avisa(QStringLiteral("No se han podido borrar las existencias pendientes.\n") + QString::fromUtf8(e.what()));
    }
}

bool TKDFAIC::AvancaCella(QLineEdit* parEditor)
{
    const int r = Reixa->currentRow(), c = Reixa->currentColumn();
    QTableWidgetItem* i = r >= 0 && c >= 0 ? Reixa->item(r, c) : nullptr;
    if (i == nullptr)
        return false;
    // The editor hands its text over; unchanged (or with no editor open), the cell is checked all
    // the same.
    if (parEditor == nullptr || parEditor->text() == i->text())
        ValidaCellaEditada(r, c);
    else
        i->setText(parEditor->text());
    // Filled in by the check that has just run. A refused value keeps the user in the cell, and
    // true still tells FormKeyDown that Enter has been dealt with.
    if (!fMissatgeCellaRefusada.isEmpty())
        return true;
    // The flags are read after the check, which may have opened or closed cells of this row.
    // Hidden and read-only columns are skipped; with no editable cell to the right, the current
    // one stays.
    for (int s = c + 1; s < Reixa->columnCount(); ++s) {
        const QTableWidgetItem* seguent = Reixa->item(r, s);
        if (!Reixa->isColumnHidden(s) && seguent && (seguent->flags() & Qt::ItemIsEditable)) {
            Reixa->setCurrentCell(r, s);
            return true;
        }
    }
    return true;
}

bool TKDFAIC::EscriuCella(int r, tKDFAICColumna k, const QString& parValor)
{
    QTableWidgetItem* i = Reixa->item(r, Col(k));
    if (i == nullptr || !(i->flags() & Qt::ItemIsEditable))
        return false;
    Reixa->setCurrentCell(r, Col(k));
    // Setting a text equal to the present one raises no cellChanged, so no check would run and an
    // earlier refusal would be reported as if it were this one's.
    fMissatgeCellaRefusada.clear();
    i->setText(parValor);  // checked by ValidaCellaEditada
    return fMissatgeCellaRefusada.isEmpty();
}

void TKDFAIC::ValidaCellaEditada(int r, int c)
{
    const int k = ConfCol.TipusDeColumna(c);
    if (k < 0 || !fLinies || !Document || Reixa->item(r, c) == nullptr)
        return;
    fMissatgeCellaRefusada.clear();
    // The cell holds the typed text; the check sees the row as it was before it.
    tKDFAICFiles files = Files();
    QString valor = files[r][k];
    const QString teclejat = valor.trimmed();
    // Typed by the user: the cell's editor is still open while it hands over its text.
    const bool editor = Reixa->indexWidget(Reixa->model()->index(r, c)) != nullptr;
    // The last accepted value, kept by PosaCella. cellChanged arrives when the item already holds
    // the new text, so the old one can be had only from here.
    const QString anterior = Reixa->item(r, c)->data(Qt::UserRole).toString();
    files[r][k] = anterior;
    fLinies->PosaCompte(Document->Compte);
    tKDResultatCella res = fLinies->ValidaCella(files, r, tKDFAICColumna(k), valor, DataTreball(), VenedorCompte(),
                                                Document->Tancat);
    // A yes repeats the check with its last argument true. A no leaves the result as it was and
    // goes into the refusal branch, which shows no second message because the user has already
    // answered.
    if (res == tKDResultatCella::PartidaDesconeguda && Confirma(fLinies->Missatge()))
        res = fLinies->ValidaCella(files, r, tKDFAICColumna(k), valor, DataTreball(), VenedorCompte(), Document->Tancat,
                                   true);
    if (res == tKDResultatCella::Acceptada) {
        if (k == fiCodi) {
            if (!fLinies->ComentariArticle().isEmpty())
                Avisa(fLinies->ComentariArticle());
            // Marks the row as waiting to be unfolded and keeps its earlier code for DesplegaFila
            // to compare. Going from "A1" to "B2" marks it; typing the same code again, even in
            // lower case, does not.
            if (valor != anterior.trimmed().toUpper()) {
                fDesplUltFila = r;
                fDesplUltCodi = anterior;
            }
        }
        PosaFila(r, files[r]);
    } else {
        fMissatgeCellaRefusada = fLinies->Missatge().isEmpty() ? QStringLiteral("?") : fLinies->Missatge();
        if (res != tKDResultatCella::PartidaDesconeguda && !fLinies->Missatge().isEmpty())
            Avisa(fLinies->Missatge());
        // A price beyond its limits shows the limit; an unknown article empties the code; any
        // other refusal puts the cell back as it was.
        tKDFAICFila fila = files[r];
        if (k == fiPreu || res == tKDResultatCella::ArticleDesconegut)
            fila[k] = valor;
        PosaFila(r, fila);
        // An unknown article typed by the user: once the editor has closed, the articles' search
        // opens from what was typed and its pick goes into the cell.
        if (res == tKDResultatCella::ArticleDesconegut && editor && !teclejat.isEmpty())
            QMetaObject::invokeMethod(
                this,
                [this, r, teclejat] {
                    if (auto* eines = findChild<tKDEinesConsum*>(); eines && Document)
                        eines->BuscaArticleDesconegut(r, teclejat);
                },
                Qt::QueuedConnection);
    }
    CalculaSumes();
    RefrescaBotons();
    ActualitzaStock();
}

void TKDFAIC::DesplegaFila(int r)
{
    if (!fLinies || !Document || r != fDesplUltFila)
        return;
    // Equal codes mean that the article did not really change, or that it has already been
    // unfolded, and nothing is done.
    tKDFAICFiles files = Files();
    if (r >= files.size() || files[r][fiCodi].trimmed().toUpper() == fDesplUltCodi.trimmed().toUpper())
        return;
    const int fi = fLinies->Desplega(files, r);
    // Both marks move on: the code to the one just unfolded and the row to the one Desplega
    // returned. Leaving that row again with the same code then finds them equal and adds nothing.
    fDesplUltCodi = files[r][fiCodi];
    fDesplUltFila = fi;
    {
        const QSignalBlocker b(Reixa);
        Reixa->setRowCount(int(files.size()));
    }
    // Unfolding may put rows in the middle, which shifts what lies under them, so everything from
    // r down is painted again. The rows above keep their place.
    for (int i = r; i < files.size(); ++i)
        PosaFila(i, files[i]);
    CalculaSumes();
    ActualitzaStock();
}

bool TKDFAIC::DesplegaRecepta()
{
    const int r = Reixa->currentRow();
    if (!fLinies || !Document || Document->Tancat || !TeBloqueig() || r < 0 ||
        !fLinies->EsCompost(Files().value(r)[fiCodi]))
        return false;
    tKDFAICFiles files = Files();
    fLinies->PosaCompte(Document->Compte);
    const int fi = fLinies->DesplegaRecepta(files, r);
    // The grid has not been written yet, so Files() still gives the earlier code. The same row
    // with the same code means that the recipe added nothing, and the grid is left as it is.
    if (fi == r && files[r][fiCodi] == Files()[r][fiCodi])
        return false;
    {
        const QSignalBlocker b(Reixa);
        Reixa->setRowCount(int(files.size()));
    }
    for (int i = r; i < files.size(); ++i)
        PosaFila(i, files[i]);
    // The rows have changed place, so a mark for unfolding lots left from before could point at
    // the wrong one. The blank row added next is for the user's following article.
    fDesplUltFila = -1;
    AfegeixLinia();
    CalculaSumes();
    RefrescaBotons();
    ActualitzaStock();
    return true;
}

bool TKDFAIC::Grava()
{
    if (!Document || !TeBloqueig() || Document->Tancat)
        return false;
    // Lines are gathered in a copy, so a row refused by ValidaFila leaves Document as it was and
    // nothing has been written yet.
    tKDDocumentConsum d = *Document;
    d.Linies.clear();
    if (AmbMagatzemCapcalera())
        d.Magatzem = MagatzemCapcalera();
    tKDFAICFiles files = Files();
    // Trailing rows with nothing in them are not lines.
    while (!files.isEmpty() && FilaBuida(files.last()) && files.last()[fiQuantitat].trimmed().isEmpty())
        files.removeLast();
    for (int r = 0; r < files.size(); ++r) {
        tKDFAICFila& f = files[r];
        // Blank rows between lines are skipped as well. A row with only a quantity is not blank:
        // it goes on to ValidaFila.
        if (FilaBuida(f) && f[fiQuantitat].trimmed().isEmpty())
            continue;
        if (fLinies && !fLinies->ValidaFila(files, r, DataTreball())) {
            Avisa(fLinies->Missatge());
            Reixa->setCurrentCell(r, Col(fiData));
            return false;
        }
        tKDLiniaConsum l = LiniaDeFila(f, ConfCol, OpcionsLinies);
        // The article completes a blank description and section; one that no longer exists is
        // offered for creation by the save.
        if (EsArticleReal(l.Codi)) {
            dal::Query q(Connexio(), QStringLiteral("SELECT A_DESCRIP, A_SECCION FROM KDART WHERE A_CODIGO=:pCodi"));
            q.SetParam(QStringLiteral("pCodi"), l.Codi);
            if (q.Open() && !q.Eof()) {
                if (l.Descripcio.trimmed().isEmpty())
                    l.Descripcio = q.Value(0).toString().trimmed();
                if (l.Seccio.isEmpty())
                    l.Seccio = q.Value(1).isNull() ? QString() : q.Value(1).toString();
            }
        }
        // The description is cut to what the company's settings allow, twice
        // LongitudDescripcioConsum with long descriptions. This comes after the article's own text
        // has been filled in, so that is cut too.
        l.Descripcio = l.Descripcio.left(ConfCol.DescripcioLlarga ? 2 * LongitudDescripcioConsum : LongitudDescripcioConsum);
        d.Linies << l;
    }
    QString error;
    tKDOpcionsConsum opcions = OpcionsConsum();
    // A new document may only take a number that is still free, or it would overwrite one saved
    // meanwhile from another workstation. An existing document keeps its own number, so the
    // condition is off for it.
    opcions.NomesNumeroLliure = fNou;
    // The lines' extra fields stay on the rows, written in the save's own transaction.
    opcions.CampsExtra = Principal();
    opcions.OnAbansCampsExtra = OnAbansCampsExtra;
    // Masters the lines name that do not exist are created when the user agrees.
    opcions.OnConfirmaMestres = [this](const QStringList& parFalten) {
        return Confirma(QStringLiteral("No existen estas fichas: %1.\n¿Desea crearlas y guardar el consumo?")
                            .arg(parFalten.join(QStringLiteral(", "))));
    };
    // A new document whose internal number was taken meanwhile gets the next free numbers; a few
    // tries, then the user is told.
    for (int intent = 0;; ++intent) {
        bool ocupat = false;
        if (GravaConsum(Connexio(), d, opcions, OpcionsLinies.NumerosSerie && ConfCol.Te(fiNumFabricacio), &error, &ocupat))
            break;
        if (!ocupat) {
            Avisa(QStringLiteral("No se ha podido guardar el consumo.\n") + error);
            return false;
        }
        qint64 numero = 0, numDoc = 0;
        // Ordered on purpose: first the limit of tries, then new numbers, then their lock. If
        // PrenBloqueig fails the earlier lock is still held, and Document still has the earlier
        // numbers that go with it.
        if (intent + 1 >= kIntentsNumeracioConsum ||
            !NumerosNouConsum(Connexio(), d.Compte, std::nullopt, numero, numDoc, &error) || !PrenBloqueig(numDoc)) {
            Avisa(QStringLiteral("No se ha podido dar número al consumo. Inténtelo de nuevo."));
            RefrescaBotons();
            return false;
        }
        d.Numero = numero;
        d.NumDoc = numDoc;
        // Document follows the copy so that, if the next try fails, the window shows the number
        // whose lock it holds. ActualitzaStock then sees the difference from fNumDocPendents and
        // moves the pending movements.
        Document->Numero = numero;
        Document->NumDoc = numDoc;
        Documento->setText(QString::number(numero));
        LNUMDOC->setText(QString::number(numDoc));
    }
    // Cleared before the document is read again: should that fail, it must not be taken for a new
    // one still to be numbered. Reading it back shows what was stored, and its Buida releases the
    // pending movements.
    fNou = false;
    return MostraDocument(d.NumDoc);
}

bool TKDFAIC::DialegCampsExtres(MemoryTable* parValors)
{
    return MostraCampsExtraLinies(parValors, QStringLiteral("KDLIN"), kColorConsum, OperacioConsums) == mrOk;
}

bool TKDFAIC::EditaCampsExtres()
{
    tZ72DadesDeThread* t = Principal();
    if (!Document || !TeBloqueig() || !TeDretModificar() || t == nullptr || !HiHaCampsExtraLinies(*t))
        return false;
    const tKDDocumentCampsExtra doc{CanalConsum, SerieConsum, Document->NumDoc, false};
    tKDCampsExtraLinies valors;
    QString error;
    if (!CarregaCampsExtraLinies(*t, doc, valors, &error)) {
        Avisa(error);
        return false;
    }
    if (!DialegCampsExtres(valors.Taula))
        return false;
    // Stored at once, without waiting for Grava. CampsExtres changes only after the write
    // succeeds, so a cancelled or failed edit leaves the bar showing the earlier state.
    if (!GravaCampsExtraLinies(*t, doc, valors, &error)) {
        Avisa(error);
        return false;
    }
    CampsExtres = valors.Camps;
    return true;
}

tZ72Opcions TKDFAIC::OpcionsImpressio(bool parDirecta) const
{
    tZ72Opcions o;
    if (!Document)
        return o;
    const auto L = [](const char* t) { return QString::fromLatin1(t); };
    // The keyboard is read at this moment: holding Ctrl while printing asks for the print dialog,
    // so this has to run directly from the key or click.
    if (QApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
        o.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), L("S"));
    if (parDirecta)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    o.fPosaValorOpcio(L("Canal"), CanalConsum);
    o.fPosaValorOpcio(L("Serie"), SerieConsum);
    // The document is its internal number; the number the user knows is shown on the print.
    o.fPosaValorOpcio(L("NumeroDocumento"), QString::number(Document->NumDoc));
    o.fPosaValorOpcio(L("NumeroDocumentoaMostrar"), QString::number(Document->Numero));
    tKDVECLImpressio def;
    QString grup, format;
    int impressora = 0, safata = 0;
    def.KDVECIdentificaFormatLLista(Principal(), L("C0"), false, grup, format, impressora, safata);
    o.fPosaValorOpcio(L("GrupoFormatos"), (ExisteixGLOB() ? GLOB().Programa2() : L("VQ")) + grup);
    // 0 means that the format names no printer, and likewise no tray below. The option is then
    // left out instead of being sent as 0.
    if (impressora != 0)
        o.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), impressora);
    if (safata != 0)
        o.fPosaValorOpcio(L("{NumeroBandeja}"), safata);
    // The customer's language is sent only when languages are in use and the number is above 0. An
    // empty field converts to 0 and so counts as no language.
    if (IdiomesActius(Principal())) {
        dal::Query q(Connexio(), L("SELECT C_IDIOMA FROM KDCLI WHERE C_NUMERO = :pNUMERO"));
        q.SetParam(L("pNUMERO"), Document->Compte);
        if (q.Open() && !q.Eof() && q.Value(0).toInt() > 0)
            o.fPosaValorOpcio(L("{NumeroIdioma}"), q.Value(0).toInt());
    }
    o.fPosaValorOpcio(L("Color"), kColorConsum);
    o.fPosaValorOpcio(L("TituloClienteoProveedor"), QStringLiteral("Cliente"));
    o.fPosaValorOpcio(L("NumeroClienteProveedor"), QString::number(Document->Compte));
    o.fPosaValorOpcio(L("DescripcionClienteProveedor"), Descripcio->text().trimmed());
    o.fPosaValorOpcio(L("TituloTipoDocumento"), QStringLiteral("Consumo"));
    o.fPosaValorOpcio(L("TituloCompraoVenta"), QString());
    o.fPosaValorOpcio(L("CaptionVentana"), windowTitle());
    return o;
}

bool TKDFAIC::Imprimeix(bool parDirecta, bool parCorrespondencia)
{
    if (!Document || NivellAccesOperacio(OperacioConsums) == AcNingun)
        return false;
    tZ72Opcions o = OpcionsImpressio(parDirecta);
    if (parCorrespondencia)
        o.fPosaValorOpcio(QStringLiteral("{CorrespondenciaDirecta}"), QStringLiteral("S"));
    // When a handler is set it receives the finished options in place of the print window, and the
    // result is true just the same.
    if (OnImprimeix) {
        OnImprimeix(o);
        return true;
    }
    MostraImpressioConsum(o, OperacioConsums, 4405);
    return true;
}

bool TKDFAIC::CommutaTancat()
{
    if (!Document || !TeBloqueig())
        return false;
    QString error;
    if (!TancaConsum(Connexio(), Document->NumDoc, !Document->Tancat, &error)) {
        Avisa(error);
        return false;
    }
    // Read again rather than switching the flag in memory, because the closed state also decides
    // which cells can be edited, the bar and the mark in the header, and all of them are set while
    // the document is shown.
    return MostraDocument(Document->NumDoc);
}

bool TKDFAIC::Esborra()
{
    if (!Document || !TeBloqueig() || Document->Tancat)
        return false;
    if (!Confirma(QStringLiteral("¿Desea eliminar el consumo %1?").arg(Document->Numero)))
        return false;
    QString error;
    if (!EsborraConsum(Connexio(), Document->NumDoc, &error)) {
        Avisa(QStringLiteral("No se ha podido eliminar el consumo.\n") + error);
        return false;
    }
    // Called only after the deletion has succeeded, since it gives up the lock. A failed deletion
    // leaves the document on screen, still locked.
    Buida();
    Documento->clear();
    // The account stays, for its next document.
    Documento->setEnabled(true);
    Documento->setFocus(Qt::OtherFocusReason);
    fPosicio = tKDFAICPosicio::Document;
    RefrescaBotons();
    return true;
}

void TKDFAIC::KDMostraConsum(const QString& parClient, const QString& parNumero)
{
    if (NivellAccesOperacio(OperacioConsums) == AcNingun)
        return;
    MostraConsums();
    if (KDFAIC == nullptr)
        return;
    // A shown document is left as Enter on the bar leaves it; one being typed stays.
    if (KDFAIC->Estat() == tKDFAICEstat::Mostra && KDFAIC->BotoINT->isEnabled())
        KDFAIC->BotoINT->click();
    // A document still on screen, such as one being typed, is not replaced: the request is dropped
    // without a message.
    if (KDFAIC->Estat() != tKDFAICEstat::Buit)
        return;
    KDFAIC->Codi->setText(parClient.trimmed());
    KDFAIC->Documento->setText(parNumero.trimmed());
    // Acts as Enter on the number does: an existing one is shown and an unknown one starts a new
    // document. Unlike that key, an empty number only brings the warning that it is not valid.
    KDFAIC->Carrega();
}

void MostraConsums() { ObreFinestraMDI(KDFAIC, OperacioConsums); }
