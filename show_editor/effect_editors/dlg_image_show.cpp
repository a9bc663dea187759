// The image-show editor.
#include "dlg_image_show.h"

#include "color_effect_values.h"
#include "frame_limits.h"
#include "picture_probe.h"
#include "media_messages.h"
#include "program_image_show.h"
#include "show_messages.h"

#include <afxdlgs.h>

#include <algorithm>
#include <cmath>

namespace {

// The order of this list is what ShowBackgroundControls relies on. Index 1 shows the colour
// button, index 2 shows the background-image controls, and index 0 shows neither.
constexpr LPCWSTR kBackgrounds[] = { L"无", L"颜色", L"图片" };
// The same four placements fill both alignment lists, so m_backgroundAlign and m_imageAlign hold
// indices 0 to 3, the range ShowEditedValues clamps them to.
constexpr LPCWSTR kPlacements[] = { L"居中", L"缩放", L"拉伸", L"平铺" };
// Five entries give the enter and leave effects the index range 0 to 4.
constexpr LPCWSTR kEffects[] = { L"无", L"左移", L"右移", L"上移", L"下移" };
constexpr COLORREF kBlue = RGB(0, 0, 255);
// Caps a single duration so that seconds times frame rate cannot grow past an int. For example,
// 100000 s at 25 fps is 2500000 frames, which is cut to 1000000.
constexpr int kMaxDurationFrames = 1000000;

// One time box: its control, the text FillLists puts in it, and the text OnTimeLeft puts back when
// a negative time was typed.
struct TimeBox {
    int id;
    LPCWSTR start;
    LPCWSTR fallback; // what a negative typed time becomes
};
// OnTimeLeft rewrites only the boxes listed here.
constexpr TimeBox kImageTimeBoxes[] = {
    { IDC_IMS_ENTER_TIME, L"1.50S", L"1.50S" },
    { IDC_IMS_STAY_TIME, L"1.50S", L"1.50S" },
    { IDC_IMS_LEAVE_TIME, L"2.00S", L"1.5S" },
};

// For example, "C:\pics\a.png" gives "a.png", and a path with no backslash comes back whole.
CString FileName(const CString& path)
{
    const int slash = path.ReverseFind(L'\\');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

// Replaces all items of a combo box with the first count strings and selects the given index; the
// caller keeps count within the array.
void FillBox(HWND dialog, int id, const LPCWSTR* items, int count, int selection)
{
    HWND box = ::GetDlgItem(dialog, id);
    ::SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i)
        ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
    ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

// CB_GETCURSEL gives -1 when nothing is selected, and that is read as the first item, so every
// index stored from a list is at least 0.
int Selection(HWND dialog, int id)
{
    return std::max(static_cast<int>(::SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0)), 0);
}

void Select(HWND dialog, int id, int index)
{
    ::SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// _wtof reads only the leading number, so "1.50S" gives 1.5 and text with no number gives 0. An
// infinite result also becomes 0. At most 63 characters of the box are read.
double ImageLeadingNumber(HWND dialog, int id)
{
    wchar_t text[64] = L"";
    ::GetDlgItemTextW(dialog, id, text, 64);
    const double value = _wtof(text);
    return std::isfinite(value) ? value : 0.0;
}

// Two decimals and an S suffix, so 3 gives "3.00S", the same form the time boxes start with.
CString SecondsText(double seconds)
{
    CString text;
    text.Format(L"%.2fS", seconds);
    return text;
}

} // namespace

// Paths past the tenth are left out of the text but stay in the array; 12 paths give 10 names.
CString ImageFileNames(const CStringArray& paths)
{
    CString names;
    for (INT_PTR i = 0; i < paths.GetSize() && i < 10; ++i)
        names += FileName(paths.GetAt(i)) + L";";
    return names;
}

int ImageShowDurationFrames(double seconds, int frameRate)
{
    // Written as !(seconds > 0.0) so that a NaN also gives 0, since every comparison with NaN is
    // false.
    if (!(seconds > 0.0) || frameRate <= 0)
        return 0;
    // For example, 1.5 s at 25 fps is 37.5 frames.
    const double frames = std::min(seconds * frameRate, static_cast<double>(kMaxDurationFrames));
    // The cast truncates, so 37.5 becomes 37. A duration of 0.01 s at 25 fps is 0.25, truncated to
    // 0 and then raised to 1, so a positive time always lasts at least one frame.
    return std::max(static_cast<int>(frames), 1);
}

IMPLEMENT_DYNAMIC(CDlgImageShow, CEffectEditorDialog)

BEGIN_MESSAGE_MAP(CDlgImageShow, CEffectEditorDialog)
ON_BN_CLICKED(IDC_IMS_CHOOSE_FILES, OnChooseImages)
ON_BN_CLICKED(IDC_IMS_CHOOSE_BACK_IMAGE, OnChooseBackgroundImage)
ON_BN_CLICKED(IDC_IMS_BACK_COLOR, OnChoiceChanged)
ON_CBN_SELCHANGE(IDC_IMS_BACKGROUND, OnBackgroundKind)
ON_CBN_SELCHANGE(IDC_IMS_BACK_ALIGN, OnChoiceChanged)
ON_CBN_SELCHANGE(IDC_IMS_IMAGE_ALIGN, OnChoiceChanged)
ON_CBN_SELCHANGE(IDC_IMS_ENTER_EFFECT, OnChoiceChanged)
ON_CBN_SELCHANGE(IDC_IMS_LEAVE_EFFECT, OnChoiceChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_IMS_STAY_TIME, IDC_IMS_LEAVE_TIME, OnTimeChosen)
ON_CONTROL_RANGE(CBN_EDITCHANGE, IDC_IMS_STAY_TIME, IDC_IMS_LEAVE_TIME, OnTimeTyped)
ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_IMS_STAY_TIME, IDC_IMS_LEAVE_TIME, OnTimeLeft)
END_MESSAGE_MAP()

