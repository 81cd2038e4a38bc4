// The point-of-sale journey of delivery notes: the cashier opens Procesos > TPV, takes table 5,
// enters lines and parks them, gives the table a customer of the file in the customer window (the
// document becomes his delivery note), delivers it with End and frees the table; then takes table
// 6 and charges it to a hotel room through the hotel program (a small script stands in for it):
// the document becomes the guest's delivery note, End delivers it and charges the room, freeing
// the table hands its lines to the hotel as consumption.
#include "Recorregut.h"

#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPV3F.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTest>

using namespace journey;

namespace {

QVariant Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}

bool Mestres()
{
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
    const char* sentencies[] = {
        "UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0) MATCHING (S_NUMERO)",
        "UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'COCINA',1) MATCHING (S_NUMERO)",
        "UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (200,'BEBIDAS',2) MATCHING (S_NUMERO)",
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('0','',0) MATCHING (A_CODIGO)",
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
        "('A1','ENTRECOT',100,2,18,'') MATCHING (A_CODIGO)",
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
        "('A2','VINO TINTO',200,2,4,'') MATCHING (A_CODIGO)",
        "UPDATE OR INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (3,'PEPE') MATCHING (V_NUMERO)",
        "UPDATE OR INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN) VALUES "
        "(0,'CONTADO',9,1,'A',0) MATCHING (C_NUMERO)",
        "UPDATE OR INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN) VALUES "
        "(7,'CATERING SOL',0,1,'A',0) MATCHING (C_NUMERO)",
        "UPDATE OR INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT,M_PERSONAS) VALUES "
        "('M',1,5,0,'T',4) MATCHING (M_TIPO_REG,M_NUMERO)",
        "UPDATE OR INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT,M_PERSONAS) VALUES "
        "('M',1,6,0,'T',2) MATCHING (M_TIPO_REG,M_NUMERO)",
    };
    for (const char* s : sentencies)
        if (!c.ExecSQL(QString::fromLatin1(s))) {
            ADD_FAILURE() << s << ": " << c.LastError().toString().toStdString();
            return false;
        }
    c.Commit();
    GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
    return true;
}

