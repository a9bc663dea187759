# Helpers shared by every component.
#
# ls_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LOCALE <locale>]
#             [TIMEOUT <seconds>] [SHARDS <n>] [LABELS <labels...>]
#             [ENVIRONMENT <NAME=value...>] [SHARED_CONFIG] [EXCHANGE] [FOCUS]
#             [SESSION])
#   A GoogleTest executable run by ctest under Wine (the cross-compiling
#   emulator). LOCALE pins the ANSI code page of the test process
#   (en_US.UTF-8 gives 1252 and is the default, zh_CN.GBK gives 936).
#   ENVIRONMENT adds variables to the test's environment.
#   SHARED_CONFIG marks a test that writes settings files of the program
#   folder (bin/Config, bin/Lang, bin/Files), or the controller library's
#   exchange files (bin/TF/LEDScreen<n>.lpx and .pix) beside tests that read
#   them back, or that checks what those files hold: each such test, and each
#   of its entries, runs from a program folder of its own (wine-run.sh), so
#   that they may run side by side, and no other test program, and no test
#   of another test command of the same build, changes the files it checks.
#   EXCHANGE marks a test that lets the real controller library write its
#   exchange files (bin/TF/LEDScreen1.lpx and .pix) and reads them back:
#   such tests, too, never run at the same time. Other tests keep their
#   files in the program folder's TF under names of their own process.
#   FOCUS marks a test that needs the keyboard focus, or moves or reads the
#   pointer: each such test runs in a session of its own (see
#   ls_test_needs_focus). SESSION gives a session of its own to a program
#   that drives many windows (the show editor's frame, its editors and
#   dialogs): in the shared session its window calls would queue with every
#   other such program's on one Wine server, which made each of them several
#   times slower when they ran side by side.
#   TIMEOUT is the time limit at full speed (see ls_test_timeout), and also
#   the test's cost: ctest starts the tests that may take longest first
#   (before it has timed a run of its own), so that no long test is left to
#   run alone at the end.
#   SHARDS splits a long program into n ctest entries <name>.<i>of<n>, each
#   running every n-th of its GoogleTest tests (GoogleTest's sharding), side
#   by side where the program's locks allow it: no entry then takes longer
#   than a quarter of its limit on the emulated path of a quiet machine.
#   Each entry has the program's limit, cost, locks and labels (a long
#   program's entries still start before the short programs; once a tree
#   has run its tests, ctest orders them by the times it measured instead).
#   tools/sandbox-ctest.sh lets a ctest regular expression that matches the
#   program's name select its entries (-R '^<name>$' runs them all).
function(ls_add_test name)
  cmake_parse_arguments(T "SHARED_CONFIG;EXCHANGE;FOCUS;SESSION" "LOCALE;TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT T_LOCALE)
    set(T_LOCALE en_US.UTF-8)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ls_test_main ${T_LIBS})
  # The video library waits as long as it takes for each step's picture
  # (its tests of the shipped wait set their own), so that a test that looks
  # at every step's picture sees it on a loaded machine too.
  set(environment LEDSUITE_LOCALE=${T_LOCALE} LEDSUITE_REELCORE_PICTURE_WAIT_MS=5000 ${T_ENVIRONMENT})
  if(T_SHARDS EQUAL 1)
    set(entries ${name})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${LS_BIN_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  else()
    set(entries)
    foreach(shard RANGE 1 ${T_SHARDS})
      set(entry ${name}.${shard}of${T_SHARDS})
      list(APPEND entries ${entry})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${entry} COMMAND ${name} WORKING_DIRECTORY ${LS_BIN_DIR})
      set_tests_properties(${entry} PROPERTIES ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY LS_TEST_ENTRIES_${name} ${entries})
  ls_test_timeout(${name} ${T_TIMEOUT})
  set_tests_properties(${entries} PROPERTIES COST ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${entries} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_SHARED_CONFIG)
    set_property(TEST ${entries} APPEND PROPERTY ENVIRONMENT "LEDSUITE_OWN_PROGRAM_FOLDER=1")
  endif()
  if(T_EXCHANGE)
    set_property(TEST ${entries} APPEND PROPERTY RESOURCE_LOCK program_folder_exchange)
  endif()
  if(T_FOCUS OR T_SESSION)
    ls_test_needs_focus(${name})
  endif()
