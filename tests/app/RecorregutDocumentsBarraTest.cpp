// The document window's bar as a user meets it after the first start: Procesos > Ventas, Page Up
// from the party to the quotations, two quotations for customer 7 typed and stored with End,
// the window cleared with the confirm button; then the customer typed again and End at the
// number shows the customer's last quotation, the arrows step back and forth until there is no
// further one, Home at the footer takes the quotation into its lines, a quantity is changed and
// Home drops the change after the question, showing the quotation as stored. Each button is
// pressed only while the bar shows it enabled.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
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

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

// Types a cell of the grid and leaves it with Enter.
void Escriu(TKDVECL& f, int slot, int fila, const QString& text)
{
    f.Reixa->SetFocus();
    f.Reixa->Posiciona(f.ColumnaSlot(slot), fila);
    f.Reixa->EntraACellActual();
    QCoreApplication::processEvents();
    if (!f.Reixa->MostrantInplaceEdit())
        return;
    f.Reixa->InplaceEdit()->selectAll();
    QTest::keyClicks(f.Reixa->InplaceEdit(), text);
    QTest::keyClick(f.Reixa->InplaceEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

TEST_F(Journey, DocumentsStoredSteppedThroughAndChangesDroppedFromTheBar)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    // The question of Home over the changed quotation.
    user.ExpectMessage(QStringLiteral("Si"));
    QStringList fets;
    QString cadenaNumero, quantitatFinal;
    int estatFinal = -1;
    user.AtMainWindow([&](TZ72MainF& main) {
        for (const char* sql :
             {"UPDATE KDINI SET I_IVA1=21, I_IVA2=10, I_DEC_PREC=2, I_DEC_CANT=2, I_PREC_ESP='N'",
              "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
              "VALUES ('VINO','VINO TINTO','01A',1,5,100)",
              "INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TARIFA,C_CL_IVA,C_RIESGO,C_IMPAGADO,C_FOR_PAGO,C_SIS_FACT) "
              "VALUES (7,'BAR LA PLAZA','1','A',0,0,'0103001',0)"})
            ExecutaEmpresa(QString::fromLatin1(sql));
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        Activa(main, sub);
        // Page Up on the party walks the tabs to the quotations.
        f->Client->setFocus();
        WaitFor([f] { return f->Client->hasFocus(); }, 5000);
        for (int i = 0; i < 5 && f->TipusDocument != ePressupost; ++i) {
            QTest::keyClick(f->Client, Qt::Key_PageUp);
            QCoreApplication::processEvents();
        }
        if (f->TipusDocument != ePressupost)
            ADD_FAILURE() << "Page Up did not reach the quotations: " << int(f->TipusDocument);
        user.Picture(sub, QStringLiteral("empty"));

        // Two quotations: 2 and 5 bottles.
        for (const QString& quantitat : {QStringLiteral("2"), QStringLiteral("5")}) {
            f->Client->setFocus();
            QTest::keyClicks(f->Client, QStringLiteral("7"));
            QTest::keyClick(f->Client, Qt::Key_Return);
            QCoreApplication::processEvents();
            f->Numero->setFocus();
            QCoreApplication::processEvents();
            cadenaNumero = f->CadenaBotonsActual;
            QTest::keyClick(f->Numero, Qt::Key_Return);
            QCoreApplication::processEvents();
            if (f->Estat() != etAlta) {
                ADD_FAILURE() << "no new quotation: " << int(f->Estat());
                break;
            }
            Escriu(*f, kdcCodi, 0, QStringLiteral("VINO"));
            Escriu(*f, kdcQuantitat, 0, quantitat);
            f->Reixa->AmagaEditor(true);
            f->Reixa->SetFocus();
            f->Reixa->Posiciona(f->ColumnaSlot(kdcCodi), 0);
            f->PosaPosicio(epGridCodi);
            user.Picture(sub, QStringLiteral("typed_") + quantitat);
            fets << (Prem(f->BotoFIN) ? QStringLiteral("saved") : QStringLiteral("End disabled"));
            user.Picture(sub, QStringLiteral("saved_") + quantitat);
            fets << (Prem(f->BotoINT) ? QStringLiteral("cleared") : QStringLiteral("confirm disabled"));
        }

        // The customer's last quotation from End at the number, then the arrows.
        f->Client->setFocus();
        QTest::keyClicks(f->Client, QStringLiteral("7"));
        QTest::keyClick(f->Client, Qt::Key_Return);
        f->Numero->setFocus();
        QCoreApplication::processEvents();
        fets << (Prem(f->BotoFIN) ? QStringLiteral("last ") + f->Numero->text() : QStringLiteral("End disabled"));
        user.Picture(sub, QStringLiteral("last"));
        fets << (Prem(f->BotoANTERIOR) ? QStringLiteral("previous ") + f->Numero->text() : QStringLiteral("no previous"));
        user.Picture(sub, QStringLiteral("previous"));
        fets << (Prem(f->BotoSEGUENT) ? QStringLiteral("next ") + f->Numero->text() : QStringLiteral("no next"));
        // Past the last one the quotation stays and the button goes off.
        fets << (Prem(f->BotoSEGUENT) ? QStringLiteral("next ") + f->Numero->text() : QStringLiteral("no next"));
        fets << (f->BotoSEGUENT->isEnabled() ? QStringLiteral("next enabled") : QStringLiteral("next disabled"));
        user.Picture(sub, QStringLiteral("no_next"));

        // Home at the footer: into the lines; a quantity changed; Home again drops it.
        fets << (Prem(f->BotoINI) ? QStringLiteral("into the lines") : QStringLiteral("Home disabled"));
        if (f->Estat() == etModificant) {
            Escriu(*f, kdcQuantitat, 0, QStringLiteral("9"));
            user.Picture(sub, QStringLiteral("changed"));
            fets << (Prem(f->BotoINI) ? QStringLiteral("dropped") : QStringLiteral("Home disabled"));
        }
        estatFinal = int(f->Estat());
        quantitatFinal = f->Reixa->Cells(f->ColumnaSlot(kdcQuantitat), 0).trimmed();
        user.Picture(sub, QStringLiteral("as_stored"));
        sub->close();
        QCoreApplication::processEvents();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(fets, (QStringList{QStringLiteral("saved"), QStringLiteral("cleared"), QStringLiteral("saved"),
                                 QStringLiteral("cleared"), QStringLiteral("last 2"), QStringLiteral("previous 1"),
                                 QStringLiteral("next 2"), QStringLiteral("next 2"), QStringLiteral("next disabled"),
                                 QStringLiteral("into the lines"), QStringLiteral("dropped")}));
    // At the number of an empty quotation window only Home and End are offered (the company's
    // price 3 is a discount: line button B says so).
    EXPECT_EQ(cadenaNumero, QStringLiteral("vsbcg_wdxzy_pVBac"));
    EXPECT_EQ(estatFinal, int(etMostra));
    EXPECT_EQ(quantitatFinal.left(1), QStringLiteral("5"));
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

}  // namespace
