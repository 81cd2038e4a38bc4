/*
 * Checks the words of a text against a hunspell dictionary and the user's own word lists, and
 * turns those lists and the checking options into stored form and back. PosaLlengua loads the
 * dictionary of a numbered language; Errors then cuts a text into words with ParaulesText, drops
 * what the options leave out and asks Correcta about the rest, while Suggeriments gives
 * replacements for one word. The user's lists are looked at before hunspell. The dictionary folder
 * is one value for the whole program, so it has to be set before PosaLlengua for that load to use
 * it.
 */
#include "Z72.Corrector.Motor.h"

#include <QDataStream>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell/hunspell.hxx>

namespace {

// Kept inside a function so that it exists from its first use, even when that comes from another
// static initialiser. The reference returned is what lets PosaCarpetaDiccionarisOrtografics
// replace the value.
QString& CarpetaDiccionaris()
{
    static QString carpeta = QStringLiteral("/usr/share/hunspell");
    return carpeta;
}

}  // namespace

const QList<tZ72LlenguaOrtografica>& LlenguesOrtografiques()
{
    static const QList<tZ72LlenguaOrtografica> llengues = {
        {1, QStringLiteral("Z72SPEL1.ADM"), QStringLiteral("es_ES"), QStringLiteral("Español"), QStringLiteral("hunspell-es")},
        {2, QStringLiteral("Z72SPEL2.ADM"), QStringLiteral("ca"), QStringLiteral("Català"), QStringLiteral("hunspell-ca")},
        {3, QStringLiteral("Z72SPEL3.ADM"), QStringLiteral("en_US"), QStringLiteral("English"), QStringLiteral("hunspell-en-us")},
    };
    return llengues;
}

// The pointer leads into the constant static list, so it stays valid while the program runs and is
// not to be deleted. It is null for a number outside the list.
const tZ72LlenguaOrtografica* LlenguaOrtografica(int parNumero)
{
    for (const tZ72LlenguaOrtografica& l : LlenguesOrtografiques())
        if (l.Numero == parNumero)
            return &l;
    return nullptr;
}

int NumeroLlenguaDiccionari(const QString& parFitxer)
{
    const QString prefix = QStringLiteral("Z72SPEL");
    if (!parFitxer.startsWith(prefix, Qt::CaseInsensitive))
        return 0;
    // Stopping once n reaches 100000 keeps the sum away from overflow: the largest result is 99999
    // * 10 + 9 = 999999. "Z72SPEL12.ADM" gives 12; "Z72SPEL.ADM" leaves the loop at once with 0.
    int n = 0, i = int(prefix.size());
    for (; i < parFitxer.size() && parFitxer[i].isDigit() && n < 100000; ++i)
        n = n * 10 + parFitxer[i].digitValue();
    return n;
}

QString FitxerDiccionari(int parNumero)
{
    return QStringLiteral("Z72SPEL%1.ADM").arg(parNumero);
}

QString CarpetaDiccionarisOrtografics()
{
    return CarpetaDiccionaris();
}

void PosaCarpetaDiccionarisOrtografics(const QString& parCarpeta)
{
    CarpetaDiccionaris() = parCarpeta;
}

bool DiccionariInstallat(int parNumero)
{
    const tZ72LlenguaOrtografica* l = LlenguaOrtografica(parNumero);
    if (!l)
        return false;
    const QDir d(CarpetaDiccionaris());
    // Hunspell needs the pair, the affix rules and the word list: language 1 asks for es_ES.aff
    // and es_ES.dic, and one of them alone counts as not installed.
    return QFile::exists(d.filePath(l->Codi + QStringLiteral(".aff"))) && QFile::exists(d.filePath(l->Codi + QStringLiteral(".dic")));
}

// ---- Personal dictionary ----

QString tZ72DiccionariPersonal::Correccio(const QString& parParaula) const
{
    // The match is exact, capitals included: a correction stored for "qeu" is not found for "Qeu".
    for (const auto& [paraula, substitut] : fCorreccions)
        if (paraula == parParaula)
            return substitut;
    // An empty text can stand for "no correction" because AfegeixCorreccio refuses an empty
    // replacement.
    return {};
}

