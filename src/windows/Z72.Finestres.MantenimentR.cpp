#include "Z72.Finestres.MantenimentR.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Edit.Propietats.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.MemoEx.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Util.Geometry.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTextCursor>
#include <cmath>

namespace {
// Set while the save posted by the focus entering the confirm button waits its turn.
const char* const kGravacioPendentEntrar = "Z72GravacioPendentEntrar";

// Questions and messages of the record window.
constexpr int kPreguntaGravar = 200;
constexpr int kPreguntaEsborrar = 1550;
constexpr int kMissatgeBuscaBuida = 1551;
constexpr int kMissatgeClauRepetida = 1552;
constexpr int kMissatgeCampObligatori = 1553;
constexpr int kMissatgeClauRepetidaReferencia = 1554;
constexpr int kPreguntaGravarPredefinits = 1555;
constexpr int kPreguntaEsborrarPredefinits = 1556;
constexpr int kMissatgeFiBusca = 1557;
constexpr int kMissatgeClauForana = 1558;
constexpr int kPreguntaCanviatPerAltre = 40741;
constexpr int kPreguntaEsborratPerAltre = 40742;
constexpr int kMissatgeNoEsborrat = 40743;
constexpr int kMissatgeRegistreBloquejat = 40744;

bool EsEstatEdicio(tEstat parEstat)
{
    return parEstat == etAltaPerReferencia || parEstat == etAlta || parEstat == etModificant;
}

bool EsTipusImport(tZ72TipusDada parTipus)
{
    return parTipus == tNumeric || parTipus == tNumericPositiu || parTipus == tMoneda;
}

// Whether two numeric texts differ as amounts (four decimals); for a field that admits null a
// zero amount also differs when only one of the texts is blank.
bool ImportsDiferents(const QString& parLlegit, const QString& parActual, bool parAdmetNull)
{
    auto import = [](QString t) {
        t.remove(DonaSeparadorMilers());
        return TextAMoneda(t.trimmed());
    };
    const Money actual = import(parActual);
    if (import(parLlegit) != actual)
        return true;
    if (actual == Money() && parAdmetNull)
        return parLlegit.trimmed().isEmpty() != parActual.trimmed().isEmpty();
    return false;
}

}  // namespace

TZ72MANTRF::TZ72MANTRF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72MantMDIF(aOwner, parNumFinestra, parOpcions)
{
    MarcGeneral = new tZ72Marc(PanellPrincipal);
    MarcGeneral->setObjectName(QStringLiteral("MarcGeneral"));
    MarcGeneral->lower();

    LabelDescrip = new tZ72Label(PanellPrincipal);
    LabelDescrip->setObjectName(QStringLiteral("LabelDescrip"));
    LabelDescrip->move(13, 50);
    Descrip = new tZ72Edit(PanellPrincipal);
    Descrip->setObjectName(QStringLiteral("Descrip"));
    Descrip->setGeometry(149, 48, 300, Descrip->height());
    LabelDescrip->setBuddy(Descrip);

    ImatgeProcesEnCurs = new QLabel(PanellPrincipal);
    ImatgeProcesEnCurs->setObjectName(QStringLiteral("ImatgeProcesEnCurs"));
    ImatgeProcesEnCurs->hide();
    ImatgeInfoCampsAfegits = new QLabel(PanellPrincipal);
    ImatgeInfoCampsAfegits->setObjectName(QStringLiteral("ImatgeInfoCampsAfegits"));
    ImatgeInfoCampsAfegits->setPixmap(DonaImatgeBoto(tImatge_C_Afegits));
    ImatgeInfoCampsAfegits->hide();

    PanellImatgeFitxa = new QWidget(PanellPrincipal);
    PanellImatgeFitxa->setObjectName(QStringLiteral("PanellImatgeFitxa"));
    PanellImatgeFitxa->hide();
    ImatgeFitxa = new QLabel(PanellImatgeFitxa);
    ImatgeFitxa->setObjectName(QStringLiteral("ImatgeFitxa"));
    ImatgeFitxa->setScaledContents(true);
    PosaTag(ImatgeFitxa, 0);

    // Enter in the code field belongs to the window.
    Codi->ManualINTRO = true;
    Codi->OnKeyDown = [this](tZ72Edit*, QKeyEvent* e) { return CodiKeyDown(e->key()); };

    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoANTERIOR, &QAbstractButton::clicked, this, [this] { BotoANTERIORClick(); });
    connect(BotoSEGUENT, &QAbstractButton::clicked, this, [this] { BotoSeguentClick(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    // A bound control that takes the focus turns a shown record into one being modified; the
    // check runs once the focus has settled (a control disabled under the focus moves it on).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* parAnterior, QWidget* parNou) {
        if (parAnterior && parNou && FinestraDe(parNou) == this)
            QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_ControlEnfocat));
    });
}

TZ72MANTRF::~TZ72MANTRF() = default;

TZ72MANTRF_B* TZ72MANTRF::BackEnd() const
{
    return qobject_cast<TZ72MANTRF_B*>(fBackEnd);
}

void TZ72MANTRF::SetBackEnd(TZ72MANTRF_B* parBackEnd)
{
    tZ72FillaMDIF::SetBackEnd(parBackEnd);
}

void TZ72MANTRF::FormCreate()
{
    tZ72MantMDIF::FormCreate();
    ImatgeFitxa->hide();
    fZoomImatgeForm = nullptr;
    fSemaforFentMoure = false;
    fUnSolRegistre = false;
    PermetreModificarCodi = false;
    fUltimControl = nullptr;
    fPosicio = fPosicioAnterior = poMRCodi;
    PermetreAltes = PermetreBaixes = true;
    SetEstat(etBuit);
    if (minimumHeight() < DonaAlcadaMaximaDialeg())
        setMinimumHeight(qMin(DonaAlcadaMaximaDialeg(), 768));
    setMinimumWidth(AmpladaBasePantalla());
    if (width() < minimumWidth() || height() < minimumHeight())
        resize(qMax(width(), minimumWidth()), qMax(height(), minimumHeight()));
    PageControl->setCurrentWidget(Mant);
    ColocaControls();
    PosaTotEnBlanc();
}

void TZ72MANTRF::ColocaControls()
{
    tZ72MantMDIF::ColocaControls();
    if (!MarcGeneral)
        return;
    // The frame surrounds the labels and editors of the main panel.
    QRect caixa;
    for (QWidget* w : PanellPrincipal->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == MarcGeneral || w == TitolFitxer || w == ImatgeProcesEnCurs || w == ImatgeInfoCampsAfegits ||
            w == PanellImatgeFitxa || w->isHidden())
            continue;
        caixa = caixa.united(w->geometry());
    }
    if (caixa.isEmpty())
        return;
    MarcGeneral->setGeometry(5, 8, caixa.right() + 16 - 5, caixa.bottom() + 12 - 8);
    const QRect marc = MarcGeneral->geometry();
    ImatgeProcesEnCurs->setGeometry(marc.right() + 32, marc.top() + 8, 24, 24);
    ImatgeInfoCampsAfegits->setGeometry(ImatgeProcesEnCurs->x() + 30, marc.top() + 8, 24, 24);
}

void TZ72MANTRF::CarregaLlistaObjectes()
{
    // The code editor first (the back end looks records up by it), then every bound editor.
    vLlistaObj.clear();
    vLlistaObj.append(Codi);
    for (QWidget* w : findChildren<QWidget*>())
        if (w != Codi && FinestraDe(w) == this && CalAfegirALlistaObjectes(w) && !vLlistaObj.contains(w))
            vLlistaObj.append(w);
    tZ72MantMDIF::CarregaLlistaObjectes();
}

void TZ72MANTRF::PosaUltimControl(QWidget* parControl)
{
    fUltimControl = parControl;
    if (auto* e = qobject_cast<tZ72Edit*>(parControl))
        e->ManualINTRO = true;
}

