// The suppliers journey: after the first start the user opens Ficheros > Proveedores from the
// menu, creates a supplier with no number (the next one is given), names it, keeps it and looks
// at its pages; once the supplier has a purchase invoice, its purchases panel shows the purchases
// journal on screen, exported from there to a PDF file; F4 prints the supplier's card to another;
// on the operations page F4 prints the operations list, whose PDF holds the supplier's line, and
// F2 on a purchase line opens its delivery note in the purchases window, where F2 on the supplier
// opens the suppliers window on him; F2 at a new article's supplier field opens the suppliers
// window on the supplier typed (the field open to typing, the suppliers being shared); with no supplier shown, the window's fourth button opens the import
// of suppliers from another company or from the accounting program.
#include "Recorregut.h"
#include "FinestraDocument.h"

#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentPRO.h"
#include "Llistats.Dialegs.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Tractament.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

const QString kClauProveidors = QStringLiteral("secreto1");

void Tecla(QWidget* w, Qt::Key key)
{
    QTest::keyClick(w, key);
    QCoreApplication::processEvents();
}

// The export dialog, pictured, takes the PDF file's name and is accepted.
void ExportaAPdf(ScriptedUser& user, const QString& imatge, const QString& pdf)
{
    user.Expect(QStringLiteral("tLLExportDialog"), [&user, imatge, pdf](QWidget* e) {
        auto* x = static_cast<tLLExportDialog*>(e);
        if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nom->setText(pdf);
        user.Picture(x, imatge);
        x->accept();
    });
}

// The report dialog a button of the window opens: looked at, then its F4 writes the report to
// pdf through the export dialog and ESC leaves it; with no pdf it is only looked at.
void ImprimeixDialegAPdf(ScriptedUser& user, QStringList& vist, const QString& nom, const QString& pdf)
{
    user.Expect(QStringLiteral("TZ72LISRF"), [&user, &vist, nom, pdf](QWidget* w) {
        auto* d = static_cast<TZ72LISRF*>(w);
        user.Inspect(d, nom);
        user.Picture(d, nom);
        vist << nom;
        if (pdf.isEmpty()) {
            d->BotoESC->click();
            return;
        }
        ExportaAPdf(user, nom + QStringLiteral("-export"), pdf);
        QApplication::setActiveWindow(d);
        d->BotoINT->setFocus(Qt::TabFocusReason);
        WaitFor([d] { return d->BotoINT->hasFocus(); }, 1000);
        if (d->DefinicioFinestraActual)
            d->DefinicioFinestraActual->RefrescaBotonsSegonsPosicio();
        d->BotoF4->click();
        WaitFor([pdf] { return QFile::exists(pdf); }, 20000);
        if (d->isVisible())
            d->BotoESC->click();
    });
}

