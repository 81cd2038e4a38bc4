#include "Z72.Util.System.h"

#include "Z72.Util.Paths.h"

#include <QColor>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QPainter>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <mutex>

#include <malloc.h>

namespace {

bool HiHaAplicacioGrafica()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The program's font files, the family each provides and the face that stands in for it here.
struct FontPrograma {
    const char* fitxer;
    const char* familia;
    const char* substituta;
    bool nomesSiHiHaLtype;
};

const FontPrograma kFonts[] = {
    {"Z72PR9.FON", "QuenterbolixPR9", "DejaVu Sans", false},
    {"Z72PR10.FON", "QuenterbolixPR10", "DejaVu Sans", false},
    {"Z72TW6.FON", "QuenterbolixTW6", "DejaVu Sans", false},
    {"Z72FX7.FON", "QuenterbolixFX7", "DejaVu Sans Mono", false},
    {"Z72FX8.FON", "QuenterbolixFX8", "DejaVu Sans Mono", false},
    {"Z72FX9.FON", "QuenterbolixFX9", "DejaVu Sans Mono", false},
    {"Z72FX8B.FON", "QuenterbolixFX8B", "DejaVu Sans Mono", false},
    {"tahoma.ttf", "Tahoma", "DejaVu Sans", false},
    {"ABADIMT.ttf", "AbadiMT", "DejaVu Sans", false},
    {"arnar.ttf", "Arial Narrow", "DejaVu Sans", false},
    // Bar codes are drawn by the bar-code library, never with this font.
    {"ean-13b.ttf", "EAN-13B", "", false},
    {"tccm____.ttf", "Tw Cen MT Condensed", "DejaVu Sans", false},
    {"ltype.ttf", "Lucida Sans Typewriter", "DejaVu Sans Mono", true},
    {"tccm____.ttf", "Tw Cen MT Condensed Medium", "DejaVu Sans", false},
    {"tahoma.ttf", "Tahoma Normal", "DejaVu Sans", false},
    {"ltype.ttf", "Lucida Sans Typewriter Normal", "DejaVu Sans Mono", true},
};

QList<int> gFontsRegistrades;
QString gProgramaComplement;
std::function<void(TipusAvis)> gAvisSonor;

// A file of the install root by name, whatever the case of its letters; empty when absent.
QString FitxerInstalacio(const QString& nom)
{
    const QDir dir(InstallRoot());
    const QStringList hits = dir.entryList(QDir::Files);
    for (const QString& h : hits)
        if (h.compare(nom, Qt::CaseInsensitive) == 0)
            return dir.filePath(h);
    return QString();
}

int Canal(TColor c, int shift) { return int((c >> shift) & 0xFF); }
TColor FaColor(int r, int g, int b)
{
    return TColor(std::clamp(r, 0, 255)) | TColor(std::clamp(g, 0, 255)) << 8 |
           TColor(std::clamp(b, 0, 255)) << 16;
}
TColor TColorDeQColor(const QColor& c) { return FaColor(c.red(), c.green(), c.blue()); }

}  // namespace

// ---- Fonts ----

