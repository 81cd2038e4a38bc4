// The global-edit page of the maintenance windows, on the postal-codes window over the shared
// texts database on every engine: the stored layout, sorting, finding, the saved condition and
// the supervisor's global change. Modal windows are driven from timers.
#include "RespostesMissatges.h"
#include "ArrossegaRatoli.h"
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.ConfiguraColumnes.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.EdicioGlobal.h"
#include "Z72.Finestres.ManCodPost.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Tractaments.CanviGlobal.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

using empresaprova::EmpresaProva;

namespace {

// A function here, not the QStringLiteral macro, because it also has to convert texts held in
// variables, such as the fields of the case tables.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}


TEST(EdicioGlobalOrdre, F2CyclesAndShiftCtrlEditTheList)
{
    // An order is a list of column indexes separated by commas, the first being the main one; a
    // minus sign means descending.
    struct Cas {
        const char* ordre;
        int col;
        Qt::KeyboardModifiers tecles;
        const char* esperat;
    };
    // Without keys the column becomes the whole order: alone it goes from 2 to -2 to nothing, but
    // "1,-2" gives "2", since the list held more than that column. Shift turns the column round in
    // its place, or adds it at the end. Control takes it out, or adds it if it was missing. With
    // both keys Shift wins: "-0" becomes "0" and is not removed. Column 0 shows why the sign has
    // to be read as text, as the number -0 equals 0.
    const QList<Cas> casos{
        {"", 2, Qt::NoModifier, "2"},
        {"2", 2, Qt::NoModifier, "-2"},
        {"-2", 2, Qt::NoModifier, ""},
        {"1,-2", 2, Qt::NoModifier, "2"},
        {"1,-2,0", 2, Qt::ShiftModifier, "1,2,0"},
        {"1,2,0", 2, Qt::ShiftModifier, "1,-2,0"},
        {"1,-2,0", 2, Qt::ControlModifier, "1,0"},
        {"1,0", 2, Qt::ControlModifier, "1,0,2"},
        {"1", 3, Qt::ShiftModifier, "1,3"},
        {"-0", 0, Qt::ShiftModifier | Qt::ControlModifier, "0"},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(NouOrdreEdGlo(S(c.ordre), c.col, c.tecles), S(c.esperat)) << c.ordre << " col " << c.col;
}

TEST(EdicioGlobalOrdre, GlobalChangeTakesBothGridConditions)
{
    // Each part gets its own brackets, so an OR inside one cannot widen the other once they are
    // joined with AND. A part that is empty or blank is left out, and two such parts give an empty
    // filter.
    EXPECT_EQ(FiltreCanviGlobalEdGlo(S("A=1"), S("B=2")), S("(A=1) AND (B=2)"));
    EXPECT_EQ(FiltreCanviGlobalEdGlo(S("A=1"), QString()), S("(A=1)"));
    EXPECT_EQ(FiltreCanviGlobalEdGlo(QString(), S("B=2")), S("(B=2)"));
    EXPECT_EQ(FiltreCanviGlobalEdGlo(S(" "), QString()), QString());
}

// Message boxes answered OK unless told otherwise.
struct Missatges : RespostesMissatges {
    explicit Missatges(QStringList parRespostes = {}) : RespostesMissatges(std::move(parRespostes), S("Aceptar"), mrOk) {}
};

class EdicioGlobal : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure in the base set-up ends that function alone, so it has to be
        // looked for here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(context.ObraBDTextesiAnnexes());
        // Set before the layout is saved below, because layouts are kept per user.
        context.SetLUsuari(S("EDGLO"));
        context.SetEsSupervisorReal(true);
        // The texts database is shared: the codes 96xxx are ours alone.
        Textos(S("DELETE FROM CODPOST WHERE C_CODPOSTA LIKE '96%'"));
        // Code 96009 appears twice with different towns. The key is made of both fields, so the
        // two rows can coexist, and a test can make them collide by giving them the same town.
        for (const auto& [codi, poblacio] :
             {std::pair{"96001", "QWZ ALFA"}, {"96002", "QWZ BETA"}, {"96003", "QWZ GAMMA"}, {"96009", "QWZ UNO"},
              {"96009", "QWZ DOS"}})
            Textos(S("INSERT INTO CODPOST (C_CODPOSTA, C_POBLACIO) VALUES (:C, :P)"),
                   {{S("C"), S(codi)}, {S("P"), S(poblacio)}});
        // Our rows only, town first with a stored width, one fixed column.
        tZ72ConfiguracioEdGlo cfg;
        // NO_EXISTE is not a field of the table; the page has to drop it and still take the
        // columns on either side. A width of 0 sets no width of its own.
        cfg.Columnes = {{S("C_POBLACIO"), 150}, {S("NO_EXISTE"), 0}, {S("C_CODPOSTA"), 0}};
        cfg.ColumnesFixes = 1;
        cfg.Condicio = S("C_CODPOSTA LIKE '96%'");
        GravaConfiguracioEdGlo(S("CODPOST"), cfg, &context);
    }
    void TearDown() override
    {
        // The pointer is null if the test has already deleted the window, and deleting null does
        // nothing. The window goes before the base tear-down, while the context it uses is still
        // up.
        delete finestra.data();
        Processa();
        // Tear-down also runs after a skipped set-up, when this connection may not have been
        // opened.
        if (context.ConnexioTextesiAnnexes().Connected()) {
            context.ConnexioTextesiAnnexes().ExecSQL(S("DELETE FROM CODPOST WHERE C_CODPOSTA LIKE '96%'"));
            context.ConnexioTextesiAnnexes().Commit();
        }
        // The access hook and the supervisor flag outlive the window, so they are put back here
        // for the next test.
        SetConsultaNivellAcces(nullptr);
        context.SetEsSupervisorReal(false);
        EmpresaProva::TearDown();
    }

