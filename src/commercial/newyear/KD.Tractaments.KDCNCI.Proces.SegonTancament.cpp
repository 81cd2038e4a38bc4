// The second closing: what changed in this year since the first closing, brought into the next one
// (stock, open documents, work orders, receipts and risk).
#include "KD.Tractaments.KDCNCI.Proces.h"

#include "KD.Tractaments.KDCNCI.Proces.Intern.h"

using namespace KDCNCIIntern;

// ---- Second closing ----

bool tKDCNCIProces::FerSegonTancament()
{
    // Results of an earlier run are emptied first: the risk lists are added to, not overwritten,
    // so leftovers would be counted twice.
    fError.clear();
    fModeSegon = true;
    LlistaRisc_CLI.clear();
    LlistaRisc_PRO.clear();
    LlistaAlbaransVentaConflictes.clear();
    fContadorMax = 0;
    const QString y1 = QString::number(fExercici + 1);
    // Declared outside the try block so that the rollback after the handlers can still reach it.
    dal::Connection desti;
    try {
        if (!fContext.ConnexioEmpresa().Connected() || fExercici <= 0)
            throw Exception(QStringLiteral("No hay ninguna empresa abierta"));
        if (!fContext.ObraBDEmpresaDeterminada(fPrograma2, y1, fNumEmpresa, desti) || !desti.Connected())
            throw Exception(QStringLiteral("No se puede abrir el ejercicio %1").arg(y1));
        // One transaction: a failure leaves Y+1 as it was.
        if (!desti.StartTransaction())
            Falla(QStringLiteral("Ejercicio ") + y1, desti.LastError());
        SegonTancament(desti);
        Pas(QStringLiteral("CONFIRMAR"));
        if (!desti.Commit())
            Falla(QStringLiteral("Ejercicio ") + y1, desti.LastError());
        return true;
    } catch (const Exception& e) {
        fError = e.message();
    } catch (const std::exception& e) {
        fError = QString::fromUtf8(e.what());
    }
    // Reached only after an error. The rollback takes back the documents, so the list of conflicts
    // found on the way is emptied too.
    if (desti.Connected())
        desti.Rollback();
    LlistaAlbaransVentaConflictes.clear();
    return false;
}

// The order of the steps matters. Master records go in before the documents and receipts that
// refer to them, and the risk update comes last because the document and receipt steps only
// collect amounts in LlistaRisc_CLI and LlistaRisc_PRO. The transaction belongs to the caller.
void tKDCNCIProces::SegonTancament(dal::Connection& parDesti)
{
    const QString y = QString::number(fExercici);
    if (fRespostes.Existencies) {
        Pas(QStringLiteral("EXISTENCIAS"));
        TraspassarExistenciesArticles(parDesti);
        // With several warehouses active the batches are not carried, even if traceability is
        // active as well.
        if (MultiMagatzemActiu(&fContext))
            TraspassarExistenciesMagatzems(parDesti);
        else if (TracabilitatActiva(&fContext))
            TraspassarExistenciesPartides(parDesti);
    }
    Pas(QStringLiteral("MAESTROS"));
    // The documents whose master records must exist in Y+1: sales and purchase delivery notes of
    // any date, and consumption lines with L_TIPO_IVA 0 dated up to Y.
    const QString obertes = QStringLiteral("((L_CANAL='C2') \r\nOR (L_CANAL='P2') \r\nOR ((L_CANAL='C4') AND "
                                           "(L_TIPO_IVA=0) AND  ({YEAR(L_FECH_DOC)}<=")
                            + y + QStringLiteral(")))");
    // Lists each code used by those documents once. The extra condition has to begin with AND,
    // since it is placed behind the bracketed one.
    const auto consulta = [&](const char* columna, const char* extra) {
        return QStringLiteral("SELECT DISTINCT ") + QLatin1String(columna) + QStringLiteral(" FROM KDLIN\r\nWHERE ")
               + obertes + QStringLiteral("\r\n") + QLatin1String(extra) + QStringLiteral("\r\nORDER BY ")
               + QLatin1String(columna);
    };
    SincronitzaCodisNumerics(parDesti, QStringLiteral("KDPRO"),
                             consulta("L_NUM_PRO", "AND (NOT(L_NUM_PRO IS NULL)) AND (L_NUM_PRO<>0)"));
    SincronitzaCodisNumerics(parDesti, QStringLiteral("KDSEC"), consulta("L_SECCION", "AND (NOT(L_SECCION IS NULL))"));
    SincronitzaArticles(parDesti,
                        consulta("L_CODIGO", "AND (NOT(L_CODIGO IS NULL)) AND (L_CODIGO<>'') AND (L_CODIGO<>'0')"));
    SincronitzaCodisNumerics(parDesti, QStringLiteral("KDVEN"), consulta("L_NUM_VEN", "AND (NOT(L_NUM_VEN IS NULL))"));
    SincronitzaCodisNumerics(parDesti, QStringLiteral("KDCLI"),
                             consulta("L_NUM_CLI", "AND (NOT(L_NUM_CLI IS NULL)) AND (L_NUM_CLI<>0)"));
    Pas(QStringLiteral("ALBARANES"));
    TraspassarAlbaransDeVenda(parDesti);
    TraspassarAlbaransDeCompra(parDesti);
    TraspassarConsumsOberts(parDesti);
    TraspassarOrdresDeTreball(parDesti);
    if (fRespostes.Rebuts) {
        Pas(QStringLiteral("RECIBOS"));
        TraspassarRebuts(parDesti, QStringLiteral("KDREC"));
        TraspassarRebuts(parDesti, QStringLiteral("KDREV"));
    }
    Pas(QStringLiteral("RIESGO"));
    if (!LlistaRisc_CLI.isEmpty())
        ActualitzarRisc(parDesti, QStringLiteral("KDCLI"), QStringLiteral("C_NUMERO"), QStringLiteral("C_RIESGO"),
                        LlistaRisc_CLI);
    if (!LlistaRisc_PRO.isEmpty())
        ActualitzarRisc(parDesti, QStringLiteral("KDPRO"), QStringLiteral("P_NUMERO"), QStringLiteral("P_SALD_PEN"),
                        LlistaRisc_PRO);
}