bool tZ72DiccionariPersonal::Conte(const QString& parParaula) const
{
    return EsAfegida(parParaula) || EsExclosa(parParaula) || !Correccio(parParaula).isEmpty();
}

bool tZ72DiccionariPersonal::Afegeix(const QString& parParaula)
{
    // Trimmed before the test, so " casa " and "casa" are one entry. Asking Conte here, and in the
    // two other adding methods, keeps a new word out of a second list: an added word cannot also
    // be excluded until it is removed.
    const QString p = parParaula.trimmed();
    if (p.isEmpty() || Conte(p))
        return false;
    fAfegides << p;
    Modificat = true;
    return true;
}

bool tZ72DiccionariPersonal::TreuAfegida(const QString& parParaula)
{
    // The text is compared as given, without trimming, and the dictionary is marked modified only
    // when an entry really went.
    if (!fAfegides.removeOne(parParaula))
        return false;
    Modificat = true;
    return true;
}

bool tZ72DiccionariPersonal::Exclou(const QString& parParaula)
{
    const QString p = parParaula.trimmed();
    if (p.isEmpty() || Conte(p))
        return false;
    fExcloses << p;
    Modificat = true;
    return true;
}

bool tZ72DiccionariPersonal::TreuExclosa(const QString& parParaula)
{
    if (!fExcloses.removeOne(parParaula))
        return false;
    Modificat = true;
    return true;
}

bool tZ72DiccionariPersonal::AfegeixCorreccio(const QString& parParaula, const QString& parSubstitut)
{
    const QString p = parParaula.trimmed(), s = parSubstitut.trimmed();
    // Only the word to be replaced must be new to the lists; the replacement may already stand in
    // one of them.
    if (p.isEmpty() || s.isEmpty() || Conte(p))
        return false;
    fCorreccions.append({p, s});
    Modificat = true;
    return true;
}

bool tZ72DiccionariPersonal::TreuCorreccio(const QString& parParaula)
{
    // Adding refuses a second pair for the same word, so the first match is the one to take out.
    for (qsizetype i = 0; i < fCorreccions.size(); ++i)
        if (fCorreccions[i].first == parParaula) {
            fCorreccions.removeAt(i);
            Modificat = true;
            return true;
        }
    return false;
}

// Leaves Modificat and Llengua as they were; Carrega relies on this so that reading does not count
// as a change.
void tZ72DiccionariPersonal::Buida()
{
    fAfegides.clear();
    fExcloses.clear();
    fCorreccions.clear();
}

// An empty dictionary takes 21 bytes: 4 of mark, 1 of version, 4 of language and three counts of
// 4. Adding "casa" makes it 29, with 4 for the length and 4 for the letters. The order and widths
// must match Carrega, and a change to them needs another version number. Modificat is not cleared
// here.
QByteArray tZ72DiccionariPersonal::Serialitza() const
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("Z72D", 4);
    s << quint8(1) << qint32(Llengua);
    const auto text = [&s](const QString& t) {
        // The length written is that of the UTF-8 bytes, not of the characters: "català" has six
        // letters and is stored with length 7.
        const QByteArray u = t.toUtf8();
        s << quint32(u.size());
        s.writeRawData(u.constData(), int(u.size()));
    };
    s << quint32(fAfegides.size());
    for (const QString& p : fAfegides)
        text(p);
    s << quint32(fExcloses.size());
    for (const QString& p : fExcloses)
        text(p);
    s << quint32(fCorreccions.size());
    for (const auto& [p, c] : fCorreccions) {
        text(p);
        text(c);
    }
    return b;
}

