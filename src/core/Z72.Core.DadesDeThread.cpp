/*
 * Holds the database state one thread works with and moves it between states: opening and closing
 * the common, company, attachment and correspondence databases, and caching two rows that are
 * asked for often. Database work goes through a driver made on demand for Engine, which opens
 * connections and builds lists, while queries run directly on the opened connections. The table
 * dictionary in Taules is the shared key: it tells which connection a table uses and how a Null
 * column is cached. Making a company current therefore has a fixed order: open connection, year
 * and number, dictionary rebuild, then settings cache. Reads end with a Commit in most of the
 * cached paths, so that no read transaction stays open behind them.
 */
#include "Z72.Core.DadesDeThread.h"

#include "Z72.Core.CommonTables.h"
#include "Z72.Core.ConnexioConsultes.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QRegularExpression>

namespace {

// The drive-letter rule: an upper-case letter A-Z is kept, anything else is "C".
QString NormalitzaDisc(const QString& valor)
{
    // Only the first character counts: "D:" gives "D", while an empty text falls back to "C"
    // before at(0) could be asked of it.
    const QChar c = valor.isEmpty() ? QChar(u'C') : valor.at(0);
    return (c >= u'A' && c <= u'Z') ? QString(c) : QStringLiteral("C");
}

// Guards names that are joined into SQL text, where a parameter cannot stand for a table name. An
// empty text fails, because one letter is required first.
bool EsIdentificador(const QString& text)
{
    // The \A and \z anchors cover the whole text; $ would also match before a final line break.
    // The expression is static, so it is compiled once.
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z][A-Za-z0-9_]*\\z"));
    return re.match(text).hasMatch();
}

// Drops the trailing spaces of a padded column value, so "ACME  " becomes "ACME". Leading spaces,
// inner spaces and other white space stay. The argument is a copy, so the caller's text is not
// touched.
QString TreuBlancsFinals(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// The value cached for a column: a Null by the dictionary kind of the column (the user row
// keeps memos as the empty text), a non-null blob (a memo) as its text by the data layer's one
// rule, anything else as read.
QVariant ValorCache(const QVariant& valor, const tZ72DefinicioCamp* camp, bool memoComText)
{
    // An invalid QVariant is the sign for Null here. Valid values leave at this point, so the
    // kind-based rules below see Nulls only.
    if (valor.isValid())
        return valor.typeId() == QMetaType::QByteArray ? QVariant(dal::MemoText(valor)) : valor;
    // Without a dictionary entry the kind is unknown, so the column stays Null instead of getting
    // an invented default.
    if (!camp)
        return VariantNull();
    // A Null text becomes "" and a Null of a kind without its own case becomes 0, so callers can
    // use them directly. A Null boolean stays an invalid QVariant and does not turn into false. A
    // Null memo depends on memoComText: ValorINI relies on the Null to know that the memo must
    // still be read.
    switch (camp->Tipus) {
    case tCaracter: return QString();
    case tMemorandum: return memoComText ? QVariant(QString()) : VariantNull();
    case tBoolea: return QVariant();
    default: return QVariant(0);
    }
}

// Reads the first row of "SELECT * FROM ..." into a cache keyed by upper-case column name;
// without a row every column caches as a Null of its kind. False when the query failed.
bool LlegeixFilaCache(dal::Query& q, const tZ72DefTaula* taula, bool memoComText, QHash<QString, QVariant>& cache)
{
    // The cache is not cleared here, so callers empty it first; a failed query then leaves them
    // with an empty cache and not with the previous row.
    if (!q.Open())
        return false;
    for (int i = 0; i < q.FieldCount(); ++i) {
        const QString nom = q.FieldName(i).toUpper();
        const tZ72DefinicioCamp* camp = nullptr;
        if (taula) {
            // The dictionary may lack a column that the server table has. Such a column is still
            // cached, only without a kind.
            const int index = taula->DefCamps.IndexOf(nom);
            camp = index >= 0 ? taula->DefCamps.Items(index) : nullptr;
        }
        // Column names are known even when no row came back, so at Eof each column is still
        // inserted, as a Null. A lookup can thus tell a known column without a value from a name
        // that is not in the table.
        cache.insert(nom, ValorCache(q.Eof() ? QVariant() : q.Value(i), camp, memoComText));
    }
    q.Close();
    return true;
}

}  // namespace

