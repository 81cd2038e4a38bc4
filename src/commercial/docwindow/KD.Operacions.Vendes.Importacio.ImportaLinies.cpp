// The import of lines into a document: the selected rows copied into the document's lines.
#include "KD.Operacions.Vendes.Importacio.h"

#include "KD.Operacions.Vendes.Importacio.Intern.h"

namespace kdvecl {

using namespace ImportacioIntern;

// --- Import of document lines -------------------------------------------------------------------

bool tKDImportaLinies::ConservaLiniaOrigen(const QList<tKDFilaImport>& parFiles, int parFila) const
{
    // True means the stored origin line is left alone: Importa skips the row when it gathers what
    // to delete or lower. The row itself is still copied to the target if it is marked.
    const tKDFilaImport& f = parFiles.at(parFila);
    const QString canal = f[iiCanal];
    if (canal == u"C@" || (canal == u"C0" && Enter64(f[iiPart]) == 0))
        return true;
    // These target conditions hold for every row alike, so with a purchase quotation or a Part of
    // 0 no origin line is deleted or lowered.
    if ((fP.Costat == eCompra && fP.Tipus == ePressupost) || fP.Part == 0)
        return true;
    if (canal == u"C0" && fP.Tipus == ePressupost)
        return true;
    if (fP.Tipus == eAlbara && !TeCodi(f)) {
        // The heading comments of a partly imported delivery note stay in it.
        bool capcalera = true, algunaNoSeleccionada = false;
        // The scan covers the whole origin document, not just the rows above. For a comment, a
        // marked article and an unmarked article, the comment has no coded row above it and one
        // row is unmarked, so it stays. With both articles and the comment marked, it may be
        // deleted.
        for (int i = 0; i < parFiles.size(); ++i) {
            const tKDFilaImport& g = parFiles.at(i);
            if (g[iiCanal] != canal || g[iiSerie] != f[iiSerie] || g[iiNumDoc] != f[iiNumDoc])
                continue;
            if (i < parFila && TeCodi(g))
                capcalera = false;
            if (g[iiMarca] != u"*")
                algunaNoSeleccionada = true;
        }
        if (capcalera && algunaNoSeleccionada)
            return true;
    }
    return false;
}

// Joins the unmarked rows that stand for the same origin line into the first of them, so that what
// stays in the line is one row. Marked rows are never touched. It changes the caller's list.
void tKDImportaLinies::FusionaPartsNoSeleccionades(QList<tKDFilaImport>& parFiles)
{
    for (int i = 0; i < parFiles.size(); ++i) {
        tKDFilaImport& f = parFiles[i];
        if (f[iiMarca] == u"*")
            continue;
        for (int j = i + 1; j < parFiles.size();) {
            const tKDFilaImport& g = parFiles.at(j);
            if (g[iiCanal] == f[iiCanal] && g[iiSerie] == f[iiSerie] && g[iiNumDoc] == f[iiNumDoc] &&
                g[iiLinia] == f[iiLinia] && g[iiMarca] != u"*") {
                // Only rows with a code add up: unmarked parts of 3 and 2 become one row of 5,
                // with commission and profit summed likewise. Repeated comment rows are simply
                // dropped.
                if (TeCodi(f))
                    for (int id : {int(iiQuantitat), int(iiComissio), int(iiBenefici)})
                        f[size_t(id)] = Txt(Mon(f[size_t(id)]) + Mon(g[size_t(id)]));
                // The next row slides into position j, so the loop goes on without advancing;
                // stepping forward here would skip it.
                parFiles.removeAt(j);
                continue;
            }
            ++j;
        }
    }
}

// Writes one origin row over row f of the target, which must already exist. It reads the target's
// conditions from fP, so a caller that needs another general discount builds an importer with
// altered parameters.
void tKDImportaLinies::CopiaFila(const tKDFilaImport& r, tKDLinies& d, int f) const
{
    d.PosaCella(kdcCodi, f, r[iiCodi]);
    d.PosaCella(kdcDescripcio, f, r[iiDescripcio]);
    d.PosaCella(kdcAtributs, f, r[iiAtributs]);
    // Comment rows and rows whose code is 0 get an empty supplier reference, whatever the origin
    // row holds.
    d.PosaCella(kdcRefProveidor, f, TeCodi(r) && r[iiCodi].trimmed() != u"0" ? r[iiRefProveidor] : QString());
    d.PosaCella(kdcTipusIva, f, r[iiTipusIva]);
    d.PosaCella(kdcCaixes, f, r[iiAdic1].trimmed());
    d.PosaCella(kdcQuantitat, f, r[iiQuantitat]);
    d.PosaCella(kdcDto, f, r[iiDto]);
    d.PosaCella(kdcPreu, f, r[iiPreu]);
    d.PosaCella(kdcSeccio, f, r[iiSeccio]);
    d.PosaCella(kdcDataLinia, f, r[iiData]);
    d.PosaCella(kdcComissio, f, r[iiComissio]);
    d.PosaCella(kdcBenefici, f, r[iiBenefici]);
    d.PosaCella(kdcMagatzem, f, r[iiMagatzem]);
    d.PosaCella(kdcNumFabricacio, f, r[iiNumFabricacio]);
    d.PosaCella(kdcImpostEspecial, f, r[iiImpostEspecial]);
    d.PosaCella(kdcLot, f, r[iiPartida]);
    // The batch's date, as the batch file keeps it.
    QString dataLot;
    // The query needs both code and batch, so rows lacking either skip it and get an empty date.
    // It costs one read for each row that has them.
    if (!r[iiPartida].trimmed().isEmpty() && TeCodi(r)) {
        tKDOperacioBD op(&fContext.ConnexioEmpresa());
        dataLot = TextValor(op.PrimeraFila(L("SELECT Z_FECHA FROM KDPAR WHERE (Z_CODIGO=:codigo) AND (Z_PARTIDA=:partida)"),
                                           {{L("codigo"), r[iiCodi].trimmed()}, {L("partida"), r[iiPartida].trimmed()}})
                                .value(0));
    }
    d.PosaCella(kdcDataLot, f, dataLot);
    if (fP.Opcions1 == topc1_Configurable)
        d.PosaCella(kdcVariable1, f, r[iiConfig1]);
    if (fP.Opcions2 == topc2_Configurable)
        d.PosaCella(kdcVariable2, f, r[iiConfig2]);
    d.PosaCella(kdcImportVariable1, f, r[iiImportDivisa]);
    d.PosaCella(kdcValorVariable2, f, r[iiCanviDivisa]);
    d.PosaCella(kdcImportVariable2, f, r[iiPuntVerd]);
    // Stays empty for document types not listed, and for invoice rows that come from a channel
    // other than C2 or P2.
    QString num;
    switch (fP.Tipus) {
    case ePressupost:
    case eAlbara: num = fP.NumeroDesti; break;
    case eComanda: num = L("0"); break;
    case eFactura:
        // An invoice made of delivery notes keeps each line's delivery-note number (the
        // supplier's own number on purchases).
        if (r[iiCanal] == u"C2" || r[iiCanal] == u"P2")
            num = r[iiCanal] == u"P2" ? r[iiNumAlb] : r[iiNumDoc];
        break;
    default: break;
    }
    d.PosaCella(kdcNumAlbara, f, num);
    // Comment rows get no amount cell. For the others the amount is worked out afresh from
    // quantity, price and discount with the target's general discount, not taken from the origin.
    if (TeCodi(r)) {
        const Money imp = CalculaImportLinia(fP.Tarifa, Mon(r[iiQuantitat]), Mon(r[iiPreu]), Mon(r[iiDto]), fP.DtoGenDesti);
        d.PosaCella(kdcImport, f, Txt(imp));
    }
    d.PosaCella(kdcPreuGuardat, f, r[iiPreu]);
}

tKDResultatImport tKDImportaLinies::Importa(QList<tKDFilaImport>& parFiles, tKDLinies& parDesti)
{
    // Without a header no conditions are compared or adopted, so no row is listed for
    // recalculating its profit and commission.
    return Importa(parFiles, parDesti, nullptr);
}

// Works in two stages: the origin lines are deleted or lowered in one transaction, and only after
// its commit is the target grid filled. On failure Error is set and the target has not been
// touched.
tKDResultatImport tKDImportaLinies::Importa(QList<tKDFilaImport>& parFiles, tKDLinies& parDesti, tKDCapcaleraImport* parCap)
{
    tKDResultatImport res;
    // Must come first, as the totals and the grouping below read the merged rows. The caller's
    // list stays merged even if the import then fails.
    FusionaPartsNoSeleccionades(parFiles);
    // The outstanding amount of the origin documents before and after (what stays in them).
    Money riscInicial, riscFinal;
    for (const Money& m : TotalsDocumentsImport(fContext, fP, parFiles, false))
        riscInicial += m;
    for (const Money& m : TotalsDocumentsImport(fContext, fP, parFiles, true))
        riscFinal += m;

    // What each origin line gives and keeps, in grid order.
    struct Origen {
        QString Canal, Serie;
        qint64 Num = 0, Linia = 0;
        // Importat sums the marked quantities and the Resta fields sum the unmarked ones. A line
        // of 10 split into 6 marked and 4 unmarked has Importat 6 and Resta 4.
        Money Importat, Resta, RestaCom, RestaBen, RestaCaixes;
        bool AlgunSeleccionat = false;
        bool TeCodi = false;
        // The line's quantity as it was listed, taken from the first row met. The DELETE and
        // UPDATE conditions compare it with the stored one to notice a change made meanwhile.
        Money Original;
    };
    std::vector<Origen> origens;
    // Holds positions in origens rather than pointers, because the vector may move its elements
    // while it grows.
    std::map<std::tuple<QString, QString, qint64, qint64>, size_t> index;
    for (int i = 0; i < parFiles.size(); ++i) {
        const tKDFilaImport& f = parFiles.at(i);
        // A row without a line number has no stored line to consume, so it is copied but never
        // reaches the database statements.
        if (ConservaLiniaOrigen(parFiles, i) || f[iiLinia].isEmpty())
            continue;
        const auto clau = std::make_tuple(f[iiCanal], f[iiSerie], Enter64(f[iiNumDoc]), Enter64(f[iiLinia]));
        auto it = index.find(clau);
        if (it == index.end()) {
            Origen o;
            o.Canal = f[iiCanal];
            o.Serie = f[iiSerie];
            o.Num = Enter64(f[iiNumDoc]);
            o.Linia = Enter64(f[iiLinia]);
            o.TeCodi = TeCodi(f);
            o.Original = Mon(f[iiQuantOrigen]);
            it = index.emplace(clau, origens.size()).first;
            origens.push_back(o);
        }
        Origen& o = origens[it->second];
        if (f[iiMarca] == u"*") {
            o.Importat += Mon(f[iiQuantitat]);
            o.AlgunSeleccionat = true;
        } else {
            o.Resta += Mon(f[iiQuantitat]);
            o.RestaCom += Mon(f[iiComissio]);
            o.RestaBen += Mon(f[iiBenefici]);
            o.RestaCaixes += TextAMonedaAmbPunt(f[iiAdic1].trimmed());
        }
    }
    // A document that keeps nothing loses its heading comment too; one that keeps lines keeps it.
    std::map<std::tuple<QString, QString, qint64>, bool> quedaAlgo;
    for (const Origen& o : origens)
        if (!o.AlgunSeleccionat || o.Resta != Money())
            quedaAlgo[{o.Canal, o.Serie, o.Num}] = true;
    // This pass also counts the unmarked rows that were left out of origens above; they too are
    // something the document keeps.
    for (int i = 0; i < parFiles.size(); ++i) {
        const tKDFilaImport& f = parFiles.at(i);
        if (f[iiMarca] != u"*")
            quedaAlgo[{f[iiCanal], f[iiSerie], Enter64(f[iiNumDoc])}] = true;
    }
    // These point into origens, which must not grow or be reordered from here on.
    std::vector<const Origen*> esborra, redueix;
    for (const Origen& o : origens) {
        if (!o.AlgunSeleccionat)
            continue;
        // A coded line of 10 marked in full has Resta 0 and is deleted; with 4 left unmarked it is
        // lowered to 4. A comment with nothing left goes only if its document has no entry in
        // quedaAlgo, where a missing key reads as false.
        if (o.Resta == Money() && (o.TeCodi || !quedaAlgo[{o.Canal, o.Serie, o.Num}]))
            esborra.push_back(&o);
        else if (o.Resta == Money() && !o.TeCodi)
            continue;  // a comment of a document that keeps lines stays
        else if (o.Importat != Money() || o.TeCodi)
            redueix.push_back(&o);
    }

    const bool caixes = fP.Caixes;
    // Each turn is a complete attempt with its own transaction. Success leaves through the break
    // at the end, and only a lock conflict starts another turn.
    for (int intent = 0;; ++intent) {
        dal::TransactionOptions opcions;
        opcions.wait = true;
        opcions.lockTimeout = std::max(1, SegonsEsperaBloqueig);
        dal::Transaction t(fContext.ConnexioEmpresa(), opcions);
        // Reset on each attempt, so that batches rolled back earlier are not counted.
        res.Lots = 0;
        try {
            // Thrown as a DbError so that a failed start takes the same path as a failed
            // statement, retry included.
            if (!t.Start())
                throw dal::DbError(t.LastError());
            tKDOperacioBD op(nullptr, &t);
            // The consumed lines as they stand, recorded before they change.
            QList<tKDTaulaImportades::LiniaOrigen> registre;
            for (const Origen* o : esborra)
                registre.append({o->Canal, o->Serie, o->Num, o->Linia, true});
            for (const Origen* o : redueix)
                registre.append({o->Canal, o->Serie, o->Num, o->Linia, false});
            // Recorded inside the same transaction, so a rollback also undoes the record.
            fTaula.Registra(t, registre);
            // Fewer rows than expected means that a line is gone or its quantity is no longer the
            // listed one. The exception undoes the whole import, and it is not retried, since the
            // listing itself is out of date.
            auto comprova = [&](qint64 esperades, qint64 fetes) {
                if (fetes != esperades)
                    throw Exception(L("Otro puesto ha cambiado o borrado una línea de origen; vuelva a listar los documentos."));
            };
            // Deleted lines, up to 100 per statement; each still as it was listed.
            for (size_t i = 0, lot = 1; i < esborra.size(); i += MidaLot, ++lot) {
                // Called before the statement runs, with the transaction open, so a slow handler
                // prolongs the locks. Batches are numbered from 1.
                if (OnLot)
                    OnLot(L("DELETE"), int(lot));
                QStringList cond;
                QVariantMap p;
                const size_t fi = std::min(esborra.size(), i + MidaLot);
                for (size_t k = i; k < fi; ++k) {
                    // Parameter names are numbered from 0 within each batch: the second line of a
                    // batch uses c1, s1, n1, l1 and q1.
                    const QString n = QString::number(k - i);
                    cond << L("((L_CANAL=:c%1) AND (L_SERIE=:s%1) AND (L_NUM_DOC=:n%1) AND (L_LINEA=:l%1) AND (L_CANTIDAD=:q%1))").arg(n);
                    p.insert(L("c") + n, esborra[k]->Canal);
                    p.insert(L("s") + n, esborra[k]->Serie);
                    p.insert(L("n") + n, esborra[k]->Num);
                    p.insert(L("l") + n, esborra[k]->Linia);
                    p.insert(L("q") + n, QVariant::fromValue(esborra[k]->Original));
                }
                dal::DbError e;
                if (!op.Intenta(L("DELETE FROM KDLIN WHERE ") + cond.join(L(" OR ")), p, e))
                    throw e;
                // One statement covers the batch, so its affected rows must equal the batch size:
                // 29 rows for 30 lines stops the import.
                comprova(qint64(fi - i), op.FilesAfectades());
                ++res.Lots;
            }
            // Lowered lines, up to 100 per batch, on one prepared statement.
            const QString sqlUpdate = L("UPDATE KDLIN SET ") + (caixes ? L("L_ADIC1=:pL_ADIC1, ") : QString()) +
                                      L("L_CANTIDAD=:pL_CANTIDAD, L_IMP_COM=:pL_IMP_COM, L_IMP_BEN=:pL_IMP_BEN WHERE "
                                        "(L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND (L_NUM_DOC=:pL_NUM_DOC) AND "
                                        "(L_LINEA=:pL_LINEA) AND (L_CANTIDAD=:pOriginal)");
            dal::Query upd(fContext.ConnexioEmpresa(), sqlUpdate, &t);
            // Each line has its own execution here; the batch only sets how often OnLot is called
            // and what Lots counts.
            for (size_t i = 0, lot = 1; i < redueix.size(); i += MidaLot, ++lot) {
                if (OnLot)
                    OnLot(L("UPDATE"), int(lot));
                const size_t fi = std::min(redueix.size(), i + MidaLot);
                for (size_t k = i; k < fi; ++k) {
                    const Origen& o = *redueix[k];
                    // The parameter exists in the statement only when boxes are in use, so it is
                    // set under the same condition as the text above.
                    if (caixes)
                        upd.SetParam(L("pL_ADIC1"), MonedaATextAmbPunt(o.RestaCaixes));
                    upd.SetParam(L("pL_CANTIDAD"), QVariant::fromValue(o.Resta));
                    upd.SetParam(L("pL_IMP_COM"), QVariant::fromValue(o.RestaCom));
                    upd.SetParam(L("pL_IMP_BEN"), QVariant::fromValue(o.RestaBen));
                    upd.SetParam(L("pL_CANAL"), o.Canal);
                    upd.SetParam(L("pL_SERIE"), o.Serie);
                    upd.SetParam(L("pL_NUM_DOC"), o.Num);
                    upd.SetParam(L("pL_LINEA"), o.Linia);
                    upd.SetParam(L("pOriginal"), QVariant::fromValue(o.Original));
                    if (!upd.Exec())
                        throw dal::DbError(upd.LastError());
                    comprova(1, upd.RowsAffected());
                }
                ++res.Lots;
            }
            // The origin documents that lost lines get their levy lines again.
            if (RegeneraTaxes) {
                QList<std::tuple<QString, QString, qint64>> docs;
                for (const Origen& o : origens)
                    if (o.AlgunSeleccionat && !docs.contains(std::make_tuple(o.Canal, o.Serie, o.Num)))
                        docs.append(std::make_tuple(o.Canal, o.Serie, o.Num));
                // Runs after the lines have changed and within the same transaction, once per
                // document, so the levy lines are committed or undone together with them.
                for (const auto& [c, s, n] : docs)
                    tKDVECL_B::GeneraLiniesCERoIBEEoPuntVerdaFitxerSiCal(fContext, c, s, int(n), *RegeneraTaxes, &t);
            }
            if (!t.Commit())
                throw dal::DbError(t.LastError());
        } catch (const dal::DbError& e) {
            if (t.Active())
                t.Rollback();
            // The first attempt has number 0, so up to Reintents retries follow it. The rollback
            // has already happened, so no locks are held during the pause of 150 to 240 ms, whose
            // random part keeps two stations from colliding again in step.
            if (e.isLockConflict() && intent < Reintents) {
                QThread::msleep(150 + 10 * QRandomGenerator::global()->bounded(10));
                continue;
            }
            res.Error = e.isLockConflict()
                            ? L("Otro puesto tiene bloqueada una línea de origen; no se ha importado nada. Inténtelo más tarde.")
                            : e.message;
            return res;
        } catch (const std::exception& e) {
            if (t.Active())
                t.Rollback();
            const auto* ex = dynamic_cast<const Exception*>(&e);
            res.Error = ex ? ex->message() : QString::fromUtf8(e.what());
            return res;
        }
        break;
    }
    res.Esborrades = int(esborra.size());
    res.Reduides = int(redueix.size());

    // Committed: the selected rows become lines of the target.
    if (parDesti.Files() == 0)
        parDesti.InsereixFila(0);
    // The last row of the grid is taken as the free one and is overwritten by the first copied
    // row.
    int desti = parDesti.Files() - 1;
    const bool llarga = fP.Opcions12 == topc12_DescripcioLlarga;
    // A copy, because the general discount may differ from fP once the header has adopted the
    // first row's conditions.
    tKDParametresImport p = fP;
    // A sales quotation opened on a number keeps the profit and commission its lines bring.
    const bool recalculaBenCom = !(fP.Costat == eVenda && fP.Tipus == ePressupost && !fP.NumDoc.isEmpty());
    for (tKDFilaImport& f : parFiles) {
        if (f[iiMarca] != u"*")
            continue;
        int nivell = 0;
        if (parCap) {
            // An empty target takes the first origin's conditions; every row takes the target's.
            if (parCap->Buit) {
                // The call stands on the left of the || so that it runs whatever the flag already
                // holds.
                res.CapcaleraCanviada = AdoptaCapcaleraDeLinia(f, *parCap, fP) || res.CapcaleraCanviada;
                parCap->Buit = false;
            }
            // Comes after the adoption, so the first row is compared with a header that already
            // has its conditions.
            nivell = AplicaCapcaleraALinia(f, *parCap, fP);
            p.DtoGenDesti = parCap->DtoGen;
        }
        // A continuation under long descriptions lengthens the line above.
        if (llarga && f[iiUsuari] == u"~" && !res.LiniesDesti.isEmpty()) {
            // The row above is the last one written by this import, never a line the target had
            // before. A continuation with no such row is copied as an ordinary line, and a joined
            // one is not counted in Copiades.
            const int anterior = res.LiniesDesti.last();
            parDesti.PosaCella(kdcDescripcio, anterior,
                               parDesti.Cella(kdcDescripcio, anterior).leftJustified(30, u' ', true) + f[iiDescripcio]);
            continue;
        }
        tKDImportaLinies(fContext, fTaula, p).CopiaFila(f, parDesti, desti);
        res.LiniesDesti << desti;
        // The row's discounts or salesman changed: its profit and commission no longer hold.
        if (nivell >= 2 && recalculaBenCom && TeCodi(f))
            res.RecalculaBeneficiComissio << desti;
        ++res.Copiades;
        // Opens the free row for the next copy, so the grid ends with one blank line after the
        // import.
        parDesti.InsereixFila(++desti);
    }
    // After minus before: origin documents that go from 500 outstanding to 200 give -300.
    res.CanviRisc = riscFinal - riscInicial;
    res.Fet = true;
    return res;
}

}  // namespace kdvecl
