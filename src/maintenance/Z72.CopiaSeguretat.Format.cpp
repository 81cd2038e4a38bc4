/*
 * Turns database tables into comma-separated text in code page 1252 and reads that text back. On
 * the writing side the catalogue of Firebird or MySQL is reduced to one common column form, from
 * which CreaStreamEstructuraTaula makes a structure line for each column, plus type words and
 * names in the same order; ExportaDadesTaula then writes the rows from two such parallel lists. On
 * the reading side LlegeixEstructura rebuilds the columns, and the reader is driven row by row:
 * IniciFila, LlegeixCamp and ConverteixCamp for each column, then AcabaFila. Both sides share
 * conventions that must change together: the type words, NUL for null, doubled quotes and empty
 * text for zero.
 */
#include "Z72.CopiaSeguretat.Format.h"

#include <optional>

#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cerrno>
#include <iconv.h>

namespace {

const QByteArray CRLF = QByteArrayLiteral("\r\n");
// Serves both directions: the size at which Afegeix empties its buffer, and the block
// LlegeixCaracter asks of the device.
constexpr int kMidaBuffer = 16384;

// One iconv conversion of the whole input; false on a character the target cannot hold.
bool Converteix(const char* parDesti, const char* parOrigen, const QByteArray& parEntrada, QByteArray& parSortida,
                qsizetype* parPosicioDolenta)
{
    parSortida.clear();
    iconv_t cd = iconv_open(parDesti, parOrigen);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw Exception(QStringLiteral("No se puede convertir el texto a la página de códigos 1252."));
    // iconv wants a pointer to non-const input and moves it along, so it works on a copy and the
    // caller's bytes stay as they were.
    QByteArray entrada = parEntrada;
    char* in = entrada.data();
    size_t inLeft = size_t(entrada.size());
    // One byte of 1252 becomes at most three bytes of UTF-8, and the other direction never grows,
    // so four times the input leaves room to spare. That is why the loop treats every failure as a
    // bad character and not as a full output.
    parSortida.resize(entrada.size() * 4 + 16);
    char* out = parSortida.data();
    size_t outLeft = size_t(parSortida.size());
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == size_t(-1)) {
            // iconv leaves the input pointer at the start of the sequence it refused, so the
            // distance from the beginning is the byte offset of the bad character.
            if (parPosicioDolenta)
                *parPosicioDolenta = in - entrada.data();
            ok = false;
            break;
        }
    }
    // outLeft counts the bytes not used. After a failure the output still holds what was converted
    // before the bad character.
    parSortida.resize(parSortida.size() - qsizetype(outLeft));
    iconv_close(cd);
    return ok;
}

QString Trim(const QString& s) { return s.trimmed(); }

// Money as plain text: "." decimal mark, no thousands, no trailing zero decimals.
QByteArray TextMoney(const Money& m)
{
    const qint64 u = m.units();
    const bool negatiu = u < 0;
    // The magnitude is taken in unsigned arithmetic, because negating the lowest qint64 as a
    // signed number would overflow.
    const quint64 a = negatiu ? quint64(0) - quint64(u) : quint64(u);
    QByteArray text = QByteArray::number(a / quint64(Money::Scale));
    quint64 frac = a % quint64(Money::Scale);
    if (frac) {
        // Padding to four digits keeps the zeros after the mark: with 10000 units to one, 500
        // units give "500", then "0500", then "05", and the result is "0.05". Without it the same
        // amount would read 0.5.
        QByteArray d = QByteArray::number(frac).rightJustified(4, '0');
        while (d.endsWith('0'))
            d.chop(1);
        text += '.' + d;
    }
    return negatiu ? '-' + text : text;
}

// Table and column names cannot be bound as query parameters, so the ones pasted into SQL text
// pass through here first. An empty name fails, and \z, unlike $, also refuses a name followed by
// a line end.
bool EsIdentificadorSegur(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z0-9_$]+\\z"));
    return re.match(s).hasMatch();
}

}  // namespace

// On failure parDolent, when given, receives the first character that does not fit, for use in an
// error message, and parBytes holds only the part before it.
bool TextACodi1252(const QString& parText, QByteArray& parBytes, QString* parDolent)
{
    const QByteArray utf8 = parText.toUtf8();
    // Latin-1 below 0x80 is the same in both: the common case without iconv.
    bool ascii = true;
    for (char c : utf8)
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        parBytes = utf8;
        return true;
    }
    // The position is counted in bytes of the UTF-8 text, not in characters, which is why the bad
    // character is found below by cutting the UTF-8 and decoding the rest.
    qsizetype posicio = -1;
    if (Converteix("CP1252", "UTF-8", utf8, parBytes, &posicio))
        return true;
    if (parDolent) {
        // A character outside the basic plane, such as an emoji, takes two QChars. Both are kept,
        // since half a pair would not show in the message.
        const QString resta = QString::fromUtf8(utf8.mid(posicio));
        *parDolent = resta.isEmpty() ? QString() : QString(resta.at(0).isHighSurrogate() ? resta.left(2) : resta.left(1));
    }
    return false;
}

QString TextDeCodi1252(const QByteArray& parBytes)
{
    QString text;
    text.reserve(parBytes.size());
    QByteArray tros;
    // Each byte above 0x7F is converted by itself, so an undefined code affects only its own
    // character and not the rest of the text: 0x80 becomes the euro sign, while 0x81 stays as
    // U+0081.
    for (char c : parBytes) {
        if (uchar(c) < 0x80) {
            text += QChar(uchar(c));
            continue;
        }
        QByteArray u;
        // Five codes are undefined in 1252: they keep their code as Latin-1 does.
        if (!Converteix("UTF-8", "CP1252", QByteArray(1, c), u, nullptr) || u.isEmpty())
            text += QChar(uchar(c));
        else
            text += QString::fromUtf8(u);
    }
    return text;
}

