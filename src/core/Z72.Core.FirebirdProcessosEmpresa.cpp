// Stored procedures and triggers that keep the running totals of a company database on Firebird:
// article stock (per warehouse and per batch), yearly and monthly movements, average purchase
// cost, and the yearly invoiced amounts of customers and suppliers. Each object is written so that
// running the script again replaces it in place (CREATE OR ALTER), which keeps a second pass over
// an existing company (a data upgrade) working.
#include "Z72.Core.FirebirdDDL.h"

#include "Z72.Core.DDL.h"

#include <QStringList>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// One object in its own terminator block, preceded by an empty line. The body ends in "END^".
QString Bloc(const QString& cos, const char* obertura = "SET TERM ^ ;", const char* tancament = "SET TERM ; ^")
{
    return CRLF + QLatin1String(obertura) + CRLF + cos + CRLF + QLatin1String(tancament) + CRLF;
}

// ---------------------------------------------------------------- previous fiscal year

struct Columna {
    const char* nom;
    const char* tipus;
};

const Columna kColumnesKDLIN[] = {
    {"L_CANAL", "CHAR(2)"},         {"L_SERIE", "CHAR(1)"},         {"L_NUM_DOC", "INTEGER"},
    {"L_LINEA", "INTEGER"},         {"L_NUM_ALB", "INTEGER"},       {"L_NUM_PCL", "INTEGER"},
    {"L_NUM_CLI", "INTEGER"},       {"L_NUM_PRO", "INTEGER"},       {"L_DTO_GEN", "NUMERIC(5,2)"},
    {"L_DTO_PP", "NUMERIC(5,2)"},   {"L_FOR_PAGO", "CHAR(7)"},      {"L_REM_BCO", "INTEGER"},
    {"L_FECH_DOC", "DATE"},         {"L_FECH_ENT", "DATE"},         {"L_CODIGO", "CHAR(13)"},
    {"L_DESCRIP", "CHAR(30)"},      {"L_ATTR", "CHAR(1)"},          {"L_ADIC1", "CHAR(8)"},
    {"L_ADIC2", "CHAR(13)"},        {"L_TIPO_IVA", "INTEGER"},      {"L_DTO", "NUMERIC(5,2)"},
    {"L_P_UNIT", "NUMERIC(12,4)"},  {"L_CANTIDAD", "NUMERIC(11,3)"}, {"L_IMP_COM", "NUMERIC(11,2)"},
    {"L_IMP_BEN", "NUMERIC(11,2)"}, {"L_SECCION", "INTEGER"},       {"L_ALMACEN_E", "INTEGER"},
    {"L_ALMACEN_S", "INTEGER"},     {"L_NUM_VEN", "INTEGER"},       {"L_ST_STOCK", "INTEGER"},
    {"L_USUARIO", "CHAR(10)"},
};

