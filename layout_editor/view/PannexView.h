// CPannexView: the layout editor's only view. Holds the project settings of
// the layout, the view geometry (zoom, pan, client size), the edit mode and
// the state of the user's gestures; turns client pixels into grid cells and
// back, pans, resizes the layout and paints it (LayoutDraw.cpp).
#pragma once

#include <afxwin.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "DxfImportDlg.h"
#include "LayoutPaintGeometry.h"
#include "LightBarTemplate.h"
#include "PannexMenus.h"
#include "PannexDoc.h"
#include "ProgressDlg.h"
#include "ProjLightBoxDlg.h"
#include "ProjSetDlg.h"
#include "ShowPointDlg.h"

// The list panel's arrangement options that steer a drop of the generated
// grid (CPannexView::DropTemplate).
struct GridDropOptions {
    int style = 1; // 1 down, 2 up, 3 right, 4 left: where the next port's grid goes
    int columnGap = 0;
    int rowGap = 0;
    bool repeat = false; // the following ports of the controller get the grid too
    bool toEnd = false; // ... the following ports up to the last of the layout
};

// What a left click in the view means; the view is always in one of these.
enum LayoutEditMode : int {
    kModeSelect = 0, // select lamps, drag lamps, the selection or the floating copy
    kModeWire = 1, // wire the current port: clicks, rectangles, lines, strokes
    kModeDropGrid = 2, // the generated grid follows the cursor; a click drops it
    kModeFastRectangle = 3, // a click fills the fast-wiring rectangle
    kEditModeCount
};

// What a key the view takes itself does to a press under way. Keys the
// view does not take go by and leave the press as it is.
enum class ViewKeyRole {
    Modifier, // changes what the gesture does (Shift, Ctrl, Tab)
    Zoom, // PageUp, PageDown: the picture, not the layout
    EndsPress, // acts on the layout or the mode (Esc, Delete): the press ends first
};
struct ViewKey {
    UINT key;
    ViewKeyRole role;
};

class CPannexView : public CView, public ILayoutDocView {
    DECLARE_DYNCREATE(CPannexView)
public:
    CPannexView();
    ~CPannexView() override;

    // --- ILayoutDocView ----------------------------------------------------
    CLayoutProjectSettings& GetLayoutSettings() override { return m_settings; }
    void ResizeLayout(int width, int height) override;
    void OnLayoutLoaded() override;

    // The layout model: the document's, or one attached without a document
    // (a view drawn off-screen).
    CLayoutData* GetModel() const;
    void AttachModel(CLayoutData* model) { m_pDetachedModel = model; }
    // The lamp in the current cell: its port (1-based) and index.
    bool LampAtCurrentCell(int& port, int& lamp) const;

    // --- Coordinates -------------------------------------------------------
    // The layout's pixel rectangle for a client size, zoom and pan.
    static CRect LayoutRectInClient(int clientWidth, int clientHeight, double zoom, CPoint pan);
    CRect LayoutRectInClient() const { return LayoutRectInClient(m_clientWidth, m_clientHeight, m_zoom, m_pan); }
    // The cell and normalised position under a client point, snapped to a
    // lamp within half a cell.
    CLPoint PointFromClient(CPoint client) const;
    // The layout's top-left cell that can be seen: the cell under the
    // client's corner, or the layout's own corner where the layout starts
    // further in (a layout smaller than the view lies centred in it).
    CLPoint FirstVisibleCell() const;
    // Pans so that the cell's centre lies under the client point.
    void PanToPoint(const CPoint& cell, CPoint client, bool moveCursor);
    // 1-based controller and port of a global port index.
    void BarToCardPort(int portIndex, int& controller, int& port) const;
    // One zoom step in (delta > 0) or out about a client point, keeping the
    // current cell under it.
    void ZoomAt(short delta, int x, int y);
    // Zoom step at a client point with the cursor marker drawn afterwards
    // whatever the grid alignment (PageUp and PageDown).
    void ZoomWithMarker(short delta, CPoint client);
    void SetEditMode(int mode);
    // The list panel chose a port: it becomes the current port, and in mode
    // 0 its lamps become the selection.
    void SelectBar(int port);
    void ShowTemplate(bool show);
    void Redraw();
    // The selection changed and nothing else: repaints from the pictures the
    // last full paint kept under the selection where it could keep them
    // (small zoom, no gesture under way), else in full.
    void RedrawSelection();

