/*
 * Puts up the cash windows and forms of the till: the closing with or without a limit date, the X
 * reading, the count of notes and coins, and the manual movements. The two forms turn stored
 * choices into questions and, in ExecutaProces, turn the answers into a call to tVQTPC_Z or
 * tVQTPC_X. The two windows work directly on tVQTPC_ArqueigCaixa and tVQTPC_MovimentCaixa. The
 * movements window is the hub from which the drawer, the count, the X and the Z are opened. Access
 * rights come from tVQDretsCaixa and are tested again when answers are used, not just when fields
 * are enabled.
 */
#include "VQ.Operacions.TPV.Caixa.h"

#include "VQ.Impressio.Caixa.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Acces.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// For plain Latin-1 literals such as names and formulas; accented default texts go through Tx,
// which reads them as UTF-8.
QString L(const char* s) { return QString::fromLatin1(s); }

// A text the catalogue lacks may come back empty or as its own number: for id 55770 both "" and
// "55770" give the default wording.
QString Tx(int id, const char* defecte)
{
    const QString t = DonaTextIdioma(id);
    return t.isEmpty() || t == QString::number(id) ? QString::fromUtf8(defecte) : t;
}

// An option that was not sent reads as an empty string, so callers can compare the result without
// testing for its presence first.
QString Opcio(const tZ72Opcions& o, const char* nom)
{
    const QVariant v = o.fBuscaValorOpcio(L(nom));
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

// A money answer: the dialog gives a money edit's value as money; a caller may give it as text
// ("5,00", thousands separators allowed).
Money ImportOpcio(const tZ72Opcions& o, const char* nom)
{
    // The type is tested before any conversion to text, so a Money value is returned as it is and
    // a double goes through Money::fromDouble; anything else is parsed as typed text.
    const QVariant v = o.fBuscaValorOpcio(L(nom));
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::Double)
        return Money::fromDouble(v.toDouble());
    return TextAMonedaSenseMilers(v.toString().trimmed());
}

QString UsuariActual() { return ExisteixGLOB() ? GLOB().LUsuari().trimmed() : QString(); }

// Falls back to the system date when there is no global object or its working date is invalid.
QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}

constexpr TColor ColorMarcs = 0x057A05;  // red 5, green 122, blue 5 as BGR

tZ72DialegDefObjecteFormulari Titol(int parId, const char* parText)
{
    tZ72DialegDefObjecteFormulari t;
    t.Tipus = tZ72DialegDefTipusObjecteTitol;
    t.TexteLabelSenseTag = Tx(parId, parText);
    t.Color = ColorMarcs;
    return t;
}

// The terminal question: any user code for a supervisor; the own code, fixed, for anyone else.
tZ72DialegDefObjecteFormulari PreguntaTerminal(int parId, const QString& parValor)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjectePreg;
    q.Name = L("Terminal");
    q.TexteLabelSenseTag = Tx(parId, "Usuario / Caja");
    q.TipusPreg = tZ72PregUSU;
    // An empty terminal is a valid answer: the balance computation takes it as every terminal.
    q.AdmetBuit = true;
    if (tVQDretsCaixa::EsSupervisor()) {
        q.TipusInicialitzacioPreg = tZ72iTodos;
        q.ValorPredefinit = parValor;
    } else {
        q.TipusInicialitzacioPreg = tZ72iValorActualNoEnabled;
        // A condition that is never true keeps the field disabled; "(1=1)" is its counterpart
        // wherever a formula must hold.
        q.FormulaEnabled = L("(1=2)");
        q.ValorPredefinit = UsuariActual();
    }
    return q;
}

// The terminal of the answers; anyone but a supervisor gets the own one whatever was sent.
QString TerminalResposta(const tZ72Opcions& o)
{
    // The disabled field of the form is not relied on: the rule is applied again to the answers,
    // so an option filled in by another caller cannot choose someone else's terminal. The
    // supervisor's code is upper-cased here.
    return tVQDretsCaixa::EsSupervisor() ? Opcio(o, "Terminal").trimmed().toUpper() : UsuariActual();
}

// Leaves the process in the questions with the error text. The caller must return straight after
// it, because its normal path ends by setting rp_Ok over this result.
void ErrorProces(tZ72ParemetresProces& p, const QString& parText)
{
    p.Resultat = rp_ContinuaPreguntes;
    p.DialegTitol = 100;
    p.DialegDescripcio = parText;
}

}  // namespace

// Without the global object nobody counts as a supervisor, so the narrower rules apply.
bool tVQDretsCaixa::EsSupervisor() { return ExisteixGLOB() && GLOB().EsSupervisor(); }
int tVQDretsCaixa::Nivell(int parOperacio) { return int(NivellAccesOperacio(parOperacio)); }

