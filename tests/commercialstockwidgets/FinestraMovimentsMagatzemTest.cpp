// The warehouse movements window: a new adjustment typed, mirrored into the pending stock and
// saved; a code that names no article refused; the line tools (boxes into units, a cleared code,
// the cost breakdown in the middle of the lines); a second window kept off a movement the first
// is changing, told who holds it.
#include "EmpresaProva.h"
#include "KD.Operacions.Magatzem.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using empresaprova::EmpresaProva;

namespace {

QString U(const char* t) { return QString::fromUtf8(t); }

class FinestraProva : public TKDALIR {
public:
    using TKDALIR::TKDALIR;
    void Avisa(const QString& t) override { Avisos << t; }
    bool Confirma(const QString&) override { return Si; }
    QStringList Avisos;
    bool Si = true;
};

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
