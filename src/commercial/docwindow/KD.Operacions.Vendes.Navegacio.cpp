/*
 * Runs single-row lookups on the company connection for the last document, the last invoice or the
 * next article variant, and keeps lines that must be given back to other documents. Each lookup
 * picks an SQL text, binds its values and reads one row through PrimeraFila, treating no row as
 * nothing found. tKDLiniesImportades collects rows with Afegeix, and Retorna writes them back in
 * one transaction, using Documents to find which documents need their levy lines redone. Retorna
 * empties the list only after the commit, so a failed call can be repeated.
 */
#include "KD.Operacions.Vendes.Navegacio.h"

#include "KD.Calc.Schema.h"
#include "KD.Defs.Articles.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Operacions.VECL_B.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Util.Exception.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace kdvecl {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The first row of a read on the company connection (empty: none).
QVariantList PrimeraFila(tZ72DadesDeThread& ctx, const QString& sql, const QVariantMap& p)
{
    tKDOperacioBD op(&ctx.ConnexioEmpresa());
    return op.PrimeraFila(sql, p);
}

}  // namespace

// The SQL text depends on side and type, but all the variants share the same parameter names, so
// one map serves them. Sales orders and purchase delivery notes are sorted by L_NUM_ALB while
// L_NUM_DOC is returned: of two rows with L_NUM_DOC 12 and 15 whose L_NUM_ALB are 40 and 38, the
// answer is 12.
QString UltimDocumentPart(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat, tTipusDocument parTipus,
                          const QString& parSerie, int parPart, bool parPreclient)
{
    const bool venda = parCostat == eVenda;
    QString sql;
    if (venda && parTipus == eComanda)
        sql = L("SELECT L_NUM_DOC FROM KDLIN WHERE (L_CANAL=:canal) AND (L_SERIE=:serie) AND (L_NUM_CLI=:part) "
                "ORDER BY L_NUM_ALB DESC,L_SERIE DESC,L_NUM_CLI DESC {LIMIT(1)}");
    else if (!venda && parTipus == eAlbara)
        sql = L("SELECT L_NUM_DOC FROM KDLIN WHERE (L_CANAL=:canal) AND (L_SERIE=:serie) AND (L_NUM_PRO=:part) "
                "ORDER BY L_NUM_ALB DESC {LIMIT(1)}");
    else {
        // A column name cannot be bound as a parameter, so it is joined into the text; it comes
        // from three fixed literals and not from a caller's value.
        const char* camp = !venda ? "L_NUM_PRO" : (parPreclient ? "L_NUM_PCL" : "L_NUM_CLI");
        sql = L("SELECT L_NUM_DOC FROM KDLIN WHERE (L_CANAL=:canal) AND (L_SERIE=:serie) AND (") + L(camp) +
              L("=:part) ORDER BY L_NUM_DOC DESC {LIMIT(1)}");
    }
    const QVariantList f = PrimeraFila(parContext, sql,
                                       {{L("canal"), Canal(parCostat, parTipus)},
                                        {L("serie"), SerieActual(parCostat, parTipus, parSerie)},
                                        {L("part"), std::abs(parPart)}});
    if (f.isEmpty() || f.value(0).isNull())
        return {};
    return QString::number(f.value(0).toLongLong());
}

// The numbers do not follow the order of the types, so they are listed one by one. A template has
// a message on the sales side only; on purchases it gets 0.
int MissatgeSenseUltimDocument(tEstatCompraVenda parCostat, tTipusDocument parTipus)
{
    if (parCostat == eVenda) {
        switch (parTipus) {
        case ePlantilla: return 39623;
        case ePressupost: return 39625;
        case eComanda: return 39626;
        case eAlbara: return 39624;
        default: return 0;
        }
    }
    switch (parTipus) {
    case ePressupost: return 39627;
    case eComanda: return 39628;
    case eAlbara: return 39629;
    default: return 0;
    }
}

