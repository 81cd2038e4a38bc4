// Lists built in memory for the lookups: rows, dictionary entries and refusals.
#include "EmpresaProva.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Finestres.TaulesMemoria.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

using namespace empresaprova;

namespace {

// Adds a small text catalogue to the company fixture. The rows expected in the tests come partly
// from the texts written here, so a change to one of them changes the expected lists.
class TaulesMemoria : public EmpresaProva {
protected:
    void SetUp() override
    {
        // The company is prepared first; the catalogue is opened on top of it and closed before
        // the company is torn down.
        EmpresaProva::SetUp();
        ASSERT_TRUE(fDir.isValid());
        // The file name fits the arguments given to ObraLlibreria below: the prefix ZZ and the
        // number 1.
        QFile f(fDir.filePath(QStringLiteral("ZZLANG01.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each line is a number, a tab and a text; text 150 packs the twelve months with dollar
        // signs between them. The gaps matter as well: there is no 1832, which ends the chart of
        // accounts after two rows, and 57673, 55577 and 55578 are there to be left out.
        f.write("150\tEnero$Febrero$Marzo$Abril$Mayo$Junio$Julio$Agosto$Septiembre$Octubre$Noviembre$Diciembre\n"
                "155\t1er trimestre\n156\t2o trimestre\n157\t3er trimestre\n158\t4o trimestre\n159\tAnual\n"
                "160\t1er periodo\n161\t2o periodo\n162\t3er periodo\n"
                "1047\tIdioma de la empresa\n"
                "3978\tExistencias almacen\n"
                "4802\tAlemania\n4828\tSuecia\n"
                "57672\tA Alta\n57673\tX Otra\n57674\tP Pendiente\n57675\tS Seguimiento\n"
                "55576\tJUAN#Juan Pérez\n55577\t#Sin clave\n55578\t   \n55579\tANA#Ana\n"
                "1830\t57000000 Caja, euros\n1831\t43000000 Clientes\n");
        // Closing writes the buffered text to disk before the library opens the file.
        f.close();
        // QTemporaryDir gives its path without a final slash, so one is added here.
        ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("ZZ"), false, 1, fDir.path() + QLatin1Char('/')));
    }
    void TearDown() override
    {
        Idioma().TancaLlibreria();
        EmpresaProva::TearDown();
    }

    // Builds a list and answers its rows, each "v1|v2|...", with the dictionary cut back after.
    QStringList Files(int codi, QWidget* F = nullptr, quint32* color = nullptr)
    {
        // A list that is created adds its dictionary entry at the end of context.Taules. The
        // length kept here lets the last step remove that entry again, so one call leaves nothing
        // for the next.
        const size_t longitud = context.Taules.size();
        tZ72TaulaMemoriaBusca t;
        EXPECT_EQ(CreaTaulaMemoriaBusca(codi, F, context, t), tZ72ResultatTaulaMemoria::Creada) << codi;
        QStringList files;
        // The check above does not stop the function: without a table it still restores the length
        // and answers an empty list.
        if (t.Taula) {
            EXPECT_EQ(context.Taules.size(), longitud + 1);
            // This refers to the entry itself, so the name, the kind and the colour are read
            // before the final resize removes it.
            const tZ72DefTaula& e = context.Taules.back();
            EXPECT_EQ(e.Nom, t.Taula->Name());
            EXPECT_EQ(e.TipusBaseDades, tZ72BD_Temporal);
            EXPECT_TRUE(e.BusquedaNoConfigurable);
            if (color)
                *color = e.Color;
            t.Taula->First();
            while (!t.Taula->Eof()) {
                QStringList valors;
                for (int i = 0; i < t.Taula->FieldCount(); ++i)
                    valors << t.Taula->Value(i).toString();
                files << valors.join(QLatin1Char('|'));
                t.Taula->Next();
            }
        }
        context.Taules.resize(longitud);
        return files;
    }

    // Deleted with its files when the fixture object goes, which is after TearDown has closed the
    // library.
    QTemporaryDir fDir;
};

TEST_P(TaulesMemoria, ListsFromTextsAndBuiltInData)
{
    // The member states: 27, DE first with the first name text, SE last.
    const QStringList ue = Files(10150);
    // The size is asserted, not just expected, because first() and last() must not be called on an
    // empty list.
    ASSERT_EQ(ue.size(), 27);
    EXPECT_EQ(ue.first(), QStringLiteral("DE|Alemania"));
    EXPECT_EQ(ue.last(), QStringLiteral("SE|Suecia"));

    // Periods.
    const QStringList auto_ = Files(10130);
    // 18 rows are the blank AUTO row, 4 quarters, 12 months and the year. The quarters therefore
    // start at index 1 and January is at index 5.
    ASSERT_EQ(auto_.size(), 18);
    EXPECT_EQ(auto_.first(), QStringLiteral("|AUTO"));
    EXPECT_EQ(auto_[1], QStringLiteral("1T|1er trimestre"));
    EXPECT_EQ(auto_[5], QStringLiteral("01|Enero"));
    EXPECT_EQ(auto_.last(), QStringLiteral("AN|Anual"));
    EXPECT_EQ(Files(10099), (QStringList{QStringLiteral("1P|1er periodo"), QStringLiteral("2P|2o periodo"),
                                         QStringLiteral("3P|3er periodo")}));
    EXPECT_EQ(Files(10095).size(), 13);

    // Tasks: only the allowed first letters.
    EXPECT_EQ(Files(10062), (QStringList{QStringLiteral("A|Alta"), QStringLiteral("P|Pendiente"),
                                         QStringLiteral("S|Seguimiento")}));
    // The same texts with a shorter set of letters: S is left out here, while X is left out of
    // both lists.
    EXPECT_EQ(Files(10066), (QStringList{QStringLiteral("A|Alta"), QStringLiteral("P|Pendiente")}));
    // code#text: blank texts and empty keys give no row.
    EXPECT_EQ(Files(10060), (QStringList{QStringLiteral("JUAN|Juan Pérez"), QStringLiteral("ANA|Ana")}));

    // The built-in chart of accounts: up to the first text the catalogue lacks.
    EXPECT_EQ(Files(10041), (QStringList{QStringLiteral("57000000|Caja, euros"), QStringLiteral("43000000|Clientes")}));

    // Countries by numeric code: no "0" code, and the key is a number.
    const size_t longitud = context.Taules.size();
    {
        // Read by hand instead of through Files, because the type of the key field is in the
        // dictionary entry, which Files would already have removed.
        tZ72TaulaMemoriaBusca t;
        ASSERT_EQ(CreaTaulaMemoriaBusca(10253, nullptr, context, t), tZ72ResultatTaulaMemoria::Creada);
        EXPECT_EQ(context.Taules.back().DefCamps.Items(0)->Tipus, tNumericPositiu);
        t.Taula->First();
        int n = 0;
        while (!t.Taula->Eof()) {
            // toInt() also gives 0 for a text that is not a number, so this catches a key of
            // letters as well as the code 0.
            EXPECT_NE(t.Taula->Value(0).toInt(), 0);
            ++n;
            t.Taula->Next();
        }
        EXPECT_GT(n, 100);
        context.Taules.resize(longitud);
    }
    // Banks: code, name.
    EXPECT_GT(Files(10141).size(), 100);
    // A code that is no list.
    tZ72TaulaMemoriaBusca cap;
    // A code that is no list has an answer of its own, different from a refusal, and adds nothing
    // to the dictionary.
    EXPECT_EQ(CreaTaulaMemoriaBusca(10026, nullptr, context, cap), tZ72ResultatTaulaMemoria::NoEsLlista);
    EXPECT_EQ(context.Taules.size(), longitud);
}

TEST_P(TaulesMemoria, ListsFromCompanySettings)
{
    // The first extra language is blank and the second is named. The list skips the blank one but
    // keeps the numbering, so the rows are 0 and 2, with text 1047 for row 0.
    Executa(QStringLiteral("UPDATE KDINI SET I_IDIOMA1 = '', I_IDIOMA2 = :I, I_MULTIALM = 'S'"),
            {{QStringLiteral("I"), QStringLiteral("Inglés")}});
    // The settings were changed directly in the table, so the context has to read them again
    // before the lists are built.
    context.RefrescaValorsTaulaINI();
    EXPECT_EQ(Files(10049), (QStringList{QStringLiteral("0|Idioma de la empresa"), QStringLiteral("2|Inglés")}));

    // The article fields, then one stock field per warehouse.
    const QStringList camps = Files(10125);
    ASSERT_GT(camps.size(), 100);
    // Warehouses 0 to 99 give the last 100 rows, so the first of them is at size - 100. The field
    // name has two digits, the text does not pad.
    EXPECT_EQ(camps[camps.size() - 100], QStringLiteral("A_EXIS_00|Existencias almacen 0"));
    EXPECT_EQ(camps.last(), QStringLiteral("A_EXIS_99|Existencias almacen 99"));
    EXPECT_TRUE(camps.first().startsWith(QStringLiteral("A_CODIGO|")));
    const QStringList codis = Files(10055);
    EXPECT_EQ(codis.size(), 102);
}

TEST_P(TaulesMemoria, LotsAndSerialNumbersOfTheFocusedArticle)
{
    // Two articles, so that rows of the wrong one would show up in a list.
    for (const char* a : {"A1", "A2"})
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO) VALUES (:C)"), {{QStringLiteral("C"), QString::fromLatin1(a)}});
    const QString lot = QStringLiteral(
        "INSERT INTO KDPAR (Z_CODIGO, Z_PARTIDA, Z_FECHA, Z_EXISTEN, Z_EX_INICI) VALUES (:C, :P, :F, :E, 0)");
    auto afegeixLot = [&](const char* c, const char* p, const QDate& f, int e) {
        Executa(lot, {{QStringLiteral("C"), QString::fromLatin1(c)}, {QStringLiteral("P"), QString::fromLatin1(p)},
                      {QStringLiteral("F"), f}, {QStringLiteral("E"), e}});
    };
    // L2 goes in before L1 but has the later date and no stock. Finding L1 first below therefore
    // shows that the list is sorted and does not follow the order of insertion.
    afegeixLot("A1", "L2", QDate(2026, 3, 1), 0);
    afegeixLot("A1", "L1", QDate(2026, 2, 1), 5);
    afegeixLot("A2", "L3", QDate(2026, 1, 1), 7);
    // S1 exists for both articles: three records, but only two different numbers when no article
    // is given.
    for (const auto& [c, n] : {std::pair{"A1", "S1"}, std::pair{"A1", "S2"}, std::pair{"A2", "S1"}})
        Executa(QStringLiteral("INSERT INTO KDNFA (D_CODIGO, D_NUMFAB) VALUES (:C, :N)"),
                {{QStringLiteral("C"), QString::fromLatin1(c)}, {QStringLiteral("N"), QString::fromLatin1(n)}});

