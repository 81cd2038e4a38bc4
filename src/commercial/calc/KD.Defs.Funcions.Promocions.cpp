/*
 * Finds the promotion that gives a sales line a better price or discount. One query reads the rows
 * in force for the article, its sections and its department, and they are split into three lists
 * by scope. The lists are tried from article to department, and the first one with an applicable
 * row, or with a question the user declines, ends the search. Within a list the lowest net price
 * wins. When no row applies, the line keeps its own price and discount, and a missed quantity
 * promotion may still supply its free quantity and minimum.
 */
#include "KD.Defs.Funcions.Promocions.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QList>

#include <optional>

namespace {

// Null, or a blank text (what a name/value list gives for a name it does not hold).
bool EsNul(const QVariant& v)
{
    return !v.isValid() || v.isNull() || EsVariantNull(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// A promotion row as read.
struct Promocio {
    // Breaks ties between rows, so the outcome does not depend on the order in which the database
    // returns them.
    QString nom;
    QChar ambit;
    // A null here means the promotion sets no such condition.
    QVariant precMin, precMax, grup, venedor, proveidor, cantMin, cantMax;
    Money cantSC;
    // Indexed by price level minus 1; a null price keeps the line's price, and a null discount
    // counts as 0.
    QVariant preus[3], descomptes[3];
    bool confirma = false;
};

// The price net of a whole-number discount, times 100 (exact).
__int128 Net100(Money preu, qint64 descompte)
{
    // A price of 100 with 15 percent gives 100 * 85 = 8500, in Money units. The 128-bit type keeps
    // the product from overflowing, and skipping the division by 100 avoids rounding.
    return __int128(preu.units()) * (100 - descompte);
}

// Both values must be present, so a promotion for one group does not match a customer without a
// group.
bool MateixNombre(const QVariant& a, const QVariant& b)
{
    return !EsNul(a) && !EsNul(b) && a.toLongLong() == b.toLongLong();
}

struct Sortides {
    Money preu, descompte, senseCarrec;
    QVariant minima;
};

// Res lets the search go on to the next scope. Aplica and Preguntat both end it, the latter so
// that a refusal is not followed by a promotion of a wider scope.
enum class Resultat { Res, Aplica, Preguntat };

struct Linia {
    Money preu;
    int descompte;
    QString quantitat;
    QVariant grup, tarifa, venedor, proveidor;
};

// The selection among the rows of one scope.
Resultat SeleccionaAmbit(const QList<Promocio>& files, const Linia& l, bool demanaConfirmacio, Sortides& s, bool& fora)
{
    // Starts from the line's own values, which are what remains if no row applies.
    s = {l.preu, Money::fromInteger(l.descompte), Money(), VariantNull()};
    fora = false;
    const bool ambQuantitat = !l.quantitat.isEmpty();
    const Money q = TextAMoneda(l.quantitat);
    const int t = l.tarifa.toInt();
    // Tariffs 1 and 4 use level 1, 2 and 5 level 2, and 3 level 3. Any other, or none, gives 0,
    // and the promotion's prices and discounts are then ignored.
    const int nivell = (t == 1 || t == 4) ? 1 : (t == 2 || t == 5) ? 2 : t == 3 ? 3 : 0;
    const Promocio* guanyadora = nullptr;
    Sortides millor;
    __int128 millorNet = 0;
    // The quantity row whose free quantity and minimum the caller gets when nothing applies: the
    // first (by name) the line misses, else the first in range that was not better.
    const Promocio* perdudaPerQuantitat = nullptr;
    const Promocio* noMillor = nullptr;
    for (const Promocio& p : files) {
        // Price limits are inclusive: a line at exactly the minimum or the maximum passes.
        if (!EsNul(p.precMin) && l.preu < VariantAMoneda(p.precMin))
            continue;
        if (!EsNul(p.precMax) && VariantAMoneda(p.precMax) < l.preu)
            continue;
        if (!EsNul(p.grup) && !MateixNombre(p.grup, l.grup))
            continue;
        if (!EsNul(p.venedor) && !MateixNombre(p.venedor, l.venedor))
            continue;
        if (!EsNul(p.proveidor) && !MateixNombre(p.proveidor, l.proveidor))
            continue;
        const bool dePerQuantitat = !EsNul(p.cantMin) || !EsNul(p.cantMax);
        // Rows with a quantity limit are considered when the line brings a quantity, and rows
        // without one when it does not; the two kinds never compete.
        if (dePerQuantitat != ambQuantitat)
            continue;
        if (dePerQuantitat
            && ((!EsNul(p.cantMin) && q < VariantAMoneda(p.cantMin)) || (!EsNul(p.cantMax) && VariantAMoneda(p.cantMax) < q))) {
            // With limits 10 to 20 and a quantity of 8 the row is missed. It has passed the other
            // conditions by now, so a different quantity is what it lacks.
            fora = true;
            if (!perdudaPerQuantitat || p.nom < perdudaPerQuantitat->nom)
                perdudaPerQuantitat = &p;
            continue;
        }
        const Money preuPromo = nivell && !EsNul(p.preus[nivell - 1]) ? VariantAMoneda(p.preus[nivell - 1]) : l.preu;
        // The line's discount is not carried over. A line of 100 with 10 percent nets 90, so a
        // promotional price of 95 without discount is not better.
        const qint64 dtoPromo = nivell && !EsNul(p.descomptes[nivell - 1]) ? p.descomptes[nivell - 1].toLongLong() : 0;
        const __int128 netLinia = Net100(l.preu, l.descompte), netPromo = Net100(preuPromo, dtoPromo);
        Sortides candidata{l.preu, Money::fromInteger(l.descompte), p.cantSC, EsNul(p.cantMin) ? VariantNull() : p.cantMin};
        if (netLinia > netPromo) {
            candidata.preu = preuPromo;
            candidata.descompte = Money::fromInteger(dtoPromo);
        } else if (preuPromo.isZero() && l.preu.isZero() && dtoPromo != l.descompte) {
            candidata.descompte = Money::fromInteger(dtoPromo);
        } else if (!(preuPromo == l.preu && dtoPromo == l.descompte)) {
            if (dePerQuantitat && (!noMillor || p.nom < noMillor->nom))
                noMillor = &p;
            continue;
        }
        // Of several rows that apply, the lowest net price wins, ties by name.
        const __int128 net = Net100(candidata.preu, candidata.descompte.units() / Money::Scale);
        if (!guanyadora || net < millorNet || (net == millorNet && p.nom < guanyadora->nom)) {
            guanyadora = &p;
            millor = candidata;
            millorNet = net;
        }
    }
    if (!guanyadora) {
        if (const Promocio* p = perdudaPerQuantitat ? perdudaPerQuantitat : noMillor) {
            s.senseCarrec = p->cantSC;
            s.minima = EsNul(p->cantMin) ? VariantNull() : p->cantMin;
        }
        return Resultat::Res;
    }
    // Another row applied, so a quantity missed on the way no longer matters.
    fora = false;
    s = millor;
    if (!demanaConfirmacio || !guanyadora->confirma)
        return Resultat::Aplica;
    QuestionRequest pregunta;
    pregunta.text = DonaTextIdioma(39801);
    pregunta.text.replace(QStringLiteral("%s"), guanyadora->nom);
    pregunta.caption = DonaTextIdioma(39802);
    pregunta.type = MessageType::Confirmation;
    pregunta.defaultButton = mrNo;
    if (PreguntaSiNo(pregunta) == mrYes)
        return Resultat::Aplica;
    // After a refusal the line's own values go back, without free quantity or minimum, and the
    // caller is told through fora.
    fora = true;
    s = {l.preu, Money::fromInteger(l.descompte), Money(), VariantNull()};
    return Resultat::Preguntat;
}

}  // namespace

// Binds codi, sec0 to sec5, dep and data, names that BuscaPromocions must match. A null start or
// end date leaves that side open, and both dates are inclusive. The branches ask for different
// scopes, so UNION ALL cannot return a row twice.
QString SQLPromocions()
{
    // One statement per scope joined by UNION ALL: each branch reads through the index of its
    // own column (article, section, department), where one WHERE joining the scopes with OR had
    // the engines read the whole table.
    const QString vigent =
        QStringLiteral(" AND ((O_FECH_INI IS NULL) OR (O_FECH_INI<=:data)) AND ((O_FECH_FIN IS NULL) OR (O_FECH_FIN>=:data))");
    return QStringLiteral("SELECT * FROM KDPRM WHERE (O_AMBITO='A') AND (O_COD_ART=:codi)") + vigent
           + QStringLiteral("\r\nUNION ALL\r\nSELECT * FROM KDPRM WHERE (O_AMBITO='S') AND (O_COD_SEC IN "
                            "(:sec0,:sec1,:sec2,:sec3,:sec4,:sec5))")
           + vigent + QStringLiteral("\r\nUNION ALL\r\nSELECT * FROM KDPRM WHERE (O_AMBITO='D') AND (O_COD_DEP=:dep)")
           + vigent;
}

// Returns true when a promotion applies. On an early false, with no article values or no connected
// company, quantitatMinima is the one output written, so the caller must have set the others
// beforehand.
bool BuscaPromocions(const tZ72Opcions& valorsArticle, const tZ72Opcions& valorsClient, const QVariant& venedor,
                     const QDate& data, Money preuLinia, int descompteLinia, const QString& quantitat, bool demanaConfirmacio,
                     Money& preu, Money& descompte, bool& foraLimits, Money& quantitatSenseCarrec, QVariant& quantitatMinima,
                     tZ72DadesDeThread* thread, dal::Query* consulta)
{
    quantitatMinima = VariantNull();
    if (valorsArticle.Count() == 0)
        return false;
    if (!thread)
        thread = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (!EmpresaConnectada(thread))
        return false;
    const QVariant seccio = valorsArticle.fBuscaValorOpcio(QStringLiteral("A_SECCION"));
    const bool addicionals = SeccionsAddicionalsActives(thread);
    std::optional<dal::Query> propia;
    // A caller may pass its own query, built on SQLPromocions, and use it for several lines;
    // otherwise a local one lives until the return.
    if (!consulta) {
        propia.emplace(thread->GetConnexioEmpresa(), SQLPromocions());
        consulta = &*propia;
    }
    dal::Query& q = *consulta;
    auto nulOValor = [](const QVariant& v) { return EsNul(v) ? VariantNull() : v; };
    q.SetParam(QStringLiteral("codi"), nulOValor(valorsArticle.fBuscaValorOpcio(QStringLiteral("A_CODIGO"))));
    q.SetParam(QStringLiteral("sec0"), nulOValor(seccio));
    // The IN list has six parameters in any case. Without additional sections the main one is
    // repeated, which does not change the match.
    for (int i = 1; i <= 5; ++i)
        q.SetParam(QStringLiteral("sec%1").arg(i),
                   nulOValor(addicionals ? valorsArticle.fBuscaValorOpcio(QStringLiteral("A_SECA%1").arg(i)) : seccio));
    // The department is the section number without its last two digits: 1234 gives 12.
    q.SetParam(QStringLiteral("dep"), EsNul(seccio) ? VariantNull() : QVariant(seccio.toLongLong() / 100));
    q.SetParam(QStringLiteral("data"), data);
    if (!q.Open())
        throw Exception(q.LastError().message);
    QList<Promocio> ambits[3];
    for (; !q.Eof(); q.Next()) {
        Promocio p;
        p.nom = q.Value(QStringLiteral("O_NOMPRO")).toString();
        while (p.nom.endsWith(u' '))  // CHAR columns come back padded
            p.nom.chop(1);
        const QString ambit = q.Value(QStringLiteral("O_AMBITO")).toString();
        const int index = ambit == QLatin1String("A") ? 0 : ambit == QLatin1String("S") ? 1 : 2;
        p.precMin = q.Value(QStringLiteral("O_PREC_MIN"));
        p.precMax = q.Value(QStringLiteral("O_PREC_MAX"));
        p.grup = q.Value(QStringLiteral("O_GRUPO"));
        p.venedor = q.Value(QStringLiteral("O_NUM_VEN"));
        p.proveidor = q.Value(QStringLiteral("O_NUM_PRO"));
        p.cantMin = q.Value(QStringLiteral("O_CANT_MIN"));
        p.cantMax = q.Value(QStringLiteral("O_CANT_MAX"));
        p.cantSC = VariantAMoneda(q.Value(QStringLiteral("O_CANT_SC")));
        for (int n = 0; n < 3; ++n) {
            p.preus[n] = q.Value(QStringLiteral("O_P_VENTA%1").arg(n + 1));
            p.descomptes[n] = q.Value(QStringLiteral("O_DTO_PV%1").arg(n + 1));
        }
        p.confirma = q.Value(QStringLiteral("O_CONFIRMA")).toString().trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
        ambits[index].append(p);
    }
    // A failed read can end the loop just like the last row, so the error is checked before the
    // rows are used.
    if (q.LastError().isError())
        throw Exception(q.LastError().message);
    q.Close();

    // The quantity is trimmed here because a text of blanks must count as no quantity.
    const Linia linia{preuLinia,
                      descompteLinia,
                      quantitat.trimmed(),
                      valorsClient.fBuscaValorOpcio(QStringLiteral("C_GRUPO")),
                      valorsClient.fBuscaValorOpcio(QStringLiteral("C_TARIFA")),
                      venedor,
                      valorsArticle.fBuscaValorOpcio(QStringLiteral("A_PROVEED"))};
    foraLimits = false;
    bool aplica = false, preguntat = false;
    Sortides s;
    bool guardada = false;  // a quantity row an earlier scope missed, for the caller to suggest
    Sortides perduda;
    // Scope goes before price: an article promotion at 95 that applies wins over a section
    // promotion at 90, which is not even examined.
    for (const QList<Promocio>& files : ambits) {
        bool fora = false;
        const Resultat r = SeleccionaAmbit(files, linia, demanaConfirmacio, s, fora);
        foraLimits = foraLimits || fora;
        if (r == Resultat::Aplica) {
            aplica = true;
            break;
        }
        if (r == Resultat::Preguntat) {
            preguntat = true;
            break;
        }
        // Keeps the first miss, from the narrowest scope, because the next call overwrites s.
        if (fora && !guardada) {
            guardada = true;
            perduda = s;
        }
    }
    // Later scopes that applied nothing start from the line's values again; the missed quantity
    // promotion's free quantity and minimum are still what the caller needs.
    if (!aplica && !preguntat && guardada)
        s = perduda;
    // An applied promotion clears a miss noted in an earlier scope.
    if (aplica)
        foraLimits = false;
    preu = s.preu;
    descompte = s.descompte;
    quantitatSenseCarrec = s.senseCarrec;
    quantitatMinima = s.minima;
    return aplica;
}
