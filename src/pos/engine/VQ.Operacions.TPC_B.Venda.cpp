// Posting of sales (tickets to KDTIK, delivery notes and invoices to KDLIN and KDFAC), payment
// posting (cash journal, receipts, pending amount) and the join of two tables' documents.
//
// Every write of one posting runs in the company connection's open transaction: the caller (the
// open-document save or the payment) commits them together with the open document or rolls all of
// them back. Locked rows are waited for a bounded time and taken numbers retried a bounded number of
// times (tVQTPC_B::LimitsComptabilitzacio); then the posting fails. A ticket takes its number from
// the KDINI counter inside that transaction, so the counter's row stays locked until the commit: a
// second terminal waits for it there and then takes the next number, and a rollback gives the
// number back. The other counters of KDINI are moved only after the commit, each in a transaction
// of its own, and never backwards.
#include "VQ.Operacions.TPC.h"
#include "VQ.Operacions.TPC_B.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Caixa.h"
#include "KD.Defs.CapiPeuFactura.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.LiniesDocument.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Defs.ReixaLinies.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

QVariant V(Money m)
{
    return QVariant::fromValue(m);
}

int Enter(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(v.value<Money>().units() / Money::Scale);
    return TextAEnter(v.toString());
}

dal::Connection& Con()
{
    return tVQTPC_B::Connexio();
}

tZ72DadesDeThread* Th()
{
    return &tVQTPC_B::Context();
}

QDate DataTreball()
{
    const QDateTime d = GLOB().DataUsuari();
    return d.isValid() ? d.date() : QDate::currentDate();
}

QString Usuari()
{
    return GLOB().LUsuari();
}

QVariant Codi(const QString& parCodi, int parAmplada)
{
    const QString c = parCodi.trimmed().left(parAmplada);
    return c.isEmpty() ? QVariant() : QVariant(c);
}

