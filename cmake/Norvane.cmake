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

# norvane_layer(<target> <folder> <dependencies...>)
# A static library from every source below <folder>; an interface library while the folder has none.
# The project root and Ardelnix_Base/src are the include roots.
function(norvane_layer target folder)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.cc ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  list(FILTER _src EXCLUDE REGEX "/app/main\\.cpp$")
  set(_deps ${ARGN})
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

# Optional Debian libraries: link them where present, so that a layer builds before they are installed.
function(norvane_link_optional target)
  get_target_property(_type ${target} TYPE)
  set(_scope PUBLIC)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    set(_scope INTERFACE)
  endif()
  foreach(_t IN LISTS ARGN)
    if(TARGET ${_t})
      target_link_libraries(${target} ${_scope} ${_t})
    endif()
  endforeach()
endfunction()
