# make build:    install what building and playing need, then build the game into build/
# make run:      build, then start the game
# make test:     also install the test tools, build the game with its tests, run them all
# make install:  build, then install under PREFIX (any prefix: the game finds its data
#                file from where its executable is)
# make package:  a Debian package, built in build-package/ (quindle_*.deb)
# make screenshots: draws the game's screens into docs/screenshots/ (again only when the
#                game's code or data file changed since they were drawn)
# make soak:     a 30-minute long play in a real window (LONG_PLAY_MINUTES), the data file,
#                settings file and pondrel fuzzers (clang, sanitizers) for SOAK_SECONDS each, and the
#                sanitized soak of the whole game for SOAK_FRAMES frames of play
# make bench:    every measured figure beside its baseline (scripts/measure-all.sh)
# make fuzz:     the data file, pondrel, recording and settings fuzzers (clang, sanitizers) for
#                FUZZ_SECONDS each (60 when not given); not part of make test
# make format:   formats every C++ file with .clang-format; make format-check only checks
# make lint:     clang-tidy (.clang-tidy's checks) over the game, its tests and tools; for
#                engineers before they commit, not part of make test (it takes minutes)
#
# CMAKE_OPTIONS is handed to every configuring cmake, e.g. a build with the sanitizers:
#   make test BUILD_DIR=build-asan CMAKE_OPTIONS=-DQUINDLE_SANITIZE=address,undefined
BUILD_DIR ?= build
PACKAGE_DIR ?= build-package
BUILD_TYPE ?= RelWithDebInfo
SOAK_DIR ?= build-soak
SOAK_SECONDS ?= 600
FUZZ_SECONDS ?= 60
FUZZ_DIR ?= build-fuzz
SOAK_FRAMES ?= 1000000
SOAK_SEED ?= 1
LONG_PLAY_MINUTES ?= 30
PREFIX ?= /usr/local
CMAKE_OPTIONS ?=
JOBS ?= $(shell nproc)
# Tests run three to a core: most of the end-to-end and sound-device tests spend their time
# waiting on the game's real-time play, not computing; at two to a core the processor idled
# for a third of the run, and at four the tightest limits (a close answered within 2 s) were
# missed now and then.
TEST_JOBS ?= $(shell echo $$(($(JOBS) * 3)))
# A new build folder is made for Ninja, which builds the game faster than make; one made
# before keeps the generator it was made with.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja)

.PHONY: all deps test-deps package-deps build build-with-tests run test bench install package screenshots soak \
        fuzz format format-check lint clean

all: build

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

package-deps:
	@scripts/install-deps.sh --package

build: deps
	cmake -S . -B $(BUILD_DIR) $(call generator,$(BUILD_DIR)) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUINDLE_BUILD_TESTS=OFF \
	      $(CMAKE_OPTIONS)
	cmake --build $(BUILD_DIR) -j$(JOBS)

build-with-tests: test-deps
	cmake -S . -B $(BUILD_DIR) $(call generator,$(BUILD_DIR)) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUINDLE_BUILD_TESTS=ON \
	      $(CMAKE_OPTIONS)
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	cd $(BUILD_DIR) && ./quindle

test: build-with-tests
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(TEST_JOBS) --timeout 300

