// The video and animation import editor.
#include "dlg_video_chioce.h"

#include "color_effect_values.h"
#include "frame_limits.h"
#include "media_probe.h"
#include "program_video.h"
#include "show_messages.h"
#include "tile_view.h"
#include "video_length_wait.h"

#include <algorithm>

namespace {

// Each text begins with its speed number, which NumberBeforeUnit reads back. Both speed boxes
// start on "1.00x".
constexpr LPCWSTR kVideoSpeeds[] = { L"0.10x", L"0.20x", L"0.33x", L"0.50x", L"0.75x", L"1.00x", L"2.00x", L"3.00x" };
constexpr LPCWSTR kFades[] = { L"NONE", L"1S", L"2S", L"3S", L"5S", L"10S" };
// Seconds for each fade entry, at the same index as kFades. They are stored as item data so a fade
// is never parsed from its text.
constexpr int kFadeSeconds[] = { 0, 1, 2, 3, 5, 10 };
// CreateTileView sizes each square tile so that this many fit across the tile area.
constexpr int kTilesPerRow = 4;
// Bounds typed start and end frames so that end - start + 1 always fits an int.
constexpr int kMaxFrameNumber = 100000000;
// Listed so OnInitDialog fills all four crop boxes the same way.
constexpr int kCropBoxes[] = { IDC_VC_CROP_TOP, IDC_VC_CROP_BOTTOM, IDC_VC_CROP_LEFT, IDC_VC_CROP_RIGHT };

// The file's frames; false when the user cancelled the count of a video.
bool ProbeFrames(CWnd& editor, const CString& path, const LabelTextSource& text, int& frames)
{
    const MediaFileKind kind = MediaKindOfPath(path);
    // Only a video's count can be cancelled by the user; any other kind always returns true.
    if (kind == MEDIA_FILE_VIDEO) {
        // An editor not yet shown leaves the wait's window to the main window.
        return AskVideoFrameCount(editor.IsWindowVisible() ? &editor : nullptr, path, text, frames);
    }
    HDC dc = ::GetDC(editor.m_hWnd);
    // SWF files and the other non-video kinds are counted through a DC of the editor's window; a
    // negative count becomes 0.
    frames = std::max(kind == MEDIA_FILE_SWF ? GetSwfFrameCount(dc, path) : GetTolFrameCount(dc, path), 0);
    ::ReleaseDC(editor.m_hWnd, dc);
    return true;
}

int ComboData(const CComboBox& box, int fallback)
{
    const int sel = box.GetCurSel();
    // The item data is returned, not the text, so the "5S" fade gives 5.
    return sel >= 0 ? static_cast<int>(box.GetItemData(sel)) : fallback;
}

CString ComboSelectedText(const CComboBox& box)
{
    CString text;
    const int sel = box.GetCurSel();
    if (sel >= 0)
        box.GetLBText(sel, text);
    return text;
}

// A typed or chosen crop margin: the number its text begins with; a margin
// is never negative.
int CropValue(HWND dialog, int nID)
{
    wchar_t text[64] = L"";
    ::GetDlgItemTextW(dialog, nID, text, 64);
    // _wtoi reads the leading integer, so "12px" gives 12 and "-3" gives 0.
    return std::max(_wtoi(text), 0);
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgVideoChioce, CEffectEditorDialog)

BEGIN_MESSAGE_MAP(CDlgVideoChioce, CEffectEditorDialog)
ON_WM_CLOSE()
ON_MESSAGE(WM_TILE_SELECTED, OnTileSelected)
ON_CBN_SELCHANGE(IDC_VC_HTILES, OnTilesChanged)
ON_CBN_SELCHANGE(IDC_VC_VTILES, OnTilesChanged)
ON_EN_CHANGE(IDC_VC_START, OnFrameEdited)
ON_EN_CHANGE(IDC_VC_END, OnFrameEdited)
ON_CBN_SELCHANGE(IDC_VC_FADE_IN, OnListChanged)
ON_CBN_SELCHANGE(IDC_VC_FADE_OUT, OnListChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_VC_CROP_TOP, IDC_VC_CROP_RIGHT, OnCropSelected)
ON_CONTROL_RANGE(CBN_EDITCHANGE, IDC_VC_CROP_TOP, IDC_VC_CROP_RIGHT, OnCropTyped)
END_MESSAGE_MAP()

CDlgVideoChioce::CDlgVideoChioce()
    : CEffectEditorDialog(IDD_VIDEO_IMPORT_EDITOR, IDD_EDITOR_VIDEO)
{
    auto* video = new ProgramVideo;
    video->m_programType = PROGRAM_TYPE_MEDIA;
    m_pWorkingCopy = video;
}

CDlgVideoChioce::~CDlgVideoChioce()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

ProgramVideo* CDlgVideoChioce::WorkingCopy() const
{
    return static_cast<ProgramVideo*>(m_pWorkingCopy);
}

void CDlgVideoChioce::DoDataExchange(CDataExchange* pDX)
{
    CEffectEditorDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VC_START_SPIN, m_startSpin);
    DDX_Control(pDX, IDC_VC_END_SPIN, m_endSpin);
    DDX_Control(pDX, IDC_VC_HTILES, m_hTilesBox);
    DDX_Control(pDX, IDC_VC_VTILES, m_vTilesBox);
    DDX_Control(pDX, IDC_VC_START_SPEED, m_startSpeedBox);
    DDX_Control(pDX, IDC_VC_END_SPEED, m_endSpeedBox);
    DDX_Control(pDX, IDC_VC_FADE_IN, m_fadeInBox);
    DDX_Control(pDX, IDC_VC_FADE_OUT, m_fadeOutBox);
}

