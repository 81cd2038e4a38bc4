/*
 * Turns the ticket lines still marked 'N' up to a limit date into invoices of customer 0.
 * AcumulaTiquetsEnFactura drives the run: it reads lines and payment rows once into memory, cuts
 * the lines into invoices, and writes each invoice in a transaction of its own together with the
 * marks on its tickets. Equal articles merge while an invoice is built, and a pool of payments per
 * remittance bank, carried from one invoice to the next, decides how the receipts are split. The
 * last invoice receives the cents by which invoices and tickets differ, so it must be written
 * after all the others.
 */
#include "VQ.Tractaments.FATI.Proces.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.Rebuts.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DataStatements.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <algorithm>

namespace {

// Latin-1 is enough for SQL and keys, which are plain ASCII; texts with accents go through Texte,
// which reads its default as UTF-8.
QString L(const char* s) { return QString::fromLatin1(s); }
// A Money inside a QVariant keeps its exact type up to the query or the totals, with no passage
// through double.
QVariant V(Money m) { return QVariant::fromValue(m); }

Money M(const QVariant& v) { return VariantAMoneda(v); }

// Gives the translated text, or parDefecte when the lookup yields nothing or just the number
// itself: an answer of "92600" for text 92600 counts as not translated.
QString Texte(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

Money Abs(Money m) { return m < Money() ? -m : m; }

// The columns of an invoice line the run writes; the value of column C comes from key "pC" of a
// line row.
const char* const kColumnesLinia[] = {"CANAL",    "SERIE",   "NUM_DOC", "LINEA",   "NUM_CLI",  "DTO_GEN",
                                      "DTO_PP",   "FOR_PAGO", "REM_BCO", "FECH_DOC", "CODIGO",  "DESCRIP",
                                      "TIPO_IVA", "DTO",     "P_UNIT",  "SECCION", "ALMACEN_S", "NUM_VEN",
                                      "ST_STOCK", "USUARIO", "CANTIDAD", "IMP_COM", "IMP_BEN"};
// 23 columns, which is also the stride between the parameters of two rows in a statement of many
// rows.
constexpr qsizetype kNombreColumnesLinia = qsizetype(std::size(kColumnesLinia));

// Lines one statement inserts where the engine takes many rows in one INSERT (MariaDB); what is
// left goes eight to a statement, then one by one. Other engines insert them one by one.
constexpr int kLiniesPerSentencia = 32;

// "INSERT INTO KDLIN (...) VALUES (...)" with parFiles rows of parameters, numbered by row.
QString InsertLinies(int parFiles)
{
    // The parameters come out row by row in the order of kColumnesLinia: ":pCANAL_0" to
    // ":pIMP_BEN_0", then ":pCANAL_1" and so on. TancaFactura sets them by position, so the text
    // must keep this order.
    QStringList columnes, files;
    for (const char* c : kColumnesLinia)
        columnes << L("L_") + L(c);
    for (int f = 0; f < parFiles; ++f) {
        QStringList valors;
        for (const char* c : kColumnesLinia)
            valors << L(":p") + L(c) + u'_' + QString::number(f);
        files << u'(' + valors.join(u',') + u')';
    }
    return L("INSERT INTO KDLIN (") + columnes.join(u',') + L(") VALUES ") + files.join(u',');
}

// The parameter names are the keys CreaCapcaleraFactura puts in its map, amounts included. A field
// added here needs its key there too, because that method sets every key of the map without
// checking names.
const QString kInsertCapcalera = QStringLiteral(
    "INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_STATUS,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_DOM_CLPR,F_LOC_CLPR,"
    "F_NIF_CLPR,F_SBC_CLPR,F_DIAPAGOA,F_DIAPAGOB,F_SBC_CNTP,F_IMP_IVA,F_RET_IRPF,F_T_IRPF,F_T_IVA1,F_T_RE1,F_B_IMPO1,"
    "F_IMP_IVA1,F_T_IVA2,F_T_RE2,F_B_IMPO2,F_IMP_IVA2,F_T_IVA3,F_T_RE3,F_B_IMPO3,F_IMP_IVA3,F_IMP_DTO,F_IMP_DPP,"
    "F_TOTAL,F_PEN_COBR,F_FOR_PAGO,F_IMP_DEP0,F_IMP_DEP1,F_IMP_DEP2,F_IMP_DEP3,F_IMP_DEP4,F_IMP_DEP5,F_IMP_DEP6,"
    "F_IMP_DEP7,F_IMP_DEP8,F_IMP_DEP9,F_REM_BCO,F_NUM_VEN,F_IMP_COMI,F_IMP_BEN) VALUES (:VCANAL,:VSERIE,:VNUMDOC,"
    ":VSTATUS,:VFECHFAC,:VNUMCLI,:VEMPRESA,:VDOMICIL,:VLOCALID,:VNIF,:VSUBCTA,:VDIAPAGOA,:VDIAPAGOB,:VSBCCNTP,"
    ":VIMPIVA,:VRETIRPF,:VTIRPF,:VTIVA1,:VTRE1,:VBIMPO1,:VIMPIVA1,:VTIVA2,:VTRE2,:VBIMPO2,:VIMPIVA2,:VTIVA3,:VTRE3,"
    ":VBIMPO3,:VIMPIVA3,:VIMPDTO,:VIMPDPP,:VTOTAL,:VPENCOBR,:VFORPAGO,:VIMPDEP0,:VIMPDEP1,:VIMPDEP2,:VIMPDEP3,"
    ":VIMPDEP4,:VIMPDEP5,:VIMPDEP6,:VIMPDEP7,:VIMPDEP8,:VIMPDEP9,:VREMBCO,:VNUMVEN,:VIMPCOMI,:VIMPBEN)");

// Rewrites the amounts that CreaCapcaleraFactura stored as 0, once the lines are known. Step 6 of
// TancaFactura has to supply every parameter, unused VAT bands included, and the three key fields
// pick out the one header.
const QString kUpdateCapcalera = QStringLiteral(
    "UPDATE KDFAC SET F_IMP_IVA=:VIMPIVA,F_RET_IRPF=:VRETIRPF,F_T_IRPF=:VTIRPF,F_T_IVA1=:VTIVA1,F_T_RE1=:VTRE1,"
    "F_B_IMPO1=:VBIMPO1,F_IMP_IVA1=:VIMPIVA1,F_T_IVA2=:VTIVA2,F_T_RE2=:VTRE2,F_B_IMPO2=:VBIMPO2,F_IMP_IVA2=:VIMPIVA2,"
    "F_T_IVA3=:VTIVA3,F_T_RE3=:VTRE3,F_B_IMPO3=:VBIMPO3,F_IMP_IVA3=:VIMPIVA3,F_IMP_DTO=:VIMPDTO,F_IMP_DPP=:VIMPDPP,"
    "F_TOTAL=:VTOTAL,F_PEN_COBR=:VPENCOBR,F_IMP_DEP0=:VIMPDEP0,F_IMP_DEP1=:VIMPDEP1,F_IMP_DEP2=:VIMPDEP2,"
    "F_IMP_DEP3=:VIMPDEP3,F_IMP_DEP4=:VIMPDEP4,F_IMP_DEP5=:VIMPDEP5,F_IMP_DEP6=:VIMPDEP6,F_IMP_DEP7=:VIMPDEP7,"
    "F_IMP_DEP8=:VIMPDEP8,F_IMP_DEP9=:VIMPDEP9,F_IMP_COMI=:VIMPCOMI,F_IMP_BEN=:VIMPBEN WHERE (F_CANAL=:VCANAL) AND "
    "(F_SERIE=:VSERIE) AND (F_NUM_FAC=:VNUMDOC)");

// How many times a statement is run again after a row it waited for was changed meanwhile.
constexpr int kMaxIntentsFilaCanviada = 20;

// Runs a prepared statement with these values; throws on failure. A workstation posting a ticket
// meanwhile holds the article's stock rows until it commits: the statement waits for them (the
// transaction's lock wait), and where the engine then reports the row as changed by the other
// (Firebird's update conflict) the statement is run again and reads it as committed. A wait that
// runs out, or a transaction the engine rolled back, ends the invoice.
void ExecutaAmbValors(dal::Query& parQuery, dal::Engine parMotor)
{
    // The count starts at 1, so a statement runs at most 20 times: the 20th failure satisfies
    // intent >= kMaxIntentsFilaCanviada and throws.
    for (int intent = 1;; ++intent) {
        if (parQuery.Exec())
            return;
        const dal::DbError e = parQuery.LastError();
        // Running again makes sense for one case only: a lock conflict that is not an expired
        // wait, in a transaction that still lives. After a rollback by the engine a new try would
        // write outside the work already lost, so it throws at once.
        if (!EsBloqueigBD(e) || e.isLockTimeout() || TransaccioDesfetaBD(e, parMotor) || intent >= kMaxIntentsFilaCanviada)
            LlencaErrorBD(parQuery.SQL(), e);
    }
}

// Sets only the values whose name the statement has and ignores the rest, so a map may hold more
// keys than the statement uses. The names are compared in upper case.
void Executa(dal::Query& parQuery, const QVariantMap& parValors, dal::Engine parMotor)
{
    const QStringList noms = parQuery.ParamNames();
    for (auto it = parValors.cbegin(); it != parValors.cend(); ++it)
        if (noms.contains(it.key().toUpper()))
            parQuery.SetParam(it.key(), it.value());
    ExecutaAmbValors(parQuery, parMotor);
}

// Keys an invoice marks in one statement: its ticket lines and payment rows are marked a few
// statements per invoice, not one per row.
constexpr int kClausPerSentencia = 64;

// "UPDATE ... WHERE (parFiltre) AND ((cond 0) OR ... (cond n-1))", each condition parCondicio with
// its parameters numbered ("#" in parCondicio becomes the key's place). Every statement of a
// table has the same text, so it stays prepared for the whole run.
QString SentenciaDeClaus(const char* parInici, const char* parCondicio)
{
    // Each "#" takes the number of the place, so "T_NUMERO=:N#" becomes ":N0" to ":N63". The text
    // does not depend on how many keys there are to mark, and PosaClaus fills the places left
    // over.
    QStringList condicions;
    for (int i = 0; i < kClausPerSentencia; ++i)
        condicions << L(parCondicio).replace(u'#', QString::number(i));
    // parInici must already hold a WHERE with some condition, since what follows is joined with
    // AND.
    return L(parInici) + L(" AND (") + condicions.join(L(" OR ")) + u')';
}

// Sets the values of keys [parDe, parDe + kClausPerSentencia) of parClaus, each parValors wide; the
// places past the end repeat the first key, which a WHERE counts once.
template <typename Clau, typename Valors>
void PosaClaus(dal::Query& parQuery, const QList<Clau>& parClaus, qsizetype parDe, Valors parValors)
{
    // With 70 keys the second statement starts at parDe 64: places 0 to 5 take keys 64 to 69 and
    // places 6 to 63 repeat key 64. parDe must be a valid index, so the callers loop only while it
    // is below the size of the list.
    for (int i = 0; i < kClausPerSentencia; ++i) {
        const Clau& c = parClaus.at(parDe + i < parClaus.size() ? parDe + i : parDe);
        const QVariantList v = parValors(c);
        // Parameters are set by position: with three values per key, key 2 fills places 6, 7 and
        // 8. parValors must return the values in the order in which the condition names them, and
        // the same number for each key.
        for (qsizetype k = 0; k < v.size(); ++k)
            parQuery.SetParamAt(i * v.size() + k, v.at(k));
    }
}

// An invoice of the cash customer with every amount 0.
QVariantMap ImportsBuits()
{
    QVariantMap v;
    for (const char* n : {"VIMPIVA", "VRETIRPF", "VTIRPF", "VTIVA1", "VTRE1", "VBIMPO1", "VIMPIVA1", "VTIVA2", "VTRE2",
                          "VBIMPO2", "VIMPIVA2", "VTIVA3", "VTRE3", "VBIMPO3", "VIMPIVA3", "VIMPDTO", "VIMPDPP", "VTOTAL",
                          "VPENCOBR", "VIMPCOMI", "VIMPBEN"})
        v.insert(L(n), V(Money()));
    // The ten department amounts have numbered names, VIMPDEP0 to VIMPDEP9, matching the ten
    // places of the array that SumaFilaATotals fills.
    for (int i = 0; i < 10; ++i)
        v.insert(L("VIMPDEP") + QString::number(i), V(Money()));
    return v;
}

// The first number out of range: invoices go up to 999,999. TancaFactura also subtracts it from a
// higher ticket number before printing it in the description line.
constexpr int kNumeroMaxim = 1000000;

}  // namespace

// --- Merged lines --------------------------------------------------------------------------------

void tVQFATILiniesAcumulables::AcumulaLinia(const QString& parCodi, int parTipusIva, int parSeccio,
                                            const QString& parDescripcio, Money parComissio, Money parBenefici,
                                            Money parPreuUnit, Money parQuantitat, int parDto)
{
    // QString's operator< compares UTF-16 code units: "0010" < "0100" < "10".
    auto fi = std::upper_bound(Linies.begin(), Linies.end(), parCodi,
                               [](const QString& c, const tVQFATILiniaAcumulable& l) { return c < l.Codi; });
    // The search walks back from the end of the lines with this code, since one code can have
    // several entries, one for each pair of VAT type and discount.
    auto trobada = Linies.end();
    for (auto it = fi; it != Linies.begin();) {
        --it;
        if (it->Codi != parCodi)
            break;
        // The price is not part of the match: the same article at two prices merges and gets an
        // average price. The VAT type and the discount must agree, because one invoice line can
        // carry only one of each.
        if (it->TipusIva == parTipusIva && it->Dto == parDto) {
            trobada = it;
            break;
        }
    }
    // The new entry goes in at the upper bound, after the others of its code, which keeps the list
    // sorted for the next binary search. Description and section stay those of the first line
    // merged.
    if (trobada == Linies.end()) {
        tVQFATILiniaAcumulable nova;
        nova.Codi = parCodi;
        nova.TipusIva = parTipusIva;
        nova.Dto = parDto;
        nova.Descripcio = parDescripcio;
        nova.Seccio = parSeccio;
        trobada = Linies.insert(fi, nova);
    }
    tVQFATILiniaAcumulable& l = *trobada;
    // The amount is quantity by price before any discount; the discount stays in Dto and is
    // applied when the written line is totalled.
    const Money import = MultiplicaMoneda(parQuantitat, parPreuUnit);
    // Sales and returns are also summed apart, because LiniesAEscriure needs them when the
    // quantities cancel out.
    if (parQuantitat < Money()) {
        l.QuantitatDevolucions += parQuantitat;
        l.ImportDevolucions += import;
    } else {
        l.QuantitatVendes += parQuantitat;
        l.ImportVendes += import;
    }
    l.Quantitat += parQuantitat;
    l.Import += import;
    // The average price is worked out again from the sums: 2 at 3.00 and 1 at 4.50 give 10.50 over
    // 3, so 3.50. With a net quantity of zero there is nothing to divide by and the price is 0.
    l.PreuUnit = l.Quantitat.isZero() ? Money() : DivideixMoneda(l.Import, l.Quantitat);
    l.Benefici += parBenefici;
    l.Comissio += parComissio;
}

// Gives one line in the normal case and two when the quantity nets to zero but the amount does
// not. Selling 1 at 5.00 and returning 1 at 4.00 leaves quantity 0 and amount 1.00, which no
// single price can express, so it writes 1 at 5.00 and -1 at 4.00. Neither division is by zero
// there, since an amount can only come from nonzero quantities. Profit and commission go whole on
// the first line so that they count once.
QList<tVQFATILiniaEscrita> tVQFATILiniesAcumulables::LiniesAEscriure(const tVQFATILiniaAcumulable& l)
{
    if (!l.Quantitat.isZero() || l.Import.isZero())
        return {{l.Quantitat, l.PreuUnit, l.Benefici, l.Comissio}};
    // The quantities cancel out but the amounts do not: sales and returns apart.
    return {{l.QuantitatVendes, DivideixMoneda(l.ImportVendes, l.QuantitatVendes), l.Benefici, l.Comissio},
            {l.QuantitatDevolucions, DivideixMoneda(l.ImportDevolucions, l.QuantitatDevolucions), Money(), Money()}};
}

// --- Payments by remittance ---------------------------------------------------------------------

int tVQFATICobrosBancRemeses::AfegeixCobrament(int parRemesa, Money parImport)
{
    // One entry per remittance bank: a later payment of the same bank raises its total. The index
    // is returned, and not a reference, because appending may move the elements.
    for (int i = 0; i < Cobros.size(); ++i)
        if (Cobros[i].BancRemesa == parRemesa) {
            Cobros[i].Total += parImport;
            return i;
        }
    tVQFATICobroBancRemesa c;
    c.BancRemesa = parRemesa;
    c.Total = parImport;
    Cobros.append(c);
    return int(Cobros.size()) - 1;
}

Money tVQFATICobrosBancRemeses::Pren(tVQFATICobroBancRemesa& e, int parTiquet, Money parDemanat)
{
    const Money disponible = e.Total - e.Usat;
    // For a negative demand the comparison turns round: asking -5.00 where -3.00 is left exhausts
    // the entry and leaves -2.00 to find elsewhere.
    const bool tot = (parDemanat >= Money() && parDemanat >= disponible) || (parDemanat < Money() && parDemanat <= disponible);
    const Money pres = tot ? disponible : parDemanat;
    e.Usat += pres;
    e.DarrerTiquetAcumulat = parTiquet;
    return pres;
}

// The payment goes into the pool before the demand is taken out of it. The result is the part of
// the demand not covered, which the caller passes on to the ticket's next payment row.
Money tVQFATICobrosBancRemeses::UsaCobrament(int parRemesa, int parTiquet, Money parDemanat, Money parPagat)
{
    const int i = AfegeixCobrament(parRemesa, parPagat);
    return parDemanat - Pren(Cobros[i], parTiquet, parDemanat);
}

// Covers a further line of a ticket whose payment rows are already in the pool. Only entries last
// drawn on by this same ticket are used, in the order they were created. An amount that finds no
// entry is not lost: it shows up in ReparteixRebuts as a difference from the invoice total.
void tVQFATICobrosBancRemeses::DistribueixCobrament(int parTiquet, Money parImport)
{
    for (tVQFATICobroBancRemesa& e : Cobros) {
        if (parImport.isZero())
            break;
        if (e.DarrerTiquetAcumulat == parTiquet)
            parImport -= Pren(e, parTiquet, parImport);
    }
}

void tVQFATICobrosBancRemeses::ReparteixRebuts(Money parTotal, Money parSumaRR, Money parSumaPE,
                                               QList<Money>& parImports, QStringList& parCodis)
{
    parImports.clear();
    parCodis.clear();
    const auto usada = [](const tVQFATICobroBancRemesa& e) { return !e.Total.isZero() && !e.Usat.isZero(); };
    Money u;
    for (const tVQFATICobroBancRemesa& e : std::as_const(Cobros))
        if (usada(e))
            u += e.Usat;
    // What the payments do not explain, such as tickets without payment rows or rounding, becomes
    // a first "0000" amount, so that the receipts add up to the total. It can be negative.
    if (u != parTotal) {
        parImports.append(parTotal - u);
        parCodis.append(L("0000"));
    }
    int efectiu = -1;
    for (int i = 0; i < Cobros.size(); ++i)
        if (Cobros[i].BancRemesa == 0 && usada(Cobros[i])) {
            efectiu = i;
            break;
        }
    if (efectiu >= 0) {
        tVQFATICobroBancRemesa& e = Cobros[efectiu];
        // Without a difference there is no entry to add to yet, so an empty one is made; with one,
        // bank 0 joins it and both share the code "0000".
        if (parImports.isEmpty()) {
            parImports.append(Money());
            parCodis.append(QString());
        }
        // The RR and PE payments were drawn from the pool like any other, and are taken off here,
        // from the amount of bank 0.
        parImports.last() += e.Usat - parSumaRR - parSumaPE;
        parCodis.last() = L("0000");
        // The unused rest of the entry stays in Total for the next invoice, which may hold more
        // lines of the same ticket.
        e.Total -= e.Usat;
        e.Usat = Money();
    }
    for (int i = 0; i < Cobros.size(); ++i) {
        tVQFATICobroBancRemesa& e = Cobros[i];
        if (i == efectiu || !usada(e))
            continue;
        // A remittance of three digits keeps its first two.
        parImports.append(e.Usat);
        // Bank 5 gives "0500", bank 12 gives "1200" and bank 123 also "1200".
        parCodis.append(QString::number(e.BancRemesa).rightJustified(2, u'0').left(2) + L("00"));
        e.Total -= e.Usat;
        e.Usat = Money();
    }
    if (parImports.isEmpty()) {
        parImports.append(Money());
        parCodis.append(L("0000"));
    }
    // What this invoice did not take stays for the next one.
    for (tVQFATICobroBancRemesa& e : Cobros)
        e.Usat = Money();
}

// --- The run -------------------------------------------------------------------------------------

tVQFATIProces::tVQFATIProces(tZ72DadesDeThread& parThread) : fThread(parThread) {}

// Loads the run's data in one read-only transaction: the unmarked ticket lines, their payment rows
// and the row of customer 0. Each query sits in a block of its own so that it is gone before the
// transaction ends. Everything later works on these copies, which is why EscriuFactura checks,
// when it marks, that the lines are still as they were read.
void tVQFATIProces::LlegeixDades()
{
    dal::Connection& con = fThread.ConnexioEmpresa();
    dal::TransactionOptions opcions;
    opcions.readOnly = true;
    dal::Transaction lectura(con, opcions);
    if (!lectura.Start())
        LlencaErrorBD(QString(), lectura.LastError());
    {
        // The order matters: ParteixEnFactures compares a line only with the invoice before it, so
        // waiter and warehouse must come grouped, and consecutive lines of a ticket must be
        // neighbours for the marks to go by ranges.
        dal::Query q(con, L("SELECT T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_TIP_IVA,T_DTO,T_CANTIDAD,"
                            "T_P_UNIT,T_SECCION,T_ALMACEN,T_IMP_BEN,T_IMP_COM FROM KDTIK WHERE T_ACUMULAD='N' AND "
                            "T_FECHA<=:PFECHALIMITE ORDER BY T_VEN_CAM,T_ALMACEN,T_NUMERO,T_LINEA"),
                     &lectura);
        q.SetParam(L("PFECHALIMITE"), DataLimit);
        if (!q.Open())
            LlencaErrorBD(q.SQL(), q.LastError());
        for (; !q.Eof(); q.Next()) {
            tVQFATILiniaTiquet t;
            t.Numero = q.Value(0).toInt();
            t.Linia = q.Value(1).toInt();
            t.Data = q.Value(2).toDate();
            t.Cambrer = q.Value(3).toInt();
            // A null code stays apart from an empty one: lines with a null code open no VAT band
            // and are written with a null code, while an empty code is written as "0".
            t.Codi = q.IsNull(4) ? QVariant() : QVariant(q.Value(4).toString().trimmed());
            t.Descripcio = q.Value(5).toString().trimmed();
            t.TipusIva = q.Value(6).toInt();
            t.Dto = PartEnteraDescompte(M(q.Value(7)));
            t.Quantitat = M(q.Value(8));
            t.PreuUnit = M(q.Value(9));
            t.Seccio = q.Value(10).toInt();
            t.Magatzem = q.Value(11).toInt();
            t.Benefici = M(q.Value(12));
            t.Comissio = M(q.Value(13));
            fTiquets.append(t);
        }
        if (q.LastError().isError())
            LlencaErrorBD(q.SQL(), q.LastError());
    }
    // Each payment row once, whatever warehouses the ticket's lines use. The rows are read by the
    // range of the tickets just read (same snapshot) and kept only for those tickets: a subquery
    // over the tickets would be evaluated once per payment row, and on Firebird each evaluation
    // walks the date index over every ticket up to the limit.
    QSet<int> tiquets;
    // Zero stands for no ticket seen yet; the two end as the lowest and highest ticket number
    // read.
    int primer = 0, darrer = 0;
    for (const tVQFATILiniaTiquet& t : std::as_const(fTiquets)) {
        tiquets.insert(t.Numero);
        primer = primer == 0 ? t.Numero : qMin(primer, t.Numero);
        darrer = qMax(darrer, t.Numero);
    }
    if (!tiquets.isEmpty()) {
        dal::Query q(con, L("SELECT J_NUMERO,J_NUM_DOC,J_IMPORTE,J_MONEDA,J_TOTAL,COALESCE(M_BAN_REM,0) AS M_BAN_REM,J_LINEA "
                            "FROM KDCAJ LEFT JOIN KDMCB ON (M_CODIGO=KDCAJ.J_MONEDA) WHERE (KDCAJ.J_SERIE='') AND "
                            "(KDCAJ.J_TIPO_REG='T') AND (COALESCE(KDCAJ.J_TRA_FAC,'')<>'S') AND "
                            "(KDCAJ.J_NUM_DOC>=:PPRIMER) AND (KDCAJ.J_NUM_DOC<=:PDARRER) "
                            "ORDER BY J_NUM_DOC,J_LINEA,J_NUMERO"),
                     &lectura);
        q.SetParam(L("PPRIMER"), primer);
        q.SetParam(L("PDARRER"), darrer);
        if (!q.Open())
            LlencaErrorBD(q.SQL(), q.LastError());
        // The join can give a payment row more than once if several KDMCB rows share a code, so
        // the pair of number and line is kept and only the first appearance counts.
        QSet<QPair<int, int>> vistes;
        for (; !q.Eof(); q.Next()) {
            tVQFATIFilaCaixa c;
            c.Numero = q.Value(0).toInt();
            c.Linia = q.Value(6).toInt();
            // The number range also brings in payments of tickets that were not read: with only
            // tickets 10 and 20 pending, those of ticket 15 are dropped here.
            if (vistes.contains({c.Numero, c.Linia}) || !tiquets.contains(q.Value(1).toInt()))
                continue;
            vistes.insert({c.Numero, c.Linia});
            c.Tiquet = q.Value(1).toInt();
            c.Import = M(q.Value(2));
            c.Moneda = q.Value(3).toString().trimmed();
            c.Total = M(q.Value(4));
            c.BancRemesa = q.Value(5).toInt();
            fCaixa[c.Tiquet].append(c);
        }
        if (q.LastError().isError())
            LlencaErrorBD(q.SQL(), q.LastError());
    }
    {
        dal::Query q(con, L("SELECT C_NUMERO,C_SER_FAC,C_TARIFA,C_CL_IVA,C_SUBCTA,C_DIAPAGOA,C_DIAPAGOB,C_FOR_PAGO "
                            "FROM KDCLI WHERE C_NUMERO=0"),
                     &lectura);
        if (!q.Open())
            LlencaErrorBD(q.SQL(), q.LastError());
        // Customer 0 supplies the price list, the VAT treatment, the subaccount and the payment
        // data of each invoice, so the run cannot go on without that row.
        if (q.Eof())
            throw Exception(Texte(92600, "No existe el cliente de contado (cliente 0)."));
        // The fields are stored by column name in upper case, the form in which they are looked up
        // later, as in "C_SUBCTA".
        for (int i = 0; i < q.FieldCount(); ++i)
            fCacheClient.fPosaValorOpcio(q.FieldName(i).toUpper(), q.Value(i));
    }
    lectura.Commit();
}

// What the line charges, VAT included: VAT is added to the unit price first, then quantity and
// discount are applied. It reads fTarifa and fIvas, so both must be set before the first invoice.
Money tVQFATIProces::ImportLiniaTiquet(const tVQFATILiniaTiquet& l) const
{
    const Money preu = AfegeixIva(NormalitzaTipusIva(l.TipusIva), fIvas, &fThread, l.PreuUnit);
    return CalculaImportLinia(fTarifa, l.Quantitat, preu, Money::fromInteger(l.Dto), Money());
}

// Puts a ticket's payment rows in the pool and covers its first line, parImport, from them. It
// runs once per ticket in the whole run, even if the ticket is split over several invoices,
// because it also adds the ticket to TotalCaixa, against which the last invoice is squared.
void tVQFATIProces::LlegeixCaixaTiquet(int parTiquet, Money parImport)
{
    fTiquetsAmbCaixaLlegida.insert(parTiquet);
    const QList<tVQFATIFilaCaixa> files = fCaixa.value(parTiquet);
    // The ticket's total is on its payment rows; a repeated one counts once.
    Money totalTiquet, sumaImports;
    for (const tVQFATIFilaCaixa& c : files) {
        if (c.Moneda == u"RR")
            fSumaRR += c.Import;
        else if (c.Moneda == u"PE")
            fSumaPE += c.Import;
        // Rows of 30.00 and 20.00 that both carry a total of 50.00 add 50.00 to the run, not
        // 100.00: the first nonzero total is taken.
        if (totalTiquet.isZero())
            totalTiquet = c.Total;
        sumaImports += c.Import;
        // What one payment row leaves uncovered is asked of the next. Anything still open after
        // the last row is left to ReparteixRebuts.
        parImport = CobrosRemesa.UsaCobrament(c.BancRemesa, parTiquet, parImport, c.Import);
        fFilesCaixaFactura.append({c.Numero, c.Linia});
    }
    // All the ticket's lines in the run are summed, not just those of the current invoice, since
    // this is the only time the ticket is counted.
    if (files.isEmpty()) {
        // A ticket without payment rows still counts what its lines charge.
        for (const tVQFATILiniaTiquet& l : std::as_const(fTiquets))
            if (l.Numero == parTiquet)
                TotalCaixa += ImportLiniaTiquet(l);
        return;
    }
    // Rows without a total fall back on the sum of their amounts.
    TotalCaixa += totalTiquet.isZero() ? sumaImports : totalTiquet;
}

// Groups line indexes into invoices, relying on the order the lines were read in. A new invoice
// opens when the waiter or the warehouse changes, or at a fourth VAT type, since the header has
// room for three bands. A ticket can therefore end up on two invoices. Each invoice holds at least
// one line, because one is opened only to receive the line at hand.
QList<tVQFATIProces::Factura> tVQFATIProces::ParteixEnFactures() const
{
    QList<Factura> factures;
    QSet<int> tipus;
    for (int i = 0; i < fTiquets.size(); ++i) {
        const tVQFATILiniaTiquet& t = fTiquets.at(i);
        const int ti = NormalitzaTipusIva(t.TipusIva);
        bool nova = factures.isEmpty() || factures.last().Cambrer != t.Cambrer || factures.last().Magatzem != t.Magatzem;
        // A fourth VAT type starts another invoice; lines without code never do.
        if (!nova && !t.Codi.isNull() && tipus.size() == 3 && !tipus.contains(ti))
            nova = true;
        if (nova) {
            factures.append({t.Cambrer, t.Magatzem, {}});
            tipus.clear();
        }
        if (!t.Codi.isNull())
            tipus.insert(ti);
        factures.last().Files.append(i);
    }
    return factures;
}

// Runs the whole process and must find no open transaction, because each invoice commits by
// itself. A refusal leaves Resultat true with the reason in MissatgeRebuig; Resultat is false when
// there are no lines to invoice. If an invoice fails, the exception ends the run: the invoices
// before it stay committed and the run-wide marks at the end are not made.
void tVQFATIProces::AcumulaTiquetsEnFactura()
{
    Resultat = true;
    dal::Connection& con = fThread.ConnexioEmpresa();
    if (con.InTransaction()) {
        MissatgeRebuig = Texte(56106, "Hay una transacción abierta; termínela antes de agrupar los tickets.");
        return;
    }
    // Run-wide state goes back to empty, so that the same object can run again without mixing in
    // old payments or totals.
    fCacheClient = tZ72Opcions();
    LiniesAcumulables.BuidaLinies();
    CobrosRemesa.Cobros.clear();
    OmpleTaulaIvas(&fThread, fIvas);
    fTiquets.clear();
    fCaixa.clear();
    fTiquetsAmbCaixaLlegida.clear();
    FacturesCreades.clear();
    TotalCaixa = Money();
    fTotalsFinalitzats = Money();
    PrimerTiquet = UltimTiquet = 0;

    LlegeixDades();
    Resultat = !fTiquets.isEmpty();
    if (!Resultat)
        return;
    // The price list comes from customer 0, so this has to follow LlegeixDades and come before any
    // amount is worked out.
    fTarifa = DonaTarifaClient(fCacheClient);
    fPreusAmbIva = PreuAmbIvaSegonsNivell(fTarifa, &fThread);
    for (const tVQFATILiniaTiquet& t : std::as_const(fTiquets)) {
        if (PrimerTiquet == 0 || t.Numero < PrimerTiquet)
            PrimerTiquet = t.Numero;
        UltimTiquet = qMax(UltimTiquet, t.Numero);
    }

    // Each invoice runs the same statements: they stay prepared for the whole run.
    dal::StatementReuse reutilitza(con);
    const QList<Factura> factures = ParteixEnFactures();
    for (int i = 0; i < factures.size(); ++i) {
        if (OnProgres)
            OnProgres(i, int(factures.size()));
        // The flag for the last invoice tells TancaFactura to add the rounding adjustment; by then
        // every ticket has been counted in TotalCaixa.
        EscriuFactura(factures.at(i), i == factures.size() - 1);
    }
    if (OnProgres)
        OnProgres(int(factures.size()), int(factures.size()));

    // The run-wide marks: every payment row of the tickets in the run's range, and unless tickets
    // are invoiced one by one, every ticket line up to the run's last ticket, not only the rows
    // each invoice marked (a payment row of a ticket without lines, a line neither 'N' nor 'S').
    tKDOperacioBD op(&con);
    op.Executa(L("UPDATE KDCAJ SET J_TRA_FAC=:pTRAFAC WHERE (J_TIPO_REG='T') AND (J_NUM_DOC>=:pPRIMERNUMERO) AND "
                 "(J_NUM_DOC<=:pULTIMNUMERO) AND (TRIM(J_SERIE)='') AND (COALESCE(J_TRA_FAC,'')<>:pTRAFAC) AND "
                 "(J_FECHA<=:PFECHALIMITE)"),
               {{L("pTRAFAC"), L("S")},
                {L("pPRIMERNUMERO"), PrimerTiquet},
                {L("pULTIMNUMERO"), UltimTiquet},
                {L("PFECHALIMITE"), DataLimit}});
    if (ValorOpcio(&fThread, L("I_FACT_TIC")).trimmed() != u"I")
        op.Executa(L("UPDATE KDTIK SET T_ACUMULAD='S' WHERE (COALESCE(T_ACUMULAD,'')<>'S') AND "
                     "(T_FECHA<=:PFECHALIMITE) AND (T_NUMERO<=:pULTIMNUMERO)"),
                   {{L("PFECHALIMITE"), DataLimit}, {L("pULTIMNUMERO"), UltimTiquet}});
    // The date of the last sale of customer 0 becomes the invoice date of the run.
    op.Executa(L("UPDATE KDCLI SET C_ULT_VEN=:data WHERE C_NUMERO=:num"),
               {{L("data"), DataFactura}, {L("num"), fCacheClient.fBuscaValorOpcio(L("C_NUMERO")).toInt()}});
    op.Confirma();
}

// Writes one invoice from start to end in its own transaction: header, lines, totals, receipts,
// and the marks on its tickets and payments. Either all of it is committed or none. Any Exception
// rolls back and is thrown again with the invoice's position, waiter and ticket numbers in front
// of the original message.
void tVQFATIProces::EscriuFactura(const Factura& f, bool parDarrera)
{
    dal::Connection& con = fThread.ConnexioEmpresa();
    dal::TransactionOptions opcions;
    // Limits how long a statement waits for rows held by another transaction; when the wait runs
    // out, ExecutaAmbValors throws and the invoice is rolled back.
    opcions.lockTimeout = 10;
    dal::Transaction t(con, opcions);
    if (!t.Start())
        LlencaErrorBD(QString(), t.LastError());
    const int index = int(FacturesCreades.size());
    try {
        // Only the state of one invoice is cleared here. The payment pool and the set of tickets
        // already read must survive, because a ticket may continue on the next invoice.
        fCambrer = f.Cambrer;
        fMagatzem = f.Magatzem;
        fNumeroFactura = 0;
        fComptadorLinies = 0;
        fPrimerTiquetFactura = fUltimTiquet = 0;
        fPrimerTipusIva = -1;
        fTipusUsats = {};
        fLot.clear();
        fSumaRR = fSumaPE = Money();
        fFilesCaixaFactura.clear();
        LiniesAcumulables.BuidaLinies();
        // The header goes first because every line carries the invoice number, which FilaLinia
        // takes from fNumeroFactura.
        fNumeroFactura = CreaCapcaleraFactura(t);

        int anterior = 0;
        for (int fila : f.Files) {
            const tVQFATILiniaTiquet& r = fTiquets.at(fila);
            const int tipus = NormalitzaTipusIva(r.TipusIva);
            if (!r.Codi.isNull()) {
                // Marks the VAT types the header may show as bands; like ParteixEnFactures, it
                // leaves out lines with a null code.
                fTipusUsats[size_t(tipus)] = true;
                if (fPrimerTipusIva < 0)
                    fPrimerTipusIva = tipus;
            }
            const QString codi = r.Codi.toString();
            // Lines with a real code are merged and written later by TancaFactura. A null, empty
            // or "0" code does not name an article, so such lines are not merged, and each keeps
            // its own description and price.
            if (!r.Codi.isNull() && !codi.isEmpty() && codi != u"0") {
                LiniesAcumulables.AcumulaLinia(codi, r.TipusIva, r.Seccio, r.Descripcio, r.Comissio, r.Benefici,
                                               r.PreuUnit, r.Quantitat, r.Dto);
            } else {
                // A generic or uncoded line is an invoice line of its own.
                ++fComptadorLinies;
                QVariantMap p = FilaLinia(fComptadorLinies + 1);
                p.insert(L("pCODIGO"), r.Codi.isNull() ? QVariant() : QVariant(L("0")));
                p.insert(L("pDESCRIP"), r.Descripcio);
                p.insert(L("pTIPO_IVA"), r.TipusIva);
                p.insert(L("pDTO"), r.Dto);
                p.insert(L("pP_UNIT"), V(r.PreuUnit));
                p.insert(L("pSECCION"), r.Seccio);
                p.insert(L("pALMACEN_S"), r.Magatzem);
                p.insert(L("pNUM_VEN"), r.Cambrer);
                p.insert(L("pCANTIDAD"), V(r.Quantitat));
                p.insert(L("pIMP_BEN"), V(r.Benefici));
                p.insert(L("pIMP_COM"), V(r.Comissio));
                p.insert(L("pFOR_PAGO"), fCacheClient.fBuscaValorOpcio(L("C_FOR_PAGO")).toString().trimmed());
                fLot.append(p);
            }
            const Money import = ImportLiniaTiquet(r);
            // The first line of a ticket brings its payments into the pool; the later ones, and
            // those of a ticket already read for an earlier invoice, only draw on what is there.
            if (r.Numero != anterior && !fTiquetsAmbCaixaLlegida.contains(r.Numero))
                LlegeixCaixaTiquet(r.Numero, import);
            else
                CobrosRemesa.DistribueixCobrament(r.Numero, import);
            anterior = r.Numero;
            if (fPrimerTiquetFactura == 0 || r.Numero < fPrimerTiquetFactura)
                fPrimerTiquetFactura = r.Numero;
            fUltimTiquet = qMax(fUltimTiquet, r.Numero);
        }
        // The totals and receipts come before the marks, and all in the same transaction, so a
        // ticket is never marked without its invoice.
        TancaFactura(t, parDarrera, TotalCaixa);

        // The marks of exactly this invoice's ticket lines and payment rows: the runs of
        // consecutive lines of a ticket, many in one statement, and every line still unmarked, or
        // nothing stays.
        struct Tram {
            int Tiquet, De, Fins;
        };
        QList<Tram> trams;
        for (int fila : f.Files) {
            const tVQFATILiniaTiquet& r = fTiquets.at(fila);
            if (!trams.isEmpty() && trams.last().Tiquet == r.Numero && trams.last().Fins + 1 == r.Linia)
                trams.last().Fins = r.Linia;
            else
                trams.append({r.Numero, r.Linia, r.Linia});
        }
        // The condition on 'N' makes the check below work: a line that another session marked or
        // removed since the reading is not counted among the rows affected.
        dal::Query marcaTiquets(con, SentenciaDeClaus("UPDATE KDTIK SET T_ACUMULAD='S' WHERE (T_ACUMULAD='N')",
                                                      "((T_NUMERO=:N#) AND (T_LINEA>=:A#) AND (T_LINEA<=:B#))"),
                                &t);
        for (qsizetype de = 0; de < trams.size(); de += kClausPerSentencia) {
            PosaClaus(marcaTiquets, trams, de, [](const Tram& parTram) {
                return QVariantList{parTram.Tiquet, parTram.De, parTram.Fins};
            });
            ExecutaAmbValors(marcaTiquets, con.engine());
            // The rows that must change: a run from 1 to 3 counts 3. Only the real keys are added
            // up, not the places PosaClaus fills by repetition.
            qint64 esperades = 0;
            const qsizetype fins = qMin(de + kClausPerSentencia, trams.size());
            for (qsizetype i = de; i < fins; ++i)
                esperades += trams.at(i).Fins - trams.at(i).De + 1;
            if (marcaTiquets.RowsAffected() == esperades)
                continue;
            // Which ticket changed: the first run not wholly marked now (a line marked by another
            // meanwhile reads as marked; then the first ticket of the statement is named).
            int canviat = trams.at(de).Tiquet;
            dal::Query compta(con, L("SELECT COUNT(*) FROM KDTIK WHERE (T_NUMERO=:N) AND (T_LINEA>=:A) AND "
                                     "(T_LINEA<=:B) AND (T_ACUMULAD='S')"),
                              &t);
            for (qsizetype i = de; i < fins; ++i) {
                const Tram& r = trams.at(i);
                compta.SetParam(L("N"), r.Tiquet);
                compta.SetParam(L("A"), r.De);
                compta.SetParam(L("B"), r.Fins);
                if (compta.Open() && compta.Value(0).toLongLong() != r.Fins - r.De + 1) {
                    canviat = r.Tiquet;
                    break;
                }
            }
            // The exception reaches the handler below, which undoes the whole invoice, the runs
            // already marked included.
            throw Exception(Texte(92601, "El ticket %1 ha cambiado mientras se agrupaba.").arg(canviat));
        }
        // The condition 1=1 is there so that the text has a WHERE to which SentenciaDeClaus can
        // join its AND.
        dal::Query marcaCaixa(con, SentenciaDeClaus("UPDATE KDCAJ SET J_TRA_FAC='S' WHERE (1=1)",
                                                    "((J_NUMERO=:N#) AND (J_LINEA=:L#))"),
                              &t);
        for (qsizetype de = 0; de < fFilesCaixaFactura.size(); de += kClausPerSentencia) {
            PosaClaus(marcaCaixa, fFilesCaixaFactura, de, [](const QPair<int, int>& parFila) {
                return QVariantList{parFila.first, parFila.second};
            });
            ExecutaAmbValors(marcaCaixa, con.engine());
        }

        // Called with everything written but not yet committed: an Exception thrown from here
        // still undoes the invoice.
        if (AbansDeConfirmarFactura)
            AbansDeConfirmarFactura(index);
        if (!t.Commit())
            LlencaErrorBD(QString(), t.LastError());
    } catch (const Exception& e) {
        t.Rollback();
        throw Exception(Texte(92602, "La factura %1 del camarero %2 (tickets %3 a %4) no se ha grabado; sus tickets "
                                     "quedan por agrupar.")
                            .arg(index + 1)
                            .arg(f.Cambrer)
                            .arg(fTiquets.at(f.Files.first()).Numero)
                            .arg(fTiquets.at(f.Files.last()).Numero)
                        + u'\n' + e.message());
    }
    // Added only after the commit, so the list holds just the invoices that exist, and its size
    // gives the position of the next one.
    FacturesCreades.append(fNumeroFactura);
}

// A line row with the fields common to the whole invoice and neutral values in the rest; callers
// overwrite what they need. The description has no default, so each caller must insert pDESCRIP.
// The keys are "p" plus a name of kColumnesLinia, and both the inserts and SumaFilaATotals read
// them.
QVariantMap tVQFATIProces::FilaLinia(int parLinia) const
{
    return {{L("pCANAL"), L("C3")},
            {L("pSERIE"), Serie},
            {L("pNUM_DOC"), fNumeroFactura},
            {L("pLINEA"), parLinia},
            {L("pNUM_CLI"), 0},
            {L("pDTO_GEN"), V(Money())},
            {L("pDTO_PP"), V(Money())},
            {L("pFOR_PAGO"), QString()},
            {L("pREM_BCO"), 0},
            {L("pFECH_DOC"), DataFactura},
            {L("pALMACEN_S"), fMagatzem},
            {L("pNUM_VEN"), fCambrer},
            {L("pST_STOCK"), 1},
            {L("pUSUARIO"), fThread.LUsuari().left(10)},
            {L("pCODIGO"), QVariant()},
            {L("pSECCION"), QVariant()},
            {L("pTIPO_IVA"), 0},
            {L("pDTO"), 0},
            {L("pP_UNIT"), V(Money())},
            {L("pCANTIDAD"), V(Money())},
            {L("pIMP_COM"), V(Money())},
            {L("pIMP_BEN"), V(Money())}};
}

// Inserts the header with zero amounts and returns its number, the highest of the series plus one.
// Nothing reserves the number beforehand: if another session takes it first, the insert fails on
// the repeated key and the next try reads the maximum again.
int tVQFATIProces::CreaCapcaleraFactura(dal::Transaction& t)
{
    dal::Connection& con = *t.connection();
    QVariantMap v = ImportsBuits();
    v.insert(L("VCANAL"), L("C"));
    v.insert(L("VSERIE"), Serie);
    v.insert(L("VSTATUS"), 1);
    v.insert(L("VFECHFAC"), DataFactura);
    v.insert(L("VNUMCLI"), 0);
    v.insert(L("VEMPRESA"), Texte(56114, "CLIENTES DE CONTADO").left(40));
    v.insert(L("VDOMICIL"), QString());
    v.insert(L("VLOCALID"), QString());
    v.insert(L("VNIF"), QString());
    v.insert(L("VSUBCTA"), fCacheClient.fBuscaValorOpcio(L("C_SUBCTA")).toInt());
    v.insert(L("VDIAPAGOA"), fCacheClient.fBuscaValorOpcio(L("C_DIAPAGOA")).toInt());
    v.insert(L("VDIAPAGOB"), fCacheClient.fBuscaValorOpcio(L("C_DIAPAGOB")).toInt());
    v.insert(L("VFORPAGO"), fCacheClient.fBuscaValorOpcio(L("C_FOR_PAGO")).toString().trimmed());
    v.insert(L("VREMBCO"), 0);
    v.insert(L("VSBCCNTP"), 0);
    v.insert(L("VNUMVEN"), fCambrer);

    // The number is read in this read-committed transaction, so it sees what others committed; a
    // taken number is read again a bounded number of times.
    dal::Query maxim(con, L("SELECT COALESCE(MAX(F_NUM_FAC)+1,1) FROM KDFAC WHERE F_CANAL=:PCANAL AND F_SERIE=:PSERIE"), &t);
    maxim.SetParam(L("PCANAL"), L("C"));
    maxim.SetParam(L("PSERIE"), Serie);
    dal::Query insert(con, kInsertCapcalera, &t);
    // At least one try is made, even if MaxIntentsNumero is zero or negative.
    for (int intent = 0; intent < qMax(1, MaxIntentsNumero); ++intent) {
        if (!maxim.Open())
            LlencaErrorBD(maxim.SQL(), maxim.LastError());
        qint64 numero = maxim.Value(0).toLongLong();
        maxim.Close();
        // After invoice 999,999 the maximum plus one is 1,000,000, which is out of range, so
        // number 1 is tried.
        const bool tornaA1 = numero >= kNumeroMaxim;
        if (tornaA1)
            numero = 1;
        v.insert(L("VNUMDOC"), int(numero));
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            insert.SetParam(it.key(), it.value());
        if (insert.Exec())
            return int(numero);
        const dal::DbError e = insert.LastError();
        // Only a repeated key leads to another try; any other error ends the invoice.
        if (!EsClauRepetidaBD(e, con.engine()))
            LlencaErrorBD(insert.SQL(), e);
        // If number 1 is taken too, another try would compute the same number, so the user is
        // asked for another series at once.
        if (tornaA1)
            throw Exception(Texte(92603, "La serie %1 ha llegado a la factura 999.999 y la número 1 ya existe: "
                                         "elija otra serie.")
                                .arg(Serie));
    }
    throw Exception(Texte(92604, "No se ha podido obtener un número de factura libre en la serie %1 tras %2 intentos.")
                        .arg(Serie)
                        .arg(MaxIntentsNumero));
}

// Adds one line row to the VAT totals, to its department and to the profit and commission sums.
// TancaFactura runs it over every row each time it tries an adjustment price, so it works from the
// row alone and changes only its arguments.
void tVQFATIProces::SumaFilaATotals(const QVariantMap& r, tAcumulats& a, std::array<Money, 10>& deps, Money& ben,
                                    Money& com) const
{
    const int tipus = NormalitzaTipusIva(r.value(L("pTIPO_IVA")).toInt());
    Money preu = M(r.value(L("pP_UNIT")));
    // When the price list works with VAT included, VAT is added to the price before the amount is
    // calculated, and taken off again below for the department, which is kept net.
    if (fPreusAmbIva)
        preu = AfegeixIvaEmpresa(tipus, &fThread, preu);
    const Money quantitat = M(r.value(L("pCANTIDAD")));
    const Money dto = Money::fromInteger(r.value(L("pDTO")).toInt());
    const Money dtoGen = M(r.value(L("pDTO_GEN")));
    const Money import = CalculaImportLinia(fTarifa, quantitat, preu, dto, dtoGen);
    const Money beneficiLinia = M(r.value(L("pIMP_BEN")));
    const Money comissioLinia = M(r.value(L("pIMP_COM")));
    a.SumaParcial(eVenda, true, false, tKDEnumKDLIN_IVA(tipus), dtoGen, Money(), preu, quantitat, import, beneficiLinia,
                  comissioLinia, dto, fIvas, fCacheClient, tZ72Opcions(), false, Serie, fTarifa, &fThread, true);
    // The hundreds of the section give the department: section 250 goes to 2. The bound keeps the
    // index inside the array, so 1200 goes to 9, and a null section to 0.
    const int dep = qBound(0, r.value(L("pSECCION")).toInt() / 100, 9);
    const Money net = fPreusAmbIva ? TreuIva(tipus, ValorOpcioEnter(&fThread, L("I_DEC_MON")), fIvas, import) : import;
    // Rounded to cents after each line and not once at the end, so the sum can differ by cents
    // from one rounded at the end.
    deps[size_t(dep)] = ArrodoneixA2Decimals(deps[size_t(dep)] + net);
    ben = ArrodoneixA2Decimals(ben + beneficiLinia);
    com = ArrodoneixA2Decimals(com + comissioLinia);
}

// Completes the invoice: builds the remaining rows, totals them, adds the adjustment if it is the
// last, then writes lines, header and receipts. The order counts, because the adjustment changes
// rows and totals alike, so nothing is written until it is settled.
void tVQFATIProces::TancaFactura(dal::Transaction& t, bool parDarrera, Money parTotalCaixa)
{
    dal::Connection& con = *t.connection();
    // 1. The description line.
    const int ultim = fUltimTiquet > kNumeroMaxim ? fUltimTiquet - kNumeroMaxim : fUltimTiquet;
    QVariantMap descripcio = FilaLinia(1);
    descripcio.insert(L("pDESCRIP"), (Texte(56105, "Tickets") + u' ' + QString::number(fPrimerTiquetFactura) + L(" - ")
                                      + QString::number(ultim))
                                         .left(30));
    // Placed first, so row 0 is the description and row 1, if there is one, is the first real
    // line, which the adjustment relies on below.
    fLot.prepend(descripcio);
    // 2. The merged lines, numbered after the direct ones.
    for (const tVQFATILiniaAcumulable& l : std::as_const(LiniesAcumulables.Linies))
        for (const tVQFATILiniaEscrita& e : tVQFATILiniesAcumulables::LiniesAEscriure(l)) {
            // One merged entry may yield two rows, so the counter advances per row written and not
            // per entry.
            ++fComptadorLinies;
            QVariantMap p = FilaLinia(fComptadorLinies + 1);
            p.insert(L("pCODIGO"), l.Codi);
            p.insert(L("pDESCRIP"), l.Descripcio);
            p.insert(L("pTIPO_IVA"), l.TipusIva);
            p.insert(L("pDTO"), l.Dto);
            p.insert(L("pP_UNIT"), V(e.PreuUnit));
            p.insert(L("pSECCION"), l.Seccio);
            p.insert(L("pCANTIDAD"), V(e.Quantitat));
            p.insert(L("pIMP_BEN"), V(e.Benefici));
            p.insert(L("pIMP_COM"), V(e.Comissio));
            fLot.append(p);
        }
    LiniesAcumulables.BuidaLinies();

    // 3. Totals of every row.
    const auto totalitza = [&](tAcumulats& a, std::array<Money, 10>& deps, Money& ben, Money& com) {
        // Starts from zero each time, because it is called again for every trial price and must
        // not pile up on the trial before.
        a = tAcumulats();
        a.Inicialitza(true);
        deps = {};
        ben = com = Money();
        for (const QVariantMap& r : std::as_const(fLot))
            SumaFilaATotals(r, a, deps, ben, com);
        a.SumaAcumulats(fIvas, eVenda, fCacheClient, tZ72Opcions(), false, Serie == u"_", &fThread);
    };
    tAcumulats a;
    std::array<Money, 10> deps{};
    Money ben, com;
    totalitza(a, deps, ben, com);
    const Money total = a.Total;

    // 4. The run's last invoice takes what the run's invoices and its tickets differ by: the
    // tickets round their VAT ticket by ticket, the invoices band by band over merged lines, so
    // the two part by cents. The difference is never dropped.
    if (parDarrera) {
        // With 100.00 of tickets, 60.00 on earlier invoices and 39.98 here, 0.02 is missing. A
        // negative value means the invoices add up to too much.
        const Money desitjat = parTotalCaixa - (fTotalsFinalitzats + total);
        if (!desitjat.isZero()) {
            // The adjustment takes the VAT type of the first coded line, so as not to open a band
            // that the invoice lacks. Without coded lines it takes the type of the first real row,
            // or 0 if there is none.
            int tipus = fPrimerTipusIva;
            if (tipus < 0)
                tipus = fLot.size() > 1 ? NormalitzaTipusIva(fLot.at(1).value(L("pTIPO_IVA")).toInt()) : 0;
            const auto afegeixAjust = [&](int parTipus) {
                // Adds a generic row of quantity 1 and price 0, whose price prova sets afterwards.
                // The type is marked as used so that step 6 gives its band a place in the header.
                ++fComptadorLinies;
                QVariantMap p = FilaLinia(fComptadorLinies + 1);
                p.insert(L("pCODIGO"), L("0"));
                p.insert(L("pDESCRIP"), Texte(56115, "Ajuste por redondeo"));
                p.insert(L("pTIPO_IVA"), parTipus);
                p.insert(L("pSECCION"), 0);
                p.insert(L("pCANTIDAD"), V(Money::fromInteger(1)));
                fLot.append(p);
                fTipusUsats[size_t(parTipus)] = true;
            };
            afegeixAjust(tipus);
            const int filaA = int(fLot.size()) - 1;
            Money millor = Abs(desitjat);
            bool trobat = false;
            tAcumulats aMillor;
            std::array<Money, 10> depsMillor{};
            Money benMillor, comMillor, preuAMillor, preuBMillor;
            int filaB = -1;
            // The distance left with these adjustment prices; the nearest is kept.
            const auto prova = [&](Money parPreuA, Money parPreuB) {
                // Each trial writes its prices into the rows and totals the whole invoice again,
                // since the rounding of VAT depends on all the rows of a band together.
                fLot[filaA].insert(L("pP_UNIT"), V(parPreuA));
                if (filaB >= 0)
                    fLot[filaB].insert(L("pP_UNIT"), V(parPreuB));
                tAcumulats a2;
                std::array<Money, 10> deps2{};
                Money ben2, com2;
                totalitza(a2, deps2, ben2, com2);
                // What is still missing with these prices; zero means invoices and tickets agree
                // to the cent.
                const Money resta = parTotalCaixa - (fTotalsFinalitzats + a2.Total);
                // The first trial is kept whatever it gives, and later ones only if strictly
                // nearer, so on a tie the earlier one stays.
                if (!trobat || Abs(resta) < millor) {
                    millor = Abs(resta);
                    trobat = true;
                    aMillor = a2;
                    depsMillor = deps2;
                    benMillor = ben2;
                    comMillor = com2;
                    preuAMillor = parPreuA;
                    preuBMillor = parPreuB;
                }
                return resta;
            };
            // The price without VAT that gives the difference, corrected by the ratio of what it
            // gave to what was wanted (a series whose totals hold VAT inside the amounts), then
            // prices either side of it: the band's VAT rounds again, and a cent more of the line may
            // move it by a cent too.
            const auto cercaA = [&](Money parObjectiu, Money parPreuB) {
                Money preu0 = TreuIva(tipus, 4, fIvas, parObjectiu);
                const Money resta0 = prova(preu0, parPreuB);
                if (resta0.isZero())
                    return true;
                // If 0.02 was wanted and 0.01 is still missing, the line gave 0.01, and the price
                // is multiplied by 0.02 over 0.01. The guard avoids dividing by zero and skips a
                // correction that would change nothing.
                const Money donat = parObjectiu - resta0;
                if (!donat.isZero() && donat != parObjectiu) {
                    preu0 = DivideixMoneda(MultiplicaMoneda(preu0, parObjectiu), donat);
                    if (prova(preu0, parPreuB).isZero())
                        return true;
                }
                // At most 16 trials, each step 41 units further out, upwards before downwards. One
                // cent is 100 units, so the widest reaches 328 units, or 0.0328, either side.
                for (int k = 1; k <= 8; ++k)
                    for (int signe : {1, -1})
                        if (prova(preu0 + Money::fromUnits(41 * k * signe), parPreuB).isZero())
                            return true;
                return false;
            };
            if (!cercaA(desitjat, Money())) {
                // One band cannot land on every cent: when a cent of the line moves its VAT by a cent,
                // the line steps by two. A cent of another band (or of a band without VAT) fills the
                // step.
                const auto taxa = [&](int t) { return t >= 1 && t <= 3 ? fIvas[size_t(tpIva1 + t - 1)] : Money(); };
                // Type 0 is the fallback when no other band in use has a rate different from that
                // of the first adjustment. The same rate would step by the same amounts and could
                // not fill the gap.
                int tipusB = 0;
                for (int t : {1, 2, 3})
                    if (t != tipus && fTipusUsats[size_t(t)] && taxa(t) != taxa(tipus)) {
                        tipusB = t;
                        break;
                    }
                const bool usatAbans = fTipusUsats[size_t(tipusB)];
                afegeixAjust(tipusB);
                filaB = int(fLot.size()) - 1;
                // The second row takes a small fixed price while the first aims at the rest: for
                // 0.03 missing and one cent here, the first looks for 0.02. The search stops at
                // the first exact match.
                for (int centims : {1, -1, 2, -2})
                    if (cercaA(desitjat - Money::fromUnits(qint64(centims) * 100), Money::fromUnits(qint64(centims) * 100)))
                        break;
                // The best prices carry over from the first search, made with a second price of 0.
                // If that is still 0, the second row improved nothing, so the row, its line number
                // and its mark as a used type are undone.
                if (preuBMillor.isZero()) {
                    // The nearest total came without it.
                    fLot.removeAt(filaB);
                    --fComptadorLinies;
                    fTipusUsats[size_t(tipusB)] = usatAbans;
                    filaB = -1;
                }
            }
            // The rows hold the prices of the last trial, which need not be the best; the best
            // ones are put back so that the lines match the totals taken below.
            fLot[filaA].insert(L("pP_UNIT"), V(preuAMillor));
            if (filaB >= 0)
                fLot[filaB].insert(L("pP_UNIT"), V(preuBMillor));
            a = aMillor;
            deps = depsMillor;
            ben = benMillor;
            com = comMillor;
        }
    }
    // The adjusted total is added, so that the last invoice can compare the sum of the run with
    // its tickets.
    fTotalsFinalitzats += a.Total;

    // 5. The lines.
    // Each row's values in the order of the columns; then the rows many to a statement where the
    // engine takes a list of rows, the rest one by one. Each size has one text for the whole run,
    // so its statement is prepared once.
    QList<QVariantList> valors;
    valors.reserve(fLot.size());
    for (const QVariantMap& r : std::as_const(fLot)) {
        QVariantList v;
        v.reserve(kNombreColumnesLinia);
        for (const char* c : kColumnesLinia)
            v << r.value(L("p") + L(c));
        valors << v;
    }
    qsizetype fila = 0;
    // On MySQL, 45 rows go as one statement of 32, one of 8 and five of 1. The final size 1 means
    // that no row is left over, whatever their number.
    const QList<int> mides = con.engine() == dal::Engine::MySQL ? QList<int>{kLiniesPerSentencia, 8, 1} : QList<int>{1};
    for (const int perSentencia : mides) {
        // Skipping here avoids preparing a statement of a size this invoice does not need.
        if (valors.size() - fila < perSentencia)
            continue;
        dal::Query linies(con, InsertLinies(perSentencia), &t);
        for (; fila + perSentencia <= valors.size(); fila += perSentencia) {
            // The position is the row times 23 plus the column, so row 2 starts at 46; valors was
            // filled in the same column order as the text of the statement.
            for (int f = 0; f < perSentencia; ++f)
                for (qsizetype k = 0; k < kNombreColumnesLinia; ++k)
                    linies.SetParamAt(f * kNombreColumnesLinia + k, valors.at(fila + f).at(k));
            ExecutaAmbValors(linies, con.engine());
        }
    }

    // 6. The header totals.
    QVariantMap v;
    v.insert(L("VCANAL"), L("C"));
    v.insert(L("VSERIE"), Serie);
    v.insert(L("VNUMDOC"), fNumeroFactura);
    v.insert(L("VIMPIVA"), V(a.ImpIva + a.ImpRec));
    v.insert(L("VRETIRPF"), V(a.ImpIRPF));
    v.insert(L("VTIRPF"), V(fIvas[tpIRPF]));
    int n = 0;
    // The bands in use fill the header's places without gaps, in this order: with types 1 and 3
    // they go to places 1 and 2. A type not in use, or whose sum is zero, takes no place.
    for (int tipus : {1, 2, 3, 4, 0}) {
        const tAcumulatIva& s = a.DesglosatIva[size_t(tipus)];
        if (!fTipusUsats[size_t(tipus)] || s.Suma.isZero() || n >= 3)
            continue;
        ++n;
        const QString b = QString::number(n);
        Money taxa, base, iva;
        // Type 4 stores its VAT amount alone, with rate and base at 0.
        if (tipus == 4) {
            iva = s.ImpIva;
        } else {
            taxa = tipus == 0 ? Money() : fIvas[size_t(tpIva1 + tipus - 1)];
            base = s.Base;
            iva = s.ImpIva + s.ImpRec;
        }
        v.insert(L("VTIVA") + b, V(taxa));
        v.insert(L("VTRE") + b, V(Money()));
        v.insert(L("VBIMPO") + b, V(base));
        v.insert(L("VIMPIVA") + b, V(iva));
    }
    // The places left over are set to zero, because the statement names all three bands and each
    // parameter needs a value. With two filled, only place 3 is cleared.
    for (++n; n <= 3; ++n) {
        const QString b = QString::number(n);
        for (const char* c : {"VTIVA", "VTRE", "VBIMPO", "VIMPIVA"})
            v.insert(L(c) + b, V(Money()));
    }
    v.insert(L("VIMPDTO"), V(a.TotDto + a.DtoLins));
    v.insert(L("VIMPDPP"), V(a.TotPP));
    v.insert(L("VTOTAL"), V(a.Total));
    // Nothing counts as collected yet: the whole total is pending when the header is written.
    v.insert(L("VPENCOBR"), V(a.Total));
    for (int i = 0; i < 10; ++i)
        v.insert(L("VIMPDEP") + QString::number(i), V(deps[size_t(i)]));
    v.insert(L("VIMPCOMI"), V(com));
    v.insert(L("VIMPBEN"), V(ben));
    dal::Query update(con, kUpdateCapcalera, &t);
    Executa(update, v, con.engine());
    // The header was inserted in this same transaction, so exactly one row is expected; anything
    // else throws and the invoice is undone.
    if (update.RowsAffected() != 1)
        throw Exception(L("KDFAC: ") + Serie + u'-' + QString::number(fNumeroFactura));

    // 7. The receipts, from what the tickets were paid with.
    QList<Money> imports;
    QStringList codis;
    // Must follow the adjustment, since the receipts are split from the final total; it also takes
    // what was used out of the payment pool.
    CobrosRemesa.ReparteixRebuts(a.Total, fSumaRR, fSumaPE, imports, codis);
    GeneraRebutsFactura(eVenda, Serie, fNumeroFactura, a.Total - fSumaRR, imports, codis, &t);
    fSumaRR = fSumaPE = Money();
    fLot.clear();
}
