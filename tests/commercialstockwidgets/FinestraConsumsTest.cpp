// The consumption window: a new document booked, saved and deleted with the stock following; an
// unknown article refused as it is typed; a second window on the same document reads it but may
// not change it while the first holds its lock; a closed document takes no changes; the columns
// of the line variables, a quantity over the lots oldest first and a recipe unfolded, saved with
// the lots' stock following; the print options; extra fields kept when the lines are saved again,
// in the save's own transaction; the header's warehouse; the pending stock while a document is
// being changed; every caption of the header and the bar whole at the window's smallest width.
#include "EmpresaProva.h"
#include "TextCabe.h"
#include "KD.Operacions.Consums.Eines.h"
#include "KD.Operacions.Consums.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.CampsExtra.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"
#include "Z72.Util.TextCatalogue.h"
#include "Z72.Controls.Idioma.h"
#include "TestSupport.h"

#include <QApplication>
#include <QScopeGuard>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using empresaprova::AltraEstacio;
using empresaprova::EmpresaProva;

namespace {

class FinestraProva : public TKDFAIC {
public:
    using TKDFAIC::TKDFAIC;
    void Avisa(const QString& t) override { Avisos << t; }
    bool Confirma(const QString&) override { return Si; }
    bool DialegCampsExtres(MemoryTable* t) override
    {
        if (!t->First())
            return false;
        t->Edit();
        t->SetValue(QStringLiteral("LOTEX"), ValorExtra);
        return t->Post();
    }
    void ObreFitxer(const QString& taula, const QString& clau) override { Fitxers << taula + u'=' + clau; }
    void ExecutaOperacio(int operacio) override { Operacions << operacio; }
    void ObreCorrespondencia() override { ++Correspondencia; }
    QStringList Avisos;
    bool Si = true;
    QString ValorExtra;
    QStringList Fitxers;
    QList<int> Operacions;
    int Correspondencia = 0;
};

class FinestraConsums : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN) VALUES ('HARINA','HARINA FINA','01A',0,100)");
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (5,'OBRADOR',0)");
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
        auto* w = detall::ConstrueixFinestra<FinestraProva>(nullptr, OperacioConsums, tZ72Opcions());
        w->show();
        QApplication::processEvents();
        return w;
    }
    void Linia(FinestraProva* w, int r, const char* codi, const char* quantitat, const char* cost)
    {
        if (w->Reixa->rowCount() <= r)
            w->AfegeixLinia();
        w->Reixa->item(r, w->Col(fiCodi))->setText(U(codi));
        w->Reixa->item(r, w->Col(fiQuantitat))->setText(U(quantitat));
        w->Reixa->item(r, w->Col(fiPreu))->setText(U(cost));
    }
    double Existencies() { return Valor("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='HARINA'").value<Money>().toDouble(); }
    qint64 Files() { return Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4'").toLongLong(); }

    FinestraProva* f = nullptr;
    FinestraProva* g = nullptr;
};

TEST_P(FinestraConsums, BookSaveCloseAndDeleteWithTheStockFollowing)
{
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    EXPECT_EQ(f->Documento->text(), U("1"));
    Linia(f, 0, "harina", "4", "1,5");
    EXPECT_EQ(f->TSumaI->text(), U("6,00"));
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Existencies(), 96);
    // The article's description fills a blank one, the code upper-cased.
    EXPECT_EQ(f->Reixa->item(0, f->Col(fiDescripcio))->text(), U("HARINA FINA"));

    // An unknown article: told as it is typed, the row left without it and nothing stored for it.
    Linia(f, 1, "NOEXISTE", "1", "1");
    EXPECT_TRUE(f->Avisos.value(0).contains(U("NOEXISTE")));
    EXPECT_EQ(f->Reixa->item(1, f->Col(fiCodi))->text(), QString());
    EXPECT_EQ(f->Reixa->item(1, f->Col(fiQuantitat))->text(), QString());
    ASSERT_TRUE(f->Grava());
    EXPECT_EQ(Files(), 1);

    ASSERT_TRUE(f->CommutaTancat());
    EXPECT_TRUE(f->Document->Tancat);
    EXPECT_FALSE(f->BotoINI->isEnabled());
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    EXPECT_FALSE(f->Esborra());
    ASSERT_TRUE(f->CommutaTancat());

    f->Si = false;
    EXPECT_FALSE(f->Esborra());
    EXPECT_EQ(Files(), 1);
    f->Si = true;
    ASSERT_TRUE(f->Esborra());
    EXPECT_EQ(Files(), 0);
    EXPECT_DOUBLE_EQ(Existencies(), 100);
}