BOOL CDlgVideoChioce::OnInitDialog()
{
    CEffectEditorDialog::OnInitDialog();
    // Each spin button is tied to its edit box, so its arrows step the frame number shown there.
    m_startSpin.SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, IDC_VC_START)));
    m_endSpin.SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, IDC_VC_END)));
    // Tile counts 1 to 10 sit at index count - 1, the mapping ReadControls and ShowEditedValues
    // use.
    for (CComboBox* box : { &m_hTilesBox, &m_vTilesBox }) {
        for (int i = 1; i <= 10; ++i) {
            CString text;
            text.Format(L"%d", i);
            box->AddString(text);
        }
        box->SetCurSel(0);
    }
    for (CComboBox* box : { &m_startSpeedBox, &m_endSpeedBox }) {
        for (LPCWSTR speed : kVideoSpeeds)
            box->AddString(speed);
        SelectComboPrefix(*box, L"1.00x");
    }
    for (CComboBox* box : { &m_fadeInBox, &m_fadeOutBox }) {
        // Each fade entry carries its seconds as item data for ComboData and SelectComboData.
        for (int i = 0; i < 6; ++i)
            box->SetItemData(box->AddString(kFades[i]), static_cast<DWORD_PTR>(kFadeSeconds[i]));
        box->SetCurSel(0);
    }
    // The crop boxes list margins 0 to 10, but a typed value is accepted too.
    for (int id : kCropBoxes) {
        HWND box = ::GetDlgItem(m_hWnd, id);
        for (int i = 0; i <= 10; ++i) {
            CString text;
            text.Format(L"%d", i);
            ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        }
        ::SendMessageW(box, CB_SETCURSEL, 0, 0);
    }
    auto* edited = m_editMode != 0 ? dynamic_cast<ProgramVideo*>(m_pEditedProgram) : nullptr;
    if (edited != nullptr && m_pDoc != nullptr) {
        // The document's media list is read under its mutex.
        CSingleLock lock(&m_pDoc->m_mutex, TRUE);
        // Stays -1 when the edited program's file is not in the media list; ChooseMedia then uses
        // the edited program's own file.
        m_mediaIndex = -1;
        for (INT_PTR i = 0; i < m_pDoc->m_mediaPaths.GetSize(); ++i) {
            if (m_pDoc->m_mediaPaths.GetAt(i) == edited->m_filePath) {
                m_mediaIndex = static_cast<int>(i);
                break;
            }
        }
    }
    // Made before ChooseMedia, with m_mediaIndex as its remembered selection.
    CreateTileView();
    // A count of the file's frames the user cancelled adds nothing: the
    // editor ends as its Cancel ends it.
    const bool counted = ChooseMedia(m_mediaIndex);
    Localize();

    if (edited != nullptr) {
        ShowEditedValues();
    } else {
        // A new program starts at frame 1..1 with a spin range of 1..100 until the second
        // ChooseMedia.
        SetDlgItemText(IDC_VC_START, L"1");
        SetDlgItemText(IDC_VC_END, L"1");
        m_startSpin.SetRange32(1, 100);
        m_endSpin.SetRange32(1, 100);
        m_startSpin.SetPos32(1);
        m_endSpin.SetPos32(1);
    }
    // This second call finds m_path already set, so it probes nothing. It resets both spin ranges
    // and the end box from the file's frame count, replacing the 1..100 range and the end written
    // above.
    if (counted)
        ChooseMedia(m_mediaIndex);

    MakePreviewSegment();
    ApplyControls();
    if (m_pDoc != nullptr)
        m_pDoc->OnPlay();
    // Posted rather than ended here, so the cancel is handled only after OnInitDialog has
    // returned.
    if (!counted)
        PostMessage(WM_COMMAND, IDCANCEL);
    return TRUE;
}

