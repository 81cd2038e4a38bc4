// The lookup dispatcher: which picker, table, filters and start value each code prepares, and
// the chosen value written back into the focused control.
#include "EmpresaProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Tractaments.AssistentFormaCobro.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace empresaprova;

namespace {

// "CAMP op valor" for each filter; " or" marks a condition joined with OR.
QString DescriuFiltres(const QList<tZ72ConficioFiltreBusca>& filtres)
{
    QStringList parts;
    for (const auto& f : filtres) {
        // Indexed by the condition's enum value, so the signs must follow the order of the enum,
        // with one for each condition that the filters can hold.
        static const char* ops[] = {">=", "<=", "=", "<>", "!", "~"};
        QString valor = f.Valor.toString();
        // This condition holds a list of two limits instead of one value; they are written as
        // low-high, as in S_NUMERO!00000000-59999999.
        if (f.Condicio == tcf_NoEntre)
            valor = f.Valor.toList().value(0).toString() + QLatin1Char('-') + f.Valor.toList().value(1).toString();
        parts << f.Camp + QString::fromLatin1(ops[f.Condicio]) + valor +
                     (f.OperadorBoolea == tobcf_or ? QStringLiteral(" or") : QString());
    }
    return parts.join(QLatin1Char(';'));
}

class BuscaF3 : public EmpresaProva {
protected:
    // Switches prospective customers on or off and sets the first number that belongs to them. The
    // context is refreshed after the update, because the dispatcher is given the context and not
    // the table.
    void PosaPreclients(bool actius, int primer)
    {
        Executa(QStringLiteral("UPDATE KDINI SET I_PRECLI = :P, I_NPRECLI = :N"),
                {{QStringLiteral("P"), actius ? QStringLiteral("S") : QStringLiteral("N")}, {QStringLiteral("N"), primer}});
        context.RefrescaValorsTaulaINI();
    }
};

// PreparaBuscaF3 only fills in a description of the search and opens no window, so each code's
// choice of tables, filters and result can be compared as text.
TEST_P(BuscaF3, DispatchTableGivesPickerTableFiltersAndSearchColumn)
{
    // With prospective customers off, code 10038 and the text 600 give KDCLI alone.
    // CustomersAndSuppliersFollowTheNumber turns them on, and the same text then puts KDPCL first.
    PosaPreclients(false, 0);
    struct Cas {
        int codi;
        int par2;
        const char* text;
        const char* taules;
        const char* camp;
        const char* filtres;
        bool f2;
        tZ72ValorBuscaF3 resultat;
    };
    using R = tZ72ValorBuscaF3;
    // The second number refines some codes: 10136 filters on section 0 or 3 according to it. Code
    // 10007 excludes two ranges, which leaves 60000000 to 79999999 between them. Columna2 marks
    // the codes that return the second column instead of the key value.
    const Cas casos[] = {
        {10000, 0, "", "JXSBC", "S_NUMERO", "S_NUMERO>=52000000;S_NUMERO<=57999999", false, R::Valor},
        {10007, 0, "", "JXSBC", "S_NUMERO", "S_NUMERO!00000000-59999999;S_NUMERO!80000000-99999999", false, R::Valor},
        {10026, 1, "", "KDCLI", "C_EMPRESA", "", true, R::Columna2},
        {10056, 0, "LECHE", "KDART", "A_DESCRIP", "", false, R::Columna2},
        {10293, 0, "", "WBTRA", "T_NOMBRE", "", false, R::Columna2},
        {10034, 0, "", "KDART", "", "A_ESCAND=S", false, R::Valor},
        {10135, 1, "", "KDART", "", "A_SECCION>=100", true, R::Valor},
        {10136, 0, "", "KDART", "", "A_SECCION=0", false, R::Valor},
        {10136, 3, "", "KDART", "", "A_SECCION=3", true, R::Valor},
        {10040, 0, "", "KDPRO", "", "P_NUMERO>=1", false, R::Valor},
        {10067, 0, "", "KDVEN", "", "V_NUMERO=2 or;V_NUMERO=4 or;V_NUMERO=5 or;V_NUMERO=6 or", false, R::Valor},
        {10059, 0, "", "KDCLI", "", "C_NUMERO=0 or", false, R::Valor},
        {10038, 0, "600", "KDCLI", "", "", false, R::Valor},
        {10039, 0, "", "KDCLI", "", "C_NUMERO>=1", false, R::Valor},
        {10099, 1, "", "PERIODOS", "PERIODO", "", false, R::Valor},
        {10331, 1, "", "NIFCLI", "NIF", "", false, R::Columna2},
        {10150, 1, "", "PAISUE", "", "", true, R::Valor},
    };
    QWidget finestra;
    tZ72Edit F(&finestra);
    const size_t longitud = context.Taules.size();
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.codi);
        F.setText(QString::fromLatin1(c.text));
        {
            // Lives in a block of its own because its destructor takes out of the dictionary what
            // the code put there; the size is compared once the block has ended.
            tZ72PreparacioBuscaF3 p;
            // -1 means that a search is ready to be opened. Other results are final replies, such
            // as BuscaF3Res or BuscaF3NoIniciada, and leave nothing to open.
            ASSERT_EQ(PreparaBuscaF3(c.codi, c.par2, &F, context, p), -1);
            EXPECT_EQ(p.Taules.join(QLatin1Char(',')), QString::fromLatin1(c.taules));
            EXPECT_EQ(p.CampCerca, QString::fromLatin1(c.camp));
            EXPECT_EQ(DescriuFiltres(p.FiltresExterns), QString::fromLatin1(c.filtres));
            EXPECT_EQ(p.MostrarF2, c.f2);
            EXPECT_EQ(p.Resultat, c.resultat);
            EXPECT_EQ(p.ValorInicial, QString::fromLatin1(c.text));
            // A table in memory needs its own connection, so the two are either both set or both
            // null.
            EXPECT_EQ(p.TaulaMemoria != nullptr, p.ConnexioEspecial != nullptr);
        }
        // Whatever the code added to the dictionary is gone with the request.
        EXPECT_EQ(context.Taules.size(), longitud);
    }
    tZ72PreparacioBuscaF3 p;
    PreparaBuscaF3(10059, 0, &F, context, p);
    // The list travels apart from the filters: those of 10059 hold only the condition C_NUMERO=0.
    EXPECT_EQ(p.MostrarClientsDeVenedor, QStringLiteral("4,5,6"));
    tZ72PreparacioBuscaF3 p2;
    PreparaBuscaF3(10136, 4, &F, context, p2);
    // With 4 the code asks for the section filter to be kept, whereas 0 and 3 in the table above
    // ask for a section of their own.
    EXPECT_TRUE(p2.MantenirFiltreSeccionsArticles);
}

