// The editor started for a program that waits for it (the show editor's
// Layout > New Layout, the light-box layout and Layout > Edit Layout, through
// the controller library) behaves after its start as when started on its
// own: File > New asks for the project settings, and Cancel there keeps the
// editor shown with the layout that Cancel sets up; the caller hears nothing
// until the editor closes, and then "EXIT".
#include "PannexTestUtil.h"

#include "DialogScript.h"
#include "LayoutLangText.h"
#include "PannexResource.h"
#include "PannexSession.h"

using namespace pannextest;

TEST(PannexWaitingCaller, FileNewCancelledAfterTheStartKeepsTheEditorShownWithItsLayout)
{
    const CString layout = SaveLayout(L"LEDScreen1.lpx", 24, 12, { { 1, 1 }, { 2, 1 }, { 3, 1 } });
    CCallerWindow caller;
    struct Case {
        const char* what;
        CString line; // as the library's quotes leave it
        bool lightBox;
    };
    const Case cases[] = {
        { "new layout", L"CMD1-" + caller.Handle() + L",40,20,4,300,1", false },
        { "new light-box layout", L"CMD5-" + caller.Handle() + L",64,32,8,512,1", true },
        { "edit layout", L"CMD2-" + caller.Handle() + L"," + layout + L",1", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replies().clear();
        fwtest::CScriptedUiHost host; // a question would fail the test
        {
            // The start's own dialog, if any, is taken as it comes.
            CPannexSession s({ c.line });
            ASSERT_TRUE(s.started);
            fwtest::PumpPending(); // the start-up command
            // Shown, as the user has it.
            s.Frame()->ShowWindow(SW_SHOW);
            // The second New too: a Cancel once must not change the next.
            for (int round = 1; round <= 2; ++round) {
                SCOPED_TRACE(round);
                // The light box the start made has lamps to keep: not
                // these.
                if (s.Doc()->GetLayout().IsModified())
                    host.ExpectMessageBox(IDNO, SaveQuestionOf(ID_FILE_NEW));
                CDialogScript script;
                script.Expect<CDialog>([&](CDialog& dlg) {
                    EXPECT_EQ(dynamic_cast<CProjLightBoxDlg*>(&dlg) != nullptr, c.lightBox);
                    fwtest::ClickButton(dlg, IDCANCEL);
                });
                fwtest::SendCommand(*s.Frame(), ID_FILE_NEW);
                EXPECT_EQ(script.Opened(), 1) << "File > New asked for no settings";
                EXPECT_TRUE(::IsWindowVisible(s.hFrame)) << "the editor's window went";
                // The layout that Cancel sets up: one controller of the
                // start's type, nothing to save yet.
                const CLayoutData& model = s.Doc()->GetLayout();
                EXPECT_GT(model.GetPortCount(), 0);
                EXPECT_EQ(s.View()->m_settings.m_controllers.GetSize(), 1);
                EXPECT_FALSE(model.IsModified());
                EXPECT_TRUE(Replies().empty()) << "the caller was told something";
            }
            // The user closes the editor: the caller stops waiting.
            s.Frame()->SendMessage(WM_CLOSE);
            EXPECT_FALSE(::IsWindow(s.hFrame));
        }
        LightBoxMode = 0;
        EXPECT_EQ(host.PendingCount(), 0u);
        ASSERT_EQ(Replies().size(), 1u);
        EXPECT_EQ(Replies()[0].bytes, TextRecord(L"EXIT"));
    }
    SetCallerWindow(nullptr);
    ::DeleteFileW(layout);
}
