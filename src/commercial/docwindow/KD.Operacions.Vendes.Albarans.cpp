#include "KD.Operacions.Vendes.Albarans.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.OperacioBD.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QList>
#include <QVariantMap>
#include <algorithm>

namespace kdvecl {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
QVariant M(Money m) { return QVariant::fromValue(m); }
Money Mo(const QVariantMap& f, const char* c) { return VariantAMoneda(f.value(L(c))); }

const char* const kColumnes[] = {"L_CANAL",   "L_SERIE",   "L_NUM_DOC",  "L_NUM_ALB",   "L_LINEA",    "L_NUM_PCL",
                                 "L_NUM_CLI", "L_NUM_PRO", "L_DTO_GEN",  "L_DTO_PP",    "L_FOR_PAGO", "L_REM_BCO",
                                 "L_FECH_DOC", "L_FECH_ENT", "L_CODIGO", "L_DESCRIP",   "L_ADIC1",    "L_ADIC2",
                                 "L_TIPO_IVA", "L_DTO",     "L_P_UNIT",   "L_CANTIDAD",  "L_IMP_COM",  "L_IMP_BEN",
                                 "L_SECCION", "L_ALMACEN_E", "L_ALMACEN_S", "L_NUM_VEN", "L_ST_STOCK", "L_USUARIO"};

QString SqlInsert()
{
    QStringList c, v;
    for (const char* k : kColumnes) {
        c << L(k);
        v << L(":pu") + L(k);
    }
    return L("INSERT INTO KDLIN (") + c.join(u',') + L(") VALUES (") + v.join(u',') + L(")");
}

bool EsArticle(const QVariantMap& f)
{
    const QString codi = f.value(L("L_CODIGO")).toString().trimmed();
    return !codi.isEmpty() && codi != u"0";
}

}  // namespace

tKDTractamentAlbarans::tKDTractamentAlbarans(tZ72DadesDeThread& parContext) : fContext(parContext) {}