// A delete the engine refuses is told to the user and the document stays shown and stored whole.
// Enter on a line's empty date takes the working date and moves on to the code, so the code typed
// next lands in its own cell.
TEST_P(FinestraConsums, EnterOnAnEmptyDateTakesTheWorkingDateAndMovesToTheCode)
{
    glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    f->activateWindow();
    f->Reixa->setFocus();
    f->Reixa->setCurrentCell(0, f->Col(fiData));
    QApplication::processEvents();
    ASSERT_TRUE(f->Reixa->item(0, f->Col(fiData)) == nullptr || f->Reixa->item(0, f->Col(fiData))->text().isEmpty());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f->Reixa, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f->Reixa->item(0, f->Col(fiData))->text(), U("10/03/26"));
    EXPECT_EQ(f->Reixa->currentColumn(), f->Col(fiCodi));
    QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : f->Reixa;
    QTest::keyClicks(w, U("HARINA"));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f->Reixa, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f->Reixa->item(0, f->Col(fiCodi))->text(), U("HARINA"));
    EXPECT_EQ(f->Reixa->item(0, f->Col(fiData))->text(), U("10/03/26"));
}

TEST_P(FinestraConsums, ADeleteTheEngineRefusesIsToldAndTheDocumentStays)
{
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    Linia(f, 0, "HARINA", "4", "1");
    Linia(f, 1, "HARINA", "2", "1");
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    ASSERT_DOUBLE_EQ(Existencies(), 94);
    RefusaEsborrar(U("KDLIN"), U("OLD.L_LINEA=2"), U("Linea protegida"));
    EXPECT_FALSE(f->Esborra());
    ASSERT_EQ(f->Avisos.size(), 1);
    EXPECT_TRUE(f->Avisos[0].contains(U("No se ha podido eliminar el consumo"))) << f->Avisos[0].toStdString();
    EXPECT_TRUE(f->Avisos[0].contains(U("Linea protegida"))) << f->Avisos[0].toStdString();
    EXPECT_EQ(Files(), 2);
    EXPECT_DOUBLE_EQ(Existencies(), 94);
    ASSERT_TRUE(f->Document);
    EXPECT_EQ(f->Documento->text(), U("1"));
    EXPECT_EQ(f->Reixa->item(1, f->Col(fiQuantitat))->text(), U("2"));
}

TEST_P(FinestraConsums, ASecondWindowReadsButCannotChangeALockedDocument)
{
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    Linia(f, 0, "HARINA", "2", "1");
    ASSERT_TRUE(f->Grava());
    ASSERT_TRUE(f->TeBloqueig());

    g = Obre();
    g->Codi->setText(U("5"));
    g->Documento->setText(U("1"));
    ASSERT_TRUE(g->Carrega());
    EXPECT_FALSE(g->TeBloqueig());
    EXPECT_EQ(g->Reixa->rowCount(), 1);
    EXPECT_FALSE(g->BotoINI->isEnabled());
    EXPECT_FALSE(g->BotoSUP->isEnabled());
    EXPECT_FALSE(g->Boto2LinC->isEnabled());
    EXPECT_FALSE(g->Grava());
    EXPECT_FALSE(g->Esborra());
    EXPECT_FALSE(g->CommutaTancat());
    EXPECT_EQ(Files(), 1);

    // Once the first lets it go, the second may change it.
    delete f;
    f = nullptr;
    ASSERT_TRUE(g->Carrega());
    EXPECT_TRUE(g->TeBloqueig());
    EXPECT_TRUE(g->BotoINI->isEnabled());
}

