// Line buttons C, D and E of the document window: the rates dialog (title, withholding hidden with
// no document, 2012 switches, a rate over 100 refused, the accepted rates in the window), the
// treatment of delivery notes (its questions, a merge confirmed through it) and the comment
// editor (lines typed on an article row become comment rows after it; its own description stays).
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
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Money.h"
#include "KD.Defs.Funcions.h"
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
    static void Albarans(TKDVECL* f) { f->ObreTractamentAlbarans(); }
};

namespace {

class EinesFinestra : public EmpresaProva {
protected:
    // The base SetUp can skip or fail the test, and GoogleTest still calls TearDown afterwards.
    // The early return then leaves f null, which its delete accepts.
    void SetUp() override
    {
        // The comma is the decimal mark here: the rate 5.2 is expected on screen as "5,2". The
        // separators outlive the fixture object, so TearDown resets them as its last step.
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        // These are the rates the 2012 test expects after the switch button: 21 in IVA1, 5,2 in
        // REQ1 and 0,5 in REQ3. The context is refreshed after the UPDATE so that it works with
        // the new row values.
        Executa(U("UPDATE KDINI SET I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, I_RE2=1.4, I_RE3=0.5"));
        context.RefrescaValorsTaulaINI();
        // The access rights are defined only if the sales operation is not declared yet, so a
        // later test in the same process does not define them again.
        if (!DretsAccesPrograma().EstaDeclarat(OperacioVendes))
            DefineixAccesKD(DretsAccesPrograma());
        f = detall::ConstrueixFinestra<TKDVECL>(nullptr, OperacioVendes, tZ72Opcions());
        f->resize(1024, 768);
        f->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // ExerciciForcat hands out a reference to a value shared by all tests; without this reset
        // the year 2012 would carry over into the next one.
        TKDVECL3::ExerciciForcat() = 0;
        // The window goes before the base TearDown, while the test company it was opened on is
        // still in place.
        delete f;
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    // Saves a picture of the widget in the folder named by QUORVA_TEST_GRABS, or in the test's own
    // root folder if the variable is not set. Pending events run first so that the grab shows the
    // current state. The result of save is not checked.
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
    // Positions 0 to 2 feed IVA1 to IVA3 and positions 3 to 5 feed REQ1 to REQ3; the seventh
    // amount stays at zero.
    f->IvasDocument = {Money::fromInteger(18), Money::fromInteger(8), Money::fromInteger(4), Money::fromInteger(4),
                       Money::fromInteger(1), Money::fromDouble(0.5), Money()};
    RespostesMissatges respostes({U("Aceptar")});
    bool vist = false;
    // The handler has to be in place before the dialog is opened further down. Its expectations
    // count only if it runs, which is what vist proves.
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
        // A valid rate is needed before the second accept, otherwise the dialog would be refused
        // again and stay open.
        d->IVA2->setText(U("10"));
        d->BotoINTClick();
    });
    TKDVECLEinesProva::Tipus(f);
    EXPECT_TRUE(vist);
    // Exactly one message: the 110 raised it and the second accept, with 10, raised none.
    EXPECT_EQ(respostes.Textos.size(), 1);
    EXPECT_EQ(f->IvasDocument[0], Money::fromInteger(21));
    // Position 3 is the first surcharge: it was 4 before the dialog and takes the 5.2 shown in
    // REQ1.
    EXPECT_EQ(f->IvasDocument[3], Money::fromDouble(5.2));
}

