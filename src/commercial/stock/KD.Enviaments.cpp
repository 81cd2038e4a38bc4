/*
 * Looks up recipients for shipment rows of KDLNV, fills a shipping date with the delivery notes
 * that still lack one, totals and deletes rows, and keeps an agency name for a route. A recipient
 * is one signed number, which ClassificaDestinatari sorts into supplier, pre-customer, customer or
 * none; the lookups and the column split follow that choice. Queries that return recipient data
 * share column aliases, so one reader, Dades, serves them. The delete and the automatic fill run
 * in transactions of their own, and the fill passes its counts to TextResumOmpleAutomatic for the
 * closing message. Agency names live outside the tables, as small XML documents in the
 * configuration store under an id built from the route.
 */
#include "KD.Enviaments.h"

#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QBuffer>
#include <QDomDocument>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

// The shipping rules every shipment row takes from a customer or pre-customer: its shipping name,
// address and town each in place of its own unless empty, the route of the customer, else of its
// agent, else 0, and the carriage, "D" when it has none. A customer's route 0 counts as none: new
// customers are stored with 0, and their agent's route would never apply otherwise.
const QString ColumnesEnviament = QStringLiteral(
    "{fn IIF(((TRIM(C_NOM_ENV)='') OR (C_NOM_ENV IS NULL)), C_EMPRESA, C_NOM_ENV)} AS EMPRESA, "
    "{fn IIF(((TRIM(C_DOM_ENV)='') OR (C_DOM_ENV IS NULL)), C_DOMICIL, C_DOM_ENV)} AS DOMICILIO, "
    "{fn IIF(((TRIM(C_LOC_ENV)='') OR (C_LOC_ENV IS NULL)), C_LOCALID, C_LOC_ENV)} AS LOCALIDAD, "
    "C_TELEFONO AS TELEFONOS, COALESCE(NULLIF(C_RUTA_ENV, 0), V_RUTA_ENV, 0) AS RUTA, "
    "{fn IIF(((TRIM(C_PORTES)='') OR (C_PORTES IS NULL)), 'D', C_PORTES)} AS PORTES ");

QString Text(const dal::Query& q, const char* camp) { return q.Value(QString::fromLatin1(camp)).toString().trimmed(); }

// The SELECT must supply the aliases EMPRESA, DOMICILIO, LOCALIDAD, TELEFONOS, RUTA and PORTES;
// only the recipient's number is read by position. That position is 0 in the single lookups and 1
// in the automatic fill, where column 0 holds the delivery note. A null number reads as 0, so a
// caller that must tell them apart tests the column itself.
tKDDadesEnviament Dades(const dal::Query& q, int colNumero)
{
    tKDDadesEnviament d;
    d.Destinatari = q.Value(colNumero).toLongLong();
    d.Empresa = Text(q, "EMPRESA");
    d.Domicili = Text(q, "DOMICILIO");
    d.Localitat = Text(q, "LOCALIDAD");
    d.Telefons = Text(q, "TELEFONOS");
    d.Ruta = q.Value(QStringLiteral("RUTA")).toInt();
    d.Portes = Text(q, "PORTES");
    return d;
}

// A query that fails and one that finds nothing both give no value, and the caller cannot tell
// them apart. When several rows match, the ORDER BY of the statement decides which one is used.
std::optional<tKDDadesEnviament> PrimeraFila(dal::Connection& c, const QString& sql, const QVariantMap& par)
{
    dal::Query q(c, sql);
    for (auto it = par.constBegin(); it != par.constEnd(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open() || q.Eof())
        return std::nullopt;
    return Dades(q, 0);
}

// The limit is appended to the end of the text, so the statement passed in must be one that can
// still take it there. A failed query answers false, the same as an empty table.
bool HiHaFila(dal::Connection& c, const QString& sql, const QVariantMap& par = {})
{
    dal::Query q(c, sql + QStringLiteral(" {LIMIT(1)}"));
    for (auto it = par.constBegin(); it != par.constEnd(); ++it)
        q.SetParam(it.key(), it.value());
    return q.Open() && !q.Eof();
}

void PosaError(QString* e, const QString& t)
{
    if (e != nullptr)
        *e = t;
}

}  // namespace

