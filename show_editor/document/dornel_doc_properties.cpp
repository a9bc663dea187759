// The project document: segment, view and program properties set by the
// property panel, the time trigger, the four-colour mapping, the scan-line
// re-fit and the mapping between project and canvas rectangles.
#include "dornel_doc.h"

#include "TextHelpers.h"
#include "frame_limits.h"
#include "program_color_effect.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <vector>

// Node numbers are one-based, hence the minus one on both the parent and the index. The segment is
// written through the out-parameter before the view lookup, so a caller gets the owner even when
// the view lookup comes back null. Null is returned only when no view node is selected.
ProgramView* CDornelDoc::CurrentView(QvSegmentGourp** segment) const
{
    if (m_pCurrentViewNode == nullptr)
        return nullptr;
    QvSegmentGourp* owner = GetSegment(m_pCurrentViewNode->m_parent - 1);
    if (segment != nullptr)
        *segment = owner;
    return GetSegmentView(m_pCurrentViewNode->m_index - 1, owner);
}

// Edits the current segment, whose number is one-based. It returns 0 only when there is no such
// segment. Any other id still marks the project modified and returns 1. For the white value, the
// parsed number is narrowed to a byte, so its low eight bits are kept (300 becomes 44).
int CDornelDoc::OnSegmentPropertyChanged(int id, int value, const CString& text)
{
    QvSegmentGourp* segment = GetSegment(m_currentSegment - 1);
    if (segment == nullptr)
        return 0;
    if (id == 91)
        segment->m_fourColorMode = value;
    else if (id == 92)
        segment->m_whiteValue = static_cast<BYTE>(WideTextToInt(text));
    SetModifiedFlag();
    return 1;
}

// Returns 0 when the segment, the view node or the view is missing. Cases 94 and 95 return their
// helper's result directly, so they skip the modified check, the canvas update and the panel
// message below.
int CDornelDoc::OnViewPropertyChanged(int id, int value, double realValue)
{
    QvSegmentGourp* segment = GetSegment(m_currentSegment - 1);
    if (segment == nullptr || m_pCurrentViewNode == nullptr)
        return 0;
    ProgramView* view = GetSegmentView(m_pCurrentViewNode->m_index - 1, segment);
    if (view == nullptr)
        return 0;
    CRect& rect = view->m_projectRect;
    const CRect rectBefore = rect;
    const BYTE brightnessBefore = view->m_brightness;
    switch (id) {
    // The right edge is computed from the old width before the left edge moves, so the width is
    // kept. For left 10, right 50 and value 30, right becomes 70 and left 30. Setting left first
    // would make Width() read the new, wrong width.
    case 52:
        rect.right = value + rect.Width();
        rect.left = value;
        break;
    case 53:
        rect.bottom = value + rect.Height();
        rect.top = value;
        break;
    // A width or height is applied from the current left or top edge, so only the far edge moves.
    case 54:
        rect.right = rect.left + value;
        break;
    case 55:
        rect.bottom = rect.top + value;
        break;
    // Resets the view to fill the whole project.
    case 80:
        rect.SetRect(0, 0, m_projectSettings.m_width, m_projectSettings.m_height);
        break;
    case 93:
        view->m_brightness = static_cast<BYTE>(value & 0xFF);
        break;
    case 94:
        return SetViewTimeBase(segment, view, value != 0);
    case 95:
        return SetViewShowTime(segment, view, realValue);
    default:
        break;
    }
    // A view's place, size and brightness are stored in the project.
    if (rect != rectBefore || view->m_brightness != brightnessBefore)
        SetModifiedFlag();
    // The canvas rectangle is rebuilt even when nothing changed, which keeps it in step with the
    // current zoom and dot gap.
    ProjectRectToCanvas(
        m_zoomPercent, view->m_projectRect, view->m_canvasRect, m_projectSettings.m_layoutType, m_dotGap);
    ShowViewStatus(*view);
    SendPanel(m_pViewPanel, WM_VIEW_SELECTED, 0, 0);
    return 1;
}

