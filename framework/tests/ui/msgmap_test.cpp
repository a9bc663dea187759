// Message maps and CWnd: parameter cracking, base-class chains, ranges,
// reflection, the exception barrier, timers and destroyed objects.
#include "fw_testing.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using fwtest::CScriptedUiHost;

namespace {
// The message number is registered at static initialisation and used as a message-map key, so
// every send in these tests must use this same registered value.
const UINT WM_TEST_REGISTERED = ::RegisterWindowMessage(L"FwUiTestRegistered");
constexpr UINT WM_TEST_CUSTOM = WM_APP + 10;
// The range is inclusive at both ends: of the IDs 99, 100, 105, 110 and 111, only 100, 105 and 110
// reach OnRange.
constexpr UINT ID_RANGE_FIRST = 100;
constexpr UINT ID_RANGE_LAST = 110;
constexpr UINT ID_THROW_STD = 200;
constexpr UINT ID_THROW_FW = 201;
// OnCustom increments this counter. Tests reset it to 0 and check that it stops growing once the
// object is gone.
int g_handlerCalls = 0;

class CBaseTestWnd : public CWnd {
public:
    std::vector<CString> m_log;

protected:
    // This handler is hidden by the derived class's own WM_SIZE entry, so "base size" never
    // appears in the expected logs.
    void OnSize(UINT, int, int) { m_log.emplace_back(L"base size"); }
    void OnTimer(UINT_PTR nIDEvent)
    {
        CString s;
        s.Format(L"timer %u", static_cast<unsigned>(nIDEvent));
        m_log.push_back(s);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTestWnd, CWnd)
ON_WM_SIZE()
ON_WM_TIMER()
END_MESSAGE_MAP()

class CTestWnd : public CBaseTestWnd {
public:
    // Without WS_VISIBLE the window stays hidden. Tests clear m_log after this call so that
    // anything logged during creation stays out of their expectations.
    BOOL CreateHidden()
    {
        return CreateEx(0, nullptr, L"msgmap test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr);
    }

protected:
    // SIZE_RESTORED is 0, so the size message sent with 120 by 45 logs "size 0 120 45".
    void OnSize(UINT nType, int cx, int cy)
    {
        CString s;
        s.Format(L"size %u %d %d", nType, cx, cy);
        m_log.push_back(s);
    }
    // MK_LBUTTON | MK_SHIFT gives flags 5. The x coordinate was packed as the word 65533 and must
    // come back sign-extended as -3.
    void OnLButtonDown(UINT nFlags, CPoint pt)
    {
        CString s;
        s.Format(L"lbutton %u %d %d", nFlags, pt.x, pt.y);
        m_log.push_back(s);
    }
    // zDelta is the signed high word of wParam, so 240 packed as a negative word logs -240. The
    // returned TRUE is what SendMessage hands back.
    BOOL OnMouseWheel(UINT, short zDelta, CPoint)
    {
        CString s;
        s.Format(L"wheel %d", zDelta);
        m_log.push_back(s);
        return TRUE;
    }
    // The repeat count is the low word of lParam (3 in the test), and VK_F5 logs as 116.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT)
    {
        CString s;
        s.Format(L"key %u %u", nChar, nRepCnt);
        m_log.push_back(s);
    }
    // The result is the sum of both parameters, for example 40 + 2 = 42 and 1 + 2 = 3.
    LRESULT OnCustom(WPARAM wParam, LPARAM lParam)
    {
        ++g_handlerCalls;
        return static_cast<LRESULT>(wParam) + lParam;
    }
    LRESULT OnRegistered(WPARAM, LPARAM) { return 77; }
    void OnRange(UINT nID)
    {
        CString s;
        s.Format(L"range %u", nID);
        m_log.push_back(s);
    }
    // Both throwing handlers are expected to be caught inside message dispatch and reported
    // through the UI host, one carrying the text "boom".
    void OnThrowStd() { throw std::runtime_error("boom"); }
    void OnThrowFramework() { AfxThrowNotSupportedException(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestWnd, CBaseTestWnd)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_TEST_CUSTOM, OnCustom)
ON_REGISTERED_MESSAGE(WM_TEST_REGISTERED, OnRegistered)
ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
ON_COMMAND(ID_THROW_STD, OnThrowStd)
ON_COMMAND(ID_THROW_FW, OnThrowFramework)
END_MESSAGE_MAP()

TEST(MessageMap, CracksParametersByHandlerSignature)
{
    CTestWnd wnd;
    ASSERT_TRUE(wnd.CreateHidden());
    wnd.m_log.clear();
    wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 45));
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(static_cast<WORD>(-3), 7));
    LRESULT wheel = wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), MAKELPARAM(10, 10));
    wnd.SendMessage(WM_KEYDOWN, VK_F5, MAKELPARAM(3, 0));
    EXPECT_EQ(wheel, TRUE);
    std::vector<CString> expected = { L"size 0 120 45", L"lbutton 5 -3 7", L"wheel -240", L"key 116 3" };
    EXPECT_EQ(wnd.m_log, expected);
    EXPECT_EQ(wnd.SendMessage(WM_TEST_CUSTOM, 40, 2), 42);
    EXPECT_EQ(wnd.SendMessage(WM_TEST_REGISTERED, 0, 0), 77);
}

