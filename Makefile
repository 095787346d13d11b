# zu: `make run` builds and starts zu in this terminal, `make test` builds and
# runs every test (plain and sanitizer builds), `make bench` builds the
# benchmarks in Release and prints their figures (see bench/README.md),
# `make soak` runs the load and fault tests at full length.
# `make install` (PREFIX, DESTDIR) installs an optimised, stripped zu and its
# man page from a Release build of its own, `make uninstall` removes what it
# installed, `make deb` builds the Debian package zu_VERSION_ARCH.deb here.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
SANBUILD ?= build-asan
FUZZBUILD ?= build-fuzz
BENCHBUILD ?= build-bench
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
RELEASEBUILD ?= build-release
PREFIX ?= /usr/local
# The installed zu links libtinfo and libvterm as shared libraries, so the
# package depends on their runtime packages and gets their security updates.
RELEASE_OPTIONS ?= -DZU_LIBRARY_ARCHIVES=OFF
RELEASE_FLAGS := -DCMAKE_BUILD_TYPE=Release -DZU_TESTS=OFF -DZU_BENCH=OFF $(RELEASE_OPTIONS)

# Debian packages the build and the tests need, and a file each one installs.
DEPS := cmake:/usr/bin/cmake g++:/usr/bin/g++ make:/usr/bin/make pkg-config:/usr/bin/pkg-config \
        libncurses-dev:/usr/include/ncursesw/curses.h libgtest-dev:/usr/include/gtest/gtest.h \
        libbenchmark-dev:/usr/include/benchmark/benchmark.h tmux:/usr/bin/tmux \
        libvterm-dev:/usr/include/vterm.h clang:/usr/bin/clang++ valgrind:/usr/bin/valgrind \
        libclang-rt-dev:/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a \
        zsh:/usr/bin/zsh mksh:/usr/bin/mksh fish:/usr/bin/fish less:/usr/bin/less vim:/usr/bin/vi \
        python3:/usr/bin/python3 sqlite3:/usr/bin/sqlite3 procps:/usr/bin/top \
        dpkg-dev:/usr/bin/dpkg-shlibdeps file:/usr/bin/file man-db:/usr/bin/man \
        libunicorn-dev:/usr/include/unicorn/unicorn.h nasm:/usr/bin/nasm dosbox:/usr/bin/dosbox
# zu alone needs only these; the package also dpkg-shlibdeps and file.
BUILD_DEPS := cmake:/usr/bin/cmake g++:/usr/bin/g++ make:/usr/bin/make pkg-config:/usr/bin/pkg-config \
        libncurses-dev:/usr/include/ncursesw/curses.h libvterm-dev:/usr/include/vterm.h \
        libunicorn-dev:/usr/include/unicorn/unicorn.h
.PHONY: all deps build run test test-plain test-sanitize test-fuzz fuzz soak bench clean \
        release install uninstall deb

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

# (DEPS with "=": a deb's release build checks its RELEASE_DEPS.)
RELEASE_DEPS = $(BUILD_DEPS)
release: DEPS = $(RELEASE_DEPS)
release: deps
	@cmake -S . -B $(RELEASEBUILD) $(RELEASE_FLAGS) -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	@cmake --build $(RELEASEBUILD) -j $(JOBS)

# The files and folders installed are listed in the build folder's
# installed.txt: what uninstall removes.
install: release
	@cmake -DBUILD="$(CURDIR)/$(RELEASEBUILD)" -DDESTDIR="$(if $(DESTDIR),$(abspath $(DESTDIR)))" -P cmake/Install.cmake

uninstall:
	@cmake -DMANIFEST="$(CURDIR)/$(RELEASEBUILD)/installed.txt" -P cmake/Uninstall.cmake

deb: RELEASE_DEPS = $(BUILD_DEPS) dpkg-dev:/usr/bin/dpkg-shlibdeps file:/usr/bin/file
deb: release
	@rm -rf $(RELEASEBUILD)/package
	@cd $(RELEASEBUILD) && cpack -G DEB -B package >/dev/null
	@cp $(RELEASEBUILD)/package/zu_*.deb .
	@ls zu_*.deb

# The list of what was installed stays, so that uninstall works after a clean.
clean:
	rm -rf $(BUILD) $(SANBUILD) $(FUZZBUILD) $(BENCHBUILD)
	@if [ -d $(RELEASEBUILD) ]; then find $(RELEASEBUILD) -mindepth 1 -maxdepth 1 ! -name installed.txt \
	  -exec rm -rf {} +; fi