bool tZ72DiccionariPersonal::Carrega(const QByteArray& parDades)
{
    // Emptied first, so that each failing return below leaves no words of the former contents.
    Buida();
    QDataStream s(parDades);
    s.setByteOrder(QDataStream::LittleEndian);
    char magic[4] = {};
    quint8 versio = 0;
    qint32 llengua = 0;
    // The length is given because the four bytes read have no closing zero.
    if (s.readRawData(magic, 4) != 4 || QByteArray(magic, 4) != "Z72D")
        return false;
    // The stored language is read to step past its bytes; the object keeps the Llengua it already
    // had.
    s >> versio >> llengua;
    if (s.status() != QDataStream::Ok || versio != 1)
        return false;
    bool bo = true;
    const auto text = [&]() -> QString {
        quint32 n = 0;
        s >> n;
        // A text longer than 1024 bytes, or than the whole input, is refused before memory is
        // taken for it, so a damaged length cannot ask for a huge block.
        if (s.status() != QDataStream::Ok || n > 1024 || n > quint32(parDades.size())) {
            bo = false;
            return {};
        }
        QByteArray u(int(n), Qt::Uninitialized);
        if (s.readRawData(u.data(), int(n)) != int(n)) {
            bo = false;
            return {};
        }
        return QString::fromUtf8(u);
    };
    // Each entry takes at least four bytes, so a count above the input's size cannot be true. On
    // failure it clears bo, which also ends the loop that asked.
    const auto quants = [&]() -> quint32 {
        quint32 n = 0;
        s >> n;
        if (s.status() != QDataStream::Ok || n > quint32(parDades.size())) {
            bo = false;
            return 0;
        }
        return n;
    };
    // Read into local lists, so a failure halfway leaves the members empty rather than partly
    // filled.
    QStringList afegides, excloses;
    QList<QPair<QString, QString>> correccions;
    for (quint32 i = 0, n = quants(); bo && i < n; ++i)
        afegides << text();
    // After an error no further count is read, since the position in the data no longer means
    // anything.
    for (quint32 i = 0, n = bo ? quants() : 0; bo && i < n; ++i)
        excloses << text();
    for (quint32 i = 0, n = bo ? quants() : 0; bo && i < n; ++i) {
        const QString p = text();
        const QString c = text();
        correccions.append({p, c});
    }
    // Bytes left over after the third list also make the value a damaged one.
    if (!bo || !s.atEnd())
        return false;
    fAfegides = afegides;
    fExcloses = excloses;
    fCorreccions = correccions;
    return true;
}

// ---- Stored options ----

namespace {

// Shared by reading and writing. Elements are looked up by name, but this order matters: reading
// stops at the first name that is missing, and the options after it in the table stay off.
const struct {
    const char* Nom;
    int Bit;
} kBitsOpcions[] = {
    {"_soUpcase", soUpcase}, {"_soNumbers", soNumbers}, {"_soHTML", soHTML}, {"_soInternet", soInternet},
    {"_soQuoted", soQuoted}, {"_soAbbreviations", soAbbreviations}, {"_soPrimaryOnly", soPrimaryOnly},
    {"_soRepeated", soRepeated}, {"_soDualCaps", soDualCaps}, {"_soLiveSpelling", soLiveSpelling},
    {"_soLiveCorrect", soLiveCorrect}, {"_soUser1", soUser1}, {"_soUser2", soUser2}, {"_soUser3", soUser3},
    {"_soUser4", soUser4},
};

}  // namespace

