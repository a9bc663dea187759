// The project document: frame counting of views and segments, the counts a
// change would give (for the fields that refuse what a project cannot play),
// and the freeing of programs, segment lists and the views' frame buffers.
#include "dornel_doc.h"

#include "../engine/drawing_helpers.h"
#include "frame_limits.h"
#include "project_file.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The views of a segment as it counts them, the changed view's frames put in
// (a null changed view is a new one, appended).
std::vector<ViewCount> ViewCountsOf(const QvSegmentGourp& segment, const ProgramView* changed, long long frames)
{
    std::vector<ViewCount> counts;
    for (INT_PTR i = 0; i < segment.m_views.GetSize(); ++i) {
        const ProgramView* view = segment.m_views.GetAt(i);
        counts.push_back({ view == changed ? frames : view->m_frames, view->m_timeBase != 0 });
    }
    if (changed == nullptr)
        counts.push_back({ frames, false });
    return counts;
}

} // namespace

void CDornelDoc::RecountViewFrames(ProgramView* view)
{
    if (view == nullptr)
        return;
    // The project's rate counts even while the preview list is active.
    view->m_frames
        = static_cast<int>(CountViewFrames(TimingOfView(*view), static_cast<unsigned>(m_projectSettings.m_frameRate)));
}

void CDornelDoc::RecountSegmentFrames(QvSegmentGourp* segment)
{
    if (segment == nullptr)
        return;
    std::vector<ViewCount> counts;
    for (INT_PTR i = 0; i < segment->m_views.GetSize(); ++i) {
        const ProgramView* view = segment->m_views.GetAt(i);
        counts.push_back({ view->m_frames, view->m_timeBase != 0 });
    }
    segment->m_pSegmentInfo->m_totalFrames = static_cast<int>(CountSegmentFrames(counts));
    RecountProjectFrames();
}

void CDornelDoc::RecountProjectFrames()
{
    // The total is the segments' sum, held to what a project plays, counted
    // afresh each time: moved by differences it would drift as soon as the
    // bound had held it once. The played frames move as the total does.
    const long long before = m_projectSettings.m_totalFrames;
    const int playedBefore = m_projectSettings.m_playFrames;
    const int total = BoundFrameCount(ProjectFrames());
    m_projectSettings.m_totalFrames = total;
    m_projectSettings.m_playFrames = BoundFrameCount(m_projectSettings.m_playFrames + total - before);
    // The player reads its counter and times from the project: it reads
    // them again whenever they change (not while an editor's preview list
    // plays there).
    if (m_listSelector != 0 && (total != before || m_projectSettings.m_playFrames != playedBefore))
        SendPanel(m_pViewPanel, WM_PROJECT_CHANGED, 1, 0);
}

long long CDornelDoc::ProjectFrames() const
{
    return ProjectFramesWith(nullptr, 0);
}

long long CDornelDoc::ProjectFramesWith(const QvSegmentGourp* segment, long long segmentFrames) const
{
    long long total = 0;
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
        const QvSegmentGourp* each = m_segments.GetAt(s);
        total += std::max(each == segment ? segmentFrames : each->m_pSegmentInfo->m_totalFrames, 0LL);
    }
    if (segment == nullptr)
        total += std::max(segmentFrames, 0LL);
    return total;
}

long long CDornelDoc::ProjectFramesIf(const QvSegmentGourp* segment, const ProgramView* view, long long frames) const
{
    return ProjectFramesWith(
        segment, segment != nullptr ? CountSegmentFrames(ViewCountsOf(*segment, view, frames)) : frames);
}

long long CDornelDoc::ProjectFramesWithoutView(const QvSegmentGourp* segment, const ProgramView* view) const
{
    std::vector<ViewCount> counts;
    for (INT_PTR i = 0; i < segment->m_views.GetSize(); ++i) {
        const ProgramView* each = segment->m_views.GetAt(i);
        if (each != view)
            counts.push_back({ each->m_frames, each->m_timeBase != 0 });
    }
    return ProjectFramesWith(segment, CountSegmentFrames(counts));
}

