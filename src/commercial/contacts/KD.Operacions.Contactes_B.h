#pragma once
// The agenda's task store: the planner queries over KDCRM, numbering and duplication of tasks,
// the single-purpose updates of the planners and lists, and who may see or change a task.
// After a write the caller bumps the counters of the users involved and re-checks the task's
// alarm (KD.Operacions.Contactes.Alarmes.h).
#include "KD.Operacions.Contactes.Comu.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.Taula.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class tZ72DadesDeThread;
namespace dal {
class Connection;
class Query;
class Transaction;
}

// The highest task number (eight digits).
inline constexpr qint64 NumeroMaximCRM = 99999999;
// Operation of the agenda and right over other users' tasks.
inline constexpr int OperacioContactesCRM = 21050;
inline constexpr int DretTasquesAltresUsuarisCRM = 37008;
// The right the contacts window is opened with: without any access to it the window closes.
inline constexpr int DretFinestraContactesCRM = 10258;

// The current moment and its "HHMM" text (the rectification stamp of a write).
void DonaDataHoraActualCRM(QDateTime& parDataHora, QString& parHora);
// MAX(X_NUMERO) + 1; 1 on an empty table.
qint64 DonaSeguentNumeroCRM(dal::Connection& parConnexio, dal::Transaction* parTransaccio = nullptr);
// The moment with its minute rounded down to a multiple of the slot length.
QDateTime ArrodoneixAIntervalCRM(const QDateTime& parMoment, int parInterval);
QDateTime ArrodoneixAIntervalCRM(tZ72DadesDeThread& parThread, const QDateTime& parMoment);
// The text of a memo column as read (a blob's bytes are ISO-8859-1).
QString TextMemoCRM(const QVariant& parValor);
// The date window of a planner query.
void FinestraDatesCRM(const QDate& parData, tCRMTipusPlanner parTipus, QDate& parDes, QDate& parFins);

class tKDCRMF_B : public QObject {
    Q_OBJECT
public:
    explicit tKDCRMF_B(tZ72DadesDeThread& parThread, QObject* aOwner = nullptr);
    ~tKDCRMF_B() override;

    tZ72DadesDeThread& Thread() const { return fThread; }
    dal::Connection& Connexio() const;

    // The access level of an operation for the logged-in user; unset: the program's rights.
    std::function<tZ72Acces(int parOperacio)> OnDret;

    // (Re)opens QueryCRM on the tasks of a date window. User codes and kind letters are bound;
    // letters that are not task kinds are ignored. False with the engine's error.
    bool ObraQueryCRM(const QString& parUsuari, const QStringList& parFiltreAltresUsuaris,
                      const QString& parFiltreTasques, const QDate& parData, tCRMTipusPlanner parTipusPlanner);
    // The planner's result (null before the first ObraQueryCRM).
    dal::Query* QueryCRM() const { return fQueryCRM.get(); }
    // Every row of the open QueryCRM by column name, read to its end.
    QList<QVariantMap> FilesQueryCRM();
    void TancaQueryCRM();

    // Sets parMinDate to the earlier of 1 January of the year of the user's first task and parMinStdDate.
    void BuscaDataMinimaUsuaris(const QString& parUsuario, QDate& parMinDate, const QDate& parMinStdDate);

    // Copies a task for a user under the next free number (never 99999999), in one transaction.
    bool KDCRMDuplicaRegistreCRM(const QString& parNumeroOrigen, const QString& parUsuario, QString& parNumeroDesti);
    bool KDCRMActualitzaRegistreCRM(const QString& parNumero, const QDate& parFechaI, const QString& parHoraI,
                                    const QDate& parFechaF, const QString& parHoraF, const QString& parUsuario);
    bool KDCRMActualitzaStatusRegistreCRM(const QString& parNumero, const QString& parStatus);
    bool KDCRMActualitzaARealitzatRegistreCRM(const QString& parNumero, bool parHiHaStartTime,
                                              bool parEsCorreuoCorrespondencia);
    bool KDCRMActualitzaTotElDiaRegistreCRM(const QString& parNumero, const QDate& parFechaI);
    bool KDCRMActualitzaDataHoraRectificacioRegistreCRM(const QString& parNumero);
    bool KDCRMActualitzaItemSenseAssignarRegistreCRM(const QString& parNumero, const QString& parUsuario);
    bool KDCRMEsborraRegistreCRM(const QString& parNumero);

    // Creation with a blank number: tries parInsereix with MAX + 1, the next number after a
    // duplicate key, up to 99999999 (then bdErr_ClaveMaximaSuperada on "Codi").
    bool AltaNumeroAutomatic(const std::function<tZ72BDError(qint64 parNumero)>& parInsereix,
                             tZ72BDError& parTipusError, QString& parCampError);
    // A number typed by hand: up to 99999999, else bdErr_ClaveMaximaSuperada on "Codi".
    static bool NumeroDinsRang(const QString& parNumero, tZ72BDError& parTipusError, QString& parCampError);

    // The user whose agenda holds a task; empty when there is no such task.
    QString UsuariTasca(const QString& parNumero) const;
    // Another user's task is seen with right 37008 and changed only with full right on it.
    bool PotVeureTasca(const QString& parUsuari) const;
    bool PotModificarTasca(const QString& parUsuari) const;

private:
    tZ72Acces Dret(int parOperacio) const;
    bool Executa(const QString& parSQL, const QVariantMap& parParametres);
    QVariantMap Segell(const QString& parNumero, bool& parValid) const;

    tZ72DadesDeThread& fThread;
    std::unique_ptr<dal::Query> fQueryCRM;
};
