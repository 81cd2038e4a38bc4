// The RTF reader: one pass over the bytes, a stack of group states, text put into the text
// documents through cursors. Unknown destinations are skipped; groups deeper than the limit,
// binary runs longer than the input and unterminated groups stop reading with an error.
#include "Z72.EditorRTF.Codis.h"
#include "Z72.EditorRTF.Document.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <optional>

namespace {

// Where the bytes of a group go. The destination is part of the group state, so a closing brace
// brings back the one outside. Characters are gathered for dText, dTaulaFonts and dInstruccio;
// pictures and colours are read by Llegeix itself, and the rest let characters drop.
enum tDesti {
    dText,        // text of the body, a header or a footer
    dSalta,       // skipped with everything inside
    dTaulaFonts,
    dTaulaColors,
    dImatge,
    dInstruccio,  // a field's instruction
    dObjecte,     // an embedded object, kept as it came
    dTaulaLlistes,  // the list table: the kind of numbering of each level
    dSobreLlistes,  // the list override table: \\ls numbers to lists
};

// A list of the list table: the numbering kind (tDesti's Llista values) of each level.
struct LlistaRTF {
    // Lists are found by this id, which the override table names, and not by their place in the
    // table.
    int Id = 0;
    // One entry per \\listlevel, nine at most, starting as decimal until \\levelnfc says
    // otherwise.
    QList<int> Nivells;
};

// Numbering kind of a list level (\\levelnfc) as a QTextListFormat style, negated.
int TipusLlistaNfc(int parNfc)
{
    // Qt's list styles are negative numbers, so the negated value is positive and leaves 0 free to
    // mean no list: nfc 23 gives 1 (disc), nfc 2 gives 7 (lower roman), and a kind not named here
    // gives 4 (decimal).
    switch (parNfc) {
    case 1: return -QTextListFormat::ListUpperRoman;
    case 2: return -QTextListFormat::ListLowerRoman;
    case 3: return -QTextListFormat::ListUpperAlpha;
    case 4: return -QTextListFormat::ListLowerAlpha;
    case 23: return -QTextListFormat::ListDisc;
    default: return -QTextListFormat::ListDecimal;
    }
}

// One cell of a row definition, built up by the words before \\cellx. Its width is the difference
// with the edge before it: edges at 2000 and 5000 twips make cells of 2000 and 3000.
struct Cella {
    int Dreta = 0;  // right edge in twips
    QTextTableCellFormat Format;
    int FusioH = 0;  // 1 first of cells merged across, 2 merged into the cell on its left
    int FusioV = 0;  // 1 first of cells merged down, 2 merged into the cell above
};

// What a brace saves and gives back: ObreGrup pushes a copy and TancaGrup restores it. Whatever
// must outlive its group has to live in Lector or be carried out by hand in TancaGrup, as Llista
// is for \\pn.
struct Estat {
    tDesti Desti = dText;
    int Text = 0;  // index of the text being written (body, headers, footers)
    QTextCharFormat Car;
    QTextBlockFormat Par;
    bool DinsTaula = false;
    int Llista = 0;  // 0 none, else the list's QTextListFormat::Style negated (1 bullets, 4 decimal numbers)
    int Ls = 0;      // the list of the list table the paragraph belongs to (\\ls)
    int Nivell = 0;  // its level (\\ilvl)
    int Font = -1;
    int Uc = 1;
    bool GrupPn = false;  // inside a paragraph-numbering group: its list kind reaches the paragraph
    int Itap = 0;         // table depth of the paragraph (2: a table inside a cell, and so on)
    bool PropsNiu = false;  // inside the row definition of a table inside a cell
};

// A field whose group is still open. Fields can stand inside one another, so fCamps works as a
// stack with the innermost last.
struct Camp {
    // Size of fPila outside the field's group; TancaGrup ends the field when a pop comes back to
    // this size.
    int Fondaria = 0;
    QString Instruccio;
    bool TeResultat = false;
    // While it is -1 no \\fldrslt has been seen, and FiCamp then leaves the text as it is.
    int Inici = -1;  // position in the text where the result starts
    int Text = 0;
};

// One document being written, with its own cursor, table and list state, so that a header read
// between two body paragraphs does not disturb a table the body has open.
struct Text {
    QTextDocument* Doc = nullptr;
    QTextCursor Cur;
    // The outer table being filled, null outside tables. The document owns it.
    QTextTable* Taula = nullptr;
    // True from the first content of a row until its \\row. While it is true SurtTaula keeps the
    // cursor in the table.
    bool DinsFila = false;
    // Columna may equal the number of columns after the last \\cell; a column is added then if
    // more content comes before \\row.
    int Fila = 0, Columna = 0;
    QList<Cella> CellesFila;
    // The tables inside the current cell, outermost first (depth 2, 3 ...): each with its row and
    // column and whether a row of it is open.
    struct Niu {
        QTextTable* Taula = nullptr;
        int Fila = 0, Columna = 0;
        bool DinsFila = false;
    };
    QList<Niu> Nius;
    // Entries last across rows: a cell that continues the merge keeps its column's entry, and any
    // other kind of cell replaces or removes it.
    QHash<int, int> IniciFusioV;  // column -> row where its merge down began
    // The key joins kind and level, as AplicaParagraf computes it. The document owns the lists.
    QHash<int, QTextList*> Llistes;  // the list the previous paragraph continued
    // Key of the previous paragraph's list, 0 if it had none.
    int DarreraLlista = 0;
};

// Reads one text in one call of Llegeix; the members hold the starting state, so each read needs a
// new object. Llegeix splits the bytes into braces, words and characters, ParaulaControl changes
// fE or ends a paragraph, cell or row, and Caracter gathers text that Buida writes. The bytes and
// the document are held by reference and must outlive the reader.
class Lector {
public:
    Lector(const QByteArray& parDades, tZ72DocumentRTF& parDoc) : fIn(parDades), fDoc(parDoc)
    {
        // Index 0 is the body, 1 to 3 the headers and 4 to 6 the footers, each by page range.
        // ParaulaControl computes fE.Text with the same order, so both must change together.
        fTexts[0].Doc = parDoc.Cos();
        for (int i = 0; i < 3; ++i) {
            fTexts[1 + i].Doc = parDoc.Capcalera(tZ72RangPagines(i));
            fTexts[4 + i].Doc = parDoc.Peu(tZ72RangPagines(i));
        }
        for (Text& t : fTexts)
            t.Cur = QTextCursor(t.Doc);
    }

