// Only Save and Save As write the open layout's file: each export of the
// File menu's export list (read from the program's menu) and the template
// of the selection, pointed at the open layout's file under another
// spelling, leaves the file's bytes as they were and says why in the
// user's language; an export to another file is still written. The same
// file is known under every spelling Windows has for it.
#include "DialogScript.h"
#include "EditWindowFixture.h"

#include <functional>
#include <map>

#include "../LayoutTestTempFiles.h"
#include "ExportDxfDlg.h"
#include "LayoutLangText.h"
#include "LayoutSelection.h"
#include "OpenLayoutGuard.h"
#include "PannexDialogsResource.h"
#include "PannexEditResource.h"
#include "PannexResource.h"
#include "fw_window_texts.h"

using namespace pannextest;

namespace {

// The commands of the main menu's popup that holds the BMP export.
std::vector<UINT> ExportMenuCommands(CMainFrame& frame)
{
    std::vector<UINT> ids;
    CMenu* bar = frame.GetMenu();
    if (bar == nullptr)
        return ids;
    HMENU file = ::GetSubMenu(bar->GetSafeHmenu(), 0);
    for (int i = 0; file != nullptr && i < ::GetMenuItemCount(file); ++i) {
        HMENU popup = ::GetSubMenu(file, i);
        if (popup == nullptr || ::GetMenuState(popup, ID_FILE_EXPORT_BMP, MF_BYCOMMAND) == static_cast<UINT>(-1))
            continue;
        for (int k = 0; k < ::GetMenuItemCount(popup); ++k)
            ids.push_back(::GetMenuItemID(popup, k));
    }
    return ids;
}

class OpenFileExportsTest : public PannexEditWindowTest {
protected:
    void FillLayout(CLayoutData& model) override
    {
        for (int x = 2; x < 6; ++x) {
            CLPoint lamp(x, 2);
            lamp.m_normX = (x + 0.5) / 20;
            lamp.m_normY = 2.5 / 10;
            model.GetPort(0).InsertPoints(&lamp, 1);
        }
        model.RebuildUsedPorts();
    }
};

TEST_F(OpenFileExportsTest, NoExportWritesOverTheOpenLayoutsFile)
{
    fwtest::CScriptedUiHost host;
    CMainFrame& frame = *m_session->Frame();
    // The layout saved as its file.
    host.ExpectFileSave(m_path);
    host.ExpectMessageBox(IDYES); // the file's replace question
    fwtest::SendCommand(frame, ID_FILE_SAVE_AS);
    ASSERT_EQ(host.PendingCount(), 0u);
    ASSERT_EQ(m_session->Doc()->GetPathName().CompareNoCase(m_path), 0);
    const std::vector<BYTE> saved = FileBytes(m_path);
    ASSERT_FALSE(saved.empty());
    // Windows file names ignore case: the dialogs give the file so.
    CString spelled = m_path;
    spelled.MakeUpper();
    const CString refusal = GetLangText(L"LAYOUT", 2608);
    ASSERT_FALSE(refusal.IsEmpty());

    // How each writer is pointed at the file (its save dialog given it, and
    // the file's replace question answered Yes); none for a command without
    // a handler (greyed, it writes nothing).
    const auto saveTo = [&](CDialogScript&) {
        host.ExpectFileSave(spelled);
        host.ExpectMessageBox(IDYES);
    };
    const std::map<UINT, std::function<void(CDialogScript&)>> writers = {
        { ID_FILE_EXPORT_BMP, saveTo },
        { ID_FILE_EXPORT_WIRING, saveTo },
        { ID_FILE_EXPORT_DXF,
            [&](CDialogScript& dialogs) {
                dialogs.Expect<CExportDxfDlg>([&](CExportDxfDlg& dlg) {
                    fwtest::SetItemText(dlg, IDC_EXPORT_PATH, spelled);
                    fwtest::ClickButton(dlg, IDOK);
                });
            } },
        { ID_FILE_EXPORT_COORDS, nullptr },
        { ID_EDIT_SAVE_TEMPLATE, saveTo },
    };
    std::vector<UINT> commands = ExportMenuCommands(frame);
    ASSERT_FALSE(commands.empty());
    commands.push_back(ID_EDIT_SAVE_TEMPLATE);
    for (UINT id : commands) {
        SCOPED_TRACE("command " + std::to_string(id));
        const auto writer = writers.find(id);
        ASSERT_NE(writer, writers.end()) << "an export the table does not know";
        SelectPointsInRect(CRect(0, 0, 20, 10), Model());
        const size_t shown = host.Transcript().size();
        {
            CDialogScript dialogs;
            if (writer->second) {
                writer->second(dialogs);
                host.ExpectMessageBox(IDOK, refusal);
            }
            fwtest::SendCommand(frame, id);
        }
        EXPECT_EQ(host.PendingCount(), 0u);
        if (writer->second) {
            EXPECT_EQ(host.m_strLastMessageBoxCaption, GetLangText(L"LAYOUT", 162));
        } else {
            EXPECT_EQ(host.Transcript().size(), shown);
        }
        EXPECT_TRUE(FileBytes(m_path) == saved) << "the open layout's file was written over";
        EXPECT_EQ(m_session->Doc()->GetPathName().CompareNoCase(m_path), 0);
    }
}

// The export to another file is still written.
TEST_F(OpenFileExportsTest, AnExportToAnotherFileIsWritten)
{
    fwtest::CScriptedUiHost host;
    const CString other = TempFile(L"pannex exports report.txt");
    ::DeleteFileW(other);
    host.ExpectFileSave(other);
    fwtest::SendCommand(*m_session->Frame(), ID_FILE_EXPORT_WIRING);
    EXPECT_EQ(host.PendingCount(), 0u);
    EXPECT_NE(::GetFileAttributesW(other), INVALID_FILE_ATTRIBUTES);
    ::DeleteFileW(other);
}

TEST(OpenLayoutFile, OneFileUnderEverySpelling)
{
    const CString dir = TempFolder();
    const CString name = L"Pannex Same File Layout.lpx";
    const CString path = dir + name;
    const CString link = dir + L"pannex same file link.lpx";
    const CString copy = dir + L"pannex same file copy.lpx";
    const CString missing = dir + L"pannex same file missing.lpx";
    for (const CString& p : { path, link, copy, missing })
        ::DeleteFileW(p);
    ASSERT_TRUE(WriteFileBytes(path, { 'L', 'A', 'Y' }));
    ASSERT_TRUE(::CopyFileW(path, copy, FALSE));
    const bool linked = ::CreateHardLinkW(link, path, nullptr) != FALSE;
    wchar_t shortName[MAX_PATH] = L"";
    const DWORD shortLength = ::GetShortPathNameW(path, shortName, MAX_PATH);
    CString lower = path;
    lower.MakeLower();
    wchar_t current[MAX_PATH] = L"";
    ::GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(::SetCurrentDirectoryW(dir));

    struct Case {
        const char* what;
        CString other;
        bool same;
    };
    std::vector<Case> cases = {
        { "the path itself", path, true },
        { "other letter case", lower, true },
        { "relative to the current folder", name, true },
        { "with a dot folder", dir + L".\\" + name, true },
        { "a copy", copy, false },
        { "a file that is not there", missing, false },
        { "no file", CString(), false },
    };
    if (shortLength > 0 && shortLength < MAX_PATH)
        cases.push_back({ "the short name", CString(shortName), true });
    if (linked)
        cases.push_back({ "a hard link", link, true });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsSameFile(path, c.other), c.same) << fwtest::Utf8(c.other);
        EXPECT_EQ(IsSameFile(c.other, path), c.same) << fwtest::Utf8(c.other);
    }
    ::SetCurrentDirectoryW(current);
    for (const CString& p : { path, link, copy })
        ::DeleteFileW(p);
}

} // namespace
