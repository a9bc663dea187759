// The rulers dialog: positions typed through the text prompt, the limit of
// 60 per list, refused duplicates and texts that read as 0, positions kept
// modulo 65536; the view takes the lists back after OK; its prompts and
// messages in the chosen language.
#include "EditFixture.h"

#include "InputDlg.h"
#include "LayoutLangText.h"
#include "ListPanelResource.h"
#include "PannexEditResource.h"
#include "ScaleSetDlg.h"
#include "fw_dialog_driver.h"
#include "fw_testing.h"

using edittest::EditFixture;

namespace {

// Copies the WORD ruler list into ints, so EXPECT_EQ can compare it with a vector literal and
// print both sides when they differ.
std::vector<int> Positions(const CArray<WORD, WORD>& rulers)
{
    std::vector<int> out;
    for (INT_PTR i = 0; i < rulers.GetSize(); ++i)
        out.push_back(rulers.GetAt(i));
    return out;
}

// Reads every entry of the dialog's list box in order, asking the control for its count with
// LB_GETCOUNT and then for each text with LB_GETTEXT, into a 64-character buffer.
std::vector<CString> ListTexts(CWnd& dialog, int id)
{
    std::vector<CString> out;
    const HWND list = ::GetDlgItem(dialog.GetSafeHwnd(), id);
    const int n = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        WCHAR text[64] = {};
        ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

} // namespace

TEST_F(EditFixture, RulersAreAddedThroughThePromptAndTakenBackOnOk)
{
    fwtest::CScriptedUiHost ui;
    view.m_settings.m_hRulers.Add(5);
    std::vector<CString> shown;
    CString prompt;
    {
        // In Every mode the callback runs for each dialog that opens, so one lambda drives both
        // the rulers dialog and the input prompt its Add button opens; the dynamic_cast tells the
        // two apart.
        fwtest::CDialogDriver drive(
            [&](CDialog& dlg) {
                if (auto* input = dynamic_cast<CInputDlg*>(&dlg)) {
                    prompt = fwtest::GetItemText(*input, IDC_INPUT_PROMPT);
                    // Only the leading digits count as the position, so 12 is stored while the
                    // list shows the typed text as it stands.
                    fwtest::SetItemText(*input, IDC_INPUT_VALUE, L"12abc");
                    fwtest::ClickButton(*input, IDOK);
                    return;
                }
                EXPECT_EQ(ListTexts(dlg, IDC_SCALE_H_LIST), (std::vector<CString> { L"5" }));
                fwtest::ClickButton(dlg, IDC_SCALE_H_ADD);
                shown = ListTexts(dlg, IDC_SCALE_H_LIST);
                // Delete without a selection does nothing.
                fwtest::ClickButton(dlg, IDC_SCALE_V_DELETE);
                fwtest::ClickButton(dlg, IDOK);
            },
            fwtest::CDialogDriver::Mode::Every);
        // The driver lives only inside this block, so it is gone before the checks below run.
        view.OnRulers();
    }
    EXPECT_EQ(prompt, GetLangText(L"LAYOUT", 1056));
    EXPECT_EQ(shown, (std::vector<CString> { L"5", L"12abc" }));
    // After OK the view takes the dialog's lists back, holding 5 and 12; the vertical list stays
    // empty and the model is marked modified.
    EXPECT_EQ(Positions(view.m_settings.m_hRulers), (std::vector<int> { 5, 12 }));
    EXPECT_TRUE(view.m_settings.m_vRulers.IsEmpty());
    EXPECT_TRUE(model.IsModified());
}

TEST(PannexRulers, TypedPositions)
{
    fwtest::CScriptedUiHost ui;
    struct Case {
        const char* text;
        std::vector<int> after; // the list held 7 before
        bool refused;
    };
    // Positions are kept modulo 65536, so 70000 is stored as 4464, and 65536 becomes 0, which is
    // dropped without a message like "0". 65543 wraps to 7, the position already held, so it
    // brings up the duplicate message.
    const Case cases[] = {
        { "", { 7 }, false },
        { "0", { 7 }, false },
        { "letters", { 7 }, false },
        { "12abc", { 7, 12 }, false },
        { "70000", { 7, 4464 }, false },
        { "65536", { 7 }, false },
        { "7", { 7 }, true },
        { "65543", { 7 }, true },
    };
    for (const Case& c : cases) {
        CScaleSetDlg dlg;
        dlg.m_vRulers.Add(7);
        // Only refused cases script the message box, and the PendingCount check after the loop
        // makes sure each scripted message was shown.
        if (c.refused)
            ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 1054));
        // false selects the vertical list: m_vRulers may grow, and m_hRulers must stay empty in
        // every case.
        dlg.AddTypedPosition(false, CString(c.text));
        EXPECT_EQ(Positions(dlg.m_vRulers), c.after) << c.text;
        EXPECT_TRUE(dlg.m_hRulers.IsEmpty()) << c.text;
    }
    EXPECT_EQ(ui.PendingCount(), 0u);
}

