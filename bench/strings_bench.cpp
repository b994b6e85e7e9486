// String constants loaded from tables of 100, 1,000 and 10,000 strings of
// two characters, compressed and plain, each recorded as the converter
// records its tables: processor time per load, on the first pass after a
// full release (the compressed table expanded, the check's record of a
// table made) and on a second pass (cache hits). A load must cost the same
// wherever its string lies in its table, so the closing table gives, per
// kind of load, the ratio of the largest cost per load to the smallest.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/lzw_stream_writer.h"
#include "support/vntest.h"
#include "vnrte.h"

namespace {

constexpr int kSizes[] = {100, 1000, 10000};

// One table of aStrings two-character strings with its size record and
// the constants of all its strings.
struct BenchTable {
  BenchTable(int aStrings, bool aPlain) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < aStrings; i++)
      texts.push_back({(char16_t)(u'A' + i % 26), (char16_t)(u'a' + i / 26 % 26)});
    const lzwtest::TableData data = lzwtest::ExpandedEntries(texts);
    if (aPlain) {
      const std::vector<uint16_t> plain = lzwtest::PlainTable(data);
      words.assign((plain.size() + 1) / 2, 0);
      std::memcpy(words.data(), plain.data(), plain.size() * 2);
    } else {
      words = lzwtest::CompressedTable(data);
    }
    record = std::make_unique<vntest::RecordedResource>(words.data(), words.size() * 4);
    for (uint16_t offset : data.Offsets)
      constants.push_back(VnStringConstant{words.data(), offset});
  }
  std::vector<uint32_t> words;
  std::unique_ptr<vntest::RecordedResource> record;
  std::vector<VnStringConstant> constants;
};

BenchTable& TableOf(int aStrings, bool aPlain) {
  static std::map<std::pair<int, bool>, std::unique_ptr<BenchTable>> tables;
  auto& table = tables[{aStrings, aPlain}];
  if (!table) table = std::make_unique<BenchTable>(aStrings, aPlain);
  return *table;
}

void LoadAll(const BenchTable& aTable) {
  for (const VnStringConstant& constant : aTable.constants) {
    VnString string = VnLoadString(&constant);
    benchmark::DoNotOptimize(string);
    if (!string || string[2] != 0) std::abort();
  }
}

// One pass over every constant of the table; range 0: the strings, range
// 1: 1 for a plain table; aHit: a second pass, else the first after a full
// release.
void LoadPass(benchmark::State& aState, bool aHit) {
  vnbench::UseRunHeap();
  const BenchTable& table = TableOf((int)aState.range(0), aState.range(1) != 0);
  VnDisposeStrings(1);
  if (aHit) LoadAll(table);
  for (auto _ : aState) {
    if (!aHit) VnDisposeStrings(1);  // drops the table's block or record (timed: a few frees)
    LoadAll(table);
  }
  aState.SetItemsProcessed(aState.iterations() * (int64_t)table.constants.size());
  VnDisposeStrings(1);
  VnReleaseDecompressBuffers();
}

void BM_LoadStringFirst(benchmark::State& aState) { LoadPass(aState, false); }
void BM_LoadStringHit(benchmark::State& aState) { LoadPass(aState, true); }

void Sizes(benchmark::internal::Benchmark* aBenchmark) {
  for (int plain : {0, 1})
    for (int n : kSizes) aBenchmark->Args({n, plain});
}
BENCHMARK(BM_LoadStringFirst)->Apply(Sizes);
BENCHMARK(BM_LoadStringHit)->Apply(Sizes);

void PrintTable(const vnbench::TableReporter& aReporter) {
  std::printf("\nstring constant loads, median of the repetitions (processor ns per load; ratio: "
              "largest / smallest over the sizes)\n");
  std::printf("%-26s %9s %9s %9s %7s\n", "table, load", "100", "1,000", "10,000", "ratio");
  for (int plain : {0, 1})
    for (const char* load : {"First", "Hit"}) {
      double costs[3];
      double low = 0, high = 0;
      for (int i = 0; i < 3; i++) {
        const std::string name = std::string("BM_LoadString") + load + "/" +
                                 std::to_string(kSizes[i]) + "/" + std::to_string(plain);
        costs[i] = aReporter.FindCpu(name) / kSizes[i];
        low = i == 0 || costs[i] < low ? costs[i] : low;
        high = i == 0 || costs[i] > high ? costs[i] : high;
      }
      const std::string title = std::string(plain ? "plain" : "compressed") + ", " +
                                (load[0] == 'F' ? "first load" : "cache hit");
      std::printf("%-26s %9.1f %9.1f %9.1f %7.2f\n", title.c_str(), costs[0], costs[1], costs[2],
                  low > 0 ? high / low : 0.0);
    }
}

}  // namespace

int main(int argc, char** argv) { return vnbench::RunTable(argc, argv, PrintTable); }
