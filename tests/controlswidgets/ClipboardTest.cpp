/*
 * Sends typed window data through the clipboard with tZ72Clipboard and then feeds its decoder
 * damaged streams. A data object derived from tZ72DadesClipboard carries the header properties,
 * and its child objects are the grid lines. Writing encodes that tree under a MIME type made from
 * the format name, and reading builds new objects from the bytes, but only of registered classes,
 * so the tests call RegistraClassesProva before they encode or decode. Flux writes the same layout
 * by hand, which lets a test break one chosen field and check the reason given.
 */
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Util.Exception.h"

#include "WidgetTestSupport.h"

#include <QClipboard>
#include <QDataStream>
#include <QIODevice>
#include <QDate>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

#include <gtest/gtest.h>

// Grid lines as a window copies them: one text property per column.
class LiniaProva : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Codi MEMBER Codi)
    Q_PROPERTY(QString Descripcio MEMBER Descripcio)
    Q_PROPERTY(QString Quantitat MEMBER Quantitat)
public:
    // The property names travel in the stream as text, so renaming one makes data written under
    // the old name unreadable.
    QString Codi, Descripcio, Quantitat;
};

// A window's data class with header values of every type the stream carries.
class DadesProva : public tZ72DadesClipboard {
    Q_OBJECT
    Q_PROPERTY(QString Client MEMBER Client)
    Q_PROPERTY(bool Urgent MEMBER Urgent)
    Q_PROPERTY(int Taula MEMBER Taula)
    Q_PROPERTY(qlonglong Import MEMBER Import)
    Q_PROPERTY(double Factor MEMBER Factor)
    Q_PROPERTY(QDate Data MEMBER Data)
public:
    QString Client;
    // The plain types need starting values, because a stream may leave properties out and the
    // object would then hold indeterminate ones.
    bool Urgent = false;
    int Taula = 0;
    qlonglong Import = 0;
    double Factor = 0;
    QDate Data;
};

// Not registered: never built from clipboard data.
class LiniaNoRegistrada : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Codi MEMBER Codi)
public:
    // It has the same kind of property as LiniaProva, so the missing registration is the only
    // reason for it to be refused.
    QString Codi;
};

// A property the stream cannot carry.
class DadesAmbLlista : public tZ72DadesClipboard {
    Q_OBJECT
    Q_PROPERTY(QStringList Codis MEMBER Codis)
public:
    // The class itself is registered, which leaves the type of this property as the only cause of
    // the refusal.
    QStringList Codis;
};

namespace {

// The layout version is part of the name, so changing it cuts off data written under the old one.
const QString FormatTPV = QStringLiteral("KD72TPV Ver001");

// The tests run in one process and each calls this, so registering a class again must do no harm.
// LiniaNoRegistrada is left out on purpose.
void RegistraClassesProva()
{
    RegistraClasseClipboard<LiniaProva>();
    RegistraClasseClipboard<DadesProva>();
    RegistraClasseClipboard<DadesAmbLlista>();
}

// Header values and three lines, as a window copies them.
std::unique_ptr<DadesProva> DadesExemple(int linies = 3)
{
    auto d = std::make_unique<DadesProva>();
    d->setObjectName(QStringLiteral("Dades"));
    d->Client = QStringLiteral("Café Núñez");
    d->Urgent = true;
    // The values are picked to expose lossy encoding: a negative number for the sign, one above 32
    // bits for Import, and 0.1, which has no exact binary form and so compares equal only if every
    // bit survives.
    d->Taula = -12;
    d->Import = 123456789012LL;
    d->Factor = 0.1;
    d->Data = QDate(2026, 2, 28);
    for (int i = 0; i < linies; ++i) {
        auto* l = new LiniaProva;
        // Being a child is what makes this object a line of the data. The parent also deletes it,
        // so no other owner is needed.
        l->setParent(d.get());
        l->setObjectName(QStringLiteral("L%1").arg(i));
        l->Codi = QString::number(1000 + i);
        l->Descripcio = i == 1 ? QString() : QStringLiteral("Artículo %1 «€»").arg(i);
        l->Quantitat = QStringLiteral("%1,50").arg(i);
    }
    return d;
}

// Builds streams by hand, to damage them in chosen places.
class Flux {
public:
    // The stream keeps a pointer to bytes, which is declared first and therefore already built
    // here. The byte order is part of the format and is set explicitly.
    Flux() : s(&bytes, QIODevice::WriteOnly) { s.setByteOrder(QDataStream::BigEndian); }
    Flux& Raw(const QByteArray& b)
    {
        // Writes the bytes without a length in front, as needed for the magic and for deliberately
        // broken text.
        s.writeRawData(b.constData(), int(b.size()));
        return *this;
    }
    Flux& U8(quint8 v) { s << v; return *this; }
    Flux& U16(quint16 v) { s << v; return *this; }
    Flux& U32(quint32 v) { s << v; return *this; }
    Flux& Text(const QString& t)
    {
        // The length counts UTF-8 bytes and not characters, so "Café" is written as 5 followed by
        // five bytes. The stream's own QString operator uses another layout and cannot be used
        // here.
        const QByteArray u = t.toUtf8();
        U32(quint32(u.size()));
        return Raw(u);
    }
    Flux& Capcalera(quint16 versio = 1, const QString& format = FormatTPV)
    {
        // A stream starts with the four magic bytes, a 16-bit version and the format name. The
        // defaults give a header that is accepted.
        return Raw("Z72C").U16(versio).Text(format);
    }
    // An object with no properties.
    Flux& Objecte(const QString& classe, const QString& nom = QString())
    {
        // An object is its class name, its object name and a property count, here zero. The root
        // object is followed by the number of lines, which callers add themselves.
        return Text(classe).Text(nom).U32(0);
    }
    // Public so that a chain of calls on a temporary can end in .bytes; the test case keeps its
    // own copy after the temporary is gone.
    QByteArray bytes;

private:
    QDataStream s;
};

// Decodes without touching the clipboard. A null result means the stream was refused, and the
// reason is left in error if one was given.
std::unique_ptr<tZ72DadesClipboard> Llegeix(const QByteArray& b, QString* error = nullptr)
{
    return tZ72Clipboard::Descodifica(FormatTPV, b, error);
}

}  // namespace