QString FamiliaSubstituta(const QString& familia)
{
    for (const FontPrograma& f : kFonts)
        if (familia.compare(QLatin1String(f.familia), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f.substituta);
    return QString();
}

void RegistraFonts()
{
    const bool ltype = !FitxerInstalacio(QStringLiteral("LTYPE.TTF")).isEmpty();
    const bool grafica = HiHaAplicacioGrafica();
    QStringList fetes;
    for (const FontPrograma& f : kFonts) {
        const QString familia = QString::fromLatin1(f.familia);
        if (*f.substituta)
            QFont::insertSubstitution(familia, QString::fromLatin1(f.substituta));
        if (!grafica || (f.nomesSiHiHaLtype && !ltype))
            continue;
        const QString fitxer = FitxerInstalacio(QString::fromLatin1(f.fitxer));
        if (fitxer.isEmpty() || fetes.contains(fitxer))
            continue;
        fetes << fitxer;
        const int id = QFontDatabase::addApplicationFont(fitxer);
        if (id >= 0)
            gFontsRegistrades << id;
    }
}

void EliminaFonts()
{
    for (const FontPrograma& f : kFonts)
        QFont::removeSubstitutions(QString::fromLatin1(f.familia));
    if (HiHaAplicacioGrafica())
        for (int id : std::as_const(gFontsRegistrades))
            QFontDatabase::removeApplicationFont(id);
    gFontsRegistrades.clear();
    gProgramaComplement.clear();
}

void SetNomProgramaComplement(const QString& codi) { gProgramaComplement = codi; }
QString DonaNomProgramaComplement() { return gProgramaComplement; }

// ---- Colours ----

TColor ColorToRGB(TColor color)
{
    if ((color & clSystemColor) != clSystemColor)
        return color & 0xFFFFFF;
    const int index = int(color & 0xFF);
    if (HiHaAplicacioGrafica()) {
        const QPalette pal = QGuiApplication::palette();
        switch (index) {
        case 5: return TColorDeQColor(pal.color(QPalette::Base));
        case 8: return TColorDeQColor(pal.color(QPalette::WindowText));
        case 13: return TColorDeQColor(pal.color(QPalette::Highlight));
        case 14: return TColorDeQColor(pal.color(QPalette::HighlightedText));
        case 15: return TColorDeQColor(pal.color(QPalette::Button));
        default: break;
        }
    }
    // The classic desktop's values where no palette answers.
    switch (index) {
    case 5: return 0xFFFFFF;
    case 13: return 0x6A240A;
    case 14: return 0xFFFFFF;
    case 15: return 0xC8D0D4;
    default: return 0x000000;
    }
}

QColor QColorDeTColor(TColor color)
{
    const TColor c = ColorToRGB(color);
    return QColor(Canal(c, 0), Canal(c, 8), Canal(c, 16));
}

TColor DonaColorPrograma(const QString& producte)
{
    static const QHash<QString, TColor> kColors = {
        {"FYRMOLA", 0x0000FF}, {"DRAVIK", 0x9C578A},  {"JOVRASTE", 0x9C578A},
        {"ZELPORD", 0x9C578A}, {"WIMBLUX", 0x9C578A}, {"HOSKET", 0x9C578A},
        {"PADURE", 0x0086EE},  {"BLINTEX", 0x0086EE}, {"MARPUL", 0x4B8D16},
        {"LUXTER", 0x4B8D16},  {"QUORVA", 0x4B8D16},
    };
    return kColors.value(producte, clWindowText);
}

TColor DonaColorSeleccio() { return EstilVisualActiu() ? clHighlight : clNavy; }

TColor DonaColorClar(TColor color)
{
    switch (color) {
    case 0x004080: return 0xCAE4FF;
    case 0x057A05: return 0xD5FFD5;
    case 0x0000EA: return 0xD5D5FF;
    case 0x800080: return 0xFFDFFF;
    case 0xEA7500: return 0xFFEAD5;
    case 0x000000: return 0xDDDDDD;
    default: return color;
    }
}

TColor DonaColorFonsInfo() { return 0xE1FFFF; }

TColor EnfosqueixColor(TColor color, int amount)
{
    const TColor c = ColorToRGB(color);
    return FaColor(Canal(c, 0) - amount, Canal(c, 8) - (amount - 2), Canal(c, 16) - amount);
}

QString ColorAHexRGB(TColor color)
{
    const TColor c = ColorToRGB(color);
    return QStringLiteral("%1%2%3")
        .arg(Canal(c, 0), 2, 16, QLatin1Char('0'))
        .arg(Canal(c, 8), 2, 16, QLatin1Char('0'))
        .arg(Canal(c, 16), 2, 16, QLatin1Char('0'))
        .toUpper();
}

void DibuixaOmbraInferior(QPainter& canvas, const QRect& rect)
{
    if (!EstilVisualActiu())
        return;
    const TColor base = TColorDeQColor(canvas.brush().color());
    const int amounts[] = {40, 25, 10};
    for (int i = 0; i < 3; ++i) {
        const int y = rect.bottom() - 1 - i;
        if (y < rect.top())
            break;
        canvas.fillRect(QRect(rect.left(), y, rect.width(), 1),
                        QColorDeTColor(EnfosqueixColor(base, amounts[i])));
    }
}

void DibuixaMarcArrodonit(QPainter& canvas, const QRect& rect, TColor color)
{
    if (rect.width() < 4 || rect.height() < 4)
        return;
    const QColor fons = QColorDeTColor(clBtnFace);
    const QColor marc = QColorDeTColor(color);
    const QColor clar = QColorDeTColor(DonaColorClar(ColorToRGB(color)));
    const QPoint corners[] = {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()};
    for (const QPoint& p : corners) {
        const int dx = p.x() == rect.left() ? 1 : -1;
        const int dy = p.y() == rect.top() ? 1 : -1;
        // The corner goes to the background, its neighbours on the frame soften the curve
        // and the pixel inside the corner closes the frame.
        canvas.fillRect(QRect(p.x(), p.y(), 1, 1), fons);
        canvas.fillRect(QRect(p.x() + dx, p.y(), 1, 1), clar);
        canvas.fillRect(QRect(p.x(), p.y() + dy, 1, 1), clar);
        canvas.fillRect(QRect(p.x() + dx, p.y() + dy, 1, 1), marc);
    }
}

// ---- Visual style, desktop composition and system version ----

// Qt always draws the program with a themed style.
bool EstilVisualActiu() { return true; }
bool EstilVisualActiuControls() { return EstilVisualActiu(); }
bool EstilVisualActiuFinestres() { return EstilVisualActiu(); }

bool ComposicioEscriptoriActiva()
{
    static const bool answer = HiHaAplicacioGrafica() &&
                               QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return answer;
}

bool TemaAeroActiu() { return ComposicioEscriptoriActiva(); }
bool EsWindows6AmbEstil() { return false; }
bool DetectaVersioWindows() { return false; }
QString DonaCodiVersioWindows() { return QString(); }

QString DonaNomWindows()
{
    QString nom = QSysInfo::prettyProductName();
    if (EsProces32En64())
        nom += QStringLiteral(" (64 Bits)");
    return nom;
}

QString NomWindowsDeCodi(const QString& codi)
{
    static const QHash<QChar, QString> kNoms = {
        {'A', "Microsoft Windows 3.1"},
        {'B', "Microsoft Windows 95"},
        {'C', "Microsoft Windows 95 OSR2"},
        {'D', "Microsoft Windows 98"},
        {'E', "Microsoft Windows 98 SE"},
        {'F', "Microsoft Windows Me"},
        {'G', "Microsoft Windows NT"},
        {'H', "Microsoft Windows NT 3.51"},
        {'I', "Microsoft Windows NT 4.0"},
        {'J', "Microsoft Windows 2000"},
        {'K', "Microsoft Windows XP"},
        {'L', "Microsoft Windows Home Server"},
        {'M', "Microsoft Windows XP Profesional x64 Edition"},
        {'N', "Microsoft Windows Server 2003"},
        {'O', "Microsoft Windows Server 2003 R2"},
        {'P', "Microsoft Windows Vista"},
        {'Q', "Microsoft Windows Server 2008"},
        {'R', "Microsoft Windows 7"},
        {'S', "Microsoft Windows Server 2008 R2"},
        {'T', "Microsoft Windows 8"},
        {'U', "Microsoft Windows Server 2012"},
        {'V', "Microsoft Windows 8.1"},
        {'W', "Microsoft Windows Server 2012 R2"},
    };
    QString nom = codi.isEmpty() ? QString() : kNoms.value(codi.at(0));
    if (nom.isEmpty())
        nom = QStringLiteral("Desconocido");
    if (codi.mid(1, 2) == QLatin1String("64"))
        nom += QStringLiteral(" (64 Bits)");
    return nom;
}

bool EsProces32En64()
{
    if (QSysInfo::WordSize != 32)
        return false;
    const QString cpu = QSysInfo::currentCpuArchitecture();
    return cpu == QLatin1String("x86_64") || cpu == QLatin1String("arm64");
}

QString DonaNomOrdinador()
{
    // The network name of the other workstations' system holds 15 characters.
    return QSysInfo::machineHostName().left(15);
}

// ---- Files and folders ----

QString CarpetaDropboxDeHostDb(const QString& fitxer)
{
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromLatin1(f.readAll()).trimmed();
    text = text.mid(text.indexOf(QLatin1Char('\n')) + 1, 1000);
    text.chop(text.size() % 4);
    return DescodificaBase64(text);
}

bool DonaCarpetesNuvol(QString& dropbox, QString& googleDrive, QString& oneDrive)
{
    dropbox.clear();
    googleDrive.clear();
    oneDrive.clear();
    const QString dir = QDir::homePath() + QStringLiteral("/.dropbox/");
    for (const char* nom : {"host.db", "host.dbx"}) {
        if (QFileInfo::exists(dir + QLatin1String(nom))) {
            dropbox = CarpetaDropboxDeHostDb(dir + QLatin1String(nom));
            break;
        }
    }
    if (dropbox.trimmed().isEmpty()) {
        // Newer clients record their folders in info.json instead.
        QFile info(dir + QStringLiteral("info.json"));
        if (info.open(QIODevice::ReadOnly)) {
            const QJsonObject o = QJsonDocument::fromJson(info.readAll()).object();
            dropbox = o.value(QStringLiteral("personal")).toObject().value(QStringLiteral("path")).toString();
            if (dropbox.isEmpty())
                dropbox = o.value(QStringLiteral("business")).toObject().value(QStringLiteral("path")).toString();
        }
    }
    // Google Drive and OneDrive have no desktop client of their own here.
    return !dropbox.trimmed().isEmpty() || !googleDrive.trimmed().isEmpty() ||
           !oneDrive.trimmed().isEmpty();
}

namespace {

QString XdgDir(const char* variable, const QString& fallback)
{
    const QString v = qEnvironmentVariable(variable);
    return v.isEmpty() ? fallback : v;
}

QStringList XdgDirs(const char* variable, const QString& fallback)
{
    return XdgDir(variable, fallback).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// The entries of one key in one group of a desktop-style file ("a;b;" -> [a, b]).
QStringList LlegeixClauDesktop(const QString& fitxer, const QString& grup, const QString& clau)
{
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool dinsGrup = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            dinsGrup = line == QLatin1Char('[') + grup + QLatin1Char(']');
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (dinsGrup && eq > 0 && line.left(eq).trimmed() == clau)
            return line.mid(eq + 1).trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

// The default application's desktop file for a MIME type, by the freedesktop.org lookup order.
QString DesktopPerDefecte(const QString& mime)
{
    const QString home = QDir::homePath();
    const QString dataHome = XdgDir("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    QStringList appDirs{dataHome + QStringLiteral("/applications")};
    for (const QString& d : XdgDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        appDirs << d + QStringLiteral("/applications");

    QStringList llistes{XdgDir("XDG_CONFIG_HOME", home + QStringLiteral("/.config")) +
                        QStringLiteral("/mimeapps.list")};
    for (const QString& d : XdgDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        llistes << d + QStringLiteral("/mimeapps.list");
    for (const QString& d : appDirs)
        llistes << d + QStringLiteral("/mimeapps.list") << d + QStringLiteral("/defaults.list");

    for (const QString& llista : std::as_const(llistes)) {
        const QStringList ids = LlegeixClauDesktop(llista, QStringLiteral("Default Applications"), mime);
        for (const QString& id : ids)
            for (const QString& d : appDirs)
                if (QFileInfo::exists(d + QLatin1Char('/') + id))
                    return d + QLatin1Char('/') + id;
    }
    return QString();
}

}  // namespace

QString DonaProgramaAssociat(const QString& extensio)
{
    const QString ext = extensio.trimmed();
    if (ext.isEmpty())
        return QString();
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault())
        return QString();
    const QString desktop = DesktopPerDefecte(mime.name());
    if (desktop.isEmpty())
        return QString();
    const QStringList exec = LlegeixClauDesktop(desktop, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    if (exec.isEmpty())
        return QString();
    // Field codes stand for the files to open; the caller adds its own.
    QStringList args = QProcess::splitCommand(exec.join(QLatin1Char(';')));
    args.removeIf([](const QString& a) { return a.size() == 2 && a.at(0) == QLatin1Char('%'); });
    if (args.isEmpty())
        return QString();
    const QString programa = QStandardPaths::findExecutable(args.takeFirst());
    if (programa.isEmpty())
        return QString();
    args.prepend(programa.contains(QLatin1Char(' ')) ? QLatin1Char('"') + programa + QLatin1Char('"') : programa);
    return args.join(QLatin1Char(' '));
}

void ObreDocument(const QString& fitxer)
{
    const QFileInfo fi(fitxer);
    if (!fi.isFile() || fi.size() == 0)
        return;
    if (HiHaAplicacioGrafica())
        QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
    else
        QProcess::startDetached(QStringLiteral("xdg-open"), {fi.absoluteFilePath()}, fi.absolutePath());
}

QString tZ72FitxerTemporal::CreaFitxerTemporalManual(const QString& parSubdir)
{
    const QString dir = parSubdir.trimmed().isEmpty() ? QDir::tempPath() : LocalPath(parSubdir.trimmed());
    QTemporaryFile f(dir + QStringLiteral("/Q8TMPXXXXXX.tmp"));
    f.setAutoRemove(false);
    if (!f.open())
        return QString();
    return f.fileName();
}

tZ72FitxerTemporal::tZ72FitxerTemporal(QObject* aOwner, const QString& parSubdir, const QString& parExt)
    : QObject(aOwner)
{
    fNomFitxerTemporalExtenssioTmp = CreaFitxerTemporalManual(parSubdir);
    NomFitxerTemporal = fNomFitxerTemporalExtenssioTmp;
    const QString ext = parExt.trimmed();
    if (fNomFitxerTemporalExtenssioTmp.isEmpty() || ext.isEmpty())
        return;
    NomFitxerTemporal = fNomFitxerTemporalExtenssioTmp.chopped(4) + QLatin1Char('.') + ext;
    QFile f(NomFitxerTemporal);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // Someone else's file of that name: never hand it out, nor delete it later.
        QFile::remove(fNomFitxerTemporalExtenssioTmp);
        fNomFitxerTemporalExtenssioTmp.clear();
        NomFitxerTemporal.clear();
    }
}

tZ72FitxerTemporal::~tZ72FitxerTemporal()
{
    if (!NomFitxerTemporal.isEmpty() && NomFitxerTemporal != fNomFitxerTemporalExtenssioTmp)
        QFile::remove(NomFitxerTemporal);
    if (!fNomFitxerTemporalExtenssioTmp.isEmpty())
        QFile::remove(fNomFitxerTemporalExtenssioTmp);
}

QString DescodificaBase64(const QString& text)
{
    QByteArray net;
    net.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' ||
            u == '/' || u == '=')
            net.append(char(u));
    }
    return QString::fromLocal8Bit(QByteArray::fromBase64(net));
}

// ---- Other ----

bool TeclaAltPremuda()
{
    return HiHaAplicacioGrafica() && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
}

void SetAvisSonorHandler(std::function<void(TipusAvis)> handler) { gAvisSonor = std::move(handler); }

void SonaAvis(TipusAvis kind)
{
    if (gAvisSonor)
        gAvisSonor(kind);
}

void MantenMemoriaAlCimDelHeap()
{
    // Fixing the trim threshold stops the library raising its mapping threshold by itself, so that
    // threshold is set where it would have risen to: large blocks still come from the heap, not
    // from a mapping of their own made and unmade each time.
    static std::once_flag fet;
    std::call_once(fet, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
}

void ProcessaMissatgesCadaN(int& counter, int n)
{
    if (counter > n) {
        QCoreApplication::processEvents();
        counter = 0;
    }
    ++counter;
}

bool EsEntornDesenvolupament()
{
    static const bool answer = !qEnvironmentVariableIsEmpty("QUORVA_DESENVOLUPAMENT");
    return answer;
}