TEST(MessageMap, BaseClassEntriesAreReachedThroughTheChain)
{
    CTestWnd wnd;
    ASSERT_TRUE(wnd.CreateHidden());
    wnd.m_log.clear();
    // WM_TIMER is only in the base class's map; WM_SIZE is overridden by the derived map.
    wnd.SendMessage(WM_TIMER, 9, 0);
    wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1, 2));
    std::vector<CString> expected = { L"timer 9", L"size 0 1 2" };
    EXPECT_EQ(wnd.m_log, expected);
}

TEST(MessageMap, CommandRangeCoversItsIdsOnly)
{
    CTestWnd wnd;
    ASSERT_TRUE(wnd.CreateHidden());
    wnd.m_log.clear();
    for (UINT id : { 99u, 100u, 105u, 110u, 111u })
        fwtest::SendCommand(wnd, id);
    std::vector<CString> expected = { L"range 100", L"range 105", L"range 110" };
    EXPECT_EQ(wnd.m_log, expected);
}

TEST(MessageMap, ExceptionsFromHandlersAreCaughtAndReported)
{
    // Two message boxes are scripted, both answered with IDOK, the first tied to "boom". The
    // transcript check then shows that each exception produced exactly one box.
    CScriptedUiHost host;
    host.ExpectMessageBox(IDOK, L"boom");
    host.ExpectMessageBox(IDOK);
    CTestWnd wnd;
    ASSERT_TRUE(wnd.CreateHidden());
    fwtest::SendCommand(wnd, ID_THROW_STD);
    fwtest::SendCommand(wnd, ID_THROW_FW);
    // The window keeps working afterwards.
    EXPECT_EQ(wnd.SendMessage(WM_TEST_CUSTOM, 1, 2), 3);
    EXPECT_EQ(host.Transcript().size(), 2u);
}

// A report that fails in turn (out of memory, no message box can be made)
// leaves the thread and its windows running all the same.
TEST(MessageMap, AFailingReportOfAHandlersExceptionStaysInside)
{
    // Every report attempt throws bad_alloc. m_asked reaching 2 shows that the second command was
    // still dispatched after the first report failed.
    struct CFailingHost : CScriptedUiHost {
        int m_asked = 0;
        int MessageBox(HWND, LPCTSTR, LPCTSTR, UINT) override
        {
            ++m_asked;
            throw std::bad_alloc();
        }
    } host;
    CTestWnd wnd;
    ASSERT_TRUE(wnd.CreateHidden());
    fwtest::SendCommand(wnd, ID_THROW_STD);
    fwtest::SendCommand(wnd, ID_THROW_FW);
    EXPECT_EQ(host.m_asked, 2);
    EXPECT_EQ(wnd.SendMessage(WM_TEST_CUSTOM, 1, 2), 3);
}

// Deleting the object destroys its window. A later send to the dead handle returns 0 and never
// reaches OnCustom.
TEST(MessageMap, MessagesToADestroyedObjectNeverReachIt)
{
    auto* pWnd = new CTestWnd;
    ASSERT_TRUE(pWnd->CreateHidden());
    HWND hWnd = pWnd->m_hWnd;
    g_handlerCalls = 0;
    EXPECT_EQ(::SendMessage(hWnd, WM_TEST_CUSTOM, 1, 1), 2);
    EXPECT_EQ(g_handlerCalls, 1);
    delete pWnd;
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(::SendMessage(hWnd, WM_TEST_CUSTOM, 1, 1), 0);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(g_handlerCalls, 1);
}

