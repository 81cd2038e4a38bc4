/*
 * Supplies the rules behind the fields of the company tables: when a field is active, which values
 * it accepts and what a new record starts with. AfegeixCallbacksTaulesEmpresa walks two link
 * tables, gets a function for each callback name from DonaCallbackActivacio or
 * DonaCallbackValidacio, and stores it in the matching field definitions; record defaults are
 * found by table name instead. Activation and validation callbacks share a two-way protocol: asked
 * for an expression, they write a condition text in which & marks the field; otherwise they judge
 * the record or value passed in. Options and access rights are looked up when a callback runs, not
 * when it is installed.
 */
#include "KD.Calc.Schema.Callbacks.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QFileInfo>

namespace {

// Gives nullptr while the global object does not exist, so a caller has to reckon with having no
// thread data.
tZ72DadesDeThread* Principal()
{
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// A value can be empty in three ways here: an invalid QVariant, a null one, or one that
// EsVariantNull recognises as null. Readers of record arrays go through this test so that all
// three count the same.
bool EsNul(const QVariant& v)
{
    return !v.isValid() || v.isNull() || EsVariantNull(v);
}

// Constant conditions for rules that do not depend on a column: the verdict is already known when
// the text is built, so it becomes a test that holds for every row or for none.
const QString kSempre = QStringLiteral("(1=1)");
const QString kMai = QStringLiteral("(1=2)");

// A field's value from the record arrays; absent gives an invalid variant.
QVariant ValorRegistre(const QStringList& noms, const QVariantList& valors, const char* camp)
{
    // Stops at the end of the shorter list, so a name without a matching value counts as absent.
    // Names match in any letter case, and the first match wins.
    for (qsizetype i = 0; i < noms.size() && i < valors.size(); ++i)
        if (noms.at(i).compare(QLatin1String(camp), Qt::CaseInsensitive) == 0)
            return valors.at(i);
    return QVariant();
}

// A record value as an integer: text through TextAEnter, numbers as integers; absent or null 0.
int EnterRegistre(const QStringList& noms, const QVariantList& valors, const char* camp, bool* present = nullptr)
{
    const QVariant v = ValorRegistre(noms, valors, camp);
    // Set before the early return below, so the caller can tell a missing or null field from a
    // stored 0; both come back as 0.
    if (present)
        *present = !EsNul(v);
    if (EsNul(v))
        return 0;
    // Text does not go through QVariant::toInt, which gives 0 for a text that is not a number as a
    // whole.
    if (v.metaType().id() == QMetaType::QString)
        return TextAEnter(v.toString());
    // Money holds scaled units, so dividing by the scale gives the whole amount and the decimals
    // are dropped: 2.75 becomes 2.
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(v.value<Money>().units() / Money::Scale);
    return v.toInt();
}

tZ72Acces Dret(qint32 codi)
{
    return DretsAccesPrograma().QuinAccesHiHa(codi, true);
}

// An activation whose only rule is a condition c.
tZ72ActivaEvent Condicio(std::function<bool(const QStringList&, const QVariantList&)> c)
{
    // Asked for an expression, the callback returns true whatever the verdict, because the verdict
    // travels in the text as (1=1) or (1=2). Asked directly, it returns the verdict and leaves the
    // text alone. The condition is run in both cases and may receive empty record arrays.
    return [c](const QString&, bool expressio, QString& text, const QStringList& noms, const QVariantList& valors) {
        const bool actiu = c(noms, valors);
        if (!expressio)
            return actiu;
        text = actiu ? kSempre : kMai;
        return true;
    };
}

tZ72ActivaEvent Opcio(const char* camp)
{
    // Copied into a QString that the callback owns, so it does not depend on the pointer passed
    // in. The option itself is read again at each call.
    const QString nom = QLatin1String(camp);
    return Condicio([nom](const QStringList&, const QVariantList&) { return OpcioActiva(Principal(), nom); });
}

QString TitolPrograma()
{
    return DonaTextIdioma(3408) + u' ' + DonaNomPrograma();
}

void Avis(bool mostra, int text, const QString& titol)
{
    if (mostra)
        MostraAvis(DonaTextIdioma(text), titol);
}

// A validation over a list of accepted values of an upper-cased text.
tZ72ValidaEvent Llista(QStringList acceptats, int text, int titol)
{
    QStringList parts;
    // The accepted values S and N give ((&='S') OR (&='N')). An empty accepted value gives (&=''),
    // which is how a field may be left blank.
    for (const QString& a : acceptats)
        parts << QStringLiteral("(&='%1')").arg(a);
    const QString condicio = u'(' + parts.join(QStringLiteral(" OR ")) + u')';
    return [acceptats, text, titol, condicio](const QString&, bool expressio, QString& parExpressio, QString& valor,
                                               bool mostra) {
        if (expressio) {
            parExpressio = condicio;
            return true;
        }
        // The caller's value is upper-cased in place before the check, so it stays changed even
        // when it is refused.
        valor = valor.toUpper();
        const bool ok = acceptats.contains(valor);
        // A text number of 0 refuses without a message. Title 3408 is singled out because it is
        // the one that TitolPrograma completes with the program name; other titles are shown as
        // they are.
        if (!ok && text != 0)
            Avis(mostra, text, titol == 3408 ? TitolPrograma() : DonaTextIdioma(titol));
        return ok;
    };
}

// The last invoice series letter.
QChar DarreraSerie()
{
    // Letter n of the alphabet has the code 64 + n, as A is 65; 64 + 21 is 85, the letter U. The
    // direct check, the condition text and the user message all take their limit from here, so
    // they move together.
    return QChar(64 + 21);
}

// Needs a non-empty value, because the first character is read unconditionally; ValidaSerie deals
// with blank values before calling it. The characters after the first are not looked at.
bool SerieValida(const QString& valor)
{
    const QChar c = valor.at(0);
    return (c >= u'A' && c <= DarreraSerie()) || c == u'_';
}

// With U as the last letter this gives ((& >='A') AND (& <='U')) OR (& ='_'). The empty
// alternative is added for agents, whose series may stay blank; for other parties ValidaSerie
// fills a blank in.
QString CondicioSerie(bool ambBuit)
{
    const QString u = QString(DarreraSerie());
    QString c = QStringLiteral("((& >='A') AND (& <='%1')) OR (& ='_')").arg(u);
    if (ambBuit)
        c += QStringLiteral(" OR (& ='')");
    return c;
}

void MissatgeSerie(bool mostra)
{
    if (!mostra)
        return;
    QString text = DonaTextIdioma(39575);
    // The stored message carries a %s mark for the last allowed letter, filled in here so that the
    // text follows DarreraSerie.
    text.replace(QStringLiteral("%s"), QString(DarreraSerie()));
    MostraInformacio(text, DonaTextIdioma(100));
}

// parVendes: the series of a party's sales invoices (a customer's, a pre-customer's, an agent's),
// which may not be the tickets' own.
tZ72ValidaEvent ValidaSerie(bool agent, bool parVendes)
{
    return [agent, parVendes](const QString&, bool expressio, QString& parExpressio, QString& valor, bool mostra) {
        if (expressio) {
            parExpressio = CondicioSerie(agent);
            return true;
        }
        valor = valor.toUpper();
        // A blank series is no error. An agent's stays blank; otherwise it is replaced in the
        // caller's value by the default invoice series for sales, or by A when parVendes is false.
        // The checks further down are then skipped.
        if (valor.trimmed().isEmpty()) {
            if (!agent)
                valor = parVendes ? SerieFacturesPerDefecte(Principal()) : QStringLiteral("A");
            return true;
        }
        // Only the series letters and the ticket series: a digit, quote or "#" is no series.
        const bool ok = SerieValida(valor);
        if (!ok) {
            MissatgeSerie(mostra);
            return false;
        }
        // An invoice in the tickets' series would take a number a ticket has.
        const QString simplificades = SerieFacturesSimplificades(Principal());
        // With no ticket series configured there is nothing to collide with. Fields installed with
        // parVendes false skip this test, so a supplier's invoices may carry the same letter as
        // the tickets.
        if (parVendes && !simplificades.isEmpty() && valor.trimmed().left(1) == simplificades) {
            if (mostra)
                MostraInformacio(DonaTextIdioma(39576).replace(QStringLiteral("%s"), simplificades),
                                 DonaTextIdioma(100));
            return false;
        }
        return true;
    };
}

// Accepts a value by its first character and upper-cases all of it in place. An empty value is
// treated as a space, which neither letter list passed in contains, so it is refused.
bool ValidaPrimerCaracter(QString& valor, const QString& lletres)
{
    valor = valor.toUpper();
    const QChar c = valor.isEmpty() ? QChar(u' ') : valor.at(0);
    return lletres.contains(c);
}

bool ValidaHora(const QString&, bool expressio, QString& parExpressio, QString& valor, bool mostra)
{
    if (expressio) {
        // Tests the five places one by one, then the two pairs. The pair limits are needed because
        // the place tests alone would let 29 through as an hour: 2 and 9 are each allowed.
        // Comparing the pairs as text works since both sides have two digits.
        parExpressio = QStringLiteral(
            "(({SUBSTRING(&,1,1)} >='0') AND  ({SUBSTRING(&,1,1)} <='2')) AND (({SUBSTRING(&,2,1)} >='0') AND  "
            "({SUBSTRING(&,2,1)} <='9')) AND ({SUBSTRING(&,3,1)} =':') AND (({SUBSTRING(&,4,1)} >='0') AND  "
            "({SUBSTRING(&,4,1)} <='5')) AND (({SUBSTRING(&,5,1)} >='0') AND  ({SUBSTRING(&,5,1)} <='9')) AND "
            "({SUBSTRING(&,1,2)} <='23') AND ({SUBSTRING(&,4,2)} <='59')");
        return true;
    }
    bool ok = false;
    if (!valor.trimmed().isEmpty()) {
        QString v = valor;
        // Short forms are completed before the check: 08 becomes 08:00 and 0830 becomes 08:30. A
        // value of any other length than five after this step is refused, so 8:30 does not pass.
        if (v.size() == 2)
            v += QStringLiteral(":00");
        else if (v.size() == 4)
            v.insert(2, u':');
        // QChar::isDigit also accepts the digits of other scripts; the limit of 128 keeps to 0 to
        // 9. The size test comes first in the condition below, so the positions read here exist.
        auto digit = [&](int i) { return v.at(i).isDigit() && v.at(i).unicode() < 128; };
        if (v.size() == 5 && digit(0) && digit(1) && digit(3) && digit(4) && v.left(2).toInt() < 24
            && v.right(2).toInt() < 60) {
            // The third character is not tested above but replaced here, so 08.30 is stored as
            // 08:30. The caller's value is written on success alone; a refused one stays as typed.
            valor = v.left(2) + u':' + v.right(2);
            ok = true;
        }
    }
    if (!ok && mostra)
        MostraInformacio(DonaTextIdioma(50133), DonaTextIdioma(100));
    return ok;
}

bool ValidaRemesaBancaria(const QString&, bool expressio, QString& parExpressio, QString& valor, bool mostra)
{
    if (expressio) {
        // Four digits, as the direct check asks: the length alone would let letters through.
        QString c = QStringLiteral("({LTRIM({RTRIM(&)})}<>'') AND ({LENGTH(&)}=4)");
        // Both %1 marks take the same position, because QString::arg replaces each occurrence of
        // the lowest-numbered mark. The loop adds one digit test per place, 1 to 4.
        for (int i = 1; i <= 4; ++i)
            c += QStringLiteral(" AND ({SUBSTRING(&,%1,1)} >='0') AND ({SUBSTRING(&,%1,1)} <='9')").arg(i);
        parExpressio = c;
        return true;
    }
    valor = valor.toUpper();
    // Starts from the length test, and the loop can only turn it false: 0042 passes, while 42
    // fails on length and 00A2 on its letter.
    bool digits = valor.size() == 4;
    for (QChar ch : std::as_const(valor))
        digits = digits && ch >= u'0' && ch <= u'9';
    const bool ok = !valor.trimmed().isEmpty() && digits;
    if (!ok)
        Avis(mostra, 11032, TitolPrograma());
    return ok;
}

// "40000000" cut to leave room for the number, then the number.
QString Subcompte(const char* arrel, const QString& numero)
{
    // The account stays at eight characters while the number fits: 43000000 with 125 keeps five
    // characters and gives 43000125. With a number of eight characters or more the root vanishes
    // and the number stands alone. The lower bound of 0 matters, because QString::left returns the
    // whole string for a negative length.
    return QString::fromLatin1(arrel).left(qMax<qsizetype>(0, 8 - numero.size())) + numero;
}

bool HiHaPADURE()
{
    return QFileInfo::exists(LocalPath(QStringLiteral("C:\\TOVRANE\\PADURE.EXE")));
}

// Starting values shared by KDCLI and KDPCL. The parameter is the new record's number as text; it
// decides C_ALB_VAL and supplies the tail of the subaccount.
tZ72Opcions DefectesClient(const QString& n)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("-C_NIF"), QString());
    o.fPosaValorOpcio(QStringLiteral("-C_SUBCTA"), QString());
    o.fPosaValorOpcio(QStringLiteral("C_ALB_VAL"), n == QLatin1String("0") ? QStringLiteral("N") : QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("C_CL_IVA"), QStringLiteral("D"));
    o.fPosaValorOpcio(QStringLiteral("C_TARIFA"), 1);
    // Never the tickets' series, whose numbers the tickets take.
    o.fPosaValorOpcio(QStringLiteral("C_SER_FAC"), SerieFacturesPerDefecte(Principal()));
    o.fPosaValorOpcio(QStringLiteral("C_SIS_FACT"), QStringLiteral("0"));
    o.fPosaValorOpcio(QStringLiteral("C_IMPU_ESP"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("C_DTO_GRAL"), QStringLiteral("0"));
    o.fPosaValorOpcio(QStringLiteral("C_DTO_PP"), QStringLiteral("0"));
    o.fPosaValorOpcio(QStringLiteral("C_NUM_VEN"), QStringLiteral("0"));
    o.fPosaValorOpcio(QStringLiteral("C_SUBCTA"), Subcompte("43000000", n));
    o.fPosaValorOpcio(QStringLiteral("C_FOR_PAGO"), QStringLiteral("0000000"));
    return o;
}

}  // namespace

