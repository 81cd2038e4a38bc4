/*
 * Produces the accounting transfer for one run: it reads the settings and the pending documents,
 * writes their entries through tZ72FitxerCNT and lists the documents written.
 * GeneraComptabilitzacio drives it, first filling the sub-account tables and invoice lists, then
 * going through the series, and closing the file last. The entry number lives in the file object
 * and is shared by the steps that write. MarcaTraspassats is a separate step that takes a list of
 * documents and clears their pending status in one transaction, so it belongs after a successful
 * generation.
 */
#include "Z72.Operacions.Comptabilitzacio.Generacio.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

QString Texte(int parId, const char* parDefecte)
{
    // An empty answer, or one that just repeats the number asked for, counts as no translation and
    // gives the default text.
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// First five digits, two new ones, and the last digit of a sub-account.
qint64 Prefixa(qint64 parSubcompte, const QString& parDos)
{
    const QString t = QString::number(parSubcompte);
    return (t.left(5) + parDos + t.right(1)).toLongLong();
}

// Series followed by the number right-aligned to 6.
QString ClauFactura(const QString& parSerie, qint64 parNumero)
{
    return parSerie + OmpleEsquerra(QString::number(parNumero), 6);
}

bool EsSiIni(const QVariantMap& ini, const char* camp) { return EsSi(ValorText(ini, L(camp)).trimmed()); }

}  // namespace

tZ72CNCN0F::tZ72CNCN0F(dal::Connection& parConnexio, const tZ72OpcionsCNT& parOpcions)
    : fConnexio(parConnexio), fOpcions(parOpcions)
{
}

tZ72CNCN0F::~tZ72CNCN0F() = default;

