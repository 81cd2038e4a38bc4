/*
 * Turns a tree of report components into an indented text of nested "object ... end" blocks and
 * builds the tree again from that text. Writing walks each component's property descriptors and
 * leaves out values equal to their default. Reading goes in two stages: a parser first makes plain
 * nodes, and only a text that parses whole reaches the second stage, where nodes become registered
 * components and each value is converted and range checked before it is stored. Loaded and cloned
 * reports then pass through the same step that settles their background, band and group
 * containers. Letterheads are not written to the text but copied into the reports after each load
 * that supplies them.
 */
#include "Llistats.Motor.Fitxer.h"
#include <functional>

#include "Llistats.Motor.Document.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <variant>

// A line of 0 means the error has no place in the text, as with a refused picture, so the message
// then stands alone.
QString tLLErrorLectura::Text() const {
    return Linia > 0 ? QStringLiteral("Línea %1: %2").arg(Linia).arg(Missatge) : Missatge;
}

namespace {
using K = tLLTipusPropietat;
// The outermost object is at depth 0, so depth 32 is still read and depth 33 is refused. The limit
// bounds the recursion of the parser and also of the code that later builds components from the
// nodes.
constexpr int kProfunditatMaxima = 32;
// Characters per written piece of text; a longer value is split over several lines.
constexpr int kPeçaText = 64;
// Bytes per row of binary data, which makes 64 hexadecimal digits.
constexpr int kBytesLinia = 32;

// One entry of a table searched in both directions. The value is signed, so system colours are
// negative: 0xFF000005 is held as -16777211, and number lookups must compare in that same signed
// form.
struct NomValor {
    const char* nom;
    qint32 valor;
};
// Colour identifiers: the named colours, then the system colours (high byte 0xFF).
const NomValor kColors[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
    {"clScrollBar", qint32(0xFF000000)}, {"clBackground", qint32(0xFF000001)}, {"clActiveCaption", qint32(0xFF000002)},
    {"clInactiveCaption", qint32(0xFF000003)}, {"clMenu", qint32(0xFF000004)}, {"clWindow", qint32(0xFF000005)},
    {"clWindowFrame", qint32(0xFF000006)}, {"clMenuText", qint32(0xFF000007)}, {"clWindowText", qint32(0xFF000008)},
    {"clCaptionText", qint32(0xFF000009)}, {"clActiveBorder", qint32(0xFF00000A)}, {"clInactiveBorder", qint32(0xFF00000B)},
    {"clAppWorkSpace", qint32(0xFF00000C)}, {"clHighlight", qint32(0xFF00000D)}, {"clHighlightText", qint32(0xFF00000E)},
    {"clBtnFace", qint32(0xFF00000F)}, {"clBtnShadow", qint32(0xFF000010)}, {"clGrayText", qint32(0xFF000011)},
    {"clBtnText", qint32(0xFF000012)}, {"clInactiveCaptionText", qint32(0xFF000013)}, {"clBtnHighlight", qint32(0xFF000014)},
    {"cl3DDkShadow", qint32(0xFF000015)}, {"cl3DLight", qint32(0xFF000016)}, {"clInfoText", qint32(0xFF000017)},
    {"clInfoBk", qint32(0xFF000018)},
};
// Values not listed here are still legal: they are written as plain numbers and read back as such
// when between 0 and 255.
const NomValor kCharsets[] = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129}, {"JOHAB_CHARSET", 130}, {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161}, {"TURKISH_CHARSET", 162}, {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177}, {"ARABIC_CHARSET", 178}, {"BALTIC_CHARSET", 186}, {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222}, {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

// Gives the name for a value, or null when the table has none, in which case the caller writes the
// number itself. The first match wins, so with two names for one value the earlier entry would be
// the one written.
template <size_t N>
const char* NomDe(const NomValor (&taula)[N], qint32 valor) {
    for (const auto& e : taula)
        if (e.valor == valor) return e.nom;
    return nullptr;
}
// The opposite lookup, ignoring case. On failure it returns false and leaves the output untouched.
template <size_t N>
bool ValorDe(const NomValor (&taula)[N], const QString& nom, qint32& valor) {
    for (const auto& e : taula)
        if (nom.compare(QLatin1String(e.nom), Qt::CaseInsensitive) == 0) {
            valor = e.valor;
            return true;
        }
    return false;
}

// ---- Writer ----

QByteArray Sagnat(int nivell) { return QByteArray(nivell * 2, ' '); }

// Fixed notation with 18 decimals and at most 16 significant digits.
QByteArray FormatReal(double v) {
    // Zero, infinities and NaN all become the same zero text, because the digit handling below
    // needs a finite number and the reader has no notation for the other two.
    if (!std::isfinite(v) || v == 0) return QByteArrayLiteral("0.000000000000000000");
    char buf[64];
    // Scientific notation with 15 decimals gives exactly 16 significant digits plus an exponent.
    // The rest of the method only moves the decimal point within those digits, so no further
    // rounding takes place.
    std::snprintf(buf, sizeof buf, "%.15e", std::fabs(v));
    const QByteArray s(buf);
    const int e = s.indexOf('e');
    // Joins the digit before the separator with those after it, skipping the separator by
    // position. For 2.5 this gives 2500000000000000 with exponent 0.
    QByteArray digits = s.left(1) + s.mid(2, e - 2);  // 16 digits
    const int exp = s.mid(e + 1).toInt();
    QByteArray enter, fraccio;
    if (exp >= 0) {
        // Large numbers need zeros up to the units position: with exponent 20 the integer part has
        // 21 digits, so 5 zeros follow the 16 known ones.
        if (digits.size() < exp + 1) digits.append(QByteArray(exp + 1 - digits.size(), '0'));
        enter = digits.left(exp + 1);
        fraccio = digits.mid(exp + 1);
    } else {
        enter = "0";
        // The exponent of a number below one tells how many zeros follow the point: 0.05 has
        // exponent -2, so one zero goes before the digits and the result starts 0.05.
        fraccio = QByteArray(-exp - 1, '0') + digits;
    }
    if (fraccio.size() < 18) fraccio.append(QByteArray(18 - fraccio.size(), '0'));
    // Decimals past the eighteenth are cut, not rounded, so a magnitude below 1e-18 is written
    // with only zeros.
    fraccio.truncate(18);
    return (v < 0 ? QByteArray("-") : QByteArray()) + enter + '.' + fraccio;
}

// One piece of text: printable ASCII runs in quotes, every other character as #code.
QByteArray CodificaText(const QString& text) {
    // An empty text still needs a token, since the reader refuses a value without any quoted run
    // or code.
    if (text.isEmpty()) return QByteArrayLiteral("''");
    QByteArray r;
    bool dinsCometes = false;
    // Works on whole code points, so a character outside the basic plane gives one code and not
    // two surrogate halves, which the reader would refuse.
    const auto cps = text.toUcs4();
    for (char32_t c : cps) {
        // The quote itself is sent out as a code, so a quoted run never holds one. For example l'à
        // becomes 'l'#39#224, with the run closed before the first code.
        if (c >= 32 && c <= 127 && c != U'\'') {
            if (!dinsCometes) r += '\'';
            dinsCometes = true;
            r += char(c);
        } else {
            if (dinsCometes) r += '\'';
            dinsCometes = false;
            r += '#' + QByteArray::number(quint32(c));
        }
    }
    if (dinsCometes) r += '\'';
    return r;
}

// A text value after "Name = ": inline when short, else on new lines in pieces joined by " +".
void EscriuText(QByteArray& out, const QString& text, int nivell, bool primeraEnLiniaNova) {
    // Short means at most 64 UTF-16 units. List items ask for a new line whatever their length,
    // because there the line start is what separates one item from the next.
    if (text.size() <= kPeçaText && !primeraEnLiniaNova) {
        out += CodificaText(text);
        return;
    }
    const auto cps = text.toUcs4();
    const int n = int(cps.size());
    // Cuts by code point, so a surrogate pair is never split between pieces. A text of 130 plain
    // characters gives pieces of 64, 64 and 2. The extra condition lets an empty list item through
    // once, so it is written as '' instead of vanishing.
    for (int i = 0; i < n || i == 0; i += kPeçaText) {
        if (i > 0) out += " +";
        out += "\r\n" + Sagnat(nivell);
        out += CodificaText(QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.data()) + i, std::min(kPeçaText, n - i)));
        if (n == 0) break;
    }
}

