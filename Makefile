# make run: install what is missing, build (Release) and start the program.
# make test: the same set-up, then the whole test suite, fuzz targets included.
# make test-asan: the whole suite built with AddressSanitizer and
#   UndefinedBehaviorSanitizer, in a build of its own, and run.
# make install / make uninstall: for the current user, under ~/.local.
# make package: a Debian package for every user of the machine, in $(BUILD)/.
# make bench: the benchmarks, in a Release build of their own; one table.
BUILD ?= build
BENCH_BUILD ?= build-bench
ASAN_BUILD ?= $(BUILD)-asan
JOBS ?= $(shell nproc)
# Extra options for the benchmark program, e.g. BENCH_ARGS=--benchmark_filter=page
BENCH_ARGS ?=
# The web engine refuses to start its sandbox as root.
ROOT_ENV := $(if $(filter 0,$(shell id -u)),QTWEBENGINE_DISABLE_SANDBOX=1,)

.PHONY: all deps build run test test-asan bench-build bench install uninstall package clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DLANTROVE_FUZZ=OFF
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/bin/Lantrove

test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DLANTROVE_FUZZ=ON
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# Any report fails the test that made it. The suppressions name only leaks
# inside system libraries, which are not built with the sanitizers; the one
# report of the web engine's own deletes is skipped for that library alone
# by tests/sanitizers/webengine_delete.cpp, linked into the sanitizer build.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANTROVE_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j$(JOBS)

bench-build: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DLANTROVE_BUILD_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target lantrove_bench

bench: bench-build
	$(ROOT_ENV) $(BENCH_BUILD)/bench/lantrove_bench $(BENCH_ARGS)

install: build
	scripts/install.sh $(BUILD)/bin/Lantrove

uninstall:
	scripts/uninstall.sh

package: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DLANTROVE_FUZZ=OFF
	cmake --build $(BUILD) -j$(JOBS) --target package_contents
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD)