long long CDornelDoc::ProjectFramesWithViews(
    const std::function<std::optional<long long>(const ProgramView&)>& count) const
{
    long long total = 0;
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
        const QvSegmentGourp* segment = m_segments.GetAt(s);
        bool changed = false;
        std::vector<ViewCount> counts;
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
            const ProgramView* view = segment->m_views.GetAt(v);
            const std::optional<long long> frames = count(*view);
            counts.push_back({ frames.value_or(view->m_frames), view->m_timeBase != 0 });
            changed = changed || frames.has_value();
        }
        total += std::max(changed ? CountSegmentFrames(counts) : segment->m_pSegmentInfo->m_totalFrames, 0LL);
    }
    return total;
}

long long CDornelDoc::ProjectFramesAtRate(int frameRate) const
{
    // A view with a show time plays that many seconds: its frames follow the
    // rate. The others count their programs' frames, which keep theirs.
    return ProjectFramesWithViews([frameRate](const ProgramView& view) -> std::optional<long long> {
        if (view.m_showTime <= 0.0)
            return std::nullopt;
        return WantedViewFrames(TimingOfView(view), static_cast<unsigned>(frameRate));
    });
}

void CDornelDoc::RecountTimedViews()
{
    RecountChangedViews([](ProgramView& view) { return view.m_showTime > 0.0; });
}

void CDornelDoc::RecountChangedViews(const std::function<bool(ProgramView&)>& change)
{
    bool changed = false;
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
        QvSegmentGourp* segment = m_segments.GetAt(s);
        bool segmentChanged = false;
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
            ProgramView* view = segment->m_views.GetAt(v);
            if (change(*view)) {
                RecountViewFrames(view);
                segmentChanged = true;
            }
        }
        if (segmentChanged) {
            RecountSegmentFrames(segment);
            changed = true;
        }
    }
    if (changed)
        RefreshPanels();
}

