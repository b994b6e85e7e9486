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

// Prints as the console reporter does and keeps the time per iteration (ns)
// of every benchmark by name: the median of its repetitions where it ran
// more than once (--benchmark_repetitions, or Repetitions() at
// registration), else its one figure. Real time, or with aProcessorTime the
// processor time of the benchmark's thread (what a busy machine disturbs
// least).
class TableReporter : public benchmark::ConsoleReporter {
 public:
  explicit TableReporter(bool aProcessorTime = false) : mProcessorTime(aProcessorTime) {}
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& aRuns) override {
    for (const Run& run : aRuns) {
      const std::string name = run.run_name.str();
      const double time = mProcessorTime ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        mMedians[name] = ns[name] = time;
      else if (run.run_type == Run::RT_Iteration && !mMedians.count(name))
        ns[name] = time;
    }
    ConsoleReporter::ReportRuns(aRuns);
  }
  // The figure of one benchmark, 0 when it did not run.
  double Find(const std::string& aName) const {
    auto it = ns.find(aName);
    return it == ns.end() ? 0 : it->second;
  }

 private:
  bool mProcessorTime;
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

}  // namespace vnbench

#endif
