/*
 * Turns a direct-debit remittance held in memory into pain.008 XML, and holds the text, amount,
 * account and identifier helpers that this needs. tZ72Sepa_Norma19::OmpleStreamXML first checks
 * each creditor block through sepa::ComprovaBloc and gives up at the first fault, then writes the
 * group header and, per block, its payment data and debits into a Linies buffer. One moment and
 * one installation code are taken at the start and passed down, so the identifiers of a file are
 * built from the same tail. Names and other free text go through NetejaTextSepa, accounts through
 * NormalitzaCompteSepa and amounts through DigitsImport.
 */
#include "Z72.Defs.SEPA19.h"

#include "KD.Defs.Textos.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace {

// Each character here is replaced by the one at the same position in kDesti, so the two strings
// must keep the same length and order. "ç" becomes "c" and "/" becomes "-", while "Ç", which is
// not listed, becomes a blank.
const QString kFont = QStringLiteral(" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-?:().,'+"
                                     "áéíóúàèìòùäëïöüâêîôûñçÁÉÍÓÚÀÈÌÒÙÄËÏÖÜÑºª/");
const QString kDesti = QStringLiteral(" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-?:().,'+"
                                      "aeiouaeiouaeiouaeiouncAEIOUAEIOUAEIOUNoa-");

QString Data(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

QString CodiInstalacioSepa()
{
    QString c;
    // GLOB is read only once it exists; without it, or with a blank name, a fixed code is used, so
    // the identifiers still have an installation part.
    if (ExisteixGLOB())
        c = GLOB().NomInstalador.trimmed();
    if (c.isEmpty())
        c = QStringLiteral("QUORVA");
    return c;
}

namespace {

// The moment and the installation code as an identifier ends: only letters and digits of the
// code, so that the identifier stays plain text.
QString CuaIdentificador(const QDateTime& parMoment, const QString& parCodiInstalacio)
{
    // The cut to eight comes before the filter, so a code with signs ends up shorter: "Ab-c 1"
    // gives "ABC1". The whole tail is thus 14 digits plus at most eight characters.
    QString codi;
    for (QChar ch : NetejaTextSepa(parCodiInstalacio.left(8).toUpper().trimmed()))
        if (ch.isLetterOrNumber())
            codi += ch;
    return parMoment.toString(QStringLiteral("yyyyMMddhhmmss")) + codi;
}

// The prefix and the tail cut to 35 characters, or padded with "B" to them.
template <class tEscriu>
void Identificador(QStringView parPrefix, QStringView parCua, tEscriu parEscriu)
{
    // "PRE" with a tail of 20 makes 23 characters and gets 12 "B". A 28-character end-to-end
    // prefix leaves room for seven of the tail, which are the year, the month and the first digit
    // of the day.
    const qsizetype n = parPrefix.size() + parCua.size();
    // Leaves early because 35 minus the prefix's length would turn negative for a longer prefix.
    if (parPrefix.size() >= 35) {
        parEscriu(parPrefix.left(35));
        return;
    }
    parEscriu(parPrefix);
    parEscriu(parCua.left(35 - parPrefix.size()));
    static const char16_t kPadding[35] = {u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B',
                                          u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B',
                                          u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B', u'B'};
    if (n < 35)
        parEscriu(QStringView(kPadding, 35 - n));
}

}  // namespace

QString DonaIdMissatgeSepa(const QString& parPrefix, const QDateTime& parMoment, const QString& parCodiInstalacio)
{
    QString r;
    r.reserve(35);
    Identificador(parPrefix, CuaIdentificador(parMoment, parCodiInstalacio), [&r](QStringView t) { r.append(t); });
    return r;
}

QString DonaIdMissatgeSepa(const QString& parPrefix)
{
    return DonaIdMissatgeSepa(parPrefix, QDateTime::currentDateTime(), CodiInstalacioSepa());
}

namespace {

// Each character below 256 as NetejaTextSepa writes it (every one of the set lies below 256; any
// other character becomes a blank).
struct TaulaNeteja {
    char16_t c[256];
    TaulaNeteja()
    {
        for (int i = 0; i < 256; ++i) {
            const qsizetype p = kFont.indexOf(QChar(char16_t(i)));
            c[i] = p < 0 ? u' ' : kDesti.at(p).unicode();
        }
    }
};
const TaulaNeteja& Neteja()
{
    static const TaulaNeteja t;
    return t;
}

}  // namespace

QString NetejaTextSepa(const QString& parText)
{
    // One character out for each one in, so the length never changes and the uninitialised buffer
    // is filled completely. A character outside the Basic Multilingual Plane, two units long,
    // gives two blanks.
    const TaulaNeteja& t = Neteja();
    QString r(parText.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    for (QChar ch : parText)
        *d++ = ch.unicode() < 256 ? t.c[ch.unicode()] : u' ';
    return r;
}

QString DonaIdentificadorCreditorSepa(const QString& parNif, const QString& parSufix)
{
    // A short suffix is filled on the left and a long one loses its end: "1" gives "001", an empty
    // one "000".
    const QString sufix = parSufix.left(3).rightJustified(3, u'0');
    QString net;
    for (QChar ch : parNif.toUpper())
        if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z'))
            net += ch;
    // The check digits are computed over the letters and digits of the NIF followed by "ES00"; the
    // suffix takes no part, so changing it leaves them as they are.
    net += QStringLiteral("ES00");
    QString digits;
    for (QChar ch : net)
        digits += ch.isDigit() ? QString(ch) : QString::number(ch.unicode() - u'A' + 10);
    // The remainder is carried digit by digit, so the length of the number does not matter. For
    // "A12345678" the digits are 1012345678142800, the remainder is 45 and the control 98 - 45 =
    // 53, so with suffix "000" the result is "ES53000A12345678".
    int resta = 0;
    for (QChar ch : digits)
        resta = (resta * 10 + (ch.unicode() - u'0')) % 97;
    // The remainder lies between 0 and 96, so the control lies between 2 and 98 and needs its left
    // zero below 10.
    const QString control = QString::number(98 - resta).rightJustified(2, u'0');
    return QStringLiteral("ES") + control + sufix + parNif;
}

bool EsModeSepa2017()
{
    QStringList p = ExisteixGLOB() ? GLOB().ParametresLiniaComandes : QStringList();
    // Qt's argument list begins with the program's name, which is skipped; it is asked only when
    // GLOB gave no parameters and an application object exists.
    if (p.isEmpty() && QCoreApplication::instance())
        p = QCoreApplication::arguments().mid(1);
    for (const QString& a : p)
        if (a.trimmed().compare(QLatin1String("/SEPA2017"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {

// The amount's characters, written backwards from the end of the buffer; the first one's place.
// Two decimals with a point, rounded half away from zero.
char* DigitsImport(Money parImport, char* parFi)
{
    // units() divided by 100 gives cents, and the rounding before it leaves nothing to lose in the
    // division. 1234.5 becomes 123450 cents and is written from the last digit to the first as
    // "1234.50".
    const qint64 cents = ArrodoneixA2Decimals(parImport).units() / 100;
    quint64 a = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    char* p = parFi;
    *--p = char('0' + a % 10);
    a /= 10;
    *--p = char('0' + a % 10);
    a /= 10;
    *--p = '.';
    // Runs at least once, so five cents are written "0.05" and not ".05".
    do {
        *--p = char('0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (cents < 0)
        *--p = '-';
    return p;
}

bool Majuscula(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool Alfanumeric(char16_t c) { return Majuscula(c) || Digit(c) || (c >= u'a' && c <= u'z'); }

// The text without the one line end a pattern's "$" lets through before the end.
QStringView SenseFinalDeLinia(QStringView t) { return t.endsWith(u'\n') ? t.chopped(1) : t; }

// "^[A-Z]{2}[0-9]{2}[a-zA-Z0-9]{1,30}$"
bool IbanSegonsPatro(QStringView t)
{
    t = SenseFinalDeLinia(t);
    // Two letters, two digits and 1 to 30 more characters make the bounds 5 and 34; the length
    // test must come first because the indexing after it relies on it.
    if (t.size() < 5 || t.size() > 34 || !Majuscula(t[0].unicode()) || !Majuscula(t[1].unicode()) || !Digit(t[2].unicode()) ||
        !Digit(t[3].unicode()))
        return false;
    for (qsizetype i = 4; i < t.size(); ++i)
        if (!Alfanumeric(t[i].unicode()))
            return false;
    return true;
}

// "^[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?$"
bool BicSegonsPatro(QStringView t)
{
    t = SenseFinalDeLinia(t);
    if (t.size() != 8 && t.size() != 11)
        return false;
    for (int i = 0; i < 6; ++i)
        if (!Majuscula(t[i].unicode()))
            return false;
    const char16_t c6 = t[6].unicode(), c7 = t[7].unicode();
    if (!(Majuscula(c6) || (c6 >= u'2' && c6 <= u'9')))
        return false;
    // The letter O is refused in the eighth place while the digit 0 is accepted; the seventh place
    // refuses 0 and 1.
    if (!((Majuscula(c7) && c7 != u'O') || Digit(c7)))
        return false;
    for (qsizetype i = 8; i < t.size(); ++i)
        if (!(Majuscula(t[i].unicode()) || Digit(t[i].unicode())))
            return false;
    return true;
}

// Whether an account, as NormalitzaCompteSepa writes it, follows the pattern (or is empty where
// parBuitValid).
bool CompteSegons(const QString& parCompte, bool (*parPatro)(QStringView), bool parBuitValid)
{
    // Tested in the form in which the writer puts it out, so blanks and lower case are no fault.
    const QString net = NormalitzaCompteSepa(parCompte);
    return (parBuitValid && net.isEmpty()) || parPatro(net);
}

}  // namespace

QString ImportSepa(Money parImport)
{
    // A 64-bit count of units divided by 100 has at most 17 digits, which with the point and the
    // sign fit well in 32 characters. No terminating zero is written, so the length is passed
    // along.
    char b[32];
    const char* p = DigitsImport(parImport, b + sizeof b);
    return QString::fromLatin1(p, b + sizeof b - p);
}

QString NormalitzaCompteSepa(const QString& parText)
{
    // ASCII, the usual case, by hand; anything else through the character tables.
    QString r(parText.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    for (QChar ch : parText) {
        const char16_t c = ch.unicode();
        // The first non-ASCII character throws away what was written and starts over with Qt's
        // rules, which also drop a no-break space.
        if (c >= 0x80) {
            r.clear();
            for (QChar x : parText)
                if (!x.isSpace())
                    r += x.toUpper();
            return r;
        }
        // Blanks, tabs and line ends are skipped, so "es91 2100" gives "ES912100" and d falls
        // behind the reading position; the truncation below cuts the places left over.
        if (c == u' ' || (c >= u'\t' && c <= u'\r'))
            continue;
        *d++ = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    }
    r.truncate(d - reinterpret_cast<const char16_t*>(r.constData()));
    return r;
}

// Tests the shape only, not the check digits, and expects the text already normalised: an inner
// blank or a lower-case country code fails.
bool IbanSegonsEsquemaSepa(const QString& parIban) { return IbanSegonsPatro(parIban); }

bool BicSegonsEsquemaSepa(const QString& parBic) { return BicSegonsPatro(parBic); }

namespace sepa {

QString Escapa(const QString& parText) { return parText.toHtmlEscaped(); }

Linies& Linies::Text(QStringView parText)
{
    // ASCII, the usual case, byte for byte; anything else through the UTF-8 encoder.
    for (QChar ch : parText)
        if (ch.unicode() >= 0x80) {
            fText.append(parText.toUtf8());
            return *this;
        }
    const qsizetype n = fText.size();
    fText.resize(n + parText.size());
    char* d = fText.data() + n;
    for (QChar ch : parText)
        *d++ = char(ch.unicode());
    return *this;
}

Linies& Linies::Escapat(QStringView parText)
{
    // des marks the start of the stretch not yet written; stretches without special characters are
    // copied in one go and the replacement goes in between.
    qsizetype des = 0;
    for (qsizetype i = 0; i < parText.size(); ++i) {
        const char16_t c = parText[i].unicode();
        const char* e = c == u'<' ? "&lt;" : c == u'>' ? "&gt;" : c == u'&' ? "&amp;" : c == u'"' ? "&quot;" : nullptr;
        if (e != nullptr) {
            Text(parText.mid(des, i - des));
            fText.append(e);
            des = i + 1;
        }
    }
    return Text(parText.mid(des));
}

Linies& Linies::Import(Money parImport)
{
    char b[32];
    const char* p = DigitsImport(parImport, b + sizeof b);
    fText.append(p, b + sizeof b - p);
    return *this;
}


// Trimmed again at the end because the cut may fall on a blank, and cleaning may have left one at
// either end.
QString NomSepa(const QString& parNom) { return NetejaTextSepa(parNom.trimmed()).left(70).trimmed(); }

namespace {

// Writes n's decimal digits right-aligned in w places filled with "0"; false when they take more.
bool DigitsFixos(char16_t* parDesti, quint64 n, int w)
{
    // The low digits are written even when n is too large, so the caller must heed the result or
    // know that n fits.
    for (int i = w - 1; i >= 0; --i) {
        parDesti[i] = char16_t(u'0' + n % 10);
        n /= 10;
    }
    return n == 0;
}

// PrefixEndToEnd for the values every receipt has (years 1000 to 9999, a series from "@"), into
// a buffer of 28 characters; false for any other, which the general form writes.
bool PrefixEndToEndFix(char16_t* b, const QDate& parDataFactura, const QString& parSerie, int parNumFactura, int parLinia,
                       const QDate& parVenciment)
{
    const int any = parDataFactura.isValid() ? parDataFactura.year() : 0;
    if (any < 0 || any > 9999 || parNumFactura == std::numeric_limits<int>::min() ||
        parLinia == std::numeric_limits<int>::min())
        return false;
    if (parVenciment.isValid() && (parVenciment.year() < 1000 || parVenciment.year() > 9999))
        return false;
    int serie = 0;
    if (parSerie == QLatin1String("*"))
        serie = 99;
    else if (!parSerie.isEmpty()) {
        // "A" gives 1 and "Z" 26; a character below "@", such as a digit, gives a negative number
        // and is left to the general form.
        serie = parSerie.at(0).unicode() - 64;
        if (serie < 0)
            return false;
        serie %= 100;  // the last two digits
    }
    const char16_t e[5] = {u'E', u'N', u'D', u'I', u'D'};
    std::copy(e, e + 5, b);
    // An invoice number above 9999999 does not fit its seven places; the general form then writes
    // it in full and the prefix grows beyond 28.
    if (!DigitsFixos(b + 5, quint64(any), 4) || !DigitsFixos(b + 11, quint64(qAbs(parNumFactura)), 7))
        return false;
    DigitsFixos(b + 9, quint64(serie), 2);
    DigitsFixos(b + 18, quint64(qAbs(parLinia) % 100), 2);
    if (parVenciment.isValid()) {
        DigitsFixos(b + 20, quint64(parVenciment.year()), 4);
        DigitsFixos(b + 24, quint64(parVenciment.month()), 2);
        DigitsFixos(b + 26, quint64(parVenciment.day()), 2);
    } else {
        std::fill(b + 20, b + 28, u'0');
    }
    return true;
}

}  // namespace

QString PrefixEndToEnd(const QDate& parDataFactura, const QString& parSerie, int parNumFactura, int parLinia,
                       const QDate& parVenciment)
{
    // An invoice of 2023, series "A", number 1234, receipt 2 and no due date gives "ENDID" "2023"
    // "01" "0001234" "02" "00000000", 28 characters in all. Both forms must produce the same text
    // where the short one applies.
    char16_t b[28];
    if (PrefixEndToEndFix(b, parDataFactura, parSerie, parNumFactura, parLinia, parVenciment))
        return QString(reinterpret_cast<const QChar*>(b), 28);
    QString codiSerie;
    if (parSerie == QLatin1String("*"))
        codiSerie = QStringLiteral("99");
    else if (!parSerie.isEmpty())
        codiSerie = QString::number(parSerie.at(0).unicode() - 64);
    return QStringLiteral("ENDID") + QString::number(parDataFactura.isValid() ? parDataFactura.year() : 0).rightJustified(4, u'0') +
           codiSerie.rightJustified(2, u'0').right(2) + QString::number(qAbs(parNumFactura)).rightJustified(7, u'0') +
           QString::number(qAbs(parLinia) % 100).rightJustified(2, u'0') +
           (parVenciment.isValid() ? parVenciment.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000"));
}

bool ComprovaTransaccio(const QString& parIban, const QString& parBic, Money parImport, const QString& parQui,
                        QString* parError)
{
    QString e;
    // The first fault found wins, in the order amount, IBAN, BIC; an empty BIC passes. Accounts
    // must come normalised and the amount rounded, since nothing is converted here.
    if (parImport <= Money())
        e = QStringLiteral("el importe de %1 no es positivo").arg(parQui);
    else if (!IbanSegonsEsquemaSepa(parIban))
        e = QStringLiteral("el IBAN de %1 no es válido: %2").arg(parQui, parIban);
    else if (!parBic.isEmpty() && !BicSegonsEsquemaSepa(parBic))
        e = QStringLiteral("el BIC de %1 no es válido: %2").arg(parQui, parBic);
    if (!e.isEmpty() && parError)
        *parError = e;
    return e.isEmpty();
}

// The tail is built once and kept, so each identifier of a run costs only its own prefix.
IdentificadorsSepa::IdentificadorsSepa(const QDateTime& parMoment, const QString& parCodiInstalacio)
    : fCua(CuaIdentificador(parMoment, parCodiInstalacio))
{
}

void IdentificadorsSepa::Escriu(Linies& l, QStringView parPrefix) const
{
    Identificador(parPrefix, fCua, [&l](QStringView t) { l.Text(t); });
}

void IdentificadorsSepa::EscriuEndToEnd(Linies& l, const tZ72Sepa_Deute& d) const
{
    Escriu(l, PrefixEndToEnd(d.fDataFacturaZelvo, d.fSerieZelvo, d.fNumFacturaZelvo, d.fNumRebutZelvo, d.fDataVencimentRebutZelvo));
}

}  // namespace sepa

// --- Blocks -------------------------------------------------------------------------------------

tZ72Sepa_Deute* tZ72Sepa_BlocCompte::AfegeixTransaccio()
{
    // The block owns the new transaction and the caller fills it in. The pointer stays good when
    // the vector grows, since only the unique_ptrs move.
    fTransaccions.push_back(std::make_unique<tZ72Sepa_Deute>());
    return fTransaccions.back().get();
}

tZ72Sepa_Deute* tZ72Sepa_BlocCompte::GetTransaccio(int parIndex) const
{
    return parIndex >= 0 && parIndex < TransaccioCount() ? fTransaccions[size_t(parIndex)].get() : nullptr;
}

Money tZ72Sepa_BlocCompte::SumaTransaccions() const
{
    // Rounded one by one, as the amounts are written: two of 10.005 sum to 20.02, like the two
    // 10.01 in the file, whereas rounding the total would give 20.01.
    Money s;
    for (const auto& d : fTransaccions)
        s += ArrodoneixA2Decimals(d->Import);
    return s;
}

// --- Pieces of both writers ---------------------------------------------------------------------

namespace sepa {

bool ComprovaBloc(const tZ72Sepa_BlocCompte& parBloc, const QDate& parData, const tTextsRebuig& parTexts, QString& parError)
{
    if (!IbanSegonsEsquemaSepa(NormalitzaCompteSepa(parBloc.IBAN))) {
        parError = QStringLiteral("El IBAN del %1 no es válido: %2").arg(parTexts.titular, parBloc.IBAN);
        return false;
    }
    if (!parBloc.BIC.trimmed().isEmpty() && !BicSegonsEsquemaSepa(NormalitzaCompteSepa(parBloc.BIC))) {
        parError = QStringLiteral("El BIC del %1 no es válido: %2").arg(parTexts.titular, parBloc.BIC);
        return false;
    }
    if (!parData.isValid()) {
        parError = parTexts.faltaData;
        return false;
    }
    for (int i = 0; i < parBloc.TransaccioCount(); ++i) {
        const tZ72Sepa_Deute* d = parBloc.GetTransaccio(i);
        // Most transactions pass: checked without a copy, and the reason made only for one that fails.
        if (ArrodoneixA2Decimals(d->Import) > Money() && CompteSegons(d->IBAN, IbanSegonsPatro, false) &&
            CompteSegons(d->BIC, BicSegonsPatro, true))
            continue;
        // The same tests again, this time with their reason as text; the customer's number and
        // name tell the user whose transaction it is.
        QString e;
        if (!ComprovaTransaccio(NormalitzaCompteSepa(d->IBAN), NormalitzaCompteSepa(d->BIC), ArrodoneixA2Decimals(d->Import),
                                QStringLiteral("%1 %2").arg(d->fNumeroDeutorZelvo).arg(d->fDeutorZelvo.trimmed()), &e)) {
            parError = QStringLiteral("No se puede generar el fichero: ") + e + QStringLiteral(".");
            return false;
        }
    }
    return true;
}

bool Falla(QByteArray& parXml, QString* parError, const QString& parText)
{
    // Empties the output and returns false, so that a caller can fail in one statement without
    // handing out half a document.
    parXml.clear();
    if (parError)
        *parError = parText;
    return false;
}

QString Agent(const QString& parBic)
{
    const QString bic = NormalitzaCompteSepa(parBic);
    // Without a BIC the element is written empty, since the agent elements around it are written
    // in any case.
    return bic.isEmpty() ? QStringLiteral("<FinInstnId></FinInstnId>")
                         : QStringLiteral("<FinInstnId><BIC>") + bic + QStringLiteral("</BIC></FinInstnId>");
}

void ObreDocument(Linies& l, const QString& parEspaiNoms, const QString& parArrel)
{
    l << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    l << QStringLiteral("<Document xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"") + parEspaiNoms +
             QStringLiteral("\">");
    l << QStringLiteral("<") + parArrel + QStringLiteral(">");
}

void TancaDocument(Linies& l, const QString& parArrel)
{
    l << QStringLiteral("</") + parArrel + QStringLiteral(">");
    l << QStringLiteral("</Document>");
}

// The count, the total and the writer of the presenter's party come from the caller, so the header
// does not depend on the kind of document. Both figures must match the transactions written after
// it.
void EscriuCapcaleraGrup(Linies& l, const QString& parIdMissatge, const QDateTime& parAra, int parNumTransaccions,
                         Money parTotal, const std::function<void(Linies&)>& parPresentador)
{
    l << QStringLiteral("<GrpHdr>");
    l << QStringLiteral("<MsgId>") + parIdMissatge + QStringLiteral("</MsgId>");
    l << QStringLiteral("<CreDtTm>") + parAra.toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss")) + QStringLiteral("</CreDtTm>");
    l << QStringLiteral("<NbOfTxs>") + QString::number(parNumTransaccions) + QStringLiteral("</NbOfTxs>");
    l << QStringLiteral("<CtrlSum>") + ImportSepa(parTotal) + QStringLiteral("</CtrlSum>");
    l << QStringLiteral("<InitgPty>");
    parPresentador(l);
    l << QStringLiteral("</InitgPty>");
    l << QStringLiteral("</GrpHdr>");
}

void EscriuIdBloc(Linies& l, const QDate& parData, const QDateTime& parAra, const QString& parCodi)
{
    // The date in the prefix tells blocks of different dates apart, as moment and code are the
    // same throughout a run; "P" and eight digits leave 26 places for the tail.
    l << QStringLiteral("<PmtInfId>") + DonaIdMissatgeSepa(QStringLiteral("P") + parData.toString(QStringLiteral("yyyyMMdd")), parAra, parCodi) +
             QStringLiteral("</PmtInfId>");
}

void EscriuEndToEnd(Linies& l, const tZ72Sepa_Deute& parDeute, const QDateTime& parAra, const QString& parCodi)
{
    l << QStringLiteral("<PmtId><EndToEndId>") +
             DonaIdMissatgeSepa(PrefixEndToEnd(parDeute.fDataFacturaZelvo, parDeute.fSerieZelvo, parDeute.fNumFacturaZelvo,
                                               parDeute.fNumRebutZelvo, parDeute.fDataVencimentRebutZelvo),
                                parAra, parCodi) +
             QStringLiteral("</EndToEndId></PmtId>");
}

void EscriuConcepte(Linies& l, const QStringList& parLinies)
{
    l << QStringLiteral("<RmtInf>");
    for (const QString& c : parLinies) {
        // Cleaned, trimmed and cut before escaping, so the limit of 140 counts real characters. A
        // line that ends up blank is left out.
        const QString t = NetejaTextSepa(c).trimmed().left(140);
        if (!t.isEmpty())
            l << QStringLiteral("<Ustrd>") + Escapa(t) + QStringLiteral("</Ustrd>");
    }
    l << QStringLiteral("</RmtInf>");
}

}  // namespace sepa

// --- Direct-debit writer ------------------------------------------------------------------------

namespace {

using sepa::Linies;

// Ampersands, angle brackets and double quotes are not in kFont, so cleaning already blanks them:
// "A & B" comes out with three blanks between the letters.
QString E(const QString& t) { return sepa::Escapa(NetejaTextSepa(t)); }

// A party of the direct-debit document: name, postal address, identifier under private or
// organisation identification.
void EscriuPartSepa19(Linies& l, const QString& parNom, const QString& parNif, const QString& parPais,
                      const QString& parLinia1, const QString& parLinia2, const QString& parSufix)
{
    // Each piece is left out when blank, so callers pass empty texts for what does not apply, as
    // the group header does with the address.
    const QString nom = sepa::NomSepa(parNom);
    if (!nom.isEmpty())
        l << QStringLiteral("<Nm>") + sepa::Escapa(nom) + QStringLiteral("</Nm>");
    const QString pais = NormalitzaCompteSepa(parPais);
    if (!(pais + parLinia1.trimmed() + parLinia2.trimmed()).isEmpty()) {
        l << QStringLiteral("<PstlAdr>");
        if (!pais.isEmpty())
            l << QStringLiteral("<Ctry>") + E(pais) + QStringLiteral("</Ctry>");
        for (const QString& a : {parLinia1, parLinia2})
            if (!a.trimmed().isEmpty())
                l << QStringLiteral("<AdrLine>") + E(a.trimmed().left(70)) + QStringLiteral("</AdrLine>");
        l << QStringLiteral("</PstlAdr>");
    }
    const QString nif = NetejaTextSepa(parNif).trimmed();
    if (!nif.isEmpty()) {
        const QString grup = EsNifPersonaFisica(nif) ? QStringLiteral("PrvtId") : QStringLiteral("OrgId");
        l << QStringLiteral("<Id>");
        l << QStringLiteral("<") + grup + QStringLiteral(">");
        l << QStringLiteral("<Othr>");
        l << QStringLiteral("<Id>") + sepa::Escapa(DonaIdentificadorCreditorSepa(nif, NetejaTextSepa(parSufix)).left(35)) +
                 QStringLiteral("</Id>");
        l << QStringLiteral("<SchmeNm><Prtry>SEPA</Prtry></SchmeNm>");
        l << QStringLiteral("</Othr>");
        l << QStringLiteral("</") + grup + QStringLiteral(">");
        l << QStringLiteral("</Id>");
    }
}

}  // namespace

bool tZ72Sepa_Norma19::OmpleStreamXML(QByteArray& parXml, QString* parError, const QDateTime& parMoment) const
{
    parXml.clear();
    // A valid parMoment makes the identifiers and the creation time repeatable; otherwise the
    // clock is read once, so that the file carries one moment throughout.
    const QDateTime ara = parMoment.isValid() ? parMoment : QDateTime::currentDateTime();
    const QString codi = CodiInstalacioSepa();
    // What the schema refuses is refused here, before anything is written.
    if (CalculaNumTransaccions() == 0)
        return sepa::Falla(parXml, parError, QStringLiteral("La remesa no tiene recibos que cobrar."));
    const sepa::tTextsRebuig rebuig{QStringLiteral("acreedor"), QStringLiteral("Falta la fecha de cobro.")};
    for (const auto& a : Blocs()) {
        QString e;
        if (!sepa::ComprovaBloc(*a, a->DataCobro, rebuig, e))
            return sepa::Falla(parXml, parError, e);
    }

    Linies l;
    const QString arrel = QStringLiteral("CstmrDrctDbtInitn");
    sepa::ObreDocument(l, QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.008.001.02"), arrel);
    const QString idMissatge =
        sepa::Escapa(DonaIdMissatgeSepa(PrefixIdentificador.trimmed().isEmpty() ? QStringLiteral("PRE")
                                                                               : NetejaTextSepa(PrefixIdentificador.trimmed()),
                                        ara, codi));
    sepa::EscriuCapcaleraGrup(l, idMissatge, ara, CalculaNumTransaccions(), CalculaImportTotalDeutes(),
                              [this](Linies& p) { EscriuPartSepa19(p, PresentadorNom, PresentadorNIF, {}, {}, {}, Sufix); });
    // Case and outer blanks do not matter: " b2b " gives B2B. Anything else, an empty text
    // included, counts as CORE.
    const QString tipus = Tipus.trimmed().toUpper() == QLatin1String("B2B") ? QStringLiteral("B2B") : QStringLiteral("CORE");
    for (const auto& a : Blocs()) {
        l << QStringLiteral("<PmtInf>");
        sepa::EscriuIdBloc(l, a->DataCobro, ara, codi);
        l << QStringLiteral("<PmtMtd>DD</PmtMtd>");
        l << QStringLiteral("<NbOfTxs>") + QString::number(a->DeuteCount()) + QStringLiteral("</NbOfTxs>");
        l << QStringLiteral("<CtrlSum>") + ImportSepa(a->SumaDeute()) + QStringLiteral("</CtrlSum>");
        l << QStringLiteral("<PmtTpInf>");
        l << QStringLiteral("<SvcLvl><Cd>SEPA</Cd></SvcLvl>");
        l << QStringLiteral("<LclInstrm>");
        l << QStringLiteral("<Cd>") + tipus + QStringLiteral("</Cd>");
        l << QStringLiteral("</LclInstrm>");
        l << QStringLiteral("<SeqTp>RCUR</SeqTp>");
        l << QStringLiteral("</PmtTpInf>");
        l << QStringLiteral("<ReqdColltnDt>") + Data(a->DataCobro) + QStringLiteral("</ReqdColltnDt>");
        l << QStringLiteral("<Cdtr>");
        // With the NIF passed empty no identifier appears here; the creditor's goes under
        // CdtrSchmeId below.
        EscriuPartSepa19(l, a->Nom, {}, a->Pais, a->AdrecaLinea1, a->AdrecaLinea2, Sufix);
        l << QStringLiteral("</Cdtr>");
        l << QStringLiteral("<CdtrAcct><Id><IBAN>") + NormalitzaCompteSepa(a->IBAN) + QStringLiteral("</IBAN></Id></CdtrAcct>");
        l << QStringLiteral("<CdtrAgt>") + sepa::Agent(a->BIC) + QStringLiteral("</CdtrAgt>");
        l << QStringLiteral("<ChrgBr>SLEV</ChrgBr>");
        l << QStringLiteral("<CdtrSchmeId>");
        const QString nif = NetejaTextSepa(a->NIF).trimmed();
        if (!nif.isEmpty()) {
            l << QStringLiteral("<Id>");
            // PrvtId whatever the kind of NIF, unlike EscriuPartSepa19, which chooses between two
            // elements.
            l << QStringLiteral("<PrvtId>");
            l << QStringLiteral("<Othr>");
            l << QStringLiteral("<Id>") + sepa::Escapa(DonaIdentificadorCreditorSepa(nif, NetejaTextSepa(Sufix)).left(35)) +
                     QStringLiteral("</Id>");
            l << QStringLiteral("<SchmeNm><Prtry>SEPA</Prtry></SchmeNm>");
            l << QStringLiteral("</Othr>");
            l << QStringLiteral("</PrvtId>");
            l << QStringLiteral("</Id>");
        }
        l << QStringLiteral("</CdtrSchmeId>");
        for (int i = 0; i < a->DeuteCount(); ++i) {
            const tZ72Sepa_Deute* d = a->GetDeute(i);
            l << QStringLiteral("<DrctDbtTxInf>");
            sepa::EscriuEndToEnd(l, *d, ara, codi);
            l << QStringLiteral("<InstdAmt Ccy=\"EUR\">") + ImportSepa(d->Import) + QStringLiteral("</InstdAmt>");
            l << QStringLiteral("<DrctDbtTx>");
            l << QStringLiteral("<MndtRltdInf>");
            // The mandate is the customer's number in twelve places, 1234 giving "000000001234",
            // so the debits of one customer share it.
            l << QStringLiteral("<MndtId>") + QString::number(qAbs(d->fNumeroDeutorZelvo)).rightJustified(12, u'0') +
                     QStringLiteral("</MndtId>");
            // The same constant for each mandate; it is not taken from the receipt or the
            // customer.
            l << QStringLiteral("<DtOfSgntr>2014-02-01</DtOfSgntr>");
            l << QStringLiteral("<AmdmntInd>false</AmdmntInd>");
            l << QStringLiteral("</MndtRltdInf>");
            l << QStringLiteral("</DrctDbtTx>");
            l << QStringLiteral("<DbtrAgt>") + sepa::Agent(d->BIC) + QStringLiteral("</DbtrAgt>");
            l << QStringLiteral("<Dbtr>");
            EscriuPartSepa19(l, d->Nom, d->NIF, d->Pais, d->AdrecaLinea1, d->AdrecaLinea2, Sufix);
            l << QStringLiteral("</Dbtr>");
            l << QStringLiteral("<DbtrAcct><Id><IBAN>") + NormalitzaCompteSepa(d->IBAN) + QStringLiteral("</IBAN></Id></DbtrAcct>");
            sepa::EscriuConcepte(l, d->ConcepteLinies);
            l << QStringLiteral("</DrctDbtTxInf>");
        }
        l << QStringLiteral("</PmtInf>");
    }
    sepa::TancaDocument(l, arrel);
    parXml = l.Bytes();
    return true;
}
