/*
 * Reads what the consumption screens list or propose and writes a quick-entry line as KDLIN rows.
 * GravaLiniaRapida drives the writing: it refuses a closed document, splits the quantity with
 * RepartiexPartides when lots apply, and then, on each try, finds or takes an internal number,
 * locks it and calls InsereixFiles. That function runs one transaction and answers whether the
 * rows are in, whether fresh numbers may help, or whether to give up. The readers return an empty
 * list, no value or a default when a query does not open, so their callers cannot tell a failed
 * read from missing data.
 */
#include "KD.Consums.EntradaRapida.h"

#include "KD.Consums.Valors.h"

#include "KD.Defs.OperacioBD.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QVariant>
#include <algorithm>

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

using consum::Diners;
using consum::Enter;
using consum::Falla;

// Binds the three keys shared by the queries on an account's documents, so a query passed here
// must name :pCanal, :pSerie and :pCompte. InsereixFiles binds its own keys because its line count
// is by internal number, without the account.
void ParamsDocument(dal::Query& q, qint64 parCompte)
{
    q.SetParam(QStringLiteral("pCanal"), CanalConsum);
    q.SetParam(QStringLiteral("pSerie"), SerieConsum);
    q.SetParam(QStringLiteral("pCompte"), parCompte);
}

}  // namespace

// The subquery keeps the lowest line of each internal number, so the L_TIPO_IVA filter and the
// L_ST_STOCK ordering look at that line alone and not at the rest of the document.
QList<tKDConsumLlistat> LlistaConsums(dal::Connection& parConnexio, qint64 parCompte, bool parNomesOberts)
{
    // One row a document: its first line (the lowest line number of that internal number).
    dal::Query q(parConnexio,
                 L("SELECT L_NUM_ALB, L_DESCRIP, L_NUM_DOC FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) "
                   "AND (L_NUM_CLI=:pCompte) ") +
                     (parNomesOberts ? L("AND (L_TIPO_IVA=0) ") : QString()) +
                     L("AND (L_LINEA=(SELECT MIN(KDLIN2.L_LINEA) FROM KDLIN KDLIN2 WHERE (KDLIN2.L_CANAL=KDLIN.L_CANAL) "
                       "AND (KDLIN2.L_SERIE=KDLIN.L_SERIE) AND (KDLIN2.L_NUM_DOC=KDLIN.L_NUM_DOC))) "
                       "ORDER BY L_ST_STOCK DESC, L_NUM_DOC"));
    ParamsDocument(q, parCompte);
    QList<tKDConsumLlistat> r;
    if (!q.Open())
        return r;
    for (; !q.Eof(); q.Next())
        r.append({Enter(q.Value(0)), q.Value(1).toString().trimmed(), Enter(q.Value(2))});
    return r;
}

// Documents that move no stock have negative numbers, so the highest may be below zero. It is
// raised to 0 before adding 1: a highest of -3 proposes 1, a highest of 7 proposes 8. A failed
// read also proposes 1.
qint64 ProposaNumeroConsum(dal::Connection& parConnexio, qint64 parCompte)
{
    dal::Query q(parConnexio, L("SELECT COALESCE(MAX(L_NUM_ALB), 0) FROM KDLIN WHERE (L_NUM_CLI=:pCompte) AND "
                                "(L_CANAL=:pCanal) AND (L_SERIE=:pSerie)"));
    ParamsDocument(q, parCompte);
    if (!q.Open() || q.Eof())
        return 1;
    return std::max<qint64>(Enter(q.Value(0)), 0) + 1;
}

// MAX without matching rows still returns one row, holding null, so the null test is what
// separates a missing document from an open one. When two documents share the account and number,
// one closed line in either makes the answer true.
bool ConsumTancat(dal::Connection& parConnexio, qint64 parCompte, qint64 parNumero)
{
    dal::Query q(parConnexio, L("SELECT MAX(L_TIPO_IVA) FROM KDLIN WHERE (L_NUM_CLI=:pCompte) AND (L_CANAL=:pCanal) "
                                "AND (L_SERIE=:pSerie) AND (L_NUM_ALB=:pNumero)"));
    ParamsDocument(q, parCompte);
    q.SetParam(QStringLiteral("pNumero"), parNumero);
    return q.Open() && !q.Eof() && !q.Value(0).isNull() && Enter(q.Value(0)) == 1;
}