QVariantList PrimeraFila(const QString& parSQL, const QVariantMap& parParams = {})
{
    dal::Query q(Con(), parSQL);
    for (auto it = parParams.cbegin(); it != parParams.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        LlencaErrorBD(parSQL, q.LastError());
    QVariantList r;
    if (!q.Eof())
        r = q.Row();
    q.Close();
    return r;
}

void Executa(const QString& parSQL, const QVariantMap& parParams = {})
{
    if (!Con().ExecSQL(parSQL, parParams))
        LlencaErrorBD(parSQL, Con().LastError());
}

void ComprovaTransaccio(const char* parQui)
{
    if (!Con().InTransaction())
        throw Exception(QStringLiteral("%1: sin transacción abierta").arg(QString::fromLatin1(parQui)));
}

// Document numbers run from 1 to 999,999 and then start at 1 again.
int LimitaNumero(qint64 parNumero)
{
    return (parNumero >= 1000000 || parNumero < 1) ? 1 : int(parNumero);
}

// The short random pause before a locked row is tried again, so that two terminals do not retry
// in step.
void EsperaBloqueig()
{
    QThread::msleep(150 + 10 * QRandomGenerator::global()->bounded(10));
}

// Counts the tries of one posting against its bounds.
class tComptaIntents {
public:
    tComptaIntents() { fRellotge.start(); }
    void Un(const QString& parQue, const dal::DbError& parError)
    {
        const tVQLimitsComptabilitzacio& l = tVQTPC_B::LimitsComptabilitzacio;
        ++tVQTPC_B::ReintentsComptabilitzacio;
        if (++fIntents >= l.MaxIntents || fRellotge.elapsed() > l.MaxMilisegons)
            throw Exception(QStringLiteral("%1: no se ha podido grabar tras %2 intentos en %3 ms (%4)")
                                .arg(parQue)
                                .arg(fIntents)
                                .arg(fRellotge.elapsed())
                                .arg(parError.message));
    }
    // A statement that waited for a row another terminal held until its commit and is to run
    // again at once: bounded by the posting's time only, since each one means another terminal
    // finished.
    void Torna(const QString& parQue, const dal::DbError& parError)
    {
        const tVQLimitsComptabilitzacio& l = tVQTPC_B::LimitsComptabilitzacio;
        if (fRellotge.elapsed() > l.MaxMilisegons)
            throw Exception(QStringLiteral("%1: no se ha podido grabar en %2 ms (%3)")
                                .arg(parQue)
                                .arg(fRellotge.elapsed())
                                .arg(parError.message));
        ++tVQTPC_B::RepeticionsComptador;
    }
    int Intents() const { return fIntents; }

private:
    QElapsedTimer fRellotge;
    int fIntents = 0;
};

// Inserts the rows of one document, numbered parNumero in parament parParamNumero. A locked row is
// waited for and the batch goes on from it; a taken number makes parDesfes remove the rows this
// attempt inserted, parSeguent give the next number, and the whole batch starts again.
void InsereixLot(const QString& parSQL, QList<QVariantMap>& parFiles, const QString& parParamNumero, int& parNumero,
                 const std::function<int(int)>& parSeguent, const std::function<void(int)>& parDesfes,
                 tComptaIntents& parIntents)
{
    dal::Connection& con = Con();
    int i = 0;
    while (i < parFiles.size()) {
        parFiles[i].insert(parParamNumero, parNumero);
        if (con.ExecSQL(parSQL, parFiles[i])) {
            ++i;
            continue;
        }
        const dal::DbError e = con.LastError();
        const bool repetit = EsClauRepetidaBD(e, con.engine());
        const bool bloqueig = EsBloqueigBD(e);
        if (!(repetit || bloqueig) || TransaccioDesfetaBD(e, con.engine()))
            LlencaErrorBD(parSQL, e);
        parIntents.Un(parSQL.section(u'\n', 0, 0).trimmed(), e);
        if (bloqueig) {
            EsperaBloqueig();
            continue;
        }
        if (i > 0)
            parDesfes(parNumero);
        parNumero = parSeguent(parNumero);
        i = 0;
    }
}

// Runs a statement on rows that may be locked by another terminal, waiting for them (bounded).
void ExecutaAmbEspera(const QString& parSQL, const QVariantMap& parParams, tComptaIntents& parIntents)
{
    dal::Connection& con = Con();
    while (!con.ExecSQL(parSQL, parParams)) {
        const dal::DbError e = con.LastError();
        if (!EsBloqueigBD(e) || TransaccioDesfetaBD(e, con.engine()))
            LlencaErrorBD(parSQL, e);
        parIntents.Un(parSQL, e);
        EsperaBloqueig();
    }
}

// Moves a KDINI counter to parNumero unless it already holds a higher one (a number that wrapped
// past 999,999 goes in only over the number it followed). Its own transaction; failure ignored.
// The row may be held by a terminal taking a ticket number until its commit: Firebird then refuses
// the waited update as a conflict, and the statement runs once more on the committed row.
void ActualitzaComptadorKDINI(const QString& parCamp, int parNumero, int parAnterior)
{
    dal::Connection& con = Con();
    dal::Transaction t(con, dal::TransactionOptions{dal::Isolation::ReadCommittedRecordVersion, true,
                                                    tVQTPC_B::LimitsComptabilitzacio.EsperaBloqueigSegons, false});
    const QString sql = parNumero > parAnterior
                            ? L("UPDATE KDINI SET ") + parCamp + L("=:N WHERE (") + parCamp + L("<:N) OR (") + parCamp
                                  + L(" IS NULL)")
                            : L("UPDATE KDINI SET ") + parCamp + L("=:N WHERE ") + parCamp + L("=:A");
    QVariantMap p{{L("N"), parNumero}};
    if (parNumero <= parAnterior)
        p.insert(L("A"), parAnterior);
    for (int intent = 0; intent < 3; ++intent) {
        if (con.ExecSQL(sql, p, &t)) {
            t.Commit();
            return;
        }
        if (con.engine() != dal::Engine::Firebird || !EsBloqueigBD(con.LastError()) || con.LastError().isLockTimeout())
            break;
    }
    t.Rollback();
}

struct tComptadorPendent {
    QString Camp;
    int Numero;
    int Anterior;
};

std::vector<tComptadorPendent>& Pendents()
{
    static std::vector<tComptadorPendent> p;
    return p;
}

// Customers whose last-sale date follows their new invoices after the commit.
QList<int>& ClientsPendents()
{
    static QList<int> c;
    return c;
}

int LlegeixComptador(const QString& parCamp)
{
    const QVariantList r = PrimeraFila(L("SELECT ") + parCamp + L(" FROM KDINI"));
    return r.isEmpty() ? 0 : Enter(r.at(0));
}

// Takes the next number of each KDINI counter of parCamps (numbers 1 to 999,999, then 1 again) in
// the posting's transaction: the counters are moved there, so their row stays locked until the
// commit and a second terminal taking from it waits for that commit (MariaDB then moves on from the
// committed values; Firebird 3 refuses the waited update as a conflict and the statement runs again
// at once); a rollback gives the numbers back. Zeros when the company has no counter row.
QList<int> PrenComptadorsKDINI(const QStringList& parCamps, tComptaIntents& parIntents)
{
    dal::Connection& con = Con();
    const bool firebird = con.engine() == dal::Engine::Firebird;
    QStringList assignacions;
    for (const QString& camp : parCamps) {
        const QString actual = L("COALESCE(") + camp + L(",0)");
        assignacions << camp + L("=CASE WHEN ") + actual + L(">=999999 OR ") + actual + L("<0 THEN 1 ELSE ") + actual
                            + L("+1 END");
    }
    QString sql = L("UPDATE KDINI SET ") + assignacions.join(u',');
    if (firebird)
        sql += L(" RETURNING ") + parCamps.join(u',');
    QList<int> numeros(parCamps.size(), 0);
    for (;;) {
        dal::Query q(con, sql);
        if (q.Exec()) {
            if (!firebird) {
                if (q.RowsAffected() < 1)
                    return numeros;
                q.Close();
                const QVariantList r = PrimeraFila(L("SELECT ") + parCamps.join(u',') + L(" FROM KDINI"));
                for (int i = 0; i < numeros.size() && i < r.size(); ++i)
                    numeros[i] = Enter(r.at(i));
                return numeros;
            }
            for (int i = 0; i < numeros.size(); ++i)
                numeros[i] = Enter(q.Value(i));
            return numeros;
        }
        const dal::DbError e = q.LastError();
        const dal::Isolation aillament = con.DefaultTransaction().Options().isolation;
        const bool instantania =
            aillament == dal::Isolation::Snapshot || aillament == dal::Isolation::SnapshotTableStability;
        // In a snapshot the committed counter stays out of sight: the caller runs the transaction again.
        if (!EsBloqueigBD(e) || TransaccioDesfetaBD(e, con.engine()) || (firebird && instantania))
            LlencaErrorBD(sql, e);
        parIntents.Torna(L("KDINI"), e);
    }
}

// The counter parCamp set to parNumero in the posting's transaction, which holds its row since it
// took a number from it (a number taken outside the counter made the posting move past it).
void FixaComptadorKDINI(const QString& parCamp, int parNumero)
{
    Executa(L("UPDATE KDINI SET ") + parCamp + L("=:N"), {{L("N"), parNumero}});
}

// The next number after a taken one: one more, or past the highest number stored when others
// went further (numbers wrap from 999,999 to 1).
int SeguentNumero(int parNumero, const QString& parMaxSQL, const QVariantMap& parParams = {})
{
    int seguent = LimitaNumero(qint64(parNumero) + 1);
    if (seguent == 1)
        return seguent;
    const QVariantList r = PrimeraFila(parMaxSQL, parParams);
    const int maxim = r.isEmpty() ? 0 : Enter(r.at(0));
    if (maxim >= seguent)
        seguent = LimitaNumero(qint64(maxim) + 1);
    return seguent;
}

QVariantMap ParamsLiniaVenda(const tVQTPC_B_DadesTPV& c, const tVQTPC_B_DadesTPL& l, const QString& parCanal,
                             const QString& parSerie, int parLinia, int parMagatzem)
{
    const bool albara = parCanal == u"C2";
    return {
        {L("pL_CANAL"), parCanal},
        {L("pL_SERIE"), parSerie},
        {L("pL_LINEA"), parLinia},
        {L("pL_NUM_ALB"), QVariant()},
        {L("pL_NUM_PCL"), QVariant()},
        {L("pL_NUM_CLI"), c.V_CLIENTE},
        {L("pL_NUM_PRO"), QVariant()},
        {L("pL_DTO_GEN"), V(c.V_DTO_GRAL)},
        {L("pL_DTO_PP"), V(c.V_DTO_PP)},
        {L("pL_FOR_PAGO"), c.V_FOR_PAGO.left(7)},
        {L("pL_REM_BCO"), c.V_REM_BCO},
        {L("pL_FECH_DOC"), DataTreball()},
        {L("pL_FECH_ENT"), QVariant()},
        {L("pL_CODIGO"), Codi(l.V_CODIGO, 13)},
        {L("pL_DESCRIP"), l.V_DESCRIP.left(30)},
        {L("pL_ATTR"), QString()},
        {L("pL_ADIC1"), QString()},
        {L("pL_ADIC2"), QString()},
        {L("pL_TIPO_IVA"), l.V_TIPO_IVA},
        {L("pL_DTO"), l.V_DTO},
        {L("pL_P_UNIT"), V(l.V_P_UNIT)},
        {L("pL_CANTIDAD"), V(l.V_CANTIDAD)},
        {L("pL_IMP_COM"), V(l.V_IMP_COM)},
        {L("pL_IMP_BEN"), V(l.V_IMP_BEN)},
        {L("pL_SECCION"), l.V_SECCION},
        {L("pL_ALMACEN_E"), QVariant()},
        {L("pL_ALMACEN_S"), parMagatzem},
        {L("pL_NUM_VEN"), c.V_VEN_CAM},
        {L("pL_ST_STOCK"), 1},
        {L("pL_USUARIO"), Usuari()},
        {L("ALBARA"), albara},
    };
}

// The company value of an amount in a payment method's currency: times the method's rate unless
// the rate is 0 or 1, rounded to 2 decimals.
Money ValorEmpresa(const QString& parMoneda, Money parImport)
{
    if (parMoneda.trimmed().isEmpty() || parImport.isZero())
        return parImport;
    const QVariantList r = PrimeraFila(L("SELECT M_CAMBIO FROM KDMCB WHERE M_CODIGO=:pCODIGO"),
                                       {{L("pCODIGO"), parMoneda.trimmed()}});
    const Money canvi = r.isEmpty() ? Money() : VariantAMoneda(r.at(0));
    if (canvi.isZero() || canvi == Money::fromInteger(1))
        return parImport;
    return ArrodoneixA2Decimals(MultiplicaMoneda(parImport, canvi));
}

}  // namespace

