// The keyboard sale window's Escape: typed lines are never thrown away unasked.
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.SGrid.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

namespace {

class TeclesTPV : public VendaTPVProva {};

}  // namespace

// Escape with typed lines asks first; No keeps the window and its lines. Yes lets the lines typed
// since the last park go, and the table is left as it was stored: free again when nothing was
// parked on it (never reserved by a window that has gone), parked with its earlier lines
// otherwise; the document is no longer held by this terminal.
TEST_P(TeclesTPV, EscapeInTheLinesAsksBeforeTheTypedLinesGo)
{
    struct Cas {
        const char* nom;
        const char* taula;
        bool aparcada;      // End parked a line before the line thrown away was typed
        int documents;      // the table's open documents afterwards
        const char* estat;  // their state letter (blank: occupied)
        int linies;         // their lines
    };
    const Cas casos[] = {
        {"a table just taken is free again", "5", false, 0, "", 0},
        {"a parked table stays as it was parked", "6", true, 1, "", 1},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        const QVariantMap taula{{"M", QString::fromLatin1(cas.taula).toInt()}};
        auto aprovats = std::make_unique<RespostesMissatges>(QStringList{}, QStringLiteral("Aceptar"));
        // The window may delete itself when it closes.
        QPointer<TVQTPV> f = new TVQTPV(nullptr, OperacioTPV, tZ72Opcions());
        const auto esborra = qScopeGuard([&] { delete f.data(); });
        f->ExecutaFormCreate();
        f->resize(1024, 768);
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.data()));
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
        f->activateWindow();
        f->Reixa->setFocus();
        QCoreApplication::processEvents();
        const auto escape = [&] {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f->Reixa, Qt::Key_Escape);
            QCoreApplication::processEvents();
        };
        {
            RespostesMissatges respostes({QStringLiteral("No")});
            escape();
            ASSERT_EQ(respostes.Textos.size(), 1);
            ASSERT_FALSE(f.isNull());
            EXPECT_EQ(respostes.Textos[0], QStringLiteral("Se perderán los cambios. ¿Continuar?"));
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->Reixa->Cells(0, fila), QStringLiteral("A1"));
            EXPECT_EQ(Valor("SELECT V_ESTADO FROM KDTPV WHERE V_MESA = :M", taula).toString().trimmed(),
                      cas.aparcada ? "" : "R");
        }
        {
            RespostesMissatges respostes({QStringLiteral("Si")});
            escape();
            EXPECT_EQ(respostes.Textos.size(), 1);
            EXPECT_TRUE(f.isNull() || !f->isVisible());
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

EMPRESA_PROVA_MOTORS(TeclesTPV);
