// The warehouse movements window: a new adjustment typed, mirrored into the pending stock and
// saved; a code that names no article refused; the line tools (boxes into units, a cleared code,
// the cost breakdown in the middle of the lines); a second window kept off a movement the first
// is changing, told who holds it; lines copied and pasted between movements through the clipboard
// (cost and stock read again, refused codes left out, hostile data refused); the button bar; Enter
// taking the cursor from an article's code to its quantity and on to the next line; the insert's
// condition, built in the expression builder and refused when the grammar refuses it.
#include "EmpresaProva.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Finestres.Llistat.h"
#include "KD.Calc.Schema.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "EnObrirModal.h"
#include "EsperaEvents.h"
#include "KD.Operacions.Magatzem.h"
#include "KD.Operacions.Vendes.Portaretalls.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Finestres.SgridPegar.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QTableWidget>
#include <QLabel>
#include <QTest>
#include <QTimer>

using empresaprova::EmpresaProva;

namespace {

class FinestraProva : public TKDALIR {
public:
    using TKDALIR::TKDALIR;
    void Avisa(const QString& t) override { Avisos << t; }
    void Informa(const QString& t) override { Informes << t; }
    bool Confirma(const QString&) override { return Si; }
    bool MostraDialegEnganxar(TZ72SgridPegarF* d) override
    {
        tZ72StringGrid* g = d->ReixaPegar;
        for (int r = 0; r < g->RowCount(); ++r)
            MarquesEnganxar << g->Cells(g->ColCount() - 1, r);
        return Si;
    }
    QString Busca(const QString& taula, const QString& camp, const QString& valor) override
    {
        Cerques << taula + u'|' + camp + u'|' + valor;
        return Triat;
    }
    void ObreFitxerArticles(const QString& codi) override { FitxerArticles << codi; }
    int MostraTallesColors(tZ72Opcions& o) override
    {
        Talles << o.fBuscaValorOpcio(QStringLiteral("Codigo_Articulo")).toString();
        for (int n = 0; n < Variants.size(); ++n) {
            o.fPosaValorOpcio(QStringLiteral("TC") + QString::number(n), Variants[n].first);
            o.fPosaValorOpcio(QStringLiteral("ST") + QString::number(n), Variants[n].second);
        }
        return mrOk;
    }
    QList<std::pair<QString, QString>> Variants;
    QStringList Talles;
    QStringList Avisos, Informes, MarquesEnganxar, Cerques, FitxerArticles;
    QString Triat;
    bool Si = true;
};

// Puts lines on the clipboard as another program or window could.
void PosaPortaretalls(const QByteArray& dades)
{
    auto* m = new QMimeData;
    m->setData(tZ72Clipboard::TipusMime(kdvecl::NomFormatKDALIR), dades);
    QGuiApplication::clipboard()->setMimeData(m);
}

kdvecl::tKDLiniaPortaretalls Linia(const char* codi, const char* quantitat, const char* cost = "")
{
    kdvecl::tKDLiniaPortaretalls l;
    l.PosaValor(QStringLiteral("ColCodi"), QString::fromUtf8(codi));
    l.PosaValor(QStringLiteral("ColDescripcio"), QString::fromUtf8(codi));
    l.PosaValor(QStringLiteral("ColQuantitat"), QString::fromUtf8(quantitat));
    l.PosaValor(QStringLiteral("ColPreu"), QString::fromUtf8(cost));
    return l;
}

class FinestraMoviments : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_MULTIALM='N', I_CAN_CAJ='S', I_TRAZABI='N', I_NUM_FAB='N', "
                "I_COM_CV12='', I_COM_CV1='C', I_COM_CV2=''");
        context.EstableixEmpresaActual("2026", "0001");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN,A_P_C_PROM,A_CAMPVAR2,A_REF_PROV) "
                "VALUES ('TORN','TORNILLO','01A',7,2,'12','REF-T')");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN) VALUES ('TUERCA','TUERCA','B02',10)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN,A_ESCAND) VALUES ('KIT','KIT','01A',0,'S')");
        Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('KIT',1,'TORN','TORNILLO',4)");
        Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('KIT',2,'TUERCA','TUERCA',1)");
        Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('KIT',3,'TUERCA','TUERCA 2',0.5)");
        f = Obre();
    }
    void TearDown() override
    {
        delete g;
        delete f;
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    FinestraProva* Obre()
    {
        auto* w = detall::ConstrueixFinestra<FinestraProva>(nullptr, OperacioMovimentsMagatzem, tZ72Opcions());
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Types into a cell as the user does (the validation runs on the change).
    static void Escriu(FinestraProva* w, int fila, int item, const char* text)
    {
        while (w->Reixa->rowCount() <= fila)
            w->AfegeixLinia();
        w->Reixa->item(fila, w->Columna(item))->setText(U(text));
    }
    double Existencies(const char* codi = "TORN")
    {
        const QVariant v = Valor("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO=:c", {{"c", U(codi)}});
        return v.value<Money>().toDouble();
    }

    FinestraProva* f = nullptr;
    FinestraProva* g = nullptr;
};

TEST_P(FinestraMoviments, AnAdjustmentIsPendingStockWhileTypedAndStoredWhenSaved)
{
    ASSERT_TRUE(f->Nou());
    EXPECT_EQ(f->Codi->text(), U("1"));
    EXPECT_EQ(f->Reixa->rowCount(), 1);
    Escriu(f, 0, itCodi, "ref-t");  // the supplier reference finds the article
    EXPECT_EQ(f->Cella(0, itCodi), U("TORN"));
    EXPECT_EQ(f->Cella(0, itDescripcio), U("TORNILLO"));
    EXPECT_EQ(f->Cella(0, itUbicacio), U("01A"));
    EXPECT_EQ(TextAMoneda(f->Cella(0, itExIni)), Money::fromInteger(7));
    Escriu(f, 0, itQuantitat, "5");
    // Another workstation already sees the 5 as stock.
    EXPECT_DOUBLE_EQ(Existencies(), 12);
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(f->Estat(), TKDALIR::tEstat::Mostra);
    EXPECT_DOUBLE_EQ(Existencies(), 12);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMOV").toLongLong(), 0);
    EXPECT_EQ(Valor("SELECT L_CANTIDAD FROM KDLIN WHERE L_CANAL='MA' AND L_NUM_DOC=1").value<Money>(), Money::fromInteger(5));
    EXPECT_TRUE(f->Avisos.isEmpty()) << f->Avisos.join(u'\n').toStdString();
    // The save says what it stored.
    EXPECT_EQ(f->Informes, QStringList{U("Se ha grabado el movimiento 1 (regularización) con 1 línea.")});
}

// A new movement starts as an adjustment whatever the type last shown; the blank column of the
// layout is not shown; with one warehouse the window says where transfers are switched on; and
// an article removed meanwhile is created again with the article file's predefined values.
// Escape closes the movement's print dialog as soon as it shows, and the Enter that follows
// prints nothing.
TEST_P(FinestraMoviments, EscapeClosesThePrintDialogAndTheNextEnterPrintsNothing)
{
    ASSERT_TRUE(InstallaArxiuMasters());
    ASSERT_TRUE(f->Nou());
    Escriu(f, 0, itCodi, "TORN");
    Escriu(f, 0, itQuantitat, "1");
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    int dialegs = 0;
    bool tancat = false;
    QTimer pas;
    pas.setInterval(10);
    QObject::connect(&pas, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TZ72LISRF*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        // Escape as soon as the dialog shows: the key reaches its focused control, or the dialog
        // itself while none of its controls has taken the focus yet.
        if (++dialegs == 1) {
            QWidget* enfocat = QApplication::focusWidget();
            QTest::keyClick(enfocat && d->isAncestorOf(enfocat) ? enfocat : static_cast<QWidget*>(d), Qt::Key_Escape);
            if (d->isVisible())
                d->BotoESC->click();  // the case fails below; the dialog must not stay up
            else
                tancat = true;
        } else {
            d->BotoESC->click();
        }
    });
    pas.start();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_F4);
    ASSERT_TRUE(testsupport::Espera([&] { return dialegs >= 1 && QApplication::activeModalWidget() == nullptr; }, 10000));
    EXPECT_TRUE(tancat) << "Escape left the print dialog open";
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Return);
    testsupport::ProcessaDurant(300);
    EXPECT_EQ(dialegs, 1) << "the Enter after Escape printed again";
}

