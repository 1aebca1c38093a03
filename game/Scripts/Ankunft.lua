-- Arrival in the woodcutters' village (a once-script of sector 1000,1000): Lene goes to the well
-- for water, stays there a while, and goes back to her place.
function main(core)
  local lene = core:getFigur("Magd_Lene")
  local well = Scripting.Waypoint(3.2, -15)
  lene:gotoWaypoint(well)
  if core:waitFor(lene, well) then
    print(string.format("Magd_Lene steht am Brunnen (%.1f, %.1f)", lene:getPosX(), lene:getPosZ()))
  end

  local player = core:getPlayer()
  local quest = core:getQuest(1)
  print(string.format("%02d:%02d Uhr, Tag %d: Du hast %d Gold, Ausdauer %d, Kraft %d, Gewandtheit %d, "
                      .. "Konstitution %d, Konzentration %d, Weisheit %d, Charisma %d, %d Trefferpunkte, RK %d",
                      core:getTimeHour(), core:getTimeMinute(), core:getTimeDay(),
                      player:getGeld(), player:getAusdauer(), player:getStrength(), player:getDexterity(),
                      player:getConstitution(), player:getConcentration(), player:getWisdom(),
                      player:getCharisma(), player:getTP(), player:getRK()))
  print(string.format("Quest \"%s\": Status %d, Fortschritt %d", quest:getName(), quest:getStatus(),
                      quest:getFortschritt()))
  quest:delete()
  player:delete()

  core:wait(120)
  local home = Scripting.Waypoint(lene:getDefaultPosX(), lene:getDefaultPosZ())
  lene:gotoWaypoint(home)
  core:waitFor(lene, home)
  print("Magd_Lene ist wieder an ihrem Platz")
  lene:delete()
end