TEST(Clipboard, RoundTripThroughTheClipboardKeepsHeaderAndLinesInOrder)
{
    RegistraClassesProva();
    const auto original = DadesExemple();
    tZ72Clipboard::SetZ72Component(FormatTPV, *original);
    ASSERT_TRUE(tZ72Clipboard::ClipboardTeFormat(FormatTPV));

    const std::unique_ptr<tZ72DadesClipboard> llegit = tZ72Clipboard::GetZ72Component(FormatTPV);
    ASSERT_TRUE(llegit);
    // The reader returns the base type, so the cast proves that the class named in the stream was
    // really built.
    auto* d = qobject_cast<DadesProva*>(llegit.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), QStringLiteral("Dades"));
    EXPECT_EQ(d->Client, original->Client);
    EXPECT_TRUE(d->Urgent);
    EXPECT_EQ(d->Taula, -12);
    EXPECT_EQ(d->Import, 123456789012LL);
    // Exact comparison is intended here: the value is carried in binary and never passes through
    // decimal text.
    EXPECT_EQ(d->Factor, 0.1);
    EXPECT_EQ(d->Data, original->Data);

    const QList<QObject*> linies = d->Linies();
    // Stops the test on a wrong count, as the loop below indexes the list without checking.
    ASSERT_EQ(linies.size(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* l = qobject_cast<LiniaProva*>(linies[i]);
        auto* o = qobject_cast<LiniaProva*>(original->Linies()[i]);
        ASSERT_NE(l, nullptr);
        // The lines belong to the new data object, so releasing that one pointer frees them too.
        EXPECT_EQ(l->parent(), d);
        EXPECT_EQ(l->objectName(), o->objectName());
        EXPECT_EQ(l->Codi, o->Codi);
        EXPECT_EQ(l->Descripcio, o->Descripcio);
        EXPECT_EQ(l->Quantitat, o->Quantitat);
    }
}

TEST(Clipboard, EmptySelectionStillPutsDataWithoutLines)
{
    RegistraClassesProva();
    // The temporary is destroyed at the end of this statement. Reading afterwards works only
    // because the clipboard holds encoded bytes and not the object.
    tZ72Clipboard::SetZ72Component(FormatTPV, *DadesExemple(0));
    const auto llegit = tZ72Clipboard::GetZ72Component(FormatTPV);
    ASSERT_TRUE(llegit);
    EXPECT_TRUE(llegit->Linies().isEmpty());
    EXPECT_EQ(qobject_cast<DadesProva*>(llegit.get())->Client, QStringLiteral("Café Núñez"));
}

