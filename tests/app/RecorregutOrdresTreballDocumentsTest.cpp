// Closing work orders from the menu. After the first start two customers are in the company, one
// billed by delivery notes and one by invoices; the user opens Procesos > Órdenes de trabajo,
// records an order for each, advances it to delivered, closes it with the closing button (a
// delivery note for the first, an invoice for the second) and opens the document with F2. In the
// first order an article with extra description lines is completed with them as its row is left;
// in the second the two lines typed are selected, copied with Insert and pasted below them.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "FinestraDocument.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.OrdresTreball.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

QVariant Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}
QString Import(const QString& sql) { return MonedaATextAmbPunt(VariantAMoneda(Valor(sql))); }

void Dades()
{
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_TARIFA,C_SER_FAC,C_SIS_FACT,"
                                  "C_FAC_ANUA,C_BENEFI) VALUES (12,'TALLERES SOL',0,0,'1','A',1,0,0)"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_TARIFA,C_SER_FAC,C_SIS_FACT,"
                                  "C_FAC_ANUA,C_BENEFI,C_FOR_PAGO) VALUES (13,'GARAJE NORTE',0,0,'1','A',2,0,0,'0000000')"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES "
                                  "('CALDERA','CALDERA DE GAS',1,900)"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES "
                                  "('HORA','HORA DE TALLER',1,30)"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) VALUES "
                                  "('FILTRO','FILTRO DE AIRE',1,12.5,10)"));
    // Extra description lines in use: the boiler's two. A workshop prices its work without VAT (a
    // new company's sale prices include it).
    ExecutaEmpresa(QStringLiteral("UPDATE KDINI SET I_MULTILIN='S', I_IVA_INC='N'"));
    GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('CALDERA',1,'ESTANCA 24 KW')"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('CALDERA',2,'CON TERMOSTATO')"));
}

