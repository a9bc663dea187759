// CEasyMovieDlg: building the sequence, preview and play on a timer, and the
// paced AVI export.
#include "EasyMovieDlg.h"
#include "GraysetArg.h"
#include "MakerLang.h"
#include "Quorra.h"
#include "QuorraResource.h"

#include "Mirelle.h"

#include <afxdlgs.h>

#include <algorithm>
#include <cstdlib>

namespace {
// Built-in texts, used when the language file gives none.
const wchar_t kTooFewColours[] = L"至少添加两种颜色";
// Shown both when the AVI file cannot be started and when a running export is aborted, under the
// HINT key kExportFailedKey.
const wchar_t kExportFailed[] = L"视频文件写入失败!";
const wchar_t kPreview[] = L"预览";
const wchar_t kStopPreview[] = L"停止预览";

// Each entry names a control, the language-file section and the key of its text; ApplyMakerLabels
// keeps a control's resource text when the key is missing. IDC_PREVIEW's key 108 is the one
// LabelPreviewButton uses for the idle state, so stopping a preview brings back the opening label.
const CtrlLabel kLabels[] = { { IDC_SEQUENCE_GROUP, L"ITEM_TITLE", 98 }, { IDC_MATERIAL_GROUP, L"ITEM_TITLE", 99 },
    { IDC_COLOUR_COUNT_LABEL, L"ITEM_TITLE", 100 }, { IDC_ADD, L"ITEM_TITLE", 101 }, { IDC_REMOVE, L"ITEM_TITLE", 102 },
    { IDC_CLEAR, L"ITEM_TITLE", 103 }, { IDC_GREY_TEST, L"ITEM_TITLE", 277 }, { IDC_OUTPUT_GROUP, L"ITEM_TITLE", 104 },
    { IDC_FRAME_RATE_LABEL, L"ITEM_TITLE", 105 }, { IDC_WIDTH_LABEL, L"ITEM_TITLE", 106 },
    { IDC_HEIGHT_LABEL, L"ITEM_TITLE", 107 }, { IDC_PREVIEW, L"ITEM_TITLE", 108 }, { IDC_EXPORT, L"ITEM_TITLE", 109 },
    { IDC_PLAY, L"ITEM_TITLE", 110 }, { IDC_PAUSE, L"ITEM_TITLE", 111 }, { IDC_STOP, L"ITEM_TITLE", 112 } };

// The message of an export that could not be written.
constexpr int kExportFailedKey = 71;

// The preview button names what a click does next; a language file without
// the text gives the built-in one.
void LabelPreviewButton(CWnd& dlg, bool previewing)
{
    // Key 113 while a preview runs, since the next click stops it; otherwise 108, the key kLabels
    // gives the button when the dialog opens.
    const CtrlLabel label[] = { { IDC_PREVIEW, L"ITEM_TITLE", previewing ? 113 : 108 } };
    const LPCWSTR builtIn = previewing ? kStopPreview : kPreview;
    // Unlike ApplyMakerLabels, this lookup falls back to the built-in text, so the button's label
    // still flips when the language file lacks the key.
    ApplyLabels(
        dlg, [builtIn](LPCTSTR section, int key) { return GetMakerLangTextOr(section, key, builtIn); }, label);
}
} // namespace

// The export worker thread posts WM_MOVIE_EXPORT_STEP, so every paint and AVI write is handled on
// the dialog's own thread.
BEGIN_MESSAGE_MAP(CEasyMovieDlg, CDialog)
ON_BN_CLICKED(IDC_ADD, AddColours)
ON_BN_CLICKED(IDC_REMOVE, RemoveColours)
ON_BN_CLICKED(IDC_CLEAR, ClearColours)
ON_BN_CLICKED(IDC_PREVIEW, TogglePreview)
ON_BN_CLICKED(IDC_EXPORT, ExportAvi)
ON_BN_CLICKED(IDC_GREY_TEST, OnGreyTest)
ON_BN_CLICKED(IDC_PLAY, OnPlay)
ON_BN_CLICKED(IDC_PAUSE, OnPause)
ON_BN_CLICKED(IDC_STOP, OnStop)
ON_WM_TIMER()
ON_MESSAGE(WM_MOVIE_EXPORT_STEP, OnExportStep)
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CEasyMovieDlg::CEasyMovieDlg(CWnd* pParent)
    : CDialog(IDD_EASY_MOVIE, pParent)
    , m_workerEvent(FALSE, FALSE)
{
}

