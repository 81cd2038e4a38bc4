// F4 on the button bar of the keyboard sale window with a parked table shown: the pre-bill dialog
// names the waiter and the document, its End prints the table's lines on the test print
// scheduler (read back from the PDF job), and the table stays parked. Without the sale window's
// right the user is told and no dialog opens.
#include "EsperaEvents.h"
#include "Llistats.Motor.Document.h"
#include "PlanificadorCups.h"
#include "RespostesMissatges.h"
#include "VQ.Defs.Restaurant.h"
#include "VQ.Operacions.TPV.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.LlistesDef.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

class PreCompteFinestraTPV : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa("UPDATE KDINI SET I_EMPRESA='CASA QUORVA', I_N_TICKET=57, I_PRN_HORA='N'");
        context.RefrescaValorsTaulaINI();
    }
    void TearDown() override
    {
        delete f;
        f = nullptr;
        OnRegistraFuncionsAvaluador = nullptr;
        VendaTPVProva::TearDown();
    }
    // Table 5 taken by waiter 3, two lines typed and parked: the window is on its bar.
    void AparcaTaula5()
    {
        f = new TVQTPV(nullptr, OperacioTPV, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1024, 700);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
        ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
        f->PersonesEnter();
        ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
        ASSERT_TRUE(f->EscriuCella(5, 0, QStringLiteral("2")));
        ASSERT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A2")));
        ASSERT_TRUE(f->EscriuCella(5, 1, QStringLiteral("3")));
        f->PosaPosicio(epReixaCodi);
        f->BotoFINClick();
        ASSERT_EQ(f->Posicio(), epBotons);
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    // Presses F4 and, when the report dialog opens, notes its caption and texts, pictures it and
    // runs parAccio on it (later, from the event loop).
    QStringList PremF4(const std::function<void(TZ72LISRF*)>& parAccio)
    {
        QStringList vist;
        QTimer t;
        t.setInterval(20);
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* d = qobject_cast<TZ72LISRF*>(QApplication::activeModalWidget());
            if (d == nullptr || !d->isVisible() || !vist.isEmpty())
                return;
            vist << d->windowTitle();
            for (QLabel* l : d->FinestraOpcions->findChildren<QLabel*>())
                vist << l->text();
            const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
            d->grab().save(QDir(dir).filePath(QStringLiteral("tpv-prebill.png")));
            QTimer::singleShot(0, d, [d, parAccio] { parAccio(d); });
        });
        t.start();
        // The key goes where the user's focus is (a button of the bar).
        QWidget* enfocat = QApplication::focusWidget();
        QTest::keyClick(enfocat != nullptr && enfocat->window() == f ? enfocat : static_cast<QWidget*>(f), Qt::Key_F4);
        QTest::qWait(50);
        return vist;
    }
    QString Estat(int taula)
    {
        const QVariant v = Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=%1").arg(taula));
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }
    TVQTPV* f = nullptr;
};

}  // namespace

TEST_P(PreCompteFinestraTPV, F4OnTheBarPrintsThePreBillOfTheParkedTable)
{
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    ASSERT_TRUE(InstallaArxiuMasters());
    OnRegistraFuncionsAvaluador = &PreparaAvaluadorZ72;
    CreaCuaImpressio(QCoreApplication::instance());
    const QString cua = QStringLiteral("QuorvaMono");
    dal::Connection& comu = context.ConnexioComu();
    ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_I_NOMBRE=:c WHERE U_CODIGO='X'"), {{"c", cua}}));
    ASSERT_TRUE(comu.Commit());
    ASSERT_TRUE(context.fOmpleValorsTaulaUSU(QStringLiteral("X")));
    auto respostes = std::make_unique<RespostesMissatges>(QStringList(), QStringLiteral("Aceptar"));
    AparcaTaula5();
    ASSERT_TRUE(f->BotoF4->isEnabled());

    const QStringList abans = cups.Treballs(cua);
    const QStringList vist = PremF4([](TZ72LISRF* d) {
        // No preview: the dialog's End prints straight away; then the dialog closes.
        EXPECT_FALSE(d->BotoINT->isEnabled());
        QTest::mouseClick(d->BotoFIN, Qt::LeftButton);
        d->reject();
    });
    ASSERT_FALSE(vist.isEmpty()) << "no pre-bill dialog";
    const QString textos = vist.join(u'|');
    EXPECT_TRUE(textos.contains(QStringLiteral("Camarero 3"))) << textos.toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Ticket"))) << textos.toStdString();
    EXPECT_TRUE(testsupport::Espera([] { return CuaImpressio()->Count() == 0 && !CuaImpressio()->TeFil(); }, 30000));
    const QString text = cups.TextNou(cua, abans, QStringLiteral("ENTRECOT"));
    EXPECT_TRUE(text.contains(QStringLiteral("CASA QUORVA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ENTRECOT"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("VINO"))) << text.toStdString();
    // The table stays parked and shown, on the bar.
    EXPECT_EQ(f->Posicio(), epBotons);
    EXPECT_EQ(Estat(5), " ");
    EXPECT_EQ(f->Reixa->Cells(0, 0), "A1");
    EXPECT_TRUE(respostes->Textos.isEmpty()) << respostes->Textos.join(u'|').toStdString();
}

TEST_P(PreCompteFinestraTPV, WithoutTheSaleWindowsRightNoPreBillOpens)
{
    auto respostes = std::make_unique<RespostesMissatges>(QStringList(), QStringLiteral("Aceptar"));
    AparcaTaula5();
    QStringList avisos;
    SetInformationHandler([&avisos](const QString& text, const QString&) { avisos << text; });
    SetConsultaNivellAcces([](int c) { return c == OperacioTPV ? AcNingun : AcTotal; });
    const QStringList vist = PremF4([](TZ72LISRF* d) { d->reject(); });
    SetInformationHandler(nullptr);
    EXPECT_TRUE(vist.isEmpty()) << vist.join(u'|').toStdString();
    EXPECT_EQ(avisos, QStringList{QStringLiteral("No tiene acceso a esta operación.")});
    EXPECT_EQ(f->Posicio(), epBotons);
}

EMPRESA_PROVA_MOTORS(PreCompteFinestraTPV);
