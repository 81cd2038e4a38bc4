/*
 * Stores the text as paragraphs cut into display rows and converts between rows, paragraph columns
 * and plain text offsets. An edit changes a paragraph's strings, wrapParagraph cuts them again,
 * recountFrom renews the first row numbers where needed, and notifyChanged tells the editor unless
 * FUpdateLock is held. Two sums must hold between operations: FParaLinesCount is the total of all
 * FCount, and each FPreCount is the total of the FCount before it. The row lookups depend on both.
 */
#include "Z72.Controls.MemoEx.Text.h"

#include "Z72.Controls.MemoEx.Editor.h"

namespace {

// Cuts a row longer than w: after its last blank within w characters (its first character is
// not looked at), or after w characters.
int cutAtSpace(const QString& row, int w)
{
    // The blank stays at the end of the upper row, so joining the rows gives the paragraph back
    // unchanged. "ab cd ef" with w = 5 is cut at 3, into "ab " and "cd ef". The result is at least
    // 1 for w >= 1, which lets the wrapping loop end.
    for (int i = w - 1; i >= 1; --i)
        if (row.at(i) == u' ')
            return i + 1;
    return w;
}

}  // namespace

// An index out of range gives an empty string here, whereas GetParagraph throws.
QString TMemoExStrings::Strings(int index) const
{
    if (index < 0 || index >= Count())
        return QString();
    return FList[size_t(index)].FStrings.join(QString());
}

const TParagraph& TMemoExStrings::GetParagraph(int index) const
{
    if (index < 0 || index >= Count())
        throw EMemoExListError();
    return FList[size_t(index)];
}

// Silent while FUpdateLock is above zero; whoever holds the lock must see to the notification
// afterwards.
void TMemoExStrings::notifyChanged()
{
    if (FMemoEx->FUpdateLock == 0)
        FMemoEx->NotifyTextReplaced();
}

// Joins the paragraph's rows and cuts them afresh, keeping the row total right. On entry FCount
// must already be part of FParaLinesCount, since it is subtracted first. FPreCount is left at 0,
// so the caller has to restore it or run recountFrom.
void TMemoExStrings::wrapParagraph(int index)
{
    invalidaOffsets(index);
    TParagraph& p = FList[size_t(index)];
    // Read before the reset below, because the alternating wrap depends on the paragraph's first
    // row number.
    const int base = p.FPreCount;
    FParaLinesCount -= p.FCount;
    p.FChanged = true;
    p.FAttrs.clear();
    p.FPreCount = 0;
    if (p.FStrings.size() > 1)
        p.FStrings = QStringList{p.FStrings.join(QString())};
    // A paragraph has at least one row, even when empty; ParaToCaret takes the last row without
    // checking.
    if (p.FStrings.isEmpty())
        p.FStrings.append(QString());
    if (FMemoEx->FWordWrap) {
        const int w = std::max(1, FMemoEx->FRealRightMargin);
        // Appending the rest makes the list grow, and the next pass cuts that rest in turn. With w
        // = 4, "abcdefghij" becomes "abcd", "efgh", "ij" and FCount is 3.
        for (int i = 0; i < p.FStrings.size(); ++i) {
            const QString row = p.FStrings.at(i);
            if (row.size() <= w)
                continue;
            // In the alternating mode rows with an even number are cut exactly at the column, odd
            // ones after a blank.
            const bool byColumn = FMemoEx->WordWrapAlternat && (base + i) % 2 == 0;
            const int cut = byColumn ? w : cutAtSpace(row, w);
            p.FStrings[i] = row.left(cut);
            p.FStrings.append(row.mid(cut));
        }
    }
    p.FCount = int(p.FStrings.size());
    FParaLinesCount += p.FCount;
}

// Re-wraps a paragraph, keeping its first row when its row count did not change.
void TMemoExStrings::rewrapKeeping(int index)
{
    // wrapParagraph zeroes FPreCount, so it is saved first. With the same number of rows the later
    // paragraphs have not moved, and the walk over the rest of the list is spared.
    TParagraph& p = FList[size_t(index)];
    const int pre = p.FPreCount;
    const int count = p.FCount;
    wrapParagraph(index);
    if (p.FCount == count)
        p.FPreCount = pre;
    else
        recountFrom(index);
}

