// The consumption window's button bar: captions, pictures, links and enabled states at each place
// of the window, by state, rights, clipboard and selection, and what each button does there.
#include "KD.Operacions.Consums.Botons.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using P = tKDFAICPosicio;
using E = tKDFAICEstat;
using B = tKDFAICBotoBarra;
using Ac = tKDFAICAccio;

// The base state for rows on the account, and the same defaults that the other helpers start from.
// The expectations rely on those defaults standing on the account with rights granted: F2 is
// expected enabled for this state, and disabled once AccesClients is cleared. Changing a default
// member value can therefore shift rows at every position, not just these.
tKDFAICEstatBarra Compte()
{
    return {};
}

// Defaults moved to the document number. The account counts as non-zero unless a row sets
// CompteZero, which is what turns the F3 search here from enabled to disabled.
tKDFAICEstatBarra Document()
{
    tKDFAICEstatBarra e;
    e.Posicio = P::Document;
    return e;
}

// An open document shown on the button bar, with everything set so that most bar buttons are
// enabled. Rows then take away one condition at a time, so a failing row points at a single rule.
tKDFAICEstatBarra Botons()
{
    tKDFAICEstatBarra e;
    e.Posicio = P::Botons;
    // INT depends on this state: the row that switches it to Modificant expects the button
    // disabled.
    e.Estat = E::Mostra;
    // Both directions start available, so the row that clears HiHaAnterior tests that flag alone.
    e.HiHaAnterior = e.HiHaSeguent = true;
    e.FilaAmbValors = true;
    return e;
}

// A grid state on column k. The column decides what F2, F3, INS and the recipe button offer, so
// each row has to name one. The state defaults to Modificant; the rows that pass E::Alta check
// that abandoning and saving work the same way for a new document.
tKDFAICEstatBarra Reixa(tKDFAICColumna k, E estat = E::Modificant)
{
    tKDFAICEstatBarra e;
    e.Posicio = P::Reixa;
    e.Columna = k;
    e.Estat = estat;
    // FIN needs a row with values in order to save; the "nothing to save" row clears this flag and
    // expects the button disabled.
    e.FilaAmbValors = true;
    return e;
}

// Returns a changed copy of a state. The state is taken by value, so the caller's one stays
// untouched and calls can be nested: Amb(Amb(Reixa(fiData), portaPapers), lectura) is a date cell
// with lines on the clipboard but no modify right. Changes apply from the inside out, so an outer
// one wins if both set the same field.
tKDFAICEstatBarra Amb(tKDFAICEstatBarra e, const std::function<void(tKDFAICEstatBarra&)>& canvi)
{
    canvi(e);
    return e;
}

