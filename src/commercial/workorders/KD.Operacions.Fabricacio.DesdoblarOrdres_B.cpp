/*
 * Splits one stored order in two inside a single transaction on KDLIN, where an order is one 'OC'
 * row for the finished article plus its 'OS' rows for the components. Desdobla holds the old row,
 * reads and validates its quantity, takes a number, inserts the new order's rows and only then
 * lowers the old ones. The two free functions give it the check on the partial and the rounding,
 * and need no database. A clash with another workstation leaves the attempt through Reintent, and
 * the next one reads everything again.
 */
#include "KD.Operacions.Fabricacio.DesdoblarOrdres_B.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.OperacioBD.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// The columns a component row carries over to the new order, besides its number and quantity.
const char* const kColumnesComponent[] = {
    "L_CANAL", "L_SERIE", "L_NUM_ALB", "L_LINEA", "L_NUM_PCL", "L_NUM_CLI", "L_NUM_PRO", "L_DTO_GEN",
    "L_DTO_PP", "L_FOR_PAGO", "L_REM_BCO", "L_FECH_DOC", "L_FECH_ENT", "L_CODIGO", "L_DESCRIP", "L_ADIC1",
    "L_ADIC2", "L_TIPO_IVA", "L_DTO", "L_P_UNIT", "L_IMP_COM", "L_IMP_BEN", "L_SECCION", "L_ALMACEN_E",
    "L_ALMACEN_S", "L_NUM_VEN", "L_ST_STOCK", "L_USUARIO"};

// Makes an absent key and a null column the same VariantNull(), so a column with no value is bound
// as a null and not as 0 or an invalid variant.
QVariant Valor(const QVariantMap& fila, const char* camp)
{
    const QVariant v = fila.value(L(camp));
    return (!v.isValid() || v.isNull()) ? VariantNull() : v;
}

// A failure another workstation causes and a fresh transaction may get past.
struct Reintent {};

}  // namespace

// The two silent refusals are tested first, then the range. With a maximum of 10, partials 0 and
// 10 give RefusaSenseMissatge, -1 and 11 give Refusa, and 4 gives Accepta. parTipus does not
// change the answer.
tKDValidacioDesdoblament ValidaQuantitatParcial(int parTipus, Money parParcial, Money parMaxim)
{
    Q_UNUSED(parTipus);
    if (parParcial.isZero() || parParcial == parMaxim)
        return tKDValidacioDesdoblament::RefusaSenseMissatge;
    // Both kinds split off a part: a partial above the whole would leave a negative rest.
    if (parParcial < Money() || parParcial > parMaxim)
        return tKDValidacioDesdoblament::Refusa;
    return tKDValidacioDesdoblament::Accepta;
}

// Works on the integer units of Money, four decimals, so no floating point takes part. Quantity
// 10, partial 1, total 3 and 2 decimals: the step is 100 units, the quotient rounds to 333 steps,
// and the result is 33300 units, or 3.33.
Money EscalaQuantitatFabricacio(Money parQuantitat, Money parParcial, Money parTotal, int parDecimals)
{
    const int dec = qBound(0, parDecimals, 4);
    qint64 pas = 1;
    for (int i = dec; i < 4; ++i)
        pas *= 10;
    // quantity x partial / total, in steps of the decimals, half away from zero.
    __int128 n = __int128(parQuantitat.units()) * parParcial.units();
    // With the step inside the divisor, the quotient counts whole rounding steps, and multiplying
    // by pas at the end turns it back into units. The 128 bits are needed because a product of two
    // unit counts can pass 64 bits.
    __int128 d = __int128(parTotal.units()) * pas;
    // The divisor is made positive so that the half added below pushes away from zero for either
    // sign.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const __int128 q = ((n < 0 ? -n : n) * 2 + d) / (2 * d);
    return Money::fromUnits(qint64(n < 0 ? -q : q) * pas);
}

tKDFAGODesdoblament::tKDFAGODesdoblament(dal::Connection& parConnexio, int parDecimalsQuantitat)
    : fConnexio(parConnexio), fDecimals(parDecimalsQuantitat)
{
}

// Looks only at 'OC' rows of series 'A' and reserves nothing: the number can be gone by the time
// it is used. Desdobla therefore works out its own inside its transaction. Gaps below the maximum
// are not filled.
qint64 tKDFAGODesdoblament::DonaSeguentNumeroFabricacio()
{
    tKDOperacioBD op(&fConnexio);
    const QVariantList f = op.PrimeraFila(
        L("SELECT COALESCE(MAX(L_NUM_DOC), 0) FROM KDLIN WHERE ((L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE))"),
        {{L("pL_CANAL"), L("OC")}, {L("pL_SERIE"), L("A")}});
    return (f.isEmpty() || f.at(0).isNull() ? 0 : f.at(0).toLongLong()) + 1;
}

