/*
 * Works out what a document line needs from its article and party: profit and commission, VAT
 * type, last-operation and pending-line dates, line number and default variable text. The profit
 * and VAT routines use only the values handed in and settings read through the thread, and answer
 * through reference parameters. The date and variable routines query the company database. The
 * public routines stand alone, except the pending-dates pair, where the version taking a thread
 * checks the connection and passes the work to the one taking a connection.
 */
#include "KD.Defs.LiniesDocument.h"

#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.ImportsLinia.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

namespace {

// Reads the bytes as Latin-1, which suits the ASCII column names and SQL used here. Accented text
// goes through QStringLiteral instead, as in LimitaNumeroLinia.
QString L(const char* text) { return QString::fromLatin1(text); }
const Money k100 = Money::fromInteger(100);

Money Camp(const tZ72Opcions& o, const QString& nom) { return VariantAMoneda(o.fBuscaValorOpcio(nom)); }
// Takes pct per cent of a, so Pct(80, 25) is 20. Discounts pass what remains after them: 10 % off
// 200 is Pct(200, 90), which is 180.
Money Pct(Money a, Money pct) { return DivideixMoneda(MultiplicaMoneda(a, pct), k100); }

int Departament(tZ72DadesDeThread* thread, const char* camp) { return ValorOpcioEnter(thread, L(camp)); }

// Each fragment is a fixed literal because it is joined into the SQL, not bound. Cap yields an
// empty text, which the caller must test for before adding an AND.
QString CondicioSQL(tKDCondicioLiniesPendents c)
{
    switch (c) {
    case tKDCondicioLiniesPendents::NomesAmbArticle:
        return L("(NOT (L_CODIGO IS NULL)) AND (L_CODIGO<>'')");
    case tKDCondicioLiniesPendents::NomesSenseFactura:
        return L("(L_NUM_DOC IS NULL OR L_NUM_DOC=0)");
    case tKDCondicioLiniesPendents::Cap:
        break;
    }
    return {};
}

}  // namespace

