#include "VQ.Operacions.TPT.Panells.h"

#include "KD.Defs.Funcions.h"
#include "VQ.Operacions.TPC.Bascula.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Util.Paths.h"
#include "Z72.Correu.Annexos.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
// libjpeg's header needs the standard I/O declarations before it.
#include <jpeglib.h>

// --- Picture cache ---------------------------------------------------------------------------

QString DirectoriCacheImatges()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\CACHE\\"));
}

bool UsaCacheImatges()
{
    return !QFileInfo::exists(LocalPath(QStringLiteral("C:\\TOVRANE\\Z72IMGTPV.XML")));
}

namespace {

// The names of a record's thumbnail and button picture inside their folders.
QString NomCacheImatge(const QString& parClau, const QString& parExtensio)
{
    return QStringLiteral("Cache100x100.") + CodificaNomFitxer(parClau) + QLatin1Char('.') + parExtensio;
}

QString NomMiniaturaBoto(const QString& parClau, const QSize& parMida)
{
    return QStringLiteral("%1x%2.").arg(parMida.width()).arg(parMida.height()) + CodificaNomFitxer(parClau) +
           QStringLiteral(".png");
}

// The names in a folder; false when it cannot be read (a missing folder has none).
bool NomsDelDirectori(const QString& parDirectori, QSet<QString>& parNoms)
{
    parNoms.clear();
    DIR* d = ::opendir(QFile::encodeName(parDirectori).constData());
    if (!d)
        return errno == ENOENT;
    while (const dirent* e = ::readdir(d))
        parNoms.insert(QFile::decodeName(e->d_name));
    ::closedir(d);
    return true;
}

}  // namespace

QString FitxerCacheImatge(const QString& parClau, const QString& parExtensio)
{
    return QDir(DirectoriCacheImatges()).filePath(NomCacheImatge(parClau, parExtensio));
}

QString DirectoriMiniaturesBoto()
{
    return QDir(DirectoriCacheImatges()).filePath(QStringLiteral("TPT"));
}

QString FitxerMiniaturaBoto(const QString& parClau, const QSize& parMida)
{
    return QDir(DirectoriMiniaturesBoto()).filePath(NomMiniaturaBoto(parClau, parMida));
}

tTPTEntornImatges EntornImatges()
{
    tTPTEntornImatges e;
    e.Cache = UsaCacheImatges();
    e.DirCache = QDir(DirectoriCacheImatges()).path() + QLatin1Char('/');
    e.DirBoto = QDir(DirectoriMiniaturesBoto()).path() + QLatin1Char('/');
    if (e.Cache) {
        e.LlistatCache = NomsDelDirectori(e.DirCache, e.NomsCache);
        e.LlistatBoto = NomsDelDirectori(e.DirBoto, e.NomsBoto);
    }
    return e;
}

