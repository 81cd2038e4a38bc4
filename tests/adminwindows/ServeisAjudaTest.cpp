// The help menu's services: the latest-improvements viewer, the program information window,
// the remote-assistance launcher and the services and tools window.
#include "EmpresaProva.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.InformacionPrograma.h"
#include "Z72.Operacions.ServeisiEines.TeamViewer.h"
#include "Z72.Operacions.ServeisiEines.h"
#include "Z72.Operacions.UltimesMillores.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Takes the addresses the program hands to the system's browser and mail program.
class CapturaUrls : public QObject {
    Q_OBJECT
public:
    CapturaUrls()
    {
        for (const char* esquema : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(esquema), this, "Obre");
    }
    ~CapturaUrls() override
    {
        for (const char* esquema : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(esquema));
    }
    QList<QUrl> Urls;

public slots:
    void Obre(const QUrl& parUrl) { Urls << parUrl; }
};

void EscriuFitxer(const QString& parFitxer, const QByteArray& parDades, bool parExecutable = false)
{
    QDir().mkpath(QFileInfo(parFitxer).absolutePath());
    QFile f(parFitxer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(parDades);
    f.close();
    if (parExecutable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
}

// A temporary install root, the global state and no message or link reaching the desktop.
class Ajuda : public ::testing::Test {
protected:
    void SetUp() override { SetConsultaNivellAcces([this](int parCodi) { return Acces.value(parCodi, AcTotal); }); }
    void TearDown() override
    {
        for (QPointer<QWidget>& w : fFinestres)
            delete w.data();
        // Windows that closed themselves leave their variables to be emptied first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NetejaFinestresTancades();
        delete UltimesMilloresF;
        delete ServeisiEinesF;
        NetejaFinestresTancades();
        UltimesMilloresF = nullptr;
        ServeisiEinesF = nullptr;
        SetConsultaNivellAcces(nullptr);
    }
    template <class T>
    T* Obre(int parCodi)
    {
        auto* f = new T(nullptr, parCodi, tZ72Opcions());
        f->ExecutaFormCreate();
        f->show();
        QCoreApplication::processEvents();
        fFinestres << f;
        return f;
    }
    void ConfiguraAssistencia(const QString& parPrograma)
    {
        EscriuFitxer(FitxerConfiguracioServeis(), "[asistencia]\nprograma=" + parPrograma.toUtf8() + "\n");
    }

    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    QHash<int, tZ72Acces> Acces;
    CapturaUrls urls;
    QList<QPointer<QWidget>> fFinestres;
};

// Waits, without failing on time, until the file exists or a generous limit has passed.
[[nodiscard]] bool EsperaFitxer(const QString& parFitxer)
{
    for (int i = 0; i < 400 && !QFileInfo::exists(parFitxer); ++i)
        QTest::qWait(25);
    return QFileInfo::exists(parFitxer);
}

}  // namespace

// ---- Latest improvements ----

TEST_F(Ajuda, UltimesMilloresMostraElDocumentInstallat)
{
    EscriuFitxer(root.file("VQREV.HTM"), [] {
        QFile f(testsupport::DataFile("data/install/VQREV.HTM"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    auto* f = Obre<TZ72UltimesMilloresF>(OperacioUltimesMillores);
    EXPECT_TRUE(f->DocumentCarregat());
    EXPECT_EQ(QFileInfo(f->Fitxer()).fileName(), "VQREV.HTM");
    EXPECT_TRUE(f->Texte->isReadOnly());
    EXPECT_TRUE(f->Texte->toPlainText().contains("Derechos de acceso"));
    EXPECT_TRUE(f->Texte->toPlainText().contains("Códigos postales"));
    EXPECT_EQ(f->windowTitle(), "Últimas Mejoras");
    EXPECT_TRUE(f->BotoFIN->isVisible());
    EXPECT_TRUE(f->BotoFIN->isEnabled());
    EXPECT_TRUE(f->BotoINT->isVisible());
    for (QWidget* oculta : {static_cast<QWidget*>(f->BotoF2), static_cast<QWidget*>(f->BotoF4),
                            static_cast<QWidget*>(f->BotoINS), static_cast<QWidget*>(f->Boto2LinA)})
        EXPECT_FALSE(oculta->isVisible()) << oculta->objectName().toStdString();
    EXPECT_EQ(f->Texte->textCursor().position(), 0);
}

TEST_F(Ajuda, UltimesMilloresSenseDocumentQuedaBuidaINoImprimeix)
{
    auto* f = Obre<TZ72UltimesMilloresF>(OperacioUltimesMillores);
    EXPECT_FALSE(f->DocumentCarregat());
    EXPECT_TRUE(f->Texte->toPlainText().isEmpty());
    EXPECT_TRUE(f->Texte->placeholderText().contains("VQREV.HTM"));
    EXPECT_FALSE(f->BotoFIN->isEnabled());
    // The print button does nothing without a document.
    f->BotoFINClick();
    EXPECT_TRUE(f->Texte->toPlainText().isEmpty());
}

TEST_F(Ajuda, UltimesMilloresNomesObreEnllacosWeb)
{
    struct Cas {
        const char* enllac;
        bool obert;
    } casos[] = {
        {"http://www.exemple.org/novetats.html", true},
        {"https://www.exemple.org/", true},
        {"mailto:algu@exemple.org?subject=http:", false},
        {"file:///etc/passwd", false},
        {"Z72Desinstala.EXE", false},
        {"#seccio", false},
    };
    for (const Cas& c : casos) {
        urls.Urls.clear();
        EXPECT_EQ(TZ72UltimesMilloresF::ObreEnllac(QUrl(QString::fromLatin1(c.enllac))), c.obert) << c.enllac;
        EXPECT_EQ(urls.Urls.size(), c.obert ? 1 : 0) << c.enllac;
    }
}

TEST_F(Ajuda, UltimesMilloresUnClicAUnEnllacDelDocumentObreElNavegador)
{
    EscriuFitxer(root.file("VQREV.HTM"), "<p><a href=\"http://www.exemple.org/\">web</a></p>");
    auto* f = Obre<TZ72UltimesMilloresF>(OperacioUltimesMillores);
    ASSERT_TRUE(f->DocumentCarregat());
    emit f->Texte->anchorClicked(QUrl("http://www.exemple.org/"));
    ASSERT_EQ(urls.Urls.size(), 1);
    EXPECT_EQ(urls.Urls.first().toString(), "http://www.exemple.org/");
    // The viewer keeps its document: the link is not followed inside it.
    EXPECT_TRUE(f->Texte->toPlainText().contains("web"));
}

TEST_F(Ajuda, UltimesMilloresFitxerSegonsElModul)
{
    EXPECT_EQ(FitxerUltimesMillores("VQ", "2026"), root.file("VQREV.HTM"));
    EXPECT_EQ(FitxerUltimesMillores("DQ", "2026"), root.file("NN2026/DQREV.HTM"));
}

TEST_F(Ajuda, UltimesMilloresUnaSegonaPeticioPortaLaMateixaFinestra)
{
    MostraUltimesMillores();
    QPointer<TZ72UltimesMilloresF> primera = UltimesMilloresF;
    ASSERT_TRUE(primera);
    MostraUltimesMillores();
    EXPECT_EQ(UltimesMilloresF, primera.data());
    // Closing frees the window and its variable.
    primera->BotoESCClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(primera);
    MostraUltimesMillores();
    EXPECT_TRUE(UltimesMilloresF);
}

// ---- Program information ----

TEST_F(Ajuda, InformacioMostraProgramaVersioIContacte)
{
    auto* f = Obre<TZ72InformacionProgramaF>(OperacioInformacionPrograma);
    EXPECT_EQ(f->windowTitle(), "Información del Programa");
    EXPECT_EQ(f->Programa->text(), GLOB().Programa());
    EXPECT_EQ(f->Version->text(), GLOB().RevisioPrograma());
    EXPECT_EQ(f->LVersion->text(), "Versión");
    EXPECT_EQ(f->LVersionServidor->text(), "Versión Servidor");
    // Without a common database only the engine is known.
    EXPECT_EQ(f->VersionServidor->text(), "FB");
    const tZ72AdrecesFabricant a = LlegeixAdrecesFabricant();
    EXPECT_TRUE(f->EMail->text().contains(a.CorreuAssistencia));
    EXPECT_TRUE(f->Web->text().contains(a.Web));
}

TEST_F(Ajuda, InformacioSenseAdrecesNoEnsenyaCapFabricantInventat)
{
    // An installation without its contact addresses: the product's name and a plain "not configured".
    auto* f = Obre<TZ72InformacionProgramaF>(OperacioInformacionPrograma);
    EXPECT_EQ(LlegeixAdrecesFabricant().Fabricant, "QUORVA");
    for (const QLabel* l : f->findChildren<QLabel*>()) {
        EXPECT_FALSE(l->text().contains(".example", Qt::CaseInsensitive)) << l->text().toStdString();
        EXPECT_FALSE(l->text().contains("zelvo", Qt::CaseInsensitive)) << l->text().toStdString();
    }
    EXPECT_TRUE(f->EMail->text().contains("no configurado"));
    f->WebClick();
    EXPECT_TRUE(urls.Urls.isEmpty());
}

TEST_F(Ajuda, InformacioElsEnllacosObrenCorreuIWeb)
{
    EscriuFitxer(FitxerConfiguracioServeis(),
                 "[fabricante]\ncorreo=ajuda@exemple.org\nweb=https://www.exemple.org/\n");
    auto* f = Obre<TZ72InformacionProgramaF>(OperacioInformacionPrograma);
    f->WebClick();
    ASSERT_EQ(urls.Urls.size(), 1);
    EXPECT_EQ(urls.Urls.at(0).toString(), "https://www.exemple.org");
    EXPECT_TRUE(f->isVisible());
    emit f->EMail->linkActivated(QStringLiteral("mailto:ajuda@exemple.org"));
    ASSERT_EQ(urls.Urls.size(), 2);
    EXPECT_EQ(urls.Urls.at(1).toString(), "mailto:ajuda@exemple.org");
    EXPECT_EQ(f->result(), mrOk);
    EXPECT_FALSE(f->isVisible());
}

namespace {

class InformacioServidor : public empresaprova::EmpresaProva {};

}  // namespace

TEST_P(InformacioServidor, MostraLaVersioDelServidorDeLaConnexioComuna)
{
    const QString versio = DonaVersioServidor(context);
    if (EsFirebird()) {
        // No server-side function library here: the engine version alone.
        EXPECT_TRUE(QRegularExpression("^FB \\d+\\.\\d+\\.\\d+").match(versio).hasMatch()) << versio.toStdString();
        EXPECT_FALSE(versio.contains("UDF"));
    } else {
        EXPECT_TRUE(QRegularExpression("^MY \\d+\\.\\d+\\.\\d+").match(versio).hasMatch()) << versio.toStdString();
    }
    if (EsFirebird()) {
        EXPECT_EQ(versio, "FB " + context.ConnexioComu().ServerVersion());
    }
    // The connection goes on working after the refused query.
    dal::Query q(context.ConnexioComu(), QStringLiteral("SELECT COUNT(*) FROM USUARIOS"));
    EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();

    auto* f = new TZ72InformacionProgramaF(nullptr, OperacioInformacionPrograma, tZ72Opcions());
    f->ExecutaFormCreate();
    EXPECT_EQ(f->VersionServidor->text(), versio);
    delete f;

    // A closed common connection gives the engine alone.
    context.ConnexioComu().Close();
    EXPECT_EQ(DonaVersioServidor(context), EsFirebird() ? "FB" : "MY");
}

EMPRESA_PROVA_MOTORS(InformacioServidor);

// ---- Remote assistance ----

TEST_F(Ajuda, AssistenciaSenseProgramaConfiguratAvisaINoIniciaRes)
{
    RespostesMissatges d({"Aceptar"});
    EXPECT_EQ(ExecutaAssistenciaRemota(), raSenseConfigurar);
    ASSERT_EQ(d.Textos.size(), 1);
    EXPECT_TRUE(d.Textos.first().contains("SERVICIOS.INI"));
    EXPECT_TRUE(d.Textos.first().contains("asistencia"));
}

TEST_F(Ajuda, AssistenciaIniciaElProgramaConfiguratSenseShell)
{
    // A folder name a shell would split and run: the program must be started as it stands.
    const QString carpeta = root.file("eina remota; touch injectat");
    const QString marca = root.file("marca.txt");
    const QString programa = carpeta + "/assistencia.sh";
    EscriuFitxer(programa, "#!/bin/sh\necho iniciat > '" + marca.toUtf8() + "'\n", true);
    ConfiguraAssistencia(programa);
    EXPECT_EQ(ProgramaAssistenciaRemota(), programa);
    RespostesMissatges d;
    EXPECT_EQ(ExecutaAssistenciaRemota(), raIniciat);
    EXPECT_TRUE(EsperaFitxer(marca));
    EXPECT_TRUE(d.Textos.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("injectat")));
}

TEST_F(Ajuda, AssistenciaRefusaUnProgramaQueNoEsUnExecutable)
{
    const QString marca = root.file("marca.txt");
    const QByteArray script = "#!/bin/sh\necho iniciat > '" + marca.toUtf8() + "'\n";
    EscriuFitxer(root.file("no-executable.sh"), script, false);
    EscriuFitxer(root.file("eines/relatiu.sh"), script, true);
    QDir().mkpath(root.file("carpeta"));
    struct Cas {
        QString programa;
        tZ72ResultatAssistencia resultat;
    } casos[] = {
        {root.file("no-existeix.sh"), raNoExisteix},
        {QStringLiteral("eines/relatiu.sh"), raNoExisteix},
        {root.file("no-executable.sh"), raNoExecutable},
        {root.file("carpeta"), raNoExecutable},
    };
    for (const Cas& c : casos) {
        ConfiguraAssistencia(c.programa);
        RespostesMissatges d({"Aceptar"});
        EXPECT_EQ(ExecutaAssistenciaRemota(), c.resultat) << c.programa.toStdString();
        ASSERT_EQ(d.Textos.size(), 1) << c.programa.toStdString();
        EXPECT_TRUE(d.Textos.first().contains(c.programa)) << d.Textos.first().toStdString();
    }
    QTest::qWait(100);
    EXPECT_FALSE(QFileInfo::exists(marca));
}

// ---- Services and tools ----

TEST_F(Ajuda, ServeisMostraEtiquetesAmbLesSevesDescripcions)
{
    auto* f = Obre<TZ72ServeisiEinesF>(OperacioServeisiEines);
    EXPECT_EQ(f->windowTitle(), "Servicios y Herramientas");
    EXPECT_EQ(f->LServeisClient->text(), "Servicios al cliente");
    EXPECT_EQ(f->LEines->text(), "Herramientas");
    EXPECT_EQ(f->LInfoPrograma->text(), "Información del programa");
    EXPECT_FALSE(f->Descripcio(f->LInfoPrograma)->toPlainText().isEmpty());
    EXPECT_TRUE(f->BotoINT->isVisible());
    EXPECT_FALSE(f->BotoFIN->isVisible());
    // The update search has nowhere to keep its settings: empty and disabled.
    EXPECT_FALSE(f->EditDias->isEnabled());
    EXPECT_EQ(f->EditDias->text().trimmed(), "");
    EXPECT_TRUE(f->DUltimaAct->text().isEmpty());
}

TEST_F(Ajuda, ServeisHabilitaLesEtiquetesSegonsInstalladorIDrets)
{
    struct Cas {
        const char* nom;
        QString instalador;
        bool historic;
        tZ72Acces assistencia;
        bool actualitzar, desinstalar, remota;
    } casos[] = {
        {"sense instal·lador", "", false, AcTotal, false, false, true},
        {"amb instal·lador", "quorva-instalador", false, AcTotal, true, true, true},
        {"edició històrica", "quorva-instalador", true, AcTotal, true, false, true},
        {"sense dret d'assistència", "quorva-instalador", false, AcNingun, true, true, false},
    };
    for (const Cas& c : casos) {
        GLOB().NomInstalador = c.instalador;
        GLOB().EsProgramaHistoric = c.historic;
        Acces[1232] = c.assistencia;
        auto* f = Obre<TZ72ServeisiEinesF>(OperacioServeisiEines);
        EXPECT_EQ(f->LActualitzar->isEnabled(), c.actualitzar) << c.nom;
        EXPECT_EQ(f->LDesinstalar->isEnabled(), c.desinstalar) << c.nom;
        EXPECT_EQ(f->LAsistenciaPersonalizada->isEnabled(), c.remota) << c.nom;
        EXPECT_EQ(f->Descripcio(f->LDesinstalar)->isEnabled(), c.desinstalar) << c.nom;
        EXPECT_TRUE(f->LAssistencia->isEnabled()) << c.nom;
        // A disabled label does nothing.
        RespostesMissatges d({"Aceptar"});
        QTest::mouseClick(f->LAsistenciaPersonalizada, Qt::LeftButton);
        EXPECT_EQ(d.Textos.size(), c.remota ? 1 : 0) << c.nom;
        delete f;
    }
}

TEST_F(Ajuda, ServeisLesEtiquetesWebObrenLaPaginaDelFabricant)
{
    EscriuFitxer(FitxerConfiguracioServeis(),
                 "[fabricante]\nweb=https://www.exemple.org/\nredsocial=https://social.exemple.org/fabricant\n");
    auto* f = Obre<TZ72ServeisiEinesF>(OperacioServeisiEines);
    struct Cas {
        QLabel* etiqueta;
        const char* adreca;
    } casos[] = {
        {f->LSeminaris, "https://www.exemple.org/esp/seminarios.html"},
        {f->LAudiovisualsSeminaris, "https://www.exemple.org/esp/videos-seminarios.html"},
        {f->LTutorialsAssistents, "https://www.exemple.org/esp/tutoriales-quorva.html"},
        {f->LFAQs, "https://www.exemple.org/esp/faq-quorva.html"},
        {f->LAudiovisuals, "https://www.exemple.org/esp/videos-quorva.html"},
        {f->LPaginaZelvo, "https://www.exemple.org/esp/"},
        {f->LNoticies, "https://www.exemple.org/esp/noticias.html"},
        {f->LXarxaSocial, "https://social.exemple.org/fabricant"},
        {f->LIntraWeb, "https://www.exemple.org/esp/clientes/"},
    };
    for (const Cas& c : casos) {
        urls.Urls.clear();
        QTest::mouseClick(c.etiqueta, Qt::LeftButton);
        ASSERT_EQ(urls.Urls.size(), 1) << c.etiqueta->objectName().toStdString();
        EXPECT_EQ(urls.Urls.first().toString(), c.adreca);
    }
    // Interface language 2 reads the pages of its own folder.
    tZ72AdrecesFabricant a;
    a.Web = "https://www.exemple.org";
    EXPECT_EQ(DonaAdrecaPagina(pfFAQs, a, "QUORVA", 2), "https://www.exemple.org/cat/faq-quorva.html");
}

TEST_F(Ajuda, ServeisElsCorreusVanALaBustiaQueToca)
{
    EscriuFitxer(FitxerConfiguracioServeis(),
                 "[fabricante]\ncorreo=suport@exemple.org\ncorreo48h=urgent@exemple.org\n"
                 "sugerencias=idees@exemple.org\n");
    GLOB().DataCompilacioPrograma = QDate::currentDate().toString("dd/MM/yy");
    auto* f = Obre<TZ72ServeisiEinesF>(OperacioServeisiEines);
    auto correu = [this](int i) { return urls.Urls.at(i).path(); };
    auto assumpte = [this](int i) { return QUrlQuery(urls.Urls.at(i)).queryItemValue("subject", QUrl::FullyDecoded); };

    RespostesMissatges d({"Aceptar"});
    QTest::mouseClick(f->LAssistencia, Qt::LeftButton);
    QTest::mouseClick(f->LAssistencia48H, Qt::LeftButton);
    QTest::mouseClick(f->LSuggeriments, Qt::LeftButton);
    ASSERT_EQ(urls.Urls.size(), 3);
    EXPECT_EQ(urls.Urls.at(0).scheme(), "mailto");
    EXPECT_EQ(correu(0), "suport@exemple.org");
    EXPECT_EQ(assumpte(0), "Consulta de asistencia técnica");
    EXPECT_EQ(correu(1), "urgent@exemple.org");
    EXPECT_EQ(correu(2), "idees@exemple.org");
    EXPECT_EQ(assumpte(2), "Sugerencias");
    // The 48-hour support warns first.
    ASSERT_EQ(d.Textos.size(), 1);
    EXPECT_TRUE(d.Textos.first().contains("48 horas"));
    EXPECT_EQ(d.Titols.first(), "Servicios y Herramientas");
}

TEST_F(Ajuda, ServeisSuggerimentsTancatsDespresDe124Dies)
{
    GLOB().DataCompilacioPrograma = QDate::currentDate().addDays(-125).toString("dd/MM/yy");
    auto* f = Obre<TZ72ServeisiEinesF>(OperacioServeisiEines);
    RespostesMissatges d({"Aceptar"});
    QTest::mouseClick(f->LSuggeriments, Qt::LeftButton);
    EXPECT_TRUE(urls.Urls.isEmpty());
    ASSERT_EQ(d.Textos.size(), 1);
    EXPECT_TRUE(d.Textos.first().contains("sugerencias"));

    const QDate avui(2026, 12, 13);
    struct Cas {
        const char* compilat;
        bool admet;
    } casos[] = {{"13/12/26", true}, {"11/08/26", true}, {"10/08/26", false}, {"", false}, {"xx", false}};
    for (const Cas& c : casos)
        EXPECT_EQ(AdmetSuggeriments(c.compilat, avui), c.admet) << c.compilat;
}

TEST_F(Ajuda, ServeisObreInformacioUltimesMilloresIAssistencia)
{
    auto* f = Obre<TZ72ServeisiEinesF>(OperacioServeisiEines);
    // The information window opens modally; close it as the user would.
    QString titol;
    QTimer::singleShot(0, [&titol] {
        if (auto* info = qobject_cast<TZ72InformacionProgramaF*>(QApplication::activeModalWidget())) {
            titol = info->windowTitle();
            info->BotoESC->click();
        }
    });
    QTest::mouseClick(f->LInfoPrograma, Qt::LeftButton);
    EXPECT_EQ(titol, "Información del Programa");

    QTest::mouseClick(f->LUltimesMillores, Qt::LeftButton);
    EXPECT_TRUE(UltimesMilloresF);

    RespostesMissatges d({"Aceptar", "Aceptar", "Aceptar"});
    QTest::mouseClick(f->LAsistenciaPersonalizada, Qt::LeftButton);
    ASSERT_EQ(d.Textos.size(), 1);
    EXPECT_TRUE(d.Textos.at(0).contains("asistencia remota"));
    // The program update and the uninstaller are not in this version: they say so.
    GLOB().NomInstalador = "quorva-instalador";
    auto* g = Obre<TZ72ServeisiEinesF>(OperacioServeisiEines);
    QTest::mouseClick(g->LActualitzar, Qt::LeftButton);
    QTest::mouseClick(g->LDesinstalar, Qt::LeftButton);
    ASSERT_EQ(d.Textos.size(), 3);
    EXPECT_TRUE(d.Textos.at(1).contains("no está disponible"));
    EXPECT_TRUE(d.Textos.at(2).contains("no está disponible"));
}

TEST_F(Ajuda, ServeisEspaiTancaLaFinestra)
{
    MostraServeisiEines();
    QPointer<TZ72ServeisiEinesF> f = ServeisiEinesF;
    ASSERT_TRUE(f);
    QTest::keyClick(f.data(), Qt::Key_Space);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

TEST(ServeisiEines, IntervalDeRecercaEntre1I365Dies)
{
    struct Cas {
        int dies, desat;
    } casos[] = {{-5, 1}, {0, 1}, {1, 1}, {7, 7}, {365, 365}, {400, 365}};
    for (const Cas& c : casos)
        EXPECT_EQ(LimitaDiesActualitzacio(c.dies), c.desat) << c.dies;
}

#include "ServeisAjudaTest.moc"