void MostraErrorCaixa(const QString& parText, const QString& parTitol)
{
    MostraMissatge(parText, mtWarning, mbOK, 0, parTitol.isEmpty() ? Tx(51000, "Terminal Punto de Venta") : parTitol,
                   bdAceptar);
}

// --- Z ------------------------------------------------------------------------------------------

TVQTPVZF::TVQTPVZF(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(L("VQTPVZF")); }

// With no options TipusTancament is empty, which gives the form with the visible limit date, not
// the Z.
tZ72LisrDefArrayObjecteFormulari TVQTPVZF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

// One form serves both closings. With TipusTancament "Z" the heading changes and the limit date is
// hidden; with anything else the user may choose the date. The other questions are the same and
// start from the answers stored for the user.
tZ72LisrDefArrayObjecteFormulari TVQTPVZF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& o)
{
    const bool z = Opcio(o, "TipusTancament") == u"Z";
    const tVQConfiguracioZ cfg = tVQTPC_Z::LlegeixConfiguracioPantalla(parThread);
    tZ72LisrDefArrayObjecteFormulari r;
    r << (z ? Titol(55770, "Z - Cierre de Caja") : Titol(55750, "Informe de Caja"));
    if (!z) {
        tZ72DialegDefObjecteFormulari marc;
        marc.Tipus = tZ72DialegDefTipusObjecteMarc;
        r << marc;
    }
    r << PreguntaTerminal(55751, cfg.Terminal);
    tZ72DialegDefObjecteFormulari data;
    data.Tipus = tZ72DialegDefTipusObjecteEdit;
    data.Name = L("Data_Limit");
    data.TexteLabelSenseTag = Tx(55753, "Fecha límite");
    data.TipusEdit = tData;
    data.Longitud = 10;
    data.ValorPredefinit = DataTreball();
    // The date stays defined even when hidden, but ExecutaProces does not read it for a Z.
    data.FormulaVisible = z ? L("(1=2)") : L("(1=1)");
    r << data;
    // Printing needs a level above 2 in operation 56007. Below that the choice is fixed on "No",
    // and ExecutaProces repeats the test on the answer.
    const bool potImprimir = tVQDretsCaixa::Nivell(56007) > 2;
    tZ72DialegDefObjecteFormulari impr;
    impr.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    impr.Name = L("ImprimirArqueig");
    impr.TexteLabelSenseTag = Tx(55756, "Imprimir arqueo$Detalle$Resumen$No");
    impr.ValorsResultatRadiooCombo = L("D$R$N");
    impr.NumeroColumnes = 3;
    // The index follows the order of "D$R$N": 0 detail, 1 summary, 2 no print. A stored
    // tVQTPC_ZResumit therefore selects 1, unless the user may not print, which forces 2.
    impr.ItemIndexPredefinitRadiooCombo = !potImprimir                        ? 2
                                          : cfg.Impressio == tVQTPC_ZDetallat ? 0
                                          : cfg.Impressio == tVQTPC_ZResumit  ? 1
                                                                              : 2;
    impr.FormulaEnabled = potImprimir ? L("(1=1)") : L("(1=2)");
    r << impr;
    tZ72DialegDefObjecteFormulari retirar;
    retirar.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    retirar.Name = L("RetirarSaldo");
    retirar.TexteLabelSenseTag = Tx(55754, "Retirar saldo de las cajas");
    retirar.ValorsResultatChecked_NoChecked = L("S$N");
    // Ticked at first when the stored answer (or the default) is to withdraw.
    retirar.CheckBoxValorPredefinitNoChecked = cfg.Retirar;
    // Changing the tick empties the float, so an amount typed for a withdrawal does not stay in a
    // field that has just been disabled.
    retirar.FormulaCanvi = L("RemanentCaixa=''");
    r << retirar;
    tZ72DialegDefObjecteFormulari remanent;
    remanent.Tipus = tZ72DialegDefTipusObjecteEdit;
    remanent.Name = L("RemanentCaixa");
    remanent.TexteLabelSenseTag = Tx(55755, "Remanente caja (euros)");
    remanent.TipusEdit = tMoneda;
    remanent.Longitud = 15;
    remanent.LongitudDecimals = 2;
    remanent.AdmetBuit = true;
    // A stored float of 0 is shown as a blank field, which AdmetBuit accepts.
    remanent.ValorPredefinit = cfg.Remanent.isZero() ? QString() : MonedaAText(cfg.Remanent);
    remanent.FormulaEnabled = L("(RetirarSaldo.Checked)");
    r << remanent;
    // Carries the kind of closing through the form into the answers. ExecutaProces reads it from
    // there, and without it a Z would be handled as a closing with a limit date.
    tZ72DialegDefObjecteFormulari tipus;
    tipus.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    tipus.Name = L("TipusTancament");
    tipus.ValorPredefinit = Opcio(o, "TipusTancament");
    r << tipus;
    return r;
}

