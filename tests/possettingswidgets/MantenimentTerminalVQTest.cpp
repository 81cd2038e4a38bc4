// The restaurant's terminal settings window over every engine: the device rows of the "TPV" page
// (ports, settings, masked gateway settings stored encrypted), user devices made, edited and
// deleted through their dialogs, user formats deleted by their bound name and the tray search of
// a row's own printer. Message boxes and dialogs are answered from the test.
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "RespostesMissatges.h"
#include "VQ.Operacions.MantenimentTerminal.Dialegs.h"
#include "VQ.Operacions.MantenimentTerminal.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Secrets.h"

#include <QApplication>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using empresaprova::EmpresaProva;

namespace {

class TerminalVQ : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetFitxerClauInstallacio(root.file(QStringLiteral("private/quorva.key")));
        SetConsultaNivellAcces([](int) { return AcTotal; });
        context.SetEsSupervisorReal(true);
        OnDonaImpressoresInstallades = [] { return QStringList{QStringLiteral("LASER"), QStringLiteral("TICKETS")}; };
        QProcess p;
        p.start(testsupport::DebianPython(), {testsupport::SourceDir() + QStringLiteral("/scripts/make-device-workbook"),
                                              root.file(GLOB().Programa2B() + QStringLiteral("DSPNN.XLS"))});
        ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0);
        Comu(QStringLiteral("UPDATE USUARIOS SET U_NOMBRE='CAJA', U_I_NOMBRE='LASER', U_I_NOMBRE_2='TICKETS', "
                            "U_FVTCF_I=2, U_FVTCF_B=0 WHERE U_CODIGO='X'"));
        dal::Connection& docs = Documents();
        ASSERT_TRUE(docs.ExecSQL(QStringLiteral("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE, D_USUARIO, D_DOCUMENTO) VALUES (:G, :N, 'X', '')"),
                                 {{QStringLiteral("G"), GLOB().Programa2() + QStringLiteral("_FMT_VETK")},
                                  {QStringLiteral("N"), QStringLiteral("O'MIO")}}));
        docs.Commit();
    }
    void TearDown() override
    {
        delete finestra.data();
        Processa();
        OnDonaImpressoresInstallades = nullptr;
        TZ72MantTerminalCercaSafatesF::OnDonaSafates = nullptr;
        SetConsultaNivellAcces(nullptr);
        SetFitxerClauInstallacio(QString());
        context.SetEsSupervisorReal(false);
        EmpresaProva::TearDown();
    }
    void Comu(const QString& sql, const QVariantMap& parametres = {})
    {
        dal::Connection& c = context.ConnexioComu();
        ASSERT_TRUE(c.ExecSQL(sql, parametres)) << sql.toStdString() << ": " << c.LastError().message.toStdString();
        c.Commit();
    }
    // The connection of the report lists, where the formats live (the common one without it).
    dal::Connection& Documents()
    {
        dal::Connection* c = context.ConnexioComuLlistats();
        return c && c->Connected() ? *c : context.ConnexioComu();
    }
    QVariant ValorDocuments(const QString& sql)
    {
        dal::Query q(Documents(), sql);
        if (!q.Open() || q.Eof())
            return {};
        const QVariant v = q.Value(0);
        q.Close();
        Documents().Commit();
        return v;
    }
    QVariant ValorComu(const QString& sql)
    {
        dal::Query q(context.ConnexioComu(), sql);
        if (!q.Open() || q.Eof())
            return {};
        const QVariant v = q.Value(0);
        q.Close();
        context.ConnexioComu().Commit();
        return v;
    }
    // The window on user X, on the page asked.
    TVQMantTerminalMF* Obre(QWidget* pagina(TVQMantTerminalMF*))
    {
        auto* f = new TVQMantTerminalMF(nullptr, 1021, tZ72Opcions());
        finestra = f;
        f->ExecutaFormCreate();
        f->resize(1000, 740);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        f->Codi->setFocus();
        f->Codi->setText(QStringLiteral("X"));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        f->PageControl->setCurrentWidget(pagina(f));
        Processa();
        return f;
    }
    static QWidget* PaginaTPV(TVQMantTerminalMF* f) { return f->TabTPV; }
    static QWidget* PaginaImpressio(TVQMantTerminalMF* f) { return f->TabImpresion; }

    QPointer<TVQMantTerminalMF> finestra;
};

void Enfoca(QWidget* w)
{
    w->setFocus(Qt::OtherFocusReason);
    Processa();
}

// Answers the next process window: writes the answers given and confirms.
void ContestaTractament(const QList<QPair<QString, QString>>& respostes, bool* vist)
{
    QTimer::singleShot(50, [respostes, vist] {
        auto* f = qobject_cast<TZ72TRARF*>(QApplication::activeModalWidget());
        if (!f)
            return;
        for (const auto& [nom, valor] : respostes)
            if (auto* e = f->FinestraOpcions->findChild<tZ72Edit*>(nom))
                e->setText(valor);
        *vist = true;
        f->BotoINTClick();
    });
}

}  // namespace

