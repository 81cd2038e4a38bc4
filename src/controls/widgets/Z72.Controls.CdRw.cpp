/*
 * Gathers files in a private staging folder and has xorriso write that folder to an optical disc
 * or an ISO image. StartBurn copies the listed files in a TBurnThread; its queued finished signal
 * leads to copiaAcabada, which starts the process, and escripturaAcabada closes the burn and calls
 * OnBurnDone. A burn therefore needs a running event loop in the burner's thread. The paths come
 * from one shared environment, and the drive found for the free functions is cached until
 * SetEntornCDRW replaces that environment.
 */
#include "Z72.Controls.CdRw.h"
#include "Z72.Util.Exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <sys/stat.h>

namespace {

tZ72EntornCDRW& entorn()
{
    static tZ72EntornCDRW e;
    return e;
}

// Detection cache: the writer's device (empty: none) and staging folder, once per run.
struct CacheGravadora {
    // Tells "searched and found nothing" apart from "not searched yet"; an empty unitat alone
    // could mean either.
    bool detectat = false;
    QString unitat;
    QString carpeta;
};

CacheGravadora& cache()
{
    static CacheGravadora c;
    return c;
}

// Creates the missing levels of a folder for the owner only, whatever the umask.
bool creaCarpetaPrivada(const QString& carpeta)
{
    // Cleaning drops a trailing slash, without which path() would answer the folder itself:
    // "/a/b/" gives "/a/b", while "/a/b" gives "/a".
    const QString net = QDir::cleanPath(carpeta);
    if (QFileInfo(net).isDir())
        return true;
    // Missing parents are made first, from the top down. The recursion stops at the first existing
    // folder, or at a path that is its own parent, such as "/".
    const QString pare = QFileInfo(net).path();
    if (pare != net && !creaCarpetaPrivada(pare))
        return false;
    const QByteArray nom = QFile::encodeName(net);
    // mkdir also fails when another process made the folder after the check above, so a folder
    // that exists by now still counts as success. Folders that already existed keep their mode.
    if (::mkdir(nom.constData(), 0700) != 0)
        return QFileInfo(net).isDir();
    ::chmod(nom.constData(), 0700);
    return true;
}

// The identity of a file on disk (device and inode), the same for every path that reaches it.
QString identitat(const QString& fitxer)
{
    struct stat st {};
    // stat follows symbolic links, so a link and its target share one identity. A file that cannot
    // be read this way is identified by its absolute path instead.
    if (::stat(QFile::encodeName(fitxer).constData(), &st) != 0)
        return QFileInfo(fitxer).absoluteFilePath();
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

// An absolute path must name an executable file; a bare name is searched for in PATH. An empty
// answer means not installed.
QString cercaXorriso()
{
    const QString programa = entorn().Xorriso;
    if (programa.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(programa)) {
        const QFileInfo fi(programa);
        return fi.isFile() && fi.isExecutable() ? programa : QString();
    }
    return QStandardPaths::findExecutable(programa);
}

// Runs in the constructor's initializer list, so a wrong owner raises before any part of the
// burner exists. A null owner fails the cast and raises too.
QObject* comprovaPropietari(QObject* AOwner)
{
    auto* w = qobject_cast<QWidget*>(AOwner);
    if (!w || !w->isWindow())
        throw Exception(QStringLiteral("Error: Component must be owned by TForm"));
    return AOwner;
}

// What the burner learns about the machine when it is created.
struct Deteccio {
    // Filled as far as detection got: the path stays valid even when no drive was found, which is
    // what lets an image be written on a machine without a writer.
    QString xorriso;
    QString unitat;
    QString error;
    bool gravadoraUtil = false;
};

// Checks program, drive and access in that order and stops at the first failure, whose text goes
// into error. The flag gravadoraUtil is set only when all three hold.
Deteccio detecta()
{
    Deteccio d;
    d.xorriso = cercaXorriso();
    if (d.xorriso.isEmpty()) {
        d.error = QStringLiteral("No XP Compatible CDR API present: ") + QStringLiteral("xorriso not found");
        return d;
    }
    d.unitat = DetectaUnitatGravadora(entorn().FitxerInfoCDROM, entorn().CarpetaDispositius);
    if (d.unitat.isEmpty()) {
        d.error = QStringLiteral("No CD Burner was found");
        return d;
    }
    const QFileInfo dispositiu(d.unitat);
    // On this failure unitat is already filled in, so callers must test gravadoraUtil and not
    // whether unitat is empty.
    if (!dispositiu.exists() || !dispositiu.isReadable() || !dispositiu.isWritable()) {
        d.error = QStringLiteral("CD Recording not enabled on Burn drive.");
        return d;
    }
    d.gravadoraUtil = true;
    return d;
}

}  // namespace

// The copy step of a burn: the listed files go flat into the staging folder, never overwriting.
class TBurnThread : public QThread {
public:
    // The thread gets its own copies of the list and the folder, so later changes to the burner's
    // list do not reach a copy in progress.
    TBurnThread(TCDBurner* owner, const QStringList& fitxers, const QString& carpeta)
        : fOwner(owner), fFitxers(fitxers), fCarpeta(carpeta) {}