// Creates the connection objects but opens none of them. The driver waits for its first use, and
// the report-list connection is chosen by the first ObraBDComu.
tZ72DadesDeThread::tZ72DadesDeThread(const tZ72IdentitatPrograma& parIdentitat)
    : fIdentitat(parIdentitat),
      fConnexioEmpresa(std::make_unique<dal::Connection>()),
      fConnexioEmpresaAnterior(std::make_unique<dal::Connection>()),
      fConnexioComu(std::make_unique<dal::Connection>()),
      fConnexioTextesiAnnexes(std::make_unique<dal::Connection>()),
      fConnexioCorrespondencia(std::make_unique<dal::Connection>()),
      fConnexioDRAVIK(std::make_unique<dal::Connection>())
{
    // Called with true because no company is open yet to read user fields from. During
    // construction this class's version runs, even when a derived class overrides the method.
    InicialitzaDefinicioTaules(QString(), true);
}

tZ72DadesDeThread::~tZ72DadesDeThread()
{
    // Runs while the members still exist: the called function receives this context, and the
    // connections are destroyed only after this body ends.
    TancaConnexioConsultesUsuari(*this);
}

// Replaces the contents of Taules, so indexes from QuinaTaulaEs and pointers into the table or
// field lists must not be kept across a call. A blank program name falls back to the one in
// fIdentitat.
void tZ72DadesDeThread::InicialitzaDefinicioTaules(const QString& parPrograma, bool parReduirCampsExtra)
{
    // The user fields (the declared extra area among them) are read back from an open company's
    // tables; without one the declared lists stay whole.
    tZ72CarregaCampsUsuari carregaCampsUsuari;
    // The callback stays empty unless extra fields are wanted and a company is open; only the open
    // company's tables can tell which user columns exist.
    if (!parReduirCampsExtra && fConnexioEmpresa->Connected())
        carregaCampsUsuari = [this](tZ72DefTaula& taula) { AfegeixDefinicioCampsExtra(int(Engine), taula); };
    Taules.clear();
    ::InicialitzaDefinicioTaules(Taules, parPrograma.trimmed().isEmpty() ? fIdentitat.Programa : parPrograma,
                                 fIdentitat.HookTaulesEmpresa, carregaCampsUsuari, this);
}

// Copies plain values only. Connections, driver, dictionary and cached rows remain this context's
// own, so ValorUSU here does not answer with the origin's row.
void tZ72DadesDeThread::CopiaIdentitat(const tZ72DadesDeThread& parOrigen)
{
    IPServidor = parOrigen.IPServidor;
    // A different engine takes effect at the next DonaDriver call, which compares it with the
    // driver already made.
    Engine = parOrigen.Engine;
    fLUsuari = parOrigen.fLUsuari;
    fNomUsuari = parOrigen.fNomUsuari;
    fExercici = parOrigen.fExercici;
    fNumEmpresa = parOrigen.fNumEmpresa;
    fNomEmpresa = parOrigen.fNomEmpresa;
    fDiscEmpresesFireBird = parOrigen.fDiscEmpresesFireBird;
    fDataUsuari = parOrigen.fDataUsuari;
    NumEmpresaComptabilitzacioPredefinida = fNumEmpresa;
}

tZ72BD_Driver* tZ72DadesDeThread::DonaDriver()
{
    // The driver is kept until Engine changes. A reference obtained earlier dies with the old
    // driver, so it must not be held across a change of Engine. For an engine without a driver the
    // pointer stays null and creation is tried again at the next call.
    if (!fDriverEngine || fDriverEngine->Engine != Engine) {
        fDriverEngine.reset();
        fDriverEngine = CreaDriverBD(Engine);
    }
    return fDriverEngine.get();
}