// Without a row, or when the query fails, the result keeps the defaults of its type. Only "S", in
// either case and with blanks around it, turns pre-customers on.
tKDConfigPreclients LlegeixConfigPreclients(dal::Connection& parConnexio, const QString& parTaulaINI)
{
    tKDConfigPreclients r;
    // The table name is the program's own (module code + "INI"), never a user's text.
    dal::Query q(parConnexio, QStringLiteral("SELECT I_PRECLI, I_NPRECLI FROM ") + parTaulaINI);
    if (q.Open() && !q.Eof()) {
        r.Actius = q.Value(0).toString().trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
        r.Primer = q.Value(1).toInt();
    }
    return r;
}

// The sign is tested first, then the threshold. With pre-customers active from 90000: -15 is a
// supplier, 0 nobody, 89999 a customer and 90000 a pre-customer. With them inactive, or a
// threshold of 0 or less, a positive number is always a customer.
tKDTipusDestinatari ClassificaDestinatari(qint64 parNumero, const tKDConfigPreclients& parConfig)
{
    if (parNumero < 0)
        return tKDTipusDestinatari::Proveidor;
    if (parNumero == 0)
        return tKDTipusDestinatari::Cap;
    if (parConfig.Actius && parConfig.Primer > 0 && parNumero >= parConfig.Primer)
        return tKDTipusDestinatari::Preclient;
    return tKDTipusDestinatari::Client;
}

// At most one of the three columns is filled, and the others keep their defaults. The supplier
// loses its sign here: "-15" is stored as supplier 15, and TextDestinatari puts the sign back.
tKDColumnesDestinatari ColumnesDestinatari(const QString& parText, const tKDConfigPreclients& parConfig)
{
    tKDColumnesDestinatari r;
    const qint64 n = TextAEnter64(parText.trimmed());
    switch (ClassificaDestinatari(n, parConfig)) {
    case tKDTipusDestinatari::Proveidor: r.Proveidor = -n; break;
    case tKDTipusDestinatari::Preclient: r.Preclient = n; break;
    case tKDTipusDestinatari::Client: r.Client = n; break;
    case tKDTipusDestinatari::Cap: break;
    }
    return r;
}

// The inverse of ColumnesDestinatari, taking the first column that is not null in the order
// supplier, pre-customer, customer. The absolute value before the minus sign makes a supplier show
// as negative whichever sign was stored. Three nulls give an empty text.
QString TextDestinatari(const QVariant& parProveidor, const QVariant& parPreclient, const QVariant& parClient)
{
    if (!parProveidor.isNull())
        return QString::number(-qAbs(parProveidor.toLongLong()));
    if (!parPreclient.isNull())
        return QString::number(parPreclient.toLongLong());
    if (!parClient.isNull())
        return QString::number(parClient.toLongLong());
    return QString();
}

// A delivery note has many KDLIN rows and its number may occur in both channels; the order picks
// the latest document date and, on equal dates, C3 before C2. The agent whose route may apply is
// the one on the line (L_NUM_VEN), while ValidaDestinatari uses the one on the customer's record.
// The left joins keep the row even when the customer or the agent does not exist.
std::optional<tKDDadesEnviament> ValidaAlbara(dal::Connection& parConnexio, qint64 parNumero)
{
    // The number is bound as a number: a text comparison would depend on its padding.
    return PrimeraFila(parConnexio,
                       QStringLiteral("SELECT L_NUM_CLI, ") + ColumnesEnviament +
                           QStringLiteral("FROM KDLIN LEFT JOIN KDCLI ON (C_NUMERO=L_NUM_CLI) LEFT JOIN KDVEN ON "
                                          "(V_NUMERO=L_NUM_VEN) WHERE ((L_CANAL='C2') OR (L_CANAL='C3')) AND "
                                          "(L_NUM_ALB=:pLNUMALB) ORDER BY L_NUM_ALB, L_FECH_DOC DESC, L_CANAL DESC"),
                       {{QStringLiteral("pLNUMALB"), parNumero}});
}

