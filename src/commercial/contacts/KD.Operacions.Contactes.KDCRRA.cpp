/*
 * Works out the dates of a repeating task and inserts its copies in KDCRM. OcurrenciaRepeticioCRM
 * gives the n-th date, using helpers that carry overflowing days and months, and RepeteixTascaCRM
 * raises n until the last allowed date is passed, inserting one copy per date. The copies share
 * one transaction and are committed together; the user's counter and the next alarm follow only
 * after the commit.
 */
#include "KD.Operacions.Contactes.KDCRRA.h"

#include "KD.Defs.OperacioBD.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes_B.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Dates.h"

// Carries overflow in place, so callers get the corrected year, month and day as well as the date.
// Month 14 adds 13 / 12 = 1 year and becomes 2; month 24 adds 1 year and its remainder 0 stands
// for December. Day 35 of January becomes 4 February. Month and day must be 1 or more, as nothing
// borrows backwards.
QDate NormalitzaDataCRM(int& parAny, int& parMes, int& parDia)
{
    parAny += (parMes - 1) / 12;
    parMes %= 12;
    if (parMes == 0)
        parMes = 12;
    while (parDia > DiesDelMes(parMes, parAny)) {
        parDia -= DiesDelMes(parMes, parAny);
        if (++parMes > 12) {
            parMes = 1;
            ++parAny;
        }
    }
    return QDate(parAny, parMes, parDia);
}

QDate DataAlMesCRM(int parAny, int parMes, int parDia)
{
    // Day 1 never overflows, so the call only settles year and month. Day 31 of February is then
    // not a valid date and falls back to the month's last day.
    int dia = 1;
    NormalitzaDataCRM(parAny, parMes, dia);
    const QDate d(parAny, parMes, parDia);
    return d.isValid() ? d : QDate(parAny, parMes, DiesDelMes(parMes, parAny));
}

QDate DarrerDiaMesCRM(const QDate& parData)
{
    return QDate(parData.year(), parData.month(), DiesDelMes(parData.month(), parData.year()));
}

QDate OcurrenciaRepeticioCRM(const QDate& parInici, int parTipus, int parN)
{
    // Each occurrence is counted from the start, not from the one before: monthly from 31 January
    // gives the end of February and then 31 March, where chaining would lose the 31.
    int any = parInici.year(), mes = parInici.month(), dia = parInici.day();
    switch (parTipus) {
    case 0: dia += parN; return NormalitzaDataCRM(any, mes, dia);
    case 1: dia += 7 * parN; return NormalitzaDataCRM(any, mes, dia);
    case 2: return DataAlMesCRM(any, mes + parN, dia);
    case 3: return DataAlMesCRM(any, mes + 3 * parN, dia);
    case 4: return DataAlMesCRM(any, mes + 6 * parN, dia);
    case 5: return DataAlMesCRM(any + parN, mes, dia);
    default: return parInici;
    }
}

void DonaSeguentDataRepeticioCRM(int parTipus, QString& parText, const QDate& parData)
{
    parText = FormataDataCurta(parData);
    if (!parData.isValid() || parTipus < 0 || parTipus > 5)
        return;
    parText = FormataDataCurta(OcurrenciaRepeticioCRM(parData, parTipus, 1));
}