TEST(PannexRulers, TheSixtyFirstIsRefusedPerList)
{
    fwtest::CScriptedUiHost ui;
    CScaleSetDlg dlg;
    // Filling the horizontal list to 60 makes its Add button show the full message instead of the
    // prompt.
    for (int i = 1; i <= 60; ++i)
        dlg.m_hRulers.Add(static_cast<WORD>(i));
    int prompts = 0;
    ui.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 1055));
    fwtest::CDialogDriver drive(
        [&](CDialog& live) {
            if (auto* input = dynamic_cast<CInputDlg*>(&live)) {
                ++prompts;
                fwtest::SetItemText(*input, IDC_INPUT_VALUE, L"61");
                fwtest::ClickButton(*input, IDOK);
                return;
            }
            fwtest::ClickButton(live, IDC_SCALE_H_ADD); // full: the message, no prompt
            fwtest::ClickButton(live, IDC_SCALE_V_ADD); // the vertical list is counted apart
            fwtest::ClickButton(live, IDCANCEL);
        },
        fwtest::CDialogDriver::Mode::Every);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Only the vertical Add reached the prompt, and it added 61 while the horizontal list stayed
    // at 60.
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(dlg.m_hRulers.GetSize(), 60);
    EXPECT_EQ(Positions(dlg.m_vRulers), (std::vector<int> { 61 }));
    EXPECT_EQ(ui.PendingCount(), 0u);
}

TEST(PannexRulers, ThePromptAndMessagesSpeakTheChosenLanguage)
{
    struct Case {
        int language;
        LPCWSTR full, vertical, exists;
        LPCWSTR caption, ok, cancel; // of the prompt
    };
    const Case cases[] = {
        { 1, L"The list of rulers is full (at most 60).", L"Vertical position (pixels)", L"This ruler already exists.",
            L"Input", L"OK", L"Cancel" },
        { 4, L"La liste des r\u00E8gles est pleine (60 au plus).", L"Position verticale (pixels)",
            L"Cette r\u00E8gle existe d\u00E9j\u00E0.", L"Saisie", L"OK", L"Annuler" },
    };
    for (const Case& c : cases) {
        SetLangTextLanguage(c.language);
        fwtest::CScriptedUiHost ui;
        CScaleSetDlg dlg;
        for (int i = 1; i <= 60; ++i)
            dlg.m_hRulers.Add(static_cast<WORD>(i));
        dlg.m_vRulers.Add(7);
        CString prompt;
        std::vector<CString> labels;
        // The messages are scripted in the order they come: first full from the horizontal Add,
        // then exists once 7 is typed for the vertical list.
        ui.ExpectMessageBox(IDOK, c.full);
        ui.ExpectMessageBox(IDOK, c.exists);
        fwtest::CDialogDriver drive(
            [&](CDialog& live) {
                if (auto* input = dynamic_cast<CInputDlg*>(&live)) {
                    prompt = fwtest::GetItemText(*input, IDC_INPUT_PROMPT);
                    CString caption;
                    input->GetWindowText(caption);
                    // Besides the prompt text, the caption and both button labels of the prompt
                    // must follow the language.
                    labels = { caption, fwtest::GetItemText(*input, IDOK), fwtest::GetItemText(*input, IDCANCEL) };
                    fwtest::SetItemText(*input, IDC_INPUT_VALUE, L"7");
                    fwtest::ClickButton(*input, IDOK);
                    return;
                }
                fwtest::ClickButton(live, IDC_SCALE_H_ADD); // full
                fwtest::ClickButton(live, IDC_SCALE_V_ADD); // 7 is there already
                fwtest::ClickButton(live, IDCANCEL);
            },
            fwtest::CDialogDriver::Mode::Every);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(prompt, CString(c.vertical)) << c.language;
        EXPECT_EQ(labels, (std::vector<CString> { c.caption, c.ok, c.cancel })) << c.language;
        EXPECT_EQ(ui.PendingCount(), 0u) << c.language;
    }
    // Language 2 is set back so later tests do not run in the last case's language.
    SetLangTextLanguage(2);
}
