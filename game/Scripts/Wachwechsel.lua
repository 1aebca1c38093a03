-- The evening watch (a daily script of sector 1000,1000, 20:00 to 20:30): Arne goes up to the
-- tower's platform, keeps watch, and comes back down to his post at the foot of the tower.
function main(core)
  local arne = core:getFigur("Waechter_Arne")
  -- With a height: the ground is looked for from 3 above it down, so 12.5 finds the platform's
  -- floor at 14 (and not the roof above it). He stands on the lift's side of the platform: the
  -- lift's upper end lies on the other side, out of his reach.
  arne:teleportToWaypoint(Scripting.Waypoint(46.3, 12.5, -10))
  print(string.format("Waechter_Arne haelt Wache auf dem Turm (%.1f)", arne:getPosY()))
  core:wait(60)
  -- Without one: from where he stands, down to the ground at his post.
  arne:teleportToWaypoint(Scripting.Waypoint(arne:getDefaultPosX(), arne:getDefaultPosZ()))
  print(string.format("Waechter_Arne ist zurueck an seinem Posten (%.1f)", arne:getPosY()))
  arne:delete()
end
