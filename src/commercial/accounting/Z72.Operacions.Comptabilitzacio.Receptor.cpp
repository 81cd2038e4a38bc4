// The receiver's driver and the posting of one entry line: document numbers, the replacement of
// an earlier posting, the entry line, the header record and the attachment.
#include "Z72.Operacions.Comptabilitzacio.Receptor.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

#include <QFileInfo>
#include <stdexcept>

namespace {

// Turns the lines of a transfer file into a queued SQL script and runs it entry by entry.
// ProcessaFitxer groups consecutive lines with the same L_NUMERO, has them checked, then hands
// them in order to ComptabilitzaApunt through the member Apunt. Statements pile up in vSqlScript
// and their values in vParamsScript until ExecutaScript runs them, so BuidaScript has to come
// before a new entry's first statement. The first line settles the document number that the other
// lines share. Lists held in memory change while the script is built, which is why Estat and
// Restaura surround an attempt.
QString L(const char* s) { return QString::fromUtf8(s); }
// A text never bound as NULL.
QString T(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// These two kinds are replaced as whole documents, whereas B and P are replaced one line at a
// time; SubstitueixDocumentAnterior branches on this test.
bool EsFactura(const QString& k) { return k == u"C" || k == u"V"; }
// The kinds that take a series letter in their number, with A as the default. CalculaNumDocument
// treats any other kind as a blank one.
bool EsVBCP(const QString& k) { return k == u"V" || k == u"B" || k == u"C" || k == u"P"; }

bool EsDuplicat(const dal::DbError& e)
{
    // The engines report a duplicate key under different codes, so several are accepted. SQLSTATE
    // 23000 is the wider class of integrity violations, so a match does not prove a clash of
    // document numbers; the caller also requires fNumeroNou before it tries again.
    return e.hasCode(1062) || e.hasCode(335544665) || e.hasCode(335544349) || e.sqlState == u"23000";
}

}  // namespace

Money MonedaDe(const QVariant& parValor)
{
    // A value that already holds a Money is returned as it is, with no detour through text.
    // Anything else is read as text with a point as its decimal mark, whatever separator the
    // transfer file uses.
    if (parValor.typeId() == qMetaTypeId<Money>())
        return parValor.value<Money>();
    return TextAMonedaAmbPunt(parValor.toString());
}

// The connection is kept by reference and must outlive this object. The engine is looked up once,
// because ExpressioSubnumero needs a different syntax for Firebird.
TZ72CNCNF::TZ72CNCNF(dal::Connection& parConnexio, const QDate& parDataUsuari, const QString& parUsuari)
    : fConnexio(parConnexio), fFirebird(parConnexio.engine() == dal::Engine::Firebird), fDataUsuari(parDataUsuari), fUsuari(parUsuari)
{
}

QString TZ72CNCNF::NomParametre(const QString& parBase) const
{
    // Gives the name for the statement appended last, so it is to be called after the append: with
    // three statements queued, base a_fecha gives pa_fecha2. tZ72Sentencia reaches the same name
    // by taking the list's size before its own append. On an empty script the index is held at 0.
    return L("p") + parBase + QString::number(qMax<qsizetype>(0, vSqlScript.size() - 1));
}

void TZ72CNCNF::BuidaScript()
{
    // Both lists are emptied together. Parameter names carry the statement's index, which restarts
    // at 0, so values left over from the last script would share names with the new ones.
    vSqlScript.clear();
    vParamsScript.Clear();
}

bool TZ72CNCNF::HiHaCampMATRIX() const
{
    // A field definition is a text whose parts are separated by character 1, with the name first.
    // The name is compared without regard to case or surrounding blanks.
    for (const QString& c : LlistaCampsEXTRA)
        if (c.section(QChar(1), 0, 0).trimmed().compare(u"MATRIX", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

qint64 TZ72CNCNF::Numero(const QString& parNumDoc) const
{
    // Sign and series letter are dropped and what remains is read as an integer, so two documents
    // that differ in the letter alone give the same result.
    QString resta;
    SeparaSigneLletraCodi(parNumDoc, nullptr, nullptr, &resta);
    return TextAEnter64(resta);
}

void TZ72CNCNF::CarregaLlistaSubcomptes()
{
    // Rebuilds the list from the database, one text per sub-account: number, REF_CAT, COD_MUN and
    // SII values, separated by character 1. The separators are there even when the memo column is
    // missing and the three values are empty, so positions stay fixed.
    LlistaSubcomptes.clear();
    dal::Query q(fConnexio, ExisteixMemoOBSERVACIO_JXSBC ? L("SELECT S_NUMERO, OBSERVACIO FROM JXSBC ORDER BY S_NUMERO")
                                                         : L("SELECT S_NUMERO FROM JXSBC ORDER BY S_NUMERO"));
    if (!q.Open())
        throw std::runtime_error(q.LastError().message.toStdString());
    while (!q.Eof()) {
        QString valors[3];
        if (ExisteixMemoOBSERVACIO_JXSBC) {
            const QVariant v = q.Value(1);
            const QString memo = dal::MemoText(v);
            static const char* const kClaus[3] = {"REF_CAT:", "COD_MUN:", "SII:"};
            // The memo is scanned line by line for the three keys, ignoring case. The first
            // non-empty value of a key wins: after "SII: 01", a later "SII: 02" is ignored, but an
            // empty "SII:" line leaves room for it.
            for (QString linia : memo.split(u'\n')) {
                linia.remove(u'\r');
                for (int k = 0; k < 3; ++k)
                    if (valors[k].isEmpty() && linia.startsWith(L(kClaus[k]), Qt::CaseInsensitive))
                        valors[k] = linia.mid(int(qstrlen(kClaus[k]))).trimmed();
            }
        }
        LlistaSubcomptes << QString::number(q.Value(0).toLongLong()) + QChar(1) + valors[0] + QChar(1) + valors[1] + QChar(1) + valors[2];
        q.Next();
    }
}

int TZ72CNCNF::PosicioSubcompte(const QString& parNumero) const
{
    // The separator is part of the prefix, so looking for 430 does not stop at 43000001. The
    // second comparison finds an entry that consists of the number alone. The result is -1 when
    // nothing matches.
    const QString prefix = parNumero + QChar(1);
    for (qsizetype i = 0; i < LlistaSubcomptes.size(); ++i)
        if (LlistaSubcomptes.at(i).startsWith(prefix) || LlistaSubcomptes.at(i) == parNumero)
            return int(i);
    return -1;
}

QString TZ72CNCNF::CalculaNumDocument(const QString& parTipus, const QString& parNumero)
{
    // The number is laid out in eight places: a sign, a series letter or blank, and six digits.
    // Padding on the right lets an empty number pass through the cuts below as eight blanks.
    const QString n = parNumero.leftJustified(8, u' ');
    const QString signe = n.startsWith(u'-') ? L("-") : L(" ");
    const QString resta = n.mid(1, 7);
    QString tipus = parTipus;
    QString candidat;
    // Digits and blanks sort before A, so a V, B, C or P number with no letter gets series A in
    // the letter's place: " 0001234" becomes " A001234". A number that already has its letter
    // keeps it.
    if (EsVBCP(tipus) && !resta.isEmpty() && resta.at(0) < u'A')
        candidat = signe + u'A' + resta.right(6);
    else
        candidat = signe + resta.right(7);
    if (!EsVBCP(tipus))
        tipus = L(" ");
    // A number given by the file is used as it stands. When the six digits are blank, the code
    // below takes the next free number of the series.
    if (!candidat.right(6).trimmed().isEmpty())
        return NormalitzaNumDocument(candidat);
    // Tells ProcessaFitxer that a clash on this entry may be cured by taking another number. With
    // a number given by the file the flag stays false and a duplicate is final.
    fNumeroNou = true;
    const QChar lletra = candidat.size() > 1 ? candidat.at(1) : u' ';
    // The maximum is sought per kind and series letter. COALESCE makes an empty series start at 1.
    dal::Query q(fConnexio, L("SELECT COALESCE(MAX(A_NUM_DOCN), 0) + 1 AS NOUNUMDOC FROM JXASS WHERE (A_CODIGOBD=:pa_codigobd) "
                              "AND (A_NUM_DOCE=:pa_num_doce) AND (A_NUM_DOCS=:pa_num_docs)"));
    q.SetParam(L("pa_codigobd"), NormalitzaCodiTipus(tipus));
    q.SetParam(L("pa_num_doce"), L("0"));
    q.SetParam(L("pa_num_docs"), T(QString(lletra).trimmed()));
    if (!q.Open())
        throw std::runtime_error(q.LastError().message.toStdString());
    QString nou = signe + lletra + L("     1");
    // The last six digits are right-aligned behind sign and letter: with 41 as the highest number
    // in series A, the result is " A    42".
    if (!q.Eof())
        nou = signe + lletra + QString::number(TextAEnter(QString::number(q.Value(0).toLongLong()).right(6))).rightJustified(6, u' ');
    // Nothing reserves the number between this query and the script, so it is remembered here for
    // ExecutaScript to check again inside the transaction.
    fNumerosNous << qMakePair(NormalitzaCodiTipus(tipus), nou);
    return nou;
}

QString TZ72CNCNF::DonaSubnumeroRebut(const QString& parDescripcio)
{
    // The text is read from the R of the first "/R", or from the start when there is none, and the
    // sub-number is the two characters after the next slash. "12/R34/02" is cut to "R34/02" and
    // gives "02"; a text without a slash gives "0".
    const qsizetype r = parDescripcio.indexOf(L("/R"));
    const QString t = parDescripcio.mid(r < 0 ? 0 : r + 1, 30);
    QString resultat = L("0");
    const qsizetype barra = t.indexOf(u'/');
    if (barra >= 0)
        resultat = t.mid(barra + 1, 2).trimmed();
    return resultat.isEmpty() ? L("0") : resultat;
}

QString TZ72CNCNF::ExpressioSubnumero(bool parFirebird)
{
    // The SQL twin of DonaSubnumeroRebut: both have to change together, or the delete of a
    // replaced receipt would miss its line or hit another. When "/R" is absent POSITION gives 0,
    // and adding 1 makes the piece start at the first character, as in the routine.
    const QString pr = parFirebird ? L("POSITION('/R', A_DESCRIP)") : L("POSITION('/R' IN A_DESCRIP)");
    const QString tros = L("SUBSTRING(A_DESCRIP FROM ") + pr + L(" + 1 FOR 30)");
    const QString barra = parFirebird ? L("POSITION('/', ") + tros + u')' : L("POSITION('/' IN ") + tros + u')';
    const QString e = L("{FN IIF(") + barra + L(" > 0, SUBSTRING(") + tros + L(" FROM ") + barra + L(" + 1 FOR 2), '0')}");
    // Trimmed, and "0" when empty, as the routine gives it.
    return L("{FN IIF(TRIM(") + e + L(") = '', '0', TRIM(") + e + L("))}");
}

bool TZ72CNCNF::SubstitueixDocumentAnterior(const QString& parTipus, const QString& parNumDoc, const QDate& parData,
                                             qint64 parSctaBanc, const QString& parFormaPagament, const QString& parRemesa,
                                             const QDate& parDataAbonament, const Money& parImport, const QString& parDescripcio)
{
    // Queues the removal of what an earlier posting of this document left. The result tells the
    // caller whether the new line still needs a remittance entry assigned to it.
    bool resultat = false;
    QString e, s, n;
    SeparaSigneLletraCodi(parNumDoc, &e, &s, &n);
    const qint64 num = TextAEnter64(n);
    const QString kind = NormalitzaCodiTipus(parTipus);
    // Builds the four-part document key for a table's column prefix and registers the values under
    // the statement passed in. That must be the statement the text goes into, since the parameter
    // names carry its index. The date is not part of this key.
    const auto clau = [&](tZ72Sentencia& st, const char* prefix) {
        const QString p = L(prefix);
        return L("(") + p.toUpper() + L("_CODIGOBD=") + st(p + L("_codigobd"), kind) + L(") AND (") + p.toUpper() + L("_NUM_DOCE=")
               + st(p + L("_num_doce"), e) + L(") AND (") + p.toUpper() + L("_NUM_DOCS=") + st(p + L("_num_docs"), s) + L(") AND (")
               + p.toUpper() + L("_NUM_DOCN=") + st(p + L("_num_docn"), num) + u')';
    };
    // Attachments are removed for any kind of document, but just when the file brings a MATRIX
    // field, which ComptabilitzaApunt then inserts anew.
    if (HiHaCampMATRIX()) {
        tZ72Sentencia st(*this);
        st.Afegeix(L("DELETE FROM JXASA WHERE ") + clau(st, "j") + L(" AND (J_NOMBRE=") + st(L("j_nombre"), L("MATRIX"))
                   + L(") AND (J_EXTENSION=") + st(L("j_extension"), L("MATRIX")) + u')');
    }
    // An invoice is removed with all its lines and whatever its date, so a new posting with a
    // corrected date still replaces the old one.
    if (EsFactura(parTipus)) {
        tZ72Sentencia st(*this);
        st.Afegeix(L("DELETE FROM JXASS WHERE ") + clau(st, "a"));
    }
    // Other kinds lose their header record only when the file carries extra fields the database
    // can store, because their header is then written again.
    if (EsFactura(parTipus) || !LlistaCampsEXTRA_Existents.isEmpty()) {
        tZ72Sentencia st(*this);
        st.Afegeix(L("DELETE FROM JXASC WHERE ") + clau(st, "e"));
    }
    if (EsFactura(parTipus)) {
        // The due dates of the old invoice go as well; GeneraVenciments is called for the new
        // lines later. Invoices never ask for a remittance entry from here.
        EsborraVenciments(parTipus, parNumDoc, parSctaBanc, parFormaPagament);
        return false;
    }
    if (parTipus != u"B" && parTipus != u"P")
        return false;
    // The earlier amount has to be read now, while the script is being built, because the queued
    // delete will remove the line and the remittance is corrected by the difference.
    dal::Query q(fConnexio, L("SELECT A_IMPORTE, A_DESCRIP FROM JXASS WHERE (A_CODIGOBD=:pa_codigobd) AND (A_NUM_DOCE=:pa_num_doce) "
                              "AND (A_NUM_DOCS=:pa_num_docs) AND (A_NUM_DOCN=:pa_num_docn) AND (A_FECHA=:pa_fecha)"));
    q.SetParam(L("pa_codigobd"), kind);
    q.SetParam(L("pa_num_doce"), e);
    q.SetParam(L("pa_num_docs"), T(s));
    q.SetParam(L("pa_num_docn"), num);
    q.SetParam(L("pa_fecha"), parData);
    if (!q.Open())
        throw std::runtime_error(q.LastError().message.toStdString());
    const bool senseData = EsDataMarcaU(parDataAbonament);
    // With no earlier line there is nothing to remove. A remittance entry is then wanted unless
    // the payment date is the marker that EsDataMarcaU recognises.
    if (q.Eof())
        return !senseData;
    const Money anterior = MonedaDe(q.Value(0));
    const QString descAnterior = q.Value(1).toString();
    q.Close();
    NumDocRemesa.clear();
    const int codiRemesa = TextAEnter(parRemesa.trimmed());
    // A code counts as a remittance when its last two digits are not both zero: 1203 passes, while
    // 1200 and a blank do not.
    if (!parRemesa.trimmed().isEmpty() && codiRemesa != 0 && codiRemesa % 100 != 0) {
        // The remittance entry the earlier line was linked to changes by the difference.
        const qsizetype d = descAnterior.indexOf(L("D-"));
        // The description of the earlier line carries the remittance's document number in the
        // eight characters after "D-".
        if (d >= 0)
            NumDocRemesa = NormalitzaNumDocument(descAnterior.mid(d + 2, 8).trimmed());
        bool trobada = false;
        if (!NumDocRemesa.trimmed().isEmpty()) {
            QString re, rs, rn;
            SeparaSigneLletraCodi(NumDocRemesa, &re, &rs, &rn);
            dal::Query r(fConnexio, L("SELECT A_IMPORTE, A_DESCRIP FROM JXASS WHERE (A_CODIGOBD=:p2a_codigobd) AND (A_NUM_DOCE=:p2a_num_doce) "
                                      "AND (A_NUM_DOCS=:p2a_num_docs) AND (A_NUM_DOCN=:p2a_num_docn) AND (A_FECHA=:p2a_fecha)"));
            r.SetParam(L("p2a_codigobd"), L("Z"));
            r.SetParam(L("p2a_num_doce"), re);
            r.SetParam(L("p2a_num_docs"), T(rs));
            r.SetParam(L("p2a_num_docn"), TextAEnter64(rn));
            r.SetParam(L("p2a_fecha"), parDataAbonament);
            if (!r.Open())
                throw std::runtime_error(r.LastError().message.toStdString());
            if (!r.Eof()) {
                const QString desc = r.Value(1).toString();
                // The reference is trusted only if the entry found is described as a remittance
                // and names this same code; otherwise its amounts are left alone.
                if (desc.contains(L("REMESA")) && desc.contains(parRemesa)) {
                    trobada = true;
                    tZ72Sentencia st(*this);
                    // The bank commission of the remittance does not change with its receipts:
                    // the other lines move together and the entry still balances.
                    st.Afegeix(L("UPDATE JXASS SET A_IMPORTE=A_IMPORTE-") + st(L("a_importe"), QVariant::fromValue(anterior - parImport))
                               + L(" WHERE (A_CODIGOBD=") + st(L("a_codigobd"), L("Z")) + L(") AND (A_NUM_DOCE=") + st(L("a_num_doce"), re)
                               + L(") AND (A_NUM_DOCS=") + st(L("a_num_docs"), rs) + L(") AND (A_NUM_DOCN=")
                               + st(L("a_num_docn"), TextAEnter64(rn)) + L(") AND (A_FECHA=") + st(L("a_fecha"), parDataAbonament)
                               + L(") AND (A_SUBCNTA<>") + st(L("a_subcnta"), qint64(62600000)) + u')');
                }
            }
        }
        // Without a confirmed entry the reference is dropped, so the new line is not linked to a
        // document that was not adjusted. When a payment date exists the caller is then asked to
        // assign an entry.
        if (!trobada)
            NumDocRemesa.clear();
        resultat = NumDocRemesa.trimmed().isEmpty() && !senseData;
    }
    tZ72Sentencia st(*this);
    // Receipts of one document share its number, so the date and the sub-number narrow the delete
    // to the one being replaced. Receipt 02 can be posted again without touching 01.
    st.Afegeix(L("DELETE FROM JXASS WHERE ") + clau(st, "a") + L(" AND (A_FECHA=") + st(L("a_fecha"), parData) + L(") AND (")
               + ExpressioSubnumero(fFirebird) + u'=' + st(L("a_descrip"), DonaSubnumeroRebut(parDescripcio).left(25)) + u')');
    return resultat;
}

void TZ72CNCNF::ComptabilitzaApunt(bool parPrimeraLinia, QString& parNumDocument, int& parComptador, bool parRemesaAnterior)
{
    TApunt& a = Apunt;
    // Runs before the entry line is queued and looks at the same Apunt. The reference a shows any
    // change the helper methods make to that member, whereas descripcio below is a copy of the
    // text at this point.
    CreaSubcomptes();
    const QString descripcio = a.L_DESCRIP;
    const int codiRemesa = TextAEnter(a.L_REM_BCO.trimmed());
    const bool remesaValida = !a.L_REM_BCO.trimmed().isEmpty() && codiRemesa != 0 && codiRemesa % 100 != 0;
    const QString codi4 = a.L_REM_BCO.trimmed();
    // Four-figure codes that end in 90 to 99 are supplier remittances: 1295 is one, 1203 is not.
    const bool remesaProveidor = codi4.size() == 4 && TextAEnter(codi4.right(2)) >= 90 && TextAEnter(codi4.right(2)) <= 99;
    if (parPrimeraLinia) {
        // Settled once per entry and returned through the reference, so the later lines join the
        // same document. Computing it per line could split an entry that takes a new number.
        parNumDocument = CalculaNumDocument(a.L_CODIGO, NormalitzaNumDocument(a.L_NUM_DOC));
        const QString sc = QString::number(a.L_SUBCNTA);
        // True when the entry is itself a remittance: blank kind, a description that names the
        // code, and a first sub-account under 431 or 401. Such an entry replaces no earlier
        // document, so it goes straight to the assignment below.
        const bool obre = a.L_CODIGO == u" " && codiRemesa % 100 != 0 && codiRemesa / 100 != 0 && descripcio.contains(L("REMESA"))
                          && !a.L_REM_BCO.isEmpty() && descripcio.contains(a.L_REM_BCO) && (sc.startsWith(L("431")) || sc.startsWith(L("401")));
        bool demana = obre;
        if (!obre)
            demana = SubstitueixDocumentAnterior(a.L_CODIGO, parNumDocument, a.L_FECHA, a.L_SCTA_BCO, a.L_FOR_PAGO, a.L_REM_BCO,
                                                 a.L_FECH_ABO, a.L_IMPORTE, a.L_DESCRIP);
        if (demana) {
            // Eight blanks stand for no supplier. A supplier payment gives its own sub-account,
            // right-aligned to eight places; an opening entry has it read from the description,
            // after " Pr.:" or the other form " Prov.: ".
            QString proveidor(8, u' ');
            if (FITXVerssio >= tfVer5 && a.L_CODIGO == u"P" && remesaProveidor)
                proveidor = QString::number(a.L_SUBCNTA).trimmed().rightJustified(8, u' ');
            if (obre && remesaProveidor && FITXVerssio >= tfVer5) {
                qsizetype p = descripcio.indexOf(L(" Pr.:"));
                if (p >= 0)
                    proveidor = descripcio.mid(p + 5, 8).trimmed().rightJustified(8, u' ');
                else if ((p = descripcio.indexOf(L(" Prov.: "))) >= 0)
                    proveidor = descripcio.mid(p + 8, 5).trimmed().rightJustified(8, u' ');
            }
            AssignaAssentamentRemesa(a.L_CODIGO, a.L_SUBCNTA, a.L_FECH_ABO, a.L_REM_BCO, proveidor, a.L_NUM_DOC.contains(u'_'));
        }
    }
    const bool liniaRemesa = FITXVerssio >= tfVer3 && a.L_CODIGO.trimmed().isEmpty() && remesaValida && descripcio.contains(L("REMESA"))
                             && descripcio.contains(a.L_REM_BCO);
    // The merge is tried only for lines that belong to a remittance, and parComptador gives it the
    // line's position. A merged line needs no insert of its own but still goes through the
    // sub-account and due date steps below.
    const bool fusionada = liniaRemesa && AcumulaLiniaRemesa(parComptador, a.L_DESCRIP, a.L_FECH_ABO, a.L_CL_IVA, a.L_TC_IVA, a.L_SUBCNTA,
                                                             a.L_DEB_HAB, a.L_IMPORTE, fUsuari);
    if (!fusionada) {
        // With this flag a line that was not merged ends here: no insert, no header record, no
        // sub-account update and no due dates.
        if (parRemesaAnterior)
            return;
        // Called before the description is bound further down, so that the insert takes the text
        // as it stands after this call.
        AfegeixRefRemesa(NumDocRemesa);
        QString e, s, n;
        SeparaSigneLletraCodi(parNumDocument, &e, &s, &n);
        tZ72Sentencia st(*this);
        // These names are used twice in the statement, in the values and in the subquery for the
        // line number, so the key is bound once and both places agree.
        const QString codigo = st(L("a_codigo"), a.L_CODIGO), codigobd = st(L("a_codigobd"), NormalitzaCodiTipus(a.L_CODIGO));
        const QString doce = st(L("a_num_doce"), e), docs = st(L("a_num_docs"), s), docn = st(L("a_num_docn"), TextAEnter64(n));
        const QString fecha = st(L("a_fecha"), a.L_FECHA);
        const bool ambFco = a.L_FECH_FCO.isValid();
        // A_LINEA is worked out by the database when the statement runs. Earlier inserts of the
        // same script already count, so the lines become 1, 2, 3 in file order, and a document
        // that already has lines is continued. A_FECH_FCO is left out entirely when there is no
        // valid date.
        QString sql = L("INSERT INTO JXASS (A_CODIGO, A_CODIGOBD, A_NUM_DOCE, A_NUM_DOCS, A_NUM_DOCN, A_FECHA, A_LINEA, A_DESCRIP, "
                        "A_CL_IVA, A_TC_IVA, A_IMPORTE, A_SUBCNTA, A_DEB_HAB, A_BANCO, A_FECHA_M, A_NUM_FCO, ")
                      + (ambFco ? L("A_FECH_FCO, ") : QString()) + L("A_USUARIO) VALUES (") + codigo + L(", ") + codigobd + L(", ")
                      + doce + L(", ") + docs + L(", ") + docn + L(", ") + fecha + L(", ")
                      + L("(SELECT COALESCE(MAX(A_LINEA) + 1, 1) FROM JXASS AS JXASS2 WHERE (A_CODIGO=") + codigo + L(") AND (A_CODIGOBD=")
                      + codigobd + L(") AND (A_NUM_DOCE=") + doce + L(") AND (A_NUM_DOCS=") + docs + L(") AND (A_FECHA=") + fecha
                      + L(") AND (A_NUM_DOCN=") + docn + L(")), ") + st(L("a_descrip"), a.L_DESCRIP.left(MidaDescripcio)) + L(", ")
                      + st(L("a_cl_iva"), a.L_CL_IVA) + L(", ") + st(L("a_tc_iva"), QVariant::fromValue(a.L_TC_IVA)) + L(", ")
                      + st(L("a_importe"), QVariant::fromValue(a.L_IMPORTE)) + L(", ") + st(L("a_subcnta"), a.L_SUBCNTA) + L(", ")
                      + st(L("a_deb_hab"), a.L_DEB_HAB) + L(", ") + st(L("a_banco"), QStringLiteral("")) + L(", ")
                      + st(L("a_fecha_m"), fDataUsuari) + L(", ") + st(L("a_num_fco"), a.L_NUM_FCO) + L(", ")
                      + (ambFco ? st(L("a_fech_fco"), a.L_FECH_FCO) + L(", ") : QString()) + st(L("a_usuario"), a.L_USUARIO) + u')';
        st.Afegeix(sql);
    }
    // Files older than this version stop at the entry line; the header, sub-account data and due
    // dates are skipped.
    if (FITXVerssio < tfVer2)
        return;
    if (parPrimeraLinia) {
        QString e, s, n;
        SeparaSigneLletraCodi(parNumDocument, &e, &s, &n);
        const QString kind = NormalitzaCodiTipus(a.L_CODIGO);
        const qint64 num = TextAEnter64(n);
        const QString iccp = a.L_ICCP_ID.trimmed();
        // For payments and receipts, a bank reference that is neither empty nor "0", or the S
        // mark, is enough to need a header record.
        const bool banc = (a.L_CODIGO == u"P" || a.L_CODIGO == u"B") && ((!iccp.isEmpty() && iccp != u"0") || a.L_PROIVACJ == u"S");
        const bool capcalera = (FITXVerssio >= tfVer9 && ((!a.L_SII_ASS.trimmed().isEmpty() && EsFactura(a.L_CODIGO)) || banc))
                               || (FITXVerssio >= tfver11 && !LlistaCampsEXTRA_Existents.isEmpty());
        // Unlike the key used for deletes, this one includes the date, so the update reaches just
        // the record inserted with this entry.
        const auto clau = [&](tZ72Sentencia& st) {
            return L("(E_CODIGOBD=") + st(L("e_codigobd"), kind) + L(") AND (E_NUM_DOCE=") + st(L("e_num_doce"), e) + L(") AND (E_NUM_DOCS=")
                   + st(L("e_num_docs"), s) + L(") AND (E_NUM_DOCN=") + st(L("e_num_docn"), num) + L(") AND (E_FECHA=")
                   + st(L("e_fecha"), a.L_FECHA) + u')';
        };
        if (capcalera) {
            tZ72Sentencia st(*this);
            // The record is created with its key alone and filled by a second statement, because
            // the columns to fill vary with the file and the database. The second tZ72Sentencia is
            // built after this append so that it gets the next index.
            st.Afegeix(L("INSERT INTO JXASC (E_CODIGOBD, E_NUM_DOCE, E_NUM_DOCS, E_NUM_DOCN, E_FECHA) VALUES (") + st(L("e_codigobd"), kind)
                       + L(", ") + st(L("e_num_doce"), e) + L(", ") + st(L("e_num_docs"), s) + L(", ") + st(L("e_num_docn"), num) + L(", ")
                       + st(L("e_fecha"), a.L_FECHA) + u')');
            tZ72Sentencia up(*this);
            QString partBanc, partObs, partExtra;
            if (banc)
                partBanc = L("E_ICCP_ID=") + up(L("e_iccp_id"), a.L_ICCP_ID) + u' ';
            // The bank part is for kinds P and B and this one for C and V, so they never appear
            // together and need no comma between them.
            if (FITXVerssio >= tfver11 && !a.L_SII_ASS.trimmed().isEmpty() && ExisteixMemoOBSERVACIO_JXASC && EsFactura(a.L_CODIGO))
                partObs = L("OBSERVACIO=") + up(L("e_sii_final"), L("SII: ") + a.L_SII_ASS.trimmed()) + u' ';
            if (FITXVerssio >= tfver11 && !LlistaCampsEXTRA_Existents.isEmpty()) {
                // The index must follow LlistaCampsEXTRA, not the shorter list of existing
                // columns, because L_EXTRA holds its values in the order of the file's
                // definitions. Fields the table lacks are skipped without shifting the rest.
                for (qsizetype i = 0; i < LlistaCampsEXTRA.size(); ++i) {
                    const QStringList parts = LlistaCampsEXTRA.at(i).split(QChar(1));
                    const QString nom = parts.value(0).trimmed();
                    if (nom.compare(u"MATRIX", Qt::CaseInsensitive) == 0 || !LlistaCampsEXTRA_Existents.contains(nom, Qt::CaseInsensitive))
                        continue;
                    const QString valor = a.L_EXTRA.value(i);
                    const QChar tipus = parts.value(1).isEmpty() ? u' ' : parts.value(1).at(0).toUpper();
                    const int decimals = TextAEnter(parts.value(2));
                    QVariant v;
                    // The definition's type letter decides how the text is bound: F as a date in
                    // year, month, day order, N with decimals as an amount, N without them as an
                    // integer, anything else as text.
                    if (tipus == u'F')
                        v = DataDeAAAAMMDD(valor.trimmed());
                    else if (tipus == u'N' && decimals > 0)
                        v = QVariant::fromValue(TextAMonedaAmbPunt(valor.trimmed()));
                    else if (tipus == u'N')
                        v = qint64(TextAEnter64(valor.trimmed()));
                    else
                        v = valor;
                    partExtra += nom + u'=' + up(L("e_") + nom.toLower(), v) + L(", ");
                }
            }
            // The extra assignments end in ", ", which is cut off here, and whichever part comes
            // before them gets the comma instead. Without this the SET list would be malformed.
            if (!partExtra.trimmed().isEmpty()) {
                if (!partObs.isEmpty())
                    partObs = partObs.trimmed() + L(", ");
                else if (!partBanc.isEmpty())
                    partBanc = partBanc.trimmed() + L(", ");
                partExtra.chop(2);
                partExtra += u' ';
            }
            // If MATRIX is the one extra field and there is no other data, the three parts are
            // empty and no UPDATE is queued.
            if (!(partBanc + partObs + partExtra).trimmed().isEmpty())
                up.Afegeix(L("UPDATE JXASC SET ") + partBanc + partObs + partExtra + L("WHERE ") + clau(up));
        }
        if (HiHaCampMATRIX()) {
            // HiHaCampMATRIX has just made the same comparison, so the search is sure to find a
            // position. The value sits at that position in L_EXTRA.
            qsizetype pos = -1;
            for (qsizetype i = 0; i < LlistaCampsEXTRA.size() && pos < 0; ++i)
                if (LlistaCampsEXTRA.at(i).section(QChar(1), 0, 0).trimmed().compare(u"MATRIX", Qt::CaseInsensitive) == 0)
                    pos = i;
            tZ72Sentencia st(*this);
            st.Afegeix(L("INSERT INTO JXASA (J_CODIGOBD, J_NUM_DOCE, J_NUM_DOCS, J_NUM_DOCN, J_FECHA, J_NOMBRE, J_EXTENSION, J_ADJUNTO) VALUES (")
                       + st(L("j_codigobd"), kind) + L(", ") + st(L("j_num_doce"), e) + L(", ") + st(L("j_num_docs"), s) + L(", ")
                       + st(L("j_num_docn"), num) + L(", ") + st(L("j_fecha"), a.L_FECHA) + L(", ") + st(L("j_nombre"), L("MATRIX")) + L(", ")
                       + st(L("j_extension"), L("MATRIX")) + L(", ") + st(L("j_adjunto"), a.L_EXTRA.value(pos)) + u')');
        }
    }
    ActualitzaSubcompte(a.L_SUBCNTA, a.L_CONCEPTO, a.L_PERSONA, a.L_DOMICIL, a.L_LOCALID, a.L_CODPAIS, a.L_PAIS, a.L_TELEFONO, a.L_TELEFAX,
                        a.L_E_MAIL, a.L_NOM_FIS, a.L_NIF, a.L_COMENTAR, a.L_REF_CAT, a.L_COD_MUN, a.L_SII_SBC, a.L_PROIVACJ, a.L_IDIOMA);
    // Called for every line that gets this far, with the shared document number. The old due dates
    // of an invoice were removed while its first line was handled, so these do not pile up on
    // them.
    GeneraVenciments(a.L_SUBCNTA, parNumDocument, a.L_FECHA, a.L_SCTA_BCO, a.L_FOR_PAGO, a.L_DIAPAGOA, a.L_DIAPAGOB, a.L_FINI_VAC,
                     a.L_FFIN_VAC, a.L_DESCRIP, a.L_IMPORTE, a.L_CODIGO, a.L_USUARIO);
}

bool TZ72CNCNF::ExecutaScript()
{
    // An entry that queued nothing counts as a success, without opening a transaction.
    if (vSqlScript.isEmpty())
        return true;
    // Placed after the new number was chosen and before the transaction opens, so a posting made
    // here can take that number and exercise the retry.
    if (OnAbansScript)
        OnAbansScript();
    dal::Transaction tx(fConnexio);
    // A number taken as MAX + 1 that another reception has posted meanwhile is not shared.
    for (const auto& n : std::as_const(fNumerosNous)) {
        QString e, s, num;
        SeparaSigneLletraCodi(n.second, &e, &s, &num);
        // The count runs inside the transaction that will do the inserts. Any line found with the
        // number means someone else holds it, and the script is abandoned before it can add lines
        // to a foreign document.
        dal::Query q(fConnexio, L("SELECT COUNT(*) FROM JXASS WHERE (A_CODIGOBD=:pa_codigobd) AND (A_NUM_DOCE=:pa_num_doce) "
                                  "AND (A_NUM_DOCS=:pa_num_docs) AND (A_NUM_DOCN=:pa_num_docn)"),
                     &tx);
        q.SetParam(L("pa_codigobd"), n.first);
        q.SetParam(L("pa_num_doce"), e);
        q.SetParam(L("pa_num_docs"), T(s));
        q.SetParam(L("pa_num_docn"), TextAEnter64(num));
        if (!q.Open()) {
            fUltimError = q.LastError();
            tx.Rollback();
            return false;
        }
        if (!q.Eof() && q.Value(0).toLongLong() != 0) {
            fUltimError = dal::DbError();
            fUltimError.message = L("El número de documento %1 ya se ha usado.").arg(n.second.trimmed());
            // Marks the failure as a number clash even though the database raised no error, so
            // ProcessaFitxer can tell it from other failures.
            fDuplicat = true;
            q.Close();
            tx.Rollback();
            return false;
        }
    }
    dal::Script script(fConnexio, &tx);
    for (const tZ72Opcio& o : vParamsScript.fOpcions)
        script.SetParam(o.Clau, o.Valor);
    QString text;
    for (const QString& s : vSqlScript)
        text += s + L(";\n");
    // Success needs both the script and the commit; a failure of either leads to the rollback
    // below.
    if (script.Execute(text) && tx.Commit())
        return true;
    fUltimError = script.LastError();
    tx.Rollback();
    return false;
}

// Copies what is known in memory about sub-accounts and remittances. Building a script changes it
// before the database has accepted anything.
TZ72CNCNF::tEstat TZ72CNCNF::Estat() const { return {LlistaSubcomptes, LlistaAssentamentsRemesa, NumDocRemesa, fLiniesRemesa}; }

void TZ72CNCNF::Restaura(const tEstat& parEstat)
{
    // After a rollback these lists would otherwise describe sub-accounts and remittance entries
    // that were never stored, and the next attempt or entry would rely on them.
    LlistaSubcomptes = parEstat.Subcomptes;
    LlistaAssentamentsRemesa = parEstat.Remeses;
    NumDocRemesa = parEstat.NumDocRemesa;
    fLiniesRemesa = parEstat.LiniesRemesa;
}

tZ72ResultatComptabilitzacio TZ72CNCNF::ProcessaFitxer(const QString& parExercici, const QString& parFitxer,
                                                       const std::function<bool(int)>& parCancel, QChar parSeparador)
{
    tZ72ResultatComptabilitzacio r;
    if (parFitxer.trimmed().isEmpty()) {
        r.Missatge = L("No se ha indicado el archivo del traspaso.");
        return r;
    }
    if (!QFileInfo::exists(parFitxer)) {
        r.Missatge = L("No se encuentra el archivo %1.").arg(parFitxer);
        return r;
    }
    // Reads the column names from a query on the table. If the query fails the list is empty and
    // optional columns count as missing.
    const auto columnes = [&](const char* taula) {
        QStringList c;
        dal::Query q(fConnexio, L("SELECT * FROM ") + L(taula) + L(" {LIMIT(1)}"));
        if (q.Open())
            for (int i = 0; i < q.FieldCount(); ++i)
                c << q.FieldName(i).toUpper();
        return c;
    };
    // Must be set before CarregaLlistaSubcomptes, which uses it to decide whether to select the
    // memo column.
    ExisteixMemoOBSERVACIO_JXSBC = columnes("JXSBC").contains(L("OBSERVACIO"));
    const QStringList columnesJXASC = columnes("JXASC");
    ExisteixMemoOBSERVACIO_JXASC = columnesJXASC.contains(L("OBSERVACIO"));
    const tZ72ConfigJX config = LlegeixConfigJX(fConnexio);
    IniciExercici = config.IniEjer;
    BuidaScript();
    CarregaLlistaSubcomptes();
    tZ72LectorCNT lector(parFitxer, parSeparador);
    const QHash<QString, int> mides = MidesTextosComptabilitat(fConnexio);
    // The text sizes are handed over before Obre and the lines are read; MidaDescripcio cuts the
    // description again when it is bound, with 25 as the fallback.
    lector.SetMidesTextos(mides);
    MidaDescripcio = mides.value(L("L_DESCRIP"), 25);
    if (!lector.Obre(config)) {
        r.Missatge = L("El archivo no es un traspaso a contabilidad reconocible.");
        if (!lector.MissatgeError.isEmpty())
            r.Missatge += u'\n' + lector.MissatgeError;
        return r;
    }
    FITXVerssio = lector.Versio();
    LlistaCampsEXTRA = lector.CampsExtra();
    LlistaCampsEXTRA_Existents.clear();
    for (const QString& c : std::as_const(LlistaCampsEXTRA)) {
        const QString nom = c.section(QChar(1), 0, 0).trimmed();
        // MATRIX is kept although it is no column of JXASC, since it goes to the attachment table.
        // Other fields stay only if the header table has their column.
        if (nom.compare(u"MATRIX", Qt::CaseInsensitive) == 0 || columnesJXASC.contains(nom.toUpper()))
            LlistaCampsEXTRA_Existents << nom;
    }
    r.Ok = true;
    int comptadorErrors = 0, comptadorLinies = 0;
    bool algunComptabilitzat = false;
    QString numDocAnterior;
    tZ72LectorCNT::tResultat llegit = lector.LlegeixApunt();
    while (llegit == tZ72LectorCNT::Llegit) {
        QVector<TApunt> linies{lector.ApuntLlegit};
        const int numero = lector.ApuntLlegit.L_NUMERO;
        // The loop reads one line beyond the entry. That line stays in ApuntLlegit and becomes the
        // first of the next group, so nothing may read from the file in between.
        while ((llegit = lector.LlegeixApunt()) == tZ72LectorCNT::Llegit && lector.ApuntLlegit.L_NUMERO == numero)
            linies.append(lector.ApuntLlegit);
        // A read error may have cut the entry short, so the lines gathered so far are not posted.
        // Entries posted earlier stay in the database.
        if (llegit == tZ72LectorCNT::Error) {
            r.NumerosFallits.insert(numero);
            break;
        }
        // The line counter carries on when this entry has a kind and the same document number as
        // the last one posted, as happens when a document is spread over several entries.
        // Otherwise it starts again at 0.
        if (!(algunComptabilitzat && !linies.first().L_CODIGO.trimmed().isEmpty()
              && NormalitzaNumDocument(linies.first().L_NUM_DOC) == numDocAnterior))
            comptadorLinies = 0;
        BuidaScript();
        // Progress is the share of the file read, and 100 when the size is zero. Cancelling stops
        // before this entry is checked; those already committed are not undone.
        if (parCancel && parCancel(lector.Mida() > 0 ? int(100 * lector.Posicio() / lector.Mida()) : 100)) {
            r.Ok = false;
            r.Missatge = L("Traspaso cancelado.");
            r.NumerosFallits.insert(numero);
            break;
        }
        ++r.Assentaments;
        bool remesaAnterior = false;
        const int codi = ComprovaAssentament(parExercici, remesaAnterior, linies, config, fConnexio, FITXVerssio);
        if (codi != 0) {
            r.Ok = false;
            // Code 17 clears Ok like the others, but adds no error and does not put the number
            // among the failed ones.
            if (codi != 17) {
                AfegeixErrorAssentament(r.Errors, comptadorErrors, linies, codi);
                r.NumerosFallits.insert(numero);
            }
            continue;
        }
        ++r.Acceptats;
        bool ok = false;
        const int inici = comptadorLinies;
        // Another attempt builds the whole script again and so looks up a fresh maximum: if 42 was
        // taken meanwhile, the next try gets 43. At least one attempt is made even if
        // IntentsDuplicat is 0 or less.
        for (int intent = 0; intent < qMax(1, IntentsDuplicat) && !ok; ++intent) {
            const tEstat estat = Estat();
            BuidaScript();
            fNumeroNou = fDuplicat = false;
            fNumerosNous.clear();
            // A failed attempt may have advanced the counter, and AcumulaLiniaRemesa depends on
            // it, so it goes back to its value at the start of the entry.
            comptadorLinies = inici;
            QString numDoc;
            // Queries made while the script is built throw when they fail. Caught here, such a
            // failure costs one entry and the rest of the file goes on.
            try {
                for (qsizetype i = 0; i < linies.size(); ++i) {
                    Apunt = linies.at(i);
                    ComptabilitzaApunt(i == 0, numDoc, comptadorLinies, remesaAnterior);
                    ++comptadorLinies;
                }
                ok = ExecutaScript();
            } catch (const std::exception& e) {
                // A new error object drops the codes of an earlier failure, which EsDuplicat would
                // otherwise read below.
                fUltimError = dal::DbError();
                fUltimError.message = QString::fromStdString(e.what());
                ok = false;
            }
            if (ok) {
                // Recorded only after success, because a later entry may continue the line count
                // only of a document that was really posted.
                numDocAnterior = numDoc;
                algunComptabilitzat = true;
                break;
            }
            Restaura(estat);
            // Only a document number taken as MAX + 1 that another reception took meanwhile is
            // worth another try.
            if (!(fNumeroNou && (fDuplicat || EsDuplicat(fUltimError))))
                break;
        }
        BuidaScript();
        if (ok) {
            ++r.Comptabilitzats;
            r.NumerosComptabilitzats.insert(numero);
        } else {
            r.Ok = false;
            // Code 0 goes with a script failure, as opposed to a check that refused the entry; the
            // reason itself is added to ErrorsScript.
            AfegeixErrorAssentament(r.Errors, comptadorErrors, linies, 0);
            r.NumerosFallits.insert(numero);
            r.ErrorsScript << fUltimError.message;
        }
    }
    if (llegit == tZ72LectorCNT::Error) {
        r.Ok = false;
        r.Missatge = lector.MissatgeError;
    }
    // A number can come back later in the file as a separate group. If 7 was posted once and
    // refused the second time, it ends up only among the failed ones.
    r.NumerosComptabilitzats.subtract(r.NumerosFallits);
    return r;
}