std::optional<tKDArticleRapida> LlegeixArticleRapida(dal::Connection& parConnexio, const QString& parCodi)
{
    // The left join keeps an article whose section is missing or unknown; its formulas then come
    // back null and are turned into empty texts.
    dal::Query q(parConnexio, L("SELECT A_CODIGO, A_DESCRIP, A_SECCION, A_P_C_PROM, A_CAMPVAR2, S_FORCAN, S_FOCPUNIT FROM KDART "
                                "LEFT JOIN KDSEC ON (S_NUMERO=A_SECCION) WHERE (A_CODIGO=:pCodi)"));
    q.SetParam(QStringLiteral("pCodi"), parCodi.trimmed().toUpper());
    if (!q.Open() || q.Eof())
        return std::nullopt;
    tKDArticleRapida a;
    a.Codi = q.Value(0).toString().trimmed();
    a.Descripcio = q.Value(1).toString().trimmed();
    if (!q.Value(2).isNull())
        a.Seccio = Enter(q.Value(2));
    a.CostMig = Diners(q.Value(3));
    // A_CAMPVAR2 is free text, so a decimal comma is changed to a point before the conversion,
    // which expects a point: "2,5" is read as 2.5.
    a.UnitatsCaixa = TextAMonedaAmbPunt(q.Value(4).toString().trimmed().replace(u',', u'.'));
    a.FormulaQuantitat = q.Value(5).isNull() ? QString() : q.Value(5).toString().trimmed();
    a.FormulaPreu = q.Value(6).isNull() ? QString() : q.Value(6).toString().trimmed();
    return a;
}

// "TUBO_ACERO" gives "TUBO ACERO" with the cursor at 4 and overwriting on; "TUBO_" gives "TUBO"
// with the cursor at 4 and overwriting off. Only the first underscore is replaced, so "A_B_C"
// becomes "A B_C".
tKDDescripcioRapida DescripcioAEditarRapida(const QString& parDescripcio)
{
    tKDDescripcioRapida r{parDescripcio, -1, false};
    const qsizetype p = parDescripcio.indexOf(u'_');
    if (p < 0)
        return r;
    r.Cursor = int(p);
    if (p == parDescripcio.size() - 1) {
        r.Text = parDescripcio.left(p);
        return r;
    }
    QString t = parDescripcio.left(p) + u' ' + parDescripcio.mid(p + 1, 1000);
    while (t.endsWith(u' '))
        t.chop(1);
    r.Text = t;
    r.Sobreescriure = true;
    return r;
}

// A cursor at 10 leaves 21 characters. The value -1, meaning no underscore, counts as 0 and leaves
// 31, and from 31 onwards nothing is left.
int LongitudMidesRapida(int parCursor) { return std::max(0, 31 - std::max(0, parCursor)); }

std::optional<tKDCompteRapida> LlegeixCompteRapida(dal::Connection& parConnexio, qint64 parCompte)
{
    dal::Query q(parConnexio, L("SELECT C_EMPRESA, C_ALMACEN, V_ALMACEN FROM KDCLI LEFT JOIN KDVEN ON "
                                "(V_NUMERO=C_NUM_VEN) WHERE (C_NUMERO=:pNumero)"));
    q.SetParam(QStringLiteral("pNumero"), parCompte);
    if (!q.Open() || q.Eof())
        return std::nullopt;
    tKDCompteRapida c;
    c.Nom = q.Value(0).toString().trimmed();
    // An account warehouse of 0 is a real value and wins over the salesman's; only null falls
    // through. The salesman's is parsed as text, so null, blank or non-numeric content ends as 0.
    if (!q.Value(1).isNull()) {
        c.Magatzem = int(Enter(q.Value(1)));
    } else {
        bool ok = false;
        const int v = q.Value(2).toString().trimmed().toInt(&ok);
        c.Magatzem = ok ? v : 0;
    }
    return c;
}

