// CViewpanel: the preview player panel, the right pane of the main window.
// It holds the frame engine in its body, a title bar above it, and below it
// the player toolbar and the frame bar with the slider, the frame counter
// and the time text. It turns the document's play commands into button
// states and engine calls, shows the progress of preview playback, relays
// seeking, zoom, export and recording to the engine, and on its first update
// binds the document to its three panels and starts the template loader.
#pragma once

#include <afxwin.h>

#include "fw_bars.h"
#include "frame_engine.h"
#include "frame_engine_doc_link.h"
#include "my_dialog_bar.h"
#include "my_slider.h"
#include "panel_common.h"
#include "preview_canvas_adapter.h"
#include "template_loader.h"

#include <atomic>
#include <memory>
#include <thread>

class CDornelDoc;

// Button images of the player's play, pause and stop buttons.
enum PlayerImage {
    PLAYER_IMAGE_PLAY = 1,
    PLAYER_IMAGE_PAUSE = 2,
    PLAYER_IMAGE_STOP = 3,
    PLAYER_IMAGE_PLAY_LIT = 8,
    PLAYER_IMAGE_PAUSE_LIT = 9,
    PLAYER_IMAGE_STOP_LIT = 10,
};

// Sent by the loader thread when the libraries are complete.
constexpr UINT WM_TEMPLATES_LOADED = WM_APP + 0xC0;
// Posted to itself: draw the position again once the messages before it
// (the other panels' relabelling) are handled.
constexpr UINT WM_SHOW_POSITION = WM_APP + 0xC1;

class CViewpanel : public CView {
    DECLARE_DYNCREATE(CViewpanel)

public:
    CViewpanel();
    ~CViewpanel() override;

    void OnDraw(CDC*) override { }
    void OnInitialUpdate() override;
    CDornelDoc* GetDornelDoc() const;

    // The document's play commands.
    void StartPlay();
    void PausePlay();
    void StopPlay();
    // The document's segment jumps (while playing): to the first frame of
    // the neighbouring segment, which the player then shows.
    void JumpToSegment(bool next);

    // Progress display: the reset of a new run and one shown frame.
    void ResetProgress(int playFrames);
    // The frame rate the times are shown at.
    int FrameRate() const;
    void ShowFrame(int frame);
    // The position the engine stands at (the frame the preview shows) in the
    // slider, the counter and the time.
    void ShowPosition();
    // Nothing plays, exports or records: a position set now is drawn at once.
    bool IsAtRest() const;

    // The dot-matrix preview window the engine hands its frames to. Set
    // before the panel's window is created to replace the panel's own
    // preview window (which it makes when none was set).
    void SetPreviewCanvas(CPreviewCanvas* canvas) { m_engine.SetCanvas(canvas); }
    // Where the loader reads the libraries from (the program's "Resource\"
    // folder unless set before the first update).
    void SetResourceFolder(const CString& folder) { m_resourceFolder = folder; }

    CCanvasContainer& GetEngine() { return m_engine; }
    CToolBar& GetToolBar() { return m_toolBar; }
    CMySlider& GetSlider() { return m_slider; }
    CStatic& GetCounter() { return m_counter; }
    CMydiallogBar& GetFrameBar() { return m_dialogBar; }
    CPanelTitleBar& GetTitleBar() { return m_titleBar; }
    CString GetTimeText() const;
    // The image a toolbar button shows.
    int GetButtonImage(UINT commandId) const;

    // The loader thread: running, and waiting for it to end.
    BOOL IsTemplateLoaderRunning() const { return m_loader.joinable() && !m_loaderDone; }
    // The loaded libraries are not yet in the document: the loader still
    // reads, or its message to install them has not been handled (it is
    // posted after the thread has marked itself done).
    BOOL AreTemplatesPending() const { return m_loaded != nullptr && !m_stopLoader; }
    void StopTemplateLoader();

protected:
    // Shows the zoom pop-up at a screen rectangle (tests replace it).
    virtual void TrackZoomMenu(CMenu* popup, const CRect& buttonScreenRect);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT, CPoint) { }
    void OnMouseMove(UINT, CPoint) { }
    void OnToolbarDropDown(NMHDR* pNMHDR, LRESULT* pResult);
    void OnZoomCommand(UINT id);
    LRESULT OnCanvasCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnFrameShown(WPARAM frame, LPARAM);
    LRESULT OnExportAvi(WPARAM, LPARAM);
    LRESULT OnRecordOffline(WPARAM wParam, LPARAM lParam);
    LRESULT OnProjectChanged(WPARAM wParam, LPARAM);
    LRESULT OnSeekFrame(WPARAM frame, LPARAM);
    LRESULT OnLanguageChanged(WPARAM, LPARAM);
    LRESULT OnViewSelected(WPARAM, LPARAM);
    LRESULT OnTemplatesLoaded(WPARAM, LPARAM);
    LRESULT OnShowPosition(WPARAM, LPARAM);
    LRESULT OnHoldRun(WPARAM hold, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void SetButtonImages(int play, int pause, int stop);
    // The counter and, at once or on every seventh frame, the time of frame.
    void ShowFrameAt(int frame, bool timeNow);
    // At rest: the engine renders frame (held to the slider's range) and the
    // panel shows it; bySeek when the user sought it (the tree then selects
    // its segment).
    void DrawPosition(int frame, bool bySeek = false);
    // Stops the engine's play without drawing (before an export or a
    // recording, which draw nothing in the preview); false when the panel
    // is not shown.
    bool StopEngine();
    // The segment jumps act while playing, and only towards a segment there is.
    void UpdateSegmentButtons();
    void StartTemplateLoader();

    CPanelTitleBar m_titleBar;
    CToolBar m_toolBar;
    CImageList m_imageList;
    CMydiallogBar m_dialogBar; // the frame bar below the preview (dialog 344)
    CMySlider m_slider;
    CStatic m_counter;
    // The panel's own preview window; it outlives the engine that points to it.
    std::unique_ptr<CPreviewCanvasAdapter> m_ownCanvas;
    CCanvasContainer m_engine;
    std::unique_ptr<CDornelDocEngineLink> m_engineLink;
    int m_timeTextCountdown = 0;
    int m_progressFrames = 0; // the frames the progress display counts
    // The document's project the position belongs to (a new one starts at 0).
    unsigned m_projectGeneration = 0;

    CString m_resourceFolder;
    std::thread m_loader;
    std::atomic<bool> m_stopLoader { false };
    std::atomic<bool> m_loaderDone { false };
    bool m_loaderStarted = false;
    std::unique_ptr<TemplateLibraries> m_loaded;
};