    bool Llegeix(tZ72ErrorLecturaRTF* parError);

private:
    const QByteArray& fIn;
    tZ72DocumentRTF& fDoc;
    qsizetype fPos = 0;
    // States of the groups around the current one, whose state is fE. The outermost group pushes
    // nothing, so an empty stack at a closing brace means the end of the text.
    QList<Estat> fPila;
    Estat fE;
    Text fTexts[7];
    // Characters read under the present state and not yet written. Buida has to run before fE
    // changes, or they would take the new format or destination.
    QString fPendent;
    int fSaltaUc = 0;
    QByteArray fCodiPagina = "1252";
    QHash<int, QString> fFonts;
    QString fNomFont;
    int fFontActual = -1;
    QList<QColor> fColors;
    int fR = 0, fG = 0, fB = 0;
    // Tells an entry with components from an empty one, which becomes an invalid colour and stands
    // for the automatic one.
    bool fColorDefinit = false;
    // Stays in force after \\row until the next \\trowd, so a row that brings no definition of its
    // own takes the previous one.
    QList<Cella> fDefFila;
    Cella fCellaNova;
    // Values 11 to 15 are a paragraph's top, left, bottom, right and whole box. The border words
    // are shared, and this number tells whom they describe; 0 is nobody.
    int fVoraActual = 0;  // 1 top, 2 left, 3 bottom, 4 right: the cell border being described
    // In twips; \\cellx puts it back to 15 for the next cell.
    int fVoraAmplada = 15;
    QList<Camp> fCamps;
    QList<LlistaRTF> fLlistes;     // the list table
    QHash<int, int> fSobreLlistes;  // \\ls number -> list id
    int fSobreLs = 0, fSobreId = 0;
    // The kind of numbering a paragraph of \\ls and \\ilvl shows (0 when the table has no such list).
    int TipusLs(int parLs, int parNivell) const
    {
        // Two steps: the \\ls number gives a list id through the override table, and the id gives
        // the list. The level is held to those the list has, so level 5 of a list with one level
        // takes the kind of level 0.
        const int id = fSobreLlistes.value(parLs, -1);
        for (const LlistaRTF& l : fLlistes)
            if (l.Id == id && !l.Nivells.isEmpty())
                return l.Nivells.value(qBound(0, parNivell, int(l.Nivells.size()) - 1));
        return 0;
    }
    // Picture in the making.
    QByteArray fHex;
    // True when fHex holds raw bytes from a \\bin run instead of hexadecimal digits.
    bool fBinari = false;
    QByteArray fImatgeTipus;
    // The goal sizes are in twips and the scales in per cent; a goal of 0 means that none was
    // given.
    int fPicWGoal = 0, fPicHGoal = 0, fPicW = 0, fPicH = 0, fEscalaX = 100, fEscalaY = 100;
    int fInicGrupEspecial = -1;  // byte where the picture or object group began
    // Size of fPila outside the embedded object's group, -1 when no object is open.
    int fFondariaEspecial = -1;
    tZ72ErrorLecturaRTF fError;

