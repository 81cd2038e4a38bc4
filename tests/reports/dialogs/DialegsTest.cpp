// The report engine's windows: the message box, the export dialog and its interval, the export file
// choice, the print dialog's settings on a printer object, and the operation-in-progress window.
#include "../printing/ServeiImpressoresProva.h"
#include "Llistats.Dialegs.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QDialog>

#include <gtest/gtest.h>

namespace {
// Runs f on the next modal window to open, from the event loop.
void QuanObri(const std::function<void(QWidget*)>& f) {
    // The timer has no parent and frees itself once it has fired on a window. It must be armed
    // before the call that opens the window, since that call blocks: the ticks arrive through the
    // window's own event loop. Both t and f are copied into the slot because this function returns
    // long before it runs, so what f itself captures by reference must outlive the modal call.
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped before f runs, as f may spin the event loop or arm another wait, and a
            // further tick would then call f a second time. The deletion is deferred because the
            // timer is still emitting the signal being handled here.
            t->stop();
            t->deleteLater();
            f(w);
        }
    });
    t->start();
}
}  // namespace

TEST(DialegsLlistats, MessageBoxFocusesTheDefaultAndEscAnswersNo) {
    QWidget* focus = nullptr;
    QList<QString> botons;
    QString titol;
    QuanObri([&](QWidget* w) {
        auto* d = qobject_cast<TZ72DLGF*>(w);
        // ASSERT_TRUE leaves only this lambda, not the test, which is why focus starts null and is
        // asserted again in the test body.
        ASSERT_TRUE(d);
        focus = d->BotoInicial();
        titol = d->windowTitle();
        for (auto* b : d->BotonsVisibles()) botons << b->objectName();
        // Sent straight to the box, so the key arrives even when the platform gives the window no
        // keyboard focus. It also ends the box, so what is to be checked is collected before it.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &esc);
    });
    const int r = MostraMissatgeLlistats(166, 3, 1 | 2 | 0x10, 1, 0);
    EXPECT_EQ(r, 7);
    // Without a caption text the box carries the program's name.
    EXPECT_FALSE(DonaNomPrograma().isEmpty());
    EXPECT_EQ(titol, DonaNomPrograma());
    // Comparing the lists checks the order as well: Si comes before No.
    EXPECT_EQ(botons, (QList<QString>{QStringLiteral("Si"), QStringLiteral("No")}));  // no button for Abort
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->objectName(), QStringLiteral("No"));
}

