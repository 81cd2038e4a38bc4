#include "Z72.Finestres.Manteniment.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Manteniment_B.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QTabBar>

namespace {

// Texts of the window's own captions and messages.
constexpr int kTextMant = 1650;
constexpr int kTextEdGlo = 1651;
constexpr int kTextObservacions = 6100;
constexpr int kTextNoDisponible = 40740;

constexpr int kAlcadaPanellPrincipal = 257;
constexpr int kEsquerraEtiquetes = 13;
constexpr int kEsquerraEditors = 149;

}  // namespace

tZ72Edit* BuscaEditCodi(const tZ72LlistaObjectes& parLlista)
{
    for (QObject* o : parLlista)
        if (auto* e = qobject_cast<tZ72Edit*>(o); e && e->objectName() == QLatin1String("Codi"))
            return e;
    return nullptr;
}

tZ72MantMDIF::tZ72MantMDIF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FillaMDIF(aOwner, parNumFinestra, parOpcions)
{
    TitolEdGlo = new QLabel(this);
    TitolEdGlo->setObjectName(QStringLiteral("TitolEdGlo"));
    TitolEdGlo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TitolEdGlo->hide();

    PageControl = new tZ72Pagecontrol(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setFocusPolicy(Qt::NoFocus);

    Mant = new QWidget;
    Mant->setObjectName(QStringLiteral("Mant"));
    PosaTag(Mant, kTextMant);
    PageControl->addTab(Mant, QStringLiteral("Mantenimiento"));

    EdGlo = new QWidget;
    EdGlo->setObjectName(QStringLiteral("EdGlo"));
    PosaTag(EdGlo, kTextEdGlo);
    EdGlo->setProperty("HelpContext", 23300);
    PageControl->addTab(EdGlo, QStringLiteral("Edición Global"));
    // The global-edit grid is a placeholder: the page keeps its tab but cannot be chosen.
    DBGrid = new tZ72DBGrid(EdGlo);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->move(13, 20);
    DBGrid->setEnabled(false);
    EdGlo->setEnabled(false);
    PageControl->setTabEnabled(PageControl->indexOf(EdGlo), false);

    PanellPrincipal = new QWidget(Mant);
    PanellPrincipal->setObjectName(QStringLiteral("PanellPrincipal"));
    // The page and its panels share the window's background.
    Mant->setAutoFillBackground(true);
    Mant->setBackgroundRole(QPalette::Window);
    PanellPrincipal->setAutoFillBackground(true);

    TitolFitxer = new QLabel(PanellPrincipal);
    TitolFitxer->setObjectName(QStringLiteral("TitolFitxer"));
    TitolFitxer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TitolFitxer->setText(QStringLiteral("Titol"));

    LabelCodi = new tZ72Label(PanellPrincipal);
    LabelCodi->setObjectName(QStringLiteral("LabelCodi"));
    LabelCodi->move(kEsquerraEtiquetes, 22);

    Codi = new tZ72Edit(PanellPrincipal);
    Codi->setObjectName(QStringLiteral("Codi"));
    Codi->setGeometry(kEsquerraEditors, 20, 121, Codi->height());
    Codi->Majuscules = true;
    LabelCodi->setBuddy(Codi);

    PanelOBSERVACIO = new QWidget(Mant);
    PanelOBSERVACIO->setObjectName(QStringLiteral("PanelOBSERVACIO"));
    PanelOBSERVACIO->hide();
    MemoEditOBSERVACIO = new tZ72Memo(PanelOBSERVACIO);
    MemoEditOBSERVACIO->setObjectName(QStringLiteral("MemoEditOBSERVACIO"));
    MemoEditOBSERVACIO->setGeometry(kEsquerraEditors, 16, 811, 72);
    MemoEditOBSERVACIO->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoEditOBSERVACIO->setFocusPolicy(Qt::ClickFocus);
    LOBSERVACIO = new tZ72Label(PanelOBSERVACIO);
    LOBSERVACIO->setObjectName(QStringLiteral("LOBSERVACIO"));
    PosaTag(LOBSERVACIO, kTextObservacions);
    LOBSERVACIO->move(kEsquerraEtiquetes, 16);
    LOBSERVACIO->setBuddy(MemoEditOBSERVACIO);


    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoConfig, &QAbstractButton::clicked, this, [this] { BotoConfigClick(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int parIndex) {
        if (fCanviantPagina)
            return;
        if (parIndex != fPaginaActual && !PageControlChanging(parIndex)) {
            fCanviantPagina = true;
            PageControl->setCurrentIndex(fPaginaActual);
            fCanviantPagina = false;
            return;
        }
        fPestanyaOrigen = PageControl->widget(fPaginaActual);
        fPaginaActual = parIndex;
        PageControlChange();
    });
}

tZ72MantMDIF::~tZ72MantMDIF() = default;

tZ72MantMDI_B* tZ72MantMDIF::BackEnd() const
{
    return qobject_cast<tZ72MantMDI_B*>(fBackEnd);
}

QString tZ72MantMDIF::TextIdioma(int parId, const QString& parDefecte)
{
    // A missing entry reads as empty or as its own number.
    const QString text = Idioma().LlegeixText(parId);
    return text.trimmed().isEmpty() || text.trimmed() == QString::number(parId) ? parDefecte : text;
}

void tZ72MantMDIF::FormCreate()
{
    tZ72FillaMDIF::FormCreate();
    BotoConfig->setEnabled(true);
    LOBSERVACIO2 = nullptr;
    MemoEditOBSERVACIO2 = nullptr;
    NomFormMDIOrigen.clear();
    CarregaLlistaObjectes();

    QFont titol(FamiliaPantalla(QStringLiteral("MS Sans Serif")));
    titol.setPixelSize(24);
    titol.setBold(true);
    TitolFitxer->setFont(titol);
    QPalette p = TitolFitxer->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(ColorMarcs));
    TitolFitxer->setPalette(p);
    QFont titolEdGlo(titol.family(), 14);
    titolEdGlo.setBold(true);
    TitolEdGlo->setFont(titolEdGlo);
    TitolEdGlo->setPalette(p);

    PageControl->setCurrentWidget(Mant);
    fPaginaActual = PageControl->currentIndex();
    if (!Codi->isHidden())
        Codi->setFocus();
    CacheUsuaris.Llista.clear();
    ColocaControls();
}

