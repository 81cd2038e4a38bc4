// The levy block at the end of a stored document: a blank separator line, then one special-tax
// line ("CER" or "IBEE") per VAT type, or one green-dot line with the document's total fee.
#include "KD.Operacions.VECL_B.h"

#include "KD.Defs.Articles.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <array>
#include <memory>

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

// Null, invalid and EsVariantNull values all read as an empty text, so the comparisons with codes
// and descriptions further down need no null check of their own.
QString Text(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || EsVariantNull(v))
        return QString();
    return v.toString();
}

// Accepts whatever type the column came back as: null gives a default Money, a Money is taken as
// it is, and anything else goes through its text, which has to use the point as decimal mark.
Money Import(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Money();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    return TextAMonedaAmbPunt(v.toString().trimmed());
}

// Sums for one VAT type: import is the tax amount and quantitat the units that carried it, and
// their quotient becomes the unit price of the tax line. usat stays false until a line with a
// non-zero unit tax arrives.
struct Acumulador {
    Money import;
    Money quantitat;
    bool usat = false;
};

// The green-dot text of a language; the program's own text while no catalogue is open.
QString TextPuntVerd(int idioma)
{
    // A returned text equal to the number itself counts as no text, so the result is never empty.
    // That matters because stored lines are recognised by this text as a prefix, and an empty
    // prefix would match every description.
    const QString t = DonaTextIdioma(39572, idioma).trimmed();
    return t.isEmpty() || t == u"39572" ? QStringLiteral("Punto Verde:") : t;
}

// Runs one statement in the transaction; raises the engine's message on failure.
void Executa(dal::Connection& c, dal::Transaction* t, const QString& sql, const QVariantMap& p)
{
    dal::Query q(c, sql, t);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Exec())
        throw Exception(q.LastError().message);
}

}  // namespace