TEST(DialegsLlistats, TheIntervalIsOfferedForPdfOnlyAndMustBeInOrder) {
    tLLExportDialog d;
    // Filters are name and pattern pairs split by bars, and their index starts at 1: here 1 is PDF
    // and 2 is Excel. FilterIndexPDF tells the dialog which of them allows the interval.
    d.SetFiltre(QStringLiteral("Documento PDF (*.pdf)|*.pdf|Libro Excel (*.xlsx)|*.xlsx"));
    d.MostrarSeleccio = true;
    d.FilterIndexPDF = 1;
    d.MaxPag = 10;
    d.SeleccioIndex = 1;
    d.PagIni = 2;
    d.PagFin = 4;
    d.SetFilterIndex(1);
    QTemporaryDir dir;
    d.setDirectory(dir.path());
    d.SetFileName(QStringLiteral("prova.pdf"));
    d.show();
    EXPECT_TRUE(d.FPanel->isEnabled());
    EXPECT_TRUE(d.FRadioPag->isChecked());
    EXPECT_EQ(d.FEditPagIni->text(), QStringLiteral("2"));
    EXPECT_TRUE(d.FEditPagFin->isEnabled());
    // save() does not create folders, so the folder is made first. The picture is for a person to
    // look at: its saving is not checked.
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/quorva-report-pages"));
    d.grab().save(QDir::tempPath() + QStringLiteral("/quorva-report-pages/export-dialog.png"));
    d.SetFilterIndex(2);  // a spreadsheet: no interval
    EXPECT_FALSE(d.FPanel->isEnabled());
    d.SetFilterIndex(1);
    // Four characters fit although MaxPag is 10, so the field itself does not stop a page such as
    // 11. Refusing it is left to accept().
    EXPECT_EQ(d.FEditPagIni->maxLength(), 4);
    // With MaxPag at 10, 5-3 ends before it starts and 3-11 passes the last page, so both are
    // refused; 3-5 is taken. The good pair comes last so that its values are the ones found in the
    // dialog after the loop.
    const struct {
        const char* ini;
        const char* fi;
        bool acceptat;
    } casos[] = {{"5", "3", false}, {"3", "11", false}, {"3", "5", true}};
    for (const auto& c : casos) {
        // show() does not clear the result of an earlier round, so it is set to 0 here; otherwise
        // an old acceptance could pass for a new one. The dialog is shown again because accepting
        // hides it.
        d.setResult(0);
        d.show();
        d.FRadioPag->setChecked(true);
        d.FEditPagIni->setText(QString::fromLatin1(c.ini));
        d.FEditPagFin->setText(QString::fromLatin1(c.fi));
        d.accept();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.acceptat) << c.ini << "-" << c.fi;
    }
    EXPECT_EQ(d.SeleccioIndex, 1);
    EXPECT_EQ(d.PagIni, 3);
    EXPECT_EQ(d.PagFin, 5);
    d.show();
    d.FRadioTot->setChecked(true);
    d.accept();
    // Choosing the whole document does not leave the earlier 3-5 behind: the selection goes back
    // to 0 and the last page becomes MaxPag, 10.
    EXPECT_EQ(d.SeleccioIndex, 0);
    EXPECT_EQ(d.PagFin, 10);
}

// Wherever it was put, and however large it grew, the export dialog shows inside the screen's free area, and
// so do the print and page set-up dialogs.
TEST(DialegsLlistats, TheDialogsShowInsideTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        QPoint lloc;
        QSize mida;
    } casos[] = {
        {area.bottomRight() - QPoint(100, 2), {}},
        {area.topLeft() + QPoint(0, area.height() - 400 + 2), {600, 400}},
        {area.topLeft() - QPoint(50, 30), {}},
        {area.topLeft(), area.size() + QSize(40, 60)},
    };
    // The first case puts the corner 2 pixels above the bottom edge, so nearly the whole dialog
    // falls outside. The second is 400 high and starts at height - 398, passing the bottom by 2
    // even without its frame. The third starts 50 left of and 30 above the area. The fourth is 40
    // by 60 larger than the area, so moving it is not enough: it must shrink.
    for (const auto& c : casos) {
        tLLExportDialog d;
        d.SetFiltre(QStringLiteral("Documento PDF (*.pdf)|*.pdf"));
        // A default QSize is -1 by -1, which is not valid: those cases keep the dialog's own size.
        if (c.mida.isValid()) d.resize(c.mida);
        d.move(c.lloc);
        d.show();
        // Moves and frame sizes may arrive as events after show(), so they are let through before
        // measuring. frameGeometry() counts the title bar and borders, which must fit too.
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(d.frameGeometry())) << c.lloc.x() << "," << c.lloc.y() << " " << d.frameGeometry().x() << ","
                                                      << d.frameGeometry().y() << " " << d.frameGeometry().width() << "x"
                                                      << d.frameGeometry().height();
        d.hide();
    }
    // Filled in while each dialog is open. A null QRect lies inside no other, so a dialog whose
    // geometry was never read fails the checks at the end.
    QRect impressio, configuracio;
    QuanObri([&](QWidget* w) {
        impressio = w->frameGeometry();
        w->close();
    });
    TZ72PrintDialog p;
    p.Execute(nullptr);
    // Armed only after the print dialog has returned: each wait serves one window, and this one
    // must catch the page set-up.
    QuanObri([&](QWidget* w) {
        configuracio = w->frameGeometry();
        w->close();
    });
    TZ72PrinterSetupDialog s;
    s.Execute(nullptr);
    EXPECT_TRUE(area.contains(impressio)) << impressio.width() << "x" << impressio.height();
    EXPECT_TRUE(area.contains(configuracio)) << configuracio.width() << "x" << configuracio.height();
}

