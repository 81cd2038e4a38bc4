// The agent (waiter) file and the point-of-sale helpers on a company of each engine.
#include "EmpresaProva.h"
#include "KD.Mestres.Venedors.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Secrets.h"

using empresaprova::EmpresaProva;

namespace {

// Checks the agent functions for waiter codes, deletion, names and document ranges, mostly by
// comparing their results with rows inserted through SQL. SetUp gives each company test the row
// from CreaVenedorZero plus agent 1, who has a point-of-sale name, and agent 2, who has none.
// Tests that change KDINI must refresh the context before calling functions that read their
// settings from it. The country name tests need no database and run as plain TESTs.
class Venedors : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or skip in the base SetUp returns only from that function, so it has to
        // be tested here before the inserts use the company.
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE, V_NOM_TPV) VALUES (1, 'Ana García', 'Ana')");
        Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE, V_NOM_TPV) VALUES (2, 'Luis Pérez', '')");
    }
};

TEST_P(Venedors, WaiterCodesAreHashedAndComparedWithoutCase)
{
    // No code: only a blank code is accepted.
    EXPECT_TRUE(VerificaCodiCambrer(Empresa(), 1, ""));
    EXPECT_FALSE(VerificaCodiCambrer(Empresa(), 1, "abc"));

    ASSERT_TRUE(PosaCodiCambrer(Empresa(), 1, "Abc1"));
    const QString desat = Valor("SELECT V_PSW_TPV FROM KDVEN WHERE V_NUMERO=1").toString().trimmed();
    EXPECT_TRUE(EsHashClauUsuari(desat)) << desat.toStdString();
    // The stored text must not contain the code in either case.
    EXPECT_FALSE(desat.contains("ABC1", Qt::CaseInsensitive));
    struct Cas {
        const char* codi;
        bool valid;
    };
    // Spaces around the code and its case are ignored, so " abc1 " matches "Abc1". Once a code is
    // stored, a blank one is no longer accepted.
    for (const Cas& c : {Cas{"Abc1", true}, Cas{"ABC1", true}, Cas{" abc1 ", true}, Cas{"abc2", false}, Cas{"", false}})
        EXPECT_EQ(VerificaCodiCambrer(Empresa(), 1, c.codi), c.valid) << c.codi;
    // An unknown waiter accepts nothing; a blank code clears it.
    EXPECT_FALSE(VerificaCodiCambrer(Empresa(), 55, ""));
    EXPECT_FALSE(PosaCodiCambrer(Empresa(), 55, "x"));
    ASSERT_TRUE(PosaCodiCambrer(Empresa(), 1, "  "));
    // Clearing leaves the column empty instead of holding the hash of a blank code, which is why a
    // blank code is accepted again below.
    EXPECT_EQ(Valor("SELECT V_PSW_TPV FROM KDVEN WHERE V_NUMERO=1").toString().trimmed(), "");
    EXPECT_TRUE(VerificaCodiCambrer(Empresa(), 1, ""));
}

TEST_P(Venedors, AnOldTransformedCodeIsCheckedOnceThenStoredHashed)
{
    // Writes the older stored form straight into the table, since PosaCodiCambrer would store a
    // hash.
    Executa("UPDATE KDVEN SET V_PSW_TPV=:c WHERE V_NUMERO=2", {{"c", TransformaClau("ROJO")}});
    EXPECT_FALSE(VerificaCodiCambrer(Empresa(), 2, "verde"));
    // A wrong code must leave the old value as it was; only a successful check converts it.
    EXPECT_EQ(Valor("SELECT V_PSW_TPV FROM KDVEN WHERE V_NUMERO=2").toString().trimmed(), TransformaClau("ROJO").trimmed());
    // This check also writes: when the code matches, the stored value is replaced by its hash, and
    // the next check compares against that.
    EXPECT_TRUE(VerificaCodiCambrer(Empresa(), 2, "rojo"));
    EXPECT_TRUE(EsHashClauUsuari(Valor("SELECT V_PSW_TPV FROM KDVEN WHERE V_NUMERO=2").toString().trimmed()));
    EXPECT_TRUE(VerificaCodiCambrer(Empresa(), 2, "Rojo"));
}

TEST_P(Venedors, SaysWhichTableUsesAnAgent)
{
    Executa("INSERT INTO KDVEN (V_NUMERO) VALUES (3)");
    Executa("INSERT INTO KDVEN (V_NUMERO) VALUES (4)");
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (10, 'Cliente', 1)");
    Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (90001, 'Pre', 2)");
    // Agent 1 is used by a customer in KDCLI. Agent 2 is used only in KDPCL, which counts only
    // when the last argument is true: the same agent gives 31057 with true and TextVenedorSenseUs
    // with false.
    EXPECT_EQ(MotiuNoEsborratVenedor(Empresa(), 1, false), 31008);
    EXPECT_EQ(MotiuNoEsborratVenedor(Empresa(), 2, true), 31057);
    EXPECT_EQ(MotiuNoEsborratVenedor(Empresa(), 2, false), TextVenedorSenseUs);
    EXPECT_EQ(MotiuNoEsborratVenedor(Empresa(), 4, true), TextVenedorSenseUs);
}

