// The framework main window: layout by screen size, operations and keys, the button text, the
// close query and the message table.
#include "MainFSuport.h"
#include "Z72.Defs.HintAPreview.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.SQL.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Operacions.MantenimentTerminals.h"
#include "Z72.Operacions.ServeisiEines.h"
#include "VQ.Shell.Programa.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Util.Geometry.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QWheelEvent>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTemporaryDir>

using mainftest::FinestraProva;
using mainftest::MainF;

namespace {

// The screens of the test: one monitor of the given size; the main window as it stands.
void PosaPantalla(TZ72MainF* parFinestra, QSize parMida)
{
    SetEntornPantallaProvider([parFinestra, parMida] {
        EntornPantalla e;
        const QRect r(QPoint(0, 0), parMida);
        e.monitor = {r, r};
        e.pantalla = {r, r};
        if (parFinestra) {
            EstatFinestraPrincipal p;
            p.marc = parFinestra->frameGeometry();
            p.client = parFinestra->centralWidget()->size();
            p.visible = parFinestra->isVisible();
            e.principal = p;
        }
        return e;
    });
}

struct CasPantalla {
    QSize Mida;
    bool Panell;        // the side panel with F5-F16 shows
    int AlcadaBarra;    // the status bar's height
    bool BotonsAjuda;   // F13-F16 show
};
void PrintTo(const CasPantalla& c, std::ostream* os) { *os << c.Mida.width() << "x" << c.Mida.height(); }

}  // namespace

class DisposicioMainF : public MainF, public ::testing::WithParamInterface<CasPantalla> {};