std::optional<tKDDadesEnviament> ValidaDestinatari(dal::Connection& parConnexio, qint64 parNumero,
                                                   const tKDConfigPreclients& parConfig)
{
    // Suppliers are looked up by their positive number, so the sign that classified them is
    // dropped before binding.
    const QVariantMap par{{QStringLiteral("pDestinatari"), qAbs(parNumero)}};
    switch (ClassificaDestinatari(parNumero, parConfig)) {
    case tKDTipusDestinatari::Cap: return std::nullopt;
    case tKDTipusDestinatari::Proveidor:
        // This query has no route or carriage columns to read, so constants 0 and 'D' stand in for
        // them; without these aliases Dades could not read the row like the others.
        return PrimeraFila(parConnexio,
                           QStringLiteral("SELECT P_NUMERO, P_EMPRESA AS EMPRESA, P_DOMICIL AS DOMICILIO, P_LOCALID AS "
                                          "LOCALIDAD, P_TELEFON AS TELEFONOS, 0 AS RUTA, 'D' AS PORTES FROM KDPRO "
                                          "WHERE (P_NUMERO=:pDestinatari)"),
                           par);
    case tKDTipusDestinatari::Preclient:
    case tKDTipusDestinatari::Client: {
        // Both tables are read through the same C_ columns, so the shipping rules in
        // ColumnesEnviament apply unchanged and only the table name differs.
        const QString taula = ClassificaDestinatari(parNumero, parConfig) == tKDTipusDestinatari::Preclient
                                  ? QStringLiteral("KDPCL")
                                  : QStringLiteral("KDCLI");
        return PrimeraFila(parConnexio,
                           QStringLiteral("SELECT C_NUMERO, ") + ColumnesEnviament + QStringLiteral("FROM ") + taula +
                               QStringLiteral(" LEFT JOIN KDVEN ON (V_NUMERO=C_NUM_VEN) WHERE (C_NUMERO=:pDestinatari)"),
                           par);
    }
    }
    return std::nullopt;
}

bool HiHaTrameses(dal::Connection& parConnexio) { return HiHaFila(parConnexio, QStringLiteral("SELECT E_FECHA FROM KDLNV")); }

bool HiHaTramesesDia(dal::Connection& parConnexio, const QDate& parData)
{
    return HiHaFila(parConnexio, QStringLiteral("SELECT E_FECHA FROM KDLNV WHERE E_FECHA=:pData"),
                    {{QStringLiteral("pData"), parData}});
}

// Rewrites the text in place: " d " becomes "D" and is accepted, as is an empty text. Anything
// else, such as "X", is cleared and refused, so the caller's text never keeps an invalid code.
bool ValidaPortes(QString& parText)
{
    parText = parText.trimmed().toUpper();
    if (parText.isEmpty() || parText == QLatin1String("D") || parText == QLatin1String("P"))
        return true;
    parText.clear();
    return false;
}

bool ValidaPaquets(const QString& parText)
{
    const QString t = parText.trimmed();
    // The length limit comes before the conversion, so the number cannot overflow. It counts
    // characters, not value: "0012" is refused, while "000" gets through here and fails the range
    // test below.
    if (!NomesDigits(t) || t.isEmpty() || t.size() > 3)
        return false;
    const int n = t.toInt();
    return n >= 1 && n <= 999;
}

