# Two commands for a fresh machine: `make run` and `make test`.
.PHONY: all run test test64 test32 arm bench callgrind board-frames deps clean storm soak \
  bench-pixel bench-accelerator bench-screens figures-memory bidi-conformance board-size check-figures

all: test

deps:
	@cmake/packages.sh

test: deps
	@cmake/test_all.sh host64 host32 arm

test64: deps
	@cmake/test_all.sh host64

test32: deps
	@cmake/test_all.sh host32

arm: deps
	@cmake/test_all.sh arm

# The simulator: the firmware in a plain 64-bit build over the board
# stand-in. Where a display exists it runs in a window (real time, the mouse
# as finger 0; closing the window shuts the firmware down). Otherwise, or
# with HEADLESS=1 or a touch script (TOUCH=file: lines "TIME FINGER X Y
# STATE"), it runs headless in virtual time and writes the frames shown at
# PNG_AT (ms) to build/run/frame-<ms, six digits>.png (frame-000500.png at
# 500 ms; the frames of an earlier run are removed first); the run ends
# RUN_MS after reset (with TOUCH 100 ms after the
# later of the script's last step and the last frame), where the firmware is
# asked to stop and shuts down. ARGS go to the front end: the window opens
# at the largest whole zoom that fits the display, ARGS="--zoom N" sets it;
# headless, the window's options are ignored (and named so on one line).
# COLOR_FORMAT=LumA44 or COLOR_FORMAT=Index8 runs the firmware on one-byte
# frame buffers of that format (the panel shows LumA44 as grey, Index8
# through the palette); RGB565 by default.
PNG_AT ?= 500,1500,2900
RUN_MS ?= 3000
COLOR_FORMAT ?= RGB565
SIM_SUFFIX = $(if $(filter RGB565,$(COLOR_FORMAT)),,_$(COLOR_FORMAT))
run: deps
	@case "$(COLOR_FORMAT)" in RGB565|LumA44|Index8) ;; \
	  *) echo "COLOR_FORMAT: RGB565, LumA44 or Index8"; exit 2 ;; esac
	@mkdir -p build/run
	@echo "building the simulator (log: build/run/build.log) ..."
	@cmake -S . -B build/plain -DVN_BUILD_KIND=plain -DCMAKE_BUILD_TYPE=Release >build/plain.configure.log 2>&1 || \
	  (cat build/plain.configure.log; exit 1)
	@if [ -n "$${DISPLAY:-}" ] && [ -z "$(HEADLESS)$(TOUCH)" ] && \
	    cmake --build build/plain -j$$(nproc) --target vnsim_window$(SIM_SUFFIX) >build/run/build.log 2>&1; then \
	  build/plain/TargetSpecific/vnsim_window$(SIM_SUFFIX) $(ARGS); \
	else \
	  cmake --build build/plain -j$$(nproc) --target vnsim_headless$(SIM_SUFFIX) >build/run/build.log 2>&1 || { tail -30 build/run/build.log; exit 1; }; \
	  rm -f build/run/frame-*.png; \
	  build/plain/TargetSpecific/vnsim_headless$(SIM_SUFFIX) --png $(PNG_AT) --out build/run/frame \
	    $(if $(TOUCH),--touch $(TOUCH),--run $(RUN_MS)) $(ARGS) && \
	  echo "(headless: frames written to build/run/frame-*.png)"; \
	fi

