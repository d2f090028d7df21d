# What the browser build links instead of the system's libraries: libopenmpt
# compiled to wasm from its source (KELVAR_OPENMPT_SOURCE, the folder
# `apt-get source libopenmpt` unpacks; scripts/web_deps.sh fetches it), and
# the build machine's own data embedding tool (KELVAR_EMBED_TOOL), since
# one compiled here would be wasm and could not run during the build.
set(KELVAR_OPENMPT_SOURCE "" CACHE PATH "libopenmpt's unpacked source")
set(KELVAR_EMBED_TOOL "" CACHE FILEPATH "kelvar_embed built for the build machine")
if(NOT EXISTS "${KELVAR_OPENMPT_SOURCE}/libopenmpt/libopenmpt.h")
  message(FATAL_ERROR "The web build needs KELVAR_OPENMPT_SOURCE (libopenmpt's source); ./web sets it")
endif()
if(NOT EXISTS "${KELVAR_EMBED_TOOL}")
  message(FATAL_ERROR "The web build needs KELVAR_EMBED_TOOL (a native kelvar_embed); ./web sets it")
endif()

# Only the module player: XM needs none of the optional decoders (zlib,
# mpg123, vorbis), so none are configured.
set(mpt ${KELVAR_OPENMPT_SOURCE})
file(GLOB openmpt_sources CONFIGURE_DEPENDS
  ${mpt}/common/*.cpp
  ${mpt}/soundlib/*.cpp
  ${mpt}/soundlib/plugins/*.cpp
  ${mpt}/soundlib/plugins/dmo/*.cpp
  ${mpt}/sounddsp/*.cpp)
list(APPEND openmpt_sources
  ${mpt}/libopenmpt/libopenmpt_c.cpp
  ${mpt}/libopenmpt/libopenmpt_cxx.cpp
  ${mpt}/libopenmpt/libopenmpt_impl.cpp
  ${mpt}/libopenmpt/libopenmpt_ext_impl.cpp)
add_library(kelvar_openmpt STATIC ${openmpt_sources})
target_compile_definitions(kelvar_openmpt PRIVATE LIBOPENMPT_BUILD)
target_include_directories(kelvar_openmpt PRIVATE
  ${mpt}/build/svn_version ${mpt} ${mpt}/src ${mpt}/common)
target_include_directories(kelvar_openmpt SYSTEM INTERFACE ${mpt})
# Its own code, not ours: its warnings are not this project's to read.
target_compile_options(kelvar_openmpt PRIVATE -w)
set_target_properties(kelvar_openmpt PROPERTIES CXX_STANDARD 17)

# The names the libraries link against in the native build.
add_library(PkgConfig::OPENMPT INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENMPT INTERFACE kelvar_openmpt)
if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED)
endif()

add_executable(kelvar_embed IMPORTED)
set_target_properties(kelvar_embed PROPERTIES IMPORTED_LOCATION ${KELVAR_EMBED_TOOL})
