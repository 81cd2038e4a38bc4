// The warehouse movements journey: a company with two warehouses and two articles. From
// Procesos > Movimientos de almacén the user records an adjustment (the stock is pending for every
// workstation while typed, stored when saved), a stock count (the difference is stored) and a
// transfer into warehouse 1 (the article's total stays); then shows the adjustment again, copies
// its lines with Insert on the button bar and pastes them with Insert into a new adjustment, which
// it saves, and closes the window.
#include "Recorregut.h"

#include "KD.Operacions.Magatzem.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

// Records four warehouse movements through the window and follows the stock figures in the
// database after each one. The helpers read single numbers through the main thread's company
// connection and write into the grid by kind of column. Each movement goes from the state Alta to
// Mostra when it is saved, and BotoCancela frees the window for the next number. The steps build
// on each other: TORN goes from 7 to 12, keeps 12 through the transfer and ends at 17 after the
// paste, while TUERCA goes from 10 to 12.
dal::Connection& Empresa() { return GLOB().ThreadPrincipal->ConnexioEmpresa(); }

// Gives -1 when the query fails or finds no row; no figure expected by the test is negative, so a
// missing record cannot pass for a right one.
double Numero(const QString& sql)
{
    dal::Query q(Empresa(), sql);
    if (!q.Open() || q.Eof())
        return -1;
    const QVariant v = q.Value(0);
    return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toDouble() : v.toDouble();
}

double Existencies(const char* codi)
{
    return Numero(QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='%1'").arg(QLatin1String(codi)));
}

// Writes straight into the cell's item, without opening an editor. The column must be present for
// the current type of movement and the cell must already have an item, because the pointer is used
// unchecked.
void Escriu(TKDALIR* f, int fila, int item, const QString& text)
{
    f->Reixa->setCurrentCell(fila, f->Columna(item));
    f->Reixa->item(fila, f->Columna(item))->setText(text);
}

}  // namespace