bool LlegeixConfiguracioOrtografica(const QDomDocument& parDocument, tZ72ConfiguracioOrtografica& parConfig)
{
    const QDomElement arrel = parDocument.documentElement();
    if (arrel.isNull() || arrel.tagName() != QLatin1String("cfg_z72spel"))
        return false;
    const QDomElement versio = arrel.firstChildElement(QStringLiteral("version"));
    // Compared as text, character by character: "72.B" is refused and "71.Z" is read.
    if (versio.isNull() || versio.text().isEmpty() || versio.text() > QLatin1String("72.A"))
        return false;
    if (arrel.firstChildElement(QStringLiteral("_FirstRun")).text() != QLatin1String("+"))
        return false;
    // From here on a missing element ends the reading; what was set stays.
    const auto element = [&arrel](const QString& nom, QString& valor) {
        const QDomElement e = arrel.firstChildElement(nom);
        if (e.isNull())
            return false;
        valor = e.text();
        return true;
    };
    QString valor;
    parConfig.Principals.clear();
    if (element(QStringLiteral("_Main_count"), valor)) {
        bool ok = false;
        // The count is held between 0 and 100, and one that is not a number gives no names. If it
        // says 3 but "_Main_1" is missing, the list ends with the single name of "_Main_0".
        const int n = qBound(0, valor.toInt(&ok), 100);
        for (int i = 0; ok && i < n; ++i) {
            QString nom;
            if (!element(QStringLiteral("_Main_%1").arg(i), nom))
                break;
            parConfig.Principals << nom;
        }
    }
    // A missing count or name does not stop the reading as the elements further down do; language
    // 1 fills the gap, so there is always a first, active dictionary.
    if (parConfig.Principals.isEmpty())
        parConfig.Principals << FitxerDiccionari(1);
    // Starts from nothing, not from the defaults. With "_soUpcase" and "_soNumbers" at "+" and
    // "_soHTML" missing, the result is 4 + 8 = 12 and the reading ends there, still answering
    // true.
    int opcions = 0;
    for (const auto& o : kBitsOpcions) {
        if (!element(QString::fromLatin1(o.Nom), valor)) {
            parConfig.Opcions = opcions;
            return true;
        }
        if (valor == QLatin1String("+"))
            opcions |= o.Bit;
    }
    parConfig.Opcions = opcions;
    if (element(QStringLiteral("_DialogX"), valor))
        parConfig.DialegX = valor.toInt();
    else
        return true;
    if (element(QStringLiteral("_DialogY"), valor))
        parConfig.DialegY = valor.toInt();
    else
        return true;
    if (element(QStringLiteral("_QuoteChars"), valor))
        parConfig.CaractersCita = valor;
    return true;
}

// Adds its own root element, so the document should come without one. The elements are those the
// reader looks for, each option being written even when off, because a missing one would end the
// reading.
void EscriuConfiguracioOrtografica(const tZ72ConfiguracioOrtografica& parConfig, QDomDocument& parDocument)
{
    QDomElement arrel = parDocument.createElement(QStringLiteral("cfg_z72spel"));
    parDocument.appendChild(arrel);
    const auto afegeix = [&](const QString& nom, const QString& valor) {
        QDomElement e = parDocument.createElement(nom);
        e.appendChild(parDocument.createTextNode(valor));
        arrel.appendChild(e);
    };
    afegeix(QStringLiteral("version"), QStringLiteral("72.A"));
    afegeix(QStringLiteral("_FirstRun"), QStringLiteral("+"));
    afegeix(QStringLiteral("_Main_count"), QString::number(parConfig.Principals.size()));
    for (qsizetype i = 0; i < parConfig.Principals.size(); ++i)
        afegeix(QStringLiteral("_Main_%1").arg(i), parConfig.Principals[i]);
    for (const auto& o : kBitsOpcions)
        afegeix(QString::fromLatin1(o.Nom), (parConfig.Opcions & o.Bit) ? QStringLiteral("+") : QStringLiteral("-"));
    afegeix(QStringLiteral("_DialogX"), QString::number(parConfig.DialegX));
    afegeix(QStringLiteral("_DialogY"), QString::number(parConfig.DialegY));
    afegeix(QStringLiteral("_QuoteChars"), parConfig.CaractersCita);
}

// ---- Words ----

QList<tZ72ParaulaText> ParaulesText(const QString& parText)
{
    QList<tZ72ParaulaText> r;
    const int n = int(parText.size());
    int i = 0;
    // Answers false outside the text, so the looks at j - 1 and j + 1 below need no bounds of
    // their own.
    const auto lletra = [&](int k) { return k >= 0 && k < n && parText[k].isLetterOrNumber(); };
    while (i < n) {
        if (!lletra(i)) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n) {
            // An apostrophe, hyphen or middle dot joins only with a letter or digit on both sides:
            // "l'home" and "col·legi" are one word each, "'hola'" gives just the four letters from
            // position 1, and "a--b" gives two words.
            if (lletra(j)) {
                ++j;
            } else if ((parText[j] == QLatin1Char('\'') || parText[j] == QChar(0x2019) || parText[j] == QLatin1Char('-') ||
                        parText[j] == QChar(0xB7)) &&
                       lletra(j - 1) && lletra(j + 1)) {
                ++j;
            } else {
                break;
            }
        }
        r.append({i, j - i});
        i = j;
    }
    return r;
}

