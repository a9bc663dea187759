// File > Import > Import DXF over a layout with unsaved changes and a
// history, in the running editor with its menu command, its file picker,
// its options dialog and the drawing its own export wrote: the import asks
// as File > Open does (Yes saves, No goes on, Cancel keeps everything), and
// a refused import (options cancelled, no port labels, a file that cannot
// be read) leaves the layout, the settings and the history as they were.
#include "UndoCommandFixture.h"

#include <functional>
#include <memory>

#include "../dxf/DxfTestUtil.h"
#include "DialogScript.h"
#include "DxfExporter.h"
#include "DxfImportDlg.h"
#include "LayoutFile.h"
#include "PannexDialogsResource.h"
#include "PannexResource.h"

namespace {

using pannextest::CDialogScript;
using pannextest::UndoWholeTest;
using undooracle::CUndoOracle;
using undooracle::LayoutState;
using undooracle::StateOf;

class DxfImportHistoryTest : public UndoWholeTest {
public:
    using ListPanelTest::m_panel;
    using ListPanelTest::View;

    ~DxfImportHistoryTest() override
    {
        AlignToGrid = m_align;
        Model().SetModified(false);
    }
    // Three lamps wired on port 1, written as a drawing with the port
    // labels, then two more lamps wired.
    void Start()
    {
        BuildGrid(20, 20, { 2, 2 }, {});
        Model().SetModified(false);
        m_oracle = std::make_unique<CUndoOracle>(Model());
        for (int x : { 1, 2, 3 }) {
            WireLamp(0, x, 1);
            m_oracle->Record();
        }
        ASSERT_NE(ExportDxf(m_drawing, Model(), View().m_settings.m_controllers, true, nullptr), 0);
        for (int x : { 4, 5 }) {
            WireLamp(0, x, 1);
            m_oracle->Record();
        }
        ASSERT_EQ(Model().GetStepCount(), 5);
        ASSERT_TRUE(Model().IsModified());
    }
    // File > Import DXF of the file, the options set by `set` and ended by
    // `button`; `answer` answers the message box that follows, whose text contains
    // `text` (none when answer is 0).
    void Import(const CString& path, std::function<void(CDialog&)> set, int button, int answer, const CString& text)
    {
        m_ui.ExpectFileOpen({ path });
        if (answer != 0)
            m_ui.ExpectMessageBox(answer, text);
        // The progress window is modeless: the script drives only the
        // options.
        CDialogScript dialogs;
        dialogs.Expect<CLoadDxfDlg>([&](CLoadDxfDlg& dlg) {
            if (set)
                set(dlg);
            fwtest::ClickButton(dlg, button);
        });
        fwtest::SendCommand(*m_session.Frame(), ID_FILE_IMPORT_DXF);
    }
    int Port1Lamps() { return Model().GetPort(0).GetCount(); }

    const int m_align = AlignToGrid;
    ScratchFile m_drawing { L".dxf" };
    std::unique_ptr<CUndoOracle> m_oracle;
};

TEST_F(DxfImportHistoryTest, OverUnsavedChangesItAsksAsOpenDoes)
{
    for (const int answer : { IDCANCEL, IDNO, IDYES }) {
        SCOPED_TRACE(answer == IDCANCEL ? "Cancel" : answer == IDNO ? "No" : "Yes");
        Start();
        ScratchFile saved(L".lpx");
        Doc().SetPathName(saved.Path(), FALSE);
        const LayoutState before = StateOf(Model());
        Import(m_drawing.Path(), {}, IDOK, answer, GetLangText(L"LAYOUT", 2605));
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        if (answer == IDCANCEL) {
            EXPECT_TRUE(StateOf(Model()) == before);
            EXPECT_EQ(Model().GetStepCount(), 5);
            EXPECT_TRUE(Model().IsModified());
            EXPECT_EQ(Walk(*m_oracle), "");
            EXPECT_TRUE(saved.Read().empty());
            continue;
        }
        // The drawing's layout, not saved anywhere yet, with a history of
        // its own.
        EXPECT_EQ(Port1Lamps(), 3);
        EXPECT_EQ(Model().GetStepCount(), 0);
        EXPECT_TRUE(Model().IsModified());
        if (answer == IDYES) {
            // The five lamps were saved before they went.
            CLayoutData back;
            ASSERT_EQ(ReadLayoutFile(nullptr, saved.Path(), back), LayoutReadResult::Ok);
            EXPECT_EQ(back.GetPort(0).GetCount(), 5);
        } else {
            EXPECT_TRUE(saved.Read().empty());
        }
    }
}

TEST_F(DxfImportHistoryTest, ASavedLayoutIsReplacedWithoutAQuestion)
{
    Start();
    Model().SetModified(false);
    Import(m_drawing.Path(), {}, IDOK, 0, {});
    EXPECT_EQ(m_ui.PendingCount(), 0u);
    EXPECT_EQ(Port1Lamps(), 3);
}

TEST_F(DxfImportHistoryTest, ARefusedImportLeavesLayoutSettingsAndHistory)
{
    ScratchFile unlabelled(L".dxf");
    unlabelled.Write("0\nEOF\n");
    ScratchFile missing(L".dxf");
    struct Case {
        const char* name;
        CString path;
        int button;
        bool message;
    };
    const Case cases[] = {
        { "options cancelled", m_drawing.Path(), IDCANCEL, false },
        { "no port labels", unlabelled.Path(), IDOK, true },
        { "a file that cannot be read", missing.Path(), IDOK, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        AlignToGrid = 1;
        const LayoutState before = StateOf(Model());
        const DxfImportOptions options = View().m_dxfOptions;
        const INT_PTR controllers = View().m_settings.m_controllers.GetSize();
        const int colours = View().m_settings.m_randomColours;
        Import(
            c.path,
            [](CDialog& dlg) {
                ::CheckDlgButton(dlg.m_hWnd, IDC_DXF_ALIGN, BST_UNCHECKED);
                ::CheckDlgButton(dlg.m_hWnd, IDC_DXF_OVERLAP, BST_CHECKED);
                fwtest::SetItemText(dlg, IDC_DXF_FACTOR, L"2");
            },
            c.button, c.message ? IDOK : 0, GetLangText(L"LAYOUT", 2601));
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        EXPECT_EQ(AlignToGrid, 1);
        EXPECT_EQ(View().m_dxfOptions.overlap, options.overlap);
        EXPECT_DOUBLE_EQ(View().m_dxfOptions.factor, options.factor);
        EXPECT_EQ(View().m_settings.m_controllers.GetSize(), controllers);
        EXPECT_EQ(View().m_settings.m_randomColours, colours);
        EXPECT_TRUE(StateOf(Model()) == before);
        EXPECT_EQ(Model().GetStepCount(), 5);
        EXPECT_TRUE(Model().IsModified());
        EXPECT_EQ(Walk(*m_oracle), "");
    }
}

} // namespace