// Corrects the stock of Y+1 by the difference between Y's closing stock and the opening stock Y+1
// was given. Movements made in Y+1 are kept, because opening and current stock are shifted by the
// same amount.
void tKDCNCIProces::TraspassarExistenciesArticles(dal::Connection& parDesti)
{
    struct Nou {
        Money Inici, Existencies, PCPI;
        qint64 CaixesInici = 0, Caixes = 0;
    };
    // Looked up by code ignoring case; a hash keeps the pass linear in the number of articles.
    QHash<QString, Nou> nous;
    {
        Font n(parDesti, QStringLiteral("SELECT A_CODIGO,A_EX_INICI,A_EXISTEN,A_CAJ_INI,A_CAJ_EXI,A_P_C_P_I FROM KDART "
                                        "ORDER BY A_CODIGO"));
        for (; !n.Eof; n.Next())
            nous.insert(n.Actual.S(QStringLiteral("A_CODIGO")).toUpper(),
                        {M(n.V(QStringLiteral("A_EX_INICI"))), M(n.V(QStringLiteral("A_EXISTEN"))),
                         M(n.V(QStringLiteral("A_P_C_P_I"))), Enter(n.V(QStringLiteral("A_CAJ_INI"))),
                         Enter(n.V(QStringLiteral("A_CAJ_EXI")))});
    }
    Lot lot(parDesti,
            QStringLiteral("UPDATE KDART SET A_EX_INICI=:V0,A_EXISTEN=:V1,A_CAJ_INI=:V2,A_CAJ_EXI=:V3,A_P_C_P_I=:V4 "
                           "WHERE A_CODIGO=:V5"),
            6, kFilesLotSegon, false);
    Font y(fContext.ConnexioEmpresa(),
           QStringLiteral("SELECT A_CODIGO,A_EXISTEN,A_CAJ_EXI,A_P_C_PROM FROM KDART ORDER BY A_CODIGO"));
    for (; !y.Eof; y.Next()) {
        const QString codi = y.Actual.S(QStringLiteral("A_CODIGO"));
        // An article that Y+1 does not hold is passed over here; this method only updates.
        const auto it = nous.constFind(codi.toUpper());
        if (it == nous.cend())
            continue;
        // With 120 at the end of Y, and 100 opening and 90 current in Y+1, d is 20 and the new
        // values are 120 and 110. A second run then finds d at zero.
        const Money d = M(y.V(QStringLiteral("A_EXISTEN"))) - it->Inici;
        const qint64 b = Enter(y.V(QStringLiteral("A_CAJ_EXI"))) - it->CaixesInici;
        const Money pcp = M(y.V(QStringLiteral("A_P_C_PROM")));
        // The row is skipped only when units, boxes and cost all agree; a changed average cost
        // alone still needs the update.
        if (d.isZero() && b == 0 && pcp == it->PCPI)
            continue;
        lot.Afegeix({QVariant::fromValue(it->Inici + d), QVariant::fromValue(it->Existencies + d), it->CaixesInici + b,
                     it->Caixes + b, QVariant::fromValue(pcp), codi});
    }
    // Lot writes by itself only when a batch is full, so the remaining rows need this call. The
    // same holds for the final Executa calls in the other methods.
    lot.Executa();
}

// Applies the same difference to each article and warehouse, and adds a row when Y has stock in a
// warehouse for which Y+1 has none. Rows found only in Y+1 are left alone.
void tKDCNCIProces::TraspassarExistenciesMagatzems(dal::Connection& parDesti)
{
    // The left join also returns articles without warehouse rows, as warehouse 0. One statement
    // serves both databases, so their rows compare directly.
    const QString sql = QStringLiteral("SELECT A_CODIGO,COALESCE(Y_ALMACEN,0) AS Y_ALMACEN,Y_EX_INICI,Y_EXISTEN FROM "
                                       "KDART LEFT JOIN KDSMA ON A_CODIGO=Y_CODIGO ORDER BY A_CODIGO,Y_ALMACEN");
    QSet<QString> articles;
    QHash<QString, std::pair<Money, Money>> magatzems;
    // The separator keeps code and number apart: without it, article A1 in warehouse 2 and article
    // A in warehouse 12 would share the key A12.
    const auto clau = [](const QString& codi, qint64 magatzem) { return codi.toUpper() + QChar(1) + QString::number(magatzem); };
    {
        Font n(parDesti, sql);
        for (; !n.Eof; n.Next()) {
            const QString codi = n.Actual.S(QStringLiteral("A_CODIGO"));
            // Noted before the warehouse test, so that an article without any warehouse row in Y+1
            // still counts as known and can receive its first one.
            articles.insert(codi.toUpper());
            const qint64 m = Enter(n.V(QStringLiteral("Y_ALMACEN")));
            if (m > 0)
                magatzems.insert(clau(codi, m), {M(n.V(QStringLiteral("Y_EX_INICI"))), M(n.V(QStringLiteral("Y_EXISTEN")))});
        }
    }
    Lot updates(parDesti,
                QStringLiteral("UPDATE KDSMA SET Y_EX_INICI=:V0,Y_EXISTEN=:V1 WHERE (Y_CODIGO=:V2) AND (Y_ALMACEN=:V3)"), 4,
                kFilesLotSegon, false);
    Lot inserts(parDesti,
                QStringLiteral("INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN,Y_EX_INICI,Y_ENT_ANU,Y_SAL_ANU) VALUES "
                               "(:V0,:V1,:V2,:V3,0,0)"),
                4, kFilesLotSegon, false);
    Font y(fContext.ConnexioEmpresa(), sql);
    for (; !y.Eof; y.Next()) {
        const QString codi = y.Actual.S(QStringLiteral("A_CODIGO"));
        const qint64 m = Enter(y.V(QStringLiteral("Y_ALMACEN")));
        if (m <= 0 || !articles.contains(codi.toUpper()))
            continue;
        const Money existencies = M(y.V(QStringLiteral("Y_EXISTEN")));
        const auto it = magatzems.constFind(clau(codi, m));
        if (it != magatzems.cend()) {
            const Money d = existencies - it->first;
            if (!d.isZero())
                updates.Afegeix({QVariant::fromValue(it->first + d), QVariant::fromValue(it->second + d), codi, m});
        } else if (!existencies.isZero()) {
            // A new row opens with the closing stock of Y as both its current and its opening
            // stock.
            inserts.Afegeix({codi, m, QVariant::fromValue(existencies), QVariant::fromValue(existencies)});
        }
    }
    updates.Executa();
    inserts.Executa();
}

// Goes through the articles of Y+1 in code order and strikes each batch found from Y's list. When
// the article changes, what is left in Y's list is missing from Y+1 and gets inserted. Batches
// that only Y+1 has are not touched.
void tKDCNCIProces::TraspassarExistenciesPartides(dal::Connection& parDesti)
{
    struct Partida {
        QString Codi, Lot;
        Money Existencies;
        QVariant Data;
    };
    // The batches of Y by article, in the order read.
    std::map<QString, QList<Partida>> perArticle;
    {
        Font y(fContext.ConnexioEmpresa(),
               QStringLiteral("SELECT Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN FROM KDPAR\r\nORDER BY Z_CODIGO,Z_PARTIDA"));
        for (; !y.Eof; y.Next()) {
            const QString codi = y.Actual.S(QStringLiteral("Z_CODIGO"));
            perArticle[codi.toUpper()].append({codi, y.Actual.S(QStringLiteral("Z_PARTIDA")),
                                               M(y.V(QStringLiteral("Z_EXISTEN"))), y.V(QStringLiteral("Z_FECHA"))});
        }
    }
    Lot esborra(parDesti, QStringLiteral("DELETE FROM KDPAR WHERE (Z_CODIGO=:V0) AND (Z_PARTIDA=:V1)"), 2, kFilesLotSegon,
                false);
    Lot actualitza(parDesti,
                   QStringLiteral("UPDATE KDPAR SET Z_EX_INICI=:V0,Z_EXISTEN=:V1 WHERE (Z_CODIGO=:V2) AND (Z_PARTIDA=:V3)"),
                   4, kFilesLotSegon, false);
    // A batch date travels as a date; a batch without one stays without one.
    Lot insereix(parDesti,
                 QStringLiteral("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_EXISTEN,Z_EX_INICI,Z_FECHA) VALUES "
                                "(:V0,:V1,:V2,:V3,:V4)"),
                 5, kFilesLotSegon, false);
    QString anterior;
    bool hiHaAnterior = false;
    // Inserts the batches of an article that were not matched, leaving out those with zero stock,
    // and takes the article off the map so that it is not handled twice. The code is written as
    // Y+1 spells it.
    const auto tancaArticle = [&](const QString& article) {
        const auto it = perArticle.find(article.toUpper());
        if (it == perArticle.end())
            return;
        for (const Partida& p : std::as_const(it->second))
            if (!p.Existencies.isZero())
                insereix.Afegeix({article, p.Lot, QVariant::fromValue(p.Existencies), QVariant::fromValue(p.Existencies),
                                  EsBuit(p.Data) ? QVariant() : p.Data});
        perArticle.erase(it);
    };
    Font n(parDesti, QStringLiteral("SELECT A_CODIGO,COALESCE(Z_PARTIDA,'') AS Z_PARTIDA,Z_EX_INICI,Z_EXISTEN FROM KDART "
                                    "LEFT JOIN KDPAR ON A_CODIGO=Z_CODIGO\r\nORDER BY A_CODIGO,Z_PARTIDA"));
    for (; !n.Eof; n.Next()) {
        const QString codi = n.Actual.S(QStringLiteral("A_CODIGO"));
        // The batches of an article can only be judged missing once all its rows have been read,
        // so the previous article is closed when the code changes.
        if (hiHaAnterior && codi.compare(anterior, Qt::CaseInsensitive) != 0)
            tancaArticle(anterior);
        anterior = codi;
        hiHaAnterior = true;
        // Nothing of Y is left to match or insert, so the remaining rows of Y+1 need no reading.
        if (perArticle.empty())
            break;
        const QString lotNou = n.Actual.S(QStringLiteral("Z_PARTIDA"));
        const auto it = perArticle.find(codi.toUpper());
        if (it == perArticle.end())
            continue;
        QList<Partida>& llista = it->second;
        for (qsizetype i = 0; i < llista.size(); ++i) {
            if (llista[i].Lot != lotNou)
                continue;
            const Money inici = M(n.V(QStringLiteral("Z_EX_INICI")));
            // A batch that ends empty is deleted, not stored with zero. With 15 in Y, and 20
            // opening and 5 current in Y+1, d is -5 and the current stock becomes 0. If it did not
            // end at zero, the opening stock would become Y's 15.
            const Money d = llista[i].Existencies - inici;
            llista.removeAt(i);
            if (!d.isZero()) {
                const Money existencies = M(n.V(QStringLiteral("Z_EXISTEN"))) + d;
                if (existencies.isZero())
                    esborra.Afegeix({codi, lotNou});
                else
                    actualitza.Afegeix({QVariant::fromValue(inici + d), QVariant::fromValue(existencies), codi, lotNou});
            }
            // Leaves the loop at once, since removeAt has shifted the positions behind i.
            break;
        }
    }
    // No change of code follows the last article, so it is closed here.
    if (hiHaAnterior)
        tancaArticle(anterior);
    esborra.Executa();
    actualitza.Executa();
    insereix.Executa();
}

