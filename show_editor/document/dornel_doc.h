// CDornelDoc: the single project document of the show editor. It owns the
// show (the project segment list with its settings, and the preview list
// that an open effect editor fills), the template and thumbnail libraries,
// the layout's pixels, the open effect editor and the mutex that guards what
// the frame engine reads. Panels, editors, the main frame and the libraries
// are reached through its host (dornel_doc_host.h).
//
// The document's code is split by concern: life cycle, playback, zoom,
// layout and project settings (dornel_doc.cpp, dornel_doc_settings.cpp),
// frame counting and freeing (dornel_doc_frames.cpp), the content commands
// and editor hand-over (dornel_doc_content.cpp), the tree operations
// (dornel_doc_tree.cpp, dornel_doc_tree_edit.cpp), the segment, view and
// program properties and rectangles (dornel_doc_properties.cpp) and the
// conversion of older projects (dornel_doc_legacy.cpp).
#pragma once

#include <afxmt.h>
#include <afxwin.h>

#include "color_template.h"
#include "dornel_doc_host.h"
#include "legacy_project_reader.h"
#include "pix_map.h"
#include "proj_set.h"
#include "segment.h"
#include "show_messages.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ProgramColorEffectPlusArray;
struct S_AniPreView;
struct ViewTiming;

// The message of a layout whose grid is larger than a project can be
// (section "HINT"): it names the largest, kMaxProjectSide a side.
constexpr int kHintLayoutTooLarge = 125;
// The message of a save asked while an effect editor makes its program.
constexpr int kHintSaveWaitsForEditor = 162;

using PixPointList = CTypedPtrArray<CPtrArray, S_PixPoint*>;
using BitmapList = CTypedPtrArray<CPtrArray, CBitmap*>;
using ColorTemplateArrayExList = CTypedPtrArray<CPtrArray, ColorTemplateArrayEx*>;
using ColorTemplateArrayPtrList = CTypedPtrArray<CPtrArray, ColorTemplateArray*>;
using AniPreviewList = CTypedPtrArray<CPtrArray, S_AniPreView*>;

// One entry of the animation library: its thumbnail and file.
struct S_AniPreView {
    CBitmap* m_pThumb = nullptr; // owned
    CString m_path;
};

// Play states.
enum PlayState {
    PLAY_PLAYING = 0,
    PLAY_PAUSED = 1,
    PLAY_STOPPED = 2,
};

constexpr int kNoEditedProgram = 4; // editedProgramKind when no edit is going on
constexpr unsigned kDefaultZoom = 400;
constexpr unsigned kMinZoom = 50;
constexpr unsigned kMaxZoom = 1900;

class CDornelDoc : public CDocument {
    DECLARE_DYNCREATE(CDornelDoc)

public:
    CDornelDoc();
    ~CDornelDoc() override;

    // Whether the node belongs to the project's tree now (a deleted one may
    // be gone).
    bool NodeInProject(const NodeInfo* node) const;

    // The surroundings (null restores the default host).
    void SetHost(CDornelDocHost* host);
    CDornelDocHost& Host() const { return *m_pHost; }

    // Life cycle.
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // Save, Save As and the save asked on closing wait for an editor that
    // makes a new program: the user is told, nothing is written.
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
    // Says that a save waits for the open effect editor.
    void TellSaveWaitsForEditor();
    // The framework's save question in the program's language.
    CString GetSaveModifiedPrompt(const CString& name) override;
    // Also counts the changes, so that taking back a segment made for an
    // editor knows whether anything else changed meanwhile.
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    // Ends the open editors before the project goes with the document.
    void OnCloseDocument() override;
    void OnMergeSave();
    void RefreshWindowTitle();

    // Panels and notifications.
    void BindPanels();
    void RefreshPanels();
    void NotifyPanel(CWnd* panel);
    void BroadcastLanguageChanged();
    void NotifySegmentPlaying(int segmentNumber);

    // Playback and zoom commands.
    void OnPlay();
    void OnPause();
    void OnStop();
    void OnPrevSegment();
    void OnNextSegment();
    void ZoomIn();
    void ZoomOut();
    void OnZoomReset();
    void SetZoom(const unsigned* zoomPercent);

