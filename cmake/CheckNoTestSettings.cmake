# Looks into a built module, without running it, for the names of the test
# settings the debug build reads from the environment (LEDSUITE_...), as
# narrow or wide text:
#   cmake -DMODULE=<file> -P CheckNoTestSettings.cmake
# A release module must hold none: what it does may not depend on a user's
# environment.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED MODULE)
  message(FATAL_ERROR "CheckNoTestSettings: MODULE is not set")
endif()
if(NOT EXISTS "${MODULE}")
  message(FATAL_ERROR "CheckNoTestSettings: ${MODULE} does not exist")
endif()

set(found)
foreach(encoding UTF-8 UTF-16LE)
  file(STRINGS "${MODULE}" names REGEX "LEDSUITE_[A-Z0-9_]+" ENCODING ${encoding})
  foreach(text IN LISTS names)
    string(REGEX MATCHALL "LEDSUITE_[A-Z0-9_]+" matches "${text}")
    list(APPEND found ${matches})
  endforeach()
endforeach()

get_filename_component(file_name "${MODULE}" NAME)
if(found)
  list(REMOVE_DUPLICATES found)
  list(JOIN found ", " text)
  message(FATAL_ERROR "${file_name} reads test settings: ${text}")
endif()
message(STATUS "${file_name}: no test settings")
