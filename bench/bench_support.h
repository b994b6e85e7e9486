// Shared pieces of the benchmarks: stand-ins of the board's frame-buffer
// hooks (no buffer is ever swapped in a benchmark), the runtime heap of a
// run, and a console reporter that keeps the figures for the closing table.
#ifndef VN_BENCH_SUPPORT_H
#define VN_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vnrte.h"

// The display adaptation in the engine library calls these board hooks;
// weak, so that a benchmark linked with the board layer takes its own.
void VnBspDisplayWaitForCompletion(void);
void VnBspDisplayCommitBuffer(void* aAddress);
__attribute__((weak)) void VnBspDisplayWaitForCompletion(void) {}
__attribute__((weak)) void VnBspDisplayCommitBuffer(void* aAddress) { (void)aAddress; }

namespace vnbench {

// Makes the run's heap the runtime heap: one pool of 16 MiB, kept between
// the benchmarks (each gives back what it took), and made the heap again
// after a benchmark that made its own (heap_bench).
inline void UseRunHeap() {
  static std::vector<uint64_t> pool((16u << 20) / 8);
  if (VnIsHeapPtr(&pool.back())) return;
  VnInitHeap(0);
  VnAddHeapMemoryPool(pool.data(), static_cast<int32_t>(pool.size() * 8));
}

// Prints as the console reporter does and keeps the real time per iteration
// (ns) of every benchmark by name: the median of its repetitions where it
// ran more than once (--benchmark_repetitions, or Repetitions() at
// registration), else its one figure.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  std::map<std::string, double> cpuNs;  // the same of the processor time
  void ReportRuns(const std::vector<Run>& aRuns) override {
    for (const Run& run : aRuns) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        mMedians[name] = ns[name] = run.GetAdjustedRealTime();
        cpuNs[name] = run.GetAdjustedCPUTime();
      } else if (run.run_type == Run::RT_Iteration && !mMedians.count(name)) {
        ns[name] = run.GetAdjustedRealTime();
        cpuNs[name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(aRuns);
  }
  // The figure of one benchmark, 0 when it did not run.
  double Find(const std::string& aName) const {
    auto it = ns.find(aName);
    return it == ns.end() ? 0 : it->second;
  }
  double FindCpu(const std::string& aName) const {
    auto it = cpuNs.find(aName);
    return it == cpuNs.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> mMedians;
};

// The command line with the defaults of a table run put in front: five
// repetitions of 0.1 s each, aggregates only (a flag given on the command
// line comes later and wins).
inline std::vector<char*> TableArguments(int aArgc, char** aArgv) {
  static char repetitions[] = "--benchmark_repetitions=5";
  static char minTime[] = "--benchmark_min_time=0.1";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args = {aArgv[0], repetitions, minTime, aggregates};
  for (int i = 1; i < aArgc; i++) args.push_back(aArgv[i]);
  args.push_back(nullptr);
  return args;
}

// The main of a table run: the benchmarks with TableArguments' defaults,
// then aPrint (reporter) with their figures; 1 for an unknown argument.
template <class TPrint>
int RunTable(int aArgc, char** aArgv, TPrint aPrint) {
  std::vector<char*> args = TableArguments(aArgc, aArgv);
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  aPrint(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace vnbench

#endif