bool HiHaProveidorsCompartits()
{
    // The tests run from cheap to costly: a file's presence, then the connection, then a query.
    // The connection is used after EmpresaConnectada has confirmed it.
    if (!HiHaPADURE())
        return false;
    tZ72DadesDeThread* t = Principal();
    if (!EmpresaConnectada(t))
        return false;
    try {
        tZ72ArrayOfVariant fila;
        DonaPrimeraFila(QStringLiteral("SELECT COUNT(*) FROM KDPRO"), &t->GetConnexioEmpresa(), fila);
        // True as soon as KDPRO holds one row. A failed query counts as no suppliers, the opposite
        // of PreuDivisaActiu, where a failure leaves the field active.
        return !fila.isEmpty() && fila.at(0).toLongLong() > 0;
    } catch (...) {
        return false;
    }
}

// Decides whether A_P_DEFINI is active for an article. The one case that closes it is
// multi-currency in use together with a supplier that is found and has a blank currency; each
// other way out answers true.
bool PreuDivisaActiu(const QStringList& noms, const QVariantList& valors)
{
    tZ72DadesDeThread* t = Principal();
    if (!MultiDivisaActiu(t))
        return true;
    // An absent, null or zero supplier number all arrive here as 0, meaning the article has no
    // supplier whose currency could be asked for.
    const int n = EnterRegistre(noms, valors, "A_PROVEED");
    if (n == 0)
        return true;
    try {
        tZ72Opcions p;
        p.fPosaValorOpcio(QStringLiteral("pNumero"), n);
        tZ72ArrayOfVariant fila;
        DonaPrimeraFilaAmbParametres(QStringLiteral("SELECT P_DIVISA FROM KDPRO WHERE P_NUMERO=:pNumero"), p,
                                     &t->GetConnexioEmpresa(), fila);
        // No row means that the article names a supplier KDPRO does not have; the field then stays
        // active.
        if (fila.size() != 1)
            return true;
        return !(EsNul(fila.at(0)) ? QString() : fila.at(0).toString()).trimmed().isEmpty();
    } catch (...) {
        // A failed query counts as active.
        return true;
    }
}

