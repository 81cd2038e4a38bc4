// Stored procedures and triggers that keep the running totals of a company database on a
// MySQL/MariaDB server, with the same rules and totals as the Firebird ones: article stock (per
// warehouse and per batch), yearly and monthly movements, pending quantities, average purchase
// cost, and the yearly invoiced amounts of customers and suppliers. Triggers may not run dynamic
// SQL on MySQL, so the month's column is chosen by IF() in one UPDATE; reads use scalar
// subqueries, which give NULL instead of a "no data" condition when the row is missing. Each
// object is dropped (when there) before it is created, so that running a company's processes
// again (a data upgrade) replaces them.
#include "Z72.Core.MySQLDDL.h"

#include "Z72.Core.DDL.h"

#include <QStringList>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// What a month's column of the article gains: the quantity in the movement's month only.
const char* const kIncrementMes = "+IF(MES=%1,CANTIDAD,0)";

// Applies one signed quantity of an article from a document line, a pending movement or a
// ticket line. A reversal passes the quantity negated and the boxes as "-" + the text, which
// "--" turns back into the positive count; a box text that is not a whole number counts 0.
QString ProcMODIFKDLIN()
{
    QString text = AmbCRLF(
        "DROP PROCEDURE IF EXISTS MODIFKDLIN;\n"
        "CREATE PROCEDURE MODIFKDLIN\n"
        "(\n"
        "IN CANAL    CHAR(2),\n"
        "IN SERIE    CHAR,\n"
        "IN CODIGO   CHAR(13),\n"
        "IN FECH_DOC DATE,\n"
        "IN ALMACEN_E  INT,\n"
        "IN ALMACEN_S  INT,\n"
        "IN PARTIDA  CHAR(13),\n"
        "IN ST_STOCK INT,\n"
        "IN CANTIDAD DECIMAL(13,4),\n"
        "IN DTO DECIMAL(5,2),\n"
        "IN PARCAJAS    CHAR(13)\n"
        ")\n"
        "SALIDA: BEGIN\n"
        "DECLARE EJERCICIO INT;\n"
        "DECLARE DECCANT INT;\n"
        "DECLARE MES INT;\n"
        "DECLARE SMES CHAR(5);\n"
        "DECLARE UBICACIO CHAR(5);\n"
        "DECLARE CAJAS INT;\n"
        "DECLARE ESCAJAS CHAR;\n"
        "DECLARE ESTRAZA CHAR(1);\n"
        "DECLARE SCAMPO CHAR(20);\n"
        "DECLARE GESTIONA INT;\n"
        "DECLARE ESSALIDA INT;\n"
        "DECLARE ESENTRADA INT;\n"
        "  IF ((CODIGO IS NULL) OR (CODIGO = '0') OR (CODIGO = '')) THEN\n"
        "    LEAVE SALIDA;\n"
        "  END IF;\n"
        "  IF ((CANAL='C@') OR (CANAL='C0') OR (CANAL='P0')) THEN\n"
        "    LEAVE SALIDA;\n"
        "  END IF;\n"
        "  SET EJERCICIO = (SELECT I_EJERCIC FROM KDINI LIMIT 1);\n"
        "  SET DECCANT = (SELECT I_DEC_CANT FROM KDINI LIMIT 1);\n"
        "  SET ESCAJAS = (SELECT I_CAN_CAJ FROM KDINI LIMIT 1);\n"
        "  SET ESTRAZA = (SELECT I_TRAZABI FROM KDINI LIMIT 1);\n"
        "  SET CAJAS = 0;\n"
        "  IF (ESCAJAS = 'S') THEN\n"
        "    SET PARCAJAS = TRIM(COALESCE(PARCAJAS, ''));\n"
        "    IF (LEFT(PARCAJAS, 2) = '--') THEN\n"
        "      SET PARCAJAS = SUBSTRING(PARCAJAS FROM 3);\n"
        "    END IF;\n"
        "    IF ((TRIM(PARCAJAS) = '') OR (TRIM(PARCAJAS) = '-')) THEN\n"
        "      SET PARCAJAS = '0';\n"
        "    END IF;\n"
        "    IF (TRIM(PARCAJAS) REGEXP '^[-+]?[0-9]{1,9}([.][0-9]*)?$') THEN\n"
        "      SET CAJAS = ROUND(CAST(TRIM(PARCAJAS) AS DECIMAL(20,4)));\n"
        "    END IF;\n"
        "  END IF;\n"
        "  IF ((COALESCE(ESTRAZA, '') <> 'S') OR (PARTIDA IS NULL)) THEN\n"
        "    SET PARTIDA = '';\n"
        "  END IF;\n"
        "  SET UBICACIO = (SELECT A_UBICACIO FROM KDART WHERE A_CODIGO = CODIGO LIMIT 1);\n"
        "  SET GESTIONA = IF(COALESCE(UBICACIO, '') IN ('00000', '00 00'), 0, 1);\n"
        "  IF ((CANAL NOT IN ('C1','P1','OC','OS')) AND (YEAR(FECH_DOC) < EJERCICIO)) THEN\n"
        "    LEAVE SALIDA;\n"
        "  END IF;\n"
        "  SET MES = MONTH(FECH_DOC);\n"
        "  IF (CANAL = 'OS') THEN\n"
        "    SET CANTIDAD = ROUND((CANTIDAD*(1+(DTO/100))), DECCANT);\n"
        "  END IF;\n"
        "  SET ESSALIDA = IF((CANAL IN ('C2','C3')) OR ((CANAL IN ('C4','C5','OS')) AND (ST_STOCK = 1)), 1, 0);\n"
        "  SET ESENTRADA = IF((CANAL IN ('P2','P3')) OR ((CANAL = 'OC') AND (ST_STOCK = 1)), 1, 0);\n"
        "\n"
        "  IF ((CANAL = 'C1') OR ((CANAL = 'OS') AND (ST_STOCK = 4))) THEN\n"
        "    UPDATE KDART SET A_SAL_PEND=A_SAL_PEND+CANTIDAD WHERE A_CODIGO=CODIGO;\n"
        "  ELSEIF (ESSALIDA = 1) THEN\n"
        "    UPDATE KDART SET\n"
        "      A_EXISTEN=A_EXISTEN-IF(GESTIONA=1,CANTIDAD,0),\n"
        "      A_CAJ_EXI=A_CAJ_EXI-IF(GESTIONA=1,CAJAS,0),\n"
        "      A_SAL_ANU=A_SAL_ANU+CANTIDAD,\n"
        "      A_CAJ_SAL=A_CAJ_SAL+CAJAS,\n");
    text += DonaColumnesMes("A_SAL_M", kIncrementMes);
    text += AmbCRLF(
        "    WHERE A_CODIGO=CODIGO;\n"
        "  ELSEIF ((CANAL = 'P1') OR ((CANAL = 'OC') AND (ST_STOCK = 2))) THEN\n"
        "    UPDATE KDART SET A_ENT_PEND=CASE WHEN A_ENT_PEND+CANTIDAD<0 THEN 0 ELSE A_ENT_PEND+CANTIDAD END WHERE A_CODIGO=CODIGO;\n"
        "  ELSEIF (ESENTRADA = 1) THEN\n"
        "    UPDATE KDART SET\n"
        "      A_EXISTEN=A_EXISTEN+IF(GESTIONA=1,CANTIDAD,0),\n"
        "      A_CAJ_EXI=A_CAJ_EXI+IF(GESTIONA=1,CAJAS,0),\n"
        "      A_ENT_ANU=A_ENT_ANU+CANTIDAD,\n"
        "      A_CAJ_ENT=A_CAJ_ENT+CAJAS,\n");
    text += DonaColumnesMes("A_ENT_M", kIncrementMes);
    text += AmbCRLF(
        "    WHERE A_CODIGO=CODIGO;\n"
        "  ELSEIF ((CANAL = 'MA') AND (ALMACEN_S IS NULL) AND (GESTIONA = 1)) THEN\n"
        "    UPDATE KDART SET A_EXISTEN=A_EXISTEN+CANTIDAD,A_CAJ_EXI=A_CAJ_EXI+CAJAS,A_SAL_REG=A_SAL_REG+CANTIDAD\n"
        "    WHERE A_CODIGO=CODIGO;\n"
        "  END IF;\n"
        "\n"
        "  IF ((ESSALIDA = 1) OR (ESENTRADA = 1) OR (CANAL = 'MA')) THEN\n"
        "    IF (ALMACEN_E > 0) THEN\n"
        "      INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN,Y_EX_INICI,Y_ENT_ANU,Y_SAL_ANU) VALUES (CODIGO,ALMACEN_E,0,0,0,0) ON DUPLICATE KEY UPDATE Y_SAL_ANU=Y_SAL_ANU;\n"
        "      UPDATE KDSMA SET Y_EXISTEN=Y_EXISTEN+CANTIDAD,Y_ENT_ANU=Y_ENT_ANU+IF(CANAL='MA',0,CANTIDAD)\n"
        "      WHERE Y_CODIGO=CODIGO AND Y_ALMACEN=ALMACEN_E;\n"
        "    END IF;\n"
        "    IF (ALMACEN_S > 0) THEN\n"
        "      INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN,Y_EX_INICI,Y_ENT_ANU,Y_SAL_ANU) VALUES (CODIGO,ALMACEN_S,0,0,0,0) ON DUPLICATE KEY UPDATE Y_SAL_ANU=Y_SAL_ANU;\n"
        "      UPDATE KDSMA SET Y_EXISTEN=Y_EXISTEN-CANTIDAD,Y_SAL_ANU=Y_SAL_ANU+IF(CANAL='MA',0,CANTIDAD)\n"
        "      WHERE Y_CODIGO=CODIGO AND Y_ALMACEN=ALMACEN_S;\n"
        "    END IF;\n"
        "  END IF;\n"
        "\n"
        "  IF ((PARTIDA <> '') AND (GESTIONA = 1)) THEN\n"
        "    IF ((CANAL IN ('P2','P3')) OR ((CANAL = 'MA') AND (ALMACEN_S IS NULL) AND (CANTIDAD > 0))\n"
        "        OR ((CANAL = 'OC') AND (ST_STOCK = 1))) THEN\n"
        "      INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN,Z_EX_INICI) VALUES (CODIGO,PARTIDA,FECH_DOC,0,0) ON DUPLICATE KEY UPDATE Z_EXISTEN=Z_EXISTEN;\n"
        "    ELSE\n"
        "      INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN,Z_EX_INICI) VALUES (CODIGO,PARTIDA,NULL,0,0) ON DUPLICATE KEY UPDATE Z_EXISTEN=Z_EXISTEN;\n"
        "    END IF;\n"
        "    IF ((ESENTRADA = 1) OR ((CANAL = 'MA') AND (ALMACEN_S IS NULL))) THEN\n"
        "      UPDATE KDPAR SET Z_EXISTEN=Z_EXISTEN+CANTIDAD WHERE Z_CODIGO=CODIGO AND Z_PARTIDA=PARTIDA;\n"
        "    ELSEIF (ESSALIDA = 1) THEN\n"
        "      UPDATE KDPAR SET Z_EXISTEN=Z_EXISTEN-CANTIDAD WHERE Z_CODIGO=CODIGO AND Z_PARTIDA=PARTIDA;\n"
        "    END IF;\n"
        "  END IF;\n"
        "END;\n");
    return text;
}