    // Layout, output and project settings.
    ProjSet* GetActiveProjSet();
    SegmentList& GetActiveSegments();
    void ClearLayout();
    void SetLayoutFile(const CString& path);
    // Reads the pixel map and adopts it: the lamps, and the project's size
    // from its grid. A map whose grid is larger than a project can be is
    // not taken: the user is told (TellLayoutTooLarge), nothing changes and
    // the result is false.
    bool LoadLayoutPixels(const CString& pixPath);
    // A layout the controller library has taken: its file and its pixel map
    // both become the project's, or (a grid larger than a project can be,
    // the user told) neither, and the result is false.
    // The layout's bytes become the project's own (those of layoutPath and
    // pixPath, read now), unless keepOwnBytes: an opened project's layout
    // keeps the bytes its file carried. False, with nothing changed, also
    // when the layout file cannot be read (the user told).
    bool TakeLayout(const CString& layoutPath, const CString& pixPath, bool keepOwnBytes = false);
    // An opened project whose layout the library cannot take: it keeps its
    // layout file name and bytes for its save, and has no lamps until a
    // layout is taken. No output that needs a layout runs meanwhile.
    void SetLayoutUnusable();
    // A layout whose lamps the preview and the outputs use: the project has
    // one and it was taken.
    bool HasUsableLayout() const { return !m_projectSettings.m_layoutFile.IsEmpty() && !m_layoutUnusable; }
    // Tells the user that a layout's grid is larger than a project can be
    // and was not taken (HINT kHintLayoutTooLarge, naming the largest).
    void TellLayoutTooLarge();
    void ExportAvi();
    void StartOfflineRecording();
    void SetOfflineFolder(const CString& folder);
    CString GetOfflineFolder() const { return m_offlineFolder; }
    void SetOfflinePassword(const CString& password, int enabled);
    // value: the text of ids 1 to 27; flag: the boolean of id 77.
    int OnProjectPropertyChanged(int id, const CString& value, BOOL flag = FALSE);
    int SetProjectWidth(int value);
    int SetProjectHeight(int value);

    // Frame counting and freeing.
    void RecountViewFrames(ProgramView* view);
    void RecountSegmentFrames(QvSegmentGourp* segment);
    // The counts a change would give, for the fields that refuse what a
    // project cannot play (frame_limits.h). The project's frames are the sum
    // of its segments' totals; ProjectFramesIf counts them with view (of
    // segment) at frames frames, a null view standing for a new view of the
    // segment and a null segment for a new segment.
    long long ProjectFrames() const;
    long long ProjectFramesIf(const QvSegmentGourp* segment, const ProgramView* view, long long frames) const;
    // The same with segment (null: a new one) at segmentFrames frames.
    long long ProjectFramesWith(const QvSegmentGourp* segment, long long segmentFrames) const;
    // The same with view taken out of segment.
    long long ProjectFramesWithoutView(const QvSegmentGourp* segment, const ProgramView* view) const;
    // The project's frames once its views with a show time play it at the
    // frame rate (RecountTimedViews recounts them so).
    long long ProjectFramesAtRate(int frameRate) const;
    void RecountTimedViews();
    // kMaxFrameCount, or the project's frames when it is longer already.
    long long ProjectFrameLimit() const;
    // The most frames program may play (null: a new program handed over to
    // the current view) with the project within its limit.
    int MaxProgramFrames(const Program* program) const;
    // The project's frames with program (null: a new one handed over to the
    // current view) playing played frames, its view counted again.
    long long ProjectFramesWithProgram(const Program* program, long long played) const;
    // Whether program is in the project list, and the segment and view that
    // hold it (either pointer may be null).
    bool FindProgram(const Program* program, QvSegmentGourp** segment, ProgramView** view) const;
    // Whether view (of segment) may take the timing, and the largest repeat
    // count and the longest show time (seconds) it may take.
    bool ViewTimingFits(const QvSegmentGourp* segment, const ProgramView* view, const ViewTiming& timing) const;
    long long MaxViewRepeatCount(const QvSegmentGourp* segment, const ProgramView* view) const;
    double MaxViewShowTime(const QvSegmentGourp* segment, const ProgramView* view) const;
    int DeleteProgram(Program* program);
    void FreeSegmentList();
    void FreePreviewList();