// Builds the configuration from the answers and hands it to tVQTPC_Z::Executa, which saves it,
// closes and prints. A failure goes back to the questions with its message; a success ends with
// the summary of what was closed.
void TVQTPVZF::ExecutaProces(tZ72ParemetresProces& p)
{
    const tZ72Opcions& o = p.Opcions;
    tVQConfiguracioZ z;
    const QString impr = Opcio(o, "ImprimirArqueig").trimmed();
    // The access level wins over the answer: "D" from a user at level 2 prints nothing. An answer
    // other than "D" or "R" also means no print.
    z.Impressio = tVQDretsCaixa::Nivell(56007) <= 2 ? tVQTPC_ZNoImprimir
                  : impr == u"D"                    ? tVQTPC_ZDetallat
                  : impr == u"R"                    ? tVQTPC_ZResumit
                                                    : tVQTPC_ZNoImprimir;
    z.Terminal = TerminalResposta(o);
    const QString retirar = Opcio(o, "RetirarSaldo").trimmed().toUpper();
    // The tick may arrive as the form's "S" or as a boolean given by a caller, whose text "true"
    // becomes "TRUE" after upper-casing. Other values, an absent one included, mean no withdrawal.
    z.Retirar = retirar == u"S" || retirar == u"TRUE" || retirar == u"1";
    // The float has a meaning only with a withdrawal, so without one any amount sent is dropped.
    z.Remanent = z.Retirar ? ImportOpcio(o, "RemanentCaixa") : Money();
    // Stays invalid for a Z, and Executa then closes up to the working date.
    QDate limit;
    if (Opcio(o, "TipusTancament") != u"Z") {
        const QVariant v = o.fBuscaValorOpcio(L("Data_Limit"));
        // The answer can be a date, a date with time or typed text, depending on who filled the
        // options; each is brought down to a plain date.
        limit = v.typeId() == QMetaType::QDate ? v.toDate() : v.typeId() == QMetaType::QDateTime ? v.toDateTime().date()
                                                                                                : DataDeText(v.toString());
    }
    tVQResultatTancament r;
    try {
        r = tVQTPC_Z::Executa(p.Thread, z, limit);
    } catch (const std::exception& e) {
        ErrorProces(p, QString::fromUtf8(e.what()));
        return;
    }
    p.Resultat = rp_Ok;
    // What the closing did: the period, its totals and the float left for the next one.
    MostraMissatge(tVQTPC_Z::TextResultat(r), r.RemanentRetallat ? mtWarning : mtInformation, mbOK, 0,
                   Tx(55770, "Z - Cierre de Caja"), bdAceptar);
}

// --- X ------------------------------------------------------------------------------------------

TVQTPVXF::TVQTPVXF(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(L("VQTPVXF")); }

tZ72LisrDefArrayObjecteFormulari TVQTPVXF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

// Asks for no date, since the X is computed up to the working date. The options received are not
// used.
tZ72LisrDefArrayObjecteFormulari TVQTPVXF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(56150, "X - Informe de Caja");
    tZ72DialegDefObjecteFormulari terminal = PreguntaTerminal(56151, UsuariActual());
    // A supervisor may still pick any terminal but starts on the own one, replacing the "all"
    // start set by PreguntaTerminal. For other users the disabled setting must be left untouched.
    if (tVQDretsCaixa::EsSupervisor())
        terminal.TipusInicialitzacioPreg = tZ72iValorActual;
    r << terminal;
    tZ72DialegDefObjecteFormulari impr;
    impr.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    impr.Name = L("ImprimirArqueig");
    impr.TexteLabelSenseTag = Tx(56153, "Imprimir arqueo$Detalle$Resumen");
    impr.ValorsResultatRadiooCombo = L("D$R");
    impr.NumeroColumnes = 2;
    // True means detailed, the first value of "D$R", hence index 0.
    impr.ItemIndexPredefinitRadiooCombo = tVQTPC_X::LlegeixConfiguracioPantalla(parThread) ? 0 : 1;
    r << impr;
    return r;
}

void TVQTPVXF::ExecutaProces(tZ72ParemetresProces& p)
{
    try {
        // Anything but "R", a missing answer included, gives the detailed reading. This differs
        // from the closing, where an unknown answer prints nothing.
        tVQTPC_X::Executa(p.Thread, TerminalResposta(p.Opcions), Opcio(p.Opcions, "ImprimirArqueig").trimmed() != u"R");
    } catch (const std::exception& e) {
        ErrorProces(p, QString::fromUtf8(e.what()));
        return;
    }
    p.Resultat = rp_Ok;
}