// Keeps the article's average purchase cost, weighting the stock before the line at the current
// cost and the line's quantity at its net price. Runs before MODIFKDLIN, so it reads that stock.
QString ProcMODIFPCP()
{
    return AmbCRLF(
        "DROP PROCEDURE IF EXISTS MODIFPCP;\n"
        "CREATE PROCEDURE MODIFPCP (\n"
        "IN CANAL  CHAR(2),\n"
        "IN CODIGO CHAR(13),\n"
        "IN FECH_DOC DATE,\n"
        "IN TIPO_IVA INT,\n"
        "IN CANT   DECIMAL(14,4),\n"
        "IN PRECIO DECIMAL(14,4),\n"
        "IN DTOLIN DECIMAL(7,2),\n"
        "IN DTOGEN DECIMAL(7,2),\n"
        "IN CANT0  INT\n"
        ")\n"
        "SALIDA: BEGIN\n"
        "DECLARE EJERCICIO INT;\n"
        "DECLARE EXISTEN DECIMAL(16,4);\n"
        "DECLARE EXISTENCAJ DECIMAL(16,4);\n"
        "DECLARE UBICACIO CHAR(5);\n"
        "DECLARE PCP DECIMAL(16,4);\n"
        "DECLARE TMP DECIMAL(16,4);\n"
        "DECLARE DECPU INT;\n"
        "DECLARE HAYARTICULO INT;\n"
        "  IF (NOT ((CANAL IN ('P2','P3')) OR ((CANAL = 'OC') AND (TIPO_IVA = 9) AND (CANT <> 0)))) THEN\n"
        "    LEAVE SALIDA;\n"
        "  END IF;\n"
        "  IF ((CODIGO IS NULL) OR (CODIGO = '0') OR (CODIGO = '')) THEN\n"
        "    LEAVE SALIDA;\n"
        "  END IF;\n"
        "  SET HAYARTICULO = (SELECT COUNT(*) FROM KDART WHERE A_CODIGO = CODIGO);\n"
        "  IF (HAYARTICULO = 0) THEN\n"
        "    LEAVE SALIDA;\n"
        "  END IF;\n"
        "  SET EXISTEN = (SELECT A_EXISTEN FROM KDART WHERE A_CODIGO = CODIGO LIMIT 1);\n"
        "  SET EXISTENCAJ = (SELECT A_CAJ_EXI FROM KDART WHERE A_CODIGO = CODIGO LIMIT 1);\n"
        "  SET UBICACIO = (SELECT A_UBICACIO FROM KDART WHERE A_CODIGO = CODIGO LIMIT 1);\n"
        "  SET PCP = (SELECT A_P_C_PROM FROM KDART WHERE A_CODIGO = CODIGO LIMIT 1);\n"
        "  IF (COALESCE(UBICACIO, '') IN ('00000', '00 00')) THEN\n"
        "    LEAVE SALIDA;\n"
        "  END IF;\n"
        "  SET EJERCICIO = (SELECT I_EJERCIC FROM KDINI LIMIT 1);\n"
        "  SET DECPU = (SELECT I_DEC_PREC FROM KDINI LIMIT 1);\n"
        "  IF (YEAR(FECH_DOC) < EJERCICIO) THEN\n"
        "    LEAVE SALIDA;\n"
        "  END IF;\n"
        "  IF (DTOLIN = 99) THEN\n"
        "    SET DTOLIN = 100;\n"
        "  END IF;\n"
        "  IF (CANAL IN ('P2','P3')) THEN\n"
        "    SET PRECIO = PRECIO - PRECIO * DTOLIN / 100;\n"
        "    IF (CANT <> 0) THEN\n"
        "      SET PRECIO = PRECIO - PRECIO * DTOGEN / 100;\n"
        "    END IF;\n"
        "  END IF;\n"
        "  IF (((PCP = 0) OR (EXISTEN <= 0)) AND (CANT <> 0)) THEN\n"
        "    SET PCP = GREATEST(LEAST(ROUND(PRECIO, DECPU), 9999999.9999), -999999.9999);\n"
        "    UPDATE KDART SET A_P_C_PROM=PCP WHERE A_CODIGO=CODIGO;\n"
        "  END IF;\n"
        "  IF (EXISTEN <> 0) THEN\n"
        "    IF (EXISTEN + CANT = 0) THEN\n"
        "      UPDATE KDART SET A_P_C_PROM=ROUND(PRECIO, DECPU) WHERE A_CODIGO=CODIGO;\n"
        "      LEAVE SALIDA;\n"
        "    END IF;\n"
        "    IF ((CANT = 0) AND (PRECIO <> 0)) THEN\n"
        "      SET TMP = CANT0;\n"
        "    ELSE\n"
        "      SET TMP = CANT;\n"
        "    END IF;\n"
        "    SET TMP = ROUND((EXISTEN*PCP+TMP*PRECIO) / (EXISTEN+CANT), DECPU);\n"
        "    SET TMP = GREATEST(LEAST(TMP, 9999999.9999), -999999.9999);\n"
        "    UPDATE KDART SET A_P_C_PROM=TMP WHERE A_CODIGO=CODIGO;\n"
        "  END IF;\n"
        "END;\n");
}

