/*
 * Makes, lists, checks, restores and deletes Firebird duplicates (.dup files) of company
 * databases, and mends damaged databases. Listing entries are parsed into tZ72Duplicat, and a
 * restore or a delete goes on only when the entry is valid and the user has the right. Recupera
 * builds the new database beside the company file, swaps it in and leaves Desti and Apartat set
 * for ConfirmaRecuperacio or DesfesRecuperacio to finish. If the process stops in between,
 * AcabaRecuperacionsInterrompudes works out from the leftover files how far it got. ValidaIRepara
 * validates, copies, repairs, validates again and sweeps. Duplica, Recupera and ValidaIRepara
 * clear Error on entry and explain a failure there.
 */
#include "Z72.Operacions.Duplicat_B.h"
#include "Z72.Operacions.Recuperacio_B.h"
#include "Z72.Util.FitxerSencer.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.ServerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The suffix of a file still in the making (the rebuild's byte copy).
const QString kEnCreacio = QStringLiteral(".CREANDO");
// Beside a company file: the duplicate restored into it, until it takes the company file's name,
// and the old company file set aside under a time stamp until the restored company opens.
// AcabaRecuperacionsInterrompudes ends what a stopped restore left with these.
const QString kEnRecuperacio = QStringLiteral(".RECUPERANDO");
const QString kApartat = QStringLiteral(".ANTERIOR");
// Fourteen digits from year to second, so name order is time order.
// AcabaRecuperacionsInterrompudes relies on this to find the newest set-aside, and its pattern
// expects exactly 14 digits.
const QString kSegell = QStringLiteral("yyyyMMddhhmmss");
// A restored copy left alone this long is no restore still running on this computer.
constexpr int kSegonsRecuperacioAturada = 10 * 60;