namespace {

bool PreparaDirectori(const QString& dir)
{
    QDir d(dir);
    if (!d.exists() && !QDir().mkpath(dir))
        return false;
    // Thumbnails of the company's records are for this workstation's owner only.
    return QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool PreparaDirectoriCache()
{
    return PreparaDirectori(DirectoriCacheImatges());
}

// Writes a cache file whole or not at all, readable by its owner only: written beside and renamed
// over the old one, without a disk flush (a file torn by a crash is only a cache miss the next
// time). The folders (for their owner only) are made, in order, only when the write finds them
// missing: a folder's permissions changed for each file would stop every other writer meanwhile.
// A new cache file written unnamed in its folder and linked in under its name once whole: the
// folder is changed once, where a file written beside and renamed changes it three times, and
// every worker making pictures waits for the folder's lock at each change. False (nothing left
// behind) when the file is there already, or the system cannot (the caller then writes beside and
// renames).
// Writes the whole of parDades to the file descriptor; false when the system stops short.
bool EscriuTot(int parFd, const QByteArray& parDades)
{
    const char* p = parDades.constData();
    qsizetype resta = parDades.size();
    while (resta > 0) {
        const ssize_t n = ::write(parFd, p, size_t(resta));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        p += n;
        resta -= n;
    }
    return resta == 0;
}

bool EscriuFitxerNouCache(const QString& parFitxer, const QByteArray& parDades)
{
#ifdef O_TMPFILE
    const QByteArray carpeta = QFile::encodeName(QFileInfo(parFitxer).path());
    const int fd = ::open(carpeta.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    bool ok = EscriuTot(fd, parDades);
    if (ok) {
        const QByteArray font = "/proc/self/fd/" + QByteArray::number(fd);
        ok = ::linkat(AT_FDCWD, font.constData(), AT_FDCWD, QFile::encodeName(parFitxer).constData(), AT_SYMLINK_FOLLOW) == 0;
    }
    ::close(fd);
    return ok;
#else
    Q_UNUSED(parFitxer);
    Q_UNUSED(parDades);
    return false;
#endif
}

// A new cache file that tells a whole copy from a part of one itself (a button picture: its
// stamp comes after its pixels, each part with its check sum), written straight under its name:
// a reader meanwhile, or after a crash, finds no stamp and draws it again, as for a missing one.
// The cheapest change of its folder (one entry made), where an unnamed file linked in also puts
// the file on the system's list of orphans and takes it off again. False (nothing left behind)
// when the file is there already or cannot be made so.
bool EscriuFitxerNouAlLloc(const QString& parFitxer, const QByteArray& parDades)
{
    const QByteArray nom = QFile::encodeName(parFitxer);
    const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    const bool ok = EscriuTot(fd, parDades);
    ::close(fd);
    if (!ok)
        ::unlink(nom.constData());
    return ok;
}

// parComprovat: the file tells a whole copy from a part of one (see EscriuFitxerNouAlLloc).
bool EscriuFitxerCache(const QString& parFitxer, const QByteArray& parDades, const QStringList& parDirectoris,
                       bool parComprovat = false)
{
    if (parComprovat && EscriuFitxerNouAlLloc(parFitxer, parDades))
        return true;
    if (EscriuFitxerNouCache(parFitxer, parDades))
        return true;
    // Each thread writes beside under a name of its own: two workers making the same picture (two
    // articles sharing it) never write into one temporary file.
    const QString temporal =
        parFitxer + QStringLiteral(".%1.tmp").arg(quintptr(QThread::currentThreadId()), 0, 16);
    const auto escriu = [&] {
        QFile f(temporal);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
        const bool ok = f.write(parDades) == parDades.size();
        f.close();
        return ok && f.error() == QFileDevice::NoError;
    };
    bool ok = escriu();
    if (!ok) {
        QFile::remove(temporal);
        ok = std::all_of(parDirectoris.begin(), parDirectoris.end(), PreparaDirectori) && escriu();
    }
    // rename() replaces the old file in one step.
    if (ok && std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(parFitxer).constData()) == 0)
        return true;
    QFile::remove(temporal);
    return false;
}

QByteArray CodificaImatge(const QImage& parImatge, const char* parFormat, int parQualitat)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    return parImatge.save(&buf, parFormat, parQualitat) ? b : QByteArray();
}

QImage LlegeixImatge(const QByteArray& parDades)
{
    QImage img;
    img.loadFromData(parDades);
    return img;
}

// --- JPEG through libjpeg ------------------------------------------------------------------------
// The thumbnails' JPEGs are decoded and encoded with libjpeg directly, with the choices the image
// reader and writer make (the same scale factor, the same colour conversion, the same quality
// tables), so that the pixels are the same as theirs; what the plug-in adds around libjpeg (a header
// read twice, each row decoded as RGB and widened to 32 bits afterwards) costs more than the
// decoding of a thumbnail itself. Only colour JPEGs (YCbCr or RGB) take this way: the others, and
// any damaged one, are left to the image reader.

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the
// routine that called libjpeg. No object with a destructor lives in those routines' frames
// between the jump's target and libjpeg's calls.
struct tErrorJpeg {
    jpeg_error_mgr Base;
    std::jmp_buf Salt;
};

[[noreturn]] void SurtJpeg(j_common_ptr parInfo)
{
    std::longjmp(reinterpret_cast<tErrorJpeg*>(parInfo->err)->Salt, 1);
}

// Warnings (a file cut short, decoded to its end in grey) are not shown, as the reader decodes on.
void CallaJpeg(j_common_ptr) {}

// The 32-bit pixels of QImage::Format_RGB32 in memory order, written by libjpeg with 0xFF as the
// unused byte.
constexpr J_COLOR_SPACE kJpegRgb32 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Decodes a colour JPEG into an RGB32 image as the image reader does; one bigger than parCaixa (when
// valid) on a side, and not a colour sample (under 6 pixels on a side), at its size within the box
// as the reader asked for that size gives it: at the scale M/8 the reader picks, then smoothly to
// the size when libjpeg's differs. Its own size in parMida (when given). False, leaving parImatge
// null, when it is not a colour JPEG or libjpeg fails on it (the caller then reads it with the image
// reader).
bool DescodificaJpeg(const QByteArray& parDades, const QSize& parCaixa, QImage& parImatge, QSize* parMida)
{
    parImatge = QImage();
    if (parDades.size() < 4 || uchar(parDades[0]) != 0xFF || uchar(parDades[1]) != 0xD8)
        return false;
    jpeg_decompress_struct info;
    tErrorJpeg error;
    info.err = jpeg_std_error(&error.Base);
    error.Base.error_exit = SurtJpeg;
    error.Base.output_message = CallaJpeg;
    jpeg_create_decompress(&info);
    if (setjmp(error.Salt)) {
        jpeg_destroy_decompress(&info);
        parImatge = QImage();
        return false;
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(parDades.constData()), static_cast<unsigned long>(parDades.size()));
    jpeg_read_header(&info, TRUE);
    if ((info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_RGB) || info.num_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const QSize propia(int(info.image_width), int(info.image_height));
    if (parMida)
        *parMida = propia;
    QSize escala;
    if (parCaixa.isValid() && propia.width() >= 6 && propia.height() >= 6 &&
        (propia.width() > parCaixa.width() || propia.height() > parCaixa.height()))
        escala = propia.scaled(parCaixa, Qt::KeepAspectRatio);
    if (escala.isValid() && !escala.isEmpty()) {
        // The reader's rule: libjpeg's smallest M/8 (M up to 8) not smaller than the size asked.
        const double f = std::min(double(info.image_width) / escala.width(), double(info.image_height) / escala.height());
        info.scale_num = std::clamp(int(std::ceil(8 / f)), 1, 8);
        info.scale_denom = 8;
    }
    info.out_color_space = kJpegRgb32;
    jpeg_start_decompress(&info);
    parImatge = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (parImatge.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    uchar* const bits = parImatge.bits();
    const qsizetype fila = parImatge.bytesPerLine();
    while (info.output_scanline < info.output_height) {
        JSAMPROW files[4];
        JDIMENSION n = 0;
        for (; n < 4 && info.output_scanline + n < info.output_height; ++n)
            files[n] = bits + fila * qsizetype(info.output_scanline + n);
        if (jpeg_read_scanlines(&info, files, n) == 0)
            break;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (escala.isValid() && !escala.isEmpty() && parImatge.size() != escala)
        parImatge = parImatge.scaled(escala, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

// Encodes an RGB32 image as a baseline JPEG of that quality, as the image writer does (its default
// tables and 2 x 2 colour subsampling, no optimised Huffman tables); empty when libjpeg fails.
QByteArray CodificaJpeg(const QImage& parImatge, int parQualitat)
{
    if (parImatge.format() != QImage::Format_RGB32 || parImatge.isNull())
        return {};
    jpeg_compress_struct info;
    tErrorJpeg error;
    info.err = jpeg_std_error(&error.Base);
    error.Base.error_exit = SurtJpeg;
    error.Base.output_message = CallaJpeg;
    // libjpeg allocates the output with malloc and keeps its address here (in memory, as its address
    // is libjpeg's), also when it jumps back.
    unsigned char* desti = nullptr;
    unsigned long mida = 0;
    jpeg_create_compress(&info);
    if (setjmp(error.Salt)) {
        jpeg_destroy_compress(&info);
        std::free(desti);
        return {};
    }
    jpeg_mem_dest(&info, &desti, &mida);
    info.image_width = JDIMENSION(parImatge.width());
    info.image_height = JDIMENSION(parImatge.height());
    info.input_components = 4;
    info.in_color_space = kJpegRgb32;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, parQualitat, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW fila = const_cast<JSAMPROW>(parImatge.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &fila, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray r(reinterpret_cast<const char*>(desti), qsizetype(mida));
    std::free(desti);
    return r;
}

// A thumbnail file as it reads: a JPEG only when whole (its end marker last: a JPEG cut short would
// decode with its missing rows in grey), anything else as the image reader reads it; null when it
// is not there or not whole.
QImage LlegeixMiniaturaDeDisc(const QString& parFitxer)
{
    QFile f(parFitxer);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray dades = f.readAll();
    QImage img;
    if (dades.startsWith("\xFF\xD8")) {
        if (!dades.endsWith("\xFF\xD9"))
            return {};
        if (DescodificaJpeg(dades, QSize(), img, nullptr))
            return img;
    }
    img.loadFromData(dades);
    return img;
}

// Reads a picture for its 100 x 100 thumbnail, answering its own size in parMida: a bigger one is
// decoded straight at the thumbnail's size (a JPEG's decoder then skips most of its work), as the
// whole picture scaled down smoothly would be; a colour sample (under 6 pixels on a side) whole.
QImage LlegeixPerMiniatura(const QByteArray& parDades, QSize& parMida)
{
    const auto mostra = [](const QSize& m) { return m.width() < 6 || m.height() < 6; };
    QImage jpeg;
    if (DescodificaJpeg(parDades, QSize(100, 100), jpeg, &parMida))
        return jpeg;
    QBuffer b;
    b.setData(parDades);
    if (!b.open(QIODevice::ReadOnly))
        return {};
    QImageReader r(&b);
    parMida = r.size();
    if (parMida.isValid() && !mostra(parMida) && (parMida.width() > 100 || parMida.height() > 100)) {
        r.setScaledSize(parMida.scaled(100, 100, Qt::KeepAspectRatio));
        r.setQuality(100);  // scaled smoothly
        QImage img = r.read();
        if (!img.isNull())
            return img;
    }
    QImage img = LlegeixImatge(parDades);
    parMida = img.size();
    if (!mostra(parMida) && (img.width() > 100 || img.height() > 100))
        img = img.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return img;
}

}  // namespace

namespace {

// Writes the 100 x 100 thumbnail (or the colour sample) and answers in parLlegida, when given, the
// thumbnail's picture: the colour sample as it reads back from its file, the thumbnail as it was
// before its JPEG encoding (what the file reads back as, but for the encoding's small error, without
// decoding it again).
bool FesMiniaturaImatge(const QByteArray& parDades, const QString& parFitxer, QImage* parLlegida)
{
    QSize mida;
    const QImage img = LlegeixPerMiniatura(parDades, mida);
    if (img.isNull())
        return false;
    const QStringList directoris{DirectoriCacheImatges()};
    if (mida.width() < 6 || mida.height() < 6) {
        // A colour sample: its corner pixels are its colours, so it is kept as it is, losslessly.
        const QString bmp = QFileInfo(parFitxer).path() + QLatin1Char('/') + QFileInfo(parFitxer).completeBaseName() +
                            QStringLiteral(".bmp");
        const QByteArray dades = CodificaImatge(img.convertToFormat(QImage::Format_RGB32), "BMP", -1);
        if (dades.isEmpty() || !EscriuFitxerCache(bmp, dades, directoris))
            return false;
        QFile::remove(parFitxer);
        if (parLlegida)
            parLlegida->loadFromData(dades, "BMP");
        return true;
    }
    const QImage rgb32 = img.convertToFormat(QImage::Format_RGB32);
    QByteArray dades = CodificaJpeg(rgb32, 90);
    if (dades.isEmpty())
        dades = CodificaImatge(img.convertToFormat(QImage::Format_RGB888), "JPG", 90);
    // A JPEG tells a whole copy from a part of one by its end marker (see LlegeixMiniaturaDeDisc).
    if (dades.isEmpty() || !EscriuFitxerCache(parFitxer, dades, directoris, true))
        return false;
    if (parLlegida)
        *parLlegida = rgb32;
    return true;
}

}  // namespace

bool CreaMiniaturaImatge(const QByteArray& parDades, const QString& parFitxer)
{
    return FesMiniaturaImatge(parDades, parFitxer, nullptr);
}

void EsborraCaches()
{
    QDir d(DirectoriCacheImatges());
    for (const QString& f : d.entryList({QStringLiteral("Cache100x100.*")}, QDir::Files))
        d.remove(f);
    QDir b(DirectoriMiniaturesBoto());
    for (const QString& f : b.entryList({QStringLiteral("*.png")}, QDir::Files))
        b.remove(f);
}

tTPTAnnexFitxa BuscaAnnexFitxa(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCodi,
                               int parMode)
{
    // The attachment store reads (and inflates) the card picture; a damaged one counts as none.
    tTPTAnnexFitxa r;
    const tZ72AnnexFitxa a = LlegeixAnnexFitxa(parContext, parTaula.right(5), parCodi, parMode, true);
    r.Trobat = a.Resultat != 0;
    r.Dades = a.Dades;
    r.Data = a.Data;
    r.TeColors = a.EsColorFixe;
    r.Fons = a.Fons;
    r.Text = a.Text;
    return r;
}

namespace {

QString ReferenciaColors(const QColor& parFons, const QColor& parText)
{
    return TextDeColor(parFons) + TextDeColor(parText);
}

// Draws a picture scaled into the image, centred on the colour of its top-left pixel.
void DibuixaEscalada(QImage& parImatge, const QImage& parFont)
{
    double s = double(parImatge.height()) / parFont.height();
    if (parFont.width() * s > parImatge.width())
        s = double(parImatge.width()) / parFont.width();
    const int w = std::max(1, int(std::nearbyint(parFont.width() * s)) - 1);
    const int h = std::max(1, int(std::nearbyint(parFont.height() * s)) - 1);
    parImatge.fill(parFont.pixelColor(0, 0));
    QPainter p(&parImatge);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect((parImatge.width() - w) / 2, (parImatge.height() - h) / 2, w, h), parFont);
}

}  // namespace

QString CarregaImatgeABitmap(tZ72DadesDeThread& parContext, QImage& parImatge, const QSize& parMida,
                             const QString& parTaula, const QString& parCodi, bool parNoCache)
{
    QImage font;
    if (UsaCacheImatges() && !parNoCache) {
        for (const char* ext : {"jpg", "bmp"}) {
            font = LlegeixMiniaturaDeDisc(FitxerCacheImatge(parTaula + parCodi, QLatin1String(ext)));
            if (!font.isNull())
                break;
        }
    }
    tTPTAnnexFitxa annex;
    if (font.isNull()) {
        const int mode = parNoCache ? 0 : (!parTaula.isEmpty() && parTaula[0].isDigit() ? 2 : 1);
        annex = BuscaAnnexFitxa(parContext, parTaula, parCodi, mode);
        if (annex.Trobat)
            font = LlegeixImatge(annex.Dades);
    }
    if (font.isNull())
        return annex.TeColors ? ReferenciaColors(annex.Fons, annex.Text) : QStringLiteral("0");
    if (font.width() < 6 || font.height() < 6)
        return ReferenciaColors(font.pixelColor(0, 0), font.pixelColor(font.width() - 1, font.height() - 1));
    parImatge = QImage(parMida.isValid() && !parMida.isEmpty() ? parMida : QSize(34, 34), QImage::Format_RGB32);
    DibuixaEscalada(parImatge, font);
    return QStringLiteral("1");
}

// --- Panel lists -----------------------------------------------------------------------------

QString ClauOrdenacioTPT(const QVariant& parValor, int parTipus, int parLongitud)
{
    const auto tipus = tZ72TipusDada(parTipus);
    if (tipus == tData || tipus == tDataHora) {
        const QDate d = parValor.toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
    }
    if (tipus == tCaracter || tipus == tMemorandum)
        return parValor.toString().leftJustified(parLongitud, QLatin1Char(' '), true);
    // Numbers keep every digit: a number longer than its column still sorts after shorter ones.
    QString t = parValor.toString().trimmed();
    bool negatiu = t.startsWith(QLatin1Char('-'));
    if (negatiu)
        t = t.mid(1);
    const int punt = t.indexOf(QLatin1Char('.'));
    QString enter = punt >= 0 ? t.left(punt) : t;
    const QString decimals = punt >= 0 ? t.mid(punt + 1) : QString();
    enter = enter.rightJustified(std::max(parLongitud, 18), QLatin1Char('0'));
    return (negatiu ? QStringLiteral("-") : QString()) + enter + (decimals.isEmpty() ? QString() : QLatin1Char('.') + decimals);
}

namespace {

const tZ72DefinicioCamp* CampDiccionari(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCamp)
{
    for (const tZ72DefTaula& t : parContext.Taules)
        if (t.Nom == parTaula) {
            const int i = t.DefCamps.IndexOf(parCamp);
            return i >= 0 ? t.DefCamps.Items(i) : nullptr;
        }
    return nullptr;
}

// The order column of a panel: the one asked when the dictionary knows it, else the default.
QString ColumnaOrdre(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parDemanada,
                     const QString& parDefecte)
{
    const QString c = parDemanada.trimmed().toUpper();
    if (!c.isEmpty() && CampDiccionari(parContext, parTaula, c))
        return c;
    return parDefecte;
}

// The sort key of a panel's order column, its dictionary entry looked up once for all the rows.
struct tClauOrdre {
    int Tipus = int(tCaracter), Longitud = 20;
    tClauOrdre(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCamp)
    {
        if (const tZ72DefinicioCamp* camp = CampDiccionari(parContext, parTaula, parCamp)) {
            Tipus = int(camp->Tipus);
            Longitud = camp->Longitud;
        }
    }
    QString operator()(const QVariant& v) const { return ClauOrdenacioTPT(v, Tipus, Longitud); }
};

QString AfegeixColumna(const QString& parColumnes, const QString& parColumna)
{
    return parColumnes.split(QLatin1Char(',')).contains(parColumna) ? parColumnes : parColumnes + QLatin1Char(',') + parColumna;
}

struct tSeccio {
    int Numero = 0;
    QString Nom, Clau;
    bool PesAutomatic = false;
    QStringList Observacions;
};

struct tArticle {
    QString Codi, Descripcio, Clau;
    QList<int> Seccions;
};

// A record's card-picture and colour marks in one attachments table, read once for the load.
struct tMarca {
    QString Colors;  // the colour reference of a colour mark
    bool Imatge = false;
    QDateTime Data;
};
using tMarques = QHash<QString, tMarca>;

QString ClauMarca(const QString& taula, const QString& codi)
{
    return taula + QLatin1Char('\x01') + codi;
}

tMarques LlegeixMarques(dal::Connection* c, const QString& taulaAnnexos)
{
    tMarques m;
    if (!c || !c->Connected())
        return m;
    dal::Query q(*c, QStringLiteral("SELECT X_TABLA,X_CODIGO,X_AFICHA,X_FECHA,X_NOMBRE FROM ") + taulaAnnexos +
                         QStringLiteral(" WHERE X_TABLA IN ('KDART','KDSEC','KDVEN','KDMCB') AND X_AFICHA IS NOT NULL"));
    if (!q.Open())
        return m;
    for (; !q.Eof(); q.Next()) {
        const QString marca = q.Value(2).toString().trimmed();
        if (marca.isEmpty())
            continue;
        tMarca& k = m[ClauMarca(q.Value(0).toString().trimmed(), q.Value(1).toString().trimmed())];
        if (marca == QLatin1String("C")) {
            // As the attachment lookup reads them, a colour mark comes before a picture.
            if (k.Colors.isEmpty()) {
                const QStringList parts = q.Value(4).toString().trimmed().split(QLatin1Char('|'));
                k.Colors = ReferenciaColors(ColorFixeDeText(parts.value(0), QColor(Qt::white)),
                                            ColorFixeDeText(parts.value(1), QColor(Qt::black)));
            }
        } else {
            const QDateTime d = q.Value(3).toDateTime();
            if (!k.Imatge || (d.isValid() && (!k.Data.isValid() || d > k.Data)))
                k.Data = d;
            k.Imatge = true;
        }
    }
    return m;
}

struct tCarregador {
    tZ72DadesDeThread& ctx;
    const tTPTParametresCarrega& par;
    tTPTLlistesPanells& ll;
    QString numEmpresa;
    tMarques marquesEmpresa, marquesComunes;
    // The pending pictures of each panel, and each record's place in its image list.
    QList<tTPTImatgePendent> pendents[4];
    QHash<QString, int> llocs[4];

    // The picture reference of a record: colours, a picture (pending: an empty place in the image
    // list) from the company's or the shared attachments, or "0".
    QString Referencia(const QString& taula, const QString& codi, const QSize& mida, QList<QImage>& imatges,
                       tTPTPanellImatges panell)
    {
        if (codi.trimmed().isEmpty())
            return QStringLiteral("0");
        const QString clau = ClauMarca(taula, codi);
        const auto e = marquesEmpresa.constFind(clau), m = marquesComunes.constFind(clau);
        const bool ambEmpresa = e != marquesEmpresa.constEnd(), ambComuna = m != marquesComunes.constEnd();
        if (ambEmpresa && !e->Colors.isEmpty())
            return e->Colors;
        tTPTImatgePendent p;
        p.Panell = panell;
        p.Mida = mida.isValid() && !mida.isEmpty() ? mida : QSize(34, 34);
        p.Alternativa = QStringLiteral("0");
        if (ambEmpresa && e->Imatge)
            p.Fonts << tTPTFontImatge{numEmpresa + QLatin1Char('.') + taula + codi, taula, codi, 2, e->Data};
        if (ambComuna && !m->Colors.isEmpty())
            p.Alternativa = m->Colors;
        else if (ambComuna && m->Imatge)
            p.Fonts << tTPTFontImatge{taula + codi, taula, codi, 1, m->Data};
        if (p.Fonts.isEmpty())
            return p.Alternativa;
        const int n = int(panell);
        auto lloc = llocs[n].constFind(clau);
        if (lloc == llocs[n].constEnd()) {
            imatges << QImage();
            p.Index = int(imatges.size()) - 1;
            pendents[n] << p;
            lloc = llocs[n].insert(clau, p.Index);
        }
        return QString::number(*lloc + 1);
    }
};

void AfegeixMarca(tTPTLlistesPanells& ll)
{
    for (QStringList* l : {&ll.SeccionsCodi, &ll.SeccionsDescripcio, &ll.SeccionsNumIMG, &ll.SeccionsPrimerArticle,
                           &ll.SeccionsPrimeraObservacio, &ll.SeccionsPesAutomatic, &ll.ArticlesCodi,
                           &ll.ArticlesDescripcio, &ll.ArticlesNumIMG, &ll.VenedorsCodi, &ll.VenedorsDescripcio,
                           &ll.VenedorsNumIMG, &ll.MedCobCodi, &ll.MedCobDescripcio, &ll.MedCobNumIMG})
        *l << kMarcaTPT;
}

}  // namespace

void CarregaLlistesPanells(tZ72DadesDeThread& parContext, const tTPTParametresCarrega& parParametres,
                           tTPTLlistesPanells& parLlistes)
{
    parLlistes = tTPTLlistesPanells();
    tTPTLlistesPanells& ll = parLlistes;
    const QString numEmpresa = parContext.NumEmpresa();
    dal::Connection& c = parContext.ConnexioEmpresa();
    if (UsaCacheImatges()) {
        if (parParametres.EsborraCache)
            EsborraCaches();
        PreparaDirectoriCache();
    }
    AfegeixMarca(ll);
    ll.ArticlesSeccio << -1;
    tCarregador carrega{parContext, parParametres, ll, numEmpresa, {}, {}, {}, {}};
    // Every picture and colour mark of the four tables, once: the records' references follow from them.
    if (EmpresaConnectada(&parContext))
        carrega.marquesEmpresa = LlegeixMarques(&c, QStringLiteral("KDANX"));
    carrega.marquesComunes = LlegeixMarques(ConnexioAnnexos(parContext, QStringLiteral("ANEXOS")), QStringLiteral("ANEXOS"));

    // Sections of 100 and above.
    const QString ordreSec = ColumnaOrdre(parContext, QStringLiteral("KDSEC"), parParametres.OrdreSeccions,
                                          QStringLiteral("S_NUMERO"));
    const tClauOrdre clauSec(parContext, QStringLiteral("KDSEC"), ordreSec);
    const bool ambObs = CampDiccionari(parContext, QStringLiteral("KDSEC"), QStringLiteral("OBSERVACIO")) != nullptr;
    QString colsSec = QStringLiteral("S_NUMERO,S_NOMBRE,S_CLAVE");
    if (ambObs)
        colsSec += QStringLiteral(",OBSERVACIO");
    colsSec = AfegeixColumna(colsSec, ordreSec);
    QList<tSeccio> seccions;
    {
        dal::Query q(c, QStringLiteral("SELECT ") + colsSec + QStringLiteral("\r\nFROM KDSEC ORDER BY S_NUMERO"));
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                if (q.Value(QStringLiteral("S_CLAVE")).toInt() == -1)
                    continue;
                tSeccio s;
                s.Numero = q.Value(QStringLiteral("S_NUMERO")).toInt();
                if (s.Numero < 100)
                    continue;
                s.Nom = q.Value(QStringLiteral("S_NOMBRE")).toString().trimmed();
                s.Clau = clauSec(q.Value(ordreSec));
                if (ambObs) {
                    const QStringList linies =
                        dal::MemoText(q.Value(QStringLiteral("OBSERVACIO"))).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
                    for (const QString& l : linies) {
                        if (tpcbascula::EsLiniaLecturaAutomatica(l))
                            s.PesAutomatic = true;
                        else if (!l.trimmed().isEmpty())
                            s.Observacions << l.left(30);
                    }
                }
                seccions << s;
            }
    }
    std::stable_sort(seccions.begin(), seccions.end(), [](const tSeccio& a, const tSeccio& b) {
        return a.Clau != b.Clau ? a.Clau < b.Clau : a.Numero < b.Numero;
    });
    QSet<int> mostrades;
    for (const tSeccio& s : seccions)
        mostrades.insert(s.Numero);

    // Articles of the shown sections.
    const bool addicionals = SeccionsAddicionalsActives(&parContext);
    const QString ordreArt = ColumnaOrdre(parContext, QStringLiteral("KDART"), parParametres.OrdreArticles,
                                          QStringLiteral("A_CODIGO"));
    const tClauOrdre clauArt(parContext, QStringLiteral("KDART"), ordreArt);
    QList<tArticle> articles;
    {
        const QString cols = AfegeixColumna(
            QStringLiteral("A_CODIGO,A_DESCRIP,A_DESCRIP2,A_SECCION,A_SECA1,A_SECA2,A_SECA3,A_SECA4,A_SECA5,A_CLAVE"), ordreArt);
        dal::Query q(c, QStringLiteral("SELECT ") + cols + QStringLiteral("\r\nFROM KDART ORDER BY A_CODIGO"));
        if (q.Open()) {
            // The columns by their place, looked up once (thousands of rows).
            const int cCodi = q.FieldIndex(QStringLiteral("A_CODIGO")), cDesc = q.FieldIndex(QStringLiteral("A_DESCRIP")),
                      cDesc2 = q.FieldIndex(QStringLiteral("A_DESCRIP2")), cSec = q.FieldIndex(QStringLiteral("A_SECCION")),
                      cClave = q.FieldIndex(QStringLiteral("A_CLAVE")), cOrdre = q.FieldIndex(ordreArt);
            int cSecA[5];
            for (int k = 0; k < 5; ++k)
                cSecA[k] = q.FieldIndex(QStringLiteral("A_SECA%1").arg(k + 1));
            for (; !q.Eof(); q.Next()) {
                if (q.Value(cClave).toInt() == -1)
                    continue;
                tArticle a;
                a.Codi = q.Value(cCodi).toString().trimmed();
                a.Descripcio = q.Value(cDesc2).toString().trimmed();
                if (a.Descripcio.isEmpty())
                    a.Descripcio = q.Value(cDesc).toString().trimmed();
                if (a.Descripcio.isEmpty())
                    a.Descripcio = a.Codi;
                const int seccio = q.Value(cSec).toInt();
                if (mostrades.contains(seccio))
                    a.Seccions << seccio;
                if (addicionals)
                    for (int k = 0; k < 5; ++k) {
                        const int s = q.Value(cSecA[k]).toInt();
                        if (s > 0 && s != seccio && !a.Seccions.contains(s) && mostrades.contains(s))
                            a.Seccions << s;
                    }
                if (a.Seccions.isEmpty())
                    continue;
                a.Clau = clauArt(q.Value(cOrdre));
                articles << a;
            }
        }
    }

    // Each section's articles, in code order, found at once.
    QHash<int, QList<int>> articlesSeccio;
    for (int i = 0; i < articles.size(); ++i)
        for (int seccio : articles[i].Seccions)
            articlesSeccio[seccio] << i;
    // One block per section: articles, marker, heading, observations, supplements, marker.
    for (int n = 0; n < seccions.size(); ++n) {
        if (n % 50 == 49)
            QCoreApplication::processEvents();
        const tSeccio& s = seccions[n];
        const QString refSeccio = carrega.Referencia(QStringLiteral("KDSEC"), QString::number(s.Numero),
                                                     parParametres.MidaSeccions, ll.ImatgesSeccions,
                                                     tTPTPanellImatges::Seccions);
        const int entradaSeccio = int(ll.SeccionsCodi.size());
        ll.SeccionsCodi << QString::number(s.Numero);
        ll.SeccionsDescripcio << s.Nom;
        ll.SeccionsNumIMG << refSeccio;
        ll.SeccionsPrimerArticle << QString::number(ll.ArticlesCodi.size());
        QList<tArticle> plats, suplements;
        for (int i : articlesSeccio.value(s.Numero)) {
            const tArticle& a = articles[i];
            (a.Descripcio.startsWith(QLatin1Char('+')) ? suplements : plats) << a;
        }
        const auto ordena = [](QList<tArticle>& l) {
            std::stable_sort(l.begin(), l.end(), [](const tArticle& a, const tArticle& b) {
                return a.Clau != b.Clau ? a.Clau < b.Clau : a.Codi < b.Codi;
            });
        };
        ordena(plats);
        ordena(suplements);
        const auto afegeix = [&](const tArticle& a) {
            QString ref = carrega.Referencia(QStringLiteral("KDART"), a.Codi, parParametres.MidaArticles, ll.ImatgesArticles,
                                             tTPTPanellImatges::Articles);
            if (ref == QLatin1String("0") && refSeccio.startsWith(QLatin1Char('$')))
                ref = refSeccio;
            ll.ArticlesCodi << a.Codi;
            ll.ArticlesDescripcio << a.Descripcio;
            ll.ArticlesNumIMG << ref;
            ll.ArticlesSeccio << entradaSeccio;
        };
        // Markers, the heading and the observations take no colours.
        const auto afegeixAltre = [&](const QString& codi, const QString& descripcio, const QString& ref) {
            ll.ArticlesCodi << codi;
            ll.ArticlesDescripcio << descripcio;
            ll.ArticlesNumIMG << ref;
            ll.ArticlesSeccio << -1;
        };
        for (const tArticle& a : plats)
            afegeix(a);
        afegeixAltre(kMarcaTPT, kMarcaTPT, kMarcaTPT);
        ll.SeccionsPrimeraObservacio << QString::number(ll.ArticlesCodi.size());
        ll.SeccionsPesAutomatic << (s.PesAutomatic ? QStringLiteral("S") : QStringLiteral("N"));
        afegeixAltre(QString(), parParametres.TextCapcaleraObservacions, QStringLiteral("0"));
        for (const QString& o : s.Observacions)
            afegeixAltre(QString(), o.trimmed(), QStringLiteral("0"));
        for (const tArticle& a : suplements)
            afegeix(a);
        afegeixAltre(kMarcaTPT, kMarcaTPT, kMarcaTPT);
    }

    // Waiters, sorted by their key and then by number.
    const QString ordreVen = ColumnaOrdre(parContext, QStringLiteral("KDVEN"), parParametres.OrdreVenedors,
                                          QStringLiteral("V_NUMERO"));
    const tClauOrdre clauVen(parContext, QStringLiteral("KDVEN"), ordreVen);
    struct tVenedor {
        QString Clau, Descripcio, Ref;
        int Numero;
    };
    QList<tVenedor> venedors;
    {
        const QString cols = AfegeixColumna(QStringLiteral("V_NUMERO,V_NOMBRE,V_NOM_TPV,V_PSW_TPV,V_CLAVE"), ordreVen);
        dal::Query q(c, QStringLiteral("SELECT ") + cols + QStringLiteral("\r\nFROM KDVEN ORDER BY V_NUMERO"));
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                if (q.Value(QStringLiteral("V_CLAVE")).toInt() == -1)
                    continue;
                tVenedor v;
                v.Numero = q.Value(QStringLiteral("V_NUMERO")).toInt();
                v.Descripcio = q.Value(QStringLiteral("V_NOM_TPV")).toString().trimmed();
                if (v.Descripcio.isEmpty())
                    v.Descripcio = q.Value(QStringLiteral("V_NOMBRE")).toString().trimmed();
                v.Clau = clauVen(q.Value(ordreVen));
                if (!q.Value(QStringLiteral("V_PSW_TPV")).toString().trimmed().isEmpty())
                    ll.CalMostrarFinestraPSW = true;
                v.Ref = carrega.Referencia(QStringLiteral("KDVEN"), QString::number(v.Numero), parParametres.MidaVenedors,
                                           ll.ImatgesVenedors, tTPTPanellImatges::Venedors);
                venedors << v;
            }
    }
    std::stable_sort(venedors.begin(), venedors.end(), [](const tVenedor& a, const tVenedor& b) {
        return a.Clau != b.Clau ? a.Clau < b.Clau : a.Numero < b.Numero;
    });
    for (const tVenedor& v : venedors) {
        ll.VenedorsCodi << QString::number(v.Numero);
        ll.VenedorsDescripcio << v.Descripcio;
        ll.VenedorsNumIMG << v.Ref;
    }

    // Payment methods: the cash entry first.
    ll.MedCobCodi << QString();
    ll.MedCobDescripcio << QStringLiteral("€uro");
    if (!parParametres.ImatgeEuro.isNull()) {
        ll.ImatgesMedCob << parParametres.ImatgeEuro.scaled(parParametres.MidaMedCob, Qt::KeepAspectRatio);
        ll.MedCobNumIMG << QString::number(ll.ImatgesMedCob.size());
    } else {
        ll.MedCobNumIMG << QStringLiteral("0");
    }
    {
        dal::Query q(c, QStringLiteral("SELECT M_CODIGO,M_NOMBRE,M_CLAVE\r\nFROM KDMCB ORDER BY M_CODIGO"));
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                const QString codi = q.Value(0).toString().trimmed();
                if (q.Value(2).toInt() == -1 || codi == QLatin1String("PE") || codi == QLatin1String("RR"))
                    continue;
                ll.MedCobCodi << codi;
                ll.MedCobDescripcio << q.Value(1).toString().trimmed();
                ll.MedCobNumIMG << carrega.Referencia(QStringLiteral("KDMCB"), codi, parParametres.MidaMedCob,
                                                      ll.ImatgesMedCob, tTPTPanellImatges::MedCob);
            }
    }
    AfegeixMarca(ll);
    ll.ArticlesSeccio << -1;
    // The section lists end with their marker too; the per-section indexes already point inside.
    // The pictures come in panel by panel: sections, payment methods and waiters, then articles.
    for (tTPTPanellImatges panell : {tTPTPanellImatges::Seccions, tTPTPanellImatges::MedCob, tTPTPanellImatges::Venedors,
                                     tTPTPanellImatges::Articles})
        ll.ImatgesPendents << carrega.pendents[int(panell)];
}

// --- Panel pictures ----------------------------------------------------------------------------

namespace {

// The attachment's stamp a button picture was drawn from, kept inside its file.
const QString kSegell = QStringLiteral("Stamp");

QString Segell(const QDateTime& parData)
{
    return parData.isValid() ? parData.toString(Qt::ISODateWithMs) : QStringLiteral("-");
}

// Each worker's deflate stream, made once and reset for each picture: its buffers (some 70 KB)
// allocated and freed for every picture made the thread's heap grow and shrink each time.
class tDeflador {
public:
    ~tDeflador()
    {
        if (fFinestra)
            deflateEnd(&fZ);
    }
    // The stream ready for a new picture with that window; null when zlib fails.
    z_stream* Prepara(int parFinestra)
    {
        if (fFinestra == parFinestra && deflateReset(&fZ) == Z_OK)
            return &fZ;
        if (fFinestra)
            deflateEnd(&fZ);
        fFinestra = 0;
        fZ = z_stream{};
        if (deflateInit2(&fZ, Z_BEST_SPEED, Z_DEFLATED, parFinestra, 4, Z_DEFAULT_STRATEGY) != Z_OK)
            return nullptr;
        fFinestra = parFinestra;
        return &fZ;
    }

private:
    z_stream fZ{};
    int fFinestra = 0;
};

// A button picture as PNG: 8-bit RGB rows without a filter, compressed at zlib's fastest level
// with a window no bigger than the rows, its stamp in a text chunk after the pixels. It reads back
// pixel for pixel as drawn; a general writer's choice of a filter for every row costs more than
// the rest of the picture's work. Empty when zlib fails.
QByteArray PngBoto(const QImage& parImatge, const QString& parSegell)
{
    const QImage rgb = parImatge.convertToFormat(QImage::Format_RGB888);
    const qsizetype ample = 3 * qsizetype(rgb.width());
    QByteArray files;
    files.reserve(rgb.height() * (1 + ample));
    for (int y = 0; y < rgb.height(); ++y) {
        files.append('\0');  // the row's filter: none
        files.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), ample);
    }
    int finestra = 9;
    while (finestra < 15 && (qsizetype(1) << finestra) < files.size())
        ++finestra;
    thread_local tDeflador deflador;
    z_stream* z = deflador.Prepara(finestra);
    if (!z)
        return {};
    QByteArray idat(qsizetype(deflateBound(z, uLong(files.size()))), Qt::Uninitialized);
    z->next_in = reinterpret_cast<Bytef*>(files.data());
    z->avail_in = uInt(files.size());
    z->next_out = reinterpret_cast<Bytef*>(idat.data());
    z->avail_out = uInt(idat.size());
    const int fet = deflate(z, Z_FINISH);
    idat.resize(qsizetype(z->total_out));
    if (fet != Z_STREAM_END)
        return {};
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const auto peca = [&png](const char* tipus, const QByteArray& dades) {
        const quint32 mida = qToBigEndian(quint32(dades.size()));
        png.append(reinterpret_cast<const char*>(&mida), 4);
        const qsizetype inici = png.size();
        png.append(tipus, 4);
        png.append(dades);
        const quint32 crc = qToBigEndian(
            quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + inici), uInt(png.size() - inici))));
        png.append(reinterpret_cast<const char*>(&crc), 4);
    };
    QByteArray capcalera(13, '\0');
    qToBigEndian(quint32(rgb.width()), capcalera.data());
    qToBigEndian(quint32(rgb.height()), capcalera.data() + 4);
    capcalera[8] = 8;  // bits per sample
    capcalera[9] = 2;  // RGB; no palette, compression 0, filter method 0, not interlaced
    peca("IHDR", capcalera);
    peca("IDAT", idat);
    // After the pixels: a file cut short anywhere before has no stamp, and is drawn again.
    peca("tEXt", kSegell.toLatin1() + '\0' + parSegell.toLatin1());
    peca("IEND", QByteArray());
    return png;
}