    bool Ok = false;
    TCDBurner* fOwner;
    int Fallades = 0;

protected:
    void run() override
    {
        for (const QString& f : fFitxers) {
            const QString desti = fCarpeta + QFileInfo(f).fileName();
            // exists() follows links and is false for a dangling one, hence the separate link
            // test. With two listed files of the same name, the first stays and the second is
            // counted in Fallades.
            if (QFileInfo::exists(desti) || QFileInfo(desti).isSymLink() || !QFile::copy(f, desti))
                ++Fallades;
        }
    }

private:
    QStringList fFitxers;
    QString fCarpeta;
};

const tZ72EntornCDRW& EntornCDRW()
{
    return entorn();
}

// Dropping the cache makes the next DonaLletraUnitatGravadora or DonaCarpetaGravacioCD detect
// again. Burners already built keep the program, drive and folder they read in their constructor.
void SetEntornCDRW(const tZ72EntornCDRW& e)
{
    entorn() = e;
    cache() = CacheGravadora();
}

// Pairs the two rows by column and picks the smallest name, in text order, among the drives marked
// "1". With names "sr1 sr0" and flags "1 1" the answer is "/dev/sr0"; with flags "1 0" it is
// "/dev/sr1".
QString DetectaUnitatGravadora(const QString& fitxerInfo, const QString& carpetaDispositius)
{
    QFile f(fitxerInfo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Rows "name:<TAB>value<TAB>value...", one column per drive.
    QStringList noms, escriuCDR;
    const QStringList linies = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& linia : linies) {
        const qsizetype dosPunts = linia.indexOf(QLatin1Char(':'));
        if (dosPunts < 0)
            continue;
        const QString clau = linia.left(dosPunts).trimmed();
        const QStringList valors = linia.mid(dosPunts + 1).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                 Qt::SkipEmptyParts);
        if (clau == QLatin1String("drive name"))
            noms = valors;
        else if (clau == QLatin1String("Can write CD-R"))
            escriuCDR = valors;
    }
    // The name becomes part of a device path, so only letters, digits and underscores pass; a
    // slash or a dot would let it point outside the device folder.
    static const QRegularExpression nomValid(QStringLiteral("\\A[A-Za-z0-9_]+\\z"));
    QString millor;
    // Bounded by the shorter row, so a missing row or column yields no drive.
    for (qsizetype i = 0; i < noms.size() && i < escriuCDR.size(); ++i) {
        if (escriuCDR.at(i) != QLatin1String("1") || !nomValid.match(noms.at(i)).hasMatch())
            continue;
        if (millor.isEmpty() || noms.at(i) < millor)
            millor = noms.at(i);
    }
    return millor.isEmpty() ? QString() : QDir::cleanPath(carpetaDispositius) + QLatin1Char('/') + millor;
}

