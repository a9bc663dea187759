// The crash guard of the suite's test, check and benchmark programs: a fatal
// exception anywhere in the process (any thread, any callback) ends the
// process at once with the exception's code as its exit status, after one
// report on stderr that names the exception, where it happened and the test
// that ran.
//
// The process must end itself. Wine lets a timer procedure's or a hook's
// exception pass unseen and the program goes on; an unhandled exception
// starts Wine's crash debugger, which ends the process from outside, and a
// Wine process ended from outside leaves with exit status 0 (its Windows exit
// code is the exception's, but ctest sees the status), so a crashed test
// program read as passed.
//
// What counts as fatal:
// - at once, where it is raised: the exceptions no code raises on purpose
//   (an illegal or privileged instruction, which is also the debug build's
//   trap for undefined behaviour and failed checks, an integer division by
//   zero or overflow, a stack overflow, a corrupted heap, ...);
// - at once, where it is raised, if our own code (a module outside the
//   Windows folder, or no module at all) raised it: an access violation, an
//   in-page error, a misaligned access, a breakpoint. System code probes
//   pointers through access violations it handles itself (IsBadReadPtr,
//   lstrlenW), so there such a fault is left to the system's own handlers;
// - any exception that no handler takes (it reaches the top).
// Exceptions that code raises and handles itself (a debug string, a C++
// exception where it unwinds through the system's exception dispatch, a
// custom code) pass untouched.
#pragma once

#include <cstddef>

namespace lstest {

// Writes what runs now (the current test's name) into text, or leaves it
// empty.
using CrashContext = void (*)(char* text, std::size_t size);

// Puts the guard in place for the rest of the process (linking the guard
// already does so before the program's static initialisers run); context, if
// given, names what runs in a report from then on.
void InstallCrashGuard(CrashContext context = nullptr);

} // namespace lstest
