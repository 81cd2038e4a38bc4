/*
 * Runs the article maintenance window on top of the TZ72MANTRF record form: opening and closing
 * tables, blanking and showing a record, changing pages, and checking codes and sections before a
 * save. The record state fEstat decides what most steps may do, and DadesArticle() gives the back
 * end with its options and article dataset. Window events are also passed to the pieces in fPeces
 * through PerCadaPeca: plain notifications answer false, while true marks a click or key as taken,
 * or a refusal. Reading a record and changing page both end in fCarregaDadesInformatives, which
 * fills the current page. A missing section is remembered in fSeccioPerCrear until it exists or
 * another number is typed.
 */
#include "KD.Operacions.MantenimentART.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.MantenimentART.Codis.h"
#include "KD.Operacions.MantenimentART.Preus.h"
#include "KD.Operacions.MantenimentART.Regles.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "KD.Tractaments.Articles.KDTCCR.h"
#include "KD.Tractaments.Articles.TallesColors.h"
#include "KD.Tractaments.KDARAP.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.MemoEx.h"
#include <QScrollBar>
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDomDocument>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include "KD.Operacions.MantenimentART.Intern.h"

TKDARMF* KDARMF = nullptr;

using namespace KDARMFIntern;

// --- Construction -------------------------------------------------------------------------------------

TKDARMF::TKDARMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDARMF"));
    ColorMarcs = kColorMarcs;
    PosaTag(this, kTextTitol);
    PosaTag(TitolFitxer, kTextTitol);
    // This program has no product window of its own yet: the window makes its back end.
    SetBackEnd(new tKDARMF_B(this));
    ReiniciaMatriuPanellOpcions();
    ReiniciaMatriuPanellOpcions();
    CreaPaginaPrincipal();
    CreaPaginaOpcions();
    CreaPaginesResumOperacions();
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    connect(Boto2LinD, &QAbstractButton::clicked, this, [this] { Boto2LinDClick(); });
    connect(BotoAnyAnterior, &QAbstractButton::clicked, this, [this] { BotoAnyAnteriorClick(); });
    connect(BotoAnySeguent, &QAbstractButton::clicked, this, [this] { BotoAnySeguentClick(); });
    // Comes last, so the pieces are mounted on a window that already has its back end, its pages
    // and its grids.
    MuntaPecesArticle(*this);
}

// The pieces belong to fPeces, a member, so they are destroyed before the base class part and the
// child widgets. A piece that put handlers on a widget has to take them off in its own destructor.
TKDARMF::~TKDARMF() = default;

// The cast is unchecked and relies on the constructor having installed a tKDARMF_B. A null back
// end comes out as null, which is what the callers test for.
tKDARMF_B* TKDARMF::DadesArticle() const
{
    return static_cast<tKDARMF_B*>(BackEnd());
}

// Gives a code just while a stored article is shown or being modified. During the entry of a new
// article it returns an empty string, even with a code typed in the field.
QString TKDARMF::CodiArticle() const
{
    if (!DadesArticle() || (fEstat != etMostra && fEstat != etModificant))
        return QString();
    return DadesArticle()->CodiActual();
}

void TKDARMF::SetKDPosicio(tKDARTPosicio parPosicio)
{
    fKDPosicio = parPosicio;
}

// With no company open the answer is false and the option is not looked up, so callers need no
// check of their own.
bool TKDARMF::EsOpcio(const char* parOpcio) const
{
    return EmpresaOberta() && OpcioActiva(Principal(), QString::fromLatin1(parOpcio));
}

// Takes ownership of the piece. A null pointer is dropped here, so the list holds real pieces.
void TKDARMF::AfegeixPeca(std::unique_ptr<tKDARMFPeca> parPeca)
{
    if (parPeca)
        fPeces.push_back(std::move(parPeca));
}

// Returns true when a piece has taken the click. Without a clicked button the pieces get tag 0.
bool TKDARMF::OfereixClic(tKDARMFBoto parBoto, QWidget* parBotoClicat)
{
    const int tag = parBotoClicat ? DonaTag(parBotoClicat) : 0;
    return PerCadaPeca([&](tKDARMFPeca& p) { return p.Clica(parBoto, tag); });
}

