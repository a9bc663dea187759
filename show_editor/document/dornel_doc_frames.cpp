// The project document: frame counting of views and segments, the counts a
// change would give (for the fields that refuse what a project cannot play),
// and the freeing of programs, segment lists and the views' frame buffers.
#include "dornel_doc.h"

#include "../engine/drawing_helpers.h"
#include "frame_limits.h"
#include "project_file.h"

#include <algorithm>
#include <climits>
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
    const int total = BoundFrameCount(ProjectFrames());
    m_projectSettings.m_totalFrames = total;
    m_projectSettings.m_playFrames = BoundFrameCount(m_projectSettings.m_playFrames + total - before);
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

int CDornelDoc::MaxProgramFrames(const Program* program)
{
    const unsigned rate = static_cast<unsigned>(m_projectSettings.m_frameRate);
    QvSegmentGourp* segment = nullptr;
    const ProgramView* view = nullptr;
    ViewTiming timing;
    bool recounted = false; // an edited program's view is counted again
    if (program != nullptr) {
        for (INT_PTR s = 0; s < m_segments.GetSize() && view == nullptr; ++s) {
            const ProgramViewList& views = m_segments.GetAt(s)->m_views;
            for (INT_PTR v = 0; v < views.GetSize() && view == nullptr; ++v) {
                const ProgramList& programs = views.GetAt(v)->m_programs;
                for (INT_PTR p = 0; p < programs.GetSize(); ++p) {
                    if (programs.GetAt(p) == program) {
                        segment = m_segments.GetAt(s);
                        view = views.GetAt(v);
                        break;
                    }
                }
            }
        }
        if (view == nullptr)
            return kMaxFrameCount;
        timing = TimingOfView(*view);
        timing.programFrames -= PlayedFrames(*program);
        recounted = true;
    } else {
        // A new program goes where the hand-over puts it, and adds its
        // played frames to that view's count.
        view = CurrentView(&segment);
        if (view == nullptr)
            segment = GetSegment(m_currentSegment - 1);
    }
    const long long before = view != nullptr ? view->m_frames : 0;
    const long long limit = ProjectFrameLimit();
    const long long most = LargestFitting(0, kMaxFrameCount, [&](long long played) {
        ViewTiming changed = timing;
        changed.programFrames += played;
        const long long frames = recounted ? CountViewFrames(changed, rate) : before + played;
        return ProjectFramesIf(segment, view, frames) <= limit;
    });
    return static_cast<int>(std::max(most, 0LL));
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
