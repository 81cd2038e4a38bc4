// Delivery notes and the hotel room charge from the keyboard sale window: the document-type
// dialog and its drop-down, the room command against a small script standing in for the hotel
// program (the document becomes the guest's delivery note), End delivering it (posted, charged
// to the room while printing) and freeing the table turning it into the hotel's consumption.
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPV2F.h"
#include "VQ.Operacions.TPV.Posicions.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Finestres.Tractament.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {

class AlbaransTPV : public VendaTPVProva {
protected:
    void TearDown() override
    {
        delete f;
        f = nullptr;
        VendaTPVProva::TearDown();
    }
    TVQTPV* Obre()
    {
        f = new TVQTPV(nullptr, OperacioTPV, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1024, 700);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        Processa();
        return f;
    }
    // Table 5 taken by waiter 3 with two lines, parked: the window waits on the bar.
    void TaulaAmbLinies()
    {
        ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
        ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
        f->PersonesEnter();
        ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
        ASSERT_TRUE(f->EscriuCella(5, 0, QStringLiteral("2")));
        ASSERT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A2")));
        f->PosaPosicio(epReixaCodi);
        f->BotoFINClick();
        ASSERT_EQ(f->Posicio(), epBotons);
        // Loaded again, as a waiter comes back to the table.
        f->BotoINTClick();
        ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
        ASSERT_EQ(f->Posicio(), epBotons);
    }
    // The hotel program: a script that logs its arguments, keeps what it was sent and appends
    // the answers of answers.txt; the hotel company as the point-of-sale settings store it.
    void InstallaHotel()
    {
        carpeta = root.file(QStringLiteral("hotel"));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString script = carpeta + QStringLiteral("/hotelprog");
        QFile s(script);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\n"
                "d=$(dirname \"$0\")\n"
                "echo \"$@\" >> \"$d/args.log\"\n"
                "f=''\n"
                "for a in \"$@\"; do case \"$a\" in -f*) f=\"${a#-f}\";; esac; done\n"
                "cat \"$f\" >> \"$d/sent.txt\"\n"
                "if [ -e \"$d/answers.txt\" ]; then cat \"$d/answers.txt\" >> \"$f\"; fi\n");
        s.close();
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSettings ini(root.file(QStringLiteral("QUORVA.INI")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Hotel/Programa"), script);
        ini.sync();
        QDomDocument doc;
        PreparaDocumentXML(doc);
        QDomElement arrel = doc.createElement(QStringLiteral("DIALOGO"));
        doc.appendChild(arrel);
        QDomElement controls = doc.createElement(QStringLiteral("controles"));
        arrel.appendChild(controls);
        for (const auto& [nom, valor] : {std::pair{"NUMERO_EMPRESA", "7"}, std::pair{"RUTA_EMPRESA", "/datos/hotel"}}) {
            QDomElement e = doc.createElement(QStringLiteral("edit"));
            QDomElement n = doc.createElement(QStringLiteral("nombre"));
            n.appendChild(doc.createTextNode(QString::fromLatin1(nom)));
            QDomElement t = doc.createElement(QStringLiteral("text"));
            t.appendChild(doc.createTextNode(QString::fromLatin1(valor)));
            e.appendChild(n);
            e.appendChild(t);
            controls.appendChild(e);
        }
        GravaConfiguracioXML(3, QStringLiteral("IDDLG_VQTPCO"), QString(), &context, doc);
    }
    void Respostes(const QByteArray& text)
    {
        QFile a(carpeta + QStringLiteral("/answers.txt"));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(text);
    }
    QString Llegeix(const char* nom) const
    {
        QFile l(carpeta + u'/' + QString::fromLatin1(nom));
        return l.open(QIODevice::ReadOnly) ? QString::fromLatin1(l.readAll()) : QString();
    }
    QString Capcalera(const char* camp)
    {
        const QVariant v = Valor(QStringLiteral("SELECT %1 FROM KDTPV WHERE V_MESA=5").arg(QString::fromLatin1(camp)));
        return v.isNull() ? QStringLiteral("-") : v.toString().trimmed();
    }
    TVQTPV* f = nullptr;
    QString carpeta;
};

}  // namespace