QList<Columna> ColumnesKDFAC()
{
    QList<Columna> c = {
        {"F_CANAL", "CHAR(1)"},        {"F_SERIE", "CHAR(1)"},        {"F_NUM_FAC", "INTEGER"},
        {"F_FECH_FAC", "DATE"},        {"F_NUM_CLI", "INTEGER"},      {"F_NUM_PRO", "INTEGER"},
        {"F_NOM_CLPR", "CHAR(30)"},    {"F_DOM_CLPR", "CHAR(40)"},    {"F_LOC_CLPR", "CHAR(40)"},
        {"F_NIF_CLPR", "CHAR(14)"},    {"F_SBC_CLPR", "INTEGER"},     {"F_SBC_CNTP", "INTEGER"},
        {"F_NUM_FCO", "CHAR(25)"},     {"F_FECH_FCO", "DATE"},
    };
    static const char* const kBandes[3][4] = {
        {"F_B_IMPO1", "F_T_IVA1", "F_T_RE1", "F_IMP_IVA1"},
        {"F_B_IMPO2", "F_T_IVA2", "F_T_RE2", "F_IMP_IVA2"},
        {"F_B_IMPO3", "F_T_IVA3", "F_T_RE3", "F_IMP_IVA3"},
    };
    for (const auto& banda : kBandes)
        c << Columna{banda[0], "NUMERIC(13,2)"} << Columna{banda[1], "NUMERIC(5,2)"}
          << Columna{banda[2], "NUMERIC(5,2)"} << Columna{banda[3], "NUMERIC(12,2)"};
    c << Columna{"F_IMP_DTO", "NUMERIC(11,2)"} << Columna{"F_IMP_DPP", "NUMERIC(11,2)"}
      << Columna{"F_IMP_IVA", "NUMERIC(12,2)"} << Columna{"F_T_IRPF", "NUMERIC(5,2)"}
      << Columna{"F_RET_IRPF", "NUMERIC(11,2)"} << Columna{"F_TOTAL", "NUMERIC(13,2)"}
      << Columna{"F_PEN_COBR", "NUMERIC(13,2)"} << Columna{"F_IMP_ACTA", "NUMERIC(11,2)"}
      << Columna{"F_IMP_IMPA", "NUMERIC(13,2)"} << Columna{"F_FOR_PAGO", "CHAR(7)"}
      << Columna{"F_DIAPAGOA", "INTEGER"} << Columna{"F_DIAPAGOB", "INTEGER"};
    static const char* const kDiposits[10] = {"F_IMP_DEP0", "F_IMP_DEP1", "F_IMP_DEP2", "F_IMP_DEP3", "F_IMP_DEP4",
                                               "F_IMP_DEP5", "F_IMP_DEP6", "F_IMP_DEP7", "F_IMP_DEP8", "F_IMP_DEP9"};
    for (const char* dep : kDiposits)
        c << Columna{dep, "NUMERIC(13,2)"};
    c << Columna{"F_REM_BCO", "INTEGER"} << Columna{"F_NUM_VEN", "INTEGER"} << Columna{"F_IMP_COMI", "NUMERIC(11,2)"}
      << Columna{"F_IMP_BEN", "NUMERIC(11,2)"} << Columna{"F_STATUS", "INTEGER"};
    return c;
}

// A procedure that returns every row of the table in the previous fiscal year's database of the
// same company: the database name ends in "_<year>_<company>.GDB" (KD_2019_0001.GDB), so the
// previous year's is the same name with the year less one, in the same folder. A database that
// cannot be attached (none for that year) gives no rows; any other failure (a table that does not
// read) is an error, not an empty year.
QString ProcAnyAnterior(const char* nom, const char* taula, const QList<Columna>& columnes)
{
    QStringList retorns, camps, variables;
    for (const Columna& c : columnes) {
        retorns << QLatin1String(c.nom) + u' ' + QLatin1String(c.tipus);
        camps << QLatin1String(c.nom);
        variables << u':' + QLatin1String(c.nom);
    }
    QString text = QStringLiteral("CREATE OR ALTER PROCEDURE ") + QLatin1String(nom) + CRLF;
    text += QStringLiteral("RETURNS (") + retorns.join(QStringLiteral(",") + CRLF + QStringLiteral("  ")) + u')' + CRLF;
    text += AmbCRLF(
        "AS\n"
        "DECLARE VARIABLE BD VARCHAR(1024) CHARACTER SET UNICODE_FSS;\n"
        "BEGIN\n"
        "  BEGIN\n"
        "    SELECT TRIM(MON$DATABASE_NAME) FROM MON$DATABASE INTO :BD;\n"
        "    BD = LEFT(BD, CHAR_LENGTH(BD) - 13)\n"
        "      || (CAST(SUBSTRING(BD FROM CHAR_LENGTH(BD) - 12 FOR 4) AS INTEGER) - 1)\n"
        "      || RIGHT(BD, 9);\n"
        "    WHEN ANY DO EXIT;\n"
        "  END\n");
    text += QStringLiteral("  FOR EXECUTE STATEMENT 'SELECT ") + camps.join(u',') + QStringLiteral(" FROM ")
            + QLatin1String(taula) + u'\'' + CRLF;
    text += QStringLiteral("    ON EXTERNAL DATA SOURCE :BD") + CRLF;
    text += QStringLiteral("    INTO ") + variables.join(u',') + CRLF;
    text += QStringLiteral("  DO SUSPEND;") + CRLF;
    text += QStringLiteral("  WHEN GDSCODE eds_connection DO EXIT;") + CRLF;
    text += QStringLiteral("END^");
    return text;
}

// ---------------------------------------------------------------- stock and totals

// What a month's column of the article gains: the quantity in the movement's month only.
const char* const kIncrementMes = "+IIF(:MES=%1,:CANTIDAD,0)";

