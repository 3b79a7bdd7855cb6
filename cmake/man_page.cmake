# Writes the manual page from the program's own --help, so the two never
# disagree. Run at build time: cmake -DBINARY=... -DVERSION=... -DOUT=... -P man_page.cmake
# Option lines ("  --name VALUE   text") become tagged paragraphs, the
# "Game options:" and simulate usage lines become subsections, the rest text.
execute_process(COMMAND ${BINARY} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "man page: '${BINARY} --help' exited with ${rc}")
endif()

# troff: a backslash is \e, a dash in an option is \-, a line may not start
# with a dot or an apostrophe.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(TIMESTAMP today "%Y-%m-%d" UTC)  # SOURCE_DATE_EPOCH, when set, fixes it
set(page ".TH KICKABOUT 6 \"${today}\" \"kickabout ${VERSION}\" \"Games\"\n")
string(APPEND page ".SH NAME\nkickabout \\- arcade 3D football\n")
string(APPEND page ".SH SYNOPSIS\n.B kickabout\n[\\fIgame options\\fR]\n.br\n.B kickabout simulate\n[\\fIoptions\\fR]\n")
string(APPEND page ".SH DESCRIPTION\n")
string(APPEND page "A single-player 3D arcade football game: a quick match, a four-stage tournament or a ladder of short challenges, played with the keyboard, a gamepad or the mouse. \\fBkickabout simulate\\fR plays whole matches or challenge levels headless, with a fixed frame time and a seed, and prints their figures.\n")
string(APPEND page ".SH OPTIONS\n")
set(in_option FALSE)

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(first TRUE)
foreach(line IN LISTS lines)
  if(first)
    set(first FALSE)  # "kickabout X.Y.Z: arcade football" is the NAME line
    continue()
  endif()
  if(NOT line MATCHES "^  --" AND in_option)
    string(APPEND page ".PP\n")
    set(in_option FALSE)
  endif()
  if(line STREQUAL "")
    string(APPEND page ".PP\n")
  elseif(line MATCHES "^usage: kickabout simulate")
    string(APPEND page ".SS \"Simulate options\"\n")
  elseif(line MATCHES "^(usage: |       )kickabout")
    # the synopsis above says it
  elseif(line MATCHES "^([A-Z][a-z ]+options):$")
    string(APPEND page ".SS \"${CMAKE_MATCH_1}\"\n")
  elseif(line MATCHES "^  (--[a-z-]+)( [A-Za-z]+)? +(.*)$")
    roff_escape("${CMAKE_MATCH_1}" name)
    roff_escape("${CMAKE_MATCH_3}" text)
    string(STRIP "${CMAKE_MATCH_2}" metavar)
    set(in_option TRUE)
    if(metavar STREQUAL "")
      string(APPEND page ".TP\n.B ${name}\n${text}\n")
    else()
      string(APPEND page ".TP\n.BI \"${name} \" ${metavar}\n${text}\n")
    endif()
  else()
    string(STRIP "${line}" line)
    roff_escape("${line}" text)
    string(APPEND page "${text}\n")
  endif()
endforeach()

string(APPEND page ".SH FILES\n.TP\n.I ~/.local/share/kickabout/prefs.sqlite3\n")
string(APPEND page "The preferences (settings, progress, coins), or under \\fI$XDG_DATA_HOME/kickabout\\fR when that is set; \\fB$KICKABOUT_PREFS\\fR names another file.\n")
string(APPEND page ".SH EXIT STATUS\n0 on success, 1 when a run fails, 2 for a mistake on the command line.\n")
file(WRITE ${OUT} "${page}")
