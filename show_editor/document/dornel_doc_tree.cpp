// The project document's tree: building segments, views and program nodes,
// the selection, moves, copy, inserting a segment and names.
#include "dornel_doc.h"

#include "frame_limits.h"
#include "program_image_show.h"
#include "program_video.h"
#include "segment_time_play.h"

#include <algorithm>
#include <cwctype>

namespace {

// The language section that the tree's titles and prompts are read from with LangText.
constexpr LPCWSTR kLangItemTitle = L"ITEM_TITLE";

// The file name of a media path for a program node: the part after the last
// backslash when the path holds one after its first character, else the
// kind's word.
CString MediaNodeName(const CString& path, const CString& word)
{
    // Searching from index 1 means a backslash only in the first place does not count. For
    // example, "D:\show\intro.avi" gives "intro.avi", while "intro.avi" and "\intro.avi" both give
    // the word.
    if (path.Find(L'\\', 1) >= 1)
        return path.Mid(path.ReverseFind(L'\\') + 1);
    return word;
}

// Pads the number to at least two digits after an underscore. For example, ("Clip", 3) gives
// "Clip_03", 12 gives "Clip_12" and 123 gives "Clip_123".
CString Numbered(const CString& stem, int number)
{
    CString name;
    name.Format(L"%s_%02d", stem.GetString(), number);
    return name;
}

} // namespace

// Takes a zero-based place, while nodes hold one-based numbers, so callers pass a node's number
// minus one. Anything out of range gives nullptr.
QvSegmentGourp* CDornelDoc::GetSegment(int index) const
{
    if (index < 0 || index >= m_segments.GetSize())
        return nullptr;
    return m_segments.GetAt(index);
}

// A null segment also gives nullptr, so a GetSegment result can be passed straight in without its
// own check.
ProgramView* CDornelDoc::GetSegmentView(int index, QvSegmentGourp* segment)
{
    if (segment == nullptr || index < 0 || index >= segment->m_views.GetSize())
        return nullptr;
    return segment->m_views.GetAt(index);
}

namespace {

// The tree selects a new view: the property panel shows it too, with the
// project's size it was made with, instead of the rows of the view shown
// before (which the user would take for the new view's).
void ShowNewViewProperties(CDornelDoc& doc, const ProgramView* view)
{
    // Only when the view's node is the selected one, which NewView arranges when m_listSelector is
    // nonzero. The node pointer travels in the LPARAM.
    if (view != nullptr && doc.m_pSelectedNode == view->m_pNode)
        doc.Host().SendPanelMessage(
            DOC_PANEL_PROPERTY, doc.m_pPropertyPanel, WM_SHOW_PROPERTIES, 0, reinterpret_cast<LPARAM>(view->m_pNode));
}

} // namespace

// The new segment always goes last, numbered one past the current count. With two segments it gets
// number 3 and the name "<title>_03". Its node has no parent (-1) and index 3. The segment becomes
// the current one. With notify FALSE the caller tells the panels itself, as OnPasteNode does.
QvSegmentGourp* CDornelDoc::NewSegment(BOOL addView, BOOL notify)
{
    auto* segment = new QvSegmentGourp;
    int number = static_cast<int>(m_segments.GetSize()) + 1;
    InitSegmentTimePlay(&segment->m_pSegmentInfo->m_timePlay);
    segment->m_pSegmentInfo->m_number = number;
    segment->m_pSegmentInfo->m_totalFrames = 0;
    segment->SetNode(new NodeInfo(-1, number, Numbered(LangText(kLangItemTitle, 1, L"片段"), number), NODE_SEGMENT));
    m_segments.Add(segment);
    m_currentSegment = number;
    // No program editor stays marked as being edited once the new segment is current.
    m_editedProgramKind = kNoEditedProgram;
    // The first view is made without notifying, so the tree hears once below, after the segment
    // and view both exist.
    ProgramView* view = addView ? NewView(segment, FALSE) : nullptr;
    if (notify) {
        NotifyPanel(m_pTreePanel);
        ShowNewViewProperties(*this, view);
    }
    SetModifiedFlag();
    return segment;
}

