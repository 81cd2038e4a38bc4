// The RTF writer: the content is written first while its fonts and colours are gathered; the
// font and colour tables and the page go in front of it.
#include "Z72.EditorRTF.Codis.h"
#include "Z72.EditorRTF.Document.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace {

// Walks frames, tables, cells and blocks down to text fragments, each method appending to the one
// buffer fOut. Font and Color hand out table numbers along the way, so they must be called before
// Escriu writes the tables. An object serves one writing: its lists and nesting level start fresh
// with it. It keeps a reference to the document, which must outlive it.
class Escriptor {
public:
    explicit Escriptor(const tZ72DocumentRTF& parDoc) : fDoc(parDoc) { fFonts << QStringLiteral("Tahoma"); }

    QByteArray Escriu();

private:
    const tZ72DocumentRTF& fDoc;
    // A font's place in this list is its \f number, so entries are appended and not reordered. The
    // first one is the default that \deff0 names.
    QStringList fFonts;
    QList<QRgb> fColors;
    QByteArray fOut;
    int fNivell = 1;  // table depth of the cells being written (2: a table inside a cell, and so on)

    // Answers the font's number, adding it when new. An empty name gives the default font.
    int Font(const QString& parNom)
    {
        const QString n = parNom.isEmpty() ? fFonts.first() : parNom;
        int i = int(fFonts.indexOf(n));
        if (i < 0) {
            fFonts << n;
            i = int(fFonts.size()) - 1;
        }
        return i;
    }
    // The mask drops the alpha part, so colours that differ just in transparency share an entry.
    // The first colour stored answers 1.
    int Color(const QColor& parColor)
    {
        const QRgb c = parColor.rgb() & 0xFFFFFF;
        int i = int(fColors.indexOf(c));
        if (i < 0) {
            fColors << c;
            i = int(fColors.size()) - 1;
        }
        return i + 1;  // colour 0 is "automatic"
    }
    void Text(const QString& parText);
    void FormatCaracter(const QTextCharFormat& f);
    void FormatParagraf(const QTextBlock& b, bool parDinsTaula);
    void Bloc(const QTextDocument* parDoc, const QTextBlock& b, bool parDinsTaula, bool parFiCella);
    void Frame(const QTextDocument* parDoc, QTextFrame* parFrame, bool parDinsTaula);
    void Taula(const QTextDocument* parDoc, QTextTable* parTaula);
    QByteArray DefinicioFila(QTextTable* parTaula, int parFila, double parAmpleCos);
    void Cella(const QTextDocument* parDoc, const QTextTableCell& parCella);
    void Imatge(const QTextDocument* parDoc, const QTextImageFormat& f);
    void Contingut(const QTextDocument* parDoc);
};

