/*
 * Decides whether a customer or supplier is past its credit limit, and packs risk changes per
 * customer into fixed-width text entries. SuperaCreditClientProveidor fetches the customer's two
 * fields and leaves the decision to RiscSuperat, so a caller that already holds those fields can
 * ask RiscSuperat directly.
 */
#include "KD.Defs.Funcions.Risc.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <cstdlib>

bool RiscSuperat(const tZ72Opcions& valors, int costat)
{
    if (costat == 0)
        return VariantAMoneda(valors.fBuscaValorOpcio(QStringLiteral("P_CRED_CON"))) < Money();
    const Money limit = VariantAMoneda(valors.fBuscaValorOpcio(QStringLiteral("C_CRED_CON")));
    if (limit == Money::fromInteger(-1))
        return true;
    if (!(limit < Money()))
        return false;
    // Strictly above: with C_CRED_CON at -500 a risk of 500 is still within the limit, 501 is not.
    return -limit < VariantAMoneda(valors.fBuscaValorOpcio(QStringLiteral("C_RIESGO")));
}

bool SuperaCreditClientProveidor(int numero, const QString& costat, tZ72DadesDeThread* thread)
{
    if (costat != QLatin1String("C"))
        return false;
    if (!thread)
        thread = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (!EmpresaConnectada(thread))
        return false;
    tZ72Opcions p;
    p.fPosaValorOpcio(QStringLiteral("pNUMERO"), numero);
    tZ72ArrayOfVariant fila;
    DonaPrimeraFilaAmbParametres(QStringLiteral("SELECT C_RIESGO, C_CRED_CON FROM KDCLI WHERE C_NUMERO = :pNUMERO"), p,
                                 &thread->GetConnexioEmpresa(), fila);
    if (fila.size() < 2)
        return false;
    tZ72Opcions valors;
    valors.fPosaValorOpcio(QStringLiteral("C_RIESGO"), fila.at(0));
    valors.fPosaValorOpcio(QStringLiteral("C_CRED_CON"), fila.at(1));
    return RiscSuperat(valors, 1);
}

void tAcumRisc::AddRisc(qint64 Client, Money Risc)
{
    // The sign is dropped and the number padded to 10 characters, the width at which DonaClient
    // and DonaRisc cut the entry: 123 becomes three digits and seven blanks.
    const QString numero = QString::number(Client < 0 ? -Client : Client);
    append((numero + QString(10, u' ')).left(10) + MonedaAText(Risc));
}

qint64 tAcumRisc::DonaClient(int Index) const
{
    return at(Index).left(10).trimmed().toLongLong();
}

Money tAcumRisc::DonaRisc(int Index) const
{
    return TextAMoneda(at(Index).mid(10, 30).trimmed());
}
