# The two commands of the README, and a few more, over CMake.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: all setup configure build run test test-sanitized bench clean

all: build

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) > $(BUILD_DIR).configure.log \
		|| { cat $(BUILD_DIR).configure.log; exit 1; }

build: configure
	@cmake --build $(BUILD_DIR)

run: build
	@echo "numeri has no window yet: only the number-reading core and its tests are built." >&2; exit 1

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $$(nproc)

# The core and its tests again, under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitized:
	@$(MAKE) --no-print-directory test BUILD_DIR=build-sanitized BUILD_TYPE=Debug \
		CMAKE_FLAGS="-DNUMERI_WINDOW=OFF -DNUMERI_SANITIZE=address,undefined $(CMAKE_FLAGS)"

bench:
	@$(MAKE) --no-print-directory build BUILD_DIR=build-release BUILD_TYPE=Release
	@cmake --build build-release --target bench-run

clean:
	rm -rf build build-sanitized build-release build*.configure.log
