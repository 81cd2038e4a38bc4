// Component lines on the clipboard: this window's format written and read back, sales-document
// and work-order lines converted, hostile payloads refused whole, amounts never taken from the
// clipboard, and the pasted lines checked against the articles on a company of each engine.
#include "EmpresaProva.h"
#include "KD.Operacions.Fabricacio.Portaretalls_B.h"
#include "Z72.Util.Text.h"


using empresaprova::EmpresaProva;
using kdvecl::tKDFormatLinies;
using kdvecl::tKDLiniaPortaretalls;


namespace {

// Builds a line from property names and values. Properties not listed are not set, which lets a
// test show the defaults that reading or pasting fills in.
tKDLiniaPortaretalls Linia(std::initializer_list<std::pair<const char*, const char*>> v)
{
    tKDLiniaPortaretalls l;
    for (const auto& [k, x] : v)
        l.PosaValor(QString::fromLatin1(k), QString::fromUtf8(x));
    return l;
}

TEST(PortaretallsFabricacio, OwnFormatRoundTripsWithoutAmounts)
{
    // The amount and the quantity with waste are given absurd values on purpose. Both can be
    // computed from other columns, so they must come back empty and not as 999999 and 77.
    const tKDLiniaPortaretalls l = Linia({{"ColCodi", "HARINA"}, {"ColDescripcio", "Harina de trigo"}, {"ColPartida", "L1"},
                                          {"ColFase", "3"}, {"ColQuantitat", "2,5"}, {"ColMerma", "10"},
                                          {"ColImport", "999999"}, {"ColQuantitatAmbMerma", "77"}, {"ColMagatzem", "2"}});
    // The second line has code 0, a note with text and no article, and has to survive next to an
    // ordinary line.
    const QByteArray dades = kdvecl::EscriuLiniesKDFAGO({l, Linia({{"ColCodi", "0"}, {"ColDescripcio", "Nota"}})});
    const auto llegides = kdvecl::LlegeixLiniesFabricacio(tKDFormatLinies::KDFAGO, dades);
    ASSERT_TRUE(llegides);
    ASSERT_EQ(llegides->size(), 2);
    EXPECT_EQ(llegides->at(0).Valor("ColPartida"), "L1");
    EXPECT_EQ(llegides->at(0).Valor("ColFase"), "3");
    EXPECT_EQ(llegides->at(0).Valor("ColImport"), "");
    EXPECT_EQ(llegides->at(0).Valor("ColQuantitatAmbMerma"), "");
    EXPECT_EQ(llegides->at(1).Valor("ColDescripcio"), "Nota");
    // The document window never takes these lines as its own.
    EXPECT_FALSE(kdvecl::LlegeixLinies(tKDFormatLinies::KDFAGO, dades));
    // The own format is offered first, so when the clipboard holds several it is preferred to one
    // that needs converting.
    EXPECT_EQ(kdvecl::FormatsEnganxarFabricacio().first(), tKDFormatLinies::KDFAGO);
    EXPECT_EQ(kdvecl::NomFormat(tKDFormatLinies::KDFAGO), "KDFAGO Ver002");
}

TEST(PortaretallsFabricacio, SalesAndWorkOrderLinesAreConverted)
{
    // The same line in both source formats, whose column names differ: the quantity is ColCantidad
    // in one and ColQuantitat in the other, and the code is ColCodi or ColCcodi. One set of checks
    // then serves both.
    struct Cas {
        tKDFormatLinies format;
        QByteArray dades;
    } casos[] = {
        {tKDFormatLinies::KDVECL,
         kdvecl::EscriuLiniesKDVECL({Linia({{"ColCodi", "SAL"}, {"ColDescripcio", "Sal fina"}, {"ColRefProveidor", "R-9"},
                                            {"ColCantidad", "4"}, {"ColImport", "50"}, {"ColNumMagatzem", "3"},
                                            {"ColPartida", "P2"}, {"ColSeccio", "7"}})})},
        {tKDFormatLinies::KDOTMF,
         kdvecl::EscriuLiniesKDOTMF({Linia({{"ColCcodi", "SAL"}, {"ColDescripcio", "Sal fina"}, {"ColRefProveidor", "R-9"},
                                            {"ColQuantitat", "4"}, {"ColImport", "50"}, {"ColNumMagatzem", "3"},
                                            {"ColPartida", "P2"}, {"ColSeccio", "7"}})})},
    };
    for (const Cas& c : casos) {
        const auto l = kdvecl::LlegeixLiniesFabricacio(c.format, c.dades);
        ASSERT_TRUE(l) << kdvecl::NomFormat(c.format).toStdString();
        ASSERT_EQ(l->size(), 1);
        const tKDLiniaPortaretalls& f = l->first();
        EXPECT_EQ(f.Valor("ColCodi"), "SAL");
        EXPECT_EQ(f.Valor("ColRefProv"), "R-9");
        EXPECT_EQ(f.Valor("ColQuantitat"), "4");
        // The source lines carry no phase, waste, stock flag or description mark, so these four
        // are defaults set by the conversion. The warehouse and supplier reference do come from
        // the source, under other column names.
        EXPECT_EQ(f.Valor("ColFase"), "1");
        EXPECT_EQ(f.Valor("ColMerma"), "0");
        EXPECT_EQ(f.Valor("ColStStock"), "0");
        EXPECT_EQ(f.Valor("ColDescripcioAmb_"), "N");
        EXPECT_EQ(f.Valor("ColMagatzem"), "3");
        EXPECT_EQ(f.Valor("ColPartida"), "P2");
        EXPECT_EQ(f.Valor("ColImport"), "");
    }
}

TEST(PortaretallsFabricacio, HostilePayloadsAreRefusedWhole)
{
    // One good payload is the base of most cases. Each changes a single thing, so a refusal can be
    // put down to that change.
    const QByteArray bona = kdvecl::EscriuLiniesKDFAGO({Linia({{"ColCodi", "SAL"}})});
    QByteArray classe = bona;
    // The replacement names here and below are as long as the real ones, so the lengths and
    // positions in the payload stay right and the name itself is what must be refused.
    classe.replace("TDadesClipBoardKDFAGOLin", "TDadesClipBoardKDFAGOLiX");
    QByteArray propietat = bona;
    propietat.replace("ColMerma", "ColMermX");
    QByteArray linies = bona;
    // The line count (after the root's empty name and property count) claims a million lines.
    const int pos = linies.indexOf("TDadesClipBoardKDFAGOLin") - 8;
    // The payload still holds a single line, so the count no longer agrees with what follows it.
    linies[pos] = char(0x00);
    linies[pos + 1] = char(0x0F);
    const QByteArray casos[] = {
        bona.left(bona.size() - 3),                       // cut short
        bona + QByteArray("x"),                           // bytes after the last line
        classe,                                           // another line class
        propietat,                                        // an unknown property
        linies,                                           // too many lines
        kdvecl::EscriuLiniesKDVECL({Linia({{"ColCodi", "SAL"}})}),  // another format under this name
        QByteArray(),
    };
    // Besides the refusal, the reader must give a reason, for empty data too. The hex dump tells
    // which case failed.
    for (const QByteArray& d : casos) {
        QString error;
        EXPECT_FALSE(kdvecl::LlegeixLiniesFabricacio(tKDFormatLinies::KDFAGO, d, &error)) << d.toHex().toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // These bytes are good; what is refused is reading them as another format.
    EXPECT_FALSE(kdvecl::LlegeixLiniesFabricacio(tKDFormatLinies::KDFAIC, bona));
}

class PortaretallsFabricacioEmpresa : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure inside the base SetUp ends only that function, so it has to be
        // checked here before any SQL is run on the company.
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=2");
        context.RefrescaValorsTaulaINI();
        // The cost has three decimals while KDINI keeps two, so the rounding to 0.46 can be seen.
        // The second article has a _ in its description and no supplier reference.
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_P_COMPRA,A_REF_PROV) VALUES ('SAL','SAL FINA',0.456,'PROV-1')");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_P_COMPRA) VALUES ('MEDIDA','TABLA _ CM',2)");
    }
};

