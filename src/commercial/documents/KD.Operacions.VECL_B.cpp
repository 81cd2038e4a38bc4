/*
 * Turns a document's header and grid into rows of the line table and saves them, and loads party,
 * agent and article data into registers. On a save, header values seed each row, grid cells
 * overwrite them, a long description adds a continuation row, and the rows are built and checked
 * before the first write. The writes share one transaction, ending with the levy lines and the
 * counter. An active TransaccioCridant replaces the own transaction, and its owner keeps commit
 * and rollback. Unreadable input raises tKDErrorDocument, which GravaReixa turns into a false
 * result with message and field.
 */
#include "KD.Operacions.VECL_B.h"

#include "KD.Calc.Schema.h"
#include "KD.Defs.Articles.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

// Channels starting with P are purchases; everything else, "C@" included, counts as a sale. The
// text is not trimmed here, so a leading blank would make a purchase look like a sale.
bool EsCompra(const QString& parCanal)
{
    return parCanal.startsWith(u'P');
}

// Rolls back on leaving the scope a transaction started here that is still open.
struct GuardaTransaccio {
    // Null when the work runs in the caller's transaction, which this guard must leave alone.
    dal::Transaction* t = nullptr;
    ~GuardaTransaccio()
    {
        if (t && t->Active())
            t->Rollback();
    }
};

// --- Strict readings: an unreadable text is an error, never 0 or today --------------------------

bool LlegeixEnter(const QString& parText, qint64& parValor)
{
    QString t = parText.trimmed();
    // With the point as thousands mark, "1.234" reads as 1234. The marks are removed wherever they
    // stand, without checking the grouping.
    t.remove(DonaSeparadorMilers());
    if (t.startsWith(u'+'))
        t.remove(0, 1);
    bool ok = false;
    // An empty or unreadable text sets parValor to 0 and returns false, so callers must look at
    // the result, not at the value.
    parValor = t.toLongLong(&ok);
    return ok;
}

bool LlegeixImport(const QString& parText, Money& parValor)
{
    QString t = parText.trimmed();
    // The thousands mark has to go before the decimal mark becomes a point: with "." and "," the
    // text "1.234,5" turns into "1234.5". If both marks are the same character it is kept as the
    // decimal one.
    if (DonaSeparadorMilers() != DonaSeparadorDecimal())
        t.remove(DonaSeparadorMilers());
    t.replace(DonaSeparadorDecimal(), u'.');
    // Accepts an optional sign, then digits with or without decimals, or decimals alone: "5." and
    // ".5" pass, "." and an empty text do not.
    static const QRegularExpression kNumero(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!kNumero.match(t).hasMatch())
        return false;
    // More than four decimals do not fit the amount type.
    const qsizetype punt = t.indexOf(u'.');
    // "1.2345" passes with four digits after the point and "1.23456" is refused. Trailing zeros
    // count too, so "1.00000" is refused as well.
    if (punt >= 0 && t.size() - punt - 1 > 4)
        return false;
    parValor = TextAMonedaAmbPunt(t);
    return true;
}

// Folds both ways a date can fail, an exception from DataDeText and an invalid QDate, into one
// false result, so callers can report it with the cell or field concerned.
bool LlegeixData(const QString& parText, QDate& parValor)
{
    try {
        parValor = DataDeText(parText.trimmed());
    } catch (const Exception&) {
        return false;
    }
    return parValor.isValid();
}

// Rows and columns are counted from 0 in the grid and from 1 in the message: row 0, column 2 reads
// "Línea 1, columna 3".
QString LiniaColumna(int parRow, int parCol, const QString& parCamp)
{
    QString t = QStringLiteral("Línea %1, columna %2").arg(parRow + 1).arg(parCol + 1);
    if (!parCamp.isEmpty())
        t += QStringLiteral(" (%1)").arg(parCamp);
    return t;
}

// Callers rely on this never returning: they go on to use the value right after the check. The
// field name travels in the exception, from where GravaReixa hands it out as parCampError.
[[noreturn]] void ErrorCella(int parRow, int parCol, const QString& parCamp, const QString& parQue)
{
    throw tKDErrorDocument(LiniaColumna(parRow, parCol, parCamp) + QStringLiteral(": ") + parQue, parCamp);
}

QString TextValor(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || EsVariantNull(v))
        return QString();
    if (v.metaType() == QMetaType::fromType<Money>())
        return MonedaAText(v.value<Money>());
    // Fixed-length columns come back padded on some engines.
    QString t = v.toString();
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

}  // namespace

struct tKDVECL_B::Impl {
    // Runs one prepared statement in the transaction, waiting out a locked row a bounded number
    // of times; the error names the lock once the retries ran out.
    static bool Executa(dal::Query& q, int parReintents, QString& parMissatge)
    {
        // parReintents counts repeats, not attempts: 3 allows up to four executions, and 0 or a
        // negative number allows one.
        for (int intent = 0;; ++intent) {
            if (q.Exec())
                return true;
            const dal::DbError e = q.LastError();
            // A MySQL deadlock has rolled the transaction back already: no retry there.
            const bool bloqueig = e.isLockConflict() && e.engineCode != 1213;
            if (!bloqueig) {
                parMissatge = e.message;
                return false;
            }
            if (intent >= parReintents) {
                parMissatge = QStringLiteral("Hay líneas del documento bloqueadas por otro puesto; "
                                             "no se ha grabado nada. Vuelva a intentarlo más tarde.\n") +
                              e.message;
                return false;
            }
            // Waits between 150 and 240 ms in steps of 10, since bounded(10) gives 0 to 9. The
            // wait blocks the calling thread, and the transaction stays open meanwhile.
            QThread::msleep(150 + 10 * QRandomGenerator::global()->bounded(10));
        }
    }

    // A parameter that cannot be set stops the call before the statement runs, with the engine's
    // text in parMissatge. Failures come back as false; turning them into an exception is left to
    // the caller.
    static bool ExecutaSQL(dal::Connection& c, dal::Transaction* t, const QString& sql, const QVariantMap& p,
                           int parReintents, QString& parMissatge)
    {
        dal::Query q(c, sql, t);
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            if (!q.SetParam(it.key(), it.value())) {
                parMissatge = q.LastError().message;
                return false;
            }
        return Executa(q, parReintents, parMissatge);
    }
};

