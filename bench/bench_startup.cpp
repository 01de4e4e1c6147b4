// Start-up of the window with the favourites, to its first paint: again and
// again in this process, and as a fresh process that also reports its peak
// memory (the high-water mark never goes down, so one process per size).
#include "benchmarks.h"
#include "support.h"

#include "platform/fonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QProcess>
#include <QTextStream>
#include <QTranslator>
#include <cstring>

namespace lantrove::bench {

namespace {

constexpr const char *kChildOption = "--start-window=";

void startupInProcess(benchmark::State &state)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(count);
    bool engine = false;
    for (auto _ : state) {
        auto window = std::make_unique<Window>(folder.location());
        showAndWaitForFirstPaint(*window->form);
        state.PauseTiming();
        engine = engine || webEngineCreated(*window->form);
        window.reset();
        state.ResumeTiming();
    }
    state.counters["web_engine"] = engine;
    if (engine)
        state.SkipWithError("start-up made the web engine");
}

struct ChildReport {
    double shownSeconds = 0; // from the process's start to the first paint
    double peakMB = 0;
    double baseMB = 0; // before the window was made
    bool engine = true;
};

ChildReport runChild(const QString &folder)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1StringView(kChildOption) + folder});
    ChildReport report;
    // The first line comes right after the first paint; the rest after it.
    if (!child.waitForReadyRead(120'000))
        throw std::runtime_error("start-up child gave no answer");
    report.shownSeconds = timer.nsecsElapsed() / 1e9;
    child.waitForFinished(120'000);
    const QStringList words = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');
    for (const QString &word : words) {
        const QString key = word.section(u'=', 0, 0).trimmed();
        const double value = word.section(u'=', 1).toDouble();
        if (key == QLatin1StringView("peak_kb"))
            report.peakMB = value / 1024;
        else if (key == QLatin1StringView("base_kb"))
            report.baseMB = value / 1024;
        else if (key == QLatin1StringView("engine"))
            report.engine = value != 0;
    }
    if (child.exitCode() != 0 || report.peakMB <= 0)
        throw std::runtime_error("start-up child failed");
    return report;
}

void startupFreshProcess(benchmark::State &state)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(count);
    ChildReport report;
    for (auto _ : state) {
        report = runChild(folder.path());
        state.SetIterationTime(report.shownSeconds);
    }
    state.counters["peak_MB"] = report.peakMB;
    state.counters["base_MB"] = report.baseMB;
    state.counters["web_engine"] = report.engine;
    if (report.engine)
        state.SkipWithError("start-up made the web engine");
}

} // namespace

// As the program's own entry does it, then the window on the given folder.
int runStartupChild(int argc, char **argv)
{
    QString folder;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kChildOption, std::strlen(kChildOption)) == 0)
            folder = QString::fromLocal8Bit(argv[i] + std::strlen(kChildOption));
    }
    if (folder.isEmpty())
        return -1;
    QApplication app(argc, argv);
    QTranslator qtFrench;
    if (qtFrench.load(QStringLiteral("qtbase_fr"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtFrench);
    installFontSubstitutes();
    const qint64 base = peakResidentBytes();
    Window window(ProgramLocation::inFolder(folder));
    showAndWaitForFirstPaint(*window.form);
    QTextStream out(stdout);
    out << "shown " << Qt::flush;
    out << "peak_kb=" << peakResidentBytes() / 1024 << " base_kb=" << base / 1024
        << " engine=" << int(webEngineCreated(*window.form)) << Qt::endl;
    return 0;
}

void registerStartupBenchmarks()
{
    atSizes(benchmark::RegisterBenchmark("startup_in_process", startupInProcess));
    atSizes(benchmark::RegisterBenchmark("startup_fresh_process", startupFreshProcess),
            Clock::Manual)
        ->Iterations(3);
}

} // namespace lantrove::bench
