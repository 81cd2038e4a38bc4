// Record cards of the preview through the program's hooks: the card as a rich hint on the page
// image on the card's own colour, hints switched off with F7, and overlapping value areas.
#include "../DocumentProva.h"
#include "EsperaEvents.h"
#include "Llistats.Preview.Calculs.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.HintAPreview.h"
#include "Z72.LlistesDef.Destins.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

using testsupport::Espera;

namespace {

// A two-page document shown in a real preview window. The destructor's body ends the printing
// while both members are still alive; then the window goes before the document it points to,
// because members are destroyed in reverse order of declaration.
struct PreviewCartes {
    DocumentProva d;
    TLLPreviewF w;
    PreviewCartes() : d(2, false, QString(), QString())
    {
        // A fatal assertion returns from its function and cannot be used in a constructor, so a
        // failed start is only recorded here.
        EXPECT_TRUE(d.Inicia());
        w.SetDocument(&d.doc);
    }
    ~PreviewCartes() { d.doc.FinalitzaImprimir(); }
    // Runs parAccio inside the window's modal loop and returns the modal result. The timer is
    // queued before the blocking call and fires once that loop handles events. A fatal assertion
    // inside parAccio leaves only that lambda, so the window is still closed afterwards.
    int Executa(const std::function<void()>& parAccio)
    {
        QTimer::singleShot(0, &w, [this, parAccio] {
            EXPECT_TRUE(Espera([this] { return w.isVisible() && !w.Bitmap.isNull(); }, 5000)) << "the page was not painted";
            // Lets events queued by the first paint be handled before the action looks at the
            // window.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            parAccio();
            // If the action has closed the window itself, its own result is kept; 4 therefore
            // means that the window was still open.
            if (w.isVisible())
                w.done(4);
        });
        return w.ShowModalInicial();
    }
};

// The product's hooks for one test: recognition of "NOM" values as records of table 7, a card for them.
struct HooksProva {
    // The hooks are global to the program, so this object must outlive the window that uses them,
    // and its destructor clears them for the next test.
    HooksProva()
    {
        HooksHintAPreview().OnHintAPreviewText = [](const QString& t, const QVariant& v, tLLAvaluador&, QVariant& clau, qint32& taula) {
            if (t.toUpper() != QLatin1String("NOM"))
                return false;
            // The key is built from the value with a K in front, and the card hook below receives
            // it back with the table number.
            clau = QStringLiteral("K") + v.toString();
            taula = 7;
            return true;
        };
        HooksHintAPreview().OnHintAPreviewDades = [](int taula, const QString& clau, tZ72HintAPreviewDades& d) {
            if (taula != 7)
                return false;
            d.TaulaSalt = 7;
            d.ClauSalt = clau;
            d.Capcalera = QStringLiteral("Cliente");
            d.Icona = 21014;
            // Red and blue are equal in this colour, so it reads the same whichever of them comes
            // first.
            d.Color = 0xD5FFD5;
            d.Titols = {QStringLiteral("Número")};
            d.Valors = {clau};
            return true;
        };
    }
    ~HooksProva() { HooksHintAPreview() = {}; }
};

}  // namespace

