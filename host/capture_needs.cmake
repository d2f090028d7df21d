# Writes the names the capture module takes from the program as a linker
# script of EXTERN lines, run by the build as `cmake -P`:
#
#   cmake -DNM=<nm> -DMODULE=<libkelvar_capture.so> -DOUT=<file> -P capture_needs.cmake
#
# The program links its libraries as archives, which give it only what its
# own code calls; linked with this script it keeps every framework and host
# name the module calls too, so the module always binds to the program's
# one copy. The module's other undefined names (the C and C++ runtimes,
# FFmpeg) carry a version (name@VERSION) and are left to their libraries.

foreach(var NM MODULE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "capture_needs.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NM} -D --undefined-only ${MODULE}
  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "capture_needs.cmake: ${NM} could not read ${MODULE}")
endif()
string(REGEX MATCHALL "[ \t]U [^ \t\n@]+\n" needed "${listing}")
set(script "/* The program's names the capture module calls (host/capture_needs.cmake). */\n")
foreach(line IN LISTS needed)
  string(REGEX REPLACE "[ \t]U ([^\n]+)\n" "\\1" name "${line}")
  string(APPEND script "EXTERN(${name})\n")
endforeach()
# Written only when it changes, so the program is not linked again for
# nothing.
file(WRITE ${OUT}.new "${script}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
