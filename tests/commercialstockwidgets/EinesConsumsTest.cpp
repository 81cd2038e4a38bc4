// The consumption window's tools on every engine: F3 on the number loads the document picked in
// the search (which lists open documents and, where allowed, all of them), F3 in the grid's
// article, serial-number and lot cells types the pick from the program's search window, the
// description opens at its "_", lines pasted from the sales and work-order windows and from a
// consumption (refused lines shown in the preview, the amount always the window's), and the
// quick entry booking one article to several documents, with its searches and measures; an
// unknown article typed in the grid opening the articles' search; the section's price factor in
// the quick entry and the grid; the document's extra fields on quick-entry rows at once.
#include "EmpresaProva.h"
#include "KD.Operacions.Consums.Cerca.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.CampsExtra.h"
#include "KD.Operacions.Consums.EntradaRapida.h"
#include "KD.Operacions.Consums.Eines.h"
#include "KD.Operacions.Consums.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.SgridPegar.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

using empresaprova::AltraEstacio;
using empresaprova::EmpresaProva;
using namespace kdvecl;

namespace {

// Processes events until the condition holds (or a generous bound passes).
[[nodiscard]] bool Espera(const std::function<bool()>& parCondicio)
{
    for (int i = 0; i < 400 && !parCondicio(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return parCondicio();
}

// Answers the program's search window when it comes up: types parValor into its first search box
// and takes the row once the grid stands on it (an empty parValor closes it with Esc). Notes the
// table searched, its rows and the text the search opened with.
class RespostaBusca {
public:
    explicit RespostaBusca(const QString& parValor) : fValor(parValor)
    {
        fTimer.setInterval(10);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<TZ72FinestraBuscar*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || !w->DBGrid->Model()->Active())
                return;
            if (Taula.isEmpty()) {
                Taula = w->TaulaActual;
                Files = int(w->DBGrid->Model()->ComptaExacte());
                for (const tZ72Edit* e : w->EditsCerca())
                    if (Inicial.isEmpty())
                        Inicial = e->text().trimmed();
                if (fValor.isEmpty()) {
                    fTimer.stop();
                    w->BotoSpeedESCClick();
                    return;
                }
                if (tZ72Edit* e = w->EditsCerca().value(0)) {
                    e->setFocus();
                    e->setText(fValor);
                }
            }
            if (w->ValorResultat().trimmed() != fValor)
                return;
            fTimer.stop();
            w->BotoSpeedINTClick();
        });
        fTimer.start();
    }
    QString Taula;
    int Files = -1;
    QString Inicial;

private:
    QString fValor;
    QTimer fTimer;
};

class FinestraProva : public TKDFAIC {
public:
    using TKDFAIC::TKDFAIC;
    void Avisa(const QString& t) override { Avisos << t; }
    bool Confirma(const QString&) override { return true; }
    QStringList Avisos;
};

class EntradaProva : public TKDFAIC1F {
public:
    using TKDFAIC1F::TKDFAIC1F;
    void Avisa(const QString& t) override { Avisos << t; }
    void Beep() override { ++Beeps; }
    bool MostraCerca(qint64 compte, QString& document, QString& descripcio) override
    {
        Cercat = compte;
        document = U("1");
        descripcio = U("TRIADO");
        return true;
    }
    qint64 ObreCerca(int codi, QString& valor) override
    {
        Cerques << codi;
        if (Tria.isEmpty())
            return 0;
        valor = Tria;
        return BuscaF3Triat;
    }
    QStringList Avisos;
    int Beeps = 0;
    qint64 Cercat = -1;
    QList<int> Cerques;
    QString Tria;
};

class EinesConsums : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(U("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN,A_P_C_PROM) "
                  "VALUES ('HARINA','HARINA FINA','01A',0,100,'1.25')"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN,A_P_C_PROM) "
                  "VALUES ('SAL','SAL','01A',0,10,0)"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (5,'OBRADOR',0)"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (0,'INTERNO',0)"));
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        delete e;
        delete f;
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    FinestraProva* Obre()
    {
        f = detall::ConstrueixFinestra<FinestraProva>(nullptr, OperacioConsums, tZ72Opcions());
        f->show();
        QApplication::processEvents();
        return f;
    }
    tKDEinesConsum* Eines() { return f->findChild<tKDEinesConsum*>(); }
    // A saved document of account 5 with one line, the window left on it.
    void Document(const char* quantitat = "2")
    {
        f->Codi->setText(U("5"));
        f->Documento->clear();
        ASSERT_TRUE(f->Nou());
        f->Reixa->item(0, f->Col(fiCodi))->setText(U("HARINA"));
        f->Reixa->item(0, f->Col(fiQuantitat))->setText(U(quantitat));
        f->Reixa->item(0, f->Col(fiPreu))->setText(U("1,25"));
        ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    }
    void PosaPortaretalls(tKDFormatLinies format, const QByteArray& dades)
    {
        auto* m = new QMimeData;
        m->setData(tZ72Clipboard::TipusMime(NomFormat(format)), dades);
        QGuiApplication::clipboard()->setMimeData(m);
    }
    qint64 Files(const char* condicio = "1=1")
    {
        return Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND ") + U(condicio)).toLongLong();
    }

    // A new document of account 5 with the window's cursor in its first row's cell of that kind,
    // the cell's editor open.
    QLineEdit* EditaCella(int fila, tKDFAICColumna tipus)
    {
        // Entering a cell opens its editor; a cell already current is opened as a double click would.
        const auto editor = [this] {
            auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return e && f->Reixa->viewport()->isAncestorOf(e) ? e : nullptr;
        };
        f->Reixa->setFocus();
        f->Reixa->setCurrentCell(fila, f->Col(tipus));
        if (editor() == nullptr)
            f->Reixa->editItem(f->Reixa->item(fila, f->Col(tipus)));
        EXPECT_TRUE(Espera([&] { return editor() != nullptr; })) << "the cell's editor did not open";
        return editor();
    }
    QString Text(int fila, tKDFAICColumna tipus) { return f->Reixa->item(fila, f->Col(tipus))->text(); }
    int Taula(const char* nom) { return context.QuinaTaulaEs(U(nom)); }

    FinestraProva* f = nullptr;
    EntradaProva* e = nullptr;
};

