/*
 * Turns document, manufacturing, consumption and warehouse lines into a strict binary clipboard
 * block and back, and holds a few rules for copying and pasting them. Writing sends the properties
 * of a format through Escriptor in list order; reading goes through Lector, which throws Refusat
 * at the first mismatch, and the public readers turn that into nullopt and a text in parError.
 * LlegeixLiniesCrues gives the lines as they travelled, and the reader of each target then
 * renames, fills or blanks properties. Both directions share the property lists, so their names
 * and order are part of the format.
 */
#include "KD.Operacions.Vendes.Portaretalls.h"

#include <QDataStream>
#include <QDate>
#include <QHash>
#include <QIODevice>

namespace kdvecl {

namespace {

// Builds the property lists held in function statics, so each list is converted once, on first
// use. The names are plain ASCII, for which Latin-1 is exact.
QStringList Llista(std::initializer_list<const char*> noms)
{
    QStringList r;
    for (const char* n : noms)
        r << QString::fromLatin1(n);
    return r;
}

// Four separate characters with no terminating zero, so they are written with an explicit length
// and compared one by one, not handled as a C string.
const char MagicFlux[4] = {'Z', '7', '2', 'C'};
// Both readers refuse any other version, so raising this number makes blocks written earlier
// unreadable.
constexpr quint16 VersioFlux = 1;
// One of these tags precedes each property value. The reader checks it against the type its own
// format expects; the tag does not choose the type.
constexpr quint8 TagText = 1, TagBool = 2;
// Limits class, format and property names in characters, not bytes: at four bytes a character,
// Text lets a name take up to 1020 bytes.
constexpr int MaxNom = 255;

// The properties the target computes itself.
const QStringList& PropietatsCalculades()
{
    // LlegeixLinies removes these after any conversion, so amounts found in the clipboard do not
    // reach its caller.
    static const QStringList p = Llista({"ColImport", "ColImpCom", "ColImpBen", "ColPreuNet"});
    return p;
}

// Writes the stream's primitives, big-endian.
class Escriptor {
public:
    explicit Escriptor(QByteArray* dades) : s(dades, QIODevice::WriteOnly)
    {
        // Has to match Lector::Enter, which takes the first byte as the most significant; the two
        // can only change together.
        s.setByteOrder(QDataStream::BigEndian);
    }
    void U8(quint8 v) { s << v; }
    void U16(quint16 v) { s << v; }
    void U32(quint32 v) { s << v; }
    void Text(const QString& t)
    {
        // The length counts UTF-8 bytes, not characters: "é" goes out as the number 2 and two
        // bytes, an empty text as a bare 0. writeRawData adds nothing of its own, so this length
        // is the only one in the stream.
        const QByteArray u = t.toUtf8();
        U32(quint32(u.size()));
        s.writeRawData(u.constData(), int(u.size()));
    }
    void Bytes(const char* b, int n) { s.writeRawData(b, n); }

private:
    QDataStream s;
};

// Thrown while reading and caught in LlegeixLiniesCrues and LlegeixLiniesKDALIR. It does not
// derive from std::exception, so any new code that uses Lector has to catch it by its own type.
struct Refusat {
    QString Motiu;
};

// Reads an untrusted block: every read checks what is left first.
class Lector {
public:
    explicit Lector(const QByteArray& d) : fDades(d) {}
    qsizetype Resta() const { return fDades.size() - fPos; }
    // Checks what is left before touching a byte, then shifts each byte in from the right: the
    // bytes 01 02 give 1, then 1*256+2 = 258. n must not exceed 8, the size of the result.
    quint64 Enter(int n)
    {
        if (n > Resta())
            throw Refusat{QStringLiteral("los datos están cortados")};
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | quint8(fDades.at(fPos + i));
        fPos += n;
        return v;
    }
    quint8 U8() { return quint8(Enter(1)); }
    quint16 U16() { return quint16(Enter(2)); }
    quint32 U32() { return quint32(Enter(4)); }
    QString Text(qsizetype parMaximCaracters)
    {
        // The declared length is compared with the limit and with what is left before anything is
        // copied, so a huge number cannot cause a large allocation. When both tests fail, the
        // message is the one about cut data.
        const quint32 n = U32();
        // UTF-8 takes at most four bytes a character.
        if (qsizetype(n) > parMaximCaracters * 4 || qsizetype(n) > Resta())
            throw Refusat{qsizetype(n) > Resta() ? QStringLiteral("los datos están cortados")
                                                 : QStringLiteral("un texto es demasiado largo")};
        const QByteArray b = fDades.mid(fPos, n);
        fPos += n;
        const QString t = QString::fromUtf8(b);
        // The first test allows for the widest characters, so the decoded length is checked again:
        // with a limit of 10, a text of 40 ASCII characters passes above and fails here. Encoding
        // back catches malformed UTF-8, which fromUtf8 replaces without an error and which then no
        // longer gives the same bytes.
        if (t.size() > parMaximCaracters || t.toUtf8() != b)
            throw Refusat{QStringLiteral("un texto no es válido")};
        return t;
    }
    // Reads byte by byte, so a block shorter than the mark is refused as cut, unless one of its
    // bytes already differs.
    void Magic()
    {
        for (char c : MagicFlux)
            if (char(U8()) != c)
                throw Refusat{QStringLiteral("no son líneas de documento")};
    }

private:
    // Only a reference is kept, so the byte array has to outlive the reader.
    const QByteArray& fDades;
    qsizetype fPos = 0;
};

}  // namespace

// The name is also written inside the block and has to match exactly on reading, version suffix
// included. The empty return serves only a value outside the enumeration.
QString NomFormat(tKDFormatLinies f)
{
    switch (f) {
    case tKDFormatLinies::KDVECL: return QStringLiteral("KDVECL Ver004");
    case tKDFormatLinies::KDOTMF: return QStringLiteral("KDOTMF Ver001");
    case tKDFormatLinies::KDFAIC: return QStringLiteral("KDFAIC Ver003");
    case tKDFormatLinies::KDFAGO: return QStringLiteral("KDFAGO Ver002");
    }
    return {};
}

// The KDVECL root begins with a lower-case t and the others with a capital. Readers compare with
// case, so the spelling has to stay as it is.
QString ClasseArrel(tKDFormatLinies f)
{
    switch (f) {
    case tKDFormatLinies::KDVECL: return QStringLiteral("tDadesClipBoardKDVECL");
    case tKDFormatLinies::KDOTMF: return QStringLiteral("TDadesClipBoardKDOTMF");
    case tKDFormatLinies::KDFAIC: return QStringLiteral("TDadesClipBoardKDFAIC");
    case tKDFormatLinies::KDFAGO: return QStringLiteral("TDadesClipBoardKDFAGO");
    }
    return {};
}

QString ClasseLinia(tKDFormatLinies f)
{
    switch (f) {
    case tKDFormatLinies::KDVECL: return QStringLiteral("TDadesClipBoardKDVECLLin");
    case tKDFormatLinies::KDOTMF: return QStringLiteral("TDadesClipBoardKDOTMFLin");
    case tKDFormatLinies::KDFAIC: return QStringLiteral("TDadesClipBoardKDFAICLin");
    case tKDFormatLinies::KDFAGO: return QStringLiteral("TDadesClipBoardKDFAGOLin");
    }
    return {};
}

// These are the formats LlegeixLinies accepts; KDFAGO is left out because that reader refuses it.
QList<tKDFormatLinies> FormatsEnganxar()
{
    return {tKDFormatLinies::KDVECL, tKDFormatLinies::KDOTMF, tKDFormatLinies::KDFAIC};
}

// The order is binding: the writer sends properties in it, and the reader refuses one that does
// not come after the previous. A name added here is unknown to a program that still has the
// shorter list, which then refuses the whole block. The lists are static so that the returned
// reference stays valid.
const QStringList& PropietatsLinia(tKDFormatLinies f)
{
    static const QStringList vecl = Llista(
        {"ColCodi", "ColDescripcio", "ColRefProveidor", "ColIVA", "ColDTO", "ColCantidad", "ColPreu", "ColImport",
         "ColNumDoc", "ColSeccio", "ColFechDoc", "ColImpCom", "ColImpBen", "ColValor", "ColUnitats", "ColNumFab",
         "ColNumMagatzem", "ColCaixes", "ColSubCarnicsoBegudesEnsucrades", "ColMultiDPreu", "ColMultiDValor",
         "ColPuntVerd", "ColPartida", "ColConfig1", "ColConfig2", "ColConfig12", "AtributFontDescripcio",
         "ColDataPartida", "ColPreuNet", "ColDescripcioAmb_"});
    static const QStringList faic = Llista(
        {"ColData", "ColCodi", "ColDescripcio", "ColRefProv", "ColNumFab", "ColValor", "ColUnitats", "ColConfig12",
         "ColNumMagatzem", "ColCaixes", "ColPartida", "ColDataPartida", "ColConfig1", "ColConfig2", "ColFase",
         "ColQuantitat", "ColPreuUnitari", "ColImport", "ColSeccio", "ColVenedor", "ColConsumObertoTancat",
         "ColExerAnt", "ColDescripcioAmb_"});
    // KDOTMF has ColCcodi and ColQuantitat where KDVECL has ColCodi and ColCantidad; the
    // conversions below depend on these exact spellings.
    static const QStringList otmf = Llista(
        {"ColCcodi", "ColDescripcio", "ColNumDoc", "ColFechDoc", "ColRefProveidor", "ColNumFab", "ColValor",
         "ColUnitats", "ColConfig12", "ColNumMagatzem", "ColCaixes", "ColPartida", "ColDataPartida", "ColConfig1",
         "ColConfig2", "ColSubCarnicsoBegudesEnsucrades", "ColMultiDPreu", "ColMultiDValor", "ColPuntVerd",
         "ColPUEspecial", "ColIVA", "ColDTO", "ColQuantitat", "ColPreu", "ColImport", "ColSeccio", "ColVenedor",
         "ColExerAnt", "ColDescripcioAmb_"});
    static const QStringList fago = Llista(
        {"ColCodi", "ColDescripcio", "ColRefProv", "ColPartida", "ColConfig1", "ColDataExist", "ColPreuCompra",
         "ColFase", "ColQuantitat", "ColMerma", "ColImport", "ColMagatzem", "ColQuantitatAmbMerma", "ColSeccio",
         "ColStStock", "ColDescripcioAmb_"});
    switch (f) {
    case tKDFormatLinies::KDVECL: return vecl;
    case tKDFormatLinies::KDOTMF: return otmf;
    case tKDFormatLinies::KDFAIC: return faic;
    case tKDFormatLinies::KDFAGO: return fago;
    }
    // The function returns a reference, so a value outside the enumeration still needs an existing
    // list to refer to.
    return vecl;
}

// Within a line of these formats, ColExerAnt is the one property that travels as a byte; the rest,
// numbers and dates included, are text. Writer and reader both ask this function, which keeps
// their tags in agreement.
bool PropietatBooleana(tKDFormatLinies f, const QString& p)
{
    return (f == tKDFormatLinies::KDOTMF || f == tKDFormatLinies::KDFAIC) && p == u"ColExerAnt";
}

// The slots do not follow the order of the property list, so they cannot be derived from an index
// in it. ColNumMagatzem gives -1 and a name missing from the table gives -2, so a caller can tell
// the two apart.
int SlotPropietatKDVECL(const QString& p)
{
    static const QHash<QString, int> ranures{
        {QStringLiteral("ColCodi"), 0},          {QStringLiteral("ColDescripcio"), 1},
        {QStringLiteral("ColRefProveidor"), 10}, {QStringLiteral("ColIVA"), 2},
        {QStringLiteral("ColDTO"), 3},           {QStringLiteral("ColCantidad"), 4},
        {QStringLiteral("ColPreu"), 5},          {QStringLiteral("ColImport"), 6},
        {QStringLiteral("ColNumDoc"), 15},       {QStringLiteral("ColSeccio"), 7},
        {QStringLiteral("ColFechDoc"), 16},      {QStringLiteral("ColImpCom"), 8},
        {QStringLiteral("ColImpBen"), 9},        {QStringLiteral("ColValor"), 12},
        {QStringLiteral("ColUnitats"), 13},      {QStringLiteral("ColNumFab"), 11},
        {QStringLiteral("ColNumMagatzem"), -1},  {QStringLiteral("ColCaixes"), 18},
        {QStringLiteral("ColSubCarnicsoBegudesEnsucrades"), 21},
        {QStringLiteral("ColMultiDPreu"), 22},   {QStringLiteral("ColMultiDValor"), 23},
        {QStringLiteral("ColPuntVerd"), 24},     {QStringLiteral("ColPartida"), 25},
        {QStringLiteral("ColConfig1"), 19},      {QStringLiteral("ColConfig2"), 20},
        {QStringLiteral("ColConfig12"), 14},     {QStringLiteral("AtributFontDescripcio"), 30},
        {QStringLiteral("ColDataPartida"), 27},  {QStringLiteral("ColPreuNet"), 28},
        {QStringLiteral("ColDescripcioAmb_"), 29},
    };
    return ranures.value(p, -2);
}

namespace {

// One line object: its class, then every property of the list in order, texts as they are,
// booleans true only for "S".
void EscriuObjecteLinia(Escriptor& e, const QString& parClasse, const QStringList& props,
                        const std::function<bool(const QString&)>& parBooleana, const tKDLiniaPortaretalls& l)
{
    e.Text(parClasse);
    // An empty text stands between the class and the property count; the reader consumes it and
    // ignores its content.
    e.Text(QString());
    // Properties are sent even when the line holds nothing for them, so the count is the size of
    // the list: 16 for a KDFAGO line.
    e.U32(quint32(props.size()));
    for (const QString& p : props) {
        e.Text(p);
        if (parBooleana(p)) {
            e.U8(TagBool);
            // Anything but S, blanks aside, goes out as 0 and comes back as N, so an empty value
            // does not survive the round trip.
            e.U8(l.Valor(p).trimmed() == u"S" ? 1 : 0);
        } else {
            e.U8(TagText);
            e.Text(l.Valor(p));
        }
    }
}

// Every property of the format in its order: texts as they are, booleans true only for "S".
QByteArray EscriuLinies(tKDFormatLinies f, const QList<tKDLiniaPortaretalls>& parLinies)
{
    QByteArray dades;
    Escriptor e(&dades);
    e.Bytes(MagicFlux, 4);
    e.U16(VersioFlux);
    e.Text(NomFormat(f));
    e.Text(ClasseArrel(f));
    // After the two names come an empty text and a count of zero root properties.
    // LlegeixLiniesCrues expects exactly this before the number of lines and refuses another
    // count.
    e.Text(QString());
    e.U32(0);
    e.U32(quint32(parLinies.size()));
    for (const tKDLiniaPortaretalls& l : parLinies)
        EscriuObjecteLinia(e, ClasseLinia(f), PropietatsLinia(f), [f](const QString& p) { return PropietatBooleana(f, p); },
                           l);
    return dades;
}

}  // namespace

QByteArray EscriuLiniesKDVECL(const QList<tKDLiniaPortaretalls>& parLinies)
{
    return EscriuLinies(tKDFormatLinies::KDVECL, parLinies);
}

QByteArray EscriuLiniesKDOTMF(const QList<tKDLiniaPortaretalls>& parLinies)
{
    return EscriuLinies(tKDFormatLinies::KDOTMF, parLinies);
}

QByteArray EscriuLiniesKDFAIC(const QList<tKDLiniaPortaretalls>& parLinies)
{
    return EscriuLinies(tKDFormatLinies::KDFAIC, parLinies);
}

namespace {

// Reads one line object of a payload: its class, then its known properties in their order (each
// at most once), texts or booleans as the format says.
tKDLiniaPortaretalls LlegeixObjecteLinia(Lector& l, const QString& parClasse, const QStringList& props,
                                         const std::function<bool(const QString&)>& parBooleana)
{
    if (l.Text(MaxNom) != parClasse)
        throw Refusat{QStringLiteral("clase de línea desconocida")};
    l.Text(MaxNom);
    const quint32 np = l.U32();
    // Names cannot repeat, so a line cannot validly hold more properties than the list has;
    // testing it here also bounds the loop.
    if (np > quint32(props.size()))
        throw Refusat{QStringLiteral("demasiadas propiedades en una línea")};
    tKDLiniaPortaretalls linia;
    int ultim = -1;
    for (quint32 k = 0; k < np; ++k) {
        const QString nom = l.Text(MaxNom);
        const int index = int(props.indexOf(nom));
        // An unknown name comes from the block and may be long, so the message takes only its
        // first 40 characters. The later messages quote names already found in the list.
        if (index < 0)
            throw Refusat{QStringLiteral("propiedad desconocida: %1").arg(nom.left(40))};
        // Rising indexes reject repeats and wrong order in one test but allow gaps. In KDVECL,
        // ColCodi (0) followed by ColPreu (6) is accepted, while a ColIVA (3) after them is
        // refused. A skipped property is simply not set in the line.
        if (index <= ultim)
            throw Refusat{QStringLiteral("propiedad fuera de orden: %1").arg(nom)};
        ultim = index;
        const quint8 tag = l.U8();
        if (parBooleana(nom)) {
            if (tag != TagBool)
                throw Refusat{QStringLiteral("tipo incorrecto en %1").arg(nom)};
            const quint8 b = l.U8();
            if (b > 1)
                throw Refusat{QStringLiteral("valor incorrecto en %1").arg(nom)};
            // Booleans are kept in the line as S or N, the form the writer expects, so the
            // conversions handle nothing but texts.
            linia.PosaValor(nom, b ? QStringLiteral("S") : QStringLiteral("N"));
        } else {
            if (tag != TagText)
                throw Refusat{QStringLiteral("tipo incorrecto en %1").arg(nom)};
            linia.PosaValor(nom, l.Text(MaxTextPropietat));
        }
    }
    return linia;
}

// Reads a payload strictly, its lines as they travel (no conversion).
std::optional<QList<tKDLiniaPortaretalls>> LlegeixLiniesCrues(tKDFormatLinies parFormat, const QByteArray& parDades,
                                                              QString* parError)
{
    auto refusa = [&](const QString& motiu) -> std::optional<QList<tKDLiniaPortaretalls>> {
        // parError may be null; the caller then learns only that the block was refused.
        if (parError)
            *parError = motiu;
        return std::nullopt;
    };
    if (parDades.size() > MaxBytesPortaretalls)
        return refusa(QStringLiteral("los datos del portapapeles son demasiado grandes"));
    const QStringList& props = PropietatsLinia(parFormat);
    QList<tKDLiniaPortaretalls> linies;
    try {
        Lector l(parDades);
        l.Magic();
        if (l.U16() != VersioFlux)
            throw Refusat{QStringLiteral("versión de datos desconocida")};
        if (l.Text(MaxNom) != NomFormat(parFormat))
            throw Refusat{QStringLiteral("el formato no es %1").arg(NomFormat(parFormat))};
        if (l.Text(MaxNom) != ClasseArrel(parFormat))
            throw Refusat{QStringLiteral("clase de datos desconocida")};
        l.Text(MaxNom);
        // These formats have no root properties, and their content could not be skipped without
        // knowing it, so any count but zero is refused. KDALIR does have one and therefore its own
        // reader.
        if (l.U32() != 0)
            throw Refusat{QStringLiteral("propiedad desconocida en los datos")};
        const quint32 n = l.U32();
        // Limits the loop before it starts. A count within the limit but higher than the lines
        // present fails at the first read past the end.
        if (n > quint32(MaxLiniesPortaretalls))
            throw Refusat{QStringLiteral("demasiadas líneas")};
        for (quint32 i = 0; i < n; ++i)
            linies.append(LlegeixObjecteLinia(l, ClasseLinia(parFormat), props,
                                              [parFormat](const QString& p) { return PropietatBooleana(parFormat, p); }));
        // Bytes left over refuse the whole block although every declared line was read. As with
        // any other failure, the lines gathered so far are dropped: the caller gets all of them or
        // none.
        if (l.Resta() != 0)
            throw Refusat{QStringLiteral("datos de más al final")};
    } catch (const Refusat& r) {
        return refusa(r.Motiu);
    }
    return linies;
}

}  // namespace

std::optional<QList<tKDLiniaPortaretalls>> LlegeixLinies(tKDFormatLinies parFormat, const QByteArray& parDades,
                                                         QString* parError)
{
    if (parFormat == tKDFormatLinies::KDFAGO) {
        if (parError)
            *parError = QStringLiteral("el formato no es de líneas de documento");
        return std::nullopt;
    }
    std::optional<QList<tKDLiniaPortaretalls>> llegides = LlegeixLiniesCrues(parFormat, parDades, parError);
    if (!llegides)
        return std::nullopt;
    QList<tKDLiniaPortaretalls> linies = *llegides;
    for (tKDLiniaPortaretalls& linia : linies) {
        // Conversion has to come before the removal below, because it writes ColImport; in the
        // other order the clipboard's amount would get through.
        if (parFormat == tKDFormatLinies::KDFAIC)
            linia = ConverteixLiniaKDFAIC(linia);
        else if (parFormat == tKDFormatLinies::KDOTMF)
            linia = ConverteixLiniaKDOTMF(linia);
        for (const QString& p : PropietatsCalculades())
            linia.Valors.remove(p);
    }
    return linies;
}

namespace {

// Builds a line with KDVECL names. codi and preu are names of source properties, not values, and
// they are the two names that differ between KDFAIC and KDOTMF. Source properties not listed here,
// such as ColVenedor and ColExerAnt, are left behind.
tKDLiniaPortaretalls Converteix(const tKDLiniaPortaretalls& l, const QString& codi, const QString& preu)
{
    tKDLiniaPortaretalls r;
    r.PosaValor(QStringLiteral("ColCodi"), l.Valor(codi));
    r.PosaValor(QStringLiteral("ColDescripcio"), l.Valor(QStringLiteral("ColDescripcio")));
    r.PosaValor(QStringLiteral("ColCantidad"), l.Valor(QStringLiteral("ColQuantitat")));
    r.PosaValor(QStringLiteral("ColPreu"), l.Valor(preu));
    r.PosaValor(QStringLiteral("ColImport"), l.Valor(QStringLiteral("ColImport")));
    r.PosaValor(QStringLiteral("ColSeccio"), l.Valor(QStringLiteral("ColSeccio")));
    for (const char* p : {"ColUnitats", "ColValor", "ColNumFab", "ColNumMagatzem", "ColCaixes", "ColPartida",
                          "ColDataPartida", "ColConfig1", "ColConfig2", "ColConfig12"})
        r.PosaValor(QString::fromLatin1(p), l.Valor(QString::fromLatin1(p)));
    // Neither source format carries this property, so it is set to an empty text.
    r.PosaValor(QStringLiteral("AtributFontDescripcio"), QString());
    return r;
}

}  // namespace

tKDLiniaPortaretalls ConverteixLiniaKDFAIC(const tKDLiniaPortaretalls& l)
{
    return Converteix(l, QStringLiteral("ColCodi"), QStringLiteral("ColPreuUnitari"));
}

tKDLiniaPortaretalls ConverteixLiniaKDOTMF(const tKDLiniaPortaretalls& l)
{
    return Converteix(l, QStringLiteral("ColCcodi"), QStringLiteral("ColPreu"));
}

// These are the formats LlegeixLiniesFabricacio accepts; it refuses KDFAIC.
QList<tKDFormatLinies> FormatsEnganxarFabricacio()
{
    return {tKDFormatLinies::KDFAGO, tKDFormatLinies::KDVECL, tKDFormatLinies::KDOTMF};
}

QByteArray EscriuLiniesKDFAGO(const QList<tKDLiniaPortaretalls>& parLinies)
{
    return EscriuLinies(tKDFormatLinies::KDFAGO, parLinies);
}

std::optional<QList<tKDLiniaPortaretalls>> LlegeixLiniesFabricacio(tKDFormatLinies parFormat,
                                                                   const QByteArray& parDades, QString* parError)
{
    if (parFormat == tKDFormatLinies::KDFAIC) {
        if (parError)
            *parError = QStringLiteral("el formato no es de líneas de fabricación");
        return std::nullopt;
    }
    std::optional<QList<tKDLiniaPortaretalls>> llegides = LlegeixLiniesCrues(parFormat, parDades, parError);
    if (!llegides)
        return std::nullopt;
    QList<tKDLiniaPortaretalls> r;
    for (const tKDLiniaPortaretalls& l : *llegides) {
        tKDLiniaPortaretalls f;
        if (parFormat == tKDFormatLinies::KDFAGO) {
            // A line of the target's own format keeps its ColFase, ColMerma and ColPreuCompra.
            // Lines from the other formats have no such properties and start with phase 1, waste 0
            // and a blank cost. The two computed fields are blanked below in both cases.
            f = l;
        } else {
            const bool vecl = parFormat == tKDFormatLinies::KDVECL;
            // The two source formats name code and quantity differently; the remaining properties
            // read here have the same name in both.
            const QString quantitat = l.Valor(vecl ? QStringLiteral("ColCantidad") : QStringLiteral("ColQuantitat"));
            f.PosaValor(QStringLiteral("ColCodi"), l.Valor(vecl ? QStringLiteral("ColCodi") : QStringLiteral("ColCcodi")));
            f.PosaValor(QStringLiteral("ColDescripcio"), l.Valor(QStringLiteral("ColDescripcio")));
            f.PosaValor(QStringLiteral("ColRefProv"), l.Valor(QStringLiteral("ColRefProveidor")));
            f.PosaValor(QStringLiteral("ColPartida"), l.Valor(QStringLiteral("ColPartida")));
            f.PosaValor(QStringLiteral("ColConfig1"), l.Valor(QStringLiteral("ColConfig1")));
            f.PosaValor(QStringLiteral("ColDataExist"), QString());
            f.PosaValor(QStringLiteral("ColPreuCompra"), QString());
            f.PosaValor(QStringLiteral("ColFase"), QStringLiteral("1"));
            f.PosaValor(QStringLiteral("ColQuantitat"), quantitat);
            f.PosaValor(QStringLiteral("ColMerma"), QStringLiteral("0"));
            f.PosaValor(QStringLiteral("ColMagatzem"), l.Valor(QStringLiteral("ColNumMagatzem")));
            f.PosaValor(QStringLiteral("ColSeccio"), l.Valor(QStringLiteral("ColSeccio")));
            f.PosaValor(QStringLiteral("ColStStock"), QStringLiteral("0"));
            f.PosaValor(QStringLiteral("ColDescripcioAmb_"), QStringLiteral("N"));
        }
        // Computed by the window from the quantity, the cost and the waste.
        f.PosaValor(QStringLiteral("ColImport"), QString());
        f.PosaValor(QStringLiteral("ColQuantitatAmbMerma"), QString());
        r.append(f);
    }
    return r;
}

QList<tKDFormatLinies> FormatsEnganxarOrdreTreball()
{
    return {tKDFormatLinies::KDOTMF, tKDFormatLinies::KDVECL, tKDFormatLinies::KDFAIC};
}

std::optional<QList<tKDLiniaPortaretalls>> LlegeixLiniesOrdreTreball(tKDFormatLinies parFormat, const QByteArray& parDades,
                                                                     const QString& parVenedor, QString* parError)
{
    if (parFormat == tKDFormatLinies::KDFAGO) {
        if (parError)
            *parError = QStringLiteral("el formato no es de líneas de orden de trabajo");
        return std::nullopt;
    }
    std::optional<QList<tKDLiniaPortaretalls>> llegides = LlegeixLiniesCrues(parFormat, parDades, parError);
    if (!llegides)
        return std::nullopt;
    auto P = [](const char* p) { return QString::fromLatin1(p); };
    QList<tKDLiniaPortaretalls> r;
    for (const tKDLiniaPortaretalls& l : *llegides) {
        tKDLiniaPortaretalls o;
        if (parFormat == tKDFormatLinies::KDOTMF) {
            // A KDOTMF line keeps the ColVenedor it travelled with. Lines of the other two formats
            // take parVenedor, KDFAIC included, although its lines carry a ColVenedor of their
            // own.
            o = l;
        } else if (parFormat == tKDFormatLinies::KDVECL) {
            // ColNumDoc and ColFechDoc are not carried over, so the new line holds no reference to
            // the document it was copied from.
            o.PosaValor(P("ColCcodi"), l.Valor(P("ColCodi")));
            for (const char* p : {"ColDescripcio", "ColRefProveidor", "ColNumFab", "ColValor", "ColUnitats", "ColConfig12",
                                  "ColNumMagatzem", "ColCaixes", "ColPartida", "ColDataPartida", "ColConfig1", "ColConfig2",
                                  "ColSubCarnicsoBegudesEnsucrades", "ColMultiDPreu", "ColMultiDValor", "ColPuntVerd",
                                  "ColIVA", "ColDTO", "ColPreu", "ColSeccio", "ColDescripcioAmb_"})
                o.PosaValor(P(p), l.Valor(P(p)));
            o.PosaValor(P("ColQuantitat"), l.Valor(P("ColCantidad")));
            o.PosaValor(P("ColVenedor"), parVenedor);
        } else {
            o.PosaValor(P("ColCcodi"), l.Valor(P("ColCodi")));
            for (const char* p : {"ColDescripcio", "ColNumFab", "ColValor", "ColUnitats", "ColConfig12", "ColNumMagatzem",
                                  "ColCaixes", "ColPartida", "ColDataPartida", "ColConfig1", "ColConfig2", "ColQuantitat",
                                  "ColSeccio", "ColDescripcioAmb_"})
                o.PosaValor(P(p), l.Valor(P(p)));
            o.PosaValor(P("ColRefProveidor"), l.Valor(P("ColRefProv")));
            o.PosaValor(P("ColPreu"), l.Valor(P("ColPreuUnitari")));
            // KDFAIC has no ColIVA or ColDTO to copy, so both start at 0 instead of being left
            // unset.
            o.PosaValor(P("ColIVA"), P("0"));
            o.PosaValor(P("ColDTO"), P("0"));
            o.PosaValor(P("ColVenedor"), parVenedor);
        }
        // Computed by the window from quantity, price and discount.
        o.PosaValor(P("ColImport"), QString());
        r.append(o);
    }
    return r;
}

QList<tKDFormatLinies> FormatsEnganxarConsum()
{
    return {tKDFormatLinies::KDFAIC, tKDFormatLinies::KDVECL, tKDFormatLinies::KDOTMF};
}

// The first format that gives a valid date decides, and nullopt means that none did, as for a
// blank text. Qt reads the two-digit year of 31/12/23 as 1923, so a century is added and the
// result is 2023.
std::optional<int> AnyLiniaPortaretalls(const QString& parData)
{
    const QString t = parData.trimmed();
    // The day-first forms with two digits come before those that also take single digits, such as
    // 1/2/2024; each has a four-digit and a two-digit year variant.
    for (const char* f : {"dd/MM/yyyy", "dd/MM/yy", "yyyy-MM-dd", "d/M/yyyy", "d/M/yy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (!d.isValid())
            continue;
        // Two-digit years are of this century.
        if (d.year() < 100)
            d = d.addYears(2000);
        else if (QString::fromLatin1(f).endsWith(QLatin1String("/yy")))
            d = d.addYears(100);
        return d.year();
    }
    return std::nullopt;
}

std::optional<QList<tKDLiniaPortaretalls>> LlegeixLiniesConsum(tKDFormatLinies parFormat, const QByteArray& parDades,
                                                               const tKDContextConsum& parContext, QString* parError)
{
    if (parFormat == tKDFormatLinies::KDFAGO) {
        if (parError)
            *parError = QStringLiteral("el formato no es de líneas de consumo");
        return std::nullopt;
    }
    std::optional<QList<tKDLiniaPortaretalls>> llegides = LlegeixLiniesCrues(parFormat, parDades, parError);
    if (!llegides)
        return std::nullopt;
    QList<tKDLiniaPortaretalls> r;
    for (const tKDLiniaPortaretalls& l : *llegides) {
        tKDLiniaPortaretalls c;
        if (parFormat == tKDFormatLinies::KDFAIC) {
            // A line of the target's own format keeps its date, phase, seller and ColExerAnt;
            // parContext is used only for lines of the other formats.
            c = l;
        } else {
            const bool vecl = parFormat == tKDFormatLinies::KDVECL;
            const QString data = l.Valor(QStringLiteral("ColFechDoc"));
            c.PosaValor(QStringLiteral("ColData"), data);
            c.PosaValor(QStringLiteral("ColCodi"), l.Valor(vecl ? QStringLiteral("ColCodi") : QStringLiteral("ColCcodi")));
            c.PosaValor(QStringLiteral("ColDescripcio"), l.Valor(QStringLiteral("ColDescripcio")));
            c.PosaValor(QStringLiteral("ColRefProv"), l.Valor(QStringLiteral("ColRefProveidor")));
            for (const char* p : {"ColNumFab", "ColValor", "ColUnitats", "ColConfig12", "ColNumMagatzem", "ColCaixes",
                                  "ColPartida", "ColDataPartida", "ColConfig1", "ColConfig2"})
                c.PosaValor(QString::fromLatin1(p), l.Valor(QString::fromLatin1(p)));
            c.PosaValor(QStringLiteral("ColFase"), parContext.CompteZero ? QStringLiteral("1") : QStringLiteral("0"));
            c.PosaValor(QStringLiteral("ColQuantitat"),
                        l.Valor(vecl ? QStringLiteral("ColCantidad") : QStringLiteral("ColQuantitat")));
            c.PosaValor(QStringLiteral("ColPreuUnitari"), l.Valor(QStringLiteral("ColPreu")));
            c.PosaValor(QStringLiteral("ColSeccio"), l.Valor(QStringLiteral("ColSeccio")));
            c.PosaValor(QStringLiteral("ColVenedor"), parContext.Venedor);
            c.PosaValor(QStringLiteral("ColConsumObertoTancat"), parContext.Tancat ? QStringLiteral("1") : QStringLiteral("0"));
            const std::optional<int> any = data.trimmed().isEmpty() ? std::nullopt : AnyLiniaPortaretalls(data);
            // A blank or unreadable date gives no year, and then only NumeroNegatiu can set the
            // mark. With Exercici 2024 and NumeroNegatiu false, a line dated 31/12/2023 gets S and
            // one dated 01/01/2024 gets N.
            const bool exerAnt = (any && *any < parContext.Exercici) || parContext.NumeroNegatiu;
            c.PosaValor(QStringLiteral("ColExerAnt"), exerAnt ? QStringLiteral("S") : QStringLiteral("N"));
            c.PosaValor(QStringLiteral("ColDescripcioAmb_"), l.Valor(QStringLiteral("ColDescripcioAmb_")));
        }
        // The target computes the amount from its own quantity and cost.
        c.PosaValor(QStringLiteral("ColImport"), QString());
        r.append(c);
    }
    return r;
}

// A concept line, code 0, whose key is the default one is copied with the marker
// IvaDefecteConcepte in place of the key, which lets IvaEnganxat put in the target document's own.
// With default 3, code 0 and key 3 give the marker; code 0 with key 2, or an article with key 3,
// keep their key.
QString IvaACopiar(const QString& parCodi, const QString& parIva, const QString& parIvaDefecteConcepte)
{
    if (parCodi.trimmed() == u"0" && parIva.trimmed() == parIvaDefecteConcepte.trimmed())
        return IvaDefecteConcepte;
    return parIva;
}

QString IvaEnganxat(const QString& parCodi, const QString& parIvaPortaretalls, bool parArticleExisteix,
                    bool parCanonDigitalPropi, const std::function<QString(const QString& parCodi)>& parIvaDocument)
{
    // The trimmed, upper-cased copy serves only the comparisons, so canon_dig matches too; the
    // callback still receives parCodi as it was given.
    const QString codi = parCodi.trimmed().toUpper();
    // A concept line is no article of the file: its key is always the clipboard's (or the
    // document's own for "0" where the clipboard says so).
    if (!parArticleExisteix && codi != u"0")
        return parIvaPortaretalls;
    if (codi == u"0" || (codi == u"CANON_DIG" && parCanonDigitalPropi)) {
        // The marker written by IvaACopiar is not a key, so it is replaced by the document's key,
        // or by an empty text when there is no callback.
        if (parIvaPortaretalls.trimmed() == IvaDefecteConcepte)
            return parIvaDocument ? parIvaDocument(parCodi) : QString();
        return parIvaPortaretalls;
    }
    // An existing article takes the key the target document gives it, whatever the clipboard says;
    // the clipboard's key is kept only when there is no callback.
    return parIvaDocument ? parIvaDocument(parCodi) : parIvaPortaretalls;
}

// The type list is taken by value and grows while the rows are walked, up to three types, so the
// result depends on their order and the caller's list is untouched. Starting from types 1 and 2,
// valid rows of types 3, 1 and 4 give true, true, false, because 3 takes the last place. The
// result has one entry per row.
QList<bool> AcceptaFilesEnganxades(const QList<tKDFilaEnganxada>& parFiles, QList<int> parTipusDocument)
{
    QList<bool> r;
    for (const tKDFilaEnganxada& f : parFiles) {
        // A row without a code brings no type, so it takes up none of the three places and only
        // its own Valida counts.
        if (!f.TeCodi) {
            r.append(f.Valida);
            continue;
        }
        bool tipusAdmes = parTipusDocument.contains(f.TipusIva);
        if (!tipusAdmes && parTipusDocument.size() < 3) {
            parTipusDocument.append(f.TipusIva);
            tipusAdmes = true;
        }
        r.append(f.Valida && tipusAdmes);
    }
    return r;
}

// Copying is tested first, so parPeu or parSeleccionant wins even in the code column of an empty
// row. Without them, that cell pastes only while its editor is visible and otherwise gives Cap.
tKDAccioInsert AccioInsert(bool parPeu, bool parSeleccionant, bool parColumnaCodi, bool parFilaBuida,
                           bool parEditorVisible)
{
    if (parPeu || parSeleccionant || (parColumnaCodi && !parFilaBuida))
        return tKDAccioInsert::Copia;
    if (parColumnaCodi && parFilaBuida && parEditorVisible)
        return tKDAccioInsert::Enganxa;
    return tKDAccioInsert::Cap;
}

}  // namespace kdvecl

// --- Warehouse movement lines ("KDALIR Ver004") --------------------------------------------------
namespace kdvecl {

namespace {

const QString ClasseArrelKDALIR = QStringLiteral("TDadesClipBoardKDALIR");
const QString ClasseLiniaKDALIR = QStringLiteral("TDadesClipBoardKDALIRLin");
const QString PropietatTraspas = QStringLiteral("LiniesTraspas");

// Lines of this format hold no booleans, but the line writer and reader shared with the other
// formats still need a predicate to ask.
bool CapBooleana(const QString&) { return false; }

}  // namespace

// colMagInicial and colMagFinal begin in lower case, and the reader matches names with case, so
// the spelling has to stay.
const QStringList& PropietatsLiniaKDALIR()
{
    static const QStringList p = Llista({"ColCodi", "ColDescripcio", "ColRefProv", "ColUbicacio", "ColExIni",
                                         "ColQuantitat", "ColPreu", "colMagInicial", "colMagFinal", "ColNumFab",
                                         "ColConfig12", "ColFechDoc", "ColNumMagatzem", "ColCaixes", "ColConfig1",
                                         "ColConfig2", "ColPartida", "ColDataPartida", "ColUsuari", "ColDescripOrig"});
    return p;
}

QByteArray EscriuLiniesKDALIR(const tKDLiniesMagatzem& parDades)
{
    QByteArray dades;
    Escriptor e(&dades);
    e.Bytes(MagicFlux, 4);
    e.U16(VersioFlux);
    e.Text(NomFormatKDALIR);
    e.Text(ClasseArrelKDALIR);
    e.Text(QString());
    // The root has one property, sent as name, tag and byte, where EscriuLinies sends a count of
    // zero; this is why the header is written separately here.
    e.U32(1);
    e.Text(PropietatTraspas);
    e.U8(TagBool);
    e.U8(parDades.Traspas ? 1 : 0);
    e.U32(quint32(parDades.Linies.size()));
    for (const tKDLiniaPortaretalls& l : parDades.Linies)
        EscriuObjecteLinia(e, ClasseLiniaKDALIR, PropietatsLiniaKDALIR(), CapBooleana, l);
    return dades;
}

// Makes the same checks as LlegeixLiniesCrues in the same order, with the root property added. The
// result is filled as the block is read, but a Refusat at any point discards it whole.
std::optional<tKDLiniesMagatzem> LlegeixLiniesKDALIR(const QByteArray& parDades, QString* parError)
{
    if (parDades.size() > MaxBytesPortaretalls) {
        if (parError)
            *parError = QStringLiteral("los datos del portapapeles son demasiado grandes");
        return std::nullopt;
    }
    tKDLiniesMagatzem r;
    try {
        Lector l(parDades);
        l.Magic();
        if (l.U16() != VersioFlux)
            throw Refusat{QStringLiteral("versión de datos desconocida")};
        if (l.Text(MaxNom) != NomFormatKDALIR)
            throw Refusat{QStringLiteral("el formato no es %1").arg(NomFormatKDALIR)};
        if (l.Text(MaxNom) != ClasseArrelKDALIR)
            throw Refusat{QStringLiteral("clase de datos desconocida")};
        l.Text(MaxNom);
        // The root's one property, LiniesTraspas (absent: false).
        const quint32 np = l.U32();
        if (np > 1)
            throw Refusat{QStringLiteral("propiedad desconocida en los datos")};
        if (np == 1) {
            if (l.Text(MaxNom) != PropietatTraspas)
                throw Refusat{QStringLiteral("propiedad desconocida en los datos")};
            if (l.U8() != TagBool)
                throw Refusat{QStringLiteral("tipo incorrecto en %1").arg(PropietatTraspas)};
            const quint8 b = l.U8();
            // Only 0 and 1 are taken as a boolean; another byte refuses the block instead of
            // counting as true.
            if (b > 1)
                throw Refusat{QStringLiteral("valor incorrecto en %1").arg(PropietatTraspas)};
            r.Traspas = b == 1;
        }
        const quint32 n = l.U32();
        if (n > quint32(MaxLiniesPortaretalls))
            throw Refusat{QStringLiteral("demasiadas líneas")};
        for (quint32 i = 0; i < n; ++i) {
            // The writer sends ColPreu and ColExIni, so they have to be accepted as known
            // properties here and can be dropped only once the line has been read.
            tKDLiniaPortaretalls linia = LlegeixObjecteLinia(l, ClasseLiniaKDALIR, PropietatsLiniaKDALIR(), CapBooleana);
            // The target reads the cost and the stock before from its own files.
            linia.Valors.remove(QStringLiteral("ColPreu"));
            linia.Valors.remove(QStringLiteral("ColExIni"));
            r.Linies.append(linia);
        }
        if (l.Resta() != 0)
            throw Refusat{QStringLiteral("datos de más al final")};
    } catch (const Refusat& e) {
        if (parError)
            *parError = e.Motiu;
        return std::nullopt;
    }
    return r;
}

}  // namespace kdvecl
