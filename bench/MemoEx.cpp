/*
 * Times the memo editor's load, paste, typing and undo, without showing a window. The benchmarks
 * that need a long text share the one built by longText, and each fills a Memo and adds up only
 * the stretch it wants with its own clock. The total then goes to putFloor, which must be called
 * after the loop, when the iteration count is final. The "ms" counter is therefore the figure to
 * compare, as the benchmark's own time also holds the setup done inside the loop.
 */
#include "Z72.Controls.MemoEx.Editor.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <chrono>

// The memo editor's text store and undo over a long text: loading 2 MB of 30,000 paragraphs
// wrapped at 80 columns, pasting 100 KB into it and undoing the paste, typing 1,000 characters
// at its end, undoing 50,000 typed characters in one step. Beside each figure its floor, measured
// in the same run: splitting the same text into lines with QString (floor_ms, and x_floor the
// figure over it).
namespace {

// Built once, on the first call; later calls return the same text. The lengths follow from p
// alone, so every run measures the same input.
QString longText()
{
    static const QString text = [] {
        QString t;
        t.reserve(2'100'000);
        const QString words = QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod ");
        for (int p = 0; p < 30'000; ++p) {
            const int len = 40 + (p * 37) % 60;  // 40 to 99 characters, mean about 70
            QString para;
            // The word list has 70 characters, so one or two copies are enough: paragraph 1 is 77
            // long and is cut from 140.
            while (para.size() < len)
                para += words;
            t += para.left(len);
            t += QLatin1String("\r\n");
        }
        return t;
    }();
    return text;
}

double splitMs(const QString& text)
{
    const auto t0 = std::chrono::steady_clock::now();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    benchmark::DoNotOptimize(lines.size());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Splits the text given by the caller, so the floor belongs to that benchmark's own input. Five
// loads taking 500 ms in total give ms 100, and over a floor of 20 ms x_floor is 5.
void putFloor(benchmark::State& state, double totalMs, const QString& text)
{
    const double ms = totalMs / double(state.iterations());
    const double floor = splitMs(text);
    state.counters["ms"] = ms;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? ms / floor : 0;
}

struct Memo : TCustomMemoExEditor {
    Memo() { SetVisibleCounts(80, 30); }
};

void BM_Load2MB(benchmark::State& state)
{
    const QString text = longText();
    double total = 0;
    for (auto _ : state) {
        Memo m;
        const auto t0 = std::chrono::steady_clock::now();
        m.SetPlainText(text);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(m.LinesEx().GetParaLineCount());
    }
    putFloor(state, total, text);
}

void BM_Paste100KBAndUndo(benchmark::State& state)
{
    const QString text = longText();
    const QString paste = text.left(100 * 1024);
    Memo m;
    m.SetPlainText(text);
    double total = 0;
    for (auto _ : state) {
        // The caret is put back each time, so every round pastes at the same place.
        m.MoveCaret(5, 15'000);
        const auto t0 = std::chrono::steady_clock::now();
        m.InsertTextAtCurrentPos(paste);
        m.Undo();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // One check after the loop is enough, because all rounds work on the same memo and a faulty
    // undo would carry over.
    if (m.PlainText() != text)
        state.SkipWithError("the undo did not bring the text back");
    putFloor(state, total, text);
}

void BM_Type1000AtTheEnd(benchmark::State& state)
{
    const QString text = longText();
    double total = 0;
    for (auto _ : state) {
        Memo m;
        m.SetPlainText(text);
        m.Command(mcTextEnd);
        const auto t0 = std::chrono::steady_clock::now();
        // Every seventh character is a space, so the typing forms words of six letters.
        for (int i = 0; i < 1000; ++i)
            m.Command(i % 7 == 6 ? u' ' : char16_t(u'a' + i % 26));
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    putFloor(state, total, text);
}

// 50,000 typed characters as the typing leaves them: one insert record each, one run.
void BM_Undo50000Records(benchmark::State& state)
{
    const QString typed(50'000, u'x');
    double total = 0;
    for (auto _ : state) {
        Memo m;
        // Without wrapping the text is a single line, so the caret column and the text offset of
        // record i are both i.
        m.SetWordWrap(false);
        m.SetPlainText(typed);
        for (int i = 0; i < 50'000; ++i) {
            TUndo u;
            u.Kind = TUndoKind::Insert;
            u.FCaretX = i;
            u.FText = QStringLiteral("x");
            u.FOffset = i;
            m.UndoBuffer().Add(u);
        }
        const auto t0 = std::chrono::steady_clock::now();
        m.Undo();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // Emptied, the memo still reads back as one line break, not as an empty string.
        if (m.PlainText() != QStringLiteral("\r\n"))
            state.SkipWithError("the undo did not take back the whole run");
    }
    putFloor(state, total, typed);
}

}  // namespace

BENCHMARK(BM_Load2MB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Paste100KBAndUndo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Type1000AtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Undo50000Records)->Unit(benchmark::kMillisecond)->Iterations(5);