// The export worker holds a pointer to this dialog, so it is stopped before the members go; then
// the export bitmap and DCs are released.
CEasyMovieDlg::~CEasyMovieDlg()
{
    StopExportWorker();
    FreeExportBuffer();
}

void CEasyMovieDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The ranges bound the arithmetic further on: 1 to 100 colours per add or remove, 1 to 60
    // frames a second (timer intervals from 1000 down to 16 ms), and 10 to 1024 pixels each way
    // for a frame.
    DDX_Text(pDX, IDC_COLOUR_COUNT, m_nColourCount);
    DDV_MinMaxInt(pDX, m_nColourCount, 1, 100);
    DDX_Text(pDX, IDC_FRAME_RATE, m_nFrameRate);
    DDV_MinMaxInt(pDX, m_nFrameRate, 1, 60);
    DDX_Text(pDX, IDC_WIDTH, m_nWidth);
    DDV_MinMaxInt(pDX, m_nWidth, 10, 1024);
    DDX_Text(pDX, IDC_HEIGHT, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, 10, 1024);
}

BOOL CEasyMovieDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Subclassed first, so that PaintStep can fill the preview control's client area through
    // m_previewArea.
    m_previewArea.SubclassDlgItem(IDC_PREVIEW_AREA, this);

    CRect rc;
    if (CWnd* pGroup = GetDlgItem(IDC_SEQUENCE_GROUP)) {
        pGroup->GetWindowRect(&rc);
        ScreenToClient(&rc);
    }
    // The colour view fills the sequence group box, inset 5 pixels at the sides and bottom and 15
    // at the top.
    rc.left += 5;
    rc.right -= 5;
    rc.bottom -= 5;
    rc.top += 15;
    m_pView = new quorra::CMyColorView; // deletes itself with its window
    // On failure m_pView stays null, and every use of the view below checks for null first.
    if (!m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, rc, this, 0xE900, nullptr)) {
        m_pView = nullptr;
    } else {
        m_pView->OnInitialUpdate();
    }
    // The fixed seed gives the same random colours after the built-in palette on every opening,
    // and the test reseeds with 255 to predict them. Every later std::rand call, the export's
    // progress colour included, moves along this one series.
    std::srand(255);
    // Reads the count back from the edit box that CDialog::OnInitDialog filled from
    // m_nColourCount, and adds that many colours.
    AddColours();
    LocalizeTexts();
    return TRUE;
}

void CEasyMovieDlg::LocalizeTexts()
{
    ApplyMakerLabels(*this, kLabels);
}

bool CEasyMovieDlg::ReadControls()
{
    // A value outside its range has been reported by the framework; the
    // handler stops rather than go on with it (a frame rate of 0 would
    // divide by zero).
    return UpdateData(TRUE) != FALSE;
}

// Positions continue from the current count, so AddedColour gets each new element's index: with 4
// elements and a count of 4, it is called with 4 to 7. The test shows positions up to 6 taking
// fixed palette colours and later ones drawing on std::rand; each new element lasts 25.
void CEasyMovieDlg::AddColours()
{
    if (m_pView == nullptr || !ReadControls())
        return;
    int n = m_pView->GetCount();
    for (int i = n; i < n + m_nColourCount; ++i)
        m_pView->AddElement(quorra::AddedColour(i, [] { return std::rand(); }), 25);
}

void CEasyMovieDlg::RemoveColours()
{
    if (m_pView == nullptr || !ReadControls())
        return;
    // A count larger than the sequence empties it; the test removes 10 of 8.
    m_pView->RemoveLast(m_nColourCount);
}

