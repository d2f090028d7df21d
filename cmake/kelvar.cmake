# kelvar_library(FOLDER SOURCES a.cpp ... [USES folder...] [LINKS lib...]
#                [SDL] [PROGRAM_FILES a.cpp...] [FAULT_SWITCHES extra.cpp...])
# The one static library of a program folder, kelvar_FOLDER (a room of
# host/ is a folder of its own: host/window makes kelvar_host_window). The
# folders are layered: a library links, and its folder's sources include,
# only the folders it USES and what those use in turn, so the folders must
# be added lowest first, which also keeps the graph free of cycles. LINKS
# names outside libraries. SDL: the folder may include SDL's headers (as may
# every folder that uses it). PROGRAM_FILES: files of the folder that are
# not the library's but a program's on top of it (kelvar_program checks
# them). FAULT_SWITCHES: a second library, kelvar_FOLDER_faults, built with
# KELVAR_FAULT_SWITCHES and the extra sources, for the tests (so only when
# they are built); a test (or test library) that sets its
# KELVAR_FAULT_SWITCHES property gets that one everywhere instead.
#
# The build checks the folder's includes before it compiles the library
# (check_includes.cmake), so an include from a folder that is not below
# fails the build, naming the file and the line.
function(kelvar_library folder)
  cmake_parse_arguments(KL "SDL" "" "SOURCES;USES;LINKS;PROGRAM_FILES;FAULT_SWITCHES" ${ARGN})
  string(REPLACE "/" "_" target "kelvar_${folder}")
  kelvar_reach(${folder} "${KL_USES}" reach sdl links)
  if(KL_SDL)
    set(sdl ON)
  endif()

  set(variants ${target})
  add_library(${target} STATIC ${KL_SOURCES})
  if(KL_FAULT_SWITCHES AND KELVAR_TESTS)
    add_library(${target}_faults STATIC ${KL_SOURCES} ${KL_FAULT_SWITCHES})
    target_compile_definitions(${target}_faults PUBLIC KELVAR_FAULT_SWITCHES)
    list(APPEND variants ${target}_faults)
    set(link_item "$<IF:$<BOOL:$<TARGET_PROPERTY:KELVAR_FAULT_SWITCHES>>,${target}_faults,${target}>")
  else()
    set(link_item ${target})
  endif()

  set(exclude "")
  if(KL_PROGRAM_FILES)
    string(REPLACE ";" "," exclude "-DEXCLUDE=${KL_PROGRAM_FILES}")
  endif()
  kelvar_check_includes(${target}_includes ${folder} "${reach}" ${sdl} "${exclude}")
  foreach(variant IN LISTS variants)
    add_dependencies(${variant} ${target}_includes)
    target_include_directories(${variant} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${variant} PUBLIC ${links} ${KL_LINKS})
  endforeach()

  set_property(GLOBAL PROPERTY KELVAR_LAYER_${folder} ${reach})
  set_property(GLOBAL PROPERTY KELVAR_SDL_${folder} ${sdl})
  set_property(GLOBAL PROPERTY KELVAR_LINK_${folder} ${link_item})
endfunction()

# kelvar_program(target FOLDER folder SOURCES a.cpp ... USES folder...
#                [CHECKS b.cpp b.h ...] [EXCLUDE_FROM_ALL])
# A program on top of the folders it USES, its sources in FOLDER among the
# PROGRAM_FILES of that folder's library; its includes, and those of the
# CHECKS files (its own files built elsewhere), are checked as a
# library's are.
function(kelvar_program target)
  cmake_parse_arguments(KP "EXCLUDE_FROM_ALL" "FOLDER" "SOURCES;USES;CHECKS" ${ARGN})
  kelvar_reach(${KP_FOLDER} "${KP_USES}" reach sdl links)
  set(all "")
  if(KP_EXCLUDE_FROM_ALL)
    set(all EXCLUDE_FROM_ALL)
  endif()
  add_executable(${target} ${all} ${KP_SOURCES})
  set(files "")
  foreach(source IN LISTS KP_SOURCES KP_CHECKS)
    file(RELATIVE_PATH file ${PROJECT_SOURCE_DIR}/${KP_FOLDER} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    if(NOT file MATCHES "/")
      list(APPEND files ${file})
    endif()
  endforeach()
  string(REPLACE ";" "," files "${files}")
  kelvar_check_includes(${target}_includes ${KP_FOLDER} "${reach}" ${sdl} "-DFILES=${files}")
  add_dependencies(${target} ${target}_includes)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${links})