// Writes only the part after the equals sign. The form chosen for each type has to be one that
// Lector can parse and Converteix accepts for the same type, so a change here needs its match in
// both.
void EscriuValor(QByteArray& out, const tLLPropietat& p, const QVariant& v, int nivell) {
    switch (p.Tipus) {
    case K::Enter: out += QByteArray::number(v.toInt()); break;
    case K::Real: out += FormatReal(v.toDouble()); break;
    case K::Boolea: out += v.toBool() ? "True" : "False"; break;
    case K::Enumerat: {
        const int i = v.toInt();
        if (p.Identificadors != nullptr && i >= 0 && i < p.Identificadors->size()) out += p.Identificadors->at(i).toLatin1();
        else out += QByteArray::number(i);
        break;
    }
    case K::Conjunt: {
        QByteArrayList membres;
        const int bits = v.toInt();
        // The position of an identifier in the list is its bit number: 5 has bits 0 and 2 set, so
        // it writes the first and third names. Reordering a descriptor's identifiers would
        // therefore change the meaning of stored numbers, though not of stored names.
        for (int i = 0; p.Identificadors != nullptr && i < p.Identificadors->size(); ++i)
            if (bits & (1 << i)) membres << p.Identificadors->at(i).toLatin1();
        out += '[' + membres.join(", ") + ']';
        break;
    }
    case K::Color:
    case K::Charset: {
        const qint32 x = v.toInt();
        const char* nom = p.Tipus == K::Color ? NomDe(kColors, x) : NomDe(kCharsets, x);
        // A value without a name falls back to its signed decimal number.
        out += nom != nullptr ? QByteArray(nom) : QByteArray::number(x);
        break;
    }
    case K::Text: {
        const QString t = v.toString();
        EscriuText(out, t, nivell + 1, t.size() > kPeçaText);
        break;
    }
    case K::Textos: {
        out += '(';
        const QStringList l = v.toStringList();
        // Items are divided by line breaks alone, with no comma. This works because the parser
        // continues a text across blanks only after a "+", so the next quoted run starts a new
        // item.
        for (const QString& t : l) EscriuText(out, t, nivell + 1, true);
        out += ')';
        break;
    }
    case K::Binari: {
        const QByteArray b = v.toByteArray();
        out += '{';
        // Up to 31 bytes stay on the same line; from 32 on, the data starts on a new line in rows
        // of 32. The parser ignores blanks between the braces, so the layout carries no meaning.
        if (b.size() <= kBytesLinia - 1) out += b.toHex().toUpper();
        else
            for (qsizetype i = 0; i < b.size(); i += kBytesLinia)
                out += "\r\n" + Sagnat(nivell + 1) + b.mid(i, kBytesLinia).toHex().toUpper();
        out += '}';
        break;
    }
    }
}

// Tells whether a property can be left out. An absent property is not touched on loading, so the
// default has to equal what a newly created object holds, or the value would change on a round
// trip. A descriptor without a valid default is never left out.
bool EsDefecte(const tLLPropietat& p, const QVariant& v) {
    if (!p.Defecte.isValid()) return false;
    switch (p.Tipus) {
    case K::Real: return v.toDouble() == p.Defecte.toDouble();
    // Texts and lists count as default when empty, without looking at what the default holds.
    case K::Text: return v.toString().isEmpty();
    case K::Textos: return v.toStringList().isEmpty();
    case K::Boolea: return v.toBool() == p.Defecte.toBool();
    case K::Binari: return v.toByteArray() == p.Defecte.toByteArray();
    default: return v.toInt() == p.Defecte.toInt();
    }
}