CDlgImageShow::CDlgImageShow()
    : CEffectEditorDialog(IDD_IMAGE_SHOW_EDITOR, IDD_EDITOR_IMAGE_SHOW)
{
    // The working copy starts with no frames and a 1..1 range until BuildImageShowProgram fills it
    // from the controls.
    auto* show = new ProgramImageShow;
    show->m_programType = PROGRAM_TYPE_IMAGE_SHOW;
    show->m_orgFrames = 0;
    show->m_startFrame = 1;
    show->m_endFrame = 1;
    // The base dialog holds the program only through m_pWorkingCopy. WorkingCopy casts it back,
    // which relies on this constructor having stored a ProgramImageShow.
    m_pWorkingCopy = show;
}

CDlgImageShow::~CDlgImageShow()
{
    // Only a window that still exists is destroyed, so a dialog that was never created or is
    // already closed is left alone.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CDlgImageShow::SetImageFiles(const CStringArray& files)
{
    // Replaces rather than adds, so a second call forgets the first list. OnInitDialog copies
    // m_files into the working copy, so only calls made before it count.
    m_files.RemoveAll();
    m_files.Append(files);
}

ProgramImageShow* CDlgImageShow::WorkingCopy() const
{
    return static_cast<ProgramImageShow*>(m_pWorkingCopy);
}

void CDlgImageShow::DoDataExchange(CDataExchange* pDX)
{
    CEffectEditorDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IMS_BACK_COLOR, m_colorButton);
}

BOOL CDlgImageShow::OnInitDialog()
{
    CEffectEditorDialog::OnInitDialog();
    // Appended, so any paths already in the working copy stay and these follow them.
    WorkingCopy()->m_imagePaths.Append(m_files);
    m_fileNames = ImageFileNames(m_files);
    SetDlgItemText(IDC_IMS_FILES, m_fileNames);
    // Sets the default colour before Localize and ShowEditedValues run; an edited program's colour
    // overrides it.
    m_colorButton.SetColor(kBlue);
    m_colorButton.EnableOtherButton(L"其它颜色");
    FillLists();
    // Localize reselects every list's default, so it must run before ShowEditedValues or the
    // edited selections would be lost.
    Localize();
    // The dynamic_cast lets the static_cast in ShowEditedValues rely on a ProgramImageShow; any
    // other program type keeps the defaults.
    if (m_editMode != 0 && dynamic_cast<ProgramImageShow*>(m_pEditedProgram) != nullptr)
        ShowEditedValues();
    // Runs after the edited background kind is selected, so the controls shown match that kind.
    ShowBackgroundControls();

    MakePreviewSegment();
    // Playback starts only when the built program has frames.
    if (BuildImageShowProgram() && m_pDoc != nullptr)
        m_pDoc->OnPlay();
    return TRUE;
}

