// The layout document: opening either format by its magic (a scrambled
// archive is read in memory and left unscrambled on disk), refusing bad
// files with the language message and no change, saving in the current
// format, and the WM_COPYDATA reply to the caller window after each save.
#include "ArchiveTestUtil.h"

#include <memory>

#include "FileScrambler.h"
#include "LayoutLangText.h"
#include "LayoutReadMessages.h"
#include "PannexDoc.h"
#include "PannexSession.h"
#include "fw_testing.h"

using namespace archivetest;

namespace {

// The layout view as the document sees it, without a window.
class CTestDocView : public CView, public ILayoutDocView {
public:
    // Draws nothing, because the tests never paint and only the document-facing members below
    // matter.
    void OnDraw(CDC*) override { }
    // Hands the document this view's own settings, so a successful open writes the loaded settings
    // here and the tests compare m_view.m_settings in their snapshots.
    CLayoutProjectSettings& GetLayoutSettings() override { return m_settings; }
    // Counts each resize and keeps the size asked for. Refused opens check that m_resizes stays 0,
    // which shows that a failed read never touched the view.
    void ResizeLayout(int width, int height) override
    {
        ++m_resizes;
        LayoutWidth = width;
        LayoutHeight = height;
    }
    // ExpectSourceLoaded requires exactly one call per successful open, and the refused-open tests
    // require none.
    void OnLayoutLoaded() override { ++m_loadedCalls; }

    CLayoutProjectSettings m_settings;
    int m_resizes = 0;
    int m_loadedCalls = 0;
};

// The scripted host, also keeping each message box's caption.
class CCaptionHost : public fwtest::CScriptedUiHost {
public:
    // Records the caption before forwarding. The base host then matches the text against what
    // ExpectMessageBox queued. A null caption is stored as an empty string, so the tests can
    // always compare m_captions.back().
    int MessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override
    {
        m_captions.push_back(lpszCaption != nullptr ? lpszCaption : L"");
        return CScriptedUiHost::MessageBox(hWndOwner, lpszText, lpszCaption, nType);
    }
    std::vector<CString> m_captions;
};

// One WM_COPYDATA as the caller window got it.
struct CReceivedRecord {
    WPARAM wParam = 0;
    ULONG_PTR data = 0;
    DWORD size = 0;
    // A copy rather than the pointer, since WM_COPYDATA data is only valid while the receiver
    // handles the message.
    std::vector<BYTE> bytes;
};

// Global because a window procedure has no object to write into. Each CReceiverWindow constructor
// empties it, so a test sees only the records of its own saves.
std::vector<CReceivedRecord> g_received;

// Returns TRUE for WM_COPYDATA so the sender sees it as handled. Every other message goes to the
// default procedure.
LRESULT CALLBACK ReceiverProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        CReceivedRecord received;
        received.wParam = wParam;
        received.data = record->dwData;
        received.size = record->cbData;
        const BYTE* data = static_cast<const BYTE*>(record->lpData);
        received.bytes.assign(data, data + record->cbData);
        g_received.push_back(received);
        return TRUE;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

// A message-only window standing in for the calling program's window.
class CReceiverWindow {
public:
    // The class is registered once per process through the static lambda, because registering the
    // same class name again would fail. HWND_MESSAGE gives a message-only window that can receive
    // SendMessage without being shown.
    CReceiverWindow()
    {
        static const ATOM atom = [] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = &ReceiverProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"LayoutArchiveTestCaller";
            return ::RegisterClassW(&wc);
        }();
        EXPECT_NE(atom, 0);
        m_hWnd = ::CreateWindowExW(0, L"LayoutArchiveTestCaller", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
            ::GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(m_hWnd, nullptr);
        // Cleared after the window exists so records from an earlier test cannot leak in.
        g_received.clear();
    }
    ~CReceiverWindow() { ::DestroyWindow(m_hWnd); }
    HWND Get() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
};

// The record a save must send: {0, (length + 1) x 2, the path and its zero}.
std::vector<BYTE> PathRecord(const CString& path)
{
    std::vector<BYTE> bytes;
    // Runs one step past the last character so the loop also writes the zero.
    for (int i = 0; i <= path.GetLength(); ++i) {
        const wchar_t ch = i < path.GetLength() ? path[i] : L'\0';
        bytes.push_back(static_cast<BYTE>(ch & 0xFF));
        bytes.push_back(static_cast<BYTE>(ch >> 8));
    }
    return bytes;
}

// The message text the failed-save test expects when the target file cannot be opened.
CString NotOpenedText()
{
    return GetLangText(L"LAYOUT", 168);
}

class PannexDocTest : public ::testing::Test {
protected:
    // The caller window and the startup flag are process-wide, so each test starts with them
    // cleared. m_bAutoDelete is FALSE because MFC would otherwise delete the document when its
    // last view is removed, while m_doc also owns it.
    void SetUp() override
    {
        SetCallerWindow(nullptr);
        SetStartupFilePending(false);
        m_doc = std::make_unique<CPannexDoc>();
        m_doc->m_bAutoDelete = FALSE;
        m_doc->AddView(&m_view);
        BuildRichLayout(m_doc->GetLayout(), m_view.m_settings);
        // Marked modified so the refused-open tests can show that a failed open leaves the flag
        // set.
        m_doc->GetLayout().SetModified(true);

        // A different layout for the files to hold.
        m_source.m_width = 20;
        m_source.m_height = 12;
        m_source.ResetPorts(3, 16, CString(L"RGB"), 0);
        for (int i = 0; i < 5; ++i) {
            CLPoint lamp(i * 3, 11 - i);
            lamp.m_normX = (lamp.x + 0.5) / 20;
            lamp.m_normY = (lamp.y + 0.5) / 12;
            m_source.GetPort(i % 3).InsertPoints(&lamp, 1);
        }
        m_source.RebuildUsedPorts();
        // The controller model "source" lets ExpectSourceLoaded tell the loaded settings from the
        // rich layout's settings.
        m_sourceSettings.SetControllers(1, 3);
        m_sourceSettings.m_controllerModel = L"source";
    }

