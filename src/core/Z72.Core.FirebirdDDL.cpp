#include "Z72.Core.FirebirdDDL.h"

#include "Z72.Core.DDL.h"

#include <QDate>

#include <algorithm>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString kCollate = QStringLiteral(" COLLATE ES_ES_CI_AI ");

const tZ72NomsTipusColumna kNomsTipus = {
    "CHAR(%1)", "NUMERIC(%1,%2)", "INTEGER", "BIGINT", "BLOB SUB_TYPE BINARY SEGMENT SIZE 20", "DATE", "TIME",
    "TIMESTAMP"};

QString TipusColumna(tZ72TipusDada tipus, quint16 longitud, quint8 decimals)
{
    return DonaTipusColumna(kNomsTipus, tipus, longitud, decimals);
}

// " DEFAULT <literal>" when the column gets a default; else nothing.
QString ClausulaDefault(tZ72TipusDada tipus, tZ72Constraints constraints, const QVariant& valor)
{
    const QVariant defecte = DonaDefaultColumna(tipus, constraints, valor);
    return defecte.isValid() ? QStringLiteral(" DEFAULT ") + DonaValorConstantCampFireBird(defecte) : QString();
}

QString ClausulaNotNull(tZ72TipusDada tipus, tZ72Constraints constraints)
{
    return EsColumnaNotNull(tipus, constraints) ? QStringLiteral(" NOT NULL") : QString();
}

QString DefinicioColumna(const tZ72DefinicioCamp& camp)
{
    QString text = camp.NomCamp + u' ' + TipusColumna(camp.Tipus, camp.Longitud, camp.Decimals)
                   + ClausulaDefault(camp.Tipus, camp.Constraints, camp.ValorPerDefecte)
                   + ClausulaNotNull(camp.Tipus, camp.Constraints);
    if (camp.Tipus == tCaracter)
        text += kCollate;
    return text;
}

QString DDLEstructura(const tZ72DefTaula& taula)
{
    const QString& nom = taula.Nom;
    const tZ72DefinicioCamps& camps = taula.DefCamps;
    QStringList columnes;
    QStringList claus;
    const tZ72DefinicioCamp* campGenerador = nullptr;
    for (int i = 0; i < camps.Count(); ++i) {
        const tZ72DefinicioCamp* camp = camps.Items(i);
        if (!camp)
            continue;
        columnes << DefinicioColumna(*camp);
        if (EsCampClau(camp->Constraints))
            claus << camp->NomCamp;
        if (camp->Constraints == tcPrimaryKeyGenerator && !campGenerador)
            campGenerador = camp;
    }

    QString text = QStringLiteral("CREATE TABLE ") + nom + QStringLiteral(" (") + columnes.join(u',');
    if (!claus.isEmpty())
        text += u',' + CRLF + QStringLiteral("CONSTRAINT PK_") + nom + CRLF + QStringLiteral("PRIMARY KEY (")
                + claus.join(u',') + u')' + CRLF;
    text += QStringLiteral(");");

    if (campGenerador) {
        const QString& f = campGenerador->NomCamp;
        const QString generador = nom + u'_' + f + QStringLiteral("_GEN");
        const QString assignacio = QStringLiteral("      NEW.") + f + QStringLiteral(" = GEN_ID(") + generador
                                   + QStringLiteral(", 1);") + CRLF;
        // The tax-register tables keep the key just given in the session so that the caller can
        // read it back after the insert.
        const QString cua = generador.mid(2);
        const bool guardaClau = cua == QLatin1String("SIIA_R_ID_GEN") || cua == QLatin1String("SIIB_R_ID_GEN");
        text += QStringLiteral("CREATE GENERATOR ") + generador + u';' + CRLF;
        text += QStringLiteral("SET TERM ^ ;") + CRLF;
        text += QStringLiteral("CREATE TRIGGER BI_") + nom + u'_' + f + QStringLiteral(" FOR ") + nom + CRLF;
        text += QStringLiteral("ACTIVE BEFORE INSERT") + CRLF;
        text += QStringLiteral("POSITION 0") + CRLF;
        text += QStringLiteral("AS") + CRLF;
        text += QStringLiteral("BEGIN") + CRLF;
        text += QStringLiteral("  IF (NEW.") + f + QStringLiteral(" IS NULL) THEN") + CRLF;
        if (guardaClau) {
            text += QStringLiteral("      BEGIN") + CRLF;
            text += assignacio;
            text += QStringLiteral("      rdb$set_context('USER_SESSION', 'q8lastinsertid', NEW.") + f
                    + QStringLiteral(");") + CRLF;
            text += QStringLiteral("      END") + CRLF;
        } else {
            text += assignacio;
        }
        text += QStringLiteral("END^") + CRLF;
        text += CRLF;
        text += QStringLiteral("SET TERM ; ^") + CRLF;
    }
    return text;
}

