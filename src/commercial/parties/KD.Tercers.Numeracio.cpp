#include "KD.Tercers.Numeracio.h"

#include "KD.Mestres.Comu.h"
#include "Z72.Core.Data.h"

#include <QStringList>
#include <QVariantList>

namespace {

QString NomParametre(const char* nom) { return QString::fromLatin1(nom); }

// "MAX(number)" of the range's file: the whole file when the range starts at 1, else from the
// range's first number on (":primer").
QString SelectMaxim(const tKDNumeracioTercer& n)
{
    QString sql = QStringLiteral("SELECT MAX(") + n.Columna + QStringLiteral(") FROM ") + n.Taula;
    if (n.Primer > 1)
        sql += QStringLiteral(" WHERE ") + n.Columna + QStringLiteral(">=:primer");
    return sql;
}

QVariantMap ParametresMaxim(const tKDNumeracioTercer& n)
{
    return n.Primer > 1 ? QVariantMap{{NomParametre("primer"), n.Primer}} : QVariantMap();
}

// The lowest free number from parDesDe on within the range: parDesDe itself, else the first used
// number at or above it whose follower is free and not past the range. 0 when there is none.
int PrimerNumeroLliure(dal::Connection& parConnexio, const tKDNumeracioTercer& n, int parDesDe)
{
    if (parDesDe < n.Primer)
        parDesDe = n.Primer;
    if (parDesDe > n.Darrer)
        return 0;
    if (!HiHaFila(parConnexio, QStringLiteral("SELECT %1 FROM %2 WHERE %1=:n").arg(n.Columna, n.Taula),
                  {{NomParametre("n"), parDesDe}}))
        return parDesDe;
    const QVariant forat = PrimerValor(
        parConnexio,
        QStringLiteral("SELECT %1+1 FROM %2 WHERE %1>=:n AND %1<:darrer AND NOT EXISTS "
                       "(SELECT 1 FROM %2 SEGUENT WHERE SEGUENT.%1=%2.%1+1) ORDER BY %1")
            .arg(n.Columna, n.Taula),
        {{NomParametre("n"), parDesDe}, {NomParametre("darrer"), n.Darrer}});
    return forat.isNull() ? 0 : NumeroTercerDeValor(forat);
}

// The lowest notes of the file's notes table (a note of 1 made with the table, the numbers freed
// since, and the number the last search found), read with the highest number of the range and
// the number of notes, so that the usual case takes one statement. Unread when the company has
// no such table yet or when it is empty. A range that starts above 1 takes a note below it for
// its first number, whose use is then unknown.
struct NotesLliures {
    bool Llegides = false;
    QVariant Maxim;         // MAX(number) of the range
    int Nota = 1;           // the lowest note
    int Minim = 1;          // the lowest note, not below the range's first number
    bool MinimUsat = true;  // whether a party has that number (or it is unknown)
    int Total = 0;          // notes in the table
    QVariantList Ids;       // those read, lowest first
};

constexpr int kNotesLlegides = 5000;
constexpr int kNotesPerSentencia = 200;

NotesLliures LlegeixNotesLliures(dal::Connection& parConnexio, const tKDNumeracioTercer& n, int parFiles)
{
    NotesLliures notes;
    if (n.TaulaNotes.isEmpty())
        return notes;
    dal::Query q(parConnexio,
                 QStringLiteral("SELECT H_ID, H_NUMERO, (SELECT COUNT(*) FROM %1 WHERE %2=H_NUMERO), (%3), "
                                "(SELECT COUNT(*) FROM %4) FROM %4 ORDER BY H_NUMERO {LIMIT(%5)}")
                     .arg(n.Taula, n.Columna, SelectMaxim(n), n.TaulaNotes)
                     .arg(parFiles));
    const QVariantMap parametres = ParametresMaxim(n);
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        return notes;
    if (q.Eof())
        return notes;
    notes.Llegides = true;
    notes.Maxim = q.Value(3);
    notes.Nota = NumeroTercerDeValor(q.Value(1));
    notes.Minim = qMax(n.Primer, qMax(1, notes.Nota));
    notes.MinimUsat = notes.Nota < 1 || notes.Nota < n.Primer || NumeroTercerDeValor(q.Value(2)) > 0;
    notes.Total = NumeroTercerDeValor(q.Value(4));
    for (; !q.Eof(); q.Next())
        notes.Ids << q.Value(0);
    q.Close();
    return notes;
}

// After a search from the lowest note found parNumero: the notes read give way to one note of
// parNumero. A note written meanwhile by another workstation was not read and stays, so a number
// freed while the search ran is still found. Only on a connection that commits each statement on
// its own, so that a note locked by another workstation's same step costs nothing but the step;
// a failed step leaves more notes, never fewer.
void RecullNotesLliures(dal::Connection& parConnexio, const tKDNumeracioTercer& n, const NotesLliures& parNotes, int parNumero)
{
    if (!parConnexio.AutoCommit() || parConnexio.InTransaction())
        return;
    if (!parConnexio.ExecSQL(QStringLiteral("INSERT INTO %1 (H_NUMERO) VALUES (:n)").arg(n.TaulaNotes),
                             {{NomParametre("n"), parNumero}}))
        return;
    for (qsizetype i = 0; i < parNotes.Ids.size(); i += kNotesPerSentencia) {
        const QVariantList tros = parNotes.Ids.mid(i, kNotesPerSentencia);
        QStringList marques;
        QVariantMap parametres;
        for (qsizetype k = 0; k < tros.size(); ++k) {
            marques << QStringLiteral(":i%1").arg(k);
            parametres.insert(QStringLiteral("i%1").arg(k), tros.at(k));
        }
        if (!parConnexio.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE H_ID IN (").arg(n.TaulaNotes) + marques.join(u',') + u')',
                                 parametres))
            return;
    }
}

// The lowest free number from parDesDe on (within the range), through the notes.
int CercaLliure(dal::Connection& parConnexio, const tKDNumeracioTercer& n, NotesLliures notes, int parDesDe)
{
    const auto dins = [&n](int numero) { return numero >= n.Primer && numero <= n.Darrer ? numero : 0; };
    // Every free number is at or above the lowest note: from below it, the search starts there,
    // and ends there when that number is free and the only note.
    if (!notes.Llegides || parDesDe > notes.Minim)
        return dins(PrimerNumeroLliure(parConnexio, n, parDesDe));
    if (!notes.MinimUsat && notes.Total <= 1)
        return dins(notes.Minim);
    // The notes that give way to the search's result are those read before it.
    notes = LlegeixNotesLliures(parConnexio, n, kNotesLlegides);
    if (!notes.Llegides || parDesDe > notes.Minim)
        return dins(PrimerNumeroLliure(parConnexio, n, parDesDe));
    const int numero = notes.MinimUsat ? PrimerNumeroLliure(parConnexio, n, notes.Minim) : notes.Minim;
    if (numero > 0 && (numero != notes.Nota || notes.Ids.size() > 1))
        RecullNotesLliures(parConnexio, n, notes, numero);
    return dins(numero);
}

}  // namespace