// Sale prices are written on articles of a section numbered 100 or more, and on an article with no
// section yet (0, what a new company and a new article start with); the sections 1 to 99 hold what
// is not sold by itself.
bool EsArticleDeSeccioAmbPreu(const QStringList& noms, const QVariantList& valors)
{
    // An absent or null section also reads as 0, so an article without one counts as priced.
    // Section 99 gives false, 100 gives true.
    const int seccio = EnterRegistre(noms, valors, "A_SECCION");
    return seccio == 0 || seccio > 99;
}

// The same rule as EsArticleDeSeccioAmbPreu, written for the database when there is no record to
// judge; COALESCE makes a null section count as 0. A change to the section limits has to be made
// in both places.
const QString kCondicioSeccioAmbPreu = QStringLiteral("(A_SECCION>=100 OR COALESCE(A_SECCION,0)=0)");

QString DonaValorCodiArticle(const QStringList& noms, const QVariantList& valors)
{
    const QVariant v = ValorRegistre(noms, valors, "A_CODIGO");
    return EsNul(v) ? QString() : v.toString();
}

// Turns a callback name from the link table into a function. Names are compared exactly, letter
// case included, and an unknown one gives an empty function, which must not be called.
tZ72ActivaEvent DonaCallbackActivacio(const QString& nom)
{
    if (nom == QLatin1String("ActivaSiIdiomes"))
        return Opcio("I_IDIOMAS");
    if (nom == QLatin1String("ActivaSiMultiDivisa"))
        return Opcio("I_MULTIDIV");
    if (nom == QLatin1String("ActivaSiMultiMagatzem"))
        return Opcio("I_MULTIALM");
    if (nom == QLatin1String("ActivaCampVariable1"))
        return Condicio([](const QStringList&, const QVariantList&) { return !QuantitatCaixesActiva(Principal()); });
    if (nom == QLatin1String("ActivaMargePreu3"))
        return Condicio([](const QStringList&, const QVariantList&) { return PreuVenda3EsMarge(Principal()); });
    if (nom == QLatin1String("ActivaSeccionsAddicionals"))
        return Condicio([](const QStringList&, const QVariantList&) { return SeccionsAddicionalsActives(Principal()); });
    if (nom == QLatin1String("ActivaProveidor"))
        return Condicio([](const QStringList&, const QVariantList&) { return HiHaProveidorsCompartits(); });
    if (nom == QLatin1String("ActivaPreuDivisa"))
        return Condicio(&PreuDivisaActiu);
    // In the meat sector the article with code CER has its VAT type and location closed. The KDART
    // defaults in DonaCallbackDefectes give that same article type 0 and location 00000, so the
    // two places belong together.
    if (nom == QLatin1String("ActivaTipusIva") || nom == QLatin1String("ActivaUbicacio"))
        return Condicio([](const QStringList& noms, const QVariantList& valors) {
            return !SectorCarniActiu(Principal()) || DonaValorCodiArticle(noms, valors) != QLatin1String("CER");
        });
    // Answers false in both modes and leaves the text untouched, so the formula fields linked to
    // it are inactive for every section.
    if (nom == QLatin1String("ActivaFormulaInactiva"))
        return [](const QString&, bool, QString&, const QStringList&, const QVariantList&) { return false; };
    // Follows the record in both modes: a section whose S_FAMILIA is absent, null or 0 has its
    // sale price formulas inactive. No condition text is written.
    if (nom == QLatin1String("ActivaFormulaPreuVenda"))
        return [](const QString&, bool, QString&, const QStringList& noms, const QVariantList& valors) {
            return EnterRegistre(noms, valors, "S_FAMILIA") != 0;
        };
    if (nom == QLatin1String("ActivaComissionsClasse"))
        return [](const QString&, bool expressio, QString& text, const QStringList& noms, const QVariantList& valors) {
            if (expressio) {
                text = QStringLiteral("(V_TIP_COM<>0)");
                return true;
            }
            // A record that lacks V_TIP_COM, or holds null in it, leaves the commission fields
            // active, whereas a stored 0 closes them. Both read as 0, hence the separate flag.
            bool present = false;
            const int tipus = EnterRegistre(noms, valors, "V_TIP_COM", &present);
            return !present || tipus > 0;
        };
    if (nom == QLatin1String("ActivaPreuCompra"))
        return [](const QString&, bool expressio, QString& text, const QStringList&, const QVariantList&) {
            // The two modes ask for different rights. The condition text needs total access, while
            // a direct question is content with anything other than none; a right that is neither
            // answers (1=2) here and true below.
            if (expressio) {
                text = Dret(33184) == AcTotal ? kSempre : kMai;
                return true;
            }
            return Dret(33184) != AcNingun;
        };
    for (int n = 1; n <= 3; ++n)
        if (nom == QStringLiteral("ActivaPreuVenda%1").arg(n)) {
            // Prices 1, 2 and 3 use the right codes 33181, 33182 and 33183. The code is captured
            // by value because the callback outlives the loop.
            const qint32 codi = 33180 + n;
            return [codi](const QString&, bool expressio, QString& text, const QStringList& noms,
                          const QVariantList& valors) {
                // Both the right and the article's section must allow the price; the right is
                // asked first, and without it the record is not looked at.
                if (!expressio)
                    return Dret(codi) != AcNingun && EsArticleDeSeccioAmbPreu(noms, valors);
                // Without total access the text is (1=2) whatever the article. With it, empty
                // record arrays mean that no article is at hand, so the rule goes out as a
                // condition on A_SECCION; with a record it is settled at once as (1=1) or (1=2).
                if (Dret(codi) != AcTotal)
                    text = kMai;
                else if (noms.isEmpty() && valors.isEmpty())
                    text = kCondicioSeccioAmbPreu;
                else
                    text = EsArticleDeSeccioAmbPreu(noms, valors) ? kSempre : kMai;
                return true;
            };
        }
    if (nom == QLatin1String("ActivaDescomptePreu2"))
        return [](const QString&, bool, QString& text, const QStringList& noms, const QVariantList& valors) {
            // Chooses by whether a record came along, not by the mode flag, which it ignores.
            // Without a record it writes the section condition; with one it returns the verdict
            // and writes no text. No access right is involved.
            if (noms.isEmpty() && valors.isEmpty()) {
                text = kCondicioSeccioAmbPreu;
                return true;
            }
            return EsArticleDeSeccioAmbPreu(noms, valors);
        };
    return {};
}