TEST_P(BuscaF3, DictionaryIndexesAndCodesWithNothingBehindThem)
{
    // Codes below the size of the dictionary are indexes into it, so the last valid one is the
    // size minus one. No control is needed for them, hence the null.
    const int ultim = int(context.Taules.size()) - 1;
    tZ72PreparacioBuscaF3 p;
    ASSERT_EQ(PreparaBuscaF3(ultim, 0, nullptr, context, p), -1);
    EXPECT_EQ(p.Taules, QStringList{context.Taules.back().Nom});
    const int kdart = context.QuinaTaulaEs(QStringLiteral("KDART"));
    tZ72PreparacioBuscaF3 art;
    ASSERT_EQ(PreparaBuscaF3(kdart, 0, nullptr, context, art), -1);
    EXPECT_EQ(art.Taules, QStringList{QStringLiteral("KDART")});
    // One past the last index, a negative number and an unused high code all get the same reply.
    for (int codi : {ultim + 1, -1, 10999}) {
        tZ72PreparacioBuscaF3 res;
        EXPECT_EQ(PreparaBuscaF3(codi, 0, nullptr, context, res), BuscaF3Res) << codi;
    }
    // The accounting database is not there: 10008 cannot start, 10041 lists the built-in chart.
    tZ72PreparacioBuscaF3 comptes;
    EXPECT_EQ(PreparaBuscaF3(10008, 0, nullptr, context, comptes), BuscaF3NoIniciada);
    // Unlike 10008, this code has something to fall back on: it serves the same table name, JXSBC,
    // from memory.
    tZ72PreparacioBuscaF3 pla;
    ASSERT_EQ(PreparaBuscaF3(10041, 0, nullptr, context, pla), -1);
    EXPECT_EQ(pla.Taules, QStringList{QStringLiteral("JXSBC")});
    EXPECT_EQ(pla.CampCerca, QStringLiteral("S_NUMERO"));
    EXPECT_TRUE(pla.TaulaMemoria != nullptr);
    // Lots without a usable focused control.
    tZ72PreparacioBuscaF3 lots;
    EXPECT_EQ(PreparaBuscaF3(10043, 0, nullptr, context, lots), BuscaF3NoIniciada);
}

