// The colour-template picker, the pop-up item list and the custom colour
// dialog: tiles, the picked index and the messages of a click.
#include "editors_test_support.h"

#include "dlg_color_template.h"
#include "show_messages.h"
#include "tile_view.h"

using namespace edtest;

namespace {

// The fixture adds nothing of its own. Each test sets up the template files or snapshots it needs.
class PickerTest : public EditorTest { };

// Returns tile n's rectangle in the tile view's client coordinates. n must be below the tile
// count, or FindIndex gives no position.
CRect TileRect(CMyColorView* view, int n)
{
    CRect rc;
    view->m_tiles.GetAt(view->m_tiles.FindIndex(n))->GetWindowRect(&rc);
    view->ScreenToClient(&rc);
    return rc;
}

// Records every WM_SNAPSHOT_PICKED message as a wParam/lParam pair, in the order the messages
// arrive.
class CSnapOwner : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> m_picked;

protected:
    LRESULT OnPicked(WPARAM wParam, LPARAM lParam)
    {
        m_picked.push_back({ wParam, lParam });
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSnapOwner, CWnd)
ON_MESSAGE(WM_SNAPSHOT_PICKED, OnPicked)
END_MESSAGE_MAP()

TEST_F(PickerTest, FiveFilesGiveFiveTilesInTwoColumnsAndTheFifthPicksIndexFour)
{
    // Five template files, each of two colours, whose first colour differs by its red value.
    for (int i = 0; i < 5; ++i)
        AddTemplateFile({ { RGB(i, 0, 0), RGB(0, 0, 255) } });
    // The picker takes its caption from the host's text table under this key; the caption check
    // below depends on it.
    m_host.m_texts[L"TITLE 7"] = L"Templates";
    CDlgColorTemplate picker(&m_main);
    picker.m_pDoc = m_doc.get();
    // The lambda runs while the modal loop is live, so it can inspect the tiles and then end the
    // dialog.
    INT_PTR result = fwtest::RunModal(picker, [&](CDialog& dialog) {
        CString caption;
        dialog.GetWindowText(caption);
        EXPECT_EQ(caption, CString(L"Templates"));
        CMyColorView* view = picker.TileView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->m_tiles.GetCount(), 5);
        EXPECT_EQ(view->m_nColumns, 2);
        // Two columns: tiles 0 and 1 share a row, tile 2 starts the next row, and tile 4 opens a
        // third row at tile 0's left edge.
        EXPECT_EQ(TileRect(view, 0).top, TileRect(view, 1).top);
        EXPECT_LT(TileRect(view, 1).top, TileRect(view, 2).top);
        EXPECT_LT(TileRect(view, 3).top, TileRect(view, 4).top);
        EXPECT_EQ(TileRect(view, 4).left, TileRect(view, 0).left);
        // Selecting a tile ends the picker with IDOK and stores the tile's index.
        dialog.SendMessage(WM_TILE_SELECTED, 4, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(picker.m_pickedIndex, 4);
}

TEST_F(PickerTest, CancelLeavesNoChoice)
{
    AddTemplateFile({ { RGB(1, 0, 0), RGB(0, 0, 255) } });
    CDlgColorTemplate picker(&m_main);
    picker.m_pDoc = m_doc.get();
    INT_PTR result = fwtest::RunModal(picker, [](CDialog& dialog) { fwtest::ClickButton(dialog, IDCANCEL); });
    EXPECT_EQ(result, IDCANCEL);
    // -1 marks that no template was picked.
    EXPECT_EQ(picker.m_pickedIndex, -1);
}

TEST_F(PickerTest, ThePopUpListPostsThePickedItemToItsOwner)
{
    CSnapOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"Owner", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    // One bitmap serves all three snapshots through FromHandle. It is deleted once, after the
    // snapshots are gone.
    HBITMAP picture = ::CreateBitmap(2, 1, 1, 32, nullptr);
    EffectSnapList snaps;
    const LPCWSTR names[] = { L"One", L"Two", L"Three" };
    for (int i = 0; i < 3; ++i) {
        auto* snap = new S_EffectSnap;
        snap->m_pThumb = CBitmap::FromHandle(picture);
        snap->m_name = names[i];
        snap->m_style = i;
        snaps.Add(snap);
    }
    {
        CDlgPopView popup;
        popup.m_pSnapshots = &snaps;
        ASSERT_TRUE(popup.CreatePopup(&owner));
        ASSERT_NE(popup.TileView(), nullptr);
        ASSERT_EQ(popup.TileView()->m_tiles.GetCount(), 3);
        CString caption;
        popup.TileView()->m_tiles.GetAt(popup.TileView()->m_tiles.FindIndex(2))->GetWindowText(caption);
        EXPECT_EQ(caption, CString(L"Three"));
        for (int n : { 0, 1, 2 })
            popup.SendMessage(WM_TILE_SELECTED, static_cast<WPARAM>(n), n == 1 ? 1 : 0);
        // The popup posts its picks, so the queue must be pumped before the owner has them.
        ASSERT_TRUE(fwtest::PumpUntil([&] { return owner.m_picked.size() == 3; }));
        EXPECT_EQ(owner.m_picked[0], std::make_pair(WPARAM(0), LPARAM(0)));
        EXPECT_EQ(owner.m_picked[1], std::make_pair(WPARAM(1), LPARAM(0)));
        EXPECT_EQ(owner.m_picked[2], std::make_pair(WPARAM(2), LPARAM(0)));
        // Resizing keeps the list over the whole client area.
        popup.SetWindowPos(nullptr, 0, 0, 500, 260, SWP_NOMOVE | SWP_NOZORDER);
        CRect client;
        CRect view;
        popup.GetClientRect(&client);
        popup.TileView()->GetWindowRect(&view);
        EXPECT_EQ(view.Width(), client.Width());
        EXPECT_EQ(view.Height(), client.Height());
        // The popup is destroyed while the snapshot list it points to still exists.
        popup.DestroyWindow();
    }
    // The list holds raw pointers, so the test deletes each snapshot itself.
    for (INT_PTR i = 0; i < snaps.GetSize(); ++i)
        delete snaps.GetAt(i);
    ::DeleteObject(picture);
    owner.DestroyWindow();
}

TEST_F(PickerTest, TheCustomColourDialogShowsTheFirstTextureAndMovesItsSlider)
{
    auto* thumb = new CBitmap;
    thumb->Attach(::CreateBitmap(4, 1, 1, 32, nullptr));
    m_doc->m_textureTemplateThumbs.Add(thumb);
    CDlgCustomColorTemplate dialog(&m_main);
    dialog.m_pDoc = m_doc.get();
    fwtest::RunModal(dialog, [&](CDialog& live) {
        EXPECT_EQ(dialog.m_strip.m_pBitmap, thumb);
        // SS_NOTIFY makes the strip, a static control, report clicks to the dialog.
        EXPECT_NE(dialog.m_strip.GetStyle() & SS_NOTIFY, 0u);
        CRect bar;
        dialog.m_strip.GetClientRect(&bar);
        // The slider's range equals the strip's width in pixels, so each position matches one
        // pixel column of the texture.
        EXPECT_EQ(dialog.m_slider.GetRangeMax(), bar.Width());
        // WM_TILE_SELECTED carries the slider position in wParam: 7 here.
        live.SendMessage(WM_TILE_SELECTED, 7, 0);
        EXPECT_EQ(dialog.m_slider.GetPos(), 7);
        fwtest::ClickButton(live, IDOK);
    });
}

} // namespace