// Adds up the rows as displayed text, once overall and once by route. Routes are trimmed and
// padded to two characters before comparing, so "5" and " 5" fall in the same group. A row with a
// blank route still forms a group.
tKDSumesEnviaments CalculaSumesEnviaments(const QList<tKDFilaSuma>& parFiles)
{
    tKDSumesEnviaments r;
    for (const tKDFilaSuma& f : parFiles) {
        const QString ruta = OmpleEsquerra(f.Ruta.trimmed(), 2);
        auto it = std::find_if(r.Rutes.begin(), r.Rutes.end(), [&](const tKDSumaRuta& s) { return s.Ruta == ruta; });
        if (it == r.Rutes.end()) {
            r.Rutes.append(tKDSumaRuta{ruta, 0, 0, Money()});
            // Appending may move the list's storage, so the iterator is taken again before it is
            // used below.
            it = r.Rutes.end() - 1;
        }
        // A blank cell adds nothing, but its route has already been entered and appears in the
        // result with zero totals.
        if (!f.Paquets.trimmed().isEmpty()) {
            const qint64 n = TextAEnter64(f.Paquets.trimmed());
            r.Paquets += n;
            it->Paquets += n;
        }
        if (!f.Kilos.trimmed().isEmpty()) {
            const qint64 n = TextAEnter64(f.Kilos.trimmed());
            r.Kilos += n;
            it->Kilos += n;
        }
        if (!f.Import.trimmed().isEmpty()) {
            const Money m = TextAMoneda(f.Import.trimmed());
            r.Import = ArrodoneixA2Decimals(r.Import + m);
            it->Import += m;
        }
    }
    // Grouping distinguishes case but sorting does not; the stable sort keeps groups that differ
    // only in case in the order they first appeared.
    std::stable_sort(r.Rutes.begin(), r.Rutes.end(),
                     [](const tKDSumaRuta& a, const tKDSumaRuta& b) { return a.Ruta.toUpper() < b.Ruta.toUpper(); });
    return r;
}

// Proposes the same day two months earlier, cut to the length of that month: 30 April gives 28 or
// 29 February. For 15 January the month comes to -1, which wraps to 11 and takes one off the year,
// giving 15 November. An invalid date is returned as it came.
QDate DataProposadaAnulacio(const QDate& parDataTreball)
{
    if (!parDataTreball.isValid())
        return parDataTreball;
    int mes = parDataTreball.month() - 2, any = parDataTreball.year();
    if (mes < 1) {
        mes += 12;
        --any;
    }
    const QDate primer(any, mes, 1);
    return QDate(any, mes, std::min(parDataTreball.day(), primer.daysInMonth()));
}

// The given day is deleted too. Returns how many rows went, 0 when none matched, and -1 on failure
// with the reason in parError.
qint64 EsborraEnviamentsFinsA(dal::Connection& parConnexio, const QDate& parData, QString* parError)
{
    dal::Transaction t(parConnexio);
    dal::Query q(parConnexio, QStringLiteral("DELETE FROM KDLNV WHERE (E_FECHA<=:p1)"), &t);
    q.SetParam(QStringLiteral("p1"), parData);
    if (!t.Start() || !q.Exec()) {
        // One branch handles both a transaction that did not start and a delete that failed, so
        // the query's error is preferred and the transaction's is used when the query has none.
        PosaError(parError, q.LastError().isError() ? q.LastError().message : t.LastError().message);
        t.Rollback();
        return -1;
    }
    const qint64 n = q.RowsAffected();
    if (!t.Commit()) {
        PosaError(parError, t.LastError().message);
        return -1;
    }
    return n;
}

