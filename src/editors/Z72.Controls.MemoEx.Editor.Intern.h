#pragma once
// Small text helpers the memo editor's source files share.

#include <QString>

namespace MemoExIntern {


// Ends a command without the final caret placement.
struct EComplete {};

inline QString spaces(int n) { return n > 0 ? QString(n, u' ') : QString(); }

inline int leadingBlanks(const QString& s)
{
    int n = 0;
    while (n < s.size() && s.at(n) == u' ')
        ++n;
    return n;
}

inline QString trimRightBlanks(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

inline QString trimBlanks(const QString& s)
{
    const QString r = trimRightBlanks(s);
    return r.mid(leadingBlanks(r));
}

inline bool separadorBaix(int code)
{
    switch (code) {
    case 0: case 10: case 13: case 32: case 37: case 58: case 59: case 61: case 91: case 92: case 93:
    case 123: case 125:
        return true;
    default:
        return code >= 40 && code <= 47;
    }
}


}  // namespace MemoExIntern
