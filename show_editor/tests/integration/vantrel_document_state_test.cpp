// What the program shows and keeps about the project follows the project
// itself: the property panel after an editor ended without a program.
#include "document_commands_support.h"

#include "ExeFolder.h"
#include "ce_flicker_star.h"
#include "panel_resource.h"
#include "program_color_effect_plus.h"
#include "program_colorful_words.h"
#include "program_image_show.h"
#include "program_video.h"
#include "property_panel.h"
#include "resource.h"
#include "show_messages.h"

#include <functional>
#include <vector>

using doccommands::BuildProject;
using doccommands::Click;
using doccommands::DocumentCommands;
using doccommands::NewEffect;
using doccommands::SaveLayout;
using doccommands::ShowMainWindow;
using doccommands::Tree;
using shelltest::CFakeServices;
using shelltest::CShellSession;
using shelltest::ItemOf;
using shelltest::TypeIntoRow;

namespace {

enum class Ending { EscapeKey, CancelButton, CloseBox };

// Ends an editor as the user does: Escape in it, its Cancel button or the
// close box of its caption.
void EndEditor(CDialog& editor, Ending ending)
{
    switch (ending) {
    case Ending::EscapeKey:
        // The dialog's own keyboard handling turns Escape into Cancel.
        editor.GetDlgItem(IDCANCEL)->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        break;
    case Ending::CancelButton:
        fwtest::ClickButton(editor, IDCANCEL);
        break;
    case Ending::CloseBox:
        editor.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
}

// The grid reports an edit of a row, as after the user typed text into it
// and pressed Enter, or clicked its check box.
void EditRow(CPropertypanel& props, CMFCPropertyGridProperty* row, LPCTSTR text)
{
    if (auto* check = dynamic_cast<QvCheckedProperty*>(row)) {
        check->OnClickValue(WM_LBUTTONDOWN, row->GetValueRect().CenterPoint());
        return;
    }
    row->SetValue(COleVariant(text));
    props.GetGrid().OnPropertyChanged(row);
}

struct RowEdit {
    int id; // the row's property id
    LPCTSTR text; // none for a check box
};

// An edit of every row of the segment and the view page that has one.
const RowEdit kSegmentEdits[] = {
    { PROP_SEGMENT_NAME, L"Renamed" },
    { PROP_FOUR_COLOR, L"白光固亮模式" },
    { PROP_WHITE_VALUE, L"77" },
};
const RowEdit kViewEdits[] = {
    { PROP_VIEW_NAME, L"Renamed" },
    { PROP_VIEW_X, L"5" },
    { PROP_VIEW_Y, L"5" },
    { PROP_VIEW_WIDTH, L"20" },
    { PROP_VIEW_HEIGHT, L"20" },
    { PROP_TRANSPARENCY, L"100" },
    { PROP_VIEW_BACKGROUND, L"黑色镂空" },
    { PROP_BRIGHTNESS, L"50" },
    { PROP_LOCK, nullptr },
    { PROP_FULL_SIZE, nullptr },
    { PROP_PLAY_COUNT, L"3" },
    { PROP_SHOW_TIME, L"2" },
    { PROP_TIME_BASE, nullptr },
};

CPropertypanel* Properties(CDornelDoc& doc)
{
    return dynamic_cast<CPropertypanel*>(doc.m_pPropertyPanel);
}

} // namespace

// Escape, Cancel or the close box in a new program's editor take away the
// segment made for it: the property panel shows what it showed before the
// editor opened, and an edit in any row of the pages it showed for the
// removed segment and view reaches nothing.
TEST_F(DocumentCommands, AfterACancelledEditorThePropertyPanelShowsOnlyWhatTheProjectHolds)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    ShowMainWindow(s);
    CPropertypanel* props = Properties(*doc);
    ASSERT_NE(props, nullptr);