// Opens the form with an empty TipusTancament, so the limit date can be chosen. The ampersand that
// marks a menu shortcut is removed from the caption.
void MostraTancamentCaixa()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(1003, "Procesos").remove(u'&'));
    o.fPosaValorOpcio(L("TipusTancament"), QString());
    MostraTractamentAmbOpcions(ClasseTractament<TVQTPVZF>(), 50000, 7500, o);
}

void MostraXCaixa(const QString& parCaption)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CaptionVentana"), parCaption);
    MostraTractamentAmbOpcions(ClasseTractament<TVQTPVXF>(), OperacioMovimentsCaixa, 7217, o);
}

// Uses the same form class as MostraTancamentCaixa; the value "Z" is what hides the date and
// closes up to the working date.
void MostraZCaixa(const QString& parCaption)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CaptionVentana"), parCaption);
    o.fPosaValorOpcio(L("TipusTancament"), L("Z"));
    MostraTractamentAmbOpcions(ClasseTractament<TVQTPVZF>(), OperacioMovimentsCaixa, 7218, o);
}

// --- Count grids ---------------------------------------------------------------------------------------

tVQReixesArqueig::tVQReixesArqueig(QWidget* parPare, const QString& parTerminal, bool parMostrarSaldos)
    : QWidget(parPare), fTerminal(parTerminal), fMostrarSaldos(parMostrarSaldos)
{
    // Builds both grids, loads the balances and fills the rows, and only then listens for changes
    // and computes the first totals.
    setObjectName(L("ReixesArqueig"));
    const QString verd = L("color: rgb(5,122,5);");
    LResum = new QLabel(Tx(55907, "Resumen"), this);
    LEuros = new QLabel(Tx(55908, "Recuento Euros"), this);
    LResum->setStyleSheet(verd);
    LEuros->setStyleSheet(verd);
    // Common set-up of the two grids, which both have three columns. The widget is their parent
    // and so deletes them.
    auto reixa = [this](const char* nom, const QStringList& titols, const QList<int>& amples) {
        auto* r = new QTableWidget(this);
        r->setObjectName(QLatin1String(nom));
        r->setColumnCount(3);
        r->setHorizontalHeaderLabels(titols);
        for (int c = 0; c < 3; ++c)
            r->setColumnWidth(c, amples[c]);
        r->horizontalHeader()->setStretchLastSection(true);
        r->verticalHeader()->hide();
        r->verticalHeader()->setDefaultSectionSize(20);
        r->setSelectionMode(QAbstractItemView::SingleSelection);
        return r;
    };
    ReixaSaldos = reixa("ReixaSaldos", {Tx(55901, "Cód."), Tx(55903, "Saldo"), QString()}, {42, 118, 120});
    ReixaSaldos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ReixaEuros = reixa("ReixaEuros", {Tx(55909, "Cant."), Tx(55910, "Valor"), Tx(55911, "Importe")}, {55, 57, 115});
    // Any trigger opens the editor, but just the first column can be edited: the cells of the
    // other two lose their editable flag as they are filled.
    ReixaEuros->setEditTriggers(QAbstractItemView::AllEditTriggers);
    TSuma = new QLabel(this);
    TSuma->setObjectName(L("TSuma"));
    SumaEur = new QLabel(this);
    SumaEur->setObjectName(L("SumaEur"));
    for (QLabel* l : {TSuma, SumaEur}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(QFont(L("DejaVu Sans Mono"), 10));
    }
    // Hiding the balances affects the screen alone. They are loaded all the same, because the
    // total and the print use Saldos.
    for (QWidget* w : {static_cast<QWidget*>(LResum), static_cast<QWidget*>(ReixaSaldos), static_cast<QWidget*>(TSuma)})
        w->setVisible(fMostrarSaldos);

    // Read once as the grids are built; typing counts or printing does not read them again.
    Saldos = tVQTPC_ArqueigCaixa::SaldosEsperats(nullptr, fTerminal);
    ReixaSaldos->setRowCount(int(Saldos.size()));
    for (int i = 0; i < Saldos.size(); ++i) {
        const QStringList v = {Saldos[i].Codi, Saldos[i].Saldo.isZero() ? QString() : FormataImport(true, Saldos[i].Saldo),
                               Saldos[i].Nom};
        for (int c = 0; c < 3; ++c) {
            auto* it = new QTableWidgetItem(v[c]);
            if (c == 1)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            ReixaSaldos->setItem(i, c, it);
        }
    }
    const QList<Money>& valors = tVQTPC_ArqueigCaixa::ValorsFacials();
    // The row number ties everything together: row i holds face value i, and Quantitats gives its
    // count at position i. The order of ValorsFacials must therefore not be changed on one side
    // alone.
    ReixaEuros->setRowCount(int(valors.size()));
    for (int i = 0; i < valors.size(); ++i) {
        // Blank count cells get an item too, since PosaQuantitat and the editing of the first cell
        // work on an existing item.
        auto* q = new QTableWidgetItem(QString());
        q->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ReixaEuros->setItem(i, 0, q);
        for (int c = 1; c < 3; ++c) {
            auto* it = new QTableWidgetItem(c == 1 ? FormataImport(true, valors[i]) : QString());
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            ReixaEuros->setItem(i, c, it);
        }
    }
    // Connected after the rows are filled, so that filling them does not recompute the totals cell
    // by cell. Changes outside the count column are ignored.
    connect(ReixaEuros, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (it->column() == 0)
            CalculaTotals();
    });
    ReixaEuros->setCurrentCell(0, 0);
    CalculaTotals();
}

