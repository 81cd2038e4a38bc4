/*
 * Runs the window that generates quotes, delivery notes or invoices from customer or generic
 * templates. Preguntes copies the form into one structure, which the back end validates and then
 * generates from. F4 selects prInforme and opens the report, while INT selects prGravacio and
 * calls fRutinaCallBack directly; both pass ValidaPreguntes first. The outcome stays in
 * DarrerResultat. fPosicio tells whether the user is among the questions or at the buttons, and
 * decides which buttons are enabled.
 */
#include "KD.Operacions.VERE.h"
#include "KD.Llistes.VERE.h"
#include "KD.Operacions.Vendes.h"
#include "Llistats.Dialegs.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Green of the sales tools: the title and the frames.
constexpr TColor kColorMarcs = 358917;

// Points to the window constructed last, without owning it.
TKDVEREF* gFinestraActiva = nullptr;

// Dereferences the main thread's context without a test, so it has to exist before the window is
// constructed.
tZ72DadesDeThread& Context() { return *GLOB().ThreadPrincipal; }

// A language text, or the default when the catalogue lacks it.
QString Text(int id, const char* defecte)
{
    const QString t = DonaTextIdioma(id);
    // A missing text comes back empty or as its own id in digits.
    return t.isEmpty() || t == QString::number(id) ? L(defecte) : t;
}

// The items of a "|"-separated language text (the catalogue's whole line, not only its caption).
QStringList Items(int id, const char* defecte)
{
    // The catalogue gives the first item as the text and the others as the hint, so they are glued
    // together again: text "X" with hint "Y|Z" yields three items.
    const QString text = DonaTextIdioma(id), resta = DonaHintIdioma(id);
    if (text.trimmed().isEmpty() || text == QString::number(id))
        return L(defecte).split(u'|');
    return resta.isEmpty() ? QStringList{text} : (text + u'|' + resta).split(u'|');
}

// A date typed "dd/mm/yy" or "dd/mm/yyyy".
QDate LlegeixData(const QString& text)
{
    // "05/03/24" fails the four-digit pattern, is read by Qt as 1924 and is moved to 2024, so a
    // two-digit year lands between 2000 and 2099. A year typed in full is kept as it is, and
    // unreadable text gives an invalid QDate.
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        if (d.isValid() && d.year() < 2000)
            d = d.addYears(100);
    }
    return d;
}

}  // namespace

TKDVEREF* TKDVEREF::FinestraActiva() { return gFinestraActiva; }