void tZ72MantMDIF::CarregaIdioma()
{
    tZ72FillaMDIF::CarregaIdioma();
    if (!PageControl)
        return;
    // Tab captions keep their design text while the language has none.
    PageControl->setTabText(PageControl->indexOf(Mant), TextIdioma(kTextMant, QStringLiteral("Mantenimiento")));
    PageControl->setTabText(PageControl->indexOf(EdGlo), TextIdioma(kTextEdGlo, QStringLiteral("Edición Global")));
    if (LOBSERVACIO && LOBSERVACIO->text().isEmpty())
        LOBSERVACIO->setText(QStringLiteral("Observaciones"));
    for (QLabel* l : {static_cast<QLabel*>(LabelCodi), static_cast<QLabel*>(LOBSERVACIO)})
        if (l)
            l->adjustSize();
    ColocaControls();
}

void tZ72MantMDIF::ColocaControls()
{
    if (!PageControl)
        return;
    bool algunaPestanya = false;
    for (int i = 0; i < PageControl->count(); ++i)
        algunaPestanya = algunaPestanya || PageControl->isTabVisible(i);
    const int top = algunaPestanya ? 4 : 2;
    PageControl->setGeometry(3, top, width() - 4, height() - top - BotoESC->height() - 5);
    const int ampladaPagina = Mant->width() > 0 ? Mant->width() : PageControl->width() - 4;
    PanellPrincipal->setGeometry(0, 0, ampladaPagina, kAlcadaPanellPrincipal);
    // The title keeps its right edge and grows to the left to show its whole text.
    const int ampladaTitol = qMax(224, TitolFitxer->fontMetrics().horizontalAdvance(TitolFitxer->text()) + 8);
    TitolFitxer->setGeometry(ampladaPagina - ampladaTitol - 12, 15, ampladaTitol, 29);
    TitolEdGlo->setGeometry(PageControl->geometry().right() - 200, 2, 200, 24);
    const int alcadaPagina = Mant->height() > 0 ? Mant->height() : PageControl->height() - 24;
    PanelOBSERVACIO->setGeometry(0, kAlcadaPanellPrincipal, ampladaPagina, qMax(0, alcadaPagina - kAlcadaPanellPrincipal));
    MemoEditOBSERVACIO->setGeometry(kEsquerraEditors, MemoEditOBSERVACIO->y(),
                                    TitolFitxer->geometry().right() - 1 - kEsquerraEditors,
                                    qMax(72, PanelOBSERVACIO->height() - MemoEditOBSERVACIO->y() - 13));
    if (DBGrid)
        DBGrid->setGeometry(13, 20, qMax(0, EdGlo->width() - 26), qMax(0, EdGlo->height() - 40));
    PanelOBSERVACIOResize();
}

void tZ72MantMDIF::resizeEvent(QResizeEvent* e)
{
    tZ72FillaMDIF::resizeEvent(e);
    ColocaControls();
}

