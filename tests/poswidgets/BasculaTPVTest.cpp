// The keyboard sale window reads the scale by itself, as the touch window does: a line of an
// article whose section is marked for it, on a terminal with a scale, gets the weight in its
// quantity editor; the weight comes from a simulated network scale through the device layer.
#include "EsperaEvents.h"
#include "PeersDispositius.h"
#include "TestSupport.h"
#include "VQ.Operacions.TPC.Bascula.h"
#include "VQ.Defs.DretsAcces.h"
#include "VQ.Operacions.TPV.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.TPV.Bascula.h"
#include "Z72.TPV.Dispositius.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

using namespace testsupport;

namespace {

class BasculaTPV : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Section 100 weighs (the marker line among other observations, written loosely).
        Executa("UPDATE KDSEC SET OBSERVACIO=:o WHERE S_NUMERO=100",
                {{QStringLiteral("o"), QStringLiteral("POCO HECHO\r\n bascula_lectura_automatica = s \r\nAL PUNTO")}});
        Executa("UPDATE KDSEC SET OBSERVACIO='BASCULA_LECTURA_AUTOMATICA=N' WHERE S_NUMERO=200");
        // The device workbook, whose scale model carries the network command marker.
        QProcess p;
        p.start(DebianPython(), {SourceDir() + QStringLiteral("/scripts/make-device-workbook"),
                                 root.file(QStringLiteral("VQDSPNN.XLS"))});
        ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0);
        InicialitzaTaulaPorts();
        ConfiguraDispositiu(tpvBascula, QStringLiteral("MDIBAL CMD"), QString(), QString(), nullptr, QStringLiteral("VQ"));
        HooksDispositius().TeclejaText = [](const QString& t) {
            if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                e->insert(QString(t).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
        };
    }
    void TearDown() override
    {
        delete f;
        f = nullptr;
        tZ72Bascula::Finalitza();
        FinalitzaDispositius();
        HooksDispositius() = tZ72HooksDispositius();
        VendaTPVProva::TearDown();
    }
    TVQTPV* Obre()
    {
        f = new TVQTPV(nullptr, OperacioTPV, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1024, 700);
        EXPECT_TRUE(ActivaFinestra(f));
        return f;
    }
    // Opens the quantity editor of row parFila, as the cursor reaching the cell does.
    void EditaQuantitat(int parFila)
    {
        f->Reixa->setFocus();
        f->Reixa->SetRow(parFila);
        f->Reixa->SetCol(f->Dades().kColTPVQuantitat);
        f->Reixa->EntraACellActual();
    }
    TVQTPV* f = nullptr;
};

}  // namespace

TEST_P(BasculaTPV, TheMarkedSectionsAndTheLinesThatAreWeighed)
{
    Obre();
    EXPECT_EQ(f->LlistaSeccionsPesAutomatic, QStringList{"100"});
    // Without a scale no line is weighed.
    EXPECT_FALSE(f->CalFerLecturaAutomaticaBascula(QStringLiteral("A1")));
    f->Dades().TeBascula = true;
    const struct {
        const char* codi;
        bool pesa;
    } casos[] = {
        {"A1", true},        // section 100
        {" A3 ", true},      // section 100, typed with blanks
        {"A2", false},       // section 200, marked "N"
        {"0", false},        // the free line
        {"NOEXISTE", false}, // no article
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(f->CalFerLecturaAutomaticaBascula(QString::fromLatin1(c.codi)), c.pesa) << c.codi;
    // A section marked later is weighed once the lines are entered again.
    Executa("UPDATE KDSEC SET OBSERVACIO='BASCULA_LECTURA_AUTOMATICA=S' WHERE S_NUMERO=200");
    f->CarregaLlistaSeccionsPesAutomatic();
    EXPECT_EQ(f->LlistaSeccionsPesAutomatic, (QStringList{"100", "200"}));
    EXPECT_TRUE(f->CalFerLecturaAutomaticaBascula(QStringLiteral("A2")));
}

TEST_P(BasculaTPV, TheQuantityOfAWeighedLineIsReadFromTheScale)
{
    PeerTCP bascula([](const QByteArray& linia) { return linia == "#WL#" ? QByteArray("#1#01250#") : QByteArray("#OK#"); });
    Obre();
    tZ72Bascula* b = tZ72Bascula::InicialitzaAmb(nullptr, QStringLiteral("MDIBAL CMD"),
                                                 QStringLiteral("127.0.0.1:%1:1000").arg(bascula.Port()));
    ASSERT_TRUE(b->EstaConnectada());
    f->Dades().TeBascula = true;
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    int lectures = 0;
    QObject context;
    QObject::connect(b, &tZ72Bascula::LecturaAcabada, &context, [&lectures] { ++lectures; });
    // A wine (not weighed), then a steak (weighed): only the steak's editor gets a weight.
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A2")));
    EditaQuantitat(0);
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    ASSERT_TRUE(f->EscriuCella(f->Dades().kColTPVQuantitat, 0, QStringLiteral("1")));
    ASSERT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A1")));
    EditaQuantitat(1);
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    const QString pes = QStringLiteral("1") + DonaSeparadorDecimal() + QStringLiteral("250");
    EXPECT_TRUE(Espera([&] { return lectures >= 1; }, 10000));
    EXPECT_EQ(lectures, 1);
    EXPECT_EQ(f->Reixa->InplaceEdit()->text(), pes);
    // The scale was asked once, and shown the steak's description and price.
    const QList<QByteArray> rebut = bascula.Rebut();
    EXPECT_EQ(rebut.count("#WL#"), 1);
    EXPECT_TRUE(rebut.contains("#IN#ENTRECOT#")) << QByteArrayList(rebut).join('|').constData();
}

EMPRESA_PROVA_MOTORS(BasculaTPV);