    bool Falla(qsizetype parPos, const QString& parMissatge)
    {
        // A message that is not empty is the mark of failure that Llegeix tests, so an error must
        // always carry one.
        fError.Posicio = parPos;
        fError.Missatge = parMissatge;
        return false;
    }
    // The answer follows the current group: after a change of fE.Text or a restored state it may
    // be another text, so a reference taken before must not be used for what comes after.
    Text& T() { return fTexts[fE.Text]; }
    void Buida();
    void Caracter(QChar parC);
    void AsseguraCella();
    void SurtTaula();
    void AsseguraCellaNiu(int parNivell);
    // Leaves the nested tables deeper than parNivell (1: every one), the cursor after each.
    void SurtNiu(int parNivell = 1);
    void FiCellaNiu();
    void FiFilaNiu();
    QList<Cella> fDefFilaExterior;  // the outer row's definition while a nested row is described
    void FiParagraf();
    void AplicaParagraf();
    void FiCella();
    void FiFila();
    void FusionaCelles();
    bool ParaulaControl(QByteArrayView parParaula, bool parTeParam, int parParam, qsizetype parInici);
    void ObreGrup();
    bool TancaGrup(qsizetype parPos);
    void FiCamp(const Camp& parCamp);
    void FiImatge(qsizetype parFi);
    // Index 0 is the automatic colour and gives an invalid QColor, as does an index outside the
    // table. Callers check isValid before using it.
    QColor Color(int parIndex) const { return parIndex > 0 && parIndex < fColors.size() ? fColors[parIndex] : QColor(); }
};

// Writes the gathered characters where the current destination wants them. It is called before
// anything that changes the state or moves the cursor.
void Lector::Buida()
{
    if (fPendent.isEmpty())
        return;
    if (fE.Desti == dText) {
        // The cursor must be in its cell, or out of the table, before the insertion; tables are
        // opened and left when content arrives, not when the table words are read.
        AsseguraCella();
        QTextCharFormat f = fE.Car;
        T().Cur.insertText(fPendent, f);
    } else if (fE.Desti == dTaulaFonts) {
        fNomFont += fPendent;
    } else if (fE.Desti == dInstruccio && !fCamps.isEmpty()) {
        fCamps.last().Instruccio += fPendent;
    }
    // Cleared for every destination, so text that found no place cannot leak into the next one.
    fPendent.clear();
}

void Lector::Caracter(QChar parC)
{
    if (fSaltaUc > 0) {
        --fSaltaUc;
        return;
    }
    if (fE.Desti == dTaulaFonts && parC == QLatin1Char(';')) {
        // The name may still be waiting in fPendent; without this it would be stored empty and
        // then spill into the next font.
        Buida();
        // A name that comes before any \\f number has no key and is dropped.
        if (fFontActual >= 0)
            fFonts.insert(fFontActual, fNomFont.trimmed());
        fNomFont.clear();
        return;
    }
    if (fE.Desti == dText || fE.Desti == dTaulaFonts || fE.Desti == dInstruccio)
        fPendent += parC;
}

void Lector::SurtTaula()
{
    Text& t = T();
    // A \\pard without \\intbl can come before \\row, so an open row holds the cursor in the
    // table.
    if (!t.Taula || t.DinsFila)
        return;
    t.Cur = t.Taula->lastCursorPosition();
    // Qt keeps a block after each table, and writing goes on there.
    t.Cur.movePosition(QTextCursor::NextBlock);
    t.Taula = nullptr;
}

// A table inside a cell: opened at the first paragraph of its depth in the cell (the cell of the
// table one level out), a row added after each nested row's end, a column when a row has more
// cells than the first. A paragraph of a lesser depth closes the deeper tables.
void Lector::AsseguraCellaNiu(int parNivell)
{
    Text& t = T();
    // Depth 2 is the first entry of Nius, so depth n needs n - 1 entries. The limit also bounds
    // the recursion below.
    const int nivell = qBound(2, parNivell, kNivellsTaulaRTF);
    SurtNiu(nivell);
    if (t.Nius.size() < nivell - 1) {
        // The cell this table stands in.
        if (nivell == 2) {
            // With a depth of 2 or more AsseguraCella would call straight back here, so the depth
            // is lowered to 1 while it opens the outer cell and then restored.
            const int itap = fE.Itap;
            fE.Itap = 1;
            AsseguraCella();
            fE.Itap = itap;
        } else {
            // Opens the levels from the outside in; on return the cursor stands in the cell where
            // this table goes.
            AsseguraCellaNiu(nivell - 1);
        }
        QTextTableFormat tf;
        tf.setBorder(0);
        tf.setCellPadding(2);
        tf.setCellSpacing(0);
        tf.setBorderCollapse(true);
        Text::Niu n;
        // The definition of a nested row follows its cells, so the number of columns is not known
        // yet: the table starts with one cell and grows as cells arrive.
        n.Taula = t.Cur.insertTable(1, 1, tf);
        n.DinsFila = true;
        t.Nius << n;
        t.Cur = n.Taula->cellAt(0, 0).firstCursorPosition();
        return;
    }
    Text::Niu& n = t.Nius.last();
    // The next row is added when content for it arrives and not at \\nestrow, so the table does
    // not end with an empty row.
    if (!n.DinsFila) {
        n.Taula->appendRows(1);
        n.Fila = n.Taula->rows() - 1;
        n.Columna = 0;
        n.DinsFila = true;
        t.Cur = n.Taula->cellAt(n.Fila, 0).firstCursorPosition();
    }
    // FiCellaNiu may have left Columna past the last column. With 2 columns and Columna at 2 this
    // adds 2 - 2 + 1 = 1 column.
    if (n.Columna >= n.Taula->columns()) {
        n.Taula->appendColumns(n.Columna - n.Taula->columns() + 1);
        t.Cur = n.Taula->cellAt(n.Fila, n.Columna).firstCursorPosition();
    }
}

void Lector::SurtNiu(int parNivell)
{
    Text& t = T();
    // Leaves parNivell - 1 entries: 1 closes every nested table, 3 keeps those of depths 2 and 3.
    // The innermost goes first, so the cursor climbs one cell at a time.
    while (t.Nius.size() > qMax(0, parNivell - 1)) {
        t.Cur = t.Nius.last().Taula->lastCursorPosition();
        t.Cur.movePosition(QTextCursor::NextBlock);
        t.Nius.removeLast();
    }
}

void Lector::FiCellaNiu()
{
    Buida();
    // Needed also for an empty cell, which has had no text to open it.
    AsseguraCellaNiu(fE.Itap);
    Text& t = T();
    // The mark ends the cell's last paragraph without a \\par, so its format is applied here.
    t.Cur.setBlockFormat(fE.Par);
    Text::Niu& n = t.Nius.last();
    ++n.Columna;
    // After the last column the cursor stays where it is; AsseguraCellaNiu adds a column if
    // another cell follows.
    if (n.Columna < n.Taula->columns())
        t.Cur = n.Taula->cellAt(n.Fila, n.Columna).firstCursorPosition();
}

void Lector::FiFilaNiu()
{
    Text& t = T();
    // The row ends in the table of the paragraph's depth.
    const int nivell = qBound(2, fE.Itap, kNivellsTaulaRTF);
    SurtNiu(nivell);
    // Without an open row at this depth the mark is ignored, so a repeated \\nestrow does nothing.
    if (t.Nius.size() != nivell - 1 || !t.Nius.last().DinsFila)
        return;
    Text::Niu& n = t.Nius.last();
    // The nested row's definition came after its cells: widths and cell formats now.
    const int columnes = int(qMin(fDefFila.size(), qsizetype(n.Taula->columns())));
    // Widths belong to the whole table, so the first row sets them and later rows change just
    // their cell formats.
    if (n.Fila == 0 && columnes > 0) {
        QTextTableFormat tf = n.Taula->format();
        QList<QTextLength> amples;
        int esquerra = 0;
        for (int c = 0; c < columnes; ++c) {
            // At least 60 twips, so an edge that does not advance still gives a column with some
            // width.
            amples << QTextLength(QTextLength::FixedLength, tZ72DocumentRTF::TwipsAUnitats(qMax(60, fDefFila[c].Dreta - esquerra)));
            esquerra = fDefFila[c].Dreta;
        }
        tf.setColumnWidthConstraints(amples);
        n.Taula->setFormat(tf);
    }
    for (int c = 0; c < columnes; ++c)
        n.Taula->cellAt(n.Fila, c).setFormat(fDefFila[c].Format);
    // The table stays in Nius: another paragraph of this depth adds a row to it, and a shallower
    // one closes it.
    n.DinsFila = false;
    t.Cur = n.Taula->cellAt(n.Fila, qMax(0, n.Taula->columns() - 1)).lastCursorPosition();
}

// Puts the cursor where the paragraph's table words say content belongs: a nested cell, out of the
// table, the open row, or a new row. Everything that inserts calls it first, and calling it again
// changes nothing while the state is the same.
void Lector::AsseguraCella()
{
    Text& t = T();
    if (fE.DinsTaula && fE.Itap >= 2) {
        AsseguraCellaNiu(fE.Itap);
        return;
    }
    // Content of depth 0 or 1 ends any table nested in the cell.
    SurtNiu();
    if (!fE.DinsTaula) {
        SurtTaula();
        return;
    }
    if (t.DinsFila) {
        // Text after the row's last defined cell opens one more column.
        if (t.Columna >= t.Taula->columns()) {
            t.Taula->appendColumns(t.Columna - t.Taula->columns() + 1);
            t.Cur = t.Taula->cellAt(t.Fila, t.Columna).firstCursorPosition();
        }
        return;
    }
    // A row without a definition gets a single cell of 2000 twips.
    const QList<Cella> celles = fDefFila.isEmpty() ? QList<Cella>{Cella{2000, {}}} : fDefFila;
    const int columnes = int(celles.size());
    if (!t.Taula) {
        QTextTableFormat tf;
        tf.setBorder(0);
        tf.setCellPadding(2);
        tf.setCellSpacing(0);
        tf.setBorderCollapse(true);
        QList<QTextLength> amples;
        int esquerra = 0;
        // Right edges become widths; the floor of 60 twips covers edges that go backwards.
        for (const Cella& c : celles) {
            amples << QTextLength(QTextLength::FixedLength, tZ72DocumentRTF::TwipsAUnitats(qMax(60, c.Dreta - esquerra)));
            esquerra = c.Dreta;
        }
        tf.setColumnWidthConstraints(amples);
        t.Taula = t.Cur.insertTable(1, columnes, tf);
        t.Fila = 0;
    } else {
        // The table was not left since the last row, so this row joins it. Columns are added when
        // the row has more, never removed, and the widths stay those of the first row.
        t.Taula->appendRows(1);
        if (columnes > t.Taula->columns())
            t.Taula->appendColumns(columnes - t.Taula->columns());
        t.Fila = t.Taula->rows() - 1;
    }
    for (int c = 0; c < columnes && c < t.Taula->columns(); ++c)
        t.Taula->cellAt(t.Fila, c).setFormat(celles[c].Format);
    t.Columna = 0;
    t.DinsFila = true;
    // The row opens with its first cell, and from here FiCella moves the cursor along.
    t.Cur = t.Taula->cellAt(t.Fila, 0).firstCursorPosition();
}

// Gives the current block its final format and its list. RTF lets paragraph words come up to the
// paragraph's end, so this is done when it ends and not when it begins.
void Lector::AplicaParagraf()
{
    Text& t = T();
    QTextBlockFormat f = fE.Par;
    // The list table decides over a kind from \\pn. When it does not know the list, the kind
    // already set stays, or bullets if there is none.
    if (fE.Ls > 0) {
        if (const int tipus = TipusLs(fE.Ls, fE.Nivell))
            fE.Llista = tipus;
        else if (!fE.Llista)
            fE.Llista = 1;
    }
    if (fE.Llista) {
        // The list's own indent is part of the written left indent.
        f.setLeftMargin(qMax(0.0, f.leftMargin() - 24));
        t.Cur.setBlockFormat(f);
        // Kinds go from 1 to 8, so steps of 16 keep the levels apart: decimal (4) at level 2 gives
        // 4 + 32 = 36.
        const int clau = fE.Llista + 16 * qBound(0, fE.Nivell, 8);
        // A reference into the hash: a new key enters as null, and the list made below is stored
        // through it.
        QTextList*& l = t.Llistes[clau];
        // A list goes on just from the paragraph right before. After a plain paragraph, or one of
        // another kind or level, a new list begins.
        if (!l || t.DarreraLlista != clau) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::Style(-fE.Llista));
            lf.setIndent(1 + qBound(0, fE.Nivell, 8));
            l = t.Cur.createList(lf);
        } else {
            l->add(t.Cur.block());
        }
        t.DarreraLlista = clau;
    } else {
        t.Cur.setBlockFormat(f);
        // Makes the next list paragraph start a list of its own.
        t.DarreraLlista = 0;
    }
}

// The order matters: the text goes in, the finished block gets its format, and then the next block
// is opened.
void Lector::FiParagraf()
{
    Buida();
    AsseguraCella();
    AplicaParagraf();
    // A provisional format for the new block: AplicaParagraf sets the final one at its end. fE.Par
    // carries no list, so the new block is outside any list until then.
    T().Cur.insertBlock(fE.Par, fE.Car);
}

void Lector::FiCella()
{
    Buida();
    // \\cell always ends a cell of the outer table, so tables nested in it are finished first.
    SurtNiu();
    // Keeps AsseguraCella from opening a nested table again when the paragraph still carries a
    // deeper \\itap.
    fE.Itap = qMin(fE.Itap, 1);
    // The mark itself proves that there is a table, even when \\intbl was not given.
    fE.DinsTaula = true;
    AsseguraCella();
    Text& t = T();
    t.Cur.setBlockFormat(fE.Par);
    ++t.Columna;
    // After the last cell the cursor waits in it until \\row comes or more content opens another
    // column.
    if (t.Columna < t.Taula->columns())
        t.Cur = t.Taula->cellAt(t.Fila, t.Columna).firstCursorPosition();
}