// The view is numbered one past the segment's view count and sized to the project. The settings
// that follow are a new view's defaults: it loops once, has no show time, no repeat, full
// brightness, is opaque (255), is not the time base and is unlocked. Its canvas rectangle is then
// derived from its project rectangle with the current zoom, layout type and dot gap.
ProgramView* CDornelDoc::NewView(QvSegmentGourp* segment, BOOL notify)
{
    if (segment == nullptr)
        return nullptr;
    auto* view = new ProgramView;
    view->InitNewView(segment->m_pSegmentInfo->m_number, static_cast<int>(segment->m_views.GetSize()) + 1,
        m_projectSettings.m_width, m_projectSettings.m_height);
    view->m_loopPlay = 1;
    view->m_showTime = 0.0;
    view->m_repeatCount = 0;
    view->m_brightness = 100;
    view->m_timeBase = 0;
    view->m_transparentMode = 0;
    view->m_transparency = 255;
    view->m_areaLocked = 0;
    view->m_frames = 0;
    ProjectRectToCanvas(
        m_zoomPercent, view->m_projectRect, view->m_canvasRect, m_projectSettings.m_layoutType, m_dotGap);
    segment->m_views.Add(view);
    // The new view becomes the current and selected view only when m_listSelector is nonzero.
    // Otherwise the selection is left as it was.
    if (m_listSelector != 0) {
        m_pCurrentViewNode = view->m_pNode;
        m_pSelectedNode = view->m_pNode;
        // Selected as by a click: the status shows its place, not the place
        // of the view selected before.
        ShowViewStatus(*view);
    }
    if (notify) {
        NotifyPanel(m_pTreePanel);
        SendPanel(m_pViewPanel, WM_VIEW_SELECTED, 0, 0);
        ShowNewViewProperties(*this, view);
    }
    // An editor's preview view goes into a segment of its own outside the
    // project: the project has not changed.
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
        if (m_segments.GetAt(s) == segment) {
            SetModifiedFlag();
            break;
        }
    }
    return view;
}

// Always returns 0, whether or not the program was added. viewNode's m_parent is the segment
// number and its m_index the view number. The program's new node keeps only the view number as its
// parent and its one-based place as its index, so program nodes are later found through
// m_currentSegment. Most kinds get a numbered title, so the program's previous name survives only
// for other kinds or an image show without images.
int CDornelDoc::AddProgramToView(NodeInfo* viewNode, Program* program)
{
    if (viewNode == nullptr || program == nullptr)
        return 0;
    ProgramView* view = GetSegmentView(viewNode->m_index - 1, GetSegment(viewNode->m_parent - 1));
    if (view == nullptr)
        return 0;

    CString name;
    if (program->m_pNode != nullptr)
        name = program->m_pNode->m_name;
    int index = static_cast<int>(view->m_programs.GetSize()) + 1;
    switch (program->m_programType) {
    case PROGRAM_TYPE_MEDIA: {
        CString path;
        if (program->IsKindOf(RUNTIME_CLASS(ProgramVideo)))
            path = static_cast<ProgramVideo*>(program)->m_filePath;
        const CString word = LangText(kLangItemTitle, 3, L"视频文件");
        // A video without a path gets a numbered title, for example "<video word>_03" as the third
        // program. A path gives its file name.
        name = path.IsEmpty() ? Numbered(word, index) : MediaNodeName(path, word);
        break;
    }
    case PROGRAM_TYPE_COLOR_EFFECT:
        name = Numbered(LangText(kLangItemTitle, 2, L"炫彩特效"), index);
        break;
    case PROGRAM_TYPE_COLORFUL_WORDS:
        name = Numbered(LangText(kLangItemTitle, 4, L"多彩文字"), index);
        break;
    case PROGRAM_TYPE_IMAGE_SHOW:
        if (program->IsKindOf(RUNTIME_CLASS(ProgramImageShow))) {
            const CStringArray& images = static_cast<ProgramImageShow*>(program)->m_imagePaths;
            if (images.GetSize() > 0)
                name = MediaNodeName(images.GetAt(0), LangText(kLangItemTitle, 3, L"视频文件"));
        }
        break;
    default:
        break;
    }
    program->SetNode(new NodeInfo(viewNode->m_index, index, name, NODE_PROGRAM));
    view->m_programs.Add(program);
    // Only the selection moves here. m_pCurrentViewNode stays on the view.
    if (m_listSelector != 0)
        m_pSelectedNode = program->m_pNode;
    // The program's played frames are added at once and kept within ±kMaxFrameCount. Callers that
    // need the view's full timing call RecountViewFrames afterwards.
    view->m_frames = static_cast<int>(
        std::clamp<long long>(view->m_frames + PlayedFrames(*program), -kMaxFrameCount, kMaxFrameCount));
    SetModifiedFlag();
    return 0;
}

