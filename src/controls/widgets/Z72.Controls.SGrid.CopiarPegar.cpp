/*
 * Packs a data object and its line objects into a versioned binary block, puts it on the clipboard
 * under a MIME type built from a format name, and rebuilds the objects from such a block. Copying
 * runs from SetZ72Component through Codifica to Escriptor; pasting runs from GetZ72Component
 * through Descodifica to Lector, which must read the fields in the order they were written. Both
 * directions rely on a shared, mutex-guarded registry, so a class has to be registered before its
 * objects can travel. Writing problems throw Exception, while a refused block yields a null result
 * and an error text.
 */
#include "Z72.Controls.SGrid.CopiarPegar.h"

#include "Z72.Util.Exception.h"

#include <QByteArray>
#include <QClipboard>
#include <QDataStream>
#include <QDate>
#include <QGuiApplication>
#include <QHash>
#include <QIODevice>
#include <QMetaProperty>
#include <QMimeData>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>
#include <QWidget>

#include <cstring>

tZ72DadesClipboard::tZ72DadesClipboard(QObject* parent) : QObject(parent) {}

// Direct children that are not widgets, in child order. Codifica writes them in this order and
// Descodifica attaches them one by one, so the order survives the trip.
QList<QObject*> tZ72DadesClipboard::Linies() const
{
    QList<QObject*> linies;
    for (QObject* fill : children()) {
        if (!fill->isWidgetType())
            linies.append(fill);
    }
    return linies;
}

namespace {

// The registered classes, by class name.
struct RegistreClasses {
    QMutex mutex;
    QHash<QString, std::pair<const QMetaObject*, std::function<QObject*()>>> classes;
};

RegistreClasses& Registre()
{
    // Built on first use, so classes can be registered during static initialization, and not
    // deleted, so it also outlasts other static objects. The base data class is entered here and
    // needs no registration.
    static RegistreClasses* r = [] {
        auto* nou = new RegistreClasses;
        const QMetaObject& base = tZ72DadesClipboard::staticMetaObject;
        nou->classes.insert(QString::fromLatin1(base.className()),
                            {&base, [] { return static_cast<QObject*>(new tZ72DadesClipboard()); }});
        return nou;
    }();
    return *r;
}

// A registered class's meta-object and factory; false when it is not registered.
bool ClasseRegistrada(const QString& nom, const QMetaObject** meta, std::function<QObject*()>* crea)
{
    RegistreClasses& r = Registre();
    QMutexLocker bloqueig(&r.mutex);
    const auto it = r.classes.constFind(nom);
    if (it == r.classes.constEnd())
        return false;
    *meta = it->first;
    *crea = it->second;
    return true;
}

// Opens each block, so that foreign data is refused before anything else in it is interpreted.
const char Magic[4] = {'Z', '7', '2', 'C'};

// These numbers are part of the stored format: renumbering them makes existing blocks unreadable,
// so new types need new numbers.
enum TipusValor : quint8 { tvText = 1, tvBool = 2, tvInt32 = 3, tvInt64 = 4, tvDouble = 5, tvData = 6 };

// The tag that carries values of a property's type; 0 for types the stream cannot carry.
quint8 TagDeTipus(QMetaType tipus)
{
    switch (tipus.id()) {
    case QMetaType::QString: return tvText;
    case QMetaType::Bool: return tvBool;
    case QMetaType::Int: return tvInt32;
    case QMetaType::LongLong: return tvInt64;
    case QMetaType::Double: return tvDouble;
    case QMetaType::QDate: return tvData;
    default: return 0;
    }
}

// The properties that travel: stored, readable and writable, declared below QObject.
QList<QMetaProperty> PropietatsPublicades(const QMetaObject& meta)
{
    QList<QMetaProperty> propietats;
    // Starting after QObject's own properties leaves out objectName, which is written separately.
    // Properties of intermediate base classes are included.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        if (p.isReadable() && p.isWritable() && p.isStored())
            propietats.append(p);
    }
    return propietats;
}