endfunction()

# _ls_test_entries(<test> <out-var>)
#   The ctest entries of a test: those of a program that ls_add_test split
#   (SHARDS), else the test itself.
function(_ls_test_entries name out)
  get_property(entries GLOBAL PROPERTY LS_TEST_ENTRIES_${name})
  if(NOT entries)
    set(entries ${name})
  endif()
  set(${out} ${entries} PARENT_SCOPE)
endfunction()

# ls_test_in_release(<tests...>)
#   Tests whose outcome may hang on the timing of the build users get (the
#   show editor's frame with its engine, worker threads and dialogs): the
#   full test command (tools/test.sh) also builds them in the release tree,
#   through the target release_tests, and runs them there (label
#   release_run) after the debug tests. A test program joins by its name,
#   in the folder that adds it; in the debug tree the label changes nothing.
function(ls_test_in_release)
  foreach(name IN LISTS ARGN)
    _ls_test_entries(${name} entries)
    set_property(TEST ${entries} APPEND PROPERTY LABELS release_run)
    set_property(GLOBAL APPEND PROPERTY LS_RELEASE_TESTS ${name})
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
      # The release network library sends where it is told unless told
      # otherwise: these tests, too, reach nothing but loopback.
      set_property(TEST ${entries} APPEND PROPERTY ENVIRONMENT "LEDSUITE_NET_REWRITE=loopback")
    endif()
  endforeach()
endfunction()

# ls_finish_release_tests()
#   After every component: the target release_tests builds the tests named by
#   ls_test_in_release and what the test sessions start (desktop_keeper),
#   and the run command's keeper: the full test run leaves the release tree
#   with nothing for the run command to build.
function(ls_finish_release_tests)
  get_property(names GLOBAL PROPERTY LS_RELEASE_TESTS)
  add_custom_target(release_tests DEPENDS program_data desktop_keeper run_keeper ${names})
endfunction()

# ls_test_timeout(<test> <seconds>)
#   The time limit of a test that runs Windows programs: the seconds it may
#   take where they run at full speed, times LS_TEST_TIME_FACTOR (set by
#   tools/configure.sh where 32-bit programs run under the emulator). Such a
#   test runs only in the test sandbox (see ls_add_sandbox_check).
function(ls_test_timeout name seconds)
  math(EXPR limit "${seconds} * ${LS_TEST_TIME_FACTOR}")
  _ls_test_entries(${name} entries)
  set_tests_properties(${entries} PROPERTIES TIMEOUT ${limit})
  set_property(TEST ${entries} APPEND PROPERTY FIXTURES_REQUIRED ls_test_sandbox)
endfunction()

# ls_add_sandbox_check()
#   The first test of every run that starts Windows programs,
#   run_through_tools_test.sh: it passes only under tools/sandbox-ctest.sh
#   (the sandbox with its only-loopback network, its Wine sessions and the
#   focus sessions' resource file, which the test command makes). Plain
#   ctest, run by hand, fails it (its name says what to do, its output
#   says how), and ctest then starts none of the tests that need it
#   (ls_test_timeout) instead of running them without a session.
function(ls_add_sandbox_check)
  add_test(NAME run_through_tools_test.sh COMMAND ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/cmake/CheckTestSandbox.cmake)
  set_tests_properties(run_through_tools_test.sh PROPERTIES FIXTURES_SETUP ls_test_sandbox TIMEOUT 60)
endfunction()

