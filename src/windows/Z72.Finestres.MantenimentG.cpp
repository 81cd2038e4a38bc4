/*
 * Drives a maintenance window that shows one document at a time: a code, a grid of lines and an
 * optional observations panel. A document is read through MouDocument, shown in state etMostra,
 * and becomes editable when the grid takes the focus and SetEstat obtains the record lock.
 * AcabaEdicioReixa passes the lines to the back end and, if that fails, returns to the earlier
 * state. Buttons, keys and closing all decide from the same three things: fEstat, fPosicio and the
 * current page. Reixa->UsuariHaModificat serves as the change flag for the whole window,
 * observations included.
 */
#include "Z72.Finestres.MantenimentG.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.MantenimentG_B.h"
#include "Z72.FinestresDef.h"

#include <QApplication>
#include <QDomDocument>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>

namespace {

// The kmb values are separate bits to be ORed into a button set, so kmbYes | kmbNo is 3. The kmr
// values are answers, compared whole with what Pregunta returns.
constexpr int kmbYes = 1;
constexpr int kmbNo = 2;
constexpr int kmbOK = 4;
constexpr int kmbCancel = 8;
constexpr int kmrOk = 1;
constexpr int kmrYes = 6;
constexpr int kmrNo = 7;

// Scope of the stored observations height: common database, per user.
constexpr quint8 kAmbitUsuariComu = 2;
// Height in pixels of the drag bar. It enters every height sum below, so the layout and the resize
// checks must keep using the same constant.
constexpr int kAlcadaSplitter = 4;
constexpr int kTopReixa = 56;
// Maximum length, in characters, of the joined text built by CalculaNomUsuaris.
constexpr int kMaxNomUsuaris = 1000;

}  // namespace

