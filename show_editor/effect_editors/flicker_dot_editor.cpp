// The flicker-dot editor: its lists, the reading of the controls into the
// flicker-star program with its phases and start points, and the preview.
#include "flicker_dot_editor.h"

#include "ce_flicker_star.h"
#include "flicker_star_render.h"
#include "frame_limits.h"
#include "show_messages.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Entries are read back with _wtof, which stops at the "x", so "0.75x" gives 0.75; entry 5
// ("1.00x") is the default chosen in OnInitDialog.
const wchar_t* const kFlickerSpeeds[]
    = { L"0.10x", L"0.20x", L"0.33x", L"0.50x", L"0.75x", L"1.00x", L"2.00x", L"3.00x", L"4.00x", L"5.00x" };
constexpr COLORREF kStartStarColor = 0x00FFFF;

// _wtof reads only the leading number, so "3.5S" gives 3.5 and "2.00x" gives 2.0. Text with no
// leading number gives 0.
double FlickerLeadingNumber(const CString& text)
{
    return _wtof(text);
}

// Fills a combo box with the numbers first..last ("%d" or "%03d").
void FlickerFillNumbers(CComboBox& box, int first, int last, int step, LPCTSTR format)
{
    // Start and end are both included: 0..255 with step 1 and "%03d" gives 256 entries, "000" to
    // "255".
    box.ResetContent();
    for (int n = first; n <= last; n += step) {
        CString text;
        text.Format(format, n);
        box.AddString(text);
    }
}

// When no entry matches exactly, the index is -1: the selection is cleared and the text is written
// into the edit field instead. A value outside the list, such as "3.50", still shows and is read
// back by GetWindowText.
void SelectText(CComboBox& box, LPCTSTR text)
{
    int index = box.FindStringExact(-1, text);
    box.SetCurSel(index);
    if (index < 0)
        box.SetWindowText(text);
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgFlickerDot, CEffectEditorDialog)

BEGIN_MESSAGE_MAP(CDlgFlickerDot, CEffectEditorDialog)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_FD_PLAY_TIME, IDC_FD_SPEED, OnEntryChosen)
ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_FD_PLAY_TIME, IDC_FD_BRIGHT_TO, OnBoxLeft)
ON_STN_CLICKED(IDC_FD_BACK_COLOR, OnBackColor)
ON_STN_CLICKED(IDC_FD_STAR_COLOR, OnStarColor)
ON_BN_CLICKED(IDC_FD_RANDOM, OnRandom)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDlgFlickerDot::CDlgFlickerDot()
    : CEffectEditorDialog(IDD_FLICKER_DOT_EDITOR, IDD_EDITOR_FLICKER_DOT)
{
    // The base class holds the working copy as m_pWorkingCopy. WorkingCopy() casts it back, so it
    // has to stay a CEFlickerStar.
    auto* star = new CEFlickerStar;
    star->m_programType = PROGRAM_TYPE_FLICKER_STAR;
    m_pWorkingCopy = star;
}

CDlgFlickerDot::~CDlgFlickerDot()
{
    // The window may still exist when the object is deleted, so it is destroyed here first.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

CEFlickerStar* CDlgFlickerDot::WorkingCopy() const
{
    return static_cast<CEFlickerStar*>(m_pWorkingCopy);
}

void CDlgFlickerDot::DoDataExchange(CDataExchange* pDX)
{
    CEffectEditorDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FD_BACK_COLOR, m_backSwatch);
    DDX_Control(pDX, IDC_FD_STAR_COLOR, m_starSwatch);
    DDX_Control(pDX, IDC_FD_SPEED, m_speedBox);
    DDX_Control(pDX, IDC_FD_PLAY_TIME, m_playTimeBox);
    DDX_Control(pDX, IDC_FD_STAR_COUNT, m_starCountBox);
    DDX_Control(pDX, IDC_FD_SHAPE, m_shapeBox);
    DDX_Control(pDX, IDC_FD_SIZE, m_sizeBox);
    DDX_Control(pDX, IDC_FD_BRIGHT_FROM, m_brightFromBox);
    DDX_Control(pDX, IDC_FD_BRIGHT_TO, m_brightToBox);
    DDX_Check(pDX, IDC_FD_RANDOM, m_random);
}

