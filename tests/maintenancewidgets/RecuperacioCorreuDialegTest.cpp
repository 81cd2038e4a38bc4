// The restore windows offscreen. The mailbox window against a real Dovecot on loopback: the
// backup messages of the account listed (another program's seen but not restorable, other
// mail left out), the active company's preselected, run downloads the message and shows its
// body, run again restores it after a question naming the sender, and the message leaves the
// server only after a restore; a refused question keeps it there; delete removes one on its
// own; the servers of the direct-restore setting restore right after the download. The archive
// list shows its "all companies" button, and a backup of a fiscal year of another edition is
// handed to the main window, which names the year.
#include "../maintenance/DovecotProva.h"
#include "EmpresaProva.h"
#include "Z72.CopiaSeguretat.Zip.h"
#include "EnObrirModal.h"
#include "EsperaEvents.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.CopiaSeguretat2_B.h"
#include "Z72.Operacions.Recuperacio.h"
#include "VQ.Shell.Programa.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;
using namespace dovecotprova;

namespace {

// Back to texts by number for the tests that follow in this program.
void TancaCatalegs()
{
    Idioma().TancaLlibreria();
    for (int n = 1; n <= 3; ++n)
        IdiomaLlistats(n).TancaLlibreria();
}

void Foto(QWidget* w, const QString& nom)
{
    QDir().mkpath(QStringLiteral("screens"));
    EXPECT_TRUE(w->grab().save(QStringLiteral("screens/") + nom + QStringLiteral(".png")));
}

class FinestraCorreu : public EmpresaProva, public DovecotBase {
protected:
    static void SetUpTestSuite() { Arrenca(); }
    static void TearDownTestSuite() { Atura(); }

    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!fEnMarxa) {
            // scripts/install-deps installs it: under CI a server that does not start is a failure.
            if (testsupport::UnderCI())
                FAIL() << "dovecot did not start (scripts/install-deps installs it)";
            GTEST_SKIP() << "no dovecot (scripts/install-deps)";
        }
        Buida();
        // The installation's archive key, as its supervisor makes it before the first archive
        // without a password.
        QString error;
        ASSERT_TRUE(DesaClauArxiuInstalacio(NovaClauArxiu(), error)) << error.toStdString();
        // The program's texts, so that the questions read as the user reads them.
        ASSERT_TRUE(CarregaCatalegsIdioma(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        ASSERT_NE(DonaTextIdioma(92006), QStringLiteral("92006"));
        TZ72FinestraCopiaSeguretatRecuperacio4::FitxerCA = fDir->path() + QStringLiteral("/cert.pem");
        Compte(QStringLiteral("localhost:%1").arg(fPOP3));
    }

    void TearDown() override
    {
        delete f;
        context.TancaBDEmpresa();
        for (const char* programa : {"KD", "KDTMP", "Q8"})
            context.EsborraBDEmpresa(QString::fromLatin1(programa), QStringLiteral("2026"), QStringLiteral("0005"));
        TZ72FinestraCopiaSeguretatRecuperacio4::FitxerCA.clear();
        TancaCatalegs();
        EmpresaProva::TearDown();
    }

    // The logged-in user's mailbox account, its password stored encrypted.
    void Compte(const QString& servidor)
    {
        const QString usuari = context.LUsuari().trimmed();
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(
            QStringLiteral("UPDATE USUARIOS SET U_POP3_S = :S, U_POP3_U = :U, U_POP3_C = :C WHERE U_CODIGO = :X"),
            {{QStringLiteral("S"), servidor},
             {QStringLiteral("U"), kUsuari},
             {QStringLiteral("C"), XifraSecret(kClau, DadesAssociadesSecretUsuari(usuari, QStringLiteral("U_POP3_C")))},
             {QStringLiteral("X"), usuari}}));
        context.ConnexioComu().Commit();
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(usuari));
    }

    // The open company backed up in its mailed form (the ".ZQ8" name, the header made unreadable
    // as the backup does for mail); the archive's bytes and name.
    QPair<QString, QByteArray> CopiaPerCorreu()
    {
        Executa(QStringLiteral("UPDATE KDINI SET I_EMPRESA = 'Origen SL'"));
        QTemporaryDir carpeta;
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("tipocopia"), 0);
        o.fPosaValorOpcio(QStringLiteral("check_datos"), QStringLiteral("S"));
        for (const char* nom : {"check_imagenes", "check_textoscorrespondencia", "check_documentos", "check_terminales",
                                "correoelectronico"})
            o.fPosaValorOpcio(QString::fromLatin1(nom), QStringLiteral("N"));
        o.fPosaValorOpcio(QStringLiteral("contraseña"), QString());
        o.fPosaValorOpcio(QStringLiteral("subdirdestino"), carpeta.path() + u'/');
        tZ72CopiaSeguretat_B copia(context, o, false);
        tZ72CopiaSeguretatEntorn entorn;
        entorn.Progres = [](qint64) { return false; };
        entorn.MostraError = [](int, const QString& text) { ADD_FAILURE() << text.toStdString(); };
        EXPECT_EQ(copia.Executa(entorn), csCopiaFeta);
        const QString zip = copia.ArxiusCreats.value(0);
        const QString fitxer = QFileInfo(zip).path() + u'/' + QFileInfo(zip).completeBaseName() + QStringLiteral(".ZQ8");
        EXPECT_TRUE(QFile::rename(zip, fitxer)) << zip.toStdString();
        InvalidaCapcaleraFitxer(fitxer);
        QFile arxiu(fitxer);
        EXPECT_TRUE(arxiu.open(QIODevice::ReadOnly)) << fitxer.toStdString();
        const QByteArray dades = arxiu.readAll();
        Executa(QStringLiteral("UPDATE KDINI SET I_EMPRESA = 'CAMBIADA'"));
        return {QFileInfo(fitxer).fileName(), dades};
    }

    // The company's backup, a plain message, another program's backup and a communications file.
    void OmpleBustia()
    {
        const auto [nom, dades] = CopiaPerCorreu();
        ASSERT_TRUE(nom.endsWith(QStringLiteral(".ZQ8"))) << nom.toStdString();
        Desa(Missatge(DonaMarcaAssumpteCorreu(0) + QStringLiteral("QUORVA 0001 Origen SL (2026)"),
                      QStringLiteral("Ana Pérez <ana@example.com>"), {{nom, dades}},
                      QStringLiteral("Copia de la empresa 0001")));
        Desa(Missatge(QStringLiteral("Hola"), QStringLiteral("b@example.com"), {}));
        Desa(Missatge(DonaMarcaAssumpteCorreu(0) + QStringLiteral("HOSKET 0002 HOTEL MAR (2025)"),
                      QStringLiteral("hotel@example.com"), {{QStringLiteral("YF_2025_0002_20251215_101112.ZQ8"),
                                                            QByteArray("PK")}}));
        Desa(Missatge(DonaMarcaAssumpteCorreu(5) + QStringLiteral("QUORVA 0001 Origen SL (2026)"),
                      QStringLiteral("c@example.com"), {{QStringLiteral("x.ZQ8"), QByteArray("PK")}}));
    }

    // The mailbox window of the active company 0001 of 2026, shown, its list read.
    void Obre()
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("activo_numempresa"), QStringLiteral("0001"));
        o.fPosaValorOpcio(QStringLiteral("activo_ejercicio"), QStringLiteral("2026"));
        f = CreaFinestra<TZ72FinestraCopiaSeguretatRecuperacio4>(1041, o);
        // A failure to read the list is told in a box: answered, so that the test goes on.
        RespostesMissatges avisos({}, QStringLiteral("Aceptar"));
        f->show();
        ASSERT_TRUE(testsupport::Espera([this] { return f->Estat == etVisualitzantHeaders; }, 60000));
        EXPECT_TRUE(avisos.Textos.isEmpty()) << avisos.Textos.join(u'|').toStdString();
    }

    int Fila(const QString& programa) const
    {
        for (int r = 0; r < f->Missatges->rowCount(); ++r)
            if (f->Missatges->item(r, 0)->text() == programa)
                return r;
        return -1;
    }

    // Answers the restore's destination question with parDesti.
    static void ContestaDesti(const QString& desti, bool* preguntat)
    {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, desti, preguntat] {
            auto* p = qobject_cast<TZ72FinestraCopiaSeguretatRecuperacioPregunta*>(QApplication::activeModalWidget());
            if (!p || !p->isVisible()
                || p->objectName() != QStringLiteral("Z72FinestraCopiaSeguretatRecuperacioPreguntaEmpresaDesti"))
                return;
            *preguntat = true;
            p->Resposta->setText(desti);
            p->accept();
            timer->deleteLater();
        });
        timer->start();
    }

    QVariant NomEmpresa(const QString& empresa)
    {
        dal::Connection c;
        if (!context.ObraBDEmpresaDeterminada(QStringLiteral("KD"), QStringLiteral("2026"), empresa, c) || !c.Connected())
            return QStringLiteral("<no existe>");
        dal::Query q(c, QStringLiteral("SELECT I_EMPRESA FROM KDINI"));
        return q.Open() && !q.Eof() ? q.Value(0).toString().trimmed() : QVariant();
    }

    TZ72FinestraCopiaSeguretatRecuperacio4* f = nullptr;
};

}  // namespace