TZ72MantGridF::TZ72MantGridF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72MantMDIF(aOwner, parNumFinestra, parOpcions)
{
    Descripcio = new tZ72Descripcio(PanellPrincipal);
    Descripcio->setObjectName(QStringLiteral("Descripcio"));
    Descripcio->setGeometry(280, 20, 320, 22);

    Reixa = new tZ72StringGrid(PanellPrincipal);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->OnObtePropietatsCelda = [this](tZ72GridAbstracte* s, int c, int r, tZ72GridPropietatsCelda& p) {
        ReixaObtePropietatsCelda(s, c, r, p);
    };
    Reixa->OnCellSelect = [this](tZ72GridAbstracte* s, int c, int r) { ReixaCellSelect(s, c, r); };
    Reixa->OnResize = [this](tZ72StringGrid*) { ReixaResize(); };
    Reixa->OnEnter = [this](tZ72StringGrid*) { ReixaEnter(); };
    Reixa->OnPolsatRetroCol1Fila1 = [this](tZ72StringGrid*) { ReixaPolsatRetroCol1Fila1(); };

    PeuReixa = new tZ72Separa(PanellPrincipal);
    PeuReixa->setObjectName(QStringLiteral("PeuReixa"));
    PeuReixa->hide();

    SplitterOBSERVACIO = new QWidget(Mant);
    SplitterOBSERVACIO->setObjectName(QStringLiteral("SplitterOBSERVACIO"));
    SplitterOBSERVACIO->setCursor(Qt::SplitVCursor);
    SplitterOBSERVACIO->hide();
    // The bar is a plain QWidget with no drag signals, so its mouse events are picked up in
    // eventFilter.
    SplitterOBSERVACIO->installEventFilter(this);

    connect(BotoANTERIOR, &QAbstractButton::clicked, this, [this] { BotoANTERIORClick(); });
    connect(BotoSEGUENT, &QAbstractButton::clicked, this, [this] { BotoSEGUENTClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    // BotoINT and the memo are watched for loss of focus, which eventFilter turns into BotoINTExit
    // and MemoEditOBSERVACIOExit.
    BotoINT->installEventFilter(this);
    MemoEditOBSERVACIO->installEventFilter(this);
}

TZ72MantGridF::~TZ72MantGridF() = default;

TZ72MantGridF_B* TZ72MantGridF::GetBackEnd() const
{
    // Gives null when there is no back end or it is of another class, so callers test the result
    // before use.
    return qobject_cast<TZ72MantGridF_B*>(fBackEnd);
}

void TZ72MantGridF::SetBackEnd(TZ72MantGridF_B* parBackEnd)
{
    tZ72FillaMDIF::SetBackEnd(parBackEnd);
}

void TZ72MantGridF::FormCreate()
{
    tZ72MantMDIF::FormCreate();
    QPalette p = TitolFitxer->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(ColorMarcs));
    TitolFitxer->setPalette(p);
    Reixa->SetColor(ColorMarcs);
    PeuReixa->SetColor(ColorMarcs);
    ColocaControls();
}

QString TZ72MantGridF::TextPregunta(int parIdTexte)
{
    switch (parIdTexte) {
    case 1900:
        return TextIdioma(1900, QStringLiteral("¿Desea abandonar los cambios realizados en el documento?"));
    case 1901:
        return TextIdioma(1901, QStringLiteral("¿Desea abandonar el documento nuevo?"));
    case 1902:
        return TextIdioma(1902, QStringLiteral("¿Desea suprimir el documento completo?"));
    case 1903:
        return TextIdioma(1903, QStringLiteral("¿Desea guardar los cambios del documento antes de cerrar?"));
    default:
        return TextIdioma(parIdTexte, QString());
    }
}

int TZ72MantGridF::Pregunta(int parIdTexte, int parBotons, int parBotoDefecte)
{
    // Returns the kmr code of the button pressed. Callers compare it with the one answer that lets
    // them go on, so any other result counts as a refusal.
    return MostraMissatge(TextPregunta(parIdTexte), mtConfirmation, parBotons, 0, windowTitle(), parBotoDefecte);
}

void TZ72MantGridF::DonaCampCodi(QString& parCamps)
{
    // A window without a code field yields an empty name rather than a null access.
    parCamps = Codi ? Codi->CampTaula.trimmed() : QString();
}

// The lock is requested on the change into etModificant or etAlta, not when the state is already
// the requested one. A refusal leaves fEstat untouched and nothing is returned, so a caller that
// needs editing must read fEstat afterwards, as ReixaEnter does.
void TZ72MantGridF::SetEstat(tEstat Value)
{
    TZ72MantGridF_B* b = GetBackEnd();
    if (b && b->Taula && Codi && (Value == etModificant || Value == etAlta) && fEstat != Value) {
        const QString codi = Codi->TextSenseFormat().trimmed();
        QString titular;
        bool pres = true;
        try {
            // An empty code has nothing to lock and passes. An exception while locking counts as a
            // refusal; if no holder's name was filled in, the message then speaks of another user
            // in general.
            pres = codi.isEmpty() || b->BloquejaClau({codi}, titular);
        } catch (const Exception&) {
            pres = false;
        }
        if (!pres && Value == etModificant) {
            SetPosicio(poMRBotons);
            BotoINT->setFocus();
            QString text = TextIdioma(40744, QStringLiteral("El registro %1 lo está modificando %2 en otro puesto o ventana: "
                                                            "puede verlo, pero no modificarlo hasta que lo deje."));
            // The two-argument form of arg replaces both places in one pass, so a code that itself
            // contains "%2" is not expanded again.
            text = text.arg(codi, titular.isEmpty() ? QStringLiteral("otro usuario")
                                                    : QStringLiteral("el usuario %1").arg(titular));
            MostraMissatge(text, mtWarning, kmbOK, 0, windowTitle(), bdAceptar);
            return;
        }
    }
    // Going back to empty ends the hold on the record, so other users can edit it.
    if (b && Value == etBuit)
        b->DesbloquejaRegistre();
    tZ72MantMDIF::SetEstat(Value);
}

// Runs after a document has been read. A document just read is on view and not being edited, so a
// lock left from the previous one is released first.
void TZ72MantGridF::NotificacioLecturaReixa()
{
    if (TZ72MantGridF_B* b = GetBackEnd())
        b->DesbloquejaRegistre();
    SetEstat(etMostra);
    SetPosicio(poMRBotons);
    BotoINT->setFocus();
    ActivaPestanyesExtra(true);
}

void TZ72MantGridF::TornaAlCodi()
{
    // isVisible() also depends on the parent widgets, so the page is switched before the code
    // field is tested for focus.
    if (PageControl->currentWidget() != Mant)
        CanviaAPagina(PageControl->indexOf(Mant));
    SetPosicio(poMRCodi);
    if (Codi->isVisible() && Codi->isEnabled())
        Codi->setFocus();
}

// Extra-field pages and the observations memo are switched together: off while the window is
// blank, on once a document has been read or saved.
void TZ72MantGridF::ActivaPestanyesExtra(bool parActiva)
{
    for (int i = 0; i < PageControl->count(); ++i)
        if (EsPestanyaCampsExtra(PageControl->widget(i)))
            PageControl->widget(i)->setEnabled(parActiva);
    MemoEditOBSERVACIO->SetEnabled(parActiva);
}

// Returns true only when the back end has found and loaded a document; the window then goes to the
// viewing state. BotoINIClick relies on false to know that it must blank the window itself.
bool TZ72MantGridF::MouDocument(tZ72MantenimentMoviment parMoviment)
{
    TZ72MantGridF_B* b = GetBackEnd();
    if (!b || !b->Taula)
        return false;
    QString camps;
    DonaCampCodi(camps);
    if (!b->Moure(parMoviment, vLlistaObj, true, camps, Reixa))
        return false;
    NotificacioLecturaReixa();
    return true;
}

bool TZ72MantGridF::ReixaSenseLinies()
{
    // One blank row counts as no lines, because DeixaUnaFilaBuida leaves such a row in an empty
    // grid. Two blank rows do not count as empty here.
    return Reixa->RowCount() == 0 || (Reixa->RowCount() == 1 && Reixa->EstaFilaBuida(0));
}

void TZ72MantGridF::DeixaUnaFilaBuida()
{
    if (Reixa->RowCount() == 0)
        Reixa->SetRowCount(1);
}

void TZ72MantGridF::PosaTotEnBlanc()
{
    tZ72MantMDIF::PosaTotEnBlanc();
    // The cell editor is closed before the rows go, so it is not left on a row that no longer
    // exists. The change flag is cleared after both steps, so neither can leave the blank grid
    // looking modified.
    Reixa->AmagaEditor(false);
    Reixa->SetRowCount(0);
    Reixa->UsuariHaModificat = false;
    fAfegirLiniesALesExistents = false;
    ActivaPestanyesExtra(false);
}

void TZ72MantGridF::CarregaLlistaObjectes()
{
    tZ72MantMDIF::CarregaLlistaObjectes();
}

// --- Opening and closing ---------------------------------------------------------------------

QString TZ72MantGridF::IdentificadorObservacions() const
{
    // The key comes from the run-time Qt class name, so each window class with its own meta-object
    // keeps its own height: TZ72MantGridF gives IDMOBS_TZ72MANTGRIDF. Renaming a class makes it
    // lose the height stored under the old name.
    return QStringLiteral("IDMOBS_") + QString::fromLatin1(metaObject()->className()).toUpper();
}

// Zero means "nothing usable stored": no global object, no configuration, or a text that is not a
// positive number. " 200 " gives 200, while "abc" and "-5" give 0, and ObraTaules then takes the
// default height.
int TZ72MantGridF::AlcadaObservacionsGuardada() const
{
    if (!ExisteixGLOB())
        return 0;
    std::unique_ptr<QDomDocument> xml;
    if (!LlegeixConfiguracioXML(kAmbitUsuariComu, IdentificadorObservacions(), GLOB().LUsuari(), nullptr, xml) || !xml)
        return 0;
    QString valor;
    tZ72DialegDEF::CarregaDefinicioConfiguracioControl(QStringLiteral("HeightObs"), valor, *xml);
    bool ok = false;
    const int alcada = valor.trimmed().toInt(&ok);
    return ok && alcada > 0 ? alcada : 0;
}

void TZ72MantGridF::GuardaAlcadaObservacions()
{
    if (!ExisteixGLOB())
        return;
    std::unique_ptr<QDomDocument> xml;
    // Stores the height the panel really has on screen, which can be less than fAlcadaObservacions
    // when ColocaControls had to shrink it.
    tZ72DialegDEF::CreaDefinicioConfiguracio(xml, QStringLiteral("HeightObs"), QString::number(PanelOBSERVACIO->height()));
    if (xml)
        GravaConfiguracioXML(kAmbitUsuariComu, IdentificadorObservacions(), GLOB().LUsuari(), nullptr, *xml);
}

int TZ72MantGridF::AlcadaMinimaPrincipal() const
{
    // isHidden() reports an explicit hide, so the answer is also right before the window has been
    // shown, when isVisible() would still be false.
    return PanelOBSERVACIO->isHidden() ? 311 : 261;
}

// A height that does not fit is replaced by the minimum, not trimmed. With a page of 500 and a
// wanted height of 250, 250 + 261 + 4 is 515, so the minimum is used. A page height of 0 means
// there is no layout yet, and the test is skipped.
void TZ72MantGridF::AplicaAlcadaObservacions(int parAlcada)
{
    const int pagina = Mant->height();
    int alcada = qMax(AlcadaMinimaObservacions, parAlcada);
    if (pagina > 0 && pagina < alcada + AlcadaMinimaPrincipal() + kAlcadaSplitter)
        alcada = AlcadaMinimaObservacions;
    fAlcadaObservacions = alcada;
    ColocaControls();
}

void TZ72MantGridF::ObraTaules()
{
    tZ72MantMDIF::ObraTaules();
    PosaTotEnBlanc();
    TornaAlCodi();
    SplitterOBSERVACIO->setVisible(!PanelOBSERVACIO->isHidden());
    if (!PanelOBSERVACIO->isHidden()) {
        const int guardada = AlcadaObservacionsGuardada();
        AplicaAlcadaObservacions(guardada > 0 ? guardada : AlcadaObservacionsDefecte);
    }
}

void TZ72MantGridF::TancaTaules()
{
    tZ72MantMDIF::TancaTaules();
    // With the panel hidden nothing is written, so a height stored earlier survives.
    if (!PanelOBSERVACIO->isHidden()) {
        try {
            GuardaAlcadaObservacions();
        } catch (const Exception&) {
            // A setting that cannot be stored never keeps the window from closing.
        }
    }
    PosaTotEnBlanc();
    TornaAlCodi();
}

// --- Layout ----------------------------------------------------------------------------------

void TZ72MantGridF::ColocaControls()
{
    tZ72MantMDIF::ColocaControls();
    // Until the grid exists, only the base layout can be applied.
    if (!Reixa)
        return;
    // Before the page has a size of its own, its size is estimated from the PageControl, less an
    // allowance of 4 in width and 24 in height.
    const int amplada = Mant->width() > 0 ? Mant->width() : PageControl->width() - 4;
    const int alcadaPagina = Mant->height() > 0 ? Mant->height() : PageControl->height() - 24;
    if (!PanelOBSERVACIO->isHidden()) {
        // With a page of 600 and a wanted height of 400, 196 is left for the main panel, 65 short
        // of 261; the observations drop to 335 and the main panel gets 261. If they stop at their
        // own minimum, the main panel stays below its limit. fAlcadaObservacions is not changed,
        // so the wanted height returns when the window grows.
        int obs = qMax(AlcadaMinimaObservacions, fAlcadaObservacions);
        int principal = alcadaPagina - obs - kAlcadaSplitter;
        if (principal < AlcadaMinimaPrincipal()) {
            // The observations panel gives up the main panel's shortfall.
            obs = qMax(AlcadaMinimaObservacions, obs - (AlcadaMinimaPrincipal() - principal));
            principal = alcadaPagina - obs - kAlcadaSplitter;
        }
        PanellPrincipal->setGeometry(0, 0, amplada, qMax(0, principal));
        SplitterOBSERVACIO->setGeometry(0, PanellPrincipal->height(), amplada, kAlcadaSplitter);
        PanelOBSERVACIO->setGeometry(0, PanellPrincipal->height() + kAlcadaSplitter, amplada, obs);
        SplitterOBSERVACIO->raise();
    } else {
        PanellPrincipal->setGeometry(0, 0, amplada, qMax(0, alcadaPagina));
    }
    const int peu = PeuReixa->isHidden() ? 0 : 24;
    // The footer's 24 pixels are reserved only while it is shown. For a width of 800 and a panel
    // height of 400 with the footer, the grid is 774 wide and 400 - 56 - 8 - 24 = 312 high, and it
    // never goes below 40.
    Reixa->setGeometry(13, kTopReixa, qMax(0, amplada - 26), qMax(40, PanellPrincipal->height() - kTopReixa - 8 - peu));
    // Called directly because setGeometry with an unchanged size brings no resize event, and the
    // footer must still follow the grid.
    ReixaResize();
}

void TZ72MantGridF::ReixaResize()
{
    Reixa->AplicaColWidthsiTitols();
    if (!PeuReixa->isHidden()) {
        // bottom() is the last pixel row inside the grid, so bottom() + 1 - 2 lays the footer two
        // pixels over it. A grid at 56 with height 312 puts the footer at 366; raise() then keeps
        // the overlap on top.
        PeuReixa->setGeometry(Reixa->x(), Reixa->geometry().bottom() + 1 - 2, Reixa->width(), 24);
        PeuReixa->raise();
    }
}

// Uses the same sum as ColocaControls, so an accepted height is not shrunk afterwards. On a page
// of 600 with an observations minimum below that, 335 is accepted and 336 refused, as it would
// leave 260 for the main panel.
bool TZ72MantGridF::SplitterOBSERVACIOCanResize(int parAlcadaObservacions)
{
    const int pagina = Mant->height();
    return parAlcadaObservacions >= AlcadaMinimaObservacions &&
           pagina - parAlcadaObservacions - kAlcadaSplitter >= AlcadaMinimaPrincipal();
}

bool TZ72MantGridF::FormCanResize(int parNovaAlcada)
{
    // What the window needs around the page is taken as constant during a resize. With a window of
    // 700, a page of 600 and the observations hidden, that is 100, so new heights from 411 up are
    // accepted.
    const int altres = height() - Mant->height();
    const int minim = AlcadaMinimaPrincipal() + (PanelOBSERVACIO->isHidden() ? 0 : AlcadaMinimaObservacions + kAlcadaSplitter);
    return parNovaAlcada - altres >= minim;
}

bool TZ72MantGridF::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == SplitterOBSERVACIO) {
        if (e->type() == QEvent::MouseButtonPress) {
            // Holds the last mouse height used during a drag, and -1 when there is none. It is in
            // screen coordinates because the bar itself moves while being dragged, which would
            // shift local ones.
            fArrossegantSplitter = static_cast<QMouseEvent*>(e)->globalPosition().toPoint().y();
            return true;
        }
        if (e->type() == QEvent::MouseMove && fArrossegantSplitter >= 0) {
            const int y = static_cast<QMouseEvent*>(e)->globalPosition().toPoint().y();
            // Moving up enlarges the panel: from 200 high, a move from 500 to 480 gives 200 -
            // (-20) = 220.
            const int nova = PanelOBSERVACIO->height() - (y - fArrossegantSplitter);
            // A refused step keeps the old reference point, so the bar starts moving again only
            // when the pointer is back at a position that fits.
            if (SplitterOBSERVACIOCanResize(nova)) {
                fAlcadaObservacions = nova;
                fArrossegantSplitter = y;
                ColocaControls();
            }
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            fArrossegantSplitter = -1;
            return true;
        }
    } else if (watched == BotoINT && e->type() == QEvent::FocusOut) {
        // The focus events are not consumed: after the handler they go on to the base filter
        // below.
        BotoINTExit();
    } else if (watched == MemoEditOBSERVACIO && e->type() == QEvent::FocusOut) {
        MemoEditOBSERVACIOExit();
    }
    return tZ72MantMDIF::eventFilter(watched, e);
}