// Only builds and connects the controls; catalogue texts, starting values and focus are left to
// FormCreate.
TKDVEREF::TKDVEREF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions),
      fBackEnd(std::make_unique<kdvere::tKDGeneracioDocuments_B>(Context()))
{
    setObjectName(QStringLiteral("KDVEREF"));
    gFinestraActiva = this;
    // The "Label" prefix keeps the label's object name different from its control's, so Enfoca
    // finds the control by name and not the label.
    auto etiqueta = [](QWidget* pare, const char* nom, const char* text, int x, int y) {
        auto* l = new QLabel(L(text), pare);
        l->setObjectName(QStringLiteral("Label") + L(nom));
        l->setGeometry(x, y, 150, 22);
        return l;
    };
    // The object name given here is also how Enfoca looks up the control named by a failed
    // validation, so it cannot be renamed alone.
    auto edit = [&](QWidget* pare, const char* nom, const char* text, int y, int amplada, int longitud) {
        etiqueta(pare, nom, text, 12, y);
        auto* e = new tZ72Edit(pare);
        e->setObjectName(L(nom));
        e->SetTipus(tCaracter);
        e->SetMaxLength(longitud);
        e->Longitud = longitud;
        e->setGeometry(168, y - 2, amplada, e->height());
        e->installEventFilter(this);
        return e;
    };
    MarcDocument = new QGroupBox(L("Documento"), this);
    MarcDocument->setObjectName(QStringLiteral("MarcDocument"));
    MarcDocument->setGeometry(12, 46, 498, 168);
    etiqueta(MarcDocument, "TipusDocument", "Tipo de Documento", 12, 24);
    TipusDocument = new QComboBox(MarcDocument);
    TipusDocument->setObjectName(QStringLiteral("TipusDocument"));
    TipusDocument->setGeometry(168, 22, 160, 24);
    TipusDocument->installEventFilter(this);
    Texte1Linea = edit(MarcDocument, "Texte1Linea", "Texto 1ª Línea", 54, 300, 30);
    SerieFactura = edit(MarcDocument, "SerieFactura", "Serie Facturación", 82, 30, 1);
    SerieFactura->Majuscules = true;
    DataFactures = edit(MarcDocument, "DataFactures", "Fecha", 110, 90, 10);
    Remesa = edit(MarcDocument, "Remesa", "Banco Remesa Cobros", 138, 60, 4);

    MarcSeleccio = new QGroupBox(L("Selección"), this);
    MarcSeleccio->setObjectName(QStringLiteral("MarcSeleccio"));
    MarcSeleccio->setGeometry(12, 222, 498, 172);
    etiqueta(MarcSeleccio, "Plantilla", "Plantilla", 12, 24);
    Plantilla = new QComboBox(MarcSeleccio);
    Plantilla->setObjectName(QStringLiteral("Plantilla"));
    Plantilla->setGeometry(168, 22, 200, 24);
    Plantilla->installEventFilter(this);
    Clau = edit(MarcSeleccio, "Clau", "Clave Plantilla", 54, 40, 2);
    NumeroMes = edit(MarcSeleccio, "NumeroMes", "Mes", 82, 40, 2);
    GrupCli = edit(MarcSeleccio, "GrupCli", "Grupo de Clientes", 110, 40, 2);
    Condicions = edit(MarcSeleccio, "Condicions", "Condiciones", 138, 318, 250);
    // The condition is one expression over the customers, checked as it is typed.
    Condicions->OnValida = [this](tZ72Edit*, QString& parText, bool parMissatges) {
        // Only the verdict matters here; the SQL, the parameters and the error text are discarded.
        QString sql, error;
        QVariantMap params;
        if (kdvere::LlegeixCondicioClients(Context(), parText, sql, params, error))
            return true;
        // With parMissatges false the check gives the same verdict silently.
        if (parMissatges)
            Avisa(28533, mtWarning);
        return false;
    };
    DataFactures->OnValida = [this](tZ72Edit*, QString& parText, bool parMissatges) {
        // parText is the text being validated, so its date replaces the one Preguntes has just
        // read from the edit.
        kdvere::tKDPreguntesVERE p = Preguntes();
        p.DataFactures = LlegeixData(parText);
        const kdvere::tKDValidacioVERE v = fBackEnd->ValidaDataFactura(p);
        if (v.Ok())
            return true;
        if (parMissatges)
            Avisa(v.Missatge, mtWarning);
        return false;
    };

    // The handlers touch edits in both frames, so they are connected once all the controls exist.
    connect(TipusDocument, &QComboBox::currentIndexChanged, this, [this] { TipusDocumentChange(); });
    connect(Plantilla, &QComboBox::currentIndexChanged, this, [this] { PlantillaChange(); });
    connect(BotoF4, &QAbstractButton::clicked, this, [this] { BotoF4Click(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

TKDVEREF::~TKDVEREF()
{
    // Closing an older window must not clear the pointer to a newer one. Closing the newer one
    // leaves null, not the older window.
    if (gFinestraActiva == this)
        gFinestraActiva = nullptr;
}

void TKDVEREF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(530, 450);
    const QString titol = Text(95100, "Generación de Documentos");
    setWindowTitle(titol);
    Titol->setText(Text(95101, "Generación de Documentos"));
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(kColorMarcs));
    Titol->setPalette(p);
    for (QGroupBox* g : {MarcDocument, MarcSeleccio})
        g->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid %1; margin-top: 8px; font-weight: bold; }"
                                        "QGroupBox::title { color: %1; subcontrol-origin: margin; left: 8px; }")
                             .arg(QColorDeTColor(kColorMarcs).name()));
    CarregaIdioma();
    TipusDocument->setCurrentIndex(kdvere::tdFactura);
    Plantilla->setCurrentIndex(kdvere::plClients);
    // setCurrentIndex signals only when the index really changes, and CarregaIdioma may already
    // have left the wanted one selected. Calling both handlers by hand sets the enabled states and
    // the series in either case.
    TipusDocumentChange();
    PlantillaChange();
    // The user's date is preferred and the system date is used when that is invalid. It is written
    // as dd/MM/yy, a form LlegeixData reads back.
    const QDate avui = Context().DataUsuari().date().isValid() ? Context().DataUsuari().date() : QDate::currentDate();
    DataFactures->setText(avui.toString(QStringLiteral("dd/MM/yy")));
    CanviaPosicio(poEditors);
    TipusDocument->setFocus();
}

