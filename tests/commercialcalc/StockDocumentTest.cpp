// Pending stock of documents being edited, read back through the company's stock triggers, and
// the serial-number register, on a company of each engine.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.Stock.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.NumerosFabricacio.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;

namespace {

// Columns of the test grid.
enum { cCodi, cQuantitat, cCaixes, cMagatzem, cDesti, cPartida, cData, cStatus, cColumnes };

// A grid held in memory. The rows are public so that a test can edit a cell between two calls, as
// a user would while editing a document.
class Reixa : public tKDReixaStock {
public:
    int Files() const override { return int(fFiles.size()); }
    // The row must exist, but a column outside the row, such as -1, gives an empty text instead of
    // failing.
    QString Cella(int c, int f) const override { return fFiles.at(f).value(c); }
    void Afegeix(const QString& codi, const QString& quantitat, const QString& magatzem = "1",
                 const QString& desti = "", const QString& status = "")
    {
        // The parentheses matter: they make a list of cColumnes empty texts, so each column can be
        // assigned by index and those not given here stay empty.
        QStringList fila(cColumnes);
        fila[cCodi] = codi;
        fila[cQuantitat] = quantitat;
        fila[cMagatzem] = magatzem;
        fila[cDesti] = desti;
        fila[cStatus] = status;
        fFiles.append(fila);
    }
    QList<QStringList> fFiles;
};

class StockDocument : public EmpresaProva {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below need its company. The stocks of
        // 100 and 50 are the starting points of the quantities expected in the tests.
        EmpresaProva::SetUp();
        glob->ThreadPrincipal->SetLUsuari("X");
        Executa("INSERT INTO KDART (A_CODIGO,A_UBICACIO,A_EXISTEN) VALUES ('A1','00001',100)");
        Executa("INSERT INTO KDART (A_CODIGO,A_UBICACIO,A_EXISTEN) VALUES ('B2','00001',50)");
        // The -1 arguments stand where no grid column is assigned; the boxes, batch and date
        // columns of the enum are not passed.
        stock.ConfiguraColumnes(nullptr, cCodi, -1, cQuantitat, cMagatzem, cDesti, -1, -1, cStatus);
    }
    void Multimagatzem(bool actiu)
    {
        // The option is written to the table and then reread into the context, since the stock
        // code has to see the change in the middle of a test.
        Executa("UPDATE KDINI SET I_MULTIALM=:v", {{"v", actiu ? "S" : "N"}});
        context.RefrescaValorsTaulaINI();
    }
    QString Existencies(const char* codi)
    {
        return MonedaATextAmbPunt(VariantAMoneda(Valor("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO=:c", {{"c", codi}})));
    }
    // Pending rows of the user as "channel doc article in out quantity state".
    QStringList Pendents()
    {
        // The fixed order lets whole lists be compared, and the text columns are trimmed so that
        // padding by an engine makes no difference.
        QStringList files;
        dal::Query q(Empresa(), "SELECT O_CANAL,O_NUM_DOC,O_CODIGO,O_ALMACEN_E,O_ALMACEN_S,O_CANTIDAD,O_ST_STOCK "
                                "FROM KDMOV ORDER BY O_CANAL,O_NUM_DOC,O_CODIGO,O_ALMACEN_E");
        EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
        for (; !q.Eof(); q.Next())
            files << QString("%1 %2 %3 %4 %5 %6 %7")
                         .arg(q.Value(0).toString().trimmed(), q.Value(1).toString(), q.Value(2).toString().trimmed(),
                              q.Value(3).toString(), q.Value(4).toString(),
                              MonedaATextAmbPunt(VariantAMoneda(q.Value(5))), q.Value(6).toString());
        return files;
    }
    const QDate dia{2026, 3, 10};
    tKDStock stock;
};