    // The view is removed before the document goes, so the document never holds a pointer to the
    // member view. The globals are reset so they do not carry into the next test.
    void TearDown() override
    {
        m_doc->RemoveView(&m_view);
        m_doc.reset();
        SetCallerWindow(nullptr);
        SetStartupFilePending(false);
    }

    // A successful open must replace everything: grid size, per-port lamp counts and cells, and
    // the settings. It must also call OnLayoutLoaded exactly once and leave the document
    // unmodified.
    void ExpectSourceLoaded()
    {
        const CLayoutData& layout = m_doc->GetLayout();
        EXPECT_EQ(layout.m_width, 20);
        EXPECT_EQ(layout.m_height, 12);
        ASSERT_EQ(layout.GetPortCount(), 3);
        for (int p = 0; p < 3; ++p) {
            ASSERT_EQ(layout.GetPort(p).GetCount(), m_source.GetPort(p).GetCount()) << p;
            for (int i = 0; i < layout.GetPort(p).GetCount(); ++i)
                EXPECT_TRUE(layout.GetPort(p).GetPoint(i).SameCell(m_source.GetPort(p).GetPoint(i)));
        }
        EXPECT_TRUE(m_view.m_settings.m_controllerModel == L"source");
        EXPECT_EQ(m_view.m_loadedCalls, 1);
        EXPECT_FALSE(m_doc->IsModified());
    }

