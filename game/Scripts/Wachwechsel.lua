-- The evening watch (a daily script of sector 1000,1000, 20:00 to 20:30): Arne goes up to the
-- tower's platform, keeps watch, and comes back down to his post at the foot of the tower.
function main(core)
  local arne = core:getFigur("Waechter_Arne")
  -- With a height: the ground is looked for below it, on the platform.
  arne:teleportToWaypoint(Scripting.Waypoint(48, 14.5, -10))
  print(string.format("Waechter_Arne haelt Wache auf dem Turm (%.1f)", arne:getPosY()))
  core:wait(60)
  -- Without one: from where he stands, down to the ground at his post.
  arne:teleportToWaypoint(Scripting.Waypoint(arne:getDefaultPosX(), arne:getDefaultPosZ()))
  print(string.format("Waechter_Arne ist zurueck an seinem Posten (%.1f)", arne:getPosY()))
  arne:delete()
end
