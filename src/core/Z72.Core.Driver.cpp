/*
 * Supplies the steps that the database drivers share: choosing the driver, checking codes, running
 * scripts, and creating the common, installer and correspondence tables. Input that ends up in
 * names or SQL passes through the code and digit checks. Table creation takes definitions from the
 * dictionary, turns them into DDL through the driver and runs them as scripts. Failures are mostly
 * left in fDarrerError, and methods either return false or throw, sometimes as chosen by a
 * parFalla argument. The script steps do not commit on their own unless the method does so
 * explicitly.
 */
#include "Z72.Core.Driver.h"

#include "Z72.Core.CommonTables.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QRegularExpression>

#include <atomic>

namespace {

// Matches the exact name, case included. The result points into the caller's vector, so it is good
// only while that vector lives and is not resized.
const tZ72DefTaula* BuscaTaula(const tZ72DefTaules& taules, const QString& nom)
{
    for (const tZ72DefTaula& t : taules)
        if (t.Nom == nom)
            return &t;
    return nullptr;
}

}  // namespace

std::unique_ptr<tZ72BD_Driver> CreaDriverBD(tZ72Engine engine)
{
    switch (engine) {
    case te_FireBird:
        return std::make_unique<tZ72BD_DriverFireBird>();
    case te_MySql:
        return std::make_unique<tZ72BD_DriverMySQL>();
    }
    // Reached for an engine value outside the two cases, so callers must test the returned pointer
    // before use.
    return nullptr;
}

QString DonaServidorIP(const QString& parIPServidor)
{
    return DonaCampN(parIPServidor, 1, QString(SeparadorLlistaDriver)).trimmed();
}

// Works backwards: it computes the code of each known product name and returns the first name
// whose code matches. An unknown code gives an empty name, which the methods below pass on to the
// function that defines the common tables.
QString DonaNomProductePerCodi(const QString& parCodi)
{
    for (const char* nom : {"FYRMOLA", "PADURE", "QUORVA", "BLINTEX", "DRAVIK", "JOVRASTE", "ZELPORD", "HOSKET",
                            "WIMBLUX", "MARPUL", "LUXTER"})
        if (DonaCodiProducte(QString::fromLatin1(nom)) == parCodi)
            return QString::fromLatin1(nom);
    return QString();
}

// Lists more columns than a given product may have; CreaTaulesBDComu drops those its USUARIOS
// table lacks. A column should appear once in the list, since the INSERT is built by adding a name
// for each pair.
QList<std::pair<QString, QVariant>> DonaValorsPrimerUsuari(const QString& parCodi)
{
    QList<std::pair<QString, QVariant>> v = {
        {QStringLiteral("U_CODIGO"), QStringLiteral("X")},   {QStringLiteral("U_NOMBRE"), QStringLiteral("Supervisor")},
        {QStringLiteral("U_SUPER"), QStringLiteral("S")},    {QStringLiteral("U_CAM_FECHA"), QStringLiteral("S")},
        {QStringLiteral("U_ICONOS"), QString()},             {QStringLiteral("U_IDIOMA"), 1},
        {QStringLiteral("U_DISCEMP"), QStringLiteral("C")},  {QStringLiteral("U_DISCDUP"), QStringLiteral("C")},
    };
    // The first set has no suffix, so the loop gives U_I_NOMBRE, then U_I_NOMBRE_2, and
    // U_I_NOMBRE_3 for code VQ alone.
    QStringList impressores = {QString(), QStringLiteral("_2")};
    if (parCodi == QLatin1String("VQ"))
        impressores << QStringLiteral("_3");
    for (const QString& s : std::as_const(impressores)) {
        v.append({QStringLiteral("U_I_NOMBRE") + s, QString()});
        v.append({QStringLiteral("U_I_BANDEJA") + s, 0});
        v.append({QStringLiteral("U_I_IDIOMA") + s, 1});
        v.append({QStringLiteral("U_I_MEMBR") + s, QStringLiteral("S")});
        v.append({QStringLiteral("U_I_PAUTA") + s, QStringLiteral("N")});
        v.append({QStringLiteral("U_I_COLOR") + s, QStringLiteral("S")});
    }
    // Each code adds three columns: OTFX gives U_FMTOTFX empty, U_FOTFX_I as 1 and U_FOTFX_B as 0.
    for (const char* f : {"OTFX", "VECP", "VECC", "VECA", "VECF", "CBRR", "COCP", "CORP", "COEF", "PARX", "PARP"}) {
        const QString x = QString::fromLatin1(f);
        v.append({QStringLiteral("U_FMT") + x, QString()});
        v.append({QStringLiteral("U_F") + x + QStringLiteral("_I"), 1});
        v.append({QStringLiteral("U_F") + x + QStringLiteral("_B"), 0});
    }
    if (parCodi == QLatin1String("VQ")) {
        v.append({QStringLiteral("U_FVETK_I"), 3});
        v.append({QStringLiteral("U_FVTCA_I"), 1});
        v.append({QStringLiteral("U_FVTCF_I"), 1});
        v.append({QStringLiteral("U_FTPMC_I"), 3});
        v.append({QStringLiteral("U_FTPVX_I"), 3});
        v.append({QStringLiteral("U_FTPVZ_I"), 3});
    }
    return v;
}