tKDUltimaFactura UltimaFactura(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat, const QString& parSerie,
                               int parPart)
{
    const bool venda = parCostat == eVenda;
    tKDUltimaFactura r;
    QVariantMap p{{L("lletra"), venda ? L("C") : L("P")}, {L("serie"), parSerie}};
    QString sql;
    if (parPart != 0) {
        // Only the texts for one party contain :part, so it is bound only here. The sign is
        // dropped: -25 looks for party 25.
        p.insert(L("part"), std::abs(parPart));
        sql = venda ? L("SELECT F_NUM_FAC FROM KDFAC WHERE F_CANAL=:lletra AND F_SERIE=:serie AND F_NUM_CLI=:part "
                        "ORDER BY F_NUM_FAC DESC {LIMIT(1)}")
                    : L("SELECT F_NUM_FCO FROM KDFAC WHERE F_CANAL=:lletra AND F_SERIE=:serie AND F_NUM_PRO=:part "
                        "ORDER BY F_NUM_FAC DESC {LIMIT(1)}");
    } else {
        sql = venda ? L("SELECT F_NUM_FAC,F_NUM_CLI FROM KDFAC WHERE F_CANAL=:lletra AND F_SERIE=:serie "
                        "ORDER BY F_NUM_FAC DESC {LIMIT(1)}")
                    : L("SELECT F_NUM_FAC,F_NUM_PRO FROM KDFAC WHERE F_CANAL=:lletra AND F_SERIE=:serie "
                        "ORDER BY F_NUM_FAC DESC {LIMIT(1)}");
    }
    const QVariantList f = PrimeraFila(parContext, sql, p);
    if (f.isEmpty() || f.value(0).isNull())
        return r;
    r.Trobada = true;
    if (parPart != 0) {
        // F_NUM_FCO is kept as trimmed text, not passed through an integer as F_NUM_FAC is, and a
        // blank one counts as not found. Part stays filled in that case, so callers have to test
        // Trobada first.
        r.Numero = venda ? QString::number(f.value(0).toLongLong()) : f.value(0).toString().trimmed();
        r.Part = std::abs(parPart);
        if (r.Numero.isEmpty())
            r.Trobada = false;
    } else {
        r.Numero = QString::number(f.value(0).toLongLong());
        r.Part = f.value(1).toInt();
    }
    return r;
}

bool HiHaVariantSeguent(tZ72DadesDeThread& parContext, const QString& parCodi)
{
    if (parCodi.trimmed().isEmpty())
        return false;
    // The strict comparison skips parCodi itself, and parCodi need not exist in KDART for the next
    // code to be found.
    const QVariantList f = PrimeraFila(parContext,
                                       L("SELECT A_CODIGO FROM KDART WHERE (A_CODIGO>:p1) ORDER BY A_CODIGO {LIMIT(1)}"),
                                       {{L("p1"), parCodi}});
    if (f.isEmpty())
        return false;
    QString base, talla, color, baseSeguent;
    SeparaCodiTallaColor(parCodi, base, talla, color);
    SeparaCodiTallaColor(f.value(0).toString(), baseSeguent, talla, color);
    // Without the empty check, two codes that both yield no base would compare equal and pass for
    // variants.
    return !base.isEmpty() && base == baseSeguent;
}

// --- Lines taken from other documents ------------------------------------------------------------

void tKDLiniesImportades::Afegeix(const QVariantMap& parCamps, bool parEsborrada)
{
    Fila f;
    // Retorna looks fields up by upper-case name, so the keys are raised here; otherwise a field
    // stored as l_canal would go back as null.
    for (auto it = parCamps.cbegin(); it != parCamps.cend(); ++it)
        f.Camps.insert(it.key().toUpper(), it.value());
    f.Esborrada = parEsborrada;
    fFiles.append(f);
}

bool tKDLiniesImportades::Document::operator<(const Document& o) const
{
    return std::tie(Canal, Serie, Numero) < std::tie(o.Canal, o.Serie, o.Numero);
}

QList<tKDLiniesImportades::Document> tKDLiniesImportades::Documents() const
{
    // The set drops duplicates through operator<, which therefore has to compare all three key
    // fields.
    std::set<Document> docs;
    for (const Fila& f : fFiles)
        docs.insert({f.Camps.value(L("L_CANAL")).toString(), f.Camps.value(L("L_SERIE")).toString(),
                     f.Camps.value(L("L_NUM_DOC")).toInt()});
    return QList<Document>(docs.begin(), docs.end());
}