// --- Grid events -----------------------------------------------------------------------------

void TZ72MantGridF::ReixaObtePropietatsCelda(tZ72GridAbstracte*, int, int, tZ72GridPropietatsCelda& parPropietats)
{
    // Users without the right to modify see the cells in the inactive background colour.
    if (!TeDretModificar() && ExisteixGLOB()) {
        parPropietats.ColorFons = GLOB().InactiuFonsColor;
        parPropietats.ColorFonsCeldesInactives = GLOB().InactiuFonsColor;
    }
}

void TZ72MantGridF::ReixaCellSelect(tZ72GridAbstracte*, int, int)
{
    // Selections made by code while the focus is elsewhere must not move the window's position
    // into the grid.
    if (!Reixa->Focused())
        return;
    // Columns beyond the last grid position share that last one, and a column of -1 counts as the
    // first.
    const int col = qBound(0, Reixa->Col(), int(poMRReixaColUltim - poMRReixaCol1));
    SetPosicio(tZ72Posicio(int(poMRReixaCol1) + col));
}

void TZ72MantGridF::ReixaEnter()
{
    if (fEstat != etAlta && fEstat != etModificant) {
        // Entering the grid is what starts an edit, and so what requests the lock.
        SetEstat(etModificant);
        // Another holds the document: it stays shown only.
        if (fEstat != etModificant)
            return;
        SetPosicio(fPosicio);
    }
    // The new focus may not change the cell, so the selection handler is run by hand to set the
    // position. The one installed in the constructor ignores the two -1 and reads the column from
    // the grid.
    if (Reixa->OnCellSelect)
        Reixa->OnCellSelect(Reixa, -1, -1);
}