TEST_P(AlbaransTPV, TheDocumentTypeListFollowsTheCustomerAndTheSeries)
{
    struct Cas {
        int client;
        tTipusDocumentTPV tipus;
        const char* serie;
        int items;
        const char* triat;  // value of the preselected item
    };
    const Cas casos[] = {
        {0, etdTPV_Ticket, "", 22, "1"},       // no delivery note without a customer
        {5, etdTPV_Ticket, "", 23, "1"},
        {5, etdTPV_Albara, "", 23, "2"},
        {0, etdTPV_Albara, "C", 22, "C"},      // a delivery note without customer: its series' invoice
        {0, etdTPV_Albara, "", 22, "A"},
        {5, etdTPV_Factura, "U", 23, "U"},
        {5, etdTPV_Factura, "Z", 23, "A"},     // outside A..U counts as A
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(testing::Message() << c.client << "/" << int(c.tipus) << "/" << c.serie);
        tVQTPC_DadesEmp d;
        d.Numero = c.client;
        d.TipusOperacio = c.tipus;
        d.SerieFactura = QString::fromLatin1(c.serie);
        const tTipusDocumentTPVLlista l = LlistaTipusDocumentTPV(d);
        ASSERT_EQ(l.Items.size(), c.items);
        ASSERT_EQ(l.Valors.size(), c.items);
        EXPECT_EQ(l.Valors.value(l.Seleccionat), QString::fromLatin1(c.triat));
        EXPECT_EQ(l.Items.last(), QStringLiteral("U - Factura serie U"));
    }
    // Applying an answer: kind, series and language; a ticket and a delivery note lose the series.
    tVQTPC_DadesEmp d;
    d.SerieFactura = QStringLiteral("B");
    AplicaTipusDocumentTPV(d, QStringLiteral("2"), 3);
    EXPECT_EQ(d.TipusOperacio, etdTPV_Albara);
    EXPECT_TRUE(d.SerieFactura.isEmpty());
    EXPECT_EQ(d.Idioma, 3);
    AplicaTipusDocumentTPV(d, QStringLiteral("D"), 0);
    EXPECT_EQ(d.TipusOperacio, etdTPV_Factura);
    EXPECT_EQ(d.SerieFactura, "D");
    AplicaTipusDocumentTPV(d, QStringLiteral("1"), 0);
    EXPECT_EQ(d.TipusOperacio, etdTPV_Ticket);
    EXPECT_TRUE(d.SerieFactura.isEmpty());
}

TEST_P(AlbaransTPV, TheDocumentTypeDialogMakesTheDocumentADeliveryNoteOrAnInvoice)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Obre();
    TaulaAmbLinies();
    f->Dades().DadesEmpresa.Numero = 5;
    struct Pas {
        const char* valor;  // chosen in the drop-down; nullptr: Esc
        tTipusDocumentTPV tipus;
        const char* nom;
    };
    const Pas passos[] = {{"2", etdTPV_Albara, "Albarán"}, {nullptr, etdTPV_Albara, "Albarán"},
                          {"C", etdTPV_Factura, "Factura"}, {"1", etdTPV_Ticket, "Ticket"}};
    for (const Pas& p : passos) {
        SCOPED_TRACE(p.valor ? p.valor : "Esc");
        bool vist = false;
        QTimer::singleShot(50, [&] {
            auto* d = qobject_cast<TZ72TRARF*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            vist = true;
            if (!p.valor) {
                d->BotoESCClick();
                return;
            }
            auto* combo = d->FinestraOpcions->findChild<tZ72ComboBox*>(QStringLiteral("Tipus"));
            ASSERT_TRUE(combo);
            const int i = combo->ItemsFitxer().indexOf(QString::fromLatin1(p.valor));
            ASSERT_GE(i, 0);
            combo->setCurrentIndex(i);
            d->BotoINTClick();
        });
        EXPECT_EQ(f->ObreDialegTipusDocument(), p.valor != nullptr);
        Processa();
        EXPECT_TRUE(vist);
        EXPECT_EQ(f->Dades().DadesEmpresa.TipusOperacio, p.tipus);
        EXPECT_EQ(f->NomTipusDocument->text(), QString::fromUtf8(p.nom));
    }
    EXPECT_TRUE(f->Dades().DadesEmpresa.SerieFactura.isEmpty());
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(u'|').toStdString();
}

TEST_P(AlbaransTPV, WithoutTheHotelProgramTheRoomCommandIsNotOffered)
{
    Obre();
    TaulaAmbLinies();
    EXPECT_NE(f->TextBoto2Lin(1), tpvtext::Habitacio);
}

