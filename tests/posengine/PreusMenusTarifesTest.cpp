// Re-pricing a sale of menus and tariffs, every case worked out by hand, on every engine.
#include "KD.Calc.Schema.ValorsInicials.h"
#include "VendaTPVProva.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// One grid row: code, description (a leading "*" marks a dish of a menu), section and quantity.
struct Fila {
    const char* Codi;
    const char* Descripcio;
    int Seccio;
    const char* Quantitat;
};

struct Cas {
    const char* Nom;
    const char* Taula;  // "" : counter sale
    int Client;
    tTipusDocumentTPV Tipus;
    std::vector<Fila> Files;
    std::vector<const char*> Preus;  // price cell of each row after re-pricing, as the grid shows it
    const char* Total;
};

class PreusMenusTarifes : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A menu with prices on levels 1 and 2, made of the same sections as MENU.
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_P_VENTA2,A_UBICACIO) VALUES "
                "('MENU2','MENU NOCHE',300,1,10,8,'00000')");
        Executa("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MENU2',1,100,'N','N')");
        Executa("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MENU2',2,200,'S','S')");
        NouModel();
    }

    void Prepara(const Cas& c)
    {
        NouModel();
        tVQTPC_Dades& m = *fDades;
        m.pTaula = S(c.Taula);
        m.VendaMostrador = m.pTaula.isEmpty();
        m.DadesEmpresa.Numero = c.Client;
        m.DadesEmpresa.TipusOperacio = c.Tipus;
        fReixa->SetRowCount(int(c.Files.size()));
        for (int r = 0; r < int(c.Files.size()); ++r) {
            const Fila& f = c.Files.at(size_t(r));
            fReixa->fSetCells(m.kColTPVCodi, r, S(f.Codi));
            fReixa->fSetCells(m.kColTPVDescripcio, r, S(f.Descripcio));
            fReixa->fSetCells(m.kColTPVSeccio, r, QString::number(f.Seccio));
            fReixa->fSetCells(m.kColTPVQuantitat, r, TextAEnter(S(f.Quantitat)) ? MonedaAText(Mn(f.Quantitat)) : QString());
        }
    }
};

// Ticket prices of level 1 (no VAT stored): ENTRECOT 10 + 21 % = 12.10, VINO 5 + 10 % = 5.50, PAN
// 2 + 4 % = 2.08, MENU 10 + 21 % = 12.10. Level 2 at table 5 (zone tariff 2): MENU2 8 + 21 % =
// 9.68, VINO 4 + 10 % = 4.40 with 10 % off. Table 7 (tariff 3, invoices): ENTRECOT 9 as stored.
TEST_P(PreusMenusTarifes, RepreuTaulaDeCasos)
{
    const std::vector<Cas> casos = {
        {"menu amb el seu preu, un plat que suma i un que no",
         "", 0, etdTPV_Ticket,
         {{"MENU", "MENU DEL DIA", 300, "1"}, {"A1", "*ENTRECOT", 100, "1"}, {"A2", "*VINO", 200, "1"}},
         {"17,60", "", ""}, "17.60"},
        {"menu de dues unitats: el vi de cada unitat suma una vegada",
         "", 0, etdTPV_Ticket,
         {{"MENU", "MENU DEL DIA", 300, "2"}, {"A1", "*ENTRECOT", 100, "2"}, {"A2", "*VINO", 200, "2"}},
         {"17,60", "", ""}, "35.20"},
        {"menu de dues unitats amb un sol vi",
         "", 0, etdTPV_Ticket,
         {{"MENU", "MENU DEL DIA", 300, "2"}, {"A1", "*ENTRECOT", 100, "2"}, {"A2", "*VINO", 200, "1"}},
         {"14,85", "", ""}, "29.70"},
        {"un plat fora del menu es cobra pel seu preu",
         "", 0, etdTPV_Ticket,
         {{"MENU", "MENU DEL DIA", 300, "1"}, {"A1", "*ENTRECOT", 100, "1"}, {"A3", "PAN", 100, "2"},
          {"A2", "VINO", 200, "1"}},
         {"12,10", "", "2,08", "5,50"}, "21.76"},
        {"canvi a la taula 5: el menu pren el seu preu de la tarifa 2",
         "5", 0, etdTPV_Ticket,
         {{"MENU2", "MENU NOCHE", 300, "1"}, {"A1", "*ENTRECOT", 100, "1"}, {"A2", "*VINO", 200, "1"}},
         {"14,08", "", ""}, "14.08"},
        {"taula 5 sense menu: preu i descompte de la tarifa 2",
         "5", 0, etdTPV_Ticket,
         {{"A2", "VINO", 200, "3"}},
         {"4,40"}, "11.88"},
        {"taula 7: tarifa 3 en factura, sense IVA",
         "7", 0, etdTPV_Factura,
         {{"A1", "ENTRECOT", 100, "1"}},
         {"9,00"}, "10.89"},
        {"dos menus seguits: cada un els seus plats",
         "", 0, etdTPV_Ticket,
         {{"MENU", "MENU DEL DIA", 300, "1"}, {"A2", "*VINO", 200, "1"}, {"MENU2", "MENU NOCHE", 300, "1"},
          {"A2", "*VINO", 200, "2"}},
         {"17,60", "", "23,10", ""}, "40.70"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Nom);
        Prepara(c);
        tVQTPC_Dades& m = *fDades;
        m.Recalcular_Ives_PreusUnit_Imports_Linies();
        m.PeuCalculaTotals();
        m.PeuPosaTotals();
        for (int r = 0; r < int(c.Preus.size()); ++r)
            EXPECT_EQ(Cel(m.kColTPVPreu, r), S(c.Preus.at(size_t(r)))) << "row " << r;
        EXPECT_EQ(m.Acumulats.Total, Mn(c.Total));
        // Re-pricing twice gives the same prices: nothing is added twice.
        m.Recalcular_Ives_PreusUnit_Imports_Linies();
        m.PeuCalculaTotals();
        EXPECT_EQ(m.Acumulats.Total, Mn(c.Total)) << "second re-pricing";
        ComprovaInvariants(c.Nom);
    }
}