// Checks how a button looks for a given state. Each row is independent, because BotoConsum gets
// nothing but the state and the button. Disabled rows still check caption, picture and link, since
// those follow the position even when the button can't be used.
TEST(BotonsConsums, CaptionsPicturesLinksAndStatesByPosition)
{
    struct Cas {
        const char* cas;
        tKDFAICEstatBarra e;
        B boto;
        int caption;
        // Also the expectation for AccioConsum: false demands Ac::Cap, true demands any other
        // action. Which action it is gets checked in the second test.
        bool actiu;
        // Rows that leave this out are not skipping the check; they require a picture of exactly
        // 0.
        int imatge = 0;
        // Left out means no link is expected, again compared as 0. A link stays in place when
        // access is missing: F2 without AccesClients still expects OperacioFitxerClientsConsum,
        // just disabled.
        int enllac = 0;
    };
    // Closing a document doesn't disable everything. Adding a line, deleting and modifying go off,
    // while button C stays enabled and changes its caption from 38532 to 38533.
    const auto tancat = [](tKDFAICEstatBarra& e) { e.Tancat = true; };
    const auto lectura = [](tKDFAICEstatBarra& e) { e.PotModificar = false; };
    // Having lines to paste changes the INS caption in the grid, not at every position. Off the
    // date column it still reads 19303 but is disabled, whereas on the bar it stays 19302, the
    // copy of every row.
    const auto portaPapers = [](tKDFAICEstatBarra& e) { e.PortaPapersAmbLinies = true; };
    // A selection takes precedence over the clipboard: at the date column with both, INS expects
    // 19301 and copies instead of 19303 and pasting. It also enables SUP in the grid, where the
    // caption is 5025 with or without selected rows.
    const auto seleccio = [](tKDFAICEstatBarra& e) { e.FilesSeleccionades = 2; };
    // Fields are filled in declaration order: name, state, button, caption, enabled, then the
    // optional picture and link. A link therefore can't be given without a picture, which is why
    // the F2 rows write an explicit 0 before it.
    const Cas casos[] = {
        // A: the quick entry on the account, the lines' extra fields on the bar.
        {"quick entry on the account", Compte(), B::Boto2LinA, 38530, true},
        {"no quick entry without the modify right", Amb(Compte(), lectura), B::Boto2LinA, 38530, false},
        {"extra fields on the bar", Amb(Botons(), [](auto& e) { e.TaulaCampsExtra = true; }), B::Boto2LinA, 38535, true},
        {"no extra fields without the table", Botons(), B::Boto2LinA, 38535, false},
        {"no extra fields in the grid",
         Amb(Reixa(fiCodi), [](auto& e) { e.TaulaCampsExtra = true; }), B::Boto2LinA, 38535, false},
        // B: a line from the bar of an open document.
        {"add a line on the bar", Botons(), B::Boto2LinB, 38531, true},
        {"no line to a closed document", Amb(Botons(), tancat), B::Boto2LinB, 38531, false},
        {"no line from the grid", Reixa(fiData), B::Boto2LinB, 38531, false},
        // C: close an open one, reopen a closed one, with the right.
        {"close on the bar", Botons(), B::Boto2LinC, 38532, true},
        {"reopen a closed one", Amb(Botons(), tancat), B::Boto2LinC, 38533, true},
        {"no closing without the right", Amb(Botons(), [](auto& e) { e.AccesTancar = false; }), B::Boto2LinC, 38532,
         false},
        {"no closing another workstation's document", Amb(Botons(), lectura), B::Boto2LinC, 38532, false},
        // D: the recipe on the quantity of a composite.
        {"recipe on the quantity", Amb(Reixa(fiQuantitat), [](auto& e) { e.ArticleAmbRecepta = true; }), B::Boto2LinD,
         38534, true},
        {"no recipe without one", Reixa(fiQuantitat), B::Boto2LinD, 38534, false},
        {"no recipe off the quantity", Amb(Reixa(fiCodi), [](auto& e) { e.ArticleAmbRecepta = true; }), B::Boto2LinD,
         38534, false},
        // F2: the customers file, the articles file, correspondence.
        {"customers on the account", Compte(), B::BotoF2, 38540, true, 0, OperacioFitxerClientsConsum},
        {"no customers without access", Amb(Compte(), [](auto& e) { e.AccesClients = false; }), B::BotoF2, 38540,
         false, 0, OperacioFitxerClientsConsum},
        {"articles on the code", Reixa(fiCodi), B::BotoF2, 38541, true, 0, OperacioFitxerArticlesConsum},
        {"no articles without access", Amb(Reixa(fiCodi), [](auto& e) { e.AccesArticles = false; }), B::BotoF2, 38541,
         false, 0, OperacioFitxerArticlesConsum},
        {"correspondence on the bar", Botons(), B::BotoF2, 5004, true, 10},
        {"no correspondence without access", Amb(Botons(), [](auto& e) { e.AccesCorrespondencia = false; }), B::BotoF2,
         5004, false, 10},
        {"no correspondence in the grid", Reixa(fiQuantitat), B::BotoF2, 5004, false, 10},
        // F3 by position.
        {"customers' search on the account", Compte(), B::BotoF3, 5005, true},
        {"open documents on the number", Document(), B::BotoF3, 5005, true},
        {"no documents of account 0", Amb(Document(), [](auto& e) { e.CompteZero = true; }), B::BotoF3, 5005, false},
        {"articles on the code", Reixa(fiCodi), B::BotoF3, 5005, true},
        {"no articles into a closed document", Amb(Reixa(fiCodi), tancat), B::BotoF3, 5005, false},
        {"serial numbers when kept", Amb(Reixa(fiNumFabricacio), [](auto& e) { e.NumerosSerie = true; }), B::BotoF3,
         5005, true},
        {"no serial numbers when not kept", Reixa(fiNumFabricacio), B::BotoF3, 5005, false},
        {"lots under traceability", Amb(Reixa(fiPartida), [](auto& e) { e.Partides = true; }), B::BotoF3, 5005, true},
        {"nothing on the quantity", Reixa(fiQuantitat), B::BotoF3, 5005, false},
        {"nothing on the bar", Botons(), B::BotoF3, 5005, false},
        // F4: the print on the bar, the customers list on the account.
        {"print on the bar", Botons(), B::BotoF4, 5007, true, 17},
        {"no print without the window's access", Amb(Botons(), [](auto& e) { e.AccesConsums = false; }), B::BotoF4,
         5007, false, 17},
        {"customers list on the account", Compte(), B::BotoF4, 5008, true, 15, OperacioLlistatClientsConsum},
        {"no list on the number", Document(), B::BotoF4, 5008, false, 15, OperacioLlistatClientsConsum},
        {"no list in the grid", Reixa(fiCodi), B::BotoF4, 5008, false, 15, OperacioLlistatClientsConsum},
        // Previous and next on the bar while there may be one.
        {"previous on the bar", Botons(), B::BotoANTERIOR, 5009, true},
        {"no previous once none was found", Amb(Botons(), [](auto& e) { e.HiHaAnterior = false; }), B::BotoANTERIOR,
         5009, false},
        {"next on the bar", Botons(), B::BotoSEGUENT, 5010, true},
        {"no next in the grid", Reixa(fiData), B::BotoSEGUENT, 5010, false},
        // INS: paste at the date column, copy the selection or every row.
        {"paste at the date column", Amb(Reixa(fiData), portaPapers), B::BotoINS, 19303, true, 38},
        {"paste shown off the date column", Amb(Reixa(fiCodi), portaPapers), B::BotoINS, 19303, false, 38},
        {"no paste without the modify right", Amb(Amb(Reixa(fiData), portaPapers), lectura), B::BotoINS, 19303, false, 38},
        {"copy the selection before pasting", Amb(Amb(Reixa(fiData), portaPapers), seleccio), B::BotoINS, 19301, true,
         37},
        {"copy every row on the bar", Amb(Botons(), portaPapers), B::BotoINS, 19302, true, 37},
        {"nothing to copy in the grid", Reixa(fiData), B::BotoINS, 19302, false, 37},
        {"no paste into an empty window", Amb(Document(), portaPapers), B::BotoINS, 19302, false, 37},
        // SUP: the document on the bar, the selected rows elsewhere.
        {"delete the document on the bar", Botons(), B::BotoSUP, 5013, true},
        {"no delete without the modify right", Amb(Botons(), lectura), B::BotoSUP, 5013, false},
        {"no delete of a closed document", Amb(Botons(), tancat), B::BotoSUP, 5013, false},
        {"delete the selected rows", Amb(Reixa(fiCodi), seleccio), B::BotoSUP, 5025, true},
        {"no rows to delete", Reixa(fiCodi), B::BotoSUP, 5025, false},
        // INI by position.
        {"no INI on the account", Compte(), B::BotoINI, 5015, false, 33},
        {"clear from the number", Document(), B::BotoINI, 5015, true, 33},
        {"modify on the bar", Botons(), B::BotoINI, 5014, true, 36},
        {"no modifying a closed document", Amb(Botons(), tancat), B::BotoINI, 5014, false, 36},
        {"abandon from the grid", Reixa(fiQuantitat), B::BotoINI, 5015, true, 33},
        // FIN by position.
        {"no FIN on the account", Compte(), B::BotoFIN, 0, false, 26},
        {"the last document from the number", Document(), B::BotoFIN, 0, true, 31},
        {"print straight from the bar", Botons(), B::BotoFIN, 0, true, 28},
        {"save from the date column", Reixa(fiData), B::BotoFIN, 0, true, 26},
        {"nothing to save", Amb(Reixa(fiData), [](auto& e) { e.FilaAmbValors = false; }), B::BotoFIN, 0, false, 26},
        // INT leaves a shown document.
        {"done with the shown document", Botons(), B::BotoINT, 0, true, 41},
        {"nothing to leave while changing it", Amb(Botons(), [](auto& e) { e.Estat = E::Modificant; }), B::BotoINT, 0,
         false, 41},
        {"nothing to leave in the grid", Reixa(fiData), B::BotoINT, 0, false, 41},
    };
    // EXPECT rather than ASSERT lets the loop carry on after a mismatch, so one run reports every
    // failing row, each identified by its name.
    for (const Cas& c : casos) {
        const tKDFAICBoto b = BotoConsum(c.e, c.boto);
        EXPECT_EQ(b.Caption, c.caption) << c.cas;
        EXPECT_EQ(b.Actiu, c.actiu) << c.cas;
        EXPECT_EQ(b.Imatge, c.imatge) << c.cas;
        EXPECT_EQ(b.Enllac, c.enllac) << c.cas;
        // A button that doesn't apply is disabled, never hidden, so the disabled rows must pass
        // this too.
        EXPECT_TRUE(b.Visible) << c.cas;
        // Required even where the caption number is 0, as in the FIN and INT rows.
        EXPECT_FALSE(b.Defecte.isEmpty()) << c.cas;
        // A disabled button does nothing.
        EXPECT_EQ(AccioConsum(c.e, c.boto) == Ac::Cap, !c.actiu) << c.cas;
    }
    // Three dots under A while the extra fields hold values.
    EXPECT_TRUE(BotoConsum(Amb(Botons(), [](auto& e) { e.TaulaCampsExtra = e.CampsExtraAmbValors = true; }), B::Boto2LinA)
                    .TresPunts);
    // The table alone enables the button but shows no dots; this differs from the check above just
    // by CampsExtraAmbValors.
    EXPECT_FALSE(BotoConsum(Amb(Botons(), [](auto& e) { e.TaulaCampsExtra = true; }), B::Boto2LinA).TresPunts);
    // Every button once, in order, with its name.
    const QList<tKDFAICBoto> tots = BotonsConsum(Botons());
    // ASSERT, because the lines below index into the list and must not run on a short or empty
    // one. The 14 are four Boto2Lin buttons, F2 to F4, previous and next, and INS, SUP, INI, FIN
    // and INT.
    ASSERT_EQ(tots.size(), 14);
    EXPECT_EQ(tots.first().Nom, QStringLiteral("Boto2LinA"));
    // Uses the enum value as the list index, so the list must keep the order of tKDFAICBotoBarra.
    // A button inserted in one and not in the other shifts this entry.
    EXPECT_EQ(tots[int(B::BotoINS)].Nom, QStringLiteral("BotoINS"));
    EXPECT_EQ(tots.last().Nom, QStringLiteral("BotoINT"));
}