void CEasyMovieDlg::ClearColours()
{
    if (m_pView != nullptr)
        m_pView->RemoveAll();
}

void CEasyMovieDlg::TakeSequence()
{
    // Preview, play and export step through this copy, not the live view, and m_bHasSequence is
    // what lets NextStep run at all.
    m_sequence = m_pView != nullptr ? m_pView->GetSequence() : quorra::Sequence();
    m_bHasSequence = true;
}

void CEasyMovieDlg::ShowTooFewColours()
{
    // Section SHOW, key 5, or the built-in text when the language file has none.
    AfxMessageBox(GetMakerLangTextOr(L"SHOW", 5, kTooFewColours));
}

void CEasyMovieDlg::PostPlaybackState(int nState) const
{
    // ShowMaker hands in m_hMsgWnd. The state is posted rather than sent, so the host sees it only
    // after its queue is pumped. This file posts 2 on play, 3 on pause, and 4 on stop and close.
    if (m_hMsgWnd != nullptr)
        ::PostMessageW(m_hMsgWnd, WM_MOVIE_PLAYBACK_STATE, static_cast<WPARAM>(nState), 0);
}

void CEasyMovieDlg::StartTimer()
{
    // Timer 1 ticks every 1000 / frame rate whole milliseconds: 25 fps gives 40 ms, and 60 gives
    // 16 ms, about 62.5 ticks a second. The max keeps a zero rate from dividing.
    m_nTimer = SetTimer(1, static_cast<UINT>(1000 / std::max(1, m_nFrameRate)));
}

void CEasyMovieDlg::KillRunningTimer()
{
    // With no timer running, only the id is cleared, so callers need not check first.
    if (m_nTimer != 0)
        KillTimer(m_nTimer);
    m_nTimer = 0;
}

// Walks every direct child window, labels and the colour view included. It enables the listed ids
// and disables the rest; an empty list disables all of them, which ExportAvi uses.
void CEasyMovieDlg::EnableOnlyControls(std::initializer_list<int> ids)
{
    for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        int id = ::GetDlgCtrlID(child);
        bool keep = false;
        for (int k : ids)
            keep = keep || k == id;
        ::EnableWindow(child, keep ? TRUE : FALSE);
    }
}

void CEasyMovieDlg::EnableAllControls()
{
    // Re-enables every child, including any that a resource created disabled.
    for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        ::EnableWindow(child, TRUE);
}

// ReadControls comes first so that StartTimer uses the current frame rate; a bad value blocks both
// starting and stopping a preview.
void CEasyMovieDlg::TogglePreview()
{
    if (!ReadControls())
        return;
    if (m_pView == nullptr || m_pView->GetCount() < 2) {
        ShowTooFewColours();
        return;
    }
    // m_bPreviewing decides what the click does: when set, the timer stops and the controls come
    // back; when clear, a preview starts.
    if (m_bPreviewing) {
        KillRunningTimer();
        EnableAllControls();
        m_bPreviewing = 0;
        LabelPreviewButton(*this, false);
        return;
    }
    // Rewinding and a fresh snapshot start each preview at the first element. Only the preview
    // button stays enabled, so the sequence cannot change under it, and MAKER_PLAYING makes
    // PaintStep show colours rather than write frames.
    m_stepper.Reset();
    TakeSequence();
    EnableOnlyControls({ IDC_PREVIEW });
    m_nMode = MAKER_PLAYING;
    StartTimer();
    LabelPreviewButton(*this, true);
    m_bPreviewing = 1;
}

void CEasyMovieDlg::OnPlay()
{
    if (!ReadControls())
        return;
    if (m_pView == nullptr || m_pView->GetCount() < 2) {
        ShowTooFewColours();
        return;
    }
    KillRunningTimer();
    EnableAllControls();
    // After a pause the stepper keeps its place and play resumes there; otherwise play starts
    // again at the first element. The test plays two 2-tick elements, pauses after 3 ticks, and
    // sees the second colour on the next tick.
    if (!m_bPaused)
        m_stepper.Reset();
    TakeSequence();
    EnableOnlyControls({ IDC_PAUSE, IDC_STOP });
    StartTimer();
    m_bPaused = 0;
    m_nMode = MAKER_PLAYING;
    PostPlaybackState(2);
}

