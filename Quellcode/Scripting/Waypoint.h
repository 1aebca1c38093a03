#pragma once
// A place for a script: x, y and z, where 999.9 stands for a coordinate not given. A waypoint
// made from two numbers has no y, and setting its y later does not give it one.
#include "Scripting/ScriptHandles.h"

namespace Scripting {

class Waypoint {
 public:
  static constexpr double NotGiven = 999.9;

  Waypoint() = default;
  Waypoint(double x_, double z_) : x(x_), z(z_) {}
  Waypoint(double x_, double y_, double z_) : x(x_), y(y_), z(z_), yGiven(true) {}

  double getPosX() const { return x; }
  double getPosY() const { return y; }
  double getPosZ() const { return z; }
  void setPosX(double value) { x = value; }
  void setPosY(double value) { y = value; }
  void setPosZ(double value) { z = value; }
  bool hasY() const { return yGiven; }

  SCRIPTING_ARENA_OBJECT

 private:
  double x = NotGiven, y = NotGiven, z = NotGiven;
  bool yGiven = false;
};

}  // namespace Scripting