    // An edit bound to the article: 10043 leaves out lots without stock, 10216 lists them.
    QWidget finestra;
    tZ72Edit article(&finestra);
    // The field name is what tells the lists that this edit holds an article code.
    article.CampTaula = QStringLiteral("L_CODIGO");
    article.setText(QStringLiteral("A1"));
    const QStringList lots = Files(10043, &article);
    ASSERT_EQ(lots.size(), 1);
    EXPECT_TRUE(lots.first().startsWith(QStringLiteral("L1|"))) << lots.first().toStdString();
    const QStringList tots = Files(10216, &article);
    ASSERT_EQ(tots.size(), 2);
    EXPECT_TRUE(tots[0].startsWith(QStringLiteral("L1|")));
    EXPECT_TRUE(tots[1].startsWith(QStringLiteral("L2|")));

    // Another edit of a panel that holds the article edit.
    QFrame panell;
    tZ72Edit codi(&panell);
    codi.CampTaula = QStringLiteral("L_CODIGO");
    codi.setText(QStringLiteral("A2"));
    // This edit has no field of its own; the article A2 is taken from its neighbour in the same
    // frame, and A2 has just the lot L3.
    tZ72Edit quantitat(&panell);
    EXPECT_EQ(Files(10216, &quantitat).size(), 1);