TEST_P(PortaretallsFabricacioEmpresa, PastedLinesAreCheckedAgainstTheArticlesAndComputed)
{
    tKDFAGO_B store(context);
    store.SetConfCol(topc12_ReferenciaProveidor, topc1_Cap, topc2_Cap);
    // The first line is wrong in nearly every column: code in lower case, waste above the limit, a
    // false amount, stock flag 7 and a phase that is not a number. The rest are an unknown
    // article, a note and an article whose description has a _.
    const QList<tKDLiniaPortaretalls> linies{
        Linia({{"ColCodi", "sal"}, {"ColQuantitat", "2"}, {"ColMerma", "150"}, {"ColPreuCompra", "1"},
               {"ColImport", "999"}, {"ColStStock", "7"}, {"ColFase", "x"}}),
        Linia({{"ColCodi", "NOEXISTE"}, {"ColQuantitat", "1"}}),
        Linia({{"ColCodi", "0"}, {"ColDescripcio", "Nota libre"}}),
        Linia({{"ColCodi", "MEDIDA"}, {"ColQuantitat", "1"}}),
    };
    // One result comes back for each line, in the same order. An unknown article is marked invalid
    // and not dropped, so positions still match the input.
    const QList<tKDFAGOFilaEnganxada> propies = FilesEnganxadesFabricacio(store, linies, false, QDate(2026, 3, 10));
    ASSERT_EQ(propies.size(), 4);
    EXPECT_TRUE(propies[0].Valida);
    EXPECT_FALSE(propies[1].Valida);
    EXPECT_TRUE(propies[2].Valida);
    const tKDFAGOFila& f = propies[0].Fila;
    EXPECT_EQ(f[fcCodi], "SAL");
    EXPECT_EQ(f[fcMerma], "99");  // waste is kept to 0..99
    EXPECT_EQ(f[fcStStock], "0");
    // The phase x cannot be read as a number and falls back to 1.
    EXPECT_EQ(f[fcFase], "1");
    EXPECT_EQ(TextAMoneda(f[fcImport]), TextAMonedaAmbPunt("3.98"));  // 2 x 1 x 1.99, not 999
    EXPECT_EQ(f[fcPreguntarDescripcio], "N");
    // The _ in TABLA _ CM is what turns this mark to S; SAL FINA has none and stays at N.
    EXPECT_EQ(propies[3].Fila[fcPreguntarDescripcio], "S");
    // Lines of another window take the article's supplier reference, the phase date and its cost.
    const QList<tKDFAGOFilaEnganxada> convertides = FilesEnganxadesFabricacio(store, linies, true, QDate(2026, 3, 10));
    // The same lines with the third argument true, which treats them as coming from another
    // window. The reference is the article's, the date is the one passed in, and the clipboard
    // price of 1 gives way to the article's cost, 0.456 rounded to 0.46.
    EXPECT_EQ(convertides[0].Fila[fcRefProveidor], "PROV-1");
    EXPECT_EQ(convertides[0].Fila[fcData], "10/03/26");
    EXPECT_EQ(TextAMoneda(convertides[0].Fila[fcPreu]), TextAMonedaAmbPunt("0.46"));
}

EMPRESA_PROVA_MOTORS(PortaretallsFabricacioEmpresa);

}  // namespace