namespace {

CString ViewPlaceText(const CRect& project)
{
    CString text;
    // For the rectangle (10,20)-(74,52) this gives "x:10  y:20  w:64  h:32".
    text.Format(L"x:%d  y:%d  w:%d  h:%d", project.left, project.top, project.Width(), project.Height());
    return text;
}

} // namespace

void CDornelDoc::ShowViewStatus(const ProgramView& view)
{
    // The node is remembered so RefreshViewStatus can read the place again after the view changes.
    m_pStatusViewNode = view.m_pNode;
    Host().SetStatusText(ViewPlaceText(view.m_projectRect));
}

void CDornelDoc::ForgetViewStatus()
{
    m_pStatusViewNode = nullptr;
    Host().SetStatusText(CString());
}

void CDornelDoc::RefreshViewStatus()
{
    if (m_pStatusViewNode == nullptr)
        return;
    if (!NodeInProject(m_pStatusViewNode)) {
        // The view has left the project: its place is no longer shown.
        ForgetViewStatus();
        return;
    }
    // The place is read again: an edit, a drag, a new layout or any other
    // change of the view's rectangle shows at once.
    const NodeInfo& node = *m_pStatusViewNode;
    // The view is looked up again from the node's numbers, so a move that renumbered the nodes
    // still finds it.
    if (const ProgramView* view = GetSegmentView(node.m_index - 1, GetSegment(node.m_parent - 1)))
        Host().SetStatusText(ViewPlaceText(view->m_projectRect));
}

// Does not change m_currentSegment. Callers that select a segment set it themselves, as MoveNode
// does.
void CDornelDoc::SelectNode(NodeInfo* node)
{
    m_pSelectedNode = node;
    if (node == nullptr || node->m_kind == NODE_SEGMENT) {
        m_pCurrentViewNode = nullptr;
        return;
    }
    if (node->m_kind == NODE_VIEW) {
        m_pCurrentViewNode = node;
        SendPanel(m_pViewPanel, WM_VIEW_SELECTED, 0, 0);
        ProgramView* view = GetSegmentView(node->m_index - 1, GetSegment(node->m_parent - 1));
        if (view != nullptr)
            ShowViewStatus(*view);
        return;
    }
    // A program node holds only its view's number, so its view is looked for in the current
    // segment.
    ProgramView* view = GetSegmentView(node->m_parent - 1, GetSegment(m_currentSegment - 1));
    if (view != nullptr) {
        m_pCurrentViewNode = view->m_pNode;
        ShowViewStatus(*view);
    }
}

void CDornelDoc::OnMoveNodeUp()
{
    MoveNode(-1);
}

