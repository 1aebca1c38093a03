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
  std::map<std::string, double> counters;
  std::string error;
};

// The figure a goal reads from a result: its time, or its counter (in milliseconds).
bool figureOf(const Goal& goal, const Result& result, double& seconds) {
  if (!goal.counter) {
    seconds = result.seconds;
    return true;
  }
  auto found = result.counters.find(goal.counter);
  if (found == result.counters.end()) return false;
  seconds = found->second * 1e-3;
  return true;
}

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
      if (run.error_occurred) failed_ = true;
      result.seconds = seconds(run.GetAdjustedRealTime(), run.time_unit);
      result.counters.clear();
      for (const auto& [counter, value] : run.counters) result.counters[counter] = value.value;
    }
  }

  // A run stopped with an error: its data was missing, or it went wrong.
  bool failed() const { return failed_; }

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
    std::string line = std::string("| ") + goal.benchmark + (goal.counter ? std::string(" ") + goal.counter : "") + " | ";
    auto found = results_.find(goal.benchmark);
    if (!found->second.error.empty())
      return line + "FAILED: " + found->second.error + " | " + goal.goal + " | | |";
    double figure = 0;
    if (!figureOf(goal, found->second, figure)) return line + "FAILED: no counter " + goal.counter + " | " + goal.goal + " | | |";
    line += shown(figure);
    if (goal.maxSeconds > 0) line += figure <= goal.maxSeconds ? " (met)" : " (MISSED)";
    line += std::string(" | ") + goal.goal + " | ";

    double reference = Frame;
    if (goal.reference) {
      auto ref = results_.find(goal.reference);
      if (ref == results_.end() || !ref->second.error.empty() || !figureOf(goal, ref->second, reference) ||
          reference <= 0)
        return line + goal.reference + ": not run | |";
      line += std::string(goal.reference) + " " + shown(reference);
      if (goal.maxAbove > 0)
        line += std::string(", ") + shown(figure - reference) + " more" +
                (figure - reference <= goal.maxAbove ? " (met)" : " (MISSED)");
      line += " | ";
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
  bool failed_ = false;
};

}  // namespace

bool goals(std::initializer_list<Goal> list) {
  registered().insert(registered().end(), list.begin(), list.end());
  return true;
}

bool missingData(benchmark::State& state, bool missing, const std::string& what) {
  if (!missing) return false;
  const std::string line = "missing data: " + what + " (tools/run-benchmarks.sh builds the media)";
  state.SkipWithError(line.c_str());
  return true;
}

bool missingData(benchmark::State& state, const std::vector<std::string>& guiProblems, const std::string& what) {
  if (guiProblems.empty()) return false;
  // A MyGUI log line: time | section | level | message | source file | line.
  std::string message = guiProblems.front();
  std::size_t from = 0;
  for (int bar = 0; bar < 3 && from != std::string::npos; ++bar) from = message.find('|', from + (bar ? 1 : 0));
  if (from != std::string::npos) {
    const std::size_t to = message.find('|', from + 1);
    message = message.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
    message.erase(0, message.find_first_not_of(' '));
    message.erase(message.find_last_not_of(' ') + 1);
  }
  return missingData(state, true, what + ": " + message);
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
  return reporter.failed() ? 1 : 0;
}
