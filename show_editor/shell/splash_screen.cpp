// The start-up splash window.
#include "splash_screen.h"

#include "lang_service.h"
#include "resource.h"
#include "shell_services.h"

namespace {

// The items, in the order the ticks show them; the last entry is the English fallback for the
// update-check line, not a file. The array is sized by kItemCount, so a shorter list still
// compiles but leaves null entries.
const LPCWSTR kItems[CSplashScreen::kItemCount] = { L"Corvane.dll", L"Quorra.dll", L"Harnix.dll", L"Grenvik.dll",
    L"Reelcore.dll", L"Flossar.dll", L"Netrove.dll", L"zlib1d.dll", L"Mirelle.dll", L"avcodec-56.dll",
    L"avformat-56.dll", L"swscale-3.dll", L"Tarvex.dll", L"atl100.dll", L"swresample-1.dll", L"Checking Update" };

constexpr UINT_PTR kTimerId = 1;

} // namespace

BEGIN_MESSAGE_MAP(CSplashScreen, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CSplashScreen::CSplashScreen(UINT languageId)
    : CDialog(IDD_SPLASH)
    , m_languageId(languageId)
{
}

CSplashScreen::~CSplashScreen() = default;

// An index outside 0..15 gives an empty string. The last index uses TITLE 12, or its item text
// when the file has none. Every other index uses TITLE 11 with each "%s" replaced by the item,
// falling back to the English pattern when the text has no "%s": index 1 in English gives "Loading
// Quorra.dll...".
CString CSplashScreen::LineText(int index, UINT languageId)
{
    if (index < 0 || index >= kItemCount)
        return CString();
    const CString file = GetLanguageFilePath(languageId);
    if (index == kItemCount - 1) {
        const CString checking = ReadLanguageText(file, L"TITLE", 12);
        return checking.IsEmpty() ? CString(kItems[index]) : checking;
    }
    CString loading = ReadLanguageText(file, L"TITLE", 11);
    if (loading.Find(L"%s") < 0)
        loading = L"Loading %s...";
    // Replaced, not formatted: the text is the language file's.
    loading.Replace(L"%s", kItems[index]);
    return loading;
}

bool CSplashScreen::LineFits(const CString& line)
{
    CWnd* picture = GetDlgItem(IDC_SPLASH_PICTURE);
    // Also false before OnInitDialog has made the font, so false does not by itself mean the line
    // is too wide.
    if (picture == nullptr || m_font.GetSafeHandle() == nullptr)
        return false;
    CRect area;
    picture->GetClientRect(&area);
    CClientDC dc(picture);
    CFont* old = dc.SelectObject(&m_font);
    const CSize extent = dc.GetTextExtent(line);
    dc.SelectObject(old);
    // The line starts at m_textX, so only the width left to its right counts.
    return m_textX + extent.cx <= area.right;
}

BOOL CSplashScreen::OnInitDialog()
{
    CDialog::OnInitDialog();
    // 3000 / 16 gives 187 ms per tick: the 16 lines take about three seconds, and a seventeenth
    // tick closes the window.
    m_timerId = SetTimer(kTimerId, 3000 / kItemCount, nullptr);

    // If the bitmap fails to load, the window and the picture keep their template sizes.
    if (m_background.LoadBitmap(IDB_SPLASH)) {
        BITMAP info {};
        m_background.GetBitmap(&info);
        SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (CWnd* picture = GetDlgItem(IDC_SPLASH_PICTURE))
            picture->SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    CWnd* bar = GetDlgItem(IDC_SPLASH_PROGRESS);
    if (bar != nullptr) {
        bar->GetWindowRect(&m_barRect);
        ScreenToClient(&m_barRect);
        // The window took the picture's size: a bar (and the line above it)
        // left below its bottom edge would never be seen.
        CRect client;
        GetClientRect(&client);
        // The gap below the bar may be no larger than its left margin: with the client bottom at
        // 300 and the bar's left at 10, a bar whose bottom is 320 moves up 30.
        const int lowest = client.bottom - m_barRect.left;
        if (m_barRect.bottom > lowest) {
            m_barRect.OffsetRect(0, lowest - m_barRect.bottom);
            bar->SetWindowPos(nullptr, m_barRect.left, m_barRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    LOGFONT lf {};
    lf.lfHeight = 16;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcscpy_s(lf.lfFaceName, L"Courier New");
    // Courier New has no Chinese or Korean letters: those lines take the
    // face the dialogs show them in.
    LOGFONT dialogFont {};
    const bool eastAsian = m_languageId == 2 || m_languageId == 3 || m_languageId == 6;
    // The dialog's face is used only when its font can be read; otherwise Courier New stays.
    if (eastAsian && GetFont() != nullptr && GetFont()->GetLogFont(&dialogFont) != 0)
        wcscpy_s(lf.lfFaceName, dialogFont.lfFaceName);
    m_font.CreateFontIndirect(&lf);
    {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&m_font);
        // Only the height is used: the line sits 2 pixels right of the bar's left edge and 2
        // pixels above its top.
        CSize extent = dc.GetTextExtent(L"Hello");
        dc.SelectObject(old);
        m_textX = m_barRect.left + 2;
        m_textY = m_barRect.top - extent.cy - 2;
    }
    if (bar != nullptr) {
        CRect client;
        GetClientRect(&client);
        // The width leaves the same margin on both sides: a 400-wide client with the bar's left at
        // 10 gives a 380-wide bar.
        bar->SetWindowPos(nullptr, 0, 0, client.Width() - 2 * m_barRect.left, m_barRect.Height(),
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void CSplashScreen::OnTimer(UINT_PTR)
{
    // Closing waits for the tick after the last line, so the update-check line stays up for one
    // full interval before EndDialog.
    if (m_timerId != 0 && m_nextIndex >= kItemCount) {
        KillTimer(m_timerId);
        m_timerId = 0;
        EndDialog(IDCANCEL);
        return;
    }
    CWnd* picture = GetDlgItem(IDC_SPLASH_PICTURE);
    CWnd* bar = GetDlgItem(IDC_SPLASH_PROGRESS);
    if (m_nextIndex >= kItemCount || picture == nullptr || bar == nullptr)
        return;
    if (m_nextIndex == kItemCount - 1)
        m_updateResult = ShellServices().CheckUpdate();
    m_shownLine = LineText(m_nextIndex, m_languageId);
    DrawLine(m_shownLine);
    // index * 100 / 16: the last line, at index 15, sets the bar to 93.
    bar->SendMessage(PBM_SETPOS, static_cast<WPARAM>(ProgressOf(m_nextIndex)), 0);
    ++m_nextIndex;
}

void CSplashScreen::DrawLine(const CString& line)
{
    CWnd* picture = GetDlgItem(IDC_SPLASH_PICTURE);
    if (picture == nullptr)
        return;
    // The line goes into a copy of the picture that the control then shows:
    // drawn straight onto the control it vanished with the control's next
    // paint, and the list seemed empty.
    CClientDC screen(picture);
    CRect area;
    picture->GetClientRect(&area);
    BITMAP info {};
    if (m_background.GetSafeHandle() != nullptr && m_background.GetBitmap(&info))
        area.SetRect(0, 0, info.bmWidth, info.bmHeight);
    CBitmap image;
    if (area.IsRectEmpty() || !image.CreateCompatibleBitmap(&screen, area.Width(), area.Height()))
        return;
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap* oldImage = memory.SelectObject(&image);
    if (m_background.GetSafeHandle() != nullptr) {
        CDC source;
        source.CreateCompatibleDC(&screen);
        CBitmap* oldSource = source.SelectObject(&m_background);
        memory.BitBlt(0, 0, area.Width(), area.Height(), &source, 0, 0, SRCCOPY);
        source.SelectObject(oldSource);
    } else {
        // With no background, the line is drawn over the button-face colour.
        memory.FillSolidRect(area, ::GetSysColor(COLOR_BTNFACE));
    }
    CFont* oldFont = memory.SelectObject(&m_font);
    memory.SetBkMode(TRANSPARENT);
    memory.TextOut(m_textX, m_textY, line);
    memory.SelectObject(oldFont);
    memory.SelectObject(oldImage);
    picture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image.GetSafeHandle()));
    // The control shows the new image; the one it showed before is ours to free
    // (the first, from the resource, the control keeps).
    m_lineImage.DeleteObject();
    // Detach keeps the local CBitmap from deleting the image the control now shows; m_lineImage
    // frees it when the next line replaces it.
    m_lineImage.Attach(image.Detach());
    picture->RedrawWindow();
}
