// Crop to the lamps through the running editor's frame, on layouts whose
// lamps lie off their grid: the cropped grid is one the whole suite loads,
// or the crop is refused, naming the largest grid, with nothing changed.
#include "PannexTestUtil.h"

#include "LayoutAddPoints.h"
#include "LayoutFile.h"
#include "LayoutLangText.h"
#include "PannexResource.h"
#include "SuiteGrid.h"

#include <algorithm>

using namespace pannextest;

namespace {

const wchar_t kQuestion[] = L"确定裁剪布灯区域边框?";

std::vector<BYTE> SavedBytes(const CLayoutData& model, const CLayoutProjectSettings& settings)
{
    static const BYTE kKey[kLayoutKeyBytes] = { 2, 7, 1, 8, 2 };
    std::vector<BYTE> bytes;
    EXPECT_EQ(BuildLayoutFileBytes(model, settings, kKey, bytes), LayoutWriteResult::Ok);
    return bytes;
}

std::vector<CPoint> Cells(const LayoutPort& port)
{
    std::vector<CPoint> cells;
    for (int i = 0; i < port.GetCount(); ++i)
        cells.emplace_back(port.GetPoint(i).x, port.GetPoint(i).y);
    return cells;
}

} // namespace

TEST(PannexCrop, LampsOffTheGridCropWithinTheSuitesLargestGridOrNotAtAll)
{
    struct Case {
        const char* name;
        std::vector<CPoint> lamps; // on an 18 x 16 grid
        CSize grid; // after the crop; 0 x 0: refused
    };
    const Case cases[] = {
        { "inside the grid", { { 2, 1 }, { 9, 6 } }, { 8, 6 } },
        { "off the grid, a small crop", { { 0, 0 }, { 40, 3 } }, { 41, 4 } },
        { "the largest width", { { 1, 0 }, { 4096, 3 } }, { 4096, 4 } },
        { "the largest height", { { 3, 5 }, { 0, 4100 } }, { 4, 4096 } },
        { "one column past the largest", { { 0, 0 }, { 4096, 3 } }, { 0, 0 } },
        { "one row past the largest", { { 3, 5 }, { 0, 4101 } }, { 0, 0 } },
        { "a lamp at cell (4200, 3)", { { 0, 0 }, { 4200, 3 } }, { 0, 0 } },
        { "the farthest cell a file stores", { { 0, 0 }, { 65534, 65534 } }, { 0, 0 } },
    };
    const CString refusal = LargestGridText(1100);
    ASSERT_NE(refusal.Find(L"4096 x 4096"), -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fwtest::CScriptedUiHost host;
        CPannexSession s({});
        ASSERT_TRUE(s.started);
        CMainFrame& frame = *s.Frame();
        CPannexView& view = *s.View();
        CLayoutData& model = s.Doc()->GetLayout();
        LayoutLock = 0;
        model.m_width = 18;
        model.m_height = 16;
        view.ResizeLayout(18, 16);
        for (const CPoint& lamp : c.lamps)
            AddLamp(*s.Doc(), view, lamp.x, lamp.y);
        // An earlier edit: a refused crop keeps its step; a crop, which is not
        // undone, ends the history.
        ASSERT_EQ(AddPointToPort(model, 1, true, model.GetPort(0).GetPoint(0)), 1);
        const int steps = model.GetStepCount();
        model.SetModified(false);
        const std::vector<BYTE> before = SavedBytes(model, view.m_settings);
        const std::vector<CPoint> cellsBefore = Cells(model.GetPort(0));

        const bool refused = c.grid.cx == 0;
        host.ExpectMessageBox(IDYES, kQuestion);
        if (refused)
            host.ExpectMessageBox(IDOK, refusal);
        frame.SendMessage(WM_COMMAND, ID_VIEW_CROP_BORDER);
        EXPECT_EQ(host.PendingCount(), 0u);
        EXPECT_EQ(model.GetStepCount(), refused ? steps : 0);
        if (refused) {
            EXPECT_EQ(model.m_width, 18);
            EXPECT_EQ(model.m_height, 16);
            EXPECT_EQ(LayoutWidth, 18);
            EXPECT_EQ(LayoutHeight, 16);
            EXPECT_EQ(Cells(model.GetPort(0)), cellsBefore);
            EXPECT_EQ(SavedBytes(model, view.m_settings), before);
            EXPECT_FALSE(model.IsModified());
            continue;
        }
        EXPECT_EQ(model.m_width, c.grid.cx);
        EXPECT_EQ(model.m_height, c.grid.cy);
        EXPECT_EQ(LayoutWidth, c.grid.cx);
        EXPECT_EQ(LayoutHeight, c.grid.cy);
        EXPECT_TRUE(IsSuiteGrid(model.m_width, model.m_height));
        // Every lamp on a cell of the new grid, the grid as large as they.
        int right = 0;
        int bottom = 0;
        for (const CPoint& cell : Cells(model.GetPort(0))) {
            EXPECT_GE(cell.x, 0);
            EXPECT_GE(cell.y, 0);
            EXPECT_LT(cell.x, model.m_width);
            EXPECT_LT(cell.y, model.m_height);
            right = std::max<int>(right, cell.x);
            bottom = std::max<int>(bottom, cell.y);
        }
        EXPECT_EQ(right + 1, c.grid.cx);
        EXPECT_EQ(bottom + 1, c.grid.cy);
        EXPECT_TRUE(model.IsModified());
    }
}

// A layout already cropped to its lamps has nothing to crop: the command
// says so (in the editor's language), asks nothing, and keeps the history,
// the mark and the file's content.
TEST(PannexCrop, NothingToCropIsSaidAndChangesNothing)
{
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    CLayoutData& model = s.Doc()->GetLayout();
    CPannexView& view = *s.View();
    LayoutLock = 0;
    model.m_width = 18;
    model.m_height = 16;
    view.ResizeLayout(18, 16);
    for (const CPoint& lamp : { CPoint(2, 1), CPoint(9, 6) })
        AddLamp(*s.Doc(), view, lamp.x, lamp.y);
    host.ExpectMessageBox(IDYES, kQuestion);
    s.Frame()->SendMessage(WM_COMMAND, ID_VIEW_CROP_BORDER);
    ASSERT_EQ(model.m_width, 8);
    // A step after the crop, and one undone.
    ASSERT_EQ(AddPointToPort(model, 1, true, model.GetPort(0).GetPoint(0)), 1);
    ASSERT_EQ(AddPointToPort(model, 1, true, model.GetPort(0).GetPoint(1)), 1);
    ASSERT_TRUE(model.UndoStep());
    model.SetModified(false);
    const std::vector<BYTE> before = SavedBytes(model, view.m_settings);
    for (int language : { 1, 2, 3, 4 }) {
        SCOPED_TRACE(language);
        s.Frame()->m_nLanguage = language;
        SetLangTextLanguage(language);
        const CString words = GetLangText(L"LAYOUT", 1124);
        ASSERT_FALSE(words.IsEmpty());
        host.ExpectMessageBox(IDOK, words);
        s.Frame()->SendMessage(WM_COMMAND, ID_VIEW_CROP_BORDER);
        EXPECT_EQ(host.PendingCount(), 0u);
        EXPECT_EQ(model.GetStepCount(), 2);
        EXPECT_EQ(model.m_currentStep, 1);
        EXPECT_FALSE(model.IsModified());
        EXPECT_EQ(SavedBytes(model, view.m_settings), before);
    }
    s.Frame()->m_nLanguage = 2;
    SetLangTextLanguage(2);
}