void tZ72MantMDIF::showEvent(QShowEvent* e)
{
    tZ72FillaMDIF::showEvent(e);
    ColocaControls();
    QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_FinestraMostrada));
}

void tZ72MantMDIF::PanelOBSERVACIOResize()
{
    if (!MemoEditOBSERVACIO2 || !LOBSERVACIO2 || MemoEditOBSERVACIO->isHidden() || MemoEditOBSERVACIO2->isHidden())
        return;
    const int h = PanelOBSERVACIO->height() - MemoEditOBSERVACIO->y() - 29;
    MemoEditOBSERVACIO->resize(MemoEditOBSERVACIO->width(), h / 2);
    const int top = LOBSERVACIO->y() + MemoEditOBSERVACIO->height() + 16;
    LOBSERVACIO2->move(LOBSERVACIO2->x(), top);
    MemoEditOBSERVACIO2->setGeometry(MemoEditOBSERVACIO2->x(), top, MemoEditOBSERVACIO2->width(),
                                     PanelOBSERVACIO->height() - top - 13);
}

void tZ72MantMDIF::CarregaLlistaObjectes()
{
    // Extra-field pages bring their own editors; none exist while the pages are not built.
}

bool tZ72MantMDIF::EsPestanyaCampsExtra(const QWidget* parPagina)
{
    return parPagina && parPagina->objectName().left(6).toUpper() == QLatin1String("EXTRA_");
}

bool tZ72MantMDIF::EsPestanyaDades()
{
    QWidget* activa = PageControl ? PageControl->currentWidget() : nullptr;
    if (!activa)
        return false;
    return activa == Mant || EsPestanyaCampsExtra(activa);
}

bool tZ72MantMDIF::EnEdicioGlobal() const
{
    return PageControl && PageControl->currentWidget() == EdGlo;
}

void tZ72MantMDIF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    tZ72FillaMDIF::PreparaModificacions(parModificacions);
    // The global-edit page is not available: its tab stays, disabled.
    parModificacions[tModFullaEdGlo].pEnabled = false;
    parModificacions[tModCodi].pEnabled = fEstat == etBuit;
    if (EnEdicioGlobal()) {
        parModificacions[tBotoConfig].pTipusImatge = tBoto_ConfigReixa;
        parModificacions[tBotoConfig].pTag = 5034;
        parModificacions[tBotoConfig].pEnabled = false;
        parModificacions[tBoto2LinA].pVisible = true;
        parModificacions[tBoto2LinA].pTag = 1652;
        parModificacions[tBoto2LinA].pEnabled = false;
        parModificacions[tBotoF2].pTipusImatge = tboto_F2_Ordre;
        parModificacions[tBotoF2].pEnllac = 0;
        parModificacions[tBotoF2].pTag = 5035;
        parModificacions[tBotoF3].pTipusImatge = tBoto_F3;
        parModificacions[tBotoF3].pTag = 5036;
        parModificacions[tBotoF4].pTipusImatge = tBoto_F4_Fitxa;
        parModificacions[tBotoF4].pTag = 5037;
        parModificacions[tBotoINS].pTag = 5012;
    } else {
        parModificacions[tBotoConfig].pTipusImatge = tBoto_CampsExtra;
        parModificacions[tBotoConfig].pTag = 5000;
    }
    for (tControlsAModificar c : {tBoto2LinB, tBoto2LinC, tBoto2LinD})
        parModificacions[c].pVisible = !EnEdicioGlobal();
    parModificacions[tBotoINI].pEnabled = false;
    parModificacions[tBotoFIN].pEnabled = false;
}

void tZ72MantMDIF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    fExecuta1PropietatSetPosicio(Mant, parModificacions[tModFulla1]);
    fExecuta1PropietatSetPosicio(EdGlo, parModificacions[tModFullaEdGlo]);
    PageControl->setTabEnabled(PageControl->indexOf(EdGlo), parModificacions[tModFullaEdGlo].pEnabled);
    fExecuta1PropietatSetPosicio(Codi, parModificacions[tModCodi]);
    tZ72FillaMDIF::AplicaModificacions(parModificacions);
}

void tZ72MantMDIF::SetPosicio(tZ72Posicio Value)
{
    TitolEdGlo->setVisible(EnEdicioGlobal());
    tZ72FillaMDIF::SetPosicio(Value);
}

void tZ72MantMDIF::PosaTotEnBlanc()
{
    tZ72FillaMDIF::PosaTotEnBlanc();
    Codi->clear();
    Codi->vOriginal.clear();
    NomFormMDIOrigen.clear();
    SetEstat(etBuit);
    SetPosicio(poMRCodi);
    PosaLlistaObjEnBlanc(vLlistaObj);
}