dal::TransactionOptions tVQTPC_B::OpcionsTransaccio()
{
    dal::TransactionOptions o;
    o.wait = true;
    o.lockTimeout = qMax(1, LimitsComptabilitzacio.EsperaBloqueigSegons);
    return o;
}

void tVQTPC_B::ConfirmatsComptadors()
{
    std::vector<tComptadorPendent> p;
    p.swap(Pendents());
    for (const tComptadorPendent& c : p)
        ActualitzaComptadorKDINI(c.Camp, c.Numero, c.Anterior);
    QList<int> clients;
    clients.swap(ClientsPendents());
    std::sort(clients.begin(), clients.end());
    clients.erase(std::unique(clients.begin(), clients.end()), clients.end());
    for (int client : clients)
        ActualitzaDataUltimaOperacio(1, client, Th());
}

void tVQTPC_B::DescartaComptadors()
{
    Pendents().clear();
    ClientsPendents().clear();
}

void tVQTPC_B::GravaLiniesTiquet(tVQTPC_B_DadesDocumentAparcat& parDades, int parMagatzemSortida,
                                 int* parNumeroAparcat)
{
    if (parNumeroAparcat)
        *parNumeroAparcat = 0;
    if (parDades.Linies.isEmpty())
        return;
    ComprovaTransaccio("GravaLiniesTiquet");
    tVQTPC_B_DadesTPV& c = parDades.Capcalera;
    tComptaIntents intents;
    int numero = c.V_NUM_DOC;
    int pres = 0;
    if (numero != 0) {
        // Posted before (paid again after a change): its rows are replaced under its number.
        ExecutaAmbEspera(L("DELETE FROM KDTIK WHERE T_NUMERO=:N"), {{L("N"), numero}}, intents);
    } else {
        QStringList camps{L("I_N_TICKET")};
        if (parNumeroAparcat)
            camps << L("I_N_CAP");
        const QList<int> presos = PrenComptadorsKDINI(camps, intents);
        pres = LimitaNumero(presos.value(0));
        if (parNumeroAparcat)
            *parNumeroAparcat = LimitaNumero(presos.value(1));
        numero = pres;
    }
    QList<QVariantMap> files;
    int linia = 0;
    for (const tVQTPC_B_DadesTPL& l : parDades.Linies)
        files.append({{L("pT_LINEA"), ++linia},
                      {L("pT_FECHA"), DataTreball()},
                      {L("pT_VEN_CAM"), c.V_VEN_CAM},
                      {L("pT_CODIGO"), Codi(l.V_CODIGO, 13)},
                      {L("pT_DESCRIP"), l.V_DESCRIP.left(20)},
                      {L("pT_TIP_IVA"), l.V_TIPO_IVA},
                      {L("pT_DTO"), l.V_DTO},
                      {L("pT_CANTIDAD"), V(l.V_CANTIDAD)},
                      {L("pT_P_UNIT"), V(l.V_P_UNIT)},
                      {L("pT_SECCION"), l.V_SECCION},
                      {L("pT_ALMACEN"), parMagatzemSortida},
                      {L("pT_IMP_BEN"), V(l.V_IMP_BEN)},
                      {L("pT_IMP_COM"), V(l.V_IMP_COM)},
                      {L("pT_ACUMULAD"), L("N")}});
    InsereixLot(
        L("INSERT INTO KDTIK\r\n(T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_TIP_IVA,T_DTO,T_CANTIDAD,"
          "T_P_UNIT,T_SECCION,T_ALMACEN,T_IMP_BEN,T_IMP_COM,T_ACUMULAD)\r\nVALUES\r\n(:pT_NUMERO,:pT_LINEA,:pT_FECHA,"
          ":pT_VEN_CAM,:pT_CODIGO,:pT_DESCRIP,:pT_TIP_IVA,:pT_DTO,:pT_CANTIDAD,:pT_P_UNIT,:pT_SECCION,:pT_ALMACEN,"
          ":pT_IMP_BEN,:pT_IMP_COM,:pT_ACUMULAD)"),
        files, L("pT_NUMERO"), numero,
        [](int n) { return SeguentNumero(n, L("SELECT MAX(T_NUMERO) FROM KDTIK")); },
        [](int n) { Executa(L("DELETE FROM KDTIK WHERE T_NUMERO=:N"), {{L("N"), n}}); }, intents);
    if (c.V_NUM_DOC == 0 && numero != pres)
        FixaComptadorKDINI(L("I_N_TICKET"), numero);
    c.V_NUM_DOC = numero;
}