TEST_P(EinesConsums, SearchListsOpenDocumentsAndF3OnTheNumberLoadsThePick)
{
    Obre();
    Document();
    Document("3");
    ASSERT_TRUE(f->CommutaTancat());  // document 2 closed
    tZ72Opcions o;
    o.fPosaValorOpcio(U("Cuenta"), U("5"));
    o.fPosaValorOpcio(U("SoloAbiertos"), U("S"));
    auto* c = detall::ConstrueixFinestra<TKDFAIC2F>(nullptr, OperacioConsums, o);
    c->show();
    QApplication::processEvents();
    ASSERT_EQ(c->Reixa->rowCount(), 1);
    EXPECT_EQ(c->Reixa->item(0, 0)->text(), U("1"));
    EXPECT_EQ(c->Reixa->item(0, 1)->text(), U("HARINA FINA"));
    EXPECT_TRUE(c->Reixa->isColumnHidden(2));
    // F3 switches to every document and back.
    c->BotoF3Click();
    EXPECT_EQ(c->Reixa->rowCount(), 2);
    EXPECT_EQ(c->windowTitle(), U("Buscar Todos los Consumos"));
    c->Reixa->setCurrentCell(1, 0);
    c->BotoINTClick();
    EXPECT_EQ(c->Opcions.fBuscaValorOpcio(U("Documento")).toString(), U("2"));
    delete c;
    // From the window the list cannot switch.
    o.fPosaValorOpcio(U("SoloAbiertos"), U("N"));
    c = detall::ConstrueixFinestra<TKDFAIC2F>(nullptr, OperacioConsums, o);
    c->show();
    QApplication::processEvents();
    c->BotoF3Click();
    EXPECT_EQ(c->Reixa->rowCount(), 1);
    delete c;

    // F3 on the number: the pick is loaded.
    qint64 compteCercat = -1;
    Eines()->OnBuscaDocument = [&](qint64 compte, QString& document, QString&) {
        compteCercat = compte;
        document = U("1");
        return true;
    };
    // The number takes a search while the window is empty.
    f->BuidaFinestra();
    f->Codi->setText(U("5"));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->Documento->setFocus();
    QTest::keyClick(f->Documento, Qt::Key_F3);
    EXPECT_EQ(compteCercat, 5);
    ASSERT_TRUE(f->Document);
    EXPECT_EQ(f->Document->Numero, 1);
    EXPECT_EQ(TextAMoneda(f->Reixa->item(0, f->Col(fiQuantitat))->text()), Money::fromInteger(2));
}

tKDLiniaPortaretalls LiniaVenda(const char* codi, const char* data, const char* quantitat, const char* preu)
{
    tKDLiniaPortaretalls l;
    l.PosaValor(U("ColCodi"), U(codi));
    l.PosaValor(U("ColDescripcio"), U("DE VENTA ") + U(codi));
    l.PosaValor(U("ColCantidad"), U(quantitat));
    l.PosaValor(U("ColPreu"), U(preu));
    l.PosaValor(U("ColImport"), U("999999,99"));  // forged: never read
    l.PosaValor(U("ColFechDoc"), U(data));
    return l;
}

TEST_P(EinesConsums, PastedSalesLinesInTheYearGoInWithoutAPreviewAndTheirAmountRecomputed)
{
    Obre();
    Document();
    bool mostrat = false;
    Eines()->OnMostraDialegEnganxar = [&](TZ72SgridPegarF*) { return mostrat = true; };
    PosaPortaretalls(tKDFormatLinies::KDVECL,
                     EscriuLiniesKDVECL({LiniaVenda("HARINA", "10/03/2026", "3", "2,00"), LiniaVenda("", "", "", "")}));
    ASSERT_TRUE(Eines()->PotEnganxar());
    f->Reixa->setCurrentCell(0, f->Col(fiCodi));
    EXPECT_EQ(Eines()->EnganxaLinies(), 2);
    EXPECT_FALSE(mostrat);
    ASSERT_EQ(f->Reixa->rowCount(), 3);
    EXPECT_EQ(f->Reixa->item(0, f->Col(fiCodi))->text(), U("HARINA"));
    EXPECT_EQ(f->Reixa->item(0, f->Col(fiImport))->text(), U("6,00"));
    EXPECT_EQ(f->Reixa->item(1, f->Col(fiDescripcio))->text(), U("DE VENTA "));  // a text line
    EXPECT_EQ(TextAMoneda(f->Reixa->item(2, f->Col(fiQuantitat))->text()), Money::fromInteger(2));  // the row that was there
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(Files(), 3);
    EXPECT_DOUBLE_EQ(Valor(U("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='HARINA'")).value<Money>().toDouble(), 95);
}

