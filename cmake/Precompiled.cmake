# Precompiled headers. Most of a toolkit file's compilation is the toolkit's headers (gtkmm and the C
# headers below it), and much of a test file's is GoogleTest's; each file read them again. Each set is
# compiled once, in a small library of its own with the flags of the targets that use it (REUSE_FROM:
# a header precompiled with other flags would be refused), and only targets that may see what it holds
# use it: no headless part gets the toolkit's set (tools/check_layers.py reads the compile lines).
# Off by default under ccache: it caches such a compilation only with sloppiness set, and then hashes
# the precompiled file (some 200 MB) on every hit.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(_pch_default OFF)
else()
  set(_pch_default ON)
endif()
option(NORVANE_PRECOMPILED_HEADERS "Precompile the toolkit's and GoogleTest's headers" ${_pch_default})

set(NORVANE_PCH_STANDARD <algorithm> <functional> <map> <memory> <sstream> <string> <vector>)
# The whole toolkit: the large files reach most of it, and a set cut to the common headers left them
# reading the rest again.
set(NORVANE_PCH_TOOLKIT <gtkmm.h>)
set(NORVANE_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# norvane_pch_donor(<name> HEADERS <header...> [OPTIONS <option...>] [DEFINITIONS <definition...>]
#                   [LIBRARIES <library...>])
# The library that compiles the headers, from an empty source: the options, definitions and libraries
# are those of the targets that take its headers (norvane_use_pch).
function(norvane_pch_donor name)
  if(NOT NORVANE_PRECOMPILED_HEADERS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;OPTIONS;DEFINITIONS;LIBRARIES")
  set(_source ${CMAKE_BINARY_DIR}/precompiled/${name}.cpp)
  file(CONFIGURE OUTPUT ${_source} CONTENT "// Compiles the precompiled headers of ${name}.\n")
  add_library(${name} OBJECT ${_source})
  target_compile_options(${name} PRIVATE ${arg_OPTIONS})
  target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  target_precompile_headers(${name} PRIVATE ${NORVANE_PCH_STANDARD} ${arg_HEADERS})
endfunction()

# norvane_use_pch(<target> <donor>)
function(norvane_use_pch target donor)
  if(NORVANE_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()