// A view without programs is refused with a hint and left untouched. Playback stops before the
// show time changes. The view is then recounted, followed by its segment. Unlike the time base
// setter, this path runs no project-length check.
int CDornelDoc::SetViewShowTime(QvSegmentGourp* segment, ProgramView* view, double seconds)
{
    if (segment == nullptr || view == nullptr)
        return 0;
    if (view->m_programs.GetSize() == 0) {
        AfxMessageBox(LangText(L"HINT", 19, nullptr));
        return 0;
    }
    StopPlayback();
    view->m_showTime = seconds;
    RecountViewFrames(view);
    RecountSegmentFrames(segment);
    NotifyPanel(m_pTreePanel);
    SendPanel(m_pPropertyPanel, WM_VIEW_TIMING_CHANGED, 0, reinterpret_cast<LPARAM>(view->m_pNode));
    return 1;
}

// The frame counts are built with the requested mark on this view only. The length check runs
// before playback stops and before anything is written, so a refusal leaves every view's time base
// and the playback state as they were.
int CDornelDoc::SetViewTimeBase(QvSegmentGourp* segment, ProgramView* view, BOOL flag)
{
    if (segment == nullptr || view == nullptr)
        return 0;
    if (view->m_programs.GetSize() == 0) {
        AfxMessageBox(LangText(L"HINT", 19, nullptr));
        return 0;
    }
    // Without a time base a segment plays its longest view: a change of the
    // mark may lengthen the project.
    const unsigned rate = static_cast<unsigned>(m_projectSettings.m_frameRate);
    std::vector<ViewCount> counts;
    for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
        const ProgramView* each = segment->m_views.GetAt(v);
        // Each entry holds the view's frame count at the project rate, plus whether that view
        // would hold the time base after the change.
        counts.push_back({ CountViewFrames(TimingOfView(*each), rate), each == view && flag });
    }
    if (RefuseTooLong(ProjectFramesWith(segment, CountSegmentFrames(counts))))
        return 0;
    StopPlayback();
    // The time base is cleared on every view first, so at most one view of the segment holds -1
    // afterwards.
    for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
        segment->m_views.GetAt(v)->m_timeBase = 0;
        RecountViewFrames(segment->m_views.GetAt(v));
    }
    view->m_timeBase = flag ? -1 : 0;
    RecountViewFrames(view);
    RecountSegmentFrames(segment);
    NotifyPanel(m_pTreePanel);
    SendPanel(m_pPropertyPanel, WM_VIEW_TIMING_CHANGED, 0, reinterpret_cast<LPARAM>(view->m_pNode));
    return 1;
}

// The current-view setters change what the project file stores, so a change
// marks the project modified (closing then asks to save it).
void CDornelDoc::SetViewTransparentMode(int mode)
{
    // The value is written, and the project marked modified, only when it differs from the stored
    // one.
    if (ProgramView* view = CurrentView(); view != nullptr && view->m_transparentMode != mode) {
        view->m_transparentMode = mode;
        SetModifiedFlag();
    }
}

void CDornelDoc::SetViewTransparency(BYTE value)
{
    if (ProgramView* view = CurrentView(); view != nullptr && view->m_transparency != value) {
        view->m_transparency = value;
        SetModifiedFlag();
    }
}

// A count of 0 turns on loop play, and any other count turns it off. The modified check compares
// the old values, so it has to run before the assignments.
void CDornelDoc::SetViewRepeatCount(int count)
{
    if (ProgramView* view = CurrentView()) {
        const int loop = count == 0 ? 1 : 0;
        if (view->m_repeatCount != count || view->m_loopPlay != loop)
            SetModifiedFlag();
        view->m_repeatCount = count;
        view->m_loopPlay = loop;
    }
}

void CDornelDoc::SetViewAreaLocked(BYTE value)
{
    if (ProgramView* view = CurrentView()) {
        if (view->m_areaLocked != value) {
            view->m_areaLocked = value;
            SetModifiedFlag();
        }
        // The view panel is told even when the lock did not change, so it redraws the current
        // view's state.
        SendPanel(m_pViewPanel, WM_VIEW_SELECTED, 0, 0);
    }
}