TEST_P(DisposicioMainF, PanellBarraIAreaSegonsLaPantalla)
{
    const CasPantalla cas = GetParam();
    auto* f = CreaFinestra();
    PosaPantalla(f, cas.Mida);
    f->resize(cas.Mida);
    Mostra(f);
    QCoreApplication::processEvents();
    f->RecolocaBarres();

    QWidget* barra = f->BarraEstat();
    QWidget* panell = f->PanellFuncions();
    EXPECT_EQ(barra->geometry(), QRect(0, 0, f->centralWidget()->width(), cas.AlcadaBarra));
    EXPECT_EQ(panell->isVisible(), cas.Panell);
    EXPECT_EQ(f->BotonsAdalt(), !cas.Panell);
    const QRect mdi = f->AreaMDI()->geometry();
    EXPECT_EQ(mdi.top(), cas.AlcadaBarra);
    EXPECT_EQ(mdi.bottom(), f->centralWidget()->height() - 1);
    if (cas.Panell) {
        // The panel is 191 wide under the bar; the MDI area starts where it ends.
        EXPECT_EQ(panell->geometry(), QRect(0, cas.AlcadaBarra, 191, f->centralWidget()->height() - cas.AlcadaBarra));
        EXPECT_EQ(mdi.left(), 191);
        for (int n = 5; n <= 12; ++n) {
            tZ72SpeedButton* b = f->BotoFuncio(n);
            EXPECT_EQ(b->parentWidget(), panell) << n;
            EXPECT_EQ(b->size(), QSize(33, 34)) << n;
            EXPECT_TRUE(f->EtiquetaFuncio(n)->isVisible()) << n;
            EXPECT_TRUE(f->EtiquetaFuncio(n)->geometry().right() < b->geometry().left()) << n;
        }
        EXPECT_EQ(f->BotoFuncio(5)->y(), 48 + 3);
        EXPECT_EQ(f->BotoFuncio(9)->y(), 48 + 3 * 46 + 80 + 3);
        for (int n = 13; n <= 16; ++n)
            EXPECT_EQ(f->BotoFuncio(n)->isVisible(), cas.BotonsAjuda) << n;
    } else {
        // F5-F12 stand in the top bar, 34 wide from left 2, with a gap between F8 and F9.
        EXPECT_EQ(mdi.left(), 0);
        for (int n = 5; n <= 12; ++n) {
            tZ72SpeedButton* b = f->BotoFuncio(n);
            EXPECT_EQ(b->parentWidget(), barra) << n;
            EXPECT_TRUE(b->isVisible()) << n;
            EXPECT_EQ(b->geometry(), QRect(2 + (n - 5) * 34 + (n >= 9 ? 14 : 0), 3, 34, 34)) << n;
        }
        for (int n = 13; n <= 16; ++n)
            EXPECT_FALSE(f->BotoFuncio(n)->isVisible()) << n;
        // The fields start right of the buttons.
        EXPECT_GE(f->findChild<tZ72Descripcio*>("DNumEmp")->x(), f->BotoFuncio(12)->geometry().right() + 8);
    }
    // The logo of the empty area stands in its centre; the bar's logo at the right end.
    QWidget* logo = f->LogoFons();
    const QRect area = f->AreaMDI()->viewport()->rect();
    EXPECT_LE(qAbs(logo->geometry().center().x() - area.center().x()), 1);
    EXPECT_LE(qAbs(logo->geometry().center().y() - area.center().y()), 1);
    QWidget* logoBarra = f->findChild<QWidget*>("ImageLogo");
    EXPECT_EQ(logoBarra->geometry().right(), qMax(f->centralWidget()->width(), 800) - 3 - 1);
    // Every field stays clear of the bar's logo.
    for (auto* dsc : barra->findChildren<tZ72Descripcio*>()) {
        if (dsc->isVisible()) {
            EXPECT_LT(dsc->geometry().right(), logoBarra->x()) << dsc->objectName().toStdString();
        }
    }

    // A picture of the window for a look.
    const QPixmap captura = f->grab();
    ASSERT_FALSE(captura.isNull());
    const QString nom = QStringLiteral("mainf-%1x%2.png").arg(cas.Mida.width()).arg(cas.Mida.height());
    QTemporaryDir dir;
    EXPECT_TRUE(captura.save(dir.filePath(nom)));
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    QFile::remove(QStringLiteral("/tmp/shots/") + nom);
    EXPECT_TRUE(QFile::copy(dir.filePath(nom), QStringLiteral("/tmp/shots/") + nom));
    SetEntornPantallaProvider(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pantalles, DisposicioMainF,
                         ::testing::Values(CasPantalla{QSize(1024, 768), false, 39, false},
                                           CasPantalla{QSize(1280, 1024), true, 48, true},
                                           CasPantalla{QSize(1280, 800), true, 48, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.Mida.width()) + "x"
                                    + std::to_string(info.param.Mida.height());
                         });

TEST_F(MainF, ElsMenusPortenElCodiIElsQueNoHiSonQuedenDesactivats)
{
    auto* f = CreaFinestra();
    for (int codi : {1000, 1010, 1011, 1012, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1030, 1041, 1043, 1051,
                     1060, 1061, 1062, 1063}) {
        QAction* a = f->AccioPerTag(codi);
        ASSERT_NE(a, nullptr) << codi;
        EXPECT_EQ(a->data().toInt(), codi);
    }
    EXPECT_EQ(f->MenuPerTag(1008)->objectName(), "Ventanas1");
    EXPECT_EQ(f->AccioPerTag(1018)->objectName(), "SalirdelPrograma1");
    // Items of parts still to come stay disabled whatever the rights say.
    for (int codi : {1041, 1042, 1044, 1060, 1027, 1030, 1061, 1040}) {
        EXPECT_FALSE(f->AccioPerTag(codi)->isEnabled()) << codi;
        EXPECT_EQ(f->AccioPerTag(codi)->toolTip(), "No disponible todavía") << codi;
    }
    EXPECT_FALSE(f->AccioPerTag(1036)->isVisible());
    EXPECT_FALSE(f->AccioPerTag(1050)->isVisible());
    // Firebird alone offers duplicates and the change of number.
    f->Utilidades1Click();
    EXPECT_TRUE(f->AccioPerTag(1030)->isVisible());
    principal().Engine = te_MySql;
    f->Utilidades1Click();
    EXPECT_FALSE(f->AccioPerTag(1030)->isVisible());
    EXPECT_FALSE(f->AccioPerTag(1034)->isVisible());
    EXPECT_TRUE(f->AccioPerTag(1032)->isVisible());
    principal().Engine = te_FireBird;
}

TEST_F(MainF, ExecutaOperacioAmbShiftControlIItemsOcults)
{
    auto* f = CreaFinestra();
    QList<int> executades;
    QMenu* menu = f->MenuPerTag(1003);
    f->AfegeixOperacio(menu, 7001, [&](QObject*) { executades << 7001; });
    f->AfegeixOperacio(menu, 7002, [&](QObject*) { executades << 7002; });
    f->AfegeixOperacio(menu, 7003, [&](QObject*) { executades << 7003; });
    f->Definicions = {{7001, 7002, 20}, {7003, 0, 21}};
    Qt::KeyboardModifiers modificadors;
    f->DonaModificadors = [&] { return modificadors; };

    f->ExecutaOperacio(7001);
    EXPECT_EQ(executades, QList<int>{7001});
    modificadors = Qt::ShiftModifier;
    f->ExecutaOperacio(7001);
    EXPECT_EQ(executades, QList<int>{7001});
    // Ctrl runs the Ctrl variant of the key's definition, or nothing.
    modificadors = Qt::ControlModifier;
    f->ExecutaOperacio(7001);
    EXPECT_EQ(executades, (QList<int>{7001, 7002}));
    f->ExecutaOperacio(7003);
    f->ExecutaOperacio(7002);
    EXPECT_EQ(executades, (QList<int>{7001, 7002}));
    modificadors = {};

    // A hidden or disabled item does nothing and still counts as found.
    f->AccioPerTag(7003)->setVisible(false);
    EXPECT_TRUE(f->ExecutaMenuPerTag(7003, nullptr));
    f->AccioPerTag(7003)->setVisible(true);
    f->AccioPerTag(7003)->setEnabled(false);
    EXPECT_TRUE(f->ExecutaMenuPerTag(7003, nullptr));
    // An item whose window is still to come says so when a window's linked button asks for it.
    {
        QAction* pendent = f->AfegeixOperacio(menu, 7005, nullptr);
        pendent->setText(QStringLiteral("Correspondencia..."));
        RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
        EXPECT_TRUE(f->ExecutaMenuPerTag(7005, nullptr));
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.first().contains(QStringLiteral("no está disponible todavía")));
        EXPECT_EQ(respostes.Titols.first(), QStringLiteral("Correspondencia"));
    }
    EXPECT_FALSE(f->ExecutaMenuPerTag(424242, nullptr));
    EXPECT_EQ(executades, (QList<int>{7001, 7002}));

    // The message from a control runs it with the control as the sender.
    QObject* remitent = nullptr;
    f->AfegeixOperacio(menu, 7004, [&](QObject* parControl) { remitent = parControl; });
    QWidget control(f);
    control.setFocusPolicy(Qt::StrongFocus);
    Mostra(f);
    control.setFocus();
    glob->EnviaMissatgePrincipal(WM_ExecutaOperacio, 7004);
    EXPECT_EQ(remitent, QApplication::focusWidget());
    EXPECT_FALSE(glob->SemaforImpedirDestruccioFillaMDI);
}