// Writes a button picture (lossless, so that it reads back as drawn) with its stamp: a new one
// straight under its name, an old one replaced at once; a failure leaves no file behind and is only
// a cache miss the next time, as is a file torn by a crash or read while being written (it does
// not read back with its stamp).
void DesaMiniaturaBoto(const QImage& parImatge, const QString& parFitxer, const QString& parSegell)
{
    const QByteArray dades = PngBoto(parImatge, parSegell);
    if (!dades.isEmpty())
        EscriuFitxerCache(parFitxer, dades, {DirectoriCacheImatges(), DirectoriMiniaturesBoto()}, true);
}

// A button picture of the cache as PNG, or none when its file is not there. The file is opened
// here: given a name that does not open, the image reader tries it again with each picture
// extension it knows, a score of failed opens in the cache's folder for every picture made afresh.
QImage LlegeixFitxerPng(const QString& parFitxer)
{
    QFile f(parFitxer);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QImageReader(&f, "PNG").read();
}

tTPTAnnexFitxa LlegeixFont(const tTPTConnexionsAnnexos& parConnexions, const tTPTFontImatge& parFont)
{
    tZ72AnnexFitxa a;
    if (parConnexions.Lector) {
        a = parConnexions.Lector->Llegeix(parFont.Taula, parFont.Codi, parFont.Mode, true);
    } else {
        dal::Connection* empresa = parFont.Mode == 2 && parConnexions.Empresa ? parConnexions.Empresa() : nullptr;
        dal::Connection* comuns = parFont.Mode == 1 && parConnexions.Comuns ? parConnexions.Comuns() : nullptr;
        a = LlegeixAnnexFitxa(empresa, comuns, parFont.Taula, parFont.Codi, parFont.Mode, true);
    }
    tTPTAnnexFitxa r;
    r.Trobat = a.Resultat != 0;
    r.Dades = a.Dades;
    r.Data = a.Data;
    return r;
}

}  // namespace