TEST_P(FinestraConsums, LotsRecipesAndTheirStockThroughTheWindow)
{
    Executa("UPDATE KDINI SET I_EJERCIC=2026, I_DEC_CANT=2, I_DEC_PREC=2, I_TRAZABI='S', I_VEN_CV12='', I_VEN_CV1='', "
            "I_VEN_CV2='T'");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN) VALUES ('SAL','SAL','01A',0,50)");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_ESCAND) VALUES ('MASA','MASA','01A',0,'S')");
    Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('MASA',1,'SAL','SAL',0.5)");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN) VALUES ('AGUA','AGUA','01A',0,50)");
    Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('MASA',2,'AGUA','AGUA',3)");
    Executa("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('HARINA','L5',:f,3)", {{"f", QDate(2026, 3, 5)}});
    Executa("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('HARINA','L1',:f,4)", {{"f", QDate(2026, 3, 1)}});
    delete f;
    f = Obre();
    // The lot variable gives a lot and a lot-date column and no blank one.
    EXPECT_GE(f->Col(fiPartida), 0);
    EXPECT_GE(f->Col(fiDataPartida), 0);
    EXPECT_LT(f->Col(fiBuida), 0);

    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    ASSERT_TRUE(f->EscriuCella(0, fiData, U("10/03/26")));
    ASSERT_TRUE(f->EscriuCella(0, fiCodi, U("harina")));
    ASSERT_TRUE(f->EscriuCella(0, fiQuantitat, U("10")));
    // A date of another year is refused and the cell keeps what it had.
    EXPECT_FALSE(f->EscriuCella(0, fiData, U("10/03/25")));
    EXPECT_EQ(f->Reixa->item(0, f->Col(fiData))->text(), U("10/03/26"));
    // Leaving the cost forwards (to a new line) splits the quantity over the lots, oldest first.
    f->Reixa->setCurrentCell(0, f->Col(fiPreu));
    f->AfegeixLinia();
    const tKDFAICFiles files = f->Files();
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files[0][fiPartida], U("L1"));
    EXPECT_EQ(files[0][fiQuantitat], U("4,00"));
    EXPECT_EQ(files[1][fiPartida], U("L5"));
    EXPECT_EQ(files[1][fiQuantitat], U("3,00"));
    EXPECT_EQ(files[2][fiPartida], QString());
    EXPECT_EQ(files[2][fiQuantitat], U("3,00"));
    // Going back over it does not split it again.
    f->Reixa->setCurrentCell(0, f->Col(fiPreu));
    f->Reixa->setCurrentCell(3, f->Col(fiData));
    EXPECT_EQ(f->Files().size(), 4);

    // A composite article's recipe in its place.
    ASSERT_TRUE(f->EscriuCella(3, fiCodi, U("MASA")));
    ASSERT_TRUE(f->EscriuCella(3, fiQuantitat, U("2")));
    f->Reixa->setCurrentCell(3, f->Col(fiQuantitat));
    EXPECT_TRUE(f->Boto2LinD->isEnabled());
    ASSERT_TRUE(f->DesplegaRecepta());
    const tKDFAICFiles desplegades = f->Files();
    ASSERT_GE(desplegades.size(), 5);
    EXPECT_EQ(desplegades[3][fiCodi], U("SAL"));
    EXPECT_EQ(desplegades[3][fiQuantitat], U("1,00"));
    EXPECT_EQ(desplegades[4][fiCodi], U("AGUA"));
    EXPECT_EQ(desplegades[4][fiQuantitat], U("6,00"));

    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Existencies(), 90);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_ADIC2='L1'").toLongLong(), 1);
    EXPECT_EQ(Valor("SELECT Z_EXISTEN FROM KDPAR WHERE Z_CODIGO='HARINA' AND Z_PARTIDA='L1'").value<Money>(), Money());
    EXPECT_EQ(Valor("SELECT Z_EXISTEN FROM KDPAR WHERE Z_CODIGO='HARINA' AND Z_PARTIDA='L5'").value<Money>(), Money());
    // Loaded back: the lots and their dates.
    ASSERT_TRUE(f->Carrega());
    EXPECT_EQ(f->Files()[1][fiDataPartida], U("05/03/26"));
}