void Escriu(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The document window in front, once F2 has opened it.
TKDVECL* FinestraDocumentOberta(TZ72MainF& main)
{
    for (QMdiSubWindow* s : main.findChildren<QMdiSubWindow*>())
        if (auto* d = qobject_cast<TKDVECL*>(s->widget()))
            return d;
    return nullptr;
}

TEST_F(Journey, TwoWorkOrdersAreClosedIntoADeliveryNoteAndAnInvoiceAndOpenedWithF2)
{
    ScriptedUser user(Pictures());
    // On an installation a first start left (the seeded root) this walk goes otherwise; it keeps
    // the fresh first start until that is understood.
    AnswerFreshFirstStart(user, kClau);
    QStringList vist;
    QString estat1, estat2;
    QString numeroAlbara, numeroFactura;
    QString filtreAbans, filtreDespres;
    QStringList documents;
    QStringList completada, enganxada;
    user.AtMainWindow([&](TZ72MainF& main) {
        Dades();
        IdentitatFiscalEmpresa();
        QMdiSubWindow* sub = OpenByOperation(main, TKDOTMF::OperacioOrdresTreball);
        auto* f = sub ? qobject_cast<TKDOTMF*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the work-orders window did not open";
            main.close();
            return;
        }
        user.Inspect(f, QStringLiteral("KDOTMF"));
        filtreAbans = Import(QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='FILTRO'"));
        for (const char* client : {"12", "13"}) {
            // A new order: the article worked on, the customer, two lines, saved.
            Escriu(f->Codi, QString());
            Escriu(f->Article, QStringLiteral("CALDERA"));
            Escriu(f->Client, QString::fromLatin1(client));
            f->EntraLinies();
            EXPECT_TRUE(f->EscriuCella(0, otcCodi, QStringLiteral("HORA")));
            EXPECT_TRUE(f->EscriuCella(0, otcQuantitat, QStringLiteral("2")));
            EXPECT_TRUE(f->EscriuCella(1, otcCodi, QStringLiteral("FILTRO")));
            const tKDOTRConfColumnesaReixa& conf = f->Store().ConfCol();
            if (QString::fromLatin1(client) == u"12") {
                // The boiler on a third row; leaving its price forward brings its descriptions.
                EXPECT_TRUE(f->EscriuCella(2, otcCodi, QStringLiteral("CALDERA")));
                f->GridLIN->setCurrentCell(2, conf.Posicio[otcPreu]);
                f->GridLIN->setCurrentCell(2, conf.Posicio[otcImport]);
                QCoreApplication::processEvents();
                for (int r = 0; r < f->Linies().Files(); ++r)
                    completada << (f->Linies().Codi(r) + u'|' + f->Linies().Cella(otcDescripcio, r).trimmed());
                user.Picture(sub, QStringLiteral("completed-12"));
            } else {
                // The two lines selected, copied with Insert, pasted with Insert on the new row.
                f->GridLIN->clearSelection();
                f->GridLIN->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, f->GridLIN->columnCount() - 1), true);
                QCoreApplication::processEvents();
                EXPECT_TRUE(f->BotoINS->isEnabled());
                QTest::mouseClick(f->BotoINS, Qt::LeftButton);
                f->GridLIN->clearSelection();
                f->EntraLinies();
                QCoreApplication::processEvents();
                EXPECT_TRUE(f->BotoINS->isEnabled());
                QTest::mouseClick(f->BotoINS, Qt::LeftButton);
                QCoreApplication::processEvents();
                for (int r = 0; r < f->Linies().Files(); ++r)
                    enganxada << (f->Linies().Codi(r) + u'|' + MonedaATextAmbPunt(TextAMoneda(f->Linies().Cella(otcImport, r))));
                user.Picture(sub, QStringLiteral("pasted-13"));
            }
            QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
            QCoreApplication::processEvents();
            // Noted -> in progress -> finished -> delivered, then closed into its document.
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(f->Boto2LinA->isEnabled());
                QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
            EXPECT_TRUE(f->Boto2LinB->isEnabled());
            user.Picture(sub, QStringLiteral("delivered-") + QString::fromLatin1(client));
            // The closing says which document it made.
            user.ExpectMessage(QStringLiteral("Aceptar"));
            QTest::mouseClick(f->Boto2LinB, Qt::LeftButton);
            QCoreApplication::processEvents();
            vist << f->TexteEstat->text().trimmed();
            user.Picture(sub, QStringLiteral("closed-") + QString::fromLatin1(client));
            // F2: the document in the document window.
            EXPECT_TRUE(f->BotoF2->isVisible() && f->BotoF2->isEnabled());
            QTest::mouseClick(f->BotoF2, Qt::LeftButton);
            QCoreApplication::processEvents();
            TKDVECL* doc = FinestraDocumentOberta(main);
            if (doc) {
                vist << doc->Numero->text().trimmed();
                user.Picture(doc, QStringLiteral("document-") + QString::fromLatin1(client));
                if (auto* s = qobject_cast<QMdiSubWindow*>(doc->parentWidget()))
                    s->close();
                else
                    doc->close();
                QCoreApplication::processEvents();
            } else {
                vist << QStringLiteral("no document window");
            }
            // Back to the orders: confirm, the window cleared for the next one.
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            QTest::mouseClick(f->BotoINT, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        estat1 = Valor(QStringLiteral("SELECT T_ESTADO FROM KDOTR WHERE T_NUMERO=1")).toString().trimmed() +
                 Valor(QStringLiteral("SELECT T_AF FROM KDOTR WHERE T_NUMERO=1")).toString().trimmed();
        estat2 = Valor(QStringLiteral("SELECT T_ESTADO FROM KDOTR WHERE T_NUMERO=2")).toString().trimmed() +
                 Valor(QStringLiteral("SELECT T_AF FROM KDOTR WHERE T_NUMERO=2")).toString().trimmed();
        numeroAlbara = Valor(QStringLiteral("SELECT T_AF_NUM FROM KDOTR WHERE T_NUMERO=1")).toString();
        numeroFactura = Valor(QStringLiteral("SELECT T_AF_NUM FROM KDOTR WHERE T_NUMERO=2")).toString();
        documents << Valor(QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=") + numeroAlbara).toString()
                  << Valor(QStringLiteral("SELECT L_DESCRIP FROM KDLIN WHERE L_CANAL='C2' AND L_LINEA=1 AND L_NUM_DOC=") +
                           numeroAlbara)
                         .toString()
                         .trimmed()
                  << Valor(QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=") + numeroFactura).toString()
                  << Import(QStringLiteral("SELECT F_TOTAL FROM KDFAC WHERE F_CANAL='C' AND F_NUM_FAC=") + numeroFactura)
                  << Import(QStringLiteral("SELECT F_PEN_COBR FROM KDFAC WHERE F_CANAL='C' AND F_NUM_FAC=") + numeroFactura)
                  << Import(QStringLiteral("SELECT SUM(R_IMP_REC) FROM KDREV WHERE R_NUM_FAC=") + numeroFactura)
                  << Import(QStringLiteral("SELECT C_FAC_ANUA FROM KDCLI WHERE C_NUMERO=13"))
                  << Import(QStringLiteral("SELECT C_FAC_ANUA FROM KDCLI WHERE C_NUMERO=12"));
        filtreDespres = Import(QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='FILTRO'"));
        sub->close();
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist, QStringList({"CERRADA (ALBARANADA)", numeroAlbara, "CERRADA (FACTURADA)", numeroFactura}))
        << user.Messages.join(u'\n').toStdString();
    const QStringList tancades = user.Messages.filter(QStringLiteral("se ha cerrado"));
    ASSERT_EQ(tancades.size(), 2) << user.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(tancades[0].endsWith(QStringLiteral("La orden 1 se ha cerrado en el albarán A/%1.").arg(numeroAlbara)))
        << tancades[0].toStdString();
    EXPECT_TRUE(tancades[1].endsWith(QStringLiteral("La orden 2 se ha cerrado en la factura A/%1.").arg(numeroFactura)))
        << tancades[1].toStdString();
    EXPECT_EQ(estat1, "RA");
    EXPECT_EQ(estat2, "RF");
    EXPECT_EQ(completada, QStringList({"HORA|HORA DE TALLER", "FILTRO|FILTRO DE AIRE", "CALDERA|CALDERA DE GAS",
                                       "|ESTANCA 24 KW", "|CON TERMOSTATO"}));
    // Pasted before the empty row, priced here.
    EXPECT_EQ(enganxada, QStringList({"HORA|60", "FILTRO|12.5", "HORA|60", "FILTRO|12.5", "|0"}));
    // The delivery note: the comment line, the three lines and the boiler's two descriptions; the
    // invoice: its row, twice 2 x 30 + 12.5 = 145 + 21 % = 175.45, wholly pending, with its receipt
    // and the customer's figures.
    EXPECT_EQ(documents, QStringList({"6", "Orden de trabajo nº 1", "5", "175.45", "175.45", "175.45", "145", "0"}));
    // One filter sold by the delivery note, two by the invoice: the closed orders' own lines move
    // no stock any more.
    EXPECT_EQ(filtreAbans + " -> " + filtreDespres, "10 -> 7");
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
