// The rich-text document editor window: the document written back on OK only, the close box
// asking when the text changed, a stored letterhead replaced on load, export leaving the caller's
// document alone.
#include "EnObrirModal.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.EditorRTF.BarraBotons.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.EditorRTF.Finestra.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Creates the image folder on demand; as above, a failed save does not fail a test.
QString Screens()
{
    const QString d = QStringLiteral(QUORVA_TEST_SCREENS_DIR);
    QDir().mkpath(d);
    return d;
}

// Builds the test input with the program's own RTF writer, so the bytes are in the form the window
// later reads. The header is only touched when a text is given, which lets the letterhead test
// have documents with and without one.
QByteArray Document(const QString& parText, const QString& parCapcalera = QString())
{
    tZ72DocumentRTF d;
    QTextCursor c(d.Cos());
    c.insertText(parText);
    if (!parCapcalera.isEmpty())
        QTextCursor(d.Capcalera(trpTotes)).insertText(parCapcalera);
    return d.EscriuRTF();
}

// Compares documents by their text, since the RTF bytes may differ after an edit. The read is
// checked with EXPECT because ASSERT cannot be used in a function that returns a value. Trimming
// drops the blank ends and line breaks around the text.
QString TextDe(const QByteArray& parRTF)
{
    tZ72DocumentRTF d;
    EXPECT_TRUE(d.LlegeixRTF(parRTF));
    return d.EscriuText().trimmed();
}