// Replaces the content of the summary or operations page. For another page, or with no content,
// nothing happens and the widget stays with the caller. The new content must not be the widget
// already shown, because that one is scheduled for deletion here.
void TKDARMF::PosaCosPagina(QWidget* parPagina, QWidget* parContingut)
{
    QWidget* cos = parPagina == HojaResumen ? CosResum : parPagina == HojaOperaciones ? CosOperacions : nullptr;
    if (!cos || !parContingut)
        return;
    auto* capa = static_cast<QVBoxLayout*>(cos->layout());
    // takeAt hands over the layout item, which has to be deleted here. The old widget goes through
    // deleteLater, so a call that comes from one of its own handlers does not destroy it while
    // that handler is still running.
    while (QLayoutItem* item = capa->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    parContingut->setParent(cos);
    capa->addWidget(parContingut);
}

void TKDARMF::RefrescaBotonera()
{
    tModificacionsAFerAControls modificacions;
    PreparaModificacions(modificacions);
    AplicaModificacions(modificacions);
}

tZ72Label* TKDARMF::NouLabel(QWidget* parPare, const char* parNom, int parText, const char* parDefecte)
{
    auto* l = new tZ72Label(parPare);
    l->setObjectName(QString::fromLatin1(parNom));
    l->setText(Text(parText, parDefecte));
    l->adjustSize();
    // Keeps the text number and the default next to the label, which is what Text() needs to look
    // the caption up again.
    fTextos.append({l, parText, QString::fromUtf8(parDefecte)});
    return l;
}

tZ72Edit* TKDARMF::NouEdit(QWidget* parPare, const char* parNom, const char* parCamp, tZ72TipusDada parTipus,
                           int parLongitud, int parDecimals, const QRect& parRect)
{
    auto* e = new tZ72Edit(parPare);
    e->setObjectName(QString::fromLatin1(parNom));
    e->CampTaula = QString::fromLatin1(parCamp);
    e->SetTipus(parTipus);
    e->Longitud = parLongitud;
    e->LongitudDecimals = parDecimals;
    // Decimals need room for their digits plus the separator: length 7 with 2 decimals allows 7 +
    // 2 + 1 = 10 characters, while length 7 without decimals allows 7.
    e->SetMaxLength(parLongitud + (parDecimals > 0 ? parDecimals + 1 : 0));
    // A rectangle with height 0 keeps the height the control already has.
    e->setGeometry(parRect.x(), parRect.y(), parRect.width(), parRect.height() > 0 ? parRect.height() : e->height());
    return e;
}

// --- Tables, clearing, reading ------------------------------------------------------------------------

void TKDARMF::ObraTaules()
{
    // EsOpcio answers false while no company is open, so the layout that depends on options comes
    // after the base class has done its opening.
    TZ72MANTRF::ObraTaules();
    PosaTitolPreuDefinible();
    OmpleTipusIva();
    LIVAInc1->setVisible(EsOpcio("I_IVA_INC"));
    LIvaInc2->setVisible(EsOpcio("I_IVA_INC2"));
    LIvaInc3->setVisible(EsOpcio("I_IVA_INC3"));
    PreparaReixaInformativa();
    MostraMemoMultilinia();
    MostraReixaIdiomes();
    LVar2->setText(EsOpcio("I_CAN_CAJ") ? Text(33010, "Cajas") : Text(33017, "Variable 2"));
    // The tag repeats the text number chosen for the caption one line above; the two conditions
    // have to change together.
    PosaTag(LVar2, EsOpcio("I_CAN_CAJ") ? 33010 : 33017);
    const bool divises = EsOpcio("I_MULTIDIV");
    LDivisa->setVisible(divises);
    DDivisa->setVisible(divises);
    // With several currencies the supplier's currency takes the end of the line.
    PROVEED->RecolocaComponents(divises ? 220 : 300);
    AjustaDecimalsPreus();
    fHaCanviatPanellOpcions = OmpleMatriuPanellOpcions();
    CanviUsuariSplitters();
    DisposaPanellOpcions();
    PageControl->setTabVisible(PageControl->indexOf(HojaOpciones), HiHaPanellOpcions());
    AjustaVisibilitatReixesOpcions();
    // The two option values are joined into one string so that a single search finds the kind
    // letter in either of them.
    const QString v12 = ValorOpcio(Principal(), QStringLiteral("I_VEN_CV12")) + ValorOpcio(Principal(), QStringLiteral("I_COM_CV12"));
    // The memo is as wide as 30 characters and wraps there; when document lines take the
    // description line by line (kind "L") a line is never wrapped, so what is typed is a line.
    MemoMultilinia->SetWordWrap(!(EmpresaOberta() && v12.contains(u'L')));
    // Wrapped rows never need scrolling sideways.
    MemoMultilinia->SetScrollBars(MemoMultilinia->WordWrap() ? ssVertical : ssBoth);
    // The pieces get their turn once the window has applied its own options, and the controls are
    // placed last, when the visibility set by both is known.
    PerCadaPeca([](tKDARMFPeca& p) { p.ObraTaules(); return false; });
    ColocaControls();
}

void TKDARMF::TancaTaules()
{
    // The reverse of ObraTaules: the pieces close first, while the base class still has its tables
    // open.
    PerCadaPeca([](tKDARMFPeca& p) { p.TancaTaules(); return false; });
    // Both values are taken before the panel matrix is reset and the base class closes, while they
    // still describe the session that is ending.
    fEraVisiblePanellOpcions = HiHaPanellOpcions();
    fUltimUsuariSplitters = ExisteixGLOB() ? GLOB().LUsuari() : QString();
    ReiniciaMatriuPanellOpcions();
    TZ72MANTRF::TancaTaules();
}

void TKDARMF::closeEvent(QCloseEvent* e)
{
    // The splitters are stored under the current user, so this comes before the base class handles
    // the close and needs a company still open.
    if (HiHaPanellOpcions() && ExisteixGLOB() && EmpresaOberta())
        GravaSplitters(GLOB().LUsuari());
    TZ72MANTRF::closeEvent(e);
}

bool TKDARMF::event(QEvent* e)
{
    if (e->type() != QEvent::WindowActivate)
        return TZ72MANTRF::event(e);
    PerCadaPeca([](tKDARMFPeca& p) { p.AbansActivacio(); return false; });
    const bool fet = TZ72MANTRF::event(e);
    PerCadaPeca([](tKDARMFPeca& p) { p.DespresActivacio(); return false; });
    // Back from the sections file: the section it was opened for may exist now.
    PrenSeccioCreada();
    return fet;
}

void TKDARMF::CarregaLlistaObjectes()
{
    TZ72MANTRF::CarregaLlistaObjectes();
    // Without a back end the default options stand in. Below, a grid enters the list just when its
    // option is on, and the helper skips null controls and ones the base class has already listed.
    tKDOpcionsArticle o = DadesArticle() ? DadesArticle()->Opcions : tKDOpcionsArticle();
    auto afegeix = [this](QObject* c, bool opcio) {
        if (c && opcio && !vLlistaObj.contains(c))
            vLlistaObj.append(c);
    };
    afegeix(PageControl, true);
    afegeix(ReixaInformativa, true);
    afegeix(ReixaIdiomes, o.Idiomes);
    afegeix(MemoMultilinia, o.Multilinia);
    afegeix(ReixaPreusEspecials, o.PreusEspecials);
    afegeix(ReixaTallesColors, o.TallesColors);
    afegeix(ReixaBarems, o.Barems);
    afegeix(ReixaCodisAddicionals, o.CodisAddicionals);
    afegeix(ReixaSeccionsAddicionals, o.SeccionsAddicionals);
    afegeix(ReixaPartides, o.Partides);
    afegeix(ReixaNumerosFabricacio, o.NumerosFabricacio);
    afegeix(ReixaMultimagatzem, o.MultiMagatzem);
}

void TKDARMF::PosaTotEnBlanc()
{
    TZ72MANTRF::PosaTotEnBlanc();
    // A blank window goes back to the current year, so the next article does not open on the year
    // browsed for the previous one.
    if (DadesArticle())
        DadesArticle()->SetNumAnysEnreraOperacions(0);
    fBotoMultiliniaIdiomaPolsat = false;
    fBaseTeMesTallesColors = false;
    fSeccioPerCrear.clear();
    NumDep->SetCaption(QString());
    DDivisa->SetCaption(QString());
    for (tZ72Label* l : {PRV1, PRV2, PRV3})
        l->clear();
    BuidaReixaInformativa();
    for (QWidget* w : {static_cast<QWidget*>(LReixaIdiomes), static_cast<QWidget*>(ReixaIdiomes),
                       static_cast<QWidget*>(LMemoMultilinia), static_cast<QWidget*>(MemoMultilinia)})
        w->hide();
    // Multi-line text takes precedence over languages when both options are on. In the language
    // grid column 1 alone is emptied; column 0 keeps its content.
    if (DadesArticle() && DadesArticle()->Opcions.Multilinia)
        MemoMultilinia->Clear();
    else if (DadesArticle() && DadesArticle()->Opcions.Idiomes)
        for (int r = 0; r < ReixaIdiomes->RowCount(); ++r)
            ReixaIdiomes->SetCells(1, r, QString());
    if (DadesArticle() && DadesArticle()->Opcions.TallesColors) {
        fTalles.clear();
        fColors.clear();
        // The grid may have been resized for the previous article. It returns to 13 by 13 and
        // every cell is blanked, so the loop limits below have to follow these two counts.
        ReixaTallesColors->SetColCount(13);
        ReixaTallesColors->SetRowCount(13);
        for (int r = 0; r < 13; ++r)
            for (int c = 0; c < 13; ++c)
                ReixaTallesColors->SetCells(c, r, QString());
    }
    PerCadaPeca([](tKDARMFPeca& p) { p.PosaTotEnBlanc(); return false; });
    // Going back to the main page is asked for like any page change: if a piece or the base class
    // refuses, the current page stays. PageControlChange can leave the focus on BotoINT, which is
    // why the code field takes it afterwards.
    if (PageControl->currentWidget() != Mant && PageControlChanging(PageControl->indexOf(Mant))) {
        PageControl->setCurrentWidget(Mant);
        PageControlChange();
        if (Codi->isEnabled())
            Codi->setFocus();
    }
    // An empty code tells the listeners that no article is shown any more.
    emit ArticleCanviat(QString());
}

// Runs when a record has been read, and also from PageControlChange, which uses it to fill the
// page just opened. It must therefore stand being repeated for the same article.
void TKDARMF::NotificacioLecturaRegistre()
{
    TZ72MANTRF::NotificacioLecturaRegistre();
    fBotoMultiliniaIdiomaPolsat = false;
    fCarregaDadesInformatives();
    PerCadaPeca([](tKDARMFPeca& p) { p.LecturaRegistre(); return false; });
    emit ArticleCanviat(CodiArticle());
}

// A save refreshes the captions and margins of the current page. Unlike a read, it does not call
// LecturaRegistre on the pieces or emit ArticleCanviat from here.
void TKDARMF::NotificacioGravacioRegistre(tEstat parNouEstat)
{
    TZ72MANTRF::NotificacioGravacioRegistre(parNouEstat);
    fCarregaDadesInformatives();
}

void TKDARMF::fCarregaDadesInformatives()
{
    const QString seccio = SECCION->TextSenseFormat().trimmed();
    // The department is the section number without its last two digits, by integer division:
    // section 250 gives 2 and section 99 gives 0. An empty section leaves the caption empty
    // instead of showing 0.
    NumDep->SetCaption(seccio.isEmpty() ? QString() : QString::number(TextAEnter(seccio) / 100));
    fBaseTeMesTallesColors = BaseTeVariantsTallaColor(Codi->TextSenseFormat().trimmed());
    QString cap;
    if (DadesArticle() && DadesArticle()->Taula && DadesArticle()->Taula->RecordCount() > 0)
        cap = Text(33039, "Artículo") + QStringLiteral("   ") +
              DadesArticle()->Taula->FieldByName(QStringLiteral("A_CODIGO")).toString().trimmed() + QStringLiteral("  ") +
              DadesArticle()->Taula->FieldByName(QStringLiteral("A_DESCRIP")).toString().trimmed();
    // Just the current page is filled. The others get their captions when they are opened, through
    // PageControlChange.
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == Mant) {
        CalculaMarges();
    } else if (pagina == HojaOpciones) {
        CodiDescripcioArticle->SetCaption(cap);
        TipusDadesClick();
    } else if (pagina == HojaResumen) {
        HojaResumenDesc->SetCaption(cap);
    } else if (pagina == HojaOperaciones) {
        const int enrera = DadesArticle() ? DadesArticle()->NumAnysEnreraOperacions() : 0;
        // The year shown is the I_EJERCIC option minus the years browsed back: with 2020 in the
        // option and 2 years back the caption reads "Ejercicio 2018". With 0 years back it says
        // "Ejercicio actual" and shows no number.
        const int any = ValorOpcioEnter(Principal(), QStringLiteral("I_EJERCIC")) - enrera;
        HojaOperacionesDesc->SetCaption(cap + QStringLiteral("   ") +
                                        (enrera == 0 ? Text(33128, "Ejercicio actual")
                                                     : Text(33129, "Ejercicio") + QLatin1Char(' ') + QString::number(any)));
    }
}

