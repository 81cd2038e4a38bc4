/*
 * Joins an edit, a description panel and a set of prompt types into one input field. SetTipus
 * spreads a type's configuration over the edit and lays the two parts out again. Validation starts
 * in the edit, comes back through ValidaEditor to ValidaPreg, and passes the type's rules before
 * the owner's; those rules can look the value up through posaValorADescripcio, which also fills
 * the panel. A refused value may end as a posted F3, which keyPressEvent turns into a lookup
 * request to the main window. The edit holds the text and its limits, and many methods here only
 * forward to it.
 */
#include "Z72.Controls.Preg.h"

#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.FormaPago.h"
#include "Z72.Controls.PregDescripcio.h"
#include "Z72.Controls.PregInicial.h"
#include "Z72.Controls.PregValidacio.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>

namespace {

constexpr int AmpleInicial = 365;

// This is a range test, so it relies on the company types standing together in the enumeration,
// between these two.
bool esTipusEmpresa(tZ72PregTipus t) { return t >= tZ72PregEmpresa && t <= tZ72PregEmpresaMARPULAnyActiuSenseMostrarDescripcio; }

bool esTipusArticle(tZ72PregTipus t)
{
    return t == tZ72PregKDART || t == tZ72PregKDARTdeSeccio || t == tZ72PregKDARTdeDepartament;
}

// Types whose value never shows a description panel.
bool sempreSenseDescripcio(tZ72PregTipus t)
{
    switch (t) {
    case tZ72PregEmpresaSenseMostrarDescripcio:
    case tZ72PregEmpresaDRAVIKAnyActiuSenseMostrarDescripcio:
    case tZ72PregEmpresaPADUREAnyActiuSenseMostrarDescripcio:
    case tZ72PregEmpresaWIMBLUXAnyActiuSenseMostrarDescripcio:
    case tZ72PregEmpresaMARPULAnyActiuSenseMostrarDescripcio:
    case tZ72PregJXNumeroDocASS:
        return true;
    default:
        return false;
    }
}

QString treuBlancsDreta(const QString& s)
{
    // Only the right end is trimmed: "  ab  " becomes "  ab".
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

int anyDeValor(const QVariant& v)
{
    // A date gives its year and a number gives itself, so 1 July 2024 and "2024" both give 2024.
    // Text that is not a whole number is left to TextAEnter.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().year();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().year();
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : TextAEnter(v.toString());
}

QDate dataTreball()
{
    // The user's working date counts only when it is valid; otherwise today's date stands in.
    if (ExisteixGLOB()) {
        const QDateTime d = GLOB().DataUsuari();
        if (d.isValid())
            return d.date();
    }
    return QDate::currentDate();
}

tZ72DadesDeThread* contextPrincipal()
{
    // The result may be null, so callers must test it before use.
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

}  // namespace

tZ72Preg::tZ72Preg(QWidget* parent) : QWidget(parent)
{
    fEditor = new tZ72Edit(this);
    fEditor->move(0, 0);
    // The edit's preferred height also becomes the height of the whole prompt below.
    fEditor->resize(fEditor->width(), fEditor->sizeHint().height());
    fEditor->OnKeyDown = [this](tZ72Edit* sender, QKeyEvent* e) { return FerKeyDown(sender, e); };
    fEditor->OnValida = [this](tZ72Edit* sender, QString& text, bool missatges) {
        return ValidaEditor(sender, text, missatges);
    };
    // textChanged also fires when code sets the text, so OnChange runs for program changes as well
    // as for typing.
    connect(fEditor, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
    // The prompt is the tab stop; the focus itself always sits in the edit.
    fEditor->setFocusPolicy(Qt::StrongFocus);
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(fEditor);

    // The panel has to exist before SetTipus, which moves it and may hide it.
    fDescrip = new tZ72Descripcio(this);
    setGeometry(0, 0, AmpleInicial, fEditor->height());
    SetTipus(tZ72PregJXSBC);
    Any = anyInicial();

    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Entering and leaving are judged for the prompt as a whole: focus that moves between two
        // of its own children fires neither event. A null widget counts as outside, so OnExit also
        // runs when the application loses the focus.
        connect(app, &QApplication::focusChanged, this, [this](QWidget* abans, QWidget* ara) {
            auto dins = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
            if (!dins(abans) && dins(ara) && OnEnter)
                OnEnter(this);
            else if (dins(abans) && !dins(ara) && OnExit)
                OnExit(this);
        });
    }
}

// The fiscal year a new prompt works in: the working date's for payroll inside accounting,
// else the open company's, else the working date's.
int tZ72Preg::anyInicial()
{
    if (!ExisteixGLOB())
        return QDate::currentDate().year();
    tZ72GLOB& g = GLOB();
    if (g.Programa() == QLatin1String("DRAVIK") && ProgramaComple() == QLatin1String("WB"))
        return dataTreball().year();
    tZ72DadesDeThread* context = g.ThreadPrincipal.get();
    if (context && context->ConnexioEmpresa().Connected()) {
        // A negative index means the table is not known; the test on n then keeps Taules from
        // being read.
        const int n = context->QuinaTaulaEs(context->NomTaulaINI());
        const bool ambIniciExercici =
            n >= 0 && context->Taules.at(size_t(n)).DefCamps.IndexOf(QStringLiteral("I_INI_EJER")) >= 0;
        // Where the table has a starting date for the year, that date decides: a year that starts
        // on 1 July 2023 gives 2023. Only tables without the field use I_EJERCIC.
        if (ambIniciExercici)
            return anyDeValor(context->ValorINI(QStringLiteral("I_INI_EJER")));
        return anyDeValor(context->ValorINI(QStringLiteral("I_EJERCIC")));
    }
    return dataTreball().year();
}

// ---- Type and layout ---------------------------------------------------------------------

void tZ72Preg::SetTipus(tZ72PregTipus valor)
{
    fTipus = valor;
    // The present width is kept unless the type names one of its own.
    int ample = width();
    const tZ72PregConfiguracio& c = ConfiguracioPregTipus(valor);
    if (c.AlineacioDreta)
        fEditor->ObligaAlineacioDreta = true;
    fEditor->SetTipus(c.TipusEditor);
    fEditor->SetMaxLength(c.MaxLength);
    // A negative length, number of decimals or Majuscules means that the type has no say, and the
    // edit keeps what it had.
    if (c.Longitud >= 0)
        fEditor->Longitud = c.Longitud;
    if (c.LongitudDecimals >= 0)
        fEditor->LongitudDecimals = c.LongitudDecimals;
    // A type that names no characters accepts any: keeping the previous type's set would
    // refuse values that are valid for this one.
    fEditor->CaractersValids = c.CaractersValids ? QString::fromLatin1(c.CaractersValids) : QString();
    if (c.Majuscules >= 0)
        fEditor->Majuscules = c.Majuscules == 1;
    if (c.SenseFormat)
        fEditor->Formatat = false;
    if (c.Width > 0)
        ample = c.Width;
    // 0 turns the description off and hides the panel at once. 1 only sets the flag; the panel is
    // shown later, when a value is looked up. Other values leave the flag alone.
    if (c.MostrarDescripcio == 0) {
        fMostrarDescripcio = false;
        fDescrip->hide();
    } else if (c.MostrarDescripcio == 1) {
        fMostrarDescripcio = true;
    }
    // The layout comes last because the edit's width is worked out again from the settings made
    // above.
    RecolocaComponents(ample);
}

int tZ72Preg::MaxLength() const { return fEditor->MaxLength(); }

void tZ72Preg::SetMaxLength(int valor)
{
    fEditor->SetMaxLength(valor);
    // A new maximum length can change the edit's width, so the panel has to move with it.
    RecolocaComponents(width());
}

int tZ72Preg::Longitud() const { return fEditor->Longitud; }
void tZ72Preg::SetLongitud(int valor) { fEditor->Longitud = valor; }

void tZ72Preg::SetMostrarDescripcio(bool valor)
{
    fMostrarDescripcio = valor;
    fDescrip->setVisible(valor);
    // Running the type again gives it the last word: a type configured without description sets
    // the flag back to false. It also restores the type's own MaxLength and valid characters, so
    // values set by hand have to be set again afterwards.
    SetTipus(fTipus);
}

void tZ72Preg::RecolocaComponents(int ample)
{
    // The edit's width must be settled first, since the panel's position and the prompt's width
    // follow from it. With an edit 80 wide at 0, the panel starts at 85 and a prompt of 365 leaves
    // it 280.
    fEditor->RecalculaWidthSegonsMaxLen();
    fDescrip->move(fEditor->x() + fEditor->width() + 5, 0);
    // Without a description the prompt shrinks to the edit, whatever width was asked for.
    if (!fMostrarDescripcio)
        ample = fEditor->width();
    resize(ample, height());
    // Called directly because resize() to the same size brings no resize event, although the panel
    // may have moved.
    ajustaDescripcio();
    if (fEditorNoEnabled)
        fEditorNoEnabled->setGeometry(fEditor->geometry());
}

void tZ72Preg::ajustaDescripcio()
{
    // The lower limit matters when the prompt is only as wide as its edit: width 80 and a panel at
    // 85 would give -5.
    fDescrip->setGeometry(fDescrip->x(), 0, std::max(0, width() - fDescrip->x()), fEditor->height());
}

void tZ72Preg::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ajustaDescripcio();
}

bool tZ72Preg::TabStop() const { return fEditor->focusPolicy() != Qt::NoFocus; }
void tZ72Preg::SetTabStop(bool valor) { fEditor->setFocusPolicy(valor ? Qt::StrongFocus : Qt::ClickFocus); }

void tZ72Preg::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Qt also sends EnabledChange when a parent is disabled or enabled, so the prompt follows its
    // window too.
    if (e->type() == QEvent::EnabledChange)
        aplicaEnabled();
}