// Selects the delivery notes by number range or by document date, drops those already shipped, and
// inserts the rest under the shipping date, all or nothing. Returns the rows added, 0 when there
// was nothing to add, and -1 on failure.
qint64 OmpleEnviamentsAutomatic(dal::Connection& parConnexio, const tKDOmpleAutomatic& o, QString* parError,
                                tKDResumOmpleAutomatic* parResum)
{
    tKDResumOmpleAutomatic resum;
    // Successful exits go through here, so parResum is written only on success; after -1 it still
    // holds what the caller put there.
    const auto torna = [&](qint64 parAfegits) {
        resum.Afegits = parAfegits;
        if (parResum != nullptr)
            *parResum = resum;
        return parAfegits;
    };
    // The document date matters only when selecting by date; the shipping date is needed in both
    // modes because it is written to every new row.
    if (!o.DataEnviament.isValid() || (!o.PerNumeros && !o.Data.isValid())) {
        PosaError(parError, QStringLiteral("Fecha no válida"));
        return -1;
    }
    dal::Transaction t(parConnexio);
    if (!t.Start()) {
        PosaError(parError, t.LastError().message);
        return -1;
    }
    const auto falla = [&](const dal::DbError& e) -> qint64 {
        PosaError(parError, e.message);
        t.Rollback();
        return -1;
    };
    QVariantMap par{{QStringLiteral("pFechaEnvio"), o.DataEnviament}};
    // The condition ends in AND because both statements that use it, the selection and the count,
    // add another term right after it.
    QString condicio;
    if (o.PerNumeros) {
        condicio = QStringLiteral("((L_NUM_ALB>=:pDocIni) AND (L_NUM_ALB<=:pDocFin)) AND ");
        // A limit of 0 means open: first 0 and last 0 select 1 to 999999. TextResumOmpleAutomatic
        // repeats these defaults in its message, so they must change together.
        par.insert(QStringLiteral("pDocIni"), o.Primer == 0 ? qint64(1) : o.Primer);
        par.insert(QStringLiteral("pDocFin"), o.Ultim == 0 ? qint64(999999) : o.Ultim);
    } else {
        condicio = QStringLiteral("(L_FECH_DOC=:pFecha) AND ");
        par.insert(QStringLiteral("pFecha"), o.Data);
    }
    // DISTINCT reduces the note's many lines to one row. A numbered note counts as shipped when
    // its customer has a shipment with that number on any date. Notes without a number cannot be
    // told apart, so they are blocked only by a number 0 shipment of the same customer on this
    // same shipping date, and can ship again on another day.
    dal::Query sel(parConnexio,
                   QStringLiteral("SELECT DISTINCT COALESCE(L_NUM_ALB, 0) AS L_NUM_ALB, L_NUM_CLI, ") + ColumnesEnviament +
                       QStringLiteral("FROM KDLIN LEFT JOIN KDCLI ON (C_NUMERO=L_NUM_CLI) LEFT JOIN KDVEN ON "
                                      "(V_NUMERO=L_NUM_VEN) WHERE ((L_CANAL='C2') OR (L_CANAL='C3')) AND ") +
                       condicio +
                       QStringLiteral("NOT EXISTS (SELECT 1 FROM KDLNV WHERE (E_NUM_CLI=L_NUM_CLI) AND "
                                      "(((E_NUMALB=COALESCE(L_NUM_ALB, 0)) AND (E_NUMALB<>0)) OR "
                                      "((E_NUMALB=0) AND (COALESCE(L_NUM_ALB, 0)=0) AND (E_FECHA=:pFechaEnvio)))) "
                                      "ORDER BY 1"),
                   &t);
    for (auto it = par.constBegin(); it != par.constEnd(); ++it)
        sel.SetParam(it.key(), it.value());
    if (!sel.Open())
        return falla(sel.LastError());
    // Rows are read first: a MySQL connection streams one result at a time.
    QList<tKDDadesEnviament> files;
    // Runs parallel to the list above: entry i of both describes the same shipment, so they must
    // be filled together.
    QList<qint64> albarans;
    for (; !sel.Eof(); sel.Next()) {
        tKDDadesEnviament d = Dades(sel, 1);
        // Checked before the route, so that lines without a customer are passed over silently and
        // do not show up in the list of notes lacking a route.
        if (sel.Value(1).isNull())
            continue;
        // Neither the customer nor the agent gave a route. The note is not added, but its number
        // is kept so the user can be told which ones to correct.
        if (d.Ruta == 0) {
            resum.SenseRuta << sel.Value(0).toLongLong();
            continue;
        }
        albarans << sel.Value(0).toLongLong();
        files << d;
    }
    // The loop also has to be checked for an error after it ends; otherwise a selection cut short
    // would be inserted as if it were complete.
    if (sel.LastError().isError())
        return falla(sel.LastError());
    sel.Close();
    // How many delivery notes the selection holds at all, shipped or not: what a fill that adds
    // nothing tells the user.
    dal::Query total(parConnexio,
                     QStringLiteral("SELECT COUNT(DISTINCT COALESCE(L_NUM_ALB, 0)) FROM KDLIN WHERE ((L_CANAL='C2') OR "
                                    "(L_CANAL='C3')) AND ") +
                         condicio + QStringLiteral("(L_NUM_CLI IS NOT NULL)"),
                     &t);
    for (auto it = par.constBegin(); it != par.constEnd(); ++it)
        if (it.key() != QLatin1String("pFechaEnvio"))
            total.SetParam(it.key(), it.value());
    if (!total.Open())
        return falla(total.LastError());
    resum.Albarans = total.Eof() ? 0 : total.Value(0).toLongLong();
    total.Close();
    // Not a failure: the summary still carries the number of notes found and those without a
    // route, which explain to the user why nothing was added.
    if (files.isEmpty())
        return t.Commit() ? torna(0) : falla(t.LastError());
    // Numbering continues after the highest line of the shipping date. If that is 7 and three
    // notes are added, they get 8, 9 and 10; an empty date starts at 1.
    dal::Query maxim(parConnexio, QStringLiteral("SELECT COALESCE(MAX(E_LINEA), 0) FROM KDLNV WHERE E_FECHA=:pData"), &t);
    maxim.SetParam(QStringLiteral("pData"), o.DataEnviament);
    if (!maxim.Open())
        return falla(maxim.LastError());
    qint64 linia = maxim.Eof() ? 0 : maxim.Value(0).toLongLong();
    maxim.Close();
    // The line number has five digits: a date takes 99,999 shipments at most, and a fill that
    // would pass that adds none rather than part of them.
    if (linia + files.size() > MaxLiniesEnviamentDia) {
        PosaError(parError, QStringLiteral("Una fecha no admite más de %1 envíos").arg(MaxLiniesEnviamentDia));
        t.Rollback();
        return -1;
    }
    // Prepared once and executed for each shipment. New rows start with 1 package, 1 kilo and
    // amount 0, and only the customer column is filled, since the selection comes from customers'
    // delivery notes.
    dal::Query ins(parConnexio,
                   QStringLiteral("INSERT INTO KDLNV (E_FECHA,E_NUMALB,E_RUTA,E_LINEA,E_NUM_CLI,E_EMPRESA,E_DOMICIL,"
                                  "E_LOCALID,E_TELEFON,E_BULTOS,E_PORTES,E_KILOS,E_IMPORTE) VALUES (:pE_FECHA,:pE_NUMALB,"
                                  ":pE_RUTA,:pE_LINEA,:pE_NUM_CLI,:pE_EMPRESA,:pE_DOMICIL,:pE_LOCALID,:pE_TELEFON,1,"
                                  ":pE_PORTES,1,0)"),
                   &t);
    if (!ins.Prepare())
        return falla(ins.LastError());
    for (int i = 0; i < files.size(); ++i) {
        const tKDDadesEnviament& d = files[i];
        // The callback receives the index of the row about to be inserted. Answering false undoes
        // the rows already inserted in this run as well.
        if (o.AbansInsercio && !o.AbansInsercio(i)) {
            PosaError(parError, QStringLiteral("Proceso interrumpido"));
            t.Rollback();
            return -1;
        }
        ins.SetParam(QStringLiteral("pE_FECHA"), o.DataEnviament);
        ins.SetParam(QStringLiteral("pE_NUMALB"), albarans[i]);
        ins.SetParam(QStringLiteral("pE_RUTA"), d.Ruta);
        ins.SetParam(QStringLiteral("pE_LINEA"), ++linia);
        ins.SetParam(QStringLiteral("pE_NUM_CLI"), d.Destinatari);
        // Texts are cut to 40 characters, the telephone to 22 and the carriage to 1, so longer
        // master data is shortened in the shipment and the master record stays as it is.
        ins.SetParam(QStringLiteral("pE_EMPRESA"), d.Empresa.left(40));
        ins.SetParam(QStringLiteral("pE_DOMICIL"), d.Domicili.left(40));
        ins.SetParam(QStringLiteral("pE_LOCALID"), d.Localitat.left(40));
        ins.SetParam(QStringLiteral("pE_TELEFON"), d.Telefons.left(22));
        ins.SetParam(QStringLiteral("pE_PORTES"), d.Portes.left(1));
        if (!ins.Exec())
            return falla(ins.LastError());
    }
    if (!t.Commit())
        return falla(t.LastError());
    return torna(files.size());
}

