/*
 * Answers whether an article has size/colour variants or is still in use, and copies its dependent
 * rows to a new code. A variant is a KDART row whose code is the base, a blank and a suffix, and
 * the same LIKE pattern finds variants for the checks and for the copy. CopiaArticlePerReferencia
 * checks code lengths first, then writes variants, special prices and scales in one transaction,
 * its own or the caller's. Column lists come from the thread's dictionary, so the copies follow
 * the table definitions held there. Helpers report failure by returning false and filling an
 * optional error text.
 */
#include "KD.Operacions.MantenimentART.Regles.h"

#include "KD.Defs.Articles.h"
#include "KD.Operacions.MantenimentART.Dades.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Util.Money.h"

#include <QSet>
#include <QVariantMap>

namespace {

// The longest article code accepted, used both to refuse rebased codes that would not fit and as
// the width of the code parameter in Firebird casts.
constexpr int kLongitudCodi = 13;
// "!" escapes the LIKE wildcards on both engines alike.
const QString kEscape = QStringLiteral(" ESCAPE '!'");

void PosaError(QString* parError, const QString& parText)
{
    if (parError)
        *parError = parText;
}

// The base part of a code (up to its first blank).
QString BaseCodi(const QString& parCodi)
{
    QString base, talla, color;
    SeparaCodiTallaColor(parCodi.trimmed(), base, talla, color);
    return base.trimmed();
}

// A bound text in a select list: Firebird wants its type.
QString ParamEnSelect(dal::Connection& parConnexio, const QString& parNom, int parLongitud)
{
    return parConnexio.engine() == dal::Engine::Firebird ? QStringLiteral("CAST(:%1 AS VARCHAR(%2))").arg(parNom).arg(parLongitud)
                                                          : QLatin1Char(':') + parNom;
}

// The codes of the variants of a base, trimmed, in code order.
bool LlegeixVariants(dal::Connection& parConnexio, const QString& parBase, QStringList& parCodis, QString* parError)
{
    parCodis.clear();
    dal::Query q(parConnexio, QStringLiteral("SELECT A_CODIGO FROM KDART WHERE (A_CODIGO LIKE :par0") + kEscape +
                                  QStringLiteral(") AND (A_CODIGO <> :par1) ORDER BY A_CODIGO"));
    // The blank before "%" is what separates variants from unrelated codes: base "ABC" finds "ABC
    // 42" but not "ABCD". The base is escaped so that a wildcard character inside a code matches
    // only itself.
    q.SetParam(QStringLiteral("par0"), EscapaLike(parBase) + QStringLiteral(" %"));
    q.SetParam(QStringLiteral("par1"), parBase);
    if (!q.Open()) {
        PosaError(parError, q.LastError().message);
        return false;
    }
    for (; !q.Eof(); q.Next())
        parCodis.append(q.Value(0).toString().trimmed());
    q.Close();
    return true;
}

bool Executa(dal::Connection& parConnexio, const QString& parSQL, const QVariantMap& parParams, QString* parError)
{
    if (parConnexio.ExecSQL(parSQL, parParams))
        return true;
    PosaError(parError, parConnexio.LastError().message);
    return false;
}

// The columns of a table's dictionary entry, in order; empty when the table is unknown.
QStringList CampsTaula(tZ72DadesDeThread* parThread, const QString& parTaula, bool parSenseGenerador)
{
    QStringList noms;
    const int i = parThread->QuinaTaulaEs(parTaula);
    if (i < 0)
        return noms;
    const tZ72DefinicioCamps& camps = parThread->Taules.at(size_t(i)).DefCamps;
    // With parSenseGenerador, generator key columns are left out, so an INSERT built from this
    // list does not repeat the source row's key.
    for (int c = 0; c < camps.Count(); ++c)
        if (camps.Items(c) && !(parSenseGenerador && camps.Items(c)->Constraints == tcPrimaryKeyGenerator))
            noms.append(camps.Items(c)->NomCamp);
    return noms;
}

// Stock kept in an article's row beyond the stock columns: pending entries and exits, boxes.
const QStringList& AltresCampsStock()
{
    static const QStringList camps{QStringLiteral("A_ENT_PEND"), QStringLiteral("A_SAL_PEND"), QStringLiteral("A_CAJ_EXI"),
                                   QStringLiteral("A_CAJ_ENT"), QStringLiteral("A_CAJ_SAL"), QStringLiteral("A_CAJ_INI")};
    return camps;
}

bool EsCampStock(const QString& parCamp)
{
    return CampsStockArticle().contains(parCamp) || AltresCampsStock().contains(parCamp);
}

// The KDART columns a variant takes from its source as they are (parColumnes): those a
// size/colour child copies, less the ones the copy writes itself (code, sort key, supplier
// reference, average cost); and the stock columns of the table, which start at zero (parZeros).
void CampsCopiaVariant(tZ72DadesDeThread* parThread, QStringList& parColumnes, QStringList& parZeros)
{
    QStringList& columnes = parColumnes;
    columnes.clear();
    parZeros.clear();
    const int i = parThread->QuinaTaulaEs(QStringLiteral("KDART"));
    if (i < 0)
        return;
    const tZ72DefinicioCamps& camps = parThread->Taules.at(size_t(i)).DefCamps;
    // The dictionary may set the last standard column to copy; a negative value means no such
    // limit, and the columns up to the first extra one are used.
    const int ultim = camps.UltimNumCampNoExtraACopiarDePredefinitsUsuari >= 0 ? camps.UltimNumCampNoExtraACopiarDePredefinitsUsuari
                                                                            : camps.NumCampsNoExtra - 1;
    // CopiaVariant names these four columns itself in its INSERT, so listing them here too would
    // repeat a column in the statement.
    const QSet<QString> propis{QStringLiteral("A_CODIGO"), QStringLiteral("A_REF_PROV"), QStringLiteral("A_OTALLCOL"),
                               QStringLiteral("A_P_C_PROM")};
    auto afegeix = [&](int c) {
        if (!camps.Items(c))
            return;
        const QString nom = camps.Items(c)->NomCamp;
        if (!propis.contains(nom) && !EsCampStock(nom))
            columnes.append(nom);
    };
    // Column 0 is not visited. The limit has to stay below NumCampsNoExtra, because the next loop
    // adds the extra columns from there and an overlap would list a column twice.
    for (int c = 1; c <= ultim && c < camps.Count(); ++c)
        afegeix(c);
    for (int c = camps.NumCampsNoExtra; c < camps.Count(); ++c)
        afegeix(c);
    // This pass covers the whole table, including columns beyond the copy limit, so each stock
    // column in the dictionary gets an explicit zero.
    for (int c = 0; c < camps.Count(); ++c)
        if (camps.Items(c) && EsCampStock(camps.Items(c)->NomCamp))
            parZeros.append(camps.Items(c)->NomCamp);
}

// One variant rebased under its new code.
bool CopiaVariant(tZ72DadesDeThread* parThread, dal::Connection& parConnexio, const tKDOpcionsArticle& parOpcions,
                  const QStringList& parColumnes, const QStringList& parStock, const QString& parOrigen, const QString& parNou, QString* parError)
{
    // The average cost a child starts with: the purchase price, unless the source keeps stock
    // under stock control with an average cost of its own.
    QVariant compra;
    Money costMitja, existencies;
    QString ubicacio;
    {
        dal::Query q(parConnexio, QStringLiteral("SELECT A_P_COMPRA, A_P_C_PROM, A_EXISTEN, A_UBICACIO FROM KDART WHERE A_CODIGO=:C"));
        q.SetParam(QStringLiteral("C"), parOrigen);
        // An engine error and a missing source row both end the copy, but with different texts; an
        // error-free query without a row means that the article does not exist.
        if (!q.Open() || q.Eof()) {
            PosaError(parError, q.LastError().isError() ? q.LastError().message
                                                        : QStringLiteral("No existe el artículo %1").arg(parOrigen));
            return false;
        }
        compra = q.Value(0);
        costMitja = VariantAMoneda(q.Value(1));
        existencies = VariantAMoneda(q.Value(2));
        ubicacio = q.Value(3).toString();
        q.Close();
    }
    // Decides whether the new row inherits the source's average cost or starts from its purchase
    // price.
    const bool teCost = MantePreuCostMitja(costMitja, existencies, ubicacio);
    QString clau;
    // The sort key depends on the code, so it is worked out again for the new code instead of
    // being copied from the source.
    DonaClauOrdenacioTallaColor(parThread, parNou, clau);
    QStringList zeros;
    for (qsizetype i = 0; i < parStock.size(); ++i)
        zeros.append(QStringLiteral("0"));
    // The INSERT and SELECT lists match by position: new code, sort key, empty supplier reference,
    // average cost, copied columns, and one zero per stock column. A column added to one list
    // needs its value at the same place in the other. A null purchase price becomes 0 as average
    // cost.
    const QString sql =
        QStringLiteral("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_REF_PROV,A_P_C_PROM,") + parColumnes.join(u',') +
        (parStock.isEmpty() ? QString() : QLatin1Char(',') + parStock.join(u',')) + QStringLiteral(") SELECT ") +
        ParamEnSelect(parConnexio, QStringLiteral("NOU"), kLongitudCodi) + QLatin1Char(',') +
        ParamEnSelect(parConnexio, QStringLiteral("CLAU"), 40) + QStringLiteral(",'',") +
        (teCost ? QStringLiteral("A_P_C_PROM") : QStringLiteral("COALESCE(A_P_COMPRA,0)")) + QLatin1Char(',') + parColumnes.join(u',') +
        (zeros.isEmpty() ? QString() : QLatin1Char(',') + zeros.join(u',')) +
        QStringLiteral(" FROM KDART WHERE A_CODIGO=:ORIGEN");
    const QVariantMap params{{QStringLiteral("NOU"), parNou}, {QStringLiteral("CLAU"), clau.toUpper()},
                             {QStringLiteral("ORIGEN"), parOrigen}};
    if (!Executa(parConnexio, sql, params, parError))
        return false;
    // Description lines live in KDDMM, keyed by article code, and are copied only when the option
    // is on. They follow the article row, and a failure here makes the whole variant fail.
    if (parOpcions.Descripcions())
        return Executa(parConnexio,
                       QStringLiteral("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) SELECT ") +
                           ParamEnSelect(parConnexio, QStringLiteral("NOU"), kLongitudCodi) +
                           QStringLiteral(",K_LINEA,K_DESCRIP FROM KDDMM WHERE K_CODIGO=:ORIGEN"),
                       {{QStringLiteral("NOU"), parNou}, {QStringLiteral("ORIGEN"), parOrigen}}, parError);
    return true;
}

// The rows of a satellite table of the source under the new code.
bool CopiaFilesArticle(tZ72DadesDeThread* parThread, dal::Connection& parConnexio, const QString& parTaula,
                       const QString& parCamp, const QString& parOrigen, const QString& parNou, QString* parError)
{
    const QStringList camps = CampsTaula(parThread, parTaula, true);
    // The code column must be in the list: its index is used below to replace it, and without it
    // the new code would have no place in the SELECT.
    if (camps.isEmpty() || !camps.contains(parCamp)) {
        PosaError(parError, QStringLiteral("%1 no está en el diccionario").arg(parTaula));
        return false;
    }
    QStringList select = camps;
    // Only the code's position changes, so the other columns still line up. For KDBAR, B_CODIGO
    // stays in the INSERT list while the SELECT list has the bound new code in its place.
    select.replace(select.indexOf(parCamp), ParamEnSelect(parConnexio, QStringLiteral("VALOR"), kLongitudCodi));
    return Executa(parConnexio,
                   QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM %1 WHERE (%4=:ORIGEN)")
                       .arg(parTaula, camps.join(u','), select.join(u','), parCamp),
                   {{QStringLiteral("VALOR"), parNou}, {QStringLiteral("ORIGEN"), parOrigen}}, parError);
}

}  // namespace

