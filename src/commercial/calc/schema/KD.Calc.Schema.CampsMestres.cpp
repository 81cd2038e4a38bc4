// Field lists of the company tables, one Add per column in column order.
#include "KD.Calc.Schema.Camps.h"

#include "Z72.Util.Opcions.h"

// Describes the fields of company tables, one function per table, by appending to the
// tZ72DefinicioCamps that the caller passes in. Each Add gives a name, a type, a key or null rule,
// a width, a number of decimals and an access level, and a few add a variant at the end. Nothing
// is returned and nothing empties the list first, so a definition handed to two of these functions
// would collect the fields of both tables. The functions stand alone, except that CampsKDPCL calls
// CampsKDCLI and then alters some of the entries just added.
void CampsKDMCB(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("M_CODIGO"), tCaracter, tcPrimarykey, 2, 0, d_Lectura);
    c.Add(QStringLiteral("M_NOMBRE"), tCaracter, tcNormal, 20, 0, d_Total);
    c.Add(QStringLiteral("M_NUMDEC"), tNumeric, tcNormal, 1, 0, d_Total);
    // Four decimals keep a value such as 1.0825 whole; at the two decimals of M_COMISION it would
    // come down to 1.08.
    c.Add(QStringLiteral("M_CAMBIO"), tNumeric, tcNormal, 8, 4, d_Total);
    c.Add(QStringLiteral("M_FECHVAL"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(QStringLiteral("M_COMISION"), tNumeric, tcNormal, 7, 2, d_No);
    c.Add(QStringLiteral("M_TPC_COM"), tNumeric, tcNormal, 5, 2, d_No);
    c.Add(QStringLiteral("M_BAN_REM"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("M_TPC_BAN"), tNumeric, tcNormal, 6, 3, d_Total);
    c.Add(QStringLiteral("M_LECTOR"), tCaracter, tcNormal, 1, 0, d_No);
    c.Add(QStringLiteral("M_COMENTAR"), tCaracter, tcNormal, 35, 0, d_Total);
    c.Add(QStringLiteral("M_CLAVE"), tNumeric, tcNormal, 3, 0, d_Total);
}

// The key S_NUMERO has three digits, so numbers stop at 999. V_ART_NSEC in CampsKDCVC, V_SECCION
// in CampsKDTPL and M_SECCION in CampsKDMEZ have the same width, and widening the key alone would
// allow numbers that those fields can't hold.
void CampsKDSEC(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("S_NUMERO"), tNumeric, tcPrimarykey, 3, 0, d_Lectura);
    c.Add(QStringLiteral("S_NOMBRE"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("S_FAMILIA"), tNumeric, tcNormal, 1, 0, d_No);
    // From here to S_FORPUNIT come fourteen texts of 60 characters, all d_Lectura. The S_FOC and
    // S_FOR names share five endings (C1, C2, C1_2, CAN and PUNIT), so two fields can differ by a
    // single letter, as S_FOCCAN and S_FORCAN do. Mixing them up still compiles, because the names
    // are plain strings.
    c.Add(QStringLiteral("S_FOR_PC"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FOC_C1"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FOC_C2"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FOC_C1_2"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FOCCAN"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FOCPUNIT"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FOR_PV1"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FOR_PV2"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FOR_PV3"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FOR_C1"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FOR_C2"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FOR_C1_2"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FORCAN"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_FORPUNIT"), tCaracter, tcNormal, 60, 0, d_Lectura);
    c.Add(QStringLiteral("S_COMENTAR"), tCaracter, tcNormal, 35, 0, d_Total);
    c.Add(QStringLiteral("S_CLAVE"), tNumeric, tcNormal, 3, 0, d_Total);
    // The memo field has no table prefix and goes by the same name in CampsKDPRO, CampsKDVEN,
    // CampsKDCLI and CampsKDREG, so a query that joins two of these tables has to qualify it.
    c.Add(QStringLiteral("OBSERVACIO"), tMemorandum, tcNormal, 10, 0, d_No);
}

// Much of this list runs parallel to CampsKDCLI under another prefix, but the two are written out
// separately and a change to one doesn't reach the other. Compare both before copying values
// across: P_CRED_CON is 13 wide and d_Lectura while C_CRED_CON is 11 wide and d_Total, and
// P_TARIFA lacks the tcAdmetNull of C_TARIFA.
void CampsKDPRO(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("P_NUMERO"), tNumeric, tcPrimarykey, 5, 0, d_Lectura);
    c.Add(QStringLiteral("P_EMPRESA"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("P_PERSONA"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("P_IDIOMA"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("P_DOMICIL"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("P_LOCALID"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("P_CODPAIS"), tCaracter, tcNormal, 3, 0, d_Lectura);
    c.Add(QStringLiteral("P_PAIS"), tCaracter, tcNormal, 20, 0, d_Lectura);
    c.Add(QStringLiteral("P_TELEFON"), tCaracter, tcNormal, 22, 0, d_Total);
    c.Add(QStringLiteral("P_TELEFAX"), tCaracter, tcNormal, 14, 0, d_Total);
    c.Add(QStringLiteral("P_E_MAIL"), tCaracter, tcNormal, 60, 0, d_Total);
    c.Add(QStringLiteral("P_WEB"), tCaracter, tcNormal, 60, 0, d_Total);
    c.Add(QStringLiteral("P_NOM_FIS"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("P_NIF"), tCaracter, tcNormal, 14, 0, d_Total);
    c.Add(QStringLiteral("P_SUBCTA"), tSubcompte, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("P_DIVISA"), tCaracter, tcNormal, 2, 0, d_Lectura);
    c.Add(QStringLiteral("P_TARIFA"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("P_CL_IVA"), tCaracter, tcNormal, 1, 0, d_Total);
    // The nine numbered discounts are separate columns, so a tenth would mean a new field. With
    // width 2 and no decimals each holds whole numbers up to 99; 12.5 doesn't fit, whereas
    // P_DTO_GEN further down has a decimal for it.
    c.Add(QStringLiteral("P_DTO_MAR1"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("P_DTO_MAR2"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("P_DTO_MAR3"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("P_DTO_MAR4"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("P_DTO_MAR5"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("P_DTO_MAR6"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("P_DTO_MAR7"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("P_DTO_MAR8"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("P_DTO_MAR9"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("P_DTO_GEN"), tNumeric, tcAdmetNull, 4, 1, d_Total);
    c.Add(QStringLiteral("P_DTO_PP"), tNumeric, tcAdmetNull, 4, 1, d_Total);
    // Two decimals here against one in V_RET_IRPF and C_RET_IRPF: 19.25 can be stored whole in
    // this field but not in those.
    c.Add(QStringLiteral("P_RET_IRPF"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(QStringLiteral("P_CRED_CON"), tMoneda, tcNormal, 13, 2, d_Lectura);
    c.Add(QStringLiteral("P_SER_FAC"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("P_CTA_CAR"), tSubcompte, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("P_PED_VAL"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("P_ACT_PCOS"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("P_ALMACEN"), tNumeric, tcAdmetNull, 2, 0, d_Total);
    c.Add(QStringLiteral("P_FOR_PAGO"), tCaracter, tcNormal, 7, 0, d_Total);
    c.Add(QStringLiteral("P_DIAPAGOA"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("P_DIAPAGOB"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("P_REM_BCO"), tNumeric, tcNormal, 4, 0, d_Total);
    // An IBAN runs to at most 34 characters and a BIC to 11, so this width and the next take the
    // longest values the standards permit. Narrower fields would cut valid ones.
    c.Add(QStringLiteral("P_IBAN_BCO"), tCaracter, tcNormal, 34, 0, d_Total);
    c.Add(QStringLiteral("P_BIC_BCO"), tCaracter, tcNormal, 11, 0, d_Total);
    c.Add(QStringLiteral("P_ENT_BCO"), tCaracter, tcNormal, 20, 0, d_Total);
    c.Add(QStringLiteral("P_LOC_BCO"), tCaracter, tcNormal, 20, 0, d_Total);
    c.Add(QStringLiteral("P_COMENTAR"), tCaracter, tcNormal, 35, 0, d_Total);
    c.Add(QStringLiteral("P_CLAVE"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("P_COMP_ANU"), tMoneda, tcNormal, 13, 2, d_Lectura);
    c.Add(QStringLiteral("P_SALD_PEN"), tMoneda, tcNormal, 13, 2, d_Lectura);
    c.Add(QStringLiteral("P_ULT_COMP"), tData, tcNormal, 8, 0, d_Lectura);
    c.Add(QStringLiteral("OBSERVACIO"), tMemorandum, tcNormal, 10, 0, d_No);
}

// The key has two digits, so numbers stop at 99; C_NUM_VEN, X_NUM_VEN in CampsKDCRM and V_CLI_NVEN
// in CampsKDCVC are equally wide. The V_ prefix isn't peculiar to this table: CampsKDCVC,
// CampsKDTPV and CampsKDTPL use it too, and V_NOMBRE occurs in three of the four.
void CampsKDVEN(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("V_NUMERO"), tNumeric, tcPrimarykey, 2, 0, d_Lectura);
    c.Add(QStringLiteral("V_NOMBRE"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("V_IDIOMA"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_DOMICIL"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("V_LOCALID"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("V_CODPAIS"), tCaracter, tcNormal, 3, 0, d_Lectura);
    c.Add(QStringLiteral("V_PAIS"), tCaracter, tcNormal, 20, 0, d_Lectura);
    c.Add(QStringLiteral("V_TELEFONO"), tCaracter, tcNormal, 22, 0, d_Total);
    c.Add(QStringLiteral("V_TELEFAX"), tCaracter, tcNormal, 14, 0, d_Total);
    c.Add(QStringLiteral("V_E_MAIL"), tCaracter, tcNormal, 60, 0, d_Total);
    c.Add(QStringLiteral("V_NIF"), tCaracter, tcNormal, 12, 0, d_Total);
    c.Add(QStringLiteral("V_NOM_TPV"), tCaracter, tcNormal, 15, 0, d_No);
    // The 120 characters have to hold the whole stored value, since a shortened one could no
    // longer match when compared.
    c.Add(QStringLiteral("V_PSW_TPV"), tCaracter, tcNormal, 120, 0, d_No);  // a salted hash of the code
    c.Add(QStringLiteral("V_REC_TPV"), tCaracter, tcNormal, 1, 0, d_No);
    c.Add(QStringLiteral("V_SER_FAC"), tCaracter, tcNormal, 1, 0, d_Total);
    // This field and V_RUTA_ENV pass an explicit null variant besides tcAdmetNull. C_ALMACEN and
    // C_RUTA_ENV in CampsKDCLI admit null as well but leave that argument out.
    c.Add(QStringLiteral("V_ALMACEN"), tNumeric, tcAdmetNull, 2, 0, d_No, VariantNull());
    c.Add(QStringLiteral("V_RUTA_ENV"), tNumeric, tcAdmetNull, 2, 0, d_No, VariantNull());
    c.Add(QStringLiteral("V_TIP_COM"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_RET_IRPF"), tNumeric, tcNormal, 4, 1, d_No);
    // Nine numbered columns again, with the same 1 to 9 as the P_DTO_MAR and C_DTO_MAR fields, but
    // with one decimal: 2.5 fits here and would not fit there.
    c.Add(QStringLiteral("V_COM_MAR1"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(QStringLiteral("V_COM_MAR2"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(QStringLiteral("V_COM_MAR3"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(QStringLiteral("V_COM_MAR4"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(QStringLiteral("V_COM_MAR5"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(QStringLiteral("V_COM_MAR6"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(QStringLiteral("V_COM_MAR7"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(QStringLiteral("V_COM_MAR8"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(QStringLiteral("V_COM_MAR9"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(QStringLiteral("V_COMENTAR"), tCaracter, tcNormal, 35, 0, d_Total);
    c.Add(QStringLiteral("V_CLAVE"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("OBSERVACIO"), tMemorandum, tcNormal, 10, 0, d_No);
}

// CampsKDPCL calls this function and then looks up five fields by name, so a field added, resized
// or moved here changes both tables at once. Both keep the C_ prefix, and a C_ name alone doesn't
// tell which of the two a row came from.
void CampsKDCLI(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("C_NUMERO"), tNumeric, tcPrimarykey, 5, 0, d_Lectura);
    c.Add(QStringLiteral("C_EMPRESA"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("C_PERSONA"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("C_IDIOMA"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("C_DOMICIL"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("C_LOCALID"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("C_CODPAIS"), tCaracter, tcNormal, 3, 0, d_Lectura);
    c.Add(QStringLiteral("C_PAIS"), tCaracter, tcNormal, 20, 0, d_Lectura);
    c.Add(QStringLiteral("C_TELEFONO"), tCaracter, tcNormal, 22, 0, d_Total);
    c.Add(QStringLiteral("C_TELEFAX"), tCaracter, tcNormal, 14, 0, d_Total);
    c.Add(QStringLiteral("C_E_MAIL"), tCaracter, tcNormal, 60, 0, d_Total);
    c.Add(QStringLiteral("C_WEB"), tCaracter, tcNormal, 60, 0, d_Total);
    c.Add(QStringLiteral("C_NOM_FIS"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("C_NIF"), tCaracter, tcNormal, 14, 0, d_Total);
    c.Add(QStringLiteral("C_SUBCTA"), tSubcompte, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("C_DIVISA"), tCaracter, tcNormal, 2, 0, d_Lectura);
    c.Add(QStringLiteral("C_TARIFA"), tNumeric, tcAdmetNull, 2, 0, d_Total);
    c.Add(QStringLiteral("C_CL_IVA"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("C_DTO_MAR1"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("C_DTO_MAR2"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("C_DTO_MAR3"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("C_DTO_MAR4"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("C_DTO_MAR5"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("C_DTO_MAR6"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("C_DTO_MAR7"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("C_DTO_MAR8"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("C_DTO_MAR9"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("C_DTO_GRAL"), tNumeric, tcAdmetNull, 4, 1, d_Total);
    c.Add(QStringLiteral("C_DTO_PP"), tNumeric, tcAdmetNull, 4, 1, d_Total);
    c.Add(QStringLiteral("C_RET_IRPF"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(QStringLiteral("C_CRED_CON"), tMoneda, tcNormal, 11, 2, d_Total);
    c.Add(QStringLiteral("C_SIS_FACT"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("C_SER_FAC"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("C_COPIAS"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("C_NUM_VEN"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("C_GRUPO"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("C_NOM_ENV"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("C_DOM_ENV"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("C_LOC_ENV"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("C_ALB_VAL"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("C_ALMACEN"), tNumeric, tcAdmetNull, 2, 0, d_Total);
    c.Add(QStringLiteral("C_RUTA_ENV"), tNumeric, tcAdmetNull, 2, 0, d_Total);
    c.Add(QStringLiteral("C_PORTES"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("C_FOR_PAGO"), tCaracter, tcNormal, 7, 0, d_Total);
    c.Add(QStringLiteral("C_DIAPAGOA"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("C_DIAPAGOB"), tNumeric, tcNormal, 2, 0, d_Total);
    // Both dates admit null, so a row may have neither or just one of them, and code that compares
    // them has to deal with each case.
    c.Add(QStringLiteral("C_FINI_VAC"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(QStringLiteral("C_FFIN_VAC"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(QStringLiteral("C_REM_BCO"), tNumeric, tcNormal, 4, 0, d_Total);
    c.Add(QStringLiteral("C_IBAN_BCO"), tCaracter, tcNormal, 34, 0, d_Total);
    c.Add(QStringLiteral("C_BIC_BCO"), tCaracter, tcNormal, 11, 0, d_Total);
    c.Add(QStringLiteral("C_ENT_BCO"), tCaracter, tcNormal, 20, 0, d_Total);
    c.Add(QStringLiteral("C_LOC_BCO"), tCaracter, tcNormal, 20, 0, d_Total);
    c.Add(QStringLiteral("C_COMENTAR"), tCaracter, tcNormal, 35, 0, d_Total);
    c.Add(QStringLiteral("C_IMPU_ESP"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("C_CLAVE"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("C_FAC_ANUA"), tMoneda, tcNormal, 13, 2, d_Lectura);
    c.Add(QStringLiteral("C_BENEFI"), tMoneda, tcNormal, 13, 2, d_Lectura);
    c.Add(QStringLiteral("C_RIESGO"), tMoneda, tcNormal, 13, 2, d_Lectura);
    c.Add(QStringLiteral("C_IMPAGADO"), tMoneda, tcNormal, 13, 2, d_Lectura);
    c.Add(QStringLiteral("C_ULT_VEN"), tData, tcNormal, 8, 0, d_Lectura);
    c.Add(QStringLiteral("OBSERVACIO"), tMemorandum, tcNormal, 10, 0, d_No);
}

// Pre-customers keep the customers' layout field for field, so that a row can be copied into a
// customer; only the global-edit access of the accounting and risk fields differs.
void CampsKDPCL(tZ72DefinicioCamps& c)
{
    // The call has to come first, because the loop below can only find fields that are already in
    // the list. Running the customers' own function means that order, types and widths agree
    // without a second copy to maintain.
    CampsKDCLI(c);
    // Each name is looked up and the access of the entry found is overwritten; type, width and
    // null rule stay as they were. C_SUBCTA goes from d_Total to d_No, and C_FAC_ANUA from
    // d_Lectura to d_No. The result of Find is used directly, so all five names must exist in
    // CampsKDCLI with the same spelling: a rename there has to be repeated here. C_BENEFI isn't
    // listed and keeps d_Lectura.
    for (const char* nom : {"C_SUBCTA", "C_FAC_ANUA", "C_RIESGO", "C_IMPAGADO", "C_ULT_VEN"})
        c.Find(QString::fromLatin1(nom))->Acces = d_No;
}