void tVQTPC_B::GravaDocumentVenda(tVQTPC_B_DadesDocumentAparcat& parDades, int parMagatzemSortida,
                                  const tExplotacio& parExplotacio, const tAcumulats& parAcumulats,
                                  const QString& parClauIVA, Money parIRPF)
{
    ComprovaTransaccio("GravaDocumentVenda");
    tVQTPC_B_DadesTPV& c = parDades.Capcalera;
    const bool albara = c.V_TIP_DOC == etdTPV_Albara;
    const QString canal = albara ? L("C2") : L("C3");
    const QString serie = albara ? L("A") : c.V_SER_FAC.trimmed();
    QList<tVQTPC_B_DadesTPL> linies = parDades.Linies;
    if (linies.isEmpty()) {
        tVQTPC_B_DadesTPL marca;
        marca.V_DESCRIP = L(".");
        linies.append(marca);
    }
    tComptaIntents intents;
    const bool nou = c.V_NUM_DOC == 0;
    const QString maxFactura = L("SELECT MAX(F_NUM_FAC) FROM KDFAC WHERE F_SERIE=:p0 AND F_CANAL='C'");
    const QString maxAlbara = L("SELECT MAX(L_NUM_DOC) FROM KDLIN WHERE L_CANAL='C2' AND L_SERIE='A'");
    int comptador = 0;
    int numero = c.V_NUM_DOC;
    if (nou) {
        if (albara) {
            comptador = LlegeixComptador(L("I_N_ALBAR"));
            numero = LimitaNumero(qint64(comptador) + 1);
        } else {
            const QVariantList r = PrimeraFila(maxFactura, {{L("p0"), serie}});
            numero = LimitaNumero(qint64(r.isEmpty() ? 0 : Enter(r.at(0))) + 1);
        }
    } else {
        ExecutaAmbEspera(L("DELETE FROM KDLIN WHERE (L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND (L_NUM_DOC=:pL_NUM_DOC)"),
                         {{L("pL_CANAL"), canal}, {L("pL_SERIE"), serie}, {L("pL_NUM_DOC"), numero}}, intents);
    }
    QList<QVariantMap> files;
    int linia = 0;
    for (const tVQTPC_B_DadesTPL& l : linies) {
        QVariantMap p = ParamsLiniaVenda(c, l, canal, serie, ++linia, parMagatzemSortida);
        p.remove(L("ALBARA"));
        files.append(p);
    }
    const QString insert = L(
        "INSERT INTO KDLIN\r\n(L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_PCL,L_NUM_CLI,L_NUM_PRO,L_DTO_GEN,"
        "L_DTO_PP,L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,L_ADIC2,L_TIPO_IVA,L_DTO,"
        "L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_SECCION,L_ALMACEN_E,L_ALMACEN_S,L_NUM_VEN,L_ST_STOCK,L_USUARIO)"
        "\r\nVALUES\r\n(:pL_CANAL,:pL_SERIE,:pL_NUM_DOC,:pL_LINEA,:pL_NUM_ALB,:pL_NUM_PCL,:pL_NUM_CLI,:pL_NUM_PRO,"
        ":pL_DTO_GEN,:pL_DTO_PP,:pL_FOR_PAGO,:pL_REM_BCO,:pL_FECH_DOC,:pL_FECH_ENT,:pL_CODIGO,:pL_DESCRIP,:pL_ATTR,"
        ":pL_ADIC1,:pL_ADIC2,:pL_TIPO_IVA,:pL_DTO,:pL_P_UNIT,:pL_CANTIDAD,:pL_IMP_COM,:pL_IMP_BEN,:pL_SECCION,"
        ":pL_ALMACEN_E,:pL_ALMACEN_S,:pL_NUM_VEN,:pL_ST_STOCK,:pL_USUARIO)");
    auto seguent = [&](int n) {
        return albara ? SeguentNumero(n, maxAlbara) : SeguentNumero(n, maxFactura, {{L("p0"), serie}});
    };
    auto desfes = [&](int n) {
        Executa(L("DELETE FROM KDLIN WHERE (L_CANAL=:c) AND (L_SERIE=:s) AND (L_NUM_DOC=:n)"),
                {{L("c"), canal}, {L("s"), serie}, {L("n"), n}});
    };
    for (;;) {
        if (albara)
            for (QVariantMap& f : files)
                f.insert(L("pL_NUM_ALB"), numero);
        // The delivery-note number of each line follows the document's number.
        InsereixLot(insert, files, L("pL_NUM_DOC"), numero, seguent, desfes, intents);
        if (albara) {
            Executa(L("UPDATE KDLIN SET L_NUM_ALB=L_NUM_DOC WHERE (L_CANAL='C2') AND (L_SERIE='A') AND (L_NUM_DOC=:n)"),
                    {{L("n"), numero}});
            break;
        }
        // Invoice: the header row, new or rewritten.
        tKDCapiPeuFactura f;
        f.EstatCompraVenda = eVenda;
        f.Nou = PrimeraFila(L("SELECT F_NUM_FAC FROM KDFAC WHERE (F_CANAL='C') AND (F_SERIE=:parSerie) AND "
                              "(F_NUM_FAC=:parNumFac)"),
                            {{L("parSerie"), serie}, {L("parNumFac"), numero}})
                    .isEmpty();
        f.NumFAC = numero;
        f.DataFAC = DataTreball();
        f.NCliPro = c.V_CLIENTE;
        f.DadesEmp = {c.V_NOMBRE, c.V_DOMICILI, c.V_LOCALID, c.V_NIF};
        f.Serie = serie;
        f.ForPago = c.V_FOR_PAGO;
        f.DTO = c.V_DTO_GRAL;
        f.DTOPP = c.V_DTO_PP;
        f.Venedor = c.V_VEN_CAM;
        f.Banc = c.V_REM_BCO;
        const QVariantList sbc = PrimeraFila(L("SELECT C_SUBCTA FROM KDCLI WHERE C_NUMERO=:n"), {{L("n"), c.V_CLIENTE}});
        f.SBC = sbc.isEmpty() || Enter(sbc.at(0)) == 0 ? 43000000 : Enter(sbc.at(0));
        for (const tVQTPC_B_DadesTPL& l : parDades.Linies) {
            f.Comissio += l.V_IMP_COM;
            f.Benefici += l.V_IMP_BEN;
            if (!l.V_CODIGO.trimmed().isEmpty() && !l.V_CANTIDAD.isZero() && !l.V_P_UNIT.isZero())
                f.IvasEnUs[size_t(NormalitzaTipusIva(l.V_TIPO_IVA))] = true;
        }
        for (size_t i = 0; i < f.Explotacio.size(); ++i)
            f.Explotacio[i] = parExplotacio[i];
        f.Acumulats = parAcumulats;
        OmpleTaulaIvas(Th(), f.NIvas);
        f.NIvas[tpIRPF] = parIRPF;
        f.ClauIvaActual = parClauIVA;
        bool repetida = false;
        try {
            // The customer's last-sale date is statistics: written after the commit, so that
            // terminals posting for one customer do not wait for each other's row.
            GravaCapiPeuFactura(f, &Con().DefaultTransaction(), false, &repetida);
        } catch (const Exception&) {
            if (!repetida || !nou)
                throw;
            intents.Un(L("KDFAC"), Con().LastError());
            desfes(numero);
            numero = seguent(numero);
            continue;
        }
        ClientsPendents().append(c.V_CLIENTE);
        break;
    }
    if (albara && nou && c.V_CLIENTE != 0) {
        QString expressio;
        DonaCondicioLimitsCamp(Th()->QuinaTaulaEs(L("KDCLI")), L("C_RIESGO"), expressio, parAcumulats.Total);
        if (!expressio.isEmpty())
            Executa(L("UPDATE KDCLI SET ") + expressio + L(" WHERE C_NUMERO=:num"), {{L("num"), c.V_CLIENTE}});
    }
    if (albara)
        Pendents().push_back({L("I_N_ALBAR"), numero, nou ? comptador : numero});
    c.V_NUM_DOC = numero;
}