TEST_P(StockDocument, ChangedLinesKeepOnePendingRowAndTheStockFollows)
{
    Multimagatzem(false);
    Reixa r;
    r.Afegeix("A1", "5");
    r.Afegeix("0", "9");  // no article: skipped
    // Loading takes the 5 units as already recorded in the document, so they do not count as
    // pending. Raising the line to 7 then leaves 7 - 5 = 2 pending, and the stock goes from 100 to
    // 98.
    stock.CarregaKDLIN(r, "C3", "A", 15, 1, dia);
    r.fFiles[0][cQuantitat] = "7";
    stock.Actualitza(r, "C3", "A", 15, 1, dia);
    EXPECT_EQ(Pendents(), QStringList({"C3 15 A1 0 0 2 1"}));
    EXPECT_EQ(Existencies("A1"), "98");
    r.fFiles[0][cQuantitat] = "5";
    stock.Actualitza(r, "C3", "A", 15, 1, dia);
    // Back at the loaded quantity the row is kept with 0 rather than deleted, and the trigger
    // returns the 2 units.
    EXPECT_EQ(Pendents(), QStringList({"C3 15 A1 0 0 0 1"}));
    EXPECT_EQ(Existencies("A1"), "100");
    // Nothing changed: no statement.
    stock.Actualitza(r, "C3", "A", 15, 1, dia);
    EXPECT_EQ(stock.SentenciesDarreraActualitzacio(), 0);

    // A new document: a line of 3 and its removal; two rows of one article add up.
    stock.PosaStockTotEnBlanc();
    Reixa nou;
    nou.Afegeix("B2", "3");
    nou.Afegeix("B2", "2");
    // Nothing was loaded for this document, so its whole quantity is pending: 3 + 2 = 5 in one
    // row, and 50 - 5 = 45 in stock.
    stock.Actualitza(nou, "C2", "A", 16, 1, dia);
    EXPECT_TRUE(Pendents().contains("C2 16 B2 0 0 5 1"));
    EXPECT_EQ(Existencies("B2"), "45");
    // With no rows left the article can only be found in what the object remembers from the
    // previous call; that is how its 5 units go back to 0.
    nou.fFiles.clear();
    stock.Actualitza(nou, "C2", "A", 16, 1, dia);
    EXPECT_TRUE(Pendents().contains("C2 16 B2 0 0 0 1"));
    EXPECT_EQ(Existencies("B2"), "50");
}

TEST_P(StockDocument, WarehousesSidesAndStates)
{
    Multimagatzem(true);
    Reixa r;
    r.Afegeix("A1", "4", "1", "2");
    stock.Actualitza(r, "MA", "A", 1, 1, dia);
    // A transfer gives two rows, both using the incoming warehouse field: -4 for the origin,
    // warehouse 1, and 4 for the destination, warehouse 2.
    EXPECT_EQ(Pendents(), QStringList({"MA 1 A1 1 0 -4 1", "MA 1 A1 2 0 4 1"}));

    // The object remembers the movements of the last document. It is blanked before another one,
    // or the new lines would be compared with quantities that belong to the old document.
    stock.PosaStockTotEnBlanc();
    Reixa venda;
    venda.Afegeix("A1", "1", "3");
    stock.Actualitza(venda, "C1", "A", 2, 1, dia);
    stock.PosaStockTotEnBlanc();
    stock.Actualitza(venda, "P3", "A", 3, 1, dia);
    stock.PosaStockTotEnBlanc();
    Reixa oc;
    // The last argument fills the status column, and the OC row below takes its state 2 from
    // there.
    oc.Afegeix("A1", "1", "3", "", "2");
    stock.Actualitza(oc, "OC", "A", 4, 1, dia);
    const QStringList p = Pendents();
    EXPECT_TRUE(p.contains("C1 2 A1 0 3 1 3")) << p.join('|').toStdString();  // sale: warehouse out, state 3
    EXPECT_TRUE(p.contains("P3 3 A1 3 0 1 1")) << p.join('|').toStdString();  // purchase: warehouse in
    EXPECT_TRUE(p.contains("OC 4 A1 0 3 1 2")) << p.join('|').toStdString();  // the row's state column

    // Without several warehouses every movement has warehouse 0.
    Multimagatzem(false);
    stock.PosaStockTotEnBlanc();
    // The grid row still says warehouse 3; it is the option that turns it into 0.
    stock.Actualitza(venda, "C2", "A", 5, 1, dia);
    EXPECT_TRUE(Pendents().contains("C2 5 A1 0 0 1 1"));
    // The 7 matches neither expected result, which shows that C0 and P1 have fixed states, while
    // OS returns the state it is given.
    EXPECT_EQ(DonaStatusStockCanal("C0", 7), 0);
    EXPECT_EQ(DonaStatusStockCanal("P1", 7), 2);
    EXPECT_EQ(DonaStatusStockCanal("OS", 4), 4);
}