void TZ72MantGridF::ReixaPolsatRetroCol1Fila1()
{
    PosaTotEnBlanc();
    TornaAlCodi();
}

void TZ72MantGridF::MemoEditOBSERVACIOExit()
{
    // Merely leaving the memo while editing counts as a change; the text is not compared. During a
    // save the state is already etMostra when BotoINT takes the focus, so that exit does not set
    // the flag.
    if (fEstat != etBuit && fEstat != etMostra)
        Reixa->UsuariHaModificat = true;
}

void TZ72MantGridF::PageControlChange()
{
    tZ72MantMDIF::PageControlChange();
    SetPosicio(fPosicio);
}

// --- Buttons ---------------------------------------------------------------------------------

void TZ72MantGridF::BotoANTERIORClick()
{
    if (!EnEdicioGlobal())
        MouDocument(t40MRM_Anterior);
}

void TZ72MantGridF::BotoSEGUENTClick()
{
    if (!EnEdicioGlobal())
        MouDocument(t40MRM_Seguent);
}

void TZ72MantGridF::BotoFINClick()
{
    if (EnEdicioGlobal())
        return;
    // With a document present this button saves, otherwise it goes to the last document.
    // FormKeyDown and FormCloseQuery also save by clicking it.
    if (fEstat != etBuit)
        AcabaEdicioReixa();
    else
        MouDocument(t40MRM_Ultim);
}

