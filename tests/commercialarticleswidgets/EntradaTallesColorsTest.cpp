// The size and colour entry grid over a company of each engine: quantities come back as code and
// quantity pairs in size order, a sales line warns once when the stock does not cover the
// quantity, purchases create a missing child (or report why not, leaving the cell closed), and
// the start button empties the grid.
#include "EmpresaProva.h"
#include "KD.Defs.Articles.h"
#include "KD.Tractaments.Articles.KDTCEQ.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>

using empresaprova::EmpresaProva;

namespace {

// Drives the real TKDTCEQF window over a small set of KDART rows and checks what it hands back.
// SetUp fixes the size and colour lists and creates the articles, Obre opens the window with the
// options a caller would pass, and Col and Fila turn a size and a colour into grid coordinates. A
// test then fills cells or validates them, presses a button by calling its handler, and reads the
// result through Parelles. The fixture tracks one window at a time in finestra, so a test deletes
// the current one before it opens another.
class EntradaTallesColors : public EmpresaProva {
protected:
    // The company options are written and reloaded into the context before the first Article call,
    // because the sort key is worked out from that context. No article is created in size L or
    // colour VERDE: later cases rely on those gaps.
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa("UPDATE KDINI SET I_TALL_COL='S', I_OTALL='S|M|L', I_OCOL='AZUL|ROJO|VERDE'");
        context.RefrescaValorsTaulaINI();
        Article("CAMISA");
        Article("CAMISA S AZUL");
        Article("CAMISA M AZUL");
        Article("CAMISA M ROJO");
    }
    void TearDown() override
    {
        // The window goes before the base class tears down the company it works on. finestra is
        // null when the test has already deleted the window, and deleting null does nothing.
        delete finestra.data();
        Processa();
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    // Inserts one KDART row with its sort key, which DonaClauOrdenacioTallaColor leaves in clau.
    // The defaults give a located article with no stock, nothing pending and no minimum.
    void Article(const QString& codi, const QString& ubicacio = "01 01", int existencies = 0, int sortidesPend = 0,
                 int minim = 0)
    {
        QString clau;
        DonaClauOrdenacioTallaColor(&context, codi, clau);
        Executa("INSERT INTO KDART (A_CODIGO, A_OTALLCOL, A_DESCRIP, A_UBICACIO, A_EXISTEN, A_SAL_PEND, A_STK_MIN) "
                "VALUES (:C, :K, 'D', :U, :E, :P, :M)",
                {{"C", codi}, {"K", clau.toUpper()}, {"U", ubicacio}, {"E", existencies}, {"P", sortidesPend}, {"M", minim}});
    }
    // Returns a shown window that the caller may delete; otherwise TearDown does. With
    // tipusDocument left at -1 neither TipoDocumento nor Almacen is set, as in the warehouse
    // movement test.
    TKDTCEQF* Obre(const QString& codi, int operacio, int tipusDocument = -1)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio("Codigo_Articulo", codi);
        o.fPosaValorOpcio("Descripcion_Articulo", "Camisa");
        o.fPosaValorOpcio("Operacion", operacio);
        if (tipusDocument >= 0) {
            o.fPosaValorOpcio("TipoDocumento", tipusDocument);
            o.fPosaValorOpcio("Almacen", 0);
        }
        auto* f = new TKDTCEQF(nullptr, 21056, o);
        f->ExecutaFormCreate();
        f->show();
        Processa();
        finestra = f;
        return f;
    }
    // The column of a size and the row of a colour.
    static int Col(TKDTCEQF* f, const QString& talla) { return int(f->fTalles.indexOf(talla)) + 1; }
    // Looks the colour up in column 0 and gives -1 when it is absent. Col behaves differently for
    // an unknown size: indexOf gives -1, so it returns 0, the colour column.
    static int Fila(TKDTCEQF* f, const QString& color)
    {
        for (int r = 0; r < f->Reixa->RowCount(); ++r)
            if (f->Reixa->Cells(0, r) == color)
                return r;
        return -1;
    }
    // Reads TC0, TC1 and so on with their ST partners and stops at the first missing number. A
    // pair left beyond a gap would go unseen here, which is why the test also compares
    // fComptadorOpcions.
    static QStringList Parelles(TKDTCEQF* f)
    {
        QStringList p;
        for (int n = 0; f->Opcions.ExisteixOpcio("TC" + QString::number(n)); ++n)
            p << f->Opcions.fBuscaValorOpcio("TC" + QString::number(n)).toString() + "=" +
                     f->Opcions.fBuscaValorOpcio("ST" + QString::number(n)).toString();
        return p;
    }
    QPointer<QWidget> finestra;
};