// Escapes text for the stream, testing backslash and braces before the plain ASCII range, which
// would let them through raw and break the groups. For example é becomes \'e9 and the euro sign
// \'80.
void Escriptor::Text(const QString& parText)
{
    for (qsizetype i = 0; i < parText.size(); ++i) {
        const QChar c = parText[i];
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            fOut += '\\';
            fOut += char(u);
        } else if (u == '\t') {
            fOut += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n') {
            fOut += "\\line ";
        } else if (u == QChar::Nbsp) {
            fOut += "\\~";
        } else if (u == 0 || u == QChar::ObjectReplacementCharacter) {
            // marks and object places carry no text
        } else if (u >= 0x20 && u < 0x80) {
            fOut += char(u);
        } else {
            const int b = CodiCp1252(c);
            if (b >= 0x80) {
                fOut += "\\'";
                fOut += QByteArray::number(b, 16).rightJustified(2, '0');
            } else if (b >= 0) {
                fOut += char(b);
            } else {
                fOut += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
    }
}

// Starts from \plain, so each run states its full format and inherits nothing from the run before.
void Escriptor::FormatCaracter(const QTextCharFormat& f)
{
    fOut += "\\plain\\f" + QByteArray::number(Font(f.fontFamilies().toStringList().value(0)));
    const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : 10;
    // RTF counts font sizes in half points: 10.5 points give \fs21. A run without a point size is
    // written as 10 points.
    fOut += "\\fs" + QByteArray::number(qRound(pt * 2));
    if (f.fontWeight() >= QFont::DemiBold)
        fOut += "\\b";
    if (f.fontItalic())
        fOut += "\\i";
    if (f.fontUnderline())
        fOut += "\\ul";
    if (f.fontStrikeOut())
        fOut += "\\strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        fOut += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        fOut += "\\sub";
    // Without a brush no colour is written, and the text stays at the automatic colour.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        fOut += "\\cf" + QByteArray::number(Color(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        fOut += "\\chcbpat" + QByteArray::number(Color(f.background().color()));
    // This blank ends the last control word; without it, text beginning with a digit would be read
    // as part of its number.
    fOut += ' ';
}

// \pard clears the previous paragraph's settings, so what is left out below stands at its default.
// The paragraph is left open: Bloc adds the content and the closing word.
void Escriptor::FormatParagraf(const QTextBlock& b, bool parDinsTaula)
{
    const QTextBlockFormat f = b.blockFormat();
    fOut += "\\pard";
    // The depth is written from level 2 on; \intbl alone means a cell of an outer table.
    if (parDinsTaula)
        fOut += fNivell > 1 ? "\\intbl\\itap" + QByteArray::number(fNivell) : QByteArray("\\intbl");
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        fOut += "\\qc";
    else if (a & Qt::AlignRight)
        fOut += "\\qr";
    else if (a & Qt::AlignJustify)
        fOut += "\\qj";
    const auto twips = [](double u) { return QByteArray::number(qRound(tZ72DocumentRTF::UnitatsATwips(u))); };
    double esquerra = f.leftMargin();
    // Each list level adds 24 units, which are 360 twips, the same step as \pnindent360 below.
    if (QTextList* l = b.textList())
        esquerra += 24 * qMax(1, l->format().indent());
    if (esquerra)
        fOut += "\\li" + twips(esquerra);
    if (f.rightMargin())
        fOut += "\\ri" + twips(f.rightMargin());
    if (f.textIndent())
        fOut += "\\fi" + twips(f.textIndent());
    if (f.topMargin())
        fOut += "\\sb" + twips(f.topMargin());
    if (f.bottomMargin())
        fOut += "\\sa" + twips(f.bottomMargin());
    // Proportional spacing counts 240 as a single line, so 150 percent gives \sl360. Single
    // spacing is left out as the default.
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() != 100)
        fOut += "\\sl" + QByteArray::number(qRound(f.lineHeight() * 240 / 100)) + "\\slmult1";
    // Shading kept from the properties wins over the plain background brush, so its three parts
    // are written separately rather than as one mixed colour.
    if (f.hasProperty(PropOmbraPercent)) {
        // Shading: background, pattern colour and intensity as they were given.
        if (f.hasProperty(PropOmbraFons))
            fOut += "\\cbpat" + QByteArray::number(Color(f.colorProperty(PropOmbraFons)));
        if (f.hasProperty(PropOmbraColor))
            fOut += "\\cfpat" + QByteArray::number(Color(f.colorProperty(PropOmbraColor)));
        fOut += "\\shading" + QByteArray::number(f.intProperty(PropOmbraPercent));
    } else if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
        fOut += "\\cbpat" + QByteArray::number(Color(f.background().color()));
    }
    // One description serves every side that has its bit set: 10 is top (2) plus bottom (8), which
    // writes \brdrt and \brdrb, each followed by the same style, width, space and colour. A width
    // below 1 twip is raised to 1.
    if (const int costats = f.intProperty(PropVoraCostats)) {
        const int tipus = f.intProperty(PropVoraTipus);
        const QByteArray estil = tipus == tvDoble ? "\\brdrdb" : tipus == tvPuntejat ? "\\brdrdot" : "\\brdrs";
        QByteArray vora = estil + "\\brdrw" + QByteArray::number(qMax(1, f.intProperty(PropVoraAmplada)));
        if (f.intProperty(PropVoraEspai) > 0)
            vora += "\\brsp" + QByteArray::number(f.intProperty(PropVoraEspai));
        if (f.hasProperty(PropVoraColor))
            vora += "\\brdrcf" + QByteArray::number(Color(f.colorProperty(PropVoraColor)));
        const std::pair<int, const char*> costatsRTF[] = {
            {cvDalt, "\\brdrt"}, {cvEsquerra, "\\brdrl"}, {cvBaix, "\\brdrb"}, {cvDreta, "\\brdrr"}};
        for (const auto& [bit, paraula] : costatsRTF)
            if (costats & bit)
                fOut += paraula + vora;
    }
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        fOut += "\\pagebb";
    if (QTextList* l = b.textList()) {
        const bool vinyeta = l->format().style() == QTextListFormat::ListDisc ||
                             l->format().style() == QTextListFormat::ListCircle ||
                             l->format().style() == QTextListFormat::ListSquare;
        const int f0 = Font(QStringLiteral("Symbol"));
        if (vinyeta) {
            // The marker group gives the bullet as byte b7 in the Symbol font, while the plain
            // text below uses 95, the bullet of code page 1252.
            fOut += "{\\*\\pn\\pnlvlblt\\pnf" + QByteArray::number(f0) + "\\pnindent360{\\pntxtb\\'b7}}";
        } else {
            const QTextListFormat::Style estil = l->format().style();
            const char* tipus = estil == QTextListFormat::ListUpperRoman   ? "\\pnucrm"
                                : estil == QTextListFormat::ListLowerRoman ? "\\pnlcrm"
                                : estil == QTextListFormat::ListUpperAlpha ? "\\pnucltr"
                                : estil == QTextListFormat::ListLowerAlpha ? "\\pnlcltr"
                                                                           : "\\pndec";
            fOut += QByteArray("{\\*\\pn\\pnlvlbody") + tipus + "\\pnstart1\\pnindent360{\\pntxta .}}";
        }
        // For readers that do not number paragraphs themselves.
        fOut += "{\\pntext\\tab ";
        if (vinyeta)
            fOut += "\\'95";
        else
            Text(l->itemText(b));
        fOut += "\\tab}";
        return;  // the group's brace ends the control words
    }
    fOut += ' ';
}

