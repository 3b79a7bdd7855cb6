# Fails when a source includes a header of a layer above its own.
#   cmake -DROOT=<dir holding src/ and apps/> [-DSTAMP=<file>] -P check_layers.cmake
# Layers, lowest first; each may include its own and those below:
#   platform <- game (match, presentation, frontend, shell) <- content <- sim, desktop
# apps/, tests/ and bench/ sit on top and may include anything.
if(NOT ROOT)
  message(FATAL_ERROR "check_layers: ROOT not set")
endif()

set(layer_platform 0)
set(layer_match 1)
set(layer_presentation 1)
set(layer_frontend 1)
set(layer_shell 1)
set(layer_content 2)
set(layer_sim 3)
set(layer_desktop 3)

file(GLOB_RECURSE sources "${ROOT}/src/*.cpp" "${ROOT}/src/*.hpp")
set(violations "")
foreach(file ${sources})
  file(RELATIVE_PATH rel "${ROOT}/src" "${file}")
  string(REGEX MATCH "^[^/]+" from "${rel}")
  if(NOT DEFINED layer_${from})
    list(APPEND violations "${rel}: folder '${from}' belongs to no layer")
    continue()
  endif()
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" to "${header}")
    if(NOT header MATCHES "/")
      continue()  # a header beside the file (third-party single headers)
    endif()
    if(NOT DEFINED layer_${to})
      list(APPEND violations "${rel}: includes \"${header}\" from outside src/ layers")
    elseif(NOT to STREQUAL from AND layer_${to} GREATER_EQUAL layer_${from})
      # Same-rank folders other than the game's own four may not see each other
      # (sim and desktop), and nothing may see a higher rank.
      if(layer_${to} GREATER layer_${from} OR NOT layer_${from} EQUAL 1)
        list(APPEND violations "${rel}: includes \"${header}\" (${to} is not below ${from})")
      endif()
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "upward includes:\n  ${text}")
endif()
if(STAMP)
  file(WRITE "${STAMP}" "layers ok\n")
endif()
