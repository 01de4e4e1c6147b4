// The three files: the favourites file read and written alone and through the
// window's ten lists, and the settings file.
#include "benchmarks.h"
#include "support.h"

#include "app/addresslistview.h"
#include "storage/favoritesfile.h"
#include "storage/inifile.h"
#include "storage/linefile.h"
#include "storage/settings.h"
#include "storage/wholefile.h"

#include <QIODevice>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>

namespace lantrove::bench {

namespace {

void setRates(benchmark::State &state, qint64 bytes, qint64 addresses)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * addresses);
}

// A device that takes every byte and keeps none: the formatting alone.
class Discard : public QIODevice {
protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override { return length; }
};

// The parse of the file's bytes already in memory: the code's own speed.
void favoritesParseFromMemory(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray &bytes = favoritesFile(count);
    parseFavorites(bytes); // a first pass maps the memory the next ones reuse
    for (auto _ : state) {
        auto parsed = std::make_unique<CategoryAddresses>(parseFavorites(bytes));
        state.PauseTiming();
        parsed.reset();
        state.ResumeTiming();
    }
    setRates(state, bytes.size(), count);
}

void favoritesFormatToMemory(benchmark::State &state)
{
    const int count = int(state.range(0));
    const CategoryAddresses &categories = favorites(count);
    Discard discard;
    discard.open(QIODevice::WriteOnly);
    for (auto _ : state) {
        LineWriter writer(discard);
        writeFavorites(writer, categories);
        writer.flush();
    }
    setRates(state, favoritesFile(count).size(), count);
}

// What start-up does with the file before any list sees it.
void favoritesParse(benchmark::State &state)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(count);
    const QString path = folder.file(kFavoritesFileName);
    readFavoritesFile(path); // a first pass maps the memory the next ones reuse
    for (auto _ : state) {
        auto parsed = std::make_unique<CategoryAddresses>(readFavoritesFile(path));
        // Freeing the addresses is the lists' business, later.
        state.PauseTiming();
        parsed.reset();
        state.ResumeTiming();
    }
    setRates(state, favoritesFile(count).size(), count);
}

// What close does with the lists' contents: format and replace the file.
void favoritesWrite(benchmark::State &state)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(count);
    const QString path = folder.file(kFavoritesFileName);
    const CategoryAddresses &categories = favorites(count);
    for (auto _ : state)
        writeFavoritesFile(path, categories);
    setRates(state, favoritesFile(count).size(), count);
}

// Start-up's first step, into the ten lists of a shown window.
void favoritesLoadIntoWindow(benchmark::State &state)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(count);
    Window window(folder.location());
    showAndWaitForFirstPaint(*window.form);
    for (auto _ : state) {
        state.PauseTiming();
        for (int row = 0; row < int(kCategoryCount); ++row)
            window.form->categoryList(row)->addresses().clear();
        state.ResumeTiming();
        window.form->ChargerFavoris();
    }
    setRates(state, favoritesFile(count).size(), count);
}

// Runs the window's save of the favourites once an iteration, after
// prepare() (not timed); the peak is the most memory one save added.
template <typename Prepare>
void saveMeasuringPeak(benchmark::State &state, TForm1 &form, Prepare prepare)
{
    qint64 added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        PeakGrowth growth;
        growth.start();
        state.ResumeTiming();
        form.SauverFavoris();
        state.PauseTiming();
        added = std::max(added, growth.stop());
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = double(added) / (1024 * 1024);
}

// Close's first step, from the ten lists of a shown window, on a file that
// nobody touched during the run.
void favoritesSaveFromWindow(benchmark::State &state)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(count);
    Window window(folder.location());
    showAndWaitForFirstPaint(*window.form);
    saveMeasuringPeak(state, *window.form, [] {});
    setRates(state, favoritesFile(count).size(), count);
}

// The same on a file another program changed during the run: read again
// and merged, category by category.
void favoritesSaveChangedFromWindow(benchmark::State &state)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(count);
    Window window(folder.location());
    showAndWaitForFirstPaint(*window.form);
    const QString path = folder.file(kFavoritesFileName);
    const QByteArray changed = favoritesFile(count) + "F0!https://ajout.example/\r\n";
    saveMeasuringPeak(state, *window.form, [&] { replaceFile(path, changed); });
    setRates(state, favoritesFile(count).size(), count);
}

// The settings file does not grow with the favourites: one size.
void settingsRead(benchmark::State &state)
{
    const ProgramFolder folder(0);
    const QString path = folder.file(kSettingsFileName);
    for (auto _ : state) {
        const Settings settings = readSettings(IniFile::fromBytes(*readWholeFile(path)), 0);
        benchmark::DoNotOptimize(settings);
    }
    state.SetBytesProcessed(state.iterations() * settingsFileBytes().size());
}

void settingsWrite(benchmark::State &state)
{
    const ProgramFolder folder(0);
    const QString path = folder.file(kSettingsFileName);
    const Settings settings =
        readSettings(IniFile::fromBytes(*readWholeFile(path)), 0);
    for (auto _ : state) {
        // As close does it: the other lines of the file stay.
        IniFile file = IniFile::fromBytes(*readWholeFile(path));
        writeSettings(file, settings);
        replaceFile(path, file.toBytes());
    }
    state.SetBytesProcessed(state.iterations() * settingsFileBytes().size());
}

} // namespace

void registerFileBenchmarks()
{
    atSizes(benchmark::RegisterBenchmark("favorites_parse_memory", favoritesParseFromMemory));
    atSizes(benchmark::RegisterBenchmark("favorites_parse", favoritesParse));
    atSizes(benchmark::RegisterBenchmark("favorites_load_into_lists", favoritesLoadIntoWindow));
    atSizes(benchmark::RegisterBenchmark("favorites_format_memory", favoritesFormatToMemory));
    atSizes(benchmark::RegisterBenchmark("favorites_write", favoritesWrite));
    atSizes(benchmark::RegisterBenchmark("favorites_save_from_lists", favoritesSaveFromWindow));
    atSizes(benchmark::RegisterBenchmark("favorites_save_changed_from_lists", favoritesSaveChangedFromWindow));
    once(benchmark::RegisterBenchmark("settings_read", settingsRead));
    once(benchmark::RegisterBenchmark("settings_write", settingsWrite));
}

} // namespace lantrove::bench