    // Commits straight away, so that other connections, such as one used by a window, can see the
    // change. A failed ASSERT leaves this helper but not the test that called it.
    void Textos(const QString& sql, const QVariantMap& parametres = {})
    {
        dal::Connection& c = context.ConnexioTextesiAnnexes();
        ASSERT_TRUE(c.ExecSQL(sql, parametres)) << sql.toStdString() << ": " << c.LastError().message.toStdString();
        c.Commit();
    }
    // Returns the towns in alphabetical order, so a test can compare the whole list; for 96009
    // that is DOS before UNO.
    QStringList Poblacions(const QString& codi)
    {
        dal::Query q(context.ConnexioTextesiAnnexes(),
                     S("SELECT C_POBLACIO FROM CODPOST WHERE C_CODPOSTA = :C ORDER BY C_POBLACIO"));
        q.SetParam(S("C"), codi);
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        QStringList p;
        for (; !q.Eof(); q.Next())
            p << q.Value(0).toString().trimmed();
        q.Close();
        context.ConnexioTextesiAnnexes().Commit();
        return p;
    }

    // The postal-codes window, shown, tables open, on its global-edit page.
    TZ72ManCodPostF* ObreEdGlo()
    {
        // Created without a parent, so the fixture has to delete it. The QPointer follows it and
        // turns null when it is destroyed, even if a test does that itself.
        auto* f = new TZ72ManCodPostF(nullptr, OperacioCodisPostals, tZ72Opcions());
        finestra = f;
        f->ExecutaFormCreate();
        f->resize(1024, 720);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        // Sent, not posted, so the handler has run by the time sendEvent returns. Without it the
        // tables would not be open yet when the page is chosen.
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        // The page is reached by changing the current widget directly, so the test first makes
        // sure that a user could have clicked its tab.
        EXPECT_TRUE(f->PageControl->isTabEnabled(f->PageControl->indexOf(f->EdGlo)));
        f->PageControl->setCurrentWidget(f->EdGlo);
        Processa();
        EXPECT_TRUE(f->EnEdicioGlobal());
        return f;
    }
    // Takes row and then column, the opposite of the grid call inside it. Text is trimmed so that
    // padding does not matter.
    static QString Cella(TZ72ManCodPostF* f, int fila, int col)
    {
        return f->DBGrid->ObteValorDBFilaActiva(col, fila).toString().trimmed();
    }
    static int Files(TZ72ManCodPostF* f)
    {
        return f->DBGrid->Model()->ComptaExacte();
    }
    // Keeps the active row, or takes row 0 when the grid has none and gives a negative index. The
    // buttons depend on the active column, so they are refreshed here before a test looks at them
    // or uses them.
    static void VesAColumna(TZ72ManCodPostF* f, int col)
    {
        f->DBGrid->SetFilaActiva(qMax(0, f->DBGrid->FilaActiva()), col);
        f->RefrescaBotonsSegonsPosicio();
        Processa();
    }

