# The two commands of the README: `make run` and `make test`.
# Both install missing Debian packages first.

BUILD     ?= build
ASAN      ?= build-asan
FUZZ      ?= build-fuzz
CLANG     ?= build-clang
JOBS      ?= $(shell nproc)
FUZZ_SECS ?= 30
SAMPLE    ?= examples/sample.txt
# ON: stricter warnings, each an error (ZELL_WERROR), as CI builds.
WERROR    ?= OFF
# Seconds before ctest stops a test that sets no timeout of its own.
TEST_TIMEOUT ?= 600

.PHONY: all deps build lint run test test-asan strict-clang fuzz bench screenshots clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELL_GUI=ON -DZELL_TESTS=ON \
	    -DZELL_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

# Every tracked C++ file as .clang-format lays it out.
lint: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

run: build
	@scripts/run-sample $(BUILD) $(SAMPLE)

test: lint build
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error --timeout $(TEST_TIMEOUT) -j $(JOBS)

# Every test under address and undefined-behaviour sanitizers; leak checking
# for the core and command-line tests (Qt keeps some allocations to exit).
test-asan: deps
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELL_SANITIZE=ON -DZELL_GUI=ON -DZELL_BENCH=OFF
	cmake --build $(ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/fixtures/lsan.supp:print_suppressions=0 \
	    ctest --test-dir $(ASAN) --output-on-failure --no-tests=error --timeout $(TEST_TIMEOUT) -L 'core|cli' -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --test-dir $(ASAN) --output-on-failure --no-tests=error --timeout $(TEST_TIMEOUT) -L gui -j $(JOBS)

# Everything, the window and the tests too, built with clang and the
# stricter warnings as errors; the core, command-line and layering tests
# run there, the widget tests do not.
strict-clang: deps
	CXX=clang++ cmake -S . -B $(CLANG) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELL_GUI=ON -DZELL_TESTS=ON \
	    -DZELL_WERROR=ON
	cmake --build $(CLANG) -j $(JOBS)
	ctest --test-dir $(CLANG) --output-on-failure --no-tests=error --timeout $(TEST_TIMEOUT) -L 'core|cli|layers' \
	    -j $(JOBS)

# Each fuzz target for FUZZ_SECS seconds, built with clang; only the fuzz
# targets and the libraries they link are built. Undefined behaviour is not
# recoverable: its first report stops the target as a crash does.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    -DZELL_GUI=OFF -DZELL_BENCH=OFF -DZELL_TESTS=OFF -DZELL_FUZZ=ON \
	    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
	    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
	cmake --build $(FUZZ) -j $(JOBS) --target fuzzers
	scripts/run-fuzzers $(FUZZ) $(FUZZ_SECS)

# The programs, their resources, the desktop entry, the icon and the man
# pages under $(DESTDIR)$(PREFIX) (see README.md, "Install"). A configured
# build is only brought up to date, so that `sudo make install` after
# `make build` leaves the build tree's own files as they were.
PREFIX    ?= /usr/local
.PHONY: install
install:
	@test -f $(BUILD)/build.ninja || $(MAKE) build
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

bench: build
	@echo "benchmarks are in $(BUILD)/bench; see bench/README.md"

screenshots: build
	scripts/screenshots $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(CLANG)
