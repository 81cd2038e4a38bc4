/*
 * Builds the parts of table scripts that do not depend on the engine. A driver passes in what
 * differs, its column type names and its way of writing a date, and gets back column types,
 * defaults, literals and foreign-key statements as text. The functions keep no state and open no
 * connection, so they can be called in any order. The scripts use CRLF line ends, and field lists
 * arrive separated by ";".
 */
#include "Z72.Core.DDL.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr int kLongitudNomForeignKey = 31;

}  // namespace

bool EsSenseValorDDL(const QVariant& parValor)
{
    return !parValor.isValid() || EsVariantNull(parValor);
}

bool EsCampClau(tZ72Constraints parConstraints)
{
    return parConstraints == tcPrimarykey || parConstraints == tcPrimaryKeyGenerator;
}

// The memo test comes first, so even a key field of that type stays nullable. Outside the key only
// numeric fields with tcNormal are NOT NULL; a numeric field with another constraint accepts NULL.
bool EsColumnaNotNull(tZ72TipusDada parTipus, tZ72Constraints parConstraints)
{
    if (parTipus == tMemorandum)
        return false;
    return EsCampClau(parConstraints) || (parConstraints == tcNormal && EsTipusDadaNumeric(parTipus));
}

QVariant DonaDefaultColumna(tZ72TipusDada parTipus, tZ72Constraints parConstraints,
                            const QVariant& parValorPerDefecte)
{
    // Without a value of its own, a plain text field still gets the empty text, while a number or
    // a date gets no default. Key and memo fields are ruled out afterwards, even when a value was
    // given.
    if (EsSenseValorDDL(parValorPerDefecte))
        return parConstraints == tcNormal && parTipus == tCaracter ? QVariant(QString()) : QVariant();
    if (EsCampClau(parConstraints) || parTipus == tMemorandum)
        return QVariant();
    return parValorPerDefecte;
}

QString DonaTipusColumna(const tZ72NomsTipusColumna& parNoms, tZ72TipusDada parTipus, quint16 parLongitud,
                         quint8 parDecimals)
{
    // Built before the switch because two cases share it: numbers with decimals, and money, which
    // uses it even with 0 decimals.
    const QString decimal = QString::fromLatin1(parNoms.Decimal).arg(parLongitud).arg(parDecimals);
    switch (parTipus) {
    case tCaracter:
        return QString::fromLatin1(parNoms.Caracter).arg(parLongitud);
    case tNumeric:
    case tNumericPositiu:
        if (parDecimals > 0)
            return decimal;
        // Nine digits reach at most 999,999,999, which fits in 32 bits, whose signed limit is
        // 2,147,483,647; ten digits may not. So length 9 takes Enter and length 10 EnterLlarg.
        return QString::fromLatin1(parLongitud < 10 ? parNoms.Enter : parNoms.EnterLlarg);
    case tMoneda:
        return decimal;
    case tSubcompte:
        return QString::fromLatin1(parNoms.Enter);
    case tMemorandum:
        return QString::fromLatin1(parNoms.Memo);
    case tData:
        return QString::fromLatin1(parNoms.Data);
    case tHora:
        return QString::fromLatin1(parNoms.Hora);
    case tDataHora:
        return QString::fromLatin1(parNoms.DataHora);
    case tBoolea:
        // Leaves the switch for the exception below, as does any value outside the listed cases,
        // so an unsupported type stops the script.
        break;
    }
    throw Exception(QStringLiteral("Falta caso de tipo"));
}