    // Declared first, so it is built before, and destroyed after, every other member.
    CEditorValuesGuard m_guard;
    CCaptionHost m_host;
    CTestDocView m_view;
    // Declared after m_view, so the document is destroyed before the view it was attached to.
    std::unique_ptr<CPannexDoc> m_doc;
    CLayoutData m_source;
    CLayoutProjectSettings m_sourceSettings;
};

// The current format is opened in place. Its bytes on disk are compared before and after, and no
// message box may appear.
TEST_F(PannexDocTest, OpensTheCurrentFormatAndLeavesTheFileAsItWas)
{
    CTempPath path(L"current");
    static const BYTE kKey[kLayoutKeyBytes] = { 1, 2, 3, 4, 5 };
    ASSERT_EQ(WriteLayoutFile(m_source, path.Path(), m_sourceSettings, kKey), LayoutWriteResult::Ok);
    const std::vector<BYTE> onDisk = FileBytes(path.Path());

    EXPECT_TRUE(m_doc->OnOpenDocument(path.Path()));
    ExpectSourceLoaded();
    // The settings record exactly one load.
    EXPECT_EQ(m_view.m_settings.m_loaded, 1);
    EXPECT_EQ(FileBytes(path.Path()), onDisk);
    EXPECT_TRUE(m_host.Transcript().empty());
}

// The archive is scrambled on disk, and the ASSERT_NE proves scrambling really changed the bytes.
// After the open, the file holds the plain archive again, byte for byte.
TEST_F(PannexDocTest, OpensAScrambledArchiveAndLeavesItUnscrambled)
{
    CTempPath path(L"scrambled");
    const std::vector<BYTE> archive = WriteArchive(m_source, m_sourceSettings);
    ASSERT_TRUE(WriteFileBytes(path.Path(), archive));
    ASSERT_EQ(ScrambleFileInPlace(path.Path()), 1);
    ASSERT_NE(FileBytes(path.Path()), archive);

    EXPECT_TRUE(m_doc->OnOpenDocument(path.Path()));
    ExpectSourceLoaded();
    EXPECT_EQ(FileBytes(path.Path()), archive);
}

TEST_F(PannexDocTest, OpensAPlainArchiveWithoutTouchingIt)
{
    CTempPath path(L"plain");
    const std::vector<BYTE> archive = WriteArchive(m_source, m_sourceSettings);
    ASSERT_TRUE(WriteFileBytes(path.Path(), archive));

    EXPECT_TRUE(m_doc->OnOpenDocument(path.Path()));
    ExpectSourceLoaded();
    EXPECT_EQ(FileBytes(path.Path()), archive);
}

// Each bad file must fail with the message for its reason and change nothing, whether it is empty,
// cut short in either format, scrambled, or not a layout at all.
TEST_F(PannexDocTest, BadFilesFailWithTheLanguageMessageAndChangeNothing)
{
    const std::vector<BYTE> archive = WriteArchive(m_source, m_sourceSettings);
    std::vector<BYTE> current;
    static const BYTE kKey[kLayoutKeyBytes] = { 7, 7, 7, 7, 7 };
    ASSERT_EQ(BuildLayoutFileBytes(m_source, m_sourceSettings, kKey, current), LayoutWriteResult::Ok);

    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        bool scramble;
        LayoutReadResult why; // as the user is told
    };
    // The same bytes are reported NotLayout when plain but Corrupt when scrambled, as the cases
    // below expect.
    const std::vector<BYTE> garbage(1000, 0x5A);
    const char text[] = "Stage lamps, row 1\r\n";
    // The cut points are 200 bytes into the archive header, 3 bytes short of its end, 420 bytes
    // before scrambling, and 60 bytes of the current format.
    const Case cases[] = {
        { "empty file", {}, false, LayoutReadResult::Corrupt },
        { "short header", std::vector<BYTE>(archive.begin(), archive.begin() + 200), false, LayoutReadResult::Corrupt },
        { "archive cut in its body", std::vector<BYTE>(archive.begin(), archive.end() - 3), false,
            LayoutReadResult::Corrupt },
        { "scrambled archive cut in its body", std::vector<BYTE>(archive.begin(), archive.begin() + 420), true,
            LayoutReadResult::Corrupt },
        { "scrambled garbage", garbage, true, LayoutReadResult::Corrupt },
        { "current format cut short", std::vector<BYTE>(current.begin(), current.begin() + 60), false,
            LayoutReadResult::Corrupt },
        { "garbage", garbage, false, LayoutReadResult::NotLayout },
        { "a text file", std::vector<BYTE>(text, text + sizeof(text) - 1), false, LayoutReadResult::NotLayout },
    };
    // Taken once before all cases. Every case must leave both the layout with its settings and the
    // global lamp type list exactly as they were.
    const std::vector<BYTE> before = Snapshot(m_doc->GetLayout(), m_view.m_settings);
    const INT_PTR lampTypes = LampTypeList.GetSize();
    for (const Case& c : cases) {
        CTempPath path(L"bad");
        ASSERT_TRUE(WriteFileBytes(path.Path(), c.bytes));
        if (c.scramble) {
            ASSERT_EQ(ScrambleFileInPlace(path.Path()), 1);
        }
        const std::vector<BYTE> onDisk = FileBytes(path.Path());

        // The expected text is built from the path and the reason with empty details. PendingCount
        // 0 then proves the box was shown exactly once.
        m_host.ExpectMessageBox(IDOK, LayoutOpenFailureText(path.Path(), c.why, {}));
        EXPECT_FALSE(m_doc->OnOpenDocument(path.Path())) << c.what;
        EXPECT_EQ(m_host.PendingCount(), 0u) << c.what;
        // Checked before back(), which would be undefined on an empty vector.
        ASSERT_FALSE(m_host.m_captions.empty());
        EXPECT_TRUE(m_host.m_captions.back() == L"Solvane") << c.what;
        EXPECT_EQ(Snapshot(m_doc->GetLayout(), m_view.m_settings), before) << c.what;
        EXPECT_EQ(LampTypeList.GetSize(), lampTypes) << c.what;
        EXPECT_TRUE(m_doc->IsModified()) << c.what;
        EXPECT_EQ(m_view.m_loadedCalls, 0) << c.what;
        EXPECT_EQ(m_view.m_resizes, 0) << c.what;
        // Even a scrambled bad file is left scrambled, so a refused open never writes to the file.
        EXPECT_EQ(FileBytes(path.Path()), onDisk) << c.what << ": the file stays as it was found";
    }

