/*
 * Turns the calculation formulas into a line's quantity or unit price, keeping the typed value
 * when there is no connection, article row, formula or usable result. Both calculations open the
 * article row, prepare the formula as text with decimal points and give it to an evaluator that
 * reads the row's columns. The quantity path first takes the measures from the last word of the
 * description, rounds them up to the pattern's steps and replaces the placeholders, so those steps
 * must stay ahead of the evaluation. Evaluator failures come back as a message, while a query that
 * cannot be opened throws.
 */
#include "KD.Defs.Funcions.FormulesCalcul.h"

#include "KD.Defs.Funcions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

#include <QDateTime>

#include <exception>

namespace {

// Null while the global object does not exist.
tZ72DadesDeThread* Principal()
{
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

bool EsBlanc(const QString& t)
{
    return t.trimmed().isEmpty();
}

// Cuts trailing spaces and keeps leading ones, unlike trimmed().
QString SenseBlancsFinals(QString t)
{
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

// The company settings as variables of an evaluator: texts as texts, numbers as reals, dates as
// day numbers, flags as booleans.
void AfegeixVariablesINI(tLLAvaluador& av, tZ72DadesDeThread* thread)
{
    if (!EmpresaConnectada(thread))
        return;
    const int i = thread->QuinaTaulaEs(thread->NomTaulaINI());
    if (i < 0)
        return;
    // The table definition drives the loop, so a column added to the settings table becomes a
    // variable without a change here.
    const tZ72DefinicioCamps& camps = thread->Taules[size_t(i)].DefCamps;
    for (int c = 0; c < camps.Count(); ++c) {
        const tZ72DefinicioCamp* camp = camps.Items(c);
        if (!camp)
            continue;
        const QVariant v = thread->ValorINI(camp->NomCamp);
        switch (camp->Tipus) {
        case tCaracter:
        case tMemorandum: av.AfegeixVariable(camp->NomCamp, v.toString()); break;
        case tData:
        case tHora:
        case tDataHora:
            // A value that is neither a date nor a date with time becomes 0.0, so the variable
            // still exists and a formula naming it can compile.
            av.AfegeixVariable(camp->NomCamp, v.typeId() == QMetaType::QDate ? DiaANumero(v.toDate())
                                              : v.typeId() == QMetaType::QDateTime ? DiaHoraANumero(v.toDateTime())
                                                                                   : 0.0);
            break;
        case tBoolea: av.AfegeixVariable(camp->NomCamp, v.toBool()); break;
        // The remaining column types pass through Money before becoming a real, so they carry its
        // fixed decimals.
        default: av.AfegeixVariable(camp->NomCamp, VariantAMoneda(v).toDouble()); break;
        }
    }
}

// Compiles and evaluates a formula; true with a number, else false and why.
bool AvaluaNombre(tLLAvaluador& av, const QString& formula, double& valor, QString& error)
{
    // Both exception families are caught here, so a bad formula ends as a message and never as an
    // exception in the calling calculation. On failure valor keeps what it had.
    try {
        const int n = av.Compila(formula);
        av.Avalua(n);
        const QVariant r = av.Resultat(n);
        // A text or boolean result is refused instead of being converted, because a silent
        // conversion could pass off a wrong formula as a number.
        if (r.typeId() == QMetaType::Double || r.typeId() == QMetaType::Int || r.typeId() == QMetaType::LongLong) {
            valor = r.toDouble();
            return true;
        }
        error = QStringLiteral("The formula \"%1\" gives no number").arg(formula);
    } catch (const Exception& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    return false;
}

// Fifteen significant digits hide binary noise (0.1 + 0.2 gives "0.3"), and the decimal sign is a
// point whatever the user's locale, as the formula text needs.
QString TextNombre(double v)
{
    return QString::number(v, 'g', 15);
}

// Results become fixed-point here, so the later tests against zero and the minimum are made on
// exact units.
Money AMoneda(double v)
{
    return Money::fromDouble(v);
}

// The row's first value of a column, by name.
QString Columna(const dal::Query& q, const char* nom)
{
    return q.Value(QLatin1String(nom)).toString();
}

// The connection given, else the main context's company connection; false without either.
bool ConnexioOEmpresa(dal::Connection*& connexio, tZ72DadesDeThread* thread)
{
    if (connexio)
        return true;
    if (!EmpresaConnectada(thread))
        return false;
    connexio = &thread->GetConnexioEmpresa();
    return true;
}

void PosaError(QString* desti, const QString& text)
{
    if (desti)
        *desti = text;
}

// The argument arrives as a pointer to a 32-bit integer and the result is a real; both must match
// the types declared in RegistraFuncioIVA. The bands count from 1 and the lookup from 0, so IVA(4)
// asks for index 3.
double FnIVA(void* const* v, int)
{
    const qint32 n = *static_cast<const qint32*>(v[0]);
    static const int index[] = {0, 1, 2, 3, 4, 5};
    if (n < 1 || n > 6)
        return 0;
    return DonaPercentatgeIva(index[n - 1], Principal()).toDouble();
}

}  // namespace

// "A*B#10;5;2" gives "A*B"; a formula without "#" comes back whole.
QString TreuPatroMida(const QString& formula)
{
    const qsizetype i = formula.indexOf(u'#');
    return i < 0 ? formula : formula.left(i);
}

// Works on the integer units, so no binary rounding creeps in: step 5 and value 12 leave 2. The
// remainder takes the sign of the value, and a zero step returns the value itself to avoid
// dividing by zero.
Money ResteReal(Money pas, Money valor)
{
    if (pas.isZero())
        return valor;
    const qint64 vegades = valor.units() / pas.units();  // truncated towards zero
    return valor - Money::fromUnits(pas.units() * vegades);
}

// Checks characters, not the shape of a number: an empty text passes, and so does "1-2".
bool EsTextNumeric(const QString& text)
{
    for (QChar c : text)
        if (!c.isDigit() && c != u'-' && c != u',' && c != u'.')
            return false;
    return true;
}

// Digits, operators, brackets and signs pass, which lets a word such as "1.20*0.80" through as an
// expression. Besides the plain alphabet, ç and ñ are tested by code point in both cases.
bool NoTeLletres(const QString& text)
{
    for (QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == QChar(0xE7) || c == QChar(0xC7) || c == QChar(0xF1)
            || c == QChar(0xD1))
            return false;
    return true;
}

// Rounds up to the next multiple: measure 12 with step 5 leaves 2, so 5 - 2 is added and the
// result is 15. An exact multiple keeps its typed text, and so does a measure when either text is
// zero or not numeric.
void ArrodoneixMesuraAMultiple(QString& mesura, const QString& pas)
{
    const Money a = EsTextNumeric(mesura) ? TextAMoneda(mesura) : Money();
    const Money b = EsTextNumeric(pas) ? TextAMoneda(pas) : Money();
    if (a.isZero() || b.isZero())
        return;
    const Money r = ResteReal(b, a);
    if (r.isZero())
        return;
    mesura = MonedaAText(ArrodoneixMoneda(2, a + (b - r))).trimmed();
}

// With "GLASS 98,5*101" and the pattern "10;5;2", the last word splits at its first "*", 98,5
// rises to 100 and 101 to 105, and the two are joined again by "*". A description without "*"
// returns whole, with commas for points; without a ";" in the pattern the last word returns
// unrounded.
QString AplicaPatroMides(const QString& descripcio, const QString& formula)
{
    QString d = descripcio;
    d.replace(u'.', u',');
    if (!d.contains(u'*'))
        return d;
    const QString paraula = d.mid(d.lastIndexOf(u' ') + 1);
    const qsizetype estrella = paraula.indexOf(u'*');
    QString m1 = paraula.left(estrella), m2 = paraula.mid(estrella + 1).left(30);
    const qsizetype coixinet = formula.indexOf(u'#');
    const QString patro = coixinet < 0 ? QString() : formula.mid(coixinet + 1).left(30);
    const qsizetype pc = patro.indexOf(u';');
    if (pc < 0)
        return paraula;
    const QString resta = patro.mid(pc + 1);
    ArrodoneixMesuraAMultiple(m1, patro.left(pc));
    ArrodoneixMesuraAMultiple(m2, resta.left(resta.indexOf(u';') < 0 ? resta.size() : resta.indexOf(u';')).left(30));
    return m1 + u'*' + m2;
}

// The minimum is what follows the second ";": "A*B#10;5;2" gives 2. A pattern with fewer parts
// gives zero, which the quantity calculation takes as no minimum.
Money DonaMinimPatro(const QString& formula)
{
    const qsizetype p1 = formula.indexOf(u';');
    if (p1 < 0)
        return Money();
    const QString resta = formula.mid(p1 + 1).left(30);
    const qsizetype p2 = resta.indexOf(u';');
    if (p2 < 0)
        return Money();
    QString minim = resta.mid(p2 + 1).left(30);
    // The formula holds decimal points, while the text conversion is given the user's own
    // separator.
    minim.replace(u'.', DonaSeparadorDecimal());
    return TextAMoneda(minim);
}

// "GLASS 1,20*0,80" gives "1.20*0.80", and "GLASS CLEAR" gives an empty text because its last word
// has letters. A description of one word is taken whole, since a missing space makes the cut start
// at 0.
QString DonaExpressioFinalDescripcio(const QString& descripcio)
{
    const QString d = descripcio.trimmed();
    QString paraula = d.mid(d.lastIndexOf(u' ') + 1);
    paraula.replace(u',', u'.');
    return NoTeLletres(paraula) ? paraula : QString();
}

// Picks the value that leaves the rest of the expression unchanged, from the nearest operators
// around the placeholder. "5*@A1" and "@A1*5" give 1, while "5+@A1" and "@A1+5" give 0. The
// operator before it decides; the one after counts when there is none before.
QString DonaElementNeutre(int posicio, const QString& formula)
{
    QString text = formula;
    int p = posicio;
    // Inside brackets only the bracket's own text counts.
    if (const qsizetype j = formula.lastIndexOf(u'(', posicio); j >= 0) {
        qsizetype tanca = formula.indexOf(u')', posicio);
        if (tanca < 0)
            tanca = formula.size();
        text = formula.mid(j + 1, tanca - j - 1);
        p = int(posicio - (j + 1));
    }
    auto esOperador = [](QChar c) { return c == u'+' || c == u'-' || c == u'/' || c == u'*'; };
    QChar abans, despres;
    for (int i = p - 1; i >= 0; --i)
        if (esOperador(text.at(i))) {
            abans = text.at(i);
            break;
        }
    // The placeholders have three characters, so the search to the right starts after them.
    for (qsizetype i = p + 3; i < text.size() - 1; ++i)
        if (esOperador(text.at(i))) {
            despres = text.at(i);
            break;
        }
    if (abans == u'*' || abans == u'/' || (abans.isNull() && despres == u'*'))
        return QStringLiteral("1");
    return QStringLiteral("0");
}

// Returns the query open on its first row, owned by the caller. The section and the party are
// outer joins, so their absence leaves null columns and the article alone decides whether there is
// a row.
std::unique_ptr<dal::Query> ObreFilaArticleFormula(int costat, const QString& codi, const QString& numero,
                                                   dal::Connection& connexio)
{
    QString sql;
    if (costat == 1) {
        sql = QStringLiteral("SELECT KDART.*,KDPRO.*,KDSEC.* FROM KDART LEFT JOIN KDSEC ON A_SECCION=S_NUMERO "
                             "LEFT JOIN KDPRO ON P_NUMERO=:p2 WHERE A_CODIGO=:p1");
    } else {
        // Customers and pre-customers share the column name C_NUMERO, so one statement serves both
        // once the table name is chosen.
        const QString t = EsNumeroPreclient(numero.trimmed().toInt(), Principal()) ? QStringLiteral("KDPCL") : QStringLiteral("KDCLI");
        sql = QStringLiteral("SELECT KDART.*,") + t + QStringLiteral(".*,KDSEC.* FROM KDART LEFT JOIN KDSEC ON A_SECCION=S_NUMERO LEFT JOIN ")
              + t + QStringLiteral(" ON C_NUMERO=:p2 WHERE A_CODIGO=:p1");
    }
    auto q = std::make_unique<dal::Query>(connexio, sql);
    q->SetParam(QStringLiteral("p1"), codi);
    // A blank number is bound as null, which matches no party, and the article row still comes
    // back.
    q->SetParam(QStringLiteral("p2"), numero.trimmed().isEmpty() ? QVariant() : QVariant(numero.trimmed().toLongLong()));
    if (!q->Open())
        throw Exception(q->LastError().message);
    if (q->Eof())
        return nullptr;
    return q;
}

Money CalculaQuantitatFormula(int costat, const QString& codi, const QString& numero, const QString& descripcio,
                              const QString& variable2, const QString& variable1, const QString& unitats,
                              const QString& quantitat, QString formula, bool divideix, dal::Connection* connexio,
                              QString* error)
{
    PosaError(error, QString());
    const Money perDefecte = TextAMoneda(quantitat);
    tZ72DadesDeThread* thread = Principal();
    if (!ConnexioOEmpresa(connexio, thread))
        return perDefecte;
    formula.replace(u',', u'.');
    if (EsBlanc(formula))
        return perDefecte;
    // Declared before the evaluator that borrows it through a raw pointer, so the row outlives
    // that evaluator.
    const std::unique_ptr<dal::Query> fila = ObreFilaArticleFormula(costat, codi, numero, *connexio);
    if (!fila)
        return perDefecte;
    QString desc = descripcio;
    Money minim;
    if (formula.contains(u'#') && formula.contains(u';')) {
        // The measures and the minimum are read from the pattern before it is cut off the formula;
        // the other way round both would be lost.
        desc = AplicaPatroMides(desc, formula);
        minim = DonaMinimPatro(formula);
        formula = TreuPatroMida(formula);
    }
    // A "#" that introduces no pattern stands for a multiplication.
    if (formula.contains(u'#'))
        formula.replace(u'#', u'*');
    QString motiu;
    if (formula.contains(QLatin1String("@T"))) {
        const QString e = DonaExpressioFinalDescripcio(desc);
        QString valor;
        if (!e.isEmpty()) {
            tLLAvaluador av;
            double v = 0;
            if (AvaluaNombre(av, e, v, motiu))
                valor = TextNombre(v);
        }
        if (EsBlanc(valor))
            return perDefecte;  // no measures: the typed quantity
        formula.replace(QLatin1String("@T"), valor.replace(u',', u'.'));
    }
    for (const auto& [marca, variable] : {std::pair{QStringLiteral("@A1"), variable1}, std::pair{QStringLiteral("@A2"), variable2}}) {
        // The position is looked up on each pass because replacing "@A1" may have moved "@A2", and
        // the neutral element depends on the text around it.
        const qsizetype p = formula.indexOf(marca);
        if (p < 0)
            continue;
        QString v = EsBlanc(variable) ? DonaElementNeutre(int(p), formula) : MonedaAText(TextAMoneda(variable));
        v.replace(u',', u'.');
        formula.replace(marca, v);
    }
    tLLAvaluador av;
    av.SetQuerySQL(fila.get());
    double resultat = 0;
    if (!AvaluaNombre(av, formula, resultat, motiu)) {
        // Detaches the row from the evaluator before leaving, as the successful path also does.
        av.SetQuerySQL(nullptr);
        PosaError(error, motiu);
        return perDefecte;
    }
    av.SetQuerySQL(nullptr);
    const Money r = AMoneda(resultat);
    const Money u = EsBlanc(unitats) ? Money::fromInteger(1) : TextAMoneda(unitats);
    Money q;
    if (divideix) {
        // Dividing, a quantity of 10 with result 0.3 and minimum 0.5 gives 10 / 0.5 = 20, rounded
        // to a whole number. A zero result leaves q at zero instead of dividing by it.
        if (!r.isZero())
            q = ArrodoneixMoneda(0, DivideixMoneda(perDefecte, (!minim.isZero() && r < minim) ? minim : r));
    } else {
        // Multiplying, 3 units with the same result and minimum give 3 * 0.5 = 1.5; blank units
        // count as 1.
        q = MultiplicaMoneda(u, (!minim.isZero() && r < minim) ? minim : r);
    }
    return ArrodoneixMoneda(DonaDecimalsQuantitat(thread), q);
}

Money CalculaPreuFormula(int costat, const QString& codi, const QString& numero, const QString& preu, bool divideix,
                         QString formula, dal::Connection* connexio, QString* error)
{
    PosaError(error, QString());
    const Money perDefecte = TextAMoneda(preu);
    tZ72DadesDeThread* thread = Principal();
    if (!ConnexioOEmpresa(connexio, thread))
        return perDefecte;
    formula.replace(u',', u'.');
    // The marker is tested apart from the blank check because its real formula is known only after
    // the row is read.
    const bool marca = formula == QLatin1String("\001");
    if (EsBlanc(codi) || EsBlanc(preu) || (!marca && EsBlanc(formula)))
        return perDefecte;
    const std::unique_ptr<dal::Query> fila = ObreFilaArticleFormula(costat, codi, numero, *connexio);
    if (!fila)
        return perDefecte;
    if (marca) {
        formula = SenseBlancsFinals(Columna(*fila, costat == 1 ? "S_FOCPUNIT" : "S_FORPUNIT"));
        formula.replace(u',', u'.');
    }
    if (EsBlanc(formula))
        return perDefecte;
    tLLAvaluador av;
    av.SetQuerySQL(fila.get());
    // The settings go in before compiling, so the formula can name them beside the row's columns.
    AfegeixVariablesINI(av, thread);
    double resultat = 0;
    QString motiu;
    const bool ok = AvaluaNombre(av, formula, resultat, motiu);
    av.SetQuerySQL(nullptr);
    if (!ok) {
        PosaError(error, motiu);
        return perDefecte;
    }
    const Money r = AMoneda(resultat);
    if (divideix)
        return r.isZero() ? Money() : DivideixMoneda(perDefecte, r);
    return MultiplicaMoneda(perDefecte, r);
}

// The text is emptied first, so a formula without "#" or "@T", a description without measures and
// a failed evaluation all leave it empty.
void AvaluaExpressioDescripcio(const QString& descripcio, const QString& formula, QString& text)
{
    text.clear();
    QString desc = descripcio;
    if (formula.contains(u'#'))
        desc = AplicaPatroMides(desc, formula);
    else if (!formula.contains(QLatin1String("@T")))
        return;
    const QString e = DonaExpressioFinalDescripcio(desc);
    // A lone "_" has no letters and so passes the earlier check, but it is no expression.
    if (e.isEmpty() || e == QLatin1String("_"))
        return;
    tLLAvaluador av;
    double v = 0;
    QString motiu;
    if (AvaluaNombre(av, e, v, motiu))
        text = MonedaAText(AMoneda(v));
}

void RegistraFuncioIVA(TFunctionRecord& registre)
{
    // Called before the assignments, so nothing it sets can replace them.
    tLLAvaluador::FunctionRecordPredefinit(registre);
    registre.Name = QStringLiteral("IVA");
    registre.InputDataTypes = {rdtInteger};
    registre.ResultType = rdtDouble;
    registre.Function.R = &FnIVA;
}

void AfegeixVariablesINIAvaluador(tLLAvaluador& av, tZ72DadesDeThread* thread)
{
    AfegeixVariablesINI(av, thread);
}