QString DonaCarpetaStaging()
{
    QString carpeta = entorn().CarpetaGravacio;
    if (carpeta.isEmpty())
        carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/QUORVA/CDBurn");
    carpeta = QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath());
    creaCarpetaPrivada(carpeta);
    // Callers append file names directly to this result, so the final slash is part of the
    // contract; the root folder already has it.
    return carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
}

// xorriso carries out its commands in order: the target is opened first, the folder is mapped onto
// the disc's root, and -commit writes it all at the end. For "/tmp/a.iso" the target becomes
// "-outdev stdio:/tmp/a.iso"; a drive is passed as "-dev /dev/sr0".
QStringList ArgumentsXorriso(const QString& carpeta, const QString& desti, bool imatge)
{
    QStringList a{QStringLiteral("-no_rc")};
    if (imatge)
        a << QStringLiteral("-outdev") << QStringLiteral("stdio:") + QFileInfo(desti).absoluteFilePath();
    else
        a << QStringLiteral("-dev") << desti;
    a << QStringLiteral("-joliet") << QStringLiteral("on") << QStringLiteral("-volid") << QStringLiteral("QUORVA")
      << QStringLiteral("-map") << QFileInfo(carpeta).absoluteFilePath() << QStringLiteral("/")
      << QStringLiteral("-commit");
    return a;
}

int BuidaCarpeta(const QString& carpeta)
{
    // QDir takes an empty path as the current directory, so going on would delete the contents of
    // whatever folder the program runs in.
    if (carpeta.isEmpty())
        throw Exception(QStringLiteral("ASSERT FAILED:  Will not EmptyFolder without explicit path."));
    const QFileInfo arrel(carpeta);
    if (!arrel.isDir())
        throw Exception(QStringLiteral("ASSERT FAILED:  Folder not Found"));
    int fallades = 0;
    const QDir dir(carpeta);
    // The list is complete before the first deletion. The System flag brings in dangling links and
    // special files, which would otherwise stay behind and make rmdir fail.
    const QFileInfoList entrades =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entrades) {
        const QString cami = e.absoluteFilePath();
        // isDir() is also true for a link to a folder; such a link goes to QFile::remove, which
        // deletes the link and leaves its target alone.
        if (e.isDir() && !e.isSymLink()) {
            // rmdir removes only empty folders, so the contents go first. One file that cannot be
            // deleted in a/b counts 3: the file, then b, then a.
            fallades += BuidaCarpeta(cami);
            if (!QDir().rmdir(cami))
                ++fallades;
        } else if (!QFile::remove(cami) && (QFileInfo::exists(cami) || QFileInfo(cami).isSymLink())) {
            // An entry that disappeared by itself is not a failure; only what is still there
            // counts, dangling links included.
            ++fallades;
        }
    }
    return fallades;
}

