# The browser build: the same sources compiled to WebAssembly with the system's emscripten, against
# the libraries that scripts/weblibs built into its cache (TRACETINT_WEB_PREFIX). The libraries are
# linked as archives by path: a -l name of a library that emscripten also knows as a "port" would
# turn into that port, which needs the network.
set(TRACETINT_WEB_PREFIX "" CACHE PATH "The web library cache folder (scripts/weblibs prints it)")
set(TRACETINT_WEB_ASSETS "" CACHE PATH "The baked, web-ready assets folder to ship with the site")
set(TRACETINT_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the site is written")
option(TRACETINT_WEB_PROFILE "Keep function names in the wasm, for the browser's profiler" OFF)
if(NOT EXISTS "${TRACETINT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TRACETINT_WEB_PREFIX (${TRACETINT_WEB_PREFIX}) holds no web libraries; run scripts/web")
endif()
set(_p ${TRACETINT_WEB_PREFIX})

function(tracetint_web_lib name archive)
  add_library(${name} STATIC IMPORTED GLOBAL)
  # -I, not -isystem: emscripten's own old SDL headers sit on its system path.
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${_p}/lib/${archive}
                        INTERFACE_INCLUDE_DIRECTORIES "${ARGN}" IMPORTED_NO_SYSTEM ON)
endfunction()
tracetint_web_lib(PkgConfig::SDL2 libSDL2.a ${_p}/include/SDL2 ${_p}/include)
tracetint_web_lib(tracetint_freetype libfreetype.a ${_p}/include/freetype2)
tracetint_web_lib(PkgConfig::SDL2_MIXER libSDL2_mixer.a ${_p}/include/SDL2)
tracetint_web_lib(PkgConfig::SDL2_TTF libSDL2_ttf.a ${_p}/include/SDL2)
set_property(TARGET PkgConfig::SDL2_MIXER PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::SDL2)
set_property(TARGET PkgConfig::SDL2_TTF PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::SDL2 tracetint_freetype)
tracetint_web_lib(box2d::box2d libbox2d.a ${_p}/include)
tracetint_web_lib(fmt::fmt libfmt.a ${_p}/include)

# Header-only libraries come from the host's packages, each through a folder of its own so the
# host's C library headers stay out of sight.
set(_hostinc ${CMAKE_BINARY_DIR}/hostinc)
file(MAKE_DIRECTORY ${_hostinc})
foreach(h nlohmann stb)
  if(NOT EXISTS ${_hostinc}/${h})
    file(CREATE_LINK /usr/include/${h} ${_hostinc}/${h} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_property(TARGET nlohmann_json::nlohmann_json PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${_hostinc})
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(STB_INCLUDE_DIR ${_hostinc}/stb)

# The toolchain's older libraries: one compatibility header, included before every source, and
# <coroutine> mapped onto it. Exceptions are caught (the JSON readers report bad input by them)
# with WebAssembly's own instructions: the default, in JavaScript, routes every call that an
# exception may cross through a JavaScript wrapper, a cost on every frame. Browsers have had them
# since 2022 (Safari 15.2, Chrome 95, Firefox 100), before the SIMD below.
set(_compat ${CMAKE_SOURCE_DIR}/src/engine/platform/web)
# The pixel loops of the software drawing are written to vectorise: the desktop's compiler does
# that with SSE2, here it needs WebAssembly's 128-bit SIMD, in every browser since 2023 (Safari
# 16.4); the page says so where it is missing. Saturating float-to-integer conversions (older
# still) spare every pixel's conversions the range checks that keep the trapping ones from trapping.
# Bulk memory (older still) copies and fills with one instruction each: without it every copy of
# over 512 bytes, such as a picture's opaque run, calls out to JavaScript. With it the compiler
# keeps thread_local storage as such, which needs threads: the game has none.
add_compile_options("SHELL:-include ${_compat}/WebCompat.h" -fwasm-exceptions -msimd128 -mnontrapping-fptoint
                    -mbulk-memory $<$<COMPILE_LANGUAGE:CXX>:-fcoroutines-ts>)
include_directories(BEFORE SYSTEM ${_compat}/include)
add_link_options(-fwasm-exceptions -msimd128 -mnontrapping-fptoint -mbulk-memory)
# clang warns where the desktop's compiler does not; those warnings do not stop the web build.
set(TRACETINT_WARNINGS -Wall -Wextra -Wno-overloaded-virtual -Wno-unknown-attributes
    -Wno-ignored-attributes -Wno-deprecated-experimental-coroutine)

# The site: the game's script, wasm and data file, the page, its manifest, service worker and icons.
function(tracetint_web_site target)
  set(_site ${TRACETINT_WEB_SITE})
  # A response file: CMake would merge repeated --preload-file options, and a shell would eat '$'.
  set(_rsp ${CMAKE_BINARY_DIR}/link.rsp)
  set(_lines
    "-sALLOW_MEMORY_GROWTH=1"
    "-sINITIAL_MEMORY=134217728"
    "-sEXIT_RUNTIME=0"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
    "-lidbfs.js"
    "--preload-file" "${TRACETINT_WEB_ASSETS}@/assets")
  if(TRACETINT_WEB_PROFILE)
    list(APPEND _lines "--profiling-funcs")
  endif()
  # The game takes the first of each pair that exists (engine/ui/Font.cpp), so only that one
  # ships: the fallback would be a second download of the same letters.
  foreach(pair "ComicNeue-Regular.otf;DejaVuSans.ttf" "ComicNeue-Bold.otf;DejaVuSans-Bold.ttf")
    list(GET pair 0 _first)
    list(GET pair 1 _fallback)
    set(_font /usr/share/fonts/opentype/comic-neue/${_first})
    if(NOT EXISTS ${_font})
      set(_font /usr/share/fonts/truetype/dejavu/${_fallback})
    endif()
    if(EXISTS ${_font})
      list(APPEND _lines "--preload-file" "${_font}@${_font}")
    endif()
  endforeach()
  list(JOIN _lines "\n" _text)
  file(WRITE ${_rsp} "${_text}\n")
  target_link_options(${target} PRIVATE "@${_rsp}")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${_site}
                        LINK_DEPENDS "${_rsp}")
endfunction()
