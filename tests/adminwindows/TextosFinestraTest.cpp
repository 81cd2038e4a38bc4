// The captions a window takes from the language texts: a radio group gets every item, also
// those the catalogue keeps after the first "|".
#include "TestSupport.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Operacions.UsuarisTextos.h"

#include <gtest/gtest.h>

// Afegeix is tried first before this test opens a language library, so the text passed in supplies
// the items, then with the library open, where Aplica must also refill the group.
TEST(TextosFinestra, RadioGroupsGetEveryItemOfTheCatalogue)
{
    tZ72RadioGroup senseCataleg;
    senseCataleg.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    tZ72TextosFinestra senseTextos;
    senseTextos.Afegeix(&senseCataleg, 1404, QStringLiteral("Automático|Manual"));
    EXPECT_EQ(senseCataleg.Items(), (QStringList{QStringLiteral("Automático"), QStringLiteral("Manual")}));

    // Stops the test on failure, because the texts passed below equal the expected items and could
    // hide an unopened library.
    ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("VQ"), false, 1, testsupport::SourceDir() + QStringLiteral("/data/lang")));
    struct Cas {
        int id;
        QStringList items;
    } casos[] = {
        {1403, {QStringLiteral("Español"), QStringLiteral("Catalán")}},
        {1404, {QStringLiteral("Automático"), QStringLiteral("Manual")}},
        {1426, {QStringLiteral("Español"), QStringLiteral("Catalán"), QStringLiteral("Inglés")}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.id);
        tZ72RadioGroup r;
        QStringList buits;
        // One blank per expected item: 1426 starts with three, none of which can match by itself.
        for (qsizetype i = 0; i < c.items.size(); ++i)
            buits << QString();
        r.SetItems(buits);
        tZ72TextosFinestra textos;
        textos.Afegeix(&r, c.id, c.items.join(u'|'));
        EXPECT_EQ(r.Items(), c.items);
        // Blanked again so the last check depends on Aplica alone.
        r.SetItems(buits);
        textos.Aplica();
        EXPECT_EQ(r.Items(), c.items);
    }
    Idioma().TancaLlibreria();
}