int TZ72MANTRF::Missatge(int parId, const QString& parDefecte, int parTipus, int parBotons, int parBotoDefecte)
{
    return MostraMissatge(TextIdioma(parId, parDefecte), parTipus, parBotons, TagDretAccesFinestra, windowTitle(),
                          parBotoDefecte);
}

// --- Opening and closing ---

void TZ72MANTRF::ObraTaules()
{
    tZ72MantMDIF::ObraTaules();
    TZ72MANTRF_B* b = BackEnd();
    // Without access the data half stays closed and the window is on its way out.
    if (!b || !b->Taula)
        return;
    b->OnPotModificar = [this](bool parAlta) { return parAlta ? TeDretAlta() : TeDretModificar(); };
    if (const tZ72DefTaula* def = b->DefTaula()) {
        for (tZ72Edit* e : findChildren<tZ72Edit*>())
            if (const tZ72DefinicioCamp* c = DefinicioCamp(def, e->CampTaula); c && c->FnValida)
                e->OnValidaSegonsCamp = c->FnValida;
        for (tZ72Preg* p : findChildren<tZ72Preg*>())
            if (const tZ72DefinicioCamp* c = DefinicioCamp(def, p->CampTaula()); c && c->FnValida)
                p->SetOnValidaSegonsCamp(c->FnValida);
    }
    PosaTotEnBlanc();
    TornaAlCodi();
}

bool TZ72MANTRF::PotTancarTaules()
{
    if (!tZ72MantMDIF::PotTancarTaules())
        return false;
    return GravaModificacions(true, false) != mrCancel;
}

void TZ72MANTRF::TancaTaules()
{
    tZ72MantMDIF::TancaTaules();
    PosaTotEnBlanc();
    TornaAlCodi();
}

bool TZ72MANTRF::FormCloseQuery()
{
    if (!tZ72FillaMDIF::FormCloseQuery())
        return false;
    return PotTancarTaules();
}

void TZ72MANTRF::PosaTotEnBlanc()
{
    tZ72MantMDIF::PosaTotEnBlanc();
    ImatgeFitxa->clear();
    ImatgeFitxa->hide();
    PanellImatgeFitxa->hide();
    PosaTag(ImatgeFitxa, 0);
    BuscantSequencial = false;
    fCalEditarTotsElsCampsAlModificar = false;
    fCacheHiHaAlgunCampExtraPle = false;
    RefrescaBotonsSegonsPosicio();
}

void TZ72MANTRF::TornaAlCodi()
{
    PageControl->setCurrentWidget(Mant);
    SetPosicio(poMRCodi);
    EnfocaCodi();
}

void TZ72MANTRF::EnfocaCodi()
{
    if (Codi->isVisible() && Codi->isEnabled())
        Codi->setFocus(Qt::OtherFocusReason);
}

void TZ72MANTRF::EnfocaBotoINT()
{
    if (BotoINT->isVisible() && BotoINT->isEnabled())
        BotoINT->setFocus(Qt::OtherFocusReason);
}

void TZ72MANTRF::EnfocaSeguentDeCodi()
{
    QWidget* seguent = DonaSeguentControlTabOrder(Codi, true);
    if (seguent && seguent != Codi)
        seguent->setFocus(Qt::TabFocusReason);
}

// --- Reading and saving ---

bool TZ72MANTRF::Mou(tZ72MantenimentMoviment parMoviment)
{
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula)
        return false;
    bool mogut = false;
    try {
        mogut = b->Moure(parMoviment, vLlistaObj);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return false;
    }
    if (mogut) {
        CarregaImatgeFitxa();
        NotificacioLecturaRegistre();
    }
    return mogut;
}

void TZ72MANTRF::CarregaImatgeFitxa()
{
    TZ72MANTRF_B* b = BackEnd();
    bool annex = false;
    const bool dibuixada = b && b->Taula && b->CarregaImatge(ImatgeFitxa, b->Taula.get(), annex);
    PosaTag(ImatgeFitxa, dibuixada || annex ? 1 : 0);
    ImatgeFitxa->setVisible(dibuixada);
    PanellImatgeFitxa->setVisible(dibuixada);
}

void TZ72MANTRF::NotificacioLecturaRegistre()
{
    SetEstat(etMostra);
    fCacheHiHaAlgunCampExtraPle = HiHaAlgunCampExtraPle();
}

bool TZ72MANTRF::BloquejaRegistrePerEditar(bool parSilenci)
{
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula)
        return true;
    QString titular;
    bool pres = true;
    try {
        pres = b->BloquejaRegistre(titular);
    } catch (const Exception&) {
        pres = false;
    }
    if (pres || parSilenci)
        return pres;
    // The record is left as shown: the focus goes to the bar before the message, so that
    // it does not come back to the field.
    SetPosicio(poMRBotons);
    EnfocaBotoINT();
    const QString codi = Codi ? Codi->TextSenseFormat().trimmed() : QString();
    QString text = TextIdioma(kMissatgeRegistreBloquejat,
                              QStringLiteral("El registro %1 lo está modificando %2 en otro puesto o ventana: "
                                             "puede verlo, pero no modificarlo hasta que lo deje."));
    text = text.arg(codi, titular.isEmpty() ? QStringLiteral("otro usuario")
                                            : QStringLiteral("el usuario %1").arg(titular));
    MostraMissatge(text, mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    return false;
}

void TZ72MANTRF::SetEstat(tEstat Value)
{
    TZ72MANTRF_B* b = BackEnd();
    if (b && b->Taula && (Value == etModificant || Value == etAlta) && fEstat != Value) {
        // Entering the code field mostly leads to another record: the lock waits for a field.
        const bool alCodi = Value == etModificant && Codi && QApplication::focusWidget() == Codi;
        if (!alCodi && !BloquejaRegistrePerEditar(Value == etAlta) && Value == etModificant)
            return;
    }
    if (b && Value != etModificant && Value != etAlta)
        b->DesbloquejaRegistre();
    tZ72MantMDIF::SetEstat(Value);
}

void TZ72MANTRF::NotificacioGravacioRegistre(tEstat parNouEstat)
{
    SetEstat(parNouEstat);
}

void TZ72MANTRF::OrdenaPerCampActiu()
{
    // The dataset keeps its rows in key order; there is no other sort to apply.
}

bool TZ72MANTRF::ExecutaAlta(tZ72BDError& parTipusError)
{
    parTipusError = bdErr_No;
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula)
        return false;
    if (Codi->isVisible() && !Codi->Valida(true))
        return false;
    const bool perReferencia = fEstat == etAltaPerReferencia;
    QString camp;
    bool creat = false;
    try {
        creat = b->Alta(vLlistaObj, perReferencia, camp, parTipusError);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return false;
    }
    if (creat) {
        if (perReferencia)
            CopiaAnnexesRegistre(fCodiReferencia, CodiRegistreActual(), false);
        CarregaImatgeFitxa();
        NotificacioGravacioRegistre(etAlta);
        return true;
    }
    if (parTipusError == bdErr_ClaveRepetida && !perReferencia) {
        // Another user created it meanwhile: show it.
        if (Mou(t40MRM_BuscarCodi)) {
            SetPosicio(poMRBotons);
            EnfocaBotoINT();
        }
        return false;
    }
    // Every other failure is told to the user, with the field at fault; nothing is emptied.
    MostraErrorGravacio(parTipusError, camp);
    return false;
}

