# Drives the data step as the build runs it, through four builds of one
# program folder, and checks each file after each build.
file(REMOVE_RECURSE "${WORK}")
set(data "${WORK}/data")
set(bin "${WORK}/bin")
set(record "${WORK}/shipped")

function(lay)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${data} -DTARGET=${bin} -DSHIPPED=${record} -P ${SCRIPT}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the data step failed: ${result}")
  endif()
endfunction()

function(expect rel text why)
  if(NOT EXISTS "${bin}/${rel}")
    message(FATAL_ERROR "${rel}: missing (${why})")
  endif()
  file(READ "${bin}/${rel}" got)
  if(NOT got STREQUAL text)
    message(FATAL_ERROR "${rel}: \"${got}\", not \"${text}\" (${why})")
  endif()
endfunction()

# First build: everything shipped is laid.
file(WRITE "${data}/Lang/SoftConf.ini" "Lang=\n")
file(WRITE "${data}/Lang/Eng.ini" "texts 1\n")
file(WRITE "${data}/Config/Chip.ini" "chip 1\n")
lay()
expect(Lang/SoftConf.ini "Lang=\n" "laid at the first build")
expect(Config/Chip.ini "chip 1\n" "laid at the first build")

# The user chooses a language and a program writes its settings; a file of
# the program's own (not shipped) appears beside them.
file(WRITE "${bin}/Lang/SoftConf.ini" "Lang=1036\n")
file(WRITE "${bin}/Config/Chip.ini" "chip 7\n")
file(WRITE "${bin}/Config/Recent.ini" "recent\n")
lay()
expect(Lang/SoftConf.ini "Lang=1036\n" "the user's language survives a rebuild")
expect(Config/Chip.ini "chip 7\n" "a program's settings survive a rebuild")
expect(Config/Recent.ini "recent\n" "a program's own file survives a rebuild")
expect(Lang/Eng.ini "texts 1\n" "unchanged")

# A newer shipping: a file nobody changed is updated, a changed one kept,
# a removed one laid again, a new one laid.
file(WRITE "${data}/Lang/Eng.ini" "texts 2\n")
file(WRITE "${data}/Lang/SoftConf.ini" "Lang=\nVersion=2\n")
file(WRITE "${data}/Logo/abt.lgo" "logo\n")
file(REMOVE "${bin}/Config/Chip.ini")
lay()
expect(Lang/Eng.ini "texts 2\n" "a shipped update reaches a file nobody changed")
expect(Lang/SoftConf.ini "Lang=1036\n" "the user's language survives a shipped update")
expect(Config/Chip.ini "chip 1\n" "a removed file is laid again")
expect(Logo/abt.lgo "logo\n" "a newly shipped file is laid")

# The user goes back to the shipped settings: later updates reach it again.
file(WRITE "${bin}/Lang/SoftConf.ini" "Lang=\nVersion=2\n")
lay()
file(WRITE "${data}/Lang/SoftConf.ini" "Lang=\nVersion=3\n")
lay()
expect(Lang/SoftConf.ini "Lang=\nVersion=3\n" "a file back as shipped follows the shipping again")
message(STATUS "the data step keeps what was changed and updates the rest")
