// Opening layouts in the running editor. A refused file - a grid too large,
// a lamp where no layout has one, more lamps than the computer can hold,
// memory that runs out - by File > Open, a recent file or the command line
// leaves the document, its path, its modified state and the view as they
// were, and says why in the user's language. Lamps outside the grid open
// with one notice and stay safe to draw, select, delete and save; the
// largest grid opens and paints at every zoom; the room for the first edits
// is set aside in idle time, not during the open.
#include "PannexTestUtil.h"

#include <utility>

#include "AppPaths.h"
#include "FormatCheck.h"
#include "LayoutFile.h"
#include "LayoutLangText.h"
#include "LayoutReadMessages.h"
#include "LayoutSelection.h"

using namespace pannextest;

namespace {

// Puts the readers' test hooks back when a test ends.
struct CReadHooks {
    ~CReadHooks()
    {
        SetMaxOpenLampsForTests(0);
        SetLayoutReadFailureForTests(-1);
    }
};

// The layout and its settings as the current format stores them.
std::vector<BYTE> LayoutBytes(const CLayoutData& model, const CLayoutProjectSettings& settings)
{
    static const BYTE kKey[kLayoutKeyBytes] = { 1, 2, 3, 4, 5 };
    std::vector<BYTE> bytes;
    EXPECT_EQ(BuildLayoutFileBytes(model, settings, kKey, bytes), LayoutWriteResult::Ok);
    return bytes;
}

// What a refused open must leave as it was.
struct EditorState {
    std::vector<BYTE> layout;
    CString path;
    bool modified = false;
    double zoom = 0;
    CPoint pan;
    int layoutWidth = 0;
    int layoutHeight = 0;
    bool operator==(const EditorState& o) const
    {
        return layout == o.layout && path == o.path && modified == o.modified && zoom == o.zoom && pan == o.pan
            && layoutWidth == o.layoutWidth && layoutHeight == o.layoutHeight;
    }
};

EditorState SessionStateOf(const CPannexSession& s)
{
    EditorState state;
    state.layout = LayoutBytes(s.Doc()->GetLayout(), s.View()->m_settings);
    state.path = s.Doc()->GetPathName();
    state.modified = s.Doc()->IsModified() != FALSE;
    state.zoom = s.View()->m_zoom;
    state.pan = s.View()->m_pan;
    state.layoutWidth = LayoutWidth;
    state.layoutHeight = LayoutHeight;
    return state;
}

} // namespace

TEST(PannexOpenLayout, ARefusedFileByTheMenuOrARecentFileLeavesTheEditorAsItWas)
{
    CFileKeeper other(GetConfigFolder() + L"other.ini");
    CReadHooks hooks;
    const CString wide = SaveLayout(L"open-wide.lpx", kMaxLayoutSide + 1, 8, { { 1, 1 } });
    const CString negative = SaveLayout(L"open-negative.lpx", 64, 8, { { 1, 1 }, { -3, 1 } });
    const CString threeLamps = SaveLayout(L"open-three.lpx", 64, 8, { { 1, 1 }, { 2, 1 }, { 3, 1 } });

    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    fwtest::PumpPending();
    AddLamp(*s.Doc(), *s.View(), 2, 2);
    s.Doc()->GetLayout().SetModified(true);
    s.Doc()->SetPathName(TempFile(L"open-before.lpx"), FALSE);
    s.View()->m_pan = CPoint(7, -3);
    const EditorState before = SessionStateOf(s);

    struct Row {
        const char* name;
        CString path;
        long long limit;
        int failAtPort;
        CString message;
    };
    const Row rows[] = {
        { "a grid wider than the largest", wide, 0, -1, LayoutReadFailureText(LayoutReadResult::SideTooLarge, {}) },
        { "a lamp on a negative cell", negative, 0, -1, LayoutReadFailureText(LayoutReadResult::BadLampCell, {}) },
        { "more lamps than the computer holds", threeLamps, 2, -1,
            LayoutReadFailureText(LayoutReadResult::TooLarge, { false, 3, 2 }) },
        { "memory running out", threeLamps, 0, 1, LayoutReadFailureText(LayoutReadResult::NoMemory, {}) },
    };
    for (bool recent : { false, true }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            SCOPED_TRACE(recent ? "recent file" : "File > Open");
            SetMaxOpenLampsForTests(row.limit);
            SetLayoutReadFailureForTests(row.failAtPort);
            if (recent) {
                s.app.AddToRecentFileList(row.path);
                host.ExpectMessageBox(IDNO, SaveQuestionOf(ID_FILE_MRU_FILE1));
                host.ExpectMessageBox(IDOK, row.message);
                s.app.OnOpenRecentFile(ID_FILE_MRU_FILE1);
            } else {
                host.ExpectFileOpen({ row.path });
                host.ExpectMessageBox(IDNO, SaveQuestionOf(ID_FILE_OPEN));
                host.ExpectMessageBox(IDOK, row.message);
                fwtest::SendCommand(*s.Frame(), ID_FILE_OPEN);
            }
            EXPECT_EQ(host.PendingCount(), 0u);
            EXPECT_TRUE(SessionStateOf(s) == before);
            EXPECT_EQ(s.Doc()->GetLayout().GetPort(0).GetCount(), 1);
        }
    }
    for (const CString& path : { wide, negative, threeLamps })
        ::DeleteFileW(path);
}

