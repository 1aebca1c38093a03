-- Arrival in Fichtenburg (a once-script of sector 995,1010): the town gives newcomers ten gold,
-- the guard takes three of them as bridge toll and shows the view from the castle tower.
function main(core)
  local player = core:getPlayer()
  core:wait(2)
  player:addGeld(10)
  player:removeGeld(3)
  print(string.format("Burgwache_Kai: Zehn Gold Willkommensgeld, drei Gold Brueckenzoll! (%d Gold)",
                      player:getGeld()))
  -- Two numbers: the player keeps the height (the ground here is level).
  player:teleportToWaypoint(Scripting.Waypoint(0, 12))
  core:wait(3)
  -- Three numbers: onto the tower's platform.
  player:teleportToWaypoint(Scripting.Waypoint(0, 18.5, -30))
  print(string.format("Burgwache_Kai: Von hier oben sieht man bis zum Holzfaellerdorf (%.1f, %.1f, %.1f)",
                      player:getPosX(), player:getPosY(), player:getPosZ()))
  player:delete()
end