    struct Case {
        const char* name;
        Ending ending;
        bool segmentSelected; // else an empty project
    };
    const Case cases[] = {
        { "empty project, Escape", Ending::EscapeKey, false },
        { "empty project, Cancel", Ending::CancelButton, false },
        { "empty project, close box", Ending::CloseBox, false },
        { "segment selected, Escape", Ending::EscapeKey, true },
        { "segment selected, Cancel", Ending::CancelButton, true },
        { "segment selected, close box", Ending::CloseBox, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.segmentSelected && doc->m_segments.GetSize() == 0)
            doc->NewSegment(TRUE, TRUE);
        if (c.segmentSelected)
            Click(*doc, doc->GetSegment(0)->m_pNode);
        doc->SetModifiedFlag(FALSE);
        const INT_PTR segments = doc->m_segments.GetSize();
        const CString segmentName = c.segmentSelected ? doc->GetSegment(0)->m_pNode->m_name : CString();
        const CString viewName
            = c.segmentSelected ? CDornelDoc::GetSegmentView(0, doc->GetSegment(0))->m_pNode->m_name : CString();
        EXPECT_EQ(props->m_segmentGroup->IsVisible() != FALSE, c.segmentSelected);
        EXPECT_FALSE(props->m_viewGroup->IsVisible());

        // The editor's program would go into a new segment, whose view the
        // panel shows while the editor is open.
        fwtest::SendCommand(*s.m_frame, ID_DOC_ADD_SCAN_LINE);
        auto* editor = dynamic_cast<CDialog*>(doc->m_pScanLineEditor);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(doc->m_segments.GetSize(), segments + 1);
        EXPECT_TRUE(props->m_segmentGroup->IsVisible());
        EXPECT_TRUE(props->m_viewGroup->IsVisible());
        EXPECT_EQ(RowText(props->m_segmentName), doc->GetSegment(static_cast<int>(segments))->m_pNode->m_name);

        EndEditor(*editor, c.ending);
        ASSERT_TRUE(fwtest::PumpUntil([&] { return doc->m_pScanLineEditor == nullptr; }, 3000))
            << "the editor did not end";
        ASSERT_EQ(doc->m_segments.GetSize(), segments);

        // The pages of the removed segment and view are gone; a selected
        // segment's page is shown again.
        EXPECT_EQ(props->m_segmentGroup->IsVisible() != FALSE, c.segmentSelected)
            << "the removed segment's page is still shown";
        EXPECT_FALSE(props->m_viewGroup->IsVisible()) << "the removed view's page is still shown";
        EXPECT_FALSE(props->m_materialGroup->IsVisible());
        if (c.segmentSelected) {
            EXPECT_EQ(RowText(props->m_segmentName), segmentName);
        }

        // No edit in a row of the pages shown for the removed segment and
        // view reaches the project: nothing changes, nothing is asked, the
        // row is put back.
        std::vector<RowEdit> goneRows(std::begin(kViewEdits), std::end(kViewEdits));
        if (!c.segmentSelected)
            goneRows.insert(goneRows.end(), std::begin(kSegmentEdits), std::end(kSegmentEdits));
        for (const RowEdit& edit : goneRows) {
            CMFCPropertyGridProperty* row = props->FindRow(edit.id);
            ASSERT_NE(row, nullptr);
            SCOPED_TRACE(CStringA(row->GetName()).GetString());
            auto* check = dynamic_cast<QvCheckedProperty*>(row);
            const BOOL checkedBefore = check != nullptr && check->IsChecked();
            EditRow(*props, row, edit.text);
            EXPECT_FALSE(row->IsModified()) << "the row was not put back";
            if (check != nullptr) {
                EXPECT_EQ(check->IsChecked(), checkedBefore);
            }
            EXPECT_EQ(doc->m_segments.GetSize(), segments);
            EXPECT_FALSE(doc->IsModified()) << "an edit reached the project";
            if (c.segmentSelected) {
                ProgramView* view = CDornelDoc::GetSegmentView(0, doc->GetSegment(0));
                EXPECT_EQ(view->m_pNode->m_name, viewName);
                EXPECT_EQ(view->m_projectRect, CRect(0, 0, 200, 50));
                EXPECT_EQ(view->m_brightness, 100);
                EXPECT_EQ(view->m_areaLocked, 0);
                EXPECT_EQ(view->m_repeatCount, 0);
            }
        }
        EXPECT_EQ(ui.PendingCount(), 0u);

        // A row of the page shown again reaches the segment it shows.
        if (c.segmentSelected) {
            TypeIntoRow(props->GetGrid(), props->m_segmentName, L"Front");
            EXPECT_EQ(doc->GetSegment(0)->m_pNode->m_name, CString(L"Front"));
            TypeIntoRow(props->GetGrid(), props->m_segmentName, segmentName);
        }
    }
}
