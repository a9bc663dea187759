// Relabelling controls from a text source: found texts replace the
// resource's, missing texts and missing controls change nothing.
#include "afxwin.h"
#include "fw_label_keys.h"
#include "fw_labels.h"
#include "fw_testing.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct LabelsFixture : ::testing::Test {
    CWnd window;
    CWnd items[3];

    void SetUp() override
    {
        AfxWinInit(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
        ASSERT_TRUE(window.CreateEx(0, L"STATIC", L"Resource caption", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(items[i].Create(
                L"STATIC", L"Resource text", WS_CHILD, CRect(0, 20 * i, 100, 20 * i + 18), &window, 101 + i));
    }
    void TearDown() override
    {
        window.DestroyWindow();
        fwtest::PumpPending();
    }
    CString Text(int nID)
    {
        CString text;
        if (nID == 0)
            window.GetWindowText(text);
        else
            window.GetDlgItemText(nID, text);
        return text;
    }
};

// A language file with some keys; the others are missing (empty).
CString Texts(LPCTSTR section, int key)
{
    static const std::map<std::pair<std::wstring, int>, CString> texts = {
        { { L"TITLE", 1 }, L"Caption" },
        { { L"TITLE", 2 }, L"First" },
        { { L"SHOW", 2 }, L"Other section" },
    };
    auto it = texts.find({ std::wstring(section), key });
    return it != texts.end() ? it->second : CString();
}

TEST_F(LabelsFixture, FoundTextsReplaceAndMissingOnesKeepTheResourceText)
{
    const CtrlLabel labels[] = {
        { 0, L"TITLE", 1 }, // the caption
        { 101, L"TITLE", 2 }, { 102, L"TITLE", 3 }, // no such key
        { 103, L"ITEMS", 2 }, // no such section
        { 999, L"TITLE", 2 }, // no such control
    };
    ApplyLabels(window, Texts, labels);
    EXPECT_EQ(Text(0), CString(L"Caption"));
    EXPECT_EQ(Text(101), CString(L"First"));
    EXPECT_EQ(Text(102), CString(L"Resource text"));
    EXPECT_EQ(Text(103), CString(L"Resource text"));
}

TEST_F(LabelsFixture, WithoutASourceNothingChanges)
{
    const CtrlLabel labels[] = { { 0, L"TITLE", 1 }, { 101, L"TITLE", 2 } };
    ApplyLabels(window, LabelTextSource(), labels);
    EXPECT_EQ(Text(0), CString(L"Resource caption"));
    EXPECT_EQ(Text(101), CString(L"Resource text"));

    EXPECT_FALSE(ApplyLabel(window, 101, CString()));
    EXPECT_FALSE(ApplyLabel(window, 999, L"Nowhere"));
    EXPECT_TRUE(ApplyLabel(window, 102, L"Set"));
    EXPECT_EQ(Text(101), CString(L"Resource text"));
    EXPECT_EQ(Text(102), CString(L"Set"));
}

// The hook is told of every row applied, with its window, whether or not the
// source had the text: a test reads from it which key each label comes from.
TEST_F(LabelsFixture, TheHookIsToldOfEveryRowApplied)
{
    std::vector<std::pair<HWND, int>> told;
    AfxSetLabelHook(
        [&](CWnd& wnd, const CtrlLabel& label) { told.emplace_back(wnd.m_hWnd, label.nKey * 1000 + label.nID); });
    const CtrlLabel labels[] = { { 0, L"TITLE", 1 }, { 101, L"TITLE", 3 } };
    ApplyLabels(window, Texts, labels);
    AfxSetLabelHook(nullptr);
    ApplyLabels(window, Texts, labels);
    const std::vector<std::pair<HWND, int>> expected = { { window.m_hWnd, 1000 }, { window.m_hWnd, 3101 } };
    EXPECT_EQ(told, expected);
}

// The language sweeps' key check: a label that shows the text of another
// key is named with its own key; labels with their key's text in one of the
// files (the language's or one that stands in), and keys no file has, are
// not. Once read, the dialog's rows are forgotten.
TEST_F(LabelsFixture, TheKeyCheckNamesALabelShowingAnotherKeysText)
{
    const std::vector<fwtest::LanguageFile> files = {
        { { { L"TITLE", L"1" }, L"Caption" }, { { L"TITLE", L"2" }, L"First" }, { { L"SHOW", L"2" }, L"Other" } },
        { { { L"TITLE", L"3" }, L"Stand-in" } },
    };
    const LabelTextSource source = [&files](LPCTSTR section, int key) {
        for (const fwtest::LanguageFile& file : files) {
            const auto found = file.find({ section, std::to_wstring(key) });
            if (found != file.end())
                return found->second;
        }
        return CString();
    };
    const CtrlLabel labels[]
        = { { 0, L"TITLE", 1 }, { 101, L"TITLE", 2 }, { 102, L"TITLE", 3 }, { 103, L"TITLE", 9 } }; // 9: no file has it
    fwtest::CLabelKeyWatch keys;
    ApplyLabels(window, source, labels);
    EXPECT_EQ(keys.TextsNotOfTheirKey(window.m_hWnd, files, L"as shown"), "");
    ApplyLabels(window, source, labels);
    window.SetDlgItemText(101, L"Other");
    EXPECT_EQ(keys.TextsNotOfTheirKey(window.m_hWnd, files, L"given another text"),
        "\n  given another text, control 101 shows \"Other\", its key [TITLE] 2 is \"First\"");
    EXPECT_EQ(keys.TextsNotOfTheirKey(window.m_hWnd, files, L"read again"), "");
}

} // namespace
