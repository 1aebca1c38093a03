-- Every morning between 8:00 and 9:30 (a daily script of sector 1000,1000): the woodcutter Jost
-- takes the barrels from the stack by his house to the well, waits there, and walks home.
function main(core)
  local jost = core:getFigur("Holzfaeller_Jost")
  local stack = Scripting.Waypoint(-24.2, -23.2)
  jost:gotoWaypoint(stack)
  core:waitFor(jost, stack)
  core:removeModel("1000_1000_Fass_stapel")

  local well = Scripting.Waypoint(-3.2, -14)
  jost:gotoWaypoint(well)
  core:waitFor(jost, well)
  print(string.format("Holzfaeller_Jost hat die Faesser zum Brunnen gebracht (%.1f, %.1f)",
                      jost:getPosX(), jost:getPosZ()))
  core:wait(30)

  local home = Scripting.Waypoint(jost:getDefaultPosX(), jost:getDefaultPosZ())
  jost:gotoWaypoint(home)
  core:waitFor(jost, home)
  print("Holzfaeller_Jost ist wieder zu Hause")
  jost:delete()
end