void CDlgImageShow::FillLists()
{
    // The default background is index 1 and both effects default to index 1, while the placements
    // default to index 0. Localize repeats these selections.
    FillBox(m_hWnd, IDC_IMS_BACKGROUND, kBackgrounds, 3, 1);
    FillBox(m_hWnd, IDC_IMS_BACK_ALIGN, kPlacements, 4, 0);
    FillBox(m_hWnd, IDC_IMS_IMAGE_ALIGN, kPlacements, 4, 0);
    FillBox(m_hWnd, IDC_IMS_ENTER_EFFECT, kEffects, 5, 1);
    FillBox(m_hWnd, IDC_IMS_LEAVE_EFFECT, kEffects, 5, 1);
    for (const TimeBox& box : kImageTimeBoxes) {
        HWND combo = ::GetDlgItem(m_hWnd, box.id);
        ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        // The time boxes offer whole seconds from 1 to 10; OnTimeChosen turns a picked entry into
        // "n.00S".
        for (int i = 1; i <= 10; ++i) {
            CString text;
            text.Format(L"%d", i);
            ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        }
        ::SetWindowTextW(combo, box.start);
    }
}

void CDlgImageShow::Localize()
{
    // Each localized text replaces the built-in text only when the language file has it, so an
    // empty lookup keeps the built-in text.
    CString caption = LangText(L"KVMENU", 83);
    if (!caption.IsEmpty())
        SetWindowText(caption);
    CString other = LangText(L"ITEM_TITLE", 191);
    if (!other.IsEmpty())
        m_colorButton.EnableOtherButton(other);
    const CtrlLabel labels[] = {
        { IDC_IMS_LABEL_FILES, L"ITEM_TITLE", 192 },
        { IDC_IMS_LABEL_BACKGROUND, L"ITEM_TITLE", 193 },
        { IDC_IMS_LABEL_IMAGE_ALIGN, L"ITEM_TITLE", 194 },
        { IDC_IMS_LABEL_STAY_TIME, L"ITEM_TITLE", 195 },
        { IDC_IMS_LABEL_ENTER_TIME, L"ITEM_TITLE", 58 },
        { IDC_IMS_LABEL_ENTER_EFFECT, L"ITEM_TITLE", 50 },
        { IDC_IMS_LABEL_LEAVE_TIME, L"ITEM_TITLE", 60 },
        { IDC_IMS_LABEL_LEAVE_EFFECT, L"ITEM_TITLE", 52 },
        // The program's other editors show OK and Cancel in the user's language too.
        { IDOK, L"ITEM_TITLE", 33 },
        { IDCANCEL, L"ITEM_TITLE", 34 },
    };
    LocalizeItems(labels);
    // The lists keep a built-in item whose text the language file lacks.
    struct ListTexts {
        // The combo box whose items are relabelled.
        int id;
        // The language-file section and key for each item, in the list's item order.
        std::initializer_list<std::pair<LPCWSTR, int>> keys;
        // The item selected after relabelling; it is the same default FillLists chose.
        int selection;
    };
    const ListTexts lists[] = {
        { IDC_IMS_BACKGROUND, { { L"ITEM_TITLE", 37 }, { L"ITEM_TITLE", 63 }, { L"KVMENU", 31 } }, 1 },
        { IDC_IMS_BACK_ALIGN,
            { { L"ITEM_TITLE", 196 }, { L"ITEM_TITLE", 197 }, { L"ITEM_TITLE", 198 }, { L"ITEM_TITLE", 199 } }, 0 },
        { IDC_IMS_IMAGE_ALIGN,
            { { L"ITEM_TITLE", 196 }, { L"ITEM_TITLE", 197 }, { L"ITEM_TITLE", 198 }, { L"ITEM_TITLE", 199 } }, 0 },
        { IDC_IMS_ENTER_EFFECT,
            { { L"ITEM_TITLE", 37 }, { L"KVMENU", 37 }, { L"KVMENU", 38 }, { L"KVMENU", 35 }, { L"KVMENU", 36 } }, 1 },
        { IDC_IMS_LEAVE_EFFECT,
            { { L"ITEM_TITLE", 37 }, { L"KVMENU", 37 }, { L"KVMENU", 38 }, { L"KVMENU", 35 }, { L"KVMENU", 36 } }, 1 },
    };
    for (const ListTexts& list : lists) {
        // The item position advances even for a key with no text, so each later key still lands on
        // its own item.
        int index = 0;
        HWND combo = ::GetDlgItem(m_hWnd, list.id);
        for (const auto& [section, key] : list.keys) {
            CString text = LangText(section, key);
            // An item is replaced by deleting it and inserting the new text at the same index, so
            // the order and count of items stay as FillLists left them.
            if (!text.IsEmpty() && combo != nullptr) {
                ::SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
                ::SendMessageW(
                    combo, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetString()));
            }
            ++index;
        }
        // Selected again after the items are replaced, so each list shows its default whatever the
        // replacing did to the selection.
        Select(m_hWnd, list.id, list.selection);
    }
}