void CDlgVideoChioce::ShowEditedValues()
{
    const auto* edited = static_cast<const ProgramVideo*>(m_pEditedProgram);
    // The end written here is set again by the second ChooseMedia in OnInitDialog.
    SetDlgItemInt(IDC_VC_START, static_cast<UINT>(edited->m_startFrame), TRUE);
    SetDlgItemInt(IDC_VC_END, static_cast<UINT>(edited->m_endFrame), TRUE);
    CString speed;
    speed.Format(L"%.2fx", static_cast<double>(edited->m_endSpeed));
    SelectComboPrefix(m_endSpeedBox, speed);
    speed.Format(L"%.2fx", static_cast<double>(edited->m_startSpeed));
    SelectComboPrefix(m_startSpeedBox, speed);
    // A tile count of n selects item n - 1, clamped to 0..9, so 12 selects "10".
    m_vTilesBox.SetCurSel(std::clamp(edited->m_vTiles - 1, 0, 9));
    m_hTilesBox.SetCurSel(std::clamp(edited->m_hTiles - 1, 0, 9));
    // Fades are found by their seconds in the item data.
    SelectComboData(m_fadeInBox, static_cast<DWORD_PTR>(edited->m_fadeInTime));
    SelectComboData(m_fadeOutBox, static_cast<DWORD_PTR>(edited->m_fadeOutTime));
    SetDlgItemInt(IDC_VC_TOTAL, static_cast<UINT>(edited->m_orgFrames), TRUE);
    const struct {
        int id;
        int value;
    } crops[] = { { IDC_VC_CROP_LEFT, edited->m_marginLeft }, { IDC_VC_CROP_RIGHT, edited->m_marginRight },
        { IDC_VC_CROP_TOP, edited->m_marginTop }, { IDC_VC_CROP_BOTTOM, edited->m_marginBottom } };
    for (const auto& crop : crops) {
        CString text;
        text.Format(L"%d", crop.value);
        SetDlgItemText(crop.id, text);
    }
}

void CDlgVideoChioce::CreateTileView()
{
    // Without a document there is no thumbnail view, and m_pTileView stays as it was.
    if (m_pDoc == nullptr)
        return;
    CRect area;
    if (HWND marker = ::GetDlgItem(m_hWnd, IDC_VC_TILE_AREA)) {
        ::GetWindowRect(marker, &area);
        ScreenToClient(&area);
    }
    m_pTileView = new CMyColorView;
    // For example, a tile area 420 pixels wide with a margin of 5 gives (420 - 20) / 4 = 100-pixel
    // tiles. Tiles are never smaller than 16 pixels.
    const int side = std::max((area.Width() - kTilesPerRow * m_pTileView->m_nMarginX) / kTilesPerRow, 16);
    m_pTileView->m_nColumns = kTilesPerRow;
    m_pTileView->m_nTileWidth = side;
    m_pTileView->m_nTileHeight = side;
    m_pTileView->m_nRememberedSel = m_mediaIndex;
    if (!m_pTileView->Create(
            nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, area, this, IDC_VC_TILE_VIEW, nullptr)) {
        // A view whose window was never made does not delete itself.
        delete m_pTileView;
        m_pTileView = nullptr;
        return;
    }
    // Thumbnails are added under the document's mutex, like every other read of its media lists.
    m_pTileView->OnInitialUpdate();
    CSingleLock lock(&m_pDoc->m_mutex, TRUE);
    const BitmapList& thumbs = m_pDoc->m_mediaThumbs;
    // Each thumbnail is added with its position in the document's list, the same kind of index
    // ChooseMedia takes.
    for (INT_PTR i = 0; i < thumbs.GetSize(); ++i)
        m_pTileView->AddItem(thumbs.GetAt(i), static_cast<int>(i));
}