tTPTImatgeFeta FesImatgePanell(const tTPTImatgePendent& parPendent, const tTPTConnexionsAnnexos& parConnexions)
{
    tTPTImatgeFeta r;
    // Without the load's view of the cache, one of now that knows no folder's names.
    tTPTEntornImatges propi;
    if (!parConnexions.Entorn) {
        propi.Cache = UsaCacheImatges();
        propi.DirCache = QDir(DirectoriCacheImatges()).path() + QLatin1Char('/');
        propi.DirBoto = QDir(DirectoriMiniaturesBoto()).path() + QLatin1Char('/');
    }
    const tTPTEntornImatges& entorn = parConnexions.Entorn ? *parConnexions.Entorn : propi;
    const bool cache = entorn.Cache;
    for (const tTPTFontImatge& font : parPendent.Fonts) {
        const QString nomBoto = NomMiniaturaBoto(font.Clau, parPendent.Mida);
        const QString boto = entorn.DirBoto + nomBoto;
        const QString segell = Segell(font.Data);
        if (cache && entorn.PotSerABoto(nomBoto)) {
            const QImage desada = LlegeixFitxerPng(boto);
            if (!desada.isNull() && desada.size() == parPendent.Mida && desada.text(kSegell) == segell) {
                r.Imatge = desada.convertToFormat(QImage::Format_RGB32);
                r.LlegidaDeDisc = true;
                return r;
            }
        }
        // Drawn as the panels always drew it: from the 100 x 100 thumbnail when the cache is on.
        tTPTAnnexFitxa annex;
        bool llegit = false;
        const auto llegeix = [&] {
            if (!llegit)
                annex = LlegeixFont(parConnexions, font);
            llegit = true;
        };
        QImage imatge;
        if (cache) {
            const QString nomJpg = NomCacheImatge(font.Clau, QStringLiteral("jpg"));
            const QString nomBmp = NomCacheImatge(font.Clau, QStringLiteral("bmp"));
            const QString jpg = entorn.DirCache + nomJpg;
            const bool potJpg = entorn.PotSerACache(nomJpg), potBmp = entorn.PotSerACache(nomBmp);
            QFileInfo f;
            if (potJpg)
                f = QFileInfo(jpg);
            if (potBmp && !(potJpg && f.exists()))
                f = QFileInfo(entorn.DirCache + nomBmp);
            const bool hiEs = (potJpg || potBmp) && f.exists();
            const bool vella = hiEs && font.Data.isValid() && f.lastModified() < font.Data;
            // A thumbnail there and up to date is read; one not whole (cut short) is made again.
            if (hiEs && !vella)
                imatge = LlegeixMiniaturaDeDisc(f.filePath());
            if (imatge.isNull()) {
                llegeix();
                // The thumbnail just written is drawn from as it was made, without reading it back.
                if (annex.Trobat && FesMiniaturaImatge(annex.Dades, jpg, &imatge))
                    r.MiniaturaRefeta = true;
            }
            if (imatge.isNull() && vella)
                imatge = LlegeixMiniaturaDeDisc(f.filePath());
        }
        if (imatge.isNull()) {
            llegeix();
            if (annex.Trobat)
                imatge = LlegeixImatge(annex.Dades);
        }
        if (imatge.isNull())
            continue;  // the next place, else the alternative
        if (imatge.width() < 6 || imatge.height() < 6) {
            r.Referencia = ReferenciaColors(imatge.pixelColor(0, 0), imatge.pixelColor(imatge.width() - 1, imatge.height() - 1));
            return r;
        }
        r.Imatge = QImage(parPendent.Mida, QImage::Format_RGB32);
        DibuixaEscalada(r.Imatge, imatge);
        r.Feta = true;
        if (cache)
            DesaMiniaturaBoto(r.Imatge, boto, segell);
        return r;
    }
    r.Referencia = parPendent.Alternativa;
    return r;
}