// Writes one component and, by recursion, what is inside it: header, properties, children, "end".
// Properties come before children, and the indentation of two spaces per level is only for the
// human eye.
void EscriuObjecte(QByteArray& out, const tLLComponent& c, int nivell) {
    out += Sagnat(nivell) + "object ";
    if (!c.Name.isEmpty()) out += c.Name.toLatin1() + ": ";
    out += c.NomClasse().toLatin1() + "\r\n";
    for (const tLLPropietat& p : c.Propietats()) {
        // The optional predicate is asked first, so a property that does not apply to this object
        // is not even read.
        if (p.CalEscriure && !p.CalEscriure(c)) continue;
        const QVariant v = p.Llegeix(c);
        if (EsDefecte(p, v)) continue;
        out += Sagnat(nivell + 1) + p.Nom.toLatin1();
        // The suffix marks a list. AplicaPropietats demands it for list properties and refuses it
        // on the others.
        if (p.Tipus == K::Textos) out += ".Strings";
        out += " = ";
        EscriuValor(out, p, v, nivell + 1);
        out += "\r\n";
    }
    // A report writes just its three current containers, in fixed order and through its own
    // pointers, which must not be null here. Other components it may own are not saved.
    if (const auto* inf = dynamic_cast<const tLLInforme*>(&c)) {
        EscriuObjecte(out, *inf->Fondo, nivell + 1);
        EscriuObjecte(out, *inf->Bandas, nivell + 1);
        EscriuObjecte(out, *inf->Grupos, nivell + 1);
    } else {
        // Everything else is written in component order, which is the order in which loading
        // inserts it again. Letterhead bands are passed over only directly inside a band list,
        // since loading adds them afresh and a saved one would appear twice.
        for (int i = 0; i < c.ComponentCount(); ++i) {
            const tLLComponent* fill = c.Components(i);
            if (const auto* b = dynamic_cast<const tLLBanda*>(fill);
                b != nullptr && dynamic_cast<const tLLBandas*>(&c) != nullptr && b->TipoBanda == tLLTB_MembretePagina)
                continue;  // letterheads are never saved
            EscriuObjecte(out, *fill, nivell + 1);
        }
    }
    out += Sagnat(nivell) + "end\r\n";
}

// ---- Reader: text to a tree of nodes, then nodes to objects ----

struct Valor {
    enum Tipus { Enter, Real, Text, Ident, Conjunt, Llista, Binari } tipus = Enter;
    qint64 enter = 0;
    double real = 0;
    QString text;
    QStringList llista;
    QByteArray binari;
};
// Keeps the name as spelled in the text, with any suffix, and the line, so that errors found after
// parsing can still point to the place.
struct Propietat {
    QString nom;
    Valor valor;
    int linia = 0;
};
// An object as read from the text, before its class is known to exist. Properties and children go
// to separate lists, so their relative order in the text is lost, while the order within each list
// is kept.
struct Node {
    QString nom, classe;
    int linia = 0;
    std::vector<Propietat> propietats;
    std::vector<Node> fills;
};

// Recursive descent parser over the raw bytes. It holds a reference to the text, which must
// outlive it, and a single instance reads one text from start to end.
class Lector {
public:
    explicit Lector(const QByteArray& text) : t(text) {}

    // Reads exactly one root object. Only blanks may follow it, so two documents joined together
    // are refused.
    bool Llegeix(Node& arrel, tLLErrorLectura& e) {
        if (!Objecte(arrel, 0, e)) return false;
        SaltaBlancs();
        if (p < t.size()) return Falla(e, QStringLiteral("texto después del último \"end\""));
        return true;
    }

private:
    const QByteArray& t;
    qsizetype p = 0;
    int linia = 1;

