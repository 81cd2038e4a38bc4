// The payment window's keys as a cashier uses them: Tab after an amount takes it exactly as Enter
// does (change, the second amount); F3 lists the payment methods and the chosen one follows the
// typed amount; an amount with a method code is taken, and an unknown code is explained, never
// dropped.
#include "EnObrirModal.h"
#include "EsperaEvents.h"
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPVCobrament.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.TPV.TarjaCredit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class CobramentTecles : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR, M_CAMBIO) VALUES ('DL', 'DOLAR', ' ', 1.6)");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR) VALUES ('EF', 'EFECTIVO SOBRE', ' ')");
        Executa("UPDATE KDINI SET I_PRG_IMPC='S'");
        context.RefrescaValorsTaulaINI();
        tZ72TarjaCredit::Finalitza();
        tZ72CaixoEfectiu::Finalitza();
    }
    void TearDown() override
    {
        TVQTPVCobrament::Model = nullptr;
        VendaTPVProva::TearDown();
    }
    std::unique_ptr<TVQTPVCobrament> Obre(const char* total)
    {
        fDades->Acumulats.Total = Mn(total);
        TVQTPVCobrament::Model = fDades.get();
        std::unique_ptr<TVQTPVCobrament> d(CreaFinestra<TVQTPVCobrament>(OperacioCobramentTPV, tZ72Opcions()));
        d->show();
        QApplication::setActiveWindow(d.get());
        d->ImportCobrat1->setFocus();
        QCoreApplication::processEvents();
        return d;
    }
    // What the window shows after an entry.
    static QString Estat(TVQTPVCobrament& d)
    {
        return QStringList{d.ImportCobrat1->text(), d.TexteMonedaCobrat1->text(), d.ImportCobrat1Euros->text(),
                           d.TotalCobratEuros->text(), d.TexteATornar->text(), d.Canvi->text(),
                           QString::number(int(d.Posicio())), QString::number(int(d.ImportCobrat2->isEnabled()))}
            .join(u'|');
    }
};

}  // namespace

TEST_P(CobramentTecles, TabTakesTheAmountExactlyAsEnter)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    const struct {
        const char* entrada;
        const char* canvi;  // the change shown after it; null: whatever Enter shows
    } casos[] = {
        {"50", "20,00"},
        {"20DL", "2,00"},
        {"30", "0,00"},
        // Short of the total: on to the second amount, as with Enter.
        {"10", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        auto perEnter = Obre("30");
        perEnter->ImportCobrat1->setText(QString::fromLatin1(c.entrada));
        QTest::keyClick(perEnter->ImportCobrat1, Qt::Key_Return);
        const QString ambEnter = Estat(*perEnter);
        perEnter.reset();

        auto perTab = Obre("30");
        perTab->ImportCobrat1->setText(QString::fromLatin1(c.entrada));
        QTest::keyClick(perTab->ImportCobrat1, Qt::Key_Tab);
        EXPECT_EQ(Estat(*perTab), ambEnter);
        EXPECT_NE(perTab->Posicio(), TVQTPVCobrament::epCobrat1);
        if (c.canvi) {
            EXPECT_TRUE(perTab->Canvi->text().contains(QString::fromLatin1(c.canvi))) << perTab->Canvi->text().toStdString();
            EXPECT_EQ(perTab->Posicio(), TVQTPVCobrament::epBotons);
        }
    }
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(u'|').toStdString();
}

TEST_P(CobramentTecles, F3ListsThePaymentMethodsAndTakesTheChosenOne)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    const QString primer = Valor(QStringLiteral("SELECT MIN(M_CODIGO) FROM KDMCB WHERE M_CODIGO<>'PE' AND M_CODIGO<>'RR'")).toString().trimmed();
    ASSERT_FALSE(primer.isEmpty());
    auto d = Obre("30");
    EXPECT_TRUE(d->BotoF3->isEnabled());
    d->ImportCobrat1->setText(QStringLiteral("20"));
    QStringList taules;
    // The search window lists the payment methods; its first row is taken.
    EnObrir<TZ72FinestraBuscar> tria([&taules](TZ72FinestraBuscar* w) {
        taules = w->Taules;
        EXPECT_TRUE(testsupport::Espera([w] { return w->DBGrid->Model()->Active(); }, 5000))
            << "the search window's grid did not open";
        w->BotoSpeedINTClick();
    });
    QTest::keyClick(d->ImportCobrat1, Qt::Key_F3);
    ASSERT_TRUE(testsupport::Espera([&tria] { return tria.Fet(); }, 5000));
    EXPECT_EQ(taules.size(), 1);
    // The chosen method follows the typed amount and is taken as Enter takes it.
    EXPECT_EQ(d->Calcul().Codi1(), primer);
    EXPECT_EQ(d->Calcul().Moneda1(), Mn("20"));
    EXPECT_EQ(d->TexteMonedaCobrat1->text(), primer);
    EXPECT_NE(d->Posicio(), TVQTPVCobrament::epCobrat1);
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(u'|').toStdString();
}

TEST_P(CobramentTecles, AnAmountWithAMethodCodeIsTakenOrExplained)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    const struct {
        const char* entrada;
        bool presa;
        const char* codi;
    } casos[] = {
        {"20EF", true, "EF"},
        {"20ef", true, "EF"},
        {"20EX", false, "EX"},
        {"20PE", false, "PE"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        auto d = Obre("30");
        const qsizetype abans = respostes.Textos.size();
        d->ImportCobrat1->setText(QString::fromLatin1(c.entrada));
        QTest::keyClick(d->ImportCobrat1, Qt::Key_Return);
        if (c.presa) {
            EXPECT_EQ(respostes.Textos.size(), abans);
            EXPECT_EQ(d->Calcul().Codi1(), QString::fromLatin1(c.codi));
            EXPECT_EQ(d->Calcul().Moneda1(), Mn("20"));
            EXPECT_EQ(d->TexteMonedaCobrat1->text(), QString::fromLatin1(c.codi));
        } else {
            // Refused with a message that names the code and how a method is written; the entry
            // stays for the cashier to mend.
            ASSERT_EQ(respostes.Textos.size(), abans + 1);
            const QString t = respostes.Textos.last();
            EXPECT_TRUE(t.contains(QString::fromLatin1(c.codi))) << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("F3"))) << t.toStdString();
            EXPECT_EQ(d->Posicio(), TVQTPVCobrament::epCobrat1);
            EXPECT_EQ(d->ImportCobrat1->text().toUpper(), QString::fromLatin1(c.entrada).toUpper());
            EXPECT_TRUE(d->Calcul().Import1().isZero());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Motors, CobramentTecles, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);