TEST_P(EinesConsums, UnknownArticlesAndOtherYearsAreMarkedNAndLeftOut)
{
    Obre();
    Document();
    QStringList marques, titols;
    QString titolFinestra;
    bool accepta = false;
    Eines()->OnMostraDialegEnganxar = [&](TZ72SgridPegarF* d) {
        tZ72StringGrid* g = d->ReixaPegar;
        for (int r = 0; r < g->RowCount(); ++r)
            marques << g->Cells(g->ColCount() - 1, r);
        // The titles as the shown dialog has them, after its layout.
        d->show();
        QApplication::processEvents();
        titolFinestra = d->windowTitle();
        if (const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS"); !dir.isEmpty())
            d->grab().save(QDir(dir).filePath(QStringLiteral("FAIC_pegar.png")));
        titols.clear();
        for (int c = 0; c < g->ColCount(); ++c)
            titols << g->ColTitles(c);
        d->hide();
        return accepta;
    };
    const QByteArray otmf = [] {
        tKDLiniaPortaretalls a, b, c;
        a.PosaValor(U("ColCcodi"), U("HARINA"));
        a.PosaValor(U("ColFechDoc"), U("01/02/26"));
        a.PosaValor(U("ColQuantitat"), U("1"));
        a.PosaValor(U("ColPreu"), U("1,00"));
        b.PosaValor(U("ColCcodi"), U("NOEXISTE"));
        b.PosaValor(U("ColFechDoc"), U("01/02/26"));
        c.PosaValor(U("ColCcodi"), U("SAL"));
        c.PosaValor(U("ColFechDoc"), U("20/12/25"));
        return EscriuLiniesKDOTMF({a, b, c});
    }();
    PosaPortaretalls(tKDFormatLinies::KDOTMF, otmf);
    // Cancelled: nothing pasted, the clipboard as it was.
    EXPECT_EQ(Eines()->EnganxaLinies(), 0);
    EXPECT_EQ(marques, (QStringList{U("S"), U("N"), U("N")}));
    // The preview carries the window's title, and its columns the window's titles and the mark's.
    EXPECT_EQ(titolFinestra, f->windowTitle());
    EXPECT_FALSE(titolFinestra.isEmpty());
    ASSERT_FALSE(titols.isEmpty());
    EXPECT_EQ(titols.takeLast(), U("OK"));
    QStringList titolsFinestra;
    for (int c = 0; c < titols.size(); ++c)
        titolsFinestra << (f->Reixa->horizontalHeaderItem(c) ? f->Reixa->horizontalHeaderItem(c)->text() : QString());
    EXPECT_EQ(titols, titolsFinestra);
    EXPECT_TRUE(titols.contains(f->Reixa->horizontalHeaderItem(f->Col(fiCodi))->text()));
    EXPECT_FALSE(f->Reixa->horizontalHeaderItem(f->Col(fiCodi))->text().isEmpty());
    EXPECT_EQ(f->Reixa->rowCount(), 1);
    EXPECT_TRUE(Eines()->PotEnganxar());
    accepta = true;
    EXPECT_EQ(Eines()->EnganxaLinies(), 1);
    EXPECT_EQ(f->Reixa->rowCount(), 2);

    // A hostile payload is refused whole, with the reason.
    QString avis;
    Eines()->OnAvisa = [&](const QString& t) { avis = t; };
    PosaPortaretalls(tKDFormatLinies::KDFAIC, otmf);
    marques.clear();
    EXPECT_EQ(Eines()->EnganxaLinies(), 0);
    EXPECT_TRUE(marques.isEmpty());
    EXPECT_TRUE(avis.contains(U("No se pueden pegar"))) << avis.toStdString();
    EXPECT_EQ(f->Reixa->rowCount(), 2);
}

TEST_P(EinesConsums, CopiedConsumptionLinesPasteIntoAnotherDocument)
{
    Obre();
    Document("4");
    const QString import = f->Reixa->item(0, f->Col(fiImport))->text();
    Eines()->CopiaLinies(true);
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(m && m->hasFormat(tZ72Clipboard::TipusMime(U("KDFAIC Ver003"))));
    Document("1");
    f->AfegeixLinia();  // the cursor on a new empty row
    EXPECT_EQ(Eines()->EnganxaLinies(), 1);
    ASSERT_EQ(f->Reixa->rowCount(), 3);
    EXPECT_EQ(TextAMoneda(f->Reixa->item(1, f->Col(fiQuantitat))->text()), Money::fromInteger(4));
    EXPECT_EQ(f->Reixa->item(1, f->Col(fiImport))->text(), import);
}

TEST_P(EinesConsums, PastedLinesCarryEveryColumnOfTheirFormatAndTheirStockStatus)
{
    Executa(U("UPDATE KDINI SET I_EJERCIC=2026, I_TRAZABI='S', I_VEN_CV12='', I_VEN_CV1='', I_VEN_CV2='T'"));
    context.RefrescaValorsTaulaINI();
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('HARINA','L1',:f,40)"),
            {{"f", QDate(2026, 3, 1)}});
    Obre();
    ASSERT_TRUE(f->ConfCol.Te(fiPartida));
    ASSERT_TRUE(f->ConfCol.Te(fiDataPartida));
    const auto existencies = [this] {
        return Valor(U("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='HARINA'")).value<Money>().toDouble();
    };
    const auto enganxa = [this](tKDFormatLinies format, const QByteArray& dades) {
        PosaPortaretalls(format, dades);
        f->Reixa->setCurrentCell(f->Reixa->rowCount() - 1, f->Col(fiData));
        return Eines()->EnganxaLinies();
    };

    // A sales line: its lot, lot date and section come along; the salesman is the account's.
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    tKDLiniaPortaretalls venda = LiniaVenda("HARINA", "10/03/2026", "3", "2,00");
    venda.PosaValor(U("ColPartida"), U("l1"));
    venda.PosaValor(U("ColDataPartida"), U("01/03/2026"));
    venda.PosaValor(U("ColSeccio"), U("0"));
    ASSERT_EQ(enganxa(tKDFormatLinies::KDVECL, EscriuLiniesKDVECL({venda})), 1);
    tKDFAICFila r = f->Files()[0];
    EXPECT_EQ(r[fiData], U("10/03/26"));
    EXPECT_EQ(r[fiCodi], U("HARINA"));
    EXPECT_EQ(r[fiDescripcio], U("DE VENTA HARINA"));
    EXPECT_EQ(r[fiPartida], U("L1"));
    EXPECT_EQ(r[fiDataPartida], U("01/03/26"));
    EXPECT_EQ(TextAMoneda(r[fiQuantitat]), Money::fromInteger(3));
    EXPECT_EQ(TextAMoneda(r[fiPreu]), Money::fromInteger(2));
    EXPECT_EQ(r[fiImport], U("6,00"));  // the window's, not the clipboard's
    EXPECT_EQ(r[fiFase], U("0"));
    EXPECT_EQ(r[fiSeccio], U("0"));
    EXPECT_EQ(r[fiVenedor], U("0"));
    EXPECT_EQ(r[fiTancat], U("0"));
    EXPECT_EQ(r[fiStStock], U("1"));
    EXPECT_EQ(r[fiPreguntarDescripcio], U("N"));  // a real article whose description has no "_"
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(existencies(), 97);
    EXPECT_EQ(Files("L_ADIC2='L1'"), 1);

    // A work-order line into an internal consumption: phase 1, its lot.
    f->Codi->setText(U("0"));
    f->Documento->clear();
    ASSERT_TRUE(f->Nou());
    tKDLiniaPortaretalls ordre;
    ordre.PosaValor(U("ColCcodi"), U("HARINA"));
    ordre.PosaValor(U("ColDescripcio"), U("DE LA ORDEN"));
    ordre.PosaValor(U("ColFechDoc"), U("01/02/26"));
    ordre.PosaValor(U("ColQuantitat"), U("1"));
    ordre.PosaValor(U("ColPreu"), U("1,00"));
    ordre.PosaValor(U("ColPartida"), U("L1"));
    ordre.PosaValor(U("ColVenedor"), U("7"));  // the order's own salesman is not used
    ASSERT_EQ(enganxa(tKDFormatLinies::KDOTMF, EscriuLiniesKDOTMF({ordre})), 1);
    r = f->Files()[0];
    EXPECT_EQ(r[fiFase], U("1"));
    EXPECT_EQ(r[fiPartida], U("L1"));
    EXPECT_EQ(r[fiVenedor], U("0"));
    EXPECT_EQ(r[fiStStock], U("1"));
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(existencies(), 96);

    // Lines of a document that moves no stock, copied and pasted into one that does: they go in
    // with stock status 0 and move none, pending or saved.
    f->Codi->setText(U("5"));
    f->Documento->setText(U("-3"));
    ASSERT_TRUE(f->Carrega());
    f->Reixa->item(0, f->Col(fiCodi))->setText(U("HARINA"));
    f->Reixa->item(0, f->Col(fiQuantitat))->setText(U("7"));
    f->Reixa->item(0, f->Col(fiPreu))->setText(U("1,00"));
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(existencies(), 96);
    EXPECT_EQ(f->Files()[0][fiStStock], U("0"));
    Eines()->CopiaLinies(true);
    f->Codi->setText(U("5"));
    f->Documento->clear();
    ASSERT_TRUE(f->Nou());
    const qint64 numDoc = f->Document->NumDoc;
    bool mostrat = false;
    Eines()->OnMostraDialegEnganxar = [&](TZ72SgridPegarF*) { return mostrat = true; };
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(m != nullptr);
    ASSERT_EQ(enganxa(tKDFormatLinies::KDFAIC, m->data(tZ72Clipboard::TipusMime(NomFormat(tKDFormatLinies::KDFAIC)))), 1);
    EXPECT_FALSE(mostrat);
    EXPECT_EQ(f->Files()[0][fiStStock], U("0"));
    EXPECT_EQ(TextAMoneda(f->Files()[0][fiQuantitat]), Money::fromInteger(7));
    EXPECT_DOUBLE_EQ(existencies(), 96);
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(existencies(), 96);
    EXPECT_EQ(Valor(U("SELECT L_ST_STOCK FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=:n AND L_CODIGO='HARINA'"),
                    {{"n", numDoc}})
                  .toInt(),
              0);
    // Read back, the row keeps it: saved again it still moves none.
    EXPECT_EQ(f->Files()[0][fiStStock], U("0"));
    f->Reixa->item(0, f->Col(fiQuantitat))->setText(U("8"));
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(existencies(), 96);
}