// The list, the download, the question naming the sender, the restore and the message gone.
TEST_P(FinestraCorreu, DownloadsThenRestoresAfterNamingTheSender)
{
    OmpleBustia();
    ASSERT_EQ(Compta(), 4);
    Obre();
    ASSERT_EQ(f->Missatges->rowCount(), 2) << "the plain mail and the communications file are not listed";
    const int propia = Fila(QStringLiteral("QUORVA"));
    const int aliena = Fila(QStringLiteral("HOSKET"));
    ASSERT_GE(propia, 0);
    ASSERT_GE(aliena, 0);
    EXPECT_EQ(f->Missatges->currentRow(), propia) << "the active company's backup is preselected";
    EXPECT_EQ(f->Missatges->item(propia, 1)->text(), QStringLiteral("0001 Origen SL"));
    EXPECT_EQ(f->Missatges->item(propia, 2)->text(), QStringLiteral("2026"));
    EXPECT_EQ(f->Missatges->item(propia, 3)->text(), QStringLiteral("ana@example.com"));
    EXPECT_EQ(f->Missatges->item(propia, 4)->text(), QStringLiteral("15/12/26"));
    EXPECT_TRUE(f->BotoINT->isEnabled());
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    EXPECT_FALSE(f->BotoF3->isEnabled());
    EXPECT_FALSE(f->Boto2LinA->isVisible());
    f->Missatges->setCurrentCell(aliena, 0);
    EXPECT_FALSE(f->BotoINT->isEnabled()) << "another program's backup is seen, not restored";
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    f->Missatges->setCurrentCell(propia, 0);
    EXPECT_TRUE(f->BotoINT->isEnabled());
    if (GetParam() == empresaprova::Motor::FirebirdIncrustat)
        Foto(f, QStringLiteral("recuperacio_correu_llista"));

    // Run downloads: the body shows as text, the attachment is saved, the message stays.
    f->BotoINT->click();
    ASSERT_EQ(f->Estat, etMissatgeBaixat);
    EXPECT_EQ(f->LEstat->text(), DonaTextIdioma(3387));
    EXPECT_TRUE(f->Previsualitzacio->toPlainText().contains(QStringLiteral("Copia de la empresa 0001")));
    ASSERT_EQ(f->MatriuFitxers.size(), 1);
    const QString annex = f->MatriuFitxers.first();
    EXPECT_TRUE(QFileInfo::exists(annex));
    EXPECT_EQ(QFileInfo(QFileInfo(annex).absolutePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    EXPECT_FALSE(f->Missatges->isEnabled());
    EXPECT_TRUE(f->BotoINT->isEnabled());
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    EXPECT_EQ(Compta(), 4);
    if (GetParam() == empresaprova::Motor::FirebirdIncrustat)
        Foto(f, QStringLiteral("recuperacio_correu_baixat"));

    // Run again: the destination, then the question naming who sent it; yes restores.
    bool preguntaDesti = false;
    ContestaDesti(QStringLiteral("0005"), &preguntaDesti);
    RespostesMissatges respostes({QStringLiteral("Si")}, QStringLiteral("Aceptar"));
    f->BotoINT->click();
    EXPECT_TRUE(preguntaDesti);
    ASSERT_GE(respostes.Textos.size(), 1);
    EXPECT_EQ(respostes.Textos.first(),
              DonaTextIdioma(92006).arg(QStringLiteral("ana@example.com"), QStringLiteral("0005 Origen SL")));
    EXPECT_TRUE(respostes.Textos.first().contains(QStringLiteral("ana@example.com")));
    EXPECT_TRUE(respostes.Textos.first().contains(QStringLiteral("0005 Origen SL")));
    // Then what was restored and where, and as it went into another company than the open one,
    // whether to open it.
    ASSERT_EQ(respostes.Textos.size(), 2) << respostes.Textos.join(u'|').toStdString();
    EXPECT_TRUE(respostes.Textos.at(1).contains(QStringLiteral("Origen SL (ejercicio 2026) en la empresa 0005")))
        << respostes.Textos.at(1).toStdString();
    EXPECT_TRUE(respostes.Textos.at(1).contains(QStringLiteral("Sigue en la empresa"))) << respostes.Textos.at(1).toStdString();
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(f->Estat, etAnarARecuperar);
    EXPECT_EQ(NomEmpresa(QStringLiteral("0005")).toString(), QStringLiteral("Origen SL"));
    EXPECT_EQ(Compta(), 3) << "the restored message leaves the mailbox";
    EXPECT_FALSE(QFileInfo::exists(annex)) << "the saved attachment is removed";
}

// Refusing the question restores nothing and leaves the message on the server; delete then
// removes it on its own, after its question, and the list is read again.
TEST_P(FinestraCorreu, RefusedQuestionKeepsTheMessageAndDeleteRemovesIt)
{
    OmpleBustia();
    Obre();
    const int propia = Fila(QStringLiteral("QUORVA"));
    ASSERT_GE(propia, 0);
    f->BotoINT->click();
    ASSERT_EQ(f->Estat, etMissatgeBaixat);
    const QString annex = f->MatriuFitxers.value(0);
    bool preguntaDesti = false;
    ContestaDesti(QStringLiteral("0005"), &preguntaDesti);
    {
        RespostesMissatges respostes({QStringLiteral("No")}, QStringLiteral("Aceptar"));
        f->BotoINT->click();
        ASSERT_GE(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.first().contains(QStringLiteral("ana@example.com")));
    }
    EXPECT_NE(f->result(), int(mrOk));
    EXPECT_EQ(NomEmpresa(QStringLiteral("0005")).toString(), QStringLiteral("<no existe>"));
    EXPECT_EQ(Compta(), 4) << "a message whose restore did not happen stays on the server";
    EXPECT_FALSE(QFileInfo::exists(annex));
    delete f;
    f = nullptr;

    Obre();
    f->Missatges->setCurrentCell(Fila(QStringLiteral("QUORVA")), 0);
    {
        RespostesMissatges no({QStringLiteral("No")});
        f->BotoSUP->click();
        EXPECT_EQ(no.Textos.value(0), DonaTextIdioma(3361));
    }
    EXPECT_EQ(Compta(), 4);
    {
        RespostesMissatges si({QStringLiteral("Si")});
        f->BotoSUP->click();
    }
    EXPECT_EQ(Compta(), 3);
    ASSERT_TRUE(testsupport::Espera([this] { return f->Estat == etVisualitzantHeaders; }, 30000));
    EXPECT_EQ(f->Missatges->rowCount(), 1);
    EXPECT_EQ(Fila(QStringLiteral("QUORVA")), -1);
}

// A server of the direct-restore setting goes from the download straight to the restore; over
// IMAP4 as well.
TEST_P(FinestraCorreu, DirectRestoreServerRestoresRightAfterTheDownload)
{
    QFile ini(root.file(QStringLiteral("COPIAS.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Copias]\nServidoresRecuperacionDirecta=otro.example.com;localhost\n");
    ini.close();
    // "imap" in the server text chooses IMAP4; the certificate names localhost.
    Compte(QStringLiteral("imap.localhost:%1").arg(fIMAP));
    OmpleBustia();
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("activo_numempresa"), QStringLiteral("0001"));
    o.fPosaValorOpcio(QStringLiteral("activo_ejercicio"), QStringLiteral("2026"));
    f = CreaFinestra<TZ72FinestraCopiaSeguretatRecuperacio4>(1041, o);
    f->Bustia.Servidor.Host = QStringLiteral("localhost");
    f->Servidor = QStringLiteral("localhost:%1").arg(fIMAP);
    {
        RespostesMissatges avisos({}, QStringLiteral("Aceptar"));
        f->show();
        ASSERT_TRUE(testsupport::Espera([this] { return f->Estat == etVisualitzantHeaders; }, 60000));
        EXPECT_TRUE(avisos.Textos.isEmpty()) << avisos.Textos.join(u'|').toStdString();
    }
    ASSERT_TRUE(f->Bustia.Servidor.IMAP);
    ASSERT_EQ(f->Missatges->rowCount(), 2);
    bool preguntaDesti = false;
    ContestaDesti(QStringLiteral("0005"), &preguntaDesti);
    RespostesMissatges respostes({QStringLiteral("Si")}, QStringLiteral("Aceptar"));
    f->BotoINT->click();
    EXPECT_TRUE(preguntaDesti) << "one press: downloaded and restored";
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(NomEmpresa(QStringLiteral("0005")).toString(), QStringLiteral("Origen SL"));
    EXPECT_EQ(Compta(), 3);
}

EMPRESA_PROVA_MOTORS(FinestraCorreu);

namespace {

// Stands for the main window: keeps the framework messages posted to it.
class PrincipalProva : public QObject {
public:
    QList<QList<QVariant>> Rebuts;

protected:
    bool event(QEvent* e) override
    {
        if (auto* m = dynamic_cast<tZ72MissatgeEvent*>(e)) {
            Rebuts << QList<QVariant>{m->Numero(), m->WParam, m->LParam};
            return true;
        }
        return QObject::event(e);
    }
};

class LlistaArxius : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        QString error;
        ASSERT_TRUE(DesaClauArxiuInstalacio(NovaClauArxiu(), error)) << error.toStdString();
        ASSERT_TRUE(CarregaCatalegsIdioma(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        Executa(QStringLiteral("UPDATE KDINI SET I_EMPRESA = 'Origen SL'"));
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("tipocopia"), 0);
        o.fPosaValorOpcio(QStringLiteral("check_datos"), QStringLiteral("S"));
        for (const char* nom : {"check_imagenes", "check_textoscorrespondencia", "check_documentos", "check_terminales",
                                "correoelectronico"})
            o.fPosaValorOpcio(QString::fromLatin1(nom), QStringLiteral("N"));
        o.fPosaValorOpcio(QStringLiteral("contraseña"), QString());
        o.fPosaValorOpcio(QStringLiteral("subdirdestino"), carpeta.path() + u'/');
        tZ72CopiaSeguretat_B copia(context, o, false);
        tZ72CopiaSeguretatEntorn entorn;
        entorn.Progres = [](qint64) { return false; };
        ASSERT_EQ(copia.Executa(entorn), csCopiaFeta);
        glob->SetFinestraPrincipal(&principal);
    }
    void TearDown() override
    {
        delete f;
        glob->SetFinestraPrincipal(nullptr);
        TancaCatalegs();
        EmpresaProva::TearDown();
    }
    void Obre()
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("ruta"), carpeta.path() + u'/');
        o.fPosaValorOpcio(QStringLiteral("activo_numempresa"), QStringLiteral("0001"));
        o.fPosaValorOpcio(QStringLiteral("activo_ejercicio"), QStringLiteral("2026"));
        f = CreaFinestra<TZ72FinestraCopiaSeguretatRecuperacio2>(1041, o);
        f->show();
        QCoreApplication::processEvents();
    }
    QTemporaryDir carpeta;
    PrincipalProva principal;
    TZ72FinestraCopiaSeguretatRecuperacio2* f = nullptr;
};

}  // namespace

