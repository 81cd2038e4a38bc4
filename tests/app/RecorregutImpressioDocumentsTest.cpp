// The document printing journeys. After the first start the user opens Procesos > Ventas, finds
// the stored delivery note 30 of customer 25, goes to the footer and presses F4: the document
// print dialog shows who the document is for and its number; the user exports it to a PDF file,
// which holds the delivery note's lines. Then a sales invoice is previewed and exported from the
// same dialog, and so is a supplier's invoice in the purchases window; and on the invoices' tab
// button B reprints invoices 10 to 12 to files, one per invoice, the file asked once; the range
// dialog opens on series A.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "FinestraDocument.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Tractament.h"

#include <QDate>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

using namespace journey;

namespace {

// Invoice parNumero of series A for customer 25: one line of parQuantitat bottles of VINO at 5.
void InsereixFactura(int parNumero, int parQuantitat)
{
    const QDate d = GLOB().DataUsuari().date();
    const double total = parQuantitat * 5 * 1.21;
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,"
                                  "F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES "
                                  "('C','A',:n,:d,25,'BAR CENTRAL',:t,:t,0,'0100000',0,0,0,:b)"),
                   {{QStringLiteral("n"), parNumero}, {QStringLiteral("d"), d}, {QStringLiteral("t"), total},
                    {QStringLiteral("b"), parQuantitat * 5}});
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,"
                                  "L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,L_ADIC2,"
                                  "L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES "
                                  "('C3','A',:n,1,0,25,0,0,'0100000',0,:d,:d,'VINO',:desc,' ','','',1,0,5,:q,0,0,1,"
                                  "'SUPER')"),
                   {{QStringLiteral("n"), parNumero}, {QStringLiteral("d"), d},
                    {QStringLiteral("desc"), QStringLiteral("VINO FACTURA %1").arg(parNumero)},
                    {QStringLiteral("q"), parQuantitat}});
}

// Supplier 3 and its invoice 4 of series A (its own number FP-4): six bottles bought at 2.
void InsereixFacturaCompra()
{
    const QDate d = GLOB().DataUsuari().date();
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_ACT_PCOS,P_SALD_PEN,P_FOR_PAGO) "
                                  "VALUES (3,'BODEGAS DEL SUR','S',0,'0100000')"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_NUM_FCO,F_FECH_FAC,F_NUM_PRO,F_NOM_CLPR,"
                                  "F_TOTAL,F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) "
                                  "VALUES ('P','A',4,'FP-4',:d,3,'BODEGAS DEL SUR',14.52,14.52,0,'0100000',0,0,0,12)"),
                   {{QStringLiteral("d"), d}});
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_PRO,L_DTO_GEN,L_DTO_PP,"
                                  "L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,L_ADIC2,"
                                  "L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES "
                                  "('P3','A',4,1,0,3,0,0,'0100000',0,:d,:d,'VINO','VINO DE BODEGA',' ','','',1,0,2,6,0,0,"
                                  "1,'SUPER')"),
                   {{QStringLiteral("d"), d}});
}

QString TextPdf(const QString& parPdf)
{
    return testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), parPdf, QStringLiteral("-")});
}

TEST_F(Journey, ShownDeliveryNotePrintsThroughThePrintDialogToPdf)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString pdf = root.file(QStringLiteral("albaran30.pdf"));
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        InsereixAlbaraGuardat();
        ExecutaEmpresa(QStringLiteral("UPDATE KDCLI SET C_ALB_VAL='S' WHERE C_NUMERO=25"));
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        BuscaAlbaraGuardat(*f);
        // F4 at the footer: the print dialog, exported to a PDF file.
        ImprimeixDesDelPeu(user, *f, QString(), pdf, false, vist);
        user.Picture(sub, QStringLiteral("after-printing"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u','), QStringLiteral("dialog,pdf")) << user.Messages.join(u'\n').toStdString();
    const QString text = TextPdf(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("VINO TINTO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Albaran A30"))) << text.toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

