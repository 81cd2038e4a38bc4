// The keyboard sale window's Escape and its title bar's close: typed lines are never thrown away
// unasked.
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.SGrid.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

namespace {

class TeclesTPV : public VendaTPVProva {};

}  // namespace

// Escape with typed lines asks first, and so does the close button of the window's title bar; No
// keeps the window and its lines. Yes lets the lines typed since the last park go, and the table is
// left as it was stored: free again when nothing was parked on it (never reserved by a window that
// has gone), parked with its earlier lines otherwise; the document is no longer held by this
// terminal.
TEST_P(TeclesTPV, EscapeInTheLinesAsksBeforeTheTypedLinesGo)
{
    struct Cas {
        const char* nom;
        bool barraTitol;    // closed from the title bar (else Escape in the lines)
        const char* taula;
        bool aparcada;      // End parked a line before the line thrown away was typed
        int documents;      // the table's open documents afterwards
        const char* estat;  // their state letter (blank: occupied)
        int linies;         // their lines
    };
    const Cas casos[] = {
        {"Escape: a table just taken is free again", false, "5", false, 0, "", 0},
        {"Escape: a parked table stays as it was parked", false, "6", true, 1, "", 1},
        {"title bar: a table just taken is free again", true, "5", false, 0, "", 0},
        {"title bar: a parked table stays as it was parked", true, "6", true, 1, "", 1},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        const bool barraTitol = cas.barraTitol;
        Executa("DELETE FROM KDTPL");
        Executa("DELETE FROM KDTPV");
        const QVariantMap taula{{"M", QString::fromLatin1(cas.taula).toInt()}};
        auto aprovats = std::make_unique<RespostesMissatges>(QStringList{}, QStringLiteral("Aceptar"));
        // In the main window's area, as the program opens it; the window deletes itself and its frame
        // when it closes.
        QMdiArea area;
        area.resize(1100, 800);
        QPointer<TVQTPV> f = new TVQTPV(nullptr, OperacioTPV, tZ72Opcions());
        f->ExecutaFormCreate();
        QPointer<QMdiSubWindow> marc = area.addSubWindow(f.data());
        marc->resize(1024, 768);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        ASSERT_TRUE(f->ValidaTaula(QString::fromLatin1(cas.taula)));
        ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
        f->PersonesEnter();
        QCoreApplication::processEvents();
        ASSERT_TRUE(EsPosicioReixa(f->Posicio()));
        // Taken: stored as reserved at once, so that every terminal sees it taken.
        ASSERT_EQ(Valor("SELECT V_ESTADO FROM KDTPV WHERE V_MESA = :M", taula).toString().trimmed(), "R");
        const int document = Valor("SELECT V_NUM_CAP FROM KDTPV WHERE V_MESA = :M", taula).toInt();
        ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
        ASSERT_TRUE(f->EscriuCella(5, 0, QStringLiteral("2")));
        int fila = 0;
        if (cas.aparcada) {
            f->BotoFINClick();
            QCoreApplication::processEvents();
            ASSERT_EQ(Valor("SELECT COUNT(*) FROM KDTPL WHERE V_NUM_CAP = :C", {{"C", document}}).toInt(), 1);
            f->BotoINIClick();  // back into the lines
            QCoreApplication::processEvents();
            ASSERT_TRUE(EsPosicioReixa(f->Posicio()));
            fila = 1;
            ASSERT_TRUE(f->EscriuCella(0, fila, QStringLiteral("A1")));
            ASSERT_TRUE(f->EscriuCella(5, fila, QStringLiteral("3")));
        }
        f->PosaPosicio(epReixaCodi);
        aprovats.reset();  // the questions below are answered one by one
        area.setActiveSubWindow(marc);
        f->Reixa->setFocus();
        QCoreApplication::processEvents();
        const auto tanca = [&] {
            if (barraTitol)
                marc->close();
            else
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f->Reixa, Qt::Key_Escape);
            QCoreApplication::processEvents();
        };
        {
            RespostesMissatges respostes({QStringLiteral("No")});
            tanca();
            ASSERT_EQ(respostes.Textos.size(), 1);
            ASSERT_FALSE(f.isNull());
            EXPECT_EQ(respostes.Textos[0], QStringLiteral("Se perderán los cambios. ¿Continuar?"));
            EXPECT_TRUE(f->isVisible());
            EXPECT_FALSE(marc.isNull());
            EXPECT_EQ(f->Reixa->Cells(0, fila), QStringLiteral("A1"));
            EXPECT_EQ(Valor("SELECT V_ESTADO FROM KDTPV WHERE V_MESA = :M", taula).toString().trimmed(),
                      cas.aparcada ? "" : "R");
        }
        {
            RespostesMissatges respostes({QStringLiteral("Si")});
            tanca();
            EXPECT_EQ(respostes.Textos.size(), 1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(f.isNull() || !f->isVisible());
            EXPECT_TRUE(marc.isNull());
        }
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV WHERE V_MESA = :M", taula).toInt(), cas.documents);
        if (cas.documents > 0) {
            EXPECT_EQ(Valor("SELECT V_ESTADO FROM KDTPV WHERE V_MESA = :M", taula).toString().trimmed(), cas.estat);
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL WHERE V_NUM_CAP = :C", {{"C", document}}).toInt(),
                      cas.linies);
        }
        // Another terminal may take the table at once.
        empresaprova::AltraEstacio altre(Empresa());
        EXPECT_TRUE(altre.PrenBloqueig(QStringLiteral("cap=%1").arg(document)));
    }
}

// A parked table with nothing typed since closes at once from the title bar, without a question,
// and stays as it was parked.
TEST_P(TeclesTPV, AParkedTableClosesFromTheTitleBarWithoutAQuestion)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    QMdiArea area;
    area.resize(1100, 800);
    QPointer<TVQTPV> f = new TVQTPV(nullptr, OperacioTPV, tZ72Opcions());
    f->ExecutaFormCreate();
    QPointer<QMdiSubWindow> marc = area.addSubWindow(f.data());
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
    f->PosaPosicio(epReixaCodi);
    f->BotoFINClick();
    ASSERT_EQ(f->Posicio(), epBotons);
    marc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(marc.isNull());
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(u'|').toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL L JOIN KDTPV V ON V.V_NUM_CAP=L.V_NUM_CAP WHERE V.V_MESA=5").toInt(), 1);
}

EMPRESA_PROVA_MOTORS(TeclesTPV);
