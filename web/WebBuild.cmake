# The browser build (emcmake cmake, from scripts/web): Bullet, Recast/Detour and SDL2 built for
# wasm into HOLDPOINT_WEB_DEPS/prefix, Dear ImGui compiled here from its Debian source package,
# and the header-only libraries from the system's include folder.
set(HOLDPOINT_WEB_DEPS "${PROJECT_SOURCE_DIR}/build-web-deps" CACHE PATH "The libraries built for wasm (scripts/web)")
set(web_prefix "${HOLDPOINT_WEB_DEPS}/prefix")
if(NOT EXISTS "${web_prefix}/lib/libSDL2.a")
  message(FATAL_ERROR "${web_prefix} has no libraries built for wasm: scripts/web builds them")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${web_prefix}")
file(GLOB imgui_source LIST_DIRECTORIES true "${HOLDPOINT_WEB_DEPS}/src/imgui-*")
if(NOT imgui_source)
  message(FATAL_ERROR "no Dear ImGui source under ${HOLDPOINT_WEB_DEPS}/src: scripts/web fetches it")
endif()
list(GET imgui_source 0 HOLDPOINT_IMGUI_SOURCE)

# libc++ 13's gaps (<coroutine>, bit_cast, floating to_chars) filled for every source of ours;
# exceptions as wasm's own instructions (smaller and faster than emulated ones).
add_compile_options(-fwasm-exceptions "SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/LibcxxGaps.h")
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/web/compat")
add_link_options(-fwasm-exceptions)

# Header-only libraries: only their own folders, never the host's whole include tree.
set(web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(folder nlohmann CLI)
  if(NOT EXISTS "${web_headers}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${web_headers}/${folder}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_headers}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${web_headers}")

set(BULLET_INCLUDE_DIRS "${web_prefix}/include/bullet")
set(BULLET_LIBRARIES BulletDynamics BulletCollision LinearMath)
foreach(library ${BULLET_LIBRARIES})
  add_library(${library} STATIC IMPORTED)
  set_target_properties(${library} PROPERTIES IMPORTED_LOCATION "${web_prefix}/lib/lib${library}.a")
endforeach()
include_directories(SYSTEM "${web_prefix}/include")
