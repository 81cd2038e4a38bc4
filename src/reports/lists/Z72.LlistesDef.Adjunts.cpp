/*
 * Helps the report preview with attachments and with page positions. AfegeixAdjuntsMissatge takes
 * the message number from the document's options, reads the stored zip archive from the database,
 * passes it through a temporary file to libzip and writes one entry to the caller's file. A step
 * that fails ends it with false. ExtreuNomFitxerAdjunt and ConverteixTwipsAPixels stand alone and
 * keep no state between calls.
 */
#include "Z72.LlistesDef.Adjunts.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.LlistesDef.Mestres.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>

#include <zip.h>

#include <algorithm>
#include <cmath>

// "(Fitxer adjunt : C:\docs\a.pdf)" leaves " C:\docs\a.pdf)" after the mark, then "C:\docs\a.pdf",
// and at last "a.pdf". A text with neither mark loses its first 15 characters instead, so a
// shorter one gives an empty name.
void ExtreuNomFitxerAdjunt(const QString& parText, QString& parNom)
{
    static const QString marca1 = QStringLiteral("(Fichero adjunto :");
    static const QString marca2 = QStringLiteral("(Fitxer adjunt :");
    QString resta;
    if (const qsizetype i = parText.indexOf(marca1); i >= 0)
        resta = parText.mid(i + marca1.size());
    else if (const qsizetype j = parText.indexOf(marca2); j >= 0)
        resta = parText.mid(j + marca2.size());
    else
        resta = parText.mid(15);
    resta = resta.trimmed().remove(QLatin1Char(')'));
    // The last separator of either kind counts, so paths written with "/" and with "\" are both
    // cut to the file name.
    const qsizetype barra = std::max(resta.lastIndexOf(QLatin1Char('/')), resta.lastIndexOf(QLatin1Char('\\')));
    if (barra >= 0)
        resta = resta.mid(barra + 1);
    parNom = resta.trimmed();
}

namespace {

// "S", "TRUE" and "1" count as true, in either case and with blanks around them; any other text,
// the empty one included, is false.
bool Veritat(const QVariant& v)
{
    const QString t = v.toString().trimmed().toUpper();
    return t == QLatin1String("S") || t == QLatin1String("TRUE") || t == QLatin1String("1") || (v.typeId() == QMetaType::Bool && v.toBool());
}

}  // namespace

bool AfegeixAdjuntsMissatge(tLLDocument* parDocument, int parNumAdjunt, const QString& parNomFitxer,
                            const QString& parFitxerDesti)
{
    if (parDocument == nullptr || !parDocument->Opcions.ExisteixOpcio(QStringLiteral("S_ID")) || !ExisteixGLOB())
        return false;
    tZ72DadesDeThread* t = parDocument->ThreadZ72Ptr ? parDocument->ThreadZ72Ptr : GLOB().ThreadPrincipal.get();
    if (t == nullptr)
        return false;
    const QString producte = GLOB().Programa();
    // The contact-note table is read only when the program is one of these two and "EsCRM" is
    // present and true; otherwise the message spooler is. "S_ID" is the key in both queries.
    const bool crm = (producte == QLatin1String("PADURE") || producte == QLatin1String("FYRMOLA"))
                     && parDocument->Opcions.ExisteixOpcio(QStringLiteral("EsCRM"))
                     && Veritat(parDocument->Opcions.fBuscaValorOpcio(QStringLiteral("EsCRM")));
    dal::Connection* c = nullptr;
    QString sql;
    if (crm) {
        c = &t->ConnexioEmpresa();
        sql = QStringLiteral("SELECT X_DETALLE AS ADJUNTO FROM KDCRM WHERE (X_NUMERO=:pS_ID)");
    } else {
        // The correspondence database is opened on demand; whether that worked is tested below,
        // together with the company's connection.
        if (!t->ConnexioCorrespondencia().Connected())
            t->ObraBDCorrespondencia();
        c = &t->ConnexioCorrespondencia();
        sql = QStringLiteral("SELECT S_MENSAJE AS ADJUNTO FROM SPOOLER WHERE (S_ID=:pS_ID)");
    }
    if (!c->Connected())
        return false;
    QByteArray arxiu;
    {
        dal::Query q(*c, sql);
        q.SetParam(QStringLiteral("pS_ID"), parDocument->Opcions.fBuscaValorOpcio(QStringLiteral("S_ID")));
        if (!q.Open() || q.Eof())
            return false;
        arxiu = q.Value(0).toByteArray();
    }
    // The stored archive through a private temporary file, deleted in every case.
    const QString temporal = CreaFitxerTemporalPrivat();
    if (temporal.isEmpty())
        return false;
    // Declared once the file exists, so each return from here on deletes it. On the last path
    // zip_discard runs first, and the archive is already closed when the file goes.
    struct Esborra {
        QString f;
        ~Esborra() { QFile::remove(f); }
    } esborra{temporal};
    {
        // The inner block closes the file, and so flushes it, before libzip opens it by name.
        QFile f(temporal);
        if (!f.open(QIODevice::WriteOnly) || f.write(arxiu) != arxiu.size())
            return false;
    }
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(temporal).constData(), ZIP_RDONLY, &err);
    if (z == nullptr)
        return false;
    QStringList noms;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* nom = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            noms << QString::fromUtf8(nom);
    noms.sort();
    // Attachment 3 named "a.pdf" is looked for as "ADJ000003#a.pdf#a.pdf": the number padded to
    // six digits and the name twice. The match must be exact.
    const QString buscat = QStringLiteral("ADJ") + QString::number(parNumAdjunt).rightJustified(6, QLatin1Char('0'))
                           + QLatin1Char('#') + parNomFitxer + QLatin1Char('#') + parNomFitxer;
    bool ok = false;
    if (noms.contains(buscat)) {
        zip_stat_t st;
        const QByteArray nomZip = buscat.toUtf8();
        // The size must be known and at most 512 MiB before a buffer of that size is allocated.
        if (zip_stat(z, nomZip.constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size <= 512u * 1024u * 1024u) {
            if (zip_file_t* zf = zip_fopen(z, nomZip.constData(), 0)) {
                QByteArray dades(qsizetype(st.size), Qt::Uninitialized);
                // A short read counts as a failure, and the destination is then not opened at all.
                const bool llegit = zip_fread(zf, dades.data(), st.size) == zip_int64_t(st.size);
                zip_fclose(zf);
                if (llegit) {
                    // QSaveFile replaces the destination only on commit, so a failed write leaves
                    // a file already there as it was.
                    QSaveFile desti(parFitxerDesti);
                    ok = desti.open(QIODevice::WriteOnly) && desti.write(dades) == dades.size() && desti.commit();
                }
            }
        }
    }
    // Reached whether or not the entry was found; it frees the archive without writing anything
    // back.
    zip_discard(z);
    return ok;
}

// Rounds twice, first to whole twips and then to pixels. At 96 dots an inch, 1 cm is 566.9 twips,
// taken as 567, which makes 37.8 and so 38 pixels. 96 is also used when there is no screen.
QPoint ConverteixTwipsAPixels(double parXCm, double parYCm)
{
    const int twipsX = int(std::lround(parXCm * 1440.0 / 2.54));
    const int twipsY = int(std::lround(parYCm * 1440.0 / 2.54));
    double dpiX = 96, dpiY = 96;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        dpiX = s->logicalDotsPerInchX();
        dpiY = s->logicalDotsPerInchY();
    }
    return QPoint(int(std::lround(twipsX * dpiX / 1440.0)), int(std::lround(twipsY * dpiY / 1440.0)));
}