TEST_P(BuscaF3, PromptReferenceNarrowsArticles)
{
    QWidget finestra;
    tZ72Preg preg(&finestra);
    // The dispatcher is given only the prompt's inner editor and finds the prompt, with its type
    // and reference, from there. The blanks around 12 are dropped.
    preg.SetTipus(tZ72PregKDARTdeSeccio);
    preg.Seccion_o_Departamento_o_Articulo_o_Convenio = QStringLiteral(" 12 ");
    tZ72PreparacioBuscaF3 seccio;
    PreparaBuscaF3(10036, 0, preg.Editor(), context, seccio);
    EXPECT_EQ(DescriuFiltres(seccio.FiltresExterns), QStringLiteral("A_SECCION=12"));

    preg.SetTipus(tZ72PregKDARTdeDepartament);
    preg.Seccion_o_Departamento_o_Articulo_o_Convenio = QStringLiteral("3");
    tZ72PreparacioBuscaF3 dep;
    PreparaBuscaF3(10037, 0, preg.Editor(), context, dep);
    // A department covers a hundred sections: 3 becomes 3 * 100 = 300 up to 399.
    EXPECT_EQ(DescriuFiltres(dep.FiltresExterns), QStringLiteral("A_SECCION>=300;A_SECCION<=399"));

    // A prompt of another type, or no reference: no filters.
    tZ72PreparacioBuscaF3 cap;
    // The prompt is still of the department type with reference 3, but 10036 asks for the section
    // type, so the reference is ignored.
    PreparaBuscaF3(10036, 0, preg.Editor(), context, cap);
    EXPECT_TRUE(cap.FiltresExterns.isEmpty());
}

// One box holds both customers and suppliers, told apart by sign. A minus puts KDPRO first and is
// removed from the start value, so -12 searches for 12; a supplier that is picked gets the minus
// back.
TEST_P(BuscaF3, CustomersAndSuppliersFollowTheNumber)
{
    QWidget finestra;
    tZ72Edit F(&finestra);
    struct Cas {
        bool preclients;
        const char* text;
        const char* taules;
        const char* inici;
    };
    // The first prospective number is 500, so 3 puts KDCLI first and 600 puts KDPCL first. When
    // they are switched off, KDPCL is not offered at all, whatever the number.
    const Cas casos[] = {
        {false, "-12", "KDPRO,KDCLI", "12"}, {false, "7", "KDCLI,KDPRO", "7"},
        {true, "-3", "KDPRO,KDCLI,KDPCL", "3"}, {true, "3", "KDCLI,KDPCL,KDPRO", "3"},
        {true, "600", "KDPCL,KDCLI,KDPRO", "600"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.text);
        PosaPreclients(c.preclients, 500);
        F.setText(QString::fromLatin1(c.text));
        tZ72PreparacioBuscaF3 p;
        ASSERT_EQ(PreparaBuscaF3(10050, 0, &F, context, p), -1);
        EXPECT_EQ(p.Taules.join(QLatin1Char(',')), QString::fromLatin1(c.taules));
        EXPECT_EQ(p.ValorInicial, QString::fromLatin1(c.inici));
        // The filter names a field of suppliers and is the same for each order of the tables.
        EXPECT_EQ(DescriuFiltres(p.FiltresExterns), QStringLiteral("P_NUMERO>=1"));
        // A supplier comes back negative, a customer as it is.
        EXPECT_EQ(ValorResultatBuscaF3(p, QStringLiteral("12"), {}, QStringLiteral("KDPRO")), QStringLiteral("-12"));
        EXPECT_EQ(ValorResultatBuscaF3(p, QStringLiteral("7"), {}, QStringLiteral("KDCLI")), QStringLiteral("7"));
    }
    // Prospective customers first when the number is one of theirs.
    PosaPreclients(true, 500);
    F.setText(QStringLiteral("600"));
    tZ72PreparacioBuscaF3 p;
    PreparaBuscaF3(10038, 0, &F, context, p);
    EXPECT_EQ(p.Taules.join(QLatin1Char(',')), QStringLiteral("KDPCL,KDCLI"));
    // 20 is below 500, so ordinary customers come first again. Code 10038 follows the same rule as
    // 10050 but offers no suppliers.
    F.setText(QStringLiteral("20"));
    tZ72PreparacioBuscaF3 q;
    PreparaBuscaF3(10038, 0, &F, context, q);
    EXPECT_EQ(q.Taules.join(QLatin1Char(',')), QStringLiteral("KDCLI,KDPCL"));
}

