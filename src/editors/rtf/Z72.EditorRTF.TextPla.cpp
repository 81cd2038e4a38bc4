// The body's plain text of an RTF stream in one pass. It follows the reader (Z72.EditorRTF.Lector.cpp)
// step by step in everything that decides where a character goes: the same groups and
// destinations, the same control words read the same way, the same \uc skipping, the same
// errors; what the reader does to formats, lists, fonts and colours is left out. The text is
// what the text document would hold: a run of characters given to it at once splits into
// paragraphs at CR, LF, CR LF and the paragraph and frame marks, and an empty merge field, page
// number or check box keeps one character. Where the document's text depends on more than the
// characters (a table in the body, a picture that may not load inside a field's result), the
// pass stops and says so. A test reads a corpus both ways and compares the texts: a change to the
// reader's destinations is a change here too.
#include "Z72.EditorRTF.TextPla.h"

#include "Z72.EditorRTF.Codis.h"
#include "Z72.EditorRTF.Document.h"

#include <cstring>
#include <vector>

namespace {
namespace textpla {

// Where characters go. The list tables and every destination the reader skips give no text and
// act alike on what follows them: all are dSalta here.
enum TipusDesti { dText, dSalta, dTaulaFonts, dTaulaColors, dImatge, dInstruccio, dObjecte };

enum TipusImatge { tiWmf, tiPng, tiJpeg, tiEmf, tiDib };

struct Estat {
    TipusDesti Desti = dText;
    int Text = 0;  // 0 the body; 1 to 6 the headers and footers
    int Uc = 1;
    bool DinsTaula = false;
};

struct Camp {
    int Fondaria = 0;
    int Text = 0;
    qsizetype Inici = -1;  // where its result begins in the body
    QString Instruccio;
};

// ASCII letters: what std::isalpha gives the reader in the C and UTF-8 locales.
bool EsAlfa(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
int ValorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Extractor {
public:
    Extractor(const QByteArray& parIn, QString& parCos) : fDades(parIn), fIn(parIn.constData()), fN(parIn.size()), fCos(parCos)
    {
        fPila.reserve(16);
    }
    tZ72ResultatTextPlaRTF Llegeix();

private:
    const QByteArray& fDades;
    const char* fIn;
    qsizetype fN;
    qsizetype fPos = 0;
    QString& fCos;
    std::vector<Estat> fPila;
    Estat fE;
    int fSaltaUc = 0;
    // The body's run of characters given at once ends at every point where the reader empties its
    // pending text; a CR at the end of the run so far makes one paragraph with an LF right after it.
    bool fCR = false;
    std::vector<Camp> fCamps;
    qsizetype fHex = 0;  // bytes of the picture being read
    TipusImatge fTipusImatge = tiWmf;
    int fFondariaEspecial = -1;
    QByteArray fCodiPagina = "1252";
    bool fError = false, fCalLector = false;
    bool fEspecials = false;  // the body holds characters the plain text changes or drops

    void Tall() { fCR = false; }
    void Caracter(QChar parC);
    void Cos(QChar parC);
    void FiParagraf();
    void ParaulaControl(QByteArrayView w, int p);
    void TancaGrup();
    void FiImatge();
    void FiCamp(const Camp& parCamp);
    bool CampObertAlCos() const
    {
        for (const Camp& c : fCamps)
            if (c.Text == 0 && c.Inici >= 0)
                return true;
        return false;
    }
};

void Extractor::Caracter(QChar parC)
{
    if (fSaltaUc > 0) {
        --fSaltaUc;
        return;
    }
    if (fE.Desti == dText) {
        if (fE.Text == 0)
            Cos(parC);
    } else if (fE.Desti == dInstruccio && !fCamps.empty()) {
        fCamps.back().Instruccio += parC;
    }
}

// A character of the body's pending run, as the text document takes it.
void Extractor::Cos(QChar parC)
{
    if (fE.DinsTaula) {
        fCalLector = true;  // it goes into a table's cell
        return;
    }
    switch (parC.unicode()) {
    case u'\r':
        fCos += u'\n';
        fCR = true;
        return;
    case u'\n':
        if (!fCR)
            fCos += u'\n';
        fCR = false;
        return;
    case QChar::ParagraphSeparator:
    case 0xFDD0:  // the beginning and end of a frame
    case 0xFDD1:
        fCos += u'\n';
        break;
    case QChar::LineSeparator:
    case QChar::Nbsp:
    case QChar::ObjectReplacementCharacter:
    case 0:
        fEspecials = true;
        fCos += parC;
        break;
    default:
        fCos += parC;
        break;
    }
    fCR = false;
}

void Extractor::FiParagraf()
{
    Tall();
    if (fE.Text != 0)
        return;
    if (fE.DinsTaula)
        fCalLector = true;
    else
        fCos += u'\n';
}

void Extractor::FiImatge()
{
    // Into the text of the group around the picture, as the reader puts it.
    if (fE.Text == 0) {
        fEspecials = true;
        if (fTipusImatge == tiPng || fTipusImatge == tiJpeg) {
            // Shown when its bytes load as a picture: no text either way, but a table cell made for it
            // or a field's result it fills would be.
            if (fHex > 0 && (fE.DinsTaula || CampObertAlCos()))
                fCalLector = true;
        } else if (fTipusImatge == tiWmf || fTipusImatge == tiEmf) {
            if (fE.DinsTaula)
                fCalLector = true;
            else
                fCos += QChar::ObjectReplacementCharacter;
        }
    }
    fHex = 0;
}

void Extractor::FiCamp(const Camp& parCamp)
{
    // An empty field keeps one character to exist; a link or another field stays as it is.
    if (parCamp.Inici < 0 || parCamp.Text != 0 || fCos.size() != parCamp.Inici)
        return;
    const QString ins = parCamp.Instruccio.trimmed();
    const int espai = int(ins.indexOf(QLatin1Char(' ')));
    const QString ordre = (espai < 0 ? ins : ins.left(espai)).toUpper();
    if (ordre == QLatin1String("MERGEFIELD"))
        fCos += u' ';
    else if (ordre == QLatin1String("PAGE"))
        fCos += u'1';
    else if (ordre == QLatin1String("FORMCHECKBOX"))
        fCos += QChar(0x2610);
}

void Extractor::TancaGrup()
{
    Tall();
    const Estat interior = fE;
    fE = fPila.back();
    fPila.pop_back();
    const int fondaria = int(fPila.size());
    if (interior.Desti == dImatge && fE.Desti != dImatge)
        FiImatge();
    if (interior.Desti == dObjecte && fE.Desti != dObjecte && fFondariaEspecial == fondaria) {
        if (fE.Text == 0) {
            if (fE.DinsTaula)
                fCalLector = true;
            else
                fCos += QChar::ObjectReplacementCharacter;
            fEspecials = true;
        }
        fFondariaEspecial = -1;
    }
    if (!fCamps.empty() && fCamps.back().Fondaria == fondaria) {
        const Camp c = std::move(fCamps.back());
        fCamps.pop_back();
        FiCamp(c);
    }
    fSaltaUc = 0;
}

void Extractor::ParaulaControl(QByteArrayView w, int p)
{
    // Destinations first, whatever the current one is.
    if (w == "fonttbl") { fE.Desti = dTaulaFonts; return; }
    if (w == "colortbl") { fE.Desti = dTaulaColors; return; }
    if (w.startsWith("header") || w.startsWith("footer")) {
        const bool peu = w.startsWith("footer");
        const QByteArrayView resta = w.sliced(6);
        if (resta.isEmpty() || resta == "f" || resta == "r") {
            const int rang = resta == "f" ? trpPrimera : resta == "r" ? trpSeguents : trpTotes;
            fE.Desti = dText;
            fE.Text = (peu ? 4 : 1) + rang;
            fE.DinsTaula = false;
            return;
        }
    }
    if (w == "pict") {
        if (fE.Desti != dText) {
            fE.Desti = dSalta;
            return;
        }
        fE.Desti = dImatge;
        fTipusImatge = tiWmf;
        fHex = 0;
        return;
    }
    if (w == "object") {
        if (fE.Desti != dText) {
            fE.Desti = dSalta;
            return;
        }
        fE.Desti = dObjecte;
        fFondariaEspecial = int(fPila.size()) - 1;
        return;
    }
    if (w == "field") {
        if (fE.Desti == dText) {
            Camp c;
            c.Fondaria = int(fPila.size()) - 1;
            c.Text = fE.Text;
            fCamps.push_back(std::move(c));
        }
        return;
    }
    if (w == "fldinst") {
        fE.Desti = fCamps.empty() ? dSalta : dInstruccio;
        return;
    }
    if (w == "fldrslt") {
        if (!fCamps.empty() && fE.Desti == dText) {
            Camp& c = fCamps.back();
            if (fE.Text == 0 && fE.DinsTaula)
                fCalLector = true;  // the result opens a table's cell
            if (c.Text != fE.Text && (c.Text == 0 || fE.Text == 0))
                fCalLector = true;  // a field begun in one text with its result in another
            c.Inici = fE.Text == 0 ? fCos.size() : 0;
        }
        return;
    }
    if (w == "pn" || w == "listtable" || w == "listoverridetable" || EsDestiSaltatRTF(w)) {
        fE.Desti = dSalta;
        return;
    }
    if (fE.Desti == dSalta || fE.Desti == dObjecte)
        return;
    if (fE.Desti == dImatge) {
        if (w == "pngblip") fTipusImatge = tiPng;
        else if (w == "jpegblip") fTipusImatge = tiJpeg;
        else if (w == "emfblip") fTipusImatge = tiEmf;
        else if (w == "wmetafile") fTipusImatge = tiWmf;
        else if (w == "dibitmap" || w == "wbitmap") fTipusImatge = tiDib;
        return;
    }
    if (fE.Desti == dTaulaColors || fE.Desti == dTaulaFonts)
        return;

    // In a text or a field's instruction.
    if (w == "ansicpg") { fCodiPagina = QByteArray::number(p); return; }
    if (w == "uc") { fE.Uc = qBound(0, p, 10); return; }
    if (w == "par" || w == "sect" || w == "page") {
        if (fE.Desti == dText)
            FiParagraf();
        return;
    }
    if (w == "line") { Caracter(QChar::LineSeparator); return; }
    if (w == "tab") { Caracter(QLatin1Char('\t')); return; }
    if (w == "emdash") { Caracter(QChar(0x2014)); return; }
    if (w == "endash") { Caracter(QChar(0x2013)); return; }
    if (w == "bullet") { Caracter(QChar(0x2022)); return; }
    if (w == "lquote") { Caracter(QChar(0x2018)); return; }
    if (w == "rquote") { Caracter(QChar(0x2019)); return; }
    if (w == "ldblquote") { Caracter(QChar(0x201C)); return; }
    if (w == "rdblquote") { Caracter(QChar(0x201D)); return; }
    if (w == "u") {
        const int codi = p < 0 ? p + 65536 : p;
        Caracter(QChar(char16_t(codi & 0xFFFF)));
        fSaltaUc = fE.Uc;
        return;
    }
    if (w == "pard") { fE.DinsTaula = false; return; }
    if (w == "intbl") { fE.DinsTaula = true; return; }
    if (w == "itap") {
        if (qBound(0, p, kNivellsTaulaRTF) >= 1)
            fE.DinsTaula = true;
        return;
    }
    if (w == "cell" || w == "nestcell") {
        if (fE.Desti == dText) {
            fE.DinsTaula = true;
            if (fE.Text == 0)
                fCalLector = true;  // a cell of the body
        }
        return;
    }
    if (w == "nesttableprops") { fE.Desti = dText; return; }
    // \row and \nestrow end rows of tables the body never has here; every other word is a format.
}

tZ72ResultatTextPlaRTF Extractor::Llegeix()
{
    const qsizetype n = fN;
    qsizetype inici = 0;
    while (inici < n && (fIn[inici] == ' ' || fIn[inici] == '\r' || fIn[inici] == '\n' || fIn[inici] == '\t'))
        ++inici;
    if (n - inici < 5 || std::memcmp(fIn + inici, "{\\rtf", 5) != 0)
        return ttpNoLlegible;
    bool obert = false, acabat = false;
    fPos = inici;
    fCos.reserve(n);  // the body never has more characters than the stream has bytes
    while (fPos < n && !acabat && !fError && !fCalLector) {
        // Runs of plain bytes at once: printable ASCII of the body as it is, the hex digits of a
        // picture counted, the bytes of a skipped group passed over. What they stop at goes the
        // long way below.
        if (fSaltaUc == 0) {
            qsizetype q = fPos;
            if (fE.Desti == dText && fE.Text == 0 && !fE.DinsTaula) {
                while (q < n) {
                    const unsigned char b = static_cast<unsigned char>(fIn[q]);
                    if (b < 0x20 || b >= 0x7F || b == '{' || b == '}' || b == '\\')
                        break;
                    ++q;
                }
                if (q > fPos) {
                    fCos.append(QLatin1StringView(fIn + fPos, q - fPos));
                    fCR = false;
                }
            } else if (fE.Desti == dImatge) {
                while (q < n && fIn[q] != '{' && fIn[q] != '}' && fIn[q] != '\\') {
                    if (ValorHex(fIn[q]) >= 0) {
                        if (fHex >= 2 * kRTFDadesImatgeMaxim)
                            break;  // the long way reports it
                        ++fHex;
                    }
                    ++q;
                }
            } else if (fE.Desti == dSalta || fE.Desti == dObjecte || fE.Desti == dTaulaColors) {
                while (q < n && fIn[q] != '{' && fIn[q] != '}' && fIn[q] != '\\')
                    ++q;
            }
            if (q > fPos) {
                fPos = q;
                continue;
            }
        }
        const char c = fIn[fPos];
        if (c == '{') {
            if (obert && fPila.size() + 1 >= kRTFFondariaMaxima) {
                fError = true;
                break;
            }
            if (obert) {
                Tall();
                fPila.push_back(fE);
                fSaltaUc = 0;
            }
            obert = true;
            ++fPos;
            // "{\*\word": an optional destination; unknown ones are skipped.
            if (fPos + 1 < n && fIn[fPos] == '\\' && fIn[fPos + 1] == '*') {
                if (!EsDestiOpcionalConegutRTF(fIn, n, fPos) && fE.Desti != dObjecte)
                    fE.Desti = dSalta;
                fPos += 2;
            }
            continue;
        }
        if (c == '}') {
            if (fPila.empty()) {
                Tall();
                acabat = true;
                ++fPos;
                break;
            }
            TancaGrup();
            ++fPos;
            continue;
        }
        if (c == '\\') {
            ++fPos;
            if (fPos >= n)
                break;
            const char d = fIn[fPos];
            if (EsAlfa(d)) {
                tRTFParaulaControl w;
                if (!LlegeixParaulaControlRTF(fIn, n, fPos, w)) {
                    fError = true;
                    break;
                }
                const QByteArrayView paraula = w.Nom;
                const int p = w.Param;
                if (paraula == "bin") {
                    // Binary data: exactly p bytes follow, which must be there.
                    if (p < 0 || p > n - fPos || p > kRTFDadesImatgeMaxim) {
                        fError = true;
                        break;
                    }
                    if (fE.Desti == dImatge)
                        fHex = p;
                    fPos += p;
                    continue;
                }
                fSaltaUc = 0;
                Tall();
                ParaulaControl(paraula, p);
                continue;
            }
            // Control symbols.
            ++fPos;
            switch (d) {
            case '\'': {
                if (fPos + 2 > n) {
                    fError = true;
                    break;
                }
                const int alt = ValorHex(fIn[fPos]), baix = ValorHex(fIn[fPos + 1]);
                bool ok = alt >= 0 && baix >= 0;
                int v = alt * 16 + baix;
                if (!ok)
                    v = fDades.mid(fPos, 2).toInt(&ok, 16);  // what the reader makes of anything else
                fPos += 2;
                if (ok)
                    Caracter(CaracterCodiPagina(fCodiPagina, quint8(v)));
                break;
            }
            case '\\': case '{': case '}': Caracter(QLatin1Char(d)); break;
            case '~': Caracter(QChar::Nbsp); break;
            case '_': Caracter(QChar(0x2011)); break;
            case '\r': case '\n': if (fE.Desti == dText) FiParagraf(); break;
            default: break;  // optional hyphens and the rest
            }
            continue;
        }
        ++fPos;
        if (c == '\r' || c == '\n')
            continue;
        if (fE.Desti == dImatge) {
            if (ValorHex(c) >= 0) {
                if (fHex >= 2 * kRTFDadesImatgeMaxim) {
                    fError = true;
                    break;
                }
                ++fHex;
            }
            continue;
        }
        if (fE.Desti == dTaulaColors)
            continue;
        if (c == '\t') {
            Caracter(QLatin1Char('\t'));
            continue;
        }
        // Plain ASCII is itself in every code page the reader knows.
        Caracter(static_cast<unsigned char>(c) < 0x80 ? QChar(QLatin1Char(c)) : CaracterCodiPagina(fCodiPagina, quint8(c)));
    }
    if (fCalLector)
        return ttpCalLector;
    if (fError || !acabat)
        return ttpNoLlegible;
    // What the text document gives as plain text, and what EscriuText takes out of it.
    if (fEspecials) {
        for (QChar& ch : fCos) {
            if (ch == QChar::LineSeparator)
                ch = u'\n';
            else if (ch == QChar::Nbsp)
                ch = u' ';
        }
        fCos.remove(QChar::ObjectReplacementCharacter);
        fCos.remove(QChar(0));
    }
    return ttpText;
}

}  // namespace textpla
}  // namespace

tZ72ResultatTextPlaRTF TextPlaRTF(const QByteArray& parRTF, QString& parText)
{
    parText.resize(0);
    textpla::Extractor e(parRTF, parText);
    const tZ72ResultatTextPlaRTF r = e.Llegeix();
    if (r != ttpText)
        parText.resize(0);
    return r;
}
