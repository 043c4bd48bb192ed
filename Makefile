# The two commands of the README, and a few more, over CMake.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
# The packages scripts/setup installs: `run` what builds and runs the program, `test` the tests' too.
SETUP ?= run

.PHONY: all setup configure build run screenshot test test-sanitized format lint bench install package dist debian distcheck clean

all: build

# These set up the test packages too, the .deb's tools among them, and build the tests.
test screenshot format lint package distcheck: SETUP = test

setup:
	@scripts/setup $(SETUP)

# A build folder that `make run` configures first builds no tests, so it needs none of their
# packages; once a test target has turned the tests on there, they stay on.
TESTING = $(if $(filter test,$(SETUP)),-DBUILD_TESTING=ON,$(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DBUILD_TESTING=OFF))

configure: setup
	@mkdir -p $(BUILD_DIR)
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(TESTING) $(CMAKE_FLAGS) \
		> $(BUILD_DIR)/configure.log || { cat $(BUILD_DIR)/configure.log; exit 1; }

build: configure
	@cmake --build $(BUILD_DIR)

# With no display to open the window on, the program says so in one line and exits with 1.
run: build
	@$(BUILD_DIR)/numeri

# The window, and the window under the box of a failed read, rendered offscreen for the README.
screenshot: build
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tools/window-screenshot docs

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $$(nproc)

# The core and its tests again, under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitized:
	@$(MAKE) --no-print-directory test BUILD_DIR=build-sanitized BUILD_TYPE=Debug \
		CMAKE_FLAGS="-DNUMERI_WINDOW=OFF -DNUMERI_SANITIZE=address,undefined $(CMAKE_FLAGS)"

# The C++ as .clang-format and the Python as pyproject.toml say, over every file git tracks; CI
# fails on a file that is not.
format: setup
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
	@black --quiet .

# clang-tidy with the checks .clang-tidy names, over the program, its tests, its tools and its
# benchmarks, and over their headers; any finding fails. The tests' sources need the headers that
# the build generates, so the build comes first; the benchmarks', which need none, are read from the
# bench's build folder, configured only.
LINT = run-clang-tidy -quiet -j $$(nproc) -header-filter='^$(CURDIR)/(number|window|tests|tools|bench)/'
lint: build
	@$(MAKE) --no-print-directory configure BUILD_DIR=build-release BUILD_TYPE=Release SETUP=test \
		CMAKE_FLAGS="-DNUMERI_BENCH=ON $(CMAKE_FLAGS)"
	@$(LINT) -p $(BUILD_DIR) '^$(CURDIR)/(number|window|tests|tools|main\.cpp)' > $(BUILD_DIR)/lint.log 2>&1; \
		program=$$?; \
		$(LINT) -p build-release '^$(CURDIR)/bench/' >> $(BUILD_DIR)/lint.log 2>&1; \
		bench=$$?; \
		sed 's/\x1b\[[0-9;]*m//g' $(BUILD_DIR)/lint.log | grep -vE '^(clang-tidy|[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated)'; \
		[ $$program -eq 0 ] && [ $$bench -eq 0 ]

# The benchmarks are configured in their own Release build only, so `make test` builds none of them.
bench:
	@$(MAKE) --no-print-directory configure BUILD_DIR=build-release BUILD_TYPE=Release SETUP=test \
		CMAKE_FLAGS="-DNUMERI_BENCH=ON $(CMAKE_FLAGS)"
	@cmake --build build-release --target bench-run

# The program, its desktop entry, metainfo and icons under $(PREFIX); DESTDIR stages them elsewhere.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package, numeri_<version>_<arch>.deb, in $(BUILD_DIR).
package: build
	@cmake --build $(BUILD_DIR) --target package

# The release: numeri-<version>.tar.gz of the last commit, in $(BUILD_DIR); the same commit gives the same bytes.
dist: configure
	@cmake --build $(BUILD_DIR) --target dist

# The release as Debian checks a package, a line per check: the tarball built and tested with
# debhelper as nobody with no network, then autopkgtest, piuparts and reprotest. As root, with the
# mirror; the minimal Debian root it makes is kept in $(BUILD_DIR).
distcheck: configure
	@cmake --build $(BUILD_DIR) --target distcheck

# debian/ in this tree, for dpkg-buildpackage: the fixture tests/packaging/debian with the changelog
# made from NEWS.md and the copyright.
debian: configure
	@rm -rf debian && cp -r tests/packaging/debian debian
	@cp $(BUILD_DIR)/packaging/changelog packaging/copyright debian/

clean:
	rm -rf build build-sanitized build-release
