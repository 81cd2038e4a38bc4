// Completing work-order lines as they are left: the free-units line, a quantity split over the
// batches in stock oldest first, extra description lines (two a row with long descriptions), a
// recipe unfolded into its components (commission and profit 0, the stock warning), which rows
// are components, and the levy summary lines of finishing: their line charges the levy total
// exactly, and going back into the grid removes only the lines finishing added.
#include "EmpresaProva.h"
#include "KD.Defs.Articles.h"
#include "KD.Operacions.OrdresTreball.Linies.h"
#include "KD.Operacions.OrdresTreball_B.h"
#include "KD.Operacions.Vendes.Expansio.h"
#include "KD.Operacions.Vendes.Portaretalls.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
std::string S(const QString& cella) { return MonedaATextAmbPunt(TextAMoneda(cella)).toStdString(); }

TEST(LiniesTaxaOrdreTreball, TheLevyLinesChargeTheTotalExactly)
{
    struct Cas {
        const char *total, *quantitat;
        std::vector<std::pair<const char*, const char*>> linies;  // quantity, price
    };
    for (const Cas& c : std::initializer_list<Cas>{
             {"2", "15", {{"14", "0.13"}, {"1", "0.18"}}},  // 15 x 0.13 would be 1.95
             {"1.5", "15", {{"15", "0.1"}}},

             {"-2", "-15", {{"-14", "0.13"}, {"-1", "0.18"}}},
             {"0.05", "0.3", {{"0.3", "0.17"}}},
             {"0.07", "0.3", {{"0.3", "0.23"}}}}) {
        const QList<kdvecl::tKDLiniaTaxa> r = kdvecl::LiniesTaxaExactes(D(c.total), D(c.quantitat), 2);
        ASSERT_EQ(size_t(r.size()), c.linies.size()) << c.total << " / " << c.quantitat;
        Money suma;
        for (int i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].Quantitat, D(c.linies[size_t(i)].first)) << c.total;
            EXPECT_EQ(r[i].Preu, D(c.linies[size_t(i)].second)) << c.total;
            suma += ArrodoneixA2Decimals(MultiplicaMoneda(r[i].Quantitat, r[i].Preu));
        }
        EXPECT_EQ(suma, ArrodoneixA2Decimals(D(c.total))) << c.total;
    }
}

