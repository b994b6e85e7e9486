# Two commands for a fresh machine: `make run` and `make test`.
.PHONY: all run test test64 test32 arm bench deps clean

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
# PNG_AT (ms) to build/run/frame-<ms>.png; the run ends RUN_MS after reset
# (with TOUCH 100 ms after the later of the script's last step and the last
# frame), where the firmware is asked to stop and shuts down. ARGS go to the
# front end.
PNG_AT ?= 500,1500,2900
RUN_MS ?= 3000
run: deps
	@mkdir -p build/run
	@cmake -S . -B build/plain -DVN_BUILD_KIND=plain -DCMAKE_BUILD_TYPE=Release >build/plain.configure.log 2>&1 || \
	  (cat build/plain.configure.log; exit 1)
	@if [ -n "$${DISPLAY:-}" ] && [ -z "$(HEADLESS)$(TOUCH)" ] && \
	    cmake --build build/plain -j$$(nproc) --target vnsim_window >build/run/build.log 2>&1; then \
	  build/plain/TargetSpecific/vnsim_window $(ARGS); \
	else \
	  cmake --build build/plain -j$$(nproc) --target vnsim_headless >build/run/build.log 2>&1 || { tail -30 build/run/build.log; exit 1; }; \
	  build/plain/TargetSpecific/vnsim_headless --png $(PNG_AT) --out build/run/frame \
	    $(if $(TOUCH),--touch $(TOUCH),--run $(RUN_MS)) $(ARGS) && \
	  echo "(headless: frames written to build/run/frame-*.png)"; \
	fi

bench: deps
	@mkdir -p build
	@cmake -S . -B build/plain -DVN_BUILD_KIND=plain -DCMAKE_BUILD_TYPE=Release >build/plain.configure.log 2>&1 || \
	  (cat build/plain.configure.log; exit 1)
	@cmake --build build/plain -j$$(nproc)
	@for b in build/plain/*_bench; do [ -x $$b ] && $$b; done; true

clean:
	rm -rf build

# The decoder's fuzz target (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer);
# runs FUZZ_SECONDS seconds over the corpus in build/fuzz/corpus.
FUZZ_SECONDS ?= 300
.PHONY: fuzz
fuzz:
	@mkdir -p build/fuzz/corpus
	clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
	  -IPlatformPackage/RTE -Itools/lzw fuzz/decomp_fuzz.cpp PlatformPackage/RTE/vndecomp.cpp \
	  tools/lzw/lzw_encoder.cpp -o build/fuzz/decomp_fuzz
	build/fuzz/decomp_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=16384 -print_final_stats=1 \
	  -artifact_prefix=build/fuzz/ build/fuzz/corpus

# The SVG path parser's fuzz target, linked with the path module; runs
# FUZZ_SECONDS seconds over the corpus in build/fuzz/svg_corpus.
.PHONY: fuzz-svg
fuzz-svg:
	@mkdir -p build/fuzz/svg_corpus
	clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
	  -ffp-contract=off -ffunction-sections -Wl,--gc-sections -IPlatformPackage/RTE \
	  -IPlatformPackage/RGB565 -ITargetSpecific fuzz/svg_fuzz.cpp PlatformPackage/RGB565/vnsvg.cpp \
	  PlatformPackage/RGB565/vnpath.cpp PlatformPackage/RTE/vnvalue.cpp -o build/fuzz/svg_fuzz
	build/fuzz/svg_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 \
	  -print_final_stats=1 -artifact_prefix=build/fuzz/svg_ build/fuzz/svg_corpus

# The text fuzz targets (attributed-text mark-up, flow-text wrapper): the text
# modules with the runtime's strings, every block from the C heap; the bidi
# tables come from the tree's generator.
TEXTFUZZ_SOURCES = PlatformPackage/RGB565/vnattrtext.cpp PlatformPackage/RGB565/vnflowtext.cpp \
  PlatformPackage/RGB565/vnbidi.cpp build/fuzz/vnbidi_tables.cpp PlatformPackage/RGB565/vnfontres.cpp \
  PlatformPackage/RTE/vnstring.cpp PlatformPackage/RTE/vnformat.cpp
.PHONY: fuzz-attrtext fuzz-flowtext
fuzz-attrtext fuzz-flowtext: fuzz-%: deps
	@mkdir -p build/fuzz/$*-corpus
	@cmake -S . -B build/plain -DVN_BUILD_KIND=plain -DCMAKE_BUILD_TYPE=Release >build/plain.configure.log 2>&1 || \
	  (cat build/plain.configure.log; exit 1)
	@cmake --build build/plain --target vnucd >/dev/null
	build/plain/tools/ucd/vnucd --ucd /usr/share/unicode --source build/fuzz/vnbidi_tables.cpp
	clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
	  -IPlatformPackage/RTE -IPlatformPackage/RGB565 fuzz/$*_fuzz.cpp $(TEXTFUZZ_SOURCES) \
	  -o build/fuzz/$*_fuzz
	build/fuzz/$*_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  $(if $(wildcard fuzz/$*.dict),-dict=fuzz/$*.dict) -artifact_prefix=build/fuzz/$*- \
	  build/fuzz/$*-corpus
