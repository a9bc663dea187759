// The length of a video, asked off the user-interface thread.
#include "video_length_wait.h"

#include "media_editors_resource.h"
#include "media_probe.h"

#include <afxcmn.h>
#include <process.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

// A clip counted within this time shows no window (an already counted or
// short clip would only flash one).
constexpr DWORD kQuietMs = 400;
constexpr UINT WM_LENGTH_FOUND = WM_APP + 1;
constexpr UINT WM_LENGTH_WAIT_SHOWN = WM_APP + 2;
constexpr int kNoHandle = -1;
// How often the window shows how far the count has got.
constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressEveryMs = 250;
constexpr int kBarRange = 1000; // thousandths of the file

std::function<void(CDialog&)>& WaitHook()
{
    static std::function<void(CDialog&)> hook;
    return hook;
}

// Why a clip is refused: it cannot be played whole in this program.
enum class LengthFailure { None, TooLarge, Failed };

// One count, shared by the caller and its thread.
class CLengthJob {
public:
    explicit CLengthJob(const CString& path)
        : m_path(path)
        , m_done(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~CLengthJob()
    {
        if (m_thread != nullptr)
            ::CloseHandle(m_thread);
        if (m_done != nullptr)
            ::CloseHandle(m_done);
    }
    CLengthJob(const CLengthJob&) = delete;
    CLengthJob& operator=(const CLengthJob&) = delete;

    static bool Start(const std::shared_ptr<CLengthJob>& job)
    {
        if (job->m_done == nullptr)
            return false;
        auto* held = new std::shared_ptr<CLengthJob>(job);
        unsigned id = 0;
        job->m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CLengthJob::Run, held, 0, &id));
        if (job->m_thread == nullptr) {
            delete held;
            return false;
        }
        return true;
    }

    bool WaitDone(DWORD milliseconds) const { return ::WaitForSingleObject(m_done, milliseconds) == WAIT_OBJECT_0; }
    // Waits until the thread has left (it does nothing long once done or
    // cancelled).
    void Join() const
    {
        if (m_thread != nullptr)
            ::WaitForSingleObject(m_thread, INFINITE);
    }

    // The window to tell when the count is done (null: none); true when it
    // is done already.
    bool Notify(HWND window)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_notify = window;
        return m_finished;
    }

    // Stops the count: the handle being counted is closed here, which ends
    // the library's count on the thread.
    void Cancel()
    {
        int handle = kNoHandle;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_cancelled = true;
            std::swap(handle, m_handle);
        }
        if (handle != kNoHandle)
            GetMediaDecoders().FFmpegFileClose(handle);
    }

    // How far the count has got: nothing while the file is being opened,
    // the last seen while it is being closed, the whole file once done.
    void Progress(int& pictures, int& thousandths)
    {
        // Under the lock: the handle is still this count's own.
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_finished && m_failure == LengthFailure::None && !m_cancelled) {
            m_seenPictures = m_frames;
            m_seenThousandths = kBarRange;
        } else if (m_handle != kNoHandle) {
            int counted = 0;
            int read = 0;
            if (GetMediaDecoders().FFmpegFileGetCountProgress(m_handle, counted, read)) {
                m_seenPictures = std::max(m_seenPictures, counted);
                m_seenThousandths = std::max(m_seenThousandths, read);
            }
        }
        pictures = m_seenPictures;
        thousandths = m_seenThousandths;
    }

    bool Cancelled()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_cancelled;
    }
    int Frames()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_frames;
    }
    LengthFailure Failure()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_failure;
    }

