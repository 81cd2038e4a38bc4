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

// The next automatic number on Firebird, read while the transaction holds the lock every writer
// of an automatic number takes first: the row of line 1 of the journal's last number, or the
// company's settings row while the journal is empty. A second writer waits there for the first
// and, once it has committed, reads the number after the first one's: the two never insert the
// same number. This is more than an economy of retries: Firebird 3 now and then keeps the row
// (and its key) of an INSERT it refused as a repeated key while the other's transaction was
// committing. The refusing transaction still sees that row, and the engine ends its rollback as
// a commit, having undone all it knew of: the row stays under the other workstation's number (as
// it would with the caller's commit). The number is read again after each lock: when it moved on
// while this writer took the lock, the new last row is locked in turn. False with the error when
// a lock is refused (the other writer committed a change to that row, or the wait ran out).
bool ReadNextNumberUnderLock(tKDOperacioBD& op, int& number, dal::DbError& error)
{
    int locked = -1;
    for (;;) {
        const int last = op.PrimeraFila(QStringLiteral("SELECT COALESCE(MAX(J_NUMERO),0) FROM KDCAJ")).value(0).toInt();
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
    const bool underLock = op.Motor() == dal::Engine::Firebird;
    int numero = parNumero;
    bool llegirMaxim = !numeroDonat;
    for (int intent = 1;; ++intent) {
        dal::DbError e;
        bool ok = true;
        // The lock refused: the other writer has committed a number, which the next try reads.
        bool lockRefused = false;
        if (llegirMaxim && underLock) {
            ok = ReadNextNumberUnderLock(op, numero, e);
            lockRefused = !ok;
        } else if (llegirMaxim) {
            numero = op.PrimeraFila(QStringLiteral("SELECT COALESCE(MAX(J_NUMERO),0)+1 FROM KDCAJ")).value(0).toInt();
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
        if (op.TransaccioPropia()) {
            // Our own transaction: every retry starts it again, so nothing of the failed attempt
            // (a row, or the locks the engine keeps after a repeated key) is carried into the
            // commit, and the journal is read afresh.
            op.Reinicia();
            if (desfeta || (bloqueig && !lockRefused))
                EsperaAtzar();
            llegirMaxim = true;
        } else if (underLock) {
            // The caller's transaction keeps the locks it took: the number is read under them again.
            llegirMaxim = true;
        } else {
            // The next number, or further when other workstations have committed beyond it.
            const int maxim =
                op.PrimeraFila(QStringLiteral("SELECT COALESCE(MAX(J_NUMERO),0)+1 FROM KDCAJ")).value(0).toInt();
            numero = std::max(numero + 1, maxim);
        }
    }
    op.Confirma();
    parNumero = numero;
}

int NextCashMovementNumber(dal::Transaction& parTransaccio)
{
    tKDOperacioBD op(nullptr, &parTransaccio);
    if (op.Motor() != dal::Engine::Firebird)
        return op.PrimeraFila(QStringLiteral("SELECT COALESCE(MAX(J_NUMERO),0)+1 FROM KDCAJ")).value(0).toInt();
    int numero = 0;
    dal::DbError e;
    if (!ReadNextNumberUnderLock(op, numero, e))
        LlencaErrorBD(QString(), e);
    return numero;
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
