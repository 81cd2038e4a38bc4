#include "KD.Defs.Caixa.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.OperacioBD.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace {

const QString kInsert = QStringLiteral(
    "INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,J_HORA, "
    "J_MONEDA, J_IMPORTE, J_DESCRIP,J_BASE_IMP, J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES "
    "(:pNUMERO,:pLINEA,:pTIPO_REG,:pSERIE,:pNUM_DOC,:pTERMINAL,:pVENDEDOR,:pFECHA,:pHORA,:pMONEDA,:pIMPORTE,"
    ":pDESCRIP,:pBASE_IMP,:pTOTAL,:pPERSONAS,:pACUMULAD,'')");

QDate DataUsuari()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}

void EsperaAtzar() { QThread::msleep(5 + QRandomGenerator::global()->bounded(20)); }

// The journal's counter: the last movement number handed out, kept outside every writer's
// transaction (a Firebird sequence; on MariaDB one row of a table of a non-transactional engine,
// raised and read in one statement through LAST_INSERT_ID). A writer takes its numbers there and
// never waits for another's commit, so the writers' commits run side by side. Numbers taken by a
// transaction that is rolled back are not given again: they are left out of the journal. The
// company's processes pass makes the counter and sets it past the journal's last number.
const QString kTakeFirebird = QStringLiteral("SELECT GEN_ID(KDCAJ_NUM, CAST(:pN AS INTEGER)) FROM RDB$DATABASE");
const QString kTakeMySQL = QStringLiteral("UPDATE KDCAJ_NUM SET N_ULTIM = LAST_INSERT_ID(N_ULTIM + :pN) WHERE N_ID = 1");
const QString kLastNumber = QStringLiteral("SELECT COALESCE(MAX(J_NUMERO),0) FROM KDCAJ");

// Whether the company has the counter (a company whose processes have not run again since it
// came has none, and numbers the old way until they do).
bool CounterExists(tKDOperacioBD& op)
{
    const QString sql = op.Motor() == dal::Engine::Firebird
        ? QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'KDCAJ_NUM'")
        : QStringLiteral("SELECT COUNT(*) FROM KDCAJ_NUM WHERE N_ID = 1");
    try {
        return op.PrimeraFila(sql).value(0).toInt() > 0;
    } catch (const Exception&) {
        return false;
    }
}

// The last of parCount numbers taken from the counter (0 without a counter).
int TakeFromCounter(tKDOperacioBD& op, int parCount)
{
    const QVariantMap n{{QStringLiteral("pN"), parCount}};
    try {
        if (op.Motor() == dal::Engine::Firebird)
            return op.PrimeraFila(kTakeFirebird, n).value(0).toInt();
        op.Executa(kTakeMySQL, n);
        if (op.FilesAfectades() == 1)
            return op.PrimeraFila(QStringLiteral("SELECT LAST_INSERT_ID()")).value(0).toInt();
    } catch (const Exception&) {
        if (CounterExists(op))
            throw;
        return 0;
    }
    return 0;
}

// The counter moved on to at least parNumber, never back. Firebird has no "raise to" of a sequence:
// two workstations moving it at once move it twice (numbers left out, never given twice).
void RaiseCounter(tKDOperacioBD& op, int parNumber)
{
    if (op.Motor() == dal::Engine::Firebird) {
        const int actual = TakeFromCounter(op, 0);
        if (parNumber > actual)
            TakeFromCounter(op, parNumber - actual);
    } else {
        op.Executa(QStringLiteral("UPDATE KDCAJ_NUM SET N_ULTIM = :pN WHERE N_ID = 1 AND N_ULTIM < :pN"),
                   {{QStringLiteral("pN"), parNumber}});
    }
}

// The highest number of the journal between parFrom and parTo (null: none), committed rows only.
QVariant WrittenBetween(tKDOperacioBD& op, int parFrom, int parTo)
{
    return op.PrimeraFila(QStringLiteral("SELECT MAX(J_NUMERO) FROM KDCAJ WHERE J_NUMERO BETWEEN :pA AND :pB"),
                          {{QStringLiteral("pA"), parFrom}, {QStringLiteral("pB"), parTo}})
        .value(0);
}