TEST_F(Journey, InvoicesOfBothSidesPreviewAndExportFromTheDocumentWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString venda = root.file(QStringLiteral("factura10.pdf"));
    const QString compra = root.file(QStringLiteral("compra4.pdf"));
    QStringList vist;
    QString estatVenda, estatCompra;
    user.AtMainWindow([&](TZ72MainF& main) {
        InsereixAlbaraGuardat();
        InsereixFactura(10, 3);
        InsereixFacturaCompra();
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        Activa(main, sub);
        // Sales invoice A/10 of customer 25: looked at on screen, then exported.
        BuscaDocument(*f, eFactura, QStringLiteral("25"), QStringLiteral("A"), QStringLiteral("10"));
        estatVenda = QString::number(int(f->Estat()));
        user.Picture(sub, QStringLiteral("sales-invoice"));
        ImprimeixDesDelPeu(user, *f, QStringLiteral("sales-invoice"), venda, true, vist);
        sub->close();
        QCoreApplication::processEvents();
        // This product's menus have no purchases item: the purchases window opens through the
        // entry point the supplier file and the hints use, showing the supplier's invoice FP-4.
        QMdiSubWindow* subCompra = nullptr;
        TKDVECL* c = ObreCompres(main, subCompra, QStringLiteral("P3"), QStringLiteral("A"), QStringLiteral("FP-4"),
                                 QStringLiteral("3"));
        if (!c)
            return;
        main.AreaMDI()->setActiveSubWindow(subCompra);
        WaitFor([c] { return c->Estat() == etMostra; }, 5000);
        estatCompra = QString::number(int(c->Estat()));
        user.Picture(subCompra, QStringLiteral("purchase-invoice"));
        ImprimeixDesDelPeu(user, *c, QStringLiteral("purchase-invoice"), compra, true, vist);
        user.Picture(subCompra, QStringLiteral("after-printing"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(estatVenda, QString::number(int(etMostra)));
    EXPECT_EQ(estatCompra, QString::number(int(etMostra)));
    EXPECT_EQ(vist.join(u','), QStringLiteral("sales-invoice:dialog,sales-invoice:preview,sales-invoice:pdf,"
                                              "purchase-invoice:dialog,purchase-invoice:preview,purchase-invoice:pdf"))
        << user.Messages.join(u'\n').toStdString();
    const QString textVenda = TextPdf(venda);
    EXPECT_TRUE(textVenda.contains(QStringLiteral("VINO FACTURA 10"))) << textVenda.toStdString();
    EXPECT_TRUE(textVenda.contains(QStringLiteral("Factura A10"))) << textVenda.toStdString();
    EXPECT_TRUE(textVenda.contains(QStringLiteral("18,15"))) << textVenda.toStdString();
    EXPECT_TRUE(textVenda.contains(QStringLiteral("BAR CENTRAL"))) << textVenda.toStdString();
    const QString textCompra = TextPdf(compra);
    EXPECT_TRUE(textCompra.contains(QStringLiteral("VINO DE BODEGA"))) << textCompra.toStdString();
    EXPECT_TRUE(textCompra.contains(QStringLiteral("BODEGAS DEL SUR"))) << textCompra.toStdString();
    EXPECT_TRUE(textCompra.contains(QStringLiteral("14,52"))) << textCompra.toStdString();
    EXPECT_TRUE(textCompra.contains(QStringLiteral("Numero FP-4"))) << textCompra.toStdString();
    EXPECT_TRUE(textCompra.contains(QStringLiteral("Registro A/4"))) << textCompra.toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

TEST_F(Journey, ARangeOfInvoicesIsReprintedToFilesWithButtonB)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString fitxer = root.file(QStringLiteral("facturas.pdf"));
    QString clientInicial, clientFinal;
    bool dialeg = false;
    Reimpressio rang{[] {
                         InsereixAlbaraGuardat();
                         for (int n = 10; n <= 12; ++n)
                             InsereixFactura(n, n - 8);
                     },
                     QString(), fitxer, root.file(QStringLiteral("facturasA12.pdf")), [&](TZ72TRARF* d) {
                         dialeg = true;
                         if (auto* c = d->findChild<tZ72Descripcio*>(QStringLiteral("ClienteInicial")))
                             clientInicial = c->Caption().trimmed();
                         if (auto* c = d->findChild<tZ72Descripcio*>(QStringLiteral("ClienteFinal")))
                             clientFinal = c->Caption().trimmed();
                     }};
    ReimprimeixRang(user, rang);
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(dialeg);
    EXPECT_EQ(rang.SerieInicial, QStringLiteral("A"));  // the dialog opens on the default series
    EXPECT_EQ(rang.Serie, QStringLiteral("A"));
    EXPECT_EQ(clientInicial, QStringLiteral("BAR CENTRAL"));
    EXPECT_EQ(clientFinal, QStringLiteral("BAR CENTRAL"));
    EXPECT_EQ(rang.Exportacions, 1);
    // One file per invoice, named after the chosen one with the series and number; each holds
    // its own invoice's line and total.
    for (int n = 10; n <= 12; ++n) {
        const QString f = root.file(QStringLiteral("facturasA%1.pdf").arg(n));
        ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
        const QString t = TextPdf(f);
        EXPECT_TRUE(t.contains(QStringLiteral("VINO FACTURA %1").arg(n))) << t.toStdString();
        for (int m = 10; m <= 12; ++m)
            if (m != n) {
                EXPECT_FALSE(t.contains(QStringLiteral("VINO FACTURA %1").arg(m))) << t.toStdString();
            }
    }
    EXPECT_FALSE(QFile::exists(fitxer));
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