bench: build-with-tests
	scripts/measure-all.sh $(BUILD_DIR)

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# Debian keeps games in /usr/games; the game finds its data in /usr/share/quindle from there.
package: package-deps
	cmake -S . -B $(PACKAGE_DIR) $(call generator,$(PACKAGE_DIR)) -DCMAKE_BUILD_TYPE=Release -DQUINDLE_BUILD_TESTS=OFF \
	      -DCMAKE_INSTALL_BINDIR=games $(CMAKE_OPTIONS)
	cmake --build $(PACKAGE_DIR) -j$(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB

# The screenshot generator is built with the tests: it borrows their silent clock and sound.
screenshots: test-deps
	cmake -S . -B $(BUILD_DIR) $(call generator,$(BUILD_DIR)) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUINDLE_BUILD_TESTS=ON \
	      $(CMAKE_OPTIONS)
	cmake --build $(BUILD_DIR) -j$(JOBS) --target screenshots

# New finds go to $(SOAK_DIR)/fuzz/data_file, .../settings and .../pondrel; small useful ones are worth
# keeping in tests/fuzz/corpus/, which every run starts from (with the built data file).
soak: test-deps
	$(MAKE) build-with-tests && scripts/long-play.sh $(BUILD_DIR) $(LONG_PLAY_MINUTES)
	CC=clang CXX=clang++ cmake -S . -B $(SOAK_DIR) $(call generator,$(SOAK_DIR)) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DQUINDLE_FUZZ=ON -DQUINDLE_BUILD_TESTS=OFF $(CMAKE_OPTIONS)
	cmake --build $(SOAK_DIR) -j$(JOBS) --target data_file_fuzz
	mkdir -p $(SOAK_DIR)/fuzz/data_file $(SOAK_DIR)/fuzz/seeds
	cp $(SOAK_DIR)/quindle.dat $(SOAK_DIR)/fuzz/seeds/
	cd $(SOAK_DIR)/fuzz && ../tests/fuzz/data_file_fuzz -max_total_time=$(SOAK_SECONDS) \
	    -max_len=1100000 -timeout=10 -rss_limit_mb=2048 \
	    data_file seeds $(CURDIR)/tests/fuzz/corpus/data_file
	cmake --build $(SOAK_DIR) -j$(JOBS) --target settings_fuzz
	mkdir -p $(SOAK_DIR)/fuzz/settings && cd $(SOAK_DIR)/fuzz && ../tests/fuzz/settings_fuzz -max_total_time=$(SOAK_SECONDS) \
	    -max_len=70000 -timeout=5 -rss_limit_mb=2048 settings $(CURDIR)/tests/fuzz/corpus/settings
	cmake --build $(SOAK_DIR) -j$(JOBS) --target pondrel_fuzz quindle_soak
	mkdir -p $(SOAK_DIR)/fuzz/pondrel && cd $(SOAK_DIR)/fuzz && ../tests/fuzz/pondrel_fuzz -max_total_time=$(SOAK_SECONDS) pondrel $(CURDIR)/tests/fuzz/corpus/pondrel
	$(SOAK_DIR)/tests/soak/quindle_soak $(SOAK_FRAMES) $(SOAK_SEED)

# Each fuzzer starts from its corpus in tests/fuzz/corpus/ (the recordings' from the kept
# journeys too); new finds go to $(FUZZ_DIR)/fuzz/NAME.
fuzz: test-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(call generator,$(FUZZ_DIR)) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DQUINDLE_FUZZ=ON -DQUINDLE_BUILD_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j$(JOBS) --target data_file_fuzz pondrel_fuzz recording_fuzz settings_fuzz
	mkdir -p $(FUZZ_DIR)/fuzz/data_file $(FUZZ_DIR)/fuzz/pondrel $(FUZZ_DIR)/fuzz/recording $(FUZZ_DIR)/fuzz/settings $(FUZZ_DIR)/fuzz/seeds
	cp $(FUZZ_DIR)/quindle.dat $(FUZZ_DIR)/fuzz/seeds/
	cd $(FUZZ_DIR)/fuzz && ../tests/fuzz/data_file_fuzz -max_total_time=$(FUZZ_SECONDS) \
	    -max_len=1100000 -timeout=10 -rss_limit_mb=2048 \
	    data_file seeds $(CURDIR)/tests/fuzz/corpus/data_file
	cd $(FUZZ_DIR)/fuzz && ../tests/fuzz/pondrel_fuzz -max_total_time=$(FUZZ_SECONDS) \
	    pondrel $(CURDIR)/tests/fuzz/corpus/pondrel
	cd $(FUZZ_DIR)/fuzz && ../tests/fuzz/recording_fuzz -max_total_time=$(FUZZ_SECONDS) \
	    -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
	    recording $(CURDIR)/tests/fuzz/corpus/recording $(CURDIR)/tests/replays
	cd $(FUZZ_DIR)/fuzz && ../tests/fuzz/settings_fuzz -max_total_time=$(FUZZ_SECONDS) \
	    -max_len=70000 -timeout=5 -rss_limit_mb=2048 \
	    settings $(CURDIR)/tests/fuzz/corpus/settings

format: test-deps
	tools/format.sh

format-check: test-deps
	tools/format.sh --check

# clang-tidy reads the compile commands of a build with the tests (and its generated headers).
lint: build-with-tests
	tools/lint.sh $(BUILD_DIR) $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(PACKAGE_DIR) $(SOAK_DIR) $(FUZZ_DIR)
