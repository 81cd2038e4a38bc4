// The customer window of the keyboard sale window: a customer of the file is read with his kind
// of document, series and discounts; unknown and blocked customers are refused; a walk-in
// customer is typed by hand; accept writes the document (stored at once) and a new telephone,
// Esc changes nothing.
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPV.Posicions.h"
#include "VQ.Operacions.TPV3F.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Finestres.Busca.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Answers the search window when it comes up with OK on the row it opens on, keeping its value.
class TriaBusca {
public:
    TriaBusca()
    {
        fTimer.setInterval(20);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<TZ72FinestraBuscar*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || !w->DBGrid->Model()->Active())
                return;
            // The cashier reads the list once it has settled on the value it was opened with.
            if (++fVoltes < 10)
                return;
            fTimer.stop();
            Tria = w->ValorResultat().trimmed();
            w->BotoSpeedINTClick();
        });
        fTimer.start();
    }
    QString Tria;

private:
    QTimer fTimer;
    int fVoltes = 0;
};

class ClientTPV : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa("UPDATE KDCLI SET C_SER_FAC='B', C_DOMICIL='C/ MAYOR 1' WHERE C_NUMERO=5");
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN,C_CRED_CON) "
                "VALUES (7,'MOROSO',0,1,'A',0,-1)");
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN,C_TELEFONO) "
                "VALUES (8,'HOTEL SOL',0,1,'A',0,'971000000')");
    }
    void TearDown() override
    {
        delete f;
        f = nullptr;
        VendaTPVProva::TearDown();
    }
    void Obre()
    {
        f = new TVQTPV(nullptr, OperacioTPV, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1024, 700);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        Processa();
        ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
        ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
        f->PersonesEnter();
        ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
        f->PosaPosicio(epReixaCodi);
        f->BotoFINClick();
        ASSERT_EQ(f->Posicio(), epBotons);
        ASSERT_EQ(f->TextBoto2Lin(0), tpvtext::Client);
    }
    // Opens the customer window from its button; parFeina works on it while it is open.
    int ObreClient(const std::function<void(TVQTPV3F*)>& parFeina)
    {
        bool vist = false;
        QTimer::singleShot(50, [&] {
            auto* w = qobject_cast<TVQTPV3F*>(QApplication::activeModalWidget());
            if (!w) {
                ADD_FAILURE() << "the customer window is not open";
                return;
            }
            vist = true;
            parFeina(w);
            if (QApplication::activeModalWidget() == w)
                w->BotoESCClick();
        });
        const int r = f->ObreFinestraClient();
        EXPECT_TRUE(vist);
        return r;
    }
    QString Capcalera(const char* camp)
    {
        return Valor(QStringLiteral("SELECT %1 FROM KDTPV WHERE V_MESA=5").arg(QString::fromLatin1(camp))).toString().trimmed();
    }
    TVQTPV* f = nullptr;
};

}  // namespace