void AplicaImatgePanell(tTPTLlistesPanells& parLlistes, const tTPTImatgeFeta& parFeta)
{
    tTPTLlistesPanells& ll = parLlistes;
    if (parFeta.Pendent < 0 || parFeta.Pendent >= ll.ImatgesPendents.size())
        return;
    const tTPTImatgePendent& p = ll.ImatgesPendents[parFeta.Pendent];
    ++ll.ImatgesRebudes;
    ll.ThumbnailsRefets += parFeta.MiniaturaRefeta ? 1 : 0;
    ll.MiniaturesFetes += parFeta.Feta ? 1 : 0;
    ll.MiniaturesLlegides += parFeta.LlegidaDeDisc ? 1 : 0;
    QList<QImage>* imatges = nullptr;
    QStringList* refs = nullptr;
    switch (p.Panell) {
    case tTPTPanellImatges::Seccions: imatges = &ll.ImatgesSeccions, refs = &ll.SeccionsNumIMG; break;
    case tTPTPanellImatges::Articles: imatges = &ll.ImatgesArticles, refs = &ll.ArticlesNumIMG; break;
    case tTPTPanellImatges::Venedors: imatges = &ll.ImatgesVenedors, refs = &ll.VenedorsNumIMG; break;
    case tTPTPanellImatges::MedCob: imatges = &ll.ImatgesMedCob, refs = &ll.MedCobNumIMG; break;
    }
    if (p.Index < 0 || p.Index >= imatges->size())
        return;
    if (!parFeta.Imatge.isNull()) {
        (*imatges)[p.Index] = parFeta.Imatge;
        return;
    }
    // No picture after all: the entries showing this one take the reference instead; an article
    // left with none takes its section's colours, and a section's colours reach its articles with none.
    const QString pendent = QString::number(p.Index + 1);
    for (int i = 0; i < refs->size(); ++i) {
        if ((*refs)[i] != pendent)
            continue;
        QString ref = parFeta.Referencia;
        if (p.Panell == tTPTPanellImatges::Articles && ref == QLatin1String("0")) {
            const int s = ll.ArticlesSeccio.value(i, -1);
            if (s >= 0 && ll.SeccionsNumIMG.value(s).startsWith(QLatin1Char('$')))
                ref = ll.SeccionsNumIMG[s];
        }
        (*refs)[i] = ref;
        if (p.Panell == tTPTPanellImatges::Seccions && ref.startsWith(QLatin1Char('$')))
            for (int a = 0; a < ll.ArticlesNumIMG.size(); ++a)
                if (ll.ArticlesSeccio.value(a, -1) == i && ll.ArticlesNumIMG[a] == QLatin1String("0"))
                    ll.ArticlesNumIMG[a] = ref;
    }
}