    // The temp path is never written, so the open meets a missing file and must report NotFound.
    CTempPath missing(L"missing");
    m_host.ExpectMessageBox(IDOK, LayoutOpenFailureText(missing.Path(), LayoutReadResult::NotFound, {}));
    EXPECT_FALSE(m_doc->OnOpenDocument(missing.Path()));
    EXPECT_EQ(Snapshot(m_doc->GetLayout(), m_view.m_settings), before);
}

// Off-grid lamps must produce one notice, keep their cells without enlarging the 20 x 12 grid, and
// survive a save. The case table runs this for the current format, a plain archive and a scrambled
// archive.
TEST_F(PannexDocTest, AFileWithLampsOffItsGridOpensWithOneNoticeAndSavesThemAsTheyAre)
{
    // The source's last lamp one column past its 20-cell grid, another far
    // below it: where a grid made smaller without scaling leaves lamps.
    CLPoint off(20, 3);
    // 20.5 / 20 = 1.025, a normalised position past the right edge, consistent with the lamp's
    // column.
    off.m_normX = 20.5 / 20;
    off.m_normY = 3.5 / 12;
    m_source.GetPort(2).InsertPoints(&off, 1);
    CLPoint below(4, 200);
    below.m_normX = 4.5 / 20;
    below.m_normY = 200.5 / 12;
    m_source.GetPort(0).InsertPoints(&below, 1);
    // An ordinary layout: the save writes the kind the open left alone.
    m_doc->GetLayout().m_templateKind = 0;
    std::vector<BYTE> current;
    static const BYTE kKey[kLayoutKeyBytes] = { 3, 1, 4, 1, 5 };
    ASSERT_EQ(BuildLayoutFileBytes(m_source, m_sourceSettings, kKey, current), LayoutWriteResult::Ok);
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        bool scramble;
    };
    const Case cases[] = {
        { "current format", current, false },
        { "archive", WriteArchive(m_source, m_sourceSettings), false },
        { "scrambled archive", WriteArchive(m_source, m_sourceSettings), true },
    };
    for (const Case& c : cases) {
        CTempPath path(L"offgrid");
        ASSERT_TRUE(WriteFileBytes(path.Path(), c.bytes));
        if (c.scramble) {
            ASSERT_EQ(ScrambleFileInPlace(path.Path()), 1);
        }
        // Reset because each open in the loop adds one call.
        m_view.m_loadedCalls = 0;
        m_host.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 2786));
        EXPECT_TRUE(m_doc->OnOpenDocument(path.Path())) << c.what;
        EXPECT_EQ(m_host.PendingCount(), 0u) << c.what;
        EXPECT_EQ(m_view.m_loadedCalls, 1) << c.what;
        EXPECT_FALSE(m_doc->IsModified()) << c.what;
        const CLayoutData& layout = m_doc->GetLayout();
        EXPECT_EQ(layout.m_width, 20) << c.what;
        EXPECT_EQ(layout.m_height, 12) << c.what;
        // Each added lamp is the last point of its port, so the last point must still sit at the
        // cell it was given.
        EXPECT_TRUE(layout.GetPort(2).GetPoint(layout.GetPort(2).GetCount() - 1).IsAt(20, 3)) << c.what;
        EXPECT_TRUE(layout.GetPort(0).GetPoint(layout.GetPort(0).GetCount() - 1).IsAt(4, 200)) << c.what;

        // Saved as they are, the lamps read back where they were.
        CTempPath saved(L"offgrid-saved");
        // The saved file, read back with lampsOffGrid set, must give the same snapshot as the
        // opened document.
        const std::vector<BYTE> opened = Snapshot(layout, m_view.m_settings);
        ASSERT_TRUE(m_doc->OnSaveDocument(saved.Path())) << c.what;
        CReaderView again;
        CLayoutData back;
        LayoutReadDetails details;
        ASSERT_EQ(ReadLayoutFile(&again, saved.Path(), back, &details), LayoutReadResult::Ok) << c.what;
        EXPECT_TRUE(details.lampsOffGrid) << c.what;
        EXPECT_EQ(Snapshot(back, again.m_settings), opened) << c.what;
    }
    EXPECT_EQ(m_host.PendingCount(), 0u);
}

