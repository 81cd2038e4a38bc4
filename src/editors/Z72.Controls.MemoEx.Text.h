#pragma once
#include "Z72.Util.Exception.h"
#include "Z72.Util.System.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <functional>
#include <vector>

class TCustomMemoExEditor;

// Errors of the memo editor: a list index that does not exist, a bad setting, a refused redo.
class EMemoExError : public Exception {
public:
    using Exception::Exception;
};
class EMemoExListError : public EMemoExError {
public:
    EMemoExListError() : EMemoExError(QStringLiteral("Lista fuera de índice")) {}
};
class EInvalidRightMarginValue : public EMemoExError {
public:
    EInvalidRightMarginValue() : EMemoExError(QStringLiteral("Invalid right margin value")) {}
};

// Font style bits of a character attribute.
enum TMemoExFontStyle : int { mfsBold = 1, mfsItalic = 2, mfsUnderline = 4, mfsStrikeOut = 8 };

// How one character is painted: text and background colour, style and a tag for the owner.
struct TLineAttr {
    TColor FC = 0;
    TColor BC = 0;
    int Style = 0;
    quint8 ex_style = 0;
    bool operator==(const TLineAttr&) const = default;
};
using TLineAttrs = QVector<TLineAttr>;
using TSelAttrs = QVector<bool>;

// One paragraph of the memo: the display rows it is cut into and its painting attributes.
struct TParagraph {
    bool FChanged = false;
    int FPreCount = 0;  // first display row
    int FCount = 0;     // display rows
    QStringList FStrings;
    TLineAttrs FAttrs;
};

// The memo's paragraph store: paragraphs as the user separated them, each cut into display rows
// no longer than the wrap column while word wrap is on. Rows and columns are what the editor
// shows and moves over; the plain text (every paragraph followed by CR LF) is what windows keep.
class TMemoExStrings {
public:
    explicit TMemoExStrings(TCustomMemoExEditor* memo) : FMemoEx(memo) {}

    // Paragraph interface.
    int Count() const { return int(FList.size()); }
    QString Strings(int index) const;
    void Put(int index, const QString& s);
    int Add(const QString& s);
    void Insert(int index, const QString& s);
    void Delete(int index);
    void Clear();
    QString Text() const;
    void SetTextStr(const QString& value);
    void BeginUpdate();
    void EndUpdate();

    // Display rows.
    int GetParaLineCount() const { return FParaLinesCount; }
    QString GetParaString(int index) const;
    void PutParaString(int index, const QString& s);
    const TParagraph& GetParagraph(int index) const;
    TParagraph& ParagraphRef(int index) { return FList[size_t(index)]; }
    void SetInternal(int index, const QString& value);
    void SetInternalParaStr(int index, const QString& value);
    void SetInternalText(const QString& value);
    void LineToPara(int row, int& para, int& rowInPara) const;
    void LineInfo(int row, int& para, int& offset, QString& paraText) const;
    void CaretToPara(int x, int y, int& paraX, int& paraY) const;
    void ParaToCaret(int paraY, int paraX, int& x, int& y) const;
    int ParaTextOffset(int n) const;
    void WrapAll();
    void PadToCaret();
    // Marks every paragraph's attributes for recomputation.
    void InvalidateAttrs();

    std::function<void()> OnAfterLoad, OnBeforeSave;
    // Counts the changes of the text (and of its cut into rows); equal counts, equal text.
    quint64 Version() const { return fVersio; }

private:
    void notifyChanged();
    int insertLines(int index, const QString& s);
    void insertParagraph(int index, const QString& text);
    void wrapParagraph(int index);
    void rewrapKeeping(int index);
    void recountFrom(int index);
    void assignLines(const QString& value);

    TCustomMemoExEditor* FMemoEx;
    std::vector<TParagraph> FList;
    // Text offset at which each paragraph ends (its CR LF counted), valid for the first
    // fOffsetsValids paragraphs: a change to a paragraph drops the ends from it on.
    mutable std::vector<int> fFinsOffset;
    mutable int fOffsetsValids = 0;
    // Every change of a paragraph passes here, so it also counts the text's versions.
    void invalidaOffsets(int index)
    {
        ++fVersio;
        fOffsetsValids = std::min(fOffsetsValids, std::max(index, 0));
    }
    quint64 fVersio = 0;
    int FParaLinesCount = 0;
};
