# The browser build's program and page, in the build folder's page/, which
# holds exactly what a static host needs: kelvar.js, kelvar.wasm,
# kelvar.data (the show's data files, which the program reads from its
# working folder as natively) and the page's own files.
set(page_dir ${CMAKE_BINARY_DIR}/page)
set(web_data SCEESIK.XM 1.dgf 2.dgf 3.dgf 4.dgf 5.dgf)
set(preload "")
set(data_paths "")
foreach(f IN LISTS web_data)
  list(APPEND preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data/${f}@/${f}")
  list(APPEND data_paths ${PROJECT_SOURCE_DIR}/data/${f})
endforeach()

set_target_properties(kelvar_web PROPERTIES
  OUTPUT_NAME kelvar
  RUNTIME_OUTPUT_DIRECTORY ${page_dir}
  LINK_DEPENDS "${data_paths}")
target_link_options(kelvar_web PRIVATE
  # The scan-out sleeps to pace the show and give the page its turn: the
  # program's stack is saved and restored around each sleep.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  # A seek of study mode is an exception thrown from the clock's waits.
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  # The page starts the show on a click (browsers play sound only after
  # one), and learns the exit status when it ends. Each show is a fresh
  # instance of the program, made by kelvar_program(), so that it can be
  # played again from its start.
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -sMODULARIZE=1 -sEXPORT_NAME=kelvar_program
  "SHELL:-sEXPORTED_RUNTIME_METHODS=[callMain]"
  -sENVIRONMENT=web
  ${preload})

# The page's own files; the manifest, the service worker and the icons
# (the installed program's) make it installable and playable offline.
set(page_files kelvar.html present.js page.js study.js favicon.svg manifest.webmanifest
  service_worker.js offline.js)
list(TRANSFORM page_files PREPEND ${PROJECT_SOURCE_DIR}/host/web/)
list(APPEND page_files ${PROJECT_SOURCE_DIR}/packaging/icons/kelvar.png
  ${PROJECT_SOURCE_DIR}/packaging/icons/kelvar.svg)
set(page_out "")
foreach(source IN LISTS page_files)
  get_filename_component(f ${source} NAME)
  add_custom_command(OUTPUT ${page_dir}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${page_dir}/${f}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND page_out ${page_dir}/${f})
endforeach()
# A static server shows index.html for the folder's address.
add_custom_command(OUTPUT ${page_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/host/web/kelvar.html ${page_dir}/index.html
  DEPENDS ${PROJECT_SOURCE_DIR}/host/web/kelvar.html
  VERBATIM)
add_custom_target(kelvar_web_page DEPENDS ${page_out} ${page_dir}/index.html)
add_dependencies(kelvar_web kelvar_web_page)