// Renews FPreCount from index to the end, trusting the entry before index. Row counts 1, 3, 2 give
// first rows 0, 1, 4.
void TMemoExStrings::recountFrom(int index)
{
    if (FList.empty())
        return;
    if (index <= 0) {
        FList[0].FPreCount = 0;
        index = 1;
    }
    for (size_t i = size_t(index); i < FList.size(); ++i)
        FList[i].FPreCount = FList[i - 1].FPreCount + FList[i - 1].FCount;
}

// With wrapped paragraphs this is a binary search on FPreCount, so the first rows must be up to
// date. For first rows 0, 1, 4, row 3 is paragraph 1, its row 2. A row outside the text gives -1
// there; when each paragraph has one row, a row past the end is clamped to the last paragraph
// instead.
void TMemoExStrings::LineToPara(int row, int& para, int& rowInPara) const
{
    if (FMemoEx->FWordWrap && FParaLinesCount != Count()) {
        int lo = 0, hi = Count() - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const TParagraph& p = FList[size_t(mid)];
            if (p.FPreCount + p.FCount - 1 < row)
                lo = mid + 1;
            else if (row < p.FPreCount)
                hi = mid - 1;
            else {
                para = mid;
                rowInPara = row - p.FPreCount;
                return;
            }
        }
        para = -1;
        rowInPara = -1;
        return;
    }
    para = row > Count() - 1 ? Count() - 1 : row;
    rowInPara = 0;
}

QString TMemoExStrings::GetParaString(int index) const
{
    if (FMemoEx->FWordWrap && FParaLinesCount != Count()) {
        int p, r;
        LineToPara(index, p, r);
        if (p < 0)
            return QString();
        return FList[size_t(p)].FStrings.at(r);
    }
    return Strings(index);
}

// The offset is the length of the paragraph's rows above this one, that is, the column in paraText
// where the row begins.
void TMemoExStrings::LineInfo(int row, int& para, int& offset, QString& paraText) const
{
    if (row < 0 || row >= FParaLinesCount)
        throw EMemoExListError();
    int r;
    LineToPara(row, para, r);
    if (para < 0)
        throw EMemoExListError();
    const TParagraph& p = FList[size_t(para)];
    offset = 0;
    for (int i = 0; i < r; ++i)
        offset += int(p.FStrings.at(i).size());
    paraText = p.FStrings.join(QString());
}

// Adds the lengths of the rows above to x. With rows "abcd" and "ef", column 1 of the second row
// is paragraph column 5. x is not limited to the row, so a caret beyond the row's end keeps its
// distance.
void TMemoExStrings::CaretToPara(int x, int y, int& paraX, int& paraY) const
{
    if (y < 0 || y >= FParaLinesCount)
        throw EMemoExListError();
    int r;
    LineToPara(y, paraY, r);
    if (paraY < 0)
        throw EMemoExListError();
    const TParagraph& p = FList[size_t(paraY)];
    paraX = x;
    for (int i = 0; i < r; ++i)
        paraX += int(p.FStrings.at(i).size());
}

// Walks the rows from paraY on until their summed length reaches paraX. A column on a cut belongs
// to the upper row: with "abcd" and "ef", 4 is the end of the first row and 5 is column 1 of the
// second.
void TMemoExStrings::ParaToCaret(int paraY, int paraX, int& x, int& y) const
{
    if (paraY < 0 || FList.empty()) {
        x = 0;
        y = 0;
        return;
    }
    if (paraY >= Count())
        paraY = Count() - 1;
    int t = 0;
    for (int pi = paraY; pi < Count(); ++pi) {
        const TParagraph& p = FList[size_t(pi)];
        for (int r = 0; r < p.FCount; ++r) {
            const int len = int(p.FStrings.at(r).size());
            t += len;
            if (t >= paraX) {
                y = p.FPreCount + r;
                x = paraX - (t - len);
                return;
            }
        }
    }
    // Beyond the whole text: the end of the last display row.
    const TParagraph& last = FList.back();
    y = last.FPreCount + last.FCount - 1;
    x = int(last.FStrings.last().size());
}

// Length of the first n paragraphs in the plain text, each with its CR LF: "ab" and "cde" give 4
// and 9. Only ends from fOffsetsValids on are computed, so repeated calls on unchanged text cost
// nothing more.
int TMemoExStrings::ParaTextOffset(int n) const
{
    n = std::min(n, Count());
    if (n <= 0)
        return 0;
    if (fFinsOffset.size() != FList.size())
        fFinsOffset.resize(FList.size());
    for (int i = fOffsetsValids; i < n; ++i) {
        int sum = i > 0 ? fFinsOffset[size_t(i - 1)] : 0;
        for (const QString& s : FList[size_t(i)].FStrings)
            sum += int(s.size());
        fFinsOffset[size_t(i)] = sum + 2;
    }
    fOffsetsValids = std::max(fOffsetsValids, n);
    return fFinsOffset[size_t(n - 1)];
}