// Gives false when sizes and colours are off, the code is blank or the connection is closed. A
// query that fails to open also gives false, so false does not prove that there are no variants.
bool BaseTeVariantsTallaColor(dal::Connection& parConnexio, bool parTallesColors, const QString& parCodi)
{
    if (!parTallesColors || parCodi.trimmed().isEmpty() || !parConnexio.Connected())
        return false;
    const QString base = BaseCodi(parCodi);
    // A base that already fills the 13 characters leaves no room for a blank and a suffix, so no
    // query is needed.
    if (base.isEmpty() || base.size() >= kLongitudCodi)
        return false;
    dal::Query q(parConnexio, QStringLiteral("SELECT A_CODIGO FROM KDART WHERE (A_CODIGO LIKE :par0") + kEscape +
                                  QStringLiteral(") AND (A_CODIGO <> :par1) {LIMIT(1)}"));
    q.SetParam(QStringLiteral("par0"), EscapaLike(base) + QStringLiteral(" %"));
    q.SetParam(QStringLiteral("par1"), base);
    const bool hiHa = q.Open() && !q.Eof();
    q.Close();
    return hiHa;
}

// Returns the first variant, in code order, that would not fit under the new code. With base
// "ABC", variant "ABC 42 RED" and a new code of 10 characters, 10 + 10 - 3 = 17 exceeds 13, so
// that variant is returned. An empty result means that all fit, but also comes from an empty base
// or a failed read.
QString VariantMassaLlarga(dal::Connection& parConnexio, const QString& parOrigen, const QString& parNou)
{
    const QString base = BaseCodi(parOrigen);
    QStringList variants;
    if (base.isEmpty() || !LlegeixVariants(parConnexio, base, variants, nullptr))
        return QString();
    for (const QString& v : variants)
        if (parNou.trimmed().size() + v.size() - base.size() > kLongitudCodi)
            return v;
    return QString();
}