// The quantities of the rows add up to parQuantitat. With lots holding 0, 5 and 10, a quantity of
// 8 gives rows of 5 and 3, and a quantity of 20 gives 5, 10 and a last 5 without lot. The box
// count of these rows stays at zero.
QList<tKDFilaRapida> RepartiexPartides(const QList<tKDPartidaConsum>& parPartides, Money parQuantitat)
{
    QList<tKDFilaRapida> r;
    if (parQuantitat < Money()) {
        for (const tKDPartidaConsum& p : parPartides)
            if (p.Existencies > Money())
                return {{p.Partida, parQuantitat, Money()}};
        return {{QString(), parQuantitat, Money()}};
    }
    Money resta = parQuantitat;
    for (const tKDPartidaConsum& p : parPartides) {
        if (resta <= Money())
            break;
        if (p.Existencies <= Money())
            continue;
        const Money presa = p.Existencies >= resta ? resta : p.Existencies;
        r.append({p.Partida, presa, Money()});
        resta -= presa;
    }
    // The empty test covers a quantity of zero: the loop stops at once, and the line still needs
    // one row to be written.
    if (resta > Money() || r.isEmpty())
        r.append({QString(), resta, Money()});
    return r;
}

QList<tKDPartidaConsum> PartidesArticle(dal::Connection& parConnexio, const QString& parCodi)
{
    dal::Query q(parConnexio, L("SELECT Z_FECHA,Z_EXISTEN,Z_PARTIDA FROM KDPAR WHERE (Z_CODIGO=:pCodi) "
                                "ORDER BY Z_FECHA, Z_EXISTEN, Z_PARTIDA"));
    q.SetParam(QStringLiteral("pCodi"), parCodi.trimmed());
    QList<tKDPartidaConsum> r;
    if (!q.Open())
        return r;
    for (; !q.Eof(); q.Next())
        r.append({q.Value(2).toString().trimmed(), q.Value(0).toDate(), Diners(q.Value(1))});
    return r;
}