// Both results are zeroed first, so each early return leaves a defined value. Profit is set before
// the commission group is checked, so an article without a group still reports its profit, with
// commission 0.
void DonaCostIPreuArticle(Money& parBenefici, Money& parComissio, int parColumnaPreu, Money parDtoGeneral,
                          const QString& parSerie, const tKDPercentatgesIVA& parIvas, const QString& parCodiArticle,
                          Money parPreuUnitari, int parTipusIva, Money parDtoLinia, Money parQuantitat, int parSeccio,
                          const tZ72Opcions& parArticle, const tZ72Opcions& parVenedor, tZ72DadesDeThread* parThread)
{
    parBenefici = Money();
    parComissio = Money();
    const QString codi = parCodiArticle.trimmed();
    if (codi.isEmpty() || codi == QLatin1String("0"))
        return;
    if (SectorCarniActiu(parThread) && codi == QLatin1String("CER"))
        return;
    if (EsTipusIvaDepartamentEspecial(parTipusIva, parThread)) {
        // The hundreds of a section number are its department: section 1203 belongs to 12. Under
        // the special VAT type, lines of these three departments earn neither profit nor
        // commission. Sections below 100 give 0, which is ruled out so that a department setting
        // of 0 matches nothing.
        const int dep = parSeccio / 100;
        for (const char* camp : {"I_DEP_EMB", "I_DEP_TRA", "I_DEP_SUP"})
            if (dep != 0 && dep == Departament(parThread, camp))
                return;
    }
    Money preu = parPreuUnitari;
    // The cost is subtracted from this price, so VAT is taken out when the price column includes
    // it. Series "_" keeps the price as given.
    if (PreuAmbIvaSegonsColumna(parColumnaPreu, parThread) && parSerie != QLatin1String("_"))
        preu = TreuIva(parTipusIva, DonaDecimalsPreu(parThread), parIvas, preu);
    const QString ubicacio = parArticle.fBuscaValorOpcio(L("A_UBICACIO")).toString();
    Money cost;
    // Any location other than these two, an empty one included, is costed at A_P_C_PROM.
    if (ubicacio != QLatin1String("00000") && ubicacio != QLatin1String("00 00")) {
        cost = Camp(parArticle, L("A_P_C_PROM"));
    } else {
        cost = Camp(parArticle, L("A_P_COMPRA"));
        // With all three sale prices at zero, A_P_COMPRA is read as a percentage of the line
        // price: 60 on a price of 50 gives a cost of 30.
        if (Camp(parArticle, L("A_P_VENTA1")).isZero() && Camp(parArticle, L("A_P_VENTA2")).isZero()
            && Camp(parArticle, L("A_P_VENTA3")).isZero() && !cost.isZero())
            cost = ArrodoneixPreu(parThread, Pct(preu, cost));
    }
    const Money dtoLinia = Money::fromInteger(AjustaDescompte(PartEnteraDescompte(parDtoLinia)));
    // The discounts apply one after the other, not added up: 200 with a line discount of 10.75
    // (acting as 10) gives 180, and a general 5 % leaves 171. With cost 120 and quantity 3 the
    // profit is 153.00.
    const Money net = Pct(Pct(preu, k100 - dtoLinia), k100 - parDtoGeneral);
    parBenefici = ArrodoneixA2Decimals(MultiplicaMoneda(net - cost, parQuantitat));
    // The group selects the salesman's rate column: group 3 reads V_COM_MAR3. It is either the
    // hundreds of the section (312 gives 3) or A_MAR_PV3 itself, depending on the setting.
    const int grup = PreuVenda3EsDescompte(parThread) ? TextAEnter(parArticle.fBuscaValorOpcio(L("A_SECCION")).toString()) / 100
                                                     : TextAEnter(parArticle.fBuscaValorOpcio(L("A_MAR_PV3")).toString());
    if (grup <= 0)
        return;
    Money taxa = Camp(parVenedor, L("V_COM_MAR") + QString::number(grup));
    // A stored rate of 99.9 acts as 100 %; the others are used as they are.
    if (taxa == TextAMonedaAmbPunt(L("99.9")))
        taxa = k100;
    // For quantity 3, price 200, net 171, A_P_C_PROM 120 and rate 10, type 1 gives 60.00, type 2
    // gives 51.30 and type 3 gives 15.30. Other types leave 0.
    switch (TextAEnter(parVenedor.fBuscaValorOpcio(L("V_TIP_COM")).toString())) {
    case 1:
        parComissio = ArrodoneixA2Decimals(Pct(MultiplicaMoneda(parQuantitat, preu), taxa));
        break;
    case 2:
        parComissio = ArrodoneixA2Decimals(Pct(MultiplicaMoneda(parQuantitat, net), taxa));
        break;
    case 3:
        // This margin is over A_P_C_PROM even where the profit above used A_P_COMPRA, so the two
        // figures can rest on different costs.
        parComissio = ArrodoneixA2Decimals(
            Pct(MultiplicaMoneda(parQuantitat, net - Camp(parArticle, L("A_P_C_PROM"))), taxa));
        break;
    default:
        break;
    }
}

