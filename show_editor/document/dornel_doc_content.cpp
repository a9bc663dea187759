// The project document's content commands: opening the effect editors (one
// at a time), the file choices before them, the hand-over of finished and
// edited programs, and the end of an editor.
#include "dornel_doc.h"

#include <afxdlgs.h>

#include "TextHelpers.h"
#include "ce_flicker_star.h"
#include "media_probe.h"
#include "picture_probe.h"
#include "media_messages.h"
#include "program_color_effect.h"
#include "program_color_effect_plus.h"
#include "program_colorful_words.h"
#include "program_image_show.h"
#include "program_video.h"

namespace {

struct StyleCommand {
    UINT id;
    int style;
};

constexpr StyleCommand kStyleCommands[] = {
    { 32859, 0 },
    { 32860, 1 },
    { 32862, 2 },
    { 32863, 3 },
    { 32861, 4 },
    { 32864, 5 },
    { 32876, 6 },
    { 32866, 7 },
    { 32877, 8 },
    { 32868, 9 },
    { 32869, 10 },
    { 32871, 11 },
    { 32872, 12 },
    { 32873, 13 },
    { 32875, 14 },
    { 32878, 15 },
    { 32879, 16 },
    { 32880, 17 },
    { 32881, 18 },
    { 32882, 19 },
};

constexpr LPCWSTR kVideoFilter = L"Video Files|*.AVI;*.SWF;*.DivX;*.Div;*.Xvid;*.MPGE;*.MPG;*.DAT;*.WMV;*.ASF;*.ASX;"
                                 L"\t\t*.RM;*.RMVB;*.MOV;*.QT;*.3GP;*.3G2;*.MP4;*.M4V;*.FLV;*.TOL||";

} // namespace

void CDornelDoc::OnColorEffect(UINT id)
{
    for (const StyleCommand& command : kStyleCommands) {
        if (command.id == id) {
            AddColorEffect(command.style, FALSE);
            return;
        }
    }
}

void CDornelDoc::OnScanLine()
{
    AddColorEffect(21, TRUE);
}

void CDornelDoc::EnsureView()
{
    if (m_pCurrentViewNode != nullptr)
        return;
    // A new view becomes the current one only while the project list is the
    // active one; an editor's preview may already have made it the preview.
    const int selector = m_listSelector;
    m_listSelector = 1;
    NewSegment(TRUE, TRUE);
    m_listSelector = selector;
}

void CDornelDoc::CentreEditor(CEffectEditor* editor)
{
    CRect mainRect;
    if (!Host().GetMainWindowRect(mainRect))
        return;
    CRect rect = editor->GetWindowRect();
    editor->MoveTo(
        mainRect.left + (mainRect.Width() - rect.Width()) / 2, mainRect.top + (mainRect.Height() - rect.Height()) / 2);
}

bool CDornelDoc::OpenModeless(CEffectEditor*& slot, EffectEditorRequest request, bool ensureView)
{
    if (slot != nullptr) {
        m_listSelector = 0;
        slot->BringToFront();
        return true;
    }
    EditorSegmentMark mark;
    mark.dialogId = request.dialogId;
    mark.currentView = m_pCurrentViewNode;
    mark.selected = m_pSelectedNode;
    mark.statusView = m_pStatusViewNode;
    mark.currentSegment = m_currentSegment;
    mark.modified = IsModified();
    const INT_PTR segments = m_segments.GetSize();
    // The view is made only once the command is going to open an editor, so
    // that a refused command leaves no empty segment behind.
    if (ensureView)
        EnsureView();
    if (m_segments.GetSize() > segments) {
        mark.made = m_segments.GetAt(segments);
        m_editorSegment = mark;
    }
    m_listSelector = 0;
    slot = Host().CreateEffectEditor(request);
    if (mark.made != nullptr)
        m_editorSegment.changes = m_changeCount;
    if (slot != nullptr) {
        slot->Show();
        CentreEditor(slot);
        return true;
    }
    // Nothing opened: the project plays again, no edit stays under way, a
    // segment made for the editor goes again, and the user is told.
    {
        CSingleLock lock(&m_mutex, TRUE);
        FreePreviewList();
        m_listSelector = 1;
        if (request.editMode) {
            m_editSegment = -1;
            m_editDialogId = 0;
        }
    }
    if (mark.made != nullptr)
        TakeBackEditorSegment();
    NotifyPanel(m_pTreePanel);
    AfxMessageBox(LangText(L"HINT", 60, L"This editor could not be opened."));
    return false;
}