// The box may hold an amount with the payment method after it. The amount is put aside, the
// letters start the search, and the pick takes their place: 12.50EF searches for EF and becomes
// 12.50TA when TA is chosen.
TEST_P(BuscaF3, PaymentMethodAfterAnAmount)
{
    QWidget finestra;
    tZ72Edit F(&finestra);
    // The separator is asked for rather than written, so the test holds whichever one is in use.
    const QString sep = QString(DonaSeparadorDecimal());
    struct Cas {
        QString text, inici, resultat;
    };
    // With no letters the search starts empty and the pick is appended. In -5V the V belongs to
    // the part that is kept, so the start value is empty and the result is -5VTA.
    const Cas casos[] = {
        {QStringLiteral("12") + sep + QStringLiteral("50EF"), QStringLiteral("EF"), QStringLiteral("12") + sep + QStringLiteral("50TA")},
        {QStringLiteral("12") + sep + QStringLiteral("50"), QString(), QStringLiteral("12") + sep + QStringLiteral("50TA")},
        {QStringLiteral("-5V"), QString(), QStringLiteral("-5VTA")},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.text.toStdString());
        F.setText(c.text);
        tZ72PreparacioBuscaF3 p;
        ASSERT_EQ(PreparaBuscaF3(10138, 0, &F, context, p), -1);
        EXPECT_EQ(p.Taules, QStringList{QStringLiteral("MCB")});
        EXPECT_EQ(p.ValorInicial, c.inici);
        EXPECT_EQ(ValorResultatBuscaF3(p, QStringLiteral("TA"), {}, QStringLiteral("MCB")), c.resultat);
    }
}

TEST_P(BuscaF3, ChosenValueGoesIntoTheFocusedControl)
{
    QWidget finestra;
    auto* layout = new QVBoxLayout(&finestra);
    auto* edit = new tZ72Edit(&finestra);
    layout->addWidget(edit);
    auto* grid = new tZ72StringGrid(&finestra);
    layout->addWidget(grid);
    // Without these properties the cell would not take an editor, and the grid half of the test
    // depends on one being open.
    grid->OnObtePropietatsCelda = [](tZ72GridAbstracte*, int, int, tZ72GridPropietatsCelda& p) {
        p.Enabled = true;
        p.Editable = true;
        p.Visible = true;
        p.Longitud = 10;
    };
    grid->SetColCount(2);
    grid->SetRowCount(3);
    finestra.resize(400, 300);
    finestra.show();
    // A widget gets the keyboard focus only in an active window, so the window is shown and
    // activated before focus is given.
    QApplication::setActiveWindow(&finestra);
    QCoreApplication::processEvents();

    // An edit takes the text and, for a WBCTR row, the line number in its tag.
    EXPECT_TRUE(EscriuResultatBuscaF3(edit, QStringLiteral("0001"), 7));
    EXPECT_EQ(edit->text(), QStringLiteral("0001"));
    EXPECT_EQ(edit->property("Tag").toInt(), 7);

    // The cell site of a grid: the value goes into the cell's editor.
    grid->SetFocus();
    // The order counts: the grid has the focus, the cell is chosen, and only then is its editor
    // opened. The assert below stops the test if there is no editor to write to.
    grid->Posiciona(1, 1);
    grid->EntraACellActual();
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid->MostrantInplaceEdit());
    EXPECT_TRUE(EscriuResultatBuscaF3(grid->Site(), QStringLiteral("AN")));
    EXPECT_EQ(grid->InplaceEdit()->text(), QStringLiteral("AN"));
    // With the editor closed (a cell that takes none) the cell is left as it is.
    ASSERT_TRUE(grid->AmagaEditor(false));
    EXPECT_FALSE(EscriuResultatBuscaF3(grid->Site(), QStringLiteral("ZZ")));
    EXPECT_NE(grid->Cells(1, 1), QStringLiteral("ZZ"));

    // Something that holds no value is left alone.
    QWidget altre;
    EXPECT_FALSE(EscriuResultatBuscaF3(&altre, QStringLiteral("X")));
}

