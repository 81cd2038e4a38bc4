/*
 * Turns a pre-customer (KDPCL) into a customer (KDCLI) on the company connection.
 * ConverteixPreclientAClient runs the steps in one transaction: it creates the customer row,
 * copies the fields, moves the related rows and phones and deletes the pre-customer. Once that is
 * committed it copies the stored attachments in a second transaction. The order matters, because
 * later steps need the new number and the KDPCL row must exist until its fields are copied. The
 * step functions can also be called alone; they take the connection from the main context and
 * report failure through their return value.
 */
#include "KD.Defs.Preclients.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Core.ValorsPredefinits.h"
#include "Z72.Util.Exception.h"

#include <QHash>

#include <memory>

namespace {

tZ72DadesDeThread* Principal()
{
    // Gives nullptr before the global object exists; the callers pass the result to
    // EmpresaConnectada before they use it.
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

bool Executa(dal::Connection& c, const QString& sql, const QVariantMap& p)
{
    return c.ExecSQL(sql, p);
}

// A card picture ("S") or a fixed colour ("C"): a record has at most one such row per table.
bool EsMarcaAnnex(const QVariant& parAfitxa)
{
    const QString m = parAfitxa.toString().trimmed();
    return m == QLatin1String("S") || m == QLatin1String("C");
}

int NumTaula(tZ72DadesDeThread* thread, const QString& nom)
{
    return thread->QuinaTaulaEs(nom);
}

}  // namespace

int CopiaPreclientAClient(const QString& nom, const QString& domicili, const QString& localitat, const QString& nif,
                          const QString& descompteGeneral, const QString& descomptePP, const QString& venedor,
                          const QString& magatzem, const QString& bancRemesa, const QString& formaPagament,
                          const QString& divisa)
{
    // Returns the number of the row it stored, or -1 when there is no connection, no number left
    // or another error. It commits nothing itself, so inside a transaction the new row depends on
    // the caller's commit.
    tZ72DadesDeThread* thread = Principal();
    if (!EmpresaConnectada(thread))
        return -1;
    dal::Connection& c = thread->GetConnexioEmpresa();
    const int numTaula = NumTaula(thread, QStringLiteral("KDCLI"));
    if (numTaula < 0)
        return -1;
    const tZ72DefTaula& def = thread->Taules[size_t(numTaula)];
    try {
        qint64 inici = 0;
        {
            dal::Query q(c, QStringLiteral("SELECT MAX(C_NUMERO) FROM KDCLI"));
            if (!q.Open())
                return -1;
            // MAX over an empty table gives one row with NULL, which reads as 0, so the first
            // customer gets number 1. Gaps below the highest number are not filled.
            inici = q.Value(0).toLongLong();
        }
        // Reloading the settings commits the company connection: inside a conversion's
        // transaction the caller has reloaded them before it started.
        if (!c.InTransaction())
            thread->RefrescaValorsTaulaINI();
        qint64 maxim = 0;
        const qint64 inicialPreclients = ValorOpcioEnter(thread, QStringLiteral("I_NPRECLI"));
        // Customer numbers stop just below the first pre-customer number when that range is
        // active: 90000 gives a maximum of 89999. Otherwise the limit is the largest number the
        // field's length can hold, such as 999999 for length 6.
        if (OpcioActiva(thread, QStringLiteral("I_PRECLI")) && inicialPreclients > 0)
            maxim = inicialPreclients - 1;
        else
            maxim = QString(def.DefCamps.Find(QStringLiteral("C_NUMERO"))->Longitud, u'9').toLongLong();
        const QList<QPair<const char*, QString>> arguments = {
            {"C_EMPRESA", nom},   {"C_DOMICIL", domicili},  {"C_LOCALID", localitat},    {"C_NIF", nif},
            {"C_DTO_GRAL", descompteGeneral}, {"C_DTO_PP", descomptePP}, {"C_NUM_VEN", venedor},
            {"C_ALMACEN", magatzem}, {"C_REM_BCO", bancRemesa}, {"C_FOR_PAGO", formaPagament}, {"C_DIVISA", divisa},
        };
        tZ72Taula taula(c, &def);
        taula.Q8CustomWhere = QStringLiteral("1=0");  // appends only: no rows to read
        taula.Open();
        // Goes up one number at a time until a row is stored. The limit is tested first, so a
        // highest number already at maxim returns -1 without touching the table.
        for (qint64 n = inici + 1;; ++n) {
            if (n > maxim)
                return -1;
            const QString numero = QString::number(n);
            taula.Append();
            try {
                // The order decides which value wins: dictionary values, then the defaults worked
                // out for this number, then the arguments that are not blank. A blank argument
                // leaves the default in place.
                PosaValorsDiccionariRegistreNou(taula, def);
                taula.SetFieldByName(QStringLiteral("C_NUMERO"), n);
                OmpleValorsPerDefecteDataSet(taula, CalculaValorsPerDefecteiPredefinits(def, numero, &c, false));
                // Set again because the defaults just filled in may have replaced the number.
                taula.SetFieldByName(QStringLiteral("C_NUMERO"), n);
                for (const auto& [camp, valor] : arguments)
                    if (!valor.trimmed().isEmpty())
                        taula.SetFieldByName(QLatin1String(camp), valor);
                taula.Post();
                return int(n);
            } catch (const tZ72TaulaExcepcio& e) {
                // A failed Post can leave the row in insert state; it is dropped before Append is
                // called for the next number.
                if (taula.State() == dsInsert)
                    taula.Cancel();
                // Taken: stored already, or held by another user's unfinished conversion.
                if (e.TipusError == bdErr_ClaveRepetida || c.LastError().isLockConflict())
                    continue;
                // Another number would not cure any other error, so the search ends here.
                return -1;
            }
        }
    } catch (const Exception&) {
        return -1;
    }
}

bool ActualitzaClientDesDePreclient(int preclient, int client)
{
    // Copies the pre-customer's stored columns over the customer row that CopiaPreclientAClient
    // created. Copied columns replace what that row held, defaults and arguments included, and a
    // NULL is copied as well.
    tZ72DadesDeThread* thread = Principal();
    if (!EmpresaConnectada(thread))
        return false;
    dal::Connection& c = thread->GetConnexioEmpresa();
    dal::Query pcl(c, QStringLiteral("SELECT * FROM KDPCL WHERE (C_NUMERO=:pC_NUMERO)"));
    pcl.SetParam(QStringLiteral("pC_NUMERO"), preclient);
    if (!pcl.Open())
        return false;
    // A pre-customer that does not exist counts as done, with the customer left unchanged.
    if (pcl.Eof())
        return true;
    // The customer's columns, to judge the pre-customer's extra fields against.
    dal::Query cli(c, QStringLiteral("SELECT * FROM KDCLI WHERE 1=0"));
    if (!cli.Open())
        return false;
    QHash<QString, dal::FieldInfo> campsClient;
    for (int i = 0; i < cli.FieldCount(); ++i)
        campsClient.insert(cli.FieldName(i).toUpper(), cli.Field(i));
    cli.Close();
    const int numTaula = NumTaula(thread, QStringLiteral("KDPCL"));
    const tZ72DefinicioCamps* estandard = numTaula >= 0 ? &thread->Taules[size_t(numTaula)].DefCamps : nullptr;
    // Fields placed before this index are standard. Without a count of them, all fields in the
    // definition are; without a definition the number is 0 and each column has to pass the test
    // for extra fields.
    const int numEstandard = estandard ? (estandard->NumCampsNoExtra > 0 ? estandard->NumCampsNoExtra : estandard->Count()) : 0;
    QStringList sets;
    QVariantMap p;
    for (int i = 0; i < pcl.FieldCount(); ++i) {
        const QString camp = pcl.FieldName(i).toUpper();
        // The number is the customer's key and selects the row in the UPDATE, so it must not be
        // copied.
        if (camp == QLatin1String("C_NUMERO"))
            continue;
        const int index = estandard ? estandard->IndexOf(camp) : -1;
        // Standard fields are copied without comparing the tables, so KDCLI must have a column for
        // each of them or the whole UPDATE fails. An extra field needs a customer column of the
        // same name and type, at least as long and with at least the same scale: length 30 goes
        // into 40 but is left out for 20.
        if (index < 0 || index >= numEstandard) {
            const auto it = campsClient.constFind(camp);
            const dal::FieldInfo& f = pcl.Field(i);
            if (it == campsClient.constEnd() || it->type != f.type || it->length < f.length || it->scale < f.scale)
                continue;
        }
        sets << camp + QStringLiteral("=:p") + camp;
        // The subaccount belongs to the new number and is not copied: customer 125 gets 43000125.
        p.insert(QStringLiteral("p") + camp,
                 camp == QLatin1String("C_SUBCTA") ? QVariant(qint64(43000000) + client) : pcl.Value(i));
    }
    pcl.Close();
    // An UPDATE with an empty SET list would not be valid SQL.
    if (sets.isEmpty())
        return true;
    p.insert(QStringLiteral("pC_NUMERO"), client);
    return Executa(c, QStringLiteral("UPDATE KDCLI SET ") + sets.join(u',') + QStringLiteral(" WHERE (C_NUMERO=:pC_NUMERO)"), p);
}

bool TraspassaPreclientAClient(int preclient, int client, bool ambAnexos)
{
    // Moves rows that point at the pre-customer by rewriting their keys. It starts no transaction,
    // so when a later statement fails, undoing the earlier ones needs a transaction of the
    // caller's.
    tZ72DadesDeThread* thread = Principal();
    if (!EmpresaConnectada(thread))
        return false;
    dal::Connection& c = thread->GetConnexioEmpresa();
    if (!Executa(c, QStringLiteral("UPDATE KDLIN SET L_NUM_PCL=NULL, L_NUM_CLI=:pL_NUM_CLI WHERE (L_NUM_PCL=:pL_NUM_PCL)"),
                 {{QStringLiteral("pL_NUM_CLI"), client}, {QStringLiteral("pL_NUM_PCL"), preclient}}))
        return false;
    // X_TIP_DEST changes in the same statement as the two number columns, so a row does not name
    // one kind of recipient and hold the number of the other.
    if (!Executa(c,
                 QStringLiteral("UPDATE KDCRM SET X_TIP_DEST=:pX_TIP_DEST, X_NUM_PCL=NULL, X_NUM_CLI=:pX_NUM_CLI "
                                "WHERE (X_NUM_PCL=:pX_NUM_PCL)"),
                 {{QStringLiteral("pX_TIP_DEST"), QStringLiteral("C")},
                  {QStringLiteral("pX_NUM_CLI"), client},
                  {QStringLiteral("pX_NUM_PCL"), preclient}}))
        return false;
    // With images and attachments switched off the move ends here, and ambAnexos has no effect.
    if (!GLOB().ImatgesiAnexosActivat(thread))
        return true;
    // Attachments are keyed by table name and by the code as text, so both parts change and the
    // numbers are bound as strings.
    if (!Executa(c,
                 QStringLiteral("UPDATE KDANX SET X_TABLA=:pX_TABLA_CLI, X_CODIGO=:pX_CODIGO_CLI "
                                "WHERE (X_TABLA=:pX_TABLA_PCL) AND (X_CODIGO=:pX_CODIGO_PCL)"),
                 {{QStringLiteral("pX_TABLA_CLI"), QStringLiteral("KDCLI")},
                  {QStringLiteral("pX_CODIGO_CLI"), QString::number(client)},
                  {QStringLiteral("pX_TABLA_PCL"), QStringLiteral("KDPCL")},
                  {QStringLiteral("pX_CODIGO_PCL"), QString::number(preclient)}}))
        return false;
    // The conversion passes false here, because it copies the stored attachments itself after its
    // commit.
    return !ambAnexos || CopiaAnexosPreclient(preclient, client);
}

bool CopiaAnexosPreclient(int preclient, int client)
{
    tZ72DadesDeThread* thread = Principal();
    // No connection, or attachments switched off, counts as nothing to copy and not as a failure.
    if (!EmpresaConnectada(thread) || !GLOB().ImatgesiAnexosActivat(thread))
        return true;
    thread->ObraBDTextesiAnnexes();
    // Closes the attachments database on each way out below, early returns included.
    struct Tanca {
        tZ72DadesDeThread* t;
        ~Tanca() { t->TancaBDTextesiAnnexes(); }
    } tanca{thread};
    dal::Connection& a = thread->ConnexioTextesiAnnexes();
    if (!a.Connected())
        return true;
    // The stored attachments every company sees are another company's as much as this one's: the
    // pre-customer's are copied into this company's own attachments of the new customer, and no
    // shared row (of the pre-customer, or of another company's customer of that number) changes.
    struct Anex {
        QVariant nom, extensio, marca, data, anex;
    };
    QList<Anex> anexos;
    {
        dal::Query q(a, QStringLiteral("SELECT X_NOMBRE,X_EXTENSION,X_AFICHA,X_FECHA,X_ANEXO FROM ANEXOS "
                                       "WHERE (X_TABLA=:pX_TABLA) AND (X_CODIGO=:pX_CODIGO) ORDER BY X_NOMBRE"));
        q.SetParam(QStringLiteral("pX_TABLA"), QStringLiteral("KDPCL"));
        q.SetParam(QStringLiteral("pX_CODIGO"), QString::number(preclient));
        if (!q.Open())
            return false;
        for (; !q.Eof(); q.Next())
            anexos.append({q.Value(0), q.Value(1), q.Value(2), q.Value(3), q.Value(4)});
    }
    // The rows are in memory by now, so the read on this connection ends before anything is
    // written on the company's.
    a.Commit();
    if (anexos.isEmpty())
        return true;
    dal::Connection& c = thread->GetConnexioEmpresa();
    // Inside a caller's transaction the rows go with it; else in one of their own.
    const bool propia = !c.InTransaction();
    if (propia && !c.StartTransaction())
        return false;
    // Rolls back only a transaction started here. In a caller's transaction, the rows inserted so
    // far stay until the caller rolls back.
    const auto falla = [&] {
        if (propia)
            c.Rollback();
        return false;
    };
    // The customer's own rows (those moved from the pre-customer) win a name, and keep the one mark.
    QStringList noms;
    bool marcat = false;
    {
        dal::Query q(c, QStringLiteral("SELECT X_NOMBRE,X_AFICHA FROM KDANX WHERE (X_TABLA='KDCLI') AND (X_CODIGO=:pX_CODIGO)"));
        q.SetParam(QStringLiteral("pX_CODIGO"), QString::number(client));
        if (!q.Open())
            return falla();
        for (; !q.Eof(); q.Next()) {
            noms << q.Value(0).toString().trimmed();
            marcat = marcat || EsMarcaAnnex(q.Value(1));
        }
    }
    bool ok = true;
    for (const Anex& x : std::as_const(anexos)) {
        // A name the customer already has is skipped, so repeating the copy after a success adds
        // no second row. Names are compared trimmed but case-sensitive.
        if (noms.contains(x.nom.toString().trimmed()))
            continue;
        const bool marca = EsMarcaAnnex(x.marca);
        // Must be worked out before marcat is updated on the next line, or the first marked
        // attachment would lose its own mark. If the customer has none and the copies carry S, C
        // and no mark, the first keeps S, the second is stored with an empty mark and the third is
        // unchanged.
        const bool ambMarca = !marca || !marcat;
        marcat = marcat || marca;
        // After the first failed insert the remaining ones are not tried, and the block below
        // undoes the copy.
        ok = ok
             && Executa(c,
                        QStringLiteral("INSERT INTO KDANX (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA,X_FECHA,X_ANEXO) "
                                       "VALUES ('KDCLI',:pX_CODIGO,:pX_NOMBRE,:pX_EXTENSION,:pX_AFICHA,:pX_FECHA,:pX_ANEXO)"),
                        {{QStringLiteral("pX_CODIGO"), QString::number(client)},
                         {QStringLiteral("pX_NOMBRE"), x.nom},
                         {QStringLiteral("pX_EXTENSION"), x.extensio},
                         {QStringLiteral("pX_AFICHA"), ambMarca ? x.marca : QVariant(QString())},
                         {QStringLiteral("pX_FECHA"), x.data},
                         {QStringLiteral("pX_ANEXO"), x.anex}});
    }
    if (!ok || (propia && !c.Commit()))
        return falla();
    return true;
}

bool TraspassaTelefonsPreclient(int preclient, int client)
{
    tZ72DadesDeThread* thread = Principal();
    if (!EmpresaConnectada(thread))
        return false;
    dal::Connection& c = thread->GetConnexioEmpresa();
    {
        dal::Query prova(c, QStringLiteral("SELECT COUNT(*) FROM LQTEL"));
        if (!prova.Open())
            return true;  // this company has no phone table
    }
    const QVariantMap p{{QStringLiteral("pT_NUM_PCL"), preclient}, {QStringLiteral("pT_NUM_CLI"), client}};
    // Writes the phones again under the customer and deletes the pre-customer's only if that
    // insert succeeded, so a failure does not lose them.
    return Executa(c,
                   QStringLiteral("INSERT INTO LQTEL (T_TELEFONO, T_NUM_PCL, T_NUM_CLI) SELECT T_TELEFONO, NULL, :pT_NUM_CLI "
                                  "FROM LQTEL WHERE (T_NUM_PCL=:pT_NUM_PCL)"),
                   p)
           && Executa(c, QStringLiteral("DELETE FROM LQTEL WHERE (T_NUM_PCL=:pT_NUM_PCL)"), {{QStringLiteral("pT_NUM_PCL"), preclient}});
}

bool EsborraPreclient(int preclient)
{
    tZ72DadesDeThread* thread = Principal();
    if (!EmpresaConnectada(thread))
        return false;
    // In a conversion this is the last write before the commit, since the field copy reads this
    // row.
    return Executa(thread->GetConnexioEmpresa(), QStringLiteral("DELETE FROM KDPCL WHERE (C_NUMERO=:pC_NUMERO)"),
                   {{QStringLiteral("pC_NUMERO"), preclient}});
}

tKDPasConversio ConverteixPreclientAClient(int preclient, const tKDDadesPreclient& d, int& client,
                                           const std::function<bool(tKDPasConversio)>& potFerPas)
{
    // Stays -1 until the commit has succeeded, so the caller gets no number of a customer that was
    // rolled back. The return value is the step that failed, or Cap when all went through.
    client = -1;
    tZ72DadesDeThread* thread = Principal();
    if (!EmpresaConnectada(thread))
        return tKDPasConversio::Transaccio;
    dal::Connection& c = thread->GetConnexioEmpresa();
    thread->RefrescaValorsTaulaINI();  // the customer range, read before the transaction starts
    dal::TransactionOptions opcions;
    opcions.wait = false;  // a number another user holds is skipped at once, not waited for
    if (!c.StartTransaction(opcions))
        return tKDPasConversio::Transaccio;
    auto fes = [&](tKDPasConversio pas, const std::function<bool()>& accio) {
        // potFerPas is asked before each step. A refusal skips the step and counts as its failure;
        // with no function given, the steps simply run.
        return (!potFerPas || potFerPas(pas)) && accio();
    };
    int numero = -1;
    tKDPasConversio fallat = tKDPasConversio::Cap;
    // The chain stops at the first step that fails. This one fills numero, which the later steps
    // capture by reference and pass on as the new customer.
    if (!fes(tKDPasConversio::NumeroClient, [&] {
            numero = CopiaPreclientAClient(d.nom, d.domicili, d.localitat, d.nif, d.descompteGeneral, d.descomptePP,
                                           d.venedor, d.magatzem, d.bancRemesa, d.formaPagament, d.divisa);
            return numero >= 0;
        }))
        fallat = tKDPasConversio::NumeroClient;
    else if (!fes(tKDPasConversio::CopiaCamps, [&] { return ActualitzaClientDesDePreclient(preclient, numero); }))
        fallat = tKDPasConversio::CopiaCamps;
    else if (!fes(tKDPasConversio::Traspas, [&] { return TraspassaPreclientAClient(preclient, numero, false); }))
        fallat = tKDPasConversio::Traspas;
    else if (!fes(tKDPasConversio::Telefons, [&] { return TraspassaTelefonsPreclient(preclient, numero); }))
        fallat = tKDPasConversio::Telefons;
    else if (!fes(tKDPasConversio::Esborrat, [&] { return EsborraPreclient(preclient); }))
        fallat = tKDPasConversio::Esborrat;
    if (fallat != tKDPasConversio::Cap) {
        // Undoes the new customer row together with the moved rows, so the pre-customer is left as
        // it was.
        c.Rollback();
        return fallat;
    }
    // Refusing this step also ends in a rollback, although all the writes before it succeeded.
    if (!fes(tKDPasConversio::Transaccio, [&] { return c.Commit(); })) {
        c.Rollback();
        return tKDPasConversio::Transaccio;
    }
    client = numero;
    // The transaction is closed by now, so the copy opens its own, and a failure here leaves the
    // conversion in place with client already set. The stored attachments are still filed under
    // the old number, as the steps above do not touch them.
    return fes(tKDPasConversio::Anexos, [&] { return CopiaAnexosPreclient(preclient, numero); }) ? tKDPasConversio::Cap
                                                                                                : tKDPasConversio::Anexos;
}