TEST(MessageMap, SubclassedWindowOutlivesItsObject)
{
    // A window made outside the framework, subclassed by an object that is
    // then destroyed: the window keeps its own procedure and never calls the
    // freed object.
    HWND hEdit = ::CreateWindowEx(
        0, L"EDIT", L"start", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, ::GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(hEdit, nullptr);
    // The edit control's own procedure is saved here and compared after delete, to show that
    // subclassing was undone.
    auto original = ::GetWindowLongPtr(hEdit, GWLP_WNDPROC);
    auto* pWnd = new CTestWnd;
    ASSERT_TRUE(pWnd->SubclassWindow(hEdit));
    g_handlerCalls = 0;
    EXPECT_EQ(::SendMessage(hEdit, WM_TEST_CUSTOM, 2, 3), 5);
    EXPECT_EQ(g_handlerCalls, 1);
    // Unhandled messages still reach the edit control's own procedure.
    ::SetWindowText(hEdit, L"through");
    CString text;
    pWnd->GetWindowText(text);
    EXPECT_EQ(text, L"through");
    delete pWnd;
    EXPECT_TRUE(::IsWindow(hEdit));
    EXPECT_EQ(::GetWindowLongPtr(hEdit, GWLP_WNDPROC), original);
    ::SendMessage(hEdit, WM_TEST_CUSTOM, 2, 3);
    EXPECT_EQ(g_handlerCalls, 1);
    ::SetWindowText(hEdit, L"after");
    wchar_t buf[32] = L"";
    ::GetWindowText(hEdit, buf, 32);
    EXPECT_STREQ(buf, L"after");
    ::DestroyWindow(hEdit);
}

// PostNcDestroy deletes the object. s_deleted counts destructor runs, so the test can show that
// exactly one deletion follows DestroyWindow.
class CSelfDeletingWnd : public CWnd {
public:
    static int s_deleted;
    ~CSelfDeletingWnd() override { ++s_deleted; }
    void PostNcDestroy() override { delete this; }
};
int CSelfDeletingWnd::s_deleted = 0;

TEST(MessageMap, ObjectDeletedAtNcDestroyIsUnboundFirst)
{
    auto* pWnd = new CSelfDeletingWnd;
    ASSERT_TRUE(pWnd->CreateEx(0, nullptr, L"self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND hWnd = pWnd->m_hWnd;
    CSelfDeletingWnd::s_deleted = 0;
    ::DestroyWindow(hWnd);
    EXPECT_EQ(CSelfDeletingWnd::s_deleted, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(::SendMessage(hWnd, WM_TEST_CUSTOM, 1, 1), 0);
}

// --- reflection ---------------------------------------------------------------

constexpr UINT IDC_REFLECTING = 300;
constexpr UINT IDC_PLAIN = 301;

// A BN_CLICKED reflected to this button runs its own handler, and the parent's handler for
// IDC_REFLECTING is expected never to run.
class CReflectingButton : public CButton {
public:
    int m_nOwnClicks = 0;

protected:
    void OnReflectedClick() { ++m_nOwnClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

class CParentWnd : public CWnd {
public:
    std::vector<UINT> m_clicks;

protected:
    void OnReflecting() { m_clicks.push_back(IDC_REFLECTING); }
    void OnPlain() { m_clicks.push_back(IDC_PLAIN); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
ON_BN_CLICKED(IDC_REFLECTING, OnReflecting)
ON_BN_CLICKED(IDC_PLAIN, OnPlain)
END_MESSAGE_MAP()

TEST(MessageMap, ControlHandlesReflectedNotificationBeforeItsParent)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    CReflectingButton reflecting;
    CButton plain;
    ASSERT_TRUE(reflecting.Create(L"A", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, IDC_REFLECTING));
    ASSERT_TRUE(plain.Create(L"B", WS_VISIBLE | BS_PUSHBUTTON, CRect(60, 0, 110, 20), &parent, IDC_PLAIN));
    fwtest::ClickButton(parent, IDC_REFLECTING);
    fwtest::ClickButton(parent, IDC_PLAIN);
    EXPECT_EQ(reflecting.m_nOwnClicks, 1);
    // Only the plain button's click reaches the parent map; the reflecting button consumed its
    // own.
    EXPECT_EQ(parent.m_clicks, std::vector<UINT> { IDC_PLAIN });
}

// --- timers -------------------------------------------------------------------

TEST(FakeClock, FiresTimersDeterministically)
{
    // The clock starts at 5000, and timers fire in order of their due times. Advancing 99 then 201
    // reaches 300: timer 5 fires at 100, 200 and 300, and timer 6 at 250. After KillTimer(5), 500
    // more gives timer 6 at 500 and 750 only.
    fwtest::CFakeClock clock(5000);
    EXPECT_EQ(AfxGetTickCount(), 5000u);
    CTestWnd wnd;
    ASSERT_TRUE(wnd.CreateHidden());
    wnd.m_log.clear();
    wnd.SetTimer(5, 100);
    wnd.SetTimer(6, 250);
    clock.Advance(99);
    EXPECT_TRUE(wnd.m_log.empty());
    clock.Advance(201);
    std::vector<CString> expected = { L"timer 5", L"timer 5", L"timer 6", L"timer 5" };
    EXPECT_EQ(wnd.m_log, expected);
    EXPECT_EQ(AfxGetTickCount(), 5300u);
    wnd.KillTimer(5);
    wnd.m_log.clear();
    clock.Advance(500);
    expected = { L"timer 6", L"timer 6" };
    EXPECT_EQ(wnd.m_log, expected);
    EXPECT_TRUE(clock.HasTimer(wnd.m_hWnd, 6));
    EXPECT_FALSE(clock.HasTimer(wnd.m_hWnd, 5));
}
} // namespace
