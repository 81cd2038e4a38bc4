// The fixed customer lists (list, card, labels) printed from their built-in formats on a company of
// each engine, with the report functions of the card; the options the lists hand their formats; the
// descriptions of coded customer fields.
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "KD.Llistes.Clients.Funcions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QTemporaryDir>

using empresaprova::EmpresaProva;
using namespace comprovacioformats;

namespace {

// Fixture with four customers whose numbers, names and agents differ enough that each selection
// tested below leaves at least one of them out. The expected texts and counts depend on these
// exact rows, so changing a customer means going through the answer sets again.
class LlistesClients : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip inside the base SetUp only returns from that function, so it
        // has to be asked for here, or the inserts would go on without a company.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        // The program's own texts, interface and reports.
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        // The agents go in before the customers that name them: 3, 5 and, for customer 4, agent 0.
        CreaVenedorZero();
        Executa("INSERT INTO KDVEN (V_NUMERO) VALUES (3)");
        Executa("INSERT INTO KDVEN (V_NUMERO) VALUES (5)");
        // Between them the customers cover the coded fields. Number 1 gives "Precio venta 1",
        // "General" and "Mensual" on its card, and number 2 gives "Precio de coste", "Recargo de
        // equivalencia" and "Sin factura".
        Client(1, "ASADOR NORTE", "ASADOR NORTE SL", 3, 1, "G", 4, "0303030", "ES9121000418450200051332");
        Client(2, "BAR UNO", "", 3, 0, "R", 9, "0603030", "");
        Client(3, "CAFE DOS", "CAFE DOS SC", 5, 5, "E", 1, "0000000", "");
        // The quote in this name tests the selection by name, where the value becomes part of the
        // SQL text. Here it travels as a bound parameter and needs no doubling.
        Client(4, "ZUMOS O'HARA", "", 0, 2, "X", 0, "0100000", "");
    }
    // Adds one customer. Address, town and country are the same for all, so finding them in a
    // report shows that the field prints, not which customer it belongs to.
    void Client(int n, const char* nom, const char* fiscal, int venedor, int tarifa, const char* iva, int sistema,
                const char* pagament, const char* iban)
    {
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NOM_FIS, C_NUM_VEN, C_TARIFA, C_CL_IVA, C_SIS_FACT, C_FOR_PAGO, "
                "C_IBAN_BCO, C_DOMICIL, C_LOCALID, C_PAIS) VALUES (:n, :e, :f, :v, :t, :i, :s, :p, :iban, 'CALLE MAYOR 1', 'SORIA', "
                "'ESPANA')",
                {{"n", n}, {"e", U(nom)}, {"f", U(fiscal)}, {"v", venedor}, {"t", tarifa}, {"i", U(iva)}, {"s", sistema},
                 {"p", U(pagament)}, {"iban", U(iban)}});
    }
    QTemporaryDir dir;
    // Numbers the output names (c1, c2, m1...) so that the runs of one test don't share a name in
    // the directory. Client has a parameter of the same name, which hides this counter there.
    int n = 0;
};

// Chooses the preparation step that belongs to a format. Cards are recognised by their ending
// because their prefix varies (KDCLFX01, VQCLFX01). Any name that matches neither test is prepared
// as labels, so a new kind of format needs its own branch.
std::function<bool(tLLComponent&)> PreviDe(const QString& format)
{
    if (format.startsWith(U("KDCLLG")))
        return [](tLLComponent& c) { return tKDCLLG_B::Previ(c); };
    if (format.endsWith(U("CLFX01")))
        return [](tLLComponent& c) { return tKDCLFX_B::Previ(c); };
    return [](tLLComponent& c) { return tKDCLET_B::Previ(c); };
}