// Clearing a combo loses its selection, so both indexes are saved and put back. Signals stay
// blocked meanwhile; otherwise TipusDocumentChange would overwrite a series already typed. On the
// first load the saved index is -1 and becomes 0.
void TKDVEREF::CarregaIdioma()
{
    const int tipus = TipusDocument->currentIndex(), plantilla = Plantilla->currentIndex();
    TipusDocument->blockSignals(true);
    Plantilla->blockSignals(true);
    TipusDocument->clear();
    TipusDocument->addItems(Items(28504, "Presupuesto|Albarán|Factura"));
    Plantilla->clear();
    Plantilla->addItems(Items(28513, "Plantillas de Clientes|Plantillas Genéricas"));
    TipusDocument->setCurrentIndex(qMax(0, tipus));
    Plantilla->setCurrentIndex(qMax(0, plantilla));
    TipusDocument->blockSignals(false);
    Plantilla->blockSignals(false);
}

void TKDVEREF::TipusDocumentChange()
{
    const bool factura = TipusDocument->currentIndex() == kdvere::tdFactura;
    DataFactures->setEnabled(factura);
    SerieFactura->setEnabled(factura);
    // Each change of type rewrites the series: switching from invoice to delivery note and back
    // replaces a typed "B" with "A".
    SerieFactura->setText(factura ? QStringLiteral("A") : QString());
}

// The month belongs to customer templates and the condition to generic ones, so exactly one of the
// two edits is enabled.
void TKDVEREF::PlantillaChange()
{
    const bool clients = Plantilla->currentIndex() == kdvere::plClients;
    NumeroMes->setEnabled(clients);
    Condicions->setEnabled(!clients);
}

kdvere::tKDPreguntesVERE TKDVEREF::Preguntes() const
{
    kdvere::tKDPreguntesVERE p;
    p.TipusDocument = TipusDocument->currentIndex();
    p.Texte1Linea = Texte1Linea->text();
    p.SerieFactura = SerieFactura->text();
    p.DataFactures = LlegeixData(DataFactures->text());
    p.Remesa = Remesa->text();
    p.Plantilla = Plantilla->currentIndex();
    p.Clau = Clau->text();
    p.NumeroMes = NumeroMes->text();
    p.GrupCli = GrupCli->text();
    // A disabled condition keeps its text on screen but counts as empty. isEnabled also takes the
    // parents into account, so disabling the frame would empty the condition as well.
    p.Condicions = Condicions->isEnabled() ? Condicions->text() : QString();
    return p;
}

// Every "%s" in the text receives the same argument; with no argument the text is shown unchanged.
void TKDVEREF::Avisa(int parText, int parTipus, const QString& parArgument)
{
    QString t = DonaTextIdioma(parText);
    if (!parArgument.isEmpty())
        t.replace(QStringLiteral("%s"), parArgument);
    MostraMissatge(t, parTipus, mbOK, 0, windowTitle(), bdAceptar);
}

void TKDVEREF::Enfoca(const QString& parControl)
{
    // "Confirmar" is not looked up as a control: it stands for the confirm step and leads to
    // BotoINT.
    if (parControl == u"Confirmar") {
        CanviaPosicio(poBotons);
        BotoINT->setFocus();
        return;
    }
    if (QWidget* w = findChild<QWidget*>(parControl)) {
        // Focus set from code does not carry one of the reasons eventFilter reacts to, so the
        // position has to be changed explicitly. A name that matches no control changes nothing.
        CanviaPosicio(poEditors);
        w->setFocus();
    }
}

