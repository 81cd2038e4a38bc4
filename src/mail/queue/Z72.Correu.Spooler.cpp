/*
 * Packs a message and its attached files into one zip held in memory, unpacks it again, and
 * derives the text keys that order the queue rows. Packing first collects named entries, then
 * writes them with a small zip writer over zlib, or through libzip when the entry count or
 * estimated size is too large. Unpacking reads through libzip, sorts the entries by name and
 * rebuilds captions and send names from the entry names alone, so building and parsing those names
 * must change together. Extracted files are handed to the caller's list.
 */
#include "Z72.Correu.Spooler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QDateTime>

#include <algorithm>
#include <zip.h>
#include <zlib.h>

QString DonaDiaHoraEnvio(const QDateTime& parMoment)
{
    return parMoment.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString CalculaValorS_DIAHORAO(const QString& parDiaHora, const QString& parEstat)
{
    // Waiting and running rows keep the plain key, so in ascending order the oldest comes first;
    // the other states get the complement, newest first.
    if (parDiaHora.isEmpty() || parEstat == QLatin1String("A") || parEstat == QLatin1String("@"))
        return parDiaHora;
    bool ok = false;
    qint64 valor = parDiaHora.trimmed().toLongLong(&ok);
    if (!ok)
        valor = 0;
    // "20240131120000" gives "79759868879999". Text that is not a number counts as 0 and gives 14
    // nines; the size test keeps every result 14 digits long, so that text order equals number
    // order.
    const QString complement = QString::number(99999999999999LL - valor);
    return complement.size() == 14 ? complement : QStringLiteral("99999999999999");
}

int TextIdEstatSpooler(const QString& parEstat)
{
    // These ids differ from those of TextIdEstatReixa, and the letter is looked up untrimmed: a
    // padded state gives 0.
    static const QHash<QString, int> ids{{QStringLiteral("A"), 1361}, {QStringLiteral("@"), 1360},
                                         {QStringLiteral("S"), 1362}, {QStringLiteral("O"), 1366},
                                         {QStringLiteral("Z"), 1363}, {QStringLiteral("N"), 1364},
                                         {QStringLiteral("M"), 1365}};
    return ids.value(parEstat, 0);
}

QString EscapaNomEntradaAdjunt(const QString& parText)
{
    QString r;
    for (const QChar c : parText) {
        if (QStringLiteral("*+/:<>?\\|").contains(c))
            continue;
        // "a#b*" becomes "a##b": doubling tells a "#" of the text from the single "#" between the
        // parts.
        r += c;
        if (c == u'#')
            r += c;
    }
    return r;
}

QString NomEntradaAdjunt(int parComptador, const QString& parCaption, const QString& parNomEnvio)
{
    // File 3 of caption "Doc#1" sent as "a.pdf" gives "ADJ000003#Doc##1#a.pdf". The zero padding
    // makes name order follow the counter. The two texts go in with one arg call, so a "%3" inside
    // a caption is not taken for a placeholder.
    return QStringLiteral("ADJ%1#%2#%3")
        .arg(parComptador, 6, 10, QLatin1Char('0'))
        .arg(EscapaNomEntradaAdjunt(parCaption), EscapaNomEntradaAdjunt(parNomEnvio));
}

QString CreaFitxerTemporalCorreu()
{
    QTemporaryFile f(QDir::temp().filePath(QStringLiteral("Q8TMPXXXXXX")));
    // The file must outlive this object, which only reserves the name and closes it; whoever
    // receives the name deletes the file.
    f.setAutoRemove(false);
    if (!f.open())
        return QString();
    return f.fileName();
}

namespace {

void PosaError(QString* parError, const QString& parText)
{
    if (parError)
        *parError = parText;
}

// Takes the raw stored name, since a converted one might not match the entry. A short read is a
// failure, and parDades may then hold partial bytes.
bool LlegeixEntrada(zip_t* parZip, const char* parNom, QByteArray& parDades)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(parZip, parNom, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    zip_file_t* f = zip_fopen(parZip, parNom, ZIP_FL_ENC_RAW);
    if (!f)
        return false;
    parDades.resize(qsizetype(st.size));
    const zip_int64_t llegit = zip_fread(f, parDades.data(), st.size);
    zip_fclose(f);
    return llegit == zip_int64_t(st.size);
}

}  // namespace

namespace {

struct EntradaZIP {
    QString nom;
    QByteArray dades;
};

// Through libzip: archives past the sizes of the plain format (an entry of 2 GB or more, 65,535
// entries or more).
bool EscriuZIPLibzip(const QList<EntradaZIP>& parEntrades, QByteArray& parArxiu, QString* parError)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* memoria = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!memoria) {
        zip_error_fini(&ze);
        PosaError(parError, QStringLiteral("No se puede crear el archivo del mensaje"));
        return false;
    }
    zip_t* z = zip_open_from_source(memoria, ZIP_TRUNCATE, &ze);
    zip_error_fini(&ze);
    if (!z) {
        // Only a successful open takes over the source, so here it is still ours to free.
        zip_source_free(memoria);
        PosaError(parError, QStringLiteral("No se puede crear el archivo del mensaje"));
        return false;
    }
    // Kept past zip_close, which writes the archive into it.
    zip_source_keep(memoria);
    // Drops the extra reference on each return below, whether the archive was written or not.
    struct Allibera {
        zip_source_t* s;
        ~Allibera() { zip_source_free(s); }
    } allibera{memoria};
    for (const EntradaZIP& e : parEntrades) {
        // The bytes are not copied: libzip reads them during zip_close, so parEntrades must stay
        // unchanged until then.
        zip_source_t* s = zip_source_buffer(z, e.dades.constData(), zip_uint64_t(e.dades.size()), 0);
        const QByteArray nom = e.nom.toUtf8();
        if (!s || zip_file_add(z, nom.constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add owns the source only when it succeeds.
            if (s)
                zip_source_free(s);
            zip_discard(z);
            PosaError(parError, QStringLiteral("No se puede crear el archivo del mensaje"));
            return false;
        }
    }
    if (zip_close(z) != 0) {
        // A failed zip_close leaves the archive open, so it has to be discarded as well.
        zip_discard(z);
        PosaError(parError, QStringLiteral("No se puede crear el archivo del mensaje"));
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // The finished archive is read back from the same source; a size of 0 counts as a failure.
    if (zip_source_stat(memoria, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size == 0 ||
        zip_source_open(memoria) != 0) {
        PosaError(parError, QStringLiteral("No se puede leer el archivo del mensaje"));
        return false;
    }
    parArxiu.resize(qsizetype(st.size));
    const zip_int64_t llegit = zip_source_read(memoria, parArxiu.data(), st.size);
    zip_source_close(memoria);
    if (llegit != zip_int64_t(st.size)) {
        parArxiu.clear();
        PosaError(parError, QStringLiteral("No se puede leer el archivo del mensaje"));
        return false;
    }
    return true;
}

// Low byte first, as zip requires; bits above the 16th are dropped.
void Posa16(QByteArray& parB, quint32 parV)
{
    parB.append(char(parV & 0xFF));
    parB.append(char((parV >> 8) & 0xFF));
}

// 0x04034b50 comes out as the bytes 50 4B 03 04, the "PK" mark of a local header.
void Posa32(QByteArray& parB, quint32 parV)
{
    Posa16(parB, parV & 0xFFFF);
    Posa16(parB, parV >> 16);
}

// Raw deflate of one entry through a stream the thread keeps (reset for each entry, never made
// again): the tables of a new stream cost more than compressing a message's few kilobytes.
bool Comprimeix(const QByteArray& parDades, QByteArray& parSortida)
{
    struct Flux {
        z_stream z{};
        bool ok = false;
        // The negative window size asks for raw deflate: a zip entry has no zlib header or
        // checksum. If this fails, ok stays false and each later call in the thread fails too.
        Flux() { ok = deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 6, Z_DEFAULT_STRATEGY) == Z_OK; }
        ~Flux()
        {
            if (ok)
                deflateEnd(&z);
        }
    };
    thread_local Flux f;
    if (!f.ok || deflateReset(&f.z) != Z_OK)
        return false;
    // deflateBound gives the worst case, so one deflate call with Z_FINISH must reach the end; any
    // other answer is an error.
    parSortida.resize(qsizetype(deflateBound(&f.z, uLong(parDades.size()))));
    f.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(parDades.constData()));
    // The casts to uInt hold because CodificaZIPEnvio sends larger messages to libzip.
    f.z.avail_in = uInt(parDades.size());
    f.z.next_out = reinterpret_cast<Bytef*>(parSortida.data());
    f.z.avail_out = uInt(parSortida.size());
    if (deflate(&f.z, Z_FINISH) != Z_STREAM_END)
        return false;
    parSortida.resize(qsizetype(f.z.total_out));
    return true;
}

// The plain ZIP format written at once: each entry deflated (or stored, when deflate does not
// make it smaller), its local header, then the central directory and its end record.
bool EscriuZIP(const QList<EntradaZIP>& parEntrades, QByteArray& parArxiu)
{
    const QDateTime ara = QDateTime::currentDateTime();
    const QDate d = ara.date();
    const QTime t = ara.time();
    // DOS time in steps of two seconds: 13:45:30 gives 26624 + 1440 + 15 = 28079.
    const quint32 hora = quint32((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    // Years count from 1980, earlier ones being raised to it: 5 March 2024 gives 22528 + 96 + 5 =
    // 22629.
    const quint32 data = quint32(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
    QByteArray directori;
    QByteArray comprimit;
    for (const EntradaZIP& e : parEntrades) {
        const QByteArray nom = e.nom.toUtf8();
        // Plain ASCII names need no mark; with other bytes, flag 0x0800 tells readers that the
        // name is UTF-8.
        const bool utf8 = std::any_of(nom.cbegin(), nom.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        const quint32 crc = quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(e.dades.constData()), uInt(e.dades.size())));
        if (!Comprimeix(e.dades, comprimit))
            return false;
        // An empty entry is stored too, as deflate turns 0 bytes into 2.
        const bool guardat = comprimit.size() >= e.dades.size();
        const QByteArray& dades = guardat ? e.dades : comprimit;
        // Taken before the local header is written, because the directory must point at that
        // header. Offsets count from the start of parArxiu, so it must arrive empty.
        const quint32 posicio = quint32(parArxiu.size());
        // The run of fields that the local header and the directory record share in the same
        // order. The checksum and the last size are those of the uncompressed data.
        const auto capcalera = [&](QByteArray& parB) {
            Posa16(parB, 20);  // version needed to extract
            Posa16(parB, utf8 ? 0x0800 : 0);
            Posa16(parB, guardat ? 0 : 8);
            Posa16(parB, hora);
            Posa16(parB, data);
            Posa32(parB, crc);
            Posa32(parB, quint32(dades.size()));
            Posa32(parB, quint32(e.dades.size()));
            Posa16(parB, quint32(nom.size()));
            Posa16(parB, 0);  // extra field
        };
        Posa32(parArxiu, 0x04034b50);
        capcalera(parArxiu);
        parArxiu.append(nom);
        parArxiu.append(dades);
        Posa32(directori, 0x02014b50);
        Posa16(directori, 20);  // made by
        capcalera(directori);
        Posa16(directori, 0);  // comment
        Posa16(directori, 0);  // disk
        Posa16(directori, 0);  // internal attributes
        Posa32(directori, 0);  // external attributes
        Posa32(directori, posicio);
        directori.append(nom);
    }
    const quint32 inici = quint32(parArxiu.size());
    parArxiu.append(directori);
    Posa32(parArxiu, 0x06054b50);
    Posa16(parArxiu, 0);
    Posa16(parArxiu, 0);
    // The count goes in twice, for this disk and for the whole archive, in 16 bits each.
    Posa16(parArxiu, quint32(parEntrades.size()));
    Posa16(parArxiu, quint32(parEntrades.size()));
    Posa32(parArxiu, quint32(directori.size()));
    Posa32(parArxiu, inici);
    Posa16(parArxiu, 0);  // comment
    return true;
}

}  // namespace

bool CodificaZIPEnvio(const QByteArray& parMissatgeRTF, bool parAmbMissatge, const tZ72ArrayOfAdjunts& parAdjunts,
                      QByteArray& parArxiu, QString* parError)
{
    parArxiu.clear();
    // The archive is made in memory: no file per message. An entry of a name already added
    // takes that entry's place.
    QList<EntradaZIP> entrades;
    const auto afegeix = [&](const QString& parNom, const QByteArray& parDades) {
        for (EntradaZIP& e : entrades)
            if (e.nom == parNom) {
                e.dades = parDades;
                return;
            }
        entrades.append({parNom, parDades});
    };
    if (parAmbMissatge)
        afegeix(QStringLiteral("MSG.RTF"), parMissatgeRTF);
    int comptador = 0;
    for (const tZ72Adjunt& a : parAdjunts) {
        for (const tZ72FitxerAdjunt& f : a.FitxersAdjunts) {
            // Counted before the test below: if the second of three files has no send name, the
            // entries are numbered 1 and 3.
            ++comptador;
            if (f.NomOutlook.isEmpty())
                continue;
            QFile fitxer(f.NomDisc);
            if (!fitxer.open(QIODevice::ReadOnly)) {
                PosaError(parError, QStringLiteral("No se puede leer el fichero adjunto %1").arg(f.NomDisc));
                return false;
            }
            afegeix(NomEntradaAdjunt(comptador, a.Nom, f.NomOutlook), fitxer.readAll());
        }
    }
    // An archive without entries is never written, as a file would not be.
    if (entrades.isEmpty()) {
        PosaError(parError, QStringLiteral("No se puede leer el archivo del mensaje"));
        return false;
    }
    // An estimate: the uncompressed bytes, an allowance for the name, which is written twice, and
    // 128 for the fixed headers of 30 and 46 bytes. The 2 GB limit leaves ample room in the 32-bit
    // sizes and offsets.
    qint64 total = 0;
    for (const EntradaZIP& e : std::as_const(entrades))
        total += e.dades.size() + e.nom.size() * 4 + 128;
    if (entrades.size() >= 0xFFFF || total >= 0x7FFFFFFF)
        return EscriuZIPLibzip(entrades, parArxiu, parError);
    if (!EscriuZIP(entrades, parArxiu)) {
        // The writer may have stopped halfway, so its partial output is dropped.
        parArxiu.clear();
        PosaError(parError, QStringLiteral("No se puede crear el archivo del mensaje"));
        return false;
    }
    return true;
}

bool DecodificaZIPEnvio(const QByteArray& parArxiu, tZ72LlistaAdjunts* parAdjunts, QByteArray& parMissatge,
                        QString* parError)
{
    parMissatge.clear();
    // Read from memory: the stored bytes need no file of their own.
    zip_error_t ze;
    zip_error_init(&ze);
    // libzip reads straight from parArxiu without a copy, so the array must stay unchanged while z
    // is open.
    zip_source_t* memoria = zip_source_buffer_create(parArxiu.constData(), zip_uint64_t(parArxiu.size()), 0, &ze);
    zip_t* z = memoria ? zip_open_from_source(memoria, ZIP_RDONLY, &ze) : nullptr;
    zip_error_fini(&ze);
    if (!z) {
        if (memoria)
            zip_source_free(memoria);
        PosaError(parError, QStringLiteral("El mensaje guardado no es un archivo válido"));
        return false;
    }
    // Nothing is written, so the archive is discarded rather than closed, on every return from
    // here on.
    struct Tanca {
        zip_t* z;
        ~Tanca() { zip_discard(z); }
    } tanca{z};

    // Names as stored (raw bytes, to find the entry again) and as read.
    QList<std::pair<QString, QByteArray>> noms;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* cru = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_RAW)) {
            const char* text = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            noms.append({QString::fromUtf8(text ? text : cru), QByteArray(cru)});
        }
    // With the padded counter this restores the packing order, whatever the order in the archive,
    // and brings the files of one attachment together for the grouping below.
    std::stable_sort(noms.begin(), noms.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });

    // The match is case-sensitive and the first one wins; without such an entry the message stays
    // empty and that is no error.
    for (const auto& [nom, cru] : std::as_const(noms))
        if (nom == QLatin1String("MSG.RTF")) {
            if (!LlegeixEntrada(z, cru.constData(), parMissatge)) {
                PosaError(parError, QStringLiteral("No se puede leer el texto del mensaje"));
                return false;
            }
            break;
        }

    QString caption;
    tZ72FitxersAdjunts grup;
    // Hands the files gathered so far to the list. It also runs before the error returns, so that
    // files already extracted get an owner; after a failure the list may therefore hold some
    // attachments.
    const auto tancaGrup = [&] {
        if (parAdjunts && !grup.isEmpty())
            parAdjunts->Add(caption, grup);
        grup.clear();
    };
    for (const auto& [nom, cru] : std::as_const(noms)) {
        if (!nom.left(3).startsWith(QLatin1String("ADJ")))
            continue;
        QString text = nom;
        // Doubled "#" are hidden as character 1, single ones become the separator 2, then the
        // hidden ones return: "ADJ000003#Doc##1#a.pdf" splits into "ADJ000003", "Doc#1" and
        // "a.pdf".
        text.replace(QLatin1String("##"), QString(QChar(1)));
        text.replace(u'#', QChar(2));
        text.replace(QChar(1), u'#');
        const QStringList camps = text.split(QChar(2));
        const QString nouCaption = camps.value(1);
        const QString nomEnvio = camps.value(2);
        // Only a change of caption starts a new attachment, so neighbours with equal captions come
        // back as one.
        if (nouCaption != caption) {
            tancaGrup();
            caption = nouCaption;
        }
        if (!parAdjunts)
            continue;
        QByteArray dades;
        if (!LlegeixEntrada(z, cru.constData(), dades)) {
            PosaError(parError, QStringLiteral("No se puede leer el adjunto %1").arg(nomEnvio));
            tancaGrup();
            return false;
        }
        // The entry goes to a file of our own; its name is only ever the name it is sent with.
        const QString desti = CreaFitxerTemporalCorreu();
        QFile f(desti);
        if (desti.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(dades) != dades.size()) {
            if (!desti.isEmpty())
                QFile::remove(desti);
            PosaError(parError, QStringLiteral("No se puede extraer el adjunto %1").arg(nomEnvio));
            tancaGrup();
            return false;
        }
        grup.append({desti, true, nomEnvio});
    }
    tancaGrup();
    return true;
}