void CDornelDoc::SetModifiedFlag(BOOL bModified)
{
    if (bModified)
        ++m_changeCount;
    CDocument::SetModifiedFlag(bModified);
}

bool CDornelDoc::NodeInProject(const NodeInfo* node) const
{
    if (node == nullptr)
        return false;
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
        const QvSegmentGourp* segment = m_segments.GetAt(s);
        if (segment->m_pNode == node)
            return true;
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
            const ProgramView* view = segment->m_views.GetAt(v);
            if (view->m_pNode == node)
                return true;
            for (INT_PTR p = 0; p < view->m_programs.GetSize(); ++p)
                if (view->m_programs.GetAt(p)->m_pNode == node)
                    return true;
        }
    }
    return false;
}

void CDornelDoc::TakeBackEditorSegment()
{
    const EditorSegmentMark mark = m_editorSegment;
    m_editorSegment = EditorSegmentMark();
    INT_PTR index = -1;
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s)
        if (m_segments.GetAt(s) == mark.made)
            index = s;
    if (mark.made == nullptr || index < 0)
        return;
    // A segment the user has given more views or a program is the user's.
    const ProgramViewList& views = mark.made->m_views;
    if (views.GetSize() > 1 || (views.GetSize() == 1 && views.GetAt(0)->m_programs.GetSize() > 0))
        return;
    const auto inMade = [&](const NodeInfo* node) {
        if (node == nullptr)
            return false;
        if (node == mark.made->m_pNode)
            return true;
        for (INT_PTR v = 0; v < views.GetSize(); ++v)
            if (views.GetAt(v)->m_pNode == node)
                return true;
        return false;
    };
    const int number = static_cast<int>(index) + 1;
    {
        CSingleLock lock(&m_mutex, TRUE);
        const bool selectedMade = inMade(m_pSelectedNode) || inMade(m_pCurrentViewNode);
        const bool statusMade = inMade(m_pStatusViewNode);
        if (inMade(m_pCopySourceNode))
            m_pCopySourceNode = nullptr;
        SegmentList made;
        made.Add(mark.made);
        m_segments.RemoveAt(index);
        FreeSegmentsAndBuffers(made, true, false);
        RenumberSegments();
        if (selectedMade) {
            // The selection goes back to what the user had selected.
            m_pCurrentViewNode = NodeInProject(mark.currentView) ? mark.currentView : nullptr;
            m_pSelectedNode = NodeInProject(mark.selected) ? mark.selected : nullptr;
            m_currentSegment
                = mark.currentSegment >= 1 && mark.currentSegment <= m_segments.GetSize() ? mark.currentSegment : -1;
        } else if (m_currentSegment == number) {
            m_currentSegment = -1;
        } else if (m_currentSegment > number) {
            --m_currentSegment;
        }
        if (m_copySourceSegment == number)
            m_copySourceSegment = 0;
        else if (m_copySourceSegment > number)
            --m_copySourceSegment;
        // The status bar shows the place it showed before (read again when
        // the panels are told below), or nothing.
        if (statusMade) {
            if (NodeInProject(mark.statusView))
                m_pStatusViewNode = mark.statusView;
            else
                ForgetViewStatus();
        }
    }
    if (m_changeCount == mark.changes)
        SetModifiedFlag(mark.modified);
    NotifyPanel(m_pTreePanel);
    NotifyPanel(m_pPropertyPanel);
    // The property panel shows the pages of the item selected again.
    if (m_pSelectedNode != nullptr)
        SendPanel(m_pPropertyPanel, WM_SHOW_PROPERTIES, 0, reinterpret_cast<LPARAM>(m_pSelectedNode));
}

