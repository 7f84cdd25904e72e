# cmake -DSOURCE_DIR=<checkout> -DOUTPUT=<header> -P SourceRevision.cmake
# Writes the checkout's revision as NORVANE_SOURCE_REVISION into <header>; the file is touched only
# when the revision changed, so a build after a commit recompiles only what includes it.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse HEAD OUTPUT_VARIABLE NORVANE_SOURCE_REVISION
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT NORVANE_SOURCE_REVISION)
  set(NORVANE_SOURCE_REVISION "unknown")
endif()
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "#define NORVANE_SOURCE_REVISION \"@NORVANE_SOURCE_REVISION@\"\n")