// Prefers the original bytes, which go out unchanged; a picture without them is encoded as PNG,
// and one that cannot be loaded either is left out.
void Escriptor::Imatge(const QTextDocument* parDoc, const QTextImageFormat& f)
{
    QByteArray dades, tipus;
    const auto it = fDoc.Imatges.find(f.name());
    QImage img = parDoc->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    if (it != fDoc.Imatges.end()) {
        dades = it->Dades;
        tipus = it->Tipus;
    } else {
        if (img.isNull())
            return;
        QBuffer b(&dades);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        tipus = "png";
    }
    // Asked sizes are converted at 15 twips a unit, so 96 units give 1440. A width or height not
    // set falls back to the pixels.
    const int ample = qRound(tZ72DocumentRTF::UnitatsATwips(f.width() > 0 ? f.width() : img.width()));
    const int alt = qRound(tZ72DocumentRTF::UnitatsATwips(f.height() > 0 ? f.height() : img.height()));
    fOut += "{\\*\\shppict{\\pict" + (tipus == "jpeg" ? QByteArray("\\jpegblip") : QByteArray("\\pngblip"));
    fOut += "\\picw" + QByteArray::number(img.width()) + "\\pich" + QByteArray::number(img.height());
    fOut += "\\picwgoal" + QByteArray::number(ample) + "\\pichgoal" + QByteArray::number(alt) + "\r\n";
    const QByteArray hex = dades.toHex();
    // 128 hexadecimal digits a line, that is 64 bytes of the picture.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        fOut += hex.mid(i, 128) + "\r\n";
    fOut += "}}";
}