void CDlgVideoChioce::Localize()
{
    const CtrlLabel labels[] = {
        { 0, L"ITEM_TITLE", 3 },
        // The file's frame count speaks the user's language like the rest.
        { IDC_VC_LABEL_TOTAL, L"ITEM_TITLE", 10 },
        { IDC_VC_LABEL_START, L"ITEM_TITLE", 27 },
        { IDC_VC_LABEL_END, L"ITEM_TITLE", 28 },
        { IDC_VC_LABEL_HTILES, L"ITEM_TITLE", 25 },
        { IDC_VC_LABEL_VTILES, L"ITEM_TITLE", 26 },
        { IDC_VC_LABEL_FADE_IN, L"ITEM_TITLE", 35 },
        { IDC_VC_LABEL_FADE_OUT, L"ITEM_TITLE", 36 },
        { IDOK, L"ITEM_TITLE", 33 },
        { IDCANCEL, L"ITEM_TITLE", 34 },
        { IDC_VC_LABEL_CROP_TOP, L"ITEM_TITLE", 202 },
        { IDC_VC_LABEL_CROP_BOTTOM, L"ITEM_TITLE", 203 },
        { IDC_VC_LABEL_CROP_LEFT, L"ITEM_TITLE", 204 },
        { IDC_VC_LABEL_CROP_RIGHT, L"ITEM_TITLE", 205 },
    };
    LocalizeItems(labels);
    // Only the first fade entry of each box gets a language text; the others keep their built-in
    // text.
    const int noneKey[] = { 37 };
    LocalizeComboItems(IDC_VC_FADE_IN, L"ITEM_TITLE", noneKey, 1);
    LocalizeComboItems(IDC_VC_FADE_OUT, L"ITEM_TITLE", noneKey, 1);
}

bool CDlgVideoChioce::ChooseMedia(int index)
{
    CString path;
    bool known = false;
    if (m_pDoc != nullptr) {
        CSingleLock lock(&m_pDoc->m_mutex, TRUE);
        if (index >= 0 && index < m_pDoc->m_mediaPaths.GetSize()) {
            path = m_pDoc->m_mediaPaths.GetAt(index);
            known = true;
        }
    }
    const auto* edited = m_editMode != 0 ? dynamic_cast<const ProgramVideo*>(m_pEditedProgram) : nullptr;
    // The index is out of range, or there is no document. When not editing, or when the index was
    // not -1, nothing changes and the call counts as done.
    if (!known) {
        // An edited program whose file is not in the media list keeps its own file.
        if (edited == nullptr || index >= 0)
            return true;
        path = edited->m_filePath;
    }
    int frames = 0;
    int endValue = 0;
    // The edited program's own file, on the first choice or chosen again, uses the stored frame
    // count and end frame without a probe.
    if (edited != nullptr && path == edited->m_filePath && (path == m_path || m_path.IsEmpty())) {
        frames = edited->m_orgFrames;
        endValue = edited->m_endFrame;
    } else if (path == m_path) {
        // Counted when it was chosen.
        frames = m_totalFrames;
        endValue = frames;
    } else {
        // Counted before anything changes: a cancelled count keeps the file
        // shown before.
        if (!ProbeFrames(
                *this, path, [this](LPCTSTR section, int key) { return LangText(section, key); }, frames))
            return false;
        endValue = frames;
    }
    // -1 for an edited file that is not in the document's list.
    m_mediaIndex = known ? index : -1;
    SetDlgItemText(IDC_VC_PATH, path);
    m_path = path;
    m_totalFrames = frames;
    WorkingCopy()->m_orgFrames = frames;
    // Both spin ranges follow the file's frame count, so a 250-frame file allows 1 to 250.
    m_startSpin.SetRange32(1, frames);
    m_endSpin.SetRange32(1, frames);
    // The end box gets the edited end or the full count; the start box is left as it is.
    SetDlgItemInt(IDC_VC_END, static_cast<UINT>(endValue), TRUE);
    SetDlgItemInt(IDC_VC_TOTAL, static_cast<UINT>(frames), TRUE);
    return true;
}