TEST(PortaretallsOrdreTreball, LinesComeBackThroughOurWriterWithTheirAmountRecomputed)
{
    kdvecl::tKDLiniaPortaretalls l;
    l.PosaValor("ColCcodi", "FILTRO");
    l.PosaValor("ColDescripcio", "FILTRO DE AIRE");
    l.PosaValor("ColIVA", kdvecl::IvaDefecteConcepte);
    l.PosaValor("ColDTO", "5");
    l.PosaValor("ColQuantitat", "2");
    l.PosaValor("ColPreu", "12.10");
    l.PosaValor("ColImport", "999999");  // forged: never taken
    l.PosaValor("ColVenedor", "3");
    const QByteArray dades = kdvecl::EscriuLiniesKDOTMF({l, l});
    const auto r = kdvecl::LlegeixLiniesOrdreTreball(kdvecl::tKDFormatLinies::KDOTMF, dades, "9");
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->size(), 2);
    for (const char* p : {"ColCcodi", "ColDescripcio", "ColIVA", "ColDTO", "ColQuantitat", "ColPreu", "ColVenedor"})
        EXPECT_EQ((*r)[0].Valor(p), l.Valor(p)) << p;
    EXPECT_TRUE((*r)[1].Valor("ColImport").isEmpty());

    // Sales lines: the quantity from ColCantidad, the order's agent, no amount.
    kdvecl::tKDLiniaPortaretalls v;
    v.PosaValor("ColCodi", "HORA");
    v.PosaValor("ColCantidad", "3");
    v.PosaValor("ColPreu", "30");
    v.PosaValor("ColImport", "5000");
    const auto rv = kdvecl::LlegeixLiniesOrdreTreball(kdvecl::tKDFormatLinies::KDVECL, kdvecl::EscriuLiniesKDVECL({v}), "9");
    ASSERT_TRUE(rv.has_value());
    EXPECT_EQ((*rv)[0].Valor("ColCcodi"), "HORA");
    EXPECT_EQ((*rv)[0].Valor("ColQuantitat"), "3");
    EXPECT_EQ((*rv)[0].Valor("ColVenedor"), "9");
    EXPECT_TRUE((*rv)[0].Valor("ColImport").isEmpty());
    EXPECT_TRUE((*rv)[0].Valor("ColNumDoc").isEmpty());

    // Hostile payloads are refused whole: cut, bytes after the last line, another format's name.
    QString error;
    EXPECT_FALSE(kdvecl::LlegeixLiniesOrdreTreball(kdvecl::tKDFormatLinies::KDOTMF, dades.left(dades.size() - 3), "9", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(kdvecl::LlegeixLiniesOrdreTreball(kdvecl::tKDFormatLinies::KDOTMF, dades + "x", "9"));
    EXPECT_FALSE(kdvecl::LlegeixLiniesOrdreTreball(kdvecl::tKDFormatLinies::KDVECL, dades, "9"));
    EXPECT_FALSE(kdvecl::LlegeixLiniesOrdreTreball(kdvecl::tKDFormatLinies::KDOTMF, QByteArray(64, '\xff'), "9"));
}

class CompletaLiniesOrdreTreball : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_DEC_PREC=2, I_DEC_CANT=1, "
                "I_TRAZABI='S', I_MULTILIN='S', I_AZUCAR='S'");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (100,'TALLER')");
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_TARIFA,C_DTO_GRAL,C_CL_IVA,C_RIESGO,C_IMPU_ESP) "
                "VALUES (7,'BAR',0,'1',0,'A',0,'S')");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_P_COMPRA,A_EXISTEN) "
                "VALUES ('TORNILLO','TORNILLO',1,100,2,1,8)");
        Executa("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('TORNILLO','L-NUEVO',:f,3)",
                {{"f", QDate(2026, 2, 1)}});
        Executa("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('TORNILLO','L-VIEJO',:f,5)",
                {{"f", QDate(2025, 11, 3)}});
        Executa("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('TORNILLO','L-VACIO',:f,0)",
                {{"f", QDate(2025, 1, 1)}});
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1) VALUES ('MOTOR','MOTOR',1,100,300)");
        for (auto [n, t] : std::initializer_list<std::pair<int, const char*>>{
                 {1, "TRIFASICO 380 V"}, {2, "BOBINADO DE COBRE"}, {3, "GARANTIA 2 AÑOS"}})
            Executa("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('MOTOR',:n,:t)",
                    {{"n", n}, {"t", QString::fromUtf8(t)}});
        // Recipe KIT: 2 x PIEZA_A and 0.5 x PIEZA_B; B has 1 unit in stock.
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_UBICACIO,A_ESCAND) "
                "VALUES ('KIT','KIT REPARACION',1,100,50,'00000','S')");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_EXISTEN,A_STK_MIN) "
                "VALUES ('PIEZA_A','PIEZA A',1,100,4,100,0)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_EXISTEN) "
                "VALUES ('PIEZA_B','PIEZA B',1,100,9,1)");
        Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_CANT_SIM,E_DESCRIP) VALUES ('KIT',1,'PIEZA_A',2,'PIEZA A')");
        Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_CANT_SIM,E_DESCRIP) VALUES ('KIT',2,'PIEZA_B',0.5,'PIEZA B')");
        // Drinks under the sugared-drinks tax (A_P_DEFINI, per unit).
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_P_DEFINI) VALUES ('COLA','COLA',2,100,1,0.10)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_P_DEFINI) VALUES ('TONICA','TONICA',2,100,1,0.20)");
        b = std::make_unique<tKDOTMF_B>(context);
        b->SetConfCol(topc12_Cap, topc1_BegudesEnsucrades, topc2_Trazabilitat);
        m = std::make_unique<tKDOTRMotorLinies>(context, *b, l);
        m->Data = QDate(2026, 3, 10);
        DonaPercentatgesIvaOrdreTreball(&context, m->NIvas, etOTRExecucio, {}, m->Data);
        m->OnMissatge = [this](int id, const QString&, int) {
            missatges << id;
            return 0;
        };
        m->Client = 7;
        m->SincronitzaClient(7);
    }
    // Types a code and a quantity on a new last row and leaves it from the price, as the grid
    // does; the row the cursor is on after.
    int Escriu(const char* codi, const char* quantitat)
    {
        int f = l.Afegeix();
        QString v = QString::fromLatin1(codi);
        EXPECT_TRUE(m->ValidaCellaLinia(otcCodi, f, v, true)) << codi;
        QString q = QString::fromLatin1(quantitat);
        m->ValidaCellaLinia(otcQuantitat, f, q, true);
        m->ExecutaAutoIncrementa(otcPreu, f);
        return f;
    }
    QStringList Codis() const
    {
        QStringList r;
        for (int f = 0; f < l.Files(); ++f)
            r << l.Codi(f);
        return r;
    }

    tKDOTRLinies l;
    std::unique_ptr<tKDOTMF_B> b;
    std::unique_ptr<tKDOTRMotorLinies> m;
    QList<int> missatges;
};