void Lector::FiFila()
{
    Buida();
    SurtNiu();
    Text& t = T();
    // A \\row without an open row is ignored.
    if (t.Taula && t.DinsFila) {
        t.DinsFila = false;
        // Done at the end of the row, while fDefFila still describes it and its cells have their
        // text.
        FusionaCelles();
        // Still inside the table: the next content decides in AsseguraCella whether to add a row
        // or to leave.
        t.Cur = t.Taula->lastCursorPosition();
    }
}

// Merged cells of the row just ended: across from its first cell, down from the row where the
// merge began (a merge that does not line up with the cells already merged is left out).
void Lector::FusionaCelles()
{
    Text& t = T();
    // Rows can have fewer cells than the table or, without enough text, more; the smaller number
    // keeps both indexes in range.
    const int n = int(qMin(fDefFila.size(), qsizetype(t.Taula->columns())));
    for (int c = 0; c < n; ++c) {
        const Cella& cella = fDefFila[c];
        // The starts of the merges down are brought up to date for the whole row before any cell
        // is merged. A value of 2 leaves the start recorded by an earlier row.
        if (cella.FusioV == 1)
            t.IniciFusioV.insert(c, t.Fila);
        else if (cella.FusioV != 2)
            t.IniciFusioV.remove(c);
    }
    for (int c = 0; c < n; ++c) {
        if (fDefFila[c].FusioH == 2)
            continue;
        int amplada = 1;
        // Counts the cells that join this one: FusioH of 1, 2, 2 gives a width of 3, and the loop
        // then passes over the two joined cells.
        while (c + amplada < n && fDefFila[c + amplada].FusioH == 2)
            ++amplada;
        // A continued merge with no recorded start falls back to this row, so nothing is merged
        // down.
        const int inici = fDefFila[c].FusioV == 2 ? t.IniciFusioV.value(c, t.Fila) : t.Fila;
        if (amplada > 1 || inici < t.Fila) {
            const QTextTableCell primera = t.Taula->cellAt(inici, c);
            // cellAt gives the merged cell that covers a place, so this test holds when the start
            // is that cell's own corner. A merge begun in row 1 covers 2 rows after row 2 and 3
            // after row 3, growing with each row's end.
            if (primera.row() == inici && primera.column() == c)
                t.Taula->mergeCells(inici, c, t.Fila - inici + 1, amplada);
        }
    }
}

void Lector::ObreGrup()
{
    // The waiting text belongs to the state outside the brace.
    Buida();
    fPila.push_back(fE);
    fSaltaUc = 0;
}

void Lector::FiCamp(const Camp& parCamp)
{
    // The field's own text, saved when it opened, and not the one of the current group.
    Text& t = fTexts[parCamp.Text];
    if (parCamp.Inici < 0)
        return;
    const QString ins = parCamp.Instruccio.trimmed();
    // The first word is the kind of field and the next its argument, in quotes when it has spaces:
    // MERGEFIELD "Nom client" gives the order MERGEFIELD and the argument Nom client.
    const int espai = int(ins.indexOf(QLatin1Char(' ')));
    const QString ordre = (espai < 0 ? ins : ins.left(espai)).toUpper();
    QString arg = espai < 0 ? QString() : ins.mid(espai + 1).trimmed();
    if (arg.startsWith(QLatin1Char('"'))) {
        const int fi = int(arg.indexOf(QLatin1Char('"'), 1));
        // Without a closing quote the argument is all that is left.
        arg = fi < 0 ? arg.mid(1) : arg.mid(1, fi - 1);
    } else {
        const int fi = int(arg.indexOf(QLatin1Char(' ')));
        if (fi >= 0)
            arg = arg.left(fi);
    }
    QTextCursor cur(t.Doc);
    cur.setPosition(parCamp.Inici);
    // Selects the result: from where \\fldrslt found the cursor to where writing stands now.
    cur.setPosition(t.Cur.position(), QTextCursor::KeepAnchor);
    QTextCharFormat f;
    int tipus = 0;
    if (ordre == QLatin1String("MERGEFIELD"))
        tipus = tcCampFusio;
    else if (ordre == QLatin1String("PAGE"))
        tipus = tcNumPagina;
    else if (ordre == QLatin1String("FORMCHECKBOX"))
        tipus = tcCasella;
    if (ordre == QLatin1String("HYPERLINK")) {
        // A link with no text has nothing to carry the address, so it leaves no trace.
        if (cur.hasSelection()) {
            f.setAnchor(true);
            f.setAnchorHref(arg);
            cur.mergeCharFormat(f);
        }
        return;
    }
    if (!tipus)
        return;
    if (!cur.hasSelection()) {
        // A field keeps at least one character to exist.
        const QString buit = tipus == tcCasella ? QString(QChar(0x2610)) : tipus == tcNumPagina ? QStringLiteral("1") : QStringLiteral(" ");
        // t.Cur stands at this same place and Qt moves it past the new character, so the text that
        // follows stays outside the field. The selection must then be made again around that
        // character.
        cur.insertText(buit, fE.Car);
        cur.setPosition(parCamp.Inici);
        cur.setPosition(parCamp.Inici + 1, QTextCursor::KeepAnchor);
    }
    f.setProperty(PropCampId, fDoc.SeguentIdCamp());
    f.setProperty(PropCampNom, tipus == tcCampFusio ? arg : ordre);
    f.setProperty(PropCampTipus, tipus);
    // Merged and not set, so the result keeps the fonts and colours it was written with.
    cur.mergeCharFormat(f);
}

// Called once the picture's group has been popped, so cell, text and format are those of the place
// around it.
void Lector::FiImatge(qsizetype parFi)
{
    // Pictures we can show become pictures of the document; others stay as they came.
    QByteArray dades = fBinari ? fHex : QByteArray::fromHex(fHex);
    // The next picture starts again as hexadecimal.
    fBinari = false;
    bool posada = false;
    if ((fImatgeTipus == "png" || fImatgeTipus == "jpeg") && !dades.isEmpty()) {
        QBuffer b(&dades);
        b.open(QIODevice::ReadOnly);
        QImageReader r(&b);
        // The size comes from the image's header, so one with too many pixels is turned away
        // before it is decoded. The product is made in 64 bits because two int sizes can overflow.
        const QSize mida = r.size();
        if (mida.isValid() && mida.width() > 0 && mida.height() > 0 &&
            qint64(mida.width()) * mida.height() <= kRTFPixelsImatgeMaxim) {
            const QImage img = r.read();
            if (!img.isNull()) {
                AsseguraCella();
                const QString nom = fDoc.NomNouImatge();
                T().Doc->addResource(QTextDocument::ImageResource, QUrl(nom), img);
                // The bytes as they came are kept beside the decoded image, under the same name.
                fDoc.Imatges.insert(nom, {dades, fImatgeTipus});
                QTextImageFormat f;
                f.setName(nom);
                // A goal of 3000 twips at 50 per cent gives 1500. Without a goal a pixel counts 15
                // twips, so 200 pixels give 3000.
                int ample = fPicWGoal > 0 ? fPicWGoal * fEscalaX / 100 : img.width() * 15;
                int alt = fPicHGoal > 0 ? fPicHGoal * fEscalaY / 100 : img.height() * 15;
                f.setWidth(tZ72DocumentRTF::TwipsAUnitats(ample));
                f.setHeight(tZ72DocumentRTF::TwipsAUnitats(alt));
                T().Cur.insertImage(f);
                posada = true;
            }
        }
    }
    if (!posada && fInicGrupEspecial >= 0 && (fImatgeTipus == "emf" || fImatgeTipus == "wmf")) {
        // Metafiles are kept as they came and written back unchanged; the document shows a
        // picture drawn from them at the size asked for.
        AsseguraCella();
        // Without a goal the metafile's own size is used, in hundredths of a millimetre: 2540 of
        // them are an inch, 1440 twips. The result is capped at 1,000,000.
        const auto mida = [](qint64 goal, qint64 escala, qint64 propia) {
            return int(qMin<qint64>(1'000'000, goal > 0 ? goal * escala / 100 : propia * 1440 / 2540));
        };
        const int ampleDemanat = mida(fPicWGoal, fEscalaX, fPicW), altDemanat = mida(fPicHGoal, fEscalaY, fPicH);
        const QSize twips = MidaMetafitxerRTF(dades, fImatgeTipus, ampleDemanat, altDemanat);
        const QString nom = fDoc.NomNouImatge();
        T().Doc->addResource(QTextDocument::ImageResource, QUrl(nom), DibuixaMetafitxerRTF(dades, fImatgeTipus, twips));
        QTextImageFormat f;
        f.merge(fE.Car);
        f.setObjectType(QTextFormat::ImageObject);
        f.setName(nom);
        f.setWidth(tZ72DocumentRTF::TwipsAUnitats(twips.width()));
        f.setHeight(tZ72DocumentRTF::TwipsAUnitats(twips.height()));
        // The index is the list's size before the bytes are added below; nothing may be added in
        // between.
        f.setProperty(PropObjecteOpac, int(fDoc.ObjectesOpacs.size()));
        f.setProperty(PropMetafitxer, true);
        // The copy includes both braces, hence the 1: a group from byte 100 to byte 250 is 151
        // bytes.
        fDoc.ObjectesOpacs << fIn.mid(fInicGrupEspecial, parFi - fInicGrupEspecial + 1);
        T().Cur.insertImage(f);
    }
    fHex.clear();
}