endfunction()

# The folders a folder may include (what it USES, and what those use), in
# reach; whether SDL's headers are among them, in sdl; the libraries to
# link, in links.
function(kelvar_reach folder uses reach_out sdl_out links_out)
  set(reach "")
  set(sdl OFF)
  set(links "")
  foreach(lower IN LISTS uses)
    get_property(known GLOBAL PROPERTY KELVAR_LINK_${lower} SET)
    if(NOT known)
      message(FATAL_ERROR "kelvar_library(${folder}): it uses ${lower}/, which is not added yet: "
        "the lower folder comes first, and two folders cannot use each other")
    endif()
    get_property(lower_reach GLOBAL PROPERTY KELVAR_LAYER_${lower})
    get_property(lower_sdl GLOBAL PROPERTY KELVAR_SDL_${lower})
    get_property(lower_link GLOBAL PROPERTY KELVAR_LINK_${lower})
    list(APPEND reach ${lower} ${lower_reach})
    list(APPEND links ${lower_link})
    if(lower_sdl)
      set(sdl ON)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES reach)
  list(SORT reach)
  set(${reach_out} ${reach} PARENT_SCOPE)
  set(${sdl_out} ${sdl} PARENT_SCOPE)
  set(${links_out} ${links} PARENT_SCOPE)
endfunction()

# The custom target name that runs check_includes.cmake on folder's files
# (narrowed by the -DFILES= or -DEXCLUDE= in select) whenever one changes.
function(kelvar_check_includes name folder reach sdl select)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.checked)
  list(REMOVE_DUPLICATES reach)
  string(REPLACE ";" "," may_use "${reach}")
  file(GLOB checked CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.hpp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDER=${folder}
      -DMAY_USE=${may_use} -DSDL=$<BOOL:${sdl}> ${select} -DSTAMP=${stamp}
      -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${checked} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking the includes of ${folder}/"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${stamp})
endfunction()

if(KELVAR_TESTS)
  include(GoogleTest)
endif()

# kelvar_test(name [FAULT_SWITCHES] SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable, registered with CTest test by test. Tests run
# from the source tree's data/ files where they need them, so the working
# directory is the build directory and paths are passed in as definitions.
# FAULT_SWITCHES: the test makes steps of the sound kit fail on purpose
# (directly or through kelvar_test_machine), so it links the framework built
# with the switches.
function(kelvar_test name)
  cmake_parse_arguments(KT "FAULT_SWITCHES" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${KT_SOURCES})
  set_target_properties(${name} PROPERTIES KELVAR_FAULT_SWITCHES ${KT_FAULT_SWITCHES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${KT_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KELVAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KELVAR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

# kelvar_bench(name SOURCES a.cpp LIBS lib1)
function(kelvar_bench name)
  cmake_parse_arguments(KB "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${KB_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${KB_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE
    KELVAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# kelvar_embed_files(TARGET target FILES a.bin b.bin SYMBOLS A B)
# Links each file into `target` as `extern const uint8_t SYMBOL[]` with its
# size in SYMBOL_size, written out by the kelvar_embed tool: tools/embed's,
# or for the browser build the build machine's own (an imported program).
function(kelvar_embed_files)
  cmake_parse_arguments(KE "" "TARGET" "FILES;SYMBOLS" ${ARGN})
  foreach(file symbol IN ZIP_LISTS KE_FILES KE_SYMBOLS)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND kelvar_embed ${file} ${out} ${symbol}
      DEPENDS $<TARGET_FILE:kelvar_embed> ${file}
      VERBATIM)
    target_sources(${KE_TARGET} PRIVATE ${out})
  endforeach()
endfunction()
