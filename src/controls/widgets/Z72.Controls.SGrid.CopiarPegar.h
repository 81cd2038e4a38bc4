#pragma once
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QByteArray;

// The root of one clipboard transfer of grid lines. It owns the line objects: its children that
// are not widgets, in the order they were created. A window derives its own data class with
// Q_PROPERTYs for header values, and a line class (a plain QObject with one QString property per
// grid column); both must be registered with RegistraClasseClipboard to be read back.
class tZ72DadesClipboard : public QObject {
    Q_OBJECT
public:
    explicit tZ72DadesClipboard(QObject* parent = nullptr);
    // The line objects, in order.
    QList<QObject*> Linies() const;
};

// The classes a clipboard transfer may contain, by class name. Reading builds only registered
// classes; data naming any other class is refused.
void RegistraClasseClipboard(const QMetaObject& meta, std::function<QObject*()> crea);
template <class T>
void RegistraClasseClipboard()
{
    RegistraClasseClipboard(T::staticMetaObject, [] { return new T(); });
}
bool ClasseClipboardRegistrada(const QString& nomClasse);

// Copying and pasting grid lines through the system clipboard, in a format of the program's own
// named by the caller (a name and a layout version, e.g. "KD72TPV Ver001"). A newer layout uses
// a new name, so data of an older layout is simply not offered.
//
// The name maps to the MIME type "application/x-quorva;name=" + name. The data under it is the
// stream written by Codifica, all integers big-endian:
//   "Z72C", version (u16, 1), format name (string),
//   root object, line count (u32), then each line object;
//   object = class name (string), object name (string), property count (u32), then per
//            property its name (string), a type tag (u8) and the value;
//   string = byte length (u32) + UTF-8; tags: 1 text, 2 bool (u8), 3 int32, 4 int64,
//            5 double, 6 date (Julian day, int64).
// The properties written are the object's stored, writable Q_PROPERTYs below QObject's own.
// Clipboard data may come from another process, so Descodifica checks every length and count
// against limits before using it and accepts only registered classes and their known
// properties of the expected type.
class tZ72Clipboard {
public:
    static constexpr quint16 VersioFormat = 1;
    static constexpr int MaxLinies = 100000;
    static constexpr int MaxPropietats = 256;
    static constexpr int MaxNom = 255;                    // class, object and property names
    static constexpr qsizetype MaxText = 1 << 20;         // one text value, bytes
    static constexpr qsizetype MaxDades = 64 << 20;       // the whole block, bytes

    tZ72Clipboard() = delete;

    // The MIME type under which data of that format name travels; empty for an unusable name
    // (empty, too long, or with control characters, ';' or '"').
    static QString TipusMime(const QString& TipusInfo);

    // Puts Dades with its lines on the clipboard under the format named TipusInfo, replacing
    // whatever the clipboard held. The caller keeps Dades. Raises Exception on an unusable
    // format name, a property of a type the stream cannot carry, or no clipboard.
    static void SetZ72Component(const QString& TipusInfo, const tZ72DadesClipboard& Dades);
    // The data of that format on the clipboard, with its lines, for the caller to keep; none
    // when the clipboard does not offer that format or its data cannot be read.
    static std::unique_ptr<tZ72DadesClipboard> GetZ72Component(const QString& TipusInfo);
    // True when the clipboard offers data of that format (enables "paste").
    static bool ClipboardTeFormat(const QString& parFormat);

    // The stream of Dades under that format name (see above).
    static QByteArray Codifica(const QString& TipusInfo, const tZ72DadesClipboard& Dades);
    // Reads a stream back; none, with the reason in error, when it is not a sound stream of
    // that format name.
    static std::unique_ptr<tZ72DadesClipboard> Descodifica(const QString& TipusInfo, const QByteArray& dades,
                                                           QString* error = nullptr);
};