// Acts on the selected program. It returns 0 only when no program is selected or when a speed
// change is refused. The view is null when no view node is selected. Tile edits skip the recount,
// while frame and speed edits trigger it.
int CDornelDoc::OnProgramPropertyChanged(int segmentNumber, int id, const CString& value)
{
    Program* program = m_pSelectedProgram;
    if (program == nullptr)
        return 0;
    QvSegmentGourp* segment = GetSegment(segmentNumber - 1);
    ProgramView* view
        = m_pCurrentViewNode != nullptr ? GetSegmentView(m_pCurrentViewNode->m_index - 1, segment) : nullptr;
    bool recount = false;
    switch (id) {
    case 15:
        program->m_hTiles = WideTextToInt(value);
        break;
    case 16:
        program->m_vTiles = WideTextToInt(value);
        break;
    case 17:
        program->m_startFrame = WideTextToInt(value);
        recount = true;
        break;
    case 18:
        program->m_endFrame = WideTextToInt(value);
        recount = true;
        break;
    case 19:
    case 20: {
        // The text ends in a unit character ("1.5x").
        CString number = value.Left(std::max(0, value.GetLength() - 1));
        float speed = static_cast<float>(wcstod(number, nullptr));
        // A reference to whichever speed is being edited, so a refusal restores it with one
        // assignment.
        float& changed = id == 19 ? program->m_startSpeed : program->m_endSpeed;
        const float before = changed;
        changed = speed;
        // Only a colour effect's pass depends on its speeds; Zazez Urad
        // arrays of this run carry kind 0 as well but are no colour effect.
        if (program->m_programType == PROGRAM_TYPE_COLOR_EFFECT
            && program->IsKindOf(RUNTIME_CLASS(ProgramColorEffect))) {
            // The pass is counted at the new speed first: a slower pass that
            // would make the project too long is refused with the speed.
            const int pass = Host().PassFrameCount(program, m_projectSettings.m_width, m_projectSettings.m_height);
            // Without a current view the length check is skipped and the new pass is always taken.
            if (view != nullptr) {
                ViewTiming timing = TimingOfView(*view);
                // Only the difference between the new pass and the frames now played is added. A
                // pass of 200 replacing 150 played frames adds 50.
                timing.programFrames += pass - PlayedFrames(*program);
                const long long frames = WantedViewFrames(timing, static_cast<unsigned>(m_projectSettings.m_frameRate));
                if (RefuseTooLong(ProjectFramesIf(segment, view, frames))) {
                    changed = before;
                    return 0;
                }
            }
            // The whole new pass is played, from frame 1 to its last frame.
            program->m_orgFrames = pass;
            program->m_startFrame = 1;
            program->m_endFrame = program->m_orgFrames;
            recount = true;
        }
        break;
    }
    default:
        break;
    }
    if (recount) {
        RecountViewFrames(view);
        RecountSegmentFrames(segment);
    }
    // The project is marked modified for every id, including ones this switch does not handle.
    SetModifiedFlag();
    NotifyPanel(m_pPropertyPanel);
    if (recount)
        NotifyPanel(m_pViewPanel);
    // While playing, the state is set to stopped and the host playback halted before OnPlay. This
    // restarts play with the edited settings.
    if (m_playState == PLAY_PLAYING) {
        m_playState = PLAY_STOPPED;
        Host().StopPlay();
        OnPlay();
    }
    return 1;
}

// Triggers of zero or below are ignored. The schedule is edited on a copy and stored only when the
// editor returns true, so a cancel leaves the segment's schedule unchanged.
void CDornelDoc::EditSegmentTimeTrigger(int trigger)
{
    QvSegmentGourp* segment = GetSegment(m_currentSegment - 1);
    if (trigger <= 0 || segment == nullptr)
        return;
    SegmentTimePlay schedule = segment->m_pSegmentInfo->m_timePlay;
    if (!Host().EditTimeTrigger(schedule))
        return;
    segment->m_pSegmentInfo->m_timePlay = schedule;
    SetModifiedFlag();
    NotifyPanel(m_pPropertyPanel);
    NotifyPanel(m_pTreePanel);
}

// Index 0 takes the project's own mode, and uses the project white value only for mode 11. Indexes
// 1 to 9 go through the table, and only index 9 passes the segment's white value. Any other index
// sends mode 0 with value 0.
int CDornelDoc::ApplyFourColorMode(int index, BYTE segmentWhiteValue)
{
    static const int kModes[] = { 0, 0, 1, 2, 3, 4, 8, 6, 10, 11 };
    int mode = 0;
    BYTE value = 0;
    if (index == 0) {
        mode = m_projectSettings.m_colorMode;
        value = mode == 11 ? m_projectSettings.m_whiteValue : 0;
    } else if (index >= 1 && index <= 9) {
        mode = kModes[index];
        value = index == 9 ? segmentWhiteValue : 0;
    }
    return Host().SetFourColor(m_screen, mode, value);
}