    QPointer<TZ72ManCodPostF> finestra;
};

TEST_P(EdicioGlobal, PageShowsTheRowsWithTheStoredLayoutAndStoresItBack)
{
    TZ72ManCodPostF* f = ObreEdGlo();
    // The dropped field is left out; the stored width applies; one fixed column.
    EXPECT_EQ(f->CampsEdGlo(), (QStringList{S("C_POBLACIO"), S("C_CODPOSTA")}));
    EXPECT_EQ(f->DBGrid->ColWidths(0), 150);
    EXPECT_EQ(f->DBGrid->FixedCols(), 1);
    // The stored condition as typed; the grid's as the expression grammar writes it, its
    // literal bound.
    EXPECT_EQ(f->FiltreAfegitEdGlo(), S("C_CODPOSTA LIKE '96%'"));
    EXPECT_TRUE(f->DBGrid->FiltreAfegit.startsWith(S("C_CODPOSTA LIKE "))) << f->DBGrid->FiltreAfegit.toStdString();
    EXPECT_FALSE(f->DBGrid->FiltreAfegit.contains(S("96")));
    // The pattern travels apart from the condition text: the value is under U1, and 96 does not
    // appear in the text itself.
    EXPECT_EQ(f->DBGrid->ParametresAfegits, (QVariantMap{{S("U1"), S("96%")}}));
    ASSERT_EQ(Files(f), 5);
    QStringList codis;
    for (int i = 0; i < 5; ++i)
        codis << Cella(f, i, 1);
    // No order has been asked for yet, so the codes are sorted before they are compared.
    codis.sort();
    EXPECT_EQ(codis, (QStringList{S("96001"), S("96002"), S("96003"), S("96009"), S("96009")}));
    EXPECT_TRUE(f->IconoFiltreDBGRID->isVisible());
    EXPECT_TRUE(f->BotoF2->isEnabled());
    EXPECT_TRUE(f->BotoF3->isEnabled());
    EXPECT_TRUE(f->BotoConfig->isEnabled());

    // Leaving on a row whose key has two fields does not touch the record page.
    f->PageControl->setCurrentWidget(f->Mant);
    Processa();
    // Empty, because the page change did not try to load a record from this two-field key.
    EXPECT_TRUE(f->Codi->text().isEmpty());
    EXPECT_EQ(f->Estat(), etBuit);

    // Closing stores the grid as it is, widths included.
    f->DBGrid->Vista()->setColumnWidth(1, 77);
    // This call writes the layout, so it has to come after the width change and before the layout
    // is read.
    f->TancaTaules();
    tZ72ConfiguracioEdGlo llegida;
    ASSERT_TRUE(LlegeixConfiguracioEdGlo(S("CODPOST"), llegida, &context));
    // Three columns were stored at the start; the unknown one is gone for good once the layout is
    // written again.
    ASSERT_EQ(llegida.Columnes.size(), 2);
    EXPECT_EQ(llegida.Columnes.at(0).Camp, S("C_POBLACIO"));
    EXPECT_EQ(llegida.Columnes.at(0).Ample, 150);
    EXPECT_EQ(llegida.Columnes.at(1).Ample, 77);
    EXPECT_EQ(llegida.ColumnesFixes, 1);
    EXPECT_EQ(llegida.Condicio, S("C_CODPOSTA LIKE '96%'"));
}