bool CDornelDoc::RefuseTooLong(long long frames)
{
    if (frames <= ProjectFrameLimit())
        return false;
    AfxMessageBox(
        EditTooLongMessage(Host().GetLangText(L"HINT", kHintEditTooLong), frames), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

long long CDornelDoc::ProjectFrameLimit() const
{
    // A project that is longer already (pasted, or an older file) still takes
    // changes that do not make it longer.
    return std::max<long long>(kMaxFrameCount, ProjectFrames());
}

bool CDornelDoc::FindProgram(const Program* program, QvSegmentGourp** segment, ProgramView** view) const
{
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
        const ProgramViewList& views = m_segments.GetAt(s)->m_views;
        for (INT_PTR v = 0; v < views.GetSize(); ++v) {
            const ProgramList& programs = views.GetAt(v)->m_programs;
            for (INT_PTR p = 0; p < programs.GetSize(); ++p) {
                if (programs.GetAt(p) != program)
                    continue;
                if (segment != nullptr)
                    *segment = m_segments.GetAt(s);
                if (view != nullptr)
                    *view = views.GetAt(v);
                return true;
            }
        }
    }
    return false;
}

bool CDornelDoc::ProgramSlot(
    const Program* program, QvSegmentGourp** segment, ProgramView** view, ViewTiming& others) const
{
    *segment = nullptr;
    *view = nullptr;
    others = ViewTiming(); // a new view plays its programs once
    if (program != nullptr) {
        if (!FindProgram(program, segment, view))
            return false;
        others = TimingOfView(**view);
        others.programFrames -= PlayedFrames(*program);
        return true;
    }
    // A new program goes where the hand-over puts it: the current view,
    // else a new view of the current segment, else a new segment.
    *view = CurrentView(segment);
    if (*view != nullptr)
        others = TimingOfView(**view);
    else
        *segment = GetSegment(m_currentSegment - 1);
    return true;
}

int CDornelDoc::MaxProgramFrames(const Program* program) const
{
    // The program's view is counted as the hand-over recounts it, from its
    // timing and without the bound (a view repeated or timed past the limit
    // would be cut short there, never fit), and the project with all its
    // other views and segments as they are.
    QvSegmentGourp* segment = nullptr;
    ProgramView* view = nullptr;
    ViewTiming timing;
    if (!ProgramSlot(program, &segment, &view, timing))
        return kMaxFrameCount;
    const long long most = LargestFitting(0, kMaxFrameCount, [&](long long played) {
        ViewTiming changed = timing;
        changed.programFrames += played;
        return ViewTimingFits(segment, view, changed);
    });
    return static_cast<int>(std::max(most, 0LL));
}

long long CDornelDoc::ProjectFramesWithProgram(const Program* program, long long played) const
{
    QvSegmentGourp* segment = nullptr;
    ProgramView* view = nullptr;
    ViewTiming timing;
    if (!ProgramSlot(program, &segment, &view, timing))
        return ProjectFrames();
    timing.programFrames += played;
    return ProjectFramesIf(
        segment, view, WantedViewFrames(timing, static_cast<unsigned>(m_projectSettings.m_frameRate)));
}

bool CDornelDoc::ViewTimingFits(const QvSegmentGourp* segment, const ProgramView* view, const ViewTiming& timing) const
{
    // Counted without the bound: a timing that asks for more than a view can
    // play would be cut short, never fit.
    const long long frames = WantedViewFrames(timing, static_cast<unsigned>(m_projectSettings.m_frameRate));
    return frames <= kMaxFrameCount && ProjectFramesIf(segment, view, frames) <= ProjectFrameLimit();
}

long long CDornelDoc::MaxViewRepeatCount(const QvSegmentGourp* segment, const ProgramView* view) const
{
    if (view == nullptr)
        return INT_MAX;
    ViewTiming timing = TimingOfView(*view);
    timing.loopPlay = 0;
    timing.showTime = 0.0;
    return LargestFitting(1, INT_MAX, [&](long long count) {
        ViewTiming repeated = timing;
        repeated.repeatCount = static_cast<int>(count);
        return ViewTimingFits(segment, view, repeated);
    });
}

double CDornelDoc::MaxViewShowTime(const QvSegmentGourp* segment, const ProgramView* view) const
{
    // A looping view plays its show time in whole frames.
    const long long limit = ProjectFrameLimit();
    const long long frames = LargestFitting(
        1, kMaxFrameCount, [&](long long count) { return ProjectFramesIf(segment, view, count) <= limit; });
    const int rate = std::max(m_projectSettings.m_frameRate, 1);
    return static_cast<double>(std::max(frames, 0LL)) / rate;
}

int CDornelDoc::DeleteProgram(Program* program)
{
    if (program == nullptr)
        return 0;
    int orgFrames = program->m_orgFrames;
    // Every kind frees what it owns (node record, templates, texture) in its
    // own destructor.
    delete program;
    return orgFrames;
}

void FreeSegmentsAndBuffers(SegmentList& list, bool releaseBuffers, bool keepPrograms)
{
    for (INT_PTR s = 0; s < list.GetSize(); ++s) {
        QvSegmentGourp* segment = list.GetAt(s);
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
            ProgramView* view = segment->m_views.GetAt(v);
            if (releaseBuffers) {
                ReleaseDibBuffer(view->m_programBuffer);
                ReleaseDibBuffer(view->m_blendBuffer);
            }
            if (keepPrograms)
                view->m_programs.RemoveAll();
        }
        delete segment;
    }
    list.RemoveAll();
}

void CDornelDoc::FreeSegmentList()
{
    // Buffers the main frame released at shutdown are empty already, and
    // releasing an empty buffer does nothing; releasing always keeps a
    // document without a visible main window from leaking them.
    FreeSegmentsAndBuffers(m_segments, true, false);
}

void CDornelDoc::FreePreviewList()
{
    // The preview list's programs belong to the effect editor.
    FreeSegmentsAndBuffers(m_previewSegments, true, true);
}

void CDornelDoc::ReleaseViewBuffers()
{
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
        QvSegmentGourp* segment = m_segments.GetAt(s);
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
            ReleaseDibBuffer(segment->m_views.GetAt(v)->m_programBuffer);
            ReleaseDibBuffer(segment->m_views.GetAt(v)->m_blendBuffer);
        }
    }
}