namespace {

// A scan line's frames fitted to a project of the size, so that one crossing
// still spans a view as large as the project; -1 for a program left alone
// (no scan line, or one without speed, which nothing sensible fits).
int FittedScanFrames(const Program& program, int width, int height)
{
    // Only colour effects with a style from 21 to 24 qualify. The step is the zoom factor times
    // ten, truncated. For a factor of 2.0 the step is 20, so a 640-wide project gives 640*10/20 =
    // 320 frames.
    if (!program.IsKindOf(RUNTIME_CLASS(ProgramColorEffect)))
        return -1;
    const auto& effect = static_cast<const ProgramColorEffect&>(program);
    if (effect.m_style < 21 || effect.m_style > 24)
        return -1;
    const int step = static_cast<int>(std::trunc(effect.m_zoomFactor * 10.0));
    if (step <= 0)
        return -1;
    // Styles 21 and 23 fit the width, while 22 and 24 fit the height.
    const int side = (effect.m_style == 21 || effect.m_style == 23) ? width : height;
    const int frames = side * 10 / step;
    // A count equal to the current frame count returns -1, so an already fitted program does not
    // count as changed.
    return frames == effect.m_orgFrames ? -1 : frames;
}

} // namespace

// Works as a dry run of RefitScanLines on copies of each view's timing, and writes nothing. A view
// with no program to refit yields nullopt.
long long CDornelDoc::ProjectFramesAtSize(int width, int height) const
{
    // Counted as RefitScanLines will change and recount the project.
    const unsigned rate = static_cast<unsigned>(m_projectSettings.m_frameRate);
    return ProjectFramesWithViews([&](const ProgramView& view) -> std::optional<long long> {
        ViewTiming timing = TimingOfView(view);
        bool changed = false;
        for (INT_PTR p = 0; p < view.m_programs.GetSize(); ++p) {
            const Program& program = *view.m_programs.GetAt(p);
            const int fitted = FittedScanFrames(program, width, height);
            if (fitted >= 0) {
                timing.programFrames += fitted - PlayedFrames(program);
                changed = true;
            }
        }
        if (!changed)
            return std::nullopt;
        return WantedViewFrames(timing, rate);
    });
}

// Writes each fitted count and resets the played range to the whole pass. The lambda reports
// whether any program of the view changed.
void CDornelDoc::RefitScanLines()
{
    // Every scan line of the project follows the new size.
    RecountChangedViews([this](ProgramView& view) {
        bool changed = false;
        for (INT_PTR p = 0; p < view.m_programs.GetSize(); ++p) {
            Program* program = view.m_programs.GetAt(p);
            const int frames = FittedScanFrames(*program, m_projectSettings.m_width, m_projectSettings.m_height);
            if (frames < 0)
                continue;
            program->m_orgFrames = frames;
            program->m_endFrame = frames;
            program->m_startFrame = 1;
            changed = true;
        }
        return changed;
    });
}

// An empty project rectangle leaves the canvas untouched. Below or at 100% this is plain integer
// percent scaling. Above it, each project pixel also gains dotGap: only vertically for layout 2,
// only horizontally for layout 3, both for others. At zoom 300 with gap 1, a left of 10 and width
// of 20 become a left of 40 and a width of 80.
void CDornelDoc::ProjectRectToCanvas(unsigned zoom, const CRect& project, CRect& canvas, int layoutType, int dotGap)
{
    if (project.IsRectEmpty())
        return;
    int z = static_cast<int>(zoom);
    int w = project.Width();
    int h = project.Height();
    int left = project.left * z / 100;
    int top = project.top * z / 100;
    int w2 = w * z / 100;
    int h2 = h * z / 100;
    if (z > 100) {
        if (layoutType == 2) {
            h2 += dotGap * h;
            top += dotGap * project.top;
        } else if (layoutType == 3) {
            w2 += dotGap * w;
            left += dotGap * project.left;
        } else {
            h2 += dotGap * h;
            top += dotGap * project.top;
            w2 += dotGap * w;
            left += dotGap * project.left;
        }
    }
    canvas.SetRect(left, top, left + w2, top + h2);
}

// Covers the project segment list only, refreshing the canvas rectangle of every view in it.
void CDornelDoc::RecomputeViewCanvasRects()
{
    for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
        QvSegmentGourp* segment = m_segments.GetAt(s);
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
            ProgramView* view = segment->m_views.GetAt(v);
            ProjectRectToCanvas(
                m_zoomPercent, view->m_projectRect, view->m_canvasRect, m_projectSettings.m_layoutType, m_dotGap);
        }
    }
}