QString DonaLiteralSQL(const QVariant& parValor, QString (*parLiteralData)(const QDate&))
{
    if (EsSenseValorDDL(parValor))
        return QStringLiteral("NULL");
    const int type = parValor.metaType().id();
    // Only the day reaches the literal: a date-time loses its time before parLiteralData gets it.
    if (type == QMetaType::QDate || type == QMetaType::QDateTime)
        return parLiteralData(type == QMetaType::QDate ? parValor.toDate() : parValor.toDateTime().date());
    if (type == QMetaType::QString || type == QMetaType::QChar)
        return dal::QuoteString(parValor.toString());
    // Compared through fromType because Money is not a built-in Qt type and has no constant such
    // as QMetaType::Double to test.
    if (parValor.metaType() == QMetaType::fromType<Money>())
        return MonedaATextAmbPunt(parValor.value<Money>());
    if (type == QMetaType::Double || type == QMetaType::Float) {
        // The shortest text that reads back as the same number: 0.21 stays 0.21.
        const double d = parValor.toDouble();
        // SQL has no plain numeric literal for infinity or NaN, so they become NULL. The 'f'
        // format below avoids exponents: 1e-7 is written 0.0000001.
        if (!std::isfinite(d))
            return QStringLiteral("NULL");
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    if (type == QMetaType::Bool)
        return parValor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(parValor.toLongLong());
}

QString DonaNomForeignKey(const QString& parArrel, const QString& campsPart)
{
    QString camps = campsPart;
    camps.replace(u';', u'_');
    // The fixed start takes 12 of the 31 characters, which leaves 19 for parArrel and the fields.
    // "KDMOV" with "O_SERIE;O_CODIGO" would need 33, so the result is
    // FOREIGN_KEY_KDMOVO_SERIE_O_CODI.
    return (QStringLiteral("FOREIGN_KEY_") + parArrel + camps).left(kLongitudNomForeignKey);
}

QString DonaSentenciaForeignKey(const QString& parNomTaula, const QString& parNomFk, const tZ72ForeignKey& parFk)
{
    // Copies, because replace changes the string in place and parFk must stay as it is. The fields
    // "F_CANAL;F_NUM_CLI" become "F_CANAL,F_NUM_CLI". Cascada governs deletes only; updates
    // cascade in both cases.
    QString camps = parFk.Camps;
    QString referencia = parFk.Referencia;
    QString sentencia = QStringLiteral("ALTER TABLE ") + parNomTaula + CRLF;
    sentencia += QStringLiteral("ADD CONSTRAINT ") + parNomFk + CRLF;
    sentencia += QStringLiteral("FOREIGN KEY (") + camps.replace(u';', u',') + u')' + CRLF;
    sentencia += QStringLiteral("REFERENCES ") + referencia.replace(u';', u',') + CRLF;
    sentencia += (parFk.Cascada ? QStringLiteral("ON DELETE CASCADE") : QStringLiteral("ON DELETE NO ACTION")) + CRLF;
    sentencia += QStringLiteral("ON UPDATE CASCADE");
    return sentencia;
}

// Stops at the first field missing from the table; an empty list gives true.
bool TeCamps(const tZ72DefTaula& parTaula, const QStringList& parCamps)
{
    for (const QString& camp : parCamps)
        if (parTaula.DefCamps.IndexOf(camp) < 0)
            return false;
    return true;
}

bool PortaObjectesStock(const tZ72DefTaula& parDefTaula)
{
    const QString& nom = parDefTaula.Nom;
    // Names are compared exactly, capitals included. These lists must follow the SQL of the stock
    // objects: a column used there but absent here would let a table through that lacks it.
    if (nom == QLatin1String("KDSMA"))
        return TeCamps(parDefTaula, {"Y_CODIGO", "Y_ALMACEN", "Y_EXISTEN", "Y_EX_INICI", "Y_ENT_ANU", "Y_SAL_ANU"});
    if (nom == QLatin1String("KDFAC"))
        return TeCamps(parDefTaula, {"F_CANAL", "F_NUM_CLI", "F_NUM_PRO", "F_B_IMPO1", "F_B_IMPO2", "F_B_IMPO3",
                                     "F_IMP_BEN"});
    if (nom == QLatin1String("KDMOV"))
        return TeCamps(parDefTaula, {"O_CANAL", "O_SERIE", "O_CODIGO", "O_FECH_DOC", "O_ALMACEN_E", "O_ALMACEN_S",
                                     "O_PARTIDA", "O_ST_STOCK", "O_CANTIDAD", "O_CAJAS"});
    if (nom == QLatin1String("KDTIK"))
        return TeCamps(parDefTaula, {"T_CODIGO", "T_FECHA", "T_CANTIDAD", "T_ACUMULAD"});
    return false;
}

// The text must hold bare line feeds: a CRLF already in it would become CR CR LF.
QString AmbCRLF(const char* parText)
{
    QString t = QString::fromLatin1(parText);
    t.replace(u'\n', CRLF);
    return t;
}

QString DonaColumnesMes(const char* parPrefix, const char* parIncrement)
{
    QString text;
    for (int mes = 1; mes <= 12; ++mes) {
        // The column name pads the month to two digits, while the increment receives it unpadded.
        // For month 3, prefix "A_SAL_M" and increment "+%1" give "A_SAL_M03=A_SAL_M03+3,". Month
        // 12 ends without a comma, so the list can close a SET clause.
        const QString col = QLatin1String(parPrefix) + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
        text += QStringLiteral("      ") + col + u'=' + col + QString::fromLatin1(parIncrement).arg(mes)
                + (mes < 12 ? QStringLiteral(",") : QString()) + CRLF;
    }
    return text;
}