bool TZ72MANTRF::EditorModificat(QObject* parEditor) const
{
    const tZ72DefTaula* def = BackEnd() ? BackEnd()->DefTaula() : nullptr;
    auto admetNull = [&](const QString& camp) {
        const tZ72DefinicioCamp* c = DefinicioCamp(def, camp);
        return c && c->Constraints == tcAdmetNull;
    };
    if (auto* e = qobject_cast<tZ72Edit*>(parEditor)) {
        if (e->CampTaula.trimmed().isEmpty() || !e->isEnabled())
            return false;
        if (e->Tipus() == tHora)
            return e->text() != e->vOriginal && e->TextSenseFormat() != e->vOriginal;
        if (EsTipusImport(e->Tipus()))
            return ImportsDiferents(e->vOriginal, e->TextSenseFormat(), admetNull(e->CampTaula));
        return e->TextSenseFormat() != e->vOriginal;
    }
    if (auto* p = qobject_cast<tZ72Preg*>(parEditor)) {
        if (p->CampTaula().trimmed().isEmpty())
            return false;
        if (EsTipusImport(p->TipusEditor()))
            return ImportsDiferents(p->vOriginal(), p->TextSenseFormat(), admetNull(p->CampTaula()));
        return p->TextSenseFormat() != p->vOriginal();
    }
    if (DonaCampTaulaControl(parEditor).trimmed().isEmpty())
        return false;
    return !EditorSenseCanvis(parEditor);
}

int TZ72MANTRF::GravaModificacions(bool parPregunta, bool parForcat)
{
    // A save asked for meanwhile (a click on the confirm button) stands for the one its focus posted.
    setProperty(kGravacioPendentEntrar, QVariant());
    TZ72MANTRF_B* b = BackEnd();
    if (fEstat == etBuit || (!TeDretModificar() && !TeDretAlta()) || !b || !b->Taula)
        return mrYes;
    if (!fUnSolRegistre && !vLlistaObj.isEmpty())
        if (auto* e = qobject_cast<tZ72Edit*>(vLlistaObj.first()); e && e->text().trimmed().isEmpty())
            return mrNo;
    bool modificat = parForcat;
    if (!modificat) {
        // The field being typed in is checked first, wherever it is among the modified ones.
        for (QObject* o : vLlistaObj) {
            if (!EditorModificat(o))
                continue;
            modificat = true;
            auto* w = qobject_cast<QWidget*>(o);
            if (w && (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()))) {
                if (auto* e = qobject_cast<tZ72Edit*>(o)) {
                    if (!e->Valida(true))
                        return mrCancel;
                    e->JaValidatOK = true;
                } else if (auto* p = qobject_cast<tZ72Preg*>(o)) {
                    if (!p->Valida(true))
                        return mrCancel;
                }
                break;
            }
        }
    }
    if (!modificat) {
        SetEstat(etMostra);
        return mrYes;
    }
    if (parPregunta) {
        const int r = Missatge(kPreguntaGravar, QStringLiteral("¿Desea grabar las modificaciones?"), mtConfirmation,
                               mbYes | mbNo, bdSi);
        if (r == mrNo)
            return mrNo;
        if (r != mrYes)
            return mrCancel;
    }
    // A field whose exit check refuses its value keeps the focus: nothing is saved.
    if (QWidget* f = QApplication::focusWidget(); f && FinestraDe(f) == this && qobject_cast<tZ72Edit*>(f)) {
        f->clearFocus();
        if (f->hasFocus())
            return mrNo;
    }
    // A field whose value was refused when it was left (the focus went to a button by the mouse,
    // another page, another window) is checked again, then the window's rules over the whole
    // record: a refusal saves nothing, keeps every typed value and leaves the focus at the fault.
    if (!parForcat && (!ComprovaCampsRefusats() || !ComprovaRegistre()))
        return mrCancel;
    // A record already stored is saved only under its record lock.
    if (b->Taula->State() == dsBrowse && !BloquejaRegistrePerEditar(false))
        return mrNo;
    tZ72BDError tipus = bdErr_No;
    QString camp;
    bool gravat = false;
    // A stored record saved under another code takes its attachments along once it is saved.
    const QString codiAbans = b->Taula->State() == dsInsert ? QString() : CodiRegistreActual();
    for (;;) {
        const bool alta = b->Taula->State() == dsInsert;
        try {
            gravat = b->Grava(vLlistaObj, tipus, camp);
        } catch (const Exception& e) {
            MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
            return mrNo;
        }
        if (gravat || !b->ConnexioPerduda)
            break;
        // The connection went away: said as such, with the record kept in the editors; once connected
        // again (when the person asks for it) the same save runs again.
        if (!OfereixReconnexio())
            return mrNo;
        if (alta && b->Taula->State() != dsInsert)
            b->Taula->Append();
    }
    if (gravat) {
        CopiaAnnexesRegistre(codiAbans, CodiRegistreActual(), true);
        NotificacioGravacioRegistre(etMostra);
        if (BuscantSequencial)
            Mou(t40MRM_RegActual);
        return mrYes;
    }
    if (tipus == bdErr_NingunRegistroActualizado)
        return ResolConflicte(camp.isEmpty(), camp);
    // A refusal of a kind the window has no text for is still said, with the engine's words.
    MostraErrorGravacio(tipus == bdErr_No ? bdErr_Otro : tipus, camp);
    return mrNo;
}

bool TZ72MANTRF::ComprovaRegistre()
{
    return true;
}