int tVQTPC_B::PassaAlbaraAConsum(int parV_NUM_DOC)
{
    dal::Connection& con = Connexio();
    tComptaIntents intents;
    const QVariantList r = PrimeraFila(L("SELECT COALESCE(MAX(L_NUM_DOC),0) FROM KDLIN WHERE (L_CANAL='C4')"));
    int numero = LimitaNumero(qint64(r.isEmpty() ? 0 : Enter(r.at(0))) + 1);
    const QString sql = L("UPDATE KDLIN SET L_CANAL='C4',L_TIPO_IVA=1,L_DTO=1,L_DTO_GEN=0,"
                          "L_P_UNIT = ROUND(L_P_UNIT*(1-L_DTO_GEN/100),4),L_NUM_DOC=:pL_NUM_DOC_NEW\r\n"
                          "WHERE (L_CANAL='C2') AND (L_SERIE='A') AND (L_NUM_DOC=:pL_NUM_DOC_OLD)");
    for (;;) {
        dal::Transaction t(con, OpcionsTransaccio());
        if (con.ExecSQL(sql, {{L("pL_NUM_DOC_NEW"), numero}, {L("pL_NUM_DOC_OLD"), parV_NUM_DOC}}, &t) && t.Commit())
            return numero;
        const dal::DbError e = con.LastError();
        t.Rollback();
        const bool repetit = EsClauRepetidaBD(e, con.engine());
        if (!repetit && !EsBloqueigBD(e))
            LlencaErrorBD(sql, e);
        intents.Un(L("PassaAlbaraAConsum"), e);
        if (repetit)
            numero = LimitaNumero(qint64(numero) + 1);
        else
            EsperaBloqueig();
    }
}

void tVQTPC_B::GravaCobramentsTPC(const tVQTPC_B_DadesTPV& parCapcalera, const tAcumulats& parAcumulats,
                                  Money parImportCobrat1, const QString& parMonedaCobrat1, int parRemesaCobrat1,
                                  const QString& parAutoritzacioTarja1, Money parImportCobrat2,
                                  const QString& parMonedaCobrat2, int parRemesaCobrat2,
                                  const QString& parAutoritzacioTarja2, Money parImportArrodoniment,
                                  Money parImportPendentCobraments)
{
    tVQTPC_Cobraments c;
    c.Cobrat1 = {parImportCobrat1, parMonedaCobrat1, parRemesaCobrat1, parAutoritzacioTarja1};
    c.Cobrat2 = {parImportCobrat2, parMonedaCobrat2, parRemesaCobrat2, parAutoritzacioTarja2};
    c.Arrodoniment = parImportArrodoniment;
    c.Pendent = parImportPendentCobraments;
    GravaCobramentsTPC(parCapcalera, parAcumulats, c);
}

