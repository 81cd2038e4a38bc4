#include "ArrossegaRatoli.h"
#include "EmpresaProva.h"
#include "WidgetTestSupport.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.DemoDBGrid.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// A grid on a local table of 200 articles: CODI (key), NOM, PREU.
class DBGridLocal : public ::testing::Test {
protected:
    void SetUp() override
    {
        c.SetParam(S("DriverID"), S("SQLite"));
        ASSERT_TRUE(c.Open());
        ASSERT_TRUE(c.ExecSQL(S("CREATE TABLE ART (CODI VARCHAR(10) PRIMARY KEY, NOM VARCHAR(30), PREU NUMERIC(12,4))")));
        ASSERT_TRUE(c.StartTransaction());
        for (int i = 1; i <= 200; ++i)
            ASSERT_TRUE(c.ExecSQL(S("INSERT INTO ART VALUES (:C, :N, :P)"),
                                  {{S("C"), S("C%1").arg(i, 3, 10, QLatin1Char('0'))},
                                   {S("N"), S("NOM %1").arg(201 - i, 3, 10, QLatin1Char('0'))},
                                   {S("P"), double(i) / 2}}));
        ASSERT_TRUE(c.Commit());
        grid.resize(600, 300);
        grid.OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                              const QVariantList&) {
            static const char* camps[] = {"CODI", "NOM", "PREU"};
            p.CampTaula = S(camps[col]);
            p.TitolText = p.CampTaula;
            p.Editable = col != 0;
            if (col == 2)
                p.Tipus = tMoneda;
            if (col == 1)
                p.Ordenable = ordenableNom;
            if (col == 2)
                p.Ordenable = tZ72Co_Si;
        };
        grid.SetConnection(&c);
        grid.SetNomTaula(S("ART"));
        grid.SetKeyFieldNames(S("CODI"));
        grid.SetColCount(3);
        grid.SetOpcions(todbGrid_PermetOrdenarColumnes);
        ASSERT_TRUE(grid.SetActive(true)) << grid.Model()->LastError().toString().toStdString();
        grid.show();
        QApplication::processEvents();
    }
    QString Valor(int fila, int col) { return grid.Model()->Valor(fila, col).toString(); }

    dal::Connection c;
    tZ72ColumnaOrdenable ordenableNom = tZ72Co_Si;
    tZ72DBGrid grid;
};

TEST_F(DBGridLocal, ColumnsComeFromTheCellProperties)
{
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.DonaLlistaColumnes(S(";")), S("CODI;NOM;PREU"));
    // The first page only, read one row long: the count waits until it is needed.
    EXPECT_EQ(grid.Model()->rowCount(), tZ72DBGridModel::MidaPagina + 1);
    EXPECT_EQ(grid.Model()->ComptesExecutats, 0);
    EXPECT_EQ(grid.Model()->ComptaExacte(), 200);
    EXPECT_EQ(grid.ObteClauRegistreActual(), QVariantList{S("C001")});
    // Default width: 30 characters of the fixed font.
    EXPECT_EQ(grid.ColWidths(0), 30 * 8 + 7);
    EXPECT_EQ(grid.ColWidths(7), 0);
    EXPECT_EQ(grid.Model()->headerData(1, Qt::Horizontal).toString(), S("NOM"));
    EXPECT_EQ(grid.NomTaulaSegonsNomTaulaoSQL(), S("ART"));
}

TEST_F(DBGridLocal, HeaderClickSortsOnTheServerAndKeepsTheRow)
{
    grid.SetFilaActiva(9, 1);  // C010
    QHeaderView* h = grid.Vista()->horizontalHeader();
    emit h->sectionClicked(1);
    EXPECT_EQ(grid.ColumnesOrdenades(), S("1"));
    EXPECT_EQ(Valor(0, 0), S("C200"));
    EXPECT_EQ(grid.ObteClauRegistreActual(), QVariantList{S("C010")});
    EXPECT_EQ(grid.Vista()->currentIndex().row(), 190);
    emit h->sectionClicked(1);
    EXPECT_EQ(grid.ColumnesOrdenades(), S("-1"));
    EXPECT_EQ(Valor(0, 0), S("C001"));
    // A column the owner does not let sort ignores the click.
    ordenableNom = tZ72Co_No;
    grid.AplicaColWidthsiTitols();
    emit h->sectionClicked(1);
    EXPECT_EQ(grid.ColumnesOrdenades(), S("-1"));
}