// The first letter of the class decides, whatever its case or outer spaces. A side that does not
// start with C follows the purchase rules. A blank class matches no branch, so the caller's
// initial parTipusIva survives and must already hold an acceptable value.
void DonaIvaCorresponentClasse(const QString& parCostat, const QString& parClasseIva, const QString& parCodiArticle,
                               int parTipusIvaArticle, int parSeccio, QString& parTipusIva, tZ72DadesDeThread* parThread)
{
    const QString codi = parCodiArticle.trimmed();
    if (codi.isEmpty()) {
        parTipusIva.clear();
        return;
    }
    // A free line (code 0) has no article to take a rate from, so type 1 counts as its own.
    const QString propi = QString::number(codi == QLatin1String("0") ? 1 : parTipusIvaArticle);
    const QChar classe = parClasseIva.trimmed().toUpper().isEmpty() ? QChar() : parClasseIva.trimmed().toUpper().at(0);
    if (parCostat.startsWith(u'C')) {
        if (QStringView(u"AOR").contains(classe)) {
            parTipusIva = propi;
        } else if (classe == u'D') {
            // The retail class (a new customer's and the counter's) sells each article at its own
            // rate: a bar's 10 % is the article's default, never an override of a 21 % bottle. A
            // free line has no article of its own and keeps the retail rate.
            parTipusIva = codi == QLatin1String("0") ? L("2") : propi;
        } else if (QStringView(u"CEVX").contains(classe)) {
            // These classes get type 0, except that I_DEP_EMB and I_DEP_TRA lines get type 3 while
            // EmbalatgeTransportActiu holds, and I_DEP_SUP lines while I_SUP_IRPF is on.
            const int dep = codi == QLatin1String("0") ? 0 : parSeccio / 100;
            const bool embalatgeTransport = EmbalatgeTransportActiu(parThread)
                                            && (dep == Departament(parThread, "I_DEP_EMB")
                                                || dep == Departament(parThread, "I_DEP_TRA"));
            const bool suplits = OpcioActiva(parThread, L("I_SUP_IRPF")) && dep == Departament(parThread, "I_DEP_SUP");
            parTipusIva = embalatgeTransport || suplits ? L("3") : L("0");
        } else if (classe == u'G') {
            parTipusIva = L("1");
        }
    } else if (QStringView(u"ACIJNOR").contains(classe)) {
        // The same letter can act differently on each side: C takes the article's type here but 0
        // or 3 in sales, and D and G have no rule here.
        parTipusIva = propi;
    } else if (QStringView(u"EV").contains(classe)) {
        parTipusIva = L("0");
    }
}

// The date is recomputed from the stored invoices, so a call after one is deleted or redated can
// also move it back. The invoice change must already be visible on this connection.
bool ActualitzaDataUltimaOperacio(int parCostat, int parNumero, tZ72DadesDeThread* parThread)
{
    if (parThread == nullptr || !parThread->ConnexioEmpresa().Connected())
        return false;
    const bool client = parCostat == 1;
    dal::Connection& c = parThread->ConnexioEmpresa();
    QVariant valor;
    {
        // MAX over no rows still returns one row, holding null, so a null value rather than Eof
        // means no invoice. A failed read returns before anything is written. The block closes the
        // query before the later statements run.
        dal::Query q(c, client ? L("SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE (F_CANAL='C') AND (F_NUM_CLI=:num)")
                               : L("SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE (F_CANAL='P') AND (F_NUM_PRO=:num)"));
        q.SetParam(L("num"), parNumero);
        if (!q.Open())
            return false;
        if (!q.Eof())
            valor = q.Value(0);
    }
    if (valor.isNull() && parThread->ConnexioEmpresaAnterior().Connected()) {
        dal::Query q(parThread->ConnexioEmpresaAnterior(),
                     client ? L("SELECT C_ULT_VEN FROM KDCLI WHERE C_NUMERO=:num")
                            : L("SELECT P_ULT_COMP FROM KDPRO WHERE P_NUMERO=:num"));
        q.SetParam(L("num"), parNumero);
        if (q.Open() && !q.Eof())
            valor = q.Value(0);
    }
    QVariantMap p{{L("num"), parNumero}};
    QString sql;
    // Null goes in as a literal, so the date parameter is added only for the SQL that names it.
    if (valor.isNull()) {
        sql = client ? L("UPDATE KDCLI SET C_ULT_VEN=NULL WHERE C_NUMERO=:num")
                     : L("UPDATE KDPRO SET P_ULT_COMP=NULL WHERE P_NUMERO=:num");
    } else {
        // The value can come as a date, a timestamp or text; only the day is kept.
        const QDate data = valor.typeId() == QMetaType::QDate ? valor.toDate()
                           : valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date()
                                                                     : DataDeTextOAvui(valor.toString()).date();
        p[L("data")] = data;
        sql = client ? L("UPDATE KDCLI SET C_ULT_VEN=:data WHERE C_NUMERO=:num")
                     : L("UPDATE KDPRO SET P_ULT_COMP=:data WHERE P_NUMERO=:num");
    }
    return c.ExecSQL(sql, p);
}