// For operations that cannot go on without a driver: it turns the null of DonaDriver into an
// exception, so callers can use the reference without a check.
tZ72BD_Driver& tZ72DadesDeThread::DriverObligat()
{
    tZ72BD_Driver* driver = DonaDriver();
    if (!driver)
        throw Exception(QStringLiteral("No hay controlador de base de datos para el motor %1").arg(int(Engine)));
    return *driver;
}

QString tZ72DadesDeThread::Modul(const QString& parPrograma2) const
{
    return parPrograma2.isEmpty() ? fIdentitat.Programa2 : parPrograma2;
}

void tZ72DadesDeThread::Tanca(dal::Connection& parConnexio)
{
    parConnexio.Close();
    // The parameters go too, so that the next opening of this object, perhaps for another company
    // or server, starts without those of the last one.
    parConnexio.Params().clear();
}

void tZ72DadesDeThread::SetNumEmpresa(const QString& valor)
{
    // Stored in the form FormataNumEmpresa gives, so compare against NumEmpresa() and not against
    // the text that was passed in.
    fNumEmpresa = FormataNumEmpresa(valor);
}

void tZ72DadesDeThread::SetExercici(const QString& valor)
{
    fExercici = FormataExercici(valor);
}

QString tZ72DadesDeThread::DiscEmpresesFireBird() const
{
    return NormalitzaDisc(fDiscEmpresesFireBird);
}

void tZ72DadesDeThread::SetDiscEmpresesFireBird(const QString& valor)
{
    fDiscEmpresesFireBird = NormalitzaDisc(valor);
}

// Starts from an empty text, so a closed connection, a failed query, an unknown user and an empty
// column all end in the same "C".
QString tZ72DadesDeThread::DiscDuplicatsFireBird()
{
    QString disc;
    if (fConnexioComu->Connected()) {
        dal::Query q(*fConnexioComu, QStringLiteral("SELECT U_DISCDUP FROM USUARIOS WHERE U_CODIGO = :U {LIMIT(1)}"));
        q.SetParam(QStringLiteral("U"), fLUsuari);
        if (q.Open() && !q.Eof())
            disc = q.Value(0).toString();
    }
    return NormalitzaDisc(disc);
}

tZ72DriverResultatTestConnexio tZ72DadesDeThread::TestConnexioServidor()
{
    return DriverObligat().Driver_TestConnexioServidor(IPServidor, fIdentitat.Programa2B);
}

// Opens up to two databases, the report lists' one first. The result speaks of the login alone:
// callers must look at BDComuDanyada and at the connection itself before using it, since true is
// also returned for a damaged database.
bool tZ72DadesDeThread::ObraBDComu()
{
    const QString& producte = fIdentitat.Programa2B;
    const bool ambLlistatsKD = producte == QLatin1String("VQ") || producte == QLatin1String("PW");
    // Chosen once per context. For products other than VQ and PW the pointer is an alias of
    // fConnexioComu, so it neither owns a connection nor needs opening or closing by itself.
    if (!fConnexioComuLlistats) {
        if (ambLlistatsKD) {
            fConnexioComuLlistatsPropia = std::make_unique<dal::Connection>();
            fConnexioComuLlistats = fConnexioComuLlistatsPropia.get();
        } else {
            fConnexioComuLlistats = fConnexioComu.get();
        }
    }
    tZ72BD_Driver& driver = DriverObligat();
    // The findings of the previous attempt are wiped first, so what remains after the call
    // describes this attempt only.
    fBDComuDanyada.clear();
    fBDComuDanyadaMotiu.clear();
    fBDComuEnUs = false;
    // Copies the driver's findings at once, before the second opening can replace them. A
    // non-empty place is what marks a database as unusable.
    auto danyada = [&]() {
        fBDComuDanyada = driver.BDComuDanyada();
        fBDComuDanyadaMotiu = driver.BDComuDanyadaMotiu();
        fBDComuEnUs = driver.BDComuEnUs();
        return !fBDComuDanyada.isEmpty();
    };
    if (ambLlistatsKD && !fConnexioComuLlistats->Connected()) {
        // Starts as true and is handed to the driver, which can lower it. A connection that stays
        // closed while the flag is still true is a failure other than a refused login.
        bool usuariOk = true;
        driver.Driver_ObraBDComu(IPServidor, QStringLiteral("KD"), *fConnexioComuLlistats, usuariOk, true);
        if (danyada())
            return true;
        if (!fConnexioComuLlistats->Connected() && !usuariOk)
            return false;
    }
    if (fConnexioComu->Connected())
        return true;
    bool usuariOk = true;
    driver.Driver_ObraBDComu(IPServidor, producte, *fConnexioComu, usuariOk, true);
    if (danyada())
        return true;
    // Worked cases: server unreachable gives closed and usuariOk true, so true; login refused
    // gives closed and usuariOk false, so false; opened gives true whatever the flag says.
    return fConnexioComu->Connected() || usuariOk;
}

