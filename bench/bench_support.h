// Shared pieces of the engine benchmarks: stand-ins of the board's
// frame-buffer hooks (no buffer is ever swapped in a benchmark) and a
// console reporter that keeps the figures for the closing table.
#ifndef VN_BENCH_SUPPORT_H
#define VN_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The display adaptation in the engine library calls these board hooks;
// weak, so that a benchmark linked with the board layer takes its own.
void VnBspDisplayWaitForCompletion(void);
void VnBspDisplayCommitBuffer(void* aAddress);
__attribute__((weak)) void VnBspDisplayWaitForCompletion(void) {}
__attribute__((weak)) void VnBspDisplayCommitBuffer(void* aAddress) { (void)aAddress; }

namespace vnbench {

// Prints as the console reporter does and keeps the real time per iteration
// (ns) of every run by benchmark name.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& aRuns) override {
    for (const Run& run : aRuns)
      if (run.run_type == Run::RT_Iteration) ns[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(aRuns);
  }
  // The figure of one benchmark, 0 when it did not run.
  double Find(const std::string& aName) const {
    auto it = ns.find(aName);
    return it == ns.end() ? 0 : it->second;
  }
};

}  // namespace vnbench

#endif