bool CDornelDoc::IsEffectDialogOpen()
{
    // The image-show editor and the animation browser may stay open beside
    // another editor: they are not counted.
    CEffectEditor* editors[] = { m_pWordsEditor, m_pScanLineEditor, m_pColourEffectEditor, m_pVideoEditor,
        m_pColorPlusEditor, m_pFlickerEditor };
    bool open = false;
    for (CEffectEditor* editor : editors) {
        if (editor != nullptr) {
            // The user asked for an editor: the open one comes to the front.
            CentreEditor(editor);
            editor->BringToFront();
            open = true;
        }
    }
    return open;
}

void CDornelDoc::AddColorEffect(int style, BOOL skipChooser)
{
    if (IsEffectDialogOpen())
        return;
    ColorTemplate* chosen = nullptr;
    if (!skipChooser && !Host().ChooseColorTemplate(chosen))
        return;
    StopPlayback();
    EffectEditorRequest request;
    request.style = style;
    request.chosenTemplate = chosen;
    if (style == 21) {
        request.dialogId = IDD_EDITOR_SCAN_LINE;
        OpenModeless(m_pScanLineEditor, request, true);
    } else {
        request.dialogId = IDD_EDITOR_COLOR_EFFECT;
        OpenModeless(m_pColourEffectEditor, request, true);
    }
}

void CDornelDoc::OnAddVideo()
{
    if (IsEffectDialogOpen())
        return;
    StopPlayback();
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kVideoFilter);
    if (dialog.DoModal() != IDOK) {
        m_listSelector = 1;
        return;
    }
    AddVideoFile(dialog.GetPathName());
}

int CDornelDoc::MediaThumbnailIndex(const CString& path)
{
    int index = FindStringIndex(path, m_mediaPaths);
    if (index >= 0)
        return index;
    HWND main = Host().GetMainWindow();
    HDC windowDC = ::GetDC(main);
    auto* thumb = new CBitmap;
    bool opened = false;
    HDC memDC = ::CreateCompatibleDC(windowDC);
    HBITMAP bitmap = ::CreateCompatibleBitmap(windowDC, 256, 256);
    if (memDC != nullptr && bitmap != nullptr) {
        HGDIOBJ old = ::SelectObject(memDC, bitmap);
        opened = RenderMediaThumbnail(path, memDC) == 1;
        ::SelectObject(memDC, old);
        thumb->Attach(bitmap);
    } else if (bitmap != nullptr) {
        ::DeleteObject(bitmap);
    }
    if (memDC != nullptr)
        ::DeleteDC(memDC);
    ::ReleaseDC(main, windowDC);
    m_mediaPaths.Add(path);
    m_mediaThumbs.Add(thumb);
    m_mediaOpened.push_back(opened);
    return static_cast<int>(m_mediaPaths.GetSize()) - 1;
}