bool Lector::TancaGrup(qsizetype parPos)
{
    // The waiting text must be written with the inner state, before it is lost.
    Buida();
    if (fPila.isEmpty())
        return Falla(parPos, QStringLiteral("Llave de cierre sin grupo abierto"));
    // Kept to compare with the state outside: a destination that differs on the two sides of the
    // brace means that its group has just ended.
    const Estat interior = fE;
    fE = fPila.takeLast();
    const int fondaria = int(fPila.size());
    // Groups inside the picture have the same destination on both sides and do not end it.
    if (interior.Desti == dImatge && fE.Desti != dImatge)
        FiImatge(parPos);
    if (interior.Desti == dObjecte && fE.Desti != dObjecte && fFondariaEspecial == fondaria) {
        AsseguraCella();
        // In the text the object is one placeholder character whose format holds the index of its
        // bytes.
        QTextCharFormat f = fE.Car;
        f.setProperty(PropObjecteOpac, int(fDoc.ObjectesOpacs.size()));
        fDoc.ObjectesOpacs << fIn.mid(fInicGrupEspecial, parPos - fInicGrupEspecial + 1);
        T().Cur.insertText(QString(QChar::ObjectReplacementCharacter), f);
        fFondariaEspecial = -1;
    }
    // Checked after the pop, against the size noted when \\field was read.
    if (!fCamps.isEmpty() && fCamps.last().Fondaria == fondaria) {
        const Camp c = fCamps.takeLast();
        FiCamp(c);
    }
    // The nested row's definition took the place of the outer one, which \\cell and \\row of the
    // outer row still need.
    if (interior.PropsNiu && !fE.PropsNiu)
        fDefFila = fDefFilaExterior;
    // The list kind is read inside the \\pn group but belongs to the paragraph around it, so it is
    // carried out by hand.
    if (interior.GrupPn && !fE.GrupPn)
        fE.Llista = interior.Llista;
    fSaltaUc = 0;
    return true;
}

// The shading a paragraph shows: its pattern colour over its background at its intensity.
void AplicaOmbra(QTextBlockFormat& f)
{
    // The words \\cbpat, \\cfpat and \\shading each store their property and call this again, so
    // they can come in any order.
    const QColor fons = f.hasProperty(PropOmbraFons) ? f.colorProperty(PropOmbraFons) : QColor();
    if (!f.hasProperty(PropOmbraPercent) || f.intProperty(PropOmbraPercent) <= 0) {
        if (fons.isValid()) f.setBackground(fons); else f.clearBackground();
        return;
    }
    // A shading without colours is drawn as black over white.
    const QColor patro = f.hasProperty(PropOmbraColor) ? f.colorProperty(PropOmbraColor) : QColor(Qt::black);
    f.setBackground(ColorOmbraRTF(patro, fons.isValid() ? fons : QColor(Qt::white), f.intProperty(PropOmbraPercent)));
}