// The counter's value: the last number handed out.
int CounterValue(tKDOperacioBD& op)
{
    if (op.Motor() == dal::Engine::Firebird)
        return TakeFromCounter(op, 0);
    return op.PrimeraFila(QStringLiteral("SELECT N_ULTIM FROM KDCAJ_NUM WHERE N_ID = 1")).value(0).toInt();
}

// parCount consecutive numbers from parFirst, given that the numbers parFirst to parHeld came from
// the counter: its first. Numbers handed out by the counter are written by their taker alone, so
// a row among the numbers held was numbered outside the counter (a caller's own numbers, rows
// carried in), and so is a row beyond anything the counter handed out: the run moves after them
// (the counter past the journal's highest number). What the run lacks is taken from the counter
// after the numbers held; when another workstation took those meanwhile, a run further on.
int SettleRun(tKDOperacioBD& op, int parFirst, int parHeld, int parCount)
{
    int first = parFirst, held = parHeld;
    for (;;) {
        const int journal = op.PrimeraFila(kLastNumber).value(0).toInt();
        if (journal >= first) {
            if (journal <= held) {
                first = journal + 1;
            } else if (journal > CounterValue(op)) {
                RaiseCounter(op, journal);
                first = journal + 1;
            } else if (const QVariant escrit = WrittenBetween(op, first, held); !escrit.isNull()) {
                first = escrit.toInt() + 1;
            }
        }
        if (first > held) {
            // Nothing held is left: a run of its own.
            const int last = TakeFromCounter(op, parCount);
            if (last == 0)
                throw Exception(QStringLiteral("KDCAJ_NUM"));
            first = last - parCount + 1;
            held = last;
            continue;
        }
        const int falten = first + parCount - 1 - held;
        if (falten <= 0)
            return first;
        const int last = TakeFromCounter(op, falten);
        if (last == 0)
            throw Exception(QStringLiteral("KDCAJ_NUM"));
        if (last - falten != held)
            first = last - falten + 1;
        held = last;
    }
}

// The first of parCount consecutive numbers from the counter (0 without a counter).
int TakeNumbers(tKDOperacioBD& op, int parCount)
{
    const int last = TakeFromCounter(op, parCount);
    return last == 0 ? 0 : SettleRun(op, last - parCount + 1, last, parCount);
}

// Without a counter, on Firebird: the next number read while the transaction holds the lock every
// writer of an automatic number takes first: the row of line 1 of the journal's last number, or
// the company's settings row while the journal is empty. A second writer waits there for the
// first and, once it has committed, reads the number after the first one's. The number is read
// again after each lock: when it moved on while this writer took the lock, the new last row is
// locked in turn. False with the error when a lock is refused (the other writer committed a change
// to that row, or the wait ran out).
bool ReadNextNumberUnderLock(tKDOperacioBD& op, int& number, dal::DbError& error)
{
    int locked = -1;
    for (;;) {
        const int last = op.PrimeraFila(kLastNumber).value(0).toInt();
        if (last == locked) {
            number = last + 1;
            return true;
        }
        const bool ok = last == 0
            ? op.Intenta(QStringLiteral("SELECT I_ID FROM KDINI WITH LOCK"), {}, error)
            : op.Intenta(QStringLiteral("SELECT J_NUMERO FROM KDCAJ WHERE J_NUMERO = :pNUMERO AND J_LINEA = 1 WITH LOCK"),
                         {{QStringLiteral("pNUMERO"), last}}, error);
        if (!ok)
            return false;
        locked = last;
    }
}

}  // namespace

tKDLimitsNumeracioCaixa& LimitsNumeracioCaixa()
{
    static tKDLimitsNumeracioCaixa limits;
    return limits;
}

QString DonaHoraCaixa(const QDateTime& parAra, const QDate& parDataUsuari)
{
    QString hora = FormataHoraHHMM(parAra.time());
    if (parDataUsuari.isValid() && parAra.date() > parDataUsuari && !hora.isEmpty()) {
        const QChar c = hora.at(0);
        if (c == u'0')
            hora[0] = u'A';
        else if (c == u'1')
            hora[0] = u'B';
        else if (c == u'2')
            hora[0] = u'C';
    }
    return hora;
}

QString DonaHoraCaixa() { return DonaHoraCaixa(QDateTime::currentDateTime(), DataUsuari()); }

