// The project document's tree: paste and delete.
#include "dornel_doc.h"

#include "../engine/drawing_helpers.h"
#include "ce_flicker_star.h"
#include "frame_limits.h"
#include "program_color_effect.h"
#include "program_color_effect_plus.h"
#include "program_colorful_words.h"
#include "program_image_show.h"
#include "program_trans_effect.h"
#include "program_video.h"

#include <algorithm>
#include <vector>

// IsKindOf also matches derived classes, so the first test that matches decides which Clone runs.
// Transition effects and unknown kinds give nullptr, and callers leave them out of the copy.
Program* CDornelDoc::CloneForProject(const Program* program) const
{
    if (program == nullptr)
        return nullptr;
    if (program->IsKindOf(RUNTIME_CLASS(ProgramColorFulWords)))
        return ProgramColorFulWords::Clone(static_cast<const ProgramColorFulWords*>(program));
    if (program->IsKindOf(RUNTIME_CLASS(ProgramColorEffect)))
        return ProgramColorEffect::Clone(static_cast<const ProgramColorEffect*>(program));
    if (program->IsKindOf(RUNTIME_CLASS(ProgramTransEffect)))
        return nullptr;
    if (program->IsKindOf(RUNTIME_CLASS(ProgramImageShow)))
        return ProgramImageShow::Clone(static_cast<const ProgramImageShow*>(program));
    if (program->IsKindOf(RUNTIME_CLASS(ProgramVideo)))
        return ProgramVideo::Clone(static_cast<const ProgramVideo*>(program));
    if (program->IsKindOf(RUNTIME_CLASS(ProgramColorEffectPlusArray)))
        return ProgramColorEffectPlusArray::Clone(static_cast<const ProgramColorEffectPlusArray*>(program));
    if (program->IsKindOf(RUNTIME_CLASS(CEFlickerStar)))
        return CEFlickerStar::Clone(static_cast<const CEFlickerStar*>(program));
    return nullptr;
}

// Programs that cannot be cloned are skipped, so the copy may hold fewer programs than its source.
// The caller owns the returned clones.
std::vector<Program*> CDornelDoc::CloneViewPrograms(const ProgramView& source) const
{
    std::vector<Program*> clones;
    for (INT_PTR p = 0; p < source.m_programs.GetSize(); ++p) {
        if (Program* clone = CloneForProject(source.m_programs.GetAt(p)))
            clones.push_back(clone);
    }
    return clones;
}

// loopPlay 1 matches the m_loopPlay that NewView gives every view, so the count agrees with what
// the pasted view gets from RecountViewFrames.
long long CDornelDoc::PastedViewFrames(const std::vector<Program*>& clones) const
{
    // A pasted view has a new view's timing: its programs once.
    ViewTiming timing;
    timing.loopPlay = 1;
    for (const Program* clone : clones)
        timing.programFrames += PlayedFrames(*clone);
    return WantedViewFrames(timing, static_cast<unsigned>(m_projectSettings.m_frameRate));
}

// The source's rectangles replace the ones NewView derived from the zoom. Each clone is added
// through AddProgramToView, so it is named and numbered anew. RecountViewFrames then counts the
// whole view again from its timing.
void CDornelDoc::CopyViewInto(QvSegmentGourp* target, const ProgramView& source, const std::vector<Program*>& clones)
{
    ProgramView* view = NewView(target, FALSE);
    view->m_projectRect = source.m_projectRect;
    view->m_canvasRect = source.m_canvasRect;
    view->m_pNode->m_name = source.m_pNode->m_name;
    for (Program* clone : clones)
        AddProgramToView(view->m_pNode, clone);
    RecountViewFrames(view);
}

