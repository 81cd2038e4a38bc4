// The warehouse movements window's button bar: captions, what shows and what is enabled at each
// place of the window, and what A, F2, F3 and Insert do there.
#include "KD.Operacions.Magatzem.Botons.h"
#include "KD.Operacions.Magatzem_B.h"

#include <gtest/gtest.h>

namespace {

// Looks the button up by name in the full list BotonsMoviment builds for the state, so a test does
// not depend on the order of the bar. An unknown name records a failure without stopping the test
// and returns a default button, so the caller's own expectations still run and may fail as well.
tKDALIRBoto Boto(const tKDALIREstatBarra& e, const char* nom)
{
    for (const tKDALIRBoto& b : BotonsMoviment(e))
        if (b.Nom == QLatin1String(nom))
            return b;
    ADD_FAILURE() << "no button " << nom;
    return {};
}

// Fields not set here keep the struct's own defaults, and the cases below change just the ones
// they test. A different default for a right or for LiniaBuida would therefore move many
// expectations at once.
tKDALIREstatBarra Reixa(int item, tKDALIREstat estat = tKDALIREstat::Alta)
{
    tKDALIREstatBarra e;
    e.Posicio = tKDALIRPosicio::Reixa;
    e.Item = item;
    e.Estat = estat;
    return e;
}

// A movement on show with lines in it. Both "empty" flags have to be cleared by hand, since
// Boto2LinA is disabled on the bar while PrimeraLiniaBuida is set.
tKDALIREstatBarra Botons()
{
    tKDALIREstatBarra e;
    e.Posicio = tKDALIRPosicio::Botons;
    e.Estat = tKDALIREstat::Mostra;
    e.PrimeraLiniaBuida = false;
    e.LiniaBuida = false;
    return e;
}

TEST(BotonsMovimentsMagatzem, CaptionsAndStatesFollowTheCursor)
{
    // One row of the table: the state, the button looked up in it and what it must show. Captions
    // are text numbers. Visible and enabled are checked apart because a button can stay in view
    // while disabled, as Boto2LinB does on the code column.
    struct Cas {
        const char* cas;
        tKDALIREstatBarra e;
        const char* boto;
        int caption;
        bool visible, actiu;
    };
    tKDALIREstatBarra ultimaCodi = Reixa(itCodi);
    ultimaCodi.UltimaLinia = true;
    tKDALIREstatBarra escandall = Reixa(itQuantitat);
    escandall.ArticleAmbEscandall = true;
    // Copied after ArticleAmbEscandall is set, so PotCanviar is the one difference between the
    // enabled and the disabled explode button.
    tKDALIREstatBarra sensePermis = escandall;
    sensePermis.PotCanviar = false;
    tKDALIREstatBarra multi = Reixa(itMagFinal);
    multi.MultiMagatzem = true;
    tKDALIREstatBarra talles = Reixa(itQuantitat);
    talles.TallesColors = true;
    talles.ArticleAmbVariants = true;
    // Sizes move with the number of warehouses: caption 38042 is on Boto2LinC with one warehouse
    // and on Boto2LinD with several, where C carries 38041 instead.
    tKDALIREstatBarra tallesMulti = talles;
    tallesMulti.MultiMagatzem = true;
    tKDALIREstatBarra enganxa = Reixa(itCodi);
    enganxa.PortaPapersAmbLinies = true;
    // The clipboard still holds lines here; the line no longer being empty is enough to take
    // BotoINS from caption 19303 to 0, and the button stays enabled.
    tKDALIREstatBarra enganxaPlena = enganxa;
    enganxaPlena.LiniaBuida = false;
    tKDALIREstatBarra seleccio = Reixa(itCodi);
    seleccio.FilesSeleccionades = 2;
    // An open editor leaves the caption of BotoINS as it is and only disables the button.
    tKDALIREstatBarra editor = Reixa(itQuantitat);
    editor.EditorObert = true;
    tKDALIREstatBarra sensePrimera = Botons();
    sensePrimera.PrimeraLiniaBuida = true;
    tKDALIREstatBarra senseCorreu = Botons();
    senseCorreu.AccesCorreu = false;
    tKDALIREstatBarra senseArticles = Reixa(itCodi);
    senseArticles.AccesArticles = false;
    // The untouched state stands for the window before a movement is shown: F4 has caption 5008
    // instead of 5007, and BotoSUP is enabled.
    const tKDALIREstatBarra buit;
    const Cas casos[] = {
        {"insert articles on the last line's code", ultimaCodi, "Boto2LinA", 38045, true, true},
        {"add a line elsewhere in the grid", Reixa(itCodi), "Boto2LinA", 38040, true, true},
        {"add a line on the bar of a shown movement", Botons(), "Boto2LinA", 38040, true, true},
        {"no line to add to on the bar", sensePrimera, "Boto2LinA", 38040, true, false},
        {"explode on the quantity of a composite", escandall, "Boto2LinB", 38044, true, true},
        {"explode without the type's right", sensePermis, "Boto2LinB", 38044, true, false},
        {"explode on the code", Reixa(itCodi), "Boto2LinB", 38044, true, false},
        {"situation on a warehouse column", multi, "Boto2LinC", 38041, true, true},
        {"no C with one warehouse and no sizes", Reixa(itQuantitat), "Boto2LinC", 38042, false, false},
        {"sizes on C with one warehouse", talles, "Boto2LinC", 38042, true, true},
        {"sizes on D with several warehouses", tallesMulti, "Boto2LinD", 38042, true, true},
        {"no D with one warehouse", talles, "Boto2LinD", 38042, false, false},
        {"F2 to the articles file on the code", Reixa(itCodi), "BotoF2", 38541, true, true},
        {"F2 without access to the articles", senseArticles, "BotoF2", 38541, true, false},
        {"F2 sends a shown movement", Botons(), "BotoF2", 5004, true, true},
        {"F2 sends only with correspondence", senseCorreu, "BotoF2", 5004, true, false},
        {"F2 elsewhere in the grid", Reixa(itDescripcio), "BotoF2", 5004, true, false},
        {"F3 on the code", Reixa(itCodi), "BotoF3", 5005, true, true},
        {"F3 on the lot", Reixa(itPartida), "BotoF3", 5005, true, true},
        {"F3 on the serial number", Reixa(itNumFab), "BotoF3", 5005, true, true},
        {"no F3 on the quantity", Reixa(itQuantitat), "BotoF3", 5005, true, false},
        {"F4 prints on the bar", Botons(), "BotoF4", 5007, true, true},
        {"F4 is the list while empty", buit, "BotoF4", 5008, true, true},
        {"F4 while editing", Reixa(itCodi), "BotoF4", 5007, true, false},
        {"paste on an empty line's code", enganxa, "BotoINS", 19303, true, true},
        {"paste shown but off the code", [&] { auto e = enganxa; e.Item = itQuantitat; return e; }(), "BotoINS", 19303,
         true, false},
        {"no paste on a line with a code", enganxaPlena, "BotoINS", 0, true, true},
        {"copy the selection", seleccio, "BotoINS", 19301, true, true},
        {"copy every line on the bar", Botons(), "BotoINS", 19302, true, true},
        {"edit a cell", Reixa(itQuantitat), "BotoINS", 0, true, true},
        {"no edit while the editor is open", editor, "BotoINS", 0, true, false},
        {"delete the shown movement", Botons(), "BotoSUP", 5013, true, true},
        {"delete from a number on while empty", buit, "BotoSUP", 5013, true, true},
    };
    // Plain expectations keep the loop going after a failure, and the case's text tells which row
    // failed.
    for (const Cas& c : casos) {
        const tKDALIRBoto b = Boto(c.e, c.boto);
        EXPECT_EQ(b.Caption, c.caption) << c.cas;
        EXPECT_EQ(b.Visible, c.visible) << c.cas;
        EXPECT_EQ(b.Actiu, c.actiu) << c.cas;
        // The default text is required in every case, those with caption 0 included.
        EXPECT_FALSE(b.Defecte.isEmpty()) << c.cas;
    }
    // Without the modify right nothing is changed from the bar.
    tKDALIREstatBarra lectura = Botons();
    // The same state has both buttons enabled in the table above, so the missing right alone
    // accounts for the change.
    lectura.PotModificar = false;
    EXPECT_FALSE(Boto(lectura, "BotoSUP").Actiu);
    EXPECT_FALSE(Boto(lectura, "Boto2LinA").Actiu);
}

TEST(BotonsMovimentsMagatzem, WhatTheKeysDoWhereTheCursorStands)
{
    // The action has to agree with the caption tested above: the last line's code gives 38045 and
    // InsereixArticles, while other places in the grid give 38040 and AfegeixLinia.
    tKDALIREstatBarra ultimaCodi = Reixa(itCodi);
    ultimaCodi.UltimaLinia = true;
    EXPECT_EQ(AccioBoto2LinA(ultimaCodi), tKDALIRAccio::InsereixArticles);
    EXPECT_EQ(AccioBoto2LinA(Reixa(itQuantitat)), tKDALIRAccio::AfegeixLinia);
    // The articles file opens from the quantity as well as from the code; the lot column gives no
    // action.
    EXPECT_EQ(AccioF2(Reixa(itQuantitat)), tKDALIRAccio::FitxerArticles);
    EXPECT_EQ(AccioF2(Botons()), tKDALIRAccio::EnviaMoviment);
    EXPECT_EQ(AccioF2(Reixa(itPartida)), tKDALIRAccio::Cap);
    EXPECT_EQ(AccioF3(Reixa(itCodi)), tKDALIRAccio::BuscaArticle);
    EXPECT_EQ(AccioF3(Reixa(itNumFab)), tKDALIRAccio::BuscaNumFab);
    EXPECT_EQ(AccioF3(Reixa(itPartida)), tKDALIRAccio::BuscaPartida);
    EXPECT_EQ(AccioF3(Botons()), tKDALIRAccio::Cap);
    EXPECT_EQ(AccioINS(Botons()), tKDALIRAccio::CopiaLinies);
    tKDALIREstatBarra seleccio = Reixa(itCodi);
    seleccio.FilesSeleccionades = 3;
    EXPECT_EQ(AccioINS(seleccio), tKDALIRAccio::CopiaLinies);
    // Pasting is tested here while modifying; the captions test covers it in Reixa's default
    // state, Alta.
    tKDALIREstatBarra enganxa = Reixa(itCodi, tKDALIREstat::Modificant);
    enganxa.PortaPapersAmbLinies = true;
    EXPECT_EQ(AccioINS(enganxa), tKDALIRAccio::EnganxaLinies);
    // Losing the right does not fall back to editing the cell: the result is Cap. The change is
    // made in place, so the paste expectation has to come first.
    enganxa.PotModificar = false;
    EXPECT_EQ(AccioINS(enganxa), tKDALIRAccio::Cap);
    EXPECT_EQ(AccioINS(Reixa(itCodi)), tKDALIRAccio::EditaCella);
    EXPECT_EQ(AccioINS(tKDALIREstatBarra{}), tKDALIRAccio::Cap);
}

TEST(BotonsMovimentsMagatzem, ClipboardPropertiesOfTheItems)
{
    // Adds one for each item that has a property name. A new item with a name of its own changes
    // the total, and the next check pins which item has none.
    int propietats = 0;
    for (int item = 0; item < NumItemsMoviment; ++item)
        propietats += PropietatPortaretallsMoviment(item).isEmpty() ? 0 : 1;
    EXPECT_EQ(propietats, 20);  // every item but the place holder
    EXPECT_TRUE(PropietatPortaretallsMoviment(itBuida).isEmpty());
    EXPECT_EQ(PropietatPortaretallsMoviment(itMagInicial), QStringLiteral("colMagInicial"));
    // The second argument changes the answer for the same item: itExIni is left out with true and
    // copied with false.
    EXPECT_FALSE(ItemACopiarMoviment(itExIni, true));
    EXPECT_TRUE(ItemACopiarMoviment(itMagFinal, true));
    EXPECT_TRUE(ItemACopiarMoviment(itExIni, false));
    EXPECT_FALSE(ItemACopiarMoviment(itMagInicial, false));
}

}  // namespace