void TMemoExStrings::insertParagraph(int index, const QString& text)
{
    invalidaOffsets(index);
    FList.insert(FList.begin() + index, TParagraph{});
    TParagraph& p = FList[size_t(index)];
    // Counted as one row beforehand, because wrapParagraph subtracts FCount before adding the real
    // number.
    p.FCount = 1;
    ++FParaLinesCount;
    const QString row = FMemoEx->ExpandTabs(text);
    p.FStrings.append(row);
    FMemoEx->CheckLineWidth(row);
    wrapParagraph(index);
    recountFrom(index);
    notifyChanged();
    notifyChanged();
}

// Adds a paragraph for each line and returns the index of the first. A run of CR and LF is one
// break, so "a\n\nb" adds two paragraphs, whereas assignLines would make three.
int TMemoExStrings::insertLines(int index, const QString& s)
{
    if (s.isEmpty()) {
        insertParagraph(index, QString());
        return index;
    }
    int at = index;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        qsizetype j = i;
        while (j < n && s.at(j) != u'\r' && s.at(j) != u'\n')
            ++j;
        insertParagraph(at++, s.mid(i, j - i));
        while (j < n && (s.at(j) == u'\r' || s.at(j) == u'\n'))
            ++j;
        i = j;
    }
    return index;
}

int TMemoExStrings::Add(const QString& s)
{
    return insertLines(Count(), s);
}

void TMemoExStrings::Insert(int index, const QString& s)
{
    // An index equal to Count() is allowed and appends.
    if (index < 0 || index > Count())
        throw EMemoExListError();
    insertLines(index, s);
}

void TMemoExStrings::Put(int index, const QString& s)
{
    if (index < 0 || index >= Count())
        throw EMemoExListError();
    FMemoEx->CheckLineWidth(s);
    FList[size_t(index)].FStrings = QStringList{s};
    rewrapKeeping(index);
    notifyChanged();
}

// Replaces one display row, then the whole paragraph is joined and cut again. Text can flow into
// neighbouring rows, so the row may afterwards hold something other than s.
void TMemoExStrings::PutParaString(int index, const QString& s)
{
    if (!FMemoEx->FWordWrap) {
        Put(index, s);
        return;
    }
    int para, r;
    if (index < 0 || index >= FParaLinesCount)
        throw EMemoExListError();
    LineToPara(index, para, r);
    if (para < 0)
        throw EMemoExListError();
    FMemoEx->CheckLineWidth(s);
    TParagraph& p = FList[size_t(para)];
    p.FStrings[r] = s;
    rewrapKeeping(para);
    notifyChanged();
}

void TMemoExStrings::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EMemoExListError();
    // Has to come before the erase, while the paragraph's row count can still be read.
    FParaLinesCount -= FList[size_t(index)].FCount;
    invalidaOffsets(index);
    FList.erase(FList.begin() + index);
    if (index < Count())
        recountFrom(index);
    notifyChanged();
}

void TMemoExStrings::Clear()
{
    if (FList.empty())
        return;
    invalidaOffsets(0);
    FList.clear();
    FList.shrink_to_fit();
    FParaLinesCount = 0;
    notifyChanged();
}

// The last paragraph gets its CR LF too, which keeps the length equal to ParaTextOffset(Count()).
QString TMemoExStrings::Text() const
{
    QString r;
    qsizetype n = 0;
    for (const TParagraph& p : FList)
        for (const QString& s : p.FStrings)
            n += s.size();
    r.reserve(n + 2 * qsizetype(FList.size()));
    for (const TParagraph& p : FList) {
        for (const QString& s : p.FStrings)
            r += s;
        r += QLatin1String("\r\n");
    }
    return r;
}