// Refines the base class position into fKDPosicio. Anything other than poMRCodi counts as the foot
// of the window; for poMRCodi the focused control decides.
void TKDARMF::SetPosicio(tZ72Posicio Value)
{
    if (Value != poMRCodi) {
        fKDPosicio = poKDART_Peu;
    } else {
        QWidget* f = QApplication::focusWidget();
        // Composite controls and grids give the focus to an inner editor, so an ancestor of the
        // focused widget counts as well. With no focused widget it is false for all of them, and
        // the position ends as poKDART_Camp.
        auto dins = [f](QWidget* w) { return f && w && (f == w || w->isAncestorOf(f)); };
        // For grids with several positions the current column is added to the constant of the
        // first column: column 2 of ReixaPartides gives poKDART_PAColPartida + 2. The enumeration
        // values of such a grid must therefore stay consecutive and in column order. A negative
        // column, when no cell is current, counts as column 0.
        if (f == Codi)
            fKDPosicio = poKDART_Codi;
        else if (dins(SECCION))
            fKDPosicio = poKDART_Seccio;
        else if (dins(PROVEED))
            fKDPosicio = poKDART_Proveidor;
        else if (f == P_VENTA1)
            fKDPosicio = poKDART_PV1;
        else if (f == P_VENTA2)
            fKDPosicio = poKDART_PV2;
        else if (f == P_VENTA3)
            fKDPosicio = poKDART_PV3;
        else if (dins(MemoMultilinia))
            fKDPosicio = poKDART_MemoMultilinia;
        else if (dins(ReixaIdiomes))
            fKDPosicio = tKDARTPosicio(poKDART_RIDColIdioma + qMax(0, ReixaIdiomes->Col()));
        else if (dins(ReixaPreusEspecials))
            fKDPosicio = tKDARTPosicio(poKDART_PEColTipus + qMax(0, ReixaPreusEspecials->Col()));
        else if (dins(ReixaBarems))
            fKDPosicio = tKDARTPosicio(poKDART_BAColPreuV + qMax(0, ReixaBarems->Col()));
        else if (dins(ReixaCodisAddicionals))
            fKDPosicio = poKDART_CAColCodi;
        else if (dins(ReixaNumerosFabricacio))
            fKDPosicio = poKDART_NFColNumero;
        else if (dins(ReixaPartides))
            fKDPosicio = tKDARTPosicio(poKDART_PAColPartida + qMax(0, ReixaPartides->Col()));
        else if (dins(ReixaSeccionsAddicionals))
            fKDPosicio = poKDART_SAColNumero;
        else
            fKDPosicio = poKDART_Camp;
    }
    // Called last, so that whatever the base class does on a change of position already finds the
    // new fKDPosicio.
    TZ72MANTRF::SetPosicio(Value);
}