tZ72DefTaules DonaTaulesInstalador()
{
    // Both entries exist from the start, so the references c and i taken below are not invalidated
    // by the vector growing.
    tZ72DefTaules taules(2);
    taules[0].Nom = QStringLiteral("CONFIG");
    tZ72DefinicioCamps& c = taules[0].DefCamps;
    // VariantNull() is passed on purpose in these calls: it selects the Add form with an explicit
    // default. Without it, a numeric field would get 0 and the memo field 1.
    c.Add(QStringLiteral("C_ID"), tNumeric, tcPrimarykey, 2, 0, d_No, VariantNull());
    c.Add(QStringLiteral("C_ACTIVO"), tCaracter, tcAdmetNull, 1, 0, d_No, VariantNull());
    c.Add(QStringLiteral("C_INTER"), tNumeric, tcAdmetNull, 2, 0, d_No, VariantNull());
    c.Add(QStringLiteral("C_ULT_C"), tData, tcAdmetNull, 8, 0, d_No, VariantNull());
    c.Add(QStringLiteral("C_ULT_TXT"), tData, tcAdmetNull, 8, 0, d_No, VariantNull());
    taules[1].Nom = QStringLiteral("INSTAL");
    tZ72DefinicioCamps& i = taules[1].DefCamps;
    i.Add(QStringLiteral("I_ID"), tNumeric, tcPrimarykey, 8, 0, d_No, VariantNull());
    i.Add(QStringLiteral("I_F_PROG"), tData, tcNormal, 8, 0, d_No, VariantNull());
    i.Add(QStringLiteral("I_F_INSEXE"), tData, tcNormal, 8, 0, d_No, VariantNull());
    i.Add(QStringLiteral("I_INSEXE"), tMemorandum, tcNormal, 0, 0, d_No, VariantNull());
    return taules;
}

QStringList DonaNomsTaulesBDComu()
{
    return {QStringLiteral("USUARIOS"), QStringLiteral("DOCUMENTOS"), QStringLiteral("CONFIGIMPORT"),
            QStringLiteral("CONFIG"),   QStringLiteral("CFGDSP"),     QStringLiteral("ACCESOS"),
            QStringLiteral("MACROS"),   QStringLiteral("BLQ"),        QStringLiteral("CORRESPGES")};
}

