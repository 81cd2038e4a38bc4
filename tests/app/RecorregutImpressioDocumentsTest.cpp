// The document printing journeys. After the first start the user opens Procesos > Ventas, finds
// the stored delivery note 30 of customer 25, goes to the footer and presses F4: the document
// print dialog shows who the document is for and its number; the user exports it to a PDF file,
// which holds the delivery note's lines. Then a sales invoice is previewed and exported from the
// same dialog, and so is a supplier's invoice in the purchases window; and on the invoices' tab
// button B reprints invoices 10 to 12 to files, one per invoice, the file asked once; the range
// dialog opens on series A.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "KD.Operacions.Vendes.h"
#include "Llistats.Dialegs.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Tractament.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace journey;

namespace {

const QString kClau = QStringLiteral("secreto1");

void EnfocaINT(TZ72LISRF* d)
{
    QApplication::setActiveWindow(d);
    d->BotoINT->setFocus(Qt::TabFocusReason);
    WaitFor([d] { return d->BotoINT->hasFocus(); }, 1000);
    if (d->DefinicioFinestraActual)
        d->DefinicioFinestraActual->RefrescaBotonsSegonsPosicio();
}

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

// A stored document found from the window's header as a user types it: party, series, number.
void BuscaDocument(TKDVECL& f, tTipusDocument parTipus, const QString& parPart, const QString& parSerie,
                   const QString& parNumero)
{
    f.PageControl->setCurrentWidget(f.Pestanyes[parTipus]);
    QCoreApplication::processEvents();
    f.Client->setFocus();
    QTest::keyClicks(f.Client, parPart);
    QTest::keyClick(f.Client, Qt::Key_Return);
    QCoreApplication::processEvents();
    f.CSerie->setFocus();
    QTest::keyClicks(f.CSerie, parSerie);
    QTest::keyClick(f.CSerie, Qt::Key_Return);
    QCoreApplication::processEvents();
    f.Numero->setFocus();
    QTest::keyClicks(f.Numero, parNumero);
    QTest::keyClick(f.Numero, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// F4 at the footer of the shown document: the print dialog; with parPreview the user first looks
// at the document on screen (INT) and closes the preview, then F4 exports it to parPdf and the
// dialog is left.
void ImprimeixDesDelPeu(ScriptedUser& user, TKDVECL& f, const QString& parNom, const QString& parPdf, bool parPreview,
                        QStringList& vist)
{
    f.PosaPosicio(epPeu);
    QCoreApplication::processEvents();
    user.Expect(QStringLiteral("TZ72LISRF"), [&user, &vist, parNom, parPdf, parPreview](QWidget* w) {
        auto* d = static_cast<TZ72LISRF*>(w);
        WaitFor([] { return false; }, 300);
        user.Picture(d, parNom + QStringLiteral("-print-dialog"));
        vist << parNom + QStringLiteral(":dialog");
        if (parPreview) {
            user.Expect(QStringLiteral("TLLPreviewF"), [&user, &vist, parNom](QWidget* p) {
                auto* preview = static_cast<TLLPreviewF*>(p);
                WaitFor([] { return false; }, 400);
                user.Picture(preview, parNom + QStringLiteral("-preview"));
                vist << parNom + QStringLiteral(":preview");
                preview->Cancelar->click();
            });
            EnfocaINT(d);
            d->BotoINT->click();
            WaitFor([&vist, parNom] { return vist.contains(parNom + QStringLiteral(":preview")); }, 20000);
            WaitFor([] { return false; }, 300);
        }
        user.Expect(QStringLiteral("tLLExportDialog"), [&user, parNom, parPdf](QWidget* e) {
            auto* x = static_cast<tLLExportDialog*>(e);
            user.Picture(x, parNom + QStringLiteral("-export-file"));
            if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                nom->setText(parPdf);
            x->accept();
        });
        EnfocaINT(d);
        d->BotoF4->click();
        if (WaitFor([parPdf] { return QFile::exists(parPdf); }, 15000))
            vist << parNom + QStringLiteral(":pdf");
        QTimer::singleShot(0, d, [d] { d->BotoESC->click(); });
    });
    f.BotoF4->click();
    WaitFor([&user] { return user.ScriptDone(); }, 40000);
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
        QMdiSubWindow* sub = OpenByOperation(main, OperacioVendes);
        auto* f = sub ? qobject_cast<TKDVECL*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the sales window did not open";
            main.close();
            return;
        }
        BuscaAlbaraGuardat(*f);
        f->PosaPosicio(epPeu);
        QCoreApplication::processEvents();
        // F4 at the footer: the print dialog, exported to a PDF file.
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            WaitFor([] { return false; }, 300);
            user.Inspect(d, QStringLiteral("print-dialog"));
            user.Picture(d, QStringLiteral("print-dialog"));
            vist << QStringLiteral("dialog");
            user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
                auto* x = static_cast<tLLExportDialog*>(e);
                user.Picture(x, QStringLiteral("export-file"));
                if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nom->setText(pdf);
                x->accept();
            });
            EnfocaINT(d);
            d->BotoF4->click();
            // The dialog stays for another print until the user leaves it.
            WaitFor([&] { return QFile::exists(pdf); }, 15000);
            QTimer::singleShot(0, d, [d] { d->BotoESC->click(); });
        });
        f->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        if (WaitFor([&] { return QFile::exists(pdf); }, 15000))
            vist << QStringLiteral("pdf");
        user.Picture(sub, QStringLiteral("after-printing"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u','), QStringLiteral("dialog,pdf")) << user.Messages.join(u'\n').toStdString();
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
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
        QMdiSubWindow* sub = OpenByOperation(main, OperacioVendes);
        auto* f = sub ? qobject_cast<TKDVECL*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the sales window did not open";
            main.close();
            return;
        }
        main.activateWindow();
        [[maybe_unused]] const bool activa = QTest::qWaitForWindowActive(&main, 20000);
        main.AreaMDI()->setActiveSubWindow(sub);
        // Sales invoice A/10 of customer 25: looked at on screen, then exported.
        BuscaDocument(*f, eFactura, QStringLiteral("25"), QStringLiteral("A"), QStringLiteral("10"));
        estatVenda = QString::number(int(f->Estat()));
        user.Picture(sub, QStringLiteral("sales-invoice"));
        ImprimeixDesDelPeu(user, *f, QStringLiteral("sales-invoice"), venda, true, vist);
        sub->close();
        QCoreApplication::processEvents();
        // This product's menus have no purchases item: the purchases window opens through the
        // entry point the supplier file and the hints use, showing the supplier's invoice FP-4.
        TKDVECL::KDMostraProcesCompres(QStringLiteral("P3"), QStringLiteral("A"), QStringLiteral("FP-4"), QStringLiteral("3"));
        QCoreApplication::processEvents();
        TKDVECL* c = TKDVECL::FinestraCostat(eCompra);
        QMdiSubWindow* subCompra = c ? qobject_cast<QMdiSubWindow*>(c->parentWidget()) : nullptr;
        if (!c || !subCompra) {
            ADD_FAILURE() << "the purchases window did not open";
            main.close();
            return;
        }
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
    QString serieInicial, serie, clientInicial, clientFinal;
    bool dialeg = false;
    int exportacions = 0;
    user.AtMainWindow([&](TZ72MainF& main) {
        InsereixAlbaraGuardat();
        for (int n = 10; n <= 12; ++n)
            InsereixFactura(n, n - 8);
        QMdiSubWindow* sub = OpenByOperation(main, OperacioVendes);
        auto* f = sub ? qobject_cast<TKDVECL*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the sales window did not open";
            main.close();
            return;
        }
        main.activateWindow();
        [[maybe_unused]] const bool activa = QTest::qWaitForWindowActive(&main, 20000);
        main.AreaMDI()->setActiveSubWindow(sub);
        f->PageControl->setCurrentWidget(f->Pestanyes[eFactura]);
        QCoreApplication::processEvents();
        // Button B on the empty invoices' tab: the range dialog, its fields found by name.
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72TRARF*>(w);
            dialeg = true;
            auto* preg = d->findChild<tZ72Preg*>(QStringLiteral("Serie"));
            auto* desde = d->findChild<tZ72Edit*>(QStringLiteral("DocumentoInicial"));
            auto* hasta = d->findChild<tZ72Edit*>(QStringLiteral("DocumentoFinal"));
            if (!preg || !desde || !hasta) {
                ADD_FAILURE() << "the range dialog's fields were not found";
                user.Picture(d, QStringLiteral("range-dialog"));
                QTimer::singleShot(0, d, [d] { d->BotoESC->click(); });
                return;
            }
            serieInicial = preg->Text().trimmed();
            preg->Editor()->setFocus();
            preg->Editor()->selectAll();
            QTest::keyClicks(preg->Editor(), QStringLiteral("A"));
            QTest::keyClick(preg->Editor(), Qt::Key_Return);
            QCoreApplication::processEvents();
            serie = preg->Text().trimmed();
            desde->setFocus();
            QTest::keyClicks(desde, QStringLiteral("10"));
            QTest::keyClick(desde, Qt::Key_Return);
            QCoreApplication::processEvents();
            hasta->setFocus();
            QTest::keyClicks(hasta, QStringLiteral("12"));
            QTest::keyClick(hasta, Qt::Key_Return);
            QCoreApplication::processEvents();
            if (auto* c = d->findChild<tZ72Descripcio*>(QStringLiteral("ClienteInicial")))
                clientInicial = c->Caption().trimmed();
            if (auto* c = d->findChild<tZ72Descripcio*>(QStringLiteral("ClienteFinal")))
                clientFinal = c->Caption().trimmed();
            // Return on the empty condition reaches the confirm button, where F4 exports.
            if (auto* condicio = d->findChild<tZ72Edit*>(QStringLiteral("Expresion_Condiciones"))) {
                condicio->setFocus();
                QTest::keyClick(condicio, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            WaitFor([d] { return d->BotoF4->isEnabled(); }, 3000);
            user.Picture(d, QStringLiteral("range-dialog"));
            // F4: export; the file is asked once for the whole range.
            user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
                auto* x = static_cast<tLLExportDialog*>(e);
                ++exportacions;
                user.Picture(x, QStringLiteral("range-export-file"));
                if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nom->setText(fitxer);
                x->accept();
            });
            d->BotoF4->click();
        });
        f->Boto2LinB->click();
        WaitFor([&user] { return user.ScriptDone(); }, 30000);
        WaitFor([&] { return QFile::exists(root.file(QStringLiteral("facturasA12.pdf"))); }, 10000);
        WaitFor([] { return false; }, 300);
        user.Picture(sub, QStringLiteral("after-range"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(dialeg);
    EXPECT_EQ(serieInicial, QStringLiteral("A"));  // the dialog opens on the default series
    EXPECT_EQ(serie, QStringLiteral("A"));
    EXPECT_EQ(clientInicial, QStringLiteral("BAR CENTRAL"));
    EXPECT_EQ(clientFinal, QStringLiteral("BAR CENTRAL"));
    EXPECT_EQ(exportacions, 1);
    // One file per invoice, named after the chosen one with the series and number; each holds
    // its own invoice's line and total.
    for (int n = 10; n <= 12; ++n) {
        const QString f = root.file(QStringLiteral("facturasA%1.pdf").arg(n));
        ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
        const QString t = TextPdf(f);
        EXPECT_TRUE(t.contains(QStringLiteral("VINO FACTURA %1").arg(n))) << t.toStdString();
        for (int m = 10; m <= 12; ++m)
            if (m != n)
                EXPECT_FALSE(t.contains(QStringLiteral("VINO FACTURA %1").arg(m))) << t.toStdString();
    }
    EXPECT_FALSE(QFile::exists(fitxer));
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
