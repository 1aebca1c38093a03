-- Arrival in Fichtenburg (a once-script of sector 995,1010, which runs whenever the sector is
-- read: on every trip and every load): the town welcomes a newcomer once per game. Then it gives
-- ten gold, the guard takes three of them as bridge toll and shows the view from the castle
-- tower. Quest 14 remembers the welcome in the save; once it is finished, a later arrival or a
-- load leaves the player where it is.
function main(core)
  core:wait(2)
  local player = core:getPlayer()
  local welcome = core:getQuest(14)
  if not welcome:advance(4, 0) then
    print("Burgwache_Kai: Willkommen zurueck in Fichtenburg!")
    welcome:delete()
    player:delete()
    return
  end
  player:addGeld(10)
  player:removeGeld(3)
  print(string.format("Burgwache_Kai: Zehn Gold Willkommensgeld, drei Gold Brueckenzoll! (%d Gold)",
                      player:getGeld()))
  -- Two numbers: the player keeps the height (the ground here is level).
  player:teleportToWaypoint(Scripting.Waypoint(0, 12))
  core:wait(3)
  -- Three numbers: onto the tower's platform, where the lift down starts.
  player:teleportToWaypoint(Scripting.Waypoint(0, 18.5, -30))
  print(string.format("Burgwache_Kai: Von hier oben sieht man ueber ganz Fichtenburg (%.1f, %.1f, %.1f)",
                      player:getPosX(), player:getPosY(), player:getPosZ()))
  welcome:delete()
  player:delete()
end