// Applies one signed quantity of an article from a document line, a pending movement or a
// ticket line: stock and boxes, outgoing and incoming of the year and month, pending quantities,
// stock per warehouse (KDSMA) and per batch (KDPAR). A reversal passes the quantity negated and
// the boxes as "-" + the text, which "--" turns back into the positive count.
QString ProcMODIFKDLIN()
{
    QString text = AmbCRLF(
        "CREATE OR ALTER PROCEDURE MODIFKDLIN (\n"
        "CANAL CHAR(2),\n"
        "SERIE CHAR(1),\n"
        "CODIGO CHAR(13),\n"
        "FECH_DOC DATE,\n"
        "ALMACEN_E INTEGER,\n"
        "ALMACEN_S INTEGER,\n"
        "PARTIDA CHAR(13),\n"
        "ST_STOCK INTEGER,\n"
        "CANTIDAD NUMERIC(13,4),\n"
        "DTO NUMERIC(5,2),\n"
        "PARCAJAS CHAR(13))\n"
        "AS\n"
        "DECLARE VARIABLE EJERCICIO INTEGER;\n"
        "DECLARE VARIABLE DECCANT INTEGER;\n"
        "DECLARE VARIABLE ESCAJAS CHAR(1);\n"
        "DECLARE VARIABLE ESTRAZA CHAR(1);\n"
        "DECLARE VARIABLE UBICACIO CHAR(5);\n"
        "DECLARE VARIABLE GESTIONA SMALLINT;\n"
        "DECLARE VARIABLE CAJAS INTEGER;\n"
        "DECLARE VARIABLE TEXTCAJAS VARCHAR(13);\n"
        "DECLARE VARIABLE MES INTEGER;\n"
        "DECLARE VARIABLE SALIDA SMALLINT;\n"
        "DECLARE VARIABLE ENTRADA SMALLINT;\n"
        "BEGIN\n"
        "  IF ((CODIGO IS NULL) OR (CODIGO='0') OR (CODIGO='')) THEN EXIT;\n"
        "  IF ((CANAL='C@') OR (CANAL='C0') OR (CANAL='P0')) THEN EXIT;\n"
        "  SELECT I_EJERCIC,I_DEC_CANT,I_CAN_CAJ,I_TRAZABI FROM KDINI INTO EJERCICIO,DECCANT,ESCAJAS,ESTRAZA;\n"
        "  CAJAS = 0;\n"
        "  IF (ESCAJAS='S') THEN\n"
        "  BEGIN\n"
        "    TEXTCAJAS = TRIM(COALESCE(PARCAJAS,''));\n"
        "    IF (TEXTCAJAS STARTING WITH '--') THEN TEXTCAJAS = SUBSTRING(TEXTCAJAS FROM 3);\n"
        "    BEGIN\n"
        "      CAJAS = COALESCE(CAST(TEXTCAJAS AS INTEGER),0);\n"
        "      WHEN ANY DO CAJAS = 0;\n"
        "    END\n"
        "  END\n"
        "  IF ((ESTRAZA IS DISTINCT FROM 'S') OR (PARTIDA IS NULL)) THEN PARTIDA = '';\n"
        "  UBICACIO = NULL;\n"
        "  SELECT A_UBICACIO FROM KDART WHERE A_CODIGO=:CODIGO INTO UBICACIO;\n"
        "  GESTIONA = IIF(COALESCE(UBICACIO,'') IN ('00000','00 00'),0,1);\n"
        "  IF ((CANAL NOT IN ('C1','P1','OC','OS')) AND (EXTRACT(YEAR FROM FECH_DOC)<EJERCICIO)) THEN EXIT;\n"
        "  MES = EXTRACT(MONTH FROM FECH_DOC);\n"
        "  IF (CANAL='OS') THEN CANTIDAD = ROUND((CANTIDAD*(1+(DTO/100))), DECCANT);\n"
        "  SALIDA = IIF((CANAL IN ('C2','C3')) OR ((CANAL IN ('C4','C5','OS')) AND (ST_STOCK=1)),1,0);\n"
        "  ENTRADA = IIF((CANAL IN ('P2','P3')) OR ((CANAL='OC') AND (ST_STOCK=1)),1,0);\n"
        "\n"
        "  IF ((CANAL='C1') OR ((CANAL='OS') AND (ST_STOCK=4))) THEN\n"
        "    UPDATE KDART SET A_SAL_PEND=A_SAL_PEND+:CANTIDAD WHERE A_CODIGO=:CODIGO;\n"
        "  ELSE IF (SALIDA=1) THEN\n"
        "    UPDATE KDART SET\n"
        "      A_EXISTEN=A_EXISTEN-IIF(:GESTIONA=1,:CANTIDAD,0),\n"
        "      A_CAJ_EXI=A_CAJ_EXI-IIF(:GESTIONA=1,:CAJAS,0),\n"
        "      A_SAL_ANU=A_SAL_ANU+:CANTIDAD,\n"
        "      A_CAJ_SAL=A_CAJ_SAL+:CAJAS,\n");
    text += DonaColumnesMes("A_SAL_M", kIncrementMes);
    text += AmbCRLF(
        "    WHERE A_CODIGO=:CODIGO;\n"
        "  ELSE IF ((CANAL='P1') OR ((CANAL='OC') AND (ST_STOCK=2))) THEN\n"
        "    UPDATE KDART SET A_ENT_PEND=CASE WHEN A_ENT_PEND+:CANTIDAD<0 THEN 0 ELSE A_ENT_PEND+:CANTIDAD END WHERE A_CODIGO=:CODIGO;\n"
        "  ELSE IF (ENTRADA=1) THEN\n"
        "    UPDATE KDART SET\n"
        "      A_EXISTEN=A_EXISTEN+IIF(:GESTIONA=1,:CANTIDAD,0),\n"
        "      A_CAJ_EXI=A_CAJ_EXI+IIF(:GESTIONA=1,:CAJAS,0),\n"
        "      A_ENT_ANU=A_ENT_ANU+:CANTIDAD,\n"
        "      A_CAJ_ENT=A_CAJ_ENT+:CAJAS,\n");
    text += DonaColumnesMes("A_ENT_M", kIncrementMes);
    text += AmbCRLF(
        "    WHERE A_CODIGO=:CODIGO;\n"
        "  ELSE IF ((CANAL='MA') AND (ALMACEN_S IS NULL) AND (GESTIONA=1)) THEN\n"
        "    UPDATE KDART SET A_EXISTEN=A_EXISTEN+:CANTIDAD,A_CAJ_EXI=A_CAJ_EXI+:CAJAS,A_SAL_REG=A_SAL_REG+:CANTIDAD\n"
        "    WHERE A_CODIGO=:CODIGO;\n"
        "\n"
        "  IF ((SALIDA=1) OR (ENTRADA=1) OR (CANAL='MA')) THEN\n"
        "  BEGIN\n"
        "    IF (ALMACEN_E>0) THEN\n"
        "    BEGIN\n"
        "      IF (NOT EXISTS (SELECT 1 FROM KDSMA WHERE Y_CODIGO=:CODIGO AND Y_ALMACEN=:ALMACEN_E)) THEN\n"
        "      BEGIN\n"
        "        INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN,Y_EX_INICI,Y_ENT_ANU,Y_SAL_ANU) VALUES (:CODIGO,:ALMACEN_E,0,0,0,0);\n"
        "        WHEN SQLCODE -803 DO BEGIN END\n"
        "      END\n"
        "      UPDATE KDSMA SET Y_EXISTEN=Y_EXISTEN+:CANTIDAD,Y_ENT_ANU=Y_ENT_ANU+IIF(:CANAL='MA',0,:CANTIDAD)\n"
        "      WHERE Y_CODIGO=:CODIGO AND Y_ALMACEN=:ALMACEN_E;\n"
        "    END\n"
        "    IF (ALMACEN_S>0) THEN\n"
        "    BEGIN\n"
        "      IF (NOT EXISTS (SELECT 1 FROM KDSMA WHERE Y_CODIGO=:CODIGO AND Y_ALMACEN=:ALMACEN_S)) THEN\n"
        "      BEGIN\n"
        "        INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN,Y_EX_INICI,Y_ENT_ANU,Y_SAL_ANU) VALUES (:CODIGO,:ALMACEN_S,0,0,0,0);\n"
        "        WHEN SQLCODE -803 DO BEGIN END\n"
        "      END\n"
        "      UPDATE KDSMA SET Y_EXISTEN=Y_EXISTEN-:CANTIDAD,Y_SAL_ANU=Y_SAL_ANU+IIF(:CANAL='MA',0,:CANTIDAD)\n"
        "      WHERE Y_CODIGO=:CODIGO AND Y_ALMACEN=:ALMACEN_S;\n"
        "    END\n"
        "  END\n"
        "\n"
        "  IF ((PARTIDA<>'') AND (GESTIONA=1)) THEN\n"
        "  BEGIN\n"
        "    IF (NOT EXISTS (SELECT 1 FROM KDPAR WHERE Z_CODIGO=:CODIGO AND Z_PARTIDA=:PARTIDA)) THEN\n"
        "    BEGIN\n"
        "      INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN,Z_EX_INICI) VALUES (:CODIGO,:PARTIDA,\n"
        "        IIF((:CANAL IN ('P2','P3')) OR ((:CANAL='MA') AND (:ALMACEN_S IS NULL) AND (:CANTIDAD>0))\n"
        "            OR ((:CANAL='OC') AND (:ST_STOCK=1)),:FECH_DOC,NULL),0,0);\n"
        "      WHEN SQLCODE -803 DO BEGIN END\n"
        "    END\n"
        "    IF ((ENTRADA=1) OR ((CANAL='MA') AND (ALMACEN_S IS NULL))) THEN\n"
        "      UPDATE KDPAR SET Z_EXISTEN=Z_EXISTEN+:CANTIDAD WHERE Z_CODIGO=:CODIGO AND Z_PARTIDA=:PARTIDA;\n"
        "    ELSE IF (SALIDA=1) THEN\n"
        "      UPDATE KDPAR SET Z_EXISTEN=Z_EXISTEN-:CANTIDAD WHERE Z_CODIGO=:CODIGO AND Z_PARTIDA=:PARTIDA;\n"
        "  END\n"
        "END^");
    return text;
}

