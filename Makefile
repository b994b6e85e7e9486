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

# The simulator: a plain 64-bit build over the board stand-in. Until the
# firmware is assembled it runs the board-layer demo: in a window where a
# display exists, else headless in virtual time, writing frames as PNG.
run: deps
	@mkdir -p build/run
	@cmake -S . -B build/plain -DVN_BUILD_KIND=plain -DCMAKE_BUILD_TYPE=Release >build/plain.configure.log 2>&1 || \
	  (cat build/plain.configure.log; exit 1)
	@if cmake --build build/plain -j$$(nproc) --target vnsim >/dev/null 2>&1; then \
	  build/plain/vnsim $(ARGS); \
	elif [ -n "$${DISPLAY:-}" ]; then \
	  cmake --build build/plain -j$$(nproc) --target vnbspdemo_window >build/run/build.log 2>&1 || { tail -30 build/run/build.log; exit 1; }; \
	  build/plain/TargetSpecific/vnbspdemo_window $(ARGS); \
	else \
	  cmake --build build/plain -j$$(nproc) --target vnbspdemo_headless >build/run/build.log 2>&1 || { tail -30 build/run/build.log; exit 1; }; \
	  build/plain/TargetSpecific/vnbspdemo_headless --png 500,2000 --out build/run/frame --run 2000 $(ARGS) && \
	  echo "(no display: frames written to build/run/frame-*.png)"; \
	fi

bench: deps
	@mkdir -p build
	@cmake -S . -B build/plain -DVN_BUILD_KIND=plain -DCMAKE_BUILD_TYPE=Release >build/plain.configure.log 2>&1 || \
	  (cat build/plain.configure.log; exit 1)
	@cmake --build build/plain -j$$(nproc)
	@for b in build/plain/rte_bench build/plain/pixel_bench; do [ -x $$b ] && $$b; done; true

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