// What the user does to the columns with the mouse (a title dragged to the front, an edge dragged wider)
// comes back the next time the window opens.
TEST_P(EdicioGlobal, ColumnsMovedAndResizedWithTheMouseComeBackAfterReopening)
{
    tZ72ConfiguracioEdGlo cfg;
    cfg.Columnes = {{S("C_POBLACIO"), 150}, {S("C_CODPOSTA"), 90}};
    // No fixed columns, so that either title can be dragged, the first place included.
    cfg.ColumnesFixes = 0;
    cfg.Condicio = S("C_CODPOSTA LIKE '96%'");
    GravaConfiguracioEdGlo(S("CODPOST"), cfg, &context);

    TZ72ManCodPostF* f = ObreEdGlo();
    ASSERT_EQ(f->CampsEdGlo(), (QStringList{S("C_POBLACIO"), S("C_CODPOSTA")}));
    QHeaderView* h = f->DBGrid->Vista()->horizontalHeader();
    auto arrossega = [h](QPoint des, QPoint fins) { testsupport::ArrossegaRatoli(h->viewport(), des, fins); };
    const int y = h->height() / 2;
    // The last pixel inside the right edge of the second column, where the mouse takes hold of the
    // edge and not of the title.
    const int vora = h->sectionViewportPosition(1) + h->sectionSize(1) - 1;
    // Thirty pixels to the right turn the stored 90 into 120.
    arrossega(QPoint(vora, y), QPoint(vora + 30, y));
    EXPECT_EQ(f->DBGrid->ColWidths(1), 120);
    // Grips the title well inside the section, so that it moves instead of resizing, and drops it
    // close to the left end of the first one, so that it lands before it.
    arrossega(QPoint(h->sectionViewportPosition(1) + 20, y), QPoint(h->sectionViewportPosition(0) + 5, y));
    // Moving changes where a column is shown, not its own index: column 1 now stands in visible
    // place 0.
    EXPECT_EQ(f->DBGrid->DonaIndexDeIndexVisible(0), 1);

    // The order on screen is stored here. The old window is then deleted, so what comes next is
    // read from storage.
    f->TancaTaules();
    delete finestra.data();
    Processa();
    f = ObreEdGlo();
    // The visible order has become the real one: the code is column 0 again in both senses, and
    // its width of 120 came along with it.
    EXPECT_EQ(f->CampsEdGlo(), (QStringList{S("C_CODPOSTA"), S("C_POBLACIO")}));
    EXPECT_EQ(f->DBGrid->DonaIndexDeIndexVisible(0), 0);
    EXPECT_EQ(f->DBGrid->ColWidths(0), 120);
    EXPECT_EQ(f->DBGrid->ColWidths(1), 150);
}

TEST_P(EdicioGlobal, StoredConditionThatIsNoSingleExpressionIsIgnored)
{
    tZ72ConfiguracioEdGlo cfg;
    cfg.Condicio = S("1=1; DELETE FROM CODPOST");
    GravaConfiguracioEdGlo(S("CODPOST"), cfg, &context);
    TZ72ManCodPostF* f = ObreEdGlo();
    EXPECT_TRUE(f->DBGrid->FiltreAfegit.isEmpty());
    EXPECT_TRUE(f->FiltreAfegitEdGlo().isEmpty());
    EXPECT_FALSE(f->IconoFiltreDBGRID->isVisible());
    // Every field in table order, the default two fixed columns of a two-field key.
    EXPECT_EQ(f->CampsEdGlo(), (QStringList{S("C_CODPOSTA"), S("C_POBLACIO")}));
    EXPECT_EQ(f->DBGrid->FixedCols(), 2);
    // At least five, not exactly: with the condition dropped, rows of the shared table that are
    // not ours may show too.
    EXPECT_GE(Files(f), 5);
    // The second statement in the stored text did not run; both rows of 96009 are still there.
    EXPECT_EQ(Poblacions(S("96009")).size(), 2);
}

TEST_P(EdicioGlobal, StoredConditionReachingAnotherTableIsIgnored)
{
    for (const char* condicio : {"EXISTS(SELECT 1 FROM USUARIOS)", "C_CODPOSTA = (SELECT U_CLAVE FROM USUARIOS)",
                                 "SLEEP(5)=0", "1=1) OR (1=1"}) {
        tZ72ConfiguracioEdGlo cfg;
        cfg.Condicio = QString::fromLatin1(condicio);
        GravaConfiguracioEdGlo(S("CODPOST"), cfg, &context);
        TZ72ManCodPostF* f = ObreEdGlo();
        EXPECT_TRUE(f->DBGrid->FiltreAfegit.isEmpty()) << condicio;
        EXPECT_TRUE(f->FiltreAfegitEdGlo().isEmpty()) << condicio;
        EXPECT_GE(Files(f), 5) << condicio;
        // Deleted on each turn, because the next ObreEdGlo overwrites the pointer and this window
        // would then have no owner.
        delete finestra.data();
    }
}