// Writes the paragraph fragment by fragment, with at most one link and one field open at a time
// and the field always inside the link. Fragments of one id share a single RTF field, so
// formatting changes inside it do not split it.
void Escriptor::Bloc(const QTextDocument* parDoc, const QTextBlock& b, bool parDinsTaula, bool parFiCella)
{
    FormatParagraf(b, parDinsTaula);
    int campObert = 0;
    QString enllacObert;
    const auto tancaCamp = [&] {
        if (campObert) {
            // Closes the inner brace, the result group and the field group, the three opened
            // together when the field or link began. Clearing the state makes a second call
            // harmless.
            fOut += "}}}";
            campObert = 0;
        }
    };
    const auto tancaEnllac = [&] {
        if (!enllacObert.isEmpty()) {
            fOut += "}}}";
            enllacObert.clear();
        }
    };
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        if (!fr.isValid())
            continue;
        const QTextCharFormat f = fr.charFormat();
        // Skipped before the ids are compared, so an end mark neither writes text nor closes the
        // field.
        if (f.hasProperty(PropMarcaFiCamp))
            continue;
        const int id = f.intProperty(PropCampId);
        // Text outside fields has id 0, so it closes the open field as another field would.
        if (id != campObert)
            tancaCamp();
        const QString href = f.isAnchor() ? f.anchorHref() : QString();
        if (href != enllacObert) {
            // The field goes first because it is nested in the link. If the same field continues
            // under the new link, campObert is now 0 and it is opened again below.
            tancaCamp();
            tancaEnllac();
            if (!href.isEmpty()) {
                fOut += "{\\field{\\*\\fldinst HYPERLINK \"";
                Text(href);
                fOut += "\"}{\\fldrslt{";
                enllacObert = href;
            }
        }
        if (id > 0 && id != campObert) {
            const int tipus = f.intProperty(PropCampTipus);
            fOut += "{\\field{\\*\\fldinst ";
            if (tipus == tcNumPagina) {
                fOut += "PAGE";
            } else if (tipus == tcCasella) {
                fOut += "FORMCHECKBOX";
            } else {
                fOut += "MERGEFIELD \"";
                Text(f.stringProperty(PropCampNom));
                fOut += '"';
            }
            fOut += "}{\\fldrslt{";
            campObert = id;
        }
        // The fragment stands for an embedded object: its stored RTF group goes out as it came and
        // the placeholder character is dropped. An index outside the list writes nothing.
        if (f.hasProperty(PropObjecteOpac)) {
            const int i = f.intProperty(PropObjecteOpac);
            if (i >= 0 && i < fDoc.ObjectesOpacs.size())
                fOut += fDoc.ObjectesOpacs[i];
            continue;
        }
        if (f.isImageFormat()) {
            Imatge(parDoc, f.toImageFormat());
            continue;
        }
        FormatCaracter(f);
        Text(fr.text());
    }
    // Both groups must end before the paragraph or cell does, or the closing word would fall
    // inside the field's result.
    tancaCamp();
    tancaEnllac();
    // The last paragraph of a cell is closed by the cell word in place of \par; both together
    // would leave an extra empty paragraph in the cell.
    if (parFiCella)
        fOut += fNivell > 1 ? "\\nestcell " : "\\cell ";
    else
        fOut += "\\par\r\n";
}

