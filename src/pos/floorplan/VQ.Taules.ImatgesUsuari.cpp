/*
 * Keeps the user's pictures as zlib-compressed rows of KDANX and turns them back into images. A
 * picture number is first mapped to a table name and a slot, and the slot becomes the three-digit
 * code that completes the row's key. Writing compresses first and then replaces the row in one
 * transaction. Reading goes the other way: fetch the row, inflate it under a byte limit, then
 * decode it under a pixel limit. Failures travel back as a text through optional error pointers,
 * except in the slot count, which raises.
 */
#include "VQ.Taules.ImatgesUsuari.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <zlib.h>

namespace {

QString L(const char* t)
{
    return QString::fromUtf8(t);
}

// Returns false in every case, so a bool function can report and leave in one statement; functions
// with other result types ignore the value.
bool Falla(QString* parError, const QString& parMotiu)
{
    if (parError)
        *parError = parMotiu;
    return false;
}

QByteArray BytesDe(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<QByteArray>())
        return v.toByteArray();
    // A column delivered as text holds one byte per character. Latin-1 gives those bytes back one
    // to one, while UTF-8 would turn each one above 0x7F into two and break the zlib stream.
    return v.toString().toLatin1();
}

}  // namespace

QString TaulaImatgeUsuari(int parNumero)
{
    if (parNumero >= PrimeraImatgeUsuariOrnament && parNumero < PrimeraImatgeUsuariOrnament + SlotsImatgesUsuari)
        return L("TPT_O");
    if (parNumero >= PrimeraImatgeUsuariTerra && parNumero < PrimeraImatgeUsuariTerra + SlotsImatgesUsuari)
        return L("TPT_P");
    return {};
}

int SlotImatgeUsuari(int parNumero)
{
    const QString taula = TaulaImatgeUsuari(parNumero);
    if (taula.isEmpty())
        return -1;
    // Number 265 belongs to "TPT_P" and gives slot 5 (265 - 260); number 160 gives slot 0 of
    // "TPT_O".
    return parNumero - (taula == L("TPT_O") ? PrimeraImatgeUsuariOrnament : PrimeraImatgeUsuariTerra);
}

QString CodiSlotImatgeUsuari(int parSlot)
{
    return QStringLiteral("%1").arg(parSlot, 3, 10, QLatin1Char('0'));
}

QByteArray ComprimeixZlib(const QByteArray& parDades)
{
    // compressBound gives the worst-case size, so the buffer cannot prove too small. compress2
    // then overwrites mida with the length really used, which is why the array is cut afterwards.
    uLongf mida = compressBound(uLong(parDades.size()));
    QByteArray r(qsizetype(mida), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(r.data()), &mida, reinterpret_cast<const Bytef*>(parDades.constData()),
                  uLong(parDades.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    r.resize(qsizetype(mida));
    return r;
}

std::optional<QByteArray> DescomprimeixZlib(const QByteArray& parStream, qsizetype parMaxim, QString* parError)
{
    // The zero fill leaves the allocator pointers null, which makes zlib use its own allocation
    // functions.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        Falla(parError, L("No se ha podido iniciar la descompresión."));
        return std::nullopt;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(parStream.constData()));
    z.avail_in = uInt(parStream.size());
    QByteArray r;
    char tros[65536];
    int estat = Z_OK;
    // Each pass inflates at most 65536 bytes. Z_STREAM_END also ends the loop, but only after the
    // bytes of that last pass have been appended.
    while (estat == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(tros);
        z.avail_out = sizeof tros;
        estat = inflate(&z, Z_NO_FLUSH);
        if (estat != Z_OK && estat != Z_STREAM_END)
            break;
        const qsizetype fets = qsizetype(sizeof tros - z.avail_out);
        // Tested before appending, so r never grows beyond parMaxim. With the 8 MiB limit, 128
        // full blocks of 65536 bytes just fit and one byte more is refused. This early return has
        // to release the zlib state itself.
        if (r.size() + fets > parMaxim) {
            inflateEnd(&z);
            Falla(parError, L("La imagen excede el tamaño máximo admitido."));
            return std::nullopt;
        }
        r.append(tros, fets);
        if (estat == Z_OK && fets == 0 && z.avail_in == 0)
            break;  // the input ended before the stream did
    }
    // Both conditions are needed: the first refuses a truncated or corrupt stream, the second one
    // followed by extra bytes.
    const bool sencer = estat == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!sencer) {
        Falla(parError, L("La imagen guardada está dañada o incompleta."));
        return std::nullopt;
    }
    return r;
}

bool GravaImatgeUsuari(dal::Connection& parConnexio, const QString& parTaula, int parSlot, const QByteArray& parBytes,
                       const QString& parExtensio, QString* parError)
{
    if (parSlot < 0 || parSlot >= SlotsImatgesUsuari)
        return Falla(parError, L("Número de imagen fuera de rango."));
    // Compressing comes before the transaction, so a failure here leaves the database untouched.
    // Even empty input yields some header and checksum bytes, so an empty result can only mean
    // that zlib failed.
    const QByteArray comprimit = ComprimeixZlib(parBytes);
    if (comprimit.isEmpty())
        return Falla(parError, L("No se ha podido comprimir la imagen."));
    dal::Transaction t(parConnexio);
    const auto falla = [&](const QString& parMotiu) {
        t.Rollback();
        return Falla(parError, parMotiu);
    };
    if (!t.Start())
        return falla(t.LastError().message);
    const QVariantMap clau{{L("tabla"), parTaula}, {L("codigo"), CodiSlotImatgeUsuari(parSlot)}};
    // The old row goes first, so the insert below leaves one row for this table and code. Both
    // statements take their key from clau and must run inside t, or a failed insert would lose the
    // old picture.
    if (!parConnexio.ExecSQL(L("DELETE FROM KDANX WHERE (X_TABLA=:tabla) AND (X_CODIGO=:codigo)"), clau, &t))
        return falla(parConnexio.LastError().message);
    QVariantMap valors = clau;
    valors.insert(L("nombre"), QString());
    valors.insert(L("extension"), parExtensio.toLower().left(7));
    valors.insert(L("aficha"), L("S"));
    valors.insert(L("fecha"), QDateTime::currentDateTime());
    valors.insert(L("anexo"), comprimit);
    if (!parConnexio.ExecSQL(L("INSERT INTO KDANX (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA,X_FECHA,X_ANEXO) "
                               "VALUES (:tabla,:codigo,:nombre,:extension,:aficha,:fecha,:anexo)"),
                             valors, &t))
        return falla(parConnexio.LastError().message);
    if (!t.Commit())
        return falla(t.LastError().message);
    return true;
}