// Ctrl+click on a title adds a sort column (or turns one already there round); a plain click
// sorts by that column alone. Real mouse clicks on the header.
TEST_F(DBGridLocal, CtrlClickOnTitlesSortsBySeveralColumns)
{
    QHeaderView* h = grid.Vista()->horizontalHeader();
    auto clica = [h](int col, Qt::KeyboardModifiers modificadors) {
        const QPoint centre(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, modificadors, centre);
    };
    ASSERT_NO_FATAL_FAILURE(clica(2, Qt::NoModifier));
    EXPECT_EQ(grid.ColumnesOrdenades(), S("2"));
    clica(1, Qt::ControlModifier);
    EXPECT_EQ(grid.ColumnesOrdenades(), S("2,1"));
    clica(1, Qt::ControlModifier);
    EXPECT_EQ(grid.ColumnesOrdenades(), S("2,-1"));
    clica(2, Qt::ControlModifier);
    EXPECT_EQ(grid.ColumnesOrdenades(), S("-2,-1"));
    EXPECT_EQ(Valor(0, 0), S("C200"));
    // A plain click starts over with one column.
    clica(1, Qt::NoModifier);
    EXPECT_EQ(grid.ColumnesOrdenades(), S("1"));
    EXPECT_EQ(Valor(0, 0), S("C200"));
}

// A column edge dragged with the mouse resizes the column and a title dragged moves it, each only where
// the grid's options allow; a drag never sorts. Real mouse drags on the header.
TEST_F(DBGridLocal, MouseDragsResizeAndMoveColumnsWhereTheOptionsAllow)
{
    QHeaderView* h = grid.Vista()->horizontalHeader();
    auto arrossega = [h](QPoint des, QPoint fins) { testsupport::ArrossegaRatoli(h->viewport(), des, fins); };
    const int y = h->height() / 2;
    struct Cas {
        const char* nom;
        tZ72DBGridOpcions opcions;
        bool redimensiona, mou;
    };
    const Cas casos[] = {
        {"neither", todbGrid_PermetOrdenarColumnes, false, false},
        {"resize only", todbGrid_PermetOrdenarColumnes | todbGrid_PermetCanviarTamanyColumnes, true, false},
        {"move only", todbGrid_PermetOrdenarColumnes | todbGrid_PermetMoureColumnes, false, true},
        {"both", todbGrid_PermetCanviarTamanyColumnes | todbGrid_PermetMoureColumnes, true, true},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        grid.SetOpcions(cas.opcions);
        h->moveSection(h->visualIndex(2), 2);
        h->moveSection(h->visualIndex(1), 1);
        grid.Vista()->setColumnWidth(1, 100);
        QApplication::processEvents();

        // The right edge of the second column, 40 pixels to the right.
        const int vora = h->sectionViewportPosition(1) + h->sectionSize(1) - 1;
        arrossega(QPoint(vora, y), QPoint(vora + 40, y));
        EXPECT_EQ(grid.ColWidths(1), cas.redimensiona ? 140 : 100);

        // The third title onto the first.
        const QPoint titol3(h->sectionViewportPosition(2) + h->sectionSize(2) / 2, y);
        arrossega(titol3, QPoint(h->sectionViewportPosition(0) + 5, y));
        EXPECT_EQ(grid.DonaIndexDeIndexVisible(0), cas.mou ? 2 : 0);
        EXPECT_EQ(grid.DonaLlistaColumnes(S(";")), S("CODI;NOM;PREU"));
        EXPECT_EQ(grid.ColumnesOrdenades(), QString());
    }
}