// Writes the stream's primitives.
class Escriptor {
public:
    explicit Escriptor(QByteArray* dades) : fStream(dades, QIODevice::WriteOnly)
    {
        // Version, byte order and precision are pinned so the bytes do not depend on the Qt
        // release in use. Lector decodes big-endian integers and 8-byte doubles by hand and would
        // misread other settings.
        fStream.setVersion(QDataStream::Qt_6_0);
        fStream.setByteOrder(QDataStream::BigEndian);
        fStream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    }
    void Bytes(const char* b, int n) { fStream.writeRawData(b, n); }
    void U8(quint8 v) { fStream << v; }
    void U16(quint16 v) { fStream << v; }
    void U32(quint32 v) { fStream << v; }
    void I32(qint32 v) { fStream << v; }
    void I64(qint64 v) { fStream << v; }
    void Double(double v) { fStream << v; }
    void Text(const QString& s)
    {
        // The length counts UTF-8 bytes, not characters: "año" is written as length 4 followed by
        // 4 bytes. Raw writing avoids the prefix QDataStream would add by itself.
        const QByteArray utf8 = s.toUtf8();
        U32(quint32(utf8.size()));
        fStream.writeRawData(utf8.constData(), int(utf8.size()));
    }

    // Writes class name, object name and property count, then a name, a tag and a value for each
    // property. Lector::Objecte reads the same sequence. Child objects are not followed here;
    // Codifica writes the lines itself.
    void Objecte(const QObject& o)
    {
        const QMetaObject& meta = *o.metaObject();
        const QString classe = QString::fromLatin1(meta.className());
        // Fails while copying rather than producing a block whose class could not be created when
        // pasting.
        if (!ClasseClipboardRegistrada(classe))
            throw Exception(QStringLiteral("La clase %1 no está registrada para el portapapeles").arg(classe));
        Text(classe);
        Text(o.objectName());
        const QList<QMetaProperty> propietats = PropietatsPublicades(meta);
        U32(quint32(propietats.size()));
        for (const QMetaProperty& p : propietats) {
            const quint8 tag = TagDeTipus(p.metaType());
            if (tag == 0)
                throw Exception(QStringLiteral("La propiedad %1.%2 es de un tipo que el portapapeles no admite")
                                    .arg(classe, QString::fromLatin1(p.name())));
            const QVariant v = p.read(&o);
            Text(QString::fromLatin1(p.name()));
            U8(tag);
            switch (tag) {
            case tvText: Text(v.toString()); break;
            case tvBool: U8(v.toBool() ? 1 : 0); break;
            case tvInt32: I32(v.toInt()); break;
            case tvInt64: I64(v.toLongLong()); break;
            case tvDouble: Double(v.toDouble()); break;
            // A date travels as its Julian day number, independent of locale and text format.
            case tvData: I64(v.toDate().toJulianDay()); break;
            }
        }
    }

private:
    QDataStream fStream;
};

// The reason a stream was refused.
class DadesIncorrectes {
public:
    explicit DadesIncorrectes(QString m) : Missatge(std::move(m)) {}
    QString Missatge;
};

// Reads the stream's primitives from an untrusted block: every read checks what is left first.
class Lector {
public:
    // Keeps a reference, not a copy, so the block must outlive the reader.
    explicit Lector(const QByteArray& dades) : fDades(dades) {}