// Brings the names the two servers use to one set of words, so that a column reads alike from
// either. A name without a rule passes through in lower case: "smallint" stays "smallint", which
// EsParaulaTipusSuportada then refuses.
QString DonaParaulaTipus(const QString& parNomTipusServidor)
{
    const QString t = parNomTipusServidor.trimmed().toLower();
    if (t == QLatin1String("varchar"))
        return QStringLiteral("char");
    if (t == QLatin1String("integer"))
        return QStringLiteral("int");
    if (t == QLatin1String("decimal"))
        return QStringLiteral("numeric");
    if (t.startsWith(QLatin1String("blob")) || t == QLatin1String("longblob"))
        return QStringLiteral("memo");
    return t;
}

// These are the words for which EscriuCamp has a branch and which LlegeixEstructura can map back
// to a type. A new word has to be added in all three places.
bool EsParaulaTipusSuportada(const QString& parParaula)
{
    static const QStringList suportades = {QStringLiteral("char"),  QStringLiteral("int"),
                                           QStringLiteral("bigint"), QStringLiteral("numeric"),
                                           QStringLiteral("date"),  QStringLiteral("timestamp"),
                                           QStringLiteral("datetime"), QStringLiteral("memo")};
    return suportades.contains(parParaula);
}

bool EsTaulaFillaSII(const QString& parTaula)
{
    static const QStringList fills = {QStringLiteral("SIIAA"), QStringLiteral("SIIAB"), QStringLiteral("SIIAC"),
                                      QStringLiteral("SIIBA"), QStringLiteral("SIIBB")};
    // The first two letters of the table are a prefix and are not compared: "KDSIIAA" leaves
    // "SIIAA" and matches.
    return fills.contains(parTaula.toUpper().mid(2));
}

// The name decides before the server does: a four-character column ending in _ID, such as "A_ID",
// is AUTOINC even when it is not in the primary key and whatever the server says of its numbering.
// In KDBLQ and the tables of EsTaulaFillaSII the same column falls through to the ordinary test
// and becomes KEY or nothing.
QString DonaClauColumna(const QString& parTaula, const QString& parColumna, bool parEsClauPrimaria)
{
    const QString columna = parColumna.toUpper();
    const bool nomGenerat = columna.size() == 4 && columna.mid(1) == QLatin1String("_ID");
    if (nomGenerat && parTaula.toUpper() != QLatin1String("KDBLQ") && !EsTaulaFillaSII(parTaula))
        return QStringLiteral("AUTOINC");
    return parEsClauPrimaria ? QStringLiteral("KEY") : QString();
}

QString DefecteFirebird(const QString& parFont)
{
    const QString font = parFont.trimmed();
    // "DEFAULT " takes eight characters, so a text default has its opening quote at index 8 and
    // the shortest one, DEFAULT '', is ten long. From DEFAULT 'N', eleven characters, the one at
    // index 9 is kept and the result is DEFAULT N. Numbers and keywords have no quote there and
    // stay whole.
    if (font.size() >= 10 && font.at(8) == u'\'' && font.endsWith(u'\''))
        return font.left(8) + font.mid(9, font.size() - 10).replace(QStringLiteral("''"), QStringLiteral("'"));
    return font;
}

