// The receiver's upkeep around the entry lines: sub-accounts created and updated with their
// memo markers, the due dates of invoices, and the remittance entries that gather the lines of
// bank remittances.
#include "Z72.Operacions.Comptabilitzacio.Receptor.h"

#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The amount divided by n, rounded to cents (half away from zero).
Money Divideix(const Money& parImport, int parN)
{
    // Money units here are hundredths of a cent, so dividing by parN * 100 gives cents and the
    // last line scales back. The sign is taken apart so that the half is rounded away from zero on
    // both sides. 100.00 by 3 is 1000000 units over 300, which gives 3333 cents, 33.33. parN must
    // not be 0; GeneraVenciments tests that before calling.
    const qint64 den = qint64(parN) * 100;
    const qint64 num = parImport.units();
    const qint64 signe = (num < 0) != (den < 0) ? -1 : 1;
    const qint64 centims = (2 * qAbs(num) + qAbs(den)) / (2 * qAbs(den)) * signe;
    return Money::fromUnits(centims * 100);
}

// An item of LlistaSubcomptes is the sub-account number followed by its REF_CAT, COD_MUN and SII
// values, separated by the character 1. Index 0 is the number; an index past the end gives an
// empty text.
QString Part(const QString& parItem, int parIndex) { return parItem.section(QChar(1), parIndex, parIndex); }

}  // namespace

// --- Sub-accounts --------------------------------------------------------------------------

void TZ72CNCNF::CreaSubcomptes()
{
    // Inserts a sub-account only when the list does not hold it yet.
    const auto crea = [&](qint64 parNumero, const QString& parNom) {
        const QString numero = QString::number(parNumero);
        if (PosicioSubcompte(numero) >= 0)
            return;
        tZ72Sentencia st(*this);
        st.Afegeix(L("INSERT INTO JXSBC (S_NUMERO, S_CONCEPTO) VALUES (") + st(L("s_numero"), parNumero) + L(", ")
                   + st(L("s_concepto"), parNom) + u')');
        // The new number joins the list at once with three empty markers, so a later line with the
        // same sub-account is not inserted again and ActualitzaSubcompte finds no earlier marker
        // values for it.
        LlistaSubcomptes << numero + QChar(1) + QChar(1) + QChar(1);
    };
    const QString nom = Apunt.L_CONCEPTO.trimmed();
    // A line without a concept still needs a name for its sub-account, so it gets "*". The bank
    // sub-account is named "*" in every case because the line's concept belongs to L_SUBCNTA.
    crea(Apunt.L_SUBCNTA, nom.isEmpty() ? L("*") : nom);
    if (Apunt.L_SCTA_BCO != 0)
        crea(Apunt.L_SCTA_BCO, L("*"));
}