QList<int> tVQReixesArqueig::Quantitats() const
{
    QList<int> q;
    for (int i = 0; i < ReixaEuros->rowCount(); ++i) {
        const QTableWidgetItem* it = ReixaEuros->item(i, 0);
        // A negative count or a cell without an item becomes 0 instead of being skipped, which
        // keeps the positions aligned with the face values.
        q << std::max(0, it ? TextAEnter(it->text().trimmed()) : 0);
    }
    return q;
}

// A count of 0 blanks the cell, and a row outside the grid is ignored. Changing the text raises
// itemChanged, which recomputes the totals.
void tVQReixesArqueig::PosaQuantitat(int parFila, int parQuantitat)
{
    if (QTableWidgetItem* it = ReixaEuros->item(parFila, 0))
        it->setText(parQuantitat ? QString::number(parQuantitat) : QString());
}

void tVQReixesArqueig::CalculaTotals()
{
    const QList<int> q = Quantitats();
    const QList<Money>& valors = tVQTPC_ArqueigCaixa::ValorsFacials();
    // Writing the amounts below would raise itemChanged for each cell; the signals stay blocked
    // until the method returns.
    const QSignalBlocker b(ReixaEuros);
    for (int i = 0; i < q.size() && i < valors.size(); ++i)
        if (QTableWidgetItem* it = ReixaEuros->item(i, 2))
            it->setText(q[i] ? FormataImport(true, valors[i] * qint64(q[i])) : QString());
    TSuma->setText(Tx(55906, "SUMA") + L("  ") + FormataImport(true, tVQTPC_ArqueigCaixa::TotalSaldos(Saldos)));
    SumaEur->setText(Tx(55906, "SUMA") + L("  ") + FormataImport(true, tVQTPC_ArqueigCaixa::TotalRecompte(q)));
}

void tVQReixesArqueig::Imprimeix(tZ72DestiLlista parDesti)
{
    // Moving to another column makes the grid commit a count still being edited. Without this step
    // the print would miss the last figure typed.
    ReixaEuros->setCurrentCell(ReixaEuros->currentRow(), 1);
    CalculaTotals();
    // The right to print the balances is tested here on its own, separately from fMostrarSaldos;
    // the counts are printed in either case.
    const tZ72Opcions o =
        tVQTPC_ArqueigCaixa::CreaParametresImpressio(Saldos, Quantitats(), tVQDretsCaixa::Nivell(56007) > 2);
    try {
        tVQTPCImpressioArqueigCaixa::Imprimeix(fTerminal, o, parDesti);
    } catch (const std::exception& e) {
        MostraErrorCaixa(QString::fromUtf8(e.what()));
    }
}

void tVQReixesArqueig::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The 50 pixels hold the heading, the gaps and the total. At a height of 400 the grid takes
    // 350 from 22 down, and the total runs from 374 to 396.
    const int alt = height() - 50;
    if (fMostrarSaldos) {
        // Two equal halves with 20 pixels between them: at a width of 680 each takes 330 and the
        // second starts at 350.
        const int meitat = width() / 2 - 10;
        LResum->setGeometry(0, 0, meitat, 20);
        ReixaSaldos->setGeometry(0, 22, meitat, alt);
        TSuma->setGeometry(0, 24 + alt, meitat, 22);
        LEuros->setGeometry(meitat + 20, 0, meitat, 20);
        ReixaEuros->setGeometry(meitat + 20, 22, meitat, alt);
        SumaEur->setGeometry(meitat + 20, 24 + alt, meitat, 22);
    } else {
        // Without balances the count stands alone, centred and at most 260 wide.
        const int ample = std::min(width(), 260);
        const int x = (width() - ample) / 2;
        LEuros->setGeometry(x, 0, ample, 20);
        ReixaEuros->setGeometry(x, 22, ample, alt);
        SumaEur->setGeometry(x, 24 + alt, ample, 22);
    }
}