// A well-formed file whose content breaks a limit (grid side, negative lamp cell, lamp count, or
// memory) must be refused in both formats with its own message. The document, the lamp types and
// the view must stay untouched.
TEST_F(PannexDocTest, EveryRefusedReadNamesItsReasonAndChangesNothing)
{
    // Owns the read hooks that the loop sets per case, so they are undone when the test ends.
    CReadHooksGuard hooks;
    auto currentBytes = [](const CLayoutData& model, const CLayoutProjectSettings& settings) {
        static const BYTE kKey[kLayoutKeyBytes] = { 2, 7, 1, 8, 2 };
        std::vector<BYTE> bytes;
        EXPECT_EQ(BuildLayoutFileBytes(model, settings, kKey, bytes), LayoutWriteResult::Ok);
        return bytes;
    };
    CLayoutData wide;
    // One more than the largest side the read accepts.
    wide.m_width = kMaxLayoutSide + 1;
    wide.m_height = 12;
    wide.ResetPorts(3, 16, CString(L"RGB"), 0);
    CLayoutData badCell;
    badCell.m_width = 20;
    badCell.m_height = 12;
    badCell.ResetPorts(3, 16, CString(L"RGB"), 0);
    // A cell left of the grid, which the reader refuses with BadLampCell.
    CLPoint negative(-1, 2);
    badCell.GetPort(1).InsertPoints(&negative, 1);
    badCell.RebuildUsedPorts();

    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        long long limit; // lamps the process holds; 0: its own limit
        // The port at which the read hook makes an allocation fail; -1 means no failure.
        int failAtPort;
        CString message;
    };
    CString tooMany;
    tooMany.Format(L"%d", 4);
    const Case cases[] = {
        { "current format, grid too wide", currentBytes(wide, m_sourceSettings), 0, -1,
            LayoutReadFailureText(LayoutReadResult::SideTooLarge, {}) },
        { "archive, grid too wide", WriteArchive(wide, m_sourceSettings), 0, -1,
            LayoutReadFailureText(LayoutReadResult::SideTooLarge, {}) },
        { "current format, negative cell", currentBytes(badCell, m_sourceSettings), 0, -1,
            LayoutReadFailureText(LayoutReadResult::BadLampCell, {}) },
        { "archive, negative cell", WriteArchive(badCell, m_sourceSettings), 0, -1,
            LayoutReadFailureText(LayoutReadResult::BadLampCell, {}) },
        { "current format, more lamps than the limit", currentBytes(m_source, m_sourceSettings), 4, -1,
            LayoutReadFailureText(LayoutReadResult::TooLarge, { false, 5, 4 }) },
        { "archive, more lamps than the limit", WriteArchive(m_source, m_sourceSettings), 4, -1,
            LayoutReadFailureText(LayoutReadResult::TooLarge, { false, 5, 4 }) },
        { "current format, memory runs out", currentBytes(m_source, m_sourceSettings), 0, 2,
            LayoutReadFailureText(LayoutReadResult::NoMemory, {}) },
        { "archive, memory runs out", WriteArchive(m_source, m_sourceSettings), 0, 1,
            LayoutReadFailureText(LayoutReadResult::NoMemory, {}) },
    };
    const std::vector<BYTE> before = Snapshot(m_doc->GetLayout(), m_view.m_settings);
    const INT_PTR lampTypes = LampTypeList.GetSize();
    for (const Case& c : cases) {
        // Set for every case, so a limit or failure from one case never reaches the next.
        SetMaxOpenLampsForTests(c.limit);
        SetLayoutReadFailureForTests(c.failAtPort);
        CTempPath path(L"refused");
        ASSERT_TRUE(WriteFileBytes(path.Path(), c.bytes));
        m_host.ExpectMessageBox(IDOK, c.message);
        EXPECT_FALSE(m_doc->OnOpenDocument(path.Path())) << c.what;
        EXPECT_EQ(m_host.PendingCount(), 0u) << c.what;
        EXPECT_EQ(Snapshot(m_doc->GetLayout(), m_view.m_settings), before) << c.what;
        EXPECT_EQ(LampTypeList.GetSize(), lampTypes) << c.what;
        EXPECT_TRUE(m_doc->IsModified()) << c.what;
        EXPECT_EQ(m_view.m_loadedCalls, 0) << c.what;
        EXPECT_EQ(m_view.m_resizes, 0) << c.what;
    }
    // Each message says what it is about in the user's language.
    EXPECT_NE(LayoutReadFailureText(LayoutReadResult::TooLarge, { false, 5, 4 }).Find(L"4"), -1);
    EXPECT_NE(LayoutReadFailureText(LayoutReadResult::SideTooLarge, {}).Find(L"65535"), -1);
}

