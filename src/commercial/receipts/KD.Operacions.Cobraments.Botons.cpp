/*
 * Works out how each button of the receipts window's bar looks from a snapshot of the window's
 * state, without touching any control. EstatBotonsCobraments hands the remittance page to its own
 * fixed layout and otherwise decides by where the cursor is (header, grid or buttons), by the view
 * (normal or advances) and by the current row. BotoCobraments then picks one button out of the
 * resulting list by name.
 */
#include "KD.Operacions.Cobraments.Botons.h"

namespace {

tKDCBMCBoto B(const char* nom, bool actiu, int caption = 0, int imatge = 0, bool visible = true)
{
    return tKDCBMCBoto{QString::fromLatin1(nom), visible, actiu, caption, imatge};
}

// Lists the same button names as the main layout, hidden ones included. Keep both lists in step,
// or a button could keep its old state when the page changes.
QList<tKDCBMCBoto> PaginaRemeses(const tKDCBMCEstatBarra& e)
{
    return {
        B("Boto2LinA", e.AccesCanviRemesa && e.Columna == 0, 41513),
        B("Boto2LinB", e.AccesFitxerRemesa, 41515),
        B("Boto2LinC", e.AccesRemesaCobrada, 41514),
        B("Boto2LinD", false, 0, 0, false),
        B("Boto2LinE", false, 0, 0, false),
        B("BotoF2", e.TeAcces && e.HiHaFilesRemeses),
        B("BotoF3", true),
        B("BotoF4", e.AccesProveidors),
        B("BotoANTERIOR", false),
        B("BotoSEGUENT", false),
        B("BotoINS", false),
        B("BotoSUP", e.FilesSeleccionades > 0),
        B("BotoINI", false, 0, 33),
        B("BotoFIN", false),
        B("BotoINT", true),
        B("BotoESC", true),
        B("BotoConfig", false, 0, 0, false),
    };
}

}  // namespace