TEST(DialegsLlistats, TheTypedExtensionDecidesAndAnExistingFileIsAskedAbout) {
    QTemporaryDir dir;
    // What the user would do in the dialog: the filter's index from 1, the name typed, then the
    // selection (0 the whole document, 1 pages) with its first and last page.
    struct Resposta {
        int filtre;
        QString nom;
        int seleccio = 0, de = 1, a = 1;
    };
    QList<Resposta> respostes;
    int vegades = 0;
    // The hook takes the place of running the export dialog: it fills it in and returns true for
    // accepted or false for cancelled. The question about an existing file is not covered by it
    // and opens as a real window.
    OnExecutaExportDialog = [&](tLLExportDialog& d) {
        ++vegades;
        // With no answers left the dialog counts as cancelled, so asking once too often makes the
        // call fail instead of repeating forever.
        if (respostes.isEmpty()) return false;
        const Resposta r = respostes.takeFirst();
        d.SetFilterIndex(r.filtre);
        d.SetFileName(r.nom);
        d.SeleccioIndex = r.seleccio;
        d.PagIni = r.de;
        d.PagFin = r.a;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Exportar Informe"));
        return true;
    };
    const QList<tLLTipusDestiImpressio> permesos{tLLTDIExportPDF, tLLTDIExportXLS, tLLTDIExportTXT, tLLTDIExportCSV};
    // "informe" has no extension and gets PDF's, with the range "2-3". "datos.csv" turns the PDF
    // choice into CSV. "lista.TXT" is recognised whatever its case and keeps its capitals.
    // "paginas.csv" arrives with pages 2 to 3 chosen, but CSV has no range, so rang ends empty.
    // The four names differ, so no existing file is met and no question opens, which nobody here
    // would answer.
    struct Cas {
        const char* cas;
        Resposta resposta;
        const char* fitxer;
        tLLTipusDestiImpressio desti;
        const char* rang;
    } casos[] = {
        {"PDF with pages", {1, dir.filePath(QStringLiteral("informe")), 1, 2, 3}, "informe.pdf", tLLTDIExportPDF, "2-3"},
        {".csv typed while PDF chosen", {1, dir.filePath(QStringLiteral("datos.csv"))}, "datos.csv", tLLTDIExportCSV, ""},
        {".TXT in capitals", {2, dir.filePath(QStringLiteral("lista.TXT"))}, "lista.TXT", tLLTDIExportTXT, ""},
        {"pages chosen, then .csv typed", {1, dir.filePath(QStringLiteral("paginas.csv")), 1, 2, 3}, "paginas.csv",
         tLLTDIExportCSV, ""},
    };
    for (const Cas& c : casos) {
        respostes = {c.resposta};
        std::unique_ptr<QIODevice> s;
        QString nom, rang;
        tLLTipusDestiImpressio desti = tLLTDIExportPDF;
        ASSERT_TRUE(DemanaFitxerExportacioDialeg(s, nom, desti, rang, permesos, false)) << c.cas;
        EXPECT_EQ(nom, dir.filePath(QString::fromLatin1(c.fitxer))) << c.cas;
        EXPECT_EQ(desti, c.desti) << c.cas;
        EXPECT_EQ(rang, QString::fromLatin1(c.rang)) << c.cas;
        EXPECT_TRUE(s && s->isOpen()) << c.cas;
    }
    // An existing file answered No brings the dialog back; Yes replaces it.
    QFile vell(dir.filePath(QStringLiteral("vell.csv")));
    // The five bytes of "antic" are what the size check further down looks for. The file is closed
    // so that they are on disk before the export looks at it.
    ASSERT_TRUE(vell.open(QIODevice::WriteOnly));
    vell.write("antic");
    vell.close();
    // Two equal answers, because No brings the dialog back and it takes a second one. With just
    // one, the second showing would count as cancelled.
    respostes = {{4, vell.fileName()}, {4, vell.fileName()}};
    // Back to zero: the four cases above were counted too.
    vegades = 0;
    QList<int> preguntes;
    // A named std::function rather than a plain lambda, so that it can arm itself again for the
    // second question.
    std::function<void(QWidget*)> respon = [&](QWidget* w) {
        auto* d = qobject_cast<TZ72DLGF*>(w);
        if (d == nullptr) return;
        preguntes << 1;
        (preguntes.size() == 1 ? d->No : d->Si)->click();
        // Armed again only after the first question. After the second, a timer left running would
        // answer a window of some later test.
        if (preguntes.size() == 1) QuanObri(respon);
    };
    QuanObri(respon);
    std::unique_ptr<QIODevice> s;
    QString nom, rang;
    tLLTipusDestiImpressio desti = tLLTDIExportPDF;
    ASSERT_TRUE(DemanaFitxerExportacioDialeg(s, nom, desti, rang, permesos, false));
    EXPECT_EQ(vegades, 2);
    EXPECT_EQ(preguntes.size(), 2);
    // The dialog deletes nothing: the earlier file stays until a run completes the new one.
    s.reset();
    EXPECT_EQ(QFileInfo(vell.fileName()).size(), 5);
    // Cancelled: nothing.
    respostes.clear();
    // The list is empty, so the hook cancels. s was released above, and staying null shows that a
    // cancelled call opens nothing.
    EXPECT_FALSE(DemanaFitxerExportacioDialeg(s, nom, desti, rang, permesos, false));
    EXPECT_FALSE(s);
    // The hook refers to locals of this test, so it is removed before they go.
    OnExecutaExportDialog = nullptr;
}