void CarregaDadesPanells(tZ72DadesDeThread& parContext, const tTPTParametresCarrega& parParametres,
                         tTPTLlistesPanells& parLlistes)
{
    CarregaLlistesPanells(parContext, parParametres, parLlistes);
    const tTPTEntornImatges entorn = EntornImatges();
    tTPTConnexionsAnnexos connexions{
        [&]() -> dal::Connection* { return EmpresaConnectada(&parContext) ? &parContext.ConnexioEmpresa() : nullptr; },
        [&] { return ConnexioAnnexos(parContext, QStringLiteral("ANEXOS")); }};
    connexions.Entorn = &entorn;
    const int n = int(parLlistes.ImatgesPendents.size());
    for (int k = 0; k < n; ++k) {
        if (parParametres.Progres)
            parParametres.Progres(k, n - 1);
        tTPTImatgeFeta feta = FesImatgePanell(parLlistes.ImatgesPendents[k], connexions);
        feta.Pendent = k;
        AplicaImatgePanell(parLlistes, feta);
        if (k % 50 == 49)
            QCoreApplication::processEvents();
    }
}

// --- The pictures' workers -----------------------------------------------------------------------

tTPTCarregadorImatges::tTPTCarregadorImatges(tZ72DadesDeThread& parContext, QList<tTPTImatgePendent> parPendents,
                                             std::function<void(const QList<tTPTImatgeFeta>&)> parRebuda, int parFils)
    : fPendents(std::move(parPendents)), fRebuda(std::move(parRebuda))
{
    // A connection belongs to its thread: each worker opens its own with the same parameters.
    if (EmpresaConnectada(&parContext))
        fParamsEmpresa = parContext.ConnexioEmpresa().Params();
    if (dal::Connection* c = ConnexioAnnexos(parContext, QStringLiteral("ANEXOS")))
        fParamsComuns = c->Params();
    fFils = parFils > 0 ? parFils : std::clamp(QThread::idealThreadCount(), 1, kTPTFilsImatges);
    // A worker for fewer than a few pictures is not worth its connections.
    fFils = std::max(1, std::min<int>(fFils, int(fPendents.size() + 15) / 16));
    fPreses.assign(size_t(fPendents.size()), 0);
    for (int k = 0; k < fPendents.size(); ++k)
        fPerLloc[int(fPendents[k].Panell)].insert(fPendents[k].Index, k);
}