TEST_P(Venedors, PointOfSaleNameOfAWaiter)
{
    struct Cas {
        int numero;
        const char* nom;
    };
    // Agent 2 has a blank point-of-sale name, so the full name is used instead. Unknown agent 77
    // gives an empty name, and the starting "previo" shows that the old value is cleared.
    for (const Cas& c : {Cas{1, "Ana"}, Cas{2, "Luis Pérez"}, Cas{77, ""}}) {
        QString nom = "previo";
        DonaNomVenedorTPV(c.numero, Empresa(), nom);
        EXPECT_EQ(nom, QString::fromUtf8(c.nom)) << c.numero;
    }
    // A connection that was never opened also empties the name, even for agent 1, who has one.
    dal::Connection tancada;
    QString nom = "previo";
    DonaNomVenedorTPV(1, tancada, nom);
    EXPECT_EQ(nom, "");
}

TEST_P(Venedors, DocumentRangeOfASeries)
{
    Executa("DELETE FROM KDINI");
    Executa("INSERT INTO KDINI (I_EMPRESA, I_FACT_TIC, I_SER_FACT, I_REC_FACT) VALUES ('E', 'I', 'T', 'm')");
    // The context keeps its own copy of the settings, so the new KDINI row has no effect until it
    // is refreshed.
    context.RefrescaValorsTaulaINI();
    EXPECT_TRUE(RecarrecFacturaEsManual(context));
    // Tickets as invoices: the sales headers of the series only.
    Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC) VALUES ('C', 'T', 4, '2026-03-02')");
    Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC) VALUES ('C', 'T', 9, '2026-03-05')");
    // Same series but another channel: if it were counted, the range would end at 800 in 2027
    // instead of 9 on 5 March 2026.
    Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC) VALUES ('P', 'T', 800, '2027-01-01')");
    tZ72Opcions o;
    // A blank series stands for the one in I_SER_FACT, here T, whose sales documents run from 4 to
    // 9.
    DonaRangDocumentsSerie(context, "  ", o);
    EXPECT_EQ(o.fBuscaValorOpcio("NUMEROINICIAL").toInt(), 4);
    EXPECT_EQ(o.fBuscaValorOpcio("NUMEROFINAL").toInt(), 9);
    EXPECT_EQ(o.fBuscaValorOpcio("DATAFINAL").toDate(), QDate(2026, 3, 5));
    // The same options object is used again, so a series with no documents must replace the
    // earlier 4 with a null value.
    DonaRangDocumentsSerie(context, "Z", o);
    EXPECT_TRUE(o.fBuscaValorOpcio("NUMEROINICIAL").isNull());

    // Tickets kept apart: those not grouped, or all when every one is grouped.
    Executa("UPDATE KDINI SET I_FACT_TIC='C', I_REC_FACT='A'");
    context.RefrescaValorsTaulaINI();
    EXPECT_FALSE(RecarrecFacturaEsManual(context));
    Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, 'General')");
    Executa("INSERT INTO KDTIK (T_NUMERO, T_LINEA, T_FECHA, T_ACUMULAD) VALUES (3, 1, '2026-01-01', 'S')");
    Executa("INSERT INTO KDTIK (T_NUMERO, T_LINEA, T_FECHA, T_ACUMULAD) VALUES (7, 1, '2026-02-01', 'N')");
    // Ticket 3 is already grouped (T_ACUMULAD 'S'), so the range starts at 7, the only one still
    // apart.
    DonaRangDocumentsSerie(context, "", o);
    EXPECT_EQ(o.fBuscaValorOpcio("NUMEROINICIAL").toInt(), 7);
    Executa("UPDATE KDTIK SET T_ACUMULAD='S'");
    // With both tickets grouped none is left apart, and the range covers them all, 3 to 7.
    DonaRangDocumentsSerie(context, "", o);
    EXPECT_EQ(o.fBuscaValorOpcio("NUMEROINICIAL").toInt(), 3);
    EXPECT_EQ(o.fBuscaValorOpcio("NUMEROFINAL").toInt(), 7);
}

TEST_P(Venedors, HotelDataEmptyWithoutStoredSettings)
{
    // Both start filled so that the test sees them emptied, not merely left alone.
    QString numero = "x", ruta = "y";
    DonaDadesEmpresaHotel(&context, "X", numero, ruta);
    EXPECT_EQ(numero, "");
    EXPECT_EQ(ruta, "");
    EXPECT_FALSE(ExisteixProgramaHotel());
}

TEST(VenedorsPais, CountryNameStoredWithTheCode)
{
    EXPECT_EQ(NomPaisDeCodi(""), "");
    // An unknown code comes back as its own name, trimmed and in upper case.
    EXPECT_EQ(NomPaisDeCodi(" zzq "), "ZZQ");
    EXPECT_FALSE(NomPaisDeCodi("ESP").isEmpty());
}

// Spain by its table code, its two-letter code and in lower case; other table codes through their
// two-letter code; a two-letter code that is no table code by itself.
TEST(VenedorsPais, CountryCodesGiveTheirCountry)
{
    const struct {
        const char* codi;
        const char* nom;
    } casos[] = {
        {"E", "ESPAÑA"},  {"e", "ESPAÑA"},     {" ES ", "ESPAÑA"}, {"es", "ESPAÑA"},
        {"SV", "SALVADOR, EL"}, {"D", "ALEMANIA"}, {"AND", "ANDORRA"}, {"F", "FRANCIA"},
        {"P", "PORTUGAL"}, {"GB", "REINO UNIDO"}, {"PT", "PORTUGAL"}, {"zzz", "ZZZ"},
        {"   ", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomPaisDeCodi(QString::fromUtf8(c.codi)), QString::fromUtf8(c.nom)) << c.codi;
}

}  // namespace

EMPRESA_PROVA_MOTORS(Venedors);