// Acts on what the last ObraBDComu recorded, so that call must come first. A database that is
// merely in use is refused before the driver is asked to move anything.
bool tZ72DadesDeThread::ApartaBDComuDanyada(QString& parNomApartat, QString& parError)
{
    if (fBDComuDanyada.isEmpty()) {
        parError = QStringLiteral("No hay ninguna base de datos común que apartar.");
        return false;
    }
    if (fBDComuEnUs) {
        parError = QStringLiteral("La base de datos %1 está en uso: no se aparta.").arg(fBDComuDanyada);
        return false;
    }
    tZ72BD_Driver& driver = DriverObligat();
    // On failure the recorded place and reason are kept, so the call can be repeated. On success
    // they are cleared, and a second call reports that there is nothing to put aside.
    if (!driver.Driver_ApartaBDComuDanyada(IPServidor, fBDComuDanyada, parNomApartat)) {
        parError = driver.DarrerError();
        return false;
    }
    fBDComuDanyada.clear();
    fBDComuDanyadaMotiu.clear();
    return true;
}

// Uses DonaDriver and not DriverObligat, so asking for the error text does not itself raise an
// exception when the engine has no driver.
QString tZ72DadesDeThread::DarrerErrorDriver()
{
    tZ72BD_Driver* driver = DonaDriver();
    return driver ? driver->DarrerError() : QString();
}

void tZ72DadesDeThread::TancaBDComu()
{
    Tanca(*fConnexioComu);
    // The report-list pointer may be null, before the first ObraBDComu, or the same object as
    // fConnexioComu, which was just closed. Only a separate connection needs its own closing.
    if (fConnexioComuLlistats && fConnexioComuLlistats != fConnexioComu.get())
        Tanca(*fConnexioComuLlistats);
}

// A connection that is already open is accepted as it stands, without checking which program it
// belongs to; pass a closed one to be sure of the database.
bool tZ72DadesDeThread::ObraBDComuDeterminada(const QString& parPrograma2, dal::Connection& parConnexioComu)
{
    if (parConnexioComu.Connected())
        return true;
    bool usuariOk = true;
    DriverObligat().Driver_ObraBDComu(IPServidor, parPrograma2, parConnexioComu, usuariOk, false);
    return parConnexioComu.Connected();
}

std::unique_ptr<dal::Connection> tZ72DadesDeThread::ObraBDInstalador()
{
    auto connexio = std::make_unique<dal::Connection>();
    // Only the product DQ passes a year to the driver; the others pass an empty text.
    const QString any = fIdentitat.Programa2 == QLatin1String("DQ") ? fIdentitat.RevisioProgramaAny : QString();
    // The driver lookup is inside the try as well, so a standard exception from either step
    // becomes the same nullptr as a connection that stayed closed.
    try {
        DriverObligat().Driver_ObraBDInstalador(IPServidor, fIdentitat.Programa2B, any, *connexio);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!connexio->Connected())
        return nullptr;
    return connexio;
}