TEST_F(MainF, TextDeBotonsCasosLimit)
{
    auto* f = CreaFinestra();
    f->TextDefecte = "010103020000000000";
    // A shorter text gives way to the default one.
    EXPECT_EQ(TZ72MainF::CarregaIconesiShortCuts("0101", f), "010103020000000000");
    EXPECT_EQ(f->fCadenaIconesUsuari, "010103020000000000");
    EXPECT_EQ(DonaTag(f->BotoFuncio(5)), 1016);
    EXPECT_EQ(DonaTag(f->BotoFuncio(6)), 1019);
    EXPECT_EQ(DonaTag(f->BotoFuncio(7)), 1043);
    EXPECT_EQ(f->AccioPerTag(1016)->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(f->AccioPerTag(1043)->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_FALSE(f->BotoFuncio(5)->icon().isNull());

    // "00", blanks and unknown numbers leave the key empty: no glyph, no tag, empty labels.
    const QString text = QStringLiteral("0100  9902") + QStringLiteral("00000000");
    EXPECT_EQ(TZ72MainF::CarregaIconesiShortCuts(text, f), text);
    for (int n : {5, 6, 7, 9}) {
        EXPECT_EQ(DonaTag(f->BotoFuncio(n)), 0) << n;
        EXPECT_TRUE(f->BotoFuncio(n)->icon().isNull()) << n;
        EXPECT_TRUE(f->EtiquetaFuncio(n)->text().isEmpty()) << n;
    }
    EXPECT_EQ(DonaTag(f->BotoFuncio(8)), 1043);
    EXPECT_EQ(f->AccioPerTag(1043)->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_TRUE(f->AccioPerTag(1016)->shortcut().isEmpty());

    // Two definitions with the same picture: the first one is used; a long label is cut.
    QMenu* menu = f->MenuPerTag(1003);
    f->AfegeixOperacio(menu, 7101, [](QObject*) {});
    f->AfegeixOperacio(menu, 7102, [](QObject*) {});
    f->AfegeixOperacio(menu, 7103, [](QObject*) {});
    f->Definicions = {{7101, 7103, 30}, {7102, 0, 30}};
    SetTextSource(0, std::make_shared<mainftest::Textos>(std::map<int, QString>{
                         {7101, QStringLiteral("Una operación con un nombre larguísimo de cuarenta letras")}}));
    TZ72MainF::CarregaIconesiShortCuts(QStringLiteral("0130") + QString(14, u'0'), f);
    EXPECT_EQ(DonaTag(f->BotoFuncio(5)), 7101);
    EXPECT_EQ(f->AccioPerTag(7103)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
    EXPECT_TRUE(f->AccioPerTag(7102)->shortcut().isEmpty());
    QLabel* etiqueta = f->EtiquetaFuncio(5);
    EXPECT_TRUE(etiqueta->text().endsWith(u'.'));
    EXPECT_LE(QFontMetrics(etiqueta->font()).horizontalAdvance(etiqueta->text().chopped(1)), 124);
    EXPECT_TRUE(QStringLiteral("Una operación con un nombre larguísimo de cuarenta letras")
                    .startsWith(etiqueta->text().chopped(1)));
    SetTextSource(0, nullptr);
}

TEST_F(MainF, FormatDelTitolPerOperacio)
{
    auto* f = CreaFinestra();
    f->AfegeixOperacio(f->MenuPerTag(1001), 7201, [](QObject*) {});
    f->AfegeixOperacio(f->MenuPerTag(1003), 7202, [](QObject*) {});
    SetTextSource(0, std::make_shared<mainftest::Textos>(std::map<int, QString>{
                         {7201, QStringLiteral("Artículos")}, {7202, QStringLiteral("Albaranes")}}));
    EXPECT_EQ(TZ72MainF::DonaFormatTitolFinestra(7201), 1074);
    EXPECT_EQ(TZ72MainF::DonaFormatTitolFinestra(7202), 1003);
    EXPECT_EQ(TZ72MainF::DonaFormatTitolFinestra(1044), 1044);
    EXPECT_EQ(TZ72MainF::DonaFormatTitolFinestra(999999), 999999);
    // In Catalan a caption beginning with a vowel takes the other pattern.
    const int idioma = Idioma().NumIdioma;
    Idioma().NumIdioma = 2;
    EXPECT_EQ(TZ72MainF::DonaFormatTitolFinestra(7202), 1075);
    Idioma().NumIdioma = idioma;
    SetTextSource(0, nullptr);
}

TEST(MainFCoordenades, LimitaCoordenada)
{
    const std::pair<int, int> casos[] = {{12000, 9999}, {-5000, -999}, {0, 0}, {9999, 9999}, {-999, -999}, {640, 640}};
    for (const auto& [valor, esperat] : casos)
        EXPECT_EQ(TZ72MainF::LimitaCoordenada(valor), esperat) << valor;
}

TEST_F(MainF, TancamentAbandonaElCorreuQueNoAcabaDinsLEspera)
{
    auto* f = CreaFinestra();
    TZ72MainF::OnTreballsCuaImpressio = [] { return 0; };
    int esperes = 0, abandonats = 0;
    f->fMsEsperaCorreu = 1;
    f->fEsperesCorreu = 3;
    f->AturaCorreu = [] {};
    f->AbandonaCorreu = [&] { ++abandonats; };
    // A message still going after the wait is abandoned once; one that ends in time is not.
    const std::pair<int, int> casos[] = {{1000, 1}, {2, 0}};
    for (const auto& [voltes, esperat] : casos) {
        esperes = voltes;
        abandonats = 0;
        f->EnviantCorreu = [&] { return esperes-- > 0; };
        RespostesMissatges respostes({"Si"});
        EXPECT_TRUE(f->PotTancar());
        EXPECT_EQ(abandonats, esperat) << voltes;
    }
}

TEST_F(MainF, PreguntaDeTancamentEnOrdre)
{
    auto* f = CreaFinestra();
    int treballs = 0;
    TZ72MainF::OnTreballsCuaImpressio = [&] { return treballs; };
    int missatgesEnviant = 0;
    bool aturat = false;
    f->EnviantCorreu = [&] { return missatgesEnviant > 0 && (aturat ? --missatgesEnviant > 0 : true); };
    f->AturaCorreu = [&] { aturat = true; };
    f->fMsEsperaCorreu = 1;

    // Nothing pending: no question.
    {
        RespostesMissatges respostes;
        EXPECT_TRUE(f->PotTancar());
        EXPECT_TRUE(respostes.Textos.isEmpty());
    }
    // Print jobs and the mail queue busy: No to the first question keeps the window, without the
    // second question.
    treballs = 2;
    missatgesEnviant = 5;
    {
        RespostesMissatges respostes({"No"});
        EXPECT_FALSE(f->PotTancar());
        EXPECT_EQ(respostes.Textos.size(), 1);
        EXPECT_FALSE(aturat);
    }
    // Yes to both stops the mail queue and waits until its message is out.
    {
        RespostesMissatges respostes({"Si", "Si"});
        EXPECT_TRUE(f->PotTancar());
        EXPECT_EQ(respostes.Textos.size(), 2);
        EXPECT_TRUE(aturat);
        EXPECT_EQ(missatgesEnviant, 0);
    }
    // A queue that never finishes: the wait ends after its bounded number of turns.
    treballs = 0;
    aturat = false;
    int crides = 0;
    f->EnviantCorreu = [&] { ++crides; return true; };
    f->fEsperesCorreu = 7;
    {
        RespostesMissatges respostes({"Si"});
        EXPECT_TRUE(f->PotTancar());
        EXPECT_EQ(crides, 1 + 7);
    }
    // No to the mail question keeps the window open.
    {
        RespostesMissatges respostes({"No"});
        EXPECT_FALSE(f->PotTancar());
    }
    // An unattended backup start asks nothing and stores no placement.
    glob->Opcions = OpcioCopia;
    {
        RespostesMissatges respostes;
        EXPECT_TRUE(f->PotTancar());
        EXPECT_TRUE(respostes.Textos.isEmpty());
    }
    glob->Opcions = {};
    f->TancarProgramaSenseCapPregunta = true;
    EXPECT_TRUE(f->PotTancar());
    TZ72MainF::OnTreballsCuaImpressio = nullptr;
}

TEST_F(MainF, ElLogoNomesObreLaConsolaAUnSupervisor)
{
    auto* f = CreaFinestra();
    int consoles = 0;
    int assistencies = 0;
    TZ72MainF::OnMostraSuportSQL = [&] { ++consoles; };
    TZ72MainF::OnExecutaAssistenciaRemota = [&] { ++assistencies; };
    f->DonaModificadors = [] { return Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier; };
    ASSERT_TRUE(principal().ObraBDComu());
    principal().SetLUsuari("ANA");
    principal().SetEsSupervisorReal(false);
    glob->NomGrupAcces = GrupAccesPredeterminat;
    f->ClicaLogo();
    f->ClicDretLogo();
    EXPECT_EQ(consoles, 0);
    EXPECT_EQ(assistencies, 0);

    principal().SetEsSupervisorReal(true);
    f->ClicDretLogo();
    EXPECT_EQ(assistencies, 1);
    // The console also needs an open company.
    f->ClicaLogo();
    EXPECT_EQ(consoles, 0);
    TZ72MainF::OnMostraSuportSQL = nullptr;
    TZ72MainF::OnExecutaAssistenciaRemota = nullptr;
}

TEST_F(MainF, ConfigurarUnaTeclaGuardaElTextAmbElCodiLligat)
{
    ASSERT_TRUE(principal().ObraBDComu());
    ASSERT_TRUE(ValidaUsuariBDComu(principal(), "X", ""));
    // A user code with a quote is only a value.
    const QString usuari = QStringLiteral("O'NEIL");
    tZ72Opcions p;
    p.fPosaValorOpcio("USU", usuari);
    ASSERT_TRUE(ExecutaSQLAmbParametres({"INSERT INTO USUARIOS (U_CODIGO,U_NOMBRE) VALUES (:USU,'Prova')"}, p,
                                        &principal().ConnexioComu()));
    principal().SetLUsuari(usuari);
    auto* f = CreaFinestra();
    TZ72MainF::CarregaIconesiShortCuts(QStringLiteral("010100"), f);
    OnConfiguraTeclaAccesDirecte = [](int parTecla, int parIcona) { return parTecla == 7 ? 3 : -1; };
    f->SpeedButtonMouseDown(6);  // cancelled: nothing changes
    EXPECT_EQ(f->fCadenaIconesUsuari, "010100");
    {
        RespostesMissatges respostes;
        f->SpeedButtonMouseDown(7);
        EXPECT_TRUE(respostes.Textos.isEmpty());
    }
    EXPECT_EQ(f->fCadenaIconesUsuari, "010100" + QStringLiteral("03") + QString(10, u' '));
    EXPECT_EQ(DonaTag(f->BotoFuncio(7)), 1019);
    tZ72ArrayOfVariant fila;
    DonaPrimeraFilaAmbParametres("SELECT U_ICONOS FROM USUARIOS WHERE U_CODIGO=:USU", p, &principal().ConnexioComu(),
                                 fila);
    ASSERT_EQ(fila.size(), 1);
    EXPECT_EQ(fila.at(0).toString().trimmed(), "01010003");

    // When the store fails, the user is told.
    principal().ConnexioComu().SetConnected(false);
    {
        RespostesMissatges respostes;
        f->SpeedButtonMouseDown(7);
        EXPECT_EQ(respostes.Textos.size(), 1);
    }
    OnConfiguraTeclaAccesDirecte = nullptr;
}

// The start window is the user's stored choice, the same on every engine: Firebird reads an empty
// CHAR back padded with blanks, MySQL as an empty text, and neither opens anything; the default
// text chooses only when nothing could be read.
TEST(BotoInici, TheStoredTextChoosesAndAnEmptyOneOpensNothing)
{
    const QString defecte = QStringLiteral("062021232627282930");
    struct Cas {
        const char* nom;
        QVariant desat;
        int boto;
    };
    const Cas casos[] = {
        {"not read: the default", QVariant(), 10},
        {"empty, as MySQL reads it", QVariant(QString()), 0},
        {"blanks, as Firebird reads it", QVariant(QString(18, u' ')), 0},
        {"null", QVariant::fromValue(nullptr), 0},
        {"button 7", QVariant(QStringLiteral("03") + QString(16, u' ')), 7},
        {"the last one", QVariant(QStringLiteral("0801")), 12},
        {"out of range", QVariant(QStringLiteral("09")), 0},
        {"not two digits", QVariant(QStringLiteral("3 ")), 0},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(TZ72MainF::BotoInici(c.desat, defecte), c.boto);
    }
}

TEST_F(MainF, MissatgesDeLaTaula)
{
    auto* f = CreaFinestra();
    Mostra(f);
    // Refreshing the status bar shows the session.
    principal().SetNomUsuari("Nombre nuevo");
    glob->EnviaMissatgePrincipal(WM_RefrescaBarraEstat);
    EXPECT_EQ(f->findChild<tZ72Descripcio*>("DNomUsuari")->Caption(), "Nombre nuevo");
    // The spelling service answers with its live state: toggled on, then off again.
    EXPECT_EQ(glob->EnviaMissatgePrincipal(0x766, -1), 1);
    EXPECT_EQ(glob->EnviaMissatgePrincipal(0x766, -1), 0);
    // Messages of parts not built yet are taken and answered.
    glob->EnviaMissatgePrincipal(0x47B);
    glob->EnviaMissatgePrincipal(0x42C);
    // A kept preview's frozen link: nothing happens while no one goes to records, else
    // handed over with its table and key.
    {
        RespostesMissatges avis;
        glob->EnviaMissatgePrincipal(0x46B, QStringLiteral("KDCLI"), 7);
        EXPECT_TRUE(avis.Textos.isEmpty());
    }
    // The product's go-to hook hears of it only while a preview is kept.
    {
        int taulaHook = -1;
        QString clauHook;
        HooksHintAPreview().OnHintAPreviewObreDocument = [&](int parTaula, const QString& parClau) {
            taulaHook = parTaula;
            clauHook = parClau;
        };
        glob->EnviaMissatgePrincipal(0x46B, 8, QStringLiteral("12"));
        EXPECT_EQ(taulaHook, -1);
        auto* kept = new QObject;
        glob->SetFinestraPreview(kept);
        glob->EnviaMissatgePrincipal(0x46B, 8, QStringLiteral("12"));
        EXPECT_EQ(taulaHook, 8);
        EXPECT_EQ(clauHook, QStringLiteral("12"));
        glob->SetFinestraPreview(nullptr);
        delete kept;
        HooksHintAPreview().OnHintAPreviewObreDocument = nullptr;
    }
    QString taulaVista;
    QVariant clauVista;
    TZ72MainF::OnVesARegistrePreview = [&](const QString& parTaula, const QVariant& parClau) {
        taulaVista = parTaula;
        clauVista = parClau;
    };
    glob->EnviaMissatgePrincipal(0x46B, QStringLiteral("KDCLI"), 7);
    TZ72MainF::OnVesARegistrePreview = nullptr;
    EXPECT_EQ(taulaVista, QStringLiteral("KDCLI"));
    EXPECT_EQ(clauVista.toInt(), 7);
    // A yes/no question answers the pressed button.
    RespostesMissatges respostes({"Si"});
    EXPECT_EQ(glob->EnviaMissatgePrincipal(WM_PreguntaMissatge, QStringLiteral("¿Seguro?"), QStringLiteral("Aviso")),
              mrYes);
    EXPECT_EQ(respostes.Textos.value(0), "¿Seguro?");

    // The Windows menu lists the children by caption and ticks the active one.
    auto* w1 = new QWidget;
    w1->setWindowTitle("&Clientes ");
    w1->setAttribute(Qt::WA_DeleteOnClose);
    auto* w2 = new QWidget;
    w2->setWindowTitle("Artículos");
    w2->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> p1(w1), p2(w2);
    f->AreaMDI()->addSubWindow(w1)->show();
    QMdiSubWindow* s2 = f->AreaMDI()->addSubWindow(w2);
    s2->show();
    f->AreaMDI()->setActiveSubWindow(s2);
    glob->EnviaMissatgePrincipal(WM_RefrescaMenuFinestres);
    const QList<QAction*> items = f->MenuPerTag(1008)->actions();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items.at(4)->text(), "Clientes");
    EXPECT_EQ(items.at(5)->text(), "Artículos");
    EXPECT_FALSE(items.at(4)->isChecked());
    EXPECT_TRUE(items.at(5)->isChecked());
    items.at(4)->trigger();
    EXPECT_EQ(f->AreaMDI()->activeSubWindow()->widget(), w1);
    glob->EnviaMissatgePrincipal(WM_MarcaFinestraActiva);
    EXPECT_TRUE(items.at(4)->isChecked());
    EXPECT_FALSE(items.at(5)->isChecked());
    // "Cerrar Todas" closes them.
    f->AccioPerTag(1051)->setEnabled(true);
    f->AccioPerTag(1051)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p1.isNull());
    EXPECT_TRUE(p2.isNull());
}

// A fiscal year of another edition is named to the user: a company being created, a backup
// chosen for restore (LParam -2); the update request opens the update through its hook.
TEST_F(MainF, AnotherEditionsYearAndTheUpdateRequest)
{
    auto* f = CreaFinestra();
    Mostra(f);
    // The program's texts for this test only.
    ASSERT_TRUE(CarregaCatalegsIdioma(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
    const auto tanca = qScopeGuard([] {
        Idioma().TancaLlibreria();
        for (int n = 1; n <= 3; ++n)
            IdiomaLlistats(n).TancaLlibreria();
    });
    glob->SetRevisioProgramaAny(QStringLiteral("2026"));
    for (const auto& [lparam, text] : {std::pair{7, 92007}, {-2, 92008}}) {
        RespostesMissatges respostes({"Aceptar"});
        glob->EnviaMissatgePrincipal(0x5F8, 2019, lparam);
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_EQ(respostes.Textos.first(), DonaTextIdioma(text).arg(2019).arg(QStringLiteral("2026")));
        EXPECT_TRUE(respostes.Textos.first().contains(QStringLiteral("2019")));
    }
    int actualitzacions = 0;
    TZ72ServeisiEinesF::OnActualitzaPrograma = [&] { ++actualitzacions; };
    {
        RespostesMissatges cap;
        glob->EnviaMissatgePrincipal(WM_ActualitzaPrograma);
        EXPECT_TRUE(cap.Textos.isEmpty());
    }
    TZ72ServeisiEinesF::OnActualitzaPrograma = nullptr;
    EXPECT_EQ(actualitzacions, 1);
}

namespace {

// Counts the Alt releases that reach a widget.
class ComptaAlt : public QObject {
public:
    int Alliberaments = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt)
            ++Alliberaments;
        return false;
    }
};

}  // namespace

TEST_F(MainF, TeclesDeLAplicacioIMaximitzar)
{
    auto* f = CreaFinestra();
    QList<int> executades;
    f->AfegeixOperacio(f->MenuPerTag(1003), 7001, [&](QObject*) { executades << 7001; });
    f->Definicions = {{7001, 0, 20}};
    TZ72MainF::CarregaIconesiShortCuts(QStringLiteral("000020000000000000"), f);
    Mostra(f);
    ASSERT_NE(f->BotoFuncio(6), nullptr);
    f->BotoFuncio(6)->setEnabled(true);

    // Ctrl+F6 released anywhere acts as F6 on the function keys.
    QKeyEvent ctrlF6(QEvent::KeyRelease, Qt::Key_F6, Qt::ControlModifier);
    QApplication::sendEvent(f->AreaMDI(), &ctrlF6);
    EXPECT_EQ(executades, QList<int>{7001});

    // Releasing Alt after Alt+wheel is eaten once; the next Alt release goes through.
    ComptaAlt compta;
    f->installEventFilter(&compta);
    QWheelEvent roda(QPointF(5, 5), f->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::AltModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f, &roda);
    QKeyEvent alt(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(f, &alt);
    EXPECT_EQ(compta.Alliberaments, 0);
    QApplication::sendEvent(f, &alt);
    EXPECT_EQ(compta.Alliberaments, 1);
    f->removeEventFilter(&compta);

    // Maximising hides the children while the layout changes and shows them again.
    auto* fill = f->AreaMDI()->addSubWindow(new QWidget);
    fill->show();
    f->showMaximized();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(fill->isVisible());
    EXPECT_FALSE(fill->property("AmagadaPerRedimensio").toBool());
    f->showNormal();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(fill->isVisible());
}

TEST_F(MainF, EscapeOnTheEmptyMainWindowAsksBeforeLeaving)
{
    auto* f = CreaFinestra();
    Mostra(f);
    const auto escape = [f] {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(f, &e);
        QCoreApplication::processEvents();
    };
    // No stays.
    {
        RespostesMissatges respostes({"No"});
        escape();
        EXPECT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(f->isVisible());
    }
    // With a child window open, Escape was meant for it: nothing is asked.
    auto* fill = f->AreaMDI()->addSubWindow(new QWidget);
    fill->show();
    f->AreaMDI()->setActiveSubWindow(fill);
    {
        RespostesMissatges respostes;
        escape();
        EXPECT_TRUE(respostes.Textos.isEmpty());
        EXPECT_TRUE(f->isVisible());
    }
    fill->close();
    delete fill;
    // Yes leaves.
    {
        RespostesMissatges respostes({"Si"});
        escape();
        EXPECT_EQ(respostes.Textos.size(), 1);
        EXPECT_FALSE(f->isVisible());
    }
}

// Where the main window opens on the screens of a restaurant (1024 x 768, 1366 x 768) and a wider
// office screen, with and without a stored placement.
TEST(ColocacioFinestraPrincipal, StoredPlacementKeptOnTheScreenElseTheWholeScreen)
{
    const QSize defecte(1008, 824);
    const auto desada = [](bool maximitzada, int x, int y, int w, int h) {
        tZ72PosicioFinestraPrincipal p;
        p.Trobada = true;
        p.Maximitzada = maximitzada;
        p.X = x, p.Y = y, p.W = w, p.H = h;
        return p;
    };
    struct tCas {
        const char* nom;
        tZ72PosicioFinestraPrincipal desada;
        QRect area;  // the screen's free area less the window's frame
        QRect geometria;
        bool maximitzada;
    };
    const QRect a1024(0, 0, 1024, 768), a1366(0, 0, 1366, 768), a1920(0, 0, 1920, 1040);
    const tCas casos[] = {
        {"nothing stored, 1024 x 768", {}, a1024, a1024, true},
        {"nothing stored, 1366 x 768", {}, a1366, a1366, true},
        {"nothing stored, a wide screen", {}, a1920, QRect(QPoint(456, 108), defecte), false},
        {"stored and on the screen", desada(false, 40, 20, 934, 718), a1024, QRect(40, 20, 934, 718), false},
        {"stored maximised keeps its normal size", desada(true, 40, 20, 934, 718), a1366, QRect(40, 20, 934, 718), true},
        {"stored larger than the screen", desada(false, 0, 0, 1280, 1000), a1024, a1024, false},
        {"stored sticking out to the right", desada(false, 900, 100, 1000, 600), a1366, QRect(366, 100, 1000, 600), false},
        {"stored on a monitor no longer there", desada(false, 2000, 0, 800, 600), a1366, a1366, true},
        {"stored maximised without a size", desada(true, 0, 0, 0, 0), a1366, a1366, true},
        {"stored from a blob without a size", desada(false, 0, 0, 0, 0), a1024, a1024, true},
    };
    for (const tCas& c : casos) {
        const tZ72ColocacioFinestraPrincipal r = ColocacioInicialFinestraPrincipal(c.desada, c.area, defecte);
        EXPECT_EQ(r.Geometria, c.geometria) << c.nom;
        EXPECT_EQ(r.Maximitzada, c.maximitzada) << c.nom;
        EXPECT_TRUE(c.area.contains(r.Geometria)) << c.nom;
    }
}