// Carries out one control word. The order of the tests is part of the meaning: destinations and
// list words come first, then those read inside tables and pictures, and the formats last, so the
// same word can act differently by destination, as \\f does in the font table and in the text.
bool Lector::ParaulaControl(QByteArrayView w, bool parTeParam, int p, qsizetype parInici)
{
    // Destinations first: they change where what follows goes.
    if (w == "fonttbl") { fE.Desti = dTaulaFonts; return true; }
    if (w == "colortbl") { fE.Desti = dTaulaColors; fColors.clear(); return true; }
    if (w == "header" || w == "headerf" || w == "headerr" || w == "footer" || w == "footerf" || w == "footerr") {
        const bool peu = w.startsWith("footer");
        const int rang = (w == "headerf" || w == "footerf") ? trpPrimera
                         : (w == "headerr" || w == "footerr") ? trpSeguents
                                                              : trpTotes;
        fE.Desti = dText;
        fE.Text = (peu ? 4 : 1) + rang;
        // The header starts with a clean paragraph, outside any table or list of the body; the end
        // of its group brings the body's state back.
        fE.Par = QTextBlockFormat();
        fE.DinsTaula = false;
        fE.Llista = 0;
        fE.Ls = 0;
        fE.Nivell = 0;
        return true;
    }
    if (w == "pict") {
        // A picture is read just where text is; inside an instruction, an object or a table of the
        // file it is skipped.
        if (fE.Desti != dText) { fE.Desti = dSalta; return true; }
        fE.Desti = dImatge;
        // Taken as a Windows metafile until a word names another kind.
        fImatgeTipus = "wmf";
        fHex.clear();
        fPicWGoal = fPicHGoal = fPicW = fPicH = 0;
        fEscalaX = fEscalaY = 100;
        // The group began at its brace: find it backwards.
        for (qsizetype i = parInici; i >= 0; --i)
            if (fIn[i] == '{') { fInicGrupEspecial = int(i); break; }
        return true;
    }
    if (w == "object") {
        if (fE.Desti != dText) { fE.Desti = dSalta; return true; }
        fE.Desti = dObjecte;
        // ObreGrup has already pushed this group, so the size outside it is one less.
        fFondariaEspecial = int(fPila.size()) - 1;
        for (qsizetype i = parInici; i >= 0; --i)
            if (fIn[i] == '{') { fInicGrupEspecial = int(i); break; }
        return true;
    }
    if (w == "field") {
        if (fE.Desti == dText) {
            Camp c;
            // If fPila holds 3 states here the field notes 2, and the pop that leaves 2 is its
            // closing brace.
            c.Fondaria = int(fPila.size()) - 1;
            c.Text = fE.Text;
            fCamps << c;
        }
        return true;
    }
    if (w == "fldinst") {
        // An instruction with no field around it has nowhere to go.
        fE.Desti = fCamps.isEmpty() ? dSalta : dInstruccio;
        return true;
    }
    if (w == "fldrslt") {
        if (!fCamps.isEmpty() && fE.Desti == dText) {
            // Opening or leaving a table moves the cursor, so it has to happen before the position
            // is noted.
            AsseguraCella();
            fCamps.last().Inici = T().Cur.position();
            fCamps.last().TeResultat = true;
        }
        return true;
    }
    // The group's text is skipped, but its words still give the list kind: that is why the words
    // below stand before the return for dSalta.
    if (w == "pn") { fE.Desti = dSalta; fE.GrupPn = true; return true; }
    if (w == "pnlvlblt") { fE.Llista = 1; return true; }
    // Bullets win over a numbering kind, whichever comes later.
    if (w == "pnlvlbody" || w == "pndec") { if (fE.Llista != 1) fE.Llista = -QTextListFormat::ListDecimal; return true; }
    if (fE.GrupPn && fE.Llista != 1) {
        if (w == "pnucrm") { fE.Llista = -QTextListFormat::ListUpperRoman; return true; }
        if (w == "pnlcrm") { fE.Llista = -QTextListFormat::ListLowerRoman; return true; }
        if (w == "pnucltr") { fE.Llista = -QTextListFormat::ListUpperAlpha; return true; }
        if (w == "pnlcltr") { fE.Llista = -QTextListFormat::ListLowerAlpha; return true; }
    }
    if (w == "listtable") { fE.Desti = dTaulaLlistes; return true; }
    if (w == "listoverridetable") { fE.Desti = dSobreLlistes; return true; }
    // Groups inside the list table inherit this destination, so its words are recognised at any
    // depth; the last list and its last level are the ones being described.
    if (fE.Desti == dTaulaLlistes) {
        if (w == "list") fLlistes << LlistaRTF();
        else if (fLlistes.isEmpty()) return true;
        else if (w == "listlevel" && fLlistes.last().Nivells.size() < 9) fLlistes.last().Nivells << -QTextListFormat::ListDecimal;
        else if ((w == "levelnfc" || w == "levelnfcn") && !fLlistes.last().Nivells.isEmpty()) fLlistes.last().Nivells.last() = TipusLlistaNfc(p);
        else if (w == "listid") fLlistes.last().Id = p;
        else if (w == "leveltext" || w == "levelnumbers" || w == "listname") fE.Desti = dSalta;
        return true;
    }
    if (fE.Desti == dSobreLlistes) {
        // The pair is stored when \\ls arrives, with the id read before it in the same entry.
        if (w == "listoverride") { fSobreLs = 0; fSobreId = 0; }
        else if (w == "listid") fSobreId = p;
        else if (w == "ls") { fSobreLs = p; fSobreLlistes.insert(fSobreLs, fSobreId); }
        return true;
    }
    if (EsDestiSaltatRTF(w)) { fE.Desti = dSalta; return true; }
    if (fE.Desti == dSalta || fE.Desti == dObjecte)
        return true;

    // The limits on sizes and scales keep the product in FiImatge within an int: 1,000,000 by 1000
    // is 10^9.
    if (fE.Desti == dImatge) {
        if (w == "pngblip") fImatgeTipus = "png";
        else if (w == "jpegblip") fImatgeTipus = "jpeg";
        else if (w == "emfblip") fImatgeTipus = "emf";
        else if (w == "wmetafile") fImatgeTipus = "wmf";
        else if (w == "dibitmap" || w == "wbitmap") fImatgeTipus = "dib";
        else if (w == "picw") fPicW = qBound(0, p, 1'000'000);
        else if (w == "pich") fPicH = qBound(0, p, 1'000'000);
        else if (w == "picwgoal") fPicWGoal = qBound(0, p, 1'000'000);
        else if (w == "pichgoal") fPicHGoal = qBound(0, p, 1'000'000);
        else if (w == "picscalex") fEscalaX = qBound(1, p, 1000);
        else if (w == "picscaley") fEscalaY = qBound(1, p, 1000);
        return true;
    }
    if (fE.Desti == dTaulaColors) {
        // The components wait here until the semicolon, which Llegeix handles, closes the entry.
        if (w == "red") { fR = p; fColorDefinit = true; }
        else if (w == "green") { fG = p; fColorDefinit = true; }
        else if (w == "blue") { fB = p; fColorDefinit = true; }
        return true;
    }
    if (fE.Desti == dTaulaFonts) {
        // In the font table \\f begins an entry; in the text, further down, it chooses one.
        if (w == "f") { fFontActual = p; fNomFont.clear(); }
        return true;
    }

    // Document and page.
    if (w == "ansicpg") { fCodiPagina = QByteArray::number(p); return true; }
    if (w == "paperw") { if (p > 0) fDoc.Pagina.Amplada = p; return true; }
    if (w == "paperh") { if (p > 0) fDoc.Pagina.Alcada = p; return true; }
    if (w == "margl") { fDoc.Pagina.MargeEsquerre = qMax(0, p); return true; }
    if (w == "margr") { fDoc.Pagina.MargeDret = qMax(0, p); return true; }
    if (w == "margt") { fDoc.Pagina.MargeSuperior = qMax(0, p); return true; }
    if (w == "margb") { fDoc.Pagina.MargeInferior = qMax(0, p); return true; }
    if (w == "landscape" || w == "lndscpsxn") { fDoc.Pagina.Apaisada = true; return true; }
    if (w == "titlepg") { fDoc.PrimeraPropia = true; return true; }
    if (w == "uc") { fE.Uc = qBound(0, p, 10); return true; }

    // Characters.
    if (w == "par" || w == "sect") { if (fE.Desti == dText) FiParagraf(); return true; }
    if (w == "line") { Caracter(QChar::LineSeparator); return true; }
    if (w == "tab") { Caracter(QLatin1Char('\t')); return true; }
    if (w == "emdash") { Caracter(QChar(0x2014)); return true; }
    if (w == "endash") { Caracter(QChar(0x2013)); return true; }
    if (w == "bullet") { Caracter(QChar(0x2022)); return true; }
    if (w == "lquote") { Caracter(QChar(0x2018)); return true; }
    if (w == "rquote") { Caracter(QChar(0x2019)); return true; }
    if (w == "ldblquote") { Caracter(QChar(0x201C)); return true; }
    if (w == "rdblquote") { Caracter(QChar(0x201D)); return true; }
    if (w == "u") {
        // The parameter is a signed 16-bit number: -4000 stands for 61536.
        int codi = p < 0 ? p + 65536 : p;
        Caracter(QChar(char16_t(codi & 0xFFFF)));
        // Set after the character itself, which Caracter would otherwise count as one to drop.
        fSaltaUc = fE.Uc;
        return true;
    }

    // Character formats.
    const bool on = !parTeParam || p != 0;
    if (w == "plain") {
        fE.Car = QTextCharFormat();
        return true;
    }
    if (w == "b") { fE.Car.setFontWeight(on ? QFont::Bold : QFont::Normal); return true; }
    if (w == "i") { fE.Car.setFontItalic(on); return true; }
    if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw") { fE.Car.setFontUnderline(on); return true; }
    if (w == "ulnone") { fE.Car.setFontUnderline(false); return true; }
    if (w == "strike") { fE.Car.setFontStrikeOut(on); return true; }
    // The size is in half points, so \\fs24 is 12 points.
    if (w == "fs") { if (p > 0) fE.Car.setFontPointSize(qBound(1, p, 3276) / 2.0); return true; }
    if (w == "f") {
        // A number missing from the font table leaves the font as it was.
        if (fFonts.contains(p))
            fE.Car.setFontFamilies({fFonts.value(p)});
        return true;
    }
    if (w == "cf") {
        const QColor c = Color(p);
        if (c.isValid()) fE.Car.setForeground(c); else fE.Car.clearForeground();
        return true;
    }
    if (w == "cb" || w == "highlight" || w == "chcbpat") {
        const QColor c = Color(p);
        if (c.isValid()) fE.Car.setBackground(c); else fE.Car.clearBackground();
        return true;
    }
    if (w == "super") { fE.Car.setVerticalAlignment(QTextCharFormat::AlignSuperScript); return true; }
    if (w == "sub") { fE.Car.setVerticalAlignment(QTextCharFormat::AlignSubScript); return true; }
    if (w == "nosupersub") { fE.Car.setVerticalAlignment(QTextCharFormat::AlignNormal); return true; }

    // Paragraph formats.
    if (w == "pard") {
        // Resets the paragraph, its table depth and its list. The character format stays, and so
        // does a row already open, which is kept in the text and not in the state.
        fE.Par = QTextBlockFormat();
        fVoraActual = 0;
        fE.DinsTaula = false;
        fE.Itap = 0;
        fE.Llista = 0;
        fE.Ls = 0;
        fE.Nivell = 0;
        return true;
    }
    if (w == "ql") { fE.Par.setAlignment(Qt::AlignLeft); return true; }
    if (w == "qr") { fE.Par.setAlignment(Qt::AlignRight); return true; }
    if (w == "qc") { fE.Par.setAlignment(Qt::AlignHCenter); return true; }
    if (w == "qj") { fE.Par.setAlignment(Qt::AlignJustify); return true; }
    if (w == "li") { fE.Par.setLeftMargin(tZ72DocumentRTF::TwipsAUnitats(p)); return true; }
    if (w == "ri") { fE.Par.setRightMargin(tZ72DocumentRTF::TwipsAUnitats(p)); return true; }
    if (w == "fi") { fE.Par.setTextIndent(tZ72DocumentRTF::TwipsAUnitats(p)); return true; }
    if (w == "sb") { fE.Par.setTopMargin(tZ72DocumentRTF::TwipsAUnitats(p)); return true; }
    if (w == "sa") { fE.Par.setBottomMargin(tZ72DocumentRTF::TwipsAUnitats(p)); return true; }
    if (w == "sl") {
        // A single line is 240 twips, so \\sl360 gives 150 per cent; the result is held between 50
        // and 500.
        if (p > 0)
            fE.Par.setLineHeight(qBound(50, p * 100 / 240, 500), QTextBlockFormat::ProportionalHeight);
        return true;
    }
    if (w == "cbpat") {
        const QColor c = Color(p);
        if (c.isValid()) fE.Par.setProperty(PropOmbraFons, c);
        AplicaOmbra(fE.Par);
        return true;
    }
    if (w == "cfpat") {
        const QColor c = Color(p);
        if (c.isValid()) fE.Par.setProperty(PropOmbraColor, c);
        AplicaOmbra(fE.Par);
        return true;
    }
    if (w == "shading") {
        // In hundredths of a per cent: 10000 is the full pattern colour.
        fE.Par.setProperty(PropOmbraPercent, qBound(0, p, 10000));
        AplicaOmbra(fE.Par);
        return true;
    }
    // Paragraph borders: the side (or the whole box), then its kind, width, spacing and colour.
    if (w == "brdrt") { fVoraActual = 11; return true; }
    if (w == "brdrl") { fVoraActual = 12; return true; }
    if (w == "brdrb") { fVoraActual = 13; return true; }
    if (w == "brdrr") { fVoraActual = 14; return true; }
    if (w == "box") { fVoraActual = 15; return true; }
    // Must stay ahead of the cell borders below, which use the same words: with a paragraph side
    // chosen, they are dealt with here.
    if (fVoraActual >= 11 && fVoraActual <= 15) {
        static const int costats[] = {cvDalt, cvEsquerra, cvBaix, cvDreta, cvDalt | cvEsquerra | cvBaix | cvDreta};
        auto& f = fE.Par;
        if (w == "brdrs" || w == "brdrth" || w == "brdrdb" || w == "brdrdot" || w == "brdrdash" || w == "brdrsh") {
            // Sides add up one by one, while kind, width, spacing and colour are single values for
            // the whole paragraph.
            f.setProperty(PropVoraCostats, f.intProperty(PropVoraCostats) | costats[fVoraActual - 11]);
            f.setProperty(PropVoraTipus, w == "brdrdb" ? tvDoble : (w == "brdrdot" || w == "brdrdash") ? tvPuntejat : tvSimple);
            // The usual width is set when none has been given, so it does not overwrite an earlier
            // \\brdrw.
            if (!f.hasProperty(PropVoraAmplada))
                f.setProperty(PropVoraAmplada, 15);
            return true;
        }
        if (w == "brdrnone") {
            f.setProperty(PropVoraCostats, f.intProperty(PropVoraCostats) & ~costats[fVoraActual - 11]);
            return true;
        }
        if (w == "brdrw") { f.setProperty(PropVoraAmplada, qBound(1, p, 255)); return true; }
        if (w == "brsp") { f.setProperty(PropVoraEspai, qBound(0, p, 1440)); return true; }
        if (w == "brdrcf") {
            const QColor c = Color(p);
            if (c.isValid()) f.setProperty(PropVoraColor, c);
            return true;
        }
    }
    if (w == "pagebb") { fE.Par.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore); return true; }
    if (w == "page") {
        if (fE.Desti == dText) {
            FiParagraf();
            QTextBlockFormat f = fE.Par;
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            T().Cur.setBlockFormat(f);
        }
        return true;
    }
    if (w == "ls") { fE.Ls = qMax(0, p); return true; }
    if (w == "ilvl") { fE.Nivell = qBound(0, p, 8); return true; }

    // Tables.
    if (w == "trowd") { fDefFila.clear(); fCellaNova = Cella(); fVoraActual = 0; return true; }
    if (w == "intbl") { fE.DinsTaula = true; return true; }
    if (w == "cell") { if (fE.Desti == dText) FiCella(); return true; }
    if (w == "row") { if (fE.Desti == dText) FiFila(); return true; }
    if (w == "itap") { fE.Itap = qBound(0, p, kNivellsTaulaRTF); if (fE.Itap >= 1) fE.DinsTaula = true; return true; }
    // The mark itself means a nested table, so the depth is raised to 2 when \\itap gave less.
    if (w == "nestcell") { if (fE.Desti == dText) { fE.DinsTaula = true; fE.Itap = qMax(2, fE.Itap); FiCellaNiu(); } return true; }
    if (w == "nestrow") { if (fE.Desti == dText) FiFilaNiu(); return true; }
    if (w == "nesttableprops") {
        fE.PropsNiu = true;
        // Saved before the \\trowd in this group clears it; TancaGrup puts it back.
        fDefFilaExterior = fDefFila;
        // \\nestrow comes inside this group and acts only where text is written.
        fE.Desti = dText;
        return true;
    }
    if (w == "clbrdrt") { fVoraActual = 1; return true; }
    if (w == "clbrdrl") { fVoraActual = 2; return true; }
    if (w == "clbrdrb") { fVoraActual = 3; return true; }
    if (w == "clbrdrr") { fVoraActual = 4; return true; }
    // Goes on to the block below on purpose: in \\brdrs\\brdrw30 the border is first set at 15
    // twips, and the width then sets it again at 30.
    if (w == "brdrw") { fVoraAmplada = qBound(1, p, 255); }
    if (w == "brdrs" || w == "brdrth" || w == "brdrdb" || w == "brdrw" || w == "brdrdot" || w == "brdrdash") {
        // At least one unit, so that a thin border does not vanish.
        const double a = qMax(1.0, tZ72DocumentRTF::TwipsAUnitats(fVoraAmplada));
        auto& f = fCellaNova.Format;
        switch (fVoraActual) {
        case 1: f.setTopBorder(a); f.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid); break;
        case 2: f.setLeftBorder(a); f.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid); break;
        case 3: f.setBottomBorder(a); f.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid); break;
        case 4: f.setRightBorder(a); f.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid); break;
        default: break;
        }
        return true;
    }
    if (w == "brdrnone") { return true; }
    if (w == "clmgf") { fCellaNova.FusioH = 1; return true; }
    if (w == "clmrg") { fCellaNova.FusioH = 2; return true; }
    if (w == "clvmgf") { fCellaNova.FusioV = 1; return true; }
    if (w == "clvmrg") { fCellaNova.FusioV = 2; return true; }
    if (w == "clcbpat") {
        const QColor c = Color(p);
        if (c.isValid()) fCellaNova.Format.setBackground(c);
        return true;
    }
    if (w == "cellx") {
        // \\cellx ends the cell's description, so the borders, merges and shading before it are
        // stored with it, and the next cell starts afresh.
        fCellaNova.Dreta = p;
        fDefFila << fCellaNova;
        fCellaNova = Cella();
        fVoraActual = 0;
        fVoraAmplada = 15;
        return true;
    }
    return true;  // unknown words are ignored
}

