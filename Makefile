# zu: `make run` builds and starts zu in this terminal, `make test` builds and
# runs every test (plain and sanitizer builds), `make bench` builds the
# benchmarks in Release and prints their figures (see bench/README.md),
# `make soak` runs the load and fault tests at full length.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
SANBUILD ?= build-asan
FUZZBUILD ?= build-fuzz
BENCHBUILD ?= build-bench
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Debian packages the build and the tests need, and a file each one installs.
DEPS := cmake:/usr/bin/cmake g++:/usr/bin/g++ make:/usr/bin/make pkg-config:/usr/bin/pkg-config \
        libncurses-dev:/usr/include/ncursesw/curses.h libgtest-dev:/usr/include/gtest/gtest.h \
        libbenchmark-dev:/usr/include/benchmark/benchmark.h tmux:/usr/bin/tmux \
        libvterm-dev:/usr/include/vterm.h clang:/usr/bin/clang++ valgrind:/usr/bin/valgrind \
        libclang-rt-dev:/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a \
        zsh:/usr/bin/zsh mksh:/usr/bin/mksh fish:/usr/bin/fish less:/usr/bin/less vim:/usr/bin/vi \
        python3:/usr/bin/python3 sqlite3:/usr/bin/sqlite3 procps:/usr/bin/top \
        libunicorn-dev:/usr/include/unicorn/unicorn.h nasm:/usr/bin/nasm dosbox:/usr/bin/dosbox
.PHONY: all deps build run test test-plain test-sanitize test-fuzz fuzz soak bench clean

all: build

deps:
	@missing=""; for d in $(DEPS); do pkg=$${d%%:*}; file=$${d#*:}; \
	  ls $$file >/dev/null 2>&1 || missing="$$missing $$pkg"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null; then \
	    echo "Installing:$$missing"; \
	    (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing) >/dev/null || \
	      { echo "Could not install:$$missing. Run: sudo apt-get install$$missing"; exit 1; }; \
	  else echo "Missing packages:$$missing. Run: sudo apt-get install$$missing"; exit 1; fi; \
	fi

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only zu itself, so that the first `make run` does not wait for the tests.
run: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target zu
	@./$(BUILD)/zu --root "$(CURDIR)"

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

test-sanitize: deps
	@cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DZU_SANITIZE=ON -DZU_BENCH=OFF >/dev/null
	@cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 300

# Each fuzz target briefly on its seed corpus; `make fuzz` runs them longer.
test-fuzz: deps
	ZU_FUZZ_SECONDS=5 ZU_FUZZ_BUILD=$(CURDIR)/$(FUZZBUILD) sh fuzz/run-brief.sh

fuzz: deps
	ZU_FUZZ_SECONDS=$(FUZZ_SECONDS) ZU_FUZZ_BUILD=$(CURDIR)/$(FUZZBUILD) sh fuzz/run-brief.sh

test: test-plain test-sanitize test-fuzz

# The end-to-end load and fault tests at length, on the plain build: a
# session of 100,000 lines, 1,000 kills during saves,
# a larger dictionary cut at every byte, the valgrind session, and 10,000
# commands through zu's shell mode in front of bash (1,000 in a terminal).
SOAK_TESTS := ^(SoakTest|SoakScriptFileTest|SaveFaultTest|DictionaryFaultTest|ValgrindTest|ShellSoakTest)\.
soak: DEPS += valgrind:/usr/bin/valgrind
soak: build
	cd $(BUILD) && ZU_SOAK_LINES=100000 ZU_SOAK_KILLS=1000 ZU_SHELL_SOAK_COMMANDS=10000 \
	  ctest --verbose -j $(JOBS) --timeout 3600 -R '$(SOAK_TESTS)'

# The benchmarks count instructions with valgrind's callgrind as well. The
# count per key is also taken by ../shared/bench/keyinstr.py where it exists.
KEYINSTR := $(wildcard ../shared/bench/keyinstr.py)
bench: DEPS += valgrind:/usr/bin/valgrind python3:/usr/bin/python3 rlwrap:/usr/bin/rlwrap
bench: deps
	@cmake -S . -B $(BENCHBUILD) -DCMAKE_BUILD_TYPE=Release -DZU_TESTS=ON -DZU_BENCH=ON >/dev/null
	@cmake --build $(BENCHBUILD) -j $(JOBS)
	@echo "== machine: $$(nproc) CPUs, $$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
	@for source in bench/*_bench.cpp; do name=$$(basename $$source .cpp); \
	  case $$name in startup_bench) continue ;; esac; \
	  echo "== $$name"; ./$(BENCHBUILD)/bench/$$name --benchmark_min_time=0.5 || exit 1; done
	@echo "== startup_bench"
	@./$(BENCHBUILD)/bench/startup_bench
	@echo "== callgrind_request.sh"
	@sh bench/callgrind_request.sh $(BENCHBUILD)/zu
	@echo "== key_instructions.py"
	@python3 bench/key_instructions.py $(BENCHBUILD)/zu
	@if [ -n "$(KEYINSTR)" ]; then echo "== $(KEYINSTR)"; python3 $(KEYINSTR) $(BENCHBUILD)/zu; fi
	@echo "== shell_compare.py"
	@python3 bench/shell_compare.py $(BENCHBUILD)/zu
	@echo "== session_memory"
	@./$(BENCHBUILD)/bench/session_memory
	@echo "== output_throughput"
	@./$(BENCHBUILD)/bench/output_throughput
	@if [ -x $(BENCHBUILD)/bench/terminal_latency ]; then \
	  echo "== terminal_latency"; ./$(BENCHBUILD)/bench/terminal_latency; fi
	@echo "== dialog_latency"
	@./$(BENCHBUILD)/bench/dialog_latency
	@echo "== dos_speed"
	@./$(BENCHBUILD)/bench/dos_speed

clean:
	rm -rf $(BUILD) $(SANBUILD) $(FUZZBUILD) $(BENCHBUILD)