// A disabled prompt shows an empty field and no description while keeping its value, unless
// MostraValorQuanNotEnabled asks to keep the value in sight.
void tZ72Preg::aplicaEnabled()
{
    const bool actiu = isEnabled();
    fEditor->setEnabled(actiu);
    if (!MostraValorQuanNotEnabled) {
        if (actiu) {
            // The description comes back from fTexteDescripcio, which is not touched when the
            // panel is blanked.
            fDescrip->SetCaption(fTexteDescripcio);
            if (fEditorNoEnabled)
                fEditorNoEnabled->hide();
        } else {
            fDescrip->SetCaption(QString());
            // The empty look comes from a second edit laid over the real one, so Text() still
            // gives the value. It is created the first time the prompt is disabled and then
            // reused.
            if (!fEditorNoEnabled) {
                fEditorNoEnabled = new tZ72Edit(this);
                fEditorNoEnabled->setFocusPolicy(Qt::NoFocus);
                fEditorNoEnabled->setEnabled(false);
            }
            fEditorNoEnabled->setGeometry(fEditor->geometry());
            fEditorNoEnabled->show();
            fEditorNoEnabled->raise();
        }
    } else if (!actiu) {
        fEditor->raise();
    }
    update();
}

// ---- Views of the edit -------------------------------------------------------------------