void TZ72CNCNF::ActualitzaSubcompte(qint64 parSubcompte, const QString& parNom, const QString& parPersona, const QString& parDomicili,
                                    const QString& parLocalitat, const QString& parCodiPais, const QString& parPais,
                                    const QString& parTelefon, const QString& parFax, const QString& parEMail, const QString& parNomFiscal,
                                    const QString& parNif, const QString& parComentari, const QString& parRefCat, const QString& parCodMun,
                                    const QString& parSii, const QString& parProIvaCaixa, int parIdioma)
{
    // A line that brings no name, address, town or tax number must not blank the stored record.
    // The two sub-accounts named here are left alone whatever the line brings.
    if ((parNom + parDomicili + parLocalitat + parNif).trimmed().isEmpty() || parSubcompte == 43000000 || parSubcompte == 40000000)
        return;
    tZ72Sentencia st(*this);
    // An address that starts with "-" limits the update to the name: the other columns, the memo
    // and the sub-account's item in the list stay as they are.
    if (parDomicili.trimmed().startsWith(u'-')) {
        st.Afegeix(L("UPDATE JXSBC SET S_CONCEPTO=") + st(L("s_concepto"), parNom) + L(" WHERE (S_NUMERO=") + st(L("s_numero"), parSubcompte)
                   + u')');
        return;
    }
    const QString numero = QString::number(parSubcompte);
    // Each piece up to S_PROIVACJ ends in a comma, so the optional S_COMENTAR and OBSERVACIO can
    // be added or left out freely. S_PROIVACJ must stay last, as it closes the SET list and
    // carries the WHERE.
    QString sql = L("UPDATE JXSBC SET S_CONCEPTO=") + st(L("s_concepto"), parNom) + L(", S_IDIOMA=") + st(L("s_idioma"), qint64(parIdioma))
                  + L(", S_PERSONA=") + st(L("s_persona"), parPersona) + L(", S_DOMICIL=") + st(L("s_domicil"), parDomicili)
                  + L(", S_LOCALID=") + st(L("s_localid"), parLocalitat) + L(", S_CODPAIS=") + st(L("s_codpais"), parCodiPais)
                  + L(", S_PAIS=") + st(L("s_pais"), parPais) + L(", S_TELEFONO=") + st(L("s_telefono"), parTelefon)
                  + L(", S_TELEFAX=") + st(L("s_telefax"), parFax) + L(", S_E_MAIL=") + st(L("s_e_mail"), parEMail)
                  + L(", S_NOM_FIS=") + st(L("s_nom_fis"), parNomFiscal) + L(", S_NIF=") + st(L("s_nif"), parNif) + L(", ");
    // A blank comment is left out of the statement, so the stored one survives.
    if (!parComentari.trimmed().isEmpty())
        sql += L("S_COMENTAR=") + st(L("s_comentar"), parComentari) + L(", ");
    const int pos = PosicioSubcompte(numero);
    // The markers are kept as "KEY: value" texts inside the memo, and their known values come from
    // the list, not from a query. A sub-account that is not in the list counts as having none.
    if (FITXVerssio >= tfver11 && ExisteixMemoOBSERVACIO_JXSBC) {
        const QString item = pos >= 0 ? LlistaSubcomptes.at(pos) : QString();
        const QString actual[3] = {Part(item, 1).trimmed(), Part(item, 2).trimmed(), Part(item, 3).trimmed()};
        const QString rebut[3] = {parRefCat.trimmed(), parCodMun.trimmed(), parSii.trimmed()};
        static const char* const kClaus[3] = {"REF_CAT", "COD_MUN", "SII"};
        static const char* const kBases[3] = {"s_refcat", "s_codmun", "s_sii"};
        QString inicial1[3], inicial2[3], final[3];
        for (int k = 0; k < 3; ++k) {
            const QString clau = L(kClaus[k]);
            // A marker may stand in the memo with or without a space after the colon, so both
            // spellings of the old value are prepared. Both are replaced by the spelling with the
            // space.
            inicial1[k] = st(L(kBases[k]) + L("_inicial1"), clau + L(": ") + actual[k]);
            inicial2[k] = st(L(kBases[k]) + L("_inicial2"), clau + L(":") + actual[k]);
            final[k] = st(L(kBases[k]) + L("_final"), clau + L(": ") + (rebut[k].isEmpty() ? actual[k] : rebut[k]));
        }
        if (!(rebut[0] + rebut[1] + rebut[2]).isEmpty()) {
            QString nous;
            QString expressio = L("OBSERVACIO");
            for (int k = 0; k < 3; ++k) {
                // A marker with no known value is collected as a new line; one whose value differs
                // is replaced in place. The order matters: a changed marker is sure to have an old
                // value to search for. With SII known as 01 and received as 02, both "SII: 01" and
                // "SII:01" become "SII: 02". An empty or equal received value changes nothing.
                if (!rebut[k].isEmpty() && actual[k].isEmpty())
                    nous += L(kClaus[k]) + L(": ") + rebut[k] + L("\r\n");
                else if (!rebut[k].isEmpty() && rebut[k] != actual[k])
                    expressio = L("{REPLACE({REPLACE(") + expressio + L(", ") + inicial1[k] + L(", ") + final[k] + L(")}, ") + inicial2[k]
                                + L(", ") + final[k] + L(")}");
            }
            // New markers are appended to the memo with its changed markers already replaced:
            // one expression whatever mix of new and changed markers a line brings.
            if (!nous.isEmpty()) {
                // Joining text to a NULL gives NULL in standard SQL, so a NULL memo takes the new
                // markers alone. Otherwise a line break separates the old text from them.
                const QString intro = st(L("s_obs_INTRO"), L("\r\n")), text = st(L("s_obs_final"), nous);
                expressio = L("{fn IIF(OBSERVACIO IS NULL, ") + text + L(", {CONCAT({CONCAT(") + expressio + L(", ") + intro + L(")}, ") + text
                            + L(")})}");
            }
            // An expression that is still the bare column name means that no marker changed, and
            // the memo is left out of the update.
            if (expressio != L("OBSERVACIO"))
                sql += L("OBSERVACIO=") + expressio + L(", ");
        }
    }
    sql += L("S_PROIVACJ=") + st(L("s_proivacj"), parProIvaCaixa) + L(" WHERE (S_NUMERO=") + st(L("s_numero"), parSubcompte) + u')';
    st.Afegeix(sql);
    const QString nou = numero + QChar(1) + parRefCat.trimmed() + QChar(1) + parCodMun.trimmed() + QChar(1) + parSii.trimmed();
    if (pos >= 0)
        LlistaSubcomptes[pos] = nou;
    else
        LlistaSubcomptes << nou;
}

