// The button states of the touch sale window by focus position, document state, kind and
// rights, as a table.
#include "VQ.Operacions.TPT.Posicio.h"

#include <gtest/gtest.h>

namespace {

// An entry state with no document: the modify and create rights and the four numbered ones are
// granted, the rest keeps the struct's defaults. A case starts here and then withdraws or adds
// what it is about.
tTPTEntradaPosicio Base(tTPTPosicio p)
{
    tTPTEntradaPosicio e;
    e.P = p;
    e.DretModificar = e.DretAlta = true;
    e.Dret50010 = e.Dret50014 = e.Dret51096 = e.Dret50015 = true;
    return e;
}

// The same rights with a loaded document and a filled line under the cursor. The state is a
// parameter so that a paid document differs from an occupied one in nothing else.
tTPTEntradaPosicio AmbDocument(tTPTPosicio p, tEstatDocumentTPV d = etOcupat)
{
    tTPTEntradaPosicio e = Base(p);
    e.DocumentObert = true;
    e.D = d;
    e.E = eTPC_Carregat;
    e.ReixaBuida = false;
    e.ReixaNomesUnaFilaBuida = false;
    e.NumFiles = 3;
    // With 3 rows, row 1 has a neighbour on both sides, so the "grid, middle row" case can expect
    // both arrows enabled.
    e.Fila = 1;
    e.Codi = "A1";
    e.Descripcio = "ENTRECOT";
    e.Quantitat = "2";
    e.TaulaNoBuida = true;
    e.VenedorActiu = true;
    return e;
}

// One row of the table: an entry and what is expected of it. The expectations are ints because
// they need a third value for "not checked". The last three members have defaults, so a row may
// stop after tagsOn and leave the panels unchecked.
struct tCas {
    const char* nom;
    tTPTEntradaPosicio e;
    // Expected images and enabling of ANT, SIG, BUS, SALIR, INI, FIN, OK (-1: not checked).
    int imatges[7];
    int enabled[7];
    int tags[4];      // A..D, 0 not checked
    int tagsOn[4];    // -1 not checked
    int articles = -1, reixa = -1, teclat = -1;
};

}  // namespace