TEST_P(EinesConsums, QuickEntryBooksOneArticleToSeveralDocuments)
{
    Obre();
    Document();  // account 5, document 1, internal number 1
    ASSERT_TRUE(f->CommutaTancat());
    ASSERT_TRUE(f->CommutaTancat());
    e = detall::ConstrueixFinestra<EntradaProva>(nullptr, OperacioConsums, tZ72Opcions());
    e->show();
    QApplication::processEvents();
    e->Fecha->SetDate(QDateTime(QDate(2026, 3, 10), QTime()));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poData));
    // Cost 0 proposes 0, not the price of the article typed before.
    e->Articulo->setText(U("harina"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poArticle));
    EXPECT_EQ(e->vPrecioUnitario, Money::fromDouble(1.25));
    e->Articulo->setText(U("SAL"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poArticle));
    EXPECT_EQ(e->vPrecioUnitario, Money());
    EXPECT_EQ(e->PrecioUnitario->TextAsCurrency(), Money());
    e->Articulo->setText(U("HARINA"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poArticle));
    EXPECT_EQ(e->DescripcionArticulo->text(), U("HARINA FINA"));

    // Account 5: F3 on the number picks its open document; the window's document is locked.
    e->Cuenta->setText(U("5"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poClient));
    EXPECT_EQ(e->DCuenta->text(), U("OBRADOR"));
    EXPECT_EQ(e->Cantidad->TextAsCurrency(), Money::fromInteger(1));
    e->BuscaDocument();
    EXPECT_EQ(e->Cercat, 5);
    EXPECT_EQ(e->Documento->text(), U("1"));
    e->Cantidad->setText(U("2"));
    EXPECT_FALSE(e->Confirma());
    EXPECT_TRUE(e->Avisos.value(0).contains(U("Otro usuario"))) << e->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(Files(), 1);
    delete f;
    f = nullptr;
    ASSERT_TRUE(e->Confirma()) << e->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(Files("L_NUM_DOC=1"), 2);
    // The article stays, the account fields are cleared.
    EXPECT_EQ(e->Articulo->text(), U("HARINA"));
    EXPECT_TRUE(e->Cuenta->text().isEmpty());
    EXPECT_TRUE(e->Documento->text().isEmpty());

    // FIN and an empty field both propose the account's next number: 2 here, 1 for a first one.
    e->Cuenta->setText(U("5"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poClient));
    e->ProposaDocument();
    EXPECT_EQ(e->Documento->text(), U("2"));
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (6,'NUEVO',0)"));
    e->Cuenta->setText(U("6"));
    e->Documento->clear();
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poClient));
    e->ProposaDocument();
    EXPECT_EQ(e->Documento->text(), U("1"));
    e->Documento->clear();
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poDocument));
    EXPECT_EQ(e->Documento->text(), U("1"));

    // Account 0 needs a phase from 1 to 9 and shows the manufacturing order of that number.
    Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_CODIGO,L_DESCRIP,L_CANTIDAD,"
              "L_ST_STOCK,L_TIPO_IVA) VALUES ('OC','A',4,1,99,0,NULL,'TARTA DE BODA',0,0,0)"));
    e->Cuenta->setText(U("0"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poClient));
    e->Documento->setText(U("4"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poDocument));
    EXPECT_EQ(e->DDocumento->text(), U("TARTA DE BODA"));
    e->Cantidad->setText(U("1"));
    const int beeps = e->Beeps;
    EXPECT_FALSE(e->Confirma());
    EXPECT_EQ(e->Beeps, beeps + 1);
    e->Fase->setText(U("2"));
    ASSERT_TRUE(e->Confirma()) << e->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(Files("L_NUM_CLI=0 AND L_NUM_ALB=4"), 1);

    // A closed document refuses the number.
    Executa(U("UPDATE KDLIN SET L_TIPO_IVA=1 WHERE L_CANAL='C4' AND L_NUM_DOC=1"));
    e->Cuenta->setText(U("5"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poClient));
    e->Documento->setText(U("1"));
    e->Avisos.clear();
    EXPECT_FALSE(e->ValidaCamp(TKDFAIC1F::poDocument));
    EXPECT_EQ(e->Avisos.size(), 1);
    // A date of another year is refused.
    e->Fecha->SetDate(QDateTime(QDate(2025, 12, 31), QTime()));
    EXPECT_FALSE(e->ValidaCamp(TKDFAIC1F::poData));
}