// --- Due dates -----------------------------------------------------------------------------

void TZ72CNCNF::EsborraVenciments(const QString& parTipus, const QString& parNumDoc, qint64, const QString&)
{
    // The due dates of an invoice received again go whatever its first line carries: they are
    // deleted from the table they are written to, so none is left twice.
    if (FITXVerssio < tfVer2)
        return;
    // The number is split just as GeneraVenciments splits it before writing, and the table is
    // chosen by the same test on parTipus, so the deletion meets the rows that an earlier
    // reception wrote.
    QString e, s, n;
    SeparaSigneLletraCodi(parNumDoc, &e, &s, &n);
    tZ72Sentencia st(*this);
    st.Afegeix(L("DELETE FROM ") + (parTipus == u"C" ? L("JXVEC") : L("JXVEV")) + L(" WHERE (V_NUM_DOCE=") + st(L("v_num_doce"), e)
               + L(") AND (V_NUM_DOCS=") + st(L("v_num_docs"), s) + L(") AND (V_NUM_DOCN=") + st(L("v_num_docn"), TextAEnter64(n)) + u')');
}

QDate TZ72CNCNF::DataFacturaDeDescripcio(const QString& parDescripcio, const QDate& parData)
{
    // The invoice date is looked for only after "S/F " or "N/F " in the description; without that
    // mark, or without two slashes in the 25 characters after it, the entry's own date is
    // returned.
    if (!parDescripcio.contains(L("S/F ")) && !parDescripcio.contains(L("N/F ")))
        return parData;
    const QString t = parDescripcio.mid(parDescripcio.indexOf(L("/F ")) + 3, 25);
    const qsizetype barra = t.indexOf(u'/');
    if (barra < 0 || !t.mid(barra + 1).contains(u'/'))
        return parData;
    // The date is cut as eight characters starting two before the first slash. In "S/F 123
    // 05/03/24" the text after the mark is "123 05/03/24", its first slash is at 6, and the cut
    // from 4 gives "05/03/24". Trimming allows for a day of one digit.
    const QDateTime d = DataDeTextOAvui(t.mid(qMax<qsizetype>(0, barra - 2), 8).trimmed());
    return d.isValid() ? d.date() : QDate::currentDate();
}