TEST_P(EinesFinestra, CommentLinesAfterAnArticleRow)
{
    f->SeleccionaTipus(eAlbara);
    const int codi = f->ColumnaSlot(kdcCodi), desc = f->ColumnaSlot(kdcDescripcio);
    // The second article row shows where the comments land: PAN must move from row 1 to row 3.
    f->Reixa->SetRowCount(2);
    f->Reixa->SetCells(codi, 0, U("VINO"));
    f->Reixa->SetCells(desc, 0, U("VINO TINTO"));
    f->Reixa->SetCells(codi, 1, U("PAN"));
    f->Reixa->SetCells(desc, 1, U("PAN"));
    EnObrir<tKDVECLEdicioComentaris> pas([&](tKDVECLEdicioComentaris* d) {
        // The editor opens empty although the row already has a description.
        EXPECT_EQ(d->Texte->toPlainText(), QString());
        // The line break makes two rows, and the leading tab must not reach the grid: the second
        // cell is expected as "sin hielo".
        d->Texte->setPlainText(U("Servir frío\n\tsin hielo"));
        Foto(d, U("comentaris"));
        d->done(mrOk);
    });
    TKDVECLEinesProva::Comentari(f, 0);
    // Two rows plus two comment lines give four. This is an ASSERT because the checks below read
    // up to row 3.
    ASSERT_EQ(f->Reixa->RowCount(), 4);
    EXPECT_EQ(f->Reixa->Cells(desc, 0), U("VINO TINTO"));
    EXPECT_EQ(f->Reixa->Cells(codi, 0), U("VINO"));
    EXPECT_EQ(f->Reixa->Cells(desc, 1), U("Servir frío"));
    EXPECT_EQ(f->Reixa->Cells(desc, 2), U("sin hielo"));
    EXPECT_TRUE(f->Reixa->Cells(codi, 1).trimmed().isEmpty());
    EXPECT_EQ(f->Reixa->Cells(codi, 3), U("PAN"));
}

// Button D opens the treatment of delivery notes; choosing the merge and confirming leaves one note.
TEST_P(EinesFinestra, DeliveryNotesMergedFromButtonD)
{
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7,'BAR CENTRAL')"));
    Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('X','X',1)"));
    // Notes 12 and 15 share customer, date, article, price and discounts, and each has one line
    // with quantity 2, so a merge can join them into a single line.
    for (int doc : {12, 15})
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,"
                  "L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_CODIGO,L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,"
                  "L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES ('C2','A',:d,1,:d,7,0,0,'',0,'2026-03-10',"
                  "'X','X',' ',1,0,5,2,0,0,1,'X')"),
                {{U("d"), doc}});
    bool vist = false;
    EnObrir<TZ72TRARF> obre([&](TZ72TRARF* w) {
        vist = true;
        for (const char* nom : {"Operacion", "ClienteInicial", "ClienteFinal", "FechaInicial", "FechaFinal",
                                "DocumentoInicial", "DocumentoFinal", "Expresion_Condiciones",
                                "AgruparDiferentesPrecios", "OrdenarPorSecciones"})
            EXPECT_NE(w->findChild<QWidget*>(U(nom)), nullptr) << nom;
        auto* op = w->findChild<tZ72RadioGroup*>(U("Operacion"));
        auto* doc = w->findChild<QWidget*>(U("DocumentoFinal"));
        auto* cond = w->findChild<QWidget*>(U("Expresion_Condiciones"));
        // The window must be closed before leaving, because the handler returns into the call that
        // opened it.
        if (!op || !doc || !cond) {
            ADD_FAILURE() << "questions missing";
            w->BotoESCClick();
            return;
        }
        EXPECT_EQ(op->ItemIndex(), 0);
        // The ranges are open and the condition closed in operation 0, the other way round in 1.
        EXPECT_TRUE(doc->isEnabled());
        EXPECT_FALSE(cond->isEnabled());
        Foto(w, U("albarans"));
        // As a user chooses it: the click runs the question formulas.
        if (auto* b = op->Buttons(1))
            b->click();
        QApplication::processEvents();
        EXPECT_FALSE(doc->isEnabled());
        EXPECT_TRUE(cond->isEnabled());
        w->BotoINTClick();
    });
    TKDVECLEinesProva::Albarans(f);
    EXPECT_TRUE(vist);
    // This counts lines, not notes: the two inserted lines must have become one.
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2'")).toInt(), 1);
    // The merged line keeps the lower number, 12, and adds the quantities: 2 + 2 = 4.
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT L_CANTIDAD FROM KDLIN WHERE L_NUM_DOC=12"))), Money::fromInteger(4));
}

// Each test runs once per engine listed here, at present only embedded Firebird.
INSTANTIATE_TEST_SUITE_P(Motors, EinesFinestra, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);
