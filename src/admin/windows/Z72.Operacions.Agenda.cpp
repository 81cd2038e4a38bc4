/*
 * Edits the notepad text of the open company in a modal window. FormCreate loads the text through
 * BackEnd and keeps a copy in fValorMemoOriginal; every way out through done() passes
 * FormCloseQuery, which compares the memo with that copy and decides whether to ask, save or stay
 * open. AlPeu records whether the focus is in the text or on the confirm button, and it switches
 * the picture, caption and action of the FIN button.
 */
#include "Z72.Operacions.Agenda.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Operacions.Agenda_B.h"
#include "Z72.Operacions.UsuarisTextos.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>

namespace {

// Language texts of the window.
constexpr int kTextTitol = 1600;
constexpr int kTextCorrector = 5046;
constexpr int kTextAceptar = 5024;
constexpr int kTextImprimir = 5020;
constexpr int kTextFinal = 5018;
constexpr int kPreguntaGravar = 200;
constexpr int kTitolAvis = 100;
constexpr int kMissatgeNoDisponible = 40740;

QString Text(int parId, const QString& parDefecte)
{
    return tZ72TextosFinestra::Text(parId, parDefecte);
}

}  // namespace

TZ72AgendaF::TZ72AgendaF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("AgendaF"));
    MemoAgenda = new tZ72Memo(this);
    MemoAgenda->setObjectName(QStringLiteral("MemoAgenda"));
    MemoAgenda->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoAgenda->AutoSelect = false;
    Titol->hide();
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    // Only the memo and the confirm button move the position. Focus going anywhere else, such as
    // to another window, leaves AlPeu as it was, so the FIN button keeps its current role.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* parNou) {
        if (parNou == MemoAgenda || parNou == BotoINT)
            ActualitzaPosicioFocus();
    });
}

TZ72AgendaF::~TZ72AgendaF() = default;

void TZ72AgendaF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    // The spelling check of the notes, as Ctrl+O in them (the bar's buttons exist from here on).
    if (BotoF2)
        connect(BotoF2, &QAbstractButton::clicked, this, [this] {
            // The focus goes back to the memo before the message is posted, because the click may
            // have taken it away and the check is meant for the notes.
            MemoAgenda->setFocus(Qt::OtherFocusReason);
            if (ExisteixGLOB())
                GLOB().PostaMissatgePrincipal(WM_CorreccioOrtografica, -3);
        });
    fPolsatINT = false;
    BackEnd = new TZ72Agenda_B(this);
    fValorMemoOriginal = BackEnd->CarregaDades();
    MemoAgenda->setPlainText(fValorMemoOriginal);
    MemoAgenda->VOriginal = fValorMemoOriginal;
    MemoAgenda->setReadOnly(!PotModificar());
    resize(640, 460);
    CarregaIdioma();
    MemoAgenda->setFocus(Qt::OtherFocusReason);
    AlPeu = false;
    RefrescaBotonsSegonsPosicio();
}

void TZ72AgendaF::resizeEvent(QResizeEvent* e)
{
    TZ72TRAREspecialF::resizeEvent(e);
    if (MemoAgenda && Requadre)
        MemoAgenda->setGeometry(Requadre->geometry().adjusted(8, 8, -8, -8));
}

// Puts the company name in place of %s, or after the text when a translation has no %s: "Agenda de
// %s" gives "Agenda de Norte", and plain "Agenda" gives "Agenda Norte".
void TZ72AgendaF::CarregaIdioma()
{
    TZ72TRAREspecialF::CarregaIdioma();
    QString titol = Text(kTextTitol, QStringLiteral("Agenda de %s"));
    const QString empresa = ExisteixGLOB() ? GLOB().ThreadPrincipal->NomEmpresa().trimmed() : QString();
    if (titol.contains(QLatin1String("%s")))
        titol.replace(QLatin1String("%s"), empresa);
    else if (!empresa.isEmpty())
        titol += QLatin1Char(' ') + empresa;
    setWindowTitle(titol);
}

