/*
 * Builds the dictionary of company tables from a fixed catalogue, one row per table, whose row
 * number is the table's position everywhere else. DefineixTaulesEmpresa first asks the open
 * company which options are on. It then turns each row into a table entry: titles and visibility,
 * the fields added by the row's own function, the limits that depend on those fields, and the
 * foreign keys. Callbacks are attached once the whole list stands. DefineixTaulesEmpresaVQ runs
 * all of that and then changes a few entries, found by position.
 */
#include "KD.Calc.Schema.h"

#include "KD.Calc.Schema.Callbacks.h"
#include "KD.Calc.Schema.Camps.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Text.h"

#include <iterator>

namespace {

// The first two values settle the matter by themselves; the third needs the option named in the
// same catalogue row.
enum Visibilitat {
    kVisible,            // offered by the expression builder
    kAmagada,            // never offered
    kAmagadaSenseOpcio,  // offered only while the company option is on
};

// Decides how NumCampsNoExtra is worked out. kFins counts the named field in and kAbans leaves it
// out; kTots names no field and leaves the number as the field list has it.
enum CampsPropis {
    kTots,   // every declared field is the table's own
    kFins,   // own fields run through the named field
    kAbans,  // own fields stop before the named field
};

// Some members count only beside others: Opcio is read only when Visible is kAmagadaSenseOpcio,
// and CampPropis only when Propis is kFins or kAbans. Camps points to the function that appends
// the table's fields, so a field named in CampPropis or CampPredefinits must be one that this
// function declares.
struct Cataleg {
    QString Nom;
    quint16 Titol;
    quint16 Manteniment;
    quint32 Color;
    qint32 ColumnesFixes;
    Visibilitat Visible;
    QString Opcio;
    bool CampsExtra;
    CampsPropis Propis;
    QString CampPropis;
    QString CampPredefinits;  // empty: every own field
    void (*Camps)(tZ72DefinicioCamps&);
};

// Gives the catalogue row for a position. The index is not checked here, so i must lie from 0 to
// NumTaulesEmpresa - 1.
const Cataleg& Taula(int i)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Row order must match the NumTaula constants: KDBLQ is row 0, KDINI row 1, KDSEC row
    // 5.
    static const Cataleg taules[] = {
        {QStringLiteral("KDBLQ"), 12280, 0, 0, 0, kAmagada, {}, false, kTots, {}, {}, &CampsKDBLQ},
        {QStringLiteral("KDINI"), 12000, 0, 0, 0, kVisible, {}, true, kTots, {}, {}, &CampsKDINI},
        {QStringLiteral("KDACU"), 12250, 0, 0, 0, kAmagada, {}, false, kTots, {}, {}, &CampsKDACU},
        {QStringLiteral("KDCNF"), 12270, 0, 0, 0, kAmagada, {}, false, kTots, {}, {}, &CampsKDCNF},
        {QStringLiteral("KDMCB"), 52200, 21010, 358917, 0, kVisible, {}, true, kFins, QStringLiteral("M_CLAVE"), QStringLiteral("M_CLAVE"), &CampsKDMCB},
        {QStringLiteral("KDSEC"), 2750, 21015, 16512, 0, kVisible, {}, true, kFins, QStringLiteral("S_CLAVE"), QStringLiteral("S_CLAVE"), &CampsKDSEC},
        {QStringLiteral("KDPRO"), 2020, 21011, 234, 0, kAmagada, {}, true, kFins, QStringLiteral("P_ULT_COMP"), QStringLiteral("P_CLAVE"), &CampsKDPRO},
        {QStringLiteral("KDVEN"), 13400, 21012, 358917, 0, kVisible, {}, true, kFins, QStringLiteral("V_CLAVE"), QStringLiteral("V_CLAVE"), &CampsKDVEN},
        {QStringLiteral("KDCLI"), 2100, 21014, 358917, 0, kVisible, {}, true, kFins, QStringLiteral("C_ULT_VEN"), QStringLiteral("C_CLAVE"), &CampsKDCLI},
        {QStringLiteral("KDPCL"), 7500, 21013, 358917, 0, kAmagada, {}, true, kFins, QStringLiteral("C_ULT_VEN"), QStringLiteral("C_CLAVE"), &CampsKDPCL},
        {QStringLiteral("KDART"), 2440, 21016, 16512, 3, kVisible, {}, true, kAbans, QStringLiteral("OBSERVACIO"), QStringLiteral("A_ESCAND"), &CampsKDART},
        {QStringLiteral("KDARA"), 7200, 0, 0, 0, kAmagadaSenseOpcio, QStringLiteral("I_COD_ADI"), false, kTots, {}, {}, &CampsKDARA},
        {QStringLiteral("KDNFA"), 7220, 0, 0, 0, kAmagadaSenseOpcio, QStringLiteral("I_NUM_FAB"), false, kTots, {}, {}, &CampsKDNFA},
        {QStringLiteral("KDAPE"), 7240, 0, 0, 0, kAmagadaSenseOpcio, QStringLiteral("I_PREC_ESP"), false, kTots, {}, {}, &CampsKDAPE},
        {QStringLiteral("KDBAR"), 7260, 0, 0, 0, kAmagadaSenseOpcio, QStringLiteral("I_ART_BAR"), false, kTots, {}, {}, &CampsKDBAR},
        {QStringLiteral("KDDMM"), 7280, 0, 0, 0, kAmagadaSenseOpcio, QStringLiteral("I_IDIOMAS"), false, kTots, {}, {}, &CampsKDDMM},
        {QStringLiteral("KDPAR"), 7160, 0, 0, 0, kAmagadaSenseOpcio, QStringLiteral("I_TRAZABI"), false, kTots, {}, {}, &CampsKDPAR},
        {QStringLiteral("KDSMA"), 7180, 0, 0, 0, kAmagada, {}, false, kTots, {}, {}, &CampsKDSMA},
        {QStringLiteral("KDPRM"), 7100, 21017, 16512, 1, kAmagada, {}, true, kFins, QStringLiteral("O_CLAVE"), QStringLiteral("O_CLAVE"), &CampsKDPRM},
        {QStringLiteral("KDESC"), 2250, 21018, 16512, 0, kVisible, {}, false, kTots, {}, {}, &CampsKDESC},
        {QStringLiteral("KDLIN"), 2280, 0, 0, 0, kVisible, {}, true, kFins, QStringLiteral("L_USUARIO"), QStringLiteral("L_USUARIO"), &CampsKDLIN},
        {QStringLiteral("KDFAC"), 2320, 21051, 8388736, 0, kVisible, {}, false, kFins, QStringLiteral("F_STATUS"), {}, &CampsKDFAC},
        {QStringLiteral("KDREC"), 2390, 21059, 234, 0, kAmagada, {}, false, kTots, {}, {}, &CampsKDREC},
        {QStringLiteral("KDREV"), 7865, 21060, 358917, 0, kVisible, {}, false, kTots, {}, {}, &CampsKDREV},
        {QStringLiteral("KDLNV"), 2580, 21057, 358917, 0, kAmagada, {}, false, kTots, {}, {}, &CampsKDLNV},
        {QStringLiteral("KDOTR"), 7300, 21055, 8388736, 0, kAmagada, {}, true, kFins, QStringLiteral("T_OBSERVAC"), {}, &CampsKDOTR},
        {QStringLiteral("KDCRM"), 7350, 21050, 15365376, 0, kAmagada, {}, true, kFins, QStringLiteral("X_DETALLE"), {}, &CampsKDCRM},
        {QStringLiteral("KDCRC"), 7375, 0, 0, 0, kAmagada, {}, false, kTots, {}, {}, &CampsKDCRC},
        {QStringLiteral("KDANX"), 7385, 0, 0, 0, kAmagada, {}, false, kTots, {}, {}, &CampsKDANX},
        {QStringLiteral("KDCVC"), 7800, 21064, 15365376, 0, kAmagada, {}, false, kTots, {}, {}, &CampsKDCVC},
        {QStringLiteral("KDCLG"), 7850, 0, 0, 0, kVisible, {}, false, kTots, {}, {}, &CampsKDCLG},
        {QStringLiteral("KDMOV"), 2425, 0, 0, 0, kAmagada, {}, false, kTots, {}, {}, &CampsKDMOV},
        {QStringLiteral("KDMES"), 52000, 0, 0, 0, kVisible, {}, false, kTots, {}, {}, &CampsKDMES},
        {QStringLiteral("KDRME"), 52150, 0, 8388736, 0, kVisible, {}, false, kTots, {}, {}, &CampsKDRME},
        {QStringLiteral("KDTPV"), 52050, 0, 0, 0, kVisible, {}, false, kTots, {}, {}, &CampsKDTPV},
        {QStringLiteral("KDTPL"), 52100, 0, 0, 0, kVisible, {}, false, kTots, {}, {}, &CampsKDTPL},
        {QStringLiteral("KDTIK"), 52400, 0, 0, 0, kVisible, {}, false, kTots, {}, {}, &CampsKDTIK},
        {QStringLiteral("KDCAJ"), 52300, 0, 0, 0, kVisible, {}, false, kTots, {}, {}, &CampsKDCAJ},
        {QStringLiteral("KDMEZ"), 52450, 0, 0, 0, kVisible, {}, false, kTots, {}, {}, &CampsKDMEZ},
        {QStringLiteral("KDREG"), 12300, 21019, 358917, 1, kAmagada, {}, true, kFins, QStringLiteral("G_CLAVE"), QStringLiteral("G_CLAVE"), &CampsKDREG},
    };
    // Catches a row added or dropped without changing NumTaulesEmpresa, but not two rows swapped.
    // With KDSEC and KDPRO exchanged the code would still compile, and NumTaulaKDSEC (5) would
    // then reach the KDPRO entry.
    static_assert(std::size(taules) == NumTaulesEmpresa);
    return taules[i];
}

