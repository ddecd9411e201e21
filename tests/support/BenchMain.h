#pragma once
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

// The run of a benchmark binary's benchmarks (after its QApplication, if any, exists): the runs
// the flags select, shown as usual; the result is 1 when one of them reported an error
// (SkipWithError), so that the binary fails and scripts/bench says so. The worlds the benchmarks
// share are dropped at its end, while the application and the database connection still exist.
namespace BenchMain {

inline std::vector<std::function<void()>> &droppers()
{
    static std::vector<std::function<void()>> d;
    return d;
}

// The one T of the binary, made on first use, dropped by run() (the last made first).
template <typename T>
T &shared()
{
    static std::unique_ptr<T> w;
    if (!w) {
        w = std::make_unique<T>();
        droppers().push_back([] { w.reset(); });
    }
    return *w;
}

class FailureCounter : public benchmark::ConsoleReporter {
public:
    FailureCounter() : benchmark::ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.error_occurred) {
                ++failures;
                std::fprintf(stderr, "benchmark %s failed: %s\n", r.benchmark_name().c_str(), r.error_message.c_str());
            }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    int failures = 0;
};

inline int run(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FailureCounter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    while (!droppers().empty()) {
        const std::function<void()> drop = droppers().back();
        droppers().pop_back();
        drop();
    }
    return reporter.failures > 0 ? 1 : 0;
}
}
