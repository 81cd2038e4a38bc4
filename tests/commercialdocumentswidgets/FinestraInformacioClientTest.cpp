// The customer or supplier information window on a company of each engine: a customer's four
// amounts, a supplier's three with the unpaid row hidden and the window 25 pixels shorter, an
// unknown number with empty boxes, the point of sale's kind with its operation, a kind without
// meaning left as designed; opened modally, Esc closes it. Each window is grabbed for a look.
#include "EmpresaProva.h"
#include "KD.Operacions.VECL6.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

using empresaprova::EmpresaProva;

namespace {

// Prepares one customer and one supplier whose stored amounts are the source of the captions
// expected below. Customer 1 has an unpaid amount of 120, while supplier 7 has no such figure,
// which is why its row is hidden.
class FinestraInformacio : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, so this
        // one has to stop by itself before it touches the company.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The captions are compared as text, so the comma and the dot are fixed here instead of
        // coming from the machine's locale; TearDown puts them back.
        SetLocalSeparators(u',', u'.');
        CreaVenedorZero();
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, C_FAC_ANUA, C_CRED_CON, C_RIESGO, C_IMPAGADO) "
                "VALUES (1, 'BAR CENTRAL', 0, 123456.78, 3000, 3250.5, 120)");
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA, P_COMP_ANU, P_CRED_CON, P_SALD_PEN) "
                "VALUES (7, 'BODEGAS', 98765.4, 5000, 1500)");
        GLOB().DecimalsMoneda = 2;
    }
    void TearDown() override
    {
        ResetLocalSeparators();
        EmpresaProva::TearDown();
    }
    // Opens the window in the order it needs: options first, then the constructor,
    // ExecutaFormCreate and show. Kind 0 sends its number as NumeroProveidor and any other kind,
    // even one without meaning, as NumeroClient. The caller owns the window.
    std::unique_ptr<TKDVECL6> Obre(int tipus, int numero, int operacio = 21056)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("Tipus"), tipus);
        o.fPosaValorOpcio(tipus == 0 ? U("NumeroProveidor") : U("NumeroClient"), numero);
        auto f = std::make_unique<TKDVECL6>(nullptr, operacio, o);
        f->ExecutaFormCreate();
        f->show();
        QCoreApplication::processEvents();
        // The name carries kind and number, so customer 1 and the point of sale on customer 1 give
        // two pictures, KDVECL6_1_1.png and KDVECL6_3_1.png. A failed save does not fail the test.
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", root.path());
        f->grab().save(QDir(dir).filePath(QStringLiteral("KDVECL6_%1_%2.png").arg(tipus).arg(numero)));
        return f;
    }
};

TEST_P(FinestraInformacio, ShowsTheCreditSituationOfEachKindOfParty)
{
    struct Cas {
        const char* nom;
        int tipus, numero, operacio;
        const char* titol;
        const char* anual;
        const char* impagat;  // nullptr: the row is hidden
        int icona;
        quint32 color;
    };
    const Cas casos[] = {
        {"customer", 1, 1, 21056, "Información del Cliente", "123.456,78", "120,00", 21056, 358917},
        {"supplier", 0, 7, 21051, "Información del Proveedor", "98.765,40", nullptr, 21051, 234},
        {"unknown customer", 1, 99, 21056, "Información del Cliente", "", "", 21056, 358917},
        {"point of sale", 3, 1, 50002, "Información del Cliente", "123.456,78", "120,00", 50002, 358917},
        {"kind without meaning", 7, 1, 50002, "Información del Cliente", "", "", 0, 0},
    };
    // Kept from the customer's pass and checked after the loop, so that the supplier's 215 - 25 =
    // 190 is compared with a height really seen at 215.
    int alcadaClient = 0;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        auto f = Obre(c.tipus, c.numero, c.operacio);
        EXPECT_EQ(f->Titol->text(), U(c.titol));
        EXPECT_EQ(f->Anual->Caption().trimmed(), U(c.anual));
        EXPECT_EQ(f->OperacioIcona, c.icona);
        EXPECT_EQ(f->ColorTitol, c.color);
        EXPECT_EQ(f->ImporteImpagado->isVisible(), c.impagat != nullptr);
        EXPECT_EQ(f->LCompraAnual->isVisible(), c.tipus == 0);
        // An empty text is not nullptr: for the unknown customer the row is visible and its
        // caption must be blank, whereas for the supplier there is nothing to read.
        if (c.impagat) {
            EXPECT_EQ(f->ImporteImpagado->Caption().trimmed(), U(c.impagat));
        }
        if (c.tipus == 1)
            alcadaClient = f->height();
        if (c.tipus == 0) {
            EXPECT_EQ(f->height(), 215 - 25);
        }
        if (c.tipus == 7) {
            EXPECT_EQ(f->windowTitle(), U("Proceso de Ventas"));
        }
    }
    EXPECT_EQ(alcadaClient, 215);
    // The value has four decimals, so -12345678 units are -1234.5678, rounded to -1.234,57. The
    // result is padded on the left to 13 characters, which is why the captions above are trimmed
    // before they are compared.
    EXPECT_EQ(FormataImportInformacio(QVariant::fromValue(Money::fromUnits(-12345678)), 2), U("    -1.234,57"));
}

TEST_P(FinestraInformacio, OpensModallyAndEscClosesIt)
{
    bool vist = false;
    bool tancadaAmbEsc = false;
    int intents = 0;
    // Finds the modal window once it shows, reads it and presses Esc; never leaves it open.
    std::function<void()> tanca = [&] {
        TKDVECL6* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TKDVECL6*>(w); d && d->isVisible())
                f = d;
        // The window may not be up at the first call, so the lambda queues itself again every 10
        // ms, and gives up at the 200th miss.
        if (!f) {
            if (++intents < 200)
                QTimer::singleShot(10, tanca);
            return;
        }
        vist = f->Riesgo->Caption().trimmed() == U("3.250,50");
        QTest::keyClick(f, Qt::Key_Escape);
        // Esc must end with Accepted here, not with the Rejected that a plain QDialog gives for
        // that key.
        tancadaAmbEsc = !f->isVisible() && f->result() == QDialog::Accepted;
        // If Esc did nothing, reject ends the modal loop, so the test fails at its checks and does
        // not hang.
        if (f->isVisible())
            f->reject();
    };
    // Queued before the modal call, because that call does not return until the window closes; the
    // timer fires inside its event loop.
    QTimer::singleShot(0, tanca);
    MostraInformacioClientProveidor(3, 1, 50002);
    EXPECT_TRUE(vist);
    EXPECT_TRUE(tancadaAmbEsc);
}

EMPRESA_PROVA_MOTORS(FinestraInformacio);

}  // namespace
