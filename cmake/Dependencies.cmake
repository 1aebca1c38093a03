# Every library the game is built on comes from Debian's packages (the scripts install them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Ogre 1.12: main, overlay (tray manager) and bites (config dialog, window events).
find_package(OGRE 1.12 REQUIRED COMPONENTS Bites Overlay)
add_library(kv_ogre INTERFACE)
target_link_libraries(kv_ogre INTERFACE OgreMain OgreOverlay OgreBites)
set(KELVANOR_OGRE_PLUGIN_DIR "${OGRE_PLUGIN_DIR}" CACHE PATH "Ogre plug-in folder written into plugins.cfg")
set(KELVANOR_OGRE_MEDIA_DIR "${OGRE_MEDIA_DIR}" CACHE PATH "Ogre's media folder (SdkTrays pack)")

pkg_check_modules(MYGUI REQUIRED IMPORTED_TARGET MYGUI>=3.4)
find_library(MYGUI_OGRE_PLATFORM_LIB NAMES MyGUI.OgrePlatform REQUIRED)
add_library(kv_mygui INTERFACE)
target_link_libraries(kv_mygui INTERFACE PkgConfig::MYGUI ${MYGUI_OGRE_PLATFORM_LIB} kv_ogre)

pkg_check_modules(OIS REQUIRED IMPORTED_TARGET OIS>=1.3)
add_library(kv_ois INTERFACE)
target_link_libraries(kv_ois INTERFACE PkgConfig::OIS)

find_path(IRRLICHT_INCLUDE_DIR irrXML.h PATH_SUFFIXES irrlicht REQUIRED)
find_library(IRRLICHT_LIB NAMES Irrlicht REQUIRED)
add_library(kv_irrlicht INTERFACE)
target_include_directories(kv_irrlicht SYSTEM INTERFACE ${IRRLICHT_INCLUDE_DIR})
target_link_libraries(kv_irrlicht INTERFACE ${IRRLICHT_LIB})

pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
add_library(kv_lua INTERFACE)
target_link_libraries(kv_lua INTERFACE PkgConfig::LUA51)

# tolua++: the generator runs at build time; the runtime becomes our shared library toLua,
# made from Debian's position-independent static archive.
find_program(TOLUA_GENERATOR NAMES tolua++5.1 REQUIRED)
find_path(TOLUA_INCLUDE_DIR tolua++.h REQUIRED)
find_library(TOLUA_STATIC_LIB NAMES libtolua++5.1.a REQUIRED)

pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml>=2.6)
add_library(kv_tinyxml INTERFACE)
target_link_libraries(kv_tinyxml INTERFACE PkgConfig::TINYXML)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet>=3.24)
add_library(kv_bullet INTERFACE)
target_link_libraries(kv_bullet INTERFACE PkgConfig::BULLET)

pkg_check_modules(SDL2MIXER REQUIRED IMPORTED_TARGET SDL2_mixer>=2.6)
add_library(kv_sdlmixer INTERFACE)
target_link_libraries(kv_sdlmixer INTERFACE PkgConfig::SDL2MIXER)

if(NOT KELVANOR_FUZZ)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
endif()

# The binding runtime is a shared library of its own, toLua, beside the program.
if(NOT KELVANOR_FUZZ)
  file(WRITE ${CMAKE_BINARY_DIR}/toLua_anchor.c "/* the toLua library is all archive */\n")
  add_library(toLua SHARED ${CMAKE_BINARY_DIR}/toLua_anchor.c)
  target_link_libraries(toLua PRIVATE "-Wl,--whole-archive" ${TOLUA_STATIC_LIB} "-Wl,--no-whole-archive"
                        PkgConfig::LUA51)
  target_include_directories(toLua INTERFACE ${TOLUA_INCLUDE_DIR})
  set_target_properties(toLua PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
