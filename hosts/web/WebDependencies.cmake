# The libraries of the browser build under the names the native build finds
# them by: SDL2 and its companions from emscripten's ports, tinyxml2 and
# SQLite compiled from sources (scripts/web says where), the header-only
# JSON library from the machine. What the browser does not have (libcurl,
# fontconfig, threads, libspng, libjpeg-turbo) is an empty target: the
# browser-only sources stand in.
set(ZX_WEB_TINYXML2 "" CACHE PATH "tinyxml2's sources (tinyxml2.cpp, tinyxml2.h)")
set(ZX_WEB_SQLITE "" CACHE PATH "SQLite's amalgamation (sqlite3.c, sqlite3.h)")
foreach(var ZX_WEB_TINYXML2 ZX_WEB_SQLITE)
  if(NOT EXISTS "${${var}}")
    message(FATAL_ERROR "${var} names no folder: run scripts/web, which sets it")
  endif()
endforeach()

function(zx_web_port name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_compile_options(${name} INTERFACE ${ARGN})
  target_link_options(${name} INTERFACE ${ARGN})
endfunction()
zx_web_port(SDL2::SDL2 "SHELL:-s USE_SDL=2")
zx_web_port(SDL2_image::SDL2_image "SHELL:-s USE_SDL=2" "SHELL:-s USE_SDL_IMAGE=2"
            "SHELL:-s SDL2_IMAGE_FORMATS=[\"png\"]")
zx_web_port(SDL2_ttf::SDL2_ttf "SHELL:-s USE_SDL=2" "SHELL:-s USE_SDL_TTF=2")
zx_web_port(SDL2_mixer::SDL2_mixer "SHELL:-s USE_SDL=2" "SHELL:-s USE_SDL_MIXER=2"
            "SHELL:-s SDL2_MIXER_FORMATS=[\"ogg\"]")
zx_web_port(ZLIB::ZLIB "SHELL:-s USE_ZLIB=1")
# The picture decoders of the desktop: stb_image stands in for both.
foreach(name CURL::libcurl PkgConfig::FONTCONFIG Threads::Threads PkgConfig::SPNG
             PkgConfig::TURBOJPEG)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
endforeach()

add_library(zx_web_tinyxml2 STATIC ${ZX_WEB_TINYXML2}/tinyxml2.cpp)
target_include_directories(zx_web_tinyxml2 SYSTEM PUBLIC ${ZX_WEB_TINYXML2})
target_compile_options(zx_web_tinyxml2 PRIVATE -w)
add_library(tinyxml2::tinyxml2 ALIAS zx_web_tinyxml2)

# One thread, no extensions; exclusive locking keeps the journal's index in
# memory rather than in a shared mapping, which the browser's files lack.
add_library(zx_web_sqlite STATIC ${ZX_WEB_SQLITE}/sqlite3.c)
target_include_directories(zx_web_sqlite SYSTEM PUBLIC ${ZX_WEB_SQLITE})
target_compile_definitions(zx_web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                                 SQLITE_DEFAULT_LOCKING_MODE=1)
target_compile_options(zx_web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS zx_web_sqlite)

# Header-only libraries of the machine (the JSON library, stb's picture
# codecs): only their own folders, not the machine's whole include tree.
set(zx_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${zx_web_include})
foreach(header nlohmann/json.hpp stb/stb_image.h)
  get_filename_component(folder ${header} DIRECTORY)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: scripts/setup-web installs it")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${zx_web_include}/${folder} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${zx_web_include})
add_library(zx_web_headers INTERFACE IMPORTED GLOBAL)
target_include_directories(zx_web_headers SYSTEM INTERFACE ${zx_web_include})