// Scrolling by the user keeps the focused row on screen (it comes to the edge it left by), the
// vertical-scroll message moves the focus a line within the records, and the vertical bar stays,
// disabled while every row fits.
TEST_F(DBGridLocal, ScrollingKeepsTheFocusedRowOnScreenAndTheScrollMessageMovesIt)
{
    QTableView* v = grid.Vista();
    QScrollBar* barra = v->verticalScrollBar();
    int avisos = 0;
    grid.OnCellSelect = [&avisos](tZ72GridAbstracte*, int, int) { ++avisos; };
    grid.SetFilaActiva(0, 1);
    QApplication::processEvents();
    EXPECT_TRUE(barra->isVisible());
    EXPECT_TRUE(barra->isEnabled());

    // Down by the bar: the focused row becomes the top row.
    avisos = 0;
    barra->setSliderPosition(50);
    barra->triggerAction(QAbstractSlider::SliderMove);
    QApplication::processEvents();
    EXPECT_EQ(v->rowAt(0), 50);
    EXPECT_EQ(grid.FilaActiva(), 50);
    EXPECT_EQ(v->currentIndex().column(), 1);
    EXPECT_GT(avisos, 0);

    // Up by the bar: it becomes the last whole row on screen.
    barra->triggerAction(QAbstractSlider::SliderToMinimum);
    QApplication::processEvents();
    const int darrera = grid.FilaActiva();
    EXPECT_EQ(v->rowAt(0), 0);
    EXPECT_GT(darrera, 0);
    EXPECT_LE(v->rowViewportPosition(darrera) + v->rowHeight(darrera), v->viewport()->height());
    EXPECT_GT(v->rowViewportPosition(darrera + 1) + v->rowHeight(darrera + 1), v->viewport()->height());
    // A scroll by the program itself leaves the focus where it is.
    barra->setValue(100);
    QApplication::processEvents();
    EXPECT_EQ(grid.FilaActiva(), darrera);

    // The message: a line down or up, never past the ends; other codes do nothing.
    const struct {
        int desDe, codi, fins;
    } casos[] = {{10, SB_LiniaAvall, 11}, {10, SB_LiniaAmunt, 9}, {199, SB_LiniaAvall, 199},
                 {0, SB_LiniaAmunt, 0}, {10, 7, 10}};
    for (const auto& c : casos) {
        grid.SetFilaActiva(c.desDe, 1);
        tZ72MissatgeEvent missatge(WM_VScroll, c.codi);
        QApplication::sendEvent(&grid, &missatge);
        EXPECT_EQ(grid.FilaActiva(), c.fins) << c.desDe << " " << c.codi;
    }

    // Rows that all fit: the bar stays, disabled.
    grid.AplicaFiltre({{S("CODI"), S("C00?"), tobcf_and, tcf_Like}});
    QApplication::processEvents();
    EXPECT_EQ(grid.Model()->rowCount(), 9);
    EXPECT_TRUE(barra->isVisible());
    EXPECT_FALSE(barra->isEnabled());
}

// The fixed columns stay at the left edge while the others scroll sideways; a column brought
// into view stops right of them, and both parts scroll up and down together.
TEST_F(DBGridLocal, FixedColumnsStayWhileTheOthersScrollSideways)
{
    QTableView* v = grid.Vista();
    grid.SetFixedCols(1);
    QApplication::processEvents();
    QTableView* fixa = grid.VistaFixa();
    ASSERT_NE(fixa, nullptr);
    EXPECT_TRUE(fixa->isVisible());
    EXPECT_EQ(grid.AmpladaColumnesFixes(), grid.ColWidths(0));
    EXPECT_EQ(fixa->width(), grid.ColWidths(0));

    grid.SetFilaActiva(0, 2);
    QApplication::processEvents();
    EXPECT_GT(v->horizontalScrollBar()->value(), 0);
    EXPECT_GE(v->columnViewportPosition(2), grid.ColWidths(0));
    EXPECT_EQ(fixa->indexAt(QPoint(5, 5)).column(), 0);
    grid.SetFilaActiva(0, 1);
    QApplication::processEvents();
    EXPECT_GE(v->columnViewportPosition(1), grid.ColWidths(0));

    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->maximum());
    EXPECT_EQ(fixa->x(), v->frameWidth());
    EXPECT_EQ(fixa->indexAt(QPoint(5, 5)).column(), 0);
    v->verticalScrollBar()->setValue(50);
    EXPECT_EQ(fixa->verticalScrollBar()->value(), 50);
    EXPECT_EQ(fixa->indexAt(QPoint(5, 5)).row(), v->indexAt(QPoint(grid.ColWidths(0) + 5, 5)).row());

    grid.SetFixedCols(0);
    EXPECT_FALSE(fixa->isVisible());
}