void TZ72MantGridF::BotoINIClick()
{
    if (EnEdicioGlobal())
        return;
    auto neteja = [this] {
        PosaTotEnBlanc();
        TornaAlCodi();
    };
    // The same button goes to the first document when blank, abandons an edit, or moves from the
    // buttons into the data when a document is shown. Other states, such as etAltaPerReferencia,
    // do nothing.
    switch (fEstat) {
    case etBuit:
        MouDocument(t40MRM_Primer);
        return;
    case etAlta:
    case etModificant: {
        // A new document without lines has nothing to lose and is dropped without a question.
        if (fEstat == etAlta && ReixaSenseLinies()) {
            neteja();
            return;
        }
        const tEstat abans = fEstat;
        if (Pregunta(abans == etAlta ? 1901 : 1900, kmbYes | kmbNo, bdNo) != kmrYes)
            return;
        Reixa->AmagaEditor(false);
        SetEstat(etMostra);
        SetPosicio(poMRBotons);
        BotoINT->setFocus();
        // An abandoned change is undone by reading the stored document again, which also releases
        // the lock. A new document, or one that cannot be read again, leaves the window blank.
        if (abans == etModificant && MouDocument(t40MRM_IniciaBuscar))
            return;
        neteja();
        return;
    }
    case etMostra:
        if (PageControl->currentWidget() == Mant) {
            Reixa->Posiciona(0, 0);
            Reixa->SetFocus();
        } else if (QWidget* pagina = PageControl->currentWidget()) {
            // The focus chain runs on past the page, so the next widget is accepted only if it
            // lies inside it; an empty page leaves the focus alone.
            if (QWidget* primer = pagina->nextInFocusChain(); primer && pagina->isAncestorOf(primer))
                primer->setFocus();
        }
        return;
    default:
        return;
    }
}

void TZ72MantGridF::BotoINTClick()
{
    PosaTotEnBlanc();
    SetPosicio(poMRCodi);
    if (PageControl->currentWidget() != Mant)
        CanviaAPagina(PageControl->indexOf(Mant));
    if (Codi->isVisible())
        Codi->setFocus();
}

void TZ72MantGridF::BotoINTExit()
{
    if (EsPestanyaDades() && PageControl->currentWidget() != Mant)
        SetPosicio(poMRCodi);
}

void TZ72MantGridF::BotoSUPClick()
{
    if (EnEdicioGlobal())
        return;
    // The position decides what is deleted: the whole document from the buttons, or the selected
    // lines from the grid. In other positions nothing happens.
    if (fPosicio == poMRBotons) {
        if (Pregunta(1902, kmbOK | kmbCancel, bdCancelar) != kmrOk)
            return;
        TZ72MantGridF_B* b = GetBackEnd();
        QString camps;
        DonaCampCodi(camps);
        if (!b || !b->EsborraoRenombra(vLlistaObj, camps, false)) {
            // Nothing was deleted: the document stays shown and the user is told why.
            MostraMissatge(b ? b->MissatgeErrorGrava : QString(), mtError, kmbOK, 0, windowTitle(), bdAceptar);
            return;
        }
        PosaTotEnBlanc();
        TornaAlCodi();
        return;
    }
    if (EsPosicioReixa()) {
        // A handler that returns false cancels the deletion before any row is touched. With no
        // handler set, the deletion goes ahead.
        if (Reixa->OnUsuariEsborraFilesSeleccionades && !Reixa->OnUsuariEsborraFilesSeleccionades(Reixa))
            return;
        Reixa->EsborraFilesSeleccionades();
        // The rows go from the grid alone; the stored document changes when the lines are next
        // saved.
        Reixa->UsuariHaModificat = true;
        DeixaUnaFilaBuida();
    }
}

// --- Saving ----------------------------------------------------------------------------------

