// Every test of the program starts from the process-wide state a fresh
// process has, whatever the tests run before it left behind (a session's
// command line sets the texts' language for the whole process), so that
// the tests pass in any grouping and order.
#include "LayoutLangText.h"
#include "PannexApp.h"

#include <gtest/gtest.h>

namespace {

// The language of a fresh process, read before any test runs.
const int g_startLanguage = GetLangTextLanguage();

class CStartStateListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { PutBack(); }
    void OnTestEnd(const testing::TestInfo&) override { PutBack(); }
    static void PutBack()
    {
        SetLangTextLanguage(g_startLanguage);
        LightBoxMode = 0;
    }
};

const bool g_listening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new CStartStateListener);
    return true;
}();

} // namespace
