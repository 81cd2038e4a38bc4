#include "Z72.Core.MySQLDDL.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QDateTime>

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr int kLongitudNomForeignKey = 31;

bool SenseValor(const QVariant& v)
{
    return !v.isValid() || EsVariantNull(v);
}

QString TipusColumna(const QString& nomCamp, tZ72TipusDada tipus, quint16 longitud, quint8 decimals, bool memoText)
{
    const QString decimal = QStringLiteral("DECIMAL(%1,%2)").arg(longitud).arg(decimals);
    switch (tipus) {
    case tCaracter:
        return QStringLiteral("VARCHAR(%1)").arg(longitud);
    case tNumeric:
    case tNumericPositiu:
        if (decimals > 0)
            return decimal;
        return longitud < 10 ? QStringLiteral("INT") : QStringLiteral("BIGINT");
    case tMoneda:
        return decimal;
    case tSubcompte:
        return QStringLiteral("INT");
    case tMemorandum:
        return memoText && nomCamp == QLatin1String("P_NOMBRES") ? QStringLiteral("LONGTEXT") : QStringLiteral("LONGBLOB");
    case tData:
        return QStringLiteral("DATE");
    case tHora:
        return QStringLiteral("TIME");
    case tDataHora:
        return QStringLiteral("DATETIME");
    case tBoolea:
        break;
    }
    throw Exception(QStringLiteral("Falta caso de tipo"));
}

// Type, NOT NULL, AUTO_INCREMENT and DEFAULT, in that order.
QString DefinicioColumna(const QString& nomCamp, tZ72TipusDada tipus, tZ72Constraints constraints, quint16 longitud,
                         quint8 decimals, const QVariant& valor, bool memoText)
{
    QString text = TipusColumna(nomCamp, tipus, longitud, decimals, memoText);
    if (constraints == tcNormal && EsTipusDadaNumeric(tipus))
        text += QStringLiteral(" NOT NULL");
    if (constraints == tcPrimaryKeyGenerator)
        text += QStringLiteral(" NOT NULL AUTO_INCREMENT ");
    if (constraints == tcNormal && tipus == tCaracter && SenseValor(valor))
        text += QStringLiteral(" DEFAULT ") + DonaValorConstantCampMySQL(QString());
    if ((constraints == tcNormal || constraints == tcAdmetNull) && !SenseValor(valor) && tipus != tMemorandum)
        text += QStringLiteral(" DEFAULT ") + DonaValorConstantCampMySQL(valor);
    return text;
}

bool EsClau(tZ72Constraints constraints)
{
    return constraints == tcPrimarykey || constraints == tcPrimaryKeyGenerator;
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
        if (EsClau(camp->Constraints))
            claus << camp->NomCamp;
    }
    if (!claus.isEmpty())
        text += QStringLiteral(",PRIMARY KEY (") + claus.join(u',') + u')' + CRLF;
    text += u')' + CRLF;
    // One character set and collation for every table of every database: the company list
    // joins tables of several databases, and four-byte characters must store.
    text += QStringLiteral("ENGINE = INNODB CHARACTER SET utf8mb4 COLLATE utf8mb4_spanish_ci;") + CRLF;
    return text;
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
        QString camps = fk.Camps;
        QString referencia = fk.Referencia;
        const QString nomFk = DonaNomForeignKeyMySQL(taula.Nom, fk.Camps);
        QString sentencia = QStringLiteral("ALTER TABLE ") + taula.Nom + CRLF;
        sentencia += QStringLiteral("ADD CONSTRAINT ") + nomFk + CRLF;
        sentencia += QStringLiteral("FOREIGN KEY (") + camps.replace(u';', u',') + u')' + CRLF;
        sentencia += QStringLiteral("REFERENCES ") + referencia.replace(u';', u',') + CRLF;
        sentencia += (fk.Cascada ? QStringLiteral("ON DELETE CASCADE") : QStringLiteral("ON DELETE NO ACTION")) + CRLF;
        sentencia += QStringLiteral("ON UPDATE CASCADE");
        text += empresa ? SiNoHiHaForeignKey(nomFk, sentencia) : sentencia + u';' + CRLF;
    }
    return text;
}

}  // namespace

QString DonaNomForeignKeyMySQL(const QString& nomTaula, const QString& campsPart)
{
    QString camps = campsPart;
    camps.replace(u';', u'_');
    return (QStringLiteral("FOREIGN_KEY_") + nomTaula + camps).left(kLongitudNomForeignKey);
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
    if (SenseValor(parValor))
        return QStringLiteral("NULL");
    const int type = parValor.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        const QDate d = type == QMetaType::QDate ? parValor.toDate() : parValor.toDateTime().date();
        return QStringLiteral("'%1-%2-%3'")
            .arg(d.year(), 4, 10, QLatin1Char('0'))
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'));
    }
    if (type == QMetaType::QString || type == QMetaType::QChar)
        return dal::QuoteString(parValor.toString());
    if (parValor.metaType() == QMetaType::fromType<Money>())
        return MonedaATextAmbPunt(parValor.value<Money>());
    if (type == QMetaType::Double || type == QMetaType::Float)
        return QString::number(qRound64(parValor.toDouble()));
    if (type == QMetaType::Bool)
        return parValor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(parValor.toLongLong());
}
