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

# The simulator: a plain 64-bit build of the firmware over the board stand-in.
run: deps
	@mkdir -p build
	@cmake -S . -B build/plain -DVN_BUILD_KIND=plain -DCMAKE_BUILD_TYPE=Release >build/plain.configure.log 2>&1 || \
	  (cat build/plain.configure.log; exit 1)
	@cmake --build build/plain -j$$(nproc) --target vnsim 2>/dev/null || \
	  { echo "The firmware is not assembled yet: the simulator target 'vnsim' does not exist."; exit 1; }
	@build/plain/vnsim $(ARGS)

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