// The cases are tried in order: something added, no notes in the selection, notes held back for
// lack of a route, and finally all already shipped. The last message holds only because the
// earlier cases have been ruled out. It expects the summary of a successful fill made with the
// same options.
QString TextResumOmpleAutomatic(const tKDOmpleAutomatic& o, const tKDResumOmpleAutomatic& r)
{
    const qint64 primer = o.Primer == 0 ? 1 : o.Primer, ultim = o.Ultim == 0 ? 999999 : o.Ultim;
    const QString quins = o.PerNumeros ? QStringLiteral("entre los números %1 y %2").arg(primer).arg(ultim)
                                       : QStringLiteral("del %1").arg(o.Data.toString(QStringLiteral("dd/MM/yy")));
    QStringList numeros;
    for (qint64 n : r.SenseRuta)
        numeros << QString::number(n);
    const QString senseRuta =
        QStringLiteral("%1 albaranes no tienen ruta de envío (ni su cliente ni su agente la tienen) y no se han añadido: "
                       "%2. Ponga la ruta en la ficha del cliente o del agente y vuelva a actualizar.")
            .arg(r.SenseRuta.size())
            .arg(numeros.join(QStringLiteral(", ")));
    if (r.Afegits > 0)
        return QStringLiteral("Se han añadido %1 envíos con los albaranes %2.").arg(r.Afegits).arg(quins) +
               (r.SenseRuta.isEmpty() ? QString() : QStringLiteral("\n") + senseRuta);
    if (r.Albarans == 0)
        return QStringLiteral("No hay albaranes %1: no se ha añadido ningún envío.").arg(quins);
    if (!r.SenseRuta.isEmpty())
        return QStringLiteral("No se ha añadido ningún envío. ") + senseRuta;
    return QStringLiteral("No se ha añadido ningún envío: los albaranes %1 ya están en los envíos.").arg(quins);
}