// Makes sure that each code returned by parConsulta exists in parTaula of Y+1. The code is taken
// from the first column of the query and compared with the first column of the table's definition,
// so both must be the numeric code. Records already there are not changed.
void tKDCNCIProces::SincronitzaCodisNumerics(dal::Connection& parDesti, const QString& parTaula,
                                             const QString& parConsulta)
{
    const tZ72DefTaula& taula = Taula(parTaula);
    const QString primer = taula.DefCamps.Items(0)->NomCamp;
    QSet<qint64> existents;
    {
        Font n(parDesti, QStringLiteral("SELECT ") + primer + QStringLiteral("\r\nFROM \r\n") + parTaula
                             + QStringLiteral("\r\nORDER BY ") + primer);
        for (; !n.Eof; n.Next())
            existents.insert(Enter(n.Actual.Valors.value(0)));
    }
    QList<qint64> falten;
    {
        Font y(fContext.ConnexioEmpresa(), parConsulta);
        for (; !y.Eof; y.Next()) {
            const qint64 codi = Enter(y.Actual.Valors.value(0));
            if (!existents.contains(codi)) {
                falten << codi;
                // Added to the known codes as well, so a code that is read twice is created once.
                existents.insert(codi);
            }
        }
    }
    for (qint64 codi : std::as_const(falten)) {
        // Customers and suppliers are copied whole from Y; other tables get a fresh record with
        // the code and predefined values.
        if (parTaula == T("KDCLI") || parTaula == T("KDPRO")) {
            CopiaDadesTaula(taula, u'(' + primer + u'=' + QString::number(codi) + u')', parDesti, false);
            continue;
        }
        // A new record with the code and the table's predefined values.
        tZ72Opcions valors;
        if (taula.OnCalculaCampsPerDefecte)
            valors = taula.OnCalculaCampsPerDefecte(QString::number(codi));
        QStringList camps{primer};
        QStringList params{QStringLiteral(":V0")};
        QVariantMap map{{QStringLiteral("V0"), codi}};
        for (int i = 0; i < valors.Count(); ++i) {
            const tZ72Opcio o = valors.fGetOpcio(i);
            // Leaves out the key, which is already V0, names the table does not have, and empty
            // values, whose columns then stay out of the insert.
            if (o.Clau.compare(primer, Qt::CaseInsensitive) == 0 || taula.DefCamps.IndexOf(o.Clau) < 0 || EsBuit(o.Valor))
                continue;
            // The name comes from the number of columns so far: with only the key in the list, the
            // first added value becomes V1.
            const QString p = QStringLiteral("V") + QString::number(camps.size());
            camps << o.Clau;
            params << u':' + p;
            map.insert(p, o.Valor);
        }
        const QString sql = QStringLiteral("INSERT INTO ") + parTaula + QStringLiteral(" (") + camps.join(u',')
                            + QStringLiteral(") VALUES (") + params.join(u',') + u')';
        if (!parDesti.ExecSQL(sql, map))
            Falla(sql, parDesti.LastError());
    }
}

// Same idea as SincronitzaCodisNumerics for text codes: they are compared in capitals, and each
// missing article is copied from Y with its own spelling.
void tKDCNCIProces::SincronitzaArticles(dal::Connection& parDesti, const QString& parConsulta)
{
    QSet<QString> existents;
    {
        Font n(parDesti, QStringLiteral("SELECT A_CODIGO FROM KDART"));
        for (; !n.Eof; n.Next())
            existents.insert(n.Actual.Valors.value(0).toString().toUpper());
    }
    QStringList falten;
    {
        Font y(fContext.ConnexioEmpresa(), parConsulta);
        for (; !y.Eof; y.Next()) {
            const QString codi = y.Actual.Valors.value(0).toString();
            if (!existents.contains(codi.toUpper())) {
                falten << codi;
                existents.insert(codi.toUpper());
            }
        }
    }
    for (const QString& codi : std::as_const(falten))
        CopiaDadesTaula(Taula(QStringLiteral("KDART")), QStringLiteral("A_CODIGO=") + CometesSQL(codi), parDesti, false);
}