// A program is pasted into the current view, a view into the selected segment or the selected
// view's segment, and a segment as a new last segment. Any other combination pastes nothing, but
// the panels are still refreshed.
void CDornelDoc::OnPasteNode()
{
    if (m_pCopySourceNode == nullptr) {
        AfxMessageBox(LangText(L"ITEM_TITLE", 283, L"Please Click A Node!"));
        return;
    }
    if (m_pSelectedNode == nullptr)
        return;
    // Copy the source's place first: pasting changes the selection, and the
    // source node may be the selected one.
    const NodeInfo source = *m_pCopySourceNode;
    const NodeInfo selected = *m_pSelectedNode;
    const unsigned rate = static_cast<unsigned>(m_projectSettings.m_frameRate);
    // The copies are made, and the project's length after the paste counted,
    // before anything changes: a paste that would make the project longer
    // than it may get is refused whole.
    auto refused = [this](long long frames, const std::vector<Program*>& clones) {
        if (!RefuseTooLong(frames))
            return false;
        for (Program* clone : clones)
            DeleteProgram(clone);
        return true;
    };

    if (source.m_kind == NODE_PROGRAM) {
        // The program case needs the segment recorded at copy time, a view or program selected,
        // and a current view to receive the copy.
        if (m_copySourceSegment > 0 && (selected.m_kind == NODE_VIEW || selected.m_kind == NODE_PROGRAM)
            && m_pCurrentViewNode != nullptr) {
            // Program nodes carry only their view's number, so the source view is looked up in the
            // segment recorded by OnCopyNode.
            ProgramView* sourceView = GetSegmentView(source.m_parent - 1, GetSegment(m_copySourceSegment - 1));
            NodeInfo* targetNode = m_pCurrentViewNode;
            QvSegmentGourp* targetSegment = GetSegment(targetNode->m_parent - 1);
            ProgramView* targetView = GetSegmentView(targetNode->m_index - 1, targetSegment);
            if (sourceView != nullptr && targetView != nullptr && source.m_index >= 1
                && source.m_index <= sourceView->m_programs.GetSize()) {
                if (Program* clone = CloneForProject(sourceView->m_programs.GetAt(source.m_index - 1))) {
                    // The target view's length is counted as if the clone were already in it.
                    ViewTiming timing = TimingOfView(*targetView);
                    timing.programFrames += PlayedFrames(*clone);
                    const long long frames = WantedViewFrames(timing, rate);
                    if (refused(ProjectFramesIf(targetSegment, targetView, frames), { clone }))
                        return;
                    AddProgramToView(targetNode, clone);
                    RecountViewFrames(targetView);
                    RecountSegmentFrames(targetSegment);
                }
            }
        }
    } else if (source.m_kind == NODE_VIEW) {
        QvSegmentGourp* target = nullptr;
        if (selected.m_kind == NODE_SEGMENT)
            target = GetSegment(selected.m_index - 1);
        else if (selected.m_kind == NODE_VIEW)
            target = GetSegment(selected.m_parent - 1);
        ProgramView* sourceView = GetSegmentView(source.m_index - 1, GetSegment(source.m_parent - 1));
        if (target != nullptr && sourceView != nullptr) {
            const std::vector<Program*> clones = CloneViewPrograms(*sourceView);
            if (refused(ProjectFramesIf(target, nullptr, PastedViewFrames(clones)), clones))
                return;
            CopyViewInto(target, *sourceView, clones);
            RecountSegmentFrames(target);
        }
    } else {
        QvSegmentGourp* sourceSegment = GetSegment(source.m_index - 1);
        if (sourceSegment != nullptr) {
            std::vector<std::vector<Program*>> clones;
            std::vector<Program*> all;
            std::vector<ViewCount> counts;
            for (INT_PTR v = 0; v < sourceSegment->m_views.GetSize(); ++v) {
                clones.push_back(CloneViewPrograms(*sourceSegment->m_views.GetAt(v)));
                all.insert(all.end(), clones.back().begin(), clones.back().end());
                // Every copied view is counted as not the time base, as NewView makes them, so the
                // segment is counted at its longest view: 100 and 250 frames give 250.
                counts.push_back({ PastedViewFrames(clones.back()), false });
            }
            if (refused(ProjectFramesWith(nullptr, CountSegmentFrames(counts)), all))
                return;
            // No first view is added, so the new segment holds only the copies.
            QvSegmentGourp* segment = NewSegment(FALSE, FALSE);
            for (size_t v = 0; v < clones.size(); ++v)
                CopyViewInto(segment, *sourceSegment->m_views.GetAt(static_cast<INT_PTR>(v)), clones[v]);
            RecountSegmentFrames(segment);
        }
    }
    NotifyPanel(m_pTreePanel);
    NotifyPanel(m_pPropertyPanel);
}

// A text "Delete %s?" and the name "Clip_02" give "Delete Clip_02?". A null node gives an empty
// name.
BOOL CDornelDoc::ConfirmDelete(const NodeInfo* node)
{
    // The name goes where the language puts its "%s" (replaced, not
    // formatted, like the save prompt); a text without one is followed by it.
    CString text = LangText(L"ITEM_TITLE", 146, L"确定删除");
    const CString name = node != nullptr ? node->m_name : CString();
    if (text.Find(L"%s") >= 0)
        text.Replace(L"%s", name);
    else
        text += name;
    return AfxMessageBox(text, MB_YESNO) == IDYES;
}