// Builds the definition of one row: borders, merges and background of each column, then its right
// edge. The width and the column sizes are in text units. The text is returned rather than
// appended, since outer and nested tables place it differently.
QByteArray Escriptor::DefinicioFila(QTextTable* parTaula, int r, double parAmpleCos)
{
    QByteArray out = "\\trowd\\trgaph70\\trleft0";
    const QTextTableFormat tf = parTaula->format();
    const QList<QTextLength> amples = tf.columnWidthConstraints();
    double dreta = 0;
    for (int c = 0; c < parTaula->columns(); ++c) {
        const QTextTableCell cella = parTaula->cellAt(r, c);
        const QTextTableCellFormat cf = cella.format().toTableCellFormat();
        // Without a constraint the columns share the width equally; a fixed or percentage
        // constraint replaces that share.
        double ample = parAmpleCos / parTaula->columns();
        if (c < amples.size()) {
            const QTextLength& l = amples[c];
            if (l.type() == QTextLength::FixedLength)
                ample = l.rawValue();
            else if (l.type() == QTextLength::PercentageLength)
                ample = parAmpleCos * l.rawValue() / 100;
        }
        const auto vora = [&](const char* nom, double amplada, QTextFrameFormat::BorderStyle estil) {
            if (amplada > 0 && estil != QTextFrameFormat::BorderStyle_None)
                out += QByteArray("\\") + nom + "\\brdrs\\brdrw" +
                       QByteArray::number(qMax(1, qRound(tZ72DocumentRTF::UnitatsATwips(amplada))));
        };
        // A border on the table as a whole applies to the four sides of each cell; the cells' own
        // borders count just when the table has none.
        if (tf.border() > 0) {
            const double a = tf.border();
            vora("clbrdrt", a, tf.borderStyle());
            vora("clbrdrl", a, tf.borderStyle());
            vora("clbrdrb", a, tf.borderStyle());
            vora("clbrdrr", a, tf.borderStyle());
        } else {
            vora("clbrdrt", cf.topBorder(), cf.topBorderStyle());
            vora("clbrdrl", cf.leftBorder(), cf.leftBorderStyle());
            vora("clbrdrb", cf.bottomBorder(), cf.bottomBorderStyle());
            vora("clbrdrr", cf.rightBorder(), cf.rightBorderStyle());
        }
        // Merged cells: every grid cell is written, the merged-in ones marked.
        if (cella.rowSpan() > 1)
            out += cella.row() == r ? "\\clvmgf" : "\\clvmrg";
        if (cella.columnSpan() > 1)
            out += cella.column() == c ? "\\clmgf" : "\\clmrg";
        if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
            out += "\\clcbpat" + QByteArray::number(Color(cf.background().color()));
        // \cellx is the right edge measured from the left, not a width: three columns of 200 units
        // give 3000, 6000 and 9000. Adding before rounding keeps rounding errors from piling up.
        // It must come last, as it ends the cell's properties.
        dreta += ample;
        out += "\\cellx" + QByteArray::number(qRound(tZ72DocumentRTF::UnitatsATwips(dreta)));
    }
    return out;
}

// Gathers blocks in blocs and writes them when a nested table or the end of the cell is reached,
// because just the very last block may close the cell. Calls itself for the cells of a nested
// table.
void Escriptor::Cella(const QTextDocument* parDoc, const QTextTableCell& cella)
{
    const QByteArray buida =
        fNivell > 1 ? "\\pard\\intbl\\itap" + QByteArray::number(fNivell) + "\\nestcell " : QByteArray("\\pard\\intbl\\cell ");
    // The cell's blocks; a table inside the cell is written as a nested table, one level deeper
    // (past the deepest level the reader keeps, as its paragraphs).
    QList<QTextBlock> blocs;
    const auto escriuBlocs = [&](bool parFi) {
        for (qsizetype i = 0; i < blocs.size(); ++i)
            Bloc(parDoc, blocs[i], true, parFi && i + 1 == blocs.size());
        blocs.clear();
    };
    // True until a nested table has been written; the end of the method uses it to recognise the
    // empty paragraph that follows one.
    bool res = true;
    for (QTextFrame::iterator it = cella.begin(); !it.atEnd(); ++it) {
        if (it.currentBlock().isValid()) {
            blocs << it.currentBlock();
        } else if (QTextFrame* f = it.currentFrame()) {
            auto* niu = qobject_cast<QTextTable*>(f);
            if (niu && fNivell < kNivellsTaulaRTF) {
                // The empty paragraph that holds the nested table's place is not written.
                if (!blocs.isEmpty() && blocs.last().length() <= 1)
                    blocs.removeLast();
                // Text before the nested table goes out first, as ordinary paragraphs: the cell
                // goes on after them.
                escriuBlocs(false);
                // The level is raised for the inner cells and the row definition, then put back
                // for the rest of this cell. Bloc and FormatParagraf read it to choose the nested
                // words.
                const int nivell = fNivell++;
                // A nominal 2000 twips a column, the basis for columns without a fixed width.
                const double ample = tZ72DocumentRTF::TwipsAUnitats(2000) * niu->columns();
                for (int r = 0; r < niu->rows(); ++r) {
                    for (int c = 0; c < niu->columns(); ++c) {
                        const QTextTableCell n = niu->cellAt(r, c);
                        // A place covered by a merged cell gets an empty cell, so the number of
                        // cells matches the edges in the definition.
                        if (n.row() != r || n.column() != c)
                            fOut += "\\pard\\intbl\\itap" + QByteArray::number(fNivell) + "\\nestcell ";
                        else
                            Cella(parDoc, n);
                    }
                    // A nested row is defined after its cells, unlike an outer row. The
                    // \nonesttables group gives readers without nested tables a paragraph break,
                    // and others skip it.
                    fOut += "{\\*\\nesttableprops" + DefinicioFila(niu, r, ample) + "\\nestrow}{\\nonesttables\\par}\r\n";
                }
                fNivell = nivell;
                res = false;
            } else {
                // Takes the blocks lying between the frame's first and last positions, so the text
                // is kept though the frame or table around it is not.
                for (QTextBlock b = parDoc->findBlock(f->firstPosition()); b.isValid() && b.position() < f->lastPosition();
                     b = b.next())
                    blocs << b;
            }
        }
    }
    // After a nested table, the cell's closing paragraph; an empty cell still closes.
    if (!res && !blocs.isEmpty() && blocs.first().length() <= 1 && blocs.size() == 1) {
        fOut += buida;
        return;
    }
    // A cell left without blocks must still be closed, or the later cells of the row would shift
    // one column to the left.
    if (blocs.isEmpty()) {
        fOut += buida;
        return;
    }
    escriuBlocs(true);
}