// Three results must be told apart: Error with Existeix false is a failed query, Existeix false
// without Error is an empty slot, and Existeix true with Error is a stored row that does not
// inflate.
tVQImatgeUsuariLlegida LlegeixImatgeUsuari(dal::Connection& parConnexio, const QString& parTaula, int parSlot)
{
    tVQImatgeUsuariLlegida r;
    dal::Query q(parConnexio, L("SELECT X_ANEXO FROM KDANX WHERE (X_TABLA=:tabla) AND (X_CODIGO=:codigo)"));
    q.SetParam(L("tabla"), parTaula);
    q.SetParam(L("codigo"), CodiSlotImatgeUsuari(parSlot));
    if (!q.Open()) {
        r.Error = q.LastError().message;
        return r;
    }
    if (q.Eof())
        return r;
    // Set before inflating, so a damaged row still counts as present.
    r.Existeix = true;
    const std::optional<QByteArray> bytes = DescomprimeixZlib(BytesDe(q.Value(0)), MidaMaximaImatgeUsuari, &r.Error);
    if (bytes)
        r.Bytes = *bytes;
    return r;
}

QImage DescodificaImatgeUsuari(const QByteArray& parBytes, QString* parError)
{
    QBuffer b;
    b.setData(parBytes);
    b.open(QIODevice::ReadOnly);
    QImageReader lector(&b);
    // The limit is in megabytes: 8 MiB * 20 gives 160, about 40 million pixels at 4 bytes each. It
    // is a static setting of QImageReader, so it holds for every reader in the process.
    lector.setAllocationLimit(int(MidaMaximaImatgeUsuari * 20 / (1024 * 1024)));
    const QSize mida = lector.size();
    // The size is known before any pixel is decoded; formats that do not tell it skip this test
    // and depend on the allocation limit. The product is taken in 64 bits so that huge sides
    // cannot overflow. 8000 x 5000 still passes.
    if (mida.isValid() && qint64(mida.width()) * mida.height() > 40'000'000) {
        Falla(parError, L("La imagen es demasiado grande."));
        return {};
    }
    QImage img = lector.read();
    if (img.isNull())
        Falla(parError, lector.errorString());
    return img;
}

// A number outside both ranges and an empty slot both give a null image and leave parError
// untouched, so a caller can tell "no picture" from a failure by the text.
QImage ImatgeUsuari(dal::Connection& parConnexio, int parNumero, QString* parError)
{
    const QString taula = TaulaImatgeUsuari(parNumero);
    if (taula.isEmpty())
        return {};
    const tVQImatgeUsuariLlegida llegida = LlegeixImatgeUsuari(parConnexio, taula, SlotImatgeUsuari(parNumero));
    // Looked at before Existeix, because a failed query leaves that false too and would pass for
    // an empty slot.
    if (!llegida.Error.isEmpty()) {
        Falla(parError, llegida.Error);
        return {};
    }
    if (!llegida.Existeix)
        return {};
    return DescodificaImatgeUsuari(llegida.Bytes, parError);
}

bool EsborraImatgeUsuari(dal::Connection& parConnexio, const QString& parTaula, int parSlot, QString* parError)
{
    dal::Transaction t(parConnexio);
    if (!t.Start())
        return Falla(parError, t.LastError().message);
    if (!parConnexio.ExecSQL(L("DELETE FROM KDANX\nWHERE (X_TABLA=:tabla) AND (X_CODIGO=:codigo) "),
                             {{L("tabla"), parTaula}, {L("codigo"), CodiSlotImatgeUsuari(parSlot)}}, &t)) {
        // Copied before the rollback, so the reason reported is that of the delete.
        const QString motiu = parConnexio.LastError().message;
        t.Rollback();
        return Falla(parError, motiu);
    }
    if (!t.Commit())
        return Falla(parError, t.LastError().message);
    return true;
}

// Gives an upper bound and not a count: codes "000" and "005" alone return 6, so a caller that
// walks the slots must expect gaps.
int NombreSlotsImatgesUsuari(dal::Connection& parConnexio, const QString& parTaula)
{
    dal::Query q(parConnexio, L("SELECT X_CODIGO FROM KDANX WHERE X_TABLA=:tabla ORDER BY X_CODIGO DESC"));
    q.SetParam(L("tabla"), parTaula);
    if (!q.Open())
        throw Exception(q.LastError().message);
    int maxim = -1;
    for (; !q.Eof(); q.Next()) {
        bool ok = false;
        const int codi = q.Value(0).toString().trimmed().toInt(&ok);
        // Codes outside 0-39 are skipped as well. Such rows may sort before the valid ones, so the
        // loop reads them all instead of taking the first.
        if (ok && codi >= 0 && codi < SlotsImatgesUsuari)
            maxim = std::max(maxim, codi);
    }
    return maxim + 1;
}
