#include "Z72.ConstructorExpressions.ProvaSQL.h"

#include "Z72.Core.Data.h"

#include <QRegularExpression>

namespace {

// The whole number that follows the first occurrence of parClau at or after parDesde; 0 when none.
int NumeroDespres(const QString& parText, const QString& parClau, qsizetype parDesde, qsizetype* parFi = nullptr)
{
    const qsizetype i = parText.indexOf(parClau, parDesde);
    if (i < 0)
        return 0;
    qsizetype j = i + parClau.size();
    qsizetype k = j;
    while (k < parText.size() && parText[k].isDigit())
        ++k;
    if (parFi)
        *parFi = k;
    return parText.mid(j, k - j).toInt();
}

}  // namespace

int PosicioErrorSQL(const QString& parSQL, const QString& parMissatgeError)
{
    qsizetype fiLinia = 0;
    int linia = NumeroDespres(parMissatgeError, QStringLiteral("line "), 0, &fiLinia);
    const int columna = linia > 0 ? NumeroDespres(parMissatgeError, QStringLiteral("column "), fiLinia) : 0;
    if (linia <= 0 || columna <= 0)
        return 0;
    const qsizetype n = parSQL.size();
    qsizetype pos = 1;  // from 1, as the caret position the builder is given
    while (linia > 1 && pos <= n) {
        const QChar c = parSQL[pos - 1];
        if (c == QLatin1Char('\r') || (c == QLatin1Char('\n') && (pos < 2 || parSQL[pos - 2] != QLatin1Char('\r'))))
            --linia;
        ++pos;
    }
    while (pos <= n && parSQL[pos - 1] == QLatin1Char('\n'))
        ++pos;
    pos = qMin(pos + columna - 1, n);
    return int(pos);
}

