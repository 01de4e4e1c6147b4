// Runs the benchmarks and prints one table: each figure at each size, with
// the bound it must keep where there is one.
#include "benchmarks.h"
#include "support.h"

#include "platform/fonts.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <malloc.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lantrove::bench {

benchmark::internal::Benchmark *atSizes(benchmark::internal::Benchmark *b, Clock clock)
{
    return once(b, clock)->Arg(kSmall)->Arg(kMedium)->Arg(kLarge)->ArgName("n");
}

benchmark::internal::Benchmark *once(benchmark::internal::Benchmark *b, Clock clock)
{
    b->Unit(benchmark::kMillisecond);
    return clock == Clock::Manual ? b->UseManualTime() : b->UseRealTime();
}

namespace {

struct Figure {
    const char *family;
    const char *label;
};

constexpr Figure kFigures[] = {
    {"startup_in_process", "start-up to first paint, in process"},
    {"startup_fresh_process", "start-up to first paint, new process"},
    {"favorites_parse_memory", "favourites: parse, from memory"},
    {"favorites_parse", "favourites: read + parse, alone"},
    {"favorites_load_into_lists", "favourites: load into the 10 lists"},
    {"favorites_format_memory", "favourites: format, to memory"},
    {"favorites_write", "favourites: format + write, alone"},
    {"favorites_save_from_lists", "favourites: save, untouched file"},
    {"favorites_save_changed_from_lists", "favourites: save, file changed: merge"},
    {"settings_read", "settings file: read"},
    {"settings_write", "settings file: write"},
    {"page_build_and_write", "categories page: build + write"},
    {"page_convert_and_save_in_window", "categories page: Convertir + Enregistrer"},
    {"bookmarks_build_and_write", "bookmark file: build + write"},
    {"bookmarks_export_in_window", "bookmark file: Exporter pour un navigateur"},
    {"bookmarks_named_export_in_window", "bookmark file: the same, every one named"},
    {"sorted_insertion", "sorted list: insert one address"},
    {"sort_switch_on", "sort option on, 10 lists full"},
    {"capture_links", "capture all links of a page"},
    {"find_keystroke", "find box: one keystroke, all lists"},
    {"find_after_list_change", "find box: a list changed while open"},
    {"capture_chromium_click_to_address", "Chromium: click to address (2.5 s write)"},
    {"capture_chromium_page_shown_a_while", "Chromium: click to address, page shown a while"},
    {"capture_firefox_click_to_address", "Firefox: click to address"},
    {"capture_chromium_crafted_1GB", "Chromium: crafted 1 GB session refused"},
};

// A bound on one figure at one size: a time, a rate or a memory size.
struct Target {
    std::string text;
    std::function<bool(const benchmark::BenchmarkReporter::Run &)> kept;
};

double seconds(const benchmark::BenchmarkReporter::Run &run)
{
    return run.real_accumulated_time / double(run.iterations);
}

double counter(const benchmark::BenchmarkReporter::Run &run, const char *name)
{
    const auto found = run.counters.find(name);
    return found == run.counters.end() ? NAN : double(found->second);
}

Target under(double limit)
{
    char text[32];
    std::snprintf(text, sizeof text, "< %g s", limit);
    return {text, [limit](const auto &run) { return seconds(run) < limit; }};
}

Target atLeastMBps(double limit)
{
    char text[32];
    std::snprintf(text, sizeof text, ">= %g MB/s", limit);
    return {text, [limit](const auto &run) {
                return counter(run, "bytes_per_second") / 1e6 >= limit;
            }};
}

std::map<std::string, Target> targets()
{
    std::map<std::string, Target> t;
    for (const char *size : {"/n:100000", "/n:1000000"}) {
        t[std::string("favorites_parse") + size] = atLeastMBps(300);
        t[std::string("favorites_write") + size] = atLeastMBps(300);
    }
    // Nobody touched the file: written, neither read again nor copied.
    const Target save = under(0.15);
    t["favorites_save_from_lists/n:1000000"] = {
        "< 0.15 s, < 16 MB added", [save](const auto &run) {
            return save.kept(run) && counter(run, "peak_MB") < 16;
        }};
    t["startup_in_process/n:100000"] = under(0.5);
    t["page_build_and_write/n:100000"] = under(0.2);
    t["page_convert_and_save_in_window/n:100000"] = under(0.2);
    t["capture_links/links:10000"] = under(0.5);
    t["find_keystroke/n:100000"] = under(0.016);
    t["find_keystroke/n:1000000"] = under(0.016);
    t["bookmarks_export_in_window/n:1000000"] = under(0.4);
    t["sort_switch_on/n:1000000"] = under(0.3);
    // The browser's own write delay, then the reading.
    t["capture_chromium_click_to_address"] = under(3.0);
    // Written after the window's last change: nothing to wait for.
    t["capture_chromium_page_shown_a_while"] = under(0.3);
    t["capture_firefox_click_to_address/since_store:0"] = under(0.5);
    t["capture_firefox_click_to_address/since_store:1"] = under(0.5);
    t["capture_chromium_crafted_1GB"] = under(3.0);
    Target startup = under(0.5);
    t["startup_fresh_process/n:100000"] = {
        "< 0.5 s, < 120 MB, no engine", [startup](const auto &run) {
            return startup.kept(run) && counter(run, "peak_MB") < 120 &&
                   counter(run, "web_engine") == 0;
        }};
    return t;
}

std::string formatTime(double s)
{
    char text[32];
    if (s < 1e-3)
        std::snprintf(text, sizeof text, "%.3g us", s * 1e6);
    else if (s < 1)
        std::snprintf(text, sizeof text, "%.3g ms", s * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3g s", s);
    return text;
}

std::string formatNumber(double value, const char *format)
{
    if (std::isnan(value))
        return "";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Collects every run and prints the table once all are done; a line on
// stderr as each ends shows progress.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context &context) override
    {
        const benchmark::CPUInfo &cpu = context.cpu_info;
        std::snprintf(machine_, sizeof machine_, "%d CPUs at %.0f MHz, load average %.2f; Qt %s",
                      cpu.num_cpus, cpu.cycles_per_second / 1e6,
                      cpu.load_avg.empty() ? 0.0 : cpu.load_avg.front(), qVersion());
        return true;
    }

    // Of repeated runs, the table shows the median; a run that failed shows
    // as failed whatever the others did.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        const Run *failed = nullptr;
        const Run *shown = nullptr;
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                std::fprintf(stderr, "  %s: %s\n", run.benchmark_name().c_str(),
                             run.error_occurred ? run.error_message.c_str()
                                                : formatTime(seconds(run)).c_str());
                if (run.error_occurred && !failed)
                    failed = &run;
                if (run.repetitions <= 1)
                    shown = &run;
            } else if (run.aggregate_name == "median") {
                shown = &run;
            }
        }
        if (failed)
            runs_.push_back(*failed);
        else if (shown)
            runs_.push_back(*shown);
    }

    void Finalize() override
    {
        const auto bounds = targets();
        std::printf("\nMachine: %s\n", machine_);
        std::printf("\n%-42s %9s %10s %9s %12s %8s  %-30s\n", "figure", "size", "time", "MB/s",
                    "addresses/s", "peak MB", "target");
        std::printf("%s\n", std::string(126, '-').c_str());
        int missed = 0;
        for (const Run &run : runs_) {
            const std::string &family = run.run_name.function_name;
            const std::string &args = run.run_name.args;
            const std::string name = args.empty() ? family : family + "/" + args;
            std::string label = family;
            for (const Figure &figure : kFigures) {
                if (family == figure.family)
                    label = figure.label;
            }
            const std::string size = args.substr(args.find(':') + 1);
            std::string verdict;
            if (run.error_occurred) {
                verdict = "FAILED: " + run.error_message;
                ++missed;
            } else if (const auto bound = bounds.find(name); bound != bounds.end()) {
                const bool kept = bound->second.kept(run);
                verdict = bound->second.text + (kept ? "  ok" : "  MISSED");
                missed += kept ? 0 : 1;
            }
            std::printf("%-42s %9s %10s %9s %12s %8s  %s\n", label.c_str(), size.c_str(),
                        formatTime(seconds(run)).c_str(),
                        formatNumber(counter(run, "bytes_per_second") / 1e6, "%.0f").c_str(),
                        formatNumber(counter(run, "items_per_second"), "%.3g").c_str(),
                        formatNumber(counter(run, "peak_MB"), "%.0f").c_str(), verdict.c_str());
        }
        std::printf("\n%s\n", missed == 0 ? "All targets kept."
                                          : (std::to_string(missed) + " target(s) missed.").c_str());
        missed_ = missed;
    }

    int missed() const { return missed_; }