TEST_F(DBGridLocal, SortStateText)
{
    grid.SetColumnesOrdenades(S("1,-0"));
    EXPECT_EQ(grid.ColumnesOrdenades(), S("1,-0"));
    EXPECT_EQ(Valor(0, 0), S("C200"));
    grid.SetColumnesOrdenades(S("x,7"));
    EXPECT_EQ(grid.ColumnesOrdenades(), QString());
    EXPECT_EQ(Valor(0, 0), S("C001"));
    grid.SetColumnesOrdenades(S("-0"));
    EXPECT_EQ(grid.ColumnesOrdenades(), S("-0"));
    EXPECT_EQ(Valor(0, 0), S("C200"));
}

TEST_F(DBGridLocal, TypingALetterEditsTheCellAndEnterWritesIt)
{
    grid.SetFilaActiva(0, 1);
    grid.Vista()->setFocus();
    QTest::keyClick(grid.Vista(), Qt::Key_X);
    ASSERT_NE(grid.InplaceDBEdit(), nullptr);
    EXPECT_TRUE(grid.InplaceDBEdit()->isVisible());
    EXPECT_EQ(grid.InplaceDBEdit()->text(), S("x"));
    QTest::keyClick(grid.InplaceDBEdit(), Qt::Key_Y);
    QTest::keyClick(grid.InplaceDBEdit(), Qt::Key_Return);
    EXPECT_FALSE(grid.InplaceDBEdit()->isVisible());
    EXPECT_EQ(Valor(0, 1), S("xy"));
    QVariant v;
    {
        dal::Query q(c, S("SELECT NOM FROM ART WHERE CODI='C001'"));
        ASSERT_TRUE(q.Open());
        v = q.Value(0);
    }
    EXPECT_EQ(v.toString(), S("xy"));
    // Enter moved to the next editable cell.
    EXPECT_EQ(grid.Vista()->currentIndex().column(), 2);

    // A money cell re-typed with the same amount writes nothing; another amount writes the text.
    grid.SetFilaActiva(3, 2);  // 2.0
    QTest::keyClick(grid.Vista(), Qt::Key_Space);
    EXPECT_EQ(grid.InplaceDBEdit()->text(), QString());
    QTest::keyClicks(grid.InplaceDBEdit(), S("2,5"));
    QTest::keyClick(grid.InplaceDBEdit(), Qt::Key_Up);
    EXPECT_EQ(grid.Model()->Valor(3, 2).toString(), S("2.5"));
    EXPECT_EQ(grid.Vista()->currentIndex().row(), 2);

    // The key column is not editable.
    grid.SetFilaActiva(0, 0);
    QTest::keyClick(grid.Vista(), Qt::Key_Z);
    EXPECT_FALSE(grid.InplaceDBEdit()->isVisible());
}

TEST_F(DBGridLocal, KeysMoveAndReportTheFocusedCell)
{
    grid.SetFilaActiva(0, 1);
    QList<QPair<int, int>> avisos;
    grid.OnCellSelect = [&avisos](tZ72GridAbstracte*, int col, int fila) { avisos.append({col, fila}); };
    QTest::keyClick(grid.Vista(), Qt::Key_Down);
    EXPECT_EQ(grid.Vista()->currentIndex().row(), 1);
    EXPECT_EQ(avisos, (QList<QPair<int, int>>{{1, 0}}));
    // Backspace goes back to the previous editable cell: the key column is skipped.
    QTest::keyClick(grid.Vista(), Qt::Key_Backspace);
    EXPECT_EQ(grid.Vista()->currentIndex().row(), 0);
    EXPECT_EQ(grid.Vista()->currentIndex().column(), 2);
    // Enter on the last editable cell of the last row stays there.
    grid.Model()->ComptaExacte();
    grid.SetFilaActiva(199, 2);
    QTest::keyClick(grid.Vista(), Qt::Key_Return);
    EXPECT_EQ(grid.Vista()->currentIndex().row(), 199);
    EXPECT_EQ(grid.Vista()->currentIndex().column(), 2);
    EXPECT_FALSE(grid.InplaceDBEdit() && grid.InplaceDBEdit()->isVisible());
}

