// Line buttons C and E of the document window: the rates dialog (title, withholding hidden with no
// document, 2012 switches, a rate over 100 refused, the accepted rates in the window) and the
// comment editor (lines typed on an article row become comment rows after it; its own
// description stays).
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "KD.Defs.DretsAcces.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.VECL3.h"
#include "KD.Operacions.Vendes.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using empresaprova::EmpresaProva;

// Reaches the window's line-button editors.
class TKDVECLEinesProva {
public:
    static void Tipus(TKDVECL* f) { f->ObreCanviTipus(); }
    static void Comentari(TKDVECL* f, int fila) { f->ObreEditorComentari(fila); }
};

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class EinesFinestra : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(U("UPDATE KDINI SET I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, I_RE2=1.4, I_RE3=0.5"));
        context.RefrescaValorsTaulaINI();
        if (!DretsAccesPrograma().EstaDeclarat(OperacioVendes))
            DefineixAccesKD(DretsAccesPrograma());
        f = detall::ConstrueixFinestra<TKDVECL>(nullptr, OperacioVendes, tZ72Opcions());
        f->resize(1024, 768);
        f->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        TKDVECL3::ExerciciForcat() = 0;
        delete f;
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    void Foto(QWidget* w, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", root.path());
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(QStringLiteral("KDVECL_eines_%1.png").arg(nom)));
    }
    TKDVECL* f = nullptr;
};

}  // namespace

TEST_P(EinesFinestra, RatesForNewInvoicesWithTheSwitchesOf2012)
{
    TKDVECL3::ExerciciForcat() = 2012;
    f->IvasDocument = {Money::fromInteger(18), Money::fromInteger(8), Money::fromInteger(4), Money::fromInteger(4),
                       Money::fromInteger(1), Money::fromDouble(0.5), Money()};
    RespostesMissatges respostes({U("Aceptar")});
    bool vist = false;
    EnObrir<TKDVECL3> pas([&](TKDVECL3* d) {
        vist = true;
        EXPECT_FALSE(d->MarcIRPF->isVisible());
        EXPECT_TRUE(d->Boto2LinA->isVisible());
        EXPECT_EQ(d->Boto2LinA->CaptionLlGran(), U("A"));
        EXPECT_EQ(d->IVA1->text(), U("18"));
        d->Boto2LinAClick();
        EXPECT_EQ(d->IVA1->text(), U("21"));
        EXPECT_EQ(d->REQ1->text(), U("5,2"));
        EXPECT_EQ(d->REQ3->text(), U("0,5"));
        Foto(d, U("tipus"));
        // Over 100: refused with a message, the dialog stays.
        d->IVA2->setText(U("110"));
        d->BotoINTClick();
        EXPECT_TRUE(d->isVisible());
        d->IVA2->setText(U("10"));
        d->BotoINTClick();
    });
    TKDVECLEinesProva::Tipus(f);
    EXPECT_TRUE(vist);
    EXPECT_EQ(respostes.Textos.size(), 1);
    EXPECT_EQ(f->IvasDocument[0], Money::fromInteger(21));
    EXPECT_EQ(f->IvasDocument[3], Money::fromDouble(5.2));
}

TEST_P(EinesFinestra, CommentLinesAfterAnArticleRow)
{
    f->SeleccionaTipus(eAlbara);
    const int codi = f->ColumnaSlot(kdcCodi), desc = f->ColumnaSlot(kdcDescripcio);
    f->Reixa->SetRowCount(2);
    f->Reixa->SetCells(codi, 0, U("VINO"));
    f->Reixa->SetCells(desc, 0, U("VINO TINTO"));
    f->Reixa->SetCells(codi, 1, U("PAN"));
    f->Reixa->SetCells(desc, 1, U("PAN"));
    EnObrir<tKDVECLEdicioComentaris> pas([&](tKDVECLEdicioComentaris* d) {
        EXPECT_EQ(d->Texte->toPlainText(), QString());
        d->Texte->setPlainText(U("Servir frío\n\tsin hielo"));
        Foto(d, U("comentaris"));
        d->done(mrOk);
    });
    TKDVECLEinesProva::Comentari(f, 0);
    ASSERT_EQ(f->Reixa->RowCount(), 4);
    EXPECT_EQ(f->Reixa->Cells(desc, 0), U("VINO TINTO"));
    EXPECT_EQ(f->Reixa->Cells(codi, 0), U("VINO"));
    EXPECT_EQ(f->Reixa->Cells(desc, 1), U("Servir frío"));
    EXPECT_EQ(f->Reixa->Cells(desc, 2), U("sin hielo"));
    EXPECT_TRUE(f->Reixa->Cells(codi, 1).trimmed().isEmpty());
    EXPECT_EQ(f->Reixa->Cells(codi, 3), U("PAN"));
}

INSTANTIATE_TEST_SUITE_P(Motors, EinesFinestra, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);
