# The first test of a run that starts Windows programs (see
# ls_add_sandbox_check): passes only under tools/sandbox-ctest.sh, which
# runs ctest in the test sandbox with its Wine sessions and the focus
# sessions' resource file, and says so in LEDSUITE_CTEST_SANDBOX.
if("$ENV{LEDSUITE_CTEST_SANDBOX}" STREQUAL "1")
  return()
endif()
message(FATAL_ERROR
  "These tests run Windows programs under Wine in the test sandbox (only loopback, "
  "the emulator where 32-bit code needs it, a Wine session for the tests and one "
  "for each test that needs the keyboard focus), which plain ctest does not make: "
  "no test that needs it was started. Run them with the test command, which takes "
  "ctest's arguments:\n"
  "  bash tools/test.sh -R '^test_smoke$'\n"
  "or, once the trees are built, without the set-up and the builds:\n"
  "  bash tools/sandbox.sh bash tools/sandbox-ctest.sh build/debug -R '^test_smoke$'")