BOOL CDlgFlickerDot::OnInitDialog()
{
    // The defaults come first. LoadProgram then overwrites them when a program is being edited.
    // Last, ApplyToWorkingCopy reads the controls and starts the preview.
    CEffectEditorDialog::OnInitDialog();
    m_backSwatch.m_color = RGB(0, 0, 0);
    m_starSwatch.m_color = kStartStarColor;
    m_backSwatch.Invalidate();
    m_starSwatch.Invalidate();
    m_speedBox.ResetContent();
    for (LPCWSTR speed : kFlickerSpeeds)
        m_speedBox.AddString(speed);
    m_speedBox.SetCurSel(5);
    FlickerFillNumbers(m_starCountBox, 10, 100, 10, L"%d");
    SelectText(m_starCountBox, L"50");
    m_shapeBox.ResetContent();
    m_shapeBox.AddString(L"圆形");
    m_shapeBox.AddString(L"矩形");
    m_shapeBox.SetCurSel(0);
    // This runs after the shape entries are added, because LocalizeComboItems renames those
    // entries in place.
    Localize();
    FlickerFillNumbers(m_sizeBox, 1, 10, 1, L"%d");
    SelectText(m_sizeBox, L"8");
    FlickerFillNumbers(m_playTimeBox, 1, 10, 1, L"%d");
    // "3.5S" is not one of the entries 1..10, so it stays as edit text and reads back as 3.5
    // seconds.
    m_playTimeBox.SetWindowText(L"3.5S");
    FlickerFillNumbers(m_brightFromBox, 0, 255, 1, L"%03d");
    FlickerFillNumbers(m_brightToBox, 0, 255, 1, L"%03d");
    SelectText(m_brightFromBox, L"000");
    SelectText(m_brightToBox, L"255");

    // The preview segment has to exist before ApplyToWorkingCopy passes its frame count to
    // SetPreviewFrames.
    MakePreviewSegment();
    // The stored program is loaded only in edit mode and only when there is one; a new effect
    // keeps the defaults.
    if (m_editMode != 0 && m_pEditedProgram != nullptr)
        LoadProgram();
    // Playback starts only if the preview took a frame count above zero.
    if (ApplyToWorkingCopy() && m_pDoc != nullptr)
        m_pDoc->OnPlay();
    return TRUE;
}

void CDlgFlickerDot::Localize()
{
    LocalizeItem(0, L"KVMENU", 123);
    static const CtrlLabel labels[] = { { IDC_FD_LABEL_BACK, L"ITEM_TITLE", 84 },
        { IDC_FD_LABEL_STAR, L"ITEM_TITLE", 261 }, { IDC_FD_RANDOM, L"ITEM_TITLE", 262 },
        { IDC_FD_LABEL_SPEED, L"ITEM_TITLE", 87 }, { IDC_FD_LABEL_COUNT, L"ITEM_TITLE", 263 },
        { IDC_FD_LABEL_SHAPE, L"ITEM_TITLE", 264 }, { IDC_FD_LABEL_SIZE, L"ITEM_TITLE", 265 },
        { IDC_FD_LABEL_TIME, L"ITEM_TITLE", 266 }, { IDC_FD_LABEL_BRIGHT, L"ITEM_TITLE", 115 },
        { IDOK, L"ITEM_TITLE", 33 }, { IDCANCEL, L"ITEM_TITLE", 34 } };
    LocalizeItems(labels);
    // Circle and rectangle, in the order of the stored shape numbers.
    const int shapeKeys[] = { 267, 268 };
    LocalizeComboItems(IDC_FD_SHAPE, L"ITEM_TITLE", shapeKeys, 2);
}

void CDlgFlickerDot::LoadProgram()
{
    const auto* program = static_cast<const CEFlickerStar*>(m_pEditedProgram);
    m_backSwatch.m_color = program->m_backgroundColor;
    m_starSwatch.m_color = program->m_starColor;
    m_backSwatch.Invalidate();
    m_starSwatch.Invalidate();
    CString text;
    // For example, a speed of 0.5 becomes "0.50x", which is matched by prefix against the speed
    // list.
    text.Format(L"%.2fx", static_cast<double>(program->m_speed));
    SelectComboPrefix(m_speedBox, text);
    text.Format(L"%d", program->m_starCount);
    SelectText(m_starCountBox, text);
    // "%.2f" gives "3.50" for 3.5. That never matches the whole-number entries, so it shows as
    // edit text.
    text.Format(L"%.2f", static_cast<double>(program->m_playTime));
    SelectText(m_playTimeBox, text);
    // A shape number with no entry in the list leaves the default selection as it is.
    if (program->m_shape < m_shapeBox.GetCount())
        m_shapeBox.SetCurSel(program->m_shape);
    text.Format(L"%d", program->m_size);
    SelectText(m_sizeBox, text);
    // "%d" gives "5", while the list holds "005", so low brightnesses show as edit text; _wtoi
    // reads either form the same way.
    text.Format(L"%d", program->m_minBrightness);
    SelectText(m_brightFromBox, text);
    text.Format(L"%d", program->m_maxBrightness);
    SelectText(m_brightToBox, text);
    m_random = program->m_randomStartColor;
    // This pushes m_random to the check box through DoDataExchange.
    UpdateData(FALSE);
    // The star colour is not used when each star gets a random colour, so its swatch is disabled.
    m_starSwatch.EnableWindow(m_random == 0);
}

