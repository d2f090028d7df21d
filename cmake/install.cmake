# What `cmake --install` puts on a machine, and the Debian package made of
# it (`cpack`, scripts/package_test.sh):
#   lib/kelvar/                 the program and its two modules, together,
#                               since it loads them from its own folder
#   share/kelvar/               the music and the pictures
#   games/kelvar                the launcher: runs the program in share/kelvar/
#   share/applications/, share/icons/hicolor/, share/metainfo/, share/man/man6/,
#   share/doc/kelvar/           the menu entry, icons, AppStream file,
#                               manual page, copyright and changelog
# A sanitizer build is for the tests and is never installed: its program
# may not even run outside the tests' environment (ThreadSanitizer's shadow
# memory), and the manual page is made by running it.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  return()
endif()

set(KELVAR_INSTALL_GAMESDIR games CACHE STRING
  "Where the launcher goes, under the prefix (games in a Debian layout, bin elsewhere)")
set(KELVAR_HOMEPAGE "https://kelvar.example.org/" CACHE STRING
  "The project's home page: the package's Homepage and the AppStream file's")
set(KELVAR_SCREENSHOT "${KELVAR_HOMEPAGE}show.png" CACHE STRING
  "The address of the screenshot the AppStream file names (docs/show.png, published)")
set(KELVAR_APPSTREAM_ID "org.example.kelvar" CACHE STRING
  "The AppStream component's reverse-DNS name, from the home page's domain")
set(kelvar_summary "1990s PC demo re-created: a fire-lit logo, shaded tori and a tunnel")
set(kelvar_libdir lib/kelvar)
set(kelvar_datadir share/kelvar)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS kelvar RUNTIME DESTINATION ${kelvar_libdir})
install(TARGETS kelvar_sdl kelvar_capture LIBRARY DESTINATION ${kelvar_libdir})
install(FILES ${PROJECT_SOURCE_DIR}/data/SCEESIK.XM ${PROJECT_SOURCE_DIR}/data/1.dgf
  ${PROJECT_SOURCE_DIR}/data/2.dgf ${PROJECT_SOURCE_DIR}/data/3.dgf
  ${PROJECT_SOURCE_DIR}/data/4.dgf ${PROJECT_SOURCE_DIR}/data/5.dgf
  DESTINATION ${kelvar_datadir})

# The launcher finds the program and the data relative to itself, so the
# tree runs wherever it is unpacked.
file(RELATIVE_PATH launcher_to_program /${KELVAR_INSTALL_GAMESDIR} /${kelvar_libdir}/kelvar)
file(RELATIVE_PATH launcher_to_data /${KELVAR_INSTALL_GAMESDIR} /${kelvar_datadir})
configure_file(${packaging}/kelvar.in ${staged}/kelvar @ONLY)
install(PROGRAMS ${staged}/kelvar DESTINATION ${KELVAR_INSTALL_GAMESDIR})

install(FILES ${packaging}/kelvar.desktop DESTINATION share/applications)
install(FILES ${packaging}/icons/kelvar.png DESTINATION share/icons/hicolor/256x256/apps)
install(FILES ${packaging}/icons/kelvar.svg DESTINATION share/icons/hicolor/scalable/apps)
configure_file(${packaging}/kelvar.metainfo.xml.in
  ${staged}/${KELVAR_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${staged}/${KELVAR_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)

# The manual page from the program's --help, remade whenever the program is.
add_custom_command(OUTPUT ${staged}/kelvar.6.gz
  COMMAND sh ${packaging}/manpage.sh $<TARGET_FILE:kelvar> ${staged}/kelvar.6.gz
    ${PROJECT_VERSION} ${kelvar_summary}
    ${CMAKE_INSTALL_PREFIX}/${kelvar_datadir} ${CMAKE_INSTALL_PREFIX}/${kelvar_libdir}
  DEPENDS kelvar ${packaging}/manpage.sh
  VERBATIM)
add_custom_command(OUTPUT ${staged}/changelog.gz
  COMMAND gzip -9n -c ${packaging}/changelog > ${staged}/changelog.gz
  DEPENDS ${packaging}/changelog)
add_custom_target(kelvar_install_files ALL DEPENDS ${staged}/kelvar.6.gz ${staged}/changelog.gz)
install(FILES ${staged}/kelvar.6.gz DESTINATION share/man/man6)
install(FILES ${packaging}/copyright ${staged}/changelog.gz DESTINATION share/doc/kelvar)

# The Debian package: `cpack` in the build folder writes kelvar_VERSION_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The package holds what `cmake --install` puts under the configured prefix
# (/usr for a Debian package: scripts/package_test.sh configures it so), so
# the manual page names the folders the package has.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
  "Kelvar maintainers <maintainers@users.noreply.c-seed-adaee4da.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KELVAR_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The synopsis, then the extended description (each line of it starts with
# a space in the control file; CPack adds them).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${kelvar_summary}
A real-time audiovisual show in the style of the early 1990s PC scene, in
a 320x200 screen of 256 colours, exact to the pixel, with its own tracker
tune: a fire-like glow over the logo and four still pictures, software-3D
Gouraud-shaded tori, and a textured tunnel beside a title panel.
.
It plays in a window with its music, or headless, writing every frame to
PNG files or the whole show with its sound to a video file.")
# Depends and Recommends are worked out from the built files when cpack
# runs (cmake/package_depends.cmake): the capture module's FFmpeg
# libraries only recommended, since the show plays without them.
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/package_files.cmake CONTENT
"set(kelvar_player_files \"$<TARGET_FILE:kelvar>;$<TARGET_FILE:kelvar_sdl>\")
set(kelvar_capture_files \"$<TARGET_FILE:kelvar_capture>\")
set(kelvar_package_work \"${PROJECT_BINARY_DIR}/package_depends\")
")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package_config.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
  "include(${PROJECT_BINARY_DIR}/package_files.cmake)\n"
  "include(${PROJECT_SOURCE_DIR}/cmake/package_depends.cmake)\n")
include(CPack)