bool tZ72DadesDeThread::ObraBDTextesiAnnexes()
{
    dal::Connection& connexio = *fConnexioTextesiAnnexes;
    if (!connexio.Connected())
        DriverObligat().Driver_ObraBDTextesiAnnexes(IPServidor, connexio);
    if (!connexio.Connected())
        return false;
    // The version table itself is the test: if S_VERDAT cannot be selected from INI, the database
    // predates it. An INI without rows still counts as present, because only the opening of the
    // query matters.
    bool teVersio = false;
    {
        dal::Query q(connexio, QStringLiteral("SELECT S_VERDAT FROM INI {LIMIT(1)}"));
        teVersio = q.Open();
    }
    // The query object is gone by now, and the commit ends its transaction before the structure
    // changes below.
    connexio.Commit();
    if (teVersio)
        return true;
    // An older database: attachment dates get their time, and the version table is added.
    connexio.ExecSQL(Engine == te_MySql ? QStringLiteral("ALTER TABLE ANEXOS MODIFY X_FECHA datetime")
                                        : QStringLiteral("ALTER TABLE ANEXOS ALTER COLUMN X_FECHA TYPE TIMESTAMP"));
    // INI is described as a dictionary table in memory, so the driver writes the CREATE statement
    // in its own engine's dialect. The description is not added to Taules.
    tZ72DefTaula ini;
    ini.Nom = QStringLiteral("INI");
    ini.TipusBaseDades = tZ72BD_ComuZ72;
    ini.DefCamps.Add(QStringLiteral("S_ID"), tNumeric, tcPrimarykey, 4, 0, d_No);
    ini.DefCamps.Add(QStringLiteral("S_VERDAT"), tCaracter, tcNormal, 7, 0, d_No);
    dal::Script script(connexio);
    script.Execute(DriverObligat().Driver_DonaDDLCrearTaula(ini, te_edEstructura | te_edProcessos));
    // Leaves one row with key 1 and version "0". From then on the probe at the top succeeds and
    // the upgrade is skipped.
    connexio.ExecSQL(QStringLiteral("INSERT INTO INI (S_ID,S_VERDAT) VALUES(1,:VERDAT)"),
                     {{QStringLiteral("VERDAT"), QStringLiteral("0")}});
    return true;
}

void tZ72DadesDeThread::TancaBDTextesiAnnexes()
{
    Tanca(*fConnexioTextesiAnnexes);
}

bool tZ72DadesDeThread::ObraBDCorrespondencia()
{
    if (!fConnexioCorrespondencia->Connected())
        DriverObligat().Driver_ObraBDCorrespondencia(IPServidor, *fConnexioCorrespondencia);
    return fConnexioCorrespondencia->Connected();
}

void tZ72DadesDeThread::TancaBDCorrespondencia()
{
    Tanca(*fConnexioCorrespondencia);
}

// As with the common database, an open connection is returned untouched even if it holds another
// company, so close it before asking for a different one.
bool tZ72DadesDeThread::ObraBDEmpresaDeterminada(const QString& parPrograma2, const QString& parExercici,
                                                 const QString& parNumEmpresa, dal::Connection& parConnexio)
{
    if (parConnexio.Connected())
        return true;
    DriverObligat().Driver_ObraBDEmpresa(IPServidor, parPrograma2, QString::number(TextAEnter(parExercici)),
                                         parNumEmpresa, DiscEmpresesFireBird(), parConnexio);
    return parConnexio.Connected();
}

