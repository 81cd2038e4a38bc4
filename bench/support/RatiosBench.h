#pragma once
// The console report of a benchmark that prints ratios to its floor: besides the usual lines it
// keeps each run's real time (in the run's unit) by the label the run set.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatiosBench : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                temps[r.report_label] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> temps;
};
