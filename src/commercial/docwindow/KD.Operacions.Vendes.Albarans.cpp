/*
 * Rewrites delivery-note lines of channel C2 in KDLIN in bulk. Agrupa merges the notes of each
 * customer and series into one by deleting the lines read and inserting merged ones; Canvia
 * updates lines in place to move them to another customer, date or note, or into consumption
 * documents on channel C4, and PassaAConsum is a preset of it. Each run, and each retry of Canvia,
 * works in one transaction of its own, so a failure undoes all its lines, and errors come back in
 * tKDResultatTractament. ComprovaNumeroDocument checks the numbers that bound a range.
 */
#include "KD.Operacions.Vendes.Albarans.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.SentenciesClaus.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QHash>
#include <QList>
#include <QVariantMap>
#include <algorithm>
#include <memory>

namespace kdvecl {

namespace {

// Decodes as Latin-1, so the literals passed here must stay plain ASCII; an accented one in a
// UTF-8 source would come out garbled.
QString L(const char* s) { return QString::fromLatin1(s); }
QVariant M(Money m) { return QVariant::fromValue(m); }
Money Mo(const QVariantMap& f, const char* c) { return VariantAMoneda(f.value(L(c))); }

// Agrupa deletes lines and writes them anew from this list, so a KDLIN column has to be here for
// its value to survive a merge. Helper keys such as "_ORDEN" stay out and therefore never reach
// the database.
const char* const kColumnes[] = {"L_CANAL",   "L_SERIE",   "L_NUM_DOC",  "L_NUM_ALB",   "L_LINEA",    "L_NUM_PCL",
                                 "L_NUM_CLI", "L_NUM_PRO", "L_DTO_GEN",  "L_DTO_PP",    "L_FOR_PAGO", "L_REM_BCO",
                                 "L_FECH_DOC", "L_FECH_ENT", "L_CODIGO", "L_DESCRIP",   "L_ADIC1",    "L_ADIC2",
                                 "L_TIPO_IVA", "L_DTO",     "L_P_UNIT",   "L_CANTIDAD",  "L_IMP_COM",  "L_IMP_BEN",
                                 "L_SECCION", "L_ALMACEN_E", "L_ALMACEN_S", "L_NUM_VEN", "L_ST_STOCK", "L_USUARIO"};

// Each placeholder is ":pu" plus the column name, for example :puL_DTO; Agrupa builds its
// parameter maps with the same prefix.
QString SqlInsert()
{
    QStringList c, v;
    for (const char* k : kColumnes) {
        c << L(k);
        v << L(":pu") + L(k);
    }
    return L("INSERT INTO KDLIN (") + c.join(u',') + L(") VALUES (") + v.join(u',') + L(")");
}

// A blank code or "0" marks a line without an article. Agrupa never merges such lines; each is
// carried over as a line of its own.
bool EsArticle(const QVariantMap& f)
{
    const QString codi = f.value(L("L_CODIGO")).toString().trimmed();
    return !codi.isEmpty() && codi != u"0";
}

}  // namespace

tKDTractamentAlbarans::tKDTractamentAlbarans(tZ72DadesDeThread& parContext) : fContext(parContext) {}

namespace {

// The names must be in the order of the query's columns, since values are fetched by position.
QVariantMap FilaActual(const dal::Query& q, const QStringList& parNoms)
{
    QVariantMap f;
    for (int i = 0; i < parNoms.size(); ++i)
        f.insert(parNoms.at(i), q.Value(i));
    return f;
}

// The delivery-note lines of the run, in the order of the merge, those that meet the condition
// when one is given. False with 40165 when the condition gives anything but true or false.
bool LlegeixLiniesAgrupar(dal::Connection& parConnexio, dal::Transaction& parTransaccio, const QString& parCondicio,
                          QList<QVariantMap>& parFiles, tKDResultatTractament& parResultat)
{
    // Agrupa forms its groups from neighbouring lines, so customer and series must lead the sort;
    // otherwise one customer would be split into several merged notes.
    dal::Query q(parConnexio, L("SELECT * FROM KDLIN WHERE (L_CANAL=:pCanal) ORDER BY L_NUM_CLI, L_SERIE, L_NUM_DOC, L_LINEA"),
                 &parTransaccio);
    q.SetParam(L("pCanal"), L("C2"));
    if (!q.Open())
        throw Exception(q.LastError().message);
    const QString condicio = parCondicio.trimmed();
    std::unique_ptr<tLLAvaluador> av;
    int n = 0;
    // Reports the condition as the field at fault and unlinks the evaluator from the query it
    // reads. Lines already collected are of no use after this: the caller rolls back and drops
    // them.
    const auto refusa = [&] {
        parResultat.IdError = 40165;
        parResultat.Pregunta = L("Expresion_Condiciones");
        parResultat.Error = DonaTextIdioma(40165);
        if (av)
            av->SetQuerySQL(nullptr);
        return false;
    };
    if (!condicio.isEmpty()) {
        av = std::make_unique<tLLAvaluador>();
        av->SetQuerySQL(&q);
        try {
            n = av->Compila(condicio);
        } catch (const std::exception&) {
            return refusa();
        }
    }
    // The column names once, not for every row.
    QStringList noms;
    // Names are put in upper case because the rows are later looked up by upper-case keys.
    for (int i = 0; i < q.FieldCount(); ++i)
        noms << q.FieldName(i).toUpper();
    while (!q.Eof()) {
        bool val = true;
        if (av) {
            try {
                // The evaluator reads its fields from the query's current row, so the condition
                // has to be evaluated before Next moves on.
                av->Avalua(n);
            } catch (const std::exception&) {
                return refusa();
            }
            const QVariant v = av->Resultat(n);
            // A number is not taken as a truth value: a condition such as L_CANTIDAD, which yields
            // an amount, refuses the whole run on the first row instead of picking lines by
            // chance.
            if (v.typeId() != QMetaType::Bool)
                return refusa();
            val = v.toBool();
        }
        if (val)
            parFiles << FilaActual(q, noms);
        // Next also gives false at the normal end of the rows, so the error is checked to keep a
        // broken read from passing for a shorter list, which would merge just part of the notes.
        if (!q.Next() && q.LastError().isError())
            throw Exception(q.LastError().message);
    }
    if (av)
        av->SetQuerySQL(nullptr);
    q.Close();
    return true;
}

}  // namespace

tKDResultatTractament tKDTractamentAlbarans::Agrupa() { return Agrupa(QString()); }

// Works in two phases. First all groups are merged in memory while the keys of the lines read are
// gathered; then those lines are deleted and the merged ones inserted. A refused condition ends
// the run before anything is changed.
tKDResultatTractament tKDTractamentAlbarans::Agrupa(const QString& parCondicio)
{
    tKDResultatTractament r;
    const bool traca = OpcioActiva(&fContext, L("I_TRAZABI"));
    const int decPreu = std::max(0, ValorOpcioEnter(&fContext, L("I_DEC_PREC")));
    dal::TransactionOptions opcions;
    opcions.wait = true;
    opcions.lockTimeout = 10;
    // Declared outside the try block so that the handler below can still roll it back.
    dal::Transaction t(fContext.ConnexioEmpresa(), opcions);
    try {
        tKDOperacioBD op(nullptr, &t);
        QList<QVariantMap> files;
        if (!LlegeixLiniesAgrupar(op.Connexio(), t, parCondicio, files, r)) {
            t.Rollback();
            return r;
        }
        r.LiniesLlegides = int(files.size());
        const QString insert = SqlInsert();
        QList<tKDFilaClau> claus;
        claus.reserve(files.size());
        QList<QVariantMap> noves;
        int i = 0;
        while (i < files.size()) {
            // One group: the lines of one customer and series.
            const QVariant client = files.at(i).value(L("L_NUM_CLI"));
            const QString serie = files.at(i).value(L("L_SERIE")).toString();
            QList<QVariantMap> grup;
            // Takes the run of lines that share customer and series, and leaves i at the first
            // line of the next group. The group has at least one line, because the line at i is
            // compared with its own values.
            for (; i < files.size() && files.at(i).value(L("L_NUM_CLI")) == client &&
                   files.at(i).value(L("L_SERIE")).toString() == serie;
                 ++i)
                grup << files.at(i);
            QList<QVariantMap> registres;
            for (const QVariantMap& f : grup) {
                bool afegida = false;
                if (EsArticle(f)) {
                    // The first merged line that fits takes the quantity. Columns that are not
                    // summed, such as the description, keep the values of the line that came
                    // first.
                    for (QVariantMap& reg : registres) {
                        if (!EsArticle(reg) || reg.value(L("L_CODIGO")).toString().trimmed() !=
                                                    f.value(L("L_CODIGO")).toString().trimmed() ||
                            reg.value(L("L_DTO")).toInt() != f.value(L("L_DTO")).toInt())
                            continue;
                        // With batches on, L_ADIC2 must match as well, since adding up two batches
                        // would lose track of how much belongs to each.
                        if (traca && reg.value(L("L_ADIC2")).toString() != f.value(L("L_ADIC2")).toString())
                            continue;
                        const Money p1 = Mo(reg, "L_P_UNIT"), p2 = Mo(f, "L_P_UNIT");
                        const Money q1 = Mo(reg, "L_CANTIDAD"), q2 = Mo(f, "L_CANTIDAD");
                        Money preu = p1;
                        // Lines of equal price skip the checks inside and are simply added, even
                        // when their quantities cancel out to zero.
                        if (p1 != p2) {
                            if (!AgruparDiferentesPrecios)
                                continue;
                            // The amount is kept: the quantity-weighted price, when the price
                            // decimals hold it exactly; else the lines stay apart.
                            const Money q = q1 + q2;
                            const Money import = MultiplicaMoneda(p1, q1) + MultiplicaMoneda(p2, q2);
                            // Opposite quantities, such as 2 and -2 at different prices, leave
                            // nothing to divide by, so the lines stay apart.
                            if (q.isZero())
                                continue;
                            preu = ArrodoneixMoneda(decPreu, DivideixMoneda(import, q));
                            // With two price decimals, 2 at 10 and 2 at 11 make 42 over 4, exactly
                            // 10.50, and merge. 1 at 10 and 2 at 11 make 32 over 3, rounded to
                            // 10.67; three times that is 32.01, so they stay apart.
                            if (MultiplicaMoneda(preu, q) != import)
                                continue;
                        }
                        reg.insert(L("L_CANTIDAD"), M(q1 + q2));
                        reg.insert(L("L_P_UNIT"), M(preu));
                        reg.insert(L("L_IMP_COM"), M(Mo(reg, "L_IMP_COM") + Mo(f, "L_IMP_COM")));
                        reg.insert(L("L_IMP_BEN"), M(Mo(reg, "L_IMP_BEN") + Mo(f, "L_IMP_BEN")));
                        afegida = true;
                        break;
                    }
                }
                if (!afegida) {
                    QVariantMap reg = f;
                    reg.insert(L("_ORDEN"), int(registres.size()) + 1);
                    registres << reg;
                }
            }
            // The merged note's numbers and date.
            int doc = registres.first().value(L("L_NUM_DOC")).toInt();
            int alb = registres.first().value(L("L_NUM_ALB")).toInt();
            QDate data = registres.first().value(L("L_FECH_DOC")).toDate();
            for (const QVariantMap& reg : registres) {
                const int d = reg.value(L("L_NUM_DOC")).toInt(), a = reg.value(L("L_NUM_ALB")).toInt();
                // Both numbers come from the same line, so they stay a pair. The lowest positive
                // document number wins, and a negative L_NUM_ALB gives way to a positive one: with
                // -3/-3 held, a line with 5/5 takes over, and a later 7/7 does not.
                if ((d > 0 && d < doc) || (a > 0 && alb < 0)) {
                    doc = d;
                    alb = a;
                }
            }
            // The earliest date of the notes merged (lines added to another keep theirs here).
            for (const QVariantMap& f : grup) {
                const QDate dr = f.value(L("L_FECH_DOC")).toDate();
                // An invalid date never wins, and an invalid starting date is replaced by the
                // first valid one.
                if (dr.isValid() && (!data.isValid() || dr < data))
                    data = dr;
            }
            // Sorting comes after the choice of number, which starts from the first line read, and
            // before L_LINEA is given out, so the new order is the one stored. Lines with equal
            // section and code keep their reading order.
            if (OrdenarPorSecciones)
                std::stable_sort(registres.begin(), registres.end(), [](const QVariantMap& a, const QVariantMap& b) {
                    const int sa = a.value(L("L_SECCION")).toInt(), sb = b.value(L("L_SECCION")).toInt();
                    if (sa != sb)
                        return sa < sb;
                    return a.value(L("L_CODIGO")).toString() < b.value(L("L_CODIGO")).toString();
                });
            // The group's lines go by their keys; its merged lines are kept to be written once
            // every group's lines are gone.
            for (const QVariantMap& f : grup) {
                // The hook is told of each line while the keys are gathered, before any delete
                // runs.
                if (OnPas)
                    OnPas(L("ESBORRA"));
                // Four values in the order of the key columns named in ExecutaPerClaus below. They
                // come from the lines as read, because the merged lines get new numbers.
                claus << tKDFilaClau{{f.value(L("L_CANAL")), f.value(L("L_SERIE")), f.value(L("L_NUM_DOC")),
                                      f.value(L("L_LINEA"))},
                                     {}};
            }
            int linia = 0;
            for (QVariantMap reg : registres) {
                reg.insert(L("L_NUM_DOC"), doc);
                reg.insert(L("L_NUM_ALB"), alb);
                // Numbering starts again at 1 for each merged note.
                reg.insert(L("L_LINEA"), ++linia);
                reg.insert(L("L_NUM_PCL"), QVariant());
                reg.insert(L("L_NUM_PRO"), QVariant());
                reg.insert(L("L_FECH_DOC"), data);
                // A blank code is stored as NULL; a "0" is kept as it is.
                if (reg.value(L("L_CODIGO")).toString().trimmed().isEmpty())
                    reg.insert(L("L_CODIGO"), QVariant());
                QVariantMap p;
                for (const char* k : kColumnes)
                    p.insert(L("pu") + L(k), reg.value(L(k)));
                noves << p;
            }
        }
        // Every line read goes in one run of keyed deletes (one statement prepared for them all),
        // then the merged lines go in through one prepared insert; all in the run's transaction.
        ExecutaPerClaus(op, L("DELETE FROM KDLIN"), {}, QString(), QString(),
                        {L("L_CANAL"), L("L_SERIE"), L("L_NUM_DOC"), L("L_LINEA")}, {}, claus);
        for (const QVariantMap& p : noves) {
            if (OnPas)
                OnPas(L("INSEREIX"));
            op.Executa(insert, p);
            ++r.LiniesEscrites;
        }
        if (!t.Commit())
            throw Exception(t.LastError().message);
        // Set after the commit, so Fet means that the merged notes are really stored.
        r.Fet = true;
    } catch (const Exception& e) {
        // A failed statement or commit may have ended the transaction already, hence the test
        // before the rollback.
        if (t.Active())
            t.Rollback();
        r.Error = e.message();
    }
    return r;
}

tKDResultatTractament tKDTractamentAlbarans::PassaAConsum(int parClient)
{
    tKDCanviAlbarans c;
    // The sign chooses the series through SerieDe: -57 means customer 57 of series "_", while 57
    // is looked up in series "A".
    c.ClienteInicial = parClient;
    // A final customer of 0 is not a customer but the sign for consumption documents; an unset one
    // would leave the lines with their own customers.
    c.ClienteFinal = 0;
    return Canvia(c);
}

namespace {

// The user's numbers carry the series in their sign, while the table keeps positive numbers, so
// callers pair this with std::abs.
QString SerieDe(int parNumero) { return parNumero < 0 ? L("_") : L("A"); }

// Zero is not empty: a discount of 0 counts as a real value and replaces the line's own.
bool Buit(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// The values a line is written with by a change by ranges.
struct tKDValorsLinia {
    // Canvia fills this struct by position, so the order of the members must match its
    // initialiser.
    QString Canal;
    QVariant Client, Data, Doc, Alb, Linia, DtoGen, DtoPp, Magatzem, FormaPagament, Remesa, TipusIva, Dto, Comissio,
        Benefici;
};

// The update changes parts of the key itself, so the WHERE clause takes the old key through
// separate parameters ending in _I. L_SERIE is not among the columns set: a moved line keeps its
// series.
const char* const kUpdate =
    "UPDATE KDLIN SET L_CANAL=:puL_CANAL, L_NUM_CLI=:puL_NUM_CLI, L_FECH_DOC=:puL_FECH_DOC, L_NUM_DOC=:puL_NUM_DOC, "
    "L_NUM_ALB=:puL_NUM_ALB, L_LINEA=:puL_LINEA, L_DTO_GEN=:puL_DTO_GEN, L_DTO_PP=:puL_DTO_PP, "
    "L_ALMACEN_S=:puL_ALMACEN_S, L_FOR_PAGO=:puL_FOR_PAGO, L_REM_BCO=:puL_REM_BCO, L_TIPO_IVA=:puL_TIPO_IVA, "
    "L_DTO=:puL_DTO, L_IMP_COM=:puL_IMP_COM, L_IMP_BEN=:puL_IMP_BEN WHERE (L_CANAL=:puL_CANAL_I) AND "
    "(L_SERIE=:puL_SERIE_I) AND (L_NUM_DOC=:puL_NUM_DOC_I) AND (L_LINEA=:puL_LINEA_I)";

}  // namespace

// Each pass of the loop is a complete attempt in a new transaction. A second attempt is made just
// when a consumption number turned out to be taken; success and every other error return at once.
tKDResultatTractament tKDTractamentAlbarans::Canvia(const tKDCanviAlbarans& parCanvi)
{
    const tKDCanviAlbarans& c = parCanvi;
    tKDResultatTractament r;
    for (int intent = 0; intent < std::max(1, MaxIntentsNumeroConsum); ++intent) {
        // Cleared for each attempt, or the lines counted before a rollback would be added to those
        // of the next one.
        r = tKDResultatTractament();
        dal::TransactionOptions opcions;
        opcions.wait = true;
        opcions.lockTimeout = 10;
        dal::Transaction t(fContext.ConnexioEmpresa(), opcions);
        bool repetit = false;
        try {
            tKDOperacioBD op(nullptr, &t);
            const bool consum = c.ClienteFinal && *c.ClienteFinal == 0;
            // The date of the target note, when lines join it without a date of their own.
            QDate dataFinal = c.FechaFinal;
            // Without a given date the lines take that of the target note, from its first line by
            // L_LINEA. If the note has no lines there is no date to take, and the run stops with
            // 40164 on FechaFinal.
            if (c.DocumentoFinal && c.ClienteFinal && !consum && !c.DocumentoInicial && !dataFinal.isValid()) {
                const QVariantList f = op.PrimeraFila(
                    L("SELECT L_FECH_DOC FROM KDLIN WHERE (L_CANAL=:p1) AND (L_SERIE=:p2) AND (L_NUM_ALB=:p3) "
                      "ORDER BY L_LINEA"),
                    {{L("p1"), L("C2")}, {L("p2"), SerieDe(*c.DocumentoFinal)}, {L("p3"), std::abs(*c.DocumentoFinal)}});
                if (f.isEmpty()) {
                    t.Rollback();
                    r.IdError = 40164;
                    r.Pregunta = L("FechaFinal");
                    r.Error = DonaTextIdioma(40164);
                    return r;
                }
                dataFinal = f.first().toDate();
            }
            // The lines picked.
            QString sql = L("SELECT * FROM KDLIN WHERE (L_CANAL=:pCanal)");
            // Each filter below is optional and they add up; with none set, all the lines of
            // channel C2 are taken.
            QVariantMap p{{L("pCanal"), L("C2")}};
            if (c.ClienteInicial) {
                sql += L(" AND (L_SERIE=:pSerie) AND (L_NUM_CLI=:pCliente)");
                p.insert(L("pSerie"), SerieDe(*c.ClienteInicial));
                p.insert(L("pCliente"), std::abs(*c.ClienteInicial));
            }
            if (c.DocumentoInicial) {
                sql += L(" AND (L_SERIE=:pSerieAlb) AND (L_NUM_ALB=:pAlb)");
                p.insert(L("pSerieAlb"), SerieDe(*c.DocumentoInicial));
                p.insert(L("pAlb"), std::abs(*c.DocumentoInicial));
            }
            if (c.FechaInicial.isValid()) {
                sql += L(" AND (L_FECH_DOC=:pData)");
                p.insert(L("pData"), c.FechaInicial);
            }
            sql += L(" ORDER BY L_NUM_CLI, L_SERIE, L_NUM_DOC, L_LINEA");
            // The rows are read in full before the first update, so moving lines cannot alter the
            // set being walked through.
            const QList<QVariantMap> files = op.Files(sql, p);
            r.LiniesLlegides = int(files.size());
            // The document values of the note the lines go to.
            QVariantList defectes;
            if (!c.DocumentoInicial && c.DocumentoFinal && !consum) {
                QString d = L("SELECT L_DTO_GEN, L_DTO_PP, L_ALMACEN_S, L_FOR_PAGO, L_REM_BCO FROM KDLIN WHERE "
                              "(L_CANAL=:p1)");
                QVariantMap pd{{L("p1"), L("C2")}};
                if (c.ClienteInicial) {
                    d += L(" AND (L_SERIE=:p2) AND (L_NUM_CLI=:p3) ORDER BY L_CANAL, L_SERIE, L_NUM_CLI DESC, L_LINEA");
                    pd.insert(L("p2"), SerieDe(*c.ClienteInicial));
                    pd.insert(L("p3"), std::abs(*c.ClienteInicial));
                } else {
                    d += L(" ORDER BY L_CANAL, L_NUM_CLI DESC, L_LINEA");
                }
                defectes = op.PrimeraFila(d, pd);
            }
            // Next line numbers of the notes lines move into, and of the consumption documents.
            QHash<QString, int> seguentLinia;
            QVariant clientConsum;
            QString serieConsum;
            int albConsum = 0, docConsum = 0, liniaConsum = 0;
            for (const QVariantMap& f : files) {
                const QString serie = f.value(L("L_SERIE")).toString();
                tKDValorsLinia v{L("C2"),
                                 f.value(L("L_NUM_CLI")),
                                 f.value(L("L_FECH_DOC")),
                                 f.value(L("L_NUM_DOC")),
                                 f.value(L("L_NUM_ALB")),
                                 f.value(L("L_LINEA")),
                                 f.value(L("L_DTO_GEN")),
                                 f.value(L("L_DTO_PP")),
                                 f.value(L("L_ALMACEN_S")),
                                 f.value(L("L_FOR_PAGO")),
                                 f.value(L("L_REM_BCO")),
                                 f.value(L("L_TIPO_IVA")),
                                 f.value(L("L_DTO")),
                                 f.value(L("L_IMP_COM")),
                                 f.value(L("L_IMP_BEN"))};
                if (c.ClienteFinal && !consum)
                    v.Client = std::abs(*c.ClienteFinal);
                if (dataFinal.isValid())
                    v.Data = dataFinal;
                // Only filled values replace those of the line; an empty one leaves the line's own
                // in place.
                if (!defectes.isEmpty()) {
                    if (!Buit(defectes.value(0)))
                        v.DtoGen = defectes.value(0);
                    if (!Buit(defectes.value(1)))
                        v.DtoPp = defectes.value(1);
                    if (!Buit(defectes.value(2)))
                        v.Magatzem = defectes.value(2);
                    if (!Buit(defectes.value(3)))
                        v.FormaPagament = defectes.value(3);
                    if (!Buit(defectes.value(4)))
                        v.Remesa = defectes.value(4);
                }
                if (consum) {
                    const int client = std::abs(f.value(L("L_NUM_CLI")).toInt());
                    // Relies on the sort by customer and series: a change in either starts a new
                    // document. The holder starts out invalid, so the first line also gets here.
                    if (f.value(L("L_NUM_CLI")) != clientConsum || serie != serieConsum) {
                        // The customer's first line: its consumption document.
                        clientConsum = f.value(L("L_NUM_CLI"));
                        serieConsum = serie;
                        const QVariantList n = op.PrimeraFila(
                            L("SELECT COALESCE(MAX(L_NUM_ALB), 0), (SELECT COALESCE(MAX(L_NUM_DOC), 0) FROM KDLIN "
                              "WHERE (L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE)) FROM KDLIN WHERE "
                              "(L_NUM_CLI=:pL_NUM_CLI) AND (L_CANAL=:pL_CANAL2) AND (L_SERIE=:pL_SERIE2)"),
                            {{L("pL_CANAL"), L("C4")}, {L("pL_SERIE"), serie}, {L("pL_NUM_CLI"), client},
                             {L("pL_CANAL2"), L("C4")}, {L("pL_SERIE2"), serie}});
                        // L_NUM_ALB counts per customer and L_NUM_DOC across the whole series. If
                        // the customer's highest note is 3 and the series has reached document 20,
                        // this gives 4 and 21. The next customer gets 22, because the query sees
                        // the lines this transaction has already moved.
                        albConsum = n.value(0).toInt() + 1;
                        docConsum = n.value(1).toInt() + 1;
                        liniaConsum = 0;
                        if (c.DocumentoFinal) {
                            // A number asked for replaces the counted one. If the customer already
                            // has that consumption note, the lines join its document after its
                            // last line; -1 says there is none, and the new document number
                            // stands.
                            albConsum = std::abs(*c.DocumentoFinal);
                            const QVariantList e = op.PrimeraFila(
                                L("SELECT COALESCE(MAX(L_NUM_DOC),-1), COALESCE(MAX(L_LINEA),0)\n"
                                  "FROM KDLIN WHERE (L_NUM_CLI=:pL_NUM_CLI) AND (L_CANAL=:pL_CANAL) AND "
                                  "(L_SERIE=:pL_SERIE) AND (L_NUM_ALB=:pL_NUM_ALB)"),
                                {{L("pL_NUM_CLI"), client}, {L("pL_CANAL"), L("C4")}, {L("pL_SERIE"), serie},
                                 {L("pL_NUM_ALB"), albConsum}});
                            if (e.value(0).toInt() != -1) {
                                docConsum = e.value(0).toInt();
                                liniaConsum = e.value(1).toInt();
                            }
                        }
                    }
                    v.Canal = L("C4");
                    v.Client = client;
                    v.Doc = docConsum;
                    v.Alb = albConsum;
                    v.Linia = ++liniaConsum;
                    // Consumption lines keep code, quantity and price but drop the commercial
                    // terms: discounts, commission and profit become zero, and payment method,
                    // remittance and VAT type are cleared.
                    v.DtoGen = v.DtoPp = v.Comissio = v.Benefici = M(Money());
                    v.FormaPagament = QString();
                    v.Remesa = v.TipusIva = 0;
                    v.Dto = M(Money());
                } else if (c.DocumentoFinal && std::abs(*c.DocumentoFinal) != f.value(L("L_NUM_DOC")).toInt()) {
                    // Another note: L_NUM_DOC moves with L_NUM_ALB, after the last line of the note.
                    const int nou = std::abs(*c.DocumentoFinal);
                    const QString clau = serie + u'|' + QString::number(nou);
                    if (!seguentLinia.contains(clau))
                        seguentLinia.insert(
                            clau, op.PrimeraFila(L("SELECT COALESCE(MAX(L_LINEA),0) FROM KDLIN WHERE (L_CANAL=:p1) AND "
                                                   "(L_SERIE=:p2) AND (L_NUM_DOC=:p3)"),
                                                 {{L("p1"), L("C2")}, {L("p2"), serie}, {L("p3"), nou}})
                                      .value(0)
                                      .toInt());
                    v.Doc = v.Alb = nou;
                    v.Linia = ++seguentLinia[clau];
                } else if (c.DocumentoFinal) {
                    // The line is already in the target document, so it keeps its place and just
                    // its L_NUM_ALB is brought level with L_NUM_DOC.
                    v.Alb = v.Doc;
                }
                // Compares by meaning, not by storage type: text without outer blanks, dates as
                // dates, and the rest as Money, so an integer 5 equals a stored decimal 5. Null
                // equals nothing but null.
                const auto igual = [&](const QVariant& a, const char* camp) {
                    const QVariant b = f.value(L(camp));
                    if (a.isNull() || b.isNull())
                        return a.isNull() == b.isNull();
                    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
                        return a.toString().trimmed() == b.toString().trimmed();
                    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
                        return a.toDate() == b.toDate();
                    return VariantAMoneda(a) == VariantAMoneda(b);
                };
                // A line that would not change is neither updated nor counted as written. VAT
                // type, line discount, commission and profit need no test: they change just on the
                // way to consumption, where the channel already differs.
                if (v.Canal == f.value(L("L_CANAL")).toString() && igual(v.Client, "L_NUM_CLI") &&
                    igual(v.Data, "L_FECH_DOC") && igual(v.Doc, "L_NUM_DOC") && igual(v.Alb, "L_NUM_ALB") &&
                    igual(v.Linia, "L_LINEA") && igual(v.DtoGen, "L_DTO_GEN") && igual(v.DtoPp, "L_DTO_PP") &&
                    igual(v.Magatzem, "L_ALMACEN_S") && igual(v.FormaPagament, "L_FOR_PAGO") &&
                    igual(v.Remesa, "L_REM_BCO"))
                    continue;
                if (OnPas)
                    OnPas(L("MOU"));
                const QVariantMap pu{{L("puL_CANAL"), v.Canal},          {L("puL_NUM_CLI"), v.Client},
                                     {L("puL_FECH_DOC"), v.Data},        {L("puL_NUM_DOC"), v.Doc},
                                     {L("puL_NUM_ALB"), v.Alb},          {L("puL_LINEA"), v.Linia},
                                     {L("puL_DTO_GEN"), v.DtoGen},       {L("puL_DTO_PP"), v.DtoPp},
                                     {L("puL_ALMACEN_S"), v.Magatzem},   {L("puL_FOR_PAGO"), v.FormaPagament},
                                     {L("puL_REM_BCO"), v.Remesa},       {L("puL_TIPO_IVA"), v.TipusIva},
                                     {L("puL_DTO"), v.Dto},              {L("puL_IMP_COM"), v.Comissio},
                                     {L("puL_IMP_BEN"), v.Benefici},     {L("puL_CANAL_I"), L("C2")},
                                     {L("puL_SERIE_I"), serie},          {L("puL_NUM_DOC_I"), f.value(L("L_NUM_DOC"))},
                                     {L("puL_LINEA_I"), f.value(L("L_LINEA"))}};
                dal::DbError e;
                // Intenta hands the error back instead of raising it, so that a repeated key can
                // be told from other failures.
                if (!op.Intenta(L(kUpdate), pu, e)) {
                    // Another workstation took the consumption number: the run starts again.
                    if (consum && EsClauRepetidaBD(e, op.Motor())) {
                        repetit = true;
                        break;
                    }
                    LlencaErrorBD(QString(), e);
                }
                ++r.LiniesEscrites;
            }
            if (repetit) {
                // The rollback also undoes the lines already moved in this attempt, so the next
                // one reads them on C2 again and works out new numbers.
                t.Rollback();
                continue;
            }
            if (!t.Commit())
                throw Exception(t.LastError().message);
            r.Fet = true;
            return r;
        } catch (const Exception& e) {
            if (t.Active())
                t.Rollback();
            r.Error = e.message();
            // The rollback took back whatever had been moved, so the count must not claim it.
            r.LiniesEscrites = 0;
            return r;
        }
    }
    // Reached when each attempt allowed by MaxIntentsNumeroConsum met a repeated number.
    r.Fet = false;
    r.LiniesEscrites = 0;
    r.Error = L("No se ha podido numerar el documento de consumo.");
    return r;
}

// Returns 0 when the number can be used, 39970 when it is missing, not a number or not found, and
// 39971 when the two ends of the range are the wrong way round. parAltre is the other end, and
// parEsFinal tells whether parValor is the upper one.
int ComprovaNumeroDocument(tZ72DadesDeThread& parContext, const QString& parCanal, const QString& parSerie,
                           const QString& parValor, const QString& parAltre, bool parEsFinal)
{
    const QString valor = parValor.trimmed(), altre = parAltre.trimmed();
    bool ok = false;
    const int n = valor.toInt(&ok);
    // Leaving both ends blank is valid; a blank beside a filled end is not.
    if (valor.isEmpty())
        return altre.isEmpty() ? 0 : 39970;
    if (!ok)
        return 39970;
    tKDOperacioBD op(&parContext.ConnexioEmpresa());
    const QVariantList f =
        parCanal.trimmed() == u"C2"
            ? op.PrimeraFila(L("SELECT L_NUM_ALB FROM KDLIN WHERE (L_CANAL='C2') AND (L_SERIE=:p1) AND (L_NUM_ALB=:p2) "
                               "ORDER BY L_LINEA"),
                             {{L("p1"), SerieDe(n)}, {L("p2"), std::abs(n)}})
            : op.PrimeraFila(L("SELECT F_CANAL, F_SERIE, F_NUM_FAC FROM KDFAC WHERE (F_CANAL='C') AND (F_SERIE=:p1) AND "
                               "(F_NUM_FAC=:p2)"),
                             {{L("p1"), parSerie}, {L("p2"), n}});
    // Here op works on the connection and not on a caller's transaction, so the read is closed
    // before the result is judged.
    op.Confirma();
    if (f.isEmpty())
        return 39970;
    bool okAltre = false;
    const int m = altre.toInt(&okAltre);
    // Equal ends pass, as a range of one document. If the other end is blank or not a number, the
    // order is not checked.
    if (okAltre && (parEsFinal ? n < m : m < n))
        return 39971;
    return 0;
}

}  // namespace kdvecl