void CDornelDoc::TellUnopenedMedia(INT_PTR renderedFrom)
{
    CStringArray checked;
    CStringArray unopened;
    // Each file once, however many programs use it.
    auto firstTime = [&checked](const CString& path) {
        if (FindStringIndex(path, checked) >= 0)
            return false;
        checked.Add(path);
        return true;
    };
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
        QvSegmentGourp* segment = m_segments.GetAt(s);
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
            ProgramView* view = segment->m_views.GetAt(v);
            for (INT_PTR p = 0; p < view->m_programs.GetSize(); ++p) {
                const Program* program = view->m_programs.GetAt(p);
                if (const auto* show = dynamic_cast<const ProgramImageShow*>(program)) {
                    CStringArray pictures;
                    for (INT_PTR i = 0; i < show->m_imagePaths.GetSize(); ++i)
                        if (firstTime(show->m_imagePaths[i]))
                            pictures.Add(show->m_imagePaths[i]);
                    // The background picture counts where the show draws it.
                    if (show->m_backgroundKind == 2 && !show->m_backgroundImage.IsEmpty()
                        && firstTime(show->m_backgroundImage))
                        pictures.Add(show->m_backgroundImage);
                    LeaveOutUnreadablePictures(pictures, unopened);
                    continue;
                }
                const auto* video = dynamic_cast<const ProgramVideo*>(program);
                if (video == nullptr || video->m_mediaKind != MEDIA_VIDEO || !firstTime(video->m_filePath))
                    continue;
                bool opens = ::GetFileAttributesW(video->m_filePath) != INVALID_FILE_ATTRIBUTES;
                const INT_PTR known = FindStringIndex(video->m_filePath, m_mediaPaths);
                if (opens && known >= renderedFrom && static_cast<size_t>(known) < m_mediaOpened.size()) {
                    // Its thumbnail was just drawn, or not.
                    opens = m_mediaOpened[static_cast<size_t>(known)];
                } else if (opens) {
                    HDC screen = ::GetDC(nullptr);
                    const int handle
                        = GetMediaDecoders().FFmpegFileOpen(video->m_filePath, screen, 0, 0, 16, 16, 0, 0, 0, 0);
                    ::ReleaseDC(nullptr, screen);
                    opens = handle >= 0;
                    if (opens)
                        GetMediaDecoders().FFmpegFileClose(handle);
                }
                if (!opens)
                    unopened.Add(video->m_filePath);
            }
        }
    }
    if (unopened.GetSize() == 0)
        return;
    AfxMessageBox(NamedFilesMessage(Host().GetLangText(L"HINT", kHintMediaMissingAtOpen),
                      L"These files of the project's programs are missing, or can no longer be opened as videos or "
                      L"read as pictures. Their programs show nothing of them until the files are back in place or "
                      L"the programs are given other files:%s",
                      unopened),
        MB_OK | MB_ICONEXCLAMATION);
}

void CDornelDoc::AddVideoFile(const CString& path)
{
    MediaFileKind kind = MediaKindOfPath(path);
    HWND main = Host().GetMainWindow();
    HDC windowDC = ::GetDC(main);
    bool usable = false;
    bool tooLarge = false;
    if (kind == MEDIA_FILE_VIDEO) {
        int handle = GetMediaDecoders().FFmpegFileOpen(path, windowDC, 0, 0, 100, 100, 0, 0, 0, 0);
        if (handle >= 0)
            GetMediaDecoders().FFmpegFileClose(handle);
        usable = handle >= 0;
        tooLarge = handle == kVideoPictureTooLarge;
    } else {
        // An animation its library cannot open would give a program of no
        // frames that never plays: the user hears about it now instead.
        usable = (kind == MEDIA_FILE_SWF ? GetSwfFrameCount(windowDC, path) : GetTolFrameCount(windowDC, path)) > 0;
    }
    ::ReleaseDC(main, windowDC);
    if (!usable) {
        if (tooLarge)
            AfxMessageBox(LangText(L"HINT", 63,
                L"The pictures of this video are too large to play. A video can be at most 16384 pixels wide or "
                L"high, and at most 8192 x 4320 pixels."));
        else
            AfxMessageBox(kind == MEDIA_FILE_VIDEO ? LangText(L"HINT", 18, L"This video file cannot be opened.")
                                                   : LangText(L"HINT", 61, L"This animation file cannot be opened."));
        m_listSelector = 1;
        return;
    }
    int index = MediaThumbnailIndex(path);
    EffectEditorRequest request;
    request.dialogId = IDD_EDITOR_VIDEO;
    request.thumbnailIndex = index;
    OpenModeless(m_pVideoEditor, request, true);
}