int NumeroTercerDeValor(const QVariant& parValor)
{
    if (parValor.isNull())
        return 0;
    bool ok = false;
    const int n = parValor.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

int ProximNumeroTercer(dal::Connection& parConnexio, const tKDNumeracioTercer& parNumeracio, int parDesDe)
{
    const tKDNumeracioTercer& n = parNumeracio;
    const NotesLliures notes = LlegeixNotesLliures(parConnexio, n, 1);
    if (parDesDe <= 0) {
        const QVariant maxim = notes.Llegides ? notes.Maxim : PrimerValor(parConnexio, SelectMaxim(n), ParametresMaxim(n));
        const int candidat = maxim.isNull() ? n.Primer : qMax(n.Primer, NumeroTercerDeValor(maxim) + 1);
        if (candidat <= n.Darrer)
            return candidat;
        parDesDe = n.Primer;
    }
    // A retry past the range looks again from its start: a number below may have been freed or
    // never used.
    if (parDesDe > n.Darrer)
        parDesDe = n.Primer;
    parDesDe = qMax(parDesDe, n.Primer);
    const int numero = CercaLliure(parConnexio, n, notes, parDesDe);
    if (numero == 0 && n.TornaAlPrincipi && parDesDe > n.Primer)
        return CercaLliure(parConnexio, n, LlegeixNotesLliures(parConnexio, n, 1), n.Primer);
    return numero;
}

int CreaTercerNumerat(dal::Connection& parConnexio, const tKDNumeracioTercer& parNumeracio,
                      const std::function<bool(int parNumero, bool& parRepetit)>& parCrea)
{
    // Each number offered and taken meanwhile by another workstation gives the next one; a
    // thousand in a row end the attempt as if none were left.
    int candidat = ProximNumeroTercer(parConnexio, parNumeracio);
    for (int intents = 0; candidat > 0 && intents < 1000; ++intents) {
        bool repetit = false;
        if (parCrea(candidat, repetit))
            return candidat;
        if (!repetit)
            return -1;
        candidat = ProximNumeroTercer(parConnexio, parNumeracio, candidat + 1);
    }
    return 0;
}
