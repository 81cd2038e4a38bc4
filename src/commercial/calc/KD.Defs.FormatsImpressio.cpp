/*
 * Finds, lists and reads the print formats of documents, which come either from a zip archive of
 * masters or from the DOCUMENTOS table. A short code links the two: M plus four group letters and
 * a number for a master, F plus four group letters and a name for a stored format. The listing
 * functions build parallel lists of titles and codes, and ComposaNomFormat filters them for one
 * group and joins them into option strings. The user's chosen code is read back from the thread's
 * user values to preselect a format or to resolve its report name. A separate query supplies the
 * first or last invoice date of a series.
 */
#include "KD.Defs.FormatsImpressio.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.ArxiuMasters.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <algorithm>

namespace {

QString L(const char* text) { return QString::fromLatin1(text); }

// These three give an empty text when there is no global object, so the callers need no check of
// their own.
QString Programa2() { return ExisteixGLOB() ? GLOB().Programa2() : QString(); }
QString Programa2B() { return ExisteixGLOB() ? GLOB().Programa2B() : QString(); }
QString Programa() { return ExisteixGLOB() ? GLOB().Programa() : QString(); }

// An archive read whole into memory and opened read-only; nothing of it touches the disk.
class ArxiuEnMemoria {
public:
    explicit ArxiuEnMemoria(const QString& ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return;
        fDades = f.readAll();
        zip_error_t error;
        zip_error_init(&error);
        // The 0 tells libzip not to free the buffer, and it does not copy it either. fDades must
        // therefore stay unchanged for as long as fZip is open.
        zip_source_t* font = zip_source_buffer_create(fDades.constData(), zip_uint64_t(fDades.size()), 0, &error);
        if (font != nullptr) {
            fZip = zip_open_from_source(font, ZIP_RDONLY, &error);
            // zip_open_from_source takes over the source only when it succeeds; after a failure it
            // must be freed here.
            if (fZip == nullptr)
                zip_source_free(font);
        }
        zip_error_fini(&error);
    }
    ~ArxiuEnMemoria()
    {
        // Runs before the members are destroyed, so the buffer still exists while the archive is
        // closed.
        if (fZip != nullptr)
            zip_discard(fZip);
    }
    // A copy would close the same archive twice.
    ArxiuEnMemoria(const ArxiuEnMemoria&) = delete;
    ArxiuEnMemoria& operator=(const ArxiuEnMemoria&) = delete;

    zip_t* Zip() const { return fZip; }

private:
    QByteArray fDades;
    zip_t* fZip = nullptr;
};

// The description base of a group (first of the two groups).
int BaseDescripcio(const QString& grup, const QString& nom)
{
    const QString g = grup.toUpper();
    if (g == QLatin1String("KDPARX") || g == QLatin1String("KDPARP"))
        return 11014;
    if (g == QLatin1String("KDCBIR"))
        return 11015;
    if (g.startsWith(QLatin1String("KDELA")))
        return nom.right(2) == QLatin1String("01") ? 11057 : 11058;
    if (g == QLatin1String("KDVETK"))
        return 11053;
    if (g == QLatin1String("KDTPMC"))
        return 11060;
    if (g == QLatin1String("KDTPVX") || g == QLatin1String("KDTPVZ"))
        return 11063;
    return 11000;
}

// A group is generic when it has no block of its own and falls to 11000.
bool EsGrupGeneric(const QString& grup) { return BaseDescripcio(grup, QString()) == 11000 && !grup.toUpper().startsWith(QLatin1String("KDELA")); }

// Skips the two leading letters: KDCBIR gives CBIR, the part used in format codes and user keys.
QString LletresGrup(const QString& grup) { return grup.mid(2, 4); }

}  // namespace

QString RutaArxiuMasters() { return RutaArxiuMastersInstallacio(Programa2B()); }

