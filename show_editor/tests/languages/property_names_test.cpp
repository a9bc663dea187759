// The property panel in each shipped language, at the width the program
// gives it when it starts: every row shows its whole name (the project's,
// a segment's, a view's and a program's rows, all shown for a selected
// program). With VANTREL_GALLERY naming a folder the panel is pictured.
#include "../shell/shell_test_support.h"

#include "fw_window_picture.h"
#include "fw_window_texts.h"
#include "program_color_effect.h"
#include "property_panel.h"
#include "tree_panel.h"

#include <cstdlib>
#include <string>

using shelltest::CFakeServices;
using shelltest::CShellSession;
using shelltest::CTempProgramFolder;
using shelltest::ItemOf;

namespace {

struct PanelLanguage {
    UINT id;
    LPCWSTR windowsLanguage; // [Soft] Lang
    const char* name;
    LPCWSTR tag; // of the pictures
};

const PanelLanguage kPanelLanguages[] = {
    { 1, L"1033", "English", L"_eng" },
    { 2, L"2052", "SimplifiedChinese", L"_chs" },
    { 3, L"1028", "TraditionalChinese", L"_cht" },
    { 4, L"1036", "French", L"_fra" },
    { 6, L"1042", "Korean", L"_kor" },
};

// The names of the shown rows (rows of collapsed groups are not shown) that
// their cell cannot show whole. A row's
// name is drawn after one expand-box width (14 pixels) per level of depth
// and before the name column's end, with 3 pixels of margin on each side.
void CollectCutNames(CMFCPropertyGridCtrl& grid, CMFCPropertyGridProperty* row, int depth, CDC& dc, std::string& cut)
{
    if (!row->IsVisible())
        return;
    if (row->IsGroup()) {
        if (!row->IsExpanded())
            return;
        for (int i = 0; i < row->GetSubItemsCount(); ++i)
            CollectCutNames(grid, row->GetSubItem(i), depth + 1, dc, cut);
        return;
    }
    const CString name = row->GetName();
    const int need = depth * 14 + 14 + 6 + dc.GetTextExtent(name).cx;
    if (need > grid.GetLeftColumnWidth()) {
        CString line;
        line.Format(
            L"\n  \"%s\" needs %d pixels, the name column has %d", name.GetString(), need, grid.GetLeftColumnWidth());
        cut += fwtest::Utf8(line);
    }
}

class PropertyNames : public ::testing::TestWithParam<PanelLanguage> { };

TEST_P(PropertyNames, EveryRowShowsItsWholeNameAtThePanelsFirstWidth)
{
    CTempProgramFolder folder;
    ASSERT_TRUE(folder.CopyShippedLanguageFolders());
    folder.WriteSoftConf(L"Vantrel", GetParam().windowsLanguage);
    fwtest::CScriptedUiHost ui;
    CFakeServices services;
    CShellSession s(services);
    ASSERT_NE(s.m_frame, nullptr);
    s.m_frame->LanguageId = GetParam().id;
    s.m_frame->ShowWindow(SW_SHOW);
    s.m_frame->SetWindowPos(nullptr, 0, 0, 1000, 720, SWP_NOZORDER);
    s.m_frame->ApplyLanguage();
    fwtest::PumpPending();
    CDornelDoc* doc = s.Doc();
    ASSERT_NE(doc, nullptr);
    auto* panel = dynamic_cast<CPropertypanel*>(doc->m_pPropertyPanel);
    auto* tree = dynamic_cast<CManagerPanel*>(doc->m_pTreePanel);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(tree, nullptr);

    // A program selected: every group of rows is shown.
    QvSegmentGourp* segment = doc->NewSegment(TRUE, FALSE);
    auto* effect = new ProgramColorEffect;
    effect->m_orgFrames = 10;
    effect->m_startFrame = 1;
    effect->m_endFrame = 10;
    doc->AddProgramToView(segment->m_views.GetAt(0)->m_pNode, effect);
    doc->RefreshPanels();
    fwtest::PumpPending();
    HTREEITEM item = ItemOf(tree->GetTree(), effect->m_pNode);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(tree->SelectItemNode(item));
    fwtest::PumpPending();
    CMFCPropertyGridCtrl& grid = panel->GetGrid();
    ASSERT_TRUE(panel->m_viewGroup->IsVisible());
    ASSERT_TRUE(panel->m_materialGroup->IsVisible());

    std::string cut;
    {
        CClientDC dc(&grid);
        // The grid draws its names in the system's dialog font.
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
        for (int i = 0; i < grid.GetPropertyCount(); ++i)
            CollectCutNames(grid, grid.GetProperty(i), 0, dc, cut);
        ::SelectObject(dc.GetSafeHdc(), old);
    }
    EXPECT_TRUE(cut.empty()) << GetParam().name << " row names cut:" << cut;

    if (const wchar_t* gallery = _wgetenv(L"VANTREL_GALLERY")) {
        // The rows from the top, then scrolled to the last ones.
        CRect rect;
        panel->GetWindowRect(rect);
        const CString name = CString(gallery) + L"\\vantrel_property_panel";
        fwtest::SaveScreenPicture(rect, name + GetParam().tag + L".bmp");
        for (int page = 0; page < 4; ++page)
            grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        fwtest::PumpPending();
        fwtest::SaveScreenPicture(rect, name + L"_end" + GetParam().tag + L".bmp");
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PropertyNames, ::testing::ValuesIn(kPanelLanguages),
    [](const ::testing::TestParamInfo<PanelLanguage>& info) { return std::string(info.param.name); });

} // namespace