// A dish of an accumulating section of a menu of two units: what its quantity adds is what taking
// it back to 0 takes away, and scaling the menu's quantity keeps the dish charged once per unit.
TEST_P(PreusMenusTarifes, ElMenuDeDiversesUnitatsSumaITreuElMateix)
{
    Cas c{"", "", 0, etdTPV_Ticket,
          {{"MENU", "MENU DEL DIA", 300, "2"}, {"A1", "*ENTRECOT", 100, "2"}, {"A2", "*VINO", 200, "2"}},
          {}, ""};
    Prepara(c);
    tVQTPC_Dades* m = fDades.get();
    m->Recalcular_Ives_PreusUnit_Imports_Linies();
    EXPECT_EQ(Cel(m->kColTPVPreu, 0), S("17,60"));
    EXPECT_EQ(Mon(m->kColTPVImport, 0), Mn("35.20"));
    ASSERT_TRUE(Valida(m->kColTPVQuantitat, 2, "3"));
    EXPECT_EQ(Mon(m->kColTPVImport, 0), Mn("40.70"));  // 24.20 + 3 x 5.50
    ASSERT_TRUE(Valida(m->kColTPVQuantitat, 2, "0"));
    EXPECT_EQ(Mon(m->kColTPVImport, 0), Mn("24.20"));  // the menu alone again
    ASSERT_TRUE(Valida(m->kColTPVQuantitat, 2, "1"));  // a component at 0 has no price left to scale
    EXPECT_EQ(Mon(m->kColTPVImport, 0), Mn("24.20"));

    // The menu from 2 to 4 units: the dishes follow, and taking the wine away afterwards leaves
    // the four menus alone.
    Prepara(c);
    m = fDades.get();
    m->Recalcular_Ives_PreusUnit_Imports_Linies();
    ASSERT_TRUE(Valida(m->kColTPVQuantitat, 0, "4"));
    EXPECT_EQ(Mon(m->kColTPVQuantitat, 2), Mn("4"));
    EXPECT_EQ(Mon(m->kColTPVImport, 0), Mn("70.40"));  // 4 x 12.10 + 4 x 5.50
    ASSERT_TRUE(Valida(m->kColTPVQuantitat, 2, "0"));
    EXPECT_EQ(Mon(m->kColTPVImport, 0), Mn("48.40"));
}

EMPRESA_PROVA_MOTORS(PreusMenusTarifes);

}  // namespace