TEST_F(PannexDocTest, AFileLargerThanTheLimitsLayoutIsRefusedBeforeItIsRead)
{
    // The reader must refuse a file by its size alone, before reading its bytes. The size is one
    // byte more than the largest file MaxLayoutFileBytesFor allows for a one-lamp limit, and the
    // test covers both formats.
    CReadHooksGuard hooks;
    // One lamp allowed: the largest file of a one-lamp layout is its every
    // port, table and text at their largest, plus the lamp record.
    SetMaxOpenLampsForTests(1);
    for (bool archive : { false, true }) {
        CTempPath path(L"huge");
        std::vector<BYTE> bytes = archive ? WriteArchive(m_source, m_sourceSettings) : std::vector<BYTE>();
        if (!archive) {
            static const BYTE kKey[kLayoutKeyBytes] = { 1, 1, 1, 1, 1 };
            ASSERT_EQ(BuildLayoutFileBytes(m_source, m_sourceSettings, kKey, bytes), LayoutWriteResult::Ok);
        }
        // Zero padding up to the limit plus one byte, so only the size can decide.
        bytes.resize(static_cast<size_t>(MaxLayoutFileBytesFor(1, archive)) + 1, 0);
        ASSERT_TRUE(WriteFileBytes(path.Path(), bytes));
        std::vector<BYTE> read;
        LayoutReadDetails details;
        EXPECT_EQ(ReadLayoutFileBytes(path.Path(), read, &details), LayoutReadResult::TooLarge) << archive;
        // Nothing was read and no lamps were counted, yet the details still carry the limit of 1
        // for the message.
        EXPECT_TRUE(read.empty()) << archive;
        EXPECT_EQ(details.lamps, 0) << archive;
        EXPECT_EQ(details.lampLimit, 1) << archive;

        const std::vector<BYTE> before = Snapshot(m_doc->GetLayout(), m_view.m_settings);
        m_host.ExpectMessageBox(IDOK, LayoutReadFailureText(LayoutReadResult::TooLarge, details));
        EXPECT_FALSE(m_doc->OnOpenDocument(path.Path())) << archive;
        EXPECT_EQ(m_host.PendingCount(), 0u) << archive;
        EXPECT_EQ(Snapshot(m_doc->GetLayout(), m_view.m_settings), before) << archive;
    }
}

