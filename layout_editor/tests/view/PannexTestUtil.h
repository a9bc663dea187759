// Shared helpers of the layout editor application tests: a window standing
// in for the calling program, which records every WM_COPYDATA it gets, and
// an in-process run of the application object.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "LayoutFile.h"
#include "LayoutLangText.h"
#include "MainFrm.h"
#include "PannexApp.h"
#include "PannexDoc.h"
#include "PannexResource.h"
#include "PannexView.h"
#include "fw_bars.h"
#include "fw_dialog_driver.h"
#include "fw_testing.h"

namespace pannextest {

// The text a WM_COPYDATA carried, with its record fields.
struct Reply {
    WPARAM wParam = 0;
    ULONG_PTR data = 0;
    DWORD size = 0;
    std::vector<BYTE> bytes;
};

inline std::vector<Reply>& Replies()
{
    static std::vector<Reply> replies;
    return replies;
}

inline LRESULT CALLBACK CallerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        Reply reply;
        reply.wParam = wParam;
        reply.data = record->dwData;
        reply.size = record->cbData;
        const BYTE* bytes = static_cast<const BYTE*>(record->lpData);
        reply.bytes.assign(bytes, bytes + record->cbData);
        Replies().push_back(reply);
        return TRUE;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

// A message-only window of the "calling program".
class CCallerWindow {
public:
    CCallerWindow()
    {
        static const ATOM atom = [] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = &CallerProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"PannexTestCaller";
            return ::RegisterClassW(&wc);
        }();
        EXPECT_NE(atom, 0);
        m_hWnd = ::CreateWindowExW(
            0, L"PannexTestCaller", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        Replies().clear();
    }
    ~CCallerWindow() { ::DestroyWindow(m_hWnd); }
    HWND Get() const { return m_hWnd; }
    CString Handle() const
    {
        CString s;
        s.Format(L"%d", static_cast<int>(reinterpret_cast<INT_PTR>(m_hWnd)));
        return s;
    }

private:
    HWND m_hWnd = nullptr;
};

// The record bytes of a text: UTF-16 with its terminating zero.
inline std::vector<BYTE> TextRecord(const CString& text)
{
    std::vector<BYTE> bytes;
    for (int i = 0; i <= text.GetLength(); ++i) {
        const wchar_t ch = i < text.GetLength() ? text[i] : L'\0';
        bytes.push_back(static_cast<BYTE>(ch & 0xFF));
        bytes.push_back(static_cast<BYTE>(ch >> 8));
    }
    return bytes;
}

// Where the galleries save their pictures: the folder named by
// PANNEX_GALLERY, empty when it is not set.
inline CString GalleryFolder()
{
    const wchar_t* folder = _wgetenv(L"PANNEX_GALLERY");
    return folder != nullptr ? CString(folder) : CString();
}

inline CString TempFile(LPCWSTR name)
{
    WCHAR temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    return CString(temp) + name;
}

// Keeps a settings file's bytes and puts them back at the end of a test.
class CFileKeeper {
public:
    explicit CFileKeeper(const CString& path)
        : m_path(path)
    {
        std::vector<BYTE> bytes;
        CFile file;
        if (file.Open(path, CFile::modeRead)) {
            m_bytes.resize(static_cast<size_t>(file.GetLength()));
            if (!m_bytes.empty())
                file.Read(m_bytes.data(), static_cast<UINT>(m_bytes.size()));
            m_existed = true;
        }
    }
    ~CFileKeeper()
    {
        if (!m_existed) {
            ::DeleteFileW(m_path);
            return;
        }
        CFile file;
        if (file.Open(m_path, CFile::modeCreate | CFile::modeWrite) && !m_bytes.empty())
            file.Write(m_bytes.data(), static_cast<UINT>(m_bytes.size()));
    }

private:
    CString m_path;
    std::vector<BYTE> m_bytes;
    bool m_existed = false;
};

// A 32-bit top-down picture the view paints into.
class CCanvas {
public:
    CCanvas(int width, int height)
        : m_width(width)
        , m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<const DWORD*>(bits);
        m_dc.CreateCompatibleDC(nullptr);
        m_old = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
    }
    ~CCanvas()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_old);
        ::DeleteObject(m_bitmap);
    }
    CDC* Dc() { return &m_dc; }
    // CLR_INVALID outside the canvas: a test may look where a label clipped
    // at the edge would have been.
    COLORREF At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return CLR_INVALID;
        ::GdiFlush();
        const DWORD v = m_bits[y * m_width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

private:
    int m_width;
    int m_height;
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    const DWORD* m_bits = nullptr;
};