    qsizetype Resta() const { return fDades.size() - fPos; }
    void Necessita(qsizetype n, const char* que) const
    {
        if (n < 0 || n > Resta())
            throw DadesIncorrectes(QStringLiteral("Datos truncados (%1)").arg(QLatin1String(que)));
    }
    // Checks the remaining size before moving on, and returns a pointer into the block itself,
    // valid while the block is unchanged.
    const char* Bytes(qsizetype n, const char* que)
    {
        Necessita(n, que);
        const char* p = fDades.constData() + fPos;
        fPos += n;
        return p;
    }
    // Builds a big-endian number byte by byte, whatever the machine's byte order: bytes 01 02 give
    // (1 << 8) | 2 = 258.
    quint64 Enter(int n, const char* que)
    {
        const auto* p = reinterpret_cast<const uchar*>(Bytes(n, que));
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | p[i];
        return v;
    }
    quint8 U8(const char* que) { return quint8(Enter(1, que)); }
    quint16 U16(const char* que) { return quint16(Enter(2, que)); }
    quint32 U32(const char* que) { return quint32(Enter(4, que)); }
    // Reinterprets the unsigned bits, so FF FF FF FF becomes -1.
    qint32 I32(const char* que) { return qint32(U32(que)); }
    qint64 I64(const char* que) { return qint64(Enter(8, que)); }
    double Double(const char* que)
    {
        const quint64 bits = Enter(8, que);
        double v;
        // Copies the bit pattern; a numeric conversion would change the value, and a pointer cast
        // would break the aliasing rules.
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // A UTF-8 text of at most maxim bytes.
    QString Text(qsizetype maxim, const char* que)
    {
        const quint32 n = U32(que);
        // Compared as unsigned before narrowing, so a huge length is refused instead of turning
        // negative.
        if (n > quint64(maxim))
            throw DadesIncorrectes(QStringLiteral("Texto demasiado largo (%1: %2 bytes)").arg(QLatin1String(que)).arg(n));
        const char* p = Bytes(qsizetype(n), que);
        // Stateless makes a multi-byte character cut off at the end count as an error, instead of
        // being held back for a following call.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = decoder.decode(QByteArrayView(p, qsizetype(n)));
        if (decoder.hasError())
            throw DadesIncorrectes(QStringLiteral("Texto no válido (%1)").arg(QLatin1String(que)));
        return s;
    }
    // A name: non-empty, at most MaxNom bytes.
    QString Nom(const char* que)
    {
        QString s = Text(tZ72Clipboard::MaxNom, que);
        if (s.isEmpty())
            throw DadesIncorrectes(QStringLiteral("Nombre vacío (%1)").arg(QLatin1String(que)));
        return s;
    }
    // A count of at most maxim items of at least midaMinima bytes each, that the rest can hold.
    int Comptador(int maxim, qsizetype midaMinima, const char* que)
    {
        const quint32 n = U32(que);
        // Refuses an impossible count before the loop starts: 20 properties of at least 7 bytes
        // need 140 bytes, so with 100 left the block is rejected at once.
        if (n > quint32(maxim) || qsizetype(n) * midaMinima > Resta())
            throw DadesIncorrectes(QStringLiteral("Cantidad no válida (%1: %2)").arg(QLatin1String(que)).arg(n));
        return int(n);
    }

    // Reads one object's class, name and properties into a new object of a registered class.
    std::unique_ptr<QObject> Objecte(bool arrel)
    {
        const QString classe = Nom("clase");
        const QMetaObject* meta = nullptr;
        std::function<QObject*()> crea;
        if (!ClasseRegistrada(classe, &meta, &crea))
            throw DadesIncorrectes(QStringLiteral("Clase desconocida: %1").arg(classe));
        const bool esDades = meta->inherits(&tZ72DadesClipboard::staticMetaObject);
        if (arrel && !esDades)
            throw DadesIncorrectes(QStringLiteral("La clase %1 no es de datos del portapapeles").arg(classe));
        if (!arrel && (esDades || meta->inherits(&QWidget::staticMetaObject)))
            throw DadesIncorrectes(QStringLiteral("La clase %1 no es de línea").arg(classe));
        std::unique_ptr<QObject> objecte(crea());
        // The factory must produce exactly the registered class, because the properties looked up
        // in meta are written to this object.
        if (!objecte || objecte->metaObject() != meta)
            throw DadesIncorrectes(QStringLiteral("No se puede crear la clase %1").arg(classe));
        objecte->setObjectName(Text(tZ72Clipboard::MaxNom, "nombre"));

        // Smallest property: a one-byte name, its tag and a one-byte value.
        const int n = Comptador(tZ72Clipboard::MaxPropietats, 4 + 1 + 1 + 1, "propiedades");
        QSet<QString> llegides;
        for (int i = 0; i < n; ++i) {
            const QString nom = Nom("propiedad");
            const int index = meta->indexOfProperty(nom.toLatin1().constData());
            // A failed lookup gives -1 and objectName lies below the limit, so both end up as an
            // invalid property and are refused.
            const QMetaProperty p = index >= QObject::staticMetaObject.propertyCount() ? meta->property(index)
                                                                                       : QMetaProperty();
            // The lookup stops at a zero byte, so the whole name is compared again; otherwise a
            // name with more text after a zero would match the shorter property.
            if (!p.isValid() || !p.isWritable() || !p.isStored() || nom.toLatin1() != p.name())
                throw DadesIncorrectes(QStringLiteral("Propiedad desconocida: %1.%2").arg(classe, nom));
            // Repeats are refused, but absent properties are not: they keep the value the factory
            // gave them.
            if (llegides.contains(nom))
                throw DadesIncorrectes(QStringLiteral("Propiedad repetida: %1.%2").arg(classe, nom));
            llegides.insert(nom);
            const quint8 tag = U8("tipo");
            // The tag must match the declared type, so no conversion takes place on writing. Zero
            // is tested separately because TagDeTipus also returns 0 for unsupported types, and
            // the two would compare equal.
            if (tag == 0 || tag != TagDeTipus(p.metaType()))
                throw DadesIncorrectes(QStringLiteral("Tipo incorrecto en la propiedad %1.%2").arg(classe, nom));
            QVariant v;
            switch (tag) {
            case tvText: v = Text(tZ72Clipboard::MaxText, "valor"); break;
            case tvBool: {
                const quint8 b = U8("valor");
                // Escriptor writes just 0 or 1, so another value marks a damaged block.
                if (b > 1)
                    throw DadesIncorrectes(QStringLiteral("Valor lógico no válido en %1.%2").arg(classe, nom));
                v = b == 1;
                break;
            }
            case tvInt32: v = I32("valor"); break;
            case tvInt64: v = I64("valor"); break;
            case tvDouble: v = Double("valor"); break;
            case tvData: {
                const QDate d = QDate::fromJulianDay(I64("valor"));
                if (!d.isValid())
                    throw DadesIncorrectes(QStringLiteral("Fecha no válida en %1.%2").arg(classe, nom));
                v = d;
                break;
            }
            }
            if (!p.write(objecte.get(), v))
                throw DadesIncorrectes(QStringLiteral("No se puede asignar %1.%2").arg(classe, nom));
        }
        return objecte;
    }

private:
    const QByteArray& fDades;
    qsizetype fPos = 0;
};

}  // namespace