TEST(PosicioTPT, ButtonStatesTable)
{
    // The create right stays granted, so the delete button keeps its image and is expected
    // disabled for want of the modify right alone.
    tTPTEntradaPosicio sensedrets = AmbDocument(epTPTBotons);
    sensedrets.DretModificar = false;  // create right only
    // With this setting FIN changes from tTPT_Imprimir, as in the "occupied ticket" row, to
    // tTPT_Cobrar; it is enabled in both.
    tTPTEntradaPosicio tiquetCobrar = AmbDocument(epTPTBotons);
    tiquetCobrar.I_PRG_IMPC = "S";
    tTPTEntradaPosicio reixaSenseVenedor = AmbDocument(epTPTReixa);
    reixaSenseVenedor.VenedorActiu = false;
    // The kind alone turns process B (51083) on: the same position and state with the default kind
    // expects it disabled.
    tTPTEntradaPosicio factura = AmbDocument(epTPTBotons);
    factura.T = etdTPV_Factura;
    // Copied from factura, so the mode is the one difference: B keeps image 51083 but goes back to
    // disabled.
    tTPTEntradaPosicio facturaMobil = factura;
    facturaMobil.Modus = moDispositiuMobilVerticalExecucio;
    tTPTEntradaPosicio mostrador = Base(epTPTBotons);
    mostrador.VendaMostrador = true;
    mostrador.I_REC_FACT = "m";

    // Image and enabling are checked apart. In "table, document open" the fifth enabling is -1, so
    // INI must show tTPT_Deshacer but may be on or off.
    const tCas casos[] = {
        {"table, no document", Base(epTPT_QUORVANumeroTaula),
         {tTPT_Primer, tTPT_Ultim, tTPT_Buscar, tTPT_Cancelar, tTPT_Deshacer, tTPT_Imprimir, tTPT_Aceptar},
         {1, 1, 1, 1, 1, 0, 1}, {51049, 51097, 51053, 55431}, {1, 1, 1, 0}, 1, 0, 1},
        {"table, document open", AmbDocument(epTPT_QUORVANumeroTaula),
         {tTPT_Anterior, tTPT_Seguent, tTPT_Buscar, tTPT_Cancelar, tTPT_Deshacer, tTPT_Imprimir, tTPT_Aceptar},
         {0, 0, 1, 0, -1, 0, 1}, {51055, 51064, 51053, 55431}, {0, 0, 0, 0}, 0, 0, 1},
        {"persons", AmbDocument(epTPT_QUORVAPersones),
         {tTPT_Primer, tTPT_Ultim, tTPT_Buscar, tTPT_Cancelar, tTPT_Deshacer, tTPT_Imprimir, tTPT_Aceptar},
         {0, 0, 0, 0, -1, 0, 1}, {51055, 0, 0, 0}, {0, -1, -1, -1}, 1, -1, 1},
        {"grid, middle row", AmbDocument(epTPTReixa),
         {tTPT_Arriba, tTPT_Abajo, tTPT_Buscar, tTPT_Esborrar, tTPT_Deshacer, tTPT_Imprimir, tTPT_Aceptar},
         {1, 1, 1, 1, 1, 1, 1}, {51055, 51066, 51067, 51065}, {1, 1, 1, 0}, 1, 1, 1},
        {"grid, no waiter", reixaSenseVenedor,
         {tTPT_Arriba, tTPT_Abajo, -1, -1, -1, tTPT_Imprimir, -1}, {-1, -1, -1, -1, -1, 0, 0},
         {0, 0, 0, 0}, {-1, -1, -1, -1}},
        {"editing a cell", AmbDocument(epTPTReixaQuantitat),
         {tTPT_Arriba, tTPT_Abajo, tTPT_Buscar, tTPT_Cancelar, tTPT_Retrocedir, tTPT_Imprimir, tTPT_Aceptar},
         {0, 0, 0, 1, -1, 0, 1}, {0, 0, 0, 0}, {-1, -1, -1, -1}},
        {"buttons, occupied ticket", AmbDocument(epTPTBotons),
         {tTPT_Anterior, tTPT_Seguent, tTPT_Buscar, tTPT_Esborrar, tTPT_Inici, tTPT_Imprimir, tTPT_Aceptar},
         {1, 1, 0, 1, 1, 1, 1}, {51055, 51083, 51052, 51078}, {1, 0, 0, 1}, 1, 1, 0},
        {"buttons, create right only", sensedrets,
         {-1, -1, -1, tTPT_Esborrar, -1, -1, -1}, {-1, -1, -1, 0, -1, -1, -1}, {0, 0, 0, 0}, {-1, -1, -1, -1}},
        {"buttons, ticket collected at FIN", tiquetCobrar,
         {-1, -1, -1, -1, -1, tTPT_Cobrar, -1}, {-1, -1, -1, -1, -1, 1, -1}, {0, 0, 0, 0}, {-1, -1, -1, -1}},
        {"buttons, paid", AmbDocument(epTPTBotons, etCobrat),
         {-1, -1, -1, -1, -1, tTPT_Imprimir, -1}, {-1, -1, -1, -1, 0, 0, -1}, {51055, 0, 0, 51096},
         {0, -1, -1, -1}, 0, 0, 0},
        {"buttons, invoice table splits", factura, {-1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1},
         {0, 51083, 0, 0}, {-1, 1, -1, -1}},
        {"buttons, invoice on a handheld", facturaMobil, {-1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1},
         {0, 51083, 0, 0}, {-1, 0, -1, -1}},
        {"buttons, empty counter sale", mostrador,
         {tTPT_Primer, tTPT_Ultim, -1, tTPT_Cancelar, tTPT_Deshacer, tTPT_Imprimir, -1}, {1, 1, 0, 1, 1, 0, 0},
         {51049, 51097, 51053, 55432}, {1, 1, 1, 1}},
    };
    // Checks in this loop are EXPECTs that stream the row's name: a wrong button is reported with
    // its case and the remaining rows still run.
    for (const tCas& c : casos) {
        const tTPTSortidaPosicio s = CalculaPosicio(c.e);
        // The index follows the order given in tCas, so "button 5" in a failure is FIN and "button
        // 6" is OK.
        for (int k = 0; k < 7; ++k) {
            if (c.imatges[k] >= 0) {
                EXPECT_EQ(s.Botons[k].Imatge, c.imatges[k]) << c.nom << " button " << k;
            }
            if (c.enabled[k] >= 0) {
                EXPECT_EQ(s.Botons[k].Enabled, c.enabled[k] == 1) << c.nom << " button " << k;
            }
        }
        for (int k = 0; k < 4; ++k) {
            // Here 0 means unchecked, while enabling uses -1. In "buttons, paid" process D must
            // have image 51096 and its enabling is left open.
            if (c.tags[k]) {
                EXPECT_EQ(s.Processos[k].Imatge, c.tags[k]) << c.nom << " process " << k;
            }
            if (c.tagsOn[k] >= 0) {
                EXPECT_EQ(s.Processos[k].Enabled, c.tagsOn[k] == 1) << c.nom << " process " << k;
            }
        }
        if (c.articles >= 0) {
            EXPECT_EQ(s.PanelArticles, c.articles == 1) << c.nom;
        }
        if (c.reixa >= 0) {
            EXPECT_EQ(s.Reixa, c.reixa == 1) << c.nom;
        }
        if (c.teclat >= 0) {
            EXPECT_EQ(s.Teclat, c.teclat == 1) << c.nom;
        }
    }
}