    // Records the current line and returns false, so a caller can fail in a single statement. An
    // error already recorded is overwritten.
    bool Falla(tLLErrorLectura& e, const QString& m) {
        e.Linia = linia;
        e.Missatge = m;
        return false;
    }
    // Besides the loop for binary data, this is the place where lines are counted. Quoted texts
    // cannot span lines, so no other scan passes a line break.
    void SaltaBlancs() {
        while (p < t.size()) {
            const char c = t[p];
            if (c == '\n') ++linia;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') ++p;
            else break;
        }
    }
    static bool IniciIdent(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool CosIdent(char c) { return IniciIdent(c) || (c >= '0' && c <= '9'); }
    // Skips blanks and reads a name. A dot is taken only when dotted names are allowed and a
    // letter or underscore follows it, so Fuente.Height is one name while a trailing dot stays
    // unread. On failure the output is unchanged.
    bool Identificador(QString& r, bool ambPunts) {
        SaltaBlancs();
        if (p >= t.size() || !IniciIdent(t[p])) return false;
        const qsizetype i = p;
        while (p < t.size() && (CosIdent(t[p]) || (ambPunts && t[p] == '.' && p + 1 < t.size() && IniciIdent(t[p + 1])))) ++p;
        r = QString::fromLatin1(t.mid(i, p - i));
        return true;
    }
    // Takes the character if it comes next after blanks. When it does not, the blanks stay
    // consumed, so a caller that needs the earlier position has to save it.
    bool Simbol(char c) {
        SaltaBlancs();
        if (p < t.size() && t[p] == c) {
            ++p;
            return true;
        }
        return false;
    }
    // Position is saved after the blanks, so going back never crosses a line break and the line
    // count stays right.
    bool Paraula(const char* w) {
        SaltaBlancs();
        const qsizetype save = p;
        QString id;
        if (Identificador(id, false) && id.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
        p = save;
        return false;
    }

    // Reads one object up to and including its "end", calling itself for nested ones. On failure
    // the node may be partly filled and must not be used.
    bool Objecte(Node& n, int profunditat, tLLErrorLectura& e) {
        if (profunditat > kProfunditatMaxima) return Falla(e, QStringLiteral("objetos anidados a más de %1 niveles").arg(kProfunditatMaxima));
        SaltaBlancs();
        n.linia = linia;
        if (!Paraula("object")) return Falla(e, QStringLiteral("se esperaba \"object\""));
        QString a;
        if (!Identificador(a, false)) return Falla(e, QStringLiteral("falta la clase del objeto"));
        // The first name is only known to be the object's name once a colon follows; without one
        // it was the class.
        if (Simbol(':')) {
            n.nom = a;
            if (!Identificador(n.classe, false)) return Falla(e, QStringLiteral("falta la clase del objeto"));
        } else {
            n.classe = a;
        }
        for (;;) {
            SaltaBlancs();
            if (p >= t.size()) return Falla(e, QStringLiteral("objeto %1 sin \"end\"").arg(n.classe));
            const qsizetype save = p;
            const int liniaSave = linia;
            QString id;
            if (!Identificador(id, true)) return Falla(e, QStringLiteral("se esperaba una propiedad, un objeto o \"end\""));
            if (id.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0) return true;
            if (id.compare(QLatin1String("object"), Qt::CaseInsensitive) == 0) {
                // The nested call expects to read the word "object" itself, so the position goes
                // back to before it.
                p = save;
                linia = liniaSave;
                n.fills.emplace_back();
                // The reference to the new child stays valid during the call, because the
                // recursion adds only to the child's own list and not to this one.
                if (!Objecte(n.fills.back(), profunditat + 1, e)) return false;
                continue;
            }
            if (id.compare(QLatin1String("inherited"), Qt::CaseInsensitive) == 0 ||
                id.compare(QLatin1String("inline"), Qt::CaseInsensitive) == 0)
                return Falla(e, QStringLiteral("\"%1\" no se admite").arg(id));
            Propietat prop;
            prop.nom = id;
            prop.linia = linia;
            if (!Simbol('=')) return Falla(e, QStringLiteral("falta \"=\" tras %1").arg(id));
            if (!LlegeixValor(prop.valor, e)) return false;
            n.propietats.push_back(std::move(prop));
        }
    }

    // A text: quoted runs and #codes, pieces joined by "+" across lines.
    bool Text(QString& r, tLLErrorLectura& e) {
        SaltaBlancs();
        bool algun = false;
        for (;;) {
            while (p < t.size() && (t[p] == '\'' || t[p] == '#')) {
                algun = true;
                if (t[p] == '\'') {
                    ++p;
                    for (;;) {
                        if (p >= t.size() || t[p] == '\n' || t[p] == '\r') return Falla(e, QStringLiteral("texto sin cerrar"));
                        if (t[p] == '\'') {
                            // Two quotes in a row stand for one quote inside the run. The writer
                            // uses #39 instead, but both spellings are read.
                            if (p + 1 < t.size() && t[p + 1] == '\'') {
                                r += u'\'';
                                p += 2;
                                continue;
                            }
                            ++p;
                            break;
                        }
                        const char c = t[p++];
                        if (uchar(c) < 32 || uchar(c) > 127) return Falla(e, QStringLiteral("carácter no válido dentro de un texto"));
                        r += QLatin1Char(c);
                    }
                } else {
                    ++p;
                    qint64 codi = 0;
                    int digits = 0;
                    // Stopping after eight digits keeps the number far from overflow. A ninth
                    // digit is then caught by the check below instead of being taken as the start
                    // of something else.
                    while (p < t.size() && t[p] >= '0' && t[p] <= '9' && digits < 8) {
                        codi = codi * 10 + (t[p] - '0');
                        ++p;
                        ++digits;
                    }
                    // Surrogate values are refused because they are not characters by themselves;
                    // a character beyond the basic plane has to come as one code. So #8364 gives
                    // the euro sign and #55357 is an error.
                    if (digits == 0 || (p < t.size() && t[p] >= '0' && t[p] <= '9') || codi > 0x10FFFF ||
                        (codi >= 0xD800 && codi <= 0xDFFF))
                        return Falla(e, QStringLiteral("código de carácter # no válido"));
                    const char32_t cp = char32_t(codi);
                    r += QString::fromUcs4(&cp, 1);
                }
            }
            if (!algun) return Falla(e, QStringLiteral("se esperaba un texto"));
            // Looking for a "+" may skip over line breaks. If there is none, both position and
            // line go back to the end of the text; restoring only the position would count those
            // lines twice.
            const qsizetype save = p;
            const int liniaSave = linia;
            if (Simbol('+')) {
                SaltaBlancs();
                if (p < t.size() && (t[p] == '\'' || t[p] == '#')) continue;
                return Falla(e, QStringLiteral("se esperaba un texto tras \"+\""));
            }
            p = save;
            linia = liniaSave;
            return true;
        }
    }

    // Picks the kind of value from its first character alone, without knowing the property.
    // Whether that kind suits the property is decided later in Converteix.
    bool LlegeixValor(Valor& v, tLLErrorLectura& e) {
        SaltaBlancs();
        if (p >= t.size()) return Falla(e, QStringLiteral("falta el valor"));
        const char c = t[p];
        if (c == '\'' || c == '#') {
            v.tipus = Valor::Text;
            return Text(v.text, e);
        }
        if (c == '-' || c == '+' || (c >= '0' && c <= '9') || c == '$') {
            const qsizetype i = p;
            if (c == '$') {
                ++p;
                while (p < t.size() && std::isxdigit(uchar(t[p]))) ++p;
                bool ok = false;
                v.enter = t.mid(i + 1, p - i - 1).toLongLong(&ok, 16);
                // The limit of 17 characters is the dollar sign plus 16 digits.
                if (!ok || p - i > 17) return Falla(e, QStringLiteral("número hexadecimal no válido"));
                v.tipus = Valor::Enter;
                return true;
            }
            ++p;
            bool real = false;
            while (p < t.size()) {
                const char d = t[p];
                if (d >= '0' && d <= '9') ++p;
                else if (d == '.' || d == 'e' || d == 'E') {
                    real = true;
                    ++p;
                    if ((d == 'e' || d == 'E') && p < t.size() && (t[p] == '-' || t[p] == '+')) ++p;
                } else break;
            }
            const QByteArray num = t.mid(i, p - i);
            bool ok = false;
            if (real) {
                v.tipus = Valor::Real;
                v.real = num.toDouble(&ok);
                if (!ok || !std::isfinite(v.real)) return Falla(e, QStringLiteral("número no válido: %1").arg(QString::fromLatin1(num)));
            } else {
                v.tipus = Valor::Enter;
                v.enter = num.toLongLong(&ok);
                if (!ok) return Falla(e, QStringLiteral("número no válido: %1").arg(QString::fromLatin1(num)));
            }
            return true;
        }
        if (c == '[') {
            ++p;
            v.tipus = Valor::Conjunt;
            if (Simbol(']')) return true;
            for (;;) {
                QString id;
                // A name is required after the bracket and after each comma, so [] is valid but a
                // trailing comma is not.
                if (!Identificador(id, false)) return Falla(e, QStringLiteral("conjunto no válido"));
                v.llista << id;
                if (Simbol(']')) return true;
                if (!Simbol(',')) return Falla(e, QStringLiteral("conjunto sin cerrar"));
            }
        }
        if (c == '(') {
            ++p;
            v.tipus = Valor::Llista;
            for (;;) {
                if (Simbol(')')) return true;
                QString s;
                // The specific message from the text is replaced by a general one about the list,
                // and the line reported is still the one where reading stopped.
                if (!Text(s, e)) return Falla(e, QStringLiteral("lista de textos no válida"));
                v.llista << s;
            }
        }
        if (c == '{') {
            ++p;
            v.tipus = Valor::Binari;
            QByteArray hex;
            for (;;) {
                if (p >= t.size()) return Falla(e, QStringLiteral("datos binarios sin cerrar"));
                const char d = t[p++];
                if (d == '}') break;
                // Blanks are handled here and not by SaltaBlancs, so line breaks have to be
                // counted here too or later errors would point to earlier lines.
                if (d == '\n') ++linia;
                if (d == ' ' || d == '\r' || d == '\n' || d == '\t') continue;
                if (!std::isxdigit(uchar(d))) return Falla(e, QStringLiteral("dígito hexadecimal no válido"));
                hex += d;
            }
            // Two digits make a byte, so 0AFF gives two bytes and 0AF is an error.
            if (hex.size() % 2 != 0) return Falla(e, QStringLiteral("datos binarios con un número impar de dígitos"));
            v.binari = QByteArray::fromHex(hex);
            return true;
        }
        if (IniciIdent(c)) {
            v.tipus = Valor::Ident;
            Identificador(v.text, false);
            return true;
        }
        return Falla(e, QStringLiteral("valor no válido"));
    }
};

// Turns a parsed value into the variant the property's writer expects, and returns false when the
// kind of value does not fit. It sets no error text; AplicaPropietats does that, as it knows the
// class and line.
bool Converteix(const tLLPropietat& pr, const Valor& v, QVariant& r) {
    switch (pr.Tipus) {
    case K::Enter:
        // The parser keeps 64 bits, so a number outside 32 bits is refused here instead of
        // wrapping. A real is refused too, even with no decimals.
        if (v.tipus != Valor::Enter || v.enter < std::numeric_limits<qint32>::min() || v.enter > std::numeric_limits<qint32>::max()) return false;
        r = qint32(v.enter);
        return true;
    case K::Real:
        if (v.tipus == Valor::Real) r = v.real;
        else if (v.tipus == Valor::Enter) r = double(v.enter);
        else return false;
        return true;
    case K::Boolea:
        if (v.tipus != Valor::Ident) return false;
        if (v.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) r = true;
        else if (v.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) r = false;
        else return false;
        return true;
    case K::Enumerat:
        if (v.tipus == Valor::Ident && pr.Identificadors != nullptr) {
            // The stored value is the position in the identifier list, the same index the writer
            // uses to find the name.
            for (int i = 0; i < pr.Identificadors->size(); ++i)
                if (pr.Identificadors->at(i).compare(v.text, Qt::CaseInsensitive) == 0) {
                    r = i;
                    return true;
                }
        }
        return false;
    case K::Conjunt: {
        if (v.tipus != Valor::Conjunt || pr.Identificadors == nullptr) return false;
        int bits = 0;
        for (const QString& m : v.llista) {
            int i = 0;
            while (i < pr.Identificadors->size() && pr.Identificadors->at(i).compare(m, Qt::CaseInsensitive) != 0) ++i;
            // One unknown name refuses the whole set. A repeated name is harmless, since its bit
            // is merely set again.
            if (i == pr.Identificadors->size()) return false;
            bits |= 1 << i;
        }
        r = bits;
        return true;
    }
    case K::Color:
    case K::Charset: {
        qint32 x = 0;
        if (v.tipus == Valor::Ident) {
            if (!(pr.Tipus == K::Color ? ValorDe(kColors, v.text, x) : ValorDe(kCharsets, v.text, x))) return false;
        } else if (v.tipus == Valor::Enter) {
            // Accepts both the signed and the unsigned spelling of 32 bits. $FF000005 arrives as
            // 4278190085, wraps to -16777211 and so equals clWindow; writing -16777211 gives the
            // same colour.
            if (v.enter < std::numeric_limits<qint32>::min() || v.enter > qint64(std::numeric_limits<quint32>::max())) return false;
            if (pr.Tipus == K::Charset && (v.enter < 0 || v.enter > 255)) return false;
            x = qint32(quint32(v.enter));
        } else {
            return false;
        }
        r = x;
        return true;
    }
    case K::Text:
        if (v.tipus != Valor::Text) return false;
        r = v.text;
        return true;
    case K::Textos:
        if (v.tipus != Valor::Llista) return false;
        r = v.llista;
        return true;
    case K::Binari:
        if (v.tipus != Valor::Binari) return false;
        r = v.binari;
        return true;
    }
    return false;
}

// The range a size or count of a stored document may take: what a page (up to 5 m a side) can hold.
// Lengths in centimetres: positions and margins may go a page either way, sizes from nothing to a page, a band's
// height more than nothing (a band of no height prints its rows on top of each other).
constexpr double kMaximCm = 500.0;
// Returns false when the property has no range of its own. The exact names and prefixes must be
// tested before the general "Cm" ending: LeftCm ends that way too and would otherwise lose its
// negative values.
bool RangPropietat(const QString& classe, const QString& nom, double& minim, double& maxim, bool& minimExclos) {
    minimExclos = false;
    if (nom.compare(QLatin1String("LeftCm"), Qt::CaseInsensitive) == 0 || nom.compare(QLatin1String("TopCm"), Qt::CaseInsensitive) == 0
        || nom.startsWith(QLatin1String("Papel.Margen"), Qt::CaseInsensitive)) {
        minim = -kMaximCm;
        maxim = kMaximCm;
        return true;
    }
    if (nom.endsWith(QLatin1String("Cm"), Qt::CaseInsensitive)) {
        minim = 0;
        maxim = kMaximCm;
        // Only a band's height excludes the lower bound: 0 is refused there but allowed as the
        // height of any other item.
        minimExclos = classe == QLatin1String("tLLBanda") && nom.compare(QLatin1String("HeightCm"), Qt::CaseInsensitive) == 0;
        return true;
    }
    if (nom.compare(QLatin1String("Fuente.Height"), Qt::CaseInsensitive) == 0) {
        // Pixels at 96 per inch, negative for a character height: up to a 7-metre-high letter is absurd,
        // but 2000 pixels (about 53 cm) is what a poster may ask.
        minim = -2000;
        maxim = 2000;
        return true;
    }
    if (nom.compare(QLatin1String("Copias"), Qt::CaseInsensitive) == 0) {
        minim = 0;
        maxim = 9999;
        return true;
    }
    if (nom.compare(QLatin1String("NumeroEtiquetasLinea"), Qt::CaseInsensitive) == 0) {
        minim = 0;
        maxim = 1000;
        return true;
    }
    return false;
}

// A value out of its range is refused, naming the item (its class and name) and the property.
bool DinsRang(const tLLPropietat& pr, const QVariant& v, const Node& n, const Propietat& prop, tLLErrorLectura& e) {
    // Other types carry no quantity to limit, so they pass.
    if (pr.Tipus != K::Real && pr.Tipus != K::Enter) return true;
    const double valor = v.toDouble();
    double minim = 0, maxim = 0;
    bool minimExclos = false;
    // Uses the descriptor's name, not the spelling in the text, and so a difference in case cannot
    // avoid the limit. A height of 0 in a tLLBanda fails with the range shown as more than 0 to
    // 500.
    const bool ambRang = RangPropietat(n.classe, pr.Nom, minim, maxim, minimExclos);
    const bool finit = std::isfinite(valor);
    if (finit && (!ambRang || ((minimExclos ? valor > minim : valor >= minim) && valor <= maxim))) return true;
    e.Linia = prop.linia;
    const QString item = n.nom.isEmpty() ? n.classe : QStringLiteral("%1 %2").arg(n.classe, n.nom);
    const QString text = QString::number(valor, 'g', 12);
    e.Missatge = !finit || !ambRang
                     ? QStringLiteral("%1: el valor %2 de %3 no es un número válido").arg(item, text, prop.nom)
                     : QStringLiteral("%1: el valor %2 de %3 está fuera de lo que cabe en una página (%4 %5 a %6)")
                           .arg(item, text, prop.nom, minimExclos ? QStringLiteral("más de") : QStringLiteral("de"))
                           .arg(minim)
                           .arg(maxim);
    return false;
}

// For each property in text order: find the descriptor, convert, check the range, store. It stops
// at the first failure, and the properties before it stay stored in the component.
bool AplicaPropietats(tLLComponent& c, const Node& n, tLLErrorLectura& e) {
    for (const Propietat& prop : n.propietats) {
        QString nom = prop.nom;
        // The suffix and the list type must agree both ways. It is removed, all 8 characters,
        // before the lookup, since descriptors are registered under the bare name.
        const bool esLlista = nom.endsWith(QLatin1String(".Strings"), Qt::CaseInsensitive);
        if (esLlista) nom.chop(8);
        const tLLPropietat* pr = c.BuscaPropietat(nom);
        if (pr == nullptr || esLlista != (pr->Tipus == K::Textos)) {
            e.Linia = prop.linia;
            e.Missatge = QStringLiteral("%1 no tiene la propiedad %2").arg(n.classe, prop.nom);
            return false;
        }
        QVariant v;
        if (!Converteix(*pr, prop.valor, v)) {
            e.Linia = prop.linia;
            e.Missatge = QStringLiteral("valor no válido para %1.%2").arg(n.classe, prop.nom);
            return false;
        }
        if (!DinsRang(*pr, v, n, prop, e)) return false;
        pr->Escriu(c, v);
    }
    return true;
}

// Checks length alone; the characters were already limited by the parser to letters, digits and
// underscores.
bool NomValid(const QString& nom) {
    return nom.isEmpty() || (nom.size() <= 255);
}

// Builds the children of a node into an object, each child owned by the object it is nested in.
bool ConstrueixFills(tLLComponent& pare, const Node& n, tLLErrorLectura& e) {
    for (const Node& f : n.fills) {
        // The component exists on its own until the parent accepts it, so a refusal here frees it
        // on return and leaves the parent as it was.
        auto fill = CreaComponentRegistrat(f.classe);
        if (fill == nullptr) {
            e.Linia = f.linia;
            e.Missatge = QStringLiteral("clase no registrada: %1").arg(f.classe);
            return false;
        }
        if (!pare.AcceptaFill(f.classe) || !NomValid(f.nom)) {
            e.Linia = f.linia;
            e.Missatge = QStringLiteral("%1 no puede contener %2").arg(pare.NomClasse(), f.classe);
            return false;
        }
        // A report made by its constructor already has its three containers; the loaded ones replace them
        // when the report is made whole.
        fill->Name = f.nom;
        // Ownership passes to the parent, and the plain pointer kept here is for filling the child
        // in. A later failure therefore leaves a partly filled child inside the parent, not a
        // leak.
        tLLComponent* c = pare.InsereixComponent(std::move(fill));
        if (!AplicaPropietats(*c, f, e)) return false;
        if (!ConstrueixFills(*c, f, e)) return false;
    }
    return true;
}

// Makes a loaded report whole: the last background band, the last band and group lists holding
// something; a new empty list where none qualifies; every other container freed.
void FesInformeSencer(tLLInforme& inf) {
    tLLFondo* fons = nullptr;
    tLLBandas* bandes = nullptr;
    tLLGrupos* grups = nullptr;
    for (int i = 0; i < inf.ComponentCount(); ++i) {
        tLLComponent* c = inf.Components(i);
        // Later matches overwrite earlier ones, which is how loaded containers win over those made
        // by the constructor. A background qualifies even when empty, whereas an empty band or
        // group list is ignored, so it cannot displace one with contents.
        if (auto* f = dynamic_cast<tLLFondo*>(c)) fons = f;
        else if (auto* b = dynamic_cast<tLLBandas*>(c); b != nullptr && b->Count() > 0) bandes = b;
        else if (auto* g = dynamic_cast<tLLGrupos*>(c); g != nullptr && g->Count() > 0) grups = g;
    }
    if (fons == nullptr) fons = inf.Crea<tLLFondo>();
    if (bandes == nullptr) bandes = inf.Crea<tLLBandas>();
    if (grups == nullptr) grups = inf.Crea<tLLGrupos>();
    // Runs backwards because freeing a component shifts those after it. It frees anything that is
    // not one of the three chosen, so a report keeps no other direct components.
    for (int i = inf.ComponentCount() - 1; i >= 0; --i) {
        tLLComponent* c = inf.Components(i);
        if (c != fons && c != bandes && c != grups) inf.AlliberaComponent(c);
    }
    // Set last, once the chosen containers are the only ones left. Code that uses these pointers,
    // such as EscriuObjecte, relies on this having been done.
    inf.Fondo = fons;
    inf.Bandas = bandes;
    inf.Grupos = grups;
}

// Goes through the descriptors of the source, so the target has to be of a class those writers can
// handle. Every property is copied, defaults included, because the target may hold something else.
void CopiaPropietats(const tLLComponent& de, tLLComponent& a) {
    for (const tLLPropietat& p : de.Propietats()) p.Escriu(a, p.Llegeix(de));
}
}  // namespace

QByteArray GravaDocumentLlistat(tLLComponent& parComponent) {
    // The root is written without a name, so its line is "object" and the class only. This clears
    // the name in the caller's component too, not just in the text.
    parComponent.Name.clear();
    QByteArray out;
    EscriuObjecte(out, parComponent, 0);
    return out;
}

// Copies a component with everything inside it, directly and without going through the text, so
// letterhead bands are copied as well. The result belongs to the caller, and is null when the
// class is not registered.
std::unique_ptr<tLLComponent> ClonaComponent(const tLLComponent& parOrigen) {
    auto c = CreaComponentRegistrat(parOrigen.NomClasse());
    if (c == nullptr) return nullptr;
    c->Name = parOrigen.Name;
    CopiaPropietats(parOrigen, *c);
    // A new report comes with its own containers, which are removed so that only copies of the
    // source's remain. From here until FesInformeSencer runs, its container pointers must not be
    // used.
    auto* inf = dynamic_cast<tLLInforme*>(c.get());
    while (inf != nullptr && inf->ComponentCount() > 0) inf->AlliberaComponent(inf->Components(0));
    // A child whose class is not registered is left out and the rest is still copied.
    for (int i = 0; i < parOrigen.ComponentCount(); ++i)
        if (auto fill = ClonaComponent(*parOrigen.Components(i))) c->InsereixComponent(std::move(fill));
    if (inf != nullptr) FesInformeSencer(*inf);
    return c;
}

// Adds to a report its own copy of a letterhead band, contents included; the report owns it and
// the returned pointer is only for access.
tLLBanda* CopiaBandaMembrete(const tLLBanda& parBanda, tLLInforme& parInforme) {
    tLLBanda* b = parInforme.AfegeixBanda(tLLTB_MembretePagina);
    CopiaPropietats(parBanda, *b);
    for (int i = 0; i < parBanda.ComponentCount(); ++i)
        if (auto fill = ClonaComponent(*parBanda.Components(i))) b->InsereixComponent(std::move(fill));
    b->Name.clear();
    // Set again after the copy, because the source band's properties may have carried another
    // type, and EscriuObjecte recognises a letterhead by this value when it skips it.
    b->TipoBanda = tLLTB_MembretePagina;
    return b;
}

// Either argument may be null to skip that kind of letterhead.
void AplicaMembretesDocument(tLLDocument& parDocument, const QByteArray* parMembretes, const QByteArray* parMembreteRTF) {
    if (parMembretes != nullptr) {
        tLLDocument membrets;
        // Read with no letterheads of its own, which ends the recursion between this function and
        // LlegeixDocumentLlistat after one level. A text that does not parse leaves the temporary
        // document empty, so nothing is added.
        LlegeixDocumentLlistat(membrets, *parMembretes, nullptr, true, nullptr);
        for (int m = 0; m < membrets.NumInformes(); ++m) {
            const tLLInforme* im = membrets.Informe(m);
            if (im->Bandas->Count() == 0) continue;
            const tLLBanda* primera = im->Bandas->fGetBanda(0);
            // Each letterhead report gives only its first band, and every report of the document
            // gets a copy: two such letterheads and three reports add six bands.
            for (int i = 0; i < parDocument.NumInformes(); ++i) CopiaBandaMembrete(*primera, *parDocument.Informe(i));
        }
    }
    if (parMembreteRTF == nullptr) return;
    // RTF pages sit two levels down, inside a merge component. Only those with an editor that
    // reports having a letterhead receive the text.
    for (int p = 0; p < parDocument.ComponentCount(); ++p)
        if (auto* fusio = dynamic_cast<tLLFusionRTF*>(parDocument.Components(p)))
            for (int r = 0; r < fusio->ComponentCount(); ++r)
                if (auto* pagina = dynamic_cast<tLLRTF*>(fusio->Components(r)))
                    if (tLLEditorRTF* e = pagina->EditorDisseny(); e != nullptr && e->TeMembrete()) AplicaMembreteRTF(*e, *parMembreteRTF);
}

void AplicaMembreteRTF(tLLEditorRTF& parEditor, const QByteArray& parMembreteRTF) {
    tLLDocument membret;
    LlegeixDocumentLlistat(membret, parMembreteRTF, nullptr, true, nullptr);
    // Only the first component of the letterhead document is looked at, and it has to be an RTF
    // merge; otherwise the editor stays as it is.
    auto* fusio = membret.ComponentCount() > 0 ? dynamic_cast<tLLFusionRTF*>(membret.Components(0)) : nullptr;
    if (fusio == nullptr) return;
    for (int r = 0; r < fusio->ComponentCount(); ++r) {
        const auto* pagina = dynamic_cast<const tLLRTF*>(fusio->Components(r));
        if (pagina == nullptr) continue;
        try {
            // Each page of the letterhead goes to the editor's header together with its own page
            // range.
            parEditor.CopiaPaginaACapcalera(pagina->Texto, pagina->RangoPaginasMembrete);
        } catch (...) {
            // a page that cannot be copied is skipped
        }
    }
}

// Loads a text into a document, replacing its contents or adding to them. A text that does not
// parse adds nothing, but the emptying has already happened by then. When building fails later,
// what was built up to that point stays in the document and false is returned.
bool LlegeixDocumentLlistat(tLLDocument& parDocument, const QByteArray& parText, const QByteArray* parMembretes,
                            bool parBuidar, const QByteArray* parMembreteRTF, tLLErrorLectura* parError) {
    tLLErrorLectura errorLocal;
    tLLErrorLectura& e = parError != nullptr ? *parError : errorLocal;
    // Clears what an earlier call may have left, so after a success the caller finds no old
    // message.
    e = tLLErrorLectura();
    if (parBuidar) {
        while (parDocument.ComponentCount() > 0) parDocument.AlliberaComponent(parDocument.Components(parDocument.ComponentCount() - 1));
        parDocument.CondicionFiltroUsuario.clear();
    }
    // An empty text is a valid empty document; it returns before any letterhead is applied.
    if (parText.isEmpty()) return true;

    Node arrel;
    if (!Lector(parText).Llegeix(arrel, e)) return false;

    // Marks where the new components begin, so that reports already present are neither rebuilt
    // nor checked again.
    const int primerNou = parDocument.ComponentCount();
    bool ok = true;
    if (arrel.classe == QLatin1String("tLLDocument")) {
        ok = AplicaPropietats(parDocument, arrel, e) && ConstrueixFills(parDocument, arrel, e);
    } else if (parDocument.AcceptaFill(arrel.classe)) {
        // A lone part, such as a single report, is wrapped in a made-up document node, so it goes
        // through the same checks and construction as one nested in a document.
        Node embolcall;
        embolcall.classe = QStringLiteral("tLLDocument");
        embolcall.fills.push_back(arrel);
        ok = ConstrueixFills(parDocument, embolcall, e);
    } else {
        e.Linia = arrel.linia;
        // Tries to create the class just to tell an unknown one from a known one in the wrong
        // place; the object made for the test is dropped at once.
        e.Missatge = CreaComponentRegistrat(arrel.classe) == nullptr
                         ? QStringLiteral("clase no registrada: %1").arg(arrel.classe)
                         : QStringLiteral("%1 no es un documento ni una parte de un documento").arg(arrel.classe);
        ok = false;
    }
    for (int i = primerNou; i < parDocument.ComponentCount(); ++i)
        if (auto* inf = dynamic_cast<tLLInforme*>(parDocument.Components(i))) FesInformeSencer(*inf);
    // Pictures are checked as they are read: only the formats the program writes reach a painter.
    std::function<bool(const tLLComponent&)> imatgesAdmeses = [&](const tLLComponent& c) {
        if (const auto* imatge = dynamic_cast<const tLLImagen*>(&c)) {
            QString motiu;
            if (!FormatImatgeAdmes(*imatge, &motiu)) {
                e.Missatge = motiu;
                return false;
            }
        }
        for (int i = 0; i < c.ComponentCount(); ++i)
            if (!imatgesAdmeses(*c.Components(i))) return false;
        return true;
    };
    // Runs only if building succeeded, so an earlier error is not overwritten by one about a
    // picture.
    for (int i = primerNou; ok && i < parDocument.ComponentCount(); ++i) ok = imatgesAdmeses(*parDocument.Components(i));
    // Comes after the reports were made whole, because adding a letterhead band needs their band
    // list in place.
    AplicaMembretesDocument(parDocument, parMembretes, parMembreteRTF);
    return ok;
}