TEST_P(CompletaLiniesOrdreTreball, AQuantitySplitsOverTheBatchesOldestFirst)
{
    const int f = Escriu("TORNILLO", "10");
    EXPECT_EQ(f, 2);
    ASSERT_EQ(l.Files(), 3);
    const char* partides[] = {"L-VIEJO", "L-NUEVO", ""};
    const char* quantitats[] = {"5", "3", "2"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(l.Codi(r), "TORNILLO");
        EXPECT_EQ(l.Cella(otcPartida, r), QString::fromLatin1(partides[r]));
        EXPECT_EQ(S(l.Cella(otcQuantitat, r)), quantitats[r]);
        EXPECT_EQ(S(l.Cella(otcImport, r)), std::to_string(2 * std::stoi(quantitats[r])));
    }
    EXPECT_EQ(l.Cella(otcDataPartida, 0), "03/11/25");
    EXPECT_TRUE(l.Cella(otcDataPartida, 2).isEmpty());
    // Leaving the row again repeats nothing.
    int g = 2;
    m->ExecutaAutoIncrementa(otcPreu, g);
    EXPECT_EQ(l.Files(), 3);
    // Nor does leaving from another column.
    int h = l.Afegeix();
    QString v = "TORNILLO";
    m->ValidaCellaLinia(otcCodi, h, v, true);
    m->ExecutaAutoIncrementa(otcQuantitat, h);
    EXPECT_EQ(l.Files(), 4);
}

TEST_P(CompletaLiniesOrdreTreball, ExtraDescriptionsFollowTheLineTwoARowWhenLong)
{
    Escriu("MOTOR", "1");
    EXPECT_EQ(Codis(), (QStringList{"MOTOR", "", "", ""}));
    EXPECT_EQ(l.Cella(otcDescripcio, 1), QString::fromLatin1("TRIFASICO 380 V").leftJustified(30));
    EXPECT_EQ(l.Cella(otcDescripcio, 3), QString::fromUtf8("GARANTIA 2 AÑOS").leftJustified(30));

    // Long descriptions: texts 1 and 2 share a row.
    b->SetConfCol(topc12_DescripcioLlarga, topc1_Cap, topc2_Cap);
    l.Buida();
    m->DesplUltFila = -1;
    Escriu("MOTOR", "1");
    ASSERT_EQ(l.Files(), 3);
    EXPECT_EQ(l.Cella(otcDescripcio, 1),
              QString::fromLatin1("TRIFASICO 380 V").leftJustified(30) + QString::fromLatin1("BOBINADO DE COBRE"));
    EXPECT_EQ(l.Cella(otcDescripcio, 2), QString::fromUtf8("GARANTIA 2 AÑOS").leftJustified(30));
}

