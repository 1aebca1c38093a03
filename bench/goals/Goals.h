#pragma once
// Each benchmark's goal, and the reference its figure is set against: another benchmark of the
// same program, run on the same data in the same run (a bare library call, the bytes written
// without the game's work), or one frame at 60 Hz. The ratio means the same on a busy machine
// as on an idle one. The benchmark programs' main (Goals.cpp) prints, after the runs, a table
// of figure, goal, reference and ratio; with KELVANOR_BENCH_TABLE set it also appends its rows
// to that file (tools/run-benchmarks.sh gathers them). A benchmark that stops with an error
// (its data missing: see missingData) shows it in its row instead of a figure, and the program
// ends with 1.
//
//   const bool goals = kelvanor::bench::goals({
//       {"BM_CastRayNearest", "within 10 % of Bullet's own", "BM_BulletRayNearest", 0, 1.10},
//       {"PlayerFrame", "under 50 µs", nullptr, 50e-6},
//       {"BM_Scripts/20", "p99 under 17 ms", nullptr, 17e-3, 0, "access_p99_ms"}});
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace kelvanor::bench {

// One frame at 60 Hz, in seconds.
constexpr double Frame = 1.0 / 60.0;

struct Goal {
  // As the program runs it, without the parts that say how it is timed ("/min_time:2.000",
  // "/iterations:40", "/real_time"): "BM_WorldUpdate/20", "StatusBarFrame/with_rebuild".
  const char* benchmark;
  const char* goal;  // in words
  // The reference benchmark of the same program; null for one frame.
  const char* reference = nullptr;
  double maxSeconds = 0;  // the figure's goal, when it has one
  double maxRatio = 0;    // the ratio's goal, when it has one
  // The figure is this counter of the run, in milliseconds, instead of its time; a reference
  // benchmark gives the same counter.
  const char* counter = nullptr;
  double maxAbove = 0;  // the most the figure may exceed its reference by, in seconds
};

// Registers goals, in the order of the table; meant for a namespace-scope initialiser.
bool goals(std::initializer_list<Goal> list);

// Stops the benchmark with an error instead of a figure when the data it measures is not
// there, with a line that says what is missing: true when it stopped. A figure measured on an
// empty world would pass for a met goal.
bool missingData(benchmark::State& state, bool missing, const std::string& what);
// The same for what the GUI logged while a window was built (a texture or font not found).
bool missingData(benchmark::State& state, const std::vector<std::string>& guiProblems, const std::string& what);

}  // namespace kelvanor::bench