// Keeps the article's average purchase cost, weighting the stock before the line at the current
// cost and the line's quantity at its net price. Runs before MODIFKDLIN, so it reads that stock.
QString ProcMODIFPCP()
{
    return AmbCRLF(
        "CREATE OR ALTER PROCEDURE MODIFPCP (\n"
        "CANAL CHAR(2),\n"
        "CODIGO CHAR(13),\n"
        "FECH_DOC DATE,\n"
        "TIPO_IVA INTEGER,\n"
        "CANT NUMERIC(14,4),\n"
        "PRECIO NUMERIC(14,4),\n"
        "DTOLIN NUMERIC(7,2),\n"
        "DTOGEN NUMERIC(7,2),\n"
        "CANT0 INTEGER)\n"
        "AS\n"
        "DECLARE VARIABLE EJERCICIO INTEGER;\n"
        "DECLARE VARIABLE EXISTEN NUMERIC(16,4);\n"
        "DECLARE VARIABLE EXISTENCAJ NUMERIC(16,4);\n"
        "DECLARE VARIABLE UBICACIO CHAR(5);\n"
        "DECLARE VARIABLE PCP NUMERIC(16,4);\n"
        "DECLARE VARIABLE TMP NUMERIC(16,4);\n"
        "DECLARE VARIABLE DECPU INTEGER;\n"
        "BEGIN\n"
        "  IF (NOT ((CANAL IN ('P2','P3')) OR ((CANAL='OC') AND (TIPO_IVA=9) AND (CANT<>0)))) THEN EXIT;\n"
        "  IF ((CODIGO IS NULL) OR (CODIGO='0') OR (CODIGO='')) THEN EXIT;\n"
        "  SELECT A_EXISTEN,A_CAJ_EXI,A_UBICACIO,A_P_C_PROM FROM KDART WHERE A_CODIGO=:CODIGO\n"
        "  INTO EXISTEN,EXISTENCAJ,UBICACIO,PCP;\n"
        "  IF (ROW_COUNT=0) THEN EXIT;\n"
        "  IF (COALESCE(UBICACIO,'') IN ('00000','00 00')) THEN EXIT;\n"
        "  SELECT I_EJERCIC,I_DEC_PREC FROM KDINI INTO EJERCICIO,DECPU;\n"
        "  IF (EXTRACT(YEAR FROM FECH_DOC)<EJERCICIO) THEN EXIT;\n"
        "  IF (DTOLIN=99) THEN DTOLIN = 100;\n"
        "  IF (CANAL IN ('P2','P3')) THEN\n"
        "  BEGIN\n"
        "    PRECIO = PRECIO - PRECIO * DTOLIN / 100;\n"
        "    IF (CANT<>0) THEN PRECIO = PRECIO - PRECIO * DTOGEN / 100;\n"
        "  END\n"
        "  IF (((PCP=0) OR (EXISTEN<=0)) AND (CANT<>0)) THEN\n"
        "  BEGIN\n"
        "    PCP = MAXVALUE(MINVALUE(ROUND(PRECIO,DECPU),9999999.9999),-999999.9999);\n"
        "    UPDATE KDART SET A_P_C_PROM=:PCP WHERE A_CODIGO=:CODIGO;\n"
        "  END\n"
        "  IF (EXISTEN<>0) THEN\n"
        "  BEGIN\n"
        "    IF (EXISTEN+CANT=0) THEN\n"
        "    BEGIN\n"
        "      UPDATE KDART SET A_P_C_PROM=ROUND(:PRECIO,:DECPU) WHERE A_CODIGO=:CODIGO;\n"
        "      EXIT;\n"
        "    END\n"
        "    IF ((CANT=0) AND (PRECIO<>0)) THEN TMP = CANT0; ELSE TMP = CANT;\n"
        "    TMP = ROUND((EXISTEN*PCP+TMP*PRECIO) / (EXISTEN+CANT),DECPU);\n"
        "    TMP = MAXVALUE(MINVALUE(TMP,9999999.9999),-999999.9999);\n"
        "    UPDATE KDART SET A_P_C_PROM=:TMP WHERE A_CODIGO=:CODIGO;\n"
        "  END\n"
        "END^");
}