TEST_P(FinestraConsums, PrintsTheShownDocumentByItsInternalNumber)
{
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    Linia(f, 0, "HARINA", "2", "1");
    ASSERT_TRUE(f->Grava());
    tZ72Opcions dades;
    f->OnImprimeix = [&](const tZ72Opcions& o) { dades = o; };
    ASSERT_TRUE(f->Imprimeix());
    const auto op = [&](const char* nom) { return dades.fBuscaValorOpcio(U(nom)).toString(); };
    EXPECT_EQ(op("Canal"), U("C4"));
    EXPECT_EQ(op("Serie"), U("A"));
    EXPECT_EQ(op("NumeroDocumento"), QString::number(f->Document->NumDoc));
    EXPECT_EQ(op("NumeroDocumentoaMostrar"), U("1"));
    EXPECT_EQ(op("NumeroClienteProveedor"), U("5"));
    EXPECT_TRUE(op("GrupoFormatos").endsWith(U("VECP"))) << op("GrupoFormatos").toStdString();
}

TEST_P(FinestraConsums, ExtraFieldsGoToEveryLineAndStayWhenTheLinesAreSavedAgain)
{
    context.EstableixEmpresaActual(U("2026"), U("0001"));
    context.RefrescaValorsTaulaINI();
    CarregaCampsExtraTaules(context);
    const int n = context.QuinaTaulaEs(U("KDLIN"));
    ASSERT_GE(n, 0);
    const QByteArray layout =
        "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD>"
        "<defcampo><nombre>LOTEX</nombre><tipo>A</tipo><longitud>10</longitud></defcampo>"
        "</estructuraBD><hoja><nombre>Datos</nombre><editor><x>120</x><y>10</y><campo>LOTEX</campo></editor>"
        "</hoja></c_extra>";
    const tZ72ResultatCampsExtra r = ImportaCampsExtra(*context.Taules[size_t(n)].cExtraControls, layout, &context);
    ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();

    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    Linia(f, 0, "HARINA", "2", "1");
    Linia(f, 1, "HARINA", "1", "1");
    ASSERT_TRUE(f->Grava());
    EXPECT_TRUE(f->Boto2LinA->isEnabled());
    f->ValorExtra = U("AB-12");
    ASSERT_TRUE(f->EditaCampsExtres());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND LOTEX='AB-12'").toLongLong(), 2);
    // Saved again (the rows are replaced), the lines keep it.
    Linia(f, 0, "HARINA", "3", "1");
    ASSERT_TRUE(f->Grava());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND LOTEX='AB-12'").toLongLong(), 2);
}

TEST_P(FinestraConsums, ANewDocumentWhoseNumberIsTakenMeanwhileGetsTheNextOne)
{
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    const qint64 numDoc = f->Document->NumDoc;
    Linia(f, 0, "HARINA", "2", "1");
    // Another process stores a document under the same internal number before this one is saved.
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_NUM_ALB,L_DESCRIP,L_ST_STOCK) "
            "VALUES ('C4','A',:n,1,5,1,'DE OTRO',0)",
            {{"n", numDoc}});
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(f->Document->NumDoc, numDoc + 1);
    EXPECT_EQ(f->Documento->text(), U("2"));
    EXPECT_EQ(Valor("SELECT L_DESCRIP FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=:n", {{"n", numDoc}}).toString().trimmed(),
              U("DE OTRO"));
    EXPECT_DOUBLE_EQ(Existencies(), 98);
    // Saved again it is no longer new: its own rows are replaced.
    Linia(f, 0, "HARINA", "3", "1");
    ASSERT_TRUE(f->Grava());
    EXPECT_EQ(f->Document->NumDoc, numDoc + 1);
    EXPECT_DOUBLE_EQ(Existencies(), 97);
}

