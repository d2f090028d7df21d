# Writes the names the program's modules take from the program as a linker
# script of EXTERN lines, run by the build as `cmake -P`:
#
#   cmake -DNM=<nm> -DMODULES=<a.so,b.so> -DARCHIVES=<a.a,b.a> -DOUT=<file>
#         -P module_needs.cmake
#
# The program links its libraries as archives, which give it only what its
# own code calls; linked with this script it keeps every framework and host
# name a module calls too, so each module binds to the program's one copy.
# A module's name is the program's when one of the ARCHIVES defines it; the
# module's other undefined names (the C and C++ runtimes, SDL, the window
# system, FFmpeg) are left to their libraries.

cmake_minimum_required(VERSION 3.20)

foreach(var NM MODULES ARCHIVES OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "module_needs.cmake: ${var} is not set")
  endif()
endforeach()
string(REPLACE "," ";" MODULES "${MODULES}")
string(REPLACE "," ";" ARCHIVES "${ARCHIVES}")

set(defined "")
foreach(archive IN LISTS ARCHIVES)
  execute_process(COMMAND ${NM} --defined-only --extern-only --format=posix ${archive}
    OUTPUT_VARIABLE listing RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "module_needs.cmake: ${NM} could not read ${archive}")
  endif()
  # "name T value size" lines; the archive's member headers end in ":".
  string(REGEX MATCHALL "(^|\n)[^ \t\n:]+ [TDBRVW] " names "${listing}")
  foreach(entry IN LISTS names)
    string(REGEX REPLACE "^\n?([^ ]+) .*" "\\1" name "${entry}")
    list(APPEND defined ${name})
  endforeach()
endforeach()

set(kept "")
foreach(module IN LISTS MODULES)
  execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${module}
    OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "module_needs.cmake: ${NM} could not read ${module}")
  endif()
  string(REGEX MATCHALL "(^|\n)[^ \t\n@]+ U" needed "${listing}")
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE "^\n?([^ ]+) U" "\\1" name "${entry}")
    if(name IN_LIST defined)
      list(APPEND kept ${name})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES kept)
set(script "/* The program's names its modules call (host/module_needs.cmake). */\n")
foreach(name IN LISTS kept)
  string(APPEND script "EXTERN(${name})\n")
endforeach()
# Written only when it changes, so the program is not linked again for
# nothing.
file(WRITE ${OUT}.new "${script}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