// Secondary indexes of the company tables, for the lookups the program makes often.
struct IndexEmpresa {
    const char* taula;
    const char* nom;
    const char* camps;
};

const IndexEmpresa kIndexsEmpresa[] = {
    {"KDLIN", "IDX_KDLIN_FECH_DOC", "L_FECH_DOC"},                 // lines of a period (reports, counts)
    {"KDLIN", "IDX_KDLIN_NUM_ALB", "L_CANAL,L_SERIE,L_NUM_ALB"},   // lines of a delivery note
    {"KDLIN", "IDX_KDLIN_CODIGO", "L_CODIGO,L_FECH_DOC"},         // an article's lines of a period (stock statistics)
    {"KDLIN", "IDX_KDLIN_ST_STOCK", "L_ST_STOCK"},                 // lines by stock status
    {"KDFAC", "IDX_KDFAC_FECH_FAC", "F_FECH_FAC"},                 // invoices of a period
    {"KDMOV", "IDX_KDMOV_USUARIO", "O_USUARIO,O_CANAL"},           // a user's pending movements
    {"KDTIK", "IDX_KDTIK_FECHA", "T_FECHA"},                       // tickets up to / between dates
    {"KDCAJ", "IDX_KDCAJ_TERMINAL", "J_TERMINAL,J_FECHA"},         // cash rows of a terminal
    {"KDCAJ", "IDX_KDCAJ_FECHA", "J_FECHA"},                       // cash rows up to a date
    {"KDARA", "IDX_KDARA_CODADI", "D_CODADI"},                     // an article by an additional code
    {"KDNFA", "IDX_KDNFA_NUMFAB", "D_NUMFAB"},                     // an article by a manufacturing number
    {"KDPRM", "IDX_KDPRM_COD_DEP", "O_COD_DEP"},                   // the promotions of a department
    {"KDCRM", "IDX_KDCRM_USUARIO_FECHA", "X_USUARIO,X_FECHA_I"},   // a user's agenda of a period
    // a user's tasks still running into a period (started before it)
    {"KDCRM", "IDX_KDCRM_USUARIO_FFIN", "X_USUARIO,X_FECHA_F,X_FECHA_I"},
    // unpaid supplier receipts by remittance code and due date, then the grid's key (the
    // payments window's remittances page reads its pages along it without a sort)
    {"KDREC", "IDX_KDREC_REM_VEN", "R_REM_BCO,R_VEN_REC,R_SERIE,R_NUM_FAC,R_LINEA,R_FECH_FAC,R_NUM_PRO"},
    // a supplier's receipts by due date (the transfer file sums each row's supplier and due date)
    {"KDREC", "IDX_KDREC_PRO_VEN", "R_NUM_PRO,R_VEN_REC"},
    // the same with the paid and receipt amounts, as on MariaDB: the transfer file's sums pass
    // over the paid receipts in the index and fetch only the unpaid ones
    {"KDREC", "IDX_KDREC_PRO_VEN_IMP", "R_NUM_PRO,R_VEN_REC,R_IMP_PAG,R_IMP_REC"},
};