tKDResultatTractament tKDTractamentAlbarans::Agrupa()
{
    tKDResultatTractament r;
    const bool traca = OpcioActiva(&fContext, L("I_TRAZABI"));
    const int decPreu = std::max(0, ValorOpcioEnter(&fContext, L("I_DEC_PREC")));
    dal::TransactionOptions opcions;
    opcions.wait = true;
    opcions.lockTimeout = 10;
    dal::Transaction t(fContext.ConnexioEmpresa(), opcions);
    try {
        tKDOperacioBD op(nullptr, &t);
        const QList<QVariantMap> files =
            op.Files(L("SELECT * FROM KDLIN WHERE (L_CANAL=:pCanal) ORDER BY L_NUM_CLI, L_SERIE, L_NUM_DOC, L_LINEA"),
                     {{L("pCanal"), L("C2")}});
        r.LiniesLlegides = int(files.size());
        const QString insert = SqlInsert();
        int i = 0;
        while (i < files.size()) {
            // One group: the lines of one customer and series.
            const QVariant client = files.at(i).value(L("L_NUM_CLI"));
            const QString serie = files.at(i).value(L("L_SERIE")).toString();
            QList<QVariantMap> grup;
            for (; i < files.size() && files.at(i).value(L("L_NUM_CLI")) == client &&
                   files.at(i).value(L("L_SERIE")).toString() == serie;
                 ++i)
                grup << files.at(i);
            QList<QVariantMap> registres;
            for (const QVariantMap& f : grup) {
                bool afegida = false;
                if (EsArticle(f)) {
                    for (QVariantMap& reg : registres) {
                        if (!EsArticle(reg) || reg.value(L("L_CODIGO")).toString().trimmed() !=
                                                    f.value(L("L_CODIGO")).toString().trimmed() ||
                            reg.value(L("L_DTO")).toInt() != f.value(L("L_DTO")).toInt())
                            continue;
                        if (traca && reg.value(L("L_ADIC2")).toString() != f.value(L("L_ADIC2")).toString())
                            continue;
                        const Money p1 = Mo(reg, "L_P_UNIT"), p2 = Mo(f, "L_P_UNIT");
                        const Money q1 = Mo(reg, "L_CANTIDAD"), q2 = Mo(f, "L_CANTIDAD");
                        Money preu = p1;
                        if (p1 != p2) {
                            if (!AgruparDiferentesPrecios)
                                continue;
                            // The amount is kept: the quantity-weighted price, when the price
                            // decimals hold it exactly; else the lines stay apart.
                            const Money q = q1 + q2;
                            const Money import = MultiplicaMoneda(p1, q1) + MultiplicaMoneda(p2, q2);
                            if (q.isZero())
                                continue;
                            preu = ArrodoneixMoneda(decPreu, DivideixMoneda(import, q));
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
                if ((d > 0 && d < doc) || (a > 0 && alb < 0)) {
                    doc = d;
                    alb = a;
                }
            }
            // The earliest date of the notes merged (lines added to another keep theirs here).
            for (const QVariantMap& f : grup) {
                const QDate dr = f.value(L("L_FECH_DOC")).toDate();
                if (dr.isValid() && (!data.isValid() || dr < data))
                    data = dr;
            }
            if (OrdenarPorSecciones)
                std::stable_sort(registres.begin(), registres.end(), [](const QVariantMap& a, const QVariantMap& b) {
                    const int sa = a.value(L("L_SECCION")).toInt(), sb = b.value(L("L_SECCION")).toInt();
                    if (sa != sb)
                        return sa < sb;
                    return a.value(L("L_CODIGO")).toString() < b.value(L("L_CODIGO")).toString();
                });
            // Deletes and inserts of the group, in the run's one transaction.
            for (const QVariantMap& f : grup) {
                if (OnPas)
                    OnPas(L("ESBORRA"));
                op.Executa(L("DELETE FROM KDLIN WHERE (L_CANAL=:pdL_CANAL_I) AND (L_SERIE=:pdL_SERIE_I) AND "
                             "(L_NUM_DOC=:pdL_NUM_DOC_I) AND (L_LINEA=:pdL_LINEA_I)"),
                           {{L("pdL_CANAL_I"), f.value(L("L_CANAL"))}, {L("pdL_SERIE_I"), f.value(L("L_SERIE"))},
                            {L("pdL_NUM_DOC_I"), f.value(L("L_NUM_DOC"))}, {L("pdL_LINEA_I"), f.value(L("L_LINEA"))}});
            }
            int linia = 0;
            for (QVariantMap reg : registres) {
                if (OnPas)
                    OnPas(L("INSEREIX"));
                reg.insert(L("L_NUM_DOC"), doc);
                reg.insert(L("L_NUM_ALB"), alb);
                reg.insert(L("L_LINEA"), ++linia);
                reg.insert(L("L_NUM_PCL"), QVariant());
                reg.insert(L("L_NUM_PRO"), QVariant());
                reg.insert(L("L_FECH_DOC"), data);
                if (reg.value(L("L_CODIGO")).toString().trimmed().isEmpty())
                    reg.insert(L("L_CODIGO"), QVariant());
                QVariantMap p;
                for (const char* k : kColumnes)
                    p.insert(L("pu") + L(k), reg.value(L(k)));
                op.Executa(insert, p);
                ++r.LiniesEscrites;
            }
        }
        if (!t.Commit())
            throw Exception(t.LastError().message);
        r.Fet = true;
    } catch (const Exception& e) {
        if (t.Active())
            t.Rollback();
        r.Error = e.message();
    }
    return r;
}

tKDResultatTractament tKDTractamentAlbarans::PassaAConsum(int parClient)
{
    tKDResultatTractament r;
    const QString serie = parClient < 0 ? L("_") : L("A");
    const int client = std::abs(parClient);
    for (int intent = 0; intent < std::max(1, MaxIntentsNumeroConsum); ++intent) {
        dal::TransactionOptions opcions;
        opcions.wait = true;
        opcions.lockTimeout = 10;
        dal::Transaction t(fContext.ConnexioEmpresa(), opcions);
        bool repetit = false;
        try {
            tKDOperacioBD op(nullptr, &t);
            const QList<QVariantMap> files = op.Files(
                L("SELECT * FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_CLI=:pCliente) "
                  "ORDER BY L_NUM_CLI, L_SERIE, L_NUM_DOC, L_LINEA"),
                {{L("pCanal"), L("C2")}, {L("pSerie"), serie}, {L("pCliente"), client}});
            r.LiniesLlegides = int(files.size());
            if (files.isEmpty()) {
                t.Rollback();
                r.Fet = true;
                return r;
            }
            const QVariantList n = op.PrimeraFila(
                L("SELECT COALESCE(MAX(L_NUM_ALB), 0), (SELECT COALESCE(MAX(L_NUM_DOC), 0) FROM KDLIN WHERE "
                  "(L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE)) FROM KDLIN WHERE (L_NUM_CLI=:pL_NUM_CLI) AND "
                  "(L_CANAL=:pL_CANAL2) AND (L_SERIE=:pL_SERIE2)"),
                {{L("pL_CANAL"), L("C4")}, {L("pL_SERIE"), serie}, {L("pL_NUM_CLI"), client},
                 {L("pL_CANAL2"), L("C4")}, {L("pL_SERIE2"), serie}});
            const int alb = n.value(0).toInt() + 1;
            const int doc = n.value(1).toInt() + 1;
            int linia = 0;
            for (const QVariantMap& f : files) {
                if (OnPas)
                    OnPas(L("MOU"));
                dal::DbError e;
                const QVariantMap p{{L("puL_CANAL"), L("C4")},          {L("puL_NUM_CLI"), client},
                                    {L("puL_NUM_DOC"), doc},            {L("puL_NUM_ALB"), alb},
                                    {L("puL_LINEA"), ++linia},          {L("puL_CANAL_I"), L("C2")},
                                    {L("puL_SERIE_I"), serie},          {L("puL_NUM_DOC_I"), f.value(L("L_NUM_DOC"))},
                                    {L("puL_LINEA_I"), f.value(L("L_LINEA"))}};
                if (!op.Intenta(L("UPDATE KDLIN SET L_CANAL=:puL_CANAL, L_NUM_CLI=:puL_NUM_CLI, L_NUM_DOC=:puL_NUM_DOC, "
                                  "L_NUM_ALB=:puL_NUM_ALB, L_LINEA=:puL_LINEA, L_DTO_GEN=0, L_DTO_PP=0, L_FOR_PAGO='', "
                                  "L_REM_BCO=0, L_TIPO_IVA=0, L_DTO=0, L_IMP_COM=0, L_IMP_BEN=0 WHERE "
                                  "(L_CANAL=:puL_CANAL_I) AND (L_SERIE=:puL_SERIE_I) AND (L_NUM_DOC=:puL_NUM_DOC_I) "
                                  "AND (L_LINEA=:puL_LINEA_I)"),
                                p, e)) {
                    // Another workstation took the number: start again with the next one.
                    if (EsClauRepetidaBD(e, op.Motor())) {
                        repetit = true;
                        break;
                    }
                    LlencaErrorBD(QString(), e);
                }
                ++r.LiniesEscrites;
            }
            if (repetit) {
                t.Rollback();
                r.LiniesEscrites = 0;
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
            return r;
        }
    }
    r.Error = L("No se ha podido numerar el documento de consumo.");
    return r;
}

}  // namespace kdvecl