// Both are defined here, where Hunspell is a complete type; in the header it is only declared, and
// unique_ptr could not delete it.
tZ72MotorOrtografic::tZ72MotorOrtografic() = default;
tZ72MotorOrtografic::~tZ72MotorOrtografic() = default;

bool tZ72MotorOrtografic::PosaLlengua(int parNumero)
{
    // A language already loaded is not read again, even if the folder has changed since.
    if (parNumero == fLlengua && fHunspell)
        return true;
    // The old dictionary goes before the new one is looked for, so after a false answer Llengua()
    // is 0 and TeDiccionari() is false. Personal is not touched: it has to be changed separately.
    fHunspell.reset();
    fLlengua = 0;
    if (!DiccionariInstallat(parNumero))
        return false;
    const tZ72LlenguaOrtografica* l = LlenguaOrtografica(parNumero);
    const QDir d(CarpetaDiccionaris());
    const QByteArray aff = QFile::encodeName(d.filePath(l->Codi + QStringLiteral(".aff")));
    const QByteArray dic = QFile::encodeName(d.filePath(l->Codi + QStringLiteral(".dic")));
    fHunspell = std::make_unique<Hunspell>(aff.constData(), dic.constData());
    // Hunspell takes and gives words in the dictionary's own encoding, which Codifica and
    // Descodifica need for each call.
    fCodificacio = QByteArray::fromStdString(fHunspell->get_dict_encoding());
    fLlengua = parNumero;
    return true;
}

std::string tZ72MotorOrtografic::Codifica(const QString& parText) const
{
    if (fCodificacio.isEmpty() || fCodificacio.compare("UTF-8", Qt::CaseInsensitive) == 0)
        return parText.toStdString();
    QStringEncoder e(fCodificacio.constData());
    // An encoding Qt does not know falls back to UTF-8, here and in Descodifica alike.
    if (!e.isValid())
        return parText.toStdString();
    const QByteArray b = e.encode(parText);
    return b.toStdString();
}

QString tZ72MotorOrtografic::Descodifica(const std::string& parText) const
{
    if (fCodificacio.isEmpty() || fCodificacio.compare("UTF-8", Qt::CaseInsensitive) == 0)
        return QString::fromStdString(parText);
    QStringDecoder d(fCodificacio.constData());
    if (!d.isValid())
        return QString::fromStdString(parText);
    // The decoder's result refers to the temporary bytes and becomes a QString within this
    // statement; kept in an auto variable it would outlive them.
    return d.decode(QByteArray::fromStdString(parText));
}

bool tZ72MotorOrtografic::Correcta(const QString& parParaula) const
{
    // Exclusion comes first, so an excluded word is wrong even when ignored, known to hunspell or
    // checked with no dictionary loaded.
    if (Personal.EsExclosa(parParaula))
        return false;
    if (Personal.EsAfegida(parParaula) || Ignorades.contains(parParaula))
        return true;
    if (!fHunspell)
        return true;  // nothing to check against
    return fHunspell->spell(Codifica(parParaula));
}

QStringList tZ72MotorOrtografic::Suggeriments(const QString& parParaula) const
{
    QStringList r;
    const QString correccio = Personal.Correccio(parParaula);
    if (!correccio.isEmpty())
        r << correccio;
    if (fHunspell)
        for (const std::string& s : fHunspell->suggest(Codifica(parParaula))) {
            const QString q = Descodifica(s);
            // Hunspell may suggest the user's own correction too, which is then not listed twice,
            // and a word the user excluded is not offered.
            if (!r.contains(q) && !Personal.EsExclosa(q))
                r << q;
        }
    return r;
}

