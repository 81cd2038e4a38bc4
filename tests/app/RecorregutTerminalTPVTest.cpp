// The supervisor sets up a workstation from the menus: Configuración > Terminal Usuario shows
// the printing page with the point-of-sale document rows and the "TPV" page, where the drawer,
// the scale and the card gateway are chosen and saved (said in the status line, on the page it
// was saved from); then Definir Operaciones > Opciones y Parámetros T.P.V., every option with its
// own caption, sets the company's invoicing series (the invoices' own series refused), and the
// company opens again.
#include "Recorregut.h"

#include "VQ.Operacions.MantenimentTerminal.h"
#include "VQ.Operacions.OpcionsTPV.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace journey;

namespace {

QVariant ValorComu(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioComu(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}

QVariant ValorEmpresa(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}

void Enfoca(QWidget* w)
{
    if (!w->window()->isActiveWindow()) {
        w->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w->window())) << "the window did not become active";
    }
    w->setFocus(Qt::OtherFocusReason);
    Processa();
}

}  // namespace

TEST_F(Journey, SupervisorSetsUpTheWorkstationAndThePointOfSaleOptions)
{
    {
        QProcess p;
        p.start(testsupport::DebianPython(),
                {testsupport::SourceDir() + QStringLiteral("/scripts/make-device-workbook"), root.file(QStringLiteral("VQDSPNN.XLS"))});
        ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0);
    }
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString clase, calaix, port, configuracio, serie, serieRefusada, estatTerminal;
    QStringList rotuls;
    QWidget* paginaAbans = nullptr;
    QWidget* paginaDespres = nullptr;
    bool paginaTPV = false, filesTPV = false, reoberta = false;
    user.Expect(QStringLiteral("VQTPCOF"), [&](QWidget* w) {
        auto* f = qobject_cast<TVQTPCOF*>(w);
        if (!f) {
            ADD_FAILURE() << "not the point-of-sale options";
            w->close();
            return;
        }
        EXPECT_TRUE(WaitFor([f] { return f->Estat() != etBuit; })) << "the settings row was not read";
        Processa();
        user.Picture(f, QStringLiteral("vq-pos-options"));
        for (const tZ72CheckBox* c : f->Preguntes)
            rotuls << c->Caption().remove(u'&');
        // The invoices' series (the customers') is refused for the tickets, said, and kept out.
        Enfoca(f->SerieFactura);
        f->SerieFactura->selectAll();
        QTest::keyClicks(f->SerieFactura, QStringLiteral("A"));
        QTest::keyClick(f->SerieFactura, Qt::Key_Tab);
        Processa();
        // The message answered, the options (a modal window) are the one in front again.
        WaitFor([f] { return QApplication::activeModalWidget() == f; });
        Processa();
        serieRefusada = f->SerieFactura->hasFocus() ? QStringLiteral("refusada") : QStringLiteral("acceptada");
        // The new company has no name yet, and a name is never saved blank.
        Enfoca(f->Codi);
        f->Codi->selectAll();
        QTest::keyClicks(f->Codi, QStringLiteral("BAR PRUEBA"));
        Enfoca(f->SerieFactura);
        f->SerieFactura->selectAll();
        QTest::keyClicks(f->SerieFactura, QStringLiteral("C"));
        Processa();
        // A window that would not close fails the journey instead of holding it.
        QTimer::singleShot(5000, f, [f] {
            if (f->isVisible()) {
                ADD_FAILURE() << "the point-of-sale options did not close";
                f->reject();
            }
        });
        f->BotoINTClick();
    });
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, 1021);
        auto* f = sub ? dynamic_cast<TVQMantTerminalMF*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the terminal settings window did not open";
            main.close();
            return;
        }
        clase = QString::fromLatin1(f->metaObject()->className());
        Enfoca(f->Codi);
        f->Codi->setText(GLOB().LUsuari());
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        f->PageControl->setCurrentWidget(f->TabImpresion);
        Processa();
        filesTPV = f->findChild<tZ72ComboBox*>(QStringLiteral("ComboTiqV")) != nullptr
                   && f->findChild<tZ72ComboBox*>(QStringLiteral("ComboTiqV"))->isVisible();
        user.Picture(sub, QStringLiteral("vq-terminal-printing"));
        f->PageControl->setCurrentWidget(f->TabTPV);
        Processa();
        paginaTPV = f->TabTPV->isEnabled();
        TVQMantTerminalMF::tFilaDispositiu* fila = f->FilaDispositiu(QLatin1Char('C'));
        Enfoca(fila->Dispositiu);
        fila->Dispositiu->SetValorFitxer(QStringLiteral("MCAJON ESC/POS"));
        Processa();
        user.Picture(sub, QStringLiteral("vq-terminal-pos"));
        paginaAbans = f->PageControl->currentWidget();
        f->BotoFINClick();
        Processa();
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; });
        paginaDespres = f->PageControl->currentWidget();
        estatTerminal = f->TextEstat();
        user.Picture(sub, QStringLiteral("vq-terminal-saved"));
        calaix = ValorComu(QStringLiteral("SELECT U_CAJ_COD FROM USUARIOS WHERE U_CODIGO='%1'").arg(GLOB().LUsuari())).toString().trimmed();
        port = ValorComu(QStringLiteral("SELECT U_CAJ_POR FROM USUARIOS WHERE U_CODIGO='%1'").arg(GLOB().LUsuari())).toString().trimmed();
        configuracio = ValorComu(QStringLiteral("SELECT U_CAJ_CFG FROM USUARIOS WHERE U_CODIGO='%1'").arg(GLOB().LUsuari()))
                           .toString()
                           .trimmed();
        sub->close();
        Processa();
        // The company's point-of-sale options: the company opens again after them.
        EXPECT_TRUE(TriggerWhenEnabled(main, OperacioOpcionsTPV));
        Processa();
        reoberta = GLOB().ThreadPrincipal->ConnexioEmpresa().Connected();
        serie = ValorEmpresa(QStringLiteral("SELECT I_SER_FACT FROM KDINI")).toString().trimmed();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_EQ(clase, QStringLiteral("TVQMantTerminalMF"));
    EXPECT_TRUE(filesTPV);
    EXPECT_TRUE(paginaTPV);
    EXPECT_EQ(calaix, QStringLiteral("MCAJON ESC/POS"));
    EXPECT_EQ(port, QStringLiteral("COM1"));
    EXPECT_EQ(configuracio, QStringLiteral("9600,N,8,2"));
    EXPECT_TRUE(reoberta);
    EXPECT_EQ(serie, QStringLiteral("C"));
    EXPECT_EQ(serieRefusada, QStringLiteral("refusada"));
    EXPECT_FALSE(user.Messages.filter(QStringLiteral("La serie A es la de las facturas de los clientes")).isEmpty())
        << user.Messages.join(u'\n').toStdString();
    // Each option's own caption, none another window's text.
    EXPECT_EQ(rotuls, (QStringList{QStringLiteral("Preguntar Descuento"), QStringLiteral("Preguntar Cantidad"),
                                   QStringLiteral("Posibilidad Cambio Precio"), QStringLiteral("Preguntar Descuento Global"),
                                   QStringLiteral("Preguntar Importe Cobrado"), QStringLiteral("Incluir en Elaboración 1/2/3"),
                                   QStringLiteral("Imprimir hora de la venta"), QStringLiteral("Imprimir Detalle del I.V.A."),
                                   QStringLiteral("Imprimir Detalle del Cambio"), QStringLiteral("Ventas desde Mostrador")}))
        << rotuls.join(u'|').toStdString();
    // The save said in the status line, on the page it was made from.
    EXPECT_EQ(paginaDespres, paginaAbans);
    EXPECT_TRUE(estatTerminal.startsWith(QStringLiteral("Grabado: "))) << estatTerminal.toStdString();
    ExpectClean(user, user.Messages);
}