void CDornelDoc::OnAddColorfulWords()
{
    if (IsEffectDialogOpen())
        return;
    StopPlayback();
    EffectEditorRequest request;
    request.dialogId = IDD_EDITOR_COLORFUL_WORDS;
    OpenModeless(m_pWordsEditor, request, true);
}

void CDornelDoc::OnAddImageShow()
{
    if (IsEffectDialogOpen())
        return;
    StopPlayback();
    CFileDialog dialog(
        TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kImageShowFileFilter);
    dialog.m_ofn.nMaxFile = kImageShowNameChars;
    if (dialog.DoModal() != IDOK) {
        m_listSelector = 1;
        return;
    }
    CStringArray files;
    POSITION pos = dialog.GetStartPosition();
    while (pos != nullptr)
        files.Add(dialog.GetNextPathName(pos));
    // A file that is no picture would show nothing: the user hears which
    // were not taken, and the editor opens on the others.
    CStringArray refused;
    LeaveOutUnreadablePictures(files, refused);
    if (refused.GetSize() > 0)
        AfxMessageBox(PicturesNotTakenMessage(Host().GetLangText(L"HINT", kHintPicturesNotTaken), refused),
            MB_OK | MB_ICONEXCLAMATION);
    if (files.GetSize() == 0) {
        m_listSelector = 1;
        return;
    }
    EffectEditorRequest request;
    request.dialogId = IDD_EDITOR_IMAGE_SHOW;
    request.imageFiles = &files;
    OpenModeless(m_pImageShowEditor, request, true);
}

void CDornelDoc::OnScreenCapture()
{
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"Video Files(*.AVI)|*.avi||");
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    Host().MinimizeMainWindow();
    Host().RunScreenRecorder(path);
    Host().ShowMainWindowMaximized();
    DWORD attributes = ::GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        ImportCapturedVideo(path);
}

void CDornelDoc::ImportCapturedVideo(const CString& path)
{
    EnsureView();
    bool wasPlaying = m_playState == PLAY_PLAYING;
    StopPlayback();
    m_listSelector = 0;
    int index = MediaThumbnailIndex(path);
    Host().RunVideoEditorModal(index);
    StopPlayback();
    FreePreviewList();
    m_listSelector = 1;
    SendPanel(m_pViewPanel, WM_PROJECT_CHANGED, 1, 0);
    if (wasPlaying)
        OnPlay();
}

void CDornelDoc::OnShowMaker()
{
    Host().RunShowMaker();
    m_listSelector = 1;
}

void CDornelDoc::AddColorPlus()
{
    if (IsEffectDialogOpen())
        return;
    EffectEditorRequest request;
    request.dialogId = IDD_EDITOR_COLOR_PLUS;
    OpenModeless(m_pColorPlusEditor, request, true);
}

void CDornelDoc::OnAddFlickerStar()
{
    if (IsEffectDialogOpen())
        return;
    EffectEditorRequest request;
    request.dialogId = IDD_EDITOR_FLICKER_DOT;
    OpenModeless(m_pFlickerEditor, request, true);
}

void CDornelDoc::OnBuiltInEffects()
{
    if (IsEffectDialogOpen())
        return;
    if (m_pAnimationBrowser != nullptr) {
        m_listSelector = 0;
        m_pAnimationBrowser->BuildPreviewSegment();
        m_pAnimationBrowser->BringToFront();
        m_pAnimationBrowser->LocalizeLabels();
        return;
    }
    // The browser adds nothing itself: the video import editor it hands its
    // file to makes the view the program goes into.
    EffectEditorRequest request;
    request.dialogId = IDD_EDITOR_ANI_PREVIEW;
    OpenModeless(m_pAnimationBrowser, request, false);
}