QString SentenciaUnicaSelect(const QString& parSQL, QString* parMotiu)
{
    auto falla = [&](const QString& motiu) {
        if (parMotiu)
            *parMotiu = motiu;
        return QString();
    };
    // Walk the text outside literals, quoted names and comments: the first word must be SELECT or
    // WITH, and a ";" may only be followed by blanks and comments.
    QString primeraParaula;
    qsizetype fiSentencia = -1;
    const qsizetype n = parSQL.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = parSQL[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            if (fiSentencia >= 0)
                return falla(QStringLiteral("Solo se puede probar una sentencia."));
            qsizetype j = i + 1;
            while (j < n) {
                if (parSQL[j] == c) {
                    if (j + 1 < n && parSQL[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                if (parSQL[j] == QLatin1Char('\\') && c != QLatin1Char('"'))
                    ++j;  // MySQL's escaped quote inside a literal
                ++j;
            }
            if (j >= n)
                return falla(QStringLiteral("Hay un texto entre comillas sin cerrar."));
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && parSQL[i + 1] == QLatin1Char('-')) {
            while (i < n && parSQL[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('#')) {
            while (i < n && parSQL[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && parSQL[i + 1] == QLatin1Char('*')) {
            const qsizetype j = parSQL.indexOf(QStringLiteral("*/"), i + 2);
            if (j < 0)
                return falla(QStringLiteral("Hay un comentario sin cerrar."));
            i = j + 1;
        } else if (c == QLatin1Char(';')) {
            if (fiSentencia >= 0)
                return falla(QStringLiteral("Solo se puede probar una sentencia."));
            fiSentencia = i;
        } else if (!c.isSpace()) {
            if (fiSentencia >= 0)
                return falla(QStringLiteral("Solo se puede probar una sentencia."));
            if (primeraParaula.isEmpty() && c.isLetter()) {
                qsizetype j = i;
                while (j < n && (parSQL[j].isLetterOrNumber() || parSQL[j] == QLatin1Char('_')))
                    ++j;
                primeraParaula = parSQL.mid(i, j - i).toUpper();
                i = j - 1;
            } else if (primeraParaula.isEmpty()) {
                primeraParaula = c;
            }
        }
    }
    if (primeraParaula != QLatin1String("SELECT") && primeraParaula != QLatin1String("WITH"))
        return falla(QStringLiteral("Solo se pueden probar consultas SELECT."));
    return fiSentencia >= 0 ? parSQL.left(fiSentencia) : parSQL;
}

tZ72ConsultaProvaSQL::tZ72ConsultaProvaSQL(dal::Connection& parConnexio) : fConnexio(parConnexio) {}

tZ72ConsultaProvaSQL::~tZ72ConsultaProvaSQL() { Tanca(); }

void tZ72ConsultaProvaSQL::Tanca()
{
    if (fQuery)
        fQuery->Close();
    fQuery.reset();
    if (fTransaccio) {
        fTransaccio->Rollback();
        fTransaccio.reset();
    }
    fSentencia.clear();
    fLimitada = false;
    fJaMostrades.clear();
    fNumJaMostrades = 0;
    fTitols.clear();
    fFiles.clear();
    fErrorLectura.clear();
    fFinal = true;
    fPagina = 0;
}

bool tZ72ConsultaProvaSQL::Oberta() const { return fQuery && fQuery->Active(); }

bool tZ72ConsultaProvaSQL::ObreQuery(const QString& parSQL)
{
    fQuery = std::make_unique<dal::Query>(fConnexio, fTransaccio.get());
    fQuery->SetSQL(parSQL);
    // Pages are read as they are shown: the first one does not wait for the whole result.
    fQuery->SetFetchAsNeeded(true);
    return fQuery->Open();
}

bool tZ72ConsultaProvaSQL::Obre(const QString& parSQL, QString& parError)
{
    Tanca();
    const QString sentencia = SentenciaUnicaSelect(parSQL, &parError);
    if (sentencia.isEmpty())
        return false;
    // An engine in this process makes rows only as they are fetched: nothing runs ahead to bound.
    const bool limita = !fConnexio.InProcess();
    dal::TransactionOptions o;
    o.readOnly = true;
    o.wait = false;
    // MariaDB: the bounded run and the whole one see the same rows, as the one statement did (its read
    // view lasted while it was open). Firebird keeps reading committed rows: a read-only read-committed
    // transaction holds back no garbage collection while the window stays open, and its cursors read
    // each row as committed when fetched, the whole run's as the bounded one's.
    if (limita && fConnexio.engine() == dal::Engine::MySQL)
        o.isolation = dal::Isolation::Snapshot;
    fTransaccio = std::make_unique<dal::Transaction>(fConnexio, o);
    if (!fTransaccio->Start()) {
        parError = fTransaccio->LastError().message;
        fTransaccio.reset();
        return false;
    }
    fSentencia = sentencia;
    // The engine's bound (LIMIT, ROWS) on a line of its own, after any comment that ends the text; a
    // text that cannot take it (a bound of its own, a locking clause) fails to prepare and runs as the
    // user wrote it.
    fLimitada = limita && ObreQuery(sentencia + QStringLiteral("\n{LIMIT(%1)}").arg(FilesPrimeraLectura));
    if (!fLimitada && !ObreQuery(sentencia)) {
        parError = fQuery->LastError().message;
        Tanca();
        return false;
    }
    for (int i = 0; i < fQuery->FieldCount(); ++i)
        fTitols << fQuery->FieldName(i);
    fFinal = fQuery->Eof();
    return true;
}

QStringList tZ72ConsultaProvaSQL::FilaActual() const
{
    QStringList fila;
    fila.reserve(fQuery->FieldCount());
    for (int i = 0; i < fQuery->FieldCount(); ++i)
        fila << (fQuery->IsNull(i) ? QString() : fQuery->Value(i).toString());
    return fila;
}

bool tZ72ConsultaProvaSQL::SeguentFila()
{
    if (!fQuery->Next() && fQuery->LastError().isError()) {
        fErrorLectura = fQuery->LastError().message;
        return false;
    }
    // The bounded run ended at its bound: more rows may follow, from the statement run whole.
    if (fLimitada && fQuery->Eof() && fFiles.size() >= FilesPrimeraLectura && !ObreSencera())
        return false;
    return SaltaJaMostrades();
}

bool tZ72ConsultaProvaSQL::ObreSencera()
{
    fQuery->Close();
    fLimitada = false;
    for (const QStringList& fila : std::as_const(fFiles))
        ++fJaMostrades[fila];
    fNumJaMostrades = fFiles.size();
    if (!ObreQuery(fSentencia)) {
        fErrorLectura = fQuery->LastError().message;
        return false;
    }
    return true;
}

bool tZ72ConsultaProvaSQL::SaltaJaMostrades()
{
    while (fNumJaMostrades > 0 && !fQuery->Eof()) {
        const auto i = fJaMostrades.find(FilaActual());
        if (i == fJaMostrades.end())
            return true;
        if (--i.value() == 0)
            fJaMostrades.erase(i);
        --fNumJaMostrades;
        if (!fQuery->Next() && fQuery->LastError().isError()) {
            fErrorLectura = fQuery->LastError().message;
            return false;
        }
    }
    if (fNumJaMostrades == 0)
        fJaMostrades.clear();
    return true;
}

bool tZ72ConsultaProvaSQL::LlegeixFins(qsizetype parFiles)
{
    while (fFiles.size() < parFiles && fQuery && !fFinal) {
        fFiles.append(FilaActual());
        if (!SeguentFila()) {
            // The server failed on a later row: what came is kept, the rest is not there to read.
            fFinal = true;
            break;
        }
        fFinal = fQuery->Eof();
    }
    return fFiles.size() >= parFiles;
}

QList<QStringList> tZ72ConsultaProvaSQL::Pagina(int parPagina)
{
    const qsizetype inici = qsizetype(parPagina - 1) * FilesPerPagina;
    LlegeixFins(inici + FilesPerPagina);
    fPagina = parPagina;
    return fFiles.mid(inici, qMin<qsizetype>(FilesPerPagina, qMax<qsizetype>(0, fFiles.size() - inici)));
}

QList<QStringList> tZ72ConsultaProvaSQL::PaginaSeguent() { return Pagina(fPagina + 1); }

QList<QStringList> tZ72ConsultaProvaSQL::PaginaAnterior() { return fPagina > 1 ? Pagina(fPagina - 1) : Pagina(qMax(1, fPagina)); }

bool tZ72ConsultaProvaSQL::PotSeguent() const
{
    if (!fQuery || !fQuery->Active())
        return false;
    // Rows read ahead of the page shown, or rows still to read.
    return fFiles.size() > qsizetype(fPagina) * FilesPerPagina || !fFinal;
}