// Adds an invoice's taxable base to its supplier's purchases of the year, or to its customer's
// invoiced amount and profit; each total is held within its bounds by the sign of what is added.
QString ProcMODIFKDFAC()
{
    return AmbCRLF(
        "DROP PROCEDURE IF EXISTS MODIFKDFAC;\n"
        "CREATE PROCEDURE MODIFKDFAC (\n"
        " CANAL  CHAR,\n"
        " NUMCLI INT,\n"
        " NUMPRO INT,\n"
        " IMPBI  DECIMAL(16,2),\n"
        " IMPBEN DECIMAL(16,2))\n"
        " BEGIN\n"
        "  IF (CANAL = 'P') THEN\n"
        "    IF (IMPBI >= 0) THEN\n"
        "      UPDATE KDPRO SET P_COMP_ANU=LEAST(P_COMP_ANU+IMPBI,9999999999.99) WHERE P_NUMERO=NUMPRO;\n"
        "    ELSE\n"
        "      UPDATE KDPRO SET P_COMP_ANU=GREATEST(P_COMP_ANU+IMPBI,-999999999.99) WHERE P_NUMERO=NUMPRO;\n"
        "    END IF;\n"
        "  ELSE\n"
        "    IF (IMPBI >= 0) THEN\n"
        "      UPDATE KDCLI SET C_FAC_ANUA=LEAST(C_FAC_ANUA+IMPBI,9999999999.99) WHERE C_NUMERO=NUMCLI;\n"
        "    ELSE\n"
        "      UPDATE KDCLI SET C_FAC_ANUA=GREATEST(C_FAC_ANUA+IMPBI,-999999999.99) WHERE C_NUMERO=NUMCLI;\n"
        "    END IF;\n"
        "    IF (IMPBEN >= 0) THEN\n"
        "      UPDATE KDCLI SET C_BENEFI=LEAST(C_BENEFI+IMPBEN,9999999999.99) WHERE C_NUMERO=NUMCLI;\n"
        "    ELSE\n"
        "      UPDATE KDCLI SET C_BENEFI=GREATEST(C_BENEFI+IMPBEN,-999999999.99) WHERE C_NUMERO=NUMCLI;\n"
        "    END IF;\n"
        "  END IF;\n"
        "END;\n");
}

