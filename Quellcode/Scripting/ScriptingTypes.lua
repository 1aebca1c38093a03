-- Read by the binding generator before each package. A waypoint is passed by value, so the
-- generated code copies it from the pointer in its userdata; our own check turns a deleted one
-- (whose userdata is empty) away before that copy.
_is_functions["Scripting::Waypoint"] = "Scripting::isWaypoint"