    // --- Drawing -------------------------------------------------------------
    void OnDraw(CDC* pDC) override;
    // Paints the whole client area off-screen and copies it to pDC; nothing
    // without a model.
    void DrawLayout(CDC* pDC);
    // DrawLayout's picture after a change of the selection alone, from the
    // pictures the last full paint kept where they still hold (true), else
    // by a full paint.
    bool DrawSelectionChange(CDC* pDC);
    // Whether full paints keep those pictures (they do unless told not to).
    void SetKeepSelectionBase(bool keep);
    // Where the last full paint wrote a port's label (client pixels);
    // nullptr when it left the label out.
    const CRect* PortLabelBox(int port) const;
    // Where a selected port's label goes: its own place, or where it is
    // wanted when no free place was left for it (a selected port's label is
    // always shown); nullptr when its lamp is out of sight.
    const CRect* SelectedLabelBox(int port) const;

    // --- DXF import and export (PannexViewDxf.cpp) -------------------------
    // Asks for the options and reads the drawing into the document's layout:
    // the view fits it, every port gets a random colour. The reader's result
    // (0 on success; -1 also when the options were cancelled).
    int ImportDxf(const CString& path);
    void OnImportDxf();
    void OnExportDxf();
    // Project set-up (PannexViewSetup.cpp).
    void OnProjectInfo();
    // Command 32792: the project settings again (nothing while locked).
    void OnProjectSettings();
    // The project settings dialog and what it sets up: at the view's start
    // (fromCommand false) a new set of empty ports - also on Cancel, then
    // with the settings the dialog was opened with; from the command the
    // ports and their lamps are kept, added or cut to the new controller
    // count. True when the ports were set up.
    bool SetupProject(bool fromCommand);
    // True while the settings dialog of a new layout's start is open: the
    // layout has its ports but not yet their controllers.
    bool IsStartSetupOpen() const { return m_startSetupOpen; }
    // The light-box dialog and the lamp grid it fills the canvas with.
    bool SetupLightBoxProject();
    // Whether the user cancelled the set-up dialog of the view's latest
    // start (each new layout's start asks again).
    bool StartSetupCancelled() const { return m_startSetupCancelled; }
    // The program's start is over. A layout it read itself after the view
    // had started (the file of its command line) marks no file read for a
    // start still to come: the next File > New asks for the project
    // settings as always.
    void OnProgramStartEnded() { m_loadedFile = 0; }
    // Both dialogs live as long as the view: their lamp format rule depends
    // on the first OK of the view's life.
    CProjSetDlg m_projSetDlg;
    CProjLightBoxDlg m_lightBoxDlg;
    bool m_startSetupOpen = false;
    bool m_startSetupCancelled = false;
    CStringArray m_controllerTypes;
    // The progress window, created on first use as a child of the view.
    CProgressDlg* GetProgressDlg();
    DxfImportOptions m_dxfOptions;

    // Releases the background picture.
    void ClearBackgroundImage();
    // Takes a picture (a copy is kept) as the background; false when it
    // cannot be copied.
    bool SetBackgroundImage(HBITMAP bitmap);