qint64 MidaCarpeta(const QString& carpeta)
{
    qint64 total = 0;
    if (carpeta.isEmpty())
        return 0;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// ---------------------------------------------------------------------------------------------

TCDBurner::TCDBurner(QObject* AOwner) : QObject(comprovaPropietari(AOwner))
{
    // Prepared before detection, so BurnArea and the staging functions work on a machine without a
    // writer too.
    fBurnArea = DonaCarpetaStaging();
    const Deteccio d = detecta();
    fXorriso = d.xorriso;
    fLastError = d.error;
    fGravadoraUtil = d.gravadoraUtil;
    if (d.gravadoraUtil)
        fBurnDrive = d.unitat;
    actualitzaEquipat();
}

TCDBurner::~TCDBurner()
{
    fInitialized = false;
    // Blocks until the copy is over, because the thread object must not be deleted while running.
    // The queued call to copiaAcabada is dropped with the burner.
    if (fThread) {
        fThread->wait();
        delete fThread;
        fThread = nullptr;
    }
    if (fProces) {
        // Cut off first, so the end of the process cannot call escripturaAcabada, and through it
        // OnBurnDone, on a burner being destroyed.
        fProces->disconnect(this);
        if (fProces->state() != QProcess::NotRunning) {
            fProces->terminate();
            if (!fProces->waitForFinished(5000))
                fProces->kill();
            fProces->waitForFinished(1000);
        }
    }
}

// Must run after a change to any of its three inputs. With xorriso but no drive it gives false,
// true once an image is set, and false again when the image is cleared.
void TCDBurner::actualitzaEquipat()
{
    fInitialized = !fXorriso.isEmpty() && (fGravadoraUtil || !fImatgeISO.isEmpty());
}

bool TCDBurner::SetImatgeISO(const QString& fitxer)
{
    // copiaAcabada reads the image path only after the copy, so changing it midway would redirect
    // the running burn.
    if (FIsBurning)
        return false;
    if (fitxer.isEmpty()) {
        fImatgeISO.clear();
        actualitzaEquipat();
        return true;
    }
    const QFileInfo fi(fitxer);
    // Never a device or a folder: the image replaces what the path holds.
    if ((fi.exists() && !fi.isFile()) || !fi.absoluteDir().exists())
        return false;
    fImatgeISO = fi.absoluteFilePath();
    actualitzaEquipat();
    return true;
}

// Follows the copy's first-name-wins rule. With a 100-byte a.txt staged and /x/a.txt (40),
// /x/b.txt (30) and /y/b.txt (50) listed, the answer is 100 + 30 = 130.
qint64 TCDBurner::BurnSize() const
{
    qint64 total = MidaCarpeta(fBurnArea);
    QSet<QString> noms;
    QSet<QString> vistos;
    for (const QString& f : fFiles) {
        const QString nom = QFileInfo(f).fileName();
        const QString id = identitat(f);
        if (noms.contains(nom) || vistos.contains(id))
            continue;
        noms.insert(nom);
        vistos.insert(id);
        // A name already in the staging folder is not copied again: it is counted there.
        const QString staged = fBurnArea + nom;
        if (QFileInfo::exists(staged) || QFileInfo(staged).isSymLink())
            continue;
        total += QFileInfo(f).size();
    }
    return total;
}

bool TCDBurner::AddFile(const QString& Filename, const QString&)
{
    const QFileInfo fi(Filename);
    if (!fi.isFile())
        return false;
    const QString id = identitat(Filename);
    for (const QString& f : fFiles) {
        if (identitat(f) == id)
            return true;  // already listed, through this or another path
    }
    fFiles << fi.absoluteFilePath();
    fFilesToBurnKB += fi.size();
    return true;
}

bool TCDBurner::AddFolder(const QString& Path)
{
    const QDir dir(Path);
    if (Path.isEmpty() || !dir.exists())
        return false;
    bool ok = true;
    // Files go before subfolders and in name order, which matters because the staging folder is
    // flat: of two files with one name, the first listed is the one staged.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!AddFile(f.absoluteFilePath()))
            ok = false;
    }
    // Linked folders are not followed: they could lead back up the tree.
    for (const QFileInfo& d : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                QDir::Name))
        AddFolder(d.absoluteFilePath());
    return ok;
}

bool TCDBurner::ClearFiles()
{
    fFiles.clear();
    fFilesToBurnKB = 0;
    if (FIsBurning) {
        fLastError = QStringLiteral("Cannot delete staging files while burning!");
        return false;
    }
    // The staging folder must still exist here: BuidaCarpeta raises Exception for a missing one,
    // and that reaches the caller.
    const int n = BuidaCarpeta(fBurnArea);
    if (n != 0)
        fLastError = QStringLiteral("Could not delete ") + QString::number(n) + QStringLiteral(" files/folders in burn area");
    return n == 0;
}