// Adds an invoice's taxable base to its supplier's purchases of the year, or to its customer's
// invoiced amount and profit; each total is held within its bounds by the sign of what is added.
QString ProcMODIFKDFAC()
{
    return AmbCRLF(
        "CREATE OR ALTER PROCEDURE MODIFKDFAC (\n"
        "CANAL CHAR(1),\n"
        "NUMCLI INTEGER,\n"
        "NUMPRO INTEGER,\n"
        "IMPBI NUMERIC(16,2),\n"
        "IMPBEN NUMERIC(16,2))\n"
        "AS\n"
        "BEGIN\n"
        "  IF (CANAL='P') THEN\n"
        "  BEGIN\n"
        "    IF (IMPBI>=0) THEN\n"
        "      UPDATE KDPRO SET P_COMP_ANU=MINVALUE(P_COMP_ANU+:IMPBI,9999999999.99) WHERE P_NUMERO=:NUMPRO;\n"
        "    ELSE\n"
        "      UPDATE KDPRO SET P_COMP_ANU=MAXVALUE(P_COMP_ANU+:IMPBI,-999999999.99) WHERE P_NUMERO=:NUMPRO;\n"
        "  END\n"
        "  ELSE\n"
        "  BEGIN\n"
        "    IF (IMPBI>=0) THEN\n"
        "      UPDATE KDCLI SET C_FAC_ANUA=MINVALUE(C_FAC_ANUA+:IMPBI,9999999999.99) WHERE C_NUMERO=:NUMCLI;\n"
        "    ELSE\n"
        "      UPDATE KDCLI SET C_FAC_ANUA=MAXVALUE(C_FAC_ANUA+:IMPBI,-999999999.99) WHERE C_NUMERO=:NUMCLI;\n"
        "    IF (IMPBEN>=0) THEN\n"
        "      UPDATE KDCLI SET C_BENEFI=MINVALUE(C_BENEFI+:IMPBEN,9999999999.99) WHERE C_NUMERO=:NUMCLI;\n"
        "    ELSE\n"
        "      UPDATE KDCLI SET C_BENEFI=MAXVALUE(C_BENEFI+:IMPBEN,-999999999.99) WHERE C_NUMERO=:NUMCLI;\n"
        "  END\n"
        "END^");
}

