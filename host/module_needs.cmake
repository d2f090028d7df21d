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

# The names in file that nm lists with the options, taken from the lines
# matching pattern, whose first group is the name.
function(names_in file options pattern out)
  execute_process(COMMAND ${NM} ${options} --format=posix ${file}
    OUTPUT_VARIABLE listing RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "module_needs.cmake: ${NM} could not read ${file}")
  endif()
  string(REGEX MATCHALL "(^|\n)${pattern}" lines "${listing}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n?${pattern}" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# "name T value size" lines; an archive's member headers end in ":".
set(defined "")
foreach(archive IN LISTS ARCHIVES)
  names_in(${archive} "--defined-only;--extern-only" "([^ \t\n:]+) [TDBRVW] " names)
  list(APPEND defined ${names})
endforeach()

# "name U" lines; a name with a version (name@VERSION) is a library's.
set(kept "")
foreach(module IN LISTS MODULES)
  names_in(${module} "-D;--undefined-only" "([^ \t\n@]+) U" needed)
  foreach(name IN LISTS needed)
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
