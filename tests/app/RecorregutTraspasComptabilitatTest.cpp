// The accounting transfer journey: a company with two March invoices and a collected receipt,
// and the stand-in accounting complement installed. From Procesos > Traspaso a contabilidad the
// user transfers the month to a folder, chosen in the file dialog the run opens, then (the
// documents pending again) by mail under a password, which puts the sealed archive in the
// correspondence window (closed unsent: nothing marked), then to the complement, which checks the
// file. Each delivery marks the documents transferred and says so; the complement never sees the
// password.
#include "Recorregut.h"

#include "Z72.Controls.ComboDiscs.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.Correspondencia.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiSubWindow>

using namespace journey;

namespace {

int Pendents()
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                 QStringLiteral("SELECT (SELECT COUNT(*) FROM KDFAC WHERE F_STATUS=1) + (SELECT COUNT(*) FROM KDREV WHERE "
                                "R_STATUS=1) FROM KDINI"));
    if (!q.Open() || q.Eof())
        return -1;
    const int n = q.Value(0).toInt();
    q.Close();
    return n;
}

bool InsereixDades(int any)
{
    const QDate marc(any, 3, 10);
    return Executa(QStringLiteral("UPDATE KDINI SET I_CNT_GFAC='V', I_CNT_GREB='V', I_CNT_VEN='N', I_SCVEIVA=47700000"))
           && Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_NIF,C_CL_IVA,C_RIESGO,C_IMPAGADO) "
                                     "VALUES (1,'HOTEL SOL','Hotel Sol, S.A.','A58818501','D',0,0)"))
           && Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_STATUS,F_NUM_CLI,F_SBC_CLPR,"
                                     "F_NOM_CLPR,F_B_IMPO1,F_T_IVA1,F_IMP_IVA1,F_IMP_IVA,F_IMP_DEP1,F_TOTAL,F_FOR_PAGO) VALUES "
                                     "('C','A',:n,:d,1,1,43000001,'Hotel Sol',:b,21,:i,:i,:b,:t,'0100000')"),
                      {{QStringLiteral("n"), 1}, {QStringLiteral("d"), marc}, {QStringLiteral("b"), 100},
                       {QStringLiteral("i"), 21}, {QStringLiteral("t"), 121}})
           && Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_STATUS,F_NUM_CLI,F_SBC_CLPR,"
                                     "F_NOM_CLPR,F_B_IMPO1,F_T_IVA1,F_IMP_IVA1,F_IMP_IVA,F_IMP_DEP1,F_TOTAL,F_FOR_PAGO) VALUES "
                                     "('C','A',2,:d,1,1,43000001,'Hotel Sol',50,10,5,5,50,55,'0100000')"),
                      {{QStringLiteral("d"), marc.addDays(5)}})
           && Executa(QStringLiteral("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,"
                                     "R_REM_BCO,R_VEN_REC,R_IMP_REC,R_IMP_COB,R_STATUS,R_NUM_VEN) VALUES "
                                     "('A',1,:d,1,1,'Hotel Sol',43000001,'0100',:d,121,121,1,0)"),
                      {{QStringLiteral("d"), marc}});
}

// Picks the destination whose code starts the item.
bool TriaDesti(QWidget* w, const QString& codi)
{
    auto* c = w->findChild<TZ72ComboDiscs*>(QStringLiteral("DestinoContabilizacion"));
    if (!c)
        return false;
    const QStringList items = c->Items();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).startsWith(codi)) {
            c->setCurrentIndex(int(i));
            QCoreApplication::processEvents();
            return true;
        }
    return false;
}

void Posa(QWidget* w, const char* nom, const QString& valor)
{
    if (auto* e = w->findChild<tZ72Edit*>(QString::fromLatin1(nom)))
        e->SetTextSenseFormat(valor);
    else
        ADD_FAILURE() << "no question " << nom;
}