// The return value separates the two empty results: true with no names means the database has no
// tables, false means the catalogue could not be read.
bool LlegeixTaulesBD(dal::Connection& parConnexio, QStringList& parNoms)
{
    parNoms.clear();
    bool llegides = false;
    {
        // The inner block destroys the query before the commit that follows it. Names are trimmed
        // and upper-cased again on reading, so both engines give names in one form to compare with
        // the dictionary.
        dal::Query q(parConnexio, parConnexio.engine() == dal::Engine::MySQL
                                      ? QStringLiteral("SELECT UPPER(TABLE_NAME) FROM information_schema.TABLES "
                                                       "WHERE TABLE_SCHEMA = DATABASE()")
                                      : QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        if (q.Open()) {
            llegides = true;
            for (; !q.Eof(); q.Next())
                parNoms << q.Value(0).toString().trimmed().toUpper();
        }
    }
    parConnexio.Commit();
    if (!llegides)
        parNoms.clear();
    return llegides;
}

// ---- Steps shared by the engines ------------------------------------------------------------

bool tZ72BD_Driver::CodiValid(const QString& parCodi)
{
    // The \A and \z anchors demand that the whole text matches; a plain "$" would let a final line
    // break through. Empty text, spaces, quotes and accented letters are refused. The expression
    // is built once and reused.
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z0-9]+\\z"));
    return re.match(parCodi).hasMatch();
}

// Throwing form of the check. It leaves fDarrerError untouched, unlike CodiBDComu, which records
// the message and returns false.
void tZ72BD_Driver::CodiOFalla(const QString& parCodi)
{
    if (!CodiValid(parCodi))
        throw Exception(QStringLiteral("Código de programa no válido: ") + parCodi);
}

bool tZ72BD_Driver::CodiBDComu(const QString& parPrograma2B, QString& parCodi)
{
    // Program OQ uses the common database of JX; other codes stand for themselves. parCodi is
    // written before the check, so it must not be used when the result is false.
    parCodi = parPrograma2B == QLatin1String("OQ") ? QStringLiteral("JX") : parPrograma2B;
    if (CodiValid(parCodi))
        return true;
    fDarrerError = QStringLiteral("Código de programa no válido: ") + parCodi;
    return false;
}

bool tZ72BD_Driver::InstaladorValid(const QString& parPrograma2B, const QString& parAnyRevisio)
{
    if (CodiValid(parPrograma2B) && NomesDigits(parAnyRevisio))
        return true;
    fDarrerError = QStringLiteral("Código de programa no válido: ") + parPrograma2B;
    return false;
}

bool tZ72BD_Driver::EmpresaValida(const QString& parPrograma2, const QString& parExercici,
                                  const QString& parNumEmpresa, QString& parAny, QString& parEmpresa)
{
    // The outputs are filled before they are checked, so they have a meaning only when the method
    // returns true. Year and company must be digits after formatting, and the program code must
    // pass CodiValid.
    parAny = FormataExercici(parExercici.trimmed());
    parEmpresa = FormataNumEmpresa(parNumEmpresa.trimmed());
    if (parAny.isEmpty() || parEmpresa.isEmpty() || !NomesDigits(parAny) || !NomesDigits(parEmpresa)
        || !CodiValid(parPrograma2))
        return EmpresaNoValida();
    return true;
}

bool tZ72BD_Driver::EmpresaNoValida()
{
    fDarrerError = QStringLiteral("Empresa no válida");
    return false;
}

// Prepares a listing. An invalid program code throws, while an unusable filter returns false. A
// blank filter returns true with parValor empty, which stands for no restriction; otherwise the
// given function formats the filter and the result must be digits.
bool tZ72BD_Driver::IniciaLlista(const QString& parPrograma2, const QString& parFiltre,
                                 QString (*parFormata)(const QString&), QString& parValor)
{
    fDarrerError.clear();
    CodiOFalla(parPrograma2);
    parValor = parFiltre.trimmed();
    if (parValor.isEmpty())
        return true;
    parValor = parFormata(parValor);
    return NomesDigits(parValor);
}

// The list is taken by value, so the caller's own is not changed. The order is that of text: "10"
// comes before "9".
QStringList tZ72BD_Driver::Ordenada(QStringList parLlista)
{
    parLlista.removeDuplicates();
    parLlista.sort();
    return parLlista;
}

// Leaves the error text in fDarrerError on failure and does not commit, so the caller decides when
// the work becomes permanent.
bool tZ72BD_Driver::ExecutaScript(dal::Connection& parConnexio, const QString& parText)
{
    dal::Script script(parConnexio);
    script.SetIgnoreDropErrors(false);
    if (script.Execute(parText))
        return true;
    fDarrerError = script.LastError().message;
    return false;
}