tKDResultatRepeticioCRM RepeteixTascaCRM(tZ72DadesDeThread& parThread, qint64 parNumero, int parInterval,
                                         const QDate& parDarrera, int& parCopies, QString& parError)
{
    parCopies = 0;
    parError.clear();
    // The fiscal year of the settings, else that of the open company.
    int exercici = parThread.ValorINI(QStringLiteral("I_EJERCIC")).toInt();
    if (exercici <= 0)
        exercici = parThread.Exercici().toInt();
    if (!parDarrera.isValid() || parDarrera < QDate(exercici, 1, 1) || parDarrera > QDate(exercici + 5, 12, 31))
        return tKDResultatRepeticioCRM::DataForaRang;

    dal::Connection& c = parThread.ConnexioEmpresa();
    dal::Query font(c, QStringLiteral("SELECT X_FECHA_I, X_FECHA_F, X_USUARIO FROM KDCRM\r\nWHERE X_NUMERO=:pX_NUMERO\r\n"
                                      "ORDER BY X_NUMERO"));
    font.SetParam(QStringLiteral("pX_NUMERO"), parNumero);
    if (!font.Open()) {
        parError = font.LastError().message;
        return tKDResultatRepeticioCRM::Error;
    }
    if (font.Eof())
        return tKDResultatRepeticioCRM::SenseTasca;
    const QDate inici = font.Value(0).toDate();
    const QDate fi = font.Value(1).toDate();
    const QString usuari = font.Value(2).toString().trimmed();
    font.Close();
    // Copies of a task without start would start on day 0.
    if (!inici.isValid())
        return tKDResultatRepeticioCRM::SenseInici;
    // Copies keep the length in days; a task without an end date gets copies that end on their
    // start day.
    const qint64 durada = fi.isValid() ? inici.daysTo(fi) : 0;
    const bool darrerDia = inici.day() == DiesDelMes(inici.month(), inici.year());

    QDateTime ara;
    QString hora;
    DonaDataHoraActualCRM(ara, hora);
    dal::Transaction t(c);
    dal::Query insereix(
        c,
        QStringLiteral("INSERT INTO KDCRM \r\n(X_NUMERO,X_FECHA_I,X_HORA_I,X_FECHA_F,X_HORA_F,X_FECHA_R,X_HORA_R,X_USUARIO,"
                       "X_TIP_DEST,X_NUM_PRO,X_NUM_VEN,X_NUM_PCL,X_NUM_CLI,X_TAREA,X_STATUS,X_ASUNTO,X_DETALLE) \r\n"
                       "SELECT :pX_NUMERO,:pX_FECHA_I,X_HORA_I,:pX_FECHA_F,X_HORA_F,:pX_FECHA_R,:pX_HORA_R,X_USUARIO,"
                       "X_TIP_DEST,X_NUM_PRO,X_NUM_VEN,X_NUM_PCL,X_NUM_CLI,X_TAREA,X_STATUS,X_ASUNTO,X_DETALLE "
                       "FROM KDCRM WHERE X_NUMERO=:pX_NUMERO_ORIGEN"),
        &t);
    insereix.SetParam(QStringLiteral("pX_NUMERO_ORIGEN"), parNumero);
    insereix.SetParam(QStringLiteral("pX_FECHA_R"), ara.date());
    insereix.SetParam(QStringLiteral("pX_HORA_R"), hora);
    if (!insereix.Prepare()) {
        parError = insereix.LastError().message;
        return tKDResultatRepeticioCRM::Error;
    }
    qint64 numero = DonaSeguentNumeroCRM(c, &t);
    for (int n = 1;; ++n) {
        QDate d = OcurrenciaRepeticioCRM(inici, parInterval, n);
        // A task starting on a month's last day stays on month ends: from 30 April, the monthly
        // date 30 May becomes 31 May.
        if (parInterval >= 2 && darrerDia)
            d = DarrerDiaMesCRM(d);
        // The interval test also ends the loop for an unknown interval, whose date does not
        // advance with n and might never pass parDarrera. That case returns Fet with no copies.
        if (!d.isValid() || d > parDarrera || parInterval < 0 || parInterval > 5)
            break;
        insereix.SetParam(QStringLiteral("pX_FECHA_I"), d);
        insereix.SetParam(QStringLiteral("pX_FECHA_F"), d.addDays(durada));
        for (;;) {
            if (numero > NumeroMaximCRM) {
                parError = QStringLiteral("No quedan números de tarea libres.");
                t.Rollback();
                return tKDResultatRepeticioCRM::Error;
            }
            insereix.SetParam(QStringLiteral("pX_NUMERO"), numero);
            if (insereix.Exec())
                break;
            // Another workstation took the number meanwhile.
            if (!EsClauRepetidaBD(insereix.LastError(), c.engine())) {
                parError = insereix.LastError().message;
                t.Rollback();
                return tKDResultatRepeticioCRM::Error;
            }
            // Taking at least numero + 1 guarantees progress even if the query returns the number
            // just refused. The limit is tested on every round because this step can pass it too.
            numero = std::max(numero + 1, DonaSeguentNumeroCRM(c, &t));
        }
        ++numero;
        ++parCopies;
    }
    if (!t.Commit()) {
        parError = t.LastError().message;
        t.Rollback();
        parCopies = 0;
        return tKDResultatRepeticioCRM::Error;
    }
    if (parCopies > 0) {
        IncrementaContadorCRM(parThread, usuari);
        CalculaSeguentAlarmaCRM(parThread);
    }
    return tKDResultatRepeticioCRM::Fet;
}