bool TKDVEREF::ValidaPreguntes()
{
    kdvecl::tKDCanviIvaDialeg dialeg;
    // Gives the back end a way to warn the user under this window's title while the validation is
    // still running.
    dialeg.OnAvisa = [this](int parText, const QStringList& parArguments) {
        QString t = DonaTextIdioma(parText);
        for (const QString& a : parArguments)
            t.replace(t.indexOf(QStringLiteral("%s")), 2, a);
        MostraMissatge(t, mtWarning, mbOK, 0, windowTitle(), bdAceptar);
    };
    const kdvere::tKDValidacioVERE v = fBackEnd->ValidaPreguntes(Preguntes(), dialeg);
    if (v.Ok())
        return true;
    // A failure without a message id just moves the focus. Text 28522 is shown as a warning and
    // the others as information.
    if (v.Missatge > 0)
        Avisa(v.Missatge, v.Missatge == 28522 ? mtWarning : mtInformation);
    Enfoca(v.Focus);
    return false;
}

void TKDVEREF::fRutinaCallBack()
{
    // The run moves the progress bar of the operation-in-progress window by the rows of its
    // selection and lets the window paint now and then; it offers no cancel (a recording run is
    // one transaction that ends committed or rolled back by itself).
    const auto genera = [this](TZ72OENPRF& finestra) {
        QElapsedTimer rellotge;
        rellotge.start();
        bool iniciada = false;
        // The callback captures the timer, the flag and the window by reference. They end with
        // this lambda or its caller, which is why the callback is removed after Genera.
        fBackEnd->OnProgres = [&](qint64 parFet, qint64 parTotal) {
            // The total is known only when the first progress call arrives, so the bar is set up
            // there and not before the run.
            if (!iniciada) {
                iniciada = true;
                finestra.MostraProgressBar();
                finestra.ProgressBar->setTextVisible(true);
                finestra.ProgressBar->setFormat(Text(28540, "Generando documentos...") + L(" %v / %m"));
                // QProgressBar works with int, so a larger total is capped at the int maximum. A
                // total of 0 gives the range 0 to 0, which Qt draws as a busy bar.
                finestra.ProgressBar->setRange(0, int(std::clamp<qint64>(parTotal, 0, std::numeric_limits<int>::max())));
            }
            // Limits the painting to about ten times a second. Row 500 of 1000 coming 40 ms after
            // the last paint is skipped, while row 1000 of 1000 gets through whatever the time.
            if (parFet < parTotal && rellotge.elapsed() < 100)
                return;
            finestra.ProgressBar->setValue(int(std::clamp<qint64>(parFet, 0, finestra.ProgressBar->maximum())));
            QCoreApplication::processEvents();
            rellotge.restart();
        };
        // The answers are read from the form again here, not taken from the validated copy, so
        // nothing should alter the controls between ValidaPreguntes and this call.
        DarrerResultat = fBackEnd->Genera(Preguntes(), ProcesVERE);
        fBackEnd->OnProgres = nullptr;
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (TZ72OENPRF* oberta = FinestraOperacioEnProcesActual()) {
        // Already under the report's window: its bar shows the run, then goes back as it was.
        const QString texte = oberta->Texto->text();
        // The borrowed window goes on serving the report after this run, so its text, positions
        // and bar visibility are noted before genera touches them.
        const QPoint posicio = oberta->Texto->pos();
        const QRect barra = oberta->ProgressBar->geometry();
        const bool visible = oberta->ProgressBar->isVisible();
        oberta->Texto->setText(Text(111, "Procesando, espere por favor..."));
        genera(*oberta);
        oberta->Texto->setText(texte);
        oberta->Texto->move(posicio);
        oberta->ProgressBar->setGeometry(barra);
        oberta->ProgressBar->setVisible(visible);
        oberta->ProgressBar->reset();
    } else {
        // DarrerResultat is read a few lines below, so this relies on genera having finished when
        // the call returns.
        ExecutaOperacioEnProcesAmbOpcions(Text(28500, "Generación de Documentos"), Text(111, "Procesando, espere por favor..."), 0,
                                          tZ72Opcions(), genera);
    }
    // Removed before the messages below, so that their boxes do not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!DarrerResultat.Ok) {
        MostraMissatge(DarrerResultat.Error, mtError, mbOK, 0, windowTitle(), bdAceptar);
        return;
    }
    // A successful run can still bring a message, shown as a warning. It does not alter Ok, so
    // BotoINTClick closes the window afterwards.
    if (DarrerResultat.Missatge != 0)
        MostraMissatge(DonaTextIdioma(DarrerResultat.Missatge).replace(QStringLiteral("%s"), DarrerResultat.ArgumentMissatge),
                       mtWarning, mbOK, 0, Text(28500, "Generación de Documentos"), bdAceptar);
}