TEST_P(EntradaTallesColors, QuantitiesComeBackAsPairsInSizeOrder)
{
    // Opened with a child's code, the window must fall back to the model, CAMISA. fArticles is in
    // code order, M before S, unlike the pairs, which follow the size columns.
    TKDTCEQF* f = Obre("CAMISA M ROJO", TKDTCEQF::pMovimentsMagatzem);
    EXPECT_EQ(f->fCodiBase, "CAMISA");
    EXPECT_EQ(f->fArticles, QStringList({"CAMISA M AZUL", "CAMISA M ROJO", "CAMISA S AZUL"}));
    // The last company colour stays though no article uses it.
    EXPECT_GE(Fila(f, "VERDE"), 0);
    EXPECT_TRUE(f->CeldaEditable(Col(f, "S"), Fila(f, "AZUL")));
    EXPECT_FALSE(f->CeldaEditable(Col(f, "S"), Fila(f, "ROJO")));
    EXPECT_FALSE(f->PanellStock->isVisible());

    struct Cas {
        const char* nom;
        QList<std::tuple<const char*, const char*, const char*>> quantitats;  // size, colour, text
        QStringList parelles;
    };
    // In the first case M ROJO is typed before S AZUL, yet S comes first in the result. The "0"
    // typed in M AZUL gives no pair, while -1 is kept.
    const QList<Cas> casos = {
        {"two quantities, the S column first", {{"M", "ROJO", "-1"}, {"S", "AZUL", "3"}, {"M", "AZUL", "0"}},
         {"CAMISA S AZUL=3", "CAMISA M ROJO=-1"}},
        {"a later confirmation drops the earlier pairs", {{"M", "AZUL", "2"}}, {"CAMISA M AZUL=2"}},
        {"nothing typed: no pair", {}, {}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // The cases share one window, so the cells are emptied first; otherwise the 3 in S AZUL
        // would reappear in the second case. Column 0 is left out because it holds the colour
        // names.
        for (int r = 0; r < f->Reixa->RowCount(); ++r)
            for (int k = 1; k < f->Reixa->ColCount(); ++k)
                if (f->CeldaEditable(k, r))
                    f->Reixa->SetCells(k, r, QString());
        for (const auto& [talla, color, text] : c.quantitats)
            f->Reixa->SetCells(Col(f, talla), Fila(f, color), text);
        f->BotoINTClick();
        EXPECT_EQ(f->result(), mrOk);
        EXPECT_EQ(Parelles(f), c.parelles);
        EXPECT_EQ(f->fComptadorOpcions, c.parelles.size());
    }
    delete f;

    // A model without children: no cell takes a quantity.
    f = Obre("NADA", TKDTCEQF::pFacturesVendes, 4);
    for (int r = 0; r < f->Reixa->RowCount(); ++r)
        for (int k = 0; k < f->Reixa->ColCount(); ++k)
            EXPECT_FALSE(f->CeldaEditable(k, r));
    f->BotoINTClick();
    EXPECT_TRUE(Parelles(f).isEmpty());
}

TEST_P(EntradaTallesColors, SalesWarnOnceWhenTheStockDoesNotCoverTheQuantity)
{
    struct Cas {
        const char* nom;
        int operacio;
        int tipusDocument;
        const char* ubicacio;
        int existencies, sortidesPend, minim;
        const char* quantitat;
        bool avisa;
    };
    // The first case warns because 5 - 2 leaves 3 for the 4 asked. In the second the 10 in stock
    // cover the 5, so the warning comes from the minimum alone.
    const Cas casos[] = {
        {"5 in stock, 2 pending, 4 asked", TKDTCEQF::pFacturesVendes, 4, "01 01", 5, 2, 0, "4", true},
        {"minimum 20 above 10 + 5", TKDTCEQF::pFacturesVendes, 3, "01 01", 10, 0, 20, "5", true},
        {"minimum 15 not above 10 + 5", TKDTCEQF::pFacturesVendes, 2, "01 01", 10, 0, 15, "5", false},
        {"no stock control", TKDTCEQF::pFacturesVendes, 4, "00000", 0, 0, 0, "5", false},
        {"no stock control, other form", TKDTCEQF::pFacturesVendes, 4, "00 00", 0, 3, 0, "5", false},
        {"a quote does not check", TKDTCEQF::pFacturesVendes, 1, "01 01", 0, 0, 0, "5", false},
        {"purchases never see the panel", TKDTCEQF::pFacturesCompres, 4, "01 01", 0, 0, 0, "5", false},
        {"nor do warehouse movements", TKDTCEQF::pMovimentsMagatzem, 4, "01 01", 0, 0, 0, "5", false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // All four columns are rewritten so nothing carries over from the previous case, and
        // before the window opens on them.
        Executa("UPDATE KDART SET A_UBICACIO=:U, A_EXISTEN=:E, A_SAL_PEND=:P, A_STK_MIN=:M WHERE A_CODIGO='CAMISA S AZUL'",
                {{"U", c.ubicacio}, {"E", c.existencies}, {"P", c.sortidesPend}, {"M", c.minim}});
        // A new window for each case also starts with no warning given, which matters because a
        // repeated validation is accepted.
        TKDTCEQF* f = Obre("CAMISA", c.operacio, c.tipusDocument);
        QString text = QString::fromLatin1(c.quantitat);
        const int col = Col(f, "S"), fila = Fila(f, "AZUL");
        // The cell is refused exactly when the panel appears. In the first case the panel then
        // shows 5 as real stock and 5 - 2 = 3 as available.
        EXPECT_EQ(f->ReixaValidaCell(col, fila, text), !c.avisa);
        EXPECT_EQ(f->PanellStock->isVisible(), c.avisa);
        if (c.avisa) {
            EXPECT_EQ(f->EReal->text().trimmed(), QString::number(c.existencies));
            EXPECT_EQ(f->Disponible->text().trimmed(), QString::number(c.existencies - c.sortidesPend));
            // Enter again: taken.
            EXPECT_TRUE(f->ReixaValidaCell(col, fila, text));
            EXPECT_FALSE(f->PanellStock->isVisible());
        }
        delete f;
    }
}

TEST_P(EntradaTallesColors, PurchasesCreateMissingChildrenAndReportFailures)
{
    TKDTCEQF* f = Obre("CAMISA", TKDTCEQF::pFacturesCompres, 4);
    // L and ROJO are both in the company lists, but CAMISA L ROJO has no KDART row, so the cell
    // starts closed.
    const int col = Col(f, "L"), fila = Fila(f, "ROJO");
    EXPECT_FALSE(f->CeldaEditable(col, fila));
    // The button acts on the current cell, so the grid position and poGrid are set before its
    // handler is called.
    f->Reixa->Posiciona(col, fila);
    f->SetPosicio(TKDTCEQF::poGrid);
    f->Boto2LinAClick();
    EXPECT_TRUE(f->ErrorCreacio.isEmpty()) << f->ErrorCreacio.toStdString();
    EXPECT_TRUE(f->CeldaEditable(col, fila));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='CAMISA L ROJO'").toInt(), 1);
    f->Reixa->SetCells(col, fila, "2");
    // The start button in the grid on purchases empties the colours too and leaves 13 x 2.
    {
        // Supplies the answer to the question the start button asks. The inner block ends its life
        // before the next window needs other answers.
        RespostesMissatges si({"Si"});
        f->SetPosicio(TKDTCEQF::poGrid);
        f->BotoINIClick();
        EXPECT_EQ(si.Textos.size(), 1);
    }
    EXPECT_EQ(f->Reixa->ColCount(), 13);
    EXPECT_EQ(f->Reixa->RowCount(), 2);
    EXPECT_TRUE(f->Reixa->Cells(0, 0).isEmpty());
    EXPECT_EQ(f->fPosicio, TKDTCEQF::poBotons);
    delete f;

    // Neither the model nor any child exists: reported, the cell stays closed, no pair.
    f = Obre("NADA", TKDTCEQF::pFacturesCompres, 4);
    f->Reixa->Posiciona(1, 0);
    f->SetPosicio(TKDTCEQF::poGrid);
    {
        RespostesMissatges aceptar({"Aceptar"});
        f->Boto2LinAClick();
        // An assertion that stops the test, because the next line reads the first message.
        ASSERT_EQ(aceptar.Textos.size(), 1);
        EXPECT_TRUE(aceptar.Textos.at(0).contains("NADA S AZUL")) << aceptar.Textos.at(0).toStdString();
    }
    EXPECT_FALSE(f->CeldaEditable(1, 0));
    // The text is placed by code although the cell is closed; confirming must still leave it out
    // of the pairs.
    f->Reixa->SetCells(1, 0, "5");
    f->BotoINTClick();
    EXPECT_TRUE(Parelles(f).isEmpty());
}

EMPRESA_PROVA_MOTORS(EntradaTallesColors);

// A suite of its own lets the picture case be instantiated for the embedded Firebird engine alone,
// while the cases above use the full engine list.
class EntradaTallesColorsIncrustat : public EntradaTallesColors {};

TEST_P(EntradaTallesColorsIncrustat, PictureOfASalesLine)
{
    const QString carpeta = qEnvironmentVariable("QUORVA_PICTURES");
    Executa("UPDATE KDART SET A_EXISTEN=5, A_SAL_PEND=2 WHERE A_CODIGO='CAMISA S AZUL'");
    TKDTCEQF* f = Obre("CAMISA", TKDTCEQF::pFacturesVendes, 4);
    QString text = "4";
    // With 5 in stock, 2 pending and 4 asked, the refused validation leaves the stock panel open
    // for the picture.
    EXPECT_FALSE(f->ReixaValidaCell(Col(f, "S"), Fila(f, "AZUL"), text));
    Processa();
    const QImage imatge = f->grab().toImage();
    EXPECT_FALSE(imatge.isNull());
    // Without QUORVA_PICTURES no file is written, but the window is still drawn and the image
    // checked.
    if (!carpeta.isEmpty())
        imatge.save(QDir(carpeta).filePath("KDTCEQF.png"));
}

INSTANTIATE_TEST_SUITE_P(Motors, EntradaTallesColorsIncrustat, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);

}  // namespace