TEST_P(ClientTPV, ACustomerOfTheFileIsReadCheckedAndWrittenIntoTheDocument)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Obre();
    QStringList vist;
    const int r = ObreClient([&](TVQTPV3F* w) {
        EXPECT_EQ(w->NumClient->text(), "0");
        EXPECT_EQ(w->Venedor->text(), "3");
        EXPECT_EQ(w->NomVenedor->text(), "PEPE");
        EXPECT_EQ(w->TipusDocument->count(), 22);  // no delivery note for customer 0
        // Unknown and blocked customers are refused with a message; the number goes back.
        for (const char* n : {"99", "7"}) {
            w->NumClient->setText(QString::fromLatin1(n));
            EXPECT_FALSE(w->NumClientValida());
            EXPECT_EQ(w->NumClient->text(), "0");
        }
        EXPECT_EQ(respostes.Textos.size(), 2) << respostes.Textos.join(u'|').toStdString();
        w->NumClient->setText(QStringLiteral("5"));
        ASSERT_TRUE(w->NumClientValida());
        vist << w->NomClient->text() << w->DomiciliClient->text() << w->TipusDocument->currentText() << w->Dto->text()
             << QString::number(w->NomClient->isEnabled()) << QString::number(w->TelefonClient->isEnabled());
        w->TelefonClient->setText(QStringLiteral("600111222"));
        w->Accepta(1);
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(vist, (QStringList{"BAR PACO", "C/ MAYOR 1", "B - Factura serie B", "10", "0", "1"}));
    const tVQTPC_DadesEmp& d = f->Dades().DadesEmpresa;
    EXPECT_EQ(d.Numero, 5);
    EXPECT_EQ(d.TipusOperacio, etdTPV_Factura);
    EXPECT_EQ(d.SerieFactura, "B");
    EXPECT_EQ(d.Dto, Mn("10"));
    // The sale window shows it, and the stored document already has it.
    EXPECT_EQ(f->EditNumeroClient->text(), "5");
    EXPECT_EQ(f->NomTipusDocument->text(), "Factura");
    EXPECT_TRUE(f->PanelClient->text().contains(QStringLiteral("BAR PACO")));
    EXPECT_EQ(Capcalera("V_CLIENTE"), "5");
    EXPECT_EQ(Capcalera("V_TIP_DOC"), "F");
    EXPECT_EQ(Capcalera("V_SER_FAC"), "B");
    EXPECT_EQ(Valor("SELECT C_TELEFONO FROM KDCLI WHERE C_NUMERO=5").toString().trimmed(), "600111222");
    EXPECT_EQ(f->Posicio(), epBotons);
    EXPECT_FALSE(f->TeBloqueig());
}

TEST_P(ClientTPV, AWalkInCustomerIsTypedByHandAndEscChangesNothing)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Obre();
    const QString total = f->TextPeu(QStringLiteral("ImportTotal"));
    // Esc after changing fields: the document is as it was.
    EXPECT_NE(ObreClient([](TVQTPV3F* w) {
                  w->NumClient->setText(QStringLiteral("8"));
                  w->NumClientValida();
                  // A registered customer with a telephone: it is not typed over.
                  EXPECT_FALSE(w->TelefonClient->isEnabled());
                  EXPECT_EQ(w->TipusDocument->currentText().left(1), "2");
              }),
              1);
    EXPECT_EQ(f->Dades().DadesEmpresa.Numero, 0);
    EXPECT_EQ(Capcalera("V_CLIENTE"), "0");

    // Customer 0 with a name and address typed by hand, kept a ticket: its discounts stay blank.
    EXPECT_EQ(ObreClient([](TVQTPV3F* w) {
                  EXPECT_TRUE(w->NomClient->isEnabled());
                  w->NomClient->setText(QStringLiteral("JUAN PEREZ"));
                  w->DomiciliClient->setText(QStringLiteral("C/ SOL 2"));
                  w->RefrescaPosicio(epTPT3Dto);
                  EXPECT_FALSE(w->Dto->isEnabled());
                  w->Accepta(1);
              }),
              1);
    EXPECT_EQ(f->Dades().DadesEmpresa.Empresa, "JUAN PEREZ");
    EXPECT_EQ(f->Dades().DadesEmpresa.TipusOperacio, etdTPV_Ticket);
    EXPECT_EQ(Capcalera("V_NOMBRE"), "JUAN PEREZ");
    EXPECT_EQ(Capcalera("V_DOMICILI"), "C/ SOL 2");
    EXPECT_EQ(f->TextPeu(QStringLiteral("ImportTotal")), total);
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(u'|').toStdString();
}

TEST_P(ClientTPV, TheKindListOffersTheDeliveryNoteOnlyToACustomer)
{
    const QStringList zero = ItemsTipusDocumentClientTPV(0);
    const QStringList cinc = ItemsTipusDocumentClientTPV(5);
    ASSERT_EQ(zero.size(), 22);
    ASSERT_EQ(cinc.size(), 23);
    EXPECT_EQ(ItemTipusDocumentClientTPV(cinc, etdTPV_Albara, QString()), 1);
    EXPECT_EQ(ItemTipusDocumentClientTPV(zero, etdTPV_Albara, QString()), -1);
    EXPECT_EQ(ItemTipusDocumentClientTPV(zero, etdTPV_Ticket, QStringLiteral("B")), 0);
    EXPECT_EQ(ItemTipusDocumentClientTPV(cinc, etdTPV_Factura, QStringLiteral("u")), 22);
    EXPECT_EQ(ItemTipusDocumentClientTPV(cinc, etdTPV_Factura, QString()), -1);
}

EMPRESA_PROVA_MOTORS(ClientTPV);

TEST_P(ClientTPV, F3SearchesTheCustomerAndTheWaiterOfTheFieldItIsOn)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Obre();
    QStringList vist;
    ObreClient([&](TVQTPV3F* w) {
        // Let the window settle (its start moves the focus once it is shown).
        QTest::qWait(100);
        // On the number: the customers, from the number typed; the one picked is read.
        w->NumClient->setFocus();
        w->RefrescaPosicio(epTPT3Numero);
        ASSERT_TRUE(w->BotoF3->isVisible());
        ASSERT_TRUE(w->BotoF3->isEnabled());
        w->NumClient->setText(QStringLiteral("8"));
        {
            TriaBusca busca;
            w->BotoF3->click();
            vist << busca.Tria << w->NumClient->text() << w->NomClient->text();
        }
        // The discounts have no search.
        w->Dto->setFocus();
        w->RefrescaPosicio(epTPT3Dto);
        EXPECT_FALSE(w->BotoF3->isEnabled());
        // On the waiter: the waiters; the name follows.
        w->Venedor->setFocus();
        w->RefrescaPosicio(epTPT3Venedor);
        ASSERT_TRUE(w->BotoF3->isEnabled());
        w->Venedor->setText(QStringLiteral("3"));
        {
            TriaBusca busca;
            w->BotoF3->click();
            vist << busca.Tria << w->Venedor->text() << w->NomVenedor->text();
        }
    });
    EXPECT_EQ(vist, (QStringList{"8", "8", "HOTEL SOL", "3", "3", "PEPE"}));
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(u'|').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
