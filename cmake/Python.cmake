# The one Python interpreter of the build's generators and of the tests' oracles: Debian's, where
# scripts/setup installs the oracles' modules (python3-xlrd, python3-olefile, python3-xlwt). A python3
# found earlier in PATH (pyenv, a virtual environment) has none of them.
include_guard(GLOBAL)
set(NORVANE_PYTHON /usr/bin/python3 CACHE FILEPATH "Python interpreter of the generators, oracles and checks")
if(NOT EXISTS ${NORVANE_PYTHON})
  message(FATAL_ERROR "NORVANE_PYTHON: ${NORVANE_PYTHON} is missing (Debian package python3)")
endif()