Program* CDornelDoc::SelectedProgram() const
{
    QvSegmentGourp* segment = GetSegment(m_currentSegment - 1);
    const NodeInfo* node = m_pSelectedNode;
    if (segment == nullptr || node == nullptr || node->m_kind != NODE_PROGRAM)
        return nullptr;
    ProgramView* view = GetSegmentView(node->m_parent - 1, segment);
    if (view == nullptr || node->m_index < 1 || node->m_index > view->m_programs.GetSize())
        return nullptr;
    return view->m_programs.GetAt(node->m_index - 1);
}

void CDornelDoc::OnUpdateEditMaterial(CCmdUI* pCmdUI)
{
    // Edit does something only for a selected program.
    pCmdUI->Enable(SelectedProgram() != nullptr);
}

void CDornelDoc::OnEditMaterial()
{
    if (IsEffectDialogOpen() || m_editSegment > 0)
        return;
    Program* program = SelectedProgram();
    if (program == nullptr)
        return;

    EffectEditorRequest request;
    request.editMode = TRUE;
    request.target = program;
    CEffectEditor** slot = nullptr;
    if (program->m_programType == PROGRAM_TYPE_MEDIA) {
        request.dialogId = IDD_EDITOR_VIDEO;
        slot = &m_pVideoEditor;
    } else if (program->IsKindOf(RUNTIME_CLASS(ProgramColorEffect))) {
        int style = static_cast<ProgramColorEffect*>(program)->m_style;
        request.style = style;
        if (style >= 21 && style <= 24) {
            if (IsEffectDialogOpen())
                return;
            request.dialogId = IDD_EDITOR_SCAN_LINE;
            slot = &m_pScanLineEditor;
        } else {
            request.dialogId = IDD_EDITOR_COLOR_EFFECT;
            slot = &m_pColourEffectEditor;
        }
    } else if (program->IsKindOf(RUNTIME_CLASS(ProgramColorEffectPlusArray))) {
        request.dialogId = IDD_EDITOR_COLOR_PLUS;
        slot = &m_pColorPlusEditor;
    } else if (program->m_programType == PROGRAM_TYPE_COLORFUL_WORDS) {
        if (IsEffectDialogOpen())
            return;
        request.dialogId = IDD_EDITOR_COLORFUL_WORDS;
        slot = &m_pWordsEditor;
    } else if (program->m_programType == PROGRAM_TYPE_IMAGE_SHOW) {
        request.dialogId = IDD_EDITOR_IMAGE_SHOW;
        slot = &m_pImageShowEditor;
    } else if (program->m_programType == PROGRAM_TYPE_FLICKER_STAR) {
        request.dialogId = IDD_EDITOR_FLICKER_DOT;
        slot = &m_pFlickerEditor;
    }
    if (slot == nullptr) {
        // Nothing changes for a program no editor makes; the user is told.
        AfxMessageBox(LangText(L"HINT", 62, L"This program kind has no editor."));
        return;
    }
    if (*slot != nullptr) {
        // An editor of that kind open beside (the image-show editor) is only
        // shown: it goes on with its own program, and no edit starts.
        OpenModeless(*slot, request, false);
        return;
    }
    m_editSegment = m_currentSegment;
    m_editDialogId = request.dialogId;
    StopPlayback();
    m_editedProgramKind = program->m_programType;
    OpenModeless(*slot, request, false);
}

