include(GoogleTest)

# kelvar_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable, registered with CTest test by test. Tests run
# from the source tree's data/ files where they need them, so the working
# directory is the build directory and paths are passed in as definitions.
function(kelvar_test name)
  cmake_parse_arguments(KT "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${KT_SOURCES})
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
  target_link_libraries(${name} PRIVATE ${KB_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE
    KELVAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