bool tKDLiniesImportades::Retorna(tZ72DadesDeThread& parContext, bool parRegeneraTaxes, bool parPagaImpost,
                                  QString& parError)
{
    parError.clear();
    if (fFiles.isEmpty())
        return true;
    // The line table's fields in table order, as the dictionary defines them.
    QStringList camps;
    if (parContext.Taules.size() > size_t(NumTaulaKDLIN)) {
        const tZ72DefinicioCamps& d = parContext.Taules.at(NumTaulaKDLIN).DefCamps;
        for (int i = 0; i < d.Count(); ++i)
            if (d.Items(i))
                camps << d.Items(i)->NomCamp.toUpper();
    }
    // Without field definitions the INSERT would have no columns, so the call stops before a
    // transaction is opened.
    if (camps.isEmpty()) {
        parError = L("KDLIN sin definición de campos");
        return false;
    }
    QStringList valors;
    // Placeholders are numbered by position in camps: three fields give VALUES (:v0,:v1,:v2), and
    // the insert loop below fills them by the same index.
    for (int i = 0; i < camps.size(); ++i)
        valors << L(":v") + QString::number(i);
    const QString sqlInsert =
        L("INSERT INTO KDLIN (") + camps.join(QLatin1Char(',')) + L(") VALUES (") + valors.join(QLatin1Char(',')) + L(")");
    const QString sqlUpdate = L("UPDATE KDLIN SET L_CANTIDAD=:cantidad WHERE (L_CANAL=:canal) AND (L_SERIE=:serie) "
                                "AND (L_NUM_DOC=:numdoc) AND (L_LINEA=:linea)");

    dal::TransactionOptions opcions;
    opcions.wait = true;
    opcions.lockTimeout = 10;
    dal::Transaction t(parContext.ConnexioEmpresa(), opcions);
    auto falla = [&](const QString& e) {
        // Start itself may have failed, so the rollback runs only on a transaction that is active.
        if (t.Active())
            t.Rollback();
        parError = e;
        return false;
    };
    try {
        if (!t.Start())
            throw Exception(t.LastError().message);
        // Each statement is prepared once and run for every row it takes.
        dal::Query insert(parContext.ConnexioEmpresa(), sqlInsert, &t);
        dal::Query update(parContext.ConnexioEmpresa(), sqlUpdate, &t);
        auto executa = [](dal::Query& q) {
            if (!q.Exec())
                throw Exception(q.LastError().message + L("\n") + q.SQL());
        };
        for (const Fila& f : fFiles) {
            if (!f.Esborrada)
                continue;
            if (OnPas)
                OnPas(L("INSERT"));
            // Each value goes back with the type it was read with; a field it lacks as null.
            for (int i = 0; i < camps.size(); ++i)
                insert.SetParam(L("v") + QString::number(i), f.Camps.value(camps.at(i)));
            executa(insert);
        }
        for (const Fila& f : fFiles) {
            if (f.Esborrada)
                continue;
            if (OnPas)
                OnPas(L("UPDATE"));
            // The saved quantity is written as an absolute value, not added to the current one, so
            // repeating the call cannot count it twice.
            update.SetParam(L("cantidad"), f.Camps.value(L("L_CANTIDAD")));
            update.SetParam(L("canal"), f.Camps.value(L("L_CANAL")));
            update.SetParam(L("serie"), f.Camps.value(L("L_SERIE")));
            update.SetParam(L("numdoc"), f.Camps.value(L("L_NUM_DOC")));
            update.SetParam(L("linea"), f.Camps.value(L("L_LINEA")));
            executa(update);
        }
        if (parRegeneraTaxes)
            for (const Document& d : Documents()) {
                if (OnPas)
                    OnPas(L("TAXES"));
                tKDVECL_B::GeneraLiniesCERoIBEEoPuntVerdaFitxerSiCal(parContext, d.Canal, d.Serie, d.Numero,
                                                                    parPagaImpost, &t);
            }
        if (!t.Commit())
            throw Exception(t.LastError().message);
    } catch (const Exception& e) {
        // Leaving the try block has already destroyed both queries, so neither of them outlives
        // the transaction's rollback.
        return falla(e.message());
    } catch (const std::exception& e) {
        return falla(QString::fromUtf8(e.what()));
    }
    fFiles.clear();
    return true;
}

}  // namespace kdvecl
