# Shared build rules of the project.

option(NORVANE_WERROR "A warning stops the build (CI)" OFF)
set(NORVANE_WARNINGS -Wall -Wextra)
if(NORVANE_WERROR)
  list(APPEND NORVANE_WARNINGS -Werror)
endif()
# Assertions never go away: the project's own check macro does not look at NDEBUG, and plain
# assert() keeps working in release builds too.
string(REPLACE "-DNDEBUG" "" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-DNDEBUG" "" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
string(REPLACE "-DNDEBUG" "" CMAKE_CXX_FLAGS_MINSIZEREL "${CMAKE_CXX_FLAGS_MINSIZEREL}")
string(REPLACE "-DNDEBUG" "" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
string(REPLACE "-DNDEBUG" "" CMAKE_C_FLAGS_RELWITHDEBINFO "${CMAKE_C_FLAGS_RELWITHDEBINFO}")
string(REPLACE "-DNDEBUG" "" CMAKE_C_FLAGS_MINSIZEREL "${CMAKE_C_FLAGS_MINSIZEREL}")

if(NORVANE_FUZZ)
  # Coverage for libFuzzer in every layer; the fuzz programs add the fuzzer's own main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(NORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The sanitized builds exist to run the tests: -O1 with line tables (what the reports need) builds in
# half the time of -O2 -g with full debug information.
if(NORVANE_FUZZ OR NORVANE_SANITIZE)
  add_compile_options(-O1 -g1)
endif()
# The test programs' own files are mostly GoogleTest's expanded macros, where optimising costs most of
# a build and gains a test nothing: the layers they test keep the build's flags. Under the sanitizers
# -O0 builds such a file six times faster than -O2.
if(NORVANE_FUZZ OR NORVANE_SANITIZE)
  set(NORVANE_TEST_CODE_OPTIONS -O0 -g1)
else()
  set(NORVANE_TEST_CODE_OPTIONS -O1 -g1)
endif()

# The layer map, cmake/layers.txt, read once: NORVANE_PARTS lists the parts lowest first, and for each
# part NORVANE_PART_<name>_FOLDER and NORVANE_PART_<name>_USES (the "may use" column as written).
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/layers.txt)
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/layers.txt _map_lines)
set(NORVANE_PARTS)
foreach(_line IN LISTS _map_lines)
  string(REGEX REPLACE "#.*" "" _line "${_line}")
  string(REGEX REPLACE "[ \t]+" ";" _words "${_line}")
  list(FILTER _words EXCLUDE REGEX "^$")
  list(LENGTH _words _count)
  if(_count LESS 3)
    continue()
  endif()
  list(GET _words 0 _name)
  list(GET _words 1 NORVANE_PART_${_name}_FOLDER)
  list(SUBLIST _words 3 -1 NORVANE_PART_${_name}_USES)
  list(APPEND NORVANE_PARTS ${_name})
endforeach()

# norvane_layer(<target>)
# The layer's static library from every source below its folder, linked to what it may use: both from
# its line of the layer map. An interface library while the folder has no source. The project root,
# Ardelnix_Base/src and the generated folder are the include roots.
function(norvane_layer target)
  if(NOT target IN_LIST NORVANE_PARTS)
    message(FATAL_ERROR "cmake/layers.txt has no line for ${target}")
  endif()
  set(folder ${NORVANE_PART_${target}_FOLDER})
  set(_deps)
  foreach(_use IN LISTS NORVANE_PART_${target}_USES)
    string(REGEX REPLACE "\\?$" "" _name "${_use}")
    if(_name MATCHES "^tests(:|$)")
      continue()  # what the tests may use: tests/CMakeLists.txt links them
    elseif(_name IN_LIST NORVANE_PARTS)
      list(APPEND _deps ${_name})
      continue()
    endif()
    # A Debian library found by pkg-config; one marked "?" is left out while it is not installed.
    string(TOUPPER "${_name}" _imported)
    set(_imported PkgConfig::${_imported})
    if(TARGET ${_imported})
      list(APPEND _deps ${_imported})
    elseif(NOT _use MATCHES "\\?$")
      message(FATAL_ERROR "cmake/layers.txt: ${target} uses ${_name}, which is neither a layer nor found")
    endif()
  endforeach()

  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.cc ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  list(FILTER _src EXCLUDE REGEX "/app/main\\.cpp$")
  if(_src)
    add_library(${target} STATIC ${_src})
    target_compile_options(${target} PRIVATE ${NORVANE_WARNINGS})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Ardelnix_Base/src
                               ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} PUBLIC ${_deps})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Ardelnix_Base/src
                               ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} INTERFACE ${_deps})
  endif()
endfunction()

# norvane_check_test_links(<directory>)
# Each test program of the directory (<area>_tests, <area>_gui_tests) links, directly or through other
# libraries, no layer library beyond what the tests of its part may use: the part, what it may use and
# what its tests may use, with all these use in turn. So the widgets' tests stay clear of the data
# store and the device link.
function(norvane_check_test_links directory)
  get_property(_programs DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_program IN LISTS _programs)
    string(REGEX REPLACE "(_gui)?_tests$" "" _area "${_program}")
    if(_area STREQUAL _program)
      continue()
    endif()
    set(_part)
    foreach(_p IN LISTS NORVANE_PARTS)
      if(NORVANE_PART_${_p}_FOLDER STREQUAL "tests/${_area}" OR
         (NOT _part AND NORVANE_PART_${_p}_FOLDER MATCHES "^${_area}(/|$)"))
        set(_part ${_p})
      endif()
    endforeach()
    if(NOT _part)
      message(FATAL_ERROR "tests/${_area}: cmake/layers.txt has no part for these tests")
    endif()

    # What the part's tests may use, closed over the map.
    set(_allowed ${_part})
    foreach(_use IN LISTS NORVANE_PART_${_part}_USES)
      string(REGEX REPLACE "^tests:" "" _use "${_use}")
      list(APPEND _allowed ${_use})
    endforeach()
    set(_i 0)
    list(LENGTH _allowed _n)
    while(_i LESS _n)
      list(GET _allowed ${_i} _p)
      if(_p IN_LIST NORVANE_PARTS)
        foreach(_use IN LISTS NORVANE_PART_${_p}_USES)
          if(NOT _use MATCHES "^tests" AND NOT _use IN_LIST _allowed)
            list(APPEND _allowed ${_use})
          endif()
        endforeach()
      endif()
      math(EXPR _i "${_i} + 1")
      list(LENGTH _allowed _n)
    endwhile()

    # What the program links, through every library it links.
    get_target_property(_linked ${_program} LINK_LIBRARIES)
    set(_seen)
    while(_linked)
      list(POP_FRONT _linked _lib)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
      if(_lib IN_LIST _seen OR NOT TARGET ${_lib})
        continue()
      endif()
      list(APPEND _seen ${_lib})
      if(_lib IN_LIST NORVANE_PARTS AND NOT _lib IN_LIST _allowed)
        message(FATAL_ERROR "${_program} links ${_lib}, which the tests of ${_part} may not use "
                            "(cmake/layers.txt)")
      endif()
      get_target_property(_more ${_lib} INTERFACE_LINK_LIBRARIES)
      if(_more)
        list(APPEND _linked ${_more})
      endif()
    endwhile()
  endforeach()
endfunction()