// The e-invoice types: the file written is always the invoice's ".xml" (the signed copy is made
// beside it); a typed signed copy's name gives back its invoice's, dots in the name kept.
TEST(DialegsLlistats, FacturaeFileNamesKeepTheirDotsAndEndInXml) {
    QTemporaryDir dir;
    QString respondre;
    int filtre = 0;
    OnExecutaExportDialog = [&](tLLExportDialog& d) {
        d.SetFilterIndex(filtre);
        d.SetFileName(dir.filePath(respondre));
        return true;
    };
    // Entries: 1 PDF, 2 Facturae, 3 signed Facturae.
    const struct {
        int filtre;
        const char* typed;
        const char* fitxer;
        tLLTipusDestiImpressio desti;
    } casos[] = {
        {2, "factura", "factura.xml", tLLTDIExportFacturae32},
        {2, "otra.xml", "otra.xml", tLLTDIExportFacturae32},
        {3, "factura A5 & 50%", "factura A5 & 50%.xml", tLLTDIExportFacturae32sig},
        {3, "fra.2026.xsig", "fra.2026.xml", tLLTDIExportFacturae32sig},
        {1, "fra.2027.xml_signed.xsig", "fra.2027.xml", tLLTDIExportFacturae32sig},
        {3, "fra.2026.XML", "fra.2026.XML", tLLTDIExportFacturae32sig},
    };
    // "factura" gains ".xml" even for the signed type, never ".xsig". "fra.2026.xsig" loses only
    // its last extension, so ".2026" stays. "fra.2027.xml_signed.xsig" loses the whole
    // ".xml_signed.xsig" and makes the type signed although PDF was chosen. "fra.2026.XML" keeps
    // its capitals, and stays signed because entry 3 was chosen.
    for (const auto& c : casos) {
        filtre = c.filtre;
        respondre = QString::fromUtf8(c.typed);
        std::unique_ptr<QIODevice> s;
        QString nom, rang;
        tLLTipusDestiImpressio desti = tLLTDIExportPDF;
        ASSERT_TRUE(DemanaFitxerExportacioDialeg(s, nom, desti, rang, {tLLTDIExportPDF}, true)) << c.typed;
        EXPECT_EQ(nom, dir.filePath(QString::fromUtf8(c.fitxer))) << c.typed;
        EXPECT_EQ(desti, c.desti) << c.typed;
        s.reset();
    }
    OnExecutaExportDialog = nullptr;
}

