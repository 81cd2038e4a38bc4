// The correspondence command: the record of the active window decides the recipient table (by
// module, field and the company's pre-customer numbers), the window opens addressed to it, and a
// half-written message in the window is brought forward untouched.
#include "EmpresaProva.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.EditAdjunts.h"
#include "Z72.Finestres.Main.Correspondencia.h"
#include "Z72.Finestres.Manteniment.h"
#include "Z72.Operacions.Correspondencia.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

TEST(DestiCorrespondencia, TableByModuleFieldAndPreCustomerNumbers)
{
    tZ72MantMDIF finestra(nullptr, 0, tZ72Opcions());
    finestra.Codi = new tZ72Edit(&finestra);
    QAction menu(nullptr);
    struct Cas {
        const char* programa;
        const char* camp;
        tZ72TipusDada tipus;
        const char* valids;
        const char* codi;
        bool preclients;
        int primer;
        const char* taula;  // empty: no recipient
    };
    const Cas casos[] = {
        {"KD", "C_NUMERO", tNumericPositiu, "", "120", true, 100000, "KDCLI"},
        {"KD", "C_NUMERO", tNumericPositiu, "", "100005", true, 100000, "KDPCL"},
        {"KD", "C_NUMERO", tNumericPositiu, "", "100000", true, 100000, "KDPCL"},  // the first one is one
        {"KD", "C_NUMERO", tNumericPositiu, "", "100005", false, 100000, "KDCLI"},  // the company keeps none
        {"KD", "C_NUMERO", tNumericPositiu, "", "100005", true, 0, "KDCLI"},
        {"KD", "", tNumeric, "", "7", false, 0, "KDCLI"},  // a code edit without field: customers
        {"KD", "P_NUMERO", tNumeric, "", "7", false, 0, "KDPRO"},
        {"KD", "V_NUMERO", tSubcompte, "", "7", false, 0, "KDVEN"},
        {"KD", "A_CODIGO", tNumeric, "", "7", false, 0, ""},  // no recipient table for that field
        {"KD", "C_NUMERO", tNumeric, "", "0", false, 0, ""},  // code 0: nothing in view
        {"KD", "C_NUMERO", tNumeric, "", "", false, 0, ""},
        {"KD", "C_NUMERO", tCaracter, "", "12", false, 0, ""},  // a text code is no number
        {"KD", "C_NUMERO", tCaracter, "0123456789*", "12", false, 0, "KDCLI"},
        {"JX", "S_CODIGO", tSubcompte, "", "43000001", false, 0, "JXSBC"},
        {"YF", "A_NUMERO", tNumeric, "", "3", false, 0, "YFAGE"},
        {"WB", "T_NUMERO", tNumeric, "", "3", false, 0, "WBTRA"},
        {"DQ", "C_NUMERO", tNumeric, "", "3", false, 0, ""},
        {"XX", "C_NUMERO", tNumeric, "", "3", false, 0, ""},
    };
    for (const Cas& c : casos) {
        finestra.Codi->CampTaula = L(c.camp);
        finestra.Codi->SetTipus(c.tipus);
        finestra.Codi->CaractersValids = L(c.valids);
        finestra.Codi->setText(L(c.codi));
        const tZ72DestiCorrespondencia d = DestiCorrespondencia(&menu, &finestra, L(c.programa), c.preclients, c.primer);
        EXPECT_EQ(d.Taula, L(c.taula)) << c.programa << " " << c.camp << " " << c.codi;
        if (!d.Taula.isEmpty()) {
            EXPECT_EQ(d.Codi, QString::fromLatin1(c.codi).toInt()) << c.codi;
        }
    }
    // A numeric edit fires it on its own field, whatever window is active; a blank one gives nothing.
    tZ72Edit edit;
    edit.SetTipus(tNumeric);
    edit.CampTaula = L("P_NUMERO");
    edit.setText(L("44"));
    tZ72DestiCorrespondencia d = DestiCorrespondencia(&edit, nullptr, L("KD"), false, 0);
    EXPECT_EQ(d.Taula, L("KDPRO"));
    EXPECT_EQ(d.Codi, 44);
    edit.setText(L("  "));
    EXPECT_TRUE(DestiCorrespondencia(&edit, &finestra, L("KD"), false, 0).Taula.isEmpty());
    // A window that maintains no table: the window opens empty.
    QWidget altra;
    EXPECT_TRUE(DestiCorrespondencia(&menu, &altra, L("KD"), false, 0).Taula.isEmpty());
}