// The hotel program of this workstation, and the hotel company as the point-of-sale settings keep it.
void InstallaHotel(const QString& arrel)
{
    const QString carpeta = QDir(arrel).filePath(QStringLiteral("hotel"));
    QDir().mkpath(carpeta);
    const QString script = carpeta + QStringLiteral("/hotelprog");
    QFile s(script);
    if (!s.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "hotel script";
        return;
    }
    s.write("#!/bin/sh\n"
            "d=$(dirname \"$0\")\n"
            "echo \"$@\" >> \"$d/args.log\"\n"
            "f=''\n"
            "for a in \"$@\"; do case \"$a\" in -f*) f=\"${a#-f}\";; esac; done\n"
            "printf '<-HAB: 214\\r\\n<-CLI: 31\\r\\n<-NOM: SRA. VIDAL\\r\\n' >> \"$f\"\n");
    s.close();
    s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSettings ini(QDir(arrel).filePath(QStringLiteral("QUORVA.INI")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Hotel/Programa"), script);
    ini.sync();
    QDomDocument doc;
    PreparaDocumentXML(doc);
    QDomElement dialeg = doc.createElement(QStringLiteral("DIALOGO"));
    doc.appendChild(dialeg);
    QDomElement controls = doc.createElement(QStringLiteral("controles"));
    dialeg.appendChild(controls);
    for (const auto& [nom, valor] : {std::pair{"NUMERO_EMPRESA", "2"}, std::pair{"RUTA_EMPRESA", "/datos/hotel"}}) {
        QDomElement e = doc.createElement(QStringLiteral("edit"));
        QDomElement n = doc.createElement(QStringLiteral("nombre"));
        n.appendChild(doc.createTextNode(QString::fromLatin1(nom)));
        QDomElement t = doc.createElement(QStringLiteral("text"));
        t.appendChild(doc.createTextNode(QString::fromLatin1(valor)));
        e.appendChild(n);
        e.appendChild(t);
        controls.appendChild(e);
    }
    GravaConfiguracioXML(3, QStringLiteral("IDDLG_VQTPCO"), QString(), GLOB().ThreadPrincipal.get(), doc);
}

void Tecleja(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QString Estat(int taula)
{
    return Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=%1").arg(taula)).toString();
}

TEST_F(Journey, ATableBecomesACustomerDeliveryNoteAndAnotherIsChargedToAHotelRoom)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    const QString arrel = root.path();
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!Mestres()) {
            main.close();
            return;
        }
        InstallaHotel(arrel);
        QMdiSubWindow* sub = OpenByOperation(main, OperacioTPV);
        auto* f = sub ? qobject_cast<TVQTPV*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the sale window did not open";
            main.close();
            return;
        }
        auto omple = [&](int taula) {
            Tecleja(f->EditNumeroTaula, QString::number(taula));
            WaitFor([f] { return HoldsTheFocus(f->EditNumeroCambreroVenedor); });
            Tecleja(f->EditNumeroCambreroVenedor, QStringLiteral("3"));
            QTest::keyClick(f->EditPersones, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
            EXPECT_TRUE(f->EscriuCella(5, 0, QStringLiteral("2")));
            EXPECT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A2")));
            QCoreApplication::processEvents();
            f->PosaPosicio(epReixaCodi);
            ScriptedUser::Click(f, QStringLiteral("BotoFIN"));
            WaitFor([f] { return f->Posicio() == epBotons; });
        };

        // Table 5 for a customer: the customer window from the bar, customer 7 typed and accepted.
        omple(5);
        user.Expect(QStringLiteral("VQTPV3F"), [&user, &vist](QWidget* w) {
            auto* c = qobject_cast<TVQTPV3F*>(w);
            if (!c)
                return;
            c->NumClient->setText(QStringLiteral("7"));
            c->NumClientValida();
            vist << c->NomClient->text() << c->TipusDocument->currentText().left(1);
            user.Picture(c, QStringLiteral("customer"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        ScriptedUser::Click(f, QStringLiteral("Boto2LinA"));
        WaitFor([f] { return f->NomTipusDocument->text() == QStringLiteral("Albarán"); });
        vist << f->NomTipusDocument->text()
             << Valor(QStringLiteral("SELECT V_CLIENTE FROM KDTPV WHERE V_MESA=5")).toString();
        user.Picture(sub, QStringLiteral("delivery-note"));
        // End delivers it: posted as a delivery note, the table stays paid until freed.
        ScriptedUser::Click(f, QStringLiteral("BotoFIN"));
        WaitFor([] { return Estat(5) == u"C"; });
        vist << Estat(5) << Valor(QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2'")).toString();
        ScriptedUser::Click(f, QStringLiteral("BotoSUP"));
        WaitFor([] { return Estat(5).isEmpty(); });

        // Table 6 charged to a room: the hotel program answers room 214, guest 31.
        omple(6);
        vist << QString::number(f->TextBoto2Lin(1) == tpvtext::Habitacio);
        ScriptedUser::Click(f, QStringLiteral("Boto2LinB"));
        WaitFor([] { return Valor(QStringLiteral("SELECT V_CLI_HOT FROM KDTPV WHERE V_MESA=6")).toInt() == 31; });
        vist << Valor(QStringLiteral("SELECT V_TIP_DOC FROM KDTPV WHERE V_MESA=6")).toString()
             << Valor(QStringLiteral("SELECT V_HABITACI FROM KDTPV WHERE V_MESA=6")).toString().trimmed()
             << f->PanelClient->text().section(u'\n', 0, 0);
        user.Picture(sub, QStringLiteral("room"));
        ScriptedUser::Click(f, QStringLiteral("BotoFIN"));
        WaitFor([] { return Estat(6) == u"C"; });
        vist << Estat(6);
        ScriptedUser::Click(f, QStringLiteral("BotoSUP"));
        WaitFor([] { return Estat(6).isEmpty(); });
        vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4'")).toString();
        QFile args(QDir(arrel).filePath(QStringLiteral("hotel/args.log")));
        vist << (args.open(QIODevice::ReadOnly) ? QString::number(args.readAll().count('\n')) : QStringLiteral("-"));
        user.Picture(sub, QStringLiteral("freed"));
        // Both delivery notes went to the printer, which this workstation lacks: the queue is given
        // time to report them, and the program is then left without its question about the queue.
        WaitFor([] { return !TZ72MainF::OnTreballsCuaImpressio || TZ72MainF::OnTreballsCuaImpressio() == 0; }, 60000);
        sub->close();
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    ASSERT_EQ(vist.size(), 13) << vist.join(u'|').toStdString();
    EXPECT_EQ(vist.at(0), "CATERING SOL");
    EXPECT_EQ(vist.at(1), "2");  // his kind: delivery note
    EXPECT_EQ(vist.at(2), "Albarán");
    EXPECT_EQ(vist.at(3), "7");
    EXPECT_EQ(vist.at(4), "C");
    EXPECT_EQ(vist.at(5), "2");
    EXPECT_EQ(vist.at(6), "1");  // the room command is offered
    EXPECT_EQ(vist.at(7), "A");
    EXPECT_EQ(vist.at(8), "214");
    EXPECT_EQ(vist.at(9), "SRA. VIDAL");
    EXPECT_EQ(vist.at(10), "C");
    EXPECT_EQ(vist.at(11), "2");  // the guest's two lines are the hotel's consumption
    EXPECT_EQ(vist.at(12), "2");  // the hotel program ran twice: the charge and the delivery
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

}  // namespace