// Remembers the company number last tried. With "5" the first call opens it and later calls do
// nothing; when the number becomes "6", the first test closes the old database and the second
// opens the new one. An empty number equals the cleared mark, so nothing is tried for it.
void tZ72DadesDeThread::ObraBDDRAVIKSiCal()
{
    if (fConnexioDRAVIK->Connected() && fConnexioDRAVIKIntentada_Empresa != NumEmpresaComptabilitzacioPredefinida)
        TancaBDDRAVIK();
    if (!fConnexioDRAVIK->Connected() && fConnexioDRAVIKIntentada_Empresa != NumEmpresaComptabilitzacioPredefinida) {
        // Marked before opening, so a failed attempt counts too and is not repeated on each call
        // for the same company.
        fConnexioDRAVIKIntentada_Empresa = NumEmpresaComptabilitzacioPredefinida;
        ObraBDEmpresaDeterminada(QStringLiteral("JX"), fExercici, NumEmpresaComptabilitzacioPredefinida,
                                 *fConnexioDRAVIK);
    }
}

void tZ72DadesDeThread::TancaBDDRAVIK()
{
    Tanca(*fConnexioDRAVIK);
    // Clearing the mark lets the next ObraBDDRAVIKSiCal open the same company again.
    fConnexioDRAVIKIntentada_Empresa.clear();
}

bool tZ72DadesDeThread::StartTransactionWait(dal::Connection& parConnexio)
{
    // If the pending work cannot be committed, no new transaction is started and the old one is
    // left for the caller to handle.
    if (parConnexio.InTransaction() && !parConnexio.Commit())
        return false;
    dal::TransactionOptions opcions;
    // The explicit options are for Firebird only; other engines start with the defaults of
    // TransactionOptions.
    if (Engine == te_FireBird) {
        // SET TRANSACTION WAIT READ COMMITTED NO RECORD_VERSION
        opcions.isolation = dal::Isolation::ReadCommitted;
        opcions.wait = true;
    }
    return parConnexio.StartTransaction(opcions);
}

QStringList tZ72DadesDeThread::DonaLlistaExercicis(const QString& parPrograma2, const QString& parFiltreEmpresa)
{
    return DriverObligat().Driver_DonaLlistaExercicis(IPServidor, Modul(parPrograma2), DiscEmpresesFireBird(),
                                                      *fConnexioComu, parFiltreEmpresa);
}

QStringList tZ72DadesDeThread::DonaLlistaEmpreses(const QString& parPrograma2, const QString& parFiltreExercici)
{
    return DriverObligat().Driver_DonaLlistaEmpreses(IPServidor, Modul(parPrograma2), DiscEmpresesFireBird(),
                                                     *fConnexioComu, parFiltreExercici);
}

void tZ72DadesDeThread::DonaInfoEmpreses(QStringList& parLlistaEmpreses, const QString& parPrograma2)
{
    DriverObligat().Driver_DonaInfoEmpreses(IPServidor, Modul(parPrograma2), DiscEmpresesFireBird(), *fConnexioComu,
                                            parLlistaEmpreses);
}

QStringList tZ72DadesDeThread::DonaLlistaDuplicats(const QString& parDiscDuplicats)
{
    // An explicit drive is passed on as given; only an empty one leads to the query for the user's
    // own drive.
    const QString disc = parDiscDuplicats.isEmpty() ? DiscDuplicatsFireBird() : parDiscDuplicats;
    return DriverObligat().Driver_DonaLlistaDuplicats(IPServidor, Modul(QString()), disc, *fConnexioComu);
}

QStringList tZ72DadesDeThread::DonaLlistaExercicisBDComu(const QString& parPrograma2)
{
    // The driver receives the common connection for its listing, so an opening is attempted first.
    // The list is then requested whatever that attempt returned.
    ObraBDComu();
    return DonaLlistaExercicis(parPrograma2, QString());
}

QStringList tZ72DadesDeThread::DonaCopiaLlistaEmpreses(const QString& parPrograma2, const QString& parExercici)
{
    ObraBDComu();
    return DonaLlistaEmpreses(parPrograma2, parExercici);
}

QStringList tZ72DadesDeThread::DonaLlistaDuplicatsBDComu(const QString& parDisc)
{
    ObraBDComu();
    return DonaLlistaDuplicats(parDisc);
}