// --- Pages and keys -----------------------------------------------------------------------------------

bool TKDARMF::PageControlChanging(int parNovaPagina)
{
    QWidget* actual = PageControl->currentWidget();
    // The question is inverted: true from a piece here means it refuses to leave the page. The
    // base class is asked after the pieces, so their refusal stops the change before it does
    // anything.
    if (PerCadaPeca([&](tKDARMFPeca& p) { return !p.PotDeixarPagina(actual); }))
        return false;
    return TZ72MANTRF::PageControlChanging(parNovaPagina);
}

void TKDARMF::PageControlChange()
{
    // Taken before the base class call, so the test further down uses the page being left even if
    // that call updates the member.
    QWidget* origen = fPestanyaOrigen;
    TZ72MANTRF::PageControlChange();
    QWidget* pagina = PageControl->currentWidget();
    // The option grids are loaded when their page is opened, not when the article is read. This
    // comes before PaginaActivada, so the pieces find the grids already filled.
    if (pagina == HojaOpciones && DadesArticle() && fEstat != etBuit)
        DadesArticle()->CarregaPestanyaOpcions(ReixaPreusEspecials, ReixaBarems, ReixaCodisAddicionals,
                                                ReixaSeccionsAddicionals, ReixaNumerosFabricacio, ReixaPartides,
                                                ReixaMultimagatzem);
    if (pagina == Mant) {
        PosaUltimControl(ClauSeleccio);
        // The base class version is called directly. The override in this class would also set
        // fKDPosicio to poKDART_Peu.
        TZ72MANTRF::SetPosicio(poMRBotons);
        if (BotoINT->isEnabled() && BotoINT->isVisible())
            BotoINT->setFocus();
    }
    PerCadaPeca([&](tKDARMFPeca& p) { p.PaginaActivada(pagina); return false; });
    // Moving into or out of EdGlo does not count as reading the record again; any other change of
    // page with an article present does.
    if (fEstat != etBuit && origen != EdGlo && pagina != EdGlo)
        NotificacioLecturaRegistre();
    // The buttons depend on the page and the state, so they are refreshed when both are settled.
    RefrescaBotonera();
}

// The first handler that wants the key takes it and sets Key to 0: first the pieces, then the
// cases of this window, then the base class.
void TKDARMF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (PerCadaPeca([&](tKDARMFPeca& p) { return p.FormKeyDown(Key, Shift); })) {
        Key = 0;
        return;
    }
    // At the start of the code field, or with the field blank, Backspace has nothing to delete. It
    // is consumed here so that the base class does not act on it.
    if (Key == Qt::Key_Backspace && fKDPosicio == poKDART_Codi && QApplication::focusWidget() == Codi &&
        (Codi->text().trimmed().isEmpty() || Codi->cursorPosition() == 0)) {
        Key = 0;
        return;
    }
    QWidget* pagina = PageControl->currentWidget();
    // Backspace on the confirm button of the options page goes back into the last row of the
    // first grid that can take the focus.
    if (Key == Qt::Key_Backspace && pagina == HojaOpciones && QApplication::focusWidget() == BotoINT) {
        // Each entry holds a grid, the column to enter, and the column to use when its single row
        // is blank. The order is the search order. ReixaBarems, for example, is entered at column
        // 3 of its last row, or at column 0 when all it has is one blank row.
        const std::tuple<tZ72StringGrid*, int, int> reixes[] = {
            {ReixaCodisAddicionals, 0, 0}, {ReixaPartides, 1, 0}, {ReixaNumerosFabricacio, 0, 0},
            {ReixaBarems, 3, 0}, {ReixaPreusEspecials, 5, 0}};
        for (const auto& [g, columna, columnaBuida] : reixes) {
            if (!g->isVisible() || !g->isEnabled() || g->RowCount() == 0)
                continue;
            const bool unaBuida = g->RowCount() == 1 && g->EstaFilaBuida(0);
            g->SetFocus();
            g->Posiciona(unaBuida ? columnaBuida : columna, g->RowCount() - 1);
            g->EntraACellActual();
            fCalEditarTotsElsCampsAlModificar = true;
            Key = 0;
            return;
        }
    }
    // The page keys change page from the confirm button; with the focus elsewhere, or with Ctrl
    // held, the key goes on to the base class.
    if ((Key == Qt::Key_PageDown || Key == Qt::Key_PageUp) && !(Shift & Qt::ControlModifier) &&
        (pagina == Mant || pagina == HojaOpciones || pagina == HojaResumen || pagina == HojaOperaciones) &&
        QApplication::focusWidget() == BotoINT) {
        const int pas = Key == Qt::Key_PageDown ? 1 : -1;
        Key = 0;
        const int n = PageControl->count();
        int i = PageControl->currentIndex();
        // Walks round the tabs, skipping hidden and disabled ones. Adding n keeps the index from
        // going negative: with 6 tabs, Page Up from 0 gives (0 - 1 + 6) % 6 = 5, and Page Down
        // from 5 gives 0. If no other tab can be used, the walk ends on the starting index and the
        // test below changes nothing.
        for (int k = 0; k < n; ++k) {
            i = (i + pas + n) % n;
            if (PageControl->isTabVisible(i) && PageControl->isTabEnabled(i))
                break;
        }
        if (i != PageControl->currentIndex() && PageControlChanging(i)) {
            PageControl->setCurrentIndex(i);
        }
        return;
    }
    TZ72MANTRF::FormKeyDown(Key, Shift);
}