// The page interval belongs to a PDF: the e-invoice entries take it away, and a name typed with
// their extension while PDF is chosen gets no page range.
TEST(DialegsLlistats, TheEInvoiceTypesHaveNoPageInterval) {
    tLLExportDialog d;
    d.SetFiltre(QStringLiteral("Documento PDF (*.pdf)|*.pdf|Facturae v3.2 (*.xml)|*.xml|Facturae v3.2 firmada (*.xsig)|*.xsig"));
    d.MostrarSeleccio = true;
    d.FilterIndexPDF = 1;
    QTemporaryDir dir;
    d.setDirectory(dir.path());
    d.SetFilterIndex(1);
    d.SetFileName(QStringLiteral("fra"));
    d.show();
    EXPECT_TRUE(d.FPanel->isEnabled());
    const struct {
        int filtre;
        const char* nom;
        bool interval;
    } casos[] = {{2, "fra", false}, {3, "fra", false}, {1, "fra.pdf", true}};
    // The table ends back on PDF, so the panel is seen to be enabled again and not just switched
    // off.
    for (const auto& c : casos) {
        d.SetFilterIndex(c.filtre);
        d.SetFileName(QString::fromLatin1(c.nom));
        QApplication::processEvents();
        EXPECT_EQ(d.FPanel->isEnabled(), c.interval) << c.filtre << " " << c.nom;
    }
    d.hide();

    OnExecutaExportDialog = [&](tLLExportDialog& e) {
        // PDF with pages 2 to 3, but a name ending in ".xml": the name decides the type, and the
        // range must go with the PDF.
        e.SetFilterIndex(1);
        e.SetFileName(dir.filePath(QStringLiteral("fra.xml")));
        e.SeleccioIndex = 1;
        e.PagIni = 2;
        e.PagFin = 3;
        return true;
    };
    std::unique_ptr<QIODevice> s;
    // Starts with a text, so finding it empty proves that the call cleared it. For the same reason
    // desti starts as PDF and must change.
    QString nom, rang = QStringLiteral("x");
    tLLTipusDestiImpressio desti = tLLTDIExportPDF;
    ASSERT_TRUE(DemanaFitxerExportacioDialeg(s, nom, desti, rang, {tLLTDIExportPDF}, true));
    OnExecutaExportDialog = nullptr;
    EXPECT_EQ(desti, tLLTDIExportFacturae32);
    EXPECT_EQ(nom, dir.filePath(QStringLiteral("fra.xml")));
    EXPECT_TRUE(rang.isEmpty()) << rang.toStdString();
}

