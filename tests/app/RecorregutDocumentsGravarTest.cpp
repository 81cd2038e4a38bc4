// Saving documents as a user does after the first start: Procesos > Ventas, a quotation, an order,
// a delivery note and an invoice for customer 7, each typed line by line and stored with End on
// the code column; then the purchases window (opened through its entry point, as the supplier
// file's F2 does: this product's menus have no purchases item), the same four kinds for supplier
// 3, whose record asks for its purchase prices to follow. The sales invoice is then taken for
// change from its grid, given another quantity and saved again with End (its receipts window
// opens for review). The invoice has its header row and receipts, the customer's risk follows the
// order, the delivery note and the changed invoice, and the article's purchase price follows the
// supplier's documents.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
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

// One document of the current tab: the party, Enter on the number, a line typed, End on its code.
// Answers the window state after End.
int GravaDocumentNou(ScriptedUser& user, QMdiSubWindow* sub, TKDVECL& f, tTipusDocument tipus, const QString& part,
                     const QString& codi, const QString& quantitat, const QString& preu)
{
    f.PageControl->setCurrentWidget(f.Pestanyes[tipus]);
    QCoreApplication::processEvents();
    f.Client->setFocus();
    WaitFor([&f] { return f.Client->hasFocus(); }, 5000);
    f.Client->selectAll();
    QTest::keyClicks(f.Client, part);
    QTest::keyClick(f.Client, Qt::Key_Return);
    QCoreApplication::processEvents();
    if (f.EstatCompraVenda == eCompra && tipus == eFactura) {
        // A purchase invoice is started from the supplier's own number (entering the internal
        // number would empty it: the invoice is found by one or the other).
        f.NumeroFCO->setFocus();
        QTest::keyClicks(f.NumeroFCO, QStringLiteral("FP-") + part);
        QTest::keyClick(f.NumeroFCO, Qt::Key_Return);
    } else {
        f.Numero->setFocus();
        // A supplier's delivery note is entered under the supplier's own number.
        if (f.EstatCompraVenda == eCompra && tipus == eAlbara)
            QTest::keyClicks(f.Numero, QStringLiteral("501"));
        QTest::keyClick(f.Numero, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    if (f.Estat() != etAlta)
        return int(f.Estat());
    const int cCodi = f.ColumnaSlot(kdcCodi), cQuant = f.ColumnaSlot(kdcQuantitat), cPreu = f.ColumnaSlot(kdcPreu);
    f.Reixa->SetFocus();
    for (const auto& [col, text] : {std::pair{cCodi, codi}, std::pair{cQuant, quantitat}, std::pair{cPreu, preu}}) {
        if (col < 0 || text.isEmpty())
            continue;
        f.Reixa->Posiciona(col, 0);
        f.Reixa->EntraACellActual();
        QCoreApplication::processEvents();
        if (!f.Reixa->MostrantInplaceEdit())
            continue;
        f.Reixa->InplaceEdit()->setText(text);
        QTest::keyClick(f.Reixa->InplaceEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    f.Reixa->AmagaEditor(true);
    f.Reixa->SetFocus();
    f.Reixa->Posiciona(cCodi, 0);
    QCoreApplication::processEvents();
    user.Picture(sub, QStringLiteral("%1_%2_typed").arg(f.CanalActual()).arg(int(tipus)));
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    QCoreApplication::processEvents();
    // A cash document stops at the amount paid: End again from there.
    if (f.Estat() == etAlta && f.VECLPosicio == epImprCobr) {
        user.Picture(sub, QStringLiteral("%1_%2_paid").arg(f.CanalActual()).arg(int(tipus)));
        QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    if (f.Estat() == etAlta)
        ADD_FAILURE() << f.CanalActual().toStdString() << " position " << int(f.VECLPosicio) << " col "
                      << f.Reixa->Col() << " focus "
                      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    user.Picture(sub, QStringLiteral("%1_%2_saved").arg(f.CanalActual()).arg(int(tipus)));
    return int(f.Estat());
}

// The shown document taken for change by entering its grid: the quantity of its first line
// typed again and End. Answers the window state after End and the receipts windows it opened.
int CanviaQuantitat(ScriptedUser& user, QMdiSubWindow* sub, TKDVECL& f, TZ72MainF& main, const QString& quantitat,
                    int& finestresCobrament)
{
    const QList<QMdiSubWindow*> abans = main.AreaMDI()->subWindowList();
    const int cCodi = f.ColumnaSlot(kdcCodi), cQuant = f.ColumnaSlot(kdcQuantitat);
    f.Reixa->SetFocus();
    QCoreApplication::processEvents();
    if (f.Estat() != etModificant)
        ADD_FAILURE() << f.CanalActual().toStdString() << " not taken for change: " << int(f.Estat());
    f.Reixa->Posiciona(cQuant, 0);
    f.Reixa->EntraACellActual();
    QCoreApplication::processEvents();
    if (f.Reixa->MostrantInplaceEdit()) {
        f.Reixa->InplaceEdit()->setText(quantitat);
        QTest::keyClick(f.Reixa->InplaceEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    f.Reixa->AmagaEditor(true);
    f.Reixa->Posiciona(cCodi, 0);
    QCoreApplication::processEvents();
    user.Picture(sub, QStringLiteral("%1_changed").arg(f.CanalActual()));
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    QCoreApplication::processEvents();
    // A changed sales invoice opens its receipts for review: looked at and closed.
    for (QMdiSubWindow* w : main.AreaMDI()->subWindowList())
        if (!abans.contains(w)) {
            ++finestresCobrament;
            user.Picture(w, QStringLiteral("%1_receipts").arg(f.CanalActual()));
            w->close();
            QCoreApplication::processEvents();
        }
    main.AreaMDI()->setActiveSubWindow(sub);
    QCoreApplication::processEvents();
    user.Picture(sub, QStringLiteral("%1_saved_again").arg(f.CanalActual()));
    return int(f.Estat());
}

TEST_F(Journey, DocumentsOfEveryKindOnBothSidesAreSavedWithEnd)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QList<int> estatsVenda, estatsCompra, linies;
    QString numeroProveidor, numerosMostrats;
    int estatCanvi = -1, finestresCobrament = 0;
    Money liniesFactura;
    int factures = 0;
    Money rebuts, risc, preuCompra;
    user.AtMainWindow([&](TZ72MainF& main) {
        for (const char* sql :
             {// Sale prices typed without VAT (a new company's include it).
              "UPDATE KDINI SET I_IVA1=21, I_IVA2=10, I_DEC_PREC=2, I_DEC_CANT=2, I_PREC_ESP='N', I_IVA_INC='N'",
              "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_P_COMPRA,A_EXISTEN) "
              "VALUES ('VINO','VINO TINTO','01A',1,5,1,100)",
              "INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TARIFA,C_CL_IVA,C_RIESGO,C_IMPAGADO,C_FOR_PAGO,C_SIS_FACT) "
              "VALUES (7,'BAR LA PLAZA','1','A',0,0,'0103001',0)",
              "INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_ACT_PCOS,P_SALD_PEN,P_FOR_PAGO) "
              "VALUES (3,'BODEGAS DEL SUR','S',0,'0103001')"})
            ExecutaEmpresa(QString::fromLatin1(sql));
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        for (const auto& [operacio, part, preu, estats] :
             {std::tuple{OperacioVendes, QStringLiteral("7"), QString(), &estatsVenda},
              std::tuple{OperacioCompres, QStringLiteral("3"), QStringLiteral("3,20"), &estatsCompra}}) {
            QMdiSubWindow* sub = nullptr;
            if (operacio == OperacioVendes) {
                sub = OpenByOperation(main, operacio);
            } else {
                // This product's menus have no purchases item: the supplier file's F2 opens the
                // purchases window through its entry point.
                TKDVECL::KDMostraProcesCompres(QStringLiteral("P2"), QString(), QString(), QString());
                QCoreApplication::processEvents();
                if (TKDVECL* c = TKDVECL::FinestraCostat(eCompra))
                    sub = qobject_cast<QMdiSubWindow*>(c->parentWidget());
            }
            auto* f = sub ? qobject_cast<TKDVECL*>(sub->widget()) : nullptr;
            if (!f) {
                ADD_FAILURE() << "the document window did not open: " << operacio;
                continue;
            }
            main.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&main, 20000)) << "the window did not become active";
            main.AreaMDI()->setActiveSubWindow(sub);
            for (tTipusDocument tipus : {ePressupost, eComanda, eAlbara, eFactura}) {
                estats->append(GravaDocumentNou(user, sub, *f, tipus, part, QStringLiteral("vino"), QStringLiteral("2"), preu));
                // The sales invoice is changed once stored: three bottles instead of two.
                if (operacio == OperacioVendes && tipus == eFactura)
                    estatCanvi = CanviaQuantitat(user, sub, *f, main, QStringLiteral("3"), finestresCobrament);
                // The confirm button leaves the stored document for the next one.
                QTest::mouseClick(f->BotoINT, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
            sub->close();
            QCoreApplication::processEvents();
        }
        for (const char* canal : {"C0", "C1", "C2", "C3", "P0", "P1", "P2", "P3"})
            linies << Llegeix(QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='%1' AND L_CODIGO='VINO'")
                                  .arg(QString::fromLatin1(canal)))
                          .toInt();
        factures = Llegeix(QStringLiteral("SELECT COUNT(*) FROM KDFAC")).toInt();
        liniesFactura = VariantAMoneda(Llegeix(QStringLiteral("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='C3'")));
        numeroProveidor = Llegeix(QStringLiteral("SELECT F_NUM_FCO FROM KDFAC WHERE F_CANAL='P'")).toString().trimmed();
        // The shown numbers of the order and of the two delivery notes.
        for (const char* canal : {"C1", "C2", "P2"})
            numerosMostrats += Llegeix(QStringLiteral("SELECT MAX(L_NUM_ALB) FROM KDLIN WHERE L_CANAL='%1'")
                                           .arg(QString::fromLatin1(canal)))
                                   .toString() +
                               QLatin1Char(' ');
        rebuts = VariantAMoneda(Llegeix(QStringLiteral("SELECT SUM(R_IMP_REC) FROM KDREV")));
        risc = VariantAMoneda(Llegeix(QStringLiteral("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=7")));
        preuCompra = VariantAMoneda(Llegeix(QStringLiteral("SELECT A_P_COMPRA FROM KDART WHERE A_CODIGO='VINO'")));
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    const QList<int> mostrats{int(etMostra), int(etMostra), int(etMostra), int(etMostra)};
    EXPECT_EQ(estatsVenda, mostrats);
    EXPECT_EQ(estatsCompra, mostrats);
    // Every kind stored its line.
    EXPECT_EQ(linies, (QList<int>{1, 1, 1, 1, 1, 1, 1, 1}));
    // The sales invoice, changed to 3 x 5 + 21 % = 18.15, was saved again under its number: its
    // header row and receipts follow, and its receipts were shown for review.
    EXPECT_EQ(estatCanvi, int(etMostra));
    EXPECT_EQ(liniesFactura, Money::fromDouble(3));
    EXPECT_EQ(finestresCobrament, 1);
    EXPECT_EQ(factures, 2);
    // The supplier's invoice is kept under the number typed for it.
    EXPECT_EQ(numeroProveidor, QStringLiteral("FP-3"));
    EXPECT_EQ(numerosMostrats, QStringLiteral("1 1 501 "));
    EXPECT_EQ(rebuts, Money::fromDouble(18.15)) << MonedaATextAmbPunt(rebuts).toStdString();
    // Risk: the order, the delivery note and the changed invoice.
    EXPECT_EQ(risc, Money::fromDouble(42.35)) << MonedaATextAmbPunt(risc).toStdString();
    // The supplier's documents brought the article's purchase price to 3.20.
    EXPECT_EQ(preuCompra, Money::fromDouble(3.2)) << MonedaATextAmbPunt(preuCompra).toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