// Totals the levy from the stored rows, then reuses the rows of an old block, inserts what is
// lacking and deletes what is left over. The document's lines must therefore already be written in
// the same transaction. Failures leave as exceptions, and only a transaction begun here is
// committed or rolled back here.
void tKDVECL_B::GeneraLiniesCERoIBEEoPuntVerdaFitxerSiCal(tZ72DadesDeThread& parContext, const QString& parCanal,
                                                          const QString& parSerie, int parNumDoc, bool parPagaImpost,
                                                          dal::Transaction* parTransaccio)
{
    const bool sucre = ImpostSucreActiu(&parContext);
    // The tax needs both a party that pays it and an active mode, and the green dot is considered
    // only when the tax does not apply, so one call never writes both. With both tax modes active
    // the sugar one wins and the code is "IBEE".
    const bool impost = parPagaImpost && (SectorCarniActiu(&parContext) || sucre);
    const bool puntVerd = !impost && PuntVerdActiu(&parContext);
    if (!impost && !puntVerd)
        return;
    dal::Connection& c = parContext.ConnexioEmpresa();
    // Inside an active transaction of the caller the articles are not created here; the caller has
    // to do that before starting it. Otherwise it happens now, ahead of the transaction opened
    // below.
    if (impost && !(parTransaccio && parTransaccio->Active()))
        CreaArticlesEspecials(&parContext);
    // Without a transaction of the caller the block is written in one of its own.
    std::unique_ptr<dal::Transaction> propia;
    dal::Transaction* t = parTransaccio;
    if (!t || !t->Active()) {
        propia = std::make_unique<dal::Transaction>(c);
        if (!propia->Start())
            throw Exception(propia->LastError().message);
        t = propia.get();
    }
    // guarda is declared after propia and so destroyed before it, which keeps its pointer valid.
    // When the caller's transaction is in use it holds null and does nothing.
    struct Guarda {
        dal::Transaction* t;
        ~Guarda()
        {
            if (t && t->Active())
                t->Rollback();
        }
    } guarda{propia.get()};

    const QString codiEspecial = sucre ? L("IBEE") : L("CER");
    const int decimals = DonaDecimalsPreu(&parContext);
    const QString pv1 = puntVerd ? TextPuntVerd(1) : QString();
    const QString pv2 = puntVerd ? TextPuntVerd(2) : QString();
    const QVariantMap clau{{L("canal"), parCanal}, {L("serie"), parSerie}, {L("numdoc"), parNumDoc}};

    // One slot per VAT type, indexed without a bounds check by the result of DonaTipusIvaLinia,
    // which therefore has to lie between 0 and 4.
    std::array<Acumulador, 5> acum;
    Money totalPuntVerd;
    QList<qint64> candidats;
    QVariantMap plantilla;
    QStringList camps;
    {
        dal::Query q(c,
                     L("SELECT * FROM KDLIN WHERE (L_CANAL=:canal) AND (L_SERIE=:serie) AND (L_NUM_DOC=:numdoc) "
                       "ORDER BY L_LINEA"),
                     t);
        for (auto it = clau.cbegin(); it != clau.cend(); ++it)
            q.SetParam(it.key(), it.value());
        if (!q.Open())
            throw Exception(q.LastError().message);
        for (int i = 0; i < q.FieldCount(); ++i)
            camps.append(q.FieldName(i).toUpper());
        for (; !q.Eof(); q.Next()) {
            const qint64 linia = q.Value(L("L_LINEA")).toLongLong();
            if (plantilla.isEmpty())
                for (int i = 0; i < camps.size(); ++i)
                    plantilla.insert(camps.at(i), q.Value(i));
            // The template keeps the first row's values, but its number moves on with each row
            // read, so after the loop it is one past the last stored line, old block included.
            plantilla.insert(L("L_LINEA"), linia + 1);
            const QString codi = Text(q.Value(L("L_CODIGO"))).trimmed();
            const QString descrip = Text(q.Value(L("L_DESCRIP")));
            if (impost && (codi == u"CER" || codi == u"IBEE")) {
                candidats.append(linia);
                continue;
            }
            if (puntVerd && ((!pv1.isEmpty() && descrip.startsWith(pv1)) || (!pv2.isEmpty() && descrip.startsWith(pv2)))) {
                candidats.append(linia);
                continue;
            }
            if (codi.isEmpty() && descrip.trimmed().isEmpty()) {
                candidats = {linia};
                continue;
            }
            candidats.clear();
            const Money quantitat = Import(q.Value(L("L_CANTIDAD")));
            if (impost) {
                const Money unitat = TextAMonedaAmbPunt(Text(q.Value(L("L_ADIC1"))).trimmed());
                if (!unitat.isZero()) {
                    Acumulador& a = acum[size_t(DonaTipusIvaLinia(q.Value(L("L_TIPO_IVA"))))];
                    // The running sum is rounded at each line: with two decimals, a unit tax of
                    // 0.124 on 3 units adds 0.37, not 0.372.
                    a.import = ArrodoneixMoneda(decimals, a.import + MultiplicaMoneda(unitat, quantitat));
                    a.quantitat += quantitat;
                    a.usat = true;
                }
            } else {
                const Money unitat = TextAMonedaAmbPunt(Text(q.Value(L("L_ADIC2"))).trimmed());
                if (!unitat.isZero())
                    totalPuntVerd = totalPuntVerd + ArrodoneixMoneda(decimals, MultiplicaMoneda(unitat, quantitat));
            }
        }
        q.Close();
    }
    if (plantilla.isEmpty()) {
        if (propia && !propia->Commit())
            throw Exception(propia->LastError().message);
        return;
    }

    // An accumulator whose quantities cancel out has no unit price: it gives no line.
    bool hiHaImpost = false;
    for (const Acumulador& a : acum)
        hiHaImpost = hiHaImpost || (a.usat && !a.quantitat.isZero());

    // Only columns returned by the SELECT are written, so a key in canvis that the table lacks
    // drops out. The template's number advances after a successful insert, which gives consecutive
    // calls consecutive line numbers.
    auto insereix = [&](const QVariantMap& canvis) {
        QVariantMap f = plantilla;
        for (auto it = canvis.cbegin(); it != canvis.cend(); ++it)
            f.insert(it.key(), it.value());
        f.insert(L("L_USUARIO"), parContext.LUsuari());
        QStringList params;
        for (const QString& camp : camps)
            params.append(u':' + camp);
        QVariantMap p;
        for (const QString& camp : camps)
            p.insert(camp, f.value(camp));
        Executa(c, t, L("INSERT INTO KDLIN (") + camps.join(u',') + L(") VALUES (") + params.join(u',') + L(")"), p);
        plantilla.insert(L("L_LINEA"), plantilla.value(L("L_LINEA")).toLongLong() + 1);
    };
    const QString sqlUpdate = L("UPDATE KDLIN SET L_CANTIDAD=:cantidad,L_P_UNIT=:precio,L_TIPO_IVA=:iva WHERE "
                                "(L_CANAL=:canal) AND (L_SERIE=:serie) AND (L_NUM_DOC=:numdoc) AND (L_LINEA=:linea)");

    if ((impost && hiHaImpost) || (puntVerd && !totalPuntVerd.isZero())) {
        int usades = 0;
        // The separator line.
        if (candidats.size() > usades) {
            // The first old row stays as the separator without being rewritten. Taking it off the
            // list keeps it from being reused for a tax line or deleted at the end.
            candidats.removeFirst();
            ++usades;
        } else {
            // The template is a copy of the document's first line, so its code, amounts, section
            // and warehouses have to be blanked here or the separator would repeat them.
            QVariantMap s{{L("L_CODIGO"), QVariant()}, {L("L_DESCRIP"), QString()}, {L("L_TIPO_IVA"), 0},
                          {L("L_P_UNIT"), 0},         {L("L_CANTIDAD"), 0},       {L("L_IMP_COM"), 0},
                          {L("L_IMP_BEN"), 0},        {L("L_SECCION"), QVariant()}, {L("L_ALMACEN_E"), QVariant()},
                          {L("L_ALMACEN_S"), QVariant()}};
            if (impost)
                s.insert(L("L_ADIC1"), QString());
            if (PuntVerdActiu(&parContext))
                s.insert(L("L_ADIC2"), QString());
            insereix(s);
        }
        if (impost) {
            QString descripcio;
            QVariant seccio;
            {
                dal::Query q(c, L("SELECT A_DESCRIP,A_SECCION FROM KDART WHERE A_CODIGO=:codi "), t);
                q.SetParam(L("codi"), codiEspecial);
                if (q.Open() && !q.Eof()) {
                    descripcio = Text(q.Value(0));
                    seccio = q.Value(1);
                } else {
                    // Used when the article is not found and also when the query does not open;
                    // the text is cut to the 30 characters of a stored description.
                    descripcio = DonaTextIdioma(sucre ? 11022 : 11020).left(30);
                    seccio = 1;
                }
                q.Close();
            }
            for (int tipus = 0; tipus < 5; ++tipus) {
                const Acumulador& a = acum[size_t(tipus)];
                if (!a.usat || a.quantitat.isZero())
                    continue;
                // Average tax per unit: 10 units at 0.50 and 5 at 0.80 give 9.00 over 15, a price
                // of 0.60. The zero quantity was skipped just above, so the division has a
                // divisor.
                const Money preu = ArrodoneixMoneda(decimals, DivideixMoneda(a.import, a.quantitat));
                if (candidats.size() > 0) {
                    QVariantMap p = clau;
                    p.insert(L("cantidad"), QVariant::fromValue(a.quantitat));
                    p.insert(L("precio"), QVariant::fromValue(preu));
                    p.insert(L("iva"), tipus);
                    p.insert(L("linea"), candidats.takeFirst());
                    Executa(c, t, sqlUpdate, p);
                    ++usades;
                } else {
                    insereix({{L("L_CODIGO"), codiEspecial},
                              {L("L_DESCRIP"), descripcio},
                              {L("L_ADIC1"), QString()},
                              {L("L_TIPO_IVA"), tipus},
                              {L("L_P_UNIT"), QVariant::fromValue(preu)},
                              {L("L_CANTIDAD"), QVariant::fromValue(a.quantitat)},
                              {L("L_IMP_COM"), 0},
                              {L("L_IMP_BEN"), 0},
                              {L("L_SECCION"), seccio},
                              {L("L_ALMACEN_E"), QVariant()},
                              {L("L_ALMACEN_S"), QVariant()}});
                }
            }
        } else {
            QString text = TextPuntVerd(0);
            if (!text.isEmpty())
                text += u' ';
            // The amount exists only inside this text, since the row itself carries quantity and
            // price 0.
            const QString descripcio = (text + MonedaAText(totalPuntVerd)).left(30);
            if (candidats.size() > 0) {
                QVariantMap p = clau;
                p.insert(L("linea"), candidats.takeFirst());
                p.insert(L("descrip"), descripcio);
                Executa(c, t,
                        L("UPDATE KDLIN SET L_CODIGO=NULL,L_DESCRIP=:descrip,L_CANTIDAD=0,L_P_UNIT=0,L_TIPO_IVA=0,"
                          "L_IMP_COM=0,L_IMP_BEN=0,L_SECCION=0 WHERE (L_CANAL=:canal) AND (L_SERIE=:serie) AND "
                          "(L_NUM_DOC=:numdoc) AND (L_LINEA=:linea)"),
                        p);
            } else {
                insereix({{L("L_CODIGO"), QVariant()},
                          {L("L_DESCRIP"), descripcio},
                          {L("L_ADIC2"), QString()},
                          {L("L_TIPO_IVA"), 0},
                          {L("L_P_UNIT"), 0},
                          {L("L_CANTIDAD"), 0},
                          {L("L_IMP_COM"), 0},
                          {L("L_IMP_BEN"), 0},
                          {L("L_SECCION"), 0},
                          {L("L_ALMACEN_E"), QVariant()},
                          {L("L_ALMACEN_S"), QVariant()}});
            }
        }
    }
    // What is left of an old block goes.
    for (const qint64 linia : candidats) {
        // With old rows {2, 3, 4} and one VAT type left, 2 stays as separator, 3 is updated and 4
        // is deleted here. When there is no levy at all, nothing was taken from the list and the
        // whole block goes.
        QVariantMap p = clau;
        p.insert(L("primeraCER"), linia);
        Executa(c, t,
                L("DELETE FROM KDLIN WHERE (L_CANAL=:canal) AND (L_SERIE=:serie) AND (L_NUM_DOC=:numdoc) AND "
                  "(L_LINEA=:primeraCER)"),
                p);
    }
    if (propia && !propia->Commit())
        throw Exception(propia->LastError().message);
}
