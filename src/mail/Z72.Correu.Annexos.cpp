/*
 * Stores files attached to records as zlib streams in two tables, one on the company connection
 * and one in the shared database, and finds the row marked as a record's picture or fixed colours.
 * A lookup goes from the record's code to the company table, then to the shared one, and the blob
 * found is inflated and decoded into an image. Each write runs in its own transaction and reports
 * failure through an optional error text. Table names are joined into the SQL, so they are
 * constants or pass EsTaulaAnnexos first, while values travel as parameters. The rest keeps
 * thumbnails on disk and supplies pictures to reports.
 */
#include "Z72.Correu.Annexos.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QPainter>
#include <QSaveFile>
#include <QScopeGuard>
#include <zlib.h>

QByteArray ComprimeixAnnex(const QByteArray& parDades)
{
    // compressBound gives the worst-case size, so the buffer cannot be too small; compress2 then
    // puts the real length in mida and the array is cut to it. Empty input still yields a short
    // valid stream, so an empty result means failure and nothing else.
    uLongf mida = compressBound(uLong(parDades.size()));
    QByteArray sortida(qsizetype(mida), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(sortida.data()), &mida, reinterpret_cast<const Bytef*>(parDades.constData()),
                  uLong(parDades.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    sortida.resize(qsizetype(mida));
    return sortida;
}

bool DescomprimeixAnnex(const QByteArray& parBlob, QByteArray& parDades, QString* parError)
{
    parDades.clear();
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        if (parError)
            *parError = QStringLiteral("No se puede descomprimir el anexo.");
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(parBlob.constData()));
    z.avail_in = uInt(parBlob.size());
    // The inflated size is not stored with the blob, so output is collected in pieces of 64 KB and
    // parDades grows as they come.
    QByteArray tros(64 * 1024, Qt::Uninitialized);
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(tros.data());
        z.avail_out = uInt(tros.size());
        // Z_OK means there is more to do and the loop goes on. Any other code ends it, including
        // the buffer error that an empty or cut blob gives once its input is used up.
        r = inflate(&z, Z_NO_FLUSH);
        if (r == Z_OK || r == Z_STREAM_END)
            parDades.append(tros.constData(), tros.size() - qsizetype(z.avail_out));
        else if (r == Z_BUF_ERROR && z.avail_in == 0)
            break;  // the input ended before the stream did
    }
    // Success needs both the end of the stream and no bytes left over: a blob cut short fails, and
    // so does a whole stream followed by one extra byte. On failure the partial output is cleared,
    // so callers never get half an attachment.
    const bool complet = r == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!complet) {
        parDades.clear();
        if (parError)
            *parError = QStringLiteral("El anexo está dañado: no se descomprime completo.");
    }
    return complet;
}