// The main loop. It returns false with the place and reason in parError, which may be null; what
// was written before the error stays in the document.
bool Lector::Llegeix(tZ72ErrorLecturaRTF* parError)
{
    const qsizetype n = fIn.size();
    // The stream must begin with a group and the RTF keyword.
    qsizetype inici = 0;
    while (inici < n && (fIn[inici] == ' ' || fIn[inici] == '\r' || fIn[inici] == '\n' || fIn[inici] == '\t'))
        ++inici;
    if (!fIn.mid(inici, 5).startsWith("{\\rtf")) {
        Falla(inici, QStringLiteral("No es un texto RTF"));
        if (parError)
            *parError = fError;
        return false;
    }
    // The outermost group sets obert and pushes no state, so fPila counts just the groups inside
    // it.
    bool obert = false, acabat = false;
    fPos = inici;
    while (fPos < n && !acabat) {
        const char c = fIn[fPos];
        if (c == '{') {
            // Counts the outermost group and the one about to open besides those on the stack.
            if (obert && fPila.size() + 1 >= kRTFFondariaMaxima) {
                Falla(fPos, QStringLiteral("Demasiados grupos anidados"));
                break;
            }
            if (obert)
                ObreGrup();
            obert = true;
            ++fPos;
            // "{\*\word": an optional destination; unknown ones are skipped.
            if (fPos + 1 < n && fIn[fPos] == '\\' && fIn[fPos + 1] == '*') {
                if (!EsDestiOpcionalConegutRTF(fIn.constData(), n, fPos) && fE.Desti != dObjecte)
                    fE.Desti = dSalta;
                // Steps over the mark, so the word after it is read like any other.
                fPos += 2;
            }
            continue;
        }
        if (c == '}') {
            // This brace closes the outermost group: reading stops, and bytes after it are
            // ignored.
            if (fPila.isEmpty()) {
                Buida();
                if (fE.Desti == dText) {
                    // The empty paragraph that ends the text is no item of a list.
                    if (T().Cur.block().length() <= 1)
                        fE.Llista = fE.Ls = 0;
                    // The last paragraph may have no \\par, so it gets its format here.
                    AplicaParagraf();
                }
                acabat = true;
                ++fPos;
                break;
            }
            if (!TancaGrup(fPos))
                break;
            ++fPos;
            continue;
        }
        if (c == '\\') {
            const qsizetype iniciParaula = fPos;
            ++fPos;
            if (fPos >= n)
                break;
            const char d = fIn[fPos];
            if (std::isalpha(static_cast<unsigned char>(d))) {
                tRTFParaulaControl w;
                if (!LlegeixParaulaControlRTF(fIn.constData(), n, fPos, w)) {
                    Falla(iniciParaula, QStringLiteral("Parámetro numérico fuera de rango"));
                    break;
                }
                const QByteArrayView paraula = w.Nom;
                const bool teParam = w.TeParam;
                const int p = w.Param;
                // Handled here and not in ParaulaControl, because the bytes may hold braces and
                // backslashes that must not be read as RTF.
                if (paraula == "bin") {
                    // Binary data: exactly p bytes follow, which must be there.
                    if (p < 0 || p > n - fPos || p > kRTFDadesImatgeMaxim) {
                        Falla(iniciParaula, QStringLiteral("Longitud de datos binarios incorrecta"));
                        break;
                    }
                    if (fE.Desti == dImatge) {
                        // The raw bytes replace any digits gathered before.
                        fHex = fIn.mid(fPos, p);
                        fBinari = true;
                    }
                    // Skipped whatever the destination, so the data of an object or an unknown
                    // group cannot upset the count of braces.
                    fPos += p;
                    continue;
                }
                // The order counts: the text before the word is written under the old state, and
                // then the word changes it.
                fSaltaUc = 0;
                Buida();
                ParaulaControl(paraula, teParam, p, iniciParaula);
                continue;
            }
            // Control symbols.
            ++fPos;
            switch (d) {
            case '\'': {
                if (fPos + 2 > n) {
                    Falla(iniciParaula, QStringLiteral("Carácter hexadecimal incompleto"));
                    fPos = n;
                    // Leaves just the switch; the test for a message after it is what ends the
                    // loop.
                    break;
                }
                bool ok = false;
                const int v = fIn.mid(fPos, 2).toInt(&ok, 16);
                // Both bytes are consumed even when they are not hexadecimal, and then give no
                // character.
                fPos += 2;
                if (ok)
                    Caracter(CaracterCodiPagina(fCodiPagina, quint8(v)));
                break;
            }
            case '\\': case '{': case '}': Caracter(QLatin1Char(d)); break;
            case '~': Caracter(QChar::Nbsp); break;
            case '-': break;  // optional hyphen
            case '_': Caracter(QChar(0x2011)); break;
            // A backslash before a line break is another way to write \\par.
            case '\r': case '\n': if (fE.Desti == dText) FiParagraf(); break;
            case '*': break;
            default: break;
            }
            if (!fError.Missatge.isEmpty())
                break;
            continue;
        }
        ++fPos;
        // Bare line breaks are just the layout of the file and carry no text.
        if (c == '\r' || c == '\n')
            continue;
        if (fE.Desti == dImatge) {
            if (std::isxdigit(static_cast<unsigned char>(c))) {
                // Two digits make a byte, so the limit in digits is twice the one in bytes.
                if (fHex.size() >= 2 * kRTFDadesImatgeMaxim) {
                    Falla(fPos - 1, QStringLiteral("Imagen demasiado grande"));
                    break;
                }
                fHex += c;
            }
            continue;
        }
        if (fE.Desti == dTaulaColors) {
            if (c == ';') {
                // An entry with no components stays invalid, so \\red255; gives red and a lone
                // semicolon the automatic colour.
                fColors << (fColorDefinit ? QColor(qBound(0, fR, 255), qBound(0, fG, 255), qBound(0, fB, 255)) : QColor());
                fR = fG = fB = 0;
                fColorDefinit = false;
            }
            continue;
        }
        if (c == '\t') {
            Caracter(QLatin1Char('\t'));
            continue;
        }
        // Taken as unsigned, so that bytes from 128 up reach the code page as 128 to 255 and not
        // as negative numbers.
        Caracter(CaracterCodiPagina(fCodiPagina, quint8(c)));
    }
    // The end came before the last brace; an error found earlier keeps its own place and message.
    if (fError.Missatge.isEmpty() && !acabat)
        Falla(n, QStringLiteral("El texto RTF termina con grupos sin cerrar"));
    if (!fError.Missatge.isEmpty()) {
        if (parError)
            *parError = fError;
        return false;
    }
    return true;
}

}  // namespace

bool tZ72DocumentRTF::LlegeixRTF(const QByteArray& parRTF, tZ72ErrorLecturaRTF* parError)
{
    // Reads into a new document, so a failed read leaves this one as it was.
    tZ72DocumentRTF nou;
    Lector l(parRTF, nou);
    if (!l.Llegeix(parError))
        return false;
    // What this document held goes with the temporary, which is not emptied first.
    PrenSenseBuidar(nou);
    return true;
}

bool tZ72DocumentRTF::LlegeixRTFEnSerie(const QByteArray& parRTF)
{
    NetejaCanviats();
    // Reads straight into this document, without a temporary: on failure it keeps what was read up
    // to the error, and the caller learns only that it failed.
    Lector l(parRTF, *this);
    return l.Llegeix(nullptr);
}