// --- Count window --------------------------------------------------------------------------------

TVQTPV8F::TVQTPV8F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(L("VQTPV8F"));
    setWindowTitle(Tx(55900, "Arqueo de Caja"));
}

void TVQTPV8F::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(720, 520);
    Titol->setText(Tx(55900, "Arqueo de Caja"));
    Titol->setStyleSheet(L("color: rgb(5,122,5);"));
    // The count is for the current user's own terminal, also for a supervisor. The balances are
    // shown only with full access, AcTotal.
    Reixes = new tVQReixesArqueig(this, UsuariActual(), tVQDretsCaixa::Nivell(56007) == AcTotal);
    Reixes->show();
    // With the focus in the count grid this button just moves on to BotoINT; from elsewhere it
    // prints.
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] {
        if (Reixes->ReixaEuros->hasFocus())
            BotoINT->setFocus();
        else
            Reixes->Imprimeix(tZ72DestiLlistaImpressora);
    });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] {
        Reixes->ReixaEuros->setFocus();
        Reixes->ReixaEuros->setCurrentCell(0, 0);
        Reixes->ReixaEuros->editItem(Reixes->ReixaEuros->item(0, 0));
    });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { done(1); });
    if (BotoConfig)
        connect(BotoConfig, &QAbstractButton::clicked, this,
                [this] { Reixes->Imprimeix(tZ72DestiLlistaGenerador); });
    BotoINT->setFocus();
    RefrescaBotonsSegonsPosicio();
}

void TVQTPV8F::resizeEvent(QResizeEvent* e)
{
    TZ72TRAREspecialF::resizeEvent(e);
    // A resize can arrive before FormCreate has created the grids.
    if (Reixes) {
        // The grids end 8 pixels above the button bar, or 60 above the bottom edge when there is
        // no such button. With the bar at 460 they run from 48 to 452; they never get less than
        // 120 in height.
        const int baix = Boto2LinA ? Boto2LinA->y() - 8 : height() - 60;
        Reixes->setGeometry(20, 48, width() - 40, std::max(120, baix - 48));
    }
}

void TVQTPV8F::PreparaModificacions(tModificacionsAFerAControls& m)
{
    // The base class fills its settings first so that the ones below replace them.
    TZ72TRAREspecialF::PreparaModificacions(m);
    m[tBotoConfig].pVisible = true;
    m[tBotoConfig].pEnabled = tVQDretsCaixa::EsSupervisor();
    for (auto b : {tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoF2, tBotoF3, tBotoF4, tBotoINS, tBotoSUP})
        m[b].pVisible = false;
}

void MostraArqueigCaixa()
{
    tZ72Opcions o;
    MostraFinestraModalAmbOpcions<TVQTPV8F>(OperacioMovimentsCaixa, o);
}

// --- Movements window ---------------------------------------------------------------------------

TVQTPV5F::TVQTPV5F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(L("VQTPV5F"));
    setWindowTitle(Tx(56017, "Movimiento de Caja"));
    // Creates a label and its edit on one row and returns the edit through the reference, so the
    // member must be assigned here before it is used.
    auto fila = [this](QLineEdit*& e, const char* nom, int id, const char* text, int y, int ample, int longitud) {
        auto* l = new QLabel(Tx(id, text), this);
        l->setGeometry(30, y + 2, 140, 20);
        // The program's own edit, unformatted: the F3 look-up writes its choice into it.
        auto* z = new tZ72Edit(this);
        z->Formatat = false;
        z->Longitud = longitud;
        e = z;
        e->setObjectName(QLatin1String(nom));
        e->setGeometry(172, y, ample, 22);
        e->setMaxLength(longitud);
        l->setBuddy(e);
        // The four fields share eventFilter, which handles Enter, the checking of the amount and
        // the refresh of the buttons.
        e->installEventFilter(this);
    };
    fila(Terminal, "Terminal", 56001, "Usuario", 60, 110, 10);
    fila(Venedor, "Venedor", 56002, "Vendedor", 88, 40, 2);
    fila(Descripcio, "Descripcio", 56003, "Descripción", 116, 300, 30);
    fila(Import, "Import", 56004, "Importe", 144, 130, 13);
    Import->setAlignment(Qt::AlignRight);
    // Holds the payment code once ValidaImport has split it from the amount; while empty, the
    // movement is in cash.
    TexteMoneda = new QLabel(this);
    TexteMoneda->setObjectName(L("TexteMoneda"));
    TexteMoneda->setGeometry(310, 146, 60, 20);
}