void tVQTPC_B::GravaCobramentsTPC(const tVQTPC_B_DadesTPV& parCapcalera, const tAcumulats& parAcumulats,
                                  const tVQTPC_Cobraments& parCobraments)
{
    dal::Connection& con = Connexio();
    const bool propia = !con.InTransaction();
    if (propia && !con.StartTransaction(OpcionsTransaccio()))
        LlencaErrorBD(QString(), con.LastError());
    try {
        const tVQTPC_B_DadesTPV& c = parCapcalera;
        tVQTPC_Cobrament p1 = parCobraments.Cobrat1;
        tVQTPC_Cobrament p2 = parCobraments.Cobrat2;
        // A means of the cash kind is cash, as a payment with no means: change comes off it and
        // its row is the drawer's.
        p1.Moneda = CodiMitjaCaixa(p1.Moneda, &con, &con.DefaultTransaction()).trimmed();
        p2.Moneda = CodiMitjaCaixa(p2.Moneda, &con, &con.DefaultTransaction()).trimmed();
        const Money arrodoniment = parCobraments.Arrodoniment;
        const Money pendent = parCobraments.Pendent;
        // 1. An empty first payment gives its place to the second.
        if (p1.Import.isZero()) {
            p1 = p2;
            p2 = tVQTPC_Cobrament();
        }
        // 2. Two cash payments of one remittance are one.
        if (p1.Moneda.isEmpty() && p2.Moneda.isEmpty() && p1.Remesa == p2.Remesa && !p2.Import.isZero()) {
            p1.Import += p2.Import;
            p2 = tVQTPC_Cobrament();
        }
        // 3. Excess in the company currency, each payment at its method's rate; change comes off a
        //    cash payment (the second first).
        Money excess = ValorEmpresa(p1.Moneda, p1.Import) + ValorEmpresa(p2.Moneda, p2.Import) + arrodoniment + pendent
                       - c.V_TOTAL;
        if (excess > Money()) {
            if (!p2.Import.isZero() && p2.Moneda.isEmpty()) {
                p2.Import -= excess;
                excess = Money();
            } else if (!p1.Import.isZero() && p1.Moneda.isEmpty()) {
                p1.Import -= excess;
                excess = Money();
            }
        }
        // 4. Row kind and reference.
        QString tipus, referencia;
        switch (c.V_TIP_DOC) {
        case etdTPV_Factura:
            tipus = L("F");
            referencia = c.V_SER_FAC.trimmed() + u'-' + QString::number(c.V_NUM_DOC);
            break;
        case etdTPV_Albara:
            tipus = L("A");
            referencia = L("ALB-") + QString::number(c.V_NUM_DOC);
            break;
        default:
            tipus = L("T");
            referencia = L("FS-") + QString::number(c.V_NUM_DOC);
            break;
        }
        // 5. Rows, one per payment method, then rounding, pending and the excess left.
        struct Fila {
            Money Import;
            QString Moneda, Autoritzacio;
        };
        QList<Fila> files;
        if (!p1.Import.isZero())
            files.append({p1.Import, p1.Moneda, p1.Autoritzacio});
        if (!p2.Import.isZero())
            files.append({p2.Import, p2.Moneda, p2.Autoritzacio});
        if (!arrodoniment.isZero())
            files.append({arrodoniment, L("RR"), QString()});
        if (!pendent.isZero())
            files.append({pendent, L("PE"), QString()});
        if (!excess.isZero())
            files.append({-excess, QString(), QString()});
        dal::Transaction* t = &con.DefaultTransaction();
        const QString terminal = Usuari();
        const QDateTime data(DataTreball(), QTime(0, 0));
        tComptaIntents intents;
        if (!files.isEmpty()) {
            // The rows take consecutive numbers together, from the journal's counter; a number of
            // the run written by another terminal takes them all again, together, after it.
            const int n = int(files.size());
            // On a company without the counter, Firebird reads the first under the journal's
            // numbering lock, which may be refused while another terminal commits: read it again.
            const auto numeros = [&](const std::function<int()>& parPren) {
                for (;;) {
                    try {
                        return parPren();
                    } catch (const Exception&) {
                        const dal::DbError e = con.LastError();
                        if (!EsBloqueigBD(e))
                            throw;
                        intents.Un(L("KDCAJ"), e);
                    }
                }
            };
            int primer = numeros([&] { return NextCashMovementNumber(*t, n); });
            for (;;) {
                bool repetit = false;
                for (int i = 0; i < n; ++i) {
                    const Fila& f = files.at(i);
                    int numero = primer + i;
                    try {
                        GravaMovimentCaixa(numero, i + 1, terminal, tipus, c.V_SER_FAC.trimmed(), c.V_NUM_DOC,
                                           c.V_VEN_CAM, referencia, f.Import, f.Moneda, f.Autoritzacio,
                                           i == 0 ? parAcumulats.Base : Money(), i == 0 ? parAcumulats.Total : Money(),
                                           i == 0 ? c.V_PERSONAS : 0, L("N"), data, QString(), t);
                    } catch (const Exception&) {
                        const dal::DbError e = con.LastError();
                        if (!EsClauRepetidaBD(e, con.engine()))
                            throw;
                        intents.Un(L("KDCAJ"), e);
                        if (i > 0)
                            Executa(L("DELETE FROM KDCAJ WHERE (J_NUMERO>=:a) AND (J_NUMERO<:b) AND (J_TERMINAL=:t) AND "
                                      "(J_NUM_DOC=:d) AND (J_TIPO_REG=:k)"),
                                    {{L("a"), primer}, {L("b"), numero}, {L("t"), terminal}, {L("d"), c.V_NUM_DOC},
                                     {L("k"), tipus}});
                        const int presa = primer + i, fi = primer + n - 1;
                        primer = numeros([&] { return ContinueCashMovementNumbers(*t, presa + 1, fi, n); });
                        repetit = true;
                        break;
                    }
                }
                if (!repetit)
                    break;
            }
            // 6. The terminal's opening rows dated after the working date move back to it.
            ActualitzaDataHoraCaixa(terminal, DonaHoraCaixa(), data, t);
        }
        // 7. Receipts and pending amount of an invoice (and of a ticket invoiced on its own).
        const bool tiquetFacturat = c.V_TIP_DOC == etdTPV_Ticket && ValorOpcio(Th(), L("I_FACT_TIC")).trimmed() == u"I";
        if (c.V_TIP_DOC == etdTPV_Factura || tiquetFacturat) {
            const QString serie = c.V_SER_FAC.trimmed();
            EsborraRebutsFactura(serie, c.V_NUM_DOC, t);
            auto codiRemesa = [](int parRemesa) {
                return QString::number(parRemesa).rightJustified(4, u'0').left(2) + L("00");
            };
            QList<Money> cobrats;
            QStringList remeses;
            if (excess > Money()) {
                cobrats.append(-excess);
                remeses.append(L("0000"));
            }
            cobrats.append(ValorEmpresa(p1.Moneda, p1.Import));
            remeses.append(codiRemesa(p1.Remesa));
            if (!p2.Import.isZero()) {
                cobrats.append(ValorEmpresa(p2.Moneda, p2.Import));
                remeses.append(codiRemesa(p2.Remesa));
            }
            GeneraRebutsFactura(eVenda, serie, c.V_NUM_DOC, parAcumulats.Total - arrodoniment, cobrats, remeses, t);
            Executa(L("UPDATE KDFAC\r\nSET F_PEN_COBR=:PENDENT\r\nWHERE (F_CANAL='C') AND (F_SERIE=:pF_SERIE) AND "
                      "(F_NUM_FAC=:pF_NUM_FAC)"),
                    {{L("PENDENT"), V(pendent)}, {L("pF_SERIE"), serie}, {L("pF_NUM_FAC"), c.V_NUM_DOC}});
        }
        if (propia && !con.Commit())
            LlencaErrorBD(QString(), con.LastError());
    } catch (...) {
        if (propia)
            con.Rollback();
        throw;
    }
}