// Choosing a device or a port fills or empties the row's port and settings as the row allows.
TEST_P(TerminalVQ, DeviceRowsFollowTheChosenDeviceAndPort)
{
    TVQMantTerminalMF* f = Obre(&PaginaTPV);
    ASSERT_EQ(f->PageControl->currentWidget(), f->TabTPV);
    auto& calaix = *f->FilaDispositiu(QLatin1Char('C'));
    auto& bascula = *f->FilaDispositiu(QLatin1Char('B'));
    auto& tarja = *f->FilaDispositiu(QLatin1Char('T'));
    Enfoca(calaix.Dispositiu);
    ASSERT_TRUE(calaix.Dispositiu->SetValorFitxer(QStringLiteral("MCAJON ESC/POS")));
    Processa();
    EXPECT_EQ(calaix.Port->ValorFitxer(), QStringLiteral("COM1"));
    EXPECT_EQ(calaix.Configuracio->text(), QStringLiteral("9600,N,8,2"));
    EXPECT_TRUE(calaix.Port->isEnabled());
    EXPECT_TRUE(calaix.Configuracio->isEnabled());
    // A parallel port or a printer takes no settings; a serial port takes them again.
    for (const char* port : {"LPT2", "TICKETS"}) {
        ASSERT_TRUE(calaix.Port->SetValorFitxer(QString::fromLatin1(port)));
        Processa();
        EXPECT_FALSE(calaix.Configuracio->isEnabled()) << port;
        EXPECT_TRUE(calaix.Configuracio->text().isEmpty()) << port;
    }
    ASSERT_TRUE(calaix.Port->SetValorFitxer(QStringLiteral("COM3")));
    Processa();
    EXPECT_EQ(calaix.Configuracio->text(), QStringLiteral("9600,N,8,2"));
    // No device empties the row.
    calaix.Dispositiu->setCurrentIndex(0);
    Processa();
    EXPECT_TRUE(calaix.Configuracio->text().isEmpty());
    EXPECT_FALSE(calaix.Port->isEnabled());
    EXPECT_FALSE(calaix.Configuracio->isEnabled());
    // A scale over the network has no port but its settings.
    Enfoca(bascula.Dispositiu);
    ASSERT_TRUE(bascula.Dispositiu->SetValorFitxer(QStringLiteral("MDIBAL CMD")));
    Processa();
    EXPECT_FALSE(bascula.Port->isEnabled());
    EXPECT_LE(bascula.Port->currentIndex(), 0);
    EXPECT_TRUE(bascula.Configuracio->isEnabled());
    EXPECT_TRUE(bascula.Configuracio->text().isEmpty());
    // A card gateway's settings are masked, and stored encrypted for the user shown.
    Enfoca(tarja.Dispositiu);
    ASSERT_TRUE(tarja.Dispositiu->SetValorFitxer(QStringLiteral("MPAYTEF")));
    Processa();
    EXPECT_EQ(tarja.Configuracio->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(tarja.Configuracio->isEnabled());
    // The new-device button is never offered on a gateway.
    EXPECT_FALSE(f->BotoINS->isEnabled());
    tarja.Configuracio->setFocus();
    tarja.Configuracio->setText(QStringLiteral("LECTOR1,TC9,S,127.0.0.1,8888"));
    Q_EMIT tarja.Configuracio->textEdited(tarja.Configuracio->text());
    // Saving the logged-in user's own devices reloads them and says so.
    RespostesMissatges carregats({QStringLiteral("Aceptar")});
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(carregats.Textos.size(), 1);
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT U_LTC_COD FROM USUARIOS WHERE U_CODIGO='X'")).toString().trimmed(),
              QStringLiteral("MPAYTEF"));
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT U_BAS_COD FROM USUARIOS WHERE U_CODIGO='X'")).toString().trimmed(),
              QStringLiteral("MDIBAL CMD"));
    const QString desat = ValorComu(QStringLiteral("SELECT U_LTC_CFG FROM USUARIOS WHERE U_CODIGO='X'")).toString().trimmed();
    EXPECT_FALSE(desat.contains(QStringLiteral("LECTOR1")));
    EXPECT_EQ(DesxifraSecret(desat, DadesAssociadesSecretUsuari(QStringLiteral("X"), QStringLiteral("U_LTC_CFG"))),
              QStringLiteral("LECTOR1,TC9,S,127.0.0.1,8888"));
}