// Returning true swallows the event before the control sees it. The parts on clicks and proposed
// prices just observe and let it through; the section field and the multi-line memo can stop it.
bool TKDARMF::eventFilter(QObject* watched, QEvent* e)
{
    // A click that brings the focus into a filled field selects its text once released (a drag
    // keeps the part the user chose).
    if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason &&
        qobject_cast<tZ72Edit*>(watched) && Mant->isAncestorOf(static_cast<QWidget*>(watched)))
        fEditClicat = static_cast<tZ72Edit*>(watched);
    if (e->type() == QEvent::MouseButtonRelease && fEditClicat && watched == fEditClicat.data()) {
        // The selection waits for the event loop, because the edit still has to process this
        // release and would place its cursor afterwards. The QPointer covers an edit destroyed in
        // the meantime.
        QPointer<QLineEdit> edit = fEditClicat;
        fEditClicat.clear();
        QTimer::singleShot(0, this, [edit] {
            if (edit && edit->hasFocus() && !edit->hasSelectedText() && !edit->text().isEmpty())
                edit->selectAll();
        });
    }
    if (SECCION && watched == SECCION->Editor()) {
        if (e->type() == QEvent::FocusIn)
            PrenSeccioCreada();
        // Enter, Tab or leaving the field with a section the file lacks: said here, the number
        // kept (the field's own check would empty it and open the lookup).
        bool surt = false;
        if (e->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            surt = tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab;
        } else if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason motiu = static_cast<QFocusEvent*>(e)->reason();
            // Opening a popup menu or switching to another window is not leaving the field. While
            // the message about the missing section is open, the focus it takes away is ignored as
            // well, otherwise the message would come up again.
            surt = motiu != Qt::PopupFocusReason && motiu != Qt::ActiveWindowFocusReason && !fAvisantSeccio;
        }
        if (surt && SeccioNoTrobada(SECCION->Editor()->text(), true)) {
            QPointer<QWidget> editor = SECCION->Editor();
            // The focus is put back from the event loop, since during a focus-out another widget
            // is still receiving it. After a key press the field normally still has the focus and
            // nothing is done.
            QTimer::singleShot(0, this, [editor] {
                if (editor && editor->isEnabled() && editor->isVisible() && !editor->hasFocus())
                    editor->setFocus(Qt::OtherFocusReason);
            });
            return true;
        }
    }
    if (e->type() == QEvent::FocusIn && (watched == P_COMPRA || watched == P_VENTA1 || watched == P_VENTA2 || watched == P_VENTA3))
        ProposaPreu(static_cast<tZ72Edit*>(watched));
    if (watched == MemoMultilinia && e->type() == QEvent::FocusIn) {
        // Keeps the text as it was on entering the memo; Home in column 0 puts it back.
        MemoMultilinia->TexteInicial = MemoMultilinia->PlainText();
        EntraAMemoMultilinia();
    }
    if (watched == MemoMultilinia && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int seleccio = MemoMultilinia->SelLength();
        // Counts as all selected with up to two characters missing: of 40 characters, 38 are
        // enough. For a text of two characters or fewer the threshold drops to zero or below, and
        // SelectedText() is what still demands a selection.
        const bool abasta = MemoMultilinia->SelectedText() && seleccio >= int(MemoMultilinia->PlainText().size()) - 2;
        const int llargadaFila = int(MemoMultilinia->LinesEx().GetParaString(MemoMultilinia->CaretY()).size());
        // With the whole text selected, Enter means the memo is done instead of replacing the
        // text: it goes on to the observations when they can be edited, and otherwise confirms
        // through BotoFINClick.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && abasta) {
            if ((fEstat == etAlta || fEstat == etModificant) && MemoEditOBSERVACIO && MemoEditOBSERVACIO->isVisible() &&
                MemoEditOBSERVACIO->isEnabled())
                MemoEditOBSERVACIO->setFocus();
            else
                BotoFINClick();
            return true;
        }
        // With everything selected Backspace goes back to the previous field. The key is consumed
        // even if STK_REP is disabled, so the text is not erased.
        if (k->key() == Qt::Key_Backspace && abasta) {
            if (STK_REP->isEnabled())
                STK_REP->setFocus();
            return true;
        }
        // Undoes the edits made since the memo was entered. Ctrl+Home keeps its usual meaning.
        if (k->key() == Qt::Key_Home && MemoMultilinia->CaretX() == 0 && !(k->modifiers() & Qt::ControlModifier)) {
            MemoMultilinia->SetPlainText(MemoMultilinia->TexteInicial);
            return true;
        }
        // At the end of its row End confirms the window; before that point it moves the cursor as
        // usual, and Ctrl+End is left alone.
        if (k->key() == Qt::Key_End && MemoMultilinia->CaretX() >= llargadaFila && !(k->modifiers() & Qt::ControlModifier)) {
            BotoFINClick();
            return true;
        }
    }
    return TZ72MANTRF::eventFilter(watched, e);
}