// Works out a document's total from its lines. Customer and supplier data come from the first
// line, so the query behind parLinies has to join the C_ and P_ columns it can supply; a column
// that is missing reads as an empty value. parIndex must belong to the same query as the rows.
Money tKDCNCIProces::TotalLinies(const QList<QVariantList>& parLinies, const QHash<QString, int>& parIndex, bool parVenda)
{
    if (parLinies.isEmpty())
        return {};
    // The VAT rates of the year, read once per run.
    if (!fIvesLlegits) {
        OmpleTaulaIvas(&fContext, fIves);
        fIvesLlegits = true;
    }
    const tKDPercentatgesIVA& ivas = fIves;
    tAcumulats acumulats;
    acumulats.Inicialitza(true);
    Fila primera{&parIndex, parLinies.first()};
    tZ72Opcions client;
    tZ72Opcions proveidor;
    for (const char* c : {"C_NUMERO", "C_SER_FAC", "C_CL_IVA", "C_TARIFA"})
        client.fPosaValorOpcio(QLatin1String(c), primera.V(QLatin1String(c)));
    for (const char* c : {"P_NUMERO", "P_CL_IVA"})
        proveidor.fPosaValorOpcio(QLatin1String(c), primera.V(QLatin1String(c)));
    // Purchases have no price level and pass -1; for sales the customer's level also decides
    // whether VAT is added to the unit price before the line amount is calculated.
    const int tarifa = parVenda ? int(Enter(primera.V(QStringLiteral("C_TARIFA")))) : -1;
    const QString serie = primera.S(QStringLiteral("L_SERIE"));
    for (const QVariantList& valors : parLinies) {
        const Fila f{&parIndex, valors};
        const int tipus = NormalitzaTipusIva(int(Enter(f.V(QStringLiteral("L_TIPO_IVA")))));
        Money preu = M(f.V(QStringLiteral("L_P_UNIT")));
        if (parVenda && PreuAmbIvaSegonsNivell(tarifa, &fContext))
            preu = AfegeixIvaEmpresa(tipus, &fContext, preu);
        const Money quantitat = M(f.V(QStringLiteral("L_CANTIDAD")));
        const Money dtoGen = M(f.V(QStringLiteral("L_DTO_GEN")));
        const Money dto = M(f.V(QStringLiteral("L_DTO")));
        const Money import = CalculaImportLinia(tarifa, quantitat, preu, dto, dtoGen);
        acumulats.SumaParcial(parVenda ? eVenda : eCompra, false, false, tKDEnumKDLIN_IVA(tipus), dtoGen,
                              M(f.V(QStringLiteral("L_DTO_PP"))), preu, quantitat, import,
                              M(f.V(QStringLiteral("L_IMP_BEN"))), M(f.V(QStringLiteral("L_IMP_COM"))), dto, ivas, client,
                              proveidor, false, client.fBuscaValorOpcio(QStringLiteral("C_SER_FAC")).toString(), tarifa,
                              &fContext, true);
    }
    // The total is read only after the partial sums of all lines have been brought together here.
    acumulats.SumaAcumulats(ivas, parVenda ? eVenda : eCompra, client, proveidor, false, serie == T("_"), &fContext);
    return acumulats.Total;
}

namespace {

// The lines of one document as read, in order.
struct Document {
    // Bare values without column names; they can only be read with the index of the query that
    // returned them. A document enters a map together with its first line, which is why first()
    // can be used on it.
    QList<QVariantList> Linies;
    // Set for documents that Y+1 has already dealt with and that must not be replaced. For
    // purchases and sales this means invoiced, for consumption documents closed.
    bool Facturat = false;
};

}  // namespace

// Replaces the copies of Y's sales delivery notes in Y+1 with their present state in Y. Copies not
// yet invoiced are deleted and their totals taken off the customer's risk; the notes are then
// written again under their old numbers and their totals added. A note that went from 100 to 130
// changes the risk by 30.
void tKDCNCIProces::TraspassarAlbaransDeVenda(dal::Connection& parDesti)
{
    const QString y = QString::number(fExercici);
    const tZ72DefTaula& kdlin = Taula(QStringLiteral("KDLIN"));
    using Clau = std::pair<QString, qint64>;
    // Y's delivery notes dated up to Y.
    QHash<QString, int> indexY;
    // An ordered map, so the notes are written by series and number whatever order the database
    // sorts in.
    std::map<Clau, Document> docsY;
    {
        Font f(fContext.ConnexioEmpresa(),
               QStringLiteral("SELECT KDLIN.*,C_NUMERO,C_SER_FAC,C_CL_IVA,C_TARIFA,0 AS P_NUMERO,'O' AS P_CL_IVA FROM KDLIN "
                              "LEFT JOIN KDCLI ON (C_NUMERO=L_NUM_CLI) \r\nWHERE (L_CANAL='C2') \r\nAND "
                              "({YEAR(L_FECH_DOC)}<=")
                   + y + QStringLiteral(") \r\nORDER BY L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA "));
        // Copied because the Font and its own index end with this block, while the rows are used
        // until the end of the method.
        indexY = f.Index;
        for (; !f.Eof; f.Next())
            docsY[{f.Actual.S(QStringLiteral("L_SERIE")), Enter(f.V(QStringLiteral("L_NUM_DOC")))}].Linies << f.Actual.Valors;
    }
    // The copies Y+1 holds, and whether Y+1 invoiced them.
    QHash<QString, int> indexN;
    std::map<Clau, Document> docsN;
    {
        // DISTINCT on the invoice side matters: a note billed through several invoice lines would
        // otherwise return each of its lines several times.
        Font f(parDesti, QStringLiteral("SELECT B.*,A.L_CANAL AS FACTURADO,C_NUMERO,C_SER_FAC,C_CL_IVA,C_TARIFA,0 AS P_NUMERO,"
                                        "'O' AS P_CL_IVA FROM KDLIN AS B LEFT JOIN (SELECT DISTINCT L_CANAL,L_SERIE,L_NUM_ALB "
                                        "FROM KDLIN WHERE (L_CANAL='C3')) AS A ON (A.L_SERIE=B.L_SERIE) AND "
                                        "(A.L_NUM_ALB=B.L_NUM_ALB) LEFT JOIN KDCLI ON (C_NUMERO=B.L_NUM_CLI) \r\nWHERE "
                                        "(B.L_CANAL='C2') AND ({YEAR(B.L_FECH_DOC)}<=")
                             + y + QStringLiteral(") \r\nORDER BY L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA"));
        indexN = f.Index;
        for (; !f.Eof; f.Next()) {
            Document& d = docsN[{f.Actual.S(QStringLiteral("L_SERIE")), Enter(f.V(QStringLiteral("L_NUM_DOC")))}];
            d.Linies << f.Actual.Valors;
            if (!EsBuit(f.V(QStringLiteral("FACTURADO"))))
                d.Facturat = true;
        }
    }
    // Numbers Y+1 uses: its own delivery notes, and those invoiced by invoice lines dated up to Y.
    std::map<Clau, QString> usats;
    {
        Font f(parDesti, QStringLiteral("SELECT * FROM (\r\nSELECT DISTINCT L_CANAL,L_SERIE,L_NUM_DOC FROM KDLIN WHERE "
                                        "(L_CANAL='C2') AND ({YEAR(L_FECH_DOC)}>")
                             + y
                             + QStringLiteral(") \r\nUNION ALL\r\nSELECT DISTINCT L_CANAL,'A' AS L_SERIE,L_NUM_ALB AS "
                                              "L_NUM_DOC FROM KDLIN WHERE (L_CANAL='C3') AND ({YEAR(L_FECH_DOC)}<=")
                             + y + QStringLiteral(") \r\n) AS ALBARANS \r\nORDER BY L_SERIE,L_NUM_DOC"));
        for (; !f.Eof; f.Next())
            usats.emplace(Clau{f.Actual.S(QStringLiteral("L_SERIE")), Enter(f.V(QStringLiteral("L_NUM_DOC")))},
                          f.Actual.S(QStringLiteral("L_CANAL")));
    }

    // Given the columns of Y's query, so the insert is limited to KDLIN columns that were read;
    // joined customer columns stay out, as they are not in the table's definition.
    const CopiaFiles copiaLin(kdlin, QStringLiteral("KDLIN"), &indexY);
    Lot esborra(parDesti, QStringLiteral("DELETE FROM KDLIN WHERE (L_CANAL=:V0) AND (L_SERIE=:V1) AND (L_NUM_DOC=:V2)"), 3,
                kFilesLotSegon, false);
    Lot copia(parDesti, copiaLin.Insert, int(copiaLin.Camps.size()), kFilesLotSegon, false);
    QSet<QString> facturats;
    const auto copiaDocument = [&](const Clau& k, const Document& d) {
        const QString clau = Key6(k.second);
        if (LlistaAlbaransVentaConflictes.contains(clau) || facturats.contains(clau))
            return;
        const auto u = usats.find(k);
        // A number that Y+1 has given to a delivery note of its own is reported as a conflict and
        // Y's note is not copied. One that was already invoiced is left out without a report.
        // Neither adds to the risk.
        if (u != usats.end()) {
            if (u->second == T("C2"))
                LlistaAlbaransVentaConflictes << clau;
            else
                facturats.insert(clau);
            return;
        }
        // Linia is a member shared by all the document methods: each sets it to zero per document
        // and raises it before every FilaCopiada call.
        Linia = 0;
        for (const QVariantList& valors : d.Linies) {
            ++Linia;
            copia.Afegeix(FilaCopiada(copiaLin, Fila{&indexY, valors}));
        }
        const Money total = TotalLinies(d.Linies, indexY, true);
        // The left join gives no customer number when the customer is missing, which reads as 0;
        // such a note is copied but adds no risk.
        const qint64 client = Enter(Fila{&indexY, d.Linies.first()}.V(QStringLiteral("C_NUMERO")));
        if (client > 0 && !total.isZero())
            AcumulaRiscClient(int(client), total);
    };
    for (const auto& [k, d] : docsN) {
        if (d.Facturat)
            continue;  // invoiced in Y+1: it stays as it is there
        esborra.Afegeix({QStringLiteral("C2"), k.first, k.second});
        const qint64 client = Enter(Fila{&indexN, d.Linies.first()}.V(QStringLiteral("C_NUMERO")));
        const Money total = TotalLinies(d.Linies, indexN, true);
        if (client > 0 && !total.isZero())
            AcumulaRiscClient(int(client), -total);
    }
    // The deletes must be finished before the first copy, because the new lines carry the same
    // series and numbers and would be removed by a later delete.
    esborra.Executa();
    for (const auto& [k, d] : docsY) {
        const auto n = docsN.find(k);
        if (n != docsN.end() && n->second.Facturat)
            continue;
        // Reached by notes that Y+1 has not invoiced and by notes it never had.
        copiaDocument(k, d);
    }
    copia.Executa();
}