void TZ72CNCNF::GeneraVenciments(qint64 parSubcompte, const QString& parNumDoc, const QDate& parData, qint64 parSctaBanc,
                                 const QString& parFormaPagament, int parDiaA, int parDiaB, const QDate& parIniVac, const QDate& parFiVac,
                                 const QString& parDescripcio, const Money& parImport, const QString& parTipus, const QString& parUsuari)
{
    // Due dates are written only for a line that carries a bank sub-account.
    if (parSctaBanc == 0)
        return;
    QString e, s, n;
    SeparaSigneLletraCodi(parNumDoc, &e, &s, &n);
    // The payment form is read by position: two digits for the number of terms, three for the days
    // to the first, two for the interval between terms. "0303030" means three terms, the first
    // after 30 days and the others 30 days apart. A blank form becomes all zeros, a single due
    // date on the invoice date.
    const QString forma = parFormaPagament.trimmed().isEmpty() ? L("0000000") : parFormaPagament;
    int terminis = TextAEnter(forma.mid(0, 2));
    const int dies = TextAEnter(forma.mid(2, 3));
    int interval = TextAEnter(forma.mid(5, 2));
    const QDate base = DataFacturaDeDescripcio(parDescripcio, parData);
    int dia = base.day(), mes = base.month(), any = base.year();
    // What rounding leaves over goes to the last term: 100.00 in three gives 33.33 each and 0.01
    // over, so the last is 33.34. With zero terms the quota is 0 and the remainder is the whole
    // amount, so this must be worked out before terminis is raised to 1.
    const Money quota = terminis != 0 ? Divideix(parImport, terminis) : Money();
    const Money resta = ArrodoneixA2Decimals(parImport - quota * terminis);
    // An interval of 12 or less counts months, taken as 30 days each: 2 becomes 60, while 15 stays
    // 15 days.
    if (interval <= 12 && qAbs(terminis) > 1)
        interval *= 30;
    if (terminis == 0)
        terminis = 1;
    const bool vacances = parIniVac.isValid() && parFiVac.isValid();
    int retinguts = 1;
    const int total = qAbs(terminis);
    for (int i = 1; i <= total; ++i) {
        // Multiples of 30 days to the first term move whole months and keep the day: 60 days from
        // 15 January is 15 March. Other values count calendar days: 45 days from 15 January 2023
        // is 1 March.
        if (i == 1 && dies != 0) {
            if (dies % 30 == 0) {
                mes += dies / 30;
            } else {
                const QDate d = base.addDays(dies);
                dia = d.day();
                mes = d.month();
                any = d.year();
            }
        }
        // The terms advance in months of 30 days. dia, mes and any carry over from one turn to the
        // next with the adjustments made below, so each term counts from the adjusted date of the
        // one before. The loop also runs for the first term, where a day 31 becomes day 1 of the
        // next month.
        if (interval != 0 && total > 1) {
            if (i > 1)
                dia += interval;
            while (dia > 30) {
                dia -= 30;
                ++mes;
            }
        }
        // The month must be back within 1 to 12 before the payment day and the length of the month
        // are worked out.
        while (mes > 12) {
            mes -= 12;
            ++any;
        }
        MouADiaPagament(parDiaA, parDiaB, dia, mes, any);
        const int diesMes = DiesDelMes(mes, any);
        // When a payment day lies beyond the end of this month, the date stops at the last day:
        // with payment day 31, a day 31 in April becomes 30.
        if ((diesMes < parDiaA || diesMes < parDiaB) && diesMes < dia)
            dia = diesMes;
        // A day still beyond the end of February runs on into March instead of stopping: day 30 in
        // February 2023 becomes 2 March.
        if (mes == 2) {
            const int limit = any % 4 == 0 ? 29 : 28;
            if (dia > limit) {
                dia -= limit;
                mes = 3;
            }
        }
        if (dia == 31 && (mes == 4 || mes == 6 || mes == 9 || mes == 11))
            dia = 30;
        QDate venciment(any, mes, qMin(dia, DiesDelMes(mes, any)));
        const bool dinsVacances = vacances && venciment >= parIniVac && venciment <= parFiVac;
        // A term that falls within the holidays, both end dates included, is not written; its
        // quota is held for the next term that is. The last term is never skipped, so no held
        // quota is lost.
        if (i != total && dinsVacances) {
            ++retinguts;
            continue;
        }
        // retinguts counts this term's quota plus those held before it. With three terms of 33.33
        // and the second in the holidays, the third is written as 66.66 plus the 0.01 over, 66.67.
        Money import = quota * retinguts;
        if (i == total) {
            import = ArrodoneixA2Decimals(import + resta);
            // The last term has no later one to join, so it moves to the day after the holidays
            // and from there to the next payment day.
            if (dinsVacances) {
                const QDate d = parFiVac.addDays(1);
                int d2 = d.day(), m2 = d.month(), a2 = d.year();
                MouADiaPagament(parDiaA, parDiaB, d2, m2, a2);
                // A payment day past the month's end falls on its last day.
                venciment = QDate(a2, m2, qMin(d2, DiesDelMes(m2, a2)));
            }
        }
        tZ72Sentencia st(*this);
        st.Afegeix(L("INSERT INTO ") + (parTipus == u"C" ? L("JXVEC") : L("JXVEV"))
                   + L(" (V_SUBCNTA, V_FECHA_VN, V_FECHA_AS, V_NUM_DOCE, V_NUM_DOCS, V_NUM_DOCN, V_SCTA_BCO, V_DESCRIP, V_IMPORTE, V_USUARIO) VALUES (")
                   + st(L("v_subcnta"), parSubcompte) + L(", ") + st(L("v_fecha_vn"), venciment) + L(", ") + st(L("v_fecha_as"), base) + L(", ")
                   + st(L("v_num_doce"), e) + L(", ") + st(L("v_num_docs"), s) + L(", ") + st(L("v_num_docn"), TextAEnter64(n)) + L(", ")
                   + st(L("v_scta_bco"), parSctaBanc) + L(", ") + st(L("v_descrip"), parDescripcio.left(25)) + L(", ")
                   + st(L("v_importe"), QVariant::fromValue(import)) + L(", ") + st(L("v_usuario"), parUsuari) + u')');
        retinguts = 1;
    }
}

