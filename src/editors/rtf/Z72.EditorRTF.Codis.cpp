#include "Z72.EditorRTF.Codis.h"

#include <limits>

namespace {

// Bytes 0x80 to 0x9F of code page 1252 (0 where the code page has no character).
constexpr char16_t kCp1252Alt[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

}  // namespace

QChar CaracterCodiPagina(const QByteArray& parCodiPagina, quint8 parByte)
{
    Q_UNUSED(parCodiPagina);
    if (parByte >= 0x80 && parByte < 0xA0) {
        const char16_t c = kCp1252Alt[parByte - 0x80];
        return c ? QChar(c) : QChar(parByte);
    }
    return QChar(parByte);
}

int CodiCp1252(QChar parC)
{
    const char16_t u = parC.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kCp1252Alt[i] && kCp1252Alt[i] == u)
            return 0x80 + i;
    return -1;
}

// The reader and the plain-text reading skip the same destinations: one list serves both.
// A control word is matched as a view: its length is compared before its bytes, and most names
// differ in length, where a comparison with a C string measures the name and compares it whole.
bool EsDestiSaltatRTF(QByteArrayView w)
{
    static constexpr QByteArrayView k[] = {"info", "stylesheet", "footnote", "annotation",
                                    "pntext", "listtext", "revtbl", "filetbl", "nonshppict", "xe", "tc", "rxe", "txe",
                                    "bkmkstart", "bkmkend", "atnid", "atnauthor", "comment", "generator",
                                    "themedata", "colorschememapping", "latentstyles", "datastore", "rsidtbl",
                                    "xmlnstbl", "mmathPr", "pgdsctbl", "fldtype", "template", "private",
                                    "userprops", "docvar", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "headerl",
                                    "footerl", "objdata", "result", "nonesttables"};
    for (QByteArrayView n : k)
        if (w == n)
            return true;
    return false;
}

bool EsDestiConegutRTF(QByteArrayView parParaula)
{
    static constexpr QByteArrayView k[] = {"fldinst", "shppict", "pn", "listtable", "listoverridetable", "nesttableprops"};
    for (QByteArrayView n : k)
        if (parParaula == n)
            return true;
    return false;
}

bool EsDestiOpcionalConegutRTF(const char* parIn, qsizetype parN, qsizetype parPos)
{
    qsizetype q = parPos + 2;
    while (q < parN && (parIn[q] == '\r' || parIn[q] == '\n' || parIn[q] == ' '))
        ++q;
    if (q >= parN || parIn[q] != '\\')
        return EsDestiConegutRTF(QByteArrayView());
    qsizetype r = q + 1;
    while (r < parN && ((parIn[r] >= 'a' && parIn[r] <= 'z') || (parIn[r] >= 'A' && parIn[r] <= 'Z')))
        ++r;
    return EsDestiConegutRTF(QByteArrayView(parIn + q + 1, r - q - 1));
}

bool LlegeixParaulaControlRTF(const char* parIn, qsizetype parN, qsizetype& parPos, tRTFParaulaControl& parParaula)
{
    // ASCII only, as std::isalpha and std::isdigit answer in the C and UTF-8 locales.
    const auto lletra = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    qsizetype q = parPos;
    while (q < parN && lletra(parIn[q]) && q - parPos < 32)
        ++q;
    const QByteArrayView nom(parIn + parPos, q - parPos);
    bool negatiu = false;
    if (q < parN && parIn[q] == '-' && q + 1 < parN && digit(parIn[q + 1])) {
        negatiu = true;
        ++q;
    }
    qint64 param = 0;
    int digits = 0;
    while (q < parN && digit(parIn[q])) {
        if (digits < 10)
            param = param * 10 + (parIn[q] - '0');
        ++digits;
        ++q;
    }
    if (digits > 10 || param > std::numeric_limits<int>::max())
        return false;
    if (q < parN && parIn[q] == ' ')
        ++q;
    parPos = q;
    parParaula.Nom = nom;
    parParaula.Param = int(negatiu ? -param : param);
    parParaula.TeParam = digits > 0;
    return true;
}