// Returns the condition text together with the values to bind to its names, so typed values never
// enter the SQL. Both dates are included in the range. A type other than P, L or C selects every
// recipient, and the number is then ignored.
tKDSeleccioInformeEnviaments SeleccioInformeEnviaments(const QDate& parInici, const QDate& parFi,
                                                       const QString& parTipus, const QString& parNumero)
{
    tKDSeleccioInformeEnviaments r;
    r.Condicio = QStringLiteral("((E_FECHA>=:LNV_INICI) AND  (E_FECHA<=:LNV_FI))");
    r.Parametres.insert(QStringLiteral("LNV_INICI"), parInici);
    r.Parametres.insert(QStringLiteral("LNV_FI"), parFi);
    const QString tipus = parTipus.trimmed().toUpper();
    QString camp;
    if (tipus == QLatin1String("P"))
        camp = QStringLiteral("E_NUM_PRO");
    else if (tipus == QLatin1String("L"))
        camp = QStringLiteral("E_NUM_PCL");
    else if (tipus == QLatin1String("C"))
        camp = QStringLiteral("E_NUM_CLI");
    if (camp.isEmpty()) {
        // The same precedence as TextDestinatari: supplier, then pre-customer, then customer.
        r.CampDestinatari =
            QStringLiteral("{fn IIF(E_NUM_PRO IS NULL, {fn IIF(E_NUM_PCL IS NULL, E_NUM_CLI, E_NUM_PCL)}, E_NUM_PRO)}");
        return r;
    }
    r.CampDestinatari = camp;
    const QString n = parNumero.trimmed();
    // Type "p" with " 15 " gives E_NUM_PRO=15; the type already says who it is, so no sign is
    // expected. An empty or non-numeric text selects all recipients of that type instead.
    if (!n.isEmpty() && NomesDigits(n)) {
        r.Condicio += QStringLiteral(" AND (") + camp + QStringLiteral("=:LNV_DESTI)");
        r.Parametres.insert(QStringLiteral("LNV_DESTI"), n.toLongLong());
    } else {
        r.Condicio += QStringLiteral(" AND (NOT ") + camp + QStringLiteral(" IS NULL)");
    }
    return r;
}

