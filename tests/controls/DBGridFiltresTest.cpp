// Grid filters bound by the kind of their column, on every engine: numbers as numbers, dates as
// dates, text without regard to case.
#include "EmpresaProva.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Five customers: number, name (mixed case in one), seller, holiday start, credit.
class DBGridFiltres : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be looked at here; otherwise the statements below would run without a usable company.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The expected counts rely on the table holding exactly the five customers below, so rows
        // already there have to go first.
        Executa(S("DELETE FROM KDCLI"));
        for (int v = 1; v <= 3; ++v)
            Executa(S("INSERT INTO KDVEN (V_NUMERO) VALUES (:V)"), {{S("V"), v}});
        struct Client {
            int numero;
            const char* nom;
            // Seller and holiday are QVariants so that an empty one can go in as NULL: GAMMA SA
            // has no holiday and O'BRIEN no seller.
            QVariant venedor;
            QVariant vacances;
            Money credit;
        };
        // Money counts in ten-thousandths: 1005000 units are the 100,50 that the two decimal cases
        // look for.
        const QList<Client> clients{
            {1, "ALFA SL", 1, QDate(2024, 8, 1), Money::fromUnits(1005000)},
            {2, "Beta Hnos", 1, QDate(2024, 8, 15), Money::fromInteger(100)},
            {3, "GAMMA SA", 3, QVariant(), Money::fromInteger(0)},
            {12, "DELTA", 2, QDate(2024, 8, 1), Money::fromUnits(1005000)},
            {21, "O'BRIEN", QVariant(), QDate(2025, 1, 2), Money::fromInteger(-5)},
        };
        for (const Client& c : clients)
            Executa(S("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, C_FINI_VAC, C_CRED_CON) "
                      "VALUES (:N, :E, :V, :D, :C)"),
                    {{S("N"), c.numero},
                     {S("E"), S(c.nom)},
                     {S("V"), c.venedor},
                     {S("D"), c.vacances},
                     {S("C"), QVariant::fromValue(c.credit)}});
        model.SetConnexio(&Empresa());
        model.SetNomTaula(S("KDCLI"));
        model.SetCampsClau({S("C_NUMERO")});
        model.SetCamps({S("C_NUMERO"), S("C_EMPRESA"), S("C_NUM_VEN"), S("C_FINI_VAC"), S("C_CRED_CON")});
        ASSERT_TRUE(model.SetActive(true)) << model.LastError().toString().toStdString();
    }

    tZ72DBGridModel model;
};

TEST_P(DBGridFiltres, ValuesAreBoundByTheColumnKind)
{
    struct Cas {
        const char* nom;
        QList<tZ72ConficioFiltreBusca> condicions;
        int files;
    };
    // The parameters run condition, then joining operator; the struct takes them the other way
    // round.
    const auto c = [](const char* camp, const QVariant& valor, tZ72CondicioFiltre condicio = tcf_Igual,
                      tZ72OperadorBooleaCondicioFiltre op = tobcf_and) {
        return tZ72ConficioFiltreBusca{S(camp), valor, op, condicio};
    };
    // C_NUMERO from 2 up gives 2, 3, 12 and 21; compared as text, 12 would sort before 2 and drop
    // out, leaving three. A NULL satisfies no comparison: outside August to December 2024 only
    // O'BRIEN counts, not GAMMA SA without a date. The pattern *a s* finds ALFA SL and GAMMA SA,
    // but not Beta Hnos, where an h follows the blank.
    const QList<Cas> casos{
        {"number given as text", {c("C_NUM_VEN", S("1"))}, 2},
        {"number given as text with blanks", {c("C_NUM_VEN", S(" 3 "))}, 1},
        {"number given as a number", {c("C_NUM_VEN", 2)}, 1},
        {"numbers joined by OR", {c("C_NUM_VEN", S("1"), tcf_Igual, tobcf_or), c("C_NUM_VEN", S("3"))}, 3},
        {"number compared as a number, not as text", {c("C_NUMERO", S("2"), tcf_major_o_igual)}, 4},
        {"number not equal", {c("C_NUMERO", S("12"), tcf_Noigual)}, 4},
        {"number that is no number matches nothing", {c("C_NUM_VEN", S("x"))}, 0},
        {"decimal with a comma", {c("C_CRED_CON", S("100,50"))}, 2},
        {"decimal with a point", {c("C_CRED_CON", S("100.5"))}, 2},
        {"negative decimal", {c("C_CRED_CON", S("-5"), tcf_menor_o_igual)}, 1},
        {"amount given as money", {c("C_CRED_CON", QVariant::fromValue(Money::fromInteger(100)))}, 1},
        {"date typed dd/mm/yyyy", {c("C_FINI_VAC", S("01/08/2024"))}, 2},
        {"date in ISO form", {c("C_FINI_VAC", S("2024-08-15"))}, 1},
        {"date given as a date", {c("C_FINI_VAC", QDate(2025, 1, 2))}, 1},
        {"date from", {c("C_FINI_VAC", S("02/08/2024"), tcf_major_o_igual)}, 2},
        {"date that is no date matches nothing", {c("C_FINI_VAC", S("31/02/2024"))}, 0},
        {"dates not between", {c("C_FINI_VAC", QVariantList{S("01/08/2024"), S("31/12/2024")}, tcf_NoEntre)}, 1},
        {"text of another case", {c("C_EMPRESA", S("beta hnos"))}, 1},
        {"text with a quote", {c("C_EMPRESA", S("o'brien"))}, 1},
        {"text from", {c("C_EMPRESA", S("d"), tcf_major_o_igual)}, 3},
        {"like filters unchanged", {c("C_EMPRESA", S("*a s*"), tcf_Like)}, 2},
        {"like on a number unchanged", {c("C_NUMERO", S("1*"), tcf_Like)}, 2},
    };
    for (const Cas& cas : casos) {
        // A condition names its column but not the kind, so the model's fields go to the builder
        // as well.
        model.SetFiltre(ConstrueixFiltre(cas.condicions, tobcf_and, {}, model.Camps()));
        // Two cases expect no rows, and a statement the engine refused could look just like that,
        // so the error is checked apart from the count.
        EXPECT_FALSE(model.LastError().isError()) << cas.nom << ": " << model.LastError().toString().toStdString();
        EXPECT_EQ(model.ComptaExacte(), cas.files) << cas.nom;
    }
}

// A TEST_P body runs only once its suite is instantiated, which is left to this macro.
EMPRESA_PROVA_MOTORS(DBGridFiltres);

}  // namespace