TEST_P(LlistesClients, EachFormatPrintsTheCustomersItsAnswersSelect)
{
    // Each set holds a title, the format, the answers, the texts that must appear and the texts
    // that must not. The second list is what proves the selection, since a report printing every
    // customer would pass the first.
    const tJocRespostes jocs[] = {
        {"general data, numbers 1 to 3", U("KDCLLG01"),
         Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Cliente", 1}, {"Numero_Ultimo_Cliente", 3}, {"Numero_Vendedor", U("")}}),
         {U("ASADOR NORTE SL"), U("BAR UNO"), U("CAFE DOS"), U("Clientes del 1 al 3")},
         {U("ZUMOS")}},
        {"commercial data of agent 3", U("KDCLLG02"),
         Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Cliente", 1}, {"Numero_Ultimo_Cliente", 9}, {"Numero_Vendedor", 3}}),
         {U("ASADOR NORTE"), U("BAR UNO"), U("0303030"), U("Vendedor 3")},
         {U("CAFE DOS"), U("ZUMOS")}},
        {"bank data by name, a name with a quote", U("KDCLLG04"),
         Opcions({{"Orden", U("C_EMPRESA")}, {"Nombre_Primer_Cliente", U("C")}, {"Nombre_Ultimo_Cliente", U("ZUMOS O'HARA")}}),
         {U("CAFE DOS"), U("ZUMOS O'HARA")},
         {U("ASADOR"), U("BAR UNO")}},
        {"cards from the list, with a condition", U("VQCLFX01"),
         Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Cliente", 1}, {"Numero_Ultimo_Cliente", 9},
                  {"Expresion_Condiciones", U("C_NUM_VEN = 3")}}),
         {U("ASADOR NORTE SL"), U("30/60/90 d\u00edas"), U("Precio venta 1"), U("General"), U("Mensual"),
          U("06 cobros, el primero a 30 d\u00edas"), U("Recargo de equivalencia"), U("Sin factura"), U("Precio de coste")},
         {U("CAFE DOS")}},
        {"the card of one customer, as the customer window asks it", U("KDCLFX01"),
         Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Cliente", U("3")}, {"Numero_Ultimo_Cliente", U("3")},
                  {"Expresion_Condiciones", U("")}}),
         {U("CAFE DOS SC"), U("Contado"), U("Exento"), U("P.V.2 sin IVA"), U("Diaria")},
         {U("ASADOR"), U("BAR UNO")}},
        {"labels", U("KDCLET01"),
         Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Cliente", 2}, {"Numero_Ultimo_Cliente", 4},
                  {"Etiquetas_Primera_Fila", 1}, {"Etiquetas_Primera_Columna", 1}, {"Etiquetas_Cantidad", 1}}),
         {U("BAR UNO"), U("CAFE DOS SC"), U("ZUMOS O'HARA"), U("CALLE MAYOR 1")},
         {U("ASADOR")}},
    };
    for (const tJocRespostes& j : jocs) {
        SCOPED_TRACE(j.Nom);
        auto doc = CarregaFormat(j.Format, &context);
        ASSERT_TRUE(doc);
        // Preparation gets the answers as the user would give them; the expressions are not filled
        // in beforehand.
        const tResultat r = Imprimeix(*doc, Empresa(), j.Respostes, PreviDe(j.Format), dir.path(), QStringLiteral("c%1").arg(++n));
        ASSERT_TRUE(r.Imprimit);
        // Checked apart from the print result, so a report that comes out with failed formulas
        // still fails the test.
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        EXPECT_TRUE(QFile::exists(r.Png));
        for (const QString& t : j.Surten)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        for (const QString& t : j.NoSurten)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        // The count the list prints is the count of the same selection by SQL.
        if (!j.Format.startsWith(U("KDCLET"))) {
            // Works on a copy because the two calls below write the SQL expressions into the
            // options they receive.
            tZ72Opcions o = j.Respostes;
            tKDCLLG_B::EscriuClients(o, &context);
            tKDCLLG_B::EscriuVenedor(o);
            QString condicio = o.fBuscaValorOpcio(U("Expresion_Condiciones")).toString().trimmed();
            // The agent expression is added only for the lists, and the extra condition goes in
            // parentheses so that an OR inside it could not widen the range. For agent 3 with
            // numbers 1 to 9 this counts customers 1 and 2, so 2 is expected.
            const qint64 esperat = Valor(U("SELECT COUNT(*) FROM KDCLI WHERE ") + o.fBuscaValorOpcio(U("Expresion_Clientes")).toString()
                                         + (j.Format.startsWith(U("KDCLLG")) ? U(" AND ") + o.fBuscaValorOpcio(U("Expresion_Vendedor")).toString()
                                                                              : QString())
                                         + (condicio.isEmpty() ? QString() : U(" AND (") + condicio + u')'))
                                       .toLongLong();
            const QString marca = j.Format.startsWith(U("KDCLLG")) ? U("Clientes listados") : U("Fichas impresas");
            // Without this flag a report that lacks the count line would pass, because the loop
            // would compare nothing.
            bool trobat = false;
            for (const QString& linia : r.Text.split(u'\n'))
                if (linia.contains(marca)) {
                    trobat = true;
                    // Takes what follows the mark on its line. Text that is not a number converts
                    // to 0, which matches none of these sets, as each selects at least one
                    // customer.
                    EXPECT_EQ(linia.section(marca, 1).trimmed().toLongLong(), esperat) << linia.toStdString();
                }
            EXPECT_TRUE(trobat) << r.Text.toStdString();
        }
    }
}