// A step of -1 moves up and +1 moves down, swapping the node with its neighbour. At either end the
// neighbour lookup gives nullptr and nothing changes. Moving segment 2 up swaps places 1 and 0:
// the moved segment becomes number 1, and every view of both segments takes its segment's new
// number as parent.
void CDornelDoc::MoveNode(int step)
{
    if (m_pSelectedNode == nullptr)
        return;
    NodeInfo* node = m_pSelectedNode;
    int from = node->m_index - 1;
    int to = from + step;
    if (node->m_kind == NODE_SEGMENT) {
        QvSegmentGourp* moved = GetSegment(from);
        QvSegmentGourp* other = GetSegment(to);
        if (moved == nullptr || other == nullptr)
            return;
        std::swap(moved->m_pSegmentInfo->m_number, other->m_pSegmentInfo->m_number);
        // The segment number and the node index are kept equal. Views point at that number through
        // their nodes' m_parent.
        std::swap(moved->m_pNode->m_index, other->m_pNode->m_index);
        for (QvSegmentGourp* segment : { moved, other }) {
            for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v)
                segment->m_views.GetAt(v)->m_pNode->m_parent = segment->m_pSegmentInfo->m_number;
        }
        m_segments.SetAt(from, other);
        m_segments.SetAt(to, moved);
        // Becomes current before SelectNode, because program lookups and later moves go through
        // m_currentSegment.
        m_currentSegment = moved->m_pSegmentInfo->m_number;
        SelectNode(moved->m_pNode);
    } else if (node->m_kind == NODE_VIEW) {
        QvSegmentGourp* segment = GetSegment(node->m_parent - 1);
        ProgramView* moved = GetSegmentView(from, segment);
        ProgramView* other = GetSegmentView(to, segment);
        if (moved == nullptr || other == nullptr)
            return;
        // Programs point at their view's index, so both views' programs are re-parented after the
        // swap.
        std::swap(moved->m_pNode->m_index, other->m_pNode->m_index);
        for (ProgramView* view : { moved, other }) {
            for (INT_PTR p = 0; p < view->m_programs.GetSize(); ++p) {
                if (view->m_programs.GetAt(p)->m_pNode != nullptr)
                    view->m_programs.GetAt(p)->m_pNode->m_parent = view->m_pNode->m_index;
            }
        }
        segment->m_views.SetAt(from, other);
        segment->m_views.SetAt(to, moved);
        SelectNode(moved->m_pNode);
    } else {
        // The range checks are done by hand here, since the programs array has no checked getter
        // like GetSegment.
        ProgramView* view = GetSegmentView(node->m_parent - 1, GetSegment(m_currentSegment - 1));
        if (view == nullptr || from < 0 || to < 0 || from >= view->m_programs.GetSize()
            || to >= view->m_programs.GetSize())
            return;
        Program* moved = view->m_programs.GetAt(from);
        Program* other = view->m_programs.GetAt(to);
        if (moved->m_pNode == nullptr || other->m_pNode == nullptr)
            return;
        std::swap(moved->m_pNode->m_index, other->m_pNode->m_index);
        view->m_programs.SetAt(from, other);
        view->m_programs.SetAt(to, moved);
        SelectNode(moved->m_pNode);
    }
    // The play order is part of the project: closing must ask to save it.
    SetModifiedFlag();
    NotifyPanel(m_pTreePanel);
}

void CDornelDoc::OnMoveNodeDown()
{
    MoveNode(1);
}

// Only the node and the current segment are remembered; nothing is cloned until paste. The segment
// is kept because a program node does not carry its segment number. OnDeleteNode drops the source.
void CDornelDoc::OnCopyNode()
{
    if (m_pSelectedNode == nullptr) {
        AfxMessageBox(LangText(kLangItemTitle, 283, L"Please Click A Node!"));
        return;
    }
    m_pCopySourceNode = m_pSelectedNode;
    m_copySourceSegment = m_currentSegment;
}

// Brings every segment's number, node index and views' parent back to its one-based place. Program
// nodes need nothing, as they refer only to view numbers.
void CDornelDoc::RenumberSegments()
{
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
        QvSegmentGourp* segment = m_segments.GetAt(s);
        int number = static_cast<int>(s) + 1;
        segment->m_pSegmentInfo->m_number = number;
        segment->m_pNode->m_index = number;
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v)
            segment->m_views.GetAt(v)->m_pNode->m_parent = number;
    }
}

