/*
 * Shows the dialog that duplicates the current company's Firebird database on a server disc, and
 * holds the window behaviour it shares with the other service dialogs. The base class supplies the
 * heading, the disc choice, the log in the memo and the lock that keeps the window open while work
 * runs. The duplicate's button handler calls tZ72Duplicats, which sends its output line by line
 * back to the memo, then records the result and clears older duplicates. The flags fProcessant and
 * FinalitzatOK decide which buttons are live, so the buttons are refreshed after they change.
 * InstallaDuplicats connects the dialogs to the main menu and the company list.
 */
#include "Z72.Operacions.Duplicat.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.SeleccioEmpresa.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {
constexpr int kOperacioDuplicat = 1030;
constexpr TColor kColorTitol = 0x8B4500;
}  // namespace

// ---- What the three dialogs share ------------------------------------------------------------

tZ72FinestraServeiBD::tZ72FinestraServeiBD(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    LEmpresa = new QLabel(this);
    LEmpresa->setObjectName(QStringLiteral("LEmpresa"));
    LEmpresa->setGeometry(20, 50, 440, 22);
    LDisc = new QLabel(this);
    LDisc->setObjectName(QStringLiteral("LDisc"));
    LDisc->setGeometry(20, 80, 200, 22);
    ComboDisc = new QComboBox(this);
    ComboDisc->setObjectName(QStringLiteral("ComboDisc"));
    ComboDisc->setGeometry(230, 80, 120, 22);
    LDisc->setBuddy(ComboDisc);
    // The disc row starts hidden, and a dialog that wants it must show it. Disc() relies on this
    // state.
    LDisc->hide();
    ComboDisc->hide();
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setGeometry(20, 80, 440, 150);
    // Asks for the keys held right now, not those of the last event handled, because a long
    // operation may not have processed the key events yet.
    DonaModificadors = [] { return QGuiApplication::queryKeyboardModifiers(); };
}

bool tZ72FinestraServeiBD::EsFirebird()
{
    // The order matters: each test guards the next, so this can be called before the global state
    // or its main thread data exists.
    return ExisteixGLOB() && GLOB().ThreadPrincipal && GLOB().ThreadPrincipal->Engine == te_FireBird;
}

void tZ72FinestraServeiBD::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    // Applied after the base class has filled the map, so these values win over its own.
    for (tControlsAModificar c : {tBotoF2, tBotoF4, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN})
        m[c].pVisible = false;
    m[tBotoF3].pEnabled = false;
    m[tBotoESC].pEnabled = !fProcessant;
}

QString tZ72FinestraServeiBD::Disc() const
{
    // isHidden() looks at the combo's own flag, so the answer is right even before the window is
    // on screen. A hidden or empty combo gives "C".
    if (ComboDisc->isHidden() || ComboDisc->currentIndex() < 0)
        return QStringLiteral("C");
    return ComboDisc->currentData().toString();
}

void tZ72FinestraServeiBD::PosaCapcalera(int parText)
{
    // Needs GLOB() and its ThreadPrincipal to exist; neither is checked here.
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    Titol->setText(DonaTextIdioma(parText) + u' ' + ctx.NumEmpresa());
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(kColorTitol));
    Titol->setPalette(p);
    LEmpresa->setText(ctx.NomEmpresa().trimmed());
}

void tZ72FinestraServeiBD::OmpleDiscs(const QStringList& parDiscs, const QString& parTriat)
{
    ComboDisc->clear();
    // The visible text carries the translated word and a colon, while the item data keeps the bare
    // disc, which is what Disc() returns.
    for (const QString& d : parDiscs)
        ComboDisc->addItem(DonaTextIdioma(kTextDisc) + u' ' + d + u':', d);
    // findData gives -1 for a disc that is not in the list, and qMax turns that into 0, the first
    // entry. With an empty list nothing is selected.
    ComboDisc->setCurrentIndex(qMax(0, ComboDisc->findData(parTriat)));
}

bool tZ72FinestraServeiBD::ControlShift() const
{
    const Qt::KeyboardModifiers m = DonaModificadors ? DonaModificadors() : Qt::NoModifier;
    return (m & Qt::ControlModifier) && (m & Qt::ShiftModifier);
}