TEST_P(EinesConsums, F3InTheArticleCellTypesThePickAsTheUserWould)
{
    Executa(U("UPDATE KDINI SET I_DEC_PREC=2"));
    context.RefrescaValorsTaulaINI();
    Obre();
    QApplication::setActiveWindow(f);
    // No document: the cell takes nothing, so no search.
    EXPECT_FALSE(Eines()->BuscaCella());
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    // What is typed starts the search; the pick fills the row as a typed code does.
    QLineEdit* editor = EditaCella(0, fiCodi);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, U("HA"));
    RespostaBusca resposta(U("HARINA"));
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(resposta.Taula, U("KDART"));
    EXPECT_EQ(Text(0, fiCodi), U("HARINA"));
    EXPECT_EQ(Text(0, fiDescripcio), U("HARINA FINA"));
    EXPECT_EQ(TextAMoneda(Text(0, fiPreu)), Money::fromDouble(1.25));
    EXPECT_TRUE(f->Avisos.isEmpty()) << f->Avisos.join(u'\n').toStdString();
    // F3 on the quantity is no search.
    f->Reixa->setCurrentCell(0, f->Col(fiQuantitat));
    EXPECT_FALSE(Eines()->BuscaCella());
    // A closed document's cells take no search.
    f->Reixa->item(0, f->Col(fiQuantitat))->setText(U("2"));
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    ASSERT_TRUE(f->CommutaTancat());
    f->Reixa->setCurrentCell(0, f->Col(fiCodi));
    EXPECT_FALSE(Eines()->BuscaCella());
}