void tVQTPC_B::GravaModificacioDocumentACaixa(const tVQTPC_B_DadesTPV& parCapcalera,
                                              tTipusDocumentTPV parTipusDocument, int parCambrerVenedor)
{
    const tVQTPC_B_DadesTPV& c = parCapcalera;
    QString referencia;
    switch (parTipusDocument) {
    case etdTPV_Factura:
        referencia = c.V_SER_FAC.trimmed() + u'-' + QString::number(c.V_NUM_DOC);
        break;
    case etdTPV_Albara:
        referencia = L("L-") + QString::number(c.V_NUM_DOC);
        break;
    default:
        referencia = L("T_") + QString::number(c.V_NUM_DOC);
        break;
    }
    const QString descripcio = (referencia + L(" (Repet.)")).leftJustified(20, u' ', true)
                               + MonedaAText(c.V_TOTAL).rightJustified(10, u' ', true);
    dal::Connection& con = Connexio();
    int numero = 0;
    GravaMovimentCaixa(numero, 1, Usuari(), L("R"), c.V_SER_FAC.trimmed(), c.V_NUM_DOC, parCambrerVenedor, descripcio,
                       Money(), QString(), QString(), Money(), Money(), 0, L("N"), QDateTime(DataTreball(), QTime(0, 0)),
                       QString(), con.InTransaction() ? &con.DefaultTransaction() : nullptr);
}

