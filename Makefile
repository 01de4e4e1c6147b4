# make run: install what is missing, build (Release) and start the program.
# make test: the same set-up, then the whole test suite.
# make install / make uninstall: for the current user, under ~/.local.
# make bench: the benchmarks, in a Release build of their own; one table.
BUILD ?= build
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)
# Extra options for the benchmark program, e.g. BENCH_ARGS=--benchmark_filter=page
BENCH_ARGS ?=
# The web engine refuses to start its sandbox as root.
ROOT_ENV := $(if $(filter 0,$(shell id -u)),QTWEBENGINE_DISABLE_SANDBOX=1,)

.PHONY: all deps build run test bench-build bench install uninstall clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/bin/Lantrove

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench-build: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DLANTROVE_BUILD_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target lantrove_bench

bench: bench-build
	$(ROOT_ENV) $(BENCH_BUILD)/bench/lantrove_bench $(BENCH_ARGS)

install: build
	scripts/install.sh $(BUILD)/bin/Lantrove

uninstall:
	scripts/uninstall.sh

clean:
	rm -rf $(BUILD) $(BENCH_BUILD)