// The file behind a name (0: none): the same number is the same file under two names.
quint64 Inode(const QString& parRuta)
{
    // The number identifies a file only within one file system, which suits its use here on names
    // in the same folder. Two paths that cannot be read both give 0, so check that the file exists
    // before comparing.
    struct stat st {};
    return ::stat(QFile::encodeName(parRuta).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// A database file of ours is the owner's only. False when the mode could not be set.
bool FitxerPropi(const QString& parRuta)
{
    // Replaces the whole mode: group and others lose any access they had.
    return QFile::setPermissions(parRuta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The server name of a connection for the file work (empty: this process's embedded engine).
QString ServidorFitxers(const dal::Connection& parConnexio)
{
    // The protocol wins over the name: with "Local", a server name left in the parameters is
    // ignored.
    if (parConnexio.Param(QStringLiteral("Protocol")).trimmed().compare(QLatin1String("Local"), Qt::CaseInsensitive)
        == 0)
        return QString();
    return parConnexio.Param(QStringLiteral("Server")).trimmed();
}

}  // namespace

// Turns a company name into text fit for a file name, with no "#" to clash with the separators:
// "Sol" gives "536F6C". Characters up to U+00FF take two digits, higher ones three or four, so the
// text cannot be split back blindly into pairs.
QString HexNomEmpresa(const QString& parNom)
{
    QString hex;
    for (const QChar c : parNom)
        hex += QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    return hex;
}

// For example KD_2026_0001#536F6C#20260315101500.dup. tZ72Duplicat::Patro builds its search mask
// on this layout, so the two must change together.
QString NomFitxerDuplicat(const QString& parNomBD, const QString& parNomEmpresa, const QDateTime& parMoment)
{
    return parNomBD + u'#' + HexNomEmpresa(parNomEmpresa) + u'#' + parMoment.toString(QStringLiteral("yyyyMMddhhmmss"))
           + QStringLiteral(".dup");
}

// The first character is the unit's rank (code 1 to 4) and the number is padded to four places, so
// sorting the texts as plain strings sorts by size up to 9999 GB. Division truncates: 5000000
// becomes 4882, then 4, shown as "   4 MB" after the code 3. Exactly 1024 is not divided, as the
// test is "greater than".
QString TextMidaDuplicat(qint64 parBytes)
{
    static const char* const kUnitats[] = {"  ", "KB", "MB", "GB"};
    int unitat = 0;
    while (parBytes > 1024 && unitat < 3) {
        parBytes /= 1024;
        ++unitat;
    }
    return QChar(char16_t(unitat + 1)) + QString::number(parBytes).rightJustified(4, u' ') + u' '
           + QLatin1String(kUnitats[unitat]);
}

// The offset counts from the start of the marker, not from its end, so it must include the
// marker's own length to skip it. Empty when the marker is absent or nothing follows.
QString TaulaLiniaServei(const QString& parLinia, const QString& parMarca, int parDesplacament)
{
    const qsizetype i = parLinia.indexOf(parMarca);
    if (i < 0)
        return QString();
    return parLinia.mid(i + parDesplacament).trimmed();
}

// Splits one listing entry into database name, company name, stamp and size. It does not reject
// anything: a malformed entry leaves fields empty and a missing or unreadable size becomes 0, so
// callers ask Valid() before using the result.
tZ72Duplicat tZ72Duplicat::Llegeix(const QString& parEntrada)
{
    tZ72Duplicat d;
    d.Entrada = parEntrada;
    const QString sep = QString(SeparadorLlistaDriver);
    d.BaseDades = parEntrada.section(sep, 0, 0);
    d.NomEmpresa = parEntrada.section(sep, 1, 1);
    const QString resta = parEntrada.section(sep, 2);
    d.Segell = resta.section(SeparadorMidaDuplicat, 0, 0);
    d.Mida = resta.section(SeparadorMidaDuplicat, 1, 1).toLongLong();
    return d;
}

// Cuts the stamp by position: 20260315101500 gives 15/03/26, and Hora gives 10:15:00. Both assume
// the 14 digits that Valid() checks.
QString tZ72Duplicat::Data() const
{
    return Segell.mid(6, 2) + u'/' + Segell.mid(4, 2) + u'/' + Segell.mid(2, 2);
}

QString tZ72Duplicat::Hora() const
{
    return Segell.mid(8, 2) + u':' + Segell.mid(10, 2) + u':' + Segell.mid(12, 2);
}

// The "*" stands for the company name in hexadecimal, so a duplicate is found by database and
// moment whatever name the company had then.
QString tZ72Duplicat::Patro() const
{
    return BaseDades + QStringLiteral("#*#") + Segell + QStringLiteral(".dup");
}

// Besides the form, this keeps wildcards and path separators out of the mask that Patro builds and
// out of the company path in Recupera. The stamp is checked as digits only, not as a real date.
bool tZ72Duplicat::Valid() const
{
    static const QRegularExpression nom(QStringLiteral("^[A-Z0-9]{2}_[0-9]{4}_[0-9]{4}$"));
    static const QRegularExpression segell(QStringLiteral("^[0-9]{14}$"));
    return nom.match(BaseDades).hasMatch() && segell.match(Segell).hasMatch();
}

QString tZ72Duplicats::Carpeta(const QString& parDisc)
{
    return DonaCarpetaDuplicatsFireBird(parDisc);
}

// "C" comes first and the configured disc is added only when it differs, so no disc is listed
// twice.
QStringList tZ72Duplicats::Discs()
{
    QStringList discs{QStringLiteral("C")};
    const QString propi = fContext.DiscDuplicatsFireBird();
    if (!discs.contains(propi))
        discs << propi;
    return discs;
}

bool tZ72Duplicats::CreaCarpeta(const QString& parDisc)
{
    Error.clear();
    // Every level from the data folder down: the levels above it hold the company databases
    // and exist on any server that serves one.
    const QString dades = DonaCarpetaDadesFireBird(parDisc);
    const QString carpeta = Carpeta(parDisc);
    for (qsizetype i = dades.size() - 1; i >= 0 && i < carpeta.size(); i = carpeta.indexOf(u'\\', i + 1)) {
        const QString nivell = carpeta.left(i + 1);
        if (!fContext.CreaCarpeta(nivell)) {
            Error = nivell;
            return false;
        }
    }
    return true;
}

// With no company database set, the common connection supplies the server details, so duplicates
// can be handled before any company is opened.
dal::FirebirdService tZ72Duplicats::Servei()
{
    dal::Connection& empresa = fContext.ConnexioEmpresa();
    return dal::FirebirdService::ForConnection(
        empresa.Param(QStringLiteral("Database")).isEmpty() ? fContext.ConnexioComu() : empresa);
}

bool tZ72Duplicats::Duplica(const QString& parDisc, const QDateTime& parMoment, const Linia& parLinia,
                            QString& parFitxer)
{
    Error.clear();
    dal::Connection& empresa = fContext.ConnexioEmpresa();
    const QString bd = empresa.Param(QStringLiteral("Database"));
    // The name is handed back before the backup starts, so the caller has it even when the backup
    // fails. It carries no folder.
    parFitxer = NomFitxerDuplicat(QFileInfo(bd).completeBaseName(), fContext.NomEmpresa().trimmed(), parMoment);
    dal::FirebirdService servei = dal::FirebirdService::ForConnection(empresa);
    const QString ruta = DonaRutaBDFireBird(Carpeta(parDisc) + parFitxer);
    if (!servei.Backup(bd, ruta, parLinia)) {
        Error = servei.LastError().message;
        return false;
    }
    // It holds the whole company: the owner's only, as the databases are.
    if (IsLocalServer(ServidorFitxers(fContext.ConnexioComu())))
        FitxerPropi(ruta);
    return true;
}

QStringList tZ72Duplicats::Llista(const QString& parDisc)
{
    return fContext.DonaLlistaDuplicats(parDisc);
}

// Decides in order: an invalid entry is refused, the company open right now is allowed, another
// program's duplicate needs the real supervisor, and another company of this program needs the
// restore right there. Recupera and Esborra ask it again, so a filtered list is not the only
// barrier.
bool tZ72Duplicats::PotActuar(const tZ72Duplicat& parDuplicat)
{
    if (!parDuplicat.Valid())
        return false;
    if (fContext.ConnexioEmpresa().Connected() && parDuplicat.Programa2() == fContext.Identitat().Programa2
        && parDuplicat.Exercici() == FormataExercici(fContext.Exercici())
        && parDuplicat.Empresa() == FormataNumEmpresa(fContext.NumEmpresa()))
        return true;
    // Another program's databases are the installation's.
    if (parDuplicat.Programa2() != fContext.Identitat().Programa2)
        return fContext.EsSupervisorReal();
    return TeDretEnAltraEmpresa(fContext, parDuplicat.Exercici(), parDuplicat.Empresa(), kOperacioRecuperaDuplicat);
}

QStringList tZ72Duplicats::LlistaPermesa(const QString& parDisc)
{
    QStringList permeses;
    QHash<QString, bool> perEmpresa;
    for (const QString& entrada : Llista(parDisc)) {
        const tZ72Duplicat d = tZ72Duplicat::Llegeix(entrada);
        if (!d.Valid())
            continue;
        // The right depends on the database, not on the single duplicate, so it is worked out once
        // for each: ten duplicates of KD_2026_0001 cost one check.
        auto it = perEmpresa.find(d.BaseDades);
        if (it == perEmpresa.end())
            it = perEmpresa.insert(d.BaseDades, PotActuar(d));
        if (it.value())
            permeses << entrada;
    }
    return permeses;
}

// Looks on every disc for the newest duplicate of one company and year. When none is found the
// result is a default object, so the caller must test Valid().
tZ72Duplicat tZ72Duplicats::UltimDuplicat(const QString& parPrograma2, const QString& parExercici,
                                          const QString& parNumEmpresa)
{
    const QString any = FormataExercici(parExercici.trimmed()), num = FormataNumEmpresa(parNumEmpresa.trimmed());
    const QString programa = parPrograma2.trimmed();
    tZ72Duplicat ultim;
    for (const QString& disc : Discs())
        for (const QString& entrada : Llista(disc)) {
            const tZ72Duplicat d = tZ72Duplicat::Llegeix(entrada);
            // Valid stamps all have 14 digits, so comparing them as text compares the moments. On
            // equal stamps the first one found stays, which favours the earlier disc in Discs().
            if (d.Valid() && d.Programa2() == programa && d.Exercici() == any && d.Empresa() == num
                && (!ultim.Valid() || d.Segell > ultim.Segell))
                ultim = d;
        }
    return ultim;
}

// Empty means either that nothing matched or that the folder could not be listed; callers treat
// both as not found.
QString tZ72Duplicats::Fitxer(const tZ72Duplicat& parDuplicat, const QString& parDisc)
{
    const auto fitxers = ServerFiles::ForServer(ServidorFitxers(fContext.ConnexioComu()));
    QList<ServerFiles::File> trobats;
    if (!fitxers->List(Carpeta(parDisc), parDuplicat.Patro(), trobats) || trobats.isEmpty())
        return QString();
    return trobats.first().name;
}

void tZ72Duplicats::ParametresBD(dal::Connection& parConnexio, const QString& parRutaBD)
{
    // The whole parameter set is replaced, so the database path has to be set after this line or
    // it would be overwritten.
    parConnexio.Params() = fContext.ConnexioComu().Params();
    parConnexio.SetParam(QStringLiteral("Database"), parRutaBD);
}

// Returns how many other connections the database has, or -1 when another engine holds the file,
// so callers must test for "not 0" rather than "greater than 0". A connection this program itself
// still has to the database counts as another one. A file that cannot be opened for a different
// reason gives 0, which lets a broken company database be replaced by its duplicate.
int tZ72Duplicats::AltresConnexions(const QString& parRutaBD)
{
    dal::Connection c;
    ParametresBD(c, parRutaBD);
    // Held by another program's engine, which cannot share it: in use, however many they are.
    if (!c.Open())
        return c.LastError().isDatabaseInUse() ? -1 : 0;
    dal::Query q(c, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                   "AND COALESCE(MON$SYSTEM_FLAG, 0) = 0"));
    const int n = q.Open() && !q.Eof() ? q.Value(0).toInt() : 0;
    q.Close();
    c.Close();
    return n;
}

// Proves a duplicate by restoring it in full to a trial file beside it, which is removed whatever
// the outcome. It takes the time of a real restore and, meanwhile, disk space for a whole
// database.
bool tZ72Duplicats::Verifica(const QString& parDisc, const QString& parFitxer)
{
    Error.clear();
    const QString prova = DonaRutaBDFireBird(Carpeta(parDisc) + parFitxer) + QStringLiteral(".PRUEBA");
    QFile::remove(prova);
    dal::FirebirdService servei = Servei();
    const bool ok = servei.Restore(DonaRutaBDFireBird(Carpeta(parDisc) + parFitxer), prova);
    if (!ok)
        Error = servei.LastError().message;
    QFile::remove(prova);
    return ok;
}

// Returns how many were deleted, or -1 when the new duplicate did not verify and nothing was
// touched; 0 means it verified but there was nothing to delete or no deletion succeeded.
int tZ72Duplicats::EsborraAnteriors(const QString& parDisc, const QString& parFitxerNou)
{
    // An older duplicate may be the only good copy left: it goes only once the new one reads
    // through whole.
    if (!Verifica(parDisc, parFitxerNou))
        return -1;
    int esborrats = 0;
    for (const QString& entrada : Llista(QStringLiteral("C"))) {
        const tZ72Duplicat d = tZ72Duplicat::Llegeix(entrada);
        // The first 12 characters are the database name, as in KD_2026_0001, so other companies
        // and years are left alone.
        if (d.BaseDades.left(12) != parFitxerNou.left(12))
            continue;
        const QString fitxer = Fitxer(d, parDisc);
        if (!fitxer.isEmpty() && fitxer != parFitxerNou && fContext.EsborraDUP(Carpeta(parDisc) + fitxer))
            ++esborrats;
    }
    return esborrats;
}

// Restores a duplicate over its company database. Up to the rename the company file is not
// altered; after a true result the old one still exists as Apartat until ConfirmaRecuperacio
// removes it or DesfesRecuperacio puts it back. On false, SenseDret and EnUs tell a refusal from a
// technical failure, and Avisos may hold notes about an earlier interrupted restore.
bool tZ72Duplicats::Recupera(dal::FirebirdService& parServei, const tZ72Duplicat& parDuplicat, const QString& parDisc,
                             const Linia& parLinia)
{
    Error.clear();
    EnUs = false;
    SenseDret = false;
    Desti.clear();
    Apartat.clear();
    Avisos.clear();
    if (!PotActuar(parDuplicat)) {
        SenseDret = true;
        Error = DonaTextIdioma(kTextSenseDretDuplicat).arg(parDuplicat.Empresa(), parDuplicat.Exercici());
        return false;
    }
    if (!IsLocalServer(ServidorFitxers(fContext.ConnexioComu()))) {
        Error = QStringLiteral("Los duplicados solo se recuperan en un servidor de este equipo");
        return false;
    }
    if (!fContext.CreaCarpetaDades()) {
        Error = fContext.DonaDriver() ? fContext.DonaDriver()->DarrerError() : QString();
        return false;
    }
    const QString fitxer = parDuplicat.Valid() ? Fitxer(parDuplicat, parDisc) : QString();
    if (fitxer.isEmpty()) {
        Error = QStringLiteral("No se encuentra el duplicado ") + parDuplicat.Patro();
        return false;
    }
    const QString desti = DonaRutaBDFireBird(DonaFitxerBDEmpresaFireBird(
        fContext.DiscEmpresesFireBird(), parDuplicat.Programa2(), parDuplicat.Exercici(), parDuplicat.Empresa()));
    const bool hiEra = QFileInfo::exists(desti);
    // A company that did not exist at the start has nobody to protect, so the check is skipped for
    // it.
    const auto enUs = [&] {
        if (!hiEra || AltresConnexions(desti) == 0)
            return false;
        // Never swapped under another program: what it posts after would go into the file set aside.
        EnUs = true;
        Error = QStringLiteral("database might be in use: ") + desti;
        return true;
    };
    // Refused before the long work when others work in the company, and again just before the
    // swap.
    if (enUs())
        return false;
    // What an earlier restore of this company left half done is ended first, and said.
    bool pendent = false;
    // Naming the database ends its leftovers at once, without the waiting time that applies when
    // the whole folder is looked through. If something could not be ended, no new restore starts
    // on top of it.
    Avisos = AcabaRecuperacionsInterrompudes(desti, &pendent);
    if (pendent) {
        Error = Avisos.join(u'\n');
        return false;
    }

    const QString nou = desti + kEnRecuperacio;
    QFile::remove(nou);
    const auto abandona = [&](const QString& motiu) {
        Error = motiu + QStringLiteral("\nLos datos de la empresa no se han modificado.");
        QFile::remove(nou);
        return false;
    };
    if (!parServei.Restore(DonaRutaBDFireBird(Carpeta(parDisc) + fitxer), nou, parLinia))
        return abandona(QStringLiteral("El duplicado no se ha podido recuperar entero: ")
                        + parServei.LastError().message);
    // The mode is set before the swap because the rename carries it along: the company file has
    // the right permissions from its first moment under that name.
    if (!FitxerPropi(nou))
        return abandona(QStringLiteral("No se pueden fijar los permisos de ") + nou);
    // False covers two cases, told apart by LastError(): the validation could not run, or it ran
    // and found damage, in which case the number of errors is shown.
    if (!parServei.Validate(nou))
        return abandona(QStringLiteral("La base de datos recuperada no pasa la validación: ")
                        + (parServei.LastError().isError() ? parServei.LastError().message
                                                           : QString::number(parServei.DamageErrors())
                                                                 + QStringLiteral(" errores")));
    {
        QString motiu;
        if (!ObreBD(nou, &motiu))
            return abandona(QStringLiteral("La base de datos recuperada no se abre: ") + motiu);
    }
    if (enUs()) {
        QFile::remove(nou);
        return false;
    }

    // The swap: the old file gets a second name first, then the new one takes the company
    // file's name in one rename, so at every moment the company file is whole, old or new.
    const QString apartat = desti + u'.' + QDateTime::currentDateTime().toString(kSegell) + kApartat;
    if (hiEra) {
        QFile::remove(apartat);
        // A hard link, not a copy: it takes no extra space for the data and leaves the company
        // file in place. It fails if the name already exists, hence the removal before it.
        if (::link(QFile::encodeName(desti).constData(), QFile::encodeName(apartat).constData()) != 0)
            return abandona(QStringLiteral("No se puede apartar la base de datos actual: ")
                            + QString::fromLocal8Bit(strerror(errno)));
    }
    // When this hook answers true the method leaves without cleaning up, so the files stay just as
    // a process stopped at this point would leave them. The same holds for the second call, after
    // the swap.
    if (Atura && Atura(QStringLiteral("apartada")))
        return false;
    // From here the set-aside is the only name left for the old data. If the rename fails, the
    // company file still has it, so dropping the set-aside loses nothing.
    if (::rename(QFile::encodeName(nou).constData(), QFile::encodeName(desti).constData()) != 0) {
        const QString motiu = QString::fromLocal8Bit(strerror(errno));
        if (hiEra)
            QFile::remove(apartat);
        return abandona(QStringLiteral("No se puede poner en su sitio la base de datos recuperada: ") + motiu);
    }
    SincronitzaCarpetaDe(desti);
    if (Atura && Atura(QStringLiteral("posada")))
        return false;
    // Set only after the swap: an empty Desti tells DesfesRecuperacio there is nothing to undo. An
    // empty Apartat beside a filled Desti means the company did not exist before.
    Desti = desti;
    Apartat = hiEra ? apartat : QString();
    return true;
}

bool tZ72Duplicats::ObreBD(const QString& parRutaBD, QString* parMotiu)
{
    dal::Connection c;
    ParametresBD(c, parRutaBD);
    // Any Firebird database has rows in this system table, so a count above 0 shows that the file
    // opens and can really be read, not just that the connection succeeded.
    dal::Query q(c, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
    const bool ok = c.Open() && q.Open() && !q.Eof() && q.Value(0).toInt() > 0;
    if (!ok && parMotiu)
        *parMotiu = c.LastError().isError() ? c.LastError().message : q.LastError().message;
    q.Close();
    c.Close();
    return ok;
}

// Finishes or undoes restores that were cut short, for one database or, with an empty path, for
// the whole data folder. A set-aside that is the same file as the company database means the stop
// came before the swap; a different file means the swap was done; a lone restored copy means it
// was never finished. Returns the notices for the user; parPendent becomes true when a file could
// not be moved or removed.
QStringList tZ72Duplicats::AcabaRecuperacionsInterrompudes(const QString& parBaseDades, bool* parPendent)
{
    QStringList avisos;
    if (parPendent)
        *parPendent = false;
    // The work below uses local file calls, so it does nothing for another engine or a server on
    // another computer.
    if (fContext.Engine != te_FireBird || !IsLocalServer(ServidorFitxers(fContext.ConnexioComu())))
        return avisos;
    const QString carpeta = parBaseDades.isEmpty() ? DonaRutaBDFireBird(DonaCarpetaDadesFireBird(fContext.DiscEmpresesFireBird()))
                                                   : QFileInfo(parBaseDades).absolutePath();
    const QDir dir(carpeta);
    // The company files with leftovers beside them, and their set-asides, oldest first.
    QMap<QString, QStringList> apartats;
    QStringList ambCopia;
    // The capture gives back the company file: KD_2026_0001.GDB.20260315101500.ANTERIOR belongs to
    // KD_2026_0001.GDB.
    static const QRegularExpression apartat(QStringLiteral("^(.+\\.GDB)\\.[0-9]{14}\\.ANTERIOR$"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& nom : dir.entryList({QStringLiteral("*") + kApartat}, QDir::Files | QDir::Hidden, QDir::Name)) {
        const QRegularExpressionMatch m = apartat.match(nom);
        if (m.hasMatch())
            apartats[dir.filePath(m.captured(1))] << dir.filePath(nom);
    }
    for (const QString& nom : dir.entryList({QStringLiteral("*.GDB") + kEnRecuperacio}, QDir::Files | QDir::Hidden))
        ambCopia << dir.filePath(nom.chopped(kEnRecuperacio.size()));
    QStringList empreses = apartats.keys() + ambCopia;
    empreses.removeDuplicates();
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-kSegonsRecuperacioAturada);
    for (const QString& desti : std::as_const(empreses)) {
        if (!parBaseDades.isEmpty() && QFileInfo(desti) != QFileInfo(parBaseDades))
            continue;
        const QString base = QFileInfo(desti).completeBaseName();  // KD_2026_0001
        const QString numero = base.mid(8, 4), exercici = base.mid(3, 4);
        const QString nou = desti + kEnRecuperacio;
        const bool hiHaNou = QFileInfo::exists(nou);
        const auto pendent = [&](const QString& motiu) {
            if (parPendent)
                *parPendent = true;
            avisos << DonaTextIdioma(kTextSubstitucioPendent).arg(numero, exercici, motiu);
        };
        // The rename replaces whatever has the company's name. A failure is recorded as pending
        // and the source stays where it was.
        const auto posa = [&](const QString& origen) {
            const bool ok = ::rename(QFile::encodeName(origen).constData(), QFile::encodeName(desti).constData()) == 0;
            if (ok)
                SincronitzaCarpetaDe(desti);
            else
                pendent(origen + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno)));
            return ok;
        };
        const bool enUs = QFileInfo::exists(desti) && AltresConnexions(desti) != 0;
        // A second name of the company file itself: the restore stopped before the swap.
        QStringList vells;
        bool nomesNom = false;
        for (const QString& a : apartats.value(desti)) {
            // The existence test comes first because two unreadable files would both give number 0
            // and pass as the same. Removing this name leaves the data reachable under the
            // company's.
            if (QFileInfo::exists(desti) && Inode(a) == Inode(desti)) {
                QFile::remove(a);
                nomesNom = true;
            } else {
                vells << a;
            }
        }
        if (!vells.isEmpty()) {
            // The swap was done: the restored company stays when it opens (its old file goes), else
            // the newest set-aside takes its name back. Nobody may be working in what is swapped.
            if (QFileInfo::exists(desti) && (enUs || ObreBD(desti))) {
                bool esborrats = true;
                for (const QString& a : std::as_const(vells))
                    esborrats = QFile::remove(a) && esborrats;
                if (esborrats)
                    avisos << DonaTextIdioma(kTextApartatSobrant).arg(numero, exercici);
                else
                    pendent(vells.join(QStringLiteral(", ")));
            } else if (posa(vells.takeLast())) {
                for (const QString& a : std::as_const(vells))
                    QFile::remove(a);
                avisos << DonaTextIdioma(kTextSubstitucioDesfeta).arg(numero, exercici);
            } else {
                // The old file could not be put back, so the restored copy and the remaining
                // set-asides are kept for a later attempt.
                continue;
            }
            QFile::remove(nou);
            continue;
        }
        if (nomesNom) {
            // The restored copy had passed every check before the old file got its second name:
            // it takes the company's place, unless others work in the company now.
            if (hiHaNou && !enUs && ObreBD(nou) && posa(nou)) {
                avisos << DonaTextIdioma(kTextSubstitucioAcabada).arg(numero, exercici);
            } else {
                QFile::remove(nou);
                avisos << DonaTextIdioma(kTextSubstitucioDesfeta).arg(numero, exercici);
            }
            continue;
        }
        // A restored copy alone: the restore stopped before it was whole and checked. One written
        // to a moment ago may be a restore still running here.
        if (hiHaNou && (!parBaseDades.isEmpty() || QFileInfo(nou).lastModified().toUTC() < limit)) {
            if (QFile::remove(nou))
                avisos << DonaTextIdioma(kTextRecuperacioDuplicatInterrompuda).arg(numero, exercici);
            else
                pendent(nou);
        }
    }
    return avisos;
}

// Accepts the restore by deleting the old database; true as well when there was none. If the
// deletion fails Apartat is kept, so it can be tried again. It is the alternative to
// DesfesRecuperacio, not a step before it, since afterwards there is no old file to return to.
bool tZ72Duplicats::ConfirmaRecuperacio()
{
    if (Apartat.isEmpty())
        return true;
    const bool ok = QFile::remove(Apartat);
    if (ok)
        Apartat.clear();
    return ok;
}

// Puts the old database back over the restored one or, when the company did not exist before,
// deletes the restored file. False when no swap took place or the file call failed. Connections to
// the restored company should be closed first, as its file is replaced.
bool tZ72Duplicats::DesfesRecuperacio()
{
    if (Desti.isEmpty())
        return false;
    bool ok;
    if (Apartat.isEmpty())
        ok = QFile::remove(Desti);
    else
        ok = ::rename(QFile::encodeName(Apartat).constData(), QFile::encodeName(Desti).constData()) == 0;
    if (ok) {
        SincronitzaCarpetaDe(Desti);
        Apartat.clear();
    }
    return ok;
}

bool tZ72Duplicats::Esborra(const tZ72Duplicat& parDuplicat, const QString& parDisc)
{
    Error.clear();
    SenseDret = !PotActuar(parDuplicat);
    if (SenseDret) {
        Error = DonaTextIdioma(kTextSenseDretDuplicat).arg(parDuplicat.Empresa(), parDuplicat.Exercici());
        return false;
    }
    const QString fitxer = Fitxer(parDuplicat, parDisc);
    if (fitxer.isEmpty() || !fContext.EsborraDUP(Carpeta(parDisc) + fitxer)) {
        Error = fContext.DonaDriver() ? fContext.DonaDriver()->DarrerError() : QString();
        return false;
    }
    return true;
}

// Copies a database byte for byte under a temporary name and renames it at the end, so a name
// ending in .COPIA stands for a complete copy. Returns its path, or an empty string with Error
// set.
QString tZ72Duplicats::CopiaFitxer(const QString& parRutaBD, const QDateTime& parMoment)
{
    const QString copia = parRutaBD + u'.' + parMoment.toString(kSegell) + QStringLiteral(".COPIA");
    const QString enCurs = copia + kEnCreacio;
    QFile::remove(enCurs);
    QFile origen(parRutaBD);
    QFile desti(enCurs);
    if (!origen.open(QIODevice::ReadOnly) || !desti.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        Error = QStringLiteral("No se puede copiar ") + parRutaBD;
        return QString();
    }
    // Set while the file is still empty, before any company data is in it.
    FitxerPropi(enCurs);
    bool ok = true;
    QByteArray bloc;
    // Reads blocks of 1 MiB. An empty block means either the end or a read error, which is why the
    // source's error state is checked after the loop.
    while (ok && !(bloc = origen.read(1 << 20)).isEmpty())
        ok = desti.write(bloc) == bloc.size();
    // The data is forced to disk before the rename, so that the final name does not appear ahead
    // of its contents after a power cut.
    ok = ok && origen.error() == QFileDevice::NoError && desti.flush() && ::fsync(desti.handle()) == 0;
    desti.close();
    if (!ok || !QFile::rename(enCurs, copia)) {
        QFile::remove(enCurs);
        Error = QStringLiteral("No se puede copiar ") + parRutaBD;
        return QString();
    }
    SincronitzaCarpetaDe(copia);
    return copia;
}

// Checks a database and, if it is damaged, repairs it after making a copy; a sound one is only
// swept. Returns false on any failure, with Error set, and NoSupervisor or NoObre for the cases a
// caller may want to handle apart. Reparacio keeps what was found and done, also when a later step
// fails.
bool tZ72Duplicats::ValidaIRepara(dal::FirebirdService& parServei, const QString& parBaseDades,
                                  const QString& parNomEmpresa, const QDateTime& parMoment)
{
    Error.clear();
    NoObre = false;
    NoSupervisor = false;
    Reparacio = tZ72Reparacio();
    QMap<QString, qint64> abans;
    const auto falla = [&](const QString& motiu) {
        Error = motiu;
        // Recognised by the wording of the engine's message, so it depends on that text staying
        // the same.
        NoObre = Error.contains(QLatin1String("or create database"));
        return false;
    };
    // First read only: a sound database is never touched by the mend.
    if (!parServei.Validate(parBaseDades)) {
        if (parServei.LastError().isError())
            return falla(parServei.LastError().message);
        Reparacio.Danys = true;
        Reparacio.Pagines = parServei.DamageErrors(QStringLiteral("page"));
    }
    if (Reparacio.Danys) {
        if (!fContext.EsSupervisorReal()) {
            NoSupervisor = true;
            return falla(QStringLiteral("La base de datos tiene daños (%1 errores). Solo el supervisor de la "
                                        "instalación puede repararla; no se ha modificado nada.")
                             .arg(parServei.DamageErrors()));
        }
        // Counted on the data pages: SQL cannot read a table past a damaged record.
        Reparacio.RecompteComplet = parServei.RecordCounts(parBaseDades, abans) && !abans.isEmpty();

        // The copy before the mend: a duplicate that passes over what it can, else the file
        // itself byte for byte. Without a copy nothing is mended.
        const QDateTime moment = parMoment.isValid() ? parMoment : QDateTime::currentDateTime();
        const QString disc = fContext.DiscDuplicatsFireBird();
        const QString dup = NomFitxerDuplicat(QFileInfo(parBaseDades).completeBaseName(), parNomEmpresa.trimmed(), moment);
        const QString rutaDup = DonaRutaBDFireBird(Carpeta(disc) + dup);
        // Evaluated left to right: the duplicate is accepted as the copy only if the folder
        // exists, the backup ended and a trial restore succeeded. Otherwise it is deleted and the
        // byte copy is tried, which needs the file on this computer.
        if (CreaCarpeta(disc) && parServei.Backup(parBaseDades, rutaDup, {}, true) && Verifica(disc, dup)) {
            FitxerPropi(rutaDup);
            Reparacio.Copia = rutaDup;
        } else {
            QFile::remove(rutaDup);
            if (!IsLocalServer(ServidorFitxers(fContext.ConnexioComu())))
                return falla(QStringLiteral("No se ha podido hacer una copia antes de reparar; no se ha modificado nada."));
            Reparacio.Copia = CopiaFitxer(parBaseDades, moment);
            if (Reparacio.Copia.isEmpty())
                return falla(Error + QStringLiteral("; no se ha modificado nada."));
        }

        // From here on every failure names the copy: it is the user's way back.
        const QString onEsLaCopia = QStringLiteral(" La copia anterior está en ") + Reparacio.Copia;
        if (!parServei.Repair(parBaseDades))
            return falla(QStringLiteral("No se ha podido reparar la base de datos: ") + parServei.LastError().message +
                         u'.' + onEsLaCopia);
        // Repairing without an error is not enough: the database has to pass the validation again
        // before it counts as repaired.
        if (!parServei.Validate(parBaseDades))
            return falla(QStringLiteral("La base de datos no se ha podido reparar del todo.") + onEsLaCopia);
        Reparacio.Reparada = true;
    }
    if (!parServei.Sweep(parBaseDades))
        return falla(parServei.LastError().message +
                     (Reparacio.Copia.isEmpty() ? QString() : QStringLiteral(". La copia anterior está en ") + Reparacio.Copia));
    if (Reparacio.Reparada) {
        // What the mend released is gone from the pages once swept.
        QMap<QString, qint64> despres;
        parServei.RecordCounts(parBaseDades, despres);
        // Adds the losses table by table: 120 records before and 117 after add 3, while 5 before
        // and 7 after add 0 instead of hiding another table's loss. A table missing from the
        // second count is skipped, as nothing is known about it.
        for (auto i = abans.cbegin(); i != abans.cend(); ++i)
            if (despres.contains(i.key()))
                Reparacio.Registres += qMax<qint64>(0, i.value() - despres.value(i.key()));
    }
    return true;
}

// The repair sentence appears only when the repair was completed, and the copy is named whenever
// one was made, so a failed repair still tells where the copy is.
QString tZ72Reparacio::Resum() const
{
    if (!Danys)
        return QStringLiteral("La base de datos no tiene daños.");
    QString t = QStringLiteral("La base de datos tenía %1 páginas dañadas").arg(Pagines);
    if (Reparada)
        t += QStringLiteral("; al repararla se han eliminado %1%2 registros y %3 páginas")
                 .arg(RecompteComplet ? QString() : QStringLiteral("al menos "))
                 .arg(Registres)
                 .arg(Pagines);
    t += u'.';
    if (!Copia.isEmpty())
        t += QStringLiteral(" Copia anterior a la reparación: ") + Copia;
    return t;
}