// Foreign keys of the tables that have any: "field|TABLE(key)", "*" for delete in cascade.
QString ForeignKeys(const QString& nom)
{
    // Several keys of one table are parted by commas, and the star stands before the field name,
    // as in KDCLG. Each table referred to has a lower position than the table that refers to it:
    // KDCLI (8) points to KDVEN (7), and KDCLG (30) to KDCVC (29). Keep that in mind when adding a
    // key, since position order then puts the target first.
    static const QHash<QString, QString> claus = {
        {QStringLiteral("KDCLI"), QStringLiteral("C_NUM_VEN|KDVEN(V_NUMERO)")},
        {QStringLiteral("KDPCL"), QStringLiteral("C_NUM_VEN|KDVEN(V_NUMERO)")},
        {QStringLiteral("KDART"), QStringLiteral("A_SECCION|KDSEC(S_NUMERO),A_PROVEED|KDPRO(P_NUMERO),A_SECA1|KDSEC(S_NUMERO),A_SECA2|KDSEC(S_NUMERO),A_SECA3|KDSEC(S_NUMERO),A_SECA4|KDSEC(S_NUMERO),A_SECA5|KDSEC(S_NUMERO)")},
        {QStringLiteral("KDARA"), QStringLiteral("D_CODIGO|KDART(A_CODIGO)")},
        {QStringLiteral("KDNFA"), QStringLiteral("D_CODIGO|KDART(A_CODIGO)")},
        {QStringLiteral("KDAPE"), QStringLiteral("Q_CODIGO|KDART(A_CODIGO),Q_SECCION|KDSEC(S_NUMERO),Q_NUM_CLI|KDCLI(C_NUMERO),Q_NUM_PRO|KDPRO(P_NUMERO)")},
        {QStringLiteral("KDBAR"), QStringLiteral("B_CODIGO|KDART(A_CODIGO)")},
        {QStringLiteral("KDDMM"), QStringLiteral("K_CODIGO|KDART(A_CODIGO)")},
        {QStringLiteral("KDPAR"), QStringLiteral("Z_CODIGO|KDART(A_CODIGO)")},
        {QStringLiteral("KDSMA"), QStringLiteral("Y_CODIGO|KDART(A_CODIGO)")},
        {QStringLiteral("KDPRM"), QStringLiteral("O_COD_ART|KDART(A_CODIGO),O_COD_SEC|KDSEC(S_NUMERO),O_NUM_VEN|KDVEN(V_NUMERO),O_NUM_PRO|KDPRO(P_NUMERO)")},
        {QStringLiteral("KDESC"), QStringLiteral("E_COD_COM|KDART(A_CODIGO),E_COD_SIM|KDART(A_CODIGO)")},
        {QStringLiteral("KDLIN"), QStringLiteral("L_NUM_PRO|KDPRO(P_NUMERO),L_NUM_PCL|KDPCL(C_NUMERO),L_NUM_CLI|KDCLI(C_NUMERO),L_SECCION|KDSEC(S_NUMERO),L_NUM_VEN|KDVEN(V_NUMERO),L_CODIGO|KDART(A_CODIGO)")},
        {QStringLiteral("KDFAC"), QStringLiteral("F_NUM_CLI|KDCLI(C_NUMERO),F_NUM_PRO|KDPRO(P_NUMERO),F_NUM_VEN|KDVEN(V_NUMERO)")},
        {QStringLiteral("KDREC"), QStringLiteral("R_NUM_PRO|KDPRO(P_NUMERO)")},
        {QStringLiteral("KDREV"), QStringLiteral("R_NUM_CLI|KDCLI(C_NUMERO),R_NUM_VEN|KDVEN(V_NUMERO)")},
        {QStringLiteral("KDLNV"), QStringLiteral("E_NUM_PRO|KDPRO(P_NUMERO),E_NUM_PCL|KDPCL(C_NUMERO),E_NUM_CLI|KDCLI(C_NUMERO)")},
        {QStringLiteral("KDOTR"), QStringLiteral("T_CLI_NUM|KDCLI(C_NUMERO),T_ART_COD|KDART(A_CODIGO)")},
        {QStringLiteral("KDCRM"), QStringLiteral("X_NUM_PRO|KDPRO(P_NUMERO),X_NUM_VEN|KDVEN(V_NUMERO),X_NUM_PCL|KDPCL(C_NUMERO),X_NUM_CLI|KDCLI(C_NUMERO)")},
        {QStringLiteral("KDCLG"), QStringLiteral("*L_TERMINAL|KDCVC(V_REGISTRO)")},
        {QStringLiteral("KDRME"), QStringLiteral("R_NUM_CLI|KDCLI(C_NUMERO)")},
        {QStringLiteral("KDTPV"), QStringLiteral("V_CLIENTE|KDCLI(C_NUMERO),V_VEN_CAM|KDVEN(V_NUMERO)")},
        {QStringLiteral("KDTPL"), QStringLiteral("V_CODIGO|KDART(A_CODIGO),V_SECCION|KDSEC(S_NUMERO)")},
        {QStringLiteral("KDTIK"), QStringLiteral("T_CODIGO|KDART(A_CODIGO),T_VEN_CAM|KDVEN(V_NUMERO),T_SECCION|KDSEC(S_NUMERO)")},
        {QStringLiteral("KDCAJ"), QStringLiteral("J_VENDEDOR|KDVEN(V_NUMERO),J_MONEDA|KDMCB(M_CODIGO)")},
        {QStringLiteral("KDMEZ"), QStringLiteral("M_CODIGO|KDART(A_CODIGO),M_SECCION|KDSEC(S_NUMERO)")},
        {QStringLiteral("KDREG"), QStringLiteral("G_COD_ART|KDART(A_CODIGO),G_NUM_CLI|KDCLI(C_NUMERO),G_NUM_PRO|KDPRO(P_NUMERO)")},
    };
    // A table missing from the hash, such as KDBLQ, gets an empty text, meaning no foreign keys.
    return claus.value(nom);
}