// Column names become upper-case keys, so lookups do not depend on how the database spells them.
// If two columns share a name, the later one replaces the earlier. A read error in the middle
// throws, so a caller does not mistake a partial list for the full result.
QList<QVariantMap> tZ72CNCN0F::Files(const QString& parSQL, const QVariantMap& parParametres)
{
    dal::Query q(fConnexio, parSQL);
    for (auto it = parParametres.cbegin(); it != parParametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        throw Exception(q.LastError().toString());
    QList<QVariantMap> files;
    while (!q.Eof()) {
        QVariantMap fila;
        for (int i = 0; i < q.FieldCount(); ++i)
            fila.insert(q.FieldName(i).toUpper(), q.Value(i));
        files << fila;
        if (!q.Next() && q.LastError().isError())
            throw Exception(q.LastError().toString());
    }
    return files;
}

// Cancelling works by exception: it leaves GeneraComptabilitzacio before Tanca, so the target file
// does not appear. Without a callback the run simply goes on.
void tZ72CNCN0F::Progres()
{
    if (OnProgres && !OnProgres(int(DocumentsEscrits.size())))
        throw Exception(Texte(29530, "Traspaso a contabilidad cancelado: no se ha marcado ningún documento."));
}

void tZ72CNCN0F::ObreFitxer()
{
    // A new file object starts its line count at 0 and its entry numbers at 1, so nothing carries
    // over from an earlier run.
    fFitxer = std::make_unique<tZ72FitxerCNT>(fOpcions.Fitxer, fOpcions.SeparadorDecimal);
    fFitxer->Usuari = fOpcions.Usuari;
}

// Slots 0 to 8 hold departments 1 to 9, slot 9 holds department 0, and slot 10 is a separate pair
// whose source depends on the year. A setting of 0 means not configured and takes the default.
// With I_CNT_NDEP on, the department becomes the eighth digit: 70000000 for department 3 gives
// 70000003.
void tZ72CNCN0F::CarregaSubcomptes()
{
    const QString depSup = ValorText(fIni, L("I_DEP_SUP")).trimmed();
    for (int i = 0; i < 10; ++i) {
        const int dep = i < 9 ? i + 1 : 0;
        const qint64 compra = ValorEnter(fIni, QStringLiteral("I_SCCOMP%1").arg(dep));
        const qint64 venda = ValorEnter(fIni, QStringLiteral("I_SCVENT%1").arg(dep));
        SubcomptesCompres[size_t(i)] = compra != 0 ? compra : 60000000;
        SubcomptesVendes[size_t(i)] = venda != 0 ? venda : 70000000;
        if (EsSiIni(fIni, "I_CNT_NDEP")) {
            const auto ambDep = [dep](qint64 sc) { return (QString::number(sc).left(7) + QString::number(dep)).toLongLong(); };
            SubcomptesCompres[size_t(i)] = ambDep(SubcomptesCompres[size_t(i)]);
            // A sales account below 1000 for the I_DEP_SUP department is kept as entered. With
            // department 3 and account 555, the department digit would otherwise turn it into
            // 5553.
            const bool suplertsCurt = i < 9 && !depSup.isEmpty() && TextAEnter(depSup) == i + 1 && SubcomptesVendes[size_t(i)] < 1000;
            if (!suplertsCurt)
                SubcomptesVendes[size_t(i)] = ambDep(SubcomptesVendes[size_t(i)]);
        }
    }
    if (fOpcions.Exercici >= 2008) {
        SubcomptesCompres[10] = 60600000;
        SubcomptesVendes[10] = 70600000;
    } else {
        const qint64 c = ValorEnter(fIni, L("I_SCCOMPP"));
        const qint64 v = ValorEnter(fIni, L("I_SCVENPP"));
        SubcomptesCompres[10] = c != 0 ? c : 76500000;
        SubcomptesVendes[10] = v != 0 ? v : 66500000;
    }
}

void tZ72CNCN0F::PrefixaSerie()
{
    if (ValorText(fIni, L("I_CNT_PREF")).trimmed() != QLatin1String("S"))
        return;
    // The series letter becomes its place in the alphabet in two digits: A is 65 - 64 = 01 and U
    // is 21. This runs again for each series on the same tables; with eight-digit accounts the new
    // pair simply replaces the previous one, so 70000013 for A becomes 70000023 for B. Slot 10 is
    // left alone.
    const QString dos = QStringLiteral("%1").arg(SerieAProcessar.unicode() - 64, 2, 10, QLatin1Char('0'));
    const QString depSup = ValorText(fIni, L("I_DEP_SUP")).trimmed();
    for (int i = 0; i < 10; ++i) {
        SubcomptesCompres[size_t(i)] = Prefixa(SubcomptesCompres[size_t(i)], dos);
        const bool suplertsCurt = !depSup.isEmpty() && TextAEnter(depSup) == i + 1 && SubcomptesVendes[size_t(i)] < 1000;
        if (!suplertsCurt)
            SubcomptesVendes[size_t(i)] = Prefixa(SubcomptesVendes[size_t(i)], dos);
    }
}

// A blank SerieAProcessar means that nothing has been processed yet, so the caller must reset it
// before the loop. With a series in the options there is one pass, using its first character;
// otherwise the passes run from A to U.
bool tZ72CNCN0F::SeguentSerie()
{
    const QString serie = fOpcions.Serie.trimmed();
    if (!serie.isEmpty()) {
        const bool primera = SerieAProcessar == u' ';
        SerieAProcessar = serie.at(0);
        return primera;
    }
    if (SerieAProcessar == u' ') {
        SerieAProcessar = u'A';
        return true;
    }
    if (SerieAProcessar >= u'U')
        return false;
    SerieAProcessar = QChar(SerieAProcessar.unicode() + 1);
    return true;
}

void tZ72CNCN0F::CarregaBancsRemesa()
{
    LlistaTPCBancPerRemesa.clear();
    // The order by M_CODIGO matters when a bank number occurs twice: PercentatgeComissioBanc stops
    // at the first match, so the lowest code wins.
    for (const QVariantMap& f : Files(L("SELECT M_BAN_REM, M_TPC_BAN FROM KDMCB ORDER BY M_BAN_REM, M_CODIGO"), {}))
        LlistaTPCBancPerRemesa << QString::number(ValorEnter(f, L("M_BAN_REM"))) + u'|'
                                      + TextImportCNT(ValorMoneda(f, L("M_TPC_BAN")), fOpcions.SeparadorDecimal);
}

// The first two of the four digits of a remittance are the bank: 305 is filled to 0305 and gives
// bank 3, while 1207 gives bank 12. Bank 0 and a bank not in the list give a zero percentage. The
// separator must be the one CarregaBancsRemesa used to write the text.
Money tZ72CNCN0F::PercentatgeComissioBanc(const QString& parRemesa) const
{
    const int banc = TextAEnter(OmpleEsquerra(parRemesa.trimmed(), 4, L("0")).left(2));
    if (banc == 0)
        return Money();
    for (const QString& e : LlistaTPCBancPerRemesa) {
        if (TextAEnter(e.section(u'|', 0, 0)) == banc) {
            QString pct = e.section(u'|', 1);
            pct.replace(fOpcions.SeparadorDecimal, u'.');
            return TextAMonedaAmbPunt(pct);
        }
    }
    return Money();
}

void tZ72CNCN0F::CarregaFacturesBase0()
{
    LlistaFacturesAmbBasesImposables_0.clear();
    // The first line of each zero-base pending invoice that has an article and a VAT type other than 4.
    const QList<QVariantMap> files = Files(
        L("SELECT F_CANAL, F_SERIE, F_NUM_FAC, L_TIPO_IVA, L_LINEA FROM KDFAC JOIN KDLIN ON "
          "(((F_CANAL='C') AND (L_CANAL='C3')) OR ((F_CANAL='P') AND (L_CANAL='P3'))) AND (L_SERIE=F_SERIE) AND "
          "(L_NUM_DOC=F_NUM_FAC) WHERE (L_CODIGO<>:pCodigo) AND (L_TIPO_IVA<>:pTipoIva) AND (F_STATUS=:pStatus) AND "
          "(F_B_IMPO1=0) AND (F_B_IMPO2=0) AND (F_B_IMPO3=0) ORDER BY F_CANAL, F_SERIE, F_NUM_FAC, L_LINEA"),
        {{L("pCodigo"), QString()}, {L("pTipoIva"), 4}, {L("pStatus"), 1}});
    QString anterior;
    for (const QVariantMap& f : files) {
        // Rows of one invoice are adjacent thanks to the ordering, so comparing with the previous
        // key keeps its lowest line. The channel is part of the key because a sales and a purchase
        // invoice may share series and number.
        const QString clau = ValorText(f, L("F_CANAL")) + ClauFactura(ValorText(f, L("F_SERIE")), ValorEnter(f, L("F_NUM_FAC")));
        if (clau == anterior)
            continue;
        anterior = clau;
        LlistaFacturesAmbBasesImposables_0 << RegListBases_0{ValorText(f, L("F_SERIE")), ValorEnter(f, L("F_NUM_FAC")),
                                                             int(ValorEnter(f, L("L_TIPO_IVA")))};
    }
}

// Collects the purchase invoices with at least one article line of VAT type 4. Status is not
// tested, so invoices already transferred are listed too.
void tZ72CNCN0F::CarregaFacturesDuanaNomesQuota()
{
    LlistaFacturesCompraAduanaAmbNomesQuota.clear();
    for (const QVariantMap& f :
         Files(L("SELECT DISTINCT L_SERIE, L_NUM_DOC FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_TIPO_IVA=:pTipoIva) AND "
                 "(L_CODIGO<>:pCodigo) ORDER BY L_SERIE, L_NUM_DOC"),
               {{L("pCanal"), L("P3")}, {L("pTipoIva"), 4}, {L("pCodigo"), QString()}}))
        LlistaFacturesCompraAduanaAmbNomesQuota << ClauFactura(ValorText(f, L("L_SERIE")), ValorEnter(f, L("L_NUM_DOC")));
}

void tZ72CNCN0F::CarregaFacturesDuanaIva0iIva4()
{
    LlistaFacturesCompraAduanaAmbNomesLiniesIva0iIva4.clear();
    const QList<QVariantMap> files = Files(
        L("SELECT L_SERIE, L_NUM_DOC, MIN(L_TIPO_IVA) AS MINIMA, MAX(L_TIPO_IVA) AS MAXIMA, "
          "SUM(CASE WHEN (L_TIPO_IVA<>0) AND (L_TIPO_IVA<>4) THEN 1 ELSE 0 END) AS ALTRES FROM KDLIN JOIN KDFAC ON "
          "(F_CANAL='P') AND (F_SERIE=L_SERIE) AND (F_NUM_FAC=L_NUM_DOC) WHERE (L_CANAL=:pCanal) AND (F_STATUS=1) "
          "GROUP BY L_SERIE, L_NUM_DOC ORDER BY L_SERIE, L_NUM_DOC"),
        {{L("pCanal"), L("P3")}});
    for (const QVariantMap& f : files)
        if (ValorEnter(f, L("MINIMA")) == 0 && ValorEnter(f, L("MAXIMA")) == 4 && ValorEnter(f, L("ALTRES")) == 0)
            LlistaFacturesCompraAduanaAmbNomesLiniesIva0iIva4 << ClauFactura(ValorText(f, L("L_SERIE")),
                                                                              ValorEnter(f, L("L_NUM_DOC")));
}

// Returns false, before any file is opened, when KDINI has no row; other failures throw. The
// settings must be loaded before CarregaSubcomptes, and the invoice lists before the first series.
bool tZ72CNCN0F::GeneraComptabilitzacio()
{
    const QList<QVariantMap> ini = Files(L("SELECT * FROM KDINI"), {});
    if (ini.isEmpty())
        return false;
    fIni = ini.first();
    CarregaBancsRemesa();
    CarregaSubcomptes();
    ObreFitxer();
    LlistaRemeses.clear();
    DocumentsEscrits.clear();
    CarregaFacturesBase0();
    if (fOpcions.FacturesCompres) {
        CarregaFacturesDuanaNomesQuota();
        CarregaFacturesDuanaIva0iIva4();
    }
    SerieAProcessar = u' ';
    fPrimeraSerie = true;
    while (SeguentSerie()) {
        PrefixaSerie();
        const QString serie(SerieAProcessar);
        if (fOpcions.FacturesVendes)
            GeneraAssentamentsFactures(0, serie);
        if (fOpcions.FacturesCompres)
            GeneraAssentamentsFactures(1, serie);
        if (fOpcions.Cobraments) {
            GeneraAssentamentsRebuts(2, serie);
            // The "*" group belongs to no single series, so it is handled during the first pass
            // alone; repeating it would write its receipts once per series.
            if (fPrimeraSerie)
                GeneraAssentamentsRebuts(2, L("*"));
        }
        if (fOpcions.Pagaments) {
            GeneraAssentamentsRebuts(3, serie);
            if (fPrimeraSerie)
                GeneraAssentamentsRebuts(3, L("*"));
        }
        fPrimeraSerie = false;
        if (!fOpcions.Serie.trimmed().isEmpty() || serie == QLatin1String("_"))
            GeneraAssentamentsRemeses();
    }
    // A run over all the series writes the remittances once, after the last series, and only if
    // some were listed. A run for one series has already done so inside the loop.
    if (fOpcions.Serie.trimmed().isEmpty() && !LlistaRemeses.isEmpty())
        GeneraAssentamentsRemeses();
    // The totals are copied after the commit, so they change only when the file is complete.
    fFitxer->Tanca();
    DataPrimerAssentament = fFitxer->DataPrimerAssentament;
    DataUltimAssentament = fFitxer->DataUltimAssentament;
    LiniesEscrites = fFitxer->ComptadorRegistres;
    return true;
}

// Side 0 is sales and 1 is purchases. Without a limit date the selection goes by number up to
// 999999. The left join keeps an invoice whose customer or supplier record does not exist.
void tZ72CNCN0F::GeneraAssentamentsFactures(int parCostat, const QString& parSerie)
{
    const QString canal = parCostat == 0 ? L("C") : L("P");
    QVariantMap p{{L("pCanal"), canal}, {L("pSerie"), parSerie}, {L("pStatus"), 1}};
    QString condicio, ordre;
    if (fOpcions.DataLimit.isValid()) {
        condicio = L("(F_FECH_FAC<=:pFechaFinal) ");
        ordre = L("F_FECH_FAC, F_NUM_FAC");
        p.insert(L("pFechaFinal"), fOpcions.DataLimit);
    } else {
        condicio = L("(F_NUM_FAC<=:pNumeroFinal) ");
        ordre = L("F_NUM_FAC");
        p.insert(L("pNumeroFinal"), 999999);
    }
    // The SII text of each invoice: the first line without article whose description begins
    // with "SII:" or "-SII:".
    QHash<qint64, QString> sii;
    for (const QVariantMap& l :
         Files(L("SELECT L_NUM_DOC, L_LINEA, L_DESCRIP FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND "
                 "((L_CODIGO IS NULL) OR (L_CODIGO=:pBuit)) AND (({SUBSTRING(L_DESCRIP,1,4)}=:pSII) OR "
                 "({SUBSTRING(L_DESCRIP,1,5)}=:pSII2)) ORDER BY L_NUM_DOC, L_LINEA"),
               {{L("pCanal"), canal + L("3")}, {L("pSerie"), parSerie}, {L("pBuit"), QString()},
                {L("pSII"), L("SII:")}, {L("pSII2"), L("-SII:")}})) {
        const qint64 n = ValorEnter(l, L("L_NUM_DOC"));
        // Rows come in line order, so the first text found for an invoice stays and later ones are
        // ignored.
        if (!sii.contains(n))
            sii.insert(n, ValorText(l, L("L_DESCRIP")));
    }
    const QString taulaTercer = parCostat == 0 ? L("KDCLI") : L("KDPRO");
    const QString join = parCostat == 0 ? L("LEFT JOIN KDCLI ON (C_NUMERO=F_NUM_CLI) ") : L("LEFT JOIN KDPRO ON (P_NUMERO=F_NUM_PRO) ");
    dal::Query q(fConnexio, L("SELECT KDFAC.*, ") + taulaTercer + L(".* FROM KDFAC ") + join
                                + L("WHERE (F_CANAL=:pCanal) AND (F_SERIE=:pSerie) AND (F_STATUS=:pStatus) AND ") + condicio
                                + L("ORDER BY ") + ordre);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        throw Exception(q.LastError().toString());
    QList<QVariantMap> files;
    while (!q.Eof()) {
        QVariantMap fila;
        for (int i = 0; i < q.FieldCount(); ++i)
            fila.insert(q.FieldName(i).toUpper(), q.Value(i));
        fila.insert(L("SII"), sii.value(ValorEnter(fila, L("F_NUM_FAC"))));
        files << fila;
        if (!q.Next() && q.LastError().isError())
            throw Exception(q.LastError().toString());
    }
    // All rows are in memory by now, so the query is closed before the entries are written.
    q.Close();
    for (const QVariantMap& fila : std::as_const(files)) {
        GeneraAssentamentFactura(parCostat, fila);
        // The number goes up after the whole invoice, because EscriuApunt stamps the current value
        // on each line. The first invoice gets 1 and the next 2, and the value used is kept with
        // the document.
        const int assentament = fFitxer->NumeroAssentamentCorrelatiu++;
        DocumentsEscrits << tZ72DocumentCNT{L("KDFAC"), canal, parSerie, ValorEnter(fila, L("F_NUM_FAC")), 0, assentament};
        Progres();
    }
}

// Sets the status from pending to 0, so the next run no longer selects these documents. Either the
// whole list is marked or none of it: a failed update rolls back those before it. An empty list
// does not start a transaction.
void MarcaTraspassats(dal::Connection& parConnexio, const QList<tZ72DocumentCNT>& parDocuments)
{
    if (parDocuments.isEmpty())
        return;
    dal::Transaction t(parConnexio);
    if (!t.Start())
        throw Exception(t.LastError().toString());
    dal::Query factura(parConnexio,
                       L("UPDATE KDFAC SET F_STATUS=0 WHERE (F_CANAL=:pCanal) AND (F_SERIE=:pSerie) AND (F_NUM_FAC=:pNumFactura)"), &t);
    dal::Query cobrament(parConnexio,
                         L("UPDATE KDREV SET R_STATUS=0 WHERE (R_SERIE=:pSerie) AND (R_NUM_FAC=:pNumFac) AND (R_LINEA=:pLinea)"), &t);
    dal::Query pagament(parConnexio,
                        L("UPDATE KDREC SET R_STATUS=0 WHERE (R_SERIE=:pSerie) AND (R_NUM_FAC=:pNumFac) AND (R_LINEA=:pLinea)"), &t);
    for (const tZ72DocumentCNT& d : parDocuments) {
        dal::Query* q = nullptr;
        // Sales and purchase invoices share KDFAC, so the channel is needed to tell them apart.
        // Receipts have a table for each side and need the line number instead; a name other than
        // KDFAC or KDREV goes to KDREC.
        if (d.Taula == QLatin1String("KDFAC")) {
            q = &factura;
            q->SetParam(L("pCanal"), d.Canal);
            q->SetParam(L("pSerie"), d.Serie);
            q->SetParam(L("pNumFactura"), d.Numero);
        } else {
            q = d.Taula == QLatin1String("KDREV") ? &cobrament : &pagament;
            q->SetParam(L("pSerie"), d.Serie);
            q->SetParam(L("pNumFac"), d.Numero);
            q->SetParam(L("pLinea"), d.Linia);
        }
        if (!q->Exec()) {
            // The error text is taken before the rollback, so the exception reports the update
            // that failed.
            const QString error = q->LastError().toString();
            t.Rollback();
            throw Exception(error);
        }
    }
    if (!t.Commit())
        throw Exception(t.LastError().toString());
}
