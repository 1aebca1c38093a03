-- Arrival in the woodcutters' village (a once-script of sector 1000,1000): the guard Arne walks
-- over to the foot of his tower, keeps an eye on the newcomer for two minutes, and goes back to
-- his post.
function main(core)
  local arne = core:getFigur("Waechter_Arne")
  local tower = Scripting.Waypoint(46.5, -4)
  arne:gotoWaypoint(tower)
  if core:waitFor(arne, tower) then
    print(string.format("%s steht am Turm (%.1f, %.1f)", arne:getName(), arne:getPosX(), arne:getPosZ()))
  end

  local player = core:getPlayer()
  local quest = core:getQuest(1)
  print(string.format("%02d:%02d Uhr am %d.%d.: Du hast %d Gold, Ausdauer %d, Kraft %d, Gewandtheit %d, "
                      .. "Konstitution %d, Konzentration %d, Weisheit %d, Charisma %d, %d Trefferpunkte, RK %d",
                      core:getTimeHour(), core:getTimeMinute(), core:getTimeDay(), core:getTimeMonth(),
                      player:getGeld(), player:getAusdauer(), player:getStrength(), player:getDexterity(),
                      player:getConstitution(), player:getConcentration(), player:getWisdom(),
                      player:getCharisma(), player:getTP(), player:getRK()))
  print(string.format("Quest \"%s\": Status %d, Fortschritt %d", quest:getName(), quest:getStatus(),
                      quest:getFortschritt()))
  quest:delete()
  player:delete()

  core:wait(120)
  local post = Scripting.Waypoint(arne:getDefaultPosX(), arne:getDefaultPosZ())
  arne:gotoWaypoint(post)
  core:waitFor(arne, post)
  print(arne:getName() .. " ist wieder auf seinem Posten")
  arne:delete()
end