namespace {

bool EsSeparador(const tVQTPC_B_DadesTPL& l)
{
    return l.V_CODIGO.trimmed().isEmpty() && l.V_DESCRIP.trimmed().isEmpty();
}

QList<tVQTPC_B_DadesTPL> LlegeixLinies(const QString& parSQL, const QVariantMap& parParams)
{
    dal::Query q(Con(), parSQL);
    for (auto it = parParams.cbegin(); it != parParams.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        LlencaErrorBD(parSQL, q.LastError());
    QList<tVQTPC_B_DadesTPL> r;
    for (; !q.Eof(); q.Next()) {
        tVQTPC_B_DadesTPL l;
        l.V_CODIGO = q.Value(L("CODIGO")).toString().trimmed().left(13);
        l.V_DESCRIP = q.Value(L("DESCRIP")).toString().trimmed().left(30);
        l.V_TIPO_IVA = Enter(q.Value(L("TIPO_IVA")));
        l.V_DTO = Enter(q.Value(L("DTO")));
        l.V_CANTIDAD = VariantAMoneda(q.Value(L("CANTIDAD")));
        l.V_P_UNIT = VariantAMoneda(q.Value(L("P_UNIT")));
        l.V_SECCION = Enter(q.Value(L("SECCION")));
        l.V_IMP_COM = VariantAMoneda(q.Value(L("IMP_COM")));
        l.V_IMP_BEN = VariantAMoneda(q.Value(L("IMP_BEN")));
        r.append(l);
    }
    q.Close();
    return r;
}

}  // namespace

QList<tVQTPC_B_DadesTPL> tVQTPC_B::AjuntaLiniesPerPlats(const QList<tVQTPC_B_DadesTPL>& parDesti,
                                                       const QList<tVQTPC_B_DadesTPL>& parOrigen)
{
    QList<tVQTPC_B_DadesTPL> r;
    int o = 0;
    for (const tVQTPC_B_DadesTPL& l : parDesti) {
        if (!EsSeparador(l)) {
            r.append(l);
            continue;
        }
        // The origin's group of this course, up to its next separator (used up).
        while (o < parOrigen.size() && !EsSeparador(parOrigen.at(o)))
            r.append(parOrigen.at(o++));
        if (o < parOrigen.size())
            ++o;
        r.append(tVQTPC_B_DadesTPL());
    }
    while (o < parOrigen.size())
        r.append(parOrigen.at(o++));
    for (tVQTPC_B_DadesTPL& l : r) {
        l.V_CODIGO = l.V_CODIGO.left(13);
        l.V_DESCRIP = l.V_DESCRIP.left(30);
    }
    return r;
}

void tVQTPC_B::CanviarLiniesDeTaula(int parNumCapOri, int parTaulaDesti, const QString& parTarifa)
{
    // The destination and its customer.
    const QVariantList desti = PrimeraFila(
        L("SELECT V_NUM_CAP, V_TIP_DOC, V_NUM_DOC, V_ESTADO FROM KDTPV WHERE (V_MESA = :pTAULADESTI) AND "
          "(V_NUM_CAP <> :pORIGEN) ORDER BY V_NUM_CAP {LIMIT(1)}"),
        {{L("pTAULADESTI"), parTaulaDesti}, {L("pORIGEN"), parNumCapOri}});
    if (desti.isEmpty())
        throw Exception(QStringLiteral("La mesa %1 no tiene ningún documento abierto").arg(parTaulaDesti));
    tVQTPC_B_DadesDocumentAparcat doc;
    if (!CarregaDocumentSegonsID(Enter(desti.at(0)), doc))
        throw Exception(QStringLiteral("La mesa %1 no tiene ningún documento abierto").arg(parTaulaDesti));
    tVQTPC_B_DadesDocumentAparcat origen;
    if (!CarregaDocumentSegonsID(parNumCapOri, origen))
        throw Exception(QStringLiteral("El documento abierto %1 ya no existe").arg(parNumCapOri));
    tVQTPC_B_DadesTPV& c = doc.Capcalera;
    // Destination lines and the state to store.
    tEstatDocumentTPV estat = etOcupat;
    QList<tVQTPC_B_DadesTPL> liniesDesti;
    const QString campsLIN = L("SELECT L_CODIGO AS CODIGO, L_DESCRIP AS DESCRIP, L_TIPO_IVA AS TIPO_IVA, L_DTO AS DTO, "
                               "L_CANTIDAD AS CANTIDAD, L_P_UNIT AS P_UNIT, L_SECCION AS SECCION, L_IMP_COM AS IMP_COM, "
                               "L_IMP_BEN AS IMP_BEN FROM KDLIN WHERE (L_CANAL=:pCANAL) AND (L_SERIE=:pSERFAC) AND "
                               "(L_NUM_DOC = :pNUMDOC) ORDER BY L_LINEA");
    const bool tiquetIndividual = c.V_TIP_DOC == etdTPV_Ticket && ValorOpcio(Th(), L("I_FACT_TIC")).trimmed() == u"I";
    const bool postat = c.V_NUM_DOC != 0 && (c.V_TIP_DOC != etdTPV_Ticket || tiquetIndividual);
    const bool albara = c.V_TIP_DOC == etdTPV_Albara;
    if (postat && (c.V_ESTADO == etFacturat || c.V_ESTADO == etCobrat)) {
        // Billed or paid: its lines are those of the posted document.
        liniesDesti = LlegeixLinies(campsLIN, {{L("pCANAL"), albara ? L("C2") : L("C3")},
                                               {L("pSERFAC"), albara ? L("A") : c.V_SER_FAC.trimmed()},
                                               {L("pNUMDOC"), c.V_NUM_DOC}});
        // A placeholder line of an empty posting is no line of the document.
        if (liniesDesti.size() == 1 && liniesDesti.first().V_CODIGO.isEmpty() && liniesDesti.first().V_DESCRIP == u".")
            liniesDesti.clear();
    } else {
        // Its open lines (also those added after it was posted).
        liniesDesti = LlegeixLinies(L("SELECT V_CODIGO AS CODIGO, V_DESCRIP AS DESCRIP, V_TIPO_IVA AS TIPO_IVA, V_DTO AS "
                                      "DTO, V_CANTIDAD AS CANTIDAD, V_P_UNIT AS P_UNIT, V_SECCION AS SECCION, V_IMP_COM AS "
                                      "IMP_COM, V_IMP_BEN AS IMP_BEN FROM KDTPL WHERE V_NUM_CAP = :pNUMCAP ORDER BY V_LINEA"),
                                    {{L("pNUMCAP"), c.V_NUM_CAP}});
    }
    // A posted destination is posted again under its number with every line.
    estat = !postat ? etOcupat : (albara ? etCobrat : etFacturat);
    const QList<tVQTPC_B_DadesTPL> liniesOrigen =
        LlegeixLinies(L("SELECT V_CODIGO AS CODIGO, V_DESCRIP AS DESCRIP, V_TIPO_IVA AS TIPO_IVA, V_DTO AS DTO, "
                        "V_CANTIDAD AS CANTIDAD, V_P_UNIT AS P_UNIT, V_SECCION AS SECCION, V_IMP_COM AS IMP_COM, "
                        "V_IMP_BEN AS IMP_BEN FROM KDTPL WHERE V_NUM_CAP = :pNUMCAPORIGIONAL ORDER BY V_LINEA"),
                      {{L("pNUMCAPORIGIONAL"), parNumCapOri}});
    doc.Linies = AjuntaLiniesPerPlats(liniesDesti, liniesOrigen);
    c.V_PERSONAS += origen.Capcalera.V_PERSONAS;
    c.V_VEN_CAM = origen.Capcalera.V_VEN_CAM;

    // Totals: the merged document as the sale window shows it once loaded, so that the stored total
    // is the one loading and re-totalling it gives.
    tVQReixaMemoria reixa(14, 1);
    tVQPeuMemoria peu({});
    tVQTPC_Dades model;
    model.Reixa = &reixa;
    model.PeuReixa = nullptr;
    model.fModus = moTactilExecucio;
    OmpleTaulaIvas(Th(), model.NIvas);
    model.DocumentAparcat = doc;
    model.DadesEmpresa.Numero = c.V_CLIENTE;
    model.DadesEmpresa.TipusOperacio = c.V_TIP_DOC;
    model.DadesEmpresa.SerieFactura = c.V_SER_FAC;
    model.DadesEmpresa.Dto = c.V_DTO_GRAL;
    model.DadesEmpresa.PP = c.V_DTO_PP;
    model.pTaula = c.V_MESA ? QString::number(c.V_MESA) : QString();
    model.pHabitacio = c.V_HABITACI;
    Q_UNUSED(parTarifa);
    model.SincronitzaKDCLIKDVEN(c.V_CLIENTE);
    model.OmpleReixaDesDeDocument();
    model.PeuCalculaTotals(true);
    c.V_TOTAL = model.Acumulats.Total;
    tExplotacio explotacio{};
    tZ72DadesDeThread* th = Th();
    const bool ambIva = model.PreusAmbIva();
    const int decimals = DonaDecimalsPreu(th);
    for (int r = 0; r < reixa.GetRowCount(); ++r) {
        if (reixa.fGetCells(model.kColTPVCodi, r).trimmed().isEmpty())
            continue;
        Money import = TextAMoneda(reixa.fGetCells(model.kColTPVImport, r));
        if (ambIva)
            import = TreuIvaEmpresa(TextAEnter(reixa.fGetCells(model.kColTPVIVA, r)), decimals, th, import);
        explotacio[size_t(SlotExplotacio(TextAEnter(reixa.fGetCells(model.kColTPVSeccio, r))))] += import;
    }
    for (Money& m : explotacio)
        m = ArrodoneixA2Decimals(m);
    const tZ72Opcions clientVenedor = model.CacheCLI_VEN();
    const int magatzem = MultiMagatzemActiu(th) ? DonaMagatzemClientVenedor(clientVenedor) : 0;
    const Money irpf = VariantAMoneda(model.CacheCLI.fBuscaValorOpcio(L("C_RET_IRPF")));
    const QString classeIva = model.CacheCLI.fBuscaValorOpcio(L("C_CL_IVA")).toString().trimmed();
    const tAcumulats acumulats = model.Acumulats;

    // Destination saved (posted again when it was posted) and origin deleted, together.
    dal::Connection& con = Con();
    const bool propia = !con.InTransaction();
    if (propia && !con.StartTransaction(OpcionsTransaccio()))
        LlencaErrorBD(QString(), con.LastError());
    try {
        GravaDocument(doc, c.V_TIP_DOC, estat, magatzem, explotacio, acumulats, classeIva, irpf);
        EsborraDocument(origen.Capcalera.V_NUM_CAP, origen.Capcalera.V_NUM_DOC, origen.Capcalera.V_MESA);
        if (!PrimeraFila(L("SELECT V_NUM_CAP FROM KDTPV WHERE V_NUM_CAP=:n"), {{L("n"), parNumCapOri}}).isEmpty())
            throw Exception(QStringLiteral("El documento abierto %1 ha cambiado en otro terminal").arg(parNumCapOri));
        if (propia && !con.Commit())
            LlencaErrorBD(QString(), con.LastError());
    } catch (...) {
        if (propia) {
            con.Rollback();
            DescartaComptadors();
        }
        throw;
    }
    if (propia)
        ConfirmatsComptadors();
}
