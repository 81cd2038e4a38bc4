#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "Z72.Core.RegistreEsdeveniments.h"

// The error reports written to the event log (its file and dated entries are the core's, in
// Z72.Core.RegistreEsdeveniments.h) and the handlers of fatal faults.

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
