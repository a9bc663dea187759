// CPannexApp: the layout editor's application object. It reads the start-up
// settings and the command line, makes the single document, frame and view,
// loads a layout named on the command line and carries the caller's values
// (caller window, layout size, ports, channels, language, hidden mode) to
// the main frame and the view.
#pragma once

#include <afxole.h>
#include <afxwin.h>
#include <fw_ctxmenu.h>

#include "PannexStartup.h"

class CPannexDoc;

// Set by a light-box command line (mode 5): the view's start sets up a
// light-box project instead of asking for the project settings.
extern int LightBoxMode;

class CPannexApp : public CWinAppEx {
public:
    CPannexApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Idle time also sets aside, a few ports at a time, the room for the
    // first edits of a layout just opened (CLayoutData::ReserveForEditsStep).
    BOOL OnIdle(LONG lCount) override;

    void OnAppAbout();
    // File > New, and the opening of a file (File > Open, a recent file):
    // the framework's, with a save question in their words.
    void OnNewLayout();
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    // The framework's workspace hooks: the context menus are registered
    // before the main window exists, the menus relabelled after it.
    void PreLoadState();
    void LoadCustomState();

    // The context menus registered at start-up (the view's edit menu 119
    // and the list panel's menus 174, 315, 316 and 322, where present).
    CContextMenuManager* GetContextMenuManager() { return &m_contextMenus; }

    // The command line's values; defaults until InitInstance reads them.
    BYTE m_bFileNamed = 0;
    HWND m_hCallerWnd = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nPortsPerController = 8;
    int m_nChannelsPerPort = 3072;
    CString m_strDxfPath;
    int m_nControllerCap = 5;
    int m_nLanguage = 2;
    BYTE m_bHidden = 0;
    ULONG_PTR m_gdiplusToken = 0;
    int m_nAppLook = 208;
    bool m_bHiColorIcons = true;

    // Whether a program that waits for a new layout (a start in one of the
    // new-layout modes with a caller) saw the user cancel it at its first
    // dialog: the editor then neither shows nor stays. Only while the start
    // runs: a new layout cancelled later keeps the editor as it is.
    bool CallerNewLayoutCancelled() const;
    // Set from the command line: a caller waits for a new layout; cleared
    // when the start ends.
    bool m_bCallerAwaitsNewLayout = false;
    // The start is over (InitInstance calls it on every way out): the
    // start's own state goes, in the application and in the view.
    void EndStart();

    // Takes the values of a parsed command line into the members above (and
    // the caller window into the session that the document's replies use).
    void ApplyStartValues(const PannexStartValues& values);
    // Loads the file named on the command line into the document of the
    // main frame's active view; false when it cannot be read (the user was
    // told).
    BOOL LoadNamedFile(const CString& path);

    // Set when InitInstance ended because of a command line without the
    // fields its mode needs (tests read it).
    bool m_bBadCommandLine = false;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The document of the main frame's active view, or nullptr.
    CPannexDoc* GetLayoutDoc() const;

    bool m_bOleStarted = false;
    CContextMenuManager m_contextMenus;
};

// The running application as CPannexApp, or nullptr.
CPannexApp* GetPannexApp();