tTPTCarregadorImatges::~tTPTCarregadorImatges()
{
    requestInterruption();
    wait();
}

void tTPTCarregadorImatges::Avanca(tTPTPanellImatges parPanell, const QList<int>& parIndexos)
{
    QMutexLocker l(&fMutexCua);
    const QHash<int, int>& llocs = fPerLloc[int(parPanell)];
    // Taken from the back: the first place asked is the first made.
    for (auto i = parIndexos.crbegin(); i != parIndexos.crend(); ++i) {
        const auto k = llocs.constFind(*i);
        if (k != llocs.constEnd() && !fPreses[size_t(*k)])
            fAvancades << *k;
    }
}

int tTPTCarregadorImatges::Seguent(bool& parAvancada)
{
    QMutexLocker l(&fMutexCua);
    parAvancada = true;
    while (!fAvancades.isEmpty()) {
        const int k = fAvancades.takeLast();
        if (!fPreses[size_t(k)]) {
            fPreses[size_t(k)] = 1;
            return k;
        }
    }
    parAvancada = false;
    for (; fSeguent < fPendents.size(); ++fSeguent)
        if (!fPreses[size_t(fSeguent)]) {
            fPreses[size_t(fSeguent)] = 1;
            return fSeguent++;
        }
    return -1;
}