// The three triggers (INSERT, UPDATE, DELETE, all BEFORE) of one table. The update takes the old
// row's effect back and then applies the new row's, whatever column changed: a line moved to
// another article, warehouse or batch leaves the old one and reaches the new one.
QString Triggers(const char* stem, const char* taula, const QString& declaracions, const QString& anterior,
                 const QString& nou, bool liniaInicial = false)
{
    QString text;
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        const QString e = QLatin1String(event);
        QString cos = declaracions;
        if (e != QLatin1String("INSERT"))
            cos += anterior;
        if (e != QLatin1String("DELETE"))
            cos += nou;
        if (liniaInicial)
            text += CRLF;
        text += QStringLiteral("DELIMITER |") + CRLF;
        text += QStringLiteral("DROP TRIGGER IF EXISTS ") + QLatin1String(stem) + e + u'|' + CRLF;
        text += QStringLiteral("CREATE TRIGGER ") + QLatin1String(stem) + e + CRLF;
        text += QStringLiteral("BEFORE ") + e + CRLF;
        text += QStringLiteral("ON ") + QLatin1String(taula) + CRLF;
        text += QStringLiteral("FOR EACH ROW") + CRLF;
        text += QStringLiteral("BEGIN") + CRLF;
        text += cos;
        text += QStringLiteral("END|") + CRLF;
        text += QStringLiteral("DELIMITER ;") + CRLF;
        text += QStringLiteral("DELIMITER |") + CRLF;
    }
    return text;
}