// Offers parInsereix the highest number of the channel plus one until it accepts. With 41 as the
// highest it offers 42, and 1 when the channel is empty. The callback has to insert the row
// itself, since only that takes the number; it returns false to ask for another try.
int tKDCNCIProces::NouNumeroDocument(dal::Connection& parDesti, const QString& parCanal,
                                     const std::function<bool(int)>& parInsereix)
{
    for (int intent = 0; intent < IntentsNouNumeroDocument; ++intent) {
        dal::Query q(parDesti, QStringLiteral("SELECT COALESCE(MAX(L_NUM_DOC)+1,1) FROM KDLIN WHERE L_CANAL=:LCANAL"));
        q.SetParam(QStringLiteral("LCANAL"), parCanal);
        if (!q.Open() || q.Eof())
            Falla(q.SQL(), q.LastError());
        const int numero = int(Enter(q.Value(0)));
        q.Close();
        if (parInsereix(numero))
            return numero;
    }
    throw Exception(QStringLiteral("No se ha podido dar número a un documento %1 tras %2 intentos")
                        .arg(parCanal)
                        .arg(IntentsNouNumeroDocument));
}

// Inserts one row under a free number and returns that number for the rest of the document.
// parFila is changed in place, so after the call it holds the number that was used. parInsert must
// take its parameters V0, V1 and so on in the order of parFila.
int tKDCNCIProces::InsereixAmbNumeroNou(dal::Connection& parDesti, const QString& parCanal, dal::Query& parInsert,
                                        QVariantList& parFila, int parPosNumero, const QString& parSQL)
{
    return NouNumeroDocument(parDesti, parCanal, [&](int parNumero) {
        parFila[parPosNumero] = parNumero;
        for (int i = 0; i < parFila.size(); ++i)
            parInsert.SetParam(QStringLiteral("V") + QString::number(i), parFila[i]);
        if (parInsert.Exec())
            return true;
        // Another station took the number: try the next one; anything else ends the closing.
        const dal::DbError e = parInsert.LastError();
        if (e.isLockConflict() || e.engineCode == 1062 || e.hasCode(335544665) || e.hasCode(335544349))
            return false;
        Falla(parSQL, e);
        // Falla throws, so this line only completes the return type.
        return false;
    });
}