QStringList CodisMitjansEfectiu(dal::Connection* parConnexio, dal::Transaction* parTransaccio)
{
    tKDOperacioBD op(parConnexio, parTransaccio);
    QStringList codis;
    for (const QVariantMap& f : op.Files(QStringLiteral("SELECT M_CODIGO FROM KDMCB WHERE M_LECTOR=:pTIPUS"),
                                         {{QStringLiteral("pTIPUS"), QString(QChar(kTipusMitjaEfectiu))}}))
        codis << f.value(QStringLiteral("M_CODIGO")).toString().trimmed();
    op.Confirma();
    return codis;
}

QString CodiMitjaCaixa(const QString& parCodi, dal::Connection* parConnexio, dal::Transaction* parTransaccio)
{
    const QString codi = parCodi.trimmed();
    if (codi.isEmpty() || codi == QLatin1String("RR") || codi == QLatin1String("PE"))
        return parCodi;
    tKDOperacioBD op(parConnexio, parTransaccio);
    const QVariantList f = op.PrimeraFila(QStringLiteral("SELECT M_LECTOR FROM KDMCB WHERE M_CODIGO=:pCODIGO"),
                                          {{QStringLiteral("pCODIGO"), codi}});
    op.Confirma();
    const QString tipus = f.isEmpty() ? QString() : f.first().toString().trimmed().toUpper();
    return tipus == QString(QChar(kTipusMitjaEfectiu)) ? QString() : codi;
}

QString CondicioEfectiuCaixa()
{
    return QStringLiteral("(COALESCE(J_MONEDA,'')='' OR J_MONEDA IN (SELECT M_CODIGO FROM KDMCB WHERE M_LECTOR='")
           + QChar(kTipusMitjaEfectiu) + QStringLiteral("'))");
}

void CreaMitjaCobramentSiNoExisteix(const QString& parCodi, dal::Transaction* parTransaccio,
                                    dal::Connection* parConnexio)
{
    QString nom;
    if (parCodi == QLatin1String("RR"))
        nom = DonaTextIdioma(51109);
    else if (parCodi == QLatin1String("PE"))
        nom = DonaTextIdioma(51110);
    tKDOperacioBD op(parConnexio, parTransaccio);
    if (!op.PrimeraFila(QStringLiteral("SELECT M_CODIGO FROM KDMCB WHERE M_CODIGO=:pCODIGO"),
                        {{QStringLiteral("pCODIGO"), parCodi}})
             .isEmpty())
        return;
    dal::DbError e;
    // Another workstation may create it at the same moment: a repeated code is fine.
    if (!op.Intenta(QStringLiteral("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE) VALUES (:pCODIGO,:pNOMBRE)"),
                    {{QStringLiteral("pCODIGO"), parCodi}, {QStringLiteral("pNOMBRE"), nom.left(20)}}, e) &&
        !EsClauRepetidaBD(e, op.Motor()))
        LlencaErrorBD(QString(), e);
    op.Confirma();
}