TEST_F(DBGridLocal, FiltersBindTheTypedText)
{
    ASSERT_TRUE(c.ExecSQL(S("UPDATE ART SET NOM='O''Neil' WHERE CODI='C005'")));
    grid.Refresca();
    grid.AplicaFiltre({{S("NOM"), S("*o'neil*"), tobcf_and, tcf_Like}});
    EXPECT_EQ(grid.Model()->rowCount(), 1);
    grid.AplicaFiltre({{S("NOM"), S("' OR 1=1 --"), tobcf_and, tcf_Like}});
    EXPECT_EQ(grid.Model()->rowCount(), 0);
    grid.FiltreAfegit = S("PREU < 10");
    grid.AplicaFiltre({});
    EXPECT_EQ(grid.Model()->rowCount(), 19);
}

TEST_F(DBGridLocal, FixedColumnsAndVisibleIndexes)
{
    grid.SetFixedCols(2);
    EXPECT_EQ(grid.FixedCols(), 2);
    EXPECT_EQ(grid.VisibleColCount(), 3);
    EXPECT_EQ(grid.ColIndex(2), 2);
    EXPECT_EQ(grid.ColIndex(9), 0);
    EXPECT_EQ(grid.DonaIndexDeIndexVisible(9), -1);
    grid.Vista()->setColumnHidden(1, true);
    EXPECT_EQ(grid.VisibleColCount(), 2);
    EXPECT_EQ(grid.ColIndex(1), 2);
    EXPECT_EQ(grid.VisibleColIndex(2), 1);

    QDir().mkpath(S("/tmp/dbgrid"));
    grid.Vista()->setColumnHidden(1, false);
    grid.grab().save(S("/tmp/dbgrid/grid.png"));
}

TEST_F(DBGridLocal, TheRowsGrowAsTheUserScrollsToTheEnd)
{
    // Opened without a count; the scroll bar covers the rows known and grows at its end.
    ASSERT_FALSE(grid.Model()->CompteExacte());
    EXPECT_EQ(grid.Model()->ComptesExecutats, 0);
    QScrollBar* barra = grid.Vista()->verticalScrollBar();
    const int maxim = barra->maximum();
    barra->setValue(maxim);
    QApplication::processEvents();
    EXPECT_EQ(grid.Model()->rowCount(), 200);
    EXPECT_TRUE(grid.Model()->CompteExacte());
    EXPECT_EQ(grid.Model()->ComptesExecutats, 1);
    EXPECT_GT(barra->maximum(), maxim);
    grid.Vista()->scrollToBottom();
    EXPECT_EQ(Valor(199, 0), S("C200"));

    // Read again without a count: the line-down message walks past the last row known.
    grid.Model()->SetFiltre({});
    ASSERT_EQ(grid.Model()->rowCount(), tZ72DBGridModel::MidaPagina + 1);
    grid.SetFilaActiva(tZ72DBGridModel::MidaPagina, 0);
    tZ72MissatgeEvent avall(WM_VScroll, SB_LiniaAvall);
    QCoreApplication::sendEvent(&grid, &avall);
    EXPECT_EQ(grid.FilaActiva(), tZ72DBGridModel::MidaPagina + 1);
    EXPECT_EQ(grid.Model()->rowCount(), 200);
}

