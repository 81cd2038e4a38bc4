// Field lists of the company tables, one Add per column in column order.
#include "KD.Calc.Schema.Camps.h"

#include "Z72.Util.Opcions.h"

// Defines the fields of further company tables, each function filling the tZ72DefinicioCamps it is
// given and calling none of the others, so their order doesn't matter as long as each gets its own
// list. Keys take three forms: a single field, several fields together, or a generated number.
// Links between tables aren't declared; they show only as fields of matching type and width, such
// as the V_NUM_CAP that CampsKDTPV and CampsKDTPL share. Field names are unique only within a
// table, and X_USUARIO and V_NOMBRE, for example, occur in more than one.
void CampsKDCRM(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("X_NUMERO"), tNumeric, tcPrimarykey, 8, 0, d_Lectura);
    c.Add(QStringLiteral("X_FECHA_I"), tData, tcAdmetNull, 8, 0, d_Total);
    // Four characters take a time as 0930 but not as 09:30. R_HORA in CampsKDRME is 5 wide and
    // L_HORA in CampsKDCLG 8, so check the form of a time before copying it between these tables.
    c.Add(QStringLiteral("X_HORA_I"), tCaracter, tcNormal, 4, 0, d_Total);
    c.Add(QStringLiteral("X_FECHA_F"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(QStringLiteral("X_HORA_F"), tCaracter, tcNormal, 4, 0, d_Total);
    c.Add(QStringLiteral("X_FECHA_R"), tData, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("X_HORA_R"), tCaracter, tcNormal, 4, 0, d_Total);
    c.Add(QStringLiteral("X_USUARIO"), tCaracter, tcNormal, 10, 0, d_Total);
    c.Add(QStringLiteral("X_TIP_DEST"), tCaracter, tcNormal, 1, 0, d_Total);
    // This number and the next three admit null and pass an explicit null variant, so a row can
    // fill one of them and leave the rest unset. X_NUM_PCL and X_NUM_CLI both have the five digits
    // of C_NUMERO, the key that CampsKDPCL takes over from CampsKDCLI.
    c.Add(QStringLiteral("X_NUM_PRO"), tNumeric, tcAdmetNull, 5, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("X_NUM_VEN"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("X_NUM_PCL"), tNumeric, tcAdmetNull, 5, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("X_NUM_CLI"), tNumeric, tcAdmetNull, 5, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("X_TAREA"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("X_STATUS"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("X_ASUNTO"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("X_DETALLE"), tMemorandum, tcNormal, 10, 0, d_Total);
}

// X_USUARIO alone is the key, so a user has at most one X_CONTADOR. The counter has 8 digits, as
// X_NUMERO has in CampsKDCRM, but is tNumericPositiu rather than tNumeric.
void CampsKDCRC(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("X_USUARIO"), tCaracter, tcPrimarykey, 10, 0, d_Total);
    c.Add(QStringLiteral("X_CONTADOR"), tNumericPositiu, tcNormal, 8, 0, d_Total);
}

void CampsKDANX(tZ72DefinicioCamps& c)
{
    // Three fields form the key, 5 + 13 + 70 = 88 characters in all, so the same X_NOMBRE can
    // occur again under another X_TABLA or X_CODIGO. X_EXTENSION is outside the key, and two rows
    // that differ only in it collide. X_CODIGO is text, so a number must be written in one fixed
    // form: 42 and 00042 are different keys.
    c.Add(QStringLiteral("X_TABLA"), tCaracter, tcPrimarykey, 5, 0, d_Total);
    c.Add(QStringLiteral("X_CODIGO"), tCaracter, tcPrimarykey, 13, 0, d_Total);
    c.Add(QStringLiteral("X_NOMBRE"), tCaracter, tcPrimarykey, 70, 0, d_Total);
    c.Add(QStringLiteral("X_EXTENSION"), tCaracter, tcNormal, 7, 0, d_Total);
    c.Add(QStringLiteral("X_AFICHA"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("X_FECHA"), tDataHora, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("X_ANEXO"), tMemorandum, tcNormal, 10, 0, d_Total);
}

// V_CLI_NVEN and V_ART_NSEC are numeric, with null for no value, while V_CLI_NGRP and V_CLI_NRUT
// are two-character texts. C_GRUPO and C_RUTA_ENV in CampsKDCLI are numeric, so comparing them
// with these texts needs a conversion that treats 7 and 07 alike.
void CampsKDCVC(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("V_REGISTRO"), tCaracter, tcPrimarykey, 10, 0, d_Lectura);
    c.Add(QStringLiteral("V_NOMBRE"), tCaracter, tcNormal, 30, 0, d_Total);
    // Text of 30 characters with d_No access, unlike the V_CLAVE of CampsKDVEN, which is a
    // three-digit number with d_Total.
    c.Add(QStringLiteral("V_CLAVE"), tCaracter, tcNormal, 30, 0, d_No);
    c.Add(QStringLiteral("V_CLI_ENV"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_CLI_TIP"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_CLI_NVEN"), tNumericPositiu, tcAdmetNull, 2, 0, d_Lectura, VariantNull());
    c.Add(QStringLiteral("V_CLI_NGRP"), tCaracter, tcNormal, 2, 0, d_Lectura);
    c.Add(QStringLiteral("V_CLI_NRUT"), tCaracter, tcNormal, 2, 0, d_Lectura);
    c.Add(QStringLiteral("V_CLI_FILT"), tCaracter, tcNormal, 200, 0, d_Lectura);
    c.Add(QStringLiteral("V_ART_ENV"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_ART_TIP"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_ART_NDEP"), tCaracter, tcNormal, 1, 0, d_Lectura);
    c.Add(QStringLiteral("V_ART_NSEC"), tNumericPositiu, tcAdmetNull, 3, 0, d_Lectura, VariantNull());
    c.Add(QStringLiteral("V_ART_FILT"), tCaracter, tcNormal, 200, 0, d_Lectura);
    c.Add(QStringLiteral("V_ART_IMG"), tCaracter, tcNormal, 1, 0, d_Lectura);
    c.Add(QStringLiteral("V_DOC_NTER"), tCaracter, tcNormal, 2, 0, d_Lectura);
    c.Add(QStringLiteral("V_DOC_NVEN"), tCaracter, tcAdmetNull, 2, 0, d_Lectura);
    c.Add(QStringLiteral("V_DOC_NALM"), tCaracter, tcAdmetNull, 2, 0, d_Lectura);
    c.Add(QStringLiteral("V_DOC_PREF"), tCaracter, tcNormal, 2, 0, d_Lectura);
    c.Add(QStringLiteral("V_DOC_SERF"), tCaracter, tcNormal, 1, 0, d_Total);
    // This is the one field whose last argument is a real value, S; the others that pass one give
    // VariantNull().
    c.Add(QStringLiteral("V_REC_PRE"), tCaracter, tcNormal, 1, 0, d_Total, QVariant(QStringLiteral("S")));
    c.Add(QStringLiteral("V_PLT_ENV"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_PLT_TIP"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_PLT_ORD"), tCaracter, tcNormal, 1, 0, d_Lectura);
    c.Add(QStringLiteral("V_PLT_CLV"), tCaracter, tcNormal, 2, 0, d_Lectura);
    c.Add(QStringLiteral("V_REB_ENV"), tCaracter, tcNormal, 1, 0, d_Total);
}

void CampsKDCLG(tZ72DefinicioCamps& c)
{
    // A generated key carries no data of the row, so several rows can share the same date, time
    // and terminal. M_ID in CampsKDMES works the same way, and both are d_No.
    c.Add(QStringLiteral("L_ID"), tNumeric, tcPrimaryKeyGenerator, 16, 0, d_No);
    c.Add(QStringLiteral("L_TIP_DAT"), tCaracter, tcNormal, 1, 0, d_Lectura);
    c.Add(QStringLiteral("L_FECHA"), tData, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("L_HORA"), tCaracter, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("L_TERMINAL"), tCaracter, tcNormal, 10, 0, d_Total);
    c.Add(QStringLiteral("L_ERROR"), tCaracter, tcNormal, 1, 0, d_Total);
    // A number of up to three digits, not a text; the text of the row goes in L_PARAMS, which
    // stops at 50 characters.
    c.Add(QStringLiteral("L_MENSAJE"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("L_TIP_FIC"), tCaracter, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("L_PARAMS"), tCaracter, tcNormal, 50, 0, d_Total);
}

void CampsKDMES(tZ72DefinicioCamps& c)
{
    // M_ID is the whole key, so M_ZONA and M_NUMERO are ordinary fields and can change without
    // changing the identity of the row.
    c.Add(QStringLiteral("M_ID"), tNumeric, tcPrimaryKeyGenerator, 10, 0, d_No);
    c.Add(QStringLiteral("M_TIPO_REG"), tCaracter, tcNormal, 1, 0, d_Lectura);
    c.Add(QStringLiteral("M_ZONA"), tNumeric, tcNormal, 2, 0, d_Lectura);
    c.Add(QStringLiteral("M_NUMERO"), tNumeric, tcNormal, 3, 0, d_Lectura);
    c.Add(QStringLiteral("M_NOMBRE"), tCaracter, tcNormal, 20, 0, d_Total);
    c.Add(QStringLiteral("M_PERSONAS"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("M_PER_IZQ"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("M_PER_DER"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("M_PER_INF"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("M_PER_ANG"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("M_TARIFA"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("M_SIS_FACT"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("M_VSTATUS"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("M_FORMA"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("M_DIBUJO"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("M_LAPIZ_AN"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("M_LAPIZ_CO"), tCaracter, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("M_PARED_AN"), tNumeric, tcNormal, 4, 0, d_Total);
    c.Add(QStringLiteral("M_COLOR"), tCaracter, tcNormal, 8, 0, d_Total);
    // Vertical comes before horizontal here, and height before width in the next pair. Code that
    // reads these columns by position has to follow that order and not the usual x, y.
    c.Add(QStringLiteral("M_POS_VER"), tNumeric, tcNormal, 5, 0, d_Total);
    c.Add(QStringLiteral("M_POS_HOR"), tNumeric, tcNormal, 5, 0, d_Total);
    c.Add(QStringLiteral("M_ALTURA"), tNumeric, tcNormal, 5, 0, d_Total);
    c.Add(QStringLiteral("M_ANCHURA"), tNumeric, tcNormal, 5, 0, d_Total);
}

void CampsKDRME(tZ72DefinicioCamps& c)
{
    // Date, service and line make up the key together, so R_LINEA can start again at 1 for each
    // date and service.
    c.Add(QStringLiteral("R_FECHA"), tData, tcPrimarykey, 8, 0, d_Lectura);
    c.Add(QStringLiteral("R_SERVICIO"), tCaracter, tcPrimarykey, 1, 0, d_Lectura);
    c.Add(QStringLiteral("R_LINEA"), tNumeric, tcPrimarykey, 5, 0, d_No);
    // The number admits null and the name has its own field, so a row can carry a name without
    // pointing to a customer.
    c.Add(QStringLiteral("R_NUM_CLI"), tNumeric, tcAdmetNull, 5, 0, d_Total);
    c.Add(QStringLiteral("R_NOM_CLI"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("R_PERSONAS"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("R_NUM_MESA"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("R_HORA"), tCaracter, tcNormal, 5, 0, d_Total);
    c.Add(QStringLiteral("R_OBSERVAC"), tCaracter, tcNormal, 53, 0, d_Total);
    c.Add(QStringLiteral("R_USUARIO"), tCaracter, tcNormal, 10, 0, d_No);
}

// V_NUM_CAP identifies the row, while V_NUM_DOC is an ordinary field outside the key. Name,
// address and V_NIF are held in the row itself beside the nullable V_CLIENTE, so they can be
// filled when there is no customer number.
void CampsKDTPV(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("V_NUM_CAP"), tNumeric, tcPrimarykey, 6, 0, d_No);
    c.Add(QStringLiteral("V_TIP_DOC"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_ESTADO"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_SER_FAC"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_NUM_DOC"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(QStringLiteral("V_MESA"), tNumeric, tcNormal, 5, 0, d_Total);
    c.Add(QStringLiteral("V_CLIENTE"), tNumeric, tcAdmetNull, 5, 0, d_Total);
    c.Add(QStringLiteral("V_NOMBRE"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("V_DOMICILI"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("V_LOCALID"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("V_NIF"), tCaracter, tcNormal, 14, 0, d_Total);
    c.Add(QStringLiteral("V_DTO_GRAL"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(QStringLiteral("V_DTO_PP"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(QStringLiteral("V_REM_BCO"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("V_FOR_PAGO"), tCaracter, tcNormal, 7, 0, d_Total);
    c.Add(QStringLiteral("V_VEN_CAM"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("V_PERSONAS"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("V_IDIOMA"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_TOTAL"), tMoneda, tcNormal, 12, 2, d_Total);
    c.Add(QStringLiteral("V_HABITACI"), tCaracter, tcNormal, 4, 0, d_Total);
    c.Add(QStringLiteral("V_CLI_HOT"), tNumeric, tcNormal, 5, 0, d_Total);
}

void CampsKDTPL(tZ72DefinicioCamps& c)
{
    // The first half of the key has the type and width of V_NUM_CAP in CampsKDTPV; change both
    // together. V_LINEA completes it, so line numbers need to be unique only within one V_NUM_CAP.
    c.Add(QStringLiteral("V_NUM_CAP"), tNumeric, tcPrimarykey, 6, 0, d_No);
    c.Add(QStringLiteral("V_LINEA"), tNumeric, tcPrimarykey, 6, 0, d_Total);
    c.Add(QStringLiteral("V_CODIGO"), tCaracter, tcAdmetNull, 13, 0, d_Total);
    c.Add(QStringLiteral("V_DESCRIP"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("V_TIPO_IVA"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("V_DTO"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("V_CANTIDAD"), tNumeric, tcNormal, 11, 3, d_Total);
    // The unit price has four decimals and the amounts below have two: 1.2345 is kept whole here
    // but would be 1.23 in V_IMP_BEN.
    c.Add(QStringLiteral("V_P_UNIT"), tMoneda, tcNormal, 12, 4, d_Total);
    c.Add(QStringLiteral("V_SECCION"), tNumeric, tcAdmetNull, 3, 0, d_Total);
    c.Add(QStringLiteral("V_IMP_BEN"), tMoneda, tcNormal, 12, 2, d_Total);
    c.Add(QStringLiteral("V_IMP_COM"), tMoneda, tcNormal, 12, 2, d_Total);
}

void CampsKDMEZ(tZ72DefinicioCamps& c)
{
    // Thirteen characters, as in V_CODIGO of CampsKDTPL, and not the two of the M_CODIGO in
    // CampsKDMCB. With M_LINEA in the key, one code can have several rows.
    c.Add(QStringLiteral("M_CODIGO"), tCaracter, tcPrimarykey, 13, 0, d_Total);
    c.Add(QStringLiteral("M_LINEA"), tNumeric, tcPrimarykey, 4, 0, d_No);
    c.Add(QStringLiteral("M_SECCION"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("M_REPETIR"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("M_ACU_PRE"), tCaracter, tcNormal, 1, 0, d_Total);
}

void CampsKDREG(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("G_REGISTRO"), tCaracter, tcPrimarykey, 23, 0, d_Lectura);
    // The nullable numbers of this table pass an explicit null variant, while its nullable texts
    // and dates leave that argument out.
    c.Add(QStringLiteral("G_USUARIOS"), tNumeric, tcAdmetNull, 3, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("G_VERSION"), tCaracter, tcAdmetNull, 1, 0, d_Total);
    c.Add(QStringLiteral("G_COD_ART"), tCaracter, tcAdmetNull, 13, 0, d_Total);
    c.Add(QStringLiteral("G_NUM_CLI"), tNumeric, tcAdmetNull, 5, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("G_NUM_PRO"), tNumeric, tcAdmetNull, 5, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("G_CLAVE_F"), tCaracter, tcAdmetNull, 2, 0, d_Total);
    c.Add(QStringLiteral("G_F_COMPRA"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(QStringLiteral("G_F_ALTA"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(QStringLiteral("G_F_BAJA"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(QStringLiteral("G_C_BAJA"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("G_COMENTAR"), tCaracter, tcNormal, 35, 0, d_Total);
    c.Add(QStringLiteral("G_CLAVE"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("OBSERVACIO"), tMemorandum, tcNormal, 10, 0, d_No);
}