// Purchase notes are recognised by supplier and the supplier's note number, not by the company's
// own document number, so each copy gets a new number. That also settles the order: first the new
// copies, then the deletion of the old ones by their old numbers.
void tKDCNCIProces::TraspassarAlbaransDeCompra(dal::Connection& parDesti)
{
    const QString y = QString::number(fExercici);
    const tZ72DefTaula& kdlin = Taula(QStringLiteral("KDLIN"));
    // A purchase delivery note: series, supplier, the supplier's note number, year.
    using Clau = std::tuple<QString, qint64, qint64, int>;
    // Takes the year and not the full date, so a note whose day was corrected within the year
    // still finds its copy.
    const auto clau = [](const Fila& f) {
        return Clau{f.S(QStringLiteral("L_SERIE")), Enter(f.V(QStringLiteral("L_NUM_PRO"))),
                    Enter(f.V(QStringLiteral("L_NUM_ALB"))), AnyDe(f.V(QStringLiteral("L_FECH_DOC")))};
    };
    QHash<QString, int> indexY;
    std::map<Clau, Document> docsY;
    {
        // The customer columns are constants here, there only so that TotalLinies finds the names
        // it looks up.
        Font f(fContext.ConnexioEmpresa(),
               QStringLiteral("SELECT KDLIN.*,0 AS C_NUMERO,'A' AS C_SER_FAC,3 AS C_CL_IVA,1 AS C_TARIFA,P_NUMERO,P_CL_IVA "
                              "FROM KDLIN LEFT JOIN KDPRO ON (P_NUMERO=L_NUM_PRO) \r\nWHERE (L_CANAL='P2') \r\nORDER BY "
                              "L_CANAL,L_SERIE,L_NUM_PRO,L_NUM_ALB,L_FECH_DOC,L_LINEA "));
        indexY = f.Index;
        for (; !f.Eof; f.Next())
            docsY[clau(f.Actual)].Linies << f.Actual.Valors;
    }
    QHash<QString, int> indexN;
    std::map<Clau, Document> docsN;
    // The own document numbers under which Y+1 holds each note; the final delete needs them
    // because the key does not contain them.
    std::map<Clau, QList<std::pair<QString, qint64>>> numerosN;
    {
        // Several invoice lines for one note return its lines more than once. That does no harm to
        // the totals, because such a note is then marked as invoiced and its lines are not used.
        Font f(parDesti, QStringLiteral("SELECT B.*,A.L_CANAL AS FACTURADO,0 AS C_NUMERO,'A' AS C_SER_FAC,'O' AS C_CL_IVA,1 "
                                        "AS C_TARIFA,P_NUMERO,P_CL_IVA FROM KDLIN AS B \r\nLEFT JOIN KDLIN AS A ON "
                                        "(A.L_CANAL='P3') AND (A.L_SERIE=B.L_SERIE) AND (A.L_NUM_PRO=B.L_NUM_PRO) AND "
                                        "(A.L_NUM_ALB=B.L_NUM_ALB) AND (A.L_FECH_DOC=B.L_FECH_DOC) \r\nLEFT JOIN KDPRO ON "
                                        "(P_NUMERO=B.L_NUM_PRO) \r\nWHERE (B.L_CANAL='P2') AND ({YEAR(B.L_FECH_DOC)}<=")
                             + y + QStringLiteral(") \r\nORDER BY L_CANAL,L_SERIE,L_NUM_PRO,L_NUM_ALB,L_FECH_DOC,L_LINEA "));
        indexN = f.Index;
        for (; !f.Eof; f.Next()) {
            const Clau k = clau(f.Actual);
            Document& d = docsN[k];
            d.Linies << f.Actual.Valors;
            if (!EsBuit(f.V(QStringLiteral("FACTURADO"))))
                d.Facturat = true;
            const QString serie = f.Actual.S(QStringLiteral("L_SERIE"));
            const std::pair<QString, qint64> num{serie.isEmpty() ? QStringLiteral("A") : serie.left(1),
                                                 Enter(f.V(QStringLiteral("L_NUM_DOC")))};
            if (!numerosN[k].contains(num))
                numerosN[k] << num;
        }
    }
    QSet<QString> facturades;
    {
        Font f(parDesti, QStringLiteral("SELECT DISTINCT 'A' AS L_SERIE,L_NUM_PRO,L_NUM_ALB FROM KDLIN WHERE (L_CANAL='P3') "
                                        "AND ({YEAR(L_FECH_DOC)}<=")
                             + y + QStringLiteral(") \r\nORDER BY L_SERIE,L_NUM_PRO,L_NUM_ALB"));
        // Fixed widths keep the two numbers apart: supplier 12 and note 345 give A, then 12 and
        // 345 each filled with spaces to six places. The same form is built again below for the
        // notes of Y.
        for (; !f.Eof; f.Next())
            facturades.insert(f.Actual.S(QStringLiteral("L_SERIE")).leftJustified(1, u' ')
                              + Key6(Enter(f.V(QStringLiteral("L_NUM_PRO")))) + Key6(Enter(f.V(QStringLiteral("L_NUM_ALB")))));
    }
    const CopiaFiles copiaLin(kdlin, QStringLiteral("KDLIN"), &indexY);
    Lot copia(parDesti, copiaLin.Insert, int(copiaLin.Camps.size()), kFilesLotSegon, false);
    dal::Query primera(parDesti, copiaLin.Insert);
    // The position among the insert's columns, which is also the parameter number; it can differ
    // from the position in the table's definition.
    const int posNumDoc = int(copiaLin.Camps.indexOf(QStringLiteral("L_NUM_DOC")));
    QList<std::pair<QString, qint64>> esborrar;

    for (const auto& [k, d] : docsN) {
        if (d.Facturat)
            continue;
        // Only noted here. The old copy has to stay until the new one is in, so that the new
        // number is higher than the old and the delete cannot hit the new lines.
        esborrar << numerosN[k];
        const qint64 proveidor = Enter(Fila{&indexN, d.Linies.first()}.V(QStringLiteral("L_NUM_PRO")));
        const Money total = TotalLinies(d.Linies, indexN, false);
        if (proveidor > 0 && !total.isZero())
            AcumulaRiscProveidor(int(proveidor), -total);
    }
    for (const auto& [k, d] : docsY) {
        const auto n = docsN.find(k);
        if (n != docsN.end() && n->second.Facturat)
            continue;
        const Fila cap{&indexY, d.Linies.first()};
        const QString clauFacturada = cap.S(QStringLiteral("L_SERIE")).leftJustified(1, u' ').left(1)
                                      + Key6(Enter(cap.V(QStringLiteral("L_NUM_PRO"))))
                                      + Key6(Enter(cap.V(QStringLiteral("L_NUM_ALB"))));
        // An invoice in Y+1 dated up to Y already covers this note, so copying it would bring it
        // in a second time.
        if (facturades.contains(clauFacturada))
            continue;
        Linia = 0;
        QList<QVariantList> files;
        for (const QVariantList& valors : d.Linies) {
            ++Linia;
            files << FilaCopiada(copiaLin, Fila{&indexY, valors});
        }
        // The first line alone under a new number; the rest in the batch with the same number.
        copia.Executa();
        const int numero = InsereixAmbNumeroNou(parDesti, QStringLiteral("P2"), primera, files[0], posNumDoc, copiaLin.Insert);
        for (int i = 1; i < files.size(); ++i) {
            files[i][posNumDoc] = numero;
            copia.Afegeix(files[i]);
        }
        const qint64 proveidor = Enter(cap.V(QStringLiteral("L_NUM_PRO")));
        const Money total = TotalLinies(d.Linies, indexY, false);
        if (proveidor > 0 && !total.isZero())
            AcumulaRiscProveidor(int(proveidor), total);
    }
    // Must come before the deletes are run, to keep to the order of new copies first and old ones
    // last.
    copia.Executa();
    Lot esborra(parDesti, QStringLiteral("DELETE FROM KDLIN WHERE (L_CANAL='P2') AND (L_SERIE=:V0) AND (L_NUM_DOC=:V1)"), 2,
                kFilesLotSegon, false);
    for (const auto& [serie, numero] : std::as_const(esborrar))
        esborra.Afegeix({serie, numero});
    esborra.Executa();
}