// Counterpart of DonaCallbackActivacio for value checks. Most checks may rewrite the value they
// are given, so the caller should go on with the value as it comes back.
tZ72ValidaEvent DonaCallbackValidacio(const QString& nom)
{
    // Accepts any value and clears the condition text, so the field ends up with a rule that
    // restricts nothing.
    if (nom == QLatin1String("ValidaSempre"))
        return [](const QString&, bool expressio, QString& text, QString&, bool) {
            if (expressio)
                text.clear();
            return true;
        };
    if (nom == QLatin1String("ValidaPortsPreclient"))
        return Llista({QString(), QStringLiteral("P"), QStringLiteral("D")}, 31601, 31500);
    if (nom == QLatin1String("ValidaPortsClient"))
        return Llista({QString(), QStringLiteral("P"), QStringLiteral("D")}, 32118, 32000);
    if (nom == QLatin1String("ValidaSiNo"))
        return Llista({QStringLiteral("S"), QStringLiteral("N")}, 11031, 3408);
    if (nom == QLatin1String("ValidaTipusClientsTerminal"))
        return Llista({QStringLiteral("V"), QStringLiteral("G"), QStringLiteral("R"), QString()}, 23016, 3408);
    if (nom == QLatin1String("ValidaTipusArticlesTerminal"))
        return Llista({QStringLiteral("D"), QStringLiteral("S"), QString()}, 23017, 3408);
    if (nom == QLatin1String("ValidaTipusPlantillesTerminal"))
        return Llista({QStringLiteral("C"), QString()}, 23020, 3408);
    if (nom == QLatin1String("ValidaTarifa"))
        return [](const QString&, bool expressio, QString& text, QString& valor, bool) {
            if (expressio) {
                text = QStringLiteral("((&>=0) AND (&<=5))");
                return true;
            }
            // Being within 0 to 5 is not enough: the text must also begin with a digit. A refusal
            // gives no message, as the display flag is ignored.
            valor = valor.toUpper();
            const int t = TextAEnter(valor);
            return ComencaAmbDigit(valor) && t >= 0 && t <= 5;
        };
    // The condition and the direct check list the same nine letters in a different order, so a new
    // class has to be added to both. I, J and N exist for suppliers and not for customers.
    if (nom == QLatin1String("ValidaClasseIvaProveidor"))
        return [](const QString&, bool expressio, QString& text, QString& valor, bool) {
            if (expressio) {
                text = QStringLiteral("((&='E') OR (&='I') OR (&='C') OR (&='O') OR (&='N') OR (&='R') OR (&='A') OR "
                                      "(&='V') OR (&='J'))");
                return true;
            }
            return ValidaPrimerCaracter(valor, QStringLiteral("ACEIJNORV"));
        };
    // Nine letters again, kept twice as for suppliers; D, G and X are the ones suppliers do not
    // have.
    if (nom == QLatin1String("ValidaClasseIvaClient"))
        return [](const QString&, bool expressio, QString& text, QString& valor, bool) {
            if (expressio) {
                // "C" as well: the direct check accepts it.
                text = QStringLiteral("((&='E') OR (&='G') OR (&='D') OR (&='O') OR (&='R') OR (&='A') OR (&='X') OR "
                                      "(&='V') OR (&='C'))");
                return true;
            }
            return ValidaPrimerCaracter(valor, QStringLiteral("ACDEGORVX"));
        };
    // The three series checks differ in two flags: whether a blank is kept (agents) and whether
    // the tickets' series is refused (customers, pre-customers and agents).
    if (nom == QLatin1String("ValidaSerie"))
        return ValidaSerie(false, false);
    if (nom == QLatin1String("ValidaSerieVendes"))
        return ValidaSerie(false, true);
    if (nom == QLatin1String("ValidaSerieAgent"))
        return ValidaSerie(true, true);
    if (nom == QLatin1String("ValidaTipusIva"))
        return [](const QString&, bool expressio, QString& text, QString& valor, bool mostra) {
            if (expressio) {
                text = QStringLiteral("(NOT((&<0) OR (&>3)))");
                return true;
            }
            // Reads the number without rewriting the value, so the text stays as typed. The types
            // run from 0 to 3, the same limits as in the condition above.
            const int t = TextAEnter(valor);
            const bool ok = t >= 0 && t <= 3;
            if (!ok)
                Avis(mostra, 33187, TitolPrograma());
            return ok;
        };
    if (nom == QLatin1String("ValidaHora"))
        return &ValidaHora;
    if (nom == QLatin1String("ValidaRemesaBancaria"))
        return &ValidaRemesaBancaria;
    return {};
}

