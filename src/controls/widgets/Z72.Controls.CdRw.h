#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

// Called when a burn ends (0) or could not start (-1); the outcome is in fOkResultat.
using TBurnDoneEvent = std::function<void(int iResult)>;

// Where the CD writer looks for the machine's writer, its staging folder and the program that
// writes discs. Tests point it at fake files.
struct tZ72EntornCDRW {
    // The kernel's table of optical drives.
    QString FitxerInfoCDROM = QStringLiteral("/proc/sys/dev/cdrom/info");
    // Where the drives' device files are.
    QString CarpetaDispositius = QStringLiteral("/dev");
    // The staging folder; empty: "QUORVA/CDBurn" in the user's data folder.
    QString CarpetaGravacio;
    // The disc and image writer.
    QString Xorriso = QStringLiteral("xorriso");
};
const tZ72EntornCDRW& EntornCDRW();
// Replaces the environment and forgets the cached writer detection.
void SetEntornCDRW(const tZ72EntornCDRW& entorn);

// The device of the first optical drive that can write CD-R in the kernel's table
// ("/dev/sr0"); empty when there is none or the table cannot be read.
QString DetectaUnitatGravadora(const QString& fitxerInfo, const QString& carpetaDispositius = QStringLiteral("/dev"));

// The staging folder of the environment, ending in "/", created (owner only) when missing.
QString DonaCarpetaStaging();

// The xorriso arguments that write the folder's contents onto a disc in device, or into a
// new ISO image file when imatge is set. Paths travel as single arguments, never through a
// shell.
QStringList ArgumentsXorriso(const QString& carpeta, const QString& desti, bool imatge);

// Deletes everything inside the folder (symbolic links are removed, never followed); answers
// how many entries could not be removed. Raises Exception for an empty path or a missing folder.
int BuidaCarpeta(const QString& carpeta);

// Total size in bytes of the files in the folder and its subfolders.
qint64 MidaCarpeta(const QString& carpeta);

class TBurnThread;

// Puts files on a recordable CD: they are copied flat into the staging folder and xorriso then
// writes that folder to the writer's disc, or to an ISO image file when ImatgeISO is set. Its
// owner must be a window.
class TCDBurner : public QObject {
    Q_OBJECT
public:
    // Raises Exception("Error: Component must be owned by TForm") when AOwner is not a window.
    explicit TCDBurner(QObject* AOwner);
    ~TCDBurner() override;

    QString LastError() const { return fLastError; }
    // The writer's device; empty unless Equipped.
    QString BurnerDrive() const { return fInitialized ? fBurnDrive : QString(); }
    QString BurnArea() const { return fBurnArea; }
    bool Equipped() const { return fInitialized; }
    bool IsBurning() const { return FIsBurning; }
    TBurnDoneEvent OnBurnDone;
    const QStringList& FilesToBurn() const { return fFiles; }

    // Bytes the next burn puts on the disc: what the staging folder holds plus the listed
    // files that the copy will add to it (each file once; a name already staged is not copied).
    qint64 BurnSize() const;

    // An ISO image file to write instead of a disc; with one set the burner is equipped whenever
    // xorriso is there. Only a new or regular file is accepted.
    QString ImatgeISO() const { return fImatgeISO; }
    bool SetImatgeISO(const QString& fitxer);

    // Lists an existing file for the next burn; a file already listed (under any path) counts
    // once. RelPath is not used: the staging folder is flat.
    bool AddFile(const QString& Filename, const QString& RelPath = QString());
    // Lists every file of the folder and, recursively, of its subfolders; true when all the
    // files directly in it were listed.
    bool AddFolder(const QString& Path);
    // Empties the list and the staging folder; refuses while burning.
    bool ClearFiles();
    // Copies the listed files into the staging folder in a thread, then writes the folder;
    // OnBurnDone(-1) when the burner is busy or not equipped.
    void StartBurn();

    // Whether the last burn succeeded.
    bool fOkResultat = false;

private:
    friend class TBurnThread;
    void copiaAcabada();
    void escripturaAcabada(bool ok);
    void actualitzaEquipat();

    QString fLastError;
    QString fBurnDrive;
    QString fBurnArea;
    bool fInitialized = false;
    bool fGravadoraUtil = false;  // the drive itself can be written
    bool FIsBurning = false;
    QStringList fFiles;
    qint64 fFilesToBurnKB = 0;  // bytes, despite the name
    QString fXorriso;           // full path; empty when not installed
    QString fImatgeISO;
    QProcess* fProces = nullptr;
    TBurnThread* fThread = nullptr;
};

// The writer's device ("/dev/sr0"), or empty when the machine has none. Detected once per run.
QString DonaLletraUnitatGravadora();
// The staging folder, or empty when there is no writer.
QString DonaCarpetaGravacioCD();