bool TZ72MANTRF::ComprovaCampsRefusats()
{
    for (QObject* o : vLlistaObj) {
        auto* p = qobject_cast<tZ72Preg*>(o);
        tZ72Edit* e = p ? p->Editor() : qobject_cast<tZ72Edit*>(o);
        if (!e || e == Codi || !e->property(PropietatValorRefusat).toBool() || !e->isEnabled() || !EditorModificat(o))
            continue;
        const bool valid = p ? p->Valida(true) : e->Valida(true);
        if (valid)
            continue;
        auto* w = static_cast<QWidget*>(p ? static_cast<QWidget*>(p) : e);
        for (QWidget* pagina = w; pagina; pagina = pagina->parentWidget())
            if (PageControl->indexOf(pagina) >= 0) {
                if (PageControl->currentWidget() != pagina)
                    PageControl->setCurrentWidget(pagina);
                break;
            }
        SetPosicio(poMRCodi);
        if (p)
            p->SetFocus();
        else
            e->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool TZ72MANTRF::OfereixReconnexio()
{
    TZ72MANTRF_B* b = BackEnd();
    const QString codi = Codi ? Codi->TextSenseFormat().trimmed() : QString();
    const QString que = codi.isEmpty() ? QStringLiteral("el registro de %1").arg(windowTitle())
                                       : QStringLiteral("el registro %1 de %2").arg(codi, windowTitle());
    QString motiu = QStringLiteral("Se ha perdido la conexión con el servidor de datos: %1 no se ha guardado. "
                                   "Vuelva a conectar (o a iniciar el programa) y grábelo de nuevo.")
                        .arg(que);
    bool empresa = false;
    tZ72GLOB& glob = GLOB();
    if (b->TaulaEnConnexioPrincipal(empresa) && glob.OnOfereixReconnexioDesant
        && glob.OnOfereixReconnexioDesant(que, empresa, &motiu))
        return true;
    MostraMissatge(motiu, mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    return false;
}

int TZ72MANTRF::ResolConflicte(bool parEsborrat, const QString& parCamps)
{
    TZ72MANTRF_B* b = BackEnd();
    if (parEsborrat) {
        const int r = Missatge(kPreguntaEsborratPerAltre,
                               QStringLiteral("Otro usuario ha borrado este registro.\xd"
                                              "¿Desea volver a crearlo con los datos de la pantalla?"),
                               mtWarning, mbYes | mbNo, bdNo);
        if (r == mrYes) {
            if (b->Taula->State() != dsBrowse)
                b->Taula->Cancel();
            QString camp;
            tZ72BDError tipus = bdErr_No;
            bool creat = false;
            try {
                creat = b->AltaRegistre(vLlistaObj, false, camp, tipus);
            } catch (const Exception& e) {
                MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
                return mrNo;
            }
            if (creat) {
                NotificacioGravacioRegistre(etMostra);
                return mrYes;
            }
            MostraErrorGravacio(tipus, camp);
            return mrNo;
        }
        // The record is gone and the user lets it go.
        PosaTotEnBlanc();
        TornaAlCodi();
        return mrNo;
    }
    QString texte = TextIdioma(kPreguntaCanviatPerAltre,
                               QStringLiteral("Otro usuario ha modificado este registro (%s).\xd"
                                              "Sí: grabar sus cambios encima de los del otro usuario.\xd"
                                              "No: descartar sus cambios y ver los del otro usuario.\xd"
                                              "Cancelar: seguir editando."));
    texte.replace(QLatin1String("%s"), parCamps);
    const int r = MostraMissatge(texte, mtWarning, mbYes | mbNo | mbCancel, TagDretAccesFinestra, windowTitle(),
                                 bdCancelar);
    if (r == mrYes) {
        b->fSobreescriuCanvisAltres = true;
        return GravaModificacions(false, true);
    }
    if (r == mrNo) {
        if (b->Taula->State() != dsBrowse)
            b->Taula->Cancel();
        if (Mou(t40MRM_RegActual))
            SetPosicio(poMRBotons);
        return mrNo;
    }
    return mrCancel;
}

void TZ72MANTRF::MostraErrorGravacio(tZ72BDError parTipusError, const QString& parCamp)
{
    TZ72MANTRF_B* b = BackEnd();
    auto enfocaCamp = [&](const QString& camp) {
        for (QObject* o : vLlistaObj) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || DonaCampTaulaControl(o).compare(camp, Qt::CaseInsensitive) != 0)
                continue;
            if ((qobject_cast<tZ72Edit*>(o) || qobject_cast<tZ72Preg*>(o) || qobject_cast<tZ72ComboBox*>(o)) &&
                w->isVisible() && w->isEnabled()) {
                SetPosicio(poMRCodi);
                w->setFocus(Qt::OtherFocusReason);
            }
        }
    };
    auto titolCamp = [&](const QString& camp) {
        const tZ72DefTaula* def = b ? b->DefTaula() : nullptr;
        if (def) {
            for (int i = 0; i < def->DefCamps.Count(); ++i) {
                const tZ72DefinicioCamp* c = def->DefCamps.Items(i);
                if (c && c->NomCamp.compare(camp, Qt::CaseInsensitive) == 0) {
                    return TextIdioma(def->TitolFitxeriCamps + i + 1, camp);
                }
            }
        }
        return camp;
    };
    auto format = [](QString texte, const QString& arg) {
        if (texte.contains(QLatin1String("%s")))
            texte.replace(QLatin1String("%s"), arg);
        else
            texte += QStringLiteral(" (") + arg + u')';
        return texte;
    };
    switch (parTipusError) {
    case bdErr_No:
        return;
    case bdErr_ClaveRepetida:
        if (fEstat == etAltaPerReferencia)
            Missatge(kMissatgeClauRepetidaReferencia, QStringLiteral("Ya existe un registro con este código."),
                     mtConfirmation, mbOK, bdAceptar);
        else
            Missatge(kMissatgeClauRepetida, QStringLiteral("Código repetido."), mtConfirmation, mbOK, bdAceptar);
        EnfocaCodi();
        return;
    case bdErr_ClaveForaneaNoExistente:
        MostraMissatge(format(TextIdioma(kMissatgeClauForana, QStringLiteral("El valor de %s no existe.")),
                              titolCamp(parCamp)),
                       mtConfirmation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        enfocaCamp(parCamp);
        return;
    case bdErr_CampoNotNULL:
        MostraMissatge(format(TextIdioma(kMissatgeCampObligatori, QStringLiteral("Falta el valor de %s.")), parCamp),
                       mtConfirmation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        enfocaCamp(parCamp);
        return;
    case bdErr_NingunRegistroActualizado:
        ResolConflicte(parCamp.isEmpty(), parCamp);
        return;
    default: {
        // An editor's value that cannot be stored (a date that is not a date) and engine failures.
        const QString texte = b && !b->MissatgeError.isEmpty() ? b->MissatgeError
                                                               : QStringLiteral("No se ha podido grabar el registro.");
        MostraMissatge(texte, mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        if (!parCamp.isEmpty())
            enfocaCamp(parCamp);
        return;
    }
    }
}

void TZ72MANTRF::RefrescaValorsCarregats()
{
    if (fEstat != etMostra || !BackEnd() || !BackEnd()->Taula)
        return;
    if (Mou(t40MRM_RegActual))
        SetPosicio(poMRBotons);
}

// --- Code field ---

bool TZ72MANTRF::CodiKeyDown(int parKey)
{
    if (parKey != Qt::Key_Return && parKey != Qt::Key_Enter)
        return false;
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula)
        return true;
    QString codi = Codi->TextSenseFormat().trimmed();
    if (codi.isEmpty() && !b->AcceptaAltesAmbCodiEnBlanc())
        return true;
    if (!codi.isEmpty() && Codi->Tipus() == tNumericPositiu) {
        Codi->setText(QString::number(std::llabs(Codi->text().trimmed().toLongLong())));
        codi = Codi->TextSenseFormat().trimmed();
    }
    tZ72BDError tipus = bdErr_No;
    switch (fEstat) {
    case etModificant:
        if (GravaModificacions(false, false) == mrYes)
            EnfocaSeguentDeCodi();
        return true;
    case etAltaPerReferencia:
        if (ExecutaAlta(tipus))
            EnfocaSeguentDeCodi();
        return true;
    default:
        break;
    }
    if (!codi.isEmpty() && Mou(t40MRM_BuscarCodi)) {
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
        return true;
    }
    if (TeDretAlta()) {
        if (ExecutaAlta(tipus)) {
            SetPosicio(poMRCodi);
            if (Descrip->isVisible() && Descrip->isEnabled())
                Descrip->setFocus(Qt::TabFocusReason);
            else
                EnfocaSeguentDeCodi();
        }
    } else if (BotoF3->isEnabled()) {
        EnfocaCodi();
        BotoF3Click();
    }
    return true;
}

void TZ72MANTRF::CodiEnter()
{
    tZ72MantMDIF::CodiEnter();
    if (fEstat != etAlta)
        return;
    for (QObject* o : vLlistaObj)
        if (auto* e = qobject_cast<tZ72Edit*>(o); e && e != Codi && !e->TextSenseFormat().trimmed().isEmpty())
            return;
    BotoINIClick();
}

void TZ72MANTRF::CodiExit()
{
    if (fEstat == etModificant && GravaModificacions(false, false) == mrYes)
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_CodiGravat));
}

// --- Bar buttons ---

void TZ72MANTRF::BotoINIClick()
{
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula)
        return;
    QWidget* enfocat = QApplication::focusWidget();
    switch (fEstat) {
    case etBuit:
        if (enfocat != Codi) {
            PosaTotEnBlanc();
            EnfocaCodi();
            return;
        }
        Codi->setText(Codi->text().remove(u'*').remove(u'.'));
        OrdenaPerCampActiu();
        if (Mou(t40MRM_Primer)) {
            SetPosicio(poMRBotons);
            EnfocaBotoINT();
        }
        return;
    case etAltaPerReferencia: {
        SetEstat(etMostra);
        if (b->Taula->RecordCount() > 0 && !b->Taula->KeyFields().isEmpty()) {
            Codi->setText(TextDeValorCamp(b->Taula->FieldByName(b->Taula->KeyFields().first())));
            Codi->vOriginal = Codi->TextSenseFormat();
        }
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
        return;
    }
    case etAlta: {
        bool esborrat = false;
        try {
            esborrat = b->Esborra();
        } catch (const Exception& e) {
            MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        }
        Q_UNUSED(esborrat);
        PosaTotEnBlanc();
        SetPosicio(poMRCodi);
        EnfocaCodi();
        return;
    }
    case etModificant: {
        // Undo the focused field.
        QWidget* w = enfocat;
        while (w && !vLlistaObj.contains(w))
            w = w->parentWidget();
        if (auto* e = qobject_cast<tZ72Edit*>(w)) {
            e->SetTextSenseFormat(e->vOriginal);
            e->TexteInicial = e->text();
            e->selectAll();
        } else if (auto* p = qobject_cast<tZ72Preg*>(w)) {
            p->SetTextSenseFormat(p->vOriginal());
        } else if (auto* c = qobject_cast<tZ72CheckBox*>(w)) {
            if (c->vOriginal.isValid())
                c->SetChecked(c->vOriginal.toBool());
        } else if (auto* r = qobject_cast<tZ72RadioGroup*>(w)) {
            if (r->vOriginal.isValid())
                r->SetItemIndex(r->vOriginal.toInt());
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(w)) {
            c->setCurrentIndex(c->vOriginal);
        } else if (auto* m = qobject_cast<tZ72Memo*>(w)) {
            m->setPlainText(m->VOriginal);
        } else if (auto* m = qobject_cast<tZ72MemoEx*>(w)) {
            m->SetPlainText(m->VOriginal);
        }
        RefrescaBotonsSegonsPosicio();
        return;
    }
    case etMostra:
        fCalEditarTotsElsCampsAlModificar = true;
        if (PageControl->currentWidget() == Mant) {
            if (Codi->isEnabled() && Codi->isVisible())
                Codi->setFocus(Qt::OtherFocusReason);
            else if (Descrip->isEnabled() && Descrip->isVisible())
                Descrip->setFocus(Qt::OtherFocusReason);
        } else if (QWidget* pagina = PageControl->currentWidget()) {
            if (QWidget* primer = DonaSeguentControlTabOrder(pagina, true))
                primer->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
}

void TZ72MANTRF::BotoFINClick()
{
    if (!BackEnd() || !BackEnd()->Taula)
        return;
    tZ72BDError tipus = bdErr_No;
    switch (fEstat) {
    case etBuit:
        Codi->setText(Codi->text().remove(u'*').remove(u'.'));
        OrdenaPerCampActiu();
        if (Mou(t40MRM_Ultim)) {
            SetPosicio(poMRBotons);
            EnfocaBotoINT();
        }
        return;
    case etAltaPerReferencia:
        if (ExecutaAlta(tipus)) {
            SetEstat(etMostra);
            SetPosicio(poMRBotons);
            EnfocaBotoINT();
        }
        return;
    default:
        if (GravaModificacions(false, false) == mrYes) {
            SetPosicio(poMRBotons);
            EnfocaBotoINT();
        } else if (Codi->text().trimmed().isEmpty()) {
            EnfocaCodi();
        }
        return;
    }
}

void TZ72MANTRF::BotoINSClick()
{
    fCodiReferencia = CodiRegistreActual();
    SetEstat(etAltaPerReferencia);
    if (Codi->Tipus() != tCaracter)
        Codi->clear();
    SetPosicio(poMRCodi);
    EnfocaCodi();
}

void TZ72MANTRF::BotoSUPClick()
{
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula || fEstat == etBuit)
        return;
    if (Missatge(kPreguntaEsborrar, QStringLiteral("¿Desea borrar este registro?"), mtWarning, mbYes | mbNo, bdNo) !=
        mrYes)
        return;
    bool esborrat = false;
    try {
        esborrat = b->Esborra();
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    if (!esborrat) {
        // Another user changed its code or removed it: nothing was deleted.
        Missatge(kMissatgeNoEsborrat,
                 QStringLiteral("No se ha borrado el registro: otro usuario lo ha modificado o borrado."), mtWarning,
                 mbOK, bdAceptar);
        if (b->Taula->RecordCount() > 0 && Mou(t40MRM_RegActual)) {
            SetPosicio(poMRBotons);
        } else {
            PosaTotEnBlanc();
            TornaAlCodi();
        }
        return;
    }
    EsborraAnnexesRegistre();
    if (b->Taula->RecordCount() == 0) {
        SetEstat(etBuit);
        SetPosicio(poMRCodi);
        PosaTotEnBlanc();
        PageControl->setCurrentWidget(Mant);
        EnfocaCodi();
    } else if (Mou(t40MRM_RegActual)) {
        SetPosicio(poMRBotons);
    }
}

void TZ72MANTRF::BotoANTERIORClick() { MouDesDelBoto(t40MRM_Anterior); }

void TZ72MANTRF::BotoSeguentClick() { MouDesDelBoto(t40MRM_Seguent); }

// Previous and next: the record is saved (or the user gives up the move), then the move runs;
// during a query by example, a move past the last match says so.
void TZ72MANTRF::MouDesDelBoto(tZ72MantenimentMoviment parMoviment)
{
    if (fSemaforFentMoure)
        return;
    fSemaforFentMoure = true;
    if (GravaModificacions(true, false) == mrYes) {
        if (!Mou(parMoviment) && BuscantSequencial)
            Missatge(kMissatgeFiBusca, QStringLiteral("No hay más registros que cumplan la búsqueda."), mtInformation,
                     mbOK, bdAceptar);
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
        QCoreApplication::processEvents();
    }
    fSemaforFentMoure = false;
}

void TZ72MANTRF::BotoINTClick()
{
    // A record being edited is saved before the window is cleared; a refused save keeps it.
    if (fEstat == etAlta || fEstat == etModificant) {
        if (GravaModificacions(false, false) != mrYes)
            return;
    } else if (fEstat == etAltaPerReferencia) {
        tZ72BDError tipus = bdErr_No;
        if (Codi->text().trimmed().isEmpty() || !ExecutaAlta(tipus)) {
            EnfocaCodi();
            return;
        }
        SetEstat(etMostra);
    }
    if (fPosicio == poMRBotons && fPosicioAnterior == poMRCodi) {
        fPosicioAnterior = poMRBotons;
    } else {
        if (BuscantSequencial) {
            BuidaValorsBusca();
            BuscantSequencial = false;
            Mou(t40MRM_CancelaBuscar);
        }
        PosaTotEnBlanc();
        if (objectName() != QLatin1String("WBIRPFMF"))
            PageControl->setCurrentWidget(Mant);
        SetPosicio(fPosicio);
        EnfocaCodi();
    }
    NetejaFinestresTancades();
    if (QWidget* origen = BuscaFinestraMDI(NomFormMDIOrigen)) {
        if (auto* desti = qobject_cast<tZ72Edit*>(origen->focusWidget())) {
            const bool numerics = (desti->Tipus() == tNumeric || desti->Tipus() == tNumericPositiu) &&
                                  (Codi->Tipus() == tNumeric || Codi->Tipus() == tNumericPositiu);
            if (numerics || desti->Tipus() == Codi->Tipus())
                desti->SetTextSenseFormat(Codi->TextSenseFormat());
        }
    }
    NomFormMDIOrigen.clear();
}

void TZ72MANTRF::BotoINTEnter()
{
    if (EsEstatEdicio(fEstat) && Codi->text().trimmed().isEmpty()) {
        EnfocaCodi();
        return;
    }
    fCalEditarTotsElsCampsAlModificar = false;
    if (EsEstatEdicio(fEstat)) {
        setProperty(kGravacioPendentEntrar, true);
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_ClicaBotoFIN));
    }
    else if (fPosicio != poMRBotons)
        SetPosicio(poMRBotons);
}