void GravaMovimentCaixa(int& parNumero, int parNumLinea, const QString& parTerminal, const QString& parTipus,
                        const QString& parSerie, int parNumDoc, int parVenedor, const QString& parDescripcio,
                        Money parImport, const QString& parMoneda, const QString& parAutoritzacio, Money parBase,
                        Money parTotal, int parPersones, const QString& parAcumulat, const QDateTime& parData,
                        const QString& parFlagHora, dal::Transaction* parTransaccio, int* parReintents,
                        dal::Connection* parConnexio)
{
    static const QStringList kTipus = {"S", "T", "F", "A", "M", "R"};
    if (!kTipus.contains(parTipus))
        throw Exception(QStringLiteral("J_TIPO_REG=") + parTipus);
    if (parNumero == 0 && parNumLinea != 1)
        throw Exception(QStringLiteral("parNumero=0/parNumLinea<>1"));
    if (parReintents)
        *parReintents = 0;
    if (parMoneda == QLatin1String("RR") || parMoneda == QLatin1String("PE"))
        CreaMitjaCobramentSiNoExisteix(parMoneda, parTransaccio, parConnexio);

    tZ72DadesDeThread* thread = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    QVariantMap p;
    p.insert(QStringLiteral("pLINEA"), parNumLinea);
    p.insert(QStringLiteral("pTIPO_REG"), parTipus);
    const bool serieBuida = parTipus == QLatin1String("T") &&
                            ValorOpcio(thread, QStringLiteral("I_FACT_TIC")).trimmed().toUpper() == QLatin1String("G");
    p.insert(QStringLiteral("pSERIE"), serieBuida ? QString() : parSerie);
    p.insert(QStringLiteral("pNUM_DOC"), parNumDoc);
    p.insert(QStringLiteral("pTERMINAL"), parTerminal);
    p.insert(QStringLiteral("pVENDEDOR"), parVenedor);
    p.insert(QStringLiteral("pFECHA"), parData.isValid() && parData.date().isValid() ? parData.date() : DataUsuari());
    p.insert(QStringLiteral("pHORA"), parFlagHora == QLatin1String("0") ? QString() : DonaHoraCaixa());
    p.insert(QStringLiteral("pMONEDA"), parMoneda.isEmpty() ? QVariant() : QVariant(parMoneda));
    p.insert(QStringLiteral("pIMPORTE"), QVariant::fromValue(parImport));
    const QString autoritzacio = parAutoritzacio.trimmed();
    p.insert(QStringLiteral("pDESCRIP"),
             autoritzacio.isEmpty() ? parDescripcio : parDescripcio + QStringLiteral(", AUTORI:") + autoritzacio);
    p.insert(QStringLiteral("pBASE_IMP"), QVariant::fromValue(parBase));
    p.insert(QStringLiteral("pTOTAL"), QVariant::fromValue(parTotal));
    p.insert(QStringLiteral("pPERSONAS"), parPersones);
    p.insert(QStringLiteral("pACUMULAD"), parAcumulat);

    const bool numeroDonat = parNumero != 0;
    const tKDLimitsNumeracioCaixa limits = LimitsNumeracioCaixa();
    QElapsedTimer rellotge;
    rellotge.start();
    tKDOperacioBD op(parConnexio, parTransaccio);
    const bool firebird = op.Motor() == dal::Engine::Firebird;
    int numero = parNumero;
    bool llegirMaxim = !numeroDonat;
    // Whether this company numbers through the counter (known at the first number taken).
    bool comptador = true;
    for (int intent = 1;; ++intent) {
        dal::DbError e;
        bool ok = true;
        // The lock refused: the other writer has committed a number, which the next try reads.
        bool lockRefused = false;
        if (llegirMaxim && comptador) {
            numero = TakeNumbers(op, 1);
            comptador = numero != 0;
        }
        if (llegirMaxim && !comptador) {
            if (firebird) {
                ok = ReadNextNumberUnderLock(op, numero, e);
                lockRefused = !ok;
            } else {
                numero = op.PrimeraFila(kLastNumber).value(0).toInt() + 1;
            }
        }
        if (ok) {
            llegirMaxim = false;
            p.insert(QStringLiteral("pNUMERO"), numero);
            if (op.Intenta(kInsert, p, e))
                break;
        }
        const bool repetit = EsClauRepetidaBD(e, op.Motor());
        const bool bloqueig = EsBloqueigBD(e);
        const bool desfeta = TransaccioDesfetaBD(e, op.Motor());
        // A number the caller chose, an error that is no race for the number, a transaction of
        // the caller's that the engine rolled back, or the limits reached: the caller decides.
        if (numeroDonat || !(repetit || bloqueig) || (desfeta && !op.TransaccioPropia()) ||
            intent >= limits.MaxIntents || rellotge.elapsed() > limits.MaxMilisegons)
            LlencaErrorBD(lockRefused ? QString() : kInsert, e);
        if (parReintents)
            ++*parReintents;
        // With the counter, the number was written by another workstation outside it (not yet
        // committed when the journal's last number was read): the counter moves past it.
        if (op.TransaccioPropia()) {
            // Our own transaction: every retry starts it again, so nothing of the failed attempt
            // (a row, or the locks the engine keeps after a repeated key) is carried into the
            // commit, and the journal is read afresh.
            op.Reinicia();
            if (!comptador && (desfeta || (bloqueig && !lockRefused)))
                EsperaAtzar();
            if (comptador && !lockRefused)
                RaiseCounter(op, numero);
            llegirMaxim = true;
        } else if (comptador || firebird) {
            // The caller's transaction: the next number from the counter, or read again under the
            // locks that transaction keeps.
            if (comptador)
                RaiseCounter(op, numero);
            llegirMaxim = true;
        } else {
            // The next number, or further when other workstations have committed beyond it.
            const int maxim = op.PrimeraFila(kLastNumber).value(0).toInt() + 1;
            numero = std::max(numero + 1, maxim);
        }
    }
    // A number the caller chose from elsewhere moves the counter past it, so the next automatic
    // number follows it (nothing for a number taken from the counter).
    if (numeroDonat && comptador) {
        try {
            RaiseCounter(op, numero);
        } catch (const Exception&) {
            if (CounterExists(op))
                throw;
        }
    }
    op.Confirma();
    parNumero = numero;
}

