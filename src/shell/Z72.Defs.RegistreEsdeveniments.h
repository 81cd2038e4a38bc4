#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// The workstation's event log: a plain-text file per product code in the install root
// (product code + "TEAN.TXT"), written in UTF-8 with CRLF line ends. Error reports, company
// deletions, backups and the other dated events are appended to it. Every entry is written
// with one write on a file opened for appending, so several instances of the program can
// share the file. Nothing here needs a window.

// Kinds of dated event entries: 1 to 34, and 35 for statements run in the support SQL console.
inline constexpr int NumTipusEsdeveniments = 35;
// The header of an event kind ("###BORRADO EMPRESA: "); empty outside 1..35.
QString CapcaleraEsdeveniment(int parTipus);

// The event log of a product code (blank: the running product's).
QString FitxerRegistreEsdeveniments(const QString& parPrograma2B = QString());
// Appends lines (each ended with CRLF) to a log file in one write, creating it when missing
// (mode 0600). A file that would pass MidaMaximaRegistreEsdeveniments is first renamed to
// "<file>.1" (the one there before is replaced), so the log and the one before it are kept.
inline constexpr qint64 MidaMaximaRegistreEsdeveniments = 4 * 1024 * 1024;
bool AfegeixRegistreEsdeveniments(const QString& parFitxer, const QStringList& parLinies);

// Appends a dated event of a kind to the log of a product code (blank: the running product's);
// a kind outside 1..34 writes nothing. Lines may be none.
void GravaRegistreEsdeveniments(int parTipus, const QStringList* parLinies, const QString& parPrograma2B);
void GravaRegistreEsdeveniments(int parTipus, const QStringList& parLinies, const QString& parPrograma2B = QString());

// A label of the error entries by text id: the loaded language's text (at most 300
// characters), else the built-in one; empty for an id that is no label.
QString TextEtiquetaError(int parId);

// What an error report tells: who, where and what.
struct tZ72InformeError {
    QString Programa;
    QString Revisio;
    QString DataCompilacio;
    QString Usuari;
    QString NumEmpresa;
    QString Exercici;
    QDateTime Moment;
    QString FinestraActiva;
    bool EsFinestraPrincipal = false;
    QString ControlActiu;
    QString Sistema;
    QString Missatge;
    QStringList Pila;
};

// The report of an error now, from the global state (empty fields when there is none).
tZ72InformeError RecullInformeError(const QString& parMissatge, const QStringList& parPila,
                                    const QString& parFinestraActiva = QString(), bool parEsFinestraPrincipal = false,
                                    const QString& parControlActiu = QString());
// The report's lines as the error window shows them: six lines of context, an empty line, the
// message and the call stack.
QStringList LiniesInformeError(const tZ72InformeError& parInforme);
// Appends the error entry of a report to the running product's event log.
void GravaErrorRegistreEsdeveniments(const tZ72InformeError& parInforme);

// The current call stack, one demangled frame per line ("module, Class.routine(+0x1c)"),
// innermost first, without the first parSaltar frames of the caller.
QStringList PilaCridadesCompleta(int parSaltar = 0);
// Keeps the frames of the program's own code from lines of backtrace_symbols(): frames
// without a routine name, frames of the error handling itself and frames of other libraries
// and the run-time are left out.
QStringList FormataPilaCridades(const QStringList& parSimbols);
// The call stack of the current error as FormataPilaCridades gives it.
void DonaPilaCridadesError(QStringList& parLinies);

// Installs the handlers of fatal faults: an exception nobody catches (std::terminate) and the
// signals SIGSEGV, SIGABRT, SIGFPE, SIGILL and SIGBUS (on their own stack). Each appends an
// entry with a backtrace to the event log, then the program ends as it would have without
// them. Also routes the company-deletion entries of the company selection to the log.
// Call again after the product identity, the user or the company change (it refreshes the
// context written by the signal path, which may not allocate).
void InstallaGestorsFallades();
// Refreshes the context (user, company, log file) the signal path writes.
void ActualitzaContextFallades();
