#pragma once
// The engine-neutral text form of a backup archive: one structure entry (".DEF") and one data
// entry (".DAT") per table, and the summary "Resumen.Txt". All text inside is in code page 1252
// with CR LF line ends; a character that code page cannot hold is an error naming where it
// was found, never replaced. The archive itself (zip, passwords) is Z72.CopiaSeguretat.Zip.h.
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Util.Opcions.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace dal {
class Connection;
class Transaction;
}

// Text to code page 1252 through iconv; false (and the first character it cannot hold in
// parDolent) when the text does not fit.
bool TextACodi1252(const QString& parText, QByteArray& parBytes, QString* parDolent = nullptr);
// Code page 1252 bytes to text (bytes the code page leaves undefined keep their code).
QString TextDeCodi1252(const QByteArray& parBytes);

// The type word of a server type name: "varchar" "char", "integer" "int", "decimal"
// "numeric", "blob..." and "longblob" "memo"; anything else lower-cased and unchanged.
QString DonaParaulaTipus(const QString& parNomTipusServidor);
// Whether the data entries can carry a type word.
bool EsParaulaTipusSuportada(const QString& parParaula);
// Field 6 of a structure line: "AUTOINC", "KEY" or empty.
QString DonaClauColumna(const QString& parTaula, const QString& parColumna, bool parEsClauPrimaria);
// Whether a table's R_ID holds its parent's identifier (the SII child tables).
bool EsTaulaFillaSII(const QString& parTaula);
// A Firebird default source written as field 7 takes it ("DEFAULT 'S'" gives "DEFAULT S").
QString DefecteFirebird(const QString& parFont);
// A MySQL default value as field 7 takes it (empty: no default; "0.00" gives "DEFAULT 0").
QString DefecteMySQL(const QVariant& parValor);

// The user tables of the database (no views, no system tables) in ascending name order; the
// names as the server spells them. Raises Exception when they cannot be read.
QStringList DonaTaulesCopia(dal::Connection& parConnexio);

// Writes the structure lines of a table and fills the type words and column names in column
// order. Raises Exception when the server's metadata cannot be read.
void CreaStreamEstructuraTaula(dal::Connection& parConnexio, const QString& parTaula, QStringList& parTipus,
                               QStringList& parNoms, QByteArray& parDesti);

// Writes every row of a table as data lines into StreamDesti through a 16 KiB buffer.
class tZ72ExportaDades {
public:
    dal::Connection* Connexio = nullptr;
    QString NomTaula;
    QString Where;
    QString Join;
    QString OrderBy;
    QIODevice* StreamDesti = nullptr;
    // The transaction the rows are read in (a run's one snapshot, so that every table is read as
    // of one moment); none: a read-only snapshot of its own.
    dal::Transaction* Transaccio = nullptr;
    QStringList LlistaCampsNom;
    QStringList LlistaCampsTipus;
    // Asked every 100 rows with the rows written so far in this run; true stops the export.
    std::function<bool(qint64)> Cancelat;
    qint64 RegistresTractats = 0;

    // Raises Exception with the reason: "Tipo no soportado : " and a type word, a text that
    // code page 1252 cannot hold (table, column and key named), a failed read or write.
    // Answers false when cancelled.
    bool ExportaDadesTaula();

private:
    void EscriuCamp(const QString& parTipus, const QVariant& parValor, int parColumna, const QVariantList& parFila);
    void Afegeix(const QByteArray& parBytes);
    void Buida();
    QString DescriuFila(int parColumna, const QVariantList& parFila) const;

    QByteArray fBuffer;
    QStringList fClau;
};

// The text of "Resumen.Txt" (without conversion): VerCpy, then by kind VerDat, Programa2,
// NumeroEmpresa, NombreEmpresa, Ejercicio, and FechaCopia, HoraCopia. parExerciciOGrup is the
// fiscal year or a group word ("INCLUIR_IMG", "INCLUIR_TXT", "INCLUIR_DOCIFR", "INCLUIR_USU").
// A password is never written: it protects the archive instead.
QString TextResumCopia(dal::Connection* parConnexio, const QString& parEmpresa, const QString& parExerciciOGrup,
                       const QString& parPrograma2, const QDateTime& parMoment);
// The summary's lines as options (key before the first "=", value after it; keys any case).
tZ72Opcions LlegeixResum(const QString& parText);

// One line of a structure entry.
struct tZ72ColumnaCopia {
    QString Nom;        // upper case
    QString ParaulaTipus;
    tZ72TipusDada Tipus = tCaracter;
    int Longitud = 0;
    int Decimals = 0;
    tZ72Constraints Restriccio = tcAdmetNull;
    QString Defecte;    // empty: no default
};
// Reads the lines of a structure entry of table parTaula. Raises Exception with the column
// name, " Tipo de campo desconocido :" and the type word for a word it does not know.
QList<tZ72ColumnaCopia> LlegeixEstructura(const QString& parTaula, const QByteArray& parDef);

// Reads a data entry one value at a time through a 16 KiB buffer with one byte of push-back.
class tZ72CopiaSeguretatLectorDades {
public:
    explicit tZ72CopiaSeguretatLectorDades(QIODevice& parOrigen);

    // -1 at the end of the entry.
    int LlegeixCaracter();
    void RetornaCaracter();
    // Skips blanks, line ends and Ctrl-Z; false at the end of the entry (no more rows).
    bool IniciFila();
    // Reads the next value of the row: its bytes, whether it is NULL (NUL unquoted).
    void LlegeixCamp(QByteArray& parValor, bool& parEsNul);
    // After the last column: the rest of the line and its line ends.
    void AcabaFila();
    // The value of one column as bound on restore: text and memo as read, numbers with decimals
    // as Money, other numbers as qint64, dates and date-times. Raises Exception
    // ("Tipo no soportado en " table column) for a kind it cannot read.
    static QVariant ConverteixCamp(const tZ72ColumnaCopia& parColumna, const QString& parTaula,
                                   const QByteArray& parValor, bool parEsNul);

private:
    QIODevice& fOrigen;
    QByteArray fBuffer;
    int fPosicio = 0;
    int fUltim = -1;
    bool fRetornat = false;
};