// The company options that decide which side tables the expression builder offers.
QStringList OpcionsActives(tZ72DadesDeThread* context)
{
    QStringList actives;
    // Without a company to ask, the list stays empty, which hides the tables that hang on an
    // option. Declaring the tables therefore works with a null context too.
    if (!context || !context->GetConnexioEmpresa().Connected())
        return actives;
    // The names serve both as the columns of the SELECT and as the entries returned, so value i
    // belongs to name i. An option used in the catalogue must also be listed here, or its table
    // would stay hidden for good.
    static const QStringList noms = {QStringLiteral("I_PRECLI"),   QStringLiteral("I_TRAZABI"),
                                     QStringLiteral("I_MULTIALM"), QStringLiteral("I_COD_ADI"),
                                     QStringLiteral("I_NUM_FAB"),  QStringLiteral("I_PREC_ESP"),
                                     QStringLiteral("I_ART_BAR"),  QStringLiteral("I_IDIOMAS")};
    // A failed read must not stop the declaration of the tables, so no exception leaves this
    // function.
    try {
        tZ72ArrayOfVariant valors;
        DonaPrimeraFila(QStringLiteral("SELECT ") + noms.join(u',') + QStringLiteral(" FROM KDINI"),
                        &context->GetConnexioEmpresa(), valors);
        // The second bound covers a result with fewer values than names; the options left over
        // count as off, as does a null value.
        for (int i = 0; i < noms.size() && i < valors.size(); ++i)
            if (!valors.at(i).isNull() && EsSi(valors.at(i).toString()))
                actives << noms.at(i);
    } catch (...) {
        // A company without its settings row yet: every option off.
        actives.clear();
    }
    return actives;
}

