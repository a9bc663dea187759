// What the program shows and keeps about the project follows the project
// itself: the property panel after an editor ended without a program, the
// modified flag after an open, the status bar's view place after any change
// of the view, the tree's selection after a program was added, and the
// player's counter and times, the caption and the modified flag after the
// project's length, file or layout changed.
#include "document_commands_support.h"

#include "ce_flicker_star.h"
#include "panel_resource.h"
#include "player_panel.h"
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
using doccommands::Properties;
using doccommands::SaveLayout;
using doccommands::ShowMainWindow;
using doccommands::Tree;
using doccommands::UnpackedLayoutPath;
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

// The status bar's text as it is drawn.
CString StatusText(CShellSession& s)
{
    return s.m_frame->m_wndStatusBar.GetStatusText();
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
        const CString status = StatusText(s);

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
        EXPECT_EQ(StatusText(s), status) << "the status bar shows the removed view's place";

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

namespace {

// A project of one segment whose view holds a program of every kind, with
// a layout of 64 x 32 lamps, made as the program makes one.
void BuildEveryKindOfProgram(DocumentCommands& test, CShellSession& s, CFakeServices& services)
{
    CDornelDoc& doc = *s.Doc();
    SaveLayout(test.folder, services, "64,32,\r\nC1P1,2,UCS1903\r\n0,0,0,0\r\n63,31,0,0\r\n");
    // The layout file itself, which the project file carries with the map.
    HANDLE layout = ::CreateFileW(services.m_lpxPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(layout, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(layout, "QVTNLAYOUT", 10, &written, nullptr);
    ::CloseHandle(layout);
    test.ui.ExpectMessageBox(IDOK, L" 2 "); // the document counts the lamps it read
    fwtest::SendCommand(*s.m_frame, ID_LAYOUT_DESIGN);

    QvSegmentGourp* segment = doc.NewSegment(TRUE, TRUE);
    ProgramView* view = segment->m_views.GetAt(0);
    doc.AddProgramToView(view->m_pNode, NewEffect(30, 4));
    doc.AddProgramToView(view->m_pNode, NewEffect(64, 21)); // a scan line

    auto* video = new ProgramVideo;
    video->m_programType = PROGRAM_TYPE_MEDIA;
    video->m_filePath = test.folder.Path() + L"clip.avi";
    video->m_orgFrames = video->m_endFrame = 40;
    doc.AddProgramToView(view->m_pNode, video);

    auto* words = new ProgramColorFulWords;
    words->m_programType = PROGRAM_TYPE_COLORFUL_WORDS;
    words->m_text = L"Hi";
    words->m_orgFrames = words->m_endFrame = 20;
    words->SetTexture(NewEffect(20, 8));
    doc.AddProgramToView(view->m_pNode, words);

    auto* show = new ProgramImageShow;
    show->m_programType = PROGRAM_TYPE_IMAGE_SHOW;
    show->m_imagePaths.Add(test.folder.Path() + L"picture.png");
    show->m_showingFrames = 25;
    show->m_orgFrames = show->m_endFrame = 25;
    doc.AddProgramToView(view->m_pNode, show);

    auto* plus = new ProgramColorEffectPlusArray;
    showtest::AddEffectPlusItems(*plus, { 10, 20 });
    doc.AddProgramToView(view->m_pNode, plus);

    auto* stars = new CEFlickerStar;
    stars->m_orgFrames = stars->m_endFrame = 80;
    stars->m_starCount = 4;
    doc.AddProgramToView(view->m_pNode, stars);

    doc.RecountViewFrames(view);
    doc.RecountSegmentFrames(segment);
    doc.RefreshPanels();
}

// File > Open as the user chooses it; told is a message the open shows.
void OpenThroughTheMenu(CShellSession& s, fwtest::CScriptedUiHost& ui, const CString& path, LPCWSTR told = nullptr)
{
    ui.ExpectFileOpen({ path });
    // The every-kind project's clip and picture are no files: the open names
    // them first.
    ui.ExpectMessageBox(IDOK, L"clip.avi");
    if (told != nullptr)
        ui.ExpectMessageBox(IDOK, told);
    fwtest::SendCommand(*s.m_frame, ID_FILE_OPEN);
    EXPECT_EQ(ui.PendingCount(), 0u);
}

// File > Exit; the save question is answered when one is expected, and any
// other question fails the test.
void ExitThroughTheMenu(CShellSession& s, fwtest::CScriptedUiHost& ui)
{
    const HWND window = s.m_frame->m_hWnd;
    fwtest::SendCommand(*s.m_frame, ID_APP_EXIT);
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_FALSE(::IsWindow(window)) << "the program did not close";
    MSG quit;
    ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

} // namespace

// A project the program saved, opened and closed again at once, asks
// nothing; nor after an editor that ended without a program.
TEST_F(DocumentCommands, AProjectOpenedAndClosedAtOnceAsksNothing)
{
    const CString path = folder.Path() + L"every kind.LEDX";
    {
        CFakeServices services;
        CShellSession s(services);
        ASSERT_NE(s.Doc(), nullptr);
        BuildEveryKindOfProgram(*this, s, services);
        ASSERT_EQ(s.Doc()->GetSegment(0)->m_views.GetAt(0)->m_programs.GetSize(), 7);
        ui.ExpectFileSave(path);
        fwtest::SendCommand(*s.m_frame, ID_FILE_SAVE_AS);
        ASSERT_FALSE(s.Doc()->IsModified());
        ExitThroughTheMenu(s, ui);
    }
    struct Case {
        const char* name;
        UINT editorCommand; // 0 none
        CEffectEditor* CDornelDoc::*slot;
        Ending ending;
    };
    const Case cases[] = {
        { "opened and closed", 0, nullptr, Ending::CancelButton },
        { "scan-line editor cancelled", ID_DOC_ADD_SCAN_LINE, &CDornelDoc::m_pScanLineEditor, Ending::CancelButton },
        { "text editor closed by Escape", ID_DOC_ADD_COLORFUL_WORDS, &CDornelDoc::m_pWordsEditor, Ending::EscapeKey },
        { "star editor closed by its close box", ID_DOC_ADD_FLICKER_STAR, &CDornelDoc::m_pFlickerEditor,
            Ending::CloseBox },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeServices services;
        services.m_pixPath = UnpackedLayoutPath(L".pix");
        CShellSession s(services);
        CDornelDoc* doc = s.Doc();
        ASSERT_NE(doc, nullptr);
        OpenThroughTheMenu(s, ui, path);
        ASSERT_EQ(doc->m_segments.GetSize(), 1);
        ASSERT_EQ(doc->GetSegment(0)->m_views.GetAt(0)->m_programs.GetSize(), 7);
        ASSERT_EQ(doc->m_projectSettings.m_width, 64) << "the layout was not read back";
        EXPECT_FALSE(doc->IsModified());
        if (c.editorCommand != 0) {
            fwtest::SendCommand(*s.m_frame, c.editorCommand);
            auto* editor = dynamic_cast<CDialog*>(doc->*c.slot);
            ASSERT_NE(editor, nullptr);
            EndEditor(*editor, c.ending);
            ASSERT_TRUE(fwtest::PumpUntil([&] { return doc->*c.slot == nullptr; }, 3000));
            EXPECT_EQ(doc->m_segments.GetSize(), 1);
            EXPECT_FALSE(doc->IsModified());
        }
        ExitThroughTheMenu(s, ui);
    }
}

// A project whose file stores another size than its layout has takes the
// layout's size as it opens: the user is told so in the program's
// language, and the project is modified (closing it asks to save). Totals
// and played frames that the open counts again change nothing the user
// made: such a project opens unmodified and closes without a question.
TEST_F(DocumentCommands, OnlyAnOpenThatChangedTheProjectsSizeLeavesItModifiedAndSaysWhy)
{
    struct Case {
        const char* name;
        LPCWSTR language;
        int storedTotal;
        int storedPlayed;
        int storedWidth; // 0: the layout's
        LPCWSTR told; // null: nothing
    };
    const Case cases[] = {
        { "size", L"1033", 289, 289, 80,
            L"every kind.LEDX takes the size of its layout as it opens: 80 x 32 in the file, 64 x 32 as its layout. "
            L"It differs from its file until it is saved." },
        { "size, in Chinese", L"2052", 289, 289, 80,
            L"every kind.LEDX 打开时采用其布线的尺寸：文件中为 80 x 32，布线为 64 x 32。保存之前它与其文件不同。" },
        { "a total that did not match its segments", L"1033", 25, 25, 0, nullptr },
        { "played frames beyond the total", L"1033", 289, 500, 0, nullptr },
    };
    const CString path = folder.Path() + L"every kind.LEDX";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.WriteSoftConf(L"Vantrel", c.language);
        ::DeleteFileW(path); // Save As would ask to replace it
        {
            CFakeServices services;
            CShellSession s(services);
            CDornelDoc* doc = s.Doc();
            ASSERT_NE(doc, nullptr);
            BuildEveryKindOfProgram(*this, s, services);
            ASSERT_EQ(doc->m_projectSettings.m_totalFrames, 289);
            doc->m_projectSettings.m_totalFrames = c.storedTotal;
            doc->m_projectSettings.m_playFrames = c.storedPlayed;
            if (c.storedWidth != 0)
                doc->m_projectSettings.m_width = c.storedWidth;
            ui.ExpectFileSave(path);
            // In Chinese the program's names are more than a Western code
            // page holds: the save says so first.
            if (CString(c.language) == L"2052")
                ui.ExpectMessageBox(IDOK, L"片段_01 \x2192 ??_01");
            fwtest::SendCommand(*s.m_frame, ID_FILE_SAVE_AS);
            ExitThroughTheMenu(s, ui);
        }
        CFakeServices services;
        services.m_pixPath = UnpackedLayoutPath(L".pix");
        CShellSession s(services);
        CDornelDoc* doc = s.Doc();
        ASSERT_NE(doc, nullptr);
        OpenThroughTheMenu(s, ui, path, c.told);
        if (c.told != nullptr) {
            EXPECT_EQ(ui.Transcript().back(), CString(L"MessageBox: ") + c.told);
        }
        EXPECT_EQ(doc->m_projectSettings.m_totalFrames, 289);
        EXPECT_EQ(doc->m_projectSettings.m_playFrames, 289);
        EXPECT_EQ(doc->m_projectSettings.m_width, 64);
        EXPECT_EQ(doc->IsModified() != FALSE, c.told != nullptr);
        if (c.told != nullptr)
            ui.ExpectMessageBox(IDNO); // the save question
        ExitThroughTheMenu(s, ui);
    }
}

// The status bar shows the place of the selected view as the project has
// it now: after Edit Layout resized the view, after a drag of its
// rectangle, and with a segment selected since; a view that is gone has no
// place shown.
TEST_F(DocumentCommands, TheStatusBarReadsTheViewsPlaceFromTheProject)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    ShowMainWindow(s);
    SaveLayout(folder, services, "96,48,\r\nC1P1,2,UCS1903\r\n0,0,0,0\r\n95,47,0,0\r\n");
    ui.ExpectMessageBox(IDOK, L" 2 ");
    fwtest::SendCommand(*s.m_frame, ID_LAYOUT_DESIGN);
    doc->m_pTreePanel->SendMessage(WM_COMMAND, ID_TREE_NEW_SEGMENT);
    ProgramView* view = CDornelDoc::GetSegmentView(0, doc->GetSegment(0));
    ASSERT_NE(view, nullptr);
    Click(*doc, view->m_pNode);
    EXPECT_EQ(StatusText(s), CString(L"x:0  y:0  w:96  h:48"));

    // Edit Layout makes the view 64 x 32: the status says so at once.
    SaveLayout(folder, services, "64,32,\r\nC1P1,2,UCS1903\r\n0,0,0,0\r\n63,31,0,0\r\n");
    ui.ExpectMessageBox(IDOK, L" 2 ");
    fwtest::SendCommand(*s.m_frame, ID_LAYOUT_EDIT);
    ASSERT_EQ(view->m_projectRect, CRect(0, 0, 64, 32));
    EXPECT_EQ(StatusText(s), CString(L"x:0  y:0  w:64  h:32")) << "the status kept the old size";

    // With the segment selected the status still shows the view, and the
    // view's new size when the layout changes again.
    Click(*doc, doc->GetSegment(0)->m_pNode);
    EXPECT_EQ(StatusText(s), CString(L"x:0  y:0  w:64  h:32"));
    SaveLayout(folder, services, "80,40,\r\nC1P1,2,UCS1903\r\n0,0,0,0\r\n79,39,0,0\r\n");
    ui.ExpectMessageBox(IDOK, L" 2 ");
    fwtest::SendCommand(*s.m_frame, ID_LAYOUT_EDIT);
    EXPECT_EQ(StatusText(s), CString(L"x:0  y:0  w:80  h:40"));

    // A drag shows the rectangle being dragged; once dropped, the place the
    // view took (snapped to the nearest dot).
    Click(*doc, view->m_pNode);
    doc->m_zoomPercent = 400;
    doc->m_dotGap = 1; // a dot is 5 canvas pixels
    const CRect dragged(52, 25, 152, 75);
    doc->ShowTrackedRectText(dragged);
    EXPECT_EQ(StatusText(s), CString(L"x:10  y:5  w:20  h:10"));
    doc->ApplyTrackedViewRect(dragged, 8);
    ASSERT_EQ(view->m_projectRect, CRect(11, 5, 91, 45));
    EXPECT_EQ(StatusText(s), CString(L"x:11  y:5  w:80  h:40"));

    // Deleted, the view has no place any more.
    ui.ExpectMessageBox(IDYES, view->m_pNode->m_name);
    doc->OnDeleteNode();
    EXPECT_EQ(StatusText(s), CString());
    EXPECT_EQ(ui.PendingCount(), 0u);
}

// A program added through an editor is the selected one: in the document,
// in the tree and on the property panel, whatever was selected before.
TEST_F(DocumentCommands, AProgramAddedThroughAnEditorIsSelected)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    ShowMainWindow(s);
    BuildProject(*doc, { { 10, 20 } });
    ProgramView* view = CDornelDoc::GetSegmentView(0, doc->GetSegment(0));
    CPropertypanel* props = Properties(*doc);
    ASSERT_NE(props, nullptr);

    struct Case {
        const char* name;
        UINT command;
        CEffectEditor* CDornelDoc::*slot;
    };
    const Case cases[] = {
        { "scan line", ID_DOC_ADD_SCAN_LINE, &CDornelDoc::m_pScanLineEditor },
        { "colourful text", ID_DOC_ADD_COLORFUL_WORDS, &CDornelDoc::m_pWordsEditor },
        { "twinkling stars", ID_DOC_ADD_FLICKER_STAR, &CDornelDoc::m_pFlickerEditor },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(*doc, view->m_programs.GetAt(1)->m_pNode); // Colour Effect_02
        const INT_PTR programs = view->m_programs.GetSize();
        fwtest::SendCommand(*s.m_frame, c.command);
        auto* editor = dynamic_cast<CDialog*>(doc->*c.slot);
        ASSERT_NE(editor, nullptr);
        fwtest::ClickButton(*editor, IDOK);
        ASSERT_TRUE(fwtest::PumpUntil([&] { return doc->*c.slot == nullptr; }, 3000));
        ASSERT_EQ(view->m_programs.GetSize(), programs + 1);
        NodeInfo* added = view->m_programs.GetAt(programs)->m_pNode;

        EXPECT_EQ(doc->m_pSelectedNode, added);
        EXPECT_EQ(doc->m_pCurrentViewNode, view->m_pNode);
        CTreeCtrl& tree = Tree(*doc)->GetTree();
        EXPECT_EQ(tree.GetSelectedItem(), ItemOf(tree, added)) << "the tree selected another item";
        EXPECT_TRUE(props->m_materialGroup->IsVisible());
        EXPECT_EQ(RowText(props->m_programName), added->m_name);
    }
    EXPECT_EQ(ui.PendingCount(), 0u);
}

// What the player shows is read from the project whenever the project's
// length changes: after a view's play time went from 3,000,000 s to 20 s
// and to 0, and after the frame rate went from 25 to 40 (typed into its
// list). The caption names the program alone after File > New, and an Edit
// Layout that took nothing leaves the project unmodified.
TEST_F(DocumentCommands, ThePlayerTheCaptionAndTheModifiedMarkFollowTheProject)
{
    CFakeServices services;
    CShellSession s(services);
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    ShowMainWindow(s);
    CPropertypanel* props = Properties(*doc);
    ASSERT_NE(props, nullptr);
    auto* player = dynamic_cast<CViewpanel*>(doc->m_pViewPanel);
    ASSERT_NE(player, nullptr);
    BuildProject(*doc, { { 100 } });
    ProgramView* view = CDornelDoc::GetSegmentView(0, doc->GetSegment(0));
    ASSERT_NE(view, nullptr);
    Click(*doc, view->m_pNode);
    auto counter = [&] {
        fwtest::PumpPending();
        CString text;
        player->GetCounter().GetWindowText(text);
        return text;
    };
    auto projectCounter = [&] {
        CString text;
        text.Format(L"1/%d", doc->m_projectSettings.m_playFrames);
        return text;
    };

    struct Step {
        const char* what;
        CMFCPropertyGridProperty* CPropertypanel::*row;
        LPCTSTR text;
        LPCWSTR counter;
        LPCWSTR time;
    };
    const Step steps[] = {
        { "3,000,000 s", &CPropertypanel::m_showTime, L"3000000", L"1/75000000", L"00:00:00/833:19:59" },
        { "20 s", &CPropertypanel::m_showTime, L"20", L"1/500", L"00:00:00/00:00:19" },
        { "40 frames a second", &CPropertypanel::m_frameRate, L"40", L"1/800", L"00:00:00/00:00:19" },
        { "0 s", &CPropertypanel::m_showTime, L"0", nullptr, nullptr },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.row != &CPropertypanel::m_frameRate) {
            Click(*doc, view->m_pNode);
            shelltest::TypeIntoRow(props->GetGrid(), props->*step.row, step.text);
        } else {
            // The list takes no text: its keys pick the entry, Enter takes it.
            shelltest::ClickRowValue(props->GetGrid(), props->*step.row);
            CWnd* list = (props->*step.row)->GetInPlaceWnd();
            ASSERT_NE(list, nullptr);
            for (const wchar_t* key = step.text; *key != 0; ++key)
                list->SendMessage(WM_CHAR, *key, 0);
            list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        }
        EXPECT_EQ(counter(), projectCounter());
        if (step.counter != nullptr) {
            EXPECT_EQ(counter(), CString(step.counter));
            EXPECT_EQ(player->GetTimeText(), CString(step.time));
        }
    }
    EXPECT_EQ(doc->m_projectSettings.m_frameRate, 40);
    EXPECT_EQ(RowText(props->m_frameRate), CString(L"40"));

    // An Edit Layout the user closed without a save takes nothing.
    SaveLayout(folder, services, "64,32,\r\nC1P1,2,UCS1903\r\n0,0,0,0\r\n63,31,0,0\r\n");
    ui.ExpectMessageBox(IDOK, L" 2 ");
    fwtest::SendCommand(*s.m_frame, ID_LAYOUT_DESIGN);
    doc->SetModifiedFlag(FALSE);
    services.m_editLayoutResult = -2;
    ui.ExpectMessageBox(IDOK, L"No layout was saved");
    fwtest::SendCommand(*s.m_frame, ID_LAYOUT_EDIT);
    EXPECT_FALSE(doc->IsModified());

    // Saved, the caption names the project; after File > New, the program.
    const CString path = folder.Path() + L"length.LEDX";
    ui.ExpectFileSave(path);
    fwtest::SendCommand(*s.m_frame, ID_FILE_SAVE_AS);
    CString caption;
    s.m_frame->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"length.LEDX-Vantrel"));
    fwtest::SendCommand(*s.m_frame, ID_FILE_NEW);
    s.m_frame->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Vantrel"));
    EXPECT_EQ(counter(), CString(L"0/0"));
    EXPECT_EQ(ui.PendingCount(), 0u);
}
