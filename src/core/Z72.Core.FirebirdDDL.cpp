#include "Z72.Core.FirebirdDDL.h"

#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QDateTime>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString kCollate = QStringLiteral(" COLLATE ES_ES_CI_AI ");
constexpr int kLongitudIdentificador = 31;

bool SenseValor(const QVariant& v)
{
    return !v.isValid() || EsVariantNull(v);
}

bool EsClau(tZ72Constraints constraints)
{
    return constraints == tcPrimarykey || constraints == tcPrimaryKeyGenerator;
}

QString TipusColumna(tZ72TipusDada tipus, quint16 longitud, quint8 decimals)
{
    const QString numeric = QStringLiteral("NUMERIC(%1,%2)").arg(longitud).arg(decimals);
    switch (tipus) {
    case tCaracter:
        return QStringLiteral("CHAR(%1)").arg(longitud);
    case tNumeric:
    case tNumericPositiu:
        if (decimals > 0)
            return numeric;
        return longitud < 10 ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT");
    case tMoneda:
        return numeric;
    case tSubcompte:
        return QStringLiteral("INTEGER");
    case tMemorandum:
        return QStringLiteral("BLOB SUB_TYPE BINARY SEGMENT SIZE 20");
    case tData:
        return QStringLiteral("DATE");
    case tHora:
        return QStringLiteral("TIME");
    case tDataHora:
        return QStringLiteral("TIMESTAMP");
    case tBoolea:
        break;
    }
    throw Exception(QStringLiteral("Falta caso de tipo"));
}

// " DEFAULT <literal>" for a non-key, non-memo field with a default; "''" for a plain text
// field without one; else nothing.
QString ClausulaDefault(tZ72TipusDada tipus, tZ72Constraints constraints, const QVariant& valor)
{
    if (!EsClau(constraints) && !SenseValor(valor) && tipus != tMemorandum)
        return QStringLiteral(" DEFAULT ") + DonaValorConstantCampFireBird(valor);
    if (constraints == tcNormal && tipus == tCaracter && SenseValor(valor))
        return QStringLiteral(" DEFAULT ''");
    return QString();
}

QString ClausulaNotNull(tZ72TipusDada tipus, tZ72Constraints constraints)
{
    if (tipus == tMemorandum)
        return QString();
    if (EsClau(constraints) || (constraints == tcNormal && EsTipusDadaNumeric(tipus)))
        return QStringLiteral(" NOT NULL");
    return QString();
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
        if (EsClau(camp->Constraints))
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
    {"KDFAC", "IDX_KDFAC_FECH_FAC", "F_FECH_FAC"},                 // invoices of a period
    {"KDMOV", "IDX_KDMOV_USUARIO", "O_USUARIO,O_CANAL"},           // a user's pending movements
    {"KDTIK", "IDX_KDTIK_FECHA", "T_FECHA"},                       // tickets up to / between dates
    {"KDCAJ", "IDX_KDCAJ_TERMINAL", "J_TERMINAL,J_FECHA"},         // cash rows of a terminal
    {"KDCAJ", "IDX_KDCAJ_FECHA", "J_FECHA"},                       // cash rows up to a date
};

// Whether the table defines every field of a list separated by ",".
bool TeCamps(const tZ72DefTaula& taula, const QString& camps)
{
    for (const QString& camp : camps.split(u','))
        if (taula.DefCamps.IndexOf(camp) < 0)
            return false;
    return true;
}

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

QString DDLProcessos(const tZ72DefTaula& taula)
{
    const QString& nom = taula.Nom;
    const bool empresa = taula.TipusBaseDades == tZ72BD_Empresa;
    QString text;
    if (!taula.ForeignKeys.isEmpty())
        for (const tZ72ForeignKey& fk : DescomponForeignKeys(taula.ForeignKeys)) {
            QString camps = fk.Camps;
            QString referencia = fk.Referencia;
            const QString nomFk = DonaNomForeignKeyFireBird(nom, fk.Camps);
            QString sentencia = QStringLiteral("ALTER TABLE ") + nom + CRLF;
            sentencia += QStringLiteral("ADD CONSTRAINT ") + nomFk + CRLF;
            sentencia += QStringLiteral("FOREIGN KEY (") + camps.replace(u';', u',') + u')' + CRLF;
            sentencia += QStringLiteral("REFERENCES ") + referencia.replace(u';', u',') + CRLF;
            sentencia += (fk.Cascada ? QStringLiteral("ON DELETE CASCADE") : QStringLiteral("ON DELETE NO ACTION")) + CRLF;
            sentencia += QStringLiteral("ON UPDATE CASCADE");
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
    if (empresa)
        for (const IndexEmpresa& index : kIndexsEmpresa)
            if (nom == QLatin1String(index.taula) && TeCamps(taula, QLatin1String(index.camps)))
                text += CreaIndex(taula, QLatin1String(index.nom),
                                  QStringLiteral("CREATE INDEX ") + QLatin1String(index.nom) + QStringLiteral(" ON ") + nom
                                      + QStringLiteral(" (") + QLatin1String(index.camps) + QStringLiteral(");"));
    if (empresa && PortaProcessosEmpresaFireBird(taula))
        text += DonaDDLProcessosEmpresaFireBird(nom);
    return text;
}

}  // namespace

QString DonaNomForeignKeyFireBird(const QString& nomTaula, const QString& campsPart)
{
    QString camps = campsPart;
    camps.replace(u';', u'_');
    return (QStringLiteral("FOREIGN_KEY_") + nomTaula + u'_' + camps).left(kLongitudIdentificador);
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
    if (SenseValor(parValor))
        return QStringLiteral("NULL");
    const int type = parValor.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        const QDate d = type == QMetaType::QDate ? parValor.toDate() : parValor.toDateTime().date();
        return QStringLiteral("'%1/%2/%3'")
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'))
            .arg(d.year(), 4, 10, QLatin1Char('0'));
    }
    if (type == QMetaType::QString || type == QMetaType::QChar) {
        QString text = parValor.toString();
        text.replace(u'\'', QStringLiteral("''"));
        return u'\'' + text + u'\'';
    }
    if (parValor.metaType() == QMetaType::fromType<Money>())
        return MonedaATextAmbPunt(parValor.value<Money>());
    if (type == QMetaType::Double || type == QMetaType::Float)
        return QString::number(qRound64(parValor.toDouble()));
    if (type == QMetaType::Bool)
        return parValor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(parValor.toLongLong());
}
