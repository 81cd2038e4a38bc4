/*
 * Exercises the search inside a database grid in its two modes, over five rows ordered by number:
 * showing only the rows that match, and moving the active row from match to match. Three tests
 * hand the search a ready set of answers and read the outcome from the grid; the last one builds
 * the dialog and checks that it leaves its answers under the same option names. The sample names
 * include quotes and a piece of SQL, so typed text that reached a statement unbound would change
 * the results.
 */
#include "EmpresaProva.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

// Takes literals only; text held in a const char* goes through QString::fromLatin1 instead.
#define S(x) QStringLiteral(x)

using namespace empresaprova;

namespace {

// Closes every message box that opens and counts them.
struct TancaMissatges {
    int Vegades = 0;
    QTimer Timer;
    TancaMissatges()
    {
        // A message box blocks the code that opened it, but its event loop keeps this timer
        // ticking, so the box is ended from here.
        Timer.setInterval(20);
        // The lambda holds this, so the object must stay where it was built. The connection ends
        // with Timer.
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (auto* dlg = qobject_cast<TZ72DLGF*>(QApplication::activeModalWidget())) {
                ++Vegades;
                dlg->done(mrOk);
            }
        });
        Timer.start();
    }
};

class BuscaDBGrid : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // The tests rely on this order: numbers run from 1 to 5 and the grid sorts by them, so row
        // 0 is O'NEIL and row 4 is BARRA.
        const char* noms[] = {"O'NEIL", "BAR CENTRAL", "x' OR 1=1 --", "TERRAZA", "BARRA"};
        for (int i = 0; i < 5; ++i)
            Executa(S("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (:N, :M)"),
                    {{S("N"), i + 1}, {S("M"), QString::fromLatin1(noms[i])}});
        grid.resize(500, 300);
        // Set before the grid is activated, since it is what ties column 0 to the number and
        // column 1 to the name.
        grid.OnObtePropietatsDBCelda = [](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                          const QVariantList&) {
            p.CampTaula = col == 0 ? S("S_NUMERO") : S("S_NOMBRE");
            p.TitolText = p.CampTaula;
            p.Tipus = col == 0 ? tNumeric : tCaracter;
        };
        grid.SetConnection(&Empresa());
        grid.SetNomTaula(S("KDSEC"));
        grid.SetKeyFieldNames(S("S_NUMERO"));
        grid.SetColCount(2);
        grid.SetColumnesOrdenades(S("0"));
        ASSERT_TRUE(grid.SetActive(true)) << grid.Model()->LastError().toString().toStdString();
        TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(&grid);
    }
    // Answers in the form the dialog leaves them: column, value and a mode option set to S. With
    // no mode the search moves the active row, starting from where it is.
    tZ72Opcions Resposta(int camp, const QVariant& valor, const char* mode = nullptr)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(S("camp"), camp);
        o.fPosaValorOpcio(S("valor"), valor);
        if (mode)
            o.fPosaValorOpcio(QString::fromLatin1(mode), S("S"));
        return o;
    }
    // The names the grid shows now, in its order. The rows are counted exactly before rowCount
    // sets the limit of the loop, and blanks around a name are ignored.
    QStringList Files()
    {
        QStringList f;
        grid.Model()->ComptaExacte();
        for (int r = 0; r < grid.Model()->rowCount(); ++r)
            f << grid.ObteValorDBFilaActiva(1, r).toString().trimmed();
        return f;
    }
    tZ72DBGrid grid;
};

TEST_P(BuscaDBGrid, ShowOnlyMatchingBindsTheTypedTextLiterally)
{
    struct Cas {
        const char* valor;
        QStringList files;
    };
    // A leading % finds the text anywhere in the name, in either case, and * stands for any run of
    // characters. %RA*A gives only TERRAZA: in BAR CENTRAL nothing but L follows RA, and in BARRA
    // nothing does.
    const Cas casos[] = {
        {"%BAR", {S("BAR CENTRAL"), S("BARRA")}},
        {"%o'n", {S("O'NEIL")}},
        {"%' OR 1=1 --", {S("x' OR 1=1 --")}},
        {"%RA*A", {S("TERRAZA")}},
        {"%'", {S("O'NEIL"), S("x' OR 1=1 --")}},
    };
    // Each search replaces the one before, with no cancel in between.
    for (const Cas& c : casos) {
        TZ72BuscaDinsDBGrid::AplicaBusquedaEdGlo(&grid, Resposta(1, QString::fromLatin1(c.valor), "mostrarcoincidents"));
        EXPECT_TRUE(grid.EstaBuscant()) << c.valor;
        EXPECT_EQ(Files(), c.files) << c.valor;
        EXPECT_TRUE(grid.FiltreAfegit2.isEmpty()) << "typed text never goes into the SQL text";
    }
    grid.CancelaBusqueda();
    EXPECT_FALSE(grid.EstaBuscant());
    EXPECT_EQ(Files().size(), 5);
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDSEC")).toInt(), 5);
}