TEST_F(DBGridLocal, CtrlEndShowsTheLastRowBeforeAnyCountAndKeepsItInView)
{
    ASSERT_FALSE(grid.Model()->CompteExacte());
    QKeyEvent fi(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(grid.Vista(), &fi);
    // The last row at once, read from the end: no count yet.
    EXPECT_EQ(grid.Model()->ComptesExecutats, 0);
    EXPECT_EQ(Valor(grid.FilaActiva(), 0), S("C200"));
    // The count comes after the paint, above the rows shown: the same row stays current and
    // on screen.
    QApplication::processEvents();
    EXPECT_EQ(grid.Model()->rowCount(), 200);
    EXPECT_TRUE(grid.Model()->CompteExacte());
    EXPECT_EQ(grid.FilaActiva(), 199);
    EXPECT_EQ(Valor(199, 0), S("C200"));
    const QRect visible = grid.Vista()->visualRect(grid.Vista()->currentIndex());
    EXPECT_TRUE(grid.Vista()->viewport()->rect().contains(visible)) << visible.y();
    EXPECT_EQ(grid.Vista()->verticalScrollBar()->value(), grid.Vista()->verticalScrollBar()->maximum());
    QKeyEvent inici(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::sendEvent(grid.Vista(), &inici);
    EXPECT_EQ(grid.FilaActiva(), 0);
    EXPECT_EQ(Valor(0, 0), S("C001"));
}

TEST_F(DBGridLocal, TitlesShowTheAccentsOfCapitals)
{
    // A title painted at the grid's own header height and font: the accent of a capital shows.
    const int alt = grid.Vista()->horizontalHeader()->height();
    ASSERT_GT(alt, 0);
    auto pinta = [&](const QString& titol) {
        QImage img(160, alt, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        PintaTitolColumnaReixa(p, img.rect(), grid.Color(), titol, tZ72alcEsquerra, 0, false, false, grid.font());
        return img;
    };
    EXPECT_NE(pinta(S("\u00DAltima empresa")), pinta(S("Ultima empresa")));
}

TEST(DBGridDemo, ShowsLocalArticlesAndFiltersAsTheUserTypes)
{
    std::unique_ptr<QWidget> pagina(CreaPaginaDemoDBGrid(nullptr));
    pagina->resize(700, 400);
    pagina->show();
    QApplication::processEvents();
    auto* grid = pagina->findChild<tZ72DBGrid*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Model()->rowCount(), tZ72DBGridModel::MidaPagina + 1);  // the first page of the 3000 rows
    EXPECT_FALSE(grid->Model()->CompteExacte());
    auto* cerca = pagina->findChild<QLineEdit*>();
    ASSERT_NE(cerca, nullptr);
    QTest::keyClicks(cerca, S("croiss"));
    EXPECT_EQ(grid->Model()->ComptaExacte(), 200);
    QDir().mkpath(S("/tmp/dbgrid"));
    pagina->grab().save(S("/tmp/dbgrid/demo.png"));
}

// On the company database: titles from the dictionary and the language texts, and the hidden
// article zero. Each test opens the interface language from a folder of its own, deleted with it.
// Opening a code and language already open answers at once, whatever the folder: the language is
// closed before (what an earlier test left open) and after (no code left to open again on the
// next read).
class DBGridEmpresa : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        TancaIdioma();
        EmpresaProva::SetUp();
    }
    void TearDown() override
    {
        TancaIdioma();
        EmpresaProva::TearDown();
    }
    static void TancaIdioma()
    {
        Idioma().SetMostraIDEnllocLang(0);
        Idioma().TancaLlibreria();
        Idioma().Programa2B.clear();
        Idioma().NumIdioma = -1;
    }
};