// The line's boxes travel as text; the reversal's text is "-" before the trimmed text, so that a
// count typed with blanks still reverses.
QString TriggersKDLIN()
{
    return Triggers(
        "STK_KDLIN", "KDLIN", QString(),
        AmbCRLF("CALL MODIFPCP (OLD.L_CANAL,OLD.L_CODIGO,OLD.L_FECH_DOC,OLD.L_TIPO_IVA,-OLD.L_CANTIDAD,OLD.L_P_UNIT,"
                "OLD.L_DTO,OLD.L_DTO_GEN,-1);\n"
                "CALL MODIFKDLIN (OLD.L_CANAL,OLD.L_SERIE,OLD.L_CODIGO,OLD.L_FECH_DOC,OLD.L_ALMACEN_E,OLD.L_ALMACEN_S,"
                "OLD.L_ADIC2,OLD.L_ST_STOCK,-OLD.L_CANTIDAD,OLD.L_DTO,CONCAT('-',TRIM(OLD.L_ADIC1)));\n"),
        AmbCRLF("CALL MODIFPCP (NEW.L_CANAL,NEW.L_CODIGO,NEW.L_FECH_DOC,NEW.L_TIPO_IVA,NEW.L_CANTIDAD,NEW.L_P_UNIT,"
                "NEW.L_DTO,NEW.L_DTO_GEN,1);\n"
                "CALL MODIFKDLIN (NEW.L_CANAL,NEW.L_SERIE,NEW.L_CODIGO,NEW.L_FECH_DOC,NEW.L_ALMACEN_E,NEW.L_ALMACEN_S,"
                "NEW.L_ADIC2,NEW.L_ST_STOCK,NEW.L_CANTIDAD,NEW.L_DTO,NEW.L_ADIC1);\n"));
}