void tZ72MantMDIF::CodiEnter()
{
    SetPosicio(poMRCodi);
}

void tZ72MantMDIF::BotoINTEnter()
{
    SetPosicio(poMRBotons);
}

void tZ72MantMDIF::BotoINTClick()
{
    PosaTotEnBlanc();
}

void tZ72MantMDIF::MemoEditOBSERVACIOEnter()
{
    if (fEstat == etMostra)
        SetEstat(etModificant);
    SetPosicio(poMRPeu1);
}

void tZ72MantMDIF::BotoConfigClick()
{
    // Neither the global-edit columns nor the extra-field designer exist in this version.
    MostraMissatge(TextIdioma(kTextNoDisponible, QStringLiteral("Esta opción todavía no está disponible.")),
                   mtInformation, mbOK, 0, windowTitle(), bdAceptar);
}

void tZ72MantMDIF::ObraTaules()
{
    tZ72FillaMDIF::ObraTaules();
    // The extra-field pages are not built: the editor list is the window's own.
    vLlistaObj.clear();
    CarregaLlistaObjectes();
}

bool tZ72MantMDIF::PotTancarTaules()
{
    if (PageControl->currentWidget() != Mant)
        CanviaAPagina(PageControl->indexOf(Mant));
    return PageControl->currentWidget() == Mant;
}

void tZ72MantMDIF::TancaTaules()
{
    tZ72FillaMDIF::TancaTaules();
}

bool tZ72MantMDIF::PageControlChanging(int)
{
    return true;
}

void tZ72MantMDIF::PageControlChange()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina != EdGlo && fEstat != etBuit && EsPestanyaCampsExtra(pagina))
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_RefrescaTitolCampsExtra));
}

bool tZ72MantMDIF::CanviaAPagina(int parIndex)
{
    if (parIndex < 0 || parIndex >= PageControl->count() || parIndex == PageControl->currentIndex())
        return false;
    if (!PageControlChanging(parIndex))
        return false;
    PageControl->setCurrentIndex(parIndex);
    return PageControl->currentIndex() == parIndex;
}

void tZ72MantMDIF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    tZ72FillaMDIF::FormKeyDown(Key, Shift);
    if (Key != Qt::Key_PageDown && Key != Qt::Key_PageUp)
        return;
    const bool ctrl = Shift & Qt::ControlModifier;
    const int n = PageControl->count();
    auto seleccionable = [&](int i) { return PageControl->isTabEnabled(i) && PageControl->isTabVisible(i); };
    int i = PageControl->currentIndex();
    if (Key == Qt::Key_PageDown) {
        if (EnEdicioGlobal() && ctrl)
            Key = 0;
        int desti = i + 1;
        if (desti >= n && ctrl)
            desti = 0;
        while (desti < n && !seleccionable(desti))
            ++desti;
        if (desti < n && desti != i) {
            CanviaAPagina(desti);
            Key = 0;
        }
    } else {
        if (EnEdicioGlobal() && !ctrl)
            return;
        int desti = i - 1;
        if (desti < 0 && ctrl)
            desti = n - 1;
        while (desti >= 0 && !seleccionable(desti))
            --desti;
        if (desti >= 0 && desti != i) {
            CanviaAPagina(desti);
            Key = 0;
        }
    }
}

bool tZ72MantMDIF::event(QEvent* e)
{
    if (e->type() >= QEvent::User && e->type() < QEvent::MaxUser) {
        switch (int(e->type()) - int(QEvent::User)) {
        case WM_FinestraMostrada:
            return true;
        case WM_RefrescaTitolCampsExtra:
            return true;
        case WM_FiDissenyCampsExtra:
            return true;
        default:
            break;
        }
    }
    return tZ72FillaMDIF::event(e);
}

bool tZ72MantMDIF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        const auto motiu = static_cast<QFocusEvent*>(e)->reason();
        // Coming back from a message box or another window is no new entry.
        if (motiu != Qt::ActiveWindowFocusReason && motiu != Qt::PopupFocusReason) {
            if (watched == Codi)
                CodiEnter();
            else if (watched == BotoINT)
                BotoINTEnter();
            else if (watched == MemoEditOBSERVACIO)
                MemoEditOBSERVACIOEnter();
        }
    } else if (e->type() == QEvent::Resize && watched == PanelOBSERVACIO) {
        PanelOBSERVACIOResize();
    }
    return tZ72FillaMDIF::eventFilter(watched, e);
}