void TZ72MANTRF::BotoINTExit()
{
    SetPosicio(poMRCodi);
}

void TZ72MANTRF::BotoConfigClick()
{
    TZ72MANTRF_B* b = BackEnd();
    const bool shiftCtrl = QApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (EsPestanyaDades() && b && b->Taula) {
        if (shiftCtrl) {
            if (Missatge(kPreguntaEsborrarPredefinits, QStringLiteral("¿Desea borrar los valores predefinidos?"),
                         mtConfirmation, mbYes | mbNo, bdNo) == mrYes)
                b->EsborraValorsPredefinits();
            return;
        }
        if (fEstat == etMostra) {
            if (Missatge(kPreguntaGravarPredefinits,
                         QStringLiteral("¿Desea grabar este registro como valores predefinidos?"), mtConfirmation,
                         mbYes | mbNo, bdNo) == mrYes)
                b->GravaValorsPredefinits();
            return;
        }
    }
    tZ72MantMDIF::BotoConfigClick();
}

void TZ72MANTRF::BuidaValorsBusca()
{
    for (QObject* o : vLlistaObj) {
        if (auto* e = qobject_cast<tZ72Edit*>(o)) {
            e->vBusca.clear();
            e->update();
        } else if (auto* p = qobject_cast<tZ72Preg*>(o)) {
            p->SetvBusca(QString());
            p->update();
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(o)) {
            c->vBusca = -1;
            c->update();
        }
    }
}

