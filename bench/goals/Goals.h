#pragma once
// Each benchmark's goal, and the reference its figure is set against: another benchmark of the
// same program, run on the same data in the same run (a bare library call, the bytes written
// without the game's work), or one frame at 60 Hz. The ratio means the same on a busy machine
// as on an idle one. The benchmark programs' main (Goals.cpp) prints, after the runs, a table
// of figure, goal, reference and ratio; with KELVANOR_BENCH_TABLE set it also appends its rows
// to that file (tools/run-benchmarks.sh gathers them).
//
//   const bool goals = kelvanor::bench::goals({
//       {"BM_CastRayNearest", "within 10 % of Bullet's own", "BM_BulletRayNearest", 0, 1.10},
//       {"PlayerFrame", "under 50 µs", nullptr, 50e-6}});
#include <initializer_list>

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
};

// Registers goals, in the order of the table; meant for a namespace-scope initialiser.
bool goals(std::initializer_list<Goal> list);

}  // namespace kelvanor::bench
