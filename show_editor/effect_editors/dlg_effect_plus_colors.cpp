// The Zazez Urad editor's colour list: palette clicks and drags, the colour
// bar, library tiles, colour templates, the custom colour bar, the list
// edits, saved custom bars (".ctx") and the import and export of whole
// programs (".cea").
#include "dlg_effect_plus.h"

#include <afxdlgs.h>

#include "AppPaths.h"
#include "color_strips.h"
#include "show_messages.h"
#include "template_files.h"
#include "tile_view.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr LPCWSTR kPlusFileFilter = L"Zazez Urad Files(*.cea)|*.cea||";

bool ClientOf(HWND bar, WPARAM sender)
{
    return bar != nullptr && reinterpret_cast<HWND>(sender) == bar;
}

CSize ClientSize(CWnd& bar)
{
    CRect rect;
    bar.GetClientRect(&rect);
    return rect.Size();
}

} // namespace

// Returns the application folder with "Resource\\" appended; the trailing backslash lets callers
// append a subfolder name directly, as SaveCustomColourBar does.
CString CDlgEffectPlus::ResourceFolder() const
{
    return GetAppFolder() + L"Resource\\";
}

// Runs the edit on the shared colour list while holding the shared lock, and releases the lock
// before calling Redraw. Most colour-list edits in this file go through here.
void CDlgEffectPlus::ChangeColors(const std::function<void(ColorStripList&)>& change)
{
    {
        PlusGuard guard(m_shared.lock);
        change(m_shared.colors);
    }
    Redraw(PLUS_DRAW_COLORS);
}

// Does the same as ChangeColors for the custom bar, but gives the edit the whole shared state
// (stops, selection, gradient flag) and redraws the custom bar instead of the list.
void CDlgEffectPlus::ChangeStops(const std::function<void(PlusEditorShared&)>& change)
{
    {
        PlusGuard guard(m_shared.lock);
        change(m_shared);
    }
    Redraw(PLUS_DRAW_CUSTOM);
}

// The list takes the strip pointer, and a null strip is ignored. This method does no redraw, so
// its caller must redraw.
void CDlgEffectPlus::AppendStrip(ColorTemplateArrayEx* strip)
{
    if (strip == nullptr)
        return;
    PlusGuard guard(m_shared.lock);
    m_shared.colors.Add(strip);
}

// ---------------------------------------------------------------------------
// Palette and colour bar

void CDlgEffectPlus::OnPaletteButton(UINT id)
{
    // The seven palette rows are matched by control ID. The clicked button's colour goes into the
    // shared palette slot with the same row index, and the palette is redrawn even when no button
    // matches.
    for (int r = 0; r < 7; ++r) {
        if (m_paletteButtons[r].GetDlgCtrlID() == static_cast<int>(id)) {
            PlusGuard guard(m_shared.lock);
            m_shared.palette[r] = m_paletteButtons[r].GetColor();
        }
    }
    Redraw(PLUS_DRAW_PALETTE);
}

void CDlgEffectPlus::PaletteReleased(CPoint press, CPoint release)
{
    // Copies the palette while holding the lock, so that PaletteDragStrip works on a snapshot and
    // does not hold the lock itself.
    COLORREF rows[7];
    {
        PlusGuard guard(m_shared.lock);
        std::copy(std::begin(m_shared.palette), std::end(m_shared.palette), rows);
    }
    COLORREF picked = 0;
    ColorTemplateArrayEx* strip
        = PaletteDragStrip(press, release, ClientSize(m_paletteBar), rows, m_transition, picked);
    // When PaletteDragStrip builds no strip, the colour it picked becomes the current colour, and
    // a strip with one solid stop of width 1 holding that colour is added in its place.
    if (strip == nullptr) {
        m_currentColor.SetColor(picked);
        strip = new ColorTemplateArrayEx;
        auto* stop = new ColorTemplateEx;
        stop->m_mode = ColorTemplateEx::MODE_SOLID;
        stop->m_width = 1;
        stop->m_colors.Add(picked);
        strip->m_stops.Add(stop);
    }
    AppendStrip(strip);
    // Uses a full redraw because the current-colour swatch may have changed as well as the list.
    Redraw(PLUS_DRAW_ALL);
}