QString tZ72Preg::Text() const { return fEditor->text(); }
void tZ72Preg::SetText(const QString& valor) { fEditor->setText(valor); }
QString tZ72Preg::TextSenseFormat() const { return fEditor->TextSenseFormat(); }
void tZ72Preg::SetTextSenseFormat(const QString& valor) { fEditor->SetTextSenseFormat(valor); }

QString tZ72Preg::TextSenseValorsBuids() const
{
    const QString v = fEditor->TextSenseFormat();
    const tZ72TipusDada t = fEditor->Tipus();
    // An empty field of these three types reads as "0"; for other types the empty text is returned
    // as it is.
    if (v.isEmpty() && (t == tNumeric || t == tNumericPositiu || t == tMoneda))
        return QStringLiteral("0");
    return v;
}

void tZ72Preg::SetTexteDescripcio(const QString& valor)
{
    // The text is kept here as well as in the panel, so that a prompt enabled again can show it.
    fTexteDescripcio = treuBlancsDreta(valor);
    fDescrip->SetCaption(fTexteDescripcio);
}

int tZ72Preg::LongitudDecimals() const { return fEditor->LongitudDecimals; }
void tZ72Preg::SetLongitudDecimals(int valor) { fEditor->LongitudDecimals = valor; }
QString tZ72Preg::CampTaula() const { return fEditor->CampTaula; }
void tZ72Preg::SetCampTaula(const QString& valor) { fEditor->CampTaula = valor; }
QString tZ72Preg::TexteInicial() const { return fEditor->TexteInicial; }
tZ72TipusDada tZ72Preg::TipusEditor() const { return fEditor->Tipus(); }
QVariant tZ72Preg::Minim() const { return fEditor->Minim; }
void tZ72Preg::SetMinim(const QVariant& valor) { fEditor->Minim = valor; }
QVariant tZ72Preg::Maxim() const { return fEditor->Maxim; }
void tZ72Preg::SetMaxim(const QVariant& valor) { fEditor->Maxim = valor; }
bool tZ72Preg::ManualINTRO() const { return fEditor->ManualINTRO; }
void tZ72Preg::SetManualINTRO(bool valor) { fEditor->ManualINTRO = valor; }
bool tZ72Preg::ManualRETRO() const { return fEditor->ManualRETRO; }
void tZ72Preg::SetManualRETRO(bool valor) { fEditor->ManualRETRO = valor; }
QString tZ72Preg::vBusca() const { return fEditor->vBusca; }
void tZ72Preg::SetvBusca(const QString& valor) { fEditor->vBusca = valor; }
QString tZ72Preg::vOriginal() const { return fEditor->vOriginal; }
void tZ72Preg::SetvOriginal(const QString& valor) { fEditor->vOriginal = valor; }
void tZ72Preg::SetOnValidaSegonsCamp(const tZ72ValidaEvent& valor) { fEditor->OnValidaSegonsCamp = valor; }
void tZ72Preg::SetOnObteColors(const tZ72ObteColors& valor) { fEditor->OnObteColors = valor; }