// Renews the open consumption documents of Y in Y+1 under new numbers, and keeps the lines that
// Y+1 has added to them. Documents closed in Y+1, and those without an open counterpart in Y, stay
// as they are. No risk is collected in this step.
void tKDCNCIProces::TraspassarConsumsOberts(dal::Connection& parDesti)
{
    const QString y = QString::number(fExercici);
    const tZ72DefTaula& kdlin = Taula(QStringLiteral("KDLIN"));
    // A consumption document: series, customer and its document number.
    using Clau = std::tuple<QString, qint64, qint64>;
    const auto clau = [](const Fila& f) {
        return Clau{f.S(QStringLiteral("L_SERIE")), Enter(f.V(QStringLiteral("L_NUM_CLI"))),
                    Enter(f.V(QStringLiteral("L_NUM_ALB")))};
    };
    QHash<QString, int> indexY;
    std::map<Clau, Document> docsY;
    {
        Font f(fContext.ConnexioEmpresa(),
               QStringLiteral("SELECT B.*,C_NUMERO,C_SER_FAC,C_CL_IVA,C_TARIFA FROM KDLIN AS B LEFT JOIN KDCLI ON "
                              "(C_NUMERO=L_NUM_CLI) \r\nWHERE (L_CANAL='C4') AND (L_TIPO_IVA=0) AND   ({YEAR(L_FECH_DOC)}<=")
                   + y + QStringLiteral(") ORDER BY L_CANAL,L_SERIE,L_NUM_CLI,L_NUM_ALB,L_LINEA "));
        indexY = f.Index;
        for (; !f.Eof; f.Next())
            docsY[clau(f.Actual)].Linies << f.Actual.Valors;
    }
    QHash<QString, int> indexN;
    std::map<Clau, Document> docsN;
    {
        // Read without a date limit, because lines dated in Y+1 must be seen in order to be kept.
        Font f(parDesti, QStringLiteral("SELECT B.*,C_NUMERO,C_SER_FAC,C_CL_IVA,C_TARIFA FROM KDLIN AS B LEFT JOIN KDCLI ON "
                                        "(C_NUMERO=B.L_NUM_CLI) \r\nWHERE (B.L_CANAL='C4') \r\nORDER BY "
                                        "L_CANAL,L_SERIE,L_NUM_CLI,L_NUM_ALB,L_LINEA "));
        indexN = f.Index;
        for (; !f.Eof; f.Next()) {
            Document& d = docsN[clau(f.Actual)];
            d.Linies << f.Actual.Valors;
            // Closed in Y+1: it stays as it is there.
            if (Enter(f.V(QStringLiteral("L_TIPO_IVA"))) == 1)
                d.Facturat = true;
        }
    }
    const CopiaFiles copiaLin(kdlin, QStringLiteral("KDLIN"), &indexY);
    Lot copia(parDesti, copiaLin.Insert, int(copiaLin.Camps.size()), kFilesLotSegon, false);
    dal::Query primera(parDesti, copiaLin.Insert);
    const int posNumDoc = int(copiaLin.Camps.indexOf(QStringLiteral("L_NUM_DOC")));
    QList<std::pair<QString, qint64>> esborrar;
    // The lines of one document through the field rules, renumbered from 1.
    const auto files = [&](const QList<QVariantList>& parLinies, const QHash<QString, int>& parIndex,
                           QList<QVariantList>& parFiles) {
        for (const QVariantList& valors : parLinies) {
            ++Linia;
            parFiles << FilaCopiada(copiaLin, Fila{&parIndex, valors});
        }
    };
    for (const auto& [k, d] : docsY) {
        const auto n = docsN.find(k);
        if (n != docsN.end() && n->second.Facturat)
            continue;
        // Reset once for the whole document: three lines of Y become 1 to 3, and two lines added
        // in Y+1 follow as 4 and 5.
        Linia = 0;
        QList<QVariantList> noves;
        files(d.Linies, indexY, noves);
        if (n != docsN.end()) {
            // Lines added in Y+1 survive as further lines of the new document; the old one goes.
            QList<QVariantList> afegides;
            for (const QVariantList& valors : n->second.Linies) {
                const Fila f{&indexN, valors};
                const qint64 numero = Enter(f.V(QStringLiteral("L_NUM_DOC")));
                const QString serie = f.S(QStringLiteral("L_SERIE"));
                const std::pair<QString, qint64> vell{serie.isEmpty() ? QStringLiteral("A") : serie.left(1), numero};
                // Each line repeats the document number, so the check keeps one delete per old
                // document.
                if (!esborrar.contains(vell))
                    esborrar << vell;
                // A line counts as added in Y+1 when it is marked in L_ST_STOCK or dated after Y.
                // Other lines of the old copy are not kept, as Y's own lines replace them.
                if (Enter(f.V(QStringLiteral("L_ST_STOCK"))) == 1 || AnyDe(f.V(QStringLiteral("L_FECH_DOC"))) > fExercici)
                    afegides << valors;
            }
            files(afegides, indexN, noves);
        }
        // Puts the previous document's lines into the table before a number is asked for the next
        // one.
        copia.Executa();
        const int numero = InsereixAmbNumeroNou(parDesti, QStringLiteral("C4"), primera, noves[0], posNumDoc, copiaLin.Insert);
        for (int i = 1; i < noves.size(); ++i) {
            noves[i][posNumDoc] = numero;
            copia.Afegeix(noves[i]);
        }
    }
    copia.Executa();
    Lot esborra(parDesti, QStringLiteral("DELETE FROM KDLIN WHERE (L_CANAL='C4') AND (L_SERIE=:V0) AND (L_NUM_DOC=:V1)"), 2,
                kFilesLotSegon, false);
    for (const auto& [serie, numero] : std::as_const(esborrar))
        esborra.Afegeix({serie, numero});
    // Runs last, when the new documents already have numbers above those being deleted; otherwise
    // a freed number could be given out again and then deleted.
    esborra.Executa();
}

// Refreshes the lines of work orders that exist in both years and have no invoice number in
// either. An order keeps its number, and orders that only one of the years has are not touched.
void tKDCNCIProces::TraspassarOrdresDeTreball(dal::Connection& parDesti)
{
    const QString y = QString::number(fExercici);
    // Marks the lines dated in Y+1 of orders past state 'A', except those in state 'M' with an
    // invoice number. It has to run before the lines are read below, so that the lines written
    // back carry the mark.
    const QString sql = QStringLiteral("UPDATE KDLIN SET L_ST_STOCK=1 WHERE (L_CANAL='C5') AND ({YEAR(L_FECH_DOC)}=")
                        + QString::number(fExercici + 1)
                        + QStringLiteral(") AND (L_NUM_DOC IN (SELECT T_NUMERO FROM KDOTR WHERE (T_ESTADO<>'A') AND "
                                         "(NOT((T_ESTADO='M') AND (T_AF_NUM>0)))))");
    if (!parDesti.ExecSQL(sql))
        Falla(sql, parDesti.LastError());
    const tZ72DefTaula& kdlin = Taula(QStringLiteral("KDLIN"));
    using Clau = std::pair<QString, qint64>;
    const auto clau = [](const Fila& f) {
        return Clau{f.S(QStringLiteral("L_SERIE")), Enter(f.V(QStringLiteral("L_NUM_DOC")))};
    };
    // Work-order lines keep their numbers; only orders Y+1 already holds are refreshed.
    QHash<QString, int> indexY;
    std::map<Clau, Document> docsY;
    {
        // The order's own columns are joined to each line, because the comparison below needs its
        // customer, article, state and invoice number.
        Font f(fContext.ConnexioEmpresa(),
               QStringLiteral("SELECT KDLIN.*,KDOTR.*,C_NUMERO,C_SER_FAC,C_CL_IVA,C_TARIFA FROM KDLIN JOIN KDOTR ON "
                              "(T_NUMERO=L_NUM_DOC) \r\nJOIN KDCLI ON (C_NUMERO=L_NUM_CLI) \r\nWHERE  ((L_CANAL='C5') AND "
                              "((T_AF_NUM IS NULL) OR (T_AF_NUM=0))) \r\nORDER BY L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA "));
        indexY = f.Index;
        for (; !f.Eof; f.Next())
            docsY[clau(f.Actual)].Linies << f.Actual.Valors;
    }
    QHash<QString, int> indexN;
    std::map<Clau, Document> docsN;
    {
        Font f(parDesti, QStringLiteral("SELECT KDLIN.*,KDOTR.*,C_NUMERO,C_SER_FAC,C_CL_IVA,C_TARIFA FROM KDLIN LEFT JOIN "
                                        "KDOTR ON (T_NUMERO=L_NUM_DOC) JOIN KDCLI ON (C_NUMERO=L_NUM_CLI) \r\nWHERE  "
                                        "(L_CANAL='C5') \r\nORDER BY L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA "));
        indexN = f.Index;
        for (; !f.Eof; f.Next())
            docsN[clau(f.Actual)].Linies << f.Actual.Valors;
    }
    const CopiaFiles copiaLin(kdlin, QStringLiteral("KDLIN"), &indexY);
    Lot esborra(parDesti, QStringLiteral("DELETE FROM KDLIN WHERE (L_CANAL='C5') AND (L_SERIE=:V0) AND (L_NUM_DOC=:V1)"), 2,
                kFilesLotSegon, false);
    Lot copia(parDesti, copiaLin.Insert, int(copiaLin.Camps.size()), kFilesLotSegon, false);
    const auto escriu = [&](const QList<QVariantList>& parLinies, const QHash<QString, int>& parIndex) {
        for (const QVariantList& valors : parLinies) {
            ++Linia;
            copia.Afegeix(FilaCopiada(copiaLin, Fila{&parIndex, valors}));
        }
    };
    for (const auto& [k, n] : docsN) {
        AvancaProgres();
        const Fila capN{&indexN, n.Linies.first()};
        // The left join leaves T_NUMERO empty when the lines have no order record in Y+1; such
        // lines, and orders already invoiced there, stay as they are.
        if (EsBuit(capN.V(QStringLiteral("T_NUMERO"))) || Enter(capN.V(QStringLiteral("T_AF_NUM"))) > 0)
            continue;
        const auto y = docsY.find(k);
        if (y == docsY.end())
            continue;
        const Fila capY{&indexY, y->second.Linies.first()};
        // The same number can belong to different orders in the two years; with another customer
        // or article the lines must not be exchanged.
        if (Enter(capY.V(QStringLiteral("T_CLI_NUM"))) != Enter(capN.V(QStringLiteral("T_CLI_NUM")))
            || capY.S(QStringLiteral("T_ART_COD")).trimmed() != capN.S(QStringLiteral("T_ART_COD")).trimmed())
            continue;
        // States are compared as text, so 'A' in Y against 'M' in Y+1 leaves the order alone,
        // while equal states let Y's lines replace those there.
        const QString estatY = capY.S(QStringLiteral("T_ESTADO"));
        // A state of Y behind that of Y+1: the order stays as Y+1 has it.
        if (estatY < capN.S(QStringLiteral("T_ESTADO")))
            continue;
        esborra.Afegeix({k.first, k.second});
        const qint64 client = Enter(capN.V(QStringLiteral("C_NUMERO")));
        // Only orders in state 'M' count towards the risk: the old total is taken off and the new
        // one added, which leaves the difference.
        if (estatY == T("M") && client > 0) {
            AcumulaRiscClient(int(client), -TotalLinies(n.Linies, indexN, true));
            AcumulaRiscClient(int(client), TotalLinies(y->second.Linies, indexY, true));
        }
        // Run at once for each order. The new lines have the same number and copia may write a
        // full batch at any time, so a delete left waiting could remove them.
        esborra.Executa();
        Linia = 0;
        escriu(y->second.Linies, indexY);
        // Lines the order got in Y+1 follow those of Y.
        QList<QVariantList> noves;
        for (const QVariantList& valors : n.Linies)
            if (AnyDe(Fila{&indexN, valors}.V(QStringLiteral("L_FECH_DOC"))) > fExercici)
                noves << valors;
        // Linia goes on from Y's lines. These rows come from the query on Y+1 and so need its
        // index.
        escriu(noves, indexN);
    }
    esborra.Executa();
    copia.Executa();
}