TEST(DialegsLlistats, ThePrintDialogsSettingsGoToThePrinterObject) {
    ServeiImpressoresProva servei;
    ImpressoraProva i;
    i.nom = QStringLiteral("Oficina");
    i.color = true;
    // Each paper has its name, its number and its size in tenths of a millimetre: 2100 by 2970 is
    // 210 by 297 mm. The numbers are what SelectPaperFormat takes and GetPaperID returns.
    i.papers = {{QStringLiteral("A4"), 9, QSize(2100, 2970)}, {QStringLiteral("A5"), 11, QSize(1480, 2100)}};
    servei.impressores = {i};
    tZ72Printer p(&servei);
    p.SelectPaperFormat(11);
    p.SetApaisada(true);
    TZ72PrintDialog d;
    // Set before the copies, since SetCopies passes the number on to this printer, as the next
    // check shows.
    d.Impressora = &p;
    d.SetCopies(2);
    EXPECT_EQ(p.Copies(), 2);
    d.PrintRange = TZ72PrintDialog::prPageNums;
    d.FromPage = 2;
    d.ToPage = 3;
    d.Collate = true;
    QPrinter q;
    // One half of the round trip: the printer's paper, orientation and copies and the dialog's
    // range go into the QPrinter. LlegeixQPrinter brings back what the user changed there.
    d.OmpleQPrinter(q);
    EXPECT_EQ(q.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(q.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(q.copyCount(), 2);
    EXPECT_EQ(q.fromPage(), 2);
    // The user picks A4 upright, one copy: the copies stay the printer's own.
    q.setPageSize(QPageSize(QPageSize::A4));
    q.setPageOrientation(QPageLayout::Portrait);
    q.setCopyCount(1);
    q.setColorMode(QPrinter::GrayScale);
    d.LlegeixQPrinter(q);
    EXPECT_EQ(p.GetPaperID(), 9);
    EXPECT_FALSE(p.Apaisada());
    EXPECT_FALSE(p.ColorActiu());
    // Nothing touched the range in the QPrinter after it was filled, so pages, last page and
    // collation must come back as they were.
    EXPECT_EQ(d.PrintRange, TZ72PrintDialog::prPageNums);
    EXPECT_EQ(d.ToPage, 3);
    EXPECT_TRUE(d.Collate);
    EXPECT_EQ(d.Copies, p.Copies());
    // A size of the user's goes as paper 256 with its size.
    q.setPageSize(QPageSize(QSizeF(80, 200), QPageSize::Millimeter));
    d.LlegeixQPrinter(q);
    EXPECT_EQ(p.ModeDispositiu()->dmPaperSize, 256);
    // Tenths of a millimetre again: 80 mm gives 800 and 200 mm gives 2000.
    EXPECT_EQ(p.ModeDispositiu()->dmPaperWidth, 800);
    EXPECT_EQ(p.ModeDispositiu()->dmPaperLength, 2000);
}

// Asked for by a modal dialog (creating a company from the company selection), the operation
// window belongs to it and is on the screen, the active modal window, before the work starts.
TEST(DialegsLlistats, TheOperationWindowIsShownOverTheDialogBeforeTheWork) {
    QDialog seleccio;
    seleccio.setObjectName(QStringLiteral("Seleccio"));
    seleccio.resize(400, 300);
    bool dinsFinestra = false, exposada = false, modal = false, pare = false;
    // Runs from inside exec(), when the selection dialog is already open and modal. Started before
    // exec(), the operation would find no dialog to belong to.
    QTimer::singleShot(0, &seleccio, [&] {
        ExecutaOperacioEnProcesLlistats(QStringLiteral("Crear empresa"), QStringLiteral("Espere"), 0, [&](TZ72OENPRF& f) {
            dinsFinestra = true;
            // The native window may not exist yet, so its handle is tested first. isExposed() asks
            // more than isVisible(), which is already true once show() has been called, even with
            // nothing on the screen.
            exposada = f.windowHandle() != nullptr && f.windowHandle()->isExposed() && f.isVisible();
            modal = QApplication::activeModalWidget() == &f;
            pare = f.parentWidget() == &seleccio;
        });
        // Ends exec(); without it the test would wait here forever.
        seleccio.accept();
    });
    seleccio.exec();
    EXPECT_TRUE(dinsFinestra);
    EXPECT_TRUE(exposada);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(pare);
}

// A window closed just before the work (hidden, its deletion posted) may still count as the active
// one: the operation window is not given to it, so its deletion does not take the operation
// window along while the operation ends.
TEST(DialegsLlistats, AnOperationAfterAWindowClosedEndsWhole) {
    // On the heap, because deleteLater() will delete it.
    auto* tancada = new QDialog;
    tancada->show();
    tancada->hide();
    QApplication::setActiveWindow(tancada);
    // The case depends on this: if the hidden window were not the active one, the operation would
    // have no reason to choose it and the test would prove nothing.
    ASSERT_EQ(QApplication::activeWindow(), tancada);
    tancada->deleteLater();
    QPointer<QDialog> vigia(tancada);
    // pare starts true, so false at the end means that the work ran and found no parent.
    bool feta = false, pare = true;
    const bool r = ExecutaOperacioEnProcesLlistats(QStringLiteral("Informe"), QVariant(), 0, [&](TZ72OENPRF& f) {
        pare = f.parentWidget() != nullptr;
        feta = true;
    });
    EXPECT_TRUE(r);
    EXPECT_TRUE(feta);
    EXPECT_FALSE(pare);
    // Asked for by type, because outside an event loop processing events in the usual way leaves
    // deferred deletions pending. The QPointer turning null shows that the window really went,
    // after the operation had ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigia.isNull());
}

TEST(DialegsLlistats, OperationWindowsNestCancelAndHide) {
    // Each starts as the opposite of what is expected, so a step that never ran fails. amagada
    // holds the visibility read after hiding, hence false at the end.
    bool interiorVisible = false, exteriorDespres = false, amagada = true, tornada = false;
    TZ72OENPRF* exterior = nullptr;
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Lote"), 7);
    const bool r = ExecutaOperacioEnProcesAmbOpcions(QStringLiteral("Exportar"), QStringLiteral("Exportando"), 8, o, [&](TZ72OENPRF& f) {
        exterior = &f;
        EXPECT_EQ(f.Opcions.fBuscaValorOpcio(QStringLiteral("Lote")).toInt(), 7);
        EXPECT_EQ(f.Texto->text(), QStringLiteral("Exportando"));
        EXPECT_TRUE(f.Cancelar->isVisible());
        f.grab().save(QDir::tempPath() + QStringLiteral("/quorva-report-pages/operation-window.png"));
        // Opened within the outer operation's work, the inner window becomes the current one until
        // its work returns; then the outer is current again. It is opened with 0 and has no Cancel
        // button, while the outer, with 8, shows one.
        EXPECT_TRUE(ExecutaOperacioEnProcesLlistats(QStringLiteral("Interior"), QVariant(), 0, [&](TZ72OENPRF& g) {
            interiorVisible = FinestraOperacioEnProcesActual() == &g && EsVisibleFinestraOperacioEnProces();
            EXPECT_FALSE(g.Cancelar->isVisible());
            EXPECT_EQ(g.height(), 127);
        }));
        exteriorDespres = FinestraOperacioEnProcesActual() == &f && EsVisibleFinestraOperacioEnProces();
        AmagaFinestraOperacioEnProces();
        amagada = EsVisibleFinestraOperacioEnProces();
        MostraFinestraOperacioEnProces();
        tornada = EsVisibleFinestraOperacioEnProces();
        // The user presses Cancel; the operation looks at it and stops.
        int voltes = 0;
        // The click is only posted here and happens when the loop below lets events through, as a
        // real press would. The loop's limit is there to let a click that never arrives end in a
        // failure.
        QTimer::singleShot(0, f.Cancelar, [&f] { f.Cancelar->click(); });
        while (!f.PolsatCancelar && voltes < 100000) TZ72OENPRF::ProcessaMissatges(voltes, 10);
        EXPECT_FALSE(f.Cancelar->isEnabled());
    });
    // False although the work ran to its end: the result tells whether the user cancelled, not
    // whether the function finished.
    EXPECT_FALSE(r);
    EXPECT_TRUE(interiorVisible);
    EXPECT_TRUE(exteriorDespres);
    EXPECT_FALSE(amagada);
    EXPECT_TRUE(tornada);
    EXPECT_EQ(FinestraOperacioEnProcesActual(), nullptr);
    // Esc cancels only with the Cancel button shown or when asked to.
    EXPECT_TRUE(ExecutaOperacioEnProcesLlistats(1, QVariant(), 0, [](TZ72OENPRF& f) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&f, &esc);
    }));
    EXPECT_FALSE(ExecutaOperacioEnProcesLlistats(1, QVariant(), 0, [](TZ72OENPRF& f) {
        // The one difference from the call above, which opens the same window without a Cancel
        // button and ignores Esc.
        f.EscCancela = true;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&f, &esc);
    }));
}