// Gives the same form as DefecteFirebird, the word DEFAULT and the bare value, or empty text when
// there is no default. A default of empty text also counts as none here.
QString DefecteMySQL(const QVariant& parValor)
{
    if (!parValor.isValid() || parValor.isNull())
        return QString();
    QString valor = parValor.toString();
    // MariaDB reports a text default with its quotes and an explicit NULL as the word.
    if (valor.size() >= 2 && valor.startsWith(u'\'') && valor.endsWith(u'\''))
        valor = valor.mid(1, valor.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    else if (valor.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QString();
    if (valor.isEmpty())
        return QString();
    // A zero decimal ("0.00", "0.0000" by the column's scale) is written 0.
    static const QRegularExpression ceroDecimal(QStringLiteral("\\A0\\.0+\\z"));
    // Only a pure zero is shortened: "0.00" becomes "0", while "0.50" stays as it is.
    if (ceroDecimal.match(valor).hasMatch())
        valor = QStringLiteral("0");
    return QStringLiteral("DEFAULT ") + valor;
}

// Lists the user's own tables, leaving out views and, on Firebird, the system tables.
QStringList DonaTaulesCopia(dal::Connection& parConnexio)
{
    const bool mysql = parConnexio.engine() == dal::Engine::MySQL;
    dal::Query q(parConnexio, mysql ? QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                                     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'")
                                    : QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    if (!q.Open())
        throw Exception(QStringLiteral("No se puede leer la lista de tablas: ") + q.LastError().message);
    QStringList taules;
    for (; !q.Eof(); q.Next())
        taules << q.Value(0).toString().trimmed();
    q.Close();
    parConnexio.Commit();
    // Sorting here on upper case makes the order independent of the server's collation and of how
    // it stores the case of names.
    std::sort(taules.begin(), taules.end(),
              [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
    return taules;
}

namespace {

// The common form the two catalogue readers fill in, so that the structure writer needs no
// knowledge of the server.
struct ColumnaServidor {
    QString Nom;
    QString Tipus;  // server type name
    int Longitud = 0;
    int Precisio = 0;
    // Digits after the decimal mark, zero or positive for both servers.
    int Escala = 0;
    bool AdmetNull = true;
    bool AutoIncrement = false;
    QString Defecte;  // field 7 or empty
};

QList<ColumnaServidor> LlegeixColumnesFirebird(dal::Connection& c, const QString& taula)
{
    // The column's own null flag and default come before those of its domain. The length is taken
    // in characters where there is one, because RDB$FIELD_LENGTH counts bytes and would be larger
    // for a multi-byte character set.
    dal::Query q(c, QStringLiteral(
                        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), "
                        "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), COALESCE(F.RDB$FIELD_PRECISION, 0), "
                        "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
                        "COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE), RF.RDB$IDENTITY_TYPE "
                        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) "
                        "WHERE (RF.RDB$RELATION_NAME = :TABLA) AND (COALESCE(RF.RDB$SYSTEM_FLAG,0)=0) "
                        "ORDER BY RF.RDB$FIELD_POSITION"));
    q.SetParam(QStringLiteral("TABLA"), taula);
    if (!q.Open())
        throw Exception(QStringLiteral("No se puede leer la estructura de ") + taula + QStringLiteral(": ")
                        + q.LastError().message);
    QList<ColumnaServidor> columnes;
    for (; !q.Eof(); q.Next()) {
        ColumnaServidor col;
        col.Nom = q.Value(0).toString().trimmed();
        const int tipus = q.Value(1).toInt();
        const int subtipus = q.Value(2).toInt();
        col.Longitud = q.Value(3).toInt();
        col.Precisio = q.Value(4).toInt();
        // Firebird stores the scale as a negative power of ten: NUMERIC(9,2) has -2, which becomes
        // 2 here.
        col.Escala = -q.Value(5).toInt();
        // Firebird keeps NUMERIC and DECIMAL in its integer types, so the type code alone would
        // show them as integers. The subtype tells them apart even without decimals: NUMERIC(9,0)
        // has scale 0 but subtype 1.
        const bool numeric = (tipus == 7 || tipus == 8 || tipus == 16) && (subtipus == 1 || subtipus == 2 || col.Escala > 0);
        switch (tipus) {
        case 7: col.Tipus = QStringLiteral("smallint"); break;
        case 8: col.Tipus = QStringLiteral("integer"); break;
        case 16: col.Tipus = QStringLiteral("bigint"); break;
        case 10: col.Tipus = QStringLiteral("float"); break;
        case 27: col.Tipus = QStringLiteral("double precision"); break;
        case 14: col.Tipus = QStringLiteral("char"); break;
        case 37: col.Tipus = QStringLiteral("varchar"); break;
        case 12: col.Tipus = QStringLiteral("date"); break;
        case 13: col.Tipus = QStringLiteral("time"); break;
        case 35: col.Tipus = QStringLiteral("timestamp"); break;
        case 261: col.Tipus = QStringLiteral("blob"); break;
        case 23: col.Tipus = QStringLiteral("boolean"); break;
        // An unlisted code is not an error yet: code 99 becomes "type99", which goes through
        // unchanged as a type word and stops the export before any row is read.
        default: col.Tipus = QStringLiteral("type%1").arg(tipus); break;
        }
        // Comes after the switch to replace the integer name it has just set.
        if (numeric)
            col.Tipus = QStringLiteral("numeric");
        col.AdmetNull = q.Value(6).toInt() == 0;
        // RDB$IDENTITY_TYPE is null for a column that is not an identity column.
        col.AutoIncrement = !q.Value(8).isNull();
        if (!q.Value(7).isNull())
            col.Defecte = DefecteFirebird(q.Value(7).toString());
        columnes << col;
    }
    q.Close();
    return columnes;
}

QList<ColumnaServidor> LlegeixColumnesMySQL(dal::Connection& c, const QString& taula)
{
    dal::Query q(c, QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, COALESCE(CHARACTER_MAXIMUM_LENGTH, 0), "
                                   "COALESCE(NUMERIC_PRECISION, 0), COALESCE(NUMERIC_SCALE, 0), IS_NULLABLE, EXTRA, "
                                   "COLUMN_DEFAULT FROM information_schema.COLUMNS "
                                   "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :TABLA ORDER BY ORDINAL_POSITION"));
    q.SetParam(QStringLiteral("TABLA"), taula);
    if (!q.Open())
        throw Exception(QStringLiteral("No se puede leer la estructura de ") + taula + QStringLiteral(": ")
                        + q.LastError().message);
    QList<ColumnaServidor> columnes;
    for (; !q.Eof(); q.Next()) {
        ColumnaServidor col;
        col.Nom = q.Value(0).toString();
        col.Tipus = q.Value(1).toString();
        // Read as 64 bits because a LONGTEXT reports 4294967295, more than an int holds. The
        // length only reaches the structure text for columns whose word is "char".
        col.Longitud = int(q.Value(2).toLongLong());
        col.Precisio = q.Value(3).toInt();
        col.Escala = q.Value(4).toInt();
        col.AdmetNull = q.Value(5).toString().compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
        col.AutoIncrement = q.Value(6).toString().contains(QLatin1String("auto_increment"), Qt::CaseInsensitive);
        col.Defecte = DefecteMySQL(q.Value(7));
        columnes << col;
    }
    q.Close();
    return columnes;
}

// Names come back in upper case, so callers must compare in upper case too. A table without a
// primary key gives an empty list.
QStringList LlegeixClauPrimaria(dal::Connection& c, const QString& taula, dal::Transaction* t = nullptr)
{
    const bool firebird = c.engine() != dal::Engine::MySQL;
    const QString sql = firebird ? QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                                                  "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                                  "WHERE C.RDB$RELATION_NAME = :T AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'")
                                 : QStringLiteral("SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                                                  "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :T "
                                                  "AND CONSTRAINT_NAME = 'PRIMARY'");
    dal::Query q(c, sql, t);
    q.SetParam(QStringLiteral("T"), taula);
    if (!q.Open())
        throw Exception(QStringLiteral("No se puede leer la clave de ") + taula + QStringLiteral(": ")
                        + q.LastError().message);
    QStringList clau;
    for (; !q.Eof(); q.Next())
        clau << q.Value(0).toString().trimmed().toUpper();
    q.Close();
    // The order is alphabetical and not that of the key's columns; callers use the list to test
    // membership or to name a row.
    clau.sort();
    return clau;
}

}  // namespace

// Writes one line per column with seven fields: name, type word, length, decimals, NOT NULL or
// nothing, key role, default. For example NOM,char,40,0,NOT NULL,,DEFAULT X. Entry i of parTipus
// and of parNoms belongs to line i. An exception midway leaves the columns done so far in the
// three outputs.
void CreaStreamEstructuraTaula(dal::Connection& parConnexio, const QString& parTaula, QStringList& parTipus,
                               QStringList& parNoms, QByteArray& parDesti)
{
    parTipus.clear();
    parNoms.clear();
    parDesti.clear();
    const QList<ColumnaServidor> columnes = parConnexio.engine() == dal::Engine::MySQL
                                                ? LlegeixColumnesMySQL(parConnexio, parTaula)
                                                : LlegeixColumnesFirebird(parConnexio, parTaula);
    const QStringList clau = LlegeixClauPrimaria(parConnexio, parTaula);
    parConnexio.Commit();
    if (columnes.isEmpty())
        throw Exception(QStringLiteral("La tabla ") + parTaula + QStringLiteral(" no tiene columnas."));
    for (const ColumnaServidor& col : columnes) {
        const QString paraula = DonaParaulaTipus(col.Tipus);
        const QString rol = DonaClauColumna(parTaula, col.Nom, clau.contains(col.Nom.toUpper()));
        // The third field has two meanings: characters for "char", total digits for "numeric".
        // Other types write 0.
        const int longitud = paraula == QLatin1String("char") ? col.Longitud
                             : paraula == QLatin1String("numeric") ? col.Precisio
                                                                   : 0;
        const int escala = paraula == QLatin1String("numeric") ? col.Escala : 0;
        // A column the server numbers itself is written as NOT NULL even if the catalogue says it
        // admits nulls.
        const QString nul = (!col.AdmetNull || col.AutoIncrement) ? QStringLiteral("NOT NULL") : QString();
        // A column with a key role loses its default.
        const QString defecte = rol.isEmpty() ? col.Defecte : QString();
        // The default goes last because it may contain commas: LlegeixEstructura cuts only the
        // first six fields and takes the rest as one.
        const QString linia = QStringList{col.Nom, paraula, QString::number(longitud), QString::number(escala), nul,
                                          rol, defecte}.join(u',');
        QByteArray bytes;
        QString dolent;
        if (!TextACodi1252(linia, bytes, &dolent))
            throw Exception(QStringLiteral("La estructura de ") + parTaula + QStringLiteral(" tiene el carácter \"")
                            + dolent + QStringLiteral("\", que la copia no puede guardar."));
        parDesti += bytes + CRLF;
        parTipus << paraula;
        parNoms << col.Nom;
    }
}

// ---- Rows ----

void tZ72ExportaDades::Afegeix(const QByteArray& parBytes)
{
    // Order in the destination is kept because the buffer goes out before a piece that does not
    // fit. With 16000 bytes waiting, a piece of 500 sends the 16000 and starts a new buffer; a
    // piece of 20000 sends them too and is then written directly, without being copied into the
    // buffer.
    if (fBuffer.size() + parBytes.size() > kMidaBuffer)
        Buida();
    if (parBytes.size() >= kMidaBuffer) {
        if (StreamDesti->write(parBytes) != parBytes.size())
            throw Exception(QStringLiteral("No se puede escribir la copia: ") + StreamDesti->errorString());
        return;
    }
    fBuffer += parBytes;
}

// Must run after the last Afegeix, or the final bytes stay in memory. A short write counts as an
// error, and the buffer is then not cleared.
void tZ72ExportaDades::Buida()
{
    if (fBuffer.isEmpty())
        return;
    if (StreamDesti->write(fBuffer) != fBuffer.size())
        throw Exception(QStringLiteral("No se puede escribir la copia: ") + StreamDesti->errorString());
    fBuffer.clear();
}

// Builds the start of an error message, such as "Tabla KDCLI, columna NOM, clave CODI=12", so the
// user can find the row to correct.
QString tZ72ExportaDades::DescriuFila(int parColumna, const QVariantList& parFila) const
{
    QStringList clau;
    for (const QString& camp : fClau) {
        // fClau is in upper case and the column list may not be, hence the search without case.
        // Escaping matters because names may contain $, and anchoring keeps CODI from matching
        // CODI2.
        const int i = int(LlistaCampsNom.indexOf(QRegularExpression(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(camp)),
            QRegularExpression::CaseInsensitiveOption)));
        if (i >= 0 && i < parFila.size())
            clau << camp + u'=' + parFila.at(i).toString();
    }
    return QStringLiteral("Tabla ") + NomTaula + QStringLiteral(", columna ") + LlistaCampsNom.value(parColumna)
           + (clau.isEmpty() ? QString() : QStringLiteral(", clave ") + clau.join(QStringLiteral(", ")));
}

void tZ72ExportaDades::EscriuCamp(const QString& parTipus, const QVariant& parValor, int parColumna,
                                  const QVariantList& parFila)
{
    if (parValor.isNull() || !parValor.isValid()) {
        // Null is the bare word NUL. A text that happens to be NUL goes out in quotes, and
        // LlegeixCamp uses the quotes to tell the two apart.
        Afegeix(QByteArrayLiteral("NUL"));
        return;
    }
    // A quote inside the text is doubled, as LlegeixCamp expects: a"b is written "a""b".
    const auto quoted = [](QByteArray bytes) { return '"' + bytes.replace('"', QByteArrayLiteral("\"\"")) + '"'; };
    const auto enCodi = [&](const QString& text) {
        QByteArray bytes;
        QString dolent;
        if (!TextACodi1252(text, bytes, &dolent))
            throw Exception(DescriuFila(parColumna, parFila) + QStringLiteral(": el carácter \"") + dolent
                            + QStringLiteral("\" no se puede guardar en la copia."));
        return bytes;
    };
    if (parTipus == QLatin1String("char")) {
        QString text = parValor.toString();
        // Fixed-length text comes padded: the value is the text without its trailing blanks.
        while (text.endsWith(u' '))
            text.chop(1);
        // Empty text writes nothing between the commas, which reads back as empty text and not as
        // null.
        if (!text.isEmpty())
            Afegeix(quoted(enCodi(text)));
    } else if (parTipus == QLatin1String("int") || parTipus == QLatin1String("bigint")) {
        // A Money value in an integer column is divided down to whole units, dropping its
        // decimals; toLongLong serves the other kinds of value.
        const qint64 n = parValor.canConvert<Money>() && parValor.metaType() == QMetaType::fromType<Money>()
                             ? parValor.value<Money>().units() / Money::Scale
                             : parValor.toLongLong();
        // Zero is written as an empty value, here and in the numeric branch, and ConverteixCamp
        // turns empty back into zero.
        if (n != 0)
            Afegeix(QByteArray::number(n));
    } else if (parTipus == QLatin1String("numeric")) {
        QByteArray text;
        if (parValor.metaType() == QMetaType::fromType<Money>()) {
            const Money m = parValor.value<Money>();
            if (!m.isZero())
                text = TextMoney(m);
        } else if (parValor.metaType() == QMetaType::fromType<double>()) {
            // Decimals beyond four come as a double: written in plain decimal notation (the
            // reader takes no exponent), rounded to twelve places and without trailing zeros.
            const double d = parValor.toDouble();
            if (d != 0) {
                // 0.123456 gives "0.123456000000" and is trimmed to "0.123456"; 5 gives
                // "5.000000000000", then "5." and finally "5".
                text = QByteArray::number(d, 'f', 12);
                while (text.endsWith('0'))
                    text.chop(1);
                if (text.endsWith('.'))
                    text.chop(1);
                // A tiny negative such as -1e-13 rounds to "-0.000000000000" and is trimmed to
                // "-0", so it is left empty like any other zero.
                if (text == "-0" || text.isEmpty())
                    text.clear();
            }
        } else {
            const qint64 n = parValor.toLongLong();
            if (n != 0)
                text = QByteArray::number(n);
        }
        Afegeix(text);
    } else if (parTipus == QLatin1String("date")) {
        const QDate d = parValor.metaType() == QMetaType::fromType<QDateTime>() ? parValor.toDateTime().date()
                                                                               : parValor.toDate();
        Afegeix(d.toString(QStringLiteral("yyyyMMdd")).toLatin1());
    } else if (parTipus == QLatin1String("timestamp") || parTipus == QLatin1String("datetime")) {
        const QDateTime dt = parValor.toDateTime();
        // Fourteen digits without separators, eight of date and six of time; ConverteixCamp cuts
        // them at the same place. Fractions of a second are not kept.
        Afegeix((dt.date().toString(QStringLiteral("yyyyMMdd")) + dt.time().toString(QStringLiteral("hhmmss"))).toLatin1());
    } else if (parTipus == QLatin1String("memo")) {
        // Binary content is written byte for byte with no change of code page; only a memo that
        // arrives as text is converted. An empty memo still writes its two quotes, unlike an empty
        // "char".
        QByteArray bytes = parValor.metaType() == QMetaType::fromType<QByteArray>() ? parValor.toByteArray()
                                                                                     : enCodi(parValor.toString());
        // What precedes the memo is written first, and the memo then goes out on its own.
        Buida();
        Afegeix(quoted(std::move(bytes)));
        Buida();
    } else {
        throw Exception(QStringLiteral("Tipo no soportado : ") + parTipus);
    }
}

// Returns true when the table is complete and false when Cancelat asked to stop; failures are
// exceptions. Types and names are checked before the query, so an unsupported column leaves
// nothing written. LlistaCampsTipus needs an entry for each name, as both are read by the same
// index.
bool tZ72ExportaDades::ExportaDadesTaula()
{
    for (const QString& tipus : std::as_const(LlistaCampsTipus))
        if (!EsParaulaTipusSuportada(tipus))
            throw Exception(QStringLiteral("Tipo no soportado : ") + tipus);
    if (!EsIdentificadorSegur(NomTaula))
        throw Exception(QStringLiteral("Nombre de tabla no válido: ") + NomTaula);
    const bool mysql = Connexio->engine() == dal::Engine::MySQL;
    QStringList columnes;
    for (const QString& nom : std::as_const(LlistaCampsNom)) {
        if (!EsIdentificadorSegur(nom))
            throw Exception(QStringLiteral("Nombre de columna no válido: ") + nom);
        // MySQL quotes names with backticks and Firebird with double quotes. On Firebird a quoted
        // name is case-sensitive, so names have to be given exactly as the catalogue has them.
        columnes << (mysql ? u'`' + nom + u'`' : u'"' + nom + u'"');
    }
    QString sql = QStringLiteral("SELECT ") + columnes.join(u',') + QStringLiteral(" FROM ")
                  + (mysql ? u'`' + NomTaula + u'`' : u'"' + NomTaula + u'"');
    // Join is added as it stands and must bring its own JOIN word, while Where and OrderBy must
    // come without theirs.
    if (!Trim(Join).isEmpty())
        sql += u' ' + Trim(Join);
    if (!Trim(Where).isEmpty())
        sql += QStringLiteral(" WHERE ") + Trim(Where);
    if (!Trim(OrderBy).isEmpty())
        sql += QStringLiteral(" ORDER BY ") + Trim(OrderBy);

    // The key columns name a row in an error about its text.
    fClau = LlegeixClauPrimaria(*Connexio, NomTaula, Transaccio);

    dal::TransactionOptions opcions;
    // A snapshot shows the table as it was at one moment, however long the reading takes and
    // whatever others write meanwhile.
    opcions.isolation = dal::Isolation::Snapshot;
    opcions.readOnly = true;
    std::optional<dal::Transaction> propia;
    // A transaction of its own is opened only when the caller gave none. The caller's is used as
    // it is and left open at the end.
    if (!Transaccio)
        propia.emplace(*Connexio, opcions);
    dal::Query q(*Connexio, sql, Transaccio ? Transaccio : &*propia);
    q.SetFetchAsNeeded(true);
    if (!q.Open())
        throw Exception(QStringLiteral("No se pueden leer los datos de ") + NomTaula + QStringLiteral(": ")
                        + q.LastError().message);
    // Drops anything left by an earlier run that ended in an exception.
    fBuffer.clear();
    fBuffer.reserve(kMidaBuffer);
    const int n = int(LlistaCampsNom.size());
    for (; !q.Eof(); q.Next()) {
        // Asked before the first row when the count starts at zero, and then every hundred.
        // RegistresTractats is not reset here, so with the same object the count runs on from one
        // call to the next. On cancelling, the rows already written stay in the destination.
        if (RegistresTractats % 100 == 0 && Cancelat && Cancelat(RegistresTractats))
            return false;
        ++RegistresTractats;
        const QVariantList fila = q.Row();
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                Afegeix(QByteArrayLiteral(","));
            // A row with fewer values than columns gives an invalid QVariant for the missing ones,
            // which is written as NUL.
            EscriuCamp(LlistaCampsTipus.at(i), fila.value(i), i, fila);
        }
        Afegeix(CRLF);
        // The destination receives whole rows: nothing of a finished row is still waiting when the
        // next one begins or when the export is cancelled.
        Buida();
    }
    // The loop also ends if fetching fails halfway, so without this test a cut table would pass
    // for a complete one.
    if (q.LastError().isError())
        throw Exception(QStringLiteral("No se pueden leer los datos de ") + NomTaula + QStringLiteral(": ")
                        + q.LastError().message);
    Buida();
    q.Close();
    if (propia)
        propia->Commit();
    return true;
}