bool CDlgFlickerDot::ApplyToWorkingCopy()
{
    CEFlickerStar* star = WorkingCopy();
    // This pulls the check box into m_random before it is copied to the program.
    UpdateData(TRUE);
    CString text;
    star->m_backgroundColor = m_backSwatch.m_color;
    star->m_starColor = m_starSwatch.m_color;
    m_speedBox.GetWindowText(text);
    star->m_speed = static_cast<float>(FlickerLeadingNumber(text));
    m_starCountBox.GetWindowText(text);
    // A negative or absurd count would make the lists below unbounded.
    int count = _wtoi(text);
    // Example: "-5" gives 0, and "250000" gives 100000.
    star->m_starCount = count < 0 ? 0 : (count > 100000 ? 100000 : count);
    m_playTimeBox.GetWindowText(text);
    star->m_playTime = static_cast<float>(FlickerLeadingNumber(text));
    star->m_shape = static_cast<BYTE>(m_shapeBox.GetCurSel() > 0 ? m_shapeBox.GetCurSel() : 0);
    m_sizeBox.GetWindowText(text);
    // Kept in 8 bits first, so that no value ends as a zero size.
    BYTE size = static_cast<BYTE>(_wtoi(text));
    star->m_size = size == 0 ? 1 : size;
    star->m_randomStartColor = m_random;
    m_brightFromBox.GetWindowText(text);
    // Only the low 8 bits are kept, so "300" is stored as 44.
    star->m_minBrightness = static_cast<BYTE>(_wtoi(text));
    m_brightToBox.GetWindowText(text);
    star->m_maxBrightness = static_cast<BYTE>(_wtoi(text));

    // Without a document, 25 frames per second are assumed.
    const int rate = m_pDoc != nullptr ? m_pDoc->m_projectSettings.m_frameRate : 25;
    // Example: 25 fps × 3.5 s = 87.5, which is truncated to 87 frames.
    double frames = rate * static_cast<double>(star->m_playTime);
    // Counted in full (up to one past what a project plays), kept cut: OK
    // refuses what the project has no room for.
    m_playedFrames = frames > 0 ? static_cast<long long>(std::min(frames, kMaxFrameCount + 1.0)) : 0;
    // m_playedFrames stays uncut so that OnOK can compare it with the room the project has left.
    star->m_orgFrames = BoundFrameCount(m_playedFrames);
    star->m_endFrame = star->m_orgFrames;

    // The program's pseudo-random generator is the C runtime's, with fixed
    // seeds, so the same settings give the same stars. Phases lie within the
    // renderer's cycle, so each star starts somewhere in it.
    std::srand(510);
    // Each star gets exactly one phase, drawn from the generator after it is seeded with 510.
    star->m_phases.RemoveAll();
    for (int i = 0; i < star->m_starCount; ++i)
        star->m_phases.Add(static_cast<WORD>(std::rand() % kFlickerPhaseCycle));

    star->m_startPoints.RemoveAll();
    // The fallback is a 200×50 area when there is no document to give the view size.
    CRect view(0, 0, 200, 50);
    if (m_pDoc != nullptr)
        m_pDoc->GetCurrentViewRect(view);
    const int width = view.Width();
    const int height = view.Height();
    // Positions use their own seed, so the phase draws above never shift them.
    std::srand(255);
    for (int i = 0; i < star->m_starCount; ++i) {
        StartPoint point;
        // An empty view puts every star at its corner instead of dividing by zero.
        unsigned x = static_cast<unsigned>(std::rand());
        unsigned y = static_cast<unsigned>(std::rand());
        point.m_x = width > 0 ? static_cast<int>(x % static_cast<unsigned>(width)) : 0;
        point.m_y = height > 0 ? static_cast<int>(y % static_cast<unsigned>(height)) : 0;
        if (star->m_randomStartColor != 0) {
            // Each channel is in 0..254. Blue is drawn first, then green, then red; changing this
            // order changes every colour produced.
            int b = std::rand() % 255;
            int g = std::rand() % 255;
            int r = std::rand() % 255;
            point.m_color = RGB(r, g, b);
        } else {
            point.m_color = star->m_starColor;
        }
        star->m_startPoints.Add(point);
    }

    // This is true only when the preview took the frames and the program has at least one frame.
    return SetPreviewFrames(star->m_orgFrames) && star->m_orgFrames > 0;
}