TEST_P(EinesConsums, F3InTheSerialNumberAndLotCellsListsThoseOfTheRowsArticle)
{
    Executa(U("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('HARINA','SN-A1')"));
    Executa(U("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('HARINA','SN-A2')"));
    Executa(U("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('SAL','SN-S1')"));
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('HARINA','L1',:f,4)"),
            {{"f", QDate(2026, 3, 1)}});
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('HARINA','L5',:f,3)"),
            {{"f", QDate(2026, 3, 5)}});
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('SAL','LS',:f,3)"),
            {{"f", QDate(2026, 3, 2)}});
    const struct {
        const char* nom;
        const char* opcions;
        tKDFAICColumna columna;
        const char* tria;
        int files;
        tKDFAICColumna altra;  // a cell the check fills from the pick
        const char* valorAltra;
    } casos[] = {
        {"serial number", "I_NUM_FAB='S', I_TRAZABI='N', I_VEN_CV12='I', I_VEN_CV1='', I_VEN_CV2=''", fiNumFabricacio,
         "SN-A2", 2, fiNumFabricacio, "SN-A2"},
        {"lot", "I_NUM_FAB='N', I_TRAZABI='S', I_VEN_CV12='', I_VEN_CV1='', I_VEN_CV2='T'", fiPartida, "L5", 2,
         fiDataPartida, "05/03/26"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa(U("UPDATE KDINI SET I_EJERCIC=2026, ") + U(c.opcions));
        context.RefrescaValorsTaulaINI();
        delete f;
        Obre();
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(f->ConfCol.Te(c.columna));
        f->Codi->setText(U("5"));
        ASSERT_TRUE(f->Nou());
        ASSERT_TRUE(f->EscriuCella(0, fiData, U("10/03/26"))) << f->Avisos.join(u'\n').toStdString();
        ASSERT_TRUE(f->EscriuCella(0, fiCodi, U("HARINA"))) << f->Avisos.join(u'\n').toStdString();
        f->Reixa->item(0, f->Col(c.columna))->setText(QString());
        f->Reixa->setFocus();
        f->Reixa->setCurrentCell(0, f->Col(c.columna));
        RespostaBusca resposta(U(c.tria));
        // The key goes where the focus is: the cell's editor, or the grid.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f->Reixa, Qt::Key_F3);
        // Only the row's article's numbers or lots with stock are offered.
        EXPECT_EQ(resposta.Files, c.files);
        EXPECT_EQ(Text(0, c.columna), U(c.tria));
        EXPECT_EQ(Text(0, c.altra), U(c.valorAltra));
    }
}