// Does nothing without a current segment, for example after a delete has set it to -1. The new
// segment goes just after the current one, and the segments behind it are renumbered.
void CDornelDoc::InsertSegmentAfterCurrent()
{
    int count = static_cast<int>(m_segments.GetSize());
    if (m_currentSegment < 1 || m_currentSegment > count)
        return;
    // The new title continues from the largest number found in the last two characters of any
    // segment name. Names "Clip_01", "Clip_07" and "Mine" give 7, so the title is "Clip_08".
    // "Clip_123" reads 23, and "Clip_5" reads 0 because '_' is not a digit.
    int largest = 0;
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
        const CString& name = m_segments.GetAt(s)->m_pNode->m_name;
        CString tail = name.GetLength() >= 2 ? name.Right(2) : name;
        int value = (!tail.IsEmpty() && std::iswdigit(tail[0])) ? _wtoi(tail) : 0;
        largest = std::max(largest, value);
    }
    int c = m_currentSegment;
    auto* segment = new QvSegmentGourp;
    InitSegmentTimePlay(&segment->m_pSegmentInfo->m_timePlay);
    segment->m_pSegmentInfo->m_number = c + 1;
    segment->SetNode(
        new NodeInfo(-1, c + 1, Numbered(LangText(kLangItemTitle, 1, L"片段"), largest + 1), NODE_SEGMENT));
    m_currentSegment = c + 1;
    m_editedProgramKind = kNoEditedProgram;
    // Made before the segment joins m_segments, so NewView does not mark the project changed.
    // SetModifiedFlag below does.
    NewView(segment, FALSE);
    // Inserting at place c, the zero-based place after segment number c, followed by
    // RenumberSegments, fixes the numbers of every segment behind it.
    m_segments.InsertAt(c, segment);
    RenumberSegments();
    NotifyPanel(m_pTreePanel);
    NotifyPanel(m_pPropertyPanel);
    SetModifiedFlag();
}

void CDornelDoc::RenameNode()
{
    // The node is found again through its numbers, so only a node that still matches a place in
    // the tree is renamed.
    NodeInfo* node = m_pSelectedNode;
    if (node == nullptr)
        return;
    NodeInfo* item = nullptr;
    if (node->m_kind == NODE_SEGMENT) {
        if (QvSegmentGourp* segment = GetSegment(node->m_index - 1))
            item = segment->m_pNode;
    } else if (node->m_kind == NODE_VIEW) {
        if (ProgramView* view = GetSegmentView(node->m_index - 1, GetSegment(node->m_parent - 1)))
            item = view->m_pNode;
    } else {
        ProgramView* view = GetSegmentView(node->m_parent - 1, GetSegment(m_currentSegment - 1));
        if (view != nullptr && node->m_index >= 1 && node->m_index <= view->m_programs.GetSize())
            item = view->m_programs.GetAt(node->m_index - 1)->m_pNode;
    }
    if (item == nullptr)
        return;
    CString text = item->m_name;
    // A new name is a change of the project like any other: without the
    // mark, closing the program would drop it without asking.
    if (Host().InputString(text) && text != item->m_name) {
        item->m_name = text;
        SetModifiedFlag();
    }
    // The panels are refreshed even when the input was cancelled or unchanged.
    NotifyPanel(m_pTreePanel);
    NotifyPanel(m_pPropertyPanel);
}

// pageKind 0 names the selected segment, or else the current one. 1 names the selected view, or
// else the current view. 2 names only a selected program. Any other value changes nothing, but the
// tree is still refreshed.
void CDornelDoc::SetNodeName(int pageKind, const CString& name)
{
    if (m_pSelectedNode == nullptr)
        return;
    NodeInfo* target = nullptr;
    switch (pageKind) {
    case 0:
        if (m_pSelectedNode->m_kind == NODE_SEGMENT) {
            target = m_pSelectedNode;
        } else {
            QvSegmentGourp* segment = GetSegment(m_currentSegment - 1);
            if (segment == nullptr)
                return;
            target = segment->m_pNode;
        }
        break;
    case 1:
        target = m_pSelectedNode->m_kind == NODE_VIEW ? m_pSelectedNode : m_pCurrentViewNode;
        if (target == nullptr)
            return;
        break;
    case 2:
        if (m_pSelectedNode->m_kind == NODE_PROGRAM)
            target = m_pSelectedNode;
        break;
    default:
        break;
    }
    if (target != nullptr && target->m_name != name) {
        target->m_name = name;
        SetModifiedFlag();
    }
    NotifyPanel(m_pTreePanel);
}