// Adds to Y+1 the receipts of Y that are still unpaid, have a status other than 0 and are not
// there yet. It only inserts: receipts that Y+1 already has are neither changed nor deleted.
void tKDCNCIProces::TraspassarRebuts(dal::Connection& parDesti, const QString& parTaula)
{
    const bool cobrament = parTaula == T("KDREV");
    const QString pendents = cobrament ? QStringLiteral("(R_IMP_COB=0) AND (R_STATUS<>0) AND (R_SERIE<>'*') ")
                                       : QStringLiteral("(R_IMP_PAG=0) AND (R_STATUS<>0) AND (R_SERIE<>'*') ");
    // Both master tables are brought up to date first, so that the receipts and the later risk
    // update find their customer or supplier.
    SincronitzaCodisNumerics(parDesti, QStringLiteral("KDCLI"),
                             QStringLiteral("SELECT DISTINCT R_NUM_CLI FROM KDREV\r\nWHERE (R_IMP_COB=0) AND (R_STATUS<>0) "
                                            "AND (R_SERIE<>'*') \r\nORDER BY R_NUM_CLI"));
    SincronitzaCodisNumerics(parDesti, QStringLiteral("KDPRO"),
                             QStringLiteral("SELECT DISTINCT R_NUM_PRO FROM KDREC\r\nWHERE (R_IMP_PAG=0) AND (R_STATUS<>0) "
                                            "AND (R_SERIE<>'*') \r\nORDER BY R_NUM_PRO"));
    // What Y+1 holds, by the key each receipt has in Y (the number of an invoice of Y is negated
    // there); every receipt counts, so a second run adds nothing.
    const QString part = cobrament ? QStringLiteral("R_NUM_CLI") : QStringLiteral("R_NUM_PRO");
    QSet<QString> existents;
    const auto clau = [&](const Fila& f, bool parDeY1) {
        // An invoice 345 of Y is stored as -345 in Y+1, so the sign is dropped for keys from Y+1
        // and both sides give 345. For invoices of other years the number is compared with its
        // sign.
        qint64 n = Enter(f.V(QStringLiteral("R_NUM_FAC")));
        const int any = AnyDe(f.V(QStringLiteral("R_FECH_FAC")));
        if (parDeY1 && any == fExercici)
            n = std::abs(n);
        return f.S(QStringLiteral("R_SERIE")) + QChar(1) + QString::number(n) + QChar(1)
               + DataDe(f.V(QStringLiteral("R_FECH_FAC"))).toString(Qt::ISODate) + QChar(1)
               + QString::number(Enter(f.V(QStringLiteral("R_LINEA")))) + QChar(1)
               + QString::number(Enter(f.V(part)));
    };
    {
        Font n(parDesti, QStringLiteral("SELECT R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,") + part + QStringLiteral(" FROM ")
                             + parTaula + QStringLiteral(" WHERE R_SERIE<>'*'"));
        for (; !n.Eof; n.Next())
            existents.insert(clau(n.Actual, true));
    }
    const tZ72DefTaula& taula = Taula(parTaula);
    // Built without a list of read columns, because the query below is made from this object's own
    // column list.
    const CopiaFiles copiaRec(taula, parTaula);
    Lot lot(parDesti, copiaRec.Insert, int(copiaRec.Camps.size()), kFilesLotSegon, false);
    Font y(fContext.ConnexioEmpresa(), QStringLiteral("SELECT ") + copiaRec.Camps.join(u',') + QStringLiteral(" FROM ") + parTaula
                                           + QStringLiteral(" WHERE ") + pendents
                                           + QStringLiteral("ORDER BY R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA"));
    for (; !y.Eof; y.Next()) {
        if (existents.contains(clau(y.Actual, false)))
            continue;
        // The full amount goes to the risk, as the query returns only receipts with nothing
        // collected or paid.
        const Money rec = M(y.V(QStringLiteral("R_IMP_REC")));
        if (cobrament) {
            if (!rec.isZero() && (DataPosada(y.V(QStringLiteral("R_FECH_RGO"))) || M(y.V(QStringLiteral("R_IMP_COB"))).isZero()))
                AcumulaRiscClient(int(Enter(y.V(QStringLiteral("R_NUM_CLI")))), rec);
        } else if (M(y.V(QStringLiteral("R_IMP_PAG"))).isZero()) {
            AcumulaRiscProveidor(int(Enter(y.V(QStringLiteral("R_NUM_PRO")))), rec);
        }
        lot.Afegeix(FilaCopiada(copiaRec, y.Actual));
    }
    lot.Executa();
}

// A number seen for the first time starts at zero. Callers pass negative amounts for copies they
// remove, so only the net change is left in the list.
void tKDCNCIProces::AcumulaRiscClient(int parClient, Money parImport) { LlistaRisc_CLI[parClient] += parImport; }

void tKDCNCIProces::AcumulaRiscProveidor(int parProveidor, Money parImport)
{
    LlistaRisc_PRO[parProveidor] += parImport;
}

// Adds each collected amount to the value stored in Y+1, not replacing it, so it must run once per
// closing. A number without a record there updates no row.
void tKDCNCIProces::ActualitzarRisc(dal::Connection& parDesti, const QString& parTaula, const QString& parCampNumero,
                                    const QString& parCampRisc, const QHash<int, Money>& parRisc)
{
    Lot lot(parDesti,
            QStringLiteral("UPDATE ") + parTaula + QStringLiteral(" SET ") + parCampRisc + u'=' + parCampRisc
                + QStringLiteral("+:V0 WHERE ") + parCampNumero + QStringLiteral("=:V1"),
            2, kFilesLotSegon, false);
    // A hash has no fixed order; sorting makes each run update the records in the same sequence.
    QList<int> claus = parRisc.keys();
    std::sort(claus.begin(), claus.end());
    for (int numero : std::as_const(claus))
        lot.Afegeix({QVariant::fromValue(parRisc.value(numero)), numero});
    lot.Executa();
}