// Writes each row as definition, cells and \row. The width to share is the sheet less its side
// margins: 11906 - 397 - 397 = 11112 twips on the default page.
void Escriptor::Taula(const QTextDocument* parDoc, QTextTable* parTaula)
{
    const double ampleCos = tZ72DocumentRTF::TwipsAUnitats(fDoc.Pagina.Amplada - fDoc.Pagina.MargeEsquerre - fDoc.Pagina.MargeDret);
    for (int r = 0; r < parTaula->rows(); ++r) {
        fOut += DefinicioFila(parTaula, r, ampleCos) + "\r\n";
        for (int c = 0; c < parTaula->columns(); ++c) {
            const QTextTableCell cella = parTaula->cellAt(r, c);
            if (cella.row() != r || cella.column() != c) {
                // Part of a merged cell: an empty cell keeps the grid.
                fOut += "\\pard\\intbl\\cell ";
                continue;
            }
            Cella(parDoc, cella);
        }
        fOut += "\\row\r\n";
    }
}

// Writes a frame's tables and paragraphs in order. A frame that is not a table leaves no trace of
// its own: its content is written as if it stood in the surrounding text.
void Escriptor::Frame(const QTextDocument* parDoc, QTextFrame* parFrame, bool parDinsTaula)
{
    QList<QTextBlock> pendents;
    for (QTextFrame::iterator it = parFrame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* f = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(f))
                Taula(parDoc, t);
            else
                Frame(parDoc, f, parDinsTaula);
        } else if (it.currentBlock().isValid()) {
            const QTextBlock b = it.currentBlock();
            // The empty block that closes a document after a table or at its end is not written.
            QTextFrame::iterator seg = it;
            // Looks one step ahead, to know whether this block is the last or stands just before a
            // table.
            ++seg;
            const bool darrer = seg.atEnd() && parFrame == parDoc->rootFrame();
            // The check for a previous block keeps the sole paragraph of an otherwise empty
            // document, whose format is still written.
            if (darrer && b.length() <= 1 && b.previous().isValid())
                continue;
            // An empty paragraph just before a table is the table's own place: a reader puts the
            // table in the paragraph it stands in.
            if (!seg.atEnd() && qobject_cast<QTextTable*>(seg.currentFrame()) && b.length() <= 1)
                continue;
            if (darrer) {
                // The last paragraph carries its format without closing with \par.
                Bloc(parDoc, b, false, false);
                // Relies on Bloc ending with exactly these six characters; if its ending changes,
                // this must change too.
                fOut.chop(int(qstrlen("\\par\r\n")));
                fOut += "\r\n";
            } else {
                Bloc(parDoc, b, false, false);
            }
        }
    }
}