TEST(Clipboard, OnlyTheExactFormatNameIsOffered)
{
    RegistraClassesProva();
    tZ72Clipboard::SetZ72Component(FormatTPV, *DadesExemple());
    // No plain text is offered alongside, so other programs have nothing to paste from this data.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(),
              QStringList{QStringLiteral("application/x-quorva;name=KD72TPV Ver001")});
    // A newer layout does not see data of the older one, nor another window's.
    for (const QString& altre : {QStringLiteral("KD72TPV Ver002"), QStringLiteral("KD72ALB Ver001"),
                                 QStringLiteral("kd72tpv ver001")}) {
        // The last of the three names differs in case alone, so format names are compared
        // case-sensitively.
        EXPECT_FALSE(tZ72Clipboard::ClipboardTeFormat(altre)) << altre.toStdString();
        EXPECT_FALSE(tZ72Clipboard::GetZ72Component(altre)) << altre.toStdString();
    }

    // Another program's data.
    QGuiApplication::clipboard()->setText(QStringLiteral("1000\tArtículo\t1"));
    EXPECT_FALSE(tZ72Clipboard::ClipboardTeFormat(FormatTPV));
    EXPECT_FALSE(tZ72Clipboard::GetZ72Component(FormatTPV));
}

TEST(Clipboard, DamagedBlockUnderTheRightNameGivesNothing)
{
    RegistraClassesProva();
    auto* mime = new QMimeData;
    mime->setData(tZ72Clipboard::TipusMime(FormatTPV), QByteArray("this is not a stream"));
    // The clipboard takes ownership of the MIME object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    // The format test looks only at the type name. A true answer therefore does not promise
    // readable data, and callers must still check the result of GetZ72Component for null.
    EXPECT_TRUE(tZ72Clipboard::ClipboardTeFormat(FormatTPV));
    EXPECT_FALSE(tZ72Clipboard::GetZ72Component(FormatTPV));
}

TEST(Clipboard, FormatNamesMapToOneMimeType)
{
    EXPECT_EQ(tZ72Clipboard::TipusMime(QStringLiteral("KD72TPV Ver001")),
              QStringLiteral("application/x-quorva;name=KD72TPV Ver001"));
    // A semicolon, a quote or a line break would alter the structure of the MIME type, and empty
    // or overlong names are refused too. The answer is an empty type, which no clipboard data
    // matches.
    for (const QString& dolent : {QString(), QStringLiteral("a;b"), QStringLiteral("a\"b"),
                                  QStringLiteral("a\nb"), QString(300, u'x')}) {
        EXPECT_TRUE(tZ72Clipboard::TipusMime(dolent).isEmpty()) << dolent.toStdString();
        EXPECT_FALSE(tZ72Clipboard::ClipboardTeFormat(dolent));
    }
    RegistraClassesProva();
    // Asking about a bad name just gives false, but writing under one throws, since the copy would
    // otherwise be lost silently.
    EXPECT_THROW(tZ72Clipboard::SetZ72Component(QStringLiteral("a;b"), *DadesExemple()), Exception);
}

TEST(Clipboard, WritingRefusesWhatCouldNotBeReadBack)
{
    RegistraClassesProva();
    // A line of an unregistered class.
    auto d = DadesExemple(1);
    (new LiniaNoRegistrada)->setParent(d.get());
    EXPECT_THROW(tZ72Clipboard::Codifica(FormatTPV, *d), Exception);
    // A property of a type the stream does not carry.
    DadesAmbLlista llista;
    llista.Codis = {QStringLiteral("1")};
    EXPECT_THROW(tZ72Clipboard::Codifica(FormatTPV, llista), Exception);
}