// One lamp at cell (x, y) of a port; an empty model gets two ports of 64.
inline void AddModelLamp(CLayoutData& model, int port, int x, int y)
{
    if (model.GetPortCount() == 0)
        model.ResetPorts(2, 64, L"RGB", 0);
    CLPoint p(x, y);
    p.m_normX = (x + 0.5) / model.m_width;
    p.m_normY = (y + 0.5) / model.m_height;
    model.GetPort(port).InsertPoints(&p, 1);
    model.GetPort(port).UpdateBounds();
    model.RebuildUsedPorts();
}

// One lamp in port 0 of a one-controller project, so that there is
// something to save.
inline void AddLamp(CPannexDoc& doc, CPannexView& view, int x, int y)
{
    CLayoutData& model = doc.GetLayout();
    if (view.GetLayoutSettings().m_controllers.GetSize() == 0) {
        ASSERT_TRUE(model.ResetPorts(2, 16, L"RGB", 0));
        view.GetLayoutSettings().SetControllers(1, 2);
    }
    AddModelLamp(model, 0, x, y);
}

// The save question a command asks over a changed layout, in the editor's
// language: File > New's, opening's (File > Open, a recent file), the DXF
// import's, else the close question (0: the window's close button).
inline CString SaveQuestionOf(UINT command)
{
    int key = CPannexDoc::kCloseQuestion;
    if (command == ID_FILE_NEW)
        key = CPannexDoc::kNewLayoutQuestion;
    else if (command == ID_FILE_OPEN || (command >= ID_FILE_MRU_FILE1 && command <= ID_FILE_MRU_FILE16))
        key = CPannexDoc::kOpenLayoutQuestion;
    else if (command == ID_FILE_IMPORT_DXF)
        key = CPannexDoc::kImportDxfQuestion;
    return GetLangText(L"LAYOUT", key);
}

// A layout of the grid whose port 0 holds lamps on the cells (one
// controller of two ports of 512), saved to a temporary file.
inline CString SaveLayout(LPCWSTR name, int width, int height, const std::vector<CPoint>& cells)
{
    CLayoutData model;
    model.m_width = width;
    model.m_height = height;
    model.ResetPorts(2, 512, CString(L"RGB"), 0);
    for (const CPoint& cell : cells) {
        CLPoint lamp(cell.x, cell.y);
        lamp.m_normX = (cell.x + 0.5) / width;
        lamp.m_normY = (cell.y + 0.5) / height;
        model.GetPort(0).InsertPoints(&lamp, 1);
    }
    model.RebuildUsedPorts();
    CLayoutProjectSettings settings;
    settings.SetControllers(1, 2);
    const CString path = TempFile(name);
    EXPECT_EQ(WriteLayoutFile(model, path, settings), LayoutWriteResult::Ok);
    return path;
}

inline BOOL CALLBACK CollectAcceleratorTable(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    if (HACCEL table = ::LoadAcceleratorsW(module, name)) {
        auto& out = *reinterpret_cast<std::vector<ACCEL>*>(param);
        std::vector<ACCEL> found(static_cast<size_t>(::CopyAcceleratorTableW(table, nullptr, 0)));
        ::CopyAcceleratorTableW(table, found.data(), static_cast<int>(found.size()));
        out.insert(out.end(), found.begin(), found.end());
    }
    return TRUE;
}

// The program's accelerators (every table of its resources).
inline std::vector<ACCEL> ProgramAccelerators()
{
    std::vector<ACCEL> keys;
    ::EnumResourceNamesW(
        ::GetModuleHandleW(nullptr), RT_ACCELERATOR, CollectAcceleratorTable, reinterpret_cast<LONG_PTR>(&keys));
    return keys;
}

inline BOOL CALLBACK CollectResourceName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    reinterpret_cast<std::vector<LPWSTR>*>(param)->push_back(name);
    return TRUE;
}

// The names (numbers) of the program's resources of a type.
inline std::vector<LPWSTR> ResourceNames(HMODULE module, LPCWSTR type)
{
    std::vector<LPWSTR> names;
    ::EnumResourceNamesW(module, type, CollectResourceName, reinterpret_cast<LONG_PTR>(&names));
    return names;
}

