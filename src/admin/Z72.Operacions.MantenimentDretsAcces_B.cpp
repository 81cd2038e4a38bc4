/*
 * Reads and writes the access groups of the common database and the group given to each user in
 * the open company. The listing functions raise Exception when a connection is closed or a read
 * fails, while the functions that change data answer false and put the reason in an optional text.
 * Group names are stored in Spanish and shown in the interface language, so they are translated on
 * the way out and back on the way in. A delete or save that fails on a lost connection is repeated
 * for as long as the person agrees to reconnect.
 */
#include "Z72.Operacions.MantenimentDretsAcces_B.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QHash>
#include <QSet>

namespace {

// Stored names can be at most this long (A_NOMBRE of ACCESOS, A_GRUPO of the users' table).
constexpr int LlargadaMaximaNomGrup = 30;

// Answers false in every case, so a caller can refuse and give its reason in one return statement;
// parError may be null.
bool Falla(QString* parError, const QString& parMotiu)
{
    if (parError)
        *parError = parMotiu;
    return false;
}

// For the readers, which raise. EsborraNivell fetches the connection itself because it has to
// answer false instead.
dal::Connection& ConnexioComu()
{
    dal::Connection& comu = GLOB().ThreadPrincipal->ConnexioComu();
    if (!comu.Connected())
        throw Exception(QStringLiteral("No hay conexión con la base de datos común"));
    return comu;
}

dal::Connection& ConnexioEmpresa()
{
    dal::Connection& empresa = GLOB().ThreadPrincipal->ConnexioEmpresa();
    if (!empresa.Connected())
        throw Exception(QStringLiteral("No hay ninguna empresa abierta"));
    return empresa;
}

// Stored group names other than the built-in ones, in table order.
QStringList GrupsDesats()
{
    // There is no ORDER BY, so the order is whatever the server returns.
    dal::Query q(ConnexioComu(), QStringLiteral("SELECT A_NOMBRE FROM ACCESOS"));
    if (!q.Open())
        throw Exception(QStringLiteral("No se pueden leer los niveles de acceso: ") + q.LastError().message);
    const QStringList integrats = GrupsAccesIntegrats();
    QStringList noms;
    for (; !q.Eof(); q.Next()) {
        const QString nom = q.Value(0).toString().trimmed();
        if (!integrats.contains(nom))
            noms.append(nom);
    }
    // Checked again after the loop, so that a read that breaks off midway raises instead of
    // passing a partial list off as complete.
    if (q.LastError().isError())
        throw Exception(QStringLiteral("No se pueden leer los niveles de acceso: ") + q.LastError().message);
    return noms;
}

QStringList NomsMostratsIntegrats()
{
    QStringList noms;
    for (const QString& n : GrupsAccesIntegrats())
        noms.append(DonaNomAccesSegonsIdiomaActiu(n));
    return noms;
}

}  // namespace

tZ72dretsaccesmff_b::tZ72dretsaccesmff_b(QObject* aOwner) : QObject(aOwner)
{
}

// The stored names go in untranslated, which is the form EsborraNivell binds as A_NOMBRE.
void tZ72dretsaccesmff_b::CarregaLlistaNivells(QStringList& parLlista)
{
    parLlista.clear();
    parLlista.append(NomsMostratsIntegrats());
    parLlista.append(GrupsDesats());
}

// Every check comes before the save, so a refusal leaves ACCESOS untouched. The name is trimmed
// just to see whether it is blank; its length is measured with any surrounding spaces included.
bool tZ72dretsaccesmff_b::CreaNivell(tZ72DretsAcces& parDrets, QString* parError)
{
    const QString nom = parDrets.NomGrupAcces;
    if (nom.trimmed().isEmpty())
        return Falla(parError, QStringLiteral("Falta el nombre del nivel de acceso"));
    if (nom.size() > LlargadaMaximaNomGrup)
        return Falla(parError, QStringLiteral("El nombre del nivel de acceso es demasiado largo"));
    if (EsNomGrupIntegrat(nom))
        return Falla(parError, QStringLiteral("El nombre corresponde a un nivel de acceso predefinido"));
    bool trobat = false;
    QString text;
    // Looked up for trobat alone; the stored text is not used.
    LlegeixGrupAcces(nom, trobat, text);
    if (trobat)
        return Falla(parError, QStringLiteral("Ya existe un nivel de acceso con este nombre"));
    // GuardaConfiguracio reports a failed write by raising, which is turned here into the false
    // answer that callers expect.
    try {
        parDrets.GuardaConfiguracio();
    } catch (const Exception& e) {
        return Falla(parError, e.message());
    }
    return true;
}