TEST(PosicioTPT, ObservationsCaptionsFollowTheMonitor)
{
    // One entry is changed step by step, so the order of the lines matters: the last check on it
    // still has MostrantObservacions set, and 51088 is the image for observations shown without
    // MonitorEstret.
    tTPTEntradaPosicio e = AmbDocument(epTPTReixa);
    e.MonitorEstret = true;
    EXPECT_EQ(CalculaPosicio(e).Processos[2].Imatge, 51080);
    e.MostrantObservacions = true;
    EXPECT_EQ(CalculaPosicio(e).Processos[2].Imatge, 51081);
    EXPECT_EQ(CalculaPosicio(e).Processos[1].Imatge, 51093);
    e.MonitorEstret = false;
    EXPECT_EQ(CalculaPosicio(e).Processos[2].Imatge, 51088);
    // Language button with a document language named by the company.
    tTPTEntradaPosicio b = AmbDocument(epTPTBotons);
    // Languages count from 1 here: 2 picks the second name of the list, ENGLISH.
    b.Idioma = 2;
    b.NomsIdiomes = QStringList{"CATALA", "ENGLISH"};
    EXPECT_EQ(CalculaPosicio(b).Processos[2].Caption, "ENGLISH");
}

// The extra buttons of the processes panel: each button by position, document and rights or
// devices; the on-the-house button turns into its undo on a line on the house.
TEST(PosicioTPT, ExtraButtonsTable)
{
    // The order is part of the test: position n of this list matches character n of each expected
    // string, and index 3 (55409) is the on-the-house button.
    const QStringList tots = {"55406", "55407", "55408", "55409", "55410", "55412", "55434",
                              "55435", "55437", "55438", "55439"};
    // Takes the entry by value and returns the changed copy, so the entries derived below don't
    // affect one another.
    const auto entrada = [&](tTPTEntradaPosicio e) {
        e.TagsBotonsExtra = tots;
        return e;
    };
    tTPTEntradaPosicio botons = entrada(AmbDocument(epTPTBotons));
    tTPTEntradaPosicio reixa = entrada(AmbDocument(epTPTReixa));
    tTPTEntradaPosicio taula = entrada(Base(epTPT_QUORVANumeroTaula));
    tTPTEntradaPosicio senseCalaix = taula;
    senseCalaix.Dret50010 = false;
    // Two devices set in one case: the back office flag accounts for the sixth to eighth
    // characters and the scale for the last two. The ninth, the discount cell, stays 0.
    tTPTEntradaPosicio ambDispositius = taula;
    ambDispositius.CaixoAmbBackOffice = ambDispositius.BasculaAmbTara = true;
    // The discount cell needs the column shown and I_PRG_DTO at "S"; the next entry keeps the
    // column and changes just the setting to "N", which turns the ninth character back to 0.
    tTPTEntradaPosicio descompte = reixa;
    descompte.MostrantColumnaDescompte = true;
    descompte.I_PRG_DTO = "S";
    tTPTEntradaPosicio descompteSenseDret = descompte;
    descompteSenseDret.I_PRG_DTO = "N";
    tTPTEntradaPosicio descompteEditant = descompte;
    descompteEditant.P = epTPTReixaQuantitat;
    // A discount of "99" marks the line as on the house: the enabling stays 11111000000 and the
    // button's tag becomes 55433.
    tTPTEntradaPosicio invitada = reixa;
    invitada.CellaDescompte = "99";
    // Both the position and EditorObert are set. The quantity cell case above leaves EditorObert
    // alone and keeps the second to fourth buttons on; here they go off.
    tTPTEntradaPosicio editorObert = reixa;
    editorObert.P = epTPTReixaPreu;
    editorObert.EditorObert = true;
    tTPTEntradaPosicio cobrat = entrada(AmbDocument(epTPTBotons, etCobrat));
    tTPTEntradaPosicio mostrador = reixa;
    mostrador.VendaMostrador = true;
    tTPTEntradaPosicio menu = reixa;
    menu.LiniaBarrejaEnCurs = true;
    // The next entries each turn off part of the plain line's 11111: a supplement loses moving the
    // dish (11011), a component or a zero quantity loses the on-the-house button too (11001).
    tTPTEntradaPosicio suplement = reixa;
    suplement.EsSuplement = true;
    tTPTEntradaPosicio component = reixa;
    component.EsComponent = true;
    tTPTEntradaPosicio quantitatZero = reixa;
    quantitatZero.Quantitat = "0";

    const struct {
        const char* nom;
        tTPTEntradaPosicio e;
        // Enabled, in the order of tots: drawer, courses cursor, move dish, on the house, printer,
        // back office, give change, take change, discount cell, tare, untare.
        const char* enabled;
        int invitacio = 55409;  // the tag of the on-the-house button
    } casos[] = {
        {"table field", taula, "10001000000"},
        {"table field without the drawer's right", senseCalaix, "00001000000"},
        {"cash machine with back office, scale with tare", ambDispositius, "10001111011"},
        {"buttons position", botons, "11001000000"},
        {"grid, a line with a code", reixa, "11111000000"},
        {"grid, discount column typed", descompte, "11111000100"},
        {"grid, discount column not typed", descompteSenseDret, "11111000000"},
        {"quantity cell open: discount cell only in the grid", descompteEditant, "11111000000"},
        {"a line on the house", invitada, "11111000000", 55433},
        {"price editor open", editorObert, "10001000000"},
        {"paid document", cobrat, "10001000000"},
        {"counter sale", mostrador, "10001000000"},
        {"menu line processed", menu, "10011000000"},
        {"supplement", suplement, "11011000000"},
        {"component of a menu", component, "11001000000"},
        {"quantity 0", quantitatZero, "11001000000"},
    };
    for (const auto& c : casos) {
        const tTPTSortidaPosicio s = CalculaPosicio(c.e);
        // Fatal, because the checks below index Extres by the positions of tots and would read
        // past its end if it were shorter.
        ASSERT_EQ(s.Extres.size(), tots.size()) << c.nom;
        // The states are joined into one string so that a failure shows the whole pattern beside
        // the expected one.
        QString fets;
        for (const tTPTBotoEstat& b : s.Extres)
            fets += b.Enabled ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(fets, QString::fromLatin1(c.enabled)) << c.nom;
        EXPECT_EQ(s.Extres[3].Imatge, c.invitacio) << c.nom;
        for (int k = 0; k < tots.size(); ++k)
            if (k != 3) {
                EXPECT_EQ(s.Extres[k].Imatge, tots[k].toInt()) << c.nom;
            }
    }
    // Only the buttons the layout has are computed, in its order.
    tTPTEntradaPosicio dos = taula;
    // In reverse order to tots: 55439 comes first and is off, as this entry has no scale with
    // tare, and the drawer, 55406, comes second and is on.
    dos.TagsBotonsExtra = {"55439", "55406"};
    const tTPTSortidaPosicio s = CalculaPosicio(dos);
    ASSERT_EQ(s.Extres.size(), 2);
    EXPECT_EQ(s.Extres[0].Imatge, 55439);
    EXPECT_FALSE(s.Extres[0].Enabled);
    EXPECT_TRUE(s.Extres[1].Enabled);
}