// --- Remittance entries --------------------------------------------------------------------

namespace {

// The key of a remittance entry: code (four digits), supplier part (8) and date (8).
QString ClauRemesa(const QString& parRemesa, const QString& parProveidor, const QDate& parData)
{
    // The parts add up to 20 characters, the length that the searches compare with item.left(20);
    // the document number follows from position 20. Code 102, supplier 57 and 15 March 2024 give
    // "0102", then "57" padded with six spaces on the left, then "20240315". An invalid date
    // becomes eight spaces.
    return QString::number(TextAEnter(parRemesa.trimmed())).rightJustified(4, u'0') + parProveidor.left(8).rightJustified(8, u' ')
           + parData.toString(QStringLiteral("yyyyMMdd")).leftJustified(8, u' ');
}

}  // namespace

void TZ72CNCNF::AssignaAssentamentRemesa(const QString& parTipus, qint64, const QDate& parDataAbonament, const QString& parRemesa,
                                         const QString& parProveidor, bool parSerieN)
{
    // For any other entry type NumDocRemesa keeps the value it had.
    if (parTipus != u"P" && parTipus != u"B" && parTipus != u" ")
        return;
    const int codi = TextAEnter(parRemesa.trimmed());
    // The code must have a part other than zero both above and within its last two digits: 102 is
    // accepted, 100 and 57 are not. A refused code or date clears NumDocRemesa, so the number of
    // an earlier remittance is not carried on.
    if (parRemesa.trimmed().isEmpty() || codi == 0 || codi % 100 == 0 || codi / 100 == 0) {
        NumDocRemesa.clear();
        return;
    }
    if (!parDataAbonament.isValid() || (IniciExercici.isValid() && IniciExercici > parDataAbonament)) {
        NumDocRemesa.clear();
        return;
    }
    const QString clau = ClauRemesa(parRemesa, parProveidor, parDataAbonament);
    // Lines with the same code, supplier and date share one remittance entry: the number already
    // given is taken again and nothing is inserted.
    for (const QString& item : std::as_const(LlistaAssentamentsRemesa))
        if (item.left(20) == clau) {
            NumDocRemesa = item.mid(20, 100).trimmed();
            return;
        }
    // The number must be set before the two insertions, which read it from NumDocRemesa. The key
    // and the two blank line records are then stored so that AcumulaLiniaRemesa can find the entry
    // and fill it; the records are held under the trimmed number because it looks them up that
    // way.
    NumDocRemesa = CalculaNumDocument(L(" "), parSerieN ? L(" N      ") : QString(8, u' '));
    InsereixLiniaRemesa(1);
    InsereixLiniaRemesa(2);
    LlistaAssentamentsRemesa << clau + NumDocRemesa;
    fLiniesRemesa.insert(NumDocRemesa.trimmed(), {tLiniaRemesa(), tLiniaRemesa()});
}