bool TZ72MantGridF::AcabaEdicioReixa()
{
    // The blank row under the cursor is removed before validation, so a line that was opened but
    // never filled does not block the save. While an editor is open on it the row stays and is
    // validated.
    const bool filesEnBlanc = Reixa->Opcions().testFlag(toGrid_PermetFilesEnBlanc);
    if (!filesEnBlanc && Reixa->RowCount() > 0 && Reixa->Row() >= 0 && Reixa->Row() < Reixa->RowCount() &&
        Reixa->EstaFilaBuida(Reixa->Row()) && !Reixa->MostrantInplaceEdit())
        Reixa->EsborraFiles(Reixa->Row());
    if (!Reixa->ValidaEditoriLinea(true)) {
        QApplication::beep();
        return false;
    }
    // Both values are kept before SetEstat overwrites the state: they choose the kind of save
    // below and restore the edit if it fails.
    const tEstat abans = fEstat;
    const bool modificatAbans = Reixa->UsuariHaModificat;
    SetEstat(etMostra);
    SetPosicio(poMRBotons);
    BotoINT->setFocus();

    // Blank rows at the end always go; those in between go only if the grid does not permit them.
    // A, blank, B, blank becomes A, blank, B with the option and A, B without it. Deleting from
    // the bottom up keeps the indexes still to be visited valid.
    while (Reixa->RowCount() > 0 && Reixa->EstaFilaBuida(Reixa->RowCount() - 1))
        Reixa->EsborraFiles(Reixa->RowCount() - 1);
    if (!filesEnBlanc)
        for (int f = Reixa->RowCount() - 1; f >= 0; --f)
            if (Reixa->EstaFilaBuida(f))
                Reixa->EsborraFiles(f);

    TZ72MantGridF_B* b = GetBackEnd();
    QString camps;
    DonaCampCodi(camps);
    // True for a document that already existed and is being saved as a whole; false for the two
    // kinds of new document and when lines are being added to an existing one.
    const bool esborrarAbans = abans != etAltaPerReferencia && abans != etAlta && !fAfegirLiniesALesExistents;
    bool gravat = false;
    if (b) {
        // An exception is turned into an ordinary failed save with its text in MissatgeErrorGrava,
        // so the recovery below runs in both cases.
        try {
            gravat = b->GravaReixa(vLlistaObj, Reixa, fCampError, fTipusError, esborrarAbans, camps);
        } catch (const Exception& e) {
            fTipusError = bdErr_Otro;
            fCampError.clear();
            b->MissatgeErrorGrava = e.message();
            gravat = false;
        }
    }
    if (!gravat) {
        // Nothing was stored: the window goes back to editing with the lines as typed, so
        // that it never looks saved; the derived window reports fTipusError and fCampError.
        if (fTipusError == bdErr_No)
            fTipusError = bdErr_Otro;
        // SetEstat requests the lock again here, because the state passed through etMostra; in
        // this class only etBuit releases it.
        SetEstat(abans);
        // The flag stays set while there are rows, so FormCloseQuery still sees unsaved work after
        // a failed save.
        Reixa->UsuariHaModificat = modificatAbans || Reixa->RowCount() > 0;
        SetPosicio(poMRReixaCol1);
        return false;
    }
    // Saved: the document is no longer being edited.
    if (b)
        b->DesbloquejaRegistre();
    // After adding lines the document is read back, so that the grid shows it as stored and not
    // just as typed.
    if (fAfegirLiniesALesExistents) {
        fAfegirLiniesALesExistents = false;
        MouDocument(t40MRM_IniciaBuscar);
    } else {
        Reixa->UsuariHaModificat = false;
    }
    ActivaPestanyesExtra(true);
    DeixaUnaFilaBuida();
    return true;
}

// --- Keys and closing ------------------------------------------------------------------------

void TZ72MantGridF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const bool enMant = PageControl->currentWidget() == Mant;
    // Setting Key to 0 marks a key as handled, and the code after the base call depends on this.
    const bool modificadors = Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (fPosicio == poMRBotons && enMant) {
        if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && !modificadors) {
            // Scrolls the view without moving the current cell, and stays within the rows: with 10
            // rows and the top at 9, Down computes 10 and is held at 9.
            const int fila = qBound(0, Reixa->TopRow() + (Key == Qt::Key_Down ? 1 : -1), qMax(0, Reixa->RowCount() - 1));
            Reixa->SetTopRow(fila);
            Key = 0;
            return;
        }
        if (Key == Qt::Key_Backspace && TeDretModificar()) {
            Key = 0;
            Reixa->SetCol(0);
            // A blank last row is reused, so repeated presses do not pile up empty lines. SetFocus
            // then goes through ReixaEnter, which starts the edit.
            if (Reixa->RowCount() == 0 || !Reixa->EstaFilaBuida(Reixa->RowCount() - 1))
                Reixa->SetRowCount(Reixa->RowCount() + 1);
            Reixa->SetRow(Reixa->RowCount() - 1);
            Reixa->SetFocus();
            Reixa->EntraACellActual();
            return;
        }
    }
    tZ72MantMDIF::FormKeyDown(Key, Shift);
    if (Key == 0 || enMant || !EsPestanyaDades())
        return;
    QWidget* pagina = PageControl->currentWidget();
    QWidget* focus = QApplication::focusWidget();
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && focus && pagina->isAncestorOf(focus)) {
        // Return on the last field of an extra page acts as the save button. The field is the last
        // one when the next widget in the focus chain lies outside the page.
        QWidget* seguent = focus->nextInFocusChain();
        const bool ultim = !seguent || !pagina->isAncestorOf(seguent);
        if (ultim && BotoFIN->isEnabled()) {
            BotoFIN->click();
            Key = 0;
        }
    } else if (Key == Qt::Key_Backspace && fPosicio == poMRBotons) {
        // Takes the last widget that accepts Tab in the order of the child tree, which need not be
        // the tab order.
        QWidget* ultim = nullptr;
        for (QWidget* w : pagina->findChildren<QWidget*>())
            if (w->focusPolicy() & Qt::TabFocus)
                ultim = w;
        if (ultim)
            ultim->setFocus();
    }
}