// Makes a text usable as part of a file name. The escape sign "$" is itself escaped, so two
// different texts cannot give the same result: "a b" becomes "a$Nb", while a literal "a$Nb"
// becomes "a$ANb". Dots inside a name stay as they are, which EsborraCacheRegistre has to allow
// for.
QString CodificaNomFitxer(const QString& parNom)
{
    QString s;
    for (const QChar c : parNom) {
        switch (c.unicode()) {
        case '$': s += QStringLiteral("$A"); break;
        case '*': s += QStringLiteral("$B"); break;
        case '?': s += QStringLiteral("$C"); break;
        case 0xBF: s += QStringLiteral("$D"); break;
        case '/': s += QStringLiteral("$E"); break;
        case '\\': s += QStringLiteral("$F"); break;
        case '>': s += QStringLiteral("$G"); break;
        case '<': s += QStringLiteral("$H"); break;
        case ':': s += QStringLiteral("$I"); break;
        case ',': s += QStringLiteral("$J"); break;
        case ';': s += QStringLiteral("$K"); break;
        case '+': s += QStringLiteral("$L"); break;
        case ' ': s += QStringLiteral("$N"); break;
        default:
            // Anything else that could leave the folder or upset the file system is escaped too.
            if (c.unicode() < 0x20 || c == QLatin1Char('|') || c == QLatin1Char('"'))
                s += QStringLiteral("$X%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
            else
                s += c;
        }
    }
    // These two names stand for folders, so they are escaped whole: "." gives "$P" and ".." gives
    // "$P$P".
    if (s == QLatin1String(".") || s == QLatin1String(".."))
        s.replace(QLatin1Char('.'), QStringLiteral("$P"));
    return s;
}

// Expects the extension without its dot: " JPG" matches after trimming and lowering, ".jpg" does
// not.
bool fEsImatge(const QString& parExtensio)
{
    static const QStringList imatges{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                     QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("tiff")};
    return imatges.contains(parExtensio.trimmed().toLower());
}

bool fEsObrible(const QString& parExtensio)
{
    static const QStringList documents{QStringLiteral("pdf"),  QStringLiteral("txt"),  QStringLiteral("rtf"),
                                       QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("xls"),
                                       QStringLiteral("xlsx"), QStringLiteral("odt"),  QStringLiteral("ods"),
                                       QStringLiteral("csv"),  QStringLiteral("xml"),  QStringLiteral("tif"),
                                       QStringLiteral("svg"),  QStringLiteral("webp")};
    const QString e = parExtensio.trimmed().toLower();
    return fEsImatge(e) || documents.contains(e);
}

// Writes the colour with red in the lowest byte, then green, then blue, as eight hexadecimal
// digits: red 16, green 32, blue 48 gives "$00302010". An invalid colour is written as black.
// ColorFixeDeText reads this form back.
QString TextColorFixe(const QColor& parColor)
{
    const QColor c = parColor.isValid() ? parColor : QColor(Qt::black);
    const quint32 v = quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
    return QStringLiteral("$%1").arg(v, 8, 16, QLatin1Char('0'));
}

// Accepts "$" or "0x" hexadecimal, a decimal number, or "cl" before a colour name Qt knows.
// "$000000FF", "255" and "clRed" all give pure red, since red is the low byte.
QColor ColorFixeDeText(const QString& parText, const QColor& parDefecte)
{
    const QString t = parText.trimmed();
    bool ok = false;
    quint32 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toUInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toUInt(&ok, 16);
    else if (!t.isEmpty() && (t[0].isDigit() || t[0] == QLatin1Char('-')))
        v = quint32(t.toInt(&ok));
    else if (t.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) {
        const QColor c = QColor::fromString(t.mid(2));
        return c.isValid() ? c : parDefecte;
    }
    // Only plain 24-bit values are taken as colours. "-1" becomes 0xFFFFFFFF, whose top byte is
    // set, so it gives the default, as does text that does not parse.
    if (!ok || (v >> 24) != 0)
        return parDefecte;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The gate for table names that get joined into SQL text. The comparison is exact, case included,
// so callers must pass the constants as they are.
bool EsTaulaAnnexos(const QString& parTaula)
{
    return parTaula == QLatin1String(kTaulaAnnexosComuns) || parTaula == QLatin1String(kTaulaAnnexosEmpresa);
}

// Returns a connection that still belongs to the context, or null when it is not open or the table
// is neither of the two. Only the shared database is opened on demand here; the company connection
// has to be open already.
dal::Connection* ConnexioAnnexos(tZ72DadesDeThread& parContext, const QString& parTaulaAnnexos)
{
    if (parTaulaAnnexos == QLatin1String(kTaulaAnnexosEmpresa)) {
        dal::Connection& c = parContext.ConnexioEmpresa();
        return c.Connected() ? &c : nullptr;
    }
    if (parTaulaAnnexos == QLatin1String(kTaulaAnnexosComuns)) {
        if (!parContext.ConnexioTextesiAnnexes().Connected())
            parContext.ObraBDTextesiAnnexes();
        dal::Connection& c = parContext.ConnexioTextesiAnnexes();
        return c.Connected() ? &c : nullptr;
    }
    return nullptr;
}

namespace {

// A blob column may come back as text, in which case each character stands for one byte.
QByteArray BytesDeValor(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toLatin1();
}

void PosaError(QString* parError, const QString& parText)
{
    if (parError)
        *parError = parText;
}

QString ErrorTaula(const QString& parTaula)
{
    return QStringLiteral("La tabla de anexos %1 no existe.").arg(parTaula);
}

// The blob column is asked for only when its bytes are wanted, so checking for a mark does not
// fetch pictures. The ordering matters because reading stops at the first marked row: where blank
// marks sort first, the ordinary rows are seen before it.
QString SqlMarcada(const QString& parTaulaAnnexos, bool parAmbDades)
{
    return QStringLiteral("SELECT ") + (parAmbDades ? QStringLiteral("X_ANEXO, ") : QString()) +
           QStringLiteral("X_NOMBRE, X_EXTENSION, X_AFICHA, X_FECHA FROM ") + parTaulaAnnexos +
           QStringLiteral(" WHERE (X_TABLA=:pX_TABLA) AND (X_CODIGO=:pX_CODIGO) ORDER BY X_AFICHA");
}

// Reads the marked row of one table through its statement (SqlMarcada), closed again after;
// true when a marked row was met (the search stops there).
bool LlegeixMarcadaAmb(dal::Query& q, const QString& parTaula, const QString& parCodi, bool parAmbDades,
                       tZ72AnnexFitxa& r, int parResultat)
{
    q.SetParam(QStringLiteral("pX_TABLA"), parTaula);
    q.SetParam(QStringLiteral("pX_CODIGO"), parCodi);
    // A statement that does not open counts as no marked row, so the caller's search moves on to
    // its next table.
    if (!q.Open())
        return false;
    // Closes on each way out of the loop, so that a reused statement can be opened again for
    // another code.
    const auto tanca = qScopeGuard([&] { q.Close(); });
    for (; !q.Eof(); q.Next()) {
        const QString marca = q.Value(QStringLiteral("X_AFICHA")).toString().trimmed();
        // A row without a mark is an ordinary attachment: it is noted and reading goes on.
        if (marca.isEmpty()) {
            r.HiHaAnnexes = true;
            continue;
        }
        // A "C" row holds colours in place of a picture, with the background and text colours in
        // X_NOMBRE separated by a bar. "$000000FF" alone gives a red background and, as the second
        // part is missing, black text. Resultat is 0 since there is no picture, yet true is
        // returned, so the shared table is not searched.
        if (marca == QLatin1String("C")) {
            const QStringList parts = q.Value(QStringLiteral("X_NOMBRE")).toString().trimmed().split(QLatin1Char('|'));
            r.EsColorFixe = true;
            r.Fons = ColorFixeDeText(parts.value(0), QColor(Qt::white));
            r.Text = ColorFixeDeText(parts.value(1), QColor(Qt::black));
            r.Resultat = 0;
            return true;
        }
        r.Extensio = q.Value(QStringLiteral("X_EXTENSION")).toString().trimmed();
        r.Data = q.Value(QStringLiteral("X_FECHA")).toDateTime();
        // Without data the blob is not looked at, so Resultat then says only that a marked row
        // exists, not that its picture can be read.
        if (!parAmbDades) {
            r.Resultat = parResultat;
            return true;
        }
        // A damaged or empty blob leaves Resultat unset and any message in r.Error. True is still
        // returned: a marked row in the company table hides the shared one even when it cannot be
        // read.
        if (DescomprimeixAnnex(BytesDeValor(q.Value(QStringLiteral("X_ANEXO"))), r.Dades, &r.Error) && !r.Dades.isEmpty())
            r.Resultat = parResultat;
        return true;
    }
    return false;
}

// Reads the marked row of one table; true when a marked row was met (the search stops there).
bool LlegeixMarcada(dal::Connection& c, const QString& parTaulaAnnexos, const QString& parTaula, const QString& parCodi,
                    bool parAmbDades, tZ72AnnexFitxa& r, int parResultat)
{
    dal::Query q(c, SqlMarcada(parTaulaAnnexos, parAmbDades));
    return LlegeixMarcadaAmb(q, parTaula, parCodi, parAmbDades, r, parResultat);
}

}  // namespace

namespace {

// The lookup over two connections asked for only when reached (the shared table's database is
// opened only when the company table does not answer).
template <class Empresa, class Comuns>
tZ72AnnexFitxa LlegeixFitxa(Empresa parEmpresa, Comuns parComuns, const QString& parTaula, const QString& parCodi,
                            int parMode, bool parAmbDades)
{
    tZ72AnnexFitxa r;
    // A blank code cannot belong to a record, so no connection is asked for.
    if (parCodi.trimmed().isEmpty())
        return r;
    // Mode 0 searches both tables, 2 the company table alone and 1 the shared one alone. The
    // result numbers run the other way: 1 means found in the company table and 2 in the shared
    // one. HiHaAnnexes set by the first search is kept through the second.
    if (parMode == 0 || parMode == 2)
        if (dal::Connection* c = parEmpresa())
            if (LlegeixMarcada(*c, QLatin1String(kTaulaAnnexosEmpresa), parTaula, parCodi, parAmbDades, r, 1))
                return r;
    if (parMode == 0 || parMode == 1)
        if (dal::Connection* c = parComuns())
            LlegeixMarcada(*c, QLatin1String(kTaulaAnnexosComuns), parTaula, parCodi, parAmbDades, r, 2);
    return r;
}

}  // namespace

tZ72AnnexFitxa LlegeixAnnexFitxa(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCodi,
                                 int parMode, bool parAmbDades)
{
    return LlegeixFitxa([&] { return ConnexioAnnexos(parContext, QLatin1String(kTaulaAnnexosEmpresa)); },
                        [&] { return ConnexioAnnexos(parContext, QLatin1String(kTaulaAnnexosComuns)); }, parTaula, parCodi,
                        parMode, parAmbDades);
}

tZ72AnnexFitxa LlegeixAnnexFitxa(dal::Connection* parEmpresa, dal::Connection* parComuns, const QString& parTaula,
                                 const QString& parCodi, int parMode, bool parAmbDades)
{
    // Here the caller brings the connections and nothing is opened: a null or closed one makes its
    // table be skipped.
    const auto obert = [](dal::Connection* c) { return c && c->Connected() ? c : nullptr; };
    return LlegeixFitxa([&] { return obert(parEmpresa); }, [&] { return obert(parComuns); }, parTaula, parCodi, parMode,
                        parAmbDades);
}

tZ72LectorFitxes::tZ72LectorFitxes(std::function<dal::Connection*()> parEmpresa, std::function<dal::Connection*()> parComuns)
    : fConnexions{std::move(parEmpresa), std::move(parComuns)}
{
}

tZ72LectorFitxes::~tZ72LectorFitxes() = default;

// Builds each statement at first use and keeps it, one per table (0 company, 1 shared) and per
// wish for data, so reading many records does not prepare the SQL again. Once a statement exists
// its connection function is not asked again. When no open connection is there nothing is stored,
// and the next call tries afresh.
dal::Query* tZ72LectorFitxes::Consulta(int parTaula, bool parAmbDades)
{
    std::unique_ptr<dal::Query>& q = fConsultes[parTaula][parAmbDades ? 1 : 0];
    if (!q) {
        dal::Connection* c = fConnexions[parTaula] ? fConnexions[parTaula]() : nullptr;
        if (!c || !c->Connected())
            return nullptr;
        q = std::make_unique<dal::Query>(
            *c, SqlMarcada(QLatin1String(parTaula == 0 ? kTaulaAnnexosEmpresa : kTaulaAnnexosComuns), parAmbDades));
    }
    return q.get();
}

tZ72AnnexFitxa tZ72LectorFitxes::Llegeix(const QString& parTaula, const QString& parCodi, int parMode, bool parAmbDades)
{
    // The same search as LlegeixAnnexFitxa.
    tZ72AnnexFitxa r;
    if (parCodi.trimmed().isEmpty())
        return r;
    // The mode and result numbers have to stay in step with LlegeixFitxa, or a reader kept for a
    // list would answer differently from a single lookup.
    if (parMode == 0 || parMode == 2)
        if (dal::Query* q = Consulta(0, parAmbDades))
            if (LlegeixMarcadaAmb(*q, parTaula, parCodi, parAmbDades, r, 1))
                return r;
    if (parMode == 0 || parMode == 1)
        if (dal::Query* q = Consulta(1, parAmbDades))
            LlegeixMarcadaAmb(*q, parTaula, parCodi, parAmbDades, r, 2);
    return r;
}

// A null parImatge asks only whether there is a marked picture, and spares reading the blob. Fixed
// colours come back as result 0 with parFons and parText filled, so a caller must look at the
// colours as well as at the result.
int BuscaAnnexFitxa(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCodi, QImage* parImatge,
                    bool& parHiHaAnnexes, QColor& parFons, QColor& parText, int parMode)
{
    if (parImatge)
        *parImatge = QImage();
    tZ72AnnexFitxa a = LlegeixAnnexFitxa(parContext, parTaula, parCodi, parMode, parImatge != nullptr);
    parHiHaAnnexes = a.HiHaAnnexes;
    parFons = a.Fons;
    parText = a.Text;
    // Bytes that inflate well may still not be a picture Qt can decode; the result then drops to 0
    // and the image is left null.
    if (a.Resultat != 0 && parImatge) {
        if (!parImatge->loadFromData(a.Dades) || parImatge->isNull()) {
            *parImatge = QImage();
            return 0;
        }
    }
    return a.Resultat;
}

// A record marked with fixed colours gives false here, and its colours are dropped.
bool ObteImatgeFitxaAnnex(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCodi,
                          QImage* parImatge, bool& parHiHaAnnexes)
{
    QColor fons, text;
    return BuscaAnnexFitxa(parContext, parTaula, parCodi, parImatge, parHiHaAnnexes, fons, text, 0) != 0;
}

bool InsereixAnnex(dal::Connection& parConnexio, const QString& parTaulaAnnexos, const QString& parNomTaula,
                   const QString& parCodi, const QByteArray& parDades, const QDateTime& parData, const QString& parMarca,
                   const QString& parExtensio, const QString& parNom, QString* parError, bool* parDuplicat)
{
    if (parDuplicat)
        *parDuplicat = false;
    if (!EsTaulaAnnexos(parTaulaAnnexos)) {
        PosaError(parError, ErrorTaula(parTaulaAnnexos));
        return false;
    }
    // Compression is done before the transaction starts, so a failure there needs no rollback and
    // the transaction stays short.
    const QByteArray blob = ComprimeixAnnex(parDades);
    if (blob.isEmpty()) {
        PosaError(parError, QStringLiteral("No se puede comprimir el anexo."));
        return false;
    }
    dal::Transaction t(parConnexio);
    // The steps are chained, so a failed start or insert keeps the later ones from running.
    const bool ok = t.Start() &&
                    parConnexio.ExecSQL(QStringLiteral("INSERT INTO ") + parTaulaAnnexos +
                                            QStringLiteral(" (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA,X_FECHA,X_ANEXO)"
                                                           " VALUES (:pX_TABLA,:pX_CODIGO,:pX_NOMBRE,:pX_EXTENSION,"
                                                           ":pX_AFICHA,:pX_FECHA,:pX_ANEXO)"),
                                        {{QStringLiteral("pX_TABLA"), parNomTaula},
                                         {QStringLiteral("pX_CODIGO"), parCodi},
                                         {QStringLiteral("pX_NOMBRE"), parNom},
                                         {QStringLiteral("pX_EXTENSION"), parExtensio.toLower()},
                                         {QStringLiteral("pX_AFICHA"), parMarca},
                                         {QStringLiteral("pX_FECHA"), parData},
                                         {QStringLiteral("pX_ANEXO"), blob}},
                                        &t) &&
                    t.Commit();
    if (ok)
        return true;
    // The error is taken before the rollback, so the message told is that of the step that failed.
    // The transaction's own error comes first, the connection's serves when it has none.
    const dal::DbError error = t.LastError().isError() ? t.LastError() : parConnexio.LastError();
    if (t.Active())
        t.Rollback();
    // Lets a caller tell a repeated key from other failures, for instance to ask for another name.
    if (parDuplicat)
        *parDuplicat = TraduixErrorBDPost(error, parConnexio.engine(), parTaulaAnnexos).TipusError == bdErr_ClaveRepetida;
    PosaError(parError, error.message.isEmpty() ? QStringLiteral("No se ha podido guardar el anexo.") : error.message);
    return false;
}

// Writes one attachment, inflated, to a device that must already be open for writing. Nothing is
// written until the blob has been inflated whole, so a damaged one leaves the device untouched.
bool ExtreuAnnex(dal::Connection& parConnexio, const QString& parTaulaAnnexos, const QString& parNomTaula,
                 QIODevice& parDesti, const QString& parNom, const QString& parCodi, QString* parError)
{
    if (!EsTaulaAnnexos(parTaulaAnnexos)) {
        PosaError(parError, ErrorTaula(parTaulaAnnexos));
        return false;
    }
    QByteArray blob;
    {
        // When several rows share the name only the first is used; the descending order puts a
        // marked row ahead of one with a blank mark. The block ends the query before the inflating
        // and writing start.
        dal::Query q(parConnexio, QStringLiteral("SELECT X_ANEXO FROM ") + parTaulaAnnexos +
                                      QStringLiteral(" WHERE (X_TABLA=:pX_TABLA) AND (X_CODIGO=:pX_CODIGO) AND "
                                                     "(X_NOMBRE=:pX_NOMBRE) ORDER BY X_AFICHA DESC, X_NOMBRE"));
        q.SetParam(QStringLiteral("pX_TABLA"), parNomTaula);
        q.SetParam(QStringLiteral("pX_CODIGO"), parCodi);
        q.SetParam(QStringLiteral("pX_NOMBRE"), parNom);
        if (!q.Open()) {
            PosaError(parError, q.LastError().message);
            return false;
        }
        if (q.Eof()) {
            PosaError(parError, QStringLiteral("El anexo %1 ya no existe.").arg(parNom));
            return false;
        }
        blob = BytesDeValor(q.Value(0));
    }
    QByteArray dades;
    if (!DescomprimeixAnnex(blob, dades, parError))
        return false;
    // A short write counts as failure, though the bytes already taken by the device stay there.
    if (parDesti.write(dades) != dades.size()) {
        PosaError(parError, parDesti.errorString());
        return false;
    }
    return true;
}

// Empty name, extension or mark and an invalid date each leave out their condition. With all four
// left out, every attachment of the record in that table is deleted, the marked one included. Rows
// from InsereixAnnex hold the extension in lower case, so it should be passed that way.
bool EsborraFilesAnnex(dal::Connection& parConnexio, const QString& parTaulaAnnexos, const QString& parNomTaula,
                       const QString& parCodi, const QString& parNom, const QString& parExtensio,
                       const QString& parMarca, const QDateTime& parData, QString* parError)
{
    if (!EsTaulaAnnexos(parTaulaAnnexos)) {
        PosaError(parError, ErrorTaula(parTaulaAnnexos));
        return false;
    }
    QString sql = QStringLiteral("DELETE FROM ") + parTaulaAnnexos +
                  QStringLiteral(" WHERE (X_TABLA=:pX_TABLA) AND (X_CODIGO=:pX_CODIGO) ");
    // The condition and its value are added together below, so the SQL names no parameter that the
    // map lacks.
    QVariantMap p{{QStringLiteral("pX_TABLA"), parNomTaula}, {QStringLiteral("pX_CODIGO"), parCodi}};
    if (!parNom.trimmed().isEmpty()) {
        sql += QStringLiteral("AND (X_NOMBRE=:pX_NOMBRE) ");
        p.insert(QStringLiteral("pX_NOMBRE"), parNom);
    }
    if (!parExtensio.isEmpty()) {
        sql += QStringLiteral("AND (X_EXTENSION=:pX_EXTENSION) ");
        p.insert(QStringLiteral("pX_EXTENSION"), parExtensio);
    }
    if (!parMarca.isEmpty()) {
        sql += QStringLiteral("AND (X_AFICHA=:pX_AFICHA) ");
        p.insert(QStringLiteral("pX_AFICHA"), parMarca);
    }
    if (parData.isValid()) {
        sql += QStringLiteral("AND (X_FECHA=:pX_FECHA) ");
        p.insert(QStringLiteral("pX_FECHA"), parData);
    }
    dal::Transaction t(parConnexio);
    if (t.Start() && parConnexio.ExecSQL(sql, p, &t) && t.Commit())
        return true;
    PosaError(parError, t.LastError().isError() ? t.LastError().message : parConnexio.LastError().message);
    if (t.Active())
        t.Rollback();
    return false;
}

bool EsborraAnnexes(tZ72DadesDeThread& parContext, const QString& parNomTaula, const QString& parCodi,
                    bool parEsColorFixe, bool parEsCompartit, const QString& parNom, QString* parError)
{
    const QString taula = QLatin1String(parEsCompartit ? kTaulaAnnexosComuns : kTaulaAnnexosEmpresa);
    dal::Connection* c = ConnexioAnnexos(parContext, taula);
    if (!c) {
        PosaError(parError, QStringLiteral("La base de datos de los anexos no está abierta."));
        return false;
    }
    // Fixed colours are found by their "C" mark and parNom is ignored. In the other case an empty
    // parNom removes all of the record's rows in the chosen table.
    if (parEsColorFixe)
        return EsborraFilesAnnex(*c, taula, parNomTaula, parCodi, QString(), QString(), QStringLiteral("C"), QDateTime(),
                                 parError);
    return EsborraFilesAnnex(*c, taula, parNomTaula, parCodi, parNom, QString(), QString(), QDateTime(), parError);
}

namespace {

bool ExecutaEnTransaccio(dal::Connection& c, const QString& sql, const QVariantMap& p, QString* parError)
{
    dal::Transaction t(c);
    if (t.Start() && c.ExecSQL(sql, p, &t) && t.Commit())
        return true;
    PosaError(parError, t.LastError().isError() ? t.LastError().message : c.LastError().message);
    if (t.Active())
        t.Rollback();
    return false;
}

// Copies inside the database, so the blobs do not pass through the program. The new code takes the
// place of X_CODIGO in the selected list and every other column, the mark included, is carried
// over; the source rows stay.
QString SQLCopia(const QString& parTaula)
{
    return QStringLiteral("INSERT INTO ") + parTaula +
           QStringLiteral(" (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA,X_FECHA,X_ANEXO)"
                          " SELECT X_TABLA, :pX_CODIGO_Desti, X_NOMBRE, X_EXTENSION, X_AFICHA, X_FECHA, X_ANEXO FROM ") +
           parTaula + QStringLiteral(" WHERE (X_TABLA=:pX_TABLA) AND (X_CODIGO=:pX_CODIGO)");
}

// Runs the company statement then the shared copy; both are tried, and every failure is told.
bool CopiaIMou(tZ72DadesDeThread& parContext, const QString& parSQLEmpresa, const QString& parNomTaula,
               const QString& parCodi, const QString& parDesti, QString* parError)
{
    // One map serves both statements, so a company statement passed in has to use these same three
    // parameter names.
    const QVariantMap p{{QStringLiteral("pX_TABLA"), parNomTaula},
                        {QStringLiteral("pX_CODIGO"), parCodi},
                        {QStringLiteral("pX_CODIGO_Desti"), parDesti}};
    QStringList errors;
    QString e;
    if (dal::Connection* c = ConnexioAnnexos(parContext, QLatin1String(kTaulaAnnexosEmpresa))) {
        if (!ExecutaEnTransaccio(*c, parSQLEmpresa, p, &e))
            errors << QStringLiteral("KDANX: ") + e;
    } else {
        errors << QStringLiteral("KDANX: la base de datos de la empresa no está abierta.");
    }
    // The two tables are on separate connections with separate transactions. If this half fails,
    // the company half stays committed, so a false result does not mean that nothing changed.
    if (dal::Connection* c = ConnexioAnnexos(parContext, QLatin1String(kTaulaAnnexosComuns))) {
        if (!ExecutaEnTransaccio(*c, SQLCopia(QLatin1String(kTaulaAnnexosComuns)), p, &e))
            errors << QStringLiteral("ANEXOS: ") + e;
    } else {
        errors << QStringLiteral("ANEXOS: la base de datos de textos y anexos no está abierta.");
    }
    if (errors.isEmpty())
        return true;
    PosaError(parError, errors.join(QLatin1Char('\n')));
    return false;
}

}  // namespace

bool CopiaAnnexes(tZ72DadesDeThread& parContext, const QString& parNomTaula, const QString& parCodi,
                  const QString& parDesti, QString* parError)
{
    return CopiaIMou(parContext, SQLCopia(QLatin1String(kTaulaAnnexosEmpresa)), parNomTaula, parCodi, parDesti, parError);
}

// Only the company rows move to the new code. The shared rows are copied, so those under the old
// code remain for whoever else uses them.
bool ReanomenaAnnexes(tZ72DadesDeThread& parContext, const QString& parNomTaula, const QString& parCodi,
                      const QString& parDesti, QString* parError)
{
    return CopiaIMou(parContext,
                     QStringLiteral("UPDATE KDANX SET X_CODIGO=:pX_CODIGO_Desti WHERE (X_TABLA=:pX_TABLA) AND "
                                    "(X_CODIGO=:pX_CODIGO)"),
                     parNomTaula, parCodi, parDesti, parError);
}

// --- Thumbnails ------------------------------------------------------------------------------

QString DirectoriCacheAnnexos()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\CACHE\\"));
}

tZ72GeometriaMiniatura CalculaMiniatura(int parW, int parH, int parW0, int parH0)
{
    tZ72GeometriaMiniatura g;
    // A picture or size of zero would divide by zero below, so the default geometry is returned.
    if (parW0 <= 0 || parH0 <= 0)
        return g;
    double s = double(parH) / parH0;
    if (parW0 * s > parW0)
        s = double(parW) / parW0;
    // Sizes are cut to whole pixels, less one, and then centred: a 100 by 200 picture in a 100 by
    // 100 cell, at scale 0.5, becomes 49 by 99 with Left 25 and Top 0.
    g.Width = int(parW0 * s) - 1;
    g.Height = int(parH0 * s) - 1;
    g.Left = (parW - g.Width) / 2;
    g.Top = (parH - g.Height) / 2;
    return g;
}

// parBase is the path without extension. A thumbnail is either a .jpg or a .bmp, and the other
// kind is removed once the new one is saved, so an outdated picture is not left beside it.
bool CreaMiniaturaImatge(const QImage& parImatge, const QString& parBase, int parW, int parH)
{
    if (parImatge.isNull())
        return false;
    const QString dir = QFileInfo(parBase).absolutePath();
    if (!QDir().mkpath(dir))
        return false;
    const QString jpg = parBase + QStringLiteral(".jpg"), bmp = parBase + QStringLiteral(".bmp");
    // A picture under 6 pixels both ways is kept as a 1 by 2 bitmap of its first two pixels from
    // the top, since BMP keeps colours exact where JPG may shift them. With a height of 1, qMin
    // makes both pixels the same.
    if (parImatge.width() < 6 && parImatge.height() < 6) {
        QImage petita(1, 2, QImage::Format_RGB32);
        petita.setPixelColor(0, 0, parImatge.pixelColor(0, 0));
        petita.setPixelColor(0, 1, parImatge.pixelColor(0, qMin(1, parImatge.height() - 1)));
        if (!petita.save(bmp, "BMP"))
            return false;
        QFile::remove(jpg);
        return true;
    }
    const tZ72GeometriaMiniatura g = CalculaMiniatura(parW, parH, parImatge.width(), parImatge.height());
    // A QImage of zero width or height is null and cannot be painted on, hence the minimum of 1.
    // Filling with the corner pixel lets the margins blend with the picture.
    QImage treball(qMax(1, parW), qMax(1, parH), QImage::Format_RGB32);
    treball.fill(parImatge.pixelColor(0, 0));
    {
        // The block ends the painter before the image is saved.
        QPainter p(&treball);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(g.Left, g.Top, g.Width, g.Height), parImatge);
    }
    // QSaveFile writes aside and replaces the target only on commit, so a failed save leaves the
    // earlier thumbnail whole.
    QSaveFile f(jpg);
    if (!f.open(QIODevice::WriteOnly) || !treball.save(&f, "JPG") || !f.commit())
        return false;
    QFile::remove(bmp);
    return true;
}