void Escriptor::Contingut(const QTextDocument* parDoc)
{
    Frame(parDoc, parDoc->rootFrame(), false);
}

// Writes headers, footers and body first, then puts the finished font and colour tables in front.
// A font or colour met after its table is written would have a number that the table lacks.
QByteArray Escriptor::Escriu()
{
    const tZ72PaginaRTF& p = fDoc.Pagina;
    // Headers and footers: with a first page of its own, \headerf is the first page's and \header
    // the others'.
    const auto buit = [](const QTextDocument* d) { return d->isEmpty() && d->blockCount() <= 1; };
    const bool propia = fDoc.PrimeraPropia || !buit(fDoc.Capcalera(trpSeguents)) || !buit(fDoc.Peu(trpSeguents)) ||
                        !buit(fDoc.Capcalera(trpPrimera)) || !buit(fDoc.Peu(trpPrimera));
    QByteArray seccio;
    const auto bloc = [&](const char* paraula, const QTextDocument* d) {
        // A blank block is left out, except the first page's when it has its own: written empty,
        // it says that page shows nothing.
        if (buit(d) && !(propia && QByteArray(paraula).endsWith('f')))
            return;
        fOut.clear();
        Contingut(d);
        seccio += QByteArray("{\\") + paraula + ' ' + fOut + "}\r\n";
    };
    // Chooses as the page methods do for later pages: the block for following pages, or the common
    // one when that is blank.
    const auto triat = [&](tZ72RangPagines r, bool peu) {
        const QTextDocument* s = peu ? fDoc.Peu(trpSeguents) : fDoc.Capcalera(trpSeguents);
        const QTextDocument* t = peu ? fDoc.Peu(trpTotes) : fDoc.Capcalera(trpTotes);
        Q_UNUSED(r);
        return buit(s) ? t : s;
    };
    bloc("header", triat(trpSeguents, false));
    bloc("footer", triat(trpSeguents, true));
    if (propia) {
        bloc("headerf", fDoc.Capcalera(trpPrimera));
        bloc("footerf", fDoc.Peu(trpPrimera));
    }
    fOut.clear();
    Contingut(fDoc.Cos());
    // Kept aside because fOut is used again for the font names.
    const QByteArray cos = fOut;

    QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
    fOut.clear();
    for (int i = 0; i < fFonts.size(); ++i) {
        // Symbol is declared with character set 2, so its bytes are taken as symbol codes and not
        // as letters. The name passes through Text to have its special characters escaped.
        fOut += "{\\f" + QByteArray::number(i) + (fFonts[i] == QLatin1String("Symbol") ? "\\ftech\\fcharset2 " : "\\fnil\\fcharset0 ");
        Text(fFonts[i]);
        fOut += ";}";
    }
    // The lone semicolon is entry 0, the automatic colour, which is why Color counts from 1. The
    // loop must keep the order of fColors.
    r += fOut + "}\r\n{\\colortbl;";
    for (QRgb c : fColors)
        r += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
             QByteArray::number(qBlue(c)) + ';';
    r += "}\r\n";
    r += "\\paperw" + QByteArray::number(p.Amplada) + "\\paperh" + QByteArray::number(p.Alcada) + "\\margl" +
         QByteArray::number(p.MargeEsquerre) + "\\margr" + QByteArray::number(p.MargeDret) + "\\margt" +
         QByteArray::number(p.MargeSuperior) + "\\margb" + QByteArray::number(p.MargeInferior);
    if (p.Apaisada)
        r += "\\landscape";
    r += "\r\n\\sectd";
    if (p.Apaisada)
        r += "\\lndscpsxn";
    if (propia)
        r += "\\titlepg";
    // Headers and footers belong to the section, so they follow \sectd and \titlepg and come
    // before the body. The last brace closes the group opened with \rtf1.
    r += "\r\n" + seccio + cos + "}";
    return r;
}

}  // namespace

QByteArray tZ72DocumentRTF::EscriuRTF() const
{
    Escriptor e(*this);
    return e.Escriu();
}