QString TriggersKDTIK()
{
    return Triggers("STK_KDTIK", "KDTIK", QString(),
                    AmbCRLF("IF (OLD.T_ACUMULAD<>'S') THEN\n"
                            "CALL MODIFKDLIN ('C3','A',OLD.T_CODIGO,OLD.T_FECHA,0,0,'',1,-OLD.T_CANTIDAD,0,'0');\n"
                            "END IF;\n"),
                    AmbCRLF("IF (NEW.T_ACUMULAD<>'S') THEN\n"
                            "CALL MODIFKDLIN ('C3','A',NEW.T_CODIGO,NEW.T_FECHA,0,0,'',1,NEW.T_CANTIDAD,0,'0');\n"
                            "END IF;\n"));
}

// A movement of a warehouse transfer ("MA") passes no outgoing warehouse.
QString TriggersKDMOV()
{
    return Triggers("STK_KDMOV", "KDMOV", AmbCRLF("DECLARE ALMACEN_S INTEGER;\n"),
                    AmbCRLF("IF (OLD.O_CANAL='MA') THEN\n"
                            "  SET ALMACEN_S = NULL;\n"
                            "ELSE\n"
                            "  SET ALMACEN_S = OLD.O_ALMACEN_S;\n"
                            "END IF;\n"
                            "CALL MODIFKDLIN (OLD.O_CANAL,OLD.O_SERIE,OLD.O_CODIGO,OLD.O_FECH_DOC,OLD.O_ALMACEN_E,ALMACEN_S,"
                            "OLD.O_PARTIDA,OLD.O_ST_STOCK,-OLD.O_CANTIDAD,0,CAST(-OLD.O_CAJAS AS CHAR(13)));\n"),
                    AmbCRLF("IF (NEW.O_CANAL='MA') THEN\n"
                            "  SET ALMACEN_S = NULL;\n"
                            "ELSE\n"
                            "  SET ALMACEN_S = NEW.O_ALMACEN_S;\n"
                            "END IF;\n"
                            "CALL MODIFKDLIN (NEW.O_CANAL,NEW.O_SERIE,NEW.O_CODIGO,NEW.O_FECH_DOC,NEW.O_ALMACEN_E,ALMACEN_S,"
                            "NEW.O_PARTIDA,NEW.O_ST_STOCK,NEW.O_CANTIDAD,0,CAST(NEW.O_CAJAS AS CHAR(13)));\n"));
}

QString TriggersKDFAC()
{
    return Triggers("FAC_KDFAC", "KDFAC", QString(),
                    AmbCRLF("CALL MODIFKDFAC (OLD.F_CANAL,OLD.F_NUM_CLI,OLD.F_NUM_PRO,"
                            "-OLD.F_B_IMPO1-OLD.F_B_IMPO2-OLD.F_B_IMPO3,-OLD.F_IMP_BEN);\n"),
                    AmbCRLF("CALL MODIFKDFAC (NEW.F_CANAL,NEW.F_NUM_CLI,NEW.F_NUM_PRO,"
                            "NEW.F_B_IMPO1+NEW.F_B_IMPO2+NEW.F_B_IMPO3,NEW.F_IMP_BEN);\n"),
                    true);
}

}  // namespace

bool PortaProcessosEmpresaMySQL(const tZ72DefTaula& parDefTaula)
{
    return parDefTaula.TipusBaseDades == tZ72BD_Empresa && PortaObjectesStock(parDefTaula);
}

QString DonaDDLProcedimentsEmpresaMySQL(const QString& nomTaula)
{
    if (nomTaula == QLatin1String("KDSMA"))
        return ProcMODIFKDLIN() + ProcMODIFPCP();
    if (nomTaula == QLatin1String("KDFAC"))
        return CRLF + ProcMODIFKDFAC();
    return QString();
}

QString DonaDDLTriggersEmpresaMySQL(const QString& nomTaula)
{
    // The dictionary creates KDMOV after KDLIN and KDFAC, and every procedure before it.
    if (nomTaula == QLatin1String("KDMOV"))
        return TriggersKDMOV() + TriggersKDLIN() + TriggersKDFAC();
    if (nomTaula == QLatin1String("KDTIK"))
        return TriggersKDTIK();
    return QString();
}