// The modal window of class T once the posted work of its showing has run.
template <class T>
T* FinestraModal()
{
    // Events are processed before each look, so even a window that is already up gets one turn for
    // its posted work. After 20 turns without a window of the class the result is null, which
    // callers assert on.
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()))
            return w;
    }
    return nullptr;
}

// The search window that is up, with its grid opened (the window opens it from a posted event).
TZ72FinestraBuscar* FinestraBuscarOberta()
{
    auto* w = FinestraModal<TZ72FinestraBuscar>();
    // Waits for the grid's model to become active, again for 20 turns at most. A null window skips
    // the loop and is returned as it is.
    for (int i = 0; w && i < 20 && !w->DBGrid->Model()->Active(); ++i)
        QApplication::processEvents();
    return w;
}

TEST_P(BuscaF3, SearchWindowChoiceIsWrittenBackAndCancelLeavesTheField)
{
    QWidget finestra;
    auto* layout = new QVBoxLayout(&finestra);
    auto* edit = new tZ72Edit(&finestra);
    layout->addWidget(edit);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    edit->setFocus();
    QCoreApplication::processEvents();
    // ExecutaBuscaF3 takes no control as argument; it writes to the one with the focus, so the
    // test has no meaning unless that is edit.
    ASSERT_EQ(QApplication::focusWidget(), edit);
    const size_t longitud = context.Taules.size();

    // Accept the first period offered: the memory list is the window's table, with its rows.
    QString taulaVista;
    int files = -1;
    // Scheduled first because ExecutaBuscaF3 does not return while the search window is open. The
    // callback runs in that window's loop and may use local variables by reference, as they are
    // still alive then.
    QTimer::singleShot(0, [&] {
        auto* w = FinestraBuscarOberta();
        ASSERT_NE(w, nullptr);
        taulaVista = w->TaulaActual;
        // Counted while the window is open, since the grid belongs to it; the test reads the
        // number afterwards.
        files = w->DBGrid->Model()->ComptaExacte();
        EXPECT_EQ(context.Taules.size(), longitud + 1);
        w->BotoSpeedINTClick();
    });
    EXPECT_EQ(ExecutaBuscaF3(10099, 0), BuscaF3Triat);
    EXPECT_EQ(taulaVista, QStringLiteral("PERIODOS"));
    EXPECT_EQ(files, 3);
    EXPECT_EQ(edit->text(), QStringLiteral("1P"));
    EXPECT_EQ(context.Taules.size(), longitud);

    // Cancel: the field keeps its text; the message carries the reply.
    edit->setFocus();
    QCoreApplication::processEvents();
    QTimer::singleShot(0, [] {
        auto* w = FinestraBuscarOberta();
        ASSERT_NE(w, nullptr);
        w->BotoSpeedESCClick();
    });
    // The same lookup as a message, the form in which the main window receives it. The return
    // value says that the message was handled, and Resultat says how the search ended, so a cancel
    // is still true here.
    tZ72MissatgeEvent m(WM_BuscaF3, 10097, 0);
    EXPECT_TRUE(ExecutaBuscaF3(m));
    EXPECT_EQ(m.Resultat, BuscarResultatCancelat);
    EXPECT_EQ(edit->text(), QStringLiteral("1P"));
    EXPECT_EQ(context.Taules.size(), longitud);

    // A code with nothing behind it opens nothing; a message of another kind is not touched.
    EXPECT_EQ(ExecutaBuscaF3(-5, 0), BuscaF3Res);
    tZ72MissatgeEvent altre(WM_BuscaF3 + 1, 10097, 0);
    EXPECT_FALSE(ExecutaBuscaF3(altre));
}

// Stands in for the main window: answers the lookup message through the dispatcher.
class FinestraPrincipalProva : public QObject {
public:
    // Both start at -1, so a request that never arrived cannot be taken for a reply.
    qint64 DarreraResposta = -1;
    int Codi = -1;

protected:
    bool event(QEvent* e) override
    {
        // The lookup arrives as a custom event whose type comes from the message number. Handling
        // it here opens the modal window from within event(), and the reply is read only when that
        // window has closed.
        if (e->type() == tZ72MissatgeEvent::Tipus(WM_BuscaF3)) {
            auto* m = static_cast<tZ72MissatgeEvent*>(e);
            Codi = m->WParam.toInt();
            ExecutaBuscaF3(*m);
            DarreraResposta = m->Resultat;
            return true;
        }
        return QObject::event(e);
    }
};

