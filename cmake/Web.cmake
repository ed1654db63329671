# The web build: the Qt-free core compiled for the browser (WebAssembly), included by the
# top-level CMakeLists.txt when the toolchain is emscripten's. It needs nothing of the
# toolchain file beyond the EMSCRIPTEN variable, so any emscripten toolchain file works
# (the "wasm" preset names Debian's).
#
# The window, the runner, its fuzz targets, the tests and the benchmarks stay out (the
# top-level options default to off here); what is built is every core library and a
# small program that links them, tests/wasm/WebSmoke.cpp.

# The core throws (the assembler's and the exercise reader's errors); emscripten leaves
# exceptions off unless both the compile and the link ask for them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# toml++ and nlohmann-json are header-only libraries, but their CMake packages cannot be
# found by an emscripten build (it searches its own system root only, and Debian's toml++
# package names an x86-64 shared library). The configs in cmake/web/ make the same
# targets of the headers alone; the headers are copied into the build folder, so that
# the host's /usr/include, with its C library, never comes onto the include path.
set(TAVRIN_WEB_HEADERS "/usr/include" CACHE PATH
    "Folder that holds the host's toml++/ and nlohmann/ header folders")
set(TAVRIN_WEB_INCLUDE ${PROJECT_BINARY_DIR}/web-include)
foreach(folder toml++ nlohmann)
  if(NOT EXISTS ${TAVRIN_WEB_HEADERS}/${folder})
    message(FATAL_ERROR "The web build needs ${TAVRIN_WEB_HEADERS}/${folder}: install "
            "libtomlplusplus-dev and nlohmann-json3-dev, or set TAVRIN_WEB_HEADERS")
  endif()
  file(COPY ${TAVRIN_WEB_HEADERS}/${folder} DESTINATION ${TAVRIN_WEB_INCLUDE})
endforeach()
set(tomlplusplus_DIR ${CMAKE_CURRENT_LIST_DIR}/web CACHE PATH "" FORCE)
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/web CACHE PATH "" FORCE)
