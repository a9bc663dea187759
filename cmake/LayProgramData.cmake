# Lays the shipped data folders into the program folder without undoing what
# a user or a program changed there: the language chosen in Lang\SoftConf.ini,
# the hardware settings in Config, lists of recent files. Run as a script:
#   cmake -DSOURCE=<data> -DTARGET=<bin> -DSHIPPED=<record> -P LayProgramData.cmake
# SHIPPED keeps a copy of each file as it was last laid. A file of the program
# folder is (re)laid when it is missing, or when it still equals what was laid
# last (nobody changed it, so a newer shipped file may replace it); a file
# that differs from what was laid is someone's change and stays as it is.
foreach(var SOURCE TARGET SHIPPED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "LayProgramData: ${var} is not set")
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE}" LIST_DIRECTORIES false "${SOURCE}/*")
set(kept)
foreach(rel IN LISTS files)
  set(src "${SOURCE}/${rel}")
  set(dst "${TARGET}/${rel}")
  set(record "${SHIPPED}/${rel}")
  set(lay FALSE)
  if(NOT EXISTS "${dst}")
    set(lay TRUE)
  else()
    file(SHA256 "${dst}" dst_hash)
    file(SHA256 "${src}" src_hash)
    if(NOT dst_hash STREQUAL src_hash)
      if(EXISTS "${record}")
        file(SHA256 "${record}" record_hash)
        if(record_hash STREQUAL dst_hash)
          set(lay TRUE)
        endif()
      endif()
      if(NOT lay)
        list(APPEND kept "${rel}")
      endif()
    endif()
  endif()
  if(lay)
    get_filename_component(dir "${dst}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${src}" "${dst}")
  endif()
  # The record follows the shipped file, so that an update shipped later
  # still reaches a file nobody changed.
  get_filename_component(dir "${record}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${src}" "${record}" ONLY_IF_DIFFERENT)
endforeach()
if(kept)
  list(JOIN kept ", " kept_text)
  message(STATUS "Kept as changed in the program folder: ${kept_text}")
endif()