private:
    static unsigned __stdcall Run(void* param)
    {
        std::unique_ptr<std::shared_ptr<CLengthJob>> held(static_cast<std::shared_ptr<CLengthJob>*>(param));
        CLengthJob& job = **held;
        // Nothing may leave the thread (it would end the program): a count
        // that fails (memory a huge clip's pictures cannot get) refuses the
        // clip.
        try {
            job.Count();
        } catch (CException* e) {
            e->Delete();
            job.Fail();
        } catch (...) {
            job.Fail();
        }
        return 0;
    }

    void Fail()
    {
        int handle = kNoHandle;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            std::swap(handle, m_handle);
        }
        // The clip's memory goes at once (the library's calls catch what
        // fails inside them).
        if (handle != kNoHandle)
            GetMediaDecoders().FFmpegFileClose(handle);
        std::lock_guard<std::mutex> lock(m_lock);
        m_failure = LengthFailure::Failed;
        m_frames = 0;
        Finish();
    }

    void Finish()
    {
        m_finished = true;
        ::SetEvent(m_done);
        if (m_notify != nullptr)
            ::PostMessageW(m_notify, WM_LENGTH_FOUND, 0, 0);
    }

    void Count()
    {
        CMediaDecoders& decoders = GetMediaDecoders();
        // The library draws into its target only when asked for a picture,
        // which nobody does here.
        HDC dc = ::CreateCompatibleDC(nullptr);
        int frames = 0;
        const int handle = Cancelled() ? kNoHandle : decoders.FFmpegFileOpen(m_path, dc, 0, 0, 256, 256, 0, 0, 0, 0);
        if (handle == kVideoPictureTooLarge) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_failure = LengthFailure::TooLarge;
        }
        if (handle >= 0) {
            bool counting = false;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                counting = !m_cancelled;
                if (counting)
                    m_handle = handle;
            }
            if (counting)
                frames = decoders.FFmpegFileGetFrames(handle);
            bool closeHere = !counting;
            {
                // Closed by Cancel when it took the handle.
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_handle == handle) {
                    m_handle = kNoHandle;
                    closeHere = true;
                }
            }
            if (closeHere)
                decoders.FFmpegFileClose(handle);
        }
        if (dc != nullptr)
            ::DeleteDC(dc);
        std::lock_guard<std::mutex> lock(m_lock);
        m_frames = std::max(frames, 0);
        Finish();
    }

    const CString m_path;
    HANDLE m_done;
    HANDLE m_thread = nullptr;
    std::mutex m_lock;
    int m_handle = kNoHandle; // being counted (m_lock)
    bool m_cancelled = false;
    bool m_finished = false;
    int m_frames = 0;
    LengthFailure m_failure = LengthFailure::None;
    int m_seenPictures = 0; // the progress shown last
    int m_seenThousandths = 0;
    HWND m_notify = nullptr;
};

class CDlgVideoLength : public CDialog {
public:
    CDlgVideoLength(CWnd* owner, std::shared_ptr<CLengthJob> job, const LabelTextSource& text)
        : CDialog(IDD_VIDEO_LENGTH_WAIT, owner)
        , m_job(std::move(job))
        , m_text(text)
    {
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        const CtrlLabel labels[] = {
            { 0, L"ITEM_TITLE", 295 },
            { IDC_VL_TEXT, L"ITEM_TITLE", 296 },
            { IDCANCEL, L"ITEM_TITLE", 34 },
        };
        ApplyLabels(*this, m_text, labels);
        ::SendDlgItemMessageW(m_hWnd, IDC_VL_PROGRESS, PBM_SETRANGE32, 0, kBarRange);
        ShowProgress();
        SetTimer(kProgressTimer, kProgressEveryMs, nullptr);
        if (m_job->Notify(m_hWnd))
            PostMessage(WM_LENGTH_FOUND);
        if (WaitHook())
            PostMessage(WM_LENGTH_WAIT_SHOWN);
        return TRUE;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Past the framework's dialog driver (see SetVideoLengthWaitHook).
        if (message == WM_INITDIALOG)
            return OnInitDialog();
        return CDialog::WindowProc(message, wParam, lParam);
    }

    // Enter does not end the wait.
    void OnOK() override { }

    void OnCancel() override
    {
        // The window stays until the thread has let the file go.
        if (CWnd* button = GetDlgItem(IDCANCEL))
            button->EnableWindow(FALSE);
        m_job->Cancel();
        if (m_job->WaitDone(0))
            EndDialog(IDCANCEL);
    }

    void OnTimer(UINT_PTR id)
    {
        if (id == kProgressTimer)
            ShowProgress();
        else
            CDialog::OnTimer(id);
    }

    // The pictures counted and the share of the file read so far; nothing
    // counted yet while the file is being opened.
    void ShowProgress()
    {
        int pictures = 0;
        int thousandths = 0;
        m_job->Progress(pictures, thousandths);
        CString format = m_text ? m_text(L"ITEM_TITLE", 297) : CString();
        if (format.IsEmpty())
            format = L"%d frames counted, %d%% of the file read";
        CString text;
        text.Format(format, pictures, thousandths / 10);
        CString shown;
        GetDlgItemText(IDC_VL_COUNTED, shown);
        if (shown != text)
            SetDlgItemText(IDC_VL_COUNTED, text);
        ::SendDlgItemMessageW(m_hWnd, IDC_VL_PROGRESS, PBM_SETPOS, std::clamp(thousandths, 0, kBarRange), 0);
    }