void TVQTPV5F::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    // Wide enough for the four cash buttons on the left of the bar beside F1 and F3.
    resize(860, 320);
    Titol->setText(Tx(56017, "Movimiento de Caja"));
    Titol->setStyleSheet(L("color: rgb(5,122,5);"));
    Terminal->setText(UsuariActual());
    Terminal->setEnabled(tVQDretsCaixa::EsSupervisor());
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { Confirma(false); });
    // The first press moves to BotoINT and a press with the focus already there confirms and
    // prints. BotoINT itself confirms without printing.
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] {
        if (BotoINT->hasFocus())
            Confirma(true);
        else
            BotoINT->setFocus();
    });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { Venedor->setFocus(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinClick(1); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinClick(2); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinClick(3); });
    connect(Boto2LinD, &QAbstractButton::clicked, this, [this] { Boto2LinClick(4); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BuscaF3(); });
    Venedor->setFocus();
    RefrescaBotonsSegonsPosicio();
}

bool TVQTPV5F::ImportBuit() const { return Import->text().trimmed().isEmpty(); }

// Gives the look-up that fits the focused field, or -1 when there is none. It decides both what F3
// opens and whether its button is enabled, so the two cannot disagree.
int TVQTPV5F::CodiBuscaF3() const
{
    tZ72DadesDeThread* t = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    const QWidget* f = focusWidget();
    if (t == nullptr || f == nullptr)
        return -1;
    if (f == Terminal && Terminal->isEnabled())
        return t->QuinaTaulaEs(QStringLiteral("USUARIOS"));
    if (f == Venedor)
        return t->QuinaTaulaEs(QStringLiteral("KDVEN"));
    if (f == Import)
        return 10138;
    return -1;
}

void TVQTPV5F::BuscaF3()
{
    const int codi = CodiBuscaF3();
    if (codi < 0)
        return;
    ExecutaBuscaF3(codi, 0);
    RefrescaBotonsSegonsPosicio();
}

bool TVQTPV5F::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        // On returning to the field, "50" with "TJ" beside it becomes "50TJ" again. The label must
        // be cleared, or ValidaImport would append the code a second time.
        if (watched == Import && !TexteMoneda->text().isEmpty() && !ImportBuit()) {
            // Amount and code are edited together.
            Import->setText(Import->text() + TexteMoneda->text());
            TexteMoneda->clear();
        }
        RefrescaBotonsSegonsPosicio();
    } else if (e->type() == QEvent::FocusOut && watched == Import) {
        // An empty amount may be left without a message, so the user can move freely between
        // fields; Confirma refuses it later.
        if (!ImportBuit())
            ValidaImport();
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // For anyone but a supervisor, Backspace in an empty seller field is consumed here and
        // reaches neither the field nor the base class.
        if (watched == Venedor && k->key() == Qt::Key_Backspace && !tVQDretsCaixa::EsSupervisor() &&
            Venedor->text().isEmpty())
            return true;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (watched == Terminal && Terminal->text().trimmed().isEmpty()) {
                MostraErrorCaixa(Tx(TextCaixaBuida, "Indique la caja."), windowTitle());
                return true;
            }
            // An empty or non-numeric seller is written as "0" before moving on.
            if (watched == Venedor && TextAEnter(Venedor->text().trimmed()) == 0)
                Venedor->setText(L("0"));
            if (watched == Import) {
                // Moving the focus raises FocusOut, which validates again. That is harmless
                // because ValidaImport joins the amount and the code it has already split.
                if (ImportBuit() || ValidaImport())
                    BotoINT->setFocus();
                return true;
            }
            focusNextChild();
            return true;
        }
    }
    return TZ72TRAREspecialF::eventFilter(watched, e);
}

// Checks the amount and separates its code: "50TJ" leaves "50" in Import and "TJ" in TexteMoneda.
// Both parts are joined first, so calling it again gives the same result. On an error the texts
// stay as they are and the focus returns to the amount.
bool TVQTPV5F::ValidaImport()
{
    Money import;
    QString moneda;
    // The code may still be beside the amount or already apart (shown in TexteMoneda).
    const QString text = Import->text().trimmed() + TexteMoneda->text().trimmed();
    const int error = tVQTPC_MovimentCaixa::ValidaImport(nullptr, text, import, moneda);
    if (error) {
        MostraErrorCaixa(Tx(error, error == TextImportZero ? "El importe no puede ser cero." : "La forma de cobro no existe."),
                         Tx(OperacioMovimentsCaixa, "Terminal Punto de Venta"));
        Import->setFocus();
        return false;
    }
    TexteMoneda->setText(moneda);
    // A cash amount is shown as rounded by the check; with a code, the figure is kept as typed.
    Import->setText(moneda.isEmpty() ? MonedaAText(import) : SeparaImportMoviment(text).Import);
    return true;
}

