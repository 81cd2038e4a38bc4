#include "../DocumentProva.h"
#include "EsperaEvents.h"
#include "Llistats.Preview.Finestra.h"
#include "RespostesMissatges.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Finestres.h"
#include "Z72.LlistesDef.Destins.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using testsupport::Espera;

namespace {

// A preview of a test document, run modally: the action runs inside the window, which then closes with Esc
// unless the action closed it.
struct Preview {
    DocumentProva d;
    TLLPreviewF w;
    // parFitxer: the rows in that database file (the pages are rendered by the window's worker thread).
    explicit Preview(int parPlanes, bool parPreguntes = false, const QString& parFitxer = QString())
        : d(parPlanes, parPreguntes, QString(), parFitxer) {
        EXPECT_TRUE(d.Inicia());
        w.SetDocument(&d.doc);
    }
    ~Preview() { d.doc.FinalitzaImprimir(); }
    int Executa(const std::function<void()>& parAccio) {
        QTimer::singleShot(0, &w, [this, parAccio] {
            EXPECT_TRUE(Espera([this] { return w.isVisible() && !w.Bitmap.isNull(); }, 5000)) << "the page was not painted";
            // The first activation paints the page (and makes its question edits) once the window shows.
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            parAccio();
            if (w.isVisible()) w.done(4);
        });
        return w.ShowModalInicial();
    }
    void Tecla(QWidget* parOn, int parTecla, Qt::KeyboardModifiers parMod = Qt::NoModifier, const QString& parText = {}) {
        QKeyEvent e(QEvent::KeyPress, parTecla, parMod, parText);
        QApplication::sendEvent(parOn, &e);
    }
    void EscriuPagina(const QString& parText) {
        w.EditNumPag->setFocus();
        w.EditNumPag->setText(parText);
        Tecla(w.EditNumPag, Qt::Key_Return);
    }
    QString PaginaSeMostra() const {
        QStringList t;
        for (const tZ72RegistreMeta& r : w.B->Meta.Registres)
            if (r.Tipus == tZ72RegistreMeta::rText) t << r.Cadena;
        return t.join(u'|');
    }
};

}  // namespace