bool TKDARMF::FormCloseQuery()
{
    // With the focus in the additional sections grid (or its editor) only the focused cell decides,
    // checked quietly: the editor's text while it shows, else the cell's.
    QWidget* enfocat = QApplication::focusWidget();
    tZ72StringGrid* seccions = ReixaSeccionsAddicionals;
    if (seccions && enfocat && (enfocat == seccions || seccions->isAncestorOf(enfocat))) {
        const int col = seccions->Col(), fila = seccions->Row();
        QString text = seccions->MostrantInplaceEdit() ? seccions->ValorInplaceEdit() : seccions->Cells(col, fila);
        // Without a validator the close is allowed. The text is a local copy, so a value the
        // validator rewrites does not reach the grid.
        return !seccions->OnValidaCell || seccions->OnValidaCell(seccions, col, fila, text, false);
    }
    if (PerCadaPeca([](tKDARMFPeca& p) { return !p.PotTancar(); }))
        return false;
    return TZ72MANTRF::FormCloseQuery();
}

// --- Code entry and record rules ----------------------------------------------------------------------------

bool TKDARMF::BaseTeVariantsTallaColor(const QString& parCodi)
{
    if (!EmpresaOberta() || !DadesArticle())
        return false;
    // The leading :: selects the free function; without it the name would resolve to this method.
    return ::BaseTeVariantsTallaColor(Principal()->ConnexioEmpresa(), DadesArticle()->Opcions.TallesColors, parCodi);
}

// Checks a typed code and rewrites parCodi with its final form, which the caller puts in the
// field. It refuses the reserved 0, codes that normalise to nothing and codes that are too long;
// the rest depends on the state.
bool TKDARMF::ValidaCodiArticle(QString& parCodi)
{
    if (parCodi.trimmed() == QLatin1String("0")) {
        MostraMissatge(Text(33097, "El código 0 está reservado."), mtInformation, mbOK, TagDretAccesFinestra, windowTitle(),
                       bdAceptar);
        return false;
    }
    QString normalitzat;
    NormalitzaCodiArticleFil(parCodi, Principal(), normalitzat);
    if (normalitzat.trimmed().isEmpty())
        return false;
    parCodi = CompletaDigitControlEAN(normalitzat);
    // The limit applies to the finished code, after normalising it and completing its check digit:
    // 13 characters pass, 14 do not. This refusal shows no message.
    if (parCodi.trimmed().size() > 13)
        return false;
    // From the blank window the code may belong to a stored article, and then that article's own
    // code replaces the typed one. Finding nothing is valid too: the code is for a new article.
    if (fEstat == etBuit) {
        QString referencia;
        tZ72Opcions fila;
        BuscaArticlePerCodi(parCodi.trimmed(), QVariant(), referencia, fila, Principal());
        const QString trobat = fila.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString().trimmed();
        if (!trobat.isEmpty())
            parCodi = trobat;
        return true;
    }
    // The code on entry is passed along so that the article being modified is not reported as a
    // duplicate of itself.
    if (fEstat == etModificant)
        return !CodiArticleDuplicat(parCodi, Codi->TexteInicial.trimmed(), QStringLiteral("A_CODIGO"), true);
    return true;
}

// Leaves the shown article and starts again with parCodi in a blank window. It returns false when
// the pending changes could not be saved; the article then stays, with its own code back in the
// field.
bool TKDARMF::DeixaArticlePerCodiNou(const QString& parCodi)
{
    const QString mostrat = CodiArticle();
    // The shown article's own changes are saved under its own code: leaving its code field saves
    // them, as it always does. A refused save keeps the shown article.
    Codi->setText(mostrat);
    // There are two ways to save. With the focus in the code field, clearing it triggers the save
    // on exit, and its outcome is read from the state: still etModificant means it was refused.
    // Without the focus the save is called directly, with no question.
    if (fEstat == etModificant) {
        if (Codi->hasFocus())
            Codi->clearFocus();
        else if (GravaModificacions(false, false) != mrYes)
            return false;
        if (fEstat == etModificant)
            return false;
    }
    // Blanking also empties the code field, so the new code goes in afterwards.
    PosaTotEnBlanc();
    Codi->setText(parCodi);
    if (Codi->isVisible() && Codi->isEnabled() && !Codi->hasFocus())
        Codi->setFocus(Qt::OtherFocusReason);
    return true;
}