// Zero padding makes "5" and "05" lead to the same id, LNEE05. GravaNomAgencia starts from a
// number and NomAgencia from a text, so both must build the id here to meet at the same entry.
QString IdentificadorAgencia(const QString& parRuta)
{
    return QStringLiteral("LNEE") + OmpleEsquerra(parRuta.trimmed(), 2, QStringLiteral("0")).left(2);
}

// The root tag, the version and the element name are what NomAgenciaDeDocument checks and reads;
// changing one side alone makes stored names unreadable. The writer escapes characters such as &
// in the name.
QByteArray DocumentAgencia(const QString& parNom)
{
    QByteArray r;
    QXmlStreamWriter w(&r);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("dlgcfg"));
    w.writeTextElement(QStringLiteral("version"), QStringLiteral("72.A"));
    w.writeTextElement(QStringLiteral("NOMBRE_AGENCIA"), parNom);
    w.writeEndElement();
    w.writeEndDocument();
    return r;
}

QString NomAgenciaDeDocument(const QDomDocument& parDocument)
{
    const QDomElement arrel = parDocument.documentElement();
    if (arrel.isNull() || arrel.tagName() != QLatin1String("dlgcfg"))
        return QString();
    const QString versio = arrel.firstChildElement(QStringLiteral("version")).text().trimmed();
    // Versions are compared as text, character by character: "72.A" is accepted, "72.B" is taken
    // as newer and gives no name.
    if (versio.isEmpty() || versio > QLatin1String("72.A"))
        return QString();
    return arrel.firstChildElement(QStringLiteral("NOMBRE_AGENCIA")).text().trimmed();
}

// An empty result covers a blank route, no stored document, an unusable one and any exception, so
// callers can show the name without handling errors.
QString NomAgencia(tZ72DadesDeThread* parThread, const QString& parRuta)
{
    if (parRuta.trimmed().isEmpty())
        return QString();
    try {
        std::unique_ptr<QDomDocument> doc;
        if (!LlegeixConfiguracioXML(3, IdentificadorAgencia(parRuta), QString(), parThread, doc) || !doc)
            return QString();
        return NomAgenciaDeDocument(*doc);
    } catch (...) {
        return QString();
    }
}

// A blank name removes the entry rather than storing an empty one. Unlike NomAgencia, this catches
// nothing, so an exception from the store reaches the caller.
void GravaNomAgencia(tZ72DadesDeThread* parThread, int parRuta, const QString& parNom)
{
    const QString ident = IdentificadorAgencia(QString::number(parRuta));
    if (parNom.trimmed().isEmpty()) {
        EsborraConfiguracio(3, ident, QString(), parThread);
        return;
    }
    QBuffer b;
    // The content is set before opening because QBuffer ignores setData once it is open.
    b.setData(DocumentAgencia(parNom.trimmed()));
    b.open(QIODevice::ReadOnly);
    GravaConfiguracioStream(3, ident, QString(), parThread, b);
}