bool TZ72AgendaF::PotModificar()
{
    const tZ72Acces acces = DonaAccesFinestra();
    return acces == AcTotal || acces == AcNomesSupervisor;
}

void TZ72AgendaF::ActualitzaPosicioFocus()
{
    AlPeu = QApplication::focusWidget() == BotoINT;
    RefrescaBotonsSegonsPosicio();
}

void TZ72AgendaF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    m[tBotoINS].pVisible = false;
    m[tBotoF4].pVisible = false;
    m[tBotoF1].pVisible = false;
    m[tBotoF3].pVisible = false;
    m[tBotoSUP].pVisible = false;
    m[tBotoF2].pTag = kTextCorrector;
    m[tBotoINT].pTag = kTextAceptar;
    // FIN has two roles: at the foot it prints, and in the text it moves to the foot. BotoFINClick
    // tests the same flag, so the picture and the action must change together.
    if (AlPeu) {
        m[tBotoFIN].pTipusImatge = tBoto_FIN_Impres;
        m[tBotoFIN].pTag = kTextImprimir;
        m[tBotoINI].pEnabled = true;
        m[tBotoF2].pEnabled = false;
    } else {
        m[tBotoFIN].pTipusImatge = tBoto_FIN_Final;
        m[tBotoFIN].pTag = kTextFinal;
        m[tBotoINI].pEnabled = false;
        m[tBotoF2].pEnabled = PotModificar();
    }
}

void TZ72AgendaF::BotoINIClick()
{
    MemoAgenda->setFocus(Qt::OtherFocusReason);
    ActualitzaPosicioFocus();
}

// The first press only moves to the confirm button; a press made there prints the memo as it
// stands, unsaved changes included.
void TZ72AgendaF::BotoFINClick()
{
    if (!AlPeu) {
        BotoINT->setFocus(Qt::OtherFocusReason);
        ActualitzaPosicioFocus();
        return;
    }
    if (!OnImprimeixAgenda) {
        MostraMissatge(Text(kMissatgeNoDisponible, QStringLiteral("Esta opción todavía no está disponible.")),
                       mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    OnImprimeixAgenda(MemoAgenda->toPlainText());
}

// The flag tells FormCloseQuery that the user has already agreed to save, so no question is asked.
void TZ72AgendaF::BotoINTClick()
{
    fPolsatINT = true;
    done(mrYes);
}

// An unchanged text closes without a question or a write. Otherwise Yes saves, No closes and drops
// the changes, and any other answer keeps the window open.
bool TZ72AgendaF::FormCloseQuery()
{
    const QString text = MemoAgenda->toPlainText();
    if (text == fValorMemoOriginal)
        return true;
    if (!fPolsatINT) {
        const int r = MostraMissatge(Text(kPreguntaGravar, QStringLiteral("¿Desea grabar las modificaciones?")),
                                     mtConfirmation, mbYes | mbNo, TagDretAccesFinestra,
                                     Text(kTitolAvis, QStringLiteral("Aviso")), bdSi);
        if (r == mrNo)
            return true;
        if (r != mrYes)
            return false;
        fPolsatINT = true;
    }
    try {
        BackEnd->GravaDades(text);
    } catch (const Exception& e) {
        // Cleared so that the next attempt to close asks again; the typed text stays in the memo.
        fPolsatINT = false;
        MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return false;
    }
    // With the copy updated, a second call finds no difference and does not write again.
    fValorMemoOriginal = text;
    return true;
}

void TZ72AgendaF::done(int parResultat)
{
    if (!FormCloseQuery()) {
        fPolsatINT = false;
        return;
    }
    TZ72TRAREspecialF::done(parResultat);
}

void MostraAgenda()
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal->ConnexioEmpresa().Connected())
        return;
    if (NivellAccesOperacio(OperacioAgenda) == AcNingun)
        return;
    // An exception raised while the window is built or loads its text ends here as a warning.
    try {
        MostraFinestraModal<TZ72AgendaF>(OperacioAgenda);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtWarning, mbOK, OperacioAgenda, QString(), bdAceptar);
    }
}