QList<tZ72ParaulaErronia> tZ72MotorOrtografic::Errors(const QString& parText) const
{
    const int o = Configuracio.Opcions;
    // Spans the options leave out: mark-up, internet addresses, quoted lines.
    QList<QPair<int, int>> fora;
    if (o & soHTML) {
        // In "<b>casa</b>" this leaves out 0 to 3 and 7 to 11, the end not included, so only
        // "casa" is checked. A "<" with no ">" on its line hides nothing.
        static const QRegularExpression marca(QStringLiteral("<[^<>\\n]*>|&[A-Za-z#0-9]+;"));
        for (auto it = marca.globalMatch(parText); it.hasNext();) {
            const auto m = it.next();
            fora.append({int(m.capturedStart()), int(m.capturedEnd())});
        }
    }
    if (o & soInternet) {
        static const QRegularExpression adreca(
            QStringLiteral("\\b(?:[a-zA-Z][a-zA-Z0-9+.-]*://|www\\.)\\S+|\\S+@\\S+\\.\\S+"));
        for (auto it = adreca.globalMatch(parText); it.hasNext();) {
            const auto m = it.next();
            fora.append({int(m.capturedStart()), int(m.capturedEnd())});
        }
    }
    if ((o & soQuoted) && !Configuracio.CaractersCita.isEmpty()) {
        int inici = 0;
        // In "> hola\nadéu" the first line gives the span 0 to 6 and the next starts at 7. The
        // last line has no line feed, so its end is the text's size and the step past it ends the
        // loop.
        while (inici <= parText.size()) {
            int fi = int(parText.indexOf(QLatin1Char('\n'), inici));
            if (fi < 0)
                fi = int(parText.size());
            int k = inici;
            while (k < fi && (parText[k] == QLatin1Char(' ') || parText[k] == QLatin1Char('\t')))
                ++k;
            if (k < fi && Configuracio.CaractersCita.contains(parText[k]))
                fora.append({inici, fi});
            inici = fi + 1;
        }
    }
    // Any overlap leaves the whole word out, but touching is not overlap: a word from 3 to 7 is
    // kept beside a span from 0 to 3.
    const auto esFora = [&fora](int inici, int fi) {
        for (const auto& [a, b] : fora)
            if (inici < b && fi > a)
                return true;
        return false;
    };
    QList<tZ72ParaulaErronia> r;
    QString anterior;
    int fiAnterior = -1;
    for (const tZ72ParaulaText& p : ParaulesText(parText)) {
        const QString w = parText.mid(p.Inici, p.Longitud);
        // Only blanks or line ends may stand between the two: the second "la" of "La la" is a
        // repetition, that of "la, la" is not.
        const bool seguida = fiAnterior >= 0 && parText.mid(fiAnterior, p.Inici - fiAnterior).trimmed().isEmpty();
        const bool repetida = (o & soRepeated) && seguida && !anterior.isEmpty() && w.compare(anterior, Qt::CaseInsensitive) == 0;
        // Noted before any word is skipped, so that each word is compared with its real neighbour
        // in the text.
        anterior = w;
        fiAnterior = p.Inici + p.Longitud;
        if (esFora(p.Inici, p.Inici + p.Longitud))
            continue;
        // Tested before the number and capitals rules, which therefore do not hide a repetition,
        // and a repeated word is listed once, without a spelling check.
        if (repetida) {
            r.append({p.Inici, p.Longitud, w, true});
            continue;
        }
        bool teDigits = false, totMajuscules = true;
        for (const QChar c : w) {
            teDigits = teDigits || c.isDigit();
            if (c.isLetter() && !c.isUpper())
                totMajuscules = false;
        }
        // A word of digits alone, such as "2024", is passed whatever the options; a mixed one such
        // as "A4" needs soNumbers.
        if (teDigits && ((o & soNumbers) || std::all_of(w.begin(), w.end(), [](QChar c) { return c.isDigit(); })))
            continue;
        // Only letters count for the capitals, so "COVID-19" is passed; a single capital letter is
        // still checked.
        if ((o & soUpcase) && totMajuscules && w.size() > 1)
            continue;
        // An abbreviation: a short word with its full stop right after it.
        if ((o & soAbbreviations) && w.size() <= 4 && p.Inici + p.Longitud < parText.size() &&
            parText[p.Inici + p.Longitud] == QLatin1Char('.'))
            continue;
        if (!Correcta(w))
            r.append({p.Inici, p.Longitud, w, false});
    }
    return r;
}
