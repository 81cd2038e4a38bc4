// The entries of invoices, receipts and remittances written by the transfer generator.
#include "Z72.Core.Data.h"
#include "Z72.Operacions.Comptabilitzacio.Generacio.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

namespace {

// Turns invoices, receipts and bank remittances into accounting lines and hands them to fFitxer
// one by one through EscriuApunt. An invoice gives a customer or supplier line, then sales or
// purchase, VAT, disbursement and withholding lines, all cloned from one base record. Receipts are
// read from the database and posted singly; those in a bank remittance go to a bridging account
// and are added up in LlistaRemeses. GeneraAssentamentsRemeses must therefore run after the
// receipts: it moves those totals to the bank and empties the list. The receipt and remittance
// loops advance the shared counter NumeroAssentamentCorrelatiu themselves, while the invoice
// method leaves it alone.
QString L(const char* s) { return QString::fromLatin1(s); }

// The lookup counts as failed when it gives nothing or merely echoes the id as digits; the UTF-8
// default is used then.
QString Texte(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// Overwrites the sixth and seventh digits of an eight-digit account and keeps the last one:
// 70000001 with "12" becomes 70000121. As the digits are replaced and not inserted, a second call
// with "34" gives 70000341. A code of fewer than five digits would grow instead (700 becomes
// 700120), so callers test for short sales codes first.
qint64 Prefixa(qint64 parSubcompte, const QString& parDos)
{
    const QString t = QString::number(parSubcompte);
    return (t.left(5) + parDos + t.right(1)).toLongLong();
}

// The key for looking an invoice up in the two customs lists. Its layout, series followed by the
// number padded to six places, has to match the entries of those lists exactly.
QString ClauFactura(const QString& parSerie, qint64 parNumero)
{
    return parSerie + OmpleEsquerra(QString::number(parNumero), 6);
}

QString DataCurta(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString(); }

// The customer or supplier data of a line. parCompres: the supplier's columns (P_), else the
// customer's (C_); parNumero 0 leaves every value empty.
void DonaDadesSubcompte(bool parCompres, const QVariantMap& f, qint64 parNumero, tZ72ApuntCNT& a)
{
    if (parNumero == 0)
        return;
    const QString p = parCompres ? L("P_") : L("C_");
    const auto t = [&](const char* camp) { return ValorText(f, p + QLatin1String(camp)); };
    a.L_DOMICIL = t("DOMICIL");
    a.L_LOCALID = t("LOCALID");
    a.L_NIF = t("NIF");
    a.L_PERSONA = t("PERSONA");
    // The telephone column is spelled differently in the two tables, so it cannot share the common
    // name.
    a.L_TELEFONO = parCompres ? t("TELEFON") : t("TELEFONO");
    a.L_TELEFAX = t("TELEFAX");
    a.L_E_MAIL = t("E_MAIL");
    a.L_NOM_FIS = t("NOM_FIS");
    a.L_CODPAIS = t("CODPAIS");
    a.L_PAIS = t("PAIS");
    a.L_IDIOMA = int(ValorEnter(f, p + L("IDIOMA")));
    // The two vacation dates are read for customers only; for a supplier they keep their initial
    // value.
    if (!parCompres) {
        a.L_FINI_VAC = ValorData(f, L("C_FINI_VAC"));
        a.L_FFIN_VAC = ValorData(f, L("C_FFIN_VAC"));
    }
    a.L_COMENTAR = t("COMENTAR");
    a.L_PROIVACJ = parCompres ? (ValorText(f, L("P_CL_IVA")) == QLatin1String("J") ? L("S") : L("N")) : QString();
    // The last three values have no column of their own: they are looked up by label inside the
    // free-text remarks. The variable is emptied before each later search so that one label's
    // value cannot end up under another.
    if (f.contains(L("OBSERVACIO"))) {
        const QString obs = ValorText(f, L("OBSERVACIO"));
        QString v;
        if (BuscaValorDeLinia(obs, L("REF_CAT"), v))
            a.L_REF_CAT = v;
        if (BuscaValorDeLinia(obs, L("COD_MUN"), (v = QString())))
            a.L_COD_MUN = v;
        if (BuscaValorDeLinia(obs, L("SII"), (v = QString())))
            a.L_SII_SBC = v;
    }
}

}  // namespace

// Writes the whole entry of one invoice; parCostat 0 is a sale, any other value a purchase. The
// order matters: the account tables are prefixed before the departments are computed, and
// disbursements are taken out of the departments before the used bands and departments decide
// which of the three paths in step 15 applies.
void tZ72CNCN0F::GeneraAssentamentFactura(int parCostat, const QVariantMap& f)
{
    const bool venda = parCostat == 0;
    const QString serie = ValorText(f, L("F_SERIE"));
    const qint64 numero = ValorEnter(f, L("F_NUM_FAC"));
    const QString numText = QString::number(numero);
    const QString pref = ValorText(fIni, L("I_CNT_PREF")).trimmed();
    const QString depSup = ValorText(fIni, L("I_DEP_SUP")).trimmed();
    // The first two digits of the number once padded to six: 123456 gives "12", while 1234 becomes
    // 001234 and gives "00".
    const QString dosNumero = OmpleEsquerra(numText, 6, L("0")).left(2);

    // 1. The invoice number's prefix, kept for the following invoices.
    if (pref == QLatin1String("P")) {
        // The member tables themselves are rewritten, so the next invoice starts from prefixed
        // accounts. For eight-digit accounts that does no harm, because Prefixa replaces the same
        // two digits again.
        for (int i = 0; i < 10; ++i) {
            SubcomptesCompres[size_t(i)] = Prefixa(SubcomptesCompres[size_t(i)], dosNumero);
            // Department numbers start at 1 and the table at 0, so department "3" is index 2. A
            // disbursements code under 1000 is a customer prefix completed later with the customer
            // number, and Prefixa would spoil it.
            const bool curt = !depSup.isEmpty() && TextAEnter(depSup) == i + 1 && SubcomptesVendes[size_t(i)] < 1000;
            if (!curt)
                SubcomptesVendes[size_t(i)] = Prefixa(SubcomptesVendes[size_t(i)], dosNumero);
        }
    }
    // 2. Departments and bands.
    const auto dtoPP = [&]() -> std::optional<Money> {
        // Passed as a callable, so the query runs only if CalculaDepartaments asks for it. It
        // reads the first line of the document; no lines gives nullopt, which stays distinct from
        // a discount of zero.
        const QList<QVariantMap> l =
            Files(L("SELECT L_DTO_PP FROM KDLIN WHERE (L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND "
                    "(L_NUM_DOC=:pL_NUM_DOC) ORDER BY L_LINEA {LIMIT(1)}"),
                  {{L("pL_CANAL"), venda ? L("C3") : L("P3")}, {L("pL_SERIE"), serie}, {L("pL_NUM_DOC"), numero}});
        if (l.isEmpty())
            return std::nullopt;
        return ValorMoneda(l.first(), L("L_DTO_PP"));
    };
    tZ72Departaments dep = CalculaDepartaments(parCostat, f, fIni, SubcomptesCompres, SubcomptesVendes, dtoPP);
    tZ72BandesIva bandes = CalculaBandesIva(f);

    // 3. The disbursements department.
    int idxSuplerts = -1;
    if (venda && !depSup.isEmpty()) {
        // Rebuilds the disbursements account with the same adjustments as the department table,
        // since the match below is by account value and not by position. With prefix mode "S" the
        // two digits come from the series letter: C is 67 - 64 = 3, so 70000003 becomes 70000033.
        qint64 sc = ValorEnter(fIni, L("I_SCVENT") + depSup);
        if (sc > 999 && EsSi(ValorText(fIni, L("I_CNT_NDEP")).trimmed()))
            sc += TextAEnter(depSup);
        // A short code (a customer's prefix) is never rewritten, as in the department tables.
        if (sc > 999 && pref == QLatin1String("S"))
            sc = Prefixa(sc, QStringLiteral("%1").arg(SerieAProcessar.unicode() - 64, 2, 10, QLatin1Char('0')));
        else if (sc > 999 && pref == QLatin1String("P"))
            sc = Prefixa(sc, dosNumero);
        for (int i = 0; i < 10; ++i) {
            if (dep.Subcompte[size_t(i)] == sc) {
                idxSuplerts = i;
                // The short code is completed only after the match, because the table still holds
                // it short. Code 430 with customer 25 gives 430 * 100000 + 25 = 43000025; the
                // absolute value keeps a negative number from lowering the prefix.
                if (sc <= 999)
                    dep.Subcompte[size_t(i)] = sc * 100000 + qAbs(ValorEnter(f, L("F_NUM_CLI")));
                break;
            }
        }
    }

    // 4. Header values.
    QString codi, numDoc, dh, descripcio;
    const QDate dataFac = ValorData(f, L("F_FECH_FAC"));
    if (venda) {
        codi = L("V");
        numDoc = serie + OmpleEsquerra(numText, 6);
        dh = L("D");
        descripcio = L("N/F ") + numDoc + u' ' + DataCurta(dataFac);
    } else {
        codi = L("C");
        dh = L("H");
        descripcio = L("S/F ") + TreuEspais(ValorText(f, L("F_NUM_FCO"))) + u' ' + DataCurta(ValorData(f, L("F_FECH_FCO"))) + u'*'
                     + serie + numText;
        // Keeps the text within 25 characters: the four of "S/F " give way to "SF", followed by at
        // most 23 more. Up to 27 characters only the slash and the space are lost; beyond that the
        // end, which holds our own number, is cut.
        if (descripcio.size() > 25)
            descripcio = L("SF") + descripcio.mid(4, 23);
        // Purchase document numbers begin with a space, sales numbers with the series.
        numDoc = u' ' + serie + OmpleEsquerra(numText, 6);
    }
    tZ72ApuntCNT base;
    base.L_CODIGO = codi;
    base.L_NUM_DOC = numDoc;
    // Either the invoice's own date or one common posting date for everything, by option.
    base.L_FECHA = fOpcions.AmbDataDocument ? dataFac : fOpcions.DataComptabilitzacio;
    base.L_NUM_FCO = ValorText(f, L("F_NUM_FCO"));
    base.L_FECH_FCO = ValorData(f, L("F_FECH_FCO"));
    base.L_SII_ASS = DonaMarcaSII(f);
    base.L_REM_BCO = L("0000");

    // 5-9. The customer or supplier line.
    const qint64 subcompte = ValorEnter(f, L("F_SBC_CLPR"));
    const QString nom = ValorText(f, L("F_NOM_CLPR"));
    tZ72ApuntCNT tercer = base;
    // The account stands in for the number here, so an invoice with account 0 gets a line without
    // personal data.
    DonaDadesSubcompte(!venda, f, subcompte, tercer);
    tercer.L_DESCRIP = descripcio;
    // The general accounts 43000000 and 40000000 do not tell who the third party is, so the name
    // takes the place of the date in this line's description. The remaining lines get the date
    // back in step 10.
    if (venda && subcompte == 43000000)
        tercer.L_DESCRIP = L("N/F ") + numDoc + u' ' + nom;
    else if (!venda && subcompte == 40000000)
        tercer.L_DESCRIP = L("S/F ") + numText + u' ' + nom;
    Money lloguer, altres;
    // Must run before the disbursements are zeroed below, as it reads the department amounts. Its
    // two results are used again when the withholding is split.
    const bool ambLloguer = SeparaLloguers(dep, lloguer, altres);
    const Money retencio = ValorMoneda(f, L("F_RET_IRPF"));
    const qint64 contrapartida = ValorEnter(f, L("F_SBC_CNTP"));
    bool comentari = false;
    // The comment travels only with rental invoices that carry a withholding and have a rental
    // account configured, and never with a general account. For purchases, rental means a
    // counterpart account from 62110000 to 62119999, which the division by 10000 turns into 6211.
    if (subcompte != 43000000 && subcompte != 44000000 && subcompte != 40000000) {
        if (venda)
            comentari = !retencio.isZero() && ambLloguer && ValorEnter(fIni, L("I_SCVEALQ")) != 0;
        else
            comentari = !retencio.isZero() && contrapartida / 10000 == 6211 && ValorEnter(fIni, L("I_SCCOALQ")) != 0;
    }
    if (!comentari)
        tercer.L_COMENTAR.clear();
    const bool venciments = venda ? fOpcions.VencimentsVendes : fOpcions.VencimentsCompres;
    // Without due dates, or for a cash invoice, the customer's vacation dates are blanked and the
    // payment fields stay unset.
    if (!venciments || EsFacturaAlComptat(f)) {
        tercer.L_FINI_VAC = QDate();
        tercer.L_FFIN_VAC = QDate();
    } else {
        // The four-digit code holds the bank in its first two digits: "1203" gives bank account
        // 57200012. With 00 in front it is a cash account: "5" is padded to "0005" and gives
        // 57000005.
        const QString rem = OmpleEsquerra(ValorText(f, L("F_REM_BCO")).trimmed(), 4, L("0"));
        const int banc = TextAEnter(rem.left(2));
        tercer.L_SCTA_BCO = banc != 0 ? 57200000 + banc : 57000000 + TextAEnter(rem);
        tercer.L_FOR_PAGO = ValorText(f, L("F_FOR_PAGO"));
        tercer.L_DIAPAGOA = int(ValorEnter(f, L("F_DIAPAGOA")));
        tercer.L_DIAPAGOB = int(ValorEnter(f, L("F_DIAPAGOB")));
    }
    tercer.L_SUBCNTA = subcompte;
    tercer.L_DEB_HAB = dh;
    tercer.L_IMPORTE = ValorMoneda(f, L("F_TOTAL"));
    tercer.L_CONCEPTO = nom;
    // A zero total still gives its customer line.
    fFitxer->EscriuApunt(tercer, true);

    // 10-14.
    if (venda && subcompte == 43000000)
        descripcio = L("N/F ") + numDoc + u' ' + DataCurta(dataFac);
    else if (!venda && subcompte == 40000000)
        descripcio = L("S/F ") + numText + u' ' + DataCurta(dataFac);
    base.L_DESCRIP = descripcio;
    int bandesUs = 0;
    Money exempt;
    // A band counts as used if it has a base or a quota, so a quota without base counts too. The
    // bases without quota are added up to be compared with the disbursements.
    for (const tZ72BandaIva& b : bandes) {
        if (!b.Base.isZero() || !b.ImportIva.isZero())
            ++bandesUs;
        if (b.ImportIva.isZero())
            exempt += b.Base;
    }
    int depsUs = 0;
    for (const Money& m : dep.Import)
        if (!m.isZero())
            ++depsUs;
    Money suplerts;
    // Disbursements get their own line in step 18, so they leave the departments here. If they
    // make up the whole exempt base, that band no longer counts: 100 taxed plus 30 exempt, all of
    // it disbursements, drops from two bands to one and takes the simpler path.
    if (idxSuplerts >= 0 && !dep.Import[size_t(idxSuplerts)].isZero() && depsUs > 0) {
        suplerts = dep.Import[size_t(idxSuplerts)];
        dep.Import[size_t(idxSuplerts)] = Money();
        --depsUs;
        if (suplerts == exempt)
            --bandesUs;
    }
    // The account that receives the band bases on the multi-band path: the only used department if
    // there is just one, otherwise the general account. Step 17 relies on this when it reverses
    // the general account.
    qint64 principal = venda ? ValorEnter(fIni, L("I_SCVENT0")) : ValorEnter(fIni, L("I_SCCOMP0"));
    if (depsUs == 1)
        for (size_t i = 0; i < 10; ++i)
            if (!dep.Import[i].isZero())
                principal = dep.Subcompte[i];
    dh = venda ? L("H") : L("D");
    const QString classeProv = ValorText(f, L("P_CL_IVA"));
    qint64 subcompteIva = venda ? ValorEnter(fIni, L("I_SCVEIVA")) : ValorEnter(fIni, L("I_SCCOIVA"));
    // For a supplier of class N the VAT goes to the purchase account itself, so it becomes part of
    // the cost.
    if (!venda && classeProv == QLatin1String("N"))
        subcompteIva = principal;

    // Each line starts from a fresh copy of base, so nothing set for one line leaks into the next.
    // The flag zero asks for the line to be written even when its amount is zero.
    const auto linia = [&](qint64 sc, const QString& costat, Money import, const QString& clau, Money taxa, bool zero,
                           const QString& concepte = QString()) {
        tZ72ApuntCNT a = base;
        a.L_SUBCNTA = sc;
        a.L_DEB_HAB = costat;
        a.L_IMPORTE = import;
        a.L_CL_IVA = clau;
        a.L_TC_IVA = taxa;
        a.L_CONCEPTO = concepte;
        fFitxer->EscriuApunt(a, zero);
    };
    const auto liniesDepartaments = [&](const QString& clau, Money taxa) {
        for (size_t i = 0; i < 10; ++i)
            if (!dep.Import[i].isZero())
                linia(dep.Subcompte[i], dh, dep.Import[i], clau, taxa, false, dep.Concepte[i]);
    };
    // Writes the quota and the surcharge of one band, each only if not zero. The order of the key
    // tests is a priority: class N wins over a zero rate, and a zero rate over class A. Account
    // and side are parameters because the customs step passes its own.
    const auto liniesIva = [&](int n, qint64 sc, const QString& costat) {
        const tZ72BandaIva& b = bandes[size_t(n)];
        if (!b.ImportIva.isZero()) {
            QString clau = L("O");
            if (!venda && classeProv == QLatin1String("N"))
                clau = L("N");
            else if (b.TipusIva.isZero())
                clau = L("I");
            else if (!venda && classeProv == QLatin1String("A"))
                clau = L("A");
            linia(sc, costat, b.ImportIva, clau, b.TipusIva, false);
        }
        if (!b.TipusRE.isZero() && !b.ImportRE.isZero())
            linia(sc, costat, b.ImportRE, L("R"), b.TipusRE, false);
    };
    const QString costatV = venda ? L("V") : L("C");
    // Two sums of the bases: one from the computed bands, which feeds the VAT key, and one from
    // the columns of the invoice row, which is what gets posted in zero-base entries and in the
    // bridge.
    const Money sumaBases = ArrodoneixA2Decimals(bandes[0].Base + bandes[1].Base + bandes[2].Base);
    const Money basesFila = ArrodoneixA2Decimals(ValorMoneda(f, L("F_B_IMPO1")) + ValorMoneda(f, L("F_B_IMPO2"))
                                                 + ValorMoneda(f, L("F_B_IMPO3")));
    const qint64 subcompte0 = venda ? ValorEnter(fIni, L("I_SCVENT0")) : ValorEnter(fIni, L("I_SCCOMP0"));

    // 15. One of three paths.
    const bool basesZero = bandes[0].Base.isZero() && bandes[1].Base.isZero() && bandes[2].Base.isZero();
    // First path: no band has a base. The entry then consists mostly of forced zero lines, which
    // keep the invoice and its VAT rate present in the books.
    if (bandesUs < 2 && basesZero && serie != QLatin1String("_")) {
        const bool nomesQuota = LlistaFacturesCompraAduanaAmbNomesQuota.contains(ClauFactura(serie, numero));
        if (!nomesQuota) {
            // With every base at zero the bands may not show the rate, so it is taken from the
            // list by VAT type: type 2 reads I_IVA2 and I_RE2. A type outside 1 to 3 gives zero
            // rates. Customs invoices with only a quota skip this.
            for (const RegListBases_0& r : std::as_const(LlistaFacturesAmbBasesImposables_0)) {
                if (r.Serie == serie && r.NumDoc == numero) {
                    const int t = r.TipoIva;
                    bandes[0].TipusIva = t >= 1 && t <= 3 ? ValorMoneda(fIni, QStringLiteral("I_IVA%1").arg(t)) : Money();
                    bandes[0].TipusRE = t >= 1 && t <= 3 ? ValorMoneda(fIni, QStringLiteral("I_RE%1").arg(t)) : Money();
                    break;
                }
            }
        }
        const tZ72ClauIva k = DonaClauIva(costatV, f, Money(), Money(), bandes[0].TipusIva);
        static const QStringList exempts{L("C"), L("E"), L("X"), L("I"), L("V")};
        // With one of these keys a single line carries both key and rate, and no VAT line follows.
        if (exempts.contains(k.Clau)) {
            linia(subcompte0, dh, basesFila, k.Clau, k.Taxa, true);
        } else {
            // Departments can still hold amounts that cancel out, such as 50 and -50; they are
            // then posted one by one. Otherwise one zero line stands for the base, except for a
            // customs invoice with only a quota.
            if (depsUs == 0) {
                if (!nomesQuota)
                    linia(subcompte0, dh, basesFila, L(" "), Money(), true);
            } else {
                liniesDepartaments(L(" "), Money());
            }
            // Key R stands for two lines, the ordinary quota and the surcharge, each with its own
            // rate. A customs invoice with only a quota and no rate gets no zero line here; its
            // quota is written in step 16.
            if (k.Clau == QLatin1String("R")) {
                linia(subcompteIva, dh, Money(), L("O"), bandes[0].TipusIva, true);
                linia(subcompteIva, dh, Money(), L("R"), bandes[0].TipusRE, true);
            } else if (!(nomesQuota && bandes[0].TipusIva.isZero())) {
                linia(subcompteIva, dh, Money(), k.Clau, bandes[0].TipusIva, true);
            }
        }
    } else if (bandesUs < 2) {
        tZ72ClauIva k;
        // The key is worked out only if no band has a quota. A taxed base too small to yield one
        // must not be taken for exempt: 0.02 at 21 % is 0.0042, which rounds to zero, so the key
        // stays at its default.
        if (!bandes[0].ImportIva.isZero() || (bandes[1].ImportIva.isZero() && bandes[2].ImportIva.isZero())) {
            const bool nomesBanda1 = !bandes[0].Base.isZero() && bandes[1].Base.isZero() && bandes[2].Base.isZero();
            if (!bandes[0].TipusIva.isZero() && bandes[0].ImportIva.isZero() && nomesBanda1
                && PercentatgeA2Decimals(bandes[0].Base, bandes[0].TipusIva).isZero())
                k = tZ72ClauIva();
            else if (!bandes[0].ImportIva.isZero())
                k = tZ72ClauIva();
            else
                k = DonaClauIva(costatV, f, sumaBases, Money(), bandes[0].TipusIva);
        }
        // The keyed amount has to stand on a single line, but several departments share it. The
        // total is therefore debited with the key and credited without it on the general account,
        // which nets to zero, and the departments follow with the default key.
        if (!venda && k.Clau == QLatin1String("I") && depsUs > 1) {
            const Money total = ValorMoneda(f, L("F_TOTAL"));
            linia(subcompte0, L("D"), total, k.Clau, k.Taxa, false);
            linia(subcompte0, L("H"), total, L(" "), Money(), false);
            k = tZ72ClauIva();
        }
        liniesDepartaments(k.Clau, k.Taxa);
        // True for a listed customs purchase whose bands hold nothing beyond the base and quota of
        // the first one, with no rate at all. Its VAT lines are left out here.
        const bool duana = !venda && bandes[1].Base.isZero() && bandes[1].ImportIva.isZero() && bandes[2].Base.isZero()
                           && bandes[2].ImportIva.isZero() && bandes[0].TipusIva.isZero() && bandes[1].TipusIva.isZero()
                           && bandes[2].TipusIva.isZero() && bandes[0].TipusRE.isZero() && bandes[1].TipusRE.isZero()
                           && bandes[2].TipusRE.isZero() && bandes[0].ImportRE.isZero() && bandes[1].ImportRE.isZero()
                           && bandes[2].ImportRE.isZero()
                           && LlistaFacturesCompraAduanaAmbNomesLiniesIva0iIva4.contains(ClauFactura(serie, numero));
        if (!duana)
            for (int n = 0; n < 3; ++n)
                liniesIva(n, subcompteIva, dh);
    } else {
        // Third path, two or more bands: taxed bands first, each base followed by its own VAT
        // lines, and the bases without quota in a second pass. Everything goes to principal; the
        // split by department comes in step 17.
        for (int n = 0; n < 3; ++n) {
            const tZ72BandaIva& b = bandes[size_t(n)];
            if (!b.Base.isZero() && !b.ImportIva.isZero()) {
                linia(principal, dh, b.Base, L(" "), Money(), false);
                if (!b.TipusIva.isZero())
                    liniesIva(n, subcompteIva, dh);
            }
        }
        for (int n = 0; n < 3; ++n) {
            const tZ72BandaIva& b = bandes[size_t(n)];
            if (!b.Base.isZero() && b.ImportIva.isZero()) {
                // The key is asked for per base, as exempt bands may differ. Disbursements are
                // deducted because step 18 posts them: a base of 130 with 30 of them gives 100,
                // and a base equal to them gives no line.
                const tZ72ClauIva k = DonaClauIva(costatV, f, b.Base, Money(), b.TipusIva);
                if (!(!suplerts.isZero() && suplerts == b.Base))
                    linia(principal, dh, b.Base - suplerts, k.Clau, k.Taxa, false);
            }
        }
    }
    // 16. Customs quota of a purchase: VAT without base.
    if (!venda) {
        // The test reads the columns of the invoice row, while the amount comes from the band.
        // Account and side are fixed here, so the purchase VAT account is debited even for a class
        // N supplier.
        for (int n = 0; n < 3; ++n)
            if (ValorMoneda(f, QStringLiteral("F_B_IMPO%1").arg(n + 1)).isZero()
                && !ValorMoneda(f, QStringLiteral("F_IMP_IVA%1").arg(n + 1)).isZero())
                liniesIva(n, ValorEnter(fIni, L("I_SCCOIVA")), L("D"));
    }
    // 17. The bridge from the bands to the departments.
    if (bandesUs > 1 && depsUs > 1) {
        // The bands were posted in full to the general account, so this line reverses them and the
        // departments take over. With bands of 100 and 50 and departments of 90 and 60 in a sale,
        // 150 is credited, 150 debited, then 90 and 60 are credited.
        linia(subcompte0, venda ? L("D") : L("H"), ArrodoneixA2Decimals(basesFila - suplerts), L(" "), Money(), true);
        liniesDepartaments(L(" "), Money());
    }
    // 18. Disbursements.
    if (!suplerts.isZero())
        linia(dep.Subcompte[size_t(idxSuplerts)], dh, suplerts, L(" "), Money(), false);
    // 19. Withholding.
    if (!retencio.isZero()) {
        const QString concepte = Texte(6171, "Retención I.R.P.F.");
        // Rental withholding has its own account. If the invoice also has other items, only the
        // rental share goes there and the rest is found by subtraction, so no cent is lost: 1000
        // of rent and 500 of other items at 19 % withhold 285, split into 190 and 95. Without
        // other items the stored amount is used as it is.
        if (venda && ambLloguer && ValorEnter(fIni, L("I_SCVEALQ")) != 0) {
            const bool ambAltres = !altres.isZero();
            const Money partLloguer = ambAltres ? PercentatgeA2Decimals(lloguer, ValorMoneda(f, L("F_T_IRPF"))) : retencio;
            linia(ValorEnter(fIni, L("I_SCVEALQ")), L("D"), partLloguer, L(" "), Money(), false, concepte);
            if (ambAltres)
                linia(ValorEnter(fIni, L("I_SCVEIRPF")), L("D"), retencio - partLloguer, L(" "), Money(), false, concepte);
        } else if (venda) {
            linia(ValorEnter(fIni, L("I_SCVEIRPF")), L("D"), retencio, L(" "), Money(), false, concepte);
        } else {
            // The same rental test as for the comment in step 6; here the withholding is credited.
            const bool lloguerCompra = contrapartida / 10000 == 6211 && ValorEnter(fIni, L("I_SCCOALQ")) != 0;
            linia(lloguerCompra ? ValorEnter(fIni, L("I_SCCOALQ")) : ValorEnter(fIni, L("I_SCCOIRPF")), L("H"), retencio,
                  L(" "), Money(), false, concepte);
        }
    }
}

// Gives two dates for one receipt: with parFlag false the entry date, with parFlag true the
// settlement date that also groups remittances. A collection inside a remittance is entered on its
// due date, but its settlement date is the one stored. Payments use the due date in both cases,
// and without document dates the common posting date always wins.
QDate tZ72CNCN0F::DataApuntRebut(int parTipus, const QVariantMap& f, bool parFlag) const
{
    if (!fOpcions.AmbDataDocument)
        return fOpcions.DataComptabilitzacio;
    const QDate abonament = ValorData(f, L("R_FECH_ABO"));
    const QString rem = OmpleEsquerra(ValorText(f, L("R_REM_BCO")).trimmed(), 4, L("0"));
    const int codi = TextAEnter(rem);
    // A remittance needs both halves of the code: "1205" is remittance 05 of bank 12, "1200" is
    // the bank alone and "0005" is cash. Codes starting with AA are advances.
    const bool remesa = codi / 100 != 0 && codi % 100 != 0 && rem.left(2) != QLatin1String("AA");
    if (parTipus == 2 && abonament.isValid() && (!remesa || parFlag)) {
        // The marker date is only a collection date's mark, never an entry date.
        if (!parFlag && EsDataMarcaU(abonament))
            return ValorData(f, L("R_VEN_REC"));
        return abonament;
    }
    return ValorData(f, L("R_VEN_REC"));
}

// Reads the receipts of one series in status 1 and posts them, joining neighbouring receipts of
// the same invoice into one entry. That works only because the rows come ordered by invoice and
// line. Type 2 means collections, any other type payments; series "*" follows its own filter and
// joining rules.
void tZ72CNCN0F::GeneraAssentamentsRebuts(int parTipus, const QString& parSerie)
{
    const bool cobrament = parTipus == 2;
    const QString taula = cobrament ? L("KDREV") : L("KDREC");
    const QString columna = cobrament ? L("R_IMP_COB") : L("R_IMP_PAG");
    const QString sql = L("SELECT ") + taula + L(".*, ") + (cobrament ? L("KDCLI.* ") : L("KDPRO.* ")) + L("FROM ") + taula + u' '
                        + (cobrament ? L("LEFT JOIN KDCLI ON (C_NUMERO=R_NUM_CLI) ") : L("LEFT JOIN KDPRO ON (P_NUMERO=R_NUM_PRO) "))
                        + L("WHERE (R_SERIE=:pSerie) AND (R_STATUS=:pStatus) AND (R_NUM_FAC<=:pNumeroFinal) ORDER BY R_NUM_FAC, R_LINEA");
    const QList<QVariantMap> files = Files(sql, {{L("pSerie"), parSerie}, {L("pStatus"), 1}, {L("pNumeroFinal"), 999999}});
    qint64 numAnterior = -999999;
    QString remesaAnterior;
    QDate vencAnterior;
    const bool senseSerie = parSerie == QLatin1String("*");
    const QDate limit = fOpcions.DataLimit;
    for (const QVariantMap& f : files) {
        const Money import = ValorMoneda(f, columna);
        const Money importRebut = ValorMoneda(f, L("R_IMP_REC"));
        const QDate venc = ValorData(f, L("R_VEN_REC"));
        const QDate abonament = ValorData(f, L("R_FECH_ABO"));
        const qint64 num = ValorEnter(f, L("R_NUM_FAC"));
        const QString remesa = ValorText(f, L("R_REM_BCO"));
        if (senseSerie) {
            if (importRebut.isZero() || import.isZero() || (limit.isValid() && venc > limit))
                continue;
            // The counter already points to the next free number after each receipt, so stepping
            // back reuses the previous one: after entry 7 it stands at 8 and returns to 7.
            if (!fOpcions.AmbDataDocument && num == numAnterior)
                --fFitxer->NumeroAssentamentCorrelatiu;
        } else {
            // A zero amount is skipped, except for a collection with the marker date, which is
            // later posted for the full receipt amount.
            if (import.isZero() && !(cobrament && EsDataMarcaU(abonament)))
                continue;
            // A receipt due after the limit is still taken if it was collected by then. An invalid
            // limit means no limit.
            if (limit.isValid() && venc > limit && !(cobrament && abonament.isValid() && abonament <= limit))
                continue;
            // Receipts share an entry only with the same bank code, and, when document dates are
            // used, the same due date, as the lines of one entry are dated from it.
            if (num == numAnterior && remesa == remesaAnterior && (!fOpcions.AmbDataDocument || venc == vencAnterior))
                --fFitxer->NumeroAssentamentCorrelatiu;
        }
        GeneraAssentamentRebut(parTipus, f, parSerie);
        // The number is advanced after writing and the one just used is recorded with the
        // document. The previous values below are updated only for written rows, so a skipped
        // receipt does not break up a group.
        const int assentament = fFitxer->NumeroAssentamentCorrelatiu++;
        DocumentsEscrits << tZ72DocumentCNT{taula, QString(), parSerie, num, int(ValorEnter(f, L("R_LINEA"))), assentament};
        Progres();
        numAnterior = num;
        if (!senseSerie) {
            remesaAnterior = remesa;
            vencAnterior = venc;
        }
    }
}

// Posts one receipt: the third party's line for the full amount, then the other side. That is the
// bridging account for a receipt in a remittance, and otherwise a bank, cash or advance account.
// The caller owns the entry number.
void tZ72CNCN0F::GeneraAssentamentRebut(int parTipus, const QVariantMap& f, const QString& parSerie)
{
    const bool cobrament = parTipus == 2;
    const bool senseSerie = parSerie == QLatin1String("*");
    const QString serie = ValorText(f, L("R_SERIE"));
    const qint64 num = ValorEnter(f, L("R_NUM_FAC"));
    const int liniaRebut = int(ValorEnter(f, L("R_LINEA")));
    const QString nom = ValorText(f, cobrament ? L("R_NOM_CLI") : L("R_NOM_PRO"));
    QString codi, numDoc, descripcio;
    // The first character is reserved for the sign, a space if positive. With a one-letter series
    // this makes eight characters, the same width as the blank number used for series "*".
    const QString numDocSignat = (num < 0 ? L("-") : L(" ")) + serie + OmpleEsquerra(QString::number(qAbs(num)), 6);
    if (senseSerie) {
        codi = L(" ");
        numDoc = QString(8, u' ');
        descripcio = ValorText(f, L("R_IBAN_BCO"));
    } else if (!cobrament) {
        codi = L("P");
        descripcio = L("S/R  ") + serie + OmpleEsquerra(QString::number(num), 6);
        numDoc = numDocSignat;
    } else {
        codi = L("B");
        descripcio = L("N/R ") + serie + OmpleEsquerra(QString::number(num), 6);
        numDoc = numDocSignat;
    }
    tZ72ApuntCNT base;
    tZ72ApuntCNT dades;
    DonaDadesSubcompte(!cobrament, f, ValorEnter(f, cobrament ? L("R_NUM_CLI") : L("R_NUM_PRO")), dades);
    const QString remGuardat = ValorText(f, L("R_REM_BCO"));
    const QString rem4 = OmpleEsquerra(remGuardat.trimmed(), 4, L("0"));
    const bool anticip = rem4.left(2) == QLatin1String("AA");
    const int codiRem = TextAEnter(rem4);
    if (anticip || (!senseSerie && liniaRebut >= 1))
        descripcio += u'/' + QString::number(liniaRebut) + u' ';
    qint64 subcompte = 0;
    // Series "*" moves the third party to the advance accounts and keeps its last five digits:
    // customer 43000025 becomes 43800025, and supplier 40000025 becomes 40700025.
    if (senseSerie)
        subcompte = cobrament ? ValorEnter(f, L("R_SBC_CLI")) % 100000 + 43800000 : ValorEnter(f, L("R_SBC_PRO")) % 100000 + 40700000;
    else
        subcompte = ValorEnter(f, cobrament ? L("R_SBC_CLI") : L("R_SBC_PRO"));
    if ((subcompte == 43000000 || subcompte == 40000000) && !senseSerie)
        descripcio += u' ' + nom;
    if (cobrament && senseSerie && num < 0 && rem4.left(2) == QLatin1String("00"))
        descripcio += L(" E:") + QString::number(ValorData(f, L("R_FECH_FAC")).year());
    base.L_CODIGO = codi;
    base.L_NUM_DOC = numDoc;
    base.L_DESCRIP = descripcio;
    base.L_FECHA = DataApuntRebut(parTipus, f, false);
    base.L_FECH_ABO = DataApuntRebut(parTipus, f, true);
    base.L_REM_BCO = remGuardat;
    if (EsSi(ValorText(fIni, L("I_IVA_CAJA")).trimmed()) || (codi == QLatin1String("P") && dades.L_PROIVACJ == QLatin1String("S")))
        base.L_ICCP_ID = ValorText(f, L("R_IBAN_BCO"));
    if (codi == QLatin1String("P")) {
        base.L_NUM_FCO = ValorText(f, L("R_NUM_FCO"));
        base.L_FECH_FCO = ValorData(f, L("R_FECH_FCO"));
    }
    const auto linia = [&](qint64 sc, const QString& costat, Money import, const QString& concepte) {
        tZ72ApuntCNT a = base;
        a.L_SUBCNTA = sc;
        a.L_DEB_HAB = costat;
        a.L_IMPORTE = import;
        a.L_CONCEPTO = concepte;
        fFitxer->EscriuApunt(a, false);
    };
    // The customer or supplier line.
    {
        // This line starts from the personal data and not from base, so the shared fields are
        // copied one by one. A field newly set in base must be added here too, or it will be
        // missing from this line.
        tZ72ApuntCNT a = dades;
        a.L_CODIGO = base.L_CODIGO;
        a.L_NUM_DOC = base.L_NUM_DOC;
        a.L_DESCRIP = base.L_DESCRIP;
        a.L_FECHA = base.L_FECHA;
        a.L_FECH_ABO = base.L_FECH_ABO;
        a.L_REM_BCO = base.L_REM_BCO;
        a.L_ICCP_ID = base.L_ICCP_ID;
        a.L_NUM_FCO = base.L_NUM_FCO;
        a.L_FECH_FCO = base.L_FECH_FCO;
        a.L_FINI_VAC = QDate();
        a.L_FFIN_VAC = QDate();
        a.L_SUBCNTA = subcompte;
        a.L_DEB_HAB = cobrament ? L("H") : L("D");
        // Always the full receipt amount, even if less was settled; the discount line makes up the
        // difference.
        a.L_IMPORTE = ValorMoneda(f, L("R_IMP_REC"));
        a.L_CONCEPTO = nom;
        fFitxer->EscriuApunt(a, false);
    }
    const Money importRebut = ValorMoneda(f, L("R_IMP_REC"));
    const Money cobrat = ValorMoneda(f, cobrament ? L("R_IMP_COB") : L("R_IMP_PAG"));
    const bool marcaU = EsDataMarcaU(ValorData(f, L("R_FECH_ABO")));
    Money import = cobrat;
    // Nothing is recorded as settled, yet the receipt is to be posted, so its full amount is used.
    if (import.isZero() && (senseSerie || (cobrament && marcaU)))
        import = importRebut;
    const bool enRemesa = codiRem / 100 != 0 && codiRem % 100 != 0 && !anticip;
    // A receipt of 100 collected for 98 debits 2 here, so that both sides match. Index 10 lies
    // outside the ten department accounts and is not touched by the invoice prefixes. Marker-date
    // receipts have no real collected amount and are left out.
    const auto liniaDescompte = [&] {
        if (cobrament && !marcaU && cobrat != importRebut)
            linia(SubcomptesVendes[10], L("D"), importRebut - cobrat, Texte(6170, "Descuento"));
    };
    if (enRemesa) {
        const bool pagament = codi == QLatin1String("P") || (codi == QLatin1String(" ") && !cobrament);
        const QString costat = pagament ? L("H") : L("D");
        // The whole code goes into the bridging account: a collection with "1205" uses 43101205.
        // The remittance entry later posts the same account on the opposite side and clears it.
        const qint64 sc = (pagament ? 40100000 : 43100000) + codiRem;
        const QString concepte = (pagament ? Texte(6172, "Remesa de pagos") : Texte(6173, "Remesa de cobros")) + L(" R-") + rem4;
        const Money pct = pagament ? Money() : PercentatgeComissioBanc(rem4);
        linia(sc, costat, import, concepte);
        liniaDescompte();
        // A receipt with the marker date stays on the bridging account and does not enter the
        // remittance total.
        if (!(cobrament && marcaU)) {
            const QDate data = DataApuntRebut(parTipus, f, true);
            const auto tipusTercer = cobrament ? RegListR::tpClient : RegListR::tpProveidor;
            const qint64 sbcTercer = ValorEnter(f, cobrament ? L("R_SBC_CLI") : L("R_SBC_PRO"));
            const int ultims = TextAEnter(rem4.right(2));
            RegListR* trobat = nullptr;
            for (RegListR& r : LlistaRemeses) {
                if (r.RemesaBanc != remGuardat || r.DataRemesa != data || r.IndicaClientoProveidor != tipusTercer)
                    continue;
                // Payment codes ending in 90 to 99 are kept apart by supplier, so two suppliers
                // under the same code and date give two remittances.
                if (!cobrament && remGuardat.trimmed().size() == 4 && ultims >= 90 && ultims <= 99
                    && r.SubcompteClientoProveidor != sbcTercer)
                    continue;
                trobat = &r;
                break;
            }
            if (trobat && codiRem != 0) {
                trobat->Import = ArrodoneixA2Decimals(trobat->Import + import);
                // The commission is rounded per receipt and then added up, which can differ from a
                // commission on the total: three receipts of 1.00 at 0.4 % give 0.00, while 3.00
                // would give 0.01.
                if (cobrament && !pct.isZero())
                    trobat->ImportComissioBanc = ArrodoneixA2Decimals(trobat->ImportComissioBanc + PercentatgeA2Decimals(import, pct));
            } else {
                RegListR r;
                r.RemesaBanc = remGuardat;
                r.DataRemesa = data;
                r.Import = import;
                r.ImportComissioBanc = cobrament ? PercentatgeA2Decimals(import, pct) : Money();
                r.NumeroClientoProveidor = ValorEnter(f, cobrament ? L("R_NUM_CLI") : L("R_NUM_PRO"));
                r.SubcompteClientoProveidor = sbcTercer;
                r.IndicaClientoProveidor = tipusTercer;
                r.NumeroFactura = num;
                LlistaRemeses << r;
            }
        }
        // The bank line is left to GeneraAssentamentsRemeses, which posts it once for the whole
        // remittance.
        return;
    }
    qint64 sc = 0;
    const int banc = TextAEnter(rem4.left(2));
    // Series "*" uses the bank only if the code ends in 00: "1200" gives 57200012. An advance is
    // settled against the third party's own advance account, 407 for suppliers or 438 for
    // customers, and no bank or cash moves.
    if (senseSerie)
        sc = codiRem % 100 == 0 && codiRem / 100 != 0 ? 57200000 + banc : 57000000 + TextAEnter(rem4.right(2));
    else if (anticip)
        sc = codi == QLatin1String("P") ? ValorEnter(f, L("R_SBC_PRO")) % 100000 + 40700000
                                        : ValorEnter(f, L("R_SBC_CLI")) % 100000 + 43800000;
    else
        sc = banc != 0 ? 57200000 + banc : 57000000 + codiRem;
    const bool haver = codi == QLatin1String("P") || (codi == QLatin1String(" ") && !cobrament);
    const QString costat = haver ? L("H") : L("D");
    Money pct;
    // Commission applies only to collections through a bank account. The comparison also rules out
    // cash, at 570, and the advance accounts, which are lower numbers.
    if (!haver && !senseSerie && sc > 57200000)
        pct = PercentatgeComissioBanc(rem4);
    Money comissio;
    if (!pct.isZero()) {
        comissio = PercentatgeA2Decimals(import, pct);
        // A collection of 100 at 0.5 % debits 0.50 to 62600000 and 99.50 to the bank. A commission
        // that is not positive is reset, so the bank line takes the full amount.
        if (comissio > Money())
            linia(62600000, costat, comissio, QString());
        else
            comissio = Money();
    }
    linia(sc, costat, import - comissio, QString());
    if (!senseSerie)
        liniaDescompte();
}

// Writes one entry per collected remittance, clearing the bridging account against the bank. The
// lines are forced out even at zero, and the counter advances after each entry.
void tZ72CNCN0F::GeneraAssentamentsRemeses()
{
    const int exercici = int(ValorEnter(fIni, L("I_EJERCIC")));
    for (const RegListR& r : std::as_const(LlistaRemeses)) {
        // Remittances dated before the current financial year give no entry and use no number, but
        // they are dropped with the rest when the list is cleared. An invalid date has year 0 and
        // is skipped too.
        if (r.DataRemesa.year() < exercici)
            continue;
        const QString rem4 = OmpleEsquerra(r.RemesaBanc.trimmed(), 4, L("0"));
        tZ72ApuntCNT base;
        base.L_CODIGO = L(" ");
        base.L_NUM_DOC = QString(8, u' ');
        base.L_DESCRIP = L("REMESA ") + rem4;
        base.L_FECHA = r.DataRemesa;
        base.L_FECH_ABO = r.DataRemesa;
        base.L_REM_BCO = rem4;
        QString costat;
        qint64 sc = 0;
        const int codi = TextAEnter(r.RemesaBanc);
        if (r.IndicaClientoProveidor == RegListR::tpProveidor) {
            costat = L("D");
            sc = 40100000 + codi;
            // The same 90 to 99 rule that split the remittances by supplier; the supplier's
            // account in the description tells them apart.
            const int ultims = TextAEnter(r.RemesaBanc.trimmed().right(2));
            if (r.RemesaBanc.trimmed().size() == 4 && ultims >= 90 && ultims <= 99)
                base.L_DESCRIP += L(" Pr.:") + QString::number(r.SubcompteClientoProveidor);
        } else {
            costat = L("H");
            sc = 43100000 + codi;
        }
        const auto linia = [&](qint64 s, const QString& c, Money import) {
            tZ72ApuntCNT a = base;
            a.L_SUBCNTA = s;
            a.L_DEB_HAB = c;
            a.L_IMPORTE = import;
            fFitxer->EscriuApunt(a, true);
        };
        linia(sc, costat, r.Import);
        // From here on the side is reversed. For collections of 500 with a commission of 2,
        // account 431 is credited with 500, and 62600000 and the bank are debited with 2 and 498.
        costat = costat == QLatin1String("D") ? L("H") : L("D");
        if (!r.ImportComissioBanc.isZero())
            linia(62600000, costat, r.ImportComissioBanc);
        const int banc = TextAEnter(rem4.left(2));
        linia(banc != 0 ? 57200000 + banc : 57000000 + codi, costat, r.Import - r.ImportComissioBanc);
        ++fFitxer->NumeroAssentamentCorrelatiu;
    }
    // The totals are now posted; leaving them in the list would post them again on the next call.
    LlistaRemeses.clear();
}
