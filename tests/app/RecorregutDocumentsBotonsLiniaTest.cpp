// The document window's line buttons and Insert as a user meets them after the first start:
// Procesos > Ventas, a quotation for an occasional party typed with its description in bold
// (line button D on the description), stored with End; at its footer the amount column shows
// commissions, profit and amounts again (D), the quotation turns pro-forma and back (E), and the
// party becomes a customer (A, after the question) under whom the quotation is stored. Insert at
// the footer copies its lines; in the purchases window a new delivery note of a supplier takes
// them with Insert on its first empty line and is stored with End. Each button is pressed only
// while the bar shows it enabled.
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
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

QVariant Llegeix(const QString& sql)
{
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
    dal::Query q(c, sql);
    QVariant v;
    if (q.Open() && !q.Eof())
        v = q.Value(0);
    q.Close();
    c.Commit();
    return v;
}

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

// The cursor on a cell with its editor shown.
void Cella(TKDVECL& f, int slot, int fila)
{
    f.Reixa->SetFocus();
    f.Reixa->Posiciona(f.ColumnaSlot(slot), fila);
    f.Reixa->EntraACellActual();
    QCoreApplication::processEvents();
}

TEST_F(Journey, LineButtonsMakeACustomerOfAQuotationAndInsertCopiesItsLinesToAPurchase)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    // Making a customer of the quotation's party asks first.
    user.ExpectMessage(QStringLiteral("Si"));
    QStringList fets;
    QString atribut, clientNou, codisCompra;
    int estatCompra = -1;
    user.AtMainWindow([&](TZ72MainF& main) {
        for (const char* sql :
             {"UPDATE KDINI SET I_IVA1=21, I_IVA2=10, I_DEC_PREC=2, I_DEC_CANT=2, I_PREC_ESP='N'",
              "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_P_COMPRA,A_EXISTEN) "
              "VALUES ('VINO','VINO TINTO','01A',1,5,3,100)",
              "INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_ACT_PCOS,P_SALD_PEN,P_FOR_PAGO) "
              "VALUES (3,'BODEGAS DEL SUR','S',0,'0103001')"})
            ExecutaEmpresa(QString::fromLatin1(sql));
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        Activa(main, sub);
        // A quotation for an occasional party.
        if (!IniciaDocument(*f, ePressupost, QStringLiteral("0"))) {
            ADD_FAILURE() << "no new quotation: " << int(f->Estat());
            main.close();
            return;
        }
        for (const auto& [edit, text] : {std::pair{f->Empresa, QStringLiteral("CASA PEPE")},
                                         std::pair{f->Domicilio, QStringLiteral("MAYOR 1")},
                                         std::pair{f->Localidad, QStringLiteral("SORIA")},
                                         std::pair{f->NIF, QStringLiteral("12345678Z")}}) {
            edit->setFocus();
            QTest::keyClicks(edit, text);
        }
        Escriu(*f, kdcCodi, 0, QStringLiteral("VINO"));
        Escriu(*f, kdcQuantitat, 0, QStringLiteral("4"));
        // D twice on the description: bold.
        Cella(*f, kdcDescripcio, 0);
        for (int i = 0; i < 2; ++i)
            fets << (Prem(f->Boto2LinD) ? QStringLiteral("D description") : QStringLiteral("D disabled"));
        atribut = f->Reixa->Cells(f->ColumnaSlot(kdcAtributs), 0).trimmed();
        user.Picture(sub, QStringLiteral("bold"));
        AlCodiDeLaPrimeraLinia(*f);
        fets << (Prem(f->BotoFIN) ? QStringLiteral("saved") : QStringLiteral("End disabled"));
        user.Picture(sub, QStringLiteral("saved"));

        // The footer: commissions, profit and amounts; pro-forma and back.
        for (const char* nom : {"commissions", "profit", "amounts"}) {
            fets << (Prem(f->Boto2LinD) ? QString::fromLatin1(nom) : QStringLiteral("D disabled"));
            user.Picture(sub, QString::fromLatin1(nom));
        }
        fets << (Prem(f->Boto2LinE) ? QStringLiteral("pro-forma ") + f->LOperacio->text() : QStringLiteral("E disabled"));
        user.Picture(sub, QStringLiteral("proforma"));
        fets << (Prem(f->Boto2LinE) ? QStringLiteral("quotation ") + f->LOperacio->text() : QStringLiteral("E disabled"));

        // The party becomes a customer and the quotation is stored under it.
        fets << (Prem(f->Boto2LinA) ? QStringLiteral("customer") : QStringLiteral("A disabled"));
        QCoreApplication::processEvents();
        clientNou = f->Client->text().trimmed();
        user.Picture(sub, QStringLiteral("customer"));

        // Insert at the footer copies the quotation's lines.
        if (f->VECLPosicio != epPeu)
            f->PosaPosicio(epPeu);
        fets << (Prem(f->BotoINS) ? QStringLiteral("copied") : QStringLiteral("Insert disabled"));
        sub->close();
        QCoreApplication::processEvents();

        // A purchase delivery note of supplier 3 takes them.
        QMdiSubWindow* subc = nullptr;
        TKDVECL* c = ObreCompres(main, subc, QStringLiteral("P2"));
        if (!c)
            return;
        main.AreaMDI()->setActiveSubWindow(subc);
        c->PageControl->setCurrentWidget(c->Pestanyes[eAlbara]);
        QCoreApplication::processEvents();
        c->Client->setFocus();
        WaitFor([c] { return HoldsTheFocus(c->Client); }, 5000);
        QTest::keyClicks(c->Client, QStringLiteral("3"));
        QTest::keyClick(c->Client, Qt::Key_Return);
        QCoreApplication::processEvents();
        c->Numero->setFocus();
        QTest::keyClicks(c->Numero, QStringLiteral("501"));
        QTest::keyClick(c->Numero, Qt::Key_Return);
        QCoreApplication::processEvents();
        Cella(*c, kdcCodi, 0);
        c->PosaPosicio(epGridCodi);
        user.Picture(subc, QStringLiteral("purchase_empty"));
        fets << (Prem(c->BotoINS) ? QStringLiteral("pasted") : QStringLiteral("Insert disabled"));
        user.Picture(subc, QStringLiteral("purchase_pasted"));
        AlCodiDeLaPrimeraLinia(*c);
        fets << (Prem(c->BotoFIN) ? QStringLiteral("purchase saved") : QStringLiteral("End disabled"));
        estatCompra = int(c->Estat());
        user.Picture(subc, QStringLiteral("purchase_saved"));
        codisCompra = Llegeix(QStringLiteral("SELECT MAX(L_CODIGO) FROM KDLIN WHERE L_CANAL='P2'")).toString().trimmed();
        subc->close();
        QCoreApplication::processEvents();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(fets, (QStringList{QStringLiteral("D description"), QStringLiteral("D description"),
                                 QStringLiteral("saved"), QStringLiteral("commissions"), QStringLiteral("profit"),
                                 QStringLiteral("amounts"), QStringLiteral("pro-forma Factura proforma"),
                                 QStringLiteral("quotation Presupuesto"), QStringLiteral("customer"),
                                 QStringLiteral("copied"), QStringLiteral("pasted"), QStringLiteral("purchase saved")}));
    EXPECT_EQ(atribut, QStringLiteral("N"));
    EXPECT_GT(clientNou.toInt(), 0);
    EXPECT_EQ(estatCompra, int(etMostra));
    EXPECT_EQ(codisCompra, QStringLiteral("VINO"));
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

}  // namespace