class OrdreCorrespondencia : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(L("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=100000"));
        Executa(L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_E_MAIL,C_NUM_VEN) VALUES (120,'Bar Luis','luis@x.test',0)"));
        Executa(L("INSERT INTO KDPCL (C_NUMERO,C_EMPRESA,C_DOMICIL,C_NUM_VEN) VALUES (100005,'Prospecto SL','Sol 4',0)"));
        context.RefrescaValorsTaulaINI();
        glob->SetPrograma2(L("KD"));
        GLOB().SetFinestraPrincipal(&fPrincipal);
        InstallaOrdreCorrespondencia();
        fFinestra.Codi = new tZ72Edit(&fFinestra);
        fFinestra.Codi->CampTaula = L("C_NUMERO");
        fFinestra.Codi->SetTipus(tNumericPositiu);
    }
    void TearDown() override
    {
        delete TZ72Correspondencia::Finestra();
        GLOB().SetFinestraPrincipal(nullptr);
        EmpresaProva::TearDown();
    }
    // The command from the bar's button with the window showing that customer.
    TZ72Correspondencia* Ordre(const char* parCodi)
    {
        fFinestra.Codi->setText(L(parCodi));
        Correspondencia1Click(&fBoto, &fFinestra);
        return TZ72Correspondencia::Finestra();
    }
    QWidget fPrincipal;
    tZ72MantMDIF fFinestra{nullptr, 0, tZ72Opcions()};
    QPushButton fBoto;
};

TEST_P(OrdreCorrespondencia, AddressesTheRecordInViewOrBringsForwardAHalfWrittenMessage)
{
    TZ72Correspondencia* f = Ordre("120");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TaulaDestinatari(), L("KDCLI"));
    EXPECT_EQ(f->ENumero->text(), L("120"));
    EXPECT_EQ(f->EEmpresa->text(), L("Bar Luis"));
    EXPECT_EQ(f->EEmail->text(), L("luis@x.test"));
    EXPECT_TRUE(TZ72Correspondencia::AmbDades());

    // The window cleared: the pre-customer's number is addressed in the pre-customers, as a letter.
    f->BuidaEnviament();
    EXPECT_FALSE(TZ72Correspondencia::AmbDades());
    EXPECT_EQ(Ordre("100005"), f);
    EXPECT_EQ(f->TaulaDestinatari(), L("KDPCL"));
    EXPECT_EQ(f->EEmpresa->text(), L("Prospecto SL"));
    EXPECT_EQ(f->EDomicili->text(), L("Sol 4"));
    EXPECT_EQ(f->CorrespondenciaTipusEnviament(), teCarta);

    // A half-written message (only a subject) stays as it is when the command comes again.
    f->BuidaEnviament();
    f->EAsunto->setText(L("Nuestra carta"));
    EXPECT_TRUE(TZ72Correspondencia::AmbDades());
    EXPECT_EQ(Ordre("120"), f);
    EXPECT_TRUE(f->ENumero->text().isEmpty());
    EXPECT_EQ(f->EAsunto->text(), L("Nuestra carta"));

    // No record in view (code 0) opens the window as it is.
    f->EAsunto->clear();
    EXPECT_EQ(Ordre("0"), f);
    EXPECT_TRUE(f->ENumero->text().isEmpty());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Motors, OrdreCorrespondencia,
                         ::testing::Values(empresaprova::Motor::FirebirdServidor, empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);