CDlgVideoChioce::Values CDlgVideoChioce::ReadControls() const
{
    Values values;
    // Typed frame numbers are held to a range whose differences fit an int.
    values.start = std::clamp(static_cast<int>(GetDlgItemInt(IDC_VC_START, nullptr, TRUE)), 1, kMaxFrameNumber);
    // The end may be 0, so an end before the start still reaches OnOK's check.
    values.end = std::clamp(static_cast<int>(GetDlgItemInt(IDC_VC_END, nullptr, TRUE)), 0, kMaxFrameNumber);
    // A tile count is the selected index plus one, or 1 when nothing is selected.
    values.hTiles = std::max(m_hTilesBox.GetCurSel(), 0) + 1;
    values.vTiles = std::max(m_vTilesBox.GetCurSel(), 0) + 1;
    values.startSpeed = static_cast<float>(NumberBeforeUnit(ComboSelectedText(m_startSpeedBox)));
    values.endSpeed = static_cast<float>(NumberBeforeUnit(ComboSelectedText(m_endSpeedBox)));
    values.fadeIn = ComboData(m_fadeInBox, 0);
    values.fadeOut = ComboData(m_fadeOutBox, 0);
    return values;
}

void CDlgVideoChioce::FillWorkingCopy(const Values& values)
{
    ProgramVideo* video = WorkingCopy();
    video->m_programType = PROGRAM_TYPE_MEDIA;
    video->m_hTiles = values.hTiles;
    video->m_vTiles = values.vTiles;
    video->m_startFrame = values.start;
    video->m_endFrame = values.end;
    video->m_startSpeed = values.startSpeed;
    video->m_endSpeed = values.endSpeed;
    video->m_filePath = m_path;
    video->m_fadeInTime = values.fadeIn;
    video->m_fadeOutTime = values.fadeOut;
    // The media kind is derived from the path on each fill, so it follows a newly chosen file.
    video->m_mediaKind = static_cast<int>(MediaKindOfPath(m_path));
}

void CDlgVideoChioce::ReadCrops()
{
    ProgramVideo* video = WorkingCopy();
    video->m_marginTop = CropValue(m_hWnd, IDC_VC_CROP_TOP);
    video->m_marginRight = CropValue(m_hWnd, IDC_VC_CROP_RIGHT);
    video->m_marginLeft = CropValue(m_hWnd, IDC_VC_CROP_LEFT);
    video->m_marginBottom = CropValue(m_hWnd, IDC_VC_CROP_BOTTOM);
}

void CDlgVideoChioce::ApplyControls()
{
    // For example, start 50 with end 10 previews frame 50 alone: 50 - 50 + 1 = 1 frame.
    Values values = ReadControls();
    // While editing, an end before the start plays the start frame alone.
    values.end = std::max(values.end, values.start);
    FillWorkingCopy(values);
    ReadCrops();
    // The preview gets both the file's frame count and the length of the chosen range.
    SetPreviewFrames(WorkingCopy()->m_orgFrames, values.end - values.start + 1);
}

void CDlgVideoChioce::Replay()
{
    ApplyControls();
    RestartPreview();
}

LRESULT CDlgVideoChioce::OnTileSelected(WPARAM wParam, LPARAM)
{
    const int index = static_cast<int>(wParam);
    // A negative index keeps the current file but still replays.
    if (index >= 0)
        ChooseMedia(index);
    Replay();
    return 0;
}