// Each test hands Obre() a document and a step. The step plays the user inside the open window,
// and the test then checks the returned bool and the bytes left in the document.
class FinestraEditorRTF : public ::testing::Test {
protected:
    void SetUp() override
    {
        Idioma().ObraLlibreria("VQ", false, 1, testsupport::SourceDir() + QStringLiteral("/data/lang"));
    }
    // Runs the window on parDocument with a step once it shows.
    bool Obre(QByteArray& parDocument, std::function<void(TZ72FinestraEditorRTF*)> parPas,
              const tZ72Opcions& parOpcions = tZ72Opcions())
    {
        // Has to exist before the window is opened, because ObraDissenyTextesRTF() returns only
        // once the window has closed.
        EnObrir<TZ72FinestraEditorRTF> pas([&](TZ72FinestraEditorRTF* f) {
            // Cancels a window the step left open, also when the ASSERT below returns early;
            // otherwise the opening call would keep waiting. A window the step has already closed
            // is left with its own result.
            const auto tanca = qScopeGuard([f] {
                if (f->isVisible())
                    f->done(mrCancel);
            });
            ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
            parPas(f);
        });
        const bool r = ObraDissenyTextesRTF(parDocument, parOpcions);
        EXPECT_TRUE(pas.Fet());
        return r;
    }
    // Sends real key events, so the text goes through the editor as typing does and counts as a
    // change. textCursor() returns a copy, so the move to the end takes effect only once it is set
    // back; without it the text could land before the existing one.
    static void Escriu(TZ72FinestraEditorRTF* f, const QString& parText)
    {
        f->EditorRTF->setFocus();
        QTextCursor c = f->EditorRTF->textCursor();
        c.movePosition(QTextCursor::End);
        f->EditorRTF->setTextCursor(c);
        QTest::keyClicks(f->EditorRTF, parText);
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST_F(FinestraEditorRTF, OkWritesTheEditedDocumentBack)
{
    QByteArray doc = Document(QStringLiteral("Texto inicial"));
    tZ72Opcions o;
    // The document name ends up in the window title; without it the title is just "Diseño de
    // Textos", as the next test shows. "#tablas#" has to reach the options of the button bar.
    o.fPosaValorOpcio(QStringLiteral("NombreDocumento"), QStringLiteral("CARTA1"));
    o.fPosaValorOpcio(QStringLiteral("TaulaMerge"), QStringLiteral("KDCLI"));
    o.fPosaValorOpcio(QStringLiteral("#tablas#"), QStringLiteral("KDCLI"));
    const bool ok = Obre(
        doc,
        [](TZ72FinestraEditorRTF* f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Diseño del Texto: CARTA1"));
            EXPECT_EQ(f->NomTaulaMerge, QStringLiteral("KDCLI"));
            EXPECT_EQ(f->BarraBotonsRTF->OpcionsPerConstructorExpressions.fBuscaValorOpcio(QStringLiteral("#tablas#")).toString(),
                      QStringLiteral("KDCLI"));
            EXPECT_FALSE(f->BotoPREVIEW->isEnabled());
            EXPECT_GE(f->width(), 1007);
            // Checked before typing too, so that loading the document is shown not to count as a
            // change.
            EXPECT_FALSE(f->Canviat());
            Escriu(f, QStringLiteral(" y anadido"));
            EXPECT_TRUE(f->Canviat());
            f->grab().save(Screens() + QStringLiteral("/finestra_editor_rtf.png"));
            f->BotoINT->click();
        },
        o);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TextDe(doc), QStringLiteral("Texto inicial y anadido"));
}

TEST_F(FinestraEditorRTF, TheCloseBoxAsksOnlyWhenTheTextChanged)
{
    const QByteArray original = Document(QStringLiteral("Original"));
    // No change: closes at once, nothing written.
    QByteArray doc = original;
    {
        // Given no answers, as no question is expected; the empty Textos afterwards proves none
        // was asked.
        RespostesMissatges respostes;
        EXPECT_FALSE(Obre(doc, [](TZ72FinestraEditorRTF* f) {
            EXPECT_EQ(f->windowTitle().trimmed(), QStringLiteral("Diseño de Textos"));
            f->close();
            EXPECT_FALSE(f->isVisible());
        }));
        EXPECT_TRUE(respostes.Textos.isEmpty());
        EXPECT_EQ(doc, original);
    }
    // Changed: Cancel keeps the window open, No leaves without writing.
    {
        // The answers are taken in order, one per close(): the first leaves the window visible,
        // the second closes it with false. The document stays equal to the original, so the next
        // block can start from it again.
        RespostesMissatges respostes({QStringLiteral("Cancelar"), QStringLiteral("No")});
        EXPECT_FALSE(Obre(doc, [](TZ72FinestraEditorRTF* f) {
            Escriu(f, QStringLiteral(" cambiado"));
            f->close();
            EXPECT_TRUE(f->isVisible());
            f->close();
        }));
        // ASSERT, because the lines below index the first entry and must not run on an empty list.
        ASSERT_EQ(respostes.Textos.size(), 2);
        EXPECT_TRUE(respostes.Textos[0].contains(QStringLiteral("cambiado"), Qt::CaseInsensitive) ||
                    respostes.Textos[0].contains(QStringLiteral("guardar")));
        EXPECT_EQ(respostes.Titols[0].trimmed(), QStringLiteral("Diseño de Textos"));
        EXPECT_EQ(doc, original);
    }
    // Yes writes it.
    {
        RespostesMissatges respostes({QStringLiteral("Si")});
        EXPECT_TRUE(Obre(doc, [](TZ72FinestraEditorRTF* f) {
            Escriu(f, QStringLiteral(" cambiado"));
            f->close();
        }));
        EXPECT_EQ(TextDe(doc), QStringLiteral("Original cambiado"));
    }
}

TEST_F(FinestraEditorRTF, AStoredLetterheadGivesWayToTheCurrentOne)
{
    // Builds the current letterhead as a small report holding one RTF text and serialises it,
    // since the hook has to hand over a stored report, not plain RTF.
    tLLDocument membret;
    auto* r = membret.Crea<tLLFusionRTF>()->Crea<tLLRTF>();
    r->Texto = "{\\rtf1\\ansi MEMBRETE ACTUAL\\par}";
    const QByteArray actual = GravaDocumentLlistat(membret);
    // Answers the same letterhead whatever name is asked for. The static hook refers to a local,
    // so the guard clears it before that local goes.
    TLLRTFGeneradorBarraBotons::OnDonaStreamLlistatMaster = [&](const QString&) { return actual; };
    const auto treu = qScopeGuard([] { TLLRTFGeneradorBarraBotons::OnDonaStreamLlistatMaster = nullptr; });

    // Without a header the document opens as it is.
    QByteArray sense = Document(QStringLiteral("Sin membrete"));
    EXPECT_FALSE(Obre(sense, [](TZ72FinestraEditorRTF* f) {
        EXPECT_FALSE(TeMembreteRTF(f->EditorRTF->Document()));
        f->BotoESC->click();
    }));

    // Here the header exists, so it is replaced on load. Canviat() stays false, yet OK still
    // returns true and writes the document with the new letterhead.
    QByteArray amb = Document(QStringLiteral("Con membrete"), QStringLiteral("MEMBRETE ANTIGUO"));
    EXPECT_TRUE(Obre(amb, [](TZ72FinestraEditorRTF* f) {
        EXPECT_EQ(f->EditorRTF->Document().Capcalera(trpTotes)->toPlainText().trimmed(), QStringLiteral("MEMBRETE ACTUAL"));
        EXPECT_FALSE(f->Canviat()) << "the letterhead on load is no change of the user's";
        f->BotoINT->click();
    }));
    // Reads the written bytes afresh, which proves the letterhead was saved and not merely shown
    // in the editor.
    tZ72DocumentRTF llegit;
    ASSERT_TRUE(llegit.LlegeixRTF(amb));
    EXPECT_EQ(llegit.Capcalera(trpTotes)->toPlainText().trimmed(), QStringLiteral("MEMBRETE ACTUAL"));
}

TEST_F(FinestraEditorRTF, ExportingLeavesTheCallersDocumentUntouched)
{
    const QByteArray original = Document(QStringLiteral("Para exportar"));
    QByteArray doc = original;
    QTemporaryDir dir;
    EXPECT_FALSE(Obre(doc, [&](TZ72FinestraEditorRTF* f) {
        // The name has no extension; filter 1 makes the export add ".RTF", in capitals, which
        // matters on file systems that tell case apart. A second request gets an empty name
        // instead of taking from an empty list.
        QStringList noms{dir.filePath(QStringLiteral("exportado"))};
        f->BarraBotonsRTF->OnDemanaFitxer = [&](bool, int& filtre) {
            filtre = 1;
            return noms.isEmpty() ? QString() : noms.takeFirst();
        };
        f->BotoEXPORTAR->click();
        // Leaving with Esc after the export must still return false: exporting does not count as
        // accepting the document.
        f->BotoESC->click();
    }));
    EXPECT_EQ(doc, original);
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("exportado.RTF"))));
    QFile fi(dir.filePath(QStringLiteral("exportado.RTF")));
    ASSERT_TRUE(fi.open(QIODevice::ReadOnly));
    EXPECT_EQ(TextDe(fi.readAll()), QStringLiteral("Para exportar"));
}