// Registering a name again replaces its factory. The address of meta is kept, so it must stay
// valid as long as the registry is used, as a class's staticMetaObject does.
void RegistraClasseClipboard(const QMetaObject& meta, std::function<QObject*()> crea)
{
    RegistreClasses& r = Registre();
    QMutexLocker bloqueig(&r.mutex);
    r.classes.insert(QString::fromLatin1(meta.className()), {&meta, std::move(crea)});
}

bool ClasseClipboardRegistrada(const QString& nomClasse)
{
    const QMetaObject* meta = nullptr;
    std::function<QObject*()> crea;
    return ClasseRegistrada(nomClasse, &meta, &crea);
}

// An empty result means the name is not acceptable, and callers test for that.
QString tZ72Clipboard::TipusMime(const QString& TipusInfo)
{
    if (TipusInfo.isEmpty() || TipusInfo.size() > MaxNom)
        return QString();
    for (const QChar c : TipusInfo) {
        // The name goes unquoted into a MIME parameter, where a semicolon would start another
        // parameter and a quote would open a quoted value.
        if (c.category() == QChar::Other_Control || c == u';' || c == u'"')
            return QString();
    }
    return QStringLiteral("application/x-quorva;name=") + TipusInfo;
}

// Block order: marker, version, format name, root object, line count, lines. Changing this order
// or an object's layout calls for a new VersioFormat, so that Descodifica refuses blocks in the
// other layout.
QByteArray tZ72Clipboard::Codifica(const QString& TipusInfo, const tZ72DadesClipboard& Dades)
{
    if (TipusMime(TipusInfo).isEmpty())
        throw Exception(QStringLiteral("Nombre de formato de portapapeles no válido: \"%1\"").arg(TipusInfo));
    const QList<QObject*> linies = Dades.Linies();
    if (linies.size() > MaxLinies)
        throw Exception(QStringLiteral("Demasiadas líneas para el portapapeles (%1)").arg(linies.size()));
    QByteArray dades;
    Escriptor e(&dades);
    e.Bytes(Magic, 4);
    e.U16(VersioFormat);
    e.Text(TipusInfo);
    e.Objecte(Dades);
    e.U32(quint32(linies.size()));
    for (const QObject* linia : linies)
        e.Objecte(*linia);
    return dades;
}