private:
    std::vector<Run> runs_;
    int missed_ = 0;
    char machine_[160] = {};
};

} // namespace

} // namespace lantrove::bench

int main(int argc, char **argv)
{
    using namespace lantrove::bench;
    if (const int code = runStartupChild(argc, argv); code >= 0)
        return code;

    // Memory freed by one iteration stays in the process for the next, so that
    // in-process figures do not depend on when the allocator gives pages back;
    // the cost of fresh memory shows in the start-up of a new process.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Three runs of each figure unless told otherwise: other work on a shared
    // machine (a build, a disk flush) then moves the median less.
    std::vector<char *> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=3";
    if (std::none_of(argv, argv + argc, [](const char *argument) {
            return std::strncmp(argument, "--benchmark_repetitions", 23) == 0;
        }))
        arguments.push_back(repetitions);
    argc = int(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    QApplication app(argc, argv);
    lantrove::installFontSubstitutes();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Start-up first, before any benchmark has made the web engine.
    registerStartupBenchmarks();
    registerFileBenchmarks();
    registerListBenchmarks();
    registerExportBenchmarks();
    registerCaptureBenchmarks();
    registerSearchBenchmarks();
    registerCaptureSourceBenchmarks();
    TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return table.missed() == 0 ? 0 : 1;
}