    // --- Editing (PannexViewMouse.cpp, PannexViewKeys.cpp) --------------------
    // The mouse and key handlers take the point from the message; tests call
    // them directly on a view without a window.
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMButtonDown(UINT nFlags, CPoint point) { OnRButtonDown(nFlags, point); }
    void OnMButtonUp(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint screen);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The keys the view takes itself (OnKeyDown, OnKeyUp) and their roles.
    static std::span<const ViewKey> Keys();
    // Ends the press under way, if any, as though its release had come
    // where no gesture acts: its stroke is recorded as its undo step, its
    // outline erased, the mouse let go, and the release that follows does
    // nothing. Called before a command runs, before a key the view acts on,
    // and when another window takes the mouse or the focus
    // (PannexViewPress.cpp).
    void EndPress();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnCaptureChanged(CWnd* pWnd);
    void OnKillFocus(CWnd* pNewWnd);
    // Records the lamps of an open manual-tracing stroke as its one undo
    // step; nothing when no stroke is open. A stroke whose step cannot be
    // had is taken back whole, and the user told: false then.
    bool EndTracingStroke();
    void OnContextMenu(CWnd* pWnd, CPoint screen);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    // Runs the view's update handlers over a popup's items; items that no
    // handler of the view or the document takes are disabled.
    void UpdateMenuState(CMenu& menu);

    // Cells holding more than one lamp, while the overlap markers are shown.
    void FindOverlapCells();
    // After an edit: overlap cells, redraw, the panel's tree rebuilt and its
    // current port selected.
    void UpdateAfterEdit();
    // Says that a delete or cut deleted nothing, its undo step could not be kept.
    void ShowDeleteRefusal();
    // Says that lamps were not added (the layout and its history are as
    // they were) for want of memory.
    void ShowAddRefusal();
    // Says the same of lamps that were to move or turn.
    void ShowMoveRefusal();
    // The client rectangle of the floating copy being dragged.
    CRect TemplateDragOutline() const;
    // After ports were removed: a current port past the last one becomes
    // the first port.
    void KeepCurrentPortInLayout();
    // After Undo or Redo: the editor's grid size follows a step that changed
    // the model's.
    void FollowGridSizeOfStep(const CSize& before);
    // Asks the list panel to rebuild its tree (rebuild) and select the
    // current port.
    void NotifyTree(bool rebuild);
    // Writes a status bar pane (0: lamps under the press, 1: cursor cell).
    void SetStatusText(int pane, const CString& text);
    // The fast-wiring rectangle at a cell (mode 3). Returns the lamps added.
    int FillFastRectangle(const CLPoint& at);
    // The ports of the fast-wiring rectangle filled one after another from
    // the current port (controllers appended when the ports run out);
    // returns the lamps placed. Throws std::bad_alloc from a later port with
    // the earlier ones filled: the caller takes them back.
    int FillFastPorts(
        CLayoutData* model, const CRect& area, long long toWire, int direction, int alternation, int corner);
    // Loads a picture file as the background (squeezed to 1920 x 1080 at
    // most); false when it cannot be read (the background is then empty).
    bool LoadBackgroundImage(const CString& path);
    // Angle in degrees from the centre to a cell, as the rotate tool takes it.
    static double AngleTo(const CLPoint& centre, const CLPoint& cell, bool aligned);
    // The measure tool's message for two cells.
    static CString MeasureText(const CLPoint& from, const CLPoint& to);