namespace {

// The final literal 0 is L_TIPO_IVA, the value LlistaConsums takes as open, so new rows enter an
// open document.
const QString InsercioRapida = QStringLiteral(
    "INSERT INTO KDLIN (L_NUM_PCL,L_NUM_CLI,L_NUM_PRO,L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_DTO_GEN,"
    "L_FOR_PAGO,L_FECH_DOC,L_CODIGO,L_DESCRIP,L_ADIC1,L_ADIC2,L_P_UNIT,L_CANTIDAD,L_SECCION,L_ALMACEN_E,"
    "L_ALMACEN_S,L_ST_STOCK,L_USUARIO,L_TIPO_IVA) VALUES (:pL_NUM_PCL,:pL_NUM_CLI,:pL_NUM_PRO,:pL_CANAL,:pL_SERIE,"
    ":pL_NUM_DOC,:pL_NUM_ALB,:pL_LINEA,:pL_DTO_GEN,:pL_FOR_PAGO,:pL_FECH_DOC,:pL_CODIGO,:pL_DESCRIP,:pL_ADIC1,"
    ":pL_ADIC2,:pL_P_UNIT,:pL_CANTIDAD,:pL_SECCION,:pL_ALMACEN_E,:pL_ALMACEN_S,:pL_ST_STOCK,:pL_USUARIO,0)");

// Repeteix means the transaction was undone by a clash that another try may avoid, and leaves
// parError alone. Falla is final and has already passed its message on.
enum class tIntent { Fet, Repeteix, Falla };

// One try: the rows of the line under internal number parNumDoc, from the document's next line on.
tIntent InsereixFiles(dal::Connection& c, const tKDLiniaRapida& l, const tKDOpcionsRapida& o,
                      const QList<tKDFilaRapida>& files, qint64 parNumDoc, QString* parError)
{
    dal::Transaction t(c);
    // Ends a failed step: it rolls back first, then sorts the error. A repeated key, a lock
    // conflict or a transaction the engine undid may pass on a new try; other errors go to the
    // user.
    const auto falla = [&](const dal::DbError& e) {
        t.Rollback();
        if (EsClauRepetidaBD(e, c.engine()) || e.isLockConflict() || TransaccioDesfetaBD(e, c.engine()))
            return tIntent::Repeteix;
        Falla(parError, e.message);
        return tIntent::Falla;
    };
    if (!t.Start())
        return falla(t.LastError());
    dal::Query m(c, L("SELECT COALESCE(MAX(L_LINEA), 0) FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND "
                      "(L_NUM_DOC=:pNumDoc)"),
                 &t);
    m.SetParam(QStringLiteral("pCanal"), CanalConsum);
    m.SetParam(QStringLiteral("pSerie"), SerieConsum);
    m.SetParam(QStringLiteral("pNumDoc"), parNumDoc);
    if (!m.Open())
        return falla(m.LastError());
    qint64 linia = m.Eof() ? 0 : Enter(m.Value(0));
    m.Close();
    // The user-defined fields the document's rows hold, for the new rows too (none for a new one).
    const tKDDocumentCampsExtra docExtres{CanalConsum, SerieConsum, parNumDoc, false};
    QList<tKDFilaCampsExtra> extres;
    // The extra fields are read and written through transaction t, so they are handled only when
    // their company connection is the very connection t runs on. Reading before the inserts keeps
    // the new rows out of what is read.
    if (o.CampsExtra != nullptr && &o.CampsExtra->ConnexioEmpresa() == &c && HiHaCampsExtraLinies(*o.CampsExtra))
        extres = LlegeixCampsExtraLinies(*o.CampsExtra, t, docExtres);
    dal::Query ins(c, InsercioRapida, &t);
    for (const tKDFilaRapida& f : files) {
        ins.SetParam(L("pL_NUM_PCL"), QVariant());
        ins.SetParam(L("pL_NUM_CLI"), l.Compte);
        ins.SetParam(L("pL_NUM_PRO"), QVariant());
        ins.SetParam(L("pL_CANAL"), CanalConsum);
        ins.SetParam(L("pL_SERIE"), SerieConsum);
        ins.SetParam(L("pL_NUM_DOC"), parNumDoc);
        ins.SetParam(L("pL_NUM_ALB"), l.Numero);
        ins.SetParam(L("pL_LINEA"), ++linia);
        // The phase of internal consumption travels in L_DTO_GEN; for an account other than 0 the
        // column gets 0, whatever l.Fase holds.
        ins.SetParam(L("pL_DTO_GEN"), QVariant::fromValue(Money::fromInteger(l.Compte == 0 ? l.Fase : 0)));
        ins.SetParam(L("pL_FOR_PAGO"), QVariant());
        ins.SetParam(L("pL_FECH_DOC"), l.Data.isValid() ? QVariant(l.Data) : QVariant());
        ins.SetParam(L("pL_CODIGO"), l.Codi.trimmed());
        ins.SetParam(L("pL_DESCRIP"), l.Descripcio.trimmed().left(LongitudDescripcioConsum));
        ins.SetParam(L("pL_ADIC1"), o.Caixes ? QVariant(MonedaATextAmbPunt(f.Caixes)) : QVariant());
        ins.SetParam(L("pL_ADIC2"), o.Tracabilitat ? QVariant(f.Partida) : QVariant());
        ins.SetParam(L("pL_P_UNIT"), QVariant::fromValue(l.Preu));
        ins.SetParam(L("pL_CANTIDAD"), QVariant::fromValue(f.Quantitat));
        ins.SetParam(L("pL_SECCION"), l.Seccio ? QVariant(*l.Seccio) : QVariant());
        ins.SetParam(L("pL_ALMACEN_E"), QVariant());
        ins.SetParam(L("pL_ALMACEN_S"), l.Magatzem);
        ins.SetParam(L("pL_ST_STOCK"), l.Numero < 0 ? 0 : 1);
        ins.SetParam(L("pL_USUARIO"), l.Usuari.left(10));
        if (!ins.Exec())
            return falla(ins.LastError());
    }
    // Runs once the rows exist and before the commit, so an exception here takes the new rows back
    // as well. It is not retried.
    if (!extres.isEmpty()) {
        try {
            EscriuCampsExtraLinies(*o.CampsExtra, t, docExtres, extres);
        } catch (const Exception& e) {
            t.Rollback();
            Falla(parError, e.message());
            return tIntent::Falla;
        }
    }
    // The commit can also meet a conflict, so its error goes through the same sorting as that of
    // an insert.
    if (!t.Commit())
        return falla(t.LastError());
    return tIntent::Fet;
}

}  // namespace