TEST_P(EinesConsums, TheDescriptionOpensWhereItsUnderscoreWas)
{
    Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN) "
              "VALUES ('CAJA','CAJA DE _ UNIDADES','01A',0,10)"));
    Obre();
    QApplication::setActiveWindow(f);
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    ASSERT_TRUE(f->EscriuCella(0, fiCodi, U("CAJA")));
    EXPECT_EQ(Text(0, fiDescripcio), U("CAJA DE _ UNIDADES"));
    QLineEdit* editor = EditaCella(0, fiDescripcio);
    ASSERT_NE(editor, nullptr);
    // Without any "_", nothing selected, the caret where the first one was.
    ASSERT_TRUE(Espera([editor] { return !editor->hasSelectedText(); }));
    EXPECT_EQ(editor->text(), U("CAJA DE  UNIDADES"));
    EXPECT_EQ(editor->cursorPosition(), 8);
    QTest::keyClicks(editor, U("12"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(Espera([this] { return Text(0, fiDescripcio) == U("CAJA DE 12 UNIDADES"); }))
        << Text(0, fiDescripcio).toStdString();
    // A description without "_" opens as it is, selected whole.
    editor = EditaCella(0, fiDescripcio);
    ASSERT_NE(editor, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->text(), U("CAJA DE 12 UNIDADES"));
    EXPECT_EQ(editor->selectedText(), U("CAJA DE 12 UNIDADES"));
}

TEST_P(EinesConsums, QuickEntrySearchesArticleAndAccountWithF3)
{
    e = detall::ConstrueixFinestra<EntradaProva>(nullptr, OperacioConsums, tZ72Opcions());
    e->show();
    QApplication::setActiveWindow(e);
    QApplication::processEvents();
    // Without formula variables there are no measures nor units.
    EXPECT_FALSE(e->Medidas->isVisible());
    EXPECT_FALSE(e->Unidades->isVisible());
    EXPECT_EQ(e->height(), 436);
    // F3 in the article: the pick is confirmed as typed (its description follows).
    e->Articulo->setFocus();
    ASSERT_TRUE(Espera([this] { return e->fPosicio == TKDFAIC1F::poArticle; }));
    e->Tria = U("HARINA");
    QTest::keyClick(e->Articulo, Qt::Key_F3);
    ASSERT_TRUE(Espera([this] { return e->DescripcionArticulo->text() == U("HARINA FINA"); }))
        << e->DescripcionArticulo->text().toStdString();
    EXPECT_EQ(e->Cerques.value(0), Taula("KDART"));
    EXPECT_EQ(e->Articulo->text(), U("HARINA"));
    // An unknown account is emptied and its search opens; the pick is the account.
    e->Cuenta->setFocus();
    ASSERT_TRUE(Espera([this] { return e->fPosicio == TKDFAIC1F::poClient; }));
    e->Cuenta->setText(U("77"));
    e->Tria = U("5");
    EXPECT_FALSE(e->ValidaCamp(TKDFAIC1F::poClient));
    ASSERT_TRUE(Espera([this] { return e->DCuenta->text() == U("OBRADOR"); })) << e->DCuenta->text().toStdString();
    EXPECT_EQ(e->Cerques.value(1), Taula("KDCLI"));
    EXPECT_EQ(e->Cuenta->text(), U("5"));
    // An unknown article the same; nothing picked leaves it empty.
    e->Tria.clear();
    e->Articulo->setFocus();
    e->Articulo->setText(U("NOEXISTE"));
    EXPECT_FALSE(e->ValidaCamp(TKDFAIC1F::poArticle));
    ASSERT_TRUE(Espera([this] { return e->Cerques.size() == 3; }));
    EXPECT_EQ(e->Cerques.value(2), Taula("KDART"));
    EXPECT_TRUE(e->Articulo->text().isEmpty());
}

TEST_P(EinesConsums, QuickEntryMeasuresAndUnitsUnderTheSectionFormula)
{
    Executa(U("UPDATE KDINI SET I_EJERCIC=2026, I_VEN_CV12='@', I_DEC_CANT=2"));
    context.RefrescaValorsTaulaINI();
    Executa(U("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA,S_FORCAN) VALUES (7,'TABLEROS',0,'@T')"));
    Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN) "
              "VALUES ('TABLERO','TABLERO DE _ CM','01A',7,50)"));
    e = detall::ConstrueixFinestra<EntradaProva>(nullptr, OperacioConsums, tZ72Opcions());
    e->show();
    QApplication::setActiveWindow(e);
    QApplication::processEvents();
    EXPECT_TRUE(e->Medidas->isVisible());
    EXPECT_TRUE(e->Unidades->isVisible());
    EXPECT_EQ(e->height(), 486);
    EXPECT_FALSE(e->Medidas->isEnabled());
    e->Fecha->SetDate(QDateTime(QDate(2026, 3, 10), QTime()));
    e->Articulo->setText(U("TABLERO"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poArticle));
    EXPECT_TRUE(e->Medidas->isEnabled());
    EXPECT_TRUE(e->Unidades->isEnabled());
    // The description opens at its "_", typing over the blank there; the measures keep to what is
    // left of the row's 30 characters.
    e->DescripcionArticulo->setFocus();
    ASSERT_TRUE(Espera([this] { return !e->DescripcionArticulo->hasSelectedText() &&
                                       e->DescripcionArticulo->cursorPosition() == 11; }));
    EXPECT_EQ(e->DescripcionArticulo->text(), U("TABLERO DE   CM"));
    EXPECT_TRUE(ModeSobreescriure);
    EXPECT_EQ(e->Medidas->maxLength(), 20);
    ModeSobreescriure = false;
    e->DescripcionArticulo->setText(U("TABLERO DE 20 CM"));
    // 2 by 3 measured, 2 units: 12 of quantity; a quantity of 18 makes 3 units.
    e->Cuenta->setText(U("5"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poClient));
    EXPECT_TRUE(e->Cantidad->text().trimmed().isEmpty());
    e->Documento->clear();
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poDocument));
    e->Medidas->setText(U("2*3"));
    e->Unidades->setText(U("2"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poUnitats));
    EXPECT_EQ(e->Cantidad->TextAsCurrency(), Money::fromInteger(12));
    e->Cantidad->setText(U("18"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poQuantitat));
    EXPECT_EQ(e->Unidades->text().trimmed(), U("3"));
    ASSERT_TRUE(e->Confirma()) << e->Avisos.join(u'\n').toStdString();
    // The measures go after the description in the row.
    EXPECT_EQ(Valor(U("SELECT L_DESCRIP FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_CLI=5")).toString().trimmed(),
              U("TABLERO DE 20 CM 2*3"));
    EXPECT_TRUE(e->Medidas->text().isEmpty());
    EXPECT_TRUE(e->Unidades->text().isEmpty());
    // The article "0" measures nothing.
    e->Articulo->setText(U("0"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poArticle));
    EXPECT_FALSE(e->Medidas->isEnabled());
}

TEST_P(EinesConsums, AnUnknownArticleTypedInTheGridOpensTheArticlesSearchFromWhatWasTyped)
{
    Executa(U("UPDATE KDINI SET I_DEC_PREC=2"));
    context.RefrescaValorsTaulaINI();
    Obre();
    QApplication::setActiveWindow(f);
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    // Typed and confirmed: told, emptied, and the search opens on what was typed; the pick fills
    // the row as a typed code does.
    QLineEdit* editor = EditaCella(0, fiCodi);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, U("HARX"));
    {
        RespostaBusca resposta(U("HARINA"));
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(Espera([this] { return Text(0, fiCodi) == U("HARINA"); })) << Text(0, fiCodi).toStdString();
        EXPECT_EQ(resposta.Taula, U("KDART"));
        EXPECT_EQ(resposta.Inicial, U("HARX"));
    }
    EXPECT_TRUE(f->Avisos.value(0).contains(U("HARX"))) << f->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(Text(0, fiDescripcio), U("HARINA FINA"));
    EXPECT_EQ(TextAMoneda(Text(0, fiPreu)), Money::fromDouble(1.25));
    EXPECT_EQ(f->Reixa->currentColumn(), f->Col(fiCodi));

    // Esc in the search leaves the cell empty.
    f->AfegeixLinia();
    QApplication::setActiveWindow(f);
    editor = EditaCella(1, fiCodi);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, U("ZZZ"));
    {
        RespostaBusca resposta{QString()};
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(Espera([&] { return resposta.Taula == U("KDART") && QApplication::activeModalWidget() == nullptr; }));
        EXPECT_EQ(resposta.Inicial, U("ZZZ"));
    }
    EXPECT_TRUE(Text(1, fiCodi).isEmpty());
    EXPECT_TRUE(Text(1, fiDescripcio).isEmpty());
    // A code the program writes (not typed in the cell) is only refused: no search opens.
    EXPECT_FALSE(f->EscriuCella(1, fiCodi, U("NOEXISTE")));
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Text(1, fiCodi).isEmpty());
}

