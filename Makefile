# The two commands of the README, and a few more, over CMake.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all setup configure build run screenshot test test-sanitized bench install package clean

all: build

setup:
	@scripts/setup

configure: setup
	@mkdir -p $(BUILD_DIR)
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) > $(BUILD_DIR)/configure.log \
		|| { cat $(BUILD_DIR)/configure.log; exit 1; }

build: configure
	@cmake --build $(BUILD_DIR)

# With no display to open the window on, the program says so in one line and exits with 1.
run: build
	@$(BUILD_DIR)/numeri

# The window, and the window under the box of a failed read, rendered offscreen for the README.
screenshot: build
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tests/window/window-screenshot docs

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $$(nproc)

# The core and its tests again, under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitized:
	@$(MAKE) --no-print-directory test BUILD_DIR=build-sanitized BUILD_TYPE=Debug \
		CMAKE_FLAGS="-DNUMERI_WINDOW=OFF -DNUMERI_SANITIZE=address,undefined $(CMAKE_FLAGS)"

# The benchmarks are configured in their own Release build only, so `make test` builds none of them.
bench:
	@$(MAKE) --no-print-directory configure BUILD_DIR=build-release BUILD_TYPE=Release \
		CMAKE_FLAGS="-DNUMERI_BENCH=ON $(CMAKE_FLAGS)"
	@cmake --build build-release --target bench-run

# The program, its desktop entry, metainfo and icons under $(PREFIX); DESTDIR stages them elsewhere.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package, numeri_<version>_<arch>.deb, in $(BUILD_DIR).
package: build
	@cmake --build $(BUILD_DIR) --target package

clean:
	rm -rf build build-sanitized build-release