// Every damaged or hostile stream is refused with its reason, never read in part.
TEST(Clipboard, MalformedStreamsAreRefusedWithAReason)
{
    RegistraClassesProva();
    const QString Linia = QStringLiteral("LiniaProva");
    const QString Dades = QStringLiteral("DadesProva");
    struct Cas {
        const char* nom;
        QByteArray dades;
        // Only a part of the message is compared, which leaves the surrounding wording free to
        // change.
        const char* motiu;
    };
    // The cases follow the order of the layout. A property is its name, a type tag and a value:
    // tag 1 is followed by text, tag 2 by a one-byte boolean, and tag 3 here by 32 bits, which
    // does not suit the text property Client. Counts and lengths are checked against the bytes
    // left, so 1000 lines with a single object behind them are refused before any large
    // allocation. In the UTF-8 case, C3 needs a following byte from 80 to BF, but 28 comes
    // instead.
    const Cas casos[] = {
        {"empty", QByteArray(), "truncados"},
        {"header only", Flux().Raw("Z72C").bytes, "truncados"},
        {"another magic", Flux().Raw("PK\x03\x04").U16(1).Text(FormatTPV).bytes, "No son datos"},
        {"newer version", Flux().Capcalera(2).Objecte(Dades).U32(0).bytes, "Versión de datos no admitida: 2"},
        {"older layout name", Flux().Capcalera(1, QStringLiteral("KD72TPV Ver000")).Objecte(Dades).U32(0).bytes,
         "Formato distinto"},
        {"huge line count", Flux().Capcalera().Objecte(Dades).U32(0xFFFFFFFFu).bytes, "Cantidad no válida"},
        {"line count beyond the data", Flux().Capcalera().Objecte(Dades).U32(1000).Objecte(Linia).bytes,
         "Cantidad no válida"},
        {"huge property count", Flux().Capcalera().Text(Dades).Text(QString()).U32(0x7FFFFFFFu).bytes,
         "Cantidad no válida"},
        {"huge text length", Flux().Capcalera().U32(0xFFFFFFF0u).bytes, "demasiado largo"},
        {"text longer than the data", Flux().Capcalera().U32(200).Raw("Dades").bytes, "truncados"},
        {"unknown root class", Flux().Capcalera().Objecte(QStringLiteral("QTimer")).U32(0).bytes,
         "Clase desconocida: QTimer"},
        {"line class as root", Flux().Capcalera().Objecte(Linia).U32(0).bytes, "no es de datos"},
        {"data class as line", Flux().Capcalera().Objecte(Dades).U32(1).Objecte(Dades).bytes, "no es de línea"},
        {"unknown line class", Flux().Capcalera().Objecte(Dades).U32(1).Objecte(QStringLiteral("LiniaNoRegistrada")).bytes,
         "Clase desconocida"},
        {"unknown property",
         Flux().Capcalera().Text(Dades).Text(QString()).U32(1).Text(QStringLiteral("Contrasenya")).U8(1).Text("x").U32(0).bytes,
         "Propiedad desconocida: DadesProva.Contrasenya"},
        {"QObject's own property",
         Flux().Capcalera().Text(Dades).Text(QString()).U32(1).Text(QStringLiteral("objectName")).U8(1).Text("x").U32(0).bytes,
         "Propiedad desconocida"},
        {"wrong type", Flux().Capcalera().Text(Dades).Text(QString()).U32(1).Text(QStringLiteral("Client")).U8(3).U32(7).U32(0).bytes,
         "Tipo incorrecto en la propiedad DadesProva.Client"},
        {"unknown type tag",
         Flux().Capcalera().Text(Dades).Text(QString()).U32(1).Text(QStringLiteral("Client")).U8(99).U32(7).U32(0).bytes,
         "Tipo incorrecto"},
        {"repeated property",
         Flux().Capcalera().Text(Dades).Text(QString()).U32(2).Text(QStringLiteral("Urgent")).U8(2).U8(1)
             .Text(QStringLiteral("Urgent")).U8(2).U8(0).U32(0).bytes,
         "Propiedad repetida"},
        {"boolean out of range",
         Flux().Capcalera().Text(Dades).Text(QString()).U32(1).Text(QStringLiteral("Urgent")).U8(2).U8(7).U32(0).bytes,
         "Valor lógico no válido"},
        {"invalid UTF-8", Flux().Capcalera().Text(Dades).U32(2).Raw("\xC3\x28").U32(0).U32(0).bytes, "Texto no válido"},
        {"empty class name", Flux().Capcalera().Objecte(QString()).U32(0).bytes, "Nombre vacío"},
        {"trailing bytes", Flux().Capcalera().Objecte(Dades).U32(0).Raw("xyz").bytes, "Datos sobrantes"},
    };
    for (const Cas& c : casos) {
        QString error;
        EXPECT_FALSE(Llegeix(c.dades, &error)) << c.nom;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.motiu))) << c.nom << ": " << error.toStdString();
    }
}

// Cut anywhere or with any byte flipped, a sound stream is refused or read whole, never crashes.
TEST(Clipboard, EveryCutOrFlippedByteIsHandled)
{
    RegistraClassesProva();
    // A stream with every property type and three lines puts each kind of field within reach of
    // the damage. It must decode intact first, or the refusals below would prove nothing.
    const QByteArray bo = tZ72Clipboard::Codifica(FormatTPV, *DadesExemple());
    ASSERT_TRUE(Llegeix(bo));
    // The full length is excluded because it is valid. Any shorter piece must be refused,
    // including a cut that falls exactly between two lines, since the line count has already
    // promised more.
    for (qsizetype n = 0; n < bo.size(); ++n) {
        QString error;
        EXPECT_FALSE(Llegeix(bo.left(n), &error)) << "cut at " << n;
        EXPECT_FALSE(error.isEmpty());
    }
    for (qsizetype i = 0; i < bo.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and all bits of a byte, which gives small
        // changes, broken UTF-8 and huge lengths.
        for (const char mascara : {'\x01', '\x80', '\xFF'}) {
            QByteArray dolent = bo;
            dolent[i] = char(dolent[i] ^ mascara);
            QString error;
            const auto llegit = Llegeix(dolent, &error);
            // A flip inside a text can leave another valid text, so success is allowed. What may
            // not happen is a refusal without a reason.
            EXPECT_TRUE(llegit || !error.isEmpty());
        }
    }
}

#include "ClipboardTest.moc"