// The command ids of the program's menus, toolbars and accelerators.
inline std::set<UINT> ResourceCommands()
{
    std::set<UINT> ids;
    const HMODULE module = ::GetModuleHandleW(nullptr);
    auto collectMenu = [&ids](HMENU menu, auto& self) -> void {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            if (HMENU sub = ::GetSubMenu(menu, i)) {
                self(sub, self);
                continue;
            }
            const UINT id = ::GetMenuItemID(menu, i);
            if (id != 0 && id != static_cast<UINT>(-1))
                ids.insert(id);
        }
    };
    const std::vector<LPWSTR> menus = ResourceNames(module, RT_MENU);
    for (LPWSTR name : menus) {
        if (HMENU menu = ::LoadMenuW(module, name)) {
            collectMenu(menu, collectMenu);
            ::DestroyMenu(menu);
        }
    }
    for (const ACCEL& key : ProgramAccelerators())
        ids.insert(key.cmd);
    const std::vector<LPWSTR> bars = ResourceNames(module, MAKEINTRESOURCEW(241));
    for (LPWSTR name : bars) {
        HRSRC found = ::FindResourceW(module, name, MAKEINTRESOURCEW(241));
        HGLOBAL loaded = found != nullptr ? ::LoadResource(module, found) : nullptr;
        std::vector<UINT> buttons;
        SIZE image = {};
        if (loaded != nullptr
            && AfxParseToolBarResource(::LockResource(loaded), ::SizeofResource(module, found), buttons, image))
            for (UINT id : buttons)
                if (id != 0)
                    ids.insert(id);
    }
    return ids;
}

// The input messages (mouse, keys, capture, focus, menus) the layout view
// handles itself, read from its message map.
inline std::set<UINT> ViewInputMessages()
{
    auto input = [](UINT m) {
        return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_KEYFIRST && m <= WM_KEYLAST)
            || m == WM_CAPTURECHANGED || m == WM_KILLFOCUS || m == WM_SETFOCUS || m == WM_CONTEXTMENU
            || m == WM_CANCELMODE;
    };
    std::set<UINT> handled;
    for (const AFX_MSGMAP_ENTRY* e = CPannexView::GetThisMessageMap()->lpEntries; e->pfn != nullptr; ++e)
        if (e->pnRegistered == nullptr && input(e->nMessage))
            handled.insert(e->nMessage);
    return handled;
}

// Drives the next dialog that reaches its message loop; the drive must end
// it, and a driver that saw no dialog fails the test.
using CDriveNext = fwtest::CDialogDriver;

// The application run in-process without a message loop.
struct CPannexSession {
    CPannexApp app;
    HWND hFrame = nullptr;
    BOOL started = FALSE;

    // How the modal dialogs of the start (the project settings of a new
    // layout) are answered: by default OK on the values they were opened
    // with. A test that drives them itself (a CDialogScript made before
    // the session) passes kOwnStartDialogs.
    enum StartAnswer { kAcceptStartDialogs, kOwnStartDialogs };

    explicit CPannexSession(std::vector<CString> args, StartAnswer answer = kAcceptStartDialogs)
    {
        LightBoxMode = 0;
        app.m_arrArgs = std::move(args);
        AfxWinInit(::GetModuleHandleW(nullptr), nullptr, const_cast<LPTSTR>(L""), SW_HIDE);
        if (answer == kAcceptStartDialogs)
            AfxSetDialogInitHook([](CDialog& live) {
                if (live.IsModal())
                    fwtest::ClickButton(live, IDOK);
            });
        started = app.InitInstance();
        if (answer == kAcceptStartDialogs)
            AfxSetDialogInitHook(nullptr);
        if (Frame() != nullptr)
            hFrame = Frame()->GetSafeHwnd();
    }
    ~CPannexSession()
    {
        if (::IsWindow(hFrame))
            ::DestroyWindow(hFrame);
        fwtest::PumpPending();
        app.ExitInstance();
    }
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app.m_pMainWnd); }
    CPannexDoc* Doc() const { return Frame() != nullptr ? Frame()->GetPannexDoc() : nullptr; }
    CPannexView* View() const { return Frame() != nullptr ? Frame()->GetPannexView() : nullptr; }
};

} // namespace pannextest
