// The working table of document lines' user fields on a company of each engine: none without
// user fields on KDLIN, and the three ways of storing values with them.
#include "EmpresaProva.h"
#include "KD.Defs.CampsExtresLinia.h"
#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "Z72.Core.CampsUsuari.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;

namespace {

// Checks how user-defined columns of the document lines travel into a working table, with values
// kept per delivery note or per source document. AfegeixCampsUsuari adds two columns to KDLIN,
// CreaTaulaExtras then builds the table from what it finds there, and GuardaValorsCampsAfegits
// copies values into it from a source row made by Font or from another working table. Files turns
// the whole result into text for comparison. The columns must exist before the table is created,
// and the position of a table's cursor matters both when it is written to and when it is the
// source.
class CampsExtresLinia : public EmpresaProva {
protected:
    // An ASSERT here leaves only this helper, not the calling test, which goes on; the test's own
    // check for a null table is what stops it then.
    void AfegeixCampsUsuari()
    {
        tZ72CanviEstructuraCampsExtraTaula canvi;
        canvi.NomTaula = U("KDLIN");
        tZ72BDEstructuraTaulaCampExtraCanvi color;
        color.NomCamp = U("EX_COLOR");
        color.Tipus = tCaracter;
        color.Longitud = 10;
        canvi.Camps.push_back(color);
        tZ72BDEstructuraTaulaCampExtraCanvi pes;
        pes.NomCamp = U("EX_PES");
        pes.Tipus = tNumeric;
        pes.Longitud = 9;
        pes.Decimals = 2;
        canvi.Camps.push_back(pes);
        ASSERT_TRUE(canvi.ExecutaCanvi(&context)) << canvi.Errors.join(u'\n').toStdString();
    }
    // A null colour becomes a null QVariant, not an empty text, so a row can stand for a line
    // whose user fields were left blank.
    static tKDFilaValors Font(const char* canal, int doc, int alb, const char* color, double pes = 0)
    {
        return tKDFilaValors({{"L_CANAL", canal}, {"L_NUM_DOC", doc}, {"L_NUM_ALB", alb},
                              {"EX_COLOR", color ? QVariant(U(color)) : QVariant()}, {"EX_PES", pes}});
    }
    // Each row becomes its fields joined by "/", as in "5/rojo/1.5". The walk leaves the cursor
    // past the last row, so calling this between two stores can change what the second one does.
    static QStringList Files(MemoryTable& t)
    {
        QStringList r;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList f;
            // The weight goes through Money so that its text does not depend on how a column with
            // two decimals is returned: 1.5 gives "1.5" and zero gives "0".
            for (int i = 0; i < t.FieldCount(); ++i)
                f << (t.Field(i).name == QLatin1String("EX_PES") ? MonedaATextAmbPunt(VariantAMoneda(t.Value(i)))
                                                                  : t.Value(i).toString().trimmed());
            r << f.join(u'/');
        }
        return r;
    }
};

}  // namespace

TEST_P(CampsExtresLinia, NoUserFieldsNoTable)
{
    // A non-null start value proves that CreaTaulaExtras itself sets the pointer to null. The
    // address is not a real table and must not be dereferenced.
    MemoryTable* t = reinterpret_cast<MemoryTable*>(1);
    std::unique_ptr<LocalConnection> c;
    CreaTaulaExtras(t, c, false, &context);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(c, nullptr);
    // The null table is handed on as it is: the store has to answer false without using it.
    EXPECT_FALSE(GuardaValorsCampsAfegits(U("C3"), Font("C2", 5, 5, "rojo"), t, 0));
}

TEST_P(CampsExtresLinia, ValuesKeptPerDeliveryNoteOrPerDocument)
{
    AfegeixCampsUsuari();
    MemoryTable* perAlbara = nullptr;
    // The caller owns the connection through the unique_ptr, while the table is a raw pointer that
    // the test never deletes. The connection stays in scope for as long as the table is read.
    std::unique_ptr<LocalConnection> c1;
    CreaTaulaExtras(perAlbara, c1, false, &context);
    ASSERT_NE(perAlbara, nullptr);
    // Mode 0 into an invoice: one row per delivery note, the first values kept.
    EXPECT_TRUE(GuardaValorsCampsAfegits(U("C3"), Font("C2", 5, 5, "rojo", 1.5), perAlbara, 0));
    EXPECT_FALSE(GuardaValorsCampsAfegits(U("C3"), Font("C2", 5, 5, "azul"), perAlbara, 0));
    // False does not mean that no row was added: delivery note 6 gets its row, "6//0", though its
    // source has no colour and a zero weight.
    EXPECT_FALSE(GuardaValorsCampsAfegits(U("C3"), Font("C2", 6, 6, nullptr), perAlbara, 0));
    EXPECT_EQ(Files(*perAlbara).join(U(" | ")).toStdString(), QStringList({U("5/rojo/1.5"), U("6//0")}).join(U(" | ")).toStdString());

    // Mode 0 into another document: a row only when the table is at its end.
    MemoryTable* altre = nullptr;
    std::unique_ptr<LocalConnection> c2;
    CreaTaulaExtras(altre, c2, false, &context);
    EXPECT_TRUE(GuardaValorsCampsAfegits(U("C2"), Font("C2", 7, 7, "verde"), altre, 0));
    // The first store left the table on its new row, no longer at its end, so document 7 with note
    // 8 adds nothing.
    EXPECT_FALSE(GuardaValorsCampsAfegits(U("C2"), Font("C2", 7, 8, "negro"), altre, 0));
    EXPECT_EQ(Files(*altre).join(U(" | ")).toStdString(), QStringList({U("7/verde/0")}).join(U(" | ")).toStdString());

    // Mode 1: one row per source document.
    MemoryTable* perDocument = nullptr;
    std::unique_ptr<LocalConnection> c3;
    CreaTaulaExtras(perDocument, c3, true, &context);
    ASSERT_NE(perDocument, nullptr);
    EXPECT_TRUE(GuardaValorsCampsAfegits(U("C3"), Font("C2", 5, 5, "rojo"), perDocument, 1));
    EXPECT_FALSE(GuardaValorsCampsAfegits(U("C3"), Font("C2", 5, 5, "azul"), perDocument, 1));
    EXPECT_TRUE(GuardaValorsCampsAfegits(U("C3"), Font("C1", 9, 0, "gris"), perDocument, 1));
    EXPECT_EQ(Files(*perDocument).join(U(" | ")).toStdString(), QStringList({U("C2/5/5/rojo/0"), U("C1/9/0/gris/0")}).join(U(" | ")).toStdString());

    // Mode 2: per-document rows into an invoice's per-delivery-note table.
    MemoryTable* factura = nullptr;
    std::unique_ptr<LocalConnection> c4;
    CreaTaulaExtras(factura, c4, false, &context);
    // The source wraps the table and is read at the current row, so First and Next below choose
    // what is stored. First is needed because Files left the cursor at the end.
    const tKDFilaTaula font(perDocument);
    perDocument->First();
    EXPECT_TRUE(GuardaValorsCampsAfegits(U("C3"), font, factura, 2));  // delivery note 5
    perDocument->Next();
    EXPECT_FALSE(GuardaValorsCampsAfegits(U("C3"), font, factura, 2));  // not a delivery note, row in use
    EXPECT_EQ(Files(*factura).join(U(" | ")).toStdString(), QStringList({U("5/rojo/0")}).join(U(" | ")).toStdString());
}

EMPRESA_PROVA_MOTORS(CampsExtresLinia);
