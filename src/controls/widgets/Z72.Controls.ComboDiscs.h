#pragma once
#include "Z72.Controls.Combo.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <functional>

class QFileSystemWatcher;
class QIcon;
class QTimer;

// The kernel's table of mounted file systems, read for the machine's drives.
inline constexpr char FitxerMuntatgesSistema[] = "/proc/self/mounts";

enum class tZ72TipusUnitat { Fixa, Extraible, CD, Xarxa };

// Indexes of the small-icon list shared by the drive lists.
enum tZ72IconaSistema {
    IconaDiscFix = 0,
    IconaDiscExtraible = 1,
    IconaCD = 2,
    IconaXarxa = 3,
    IconaEscriptori = 4,
    IconaEquip = 5,
    IconaCarpeta = 6,
    IconaCarpetaOberta = 7,
};
// The icon at that index of the small-icon list (a null icon for an unknown index).
QIcon DonaIconaSistema(int index);

// One drive of the machine: a mounted storage volume, or the CD writer with no disc mounted.
struct tZ72Unitat {
    QString Arrel;        // mount point ("/", "/media/ana/USB"); the writer without a disc: its device
    QString Dispositiu;   // "/dev/sdb1"
    QString SistemaFitxers;
    tZ72TipusUnitat Tipus = tZ72TipusUnitat::Fixa;
    QString Nom;          // what the user sees: "USB (/media/ana/USB)"
    int Icona = IconaDiscFix;
};

// The storage volumes of a mount table ("/proc/self/mounts" layout) in table order: the root
// file system, block devices and network shares; kernel and memory file systems, system
// folders and mount points that are files are left out. arrelSys is where the kernel's
// removable flags are read.
QList<tZ72Unitat> LlegeixTaulaMuntatges(const QString& fitxer, const QString& arrelSys = QStringLiteral("/sys"));

// The drives to list: the volumes of the table, with every volume of the CD writer's device
// folded into one entry for the writer (its root is the device), added even without a disc.
QList<tZ72Unitat> DonaUnitatsEquip(const QString& fitxerMuntatges, const QString& gravadora,
                                   const QString& arrelSys = QStringLiteral("/sys"));

// One accounting add-on announced by a "JXCMP_??.XML" descriptor.
struct tZ72ComplementComptable {
    QString Codi;         // two characters
    QString Descripcio;
};

// The accounting add-ons described in the folder, in name order, for that interface language.
// Descriptors that are not well-formed XML, carry a DOCTYPE, lack the elements or have a code
// that is not two characters long are skipped.
QList<tZ72ComplementComptable> LlegeixComplementsComptables(const QString& carpeta, int numIdioma);

// Parts of a drive-list item: its four-digit code (0 when not a number), and the root or
// folder it names (a drive or cloud item; empty for the others).
int DonaCodiItemDiscs(const QString& item);
QString DonaArrelItemDiscs(const QString& item);
// The text shown for an item: what follows its first ";".
QString DonaTextItemDiscs(const QString& item);

// A 16 x 16 picture of the drive lists by resource name: "CORREU", "CMDSKPRI", "CMDSKULT",
// "DROPBOX", "GDRIVE", "SKYDRIVE".
QPixmap DibuixRecursDiscs(const QString& nom);

// Tells when a storage volume is mounted or unmounted, by watching the mount table (a file
// watch where the file allows it, and a poll).
class tZ72fComponentUSB : public QObject {
    Q_OBJECT
public:
    explicit tZ72fComponentUSB(QObject* AOwner = nullptr);
    ~tZ72fComponentUSB() override;

    std::function<void(QObject* Sender)> OnUSBArrival;
    std::function<void(QObject* Sender)> OnUSBRemove;

    QString FitxerMuntatges() const { return fFitxer; }
    // Watches another table; its current volumes are taken as known, without reports.
    void SetFitxerMuntatges(const QString& fitxer);
    // Milliseconds between two readings of the table.
    void SetIntervalSondeig(int ms);

    // Reads the table now and reports each volume that came or went.
    void Comprova();

private:
    void vigila();
    void avisa(const std::function<void(QObject*)>& handler);

    QString fFitxer;
    QSet<QString> fVolums;
    QTimer* fTimer = nullptr;
    QFileSystemWatcher* fWatcher = nullptr;
};

// Drop-down list of places to store or find a file: drives, the CD writer, the user's cloud
// folders, e-mail, two special options and accounting add-ons. Every item is a coded text
// ("0001020/media/ana/USB;USB (/media/ana/USB)"; see DonaCodiItemDiscs); the list is rebuilt
// whenever a volume comes or goes.
class TZ72ComboDiscs : public tZ72ComboBox {
    Q_OBJECT
public:
    explicit TZ72ComboDiscs(QWidget* AOwner = nullptr);
    ~TZ72ComboDiscs() override;

    bool MostraNomesRemovibles = true;
    bool MostraElsQueShiPotEscriure = true;
    bool MostraCDRW = false;
    bool MostraCD = false;
    bool MostraCorreuElectronic = false;
    bool MostraComptabilitzacionsEspecials = false;
    int NumTextPrimeraOpcioEspecial = 0;
    int NumTextUltimaOpcioEspecial = 0;

    QPixmap DibuixCorreu;
    QPixmap DibuixPrimeraOpcioEspecial;
    QPixmap DibuixUltimaOpcioEspecial;
    QPixmap DibuixDropBox;
    QPixmap DibuixGoogleDrive;
    QPixmap DibuixSkyDrive;
    QString DropBoxPath;
    QString GoogleDrivePath;
    QString SkyDrivePath;
    bool PrimeraVegada = true;
    tZ72fComponentUSB* USBNotify = nullptr;

    // The mount table the drives come from, also the one watched.
    QString FitxerMuntatges() const;
    void SetFitxerMuntatges(const QString& fitxer);
    // Where the kernel's removable flags are read (a test's own mount table brings its own).
    QString ArrelSistema = QStringLiteral("/sys");

    // Rebuilds the list and selects its first item (done on first showing and on every volume
    // arrival or removal).
    void ConstrueixLlista();

    // Draws one item as the list shows it.
    void PintaItem(QPainter& canvas, const QRect& rect, const QString& item, bool seleccionat) const;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};