tKDVECL_B::tKDVECL_B(tZ72DadesDeThread& parContext) : fContext(parContext), d(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, because the unique_ptr in d needs the full type to
// destroy it.
tKDVECL_B::~tKDVECL_B() = default;

// Fills the members that later steps read: EscriuCelda3 chooses by both option values where an
// amount is stored, and NomTaula goes as plain text into the DELETE and INSERT statements of a
// save.
void tKDVECL_B::ObraTaules()
{
    OpcionsEspecials1 = DonaTipusVariable1(0, &fContext);
    OpcionsEspecials2 = DonaTipusVariable2(0, &fContext);
    NomTaula = QStringLiteral("KDLIN");
}

// --- Look-ups ---------------------------------------------------------------------------------

bool tKDVECL_B::SincronitzaCLI_PCL_VEN_PRO(int parNumero, tEstatCompraVenda parEstat, const QString& parVenedor,
                                           tZ72Opcions& parRegistre)
{
    // Party numbers are taken without their sign. Widening before the negation keeps the smallest
    // int from overflowing.
    const qint64 numero = parNumero < 0 ? -qint64(parNumero) : qint64(parNumero);
    dal::Connection& c = fContext.ConnexioEmpresa();
    if (parEstat == eVenda) {
        const QVariant actual = parRegistre.fBuscaValorOpcio(L("C_NUMERO"));
        // A register that already holds this customer is reused without a query. If an agent is
        // given, its text must also equal the C_NUM_VEN in the register; otherwise the row is read
        // again.
        if (actual.isValid() && !actual.isNull() && actual.toLongLong() == numero) {
            if (parVenedor.trimmed().isEmpty())
                return true;
            const QVariant ven = parRegistre.fBuscaValorOpcio(L("C_NUM_VEN"));
            if (ven.isValid() && TextValor(ven).trimmed() == parVenedor.trimmed())
                return true;
        }
        fContext.RefrescaValorsTaulaINI();
        const QString taula = EsNumeroPreclient(int(numero), &fContext) ? L("KDPCL") : L("KDCLI");
        QVariantMap p{{L("pNUMERO"), numero}};
        // The agent joined is the customer's own unless the caller names another one, which then
        // arrives as :pVEN. Both joins are LEFT, so an unknown agent or currency leaves its
        // columns null and still returns the customer.
        QString unio = L("C_NUM_VEN");
        if (!parVenedor.trimmed().isEmpty()) {
            qint64 ven = 0;
            if (!LlegeixEnter(parVenedor, ven))
                throw tKDErrorDocument(QStringLiteral("Número de agente no válido: %1").arg(parVenedor.trimmed()),
                                       L("C_NUM_VEN"));
            unio = L(":pVEN");
            p.insert(L("pVEN"), ven);
        }
        const QString sql =
            L("SELECT C_NUMERO,C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF,C_COMENTAR,C_SIS_FACT,C_SER_FAC,C_RET_IRPF, "
              "C_CRED_CON,C_RIESGO,C_DTO_GRAL,C_DTO_PP,C_TARIFA,C_CL_IVA,C_REM_BCO,C_FOR_PAGO,C_NUM_VEN,C_DIVISA,"
              "C_ALMACEN, C_DIAPAGOA,C_DIAPAGOB,C_TARIFA,C_SUBCTA,C_ULT_VEN,C_DTO_MAR1,C_DTO_MAR2,C_DTO_MAR3,"
              "C_DTO_MAR4,C_DTO_MAR5,C_DTO_MAR6,C_DTO_MAR7,C_DTO_MAR8,C_DTO_MAR9,C_IDIOMA,C_GRUPO,C_IMPU_ESP,"
              "V_SER_FAC,V_ALMACEN,V_TIP_COM, V_COM_MAR1,V_COM_MAR2,V_COM_MAR3,V_COM_MAR4,V_COM_MAR5,V_COM_MAR6,"
              "V_COM_MAR7,V_COM_MAR8,V_COM_MAR9,M_NOMBRE,M_CAMBIO FROM ") +
            taula + L(" LEFT JOIN KDVEN ON V_NUMERO=") + unio + L(" LEFT JOIN KDMCB ON C_DIVISA=M_CODIGO WHERE C_NUMERO=:pNUMERO");
        dal::Query q(c, sql);
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.SetParam(it.key(), it.value());
        if (!q.Open())
            throw Exception(q.LastError().message);
        // Cleared before the end-of-data test, so an unknown number returns false with an empty
        // register and never with the data of the previous party.
        parRegistre.Clear();
        if (q.Eof())
            return false;
        // These columns pass through TextValor, which makes null an empty text and cuts the
        // padding. The others keep their database type, null included.
        static const QSet<QString> kText{L("C_EMPRESA"), L("C_DOMICIL"), L("C_LOCALID"), L("C_NIF"),
                                         L("C_COMENTAR"), L("C_SER_FAC"), L("C_REM_BCO"), L("C_FOR_PAGO"),
                                         L("C_DIVISA"), L("V_SER_FAC"), L("M_NOMBRE")};
        for (int i = 0; i < q.FieldCount(); ++i) {
            const QString nom = q.FieldName(i).toUpper();
            const QVariant v = q.Value(i);
            parRegistre.fPosaValorOpcio(nom, kText.contains(nom) ? QVariant(TextValor(v)) : v);
        }
        q.Close();
        return true;
    }
    // For purchases the number alone decides whether the register is reused; parVenedor plays no
    // part in this branch.
    const QVariant actual = parRegistre.fBuscaValorOpcio(L("P_NUMERO"));
    if (actual.isValid() && !actual.isNull() && actual.toLongLong() == numero)
        return true;
    dal::Query q(c, L("SELECT P_NUMERO,P_EMPRESA,P_DOMICIL,P_LOCALID,P_NIF,P_RET_IRPF,P_SER_FAC,P_CL_IVA,P_FOR_PAGO,"
                      "P_DIAPAGOA,P_DIAPAGOB,P_DIVISA,P_ALMACEN,P_DTO_GEN,P_DTO_PP,P_CTA_CAR,P_CRED_CON,P_SALD_PEN,"
                      "P_TARIFA,P_SUBCTA,P_ULT_COMP,P_COMENTAR,P_DTO_MAR1,P_DTO_MAR2,P_DTO_MAR3,P_DTO_MAR4,"
                      "P_DTO_MAR5,P_DTO_MAR6,P_DTO_MAR7,P_DTO_MAR8,P_DTO_MAR9,P_IDIOMA,P_ACT_PCOS,P_REM_BCO,"
                      "M_NOMBRE,M_CAMBIO FROM KDPRO LEFT JOIN KDMCB ON P_DIVISA=M_CODIGO WHERE P_NUMERO=:pNUMERO"));
    q.SetParam(L("pNUMERO"), numero);
    if (!q.Open())
        throw Exception(q.LastError().message);
    parRegistre.Clear();
    if (q.Eof())
        return false;
    static const QSet<QString> kText{L("P_EMPRESA"), L("P_DOMICIL"), L("P_LOCALID"), L("P_NIF"), L("P_SER_FAC"),
                                     L("P_FOR_PAGO"), L("P_DIVISA"), L("M_NOMBRE")};
    for (int i = 0; i < q.FieldCount(); ++i) {
        const QString nom = q.FieldName(i).toUpper();
        const QVariant v = q.Value(i);
        parRegistre.fPosaValorOpcio(nom, kText.contains(nom) ? QVariant(TextValor(v)) : v);
    }
    q.Close();
    return true;
}

// Replaces only the V_ fields of a register already loaded, leaving the customer's own values in
// place. An unknown agent returns false and changes nothing. Only the first column, V_SER_FAC, is
// handled as text.
bool tKDVECL_B::ReSincronitzaVEN(int parVenedor, tZ72Opcions& parRegistre)
{
    dal::Query q(fContext.ConnexioEmpresa(),
                 L("SELECT V_SER_FAC,V_ALMACEN,V_TIP_COM,V_COM_MAR1,V_COM_MAR2,V_COM_MAR3,V_COM_MAR4,V_COM_MAR5,"
                   "V_COM_MAR6,V_COM_MAR7,V_COM_MAR8,V_COM_MAR9 FROM KDVEN WHERE V_NUMERO=:pVEN"));
    q.SetParam(L("pVEN"), parVenedor);
    if (!q.Open())
        throw Exception(q.LastError().message);
    if (q.Eof())
        return false;
    for (int i = 0; i < q.FieldCount(); ++i) {
        const QString nom = q.FieldName(i).toUpper();
        parRegistre.fPosaValorOpcio(nom, i == 0 ? QVariant(TextValor(q.Value(i))) : q.Value(i));
    }
    q.Close();
    return true;
}

// Returns false with an emptied register for an empty or unknown code, so no data of an earlier
// article remains in it.
bool tKDVECL_B::SincronitzaART(const QString& parCodi, tEstatCompraVenda parEstat, int parProveidor,
                               tZ72Opcions& parRegistre)
{
    if (parCodi.isEmpty()) {
        parRegistre.Clear();
        return false;
    }
    tZ72Opcions p;
    // The value is called p0 although the condition says :p1. QueryCacheArt matches by position,
    // so the first parameter takes p0 whatever its name.
    p.fPosaValorOpcio(L("p0"), parCodi);
    dal::Query q(fContext.ConnexioEmpresa());
    QueryCacheArt(L("(A_CODIGO=:p1)"), p, parEstat, parProveidor, q);
    if (q.Eof()) {
        parRegistre.Clear();
        return false;
    }
    CarregaCacheART(q, parRegistre);
    q.Close();
    return true;
}

// Builds the article query around parWhere and leaves parQuery open on its first row; the caller
// reads it, for instance with CarregaCacheART, and closes it. parWhere enters the statement as
// text, so values belong in parParametres.
void tKDVECL_B::QueryCacheArt(const QString& parWhere, const tZ72Opcions& parParametres, tEstatCompraVenda parEstat,
                              int parProveidor, dal::Query& parQuery)
{
    const bool especials = PreusEspecialsActius(&fContext);
    const bool mysql = fContext.ConnexioEmpresa().engine() == dal::Engine::MySQL;
    QString referencia = L(",A_REF_PROV");
    QString unio;
    if (especials) {
        // The supplier's own reference replaces the article's one when it is neither null nor
        // empty, under the same name A_REF_PROV, so readers of the result need not know which it
        // was. A sale looks it up by the article's supplier, a purchase by the document's.
        referencia = L(",") + (mysql ? L("IF") : L("IIF")) +
                     L("((KDAPE.Q_REF_PROV IS NULL) OR (KDAPE.Q_REF_PROV=''),A_REF_PROV,KDAPE.Q_REF_PROV) AS A_REF_PROV");
        unio = parEstat == eVenda ? L(" LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=A_PROVEED) ")
                                  : L(" LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=:pPROVEIDORDOC) ");
    }
    // PEDIDO_MIN is selected only if the loaded dictionary lists it for the article table; naming
    // a column the table lacks would make the whole query fail.
    const bool ambMinim = fContext.Taules.size() > size_t(NumTaulaKDART) &&
                          fContext.Taules.at(NumTaulaKDART).DefCamps.IndexOf(L("PEDIDO_MIN")) >= 0;
    const QString sql =
        L("SELECT A_CODIGO,A_DESCRIP,A_SECCION,A_PROVEED,A_P_COMPRA,A_P_VENTA1,A_P_VENTA2,A_P_VENTA3,A_DTO_PV2,"
          "A_MAR_PV3,A_TIPO_IVA,A_UBICACIO,A_SAL_PEND,A_ENT_PEND,A_EXISTEN,A_STK_MIN,A_SECCION,A_P_DEFINI,A_ESCAND,"
          "A_SECA1,A_SECA2,A_SECA3,A_SECA4,A_SECA5,S_FOCCAN,S_FORCAN,S_FOCPUNIT,S_FORPUNIT,A_P_C_PROM,A_CAMPVAR2,"
          "A_COMENTAR") +
        referencia + L(" ") + (ambMinim ? L(",PEDIDO_MIN") : QString()) + L(" FROM KDART LEFT JOIN KDSEC ON A_SECCION=S_NUMERO ") +
        unio + L("WHERE ") + parWhere;
    parQuery.Close();
    parQuery.ClearParams();
    parQuery.SetSQL(sql);
    if (!parQuery.Prepare())
        throw Exception(parQuery.LastError().message);
    // Parameters by position, whatever their names in the text; the document's supplier by name.
    QStringList noms = parQuery.ParamNames();
    // The supplier parameter has to leave the list before the positions are counted, or it would
    // take a value meant for the condition. The name is looked for in both spellings.
    if (noms.removeAll(L("pPROVEIDORDOC")) > 0 || noms.removeAll(L("PPROVEIDORDOC")) > 0)
        parQuery.SetParam(L("pPROVEIDORDOC"), parProveidor < 0 ? -qint64(parProveidor) : qint64(parProveidor));
    if (noms.size() > 400)
        throw Exception(QStringLiteral("Demasiados artículos en una consulta (%1, máximo 400)").arg(noms.size()));
    // With two parameters in the condition, the first in the list receives p0 and the second p1.
    // The values are bound as texts with trailing blanks removed.
    for (int i = 0; i < noms.size(); ++i)
        parQuery.SetParam(noms.at(i), TextValor(parParametres.fBuscaValorOpcio(L("p") + QString::number(i))));
    if (!parQuery.Open())
        throw Exception(parQuery.LastError().message);
}

// Copies the current row only and does not advance the query, so a caller can walk through several
// articles with it. Code and description lose their padding; the other fields keep their type.
void tKDVECL_B::CarregaCacheART(const dal::Query& parQuery, tZ72Opcions& parRegistre)
{
    parRegistre.Clear();
    for (int i = 0; i < parQuery.FieldCount(); ++i) {
        const QString nom = parQuery.FieldName(i).toUpper();
        const QVariant v = parQuery.Value(i);
        if (nom == u"A_CODIGO" || nom == u"A_DESCRIP")
            parRegistre.fPosaValorOpcio(nom, TextValor(v));
        else
            parRegistre.fPosaValorOpcio(nom, v);
    }
}

// --- Lines --------------------------------------------------------------------------------------

int tKDVECL_B::EstatStockCanal(const QString& parCanal)
{
    const QString c = parCanal.trimmed();
    // The result is stored in L_ST_STOCK: 0 for "C@", "C0" and "P0", 2 for "P1", 3 for "C1", and 1
    // for the rest, an unknown channel included.
    if (c == u"C@" || c == u"C0" || c == u"P0")
        return 0;
    if (c == u"P1")
        return 2;
    if (c == u"C1")
        return 3;
    return 1;
}

// Column of KDINI with the last number of the channel. An empty result means that the channel has
// no counter here, and callers take it as nothing to update.
QString tKDVECL_B::CampComptador(const QString& parCanal)
{
    const QString c = parCanal.trimmed();
    if (c == u"C0")
        return L("I_N_PRESUP");
    if (c == u"C1")
        return L("I_N_PEDCLI");
    if (c == u"C2")
        return L("I_N_ALBAR");
    if (c == u"P1")
        return L("I_N_PEDIDO");
    return QString();
}

namespace {

// Null means that the dictionary is not loaded that far or that the line table has no such field.
// FilesDocument uses this to drop keys that are no columns. The pointer refers to the context's
// dictionary and is not to be freed.
const tZ72DefinicioCamp* CampLinia(tZ72DadesDeThread& ctx, const QString& camp)
{
    if (ctx.Taules.size() <= size_t(NumTaulaKDLIN))
        return nullptr;
    const tZ72DefinicioCamps& camps = ctx.Taules.at(NumTaulaKDLIN).DefCamps;
    const int i = camps.IndexOf(camp);
    return i >= 0 ? camps.Items(i) : nullptr;
}

// The value of a text for a line field of that kind; false when the text does not read.
bool ValorTipat(const tZ72DefinicioCamp& def, const QString& text, QVariant& valor, QString& problema)
{
    const QString t = text.trimmed();
    switch (def.Tipus) {
    case tNumeric:
    case tNumericPositiu:
    case tMoneda:
    case tSubcompte:
        if (t.isEmpty()) {
            // An empty numeric field is zero, not null, in the same type that a filled one would
            // have: Money with decimals, an integer without.
            valor = def.Decimals > 0 || def.Tipus == tMoneda ? QVariant::fromValue(Money()) : QVariant(qint64(0));
            return true;
        }
        // The number of decimals decides the reader. With "," as decimal mark, "12,5" is accepted
        // for a field with decimals and refused for a whole-number one.
        if (def.Decimals > 0 || def.Tipus == tMoneda) {
            Money m;
            if (!LlegeixImport(t, m)) {
                problema = QStringLiteral("número no válido «%1»").arg(t);
                return false;
            }
            valor = QVariant::fromValue(m);
        } else {
            qint64 n = 0;
            if (!LlegeixEnter(t, n)) {
                problema = QStringLiteral("número no válido «%1»").arg(t);
                return false;
            }
            valor = n;
        }
        return true;
    case tData:
    case tDataHora: {
        if (t.isEmpty()) {
            valor = QVariant();
            return true;
        }
        QDate dt;
        if (!LlegeixData(t, dt)) {
            problema = QStringLiteral("fecha no válida «%1»").arg(t);
            return false;
        }
        // An empty date was already returned as null; a date-and-time field gets midnight of the
        // day read.
        valor = def.Tipus == tData ? QVariant(dt) : QVariant(QDateTime(dt, QTime(0, 0)));
        return true;
    }
    default:
        // The length is measured after trimming, and a definition with length 0 sets no limit. Too
        // long a text is refused, not cut.
        if (def.Longitud > 0 && t.size() > def.Longitud) {
            problema = QStringLiteral("el texto «%1» pasa de %2 caracteres").arg(t).arg(def.Longitud);
            return false;
        }
        valor = t;
        return true;
    }
}

}  // namespace

// Fills the values that every line of the document shares. The copy of the editors comes first and
// the rules by channel after it, so the channel, series, number and party set below win over an
// editor of the same name.
void tKDVECL_B::fActualitzaDeValorsEditorsACampsTaula3(const tKDCapcaleraDocument& parCapcalera, QVariantMap& parFila)
{
    // Editors that stand for a line field go into it first.
    if (fContext.Taules.size() > size_t(NumTaulaKDLIN)) {
        const tZ72DefinicioCamps& camps = fContext.Taules.at(NumTaulaKDLIN).DefCamps;
        for (int i = 0; i < camps.Count(); ++i) {
            const tZ72DefinicioCamp* def = camps.Items(i);
            if (!def || !parCapcalera.TeCamp(def->NomCamp))
                continue;
            QVariant v;
            QString problema;
            if (!ValorTipat(*def, parCapcalera.Valor(def->NomCamp), v, problema))
                throw tKDErrorDocument(QStringLiteral("Campo %1: ").arg(def->NomCamp) + problema, def->NomCamp);
            parFila.insert(def->NomCamp.toUpper(), v);
        }
    }
    const QString canal = parCapcalera.Valor(L("L_CANAL")).trimmed();
    QString serie = parCapcalera.Valor(L("SERIE")).trimmed();
    // CondicionsDocument applies the same default "A"; the two must agree, or a save would not
    // find the lines it has to replace.
    if (serie.isEmpty())
        serie = L("A");
    // Reads a whole number from the header: an absent or blank field gives 0, an unreadable one
    // raises the error with the field's name.
    auto enter = [&](const char* camp) -> qint64 {
        if (!parCapcalera.TeCamp(L(camp)) || parCapcalera.Valor(L(camp)).trimmed().isEmpty())
            return 0;
        qint64 n = 0;
        if (!LlegeixEnter(parCapcalera.Valor(L(camp)), n))
            throw tKDErrorDocument(QStringLiteral("Campo %1: número no válido «%2»").arg(L(camp), parCapcalera.Valor(L(camp)).trimmed()),
                                   L(camp));
        return n;
    };
    const qint64 numero = enter("L_NUM_DOC");
    parFila.insert(L("L_CANAL"), canal);
    parFila.insert(L("L_SERIE"), serie);
    parFila.insert(L("L_USUARIO"), fContext.LUsuari());
    // Without several warehouses the number is fixed at 0, in the entry column for purchases and
    // the exit column for sales.
    if (!MultiMagatzemActiu(&fContext))
        parFila.insert(EsCompra(canal) ? L("L_ALMACEN_E") : L("L_ALMACEN_S"), qint64(0));
    if (canal == u"C1") {
        // On "C1" and "P2" the rows are keyed by an internal number and the visible one goes to
        // L_NUM_ALB: an order shown as 120 with internal number 45 is stored as L_NUM_DOC 45 and
        // L_NUM_ALB 120.
        parFila.insert(L("L_NUM_DOC"), enter("NUMEROINTERNCOMANDAVENDA"));
        parFila.insert(L("L_NUM_ALB"), numero);
    } else if (canal == u"C2") {
        parFila.insert(L("L_NUM_DOC"), numero);
        parFila.insert(L("L_NUM_ALB"), numero);
    } else if (canal == u"P2") {
        parFila.insert(L("L_NUM_DOC"), enter("NUMEROINTERNALBARACOMPRA"));
        parFila.insert(L("L_NUM_ALB"), numero);
    } else {
        // Invoices start with a null L_NUM_ALB because each line brings its own from the grid in
        // EscriuCelda3.
        parFila.insert(L("L_NUM_DOC"), numero);
        if (canal == u"C3" || canal == u"P3")
            parFila.insert(L("L_NUM_ALB"), QVariant());
    }
    if (parCapcalera.TeCamp(L("CLI_PCL_PRO"))) {
        qint64 n = enter("CLI_PCL_PRO");
        if (n < 0)
            n = -n;
        // All three party columns are cleared before one is set, so a line never belongs to a
        // customer and a pre-customer or supplier at once.
        parFila.insert(L("L_NUM_CLI"), QVariant());
        parFila.insert(L("L_NUM_PCL"), QVariant());
        parFila.insert(L("L_NUM_PRO"), QVariant());
        if (EsCompra(canal))
            parFila.insert(L("L_NUM_PRO"), n);
        else if (EsNumeroPreclient(int(n), &fContext))
            parFila.insert(L("L_NUM_PCL"), n);
        else
            parFila.insert(L("L_NUM_CLI"), n);
    }
    if (parCapcalera.TeCamp(L("FECH_ENT")) && canal != u"C@") {
        const QString t = parCapcalera.Valor(L("FECH_ENT")).trimmed();
        QVariant v;
        // The date is kept for "C0", "C1", "C2", "P0" and "P1"; the other channels that reach this
        // point store null even if the editor holds a date.
        if (!t.isEmpty() && (canal == u"C0" || canal == u"C1" || canal == u"P0" || canal == u"P1" || canal == u"C2")) {
            QDate dt;
            if (!LlegeixData(t, dt))
                throw tKDErrorDocument(QStringLiteral("Campo FECH_ENT: fecha no válida «%1»").arg(t), L("FECH_ENT"));
            v = dt;
        }
        parFila.insert(L("L_FECH_ENT"), v);
    }
    // Templates keep their key as a year: key 7 is stored as 1 January 2007, and a blank key as 1
    // January 2000.
    if (canal == u"C@" && parCapcalera.TeCamp(L("CLV_PLANTILLA")))
        parFila.insert(L("L_FECH_ENT"), QDate(2000 + int(enter("CLV_PLANTILLA")), 1, 1));
}

// Writes one cell into parFila, either to the field its column names or by the column's configured
// position. It needs the header values in parFila already, since the channel is read from there.
// Unreadable content raises an error through ErrorCella; the result is true on every normal
// return.
bool tKDVECL_B::EscriuCelda3(const tKDReixaDocument& parReixa, int parCol, int parRow, QVariantMap& parFila)
{
    const QString cella = parReixa.Cells(parCol, parRow);
    // A blank code is stored as null, not as an empty text.
    if (parCol == 0 && cella.trimmed().isEmpty()) {
        parFila.insert(L("L_CODIGO"), QVariant());
        return true;
    }
    const tKDPropietatsCelda p = parReixa.ObtePropietatsCelda(parCol, parRow);
    if (p.OrdConfColPosicio < 0 || p.OrdConfColPosicio > 31)
        return true;
    const QString camp = p.CampTaula.trimmed().toUpper();
    // The number and date of origin are a line's own only on invoices (below): on the other kinds
    // the header's number and date fill them, and an empty cell must not blank them.
    const bool origen = p.OrdConfColPosicio == 15 || p.OrdConfColPosicio == 16;
    if (!camp.isEmpty() && !origen) {
        if (camp == u"L_DESCRIP") {
            if (cella.size() > 60)
                ErrorCella(parRow, parCol, camp,
                           QStringLiteral("la descripción pasa de 60 caracteres (%1); acórtela").arg(cella.size()));
            // Only the first half is stored here. fCalDesdoblarPossibleDescripcioLlarga supplies
            // characters 31 to 60 for a second line: of 45 characters, 30 stay and 15 move on.
            parFila.insert(camp, cella.left(30));
            return true;
        }
        const tZ72DefinicioCamp* def = CampLinia(fContext, camp);
        // A field the dictionary does not know is still kept in the row for now; FilesDocument
        // removes such keys before the insert.
        if (!def) {
            parFila.insert(camp, cella.trimmed());
            return true;
        }
        QVariant v;
        QString problema;
        if (!ValorTipat(*def, cella, v, problema))
            ErrorCella(parRow, parCol, camp, problema);
        if (camp == u"L_TIPO_IVA" && (v.toLongLong() < 0 || v.toLongLong() > 3)) {
            QString t = DonaTextIdioma(39592).trimmed();
            if (t.isEmpty() || t == u"39592")
                t = QStringLiteral("El tipo de IVA debe estar entre 0 y 3.");
            ErrorCella(parRow, parCol, camp, t);
        }
        parFila.insert(camp, v);
        return true;
    }
    const QString canal = parFila.value(L("L_CANAL")).toString().trimmed();
    const bool factura = canal == u"C3" || canal == u"P3";
    auto llargada = [&](const char* c, const QString& t) {
        const tZ72DefinicioCamp* def = CampLinia(fContext, L(c));
        if (def && def->Longitud > 0 && t.size() > def->Longitud)
            ErrorCella(parRow, parCol, L(c),
                       QStringLiteral("el texto «%1» pasa de %2 caracteres").arg(t).arg(def->Longitud));
    };
    auto import = [&](const char* c) {
        const QString t = cella.trimmed();
        if (t.isEmpty()) {
            // An empty amount stays an empty text and does not become 0. Filled ones are rewritten
            // with a point as decimal mark, the form in which the levy calculation reads L_ADIC1
            // and L_ADIC2.
            parFila.insert(L(c), QString());
            return;
        }
        Money m;
        if (!LlegeixImport(t, m))
            ErrorCella(parRow, parCol, L(c), QStringLiteral("número no válido «%1»").arg(t));
        const QString text = MonedaATextAmbPunt(m);
        llargada(c, text);
        parFila.insert(L(c), text);
    };
    switch (p.OrdConfColPosicio) {
    case 15:
        if (factura) {
            qint64 n = 0;
            if (cella.trimmed().isEmpty())
                parFila.insert(L("L_NUM_ALB"), QVariant());
            else if (LlegeixEnter(cella, n))
                parFila.insert(L("L_NUM_ALB"), n);
            else
                ErrorCella(parRow, parCol, L("L_NUM_ALB"), QStringLiteral("número no válido «%1»").arg(cella.trimmed()));
        }
        break;
    case 16:
        // An empty date on an invoice line leaves the value already in the row, whereas an empty
        // number in the case above is stored as null.
        if (factura && !cella.trimmed().isEmpty()) {
            QDate dt;
            if (!LlegeixData(cella, dt))
                ErrorCella(parRow, parCol, L("L_FECH_DOC"), QStringLiteral("fecha no válida «%1»").arg(cella.trimmed()));
            parFila.insert(L("L_FECH_DOC"), dt);
        }
        break;
    case 11:
    case 14:
        if (cella.size() > 16)
            ErrorCella(parRow, parCol, QString(), QStringLiteral("el texto «%1» pasa de 16 caracteres").arg(cella));
        // One text shared between two columns of 8: "ABCDEFGHIJ" gives "ABCDEFGH" and "IJ".
        parFila.insert(L("L_ADIC1"), cella.left(8));
        parFila.insert(L("L_ADIC2"), cella.mid(8, 8));
        break;
    case 19:
        llargada("L_ADIC1", cella);
        parFila.insert(L("L_ADIC1"), cella);
        break;
    case 20:
    case 25:
        llargada("L_ADIC2", cella);
        parFila.insert(L("L_ADIC2"), cella);
        break;
    case 18:
    case 22:
        import("L_ADIC1");
        break;
    case 21:
        // The same cell can fill either column or both, depending on which of the two option
        // values stands for a levy.
        if (OpcionsEspecials1 == topc1_SubCarnics || OpcionsEspecials1 == topc1_BegudesEnsucrades)
            import("L_ADIC1");
        if (OpcionsEspecials2 == topc2_SubCarnics || OpcionsEspecials2 == topc2_BegudesEnsucrades)
            import("L_ADIC2");
        break;
    case 23:
    case 24:
        import("L_ADIC2");
        break;
    case 17: {
        qint64 n = 0;
        if (MultiMagatzemActiu(&fContext) && !cella.trimmed().isEmpty() && !LlegeixEnter(cella, n))
            ErrorCella(parRow, parCol, QString(), QStringLiteral("almacén no válido «%1»").arg(cella.trimmed()));
        // Without several warehouses the cell is ignored, whatever it holds, and 0 is stored. With
        // them a blank cell also gives 0.
        if (!MultiMagatzemActiu(&fContext))
            n = 0;
        parFila.insert(EsCompra(canal) ? L("L_ALMACEN_E") : L("L_ALMACEN_S"), n);
        break;
    }
    default:
        break;
    }
    // Depends on the channel alone, so the cells of a row that get this far all write the same
    // value.
    parFila.insert(L("L_ST_STOCK"), EstatStockCanal(canal));
    return true;
}

// Completes a line with the fields of the header's delivery-note table, overwriting what the row
// held. It has to run after the cells, because on invoices the line's own L_NUM_ALB chooses the
// table row. The first column of the table is skipped, and without a second one or without rows
// nothing changes.
void tKDVECL_B::fAPuntFerPost3(const tKDCapcaleraDocument& parCapcalera, QVariantMap& parFila)
{
    const QStringList columnes = parCapcalera.ColumnesAlbarans();
    const QList<QVariantMap> files = parCapcalera.FilesAlbarans();
    if (columnes.size() < 2 || files.isEmpty())
        return;
    const QString canal = parCapcalera.Valor(L("L_CANAL")).trimmed();
    const QVariantMap& actual = files.first();
    const QVariantMap* trobada = &actual;
    if (canal == u"C3" || canal == u"P3") {
        // On invoices the first table row is no longer the default: a line whose number is null or
        // matches no row ends with trobada null and takes the substitutes below.
        trobada = nullptr;
        const QVariant alb = parFila.value(L("L_NUM_ALB"));
        for (const QVariantMap& f : files) {
            const QVariant v = f.value(L("L_NUM_ALB"));
            if (v.isValid() && !v.isNull() && alb.isValid() && !alb.isNull() && v.toLongLong() == alb.toLongLong()) {
                trobada = &f;
                break;
            }
        }
    }
    for (int i = 1; i < columnes.size(); ++i) {
        const QString camp = columnes.at(i).toUpper();
        const tZ72DefinicioCamp* def = CampLinia(fContext, camp);
        if (!def)
            continue;
        const QVariant v = trobada ? trobada->value(camp) : QVariant();
        if (trobada && v.isValid() && !v.isNull() && !EsVariantNull(v)) {
            parFila.insert(camp, v);
            continue;
        }
        switch (def->Tipus) {
        case tCaracter:
            parFila.insert(camp, QString());
            break;
        case tNumeric:
        case tNumericPositiu:
        case tMoneda:
            parFila.insert(camp, qint64(0));
            break;
        default:
            // Types other than text and number, dates among them, fall back to the first table
            // row, even when the line matched another row or none.
            parFila.insert(camp, actual.value(camp));
            break;
        }
    }
}

// The first column tied to L_DESCRIP decides. The two names and the second half are output values;
// the names are set even when the result is false.
bool tKDVECL_B::fCalDesdoblarPossibleDescripcioLlarga(const tKDReixaDocument& parReixa, int parRow,
                                                      QString& parCampDescripcio, QString& parSegonaLinia,
                                                      QString& parCampUsuari)
{
    parCampDescripcio = L("L_DESCRIP");
    parCampUsuari = L("L_USUARIO");
    parSegonaLinia.clear();
    for (int c = 0; c < parReixa.ColCount(); ++c) {
        if (parReixa.ObtePropietatsCelda(c, parRow).CampTaula.trimmed().compare(L("L_DESCRIP"), Qt::CaseInsensitive) != 0)
            continue;
        const QString t = parReixa.Cells(c, parRow);
        // Takes at most characters 31 to 60. EscriuCelda3 has refused longer descriptions by the
        // time FilesDocument calls this, so nothing is cut off.
        parSegonaLinia = t.mid(30, 30);
        return t.size() > 30;
    }
    return false;
}

// Produces the finished rows without touching the database, which lets GravaReixa reject a
// document before its first write. The order within a line is header, cells, delivery-note fields,
// then the continuation copied from the result.
QList<QVariantMap> tKDVECL_B::FilesDocument(const tKDCapcaleraDocument& parCapcalera, const tKDReixaDocument& parReixa)
{
    QList<QVariantMap> files;
    // A grid with one blank row counts as a document without lines. Blank rows in a longer grid do
    // become lines.
    if (parReixa.RowCount() == 0 || (parReixa.RowCount() == 1 && parReixa.EstaFilaBuida(0)))
        return files;
    QVariantMap capcalera;
    fActualitzaDeValorsEditorsACampsTaula3(parCapcalera, capcalera);
    for (int fila = 0; fila < parReixa.RowCount(); ++fila) {
        QVariantMap valors = capcalera;
        valors.insert(CampLINEA, qint64(files.size() + 1));
        for (int c = parReixa.FixedCols(); c < parReixa.ColCount(); ++c)
            EscriuCelda3(parReixa, c, fila, valors);
        fAPuntFerPost3(parCapcalera, valors);
        files.append(valors);
        QString campDescripcio, segona, campUsuari;
        if (!fCalDesdoblarPossibleDescripcioLlarga(parReixa, fila, campDescripcio, segona, campUsuari))
            continue;
        QVariantMap cont = valors;
        cont.insert(CampLINEA, qint64(files.size() + 1));
        // The continuation is a copy of the line, so its amounts must go to 0 or they would count
        // twice. The null code and the user "~" tell it apart from a normal line.
        for (const char* camp : {"L_TIPO_IVA", "L_DTO", "L_P_UNIT", "L_CANTIDAD", "L_IMP_COM", "L_IMP_BEN", "L_SECCION"})
            cont.insert(L(camp), qint64(0));
        cont.insert(L("L_CODIGO"), QVariant());
        cont.insert(campDescripcio, segona);
        cont.insert(campUsuari, L("~"));
        files.append(cont);
    }
    // Only fields of the line table reach the insert.
    for (QVariantMap& f : files)
        for (auto it = f.begin(); it != f.end();)
            it = CampLinia(fContext, it.key()) ? std::next(it) : f.erase(it);
    return files;
}

// --- Saving -------------------------------------------------------------------------------------

namespace {

// The delete of a document's stored lines: series and number as the document was loaded.
void CondicionsDocument(const tKDCapcaleraDocument& cap, QString& where, QVariantMap& p)
{
    const QString canal = cap.Valor(L("L_CANAL")).trimmed();
    QStringList termes;
    // Names the parameters by position, giving for example "(L_SERIE=:p1) AND (L_CANAL=:p2) AND
    // (L_NUM_DOC=:p3)". Only fields the header has add a term.
    auto afegeix = [&](const char* camp, const QVariant& v) {
        const QString nom = L("p") + QString::number(termes.size() + 1);
        termes.append(L("(") + L(camp) + L("=:") + nom + L(")"));
        p.insert(nom, v);
    };
    if (cap.TeCamp(L("SERIE"))) {
        QString serie = cap.ValorCarregat(L("SERIE")).trimmed();
        afegeix("L_SERIE", serie.isEmpty() ? L("A") : serie);
    }
    if (cap.TeCamp(L("L_CANAL")))
        afegeix("L_CANAL", canal);
    // Must name the same source that fills L_NUM_DOC in fActualitzaDeValorsEditorsACampsTaula3,
    // since that is the number the rows are stored under.
    const QString campNum = canal == u"C1" ? L("NUMEROINTERNCOMANDAVENDA")
                                           : (canal == u"P2" ? L("NUMEROINTERNALBARACOMPRA") : L("L_NUM_DOC"));
    if (cap.TeCamp(campNum)) {
        // The number the document was loaded with: a number typed since names another document.
        const QString t = cap.ValorCarregat(campNum).trimmed();
        qint64 n = 0;
        if (!t.isEmpty() && !LlegeixEnter(t, n))
            throw tKDErrorDocument(QStringLiteral("Campo %1: número no válido «%2»").arg(campNum, t), campNum);
        afegeix("L_NUM_DOC", n);
    }
    where = termes.join(L(" AND "));
}

}  // namespace

// Deletes the stored lines of the document as it was loaded. Failure raises an exception; the
// result is true in every other case, also when no line matched.
bool tKDVECL_B::EsborraoRenombra(const tKDCapcaleraDocument& parCapcalera)
{
    QString where;
    QVariantMap p;
    CondicionsDocument(parCapcalera, where, p);
    // Without any condition the statement would empty the whole table, so nothing is run.
    if (where.isEmpty())
        return true;
    QString missatge;
    dal::Transaction* t = TransaccioCridant && TransaccioCridant->Active() ? TransaccioCridant : nullptr;
    std::unique_ptr<dal::Transaction> propia;
    if (!t) {
        dal::TransactionOptions o;
        o.lockTimeout = std::max(1, SegonsEsperaBloqueig);
        propia = std::make_unique<dal::Transaction>(fContext.ConnexioEmpresa(), o);
        if (!propia->Start())
            throw Exception(propia->LastError().message);
        t = propia.get();
    }
    // Declared after propia so that it rolls back before the transaction object is destroyed. It
    // covers the exceptions below and does nothing after a commit or for the caller's transaction.
    const GuardaTransaccio guarda{propia.get()};
    if (!Impl::ExecutaSQL(fContext.ConnexioEmpresa(), t, L("DELETE FROM ") + NomTaula + L(" WHERE ") + where, p,
                          ReintentsBloqueig, missatge))
        throw Exception(missatge);
    if (propia && !propia->Commit())
        throw Exception(propia->LastError().message);
    return true;
}

// Replaces the document's lines and all that goes with them as one unit. On false an own
// transaction is rolled back, but a caller's one may hold part of the writes, so the caller has to
// roll it back. The levy step must follow the inserts because it reads the new lines back from the
// table.
bool tKDVECL_B::GravaReixa(tKDCapcaleraDocument& parCapcalera, const tKDReixaDocument& parReixa, QString& parCampError,
                           tZ72BDError& parTipusError, bool parEsborrarAbans, int parNumeroComptador)
{
    parCampError.clear();
    parTipusError = bdErr_No;
    MissatgeErrorGrava.clear();
    dal::Connection& c = fContext.ConnexioEmpresa();
    auto falla = [&](const QString& missatge, const QString& camp, tZ72BDError tipus) {
        MissatgeErrorGrava = missatge;
        parCampError = camp;
        parTipusError = tipus;
        return false;
    };

    // Everything is read and checked before anything is written.
    const QString canal = parCapcalera.Valor(L("L_CANAL")).trimmed();
    QString serie = parCapcalera.Valor(L("SERIE")).trimmed();
    if (serie.isEmpty())
        serie = L("A");
    QList<QVariantMap> files;
    QList<QVariantMap> liniesPassant;
    qint64 numero = 0, party = 0;
    QVariantMap capcalera;
    try {
        files = FilesDocument(parCapcalera, parReixa);
        fActualitzaDeValorsEditorsACampsTaula3(parCapcalera, capcalera);
        // Taken from the converted header, so on "C1" and "P2" it is the internal number, the one
        // the levy step needs to find the rows.
        numero = capcalera.value(L("L_NUM_DOC")).toLongLong();
        if (parCapcalera.TeCamp(L("CLI_PCL_PRO")) && !parCapcalera.Valor(L("CLI_PCL_PRO")).trimmed().isEmpty()) {
            if (!LlegeixEnter(parCapcalera.Valor(L("CLI_PCL_PRO")), party))
                throw tKDErrorDocument(QStringLiteral("Campo CLI_PCL_PRO: número no válido «%1»")
                                           .arg(parCapcalera.Valor(L("CLI_PCL_PRO")).trimmed()),
                                       L("CLI_PCL_PRO"));
            party = party < 0 ? -party : party;
        }
        // A walk-in party of a quotation or template keeps its data in lines -4 to -1.
        if (party == 0 && (canal == u"C@" || canal == u"C0") && parReixa.RowCount() > 0) {
            const struct {
                const char* camp;
                const char* nom;
            } dades[] = {{"EMPRESA", "nombre"}, {"DOMICILIO", "domicilio"}, {"LOCALIDAD", "localidad"}, {"NIF", "NIF"}};
            int linia = -4;
            for (const auto& dada : dades) {
                const QString valor = parCapcalera.Valor(L(dada.camp));
                if (valor.size() > 40)
                    throw tKDErrorDocument(QStringLiteral("El %1 del cliente pasa de 40 caracteres (%2); acórtelo")
                                               .arg(L(dada.nom))
                                               .arg(valor.size()),
                                           L(dada.camp));
                const QString text = L("#") + valor;
                QVariantMap f = capcalera;
                for (auto it = f.begin(); it != f.end();)
                    it = CampLinia(fContext, it.key()) ? std::next(it) : f.erase(it);
                f.insert(CampLINEA, linia++);
                f.insert(L("L_DESCRIP"), text.left(30));
                // The "#" and up to 40 characters make 41 at most, which fit exactly: 30 in
                // L_DESCRIP, 8 in L_ADIC1 and 3 in L_ADIC2. That is where the limit of 40 above
                // comes from.
                f.insert(L("L_ADIC1"), text.mid(30, 8));
                f.insert(L("L_ADIC2"), text.mid(38, 3));
                liniesPassant.append(f);
            }
        }
    } catch (const tKDErrorDocument& e) {
        // Document errors bring the field they concern, so the caller can point to it; other
        // exceptions leave it empty.
        return falla(e.message(), e.Camp, bdErr_Otro);
    } catch (const Exception& e) {
        return falla(e.message(), QString(), bdErr_Otro);
    }

    // The serial numbers of the grid (configured column 11), each pair once.
    QList<QPair<QString, QString>> serials;
    {
        int colSerie = -1;
        // The column is looked up through row 0 only, so its position has to be the same for the
        // whole grid; an empty grid has no row to ask.
        for (int col = 0; col < parReixa.ColCount() && parReixa.RowCount() > 0; ++col)
            if (parReixa.ObtePropietatsCelda(col, 0).OrdConfColPosicio == 11) {
                colSerie = col;
                break;
            }
        QSet<QString> vistos;
        if (colSerie >= 0)
            for (int fila = 0; fila < parReixa.RowCount(); ++fila) {
                const QString s = parReixa.Cells(colSerie, fila);
                const QString codi = parReixa.Cells(0, fila).trimmed();
                if (s.trimmed().isEmpty() || codi.isEmpty() || codi == u"0")
                    continue;
                // The control character between the parts keeps "A" with "BC" and "AB" with "C"
                // from giving the same key.
                const QString clau = codi + QChar(2) + s;
                if (vistos.contains(clau))
                    continue;
                vistos.insert(clau);
                serials.append({codi, s});
            }
    }

    // The levy modes of this document.
    const bool ambImpostos = SectorCarniActiu(&fContext) || ImpostSucreActiu(&fContext);
    // Inside a caller's transaction nothing may run beside it on the connection (one transaction
    // per connection on MySQL): the party is read in it, and the levy articles are the caller's
    // to have created before it began.
    dal::Transaction* cridant = TransaccioCridant && TransaccioCridant->Active() ? TransaccioCridant : nullptr;
    // Stays false for purchases, for documents without a party and when no tax mode is active, so
    // those cases read nothing about the customer.
    bool pagaImpost = false;
    if (!EsCompra(canal) && ambImpostos && party != 0) {
        if (cridant) {
            dal::Query q(c, L("SELECT C_IMPU_ESP FROM KDCLI WHERE C_NUMERO=:n"), cridant);
            q.SetParam(L("n"), party);
            pagaImpost = q.Open() && !q.Eof() && q.Value(0).toString().trimmed() == u"S";
            q.Close();
        } else {
            tZ72Opcions reg;
            if (SincronitzaCLI_PCL_VEN_PRO(int(party), eVenda, QString(), reg))
                pagaImpost = TextValor(reg.fBuscaValorOpcio(L("C_IMPU_ESP"))).trimmed() == u"S";
        }
    }
    const bool ambLevy = (pagaImpost && ambImpostos) || PuntVerdActiu(&fContext);
    // Has to happen before the transaction below opens: the levy step receives that transaction as
    // active and then creates no articles itself.
    if (pagaImpost && ambImpostos && !cridant)
        CreaArticlesEspecials(&fContext);

    // One transaction for the whole save: the caller's when it has one open.
    dal::Transaction* t = TransaccioCridant && TransaccioCridant->Active() ? TransaccioCridant : nullptr;
    std::unique_ptr<dal::Transaction> propia;
    if (!t) {
        dal::TransactionOptions o;
        o.wait = true;
        o.lockTimeout = std::max(1, SegonsEsperaBloqueig);
        propia = std::make_unique<dal::Transaction>(c, o);
        if (!propia->Start())
            return falla(propia->LastError().message, QString(), bdErr_Otro);
        t = propia.get();
    }
    const GuardaTransaccio guarda{propia.get()};
    QString missatge;
    const int reintents = std::max(0, ReintentsBloqueig);
    try {
        // The user's pending stock movements of the channel.
        if (!Impl::ExecutaSQL(c, t, L("DELETE FROM KDMOV WHERE (O_CANAL=:V1) AND (O_USUARIO=:v4)"),
                              {{L("V1"), canal}, {L("v4"), fContext.LUsuari()}}, reintents, missatge))
            return falla(missatge, QString(), bdErr_Otro);
        if (parEsborrarAbans) {
            QString where;
            QVariantMap p;
            CondicionsDocument(parCapcalera, where, p);
            // CondicionsDocument uses the loaded series and number, so renumbering a document
            // removes the rows under its old number. An empty condition skips the delete, which
            // would otherwise cover the whole table.
            if (!where.isEmpty() &&
                !Impl::ExecutaSQL(c, t, L("DELETE FROM ") + NomTaula + L(" WHERE ") + where, p, reintents, missatge))
                return falla(missatge, QString(), bdErr_Otro);
        }
        // The lines: one prepared insert per set of fields.
        QHash<QString, std::shared_ptr<dal::Query>> inserts;
        QList<QVariantMap> totes = liniesPassant + files;
        for (const QVariantMap& f : totes) {
            const QStringList camps = f.keys();
            // QVariantMap returns its keys sorted, so rows with the same fields give the same text
            // and share one prepared statement, whatever order the fields were set in.
            std::shared_ptr<dal::Query>& q = inserts[camps.join(u',')];
            if (!q) {
                QStringList params;
                for (const QString& camp : camps)
                    params.append(u':' + camp);
                q = std::make_shared<dal::Query>(c,
                                                 L("INSERT INTO ") + NomTaula + L(" (") + camps.join(u',') +
                                                     L(") VALUES (") + params.join(u',') + L(")"),
                                                 t);
                if (!q->Prepare())
                    return falla(q->LastError().message, QString(), bdErr_Otro);
            }
            for (auto it = f.cbegin(); it != f.cend(); ++it)
                q->SetParam(it.key(), EsVariantNull(it.value()) ? QVariant() : it.value());
            if (!Impl::Executa(*q, reintents, missatge)) {
                const tZ72TaulaExcepcio e = TraduixErrorBDPost(q->LastError(), c.engine(), NomTaula);
                // Only a repeated key and a missing foreign key keep their own type; any other
                // failure reaches the caller as bdErr_Otro, still with the line number in the
                // message.
                const tZ72BDError tipus = e.TipusError == bdErr_ClaveRepetida || e.TipusError == bdErr_ClaveForaneaNoExistente
                                              ? e.TipusError
                                              : bdErr_Otro;
                return falla(QStringLiteral("Línea %1: ").arg(f.value(CampLINEA).toLongLong()) + missatge, e.CampError,
                             tipus);
            }
        }
        // Releases the prepared inserts before the next statements use the same transaction.
        inserts.clear();
        // The serial-number register: a sale takes the pair out, a purchase puts it in.
        const bool treu = canal == u"C1" || canal == u"C2" || canal == u"C3";
        const bool posa = canal == u"P2" || canal == u"P3";
        if (!serials.isEmpty() && (treu || posa)) {
            QString sql;
            if (treu)
                sql = L("DELETE FROM KDNFA WHERE (D_CODIGO=:codi) AND (D_NUMFAB=:numfab)");
            else if (c.engine() == dal::Engine::MySQL)
                sql = L("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES (:codi,:numfab) ON DUPLICATE KEY UPDATE D_CODIGO=D_CODIGO");
            else
                sql = L("UPDATE OR INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES (:codi,:numfab)");
            dal::Query q(c, sql, t);
            for (const auto& s : serials) {
                q.SetParam(L("codi"), s.first);
                q.SetParam(L("numfab"), s.second);
                if (!Impl::Executa(q, reintents, missatge))
                    return falla(missatge, L("D_NUMFAB"), bdErr_Otro);
            }
        }
        // The levy block at the end of the document.
        if (ambLevy)
            GeneraLiniesCERoIBEEoPuntVerdaFitxerSiCal(fContext, canal, serie, int(numero), pagaImpost, t);
        // The document counter.
        if (parNumeroComptador != 0 && !CampComptador(canal).isEmpty()) {
            // Lends this transaction to ActualitzaComptadorsKDINI, which would otherwise open a
            // second one on the same connection. The earlier pointer must come back on both exits,
            // or it would go on pointing to a transaction destroyed with this call.
            dal::Transaction* anterior = TransaccioCridant;
            TransaccioCridant = t;
            try {
                ActualitzaComptadorsKDINI(canal, parNumeroComptador);
            } catch (...) {
                TransaccioCridant = anterior;
                throw;
            }
            TransaccioCridant = anterior;
        }
    } catch (const Exception& e) {
        return falla(e.message(), QString(), bdErr_Otro);
    }
    if (propia && !propia->Commit())
        return falla(propia->LastError().message, QString(), bdErr_Otro);
    // Needed here because the counter update does not refresh the values when it runs inside a
    // transaction it did not start.
    if (parNumeroComptador != 0)
        fContext.RefrescaValorsTaulaINI();
    // Reached only after success. After a failed save the loaded values stay as they were, so the
    // next attempt still looks for the rows that are really stored.
    parCapcalera.PrenValorsCarregats();
    return true;
}

// Raises the channel's counter to parNumero and does nothing for channels without one. In the
// caller's transaction it neither commits nor refreshes the context's values; on its own it does
// both.
void tKDVECL_B::ActualitzaComptadorsKDINI(const QString& parCanal, int parNumero)
{
    const QString camp = CampComptador(parCanal);
    if (camp.isEmpty())
        return;
    const tZ72DefinicioCamp* def = CampLinia(fContext, L("L_NUM_DOC"));
    // The highest number follows from the field length: 6 digits, also the default, give 999999.
    const int digits = def && def->Longitud > 0 ? def->Longitud : 6;
    qint64 maxim = 0;
    for (int i = 0; i < digits; ++i)
        maxim = maxim * 10 + 9;
    qint64 valor = parNumero;
    // A "C1" document with the highest number puts the counter back to 0, so numbering can start
    // again.
    if (parCanal.trimmed() == u"C1" && parNumero == maxim)
        valor = 0;
    // The statement compares, so a counter another workstation raised meanwhile never goes down.
    const QString sql = L("UPDATE KDINI SET ") + camp + L("=:pVALOR WHERE (") + camp + L("<:pNUMERO) OR (") + camp +
                        L("=:pMAXIM)");
    // Number 121 raises a counter of 120 and leaves one of 130. A counter at 999999 takes any
    // number, which lets it restart at 1 after the top of the range.
    const QVariantMap p{{L("pVALOR"), valor}, {L("pNUMERO"), qint64(parNumero)}, {L("pMAXIM"), maxim}};
    dal::Connection& c = fContext.ConnexioEmpresa();
    QString missatge;
    dal::Transaction* t = TransaccioCridant && TransaccioCridant->Active() ? TransaccioCridant : nullptr;
    if (t) {
        if (!Impl::ExecutaSQL(c, t, sql, p, ReintentsBloqueig, missatge))
            throw Exception(missatge);
        return;
    }
    dal::TransactionOptions o;
    o.lockTimeout = std::max(1, SegonsEsperaBloqueig);
    dal::Transaction propia(c, o);
    if (!propia.Start())
        throw Exception(propia.LastError().message);
    const GuardaTransaccio guarda{&propia};
    if (!Impl::ExecutaSQL(c, &propia, sql, p, ReintentsBloqueig, missatge))
        throw Exception(missatge);
    if (!propia.Commit())
        throw Exception(propia.LastError().message);
    // Only after the commit, so that the context reads the value that was finally stored.
    fContext.RefrescaValorsTaulaINI();
}
