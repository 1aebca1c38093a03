-- Kai walks his round through the castle yard and comes back to his post. caller_object is Kai
-- (set by the dialog before this runs).
function main(core)
  local x, z = caller_object:getDefaultPosX(), caller_object:getDefaultPosZ()
  local round = {Scripting.Waypoint(x + 8, z), Scripting.Waypoint(x + 8, z + 8), Scripting.Waypoint(x, z + 8)}
  for _, point in ipairs(round) do
    caller_object:gotoWaypoint(point)
    if not core:waitFor(caller_object, point) then return end
  end
  caller_object:gotoWaypoint(Scripting.Waypoint(x, z))
end