# ls_test_needs_focus(<test>)
#   The test runs alone in one of the test sandbox's focus sessions (a
#   display and a Wine server of its own, see tools/sandbox-run.sh): windows
#   that other tests show meanwhile cannot take its keyboard focus or
#   foreground. ctest hands each such test one free session (the resource
#   "focus" of the resource file that tools/sandbox-ctest.sh writes, one slot per
#   session), so that focus tests run side by side, never two in one session.
function(ls_test_needs_focus name)
  _ls_test_entries(${name} entries)
  set_property(TEST ${entries} PROPERTY RESOURCE_GROUPS "focus:1")
  set_property(TEST ${entries} APPEND PROPERTY ENVIRONMENT "LEDSUITE_FOCUS=1")
endfunction()

# ls_add_benchmark(<name> SOURCES <files...> [LIBS <targets...>])
#   A timed tool, built with everything else but not run by the tests;
#   tools/bench.sh runs them.
function(ls_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ls_bench_main ${B_LIBS})
  set_property(GLOBAL APPEND PROPERTY LS_BENCHMARKS ${name})
endfunction()

# ls_finish_benchmarks()
#   After every component: the target `benchmarks` builds them all, and
#   benchmarks.txt in the build tree names their executables for tools/bench.sh.
function(ls_finish_benchmarks)
  get_property(names GLOBAL PROPERTY LS_BENCHMARKS)
  add_custom_target(benchmarks DEPENDS program_data ${names})
  set(files)
  foreach(name IN LISTS names)
    list(APPEND files $<TARGET_FILE_NAME:${name}>)
  endforeach()
  list(JOIN files "\n" content)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/benchmarks.txt CONTENT "${content}\n")
endfunction()

# ls_shipped_modules(<programs-var> <libraries-var>)
#   The modules users get, found rather than listed: every WIN32 executable
#   and every DLL of the tree outside a tests folder (a new program or outside
#   library is counted without touching any list). Call it after the
#   components it should see.
function(_ls_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _ls_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(ls_shipped_modules programs_var libraries_var)
  _ls_collect_targets(${CMAKE_SOURCE_DIR} all_targets)
  set(programs)
  set(libraries)
  foreach(target IN LISTS all_targets)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    if("/${rel}/" MATCHES "/tests/")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      get_target_property(win32 ${target} WIN32_EXECUTABLE)
      if(win32)
        list(APPEND programs ${target})
      endif()
    elseif(type STREQUAL "SHARED_LIBRARY")
      list(APPEND libraries ${target})
    endif()
  endforeach()
  set(${programs_var} ${programs} PARENT_SCOPE)
  set(${libraries_var} ${libraries} PARENT_SCOPE)
endfunction()

# ls_finish_programs()
#   After every component: the target `programs` builds the program folder
#   users get (the programs, the DLLs and the data folders) and nothing else;
#   the target `run_command` adds the keeper that tools/run-session.sh starts
#   each program with; tools/run.sh builds that before it starts a program.
function(ls_finish_programs)
  ls_shipped_modules(programs libraries)
  add_custom_target(programs DEPENDS program_data ${programs} ${libraries})
  add_custom_target(run_command DEPENDS programs run_keeper)
endfunction()

# ls_add_stdcall_dll(<name> <sources...>)
#   A DLL <name>.dll whose exports are __stdcall functions listed in
#   <name>.def (beside the calling CMakeLists.txt) with their argument sizes.
#   --kill-at exports them undecorated; the linker's import library would then
#   carry undecorated symbols too, which callers' __stdcall declarations do
#   not reference, so it is remade from the .def with dlltool -k: decorated
#   symbols, plain import names.
#   64-bit Windows has one calling convention and no decorated names: there
#   the argument sizes are dropped from the .def and the linker's import
#   library is the right one.
#   The test exports.<name> reads the built DLL's export table (see
#   ls_check_dll_exports).
function(ls_add_stdcall_dll name)
  set(def ${CMAKE_CURRENT_SOURCE_DIR}/${name}.def)
  ls_check_dll_exports(${name} ${def})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    file(READ ${def} text)
    string(REGEX REPLACE "@[0-9]+" "" text "${text}")
    set(def64 ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
    file(WRITE ${def64} "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
    add_library(${name} SHARED ${ARGN} ${def64})
    set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
    return()
  endif()
  add_library(${name} SHARED ${ARGN} ${def})
  # Without the fix-up the linker refuses a .def entry NAME@n whose function is
  # not __stdcall, instead of quietly exporting a __cdecl one.
  target_link_options(${name} PRIVATE -Wl,--kill-at -Wl,--disable-stdcall-fixup)
  set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
  find_program(LS_DLLTOOL NAMES i686-w64-mingw32-dlltool REQUIRED)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${LS_DLLTOOL} -k -d ${def} -D ${name}.dll -l $<TARGET_LINKER_FILE:${name}>
    VERBATIM)
endfunction()

# ls_reads_test_settings(<target>)
#   The target's sources read settings that tests pass through the
#   environment (LEDSUITE_...) inside #ifdef LEDSUITE_TEST_SETTINGS: the debug
#   build, the one the tests run, defines it; the release build does not, so
#   nothing in a user's environment changes what a shipped module does
#   (ls_check_no_test_settings looks).
function(ls_reads_test_settings target)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_definitions(${target} PRIVATE LEDSUITE_TEST_SETTINGS)
  endif()
endfunction()

# _ls_add_module_check(<test> <expect> <script> <definitions...>)
#   The test runs cmake/<script> with the definitions (-DNAME=value) on a built
#   module, labelled exports; with <expect> not empty it passes when the
#   script reports <expect>.
function(_ls_add_module_check name expect script)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${PROJECT_SOURCE_DIR}/cmake/${script})
  set_tests_properties(${name} PROPERTIES LABELS exports TIMEOUT 60)
  if(expect)
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expect}")
  endif()