TEST_P(LlistesClients, AFirstValueAfterTheLastPrintsNothing)
{
    // Numbers reversed, names reversed, and a first number that is not a number at all.
    for (const auto& o : {Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Cliente", 3}, {"Numero_Ultimo_Cliente", 1}}),
                          Opcions({{"Orden", U("C_EMPRESA")}, {"Nombre_Primer_Cliente", U("Z")}, {"Nombre_Ultimo_Cliente", U("A")}}),
                          Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Cliente", U("uno")}})}) {
        // Declared inside the loop so that a message left by an earlier case can't stand in for a
        // missing one.
        QString m;
        EXPECT_FALSE(tKDCLLG_B::ComprovaRang(o, &m));
        EXPECT_FALSE(m.isEmpty());
        auto doc = CarregaFormat(U("KDCLLG01"), &context);
        ASSERT_TRUE(doc);
        EXPECT_FALSE(Imprimeix(*doc, Empresa(), o, PreviDe(U("KDCLLG01")), dir.path(), QStringLiteral("m%1").arg(++n)).Imprimit);
    }
}

TEST_P(LlistesClients, DescriptionsOfCodedFieldsAndPaymentTerms)
{
    tZ72Idioma& informe = IdiomaLlistats(1);
    struct Cas {
        const char* codi;
        const char* text;
    };
    // Judging by the expected texts, the digits read as payments, days to the first and days
    // between: 02, 030, 15 gives 30/45. An interval of 01 gives 30/60, not 30/31. Three payments
    // are listed one by one while six are summed up as a count, and a malformed code gives an
    // empty text.
    const Cas pagaments[] = {
        {"0303030", "30/60/90 d\u00edas"}, {"0203001", "30/60 d\u00edas"}, {"0603030", "06 cobros, el primero a 30 d\u00edas"},
        {"0000000", "Contado"},            {"0100000", "Cobro a la vista"}, {"ABC", ""},
        {"0103000", "30 d\u00edas"},       {"0203015", "30/45 d\u00edas"},
    };
    for (const Cas& c : pagaments)
        EXPECT_EQ(DonaDescripcioFormaPagament(U(c.codi), informe).trimmed(), U(c.text)) << c.codi;
    // The functions return the number of a text, with 0 for a value outside the known ones. Tariff
    // 0 is valid and has its own text, away from that of tariff 1.
    const std::pair<int, int> tarifes[] = {{0, 32175}, {1, 32157}, {5, 32161}, {6, 0}, {-1, 0}};
    for (const auto& [t, id] : tarifes)
        EXPECT_EQ(TextDesc_Tarifa(t), id) << t;
    // System 9 takes the number right after that of system 4, while 5 gives 0, so the code can't
    // be used as a plain offset.
    const std::pair<int, int> sistemes[] = {{0, 32150}, {4, 32154}, {9, 32155}, {5, 0}};
    for (const auto& [s, id] : sistemes)
        EXPECT_EQ(TextDesc_Sis_Fac(s), id) << s;
    // The match is exact: lower case, an empty value or two letters together give 0.
    const std::pair<const char*, int> ives[] = {{"E", 32162}, {"V", 32170}, {"e", 0}, {"", 0}, {"EG", 0}};
    for (const auto& [c, id] : ives)
        EXPECT_EQ(TextDesc_Iva(U(c)), id) << c;
}

TEST_P(LlistesClients, ReportFunctionsReadTheReportLanguageAndZeroIsTheInterfaceOne)
{
    // A card run in language 0: the payment terms come in the interface language, as the other
    // descriptions do (they would be empty otherwise).
    auto doc = CarregaFormat(U("KDCLFX01"), &context);
    ASSERT_TRUE(doc);
    // Language 0 is set both on the report and in the answers passed to the print below.
    doc->Informe(0)->NumeroIdioma = 0;
    const tResultat r = Imprimeix(*doc, Empresa(),
                                  Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Cliente", 1}, {"Numero_Ultimo_Cliente", 1},
                                           {"{NumeroIdioma}", 0}}),
                                  PreviDe(U("KDCLFX01")), dir.path(), U("idioma0"));
    ASSERT_TRUE(r.Imprimit);
    // Looked up by number instead of written out, so the check follows whatever interface language
    // is loaded.
    EXPECT_TRUE(r.Text.contains(Idioma().LlegeixText(330))) << r.Text.toStdString();
    EXPECT_TRUE(r.Text.contains(U("30/60/90"))) << r.Text.toStdString();
    // Outside a report of a document a function gives nothing.
    tLLAvaluador a(nullptr);
    TFunctionRecord f;
    RegistraFuncioForma_Pago(f);
    a.AfegeixFuncio(f, nullptr);
    const int e = a.Compila(U("Forma_Pago('0303030')"));
    a.Avalua(e);
    EXPECT_EQ(a.Resultat(e).toString(), QString());
}

