/*
 * Drives the sales and purchases document windows with typed keys and clicks, so that a test can
 * find or start a document, print it from its foot and export it. The openers hand back the form
 * with its MDI subwindow, and the other helpers work on that form. Dialogs are answered by
 * handlers queued on the ScriptedUser with Expect, each queued before the click that brings its
 * dialog up. Results come back through references the caller owns, which must outlive the script.
 */
#include "FinestraDocument.h"

#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.Regles.h"
#include "Llistats.Dialegs.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Tractament.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace journey {

// On null the failure is already recorded and the main window told to close, so the caller just
// returns. sub can still be set then, when the subwindow holds another kind of widget.
TKDVECL* ObreVendes(TZ72MainF& main, QMdiSubWindow*& sub)
{
    sub = OpenByOperation(main, OperacioVendes);
    auto* f = sub ? qobject_cast<TKDVECL*>(sub->widget()) : nullptr;
    if (!f) {
        ADD_FAILURE() << "the sales window did not open";
        main.close();
    }
    return f;
}

// The call that shows the document returns no window, so once events have run the form is looked
// up by its purchases side. A form whose parent is not an MDI subwindow counts as not opened.
TKDVECL* ObreCompres(TZ72MainF& main, QMdiSubWindow*& sub, const QString& canal, const QString& serie,
                     const QString& numero, const QString& part)
{
    TKDVECL::KDMostraProcesCompres(canal, serie, numero, part);
    QCoreApplication::processEvents();
    TKDVECL* f = TKDVECL::FinestraCostat(eCompra);
    sub = f ? qobject_cast<QMdiSubWindow*>(f->parentWidget()) : nullptr;
    if (!f || !sub) {
        ADD_FAILURE() << "the purchases window did not open";
        main.close();
        return nullptr;
    }
    return f;
}

// A main window that is not active within 20 seconds fails the test but does not stop it. With a
// null sub just the main window is activated.
void Activa(TZ72MainF& main, QMdiSubWindow* sub)
{
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main, 20000)) << "the window did not become active";
    if (sub)
        main.AreaMDI()->setActiveSubWindow(sub);
}

void MostraPestanya(TKDVECL& f, tTipusDocument tipus)
{
    f.PageControl->setCurrentWidget(f.Pestanyes[tipus]);
    QCoreApplication::processEvents();
}

