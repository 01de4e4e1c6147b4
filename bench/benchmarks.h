#pragma once

#include <benchmark/benchmark.h>

namespace lantrove::bench {

// Every figure is wall-clock time: files, the window and the web engine's
// own process all count.
// Manual: the benchmark times each iteration itself.
enum class Clock { Wall, Manual };
benchmark::internal::Benchmark *atSizes(benchmark::internal::Benchmark *b,
                                        Clock clock = Clock::Wall);
benchmark::internal::Benchmark *once(benchmark::internal::Benchmark *b, Clock clock = Clock::Wall);

void registerFileBenchmarks();
void registerListBenchmarks();
void registerExportBenchmarks();
void registerStartupBenchmarks();
void registerCaptureBenchmarks();
void registerSearchBenchmarks();
void registerCaptureSourceBenchmarks();

// The child process that measures start-up's peak memory: argv holds
// "--start-window=FOLDER". Returns its exit code, or -1 when not asked for.
int runStartupChild(int argc, char **argv);

} // namespace lantrove::bench