// Zero-based position of a field, for names that must exist. IndexOf alone reports an unknown name
// as a negative number, which the limits computed from it would take in silently: -1 under kFins
// would become 0 own fields.
int PosicioCamp(const tZ72DefinicioCamps& camps, const QString& nom)
{
    camps.Find(nom);  // raises for a name the lists do not have
    return camps.IndexOf(nom);
}

}  // namespace

void DefineixTaulesEmpresa(tZ72DefTaules& taules, tZ72DadesDeThread* context)
{
    // Read once, before the loop, so all tables are judged by the same set of options.
    const QStringList opcions = OpcionsActives(context);
    taules.clear();
    taules.reserve(NumTaulesEmpresa);
    for (int i = 0; i < NumTaulesEmpresa; ++i) {
        const Cataleg& c = Taula(i);
        // The new entry lands at index i because the list was emptied first and each pass adds
        // exactly one. The reference is used only within this pass, before the next entry is
        // added.
        tZ72DefTaula& taula = taules.emplace_back();
        taula.Nom = c.Nom;
        taula.TipusBaseDades = tZ72BD_Empresa;
        taula.TitolFitxeriCamps = c.Titol;
        taula.TagManteniment = c.Manteniment;
        taula.Color = c.Color;
        taula.BusquedaNumColumnesFixes = c.ColumnesFixes;
        // KDBAR, for example, hangs on I_ART_BAR: with the option on, the flag is false and the
        // table is offered; with it off, the flag is true. KDBLQ is hidden whatever the options
        // say.
        taula.NoVisibleAConstructorExpressions =
            c.Visible == kAmagada || (c.Visible == kAmagadaSenseOpcio && !opcions.contains(c.Opcio));
        tZ72DefinicioCamps& camps = taula.DefCamps;
        // Must come before the limits below, which look up field names in the list that this call
        // fills.
        c.Camps(camps);
        camps.PotTenirCampsExtra = c.CampsExtra;
        // NumCampsNoExtra is a count, while PosicioCamp gives an index. If the named field sits at
        // index 30, kFins gives 31 own fields, the named one included, and kAbans gives 30, ending
        // just before it.
        if (c.Propis == kFins)
            camps.NumCampsNoExtra = PosicioCamp(camps, c.CampPropis) + 1;
        else if (c.Propis == kAbans)
            camps.NumCampsNoExtra = PosicioCamp(camps, c.CampPropis);
        // This one holds the index of the last field, not a count, hence no + 1. In KDSEC both
        // limits name S_CLAVE, so this value is one less than NumCampsNoExtra.
        if (!c.CampPredefinits.isEmpty())
            camps.UltimNumCampNoExtraACopiarDePredefinitsUsuari = PosicioCamp(camps, c.CampPredefinits);
        taula.ForeignKeys = ForeignKeys(c.Nom);
    }
    // Called after the loop so that it receives the complete list, with each table already at its
    // fixed position.
    AfegeixCallbacksTaulesEmpresa(taules);
}

// The common declaration empties and refills taules, so the product's changes have to follow it;
// calling DefineixTaulesEmpresa again on the same list would drop them. The context may be null,
// as it is when the starting values of a new company need a table definition.
void DefineixTaulesEmpresaVQ(tZ72DefTaules& taules, const QString& programa, tZ72DadesDeThread* context)
{
    Q_UNUSED(programa);
    DefineixTaulesEmpresa(taules, context);
    // Replaces the 0 that the catalogue gives KDRME.
    taules[NumTaulaKDRME].TagManteniment = 50001;
    tZ72DefinicioCamps& seccions = taules[NumTaulaKDSEC].DefCamps;
    // The result of Find is used without a null check, so these three names must stay among the
    // fields that CampsKDSEC declares.
    seccions.Find(QStringLiteral("S_FAMILIA"))->Acces = d_Total;
    seccions.Find(QStringLiteral("S_FOCCAN"))->Acces = d_No;
    seccions.Find(QStringLiteral("S_FOCPUNIT"))->Acces = d_No;
}