    // --- Copy, paste and the floating template (PannexViewClipboard.cpp,
    // PannexViewTemplate.cpp, PannexViewDrop.cpp) ----------------------------
    // Copies the selected lamps into the copy buffer, which then floats over
    // them; with cut the selection is deleted as one undo step.
    void CopySelection(bool cut);
    void OnEditCopy();
    void OnEditCut();
    // Pastes the copy buffer into the ports from `first` on: mode 0
    // overwrites, 1 appends, 2 interleaves (cross). Asks to append
    // controllers when the copy reaches beyond the last port.
    void PasteBars(int first, int mode);
    // Whether every lamp of the copy buffer lands on the model's grid when
    // pasted in the mode (0 overwrite, 1 append, 2 cross).
    bool CopyFitsGrid(const CLayoutData& model, int mode, const CLPoint& offset) const;
    // Saves the selected lamps as a template file.
    void OnSaveAsTemplate();
    // The template menu (322) over the floating template, and its commands.
    void ShowTemplateMenu(CPoint screen);
    void OnTemplateCommand(UINT id);
    // The position dialog's steps: the grid position (from 1) of reference
    // point r (0 to 8, reading order) of the copy, and moving the copy so
    // that this point lies at (X, Y).
    CPoint TemplateReferencePosition(int r) const;
    void PlaceTemplateReference(int r, int X, int Y);
    // Drops the generated grid of the model's floating buffer with its first
    // lamp at the cell, as the list panel's arrangement options say. Empties
    // the undo history. 0 when there is nothing to drop, else 1 (the caller
    // then leaves mode 2).
    int DropTemplate(bool messages, const CPoint& cell);
    int DropTemplate(bool messages, const CPoint& cell, const GridDropOptions& options);
    // The rulers dialog (32885).
    void OnRulers();
    // The coordinate tip (created at the first start when there is a window).
    void UpdateCoordinateTip(CPoint client);
    CShowPointDlg* GetCoordinateTip() { return m_coordinateTip.get(); }

    // Test hook: when set, a context menu is handed to it (with the screen
    // point) instead of being tracked as a popup.
    std::function<void(CMenu& menu, CPoint screen)> m_trackMenu;

    // --- Commands (PannexViewCommands.cpp, PannexViewTools.cpp) -------------
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnEditDelete();
    void OnEditPreview();
    void OnLampNumbers();
    void OnUpdateLampNumbers(CCmdUI* pCmdUI);
    void OnConnectionLines();
    void OnUpdateConnectionLines(CCmdUI* pCmdUI);
    void OnImportBackground();
    void OnDeleteBackground();
    void OnEditPort();
    void OnFinish();
    void OnUpdateNotYetAvailable(CCmdUI* pCmdUI);
    void OnInsert();
    void OnRotate();
    void OnStraighten();
    void OnMeasure();
    void OnOverlapPoints();
    void OnHideLamps();
    void OnShowLamps();
    void OnLayer();
    void OnReverseLamps();
    void OnChangeLampType();
    void OnUpdateSelectionTool(CCmdUI* pCmdUI);
    // Commands that change the layout are shown disabled while it is locked
    // (and then neither menus nor shortcuts run them); those on the
    // selection also without a selection.
    void OnUpdateLayoutEdit(CCmdUI* pCmdUI);
    void OnUpdateSelectionEdit(CCmdUI* pCmdUI);
    // The tools' steps on the model, without dialogs.
    int DuplicateSelectedLamps(int n);
    void SetSelectedMasked(BYTE masked);
    void SetSelectedLayer(int layer);
    void SetSelectedLampType(int typeIndex);
    void ReverseSelectedRuns();

    // --- State
    // -------------------------------------------------------------------------------------------------------------------------------
    CLayoutProjectSettings m_settings;
    BYTE m_wiringDirection = 0;
    BYTE m_wiringAlternation = 1;
    int m_currentPort = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_scaleToPage = 0;
    BYTE m_loadedFile = 0;
    CLightBarTemplate m_copyBuffer;
    BYTE m_templateShown = 0;
    CPoint m_pan { 0, 0 };
    double m_zoom = 1.0;
    double m_fitZoom = 1.0;
    BYTE m_dragRectShown = 0;
    int m_bkWidth = 0;
    int m_bkHeight = 0;
    int m_overlapMarkers = 0;
    std::vector<CPoint> m_overlapCells;
    int m_fastWidth = 50;
    int m_fastHeight = 50;
    CLPoint m_currentCell;
    CLPoint m_pressCell;
    CLPoint m_prevClickCell;
    int m_lampNumbers = 0;
    int m_connectionLines = 1;
    CRect m_dragRect { 0, 0, 0, 0 };
    CRect m_visibleCells { 0, 0, 0, 0 };
    BYTE m_editMode = 0;
    BYTE m_movingLamp = 0;
    BYTE m_insertArmed = 0;
    BYTE m_rotationArmed = 0;
    BYTE m_rotationRunning = 0;
    BYTE m_straightenArmed = 0;
    std::vector<CLPoint> m_rotationPreview;
    BYTE m_cursorMarkerShown = 0;
    BYTE m_rubberLineShown = 0;
    std::vector<CLPoint> m_previewBuffer;
    int m_previewCount = 0;

