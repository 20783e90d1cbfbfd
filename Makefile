# make build:    install what building and playing need, then build the game into build/
# make run:      build, then start the game
# make test:     also install the test tools, build the game with its tests, run them all
# make install:  build, then install under PREFIX (any prefix: the game finds its data
#                file from where its executable is)
# make package:  a Debian package, built in build-package/ (quindle_*.deb)
BUILD_DIR ?= build
PACKAGE_DIR ?= build-package
BUILD_TYPE ?= RelWithDebInfo
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)

.PHONY: all deps test-deps package-deps build build-with-tests run test install package clean

all: build

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

package-deps:
	@scripts/install-deps.sh --package

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUINDLE_BUILD_TESTS=OFF
	cmake --build $(BUILD_DIR) -j$(JOBS)

build-with-tests: test-deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUINDLE_BUILD_TESTS=ON
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	cd $(BUILD_DIR) && ./quindle

test: build-with-tests
	cd $(BUILD_DIR) && ctest --output-on-failure -j2 --timeout 300

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# Debian keeps games in /usr/games; the game finds its data in /usr/share/quindle from there.
package: package-deps
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DQUINDLE_BUILD_TESTS=OFF \
	      -DCMAKE_INSTALL_BINDIR=games
	cmake --build $(PACKAGE_DIR) -j$(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR) $(PACKAGE_DIR)
