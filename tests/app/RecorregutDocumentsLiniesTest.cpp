// Lines of a sales invoice as a user types them: an article with a quantity offer (one free for
// every three) becomes its paid line and a free line, a composite menu is followed by its
// components, an article kept in batches is spread over its two batches oldest first, and the
// footer adds up every line.
#include "Recorregut.h"

#include "FinestraDocument.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

// The callback given to AtMainWindow does the typing and fills the captured variables. The
// expectations after Start compare them once the windows are gone, so whatever is checked has to
// be copied out of the window inside the callback.
TEST_F(Journey, SalesInvoiceLinesWithAnOfferACompositeAndBatches)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList codis, quantitats, partides;
    QString total, base;
    int estat = -1;
    user.AtMainWindow([&](TZ72MainF& main) {
        dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
        // The rows fit together: the stock of 15 for ACEITE is the sum of its batches (5 + 10),
        // CARNE sells at 0 so that only its composite adds to the footer, and PAN is the one
        // article at the second VAT rate, which shows whether the footer keeps the rates apart.
        for (const char* sql : {
                 // Sale prices typed without VAT (a new company's include it).
                 "UPDATE KDINI SET I_TRAZABI='S', I_VEN_CV2='T', I_IVA1=21, I_IVA2=10, I_DEC_PREC=2, I_DEC_CANT=2, "
                 "I_IVA_INC='N'",
                 "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
                 "VALUES ('PAN','PAN DE BARRA','01A',2,'1.5',100)",
                 "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
                 "VALUES ('CARNE','FILETE','01A',1,0,100)",
                 "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_ESCAND) "
                 "VALUES ('MENU','MENU DEL DIA','00000',1,12,'S')",
                 "INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('MENU',1,'CARNE','FILETE',1)",
                 "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
                 "VALUES ('ACEITE','ACEITE DE OLIVA','01A',1,8,15)",
                 "INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('ACEITE','L1','2026-01-10',5)",
                 "INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('ACEITE','L2','2026-02-01',10)",
                 "INSERT INTO KDPRM (O_NOMPRO,O_AMBITO,O_COD_ART,O_CANT_MIN,O_CANT_SC,O_P_VENTA1) "
                 "VALUES ('TRES MAS UNO','A','PAN',3,1,'1.5')",
                 "INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TARIFA,C_CL_IVA,C_RIESGO,C_IMPAGADO) "
                 "VALUES (7,'BAR LA PLAZA','1','A',0,0)"})
            if (!c.ExecSQL(QString::fromLatin1(sql)))
                ADD_FAILURE() << sql << ": " << c.LastError().toString().toStdString();
        c.Commit();
        // The settings were changed by SQL, behind the program's back; they are reloaded before
        // the window opens so that it works with the new VAT, batch and decimal values.
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        Activa(main, sub);
        IniciaDocument(*f, eFactura, QStringLiteral("7"));
        // Taken before a line is typed, so it tells only whether Enter on the number started a new
        // invoice.
        estat = int(f->Estat());
        const int cCodi = f->ColumnaSlot(kdcCodi), cQuant = f->ColumnaSlot(kdcQuantitat), cPreu = f->ColumnaSlot(kdcPreu);
        // The user types a code and a quantity and goes on past the price with Enter.
        auto linia = [&](const QString& codi, const QString& quantitat) {
            // The last row is used when its code is blank, otherwise one is added: with row 1
            // filled, the count becomes 3 and fila 2. The count is asked again on each call
            // because one typed line may have grown into several rows.
            int fila = f->Reixa->RowCount() - 1;
            if (!f->Reixa->Cells(cCodi, fila).trimmed().isEmpty()) {
                f->Reixa->SetRowCount(fila + 2);
                ++fila;
            }
            f->Reixa->SetFocus();
            for (const auto& [col, text] : {std::pair{cCodi, codi}, std::pair{cQuant, quantitat}}) {
                f->Reixa->Posiciona(col, fila);
                f->Reixa->EntraACellActual();
                QCoreApplication::processEvents();
                // This leaves the whole helper, not just the loop, so the price step is skipped
                // too; the missing line then shows up in the lists compared at the end.
                if (!f->Reixa->MostrantInplaceEdit())
                    return;
                // The cell may already hold a value, such as a quantity of 1; without selecting it
                // the typed digits would join it instead of replacing it.
                f->Reixa->InplaceEdit()->selectAll();
                QTest::keyClicks(f->Reixa->InplaceEdit(), text);
                QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            // Leaving the price: the line is complete and may become several.
            f->Reixa->Posiciona(cPreu, fila);
            f->Reixa->EntraACellActual();
            QCoreApplication::processEvents();
            if (f->Reixa->MostrantInplaceEdit())
                QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
            QCoreApplication::processEvents();
            f->Reixa->AmagaEditor(true);
            QCoreApplication::processEvents();
        };
        // The offer splits the 7 instead of adding to them: 7 / 3 gives 2 free, leaving 5 paid at
        // 1.50 = 7.50. The code is typed in lower case and expected in capitals.
        linia(QStringLiteral("pan"), QStringLiteral("7"));
        user.Picture(sub, QStringLiteral("offer"));
        // Each menu takes 1 CARNE, so 2 menus bring a component line of 2.
        linia(QStringLiteral("menu"), QStringLiteral("2"));
        user.Picture(sub, QStringLiteral("composite"));
        // 12 is more than L1 holds: its 5 go first, being dated earlier, and the other 7 come from
        // the 10 in L2.
        linia(QStringLiteral("aceite"), QStringLiteral("12"));
        f->PeuCalculaTotalsDeReixa();
        user.Picture(sub, QStringLiteral("batches_and_footer"));
        // The three lists grow together, one entry per row with a code, so the same index means
        // the same row in all of them.
        for (int r = 0; r < f->Reixa->RowCount(); ++r) {
            if (f->Reixa->Cells(cCodi, r).trimmed().isEmpty())
                continue;
            codis << f->Reixa->Cells(cCodi, r).trimmed();
            // Passing through Money drops the grid's own number format, so a quantity compares as
            // "5" whatever decimals are shown.
            quantitats << MonedaATextAmbPunt(TextAMoneda(f->Reixa->Cells(cQuant, r)));
            partides << f->Reixa->Cells(f->ColumnaSlot(kdcLot), r).trimmed();
        }
        // Both totals are read before the button below leaves the document.
        total = f->ImportTotal->text().trimmed();
        base = MonedaATextAmbPunt(f->PeuBase);
        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        QCoreApplication::processEvents();
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(estat, int(etAlta));
    EXPECT_EQ(codis, (QStringList{"PAN", "PAN", "MENU", "CARNE", "ACEITE", "ACEITE"}));
    EXPECT_EQ(quantitats, (QStringList{"5", "2", "2", "2", "5", "7"}));
    EXPECT_EQ(partides, (QStringList{"", "", "", "", "L1", "L2"}));
    // 7.50 at 10 %, 24 + 96 at 21 %: base 127.50, VAT 0.75 + 25.20.
    EXPECT_EQ(base, QStringLiteral("127.5"));
    // The total is screen text with a decimal comma, so it is compared as an amount, not as a
    // string.
    EXPECT_EQ(TextAMoneda(total), Money::fromDouble(153.45));
    ExpectClean(user, user.Messages);
}

}  // namespace