void DonaDatesLiniesPendentsConnexio(int parNumero, tKDCondicioLiniesPendents parCondicio, int parEstatMinim,
                                     int parEstatMaxim, const QString& parCostat, const QDate& parUltimaDefecte,
                                     QDate& parPrimera, QDate& parUltima, dal::Connection& parConnexio)
{
    // These values stand when KDINI cannot be read or has no row: the current year, and no
    // separate range of L_NUM_PCL numbers.
    int exercici = QDate::currentDate().year();
    bool preclients = false;
    int primerPreclient = 0;
    {
        dal::Query q(parConnexio, L("SELECT I_EJERCIC, I_PRECLI, I_NPRECLI FROM KDINI"));
        if (q.Open() && !q.Eof()) {
            exercici = TextAEnter(q.Value(0).toString());
            preclients = q.Value(1).toString().trimmed().toUpper() == QLatin1String("S");
            primerPreclient = TextAEnter(q.Value(2).toString());
        }
    }
    // The defaults are set before the main query, so a failed open still leaves a range.
    parPrimera = QDate(exercici, 1, 1);
    parUltima = parUltimaDefecte;
    // With I_PRECLI on and I_NPRECLI at 90000, number 90012 is searched in L_NUM_PCL and 512 in
    // L_NUM_CLI. The column name is joined into the SQL because it cannot be bound; it is one of
    // three literals.
    const QString columna = parCostat == QLatin1String("P") ? L("L_NUM_PRO")
                            : preclients && primerPreclient > 0 && parNumero >= primerPreclient ? L("L_NUM_PCL")
                                                                                                : L("L_NUM_CLI");
    QString sql = L("SELECT MIN(L_FECH_DOC),MAX(L_FECH_DOC) FROM KDLIN WHERE (L_ST_STOCK>=:par0) AND "
                    "(L_ST_STOCK<=:P1) AND (L_CANAL LIKE :P2) AND (")
                  + columna + L("=:P3)");
    const QString condicio = CondicioSQL(parCondicio);
    if (!condicio.isEmpty())
        sql += L(" AND (") + condicio + L(")");
    dal::Query q(parConnexio, sql);
    q.SetParam(L("par0"), parEstatMinim);
    q.SetParam(L("P1"), parEstatMaxim);
    // The side works as a prefix: C matches any channel that begins with C.
    q.SetParam(L("P2"), parCostat + L("%"));
    q.SetParam(L("P3"), parNumero);
    if (!q.Open() || q.Eof())
        return;
    const QVariant minim = q.Value(0), maxim = q.Value(1);
    // Without matching lines the aggregates return a row with two nulls and the defaults stay. One
    // dated line is enough to fill both ends.
    if (!minim.isNull() || !maxim.isNull()) {
        const auto data = [](const QVariant& v) {
            return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        };
        parPrimera = data(minim);
        parUltima = data(maxim);
    }
}

void DonaDatesLiniesPendents(int parNumero, tKDCondicioLiniesPendents parCondicio, int parEstatMinim, int parEstatMaxim,
                             const QString& parCostat, const QDate& parUltimaDefecte, QDate& parPrimera,
                             QDate& parUltima, tZ72DadesDeThread* parThread)
{
    // Without an open company connection the first date stays null instead of 1 January, because
    // the fiscal year is not read.
    parPrimera = QDate();
    parUltima = parUltimaDefecte;
    if (parThread == nullptr || !parThread->ConnexioEmpresa().Connected())
        return;
    DonaDatesLiniesPendentsConnexio(parNumero, parCondicio, parEstatMinim, parEstatMaxim, parCostat, parUltimaDefecte,
                                    parPrimera, parUltima, parThread->ConnexioEmpresa());
}

