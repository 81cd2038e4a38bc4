// Copy and paste of sale lines: the clipboard text is read strictly, pasted lines are validated
// as typed (a fourth VAT band and a repeated article are left out), amounts, margins and
// commissions are computed again whatever the clipboard says, and a copied menu stays whole.
#include "KD.Defs.ImportsLinia.h"
#include "VQ.Operacions.TPV.Portapapers.h"
#include "VendaTPVProva.h"

#include <gtest/gtest.h>

namespace {

QStringList Linia(const char* codi, const char* desc, const char* iva, const char* qt, const char* preu,
                  const char* import = "", const char* ben = "", const char* com = "")
{
    return {QString::fromUtf8(codi), QString::fromUtf8(desc), QString(), QString::fromUtf8(iva), QString(),
            QString::fromUtf8(qt), QString::fromUtf8(preu), QString::fromUtf8(import), QStringLiteral("100"),
            QString::fromUtf8(ben), QString::fromUtf8(com), QString()};
}

}  // namespace

TEST(PortapapersTPV, TheTextIsReadBackExactlyAndAnythingElseIsRefused)
{
    const QList<QStringList> linies = {Linia("A1", "ENTRECOT\tcon\nsalto", "1", "2", "10,50"),
                                       Linia("0", "Ñandú 50% ·", "3", "1", "3")};
    const QByteArray text = SerialitzaLiniesTPV(linies);
    EXPECT_TRUE(text.startsWith("KD72TPV Ver001\n2\n"));
    const auto llegides = LlegeixLiniesTPV(text);
    ASSERT_TRUE(llegides.has_value());
    EXPECT_EQ(*llegides, linies);

    const QByteArray bona = SerialitzaLiniesTPV({Linia("A1", "X", "1", "1", "1")});
    const QByteArray cella = "A1\tX\t\t1\t\t1\t1\t\t100\t\t\t";
    struct Cas {
        const char* nom;
        QByteArray dades;
    } dolentes[] = {
        {"another format name", "KD72TPV Ver002\n1\n" + cella + "\n"},
        {"no count", "KD72TPV Ver001\n" + cella + "\n"},
        {"count above the lines", "KD72TPV Ver001\n2\n" + cella + "\n"},
        {"count below the lines", "KD72TPV Ver001\n0\n" + cella + "\n"},
        {"count with a sign", "KD72TPV Ver001\n+1\n" + cella + "\n"},
        {"eleven cells", "KD72TPV Ver001\n1\nA1\tX\t\t1\t\t1\t1\t\t100\t\t\n"},
        {"thirteen cells", "KD72TPV Ver001\n1\n" + cella + "\tEXTRA\n"},
        {"no final line break", bona.left(bona.size() - 1)},
        {"raw bytes outside the encoding", "KD72TPV Ver001\n1\nA1\t\xc3\xb1\t\t1\t\t1\t1\t\t100\t\t\t\n"},
        {"bad encoding inside", "KD72TPV Ver001\n1\nA1\t%FF%FE\t\t1\t\t1\t1\t\t100\t\t\t\n"},
        {"empty", QByteArray()},
    };
    for (const Cas& c : dolentes) {
        SCOPED_TRACE(c.nom);
        QString error;
        EXPECT_FALSE(LlegeixLiniesTPV(c.dades, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
}

class PortapapersVenda : public VendaTPVProva {};

TEST_P(PortapapersVenda, PastedLinesAreValidatedAndComputedAgain)
{
    tVQTPC_Dades& m = *fDades;
    ASSERT_TRUE(Entra(0, "A1", "1"));  // band 1
    ASSERT_TRUE(Entra(1, "A2", "1"));  // band 2
    fReixa->SetRowCount(3);
    // Bands 3 and 0 arrive: 3 is the third band, 0 would be a fourth. Amount, benefit and
    // commission on the clipboard are nonsense and are not taken.
    const QList<QStringList> linies = {Linia("A3", "PAN", "3", "2", "2", "999", "888", "777"),
                                       Linia("A0", "AGUA", "0", "1", "1"),
                                       Linia("NOEXISTE", "X", "1", "1", "1"),
                                       Linia("A1", "ENTRECOT", "1", "3", "10", "1")};
    const QList<bool> fets = PegaLiniesTPV(m, linies, 2, false);
    EXPECT_EQ(fets, (QList<bool>{true, false, false, true}));
    ASSERT_EQ(Cel(m.kColTPVCodi, 2), "A3");
    EXPECT_EQ(Cel(m.kColTPVCodi, 3), "A1");
    for (int r : {2, 3}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Mon(m.kColTPVImport, r),
                  CalculaImportLinia(1, Mon(m.kColTPVQuantitat, r), Mon(m.kColTPVPreu, r), Mon(m.kColTPVDTO, r), Money()));
        EXPECT_NE(Cel(m.kColTPVImpBen, r), "888");
        EXPECT_NE(Cel(m.kColTPVImpCom, r), "777");
    }
    EXPECT_EQ(Mon(m.kColTPVQuantitat, 2), Mn("2"));
    EXPECT_LE(m.IvasEnMatriu(), 3);
    // The footer is worked out once, at the paste's end, and holds every line.
    const auto sumaLinies = [&] {
        Money suma;
        for (int r = 0; r < fReixa->GetRowCount(); ++r)
            if (!Cel(m.kColTPVCodi, r).trimmed().isEmpty())
                suma += Mon(m.kColTPVImport, r);
        return suma;
    };
    const Money pegades = sumaLinies();
    EXPECT_EQ(m.Acumulats.Suma, pegades);
    ComprovaInvariants("after the paste");
    // A cell typed after the paste moves the footer again at once.
    ASSERT_TRUE(Valida(m.kColTPVQuantitat, 3, QStringLiteral("4")));
    EXPECT_NE(sumaLinies(), pegades);
    EXPECT_EQ(m.Acumulats.Suma, sumaLinies());

    // Restaurant with quantities asked: an article the document already holds is left out.
    const QList<bool> repetit = PegaLiniesTPV(m, {Linia("A2", "VINO", "2", "1", "5")}, 4, true);
    EXPECT_EQ(repetit, QList<bool>{false});
}

TEST_P(PortapapersVenda, ACopiedMenuStaysWhole)
{
    tVQTPC_Dades& m = *fDades;
    // A1, the menu line, its two components, A2.
    fReixa->SetRowCount(5);
    const char* files[][2] = {{"A1", "ENTRECOT"}, {"MENU", "MENU DEL DIA"}, {"A1", "*ENTRECOT"}, {"A2", "*VINO"},
                              {"A2", "VINO"}};
    for (int r = 0; r < 5; ++r) {
        fReixa->fSetCells(m.kColTPVCodi, r, QString::fromLatin1(files[r][0]));
        fReixa->fSetCells(m.kColTPVDescripcio, r, QString::fromLatin1(files[r][1]));
    }
    struct Cas {
        int primera, ultima;
        QList<int> files;
    } casos[] = {
        {2, 4, {1, 2, 3, 4}},   // starting inside the menu takes its menu line
        {0, 1, {0, 1, 2, 3}},   // ending on the menu line takes its components
        {4, 4, {4}},
        {-1, -1, {0, 1, 2, 3, 4}},  // no selection: every row
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.primera);
        EXPECT_EQ(FilesACopiarTPV(m, c.primera, c.ultima), c.files);
    }
    EXPECT_EQ(LiniesDeFiles(*fReixa, {1}).first().value(1), "MENU DEL DIA");
}

INSTANTIATE_TEST_SUITE_P(Motors, PortapapersVenda, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);