// Three ports of 300 lamps each give 900 lamps in all.
TEST_F(PannexDocTest, TheOpenSetsNoRoomAsideForEditsLaterStepsDo)
{
    // Three ports of 300 lamps (room that small buffers would not keep).
    CLayoutData source;
    source.m_width = 300;
    source.m_height = 3;
    source.ResetPorts(3, 300, CString(L"RGB"), 0);
    for (int p = 0; p < 3; ++p)
        for (int x = 0; x < 300; ++x) {
            CLPoint lamp(x, p);
            source.GetPort(p).InsertPoints(&lamp, 1);
        }
    source.RebuildUsedPorts();
    CTempPath path(L"reserve");
    static const BYTE kKey[kLayoutKeyBytes] = { 1, 2, 3, 4, 5 };
    ASSERT_EQ(WriteLayoutFile(source, path.Path(), m_sourceSettings, kKey), LayoutWriteResult::Ok);
    ASSERT_TRUE(m_doc->OnOpenDocument(path.Path()));
    CLayoutData& layout = m_doc->GetLayout();
    // The open sets no spare room aside at all and only marks the reservation as pending.
    EXPECT_EQ(layout.Spares().GetBytes(), 0u);
    EXPECT_TRUE(layout.IsReservePending());
    // A step of one lamp sets aside one port's room at a time.
    int steps = 0;
    // The loop stops at 100 steps in case the steps never report completion. Two steps return
    // true, and the third completes the work and returns false.
    while (layout.ReserveForEditsStep(1) && steps < 100)
        ++steps;
    EXPECT_EQ(steps, 2); // the first two steps leave a port for the next
    EXPECT_FALSE(layout.IsReservePending());
    // The finished reserve is one lamp record and one int for each of the 900 lamps.
    EXPECT_EQ(layout.Spares().GetBytes(), 900 * (sizeof(CLPoint) + sizeof(int)));
}

// With a startup file pending, the open returns true without reading the path, which does not
// exist. The layout stays as it was and no message is shown.
TEST_F(PannexDocTest, StartupFileSkipsTheFrameworkOpen)
{
    CTempPath missing(L"startup");
    const std::vector<BYTE> before = Snapshot(m_doc->GetLayout(), m_view.m_settings);
    SetStartupFilePending(true);
    EXPECT_TRUE(m_doc->OnOpenDocument(missing.Path()));
    EXPECT_EQ(Snapshot(m_doc->GetLayout(), m_view.m_settings), before);
    EXPECT_TRUE(m_host.Transcript().empty());
}

TEST_F(PannexDocTest, OpenWithoutALayoutViewFails)
{
    CTempPath path(L"noview");
    ASSERT_TRUE(WriteFileBytes(path.Path(), WriteArchive(m_source, m_sourceSettings)));
    m_doc->RemoveView(&m_view);
    EXPECT_FALSE(m_doc->OnOpenDocument(path.Path()));
    // The rich layout's 6 ports are still there, so the read changed nothing.
    EXPECT_EQ(m_doc->GetLayout().GetPortCount(), 6);
    // Re-added so TearDown has a view to remove.
    m_doc->AddView(&m_view);
}

// Every successful save sends the caller one WM_COPYDATA with wParam 0, dwData 0, and the path in
// UTF-16 with its zero. For example, a 10-character path gives 22 bytes.
TEST_F(PannexDocTest, EverySaveSendsTheSavedPathToTheCaller)
{
    CReceiverWindow caller;
    SetCallerWindow(caller.Get());
    CTempPath first(L"save1");
    CTempPath second(L"save2");

    EXPECT_TRUE(m_doc->OnSaveDocument(first.Path()));
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_TRUE(m_doc->GetSavedPath() == first.Path());
    // GetPathName is compared without regard to case, while GetSavedPath must match exactly.
    EXPECT_TRUE(m_doc->GetPathName().CompareNoCase(first.Path()) == 0);
    // The save writes the current format, which is recognised by its magic.
    EXPECT_TRUE(FileHasLayoutMagic(first.Path()));
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].wParam, 0u);
    EXPECT_EQ(g_received[0].data, 0u);
    EXPECT_EQ(g_received[0].size, static_cast<DWORD>((first.Path().GetLength() + 1) * 2));
    EXPECT_EQ(g_received[0].bytes, PathRecord(first.Path()));

    // A save under a new name makes that the document's path.
    m_doc->SetModifiedFlag(TRUE);
    EXPECT_TRUE(m_doc->OnSaveDocument(second.Path()));
    EXPECT_TRUE(m_doc->GetSavedPath() == second.Path());
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[1].bytes, PathRecord(second.Path()));

    // The saved file holds the layout.
    CLayoutData loaded;
    CReaderView view;
    ASSERT_EQ(ReadLayoutFile(&view, second.Path(), loaded), LayoutReadResult::Ok);
    EXPECT_EQ(loaded.GetPortCount(), 6);
    // The file read back has the rich layout's 6 ports, with 40 lamps in port 5.
    EXPECT_EQ(loaded.GetPort(5).GetCount(), 40);
    EXPECT_TRUE(m_host.Transcript().empty());
}