void EsborraCACHES()
{
    QDir d(DirectoriCacheAnnexos());
    // Only files with this prefix are taken, so anything else kept in the folder survives.
    const QStringList fitxers = d.entryList({QStringLiteral("Cache100x100.*")}, QDir::Files);
    for (const QString& f : fitxers)
        d.remove(f);
}

void EsborraCacheRegistre(const QString& parClau)
{
    QDir d(DirectoriCacheAnnexos());
    // Cached names are the prefix, the encoded key, a dot and an extension. For key "A" the base
    // is "Cache100x100.A.", which also begins "Cache100x100.A.B.jpg" of key "A.B"; the rest,
    // "B.jpg", still has a dot, so that file is kept.
    const QString base = QStringLiteral("Cache100x100.") + CodificaNomFitxer(parClau) + QLatin1Char('.');
    for (const QString& f : d.entryList(QDir::Files)) {
        // The name pattern's own "*" and "?" would match other keys: compare the text.
        if (f.startsWith(base) && !f.mid(base.size()).contains(QLatin1Char('.')))
            d.remove(f);
    }
}

// --- Reports ---------------------------------------------------------------------------------

QString CampCodiTaula(tZ72DadesDeThread& parContext, const QString& parTaula)
{
    // An index outside the table list means an unknown table, answered with an empty name.
    const int n = parContext.QuinaTaulaEs(parTaula);
    if (n < 0 || n >= int(parContext.Taules.size()))
        return {};
    // The first field of a table's definition is taken as its code field, so the order of the
    // definitions matters here.
    const tZ72DefTaula& t = parContext.Taules[size_t(n)];
    return t.DefCamps.Count() > 0 ? t.DefCamps.Items(0)->NomCamp : QString();
}

// Finds the picture for the report's current row by reading the code field from that row, so the
// report has to carry that field. ImatgeCarregada changes only on success; on false the item keeps
// what it held.
bool ImatgeFitxaPerInforme(tZ72DadesDeThread* parContext, const QString& parTaula, tLLImagen& parItem,
                           tLLInforme& parInforme)
{
    parItem.EsMetaFile = false;
    if (!parContext)
        return false;
    const QString camp = CampCodiTaula(*parContext, parTaula);
    if (camp.isEmpty())
        return false;
    QVariant valor;
    if (!parInforme.ValorCampRegistreActual(camp, valor))
        return false;
    bool annexes = false;
    QImage imatge;
    if (!ObteImatgeFitxaAnnex(*parContext, parTaula, valor.toString().trimmed(), &imatge, annexes))
        return false;
    parItem.ImatgeCarregada = imatge;
    return true;
}
