# The game directory of this build: the game runs in it, and the tests, benchmarks and tools read
# the demo world there. It holds the committed data of game/ as links, so that an edit there shows
# at once, and what the build makes (the media, plugins.cfg) as files of its own, so that several
# builds of one checkout and their tests never write into each other's. ./kelvanor.sh gives
# game/ itself, where the player plays.
set(KELVANOR_GAME_DIR "${CMAKE_BINARY_DIR}/game" CACHE PATH
    "The game directory this build fills with the demo world (the checkout's game/ for a player's build)")
get_filename_component(KELVANOR_GAME_DIR "${KELVANOR_GAME_DIR}" ABSOLUTE BASE_DIR "${CMAKE_BINARY_DIR}")
# The committed data: text files only.
set(KELVANOR_GAME_DATA "${CMAKE_SOURCE_DIR}/game")

if(NOT KELVANOR_GAME_DIR STREQUAL KELVANOR_GAME_DATA)
  file(GLOB_RECURSE _data RELATIVE "${KELVANOR_GAME_DATA}" CONFIGURE_DEPENDS "${KELVANOR_GAME_DATA}/*")
  # What the build and the game write into a game directory, as git ignores it in game/ (where a
  # player's build puts it): never linked, the build makes its own.
  list(FILTER _data EXCLUDE REGEX
       "[.](mesh|skeleton|png|jpg|dds|mp3|ogg|wav|ttf|log)$|^(plugins|ogre)[.]cfg$|^Impostor|^Save/.*[.](XML|tmp)$|^XML/Quests/|^Dialoge/|^Data/SFX/")
  # A file taken out of game/ leaves no dangling link behind.
  file(GLOB_RECURSE _links LIST_DIRECTORIES false "${KELVANOR_GAME_DIR}/*")
  foreach(link IN LISTS _links)
    if(IS_SYMLINK "${link}" AND NOT EXISTS "${link}")
      file(REMOVE "${link}")
    endif()
  endforeach()
  foreach(file IN LISTS _data)
    set(_link "${KELVANOR_GAME_DIR}/${file}")
    if(NOT EXISTS "${_link}" AND NOT IS_SYMLINK "${_link}")
      get_filename_component(_folder "${_link}" DIRECTORY)
      file(MAKE_DIRECTORY "${_folder}")
      file(CREATE_LINK "${KELVANOR_GAME_DATA}/${file}" "${_link}" SYMBOLIC)
    endif()
  endforeach()
endif()

# The engine's plug-in list, with the absolute plug-in folder of this machine.
configure_file(${CMAKE_SOURCE_DIR}/cmake/plugins.cfg.in "${KELVANOR_GAME_DIR}/plugins.cfg" @ONLY)