// Loops until the statement succeeds or the person gives up. A failure with the connection still
// up is a real database error and ends the loop at once, since repeating it would not help.
bool tZ72dretsaccesmff_b::EsborraNivell(const QString& parNom, QString* parError)
{
    dal::Connection* comu = &GLOB().ThreadPrincipal->ConnexioComu();
    if (!comu->Connected())
        return Falla(parError, QStringLiteral("No hay conexión con la base de datos común"));
    // The name is bound, never written into the statement.
    while (!comu->ExecSQL(QStringLiteral("DELETE FROM ACCESOS WHERE A_NOMBRE=:nombre"),
                          {{QStringLiteral("nombre"), parNom}})) {
        if (!ConnexioPrincipalPerduda(false))
            return Falla(parError, comu->LastError().message);
        QString motiu;
        if (!OfereixReconnexioDesant(QStringLiteral("el borrado del grupo de acceso ") + parNom, false, &motiu))
            return Falla(parError, motiu);
        // Fetched again after the reconnection, so that the repeat runs on the connection the main
        // context holds now.
        comu = &GLOB().ThreadPrincipal->ConnexioComu();
    }
    return true;
}

// Works on display names, so a stored group whose shown name is already in the list is left out
// and the list has no repeated entry from the stored groups.
void ObteNivellsAcces(QStringList& parLlista)
{
    parLlista.clear();
    parLlista.append(NomsMostratsIntegrats());
    for (const QString& nom : GrupsDesats()) {
        const QString mostrat = DonaNomAccesSegonsIdiomaActiu(nom);
        if (!parLlista.contains(mostrat))
            parLlista.append(mostrat);
    }
}

// Joins two databases in memory: the groups come from the open company, the users from the common
// database. A code without a row in the company gets the default group. Supervisors are recognised
// by U_SUPER, whatever group row they may have.
void ObteNivellUsuarisAcces(QStringList& parLlista)
{
    parLlista.clear();
    QHash<QString, QString> grups;
    {
        dal::Query q(ConnexioEmpresa(), QStringLiteral("SELECT A_CODIGO,A_GRUPO FROM ") + TaulaGrupsUsuaris()
                                            + QStringLiteral(" ORDER BY A_CODIGO"));
        if (!q.Open())
            throw Exception(QStringLiteral("No se pueden leer los accesos de los usuarios: ")
                            + q.LastError().message);
        for (; !q.Eof(); q.Next())
            grups.insert(q.Value(0).toString().trimmed(), q.Value(1).toString().trimmed());
        if (q.LastError().isError())
            throw Exception(QStringLiteral("No se pueden leer los accesos de los usuarios: ")
                            + q.LastError().message);
    }
    dal::Query q(ConnexioComu(), QStringLiteral("SELECT U_CODIGO,U_NOMBRE,U_SUPER FROM USUARIOS ORDER BY U_CODIGO"));
    if (!q.Open())
        throw Exception(QStringLiteral("No se pueden leer los usuarios: ") + q.LastError().message);
    const QString sep(SeparadorLiniaUsuari);
    for (; !q.Eof(); q.Next()) {
        const QString codi = q.Value(0).toString().trimmed();
        if (!q.IsNull(2) && EsSi(q.Value(2).toString())) {
            // Prepending puts supervisors first but in reverse code order: with A and C
            // supervisors and B not, the list grows as A, then A B, then C A B.
            parLlista.prepend(codi + sep + GrupAccesSupervisor + sep
                              + DonaNomAccesSegonsIdiomaActiu(GrupAccesSupervisor));
        } else {
            const QString grup = grups.value(codi, GrupAccesPredeterminat);
            parLlista.append(codi + sep + q.Value(1).toString().trimmed() + sep
                             + DonaNomAccesSegonsIdiomaActiu(grup));
        }
    }
    if (q.LastError().isError())
        throw Exception(QStringLiteral("No se pueden leer los usuarios: ") + q.LastError().message);
}