void tZ72BD_Driver::ExecutaOFalla(dal::Connection& parConnexio, const QString& parText)
{
    if (!ExecutaScript(parConnexio, parText))
        throw Exception(fDarrerError);
    // Reached only after the script has succeeded; on failure the exception leaves the method
    // before the commit.
    parConnexio.Commit();
}

void tZ72BD_Driver::ObreOFalla(dal::Connection& parConnexio)
{
    if (!parConnexio.Open()) {
        // The message is kept as well as thrown, so it can still be read from the driver once the
        // exception has been caught.
        fDarrerError = parConnexio.LastError().message;
        throw Exception(fDarrerError);
    }
}

// A result of 0 can be a real count, a query without rows or a failed query. The last two also
// write fDarrerError, while a real count leaves it alone.
int tZ72BD_Driver::LlegeixComptador(dal::Query& parQuery)
{
    if (!parQuery.Open() || parQuery.Eof()) {
        fDarrerError = parQuery.LastError().message;
        return 0;
    }
    const int compte = parQuery.Value(0).toInt();
    parQuery.Close();
    return compte;
}

namespace {
// Both hooks are global to the process and atomic, so one thread may set or remove a hook while
// another is creating or moving a database.
std::atomic<tZ72HookPasCreacioBD> gHookPasCreacioBD{nullptr};
std::atomic<tZ72HookPasMovimentBD> gHookPasMovimentBD{nullptr};
}  // namespace

void SetHookPasMovimentBD(tZ72HookPasMovimentBD parHook)
{
    gHookPasMovimentBD = parHook;
}

void PasMovimentBD(const char* parPas)
{
    // The pointer is read once into a local, so the test and the call use the same value even if
    // the hook is replaced in between.
    if (const tZ72HookPasMovimentBD hook = gHookPasMovimentBD.load())
        hook(parPas);
}

void SetHookPasCreacioBD(tZ72HookPasCreacioBD parHook)
{
    gHookPasCreacioBD = parHook;
}

// Runs before the statements of a creation script, through SetBeforeStatement, and is called by
// hand before the first user's INSERT. With no hook set it does nothing.
void PasCreacioBD()
{
    if (const tZ72HookPasCreacioBD hook = gHookPasCreacioBD.load())
        hook();
}

// Differs from ExecutaScript in announcing its statements through PasCreacioBD. It does not commit
// either.
bool tZ72BD_Driver::ExecutaScriptCreacio(dal::Connection& parConnexio, const QString& parText)
{
    dal::Script script(parConnexio);
    script.SetIgnoreDropErrors(false);
    script.SetBeforeStatement(&PasCreacioBD);
    if (script.Execute(parText))
        return true;
    fDarrerError = script.LastError().message;
    return false;
}

// Keeps from parNoms those tables that the product's common dictionary defines, in the order
// given. A table the product does not have is therefore not expected in its database.
QStringList tZ72BD_Driver::TaulesEsperadesBDComu(const QString& parCodi, const QStringList& parNoms)
{
    tZ72DefTaules taules;
    InicialitzaTaulesBDComuPrograma(taules, DonaNomProductePerCodi(parCodi));
    QStringList esperades;
    for (const QString& nom : parNoms)
        if (BuscaTaula(taules, nom))
            esperades << nom;
    return esperades;
}

// Only records the state: the place, the reason and whether the database is in use. The reason
// goes to fDarrerError too, so callers that read just the last error see it.
void tZ72BD_Driver::MarcaBDComuDanyada(const QString& parLloc, const QString& parMotiu, bool parEnUs)
{
    fBDComuDanyada = parLloc;
    fBDComuDanyadaMotiu = parMotiu;
    fBDComuEnUs = parEnUs;
    fDarrerError = parMotiu;
}