// ---- Summary ----

QString TextResumCopia(dal::Connection* parConnexio, const QString& parEmpresa, const QString& parExerciciOGrup,
                       const QString& parPrograma2, const QDateTime& parMoment)
{
    // Three shapes come from parExerciciOGrup: a year carries company, program and data version;
    // INCLUIR_IMG and INCLUIR_TXT carry only the data version; any other INCLUIR_ group has
    // neither. The copy version opens all three, and the date and time close them.
    QStringList linies{QStringLiteral("VerCpy=1.0")};
    const bool grup = parExerciciOGrup.startsWith(QLatin1String("INCLUIR_"));
    if (!grup) {
        QString nom, verdat;
        // parPrograma2 becomes part of a table name: "KD" reads KDINI. Without a connection, or
        // when the query fails or finds no row, the name and version stay empty and the summary is
        // still made.
        if (parConnexio && EsIdentificadorSegur(parPrograma2)) {
            dal::Query q(*parConnexio, QStringLiteral("SELECT I_EMPRESA,I_VERDAT FROM ") + parPrograma2
                                           + QStringLiteral("INI"));
            if (q.Open() && !q.Eof()) {
                nom = q.Value(0).toString().trimmed();
                verdat = q.Value(1).toString().trimmed();
            }
            q.Close();
            parConnexio->Commit();
        }
        linies << QStringLiteral("VerDat=") + verdat << QStringLiteral("Programa2=") + parPrograma2
               << QStringLiteral("NumeroEmpresa=") + parEmpresa << QStringLiteral("NombreEmpresa=") + nom
               << QStringLiteral("Ejercicio=") + parExerciciOGrup;
    } else if (parExerciciOGrup == QLatin1String("INCLUIR_IMG") || parExerciciOGrup == QLatin1String("INCLUIR_TXT")) {
        QString verdat;
        if (parConnexio) {
            dal::Query q(*parConnexio, QStringLiteral("SELECT S_VERDAT FROM INI"));
            if (q.Open() && !q.Eof())
                verdat = q.Value(0).toString().trimmed();
            q.Close();
            parConnexio->Commit();
        }
        linies << QStringLiteral("VerDat=") + verdat;
    }
    linies << QStringLiteral("FechaCopia=") + parMoment.toString(QStringLiteral("yyyyMMdd"))
           << QStringLiteral("HoraCopia=") + parMoment.toString(QStringLiteral("hhmmss"));
    return linies.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

tZ72Opcions LlegeixResum(const QString& parText)
{
    tZ72Opcions opcions;
    // Takes any of the three line ends; CRLF comes first in the pattern so that it is not split
    // into two.
    const QStringList linies = parText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& linia : linies) {
        if (linia.trimmed().isEmpty())
            continue;
        // Cut at the first "=" only, so a value may contain more of them: "NombreEmpresa=A=B"
        // gives the value "A=B". The value is not trimmed.
        const qsizetype igual = linia.indexOf(u'=');
        if (igual < 0)
            opcions.fPosaValorOpcio(linia, QString());
        else
            opcions.fPosaValorOpcio(linia.left(igual), linia.mid(igual + 1));
    }
    return opcions;
}

