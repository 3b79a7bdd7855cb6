# The browser build's libraries and programs (included by CMakeLists.txt when
# configured with emcmake; scripts/build-web does it). SDL2, SDL2_mixer,
# Bullet and SQLite are static wasm32 libraries in KICKABOUT_WEB_PREFIX, with
# the header-only GLM, stb and tweeny copied beside them.
set(KICKABOUT_WEB_PREFIX "" CACHE PATH "Where scripts/build-web installed the wasm32 libraries")
if(NOT KICKABOUT_WEB_PREFIX OR NOT EXISTS "${KICKABOUT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build needs the libraries scripts/build-web builds: "
                      "set KICKABOUT_WEB_PREFIX to its cache's prefix folder")
endif()
set(KICKABOUT_BENCH OFF)
set(web_inc ${KICKABOUT_WEB_PREFIX}/include)
set(web_lib ${KICKABOUT_WEB_PREFIX}/lib)

# Emscripten's libc++ has coroutines only as <experimental/coroutine>.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
include_directories(SYSTEM ${web_inc} ${web_inc}/SDL2)
# Exceptions are caught as on the desktop (a component's failing callback is
# logged, not fatal).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(BULLET_INCLUDE_DIRS ${web_inc}/bullet)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_link_libraries(PkgConfig::BULLET INTERFACE ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a
                      ${web_lib}/libLinearMath.a)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_link_libraries(SQLite::SQLite3 INTERFACE ${web_lib}/libsqlite3.a)
add_library(glm::glm INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${web_lib}/libSDL2.a)
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE ${web_lib}/libSDL2_mixer.a)

# kickabout.js + .wasm + .data with index.html and privacy.html: the site, in
# build/web. kickabout-node.js: the same game headless for node (simulate).
function(kick_web_programs)
  set(site ${CMAKE_BINARY_DIR}/web)
  set(fonts /usr/share/fonts/truetype/dejavu)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS ${fonts}/${font})
      message(FATAL_ERROR "The browser build ships ${fonts}/${font} (install fonts-dejavu-core)")
    endif()
  endforeach()
  set_target_properties(kickabout PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
  # SDL's audio needs two library functions that nothing else pulls in; their
  # names start with '$', so they are read from a file (no shell or make
  # quoting between).
  target_link_options(kickabout PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','ccall']"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
  set(page_files index.html web_page.js)
  foreach(f ${page_files})
    configure_file(${CMAKE_SOURCE_DIR}/web/${f} ${site}/${f} COPYONLY)
  endforeach()
  configure_file(${CMAKE_SOURCE_DIR}/src/desktop/privacy.html ${site}/privacy.html COPYONLY)

  add_executable(kickabout_node apps/kickabout.cpp)
  target_compile_options(kickabout_node PRIVATE ${KICK_WARNINGS})
  target_link_libraries(kickabout_node PRIVATE kickabout_sim kickabout_cli)
  set_target_properties(kickabout_node PROPERTIES OUTPUT_NAME kickabout-node SUFFIX ".js")
  target_link_options(kickabout_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  message(STATUS "Kickabout ${PROJECT_VERSION}: browser build (${CMAKE_BUILD_TYPE}) into ${site}, "
                 "warnings as errors ${KICKABOUT_WERROR}")
endfunction()