// Triggers come in pairs: the one at position 0 takes the old row's effect back (update,
// delete), the one at position 1 applies the new row's (insert, update). An update always does
// both, whatever column changed: a line moved to another article, warehouse, batch or channel
// leaves the old one and reaches the new one.
QString Trigger(const char* nom, const char* taula, bool anterior, const QString& cos)
{
    return QStringLiteral("CREATE OR ALTER TRIGGER ") + QLatin1String(nom) + QStringLiteral(" FOR ") + QLatin1String(taula)
           + CRLF + (anterior ? QStringLiteral("ACTIVE BEFORE UPDATE OR DELETE POSITION 0")
                              : QStringLiteral("ACTIVE BEFORE INSERT OR UPDATE POSITION 1"))
           + CRLF + QStringLiteral("AS") + CRLF + QStringLiteral("BEGIN") + CRLF + cos + QStringLiteral("END^");
}

QString TriggersKDFAC()
{
    const QString anterior = Trigger(
        "KDFAC_DELETE_UPDATE", "KDFAC", true,
        AmbCRLF("  EXECUTE PROCEDURE MODIFKDFAC OLD.F_CANAL,OLD.F_NUM_CLI,OLD.F_NUM_PRO,\n"
                "    -(OLD.F_B_IMPO1+OLD.F_B_IMPO2+OLD.F_B_IMPO3),-OLD.F_IMP_BEN;\n"));
    const QString nou = Trigger(
        "KDFAC_UPDATE_INSERT", "KDFAC", false,
        AmbCRLF("  EXECUTE PROCEDURE MODIFKDFAC NEW.F_CANAL,NEW.F_NUM_CLI,NEW.F_NUM_PRO,\n"
                "    NEW.F_B_IMPO1+NEW.F_B_IMPO2+NEW.F_B_IMPO3,NEW.F_IMP_BEN;\n"));
    return Bloc(anterior) + Bloc(nou);
}