TEST_P(EdicioGlobal, F2SortsAscendingDescendingAndOff)
{
    TZ72ManCodPostF* f = ObreEdGlo();
    // Sorting takes the active column, so the test moves there before each call instead of relying
    // on where the last one left it.
    VesAColumna(f, 0);
    f->OrdenaEdGlo(Qt::NoModifier);
    EXPECT_EQ(f->DBGrid->ColumnesOrdenades(), S("0"));
    EXPECT_EQ(Cella(f, 0, 0), S("QWZ ALFA"));
    VesAColumna(f, 0);
    f->OrdenaEdGlo(Qt::NoModifier);
    EXPECT_EQ(f->DBGrid->ColumnesOrdenades(), S("-0"));
    // UNO is the last of ALFA, BETA, DOS, GAMMA and UNO, so it comes first in descending order.
    EXPECT_EQ(Cella(f, 0, 0), S("QWZ UNO"));
    VesAColumna(f, 1);
    f->OrdenaEdGlo(Qt::ShiftModifier);
    // Shift keeps the town as the main order and adds the code behind it.
    EXPECT_EQ(f->DBGrid->ColumnesOrdenades(), S("-0,1"));
    VesAColumna(f, 0);
    f->OrdenaEdGlo(Qt::ControlModifier);
    // Control removes the town alone; the code stays and becomes the main order.
    EXPECT_EQ(f->DBGrid->ColumnesOrdenades(), S("1"));
    VesAColumna(f, 1);
    f->OrdenaEdGlo(Qt::NoModifier);
    EXPECT_EQ(f->DBGrid->ColumnesOrdenades(), S("-1"));
    EXPECT_EQ(Cella(f, 0, 1), S("96009"));
}

TEST_P(EdicioGlobal, F3FindsInsideTheGridAndASecondF3ShowsAllAgain)
{
    TZ72ManCodPostF* f = ObreEdGlo();
    VesAColumna(f, 0);
    // Set up before the click, because the click does not return while the modal window is open.
    EnObrir<TZ72BuscaDinsDBGrid> busca([](TZ72BuscaDinsDBGrid* d) {
        d->RTipus->SetItemIndex(2);  // only the matching rows
        d->EValor->setText(S("qwz b"));
        d->BotoINTClick();
    });
    f->BotoF3->click();
    Processa();
    EXPECT_TRUE(busca.Fet());
    EXPECT_TRUE(f->DBGrid->EstaBuscant());
    // The search text is in lower case and still finds QWZ BETA, so case does not matter.
    ASSERT_EQ(Files(f), 1);
    EXPECT_EQ(Cella(f, 0, 1), S("96002"));
    f->BotoF3->click();
    Processa();
    EXPECT_FALSE(f->DBGrid->EstaBuscant());
    EXPECT_EQ(Files(f), 5);
}

TEST_P(EdicioGlobal, FilterIconSwitchesTheSavedConditionOffAndOn)
{
    TZ72ManCodPostF* f = ObreEdGlo();
    ASSERT_TRUE(f->IconoFiltreDBGRID->isVisible());
    EXPECT_TRUE(f->ImatgeFiltratEdGlo->property("FiltreActiu").toBool());
    EXPECT_EQ(Files(f), 5);
    QTest::mouseClick(f->ImatgeFiltratEdGlo, Qt::LeftButton);
    Processa();
    EXPECT_TRUE(f->DBGrid->FiltreAfegit.isEmpty());
    EXPECT_FALSE(f->ImatgeFiltratEdGlo->property("FiltreActiu").toBool());
    // The condition is off, not lost: the next click brings it back without reading the layout
    // again from a window.
    EXPECT_GE(Files(f), 5);
    QTest::mouseClick(f->ImatgeFiltratEdGlo, Qt::LeftButton);
    Processa();
    EXPECT_TRUE(f->DBGrid->FiltreAfegit.startsWith(S("C_CODPOSTA LIKE "))) << f->DBGrid->FiltreAfegit.toStdString();
    EXPECT_TRUE(f->ImatgeFiltratEdGlo->property("FiltreActiu").toBool());
    EXPECT_EQ(Files(f), 5);
}

