# The browser build's program: holdpoint.js and holdpoint.wasm, the content and the UI font packed
# into holdpoint.data, and the page of ours beside them (web/).
set_target_properties(holdpoint PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# The content packed for the page (scripts/web makes its sounds smaller); the bundled folder
# where that has not run.
set(HOLDPOINT_WEB_CONTENT "${CMAKE_BINARY_DIR}/content" CACHE PATH "The content packed for the browser")
if(NOT EXISTS "${HOLDPOINT_WEB_CONTENT}/build.json")
  set(HOLDPOINT_WEB_CONTENT "${PROJECT_SOURCE_DIR}/content")
endif()

# The UI font cut down to the characters the UI can draw (Dear ImGui's default range), by
# scripts/web; the full font where that has not run.
set(HOLDPOINT_WEB_FONT "${CMAKE_BINARY_DIR}/ui-font.ttf" CACHE FILEPATH "The UI font packed for the browser")
if(NOT EXISTS "${HOLDPOINT_WEB_FONT}")
  set(HOLDPOINT_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
endif()

# SDL2's audio calls these from JavaScript; a '$' in a link option would be mangled for Ninja.
file(WRITE "${CMAKE_BINARY_DIR}/library-functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]")

# web/store.js mounts the store's folder on IndexedDB in a page, and the host's files under
# /host under node (for scripts, recordings and traces).
target_link_options(holdpoint PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web,node -sEXIT_RUNTIME=1 -lidbfs.js -lnodefs.js
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/store.js"
  "SHELL:--preload-file ${HOLDPOINT_WEB_CONTENT}@/content"
  "SHELL:--preload-file ${HOLDPOINT_WEB_FONT}@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
)
set_property(TARGET holdpoint APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/store.js")
if(EXISTS "${CMAKE_BINARY_DIR}/content.stamp")
  set_property(TARGET holdpoint APPEND PROPERTY LINK_DEPENDS "${CMAKE_BINARY_DIR}/content.stamp")
endif()

# The page and what makes it an installable app that starts offline.
set(page_files index.html holdpoint-page.js service-worker.js manifest.webmanifest icon.svg icon-192.png icon-512.png)
foreach(file ${page_files})
  configure_file("${PROJECT_SOURCE_DIR}/web/${file}" "${CMAKE_BINARY_DIR}/${file}" COPYONLY)
endforeach()