TEST_P(AlbaransTPV, ARoomChargeMakesAGuestDeliveryNoteDeliveredAndConsumed)
{
    InstallaHotel();
    RespostesMissatges respostes({QStringLiteral("Si")}, QStringLiteral("Aceptar"));
    Obre();
    TaulaAmbLinies();
    const QString total = f->TextPeu(QStringLiteral("ImportTotal"));
    ASSERT_EQ(f->TextBoto2Lin(1), tpvtext::Habitacio);
    EXPECT_TRUE(f->Boto2LinB->isEnabled());
    Respostes("<-HAB: 105\r\n<-CLI: 42\r\n<-NOM: SR. GARCIA\r\n");
    f->ClickBoto2Lin(1);
    // The table's document is now the guest's delivery note, stored as such.
    EXPECT_EQ(f->Dades().DadesEmpresa.TipusOperacio, etdTPV_Albara);
    EXPECT_EQ(f->NomTipusDocument->text(), QStringLiteral("Albarán"));
    EXPECT_TRUE(f->PanelClient->text().contains(QStringLiteral("SR. GARCIA")));
    EXPECT_EQ(Capcalera("V_TIP_DOC"), "A");
    EXPECT_EQ(Capcalera("V_CLI_HOT"), "42");
    EXPECT_EQ(Capcalera("V_HABITACI"), "105");
    EXPECT_EQ(Capcalera("V_NOMBRE"), "SR. GARCIA");
    EXPECT_EQ(Capcalera("V_CLIENTE"), "0");
    EXPECT_EQ(f->Posicio(), epBotons);
    const QString primer = Llegeix("sent.txt");
    EXPECT_TRUE(primer.contains(QStringLiteral("->TAU: 5\r\n"))) << primer.toStdString();
    EXPECT_FALSE(primer.contains(QStringLiteral("->BLQ")));

    // End delivers it: posted as a delivery note, stored paid, charged to the room while printing.
    f->BotoFINClick();
    EXPECT_EQ(Capcalera("V_ESTADO"), "C");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2'").toInt(), 2);
    const QString segon = Llegeix("sent.txt").mid(primer.size());
    EXPECT_TRUE(segon.contains(QStringLiteral("->CLI: 42\r\n"))) << segon.toStdString();
    EXPECT_TRUE(segon.contains(QStringLiteral("->BLQ: 1\r\n"))) << segon.toStdString();
    const QStringList crides = Llegeix("args.log").split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(crides.size(), 2);
    EXPECT_FALSE(crides.at(0).contains(QStringLiteral("-h")));
    EXPECT_TRUE(crides.at(1).contains(QStringLiteral("-h")));
    EXPECT_EQ(f->Posicio(), epBotons);
    EXPECT_EQ(f->TextPeu(QStringLiteral("ImportTotal")), total);

    // Freeing the table: no question for a delivered note; its lines become the hotel's consumption.
    f->BotoSUPClick();
    EXPECT_EQ(Capcalera("V_ESTADO"), "-");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2'").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4'").toInt(), 2);
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(u'|').toStdString();
}

TEST_P(AlbaransTPV, ADeliveryNoteWithoutCustomerOrGuestIsRefusedAndNothingIsPosted)
{
    InstallaHotel();
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Obre();
    TaulaAmbLinies();
    // The hotel program gives a room but no guest.
    Respostes("<-HAB: 210\r\n");
    f->ClickBoto2Lin(1);
    ASSERT_EQ(f->Dades().DadesEmpresa.TipusOperacio, etdTPV_Albara);
    f->BotoFINClick();
    EXPECT_EQ(respostes.Textos.size(), 1);
    EXPECT_EQ(Capcalera("V_ESTADO"), "");  // still occupied
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN").toInt(), 0);
    EXPECT_EQ(f->Posicio(), epBotons);
    // A hotel program that answers nothing changes nothing.
    Respostes("");
    f->Dades().DadesEmpresa.TipusOperacio = etdTPV_Ticket;
    f->ClickBoto2Lin(1);
    EXPECT_EQ(f->Dades().DadesEmpresa.TipusOperacio, etdTPV_Ticket);
}

EMPRESA_PROVA_MOTORS(AlbaransTPV);