// Handles tracker messages from three bars, telling them apart by the handle in wParam. A zero
// lParam means a drag in progress. A non-zero lParam means a release, and for the palette bar it
// points to the release point.
LRESULT CDlgEffectPlus::OnTrackerMoved(WPARAM wParam, LPARAM lParam)
{
    if (ClientOf(m_paletteBar.GetSafeHwnd(), wParam)) {
        if (lParam == 0) {
            {
                PlusGuard guard(m_shared.lock);
                // Stores the drag's start and end so the palette redraw can show the drag while it
                // is still under way.
                m_shared.pressPoint = m_paletteBar.m_ptDragStart;
                m_shared.currentPoint = m_paletteBar.m_ptDragEnd;
            }
            Redraw(PLUS_DRAW_PALETTE_DRAG);
        } else {
            PaletteReleased(m_paletteBar.m_ptDragStart, *reinterpret_cast<const POINT*>(lParam));
        }
    } else if (ClientOf(m_colorBar.GetSafeHwnd(), wParam)) {
        if (lParam == 0) {
            Redraw(PLUS_DRAW_COLORS);
            return 0;
        }
        // Reads the colour before the lock is taken, and the lambda captures it by value. A
        // release on the colour bar appends one solid stop of width 1 in that colour.
        const COLORREF color = m_currentColor.GetColor();
        ChangeColors([color](ColorStripList& list) {
            auto* strip = new ColorTemplateArrayEx;
            auto* stop = new ColorTemplateEx;
            stop->m_mode = ColorTemplateEx::MODE_SOLID;
            stop->m_width = 1;
            stop->m_colors.Add(color);
            strip->m_stops.Add(stop);
            list.Add(strip);
        });
    } else if (ClientOf(m_customBar.GetSafeHwnd(), wParam)) {
        const CSize bar = ClientSize(m_customBar);
        // A release on the custom bar ends the stop drag by clearing the selection.
        if (lParam != 0) {
            ChangeStops([](PlusEditorShared& shared) { shared.selectedStop = -1; });
            return 0;
        }
        const CPoint current = m_customBar.m_ptDragEnd;
        ChangeStops([&](PlusEditorShared& shared) {
            // Does nothing when no stop is selected, or when the selection lies outside the stop
            // list.
            if (shared.selectedStop < 0 || shared.selectedStop >= static_cast<int>(shared.stops.size()))
                return;
            S_CusPosInfo& stop = shared.stops[shared.selectedStop];
            // Moves the stop by the cursor's change since the last drag event and keeps it 5 px
            // inside each end. The std::max keeps the upper bound at or above 5, so std::clamp
            // stays valid on bars narrower than 10 px.
            const int wanted = stop.x + (current.x - m_lastDrag.x);
            stop.x = std::clamp(wanted, 5, std::max(5, static_cast<int>(bar.cx) - 5));
            // When the stop is clamped, the reference becomes the stop's own x instead of the
            // cursor. Example: bar cx 200, stop.x 190, last x 100, cursor 120: wanted is 210,
            // clamped to 195, so m_lastDrag.x becomes 195. Unclamped: stop 50, last 100, cursor
            // 110 gives stop 60 and m_lastDrag.x 110.
            m_lastDrag = CPoint(stop.x != wanted ? stop.x : current.x, current.y);
        });
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Custom colour bar

LRESULT CDlgEffectPlus::OnBarLButtonDown(WPARAM wParam, LPARAM lParam)
{
    // Only presses on the custom bar that carry a point are handled here; everything else goes to
    // default handling.
    if (!ClientOf(m_customBar.GetSafeHwnd(), wParam) || lParam == 0)
        return Default();
    const CPoint point = *reinterpret_cast<const POINT*>(lParam);
    const CSize bar = ClientSize(m_customBar);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    ChangeStops([&](PlusEditorShared& shared) {
        const int hit = CustomStopAt(shared.stops, point);
        // A press inside the 5 px margins and in the top half of the bar adds a stop, even when it
        // also hits an existing stop. Example: on a 200x40 bar, a press at (50,10) adds a stop at
        // x 50, y 35, coloured with the bar's colour at x 50. Otherwise a hit selects that stop
        // and starts a drag from the press point.
        if (point.x >= 5 && point.x < bar.cx - 5 && point.y >= 0 && point.y < bar.cy / 2) {
            S_CusPosInfo added;
            added.x = point.x;
            added.y = bar.cy - 5;
            added.color = CustomBarColorAt(shared.stops, shared.gradient, point.x, bar.cx, face);
            shared.stops.push_back(added);
        } else if (hit >= 0) {
            shared.selectedStop = hit;
            m_lastDrag = point;
        }
    });
    return 0;
}

LRESULT CDlgEffectPlus::OnBarRButtonDown(WPARAM wParam, LPARAM lParam)
{
    if (!ClientOf(m_customBar.GetSafeHwnd(), wParam) || lParam == 0)
        return Default();
    const CPoint point = *reinterpret_cast<const POINT*>(lParam);
    int hit = -1;
    {
        PlusGuard guard(m_shared.lock);
        hit = CustomStopAt(m_shared.stops, point);
    }
    // A right-click that hits no stop does nothing. A hit removes that stop in a second locked
    // step.
    if (hit < 0)
        return 0;
    ChangeStops([hit](PlusEditorShared& shared) {
        shared.stops.erase(shared.stops.begin() + hit);
        // The selection follows its stop, and never points past the list.
        if (shared.selectedStop == hit)
            shared.selectedStop = -1;
        else if (shared.selectedStop > hit)
            --shared.selectedStop;
    });
    return 0;
}

// A double-click on a stop offers a colour picker for that stop. The lookup and the later write
// are two separate locked steps.
LRESULT CDlgEffectPlus::OnBarDoubleClick(WPARAM wParam, LPARAM lParam)
{
    if (!ClientOf(m_customBar.GetSafeHwnd(), wParam) || lParam == 0)
        return Default();
    const CPoint point = *reinterpret_cast<const POINT*>(lParam);
    int hit = -1;
    COLORREF color = 0;
    {
        PlusGuard guard(m_shared.lock);
        hit = CustomStopAt(m_shared.stops, point);
        if (hit >= 0)
            color = m_shared.stops[hit].color;
    }
    if (hit < 0)
        return 0;
    // The flags are the standard colour-dialog flags: open with the custom-colour section
    // expanded, and start from the stop's current colour.
    if (AfxGetUiHost().PickColor(m_hWnd, color, CC_FULLOPEN | CC_RGBINIT)) {
        ChangeStops([hit, color](PlusEditorShared& shared) {
            // The lock is not held while the picker is open, so the index is checked again before
            // writing.
            if (hit < static_cast<int>(shared.stops.size()))
                shared.stops[hit].color = color;
        });
    }
    return 0;
}

void CDlgEffectPlus::OnGradientClicked()
{
    // UpdateData(TRUE) pulls the checkbox state into m_gradient before it is copied into the
    // shared state.
    UpdateData(TRUE);
    const bool gradient = m_gradient != FALSE;
    ChangeStops([gradient](PlusEditorShared& shared) { shared.gradient = gradient; });
}

void CDlgEffectPlus::AddCustomBarToList()
{
    const CSize bar = ClientSize(m_customBar);
    const int T = m_transition;
    ChangeColors([&](ColorStripList& list) {
        // Converts the custom bar's stops into a strip, using the bar's pixel width and the
        // current transition width. A null result adds nothing. m_shared is read here because
        // ChangeColors already holds its lock.
        if (ColorTemplateArrayEx* strip = CustomBarToStrip(m_shared.stops, m_shared.gradient, bar.cx, T))
            list.Add(strip);
    });
}

void CDlgEffectPlus::OnAddCustom()
{
    AddCustomBarToList();
}

// ---------------------------------------------------------------------------
// Library tiles

void CDlgEffectPlus::CreateTileView()
{
    // The tile view is created over the placeholder control's rectangle, converted to dialog
    // client coordinates. With no placeholder, no view is made and m_pTileView stays as it was.
    CRect place;
    CWnd* placeholder = GetDlgItem(IDC_EP_TILE_PLACE);
    if (placeholder == nullptr)
        return;
    placeholder->GetWindowRect(&place);
    ScreenToClient(&place);
    m_pTileView = new CMyColorView;
    if (!m_pTileView->Create(
            nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, place, this, IDC_EP_TILE_VIEW, nullptr)) {
        // A view whose window was never made does not delete itself.
        delete m_pTileView;
        m_pTileView = nullptr;
        return;
    }
    m_pTileView->m_nColumns = 3;
    // Gives three columns, with a tile width of at least 20. Example: a 330 px wide placeholder
    // with 5 px margins gives (330 - 20 - 30) / 3 = 93.
    m_pTileView->m_nTileWidth = std::max(20, (place.Width() - 4 * m_pTileView->m_nMarginX - 30) / 3);
    m_pTileView->OnInitialUpdate();
    RefillTiles();
}

void CDlgEffectPlus::RefillTiles()
{
    if (m_pTileView == nullptr || m_pDoc == nullptr)
        return;
    // Rebuilds every tile while holding the document mutex. Each tile's id is its index in
    // m_stripThumbs, and the tile messages hand that id back as wParam.
    m_pTileView->RemoveAllItems();
    CSingleLock lock(&m_pDoc->m_mutex, TRUE);
    const BitmapList& thumbs = m_pDoc->m_stripThumbs;
    for (INT_PTR i = 0; i < thumbs.GetSize(); ++i)
        m_pTileView->AddItem(thumbs.GetAt(i), static_cast<int>(i));
}

LRESULT CDlgEffectPlus::OnTileSelected(WPARAM wParam, LPARAM lParam)
{
    UpdateData(TRUE);
    if (m_pDoc == nullptr)
        return 0;
    // wParam is the index into the document's colour strips, and a positive lParam asks for a
    // reversed copy. An out-of-range index returns early, and the CSingleLock releases the mutex
    // when it goes out of scope.
    const int t = static_cast<int>(wParam);
    ColorTemplateArrayEx* copy = nullptr;
    {
        CSingleLock lock(&m_pDoc->m_mutex, TRUE);
        if (t < 0 || t >= m_pDoc->m_colourStrips.GetSize())
            return 0;
        const ColorTemplateArrayEx* strip = m_pDoc->m_colourStrips.GetAt(t);
        copy = static_cast<int>(lParam) > 0 ? ColorTemplateArrayEx::CloneReversed(strip)
                                            : ColorTemplateArrayEx::Clone(strip);
    }
    if (copy == nullptr)
        return 0;
    // Every stop of the copy takes the current transition width, whatever width the library strip
    // had.
    for (INT_PTR i = 0; i < copy->m_stops.GetSize(); ++i)
        copy->m_stops.GetAt(i)->m_width = m_transition;
    ChangeColors([copy](ColorStripList& list) { list.Add(copy); });
    return 0;
}

LRESULT CDlgEffectPlus::OnTileDelete(WPARAM wParam, LPARAM)
{
    DeleteLibraryStrip(static_cast<int>(wParam));
    return 0;
}

void CDlgEffectPlus::DeleteLibraryStrip(int t)
{
    // A strip's m_name holds its file path. An empty path shows an error box. A file that no
    // longer exists makes the method return without removing anything.
    if (m_pDoc == nullptr || t < 0 || t >= m_pDoc->m_colourStrips.GetSize())
        return;
    const CString path = m_pDoc->m_colourStrips.GetAt(t)->m_name;
    if (path.IsEmpty()) {
        AfxMessageBox(L"ERROR!", MB_ICONSTOP);
        return;
    }
    if (::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return;
    if (AfxMessageBox(L"Are You Sure!", MB_OKCANCEL) != IDOK)
        return;
    {
        // Removes the strip and its thumbnail at the same index so the two lists stay aligned. The
        // thumbnail is removed only if that index exists.
        CSingleLock lock(&m_pDoc->m_mutex, TRUE);
        delete m_pDoc->m_colourStrips.GetAt(t);
        m_pDoc->m_colourStrips.RemoveAt(t);
        if (t < m_pDoc->m_stripThumbs.GetSize()) {
            delete m_pDoc->m_stripThumbs.GetAt(t);
            m_pDoc->m_stripThumbs.RemoveAt(t);
        }
    }
    ::DeleteFileW(path);
    // The file is deleted after the mutex is released. The tiles are then rebuilt so their ids
    // match the shifted indexes.
    RefillTiles();
}

// ---------------------------------------------------------------------------
// Colour-list edits

void CDlgEffectPlus::OnClearColors()
{
    {
        PlusGuard guard(m_shared.lock);
        // Frees every strip in the shared list while holding the lock.
        FreeColorStrips(m_shared.colors);
    }
    // Returns the add button to append mode and forgets the edited item, so the next add appends a
    // new item instead of overwriting one.
    SetAddButtonText(false);
    m_pEditedItem = nullptr;
    Redraw(PLUS_DRAW_COLORS);
    StopPlayback();
    // Resets each listed combo to its first entry and sets the repeat count to 1.
    for (int id :
        { IDC_EP_HTILES, IDC_EP_VTILES, IDC_EP_MIRROR, IDC_EP_FADE_IN, IDC_EP_FADE_OUT, IDC_EP_STEP, IDC_EP_REPEAT })
        SendDlgItemMessageW(m_hWnd, id, CB_SETCURSEL, 0, 0);
    m_pCurrent->m_repeatCount = 1;
}

void CDlgEffectPlus::OnDeleteColor()
{
    ChangeColors([](ColorStripList& list) { ShortenColorList(list); });
}

void CDlgEffectPlus::OnRemoveStop()
{
    ChangeColors([](ColorStripList& list) { RemoveLastColorStop(list); });
}

void CDlgEffectPlus::OnFillMenu()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_COLOR_EFFECT_MENU))
        return;
    // The fill entries come from the menu resource's third submenu. Each of the four labels is
    // replaced by its language text, and a label with empty text keeps the resource string.
    HMENU fill = ::GetSubMenu(menu.GetSafeHmenu(), 2);
    if (fill == nullptr)
        return;
    const std::pair<UINT, int> texts[]
        = { { ID_EP_FILL2, 71 }, { ID_EP_FILL3, 72 }, { ID_EP_FILL4, 73 }, { ID_EP_FILL5, 74 } };
    for (const auto& [id, key] : texts) {
        const CString text = LangText(L"KVMENU", key);
        if (!text.IsEmpty())
            ::ModifyMenuW(fill, id, MF_BYCOMMAND | MF_STRING, id, text);
    }
    POINT cursor {};
    ::GetCursorPos(&cursor);
    // The menu opens at the cursor, and its commands are routed to this dialog, where OnFill
    // handles them.
    CMenu::FromHandle(fill)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

void CDlgEffectPlus::OnFill(UINT id)
{
    // Maps the four fill commands to repeat counts 2 to 5 and ignores any other ID.
    switch (id) {
    case ID_EP_FILL2:
        FillRepeat(2);
        break;
    case ID_EP_FILL3:
        FillRepeat(3);
        break;
    case ID_EP_FILL4:
        FillRepeat(4);
        break;
    case ID_EP_FILL5:
        FillRepeat(5);
        break;
    default:
        break;
    }
}

void CDlgEffectPlus::FillRepeat(int n)
{
    ChangeColors([n](ColorStripList& list) { RepeatColorList(list, n); });
}

void CDlgEffectPlus::OnColorTemplate()
{
    StopPlayback();
    if (m_pDoc == nullptr)
        return;
    // The picker opens beside the palette, at its top-right corner.
    CRect palette;
    m_paletteBar.GetWindowRect(&palette);
    const POINT place { palette.right, palette.top };
    // The picker returns an index into the document's template files. A negative index applies the
    // current settings and restarts playback without adding anything.
    const int index = RunColorTemplatePicker(*m_pDoc, this, &place);
    if (index < 0) {
        ApplyAndRestart();
        return;
    }
    ColorStripList made;
    {
        CSingleLock lock(&m_pDoc->m_mutex, TRUE);
        // Strips are built into a local list while holding the document mutex, then moved into the
        // shared list while holding the shared lock, so the two locks are never held together. An
        // index past the end builds nothing.
        if (index < m_pDoc->m_templateFiles.GetSize()) {
            const ColorTemplateList& templates = m_pDoc->m_templateFiles.GetAt(index)->m_templates;
            for (INT_PTR i = 0; i < templates.GetSize(); ++i) {
                const ColorTemplate& source = *templates.GetAt(i);
                auto* strip = new ColorTemplateArrayEx;
                const ColorList& colors = source.m_colors;
                // A solid template gives one solid stop per colour. Any other mode gives a
                // gradient stop between each pair of neighbouring colours. Example: colours A, B,
                // C give the stops A to B and B to C, and a single colour gives an empty strip.
                if (source.m_changeMode == ColorTemplate::CHANGE_SOLID) {
                    for (INT_PTR c = 0; c < colors.GetSize(); ++c) {
                        auto* stop = new ColorTemplateEx;
                        stop->m_mode = ColorTemplateEx::MODE_SOLID;
                        stop->m_width = m_transition;
                        stop->m_colors.Add(colors.GetAt(c));
                        strip->m_stops.Add(stop);
                    }
                } else {
                    for (INT_PTR c = 0; c + 1 < colors.GetSize(); ++c) {
                        auto* stop = new ColorTemplateEx;
                        stop->m_mode = ColorTemplateEx::MODE_GRADIENT;
                        stop->m_width = m_transition;
                        stop->m_colors.Add(colors.GetAt(c));
                        stop->m_colors.Add(colors.GetAt(c + 1));
                        strip->m_stops.Add(stop);
                    }
                }
                made.Add(strip);
            }
        }
    }
    ChangeColors([&made](ColorStripList& list) {
        list.Append(made);
        // After Append the strip pointers belong to the shared list, so they are removed from
        // made.
        made.RemoveAll();
    });
}

void CDlgEffectPlus::OnTransitionChosen()
{
    const int index = ComboIndex(IDC_EP_TRANSITION);
    if (index < 0)
        return;
    // Reads the chosen entry's text from the list and parses it as a decimal number. Text that is
    // not a number gives 0.
    wchar_t text[32] = {};
    SendDlgItemMessageW(m_hWnd, IDC_EP_TRANSITION, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    m_transition = static_cast<int>(std::wcstol(text, nullptr, 10));
}

void CDlgEffectPlus::OnTransitionTyped()
{
    wchar_t typed[32] = {};
    ::GetDlgItemTextW(m_hWnd, IDC_EP_TRANSITION, typed, 31);
    const int length = static_cast<int>(std::wcslen(typed));
    const long number = std::wcstol(typed, nullptr, 10);
    // Autocompletes typed text that is not empty and whose number is below 4, including text that
    // is not a number, which parses to 0. CB_FINDSTRING with -1 finds the first entry that begins
    // with the typed text. The entry is then selected, with the edit selection running from the
    // end of the typed part to the end of the entry.
    if (length > 0 && number < 4) {
        HWND combo = ::GetDlgItem(m_hWnd, IDC_EP_TRANSITION);
        const LRESULT found
            = ::SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed));
        if (found != CB_ERR) {
            ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
            ::SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(length, -1));
        }
    }
    // The transition width is taken from the box whether or not an entry was matched.
    m_transition = ComboNumber(IDC_EP_TRANSITION);
}

