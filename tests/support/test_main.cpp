// Entry point of every GoogleTest executable of the suite.
#include "crash_guard.h"

#include <gmock/gmock.h>

#include <cstdio>

namespace {

// Names the running test in a crash report.
void NameRunningTest(char* text, std::size_t size)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (test != nullptr)
        std::snprintf(text, size, "%s.%s", test->test_suite_name(), test->name());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    lstest::InstallCrashGuard(&NameRunningTest);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