void tZ72FinestraServeiBD::LiniaServei(const QString& parLinia, const QString& parMarca, int parDesplacament,
                                       int parPrefix)
{
    // With Ctrl+Shift held the raw service line is shown. Otherwise only lines that name a table
    // with a title add text, and the rest are dropped silently.
    if (ControlShift()) {
        Memo->appendPlainText(parLinia);
    } else {
        const QString taula = TaulaLiniaServei(parLinia, parMarca, parDesplacament);
        if (!taula.isEmpty())
            for (const tZ72DefTaula& t : GLOB().ThreadPrincipal->Taules)
                if (t.Nom.compare(taula, Qt::CaseInsensitive) == 0 && t.TitolFitxeriCamps != 0) {
                    const QString titol = DonaTextIdioma(t.TitolFitxeriCamps);
                    if (!titol.isEmpty())
                        Memo->appendPlainText(DonaTextIdioma(parPrefix) + u' ' + titol);
                    break;
                }
    }
    Memo->repaint();
    // Lets the window repaint during the operation, but also delivers clicks and key presses. That
    // is why the button handler, reject() and closeEvent() all test fProcessant.
    QCoreApplication::processEvents();
}

void tZ72FinestraServeiBD::reject()
{
    // Esc reaches a dialog through here even when its button is disabled, so the lock has to be
    // repeated.
    if (!fProcessant)
        TZ72TRAREspecialF::reject();
}

void tZ72FinestraServeiBD::closeEvent(QCloseEvent* e)
{
    if (fProcessant) {
        e->ignore();
        return;
    }
    TZ72TRAREspecialF::closeEvent(e);
}

QString tZ72FinestraServeiBD::LiniaEmpresa(const QString& parPrefix, const QString& parNumero, const QString& parNom)
{
    return parPrefix + FormataNumEmpresa(parNumero) + u' ' + parNom.trimmed();
}

// ---- The duplicate ---------------------------------------------------------------------------