endfunction()

# ls_check_no_test_settings(<target> [NAME <test>] [EXPECT <regex>])
#   Outside the debug build, the test exports.<target>_test_settings (or
#   <test>) looks into the built module, without running it, for the names of
#   the test settings the debug build reads from the environment, and fails
#   on any (tools/test.sh runs the tests labelled exports in the release
#   tree). EXPECT turns it into a test of the check itself, in every build:
#   it passes when the check reports <regex>.
function(ls_check_no_test_settings target)
  cmake_parse_arguments(E "" "NAME;EXPECT" "" ${ARGN})
  if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT E_EXPECT)
    return()
  endif()
  if(NOT E_NAME)
    set(E_NAME exports.${target}_test_settings)
  endif()
  _ls_add_module_check(${E_NAME} "${E_EXPECT}" CheckNoTestSettings.cmake -DMODULE=$<TARGET_FILE:${target}>)
endfunction()

# ls_check_dll_exports(<target> <def> [NAME <test>] [EXPECT <regex>])
#   The test exports.<target> (or <test>) compares the DLL's export table with
#   <def> on the build machine, without loading the DLL, so it also checks the
#   32-bit release build that this machine may not run (tools/test.sh runs the
#   tests labelled exports there): every .def entry NAME@n exported as plain
#   NAME, nothing else exported, the module named as its file. EXPECT turns it
#   into a test of the check itself: it passes when the check reports <regex>.
function(ls_check_dll_exports target def)
  cmake_parse_arguments(E "" "NAME;EXPECT" "" ${ARGN})
  if(NOT E_NAME)
    set(E_NAME exports.${target})
  endif()
  find_program(LS_OBJDUMP NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-objdump REQUIRED)
  _ls_add_module_check(${E_NAME} "${E_EXPECT}" CheckDllExports.cmake
    -DDLL=$<TARGET_FILE:${target}> -DDEF=${def} -DOBJDUMP=${LS_OBJDUMP})
endfunction()