// The receiver window exists but was never set as the caller window, so a save sends nothing and
// still leaves the document unmodified.
TEST_F(PannexDocTest, SaveWithoutACallerSendsNothing)
{
    CReceiverWindow caller;
    CTempPath path(L"nocaller");
    EXPECT_TRUE(m_doc->OnSaveDocument(path.Path()));
    EXPECT_TRUE(g_received.empty());
    EXPECT_FALSE(m_doc->IsModified());
}

// A failed save keeps the document modified, records no saved path and sends nothing. The first
// case is a target inside a folder that does not exist.
TEST_F(PannexDocTest, FailedSaveKeepsTheModifiedStateAndSendsNothing)
{
    CReceiverWindow caller;
    SetCallerWindow(caller.Get());
    const CString path = TempFolder() + L"layoutarchive_no_such_folder\\layout.lpx";

    m_host.ExpectMessageBox(IDOK, NotOpenedText());
    EXPECT_FALSE(m_doc->OnSaveDocument(path));
    EXPECT_EQ(m_host.PendingCount(), 0u);
    ASSERT_FALSE(m_host.m_captions.empty());
    EXPECT_TRUE(m_host.m_captions.back() == L"Solvane");
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_TRUE(m_doc->GetSavedPath().IsEmpty());
    EXPECT_TRUE(g_received.empty());

    // A layout the current format cannot hold (the controllers do not add up
    // to the ports) is not written either.
    CTempPath target(L"unwritable");
    const std::vector<BYTE> old = { 'o', 'l', 'd' };
    ASSERT_TRUE(WriteFileBytes(target.Path(), old));
    // An extra controller makes the controllers disagree with the ports, so the layout does not
    // fit the current format.
    m_view.m_settings.m_controllers.Add(4);
    // The message says that the format cannot hold it, not that the file
    // could not be written.
    m_host.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 901));
    EXPECT_FALSE(m_doc->OnSaveDocument(target.Path()));
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_TRUE(g_received.empty());
    // The old three bytes survive, so the write is refused before the file is opened for writing.
    EXPECT_EQ(FileBytes(target.Path()), old);
}

// Serialize writes nothing to a storing archive, because the document does its own file reading
// and writing. ar.Close flushes the archive's buffer, so the empty check covers everything
// Serialize might have written.
TEST_F(PannexDocTest, TheDocumentNeverStoresThroughAnArchive)
{
    CByteBufferFile file;
    CArchive ar(&file, CArchive::store);
    m_doc->Serialize(ar);
    ar.Close();
    EXPECT_TRUE(file.Bytes().empty());
}

// The document can be created through its runtime class, and the modified flag reaches the layout.
// m_bAutoDelete is FALSE so the document is not deleted behind the unique_ptr that owns it.
TEST_F(PannexDocTest, IsCreatedThroughItsRuntimeClass)
{
    std::unique_ptr<CObject> object(RUNTIME_CLASS(CPannexDoc)->CreateObject());
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CDocument)));
    auto* doc = static_cast<CPannexDoc*>(object.get());
    doc->m_bAutoDelete = FALSE;
    doc->SetModifiedFlag(TRUE);
    EXPECT_TRUE(doc->GetLayout().IsModified());
    doc->SetModifiedFlag(FALSE);
    EXPECT_FALSE(doc->IsModified());
}

} // namespace