TEST_P(CompletaLiniesOrdreTreball, ARecipeUnfoldsIntoItsComponentsWithoutCommissionOrProfit)
{
    Escriu("KIT", "3");
    EXPECT_EQ(Codis(), (QStringList{"KIT", "PIEZA_A", "PIEZA_B"}));
    EXPECT_EQ(S(l.Cella(otcQuantitat, 1)), "6");
    EXPECT_EQ(S(l.Cella(otcQuantitat, 2)), "1.5");
    for (int r : {1, 2}) {
        EXPECT_EQ(l.Cella(otcComissio, r), "0");
        EXPECT_EQ(l.Cella(otcBenefici, r), "0");
    }
    // B has 1 unit for 1.5: the lines stay and the user is told.
    EXPECT_EQ(missatges, QList<int>{39861});

    // Components are recognised by their place under the head; a zero-price row that breaks the
    // recipe's order is not one and gets a commission and profit of its own.
    for (int r : {1, 2})
        l.PosaCella(otcPreu, r, "0");
    EXPECT_TRUE(m->EsLiniaComponent(1));
    EXPECT_TRUE(m->EsLiniaComponent(2));
    l.PosaCella(otcCodi, 1, "PIEZA_B");
    EXPECT_FALSE(m->EsLiniaComponent(1));
    EXPECT_FALSE(m->EsLiniaComponent(2));
    l.PosaCella(otcCodi, 1, "PIEZA_A");
    l.PosaCella(otcPreu, 0, "0");
    EXPECT_FALSE(m->EsLiniaComponent(1));  // no head with a price above
}

TEST_P(CompletaLiniesOrdreTreball, AFreeUnitsLineFollowsWithPriceZero)
{
    int f = l.Afegeix();
    QString v = "PIEZA_A";
    m->ValidaCellaLinia(otcCodi, f, v, true);
    QString q = "4";
    m->ValidaCellaLinia(otcQuantitat, f, q, true);
    m->DesplPromoExp = "1";  // what a promotion of the code validation leaves pending
    m->ExecutaAutoIncrementa(otcImport, f);
    EXPECT_EQ(f, 1);
    ASSERT_EQ(l.Files(), 2);
    EXPECT_EQ(l.Codi(1), "PIEZA_A");
    EXPECT_EQ(S(l.Cella(otcQuantitat, 1)), "1");
    EXPECT_EQ(S(l.Cella(otcImport, 1)), "0");
    EXPECT_EQ(S(l.Cella(otcImport, 0)), "16");
    EXPECT_TRUE(m->DesplPromoExp.isEmpty());
}

