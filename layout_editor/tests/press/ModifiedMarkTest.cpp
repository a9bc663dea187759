// The modified mark says whether the layout differs from its file, as the
// history moves: set by an edit, cleared by Save, set by an Undo away from
// the saved step and cleared by the Redo back to it, set for good by an edit
// that drops the branch holding the saved step, cleared by Save As and by
// Open. While it is set, every command of the program (its menus, toolbar
// and shortcuts, read from its resources) and the window's close button
// asks before it replaces the layout, and Cancel keeps the layout and its
// history.
#include "PressTestSupport.h"

#include <map>
#include <set>

#include "DxfExporter.h"
#include "DxfImportDlg.h"

namespace {

using presstest::CAnswerDialogs;
using presstest::CRuleUiHost;
using presstest::PressFixture;
using undooracle::LayoutState;
using undooracle::StateOf;

class ModifiedMarkTest : public PressFixture {
protected:
    void SetUp() override
    {
        PressFixture::SetUp();
        ::DeleteFileW(m_saved);
    }
    void TearDown() override
    {
        ::DeleteFileW(m_saved);
        PressFixture::TearDown();
    }
    // Where the layout is saved (the editor opened its file for a caller,
    // so the first Save asks where).
    const CString m_saved = pannextest::TempFile(L"pannex modified mark.lpx");
    bool Modified() { return Doc().IsModified() != FALSE; }
    // One lamp wired into port 1 by a click: one step.
    void Wire(CPoint cell)
    {
        m_view->m_currentPort = 1;
        m_view->SetEditMode(kModeWire);
        MouseClick(cell);
        m_view->SetEditMode(kModeSelect);
    }
};

TEST_F(ModifiedMarkTest, TheMarkFollowsTheHistoryAgainstTheSavedStep)
{
    fwtest::CScriptedUiHost ui;
    const CString question = GetLangText(L"LAYOUT", 177);
    Lay();
    // The layout as its file has it.
    ui.ExpectFileSave(m_saved);
    Command(ID_FILE_SAVE);
    ASSERT_EQ(Doc().GetPathName().CompareNoCase(m_saved), 0);
    EXPECT_FALSE(Modified());
    Wire({ 12, 1 });
    EXPECT_TRUE(Modified());
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(Modified());
    const LayoutState saved = StateOf(Model());

    // An Undo away from the saved step: New asks, and Cancel keeps the
    // layout with its history.
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(Modified());
    const LayoutState undone = StateOf(Model());
    ui.ExpectMessageBox(IDCANCEL, pannextest::SaveQuestionOf(ID_FILE_NEW));
    Command(ID_FILE_NEW);
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_TRUE(StateOf(Model()) == undone);
    EXPECT_EQ(Model().GetStepCount(), 2);
    EXPECT_TRUE(Modified());

    // The Redo back to it: the layout is its file's again.
    Command(ID_EDIT_REDO);
    EXPECT_TRUE(StateOf(Model()) == saved);
    EXPECT_FALSE(Modified());
    // A redo further on and an undo back.
    Wire({ 13, 1 });
    EXPECT_TRUE(Modified());
    Command(ID_EDIT_UNDO);
    EXPECT_FALSE(Modified());

    // An edit after an Undo drops the branch that held the saved step: no
    // Undo or Redo brings the saved layout back, the mark stays.
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(Modified());
    Wire({ 14, 1 });
    EXPECT_TRUE(Modified());
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(Modified());
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(Modified());
    Command(ID_EDIT_REDO);
    Command(ID_EDIT_REDO);
    EXPECT_TRUE(Modified());
    // Exit asks too; Cancel keeps the window and the layout.
    ui.ExpectMessageBox(IDCANCEL, question);
    Command(ID_APP_EXIT);
    EXPECT_EQ(ui.PendingCount(), 0u);
    ASSERT_TRUE(::IsWindow(m_session->Frame()->GetSafeHwnd()));
    EXPECT_TRUE(Modified());

    // Save As: the layout is the new file's.
    const CString other = pannextest::TempFile(L"pannex mark save as.lpx");
    ::DeleteFileW(other);
    ui.ExpectFileSave(other);
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_EQ(Doc().GetPathName().CompareNoCase(other), 0);
    EXPECT_FALSE(Modified());
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(Modified());
    Command(ID_EDIT_REDO);
    EXPECT_FALSE(Modified());

    // Open over an undone layout asks; the opened layout is its file's.
    Command(ID_EDIT_UNDO);
    ui.ExpectFileOpen({ m_saved });
    ui.ExpectMessageBox(IDNO, pannextest::SaveQuestionOf(ID_FILE_OPEN));
    Command(ID_FILE_OPEN);
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_EQ(Doc().GetPathName().CompareNoCase(m_saved), 0);
    EXPECT_TRUE(StateOf(Model()) == saved);
    EXPECT_EQ(Model().GetStepCount(), 0);
    EXPECT_FALSE(Modified());
    // With the mark clear, New asks nothing.
    {
        CAnswerDialogs ok([](CDialog& live) { fwtest::ClickButton(live, IDOK); });
        Command(ID_FILE_NEW);
    }
    EXPECT_EQ(ui.PendingCount(), 0u);
    ::DeleteFileW(other);
}

TEST_F(ModifiedMarkTest, EveryCommandThatReplacesAnUndoneLayoutAsksFirst)
{
    // Files of both kinds the open dialogs may be given: the layout as
    // saved, and a drawing of it.
    const CString drawing = pannextest::TempFile(L"pannex mark drawing.dxf");
    std::vector<UINT> commands;
    for (UINT id : pannextest::ResourceCommands())
        commands.push_back(id);
    // The window's close button.
    commands.push_back(0);
    std::set<UINT> asked;
    {
        fwtest::CScriptedUiHost ui;
        ui.ExpectFileSave(m_saved);
        Command(ID_FILE_SAVE_AS);
    }
    ASSERT_EQ(Doc().GetPathName().CompareNoCase(m_saved), 0);
    // Nothing here waits on a prompt of its own.
    CRuleUiHost quiet;
    for (UINT id : commands) {
        SCOPED_TRACE(id == 0 ? std::string("close button") : "command " + std::to_string(id));
        Lay();
        Wire({ 12, 1 });
        Command(ID_FILE_SAVE);
        ASSERT_FALSE(Modified());
        ASSERT_NE(ExportDxf(drawing, Model(), m_view->m_settings.m_controllers, true, nullptr), 0);
        Command(ID_EDIT_UNDO);
        ASSERT_TRUE(Modified());
        const int steps = Model().GetStepCount();
        if (id == ID_FILE_MRU_FILE1)
            AfxGetApp()->AddToRecentFileList(m_saved);
        {
            // Every question cancelled, every dialog but the drawing's
            // options cancelled, the open dialogs given the files.
            CRuleUiHost ui;
            ui.openFiles = { m_saved, drawing };
            CAnswerDialogs answer([](CDialog& live) {
                if (dynamic_cast<CLoadDxfDlg*>(&live) != nullptr)
                    fwtest::ClickButton(live, IDOK);
                else
                    live.EndDialog(IDCANCEL);
            });
            if (id == 0)
                m_session->Frame()->SendMessage(WM_CLOSE);
            else
                Command(id);
            // Each command asks in its own words about the unsaved layout.
            if (ui.Asked(pannextest::SaveQuestionOf(id)))
                asked.insert(id);
        }
        m_view->SetEditMode(kModeSelect);
        ASSERT_TRUE(::IsWindow(m_session->Frame()->GetSafeHwnd()));
        // No command took the layout away: it has its file and its history
        // (an Undo, a Redo or a Delete may move in it, or drop what could
        // be redone).
        EXPECT_GT(Model().GetStepCount(), 0);
        EXPECT_LE(Model().GetStepCount(), steps);
        EXPECT_EQ(Doc().GetPathName().CompareNoCase(m_saved), 0);
    }
    // Each command that would replace the layout asked.
    for (UINT id :
        { 0u, static_cast<UINT>(ID_FILE_NEW), static_cast<UINT>(ID_FILE_OPEN), static_cast<UINT>(ID_FILE_MRU_FILE1),
            static_cast<UINT>(ID_FILE_IMPORT_DXF), static_cast<UINT>(ID_APP_EXIT) })
        EXPECT_EQ(asked.count(id), 1u) << "command " << id << " did not ask";
    ::DeleteFileW(drawing);
}

} // namespace