// Entries without the final separator are dropped, so the result can be shorter than parLlista and
// positions in the two lists need not match. The caller's list is not changed.
QStringList tZ72DadesDeThread::DonaInfoEmpresesLlista(const QStringList& parLlista, const QString& parPrograma2)
{
    QStringList llista;
    for (const QString& entrada : parLlista)
        if (entrada.endsWith(SeparadorLlistaDriver))
            llista << entrada;
    DonaInfoEmpreses(llista, parPrograma2);
    return llista;
}

void tZ72DadesDeThread::EstableixEmpresaActual(const QString& parExercici, const QString& parNumEmpresa)
{
    const bool oberta = fConnexioEmpresa->Connected();
    // Cleared first, so the previous company's name cannot survive a failed query, an empty
    // settings table or a table name that is not an identifier.
    fNomEmpresa.clear();
    if (oberta) {
        SetExercici(parExercici);
        SetNumEmpresa(parNumEmpresa);
        const QString taula = (Programa2Forcat.isEmpty() ? fIdentitat.Programa2 : Programa2Forcat) + QStringLiteral("INI");
        if (EsIdentificador(taula)) {
            {
                dal::Query q(*fConnexioEmpresa, QStringLiteral("SELECT I_EMPRESA FROM ") + taula);
                if (q.Open() && !q.Eof())
                    fNomEmpresa = TreuBlancsFinals(q.Value(0).toString());
            }
            // The inner block destroys the query before this commit closes the read transaction.
            fConnexioEmpresa->Commit();
        }
    } else {
        fExercici.clear();
        fNumEmpresa.clear();
    }
    // Must come before RefrescaValorsTaulaINI, which looks the settings table up in this
    // dictionary and does nothing when it is missing.
    InicialitzaDefinicioTaules(QString(), true);
    NumEmpresaComptabilitzacioPredefinida = fNumEmpresa;
    if (oberta)
        RefrescaValorsTaulaINI();
}

QString tZ72DadesDeThread::DonaCodiPrograma(const QString& parNomPrograma)
{
    return DonaCodiProducte(parNomPrograma);
}

QString tZ72DadesDeThread::NomTaulaINI() const
{
    return (Programa2Forcat.isEmpty() ? fIdentitat.Programa2 : Programa2Forcat) + QStringLiteral("INI");
}