void CEasyMovieDlg::OnPause()
{
    // m_bPaused is set even when no timer runs, so the next Play resumes rather than restarts.
    // State 3 is posted, and the controls narrowed to Play and Stop, only when a running timer was
    // actually stopped.
    m_bPaused = 1;
    EnableAllControls();
    if (m_nTimer != 0) {
        KillRunningTimer();
        EnableOnlyControls({ IDC_PLAY, IDC_STOP });
        PostPlaybackState(3);
    }
    m_nMode = MAKER_PLAYING;
}

void CEasyMovieDlg::OnStop()
{
    // Clears the pause and rewinds, so the next Play starts at the first element. State 4 is
    // posted only from a non-idle mode, so a second Stop posts nothing.
    m_bPaused = 0;
    m_stepper.Reset();
    KillRunningTimer();
    if (m_nMode != MAKER_IDLE)
        PostPlaybackState(4);
    EnableAllControls();
    m_nMode = MAKER_IDLE;
}

void CEasyMovieDlg::OnGreyTest()
{
    GraysetArg dlg(this);
    // A cancelled grey dialog leaves the sequence as it was.
    if (dlg.DoModal() != IDOK || m_pView == nullptr)
        return;
    // The ramp replaces the whole sequence: 3 levels from black to white give greys of 0, 127 and
    // 255, each lasting the chosen duration.
    m_pView->RemoveAll();
    for (const quorra::SequenceElement& e :
        quorra::BuildRamp(dlg.m_startColor, dlg.m_endColor, dlg.m_nLevels, dlg.m_nDuration))
        m_pView->AddElement(e.color, e.duration);
}

void CEasyMovieDlg::OnTimer(UINT_PTR nIDEvent)
{
    // Each tick advances the sequence by one step, whatever its id.
    NextStep();
    CDialog::OnTimer(nIDEvent);
}

LRESULT CEasyMovieDlg::OnExportStep(WPARAM, LPARAM)
{
    // A step still queued when the export ended must not move the preview.
    if (m_nMode != MAKER_EXPORTING)
        return 0;
    // Writes this step's frame; PaintStep records a failed write in m_bWriteFailed.
    NextStep();
    // The export ends here instead of asking for another frame.
    if (m_bWriteFailed) {
        AbortExport();
        return 0;
    }
    // Wakes the worker for the next step only after this one is done, so at most one step waits in
    // the queue at a time and frames are written in order.
    m_workerEvent.SetEvent();
    return 0;
}

void CEasyMovieDlg::NextStep()
{
    // There is nothing to step until a preview, play or export has taken a snapshot.
    if (!m_bHasSequence)
        return;
    COLORREF colour = 0;
    // Next returns Painted with a colour to show, or Wrapped when the sequence has run through. A
    // tick that is not Painted draws nothing, which the preview test sees as blank ticks.
    quorra::CSequenceStepper::Step step = m_stepper.Next(m_sequence, colour);
    m_nIndex = m_stepper.Index();
    // During an export the first wrap ends it, so the file holds one pass.
    if (step == quorra::CSequenceStepper::Step::Painted)
        PaintStep(colour);
    else if (step == quorra::CSequenceStepper::Step::Wrapped && m_nMode == MAKER_EXPORTING)
        FinishExport();
}