// Creates the named tables in the order of parNoms; a name without a definition is passed over.
// With parFalla the first failure throws. Without it the loop goes on, and fDarrerError ends up
// holding the latest failure.
void tZ72BD_Driver::CreaTaules(dal::Connection& parConnexio, const tZ72DefTaules& parTaules,
                               const QStringList& parNoms, bool parFalla)
{
    for (const QString& nom : parNoms) {
        const tZ72DefTaula* taula = BuscaTaula(parTaules, nom);
        // The order of these conditions matters: the DDL runs as part of the test, and parFalla
        // comes after it, so tables are created whether or not failures should throw.
        if (taula
            && !ExecutaScriptCreacio(parConnexio, Driver_DonaDDLCrearTaula(*taula, te_edEstructura | te_edProcessos))
            && parFalla)
            throw Exception(fDarrerError);
    }
}

void tZ72BD_Driver::CreaTaulesBDComu(dal::Connection& parConnexio, const QString& parCodi, const QStringList& parNoms,
                                     const QList<std::pair<QString, QVariant>>& parPrimerUsuari, bool parFalla)
{
    tZ72DefTaules taules;
    InicialitzaTaulesBDComuPrograma(taules, DonaNomProductePerCodi(parCodi));
    for (const QString& nom : parNoms) {
        // Tables are created one at a time so that the first user can be inserted as soon as
        // USUARIOS has been dealt with, before the next name in the list.
        CreaTaules(parConnexio, taules, {nom}, parFalla);
        const tZ72DefTaula* usuaris = nom == QLatin1String("USUARIOS") ? BuscaTaula(taules, nom) : nullptr;
        if (!usuaris)
            continue;
        QStringList columnes;
        QStringList marques;
        QVariantMap valors;
        for (const auto& [camp, valor] : parPrimerUsuari) {
            // Pairs whose column this product's table lacks are left out, since a single unknown
            // column would make the whole INSERT fail.
            if (usuaris->DefCamps.IndexOf(camp) < 0)
                continue;
            columnes << camp;
            // Values are bound by name, not written into the text: U_CODIGO adds column U_CODIGO,
            // marker :U_CODIGO and an entry with key U_CODIGO. The three must stay in step.
            marques << u':' + camp;
            valors.insert(camp, valor);
        }
        // ExecSQL does not go through a creation script, so this step has to be announced by hand.
        PasCreacioBD();
        if (!parConnexio.ExecSQL(QStringLiteral("INSERT INTO USUARIOS (") + columnes.join(u',')
                                     + QStringLiteral(") VALUES (") + marques.join(u',') + u')',
                                 valors)) {
            fDarrerError = parConnexio.LastError().message;
            if (parFalla)
                throw Exception(fDarrerError);
        }
    }
}

void tZ72BD_Driver::CreaTaulesInstalador(dal::Connection& parConnexio, bool parFalla)
{
    const tZ72DefTaules taules = DonaTaulesInstalador();
    CreaTaules(parConnexio, taules, {QStringLiteral("CONFIG")}, parFalla);
    // Naming two columns is enough because the other CONFIG fields are defined with tcAdmetNull.
    // The table has to be created first, which is why CONFIG and INSTAL are not created in one
    // call.
    if (!parConnexio.ExecSQL(QStringLiteral("INSERT INTO CONFIG (C_ID,C_ACTIVO) VALUES (1,'S')"))) {
        fDarrerError = parConnexio.LastError().message;
        if (parFalla)
            throw Exception(fDarrerError);
    }
    CreaTaules(parConnexio, taules, {QStringLiteral("INSTAL")}, parFalla);
}

void tZ72BD_Driver::CreaTaulesTextesiAnnexes(dal::Connection& parConnexio, bool parFalla)
{
    tZ72DefTaules taules;
    InicialitzaTaulesBDComuZ72(taules);
    // Only these three are created, although the definitions filled in above may hold more tables;
    // CreaTaules picks them out by name.
    CreaTaules(parConnexio, taules, {QStringLiteral("TEXTOS"), QStringLiteral("ANEXOS"), QStringLiteral("CODPOST")},
               parFalla);
}

void tZ72BD_Driver::CreaTaulesCorrespondencia(dal::Connection& parConnexio, bool parFalla)
{
    tZ72DefTaules taules;
    InicialitzaTaulesCorrespondencia(taules);
    CreaTaules(parConnexio, taules, {QStringLiteral("SPOOLER"), QStringLiteral("MFCFG")}, parFalla);
}

