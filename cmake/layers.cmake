# The program's layers, lowest first: formats < host < emulated PC < game < program.
# A file belongs to the first layer one of whose patterns its path (relative to src/) matches;
# a source file that matches none is an error. CMakeLists.txt assigns the layer libraries'
# sources from this table, cmake/check_layers.cmake checks the includes against it and
# cmake/layer_map.cmake writes the map in ARCHITECTURE.md from it.
set(lumo_layers formats host pc game program)
set(lumo_layer_title_formats "formats")
set(lumo_layer_title_host "host")
set(lumo_layer_title_pc "emulated PC")
set(lumo_layer_title_game "game")
set(lumo_layer_title_program "program")

set(lumo_layer_formats
  "^startup/(bytes|episodes)\\.h$"
  "^episode_data/lzexe\\."
  "^[a-z_]+/[a-z0-9_]+_format\\.(h|cpp)$")
set(lumo_layer_host
  "^startup/(host|settings)\\."
  "^pc/host_clock\\.")
set(lumo_layer_pc
  "^(pc|mapper|cquarrions_gfx|episode_data)/")
set(lumo_layer_game
  "^(game|cutscenes)/")
set(lumo_layer_program
  "^startup/(program|main)\\."
  "^cquarrions_gui/")

# The only files that may include SDL, by what they are: the host services, the emulated PC's
# devices, the video output with its backends, the mapper and the launcher. Everything else
# (the formats, the game and the cutscenes in particular) reaches the host through them.
set(lumo_sdl_allowed
  "^startup/host\\.cpp$"                                             # host services
  "^pc/host_clock\\.cpp$"
  "^pc/(console|input|key_symbols|speaker|audio_device|screenshot)\\." # emulated PC's devices
  "^cquarrions_gfx/(output|video|video_[a-z]+|gl_[a-z]+|scale_nearest)\\." # output
  "^mapper/"                                                         # input mapper
  "^cquarrions_gui/")                                                # launcher

# Sets out to the layer's index in lumo_layers, or -1 when path matches no layer.
function(lumo_layer_of path out)
  set(index 0)
  foreach(layer ${lumo_layers})
    foreach(pattern ${lumo_layer_${layer}})
      if(path MATCHES "${pattern}")
        set(${out} ${index} PARENT_SCOPE)
        return()
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# Sets out to TRUE when path may include SDL.
function(lumo_sdl_allowed path out)
  foreach(pattern ${lumo_sdl_allowed})
    if(path MATCHES "${pattern}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()