// Each field gets its Return and a round of events before the next takes the focus, so what one
// entry sets off is handled before the following one. The text is typed without clearing the field
// first.
void BuscaDocument(TKDVECL& f, tTipusDocument tipus, const QString& part, const QString& serie, const QString& numero)
{
    MostraPestanya(f, tipus);
    for (const auto& [camp, text] : {std::pair<QWidget*, QString>{f.Client, part}, std::pair<QWidget*, QString>{f.CSerie, serie},
                                     std::pair<QWidget*, QString>{f.Numero, numero}}) {
        camp->setFocus();
        QTest::keyClicks(camp, text);
        QTest::keyClick(camp, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
}

// The number is left untyped: Return on it is what asks for a new document. The result is the
// form's state afterwards, so false means it did not reach etAlta.
bool IniciaDocument(TKDVECL& f, tTipusDocument tipus, const QString& part)
{
    MostraPestanya(f, tipus);
    f.Client->setFocus();
    WaitFor([&f] { return f.Client->hasFocus(); }, 5000);
    QTest::keyClicks(f.Client, part);
    QTest::keyClick(f.Client, Qt::Key_Return);
    QCoreApplication::processEvents();
    f.Numero->setFocus();
    QTest::keyClick(f.Numero, Qt::Key_Return);
    QCoreApplication::processEvents();
    return f.Estat() == etAlta;
}

void AlCodiDeLaPrimeraLinia(TKDVECL& f)
{
    f.Reixa->AmagaEditor(true);
    f.Reixa->Posiciona(f.ColumnaSlot(kdcCodi), 0);
    f.PosaPosicio(epGridCodi);
}

// True says that the click was delivered, not what it achieved; a null, disabled or hidden button
// gives false and is not clicked.
bool Prem(QAbstractButton* b)
{
    if (!b || !b->isEnabled() || !b->isVisible())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
    return true;
}

// Matches by prefix, so "PDF" finds an entry such as "PDF (*.pdf)". The first combo with a match
// wins; with none the dialog is left as it was.
bool TriaTipus(QFileDialog* d, const QString& tipus)
{
    for (auto* combo : d->findChildren<QComboBox*>()) {
        const int i = combo->findText(tipus, Qt::MatchStartsWith);
        if (i < 0)
            continue;
        combo->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user and
        // which QFileDialog acts on to change its filter.
        emit combo->activated(i);
        return true;
    }
    return false;
}

// Just queues the answer, so call it before the click that opens the dialog. fet gets false when a
// type was asked for and not found; an empty tipus leaves the dialog's own type and gives true.
void ExpectExportacio(ScriptedUser& user, const QString& imatge, const QString& fitxer, const QString& tipus,
                      std::function<void(bool)> fet)
{
    user.Expect(QStringLiteral("tLLExportDialog"), [&user, imatge, fitxer, tipus, fet](QWidget* e) {
        auto* x = static_cast<tLLExportDialog*>(e);
        const bool triat = tipus.isEmpty() || TriaTipus(x, tipus);
        // This is the object name Qt gives the name field of its own, non-native file dialog.
        if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nom->setText(fitxer);
        user.Picture(x, imatge);
        if (fet)
            fet(triat);
        x->accept();
    });
}

void DialegDelPeu(ScriptedUser& user, TKDVECL& f, std::function<void(TZ72LISRF*)> alDialeg)
{
    f.PosaPosicio(epPeu);
    QCoreApplication::processEvents();
    user.Expect(QStringLiteral("TZ72LISRF"), [alDialeg](QWidget* w) {
        auto* d = static_cast<TZ72LISRF*>(w);
        alDialeg(d);
        // The dialog stays for another print until the user leaves it.
        QTimer::singleShot(0, d, [d] { d->BotoESC->click(); });
    });
    // The handler is already queued here, so it is in place however soon the dialog appears.
    f.BotoF4->click();
    WaitFor([&user] { return user.ScriptDone(); }, 40000);
}

// vist gathers the steps reached: with nom "A" and a file ending in .pdf they are "A:dialog",
// "A:preview" and "A:pdf", and with an empty nom the prefix is dropped. The file must not exist
// beforehand, as its existence is what counts as a finished export.
void ImprimeixDesDelPeu(ScriptedUser& user, TKDVECL& f, const QString& nom, const QString& fitxer, bool preview,
                        QStringList& vist)
{
    const auto marca = [nom](const QString& fet) { return nom.isEmpty() ? fet : nom + u':' + fet; };
    const auto imatge = [nom](const QString& que) { return nom.isEmpty() ? que : nom + u'-' + que; };
    DialegDelPeu(user, f, [&user, &vist, fitxer, preview, marca, imatge](TZ72LISRF* d) {
        RunEventsFor(300);
        user.Inspect(d, imatge(QStringLiteral("print-dialog")));
        user.Picture(d, imatge(QStringLiteral("print-dialog")));
        vist << marca(QStringLiteral("dialog"));
        if (preview) {
            user.Expect(QStringLiteral("TLLPreviewF"), [&user, &vist, marca, imatge](QWidget* p) {
                auto* finestra = static_cast<TLLPreviewF*>(p);
                RunEventsFor(400);
                user.Picture(finestra, imatge(QStringLiteral("preview")));
                vist << marca(QStringLiteral("preview"));
                finestra->Cancelar->click();
            });
            EnfocaINT(d);
            d->BotoINT->click();
            // The mark is added just before the preview is told to close, hence the further pause
            // before the export starts.
            WaitFor([&vist, marca] { return vist.contains(marca(QStringLiteral("preview"))); }, 20000);
            RunEventsFor(300);
        }
        ExpectExportacio(user, imatge(QStringLiteral("export-file")), fitxer);
        EnfocaINT(d);
        d->BotoF4->click();
        if (WaitFor([fitxer] { return QFile::exists(fitxer); }, 15000))
            vist << marca(QFileInfo(fitxer).suffix());
    });
}

// Queues the whole run for when the main window is up and fills r as it goes, so r must still
// exist then. r.Dades runs before the sales window opens, so that the window finds its data.
void ReimprimeixRang(ScriptedUser& user, Reimpressio& r)
{
    user.AtMainWindow([&user, &r](TZ72MainF& main) {
        if (r.Dades)
            r.Dades();
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        Activa(main, sub);
        MostraPestanya(*f, eFactura);
        // Button B on the empty invoices' tab: the range dialog, its fields found by name.
        user.Expect(QStringLiteral("TZ72TRARF"), [&user, &r](QWidget* w) {
            auto* d = static_cast<TZ72TRARF*>(w);
            auto* preg = d->findChild<tZ72Preg*>(QStringLiteral("Serie"));
            auto* desde = d->findChild<tZ72Edit*>(QStringLiteral("DocumentoInicial"));
            auto* hasta = d->findChild<tZ72Edit*>(QStringLiteral("DocumentoFinal"));
            if (!preg || !desde || !hasta) {
                ADD_FAILURE() << "the range dialog's fields were not found";
                user.Picture(d, QStringLiteral("range-dialog"));
                QTimer::singleShot(0, d, [d] { d->BotoESC->click(); });
                return;
            }
            // Read before typing, to keep the series the dialog proposed; r.Serie is read after
            // Return and holds what the field made of "A".
            r.SerieInicial = preg->Text().trimmed();
            preg->Editor()->setFocus();
            preg->Editor()->selectAll();
            QTest::keyClicks(preg->Editor(), QStringLiteral("A"));
            QTest::keyClick(preg->Editor(), Qt::Key_Return);
            QCoreApplication::processEvents();
            r.Serie = preg->Text().trimmed();
            for (const auto& [camp, text] : {std::pair{desde, QStringLiteral("10")}, std::pair{hasta, QStringLiteral("12")}}) {
                camp->setFocus();
                QTest::keyClicks(camp, text);
                QTest::keyClick(camp, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            // Return on the empty condition reaches the confirm button, where F4 exports.
            if (auto* condicio = d->findChild<tZ72Edit*>(QStringLiteral("Expresion_Condiciones"))) {
                condicio->setFocus();
                QTest::keyClick(condicio, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            WaitFor([d] { return d->BotoF4->isEnabled(); }, 3000);
            user.Picture(d, QStringLiteral("range-dialog"));
            // F4: the file type and one file name for the whole range.
            ExpectExportacio(user, QStringLiteral("range-export"), r.Fitxer, r.Tipus, [&r](bool triat) {
                ++r.Exportacions;
                EXPECT_TRUE(triat) << r.Tipus.toStdString();
            });
            if (r.AlDialeg)
                r.AlDialeg(d);
            d->BotoF4->click();
        });
        f->Boto2LinB->click();
        WaitFor([&user] { return user.ScriptDone(); }, 30000);
        // The script is done once the dialogs are answered, which does not prove the files are
        // written, so r.Darrer is awaited separately.
        WaitFor([&r] { return QFile::exists(r.Darrer); }, 30000);
        RunEventsFor(300);
        user.Picture(sub, QStringLiteral("after-range"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
}

}  // namespace journey