TEST_P(FinestraConsums, AFailureWritingTheExtraFieldsLeavesTheDocumentAsItWas)
{
    context.EstableixEmpresaActual(U("2026"), U("0001"));
    context.RefrescaValorsTaulaINI();
    CarregaCampsExtraTaules(context);
    const int n = context.QuinaTaulaEs(U("KDLIN"));
    ASSERT_GE(n, 0);
    const QByteArray layout =
        "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD>"
        "<defcampo><nombre>LOTEX</nombre><tipo>A</tipo><longitud>10</longitud></defcampo>"
        "</estructuraBD><hoja><nombre>Datos</nombre><editor><x>120</x><y>10</y><campo>LOTEX</campo></editor>"
        "</hoja></c_extra>";
    ASSERT_TRUE(ImportaCampsExtra(*context.Taules[size_t(n)].cExtraControls, layout, &context).Correcte());

    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    Linia(f, 0, "HARINA", "2", "1");
    ASSERT_TRUE(f->Grava());
    f->ValorExtra = U("AB-12");
    ASSERT_TRUE(f->EditaCampsExtres());
    f->OnAbansCampsExtra = [] { throw Exception(U("fallo provocado")); };
    Linia(f, 0, "HARINA", "5", "1");
    Linia(f, 1, "HARINA", "1", "1");
    EXPECT_FALSE(f->Grava());
    EXPECT_TRUE(f->Avisos.join(u'\n').contains(U("fallo provocado")));
    EXPECT_EQ(Files(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND LOTEX='AB-12'").toLongLong(), 1);
    EXPECT_EQ(Valor("SELECT L_CANTIDAD FROM KDLIN WHERE L_CANAL='C4'").value<Money>(), Money::fromInteger(2));
    // Tried again, all of it is written.
    f->OnAbansCampsExtra = nullptr;
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND LOTEX='AB-12'").toLongLong(), 2);
    EXPECT_DOUBLE_EQ(Existencies(), 94);
}

TEST_P(FinestraConsums, AnAccountRemovedMeanwhileIsCreatedAgainWhenTheUserAgrees)
{
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    Linia(f, 0, "HARINA", "2", "1");
    Executa("DELETE FROM KDCLI WHERE C_NUMERO=5");
    f->Si = false;
    EXPECT_FALSE(f->Grava());
    EXPECT_TRUE(f->Avisos.join(u'\n').contains(U("Cliente 5"))) << f->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(Files(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=5").toLongLong(), 0);
    f->Si = true;
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(Files(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=5").toLongLong(), 1);
    EXPECT_DOUBLE_EQ(Existencies(), 98);
}

TEST_P(FinestraConsums, TheHeadersWarehouseIsTheAccountsAndGoesToTheLines)
{
    delete f;
    Executa("UPDATE KDINI SET I_MULTIALM='S'");
    Executa("UPDATE KDCLI SET C_ALMACEN=4 WHERE C_NUMERO=5");
    context.RefrescaValorsTaulaINI();
    f = Obre();
    ASSERT_FALSE(f->ConfCol.Te(fiMagatzem));
    EXPECT_TRUE(f->Almacen->isVisible());
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    EXPECT_EQ(f->Almacen->text(), U("4"));
    EXPECT_TRUE(f->Almacen->isEnabled());
    f->Almacen->setText(U("2"));
    Linia(f, 0, "HARINA", "3", "1");
    // The pending movement leaves from the header's warehouse too.
    EXPECT_EQ(Valor("SELECT O_ALMACEN_S FROM KDMOV WHERE O_CANAL='C4'").toInt(), 2);
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(Valor("SELECT L_ALMACEN_S FROM KDLIN WHERE L_CANAL='C4'").toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMOV WHERE O_CANAL='C4'").toLongLong(), 0);

    // Loaded again, the header shows it.
    const qint64 numDoc = f->Document->NumDoc;
    g = Obre();
    g->Codi->setText(U("5"));
    g->Documento->setText(f->Documento->text());
    ASSERT_TRUE(g->Carrega());
    EXPECT_EQ(g->Document->NumDoc, numDoc);
    EXPECT_EQ(g->Almacen->text(), U("2"));
    EXPECT_FALSE(g->Almacen->isEnabled());  // f holds the document

    // With one warehouse the editor is not shown.
    delete g;
    g = nullptr;
    Executa("UPDATE KDINI SET I_MULTIALM='N'");
    context.RefrescaValorsTaulaINI();
    g = Obre();
    EXPECT_FALSE(g->Almacen->isVisible());
}

TEST_P(FinestraConsums, LinesBeingTypedHoldStockThatOtherWorkstationsSeeUntilSavedOrLeft)
{
    // Another document's pending movement of the same user, which this window never clears.
    Executa("INSERT INTO KDMOV (O_CANAL,O_SERIE,O_NUM_DOC,O_USUARIO,O_CODIGO,O_FECH_DOC,O_ALMACEN_E,O_ALMACEN_S,"
            "O_PARTIDA,O_ST_STOCK,O_CANTIDAD,O_CAJAS) VALUES ('C4','A',900,'X','HARINA',:f,0,0,'',1,1,0)",
            {{"f", QDate(2026, 3, 10)}});
    EXPECT_DOUBLE_EQ(Existencies(), 99);
    AltraEstacio altra(Empresa());
    const auto existenciesAltra = [&] {
        dal::Query q(altra.Connexio(), "SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='HARINA'");
        EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
        const double r = q.Eof() ? -1 : q.Value(0).value<Money>().toDouble();
        q.Close();
        altra.Connexio().Commit();
        return r;
    };
    const auto pendents = [&] {
        return Valor("SELECT COUNT(*) FROM KDMOV WHERE O_CANAL='C4' AND O_NUM_DOC<>900").toLongLong();
    };

    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    Linia(f, 0, "HARINA", "4", "1");
    EXPECT_EQ(pendents(), 1);
    EXPECT_DOUBLE_EQ(existenciesAltra(), 95);
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_EQ(pendents(), 0);
    EXPECT_DOUBLE_EQ(existenciesAltra(), 95);

    // A change of the saved document holds only the difference.
    Linia(f, 0, "HARINA", "6", "1");
    EXPECT_DOUBLE_EQ(existenciesAltra(), 93);
    // Left without saving (the window closed): the difference goes, the saved lines stay.
    delete f;
    f = nullptr;
    EXPECT_EQ(pendents(), 0);
    EXPECT_DOUBLE_EQ(existenciesAltra(), 95);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMOV WHERE O_CANAL='C4' AND O_NUM_DOC=900").toLongLong(), 1);

    // A document with a negative number moves no stock, pending or saved.
    f = Obre();
    f->Codi->setText(U("5"));
    f->Documento->setText(U("-3"));
    ASSERT_TRUE(f->Carrega());
    Linia(f, 0, "HARINA", "7", "1");
    EXPECT_EQ(pendents(), 0);
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(existenciesAltra(), 95);
}

// At the window's smallest width (a 1024x768 screen) and at a larger one, each caption of the
// header and of the bar shows whole, in every state of the bar with its longest captions: the
// account, a line with rows selected, and a shown document on the bar.
TEST_P(FinestraConsums, TheHeaderAndTheBarShowEveryCaptionWhole)
{
    // The program's own texts, as it runs with them: some captions are longer than the defaults.
    ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("VQ"), false, 1, testsupport::SourceDir() + QStringLiteral("/data/lang")));
    auto textos = std::make_shared<TextCatalogue>();
    ASSERT_TRUE(textos->Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
    SetTextSource(0, textos);
    const auto tanca = qScopeGuard([] {
        SetTextSource(0, nullptr);
        Idioma().TancaLlibreria();
    });
    Executa("UPDATE KDCLI SET C_EMPRESA='OBRADOR CENTRAL DE MASAS NORTE' WHERE C_NUMERO=5");
    Executa("UPDATE KDART SET A_DESCRIP='HARINA DE TRIGO INTEGRAL FINA' WHERE A_CODIGO='HARINA'");
    const auto comprova = [&](const char* on) {
        for (const int ample : {f->minimumWidth(), 1366}) {
            SCOPED_TRACE(on);
            SCOPED_TRACE(ample);
            f->resize(ample, 560);
            QApplication::processEvents();
            EXPECT_EQ(f->width(), ample);
            const QStringList retallats = textcabe::Retallats(f);
            EXPECT_TRUE(retallats.isEmpty()) << retallats.join(u'\n').toStdString();
            // Nothing leaves the window on the right.
            for (QWidget* w : f->findChildren<QWidget*>())
                if (w->isVisibleTo(f) && w->parentWidget() == f) {
                    EXPECT_LE(w->geometry().right(), f->width()) << w->objectName().toStdString();
                }
            if (const QString dir = qEnvironmentVariable("QUORVA_CAPTURES"); !dir.isEmpty())
                f->grab().save(dir + QStringLiteral("/consumos-%1-%2.png").arg(QLatin1String(on)).arg(ample));
        }
    };
    f->Codi->setFocus();
    f->Codi->setText(U("5"));
    QApplication::processEvents();
    EXPECT_EQ(f->Posicio(), tKDFAICPosicio::Compte);
    comprova("cuenta");
    ASSERT_TRUE(f->Nou());
    Linia(f, 0, "HARINA", "2", "1");
    Linia(f, 1, "HARINA", "1", "1");
    f->Reixa->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, f->ConfCol.ColumnesVisibles - 1), true);
    QApplication::processEvents();
    comprova("lineas");
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    QApplication::processEvents();
    EXPECT_EQ(f->Posicio(), tKDFAICPosicio::Botons);
    comprova("documento");
}

TEST_P(FinestraConsums, EachButtonOfTheBarDoesItsPartWhereTheWindowStands)
{
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    tKDEinesConsum* eines = f->findChild<tKDEinesConsum*>();
    ASSERT_NE(eines, nullptr);
    const auto clica = [](QPushButton* b) {
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    };

    // On the account: the customers file, the customers list, the customers' search.
    f->Codi->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->Posicio(), tKDFAICPosicio::Compte);
    EXPECT_FALSE(f->BotoINI->isEnabled());
    EXPECT_FALSE(f->BotoFIN->isEnabled());
    EXPECT_TRUE(f->Boto2LinA->isEnabled());  // the quick entry
    f->Codi->setText(U("5"));
    clica(f->BotoF2);
    EXPECT_EQ(f->Fitxers, QStringList{U("KDCLI=5")});
    // F4's list is not an operation of this product: the key does nothing.
    EXPECT_FALSE(f->BotoF4->isEnabled());
    QTest::keyClick(f->Codi, Qt::Key_F4);
    EXPECT_TRUE(f->Operacions.isEmpty());
    eines->OnBuscaCompte = [](QString& compte) {
        compte = U("5");
        return true;
    };
    f->Codi->clear();
    clica(f->BotoF3);
    EXPECT_EQ(f->Codi->text(), U("5"));
    EXPECT_EQ(f->Descripcio->text(), U("OBRADOR"));
    // On the number: the account's last one (none yet), and back to the account.
    EXPECT_EQ(f->Posicio(), tKDFAICPosicio::Document);
    clica(f->BotoFIN);
    EXPECT_TRUE(f->Avisos.join(u'\n').contains(U("No hay ningún consumo"))) << f->Avisos.join(u'\n').toStdString();
    clica(f->BotoINI);
    EXPECT_EQ(f->Posicio(), tKDFAICPosicio::Compte);
    EXPECT_TRUE(f->Codi->text().isEmpty());

    // A new document: the cursor on the first date; FIN saves once there is a line.
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    EXPECT_EQ(f->Estat(), tKDFAICEstat::Alta);
    EXPECT_EQ(f->Posicio(), tKDFAICPosicio::Reixa);
    EXPECT_FALSE(f->BotoFIN->isEnabled());
    ASSERT_TRUE(f->EscriuCella(0, fiCodi, U("HARINA")));
    ASSERT_TRUE(f->EscriuCella(0, fiQuantitat, U("2")));
    // F2 on the code: the articles file at the row's article.
    f->Reixa->setCurrentCell(0, f->Col(fiCodi));
    clica(f->BotoF2);
    EXPECT_EQ(f->Fitxers.value(1), U("KDART=HARINA"));
    f->Reixa->setCurrentCell(0, f->Col(fiData));
    clica(f->BotoFIN);
    EXPECT_EQ(Files(), 1);
    EXPECT_EQ(f->Estat(), tKDFAICEstat::Mostra);
    EXPECT_EQ(f->Posicio(), tKDFAICPosicio::Botons);

    // On the bar: the print, straight to the printer, straight to correspondence.
    QList<tZ72Opcions> impresos;
    f->OnImprimeix = [&](const tZ72Opcions& o) { impresos << o; };
    clica(f->BotoF4);
    clica(f->BotoFIN);
    clica(f->BotoF2);
    ASSERT_EQ(impresos.size(), 3);
    EXPECT_FALSE(impresos[0].ExisteixOpcio(U("{ImpresionDirecta}")));
    EXPECT_EQ(impresos[1].fBuscaValorOpcio(U("{ImpresionDirecta}")).toString(), U("S"));
    EXPECT_EQ(impresos[2].fBuscaValorOpcio(U("{CorrespondenciaDirecta}")).toString(), U("S"));
    // Without the print's right F2 opens the correspondence window.
    SetConsultaNivellAcces([](int op) { return op == OperacioConsums ? AcNingun : AcTotal; });
    f->PremBoto(tKDFAICBotoBarra::BotoF2);
    SetConsultaNivellAcces([](int) { return AcTotal; });
    EXPECT_EQ(f->Correspondencia, 1);
    EXPECT_EQ(impresos.size(), 3);
    // Insert copies every row.
    const QString copia = f->BotoINS->text();
    clica(f->BotoINS);
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(m && m->hasFormat(tZ72Clipboard::TipusMime(U("KDFAIC Ver003"))));
    // Close and reopen; a closed document is not modified nor deleted.
    clica(f->Boto2LinC);
    EXPECT_TRUE(f->Document->Tancat);
    EXPECT_FALSE(f->BotoINI->isEnabled());
    EXPECT_FALSE(f->Boto2LinB->isEnabled());
    clica(f->Boto2LinC);
    EXPECT_FALSE(f->Document->Tancat);
    // Previous: none, the document stays and the bar no longer offers it.
    const qint64 numDoc = f->Document->NumDoc;
    clica(f->BotoANTERIOR);
    EXPECT_EQ(f->Document->NumDoc, numDoc);
    EXPECT_FALSE(f->BotoANTERIOR->isEnabled());

    // B adds a row and enters it: the clipboard's line pastes at its date.
    clica(f->Boto2LinB);
    EXPECT_EQ(f->Estat(), tKDFAICEstat::Modificant);
    EXPECT_EQ(f->Reixa->currentRow(), 1);
    EXPECT_NE(f->BotoINS->text(), copia);  // pasting, not copying
    clica(f->BotoINS);
    ASSERT_EQ(f->Reixa->rowCount(), 3);
    EXPECT_EQ(f->Files()[1][fiCodi], U("HARINA"));
    // Two rows selected: Insert copies them, Delete takes them out.
    f->Reixa->clearSelection();
    f->Reixa->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, f->ConfCol.ColumnesVisibles - 1), true);
    QApplication::processEvents();
    EXPECT_EQ(f->FilesSeleccionades(), (QList<int>{0, 1}));
    EXPECT_TRUE(f->BotoINS->isEnabled());
    clica(f->BotoSUP);
    EXPECT_EQ(f->Reixa->rowCount(), 1);
    // INI while changing: after the question the stored document is read again, on the bar.
    f->Reixa->setCurrentCell(0, f->Col(fiData));
    clica(f->BotoINI);
    EXPECT_EQ(f->Estat(), tKDFAICEstat::Mostra);
    EXPECT_EQ(f->Posicio(), tKDFAICPosicio::Botons);
    ASSERT_EQ(f->Reixa->rowCount(), 1);
    EXPECT_EQ(f->Files()[0][fiCodi], U("HARINA"));
    // INI on the bar starts changing it from its first row.
    clica(f->BotoINI);
    EXPECT_EQ(f->Estat(), tKDFAICEstat::Modificant);
    EXPECT_EQ(f->Reixa->currentColumn(), f->Col(fiData));
    f->PremBoto(tKDFAICBotoBarra::BotoINI);
    EXPECT_EQ(f->Posicio(), tKDFAICPosicio::Botons);

    // Delete on the bar: the document goes, the number is next.
    clica(f->BotoSUP);
    EXPECT_EQ(Files(), 0);
    EXPECT_EQ(f->Estat(), tKDFAICEstat::Buit);
    EXPECT_EQ(f->Posicio(), tKDFAICPosicio::Document);
    EXPECT_DOUBLE_EQ(Existencies(), 100);
}

}  // namespace

EMPRESA_PROVA_NOMES(FinestraConsums, empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::MySQL);