// ---- Validation --------------------------------------------------------------------------

bool tZ72Preg::Valida(bool parMostrarMissatges) { return fEditor->Valida(parMostrarMissatges); }

bool tZ72Preg::ValidaEditor(tZ72Edit* sender, QString& text, bool parMostrarMissatges)
{
    // The prompt is found through the edit's parent. An edit that does not sit directly in a
    // prompt has no rules here and its value is accepted.
    auto* preg = sender ? qobject_cast<tZ72Preg*>(sender->parentWidget()) : nullptr;
    if (!preg)
        return true;
    return preg->ValidaPreg(text, parMostrarMissatges);
}

// The type's check, then the owner's; a refused value shows the type's notice or is emptied
// and its lookup opened once the current event is over.
bool tZ72Preg::ValidaPreg(QString& text, bool parMostrarMissatges)
{
    // A lone minus sign in a numeric field counts as empty. Both the text under validation and the
    // edit are cleared, because the type's rules can read either one.
    if (fEditor->Tipus() == tNumeric && (text == QLatin1String("-") || fEditor->text() == QLatin1String("-"))) {
        text.clear();
        fEditor->setText(QString());
    }
    // With a first or last starting value, a blank field takes that value again. This runs after
    // the minus test, so "-" in such a numeric prompt also ends as the starting value.
    if ((fTipusInicialitzacio == tZ72iPrimer || fTipusInicialitzacio == tZ72iUltim) && text.trimmed().isEmpty()) {
        text = fValorInicialPerPrimeriUltim.toString();
        fEditor->setText(text);
    }
    bool ok = ValidaSegonsTipus(text, parMostrarMissatges);
    // The owner is asked only about values that the type has accepted, and can still refuse them.
    if (ok && OnValida)
        ok = OnValida(this, text, parMostrarMissatges);
    if (!ok) {
        // There are three outcomes for a refused value. Types with a notice keep the text and send
        // the notice to the main window, the two CPLocalitat types keep it and do nothing more
        // here, and the rest are emptied and ask for the lookup. None of this depends on
        // parMostrarMissatges.
        int avis = 0;
        switch (fTipus) {
        case tZ72PregKDSECAmbMissatgeF2: avis = WM_AvisKDSECAmbF2; break;
        case tZ72PregKDPROAmbMissatgeF2: avis = WM_AvisKDPROAmbF2; break;
        case tZ72PregKDVENAmbMissatgeF2: avis = WM_AvisKDVENAmbF2; break;
        case tZ72PregYFCOMAmbMissatgeF2: avis = WM_AvisYFCOMAmbF2; break;
        case tZ72PregYFTARAmbMissatgeF2: avis = WM_AvisYFTARAmbF2; break;
        default: break;
        }
        if (avis != 0) {
            if (ExisteixGLOB())
                GLOB().EnviaMissatgePrincipal(avis);
        } else if (fTipus != tZ72PregCPLocalitat && fTipus != tZ72PregCPLocalitatMida30) {
            text.clear();
            fEditor->setText(QString());
            // Qt owns a posted event and deletes it after delivery, so it has to be created with
            // new.
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier));
        }
    }
    return ok;
}