// A linear search that gives the first match. The index is a position in Taules and holds only
// until the dictionary is rebuilt.
int tZ72DadesDeThread::QuinaTaulaEs(const QString& parNomTaula) const
{
    for (size_t i = 0; i < Taules.size(); ++i)
        if (Taules[i].Nom.compare(parNomTaula, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

dal::Connection* tZ72DadesDeThread::QuinaConnexioEs(int parNumTaula)
{
    // The negative test comes first, because a negative number cast to size_t would become a huge
    // value. The returned connection stays owned by the context and may be closed.
    if (parNumTaula < 0 || size_t(parNumTaula) >= Taules.size())
        return nullptr;
    switch (Taules[size_t(parNumTaula)].TipusBaseDades) {
    case tZ72BD_Empresa: return fConnexioEmpresa.get();
    case tZ72BD_ComuPrograma: return fConnexioComu.get();
    case tZ72BD_ComuZ72: return fConnexioTextesiAnnexes.get();
    case tZ72BD_Correspondencia: return fConnexioCorrespondencia.get();
    default: return nullptr;
    }
}

QString tZ72DadesDeThread::DonaValorConstantCamp(const QVariant& parValor)
{
    return DriverObligat().Driver_DonaValorConstantCamp(parValor);
}

void tZ72DadesDeThread::RefrescaValorsTaulaINI()
{
    const QString taula = NomTaulaINI();
    const int index = QuinaTaulaEs(taula);
    // These tests precede the clearing, so when the reload cannot even start, the values read
    // earlier remain.
    if (!fConnexioEmpresa->Connected() || index < 0 || !EsIdentificador(taula))
        return;
    fValorsTaulaINI.clear();
    {
        dal::Query q(*fConnexioEmpresa, QStringLiteral("SELECT * FROM ") + taula);
        // With false a Null memo is cached as Null, the mark that makes ValorINI read that memo
        // separately.
        LlegeixFilaCache(q, &Taules[size_t(index)], false, fValorsTaulaINI);
    }
    fConnexioEmpresa->Commit();
    NumEmpresaComptabilitzacioPredefinida = fNumEmpresa;
}

bool tZ72DadesDeThread::fOmpleValorsTaulaUSU(const QString& parUsuari)
{
    // Emptied before anything can fail, so the columns of one user are not mixed with another's.
    fValorsTaulaUSU.clear();
    if (!fConnexioComu->Connected())
        return false;
    const int index = QuinaTaulaEs(QStringLiteral("USUARIOS"));
    bool ok = false;
    {
        dal::Query q(*fConnexioComu, QStringLiteral("SELECT * FROM USUARIOS WHERE U_CODIGO=:USU"));
        q.SetParam(QStringLiteral("USU"), parUsuari);
        // A user code without a row still gives true, with the columns cached as Nulls of their
        // kind; false means a closed connection or a failed query. Memos are kept as text because
        // ValorUSU has no later read to fill them.
        ok = LlegeixFilaCache(q, index >= 0 ? &Taules[size_t(index)] : nullptr, true, fValorsTaulaUSU);
    }
    fConnexioComu->Commit();
    return ok;
}

QVariant tZ72DadesDeThread::ValorINI(const QString& parCamp) const
{
    const QString taula = NomTaulaINI();
    const int index = QuinaTaulaEs(taula);
    if (index < 0)
        return VariantNull();
    const QString nom = parCamp.toUpper();
    // The lookup works on the mutable cache through a writable iterator, which is how this const
    // method can store a memo below. The name is a column the server returned once it is found
    // here, so it can be joined into the SELECT.
    auto it = fValorsTaulaINI.find(nom);
    if (it == fValorsTaulaINI.end())
        return VariantNull();
    // A value already read needs no look at the field list (asked many times per sale line).
    if (!EsVariantNull(it.value()))
        return it.value();
    const tZ72DefinicioCamps& camps = Taules[size_t(index)].DefCamps;
    const int nCamp = camps.IndexOf(nom);
    // A memo is read on its own the first time it is asked for.
    if (nCamp >= 0 && camps.Items(nCamp) && camps.Items(nCamp)->Tipus == tMemorandum && fConnexioEmpresa->Connected()) {
        bool teFila = false;
        QVariant valor;
        {
            dal::Query q(*fConnexioEmpresa, QStringLiteral("SELECT ") + nom + QStringLiteral(" FROM ") + taula
                                                + QStringLiteral(" {LIMIT(1)}"));
            if (q.Open() && !q.Eof()) {
                teFila = true;
                valor = q.Value(0);
            }
        }
        fConnexioEmpresa->Commit();
        // A Null memo is stored as the empty text, so it no longer counts as Null and is not
        // queried again. Without a row nothing is stored, and the next request tries once more.
        if (teFila)
            it.value() = valor.isValid() ? valor : QVariant(QString());
    }
    return it.value();
}

QVariant tZ72DadesDeThread::ValorUSU(const QString& parCamp) const
{
    return fValorsTaulaUSU.value(parCamp.toUpper(), VariantNull());
}

void tZ72DadesDeThread::CalculaCampsPerDefecteUSUARIOS(const tZ72DefTaula& parTaula, tZ72Opcions& parOpcions) const
{
    Q_UNUSED(parTaula);
    // The main thread's context is the one asked when global state exists, since a worker's copied
    // identity does not bring the cached user row along. Otherwise this context's own cache
    // answers.
    const tZ72DadesDeThread& principal = ExisteixGLOB() ? *GLOB().ThreadPrincipal : *this;
    parOpcions.fPosaValorOpcio(QStringLiteral("U_DISCEMP"), principal.ValorUSU(QStringLiteral("U_DISCEMP")));
    parOpcions.fPosaValorOpcio(QStringLiteral("U_DISCDUP"), principal.ValorUSU(QStringLiteral("U_DISCDUP")));
}
