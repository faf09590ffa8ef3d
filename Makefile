# Thin front end to CMake.  Every target first installs what a new machine
# lacks (scripts/install-deps).  "make" builds the programs only; "make
# test" builds the tests as well.  JOBS=N sets how many compilers, tests
# or fuzz targets run at once (default: one per processor).

MAKEFLAGS += --no-print-directory

BUILD = build
ASAN_BUILD = build-asan
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
MONKEY_SECONDS ?= 60

.PHONY: all deps test test-plain test-asan demo install fuzz monkey clean

all: deps
	cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target programs

deps:
	@sh scripts/install-deps

# Both stages run, and both report, before a failure of either fails
# the whole.
test: deps
	@status=0; \
	$(MAKE) test-plain || { status=1; echo "make test: the plain stage failed" >&2; }; \
	$(MAKE) test-asan || { status=1; echo "make test: the sanitizer stage failed" >&2; }; \
	exit $$status

test-plain: deps
	cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DSANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && \
	  ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

demo: all
	@sh scripts/demo

# Installs the programs, albums-reindex, the help file and the man pages
# under PREFIX (default /usr/local).
install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

# Runs every fuzz target for FUZZ_SECONDS seconds (default 60), JOBS of
# them at once, with clang and libFuzzer installed first where they are
# missing.
fuzz:
	@sh scripts/install-deps fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) sh scripts/fuzz

# Drives the sanitizer build of albums through random sessions for
# MONKEY_SECONDS seconds (default 60) on every core; MONKEY_ARGS passes
# more options (--seed N, --sessions N, -j N).
monkey: deps
	cmake -S . -B $(ASAN_BUILD) -DSANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target programs
	MONKEY_SECONDS=$(MONKEY_SECONDS) python3 tests/monkey/monkey.py $(MONKEY_ARGS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
