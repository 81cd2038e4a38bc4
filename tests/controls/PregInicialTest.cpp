/*
 * Checks the starting code and description that InicialitzaSegonsTipusInicialitzacio gives a
 * prompt for a type and a kind of start: first, last, all, none or current value. The first and
 * last records are those that PregProva inserts, so adding a record there can change the results
 * expected here. The outputs are often filled with other text before the call, to show that it
 * replaces them.
 */
#include "PregProva.h"
#include "Z72.Controls.PregInicial.h"

namespace {

class PregInicial : public PregProva {};

struct Cas {
    int tipus;
    tZ72TipusInicialitzacio inicialitzacio;
    const char* ref;
    // Handed on as the fifth argument of the call; the rows here leave it null.
    QVariant minim;
    const char* codi;
    const char* descripcio;
};

// For customers and months the first value passes over zero: type 49 starts at 12 and type 2 at 1,
// although 0 is a valid month there. Articles go by code, from AGUA to ZUMO. With type 54 and
// reference 3 only CAFE qualifies, while type 55 with reference 1 covers sections 100 and 103, so
// its last article is ZUMO.
TEST_P(PregInicial, FirstLastAndAllByType)
{
    const Cas casos[] = {
        {49, tZ72iPrimer, "", QVariant(), "12", "Bar Sol"},
        {49, tZ72iUltim, "", QVariant(), "4500", "Hotel Mar"},
        {51, tZ72iUltim, "", QVariant(), "200", "Cocina"},
        {53, tZ72iPrimer, "", QVariant(), "AGUA", "Agua mineral"},
        {53, tZ72iUltim, "", QVariant(), "ZUMO", "Zumo de naranja"},
        {54, tZ72iPrimer, "3", QVariant(), "CAFE", "Café solo"},
        // The reference reaches the statement as a number only: section 3, not every article.
        {54, tZ72iPrimer, "3) OR (1=1", QVariant(), "CAFE", "Café solo"},
        {55, tZ72iUltim, "1", QVariant(), "ZUMO", "Zumo de naranja"},
        {58, tZ72iPrimer, "", QVariant(), "EU", "Euro"},
        {58, tZ72iUltim, "", QVariant(), "US", "Dólar"},
        {65, tZ72iUltim, "", QVariant(), "2", "Cocina"},
        {1, tZ72iUltim, "", QVariant(), "12", "Diciembre"},
        {2, tZ72iPrimer, "", QVariant(), "1", "Enero"},
        {0, tZ72iPrimer, "", QVariant(), "", ""},
        {49, tZ72iTodos, "", QVariant(), "", "Todos"},
        {51, tZ72iTodos, "", QVariant(), "", "Todas"},
        {70, tZ72iTodos, "", QVariant(), "", "Todos los niveles"},
        {77, tZ72iTodos, "", QVariant(), "", "AUTO"},
        {58, tZ72iCap, "", QVariant(), "", "Ninguna"},
        {49, tZ72iCap, "", QVariant(), "", ""},
        // Another product's table: empty, not an error.
        {85, tZ72iPrimer, "", QVariant(), "", ""},
        {246, tZ72iUltim, "7", QVariant(), "", ""},
    };
    for (const Cas& c : casos) {
        // The leftover text makes the rows that expect an empty code prove that the call clears
        // it.
        QString codi = QStringLiteral("valor previo"), descripcio;
        bool visible = false;
        InicialitzaSegonsTipusInicialitzacio(tZ72PregTipus(c.tipus), c.inicialitzacio, &Empresa(),
                                             QString::fromUtf8(c.ref), c.minim, QVariant(), codi, descripcio, visible);
        const std::string on = std::to_string(c.tipus) + " kind " + std::to_string(int(c.inicialitzacio));
        EXPECT_EQ(codi.trimmed().toStdString(), c.codi) << on;
        // A null expected description means "do not compare"; building a string from a null
        // pointer would be undefined.
        if (c.descripcio) {
            EXPECT_EQ(descripcio.trimmed().toStdString(), c.descripcio) << on;
        }
    }
}

TEST_P(PregInicial, CurrentValueIsDescribedAndKept)
{
    QString codi = QStringLiteral("12"), descripcio;
    bool visible = false;
    InicialitzaSegonsTipusInicialitzacio(tZ72PregKDCLI, tZ72iValorActual, &Empresa(), QVariant(), QVariant(), QVariant(),
                                         codi, descripcio, visible);
    // Compared without trimming, because the current value has to come back exactly as it went in.
    EXPECT_EQ(codi, QStringLiteral("12"));
    EXPECT_EQ(descripcio.trimmed(), QStringLiteral("Bar Sol"));
    EXPECT_TRUE(visible);
}

TEST_P(PregInicial, LanguageListFirstAndLast)
{
    // Only languages 1 and 3 get a name here, so the last one must be 3 and the gap at 2 must not
    // end the list.
    Executa(QStringLiteral("UPDATE KDINI SET I_IDIOMA1=:A, I_IDIOMA3=:B"), {{"A", "Catalán"}, {"B", "Inglés"}});
    context.RefrescaValorsTaulaINI();
    QString codi, descripcio;
    bool visible = false;
    InicialitzaSegonsTipusInicialitzacio(tZ72PregKDIdioma, tZ72iPrimer, &Empresa(), QVariant(), QVariant(), QVariant(),
                                         codi, descripcio, visible);
    EXPECT_EQ(codi.trimmed(), QStringLiteral("1"));
    EXPECT_EQ(descripcio.trimmed(), QStringLiteral("Catalán"));
    // codi still holds 1 from the first call and has to be replaced by 3.
    InicialitzaSegonsTipusInicialitzacio(tZ72PregKDIdioma, tZ72iUltim, &Empresa(), QVariant(), QVariant(), QVariant(),
                                         codi, descripcio, visible);
    EXPECT_EQ(codi.trimmed(), QStringLiteral("3"));
    EXPECT_EQ(descripcio.trimmed(), QStringLiteral("Inglés"));
}

TEST_P(PregInicial, NoConnectionGivesEmptyValue)
{
    // Both texts start filled, so the checks show that a null connection empties them instead of
    // leaving them alone.
    QString codi = QStringLiteral("x"), descripcio = QStringLiteral("y");
    bool visible = false;
    InicialitzaSegonsTipusInicialitzacio(tZ72PregKDCLI, tZ72iPrimer, nullptr, QVariant(), QVariant(), QVariant(), codi,
                                         descripcio, visible);
    EXPECT_TRUE(codi.isEmpty());
    EXPECT_TRUE(descripcio.isEmpty());
}

EMPRESA_PROVA_MOTORS(PregInicial);

}  // namespace