TEST(PreviewCartes, TheProductsCardShowsAsARichHintAndF7SwitchesCardsOff)
{
    tZ72GLOBInstancia glob;
    HooksProva hooks;
    // Built after the hooks, so they are in place when the document starts, and destroyed before
    // them.
    PreviewCartes p;
    GLOB().HintAPreviewActiu = true;
    // The card changes the tooltip colour of the whole application; the colour is read before the
    // window opens so that its return can be checked.
    const QColor abans = QApplication::palette().color(QPalette::ToolTipBase);
    const int r = p.Executa([&] {
        TLLPreviewF& w = p.w;
        ASSERT_TRUE(w.BotoHint->isEnabled());
        ASSERT_TRUE(p.d.doc.vLlistaCamps && p.d.doc.vLlistaCamps->Count() > 0);
        const auto& v = *p.d.doc.vLlistaCamps;
        // A point halfway across the first recorded area and 4 pixels above its middle.
        const QPoint dins((v.ValorsLeft[0] + v.ValorsRight[0]) / 2, (v.ValorsTop[0] + v.ValorsBottom[0]) / 2 - 4);
        // Called directly instead of through a mouse move, so the result does not depend on event
        // timing.
        w.BuclePreviewBuscaDadesHintFormula(dins);
        EXPECT_EQ(w.LlistaCongeladaTaula(), 7);
        EXPECT_TRUE(w.Imatge->toolTip().startsWith(QLatin1String("+*"))) << w.Imatge->toolTip().left(40).toStdString();
        EXPECT_TRUE(w.Imatge->toolTip().contains(QStringLiteral("IMGLST:21014.BMP")));
        EXPECT_EQ(QApplication::palette().color(QPalette::ToolTipBase), QColor(0xD5, 0xFF, 0xD5));
        // The picture is only for looking at by eye; nothing is asserted on it.
        w.grab().save(QDir::tempPath() + QStringLiteral("/quorva-preview-card.png"));
        // F7: cards off; the card goes, the colour comes back, moving and clicking do nothing.
        QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
        QApplication::sendEvent(&w, &f7);
        EXPECT_FALSE(GLOB().HintAPreviewActiu);
        EXPECT_TRUE(w.Imatge->toolTip().isEmpty());
        EXPECT_EQ(QApplication::palette().color(QPalette::ToolTipBase), abans);
        QMouseEvent mou(QEvent::MouseMove, QPointF(dins), w.Imatge->mapToGlobal(QPointF(dins)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.Imatge, &mou);
        // Table 0 means that no record is held, although the pointer is over the same area that
        // gave table 7 before.
        EXPECT_EQ(w.LlistaCongeladaTaula(), 0);
        QMouseEvent clic(QEvent::MouseButtonPress, QPointF(dins), w.Imatge->mapToGlobal(QPointF(dins)), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w.Imatge, &clic);
        EXPECT_TRUE(w.isVisible());
    });
    // 4 comes from Executa, which confirms that the click did not close the window.
    EXPECT_EQ(r, 4);
    GLOB().HintAPreviewActiu = false;
}

TEST(PreviewCartes, OverlappingAreasAnswerInRecordingOrder)
{
    tZ72GLOBInstancia glob;
    tLLDocument doc;
    // Must come first, as the lists filled below are reached through the pointer it leaves set.
    doc.LlistesCampsPlana();
    auto& v = *doc.vLlistaCamps;
    // Both areas cover the same rectangle and differ only in table (7 and 8) and key ("0" and
    // "1"). The lists are parallel: entry i of each describes area i, so they must grow together.
    for (int i = 0; i < 2; ++i) {
        v.ValorsLeft << 10;
        v.ValorsRight << 100;
        v.ValorsTop << 10;
        v.ValorsBottom << 30;
        v.Taula << 7 + i;
        v.Clau << QString::number(i);
    }
    bool primerRespon = true;
    // primerRespon is captured by reference, so changing it later makes the first area refuse
    // without installing another hook.
    HooksHintAPreview().OnHintAPreviewDades = [&](int taula, const QString& clau, tZ72HintAPreviewDades& d) {
        if (taula == 7 && !primerRespon)
            return false;
        d.ClauSalt = clau;
        d.Titols = {QStringLiteral("x")};
        return true;
    };
    tZ72DadesHintPreview d;
    EXPECT_EQ(BuscaCampHint(doc, QPoint(100, 30), d), 0);  // edges count
    primerRespon = false;
    // The first area now gives no card, so the search moves to the second, index 1, whose key the
    // card carries.
    EXPECT_EQ(BuscaCampHint(doc, QPoint(50, 20), d), 1);
    EXPECT_EQ(d.ClauSalt, QStringLiteral("1"));
    // One pixel past the right edge at 100 lies outside both areas, hence -1.
    EXPECT_EQ(BuscaCampHint(doc, QPoint(101, 20), d), -1);
    // A card function that raises gives no card and the search goes on.
    HooksHintAPreview().OnHintAPreviewDades = [](int taula, const QString&, tZ72HintAPreviewDades& d) -> bool {
        if (taula == 7)
            throw std::runtime_error("falla");
        d.Titols = {QStringLiteral("x")};
        return true;
    };
    EXPECT_EQ(BuscaCampHint(doc, QPoint(50, 20), d), 1);
    // With no card function even a point inside both areas gives -1. Clearing it also drops the
    // hooks before the next test.
    HooksHintAPreview() = {};
    EXPECT_EQ(BuscaCampHint(doc, QPoint(50, 20), d), -1);
}

// "&" and "<" in a card's texts show as typed, whether the card has rows or only its header line.
TEST(PreviewCartes, AmpersandsShowAsTypedInTheCard)
{
    struct Cas {
        QString capcalera;
        QStringList titols, valors;
        QStringList vistos;
    };
    // The last case types an entity literally: it must be escaped once more, or the reader would
    // see a bare "&" instead of "&amp;".
    const QList<Cas> casos = {
        {QStringLiteral("Bar & Grill <1>"), {}, {}, {QStringLiteral("Bar & Grill <1>")}},
        {QStringLiteral("Cliente A&B"), {QStringLiteral("Nombre & apellidos")}, {QStringLiteral("Pérez & Hijos")},
         {QStringLiteral("Cliente A&B"), QStringLiteral("Nombre & apellidos"), QStringLiteral("Pérez & Hijos")}},
        {QString(), {QStringLiteral("Notas")}, {QStringLiteral("&amp; ya escrito")}, {QStringLiteral("&amp; ya escrito")}},
    };
    tZ72GLOBInstancia glob;
    HooksProva hooks;
    GLOB().HintAPreviewActiu = true;
    for (const Cas& c : casos) {
        PreviewCartes p;
        // Only the card function is replaced; the recognition of NOM values from HooksProva stays,
        // so the page still has an area to ask about.
        HooksHintAPreview().OnHintAPreviewDades = [&c](int, const QString& clau, tZ72HintAPreviewDades& d) {
            d.TaulaSalt = 7;
            d.ClauSalt = clau;
            d.Capcalera = c.capcalera;
            d.Titols = c.titols;
            d.Valors = c.valors;
            return true;
        };
        p.Executa([&] {
            TLLPreviewF& w = p.w;
            const auto& v = *p.d.doc.vLlistaCamps;
            ASSERT_GT(v.Count(), 0);
            w.BuclePreviewBuscaDadesHintFormula(QPoint((v.ValorsLeft[0] + v.ValorsRight[0]) / 2, (v.ValorsTop[0] + v.ValorsBottom[0]) / 2 - 4));
            const QString hint = w.Imatge->toolTip();
            ASSERT_TRUE(hint.startsWith(QLatin1String("+*"))) << hint.toStdString();
            // The hint window shows the card as HTML.
            QTextDocument mostrat;
            // The first two characters are the rich-hint mark, not HTML, and are removed before
            // parsing.
            mostrat.setHtml(hint.mid(2));
            const QString text = mostrat.toPlainText();
            // Looks for each text inside the whole, because the card's layout adds spaces and line
            // breaks around them.
            for (const QString& s : c.vistos) EXPECT_TRUE(text.contains(s)) << s.toStdString() << " in " << text.toStdString();
        });
    }
    GLOB().HintAPreviewActiu = false;
}
