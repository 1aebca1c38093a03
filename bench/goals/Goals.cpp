// The benchmark programs' main: Google Benchmark's console output, then the table of goals and
// ratios (see Goals.h). The figures are wall-clock times per iteration (the Time column).
#include "goals/Goals.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace kelvanor::bench {
namespace {

std::vector<Goal>& registered() {
  static std::vector<Goal> list;
  return list;
}

double seconds(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return value * 1e-9;
    case benchmark::kMicrosecond: return value * 1e-6;
    case benchmark::kMillisecond: return value * 1e-3;
    case benchmark::kSecond: return value;
  }
  return value;
}

std::string shown(double s) {
  char text[32];
  if (s < 1e-6) std::snprintf(text, sizeof text, "%.0f ns", s * 1e9);
  else if (s < 1e-3) std::snprintf(text, sizeof text, "%.3g µs", s * 1e6);
  else if (s < 1) std::snprintf(text, sizeof text, "%.3g ms", s * 1e3);
  else std::snprintf(text, sizeof text, "%.3g s", s);
  return text;
}

struct Result {
  double seconds = 0;
  std::string error;
};

class GoalReporter : public benchmark::ConsoleReporter {
 public:
  explicit GoalReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the median stands for the runs.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      Result& result = results_[name];
      result.error = run.error_occurred ? run.error_message : std::string();
      result.seconds = seconds(run.GetAdjustedRealTime(), run.time_unit);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostringstream table;
    // Goals of benchmarks that did not run (a filter left them out) have no row.
    for (const Goal& goal : registered())
      if (results_.count(goal.benchmark)) table << row(goal) << "\n";
    if (table.str().empty()) return;
    std::ostream& out = GetOutputStream();
    out << "\n| benchmark | figure | goal | reference | ratio |\n|---|---|---|---|---|\n"
        << table.str();
    if (const char* file = std::getenv("KELVANOR_BENCH_TABLE"))
      std::ofstream(file, std::ios::app) << table.str();
  }

 private:
  std::string row(const Goal& goal) const {
    std::string line = std::string("| ") + goal.benchmark + " | ";
    auto found = results_.find(goal.benchmark);
    if (!found->second.error.empty())
      return line + "skipped: " + found->second.error + " | " + goal.goal + " | | |";
    const double figure = found->second.seconds;
    line += shown(figure);
    if (goal.maxSeconds > 0) line += figure <= goal.maxSeconds ? " (met)" : " (MISSED)";
    line += std::string(" | ") + goal.goal + " | ";

    double reference = Frame;
    if (goal.reference) {
      auto ref = results_.find(goal.reference);
      if (ref == results_.end() || !ref->second.error.empty() || ref->second.seconds <= 0)
        return line + goal.reference + ": not run | |";
      reference = ref->second.seconds;
      line += std::string(goal.reference) + " " + shown(reference) + " | ";
    } else {
      line += "one frame at 60 Hz, 16.7 ms | ";
    }
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, "%.3g", figure / reference);
    line += ratio;
    if (goal.maxRatio > 0) {
      std::snprintf(ratio, sizeof ratio, " (goal %.3g: %s)", goal.maxRatio,
                    figure / reference <= goal.maxRatio ? "met" : "MISSED");
      line += ratio;
    }
    return line + " |";
  }

  std::map<std::string, Result> results_;
};

}  // namespace

bool goals(std::initializer_list<Goal> list) {
  registered().insert(registered().end(), list.begin(), list.end());
  return true;
}

}  // namespace kelvanor::bench

int main(int argc, char** argv) {
  // The repetitions of all benchmarks run in a random order among each other, so that a
  // benchmark and its reference, each repeated, meet the same load of the machine. A flag given
  // on the command line comes later and holds.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  argc = count;
  argv = args.data();
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kelvanor::bench::GoalReporter reporter(isatty(STDOUT_FILENO)
                                             ? benchmark::ConsoleReporter::OO_Color
                                             : benchmark::ConsoleReporter::OO_None);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
