# make run: install what is missing, build (Release) and start the program.
# make test: the same set-up, then the whole test suite.
# make install / make uninstall: for the current user, under ~/.local.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test install uninstall clean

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

install: build
	scripts/install.sh $(BUILD)/bin/Lantrove

uninstall:
	scripts/uninstall.sh

clean:
	rm -rf $(BUILD)