QStringList NomsFormatsArxiu(const QString& parRutaArxiu, const QString& parGrup)
{
    QStringList noms;
    const ArxiuEnMemoria arxiu(parRutaArxiu);
    // An empty group is refused because every name starts with an empty text, which would list the
    // whole archive.
    if (arxiu.Zip() == nullptr || parGrup.isEmpty())
        return noms;
    const QString grup = parGrup.toUpper();
    const zip_int64_t n = zip_get_num_entries(arxiu.Zip(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nomEntrada = zip_get_name(arxiu.Zip(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (nomEntrada == nullptr)
            continue;
        const QString nom = QString::fromUtf8(nomEntrada).toUpper();
        // Names are compared in upper case, and entries inside folders are ignored.
        if (nom.contains(u'/') || nom.contains(u'\\') || !nom.startsWith(grup) || !nom.endsWith(QLatin1String(".DOCIFR")))
            continue;
        // Removes the seven characters of ".DOCIFR". Entries that differ only in case end up as
        // one name.
        const QString base = nom.left(nom.size() - 7);
        if (!noms.contains(base))
            noms << base;
    }
    noms.sort();
    return noms;
}

bool LlegeixFormatArxiu(const QString& parRutaArxiu, const QString& parNom, QByteArray& parContingut)
{
    parContingut.clear();
    const ArxiuEnMemoria arxiu(parRutaArxiu);
    if (arxiu.Zip() == nullptr)
        return false;
    const QString buscat = parNom.toUpper() + L(".DOCIFR");
    const zip_int64_t n = zip_get_num_entries(arxiu.Zip(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nomEntrada = zip_get_name(arxiu.Zip(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (nomEntrada == nullptr || QString::fromUtf8(nomEntrada).toUpper() != buscat)
            continue;
        zip_stat_t st;
        // Both sizes are needed for the check below, and libzip fills them in only when these
        // flags are set.
        if (zip_stat_index(arxiu.Zip(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || !(st.valid & ZIP_STAT_COMP_SIZE))
            return false;
        QString motiu;
        // This has to come before the resize, so that memory is reserved only for a declared size
        // that was accepted.
        if (!EntradaArxiuAcceptable(QString::fromUtf8(nomEntrada), st.size, st.comp_size, motiu)) {
            qWarning("%s", qPrintable(QStringLiteral("No se usa el archivo de formatos %1: %2.").arg(parRutaArxiu, motiu)));
            return false;
        }
        zip_file_t* f = zip_fopen_index(arxiu.Zip(), zip_uint64_t(i), 0);
        if (f == nullptr)
            return false;
        parContingut.resize(qsizetype(st.size));
        const zip_int64_t llegits = zip_fread(f, parContingut.data(), st.size);
        zip_fclose(f);
        // A short read counts as failure, and parContingut then has no usable content; callers
        // must look at the result first.
        return llegits == zip_int64_t(st.size);
    }
    return false;
}

void BuscaFormatDocument(tZ72DadesDeThread* parThread, const QString& parClauFormat, const QString& parNomDefecte,
                         QString& parNomInforme, const QString& parClauImpressora, int& parImpressora,
                         const QString& parClauSafata, int& parSafata)
{
    // Fixed-width columns come back padded with blanks.
    parNomInforme = parThread != nullptr ? parThread->ValorUSU(parClauFormat).toString().trimmed() : QString();
    if (!parClauImpressora.isEmpty()) {
        const int i = parThread != nullptr ? TextAEnter(parThread->ValorUSU(parClauImpressora).toString()) : 0;
        // Anything but 2 or 3 means printer 1. With an empty key the caller's value is left as it
        // was, and the same holds for the tray.
        parImpressora = i == 2 || i == 3 ? i : 1;
    }
    if (!parClauSafata.isEmpty())
        parSafata = parThread != nullptr ? TextAEnter(parThread->ValorUSU(parClauSafata).toString()) : 0;
    bool trobat = false;
    if (!parNomInforme.trimmed().isEmpty()) {
        if (parNomInforme.startsWith(u'M', Qt::CaseInsensitive)) {
            // MCBIR01 becomes the value of Programa2() followed by CBIR01, without looking in the
            // archive.
            parNomInforme = Programa2() + parNomInforme.mid(1);
            trobat = true;
        } else if (parThread != nullptr && parThread->ConnexioComuLlistats() != nullptr) {
            // The code splits into one letter, four group letters and the name: FCBIRABC looks for
            // name ABC in the group ending in _FMT_CBIR. If the row is missing or the query fails,
            // the default name is used.
            const QString grup = Programa2() + L("_FMT_") + parNomInforme.mid(1, 4);
            const QString nom = parNomInforme.mid(5);
            dal::Query q(*parThread->ConnexioComuLlistats(),
                         L("SELECT D_GRUPO FROM DOCUMENTOS WHERE (D_GRUPO=:GRUPO) AND (D_NOMBRE=:NOMBRE)"));
            q.SetParam(L("GRUPO"), grup);
            q.SetParam(L("NOMBRE"), nom);
            if (q.Open() && !q.Eof()) {
                parNomInforme = grup + nom;
                trobat = true;
            }
        }
    }
    if (!trobat)
        parNomInforme = parNomDefecte;
}

void LlistaFormatsMaster(QStringList& parNoms, QStringList& parCodis, const QString& parGrups)
{
    // Only the first two groups count; further ones are ignored.
    const QStringList grups = parGrups.split(u',', Qt::SkipEmptyParts).mid(0, 2);
    if (grups.isEmpty())
        return;
    const QString ruta = RutaArxiuMasters();
    QStringList noms;
    for (const QString& g : grups)
        for (const QString& n : NomsFormatsArxiu(ruta, g.trimmed()))
            if (!noms.contains(n))
                noms << n;
    noms.sort();
    const QString primer = grups.value(0).trimmed().toUpper();
    const QString segon = grups.value(1).trimmed().toUpper();
    const QString lletraPrograma = Programa2B().left(1);
    for (const QString& nom : noms) {
        int base = BaseDescripcio(primer, nom);
        QString grupDelNom = nom.startsWith(primer) ? primer : segon;
        // With a generic first group, names of the second are accepted only for KDVTCA and KDVTCF,
        // which have their own block of texts. Otherwise both groups share the block of the first.
        if (EsGrupGeneric(primer)) {
            if (Programa() == QLatin1String("QUORVA") && nom == primer + L("10"))
                continue;
            if (nom.startsWith(primer))
                base = 11000;
            else if (!segon.isEmpty() && nom.startsWith(segon)
                     && (segon == QLatin1String("KDVTCA") || segon == QLatin1String("KDVTCF")))
                base = 11064;
            else
                continue;
        }
        QString descripcio;
        const auto textos = DonaTextSource(0);
        // The scan stops at the first empty text, so the descriptions of a block must be
        // consecutive.
        for (int t = base; textos && t < base + 1000; ++t) {
            // Up to the first missing text of the program language.
            const QString text = textos->LlegeixTextiHint(t).section(u'|', 0, 0);
            if (text.isEmpty())
                break;
            // A text such as "03ABC Factura" holds the format number in its first two characters,
            // the program letters in the next three and the title from the seventh on.
            if (text.left(2) == nom.right(2)) {
                descripcio = text;
                break;
            }
        }
        // A format without a description, or whose letters do not include that of this program, is
        // not offered.
        if (descripcio.isEmpty() || lletraPrograma.isEmpty() || !descripcio.mid(2, 3).contains(lletraPrograma))
            continue;
        parNoms << L("Master ") + descripcio.mid(6);
        // The letters come from the group the name belongs to: KDCBIR03 gives MCBIR03.
        parCodis << L("M") + LletresGrup(grupDelNom) + nom.right(2);
    }
}

void LlistaFormatsGrup(QStringList& parNoms, QStringList& parCodis, const QString& parGrups, QStringList& parCache,
                       tZ72DadesDeThread* parThread)
{
    LlistaFormatsMaster(parNoms, parCodis, parGrups);
    // The cache holds the stored formats of all groups, so a caller that keeps it avoids repeating
    // the query. When nothing was found it stays empty, and the next call asks again.
    if (parCache.isEmpty() && parThread != nullptr && parThread->ConnexioComuLlistats() != nullptr) {
        dal::Query q(*parThread->ConnexioComuLlistats(),
                     L("SELECT D_GRUPO,D_NOMBRE FROM DOCUMENTOS WHERE (D_GRUPO LIKE :PATRO) ORDER BY D_NOMBRE"));
        // "_" is a wildcard of LIKE: the prefix is matched as written and checked again below.
        q.SetParam(L("PATRO"), Programa2() + L("_FMT_%"));
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                const QString grup = q.Value(0).toString().trimmed();
                if (!grup.startsWith(Programa2() + L("_FMT_")))
                    continue;
                // Position 7 is right after a two-character program code and "_FMT_"; a code of
                // another length would shift the group letters.
                parCache << grup.mid(7, 4) + q.Value(1).toString().trimmed();
            }
        parCache.sort();
    }
    for (const QString& entrada : parCache) {
        parNoms << entrada.mid(4);
        parCodis << L("F") + entrada;
    }
}

void DonaNomInformeFormat(const QString& parCodi, QString& parNomInforme)
{
    // For F the result is just the group letters and the name, unlike BuscaFormatDocument, which
    // returns the full group in front.
    if (parCodi.startsWith(u'F', Qt::CaseInsensitive))
        parNomInforme = parCodi.mid(1).trimmed();
    else if (parCodi.startsWith(u'M', Qt::CaseInsensitive))
        // The archive entry: the group (which begins with the primary code) and the number.
        parNomInforme = Programa2() + parCodi.mid(1).trimmed();
    else
        parNomInforme = parCodi;
}

void DonaGrupClauUsuari(const QString& parGrup, QString& parGrupClau)
{
    parGrupClau = parGrup.compare(QLatin1String("KDCBIR"), Qt::CaseInsensitive) == 0 ? L("KDCBRR") : parGrup;
}

void ComposaNomFormat(const QString& parGrup, QString& parNoms, QString& parCodis, int& parIndexTriat,
                      QString& parOpcions, tZ72DadesDeThread* parThread, bool parPreviewPermes, bool parEmailPermes)
{
    parNoms.clear();
    parCodis.clear();
    parOpcions.clear();
    parIndexTriat = -1;
    QStringList noms, codis, cache;
    LlistaFormatsGrup(noms, codis, parGrup, cache, parThread);
    const QString lletres = LletresGrup(parGrup);
    QString grupClau;
    DonaGrupClauUsuari(parGrup, grupClau);
    const QString triat = parThread != nullptr
                              ? parThread->ValorUSU(L("U_FMT") + LletresGrup(grupClau)).toString().trimmed()
                              : QString();
    const bool senseIdioma = parGrup == QLatin1String("KDCBIR") || parGrup == QLatin1String("KDPARP")
                             || parGrup == QLatin1String("KDPARX");
    QStringList n, c, o;
    for (int i = 0; i < codis.size(); ++i) {
        // The list also brings stored formats of other groups, so it is narrowed here by the four
        // group letters.
        if (codis[i].mid(1, 4) != lletres)
            continue;
        // The index is the position among the formats kept, not in the full list, because the
        // joined strings contain only those.
        const int index = int(c.size());
        n << noms[i];
        c << codis[i];
        QString nomInforme;
        DonaNomInformeFormat(codis[i], nomInforme);
        QString opcio = QStringLiteral("(Formato.ItemIndex=%1)$").arg(index) + nomInforme;
        if (!parPreviewPermes)
            opcio += L("{SinPreview}");
        if (!parEmailPermes)
            opcio += L("{NoEMail}");
        opcio += L("{NoRectificable}{NoMembrete}{NoPautado}");
        if (senseIdioma)
            opcio += L("{NoIdioma}");
        o << opcio;
        // The first match wins. The index stays -1 when the user has no choice stored or the
        // chosen format is not in the list.
        if (parIndexTriat < 0 && !triat.isEmpty() && codis[i].trimmed() == triat)
            parIndexTriat = index;
    }
    parNoms = n.join(u'$');
    parCodis = c.join(u'$');
    // Options are joined with # because each one already contains a $.
    parOpcions = o.join(u'#');
}

QDate DonaDataFacturaExtrem(const QString& parSerie, int parMode, tZ72DadesDeThread* parThread)
{
    const QDate dataUsuari = ExisteixGLOB() ? GLOB().DataUsuari().date() : QDate::currentDate();
    if (parThread == nullptr || !parThread->ConnexioEmpresa().Connected())
        return dataUsuari;
    // Mode 1 is the oldest purchase, 2 the newest purchase and 4 the newest sale; any other mode
    // gives the oldest sale.
    const bool compres = parMode == 1 || parMode == 2;
    const bool descendent = parMode == 2 || parMode == 4;
    // Channel and series are fixed by the WHERE clause, so the date alone decides the order and
    // the first row is the wanted extreme. The user's date is returned when there is no row or its
    // date is null.
    dal::Query q(parThread->ConnexioEmpresa(),
                 L("SELECT F_FECH_FAC FROM KDFAC WHERE ((F_CANAL = :CANAL) AND (F_SERIE = :SERIE)) "
                   "ORDER BY F_CANAL, F_SERIE, F_FECH_FAC ")
                     + L(descendent ? "DESC" : "ASC"));
    q.SetParam(L("CANAL"), compres ? L("P") : L("C"));
    q.SetParam(L("SERIE"), parSerie);
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return dataUsuari;
    return q.Value(0).toDate();
}