bool tZ72Preg::ValidaSegonsTipus(QString& StringAValidar, bool parMostrarMissatges)
{
    tZ72PregValidacioEntorn entorn;
    entorn.Tipus = fTipus;
    entorn.TipusInicialitzacio = fTipusInicialitzacio;
    entorn.Referencia = Seccion_o_Departamento_o_Articulo_o_Convenio;
    // This callback does more than answer whether the value exists: it also renews the description
    // and, for article types, the edit's text.
    entorn.Busca = [this](const QString& valor) { return posaValorADescripcio(valor); };
    entorn.TextEdit = [this] { return fEditor->text(); };
    // The leading :: is needed because the bare name would find this method instead of the free
    // function.
    return ::ValidaSegonsTipus(entorn, StringAValidar, parMostrarMissatges);
}

// ---- Description and starting value ------------------------------------------------------

bool tZ72Preg::PosaValorADescripcio() { return posaValorADescripcio(fEditor->text()); }

bool tZ72Preg::posaValorADescripcio(const QString& valor)
{
    QString v = valor;
    // Company codes are looked up within a year: code "01" is passed as the formatted year,
    // character 1 and "01". The edit itself keeps the plain code.
    if (esTipusEmpresa(fTipus))
        v = FormataExerciciEnter(Any) + QChar(1) + v;
    bool visible = true;
    bool trobat = true;
    QString codi;
    QString descripcio;
    ::DonaDescripcioSegonsTipus(v, fTipus, fTipusInicialitzacio == tZ72iTodos,
                                QVariant(Seccion_o_Departamento_o_Articulo_o_Convenio), visible, trobat, codi,
                                descripcio);
    SetTexteDescripcio(descripcio);
    // For article types the edit takes the code that the lookup gives back, which may differ from
    // what was typed. Setting it can fire OnChange.
    if (esTipusArticle(fTipus))
        fEditor->setText(codi);
    // The panel shows only if the prompt wants it, the lookup allows it and the type is not one
    // that hides it. The result of the method reports only whether the value was found.
    fDescrip->setVisible(fMostrarDescripcio && visible && !sempreSenseDescripcio(fTipus));
    return trobat;
}

void tZ72Preg::InicialitzaSegonsTipusInicialitzacio()
{
    QString valor = fEditor->text();
    QString descripcio;
    // With year 2024 and code "01", valor goes in as "2024", character 1 and "01". Year 0 means no
    // year, and the code goes in alone.
    const bool empresaAmbAny = esTipusEmpresa(fTipus) && Any != 0;
    if (empresaAmbAny)
        valor = QString::number(Any) + QChar(1) + valor;
    tZ72DadesDeThread* context = contextPrincipal();
    dal::Connection* connexio = nullptr;
    // Users are looked up through the common connection, all other types through the company's.
    // Without a context the connection stays null.
    if (context)
        connexio = fTipus == tZ72PregUSU ? &context->ConnexioComu() : &context->ConnexioEmpresa();
    // With a single payroll company, "all" is that company. Only asked where the dictionary
    // knows the table.
    if (fTipus == tZ72PregWBEmpresa && fTipusInicialitzacio == tZ72iTodos && connexio && connexio->Connected()
        && context->QuinaTaulaEs(QStringLiteral("WBEMP")) >= 0) {
        tZ72ArrayOfVariant fila;
        DonaPrimeraFila(QStringLiteral("SELECT COUNT(*) FROM WBEMP"), connexio, fila);
        // The change is lasting: from here on the prompt counts as "first", so ValidaPreg fills a
        // blank field with the starting value and a blank no longer stands for all.
        if (!fila.isEmpty() && anyDeValor(fila.at(0)) == 1)
            fTipusInicialitzacio = tZ72iPrimer;
    }
    bool visible = true;
    ::InicialitzaSegonsTipusInicialitzacio(fTipus, fTipusInicialitzacio, connexio,
                                           QVariant(Seccion_o_Departamento_o_Articulo_o_Convenio), fEditor->Minim,
                                           fEditor->Maxim, valor, descripcio, visible);
    fEditor->TexteInicial = valor;
    // With a year in front, valor is not a plain code, so the edit keeps its own text.
    if (!empresaAmbAny)
        fEditor->setText(valor);
    // Kept for ValidaPreg, which puts it back when a first or last prompt is left blank.
    fValorInicialPerPrimeriUltim = valor;
    SetTexteDescripcio(descripcio);
    fDescrip->setVisible(visible);
}

