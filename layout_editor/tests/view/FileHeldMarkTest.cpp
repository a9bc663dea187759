// The modified mark follows what the layout file holds: each command that
// changes a value the file stores outside the undo history (a port's
// colour, the project settings, the layout lock) marks the layout when the
// file would hold something else, and a command that gives a value its own
// value again leaves the mark as it was. The verdict is checked against the
// file itself: the digest of what a save would write.
#include "DialogScript.h"
#include "PanelTestSupport.h"

#include <functional>

#include "EditorSettings.h"
#include "LayoutFile.h"
#include "LayoutLangText.h"
#include "ListPanelResource.h"
#include "PannexResource.h"
#include "ProjSetDlg.h"
#include "ProjectSetupResource.h"

using namespace pannextest;

namespace {

class FileHeldMarkTest : public ListPanelTest {
public:
    // What the table's commands use.
    using ListPanelTest::Command;
    using ListPanelTest::m_session;
    using ListPanelTest::m_ui;
    using ListPanelTest::PortItem;

    ~FileHeldMarkTest() override
    {
        LayoutLock = 0;
        Doc().GetLayout().SetModified(false);
    }
    CLayoutData& Model() { return Doc().GetLayout(); }
    std::uint64_t FileDigest() { return LayoutFileDigest(Model(), View().m_settings); }
    void Settings(const std::function<void(CProjSetDlg&)>& drive)
    {
        CDialogScript script;
        script.Expect<CProjSetDlg>(drive);
        fwtest::SendCommand(*m_session.Frame(), ID_FILE_PROJECT_SETTINGS);
        EXPECT_EQ(script.Opened(), 1);
    }
};

struct FileHeldCommand {
    const char* name;
    std::function<void(FileHeldMarkTest&)> prepare;
    // The command given the value the file holds already; none for a
    // toggle.
    std::function<void(FileHeldMarkTest&)> same;
    // The command given another value.
    std::function<void(FileHeldMarkTest&)> change;
};

TEST_F(FileHeldMarkTest, AChangeOfWhatTheFileHoldsMarksTheLayoutAndItsOwnValueDoesNot)
{
    m_panel.BuildCardTree();
    ASSERT_GT(Model().GetPortCount(), 1);
    ASSERT_NE(PortItem(1), nullptr);
    const FileHeldCommand commands[] = {
        { "a port's colour", [](FileHeldMarkTest& t) { t.Model().GetPort(1).m_colour = RGB(255, 0, 0); },
            [](FileHeldMarkTest& t) { t.Command(t.PortItem(1), ID_PORT_RED); },
            [](FileHeldMarkTest& t) { t.Command(t.PortItem(1), ID_PORT_BLUE); } },
        { "a port's own colour", [](FileHeldMarkTest& t) { t.Model().GetPort(1).m_colour = RGB(12, 34, 56); },
            [](FileHeldMarkTest& t) {
                t.m_ui.ExpectColor(RGB(12, 34, 56));
                t.Command(t.PortItem(1), ID_PORT_CUSTOM_COLOUR);
            },
            [](FileHeldMarkTest& t) {
                t.m_ui.ExpectColor(RGB(12, 34, 57));
                t.Command(t.PortItem(1), ID_PORT_CUSTOM_COLOUR);
            } },
        { "the project settings", [](FileHeldMarkTest&) {},
            [](FileHeldMarkTest& t) { t.Settings([](CProjSetDlg& dlg) { fwtest::ClickButton(dlg, IDOK); }); },
            [](FileHeldMarkTest& t) {
                CString wider;
                wider.Format(L"%d", t.Model().m_width + 10);
                t.Settings([&wider](CProjSetDlg& dlg) {
                    fwtest::SetItemText(dlg, IDC_PS_WIDTH, wider);
                    fwtest::ClickButton(dlg, IDOK);
                });
            } },
        { "the layout lock", [](FileHeldMarkTest&) { LayoutLock = 0; }, nullptr,
            [](FileHeldMarkTest& t) { fwtest::SendCommand(*t.m_session.Frame(), ID_EDIT_LOCK_LAYOUT); } },
    };
    for (const FileHeldCommand& c : commands) {
        SCOPED_TRACE(c.name);
        c.prepare(*this);
        Model().SetModified(false);
        const std::uint64_t file = FileDigest();
        ASSERT_NE(file, 0u);
        if (c.same) {
            c.same(*this);
            EXPECT_EQ(m_ui.PendingCount(), 0u);
            EXPECT_EQ(FileDigest(), file) << "the command changed the file's content";
            EXPECT_FALSE(Model().IsModified()) << "its own value again marked the layout";
        }
        c.change(*this);
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        EXPECT_NE(FileDigest(), file) << "the command changed nothing the file holds";
        EXPECT_TRUE(Model().IsModified()) << "a change the file holds left no mark";
    }
}

// A lock set after the last save is the layout's change: closing asks
// first, and Yes stores it in the file.
TEST_F(FileHeldMarkTest, ALockSetAfterTheSaveIsAskedAboutAtTheClose)
{
    const CString path = TempFile(L"pannex lock mark.lpx");
    ::DeleteFileW(path);
    m_ui.ExpectFileSave(path);
    fwtest::SendCommand(*m_session.Frame(), ID_FILE_SAVE);
    ASSERT_FALSE(Model().IsModified());
    fwtest::SendCommand(*m_session.Frame(), ID_EDIT_LOCK_LAYOUT);
    ASSERT_EQ(LayoutLock, 1);
    m_ui.ExpectMessageBox(IDCANCEL, GetLangText(L"LAYOUT", 177));
    m_session.Frame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    ASSERT_TRUE(::IsWindow(m_session.hFrame));
    // Saved, the file holds the lock.
    fwtest::SendCommand(*m_session.Frame(), ID_FILE_SAVE);
    EXPECT_FALSE(Model().IsModified());
    LayoutLock = 0;
    ASSERT_TRUE(Doc().OpenLayoutFile(path));
    EXPECT_EQ(LayoutLock, 1);
    ::DeleteFileW(path);
}

// Inserting or deleting a port among ports that hold no lamps and are
// alike changes nothing a save writes: nothing is asked, the history and
// the mark stay. Where a later port differs, the command asks and changes
// the layout.
TEST_F(FileHeldMarkTest, APortInsertedOrDeletedAmongEmptyAlikePortsChangesNothing)
{
    for (const UINT command : { static_cast<UINT>(ID_PORT_INSERT), static_cast<UINT>(ID_PORT_DELETE) }) {
        SCOPED_TRACE(command == ID_PORT_INSERT ? "insert" : "delete");
        // Port 0 has lamps, ports 1 to 5 none; one step and one undone.
        Build({ 2, 2, 2 }, { 3 });
        View().m_settings.m_randomColours = 0;
        const CLPoint lamp = Model().GetPort(0).GetPoint(0);
        ASSERT_EQ(Model().DeletePointsInRect(lamp.x, lamp.y, lamp.x + 1, lamp.y + 1), 1);
        ASSERT_EQ(Model().DeletePointsInRect(lamp.x + 1, lamp.y, lamp.x + 2, lamp.y + 1), 1);
        ASSERT_TRUE(Model().UndoStep());
        Model().SetModified(false);
        m_panel.BuildCardTree();
        const std::uint64_t file = FileDigest();
        Command(PortItem(2), command);
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        EXPECT_EQ(FileDigest(), file);
        EXPECT_FALSE(Model().IsModified());
        EXPECT_EQ(Model().GetStepCount(), 2);
        EXPECT_EQ(Model().m_currentStep, 1);
        // A later port of its own colour: the ports move, and the history
        // ends once agreed.
        Model().GetPort(4).m_colour = RGB(1, 2, 3);
        Model().SetModified(false);
        m_ui.ExpectMessageBox(
            IDYES, command == ID_PORT_INSERT ? GetLangText(L"LAYOUT", 166) : GetLangText(L"LAYOUT", 167));
        Command(PortItem(2), command);
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        EXPECT_NE(FileDigest(), file);
        EXPECT_TRUE(Model().IsModified());
        EXPECT_EQ(Model().GetStepCount(), 0);
    }
}

} // namespace