void TZ72MANTRF::BotoF3Click()
{
    TZ72MANTRF_B* b = BackEnd();
    if (EnEdicioGlobal() || !b || !b->Taula)
        return;
    if (BuscantSequencial) {
        BuidaValorsBusca();
        SetEstat(etMostra);
        BuscantSequencial = false;
        Mou(t40MRM_CancelaBuscar);
        SetPosicio(fPosicio);
        return;
    }
    if (fEstat != etBuit)
        return;
    bool criteris = false;
    for (QObject* o : vLlistaObj) {
        if (auto* e = qobject_cast<tZ72Edit*>(o)) {
            if (e == Codi || e->text().trimmed().isEmpty())
                continue;
            if (e == Descrip && !e->text().contains(u'*'))
                continue;
            criteris = true;
        } else if (auto* p = qobject_cast<tZ72Preg*>(o)) {
            criteris = criteris || !p->Text().trimmed().isEmpty();
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(o)) {
            criteris = criteris || c->currentIndex() >= 0;
        }
    }
    if (!criteris) {
        BuscaAmbFinestra();
        return;
    }
    // Query by example: the values typed become the search.
    for (QObject* o : vLlistaObj) {
        if (auto* e = qobject_cast<tZ72Edit*>(o))
            e->vBusca = e->TextSenseFormat();
        else if (auto* p = qobject_cast<tZ72Preg*>(o))
            p->SetvBusca(p->TextSenseFormat());
        else if (auto* c = qobject_cast<tZ72ComboBox*>(o))
            c->vBusca = c->currentIndex();
    }
    OrdenaPerCampActiu();
    bool mogut = false;
    try {
        mogut = b->Moure(t40MRM_IniciaBuscar, vLlistaObj);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        BuidaValorsBusca();
        Mou(t40MRM_CancelaBuscar);
        PosaTotEnBlanc();
        EnfocaCodi();
        return;
    }
    if (!mogut || b->Taula->RecordCount() == 0) {
        MostraMissatge(TextIdioma(kMissatgeBuscaBuida, QStringLiteral("No hay ningún registro que cumpla la búsqueda.")),
                       mtInformation, mbOK, TagDretAccesFinestra, QString(), bdAceptar);
        BuidaValorsBusca();
        b->Moure(t40MRM_CancelaBuscar, {});
        PosaTotEnBlanc();
        EnfocaCodi();
        return;
    }
    CarregaImatgeFitxa();
    NotificacioLecturaRegistre();
    BuscantSequencial = true;
    SetPosicio(poMRBotons);
    EnfocaBotoINT();
}

void TZ72MANTRF::BuscaAmbFinestra()
{
    TZ72MANTRF_B* b = BackEnd();
    if (!b || b->NomTaula.trimmed().isEmpty())
        return;
    // The search starts on the focused field with its text.
    QWidget* enfocat = QApplication::focusWidget();
    QString camp, text;
    for (QWidget* w = enfocat; w && w != this; w = w->parentWidget()) {
        if (auto* p = qobject_cast<tZ72Preg*>(w)) {
            camp = p->CampTaula();
            text = p->TextSenseFormat().trimmed();
            break;
        }
        if (auto* e = qobject_cast<tZ72Edit*>(w)) {
            camp = e->CampTaula;
            text = e->TextSenseFormat().trimmed();
            break;
        }
        if (auto* c = qobject_cast<tZ72ComboBox*>(w)) {
            if (c->currentIndex() >= 0) {
                camp = c->CampTaula;
                text = c->currentText();
            }
            break;
        }
    }
    TZ72FinestraBuscar* busca = CreaFinestraBuscar();
    busca->Taules = {b->NomTaula.trimmed().toUpper()};
    QString triat;
    try {
        if (busca->MostraFinestra(camp, text) == BuscarResultatOK)
            triat = busca->ValorResultat().trimmed();
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromLocal8Bit(e.what()), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    }
    busca->Allibera();
    if (triat.isEmpty() || !Codi->isEnabled())
        return;
    // The chosen code is typed into the code field and entered: the record shows as if typed.
    if (auto* e = qobject_cast<tZ72Edit*>(enfocat); e && e != Codi && FinestraDe(e) == this)
        e->clear();
    Codi->setFocus(Qt::OtherFocusReason);
    Codi->SetTextSenseFormat(triat);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(Codi, &enter);
    SetPosicio(fPosicio);
}

// --- Card image and extra fields ---

bool TZ72MANTRF::HiHaImatgesoAnnexesAnnexes() const
{
    return DonaTag(ImatgeFitxa) == 1;
}

void TZ72MANTRF::EsborraAnnexesRegistre()
{
    // The code field still shows the deleted record's code.
    TZ72MANTRF_B* b = BackEnd();
    const QString codi = Codi->TextSenseFormat().trimmed();
    if (!b || codi.isEmpty() || !TZ72MANTRF_B::OnEsborraAnnexes)
        return;
    QString error;
    if (!TZ72MANTRF_B::OnEsborraAnnexes(b->Context(), b->NomTaula, codi, &error))
        MostraMissatge(QStringLiteral("No se han podido borrar los anexos del registro.\n") + error, mtWarning, mbOK,
                       TagDretAccesFinestra, windowTitle(), bdAceptar);
}

QString TZ72MANTRF::CodiRegistreActual() const
{
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula || b->Taula->FieldCount() == 0 || (b->Taula->State() == dsBrowse && b->Taula->RecordCount() == 0))
        return QString();
    return b->Taula->FieldByName(b->Taula->FieldName(0)).toString().trimmed();
}

void TZ72MANTRF::CopiaAnnexesRegistre(const QString& parAntic, const QString& parNou, bool parMou)
{
    TZ72MANTRF_B* b = BackEnd();
    const auto& accio = parMou ? TZ72MANTRF_B::OnReanomenaAnnexes : TZ72MANTRF_B::OnCopiaAnnexes;
    if (!b || !accio || parAntic.isEmpty() || parNou.isEmpty() || parAntic == parNou)
        return;
    QString error;
    if (!accio(b->Context(), b->NomTaula, parAntic, parNou, &error))
        MostraMissatge((parMou ? QStringLiteral("No se han podido pasar los anexos del registro al código %1.\n")
                               : QStringLiteral("No se han podido copiar los anexos del registro al código %1.\n"))
                               .arg(parNou) +
                           error,
                       mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
}

bool TZ72MANTRF::HiHaAlgunCampExtraPle()
{
    if (fEstat != etModificant && fEstat != etMostra)
        return false;
    for (int i = 0; i < PageControl->count(); ++i) {
        QWidget* pagina = PageControl->widget(i);
        if (!EsPestanyaCampsExtra(pagina))
            continue;
        for (QScrollArea* s : pagina->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly)) {
            QWidget* interior = s->widget() ? s->widget() : s;
            for (QWidget* w : interior->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (auto* e = qobject_cast<tZ72Edit*>(w); e && !e->text().trimmed().isEmpty())
                    return true;
                if (auto* c = qobject_cast<tZ72CheckBox*>(w); c && c->Checked())
                    return true;
                if (auto* r = qobject_cast<tZ72RadioGroup*>(w); r && r->ItemIndex() >= 0)
                    return true;
                if (auto* m = qobject_cast<tZ72Memo*>(w); m && !m->toPlainText().isEmpty())
                    return true;
            }
        }
    }
    return false;
}

