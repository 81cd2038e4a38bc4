/*
 * Serves the header of a document being changed: refreshes the party's four texts, looks for a
 * reference number already in use and checks an occasional party's tax id. The two lookups read
 * the company database of the given context and throw Exception when a statement fails; the tax id
 * check needs no context. They share no state and can be called in any order.
 */
#include "KD.Operacions.Vendes.Capcalera.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.TaxId.h"

#include <cstdlib>

namespace kdvecl {

namespace {

QString S(const char* t) { return QString::fromLatin1(t); }

// Null and blank become the same empty text, so a null column against a blank text is no change.
QString Net(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

}  // namespace

tKDRefrescDadesEmpresa RefrescaDadesEmpresaCliPro(tZ72DadesDeThread& c, tEstatCompraVenda parCostat,
                                                  const QString& parClient, tZ72Opcions& parParticipant)
{
    tKDRefrescDadesEmpresa r;
    const int numero = std::abs(LlegeixEnter(parClient));
    if (numero == 0)
        return r;
    const bool venda = parCostat == eVenda;
    c.RefrescaValorsTaulaINI();
    const QString columnaNumero = venda ? S("C_NUMERO") : S("P_NUMERO");
    // The record must already hold this same party, sign aside; otherwise the texts of one party
    // would overwrite those of another.
    if (parParticipant.Count() == 0 || !parParticipant.ExisteixOpcio(columnaNumero) ||
        std::abs(LlegeixEnter(Net(parParticipant.fBuscaValorOpcio(columnaNumero)))) != numero)
        return r;
    QString sql;
    if (!venda)
        sql = S("SELECT P_EMPRESA,P_DOMICIL,P_LOCALID,P_NIF FROM KDPRO WHERE P_NUMERO=:PNUMERO");
    else if (EsNumeroPreclient(numero, &c))
        sql = S("SELECT C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF FROM KDPCL WHERE C_NUMERO=:PNUMERO");
    else
        sql = S("SELECT C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF FROM KDCLI WHERE C_NUMERO=:PNUMERO");
    dal::Query q(c.ConnexioEmpresa(), sql);
    q.SetParam(S("PNUMERO"), numero);
    if (!q.Open())
        throw Exception(q.LastError().message);
    // A party that is gone leaves before the loop, so the record keeps its former texts.
    if (q.Eof()) {
        q.Close();
        r.Resultat = 2;
        return r;
    }
    static const char* const vendes[] = {"C_EMPRESA", "C_DOMICIL", "C_LOCALID", "C_NIF"};
    static const char* const compres[] = {"P_EMPRESA", "P_DOMICIL", "P_LOCALID", "P_NIF"};
    for (int i = 0; i < 4; ++i) {
        const QString columna = S(venda ? vendes[i] : compres[i]);
        const QString fresc = Net(q.Value(i));
        // The comparison must come before the write below: afterwards the record holds the fresh
        // text and no difference could be seen.
        if (fresc != Net(parParticipant.fBuscaValorOpcio(columna)))
            r.Canviat = true;
        parParticipant.fPosaValorOpcio(columna, fresc);
    }
    q.Close();
    return r;
}

bool NumeroUsatPerParticipant(tZ72DadesDeThread& c, const QString& parCanal, const QString& parColumnaPart,
                              int parClient, qint64 parNumero)
{
    // The column is one of the three party columns, never a text from outside.
    const QString columna = parColumnaPart == u"L_NUM_PRO" || parColumnaPart == u"L_NUM_PCL" ? parColumnaPart
                                                                                              : S("L_NUM_CLI");
    // The series is not part of the search, so a number used in another series of the channel
    // counts too; one row is enough to answer.
    dal::Query q(c.ConnexioEmpresa(), S("SELECT L_NUM_DOC FROM KDLIN WHERE (L_CANAL=:pcanal) AND (") + columna +
                                          S("=:ppart) AND (L_NUM_ALB=:pnum) {LIMIT (1)}"));
    q.SetParam(S("pcanal"), parCanal);
    q.SetParam(S("ppart"), std::abs(parClient));
    q.SetParam(S("pnum"), parNumero);
    if (!q.Open())
        throw Exception(q.LastError().message);
    const bool usat = !q.Eof();
    q.Close();
    return usat;
}

bool ValidaNIFOcasional(QString& parText, bool parMissatges)
{
    if (parText.trimmed().isEmpty())
        return true;
    if (parMissatges) {
        // The check works on a copy, so parText changes only when the identifier ends up valid.
        QString camp = parText;
        bool valid = false;
        ValidaNIFCamp(parText, camp, false, &valid);
        if (valid)
            parText = camp;
        return valid;
    }
    QString camp = parText.trimmed().toUpper();
    QString esperat;
    // A leading "-" is refused before any calculation.
    if (camp.startsWith(u'-') || !CalculaLletraNIF(camp, false, esperat))
        return false;
    parText = camp;
    return true;
}

}  // namespace kdvecl