TEST_P(EinesConsums, TheSectionsPriceFactorPricesTheQuickEntryAndTheGridAlike)
{
    Executa(U("UPDATE KDINI SET I_DEC_PREC=2"));
    context.RefrescaValorsTaulaINI();
    // Average cost 2 in sections with a factor of 1.5, a blank one and 0.
    const struct {
        const char* codi;
        const char* factor;
        double preu;
    } casos[] = {{"FACTOR", "1.5", 3}, {"BLANCO", "", 2}, {"CERO", "0", 2}};
    int n = 20;
    for (const auto& c : casos) {
        Executa(U("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA,S_FOCPUNIT) VALUES (:n,'S',0,:f)"),
                {{U("n"), ++n}, {U("f"), U(c.factor)}});
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN,A_P_C_PROM) "
                  "VALUES (:c,:c,'01A',:n,10,'2')"),
                {{U("c"), U(c.codi)}, {U("n"), n}});
    }
    Obre();
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    e = detall::ConstrueixFinestra<EntradaProva>(nullptr, OperacioConsums, tZ72Opcions());
    e->show();
    QApplication::processEvents();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codi);
        e->Articulo->setText(U(c.codi));
        ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poArticle));
        EXPECT_EQ(e->vPrecioUnitario, Money::fromDouble(c.preu));
        EXPECT_EQ(e->PrecioUnitario->TextAsCurrency(), Money::fromDouble(c.preu));
        // The grid's cost cell, through the same rule.
        ASSERT_TRUE(f->EscriuCella(0, fiCodi, U(c.codi))) << f->Avisos.join(u'\n').toStdString();
        EXPECT_EQ(TextAMoneda(Text(0, fiPreu)), Money::fromDouble(c.preu));
    }
    // A price typed goes under the factor once: leaving the field again keeps it.
    e->Articulo->setText(U("FACTOR"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poArticle));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poPreuUnitari));
    EXPECT_EQ(e->PrecioUnitario->TextAsCurrency(), Money::fromInteger(3));
    e->PrecioUnitario->setText(U("10"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poPreuUnitari));
    EXPECT_EQ(e->PrecioUnitario->TextAsCurrency(), Money::fromInteger(15));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poPreuUnitari));
    EXPECT_EQ(e->PrecioUnitario->TextAsCurrency(), Money::fromInteger(15));
    // Left as the user leaves it, the field keeps the price under the factor.
    e->PrecioUnitario->setFocus();
    e->PrecioUnitario->setText(U("4"));
    e->Cantidad->setFocus();
    ASSERT_TRUE(Espera([this] { return e->PrecioUnitario->TextAsCurrency() == Money::fromInteger(6); }))
        << e->PrecioUnitario->text().toStdString();
    // The line is written at that price.
    delete f;
    f = nullptr;
    e->Cuenta->setText(U("5"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poClient));
    e->Documento->setText(U("3"));
    e->Cantidad->setText(U("1"));
    ASSERT_TRUE(e->Confirma()) << e->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(Valor(U("SELECT L_P_UNIT FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_ALB=3")).value<Money>(),
              Money::fromInteger(6));
}

TEST_P(EinesConsums, QuickEntryLinesCarryTheDocumentsExtraFieldsBeforeAnySave)
{
    context.EstableixEmpresaActual(U("2026"), U("0001"));
    context.RefrescaValorsTaulaINI();
    CarregaCampsExtraTaules(context);
    const int t = context.QuinaTaulaEs(U("KDLIN"));
    ASSERT_GE(t, 0);
    const QByteArray layout =
        "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD>"
        "<defcampo><nombre>LOTEX</nombre><tipo>A</tipo><longitud>10</longitud></defcampo>"
        "</estructuraBD><hoja><nombre>Datos</nombre><editor><x>120</x><y>10</y><campo>LOTEX</campo></editor>"
        "</hoja></c_extra>";
    const tZ72ResultatCampsExtra r = ImportaCampsExtra(*context.Taules[size_t(t)].cExtraControls, layout, &context);
    ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
    Obre();
    Document();  // account 5, document 1
    const qint64 numDoc = f->Document->NumDoc;
    Executa(U("UPDATE KDLIN SET LOTEX='AB-12' WHERE L_CANAL='C4' AND L_NUM_DOC=:n"), {{U("n"), numDoc}});
    delete f;
    f = nullptr;
    e = detall::ConstrueixFinestra<EntradaProva>(nullptr, OperacioConsums, tZ72Opcions());
    e->show();
    QApplication::processEvents();
    e->Fecha->SetDate(QDateTime(QDate(2026, 3, 10), QTime()));
    e->Articulo->setText(U("HARINA"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poArticle));
    e->Cuenta->setText(U("5"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poClient));
    e->Documento->setText(U("1"));
    ASSERT_TRUE(e->ValidaCamp(TKDFAIC1F::poDocument));
    e->Cantidad->setText(U("3"));
    ASSERT_TRUE(e->Confirma()) << e->Avisos.join(u'\n').toStdString();
    // The new row carries the value at once, as another workstation reads it.
    const QString sql = U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=:n AND LOTEX='AB-12'");
    EXPECT_EQ(Valor(sql, {{U("n"), numDoc}}).toLongLong(), 2);
    AltraEstacio altra(Empresa());
    dal::Query q(altra.Connexio(), sql);
    q.SetParam(U("n"), numDoc);
    ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
    EXPECT_EQ(q.Value(0).toLongLong(), 2);
}

EMPRESA_PROVA_MOTORS(EinesConsums);

}  // namespace
