// Warehouse movement lines on the clipboard ("KDALIR Ver004"): written and read back with the
// transfer flag, cost and stock before never taken from the clipboard, hostile payloads refused
// whole.
#include "KD.Operacions.Vendes.Portaretalls.h"

#include <gtest/gtest.h>

using kdvecl::tKDLiniaPortaretalls;
using kdvecl::tKDLiniesMagatzem;


namespace {

tKDLiniaPortaretalls Linia(std::initializer_list<std::pair<const char*, const char*>> v)
{
    tKDLiniaPortaretalls l;
    for (const auto& [k, x] : v)
        l.PosaValor(QString::fromLatin1(k), QString::fromUtf8(x));
    return l;
}

TEST(PortaretallsMagatzem, LinesRoundTripWithTheTransferFlagAndWithoutCostOrStock)
{
    for (const bool traspas : {false, true}) {
        tKDLiniesMagatzem d;
        d.Traspas = traspas;
        d.Linies = {Linia({{"ColCodi", "TORN"}, {"ColDescripcio", "Tornillo ñ_4"}, {"ColRefProv", "REF-T"},
                           {"ColExIni", "7"}, {"ColQuantitat", "5"}, {"ColPreu", "999"}, {"colMagInicial", "1"},
                           {"colMagFinal", "2"}, {"ColPartida", "L1"}, {"ColDataPartida", "01/02/26"},
                           {"ColUsuari", "ADMIN"}, {"ColDescripOrig", "TORNILLO"}}),
                    Linia({{"ColDescripcio", "nota"}})};
        const QByteArray dades = kdvecl::EscriuLiniesKDALIR(d);
        QString error;
        const auto llegides = kdvecl::LlegeixLiniesKDALIR(dades, &error);
        ASSERT_TRUE(llegides) << error.toStdString();
        EXPECT_EQ(llegides->Traspas, traspas);
        ASSERT_EQ(llegides->Linies.size(), 2);
        const tKDLiniaPortaretalls& l = llegides->Linies.first();
        EXPECT_EQ(l.Valor("ColCodi"), "TORN");
        EXPECT_EQ(l.Valor("ColDescripcio"), QString::fromUtf8("Tornillo ñ_4"));
        EXPECT_EQ(l.Valor("ColQuantitat"), "5");
        EXPECT_EQ(l.Valor("colMagInicial"), "1");
        EXPECT_EQ(l.Valor("colMagFinal"), "2");
        EXPECT_EQ(l.Valor("ColDataPartida"), "01/02/26");
        EXPECT_EQ(l.Valor("ColDescripOrig"), "TORNILLO");
        // The target reads them from its own files.
        EXPECT_FALSE(l.Valors.contains("ColPreu"));
        EXPECT_FALSE(l.Valors.contains("ColExIni"));
        EXPECT_EQ(llegides->Linies.at(1).Valor("ColCodi"), "");
        EXPECT_EQ(llegides->Linies.at(1).Valor("ColDescripcio"), "nota");
    }
    EXPECT_EQ(kdvecl::PropietatsLiniaKDALIR().size(), 20);
    // Other formats are not warehouse lines, nor the other way round.
    const QByteArray propies = kdvecl::EscriuLiniesKDALIR({false, {Linia({{"ColCodi", "TORN"}})}});
    EXPECT_FALSE(kdvecl::LlegeixLinies(kdvecl::tKDFormatLinies::KDVECL, propies));
    EXPECT_FALSE(kdvecl::LlegeixLiniesKDALIR(kdvecl::EscriuLiniesKDVECL({Linia({{"ColCodi", "TORN"}})})));
}

TEST(PortaretallsMagatzem, HostilePayloadsAreRefusedWhole)
{
    const QByteArray bona = kdvecl::EscriuLiniesKDALIR({true, {Linia({{"ColCodi", "TORN"}, {"ColQuantitat", "1"}})}});
    ASSERT_TRUE(kdvecl::LlegeixLiniesKDALIR(bona));
    const auto canvia = [&](const char* de, const char* a) {
        QByteArray d = bona;
        d.replace(de, a);
        return d;
    };
    // The transfer flag as another value or another type.
    QByteArray flag = bona;
    const int posFlag = int(flag.indexOf("LiniesTraspas")) + 13;
    flag[posFlag + 1] = char(2);
    QByteArray tipusFlag = bona;
    tipusFlag[posFlag] = char(1);
    // The line count (after the flag) claims a million lines.
    QByteArray linies = bona;
    linies[posFlag + 2 + 1] = char(0x0F);
    // The root claims two properties.
    QByteArray arrel = bona;
    arrel[posFlag - 13 - 4 - 1] = char(2);
    const QByteArray casos[] = {
        bona.left(bona.size() - 3),                         // cut short
        bona + QByteArray("x"),                             // bytes after the last line
        canvia("TDadesClipBoardKDALIRLin", "TDadesClipBoardKDALIRLiX"),  // another line class
        canvia("TDadesClipBoardKDALIR", "TDadesClipBoardKDALIX"),  // another root class
        canvia("ColQuantitat", "ColQuantitaX"),             // an unknown property
        canvia("LiniesTraspas", "LiniesTraspaX"),           // an unknown root property
        canvia("KDALIR Ver004", "KDALIR Ver005"),           // another version
        flag, tipusFlag, linies, arrel,
        QByteArray(),
        QByteArray(9 << 20, 'Z'),                           // too big
    };
    int i = 0;
    for (const QByteArray& d : casos) {
        QString error;
        EXPECT_FALSE(kdvecl::LlegeixLiniesKDALIR(d, &error)) << "case " << i << ": " << d.left(200).toHex().toStdString();
        EXPECT_FALSE(error.isEmpty()) << "case " << i;
        ++i;
    }
}

}  // namespace