void CDornelDoc::AddProgram(Program* program)
{
    NodeInfo* added = nullptr;
    if (Program* clone = CloneForProject(program)) {
        QvSegmentGourp* segment = nullptr;
        ProgramView* view = HandOverView(&segment);
        AddProgramToView(view->m_pNode, clone);
        // Counted from the view's timing, as the editor's limit counted it:
        // a repeated view plays the new program as often as the others, a
        // view with a show time keeps it.
        RecountViewFrames(view);
        RecountSegmentFrames(segment);
        // The new program is selected, as by a click in the tree (the
        // editor's preview list was the active one, so adding it did not).
        m_currentSegment = segment->m_pSegmentInfo->m_number;
        SelectNode(clone->m_pNode);
        added = clone->m_pNode;
    }
    if (m_segments.GetSize() > 0) {
        Host().EnableFileMenuItem(ID_DOC_EXPORT_AVI, TRUE);
        if (HasUsableLayout())
            Host().EnableFileMenuItem(ID_DOC_EXPORT_OFFLINE, TRUE);
    }
    NotifyPanel(m_pPropertyPanel);
    PostPanel(m_pViewPanel, WM_PROJECT_CHANGED, 1, 0);
    NotifyPanel(m_pTreePanel);
    if (added != nullptr)
        SendPanel(m_pPropertyPanel, WM_SHOW_PROPERTIES, 0, reinterpret_cast<LPARAM>(added));
    SetModifiedFlag();
}

ProgramView* CDornelDoc::HandOverView(QvSegmentGourp** segmentOut)
{
    // The program goes into the current view. When there is none any more
    // (the tree lost the selection, or the view was deleted while the editor
    // was open) the user's work is not dropped: it gets a new view, in the
    // current segment when there is one, else in a new segment.
    QvSegmentGourp* segment = nullptr;
    ProgramView* view = CurrentView(&segment);
    if (view == nullptr) {
        segment = GetSegment(m_currentSegment - 1);
        if (segment == nullptr)
            segment = NewSegment(FALSE, FALSE);
        view = NewView(segment, FALSE);
        m_pCurrentViewNode = view->m_pNode;
    }
    *segmentOut = segment;
    return view;
}

void CDornelDoc::UpdateProgram(Program* workingCopy, Program* target)
{
    if (m_editSegment == -1 || m_editSegment > m_segments.GetSize())
        return;
    // The edited program may have been deleted from the tree while its
    // editor was open; never write into a freed program.
    QvSegmentGourp* segment = nullptr;
    ProgramView* view = nullptr;
    if (workingCopy == nullptr || target == nullptr || !FindProgram(target, &segment, &view))
        return;
    if (target->m_programType == PROGRAM_TYPE_MEDIA && target->IsKindOf(RUNTIME_CLASS(ProgramVideo))
        && workingCopy->IsKindOf(RUNTIME_CLASS(ProgramVideo))) {
        ProgramVideo::CopyFrom(static_cast<ProgramVideo*>(target), static_cast<ProgramVideo*>(workingCopy));
    } else if (target->IsKindOf(RUNTIME_CLASS(ProgramColorEffect))) {
        if (workingCopy->IsKindOf(RUNTIME_CLASS(ProgramColorEffect)))
            ProgramColorEffect::CopyFrom(
                static_cast<ProgramColorEffect*>(target), static_cast<ProgramColorEffect*>(workingCopy));
    } else if (target->IsKindOf(RUNTIME_CLASS(ProgramColorEffectPlusArray))) {
        if (workingCopy->IsKindOf(RUNTIME_CLASS(ProgramColorEffectPlusArray)))
            ProgramColorEffectPlusArray::CopyFrom(static_cast<ProgramColorEffectPlusArray*>(target),
                static_cast<ProgramColorEffectPlusArray*>(workingCopy));
    } else if (target->m_programType == PROGRAM_TYPE_COLORFUL_WORDS
        && target->IsKindOf(RUNTIME_CLASS(ProgramColorFulWords))
        && workingCopy->IsKindOf(RUNTIME_CLASS(ProgramColorFulWords))) {
        ProgramColorFulWords::CopyFrom(
            static_cast<ProgramColorFulWords*>(target), static_cast<ProgramColorFulWords*>(workingCopy));
    } else if (target->m_programType == PROGRAM_TYPE_IMAGE_SHOW && target->IsKindOf(RUNTIME_CLASS(ProgramImageShow))
        && workingCopy->IsKindOf(RUNTIME_CLASS(ProgramImageShow))) {
        ProgramImageShow::CopyFrom(static_cast<ProgramImageShow*>(target), static_cast<ProgramImageShow*>(workingCopy));
    } else if (target->m_programType == PROGRAM_TYPE_FLICKER_STAR && target->IsKindOf(RUNTIME_CLASS(CEFlickerStar))
        && workingCopy->IsKindOf(RUNTIME_CLASS(CEFlickerStar))) {
        CEFlickerStar::CopyFrom(static_cast<CEFlickerStar*>(target), static_cast<CEFlickerStar*>(workingCopy));
    }
    // The view that holds the program is counted again, wherever the tree's
    // selection went while the editor was open.
    RecountViewFrames(view);
    RecountSegmentFrames(segment);
    NotifyPanel(m_pPropertyPanel);
    PostPanel(m_pViewPanel, WM_PROJECT_CHANGED, 1, 0);
    SetModifiedFlag();
}