TEST_F(Journey, AMonthIsTransferredToAFolderByMailAndToTheAccountingComplement)
{
    // The stand-in complement and its descriptor, where the destination list looks for them.
    const QString dades = testsupport::SourceDir() + QStringLiteral("/tests/data/comptabilitat/");
    ASSERT_TRUE(QFile::copy(dades + QStringLiteral("JXQ8PRJ.EXE"), root.file(QStringLiteral("JXQ8PRJ.EXE"))));
    QFile::setPermissions(root.file(QStringLiteral("JXQ8PRJ.EXE")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::copy(dades + QStringLiteral("JXCMP_Q8.XML"), root.file(QStringLiteral("JXCMP_Q8.XML"))));

    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString carpeta = root.file(QStringLiteral("MARZO.TXT"));
    QStringList vist;
    bool correu = false;
    QString fiMarc;
    user.AtMainWindow([&](TZ72MainF& main) {
        const int any = GLOB().ThreadPrincipal->Exercici().toInt();
        fiMarc = QDate(any, 3, 31).toString(QStringLiteral("dd/MM/yy"));
        if (!InsereixDades(any)) {
            main.close();
            return;
        }
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        const auto torna = [&] {
            Executa(QStringLiteral("UPDATE KDFAC SET F_STATUS=1"));
            Executa(QStringLiteral("UPDATE KDREV SET R_STATUS=1"));
        };
        const auto executa = [&](const QString& codi, const QString& arxiu, const QString& foto,
                                 const QString& contrasenya = QString()) {
            user.Expect(QStringLiteral("TZ72TRARF"), [&, codi, arxiu, foto, contrasenya](QWidget* w) {
                user.Inspect(w, foto);
                if (!TriaDesti(w, codi))
                    ADD_FAILURE() << "no destination " << codi.toStdString();
                if (!arxiu.isEmpty())
                    Posa(w, "ArchivoaGenerar", arxiu);
                if (!contrasenya.isEmpty())
                    Posa(w, "ContrasenaArchivo", contrasenya);
                Posa(w, "FechaLimite", fiMarc);
                user.Picture(w, foto);
                ScriptedUser::Click(w, QStringLiteral("BotoINT"));
            });
            if (codi == QLatin1String("9997"))
                // The folder, asked once the file is written: the file proposed is the answer's.
                user.Expect(QStringLiteral("QFileDialog"), [&, foto](QWidget* w) {
                    auto* d = static_cast<QFileDialog*>(w);
                    vist << QStringLiteral("asked:") + QFileInfo(d->selectedFiles().value(0)).fileName();
                    user.Picture(w, foto + QStringLiteral("-where"));
                    d->selectFile(carpeta);
                    static_cast<QDialog*>(d)->accept();
                });
            EXPECT_TRUE(TriggerWhenEnabled(main, 21065));
            WaitFor([&] { return user.ScriptDone() && QApplication::activeModalWidget() == nullptr; }, 60000);
        };

        // To a folder.
        executa(QStringLiteral("9997"), carpeta, QStringLiteral("transfer-folder"));
        vist << QStringLiteral("folder:%1:%2").arg(QFile::exists(carpeta)).arg(Pendents());
        torna();

        // By mail: the sealed archive goes to the correspondence window; closed unsent, nothing
        // is marked.
        executa(QStringLiteral("9999"), QStringLiteral("KDCNTA0001.TXT"), QStringLiteral("transfer-mail"),
                QStringLiteral("para la gestoría"));
        const QStringList arxius = QDir(root.path()).entryList({QStringLiteral("KD_*_CNT.ZQ8")});
        correu = TZ72Correspondencia::Finestra() != nullptr;
        if (correu) {
            user.Picture(&main, QStringLiteral("transfer-mail-window"));
            if (auto* sub = qobject_cast<QMdiSubWindow*>(TZ72Correspondencia::Finestra()->parentWidget()))
                sub->close();
        }
        vist << QStringLiteral("mail:%1:%2").arg(arxius.size()).arg(Pendents());
        torna();

        // To the accounting complement, which reads the file and ends well.
        executa(QStringLiteral("9900"), root.file(QStringLiteral("MARZO_Q8.TXT")), QStringLiteral("transfer-complement"));
        vist << QStringLiteral("complement:%1").arg(Pendents());
        main.close();
    });
    EXPECT_EQ(Start(user, {}, 240000), 0);

    EXPECT_EQ(vist.join(u','), QStringLiteral("asked:MARZO.TXT,folder:1:0,mail:1:3,complement:0"))
        << vist.join(u',').toStdString() << "\n" << user.Messages.join(u'\n').toStdString();
    // Each ending said what it did.
    const QString missatges = user.Messages.join(u'\n');
    for (const QString& t : {QStringLiteral("Se ha guardado el archivo de traspaso ") + QDir::toNativeSeparators(carpeta),
                             QStringLiteral("está preparado en la ventana de correspondencia"),
                             QStringLiteral("El complemento de contabilidad ha recibido el archivo")})
        EXPECT_TRUE(missatges.contains(t)) << t.toStdString() << "\n" << missatges.toStdString();
    EXPECT_TRUE(correu);
    QFile f(carpeta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linies = f.readAll().split('\n');
    EXPECT_EQ(linies.first(), QByteArray("VER012\r"));
    EXPECT_EQ(linies.size(), 1 + 3 + 3 + 2 + 1);  // header, two invoices, a receipt, the end
    QFile log(root.file(QStringLiteral("complemento.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray l = log.readAll();
    EXPECT_TRUE(l.contains("problems=\n")) << l.toStdString();
    EXPECT_TRUE(l.contains("lines=8 entries=3")) << l.toStdString();
    // Told where the main window is, to open over it.
    for (const char* s : {" /LEFT:", " /TOP:", " /CLIENTWIDTH:", " /CLIENTHEIGHT:"})
        EXPECT_TRUE(l.left(l.indexOf('\n')).contains(s)) << s << " " << l.toStdString();
    EXPECT_FALSE(l.left(l.indexOf("password=")).contains(kClau.toUtf8()));
    ExpectClean(user, {QStringLiteral("Se ha guardado el archivo de traspaso"), QStringLiteral("en la ventana de correspondencia"),
                       QStringLiteral("El complemento de contabilidad ha recibido")});
}

// A removable drive plugged in: a mount table and the kernel's removable flag of a folder of
// the test's own, which the destination list reads in place of the machine's. The user picks the
// drive, transfers the month and finds the file on it; the documents are marked transferred.
TEST_F(Journey, AMonthIsTransferredToARemovableDrive)
{
    const QString usb = root.file(QStringLiteral("USB"));
    const QString sys = root.file(QStringLiteral("sys"));
    const QString muntatges = root.file(QStringLiteral("mounts"));
    ASSERT_TRUE(QDir().mkpath(usb));
    ASSERT_TRUE(QDir().mkpath(sys + QStringLiteral("/class/block/sdz1")));
    {
        QFile r(sys + QStringLiteral("/class/block/sdz1/removable"));
        ASSERT_TRUE(r.open(QIODevice::WriteOnly));
        r.write("1\n");
        QFile m(muntatges);
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        m.write("/dev/root / ext4 rw 0 0\n/dev/sdz1 " + usb.toUtf8() + " vfat rw,nosuid 0 0\n");
    }
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString llista, abans, despres;
    user.AtMainWindow([&](TZ72MainF& main) {
        const int any = GLOB().ThreadPrincipal->Exercici().toInt();
        if (!InsereixDades(any)) {
            main.close();
            return;
        }
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        abans = QString::number(Pendents());
        user.Expect(QStringLiteral("TZ72TRARF"), [&, any](QWidget* w) {
            auto* c = w->findChild<TZ72ComboDiscs*>(QStringLiteral("DestinoContabilizacion"));
            if (c == nullptr) {
                ADD_FAILURE() << "no destination list";
                return;
            }
            // The drive arrives: the list is built again from the table.
            c->ArrelSistema = sys;
            c->SetFitxerMuntatges(muntatges);
            c->ConstrueixLlista();
            QStringList unitats;
            for (const QString& i : c->Items())
                if (DonaCodiItemDiscs(i) < 9900 && !DonaArrelItemDiscs(i).isEmpty())
                    unitats << DonaArrelItemDiscs(i);
            llista = unitats.join(u',');
            if (!TriaDesti(w, QStringLiteral("0001020") + usb))
                ADD_FAILURE() << "the drive is not offered: " << c->Items().join(u'|').toStdString();
            Posa(w, "FechaLimite", QDate(any, 3, 31).toString(QStringLiteral("dd/MM/yy")));
            user.Picture(w, QStringLiteral("transfer-drive"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 21065));
        WaitFor([&] { return user.ScriptDone() && QApplication::activeModalWidget() == nullptr; }, 60000);
        despres = QString::number(Pendents());
        main.close();
    });
    EXPECT_EQ(Start(user, {}, 240000), 0);
    // Only the removable drive is offered, not the machine's own disk.
    EXPECT_EQ(llista, usb) << llista.toStdString();
    EXPECT_EQ(abans, QStringLiteral("3"));
    EXPECT_EQ(despres, QStringLiteral("0")) << user.Messages.join(u'\n').toStdString();
    const QStringList fitxers = QDir(usb).entryList({QStringLiteral("KDCNT*.TXT")}, QDir::Files);
    ASSERT_EQ(fitxers.size(), 1) << QDir(usb).entryList().join(u',').toStdString();
    QFile f(QDir(usb).filePath(fitxers.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linies = f.readAll().split('\n');
    EXPECT_EQ(linies.first(), QByteArray("VER012\r"));
    EXPECT_EQ(linies.size(), 1 + 3 + 3 + 2 + 1);
    EXPECT_TRUE(user.Messages.join(u'\n').contains(QStringLiteral("Se ha guardado el archivo de traspaso ")
                                                    + QDir::toNativeSeparators(QDir(usb).filePath(fitxers.first()))))
        << user.Messages.join(u'\n').toStdString();
    ExpectClean(user, {QStringLiteral("Se ha guardado el archivo de traspaso")});
}

}  // namespace