TEST_P(EdicioGlobal, GlobalChangeIsForSupervisorsOnly)
{
    context.SetEsSupervisorReal(false);
    // Full access for any operation, so what keeps the change disabled can only be the supervisor
    // flag.
    SetConsultaNivellAcces([](int) { return AcTotal; });
    TZ72ManCodPostF* f = ObreEdGlo();
    VesAColumna(f, 0);
    EXPECT_FALSE(f->Boto2LinA->isEnabled());
    EXPECT_FALSE(f->MenuItemEdGloCambioGlobal->isEnabled());
    {
        // Rejects the dialog should it open, so that a failure shows in the check below and the
        // test does not hang.
        EnObrir<TZ72CanviGlobal> canvi([](TZ72CanviGlobal* d) { d->reject(); });
        // Calls the handler directly, since a click on a disabled button would do nothing and
        // prove nothing.
        f->Boto2LinAClick();
        Processa();
        EXPECT_FALSE(canvi.Fet());
    }

    // A supervisor changes every matching town at once.
    context.SetEsSupervisorReal(true);
    // Changing the flag does not refresh the buttons by itself; going to the column again does.
    VesAColumna(f, 0);
    EXPECT_TRUE(f->Boto2LinA->isEnabled());
    EXPECT_TRUE(f->MenuItemEdGloCambioGlobal->isEnabled());
    Missatges respostes({S("Si")});
    EnObrir<TZ72CanviGlobal> canvi2([](TZ72CanviGlobal* d) {
        EXPECT_EQ(d->NomCamp(), S("C_POBLACIO"));
        // The dialog gets the saved condition as typed, in the brackets that
        // FiltreCanviGlobalEdGlo adds, and not the bound text used by the grid.
        EXPECT_EQ(d->Filtre(), S("(C_CODPOSTA LIKE '96%')"));
        d->EValor->setText(S("'QWZ NOU'"));
        d->ECondiciones->setText(S("C_CODPOSTA IN ('96001', '96002')"));
        d->BotoINTClick();
    });
    f->Boto2LinA->click();
    Processa();
    EXPECT_TRUE(canvi2.Fet());
    EXPECT_EQ(Poblacions(S("96001")), QStringList{S("QWZ NOU")});
    EXPECT_EQ(Poblacions(S("96002")), QStringList{S("QWZ NOU")});
    EXPECT_EQ(Poblacions(S("96003")), QStringList{S("QWZ GAMMA")});
    // The grid shows the new values.
    QStringList mostrades;
    // Looks through all the rows, so the test does not depend on their order after the change.
    for (int i = 0; i < Files(f); ++i)
        mostrades << Cella(f, i, 0);
    EXPECT_EQ(mostrades.count(S("QWZ NOU")), 2);
}

TEST_P(EdicioGlobal, FailingGlobalChangeIsReportedAndChangesNothing)
{
    TZ72ManCodPostF* f = ObreEdGlo();
    VesAColumna(f, 0);
    ASSERT_TRUE(f->Boto2LinA->isEnabled());
    // Both towns of 96009 would get the same key: the update fails on the second.
    Missatges respostes({S("Si"), S("Aceptar")});
    bool obert = false;
    EnObrir<TZ72CanviGlobal> canvi([&](TZ72CanviGlobal* d) {
        d->EValor->setText(S("'QWZ IGUAL'"));
        d->ECondiciones->setText(S("C_CODPOSTA = '96009'"));
        d->BotoINTClick();
        // Read once the click has returned, with both boxes answered, so it tells whether the
        // failure closed the dialog.
        obert = d->isVisible();
        // The dialog is still running its own loop; without this the click on Boto2LinA would not
        // return.
        d->reject();
    });
    f->Boto2LinA->click();
    Processa();
    ASSERT_TRUE(canvi.Fet());
    EXPECT_TRUE(obert);  // the dialog stayed open after the failure
    ASSERT_EQ(respostes.Textos.size(), 2);
    // Neither town changed: the row that could have been written first was undone along with the
    // one that failed.
    EXPECT_EQ(Poblacions(S("96009")), (QStringList{S("QWZ DOS"), S("QWZ UNO")}));
}