void CDornelDoc::OnEffectDialogClosed(int dialogId)
{
    m_playState = PLAY_STOPPED;
    Host().StopPlay();
    DropEditor(dialogId);
    // An editor ended without a program (Cancel, Escape, the close box)
    // leaves the project as it found it.
    if (m_editorSegment.made != nullptr && m_editorSegment.dialogId == dialogId)
        TakeBackEditorSegment();
    // The player showed the editor's preview; it counts the project again.
    SendPanel(m_pViewPanel, WM_PROJECT_CHANGED, 1, 0);
}

void CDornelDoc::EndEditors()
{
    bool ended = false;
    for (CEffectEditor** slot : ModelessEditorSlots()) {
        if (*slot != nullptr) {
            // As its Cancel: the editor goes, and so does a segment made for
            // its program that got nothing else.
            OnEffectDialogClosed((*slot)->GetDialogId());
            ended = true;
        }
    }
    if (m_pAnimationBrowser != nullptr && m_pAnimationBrowser->IsShown()) {
        m_pAnimationBrowser->Hide();
        OnEffectDialogClosed(0);
        ended = true;
    }
    // The engine's timer reads the lists that are about to go.
    if (!ended && m_playState != PLAY_STOPPED) {
        m_playState = PLAY_STOPPED;
        Host().StopPlay();
    }
}

void CDornelDoc::DropEditor(int dialogId)
{
    CSingleLock lock(&m_mutex, TRUE);
    CEffectEditor** slot = nullptr;
    switch (dialogId) {
    case IDD_EDITOR_COLOR_EFFECT:
        slot = &m_pColourEffectEditor;
        break;
    case IDD_EDITOR_VIDEO:
        slot = &m_pVideoEditor;
        break;
    case IDD_EDITOR_COLORFUL_WORDS:
        slot = &m_pWordsEditor;
        break;
    case IDD_EDITOR_SCAN_LINE:
        slot = &m_pScanLineEditor;
        break;
    case IDD_EDITOR_IMAGE_SHOW:
        slot = &m_pImageShowEditor;
        break;
    case IDD_EDITOR_COLOR_PLUS:
        slot = &m_pColorPlusEditor;
        break;
    case IDD_EDITOR_FLICKER_DOT:
        slot = &m_pFlickerEditor;
        break;
    default:
        break;
    }
    if (slot != nullptr && *slot != nullptr) {
        FreePreviewList();
        // An editor beside the closing one keeps its edit.
        if (m_editDialogId == 0 || m_editDialogId == dialogId) {
            m_editSegment = -1;
            m_editDialogId = 0;
        }
        (*slot)->DestroyEditor();
        delete *slot;
        *slot = nullptr;
        m_listSelector = 1;
    }
    FreePreviewList();
    m_listSelector = 1;
}