    LRESULT OnWaitShown(WPARAM, LPARAM)
    {
        if (const auto hook = WaitHook())
            hook(*this);
        return 0;
    }

    LRESULT OnLengthFound(WPARAM, LPARAM)
    {
        ShowProgress();
        EndDialog(m_job->Cancelled() ? IDCANCEL : IDOK);
        return 0;
    }

    void OnDestroy()
    {
        KillTimer(kProgressTimer);
        m_job->Notify(nullptr);
        CDialog::OnDestroy();
    }

    DECLARE_MESSAGE_MAP()

private:
    std::shared_ptr<CLengthJob> m_job;
    LabelTextSource m_text;
};

BEGIN_MESSAGE_MAP(CDlgVideoLength, CDialog)
ON_MESSAGE(WM_LENGTH_FOUND, OnLengthFound)
ON_MESSAGE(WM_LENGTH_WAIT_SHOWN, OnWaitShown)
ON_WM_DESTROY()
ON_WM_TIMER()
END_MESSAGE_MAP()

// The lengths this program has counted, by path, each with the size and time
// of last change its file had: the same clip again (a second program of it,
// the browser's tile chosen again) is answered at once, with no thread, no
// open and no window, however slowly the machine opens a clip. A file
// changed since is counted anew. Only the user-interface thread asks.
class CCountedLengths {
public:
    bool Find(const CString& path, int& frames) const
    {
        const auto known = m_counted.find(Key(path));
        FileStamp stamp;
        if (known == m_counted.end() || !StampOf(path, stamp) || !(stamp == known->second.stamp))
            return false;
        frames = known->second.frames;
        return true;
    }

    void Keep(const CString& path, int frames)
    {
        FileStamp stamp;
        if (frames <= 0 || !StampOf(path, stamp))
            return;
        // A bound that no user's session comes near; past it the oldest
        // knowledge is simply counted again.
        if (m_counted.size() >= kMostKept)
            m_counted.clear();
        m_counted[Key(path)] = { stamp, frames };
    }

private:
    static constexpr size_t kMostKept = 1024;

    struct FileStamp {
        ULONGLONG size = 0;
        ULONGLONG written = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Counted {
        FileStamp stamp;
        int frames = 0;
    };

    // Paths name the same file whatever their case.
    static CString Key(const CString& path)
    {
        CString key = path;
        key.MakeLower();
        return key;
    }

    static bool StampOf(const CString& path, FileStamp& stamp)
    {
        WIN32_FILE_ATTRIBUTE_DATA data {};
        if (!::GetFileAttributesExW(path, GetFileExInfoStandard, &data))
            return false;
        stamp.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        stamp.written
            = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
        return true;
    }

    std::map<CString, Counted> m_counted;
};

CCountedLengths& CountedLengths()
{
    static CCountedLengths counted;
    return counted;
}

} // namespace

bool AskVideoFrameCount(CWnd* owner, const CString& path, const LabelTextSource& text, int& frames)
{
    if (CountedLengths().Find(path, frames))
        return true;
    auto job = std::make_shared<CLengthJob>(path);
    if (!CLengthJob::Start(job)) {
        frames = std::max(GetVideoFrameCount(nullptr, path), 0);
        return true;
    }
    if (!job->WaitDone(kQuietMs)) {
        CDlgVideoLength wait(owner, job, text);
        if (wait.DoModal() == -1)
            job->Cancel();
    }
    job->Join();
    if (job->Cancelled())
        return false;
    if (const LengthFailure failure = job->Failure(); failure != LengthFailure::None) {
        CString message;
        if (text)
            message = failure == LengthFailure::TooLarge ? text(L"HINT", 63) : text(L"HINT", 18);
        if (message.IsEmpty()) {
            message = failure == LengthFailure::TooLarge
                ? L"The pictures of this video are too large to play. A video can be at most 16384 pixels wide or "
                  L"high, and at most 8192 x 4320 pixels."
                : L"This video file cannot be opened.";
        }
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    frames = job->Frames();
    CountedLengths().Keep(path, frames);
    return true;
}

void SetVideoLengthWaitHook(std::function<void(CDialog&)> hook)
{
    WaitHook() = std::move(hook);
}