void CEasyMovieDlg::PaintStep(COLORREF colour)
{
    // Playing: the colour fills the preview control and, when the host gave a DC, that DC's whole
    // clip box.
    if (m_nMode == MAKER_PLAYING) {
        if (m_previewArea.GetSafeHwnd() != nullptr) {
            CRect rc;
            m_previewArea.GetClientRect(&rc);
            CClientDC dc(&m_previewArea);
            dc.FillSolidRect(&rc, colour);
        }
        if (m_pColorOutDC != nullptr && m_pColorOutDC->GetSafeHdc() != nullptr) {
            CRect clip;
            m_pColorOutDC->GetClipBox(&clip);
            m_pColorOutDC->FillSolidRect(&clip, colour);
        }
    } else if (m_nMode == MAKER_EXPORTING) {
        // Exporting: the counter moves even without a bitmap, so the progress text counts steps,
        // not successful writes. The colour fills the whole bitmap as one frame.
        ++m_nFramesWritten;
        if (m_hExportBitmap != nullptr) {
            CRect clip;
            m_exportDC.GetClipBox(&clip);
            // GdiFlush makes the fill reach the DIB bits before the writer reads them through the
            // DC. A nonzero result marks the write as failed, which OnExportStep or FinishExport
            // acts on.
            m_exportDC.FillSolidRect(&clip, colour);
            ::GdiFlush();
            if (CreateAVIWriteFrameDC(m_exportDC.GetSafeHdc()) != 0)
                m_bWriteFailed = true;
        }
        if (m_previewArea.GetSafeHwnd() != nullptr) {
            CRect rc;
            m_previewArea.GetClientRect(&rc);
            CClientDC dc(&m_previewArea);
            // The preview area shows "written/total" on m_progressColour, which is chosen once per
            // export; after four frames of the test export it reads 4/15.
            dc.FillSolidRect(&rc, m_progressColour);
            CString text;
            text.Format(L"%d/%d", m_nFramesWritten, m_nTotalFrames);
            // A transparent background puts the text on the fill; the old mode is restored because
            // the DC belongs to the control.
            int oldBk = dc.SetBkMode(TRANSPARENT);
            ::DrawTextW(
                dc.GetSafeHdc(), text.GetString(), text.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            dc.SetBkMode(oldBk);
        }
    }
}

int CEasyMovieDlg::CountTotalFrames()
{
    // Uses the snapshot ExportAvi has just taken, and the live view only without one.
    quorra::Sequence sequence = m_bHasSequence ? m_sequence : (m_pView ? m_pView->GetSequence() : quorra::Sequence());
    if (sequence.size() > 1) {
        // Picks an index from 0 to size-2, so the last element is never chosen: with 3 elements it
        // is 0 or 1. With fewer than 2 elements the previous colour stays. The call also moves the
        // shared random series.
        int pick = std::rand() % static_cast<int>(sequence.size() - 1);
        m_progressColour = sequence[static_cast<size_t>(pick)].color;
    }
    // The test's sequence of 10 (fade), 5 and 8 (fade) frames counts 15.
    return quorra::CountTotalFrames(sequence);
}

bool CEasyMovieDlg::CreateExportBuffer()
{
    // Frees any earlier buffer, so a repeated export does not leak.
    FreeExportBuffer();
    // The dialog's DC is held until FreeExportBuffer releases it with the same window.
    m_hScreenDC = ::GetDC(GetSafeHwnd());
    if (m_hScreenDC == nullptr)
        return false;
    m_exportDC.Attach(::CreateCompatibleDC(m_hScreenDC));
    BITMAPINFO bi {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = m_nWidth;
    bi.bmiHeader.biHeight = m_nHeight; // bottom-up
    bi.bmiHeader.biPlanes = 1;
    // 32 bits per pixel, the same depth passed to CreateAVIInit.
    bi.bmiHeader.biBitCount = 32;
    m_hExportBitmap = ::CreateDIBSection(m_hScreenDC, &bi, DIB_RGB_COLORS, &m_pExportBits, nullptr, 0);
    if (m_exportDC.GetSafeHdc() == nullptr || m_hExportBitmap == nullptr) {
        FreeExportBuffer();
        return false;
    }
    // Keeps the old bitmap so that FreeExportBuffer can select it back before deleting the DC.
    m_hOldBitmap = ::SelectObject(m_exportDC.GetSafeHdc(), m_hExportBitmap);
    return true;
}

void CEasyMovieDlg::FreeExportBuffer()
{
    // The DIB is deselected before its DC is deleted, and only then deleted itself. Every handle
    // ends null, so a second call does nothing.
    if (m_exportDC.GetSafeHdc() != nullptr) {
        if (m_hOldBitmap != nullptr)
            ::SelectObject(m_exportDC.GetSafeHdc(), m_hOldBitmap);
        ::DeleteDC(m_exportDC.Detach());
    }
    if (m_hExportBitmap != nullptr)
        ::DeleteObject(m_hExportBitmap);
    if (m_hScreenDC != nullptr)
        ::ReleaseDC(GetSafeHwnd(), m_hScreenDC);
    m_hOldBitmap = nullptr;
    m_hExportBitmap = nullptr;
    m_hScreenDC = nullptr;
    m_pExportBits = nullptr;
}

void CEasyMovieDlg::ExportAvi()
{
    if (!ReadControls())
        return;
    if (m_pView == nullptr || m_pView->GetCount() < 2) {
        ShowTooFewColours();
        return;
    }
    // The snapshot is taken before the file dialog, so the export uses the sequence present at the
    // click.
    TakeSequence();
    CFileDialog dlg(
        FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"Video Files(*.AVI)|*.avi||", this);
    if (dlg.DoModal() != IDOK)
        return;
    m_strAviPath = dlg.GetPathName();
    m_bWriteFailed = false;
    // CreateAVIInit gets the path, size, 32 bits and frame rate, and a nonzero result is failure.
    // The buffer and path are dropped before the message.
    if (!CreateExportBuffer() || CreateAVIInit(m_strAviPath.GetString(), m_nWidth, m_nHeight, 32, m_nFrameRate) != 0) {
        FreeExportBuffer();
        m_strAviPath.Empty();
        AfxMessageBox(GetMakerLangTextOr(L"HINT", kExportFailedKey, kExportFailed), MB_ICONEXCLAMATION);
        return;
    }
    // Counters and stepper start from zero, so the export writes one pass from the first element.
    m_nFramesWritten = 0;
    m_nTotalFrames = CountTotalFrames();
    m_stepper.Reset();
    m_nIndex = 0;

    // Marked running before the worker starts, so that a stop that comes
    // before the worker's first instruction still waits for it.
    ::InterlockedExchange(&m_nWorkerExited, 0);
    ::InterlockedExchange(&m_nWorkerRunning, 1);
    // Primes the event: the worker waits before it posts, so without this the first step would
    // never come.
    m_workerEvent.SetEvent();
    HANDLE thread = ::CreateThread(nullptr, 0, &CEasyMovieDlg::WorkerEntry, this, 0, nullptr);
    // With no thread, the flags read as if the worker had already exited, so StopExportWorker's
    // wait ends at once.
    if (thread == nullptr) {
        ::InterlockedExchange(&m_nWorkerRunning, 0);
        ::InterlockedExchange(&m_nWorkerExited, 1);
    } else {
        ::CloseHandle(thread);
    }
    // Setting the mode after the thread starts is enough: the worker only posts messages, and
    // OnExportStep runs on this thread after ExportAvi returns, so it sees MAKER_EXPORTING.
    m_nMode = MAKER_EXPORTING;
    // Every child is disabled, Stop included, so the export ends only by finishing, failing or the
    // dialog being destroyed.
    EnableOnlyControls({});
}

// Adapts ExportWorkerThread to the signature CreateThread takes.
DWORD WINAPI CEasyMovieDlg::WorkerEntry(LPVOID pParam)
{
    return ExportWorkerThread(pParam);
}

UINT CEasyMovieDlg::ExportWorkerThread(LPVOID pParam)
{
    // The window and event handles are read once. After that the worker reaches the dialog only
    // through them and the two interlocked flags.
    auto* pDlg = static_cast<CEasyMovieDlg*>(pParam);
    HWND hWnd = pDlg->GetSafeHwnd();
    HANDLE event = pDlg->m_workerEvent.m_hObject;
    // CompareExchange with 0 and 0 is an atomic read. Each pass waits for OnExportStep's go-ahead
    // and rechecks the flag, because StopExportWorker wakes it through the same event. It then
    // sleeps 1 ms to pace the export and posts one step.
    while (::InterlockedCompareExchange(&pDlg->m_nWorkerRunning, 0, 0) != 0) {
        ::WaitForSingleObject(event, INFINITE);
        if (::InterlockedCompareExchange(&pDlg->m_nWorkerRunning, 0, 0) == 0)
            break;
        ::Sleep(1);
        ::PostMessageW(hWnd, WM_MOVIE_EXPORT_STEP, 0, 0);
    }
    ::InterlockedExchange(&pDlg->m_nWorkerRunning, 0);
    ::InterlockedExchange(&pDlg->m_nWorkerExited, 1);
    return 0;
}

// Spins until the worker reports its exit. Each pass clears the run flag and sets the event, so a
// worker blocked in its wait wakes and sees the flag; Sleep(0) yields. A step already posted is
// dropped by OnExportStep once the mode has left MAKER_EXPORTING. The AVI writer stays open, and
// callers close it with CreateAVIEnd.
void CEasyMovieDlg::StopExportWorker()
{
    while (::InterlockedCompareExchange(&m_nWorkerExited, 0, 0) == 0) {
        ::InterlockedExchange(&m_nWorkerRunning, 0);
        m_workerEvent.SetEvent();
        ::Sleep(0);
    }
    if (m_nMode == MAKER_EXPORTING)
        m_nMode = MAKER_PLAYING;
    m_nFramesWritten = 0;
    m_nTotalFrames = 0;
    m_stepper.Reset();
    m_nIndex = 0;
    FreeExportBuffer();
}

void CEasyMovieDlg::AbortExport()
{
    // Stops the worker first so no further step arrives. CreateAVIEnd's result is ignored, and the
    // partial file is deleted before the message.
    StopExportWorker();
    CreateAVIEnd();
    if (!m_strAviPath.IsEmpty())
        ::DeleteFileW(m_strAviPath.GetString());
    m_strAviPath.Empty();
    m_bWriteFailed = false;
    m_nMode = MAKER_PLAYING;
    EnableAllControls();
    AfxMessageBox(GetMakerLangTextOr(L"HINT", kExportFailedKey, kExportFailed), MB_ICONEXCLAMATION);
}

void CEasyMovieDlg::FinishExport()
{
    // The last frame's write and the end of the file must both have worked.
    if (m_bWriteFailed || CreateAVIEnd() != 0) {
        AbortExport();
        return;
    }
    // On success the path is listed for ShowMaker to pass on, and the folder opened: dir\a.avi
    // opens dir, and a path without a backslash is opened as it stands.
    StopExportWorker();
    EnableAllControls();
    m_exportedPaths.Add(m_strAviPath);
    int cut = m_strAviPath.ReverseFind(L'\\');
    CString folder = cut >= 0 ? m_strAviPath.Left(cut) : m_strAviPath;
    AfxShellOpen(folder, nullptr, nullptr, SW_SHOWNORMAL);
    m_strAviPath.Empty();
    m_nMode = MAKER_PLAYING;
}

void CEasyMovieDlg::OnClose()
{
    // Posts state 4 whatever the mode, unlike OnStop; the test's last 4 comes from here.
    PostPlaybackState(4);
    KillRunningTimer();
    CDialog::OnClose();
}

void CEasyMovieDlg::OnDestroy()
{
    KillRunningTimer();
    if (m_nMode == MAKER_EXPORTING) {
        // Closed in the middle of an export: the unfinished clip is closed
        // and removed rather than left open in the media library.
        StopExportWorker();
        CreateAVIEnd();
        if (!m_strAviPath.IsEmpty())
            ::DeleteFileW(m_strAviPath.GetString());
        m_strAviPath.Empty();
    }
    // The export DC came from this window, so it is released while the window still exists.
    FreeExportBuffer();
    // The view deletes itself with its window, so no handler may use this pointer afterwards.
    m_pView = nullptr;
    CDialog::OnDestroy();
}