bool TZ72MantGridF::FormCloseQuery()
{
    if (!tZ72MantMDIF::FormCloseQuery())
        return false;
    // An open cell editor counts as unsaved work even though the change flag may not be set yet.
    if ((fEstat == etBuit || fEstat == etMostra) && !Reixa->MostrantInplaceEdit() && !Reixa->MostrantInplaceComboBox() &&
        !Reixa->UsuariHaModificat)
        return true;
    if (fEstat == etAlta && ReixaSenseLinies())
        return true;
    TZ72MantGridF_B* b = GetBackEnd();
    // Without a live connection nothing could be saved, so the window is allowed to close without
    // asking.
    if (!b || !b->Taula || !b->Taula->Connexio().Connected())
        return true;
    const int resposta = Pregunta(1903, kmbYes | kmbNo, bdSi);
    if (resposta == kmrNo)
        return true;
    // Dismissing the question without choosing Yes or No keeps the window open.
    if (resposta != kmrYes)
        return false;
    if (Reixa->isEnabled() && !Reixa->ValidaEditoriLinea(true))
        return false;
    if (BotoFIN->isEnabled())
        BotoFIN->click();
    // click() runs the save before returning, so the state now tells the outcome: a failed save is
    // back in editing, and the window stays open.
    return fEstat == etBuit || (fEstat == etMostra && !Reixa->UsuariHaModificat);
}

// --- Users -----------------------------------------------------------------------------------

void TZ72MantGridF::CalculaNomUsuaris(int parCol, QString& parNoms)
{
    parNoms.clear();
    const int p = int(fPosicio);
    // Covers the first seven grid positions; the footer range depends on the order of the
    // tZ72Posicio values from poMRPeu1 to poMRBotons.
    const bool posicioReixa = p >= int(poMRReixaCol1) && p <= int(poMRReixaCol1) + 6;
    const bool posicioPeu = p >= int(poMRPeu1) && p <= int(poMRBotons);
    if (!posicioReixa && !posicioPeu)
        return;
    // The user list is loaded on first need and reused by later calls.
    if (CacheUsuaris.Llista.isEmpty())
        tZ72FillaMDIF_B::CarregaCacheUsuaris(CacheUsuaris);
    QStringList codis;
    // Inside the grid only the current line's user is named. From the footer or the buttons all
    // lines are read, and each code is taken once in order of appearance: A, B, A gives A and B.
    if (posicioReixa) {
        if (Reixa->Row() >= 0 && Reixa->Row() < Reixa->RowCount())
            codis.append(Reixa->Cells(parCol, Reixa->Row()));
    } else {
        QSet<QString> vistos;
        for (int f = 0; f < Reixa->RowCount(); ++f) {
            const QString codi = Reixa->Cells(parCol, f);
            if (!vistos.contains(codi)) {
                vistos.insert(codi);
                codis.append(codi);
            }
        }
    }
    QStringList noms;
    for (const QString& codi : codis)
        noms.append(CacheUsuaris.NomOCodi(codi));
    // The cut is made by length alone, so the last name may be incomplete.
    parNoms = noms.join(u',').left(kMaxNomUsuaris);
}

// --- Button bar ------------------------------------------------------------------------------