TZ72FinestraDuplicat::TZ72FinestraDuplicat(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FinestraServeiBD(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraDuplicat"));
    // The clock is a replaceable function, so the moment passed to Duplica can be fixed from
    // outside.
    Ara = [] { return QDateTime::currentDateTime(); };
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

void TZ72FinestraDuplicat::FormCreate()
{
    tZ72FinestraServeiBD::FormCreate();
    setWindowTitle(DonaTextIdioma(1030));
    PosaCapcalera(kTextCapcaleraDuplicat);
    int alcada = 300;
    if (EsFirebird()) {
        LDisc->setText(QStringLiteral("&Disco (del servidor) destino"));
        tZ72Duplicats duplicats(*GLOB().ThreadPrincipal);
        OmpleDiscs(duplicats.Discs(), GLOB().ThreadPrincipal->DiscDuplicatsFireBird());
        LDisc->show();
        ComboDisc->show();
        // Makes room for the disc row, which shares the memo's top at 80: the memo moves to 109
        // and the window grows from 300 to 329.
        Memo->move(Memo->x(), Memo->y() + 29);
        alcada += 29;
    }
    Memo->setPlainText(DonaTextIdioma(kTextMemoDuplicat));
    if (!EsFirebird())
        Memo->appendPlainText(u'\n' + DonaTextIdioma(kTextNomesFirebird));
    resize(480, alcada);
    setMinimumSize(480, alcada);
    RefrescaBotonsSegonsPosicio();
}

void TZ72FinestraDuplicat::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FinestraServeiBD::PreparaModificacions(m);
    m[tBotoINT].pEnabled = !fProcessant && !FinalitzatOK && EsFirebird();
}

void TZ72FinestraDuplicat::BotoINTClick()
{
    // Repeats the condition that enables the button, so a call made some other way cannot start a
    // second run.
    if (fProcessant || FinalitzatOK || !EsFirebird())
        return;
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    const QString disc = Disc();
    ComboDisc->setEnabled(false);
    // Set before the refresh, which reads it to disable the buttons.
    fProcessant = true;
    RefrescaBotonsSegonsPosicio();
    Memo->clear();
    tZ72Duplicats duplicats(ctx);
    // Unlocks the dialog after a failure. FinalitzatOK is still false, so the user can pick
    // another disc and try again.
    const auto atura = [this] {
        fProcessant = false;
        ComboDisc->setEnabled(true);
        RefrescaBotonsSegonsPosicio();
    };
    if (!duplicats.CreaCarpeta(disc)) {
        Memo->appendPlainText(DonaTextIdioma(kTextCarpetaNoCreada) + u' ' + duplicats.Error);
        MostraMissatge(DonaTextIdioma(kTextDuplicatFallat), mtError, mbOK, 0, DonaTextIdioma(100), bdAceptar);
        atura();
        return;
    }
    QString fitxer;
    const bool fet = duplicats.Duplica(disc, Ara(), [this](const QString& linia) {
        LiniaServei(linia, QStringLiteral("writing table"), 14, kTextDuplicant);
    }, fitxer);
    if (!fet) {
        Memo->appendPlainText(duplicats.Error);
        MostraMissatge(DonaTextIdioma(kTextDuplicatFallat) + u'\n' + duplicats.Error, mtError, mbOK, 0,
                       DonaTextIdioma(100), bdAceptar);
        atura();
        return;
    }
    FitxerCreat = fitxer;
    // Set before the refresh so the start button stays disabled once a duplicate exists.
    FinalitzatOK = true;
    fProcessant = false;
    ComboDisc->setEnabled(true);
    RefrescaBotonsSegonsPosicio();
    // The keys are read again at this moment. If held, the window stays open with its raw log, and
    // the steps below are skipped: remembering the disc, the event log entry and deleting older
    // duplicates.
    if (ControlShift()) {
        BotoESC->setEnabled(true);
        return;
    }
    dal::Query q(ctx.ConnexioComu(), QStringLiteral("UPDATE USUARIOS SET U_DISCDUP=:P1 WHERE U_CODIGO=:P2"));
    q.SetParam(QStringLiteral("P1"), disc);
    q.SetParam(QStringLiteral("P2"), ctx.LUsuari());
    // A failed update is only rolled back; the duplicate is already made and the run goes on.
    if (q.Exec())
        ctx.ConnexioComu().Commit();
    else
        ctx.ConnexioComu().Rollback();
    GravaRegistreEsdeveniments(kRegistreDuplicat,
                               QStringList{LiniaEmpresa(QStringLiteral("Empresa: "), ctx.NumEmpresa(), ctx.NomEmpresa()),
                                           QStringLiteral("Ejercicio: ") + FormataExercici(ctx.Exercici()),
                                           QStringLiteral("Ruta Destino: ") + tZ72Duplicats::Carpeta(disc),
                                           QStringLiteral("Archivo Destino: ") + fitxer});
    if (duplicats.EsborraAnteriors(disc, fitxer) < 0) {
        // The new duplicate does not read through: it is no copy to keep, and the older ones stay.
        ctx.EsborraDUP(tZ72Duplicats::Carpeta(disc) + fitxer);
        FitxerCreat.clear();
        // Takes back the success state set above, so the refresh enables the start button for
        // another try.
        FinalitzatOK = false;
        Memo->appendPlainText(duplicats.Error);
        MostraMissatge(DonaTextIdioma(kTextDuplicatFallat) + u'\n' + duplicats.Error
                           + QStringLiteral("\nSe conservan los duplicados anteriores."),
                       mtError, mbOK, 0, DonaTextIdioma(100), bdAceptar);
        RefrescaBotonsSegonsPosicio();
        return;
    }
    accept();
}

// ---- Entries of the main menu ----------------------------------------------------------------

int MostraDuplicat()
{
    if (!tZ72FinestraServeiBD::EsFirebird())
        return mrCancel;
    return MostraFinestraModal<TZ72FinestraDuplicat>(0);
}

void InstallaDuplicats()
{
    TZ72MainF::OnMostraDuplicat = [] { MostraDuplicat(); };
    TZ72MainF::OnMostraRecuperaDuplicat = [] { MostraRecuperaDuplicat(); };
    TZ72MainF::OnMostraReconstruccio = [] { MostraReconstruccio(); };
    // The company list asks before deleting a company that has no duplicate.
    TZ72EMPLF::OnDuplicatEmpresa = [](const QString& any, const QString& num) {
        // An empty text means no duplicate to report, whether the engine is not Firebird or none
        // valid was found. Otherwise it is the date and time of the latest one.
        if (!tZ72FinestraServeiBD::EsFirebird())
            return QString();
        const tZ72Duplicat d = tZ72Duplicats(*GLOB().ThreadPrincipal).UltimDuplicat(GLOB().Programa2(), any, num);
        return d.Valid() ? d.Data() + u' ' + d.Hora() : QString();
    };
}