void tTPTCarregadorImatges::Treballa()
{
    std::unique_ptr<dal::Connection> empresa, comuns;
    const auto obre = [](std::unique_ptr<dal::Connection>& c, const QStringList& params) -> dal::Connection* {
        if (params.isEmpty())
            return nullptr;
        if (!c) {
            c = std::make_unique<dal::Connection>();
            c->Params() = params;
            // Every read in one read-only transaction: a transaction started and committed for
            // each picture costs more than reading it (Firebird writes its header page each time).
            dal::TransactionOptions lectura;
            lectura.readOnly = true;
            if (c->Open())
                c->StartTransaction(lectura);
        }
        return c->Connected() ? c.get() : nullptr;
    };
    tTPTConnexionsAnnexos connexions{[&] { return obre(empresa, fParamsEmpresa); },
                                     [&] { return obre(comuns, fParamsComuns); }};
    connexions.Entorn = &fEntorn;
    // Each table's lookup prepared once for all this worker's pictures; gone before its connections.
    tZ72LectorFitxes lector(connexions.Empresa, connexions.Comuns);
    connexions.Lector = &lector;
    // One hand-over in the receiver's queue at a time, taking all that is made by then, and a few
    // milliseconds after the last one at the soonest: one for each picture cost the receiver a
    // wake-up and the worker an event, a tenth of the picture's own work. A picture asked for (a
    // button on the screen) is handed over at once, and a worker that ends hands over what is left.
    constexpr qint64 kMsEntreLliuraments = 10;
    const auto lliura = [this](bool parAra) {
        bool envia = false;
        {
            QMutexLocker l(&fMutex);
            if (!fLliuramentEnCua && !fFetes.isEmpty() &&
                (parAra || !fDesDelLliurament.isValid() || fDesDelLliurament.elapsed() >= kMsEntreLliuraments)) {
                fLliuramentEnCua = true;
                envia = true;
            }
        }
        if (envia)
            QMetaObject::invokeMethod(this, [this] { Lliura(); }, Qt::QueuedConnection);
    };
    bool avancada = false;
    for (int k = Seguent(avancada); k >= 0 && !isInterruptionRequested(); k = Seguent(avancada)) {
        tTPTImatgeFeta feta = FesImatgePanell(fPendents[k], connexions);
        feta.Pendent = k;
        {
            QMutexLocker l(&fMutex);
            fFetes << std::move(feta);
        }
        lliura(avancada);
    }
    lliura(true);
}

void tTPTCarregadorImatges::run()
{
    // This thread is one of the workers; the others run beside it at its priority and are waited
    // for before it ends, so that nothing is made once it is destroyed.
    // The cache's folders listed once for every worker, here rather than on the thread that shows
    // the panels.
    fEntorn = EntornImatges();
    std::vector<std::unique_ptr<QThread>> altres;
    for (int k = 1; k < fFils; ++k) {
        altres.emplace_back(QThread::create([this] { Treballa(); }));
        altres.back()->start(priority());
    }
    Treballa();
    for (auto& t : altres)
        t->wait();
}

void tTPTCarregadorImatges::Lliura()
{
    QList<tTPTImatgeFeta> fetes;
    {
        QMutexLocker l(&fMutex);
        fetes.swap(fFetes);
        fLliuramentEnCua = false;
        fDesDelLliurament.start();
    }
    if (!fetes.isEmpty() && fRebuda)
        fRebuda(fetes);
}