TEST(PreviewWindow, ZoomButtonsAndStartingMode) {
    Preview p(3);
    p.Executa([&] {
        TLLPreviewF& w = p.w;
        // A portrait page opens at 100 %.
        EXPECT_EQ(w.AlgorismeZoom, taz_Cap);
        EXPECT_EQ(w.Zoom, 100);
        EXPECT_EQ(w.Bitmap.size(), QSize(794, 1123));
        struct Cas {
            double abans;
            QToolButton* boto;
            double despres;
            bool gran, petit;
        };
        const Cas casos[] = {{195, w.FerGran, 200, false, true}, {15, w.FerPetit, 10, true, false}, {100, w.FerGran, 110, true, true}};
        for (const Cas& c : casos) {
            w.Zoom = c.abans;
            c.boto->click();
            EXPECT_EQ(w.Zoom, c.despres);
            EXPECT_EQ(w.FerGran->isEnabled(), c.gran) << c.abans;
            EXPECT_EQ(w.FerPetit->isEnabled(), c.petit) << c.abans;
            EXPECT_EQ(w.Bitmap.size(), MidaImatge(w.TamanyPlana, c.despres));
        }
        // Whole page fits the box; a click in it goes to 100 % and back.
        w.Plana->click();
        EXPECT_EQ(w.AlgorismeZoom, taz_Plana);
        EXPECT_LE(w.Bitmap.height(), w.Contenedor->viewport()->height());
        p.Tecla(&w, Qt::Key_Space);
        EXPECT_EQ(w.Zoom, 100);
        p.Tecla(&w, Qt::Key_Space);
        EXPECT_EQ(w.AlgorismeZoom, taz_Plana);
        p.Tecla(&w, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
        EXPECT_EQ(w.AlgorismeZoom, taz_Cap);
    });
    // A landscape page opens fitting the width.
    Preview a(2);
    a.d.inf->Papel.OrientacionInforme = tLLTO_Apaisado;
    a.Executa([&] { EXPECT_EQ(a.w.AlgorismeZoom, taz_Horitzontal); });
}

TEST(PreviewWindow, PageBoxAndNavigation) {
    Preview p(6);
    p.Executa([&] {
        TLLPreviewF& w = p.w;
        EXPECT_FALSE(w.Primer->isEnabled());
        EXPECT_TRUE(w.SegPlana->isEnabled());
        struct Cas {
            QString escrit;
            int pagina;
        };
        for (const Cas& c : {Cas{QStringLiteral("3"), 3}, Cas{QStringLiteral("0"), 1}, Cas{QStringLiteral("99"), 6}, Cas{QStringLiteral("2"), 2}}) {
            p.EscriuPagina(c.escrit);
            EXPECT_EQ(w.FPlanaActual, c.pagina) << c.escrit.toStdString();
            EXPECT_TRUE(p.PaginaSeMostra().contains(QStringLiteral("Línea %1").arg(c.pagina))) << c.escrit.toStdString();
            EXPECT_EQ(w.EditNumPag->TextSenseFormat().toInt(), c.pagina);
        }
        p.Tecla(&w, Qt::Key_PageDown);
        EXPECT_EQ(w.FPlanaActual, 3);
        p.Tecla(&w, Qt::Key_PageUp);
        EXPECT_EQ(w.FPlanaActual, 2);
        p.Tecla(&w, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(w.FPlanaActual, 6);
        EXPECT_FALSE(w.SegPlana->isEnabled());
        EXPECT_FALSE(w.Ultim->isEnabled());
        p.Tecla(&w, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(w.FPlanaActual, 1);
        EXPECT_FALSE(w.AntPlana->isEnabled());
    });
}

TEST(PreviewWindow, ResultsOfTheWindow) {
    struct Cas {
        const char* nom;
        std::function<void(Preview&)> accio;
        int resultat;
    };
    const Cas casos[] = {
        {"Esc", [](Preview& p) { p.Tecla(&p.w, Qt::Key_Escape); }, 4},
        {"close box", [](Preview& p) { p.w.close(); }, 2},
        {"designer", [](Preview& p) { p.w.DefinirLlistat->click(); }, ResultatPreviewGenerador},
        {"mail F2", [](Preview& p) { p.Tecla(&p.w, Qt::Key_F2); }, ResultatPreviewCorrespondencia},
    };
    for (const Cas& c : casos) {
        Preview p(2);
        // A run from the report-list window names the rights the designer needs (all open here).
        p.d.doc.Opcions.fPosaValorOpcio(OpcioDretLlista, 17401);
        p.d.doc.Opcions.fPosaValorOpcio(OpcioDretLlistesProgramables, 17404);
        EXPECT_EQ(p.Executa([&] { c.accio(p); }), c.resultat) << c.nom;
    }
    // A document without pages never shows the window.
    Preview buit(0);
    bool mostrada = false;
    QTimer::singleShot(0, [&] { mostrada = buit.w.isVisible(); });
    EXPECT_EQ(buit.w.ShowModalInicial(), ResultatPreviewSenseDades);
    EXPECT_FALSE(mostrada);
    // A document to be sent answers 14 on the print button.
    Preview enviar(1);
    enviar.d.doc.Opcions.fPosaValorOpcio(QStringLiteral("{PreviewTipoDocumento}"), 0);
    EXPECT_EQ(enviar.Executa([&] { enviar.w.Imprimir->click(); }), ResultatPreviewImprimir);
}

TEST(PreviewWindow, CloseAskedDuringAPageChangeIsCarriedOutAfterIt) {
    Preview p(40);
    p.w.B.reset();  // made again at preparation
    int resultat = p.Executa([&] {
        // The close arrives while the jump to page 30 is rendering pages (under the progress window).
        QTimer::singleShot(0, &p.w, [&] { p.w.done(4); });
        p.w.VesAPlana(30);
        EXPECT_TRUE(Espera([&] { return !p.w.isVisible(); }, 5000));
    });
    EXPECT_EQ(resultat, 4);
    EXPECT_LT(p.w.FPlanaActual, 30);  // the render loop ended at the last page produced
}

TEST(PreviewWindow, PrintAndExportRunTheDocumentAgainWithTheAnswers) {
    Preview p(14, true);
    tZ72DestiLlista desti = tZ72DestiLlistaPantalla;
    tZ72Opcions opcions;
    QString resposta;
    p.w.OnExecutaDocumentDesti = [&](tLLDocument& d, tZ72DestiLlista de, tZ72Opcions& o, tZ72Printer*) {
        desti = de;
        opcions = o;
        // The answers travel in the options: a fresh document reads them back.
        tLLDocument nou;
        auto* inf = nou.Crea<tLLInforme>();
        Q_UNUSED(d);
        nou.ObtePreguntes_de_Opcions(o);
        resposta = inf->LlistaEditPreguntesINDIVIDUALS.isEmpty() ? QString() : inf->LlistaEditPreguntesINDIVIDUALS.first().Valor;
    };
    p.Executa([&] {
        TLLPreviewF& w = p.w;
        ASSERT_EQ(w.Preguntes.size(), 2u);
        w.Preguntes[0]->setFocus();
        w.Preguntes[0]->setText(QStringLiteral("respuesta 1"));
        p.EscriuPagina(QStringLiteral("12"));
        w.Imprimir->click();
        EXPECT_EQ(desti, tZ72DestiLlistaImpressora);
        EXPECT_EQ(opcions.fBuscaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}")).toString(), QStringLiteral("12-12-"));
        EXPECT_EQ(opcions.fBuscaValorOpcio(QStringLiteral("{ImprimirConPrintDialog}")).toString(), QStringLiteral("S"));
        EXPECT_EQ(resposta, QStringLiteral("respuesta 1"));
        w.Z72BotoF4->click();
        EXPECT_EQ(desti, tZ72DestiLlistaExporta);
        EXPECT_EQ(opcions.fBuscaValorOpcio(QStringLiteral("{PDF_Apaisado}")).toString(), QStringLiteral("N"));
    });
}

TEST(PreviewWindow, QuestionEditsAcrossPages) {
    // Questions: two on page 1, one on page 3.
    Preview p(5, true);
    p.Executa([&] {
        TLLPreviewF& w = p.w;
        ASSERT_EQ(w.Preguntes.size(), 2u);
        EXPECT_EQ(QApplication::focusWidget(), w.Preguntes[0].data());  // the first question has the focus
        // The edit lies over the field, in light blue, at the field's place.
        EXPECT_GT(w.Preguntes[0]->width(), 100);
        EXPECT_TRUE(w.Preguntes[0]->isVisible());
        // Backspace in the empty first question stays there.
        w.Preguntes[0]->clear();
        p.Tecla(w.Preguntes[0], Qt::Key_Backspace);
        EXPECT_EQ(w.FPlanaActual, 1);
        EXPECT_EQ(qobject_cast<tPreguntaFormula*>(QApplication::focusWidget())->Comptador, 1);
        // Enter goes to the second, then over page 2 (no questions) to page 3.
        p.Tecla(w.Preguntes[0], Qt::Key_Return);
        EXPECT_EQ(qobject_cast<tPreguntaFormula*>(QApplication::focusWidget())->Comptador, 2);
        p.Tecla(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w.FPlanaActual, 3);
        ASSERT_EQ(w.Preguntes.size(), 1u);
        EXPECT_EQ(QApplication::focusWidget(), w.Preguntes[0].data());
        // Backspace at the start goes back to page 1's last question.
        w.Preguntes[0]->setCursorPosition(0);
        w.Preguntes[0]->deselect();
        p.Tecla(w.Preguntes[0], Qt::Key_Backspace);
        EXPECT_EQ(w.FPlanaActual, 1);
        auto* f = qobject_cast<tPreguntaFormula*>(QApplication::focusWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Comptador, 2);
        // An answer survives page changes.
        f->setText(QStringLiteral("dos respondida"));
        p.EscriuPagina(QStringLiteral("4"));
        p.EscriuPagina(QStringLiteral("1"));
        ASSERT_EQ(w.Preguntes.size(), 2u);
        EXPECT_EQ(w.Preguntes[1]->text(), QStringLiteral("dos respondida"));
        // Enter in the last question of the last page moves to the page box.
        p.EscriuPagina(QStringLiteral("3"));
        w.Preguntes[0]->setFocus();
        p.Tecla(w.Preguntes[0], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.EditNumPag);
        EXPECT_EQ(w.FPlanaActual, 5);
    });
}

// A memo question is typed in a multi-line editor whose lines wrap. Enter breaks the line, except in an empty
// or wholly selected answer, or at the end of an answer that already ends in a line break: then the next
// question. Backspace at the start goes back, as in a one-line question.
TEST(PreviewWindow, MemoQuestionsTakeSeveralLines) {
    Preview p(5, true);
    p.d.pregunta->TipoCampo = tLLtcpMemorandum;
    p.d.pregunta->HeightCm = 2;
    p.Executa([&] {
        TLLPreviewF& w = p.w;
        ASSERT_EQ(w.Preguntes.size(), 2u);
        tPreguntaFormula* memo = w.Preguntes[0];
        ASSERT_TRUE(memo->EsMemo);
        ASSERT_NE(memo->Memo, nullptr);
        EXPECT_EQ(w.Preguntes[1]->Memo, nullptr);
        EXPECT_EQ(memo->Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        EXPECT_EQ(memo->Memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_GT(memo->height(), 2 * w.Preguntes[1]->height());
        EXPECT_EQ(memo->Memo->geometry(), memo->rect());
        EXPECT_EQ(QApplication::focusWidget(), memo->Memo);
        EXPECT_EQ(tPreguntaFormula::De(memo->Memo), memo);
        const auto& respostes = p.d.inf->LlistaEditPreguntesINDIVIDUALS;
        struct Cas {
            const char* text;
            int cursor;  // -1: the whole text selected
            const char* desprès;
            int comptador;  // the question with the focus afterwards
        };
        const Cas casos[] = {
            {"", 0, "", 2},
            {"uno", -1, "uno", 2},
            {"uno", 3, "uno\n", 1},
            {"uno\n", 4, "uno\n", 2},
            {"a\nb", 1, "a\n\nb", 1},
            {"uno\n", 2, "un\no\n", 1},
        };
        for (const Cas& c : casos) {
            memo->Memo->setFocus();
            QCoreApplication::processEvents();
            memo->Memo->setPlainText(QString::fromUtf8(c.text));
            QTextCursor cur = memo->Memo->textCursor();
            if (c.cursor < 0) {
                cur.select(QTextCursor::Document);
            } else {
                cur.setPosition(c.cursor);
            }
            memo->Memo->setTextCursor(cur);
            p.Tecla(memo->Memo, Qt::Key_Return);
            EXPECT_EQ(memo->Resposta(), QString::fromUtf8(c.desprès)) << c.text << " " << c.cursor;
            EXPECT_EQ(respostes.at(memo->IDPreg).Valor, QString::fromUtf8(c.desprès)) << c.text;
            tPreguntaFormula* ara = tPreguntaFormula::De(QApplication::focusWidget());
            ASSERT_NE(ara, nullptr) << c.text;
            EXPECT_EQ(ara->Comptador, c.comptador) << c.text << " " << c.cursor;
        }
        // Backspace at the start of the second question comes back to the memo; at the memo's start it stays.
        w.Preguntes[1]->setFocus();
        w.Preguntes[1]->clear();
        p.Tecla(w.Preguntes[1], Qt::Key_Backspace);
        EXPECT_EQ(QApplication::focusWidget(), memo->Memo);
        QTextCursor inici = memo->Memo->textCursor();
        inici.setPosition(0);
        memo->Memo->setTextCursor(inici);
        p.Tecla(memo->Memo, Qt::Key_Backspace);
        EXPECT_EQ(QApplication::focusWidget(), memo->Memo);
        EXPECT_EQ(memo->Resposta(), QStringLiteral("un\no\n"));
        // Up and Down stay in the memo; End with the whole answer selected goes to the page box.
        p.Tecla(memo->Memo, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), memo->Memo);
        memo->Memo->selectAll();
        p.Tecla(memo->Memo, Qt::Key_End);
        EXPECT_EQ(QApplication::focusWidget(), w.EditNumPag);
        // The answer survives a page change, in a memo again.
        p.EscriuPagina(QStringLiteral("3"));
        p.EscriuPagina(QStringLiteral("1"));
        ASSERT_EQ(w.Preguntes.size(), 2u);
        ASSERT_NE(w.Preguntes[0]->Memo, nullptr);
        EXPECT_EQ(w.Preguntes[0]->Memo->toPlainText(), QStringLiteral("un\no\n"));
        w.Preguntes[0]->Memo->setPlainText(QStringLiteral("Entregar por la puerta de atrás, antes de las nueve y media de la mañana.\nLlamar antes."));
        w.Contenedor->ensureWidgetVisible(w.Preguntes[0]);
        QCoreApplication::processEvents();
        w.grab().save(QDir::tempPath() + QStringLiteral("/quorva-preview-memo.png"));
    });
}

TEST(PreviewWindow, QuestionEditFollowsTheZoom) {
    Preview p(2, true);
    p.Executa([&] {
        TLLPreviewF& w = p.w;
        ASSERT_FALSE(w.Preguntes.empty());
        const int mida = w.Preguntes[0]->RealFontSize;
        w.Zoom = 60;
        w.FerPetit->click();  // 50 %
        ASSERT_FALSE(w.Preguntes.empty());
        EXPECT_EQ(w.Preguntes[0]->font().pointSize(), std::max(1, mida / 2));
        EXPECT_NEAR(w.Preguntes[0]->x(), w.Preguntes[0]->RealLeft / 2.0, 1);
    });
}

TEST(PreviewWindow, SearchSteps) {
    Preview p(3);
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    p.Executa([&] {
        TLLPreviewF& w = p.w;
        p.Tecla(&w, Qt::Key_F3);
        ASSERT_TRUE(w.BuscaObert());
        EXPECT_FALSE(w.FerGran->isVisible());
        struct Cas {
            QString text;
            int mode;
            int pagina;
            int missatge;
        };
        const Cas casos[] = {
            {QStringLiteral("1234"), 0, 1, 0},    // finds the printed 1.234
            {QStringLiteral("1234"), 1, 1, 120},  // nothing before the first
            {QStringLiteral("linea 3"), 0, 3, 0}, // lower case without accent finds "Línea 3"
            {QStringLiteral("linea 3"), 2, 3, 120},
            {QStringLiteral("   "), 0, 3, 119},
            {QStringLiteral("3.702"), 0, 3, 0},   // 3 × 1234
        };
        for (const Cas& c : casos) {
            w.UltimMissatgeBusca = 0;
            w.EditBusca->setText(c.text);
            if (c.mode == 0) p.Tecla(w.EditBusca, Qt::Key_Return);
            else w.BuscaText(c.mode);
            EXPECT_EQ(w.FPlanaActual, c.pagina) << c.text.toStdString() << " " << c.mode;
            EXPECT_EQ(w.UltimMissatgeBusca, c.missatge) << c.text.toStdString() << " " << c.mode;
            if (c.missatge == 120) {
                EXPECT_FALSE((c.mode == 1 ? w.BotoBuscaAnt : w.BotoBuscaSeg)->isEnabled());
            }
        }
        // The mark is drawn in the highlight colour, which stays on a black-and-white printer's grey page.
        w.EditBusca->setText(QStringLiteral("Línea"));
        p.Tecla(w.EditBusca, Qt::Key_Return);
        EXPECT_EQ(w.FPlanaActual, 1);
        w.ColorImpressora = false;
        w.DibuixaPlana();
        int blaus = 0, colors = 0;
        for (int y = 0; y < w.Bitmap.height(); y += 2)
            for (int x = 0; x < w.Bitmap.width(); x += 2) {
                const QRgb c = w.Bitmap.pixel(x, y);
                if ((c | 0xFF000000u) == ColorRemarcaBusca) ++blaus;
                else if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) ++colors;
            }
        EXPECT_GT(blaus, 0);
        EXPECT_EQ(colors, 0);
        w.Bitmap.save(QDir::tempPath() + QStringLiteral("/quorva-preview-busca.png"));
        p.Tecla(&w, Qt::Key_F3);
        EXPECT_FALSE(w.BuscaObert());
        EXPECT_TRUE(w.B->Meta.CadenaARemarcar.isEmpty());
    });
}

TEST(PreviewWindow, ThumbnailsGeometryAndColumn) {
    struct Cas {
        int ample;
        QSize plana;
        QSize miniatura;
    };
    for (const Cas& c : {Cas{133, {794, 1123}, {93, 131}}, Cas{40, {794, 1123}, {100, 100}}, Cas{133, {0, 0}, {100, 100}}})
        EXPECT_EQ(MidaMiniatura(c.ample, c.plana), c.miniatura);
    for (auto [amplada, finestra, bo] : {std::tuple{120, 1000, false}, {131, 264, true}, {131, 262, false}, {500, 1000, false}})
        EXPECT_EQ(AmpladaThumbsAcceptada(amplada, finestra), bo) << amplada << " " << finestra;
    Preview p(3);
    p.Executa([&] {
        TLLPreviewF& w = p.w;
        p.Tecla(&w, Qt::Key_F5);
        ASSERT_TRUE(w.ThumbsMostrats());
        ASSERT_TRUE(Espera([&] { return w.B->EstaTotImpres() && !w.B->ThreadEnMarxa(); }));
        w.DibuixaMiniatures(true);
        EXPECT_EQ(w.ThumbsScrollBarV->maximum() + w.ThumbsScrollBarV->pageStep(), 3000);
        EXPECT_EQ(w.ThumbNumPagines, 3);
        EXPECT_TRUE(w.MarcEnfocThumb->isVisible());
        w.grab().save(QDir::tempPath() + QStringLiteral("/quorva-preview-miniatures.png"));
        // A click on the third thumbnail shows page 3; on the one shown, nothing.
        const QSize m = MidaMiniatura(w.ThumbsImage->width(), w.Bitmap.size());
        w.ThumbClicat(20 + 2 * (m.height() + 30) + 5);
        EXPECT_EQ(w.FPlanaActual, 3);
        w.ThumbClicat(20 + 2 * (m.height() + 30) + 5);
        EXPECT_EQ(w.FPlanaActual, 3);
        p.Tecla(&w, Qt::Key_F5);
        EXPECT_FALSE(w.ThumbsMostrats());
    });
}

// The designer button: full rights on the report and on the programmable lists, in a run that names them and
// has not switched the designer off; Shift+Ctrl+Alt lets the installation's supervisor in, nobody else.
TEST(PreviewWindow, TheDesignerButtonGoesByTheUsersRights) {
    tZ72GLOBInstancia glob;
    enum Usuari { Normal, SupervisorEmpresa, SupervisorInstallacio };
    struct Cas {
        Usuari usuari;
        tZ72Acces dretLlista, dretProgramables;
        bool ambDrets;     // the run names its rights nodes (run from the report-list window)
        bool desactivat;   // the run switched the designer off ("{PreviewBotonDefinirListaDesactivado}")
        bool tecles;       // Shift+Ctrl+Alt held when the preview opens
        bool actiu;
    };
    const Cas casos[] = {
        {Normal, AcTotal, AcTotal, true, false, false, true},
        {Normal, AcLectura, AcTotal, true, false, false, false},
        {Normal, AcTotal, AcLectura, true, false, false, false},
        {Normal, AcTotal, AcNingun, true, false, false, false},
        {Normal, AcTotal, AcTotal, false, false, false, false},  // a promotions or registers preview
        {Normal, AcTotal, AcTotal, true, true, false, false},
        {Normal, AcTotal, AcTotal, true, true, true, false},
        {Normal, AcLectura, AcLectura, false, true, true, false},
        {SupervisorEmpresa, AcLectura, AcLectura, true, false, false, false},
        {SupervisorEmpresa, AcTotal, AcTotal, false, true, true, false},
        {SupervisorEmpresa, AcTotal, AcTotal, true, false, false, true},
        {SupervisorInstallacio, AcLectura, AcLectura, false, true, false, false},
        {SupervisorInstallacio, AcLectura, AcLectura, false, true, true, true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(testing::Message() << "user " << int(c.usuari) << " list " << int(c.dretLlista) << " programmable "
                                        << int(c.dretProgramables) << " rights " << c.ambDrets << " off " << c.desactivat
                                        << " keys " << c.tecles);
        GLOB().ThreadPrincipal->SetEsSupervisorReal(c.usuari == SupervisorInstallacio);
        GLOB().NomGrupAcces = c.usuari == SupervisorEmpresa ? QStringLiteral("Supervisor") : QStringLiteral("Predeterminado");
        SetConsultaNivellAcces([&c](int codi) { return codi == 17404 ? c.dretProgramables : codi == 17401 ? c.dretLlista : AcNingun; });
        Preview p(1);
        if (c.ambDrets) {
            p.d.doc.Opcions.fPosaValorOpcio(OpcioDretLlista, 17401);
            p.d.doc.Opcions.fPosaValorOpcio(OpcioDretLlistesProgramables, 17404);
        }
        if (c.desactivat) p.d.doc.Opcions.fPosaValorOpcio(QStringLiteral("{PreviewBotonDefinirListaDesactivado}"), QStringLiteral("S"));
        const bool tecles = c.tecles;
        p.w.DonaModificadors = [tecles] {
            return tecles ? Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier : Qt::NoModifier;
        };
        bool actiu = !c.actiu;
        const int r = p.Executa([&] {
            actiu = p.w.DefinirLlistat->isEnabled();
            // A disabled button opens nothing.
            p.w.DefinirLlistat->click();
        });
        EXPECT_EQ(actiu, c.actiu);
        EXPECT_EQ(r == ResultatPreviewGenerador, c.actiu);
        // Keeping a changed format asks the same.
        tZ72Opcions o = p.d.doc.Opcions;
        EXPECT_EQ(PotDefinirLlistat(o) || (c.tecles && PotDefinirLlistat(o, true)), c.actiu);
    }
    GLOB().ThreadPrincipal->SetEsSupervisorReal(false);
    SetConsultaNivellAcces([](int) { return AcTotal; });
}

TEST(PreviewWindow, HintAndFrozenLink) {
    tZ72GLOBInstancia glob;
    tZ72ProveidorHintPreview abans = ProveidorHintPreview;
    ProveidorHintPreview = [](int taula, const QString& clau, tZ72DadesHintPreview& d) {
        if (taula != 7) return false;
        d.TaulaSalt = 7;
        d.ClauSalt = clau;
        d.Titol = QStringLiteral("Cliente <A&B>") + QChar(2) + QStringLiteral("21014");
        d.Titols = {QStringLiteral("Nombre \"corto\"")};
        d.Valors = {clau};
        return true;
    };
    FuncioHintAPreviewText = [](const QString& t, const QVariant& v, tLLAvaluador&, QVariant& clau, qint32& taula) {
        if (t != QLatin1String("NOM")) return false;
        clau = QStringLiteral("K") + v.toString();
        taula = 7;
        return true;
    };
    Preview p(2);
    GLOB().HintAPreviewActiu = true;
    const int r = p.Executa([&] {
        TLLPreviewF& w = p.w;
        ASSERT_TRUE(w.BotoHint->isEnabled());
        ASSERT_TRUE(p.d.doc.vLlistaCamps && p.d.doc.vLlistaCamps->Count() > 0);
        const auto& v = *p.d.doc.vLlistaCamps;
        const QPoint dins((v.ValorsLeft[0] + v.ValorsRight[0]) / 2, (v.ValorsTop[0] + v.ValorsBottom[0]) / 2);
        w.BuclePreviewBuscaDadesHintFormula(dins);
        EXPECT_EQ(w.LlistaCongeladaTaula(), 7);
        EXPECT_EQ(w.LlistaCongeladaClau(), QStringLiteral("KLínea 1"));
        EXPECT_EQ(w.HintAPreviewIcona, 21014);
        EXPECT_TRUE(w.HintText.contains(QStringLiteral("Cliente &lt;A&amp;B&gt;"))) << w.HintText.toStdString();
        EXPECT_TRUE(w.HintText.contains(QStringLiteral("Nombre &quot;corto&quot;")));
        EXPECT_TRUE(w.HintText.contains(QStringLiteral("IMGLST:21014.BMP")));
        // The border pixel counts; a point outside clears the link.
        w.BuclePreviewBuscaDadesHintFormula(QPoint(v.ValorsRight[0], v.ValorsBottom[0] - 4));
        EXPECT_EQ(w.LlistaCongeladaTaula(), 7);
        w.BuclePreviewBuscaDadesHintFormula(QPoint(v.ValorsRight[0] + 300, v.ValorsBottom[0] + 300));
        EXPECT_EQ(w.LlistaCongeladaTaula(), 0);
        w.BuclePreviewBuscaDadesHintFormula(dins);
        QMouseEvent clic(QEvent::MouseButtonPress, QPointF(dins), w.Imatge->mapToGlobal(QPointF(dins)), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w.Imatge, &clic);
    });
    EXPECT_EQ(r, ResultatPreviewCongelada);
    EXPECT_EQ(p.w.LlistaCongeladaClau(), QStringLiteral("KLínea 1"));
    GLOB().HintAPreviewActiu = false;
    ProveidorHintPreview = abans;
    FuncioHintAPreviewText = nullptr;
}

TEST(PreviewWindow, ScreenshotsAtFullSizeAndWholePage) {
    Preview p(3, true);
    p.Executa([&] {
        TLLPreviewF& w = p.w;
        w.resize(1008, 700);
        w.Real->click();
        w.grab().save(QDir::tempPath() + QStringLiteral("/quorva-preview-100.png"));
        w.Plana->click();
        w.grab().save(QDir::tempPath() + QStringLiteral("/quorva-preview-plana.png"));
        EXPECT_EQ(w.AlgorismeZoom, taz_Plana);
    });
}

namespace {
// Takes the files the preview hands to the desktop's opener.
class Obridor : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Oberts;
public slots:
    void Obre(const QUrl& url) { Oberts << url; }
};
}  // namespace

TEST(PreviewWindow, AttachmentsOfAMailPreviewOpenOnlyDocumentsAndSaveUnderTheChosenName) {
    Preview p(1, false);
    // A mail preview page naming two attachments.
    p.d.doc.Opcions.fPosaValorOpcio(QStringLiteral("NombreDocumento"), QStringLiteral("Z72CorrespondenciaPreview"));
    tLLBanda* det = p.d.inf->Bandas->fGetBanda(0);
    auto* a1 = DocumentProva::Formula(det, QStringLiteral("'(Fichero adjunto :factura.pdf)'"), tLLtcpCaracter, 1, 10);
    a1->TopCm = 3;
    auto* a2 = DocumentProva::Formula(det, QStringLiteral("'(Fichero adjunto :instala.sh)'"), tLLtcpCaracter, 1, 10);
    a2->TopCm = 5;
    // A script sent under a document's name.
    auto* a3 = DocumentProva::Formula(det, QStringLiteral("'(Fichero adjunto :resumen.pdf)'"), tLLtcpCaracter, 1, 10);
    a3->TopCm = 7;
    QStringList escrits;
    auto abans = OnEscriuAdjuntMissatge;
    OnEscriuAdjuntMissatge = [&](int n, const QString& fitxer) {
        escrits << QStringLiteral("%1 %2").arg(n).arg(QFileInfo(fitxer).fileName());
        QFile f(fitxer);
        const QByteArray contingut = n == 1 ? QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n")
                                            : QByteArray("#!/bin/sh\necho hola\n");
        return f.open(QIODevice::WriteOnly) && f.write(contingut) == contingut.size();
    };
    Obridor obridor;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &obridor, "Obre");
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    QString carpeta;
    p.Executa([&] {
        TLLPreviewF& w = p.w;
        const auto& adj = w.B->Meta.Parametres_LinkAdjunt_METAFILE_EnviosCorrespondencia;
        ASSERT_EQ(adj.DescripcioFitxerAdjunt.size(), 3);
        EXPECT_FALSE(w.Z72BotoF2->isEnabled());
        w.ObreAdjunt(0);
        ASSERT_EQ(obridor.Oberts.size(), 1);
        const QString obert = obridor.Oberts[0].toLocalFile();
        carpeta = QFileInfo(obert).absolutePath();
        EXPECT_EQ(QFileInfo(obert).fileName(), QStringLiteral("factura.pdf"));
        EXPECT_TRUE(QFile::exists(obert));  // kept while the preview is open
        EXPECT_EQ(QFileInfo(carpeta).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        // A script is never opened, by its name or by its bytes; saving it keeps the name chosen.
        w.ObreAdjunt(1);
        EXPECT_EQ(obridor.Oberts.size(), 1);
        w.ObreAdjunt(2);
        EXPECT_EQ(obridor.Oberts.size(), 1);
        EXPECT_FALSE(QFile::exists(QDir(carpeta).filePath(QStringLiteral("resumen.pdf"))));
        const QString desti = QDir::tempPath() + QStringLiteral("/quorva-adjunt-Triat.sh");
        w.GuardaAdjunt(1, desti);
        EXPECT_TRUE(QFile::exists(desti));
        QFile::remove(desti);
    });
    EXPECT_EQ(escrits, (QStringList{QStringLiteral("1 factura.pdf"), QStringLiteral("3 resumen.pdf"),
                                    QStringLiteral("2 quorva-adjunt-Triat.sh")}));
    EXPECT_FALSE(QFileInfo::exists(carpeta));  // the private copies go with the preview
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    OnEscriuAdjuntMissatge = abans;
}

#include "PreviewWindowTest.moc"

TEST(PreviewWindow, ASlowPageRendersOnTheWorkerWhileTheWindowAnswersKeys) {
    // Page 3 takes long to render; Esc pressed meanwhile is answered at once: the wait for the page ends and
    // the window closes, while the worker is still on that page.
    QTemporaryDir carpeta;
    Preview p(6, false, carpeta.filePath(QStringLiteral("planes.db")));
    std::atomic<bool> lenta{true};
    static_cast<tLLFormula*>(p.d.inf->Bandas->fGetBanda(0)->Item(0))->OnAdaptaTexteFormula = [&](const QString&, tLLInforme&, QString&) {
        if (p.d.doc.fNumPlanaDocument == 3 && lenta.exchange(false)) QThread::msleep(1500);
        return false;
    };
    bool ambFil = false, ocupatALaTecla = false, ocupatEnTornar = false;
    int paginaEnTornar = 0;
    const int r = p.Executa([&] {
        ambFil = p.w.B->Fil() != nullptr;
        if (!ambFil) return;
        QTimer::singleShot(150, &p.w, [&] {
            ocupatALaTecla = p.w.B->Fil()->Ocupat();
            p.Tecla(&p.w, Qt::Key_Escape);
        });
        p.Tecla(&p.w, Qt::Key_PageDown, Qt::ControlModifier);
        ocupatEnTornar = p.w.B->Fil()->Ocupat();
        paginaEnTornar = p.w.FPlanaActual;
    });
    ASSERT_TRUE(ambFil);
    EXPECT_TRUE(ocupatALaTecla);
    EXPECT_TRUE(ocupatEnTornar);
    EXPECT_EQ(paginaEnTornar, 2);  // the last page produced before the slow one
    EXPECT_EQ(r, 4);
    // The document came back to this thread: it finishes here (the fixture's destructor).
    EXPECT_FALSE(p.w.B->Fil()->TeDocument());
}