void TZ72MANTRF::MostraZoomImatge()
{
    const QPixmap imatge = ImatgeFitxa->pixmap();
    if (imatge.isNull() || imatge.width() <= 0 || imatge.height() <= 0)
        return;
    QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect monitor = pantalla ? pantalla->geometry() : QRect(0, 0, 1024, 768);
    auto* zoom = new QDialog(this, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    fZoomImatgeForm = zoom;
    zoom->setStyleSheet(QStringLiteral("background: black"));
    const qint64 escala = qMin(qint64(monitor.width()) * 1000 / imatge.width(),
                               qint64(monitor.height()) * 1000 / imatge.height());
    const QSize mida(int(imatge.width() * escala / 1000), int(imatge.height() * escala / 1000));
    auto* etiqueta = new QLabel(zoom);
    etiqueta->setScaledContents(true);
    etiqueta->setPixmap(imatge);
    etiqueta->setGeometry((monitor.width() - mida.width()) / 2, (monitor.height() - mida.height()) / 2, mida.width(),
                          mida.height());
    // A click or any key closes it.
    struct Tanca : QObject {
        QDialog* d;
        explicit Tanca(QDialog* dd) : QObject(dd), d(dd) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) {
                d->accept();
                return true;
            }
            return false;
        }
    };
    auto* tanca = new Tanca(zoom);
    zoom->installEventFilter(tanca);
    etiqueta->installEventFilter(tanca);
    zoom->setGeometry(monitor);
    zoom->exec();
    delete zoom;
    fZoomImatgeForm = nullptr;
}

// --- Bar settings ---

void TZ72MANTRF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    if (fPosicio != poMRBotons)
        fPosicio = poMRCodi;
    tZ72MantMDIF::PreparaModificacions(m);
    TZ72MANTRF_B* b = BackEnd();
    tZ72Taula* taula = b && b->Taula ? b->Taula.get() : nullptr;
    const bool buida = !taula || taula->RecordCount() == 0;
    const bool edGlo = EnEdicioGlobal();
    const bool dades = EsPestanyaDades();
    const bool mant = PageControl->currentWidget() == Mant;
    const bool botons = fPosicio == poMRBotons;
    const bool buit = fEstat == etBuit;
    QWidget* enfocat = QApplication::focusWidget();
    if (enfocat && FinestraDe(enfocat) != this)
        enfocat = nullptr;
    const bool codiEnfocat = enfocat == Codi;
    const bool potModificar = TeDretModificar();

    m[tModCodi].pEnabled = buit || fEstat == etAltaPerReferencia || PermetreModificarCodi;

    // Configuration: the predefined values of a shown record; on the empty window, the extra-field
    // designer when the extra-fields layer is installed.
    m[tBotoConfig].pEnabled = (mant && fEstat == etMostra && botons && potModificar)
                              || (dades && buit && potModificar && OnDissenyaCampsExtra && !NoMostrarPestanyesCampsExtra);
    m[tBotoConfig].pTag = (!edGlo && buit && codiEnfocat) ? 5000 : (edGlo ? 5034 : 5001);

    m[tBoto2LinA].pVisible = edGlo;
    for (tControlsAModificar c : {tBoto2LinB, tBoto2LinC, tBoto2LinD}) {
        m[c].pVisible = false;
        m[c].pEnabled = false;
    }
    m[tBotoF1].pEnabled = true;
    m[tBotoF1].pTag = 5002;

    if (!edGlo) {
        auto* memo = qobject_cast<tZ72Memo*>(enfocat);
        if (memo) {
            const tZ72DefinicioCamp* c = DefinicioCamp(b ? b->DefTaula() : nullptr, memo->CampTaula());
            m[tBotoF2].pEnabled = c && c->Acces == d_Total;
            m[tBotoF2].pTipusImatge = tboto_F2_Corrector;
            m[tBotoF2].pTag = 5046;
            m[tBotoF2].pEnllac = 0;
        } else {
            m[tBotoF2].pEnabled = false;
            m[tBotoF2].pTipusImatge = tBoto_F2;
            m[tBotoF2].pTag = 5004;
        }
    }

    if (dades) {
        m[tBotoF3].pEnabled = buit || BuscantSequencial;
        if (BuscantSequencial) {
            m[tBotoF3].pTipusImatge = tBoto_F3_Desactivat;
            m[tBotoF3].pTag = 5006;
        } else {
            m[tBotoF3].pTipusImatge = tBoto_F3;
            m[tBotoF3].pTag = 5005;
            if (auto* e = qobject_cast<QLineEdit*>(enfocat); e && e->echoMode() != QLineEdit::Normal)
                m[tBotoF3].pEnabled = false;
            for (QWidget* w = enfocat; w; w = w->parentWidget())
                if (qobject_cast<tZ72Preg*>(w))
                    m[tBotoF3].pEnabled = true;
        }
        // F4 leads to the global-edit page, which is not available.
        m[tBotoF4].pEnabled = false;
        m[tBotoF4].pTipusImatge = buit ? tBoto_F4 : tBoto_F4_Fitxa;
        m[tBotoF4].pTag = buit ? 5008 : 5007;
    } else {
        m[tBotoF3].pEnabled = false;
        m[tBotoF4].pEnabled = false;
    }

    m[tBotoANT].pEnabled = botons && !buit && dades && taula && !taula->Bof();
    m[tBotoANT].pTag = 5009;
    m[tBotoSIG].pEnabled = botons && !buit && dades && taula && !taula->Eof();
    m[tBotoSIG].pTag = 5010;
    m[tBotoINS].pEnabled = botons && mant && !buit && PermetreAltes && TeDretAlta();
    m[tBotoINS].pTag = 5011;
    m[tBotoSUP].pEnabled = m[tBotoSUP].pEnabled && !buit && botons && dades && PermetreBaixes && potModificar;
    m[tBotoSUP].pTag = 5013;

    if (!edGlo) {
        tModificacions& ini = m[tBotoINI];
        if (botons) {
            ini.pTipusImatge = tBoto_INI_Rectificar;
            ini.pTag = 5014;
            ini.pEnabled = potModificar && !buit;
        } else if ((buit && !codiEnfocat) || fEstat == etAltaPerReferencia || fEstat == etAlta) {
            ini.pTipusImatge = tBoto_INI_Cancelar;
            ini.pTag = 5015;
            ini.pEnabled = true;
        } else if (fEstat == etModificant || fEstat == etMostra) {
            ini.pTipusImatge = tBoto_INI_Cancelar_Camp;
            ini.pTag = 5016;
            if (auto* e = qobject_cast<tZ72Edit*>(enfocat))
                ini.pEnabled = e->TextSenseFormat() != e->vOriginal;
            else
                ini.pEnabled = !qobject_cast<tZ72CheckBox*>(enfocat);
        } else {
            ini.pTipusImatge = tBoto_INI_Primer;
            ini.pTag = 5017;
            ini.pEnabled = mant && !buida;
        }
    }

    tModificacions& fin = m[tBotoFIN];
    if (dades) {
        if (botons) {
            fin.pTipusImatge = tBoto_FIN_Final;
            fin.pTag = 5020;
            fin.pEnabled = true;
        } else if (!buit) {
            fin.pTipusImatge = tBoto_FIN_Gravar;
            fin.pTag = 5018;
            fin.pEnabled = true;
        } else {
            fin.pTipusImatge = tBoto_FIN_Ultim;
            fin.pTag = 5019;
            fin.pEnabled = !buida;
        }
    }
    m[tBotoINT].pEnabled = !buit && dades;
    m[tBotoINT].pTag = 5022;
    m[tBotoESC].pEnabled = buit || fEstat == etMostra;
    m[tBotoESC].pTag = 5023;
}

