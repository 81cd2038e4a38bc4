#include "Z72.Core.MySQLDDL.h"

#include "Z72.Core.DDL.h"

#include <QDate>

#include <algorithm>

namespace {

const QString CRLF = QStringLiteral("\r\n");

const tZ72NomsTipusColumna kNomsTipus = {"VARCHAR(%1)", "DECIMAL(%1,%2)", "INT", "BIGINT", "LONGBLOB", "DATE",
                                         "TIME",        "DATETIME"};

// Type, NOT NULL, AUTO_INCREMENT and DEFAULT, in that order. A primary key's column is NOT NULL
// by its key; a key generator's is AUTO_INCREMENT.
QString DefinicioColumna(const QString& nomCamp, tZ72TipusDada tipus, tZ72Constraints constraints, quint16 longitud,
                         quint8 decimals, const QVariant& valor, bool memoText)
{
    QString text = memoText && tipus == tMemorandum && nomCamp == QLatin1String("P_NOMBRES")
                       ? QStringLiteral("LONGTEXT")
                       : DonaTipusColumna(kNomsTipus, tipus, longitud, decimals);
    if (!EsCampClau(constraints) && EsColumnaNotNull(tipus, constraints))
        text += QStringLiteral(" NOT NULL");
    if (constraints == tcPrimaryKeyGenerator)
        text += QStringLiteral(" NOT NULL AUTO_INCREMENT ");
    const QVariant defecte = DonaDefaultColumna(tipus, constraints, valor);
    if (defecte.isValid())
        text += QStringLiteral(" DEFAULT ") + DonaValorConstantCampMySQL(defecte);
    return text;
}

// The party numbers freed since the free-number search last ran (customers, pre-customers, suppliers):
// every number a party leaves (deleted, or renumbered) is noted by a trigger in <table>_LLIURES,
// so that every free number is at or above the lowest note, and the search starts there instead
// of at the range's first number. Whenever this pass runs (a rebuilt table carries its rows
// without notes) the notes start again from a single note of 1.
QString NumerosAlliberats(const QString& taula, const QString& columna)
{
    const QString notes = taula + QStringLiteral("_LLIURES");
    QString text = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + notes
                   + QStringLiteral(" (H_ID INT NOT NULL AUTO_INCREMENT, H_NUMERO INT NOT NULL, PRIMARY KEY (H_ID), KEY IDX_")
                   + notes + QStringLiteral(" (H_NUMERO)) ENGINE = INNODB;") + CRLF + QStringLiteral("DELETE FROM ") + notes
                   + u';' + CRLF + QStringLiteral("INSERT INTO ") + notes + QStringLiteral(" (H_NUMERO) VALUES (1);") + CRLF;
    const QString nota = QStringLiteral("INSERT INTO ") + notes + QStringLiteral(" (H_NUMERO) VALUES (OLD.") + columna + QStringLiteral(");");
    const QString triggers[][3] = {
        {taula + QStringLiteral("_ALLIBERA_DELETE"), QStringLiteral("DELETE"), nota},
        {taula + QStringLiteral("_ALLIBERA_UPDATE"), QStringLiteral("UPDATE"),
         QStringLiteral("IF (NOT (OLD.") + columna + QStringLiteral(" <=> NEW.") + columna + QStringLiteral(")) THEN ") + nota
             + QStringLiteral(" END IF;")},
    };
    for (const auto& t : triggers) {
        text += QStringLiteral("DELIMITER |") + CRLF;
        text += QStringLiteral("DROP TRIGGER IF EXISTS ") + t[0] + u'|' + CRLF;
        text += QStringLiteral("CREATE TRIGGER ") + t[0] + QStringLiteral(" AFTER ") + t[1] + QStringLiteral(" ON ") + taula
                + QStringLiteral(" FOR EACH ROW") + CRLF;
        text += QStringLiteral("BEGIN") + CRLF + t[2] + CRLF + QStringLiteral("END|") + CRLF;
        text += QStringLiteral("DELIMITER ;") + CRLF;
    }
    return text;
}

// The lines a document window took from other documents, as they were before (every standard
// field of KDLIN, nullable), per user and window, kept from the import until the document is saved
// or abandoned; made with the lines table when a company lacks it. The columns of the lines' user
// fields, which come and go with the company's design, are added by the document window.
QString TaulaLiniesImportades(const tZ72DefTaula& taula)
{
    QStringList columnes{QStringLiteral("`IM_USUARIO` VARCHAR(40) NOT NULL"), QStringLiteral("`IM_FINESTRA` VARCHAR(60) NOT NULL"),
                         QStringLiteral("`IM_BORRADO` VARCHAR(1)")};
    const tZ72DefinicioCamps& camps = taula.DefCamps;
    const int n = camps.NumCampsNoExtra > 0 ? std::min(camps.NumCampsNoExtra, camps.Count()) : camps.Count();
    for (int i = 0; i < n; ++i)
        if (const tZ72DefinicioCamp* camp = camps.Items(i); camp && camp->Tipus != tMemorandum)
            columnes << u'`' + camp->NomCamp + QStringLiteral("` ")
                            + DefinicioColumna(camp->NomCamp, camp->Tipus, tcAdmetNull, camp->Longitud, camp->Decimals,
                                               QVariant(), false);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS KDLIM (") + columnes.join(u',')
           + QStringLiteral(", KEY IDX_KDLIM_FINESTRA (IM_USUARIO,IM_FINESTRA)) "
                            "ENGINE = INNODB CHARACTER SET utf8mb4 COLLATE utf8mb4_spanish_ci;")
           + CRLF;
}

QString DDLEstructura(const tZ72DefTaula& taula)
{
    const tZ72DefinicioCamps& camps = taula.DefCamps;
    QString text = QStringLiteral("CREATE TABLE `") + taula.Nom + QStringLiteral("` (") + CRLF;
    QStringList claus;
    bool primer = true;
    for (int i = 0; i < camps.Count(); ++i) {
        const tZ72DefinicioCamp* camp = camps.Items(i);
        if (!camp)
            continue;
        text += (primer ? QString() : QStringLiteral(",")) + u'`' + camp->NomCamp + QStringLiteral("` ")
                + DefinicioColumna(camp->NomCamp, camp->Tipus, camp->Constraints, camp->Longitud, camp->Decimals,
                                   camp->ValorPerDefecte, false)
                + CRLF;
        primer = false;
        if (EsCampClau(camp->Constraints))
            claus << camp->NomCamp;
    }
    if (!claus.isEmpty())
        text += QStringLiteral(",PRIMARY KEY (") + claus.join(u',') + u')' + CRLF;
    // Lookup indexes of company tables: an article by supplier reference, additional code or
    // manufacturing number, the typed search by description or name, and the promotions of a
    // department (the case-insensitive collation serves the case-free comparisons).
    static const char* const indexs[][3] = {
        {"KDART", "IDX_KDART_REF_PROV", "A_REF_PROV"},
        {"KDAPE", "IDX_KDAPE_REF_PROV", "Q_REF_PROV"},
        {"KDARA", "IDX_KDARA_CODADI", "D_CODADI"},
        {"KDNFA", "IDX_KDNFA_NUMFAB", "D_NUMFAB"},
        {"KDART", "IDX_KDART_DESCRIP", "A_DESCRIP"},
        {"KDCLI", "IDX_KDCLI_EMPRESA", "C_EMPRESA"},
        {"KDPRO", "IDX_KDPRO_EMPRESA", "P_EMPRESA"},
        {"KDPRM", "IDX_KDPRM_COD_DEP", "O_COD_DEP"},
        {"KDCRM", "IDX_KDCRM_USUARIO_FECHA", "X_USUARIO,X_FECHA_I"},
        {"KDCRM", "IDX_KDCRM_USUARIO_FFIN", "X_USUARIO,X_FECHA_F,X_FECHA_I"},
    };
    for (const auto& index : indexs)
        if (taula.Nom == QLatin1String(index[0])
            && camps.IndexOf(QString::fromLatin1(index[2]).section(u',', 0, 0)) >= 0)
            text += QStringLiteral(",KEY ") + QLatin1String(index[1]) + QStringLiteral(" (") + QLatin1String(index[2])
                    + u')' + CRLF;
    text += u')' + CRLF;
    // One character set and collation for every table of every database: the company list
    // joins tables of several databases, and four-byte characters must store.
    text += QStringLiteral("ENGINE = INNODB CHARACTER SET utf8mb4 COLLATE utf8mb4_spanish_ci;") + CRLF;
    return text;
}

// The index of one party's lines newest first: the party column, the date descending, then the
// page's further order. Made (or made again, in place of an index of the same name laid out
// otherwise) only when the table has no index of that name and layout.
QString IndexLinies(const QString& nom, const QString& columnaTercer, const QStringList& ordre)
{
    QStringList segments{columnaTercer + QStringLiteral(" A"), QStringLiteral("L_FECH_DOC D")};
    QStringList definicio{columnaTercer, QStringLiteral("L_FECH_DOC DESC")};
    for (const QString& c : ordre) {
        segments << c + QStringLiteral(" A");
        definicio << c;
    }
    const QString alter = QStringLiteral("ALTER TABLE KDLIN DROP INDEX IF EXISTS ") + nom + QStringLiteral(", ADD INDEX ") + nom
                          + QStringLiteral(" (") + definicio.join(u',') + u')';
    return QStringLiteral("SET @Z72_IX = IF((SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ' ', COLLATION) ORDER BY SEQ_IN_INDEX) "
                          "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND UPPER(TABLE_NAME) = 'KDLIN' "
                          "AND INDEX_NAME = '")
           + nom + QStringLiteral("') <=> '") + segments.join(u',') + QStringLiteral("', 'DO 0', '") + alter + QStringLiteral("');")
           + CRLF + QStringLiteral("PREPARE Z72_IX FROM @Z72_IX;") + CRLF + QStringLiteral("EXECUTE Z72_IX;") + CRLF
           + QStringLiteral("DEALLOCATE PREPARE Z72_IX;") + CRLF;
}

// A statement run only when the foreign key is not there yet: company databases run their
// processes again (data upgrades), and MySQL has no "IF NOT EXISTS" for a constraint.
QString SiNoHiHaForeignKey(const QString& nomFk, QString sentencia)
{
    sentencia.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("SET @Z72_FK = IF((SELECT COUNT(*) FROM information_schema.TABLE_CONSTRAINTS "
                          "WHERE CONSTRAINT_SCHEMA = DATABASE() AND CONSTRAINT_NAME = '")
           + nomFk + QStringLiteral("') = 0, '") + sentencia + QStringLiteral("', 'DO 0');") + CRLF
           + QStringLiteral("PREPARE Z72_FK FROM @Z72_FK;") + CRLF + QStringLiteral("EXECUTE Z72_FK;") + CRLF
           + QStringLiteral("DEALLOCATE PREPARE Z72_FK;") + CRLF;
}

QString DDLForeignKeys(const tZ72DefTaula& taula)
{
    QString text;
    if (taula.ForeignKeys.isEmpty())
        return text;
    const bool empresa = taula.TipusBaseDades == tZ72BD_Empresa;
    for (const tZ72ForeignKey& fk : DescomponForeignKeys(taula.ForeignKeys)) {
        const QString nomFk = DonaNomForeignKeyMySQL(taula.Nom, fk.Camps);
        const QString sentencia = DonaSentenciaForeignKey(taula.Nom, nomFk, fk);
        text += empresa ? SiNoHiHaForeignKey(nomFk, sentencia) : sentencia + u';' + CRLF;
    }
    return text;
}

}  // namespace

QString DonaNomForeignKeyMySQL(const QString& nomTaula, const QString& campsPart)
{
    return DonaNomForeignKey(nomTaula, campsPart);
}

QString DonaDDLCrearTaulaMySQL(const tZ72DefTaula& parDefTaula, tZ72DriverElementDefs parElementsAIncloure)
{
    QString text;
    const bool processos = parElementsAIncloure.testFlag(te_edProcessos);
    const bool stock = processos && PortaProcessosEmpresaMySQL(parDefTaula);
    if (stock)
        text += DonaDDLProcedimentsEmpresaMySQL(parDefTaula.Nom);
    if (parElementsAIncloure.testFlag(te_edEstructura))
        text += DDLEstructura(parDefTaula);
    if (processos)
        text += DDLForeignKeys(parDefTaula);
    // A party's lines newest first (the customers' movements, the pre-customers' detail, the
    // suppliers' operations), in the order of the page and its key: a page is read along the index
    // with no sort, however many lines share a day. An older company's index of the same name is
    // made again this way (one statement: the party's foreign key keeps an index all along). The
    // description closes each index: the pages' incremental search by it (the first letters of a
    // description) is checked on the index entries as they are walked, so only the lines that
    // match are read from the table, not every line of the party down to the page's last match.
    if (processos && parDefTaula.TipusBaseDades == tZ72BD_Empresa && parDefTaula.Nom == QLatin1String("KDLIN")
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("L_FECH_DOC")) >= 0) {
        const QStringList cerca =
            parDefTaula.DefCamps.IndexOf(QStringLiteral("L_DESCRIP")) >= 0 ? QStringList{QStringLiteral("L_DESCRIP")} : QStringList();
        const QStringList perClau =
            QStringList{QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA")} + cerca;
        if (parDefTaula.DefCamps.IndexOf(QStringLiteral("L_NUM_CLI")) >= 0)
            text += IndexLinies(QStringLiteral("IDX_KDLIN_CLI_FECH"), QStringLiteral("L_NUM_CLI"), perClau);
        if (parDefTaula.DefCamps.IndexOf(QStringLiteral("L_NUM_PCL")) >= 0)
            text += IndexLinies(QStringLiteral("IDX_KDLIN_PCL_FECH"), QStringLiteral("L_NUM_PCL"),
                                QStringList{QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA"), QStringLiteral("L_CANAL"),
                                            QStringLiteral("L_SERIE")}
                                    + cerca);
        if (parDefTaula.DefCamps.IndexOf(QStringLiteral("L_NUM_PRO")) >= 0)
            text += IndexLinies(QStringLiteral("IDX_KDLIN_PRO_FECH"), QStringLiteral("L_NUM_PRO"), perClau);
    }
    // The last document of a channel and the number proposed after it (the key leads with the
    // series, so it does not serve an order by number across series).
    if (processos && parDefTaula.TipusBaseDades == tZ72BD_Empresa && parDefTaula.Nom == QLatin1String("KDLIN")
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("L_CANAL")) >= 0
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("L_NUM_DOC")) >= 0
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("L_SERIE")) >= 0)
        text += QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_KDLIN_CANAL_DOC ON KDLIN (L_CANAL,L_NUM_DOC,L_SERIE);") + CRLF;
    // An account's next document number in a channel and series (the highest plus one, as a new
    // consumption is numbered), the same way.
    if (processos && parDefTaula.TipusBaseDades == tZ72BD_Empresa && parDefTaula.Nom == QLatin1String("KDLIN")
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("L_CANAL")) >= 0
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("L_SERIE")) >= 0
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("L_NUM_CLI")) >= 0
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("L_NUM_ALB")) >= 0)
        text += QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_KDLIN_CLI_ALB ON KDLIN (L_CANAL,L_SERIE,L_NUM_CLI,L_NUM_ALB);") + CRLF;
    // An article's lines of a period (its stock statistics) and the lines by stock status.
    if (processos && parDefTaula.TipusBaseDades == tZ72BD_Empresa && parDefTaula.Nom == QLatin1String("KDLIN")
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("L_CODIGO")) >= 0
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("L_FECH_DOC")) >= 0
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("L_ST_STOCK")) >= 0) {
        text += QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_KDLIN_CODIGO ON KDLIN (L_CODIGO,L_FECH_DOC);") + CRLF;
        text += QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_KDLIN_ST_STOCK ON KDLIN (L_ST_STOCK);") + CRLF;
    }
    // Unpaid supplier receipts by remittance code and due date, then the grid's key (the payments
    // window's remittances page), the same way.
    if (processos && parDefTaula.TipusBaseDades == tZ72BD_Empresa && parDefTaula.Nom == QLatin1String("KDREC")) {
        const QStringList camps{QStringLiteral("R_REM_BCO"), QStringLiteral("R_VEN_REC"), QStringLiteral("R_SERIE"),
                                QStringLiteral("R_NUM_FAC"), QStringLiteral("R_LINEA"),   QStringLiteral("R_FECH_FAC"),
                                QStringLiteral("R_NUM_PRO")};
        if (std::all_of(camps.cbegin(), camps.cend(),
                        [&parDefTaula](const QString& c) { return parDefTaula.DefCamps.IndexOf(c) >= 0; }))
            text += QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_KDREC_REM_VEN ON KDREC (") + camps.join(u',')
                    + QStringLiteral(");") + CRLF;
        // A supplier's receipts by due date (the transfer file sums each row's supplier and due date).
        text += QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_KDREC_PRO_VEN ON KDREC (R_NUM_PRO,R_VEN_REC);") + CRLF;
        // The same with the paid and receipt amounts: the transfer file's sums read from the index
        // alone, not from each receipt's row in the table's own order.
        text += QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_KDREC_PRO_VEN_IMP ON KDREC (R_NUM_PRO,R_VEN_REC,R_IMP_PAG,"
                               "R_IMP_REC);")
                + CRLF;
    }
    // A user's tasks still running into a period of the agenda (started before it), the same way.
    if (processos && parDefTaula.TipusBaseDades == tZ72BD_Empresa && parDefTaula.Nom == QLatin1String("KDCRM")
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("X_USUARIO")) >= 0
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("X_FECHA_F")) >= 0
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("X_FECHA_I")) >= 0)
        text += QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_KDCRM_USUARIO_FFIN ON KDCRM (X_USUARIO,X_FECHA_F,X_FECHA_I);") + CRLF;
    if (processos && parDefTaula.TipusBaseDades == tZ72BD_Empresa
        && (parDefTaula.Nom == QLatin1String("KDCLI") || parDefTaula.Nom == QLatin1String("KDPCL"))
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("C_NUMERO")) >= 0)
        text += NumerosAlliberats(parDefTaula.Nom, QStringLiteral("C_NUMERO"));
    if (processos && parDefTaula.TipusBaseDades == tZ72BD_Empresa && parDefTaula.Nom == QLatin1String("KDPRO")
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("P_NUMERO")) >= 0)
        text += NumerosAlliberats(parDefTaula.Nom, QStringLiteral("P_NUMERO"));
    if (processos && parDefTaula.TipusBaseDades == tZ72BD_Empresa && parDefTaula.Nom == QLatin1String("KDLIN")
        && parDefTaula.DefCamps.IndexOf(QStringLiteral("L_LINEA")) >= 0)
        text += TaulaLiniesImportades(parDefTaula);
    // The cash journal's counter: the last movement number handed out, one row of a table of a
    // non-transactional engine (raised and read in one statement, outside every writer's
    // transaction). Made when missing, and moved past the journal's highest number whenever this
    // pass runs (a company from before the counter, rows carried into a rebuilt table).
    if (processos && parDefTaula.Nom == QLatin1String("KDCAJ"))
        text += QStringLiteral("CREATE TABLE IF NOT EXISTS KDCAJ_NUM (N_ID INT NOT NULL, N_ULTIM INT NOT NULL, "
                               "PRIMARY KEY (N_ID)) ENGINE=Aria;")
                + CRLF + QStringLiteral("INSERT IGNORE INTO KDCAJ_NUM (N_ID, N_ULTIM) VALUES (1, 0);") + CRLF
                + QStringLiteral("UPDATE KDCAJ_NUM SET N_ULTIM = (SELECT COALESCE(MAX(J_NUMERO),0) FROM KDCAJ) "
                                 "WHERE N_ID = 1 AND N_ULTIM < (SELECT COALESCE(MAX(J_NUMERO),0) FROM KDCAJ);")
                + CRLF;
    if (stock)
        text += DonaDDLTriggersEmpresaMySQL(parDefTaula.Nom);
    return text;
}

QString DonaCadenaDefincioCampMySQL(const QString& parNomCamp, tZ72TipusDada parTipus,
                                    tZ72Constraints parConstraints, quint16 parLongitud,
                                    quint8 parDecimals, const QVariant& parValorPerDefecte,
                                    tZ72DriverTipusDefCamp parInfo)
{
    Q_UNUSED(parInfo);
    return DefinicioColumna(parNomCamp, parTipus, parConstraints, parLongitud, parDecimals, parValorPerDefecte, true);
}

QString DonaValorConstantCampMySQL(const QVariant& parValor)
{
    return DonaLiteralSQL(parValor, [](const QDate& d) {
        return QStringLiteral("'%1-%2-%3'")
            .arg(d.year(), 4, 10, QLatin1Char('0'))
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'));
    });
}