TEST_P(BuscaF3, F3InAPromptOfATableChoosesARowIntoThePrompt)
{
    for (int v : {1, 2, 3})
        Executa(QStringLiteral("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE) VALUES (:N, :M)"),
                {{QStringLiteral("N"), v}, {QStringLiteral("M"), QStringLiteral("VENDEDOR %1").arg(v)}});
    FinestraPrincipalProva principal;
    // The prompt sends its request to whatever window is registered here, so it must be set before
    // the key is pressed.
    glob->SetFinestraPrincipal(&principal);

    QWidget finestra;
    auto* layout = new QVBoxLayout(&finestra);
    auto* preg = new tZ72Preg(&finestra);
    preg->SetTipus(tZ72PregKDVEN);
    layout->addWidget(preg);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    preg->Editor()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), preg->Editor());
    const size_t longitud = context.Taules.size();

    // F3 in the prompt posts the request to the main window.
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(preg->Editor(), &f3);

    // In the window: locate seller 2 by typing in the code box, then OK.
    QString taulaVista;
    // Pressing F3 has only posted the request, so there is still time to schedule the callback.
    // The window opens at processEvents further down, and the callback runs inside its loop.
    QTimer::singleShot(0, [&] {
        auto* w = FinestraBuscarOberta();
        ASSERT_NE(w, nullptr);
        taulaVista = w->TaulaActual;
        // value(0) gives null when the window has no search boxes, and the assert then stops the
        // callback.
        tZ72Edit* caixa = w->EditsCerca().value(0);
        ASSERT_NE(caixa, nullptr);
        caixa->setFocus();
        // Lets the focus change take effect before the text is set; the events after setText let
        // the grid move to seller 2, the row that OK picks.
        QApplication::processEvents();
        caixa->setText(QStringLiteral("2"));
        QApplication::processEvents();
        w->BotoSpeedINTClick();
    });
    QCoreApplication::processEvents();
    // principal is a local object, so the global instance must not keep pointing to it after the
    // test.
    glob->SetFinestraPrincipal(nullptr);

    // The prompt of a table asks with the table's index in the dictionary, not with one of the
    // codes from 10000 up.
    EXPECT_EQ(principal.Codi, context.QuinaTaulaEs(QStringLiteral("KDVEN")));
    EXPECT_EQ(principal.DarreraResposta, BuscaF3Triat);
    EXPECT_EQ(taulaVista, QStringLiteral("KDVEN"));
    EXPECT_EQ(preg->Editor()->text().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(context.Taules.size(), longitud);
}

// Preparing a search and running it are separate steps: 10000 and 10293 are prepared without
// trouble in the dispatch test, yet here they end in a message because their tables are not
// installed.
TEST_P(BuscaF3, PickersNotInTheProgramSaySoAndWriteNothing)
{
    QWidget finestra;
    auto* layout = new QVBoxLayout(&finestra);
    auto* edit = new tZ72Edit(&finestra);
    layout->addWidget(edit);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    edit->setFocus();
    QCoreApplication::processEvents();
    edit->setText(QStringLiteral("7"));
    const size_t longitud = context.Taules.size();

    // The company selector, and a table of a product that is not installed (the accounting
    // sub-accounts): a message, reply 0, the field untouched.
    for (int codi : {10002, 10199, 10000, 10293}) {
        SCOPED_TRACE(codi);
        // Set only once the message box has been found, so a lookup that gave up silently would
        // fail the test.
        bool missatge = false;
        QTimer::singleShot(0, [&] {
            auto* d = FinestraModal<TZ72DLGF>();
            ASSERT_NE(d, nullptr);
            missatge = true;
            d->reject();
        });
        EXPECT_EQ(ExecutaBuscaF3(codi, 0), BuscaF3Res);
        EXPECT_TRUE(missatge);
        EXPECT_EQ(edit->text(), QStringLiteral("7"));
        EXPECT_EQ(context.Taules.size(), longitud);
    }
}