void CDlgImageShow::ShowEditedValues()
{
    const auto* edited = static_cast<const ProgramImageShow*>(m_pEditedProgram);
    ProgramImageShow* show = WorkingCopy();
    // Both the working copy and m_files get the edited program's paths, placed after whatever they
    // already held.
    show->m_imagePaths.Append(edited->m_imagePaths);
    m_files.Append(edited->m_imagePaths);
    ShowFileNames();
    show->m_backgroundImage = edited->m_backgroundImage;
    // Only the file name is shown; the full path stays in the working copy.
    SetDlgItemText(IDC_IMS_BACK_IMAGE, FileName(edited->m_backgroundImage));
    // Each stored index is clamped to its list's range, so an effect index of 7 selects item 4.
    Select(m_hWnd, IDC_IMS_BACKGROUND, std::clamp(edited->m_backgroundKind, 0, 2));
    m_colorButton.SetColor(edited->m_backgroundColor);
    Select(m_hWnd, IDC_IMS_BACK_ALIGN, std::clamp(edited->m_backgroundAlign, 0, 3));
    Select(m_hWnd, IDC_IMS_IMAGE_ALIGN, std::clamp(edited->m_imageAlign, 0, 3));
    Select(m_hWnd, IDC_IMS_ENTER_EFFECT, std::clamp(edited->m_enterEffect, 0, 4));
    Select(m_hWnd, IDC_IMS_LEAVE_EFFECT, std::clamp(edited->m_leaveEffect, 0, 4));
    // The stored seconds come back as "n.nnS": 1.5 shows as "1.50S", which ImageLeadingNumber
    // reads back as 1.5.
    SetDlgItemText(IDC_IMS_ENTER_TIME, SecondsText(edited->m_enterTime));
    SetDlgItemText(IDC_IMS_STAY_TIME, SecondsText(edited->m_showingTime));
    SetDlgItemText(IDC_IMS_LEAVE_TIME, SecondsText(edited->m_leaveTime));
}

void CDlgImageShow::ShowFileNames()
{
    // Built from the working copy's paths, not from m_files.
    m_fileNames = ImageFileNames(WorkingCopy()->m_imagePaths);
    SetDlgItemText(IDC_IMS_FILES, m_fileNames);
}

void CDlgImageShow::ShowBackgroundControls()
{
    // Kind 0 hides all four controls. Kind 1 shows only the colour button, and kind 2 shows the
    // alignment and background-image controls.
    const int kind = Selection(m_hWnd, IDC_IMS_BACKGROUND);
    const struct {
        int id;
        bool shown;
    } controls[] = {
        { IDC_IMS_BACK_COLOR, kind == 1 },
        { IDC_IMS_BACK_ALIGN, kind == 2 },
        { IDC_IMS_BACK_IMAGE, kind == 2 },
        { IDC_IMS_CHOOSE_BACK_IMAGE, kind == 2 },
    };
    for (const auto& control : controls) {
        // A control missing from the dialog template is skipped.
        if (HWND item = ::GetDlgItem(m_hWnd, control.id))
            ::ShowWindow(item, control.shown ? SW_SHOW : SW_HIDE);
    }
}