TEST_P(FinestraMoviments, ANewMovementIsAnAdjustmentAndAMissingArticleTakesTheFilesPredefinedValues)
{
    f->ComboTipusMoviment->setCurrentIndex(f->ComboTipusMoviment->findData(int(tKDTipusMoviment::Existencia)));
    ASSERT_TRUE(f->Nou());
    EXPECT_EQ(f->Tipus(), tKDTipusMoviment::Regularitzacio);
    for (int c = 0; c < f->Reixa->columnCount(); ++c)
        if (!f->Reixa->isColumnHidden(c)) {
            const QTableWidgetItem* h = f->Reixa->horizontalHeaderItem(c);
            EXPECT_TRUE(h && !h->text().trimmed().isEmpty()) << "column " << c << " shows without a title";
        }
    auto* avis = f->findChild<QLabel*>(U("LMultiMagatzem"));
    ASSERT_NE(avis, nullptr);
    EXPECT_TRUE(avis->isVisible());
    EXPECT_TRUE(avis->text().contains(U("Multialmacén")));
    // The articles a save finds missing are created as the window creates them: with the
    // article file's predefined values (the size and colour sort key is the code), once each,
    // and never over one that exists.
    QString error;
    ASSERT_TRUE(CreaArticlesInexistents(Empresa(), {U("ARANDELA"), U("arandela"), U("TORN"), U("0")}, &error,
                                        [](const QString& c) { return CreaRegistrePerDefecte(NumTaulaKDART, c); }))
        << error.toStdString();
    EXPECT_EQ(Valor("SELECT A_OTALLCOL FROM KDART WHERE A_CODIGO='ARANDELA'").toString().trimmed(), U("ARANDELA"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='ARANDELA'").toInt(), 1);
    EXPECT_EQ(Valor("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='TORN'").toString().trimmed(), U("TORNILLO"));
}

TEST_P(FinestraMoviments, AbandoningANewMovementTakesItsPendingStockAway)
{
    ASSERT_TRUE(f->Nou());
    Escriu(f, 0, itCodi, "TORN");
    Escriu(f, 0, itQuantitat, "3");
    EXPECT_DOUBLE_EQ(Existencies(), 10);
    ASSERT_TRUE(f->Abandona());
    EXPECT_DOUBLE_EQ(Existencies(), 7);
    EXPECT_EQ(f->Estat(), TKDALIR::tEstat::Buit);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='MA'").toLongLong(), 0);
}

TEST_P(FinestraMoviments, LineEntryRules)
{
    ASSERT_TRUE(f->Nou());
    // A code that names no article is refused and the cell keeps what it had.
    Escriu(f, 0, itCodi, "NOEXISTE");
    EXPECT_EQ(f->Cella(0, itCodi), QString());
    ASSERT_EQ(f->Avisos.size(), 1);
    f->Avisos.clear();
    // 3 boxes of 12 on an empty quantity give 36; a quantity already there stays.
    Escriu(f, 0, itCodi, "TORN");
    Escriu(f, 0, itCaixes, "3");
    EXPECT_EQ(TextAMoneda(f->Cella(0, itQuantitat)), Money::fromInteger(36));
    Escriu(f, 0, itCaixes, "1");
    EXPECT_EQ(TextAMoneda(f->Cella(0, itQuantitat)), Money::fromInteger(36));
    // Clearing the code empties the line's values but its description.
    Escriu(f, 0, itCodi, "");
    EXPECT_EQ(f->Cella(0, itQuantitat), QString());
    EXPECT_EQ(f->Cella(0, itCaixes), QString());
    EXPECT_EQ(f->Cella(0, itPreu), QString());
    EXPECT_EQ(f->Cella(0, itRefProv), QString());
    EXPECT_EQ(f->Cella(0, itDescripcio), U("TORNILLO"));
    // A blank quantity takes the one of the line above.
    Escriu(f, 0, itCodi, "TORN");
    Escriu(f, 0, itQuantitat, "2");
    Escriu(f, 1, itCodi, "TUERCA");
    Escriu(f, 1, itQuantitat, "9");
    Escriu(f, 1, itQuantitat, "");
    EXPECT_EQ(TextAMoneda(f->Cella(1, itQuantitat)), Money::fromInteger(2));
    EXPECT_TRUE(f->Avisos.isEmpty()) << f->Avisos.join(u'\n').toStdString();
}

TEST_P(FinestraMoviments, CostBreakdownOnTheSecondOfFourLines)
{
    ASSERT_TRUE(f->Nou());
    Escriu(f, 0, itCodi, "TORN");
    Escriu(f, 1, itCodi, "KIT");
    Escriu(f, 1, itQuantitat, "2");
    Escriu(f, 2, itCodi, "TUERCA");
    Escriu(f, 3, itCodi, "TORN");
    f->Reixa->setCurrentCell(1, f->Columna(itQuantitat));
    ASSERT_TRUE(f->Desglossa());
    const QStringList esperat{U("TORN"), U("TORN"), U("TUERCA"), U("TUERCA"), QString(), U("TUERCA"), U("TORN")};
    QStringList codis;
    for (int r = 0; r < f->Reixa->rowCount(); ++r)
        codis << f->Cella(r, itCodi);
    EXPECT_EQ(codis, esperat);
    EXPECT_EQ(TextAMoneda(f->Cella(1, itQuantitat)), Money::fromInteger(8));
    EXPECT_EQ(TextAMoneda(f->Cella(3, itQuantitat)), Money::fromInteger(1));
    EXPECT_EQ(f->Reixa->currentRow(), 4);
}

TEST_P(FinestraMoviments, ASecondWindowIsToldWhoIsChangingTheMovement)
{
    ASSERT_TRUE(f->Nou());
    Escriu(f, 0, itCodi, "TORN");
    Escriu(f, 0, itQuantitat, "1");
    ASSERT_TRUE(f->Grava());
    ASSERT_TRUE(f->IniciaModificacio());
    EXPECT_EQ(f->Estat(), TKDALIR::tEstat::Modificant);
    g = Obre();
    ASSERT_TRUE(g->Carrega(1));
    EXPECT_FALSE(g->IniciaModificacio());
    EXPECT_EQ(g->Estat(), TKDALIR::tEstat::Mostra);
    ASSERT_EQ(g->Avisos.size(), 1);
    EXPECT_TRUE(g->Avisos[0].contains(U("X"))) << g->Avisos[0].toStdString();
    // Saved by the first, the second may change it.
    Escriu(f, 0, itQuantitat, "4");
    ASSERT_TRUE(f->Grava());
    EXPECT_DOUBLE_EQ(Existencies(), 11);
    EXPECT_TRUE(g->IniciaModificacio());
    EXPECT_EQ(TextAMoneda(g->Cella(0, itQuantitat)), Money::fromInteger(4));
    ASSERT_TRUE(g->Abandona(false));
}

// A delete the engine refuses is told to the user; the movement stays shown, stored whole and
// its stock as it was.
TEST_P(FinestraMoviments, ADeleteTheEngineRefusesIsToldAndTheMovementStays)
{
    ASSERT_TRUE(f->Nou());
    Escriu(f, 0, itCodi, "TORN");
    Escriu(f, 0, itQuantitat, "2");
    Escriu(f, 1, itCodi, "TUERCA");
    Escriu(f, 1, itQuantitat, "1");
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    ASSERT_DOUBLE_EQ(Existencies(), 9);
    RefusaEsborrar(U("KDLIN"), U("OLD.L_LINEA=2"), U("Linea protegida"));
    EXPECT_FALSE(f->EsborraMostrat());
    ASSERT_EQ(f->Avisos.size(), 1);
    EXPECT_TRUE(f->Avisos[0].contains(U("No se ha podido eliminar el movimiento"))) << f->Avisos[0].toStdString();
    EXPECT_TRUE(f->Avisos[0].contains(U("Linea protegida"))) << f->Avisos[0].toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='MA' AND L_NUM_DOC=1").toLongLong(), 2);
    EXPECT_DOUBLE_EQ(Existencies(), 9);
    EXPECT_DOUBLE_EQ(Existencies("TUERCA"), 11);
    EXPECT_NE(f->Estat(), TKDALIR::tEstat::Buit);
    EXPECT_EQ(f->Cella(1, itCodi), U("TUERCA"));
    ASSERT_TRUE(f->Abandona(false));
}

TEST_P(FinestraMoviments, LinesCopiedFromAShownMovementArePastedIntoANewOne)
{
    ASSERT_TRUE(f->Nou());
    Escriu(f, 0, itCodi, "TORN");
    Escriu(f, 0, itQuantitat, "5");
    Escriu(f, 1, itCodi, "TUERCA");
    Escriu(f, 1, itQuantitat, "2");
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    ASSERT_EQ(f->Estat(), TKDALIR::tEstat::Mostra);
    // On the bar Insert copies every line.
    EXPECT_EQ(AccioINS(f->EstatBarra()), tKDALIRAccio::CopiaLinies);
    EXPECT_TRUE(f->BotoINS->isEnabled());
    f->BotoINSClick();
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(m && m->hasFormat(tZ72Clipboard::TipusMime(kdvecl::NomFormatKDALIR)));
    const auto copiades = kdvecl::LlegeixLiniesKDALIR(m->data(tZ72Clipboard::TipusMime(kdvecl::NomFormatKDALIR)));
    ASSERT_TRUE(copiades);
    EXPECT_FALSE(copiades->Traspas);
    ASSERT_EQ(copiades->Linies.size(), 2);  // the empty last line stays behind

    // The screw's cost changed meanwhile: the pasted line takes the file's, not the copied one.
    Executa("UPDATE KDART SET A_P_C_PROM=3 WHERE A_CODIGO='TORN'");
    ASSERT_TRUE(f->Abandona(false));
    ASSERT_TRUE(f->Nou());
    f->Reixa->setCurrentCell(0, f->Columna(itCodi));
    EXPECT_EQ(AccioINS(f->EstatBarra()), tKDALIRAccio::EnganxaLinies);
    EXPECT_TRUE(f->BotoINS->isEnabled());
    f->BotoINSClick();
    ASSERT_EQ(f->Reixa->rowCount(), 3);
    EXPECT_EQ(f->Cella(0, itCodi), U("TORN"));
    EXPECT_EQ(f->Cella(1, itCodi), U("TUERCA"));
    EXPECT_EQ(f->Cella(2, itCodi), QString());
    EXPECT_EQ(f->Reixa->currentRow(), 2);
    EXPECT_EQ(TextAMoneda(f->Cella(0, itQuantitat)), Money::fromInteger(5));
    EXPECT_EQ(TextAMoneda(f->Cella(0, itPreu)), Money::fromInteger(3));
    // The stock before as it is now (7 + the saved 5).
    EXPECT_EQ(TextAMoneda(f->Cella(0, itExIni)), Money::fromInteger(12));
    EXPECT_TRUE(f->MarquesEnganxar.isEmpty());  // every line known: no preview
    // Pending at once for every workstation.
    EXPECT_DOUBLE_EQ(Existencies(), 17);
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Existencies(), 17);
    EXPECT_TRUE(f->Avisos.isEmpty()) << f->Avisos.join(u'\n').toStdString();
}

TEST_P(FinestraMoviments, APasteLeavesOutUnknownCodesOtherKindsAndHostileData)
{
    ASSERT_TRUE(f->Nou());
    f->Reixa->setCurrentCell(0, f->Columna(itCodi));
    // A code that names no article is shown marked and left out; the cost is never the clipboard's.
    PosaPortaretalls(kdvecl::EscriuLiniesKDALIR({false, {Linia("torn", "4", "999"), Linia("NOEXISTE", "1")}}));
    EXPECT_EQ(f->EnganxaLinies(), 1);
    EXPECT_EQ(f->MarquesEnganxar, (QStringList{U("S"), U("N")}));
    EXPECT_EQ(f->Cella(0, itCodi), U("TORN"));
    EXPECT_EQ(TextAMoneda(f->Cella(0, itPreu)), Money::fromInteger(2));
    EXPECT_EQ(f->Reixa->rowCount(), 2);
    // The user said no to the preview: nothing goes in.
    f->Si = false;
    f->MarquesEnganxar.clear();
    EXPECT_EQ(f->EnganxaLinies(), 0);
    EXPECT_EQ(f->MarquesEnganxar.size(), 2);
    f->Si = true;
    // Transfer lines into an adjustment are ignored quietly.
    PosaPortaretalls(kdvecl::EscriuLiniesKDALIR({true, {Linia("TORN", "1")}}));
    EXPECT_EQ(f->EnganxaLinies(), 0);
    // Hostile data is refused whole and said.
    QByteArray mala = kdvecl::EscriuLiniesKDALIR({false, {Linia("TORN", "1")}});
    mala.append("sobra");
    PosaPortaretalls(mala);
    EXPECT_EQ(f->EnganxaLinies(), 0);
    ASSERT_EQ(f->Avisos.size(), 1);
    EXPECT_EQ(f->Reixa->rowCount(), 2);
    // A stock count takes no pasted lines.
    ASSERT_TRUE(f->Abandona(false));
    ASSERT_TRUE(f->Nou());
    f->ComboTipusMoviment->setCurrentIndex(f->ComboTipusMoviment->findData(int(tKDTipusMoviment::Existencia)));
    PosaPortaretalls(kdvecl::EscriuLiniesKDALIR({false, {Linia("TORN", "1")}}));
    f->Reixa->setCurrentCell(0, f->Columna(itCodi));
    EXPECT_EQ(f->EnganxaLinies(), 0);
    EXPECT_EQ(f->Cella(0, itCodi), QString());
}

TEST_P(FinestraMoviments, TheSelectedLinesAreCopiedAndTheKeysFollowTheColumn)
{
    ASSERT_TRUE(f->Nou());
    Escriu(f, 0, itCodi, "TORN");
    Escriu(f, 1, itCodi, "TUERCA");
    Escriu(f, 2, itCodi, "KIT");
    f->Reixa->setCurrentCell(2, f->Columna(itCodi));
    f->Reixa->clearSelection();
    f->Reixa->selectRow(0);
    f->Reixa->selectionModel()->select(f->Reixa->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f->Reixa->setCurrentCell(2, f->Columna(itCodi), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(AccioINS(f->EstatBarra()), tKDALIRAccio::CopiaLinies);
    EXPECT_EQ(f->CopiaLinies(), 2);
    const auto l = kdvecl::LlegeixLiniesKDALIR(
        QGuiApplication::clipboard()->mimeData()->data(tZ72Clipboard::TipusMime(kdvecl::NomFormatKDALIR)));
    ASSERT_TRUE(l);
    ASSERT_EQ(l->Linies.size(), 2);
    EXPECT_EQ(l->Linies[0].Valor("ColCodi"), U("TORN"));
    EXPECT_EQ(l->Linies[1].Valor("ColCodi"), U("KIT"));
    f->Reixa->clearSelection();
    // F3 on the code searches the articles and the choice fills the line as typed.
    f->Triat = U("TUERCA");
    f->Reixa->setCurrentCell(3, f->Columna(itCodi));
    while (f->Reixa->rowCount() <= 3)
        f->AfegeixLinia();
    f->Reixa->setCurrentCell(3, f->Columna(itCodi));
    EXPECT_TRUE(f->BotoF3->isEnabled());
    f->BotoF3Click();
    EXPECT_EQ(f->Cerques.value(0), U("KDART||"));
    EXPECT_EQ(f->Cella(3, itDescripcio), U("TUERCA"));
    // F2 on the code is the articles file on the line's article.
    EXPECT_TRUE(f->BotoF2->isEnabled());
    f->BotoF2Click();
    EXPECT_EQ(f->FitxerArticles, QStringList{U("TUERCA")});
    // Off the code column F3 has nothing to search.
    f->Reixa->setCurrentCell(3, f->Columna(itDescripcio));
    EXPECT_FALSE(f->BotoF3->isEnabled());
    // A on the code of the last line inserts articles; B explodes on a composite's quantity.
    f->Reixa->setCurrentCell(3, f->Columna(itCodi));
    EXPECT_EQ(AccioBoto2LinA(f->EstatBarra()), tKDALIRAccio::InsereixArticles);
    f->Reixa->setCurrentCell(2, f->Columna(itQuantitat));
    EXPECT_TRUE(f->BotoDesglossa->isEnabled());
    f->Reixa->setCurrentCell(1, f->Columna(itQuantitat));
    EXPECT_FALSE(f->BotoDesglossa->isEnabled());
    // SUP in the grid deletes the current line, and its pending stock goes with it.
    f->Reixa->clearSelection();
    f->Reixa->setCurrentCell(1, f->Columna(itCodi), QItemSelectionModel::NoUpdate);
    f->BotoSUPClick();
    EXPECT_EQ(f->Cella(1, itCodi), U("KIT"));
    EXPECT_TRUE(f->Avisos.isEmpty()) << f->Avisos.join(u'\n').toStdString();
}

TEST_P(FinestraMoviments, SizeAndColourVariantsTakeTheLineAndNewOnesBelowIt)
{
    ASSERT_TRUE(f->Nou());
    Escriu(f, 0, itCodi, "TORN");
    Escriu(f, 1, itCodi, "KIT");
    Escriu(f, 2, itCodi, "TUERCA");
    f->Reixa->setCurrentCell(1, f->Columna(itQuantitat));
    f->Variants = {{U("TUERCA"), U("2")}, {U("TORN"), U("3")}};
    EXPECT_EQ(f->EntraTallesColors(), 2);
    EXPECT_EQ(f->Talles, QStringList{U("KIT")});
    QStringList codis;
    for (int r = 0; r < f->Reixa->rowCount(); ++r)
        codis << f->Cella(r, itCodi);
    EXPECT_EQ(codis, (QStringList{U("TORN"), U("TUERCA"), U("TORN"), QString(), U("TUERCA")}));
    EXPECT_EQ(TextAMoneda(f->Cella(1, itQuantitat)), Money::fromInteger(2));
    EXPECT_EQ(TextAMoneda(f->Cella(2, itQuantitat)), Money::fromInteger(3));
    EXPECT_EQ(f->Reixa->currentRow(), 3);
    // Pending at once: 7 + 3 screws.
    EXPECT_DOUBLE_EQ(Existencies(), 10);
    EXPECT_TRUE(f->Avisos.isEmpty()) << f->Avisos.join(u'\n').toStdString();
}

// The open cell editor of the grid (none: nullptr).
QLineEdit* Editor(TKDALIR* w)
{
    for (QLineEdit* e : w->Reixa->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Types into the current cell's editor with real keys and presses Enter.
void TeclejaIntro(TKDALIR* w, const char* text)
{
    QLineEdit* e = Editor(w);
    ASSERT_NE(e, nullptr) << "no editor open on the current cell";
    if (*text != 0) {
        e->selectAll();
        QTest::keyClicks(e, U(text));
    }
    QTest::keyClick(e, Qt::Key_Return);
}

TEST_P(FinestraMoviments, EnterTakesTheCursorFromTheCodeToTheQuantityAndOnToTheNextLine)
{
    struct Cas {
        const char* nom;
        const char* opcions;
        QList<int> parades;  // the cells Enter stops on after the code, before the next line's code
    } casos[] = {
        {"no line variables", "I_CAN_CAJ='N', I_COM_CV1=''", {itQuantitat}},
        {"boxes are typed first", "I_CAN_CAJ='S', I_COM_CV1='C'", {itCaixes, itQuantitat}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa(U("UPDATE KDINI SET ") + U(c.opcions));
        context.RefrescaValorsTaulaINI();
        delete g;
        g = Obre();
        g->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(g));
        ASSERT_TRUE(g->Nou());
        g->Reixa->setFocus();
        g->Reixa->setCurrentCell(0, g->Columna(itCodi));
        if (Editor(g) == nullptr)
            g->Reixa->edit(g->Reixa->currentIndex());
        TeclejaIntro(g, "torn");
        EXPECT_EQ(g->Cella(0, itCodi), U("TORN"));
        for (int item : c.parades) {
            EXPECT_EQ(g->Reixa->currentRow(), 0);
            EXPECT_EQ(g->Reixa->currentColumn(), g->Columna(item)) << "expected the cursor on item " << item;
            TeclejaIntro(g, item == itQuantitat ? "5" : "");
        }
        // Past the quantity: a new line, its code open.
        EXPECT_EQ(g->Reixa->rowCount(), 2);
        EXPECT_EQ(g->Reixa->currentRow(), 1);
        EXPECT_EQ(g->Reixa->currentColumn(), g->Columna(itCodi));
        EXPECT_EQ(TextAMoneda(g->Cella(0, itQuantitat)), Money::fromInteger(5));
        EXPECT_DOUBLE_EQ(Existencies(), 12);
        // A code that names no article keeps the cursor on the code, its editor open again.
        TeclejaIntro(g, "NOEXISTE");
        EXPECT_EQ(g->Avisos.size(), 1);
        EXPECT_EQ(g->Reixa->currentRow(), 1);
        EXPECT_EQ(g->Reixa->currentColumn(), g->Columna(itCodi));
        EXPECT_NE(Editor(g), nullptr);
        g->Avisos.clear();
        ASSERT_TRUE(g->Abandona(false));
    }
}

// The insert's question window: a control of it by name.
template <class T>
T* Pregunta(TZ72TRARF* d, const char* nom)
{
    return d->FinestraOpcions->findChild<T*>(U(nom));
}

TEST_P(FinestraMoviments, TheInsertsConditionIsBuiltInTheExpressionBuilderAndRefusedWhenUnsafe)
{
    ASSERT_TRUE(f->Nou());
    // The builder as the user leaves it: the expression chosen there.
    const auto anterior = OnMostraConstructorExpressions;
    tZ72Opcions demanat;
    OnMostraConstructorExpressions = [&demanat](int, tZ72Opcions& o) {
        demanat = o;
        o.fPosaValorOpcio(QStringLiteral("#expresion#"), QStringLiteral("A_UBICACIO='B02'"));
        return int(mrOk);
    };
    // The user on the insert's questions, opened from button A on the code of the last line.
    bool refusadaOberta = false;
    QString condicio;
    EnObrir<TZ72TRARF> pas([&](TZ72TRARF* d) {
        EXPECT_EQ(Pregunta<tZ72Preg>(d, "Codigo_Articulo_Inicial")->Text(), U("KIT"));
        EXPECT_EQ(Pregunta<tZ72Preg>(d, "Codigo_Articulo_Final")->Text(), U("TUERCA"));
        auto* condicions = Pregunta<tZ72EditCondicions>(d, "Expresion_Condiciones");
        ASSERT_NE(condicions, nullptr);
        EXPECT_TRUE(testsupport::ActivaFinestra(d));
        // F3 on the condition: the window's search button opens the expression builder.
        condicions->setFocus();
        d->RefrescaBotonsSegonsPosicio();
        ASSERT_TRUE(d->BotoF3->isEnabled());
        d->BotoF3->click();
        EXPECT_EQ(demanat.fBuscaValorOpcio(QStringLiteral("#tablas#")).toString(), U("KDART"));
        EXPECT_EQ(condicions->text(), U("A_UBICACIO='B02'"));
        condicio = condicions->text();
        // A condition the grammar refuses is told and the questions stay open to mend it.
        condicions->setText(U("1=1; DELETE FROM KDART"));
        d->BotoINT->click();
        refusadaOberta = d->isVisible() && f->Avisos.size() == 1 && f->Avisos[0].contains(U(";"));
        f->Avisos.clear();
        condicions->setText(condicio);
        d->BotoINT->click();
        if (d->isVisible())
            d->BotoESC->click();  // refused again: the test fails below, it does not hang
    });
    f->Reixa->setCurrentCell(0, f->Columna(itCodi));
    ASSERT_EQ(AccioBoto2LinA(f->EstatBarra()), tKDALIRAccio::InsereixArticles);
    f->Boto2LinAClick();
    EXPECT_TRUE(pas.Fet());
    EXPECT_TRUE(refusadaOberta);
    EXPECT_EQ(condicio, U("A_UBICACIO='B02'"));
    OnMostraConstructorExpressions = anterior;
    // Only the nut is in the range and meets the condition; the cursor waits on the next code.
    EXPECT_EQ(f->Cella(0, itCodi), U("TUERCA"));
    EXPECT_EQ(TextAMoneda(f->Cella(0, itExIni)), Money::fromInteger(10));
    EXPECT_EQ(f->Reixa->rowCount(), 2);
    EXPECT_EQ(f->Reixa->currentRow(), 1);
    EXPECT_EQ(f->Reixa->currentColumn(), f->Columna(itCodi));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE A_CODIGO IN ('TORN','TUERCA','KIT')").toLongLong(), 3);
    EXPECT_TRUE(f->Avisos.isEmpty()) << f->Avisos.join(u'\n').toStdString();
}

// The limits of each order are the framework's prompts, with their search on F3: articles from
// the lowest to the highest code, sections from the first to the last; only the chosen order's
// limits show, and the insert takes them.
TEST_P(FinestraMoviments, TheInsertsLimitsArePromptsStartingOnTheFirstAndLastArticleOrSection)
{
    Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (3,'TORNILLERIA',0)");
    Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (7,'FERRETERIA',0)");
    Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (12,'VARIOS',0)");
    Executa("UPDATE KDART SET A_SECCION=3 WHERE A_CODIGO='TORN'");
    Executa("UPDATE KDART SET A_SECCION=7 WHERE A_CODIGO='TUERCA'");
    Executa("UPDATE KDART SET A_SECCION=12 WHERE A_CODIGO='KIT'");
    ASSERT_TRUE(f->Nou());
    struct Vist {
        QString tipusArticle, tipusSeccio, primera, ultima, descripcio;
        bool articlesAbans = false, seccionsAbans = true, articlesDespres = true, seccionsDespres = false;
        bool ubicacionsDespres = true, f3Article = false, f3Seccio = false;
    } vist;
    EnObrir<TZ72TRARF> pas([&](TZ72TRARF* d) {
        auto* inicial = Pregunta<tZ72Preg>(d, "Codigo_Articulo_Inicial");
        auto* primera = Pregunta<tZ72Preg>(d, "Primera_Seccion");
        auto* ultima = Pregunta<tZ72Preg>(d, "Ultima_Seccion");
        auto* ubicacio = Pregunta<tZ72Edit>(d, "Primera_Ubicacion");
        auto* ordre = Pregunta<tZ72RadioGroup>(d, "Orden");
        if (!inicial || !primera || !ultima || !ubicacio || !ordre) {
            ADD_FAILURE() << "a question is missing";
            d->BotoESC->click();
            return;
        }
        EXPECT_TRUE(testsupport::ActivaFinestra(d));
        vist.tipusArticle = QString::number(inicial->Tipus());
        vist.tipusSeccio = QString::number(primera->Tipus());
        vist.articlesAbans = inicial->isVisible();
        vist.seccionsAbans = primera->isVisible();
        // F3 on an article limit is the article search.
        inicial->SetFocus();
        d->RefrescaBotonsSegonsPosicio();
        vist.f3Article = d->BotoF3->isEnabled() && inicial->RetornaMSG_BUSCAAssociat() > 0;
        // By section: the section limits show, the first and the last section.
        ASSERT_NE(ordre->Buttons(2), nullptr);
        ordre->Buttons(2)->click();
        QApplication::processEvents();
        vist.articlesDespres = inicial->isVisible();
        vist.seccionsDespres = primera->isVisible() && ultima->isVisible();
        vist.ubicacionsDespres = ubicacio->isVisible();
        vist.primera = primera->Text().trimmed();
        vist.ultima = ultima->Text().trimmed();
        vist.descripcio = primera->TexteDescripcio().trimmed();
        primera->SetFocus();
        d->RefrescaBotonsSegonsPosicio();
        vist.f3Seccio = d->BotoF3->isEnabled() && primera->RetornaMSG_BUSCAAssociat() > 0;
        // Sections 7 to 12: the nut and the kit, by section.
        primera->SetText(U("7"));
        d->BotoINT->click();
        if (d->isVisible())
            d->BotoESC->click();
    });
    f->Reixa->setCurrentCell(0, f->Columna(itCodi));
    f->Boto2LinAClick();
    ASSERT_TRUE(pas.Fet());
    EXPECT_EQ(vist.tipusArticle, QString::number(tZ72PregKDART));
    EXPECT_EQ(vist.tipusSeccio, QString::number(tZ72PregKDSEC));
    EXPECT_TRUE(vist.articlesAbans);
    EXPECT_FALSE(vist.seccionsAbans);
    EXPECT_TRUE(vist.f3Article);
    EXPECT_FALSE(vist.articlesDespres);
    EXPECT_TRUE(vist.seccionsDespres);
    EXPECT_FALSE(vist.ubicacionsDespres);
    EXPECT_EQ(vist.primera, U("3"));
    EXPECT_EQ(vist.ultima, U("12"));
    EXPECT_EQ(vist.descripcio, U("TORNILLERIA"));
    EXPECT_TRUE(vist.f3Seccio);
    // Sections 7 to 12, in section order: the nut, then the kit.
    ASSERT_GE(f->Reixa->rowCount(), 2);
    EXPECT_EQ(f->Cella(0, itCodi), U("TUERCA"));
    EXPECT_EQ(f->Cella(1, itCodi), U("KIT"));
    EXPECT_TRUE(f->Avisos.isEmpty()) << f->Avisos.join(u'\n').toStdString();
}

TEST(EditorCellaMoviment, AnUnderscoreBecomesTheCaret)
{
    struct Cas {
        const char* cella;
        const char* text;
        int caret;
    } casos[] = {{"TORNILLO_ACERO", "TORNILLOACERO", 8}, {"_INICIO", "INICIO", 0}, {"SIN GUION", "SIN GUION", -1}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.cella);
        QTableWidget g(1, 1);
        g.setItem(0, 0, new QTableWidgetItem(U(c.cella)));
        tKDEditorCellaMoviment d;
        QLineEdit e;
        e.setText(U("x"));
        e.selectAll();
        d.setEditorData(&e, g.model()->index(0, 0));
        EXPECT_EQ(e.text(), U(c.text));
        if (c.caret >= 0) {
            EXPECT_EQ(e.cursorPosition(), c.caret);
            EXPECT_FALSE(e.hasSelectedText());
        }
    }
}

EMPRESA_PROVA_MOTORS(FinestraMoviments);

}  // namespace