// These codes open the assistant instead of the search window, but take their start value from the
// focused control and write the result back to it like the others.
TEST_P(BuscaF3, PaymentTermsGoThroughTheSamePath)
{
    QWidget finestra;
    auto* layout = new QVBoxLayout(&finestra);
    auto* edit = new tZ72Edit(&finestra);
    layout->addWidget(edit);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    edit->setFocus();
    QCoreApplication::processEvents();
    edit->setText(QStringLiteral("0000000"));

    // Schedules one answer to the assistant, so it is called before each lookup. The text is
    // captured as a pointer, which is enough for the string literals passed here.
    auto assistent = [](const char* dies, bool accepta) {
        QTimer::singleShot(0, [dies, accepta] {
            auto* f = FinestraModal<TZ72TRARF>();
            ASSERT_NE(f, nullptr);
            auto* editor = f->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("Editor_Dias"));
            ASSERT_NE(editor, nullptr);
            editor->setText(QString::fromLatin1(dies));
            if (accepta)
                f->BotoINT->click();
            else
                f->BotoESC->click();
        });
    };
    assistent("30,60,90", true);
    tZ72MissatgeEvent m(WM_BuscaF3, CodiBuscaFormaCobro, 0);
    EXPECT_TRUE(ExecutaBuscaF3(m));
    EXPECT_EQ(m.Resultat, BuscaF3Triat);
    EXPECT_EQ(edit->text(), QStringLiteral("0303030"));

    // Cancelled: the field keeps its code.
    assistent("30", false);
    // Called directly rather than by message, the cancel comes back as the return value, and the
    // code written by the first lookup stays in the field.
    EXPECT_EQ(ExecutaBuscaF3(CodiBuscaFormaPagament, 0), BuscaF3Cancelada);
    EXPECT_EQ(edit->text(), QStringLiteral("0303030"));
}

TEST_P(BuscaF3, AValueOfNoControlTakesThePickAndNamesItsArticle)
{
    // The lots of the named article only (with stock), from a value of no field: the pick comes
    // back in the value, a cancel leaves it; no control of the screen is written.
    for (const char* a : {"HARINA", "SAL"})
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO) VALUES (:C)"), {{QStringLiteral("C"), QString::fromLatin1(a)}});
    // Each entry is article, lot and stock. Only L1 and L3 can be offered for HARINA: L2 has a
    // stock of 0, and S1 belongs to SAL.
    for (const char* lot : {"HARINA:L1:4", "HARINA:L2:0", "HARINA:L3:2", "SAL:S1:5"}) {
        const QStringList parts = QString::fromLatin1(lot).split(u':');
        Executa(QStringLiteral("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN,Z_EX_INICI) VALUES (:c,:p,:f,:e,0)"),
                {{QStringLiteral("c"), parts[0]}, {QStringLiteral("p"), parts[1]},
                 {QStringLiteral("f"), QDate(2026, 3, 1)}, {QStringLiteral("e"), parts[2].toInt()}});
    }
    QWidget finestra;
    auto* edit = new tZ72Edit(&finestra);
    new QVBoxLayout(&finestra);
    finestra.layout()->addWidget(edit);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    // This box has the focus and a text of its own, so a pick written to the focused control would
    // show up in it.
    edit->setFocus();
    edit->setText(QStringLiteral("AQUI"));
    QCoreApplication::processEvents();
    int files = -1;
    QTimer::singleShot(0, [&] {
        auto* w = FinestraBuscarOberta();
        ASSERT_NE(w, nullptr);
        files = int(w->DBGrid->Model()->ComptaExacte());
        w->BotoSpeedINTClick();
    });
    QString valor;
    // The article is given as an argument, so 10043 can start without a control; with neither, the
    // preparation test gets BuscaF3NoIniciada.
    EXPECT_EQ(ExecutaBuscaF3Valor(10043, 0, valor, QStringLiteral("HARINA")), BuscaF3Triat);
    EXPECT_EQ(files, 2);
    EXPECT_EQ(valor.trimmed(), QStringLiteral("L1"));
    EXPECT_EQ(edit->text(), QStringLiteral("AQUI"));
    QTimer::singleShot(0, [] {
        auto* w = FinestraBuscarOberta();
        ASSERT_NE(w, nullptr);
        w->BotoSpeedESCClick();
    });
    // Holds a different lot from the one picked before, so the last check shows that a cancel
    // leaves the caller's value as it was.
    valor = QStringLiteral("L3");
    EXPECT_NE(ExecutaBuscaF3Valor(10043, 0, valor, QStringLiteral("HARINA")), BuscaF3Triat);
    EXPECT_EQ(valor, QStringLiteral("L3"));
}

EMPRESA_PROVA_MOTORS(BuscaF3);

}  // namespace