// Expression indexes of the company tables: the article lookup compares supplier references
// upper-cased, and the typed search of the search window filters descriptions and names by their
// upper-cased start.
const IndexEmpresa kIndexsExpressioEmpresa[] = {
    {"KDART", "IDX_KDART_REF_PROV", "A_REF_PROV"},
    {"KDAPE", "IDX_KDAPE_REF_PROV", "Q_REF_PROV"},
    {"KDART", "IDX_KDART_DESCRIP_UP", "A_DESCRIP"},
    {"KDCLI", "IDX_KDCLI_EMPRESA_UP", "C_EMPRESA"},
    {"KDPRO", "IDX_KDPRO_EMPRESA_UP", "P_EMPRESA"},
};

// A statement run only when the named object is not in the system table yet. Company databases
// run their processes again (data upgrades), and Firebird has no "IF NOT EXISTS" for these.
QString SiNoExisteix(const QString& taulaSistema, const QString& campNom, const QString& nomObjecte,
                     QString sentencia)
{
    sentencia.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("SET TERM ^ ;") + CRLF + QStringLiteral("EXECUTE BLOCK AS") + CRLF + QStringLiteral("BEGIN") + CRLF
           + QStringLiteral("  IF (NOT EXISTS (SELECT 1 FROM ") + taulaSistema + QStringLiteral(" WHERE ") + campNom
           + QStringLiteral("='") + nomObjecte + QStringLiteral("')) THEN") + CRLF + QStringLiteral("    EXECUTE STATEMENT '")
           + sentencia + QStringLiteral("';") + CRLF + QStringLiteral("END^") + CRLF + QStringLiteral("SET TERM ; ^") + CRLF;
}

// "CREATE [DESC] INDEX ..." for a table: plain on a common database, skipped when present on a
// company database.
QString CreaIndex(const tZ72DefTaula& taula, const QString& nom, const QString& sentencia)
{
    if (taula.TipusBaseDades != tZ72BD_Empresa)
        return sentencia + CRLF;
    return SiNoExisteix(QStringLiteral("RDB$INDICES"), QStringLiteral("RDB$INDEX_NAME"), nom, sentencia.chopped(1));
}

// A descending index on a company table, made over an ascending one of the same name that an
// older company has (it served none of the newest-first reads it was made for).
QString CreaIndexDescendent(const tZ72DefTaula& taula, const QString& nom, const QString& camps)
{
    QString text;
    if (taula.TipusBaseDades == tZ72BD_Empresa)
        text += QStringLiteral("SET TERM ^ ;") + CRLF + QStringLiteral("EXECUTE BLOCK AS") + CRLF + QStringLiteral("BEGIN") + CRLF
                + QStringLiteral("  IF (EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME='") + nom
                + QStringLiteral("' AND COALESCE(RDB$INDEX_TYPE, 0) = 0)) THEN") + CRLF + QStringLiteral("    EXECUTE STATEMENT 'DROP INDEX ")
                + nom + QStringLiteral("';") + CRLF + QStringLiteral("END^") + CRLF + QStringLiteral("SET TERM ; ^") + CRLF;
    return text + CreaIndex(taula, nom, QStringLiteral("CREATE DESC INDEX ") + nom + QStringLiteral(" ON ") + taula.Nom
                                           + QStringLiteral(" (") + camps + QStringLiteral(");"));
}