namespace {

// Declared ahead because the retry loop below calls it; the definition stands in the later unnamed
// namespace block, which is the same namespace within this source.
bool GravaNivellUsuarisAccesUnCop(const QStringList& parLinies, QString* parError);

}  // namespace

bool GravaNivellUsuarisAcces(const QStringList& parLinies, QString* parError)
{
    // A lost connection is said as such and, when the person asks, mended and the save repeated.
    QString error;
    while (!GravaNivellUsuarisAccesUnCop(parLinies, &error)) {
        QString motiu;
        // The order of the tests matters: reconnecting is offered only for a lost company
        // connection while a company number is still known. When either test fails, motiu stays
        // empty and the error of the save itself is reported.
        if (!ConnexioPrincipalPerduda(true) || GLOB().ThreadPrincipal->NumEmpresa().isEmpty()
            || !OfereixReconnexioDesant(QStringLiteral("los accesos de los usuarios"), true, &motiu))
            return Falla(parError, motiu.isEmpty() ? error : motiu);
    }
    return true;
}

namespace {

// One attempt at the save. All lines are read and checked before the transaction starts, so a
// malformed list never reaches the database.
bool GravaNivellUsuarisAccesUnCop(const QStringList& parLinies, QString* parError)
{
    // Nothing to save counts as done, even with no company open.
    if (parLinies.isEmpty())
        return true;
    struct Assignacio {
        QString Codi;
        QString Grup;  // Spanish name
    };
    QList<Assignacio> assignacions;
    QSet<QString> codis;
    for (const QString& linia : parLinies) {
        Assignacio a;
        a.Codi = linia.section(SeparadorLiniaUsuari, 0, 0).trimmed();
        // The group is the second field here. The lines built by ObteNivellUsuarisAcces have the
        // user's name in that place and the group third, so they cannot be passed in as they are.
        a.Grup = DonaNomAccesEnCastella(linia.section(SeparadorLiniaUsuari, 1, 1)).trimmed();
        if (a.Codi.isEmpty())
            return Falla(parError, QStringLiteral("Línea de acceso sin código de usuario"));
        // A repeated user must be refused: the deletes all run before the inserts, so two lines
        // for one code could leave two rows.
        if (codis.contains(a.Codi))
            return Falla(parError, QStringLiteral("Usuario repetido en la lista de accesos: ") + a.Codi);
        codis.insert(a.Codi);
        assignacions.append(a);
    }

    dal::Connection& empresa = GLOB().ThreadPrincipal->ConnexioEmpresa();
    if (!empresa.Connected())
        return Falla(parError, QStringLiteral("No hay ninguna empresa abierta"));
    const QString taula = TaulaGrupsUsuaris();
    dal::Transaction t(empresa);
    // Takes the error of the step that failed, undoes the whole transaction and answers false, so
    // each step below can return through it.
    const auto fallaBD = [&](const dal::DbError& error) {
        t.Rollback();
        return Falla(parError, QStringLiteral("No se han podido grabar los accesos de los usuarios: ") + error.message);
    };
    if (!t.Start())
        return fallaBD(t.LastError());
    dal::Query esborra(empresa, QStringLiteral("DELETE FROM ") + taula + QStringLiteral(" WHERE A_CODIGO=:codigo"), &t);
    // The delete covers every listed user, including those who get no new row. With U1 moved to
    // the default group and U2 to another, both rows go and U2's alone is written back; U1 then
    // reads as default because its row is missing.
    for (const Assignacio& a : assignacions) {
        esborra.SetParam(QStringLiteral("codigo"), a.Codi);
        if (!esborra.Exec())
            return fallaBD(esborra.LastError());
    }
    dal::Query insereix(empresa, QStringLiteral("INSERT INTO ") + taula
                                     + QStringLiteral(" (A_CODIGO,A_GRUPO) VALUES (:codigo,:grupo)"),
                        &t);
    for (const Assignacio& a : assignacions) {
        // The built-in supervisor user and users of the default group have no row.
        if (a.Codi == QLatin1String("X") || a.Grup.isEmpty() || a.Grup == GrupAccesPredeterminat)
            continue;
        insereix.SetParam(QStringLiteral("codigo"), a.Codi);
        insereix.SetParam(QStringLiteral("grupo"), a.Grup);
        if (!insereix.Exec())
            return fallaBD(insereix.LastError());
    }
    if (!t.Commit())
        return fallaBD(t.LastError());
    return true;
}

}  // namespace