// Checks which action an enabled button leads to, something its look can't always tell. INI has
// caption 5015 both on the number and in the grid, yet it clears in the first and abandons in the
// second. F3 keeps caption 5005 across five different searches.
TEST(BotonsConsums, WhatEachButtonDoesWhereTheWindowStands)
{
    struct Cas {
        const char* cas;
        tKDFAICEstatBarra e;
        B boto;
        Ac accio;
    };
    // Declared again because the first test's lambdas are local to its body.
    const auto portaPapers = [](tKDFAICEstatBarra& e) { e.PortaPapersAmbLinies = true; };
    const Cas casos[] = {
        {"quick entry", Compte(), B::Boto2LinA, Ac::EntradaRapida},
        {"extra fields", Amb(Botons(), [](auto& e) { e.TaulaCampsExtra = true; }), B::Boto2LinA, Ac::CampsExtres},
        {"a line", Botons(), B::Boto2LinB, Ac::AfegeixLinia},
        {"close", Botons(), B::Boto2LinC, Ac::CommutaTancat},
        {"recipe", Amb(Reixa(fiQuantitat), [](auto& e) { e.ArticleAmbRecepta = true; }), B::Boto2LinD,
         Ac::DesplegaRecepta},
        {"customers file", Compte(), B::BotoF2, Ac::FitxerClients},
        {"articles file", Reixa(fiCodi), B::BotoF2, Ac::FitxerArticles},
        {"straight to correspondence", Botons(), B::BotoF2, Ac::EnviaCorrespondencia},
        {"the correspondence window without the print's right",
         Amb(Botons(), [](auto& e) { e.AccesConsums = false; }), B::BotoF2, Ac::FinestraCorrespondencia},
        {"customer search", Compte(), B::BotoF3, Ac::BuscaClient},
        {"document search", Document(), B::BotoF3, Ac::BuscaDocument},
        {"article search", Reixa(fiCodi), B::BotoF3, Ac::BuscaArticle},
        {"serial number search", Amb(Reixa(fiNumFabricacio), [](auto& e) { e.NumerosSerie = true; }), B::BotoF3,
         Ac::BuscaNumFab},
        {"lot search", Amb(Reixa(fiPartida), [](auto& e) { e.Partides = true; }), B::BotoF3, Ac::BuscaPartida},
        {"print", Botons(), B::BotoF4, Ac::Imprimeix},
        {"customers list", Compte(), B::BotoF4, Ac::LlistatClients},
        {"previous", Botons(), B::BotoANTERIOR, Ac::Anterior},
        {"next", Botons(), B::BotoSEGUENT, Ac::Seguent},
        {"copy every row", Botons(), B::BotoINS, Ac::CopiaLinies},
        {"copy the selection", Amb(Reixa(fiCodi), [](auto& e) { e.FilesSeleccionades = 1; }), B::BotoINS,
         Ac::CopiaLinies},
        {"paste", Amb(Reixa(fiData), portaPapers), B::BotoINS, Ac::EnganxaLinies},
        {"delete the document", Botons(), B::BotoSUP, Ac::EsborraDocument},
        {"delete rows", Amb(Reixa(fiCodi), [](auto& e) { e.FilesSeleccionades = 3; }), B::BotoSUP, Ac::EsborraFiles},
        {"clear", Document(), B::BotoINI, Ac::Buida},
        {"modify", Botons(), B::BotoINI, Ac::Modifica},
        {"abandon a new one", Reixa(fiCodi, E::Alta), B::BotoINI, Ac::Abandona},
        {"abandon from the warehouse", Amb(Reixa(fiCodi), [](auto& e) { e.Posicio = P::Magatzem; }), B::BotoINI,
         Ac::Abandona},
        {"last document", Document(), B::BotoFIN, Ac::UltimDocument},
        {"print straight", Botons(), B::BotoFIN, Ac::ImprimeixDirecte},
        {"save", Reixa(fiPreu, E::Alta), B::BotoFIN, Ac::Grava},
        {"leave the shown document", Botons(), B::BotoINT, Ac::Accepta},
    };
    // No row here expects Ac::Cap; disabled buttons are covered by the first test's loop.
    for (const Cas& c : casos)
        EXPECT_EQ(AccioConsum(c.e, c.boto), c.accio) << c.cas;
}

}  // namespace