TEST_P(LlistesClients, OptionsOfTheCustomerList)
{
    struct Cas {
        const char* nom;
        tZ72Opcions respostes;
        const char* clients;
        const char* venedor;
    };
    // Every case yields a complete condition that can be joined with AND: missing numbers become 0
    // and 99999999, while an empty agent or a missing last name becomes 1=1. A quote in a name is
    // doubled, so O'H is written 'O''H'.
    const Cas casos[] = {
        {"empty agent", Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Cliente", 1}, {"Numero_Ultimo_Cliente", 5}, {"Numero_Vendedor", U("")}}),
         "(C_NUMERO>=1) AND (C_NUMERO<=5)", "1=1"},
        {"agent 3", Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Vendedor", 3}}), "(C_NUMERO>=0) AND (C_NUMERO<=99999999)",
         "(C_NUM_VEN=3)"},
        {"by name, quoted", Opcions({{"Orden", U("C_EMPRESA")}, {"Nombre_Primer_Cliente", U("O'H")}, {"Nombre_Ultimo_Cliente", U("P")}}),
         "(C_EMPRESA>='O''H') AND (C_EMPRESA<='P')", "1=1"},
        {"by name without a last one", Opcions({{"Orden", U("C_EMPRESA")}, {"Nombre_Primer_Cliente", U("B")}}),
         "(C_EMPRESA>='B') AND (1=1)", "1=1"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tZ72Opcions o = c.respostes;
        tKDCLLG_B::EscriuClients(o, &context);
        tKDCLLG_B::EscriuVenedor(o);
        EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_Clientes")).toString(), U(c.clients));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_Vendedor")).toString(), U(c.venedor));
    }
    // The argument is a position, not the number in the format name: 2 gives KDCLLG04.
    EXPECT_EQ(tKDCLLG_B::NomFormat(2), U("KDCLLG04"));
    // VQ has a card of its own, whereas LQ gets the KD one.
    EXPECT_EQ(tKDCLFX_B::NomFormat(U("VQ")), U("VQCLFX01{NoPautado}"));
    EXPECT_EQ(tKDCLFX_B::NomFormat(U("LQ")), U("KDCLFX01{NoPautado}"));
}

EMPRESA_PROVA_MOTORS(LlistesClients);

}  // namespace