// Writes a line that waits to be filled: amount zero and an empty A_DEB_HAB, which marks it as not
// yet taken. The sub-account is that of the current line and is overwritten by the first amount
// gathered there.
void TZ72CNCNF::InsereixLiniaRemesa(int parLinia)
{
    QString e, s, n;
    SeparaSigneLletraCodi(NumDocRemesa, &e, &s, &n);
    tZ72Sentencia st(*this);
    st.Afegeix(L("INSERT INTO JXASS (A_CODIGO, A_CODIGOBD, A_NUM_DOCE, A_NUM_DOCS, A_NUM_DOCN, A_FECHA,A_LINEA, A_DESCRIP, A_CL_IVA, "
                 "A_TC_IVA, A_IMPORTE, A_SUBCNTA, A_DEB_HAB, A_BANCO, A_FECHA_M) VALUES (")
               + st(L("a_codigo"), L(" ")) + L(", ") + st(L("a_codigobd"), L("Z")) + L(", ") + st(L("a_num_doce"), e) + L(", ")
               + st(L("a_num_docs"), s) + L(", ") + st(L("a_num_docn"), TextAEnter64(n)) + L(", ") + st(L("a_fecha"), Apunt.L_FECH_ABO)
               + L(", ") + st(L("a_linea"), qint64(parLinia)) + L(", ") + st(L("a_descrip"), (L("REMESA ") + Apunt.L_REM_BCO).left(MidaDescripcio))
               + L(", ") + st(L("a_cl_iva"), L(" ")) + L(", ") + st(L("a_tc_iva"), QVariant::fromValue(Money())) + L(", ")
               + st(L("a_importe"), QVariant::fromValue(Money())) + L(", ") + st(L("a_subcnta"), Apunt.L_SUBCNTA) + L(", ")
               + st(L("a_deb_hab"), QStringLiteral("")) + L(", ") + st(L("a_banco"), QStringLiteral("")) + L(", ")
               + st(L("a_fecha_m"), fDataUsuari) + u')');
}

