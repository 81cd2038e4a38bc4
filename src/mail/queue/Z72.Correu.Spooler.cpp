#include "Z72.Correu.Spooler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <zip.h>

QString DonaDiaHoraEnvio(const QDateTime& parMoment)
{
    return parMoment.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString CalculaValorS_DIAHORAO(const QString& parDiaHora, const QString& parEstat)
{
    if (parDiaHora.isEmpty() || parEstat == QLatin1String("A") || parEstat == QLatin1String("@"))
        return parDiaHora;
    bool ok = false;
    qint64 valor = parDiaHora.trimmed().toLongLong(&ok);
    if (!ok)
        valor = 0;
    const QString complement = QString::number(99999999999999LL - valor);
    return complement.size() == 14 ? complement : QStringLiteral("99999999999999");
}

int TextIdEstatSpooler(const QString& parEstat)
{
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
        r += c;
        if (c == u'#')
            r += c;
    }
    return r;
}

QString NomEntradaAdjunt(int parComptador, const QString& parCaption, const QString& parNomEnvio)
{
    return QStringLiteral("ADJ%1#%2#%3")
        .arg(parComptador, 6, 10, QLatin1Char('0'))
        .arg(EscapaNomEntradaAdjunt(parCaption), EscapaNomEntradaAdjunt(parNomEnvio));
}

QString CreaFitxerTemporalCorreu()
{
    QTemporaryFile f(QDir::temp().filePath(QStringLiteral("Q8TMPXXXXXX")));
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

bool CodificaZIPEnvio(const QByteArray& parMissatgeRTF, bool parAmbMissatge, const tZ72ArrayOfAdjunts& parAdjunts,
                      QByteArray& parArxiu, QString* parError)
{
    parArxiu.clear();
    // The archive is made in memory: no file per message.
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
        zip_source_free(memoria);
        PosaError(parError, QStringLiteral("No se puede crear el archivo del mensaje"));
        return false;
    }
    // Kept past zip_close, which writes the archive into it.
    zip_source_keep(memoria);
    struct Allibera {
        zip_source_t* s;
        ~Allibera() { zip_source_free(s); }
    } allibera{memoria};
    // The sources read from buffers that must live until zip_close.
    QList<QByteArray> dades;
    const auto afegeix = [&](const QString& parNom, const QByteArray& parBytes) {
        dades.append(parBytes);
        const QByteArray& b = dades.last();
        zip_source_t* s = zip_source_buffer(z, b.constData(), zip_uint64_t(b.size()), 0);
        const QByteArray nom = parNom.toUtf8();
        if (!s || zip_file_add(z, nom.constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (s)
                zip_source_free(s);
            return false;
        }
        return true;
    };
    dades.reserve(1 + 64);
    bool ok = !parAmbMissatge || afegeix(QStringLiteral("MSG.RTF"), parMissatgeRTF);
    int comptador = 0;
    for (const tZ72Adjunt& a : parAdjunts) {
        for (const tZ72FitxerAdjunt& f : a.FitxersAdjunts) {
            ++comptador;
            if (!ok)
                break;
            if (f.NomOutlook.isEmpty())
                continue;
            QFile fitxer(f.NomDisc);
            if (!fitxer.open(QIODevice::ReadOnly)) {
                PosaError(parError, QStringLiteral("No se puede leer el fichero adjunto %1").arg(f.NomDisc));
                ok = false;
                break;
            }
            ok = afegeix(NomEntradaAdjunt(comptador, a.Nom, f.NomOutlook), fitxer.readAll());
        }
    }
    if (!ok) {
        zip_discard(z);
        if (parError && parError->isEmpty())
            *parError = QStringLiteral("No se puede crear el archivo del mensaje");
        return false;
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        PosaError(parError, QStringLiteral("No se puede crear el archivo del mensaje"));
        return false;
    }
    // An archive without entries is never written (libzip leaves nothing), as a file would not be.
    zip_stat_t st;
    zip_stat_init(&st);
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

bool DecodificaZIPEnvio(const QByteArray& parArxiu, tZ72LlistaAdjunts* parAdjunts, QByteArray& parMissatge,
                        QString* parError)
{
    parMissatge.clear();
    // Read from memory: the stored bytes need no file of their own.
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* memoria = zip_source_buffer_create(parArxiu.constData(), zip_uint64_t(parArxiu.size()), 0, &ze);
    zip_t* z = memoria ? zip_open_from_source(memoria, ZIP_RDONLY, &ze) : nullptr;
    zip_error_fini(&ze);
    if (!z) {
        if (memoria)
            zip_source_free(memoria);
        PosaError(parError, QStringLiteral("El mensaje guardado no es un archivo válido"));
        return false;
    }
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
    std::stable_sort(noms.begin(), noms.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });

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
    const auto tancaGrup = [&] {
        if (parAdjunts && !grup.isEmpty())
            parAdjunts->Add(caption, grup);
        grup.clear();
    };
    for (const auto& [nom, cru] : std::as_const(noms)) {
        if (!nom.left(3).startsWith(QLatin1String("ADJ")))
            continue;
        QString text = nom;
        text.replace(QLatin1String("##"), QString(QChar(1)));
        text.replace(u'#', QChar(2));
        text.replace(QChar(1), u'#');
        const QStringList camps = text.split(QChar(2));
        const QString nouCaption = camps.value(1);
        const QString nomEnvio = camps.value(2);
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
