// The restaurant's own master windows from the menu: payment means, waiters (a point-of-sale
// code typed and checked), sections (the kitchen area and the record drawn as its touch
// button), customers (the restaurant's VAT classes) and articles (the section's kitchen area).
#include "Recorregut.h"

#include "KD.Clients.Regles.h"
#include "KD.Mestres.Venedors.h"
#include "KD.Operacions.MantenimentARTBasic.h"
#include "VQ.Operacions.Mestres.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

// Types into the restaurant's master windows as a user would and checks the results on screen and
// in the database. The small helpers activate the window, send the keys and let the pending events
// run, so that a field has reacted before the next step. The test opens five windows one after
// another, closing each before the next, and keeps its findings in local variables that are
// checked once Start() has returned. The order matters: the article refers to the section saved
// two windows earlier.
void Activa(QWidget* w)
{
    if (w->window()->isActiveWindow())
        return;
    w->window()->activateWindow();
    // This is a non-fatal check: a window that stays inactive is reported, and the typing still
    // goes on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w->window())) << "the window did not become active";
}

// Replaces the content of a field through real key events, so the field's own key handling takes
// part, which setText() would bypass.
void Escriu(QWidget* camp, const QString& text)
{
    Activa(camp);
    camp->setFocus(Qt::OtherFocusReason);
    Processa();
    // Without the selection the new text would be added to what the field already holds. A widget
    // that is not a QLineEdit has nothing selected here.
    if (auto* e = qobject_cast<QLineEdit*>(camp))
        e->selectAll();
    QTest::keyClicks(camp, text);
    Processa();
}

void Tecla(QWidget* w, Qt::Key key)
{
    Activa(w);
    QTest::keyClick(w, key);
    Processa();
}

// Returns the first column of the first row. A query that fails and one without rows both give an
// invalid QVariant, whose toString() is empty, so the callers see a missing record as an empty
// text.
QVariant Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    return q.Value(0);
}