    // Content commands and the editors' hand-over.
    void AddColorEffect(int style, BOOL skipChooser);
    void OnAddVideo();
    void AddVideoFile(const CString& path);
    void OnAddColorfulWords();
    void OnAddImageShow();
    void OnScreenCapture();
    void ImportCapturedVideo(const CString& path);
    void OnShowMaker();
    void AddColorPlus();
    void OnBuiltInEffects();
    void OnAddFlickerStar();
    void OnEditMaterial();
    // The selected program of the current segment, or null.
    Program* SelectedProgram() const;
    void OnUpdateEditMaterial(CCmdUI* pCmdUI);
    bool IsEffectDialogOpen();
    void AddProgram(Program* program);
    void UpdateProgram(Program* workingCopy, Program* target);
    void OnEffectDialogClosed(int dialogId);
    // Every open editor ends as its Cancel ends it (the animation browser
    // hides), and playback stops: called before New, Open and the end of the
    // program replace or free the project the editors preview into and edit.
    void EndEditors();
    // The media thumbnail index of path, rendering one for a new path.
    int MediaThumbnailIndex(const CString& path);

    // Tree building blocks.
    QvSegmentGourp* GetSegment(int index) const;
    static ProgramView* GetSegmentView(int index, QvSegmentGourp* segment);
    QvSegmentGourp* NewSegment(BOOL addView, BOOL notify);
    ProgramView* NewView(QvSegmentGourp* segment, BOOL notify);
    int AddProgramToView(NodeInfo* viewNode, Program* program);
    void SelectNode(NodeInfo* node);

    // Tree commands.
    void OnMoveNodeUp();
    void OnMoveNodeDown();
    void OnCopyNode();
    void OnPasteNode();
    void OnDeleteNode();
    void InsertSegmentAfterCurrent();
    void RenameNode();
    void SetNodeName(int pageKind, const CString& name);
    void DeleteSegmentAt(int index);
    void DeleteViewAt(QvSegmentGourp* segment, int index, BOOL confirm);
    void DeleteProgramAt(ProgramView* view, int index, BOOL confirm);

    // Segment, view and program properties.
    int OnSegmentPropertyChanged(int id, int value, const CString& text);
    // value: integer ids; realValue: id 95.
    int OnViewPropertyChanged(int id, int value, double realValue = 0.0);
    int SetViewShowTime(QvSegmentGourp* segment, ProgramView* view, double seconds);
    int SetViewTimeBase(QvSegmentGourp* segment, ProgramView* view, BOOL flag);
    void SetViewTransparentMode(int mode);
    void SetViewTransparency(BYTE value);
    void SetViewRepeatCount(int count);
    void SetViewAreaLocked(BYTE value);
    int OnProgramPropertyChanged(int segmentNumber, int id, const CString& value);
    void EditSegmentTimeTrigger(int trigger);
    int ApplyFourColorMode(int index, BYTE segmentWhiteValue);
    // Re-fits the scan lines to a new project width or height.
    void RefitScanLines();
    // The project's frames once RefitScanLines has fitted its scan lines to
    // a project of the size.
    long long ProjectFramesAtSize(int width, int height) const;

    // Rectangles.
    static void ProjectRectToCanvas(unsigned zoom, const CRect& project, CRect& canvas, int layoutType, int dotGap);
    void RecomputeViewCanvasRects();
    void ApplyTrackedViewRect(const CRect& canvas, int handleCode);
    void ShowTrackedRectText(const CRect& canvas);
    void GetCurrentViewRect(CRect& rect);
    void ReleaseViewBuffers();

    // Older project files.
    static void ConvertLegacySegments(CDornelDoc* doc, LegacySegmentList& legacy);
    static void FreeLegacySegments(LegacySegmentList& legacy);