// With confirm FALSE nothing is asked, which lets a view or segment delete its contents after one
// question.
void CDornelDoc::DeleteProgramAt(ProgramView* view, int index, BOOL confirm)
{
    if (view == nullptr || index < 0 || index >= view->m_programs.GetSize())
        return;
    Program* program = view->m_programs.GetAt(index);
    if (confirm && !ConfirmDelete(program->m_pNode))
        return;
    // Counted before DeleteProgram, which the program does not outlive.
    const long long played = PlayedFrames(*program);
    if (m_pSelectedProgram == program)
        m_pSelectedProgram = nullptr;
    DeleteProgram(program);
    view->m_programs.RemoveAt(index);
    view->m_frames = static_cast<int>(std::clamp(view->m_frames - played, -1LL * kMaxFrameCount, 1LL * kMaxFrameCount));
    // The remaining programs are renumbered from 1 so their node indexes match their places again.
    for (INT_PTR p = 0; p < view->m_programs.GetSize(); ++p) {
        if (NodeInfo* node = view->m_programs.GetAt(p)->m_pNode)
            node->m_index = static_cast<int>(p) + 1;
    }
    SetModifiedFlag();
}

void CDornelDoc::DeleteViewAt(QvSegmentGourp* segment, int index, BOOL confirm)
{
    if (segment == nullptr || index < 0 || index >= segment->m_views.GetSize())
        return;
    ProgramView* view = segment->m_views.GetAt(index);
    if (confirm && !ConfirmDelete(view->m_pNode))
        return;
    // Deleting always from the front keeps place 0 valid until the view is empty.
    while (view->m_programs.GetSize() > 0)
        DeleteProgramAt(view, 0, FALSE);
    ReleaseDibBuffer(view->m_programBuffer);
    ReleaseDibBuffer(view->m_blendBuffer);
    delete view;
    segment->m_views.RemoveAt(index);
    // Later views move up one place. Each one's index and its programs' parent follow.
    for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
        ProgramView* rest = segment->m_views.GetAt(v);
        rest->m_pNode->m_index = static_cast<int>(v) + 1;
        for (INT_PTR p = 0; p < rest->m_programs.GetSize(); ++p) {
            if (NodeInfo* node = rest->m_programs.GetAt(p)->m_pNode)
                node->m_parent = static_cast<int>(v) + 1;
        }
    }
    SetModifiedFlag();
}

void CDornelDoc::DeleteSegmentAt(int index)
{
    QvSegmentGourp* segment = GetSegment(index);
    // A segment is always confirmed. Its views and programs then go without further questions.
    if (segment == nullptr || !ConfirmDelete(segment->m_pNode))
        return;
    while (segment->m_views.GetSize() > 0)
        DeleteViewAt(segment, 0, FALSE);
    delete segment;
    m_segments.RemoveAt(index);
    RenumberSegments();
    SetModifiedFlag();
}

void CDornelDoc::OnDeleteNode()
{
    NodeInfo* node = m_pSelectedNode;
    if (node == nullptr)
        return;
    // Every kind is looked up in the current segment, including a selected segment, which is
    // deleted at m_currentSegment and not at its own index.
    QvSegmentGourp* segment = GetSegment(m_currentSegment - 1);
    if (node->m_kind == NODE_SEGMENT) {
        if (segment != nullptr)
            DeleteSegmentAt(m_currentSegment - 1);
    } else if (node->m_kind == NODE_VIEW) {
        if (segment != nullptr) {
            // Without its time-base view a segment plays its longest view:
            // a delete may make the project longer, and is refused (before
            // the question) when that is longer than it may get.
            ProgramView* view = GetSegmentView(node->m_index - 1, segment);
            if (view != nullptr && RefuseTooLong(ProjectFramesWithoutView(segment, view)))
                return;
            DeleteViewAt(segment, node->m_index - 1, TRUE);
            RecountSegmentFrames(segment);
        }
    } else if (segment != nullptr) {
        ProgramView* view = GetSegmentView(node->m_parent - 1, segment);
        if (view != nullptr && node->m_index >= 1 && node->m_index <= view->m_programs.GetSize()) {
            // The view is counted again from its timing without the program
            // (a time-base view left without frames hands the segment to its
            // longest view).
            if (RefuseTooLong(ProjectFramesWithProgram(view->m_programs.GetAt(node->m_index - 1), 0)))
                return;
            DeleteProgramAt(view, node->m_index - 1, TRUE);
            RecountViewFrames(view);
            RecountSegmentFrames(segment);
        }
    }
    // Runs whether the user confirmed or not. The project's length is counted again and bounded to
    // 0..kMaxFrameCount.
    const int total = BoundFrameCount(ProjectFrames());
    m_projectSettings.m_totalFrames = total;
    m_projectSettings.m_playFrames = total;
    RefreshPanels();
    // No segment is current until a new selection sets one, so InsertSegmentAfterCurrent and
    // program lookups do nothing until then.
    m_currentSegment = -1;
    m_pSelectedNode = nullptr;
    m_pCurrentViewNode = nullptr;
    m_pCopySourceNode = nullptr;
    // The property panel's program may be gone: never keep a pointer to it.
    m_pSelectedProgram = nullptr;
}