// Returns true when the key has been dealt with. Keys other than Enter, and Enter on a blank
// field, are left to the base class.
bool TKDARMF::CodiKeyDown(int parKey)
{
    if ((parKey != Qt::Key_Return && parKey != Qt::Key_Enter) || Codi->text().trimmed().isEmpty())
        return TZ72MANTRF::CodiKeyDown(parKey);
    // Another code typed over a shown article looks that code up or starts a new article, as in
    // the empty window: the code of a stored article is never changed from here.
    if (const QString mostrat = CodiArticle(); !mostrat.isEmpty()) {
        // The comparison uses normalised codes, so typing the shown code in another accepted form
        // does not count as another article.
        QString normalitzat;
        NormalitzaCodiArticleFil(Codi->text(), Principal(), normalitzat);
        normalitzat = CompletaDigitControlEAN(normalitzat).trimmed();
        // The reserved "0" is refused below, with the shown article kept.
        if (!normalitzat.isEmpty() && normalitzat != QLatin1String("0") && normalitzat != mostrat &&
            !DeixaArticlePerCodiNou(Codi->text()))
            return true;
    }
    QString codi = Codi->text();
    if (!ValidaCodiArticle(codi)) {
        Codi->selectAll();
        Codi->setFocus();
        return true;
    }
    if (Codi->text() != codi)
        Codi->setText(codi);
    tKDCopiesArticle copies;
    // The source code, the questions and the length check all come before the base class call that
    // creates the article. The copies are made after it, when the new article exists.
    const QString origen = Codi->vOriginal.trimmed();
    if (fEstat == etAltaPerReferencia && DadesArticle()) {
        const tKDOpcionsArticle& o = DadesArticle()->Opcions;
        QString base, talla, color;
        SeparaCodiTallaColor(origen, base, talla, color);
        auto pregunta = [this](int parText, const char* parDefecte) {
            return MostraMissatge(Text(parText, parDefecte), mtInformation, mbYes | mbNo, TagDretAccesFinestra, windowTitle(),
                                  bdNo) == mrYes;
        };
        // Sizes and colours are offered when the source is itself a base code, that is, when
        // splitting it gives back the same code. A source that is one size or colour has none of
        // its own to copy.
        if (o.TallesColors && origen == base.trimmed() && BaseTeVariantsTallaColor(origen)) {
            copies.Variants = pregunta(33122, "¿Desea copiar también las tallas y colores del artículo?");
            // A variant that would not fit under the new base stops the creation before anything is written.
            const QString llarga = copies.Variants ? VariantMassaLlarga(Principal()->ConnexioEmpresa(), origen, codi.trimmed())
                                                   : QString();
            if (!llarga.isEmpty()) {
                MostraMissatge(Text(33123, "El código de la talla/color %1 bajo el nuevo código tendría más de 13 caracteres.")
                                   .arg(llarga),
                               mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
                Codi->selectAll();
                Codi->setFocus();
                return true;
            }
        }
        if (o.PreusEspecials)
            copies.PreusEspecials = pregunta(33198, "¿Desea copiar también los precios especiales del artículo?");
        if (o.Barems)
            copies.Barems = pregunta(33199, "¿Desea copiar también los baremos del artículo?");
    }
    TZ72MANTRF::CodiKeyDown(parKey);
    // etAlta after the base class call shows that the new article was started. A failed copy does
    // not undo the article: the user is told and goes on with it.
    if (fEstat == etAlta && copies.AlgunaCopia()) {
        QString error;
        if (!CopiaArticlePerReferencia(Principal(), DadesArticle()->Opcions, origen, Codi->TextSenseFormat().trimmed(), copies,
                                       &error))
            MostraMissatge(Text(33124, "El artículo se ha creado, pero no se ha podido copiar lo pedido:") + QLatin1Char('\n') +
                               error,
                           mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    }
    return true;
}

void TKDARMF::CodiExit()
{
    TZ72MANTRF::CodiExit();
    // A blank code leaves the flag as it was; PosaTotEnBlanc is what resets it.
    if (!Codi->text().trimmed().isEmpty() && DadesArticle() && DadesArticle()->Opcions.TallesColors)
        fBaseTeMesTallesColors = BaseTeVariantsTallaColor(Codi->text().trimmed());
}

void TKDARMF::OrdenaPerCampActiu()
{
    // With sizes and colours the back end opens the article dataset in sort-key order and finds
    // a code by its sort key, so ordering by the focused field is the framework's.
    TZ72MANTRF::OrdenaPerCampActiu();
}

int TKDARMF::GravaModificacions(bool parPregunta, bool parForcat)
{
    // A section typed that the file lacks is said before any save, and kept typed.
    if ((fEstat == etModificant || fEstat == etAlta) && SECCION->isEnabled() &&
        SECCION->TextSenseFormat().trimmed() != SECCION->vOriginal().trimmed() &&
        SeccioNoTrobada(SECCION->Editor()->text(), true)) {
        SECCION->SetFocus();
        return mrCancel;
    }
    // The description needs its own save when the option is on, the record is open for changes,
    // the memo has changed and its table exists. If one of these fails, the base class saves on
    // its own.
    tKDARMF_B* b = DadesArticle();
    const bool memoCanviat = MemoMultilinia->PlainText() != MemoMultilinia->TexteInicial;
    if (!b || !b->Opcions.Multilinia || (fEstat != etModificant && fEstat != etAlta) || !memoCanviat || !b->TaulaKDDMM)
        return TZ72MANTRF::GravaModificacions(parPregunta, parForcat);
    // The question is asked here, before the transaction starts, and the base class is then called
    // without it. No leaves with mrNo; closing the question in another way cancels.
    if (parPregunta) {
        const int r = MostraMissatge(Text(200, "¿Desea guardar los cambios?"), mtConfirmation, mbYes | mbNo,
                                     TagDretAccesFinestra, windowTitle(), bdSi);
        if (r == mrNo)
            return mrNo;
        if (r != mrYes)
            return mrCancel;
    }
    // The description and the article row commit or roll back together.
    dal::Connection& connexio = b->TaulaKDDMM->Connexio();
    // Whoever starts the transaction ends it. Inside one already open, this method neither commits
    // nor rolls back and leaves that to the outer code.
    const bool propia = !connexio.InTransaction();
    if (propia)
        connexio.StartTransaction();
    // Starts as mrNo, so a description that is refused counts as a failed save and the article row
    // is not attempted.
    int resultat = mrNo;
    try {
        if (b->GravaMemoMultilinia(MemoMultilinia, Codi->TextSenseFormat().trimmed()))
            resultat = TZ72MANTRF::GravaModificacions(false, parForcat);
    } catch (...) {
        // On an exception the descriptions are read again after the rollback, so the back end does
        // not keep lines that were not stored. The exception then continues to the caller.
        if (propia)
            connexio.Rollback();
        b->CarregaDescMultiliniesIdiomes(Codi->TextSenseFormat().trimmed());
        throw;
    }
    if (propia) {
        if (resultat == mrYes && connexio.Commit()) {
            // The memo's lines are those written.
        } else {
            // Reached when the save was not accepted or the commit failed. In the second case
            // mrYes becomes mrNo, so the caller does not take the record as stored.
            connexio.Rollback();
            if (resultat == mrYes)
                resultat = mrNo;
        }
    }
    if (resultat != mrYes) {
        b->CarregaDescMultiliniesIdiomes(Codi->TextSenseFormat().trimmed());
        // With an empty initial text any content in the memo counts as changed, so the next save
        // goes through the description again.
        MemoMultilinia->TexteInicial.clear();
    }
    return resultat;
}

void TKDARMF::MostraMotiuNoEsborrat()
{
    if (!EmpresaOberta())
        return;
    // The reason comes back as a text number, and the table below gives its default wording. A
    // number without an entry shows no message, so a new reason needs a line there too.
    const int text = MotiuNoEsborratArticle(Principal()->ConnexioEmpresa(), Codi->TextSenseFormat().trimmed());
    static const std::pair<int, const char*> textos[] = {
        {33102, "No se puede borrar: el artículo figura en líneas de documentos."},
        {33111, "No se puede borrar: el artículo figura en promociones."},
        {33101, "No se puede borrar: el artículo figura en escandallos o menús."},
        {33195, "No se puede borrar: el artículo figura en mezclas."},
        {33120, "No se puede borrar: el artículo figura en otros datos de clientes."},
        {33200, "No se puede borrar: el artículo figura en registros."},
        {33110, "No se puede borrar: otros datos usan el artículo."}};
    for (const auto& [id, defecte] : textos)
        if (id == text)
            MostraMissatge(Text(id, defecte), mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
}

// Opens or closes the sale prices for a section: 0 and 100 are priced, 99 is not. Each price also
// needs more than read access to its own operation, while the discount DTO_PV2 depends on the
// section alone.
void TKDARMF::ActivaPreusSegonsSeccio(int parSeccio)
{
    // An article with no section yet (0) is priced too: only the sections 1 to 99 are not for sale.
    const bool ambPreu = parSeccio == 0 || parSeccio >= 100;
    // Only while the record can be changed: the section prompt is open then.
    const bool editable = SECCION->isEnabled() && fEstat != etBuit && fEstat != etMostra;
    if (editable) {
        P_VENTA1->setEnabled(ambPreu && NivellMesQueLectura(kOpPreuVenda1));
        P_VENTA2->setEnabled(ambPreu && NivellMesQueLectura(kOpPreuVenda2));
        P_VENTA3->setEnabled(ambPreu && NivellMesQueLectura(kOpPreuVenda3));
        DTO_PV2->setEnabled(ambPreu);
    }
    // Done even when the fields were not touched, so the explanation also appears on an article
    // that is just being shown.
    PosaMotiuPreusTancats();
}

void TKDARMF::PosaMotiuPreusTancats()
{
    const int seccio = TextAEnter(SECCION->TextSenseFormat());
    const bool senseSeccio = fEstat != etBuit && seccio > 0 && seccio < 100;
    const QString motiu = senseSeccio ? QStringLiteral("Las secciones 1 a 99 no llevan precios de venta: los artículos "
                                                       "que se venden van en una sección de 100 en adelante.")
                                      : QString();
    // An empty text removes the tooltip, which clears the explanation left by the previous
    // article.
    for (tZ72Edit* e : {P_VENTA1, P_VENTA2, P_VENTA3})
        e->setToolTip(motiu);
}

bool TKDARMF::SECCIONValida(QString& parText, bool)
{
    ActivaPreusSegonsSeccio(TextAEnter(parText));
    // No section is a valid answer. A blank field leaves the department caption empty, while a
    // typed 0 shows 0.
    if (TextAEnter(parText) == 0) {
        NumDep->SetCaption(parText.trimmed().isEmpty() ? QString() : QStringLiteral("0"));
        return true;
    }
    bool valid = DadesArticle() != nullptr;
    // The section must not repeat one of the five additional ones, held in A_SECA1 to A_SECA5.
    // Null fields are skipped, and with no record loaded there is nothing to compare with.
    if (valid && DadesArticle()->Taula && DadesArticle()->Taula->RecordCount() > 0)
        for (int i = 1; i <= 5; ++i) {
            const QVariant v = DadesArticle()->Taula->FieldByName(QStringLiteral("A_SECA%1").arg(i));
            if (!v.isNull() && v.toString().trimmed() == parText.trimmed())
                valid = false;
        }
    if (valid) {
        NumDep->SetCaption(QString::number(TextAEnter(parText) / 100));
        return true;
    }
    MostraMissatge(Text(33118, "Esta sección ya es la principal o una adicional del artículo."), mtInformation, mbOK,
                   TagDretAccesFinestra, windowTitle(), bdAceptar);
    // A refused section is removed from the field together with its department, so the duplicate
    // does not stay on screen.
    SECCION->PosaEnBlanc();
    NumDep->SetCaption(QString());
    return false;
}

// True means that a section number above 0 was typed and the file does not have it. The lookup
// uses the value in SECCION itself, so parText has to be the text of that field. Blank or
// non-numeric text gives false and is left to the other checks.
bool TKDARMF::SeccioNoTrobada(const QString& parText, bool parMostrarMissatges)
{
    bool numero = false;
    const int seccio = parText.trimmed().toInt(&numero);
    // 0 is no section.
    if (!numero || seccio <= 0 || !EmpresaOberta() || SECCION->PosaValorADescripcio())
        return false;
    // Remembers the number so that PrenSeccioCreada can pick it up when the window is activated
    // again or the field regains the focus.
    fSeccioPerCrear = QString::number(seccio);
    NumDep->SetCaption(QString());
    if (parMostrarMissatges) {
        // The message takes the focus from the field: that exit is no second one to tell.
        fAvisantSeccio = true;
        MostraMissatge(Text(33126, "La sección %1 no existe. Pulse F2 para crearla en el fichero de secciones.")
                           .arg(seccio),
                       mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        fAvisantSeccio = false;
    }
    // The number stays in the field, selected, so typing another one replaces it.
    SECCION->SelectAll();
    return true;
}

void TKDARMF::PrenSeccioCreada()
{
    if (fSeccioPerCrear.isEmpty() || !SECCION || !EmpresaOberta())
        return;
    // Another number typed meanwhile is no longer waited for.
    if (SECCION->TextSenseFormat().trimmed() != fSeccioPerCrear) {
        fSeccioPerCrear.clear();
        return;
    }
    // Still missing: the number stays remembered and is tried again at the next activation.
    if (!SECCION->PosaValorADescripcio())
        return;
    // Cleared before the checks run, so a focus change they cause finds nothing left to pick up.
    fSeccioPerCrear.clear();
    // Now that it exists it goes through every check a typed section does (department, area).
    if (SECCION->Valida(true))
        SECCION->SelectAll();
}

// Completes the check digit in parText itself, so the caller gets the finished reference. An empty
// reference is accepted and not compared, which lets several articles go without one. The
// article's own code is passed to the duplicate search on A_REF_PROV.
bool TKDARMF::REF_PROVValida(QString& parText, bool parMostrarMissatges)
{
    parText = CompletaDigitControlEAN(parText);
    if (parText.trimmed().isEmpty())
        return true;
    return !CodiArticleDuplicat(parText, Codi->TextSenseFormat().trimmed(), QStringLiteral("A_REF_PROV"), parMostrarMissatges);
}