// The line's boxes travel as text; the reversal's text is "-" before it, trimmed so that a count
// typed with blanks still reverses.
QString TriggersKDLIN()
{
    const QString anterior = Trigger(
        "KDLIN_DELETE_UPDATE", "KDLIN", true,
        AmbCRLF("  EXECUTE PROCEDURE MODIFPCP OLD.L_CANAL,OLD.L_CODIGO,OLD.L_FECH_DOC,OLD.L_TIPO_IVA,\n"
                "    -OLD.L_CANTIDAD,OLD.L_P_UNIT,OLD.L_DTO,OLD.L_DTO_GEN,-1;\n"
                "  EXECUTE PROCEDURE MODIFKDLIN OLD.L_CANAL,OLD.L_SERIE,OLD.L_CODIGO,OLD.L_FECH_DOC,\n"
                "    OLD.L_ALMACEN_E,OLD.L_ALMACEN_S,OLD.L_ADIC2,OLD.L_ST_STOCK,-OLD.L_CANTIDAD,OLD.L_DTO,\n"
                "    '-'||TRIM(OLD.L_ADIC1);\n"));
    const QString nou = Trigger(
        "KDLIN_UPDATE_INSERT", "KDLIN", false,
        AmbCRLF("  EXECUTE PROCEDURE MODIFPCP NEW.L_CANAL,NEW.L_CODIGO,NEW.L_FECH_DOC,NEW.L_TIPO_IVA,\n"
                "    NEW.L_CANTIDAD,NEW.L_P_UNIT,NEW.L_DTO,NEW.L_DTO_GEN,1;\n"
                "  EXECUTE PROCEDURE MODIFKDLIN NEW.L_CANAL,NEW.L_SERIE,NEW.L_CODIGO,NEW.L_FECH_DOC,\n"
                "    NEW.L_ALMACEN_E,NEW.L_ALMACEN_S,NEW.L_ADIC2,NEW.L_ST_STOCK,NEW.L_CANTIDAD,NEW.L_DTO,\n"
                "    TRIM(NEW.L_ADIC1);\n"));
    // Both in one terminator block.
    return CRLF + QStringLiteral("SET TERM ^ ;") + CRLF + anterior + CRLF + CRLF + nou + CRLF + QStringLiteral("SET TERM ;")
           + CRLF;
}