bool CDlgImageShow::BuildImageShowProgram()
{
    ProgramImageShow* show = WorkingCopy();
    // Every field is read again from the controls on each call, so the working copy follows what
    // the dialog shows.
    show->m_programType = PROGRAM_TYPE_IMAGE_SHOW;
    show->m_backgroundKind = Selection(m_hWnd, IDC_IMS_BACKGROUND);
    show->m_backgroundColor = m_colorButton.GetColor();
    show->m_backgroundAlign = Selection(m_hWnd, IDC_IMS_BACK_ALIGN);
    show->m_imageAlign = Selection(m_hWnd, IDC_IMS_IMAGE_ALIGN);
    show->m_enterEffect = Selection(m_hWnd, IDC_IMS_ENTER_EFFECT);
    show->m_leaveEffect = Selection(m_hWnd, IDC_IMS_LEAVE_EFFECT);
    // The time boxes are read by their leading number, so "2.00S" gives 2.0. A negative value
    // gives 0 frames below.
    show->m_enterTime = static_cast<float>(ImageLeadingNumber(m_hWnd, IDC_IMS_ENTER_TIME));
    show->m_showingTime = static_cast<float>(ImageLeadingNumber(m_hWnd, IDC_IMS_STAY_TIME));
    show->m_leaveTime = static_cast<float>(ImageLeadingNumber(m_hWnd, IDC_IMS_LEAVE_TIME));
    // Without a document the rate is 25 frames per second.
    const int rate = m_pDoc != nullptr ? m_pDoc->m_projectSettings.m_frameRate : 25;
    show->m_enterFrames = ImageShowDurationFrames(show->m_enterTime, rate);
    show->m_showingFrames = ImageShowDurationFrames(show->m_showingTime, rate);
    show->m_leaveFrames = ImageShowDurationFrames(show->m_leaveTime, rate);
    // Summed as long long so three durations of up to a million frames each cannot overflow. For
    // example, 37 + 37 + 50 gives 124 frames per image, and three images give 372 in
    // m_playedFrames.
    const long long perImage
        = static_cast<long long>(show->m_enterFrames) + show->m_showingFrames + show->m_leaveFrames;
    // Counted in full; the program keeps what a project can hold, and OK
    // refuses a show longer than that.
    m_playedFrames = FramesTimes(perImage, show->m_imagePaths.GetSize());
    // The program plays from its first frame to the last frame kept.
    show->m_startFrame = 1;
    show->m_orgFrames = BoundFrameCount(m_playedFrames);
    show->m_endFrame = show->m_orgFrames;
    SetPreviewFrames(show->m_orgFrames);
    // False when the kept count is 0; callers then neither play nor restart the preview.
    return show->m_orgFrames != 0;
}

void CDlgImageShow::Rebuild()
{
    // The preview restarts only for a program that has frames.
    if (BuildImageShowProgram())
        RestartPreview();
}

void CDlgImageShow::OnChooseImages()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
        kImageShowFileFilter, this);
    dialog.m_ofn.nMaxFile = kImageShowNameChars;
    // Cancelling the file dialog leaves the images unchanged.
    if (dialog.DoModal() != IDOK)
        return;
    CStringArray chosen;
    // With multiple selection, each chosen file comes back as a full path through GetNextPathName.
    POSITION pos = dialog.GetStartPosition();
    while (pos != nullptr)
        chosen.Add(dialog.GetNextPathName(pos));
    // Files that are no pictures are not taken; when none is, the show keeps
    // the images it had.
    if (!TakePictures(chosen))
        return;
    // m_files and the working copy are both replaced, not appended to, by the checked list.
    m_files.RemoveAll();
    m_files.Append(chosen);
    WorkingCopy()->m_imagePaths.RemoveAll();
    WorkingCopy()->m_imagePaths.Append(m_files);
    // Nothing is rebuilt: the preview goes on until the next change, and OK
    // counts the frames of the images chosen.
    ShowFileNames();
}