tKDResultatRapida GravaLiniaRapida(dal::Connection& parConnexio, const tKDLiniaRapida& parLinia,
                                   const tKDOpcionsRapida& parOpcions, QString* parError, qint64* parNumDoc)
{
    if (ConsumTancat(parConnexio, parLinia.Compte, parLinia.Numero))
        return tKDResultatRapida::Tancat;
    const bool article = !parLinia.Codi.trimmed().isEmpty() && parLinia.Codi.trimmed() != u"0";
    // The split is made once, before the tries, so each try writes the same rows. Code "0" names
    // no lot holder, so such a line stays in one row even with traceability on.
    const QList<tKDFilaRapida> files =
        parOpcions.Tracabilitat && article
            ? RepartiexPartides(PartidesArticle(parConnexio, parLinia.Codi), parLinia.Quantitat)
            : QList<tKDFilaRapida>{{QString(), parLinia.Quantitat, parLinia.Caixes}};
    for (int intent = 1; intent <= std::max(parOpcions.Intents, 1); ++intent) {
        // The account's document of that number keeps its internal number; a new one takes the next
        // free one (one further on each try, past a number another workstation is creating).
        const std::optional<qint64> existent = BuscaConsum(parConnexio, parLinia.Compte, parLinia.Numero);
        qint64 numDoc = 0;
        if (existent) {
            numDoc = *existent;
        } else {
            qint64 numero = 0;
            QString error;
            if (!NumerosNouConsum(parConnexio, parLinia.Compte, parLinia.Numero, numero, numDoc, &error)) {
                Falla(parError, error.isEmpty() ? QStringLiteral("No quedan números de consumo.") : error);
                return tKDResultatRapida::Error;
            }
            // The first try adds nothing and the third adds 2: if 100 is proposed each time, the
            // tries use 100, 101 and 102.
            numDoc += intent - 1;
        }
        tZ72BDLock bloqueig;
        if (!bloqueig.Get_Lock(IdBloqueigConsum(numDoc), tZ72BD_Empresa, parLinia.Usuari.left(10))) {
            // An existing document cannot change its number, so a held lock ends the call. For a
            // new one the lock only means that this number is being taken, and the next try moves
            // on.
            if (existent)
                return tKDResultatRapida::Bloquejat;
            continue;
        }
        // Closed meanwhile by the workstation that held it.
        if (existent && ConsumTancat(parConnexio, parLinia.Compte, parLinia.Numero))
            return tKDResultatRapida::Tancat;
        switch (InsereixFiles(parConnexio, parLinia, parOpcions, files, numDoc, parError)) {
        case tIntent::Fet:
            if (parNumDoc)
                *parNumDoc = numDoc;
            return tKDResultatRapida::Gravada;
        case tIntent::Falla: return tKDResultatRapida::Error;
        // This break leaves the switch and not the loop, so the next try searches the document
        // again and finds it if another workstation has just created it.
        case tIntent::Repeteix: break;
        }
    }
    Falla(parError, QStringLiteral("Otro usuario ha tomado el número del consumo. Inténtelo de nuevo."));
    return tKDResultatRapida::Ocupat;
}