std::unique_ptr<tZ72DadesClipboard> tZ72Clipboard::Descodifica(const QString& TipusInfo, const QByteArray& dades,
                                                               QString* error)
{
    try {
        // Tested first, so an oversized block is refused before anything is parsed.
        if (dades.size() > MaxDades)
            throw DadesIncorrectes(QStringLiteral("Bloque demasiado grande (%1 bytes)").arg(dades.size()));
        Lector l(dades);
        if (std::memcmp(l.Bytes(4, "cabecera"), Magic, 4) != 0)
            throw DadesIncorrectes(QStringLiteral("No son datos de portapapeles del programa"));
        const quint16 versio = l.U16("versión");
        if (versio != VersioFormat)
            throw DadesIncorrectes(QStringLiteral("Versión de datos no admitida: %1").arg(versio));
        const QString format = l.Text(MaxNom, "formato");
        // The name inside the block must also match, so data stored under another format's MIME
        // type is not accepted.
        if (format != TipusInfo)
            throw DadesIncorrectes(QStringLiteral("Formato distinto: \"%1\"").arg(format));
        std::unique_ptr<QObject> arrel = l.Objecte(true);
        // The cast is valid because Objecte(true) has already refused classes not derived from
        // tZ72DadesClipboard.
        std::unique_ptr<tZ72DadesClipboard> resultat(static_cast<tZ72DadesClipboard*>(arrel.release()));
        // Smallest line: a one-byte class name, an empty name and no properties.
        const int n = l.Comptador(MaxLinies, 4 + 1 + 4 + 4, "líneas");
        for (int i = 0; i < n; ++i)
            l.Objecte(false).release()->setParent(resultat.get());
        // Leftover bytes mean the block does not match the layout, even if everything before them
        // was readable.
        if (l.Resta() != 0)
            throw DadesIncorrectes(QStringLiteral("Datos sobrantes al final (%1 bytes)").arg(l.Resta()));
        if (error)
            error->clear();
        return resultat;
    } catch (const DadesIncorrectes& e) {
        if (error)
            *error = e.Missatge;
        return nullptr;
    }
}

void tZ72Clipboard::SetZ72Component(const QString& TipusInfo, const tZ72DadesClipboard& Dades)
{
    // Encoding comes first, so when it throws, the clipboard still holds its previous content. It
    // also proves the name valid for TipusMime below.
    const QByteArray dades = Codifica(TipusInfo, Dades);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw Exception(QStringLiteral("No hay portapapeles"));
    auto* mime = new QMimeData;
    mime->setData(TipusMime(TipusInfo), dades);
    // The clipboard takes the data over and drops what it held.
    clipboard->setMimeData(mime);
}

// The caller owns the result. A missing format returns null silently, while a block that cannot be
// decoded is also logged.
std::unique_ptr<tZ72DadesClipboard> tZ72Clipboard::GetZ72Component(const QString& TipusInfo)
{
    const QString tipus = TipusMime(TipusInfo);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (tipus.isEmpty() || !clipboard)
        return nullptr;
    const QMimeData* mime = clipboard->mimeData();
    if (!mime || !mime->hasFormat(tipus))
        return nullptr;
    QString error;
    std::unique_ptr<tZ72DadesClipboard> dades = Descodifica(TipusInfo, mime->data(tipus), &error);
    if (!dades)
        qWarning("Clipboard data \"%s\" ignored: %s", qPrintable(TipusInfo), qPrintable(error));
    return dades;
}

// Tests for the MIME type without decoding, so GetZ72Component may still return null after a true
// result.
bool tZ72Clipboard::ClipboardTeFormat(const QString& parFormat)
{
    const QString tipus = TipusMime(parFormat);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (tipus.isEmpty() || !clipboard)
        return false;
    const QMimeData* mime = clipboard->mimeData();
    return mime && mime->hasFormat(tipus);
}
