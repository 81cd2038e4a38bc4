// The company tools' process windows on a real company: their questions as the person sees
// them (pictured offscreen), the import from the customer options with a refused condition, and
// the upgrade of every company asking first.
#include "EmpresaProva.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Operacions.TransformarEmpreses.h"
#include "Z72.Tractaments.CanviNumeroEmpresa.h"
#include "Z72.Tractaments.ImportacioDades.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

// Waits for the process window, pictures it, lets the caller look at it and cancels or confirms it.
void AlProces(const QString& parNom, const std::function<void(TZ72TRARF*)>& parMira, bool parConfirma, bool* parVist)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* f = qobject_cast<TZ72TRARF*>(QApplication::activeModalWidget());
        if (!f || !f->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        *parVist = true;
        const QString carpeta = QDir::tempPath() + QStringLiteral("/quorva-eines-empreses");
        QDir().mkpath(carpeta);
        f->grab().save(carpeta + u'/' + parNom + QStringLiteral(".png"));
        parMira(f);
        if (parConfirma)
            f->BotoINTClick();
        else
            f->BotoESCClick();
    });
    timer->start();
}

// The windows' questions are the same on every engine: asked on one.
using EinesEmpresesFinestres = EmpresaProva;

TEST_P(EinesEmpresesFinestres, TheImportAsksOriginCompanyOperationAndCondition)
{
    bool vist = false;
    bool preguntes = false;
    AlProces(QStringLiteral("import_customers"), [&](TZ72TRARF* f) {
        preguntes = f->findChild<tZ72ComboBox*>(QStringLiteral("Programa_Origen"))
                    && f->findChild<tZ72Preg*>(QStringLiteral("Numero_Empresa_Origen_PADURE"))
                    && f->findChild<tZ72Preg*>(QStringLiteral("Numero_Empresa_Origen_DRAVIK"))
                    && f->findChild<tZ72RadioGroup*>(QStringLiteral("Operacion"));
    }, false, &vist);
    MostraImportacioClients();
    EXPECT_TRUE(vist);
    EXPECT_TRUE(preguntes);
}

TEST_P(EinesEmpresesFinestres, RenumberingAsksBothNumbersAndRefusesAnEmptyOne)
{
    bool vist = false;
    bool preguntes = false;
    RespostesMissatges respostes({QStringLiteral("Aceptar")});
    AlProces(QStringLiteral("renumber"), [&](TZ72TRARF* f) {
        preguntes = f->findChild<tZ72Preg*>(QStringLiteral("Numero_Actual"))
                    && f->findChild<tZ72Preg*>(QStringLiteral("Nuevo_Numero"));
        // Confirmed empty: the message, and the window stays; then closed.
        QTimer::singleShot(300, f, [f] { f->BotoESCClick(); });
    }, true, &vist);
    MostraCanviNumeroEmpresa();
    EXPECT_TRUE(vist);
    EXPECT_TRUE(preguntes);
    ASSERT_FALSE(respostes.Textos.isEmpty());
    EXPECT_EQ(respostes.Textos.first(), DonaTextIdioma(1178));
}

TEST_P(EinesEmpresesFinestres, TheUpgradeOfEveryCompanyAsksFirst)
{
    bool vist = false;
    bool casella = false;
    RespostesMissatges respostes({QStringLiteral("No")}, QStringLiteral("Cancelar"));
    AlProces(QStringLiteral("upgrade_all"), [&](TZ72TRARF* f) {
        casella = f->findChild<QWidget*>(QStringLiteral("EjercicioAnteriores")) != nullptr;
        QTimer::singleShot(300, f, [f] { f->BotoESCClick(); });
    }, true, &vist);
    MostraTransformarEmpreses();
    EXPECT_TRUE(vist);
    EXPECT_TRUE(casella);
    ASSERT_FALSE(respostes.Textos.isEmpty());
    EXPECT_EQ(respostes.Textos.first(), DonaTextIdioma(1284));
}

}  // namespace

EMPRESA_PROVA_NOMES(EinesEmpresesFinestres, empresaprova::Motor::FirebirdIncrustat);
