// The receipts window's function-key bar by position, page and right.
#include "KD.Operacions.Cobraments.Botons.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

namespace {

using P = tKDCBMCPosicio;

// "name:caption" of every enabled button, hidden ones left out.
QString Actius(const tKDCBMCEstatBarra& e)
{
    // The order the back end returns the buttons in is kept, so the expected strings fix the order
    // of the bar as well as its contents. A caption of 0 gives the bare name, as in "BotoF3"; any
    // other caption is appended, as in "BotoF2:41598".
    QStringList l;
    for (const tKDCBMCBoto& b : EstatBotonsCobraments(e))
        if (b.Visible && b.Actiu)
            l << (b.Caption ? b.Nom + u':' + QString::number(b.Caption) : b.Nom);
    return l.join(u' ');
}

// Each case changes a default state only in the fields that matter to it, and the whole bar is
// compared as one string. A button that appears, disappears, moves or gets another caption
// therefore fails the case.
TEST(BotonsCobrament, EnabledButtonsByPositionPageAndRight)
{
    struct Cas {
        const char* nom;
        std::function<void(tKDCBMCEstatBarra&)> prepara;
        const char* actius;
    };
    const Cas casos[] = {
        {"empty window at the customer", [](tKDCBMCEstatBarra&) {},
         "Boto2LinD:41587 BotoF2:41598 BotoF3 BotoF4 BotoINI BotoESC"},
        {"number with a customer typed",
         [](tKDCBMCEstatBarra& e) {
             e.Posicio = P::Numero;
             e.ClientEscrit = true;
         },
         "Boto2LinA:41517 Boto2LinB:41506 BotoINI BotoFIN"},
        {"shown receipts at the buttons, regenerable, advances left",
         [](tKDCBMCEstatBarra& e) {
             e.Posicio = P::Botons;
             e.Estat = tKDCBMCEstat::Mostra;
             e.ReixaBuida = false;
             e.RebutsActualitzables = true;
             e.HiHaFilaSenseCobrar = true;
             e.SaldoBestretes = TextAMonedaAmbPunt("10");
         },
         "Boto2LinA:41512 Boto2LinB:41518 Boto2LinD:41509 BotoF2:5004 BotoF4 BotoANTERIOR BotoSEGUENT BotoINS:19302 "
         "BotoSUP BotoINI BotoFIN BotoINT BotoESC"},
        {"the same with create-only access",
         [](tKDCBMCEstatBarra& e) {
             // These fields repeat the previous case, so the difference between the two bars comes
             // from the two rights set below alone: Boto2LinA, Boto2LinB, Boto2LinD, BotoSUP and
             // BotoINI drop out, while BotoINS stays with caption 19302.
             e.Posicio = P::Botons;
             e.Estat = tKDCBMCEstat::Mostra;
             e.ReixaBuida = false;
             e.RebutsActualitzables = true;
             e.HiHaFilaSenseCobrar = true;
             e.SaldoBestretes = TextAMonedaAmbPunt("10");
             e.AccesTotal = false;
             e.PotModificar = false;
         },
         "BotoF2:5004 BotoF4 BotoANTERIOR BotoSEGUENT BotoINS:19302 BotoFIN BotoINT BotoESC"},
        {"collected row in column 0",
         [](tKDCBMCEstatBarra& e) {
             // Columna is not set, so this case relies on its default value. For a collected row
             // Boto2LinE carries 41511, where the pending row of the next case carries 41510.
             e.Posicio = P::Reixa;
             e.Estat = tKDCBMCEstat::Mostra;
             e.ReixaBuida = false;
             e.FilaBuida = false;
             e.FilaCobrada = true;
             e.RemesaFila = "0102";
             e.StatusFila = "1";
         },
         "Boto2LinB:41507 Boto2LinE:41511 BotoINI BotoFIN"},
        {"pending row in the collected column with its editor open",
         [](tKDCBMCEstatBarra& e) {
             e.Posicio = P::Reixa;
             e.Columna = 6;
             e.Estat = tKDCBMCEstat::Modificant;
             e.ReixaBuida = false;
             e.FilaBuida = false;
             // Together with column 6 this is the state that offers Boto2LinC with 41508; the
             // settled row below has the same column and open editor but loses that button because
             // FilaCobrada is set.
             e.EditorCobratObert = true;
             e.RemesaFila = "0000";
             e.StatusFila = "0";
         },
         "Boto2LinC:41508 Boto2LinD:41509 Boto2LinE:41510 BotoINI BotoFIN"},
        {"settled row: no close with difference",
         [](tKDCBMCEstatBarra& e) {
             e.Posicio = P::Reixa;
             e.Columna = 6;
             e.ReixaBuida = false;
             e.FilaBuida = false;
             e.EditorCobratObert = true;
             e.FilaCobrada = true;
             e.RemesaFila = "AAAA";
         },
         "Boto2LinE:41511 BotoINI BotoFIN"},
        {"collected remitted advance in column 0",
         [](tKDCBMCEstatBarra& e) {
             // The row is collected here too, yet Boto2LinD stays enabled, with caption 41520,
             // because the view is the advances one and the row has a remittance.
             e.VistaAnticips = true;
             e.Posicio = P::Reixa;
             e.ReixaBuida = false;
             e.FilaBuida = false;
             e.FilaCobrada = true;
             e.RemesaFila = "0101";
         },
         "Boto2LinD:41520 Boto2LinE:41511 BotoINI BotoFIN"},
        {"two rows selected",
         [](tKDCBMCEstatBarra& e) {
             e.Posicio = P::Reixa;
             e.ReixaBuida = false;
             e.FilaBuida = false;
             // With more than one row selected no Boto2Lin button is left, and BotoINS changes its
             // caption from the 19302 of the buttons position to 19301.
             e.FilesSeleccionades = 2;
         },
         "BotoINS:19301 BotoSUP BotoINI BotoFIN"},
        {"remittances tab",
         [](tKDCBMCEstatBarra& e) {
             // Posicio keeps its default, the same as in the first case, so the tab alone replaces
             // the customer's bar with this one.
             e.PaginaRemeses = true;
             e.HiHaFilesRemeses = true;
         },
         "Boto2LinA:41513 Boto2LinB:41515 Boto2LinC:41514 BotoF2 BotoF3 BotoF4 BotoINT BotoESC"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // A new state for each case keeps the fields set by one lambda from leaking into the next.
        tKDCBMCEstatBarra e;
        c.prepara(e);
        EXPECT_EQ(Actius(e), QString(c.actius));
    }
}

// "Cobrar" belongs to the receipt's row: any of its cells offers it while the receipt is pending,
// none once it is collected; in the advances view the same for a remitted advance.
TEST(BotonsCobrament, CollectIsOfferedOnEveryCellOfTheRow)
{
    // Columns 0 to 12 are walked with no editor open, so the button cannot depend on the cursor
    // being in the collected column 6.
    for (int col = 0; col <= 12; ++col) {
        SCOPED_TRACE(col);
        tKDCBMCEstatBarra e;
        e.Posicio = P::Reixa;
        e.Columna = col;
        e.Estat = tKDCBMCEstat::Mostra;
        e.ReixaBuida = false;
        e.FilaBuida = false;
        e.RemesaFila = "0000";
        tKDCBMCBoto d = BotoCobraments(EstatBotonsCobraments(e), "Boto2LinD");
        EXPECT_TRUE(d.Actiu);
        EXPECT_EQ(d.Caption, 41509);
        // The same state is changed step by step, so the order matters: collecting the row
        // disables the button in the normal view, and the change to the advances view below must
        // enable it again although FilaCobrada is still true.
        e.FilaCobrada = true;
        EXPECT_FALSE(BotoCobraments(EstatBotonsCobraments(e), "Boto2LinD").Actiu);
        e.VistaAnticips = true;
        e.RemesaFila = "0101";
        d = BotoCobraments(EstatBotonsCobraments(e), "Boto2LinD");
        EXPECT_TRUE(d.Actiu);
        EXPECT_EQ(d.Caption, 41520);
    }
}

TEST(BotonsCobrament, PicturesAndHiddenButtons)
{
    tKDCBMCEstatBarra e;
    e.Posicio = P::Botons;
    e.Estat = tKDCBMCEstat::Mostra;
    // The list is computed before PaginaRemeses is set below, so the picture checks describe the
    // receipts page.
    const QList<tKDCBMCBoto> b = EstatBotonsCobraments(e);
    EXPECT_EQ(BotoCobraments(b, "BotoFIN").Imatge, 28);
    EXPECT_EQ(BotoCobraments(b, "BotoINI").Imatge, 36);
    EXPECT_EQ(BotoCobraments(b, "BotoF4").Imatge, 17);
    EXPECT_FALSE(BotoCobraments(b, "BotoConfig").Visible);
    // Only the page changes. The two buttons must become invisible, which is stronger than
    // disabled: Actius would leave them out in either case and could not tell the difference.
    e.PaginaRemeses = true;
    EXPECT_FALSE(BotoCobraments(EstatBotonsCobraments(e), "Boto2LinD").Visible);
    EXPECT_FALSE(BotoCobraments(EstatBotonsCobraments(e), "Boto2LinE").Visible);
}

}  // namespace