void TZ72MANTRF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    tZ72MantMDIF::AplicaModificacions(parModificacions);
    if (fEstat == etAltaPerReferencia) {
        ImatgeProcesEnCurs->setPixmap(DonaImatgeBoto(tImatge_Referencia));
        ImatgeProcesEnCurs->show();
    } else if (BuscantSequencial) {
        ImatgeProcesEnCurs->setPixmap(DonaImatgeBoto(tImatge_Buscar));
        ImatgeProcesEnCurs->show();
    } else {
        ImatgeProcesEnCurs->hide();
    }
    ImatgeInfoCampsAfegits->setVisible(fCacheHiHaAlgunCampExtraPle);
}

// --- Keys, pages and messages ---

void TZ72MANTRF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QWidget* enfocat = QApplication::focusWidget();
    if (enfocat && FinestraDe(enfocat) != this)
        enfocat = nullptr;
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    // 1. Backspace in an empty description of a new record cancels it.
    if (Key == Qt::Key_Backspace && enfocat == Descrip && Descrip->text().trimmed().isEmpty() &&
        (fEstat == etAltaPerReferencia || fEstat == etAlta) && BotoINI->isEnabled())
        BotoINIClick();
    // 2. Enter on an edit, combo or check box of a record being modified saves it.
    if (enter && fEstat == etModificant && BotoFIN->isEnabled() && !fCalEditarTotsElsCampsAlModificar &&
        enfocat && !enfocat->inherits("tZ72InplaceEdit")) {
        auto* e = qobject_cast<tZ72Edit*>(enfocat);
        if ((e && !e->ManualINTRO) || qobject_cast<tZ72ComboBox*>(enfocat) || qobject_cast<tZ72CheckBox*>(enfocat)) {
            Key = 0;
            BotoFINClick();
            return;
        }
    }
    // 3. The base keys.
    tZ72MantMDIF::FormKeyDown(Key, Shift);
    if (Key == 0)
        return;
    // 4. Backspace at the start of the observations memo goes back to the last editor.
    if (Key == Qt::Key_Backspace && enfocat == MemoEditOBSERVACIO) {
        const QTextCursor c = MemoEditOBSERVACIO->textCursor();
        const bool alInici = c.selectionStart() == 0 && !c.hasSelection();
        const bool tot = c.hasSelection() && c.selectionEnd() - c.selectionStart() == MemoEditOBSERVACIO->toPlainText().size();
        auto* ultim = qobject_cast<tZ72Edit*>(fUltimControl);
        if ((alInici || tot) && ultim && ultim->isEnabled() && ultim->isVisible()) {
            ultim->setFocus(Qt::BacktabFocusReason);
            ultim->selectAll();
            Key = 0;
        }
        return;
    }
    if (!enter || !enfocat)
        return;
    // 5. Enter after the last editor: the observations memo when shown, else finish the record.
    const bool mant = PageControl->currentWidget() == Mant;
    const bool memoDisponible = mant && PanelOBSERVACIO->isVisible() && MemoEditOBSERVACIO->isVisible();
    if (mant && enfocat == fUltimControl) {
        if (memoDisponible) {
            MemoEditOBSERVACIO->setFocus(Qt::TabFocusReason);
            MemoEditOBSERVACIO->selectAll();
            Key = 0;
            return;
        }
        auto* e = qobject_cast<tZ72Edit*>(enfocat);
        if (!e || !e->OnKeyDown) {
            Key = 0;
            if (BotoFIN->isEnabled())
                BotoFINClick();
        }
        return;
    }
    if (enfocat == MemoEditOBSERVACIO) {
        const QTextCursor c = MemoEditOBSERVACIO->textCursor();
        if (c.hasSelection() && c.selectionEnd() - c.selectionStart() == MemoEditOBSERVACIO->toPlainText().size()) {
            Key = 0;
            if (BotoFIN->isEnabled())
                BotoFINClick();
        }
    }
}

void TZ72MANTRF::PageControlChange()
{
    tZ72MantMDIF::PageControlChange();
    SetPosicio(fPosicio);
    if (!EsPestanyaDades() || fEstat == etBuit)
        return;
    if (EsEstatEdicio(fEstat)) {
        fPosicio = poMRBotons;
        if (BotoFIN->isEnabled())
            BotoFINClick();
    } else if (fEstat == etMostra) {
        EnfocaBotoINT();
    }
}

bool TZ72MANTRF::event(QEvent* e)
{
    if (e->type() >= QEvent::User && e->type() < QEvent::MaxUser) {
        switch (int(e->type()) - int(QEvent::User)) {
        case WM_ControlEnfocat: {
            QWidget* w = QApplication::focusWidget();
            if (!w || FinestraDe(w) != this || qobject_cast<QAbstractButton*>(w))
                return true;
            const bool vinculat = vLlistaObj.contains(w) || qobject_cast<tZ72Memo*>(w) ||
                                  (w->parentWidget() && vLlistaObj.contains(w->parentWidget()));
            if (fEstat == etMostra && vinculat) {
                SetEstat(etModificant);
                if (fEstat != etModificant)
                    return true;
            } else if (fEstat == etModificant && vinculat && w != Codi && BackEnd() && BackEnd()->Taula &&
                       BackEnd()->Taula->State() == dsBrowse && !BackEnd()->RegistreBloquejat() &&
                       !BloquejaRegistrePerEditar(false)) {
                SetEstat(etMostra);
                return true;
            }
            SetPosicio(poMRCodi);
            return true;
        }
        case WM_ControlModificat:
            if (fEstat == etModificant)
                SetPosicio(fPosicio);
            return true;
        case WM_ClicaBotoFIN:
            // Only a record still being edited, from the confirm button, is saved: the window may
            // have moved on meanwhile (a click on the button saved it already, or a refused save
            // took the focus to the field at fault: one refusal is told once).
            if (property(kGravacioPendentEntrar).toBool() && EsEstatEdicio(fEstat) && BotoFIN->isEnabled()
                && QApplication::focusWidget() == BotoINT)
                BotoFINClick();
            setProperty(kGravacioPendentEntrar, QVariant());
            return true;
        case WM_CodiGravat:
            if (!QApplication::focusWidget() || FinestraDe(QApplication::focusWidget()) != this)
                EnfocaSeguentDeCodi();
            return true;
        case WM_AnnexosCanviats:
            // The record's attachments changed: its card picture is read again.
            CarregaImatgeFitxa();
            SetPosicio(fPosicio);
            return true;
        default:
            break;
        }
    }
    if (e->type() == QEvent::WindowActivate)
        RefrescaValorsCarregats();
    return tZ72MantMDIF::event(e);
}

bool TZ72MANTRF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        const auto motiu = static_cast<QFocusEvent*>(e)->reason();
        if (motiu != Qt::ActiveWindowFocusReason && motiu != Qt::PopupFocusReason) {
            if (watched == Codi)
                CodiExit();
            else if (watched == BotoINT && BotoINT->isEnabled())
                BotoINTExit();
        }
    } else if (e->type() == QEvent::KeyPress && watched == BotoINT) {
        // Backspace on the confirm button goes back to the last editor.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
            if (PageControl->currentWidget() == Mant) {
                if (PanelOBSERVACIO->isVisible() && MemoEditOBSERVACIO->isVisible()) {
                    MemoEditOBSERVACIO->setFocus(Qt::BacktabFocusReason);
                    MemoEditOBSERVACIO->selectAll();
                } else if (fUltimControl && fUltimControl->isEnabled() && fUltimControl->isVisible()) {
                    fUltimControl->setFocus(Qt::BacktabFocusReason);
                }
            }
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonRelease && watched == ImatgeFitxa) {
        MostraZoomImatge();
        return true;
    }
    return tZ72MantMDIF::eventFilter(watched, e);
}