void CDlgVideoChioce::OnTilesChanged()
{
    // Ignored until the dialog is shown, like OnFrameEdited.
    if (IsWindowVisible())
        Replay();
}

void CDlgVideoChioce::OnFrameEdited()
{
    // The EN_CHANGE that SetDlgItemText sends during OnInitDialog arrives before the dialog is
    // shown and is ignored; OnInitDialog applies the controls once itself.
    if (IsWindowVisible())
        Replay();
}

void CDlgVideoChioce::OnListChanged()
{
    Replay();
}

void CDlgVideoChioce::OnCropSelected(UINT nID)
{
    // The box's own text follows the chosen entry only after this notice.
    HWND box = ::GetDlgItem(m_hWnd, static_cast<int>(nID));
    const LRESULT sel = ::SendMessageW(box, CB_GETCURSEL, 0, 0);
    if (sel >= 0) {
        wchar_t text[64] = L"";
        // The text is copied only when it fits the 64-character buffer; otherwise the box text
        // stays as it was.
        if (::SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) < 64) {
            ::SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
            ::SetWindowTextW(box, text);
        }
    }
    Replay();
}

void CDlgVideoChioce::OnCropTyped(UINT)
{
    Replay();
}

bool CDlgVideoChioce::RefuseFramesOutOfRange()
{
    // A clip whose frames could not be counted (0) is bounded by what a
    // program plays alone.
    const long long last = m_totalFrames > 0 ? m_totalFrames : kMaxFrameCount;
    CString text;
    GetDlgItemText(IDC_VC_START, text);
    long long start = 0;
    // The start must read as a whole number from 1 to last.
    if (!ParseWholeNumber(text, start) || start < 1 || start > last) {
        TellWholeNumberRange(IDC_VC_START, IDC_VC_LABEL_START, 1, last);
        return true;
    }
    GetDlgItemText(IDC_VC_END, text);
    long long end = 0;
    if (!ParseWholeNumber(text, end)) {
        TellWholeNumberRange(IDC_VC_END, IDC_VC_LABEL_END, start, last);
        return true;
    }
    // An end before the start passes here; OnOK's own check gives that case its message.
    if (end < start)
        return false;
    // For example, with start 100, room 500 and last 1000, most is 599: 500 frames starting at
    // frame 100.
    const long long most = std::min(last, start - 1 + ProgramRoom());
    if (end > most) {
        TellWholeNumberRange(IDC_VC_END, IDC_VC_LABEL_END, start, most);
        return true;
    }
    return false;
}

void CDlgVideoChioce::OnOK()
{
    if (RefuseFramesOutOfRange())
        return;
    // Read again without ApplyControls raising the end, so an end before the start reaches the
    // check below.
    const Values values = ReadControls();
    if (values.end < values.start) {
        CString text = LangText(L"SHOW", 4);
        AfxMessageBox(text.IsEmpty() ? CString(L"The end frame must not come before the start frame.") : text);
        return;
    }
    StopPreview();
    // The crop margins keep the values of the last change.
    FillWorkingCopy(values);
    HandOver();
    Finish(IDOK);
}

void CDlgVideoChioce::OnCancel()
{
    Finish(IDCANCEL);
}

void CDlgVideoChioce::OnClose()
{
    Finish(IDCANCEL);
}

void CDlgVideoChioce::Finish(int result)
{
    // A modal editor ends through EndDialog, so DoModal in RunVideoImportEditorModal returns the
    // result. A modeless one ends through EndAndNotify.
    if (IsModal())
        EndDialog(result);
    else
        EndAndNotify(result);
}

INT_PTR RunVideoImportEditorModal(CDornelDoc& doc, int mediaIndex, CWnd* owner)
{
    CDlgVideoChioce editor;
    editor.SetDocument(&doc);
    // Set before DoModal, so OnInitDialog passes this index to ChooseMedia unless an edited
    // program's lookup replaces it.
    editor.m_mediaIndex = mediaIndex;
    editor.m_pParentWnd = owner;
    return editor.DoModal();
}
