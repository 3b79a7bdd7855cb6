# Fails when a source includes a header of a folder ranked above its own, or
# when the files of the game and the layers on it include each other round in
# a cycle.
#   cmake -DROOT=<dir holding src/> [-DSTAMP=<file>] -P check_layers.cmake
# Folders, lowest rank first; each may include its own folder and lower ranks:
#   platform <- game_base <- match <- presentation <- frontend <- shell
#            <- content <- sim, desktop
# (game_base to shell are the game library; sim and desktop share a rank and
# may not see each other.) apps/, tests/ and bench/ sit on top and may include
# anything. Both include forms are read: "folder/file.hpp" and
# <folder/file.hpp>, a quoted path beside the file ("file.hpp", "../x/y.hpp")
# and any path through ".."; an angle path whose first folder is not one of
# src/'s is a system or third-party header and is skipped.
#
# Cycles: a module is a .hpp with its .cpp; module A uses module B when either
# file of A includes B's header. No module may reach itself through uses.
if(NOT ROOT)
  message(FATAL_ERROR "check_layers: ROOT not set")
endif()

set(layer_platform 0)
set(layer_game_base 1)
set(layer_match 2)
set(layer_presentation 3)
set(layer_frontend 4)
set(layer_shell 5)
set(layer_content 6)
set(layer_sim 7)
set(layer_desktop 7)
file(GLOB_RECURSE sources "${ROOT}/src/*.cpp" "${ROOT}/src/*.hpp")
set(violations "")
set(modules "")
foreach(file ${sources})
  file(RELATIVE_PATH rel "${ROOT}/src" "${file}")
  string(REGEX MATCH "^[^/]+" from "${rel}")
  if(NOT DEFINED layer_${from})
    list(APPEND violations "${rel}: folder '${from}' belongs to no layer")
    continue()
  endif()
  string(REGEX REPLACE "\\.[^./]+$" "" module "${rel}")
  list(APPEND modules "${module}")
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*" "\\1" form "${line}")
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*" "\\2" header "${line}")
    # Read the path as the compiler finds it: a quoted one beside the file
    # first ("second.hpp", "../content/levels.hpp"), and with any ".." taken
    # out, so <platform/../content/levels.hpp> counts as content's.
    get_filename_component(dir "${rel}" DIRECTORY)
    if(form STREQUAL "\"" AND EXISTS "${ROOT}/src/${dir}/${header}")
      set(header "${dir}/${header}")
    endif()
    cmake_path(NORMAL_PATH header)
    if(NOT header MATCHES "/")
      continue()  # a third-party single header (stb) or a system one
    endif()
    string(REGEX MATCH "^[^/]+" to "${header}")
    if(NOT DEFINED layer_${to})
      if(form STREQUAL "\"")
        list(APPEND violations "${rel}: includes \"${header}\" from outside src/ layers")
      endif()
      continue()  # <SDL2/SDL.h>, <glm/glm.hpp> and the like
    endif()
    if(NOT to STREQUAL from AND layer_${to} GREATER_EQUAL layer_${from})
      list(APPEND violations "${rel}: includes ${header} (${to} is not below ${from})")
    endif()
    string(REGEX REPLACE "\\.[^./]+$" "" used "${header}")
    if(NOT used STREQUAL module AND EXISTS "${ROOT}/src/${header}")
      list(APPEND uses_${module} "${used}")
    endif()
  endforeach()
endforeach()

# Kahn's peel, run twice: a module that uses no module still standing can
# stand in no cycle, so take it away and look again; what is left is in a
# cycle or uses one. Peeling the rest from the other end (modules no standing
# module uses) leaves the cycles themselves.
list(REMOVE_DUPLICATES modules)
foreach(m ${modules})
  set(is_module_${m} TRUE)
endforeach()
foreach(m ${modules})
  if(DEFINED uses_${m})
    list(REMOVE_DUPLICATES uses_${m})
    foreach(u ${uses_${m}})
      if(is_module_${u})
        list(APPEND users_${u} "${m}")
      endif()
    endforeach()
  endif()
endforeach()
# Peels the modules standing whose <counted> edges all lead to peeled ones;
# taking one away frees the modules on its <freed> edges (uses or users).
macro(peel counted freed)
  set(ready "")
  foreach(m ${modules})
    if(NOT peeled_${m})
      set(left_${m} 0)
      foreach(n ${${counted}_${m}})
        if(is_module_${n} AND NOT peeled_${n})
          math(EXPR left_${m} "${left_${m}} + 1")
        endif()
      endforeach()
      if(left_${m} EQUAL 0)
        list(APPEND ready "${m}")
      endif()
    endif()
  endforeach()
  while(ready)
    list(POP_FRONT ready m)
    set(peeled_${m} TRUE)
    foreach(n ${${freed}_${m}})
      if(NOT peeled_${n})
        math(EXPR left_${n} "${left_${n}} - 1")
        if(left_${n} EQUAL 0)
          list(APPEND ready "${n}")
        endif()
      endif()
    endforeach()
  endwhile()
endmacro()
peel(uses users)
peel(users uses)
foreach(m ${modules})
  if(NOT peeled_${m})
    set(standing "")
    foreach(u ${uses_${m}})
      if(is_module_${u} AND NOT peeled_${u})
        list(APPEND standing "${u}")
      endif()
    endforeach()
    list(JOIN standing ", " standing)
    list(APPEND violations "${m}: in a cycle of includes (uses ${standing})")
  endif()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "layer check:\n  ${text}")
endif()
if(STAMP)
  file(WRITE "${STAMP}" "layers ok\n")
endif()
