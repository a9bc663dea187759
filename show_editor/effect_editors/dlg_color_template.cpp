// The colour-template picker, the pop-up item list and the custom colour
// dialog.
#include "dlg_color_template.h"

#include "color_effect_values.h"
#include "color_strips.h"
#include "dornel_doc.h"
#include "fw_labels.h"
#include "show_messages.h"
#include "tile_view.h"

namespace {

// Each colour step of a template gets this many pixel columns in the thumbnail, so a file whose
// templates have 5 steps in all yields a bitmap 160 pixels wide and 1 high.
constexpr int kThumbStep = 32; // thumbnail pixels of one colour step

// The templates of one file end to end, one pixel high.
CBitmap* TemplateFileThumbnail(const ColorTemplateArray& file)
{
    const int steps = ColorStepsOf(file.m_templates);
    // With no steps the width falls back to 1, so the bitmap is never asked for zero columns.
    const int width = steps > 0 ? steps * kThumbStep : 1;
    HDC screen = ::GetDC(nullptr);
    // A new CBitmap is returned in every case, even when no handle could be made; the caller owns
    // it and must delete it.
    auto* bitmap = new CBitmap;
    bitmap->Attach(::CreateCompatibleBitmap(screen, width, 1));
    // The memory DC is made from the screen DC before that is released, so the bitmaps made from
    // it match the screen format.
    HDC memDC = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    if (memDC != nullptr && bitmap->GetSafeHandle() != nullptr) {
        HGDIOBJ old = ::SelectObject(memDC, bitmap->GetSafeHandle());
        ::PatBlt(memDC, 0, 0, width, 1, BLACKNESS);
        // x is the left edge of the next template's share; for templates of 2 and 3 steps the
        // shares are columns 0–63 and 64–159.
        int x = 0;
        for (INT_PTR i = 0; i < file.m_templates.GetSize(); ++i) {
            // Wrapping one template in a list lets ColorStepsOf count its steps the same way it
            // counts the whole file.
            ColorTemplateList one;
            one.Add(file.m_templates.GetAt(i));
            const int share = ColorStepsOf(one) * kThumbStep;
            one.RemoveAll();
            // A template without steps takes no columns and leaves x unchanged.
            if (share <= 0)
                continue;
            // Each template is drawn into its own canvas exactly its share wide, then copied into
            // place at x.
            HDC partDC = ::CreateCompatibleDC(memDC);
            HBITMAP part = ::CreateCompatibleBitmap(memDC, share, 1);
            if (partDC != nullptr && part != nullptr) {
                HGDIOBJ oldPart = ::SelectObject(partDC, part);
                // The CDC is only attached for the drawing call and detached before its destructor
                // runs, so partDC is still there for the copy and is freed below.
                CDC dc;
                dc.Attach(partDC);
                DrawTemplateGradient(&dc, *file.m_templates.GetAt(i));
                dc.Detach();
                ::BitBlt(memDC, x, 0, share, 1, partDC, 0, 0, SRCCOPY);
                ::SelectObject(partDC, oldPart);
            }
            // The clean-up runs even when only one of the DC and the bitmap was made.
            if (part != nullptr)
                ::DeleteObject(part);
            if (partDC != nullptr)
                ::DeleteDC(partDC);
            x += share;
        }
        ::SelectObject(memDC, old);
    }
    if (memDC != nullptr)
        ::DeleteDC(memDC);
    return bitmap;
}

// Returns null, after deleting the view, when the window cannot be created; otherwise
// OnInitialUpdate is called by hand. A tileWidth of 0 or less keeps the view's own width.
CMyColorView* CreateTiles(CWnd* parent, const CRect& rect, int columns, int tileWidth)
{
    auto* view = new CMyColorView;
    view->m_nColumns = columns;
    if (tileWidth > 0)
        view->m_nTileWidth = tileWidth;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, rect, parent, 1, nullptr)) {
        delete view;
        return nullptr;
    }
    view->OnInitialUpdate();
    return view;
}

} // namespace

// ---------------------------------------------------------------------------
// CDlgColorTemplate

BEGIN_MESSAGE_MAP(CDlgColorTemplate, CDialog)
ON_MESSAGE(WM_TILE_SELECTED, OnTileSelected)
END_MESSAGE_MAP()

CDlgColorTemplate::CDlgColorTemplate(CWnd* parent)
    : CDialog(IDD_COLOR_TEMPLATE_PICKER, parent)
{
}

CDlgColorTemplate::~CDlgColorTemplate()
{
    // The tiles point at the thumbnails: the window goes first.
    if (m_hWnd != nullptr)
        DestroyWindow();
    // The thumbnails come from TemplateFileThumbnail and are owned here.
    for (INT_PTR i = 0; i < m_thumbs.GetSize(); ++i)
        delete m_thumbs.GetAt(i);
    m_thumbs.RemoveAll();
}

