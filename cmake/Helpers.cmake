# kelvanor_library(<name> FOLDERS <dir>... [LINK <libs>...] [PRIVATE <libs>...] [EXCLUDE <regex>...]
#                  [INCLUDE <dirs>...])
# A static library of every source in the given folders (not recursing), so that a new file
# only has to be put into its folder. PRIVATE libraries stay hidden from the users of <name>.
# The library is known as its folder's (the room's) by the global property
# KELVANOR_LIBRARY_OF_<folder name>, which the test programs look up.
function(kelvanor_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINK;PRIVATE;EXCLUDE;INCLUDE" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS "${folder}/*.cpp")
    list(APPEND sources ${found})
    get_filename_component(room ${folder} NAME)
    set_property(GLOBAL PROPERTY KELVANOR_LIBRARY_OF_${room} ${name})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE})
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
    target_include_directories(${name} INTERFACE ${ARG_INCLUDE})
  endif()
endfunction()