void TCDBurner::StartBurn()
{
    if (FIsBurning || !fInitialized) {
        if (OnBurnDone)
            OnBurnDone(-1);
        return;
    }
    // Stays set through both the copy and the write, until escripturaAcabada clears it; this keeps
    // a second burn out.
    FIsBurning = true;
    fOkResultat = false;
    fThread = new TBurnThread(this, fFiles, fBurnArea);
    // The signal is emitted in the worker thread; the queued connection brings copiaAcabada back
    // to the burner's own thread.
    connect(fThread, &QThread::finished, this, &TCDBurner::copiaAcabada, Qt::QueuedConnection);
    fThread->start();
}

// Back in the main thread once the files are staged: writes the staging folder.
void TCDBurner::copiaAcabada()
{
    if (fThread) {
        // finished is emitted shortly before the thread really ends, so wait() must come before
        // the delete.
        fThread->wait();
        delete fThread;
        fThread = nullptr;
    }
    const bool imatge = !fImatgeISO.isEmpty();
    // The path was checked when it was set, but may hold something else by now: a regular file is
    // removed to start afresh, anything else ends the burn as failed.
    if (imatge && QFileInfo::exists(fImatgeISO)) {
        if (!QFileInfo(fImatgeISO).isFile() || !QFile::remove(fImatgeISO)) {
            escripturaAcabada(false);
            return;
        }
    }
    // The previous burn's process is released here and not in escripturaAcabada, which runs inside
    // that process's own signal.
    delete fProces;
    fProces = new QProcess(this);
    // Merging the channels lets escripturaAcabada find xorriso's error messages in the same output
    // it reads.
    fProces->setProcessChannelMode(QProcess::MergedChannels);
    connect(fProces, &QProcess::finished, this, [this](int codi, QProcess::ExitStatus estat) {
        escripturaAcabada(estat == QProcess::NormalExit && codi == 0);
    });
    // A process that fails to start never emits finished, so this error must close the burn
    // itself. A crash does emit finished and is handled above.
    connect(fProces, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            escripturaAcabada(false);
    });
    fProces->start(fXorriso, ArgumentsXorriso(fBurnArea, imatge ? fImatgeISO : fBurnDrive, imatge));
}

void TCDBurner::escripturaAcabada(bool ok)
{
    // One burn ends once: a second report for the same burn stops here.
    if (!FIsBurning)
        return;
    // Keeps the last line of output as the error. Trimming first matters, since a final newline
    // would make the last section empty.
    if (!ok && fProces)
        fLastError = QString::fromLocal8Bit(fProces->readAll()).trimmed().section(QLatin1Char('\n'), -1);
    // State is settled before the callback, so the handler can read fOkResultat and may call
    // StartBurn again. The handler gets 0 for a failed write as well.
    FIsBurning = false;
    fOkResultat = ok;
    if (OnBurnDone)
        OnBurnDone(0);
}

// ---------------------------------------------------------------------------------------------

namespace {

void detectaUnaVegada()
{
    CacheGravadora& c = cache();
    if (c.detectat)
        return;
    // Set before detecting, so a failed search is remembered too and not repeated at each call.
    c.detectat = true;
    c.unitat.clear();
    c.carpeta.clear();
    try {
        const Deteccio d = detecta();
        if (d.gravadoraUtil) {
            c.unitat = d.unitat;
            c.carpeta = DonaCarpetaStaging();
        }
    } catch (...) {
        // An exception leaves both values empty, never a drive without its folder.
        c.unitat.clear();
        c.carpeta.clear();
    }
}

}  // namespace

QString DonaLletraUnitatGravadora()
{
    detectaUnaVegada();
    return cache().unitat;
}

// Unlike DonaCarpetaStaging, creates and answers the folder only when a usable writer was found.
QString DonaCarpetaGravacioCD()
{
    detectaUnaVegada();
    return cache().carpeta;
}