QList<tKDCBMCBoto> EstatBotonsCobraments(const tKDCBMCEstatBarra& e)
{
    if (e.PaginaRemeses)
        return PaginaRemeses(e);
    using P = tKDCBMCPosicio;
    const bool capcalera = e.Posicio == P::Client || e.Posicio == P::Serie || e.Posicio == P::Numero;
    const bool reixa = e.Posicio == P::Reixa;
    const bool botons = e.Posicio == P::Botons;
    const bool normal = !e.VistaAnticips;
    const bool aaaa = e.RemesaFila.trimmed() == QLatin1String("AAAA");
    // No selected row counts as well: the action then concerns the row of the cursor. Two or more
    // selected rows switch off buttons D and E.
    const bool unaFila = e.FilesSeleccionades <= 1;
    const bool saldo = e.SaldoBestretes > Money();

    // A: pending receipts / remaining amount / regenerate or new advance row.
    tKDCBMCBoto a = B("Boto2LinA", false, 41517);
    // In the header the button keeps its default caption and needs both the cursor on the number
    // and a customer entered.
    if (capcalera)
        a.Actiu = e.Posicio == P::Numero && e.ClientEscrit;
    else if (reixa && e.Columna == 5 && normal)
        a = B("Boto2LinA", e.ImportFacturaDifereix && !e.FilaCobrada && !aaaa, 41516);
    else if (botons)
        a = normal ? B("Boto2LinA", e.AccesTotal && e.RebutsActualitzables, 41512)
                   : B("Boto2LinA", e.AccesTotal, 41519);

    // B: unpaid / settle with advances / advances view.
    int captionB = 41506;
    // Caption and enabling follow the same split: in column 0 a collected row gets 41507 and needs
    // full access and a remittance other than "AAAA", while an uncollected one gets 41518 and
    // needs an advance balance above zero.
    if (reixa)
        captionB = e.FilaCobrada ? 41507 : 41518;
    else if (botons)
        captionB = 41518;
    bool actiuB = false;
    // In the advances view this button stays disabled, although its caption is still chosen above.
    if (normal) {
        if (reixa && e.Columna == 0 && !e.FilaBuida)
            actiuB = e.FilaCobrada ? (!aaaa && e.AccesTotal) : saldo;
        else if (botons)
            actiuB = e.HiHaFilaSenseCobrar && e.AccesTotal && saldo;
        else if (e.Posicio == P::Serie || e.Posicio == P::Numero)
            actiuB = e.ClientEscrit;
    }

    // C: close with a difference.
    const bool actiuC = normal && reixa && e.Columna == 6 && e.EditorCobratObert && !e.ProcesImpagat &&
                        !e.FilaBuida && !aaaa;

    // D: collect / uncollect an advance. It acts on the receipt's row, whichever of its cells
    // holds the cursor.
    int captionD = 41509;
    // Says nothing about the cursor, so it is also true outside the grid; the tests below combine
    // it with reixa.
    const bool anticipRemesat = !normal && !e.FilaAplicacio && !e.FilaMetalic;
    if (!normal && reixa && anticipRemesat && e.FilaCobrada)
        captionD = 41520;
    else if (e.ReixaBuida)
        captionD = 41587;
    // A collected row disables the button in the normal view but not in the advances view, where
    // the caption has become 41520. With the cursor on the customer it works only while the grid
    // is empty, the case captioned 41587.
    bool actiuD = false;
    if (e.AccesTotal && unaFila) {
        if (normal && reixa)
            actiuD = !e.FilaBuida && !e.FilaCobrada && !e.FilaAbonamentZero;
        else if (!normal && reixa)
            actiuD = !e.FilaBuida && anticipRemesat;
        else if (botons)
            actiuD = e.HiHaFilaSenseCobrar;
        else if (e.Posicio == P::Client && e.ReixaBuida)
            actiuD = true;
    }

    // E: accounting mark.
    const bool actiuE = reixa && !e.FilaBuida && e.AccesTotal && unaFila &&
                        (normal || (e.FilaCobrada && !e.FilaAplicacio));

    // Insert: paste or copy.
    const bool mostrat = e.Estat == tKDCBMCEstat::Mostra || e.Estat == tKDCBMCEstat::Modificant;
    tKDCBMCBoto ins;
    // Pasting is offered only while no row is selected: with receipts on the clipboard, selecting
    // one row turns the button back to 19301. The paste button shows in other columns too, but is
    // enabled only in column 0 when changes are allowed.
    if (mostrat && !botons && e.PortaPapersAmbRebuts && e.FilesSeleccionades == 0)
        ins = B("BotoINS", reixa && e.Columna == 0 && e.PotModificar, 19303, 38);
    else
        ins = B("BotoINS", e.FilesSeleccionades > 0 || botons, e.FilesSeleccionades > 0 ? 19301 : 19302, 37);

    // Selected rows enable BotoSUP wherever the cursor is, and BotoINI asks for full access only
    // when the cursor is on the buttons.
    return {
        a,
        B("Boto2LinB", actiuB, captionB),
        B("Boto2LinC", actiuC, 41508),
        B("Boto2LinD", actiuD, captionD),
        B("Boto2LinE", actiuE, e.StatusFila.trimmed() == QLatin1String("0") ? 41510 : 41511),
        B("BotoF2", (e.Posicio == P::Client && e.AccesClients) || (botons && e.TeAcces),
          e.Posicio == P::Client ? 41598 : (botons ? 5004 : 0), botons ? 10 : 0),
        B("BotoF3", e.Posicio == P::Client),
        B("BotoF4", (e.Posicio == P::Client && e.AccesProveidors) || (botons && e.AccesImpressio), 0, botons ? 17 : 15),
        B("BotoANTERIOR", normal && botons && !e.PrimerConjunt),
        B("BotoSEGUENT", normal && botons && !e.UltimConjunt),
        ins,
        B("BotoSUP", (botons && e.Estat == tKDCBMCEstat::Mostra && e.PotModificar) || e.FilesSeleccionades > 0),
        B("BotoINI", !botons || e.AccesTotal, 0, botons ? 36 : 33),
        B("BotoFIN", e.Posicio == P::Numero || reixa || (botons && e.TeAcces), 0,
          botons ? (e.Estat == tKDCBMCEstat::Mostra ? 28 : 0) : (reixa ? 25 : 31)),
        B("BotoINT", botons),
        B("BotoESC", e.Posicio == P::Client || botons),
        B("BotoConfig", false, 0, 0, false),
    };
}

tKDCBMCBoto BotoCobraments(const QList<tKDCBMCBoto>& parBotons, const QString& parNom)
{
    for (const tKDCBMCBoto& b : parBotons)
        if (b.Nom == parNom)
            return b;
    // An unknown name gives a hidden, disabled button, so callers can use the result without
    // checking it.
    return tKDCBMCBoto{parNom, false, false, 0, 0};
}