// Goes through the amount, the fiscal year and the terminal in turn and writes only when all are
// accepted. Any refusal leaves the fields filled in, so the movement can be corrected and
// confirmed again.
bool TVQTPV5F::Confirma(bool parImprimir)
{
    if (!ImportBuit() && !ValidaImport())
        return false;
    // By now ValidaImport has taken any code out of the field, so its text is a plain amount.
    const Money import = TextAMonedaSenseMilers(Import->text().trimmed());
    if (import.isZero()) {
        MostraErrorCaixa(Tx(TextImportZero, "El importe no puede ser cero."), Tx(OperacioMovimentsCaixa, "Terminal Punto de Venta"));
        Import->setFocus();
        return false;
    }
    if (!tVQTPC_MovimentCaixa::ExerciciCorrecte(nullptr)) {
        MostraErrorCaixa(Tx(TextExerciciDiferent, "La fecha de trabajo no corresponde al ejercicio abierto."),
                         Tx(OperacioMovimentsCaixa, "Terminal Punto de Venta"));
        Import->setFocus();
        return false;
    }
    // The terminal is decided again here: for anyone but a supervisor the field's text is ignored.
    const QString terminal = tVQDretsCaixa::EsSupervisor() ? Terminal->text().trimmed().toUpper() : UsuariActual();
    if (terminal.isEmpty()) {
        MostraErrorCaixa(Tx(TextCaixaBuida, "Indique la caja."), windowTitle());
        Terminal->setFocus();
        return false;
    }
    try {
        // False means the collection was refused and no row was written, so the entry is kept for
        // another try.
        if (!tVQTPC_MovimentCaixa::FerMovimentCaixa(TexteMoneda->text().trimmed(), TextAEnter(Venedor->text().trimmed()),
                                                    Descripcio->text(), terminal, parImprimir, import))
            return false;
    } catch (const std::exception& e) {
        MostraErrorCaixa(QString::fromUtf8(e.what()), windowTitle());
        return false;
    }
    // Ready for the next movement; the terminal is kept because several are often entered for the
    // same one.
    Descripcio->clear();
    Import->clear();
    TexteMoneda->clear();
    Venedor->clear();
    Venedor->setFocus();
    return true;
}

// Button 1 opens the drawer directly. Buttons 2, 3 and 4 become 'B', 'C' and 'D' for
// OnObreFinestraCaixa, which when set replaces the windows opened below.
void TVQTPV5F::Boto2LinClick(int parBoto)
{
    if (parBoto == 1) {
        ObreCalaixCaixa();
        return;
    }
    const char que = char('A' + parBoto - 1);
    if (OnObreFinestraCaixa) {
        OnObreFinestraCaixa(que);
        return;
    }
    if (parBoto == 2)
        MostraArqueigCaixa();
    else if (parBoto == 3)
        MostraXCaixa(windowTitle());
    else
        MostraZCaixa(windowTitle());
}

void TVQTPV5F::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    const bool buit = ImportBuit();
    m[tBotoConfig].pVisible = false;
    m[tBoto2LinA].pTag = 56005;
    m[tBoto2LinB].pTag = 56006;
    m[tBoto2LinC].pTag = 56013;
    m[tBoto2LinD].pTag = 56014;
    // The drawer, the count, the X and the Z: the hub's four buttons are always shown.
    for (auto b : {tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD})
        m[b].pVisible = true;
    // The count, the X and the Z are unavailable while an amount is typed, so a movement is
    // finished or cleared first. The Z also asks for more than read access, while the other two
    // need just some access.
    m[tBoto2LinB].pEnabled = buit && tVQDretsCaixa::Nivell(56007) != AcNingun;
    m[tBoto2LinC].pEnabled = buit && tVQDretsCaixa::Nivell(56008) != AcNingun;
    m[tBoto2LinD].pEnabled = buit && tVQDretsCaixa::Nivell(56009) > AcLectura;
    for (auto b : {tBotoF2, tBotoF4, tBotoINS, tBotoSUP, tBotoANT, tBotoSIG})
        m[b].pVisible = false;
    // Depends on the focused field, which is why eventFilter refreshes the buttons on every focus
    // change into one of the fields.
    m[tBotoF3].pEnabled = CodiBuscaF3() >= 0;
    m[tBotoINI].pEnabled = BotoINT && BotoINT->hasFocus();
}

void MostraMovimentsCaixa()
{
    tZ72Opcions o;
    MostraFinestraModalAmbOpcions<TVQTPV5F>(OperacioMovimentsCaixa, o);
}