// PreparaModificacions reads fPosicio, so changing the field without this refresh would leave the
// buttons as they were.
void TKDVEREF::CanviaPosicio(tERCPosicio parPosicio)
{
    fPosicio = parPosicio;
    RefrescaBotonsSegonsPosicio();
}

void TKDVEREF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    // The base class fills the table first and the assignments below override it; in the opposite
    // order its values could replace these.
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (const auto c : {tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoANT, tBotoSIG, tBotoINS, tBotoSUP})
        m[c].pVisible = false;
    m[tBotoF2].pVisible = true;
    m[tBotoF2].pEnabled = false;
    m[tBotoF2].pTipusImatge = tBoto_F2_EMailFax;
    m[tBotoF3].pVisible = true;
    m[tBotoF3].pEnabled = false;
    m[tBotoF4].pVisible = true;
    // F4 and INI work from the buttons position and FIN from the questions, so INI and FIN are
    // never enabled together. INT stays enabled in both, which lets the user record straight from
    // the questions.
    m[tBotoF4].pEnabled = fPosicio == poBotons;
    m[tBotoF4].pTipusImatge = tBoto_F4_Fitxa;
    m[tBotoINI].pVisible = true;
    m[tBotoINI].pEnabled = fPosicio == poBotons;
    m[tBotoINI].pTipusImatge = tBoto_INI_Rectificar;
    m[tBotoFIN].pVisible = true;
    m[tBotoFIN].pEnabled = fPosicio == poEditors;
    m[tBotoFIN].pTipusImatge = tBoto_FIN_Final;
    m[tBotoINT].pVisible = true;
    m[tBotoINT].pEnabled = true;
    m[tBotoESC].pEnabled = true;
}

bool TKDVEREF::eventFilter(QObject* watched, QEvent* e)
{
    // The user entering a question (by key or mouse) goes back to the answers.
    if (e->type() == QEvent::FocusIn && watched != BotoINT && fPosicio != poEditors) {
        // Only Tab, Shift+Tab, the mouse and shortcuts count as the user entering a question.
        // Focus returning because a message box closed has another reason and leaves the position
        // alone.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
            r == Qt::ShortcutFocusReason)
            CanviaPosicio(poEditors);
    }
    return TZ72TRAREspecialF::eventFilter(watched, e);
}

void TKDVEREF::BotoF4Click()
{
    // Set before the report opens, because fRutinaCallBack passes ProcesVERE to Genera and a value
    // left by INT would record the documents.
    ProcesVERE = kdvere::prInforme;
    if (!ValidaPreguntes())
        return;
    // A handler in OnObreInforme replaces the default report entirely.
    if (OnObreInforme)
        OnObreInforme(this);
    else
        MostraInformeGeneracio();
}

// Returns to the first question, keeping the answers as they are.
void TKDVEREF::BotoINIClick()
{
    CanviaPosicio(poEditors);
    TipusDocument->setFocus();
}

// Moves to the confirm step without validating; the answers are checked when F4 or INT is pressed.
void TKDVEREF::BotoFINClick()
{
    CanviaPosicio(poBotons);
    BotoINT->setFocus();
}

void TKDVEREF::BotoINTClick()
{
    ProcesVERE = kdvere::prGravacio;
    if (!ValidaPreguntes())
        return;
    fRutinaCallBack();
    // The window closes with mrOk only after a successful run. After a failure it stays open with
    // its answers, ready for another try.
    if (DarrerResultat.Ok)
        done(mrOk);
}

// exec blocks until the window is closed, and deleteLater then leaves its destruction to the event
// loop instead of deleting it on the spot.
void TKDVECL::ObreGeneracioDocuments()
{
    auto* f = CreaFinestra<TKDVEREF>(21056, tZ72Opcions());
    f->exec();
    f->deleteLater();
}