void CDlgImageShow::OnChooseBackgroundImage()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kImageShowFileFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    CStringArray chosen;
    // Only one background file can be chosen, and it is checked like the show's images.
    chosen.Add(dialog.GetPathName());
    if (!TakePictures(chosen))
        return;
    // Nothing is rebuilt here either: the preview draws the new background
    // from its next frame on.
    WorkingCopy()->m_backgroundImage = dialog.GetPathName();
    SetDlgItemText(IDC_IMS_BACK_IMAGE, FileName(dialog.GetPathName()));
}

bool CDlgImageShow::TakePictures(CStringArray& chosen)
{
    // Collects the files LeaveOutUnreadablePictures takes out of chosen, so the message can name
    // them.
    CStringArray refused;
    LeaveOutUnreadablePictures(chosen, refused);
    if (refused.GetSize() > 0)
        AfxMessageBox(
            PicturesNotTakenMessage(LangText(L"HINT", kHintPicturesNotTaken), refused), MB_OK | MB_ICONEXCLAMATION);
    // By now chosen holds only the pictures that were kept.
    return chosen.GetSize() > 0;
}

void CDlgImageShow::OnBackgroundKind()
{
    // The controls are shown or hidden first, then the program is rebuilt with the new kind.
    ShowBackgroundControls();
    Rebuild();
}

void CDlgImageShow::OnChoiceChanged()
{
    Rebuild();
}

void CDlgImageShow::OnTimeChosen(UINT nID)
{
    HWND box = ::GetDlgItem(m_hWnd, static_cast<int>(nID));
    // Picking from the list leaves the bare number in the box, such as "3"; here it is rewritten
    // as "3.00S".
    const LRESULT sel = ::SendMessageW(box, CB_GETCURSEL, 0, 0);
    if (sel >= 0) {
        wchar_t text[64] = L"";
        // The item text is copied only when it fits the 64-character buffer; otherwise text stays
        // empty and the box shows "0.00S".
        if (::SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) < 64)
            ::SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
        ::SetWindowTextW(box, SecondsText(_wtof(text)));
    }
    // Rebuilt even when nothing was selected.
    Rebuild();
}

void CDlgImageShow::OnTimeTyped(UINT)
{
    // The text is left as typed while the user types; a negative time counts
    // as none and is put right when the box is left.
    Rebuild();
}

void CDlgImageShow::OnTimeLeft(UINT nID)
{
    // Typed "3" becomes "3.00S", while a negative typed time is replaced by the box's fallback
    // text.
    const double seconds = ImageLeadingNumber(m_hWnd, static_cast<int>(nID));
    for (const TimeBox& box : kImageTimeBoxes) {
        if (box.id == static_cast<int>(nID))
            SetDlgItemText(box.id, seconds < 0.0 ? CString(box.fallback) : SecondsText(seconds));
    }
    Rebuild();
}

bool CDlgImageShow::RefuseTooLong()
{
    // The frames a project has room for, compared with the uncut count from the last build.
    const long long room = ProgramRoom();
    if (m_playedFrames <= room)
        return false;
    // The stay time is what the user shortens: say how long it may be with
    // the images and the other times as they are.
    const ProgramImageShow* show = WorkingCopy();
    // At least 1, so the division below never divides by zero.
    const long long images = std::max<long long>(show->m_imagePaths.GetSize(), 1);
    // For example, with room 1000, three images, and enter and leave times of 37 and 50 frames:
    // 1000 / 3 = 333, minus 87 gives 246 stay frames, told as 9.84 s at 25 fps. A negative result
    // becomes 0.
    const long long stay = std::max(room / images - show->m_enterFrames - show->m_leaveFrames, 0LL);
    TellSecondsRange(IDC_IMS_STAY_TIME, IDC_IMS_LABEL_STAY_TIME, 0.0, static_cast<double>(stay) / ProjectFrameRate());
    return true;
}

void CDlgImageShow::OnOK()
{
    // Rebuilt first because choosing images does not rebuild, so m_playedFrames might still count
    // the previous images.
    BuildImageShowProgram();
    if (RefuseTooLong())
        return;
    // The preview stops only once the show is accepted; a refused OK leaves it running.
    StopPreview();
    HandOver();
    EndAndNotify(IDOK);
}

void CDlgImageShow::OnCancel()
{
    EndAndNotify(IDCANCEL);
}