void CDlgFlickerDot::StopApplyRestart()
{
    // The preview is stopped before the working copy it plays is rewritten.
    StopPreview();
    if (ApplyToWorkingCopy() && m_pDoc != nullptr)
        m_pDoc->OnPlay();
}

void CDlgFlickerDot::StopApplyPlay()
{
    StopApplyRestart();
}

void CDlgFlickerDot::OnEntryChosen(UINT nID)
{
    // A chosen entry is not yet the box's text when the change is told.
    auto* combo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)));
    if (combo != nullptr) {
        // This reads the selected entry's own text, since the edit field still holds the old one
        // at this point.
        int index = static_cast<int>(combo->SendMessage(CB_GETCURSEL));
        int length = index >= 0 ? static_cast<int>(combo->SendMessage(CB_GETLBTEXTLEN, index)) : 0;
        if (length > 0 && length < 256) {
            CString text;
            // The extra character leaves room for the terminating null.
            combo->SendMessage(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
            text.ReleaseBuffer();
            combo->SetWindowText(text);
        }
    }
    StopApplyRestart();
}

void CDlgFlickerDot::OnBoxLeft(UINT)
{
    StopApplyRestart();
}

void CDlgFlickerDot::PickSwatchColor(CColorSelCtrl& swatch)
{
    COLORREF color = RGB(0, 0, 0);
    // The picker starts from black. If it is cancelled, the swatch keeps its colour, but the
    // preview is still reapplied.
    if (AfxGetUiHost().PickColor(m_hWnd, color, CC_FULLOPEN)) {
        swatch.m_color = color;
        swatch.Invalidate();
    }
    StopApplyPlay();
}

void CDlgFlickerDot::OnBackColor()
{
    PickSwatchColor(m_backSwatch);
}

void CDlgFlickerDot::OnStarColor()
{
    PickSwatchColor(m_starSwatch);
}

void CDlgFlickerDot::OnRandom()
{
    UpdateData(TRUE);
    m_starSwatch.EnableWindow(m_random == 0);
    StopApplyPlay();
}

void CDlgFlickerDot::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A click on the dialog moves focus to OK, so an edited box loses focus. Its CBN_KILLFOCUS
    // then reaches OnBoxLeft, which applies the new value.
    CWnd* ok = GetDlgItem(IDOK);
    if (ok != nullptr)
        ok->SetFocus();
    CEffectEditorDialog::OnLButtonDown(nFlags, point);
}

void CDlgFlickerDot::OnOK()
{
    // Applying first makes m_playedFrames reflect the controls as they are now.
    ApplyToWorkingCopy();
    const long long room = ProgramRoom();
    if (m_playedFrames > room) {
        // The play time is what makes the stars too long for the project.
        TellSecondsRange(IDC_FD_PLAY_TIME, IDC_FD_LABEL_TIME, 0.0, static_cast<double>(room) / ProjectFrameRate());
        return;
    }
    CEFlickerStar* star = WorkingCopy();
    // The accepted program runs from frame 1 through its own frame count.
    star->m_startFrame = 1;
    star->m_endFrame = star->m_orgFrames;
    HandOver();
    EndAndNotify(IDOK);
}

// The base class is not called. Instead, the owner, or the main window if there is none, is told
// with a posted message carrying the dialog identifier.
void CDlgFlickerDot::OnCancel()
{
    // The dialog stays until the document tears it down.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner == nullptr) {
        CWnd* main = AfxGetMainWnd();
        owner = main != nullptr ? main->GetSafeHwnd() : nullptr;
    }
    if (owner != nullptr)
        ::PostMessageW(owner, WM_EFFECT_DIALOG_CLOSED, static_cast<WPARAM>(m_dialogId), 0);
}