// Picks the function that builds a new record's starting values for a table. It receives the new
// record's key as text, which some tables ignore. A table without defaults gives an empty
// function.
tZ72CalculaCampsPerDefecte DonaCallbackDefectes(const QString& nomTaula)
{
    if (nomTaula == QLatin1String("KDMCB"))
        return [](const QString&) {
            tZ72Opcions o;
            o.fPosaValorOpcio(QStringLiteral("M_LECTOR"), QString());
            return o;
        };
    if (nomTaula == QLatin1String("KDPRO"))
        return [](const QString& n) {
            tZ72Opcions o;
            o.fPosaValorOpcio(QStringLiteral("-P_NIF"), QString());
            o.fPosaValorOpcio(QStringLiteral("-P_SUBCTA"), QString());
            o.fPosaValorOpcio(QStringLiteral("P_TARIFA"), 0);
            o.fPosaValorOpcio(QStringLiteral("P_CL_IVA"), QStringLiteral("O"));
            o.fPosaValorOpcio(QStringLiteral("P_PED_VAL"), QStringLiteral("N"));
            o.fPosaValorOpcio(QStringLiteral("P_ACT_PCOS"), QStringLiteral("N"));
            // Supplier 37 gets 40000037; see Subcompte for longer numbers.
            o.fPosaValorOpcio(QStringLiteral("P_SUBCTA"), Subcompte("40000000", n));
            o.fPosaValorOpcio(QStringLiteral("P_SER_FAC"), QStringLiteral("A"));
            o.fPosaValorOpcio(QStringLiteral("P_DTO_GEN"), QStringLiteral("0"));
            o.fPosaValorOpcio(QStringLiteral("P_FOR_PAGO"), QStringLiteral("0000000"));
            o.fPosaValorOpcio(QStringLiteral("P_DTO_PP"), QStringLiteral("0"));
            return o;
        };
    if (nomTaula == QLatin1String("KDVEN"))
        return [](const QString&) {
            tZ72Opcions o;
            o.fPosaValorOpcio(QStringLiteral("V_TIP_COM"), 0);
            o.fPosaValorOpcio(QStringLiteral("-V_PSW_TPV"), QString());
            // No password set: an empty column, not the stored form of an empty text.
            o.fPosaValorOpcio(QStringLiteral("V_PSW_TPV"), QString());
            o.fPosaValorOpcio(QStringLiteral("V_REC_TPV"), QStringLiteral("S"));
            return o;
        };
    if (nomTaula == QLatin1String("KDCLI") || nomTaula == QLatin1String("KDPCL"))
        return &DefectesClient;
    if (nomTaula == QLatin1String("KDART"))
        return [](const QString& n) {
            tZ72Opcions o;
            tZ72DadesDeThread* t = Principal();
            // The sort key starts as the article code, and that is what A_OTALLCOL keeps when
            // sizes and colours are not in use. Otherwise DonaClauOrdenacioTallaColor may replace
            // it, and the result is upper-cased.
            QString clau = n;
            if (TallesColorsActius(t)) {
                DonaClauOrdenacioTallaColor(t, n, clau);
                clau = clau.toUpper();
            }
            o.fPosaValorOpcio(QStringLiteral("A_OTALLCOL"), clau);
            // Must match the test in ActivaTipusIva and ActivaUbicacio: those two fields are
            // closed for this article, so the values set here are the ones it starts and stays
            // with in the form.
            if (SectorCarniActiu(t) && n == QLatin1String("CER")) {
                o.fPosaValorOpcio(QStringLiteral("A_TIPO_IVA"), 0);
                o.fPosaValorOpcio(QStringLiteral("A_UBICACIO"), QStringLiteral("00000"));
            } else {
                // A restaurant's menu sells at the hospitality rate (type 2) unless the article
                // says otherwise; other products start at the general rate.
                const bool restaurant = ExisteixGLOB() && GLOB().Programa2B() == QLatin1String("VQ");
                o.fPosaValorOpcio(QStringLiteral("A_TIPO_IVA"), restaurant ? 2 : 1);
            }
            o.fPosaValorOpcio(QStringLiteral("A_DTO_PV2"), 0);
            return o;
        };
    if (nomTaula == QLatin1String("KDPRM"))
        return [](const QString&) {
            tZ72Opcions o;
            o.fPosaValorOpcio(QStringLiteral("O_AMBITO"), QStringLiteral("A"));
            o.fPosaValorOpcio(QStringLiteral("O_CONFIRMA"), QStringLiteral("N"));
            return o;
        };
    if (nomTaula == QLatin1String("KDCVC"))
        return [](const QString&) {
            tZ72Opcions o;
            // Where a field in this list has a validation linked in AfegeixCallbacksTaulesEmpresa,
            // its starting value is one that the validation accepts: S or N for the flags, blank
            // for the types, A for the series.
            const char* const valors[][2] = {{"V_CLI_ENV", "N"}, {"V_CLI_TIP", ""},  {"V_ART_ENV", "N"},
                                             {"V_ART_TIP", ""},  {"V_DOC_SERF", "A"}, {"V_REC_PRE", "S"},
                                             {"V_PLT_ENV", "N"}, {"V_PLT_TIP", ""},  {"V_REB_ENV", "N"},
                                             {"V_PLT_ORD", "A"}};
            for (const auto& v : valors)
                o.fPosaValorOpcio(QLatin1String(v[0]), QLatin1String(v[1]));
            return o;
        };
    return {};
}