void TZ72MantGridF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    // The base fills the table first and the lines below override its entries, so entries not set
    // in some branch keep the base's value.
    tZ72MantMDIF::PreparaModificacions(m);
    const bool edGlo = EnEdicioGlobal();
    const bool mant = PageControl->currentWidget() == Mant;
    const bool altraDades = EsPestanyaDades() && !mant;
    const bool buit = fEstat == etBuit;
    const bool capcalera = EsPosicioCapcalera();
    const bool reixa = EsPosicioReixa();
    const bool botons = fPosicio == poMRBotons;
    const bool potModificar = TeDretModificar();

    m[tModReixa].pEnabled = !buit && potModificar;

    m[tBotoConfig].pEnabled = edGlo;
    m[tBotoConfig].pTipusImatge = 71;
    m[tBotoConfig].pTag = 5034;

    m[tBotoF1].pEnabled = true;
    m[tBotoF1].pTag = 5002;

    if (edGlo) {
        m[tBotoF2].pTag = 10232;
        m[tBotoF2].pEnllac = 0;
    } else if (fPosicio < poMRPeu1 || fPosicio == poMRReixaEdGlo) {
        m[tBotoF2].pTag = 5003;
    } else {
        m[tBotoF2].pTag = 10232;
        m[tBotoF2].pEnabled = false;
    }

    m[tBotoF3].pEnabled = (mant && buit && capcalera) || edGlo;
    m[tBotoF3].pTag = edGlo ? 5036 : 5005;

    if (buit && capcalera) {
        m[tBotoF4].pTipusImatge = 15;
        m[tBotoF4].pTag = 5008;
    } else if (!edGlo && buit) {
        m[tBotoF4].pTag = 5007;
    } else {
        m[tBotoF4].pEnabled = !reixa;
        m[tBotoF4].pTipusImatge = 17;
        m[tBotoF4].pTag = edGlo ? 5037 : 5007;
    }

    // Moving between documents requires one on view and the position at the buttons, so it cannot
    // be started from the middle of a line.
    m[tBotoANT].pEnabled = !buit && botons;
    m[tBotoANT].pTag = 5009;
    m[tBotoSIG].pEnabled = !buit && botons;
    m[tBotoSIG].pTag = 5010;

    if (altraDades) {
        m[tBotoINS].pEnabled = false;
        m[tBotoINS].pTipusImatge = 37;
    } else if (buit && capcalera) {
        m[tBotoINS].pEnabled = false;
        m[tBotoINS].pTipusImatge = 40;
        m[tBotoINS].pTag = 5011;
    } else if (botons || reixa) {
        m[tBotoINS].pEnabled = !buit;
        m[tBotoINS].pTipusImatge = 37;
        m[tBotoINS].pTag = botons ? 19302 : 19301;
    } else {
        m[tBotoINS].pEnabled = false;
        m[tBotoINS].pTipusImatge = 39;
        m[tBotoINS].pTag = 5012;
    }

    const bool supervisor = ExisteixGLOB() && GLOB().EsSupervisor();
    // The right to modify is required in all three cases: a shown document, selected grid rows, or
    // a supervisor on the blank header. ExisteixGLOB() is tested before GLOB() is used.
    m[tBotoSUP].pEnabled = potModificar && ((fEstat == etMostra && botons) || (reixa && Reixa->NumFilesSeleccionades() > 0) ||
                                            (buit && capcalera && supervisor));
    m[tBotoSUP].pTag = buit ? 5026 : (fEstat == etMostra && botons) ? 5013 : 5025;

    m[tBotoINI].pEnabled = !edGlo;
    if (altraDades) {
        m[tBotoINI].pTipusImatge = botons ? 36 : 33;
        m[tBotoINI].pTag = botons ? 5014 : 5015;
    } else if (fEstat == etMostra && botons) {
        m[tBotoINI].pTipusImatge = 36;
        m[tBotoINI].pTag = 5014;
        // From here the button leads into the grid, and entering the grid starts an edit, hence
        // the extra right.
        m[tBotoINI].pEnabled = !edGlo && potModificar;
    } else if (buit) {
        m[tBotoINI].pTipusImatge = 35;
        m[tBotoINI].pTag = 5017;
    } else {
        m[tBotoINI].pTipusImatge = 33;
        m[tBotoINI].pTag = 5015;
    }

    if (altraDades) {
        m[tBotoFIN].pEnabled = !botons;
        m[tBotoFIN].pTipusImatge = 25;
        m[tBotoFIN].pTag = 5018;
    } else {
        // Outside global editing, the button is off only when a document is present and the
        // position is neither in the grid nor at the buttons, for example on the code field. With
        // a blank window it stays on, to reach the last document.
        m[tBotoFIN].pEnabled = !edGlo && !(!buit && !reixa && !botons);
        if (edGlo) {
            m[tBotoFIN].pTipusImatge = 31;
            m[tBotoFIN].pTag = 5019;
        } else if (fEstat == etMostra && botons) {
            m[tBotoFIN].pTipusImatge = 28;
            m[tBotoFIN].pTag = 5020;
        } else if (reixa) {
            m[tBotoFIN].pTipusImatge = 25;
            m[tBotoFIN].pTag = 5018;
        } else if (Codi->isEnabled()) {
            m[tBotoFIN].pTipusImatge = 31;
            m[tBotoFIN].pTag = 5019;
        }
    }

    m[tBotoINT].pEnabled = fEstat == etMostra && botons;
    m[tBotoINT].pTag = 5021;

    // Outside global editing this is off during an entry or a change, so the edit has to be ended
    // by saving or abandoning it.
    m[tBotoESC].pEnabled = edGlo || !(fEstat == etAltaPerReferencia || fEstat == etAlta || fEstat == etModificant);
    m[tBotoESC].pTag = 5023;
}

void TZ72MantGridF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    tZ72MantMDIF::AplicaModificacions(parModificacions);
    fExecuta1PropietatSetPosicio(Reixa, parModificacions[tModReixa]);
}

void TZ72MantGridF::ObreCercaF3CellaRefusada(tZ72DadesDeThread* parThread, const QString& parTaula)
{
    // The search is queued so that it opens after the current event has finished. By then the user
    // may have moved on, so it runs only if the window exists, the cell is the same and its editor
    // is still open.
    QPointer<TZ72MantGridF> jo(this);
    const int col = Reixa->Col(), fila = Reixa->Row();
    QMetaObject::invokeMethod(
        this,
        [jo, col, fila, parThread, parTaula] {
            if (!jo || jo->Reixa->Col() != col || jo->Reixa->Row() != fila || !jo->Reixa->MostrantInplaceEdit())
                return;
            // The window is tested again after the search, since it may have been destroyed
            // meanwhile. parThread is captured as a plain pointer and must outlive the queued
            // call. The grid advances only if a value was chosen and the editor is still open.
            if (parThread && ExecutaBuscaF3(parThread->QuinaTaulaEs(parTaula), 0) == BuscaF3Triat && jo &&
                jo->Reixa->MostrantInplaceEdit())
                jo->Reixa->AutoIncrementa(true);
        },
        Qt::QueuedConnection);
}