BOOL CDlgColorTemplate::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_hasPlace)
        SetWindowPos(nullptr, m_place.x, m_place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pDoc == nullptr)
        return TRUE;
    // The caption is replaced only when the language file has a text for it.
    CString caption = m_pDoc->Host().GetLangText(L"TITLE", 7);
    if (!caption.IsEmpty())
        SetWindowText(caption);
    // The document's lock is held while its template files are read.
    CSingleLock lock(&m_pDoc->m_mutex, TRUE);
    CRect client;
    GetClientRect(&client);
    // Two tiles per row inside a 1-pixel margin; a client 300 wide gives tiles (300 − 22) / 2 =
    // 139 wide.
    m_pTileView = CreateTiles(this, CRect(1, 1, client.Width() - 2, client.Height() - 2), 2, (client.Width() - 22) / 2);
    if (m_pTileView == nullptr)
        return TRUE;
    const ColorTemplateArrayPtrList& files = m_pDoc->m_templateFiles;
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        m_thumbs.Add(TemplateFileThumbnail(*files.GetAt(i)));
        // Each tile's item number is the index of its template file, which comes back as wParam
        // when the tile is picked.
        m_pTileView->AddItem(m_thumbs.GetAt(i), static_cast<int>(i));
    }
    return TRUE;
}

LRESULT CDlgColorTemplate::OnTileSelected(WPARAM wParam, LPARAM)
{
    // The picked tile's index is kept and the picker closes as if OK were pressed.
    m_pickedIndex = static_cast<int>(wParam);
    EndDialog(IDOK);
    return 0;
}

int RunColorTemplatePicker(CDornelDoc& doc, CWnd* parent, const POINT* place)
{
    CDlgColorTemplate picker(parent);
    picker.m_pDoc = &doc;
    if (place != nullptr) {
        picker.m_hasPlace = true;
        picker.m_place = *place;
    }
    if (picker.DoModal() != IDOK)
        return -1;
    CSingleLock lock(&doc.m_mutex, TRUE);
    // Returns -1 on cancel or when the index is outside the template files counted under the lock
    // after the dialog closed.
    return picker.m_pickedIndex >= 0 && picker.m_pickedIndex < doc.m_templateFiles.GetSize() ? picker.m_pickedIndex
                                                                                             : -1;
}

// ---------------------------------------------------------------------------
// CDlgPopView

BEGIN_MESSAGE_MAP(CDlgPopView, CDialog)
ON_MESSAGE(WM_TILE_SELECTED, OnTileSelected)
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CDlgPopView::CreatePopup(CWnd* owner)
{
    // Opened modeless; the owner keeps it and gets picks as posted messages.
    return Create(IDD_POP_VIEW, owner);
}

BOOL CDlgPopView::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    m_pTileView = CreateTiles(this, client, 2, 0);
    if (m_pTileView != nullptr && m_pSnapshots != nullptr) {
        for (INT_PTR i = 0; i < m_pSnapshots->GetSize(); ++i) {
            const S_EffectSnap* snap = m_pSnapshots->GetAt(i);
            m_pTileView->AddNamedItem(snap->m_pThumb, snap->m_name, static_cast<int>(i));
        }
    }
    return TRUE;
}

LRESULT CDlgPopView::OnTileSelected(WPARAM wParam, LPARAM)
{
    // The pop-up stays open and only tells its owner which snapshot was picked, by index.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner != nullptr)
        ::PostMessageW(owner, WM_SNAPSHOT_PICKED, wParam, 0);
    return 0;
}

void CDlgPopView::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The tile view fills the client area whenever the pop-up is resized.
    if (m_pTileView != nullptr && m_pTileView->GetSafeHwnd() != nullptr) {
        CRect client;
        GetClientRect(&client);
        m_pTileView->MoveWindow(&client);
    }
}

// ---------------------------------------------------------------------------
// CDlgCustomColorTemplate

BEGIN_MESSAGE_MAP(CDlgCustomColorTemplate, CDialog)
ON_MESSAGE(WM_TILE_SELECTED, OnTileSelected)
END_MESSAGE_MAP()

CDlgCustomColorTemplate::CDlgCustomColorTemplate(CWnd* parent)
    : CDialog(IDD_CUSTOM_COLOR_TEMPLATE, parent)
{
}

void CDlgCustomColorTemplate::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CT_STRIP, m_strip);
    DDX_Control(pDX, IDC_CT_SLIDER, m_slider);
}

BOOL CDlgCustomColorTemplate::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pDoc != nullptr) {
        static constexpr CtrlLabel kLabels[] = {
            { 0, L"ITEM_TITLE", 223 },
            { IDC_CT_GRADIENT, L"ITEM_TITLE", 224 },
            { IDC_CT_SOLID, L"ITEM_TITLE", 225 },
            { IDOK, L"ITEM_TITLE", 33 },
            { IDCANCEL, L"ITEM_TITLE", 34 },
        };
        ApplyLabels(
            *this, [this](LPCTSTR section, int key) { return m_pDoc->Host().GetLangText(section, key); }, kLabels);
    }
    // SS_NOTIFY makes the static strip report clicks to the dialog.
    m_strip.ModifyStyle(0, SS_NOTIFY);
    // Without a texture thumbnail the bar stays empty.
    if (m_pDoc != nullptr && m_pDoc->m_textureTemplateThumbs.GetSize() > 0)
        m_strip.m_pBitmap = m_pDoc->m_textureTemplateThumbs.GetAt(0);
    m_strip.Invalidate();
    CRect bar;
    m_strip.GetClientRect(&bar);
    // The slider's range is the bar's width in pixels, so a position names one pixel column of the
    // strip.
    m_slider.SetRange(0, bar.Width(), TRUE);
    return TRUE;
}

LRESULT CDlgCustomColorTemplate::OnTileSelected(WPARAM wParam, LPARAM)
{
    // A picked tile's index becomes the slider position.
    m_slider.SetPos(static_cast<int>(wParam));
    return 0;
}
