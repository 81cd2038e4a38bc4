// A recipe's quantity with decimals, from the menu. In Ficheros > Escandallos the user types the
// recipe of a loaf: a new recipe by its article's code, then its flour, 0,5 of it. With quantities
// of two decimals the recipe keeps 0,5; with quantities of no decimals (the company's setting) the
// comma is refused in the open, with its reason next to the field, and nothing becomes 5.
#include "Recorregut.h"

#include "KD.Defs.Funcions.h"
#include "KD.Operacions.MantenimentESC.h"
#include "KD.Operacions.MantenimentESC_B.h"
#include "Z72.Controls.Edit.Propietats.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

QString Quantitat()
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                 QStringLiteral("SELECT E_CANT_SIM FROM KDESC WHERE E_COD_COM='PAN' AND E_COD_SIM='HARINA'"));
    if (!q.Open() || q.Eof())
        return QStringLiteral("(none)");
    return MonedaATextAmbPunt(VariantAMoneda(q.Value(0)));
}

// Types into whatever has the keyboard focus, key by key.
void Teclea(const QString& text)
{
    for (QChar c : text) {
        QWidget* w = QApplication::focusWidget();
        if (w == nullptr)
            return;
        QTest::keyClick(w, c.toLatin1());
    }
}

}  // namespace

TEST_F(Journey, ARecipeQuantityOfHalfIsKeptOrRefusedInTheOpenNeverMadeFive)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    // Per setting: what the quantity's editor holds once "0,5" is typed, whether the field said
    // why it refused a key, and the quantity stored.
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        const auto acaba = [&main] {
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
        };
        if (!Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_ESCAND,A_P_COMPRA) "
                                    "VALUES ('PAN','PAN DE BARRA','00000','S',0)")) ||
            !Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_P_COMPRA) "
                                    "VALUES ('HARINA','HARINA DE TRIGO','01A',1)"))) {
            acaba();
            return;
        }
        for (int decimals : {2, 0}) {
            Executa(QStringLiteral("DELETE FROM KDESC"));
            Executa(QStringLiteral("UPDATE KDINI SET I_DEC_CANT=%1").arg(decimals));
            GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
            QMdiSubWindow* sub = OpenByOperation(main, OperacioEscandalls);
            auto* f = sub ? qobject_cast<TKDESMF*>(sub->widget()) : nullptr;
            if (!f) {
                ADD_FAILURE() << "the recipes window did not open";
                acaba();
                return;
            }
            QStringList fila{QString::number(decimals)};
            // A new recipe: the compound's code, Enter; the component's code in the first cell.
            f->Codi->setFocus();
            QTest::keyClicks(f->Codi, QStringLiteral("PAN"));
            QTest::keyClick(f->Codi, Qt::Key_Return);
            WaitFor([f] { return f->Estat() == etAlta; }, 3000);
            Teclea(QStringLiteral("HARINA"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            // To the quantity, its editor open and emptied, as the user leaves it before typing.
            f->Reixa->SetCol(tKDESMF_B::cQuantitat);
            f->Reixa->EntraACellActual();
            WaitFor([f] { return f->Reixa->MostrantInplaceEdit(); }, 3000);
            f->Reixa->InplaceEdit()->clear();
            Teclea(QStringLiteral("0,5"));
            fila << f->Reixa->ValorInplaceEdit();
            fila << (f->Reixa->InplaceEdit()->property(PropietatDarrerAvisCaracter).toString().isEmpty()
                         ? QStringLiteral("quiet")
                         : QStringLiteral("said"));
            user.Picture(sub, QStringLiteral("quantity-%1-decimals").arg(decimals));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
            QCoreApplication::processEvents();
            fila << Quantitat();
            vist << fila.join(u' ');
            sub->close();
            WaitFor([&main] { return main.findChildren<TKDESMF*>().isEmpty(); }, 3000);
        }
        acaba();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist, QStringList({"2 0,5 quiet 0.5", "0 0 said 0"})) << user.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
}