TEST_F(Journey, TheRestaurantsMasterWindowsFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList finestres;
    bool codiVerificat = false, codiAmagat = false, botoSeccio = false, familiaSeccio = false, ivaRestaurant = false;
    QString codiDesat, nomSeccio, familiaArticle;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
        // The company uses pictures and the user works on the touch point of sale.
        ASSERT_TRUE(t.ConnexioEmpresa().ExecSQL(QStringLiteral("UPDATE KDINI SET I_IMAGENES='S'")));
        ASSERT_TRUE(t.ConnexioEmpresa().Commit());
        // The row was changed by direct SQL, so the values held by the thread are reloaded after
        // the commit and before any window opens; the user's values follow the same order below.
        t.RefrescaValorsTaulaINI();
        ASSERT_TRUE(t.ConnexioComu().ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_TIPTPV='T' WHERE U_CODIGO=:u"),
                                            {{QStringLiteral("u"), t.LUsuari()}}));
        ASSERT_TRUE(t.ConnexioComu().Commit());
        t.fOmpleValorsTaulaUSU(t.LUsuari());

        {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioMitjansCobrament);
            // The class is part of what is tested: a window of another type also gives null and
            // stops the journey here.
            auto* f = sub ? dynamic_cast<TVQMCMF*>(sub->widget()) : nullptr;
            ASSERT_NE(f, nullptr) << "the payment means window did not open";
            finestres << QStringLiteral("MCB");
            user.Picture(sub, QStringLiteral("vq-payment-means"));
            sub->close();
            Processa();
        }
        {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioVenedors);
            auto* f = sub ? dynamic_cast<TVQVNMF*>(sub->widget()) : nullptr;
            ASSERT_NE(f, nullptr) << "the waiters window did not open";
            finestres << QStringLiteral("VEN");
            Escriu(f->Codi, QStringLiteral("7"));
            // Return on the code comes before the other fields are filled in, as in the sections
            // and articles blocks.
            Tecla(f->Codi, Qt::Key_Return);
            Escriu(f->Descrip, QStringLiteral("MARTA"));
            Escriu(f->NOM_TPV, QStringLiteral("MARTA"));
            Escriu(f->PSW_TPV, QStringLiteral("4321"));
            // Read while the window is still open, since the echo mode belongs to the field and
            // not to the stored record.
            codiAmagat = f->PSW_TPV->echoMode() == QLineEdit::Password;
            user.Picture(sub, QStringLiteral("vq-waiter"));
            f->BotoFINClick();
            Processa();
            // The record is read only after the save. The column is trimmed so that padding alone
            // cannot pass for a stored code.
            codiDesat = Valor(QStringLiteral("SELECT V_PSW_TPV FROM KDVEN WHERE V_NUMERO=7")).toString().trimmed();
            codiVerificat = VerificaCodiCambrer(t.ConnexioEmpresa(), 7, QStringLiteral("4321"));
            sub->close();
            Processa();
        }
        {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioSeccions);
            auto* f = sub ? dynamic_cast<TVQSEMF*>(sub->widget()) : nullptr;
            ASSERT_NE(f, nullptr) << "the sections window did not open";
            finestres << QStringLiteral("SEC");
            Escriu(f->Codi, QStringLiteral("100"));
            Tecla(f->Codi, Qt::Key_Return);
            Escriu(f->Descrip, QStringLiteral("CARNES"));
            Tecla(f->Descrip, Qt::Key_Tab);
            // isHidden() tells whether the control itself was hidden, whatever the state of its
            // parents. The list loaded must also be the kitchen one.
            familiaSeccio = !f->Familia->isHidden() && f->LlistaCarregada() == tVQLlistaFamilies::SeccionsCuina;
            botoSeccio = !f->PanellImatgeFitxa->isHidden() && !f->ImatgeFitxa->pixmap().isNull();
            user.Picture(sub, QStringLiteral("vq-section-button"));
            f->BotoFINClick();
            Processa();
            nomSeccio = Valor(QStringLiteral("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=100")).toString().trimmed();
            sub->close();
            Processa();
        }
        {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
            auto* f = sub ? dynamic_cast<TVQCLMF*>(sub->widget()) : nullptr;
            ASSERT_NE(f, nullptr) << "the customers window did not open";
            finestres << QStringLiteral("CLI");
            auto* iva = f->findChild<tZ72ComboBox*>(QStringLiteral("COMBOCLIVA"));
            // A combo that is not found gives false instead of a null access.
            ivaRestaurant = iva && iva->count() == 3;
            user.Picture(sub, QStringLiteral("vq-customers"));
            sub->close();
            Processa();
        }
        {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioArticles);
            auto* f = sub ? dynamic_cast<TVQARMF*>(sub->widget()) : nullptr;
            ASSERT_NE(f, nullptr) << "the articles window did not open";
            finestres << QStringLiteral("ART");
            Escriu(f->Codi, QStringLiteral("CHULETON"));
            Tecla(f->Codi, Qt::Key_Return);
            Escriu(f->Descrip, QStringLiteral("CHULETON DE BUEY"));
            // Section 100 is the one saved by the sections block as CARNES, and the Tab key leaves
            // the field so that its family can be shown.
            Escriu(f->SECCION->Editor(), QStringLiteral("100"));
            Tecla(f->SECCION->Editor(), Qt::Key_Tab);
            // A hidden label is stored as an empty text, which then fails the check on the prefix.
            familiaArticle = f->DFamilia->isHidden() ? QString() : f->DFamilia->Caption();
            user.Picture(sub, QStringLiteral("vq-article"));
            f->BotoFINClick();
            Processa();
            sub->close();
            Processa();
        }
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(finestres, (QStringList{"MCB", "VEN", "SEC", "CLI", "ART"}));
    EXPECT_TRUE(codiAmagat);
    EXPECT_FALSE(codiDesat.isEmpty());
    // The column must not hold the typed 4321, yet VerificaCodiCambrer has to accept 4321 for
    // waiter 7, so the stored form differs from the typed one and still matches it.
    EXPECT_NE(codiDesat, QStringLiteral("4321"));
    EXPECT_TRUE(codiVerificat);
    EXPECT_EQ(nomSeccio, QStringLiteral("CARNES"));
    EXPECT_TRUE(familiaSeccio);
    EXPECT_TRUE(botoSeccio);
    EXPECT_TRUE(ivaRestaurant);
    // The section was saved without touching its family, and the caption shown for the article is
    // expected to begin with number 0.
    EXPECT_TRUE(familiaArticle.startsWith(QStringLiteral("0. "))) << familiaArticle.toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