bool TZ72CNCNF::AcumulaLiniaRemesa(int parComptador, const QString& parDescripcio, const QDate& parDataAbonament,
                                   const QString& parClauIva, const Money& parTipusIva, qint64 parSubcompte, const QString& parCostat,
                                   const Money& parImport, const QString& parUsuari)
{
    // The supplier is read from the description because it is part of the key, which must come out
    // equal to the one AssignaAssentamentRemesa stored. After " Pr.:" eight characters are taken,
    // after " Prov.: " five, both aligned right to eight. Files before version 5 use a blank
    // supplier.
    QString proveidor(8, u' ');
    if (FITXVerssio >= tfVer5) {
        qsizetype p = parDescripcio.indexOf(L(" Pr.:"));
        if (p >= 0)
            proveidor = parDescripcio.mid(p + 5, 8).trimmed().rightJustified(8, u' ');
        else if ((p = parDescripcio.indexOf(L(" Prov.: "))) >= 0)
            proveidor = parDescripcio.mid(p + 8, 5).trimmed().rightJustified(8, u' ');
    }
    const QString clau = ClauRemesa(Apunt.L_REM_BCO, proveidor, parDataAbonament);
    QString numDoc;
    for (const QString& item : std::as_const(LlistaAssentamentsRemesa))
        if (item.left(20) == clau) {
            numDoc = item.mid(20, 100).trimmed();
            break;
        }
    // No remittance entry of this run to gather it: the line is posted in its own document.
    if (numDoc.isEmpty())
        return false;
    QString e, s, n;
    SeparaSigneLletraCodi(numDoc, &e, &s, &n);
    QList<tLiniaRemesa>& linies = fLiniesRemesa[numDoc];
    // A line of the remittance entry can receive the amount when its side is still empty or when
    // it already holds the same sub-account and side.
    const auto encaixa = [&](const tLiniaRemesa& l) { return l.Costat.isEmpty() || (l.Subcompte == parSubcompte && l.Costat == parCostat); };
    int linia = 0;
    if (parComptador + 1 <= linies.size() && encaixa(linies.at(parComptador)))
        linia = parComptador + 1;
    for (qsizetype i = 0; i < linies.size() && linia == 0; ++i)
        if (linies.at(i).Subcompte == parSubcompte && linies.at(i).Costat == parCostat)
            linia = int(i + 1);
    tZ72Sentencia st(*this);
    if (linia == 0) {
        // A line that matches none of the entry's lines becomes a line of its own there, so the
        // remittance entry keeps every amount and balances.
        linies.append({parSubcompte, parCostat});
        // The record was appended just before, so linies.size() is already the new line's number:
        // 3 when only the two initial lines existed.
        st.Afegeix(L("INSERT INTO JXASS (A_CODIGO, A_CODIGOBD, A_NUM_DOCE, A_NUM_DOCS, A_NUM_DOCN, A_FECHA, A_LINEA, A_DESCRIP, A_CL_IVA, "
                     "A_TC_IVA, A_IMPORTE, A_SUBCNTA, A_DEB_HAB, A_BANCO, A_FECHA_M, A_USUARIO) VALUES (")
                   + st(L("a_codigo"), L(" ")) + L(", ") + st(L("a_codigobd"), L("Z")) + L(", ") + st(L("a_num_doce"), e) + L(", ")
                   + st(L("a_num_docs"), s) + L(", ") + st(L("a_num_docn"), TextAEnter64(n)) + L(", ") + st(L("a_fecha"), parDataAbonament)
                   + L(", ") + st(L("a_linea"), qint64(linies.size())) + L(", ") + st(L("a_descrip"), parDescripcio.left(MidaDescripcio)) + L(", ")
                   + st(L("a_cl_iva"), parClauIva) + L(", ") + st(L("a_tc_iva"), QVariant::fromValue(parTipusIva)) + L(", ")
                   + st(L("a_importe"), QVariant::fromValue(parImport)) + L(", ") + st(L("a_subcnta"), parSubcompte) + L(", ")
                   + st(L("a_deb_hab"), parCostat) + L(", ") + st(L("a_banco"), QStringLiteral("")) + L(", ") + st(L("a_fecha_m"), fDataUsuari)
                   + L(", ") + st(L("a_usuario"), parUsuari) + u')');
        return true;
    }
    // The record must follow what the UPDATE writes, since the next lines are matched against it
    // and not against the table.
    linies[linia - 1] = {parSubcompte, parCostat};
    // The amount is added to what the line holds, so 100.00 and then 50.00 leave 150.00, while
    // date, description, VAT data and user are those of the last line gathered. The WHERE repeats
    // the matching rule: side empty, or same sub-account and side. The empty side has its own
    // name, a_deb_hab2, because a_deb_hab already carries parCostat.
    st.Afegeix(L("UPDATE JXASS SET A_FECHA=") + st(L("a_fecha"), parDataAbonament) + L(", A_DESCRIP=") + st(L("a_descrip"), parDescripcio.left(MidaDescripcio))
               + L(", A_CL_IVA=") + st(L("a_cl_iva"), parClauIva) + L(", A_TC_IVA=") + st(L("a_tc_iva"), QVariant::fromValue(parTipusIva))
               + L(", A_SUBCNTA=") + st(L("a_subcnta"), parSubcompte) + L(", A_DEB_HAB=") + st(L("a_deb_hab"), parCostat)
               + L(", A_IMPORTE=A_IMPORTE+") + st(L("a_importe"), QVariant::fromValue(parImport)) + L(", A_USUARIO=") + st(L("a_usuario"), parUsuari)
               + L(" WHERE (A_CODIGOBD=") + st(L("a_codigobd"), L("Z")) + L(") AND (A_NUM_DOCE=") + st(L("a_num_doce"), e)
               + L(") AND (A_NUM_DOCS=") + st(L("a_num_docs"), s) + L(") AND (A_NUM_DOCN=") + st(L("a_num_docn"), TextAEnter64(n))
               + L(") AND (A_LINEA=") + st(L("a_linea"), qint64(linia)) + L(") AND ((A_DEB_HAB=") + st(L("a_deb_hab2"), QStringLiteral(""))
               + L(") OR ((A_SUBCNTA=") + st(L("a_subcnta"), parSubcompte) + L(") AND (A_DEB_HAB=") + st(L("a_deb_hab"), parCostat) + L(")))"));
    return true;
}

void TZ72CNCNF::AfegeixRefRemesa(const QString& parNumDocRemesa)
{
    TApunt& a = Apunt;
    // The reference is added only to entries of type B or P that carry a remittance and an actual
    // payment date, not the marker. A description that already contains "D-" is left alone, so a
    // second call does not add it again.
    if (FITXVerssio < tfVer3 || (a.L_CODIGO != u"B" && a.L_CODIGO != u"P") || a.L_REM_BCO.trimmed().isEmpty()
        || EsDataMarcaU(a.L_FECH_ABO) || a.L_DESCRIP.contains(L("D-")) || parNumDocRemesa.trimmed().isEmpty())
        return;
    // The document number goes at the end of the trimmed description: "Cobro" with document 123
    // becomes "Cobro D-123".
    a.L_DESCRIP = a.L_DESCRIP.trimmed() + L(" D-") + parNumDocRemesa.trimmed();
}