TEST_F(Journey, WarehouseAdjustmentCountAndTransferFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    // The figures start at -1 so that a step that was never reached fails its check.
    double pendent = -1, ajust = -1, recompte = -1, diferencia = -1, traspasTotal = -1, magatzem1 = -1;
    double enganxat = -1;
    // Starts as a transfer, a value different from the expected one, so the check on the default
    // type cannot pass by accident.
    tKDTipusMoviment nouTipus = tKDTipusMoviment::Traspas;
    int liniesEnganxades = -1;
    QString captionCopia, captionEnganxa;
    bool tancada = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        const auto acaba = [&main] {
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
        };
        // The first statement that fails ends the journey; the figures then keep their starting
        // values and the checks at the end fail.
        if (!Executa(QStringLiteral("UPDATE KDINI SET I_EJERCIC=2026, I_MULTIALM='S'")) ||
            !Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN,A_P_C_PROM) "
                                    "VALUES ('TORN','TORNILLO 4MM','01A',7,2)")) ||
            !Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN) "
                                    "VALUES ('TUERCA','TUERCA 4MM','01B',10)"))) {
            acaba();
            return;
        }
        // I_MULTIALM was set by direct SQL, so the values are reloaded before the window opens.
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioMovimentsMagatzem);
        auto* f = sub ? qobject_cast<TKDALIR*>(sub->widget()) : nullptr;
        if (f == nullptr) {
            ADD_FAILURE() << "the warehouse movements window did not open";
            acaba();
            return;
        }
        user.Inspect(f, QStringLiteral("warehouse-movements"));
        user.Picture(sub, QStringLiteral("warehouse-movements-empty"));

        // An adjustment: Enter on a blank number, 5 more screws. A new movement starts as one.
        f->Codi->setFocus();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Estat() == TKDALIR::tEstat::Alta; }, 3000);
        // Read before anything touches the combo, to catch the type that a new movement starts
        // with.
        nouTipus = f->Tipus();
        // Typed in lower case on purpose of the check: the stock of TORN must change all the same.
        Escriu(f, 0, itCodi, QStringLiteral("torn"));
        Escriu(f, 0, itQuantitat, QStringLiteral("5"));
        // Read before Grabar is clicked: 7 booked plus 5 typed must already give 12.
        pendent = Existencies("TORN");
        user.Picture(sub, QStringLiteral("warehouse-movements-adjustment"));
        // The answer is registered before the click that brings up the message; each of the four
        // saves needs its own.
        user.ExpectMessage(QStringLiteral("Aceptar"));
        QTest::mouseClick(f->BotoGrava, Qt::LeftButton);
        WaitFor([f] { return f->Estat() == TKDALIR::tEstat::Mostra; }, 3000);
        // Still 12 after saving: the 5 that were pending must not be added a second time, which
        // would give 17.
        ajust = Existencies("TORN");
        QTest::mouseClick(f->BotoCancela, Qt::LeftButton);

        // A stock count: 12 nuts counted where 10 are booked; the type chosen on the new movement.
        f->Codi->setFocus();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Estat() == TKDALIR::tEstat::Alta; }, 3000);
        // The type is looked up by its stored value, so the order and the wording of the combo's
        // entries do not matter.
        f->ComboTipusMoviment->setCurrentIndex(f->ComboTipusMoviment->findData(int(tKDTipusMoviment::Existencia)));
        Escriu(f, 0, itCodi, QStringLiteral("TUERCA"));
        // In a count the quantity is the total found and not the change: 12 typed against 10
        // booked leaves a stock of 12 and a line of 2.
        Escriu(f, 0, itQuantitat, QStringLiteral("12"));
        user.Picture(sub, QStringLiteral("warehouse-movements-count"));
        user.ExpectMessage(QStringLiteral("Aceptar"));
        QTest::mouseClick(f->BotoGrava, Qt::LeftButton);
        WaitFor([f] { return f->Estat() == TKDALIR::tEstat::Mostra; }, 3000);
        recompte = Existencies("TUERCA");
        // Number 2 is the count, the second movement saved in this journey; the messages checked
        // at the end confirm the numbering.
        diferencia = Numero(QStringLiteral("SELECT L_CANTIDAD FROM KDLIN WHERE L_CANAL='MA' AND L_NUM_DOC=2"));
        QTest::mouseClick(f->BotoCancela, Qt::LeftButton);

        // A transfer of 3 screws from the general warehouse into warehouse 1.
        f->Codi->setFocus();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Estat() == TKDALIR::tEstat::Alta; }, 3000);
        f->ComboTipusMoviment->setCurrentIndex(f->ComboTipusMoviment->findData(int(tKDTipusMoviment::Traspas)));
        // Columna gives a negative number when the current type has no such column, and writing to
        // that cell would use a null item.
        if (f->Columna(itMagFinal) >= 0) {
            Escriu(f, 0, itCodi, QStringLiteral("TORN"));
            Escriu(f, 0, itMagFinal, QStringLiteral("1"));
            Escriu(f, 0, itQuantitat, QStringLiteral("3"));
            user.Picture(sub, QStringLiteral("warehouse-movements-transfer"));
            user.ExpectMessage(QStringLiteral("Aceptar"));
            QTest::mouseClick(f->BotoGrava, Qt::LeftButton);
            WaitFor([f] { return f->Estat() == TKDALIR::tEstat::Mostra; }, 3000);
        } else {
            ADD_FAILURE() << "the transfer has no destination column";
        }
        // A transfer only moves stock: the article keeps its 12 in all, and 3 of them are now
        // booked in warehouse 1.
        traspasTotal = Existencies("TORN");
        magatzem1 = Numero(QStringLiteral("SELECT Y_EXISTEN FROM KDSMA WHERE Y_CODIGO='TORN' AND Y_ALMACEN=1"));
        user.Picture(sub, QStringLiteral("warehouse-movements-saved"));

        // The adjustment again: its lines copied from the button bar, pasted into a new one.
        QTest::mouseClick(f->BotoCancela, Qt::LeftButton);
        // With a number in the field, Return shows that movement (Mostra) instead of starting a
        // new one (Alta).
        f->Codi->setText(QStringLiteral("1"));
        f->Codi->setFocus();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Estat() == TKDALIR::tEstat::Mostra; }, 3000);
        // The same button copies on a shown movement and pastes on a new one, so its caption is
        // kept at both moments and the two must differ.
        captionCopia = f->BotoINS->text();
        QTest::mouseClick(f->BotoINS, Qt::LeftButton);
        QTest::mouseClick(f->BotoCancela, Qt::LeftButton);
        f->Codi->setFocus();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Estat() == TKDALIR::tEstat::Alta; }, 3000);
        f->Reixa->setFocus();
        // The current cell is placed on the code of the first row before waiting for the button to
        // be enabled for the paste.
        f->Reixa->setCurrentCell(0, f->Columna(itCodi));
        WaitFor([f] { return f->BotoINS->isEnabled(); }, 3000);
        captionEnganxa = f->BotoINS->text();
        user.Picture(sub, QStringLiteral("warehouse-movements-paste-ready"));
        QTest::mouseClick(f->BotoINS, Qt::LeftButton);
        // The first code appearing in the grid is the sign that the paste has been carried out.
        WaitFor([f] { return !f->Cella(0, itCodi).isEmpty(); }, 3000);
        liniesEnganxades = 0;
        // Rows without a code are left out, so blank rows of the grid do not count as pasted
        // lines.
        for (int r = 0; r < f->Reixa->rowCount(); ++r)
            liniesEnganxades += f->Cella(r, itCodi).isEmpty() ? 0 : 1;
        user.Picture(sub, QStringLiteral("warehouse-movements-pasted"));
        user.ExpectMessage(QStringLiteral("Aceptar"));
        QTest::mouseClick(f->BotoGrava, Qt::LeftButton);
        WaitFor([f] { return f->Estat() == TKDALIR::tEstat::Mostra; }, 3000);
        // The pasted line carries the 5 of the first adjustment, so the stock goes from 12 to 17.
        enganxat = Existencies("TORN");
        // The user closes the window as it shows the last movement.
        sub->close();
        // Closing may destroy the window later, from the event loop, so the global pointer is
        // given time to become null.
        WaitFor([] { return KDALIR == nullptr; }, 3000);
        tancada = KDALIR == nullptr;
        acaba();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(nouTipus, tKDTipusMoviment::Regularitzacio);
    EXPECT_DOUBLE_EQ(pendent, 12);
    EXPECT_DOUBLE_EQ(ajust, 12);
    EXPECT_DOUBLE_EQ(recompte, 12);
    EXPECT_DOUBLE_EQ(diferencia, 2);
    EXPECT_DOUBLE_EQ(traspasTotal, 12);
    EXPECT_DOUBLE_EQ(magatzem1, 3);
    EXPECT_EQ(liniesEnganxades, 1);
    EXPECT_DOUBLE_EQ(enganxat, 17);
    EXPECT_NE(captionCopia, captionEnganxa);
    EXPECT_TRUE(tancada);
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    // Each Grabar said which movement it saved.
    const QStringList grabats = user.Messages.filter(QStringLiteral("Se ha grabado el movimiento"));
    // Fatal on purpose: the checks below index this list, and a shorter one would be read past its
    // end.
    ASSERT_EQ(grabats.size(), 4) << user.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(grabats[0].endsWith(QStringLiteral("Se ha grabado el movimiento 1 (regularización) con 1 línea.")))
        << grabats[0].toStdString();
    EXPECT_TRUE(grabats[1].contains(QStringLiteral("movimiento 2 (existencias (recuento))"))) << grabats[1].toStdString();
    EXPECT_TRUE(grabats[2].contains(QStringLiteral("movimiento 3 (traspaso entre almacenes)"))) << grabats[2].toStdString();
    ExpectClean(user, user.Messages);
}
