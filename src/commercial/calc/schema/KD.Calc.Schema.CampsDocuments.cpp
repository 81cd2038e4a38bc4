// Field lists of the company tables, one Add per column in column order.
#include "KD.Calc.Schema.Camps.h"

#include "Z72.Util.Opcions.h"

// Describes document lines. Channel, series, document number and line number together form the
// key, so the same number can recur under another series or channel.
void CampsKDLIN(tZ72DefinicioCamps& c)
{
    // Two characters, as in O_CANAL of KDMOV, while F_CANAL in KDFAC has one; do not assume that a
    // value of one width fits the other.
    c.Add(QStringLiteral("L_CANAL"), tCaracter, tcPrimarykey, 2, 0, d_Total);
    c.Add(QStringLiteral("L_SERIE"), tCaracter, tcPrimarykey, 1, 0, d_Total);
    c.Add(QStringLiteral("L_NUM_DOC"), tNumeric, tcPrimarykey, 6, 0, d_Total);
    c.Add(QStringLiteral("L_LINEA"), tNumeric, tcPrimarykey, 6, 0, d_Total);
    // These four references may be null, since a line need not have each of them. Joins through
    // them must be outer joins if the lines without a value are to stay in the result.
    c.Add(QStringLiteral("L_NUM_ALB"), tNumeric, tcAdmetNull, 6, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("L_NUM_PCL"), tNumeric, tcAdmetNull, 6, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("L_NUM_CLI"), tNumeric, tcAdmetNull, 6, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("L_NUM_PRO"), tNumeric, tcAdmetNull, 6, 0, d_Total, VariantNull());
    // Two decimals, so 12.75 is kept exactly; T_DTO_GEN in KDOTR has one decimal and cannot hold
    // it.
    c.Add(QStringLiteral("L_DTO_GEN"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(QStringLiteral("L_DTO_PP"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(QStringLiteral("L_FOR_PAGO"), tCaracter, tcNormal, 7, 0, d_Total);
    c.Add(QStringLiteral("L_REM_BCO"), tNumeric, tcNormal, 4, 0, d_Total);
    c.Add(QStringLiteral("L_FECH_DOC"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(QStringLiteral("L_FECH_ENT"), tData, tcAdmetNull, 8, 0, d_Total);
    // Nullable, so a line can exist with a description and no article code. Code reading the
    // article through L_CODIGO has to allow for finding none.
    c.Add(QStringLiteral("L_CODIGO"), tCaracter, tcAdmetNull, 13, 0, d_Total);
    c.Add(QStringLiteral("L_DESCRIP"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("L_ATTR"), tCaracter, tcNormal, 1, 0, d_No, QVariant(QString()));
    c.Add(QStringLiteral("L_ADIC1"), tCaracter, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("L_ADIC2"), tCaracter, tcNormal, 13, 0, d_Total);
    c.Add(QStringLiteral("L_TIPO_IVA"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("L_DTO"), tNumeric, tcNormal, 5, 2, d_Total);
    // Four decimals here and three in L_CANTIDAD, so their product can have seven: 1.2345 times
    // 1.501 is 1.8529845. Round once, after multiplying, before storing it in a two-decimal
    // column.
    c.Add(QStringLiteral("L_P_UNIT"), tMoneda, tcNormal, 12, 4, d_Total);
    c.Add(QStringLiteral("L_CANTIDAD"), tNumeric, tcNormal, 11, 3, d_Total);
    c.Add(QStringLiteral("L_IMP_COM"), tMoneda, tcNormal, 11, 2, d_Total);
    c.Add(QStringLiteral("L_IMP_BEN"), tMoneda, tcNormal, 11, 2, d_Total);
    c.Add(QStringLiteral("L_SECCION"), tNumeric, tcAdmetNull, 3, 0, d_Total, VariantNull());
    // Null is allowed for both warehouses here, but the matching columns of KDMOV are in its key
    // and use 0. Code comparing the two tables must treat null and 0 as the same case.
    c.Add(QStringLiteral("L_ALMACEN_E"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("L_ALMACEN_S"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("L_NUM_VEN"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("L_ST_STOCK"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("L_USUARIO"), tCaracter, tcNormal, 10, 0, d_Total);
}

// Holds one row for each invoice, with customers and suppliers in the same table. The name,
// address and account columns ending in CLPR serve whichever party the row has.
void CampsKDFAC(tZ72DefinicioCamps& c)
{
    // The key column marked d_No; series and number are d_Total.
    c.Add(QStringLiteral("F_CANAL"), tCaracter, tcPrimarykey, 1, 0, d_No);
    c.Add(QStringLiteral("F_SERIE"), tCaracter, tcPrimarykey, 1, 0, d_Total);
    c.Add(QStringLiteral("F_NUM_FAC"), tNumeric, tcPrimarykey, 6, 0, d_Total);
    c.Add(QStringLiteral("F_FECH_FAC"), tData, tcNormal, 8, 0, d_Total);
    // Customer and supplier numbers are both nullable, so a row can fill one and leave the other
    // null. Nothing here enforces that exactly one is set.
    c.Add(QStringLiteral("F_NUM_CLI"), tNumeric, tcAdmetNull, 6, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("F_NUM_PRO"), tNumeric, tcAdmetNull, 6, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("F_NOM_CLPR"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("F_DOM_CLPR"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("F_LOC_CLPR"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("F_NIF_CLPR"), tCaracter, tcNormal, 14, 0, d_Total);
    // Subaccount columns have their own type, tSubcompte, and their widths differ: 8 for
    // F_SBC_CLPR and 6 for F_SBC_CNTP.
    c.Add(QStringLiteral("F_SBC_CLPR"), tSubcompte, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("F_SBC_CNTP"), tSubcompte, tcNormal, 6, 0, d_Total);
    // Nullable here together with its date, while R_NUM_FCO and R_FECH_FCO in KDREC are not.
    // Copying from an invoice to KDREC has to replace a null first.
    c.Add(QStringLiteral("F_NUM_FCO"), tCaracter, tcAdmetNull, 25, 0, d_Total);
    c.Add(QStringLiteral("F_FECH_FCO"), tData, tcAdmetNull, 8, 0, d_Total);
    // First of three sets of four columns, always in the order F_B_IMPO, F_T_IVA, F_T_RE,
    // F_IMP_IVA and numbered from 1. An invoice therefore has room for three rates; a fourth would
    // need four more columns and changes wherever the sets are walked.
    c.Add(QStringLiteral("F_B_IMPO1"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_T_IVA1"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(QStringLiteral("F_T_RE1"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_IVA1"), tMoneda, tcNormal, 12, 2, d_Total);
    c.Add(QStringLiteral("F_B_IMPO2"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_T_IVA2"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(QStringLiteral("F_T_RE2"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_IVA2"), tMoneda, tcNormal, 12, 2, d_Total);
    c.Add(QStringLiteral("F_B_IMPO3"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_T_IVA3"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(QStringLiteral("F_T_RE3"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_IVA3"), tMoneda, tcNormal, 12, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_DTO"), tMoneda, tcNormal, 11, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_DPP"), tMoneda, tcNormal, 11, 2, d_Total);
    // Stored apart from F_IMP_IVA1 to F_IMP_IVA3, so a change to one of those amounts does not
    // update this one by itself.
    c.Add(QStringLiteral("F_IMP_IVA"), tMoneda, tcNormal, 12, 2, d_Total);
    c.Add(QStringLiteral("F_T_IRPF"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(QStringLiteral("F_RET_IRPF"), tMoneda, tcNormal, 11, 2, d_Total);
    c.Add(QStringLiteral("F_TOTAL"), tMoneda, tcNormal, 13, 2, d_Total);
    // Same width as F_TOTAL, so the whole invoice amount fits.
    c.Add(QStringLiteral("F_PEN_COBR"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_ACTA"), tMoneda, tcNormal, 11, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_IMPA"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_FOR_PAGO"), tCaracter, tcNormal, 7, 0, d_Total);
    c.Add(QStringLiteral("F_DIAPAGOA"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("F_DIAPAGOB"), tNumeric, tcNormal, 2, 0, d_Total);
    // Ten amounts numbered from 0, unlike the rate sets above, which start at 1; a loop over
    // F_IMP_DEP runs from 0 to 9.
    c.Add(QStringLiteral("F_IMP_DEP0"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_DEP1"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_DEP2"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_DEP3"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_DEP4"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_DEP5"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_DEP6"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_DEP7"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_DEP8"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_DEP9"), tMoneda, tcNormal, 13, 2, d_Total);
    // Numeric, whereas R_REM_BCO in KDREC and KDREV is text of four characters. A value written
    // 0012 is held here as 12, so it must be padded back to four digits before being compared with
    // or copied to the text columns.
    c.Add(QStringLiteral("F_REM_BCO"), tNumeric, tcNormal, 4, 0, d_Total);
    c.Add(QStringLiteral("F_NUM_VEN"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("F_IMP_COMI"), tMoneda, tcNormal, 11, 2, d_Total);
    c.Add(QStringLiteral("F_IMP_BEN"), tMoneda, tcNormal, 11, 2, d_Total);
    c.Add(QStringLiteral("F_STATUS"), tNumeric, tcNormal, 1, 0, d_Total);
}

// Describes supplier receipts. R_LINEA is in the key, so an invoice can be split into several
// receipts, and the supplier number is there too, so two suppliers can have the same series,
// number, date and line.
void CampsKDREC(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("R_SERIE"), tCaracter, tcPrimarykey, 1, 0, d_Total);
    // Seven digits against the six of F_NUM_FAC: an invoice number always fits here, but the
    // reverse does not hold.
    c.Add(QStringLiteral("R_NUM_FAC"), tNumeric, tcPrimarykey, 7, 0, d_Total);
    // The date is part of the key, so changing an invoice date means changing the key of its
    // receipts, not just a plain column.
    c.Add(QStringLiteral("R_FECH_FAC"), tData, tcPrimarykey, 8, 0, d_Total);
    c.Add(QStringLiteral("R_LINEA"), tNumeric, tcPrimarykey, 6, 0, d_Total);
    c.Add(QStringLiteral("R_NUM_PRO"), tNumeric, tcPrimarykey, 6, 0, d_Total);
    c.Add(QStringLiteral("R_NOM_PRO"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("R_SBC_PRO"), tSubcompte, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("R_NUM_FCO"), tCaracter, tcNormal, 25, 0, d_Total);
    c.Add(QStringLiteral("R_FECH_FCO"), tData, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("R_FOR_PAGO"), tCaracter, tcNormal, 7, 0, d_Total);
    c.Add(QStringLiteral("R_DIAPAGOA"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("R_DIAPAGOB"), tNumeric, tcNormal, 2, 0, d_Total);
    // 34 characters is the longest IBAN the standard allows, and the 11 of R_BIC_BCO is the long
    // form of a BIC, which may also have 8.
    c.Add(QStringLiteral("R_IBAN_BCO"), tCaracter, tcNormal, 34, 0, d_Total);
    c.Add(QStringLiteral("R_BIC_BCO"), tCaracter, tcNormal, 11, 0, d_Total);
    c.Add(QStringLiteral("R_REM_BCO"), tCaracter, tcNormal, 4, 0, d_Total);
    c.Add(QStringLiteral("R_VEN_REC"), tData, tcNormal, 8, 0, d_Total);
    // The invoice total sits on the receipt row beside the receipt's own amount. Adding it over an
    // invoice split in three would count it three times: 900.00 would come out as 2700.00. Sum
    // R_IMP_REC instead.
    c.Add(QStringLiteral("R_TOT_FAC"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("R_IMP_REC"), tMoneda, tcNormal, 13, 2, d_Total);
    // Kept separately from R_IMP_REC, so a receipt of 300.00 with 100.00 paid can be represented
    // without altering the amount due.
    c.Add(QStringLiteral("R_IMP_PAG"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("R_STATUS"), tNumeric, tcNormal, 1, 0, d_No);
    c.Add(QStringLiteral("R_USUARIO"), tCaracter, tcNormal, 10, 0, d_Total);
}

// Customer counterpart of KDREC, with the customer number as last key part. Most names are the
// same in both tables, so qualify them in a join; the paid amount is R_IMP_COB here and R_IMP_PAG
// there.
void CampsKDREV(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("R_SERIE"), tCaracter, tcPrimarykey, 1, 0, d_Total);
    c.Add(QStringLiteral("R_NUM_FAC"), tNumeric, tcPrimarykey, 7, 0, d_Total);
    c.Add(QStringLiteral("R_FECH_FAC"), tData, tcPrimarykey, 8, 0, d_Total);
    c.Add(QStringLiteral("R_LINEA"), tNumeric, tcPrimarykey, 6, 0, d_Total);
    c.Add(QStringLiteral("R_NUM_CLI"), tNumeric, tcPrimarykey, 6, 0, d_Total);
    c.Add(QStringLiteral("R_NOM_CLI"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("R_SBC_CLI"), tSubcompte, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("R_FOR_PAGO"), tCaracter, tcNormal, 7, 0, d_Total);
    c.Add(QStringLiteral("R_DIAPAGOA"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("R_DIAPAGOB"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("R_IBAN_BCO"), tCaracter, tcNormal, 34, 0, d_Total);
    c.Add(QStringLiteral("R_BIC_BCO"), tCaracter, tcNormal, 11, 0, d_Total);
    c.Add(QStringLiteral("R_REM_BCO"), tCaracter, tcNormal, 4, 0, d_Total);
    c.Add(QStringLiteral("R_VEN_REC"), tData, tcNormal, 8, 0, d_Total);
    // Nullable, so a receipt can exist before it has this date; the due date R_VEN_REC, in
    // contrast, does not admit null.
    c.Add(QStringLiteral("R_FECH_ABO"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(QStringLiteral("R_IMPAGADO"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("R_TOT_FAC"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("R_IMP_REC"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(QStringLiteral("R_IMP_COB"), tMoneda, tcNormal, 13, 2, d_Total);
    // From here to the end the columns are marked d_No, including R_USUARIO, which is d_Total in
    // KDREC.
    c.Add(QStringLiteral("R_FECH_RGO"), tData, tcAdmetNull, 8, 0, d_No);
    c.Add(QStringLiteral("R_NUM_VEN"), tNumeric, tcAdmetNull, 2, 0, d_No);
    c.Add(QStringLiteral("R_STATUS"), tNumeric, tcNormal, 1, 0, d_No);
    c.Add(QStringLiteral("R_USUARIO"), tCaracter, tcNormal, 10, 0, d_No);
}

// Describes delivery lines, keyed by date, number, route and line. With the date and route in the
// key, the same E_NUMALB may appear again on another day or route.
void CampsKDLNV(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("E_FECHA"), tData, tcPrimarykey, 8, 0, d_Total);
    c.Add(QStringLiteral("E_NUMALB"), tNumeric, tcPrimarykey, 6, 0, d_Total);
    c.Add(QStringLiteral("E_RUTA"), tNumeric, tcPrimarykey, 2, 0, d_Total);
    // Marked d_No and without a default in this list, so the number must be set before the row is
    // stored. Five digits here, four in the E_LINEA of KDESC.
    c.Add(QStringLiteral("E_LINEA"), tNumeric, tcPrimarykey, 5, 0, d_No);
    // These three numbers have five digits, while the customer and supplier numbers of KDLIN and
    // KDFAC have six, so check the range before copying from those tables.
    c.Add(QStringLiteral("E_NUM_PRO"), tNumeric, tcAdmetNull, 5, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("E_NUM_PCL"), tNumeric, tcAdmetNull, 5, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("E_NUM_CLI"), tNumeric, tcAdmetNull, 5, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("E_EMPRESA"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("E_DOMICIL"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("E_LOCALID"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("E_TELEFON"), tCaracter, tcNormal, 22, 0, d_Total);
    c.Add(QStringLiteral("E_PORTES"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("E_BULTOS"), tNumeric, tcNormal, 3, 0, d_Total);
    // No decimals: a weight of 12.5 has to be rounded before it is stored.
    c.Add(QStringLiteral("E_KILOS"), tNumeric, tcNormal, 4, 0, d_Total);
    c.Add(QStringLiteral("E_IMPORTE"), tMoneda, tcNormal, 11, 2, d_Total);
}

// One row for each T_NUMERO. The customer's name, address and telephone are columns of the row
// itself, so it can be filled in even when T_CLI_NUM is null.
void CampsKDOTR(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("T_NUMERO"), tNumeric, tcPrimarykey, 6, 0, d_Lectura);
    c.Add(QStringLiteral("T_ART_COD"), tCaracter, tcAdmetNull, 13, 0, d_Total);
    c.Add(QStringLiteral("T_ART_DESC"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("T_ART_SER"), tCaracter, tcNormal, 16, 0, d_Total);
    c.Add(QStringLiteral("T_ESTADO"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("T_FECH_DOC"), tData, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("T_IND_PRE"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("T_FECH_ENT"), tData, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("T_CLI_NUM"), tNumeric, tcAdmetNull, 6, 0, d_Total, VariantNull());
    // The one column in this file with a text default that has content: a new row starts with "+".
    // It is nullable and d_Lectura, so readers still have to cope with null.
    c.Add(QStringLiteral("T_CLI_SGN"), tCaracter, tcAdmetNull, 1, 0, d_Lectura, QVariant(QStringLiteral("+")));
    c.Add(QStringLiteral("T_CLI_EMP"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("T_CLI_PER"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("T_CLI_DOM"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("T_CLI_LOC"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(QStringLiteral("T_CLI_NIF"), tCaracter, tcNormal, 14, 0, d_Total);
    c.Add(QStringLiteral("T_CLI_TEL"), tCaracter, tcNormal, 22, 0, d_Total);
    // One decimal only: 12.5 fits but 12.75 does not, though L_DTO_GEN and F_T_IVA1 style columns
    // hold two.
    c.Add(QStringLiteral("T_DTO_GEN"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(QStringLiteral("T_DTO_PP"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(QStringLiteral("T_ALMACEN"), tNumeric, tcNormal, 2, 0, d_Total);
    // T_AF, its series and its number are all nullable and d_Lectura. Treat them as one reference:
    // the number alone does not identify a document, because numbers repeat between series.
    c.Add(QStringLiteral("T_AF"), tCaracter, tcAdmetNull, 1, 0, d_Lectura);
    c.Add(QStringLiteral("T_AF_SERIE"), tCaracter, tcAdmetNull, 1, 0, d_Lectura);
    c.Add(QStringLiteral("T_AF_NUM"), tNumeric, tcAdmetNull, 6, 0, d_Lectura, VariantNull());
    c.Add(QStringLiteral("T_COMENTAR"), tCaracter, tcNormal, 35, 0, d_Total);
    c.Add(QStringLiteral("T_CLAVE"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("T_OBSERVAC"), tMemorandum, tcNormal, 10, 0, d_No);
}

// Describes stock movements. Nine of the twelve columns form the key and none is a line number, so
// two lines of a document with the same article, date, warehouses, lot and user fall on one row
// and their quantities must be added, not inserted twice.
void CampsKDMOV(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("O_CANAL"), tCaracter, tcPrimarykey, 2, 0, d_Total);
    c.Add(QStringLiteral("O_SERIE"), tCaracter, tcPrimarykey, 1, 0, d_Total);
    c.Add(QStringLiteral("O_NUM_DOC"), tNumeric, tcPrimarykey, 6, 0, d_Total);
    c.Add(QStringLiteral("O_CODIGO"), tCaracter, tcPrimarykey, 13, 0, d_Total);
    c.Add(QStringLiteral("O_FECH_DOC"), tData, tcPrimarykey, 8, 0, d_Total);
    // Being in the key, the warehouses cannot be null, so 0 stands for "none": a movement with
    // just O_ALMACEN_S set to 3 is keyed with 0 and 3.
    c.Add(QStringLiteral("O_ALMACEN_E"), tNumeric, tcPrimarykey, 2, 0, d_Total, QVariant(0));  // NOT NULL column: 0 rather than no default
    c.Add(QStringLiteral("O_ALMACEN_S"), tNumeric, tcPrimarykey, 2, 0, d_Total, QVariant(0));  // NOT NULL column: 0 rather than no default
    // Also a key part, so an article without a lot still needs a value that is not null here.
    c.Add(QStringLiteral("O_PARTIDA"), tCaracter, tcPrimarykey, 13, 0, d_Total);
    c.Add(QStringLiteral("O_USUARIO"), tCaracter, tcPrimarykey, 10, 0, d_Total);
    c.Add(QStringLiteral("O_ST_STOCK"), tNumeric, tcNormal, 1, 0, d_Total);
    // Both quantities have three decimals, although the A_CAJ_ columns of KDART are whole numbers.
    c.Add(QStringLiteral("O_CANTIDAD"), tNumeric, tcNormal, 11, 3, d_Total);
    c.Add(QStringLiteral("O_CAJAS"), tNumeric, tcNormal, 11, 3, d_Total);
}

// Describes ticket lines, keyed by ticket number and line. The T_ prefix and names such as
// T_NUMERO and T_ALMACEN are shared with KDOTR, so the name alone does not tell the table.
void CampsKDTIK(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("T_NUMERO"), tNumeric, tcPrimarykey, 6, 0, d_Lectura);
    c.Add(QStringLiteral("T_LINEA"), tNumeric, tcPrimarykey, 5, 0, d_Total);
    c.Add(QStringLiteral("T_FECHA"), tData, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("T_VEN_CAM"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("T_CODIGO"), tCaracter, tcAdmetNull, 13, 0, d_Total);
    // Twenty characters, ten fewer than A_DESCRIP: a full article description has to be shortened,
    // while A_DESCRIP2 fits as it is.
    c.Add(QStringLiteral("T_DESCRIP"), tCaracter, tcNormal, 20, 0, d_Total);
    c.Add(QStringLiteral("T_TIP_IVA"), tNumeric, tcNormal, 1, 0, d_Total);
    // Whole numbers of two digits, so a discount of 7.5, valid in L_DTO, cannot be held here.
    c.Add(QStringLiteral("T_DTO"), tNumeric, tcNormal, 2, 0, d_Total);
    // Typed as tMoneda although L_CANTIDAD and O_CANTIDAD are tNumeric, with the same width and
    // decimals. Code that picks its handling by field type will treat this quantity as money.
    c.Add(QStringLiteral("T_CANTIDAD"), tMoneda, tcNormal, 11, 3, d_Total);
    c.Add(QStringLiteral("T_P_UNIT"), tMoneda, tcNormal, 12, 4, d_Total);
    // Section does not admit null here, unlike A_SECCION and L_SECCION, so a line for an article
    // without a section needs a substitute value.
    c.Add(QStringLiteral("T_SECCION"), tNumeric, tcNormal, 3, 0, d_Total);
    c.Add(QStringLiteral("T_ALMACEN"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("T_IMP_BEN"), tMoneda, tcNormal, 12, 2, d_Total);
    c.Add(QStringLiteral("T_IMP_COM"), tMoneda, tcNormal, 12, 2, d_Total);
    c.Add(QStringLiteral("T_ACUMULAD"), tCaracter, tcNormal, 1, 0, d_No);
}

// Describes cash records, keyed by number and line, both marked d_No.
void CampsKDCAJ(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("J_NUMERO"), tNumeric, tcPrimarykey, 8, 0, d_No);
    // Two digits, so the lines of one J_NUMERO stop at 99.
    c.Add(QStringLiteral("J_LINEA"), tNumeric, tcPrimarykey, 2, 0, d_No);
    c.Add(QStringLiteral("J_TIPO_REG"), tCaracter, tcNormal, 1, 0, d_Lectura);
    // Series and document number are plain columns outside the key, so several cash records can
    // refer to the same document.
    c.Add(QStringLiteral("J_SERIE"), tCaracter, tcNormal, 1, 0, d_No);
    c.Add(QStringLiteral("J_NUM_DOC"), tNumeric, tcNormal, 6, 0, d_No);
    c.Add(QStringLiteral("J_TERMINAL"), tCaracter, tcNormal, 10, 0, d_Total);
    c.Add(QStringLiteral("J_VENDEDOR"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("J_FECHA"), tData, tcNormal, 8, 0, d_Total);
    // Text of five characters, enough for 09:30. Keep the leading zero, because text sorts by
    // character and 9:30 would come after 10:00.
    c.Add(QStringLiteral("J_HORA"), tCaracter, tcNormal, 5, 0, d_Total);
    // The one nullable column of this table; filters on a currency must handle null separately.
    c.Add(QStringLiteral("J_MONEDA"), tCaracter, tcAdmetNull, 2, 0, d_Total);
    c.Add(QStringLiteral("J_IMPORTE"), tMoneda, tcNormal, 12, 2, d_Total);
    c.Add(QStringLiteral("J_DESCRIP"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("J_BASE_IMP"), tMoneda, tcNormal, 12, 2, d_Total);
    c.Add(QStringLiteral("J_TOTAL"), tMoneda, tcNormal, 12, 2, d_Total);
    c.Add(QStringLiteral("J_PERSONAS"), tNumeric, tcNormal, 3, 0, d_Total);
    // Marked d_Total, while the similar T_ACUMULAD of KDTIK is d_No.
    c.Add(QStringLiteral("J_ACUMULAD"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("J_TRA_FAC"), tCaracter, tcNormal, 1, 0, d_Total);
}