QString TextPdf(const QString& pdf)
{
    return testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The shown supplier window in front, with the focus on the field w as a user leaves it.
bool Enfoca(TZ72MainF& main, QMdiSubWindow* sub, QWidget* w)
{
    Activa(main, sub);
    w->setFocus(Qt::TabFocusReason);
    return WaitFor([w] {
        QWidget* foc = QApplication::focusWidget();
        return foc && (foc == w || w->isAncestorOf(foc));
    }, 5000);
}

TEST_F(Journey, SuppliersFromTheMenuWithTheirPagesAndFromAnArticle)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClauProveidors);
    QStringList vist;
    QStringList pasos;
    const QString diari = root.file(QStringLiteral("purchases-journal.pdf"));
    const QString fitxa = root.file(QStringLiteral("supplier-card.pdf"));
    const QString operacions = root.file(QStringLiteral("supplier-operations.pdf"));
    QString desDeLArticle, nomDesDeLArticle;
    QStringList programesImportacio;
    QString tituloImportacio;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, OperacioProveidors);
        auto* f = sub ? qobject_cast<TKDPRMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the suppliers window did not open";
        user.Inspect(f, QStringLiteral("KDPRMF"));
        f->Codi->setFocus();
        f->Codi->clear();
        Tecla(f->Codi, Qt::Key_Return);
        const QString numero = f->Codi->TextSenseFormat().trimmed();
        vist << numero;
        f->Descrip->setFocus();
        QTest::keyClicks(f->Descrip, QStringLiteral("BODEGAS RUEDA"));
        f->BotoFINClick();
        QCoreApplication::processEvents();
        vist << f->Descrip->text().trimmed();
        user.Picture(sub, QStringLiteral("created"));
        for (QWidget* pagina : {f->FullContactesCRM, f->FullMoviments, f->FullComptabilitat}) {
            f->PageControl->setCurrentWidget(pagina);
            QCoreApplication::processEvents();
            user.Picture(sub, pagina->objectName());
        }
        f->PageControl->setCurrentWidget(f->Mant);

        // The supplier's purchases, kept by the purchases window: an invoice, and delivery note
        // 501 of series A with two boxes of wine.
        dal::Connection& bd = GLOB().ThreadPrincipal->ConnexioEmpresa();
        const QDate avui = GLOB().DataUsuari().date();
        const bool factura =
            bd.ExecSQL(QStringLiteral("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_PRO, F_NUM_FCO, "
                                      "F_FECH_FCO, F_IMP_IVA, F_TOTAL) VALUES ('P', 'A', 1, :d, :p, 'RUE-0001', :d, 21, 121)"),
                       {{QStringLiteral("d"), QDate::currentDate()}, {QStringLiteral("p"), numero.toInt()}})
            && bd.ExecSQL(QStringLiteral("UPDATE KDPRO SET P_COMP_ANU=121 WHERE P_NUMERO=:p"),
                          {{QStringLiteral("p"), numero.toInt()}})
            && bd.ExecSQL(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_P_COMPRA) "
                                         "VALUES ('CAJAVINO','CAJA VINO RUEDA','01A',1,30,12)"))
            && bd.ExecSQL(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_PRO,L_DTO_GEN,"
                                         "L_DTO_PP,L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,"
                                         "L_ADIC1,L_ADIC2,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,"
                                         "L_USUARIO) VALUES ('P2','A',501,1,501,:p,0,0,'0100000',0,:d,:d,'CAJAVINO',"
                                         "'CAJA VINO RUEDA',' ','','',1,0,12,2,0,0,0,'SUPER')"),
                          {{QStringLiteral("d"), avui}, {QStringLiteral("p"), numero.toInt()}});
        EXPECT_TRUE(factura) << bd.LastError().toString().toStdString();
        bd.Commit();
        f->Codi->setFocus();
        f->Codi->setText(numero);
        Tecla(f->Codi, Qt::Key_Return);
        if (f->PanellsInfo.isEmpty() || !WaitFor([f] { return f->PanellsInfo[0]->isVisible(); }, 5000)) {
            ADD_FAILURE() << "the purchases panel does not show";
        } else {
            // The journal on screen, and from there F4 exports it to a PDF file.
            user.Expect(QStringLiteral("TLLPreviewF"), [&user, &vist, diari](QWidget* w) {
                auto* p = static_cast<TLLPreviewF*>(w);
                WaitFor([p] { return !p->Bitmap.isNull(); }, 10000);
                user.Picture(p, QStringLiteral("purchases-journal"));
                vist << QStringLiteral("journal");
                ExportaAPdf(user, QStringLiteral("purchases-journal-export"), diari);
                if (p->Z72BotoF4->isEnabled())
                    p->Z72BotoF4->click();
                WaitFor([diari] { return QFile::exists(diari); }, 20000);
                p->close();
            });
            QTest::mouseClick(f->PanellsInfo[0], Qt::LeftButton);
            WaitFor([&vist] { return vist.contains(QStringLiteral("journal")); }, 20000);
            WaitFor([&user] { return user.ScriptDone(); }, 20000);
        }

        // The card: the supplier shown, the focus on the buttons, F4.
        Enfoca(main, sub, f->BotoINT);
        WaitFor([f] { f->RefrescaBotonsSegonsPosicio(); return f->BotoF4->isEnabled(); }, 5000);
        if (f->BotoF4->isEnabled()) {
            ImprimeixDialegAPdf(user, pasos, QStringLiteral("card"), fitxa);
            f->BotoF4->click();
            WaitFor([&user] { return user.ScriptDone(); }, 30000);
        } else {
            ADD_FAILURE() << "F4 does not print the supplier's card";
        }

        // The operations page: the delivery note's line, F4 prints the list.
        Activa(main, sub);
        f->PageControl->setCurrentWidget(f->FullMoviments);
        QCoreApplication::processEvents();
        WaitFor([f] { f->RefrescaBotonsSegonsPosicio(); return f->GridMovim->TeDades() && f->BotoF4->isEnabled(); }, 10000);
        user.Picture(sub, QStringLiteral("operations"));
        if (f->BotoF4->isEnabled()) {
            ImprimeixDialegAPdf(user, pasos, QStringLiteral("operations-list"), operacions);
            f->BotoF4->click();
            WaitFor([&user] { return user.ScriptDone(); }, 30000);
        } else {
            ADD_FAILURE() << "F4 does not print the supplier's operations";
        }

        // F2 on the line: its delivery note in the purchases window.
        Activa(main, sub);
        f->RefrescaBotonsSegonsPosicio();
        if (f->BotoF2->isEnabled())
            f->BotoF2->click();
        QCoreApplication::processEvents();
        TKDVECL* doc = nullptr;
        WaitFor([&doc] { doc = TKDVECL::FinestraCostat(eCompra); return doc != nullptr; }, 10000);
        f->PageControl->setCurrentWidget(f->Mant);
        sub->close();
        QCoreApplication::processEvents();
        if (auto* subDoc = doc ? qobject_cast<QMdiSubWindow*>(doc->parentWidget()) : nullptr) {
            WaitFor([doc] { return doc->Estat() == etMostra; }, 10000);
            user.Picture(subDoc, QStringLiteral("delivery-note"));
            pasos << QStringLiteral("document:") + doc->Numero->text().trimmed();
            // The focus on the supplier, F2: the suppliers window on him.
            Activa(main, subDoc);
            doc->Client->setFocus(Qt::TabFocusReason);
            WaitFor([doc] { return doc->Client->hasFocus(); }, 5000);
            WaitFor([doc] { doc->RefrescaBotonsSegonsPosicio(); return doc->BotoF2->isEnabled(); }, 5000);
            user.Picture(subDoc, QStringLiteral("delivery-note-supplier"));
            Tecla(doc->Client, Qt::Key_F2);
            TKDPRMF* pr = nullptr;
            WaitFor([&main, &pr] {
                for (QMdiSubWindow* s : main.findChildren<QMdiSubWindow*>())
                    if (auto* x = qobject_cast<TKDPRMF*>(s->widget()); x && x->isVisible() && x->Estat() == etMostra)
                        pr = x;
                return pr != nullptr;
            }, 10000);
            if (pr) {
                auto* subPr = qobject_cast<QMdiSubWindow*>(pr->parentWidget());
                user.Picture(subPr ? static_cast<QWidget*>(subPr) : pr, QStringLiteral("supplier-from-delivery-note"));
                pasos << QStringLiteral("supplier:") + pr->Codi->TextSenseFormat().trimmed() + u':' + pr->Descrip->text().trimmed();
                if (subPr)
                    subPr->close();
                QCoreApplication::processEvents();
            } else {
                pasos << QStringLiteral("no supplier window");
            }
            subDoc->close();
            QCoreApplication::processEvents();
        } else {
            ADD_FAILURE() << "F2 on the purchase line did not open its document";
        }

        // A new article: the supplier typed in its field (open to typing, the suppliers being
        // shared), F2 opens the suppliers window on him.
        QMdiSubWindow* subArt = OpenByOperation(main, 21016);
        auto* a = subArt ? qobject_cast<TKDARMF*>(subArt->widget()) : nullptr;
        ASSERT_NE(a, nullptr) << "the articles window did not open";
        a->Codi->setFocus();
        a->Codi->setText(QStringLiteral("VINO1"));
        Tecla(a->Codi, Qt::Key_Return);
        a->Descrip->setFocus();
        QTest::keyClicks(a->Descrip, QStringLiteral("VINO BLANCO"));
        ASSERT_TRUE(a->PROVEED->isEnabled()) << "the article's supplier field is closed to typing";
        ASSERT_TRUE(Enfoca(main, subArt, a->PROVEED->Editor())) << "the article's supplier field takes no focus";
        QTest::keyClicks(a->PROVEED->Editor(), numero);
        WaitFor([a] { a->RefrescaBotonsSegonsPosicio(); return a->BotoF2->isEnabled(); }, 5000);
        user.Picture(subArt, QStringLiteral("article-supplier"));
        Tecla(a->PROVEED->Editor(), Qt::Key_F2);
        QMdiSubWindow* subPro = nullptr;
        WaitFor([&main, &subPro] {
            QMdiSubWindow* s = main.AreaMDI() ? main.AreaMDI()->activeSubWindow() : nullptr;
            subPro = s && qobject_cast<TKDPRMF*>(s->widget()) ? s : nullptr;
            return subPro != nullptr;
        }, 10000);
        auto* g = subPro ? qobject_cast<TKDPRMF*>(subPro->widget()) : nullptr;
        ASSERT_NE(g, nullptr) << "F2 at the article's supplier did not open the suppliers window";
        WaitFor([g] { return g->Estat() == etMostra; }, 5000);
        desDeLArticle = g->Codi->TextSenseFormat().trimmed();
        nomDesDeLArticle = g->Descrip->text().trimmed();
        user.Picture(subPro, QStringLiteral("from-article"));
        subPro->close();
        QCoreApplication::processEvents();
        Activa(main, subArt);
        a->BotoINIClick();
        QCoreApplication::processEvents();
        subArt->close();
        QCoreApplication::processEvents();

        // No supplier shown, the focus on the number: the fourth button imports suppliers.
        sub = OpenByOperation(main, OperacioProveidors);
        f = sub ? qobject_cast<TKDPRMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the suppliers window did not open again";
        if (f->Estat() != etBuit)
            f->BotoINIClick();
        Enfoca(main, sub, f->Codi);
        WaitFor([f] { f->RefrescaBotonsSegonsPosicio(); return f->Boto2LinD->isEnabled(); }, 5000);
        user.Picture(sub, QStringLiteral("no-supplier"));
        user.Expect(QStringLiteral("TZ72TRARF"), [&user, &pasos, &programesImportacio, &tituloImportacio](QWidget* w) {
            RunEventsFor(300);
            user.Inspect(w, QStringLiteral("import"));
            user.Picture(w, QStringLiteral("import"));
            pasos << QStringLiteral("import");
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->isVisible() && l->text().contains(QStringLiteral("otra empresa")))
                    tituloImportacio = l->text().simplified();
            if (auto* c = w->findChild<QComboBox*>(QStringLiteral("Programa_Origen"))) {
                for (int i = 0; i < c->count(); ++i)
                    programesImportacio << c->itemText(i);
                // The accounting program's sub-accounts, as the user picks them.
                if (c->count() > 1) {
                    c->setCurrentIndex(1);
                    emit c->activated(1);
                    QCoreApplication::processEvents();
                    user.Picture(w, QStringLiteral("import-accounting"));
                }
            }
            if (auto* t = qobject_cast<TZ72TRARF*>(w))
                t->BotoESC->click();
            else
                w->close();
        });
        if (f->Boto2LinD->isEnabled())
            QTest::mouseClick(f->Boto2LinD, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        sub->close();
        main.close();
    });
    // The commercial program beside this one: its suppliers are shared with the articles.
    QFile marca(root.file(QStringLiteral("PADURE.EXE")));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    EXPECT_EQ(Start(user), 0);
    ASSERT_EQ(vist.size(), 3) << vist.join(u'|').toStdString();
    EXPECT_FALSE(vist[0].isEmpty());
    EXPECT_EQ(vist[1], QStringLiteral("BODEGAS RUEDA"));
    EXPECT_EQ(vist[2], QStringLiteral("journal"));
    EXPECT_EQ(pasos.join(u',').toStdString(),
              "card,operations-list,document:501,supplier:" + vist[0].toStdString() + ":BODEGAS RUEDA,import")
        << vist.join(u',').toStdString() << '\n' << user.Messages.join(u'\n').toStdString();
    EXPECT_EQ(desDeLArticle.toStdString(), vist[0].toStdString());
    EXPECT_EQ(nomDesDeLArticle.toStdString(), "BODEGAS RUEDA");
    EXPECT_EQ(programesImportacio.size(), 2) << programesImportacio.join(u'|').toStdString();
    EXPECT_EQ(tituloImportacio.toStdString(), "Importar datos de otra empresa: proveedores");
    const QString textDiari = TextPdf(diari);
    EXPECT_TRUE(textDiari.contains(QStringLiteral("RUE-0001"))) << textDiari.toStdString();
    EXPECT_TRUE(textDiari.contains(QStringLiteral("121"))) << textDiari.toStdString();
    const QString textFitxa = TextPdf(fitxa);
    EXPECT_TRUE(textFitxa.contains(QStringLiteral("BODEGAS RUEDA"))) << textFitxa.toStdString();
    // The operations list holds the supplier's line: delivery note 501's two boxes of wine.
    const QString textOperacions = TextPdf(operacions);
    EXPECT_TRUE(textOperacions.contains(QStringLiteral("CAJA VINO RUEDA"))) << textOperacions.toStdString();
    EXPECT_TRUE(textOperacions.contains(QStringLiteral("501"))) << textOperacions.toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