    // Gesture state.
    BYTE m_leftDown = 0;
    int m_strokePort = -1; // the port a manual-tracing stroke fills; -1 none
    BYTE m_rightDown = 0;
    BYTE m_movedSinceRight = 0;
    CPoint m_lastPan { 0, 0 };
    CPoint m_lastMouse { 0, 0 }; // client point of the last mouse message
    CRect m_prevDragRect { 0, 0, 0, 0 };
    CPoint m_pressOrigin { 0, 0 };
    int m_hitPort = 0; // 1-based, 0 none
    int m_hitLamp = 0;
    BYTE m_templateHit = 0;
    BYTE m_shiftHeld = 0;
    BYTE m_ctrlHeld = 0;
    BYTE m_tabHeld = 0;
    BYTE m_startCorner = 0;
    BYTE m_rangeSelected = 0; // the last click made a Shift range selection
    // The fast-wiring rectangle of mode 3.
    int m_fastStyle = 1;
    int m_fastZOrder = 0;
    int m_fastFlip = 0;
    int m_fastLampsPerPort = 1024;
    // Tools.
    int m_insertPort = 0; // 1-based
    int m_insertLamp = 0;
    CLPoint m_rotationCentre;
    double m_rotationStartAngle = 0;
    CLPoint m_straightenAnchor;
    BYTE m_measureArmed = 0;
    int m_measureClicks = 0;
    CString m_statusText[2];
    CString m_backgroundPath;

protected:
    // Runs the view's input messages (mouse, keys, capture, focus); memory
    // that runs out in one of them takes back what it changed
    // (TakeBackMouseEdit) instead of leaving the handler.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnInitialUpdate() override;
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    // Whether the gesture of the moment adds lamps (wiring, a drop, the
    // insert tool) rather than moving them; it picks the words of a refusal.
    bool GestureAddsLamps() const;
    // After memory ran out in an input message: the open stroke and every
    // step recorded since the mark are taken back, the press ended, and the
    // user told that nothing was added (or moved).
    void TakeBackMouseEdit(std::uint64_t mark, bool adding);
    // Asks before the project settings' OK drops ports that hold lamps or
    // ends the history (new grid size, other align-to-grid setting, ports
    // added or dropped); on Yes the history ends here, before anything
    // changes. True when the settings may be applied.
    bool AgreeToSettingsChange(CLayoutData& model, const CProjSetDlg& dlg);
    // The question; on Yes the history is emptied.
    bool AskToEndHistory(CLayoutData& model, int question);
    // The project set-up's common steps: a controller type parsed into
    // ports and channels (LAYOUT 171 when it cannot be) and the ports set up
    // for that many controllers, with lamps of the format (its index taken
    // in `formats`); the settings' ports, channels and lamps per port
    // follow. False, with nothing changed, when the set-up is impossible.
    bool SetUpPortsOfType(CLayoutData& model, const CString& type, const CString& lampFormat,
        const CStringArray& formats, bool allowMax, int controllers, bool fromCommand);
    // Then the panel, the edit mode, random colours and the modified flag:
    // cleared for a new layout (modified false); else set, but with
    // fileBefore (LayoutFileDigest before the change) only when the file
    // would now hold something else.
    void FinishSetup(CLayoutData& model, bool modified, std::uint64_t fileBefore = 0);
    // One zoom step; with marker the cursor marker is drawn afterwards.
    void ZoomStep(short delta, int x, int y, bool marker);
    // The XOR cursor marker on the current cell (grid-aligned square).
    void DrawCursorMarker();
    // The click selection of mode 0 at the current cell.
    void ClickSelect();
    // Loads a menu resource, relabels its first popup and shows it at the
    // screen point (or hands it to m_trackMenu); nothing while locked.
    void TrackViewMenu(UINT menuId, int (*localize)(HMENU, const LayoutTextFn&), CPoint screen);
    // The common part of the right and middle releases: which menu is due.
    enum class RightReleaseMenu { None, Context, Template };
    RightReleaseMenu FinishRightRelease(CPoint point);
    // The layout's top-left pixel at zoom z without pan.
    void PaintLayout(CDC& dc, CLayoutData& model);
    // Redraw and RedrawSelection: paints the window now.
    void RepaintNow(bool selectionOnly);
    // After a paint of the whole client area: the XOR outline of a drag.
    void RestoreDragOutline();
    // Parts of the paint (LayoutDraw.cpp): the geometry without the visible
    // cells, the selected ports' labels and their boxes, the connection
    // lines (of the ports within the cells, when given), and the selection,
    // mode overlays and rulers on top.
    LayoutPaintGeometry PaintGeometry() const;
    void PaintSelectedLabels(HDC dc, const CLayoutData& model) const;
    std::vector<CRect> SelectedLabelBoxes(const CLayoutData& model) const;
    // Where the port labels go in this paint (they must not cover one
    // another), kept for the selected ports' labels drawn over them.
    void PlacePortLabels(HDC dc, const CLayoutData& model, const LayoutPaintGeometry& g);
    void PaintConnectionLines(HDC dc, const CLayoutData& model, const LayoutPaintGeometry& g, const CRect* cells) const;
    void PaintTopLayers(HDC dc, CLayoutData& model, const LayoutPaintGeometry& g);
    // The kept pictures (LayoutDrawSelection.cpp): the layout's own picture,
    // or that with its connection lines, copied from the paint under way;
    // and the selected ports' labels put into a picture made from them.
    bool KeepSelectionBase(CDC& memDC, const CLayoutData& model, const LayoutPaintGeometry& g, bool withLines);
    void PutSelectedLabels(HDC dc, const CLayoutData& model, const LayoutPaintGeometry& g);
    struct SelectionBase;
    struct SelectionBaseDeleter {
        void operator()(SelectionBase* base) const;
    };
    std::unique_ptr<SelectionBase, SelectionBaseDeleter> m_selectionBase;
    bool m_keepSelectionBase = true;
    std::vector<CRect> m_portLabelBoxes; // by port index, from the last full paint
    std::vector<CRect> m_wantedLabelBoxes; // ... where each label was wanted, moved into the client

    CLayoutData* m_pDetachedModel = nullptr;
    std::unique_ptr<CProgressDlg> m_progressDlg;
    std::unique_ptr<CShowPointDlg> m_coordinateTip;
    HDC m_bkDC = nullptr;
    HBITMAP m_bkBitmap = nullptr;
    HGDIOBJ m_bkOldBitmap = nullptr;
};

// Gives every port of the model a random colour (each channel 35 to 254).
void AssignRandomPortColours(CLayoutData& model);

// True, after saying so over `owner`, when the settings' ports per
// controller are more than the suite takes (NewControllersFitSuite), so no
// controller may be added.
bool RefuseNewControllers(const CWnd& owner, const CLayoutProjectSettings& settings);

// Crops the layout to its lamps: shifts them to the top-left, fits the size
// to the largest cell and refits the view. Not undoable: the history is
// emptied. Marks the layout modified. False, with nothing changed, when the lamps lie
// too far apart for a grid of the suite (IsSuiteGrid).
bool CropLayoutToLamps(CPannexView& view, CLayoutData& model);
// Whether the crop would change what a save writes (a lamp's cell or
// stored position, or the grid's size): a layout already cropped to its
// lamps has nothing to crop.
bool CropChangesLayout(const CLayoutData& model);
