// The consumption window's tools on every engine: F3 on the number loads the document picked in
// the search (which lists open documents and, where allowed, all of them), lines pasted from the
// sales and work-order windows and from a consumption (refused lines shown in the preview, the
// amount always the window's), and the quick entry booking one article to several documents.
#include "EmpresaProva.h"
#include "KD.Operacions.Consums.Cerca.h"
#include "KD.Operacions.Consums.EntradaRapida.h"
#include "KD.Operacions.Consums.Eines.h"
#include "KD.Operacions.Consums.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.SgridPegar.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>

using empresaprova::EmpresaProva;
using namespace kdvecl;

namespace {

QString U(const char* t) { return QString::fromUtf8(t); }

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
    QStringList Avisos;
    int Beeps = 0;
    qint64 Cercat = -1;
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
    f->Documento->setFocus();
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(f->Documento, &f3);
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
    QStringList marques;
    bool accepta = false;
    Eines()->OnMostraDialegEnganxar = [&](TZ72SgridPegarF* d) {
        tZ72StringGrid* g = d->ReixaPegar;
        for (int r = 0; r < g->RowCount(); ++r)
            marques << g->Cells(g->ColCount() - 1, r);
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

EMPRESA_PROVA_MOTORS(EinesConsums);

}  // namespace