// Changes the definitions in place. The tables must already have their names, database kinds and
// fields, since the rules are attached to what is found at the time of the call.
void AfegeixCallbacksTaulesEmpresa(tZ72DefTaules& taules)
{
    // One link: every listed field is looked for in every listed table and receives the same
    // callback. The lists are split at the commas without trimming, so a space after a comma would
    // become part of the name.
    struct Enllac {
        const char* taules;  // "," separated
        const char* camps;   // "," separated
        const char* callback;
    };
    // For example, the first row attaches one rule to C_IDIOMA in both KDCLI and KDPCL. The
    // callback names must match those in DonaCallbackActivacio to the letter.
    static const Enllac activacions[] = {
        {"KDCLI,KDPCL", "C_IDIOMA", "ActivaSiIdiomes"},
        {"KDPRO", "P_IDIOMA", "ActivaSiIdiomes"},
        {"KDVEN", "V_IDIOMA", "ActivaSiIdiomes"},
        {"KDCLI,KDPCL", "C_DIVISA", "ActivaSiMultiDivisa"},
        {"KDPRO", "P_DIVISA", "ActivaSiMultiDivisa"},
        {"KDCLI", "C_ALMACEN", "ActivaSiMultiMagatzem"},
        {"KDPRO", "P_ALMACEN", "ActivaSiMultiMagatzem"},
        {"KDVEN", "V_ALMACEN", "ActivaSiMultiMagatzem"},
        {"KDSEC", "S_FOR_PC,S_FOC_C1,S_FOC_C2,S_FOC_C1_2,S_FOR_C1,S_FOR_C2,S_FOR_C1_2", "ActivaFormulaInactiva"},
        {"KDSEC", "S_FOR_PV1,S_FOR_PV2,S_FOR_PV3", "ActivaFormulaPreuVenda"},
        {"KDVEN", "V_COM_MAR1,V_COM_MAR2,V_COM_MAR3,V_COM_MAR4,V_COM_MAR5,V_COM_MAR6,V_COM_MAR7,V_COM_MAR8,V_COM_MAR9",
         "ActivaComissionsClasse"},
        {"KDART", "A_PROVEED", "ActivaProveidor"},
        {"KDART", "A_CAMPVAR1", "ActivaCampVariable1"},
        {"KDART", "A_MAR_PV3", "ActivaMargePreu3"},
        {"KDART", "A_P_COMPRA", "ActivaPreuCompra"},
        {"KDART", "A_P_DEFINI", "ActivaPreuDivisa"},
        {"KDART", "A_P_VENTA1", "ActivaPreuVenda1"},
        {"KDART", "A_P_VENTA2", "ActivaPreuVenda2"},
        {"KDART", "A_P_VENTA3", "ActivaPreuVenda3"},
        {"KDART", "A_DTO_PV2", "ActivaDescomptePreu2"},
        {"KDART", "A_TIPO_IVA", "ActivaTipusIva"},
        {"KDART", "A_UBICACIO", "ActivaUbicacio"},
        {"KDART", "A_SECA1,A_SECA2,A_SECA3,A_SECA4,A_SECA5", "ActivaSeccionsAddicionals"},
    };
    // Same layout, with names resolved by DonaCallbackValidacio. A field may appear in both lists,
    // as A_TIPO_IVA does, because activation and validation are stored in separate members.
    static const Enllac validacions[] = {
        {"KDVEN", "V_ALMACEN", "ValidaSempre"},
        {"KDPCL", "C_PORTES", "ValidaPortsPreclient"},
        {"KDCLI", "C_PORTES", "ValidaPortsClient"},
        {"KDCLI,KDPCL", "C_TARIFA", "ValidaTarifa"},
        {"KDPRO", "P_CL_IVA", "ValidaClasseIvaProveidor"},
        {"KDCLI,KDPCL", "C_CL_IVA", "ValidaClasseIvaClient"},
        {"KDCLI,KDPCL", "C_SER_FAC", "ValidaSerieVendes"},
        {"KDPRO", "P_SER_FAC", "ValidaSerie"},
        {"KDCVC", "V_DOC_SERF", "ValidaSerie"},
        {"KDVEN", "V_SER_FAC", "ValidaSerieAgent"},
        {"KDART", "A_TIPO_IVA", "ValidaTipusIva"},
        {"KDPRO", "P_PED_VAL,P_ACT_PCOS", "ValidaSiNo"},
        {"KDCLI,KDPCL", "C_ALB_VAL", "ValidaSiNo"},
        {"KDPRM", "O_CONFIRMA", "ValidaSiNo"},
        {"KDCVC", "V_CLI_ENV,V_ART_ENV,V_REC_PRE,V_PLT_ENV,V_REB_ENV", "ValidaSiNo"},
        {"KDRME", "R_HORA", "ValidaHora"},
        {"KDCVC", "V_CLI_TIP", "ValidaTipusClientsTerminal"},
        {"KDCVC", "V_ART_TIP", "ValidaTipusArticlesTerminal"},
        {"KDCVC", "V_PLT_TIP", "ValidaTipusPlantillesTerminal"},
        {"KDREC,KDREV", "R_REM_BCO", "ValidaRemesaBancaria"},
    };
    // Calls posa for each field of the link that exists. A table or field that is not found is
    // passed over without notice, so a misspelt name leaves the field without its rule. The search
    // goes on after a match, so definitions that share a name are all served.
    auto recorre = [&](const Enllac& e, auto&& posa) {
        for (const QString& nomTaula : QString::fromLatin1(e.taules).split(u',')) {
            for (tZ72DefTaula& taula : taules) {
                if (taula.Nom != nomTaula)
                    continue;
                for (const QString& nomCamp : QString::fromLatin1(e.camps).split(u','))
                    if (const int i = taula.DefCamps.IndexOf(nomCamp); i >= 0 && taula.DefCamps.Items(i))
                        posa(*taula.DefCamps.Items(i));
            }
        }
    };
    for (const Enllac& e : activacions) {
        // Built once per link and copied into each field. An unknown callback name would store an
        // empty function, replacing whatever the field had.
        const tZ72ActivaEvent fn = DonaCallbackActivacio(QLatin1String(e.callback));
        recorre(e, [&](tZ72DefinicioCamp& c) { c.FnActiva = fn; });
    }
    for (const Enllac& e : validacions) {
        const tZ72ValidaEvent fn = DonaCallbackValidacio(QLatin1String(e.callback));
        recorre(e, [&](tZ72DefinicioCamp& c) { c.FnValida = fn; });
    }
    // Defaults go by table name, without a link list, and are limited to tables of the company
    // database. A table that DonaCallbackDefectes does not know keeps the handler it already has.
    for (tZ72DefTaula& taula : taules)
        if (taula.TipusBaseDades == tZ72BD_Empresa)
            if (tZ72CalculaCampsPerDefecte fn = DonaCallbackDefectes(taula.Nom))
                taula.OnCalculaCampsPerDefecte = fn;
}