TEST_P(StockDocument, FinishingOneDocumentKeepsTheOthersOfTheChannel)
{
    Multimagatzem(false);
    Reixa r;
    r.Afegeix("A1", "3");
    // Each object follows one document, so two documents open at once need two objects, and this
    // one needs its own column set-up.
    tKDStock altra;
    altra.ConfiguraColumnes(nullptr, cCodi, -1, cQuantitat, cMagatzem, cDesti, -1, -1, cStatus);
    stock.Actualitza(r, "C2", "A", 20, 1, dia);
    altra.Actualitza(r, "C2", "A", 21, 1, dia);
    // Both documents hold 3 units: 100 - 3 - 3 = 94. Finishing the first deletes its row and gives
    // back only its own 3, hence 97 below.
    EXPECT_EQ(Existencies("A1"), "94");
    stock.Finalitza("C2", "A", 20);
    EXPECT_EQ(Pendents(), QStringList({"C2 21 A1 0 0 3 1"}));
    EXPECT_EQ(Existencies("A1"), "97");
    // This removes the rows by document key alone, without the object that wrote them.
    EsborraMovimentsUsuari("C2", "A", 21);
    EXPECT_TRUE(Pendents().isEmpty());
    EXPECT_EQ(Existencies("A1"), "100");
}

TEST_P(StockDocument, FailedWriteIsReportedAndNotTakenAsWritten)
{
    Multimagatzem(false);
    Reixa r;
    r.Afegeix("A1", "3");
    // The refused row comes second on purpose: only then is there an earlier write to undo.
    r.Afegeix("CODE-LONGER-THAN-THE-COLUMN", "1");  // refused: the row before it is undone too
    EXPECT_THROW(stock.Actualitza(r, "C2", "A", 30, 1, dia), Exception);
    EXPECT_TRUE(Pendents().isEmpty());
    // Both movements stay in memory, but the quantity noted as written is still zero, so the
    // object agrees with the empty table. The size is asserted first because the next line indexes
    // the list.
    ASSERT_EQ(stock.Moviments.size(), 2);
    EXPECT_EQ(stock.Moviments[0].StockKDMOV.Quantitat, Money());
    EXPECT_EQ(Existencies("A1"), "100");
}

TEST_P(StockDocument, SerialNumbersInBlocksOfAHundred)
{
    for (int i = 0; i < 3; ++i)
        Executa("INSERT INTO KDART (A_CODIGO) VALUES (:c)", {{"c", QString("S%1").arg(i)}});
    const QChar sep(2);
    QStringList llista;
    // Each item is article, separator and number. For i = 7 that is S1 and N0007, since 7 % 3 = 1
    // and the number is padded to four digits.
    for (int i = 0; i < 250; ++i)
        llista << QString("S%1").arg(i % 3) + sep + QString("N%1").arg(i, 4, 10, QChar('0'));
    // The result is the number of blocks sent: 250 items make 100 + 100 + 50, so 3.
    EXPECT_EQ(ProcessaPerBlocsDe100(false, llista), 3);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDNFA").toInt(), 250);
    // Skipped items take no position; a number held already stays one row.
    QStringList segona{QString("0") + sep + "X", QString(" ") + sep + "Y", QString("S1") + sep + "N0001"};
    // The items with article "0" and a blank article are dropped, which leaves one item and one
    // block. N0001 was already registered for S1, so the count stays at 250.
    EXPECT_EQ(ProcessaPerBlocsDe100(false, segona), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDNFA").toInt(), 250);
    EXPECT_EQ(ProcessaPerBlocsDe100(false, {QString("0") + sep + "X"}), 0);
    // Removing.
    EXPECT_EQ(ProcessaPerBlocsDe100(true, llista.mid(0, 120)), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDNFA").toInt(), 130);
    // A failure (a number longer than the register holds) writes nothing of the list. MariaDB's
    // INSERT IGNORE, the statement used there, takes such a value without an error.
    if (EsFirebird()) {
        // The valid number goes first, so finding no OK1 afterwards proves that it was undone
        // along with the failing one.
        QStringList dolenta{QString("S0") + sep + "OK1", QString("S0") + sep + "SERIAL-NUMBER-TOO-LONG"};
        EXPECT_THROW(ProcessaPerBlocsDe100(false, dolenta), Exception);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDNFA WHERE D_NUMFAB='OK1'").toInt(), 0);
    }
}

EMPRESA_PROVA_MOTORS(StockDocument);

}  // namespace
