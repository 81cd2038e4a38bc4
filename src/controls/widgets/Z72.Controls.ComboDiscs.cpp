/*
 * Fills a combo with the machine's drives, cloud folders and special options, and keeps it current
 * as volumes come and go. The mount table is parsed into units, which become coded strings: four
 * digits for the icon or option, an optional root, a semicolon and the shown text. The same
 * strings are taken apart again for painting and for finding the chosen root, so writer and
 * readers must agree on the layout. A watcher compares successive readings of the table and has
 * the list rebuilt on a difference. The first build waits until the combo is shown, unless a
 * rebuild came earlier.
 */
#include "Z72.Controls.ComboDiscs.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CdRw.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.System.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

// One field of the mount table: the kernel writes blanks, tabs, newlines and backslashes of
// names as three-digit octal escapes ("\040").
QString descodificaCamp(const QByteArray& camp)
{
    // Works on bytes and converts to text at the end, so a multi-byte character written partly in
    // escapes comes out whole. "/mnt/my\040disk" becomes "/mnt/my disk"; a backslash without three
    // octal digits after it is kept as it stands.
    QByteArray r;
    r.reserve(camp.size());
    for (qsizetype i = 0; i < camp.size(); ++i) {
        if (camp.at(i) == '\\' && i + 3 < camp.size()) {
            const QByteArray oct = camp.mid(i + 1, 3);
            bool ok = oct.size() == 3;
            // The digits are tested one by one because toInt also accepts blanks and signs.
            for (char c : oct)
                ok = ok && c >= '0' && c <= '7';
            if (ok) {
                r.append(char(oct.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        r.append(camp.at(i));
    }
    return QFile::decodeName(r);
}

bool esSistemaXarxa(const QString& fs)
{
    // Matched by exact name. The answer decides the unit's type and also whether its mount point
    // may be looked at on disk.
    static const QSet<QString> xarxa{
        QStringLiteral("nfs"),       QStringLiteral("nfs4"),      QStringLiteral("cifs"),
        QStringLiteral("smb3"),      QStringLiteral("smbfs"),     QStringLiteral("fuse.sshfs"),
        QStringLiteral("sshfs"),     QStringLiteral("ncpfs"),     QStringLiteral("afs"),
        QStringLiteral("ceph"),      QStringLiteral("glusterfs"), QStringLiteral("fuse.glusterfs"),
        QStringLiteral("davfs"),     QStringLiteral("fuse.davfs2"), QStringLiteral("fuse.rclone"),
    };
    return xarxa.contains(fs);
}

// Folders of the system itself, never offered as drives.
bool esCarpetaSistema(const QString& punt)
{
    static const char* const prefixos[] = {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib/docker"};
    // Tested before the prefixes, since "/run" would otherwise rule out the removable media
    // mounted under it.
    if (punt.startsWith(QLatin1String("/run/media/")))
        return false;
    for (const char* p : prefixos) {
        const QLatin1String prefix(p);
        // The slash makes the match stop at a whole folder name: "/boot/efi" belongs to "/boot",
        // "/bootcamp" does not.
        if (punt == prefix || punt.startsWith(prefix + QLatin1Char('/')))
            return true;
    }
    return false;
}

// The kernel's removable flag of the disk that holds the device.
bool esDiscExtraible(const QString& dispositiu, const QString& arrelSys)
{
    // Resolves links such as /dev/mapper names to the real device, whose name is the one listed
    // under class/block. A device that does not exist keeps its given name.
    QString real = QFileInfo(dispositiu).canonicalFilePath();
    if (real.isEmpty())
        real = dispositiu;
    const QString nom = QFileInfo(real).fileName();
    if (nom.isEmpty())
        return false;
    QString dir = QFileInfo(arrelSys + QStringLiteral("/class/block/") + nom).canonicalFilePath();
    if (dir.isEmpty())
        return false;
    // The flag sits in the folder of the whole disk. For sdb1 the resolved path ends in
    // "sdb/sdb1", which holds a "partition" file, so one step up gives "sdb". Whatever cannot be
    // read counts as not removable.
    if (QFileInfo::exists(dir + QStringLiteral("/partition")))
        dir = QFileInfo(dir).path();
    QFile f(dir + QStringLiteral("/removable"));
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1";
}

QString nomVisible(const QString& punt)
{
    // The root has no last path component to show, so it stands alone; "/media/usb" gives "usb
    // (/media/usb)".
    if (punt == QLatin1String("/"))
        return punt;
    return QFileInfo(punt).fileName() + QStringLiteral(" (") + punt + QLatin1Char(')');
}

QIcon iconaTema(const char* nom, QStyle::StandardPixmap alternativa)
{
    const QIcon tema = QIcon::fromTheme(QLatin1String(nom));
    if (!tema.isNull())
        return tema;
    return QApplication::style() ? QApplication::style()->standardIcon(alternativa) : QIcon();
}

// Draws the cloud services' marks, which the icon set does not carry.
QPixmap dibuixaNuvol(const QString& nom)
{
    QPixmap p(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared before drawing.
    p.fill(Qt::transparent);
    QPainter c(&p);
    c.setRenderHint(QPainter::Antialiasing);
    c.setPen(Qt::NoPen);
    if (nom == QLatin1String("DROPBOX")) {
        c.setBrush(QColor(0, 97, 254));
        // Takes the centre; the shape reaches 3.6 to each side and 2.6 up and down. The one at
        // (4.2, 3.6) spans 0.6 to 7.8 across and 1.0 to 6.2 down, inside the 16 pixels.
        auto rombe = [&c](double x, double y) {
            QPainterPath path;
            path.moveTo(x, y - 2.6);
            path.lineTo(x + 3.6, y);
            path.lineTo(x, y + 2.6);
            path.lineTo(x - 3.6, y);
            path.closeSubpath();
            c.drawPath(path);
        };
        rombe(4.2, 3.6);
        rombe(11.8, 3.6);
        rombe(4.2, 8.8);
        rombe(11.8, 8.8);
        rombe(8.0, 12.8);
    } else if (nom == QLatin1String("GDRIVE")) {
        const QPointF a(8, 1.5), b(1, 13.5), d(15, 13.5), m1(4.5, 7.5), m2(11.5, 7.5);
        c.setBrush(QColor(15, 157, 88));
        c.drawPolygon(QPolygonF({a, m1, QPointF(5.5, 13.5), b}));
        c.setBrush(QColor(255, 196, 0));
        c.drawPolygon(QPolygonF({a, QPointF(10, 1.5), d, m2}));
        c.setBrush(QColor(66, 133, 244));
        c.drawPolygon(QPolygonF({QPointF(4, 10.5), QPointF(13.2, 10.5), d, b}));
    } else {
        // Names other than the two above end here; DibuixRecursDiscs lets just one such name
        // through.
        c.setBrush(QColor(0, 114, 198));
        c.drawEllipse(QRectF(1, 6, 8, 8));
        c.drawEllipse(QRectF(4.5, 2.5, 8, 9));
        c.drawEllipse(QRectF(8, 6, 7.5, 8));
        c.drawRect(QRectF(4, 9, 8, 5));
    }
    return p;
}

QPixmap a16(const QPixmap& p)
{
    if (p.isNull() || (p.width() == 16 && p.height() == 16))
        return p;
    // Keeps the proportions, so a 32 by 16 picture becomes 16 by 8. A null picture has already
    // been handed back as it is, and PintaItem tests for that.
    return p.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Shows the hourglass pointer while the object lives.
class RellotgeSorra {
public:
    // Override cursors form a stack, so one restore must answer one set. fActiu records whether
    // this object pushed a cursor, which it skips when no QApplication is running.
    RellotgeSorra()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            fActiu = false;
    }
    ~RellotgeSorra()
    {
        if (fActiu)
            QApplication::restoreOverrideCursor();
    }

private:
    bool fActiu = true;
};

// Draws the popup list's items as the combo draws them.
class tDelegatDiscs : public QStyledItemDelegate {
public:
    // The combo is also the parent, so the plain pointer stays good for as long as the delegate
    // lives.
    explicit tDelegatDiscs(TZ72ComboDiscs* combo) : QStyledItemDelegate(combo), fCombo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        fCombo->PintaItem(*painter, option.rect, index.data(Qt::DisplayRole).toString(),
                          option.state & QStyle::State_Selected);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // At least 16 high, so that the icon fits even with a small font.
        return QSize(fCombo->width(), qMax(fCombo->fontMetrics().height(), 16));
    }

private:
    TZ72ComboDiscs* fCombo;
};

}  // namespace

// The desktop theme's icon comes first and the style's own is the fallback. An index that matches
// none of the cases gives a null icon, which PintaItem leaves undrawn.
QIcon DonaIconaSistema(int index)
{
    switch (index) {
    case IconaDiscFix: return iconaTema("drive-harddisk", QStyle::SP_DriveHDIcon);
    case IconaDiscExtraible: return iconaTema("drive-removable-media", QStyle::SP_DriveFDIcon);
    case IconaCD: return iconaTema("media-optical", QStyle::SP_DriveCDIcon);
    case IconaXarxa: return iconaTema("folder-remote", QStyle::SP_DriveNetIcon);
    case IconaEscriptori: return iconaTema("user-desktop", QStyle::SP_DesktopIcon);
    case IconaEquip: return iconaTema("computer", QStyle::SP_ComputerIcon);
    case IconaCarpeta: return iconaTema("folder", QStyle::SP_DirClosedIcon);
    case IconaCarpetaOberta: return iconaTema("folder-open", QStyle::SP_DirOpenIcon);
    default: return QIcon();
    }
}

// Reads one mount per line and keeps those that can serve as drives, in order of first appearance.
// An unreadable file gives the same empty list as an empty one, so a caller that must tell them
// apart has to test the file itself.
QList<tZ72Unitat> LlegeixTaulaMuntatges(const QString& fitxer, const QString& arrelSys)
{
    QList<tZ72Unitat> unitats;
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly))
        return unitats;
    // Read to the end in one go, because tables under /proc report a size of zero.
    const QList<QByteArray> linies = f.readAll().split('\n');
    for (const QByteArray& linia : linies) {
        // Blanks inside names are still escaped here, so splitting on blanks cannot cut a name;
        // decoding has to come after the split.
        const QList<QByteArray> camps = linia.simplified().split(' ');
        if (camps.size() < 3)
            continue;
        tZ72Unitat u;
        u.Dispositiu = descodificaCamp(camps.at(0));
        u.Arrel = descodificaCamp(camps.at(1));
        u.SistemaFitxers = QString::fromLatin1(camps.at(2));
        const QString& punt = u.Arrel;
        const QString& fs = u.SistemaFitxers;
        if (!punt.startsWith(QLatin1Char('/')))
            continue;
        const bool xarxa = esSistemaXarxa(fs);
        // The root counts whatever its device, as it may sit on an overlay. Elsewhere a real
        // device or a network share is required, so a tmpfs on /tmp is dropped, and so are
        // squashfs images.
        const bool emmagatzematge =
            punt == QLatin1String("/") ||
            (u.Dispositiu.startsWith(QLatin1String("/dev/")) && fs != QLatin1String("squashfs")) || xarxa;
        if (!emmagatzematge || (punt != QLatin1String("/") && esCarpetaSistema(punt)))
            continue;
        // The items carry the root before a ";", and a name is one line.
        bool nomUtil = !punt.contains(QLatin1Char(';'));
        // Rejects control characters, which the octal decoding can bring into a name.
        // llegeixVolums relies on this when it uses a newline as separator.
        for (QChar c : punt)
            nomUtil = nomUtil && c.unicode() >= 0x20;
        if (!nomUtil)
            continue;
        // A single file bound into place is no drive. Shares are not looked at: a server that
        // went away would hold every reading of the table.
        if (!xarxa) {
            // A mount point that does not exist here is kept; it is left out when it exists and is
            // not a folder.
            const QFileInfo fi(punt);
            if (fi.exists() && !fi.isDir())
                continue;
        }
        static const QRegularExpression cd(QStringLiteral("\\A/dev/(sr[0-9]+|cdrom[0-9]*|scd[0-9]+)\\z"));
        // The order of the tests matters: a disc mounted under /media is still a CD, and a share
        // mounted there is still a network unit. The removable flag comes last because it needs
        // several file lookups.
        if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf") || cd.match(u.Dispositiu).hasMatch())
            u.Tipus = tZ72TipusUnitat::CD;
        else if (xarxa)
            u.Tipus = tZ72TipusUnitat::Xarxa;
        else if (punt.startsWith(QLatin1String("/media/")) || punt.startsWith(QLatin1String("/run/media/")) ||
                 esDiscExtraible(u.Dispositiu, arrelSys))
            u.Tipus = tZ72TipusUnitat::Extraible;
        else
            u.Tipus = tZ72TipusUnitat::Fixa;
        switch (u.Tipus) {
        case tZ72TipusUnitat::Fixa: u.Icona = IconaDiscFix; break;
        case tZ72TipusUnitat::Extraible: u.Icona = IconaDiscExtraible; break;
        case tZ72TipusUnitat::CD: u.Icona = IconaCD; break;
        case tZ72TipusUnitat::Xarxa: u.Icona = IconaXarxa; break;
        }
        u.Nom = nomVisible(punt);
        // A later mount on the same point hides the earlier one.
        bool substituida = false;
        for (tZ72Unitat& anterior : unitats) {
            if (anterior.Arrel == punt) {
                // Takes over the earlier entry's place, so the order of the list does not shift
                // and no root appears twice.
                anterior = u;
                substituida = true;
                break;
            }
        }
        if (!substituida)
            unitats << u;
    }
    return unitats;
}

// Adds the recorder as a unit of its own at the end, with its device path as root, whether or not
// a disc is mounted in it. A mounted disc is merged into that unit instead of being listed twice.
// With no recorder the table's units are returned unchanged.
QList<tZ72Unitat> DonaUnitatsEquip(const QString& fitxerMuntatges, const QString& gravadora, const QString& arrelSys)
{
    QList<tZ72Unitat> unitats = LlegeixTaulaMuntatges(fitxerMuntatges, arrelSys);
    if (gravadora.isEmpty())
        return unitats;
    tZ72Unitat escriptora;
    escriptora.Arrel = gravadora;
    escriptora.Dispositiu = gravadora;
    escriptora.Tipus = tZ72TipusUnitat::CD;
    escriptora.Icona = IconaCD;
    escriptora.Nom = QFileInfo(gravadora).fileName();
    // Runs backwards because removing an entry shifts those after it.
    for (qsizetype i = unitats.size() - 1; i >= 0; --i) {
        // The table may name the recorder through a link, so the resolved device is compared as
        // well: /dev/cdrom pointing to /dev/sr0 matches a recorder given as /dev/sr0.
        const QString real = QFileInfo(unitats.at(i).Dispositiu).canonicalFilePath();
        if (unitats.at(i).Dispositiu == gravadora || (!real.isEmpty() && real == gravadora)) {
            // A disc mounted at /media/PHOTOS in sr0 is shown as "PHOTOS (sr0)".
            escriptora.Nom = QFileInfo(unitats.at(i).Arrel).fileName() + QStringLiteral(" (") +
                             escriptora.Nom + QLatin1Char(')');
            escriptora.SistemaFitxers = unitats.at(i).SistemaFitxers;
            unitats.removeAt(i);
        }
    }
    unitats << escriptora;
    return unitats;
}

// Yields one entry for each descriptor that parses to its end and has both a code and a
// description in the asked language; others are left out without stopping the loop. Files are
// taken in name order, which fixes the order of the result. For language 3 the description comes
// from the element "descripcion_3".
QList<tZ72ComplementComptable> LlegeixComplementsComptables(const QString& carpeta, int numIdioma)
{
    QList<tZ72ComplementComptable> llista;
    const QDir dir(carpeta);
    const QString nomDescripcio = QStringLiteral("descripcion_") + QString::number(numIdioma);
    const QFileInfoList fitxers =
        dir.entryInfoList({QStringLiteral("JXCMP_??.XML")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& fi : fitxers) {
        QFile f(fi.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&f);
        // Depth of the element being read: 1 is the root and 2 its direct children, the one level
        // where the fields are looked for. A field name nested deeper is ignored.
        int profunditat = 0;
        bool arrelCorrecta = false, refusat = false, teCodi = false, teDescripcio = false;
        QString codi, descripcio;
        while (!xml.atEnd() && !refusat) {
            const auto token = xml.readNext();
            // Descriptors need neither a document type nor entities of their own, so a file in
            // which the loop meets one is refused outright.
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
                refusat = true;
            } else if (token == QXmlStreamReader::StartElement) {
                ++profunditat;
                if (profunditat == 1) {
                    arrelCorrecta = xml.name() == QLatin1String("complemento");
                    refusat = !arrelCorrecta;
                } else if (profunditat == 2) {
                    // The first occurrence counts; a repeated element is passed over by the
                    // ordinary depth counting.
                    if (xml.name() == QLatin1String("codigocontabilizacion") && !teCodi) {
                        teCodi = true;
                        codi = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                        // readElementText also consumes the closing tag, so the loop gets no
                        // EndElement for it and the depth is lowered by hand. Without this the
                        // following siblings would seem to lie deeper and be missed.
                        --profunditat;
                    } else if (xml.name() == nomDescripcio && !teDescripcio) {
                        teDescripcio = true;
                        descripcio = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                        --profunditat;
                    }
                }
            } else if (token == QXmlStreamReader::EndElement) {
                --profunditat;
            }
        }
        if (xml.hasError() || refusat) {
            // A broken descriptor leaves its add-on out; the rest of the list still shows.
            qWarning("Accounting add-on descriptor %s skipped: %s", qPrintable(fi.fileName()),
                     qPrintable(xml.hasError() ? xml.errorString() : QStringLiteral("unexpected content")));
            continue;
        }
        codi = codi.trimmed();
        // The code must have exactly two characters after trimming. The description has to be
        // present but may be empty.
        if (!arrelCorrecta || !teCodi || codi.size() != 2 || !teDescripcio)
            continue;
        llista << tZ72ComplementComptable{codi, descripcio.trimmed()};
    }
    return llista;
}

// Reads the four leading digits: "9998;All" gives 9998. An item shorter than four characters, or
// one that does not start with a number, gives 0.
int DonaCodiItemDiscs(const QString& item)
{
    bool ok = false;
    const int codi = item.left(4).toInt(&ok);
    return ok && item.size() >= 4 ? codi : 0;
}

// Understands the two layouts that carry a path. "0001020/media/usb;usb" has its semicolon at 17,
// so the 10 characters from position 7 give "/media/usb"; "9994/home/u/Dropbox/;DropBox" gives
// "/home/u/Dropbox". Mail, the special options and the accounting entries have no root and give an
// empty string.
QString DonaArrelItemDiscs(const QString& item)
{
    const int codi = DonaCodiItemDiscs(item);
    const qsizetype puntComa = item.indexOf(QLatin1Char(';'));
    if (puntComa < 0)
        return QString();
    if (codi >= 9994 && codi <= 9996) {
        QString carpeta = item.mid(4, puntComa - 4);
        // Takes off the slash that ConstrueixLlista makes sure of, except when the folder is the
        // root itself.
        if (carpeta.size() > 1 && carpeta.endsWith(QLatin1Char('/')))
            carpeta.chop(1);
        return carpeta;
    }
    if (codi < 9900 && puntComa > 7 && item.mid(4, 3) == QLatin1String("020"))
        return item.mid(7, puntComa - 7);
    return QString();
}

QString DonaTextItemDiscs(const QString& item)
{
    const qsizetype puntComa = item.indexOf(QLatin1Char(';'));
    // The first semicolon is the separator, so later ones belong to the shown text. At most 256
    // characters are returned.
    return puntComa < 0 ? QString() : item.mid(puntComa + 1, 256);
}

// Hands out pictures ready for a 16-pixel place; an unknown name gives a null pixmap.
QPixmap DibuixRecursDiscs(const QString& nom)
{
    if (nom == QLatin1String("CORREU"))
        return a16(CarregaBitmapRecurs(QStringLiteral("BOTO_FIN_CARTA")));
    if (nom == QLatin1String("CMDSKPRI"))
        return a16(CarregaBitmapRecurs(QStringLiteral("BOTO_F4_PROCES")));
    if (nom == QLatin1String("CMDSKULT"))
        return a16(CarregaBitmapRecurs(QStringLiteral("BOTO_FIN_GRAVAR")));
    if (nom == QLatin1String("DROPBOX") || nom == QLatin1String("GDRIVE") || nom == QLatin1String("SKYDRIVE"))
        return dibuixaNuvol(nom);
    return QPixmap();
}

// ---------------------------------------------------------------------------------------------

namespace {

// The volumes of a table as comparable keys; false when the table cannot be read.
bool llegeixVolums(const QString& fitxer, QSet<QString>& volums)
{
    volums.clear();
    // Opened just to tell an unreadable table from an empty one. Without this test a failed
    // reading would look as if all volumes had been removed.
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    f.close();
    // Goes through the same parser as the list, so mounts that it filters out cause no notices.
    // The device is part of the key: another device on the same mount point counts as one removal
    // and one arrival.
    for (const tZ72Unitat& u : LlegeixTaulaMuntatges(fitxer))
        volums.insert(u.Dispositiu + QLatin1Char('\n') + u.Arrel);
    return true;
}

}  // namespace

tZ72fComponentUSB::tZ72fComponentUSB(QObject* AOwner) : QObject(AOwner)
{
    fWatcher = new QFileSystemWatcher(this);
    connect(fWatcher, &QFileSystemWatcher::fileChanged, this, [this] {
        Comprova();
        vigila();  // a file replaced by another is no longer watched
    });
    // Polls beside the file watcher, which covers tables that give no change notices.
    fTimer = new QTimer(this);
    fTimer->setInterval(2000);
    connect(fTimer, &QTimer::timeout, this, &tZ72fComponentUSB::Comprova);
    // Set before the timer starts, so the volumes already mounted form the baseline and are not
    // announced as arrivals.
    SetFitxerMuntatges(QString::fromLatin1(FitxerMuntatgesSistema));
    fTimer->start();
}

tZ72fComponentUSB::~tZ72fComponentUSB() = default;

void tZ72fComponentUSB::SetFitxerMuntatges(const QString& fitxer)
{
    fFitxer = fitxer;
    // A new table replaces the baseline without calling the handlers. If it cannot be read the
    // baseline is empty, and the first good reading reports its volumes as arrivals.
    llegeixVolums(fFitxer, fVolums);
    vigila();
}

void tZ72fComponentUSB::SetIntervalSondeig(int ms)
{
    // Kept at 10 ms or more, since an interval of 0 would fire on every turn of the event loop.
    fTimer->setInterval(qMax(ms, 10));
}

void tZ72fComponentUSB::vigila()
{
    // The kernel's own tables give no file-change notices: those are polled only.
    if (!fWatcher->files().isEmpty())
        fWatcher->removePaths(fWatcher->files());
    if (!fFitxer.startsWith(QLatin1String("/proc/")) && QFileInfo::exists(fFitxer))
        fWatcher->addPath(fFitxer);
}

void tZ72fComponentUSB::Comprova()
{
    QSet<QString> nous;
    if (!llegeixVolums(fFitxer, nous))
        return;  // unreadable for a moment: nothing is known to have changed
    // With A and B known and B and C now present, C is an arrival and A a removal; B causes no
    // call.
    const QSet<QString> arribats = nous - fVolums;
    const QSet<QString> retirats = fVolums - nous;
    // Stored before the handlers run, so a check started from inside one of them does not report
    // the same change again.
    fVolums = nous;
    // One call per volume, arrivals before removals. The handler receives this component and not
    // the volume, so it has to read the table itself to learn what changed.
    for (qsizetype i = 0; i < arribats.size(); ++i)
        avisa(OnUSBArrival);
    for (qsizetype i = 0; i < retirats.size(); ++i)
        avisa(OnUSBRemove);
}

void tZ72fComponentUSB::avisa(const std::function<void(QObject*)>& handler)
{
    if (!handler)
        return;
    // An exception must not cross the event loop: it is reported and the watch goes on.
    try {
        handler(this);
    } catch (const std::exception& e) {
        qWarning("Volume change handler failed: %s", e.what());
    } catch (...) {
        qWarning("Volume change handler failed");
    }
}

// ---------------------------------------------------------------------------------------------

TZ72ComboDiscs::TZ72ComboDiscs(QWidget* AOwner) : tZ72ComboBox(AOwner)
{
    // The items are coded strings, which the standard delegate would show raw.
    view()->setItemDelegate(new tDelegatDiscs(this));
    // A child of the combo, so the callbacks that capture the combo do not outlive it.
    USBNotify = new tZ72fComponentUSB(this);
    USBNotify->OnUSBArrival = [this](QObject*) { ConstrueixLlista(); };
    USBNotify->OnUSBRemove = [this](QObject*) { ConstrueixLlista(); };
}

TZ72ComboDiscs::~TZ72ComboDiscs() = default;

QString TZ72ComboDiscs::FitxerMuntatges() const
{
    return USBNotify->FitxerMuntatges();
}

void TZ72ComboDiscs::SetFitxerMuntatges(const QString& fitxer)
{
    // Does not rebuild the list by itself; units of the new table appear with the next
    // ConstrueixLlista.
    USBNotify->SetFitxerMuntatges(fitxer);
}

// Rebuilds the whole list in a fixed order: first special option, drives, cloud folders, mail,
// last special option, accounting add-ons. The pictures are loaded along the way because PintaItem
// finds them in the members by code, not in the item.
void TZ72ComboDiscs::ConstrueixLlista()
{
    RellotgeSorra rellotge;
    // Cleared here and not in showEvent, so a build asked for before the first showing is not
    // repeated.
    PrimeraVegada = false;
    QStringList items;
    tZ72Idioma& idioma = Idioma();

    if (NumTextPrimeraOpcioEspecial > 0) {
        DibuixPrimeraOpcioEspecial = DibuixRecursDiscs(QStringLiteral("CMDSKPRI"));
        items << QStringLiteral("9998;") + idioma.LlegeixText(NumTextPrimeraOpcioEspecial);
    }

    const QString gravadora = DonaLletraUnitatGravadora();
    for (const tZ72Unitat& u : DonaUnitatsEquip(FitxerMuntatges(), gravadora, ArrelSistema)) {
        // Builds the layout that DonaArrelItemDiscs reads back: the icon in four digits, "020" to
        // mark a drive, the root and the semicolon.
        const QString codi = QString::asprintf("%.4d", u.Icona) + QStringLiteral("020") + u.Arrel + QLatin1Char(';');
        const bool esGravadora = !gravadora.isEmpty() && u.Arrel == gravadora;
        // Removable units pass whatever the options say, and without MostraNomesRemovibles so does
        // the rest. With it, the recorder needs MostraCDRW, other discs need MostraCD, and fixed
        // or network units need MostraElsQueShiPotEscriure. A recorder without MostraCDRW is
        // judged as an ordinary disc.
        if (u.Tipus == tZ72TipusUnitat::Extraible || !MostraNomesRemovibles)
            items << codi + u.Nom;
        else if (MostraCDRW && esGravadora)
            items << codi + QStringLiteral("CD-RW (") + QFileInfo(gravadora).fileName() + QStringLiteral(":)");
        else if (u.Tipus == tZ72TipusUnitat::CD) {
            if (MostraCD)
                items << codi + u.Nom;
        } else if (MostraElsQueShiPotEscriure) {
            items << codi + u.Nom;
        }
    }

    if (DonaCarpetesNuvol(DropBoxPath, GoogleDrivePath, SkyDrivePath)) {
        if (!DropBoxPath.trimmed().isEmpty())
            DibuixDropBox = DibuixRecursDiscs(QStringLiteral("DROPBOX"));
        if (!GoogleDrivePath.trimmed().isEmpty())
            DibuixGoogleDrive = DibuixRecursDiscs(QStringLiteral("GDRIVE"));
        if (!SkyDrivePath.trimmed().isEmpty())
            DibuixSkyDrive = DibuixRecursDiscs(QStringLiteral("SKYDRIVE"));
    }
    const struct {
        const QString& carpeta;
        const char* codi;
        const char* nom;
    } nuvols[] = {{DropBoxPath, "9994", "DropBox"},
                  {GoogleDrivePath, "9995", "Google Drive"},
                  {SkyDrivePath, "9996", "Microsoft SkyDrive"}};
    for (const auto& n : nuvols) {
        const QString carpeta = n.carpeta.trimmed();
        // A semicolon inside the folder would end it too early when the item is read back, so such
        // a folder is left out, like a blank one.
        if (carpeta.isEmpty() || carpeta.contains(QLatin1Char(';')))
            continue;
        items << QLatin1String(n.codi) + carpeta + (carpeta.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                     QLatin1Char(';') + QLatin1String(n.nom);
    }

    if (MostraCorreuElectronic) {
        DibuixCorreu = DibuixRecursDiscs(QStringLiteral("CORREU"));
        items << QStringLiteral("9999;") + idioma.LlegeixText(199);
    }
    if (NumTextUltimaOpcioEspecial > 0) {
        items << QStringLiteral("9997;") + idioma.LlegeixText(NumTextUltimaOpcioEspecial);
        DibuixUltimaOpcioEspecial = DibuixRecursDiscs(QStringLiteral("CMDSKULT"));
    }
    if (MostraComptabilitzacionsEspecials) {
        const QList<tZ72ComplementComptable> complements =
            LlegeixComplementsComptables(LocalPath(QStringLiteral("C:\\TOVRANE\\")), idioma.NumIdioma);
        // The limit of 94 keeps the codes within 9900 to 9993, just below 9994, where the cloud
        // folders start.
        for (qsizetype i = 0; i < complements.size() && i < 94; ++i) {
            items << QString::asprintf("%.4d", int(9900 + i)) + QLatin1Char(';') + complements.at(i).Codi +
                         QLatin1Char(':') + complements.at(i).Descripcio;
        }
    }

    SetItems(items);
    // Each rebuild selects the first entry again, also one caused by a volume arriving or leaving,
    // so an earlier choice does not survive it.
    setCurrentIndex(count() > 0 ? 0 : -1);
}

// Draws one coded item, both for the rows of the open list and for the closed combo, so the two
// look alike. The painter's state is saved and restored because it belongs to the caller.
void TZ72ComboDiscs::PintaItem(QPainter& canvas, const QRect& rect, const QString& item, bool seleccionat) const
{
    const bool glob = ExisteixGLOB();
    const TColor fons = glob ? (isEnabled() ? GLOB().EdicioFonsColor : GLOB().InactiuFonsColor) : 0x00FFFFFFu;
    const TColor lletra = glob ? (isEnabled() ? GLOB().EdicioFontColor : GLOB().InactiuFontColor) : 0u;
    canvas.save();
    canvas.fillRect(rect, QColorDeTColor(fons));

    const int codi = DonaCodiItemDiscs(item);
    const int baix = rect.top() + rect.height();
    const QPixmap* dibuix = nullptr;
    switch (codi) {
    case 9994: dibuix = &DibuixDropBox; break;
    case 9995: dibuix = &DibuixGoogleDrive; break;
    case 9996: dibuix = &DibuixSkyDrive; break;
    case 9997: dibuix = &DibuixUltimaOpcioEspecial; break;
    case 9998: dibuix = &DibuixPrimeraOpcioEspecial; break;
    case 9999: dibuix = &DibuixCorreu; break;
    default: break;
    }
    if (dibuix) {
        if (!dibuix->isNull()) {
            const int dalt = (rect.top() + baix - 16) / 2;
            canvas.drawPixmap(QRect(rect.left() + 2, dalt, 16, baix - dalt), *dibuix);
        }
    } else if (codi < 9990) {
        const QIcon icona = DonaIconaSistema(codi);
        if (!icona.isNull())
            icona.paint(&canvas, QRect(rect.left() + 2, rect.top() + (rect.height() - 16) / 2, 16, 16));
    }

    const QString text = DonaTextItemDiscs(item);
    const QFontMetrics fm(font());
    canvas.setFont(font());
    // The 22 pixels hold the 16-pixel icon with 2 before it and 4 after; a field narrower than
    // that gets width 0 instead of a negative one.
    const QRect zona(rect.left() + 22, rect.top(), qMax(0, rect.width() - 22), rect.height());
    if (seleccionat) {
        // The highlight covers the text and not the whole row: a text 60 wide gets 62, cut to the
        // room available.
        const int amplada = qMin(fm.horizontalAdvance(text) + 2, zona.width());
        const QRect fonsText(zona.left(), zona.top() + (zona.height() - fm.height()) / 2, amplada, fm.height());
        // The active colours are used on purpose of state: the highlight looks the same when the
        // window is inactive.
        canvas.fillRect(fonsText, palette().color(QPalette::Active, QPalette::Highlight));
        canvas.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    } else {
        canvas.setPen(QColorDeTColor(lletra));
    }
    canvas.drawText(zona.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    canvas.restore();
}

void TZ72ComboDiscs::showEvent(QShowEvent* e)
{
    // Waiting for the first showing lets the owner set the options beforehand, and a combo that is
    // not shown costs no reading of drives.
    if (PrimeraVegada)
        ConstrueixLlista();
    tZ72ComboBox::showEvent(e);
}

void TZ72ComboDiscs::paintEvent(QPaintEvent* e)
{
    // The framework frame and button first, then the chosen item drawn as in the list.
    tZ72ComboBox::paintEvent(e);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    QRect camp = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // Keeps 3 pixels free on each side, the width of the focus frame drawn by the base class,
    // which the item's background would otherwise paint over.
    camp = camp.intersected(rect().adjusted(3, 3, -3, -3));
    QPainter canvas(this);
    // The base class has drawn the raw coded text, and the item's background covers it. With the
    // focus the item is drawn as selected; with no selection nothing is added.
    if (currentIndex() >= 0)
        PintaItem(canvas, camp, currentText(), hasFocus());
}