    // Serial numbers of a prompt's article, purple; green for 10047.
    tZ72Preg preg(&finestra);
    preg.SetTipus(tZ72PregKDNumFabArticle);
    // The blanks around the code must not prevent its serial numbers from being found.
    preg.Seccion_o_Departamento_o_Articulo_o_Convenio = QStringLiteral(" A1 ");
    quint32 color = 0;
    // The control handed over is the prompt's inner editor, so the list has to find its way from
    // there to the article kept in the prompt.
    EXPECT_EQ(Files(10042, preg.Editor(), &color), (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    EXPECT_EQ(color, ColorLlistaLila);
    Files(10047, preg.Editor(), &color);
    EXPECT_EQ(color, ColorLlistaVerd);
    // Without an article every serial number; the repeated one is skipped.
    preg.Seccion_o_Departamento_o_Articulo_o_Convenio.clear();
    EXPECT_EQ(Files(10048, preg.Editor(), &color), (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    EXPECT_EQ(color, ColorLlistaVermell);

    // No usable control: refused, and the dictionary is left as it was.
    const size_t longitud = context.Taules.size();
    for (int codiLlista : {10042, 10043, 10216}) {
        tZ72TaulaMemoriaBusca t;
        QLabel etiqueta;
        // Both a null control and a control that can hold no article are refused, and neither may
        // leave an entry in the dictionary.
        EXPECT_EQ(CreaTaulaMemoriaBusca(codiLlista, nullptr, context, t), tZ72ResultatTaulaMemoria::Refusada);
        EXPECT_EQ(CreaTaulaMemoriaBusca(codiLlista, &etiqueta, context, t), tZ72ResultatTaulaMemoria::Refusada);
        EXPECT_EQ(context.Taules.size(), longitud);
    }
}

TEST_P(TaulesMemoria, ListsBuiltByQueries)
{
    Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (300, 'BEBIDAS')"));
    Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (310, 'VINOS')"));
    // Section 300 comes out as department 3, while 310 gives no row. Joining the rows lets a
    // single search prove that VINOS appears under no key at all.
    const QStringList deps = Files(10028);
    EXPECT_TRUE(deps.contains(QStringLiteral("3|BEBIDAS")));
    EXPECT_FALSE(deps.join(QLatin1Char(',')).contains(QStringLiteral("VINOS")));

    // Customer 8 is inserted before customer 7, so finding 7 first shows that the query sorts.
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_NIF, C_EMPRESA) VALUES (8, 'B2', 'OTRO')"));
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_NIF, C_EMPRESA) VALUES (7, 'A1', 'UNO')"));
    const QStringList nifs = Files(10331);
    const int a = nifs.indexOf(QStringLiteral("7|A1|UNO"));
    const int b = nifs.indexOf(QStringLiteral("8|B2|OTRO"));
    // indexOf() answers -1 for a missing row. With a at 0 or more, b being greater than a also
    // proves that the second row was found.
    ASSERT_GE(a, 0);
    EXPECT_GT(b, a);
}

// TEST_P cases run only for the parameters their suite is instantiated with, so the name here must
// be that of the fixture.
EMPRESA_PROVA_MOTORS(TaulesMemoria);

}  // namespace