int NextCashMovementNumber(dal::Transaction& parTransaccio, int parCount)
{
    tKDOperacioBD op(nullptr, &parTransaccio);
    if (const int primer = TakeNumbers(op, std::max(1, parCount)))
        return primer;
    if (op.Motor() != dal::Engine::Firebird)
        return op.PrimeraFila(kLastNumber).value(0).toInt() + 1;
    int numero = 0;
    dal::DbError e;
    if (!ReadNextNumberUnderLock(op, numero, e))
        LlencaErrorBD(QString(), e);
    return numero;
}

int ContinueCashMovementNumbers(dal::Transaction& parTransaccio, int parFirst, int parHeldUpTo, int parCount)
{
    tKDOperacioBD op(nullptr, &parTransaccio);
    if (!CounterExists(op))
        return NextCashMovementNumber(parTransaccio, parCount);
    return SettleRun(op, parFirst, parHeldUpTo, std::max(1, parCount));
}

bool CashMovementCounterExists(dal::Transaction& parTransaccio)
{
    tKDOperacioBD op(nullptr, &parTransaccio);
    return CounterExists(op);
}

void ActualitzaDataHoraCaixa(const QString& parTerminal, const QString& parHora, const QDateTime& parData,
                             dal::Transaction* parTransaccio)
{
    tKDOperacioBD op(nullptr, parTransaccio);
    op.Executa(QStringLiteral("UPDATE KDCAJ SET J_FECHA = :pDATA, J_HORA = :pHORA WHERE (J_TIPO_REG = :pTIPOREG) "
                              "AND (J_ACUMULAD <> :pACUMULAD) AND (J_TERMINAL = :pTERMINAL) AND (J_FECHA > :pDATA)"),
               {{QStringLiteral("pDATA"), parData.date()},
                {QStringLiteral("pHORA"), parHora},
                {QStringLiteral("pTIPOREG"), QStringLiteral("S")},
                {QStringLiteral("pACUMULAD"), QStringLiteral("S")},
                {QStringLiteral("pTERMINAL"), parTerminal}});
    op.Confirma();
}

void GravaMovimentCaixaDocument(const QString& parTerminal, const QString& parSerie, const QString& parNumDoc,
                                const QString& parMoneda, Money parImport, Money parBase, Money parTotal,
                                int parNumClientProveidor, dal::Transaction* parTransaccio)
{
    if (parImport.isZero())
        return;
    const QString programa = ExisteixGLOB() ? GLOB().Programa() : QString();
    if (programa != QLatin1String("QUORVA") && programa != QLatin1String("BLINTEX"))
        return;
    const QDateTime data(DataUsuari(), QTime(0, 0));
    const QString hora = DonaHoraCaixa();
    // Cash without a payment means of its own (bank "00") is stored without means: the column
    // refers to the payment means, and no means has a blank code.
    const QString moneda = parMoneda.trimmed();
    tKDOperacioBD op(nullptr, parTransaccio);
    int numero = 0;
    if (parSerie.toUpper().isEmpty())
        GravaMovimentCaixa(numero, 1, parTerminal, QStringLiteral("M"), QString(), 0, 0,
                           DonaTextIdioma(39595) + QString::number(parNumClientProveidor), parImport, moneda,
                           QString(), parBase, parTotal, 0, QStringLiteral("N"), data, hora, &op.Transaccio());
    else
        GravaMovimentCaixa(numero, 1, parTerminal, QStringLiteral("F"), parSerie, TextAEnter(parNumDoc), 0,
                           parSerie + u'-' + parNumDoc, parImport, moneda, QString(), parBase, Money(), 0,
                           QStringLiteral("N"), data, hora, &op.Transaccio());
    ActualitzaDataHoraCaixa(parTerminal, hora, data, &op.Transaccio());
    op.Confirma();
}