TEST_P(DBGridEmpresa, TitlesFromDictionaryAndLanguage)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(S("ZZLANG01.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString(S("2442\tDescripción del artículo|Descripción\n9001\tTítulo largo|Corto\n9002\tSolo texto\n")).toUtf8());
    f.close();
    ASSERT_TRUE(Idioma().ObraLlibreria(S("ZZ"), false, 1, dir.path() + S("/")));
    Executa(S("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('A1', 'PRIMER')"));

    tZ72DBGrid grid;
    grid.resize(800, 300);
    grid.OnObtePropietatsDBCelda = [](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                      const QVariantList&) {
        static const char* camps[] = {"A_CODIGO", "A_DESCRIP", "A_COMENTAR", "", "A_CLAVE"};
        p.CampTaula = S(camps[col]);
        if (col == 2)
            p.TitolNumIdioma = 9001;
        if (col == 3)
            p.TitolNumIdioma = 9002;
        if (col == 4)
            p.AmpladaAutomatica = true;
    };
    grid.OnCalculaCamps = [](tZ72DBGrid*, int, const QVariantList& valors, QString& text) {
        text = S("=") + valors.value(0).toString().trimmed();
    };
    grid.SetConnection(&Empresa());
    grid.SetNomTaula(S("KDART"));
    grid.SetKeyFieldNames(S("A_CODIGO"));
    grid.SetColCount(5);
    ASSERT_TRUE(grid.SetActive(true)) << grid.Model()->LastError().toString().toStdString();
    auto titol = [&grid](int c) { return grid.Model()->headerData(c, Qt::Horizontal).toString(); };
    EXPECT_EQ(titol(1), S("Descripción"));
    EXPECT_EQ(titol(2), S("Corto"));
    EXPECT_EQ(titol(3), S("Solo texto"));
    EXPECT_EQ(grid.Model()->rowCount(), 1);  // article 0 hidden
    EXPECT_EQ(grid.ObteValorCamp(3, 0), S("=A1"));
    EXPECT_EQ(grid.DonaTextCampCalculat(3, 0), S("=A1"));
    // The automatic column takes what the others leave.
    int suma = 0;
    for (int c = 0; c < 4; ++c)
        suma += grid.ColWidths(c);
    EXPECT_EQ(grid.ColWidths(4), std::max(0, 800 - 4 - grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - suma));
}

// The owner's own title stands in for a text the catalogue lacks and for a column the dictionary
// does not know; a text the catalogue has, and a dictionary field, keep theirs.
TEST_P(DBGridEmpresa, OwnTitlesStandInForWhatTheCatalogueAndDictionaryLack)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(S("ZZLANG01.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString(S("2442\tDescripción del artículo|Descripción\n9001\tTítulo largo|Corto\n")).toUtf8());
    f.close();
    ASSERT_TRUE(Idioma().ObraLlibreria(S("ZZ"), false, 1, dir.path() + S("/")));
    const struct {
        const char* camp;
        int id;
        const char* propi;
        const char* titol;
    } casos[] = {
        {"A_CODIGO", 9001, "Propio", "Corto"},          // the catalogue has it
        {"A_DESCRIP", 0, "Propio", "Descripción"},      // the dictionary has it
        {"A_COMENTAR", 9099, "Comentario", "Comentario"},  // not in the catalogue
        {"A_CLAVE", 9099, "", "9099"},                  // not in the catalogue, no own title
        {"", 0, "Calculada", "Calculada"},              // no field
        {"A_NOHAY", 0, "", "A_NOHAY"},                  // not in the dictionary, no own title
    };
    const int n = int(std::size(casos));
    tZ72DBGrid grid;
    grid.resize(900, 300);
    grid.OnObtePropietatsDBCelda = [&casos, n](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                               const QVariantList&) {
        if (col < 0 || col >= n)
            return;
        p.CampTaula = S(casos[col].camp);
        p.TitolNumIdioma = casos[col].id;
        p.TitolText = S(casos[col].propi);
    };
    grid.SetNomTaula(S("KDART"));
    grid.SetColCount(n);
    grid.AplicaColWidthsiTitols();
    for (int c = 0; c < n; ++c)
        EXPECT_EQ(grid.Model()->headerData(c, Qt::Horizontal).toString(), S(casos[c].titol)) << c;
    // While the ids are shown on purpose the id stays.
    Idioma().SetMostraIDEnllocLang(1);
    grid.AplicaColWidthsiTitols();
    EXPECT_EQ(grid.Model()->headerData(2, Qt::Horizontal).toString(), S("9099"));
}

INSTANTIATE_TEST_SUITE_P(Motors, DBGridEmpresa, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);

}  // namespace