TEST_P(BuscaDBGrid, ShowOnlyMatchingNumbers)
{
    // The value travels as a Money rather than as text, and only the row numbered 4 matches.
    TZ72BuscaDinsDBGrid::AplicaBusquedaEdGlo(&grid, Resposta(0, QVariant::fromValue(Money::fromInteger(4)),
                                                             "mostrarcoincidents"));
    EXPECT_EQ(Files(), QStringList({S("TERRAZA")}));
    grid.CancelaBusqueda();
    EXPECT_EQ(Files().size(), 5);
}

TEST_P(BuscaDBGrid, LocateStepsThroughMatchesAndSaysWhenThereAreNoMore)
{
    TancaMissatges missatges;
    // From row 0 the text is found on row 1 and then on row 4. One step more returns false with a
    // single message, and a step back then lands on row 1 again.
    grid.SetFilaActiva(0);
    EXPECT_TRUE(TZ72BuscaDinsDBGrid::AplicaBusquedaEdGlo(&grid, Resposta(1, S("%bar"))));
    EXPECT_EQ(grid.FilaActiva(), 1);
    EXPECT_TRUE(grid.EstaBuscant());
    EXPECT_TRUE(grid.ContinuaBusqueda(true));
    EXPECT_EQ(grid.FilaActiva(), 4);
    EXPECT_EQ(missatges.Vegades, 0);
    EXPECT_FALSE(grid.ContinuaBusqueda(true));
    EXPECT_EQ(missatges.Vegades, 1);
    EXPECT_TRUE(grid.ContinuaBusqueda(false));
    EXPECT_EQ(grid.FilaActiva(), 1);

    // From the current row onwards; from the first row when asked.
    grid.SetFilaActiva(2);
    EXPECT_TRUE(TZ72BuscaDinsDBGrid::AplicaBusquedaEdGlo(&grid, Resposta(1, S("%' OR 1=1"))));
    EXPECT_EQ(grid.FilaActiva(), 2);
    grid.SetFilaActiva(3);
    // O'NEIL is on row 0, behind the active row 3, so only a search from the beginning reaches it.
    EXPECT_TRUE(TZ72BuscaDinsDBGrid::AplicaBusquedaEdGlo(&grid, Resposta(1, S("%o'n"), "desdeprincipi")));
    EXPECT_EQ(grid.FilaActiva(), 0);
    EXPECT_TRUE(TZ72BuscaDinsDBGrid::AplicaBusquedaEdGlo(&grid, Resposta(0, QVariant::fromValue(Money::fromInteger(5)))));
    EXPECT_EQ(grid.FilaActiva(), 4);
    EXPECT_FALSE(TZ72BuscaDinsDBGrid::AplicaBusquedaEdGlo(&grid, Resposta(1, S("%NADA"), "desdeprincipi")));
    EXPECT_EQ(missatges.Vegades, 2);
    grid.CancelaBusqueda();
    EXPECT_FALSE(grid.EstaBuscant());
}

TEST_P(BuscaDBGrid, DialogOffersBoundColumnsAndRemembersTheMode)
{
    tZ72Opcions opcions;
    // The dialog receives the grid as an address in a number, so the grid must outlive it.
    opcions.fPosaValorOpcio(S("dbgrid"), qlonglong(reinterpret_cast<quintptr>(&grid)));
    opcions.fPosaValorOpcio(S("numtaula"), context.QuinaTaulaEs(S("KDSEC")));
    // Column 1 is made active because the dialog proposes the active column.
    grid.SetFilaActiva(0, 1);
    std::unique_ptr<TZ72BuscaDinsDBGrid> f(CreaFinestra<TZ72BuscaDinsDBGrid>(0, opcions));
    EXPECT_EQ(f->ComboCampo->count(), 2);
    EXPECT_EQ(f->ColumnaEscollida(), 1);
    // Item 2 shows only the matches. The user types plain text, and the dialog itself puts the %
    // in front.
    f->RTipus->SetItemIndex(2);
    f->EValor->setText(S("o'n"));
    f->BotoINTClick();
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(f->Opcions.fBuscaValorOpcio(S("valor")).toString(), S("%o'n"));
    EXPECT_EQ(f->Opcions.fBuscaValorOpcio(S("camp")).toInt(), 1);
    EXPECT_EQ(f->Opcions.fBuscaValorOpcio(S("mostrarcoincidents")).toString(), S("S"));
    EXPECT_EQ(TZ72BuscaDinsDBGrid::UltimTipus(), 2);
    std::unique_ptr<TZ72BuscaDinsDBGrid> g(CreaFinestra<TZ72BuscaDinsDBGrid>(0, opcions));
    EXPECT_EQ(g->RTipus->ItemIndex(), 2);
    // The remembered type outlives both windows, so the test ends by confirming item 0.
    g->RTipus->SetItemIndex(0);
    g->BotoINTClick();
}

EMPRESA_PROVA_MOTORS(BuscaDBGrid);

}  // namespace