TEST_P(CompletaLiniesOrdreTreball, LevyLinesChargeTheTotalAndOnlyThoseLeaveWhenTheGridIsEntered)
{
    Escriu("COLA", "10");
    Escriu("TONICA", "5");
    // A levy line the user typed himself.
    CreaArticlesEspecials(&context);
    const int propia = Escriu("IBEE", "1");
    l.PosaCella(otcPreu, propia, MonedaAText(D("0.5")));
    m->RecalculaFila(propia);
    const int abans = l.Files();
    // The levy per unit of each drink.
    l.PosaCella(otcEliminacioResidus, 0, MonedaAText(D("0.10")));
    l.PosaCella(otcEliminacioResidus, 1, MonedaAText(D("0.20")));
    m->GeneraLiniesTaxes();
    ASSERT_EQ(l.Files(), abans + 3);
    EXPECT_TRUE(l.Codi(abans).isEmpty());
    EXPECT_EQ(l.Codi(abans + 1), "IBEE");
    EXPECT_EQ(l.Codi(abans + 2), "IBEE");
    Money levy, unitats;
    for (int r : {abans + 1, abans + 2}) {
        EXPECT_EQ(l.Cella(otcTipusIva, r), "2");
        levy += ValorCelda(l.Cella(otcImport, r));
        unitats += ValorCelda(l.Cella(otcQuantitat, r));
    }
    EXPECT_EQ(levy, D("2"));  // 10 x 0.10 + 5 x 0.20, not 15 x 0.13
    EXPECT_EQ(unitats, D("15"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='IBEE'").toInt(), 1);

    // Finishing twice adds them once.
    m->GeneraLiniesTaxes();
    EXPECT_EQ(l.Files(), abans + 3);

    // They are stored with the order and come back with their mark.
    tKDOTRLinies llegides;
    {
        dal::Connection& c = context.ConnexioEmpresa();
        dal::Query ins(c, "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_ATTR,L_CANTIDAD,L_P_UNIT,L_FECH_DOC) "
                          "VALUES ('C5','A',41,:n,:c,:a,1,1,:f)");
        for (int r = 0; r < l.Files(); ++r) {
            ins.SetParam("n", r + 1);
            ins.SetParam("c", l.Codi(r).isEmpty() ? QVariant() : QVariant(l.Codi(r)));
            ins.SetParam("a", l.Cella(otcAttr, r).left(1));
            ins.SetParam("f", QDate(2026, 3, 10));
            ASSERT_TRUE(ins.Exec()) << ins.LastError().message.toStdString();
        }
        CarregaLiniesOrdreTreball(llegides, topc12_Cap, topc1_BegudesEnsucrades, topc2_Trazabilitat, c, 41, b->ConfCol(),
                                  &context);
    }
    ASSERT_EQ(llegides.Files(), l.Files());
    EXPECT_EQ(llegides.Cella(otcAttr, abans + 1), AtributLiniaResum);

    // Entering the grid: the summary lines go, the typed IBEE line stays, an empty row to type on.
    EXPECT_TRUE(m->TreuLiniesTaxes(true));
    EXPECT_EQ(Codis(), (QStringList{"COLA", "TONICA", "IBEE", ""}));
    EXPECT_EQ(S(l.Cella(otcPreu, propia)), "0.5");
    EXPECT_FALSE(m->TreuLiniesTaxes(true));
    EXPECT_EQ(l.Files(), 4);
}

TEST_P(CompletaLiniesOrdreTreball, PastedLinesAreCheckedAndPricedHereNeverByTheClipboard)
{
    Escriu("PIEZA_A", "1");
    // Copied from another order: an article line with a forged amount, a free line whose VAT is
    // the default of "0", a free line of type 2, and an article nobody has.
    tKDOTRLinies origen;
    for (auto [codi, iva, q, p] : std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>>{
             {"PIEZA_B", "3", "2", "9"}, {"0", "1", "1", "5"}, {"0", "2", "1", "7"}, {"NOEXISTE", "1", "1", "1"}}) {
        const int f = origen.Afegeix();
        origen.PosaCella(otcCodi, f, codi);
        origen.PosaCella(otcTipusIva, f, iva);
        origen.PosaCella(otcQuantitat, f, MonedaAText(D(q)));
        origen.PosaCella(otcPreu, f, MonedaAText(D(p)));
        origen.PosaCella(otcImport, f, MonedaAText(D("99999")));
    }
    QList<kdvecl::tKDLiniaPortaretalls> linies;
    for (int f = 0; f < origen.Files(); ++f)
        linies << LiniaPortaretallsOrdreTreball(origen, f, b->ConfCol(), "1");
    EXPECT_EQ(linies[1].Valor("ColIVA"), kdvecl::IvaDefecteConcepte);
    EXPECT_EQ(linies[2].Valor("ColIVA"), "2");
    const auto llegides =
        kdvecl::LlegeixLiniesOrdreTreball(kdvecl::tKDFormatLinies::KDOTMF, kdvecl::EscriuLiniesKDOTMF(linies), "0");
    ASSERT_TRUE(llegides.has_value());
    const QList<tKDOTRFilaEnganxada> files = m->FilesEnganxades(*llegides);
    ASSERT_EQ(files.size(), 4);
    EXPECT_TRUE(files[0].Accepta);
    EXPECT_EQ(files[0].Fila[otcTipusIva], "1");  // the article's own VAT, not the copied 3
    EXPECT_TRUE(files[1].Accepta);
    EXPECT_EQ(files[1].Fila[otcTipusIva], m->DonaIvaArticle("0"));
    EXPECT_TRUE(files[2].Accepta);
    EXPECT_FALSE(files[3].Accepta);  // no such article
    const int despres = m->Enganxa(files, 0);
    EXPECT_EQ(despres, 3);
    EXPECT_EQ(Codis(), (QStringList{"PIEZA_B", "0", "0", "PIEZA_A"}));
    EXPECT_EQ(S(l.Cella(otcImport, 0)), "18");
    EXPECT_EQ(S(l.Cella(otcImport, 2)), "7");
}

EMPRESA_PROVA_MOTORS(CompletaLiniesOrdreTreball);

}  // namespace