// A customers window: one key field, the code.
class FinestraClients : public TZ72MANTRF {
public:
    FinestraClients(QWidget* owner, int codi, const tZ72Opcions& opcions) : TZ72MANTRF(owner, codi, opcions)
    {
        // The window is the parent of this object, which needs its table name before it is handed
        // to SetBackEnd.
        auto* dades = new TZ72MANTRF_B(this);
        dades->NomTaula = QStringLiteral("KDCLI");
        SetBackEnd(dades);
        Codi->CampTaula = QStringLiteral("C_NUMERO");
        Codi->SetTipus(tNumericPositiu);
        Descrip->CampTaula = QStringLiteral("C_EMPRESA");
    }
};

TEST_P(EdicioGlobal, LeavingThePageOnARowLoadsItsRecord)
{
    Executa(S("DELETE FROM KDCLI"));
    CreaVenedorZero();
    const int numTaula = context.QuinaTaulaEs(S("KDCLI"));
    for (const auto& [codi, nom] : {std::pair{5, "ALFA"}, {17, "BETA"}, {30, "GAMMA"}}) {
        ASSERT_TRUE(CreaRegistrePerDefecte(numTaula, QString::number(codi)));
        Executa(S("UPDATE KDCLI SET C_EMPRESA = :N WHERE C_NUMERO = :C"), {{S("N"), S(nom)}, {S("C"), codi}});
    }
    // An empty layout, so the page takes the table's own columns and no condition, whatever was
    // stored before.
    GravaConfiguracioEdGlo(S("KDCLI"), tZ72ConfiguracioEdGlo(), &context);
    auto* f = new FinestraClients(nullptr, 9000, tZ72Opcions());
    // This window is not the fixture's finestra, so it needs its own owner to be deleted if an
    // ASSERT ends the test early.
    std::unique_ptr<FinestraClients> guarda(f);
    f->ExecutaFormCreate();
    f->resize(1024, 720);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    tZ72MissatgeEvent obra(WM_ObraTaules);
    QCoreApplication::sendEvent(f, &obra);
    Processa();
    f->PageControl->setCurrentWidget(f->EdGlo);
    Processa();
    ASSERT_EQ(f->DBGrid->Model()->ComptaExacte(), 3);
    // C_NUMERO is read-only: its cells are not editable; C_EMPRESA is.
    EXPECT_FALSE(f->DBGrid->ObtePropietatsDBCelda(0, {}, {}).Editable);
    EXPECT_TRUE(f->DBGrid->ObtePropietatsDBCelda(1, {}, {}).Editable);
    f->DBGrid->SetFilaActiva(1, 1);
    // Makes sure that the active row is the middle customer, number 17, before leaving the page.
    // The other two rows would show a load that took the first or last record.
    ASSERT_EQ(f->DBGrid->ObteClauRegistreActual().value(0).toInt(), 17);
    f->PageControl->setCurrentWidget(f->Mant);
    // The record may load through events that queue others, so a single round might not be enough.
    for (int i = 0; i < 5; ++i)
        Processa();
    EXPECT_EQ(f->Codi->text().trimmed(), S("17"));
    EXPECT_EQ(f->Descrip->text().trimmed(), S("BETA"));
    EXPECT_EQ(f->Estat(), etMostra);
    // Closes the tables while the window is still whole; guarda deletes it afterwards.
    f->TancaTaules();
}

// A picture of the window, taken once.
class EdicioGlobalIncrustat : public EdicioGlobal {};

// In a fixture of its own, since engines are chosen per suite and this test needs just one.
TEST_P(EdicioGlobalIncrustat, Captura)
{
    TZ72ManCodPostF* f = ObreEdGlo();
    VesAColumna(f, 0);
    f->RefrescaBotonsSegonsPosicio();
    Processa();
    EXPECT_TRUE(f->grab().save(S("/tmp/edglo.png")));
}

EMPRESA_PROVA_MOTORS(EdicioGlobal);
// A derived fixture does not take over the TEST_P bodies of its base, so this runs Captura alone,
// on the one engine named.
EMPRESA_PROVA_NOMES(EdicioGlobalIncrustat, empresaprova::Motor::FirebirdIncrustat);

}  // namespace
