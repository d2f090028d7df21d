# Checks one library folder's includes against the layering, run by the
# build as `cmake -P` (see kelvar_library in kelvar.cmake):
#
#   cmake -DROOT=<tree> -DFOLDER=<folder> -DMAY_USE=<a,b,...> -DSDL=ON|OFF
#         [-DFILES=<a.cpp,...>] [-DEXCLUDE=<a.cpp,...>] [-DSTAMP=<file>]
#         -P check_includes.cmake
#
# Every quoted include in ROOT/FOLDER (its own files, not its subfolders',
# which are folders of their own, such as host/window) is written from the
# tree's root, so its path without the file name names the folder it comes
# from: it must be FOLDER itself or one of MAY_USE (the folders FOLDER uses,
# directly or through others). FILES checks only those files of FOLDER,
# EXCLUDE all but those. SDL's headers are allowed only where SDL is ON.
# Every offending line is reported as file:line, then the check fails; when
# all is well it touches STAMP, which the build keeps as its output.

cmake_minimum_required(VERSION 3.25)

foreach(var ROOT FOLDER SDL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_includes.cmake: ${var} is not set")
  endif()
endforeach()
string(REPLACE "," ";" may_use "${MAY_USE}")

if(may_use)
  string(REPLACE ";" "/, " said "${may_use}")
  set(allowed "it may include only ${FOLDER}/ and ${said}/")
else()
  set(allowed "it may include only ${FOLDER}/")
endif()

if(DEFINED FILES)
  string(REPLACE "," ";" files "${FILES}")
  list(TRANSFORM files PREPEND "${FOLDER}/")
else()
  file(GLOB files RELATIVE "${ROOT}"
    "${ROOT}/${FOLDER}/*.cpp" "${ROOT}/${FOLDER}/*.h" "${ROOT}/${FOLDER}/*.hpp")
endif()
if(DEFINED EXCLUDE)
  string(REPLACE "," ";" excluded "${EXCLUDE}")
  list(TRANSFORM excluded PREPEND "${FOLDER}/")
  list(REMOVE_ITEM files ${excluded})
endif()
list(SORT files)

set(faults "")
foreach(file IN LISTS files)
  file(READ "${ROOT}/${file}" text)
  # One list element a line: the characters a CMake list treats specially
  # are masked first. Include lines never hold them, so nothing is lost.
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(header "${CMAKE_MATCH_1}")
      if(NOT header MATCHES "^(.+)/[^/]+$")
        set(fix "")
        if(EXISTS "${ROOT}/${FOLDER}/${header}")
          set(fix ": \"${FOLDER}/${header}\"")
        endif()
        list(APPEND faults "${file}:${number}: #include \"${header}\" is not written from the project root${fix}")
        continue()
      endif()
      set(from "${CMAKE_MATCH_1}")
      if(NOT from STREQUAL FOLDER AND NOT from IN_LIST may_use)
        list(APPEND faults "${file}:${number}: #include \"${header}\": ${FOLDER}/ may not use ${from}/ (${allowed})")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(SDL[^>]*)>" AND NOT SDL)
      list(APPEND faults "${file}:${number}: #include <${CMAKE_MATCH_1}>: ${FOLDER}/ may not include SDL's headers (only host/window/ and what uses it link SDL)")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " listed "${faults}")
  message(FATAL_ERROR "The layering forbids ${count} include(s) in ${FOLDER}/:\n  ${listed}\n")
endif()
if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
