/*
 * Runs the rules of a dialog's question form: formulas that enable, show or fill controls, checks
 * of typed conditions and formulas, and special validation done by the dialog object.
 * ConnectaEventsPregunta hangs handlers on a control; an edit or prompt goes through
 * ValidaPregunta, while radio groups, check boxes and combos call ExecutaValidacioEspecial and
 * AplicaFormules directly. AplicaFormules gets each value from AvaluaFormula, which replaces
 * references such as NAME.text with the control's current state before the expression parser sees
 * them. User SQL is tried against the real tables with a condition that matches no row. Changes of
 * state are held back while fSemaforConstruintFormulari says the form is being built.
 */
#include "Z72.FinestresDef.Formules.h"

#include "Llistats.Motor.Avaluador.QexParser.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PosaIdioma.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.FinestresDef.h"
#include "Z72.Util.Bank.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>

namespace {

constexpr int TextCondicioIncorrecta = 165;
constexpr int TextTitolAvis = 100;

// Decides both where a question's name ends inside a formula and which characters a table name may
// hold, so widening it changes both checks.
bool EsCaracterNom(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Replaces every occurrence of parCerca (any case) that does not continue a longer name on its left.
void SubstitueixReferencia(QString& parText, const QString& parCerca, const QString& parValor, bool parLimitDreta)
{
    // With parLimitDreta, the character after the match must not continue a name either: searching
    // P1.text leaves P1.textodescripcion alone, because the next character is an o.
    qsizetype pos = 0;
    while ((pos = parText.indexOf(parCerca, pos, Qt::CaseInsensitive)) >= 0) {
        const qsizetype fi = pos + parCerca.size();
        const bool limitEsquerra = pos == 0 || !EsCaracterNom(parText.at(pos - 1));
        const bool limitDret = !parLimitDreta || fi >= parText.size() || !EsCaracterNom(parText.at(fi));
        if (limitEsquerra && limitDret) {
            parText.replace(pos, parCerca.size(), parValor);
            // Jumps past the inserted value, so a value that itself contains the searched name is
            // not replaced again and the loop is sure to end.
            pos += parValor.size();
        } else {
            pos = fi;
        }
    }
}

QString EntreCometes(QString parText)
{
    // Quotes inside the text are dropped, not doubled, so the literal ends where it should: L'any
    // becomes 'Lany'. Comparisons in formulas therefore see the text without its apostrophes.
    parText.remove(QLatin1Char('\''));
    return QLatin1Char('\'') + parText + QLatin1Char('\'');
}

QString Booleana(bool parValor)
{
    // A comparison is written instead of a constant, so the result can stand anywhere the
    // expression accepts a condition.
    return parValor ? QStringLiteral("(1=1)") : QStringLiteral("(1=2)");
}

// One value of the payroll tables for the prompt's number, bound; parDefecte when unavailable.
QString ValorNomina(const QString& parSelect, const QString& parNumero, const QString& parDefecte)
{
    // The prompt's text must be a whole number once trimmed, so " 12 " binds 12, while an empty
    // text or "12a" gives the default without touching the database.
    bool esNumero = false;
    const qlonglong numero = parNumero.trimmed().toLongLong(&esNumero);
    if (!esNumero)
        return parDefecte;
    tZ72DadesDeThread* thread = GLOB().ThreadPrincipal.get();
    if (!thread)
        return parDefecte;
    dal::Connection& connexio = thread->ConnexioEmpresa();
    if (!connexio.Connected())
        return parDefecte;
    try {
        dal::Query q(connexio, parSelect);
        q.SetParam(QStringLiteral("NUMERO"), numero);
        // A failed open, no row and a null column all end in the default, so a formula gets a
        // usable value whatever the tables hold.
        if (!q.Open() || q.Eof() || q.IsNull(0))
            return parDefecte;
        return q.Value(0).toString().trimmed();
    } catch (...) {
        return parDefecte;
    }
}

// The replacements of one question's suffix references, in the order they are tried.
void SubstitueixSufixos(QString& parExpressio, const QString& parNom, QWidget* parControl)
{
    // The right-hand limit is always asked for here, which keeps .text from eating the start of
    // .textodescripcion whatever the order of the calls.
    auto substitueix = [&](const char* sufix, const QString& valor) {
        SubstitueixReferencia(parExpressio, parNom + QLatin1String(sufix), valor, true);
    };
    auto* preg = qobject_cast<tZ72Preg*>(parControl);
    auto* edit = qobject_cast<tZ72Edit*>(parControl);
    auto* combo = qobject_cast<QComboBox*>(parControl);
    auto* radio = qobject_cast<tZ72RadioGroup*>(parControl);
    auto* check = qobject_cast<tZ72CheckBox*>(parControl);
    // An expression that does not mention the question is left at once, before any control state
    // is read.
    if (!parExpressio.contains(parNom, Qt::CaseInsensitive))
        return;
    if (preg)
        substitueix(".text", EntreCometes(preg->TextSenseFormat()));
    else if (edit)
        substitueix(".text", EntreCometes(edit->TextSenseFormat()));
    else if (combo)
        substitueix(".text", EntreCometes(combo->currentText()));
    substitueix(".enabled", Booleana(parControl->isEnabled()));
    // isHidden tells whether the control itself was hidden. isVisible would also be false while
    // the dialog or a parent is not yet shown, and rules would then see every question as
    // invisible.
    substitueix(".visible", Booleana(!parControl->isHidden()));
    if (radio)
        substitueix(".itemindex", QString::number(radio->ItemIndex()));
    else if (combo)
        substitueix(".itemindex", QString::number(combo->currentIndex()));
    if (check)
        substitueix(".checked", Booleana(check->Checked()));
    if (preg) {
        substitueix(".ejercicio", QString::number(preg->Any));
        // The description goes in without quotes, unlike .text, so a formula that needs it as a
        // text literal has to put the quotes around the reference.
        substitueix(".textodescripcion", preg->TexteDescripcio());
        const QString numero = preg->TextSenseFormat();
        // The suffix is looked for first because ValorNomina runs a query; without this test each
        // evaluation of a formula naming the prompt would go to the database.
        if (parExpressio.contains(QLatin1String(".wbemp_dep"), Qt::CaseInsensitive)) {
            QString dep = ValorNomina(QStringLiteral("SELECT E_NUM_DEP FROM WBEMP WHERE E_NUMERO=:NUMERO"), numero,
                                      QStringLiteral("0"));
            // The value is inserted unquoted as a number, so it is checked again after reading: an
            // empty or non-numeric column becomes 0 and the expression still parses.
            bool ok = false;
            dep.toLongLong(&ok);
            substitueix(".wbemp_dep", ok ? dep : QStringLiteral("0"));
        }
        // The value is lowercased before quoting, so formulas must compare it with a lower-case
        // letter. When there is no number, no connection or no row, the comparison sees 't'.
        if (parExpressio.contains(QLatin1String(".wbemp_eclave111"), Qt::CaseInsensitive))
            substitueix(".wbemp_eclave111",
                        EntreCometes(ValorNomina(QStringLiteral("SELECT E_CLAVE111 FROM WBEMP WHERE E_NUMERO=:NUMERO"),
                                                 numero, QStringLiteral("t"))
                                         .toLower()));
        if (parExpressio.contains(QLatin1String(".wbtra_tsexo"), Qt::CaseInsensitive))
            substitueix(".wbtra_tsexo",
                        EntreCometes(ValorNomina(QStringLiteral("SELECT T_SEXO FROM WBTRA WHERE (T_NUMVAR=999) AND "
                                                                "(T_NUMERO=:NUMERO)"),
                                                 numero, QStringLiteral("m"))
                                         .toLower()));
    }
}

// The named control of the panel (any case), searched depth first.
QWidget* BuscaControl(QWidget* parPanell, const QString& parNom)
{
    // An empty name returns null here, since otherwise it would match the first unnamed child
    // widget. The panel itself is not among the candidates, only its descendants.
    if (!parPanell || parNom.isEmpty())
        return nullptr;
    const auto fills = parPanell->findChildren<QWidget*>();
    for (QWidget* w : fills)
        if (w->objectName().compare(parNom, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// The first label of the panel whose focus control is parControl.
QWidget* EtiquetaDe(QWidget* parPanell, QWidget* parControl)
{
    // The result may be a plain label or a tZ72Marc frame, whichever comes first among the
    // descendants. Null means the control has neither, and callers test for it.
    const auto fills = parPanell->findChildren<QWidget*>();
    for (QWidget* w : fills) {
        // A composite question (a prompt) gives its label its inner edit as buddy.
        if (auto* l = qobject_cast<QLabel*>(w);
            l && l->buddy() && (l->buddy() == parControl || parControl->isAncestorOf(l->buddy())))
            return l;
        if (auto* m = qobject_cast<tZ72Marc*>(w); m && m->FocusControl() == parControl)
            return m;
    }
    return nullptr;
}

const tZ72DialegDefObjecteFormulari* PreguntaDe(tZ72DialegDEF& parDef, const QString& parNom)
{
    // The pointer returned leads into the list that CarregaDefinicioPreguntes hands out, so use it
    // at once and do not store it. Null means that no question has this name; questions without a
    // name never match.
    for (const auto& q : parDef.CarregaDefinicioPreguntes())
        if (!q.Name.isEmpty() && q.Name.compare(parNom, Qt::CaseInsensitive) == 0)
            return &q;
    return nullptr;
}

QString TexteResultat(const QVariant& parValor)
{
    // Fifteen significant digits hide binary rounding, so 0.1+0.2 is written as 0.3, and the C
    // locale keeps the decimal point a dot whatever the user's settings. Other types use the
    // variant's own text.
    if (parValor.typeId() == QMetaType::Double) {
        const double d = parValor.toDouble();
        return QLocale::c().toString(d, 'g', 15);
    }
    return parValor.toString();
}

// Writes a value into an edit; a date value must be a valid date (never "now" in its place).
void PosaValorEdit(tZ72Edit* parEdit, const QVariant& parValor)
{
    const int tipus = parValor.typeId();
    if (tipus == QMetaType::QDate || tipus == QMetaType::QDateTime) {
        // A bare date is taken as the start of that day, since the edit is given a QDateTime in
        // both cases.
        const QDateTime dt = tipus == QMetaType::QDate ? parValor.toDate().startOfDay() : parValor.toDateTime();
        if (!dt.isValid())
            return;
        parEdit->SetDate(dt);
        return;
    }
    parEdit->SetTextSenseFormat(TexteResultat(parValor));
}

// Static texts and description panels: a text is shown, a number is a language text id.
void PosaTexteOIdioma(QWidget* parControl, const QVariant& parValor)
{
    // The type of the variant decides, not its content: the text "165" is shown as it is, while
    // the integer 165 is stored as the tag and PosaIdioma then uses it as a language text. The tag
    // must be set first.
    if (parValor.typeId() == QMetaType::QString) {
        if (auto* l = qobject_cast<tZ72Label*>(parControl))
            l->SetCaption(parValor.toString());
        else if (auto* ql = qobject_cast<QLabel*>(parControl))
            ql->setText(parValor.toString());
        else if (auto* d = qobject_cast<tZ72Descripcio*>(parControl))
            d->SetCaption(parValor.toString());
        return;
    }
    PosaTag(parControl, parValor.toInt());
    PosaIdioma(parControl);
}

bool EsTexteEstatic(QWidget* w)
{
    return qobject_cast<QLabel*>(w) || qobject_cast<tZ72Descripcio*>(w);
}

// Checks a list of table names (identifiers only) and reads the connection from the first.
struct tTaulesProva {
    // Comma-separated names, ready to be placed after FROM. It is filled only when every name has
    // passed EsIdentificador.
    QString Llista;
    // Not owned: it points either to a connection of the thread data or to ConnexioPropia below,
    // so the struct must outlive any query run through it.
    dal::Connection* Connexio = nullptr;
    // Set only when the tables belong to another company and a connection had to be opened for
    // this test; it closes with the struct.
    std::unique_ptr<dal::Connection> ConnexioPropia;
};

bool EsIdentificador(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!EsCaracterNom(c))
            return false;
    return true;
}

bool PreparaTaules(const QString& parTaules, bool parPermetAltresEmpreses, tTaulesProva& parProva)
{
    tZ72DadesDeThread* thread = GLOB().ThreadPrincipal.get();
    if (!thread)
        return false;
    QStringList taules = parTaules.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& t : taules)
        t = t.trimmed();
    if (taules.isEmpty())
        return false;
    const QString primera = taules.first();
    // Only the first table is looked up, so the whole list is tested on that table's connection. A
    // negative number means the thread data does not know the name.
    const int num = thread->QuinaTaulaEs(primera);
    if (num >= 0) {
        // The name may carry a company: a character of code 2 and four more characters, the first
        // a digit. WBEMP, code 2 and 0012 gives program WB, company 0012 and table WBEMP.
        parProva.Connexio = thread->QuinaConnexioEs(num);
    } else if (parPermetAltresEmpreses && primera.size() > 5 && primera.at(primera.size() - 5) == QChar(2) &&
               primera.at(primera.size() - 4).isDigit()) {
        // The connection object is created before the attempt to open it, and Connexio is set only
        // on success, so a failed opening is seen as a null pointer in the final return.
        parProva.ConnexioPropia = std::make_unique<dal::Connection>();
        const QString programa = primera.left(2).toUpper();
        const QString empresa = primera.right(4);
        // Five characters come off every name in the list, not just the first, so each table has
        // to carry the suffix. Without this the code 2 character would make EsIdentificador refuse
        // the name.
        for (QString& t : taules)
            t = t.toUpper().left(t.size() - 5);
        try {
            if (thread->ObraBDEmpresaDeterminada(programa, thread->Exercici(), empresa,
                                                 *parProva.ConnexioPropia))
                parProva.Connexio = parProva.ConnexioPropia.get();
        } catch (...) {
            parProva.Connexio = nullptr;
        }
    }
    // Only plain table names reach the statement.
    for (const QString& t : taules)
        if (!EsIdentificador(t))
            return false;
    parProva.Llista = taules.join(QLatin1Char(','));
    // The connection may be null at this point, so it is tested before Connected is called on it.
    // Callers may dereference Connexio only after a true result.
    return parProva.Connexio && parProva.Connexio->Connected();
}

// A user's SQL fragment may be test-run only as one statement: no separators or comments.
bool FragmentSegur(const QString& parFragment)
{
    // The characters are looked for anywhere in the text, with no regard for quotes, so a literal
    // such as 'A--B' is refused too.
    return !parFragment.contains(QLatin1Char(';')) && !parFragment.contains(QLatin1String("--")) &&
           !parFragment.contains(QLatin1String("/*")) && !parFragment.contains(QLatin1String("*/"));
}

// Runs a test query in a read-only transaction that is always rolled back; a refusal leaves the
// engine's words in parError.
bool ProvaConsulta(dal::Connection& parConnexio, const QString& parSelect, const QVariantMap& parParametres,
                   QString* parError = nullptr)
{
    try {
        dal::TransactionOptions opcions;
        opcions.readOnly = true;
        dal::Transaction transaccio(parConnexio, opcions);
        // When Start returns false the query runs without a transaction of its own, and the
        // rollback below is skipped to match.
        const bool propia = transaccio.Start();
        dal::Query q(parConnexio, parSelect, propia ? &transaccio : nullptr);
        // Each key must be a parameter named in the statement; ValidaPregunta builds the map from
        // the same names it writes into the formula.
        for (auto it = parParametres.begin(); it != parParametres.end(); ++it)
            q.SetParam(it.key(), it.value());
        const bool ok = q.Open();
        if (!ok && parError)
            *parError = q.LastError().message;
        // The query is closed before the transaction it runs in is rolled back, and the error text
        // has been copied out by then.
        q.Close();
        if (propia)
            transaccio.Rollback();
        return ok;
    } catch (const std::exception& e) {
        if (parError)
            *parError = QString::fromLocal8Bit(e.what());
        return false;
    } catch (...) {
        return false;
    }
}

// The word of a condition or formula that made it refused: a separator our check does not let
// through, else the unknown column, function or token the engine named (Firebird and MySQL
// word their reports differently), else the last line of the engine's report.
QString ParaulaRebutjada(const QString& parFragment, const QString& parErrorMotor)
{
    // The same four marks that FragmentSegur refuses. They are tested first because in that case
    // no statement was run and parErrorMotor is empty.
    for (const char* t : {";", "--", "/*", "*/"})
        if (parFragment.contains(QLatin1String(t)))
            return QString::fromLatin1(t);
    static const QRegularExpression patrons[] = {
        QRegularExpression(QStringLiteral("(?:Column|Function|Table) unknown\\s*\\n-?([^\\n]+)"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("Token unknown[^\\n]*\\n-?([^\\n]+)"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("Unknown (?:column|table|function) '([^']+)'"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("FUNCTION \\S+\\.([^\\s]+) does not exist"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("near '([^'\\s]+)")),
    };
    for (const QRegularExpression& r : patrons) {
        const QRegularExpressionMatch m = r.match(parErrorMotor);
        if (m.hasMatch() && !m.captured(1).trimmed().isEmpty())
            return m.captured(1).trimmed();
    }
    // With no report at all, for instance when PreparaTaules failed, the result is empty and the
    // warning names no word. Otherwise the last line is used without its leading dash.
    const QStringList linies = parErrorMotor.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return linies.isEmpty() ? QString() : linies.last().trimmed().remove(0, linies.last().trimmed().startsWith(u'-') ? 1 : 0);
}

// Tells that a condition or a formula is refused, naming the word refused when it is known.
void AvisaIncorrecte(bool parMostrarMissatges, const QString& parParaula = QString())
{
    if (!parMostrarMissatges)
        return;
    // Only the part before the first bar is shown. A text that is empty or is just its own number
    // counts as not found, and the fixed sentence takes its place.
    QString texte = Idioma().LlegeixText(TextCondicioIncorrecta).section(QLatin1Char('|'), 0, 0).trimmed();
    if (texte.isEmpty() || texte == QString::number(TextCondicioIncorrecta))
        texte = QStringLiteral("La condición o la fórmula no es correcta.");
    if (!parParaula.trimmed().isEmpty())
        texte += QStringLiteral("\nNo se admite: ") + parParaula.trimmed();
    MostraMissatge(texte, mtWarning, mbOK, 0, Idioma().LlegeixText(TextTitolAvis), bdAceptar);
}

// Moves the period heading of an edit after a change of one of its month prompts.
void ActualitzaTitolMesos(tZ72DialegDEF& parDef, QWidget* parPanell, tZ72Preg* parPreg)
{
    // The first edit whose heading names this prompt decides, and the search ends there. An edit
    // may name just one of the two months, and that prompt then serves as both start and end.
    for (const auto& q : parDef.CarregaDefinicioPreguntes()) {
        if (q.Tipus != tZ72DialegDefTipusObjecteEdit)
            continue;
        const bool nomena = (!q.Titol_NameMesIni.isEmpty() &&
                             q.Titol_NameMesIni.compare(parPreg->objectName(), Qt::CaseInsensitive) == 0) ||
                            (!q.Titol_NameMesFi.isEmpty() &&
                             q.Titol_NameMesFi.compare(parPreg->objectName(), Qt::CaseInsensitive) == 0);
        if (!nomena)
            continue;
        const QString nomIni = q.Titol_NameMesIni.isEmpty() ? q.Titol_NameMesFi : q.Titol_NameMesIni;
        const QString nomFi = q.Titol_NameMesFi.isEmpty() ? q.Titol_NameMesIni : q.Titol_NameMesFi;
        auto* ini = qobject_cast<tZ72Preg*>(BuscaControl(parPanell, nomIni));
        auto* fi = qobject_cast<tZ72Preg*>(BuscaControl(parPanell, nomFi));
        auto* titol = qobject_cast<tZ72Edit*>(BuscaControl(parPanell, q.Name));
        if (!ini || !fi || !titol)
            return;
        // Empty or non-numeric text counts as month 0. Month 0 shows the prompt's description
        // alone, 3 to 3 shows the description and the year, and 3 to 5 clears the heading.
        const int mesIni = ini->TextSenseFormat().trimmed().toInt();
        const int mesFi = fi->TextSenseFormat().trimmed().toInt();
        if (mesIni == 0)
            titol->setText(parPreg->TexteDescripcio());
        else if (mesIni == mesFi)
            titol->setText(parPreg->TexteDescripcio() + QLatin1Char(' ') +
                          (GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal->Exercici() : QString()));
        else
            titol->setText(QString());
        return;
    }
}

// Focus-in of a question control: the bar follows the focused question.
class tFiltreEvents : public QObject {
public:
    // Used in two ways: with a dialog and no check box for question controls, or with a check box
    // and no dialog for labels. The owner deletes the filter, and both targets are guarded
    // pointers that turn null if the widget goes first.
    tFiltreEvents(QObject* parOwner, tZ72DialegDEF* parDef, QWidget* parCheckBox)
        : QObject(parOwner), fDef(parDef), fCheckBox(parCheckBox) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn && fDef && !fDef->fSemaforConstruintFormulari)
            fDef->RefrescaBotonsSegonsPosicio();
        // The release on a label is treated as a click on its box. The state changes before
        // OnClick, because the handler evaluates formulas that read Checked, and returning true
        // stops the label from handling the release too.
        if (fCheckBox && e->type() == QEvent::MouseButtonRelease) {
            auto* box = qobject_cast<tZ72CheckBox*>(fCheckBox.data());
            if (box && box->isEnabled()) {
                box->SetChecked(!box->Checked());
                if (box->OnClick)
                    box->OnClick(box);
                box->setFocus();
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QPointer<tZ72DialegDEF> fDef;
    QPointer<QWidget> fCheckBox;
};

}  // namespace

QString AdaptaCondicioSQL(const QString& condicio)
{
    // The added space lets a mark at the very start match the patterns that begin with a space.
    QString s = QLatin1Char(' ') + condicio;
    s.replace(QLatin1String(" !?"), QLatin1String(" (1=1)"));
    s.replace(QLatin1String(" ?!"), QLatin1String(" (1=1)"));
    s = QLatin1Char(' ') + s;
    s.replace(QLatin1String(" ??"), QLatin1String(" (1=1)"));
    s.remove(0, 1);
    s.replace(QLatin1String("??"), QLatin1String(" IS NULL"));
    s.replace(QLatin1String("?"), QLatin1String(" IS NULL"));
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) != QLatin1Char('#'))
            continue;
        // A # cancels the word it ends: everything back to the previous space is blanked, then the
        // mark becomes (1=1). "A=1 AND B#" keeps A=1 AND and ends in (1=1), so the surrounding AND
        // still has its second operand.
        for (qsizetype j = i - 1; j >= 0 && s.at(j) != QLatin1Char(' '); --j)
            s[j] = QLatin1Char(' ');
    }
    s.replace(QLatin1String("#"), QLatin1String(" (1=1) "));
    return s.trimmed();
}

bool EsPercentatgeAmbSigne(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    // Dots become the locale's decimal separator, so both spellings are counted as one. With a
    // decimal comma, "-12.5 %" turns into "-12,5%" and passes, but "+1.000,5%" has two separators
    // and fails.
    const QChar sep = QLocale().decimalPoint().at(0);
    s.replace(QLatin1Char('.'), sep);
    if (s.size() < 2)
        return false;
    if (s.front() != QLatin1Char('+') && s.front() != QLatin1Char('-'))
        return false;
    if (s.back() != QLatin1Char('%'))
        return false;
    int separadors = 0;
    for (qsizetype i = 1; i + 1 < s.size(); ++i) {
        if (s.at(i) == sep)
            ++separadors;
        else if (!s.at(i).isDigit())
            return false;
    }
    return separadors <= 1;
}

bool AvaluaFormula(tZ72DialegDEF& def, QWidget* panell, const QString& expressio, QVariant& resultat)
{
    QString e = expressio.trimmed();
    if (e.isEmpty())
        return false;
    // References are replaced question by question in definition order. A question with a control
    // on the panel offers its suffixes; one without a control counts only if it is a text
    // constant, and then its bare name is replaced by the constant.
    for (const auto& q : def.CarregaDefinicioPreguntes()) {
        if (q.Name.isEmpty())
            continue;
        if (QWidget* control = BuscaControl(panell, q.Name))
            SubstitueixSufixos(e, q.Name, control);
        else if (q.Tipus == tZ72DialegDefTipusObjecteValorConstant && q.ValorPredefinit.typeId() == QMetaType::QString)
            SubstitueixReferencia(e, q.Name, q.ValorPredefinit.toString(), true);
    }
    try {
        // The functions report formulas know (Left, Val, Int, ...) serve the dialogs' rules too.
        TQexParser parser;
        RegistraFuncionsInforme(parser.Functions());
        TExpression* x = parser.GetExpressions(parser.Compile(e));
        // A parse or evaluation error arrives as an exception and becomes false with resultat
        // untouched, so callers must test the return value before reading it. The expression
        // belongs to the parser's scope, hence the result is copied out here.
        x->Evaluate();
        switch (x->ResultType()) {
        case rdtDouble:
            resultat = x->DoubleResult();
            break;
        case rdtInteger:
            resultat = x->IntegerResult();
            break;
        case rdtBoolean:
            resultat = x->BooleanResult();
            break;
        case rdtString:
            resultat = x->StringResult();
            break;
        }
        return true;
    } catch (...) {
        return false;
    }
}

void AplicaFormules(tZ72DialegDEF& def, QWidget* panell, QWidget* canviat)
{
    if (def.fSemaforConstruintFormulari || !panell)
        return;
    // The list is copied because the loop changes controls, whose handlers may come back into this
    // function. Results meant to last must therefore be written to the cached definition, as is
    // done after the loop.
    const tZ72LisrDefArrayObjecteFormulari preguntes = def.CarregaDefinicioPreguntes();
    bool recolocar = false;
    QString nomInforme;
    bool nomInformeTrobat = false;
    // Rules apply in definition order, so a formula reading NAME.enabled or NAME.visible sees this
    // pass's result for earlier questions and the previous state for later ones.
    for (const auto& q : preguntes) {
        QVariant r;
        // Enabled.
        if (!q.FormulaEnabled.isEmpty() && AvaluaFormula(def, panell, q.FormulaEnabled, r)) {
            const bool actiu = r.toBool();
            if (q.Tipus == tZ72DialegDefTipusObjecteLabel) {
                if (!q.Name.isEmpty())
                    if (QWidget* c = BuscaControl(panell, q.Name))
                        c->setEnabled(actiu);
            } else if (QWidget* c = BuscaControl(panell, q.Name)) {
                // Focus is moved on before the control is disabled, including when it sits in an
                // inner widget such as a prompt's editor; otherwise Qt would pick the next focus
                // by itself.
                QWidget* focus = QApplication::focusWidget();
                if (!actiu && focus && (focus == c || c->isAncestorOf(focus)))
                    if (QWidget* seguent = DonaSeguentControlTabOrder(c, true, c))
                        seguent->setFocus();
                c->setEnabled(actiu);
                if (QWidget* l = EtiquetaDe(panell, c))
                    l->setEnabled(actiu);
            }
        }
        // Visible.
        if (!q.FormulaVisible.isEmpty() && !q.Name.isEmpty() && AvaluaFormula(def, panell, q.FormulaVisible, r)) {
            if (QWidget* c = BuscaControl(panell, q.Name)) {
                const bool visible = r.toBool();
                // isHidden equal to the wanted visibility means the two disagree, so the control
                // changes and the form is laid out again later. When they already agree no rebuild
                // is asked for, which keeps repeated passes cheap.
                if (c->isHidden() == visible) {
                    c->setVisible(visible);
                    recolocar = true;
                }
                if (QWidget* l = EtiquetaDe(panell, c))
                    l->setVisible(visible);
            }
        }
        // Assignments on change.
        if (canviat && !q.Name.isEmpty() && canviat->objectName().compare(q.Name, Qt::CaseInsensitive) == 0 &&
            q.FormulaCanvi.contains(QLatin1Char('='))) {
            // Several assignments are separated by bars, and each is split at its first equals
            // sign. "TOTAL=P1.text='5'" assigns to TOTAL the result of P1.text='5', so an
            // expression may contain equals signs but not bars.
            const QStringList parts = q.FormulaCanvi.split(QLatin1Char('|'));
            for (const QString& part : parts) {
                const qsizetype igual = part.indexOf(QLatin1Char('='));
                if (igual < 0)
                    continue;
                QWidget* desti = BuscaControl(panell, part.left(igual).trimmed());
                const QString expr = part.mid(igual + 1);
                // An unknown target, an empty expression or a failed evaluation skips this
                // assignment alone; the following parts are still carried out.
                if (!desti || expr.trimmed().isEmpty() || !AvaluaFormula(def, panell, expr, r))
                    continue;
                if (EsTexteEstatic(desti))
                    PosaTexteOIdioma(desti, r);
                else if (auto* e = qobject_cast<tZ72Edit*>(desti))
                    e->SetTextSenseFormat(TexteResultat(r));
                else if (auto* p = qobject_cast<tZ72Preg*>(desti))
                    p->SetTextSenseFormat(TexteResultat(r));
                else if (auto* rg = qobject_cast<tZ72RadioGroup*>(desti))
                    rg->SetItemIndex(r.toInt());
                else if (auto* cb = qobject_cast<QComboBox*>(desti))
                    cb->setCurrentIndex(r.toInt());
                else if (auto* ch = qobject_cast<tZ72CheckBox*>(desti))
                    ch->SetChecked(r.toBool());
            }
        }
        // Report name.
        if (q.Tipus == tZ72DialegDefTipusObjecteCalculNomLlistat && !nomInformeTrobat) {
            // Entries are separated by # and read left to right, as condition$name or just a name.
            // "P1.itemindex=1$INFA#INFB" gives INFA when the condition holds and INFB otherwise. A
            // bare name always wins, so it belongs last.
            const QStringList entrades = q.CalculNomInforme.split(QLatin1Char('#'));
            for (const QString& entrada : entrades) {
                QString candidat;
                const qsizetype dolar = entrada.indexOf(QLatin1Char('$'));
                if (dolar < 0) {
                    candidat = entrada;
                } else if (AvaluaFormula(def, panell, entrada.left(dolar), r) && r.typeId() == QMetaType::Bool &&
                           r.toBool()) {
                    candidat = entrada.mid(dolar + 1);
                }
                if (!candidat.isEmpty()) {
                    nomInforme = candidat;
                    nomInformeTrobat = true;
                    break;
                }
            }
        }
    }
    // When no entry matches, the cached definition keeps the name from an earlier pass.
    if (nomInformeTrobat) {
        for (auto& q : def.fCacheDefinicioFinestraActualArrayObjecteFormulari)
            if (q.Tipus == tZ72DialegDefTipusObjecteCalculNomLlistat)
                q.fValorResultatCalculInforme = nomInforme;
    }
    // Done once after the loop, however many controls changed, so no control is rebuilt while the
    // rules above are still using it.
    if (recolocar)
        ConstrueixControlsPreguntes(def, panell, false);
}

bool ValidaPregunta(tZ72DialegDEF& def, QWidget* control, QString& text, bool mostraMissatges)
{
    bool acceptat = true;
    QWidget* panell = def.PanelPare ? def.PanelPare.data() : control->parentWidget();

    if (auto* ec = qobject_cast<tZ72EditCondicions*>(control)) {
        if (text.trimmed().isEmpty())
            return true;
        // The definition separates tables with dollar signs, and PreparaTaules expects commas.
        const QString taules = QString(ec->Taules).replace(QLatin1Char('$'), QLatin1Char(','));
        if (!taules.trimmed().isEmpty()) {
            tTaulesProva prova;
            const QString condicio = AdaptaCondicioSQL(text);
            QString error;
            // The order matters: PreparaTaules fills the connection and the list that
            // ProvaConsulta uses. The 1=2 keeps any row from matching while the engine still has
            // to resolve the names and syntax of the condition. The text is tested in its adapted
            // form, but the user's own text is left as typed.
            acceptat = FragmentSegur(condicio) && PreparaTaules(taules, true, prova) &&
                       ProvaConsulta(*prova.Connexio,
                                     QStringLiteral("SELECT COUNT(*) FROM ") + prova.Llista +
                                         QStringLiteral(" WHERE (1=2) AND (") + condicio + QLatin1Char(')'),
                                     {}, &error);
            if (!acceptat) {
                AvisaIncorrecte(mostraMissatges, ParaulaRebutjada(condicio, error));
                return false;
            }
        }
    } else if (auto* ef = qobject_cast<tZ72EditFormules*>(control); ef && !text.trimmed().isEmpty()) {
        // Variables of text kind are bound as empty texts; numbers and dates stand as 0.
        QString formula = text;
        QVariantMap parametres;
        const QStringList variables = ef->Variables.split(QLatin1Char('$'), Qt::SkipEmptyParts);
        int n = 0;
        // Each entry is a name, a comma and a type. With "QTY,N" the formula QTY*2 is tested as
        // 0*2; a type other than N or D puts :VARFORMULA1 in its place. Unused variables are
        // skipped, so each bound parameter exists in the statement.
        for (const QString& v : variables) {
            const QString nom = v.section(QLatin1Char(','), 0, 0);
            const QString tipus = v.section(QLatin1Char(','), 1).trimmed();
            if (nom.isEmpty() || !formula.contains(nom))
                continue;
            if (tipus == QLatin1String("N") || tipus == QLatin1String("D")) {
                formula.replace(nom, QStringLiteral("0"));
            } else {
                const QString param = QStringLiteral("VARFORMULA%1").arg(++n);
                formula.replace(nom, QLatin1Char(':') + param);
                parametres.insert(param, QString());
            }
        }
        const QString taules = QString(ef->Taules).replace(QLatin1Char('$'), QLatin1Char(','));
        // A signed percentage such as +10% is accepted without a test, as it is not an SQL
        // expression. Unlike conditions, formulas may not use tables of another company, hence the
        // false passed to PreparaTaules.
        if (!EsPercentatgeAmbSigne(formula) && !taules.trimmed().isEmpty()) {
            tTaulesProva prova;
            QString error;
            acceptat = FragmentSegur(formula) && PreparaTaules(taules, false, prova) &&
                       ProvaConsulta(*prova.Connexio,
                                     QStringLiteral("SELECT ") + formula.trimmed() + QStringLiteral(" FROM ") +
                                         prova.Llista + QStringLiteral(" WHERE 1=2"),
                                     parametres, &error);
            if (!acceptat) {
                AvisaIncorrecte(mostraMissatges, ParaulaRebutjada(formula, error));
                return false;
            }
        }
    }

    const tZ72DialegDefObjecteFormulari* q = PreguntaDe(def, control->objectName());
    if (auto* e = qobject_cast<tZ72Edit*>(control)) {
        // A blank date in a question that does not admit blanks becomes the user's working date.
        // The text is read back from the edit because it is the caller's reference and must match
        // what is now shown.
        if (e->Tipus() == tData && text.trimmed().isEmpty() && q && !q->AdmetBuit && GLOB().DataUsuari().isValid()) {
            e->SetDate(GLOB().DataUsuari());
            text = e->text();
        }
    }
    // May replace the verdict freely, because a refused condition or formula has already returned
    // and acceptat is still true here.
    if (q && q->TeValidacioEspecial && (qobject_cast<tZ72Edit*>(control) || qobject_cast<tZ72Preg*>(control)))
        acceptat = ExecutaValidacioEspecial(def, control, mostraMissatges);
    if (auto* p = qobject_cast<tZ72Preg*>(control); p && q) {
        const auto tipus = p->Tipus();
        // For these prompt types a blank goes back to the initial text unless the question starts
        // as "all". ValidaSegonsTipus then runs on the restored text, not on the blank.
        if (text.trimmed().isEmpty() && q->TipusInicialitzacioPreg != tZ72iTodos &&
            (tipus == tZ72PregJXSBC || tipus == tZ72PregJXSBCBancs || tipus == tZ72PregJXSBCProveidorsAMR ||
             tipus == tZ72PregJXSBCambInexistents)) {
            text = p->TexteInicial();
            p->ValidaSegonsTipus(text, false);
        }
        if (tipus == tZ72PregMes || tipus == tZ72PregMesAmb0)
            ActualitzaTitolMesos(def, panell, p);
    }
    // ValidaIBAN receives a copy it may rewrite, and the outcome goes both to the caller and to
    // the edit. An invalid number does not change the verdict: focus is asked back through the
    // event queue, after the current focus change has finished.
    if (auto* e = qobject_cast<tZ72Edit*>(control); e && e->TipusBoto() == TbVerificarIBAN && !text.trimmed().isEmpty()) {
        QString iban = text;
        const bool valid = ValidaIBAN(iban, false, false, false);
        text = iban;
        e->setText(iban);
        if (!valid)
            QMetaObject::invokeMethod(e, [e] { e->setFocus(); }, Qt::QueuedConnection);
    }
    // Comes last so that formulas see the date, initial text or IBAN set above, and it runs even
    // when the special validation has refused the value.
    AplicaFormules(def, panell, control);
    return acceptat;
}

bool ExecutaValidacioEspecial(tZ72DialegDEF& def, QWidget* control, bool mostraMissatges)
{
    // While the form is being built the answers are incomplete, so the value is accepted and the
    // dialog is not notified.
    if (def.fSemaforConstruintFormulari)
        return true;
    QWidget* panell = def.PanelPare ? def.PanelPare.data() : control->parentWidget();
    // The dialog gets the answers of the whole panel, not only this control's. It reports back
    // through missatge and canvis, and the changes are applied below whether or not it accepts the
    // value.
    const tZ72Opcions respostes = def.ConstrueixOpcionsDialeg(panell, def.CarregaDefinicioPreguntes());
    QString missatge;
    tZ72Opcions canvis;
    const bool acceptat =
        def.NotificacioCanviPregunta(control, GLOB().ThreadPrincipal.get(), missatge, canvis, respostes);
    if (mostraMissatges && !missatge.isEmpty())
        MostraMissatge(missatge, mtInformation, mbOK, 0, Idioma().LlegeixText(TextTitolAvis), bdAceptar);

    const auto components = panell->findChildren<QWidget*>();
    for (QWidget* c : components) {
        const QString nom = c->objectName();
        if (nom.isEmpty())
            continue;
        for (const tZ72Opcio& canvi : canvis.fOpcions) {
            QString propietat;
            // A key is either a control's name, which sets its value, or name.property, split at
            // the first dot. The match is case-sensitive, unlike BuscaControl, and several changes
            // may address the same control.
            if (canvi.Clau != nom) {
                const qsizetype punt = canvi.Clau.indexOf(QLatin1Char('.'));
                if (punt < 0 || canvi.Clau.left(punt) != nom)
                    continue;
                propietat = canvi.Clau.mid(punt + 1).trimmed();
            }
            const QVariant& valor = canvi.Valor;
            if (!propietat.isEmpty()) {
                if (propietat == QLatin1String("Seccion_o_Departamento_o_Articulo_o_Convenio")) {
                    if (auto* p = qobject_cast<tZ72Preg*>(c)) {
                        const auto t = p->Tipus();
                        // The extra value is taken only by these four prompt types; for others the
                        // change is passed over.
                        if (t == tZ72PregKDARTdeSeccio || t == tZ72PregKDARTdeDepartament ||
                            t == tZ72PregKDPartidesArticle || t == tZ72PregKDNumFabArticle)
                            p->Seccion_o_Departamento_o_Articulo_o_Convenio = valor.toString();
                    }
                } else if (propietat == QLatin1String("Lista_Valores") ||
                           propietat == QLatin1String("Lista_Valores_SenseTag")) {
                    if (auto* cb = qobject_cast<tZ72ComboBox*>(c)) {
                        // Lista_Valores holds text ids, so "12$15" shows those two texts and
                        // stores the first letter of each. Lista_Valores_SenseTag holds the texts
                        // themselves, and each entry is stored whole.
                        const bool ambIds = propietat == QLatin1String("Lista_Valores");
                        QStringList entrades, valors;
                        for (const QString& part : valor.toString().split(QLatin1Char('$'), Qt::SkipEmptyParts)) {
                            const QString t = ambIds ? Idioma().LlegeixText(part.trimmed().toInt()) : part;
                            entrades << t;
                            valors << (t.isEmpty() ? QString() : t.left(1));
                        }
                        if (!ambIds)
                            valors = entrades;
                        cb->SetItems(entrades);
                        cb->SetItemsFitxer(valors);
                        // The first entry is selected after filling, so an index from the former
                        // list does not survive; an empty list selects nothing.
                        cb->setCurrentIndex(entrades.isEmpty() ? -1 : 0);
                    }
                } else if (propietat == QLatin1String("TaulesCondicions")) {
                    if (auto* ec = qobject_cast<tZ72EditCondicions*>(c))
                        ec->Taules = valor.toString();
                }
                continue;
            }
            // Description panels are kept out of this branch: here a number sent to a label is a
            // language text id, while one sent to a panel is shown as it is.
            if (EsTexteEstatic(c) && !qobject_cast<tZ72Descripcio*>(c)) {
                PosaTexteOIdioma(c, valor);
            } else if (auto* p = qobject_cast<tZ72Preg*>(c)) {
                p->SetTextSenseFormat(TexteResultat(valor));
                // Follows the new text so that the description matches the value just set.
                p->PosaValorADescripcio();
            } else if (auto* e = qobject_cast<tZ72Edit*>(c)) {
                PosaValorEdit(e, valor);
            } else if (auto* d = qobject_cast<tZ72Descripcio*>(c)) {
                d->SetCaption(valor.toString());
            } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
                cb->setCurrentIndex(valor.toInt());
            } else if (auto* rg = qobject_cast<tZ72RadioGroup*>(c)) {
                rg->SetItemIndex(valor.toInt());
            } else if (auto* ch = qobject_cast<tZ72CheckBox*>(c)) {
                // Only the exact text true checks the box, which a boolean variant also yields; 1
                // or True leaves it unchecked.
                ch->SetChecked(valor.toString() == QLatin1String("true"));
            } else if (auto* tc = qobject_cast<tZ72TreeCarpetes*>(c)) {
                tc->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + valor.toString());
            }
        }
    }
    return acceptat;
}

void ConnectaEventsPregunta(tZ72DialegDEF& def, int index, QWidget* control)
{
    if (!control)
        return;
    Q_UNUSED(index);
    // The handlers can outlive the dialog, so they hold a guarded pointer and test it on each use.
    QPointer<tZ72DialegDEF> pdef(&def);
    auto teValidacioEspecial = [pdef](QWidget* w) {
        if (!pdef)
            return false;
        // Looked up at each event, not when connecting, so the handler follows the definition in
        // force at that moment.
        const tZ72DialegDefObjecteFormulari* q = PreguntaDe(*pdef, w->objectName());
        return q && q->TeValidacioEspecial;
    };
    auto panell = [pdef](QWidget* w) { return pdef && pdef->PanelPare ? pdef->PanelPare.data() : w->parentWidget(); };

    // A label standing for a bare check box toggles it.
    if (auto* l = qobject_cast<QLabel*>(control)) {
        // The filter gets no dialog, so focus on the label does not refresh the buttons; a label
        // whose buddy is not a check box gets no handler at all.
        if (auto* box = qobject_cast<tZ72CheckBox*>(l->buddy()))
            l->installEventFilter(new tFiltreEvents(l, nullptr, box));
        return;
    }

    control->installEventFilter(new tFiltreEvents(control, &def, nullptr));
    if (auto* p = qobject_cast<tZ72Preg*>(control)) {
        // Focus lands on the prompt's inner editor and not on the prompt, so the editor needs a
        // filter of its own to keep the buttons in step.
        if (p->Editor())
            p->Editor()->installEventFilter(new tFiltreEvents(p, &def, nullptr));
        // With the dialog gone there is nothing to check against, so the value is accepted and the
        // control can lose focus normally.
        p->OnValida = [pdef](tZ72Preg* s, QString& t, bool m) { return pdef ? ValidaPregunta(*pdef, s, t, m) : true; };
    } else if (auto* e = qobject_cast<tZ72Edit*>(control)) {
        e->OnValida = [pdef](tZ72Edit* s, QString& t, bool m) { return pdef ? ValidaPregunta(*pdef, s, t, m) : true; };
    } else if (auto* rg = qobject_cast<tZ72RadioGroup*>(control)) {
        rg->OnClick = [pdef, teValidacioEspecial, panell](tZ72RadioGroup* s) {
            if (!pdef)
                return;
            // Formulas run first here, so the answers gathered by the special validation already
            // reflect them. The pointer is tested again after each call, since code run by the
            // dialog may have destroyed it.
            AplicaFormules(*pdef, panell(s), s);
            if (pdef && teValidacioEspecial(s))
                ExecutaValidacioEspecial(*pdef, s, true);
            if (pdef && !pdef->fSemaforConstruintFormulari)
                pdef->RefrescaBotonsSegonsPosicio();
        };
    } else if (auto* ch = qobject_cast<tZ72CheckBox*>(control)) {
        // A click: Checked already holds the state the box takes.
        ch->OnClick = [pdef, teValidacioEspecial, panell](tZ72CheckBox* s) {
            if (!pdef)
                return;
            // The reverse order of the radio group: changes made by the special validation are in
            // place before the formulas read the controls.
            if (teValidacioEspecial(s))
                ExecutaValidacioEspecial(*pdef, s, true);
            if (pdef)
                AplicaFormules(*pdef, panell(s), s);
        };
    } else if (auto* cb = qobject_cast<QComboBox*>(control)) {
        // This signal also fires when code changes the index, so an assignment in AplicaFormules
        // or ExecutaValidacioEspecial reaches this handler just as a user's choice does. Naming
        // the combo as context ends the connection with it.
        QObject::connect(cb, &QComboBox::currentIndexChanged, cb, [pdef, teValidacioEspecial, panell, cb](int) {
            if (!pdef)
                return;
            if (teValidacioEspecial(cb))
                ExecutaValidacioEspecial(*pdef, cb, true);
            if (pdef)
                AplicaFormules(*pdef, panell(cb), cb);
        });
    }
}