TEST(PannexOpenLayout, ARefusedFileOnTheCommandLineSaysWhyAndEndsTheStart)
{
    CFileKeeper other(GetConfigFolder() + L"other.ini");
    CReadHooks hooks;
    const CString path = SaveLayout(L"open-start.lpx", 64, 8, { { 1, 1 }, { 2, 1 }, { 3, 1 } });
    SetMaxOpenLampsForTests(2);
    CCallerWindow caller;
    // A plain path in the editor's own language, the caller's line in the
    // one it names (English).
    const std::pair<std::vector<CString>, int> lines[]
        = { { { path }, 2 }, { { L"CMD2-" + caller.Handle() + L"," + path + L",1" }, 1 } };
    for (const auto& [line, language] : lines) {
        fwtest::CScriptedUiHost host;
        SetLangTextLanguage(language);
        host.ExpectMessageBox(IDOK, LayoutReadFailureText(LayoutReadResult::TooLarge, { false, 3, 2 }));
        CPannexSession s(line);
        EXPECT_FALSE(s.started);
        EXPECT_EQ(host.PendingCount(), 0u);
    }
    ::DeleteFileW(path);
}

TEST(PannexOpenLayout, LampsOutsideTheGridOpenWithOneNoticeAndStaySafe)
{
    CFileKeeper other(GetConfigFolder() + L"other.ini");
    SetLangTextLanguage(1);
    // A 20 x 12 grid made smaller without scaling its lamps: some lie to
    // the right, below, and on the last cell of the largest grid.
    const std::vector<CPoint> cells
        = { { 0, 0 }, { 19, 11 }, { 25, 3 }, { 4, 4000 }, { kMaxLayoutSide - 1, kMaxLayoutSide - 1 } };
    const CString path = SaveLayout(L"open-offgrid.lpx", 20, 12, cells);

    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    fwtest::PumpPending();
    host.ExpectMessageBox(IDOK, LampsOffGridText());
    ASSERT_NE(s.app.OpenDocumentFile(path), nullptr);
    EXPECT_EQ(host.PendingCount(), 0u);
    EXPECT_FALSE(s.Doc()->IsModified());

    CPannexView& view = *s.View();
    CLayoutData& model = s.Doc()->GetLayout();
    ASSERT_EQ(model.GetPort(0).GetCount(), static_cast<int>(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_TRUE(model.GetPort(0).GetPoint(static_cast<int>(i)).IsAt(cells[i].x, cells[i].y)) << i;
    const std::vector<BYTE> opened = LayoutBytes(model, view.m_settings);

    // Drawn at the fit zoom and zoomed far in on the far lamps, with the
    // overlap markers and lamp numbers on; every client point has a cell.
    CCanvas canvas(320, 240);
    view.m_clientWidth = 320;
    view.m_clientHeight = 240;
    view.OnLampNumbers();
    view.DrawLayout(canvas.Dc());
    for (int step = 0; step < 200; ++step)
        view.ZoomAt(120, 300, 230);
    view.PanToPoint(CPoint(kMaxLayoutSide - 1, kMaxLayoutSide - 1), CPoint(160, 120), false);
    view.DrawLayout(canvas.Dc());
    for (int x = -40; x <= 360; x += 40)
        for (int y = -40; y <= 280; y += 40)
            view.PointFromClient(CPoint(x, y));

    // Selected all at once, the two lamps right of the grid deleted by a
    // rectangle and brought back; the selection drawn.
    EXPECT_EQ(SelectPointsInRect(CRect(0, 0, kMaxLayoutSide, kMaxLayoutSide), model), static_cast<int>(cells.size()));
    view.DrawLayout(canvas.Dc());
    model.ClearSelection();
    EXPECT_EQ(model.DeletePointsInRect(20, 0, kMaxLayoutSide, kMaxLayoutSide), 2);
    EXPECT_TRUE(model.UndoStep());
    EXPECT_EQ(LayoutBytes(model, view.m_settings), opened);

    // Saved as they are, they read back the same.
    const CString saved = TempFile(L"open-offgrid-saved.lpx");
    ASSERT_TRUE(s.Doc()->OnSaveDocument(saved));
    CLayoutData back;
    LayoutReadDetails details;
    ASSERT_EQ(ReadLayoutFile(nullptr, saved, back, &details), LayoutReadResult::Ok);
    EXPECT_TRUE(details.lampsOffGrid);
    EXPECT_EQ(LayoutBytes(back, view.m_settings), opened);
    EXPECT_EQ(host.PendingCount(), 0u);
    ::DeleteFileW(path);
    ::DeleteFileW(saved);
}

TEST(PannexOpenLayout, TheLargestGridOpensAndPaintsOneMoreIsRefused)
{
    CFileKeeper other(GetConfigFolder() + L"other.ini");
    SetLangTextLanguage(1);
    const CString largest = SaveLayout(
        L"open-largest.lpx", kMaxLayoutSide, kMaxLayoutSide, { { 0, 0 }, { kMaxLayoutSide - 1, kMaxLayoutSide - 1 } });
    const CString beyond = SaveLayout(
        L"open-beyond.lpx", kMaxLayoutSide + 1, kMaxLayoutSide + 1, { { 0, 0 }, { kMaxLayoutSide, kMaxLayoutSide } });

    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    fwtest::PumpPending();
    ASSERT_NE(s.app.OpenDocumentFile(largest), nullptr);
    EXPECT_EQ(LayoutWidth, kMaxLayoutSide);
    EXPECT_EQ(LayoutHeight, kMaxLayoutSide);
    CPannexView& view = *s.View();
    CCanvas canvas(320, 240);
    view.m_clientWidth = 320;
    view.m_clientHeight = 240;
    view.ResizeLayout(kMaxLayoutSide, kMaxLayoutSide);
    view.DrawLayout(canvas.Dc());
    for (int step = 0; step < 200; ++step)
        view.ZoomAt(120, 319, 239);
    view.PanToPoint(CPoint(kMaxLayoutSide - 1, kMaxLayoutSide - 1), CPoint(319, 239), false);
    view.DrawLayout(canvas.Dc());
    const CLPoint corner = view.PointFromClient(CPoint(319, 239));
    EXPECT_EQ(corner.x, kMaxLayoutSide - 1);
    EXPECT_EQ(corner.y, kMaxLayoutSide - 1);

    const std::vector<BYTE> before = LayoutBytes(s.Doc()->GetLayout(), view.m_settings);
    host.ExpectMessageBox(IDOK, LayoutReadFailureText(LayoutReadResult::SideTooLarge, {}));
    EXPECT_EQ(s.app.OpenDocumentFile(beyond), nullptr);
    EXPECT_EQ(host.PendingCount(), 0u);
    EXPECT_EQ(LayoutBytes(s.Doc()->GetLayout(), view.m_settings), before);
    EXPECT_EQ(LayoutWidth, kMaxLayoutSide);
    ::DeleteFileW(largest);
    ::DeleteFileW(beyond);
}

TEST(PannexOpenLayout, IdleTimeSetsAsideTheRoomForTheFirstEdits)
{
    CFileKeeper other(GetConfigFolder() + L"other.ini");
    std::vector<CPoint> cells;
    for (int x = 0; x < 300; ++x)
        cells.emplace_back(x, 1);
    const CString path = SaveLayout(L"open-reserve.lpx", 300, 8, cells);
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    fwtest::PumpPending();
    ASSERT_NE(s.app.OpenDocumentFile(path), nullptr);
    CLayoutData& model = s.Doc()->GetLayout();
    EXPECT_EQ(model.Spares().GetBytes(), 0u);
    EXPECT_TRUE(model.IsReservePending());
    int calls = 0;
    while (s.app.OnIdle(calls) && calls < 100)
        ++calls;
    EXPECT_LT(calls, 100);
    EXPECT_FALSE(model.IsReservePending());
    EXPECT_EQ(model.Spares().GetBytes(), 300 * (sizeof(CLPoint) + sizeof(int)));
    ::DeleteFileW(path);
}

TEST(PannexOpenLayout, ControllersOfMorePortsThanTheSuiteTakesAreSaidOnceAtOpen)
{
    // A layout an earlier build saved with 17 ports a controller opens,
    // and the user learns at once what that means and what to do; a
    // layout of 16 says nothing.
    CFileKeeper other(GetConfigFolder() + L"other.ini");
    for (int language : { 1, 2, 3, 4 }) {
        SetLangTextLanguage(language);
        const CString text = ControllersBeyondSuiteText();
        EXPECT_NE(text.Find(L"16"), -1) << language;
        EXPECT_EQ(text.Find(L"%"), -1) << language;
        EXPECT_FALSE(GetLangText(L"LAYOUT", 2787).IsEmpty()) << language;
    }
    SetLangTextLanguage(1);
    fwtest::CScriptedUiHost host;
    CPannexSession s({});
    ASSERT_TRUE(s.started);
    fwtest::PumpPending();
    for (const int ports : { 17, 16 }) {
        SCOPED_TRACE(ports);
        CLayoutData model;
        model.m_width = 20;
        model.m_height = 20;
        model.ResetPorts(ports * 2, 64, CString(L"RGB"), 0);
        CLPoint lamp(3, 3);
        lamp.m_normX = 3.5 / 20;
        lamp.m_normY = 3.5 / 20;
        model.GetPort(ports).InsertPoints(&lamp, 1);
        model.RebuildUsedPorts();
        CLayoutProjectSettings settings;
        settings.SetControllers(2, ports);
        settings.m_portsPerController = ports;
        const CString path = TempFile(ports > 16 ? L"open-17-ports.lpx" : L"open-16-ports.lpx");
        ASSERT_EQ(WriteLayoutFile(model, path, settings), LayoutWriteResult::Ok);
        if (ports > 16)
            host.ExpectMessageBox(IDOK, ControllersBeyondSuiteText());
        ASSERT_NE(s.app.OpenDocumentFile(path), nullptr);
        EXPECT_EQ(host.PendingCount(), 0u);
        EXPECT_EQ(host.Transcript().size(), 1u);
        EXPECT_EQ(s.Doc()->GetLayout().GetPort(ports).GetCount(), 1);
        EXPECT_FALSE(s.Doc()->IsModified());
        ::DeleteFileW(path);
    }
    SetLangTextLanguage(2);
}

TEST(PannexOpenLayout, EveryLanguageFileHoldsTheOpenTexts)
{
    for (int id : { 1, 2, 3, 4 }) {
        SetLangTextLanguage(id);
        EXPECT_TRUE(FormatConversionsAre(GetLangText(L"LAYOUT", 2781), "dd")) << id;
        EXPECT_TRUE(FormatConversionsAre(GetLangText(L"LAYOUT", 2782), "dd")) << id;
        EXPECT_TRUE(FormatConversionsAre(GetLangText(L"LAYOUT", 2783), "dd")) << id;
        EXPECT_TRUE(FormatConversionsAre(GetLangText(L"LAYOUT", 2784), "d")) << id;
        for (int key : { 2781, 2782, 2783, 2784, 2785, 2786 })
            EXPECT_FALSE(GetLangText(L"LAYOUT", key).IsEmpty()) << id << " " << key;
        // The limit is named in the message.
        EXPECT_NE(
            LayoutReadFailureText(LayoutReadResult::TooLarge, { false, 12345678, 10700000 }).Find(L"10700000"), -1)
            << id;
    }
    SetLangTextLanguage(2);
}