bench: deps
	@mkdir -p build
	@cmake -S . -B build/plain -DVN_BUILD_KIND=plain -DCMAKE_BUILD_TYPE=Release >build/plain.configure.log 2>&1 || \
	  (cat build/plain.configure.log; exit 1)
	@cmake --build build/plain -j$$(nproc)
	@for b in build/plain/*_bench; do if [ -x $$b ]; then echo "=== $$b"; $$b || exit 1; fi; done
	@if command -v valgrind >/dev/null; then echo "=== instructions per home-screen update (callgrind)"; \
	  bench/application_callgrind.sh; fi
	@echo "=== instructions per screen update on the board's instruction set"
	@cmake/board_frames.sh

# Instructions per full redraw of each screen of the tour, counted on the
# emulated Cortex-M4 (qemu-system-arm, instruction counting), against the
# 3.0 M cycles of a frame, then the growth cases; part of `make bench`.
# UPDATE=1 then writes the board's figures of tests/figures.txt anew (the
# frames, the growth cases, the board image's sizes; commit the table with
# the change that moved them).
board-frames: deps
	@cmake/board_frames.sh
	@$(if $(UPDATE),cmake/figures.sh --no-build update board readme)

# The exact figures against tests/figures.txt (cmake/figures.sh): the
# board's (as `make test` checks them), the accelerator scenes' and `make
# callgrind`'s instructions under callgrind, and the README's tables of
# them. UPDATE=1 writes them all anew.
check-figures: deps
	@cmake/figures.sh $(if $(UPDATE),update,check) board host readme

# Instructions per update of the home screen under callgrind (-O2 build in
# build/callgrind): a full redraw, a 4-px slide step, a page-indicator change.
callgrind: deps
	@bench/application_callgrind.sh

clean:
	rm -rf build

# The application under stress in virtual time, in the 64-bit build of
# `make test` (AddressSanitizer): `make storm` runs the touch storm over
# every screen for DURATION (default 1h), `make soak` the tour alone for
# DURATION (default 24h) with its figures every virtual hour (each third of
# a run of an hour or less). DURATION in virtual time: 90m, 24h, 3600s or
# plain ms; SEED varies the storm.
DURATION ?=
SEED ?=
storm: STRESS_FILTER = Stress.TouchStormOverEveryScreen
storm: STRESS_DEFAULT = 1h
soak: STRESS_FILTER = Stress.SoakPrintsFiguresAndDoesNotGrow
soak: STRESS_DEFAULT = 24h
storm soak: deps
	@mkdir -p build
	@cmake -S . -B build/host64 -DVN_BUILD_KIND=host64 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1" >build/host64.configure.log 2>&1 || \
	  (cat build/host64.configure.log; exit 1)
	@cmake --build build/host64 -j$$(nproc) --target generated_tests >build/host64.stress.log 2>&1 || { tail -30 build/host64.stress.log; exit 1; }
	@d="$(or $(DURATION),$(STRESS_DEFAULT))"; \
	case "$$d" in *h) ms=$$(( $${d%h} * 3600000 ));; *m) ms=$$(( $${d%m} * 60000 ));; \
	  *s) ms=$$(( $${d%s} * 1000 ));; *) ms=$$d;; esac; \
	ASAN_OPTIONS=detect_stack_use_after_return=0:detect_leaks=0 VN_STRESS_MS=$$ms $(if $(SEED),VN_STRESS_SEED=$(SEED)) \
	  build/host64/generated_tests --gtest_filter=$(STRESS_FILTER)

# The fuzz targets (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer),
# built by CMake with clang from fuzz/CMakeLists.txt in build/fuzz: the
# resource decoder (fuzz), the SVG path parser (fuzz-svg), the attributed-
# text mark-up (fuzz-attrtext), the flow-text wrapper (fuzz-flowtext), the
# runtime's number parsing and formatting (fuzz-number) and UTF-8
# conversions (fuzz-utf8), string tables through the string-constant cache
# (fuzz-strtable), the console's formatted output (fuzz-print) and the
# generated code's trace lines (fuzz-trace), the simulator's touch scripts
# (fuzz-touchscript), and the engine's bitmap and font resource readers fed
# damaged resources (fuzz-bmpres, fuzz-fontres). Each runs FUZZ_SECONDS
# seconds, or FUZZ_RUNS inputs when that is given (`make fuzz-utf8
# FUZZ_RUNS=10000000`), over its corpus build/fuzz/<name>-corpus and the
# seed inputs in fuzz/corpus/<name>; `make test` runs each briefly.
# FUZZ_JOBS=N runs one campaign in N worker processes that share the corpus
# (libFuzzer's fork mode); FUZZ_RUNS then counts the inputs of all of them.
FUZZ_SECONDS ?= 300
FUZZ_RUNS ?=
FUZZ_JOBS ?=
FUZZ_LENGTH = $(if $(FUZZ_RUNS),-runs=$(FUZZ_RUNS),-max_total_time=$(FUZZ_SECONDS)) \
  $(if $(FUZZ_JOBS),-fork=$(FUZZ_JOBS))
fuzz: FUZZ_NAME = decomp
fuzz: FUZZ_OPTIONS = -max_len=16384
fuzz-svg: FUZZ_NAME = svg
fuzz-svg: FUZZ_OPTIONS = -max_len=70000 -timeout=10
fuzz-attrtext: FUZZ_NAME = attrtext
fuzz-attrtext: FUZZ_OPTIONS = -max_len=4096 -dict=fuzz/attrtext.dict
fuzz-flowtext: FUZZ_NAME = flowtext
fuzz-flowtext: FUZZ_OPTIONS = -max_len=4096
fuzz-number: FUZZ_NAME = number
fuzz-number: FUZZ_OPTIONS = -max_len=4096
fuzz-utf8: FUZZ_NAME = utf8
fuzz-utf8: FUZZ_OPTIONS = -max_len=8192
fuzz-strtable: FUZZ_NAME = strtable
fuzz-strtable: FUZZ_OPTIONS = -max_len=1024
fuzz-print: FUZZ_NAME = print
fuzz-print: FUZZ_OPTIONS = -max_len=4096
fuzz-touchscript: FUZZ_NAME = touchscript
fuzz-touchscript: FUZZ_OPTIONS = -max_len=8192
fuzz-trace: FUZZ_NAME = trace
fuzz-trace: FUZZ_OPTIONS = -max_len=4096
fuzz-bmpres: FUZZ_NAME = bmpres
fuzz-bmpres: FUZZ_OPTIONS = -max_len=4096
fuzz-fontres: FUZZ_NAME = fontres
fuzz-fontres: FUZZ_OPTIONS = -max_len=4096
FUZZ_TARGETS = fuzz fuzz-svg fuzz-attrtext fuzz-flowtext fuzz-number fuzz-utf8 fuzz-strtable \
  fuzz-print fuzz-touchscript fuzz-trace fuzz-bmpres fuzz-fontres
.PHONY: $(FUZZ_TARGETS)
$(FUZZ_TARGETS): deps
	@command -v clang++ >/dev/null || { echo "the fuzz targets need clang++"; exit 1; }
	@mkdir -p build/fuzz/$(FUZZ_NAME)-corpus
	@cmake -S fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ >build/fuzz.configure.log 2>&1 || \
	  (cat build/fuzz.configure.log; exit 1)
	@cmake --build build/fuzz -j$$(nproc) --target $(FUZZ_NAME)_fuzz
	build/fuzz/$(FUZZ_NAME)_fuzz $(FUZZ_LENGTH) $(FUZZ_OPTIONS) -print_final_stats=1 \
	  -artifact_prefix=build/fuzz/$(FUZZ_NAME)- build/fuzz/$(FUZZ_NAME)-corpus fuzz/corpus/$(FUZZ_NAME)

# The figures of the README, one command each. bench-pixel, bench-accelerator
# and bench-screens build one benchmark of `make bench` (build/plain) and
# run it: the pixel rows beside memset/memcpy and pixman, the accelerator's
# scenes beside pixman (and their instructions per frame under callgrind),
# the ns per update of each screen of the tour. figures-memory runs the soak
# for three tour cycles and the storm for its virtual hour, as in `make
# test`. bidi-conformance runs the bidirectional text against Unicode's
# conformance files (BidiTest.txt, BidiCharacterTest.txt). board-size links
# the board image of the arm build and prints its size report.
PLAIN_CONFIGURE = cmake -S . -B build/plain -DVN_BUILD_KIND=plain -DCMAKE_BUILD_TYPE=Release \
  >build/plain.configure.log 2>&1 || { cat build/plain.configure.log; exit 1; }
bench-pixel: FIGURE_TARGET = pixel_bench
bench-accelerator: FIGURE_TARGET = accelerator_bench
bench-screens: FIGURE_TARGET = application_bench
bidi-conformance: FIGURE_TARGET = rgb565_tests
bidi-conformance: FIGURE_ARGS = --gtest_filter='Bidi.ConformsTo*'
bench-pixel bench-accelerator bench-screens bidi-conformance: deps
	@mkdir -p build
	@$(PLAIN_CONFIGURE)
	@cmake --build build/plain -j$$(nproc) --target $(FIGURE_TARGET) >build/plain.$(FIGURE_TARGET).log 2>&1 || \
	  { tail -30 build/plain.$(FIGURE_TARGET).log; exit 1; }
	@build/plain/$(FIGURE_TARGET) $(FIGURE_ARGS)

figures-memory: deps
	@$(MAKE) --no-print-directory soak DURATION=570s
	@$(MAKE) --no-print-directory storm DURATION=1h

board-size: deps
	@mkdir -p build
	@cmake -S . -B build/arm -DVN_BUILD_KIND=arm -DCMAKE_TOOLCHAIN_FILE="$(CURDIR)/cmake/arm-none-eabi.cmake" \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1" >build/arm.configure.log 2>&1 || { cat build/arm.configure.log; exit 1; }
	@cmake --build build/arm -j$$(nproc) >build/arm.build.log 2>&1 || { tail -40 build/arm.build.log; exit 1; }
	@cmake/board_size.sh build/arm