// A pending movement of a warehouse transfer ("MA") has no outgoing warehouse: each half carries
// its own signed quantity on its incoming one.
QString TriggersKDMOV()
{
    const QString anterior = Trigger(
        "DELETE_UPDATE", "KDMOV", true,
        AmbCRLF("  EXECUTE PROCEDURE MODIFKDLIN OLD.O_CANAL,OLD.O_SERIE,OLD.O_CODIGO,OLD.O_FECH_DOC,\n"
                "    OLD.O_ALMACEN_E,IIF(OLD.O_CANAL='MA',CAST(NULL AS INTEGER),OLD.O_ALMACEN_S),OLD.O_PARTIDA,\n"
                "    OLD.O_ST_STOCK,-OLD.O_CANTIDAD,0,CAST(-OLD.O_CAJAS AS CHAR(13));\n"));
    const QString nou = Trigger(
        "SUM_INSERT_UPDATE", "KDMOV", false,
        AmbCRLF("  EXECUTE PROCEDURE MODIFKDLIN NEW.O_CANAL,NEW.O_SERIE,NEW.O_CODIGO,NEW.O_FECH_DOC,\n"
                "    NEW.O_ALMACEN_E,IIF(NEW.O_CANAL='MA',CAST(NULL AS INTEGER),NEW.O_ALMACEN_S),NEW.O_PARTIDA,\n"
                "    NEW.O_ST_STOCK,NEW.O_CANTIDAD,0,CAST(NEW.O_CAJAS AS CHAR(13));\n"));
    return Bloc(anterior) + Bloc(nou);
}

// A ticket line moves stock as a delivered sales line until it is marked accumulated; a line whose
// mark is null moves nothing (as on the other engine).
QString TriggersKDTIK()
{
    const QString anterior = Trigger(
        "KDTIK_DELETE_UPDATE", "KDTIK", true,
        AmbCRLF("  IF (OLD.T_ACUMULAD<>'S') THEN\n"
                "    EXECUTE PROCEDURE MODIFKDLIN 'C3','A',OLD.T_CODIGO,OLD.T_FECHA,0,0,'',1,-OLD.T_CANTIDAD,0,'0';\n"));
    const QString nou = Trigger(
        "KDTIK_INSERT_UPDATE", "KDTIK", false,
        AmbCRLF("  IF (NEW.T_ACUMULAD<>'S') THEN\n"
                "    EXECUTE PROCEDURE MODIFKDLIN 'C3','A',NEW.T_CODIGO,NEW.T_FECHA,0,0,'',1,NEW.T_CANTIDAD,0,'0';\n"));
    return Bloc(anterior) + Bloc(nou);
}

bool TeColumnes(const tZ72DefTaula& taula, const QList<Columna>& columnes)
{
    QStringList noms;
    for (const Columna& c : columnes)
        noms << QLatin1String(c.nom);
    return TeCamps(taula, noms);
}

QList<Columna> ColumnesKDLIN()
{
    QList<Columna> columnes;
    for (const Columna& c : kColumnesKDLIN)
        columnes << c;
    return columnes;
}

}  // namespace

bool PortaProcessosEmpresaFireBird(const tZ72DefTaula& parDefTaula)
{
    // The previous-year procedures of KDLIN and KDFAC read every column they return.
    const QString& nom = parDefTaula.Nom;
    if (nom == QLatin1String("KDLIN"))
        return TeColumnes(parDefTaula, ColumnesKDLIN());
    if (nom == QLatin1String("KDFAC") && !TeColumnes(parDefTaula, ColumnesKDFAC()))
        return false;
    return PortaObjectesStock(parDefTaula);
}

QString DonaDDLProcessosEmpresaFireBird(const QString& nomTaula)
{
    // Each object goes with the last of the tables it reads or fires on, in the dictionary's
    // order (KDINI, KDART, KDPAR, KDSMA, KDLIN, KDFAC, ..., KDMOV, ..., KDTIK).
    if (nomTaula == QLatin1String("KDLIN"))
        return Bloc(ProcAnyAnterior("KDLINANT", "KDLIN", ColumnesKDLIN()), "SET TERM ^;");
    if (nomTaula == QLatin1String("KDFAC"))
        return Bloc(ProcAnyAnterior("KDFACANT", "KDFAC", ColumnesKDFAC()), "SET TERM ^;") + Bloc(ProcMODIFKDFAC())
               + TriggersKDFAC();
    if (nomTaula == QLatin1String("KDSMA"))
        return Bloc(ProcMODIFKDLIN()) + Bloc(ProcMODIFPCP());
    if (nomTaula == QLatin1String("KDMOV"))
        return TriggersKDLIN() + TriggersKDMOV();
    if (nomTaula == QLatin1String("KDTIK"))
        return TriggersKDTIK();
    return QString();
}
