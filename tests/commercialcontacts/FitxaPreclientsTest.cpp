// The pre-customer card printed from its built-in format on a company of each engine: by number,
// by name (a name with a quote is a value, never SQL), with a condition, and one pre-customer as
// its window asks it; the options the card hands its format.
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "KD.Llistes.PreClients.KDPCFX_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QTemporaryDir>

using empresaprova::EmpresaProva;
using namespace comprovacioformats;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class FitxaPreclients : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        CreaVenedorZero();
        Preclient(20000, "ASADOR NORTE", 1, "G");
        Preclient(20005, "BAR O'HARA", 5, "R");
        Preclient(20010, "CAFE DOS", 0, "E");
        Preclient(20020, "ZUMOS", 2, "X");
    }
    void Preclient(int n, const char* nom, int tarifa, const char* iva)
    {
        Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NOM_FIS, C_TARIFA, C_CL_IVA, C_SIS_FACT, C_FOR_PAGO, C_DOMICIL) "
                "VALUES (:n, :e, :e, :t, :i, 4, '0303030', 'CALLE MAYOR 1')",
                {{"n", n}, {"e", U(nom)}, {"t", tarifa}, {"i", U(iva)}});
    }
    QTemporaryDir dir;
    int n = 0;
};

TEST_P(FitxaPreclients, TheCardPrintsThePreCustomersItsAnswersSelect)
{
    const tJocRespostes jocs[] = {
        {"numbers 20000 to 20010", U("KDPCFX01"),
         Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Precliente", 20000}, {"Numero_Ultimo_Precliente", 20010}}),
         {U("ASADOR NORTE"), U("BAR O'HARA"), U("CAFE DOS"), U("Pre-clientes del 20000 al 20010"), U("Precio venta 1")},
         {U("ZUMOS")}},
        {"by name, a name with a quote", U("KDPCFX01"),
         Opcions({{"Orden", U("C_EMPRESA")}, {"Nombre_Primer_Precliente", U("BAR O'HARA")}, {"Nombre_Ultimo_Precliente", U("CAFE DOS")}}),
         {U("BAR O'HARA"), U("CAFE DOS")},
         {U("ASADOR"), U("ZUMOS")}},
        {"with a condition", U("KDPCFX01"),
         Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Precliente", 1}, {"Numero_Ultimo_Precliente", 99999},
                  {"Expresion_Condiciones", U("C_TARIFA = 2")}}),
         {U("ZUMOS"), U("Exportaci\u00f3n")},
         {U("ASADOR"), U("CAFE DOS")}},
        {"one pre-customer, as its window asks it", U("KDPCFX01"),
         Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Precliente", U("20010")}, {"Numero_Ultimo_Precliente", U("20010")},
                  {"Expresion_Condiciones", U("")}}),
         {U("CAFE DOS"), U("Exento"), U("Precio de coste"), U("Mensual")},
         {U("ASADOR"), U("ZUMOS")}},
    };
    for (const tJocRespostes& j : jocs) {
        SCOPED_TRACE(j.Nom);
        auto doc = CarregaFormat(j.Format, &context);
        ASSERT_TRUE(doc);
        const tResultat r = Imprimeix(*doc, Empresa(), j.Respostes, [](tLLComponent& c) { return tKDPCFX_B::Previ(c); },
                                      dir.path(), QStringLiteral("p%1").arg(++n));
        ASSERT_TRUE(r.Imprimit);
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        for (const QString& t : j.Surten)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        for (const QString& t : j.NoSurten)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
    }
}

TEST_P(FitxaPreclients, TheOptionsBoundTheRange)
{
    struct Cas {
        const char* nom;
        tZ72Opcions respostes;
        const char* expressio;
        const char* ordre;
    };
    const Cas casos[] = {
        {"by number", Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Precliente", 20000}, {"Numero_Ultimo_Precliente", 20010}}),
         "(C_NUMERO>=20000) AND (C_NUMERO<=20010)", "C_NUMERO"},
        {"a number that is no number", Opcions({{"Orden", U("C_NUMERO")}, {"Numero_Primer_Precliente", U("1 OR 1=1")}}),
         "(C_NUMERO>=0) AND (C_NUMERO<=99999)", "C_NUMERO"},
        {"by name", Opcions({{"Orden", U("C_EMPRESA")}, {"Nombre_Primer_Precliente", U("A'B")}, {"Nombre_Ultimo_Precliente", U("C")}}),
         "(C_EMPRESA>='A''B') AND (C_EMPRESA<='C')", "C_EMPRESA"},
    };
    for (const Cas& c : casos) {
        tZ72Opcions o = c.respostes;
        tKDPCFX_B::EscriuPreclients(o, &context);
        EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_PreClientes")).toString(), U(c.expressio)) << c.nom;
        EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_Orden")).toString(), U(c.ordre)) << c.nom;
        EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_Condiciones")).toString(), U("1=1")) << c.nom;
        // The expression is SQL the engine runs as it is.
        EXPECT_TRUE(Valor(U("SELECT COUNT(*) FROM KDPCL WHERE ") + o.fBuscaValorOpcio(U("Expresion_PreClientes")).toString()).isValid())
            << c.nom;
    }
}

}  // namespace

EMPRESA_PROVA_MOTORS(FitxaPreclients);
