// Field lists of the company tables, one Add per column in column order.
#include "KD.Calc.Schema.Camps.h"

#include "Z72.Util.Opcions.h"

// Builds the widest article list: identity and prices first, then the stock figures, then the free
// text. Many other tables here carry a 13-character article code to match A_CODIGO, so widening it
// means widening those columns too, among them L_CODIGO, O_CODIGO and T_CODIGO in the document
// tables.
void CampsKDART(tZ72DefinicioCamps& c)
{
    // The code alone is the key, and it is marked d_Lectura while the key columns of the dependent
    // tables KDARA, KDNFA, KDPAR and KDSMA are d_Total.
    c.Add(QStringLiteral("A_CODIGO"), tCaracter, tcPrimarykey, 13, 0, d_Lectura);
    c.Add(QStringLiteral("A_DESCRIP"), tCaracter, tcNormal, 30, 0, d_Total);
    // In this file the nullable number and money columns pass VariantNull() as their default, so a
    // new row starts with "no value" rather than 0. Keep that when adding one: a 0 here would read
    // as a real section number.
    c.Add(QStringLiteral("A_SECCION"), tNumeric, tcAdmetNull, 3, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("A_PROVEED"), tNumeric, tcAdmetNull, 5, 0, d_Total, VariantNull());
    // Sixteen characters, the same as Q_REF_PROV and E_REF_PROV, so a reference can be copied
    // between the three without being cut.
    c.Add(QStringLiteral("A_REF_PROV"), tCaracter, tcNormal, 16, 0, d_Lectura);
    c.Add(QStringLiteral("A_DESCRIP2"), tCaracter, tcNormal, 20, 0, d_Total);
    c.Add(QStringLiteral("A_TIPO_IVA"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("A_CAMPVAR1"), tCaracter, tcNormal, 8, 0, d_Total);
    c.Add(QStringLiteral("A_CAMPVAR2"), tCaracter, tcNormal, 8, 0, d_Total);
    // Prices keep four decimals and may be null, which lets code tell "no price set" from a price
    // of 0. Test for null before doing arithmetic with them.
    c.Add(QStringLiteral("A_P_COMPRA"), tMoneda, tcAdmetNull, 12, 4, d_Total, VariantNull());
    c.Add(QStringLiteral("A_P_DEFINI"), tMoneda, tcAdmetNull, 12, 4, d_Total, VariantNull());
    c.Add(QStringLiteral("A_P_VENTA1"), tMoneda, tcAdmetNull, 12, 4, d_Total, VariantNull());
    c.Add(QStringLiteral("A_P_VENTA2"), tMoneda, tcAdmetNull, 12, 4, d_Total, VariantNull());
    c.Add(QStringLiteral("A_P_VENTA3"), tMoneda, tcAdmetNull, 12, 4, d_Total, VariantNull());
    // Two digits and no decimals: 15 fits, 7.5 and 100 do not. The null default keeps "no discount
    // given" apart from a discount of 0.
    c.Add(QStringLiteral("A_DTO_PV2"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("A_MAR_PV3"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("A_UBICACIO"), tCaracter, tcNormal, 5, 0, d_Total);
    c.Add(QStringLiteral("A_STK_MIN"), tNumeric, tcNormal, 7, 0, d_Total);
    c.Add(QStringLiteral("A_STK_MAX"), tNumeric, tcNormal, 7, 0, d_Total);
    c.Add(QStringLiteral("A_STK_REP"), tNumeric, tcNormal, 7, 0, d_Total);
    c.Add(QStringLiteral("A_COMENTAR"), tCaracter, tcNormal, 35, 0, d_Total);
    c.Add(QStringLiteral("A_CLAVE"), tNumeric, tcNormal, 3, 0, d_Total);
    // Five further section columns with the same width and null default as A_SECCION; an article
    // may fill none of them.
    c.Add(QStringLiteral("A_SECA1"), tNumeric, tcAdmetNull, 3, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("A_SECA2"), tNumeric, tcAdmetNull, 3, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("A_SECA3"), tNumeric, tcAdmetNull, 3, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("A_SECA4"), tNumeric, tcAdmetNull, 3, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("A_SECA5"), tNumeric, tcAdmetNull, 3, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("A_ESCAND"), tCaracter, tcNormal, 1, 0, d_Lectura);
    c.Add(QStringLiteral("A_OTALLCOL"), tCaracter, tcNormal, 15, 0, d_No);
    // From here to A_SAL_REG the columns are d_Lectura. Quantities carry three decimals, while the
    // A_CAJ_ columns hold whole numbers of seven digits.
    c.Add(QStringLiteral("A_EX_INICI"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_CAJ_INI"), tNumeric, tcNormal, 7, 0, d_Lectura);
    c.Add(QStringLiteral("A_P_C_P_I"), tMoneda, tcNormal, 12, 4, d_Lectura);
    c.Add(QStringLiteral("A_P_C_PROM"), tMoneda, tcNormal, 12, 4, d_Lectura);
    c.Add(QStringLiteral("A_EXISTEN"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_CAJ_EXI"), tNumeric, tcNormal, 7, 0, d_Lectura);
    // The A_ENT_ group has fifteen columns and the A_SAL_ group repeats them in the same order, so
    // matching columns lie fifteen places apart: A_ENT_M03 and A_SAL_M03, for example. Inserting a
    // column in one group alone breaks that spacing.
    c.Add(QStringLiteral("A_ENT_M01"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_ENT_M02"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_ENT_M03"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_ENT_M04"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_ENT_M05"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_ENT_M06"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_ENT_M07"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_ENT_M08"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_ENT_M09"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_ENT_M10"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_ENT_M11"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_ENT_M12"), tNumeric, tcNormal, 11, 3, d_Lectura);
    // A stored column of its own: nothing in this list derives it from the twelve numbered ones,
    // so code that changes one of those has to look after this one as well.
    c.Add(QStringLiteral("A_ENT_ANU"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_CAJ_ENT"), tNumeric, tcNormal, 7, 0, d_Lectura);
    c.Add(QStringLiteral("A_ENT_PEND"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_M01"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_M02"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_M03"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_M04"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_M05"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_M06"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_M07"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_M08"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_M09"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_M10"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_M11"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_M12"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_SAL_ANU"), tNumeric, tcNormal, 11, 3, d_Lectura);
    c.Add(QStringLiteral("A_CAJ_SAL"), tNumeric, tcNormal, 7, 0, d_Lectura);
    c.Add(QStringLiteral("A_SAL_PEND"), tNumeric, tcNormal, 11, 3, d_Lectura);
    // Has no counterpart in the A_ENT_ group, which is why it comes after the fifteen paired
    // columns.
    c.Add(QStringLiteral("A_SAL_REG"), tNumeric, tcNormal, 11, 3, d_Lectura);
    // The one column of this table without the A_ prefix, so code that builds names from the
    // prefix will not find it.
    c.Add(QStringLiteral("OBSERVACIO"), tMemorandum, tcNormal, 10, 0, d_No);
}

// Both columns form the key, so one D_CODIGO can have many D_CODADI values but not the same one
// twice. The key does not stop two articles from sharing a D_CODADI.
void CampsKDARA(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("D_CODIGO"), tCaracter, tcPrimarykey, 13, 0, d_Total);
    c.Add(QStringLiteral("D_CODADI"), tCaracter, tcPrimarykey, 16, 0, d_Total);
}

// Same shape as KDARA, with D_NUMFAB as the second key part. D_CODIGO exists in both tables, so a
// query joining them must qualify it.
void CampsKDNFA(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("D_CODIGO"), tCaracter, tcPrimarykey, 13, 0, d_Total);
    c.Add(QStringLiteral("D_NUMFAB"), tCaracter, tcPrimarykey, 16, 0, d_Total);
}

// The columns that say what a row applies to can all be null, and SQL does not allow null in a
// primary key. A generated Q_ID identifies the row instead, so the key does not prevent two rows
// with the same combination.
void CampsKDAPE(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("Q_ID"), tNumeric, tcPrimaryKeyGenerator, 16, 0, d_No);
    c.Add(QStringLiteral("Q_CODIGO"), tCaracter, tcAdmetNull, 13, 0, d_Total);
    // Null in one of these columns means that the row names no value for it. A lookup has to use
    // IS NULL for that case, since comparing with = never matches null.
    c.Add(QStringLiteral("Q_SECCION"), tNumeric, tcAdmetNull, 3, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("Q_NUM_CLI"), tNumeric, tcAdmetNull, 5, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("Q_NUM_PRO"), tNumeric, tcAdmetNull, 5, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("Q_GRUPO"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("Q_REF_PROV"), tCaracter, tcNormal, 16, 0, d_Lectura);
    // Price and discount are both nullable and independent here: nothing in the definition forces
    // a row to carry one, or forbids it to carry both.
    c.Add(QStringLiteral("Q_PRECIO"), tMoneda, tcAdmetNull, 12, 4, d_Total, VariantNull());
    c.Add(QStringLiteral("Q_DTO"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
}

// B_CODIGO is not part of the key, so an article can have several rows, told apart by the
// generated B_ID.
void CampsKDBAR(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("B_ID"), tNumeric, tcPrimaryKeyGenerator, 16, 0, d_No);
    c.Add(QStringLiteral("B_CODIGO"), tCaracter, tcNormal, 13, 0, d_Total);
    c.Add(QStringLiteral("B_PV"), tNumeric, tcNormal, 1, 0, d_Total, QVariant(0));  // NOT NULL column: 0 rather than no default
    c.Add(QStringLiteral("B_CANTIDAD"), tNumeric, tcNormal, 11, 3, d_Total, QVariant(0));  // NOT NULL column: 0 rather than no default
    // Null default, unlike B_PV and B_CANTIDAD above, so a row without its own price stays
    // distinct from one priced at 0.
    c.Add(QStringLiteral("B_PRECIO"), tMoneda, tcAdmetNull, 12, 4, d_Total, VariantNull());
    c.Add(QStringLiteral("B_DTO"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
}

void CampsKDDMM(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("K_CODIGO"), tCaracter, tcPrimarykey, 13, 0, d_Total);
    // Four digits, so lines run up to 9999 for one article. The default of 1 suits a first line; a
    // second line for the same K_CODIGO needs another number or it collides on the key.
    c.Add(QStringLiteral("K_LINEA"), tNumeric, tcPrimarykey, 4, 0, d_No, QVariant(1));
    c.Add(QStringLiteral("K_DESCRIP"), tCaracter, tcNormal, 30, 0, d_Total);
}

// One row for each article and Z_PARTIDA pair. The 13 characters of Z_PARTIDA match O_PARTIDA in
// KDMOV.
void CampsKDPAR(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("Z_CODIGO"), tCaracter, tcPrimarykey, 13, 0, d_Total);
    c.Add(QStringLiteral("Z_PARTIDA"), tCaracter, tcPrimarykey, 13, 0, d_Total);
    c.Add(QStringLiteral("Z_FECHA"), tData, tcNormal, 8, 0, d_Total);
    // Same 11 and 3 format as A_EXISTEN, so quantities move between the tables without losing
    // decimals.
    c.Add(QStringLiteral("Z_EXISTEN"), tNumeric, tcNormal, 11, 3, d_Total);
    c.Add(QStringLiteral("Z_EX_INICI"), tNumeric, tcNormal, 11, 3, d_Total);
}

// One row for each article and warehouse number. Unlike KDART it has no numbered A_ENT_M or
// A_SAL_M style columns, just the two _ANU figures.
void CampsKDSMA(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("Y_CODIGO"), tCaracter, tcPrimarykey, 13, 0, d_Total);
    c.Add(QStringLiteral("Y_ALMACEN"), tNumeric, tcPrimarykey, 2, 0, d_Total);
    c.Add(QStringLiteral("Y_EXISTEN"), tNumeric, tcNormal, 11, 3, d_Total);
    c.Add(QStringLiteral("Y_EX_INICI"), tNumeric, tcNormal, 11, 3, d_Total);
    c.Add(QStringLiteral("Y_ENT_ANU"), tNumeric, tcNormal, 11, 3, d_Total);
    c.Add(QStringLiteral("Y_SAL_ANU"), tNumeric, tcNormal, 11, 3, d_Total);
}

// Keyed by O_NOMPRO alone, so a name can be used once, whatever the article or dates. The O_
// prefix is also used by KDMOV, so the prefix does not identify the table.
void CampsKDPRM(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("O_NOMPRO"), tCaracter, tcPrimarykey, 30, 0, d_Lectura);
    c.Add(QStringLiteral("O_AMBITO"), tCaracter, tcNormal, 1, 0, d_Lectura);
    // Article, section and O_COD_DEP are all nullable, so a row may fill one and leave the others
    // null.
    c.Add(QStringLiteral("O_COD_ART"), tCaracter, tcAdmetNull, 13, 0, d_Lectura);
    c.Add(QStringLiteral("O_COD_SEC"), tNumeric, tcAdmetNull, 3, 0, d_Lectura, VariantNull());
    c.Add(QStringLiteral("O_COD_DEP"), tNumeric, tcAdmetNull, 1, 0, d_Lectura, VariantNull());
    c.Add(QStringLiteral("O_P_VENTA1"), tMoneda, tcAdmetNull, 12, 4, d_Total, VariantNull());
    c.Add(QStringLiteral("O_P_VENTA2"), tMoneda, tcAdmetNull, 12, 4, d_Total, VariantNull());
    c.Add(QStringLiteral("O_P_VENTA3"), tMoneda, tcAdmetNull, 12, 4, d_Total, VariantNull());
    // Whole numbers of two digits, one beside each of the three price columns; both the price and
    // the discount of a pair can be null.
    c.Add(QStringLiteral("O_DTO_PV1"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("O_DTO_PV2"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("O_DTO_PV3"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("O_CANT_SC"), tNumeric, tcNormal, 12, 4, d_Total);
    // Either date may be null, so a range test must handle an open start or end explicitly: a
    // comparison with null is not true in SQL.
    c.Add(QStringLiteral("O_FECH_INI"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(QStringLiteral("O_FECH_FIN"), tData, tcAdmetNull, 8, 0, d_Total);
    // Limits with four decimals; null leaves a limit unset, whereas 0 would be an actual bound.
    c.Add(QStringLiteral("O_CANT_MIN"), tNumeric, tcAdmetNull, 12, 4, d_Total, VariantNull());
    c.Add(QStringLiteral("O_CANT_MAX"), tNumeric, tcAdmetNull, 12, 4, d_Total, VariantNull());
    c.Add(QStringLiteral("O_PREC_MIN"), tMoneda, tcAdmetNull, 12, 4, d_Total, VariantNull());
    c.Add(QStringLiteral("O_PREC_MAX"), tMoneda, tcAdmetNull, 12, 4, d_Total, VariantNull());
    c.Add(QStringLiteral("O_GRUPO"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("O_NUM_VEN"), tNumeric, tcAdmetNull, 2, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("O_NUM_PRO"), tNumeric, tcAdmetNull, 5, 0, d_Total, VariantNull());
    c.Add(QStringLiteral("O_CONFIRMA"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(QStringLiteral("O_COMENTAR"), tCaracter, tcNormal, 35, 0, d_Total);
    c.Add(QStringLiteral("O_CLAVE"), tNumeric, tcNormal, 3, 0, d_Total);
}

void CampsKDESC(tZ72DefinicioCamps& c)
{
    c.Add(QStringLiteral("E_COD_COM"), tCaracter, tcPrimarykey, 13, 0, d_Total);
    // Marked d_No and given no default here, unlike K_LINEA in KDDMM, so the number has to be
    // supplied before the row is stored.
    c.Add(QStringLiteral("E_LINEA"), tNumeric, tcPrimarykey, 4, 0, d_No);
    c.Add(QStringLiteral("E_COD_SIM"), tCaracter, tcNormal, 13, 0, d_Total);
    c.Add(QStringLiteral("E_DESCRIP"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(QStringLiteral("E_REF_PROV"), tCaracter, tcNormal, 16, 0, d_Total);
    // Four decimals, one more than the stock quantities: 0.0125 fits here but not in A_EXISTEN, so
    // multiply by the number of units before rounding to three.
    c.Add(QStringLiteral("E_CANT_SIM"), tNumeric, tcNormal, 12, 4, d_Total);
    c.Add(QStringLiteral("E_MERMA"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(QStringLiteral("E_FASE"), tNumeric, tcNormal, 1, 0, d_Total);
}
