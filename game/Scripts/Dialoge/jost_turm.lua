-- Jost shows the way to the watch tower: he walks towards it, waits there a moment and goes
-- back to his wood pile. caller_object is Jost (set by the dialog before this runs).
function main(core)
  local turm = Scripting.Waypoint(36, -4)
  caller_object:gotoWaypoint(turm)
  core:waitFor(caller_object, turm)
  core:wait(3)
  caller_object:gotoWaypoint(Scripting.Waypoint(caller_object:getDefaultPosX(), caller_object:getDefaultPosZ()))
end
