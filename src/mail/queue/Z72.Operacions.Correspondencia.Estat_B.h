#pragma once
#include <optional>
// The rules of the correspondence window's state page over the mail queue (SPOOLER): the row
// filter, the shown texts and colours of a row, send again, cancel, the sending list's selection
// and report functions, and the deletion of old sendings. Every value is bound.
#include "Z72.Correu.Enviament.h"
#include "Z72.Util.System.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class tZ72DadesDeThread;
struct tZ72Opcions;
namespace dal {
class Connection;
}

// The text of a language id in the interface language, or parReserva when the catalogue has none.
QString TextCorrespondencia(int parId, const QString& parReserva);

// The grid's row filter with its parameters (":U1" carries the user code).
struct tZ72FiltreEstat {
    QString Filtre;
    QVariantMap Parametres;
};
// Whose sendings a user sees and clears: the installation's supervisor every company's; a
// company supervisor every user's of the company he has open; anyone else his own.
struct tZ72AbastEnviaments {
    QString Usuari;
    QString Empresa;            // the open company (a company supervisor's reach)
    bool Supervisor = false;    // of the open company
    bool SupervisorReal = false;  // of the installation
};

// The reach of the user logged in on parContext (the main thread's when null).
tZ72AbastEnviaments AbastEnviamentsUsuari(const tZ72DadesDeThread* parContext);

// Series or single sendings within the user's reach.
tZ72FiltreEstat FiltreReixaEstat(bool parEnSerie, const tZ72AbastEnviaments& parAbast);

// The row colour of a state letter (tints of the base colours; white for an unknown letter).
TColor DonaColorSegonsEstat(const QString& parEstat, TColor parInactiuFons);
// The language text id the state column shows (0: the letter itself).
int TextIdEstatReixa(const QString& parEstat);
QString TextEstatReixa(const QString& parEstat);
// The time column: "dd/mm/yy hh:nn:ss" of the time key; text 932 for an empty key.
QString TextDiaHoraReixa(const QString& parDiaHora);
// The subject column: a program marker replaced by the text of its kind.
QString AssumpteMostrat(const QString& parAssumpte);

// What a reused sending's subject says: its kind and the subject field (teaNormal and the subject
// unchanged when there is no marker).
struct tZ72MarcaReutilitzada {
    tZ72TipusEnviamentAdjunts Tipus = teaNormal;
    QString Assumpte;
    bool Marca = false;
};
tZ72MarcaReutilitzada ReconeixMarcaAssumpte(const QString& parAssumpte);

// The sendings that need attention when the window opens (no answer, busy or not sent): the
// series flag of the first one, single mode first ("S" series, anything else single); nothing
// when there are none or the statement fails. Each looks within his reach.
std::optional<QString> SerieEnviamentsAtencio(dal::Connection& parConnexio, const tZ72AbastEnviaments& parAbast);

// Which rows the commands take.
bool PotReenviarEstat(const QString& parEstat);
bool PotCancellarEstat(const QString& parEstat);

// The account a sending goes through: server, account name and sender address of a user;
// the password is never written to the row (the sender reads the user's encrypted one).
struct tZ72CompteEnviament {
    QString CodiUsuari;
    QString Servidor;
    QString Compte;
    QString Remitent;
};
tZ72CompteEnviament CompteEnviamentUsuari(tZ72DadesDeThread& parContext);

// Send again: the row goes back to "A" with empty time and ordering keys and passes to the given
// user's account and sender address together (and to that user, whose password the sender reads).
// 1 done, 0 the row is gone or may not be sent again, -1 the statement failed.
int ReenviaFilaSpooler(dal::Connection& parConnexio, int parID, const tZ72CompteEnviament& parCompte);
// Cancel: "Z" with the time key of parMoment and its ordering key. Same answers.
int CancellaFilaSpooler(dal::Connection& parConnexio, int parID, const QDateTime& parMoment);

// The sending list's selection from the answers "Seleccion", "Enviando", ... ("(1=1)" for all).
QString SeleccioLlistaEnviaments(const tZ72Opcions& parRespostes);
// The list's report functions: the state as a text and "dd/mm hh:nn" of the time key.
QString FuncioEstadoLlista(const QString& parEstat);
QString FuncioDiaHoraLlista(const QString& parDiaHora);

// Deletes the sent and cancelled sendings within a supervisor's reach (every company's for the
// installation's supervisor, the open company's for a company supervisor) before the limit day
// (all of them for an invalid date). Anyone else deletes nothing. False, with the engine's
// message, when the statement fails or the user may not delete.
bool EsborraEnviamentsAntics(dal::Connection& parConnexio, const tZ72AbastEnviaments& parAbast, const QDate& parLimit,
                             QString* parError = nullptr, qint64* parEsborrats = nullptr);