// The party numbers freed since the free-number search last ran (customers, pre-customers, suppliers):
// every number a party leaves (deleted, or renumbered) is noted by a trigger in <table>_LLIURES,
// so that every free number is at or above the lowest note, and the search starts there instead
// of at the range's first number. Whenever this pass runs (a rebuilt table carries its rows
// without notes) the notes start again from a single note of 1.
QString NumerosAlliberats(const tZ72DefTaula& taula, const QString& columna)
{
    const QString notes = taula.Nom + QStringLiteral("_LLIURES");
    QString text = QStringLiteral("SET TERM ^ ;") + CRLF + QStringLiteral("EXECUTE BLOCK AS") + CRLF + QStringLiteral("BEGIN") + CRLF
                   + QStringLiteral("  IF (EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='") + notes
                   + QStringLiteral("')) THEN") + CRLF + QStringLiteral("    EXECUTE STATEMENT 'DELETE FROM ") + notes
                   + QStringLiteral("';") + CRLF + QStringLiteral("END^") + CRLF + QStringLiteral("SET TERM ; ^") + CRLF;
    text += SiNoExisteix(QStringLiteral("RDB$RELATIONS"), QStringLiteral("RDB$RELATION_NAME"), notes,
                         QStringLiteral("CREATE TABLE ") + notes
                             + QStringLiteral(" (H_ID INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL PRIMARY KEY, "
                                              "H_NUMERO INTEGER NOT NULL)"));
    text += CreaIndex(taula, QStringLiteral("IDX_") + notes,
                      QStringLiteral("CREATE INDEX IDX_") + notes + QStringLiteral(" ON ") + notes + QStringLiteral(" (H_NUMERO);"));
    text += QStringLiteral("INSERT INTO ") + notes + QStringLiteral(" (H_NUMERO) VALUES (1);") + CRLF;
    text += QStringLiteral("SET TERM ^ ;") + CRLF + QStringLiteral("CREATE OR ALTER TRIGGER ") + taula.Nom
            + QStringLiteral("_ALLIBERA FOR ") + taula.Nom + CRLF + QStringLiteral("ACTIVE AFTER UPDATE OR DELETE POSITION 0") + CRLF
            + QStringLiteral("AS") + CRLF + QStringLiteral("BEGIN") + CRLF + QStringLiteral("  IF (DELETING OR (OLD.") + columna
            + QStringLiteral(" IS DISTINCT FROM NEW.") + columna + QStringLiteral(")) THEN") + CRLF + QStringLiteral("    INSERT INTO ")
            + notes + QStringLiteral(" (H_NUMERO) VALUES (OLD.") + columna + QStringLiteral(");") + CRLF + QStringLiteral("END^") + CRLF
            + QStringLiteral("SET TERM ; ^") + CRLF;
    return text;
}

// The lines a document window took from other documents, as they were before (every standard
// field of KDLIN, nullable), per user and window, kept from the import until the document is saved
// or abandoned; made with the lines table when a company lacks it. The columns of the lines' user
// fields, which come and go with the company's design, are added by the document window.
QString TaulaLiniesImportades(const tZ72DefTaula& taula)
{
    QStringList columnes{QStringLiteral("IM_USUARIO CHAR(40) NOT NULL") + kCollate.trimmed().prepend(u' '),
                         QStringLiteral("IM_FINESTRA CHAR(60) NOT NULL") + kCollate.trimmed().prepend(u' '),
                         QStringLiteral("IM_BORRADO CHAR(1)") + kCollate.trimmed().prepend(u' ')};
    const tZ72DefinicioCamps& camps = taula.DefCamps;
    const int n = camps.NumCampsNoExtra > 0 ? std::min(camps.NumCampsNoExtra, camps.Count()) : camps.Count();
    for (int i = 0; i < n; ++i)
        if (const tZ72DefinicioCamp* camp = camps.Items(i); camp && camp->Tipus != tMemorandum)
            columnes << camp->NomCamp + u' ' + TipusColumna(camp->Tipus, camp->Longitud, camp->Decimals)
                            + (camp->Tipus == tCaracter ? kCollate.trimmed().prepend(u' ') : QString());
    QString text = SiNoExisteix(QStringLiteral("RDB$RELATIONS"), QStringLiteral("RDB$RELATION_NAME"), QStringLiteral("KDLIM"),
                                QStringLiteral("CREATE TABLE KDLIM (") + columnes.join(QStringLiteral(", ")) + u')');
    text += CreaIndex(taula, QStringLiteral("IDX_KDLIM_FINESTRA"),
                      QStringLiteral("CREATE INDEX IDX_KDLIM_FINESTRA ON KDLIM (IM_USUARIO, IM_FINESTRA);"));
    return text;
}

