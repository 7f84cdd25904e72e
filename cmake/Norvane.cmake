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
# Line tables are the debug information the backtraces of a hung test (tools/bounded.sh) and the
# sanitizers' reports read; the full information (variables, types) cost a third of each file's
# compilation. A build to step through in a debugger is CMAKE_BUILD_TYPE=Debug.
string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_C_FLAGS_RELWITHDEBINFO "${CMAKE_C_FLAGS_RELWITHDEBINFO}")

if(NORVANE_FUZZ)
  # Coverage for libFuzzer in every layer; the fuzz programs add the fuzzer's own main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(NORVANE_SANITIZE)
  # A real beyond the integer it is converted to is undefined too, and stored values from other programs
  # reach such conversions: GCC's "undefined" leaves that check out.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# The sanitized builds exist to run the tests: -O1 with line tables (what the reports need) builds in
# half the time of -O2 -g with full debug information.
if(NORVANE_FUZZ OR NORVANE_SANITIZE)
  add_compile_options(-O1 -g1)
endif()
# The test programs' own files are mostly GoogleTest's expanded macros, where optimising costs most of
# a build and gains a test nothing: the layers they test keep the build's flags. -O0 builds such a file
# in about half the time of -O1.
set(NORVANE_TEST_CODE_OPTIONS -O0 -g1)
# Under the sanitizers the test files keep AddressSanitizer but not UndefinedBehaviorSanitizer, whose
# checks on every expanded macro were more than half their compilation: the program's layers, which
# the suites are there to check, keep both.
if(NORVANE_SANITIZE)
  list(APPEND NORVANE_TEST_CODE_OPTIONS -fno-sanitize=undefined,float-cast-overflow)
endif()

# The layer map, cmake/layers.txt, read once: NORVANE_PARTS lists the parts lowest first, and for each
# part NORVANE_PART_<name>_FOLDER, NORVANE_PART_<name>_HEADLESS (yes/no) and NORVANE_PART_<name>_USES
# (the "may use" column as written).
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
  list(GET _words 2 NORVANE_PART_${_name}_HEADLESS)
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
    if(NORVANE_PART_${target}_HEADLESS STREQUAL "no")
      norvane_use_pch(${target} norvane_toolkit_pch)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Ardelnix_Base/src
                               ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} INTERFACE ${_deps})
  endif()
endfunction()

# norvane_tested_part(<area> <out>)
# The part whose tests live in tests/<area>/: the part of that folder, else the part whose folder lies
# in <area> (Ardelnix_Base for Ardelnix_Base/src).
function(norvane_tested_part area out)
  set(_part)
  foreach(_p IN LISTS NORVANE_PARTS)
    if(NORVANE_PART_${_p}_FOLDER STREQUAL "tests/${area}" OR
       (NOT _part AND NORVANE_PART_${_p}_FOLDER MATCHES "^${area}(/|$)"))
      set(_part ${_p})
    endif()
  endforeach()
  if(NOT _part)
    message(FATAL_ERROR "tests/${area}: cmake/layers.txt has no part for these tests")
  endif()
  set(${out} ${_part} PARENT_SCOPE)
endfunction()

# norvane_owning_part(<target> <out>)
# The part a library belongs to: a layer library is its part, another library of the project (the
# wrench simulator's) the part whose folder holds its sources; empty for the rest.
function(norvane_owning_part target out)
  set(_owner)
  if(target IN_LIST NORVANE_PARTS)
    set(_owner ${target})
  else()
    get_target_property(_imported ${target} IMPORTED)
    if(NOT _imported)
      get_target_property(_dir ${target} SOURCE_DIR)
      file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_dir})
      set(_longest 0)
      foreach(_p IN LISTS NORVANE_PARTS)
        string(LENGTH "${NORVANE_PART_${_p}_FOLDER}" _length)
        if(_rel MATCHES "^${NORVANE_PART_${_p}_FOLDER}(/|$)" AND _length GREATER _longest)
          set(_owner ${_p})
          set(_longest ${_length})
        endif()
      endforeach()
    endif()
  endif()
  set(${out} ${_owner} PARENT_SCOPE)
endfunction()

# norvane_test_links(<area> <out>)
# The libraries a test program of tests/<area>/ links: those of its part and of the parts its tests may
# use ("tests:<part>"), the wrench simulator's ahead (it is built on the base alone, no layer on it).
function(norvane_test_links area out)
  norvane_tested_part(${area} _part)
  set(_tested ${_part})
  foreach(_use IN LISTS NORVANE_PART_${_part}_USES)
    if(_use MATCHES "^tests:(.*)$")
      list(APPEND _tested ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(_libs)
  foreach(_p IN LISTS _tested)
    if(TARGET ${_p})
      list(APPEND _libs ${_p})
    endif()
  endforeach()
  if(TARGET wrench_sim_lib)
    norvane_owning_part(wrench_sim_lib _sim_part)
    if(_sim_part IN_LIST _tested)
      list(PREPEND _libs wrench_sim_lib)
    endif()
  endif()
  set(${out} ${_libs} PARENT_SCOPE)
endfunction()

# norvane_test_uses(<part> <out>)
# What the tests of the part may use, closed over the map: the part, what it may use and what its tests
# may use, with all these use in turn (parts and libraries, as the map writes them).
function(norvane_test_uses part out)
  set(_allowed ${part})
  foreach(_use IN LISTS NORVANE_PART_${part}_USES)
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
  set(${out} ${_allowed} PARENT_SCOPE)
endfunction()

# norvane_check_test_links(<directory>)
# Each test program of the directory (<area>_tests, <area>_gui_tests, <area>_atk_gui_tests) links, directly or through other
# libraries, no library of a part beyond what the tests of its part may use (norvane_test_uses). So the
# widgets' tests stay clear of the data store and the device link.
function(norvane_check_test_links directory)
  get_property(_programs DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_program IN LISTS _programs)
    string(REGEX REPLACE "(_atk_gui|_gui)?_tests$" "" _area "${_program}")
    if(_area STREQUAL _program)
      continue()
    endif()
    norvane_tested_part(${_area} _part)
    norvane_test_uses(${_part} _allowed)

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
      norvane_owning_part(${_lib} _owner)
      if(_owner AND NOT _owner IN_LIST _allowed)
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
