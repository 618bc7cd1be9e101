# The web build of the program (included by the top-level CMakeLists.txt under emscripten; see
# tools/build-web.sh): the same program linked as lumo.js + lumo.wasm for web/index.html.
# LUMO_WEB_DATA names a folder (GAMEDATA/ and the demo files) packed as the preloaded /sample.
set(LUMO_WEB_DATA "" CACHE PATH "Folder packed into the page as the sample episodes")

set_target_properties(brambleby-lumo PROPERTIES OUTPUT_NAME lumo SUFFIX ".js")
target_link_options(brambleby-lumo PRIVATE
  # The game's loops block in SDL_Delay: ASYNCIFY turns each delay into a return to the browser.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
  --js-library ${CMAKE_SOURCE_DIR}/web/sdl_shims.js
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js)
set_property(TARGET brambleby-lumo APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/sdl_shims.js ${CMAKE_SOURCE_DIR}/web/pre.js)
if(LUMO_WEB_DATA)
  target_link_options(brambleby-lumo PRIVATE --preload-file ${LUMO_WEB_DATA}@/sample)
endif()

# The page beside the program.
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