// The cash journal's counter: the last movement number handed out, a sequence outside every
// writer's transaction. Made when missing, and moved past the journal's highest number whenever
// this pass runs (a company from before the counter, rows carried into a rebuilt table).
QString ComptadorCaixa()
{
    return SiNoExisteix(QStringLiteral("RDB$GENERATORS"), QStringLiteral("RDB$GENERATOR_NAME"), QStringLiteral("KDCAJ_NUM"),
                        QStringLiteral("CREATE SEQUENCE KDCAJ_NUM"))
           + QStringLiteral("SET TERM ^ ;") + CRLF + QStringLiteral("EXECUTE BLOCK AS") + CRLF
           + QStringLiteral("DECLARE m BIGINT;") + CRLF + QStringLiteral("DECLARE g BIGINT;") + CRLF + QStringLiteral("BEGIN")
           + CRLF + QStringLiteral("  SELECT COALESCE(MAX(J_NUMERO),0) FROM KDCAJ INTO :m;") + CRLF
           + QStringLiteral("  g = GEN_ID(KDCAJ_NUM, 0);") + CRLF
           + QStringLiteral("  IF (m > g) THEN g = GEN_ID(KDCAJ_NUM, m - g);") + CRLF + QStringLiteral("END^") + CRLF
           + QStringLiteral("SET TERM ; ^") + CRLF;
}

