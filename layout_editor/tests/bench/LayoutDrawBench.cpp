// Times one full repaint of the layout view (off-screen picture and blit)
// on a 512 x 256 layout of 131,072 lamps in 128 ports of 1,024, in a
// 1,280 x 800 client area: at the fit zoom 2.5 (connection lines only) and
// at zoom 21 (circles and lamp numbers of the visible cells); and at the fit
// zoom with a floating template far larger than the view.
#include "bench.h"

#include <memory>

#include "ViewBenchScene.h"

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 256;

struct Scene : CViewBenchScene {
    Scene()
        : CViewBenchScene(kWidth, kHeight, 128, 1024)
    {
        // Port p fills rows 2p and 2p + 1, one row there and one back.
        for (int p = 0; p < 128; ++p) {
            std::vector<CPoint> cells;
            for (int r = 0; r < 2; ++r) {
                for (int i = 0; i < kWidth; ++i)
                    cells.emplace_back(r == 0 ? i : kWidth - 1 - i, 2 * p + r);
            }
            FillPort(p, cells);
        }
        Show(16);
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

} // namespace

LS_BENCHMARK(layout_draw_fit)
{
    Scene& s = TheScene();
    s.view.m_zoom = s.view.m_fitZoom;
    s.view.m_pan = CPoint(0, 0);
    s.MarkUnpainted();
    bench::ReportTimes("layout_draw_fit", bench::MeasureTimes([&] { s.Repaint(); }), 1000, "ms per repaint");
    bench::Check(s.PaintedPixels() == s.kClientWidth * s.kClientHeight, "the repaint did not draw the whole view");
}

LS_BENCHMARK(layout_draw_zoom21)
{
    Scene& s = TheScene();
    s.view.m_zoom = 21;
    s.view.m_lampNumbers = 1;
    s.view.m_pan = CPoint(0, 0);
    s.MarkUnpainted();
    bench::ReportTimes("layout_draw_zoom21", bench::MeasureTimes([&] { s.Repaint(); }), 1000, "ms per repaint");
    bench::Check(s.PaintedPixels() == s.kClientWidth * s.kClientHeight, "the repaint did not draw the whole view");
    s.view.m_lampNumbers = 0;
}

// A floating template of three lamps whose extent is 1,500 x 1,500 cells
// (3,750 pixels square at the fit zoom) costs about what the plain repaint
// does: only the part the view shows is drawn.
LS_BENCHMARK(layout_draw_floating_template)
{
    Scene& s = TheScene();
    s.view.m_zoom = s.view.m_fitZoom;
    s.view.m_pan = CPoint(0, 0);
    CLayoutData copy;
    copy.m_width = kWidth;
    copy.m_height = kHeight;
    copy.ResetPorts(1, 16, L"RGB", 0);
    for (const CPoint& cell : { CPoint(0, 0), CPoint(1, 0), CPoint(1499, 1499) }) {
        CLPoint lamp(cell.x, cell.y);
        lamp.m_normX = (cell.x + 0.5) / kWidth;
        lamp.m_normY = (cell.y + 0.5) / kHeight;
        copy.GetPort(0).InsertPoints(&lamp, 1);
    }
    copy.RebuildUsedPorts();
    s.view.m_copyBuffer.BuildFromLayout(copy, 1);
    s.view.m_templateShown = 1;
    s.MarkUnpainted();
    bench::Report("layout_draw_floating_template", bench::Measure([&] { s.Repaint(); }) * 1000, "ms per repaint");
    bench::Check(s.PaintedPixels() == s.kClientWidth * s.kClientHeight, "the repaint did not draw the whole view");
    s.view.m_templateShown = 0;
    s.view.m_copyBuffer.Clear();
}