    // Members (see the document's description for each).
    CWnd* m_pViewPanel = nullptr;
    CWnd* m_pTreePanel = nullptr;
    CWnd* m_pPropertyPanel = nullptr;
    CEffectEditor* m_pWordsEditor = nullptr;
    CEffectEditor* m_pScanLineEditor = nullptr;
    CEffectEditor* m_pColourEffectEditor = nullptr;
    CEffectEditor* m_pVideoEditor = nullptr;
    CEffectEditor* m_pImageShowEditor = nullptr;
    CEffectEditor* m_pColorPlusEditor = nullptr;
    CEffectEditor* m_pAnimationBrowser = nullptr;
    CEffectEditor* m_pFlickerEditor = nullptr;
    int m_playState = PLAY_STOPPED;
    // Counts the projects made or opened, so that the player knows a new one
    // starts at its first frame.
    unsigned m_projectGeneration = 0;
    unsigned m_zoomPercent = kDefaultZoom;
    // The document's lock, taken by the document, the engine and the editors
    // (some from threads of their own, always waiting without a time limit):
    // a critical section, which the owner may take again like the kernel
    // mutex it replaces, but which costs nothing to take where a kernel
    // mutex costs a trip to the system on every frame.
    CCriticalSection m_mutex;
    int m_currentSegment = -1;
    int m_editedProgramKind = kNoEditedProgram;
    int m_editSegment = -1;
    // The dialog identifier of the editor that holds the edit under way (0
    // none): editors open side by side, and only this one's close ends it.
    int m_editDialogId = 0;
    int m_screen = 0;
    CString m_offlineFolder;
    int m_opening = 0;
    // Set by SetLayoutUnusable, cleared when a layout is taken or cleared.
    bool m_layoutUnusable = false;
    int m_listSelector = 2;
    CString m_projectPath;
    SegmentList m_segments;
    ProjSet m_projectSettings;
    SegmentList m_previewSegments;
    ProjSet m_previewSettings;
    ColorTemplateList m_colourTemplates;
    BitmapList m_colourTemplateThumbs;
    BitmapList m_mediaThumbs;
    PixPointList m_pixels;
    int m_controllerCount = 0;
    CStringArray m_mediaPaths;
    // Whether each media file's thumbnail was drawn (its decoder opened it),
    // by m_mediaPaths' index.
    std::vector<bool> m_mediaOpened;
    CString m_pixPath;
    BitmapList m_stripThumbs;
    ColorTemplateArrayExList m_colourStrips;
    AniPreviewList m_animationPreviews;
    PixPortMap* m_pPixelMap;
    int m_maxPixelsPerPort = 0;
    ColorTemplateList m_textureTemplates;
    BitmapList m_textureTemplateThumbs;
    ColorTemplateArrayPtrList m_templateFiles;
    NodeInfo* m_pSelectedNode = nullptr;
    NodeInfo* m_pCurrentViewNode = nullptr;
    Program* m_pSelectedProgram = nullptr;
    int m_dotGap = 0;
    NodeInfo* m_pCopySourceNode = nullptr;
    int m_copySourceSegment = 0;
    int m_aviPerSegment = 0;
    int m_regionEditing = 0;
    int m_filePerSegment = 1;
    int m_offlineEncryption = 0;
    char m_offlinePassword[4] = {};
    int m_fileSizeLimit = 1;
    int m_offlineFileCounter = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void StopPlayback();
    void ResetForNewProject();
    void SetCaption(const CString& path, BOOL onlyWhenVisible, const CString& productTitle);
    CString LangText(LPCTSTR section, int key, LPCTSTR fallback);
    // Texts the project file's code page cannot hold: the user is shown
    // which the save changes and how, and may keep the project unsaved
    // (false).
    bool ConfirmTextsChangedBySave();
    LRESULT SendPanel(CWnd* panel, UINT message, WPARAM wParam, LPARAM lParam);
    void PostPanel(CWnd* panel, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL AllPanelsBound() const;
    void RenderOpenThumbnails();
    // Language text (section HINT) of the message below.
    static constexpr int kHintMediaMissingAtOpen = 302;
    // After an open: the video files and the pictures of the project's
    // programs that are missing, no longer open or no longer read as
    // pictures are named to the user. The media files from index
    // `renderedFrom` on had their thumbnails drawn by the open.
    void TellUnopenedMedia(INT_PTR renderedFrom);
    void RebindFixtureScanItems();
    void SetZoomLocked(unsigned zoom, int subCommand);
    // The pixel map of pixPath read into map (empty), and the size of its
    // grid; false, the user told, when that grid is larger than a project
    // can be.
    bool ReadLayoutPixels(const CString& pixPath, PixPortMap& map, std::pair<int, int>& size);
    // Makes a map read by ReadLayoutPixels the document's (map is left
    // empty).
    void AdoptLayoutPixels(const CString& pixPath, PixPortMap& map, std::pair<int, int> size);
    // Destroys the editor of the dialog id (when open) and drops the
    // preview list, under the mutex.
    void DropEditor(int dialogId);
    // The slots of the editors that end by their close notice (all but the
    // animation browser, which stays).
    std::array<CEffectEditor**, 7> ModelessEditorSlots()
    {
        return { &m_pWordsEditor, &m_pScanLineEditor, &m_pColourEffectEditor, &m_pVideoEditor, &m_pImageShowEditor,
            &m_pColorPlusEditor, &m_pFlickerEditor };
    }
    void EnsureView();
    // True, after telling the user, while an editor makes a new program:
    // its program is not in the project yet, a segment made for it is, and
    // the editor's Cancel takes that away again.
    bool RefuseSaveForEditor();
    // The project as a new-program editor found it before it made a segment
    // with a view for the program: an editor that ends without putting a
    // program there takes the segment away again.
    struct EditorSegmentMark {
        QvSegmentGourp* made = nullptr;
        int dialogId = 0;
        NodeInfo* currentView = nullptr;
        NodeInfo* selected = nullptr;
        NodeInfo* statusView = nullptr;
        int currentSegment = -1;
        BOOL modified = FALSE;
        // The change count once the editor was open.
        unsigned changes = 0;
    };
    // Removes the segment of the mark when it still holds nothing but its
    // empty view: the selection and, when nothing else changed since, the
    // modified flag are as before it was made.
    void TakeBackEditorSegment();
    // Shows the open editor of the slot, or makes one (first ensuring a view
    // when asked); false, with the project list active again, when none
    // could be made.
    bool OpenModeless(CEffectEditor*& slot, EffectEditorRequest request, bool ensureView);
    void CentreEditor(CEffectEditor* editor);
    // The view a handed-over program goes into, made when there is none.
    ProgramView* HandOverView(QvSegmentGourp** segment);
    Program* CloneForProject(const Program* program) const;
    void RenumberSegments();
    void MoveNode(int step);
    ProgramView* CurrentView(QvSegmentGourp** segment = nullptr) const;
    // Where program (null: a new one, handed over to the current view) plays:
    // its segment and view (null: a new one) and the view's timing without it.
    // False for a program that is not in the project.
    bool ProgramSlot(const Program* program, QvSegmentGourp** segment, ProgramView** view, ViewTiming& others) const;
    // The status bar shows the place of the view (its rectangle in project
    // pixels), read from the model again whenever the panels are told of a
    // change (RefreshViewStatus).
    void ShowViewStatus(const ProgramView& view);
    void RefreshViewStatus();
    // The status bar shows no place (the view it showed left, or goes).
    void ForgetViewStatus();
    BOOL ConfirmDelete(const NodeInfo* node);
    // A paste's copies of a view's programs, the frames of a view pasted
    // with them, and that view made in target.
    std::vector<Program*> CloneViewPrograms(const ProgramView& source) const;
    long long PastedViewFrames(const std::vector<Program*>& clones) const;
    void CopyViewInto(QvSegmentGourp* target, const ProgramView& source, const std::vector<Program*>& clones);
    // The project's total (and the played frames with it) from its segments.
    void RecountProjectFrames();
    // The project's frames with the views that count gives a number of
    // frames (none keeps the view's own) counted at that number, their
    // segments counted again.
    long long ProjectFramesWithViews(const std::function<std::optional<long long>(const ProgramView&)>& count) const;
    // Recounts every view that change (which may change its programs) says
    // changed, and their segments; the panels hear of it.
    void RecountChangedViews(const std::function<bool(ProgramView&)>& change);
    // True, after telling the user by how much, when an edit would make the
    // project frames long and that is longer than it may get.
    bool RefuseTooLong(long long frames);
    void FreeLibraries();

    // Commands of the message map that carry a fixed argument.
    void OnColorEffect(UINT id);
    void OnScanLine();
    void OnTreeCommand(UINT id);

    CDornelDocHost* m_pHost;
    // The view whose place the status bar shows (null none); it stays when
    // a segment is selected, and goes with the view.
    NodeInfo* m_pStatusViewNode = nullptr;
    EditorSegmentMark m_editorSegment;
    unsigned m_changeCount = 0;
};

// Frees a list's segments as FreeSegmentList does, always releasing the
// views' frame buffers; programs are freed with them unless keepPrograms.
void FreeSegmentsAndBuffers(SegmentList& list, bool releaseBuffers, bool keepPrograms);