// ---- Reading ----

namespace {

// Reads the digits at the start and ignores what follows: "12abc" gives 12, and empty text or a
// leading sign gives 0.
int NumeroInicial(const QString& s)
{
    int n = 0;
    for (QChar c : s.trimmed()) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

}  // namespace

// The inverse of CreaStreamEstructuraTaula. Names come back in upper case and type words in lower
// case, blank lines are skipped, and an unknown type word throws.
QList<tZ72ColumnaCopia> LlegeixEstructura(const QString& parTaula, const QByteArray& parDef)
{
    QList<tZ72ColumnaCopia> columnes;
    const QString text = TextDeCodi1252(parDef);
    for (const QString& linia : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        if (linia.trimmed().isEmpty())
            continue;
        QStringList camps;
        qsizetype inici = 0;
        // In "PREU,numeric,15,2,,,DEFAULT 1,5" the six cuts leave "DEFAULT 1,5" whole as the
        // seventh field.
        for (int i = 0; i < 6; ++i) {
            const qsizetype coma = linia.indexOf(u',', inici);
            if (coma < 0) {
                camps << linia.mid(inici);
                // A line with too few commas puts its remainder in the current field and leaves
                // the later ones empty, so short lines are accepted.
                inici = linia.size();
                continue;
            }
            camps << linia.mid(inici, coma - inici);
            inici = coma + 1;
        }
        camps << (inici < linia.size() ? linia.mid(inici) : QString());
        while (camps.size() < 7)
            camps << QString();
        tZ72ColumnaCopia col;
        col.Nom = camps.at(0).trimmed().toUpper();
        col.ParaulaTipus = camps.at(1).trimmed().toLower();
        if (col.ParaulaTipus == QLatin1String("char"))
            col.Tipus = tCaracter;
        else if (col.ParaulaTipus == QLatin1String("int") || col.ParaulaTipus == QLatin1String("bigint")
                 || col.ParaulaTipus == QLatin1String("numeric"))
            col.Tipus = tNumeric;
        else if (col.ParaulaTipus == QLatin1String("memo"))
            col.Tipus = tMemorandum;
        else if (col.ParaulaTipus == QLatin1String("date"))
            col.Tipus = tData;
        else if (col.ParaulaTipus == QLatin1String("timestamp") || col.ParaulaTipus == QLatin1String("datetime"))
            col.Tipus = tDataHora;
        else
            throw Exception(col.Nom + QStringLiteral(" Tipo de campo desconocido :") + col.ParaulaTipus);
        col.Longitud = NumeroInicial(camps.at(2));
        col.Decimals = NumeroInicial(camps.at(3));
        const QString clau = camps.at(5).trimmed();
        // AUTOINC on a table of EsTaulaFillaSII is read as a plain primary key, the same exception
        // DonaClauColumna makes when writing.
        if (clau == QLatin1String("AUTOINC"))
            col.Restriccio = EsTaulaFillaSII(parTaula) ? tcPrimarykey : tcPrimaryKeyGenerator;
        else if (clau == QLatin1String("KEY"))
            col.Restriccio = tcPrimarykey;
        else
            col.Restriccio = camps.at(4).trimmed().isEmpty() ? tcAdmetNull : tcNormal;
        QString defecte = camps.at(6).trimmed();
        // "DEFAULT N" leaves "N". The bare word DEFAULT, which is what trimming leaves of an empty
        // text default, gives an empty value.
        if (defecte.startsWith(QLatin1String("DEFAULT")))
            defecte = defecte.mid(7).trimmed();
        col.Defecte = defecte;
        columnes << col;
    }
    return columnes;
}

// The device is held by reference, so it must outlive the reader. Bytes are taken from it in
// blocks, so its position runs ahead of what has been read here.
tZ72CopiaSeguretatLectorDades::tZ72CopiaSeguretatLectorDades(QIODevice& parOrigen) : fOrigen(parOrigen) {}

// Gives a byte as 0 to 255, or -1 at the end. The conversion through uchar keeps byte 0xFF from
// looking like the end.
int tZ72CopiaSeguretatLectorDades::LlegeixCaracter()
{
    if (fRetornat) {
        fRetornat = false;
        return fUltim;
    }
    if (fPosicio >= fBuffer.size()) {
        fBuffer = fOrigen.read(kMidaBuffer);
        fPosicio = 0;
        if (fBuffer.isEmpty()) {
            fUltim = -1;
            return -1;
        }
    }
    fUltim = uchar(fBuffer.at(fPosicio++));
    return fUltim;
}

// Only one byte can be given back, the last one read: a second call before the next read has no
// further effect.
void tZ72CopiaSeguretatLectorDades::RetornaCaracter() { fRetornat = true; }

bool tZ72CopiaSeguretatLectorDades::IniciFila()
{
    for (;;) {
        const int c = LlegeixCaracter();
        if (c < 0)
            return false;
        // A comma is not skipped, so a row whose first value is empty still starts at the right
        // column.
        if (c != '\r' && c != '\n' && c != ' ' && c != 26) {
            RetornaCaracter();
            return true;
        }
    }
}

// Reads one value and its comma. For "a""b" the second quote closes, the third reopens and adds
// one quote to the text, and the last closes, giving a"b. Commas and line ends inside quotes
// belong to the value.
void tZ72CopiaSeguretatLectorDades::LlegeixCamp(QByteArray& parValor, bool& parEsNul)
{
    parValor.clear();
    bool dinsCometes = false;
    bool algunaCometa = false;
    int anterior = -1;  // the previous byte, or a blank after a doubled quote
    int posicio = 0;    // bytes of this value read so far
    for (;; ++posicio) {
        const int c = LlegeixCaracter();
        if (c < 0)
            break;
        if (!dinsCometes && c == ',')
            break;
        if (!dinsCometes && (c == '\r' || c == '\n' || c == 26)) {
            // The line end is given back for AcabaFila; consuming it here would make AcabaFila
            // skip the next row. It also means that asking for more values than the row has gives
            // empty ones.
            RetornaCaracter();
            break;
        }
        if (c == '"') {
            algunaCometa = true;
            dinsCometes = !dinsCometes;
            // A quote right after a quote that did not open the value: one quote of the text.
            if (anterior == '"' && posicio > 1) {
                // Position 1 is excluded because there the second quote may only be closing an
                // empty value, as in "". The blank in anterior marks the pair as used: in """" the
                // third quote adds one to the text and the fourth just closes.
                parValor += '"';
                anterior = ' ';
            } else {
                anterior = c;
            }
            continue;
        }
        // Blanks outside the quotes are dropped, those inside are kept.
        if (dinsCometes || c != ' ')
            parValor += char(c);
        anterior = c;
    }
    // Decided on the quotes as well as the bytes, so a quoted "NUL" remains text.
    parEsNul = !algunaCometa && parValor == "NUL";
}

// Drops whatever is left of the current line, so a row with more values than columns does not
// shift the next one, and then passes over the line ends that follow, empty lines included.
void tZ72CopiaSeguretatLectorDades::AcabaFila()
{
    for (;;) {
        const int c = LlegeixCaracter();
        if (c < 0)
            return;
        if (c == '\r' || c == '\n' || c == 26)
            break;
    }
    for (;;) {
        const int c = LlegeixCaracter();
        if (c < 0)
            return;
        if (c != '\r' && c != '\n' && c != 26) {
            RetornaCaracter();
            return;
        }
    }
}

QVariant tZ72CopiaSeguretatLectorDades::ConverteixCamp(const tZ72ColumnaCopia& parColumna, const QString& parTaula,
                                                       const QByteArray& parValor, bool parEsNul)
{
    if (parEsNul)
        return QVariant();
    switch (parColumna.Tipus) {
    case tCaracter:
        return TextDeCodi1252(parValor);
    case tMemorandum:
        // Memo bytes are returned undecoded, because nothing here tells a text from binary
        // content.
        return parValor;
    case tNumeric:
    // LlegeixEstructura produces only tNumeric among these four; the other three are converted in
    // the same way.
    case tNumericPositiu:
    case tMoneda:
    case tSubcompte: {
        const QString text = QString::fromLatin1(parValor).trimmed();
        // The word "numeric" gives Money even with no decimals, so the type of the result depends
        // on the column and not on the value.
        if (parColumna.Decimals > 0 || parColumna.ParaulaTipus == QLatin1String("numeric")) {
            if (text.isEmpty())
                return QVariant::fromValue(Money());
            // The sign is set aside and applied at the end, because the whole part of "-0.5" is 0
            // and would lose it.
            const bool negatiu = text.startsWith(u'-');
            const QString a = negatiu ? text.mid(1) : text;
            const qsizetype punt = a.indexOf(u'.');
            bool ok1 = true, ok2 = true;
            const qint64 enter = punt < 0 ? a.toLongLong(&ok1) : (punt == 0 ? 0 : a.left(punt).toLongLong(&ok1));
            QString dec = punt < 0 ? QString() : a.mid(punt + 1);
            // Brings the decimals to exactly four digits, which are then units: "1.205" gives 1
            // and "2050", that is 10000 + 2050 = 12050 units. Digits after the fourth are cut and
            // not rounded.
            dec = dec.left(4).leftJustified(4, u'0');
            const qint64 fraccio = dec.toLongLong(&ok2);
            if (!ok1 || !ok2)
                throw Exception(QStringLiteral("Tipo no soportado en ") + parTaula + u' ' + parColumna.Nom);
            const Money m = Money::fromUnits(enter * Money::Scale + fraccio);
            return QVariant::fromValue(negatiu ? -m : m);
        }
        if (text.isEmpty())
            return QVariant::fromValue(qint64(0));
        bool ok = true;
        const qint64 n = text.toLongLong(&ok);
        if (!ok)
            throw Exception(QStringLiteral("Tipo no soportado en ") + parTaula + u' ' + parColumna.Nom);
        return QVariant::fromValue(n);
    }
    case tData:
        // Text that is not eight digits of a valid date, empty text included, gives an invalid
        // QDate and no exception.
        return QDate::fromString(QString::fromLatin1(parValor.left(8)), QStringLiteral("yyyyMMdd"));
    case tDataHora: {
        const QDate d = QDate::fromString(QString::fromLatin1(parValor.left(8)), QStringLiteral("yyyyMMdd"));
        const QTime t = QTime::fromString(QString::fromLatin1(parValor.mid(8, 6)), QStringLiteral("hhmmss"));
        // A missing or unreadable time becomes midnight, so a value with only its eight date
        // digits is still accepted.
        return QDateTime(d, t.isValid() ? t : QTime(0, 0));
    }
    default:
        throw Exception(QStringLiteral("Tipo no soportado en ") + parTaula + u' ' + parColumna.Nom);
    }
}