// The 64-bit parameter lets the limit be checked before narrowing to int: 999999 comes back
// unchanged, 1000000 throws.
int LimitaNumeroLinia(qint64 parNumero)
{
    if (parNumero >= 1000000)
        throw Exception(QStringLiteral("El documento ya tiene el número máximo de líneas (999.999)."));
    return int(parNumero);
}

bool ObreArticleSeccioParticipant(int parQuina, bool parCompres, const QString& parCodiArticle,
                                  const QVariant& parNumeroPart, const QVariant& parNumeroVenedor, QString& parValor,
                                  tZ72DadesDeThread* parThread)
{
    parValor.clear();
    const int costat = parCompres ? 1 : 0;
    // The suffix stays empty unless the requested variable is configurable on that side, which
    // ends the call with false. Variable 1 in purchases reads S_FOC_C1; the combined one in sales
    // reads S_FOR_C1_2.
    QString sufix;
    if (parQuina == 0 && DonaTipusVariable1(costat, parThread) == topc1_Configurable)
        sufix = L("1");
    else if (parQuina == 1 && DonaTipusVariable2(costat, parThread) == topc2_Configurable)
        sufix = L("2");
    else if (parQuina == 2 && DonaTipusVariables12(costat, parThread) == topc12_Configurable)
        sufix = L("1_2");
    if (sufix.isEmpty() || parThread == nullptr || !parThread->ConnexioEmpresa().Connected())
        return false;
    const QString columna = (parCompres ? L("S_FOC_C") : L("S_FOR_C")) + sufix;
    // Left joins keep the article's row even when its section, party or salesman does not exist.
    QString sql = L("SELECT * FROM KDART LEFT JOIN KDSEC ON A_SECCION=S_NUMERO ");
    const bool ambPart = !parNumeroPart.isNull();
    // A given salesman replaces the customer's own in the join, but only in sales with a party.
    // These two flags shape the SQL and also choose the parameters bound below, so both uses must
    // change together.
    const bool ambVenedor = ambPart && !parCompres && !parNumeroVenedor.isNull();
    if (ambPart) {
        if (parCompres)
            sql += L("LEFT JOIN KDPRO ON P_NUMERO=:numclipro ");
        else if (!ambVenedor)
            sql += L("LEFT JOIN KDCLI ON C_NUMERO=:numclipro LEFT JOIN KDVEN ON C_NUM_VEN=V_NUMERO ");
        else
            sql += L("LEFT JOIN KDCLI ON C_NUMERO=:numclipro LEFT JOIN KDVEN ON V_NUMERO=:numven ");
    }
    sql += L("WHERE A_CODIGO=:codigo ");
    try {
        // The settings first: reading them may end the reads open on the company connection.
        tLLAvaluador av;
        AfegeixVariablesINIAvaluador(av, parThread);
        dal::Query q(parThread->ConnexioEmpresa(), sql);
        q.SetParam(L("codigo"), parCodiArticle);
        if (ambPart)
            q.SetParam(L("numclipro"), parNumeroPart);
        if (ambVenedor)
            q.SetParam(L("numven"), parNumeroVenedor);
        if (!q.Open())
            return false;
        // An unknown article or a missing formula column counts as an empty formula, so it gives
        // true with empty text, not a failure.
        const QString formula = q.Eof() || q.FieldIndex(columna) < 0 ? QString() : q.Value(columna).toString().trimmed();
        if (formula.isEmpty())
            return true;
        av.SetQuerySQL(&q);
        const int n = av.Compila(formula);
        av.Avalua(n);
        parValor = av.Resultat(n).toString().left(parQuina == 2 ? 16 : 8);
        // Detaches the evaluator from q, which is destroyed before av because it was declared
        // later.
        av.SetQuerySQL(nullptr);
        return true;
    } catch (...) {
        // An exception while reading or evaluating does not reach the caller; it becomes false
        // with no partial text.
        parValor.clear();
        return false;
    }
}