// Button A is in the bar and switches every company's newest archive on and off.
TEST_P(LlistaArxius, AllCompaniesButtonIsShownAndSwitches)
{
    Obre();
    ASSERT_EQ(f->ReixaEmpreses->rowCount(), 1);
    ASSERT_TRUE(f->Boto2LinA->isVisible());
    EXPECT_TRUE(f->Boto2LinA->isEnabled());
    const QString apagat = f->Boto2LinA->Caption2Lin();
    f->Boto2LinA->click();
    EXPECT_TRUE(f->fTodasLasEmpresas);
    EXPECT_NE(f->Boto2LinA->Caption2Lin(), apagat);
    EXPECT_EQ(f->FilesSeleccionadesPropies(), QList<int>{0});
    Foto(f, QStringLiteral("recuperacio_llista_totes"));
    f->Boto2LinA->click();
    EXPECT_FALSE(f->fTodasLasEmpresas);
    EXPECT_EQ(f->Boto2LinA->Caption2Lin(), apagat);
}

// An archive of a fiscal year before this edition's revision year is not restored here: the
// main window hears of the year (message 1528, the year and -2) and the list ends cancelled.
TEST_P(LlistaArxius, YearOfAnotherEditionGoesToTheMainWindow)
{
    const QString revisio = glob->RevisioProgramaAny();
    glob->SetRevisioProgramaAny(QStringLiteral("2027"));
    Obre();
    f->BotoINT->click();
    glob->SetRevisioProgramaAny(revisio);
    QCoreApplication::processEvents();
    ASSERT_EQ(principal.Rebuts.size(), 1);
    EXPECT_EQ(principal.Rebuts.first(), (QList<QVariant>{1528, 2026, -2}));
    EXPECT_EQ(f->result(), int(mrCancel));
    EXPECT_FALSE(f->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Motors, LlistaArxius, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);