// The refusals for a missing order, a bad quantity or no number return before a row is inserted
// and without Confirma. The caller should read NumeroNou only after Fet and MissatgeError only
// after Error.
tKDResultatDesdoblament tKDFAGODesdoblament::Desdobla(qint64 parNumero, Money parParcial)
{
    NumeroNou = 0;
    MissatgeError.clear();
    const QVariantMap clauOC{{L("pL_CANAL"), L("OC")}, {L("pL_SERIE"), L("A")}, {L("pL_NUM_DOC"), parNumero}};
    const auto pas = [this](int n) {
        if (OnAbansEscriure)
            OnAbansEscriure(n);
    };
    // Runs a write; a number taken or rows held by another workstation start the split again.
    const auto escriu = [](tKDOperacioBD& op, const QString& sql, const QVariantMap& par) {
        dal::DbError e;
        if (op.Intenta(sql, par, e))
            return;
        // These three failures come from timing and not from the data, so a new attempt can
        // succeed. Other failures go to LlencaErrorBD and are not retried.
        if (EsClauRepetidaBD(e, op.Motor()) || EsBloqueigBD(e) || TransaccioDesfetaBD(e, op.Motor()))
            throw Reintent{};
        LlencaErrorBD(sql, e);
    };
    // At least one attempt is made, even with MaximIntents at 0 or below.
    for (int intent = 0; intent < std::max(1, MaximIntents); ++intent) {
        try {
            // The operation is created inside the try, so each attempt has its own, and the
            // quantity and the number of a failed attempt are not reused.
            tKDOperacioBD op(&fConnexio);
            // The order's row is held first, so its quantities are read after any split of it by
            // another workstation has ended.
            escriu(op,
                   L("UPDATE KDLIN SET L_CANTIDAD=L_CANTIDAD WHERE ((L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND "
                     "(L_NUM_DOC=:pL_NUM_DOC))"),
                   clauOC);
            const QList<QVariantMap> oc = op.Files(
                L("SELECT L_NUM_CLI, L_FECH_DOC, L_FECH_ENT, L_CODIGO, L_DESCRIP, L_ADIC1, L_ADIC2, L_TIPO_IVA, "
                  "L_CANTIDAD, L_P_UNIT, L_SECCION, L_ALMACEN_E, L_ALMACEN_S, L_NUM_VEN, L_ST_STOCK, L_USUARIO "
                  "FROM KDLIN WHERE ((L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND (L_NUM_DOC=:pL_NUM_DOC))"),
                clauOC);
            // An update that matches no row is not an error, so a missing order shows up here and
            // not in the write above.
            if (oc.isEmpty())
                return tKDResultatDesdoblament::NoExisteix;
            const QVariantMap& vella = oc.first();
            const Money q = VariantAMoneda(vella.value(L("L_CANTIDAD")));
            // The stored quantity is the base: a partial of it or more, or an order of 0, is refused.
            if (q <= Money() || ValidaQuantitatParcial(0, parParcial, q) != tKDValidacioDesdoblament::Accepta)
                return tKDResultatDesdoblament::QuantitatNoValida;
            // Greater than 0, because the partial was accepted as strictly between 0 and q.
            const Money resta = q - parParcial;

            const QVariantList maxim = op.PrimeraFila(
                L("SELECT COALESCE(MAX(L_NUM_DOC), 0) FROM KDLIN WHERE ((L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE))"),
                {{L("pL_CANAL"), L("OC")}, {L("pL_SERIE"), L("A")}});
            // Two workstations can read the same maximum. The later insert then fails on the
            // repeated key, and escriu starts the attempt again with a higher number.
            const qint64 n = (maxim.isEmpty() || maxim.at(0).isNull() ? 0 : maxim.at(0).toLongLong()) + 1;
            // The last number given out is 999998; a stored maximum of 999998 would give 999999
            // and is refused.
            if (n > 999998)
                return tKDResultatDesdoblament::SenseNumero;

            // Every column as read: a missing customer, article or section stays missing (a section
            // or a code of 0 would point at no master record).
            QVariantMap nou{{L("pNUM"), n}, {L("pCANTIDAD"), QVariant::fromValue(parParcial)}};
            for (const char* c : {"L_NUM_CLI", "L_FECH_DOC", "L_FECH_ENT", "L_CODIGO", "L_DESCRIP", "L_ADIC1", "L_ADIC2",
                                  "L_TIPO_IVA", "L_P_UNIT", "L_SECCION", "L_ALMACEN_E", "L_ALMACEN_S", "L_NUM_VEN",
                                  "L_ST_STOCK", "L_USUARIO"})
                nou.insert(L("p") + L(c), Valor(vella, c));
            pas(1);
            escriu(op,
                   L("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_PRO,L_NUM_PCL,L_NUM_CLI,L_FECH_DOC,"
                     "L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ADIC1,L_ADIC2,L_TIPO_IVA,L_CANTIDAD,L_P_UNIT,L_SECCION,"
                     "L_ALMACEN_E,L_ALMACEN_S,L_NUM_VEN,L_ST_STOCK,L_USUARIO) VALUES ('OC','A',:pNUM,1,NULL,NULL,"
                     ":pL_NUM_CLI,:pL_FECH_DOC,:pL_FECH_ENT,:pL_CODIGO,:pL_DESCRIP,:pL_ADIC1,:pL_ADIC2,:pL_TIPO_IVA,"
                     ":pCANTIDAD,:pL_P_UNIT,:pL_SECCION,:pL_ALMACEN_E,:pL_ALMACEN_S,:pL_NUM_VEN,:pL_ST_STOCK,"
                     ":pL_USUARIO)"),
                   nou);

            // Components: the new order takes the scaled part, the old keeps exactly the rest.
            QString columnes, valors;
            // Column and placeholder lists grow in the same pass, so their order matches. Both end
            // in a comma, which the number and quantity appended below rely on.
            for (const char* c : kColumnesComponent) {
                columnes += L(c) + u',';
                valors += L(":p") + L(c) + u',';
            }
            const QString insert = L("INSERT INTO KDLIN (") + columnes + L("L_NUM_DOC,L_CANTIDAD) VALUES (") + valors +
                                   L(":pNOU,:pCANTIDAD)");
            const QList<QVariantMap> components = op.Files(
                L("SELECT * FROM KDLIN WHERE ((L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND "
                  "(L_NUM_DOC=:pL_NUM_DOC)) ORDER BY L_LINEA"),
                {{L("pL_CANAL"), L("OS")}, {L("pL_SERIE"), L("A")}, {L("pL_NUM_DOC"), parNumero}});
            // Runs parallel to components: the rest at index i belongs to the component at index i
            // when the old rows are updated.
            QList<Money> restes;
            restes.reserve(components.size());
            for (const QVariantMap& c : components) {
                const Money quantitat = VariantAMoneda(c.value(L("L_CANTIDAD")));
                const Money part = EscalaQuantitatFabricacio(quantitat, parParcial, q, fDecimals);
                // The rest is a subtraction and not a second scaling. Splitting 5 in half with 0
                // decimals gives 3 and 2; rounding both halves would give 3 and 3, one more than
                // the order had.
                restes.append(quantitat - part);
                QVariantMap p{{L("pNOU"), n}, {L("pCANTIDAD"), QVariant::fromValue(part)}};
                for (const char* col : kColumnesComponent)
                    p.insert(L("p") + L(col), Valor(c, col));
                pas(2);
                escriu(op, insert, p);
            }
            pas(3);
            escriu(op,
                   L("UPDATE KDLIN SET L_CANTIDAD=:p2 WHERE ((L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND "
                     "(L_NUM_DOC=:pL_NUM_DOC))"),
                   {{L("p2"), QVariant::fromValue(resta)}, {L("pL_CANAL"), L("OC")}, {L("pL_SERIE"), L("A")},
                    {L("pL_NUM_DOC"), parNumero}});
            for (int i = 0; i < components.size(); ++i) {
                pas(4);
                escriu(op,
                       L("UPDATE KDLIN SET L_CANTIDAD=:p2 WHERE ((L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND "
                         "(L_NUM_DOC=:pL_NUM_DOC) AND (L_LINEA=:pL_LINEA))"),
                       {{L("p2"), QVariant::fromValue(restes.at(i))}, {L("pL_CANAL"), L("OS")},
                        {L("pL_SERIE"), L("A")}, {L("pL_NUM_DOC"), parNumero},
                        {L("pL_LINEA"), Valor(components.at(i), "L_LINEA")}});
            }
            op.Confirma();
            // Set after Confirma, so a number is not announced for a split that was not stored.
            NumeroNou = n;
            return tKDResultatDesdoblament::Fet;
        } catch (const Reintent&) {
            continue;
        } catch (const Exception& e) {
            MissatgeError = e.message();
            return tKDResultatDesdoblament::Error;
        }
    }
    MissatgeError = QStringLiteral("Otro puesto está trabajando con las órdenes de fabricación; inténtelo de nuevo.");
    return tKDResultatDesdoblament::Error;
}