namespace {

struct ProjectPlace {
    int x, y, w, h;
};

// A canvas rectangle in project pixels; round snaps the position to the
// nearest dot as a drop of the tracker does.
ProjectPlace CanvasToProject(const CRect& canvas, unsigned zoom, int layoutType, int dotGap, bool round)
{
    int z = zoom > 0 ? static_cast<int>(zoom) : 100; // a zoom of 0 would divide by zero
    // f is canvas dots per project pixel, at least 1, and m is the pitch including the gap. This
    // inverts ProjectRectToCanvas: at 300% with gap 1, a canvas left of 40 gives 40/4 = 10.
    double f = std::max(z / 100.0, 1.0);
    double m = f + dotGap;
    ProjectPlace place {};
    int left = canvas.left;
    int top = canvas.top;
    int w = canvas.Width();
    int h = canvas.Height();
    place.x = left * 100 / z;
    place.y = top * 100 / z;
    place.w = w * 100 / z;
    place.h = h * 100 / z;
    // At or below 100% the gap is never applied, matching the forward mapping.
    if (z <= 100)
        return place;
    if (layoutType == 2) {
        place.y = static_cast<int>(top / m);
        place.h = static_cast<int>(h / m);
    } else if (layoutType == 3) {
        place.x = static_cast<int>(left / m);
        place.w = static_cast<int>(w / m);
    } else {
        place.w = static_cast<int>(w / m);
        place.h = static_cast<int>(h / m);
        place.x = static_cast<int>(left / m);
        place.y = static_cast<int>(top / m);
        // Rounding applies only in the default layout. With pitch 4 and f 3, a left of 42 gives 10
        // (from 10.5 truncated). Since 42%4 = 2 is at least 1.5, it becomes 11.
        int pitch = dotGap + static_cast<int>(f);
        if (round && pitch > 0) {
            if (left % pitch >= f * 0.5)
                place.x += 1;
            if (top % pitch >= f * 0.5)
                place.y += 1;
        }
    }
    return place;
}

} // namespace

void CDornelDoc::ShowTrackedRectText(const CRect& canvas)
{
    // The status text is shown unrounded while tracking, so it can differ by one from the
    // rectangle that is dropped.
    ProjectPlace place = CanvasToProject(canvas, m_zoomPercent, m_projectSettings.m_layoutType, m_dotGap, false);
    CString text;
    text.Format(L"x:%d  y:%d  w:%d  h:%d", place.x, place.y, place.w, place.h);
    Host().SetStatusText(text);
}

// Does nothing without a current view or for an empty rectangle. For each edge handle, the axes
// that drag cannot change are taken back from the old project rectangle. The canvas rectangle is
// stored as dragged, not rebuilt from the project one. The project is marked modified only on a
// real change.
void CDornelDoc::ApplyTrackedViewRect(const CRect& canvas, int handleCode)
{
    ProgramView* view = CurrentView();
    if (view == nullptr || canvas.IsRectEmpty())
        return;
    ProjectPlace place = CanvasToProject(canvas, m_zoomPercent, m_projectSettings.m_layoutType, m_dotGap, true);
    const CRect& old = view->m_projectRect;
    switch (handleCode) {
    case 4: // top edge
        place.x = old.left;
        place.w = old.Width();
        break;
    case 5: // right edge
        place.x = old.left;
        place.y = old.top;
        place.h = old.Height();
        break;
    case 6: // bottom edge
        place.x = old.left;
        place.y = old.top;
        place.w = old.Width();
        break;
    case 7: // left edge
        place.y = old.top;
        place.h = old.Height();
        break;
    case 8: // moved whole
        place.w = old.Width();
        place.h = old.Height();
        break;
    default: // corners take all four
        break;
    }
    view->m_canvasRect = canvas;
    const CRect dragged(place.x, place.y, place.x + place.w, place.y + place.h);
    if (dragged != view->m_projectRect) {
        view->m_projectRect = dragged;
        SetModifiedFlag();
    }
    NotifyPanel(m_pPropertyPanel);
}

// Falls back to a 200 by 50 rectangle at the origin when there is no view or its rectangle is
// empty.
void CDornelDoc::GetCurrentViewRect(CRect& rect)
{
    ProgramView* view = CurrentView();
    if (view != nullptr && !view->m_projectRect.IsRectEmpty())
        rect = view->m_projectRect;
    else
        rect.SetRect(0, 0, 200, 50);
}