QString DDLProcessos(const tZ72DefTaula& taula)
{
    const QString& nom = taula.Nom;
    const bool empresa = taula.TipusBaseDades == tZ72BD_Empresa;
    QString text;
    if (!taula.ForeignKeys.isEmpty())
        for (const tZ72ForeignKey& fk : DescomponForeignKeys(taula.ForeignKeys)) {
            const QString nomFk = DonaNomForeignKeyFireBird(nom, fk.Camps);
            const QString sentencia = DonaSentenciaForeignKey(nom, nomFk, fk);
            if (empresa)
                text += SiNoExisteix(QStringLiteral("RDB$RELATION_CONSTRAINTS"), QStringLiteral("RDB$CONSTRAINT_NAME"),
                                     nomFk, sentencia);
            else
                text += sentencia + u';' + CRLF;
        }

    if (nom == QLatin1String("SPOOLER"))
        text += CreaIndex(taula, QStringLiteral("SPOOLER_IDX2"),
                          QStringLiteral("CREATE INDEX SPOOLER_IDX2 ON SPOOLER (S_ESTADO,S_DIAHORAO,S_ID);"));
    if (nom == QLatin1String("KDLIN"))
        text += CreaIndex(taula, QStringLiteral("KDLIN_IDX2"),
                          QStringLiteral("CREATE DESC INDEX KDLIN_IDX2 ON KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA);"));
    // A party's lines, newest first (the customers' movements, the pre-customers' detail, the
    // suppliers' operations): the page reads its date bound through these indexes (Firebird walks
    // an index backwards only when it is descending).
    if (empresa && nom == QLatin1String("KDLIN") && TeCamps(taula, {QStringLiteral("L_NUM_CLI"), QStringLiteral("L_FECH_DOC")}))
        text += CreaIndex(taula, QStringLiteral("IDX_KDLIN_CLI_FECH"),
                          QStringLiteral("CREATE DESC INDEX IDX_KDLIN_CLI_FECH ON KDLIN (L_NUM_CLI, L_FECH_DOC);"));
    if (empresa && nom == QLatin1String("KDLIN") && TeCamps(taula, {QStringLiteral("L_NUM_PCL"), QStringLiteral("L_FECH_DOC")}))
        text += CreaIndexDescendent(taula, QStringLiteral("IDX_KDLIN_PCL_FECH"), QStringLiteral("L_NUM_PCL, L_FECH_DOC"));
    if (empresa && nom == QLatin1String("KDLIN") && TeCamps(taula, {QStringLiteral("L_NUM_PRO"), QStringLiteral("L_FECH_DOC")}))
        text += CreaIndexDescendent(taula, QStringLiteral("IDX_KDLIN_PRO_FECH"), QStringLiteral("L_NUM_PRO, L_FECH_DOC"));
    // The last document of a channel (the document window's End on an empty header, and the
    // number proposed after the highest of a channel) and the last invoice of a series: Firebird
    // reads a maximum, and walks an order backwards, through a descending index only.
    if (empresa && nom == QLatin1String("KDLIN")
        && TeCamps(taula, {QStringLiteral("L_CANAL"), QStringLiteral("L_NUM_DOC"), QStringLiteral("L_SERIE")}))
        text += CreaIndex(taula, QStringLiteral("IDX_KDLIN_CANAL_DOC"),
                          QStringLiteral("CREATE DESC INDEX IDX_KDLIN_CANAL_DOC ON KDLIN (L_CANAL, L_NUM_DOC, L_SERIE);"));
    // An account's next document number in a channel and series (the highest plus one, as a new
    // consumption is numbered): its maximum read through a descending index.
    if (empresa && nom == QLatin1String("KDLIN")
        && TeCamps(taula, {QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_CLI"),
                           QStringLiteral("L_NUM_ALB")}))
        text += CreaIndex(taula, QStringLiteral("IDX_KDLIN_CLI_ALB"),
                          QStringLiteral("CREATE DESC INDEX IDX_KDLIN_CLI_ALB ON KDLIN (L_CANAL, L_SERIE, L_NUM_CLI, L_NUM_ALB);"));
    if (empresa && nom == QLatin1String("KDFAC")
        && TeCamps(taula, {QStringLiteral("F_CANAL"), QStringLiteral("F_SERIE"), QStringLiteral("F_NUM_FAC")}))
        text += CreaIndex(taula, QStringLiteral("IDX_KDFAC_SERIE_DESC"),
                          QStringLiteral("CREATE DESC INDEX IDX_KDFAC_SERIE_DESC ON KDFAC (F_CANAL, F_SERIE, F_NUM_FAC);"));
    // A new customer's number is MAX(C_NUMERO)+1 while it is within the limit: read through a
    // descending index, not along the whole key.
    if (empresa && nom == QLatin1String("KDCLI") && TeCamps(taula, {QStringLiteral("C_NUMERO")}))
        text += CreaIndex(taula, QStringLiteral("IDX_KDCLI_NUMERO_DESC"),
                          QStringLiteral("CREATE DESC INDEX IDX_KDCLI_NUMERO_DESC ON KDCLI (C_NUMERO);"));
    if (empresa && (nom == QLatin1String("KDCLI") || nom == QLatin1String("KDPCL")) && TeCamps(taula, {QStringLiteral("C_NUMERO")}))
        text += NumerosAlliberats(taula, QStringLiteral("C_NUMERO"));
    if (empresa && nom == QLatin1String("KDPRO") && TeCamps(taula, {QStringLiteral("P_NUMERO")}))
        text += NumerosAlliberats(taula, QStringLiteral("P_NUMERO"));
    if (empresa && nom == QLatin1String("KDLIN")
        && TeCamps(taula, {QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA")}))
        text += TaulaLiniesImportades(taula);
    // The next cash movement number is MAX(J_NUMERO)+1: Firebird reads a maximum through a
    // descending index only, and without one it reads the whole journal for every movement.
    if (nom == QLatin1String("KDCAJ"))
        text += CreaIndex(taula, QStringLiteral("KDCAJ_IDX2"), QStringLiteral("CREATE DESC INDEX KDCAJ_IDX2 ON KDCAJ (J_NUMERO);"));
    if (nom == QLatin1String("KDCAJ"))
        text += ComptadorCaixa();
    if (empresa)
        for (const IndexEmpresa& index : kIndexsEmpresa)
            if (nom == QLatin1String(index.taula) && TeCamps(taula, QString::fromLatin1(index.camps).split(u',')))
                text += CreaIndex(taula, QLatin1String(index.nom),
                                  QStringLiteral("CREATE INDEX ") + QLatin1String(index.nom) + QStringLiteral(" ON ") + nom
                                      + QStringLiteral(" (") + QLatin1String(index.camps) + QStringLiteral(");"));
    if (empresa)
        for (const IndexEmpresa& index : kIndexsExpressioEmpresa)
            if (nom == QLatin1String(index.taula) && TeCamps(taula, {QLatin1String(index.camps)}))
                text += CreaIndex(taula, QLatin1String(index.nom),
                                  QStringLiteral("CREATE INDEX ") + QLatin1String(index.nom) + QStringLiteral(" ON ") + nom
                                      + QStringLiteral(" COMPUTED BY (UPPER(") + QLatin1String(index.camps)
                                      + QStringLiteral("));"));
    if (empresa && PortaProcessosEmpresaFireBird(taula))
        text += DonaDDLProcessosEmpresaFireBird(nom);
    // Firebird keeps an index's selectivity as it was when the index was made or last measured:
    // made on the empty table of a new company it stays nil however many lines come, and the
    // optimizer then reads a party's page through its foreign key or the date (all its lines, or
    // a third of the table, sorted) instead of along the party's own index. Every pass measures
    // the lines' indexes again over the lines the company has by then.
    if (empresa && nom == QLatin1String("KDLIN"))
        text += QStringLiteral("SET TERM ^ ;") + CRLF + QStringLiteral("EXECUTE BLOCK AS") + CRLF
                + QStringLiteral("  DECLARE NOM VARCHAR(63);") + CRLF + QStringLiteral("BEGIN") + CRLF
                + QStringLiteral("  FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME='KDLIN' "
                                 "AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0 INTO :NOM DO")
                + CRLF + QStringLiteral("    EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || NOM || '\"';") + CRLF
                + QStringLiteral("END^") + CRLF + QStringLiteral("SET TERM ; ^") + CRLF;
    return text;
}

}  // namespace

QString DonaNomForeignKeyFireBird(const QString& nomTaula, const QString& campsPart)
{
    return DonaNomForeignKey(nomTaula + u'_', campsPart);
}

QString DonaDDLCrearTaulaFireBird(const tZ72DefTaula& parDefTaula, tZ72DriverElementDefs parElementsAIncloure)
{
    QString text;
    if (parElementsAIncloure.testFlag(te_edEstructura))
        text += DDLEstructura(parDefTaula);
    if (parElementsAIncloure.testFlag(te_edProcessos))
        text += DDLProcessos(parDefTaula);
    return text;
}

QString DonaCadenaDefincioCampFireBird(const QString& parNomCamp, tZ72TipusDada parTipus,
                                       tZ72Constraints parConstraints, quint16 parLongitud,
                                       quint8 parDecimals, const QVariant& parValorPerDefecte,
                                       tZ72DriverTipusDefCamp parInfo)
{
    Q_UNUSED(parNomCamp);
    QString text = TipusColumna(parTipus, parLongitud, parDecimals);
    const bool nomesDefault = parInfo == tZ72DriverTipusDefCamp(te_tdc_Default);
    if (parInfo.testFlag(te_tdc_Default)) {
        if (nomesDefault)
            text.clear();
        text += ClausulaDefault(parTipus, parConstraints, parValorPerDefecte);
        if (nomesDefault)
            return text;
    }
    text += ClausulaNotNull(parTipus, parConstraints);
    if (parTipus == tCaracter && parInfo.testFlag(te_tdc_Collate))
        text += kCollate;
    return text;
}

QString DonaValorConstantCampFireBird(const QVariant& parValor)
{
    return DonaLiteralSQL(parValor, [](const QDate& d) {
        return QStringLiteral("'%1/%2/%3'")
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'))
            .arg(d.year(), 4, 10, QLatin1Char('0'));
    });
}