// ---------------------------------------------------------------------------
// Saved custom bars and Zazez Urad files

void CDlgEffectPlus::SaveCustomColourBar()
{
    auto* strip = new ColorTemplateArrayEx;
    {
        PlusGuard guard(m_shared.lock);
        // Flattens clones of every stop of every strip in the list into one new strip.
        for (INT_PTR i = 0; i < m_shared.colors.GetSize(); ++i) {
            const ColorStopList& stops = m_shared.colors.GetAt(i)->m_stops;
            for (INT_PTR s = 0; s < stops.GetSize(); ++s)
                strip->m_stops.Add(ColorTemplateEx::Clone(stops.GetAt(s)));
        }
    }
    const int width = strip->GetTotalWidth();
    // An empty or zero-width result, or a dialog without a document, is discarded without saving.
    if (strip->m_stops.GetSize() == 0 || width < 1 || m_pDoc == nullptr) {
        delete strip;
        return;
    }
    // The temporary list holds the strip only for drawing and is emptied afterwards. The CBitmap
    // takes over the released bitmap handle.
    ColorStripList one;
    one.Add(strip);
    int painted = 0;
    CPlusBitmap picture = DrawPlusColorBar(one, width, painted);
    one.RemoveAll();
    auto* thumb = new CBitmap;
    thumb->Attach(picture.Release());

    const CString folder = ResourceFolder() + L"template_cus\\";
    ::CreateDirectoryW(ResourceFolder(), nullptr);
    ::CreateDirectoryW(folder, nullptr);
    // Creates the folders if needed; CreateDirectoryW fails when a folder already exists. The file
    // name comes from FreeCustomBarPath using the tick count, and the strip's m_name keeps the
    // path so that a later delete can remove the file.
    strip->m_name = FreeCustomBarPath(folder, AfxGetTickCount());
    WriteCustomBarFile(strip->m_name, strip);
    {
        CSingleLock lock(&m_pDoc->m_mutex, TRUE);
        // The tile id is the index at which the thumbnail and the strip are appended together,
        // which keeps the tiles, m_stripThumbs and m_colourStrips aligned for selection and
        // deletion.
        const int id = static_cast<int>(m_pDoc->m_stripThumbs.GetSize());
        if (m_pTileView != nullptr)
            m_pTileView->AddItem(thumb, id);
        m_pDoc->m_stripThumbs.Add(thumb);
        m_pDoc->m_colourStrips.Add(strip);
    }
}

void CDlgEffectPlus::OnSave()
{
    SaveCustomColourBar();
}

void CDlgEffectPlus::OnExport()
{
    // Exporting an empty sequence shows a message instead, using language text 207 or the built-in
    // fallback.
    if (m_sequence.m_items.GetSize() == 0) {
        CString text = LangText(L"ITEM_TITLE", 207);
        AfxMessageBox(text.IsEmpty() ? CString(L"请选择素材!") : text);
        return;
    }
    // FALSE makes this a save dialog. The whole sequence is written to the chosen path.
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPlusFileFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    WriteColorPlusFile(dialog.GetPathName(), &m_sequence);
}

void CDlgEffectPlus::OnImport()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPlusFileFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    // A path that does not exist is reported and nothing is read.
    const CString path = dialog.GetPathName();
    if (::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        AfxMessageBox(L"File Not Exist");
        return;
    }
    {
        PlusGuard guard(m_shared.lock);
        // The sequence is read while holding the shared lock, and the sequence view is redrawn
        // after the lock is released.
        ReadColorPlusFile(path, &m_sequence);
    }
    Redraw(PLUS_DRAW_SEQUENCE);
}
