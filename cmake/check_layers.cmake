# Refuses an include that goes up the layers of the program (cmake/layers.cmake):
#   formats < host < emulated PC < game < program
# A file may include headers of its own layer and of the layers below it; every file belongs to
# a layer; only the files the table allows include SDL. The formats layer declares no global
# variables (constant tables aside) in its headers.
# Usage: cmake -DSRC=<src dir> [-DSTAMP=<file to touch on success>] -P check_layers.cmake

include("${CMAKE_CURRENT_LIST_DIR}/layers.cmake")

get_filename_component(SRC "${SRC}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(problems "")
foreach(f ${files})
  lumo_layer_of("${f}" own)
  if(own LESS 0)
    string(APPEND problems "  ${f} matches no layer\n")
    continue()
  endif()
  list(GET lumo_layers ${own} own_layer)
  set(own_name "${lumo_layer_title_${own_layer}}")
  lumo_sdl_allowed("${f}" sdl_ok)
  file(STRINGS "${SRC}/${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${includes})
    if(line MATCHES "#[ \t]*include[ \t]*[\"<]SDL[^\">]*[\">]")
      if(NOT sdl_ok)
        string(APPEND problems "  ${f} (${own_name}) includes SDL\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      lumo_layer_of("${target}" their)
      if(their GREATER own)
        list(GET lumo_layers ${their} their_layer)
        string(APPEND problems "  ${f} (${own_name}) includes ${target} (${lumo_layer_title_${their_layer}})\n")
      endif()
    endif()
  endforeach()
  if(own EQUAL 0 AND f MATCHES "\\.h$")
    file(STRINGS "${SRC}/${f}" globals REGEX "^[ \t]*extern[ \t]")
    list(FILTER globals EXCLUDE REGEX "extern[ \t]+(\"C\"[ \t]+)?const[ \t]") # constant data is no state
    if(globals)
      string(APPEND problems "  ${f} (formats) declares a global variable\n")
    endif()
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that go up the layers (formats < host < emulated PC < game < program), files of no layer and SDL outside its places:\n${problems}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
