#pragma once
// The token list of one compile and the tree builder that turns its tokens into one value.
#include "Llistats.Motor.Avaluador.QexParser.h"

#include <initializer_list>

// Reads a whole token as a 32-bit integer literal: optional sign, decimal digits or "0x" and hex digits.
bool ReadIntegerLiteral(const QString& text, qint32& value);
// Reads a whole token as a real literal: digits, optional "." and digits, optional "E" and digits;
// "." is always the decimal separator, whatever the user's locale.
bool ReadRealLiteral(const QString& text, double& value);

// The text of a token. Merging tokens joins their texts without copying them, so that a compile stays linear in
// the formula's length however deeply it nests; the flat text is made only when a message or a name needs it.
class TTokenText {
public:
    TTokenText() = default;
    TTokenText(const QString& text) : FLeaf(text), FSize(text.size()) {}
    static TTokenText Join(std::initializer_list<TTokenText> parts);
    void Append(const TTokenText& other);
    qsizetype Size() const { return FSize; }
    QString Flat() const;
    bool Is(QStringView text) const;
    // Equal to name (upper case) once upper-cased.
    bool IsUpper(const QString& name) const;
    // Equal to name without regard to case.
    bool Matches(const QString& name) const;

private:
    struct Node;
    QString FLeaf;
    std::shared_ptr<Node> FNode;
    qsizetype FSize = 0;
};

// One token: its text and what it stands for (nothing, one value, or a bracket group's values).
struct TToken {
    TTokenText Text;
    TConstant* Value = nullptr;
    bool IsGroup = false;
    std::vector<TConstant*> Group;
    bool HasValue() const { return Value != nullptr || IsGroup; }
};

// The tokens of one compile. Owns the constants and nodes its tokens hold (never the variables).
class TTokenStringList {
public:
    explicit TTokenStringList(const std::vector<std::unique_ptr<TOperatorDefinition>>& operatorDefinitions)
        : FOpereratorDefinitions(operatorDefinitions) {}
    ~TTokenStringList();
    TTokenStringList(const TTokenStringList&) = delete;
    TTokenStringList& operator=(const TTokenStringList&) = delete;

    // Trims the text, drops a leading "+" of a longer text; an empty text is not stored (-1).
    int Add(const QString& text);
    int Count() const { return FLive; }
    // The text of a token as added (before the tree is built).
    QString Strings(int index) const { return FTokens[size_t(index)].Text.Flat(); }

    // The formula's one value; the caller owns it unless it is a variable.
    TConstant* BuildExpression(TFunctionStringList& functions, const TNamedList<TCustomValue*>& variables,
                               TSpecialImplementorList* specialImplementorList);
    // Reduces the tokens first..last to one token holding the range's values; last follows the merges.
    void ReduceRange(int first, int& last);

private:
    void AssignValues(TFunctionStringList& functions, const TNamedList<TCustomValue*>& variables);
    void ReduceGroups();
    void ApplyCall(int group);
    bool ApplyFamily(int index, int& last, const std::vector<std::pair<TFunctionClass*, TExpressionClass>>& candidates,
                     bool special);
    bool ApplyOperator(int index, int first, int& last, const TOperatorDefinition& definition);
    // The tokens stay where they were added and are linked in order, so that removing one costs the same
    // wherever it stands; the first token is never removed.
    int Next(int index) const { return FNext[size_t(index)]; }
    int Prev(int index) const { return FPrev[size_t(index)]; }
    void Unlink(int index);
    // Removes the tokens after index up to and including through.
    void RemoveAfter(int index, int through);
    static void Release(TConstant* value);

    const std::vector<std::unique_ptr<TOperatorDefinition>>& FOpereratorDefinitions;
    TSpecialImplementorList* FSpecialImplementorList = nullptr;
    std::vector<TToken> FTokens;
    std::vector<int> FNext;
    std::vector<int> FPrev;
    int FLive = 0;
    std::vector<TExpression*> FCalls;  // the function nodes named in the formula
};
