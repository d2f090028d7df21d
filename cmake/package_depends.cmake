# Read by cpack (CPACK_PROJECT_CONFIG_FILE, cmake/install.cmake): the
# package's Depends from the libraries the program and the window module
# link, its Recommends from what the capture module adds, both as
# dpkg-shlibdeps names them. kelvar_player_files, kelvar_capture_files and
# kelvar_package_work come from the build (package_files.cmake).

# shlibs_of(out files): the packages files' libraries come from, each with
# its version constraint, as a list.
function(shlibs_of out files)
  # dpkg-shlibdeps wants a debian/control to read, even an empty one.
  file(MAKE_DIRECTORY ${kelvar_package_work}/debian)
  file(TOUCH ${kelvar_package_work}/debian/control)
  # The modules' calls into the program are resolved by the program, not a
  # library: the warnings about symbols found nowhere are left out.
  execute_process(COMMAND dpkg-shlibdeps -O --warnings=0 ${files}
    WORKING_DIRECTORY ${kelvar_package_work}
    OUTPUT_VARIABLE line ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT line MATCHES "^shlibs:Depends=")
    message(FATAL_ERROR "dpkg-shlibdeps failed on ${files}")
  endif()
  string(REGEX REPLACE "^shlibs:Depends=" "" line "${line}")
  string(REPLACE ", " ";" list "${line}")
  set(${out} ${list} PARENT_SCOPE)
endfunction()

if(CPACK_GENERATOR STREQUAL "DEB")
  shlibs_of(depends "${kelvar_player_files}")
  shlibs_of(capture "${kelvar_capture_files}")
  # What the player already depends on is left out of the recommends.
  set(depended "")
  foreach(entry IN LISTS depends)
    string(REGEX REPLACE " .*" "" name "${entry}")
    list(APPEND depended ${name})
  endforeach()
  set(recommends "")
  foreach(entry IN LISTS capture)
    string(REGEX REPLACE " .*" "" name "${entry}")
    list(FIND depended ${name} at)
    if(at EQUAL -1)
      list(APPEND recommends "${entry}")
    endif()
  endforeach()
  list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
  list(JOIN recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
endif()