// A user device is made from a built-in one through its two dialogs, edited and deleted.
TEST_P(TerminalVQ, AUserDeviceIsCreatedEditedAndDeleted)
{
    TVQMantTerminalMF* f = Obre(&PaginaTPV);
    auto& calaix = *f->FilaDispositiu(QLatin1Char('C'));
    Enfoca(calaix.Dispositiu);
    ASSERT_TRUE(calaix.Dispositiu->SetValorFitxer(QStringLiteral("MCAJON ESC/POS")));
    Processa();
    ASSERT_TRUE(f->BotoINS->isEnabled());
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    bool nom = false, escapes = false;
    ContestaTractament({{QStringLiteral("Descripcio"), QStringLiteral("MI CAJON")}}, &nom);
    QTimer::singleShot(400, [&escapes] {
        ContestaTractament({{QStringLiteral("ExpanditOn"), QStringLiteral("27,112,1,50,50")}}, &escapes);
    });
    f->BotoINSClick();
    Processa();
    EXPECT_TRUE(nom);
    EXPECT_TRUE(escapes);
    EXPECT_EQ(calaix.Dispositiu->ValorFitxer(), QStringLiteral("DMI CAJON"));
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT D_EXPA_ON FROM CFGDSP WHERE D_CODIGO='C' AND D_DESCRIP='DMI CAJON'")).toString().trimmed(),
              QStringLiteral("27,112,1,50,50"));
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT D_INICIO FROM CFGDSP WHERE D_CODIGO='C' AND D_DESCRIP='DMI CAJON'")).toString().trimmed(),
              QStringLiteral("27,64"));

    // Editing its sequences updates its row.
    Enfoca(calaix.Dispositiu);
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->Boto2LinB->isEnabled());
    bool editat = false;
    ContestaTractament({{QStringLiteral("ExpanditOn"), QStringLiteral("27,112,0,60,60")}}, &editat);
    f->Boto2LinB->click();
    Processa();
    EXPECT_TRUE(editat);
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT D_EXPA_ON FROM CFGDSP WHERE D_DESCRIP='DMI CAJON'")).toString().trimmed(),
              QStringLiteral("27,112,0,60,60"));

    // Deleting it after the question.
    Enfoca(calaix.Dispositiu);
    ASSERT_TRUE(f->BotoSUP->isEnabled());
    RespostesMissatges respostes({QStringLiteral("Si")});
    f->BotoSUPClick();
    Processa();
    EXPECT_EQ(respostes.Textos.size(), 1);
    EXPECT_EQ(ValorComu(QStringLiteral("SELECT COUNT(*) FROM CFGDSP")).toInt(), 0);
    EXPECT_EQ(calaix.Dispositiu->currentIndex(), 0);
    EXPECT_FALSE(calaix.Dispositiu->ItemsFitxer().contains(QStringLiteral("DMI CAJON")));
}

// The delete button acts on the focused format combo's user format, by its bound name; the tray
// search lists the trays of the printer the row prints on.
TEST_P(TerminalVQ, UserFormatsAreDeletedAndTraysFollowTheRowsPrinter)
{
    TVQMantTerminalMF* f = Obre(&PaginaImpressio);
    TVQMantTerminalMF::tFilaDocument* tiquets = f->FilaDeControl(f->findChild<tZ72ComboBox*>(QStringLiteral("ComboTiqV")));
    ASSERT_TRUE(tiquets);
    ASSERT_TRUE(tiquets->Format->ItemsFitxer().contains(QStringLiteral("FVETKO'MIO")));
    Enfoca(tiquets->Format);
    ASSERT_TRUE(tiquets->Format->SetValorFitxer(QStringLiteral("FVETKO'MIO")));
    Processa();
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    {
        RespostesMissatges no({QStringLiteral("No")});
        f->BotoSUPClick();
        Processa();
    }
    EXPECT_EQ(ValorDocuments(QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOS")).toInt(), 1);
    RespostesMissatges si({QStringLiteral("Si")});
    f->BotoSUPClick();
    Processa();
    EXPECT_EQ(ValorDocuments(QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOS")).toInt(), 0);
    EXPECT_EQ(tiquets->Format->currentIndex(), tiquets->Format->count() > 0 ? 0 : -1);
    EXPECT_FALSE(tiquets->Format->ItemsFitxer().contains(QStringLiteral("FVETKO'MIO")));

    // Invoices of the point of sale print on printer 2: its three bins are offered.
    QStringList demanades;
    TZ72MantTerminalCercaSafatesF::OnDonaSafates = [&demanades](const QString& impressora) {
        demanades << impressora;
        return QStringList{QStringLiteral("Superior"), QStringLiteral("Inferior"), QStringLiteral("Manual")};
    };
    TVQMantTerminalMF::tFilaDocument* factures = f->FilaDeControl(f->findChild<tZ72ComboBox*>(QStringLiteral("ComboTPVF")));
    ASSERT_TRUE(factures && factures->Safata);
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f)) << "the window did not become active";
    Enfoca(factures->Safata);
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->BotoF3->isEnabled());
    int files = 0;
    EnObrir<TZ72MantTerminalCercaSafatesF> tria([&files](TZ72MantTerminalCercaSafatesF* d) {
        files = d->Reixa->rowCount();
        d->Reixa->selectRow(3);
        d->accept();
    });
    f->BotoF3Click();
    Processa();
    EXPECT_EQ(demanades, QStringList{QStringLiteral("TICKETS")});
    EXPECT_EQ(files, 4);
    EXPECT_EQ(factures->Safata->text().trimmed(), QStringLiteral("3"));
}

EMPRESA_PROVA_MOTORS(TerminalVQ);