void tZ72Preg::InicialitzaSegonsTipusInicialitzacio(tZ72PregTipus parTipus, tZ72TipusInicialitzacio parInicialitzacio,
                                                    dal::Connection* parConnexio, const QVariant& referencia,
                                                    const QVariant& parMinim, const QVariant& parMaxim,
                                                    QString& parCodi, QString& parDescripcio,
                                                    bool& vDescripcioVisible)
{
    ::InicialitzaSegonsTipusInicialitzacio(parTipus, parInicialitzacio, parConnexio, referencia, parMinim, parMaxim,
                                           parCodi, parDescripcio, vDescripcioVisible);
}

void tZ72Preg::DonaDescripcioSegonsTipus(const QString& valor, tZ72PregTipus tipus, bool blancVolDirTots,
                                         const QVariant& referencia, bool& visible, bool& trobat, QString& codi,
                                         QString& descripcio)
{
    ::DonaDescripcioSegonsTipus(valor, tipus, blancVolDirTots, referencia, visible, trobat, codi, descripcio);
}

bool tZ72Preg::VerificaFormaPago(const QString& parCondicions) { return ::VerificaFormaPago(parCondicions); }

QString tZ72Preg::TextFormaPago(const QString& parFormaPago, bool parEsCompra, bool parPosaPantallainoaImpressora,
                                int parIdiomaLlista)
{
    return ::TextFormaPago(parFormaPago, parEsCompra, parPosaPantallainoaImpressora, parIdiomaLlista);
}

// ---- Actions -----------------------------------------------------------------------------

void tZ72Preg::PosaEnBlanc()
{
    // The starting value has to go too; otherwise the next validation of a first or last prompt
    // would fill the blank again. Type, year and limits stay as they are.
    fValorInicialPerPrimeriUltim = QString();
    fEditor->setText(QString());
    fEditor->TexteInicial.clear();
    SetTexteDescripcio(QString());
}

void tZ72Preg::SelectAll() { fEditor->selectAll(); }

void tZ72Preg::SetFocus()
{
    // A request for a prompt that is disabled or out of sight, for instance in a hidden window, is
    // dropped and not remembered.
    if (!isEnabled() || !isVisible())
        return;
    try {
        fEditor->setFocus(Qt::OtherFocusReason);
    } catch (...) {
    }
}

bool tZ72Preg::Focused() const
{
    try {
        return fEditor->hasFocus();
    } catch (...) {
        return false;
    }
}

int tZ72Preg::RetornaMSG_BUSCAAssociat() const { return ::RetornaMSG_BUSCAAssociat(fTipus); }

void tZ72Preg::MostraFinestraBuscar()
{
    const int codi = RetornaMSG_BUSCAAssociat();
    // A code of 0 or less means that the type has no lookup, and nothing is posted.
    if (codi > 0 && ExisteixGLOB())
        GLOB().PostaMissatgePrincipal(WM_BuscaF3, codi);
}

// ---- Keys --------------------------------------------------------------------------------

bool tZ72Preg::FerKeyDown(tZ72Edit* sender, QKeyEvent* e)
{
    // The owner's handler goes first and can take any key, F3 included.
    if (OnKeyDown && OnKeyDown(sender, e))
        return true;
    if (e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier) {
        MostraFinestraBuscar();
        // F3 counts as handled even when the type has no lookup to open. With Shift, Ctrl or Alt
        // it is not taken here.
        return true;
    }
    return false;
}

// The F3 posted after a refused value (or typed while the prompt itself has the focus).
void tZ72Preg::keyPressEvent(QKeyEvent* e)
{
    // The sender is the prompt here but the edit in FerKeyDown, so a shared handler cannot count
    // on either. By taking the posted F3, the handler keeps the lookup from opening after a
    // refused value.
    if (OnKeyDown && OnKeyDown(this, e))
        return;
    if (e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier) {
        MostraFinestraBuscar();
        return;
    }
    QWidget::keyPressEvent(e);
}

tZ72Preg* PregDeEditor(QWidget* w)
{
    auto* edit = qobject_cast<tZ72Edit*>(w);
    if (!edit)
        return nullptr;
    auto* preg = qobject_cast<tZ72Preg*>(edit->parentWidget());
    // The extra edit that covers a disabled prompt has the same parent, so the parent alone is not
    // enough: only the prompt's real edit is matched.
    return preg && preg->Editor() == edit ? preg : nullptr;
}
