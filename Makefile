# The two commands of the README, and one target for each other task, over the configurations of
# CMakePresets.json: `run` (the program alone, in build/) for make, make run, make install and make
# dist; `dev` (the tests too, in build/) for the targets that test, check or package; CI gives
# PRESET=ci, the same with warnings as errors.
PRESET ?= run
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
# The packages scripts/setup installs: `run` what builds and runs the program, `test` the tests' too.
SETUP = $(if $(filter run,$(PRESET)),run,test)
# The folder a preset builds in, as CMakePresets.json names it.
BUILD_DIR = $(if $(filter sanitized,$(PRESET)),build-sanitized,$(if $(filter release,$(PRESET)),build-release,build))

.PHONY: all setup configure build run screenshot test test-sanitized format check lint bench install package dist \
	debian distcheck clean

all: build

test screenshot format check lint package distcheck: PRESET = dev

setup:
	@scripts/setup $(SETUP)

configure: setup
	@mkdir -p $(BUILD_DIR)
	@cmake --preset $(PRESET) > $(BUILD_DIR)/configure.log || { cat $(BUILD_DIR)/configure.log; exit 1; }

build: configure
	@cmake --build --preset $(PRESET)

# With no display to open the window on, the program says so in one line and exits with 1.
run: build
	@$(BUILD_DIR)/numeri

# The window, and the window under the box of a failed read, rendered offscreen for the README.
screenshot: build
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tools/window-screenshot docs

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

# The core and its tests again, under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitized:
	@$(MAKE) --no-print-directory test PRESET=sanitized

# The C++ as .clang-format and the Python as pyproject.toml say, over every file git tracks.
format: setup
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
	@black --quiet .

# Every static check CI makes: the formats that `make format` applies, flake8's lint of the Python
# (.flake8) and clang-tidy's of the C++.
check: setup
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
	@black --check --diff --quiet .
	@flake8
	@$(MAKE) --no-print-directory lint PRESET=$(PRESET)

# clang-tidy with the checks .clang-tidy names, over the program, its tests, its tools and its
# benchmarks, and over their headers; any finding fails. The tests' sources need the headers that
# the build generates, so the build comes first; the benchmarks', which need none, are read from the
# bench's build folder, configured only.
LINT = run-clang-tidy -quiet -j $(JOBS) -header-filter='^$(CURDIR)/(number|window|tests|tools|bench)/'
lint: build
	@$(MAKE) --no-print-directory configure PRESET=release
	@$(LINT) -p $(BUILD_DIR) '^$(CURDIR)/(number|window|tests|tools|main\.cpp)' > $(BUILD_DIR)/lint.log 2>&1; \
		program=$$?; \
		$(LINT) -p build-release '^$(CURDIR)/bench/' >> $(BUILD_DIR)/lint.log 2>&1; \
		bench=$$?; \
		sed 's/\x1b\[[0-9;]*m//g' $(BUILD_DIR)/lint.log | grep -vE '^(clang-tidy|[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated)'; \
		[ $$program -eq 0 ] && [ $$bench -eq 0 ]

# The benchmarks are configured in their own Release build only, so `make test` builds none of them.
bench:
	@$(MAKE) --no-print-directory configure PRESET=release
	@cmake --build --preset release --target bench-run

# The program, its desktop entry, metainfo and icons under $(PREFIX); DESTDIR stages them elsewhere.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package, numeri_<version>_<arch>.deb, in build/.
package: build
	@cmake --build --preset $(PRESET) --target package

# The release: numeri-<version>.tar.gz of the last commit, in build/; the same commit gives the same bytes.
dist: configure
	@cmake --build --preset $(PRESET) --target dist

# The release as Debian checks a package, a line per check: the tarball built and tested with
# debhelper as nobody with no network, then autopkgtest, piuparts and reprotest. As root, with the
# mirror; the minimal Debian root it makes is kept in build/.
distcheck: configure
	@cmake --build --preset $(PRESET) --target distcheck

# debian/ in this tree, for dpkg-buildpackage: packaging/debian, with the changelog made from NEWS.md
# and the copyright. It needs python3 and no configured build.
debian:
	@rm -rf debian && cp -r packaging/debian debian && cp packaging/copyright debian/
	@python3 packaging/release_notes.py NEWS.md --maintainer "$$(sed -n 's/^Maintainer: //p' debian/control)" \
		--changelog debian/changelog

clean:
	rm -rf build build-sanitized build-release