namespace {

// The queue's page in its order (state, sort time, number), and the sendings to look at by state
// and series (the window's opening reads one row of each).
struct tIndexSpooler {
    const char* Nom;
    const char* Columnes;
};
// Index names are in upper case because Firebird stores unquoted names that way, and the catalogue
// query below compares them as plain text.
constexpr tIndexSpooler kIndexsSpooler[] = {{"SPOOLER_IDX2", "S_ESTADO,S_DIAHORAO,S_ID"},
                                            {"SPOOLER_IDX3", "S_ESTADO,S_SERIE,S_CODUSU"}};

}  // namespace

// Adds the indexes of SPOOLER that are absent, as an extra that may fail quietly: nothing is
// thrown and fDarrerError is not changed. Calling it again is harmless to indexes already present,
// because the catalogue is asked first.
void tZ72BD_Driver::AsseguraIndexsCorrespondencia(dal::Connection& parConnexio)
{
    if (!parConnexio.Connected())
        return;
    const bool mysql = parConnexio.engine() == dal::Engine::MySQL;
    if (parConnexio.engine() != dal::Engine::Firebird && !mysql)
        return;
    for (const tIndexSpooler& i : kIndexsSpooler) {
        const QString nom = QString::fromLatin1(i.Nom);
        const QString crea =
            QStringLiteral("CREATE INDEX ") + nom + QStringLiteral(" ON SPOOLER (") + QString::fromLatin1(i.Columnes) + u')';
        // NO WAIT: a table another workstation is using is left for the next opening.
        dal::TransactionOptions opcions;
        opcions.wait = false;
        // Each index has its own transaction, so failing to create one does not undo or prevent
        // the other. If a transaction cannot even start, the method gives up.
        dal::Transaction t(parConnexio, opcions);
        if (!t.Start())
            return;
        bool falta = false;
        {
            // The names are the constants above (information_schema compares in its own collation).
            dal::Query q(parConnexio,
                         mysql ? QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                                                "DATABASE() AND TABLE_NAME = 'SPOOLER' AND INDEX_NAME = '") +
                                     nom + u'\''
                               : QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '") + nom + u'\'',
                         &t);
            // If the catalogue cannot be read, falta stays false and no creation is tried. The
            // block also ends this query before the index is created in the same transaction.
            falta = q.Open() && !q.Eof() && q.Value(0).toInt() == 0;
        }
        if (falta) {
            // On the MySQL side the prefix, in MariaDB's syntax, limits the wait for a table lock
            // to 5 seconds for this statement alone, leaving the session's setting as it was.
            dal::Query q(parConnexio, mysql ? QStringLiteral("SET STATEMENT lock_wait_timeout=5 FOR ") + crea : crea, &t);
            if (!q.Exec()) {
                t.Rollback();
                continue;
            }
        }
        // Also ends the transaction when the index was already there. Firebird carries out part of
        // its DDL at commit, so a failure can first show here and needs the rollback.
        if (!t.Commit())
            t.Rollback();
    }
}

bool tZ72BD_Driver::CampsUsuaris(dal::Connection& parConnexio, QStringList& parCamps, QString& parError)
{
    parCamps.clear();
    {
        // The row itself is not read: column names come from the result's description, so an empty
        // table serves as well. The block releases the query before the commit.
        dal::Query q(parConnexio, QStringLiteral("SELECT * FROM USUARIOS {LIMIT(1)}"));
        if (!q.Open()) {
            // The text goes to parError, not to fDarrerError, and parCamps stays empty;
            // CampsUsuarisOFalla copies it to the driver's last error before throwing.
            parError = q.LastError().message;
            return false;
        }
        for (int i = 0; i < q.FieldCount(); ++i)
            parCamps << q.FieldName(i).toUpper();
    }
    parConnexio.Commit();
    return true;
}

QStringList tZ72BD_Driver::CampsUsuarisOFalla(dal::Connection& parConnexio)
{
    QStringList camps;
    QString error;
    if (!CampsUsuaris(parConnexio, camps, error)) {
        fDarrerError = error;
        throw Exception(error);
    }
    return camps;
}