bool CopiaArticlePerReferencia(tZ72DadesDeThread* parThread, const tKDOpcionsArticle& parOpcions, const QString& parOrigen,
                               const QString& parNou, const tKDCopiesArticle& parCopies, QString* parError)
{
    // Asking for no copies succeeds before the connection is even looked at.
    if (!parCopies.AlgunaCopia())
        return true;
    if (!parThread || !parThread->ConnexioEmpresa().Connected()) {
        PosaError(parError, QStringLiteral("No hay ninguna empresa abierta"));
        return false;
    }
    dal::Connection& connexio = parThread->ConnexioEmpresa();
    const QString origen = parOrigen.trimmed();
    const QString nou = parNou.trimmed();
    const QString base = BaseCodi(origen);
    QStringList variants;
    // Variants are read and measured before the transaction starts, so a code that is too long is
    // refused with nothing written. The list is then reused for the copy.
    if (parCopies.Variants) {
        if (!LlegeixVariants(connexio, base, variants, parError))
            return false;
        for (const QString& v : variants)
            if (nou.size() + v.size() - base.size() > kLongitudCodi) {
                PosaError(parError, QStringLiteral("El código de la talla/color %1 bajo %2 tendría más de %3 caracteres")
                                        .arg(v, nou)
                                        .arg(kLongitudCodi));
                return false;
            }
    }
    // Inside a transaction the caller has already opened, this function neither commits nor rolls
    // back. On false the caller must then roll back itself, since some rows may already have been
    // inserted.
    const bool propia = !connexio.InTransaction();
    if (propia)
        connexio.StartTransaction();
    auto falla = [&] {
        if (propia)
            connexio.Rollback();
        return false;
    };
    if (parCopies.Variants) {
        QStringList columnes, stock;
        CampsCopiaVariant(parThread, columnes, stock);
        if (columnes.isEmpty()) {
            PosaError(parError, QStringLiteral("KDART no está en el diccionario"));
            return falla();
        }
        // The part after the base, blank included, is kept: "ABC 42" copied to "XY" becomes "XY
        // 42".
        for (const QString& v : variants)
            if (!CopiaVariant(parThread, connexio, parOpcions, columnes, stock, v, nou + v.mid(base.size()), parError))
                return falla();
    }
    if (parCopies.PreusEspecials
        && !CopiaFilesArticle(parThread, connexio, QStringLiteral("KDAPE"), QStringLiteral("Q_CODIGO"), origen, nou, parError))
        return falla();
    if (parCopies.Barems
        && !CopiaFilesArticle(parThread, connexio, QStringLiteral("KDBAR"), QStringLiteral("B_CODIGO"), origen, nou, parError))
        return falla();
    // The error text is taken before the rollback, which could otherwise replace the connection's
    // last error.
    if (propia && !connexio.Commit()) {
        PosaError(parError, connexio.LastError().message);
        connexio.Rollback();
        return false;
    }
    return true;
}