// Clears the store and adds one paragraph per line, cutting at CR LF, lone CR and lone LF and
// keeping empty lines; a final break adds nothing.
void TMemoExStrings::assignLines(const QString& value)
{
    invalidaOffsets(0);
    FList.clear();
    FParaLinesCount = 0;
    const qsizetype n = value.size();
    qsizetype i = 0;
    std::vector<QString> lines;
    while (i < n) {
        qsizetype j = i;
        while (j < n && value.at(j) != u'\r' && value.at(j) != u'\n')
            ++j;
        lines.push_back(value.mid(i, j - i));
        // CR LF is taken as a pair; otherwise "a\r\nb" would get an empty paragraph in the middle.
        if (j < n && value.at(j) == u'\r' && j + 1 < n && value.at(j + 1) == u'\n')
            j += 2;
        else if (j < n)
            ++j;
        i = j;
    }
    FList.resize(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        TParagraph& p = FList[k];
        p.FStrings.append(lines[k]);
        p.FCount = 1;
        ++FParaLinesCount;
        FMemoEx->CheckLineWidth(lines[k]);
        wrapParagraph(int(k));
    }
    recountFrom(0);
}

// Replaces the text without a notification and leaves caret and undo list alone. TUndoBuffer needs
// this, since SetTextStr may clear the very list it is working through.
void TMemoExStrings::SetInternalText(const QString& value)
{
    ++FMemoEx->FUpdateLock;
    assignLines(FMemoEx->ExpandTabs(value));
    --FMemoEx->FUpdateLock;
}

void TMemoExStrings::SetTextStr(const QString& value)
{
    SetInternalText(value);
    if (FMemoEx->FUpdateLock == 0) {
        // Undo records hold offsets into the replaced text, so they cannot outlive it.
        FMemoEx->ClearUndo();
        FMemoEx->NotifyTextReplaced();
        // Makes the stored caret differ from 0, 0 even if it was there already.
        FMemoEx->FCaretX = -1;
        FMemoEx->FCaretY = -1;
        FMemoEx->MoveCaret(0, 0);
    }
}

void TMemoExStrings::SetInternal(int index, const QString& value)
{
    ++FMemoEx->FUpdateLock;
    // Put throws on a bad index; the lock must still come down, or later notifications would stay
    // suppressed.
    try {
        Put(index, value);
    } catch (...) {
        --FMemoEx->FUpdateLock;
        throw;
    }
    --FMemoEx->FUpdateLock;
}

void TMemoExStrings::SetInternalParaStr(int index, const QString& value)
{
    ++FMemoEx->FUpdateLock;
    try {
        PutParaString(index, value);
    } catch (...) {
        --FMemoEx->FUpdateLock;
        throw;
    }
    --FMemoEx->FUpdateLock;
}

void TMemoExStrings::BeginUpdate()
{
    ++FMemoEx->FUpdateLock;
}

// Calls nest: only the one that brings the lock to zero gets a notification through.
void TMemoExStrings::EndUpdate()
{
    if (FMemoEx->FUpdateLock > 0)
        --FMemoEx->FUpdateLock;
    notifyChanged();
}

void TMemoExStrings::WrapAll()
{
    for (int i = 0; i < Count(); ++i)
        wrapParagraph(i);
    // Runs once after the loop, as each wrapParagraph has left its paragraph's first row at 0.
    recountFrom(0);
    notifyChanged();
}

void TMemoExStrings::InvalidateAttrs()
{
    for (TParagraph& p : FList)
        p.FChanged = true;
}

// Makes the caret position exist by adding empty paragraphs, then blanks. With two rows and the
// caret at column 5 of row 3, it adds two paragraphs and five blanks. The additions are recorded
// as ReLine, which lets Undo remove them together with the edit that follows.
void TMemoExStrings::PadToCaret()
{
    ++FMemoEx->FUpdateLock;
    const int cx = FMemoEx->FCaretX;
    const int cy = FMemoEx->FCaretY;
    // Column where the first break is added; the later breaks follow empty rows and start at 0.
    int x0 = FParaLinesCount > 0 ? int(GetParaString(FParaLinesCount - 1).size()) : cx;
    while (FParaLinesCount - 1 < cy) {
        if (FParaLinesCount > 0)
            FMemoEx->undoPush(FMemoEx->textRecord(TUndoKind::ReLine, x0, FParaLinesCount - 1,
                                                  QStringLiteral("\r\n")));
        Add(QString());
        x0 = 0;
    }
    if (cy >= 0) {
        const QString row = GetParaString(cy);
        const int n = cx - int(row.size());
        if (n > 0) {
            const QString blanks(n, u' ');
            FMemoEx->undoPush(FMemoEx->textRecord(TUndoKind::ReLine, int(row.size()), cy, blanks));
            PutParaString(cy, row + blanks);
        }
    }
    --FMemoEx->FUpdateLock;
}