// Returns the text number for the first table found to use the article, or 33110 when no query
// finds a row. The array order decides which use is reported when there are several, so moving
// entries changes the message. Each query stops at one row, since existence is enough.
int MotiuNoEsborratArticle(dal::Connection& parConnexio, const QString& parCodi)
{
    struct Us {
        const char* sql;
        int text;
    };
    static const Us usos[] = {
        {"SELECT L_CODIGO FROM KDLIN WHERE L_CODIGO=:par0 {LIMIT(1)}", 33102},
        {"SELECT O_COD_ART FROM KDPRM WHERE O_COD_ART=:par0 {LIMIT(1)}", 33111},
        {"SELECT E_COD_COM FROM KDESC WHERE (E_COD_COM=:par0) OR (E_COD_SIM=:par0) {LIMIT(1)}", 33101},
        {"SELECT M_CODIGO FROM KDMEZ WHERE M_CODIGO=:par0 {LIMIT(1)}", 33195},
        {"SELECT T_ART_COD FROM KDOTR WHERE T_ART_COD=:par0 {LIMIT(1)}", 33120},
        {"SELECT G_COD_ART FROM KDREG WHERE G_COD_ART=:par0 {LIMIT(1)}", 33200},
    };
    for (const Us& us : usos) {
        dal::Query q(parConnexio, QString::fromLatin1(us.sql));
        q.SetParam(QStringLiteral("par0"), parCodi.trimmed());
        // A table this company lacks uses nothing.
        const bool usat = q.Open() && !q.Eof();
        q.Close();
        if (usat)
            return us.text;
    }
    return 33110;
}
