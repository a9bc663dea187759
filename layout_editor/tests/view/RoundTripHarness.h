// Random editing of small layouts through the layout view's own commands,
// with a save and a read-back after every step. The round-trip property test
// runs it briefly in the test command; the longer run beside the benchmarks
// (bench_layout_roundtrip) runs it for minutes. A failure names the seed, the
// step and the command, so that a run can be repeated.
#pragma once

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ArrangePointGrid.h"
#include "EditorSettings.h"
#include "LayoutAddPoints.h"
#include "LayoutFile.h"
#include "LayoutSelection.h"
#include "PannexEditResource.h"
#include "PannexView.h"
#include "fw_uihost.h"

namespace roundtrip {

// Answers every message box (No to questions, OK to the rest) and counts
// them; the previous host comes back at the end.
class CAnsweringHost : public CUiHost {
public:
    CAnsweringHost()
        : m_previous(AfxSetUiHost(this))
    {
    }
    ~CAnsweringHost() override { AfxSetUiHost(m_previous); }
    CAnsweringHost(const CAnsweringHost&) = delete;
    CAnsweringHost& operator=(const CAnsweringHost&) = delete;

    int MessageBox(HWND, LPCTSTR text, LPCTSTR, UINT type) override
    {
        m_texts.emplace_back(text != nullptr ? text : L"");
        const UINT buttons = type & MB_TYPEMASK;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : IDOK;
    }
    BOOL FileDialog(CFileDialogRequest&) override { return FALSE; }
    BOOL PickFolder(HWND, LPCTSTR, CString&) override { return FALSE; }
    BOOL PickColor(HWND, COLORREF&, DWORD) override { return FALSE; }
    BOOL PickFont(HWND, LOGFONT&, COLORREF&, DWORD) override { return FALSE; }
    BOOL ShellOpen(HWND, LPCTSTR, LPCTSTR, LPCTSTR, int) override { return FALSE; }
    BOOL StartProcess(const CProcessRequest&, DWORD*) override { return FALSE; }

    std::vector<CString> m_texts;

private:
    CUiHost* m_previous;
};

// The seed layouts: lamps centred on their cells, lamps outside the grid
// (as old files keep them), odd normalised positions (in other cells, far
// away, negative), and unset markers; each with AlignToGrid on and off.
constexpr int kSeedLayouts = 8;

inline const char* SeedName(int seed)
{
    static const char* const names[] = { "centred", "off the grid", "odd normalised", "unset markers" };
    return names[(seed / 2) % 4];
}

// The layout bytes as the editor saves them, with a fixed key.
inline std::vector<BYTE> SavedBytes(const CLayoutData& model, const CLayoutProjectSettings& settings)
{
    static const BYTE kKey[kLayoutKeyBytes] = { 7, 1, 8, 2, 8 };
    std::vector<BYTE> bytes;
    if (BuildLayoutFileBytes(model, settings, kKey, bytes) != LayoutWriteResult::Ok)
        bytes.clear();
    return bytes;
}

// Where a lamp's normalised coordinate is after a save and a read.
inline void ExpectedAfterRead(CLPoint& lamp, int width, int height)
{
    lamp.m_normX = DecodeNormalised(EncodeNormalised(lamp.m_normX));
    lamp.m_normY = DecodeNormalised(EncodeNormalised(lamp.m_normY));
    lamp.FitNormalisedToCell(width, height);
}

class CRoundTrip {
public:
    CRoundTrip() = default;
    ~CRoundTrip()
    {
        view.AttachModel(nullptr);
        ResetEditorSettings();
    }
    CRoundTrip(const CRoundTrip&) = delete;
    CRoundTrip& operator=(const CRoundTrip&) = delete;

    // A seed layout (0 .. kSeedLayouts - 1), written and opened as the editor
    // opens a file; the random choices start from `seed`.
    void Start(unsigned seed, int layout)
    {
        m_rng.seed(seed);
        ResetEditorSettings();
        view.AttachModel(&model);
        const int width = 12 + static_cast<int>(m_rng() % 12);
        const int height = 8 + static_cast<int>(m_rng() % 10);
        CLayoutData source;
        source.m_width = width;
        source.m_height = height;
        source.ResetPorts(kPorts, kCapacity, L"RGB", 0);
        const int kind = (layout / 2) % 4;
        for (int p = 0; p < 2; ++p) {
            for (int i = 0; i < 5; ++i) {
                CLPoint lamp(Pick(0, width - 1), Pick(0, height - 1));
                lamp.m_normX = (lamp.x + 0.5) / width;
                lamp.m_normY = (lamp.y + 0.5) / height;
                if (kind == 1 && i == 0) {
                    lamp.x = Pick(width, 3 * width);
                    lamp.m_normX = (lamp.x + 0.5) / width;
                } else if (kind == 2) {
                    const double odd[] = { 0.5, -3.0, 200.0, 1e-7, 2.0 * width };
                    lamp.m_normX = odd[i];
                    lamp.m_normY = odd[(i + 2) % 5];
                } else if (kind == 3 && i % 2 == 0) {
                    lamp.m_normX = lamp.m_normY = kUnsetNormalised;
                }
                source.GetPort(p).InsertPoints(&lamp, 1);
            }
        }
        source.RebuildUsedPorts();
        CLayoutProjectSettings settings;
        settings.SetControllers(1, kPorts);
        settings.m_portsPerController = kPorts;
        settings.m_lampsPerPort = kCapacity;
        AlignToGrid = layout % 2;
        const std::vector<BYTE> bytes = SavedBytes(source, settings);
        m_log.str("");
        m_seen.clear();
        m_log << "seed " << seed << ", layout " << SeedName(layout) << " align " << (layout % 2) << ":";
        m_opened = ReadLayoutBytes(&view, bytes.data(), bytes.size(), model) == LayoutReadResult::Ok;
        FitView();
    }

    bool Opened() const { return m_opened; }
    // The commands so far, for a failure's message.
    std::string Log() const { return m_log.str(); }

    // One editing command of the view, chosen at random.
    void Step()
    {
        m_seen.push_back(Snapshot());
        const int command = Pick(0, 16);
        m_lastWasHistory = command == 14 || command == 15;
        const int stepBefore = model.m_currentStep;
        static const char* const names[]
            = { "add", "line", "rectangle", "move", "move one", "turn", "mirror+paste", "delete", "delete all", "cut",
                  "paste", "grid drop", "settings", "settings scaled", "undo", "redo", "straighten" };
        m_log << " " << names[command];
        FitView();
        switch (command) {
        case 0:
            view.SetEditMode(1);
            view.m_currentPort = Pick(0, kPorts - 1);
            Click(RandomCell(1));
            break;
        case 1:
            view.SetEditMode(1);
            view.m_currentPort = Pick(0, kPorts - 1);
            Move(RandomCell(2));
            view.OnKeyDown(VK_SHIFT, 1, 0);
            Click(m_lastCell);
            view.OnKeyUp(VK_SHIFT, 1, 0);
            break;
        case 2: {
            view.SetEditMode(1);
            view.m_currentPort = Pick(0, kPorts - 1);
            const CPoint a = RandomCell(1);
            Drag(a, CPoint(a.x + Pick(0, 3), a.y + Pick(0, 3)));
            break;
        }
        case 3:
        case 4: {
            view.SetEditMode(0);
            CPoint lamp;
            if (!AnyLamp(lamp))
                break;
            model.ClearSelection();
            if (command == 3)
                SelectRandomRect();
            Drag(lamp, RandomCell(6));
            break;
        }
        case 5: {
            view.SetEditMode(0);
            SelectRandomRect();
            const CPoint centre = RandomCell(1);
            Move(centre);
            view.OnRotate();
            Click(centre);
            Move(RandomCell(4)); // the preview
            Click(m_lastCell);
            break;
        }
        case 6:
            SelectRandomRect();
            view.CopySelection(false);
            view.OnTemplateCommand(Pick(0, 1) != 0 ? ID_TEMPLATE_MIRROR_LR : ID_TEMPLATE_MIRROR_TB);
            Paste();
            break;
        case 7:
            SelectRandomRect();
            view.OnEditDelete();
            break;
        case 8:
            model.ClearSelection();
            SelectPointsInRect(CRect(-1, -1, kMaxLayoutSide + 1, kMaxLayoutSide + 1), model);
            view.OnEditDelete();
            break;
        case 9:
            SelectRandomRect();
            view.CopySelection(true);
            break;
        case 10:
            Paste();
            break;
        case 11:
            view.m_currentPort = Pick(0, kPorts - 1);
            if (ArrangePointGrid(
                    model, Pick(1, 3), view.m_currentPort, Pick(1, 4), Pick(0, 1), Pick(0, 1), Pick(1, 4), 0, 0)) {
                GridDropOptions options;
                options.style = Pick(1, 4);
                view.DropTemplate(true, RandomCell(3), options);
            }
            model.ClearFloatingPoints();
            break;
        case 12:
        case 13:
            Settings(command == 13);
            break;
        case 14:
            view.OnEditUndo();
            break;
        case 15:
            view.OnEditRedo();
            break;
        case 16: {
            view.m_currentPort = Pick(0, 1);
            const LayoutPort& port = model.GetPort(view.m_currentPort);
            if (port.GetCount() >= 3) {
                const CLPoint& a = port.GetPoint(Pick(0, port.GetCount() - 1));
                const CLPoint& b = port.GetPoint(Pick(0, port.GetCount() - 1));
                model.StraightenPointRange(view.m_currentPort, a, b);
            }
            break;
        }
        default:
            break;
        }
        view.SetEditMode(0);
        model.ClearSelection();
        // Should a command close several steps, it passed through layouts
        // the user may undo to: they are seen too.
        const int steps = model.m_currentStep - stepBefore;
        if (!m_lastWasHistory && steps > 1) {
            for (int k = 1; k < steps; ++k) {
                model.UndoStep();
                m_seen.push_back(Snapshot());
            }
            for (int k = 1; k < steps; ++k)
                model.RedoStep();
        }
    }

    // Saves, reads back and compares: empty when the read succeeds, gives the
    // same layout and keeps every lamp within 0..65534, and when an undo or
    // redo changed the layout, the layout is one the user had before; else
    // what differs.
    std::string Check() const
    {
        std::ostringstream why;
        if (m_lastWasHistory && !m_seen.empty() && Snapshot() != m_seen.back()
            && std::find(m_seen.begin(), m_seen.end(), Snapshot()) == m_seen.end())
            return "an undo or redo built a layout the user never had";
        for (int p = 0; p < model.GetPortCount(); ++p)
            for (int i = 0; i < model.GetPort(p).GetCount(); ++i) {
                const CLPoint& lamp = model.GetPort(p).GetPoint(i);
                if (!IsStorableLampCell(lamp.x, lamp.y))
                    why << "port " << p << " lamp " << i << " at (" << lamp.x << ", " << lamp.y << ")";
            }
        if (!why.str().empty())
            return why.str();
        const std::vector<BYTE> bytes = SavedBytes(model, view.m_settings);
        if (bytes.empty())
            return "the save was refused";
        CLayoutData read;
        const LayoutReadResult result = ReadLayoutBytes(nullptr, bytes.data(), bytes.size(), read);
        if (result != LayoutReadResult::Ok)
            return "the saved layout was refused on reading (" + std::to_string(static_cast<int>(result)) + ")";
        if (read.m_width != model.m_width || read.m_height != model.m_height
            || read.GetPortCount() != model.GetPortCount())
            return "the grid or the ports differ";
        for (int p = 0; p < model.GetPortCount(); ++p) {
            const LayoutPort& a = model.GetPort(p);
            const LayoutPort& b = read.GetPort(p);
            if (a.GetCount() != b.GetCount() || a.m_lampFormat != b.m_lampFormat)
                return "port " + std::to_string(p) + " differs";
            for (int i = 0; i < a.GetCount(); ++i) {
                CLPoint expected = a.GetPoint(i);
                ExpectedAfterRead(expected, model.m_width, model.m_height);
                const CLPoint& got = b.GetPoint(i);
                if (!got.SameCell(expected) || got.m_normX != expected.m_normX || got.m_normY != expected.m_normY
                    || got.m_lampFormat != expected.m_lampFormat || got.m_masked != expected.m_masked
                    || got.m_layer != expected.m_layer)
                    return "port " + std::to_string(p) + " lamp " + std::to_string(i) + " differs after reading";
            }
        }
        return std::string();
    }

    CLayoutData model;
    CPannexView view;
    CAnsweringHost host;

private:
    static constexpr int kPorts = 4;
    static constexpr int kCapacity = 48;
    static constexpr int kCellPixels = 10;

    int Pick(int lo, int hi) { return lo + static_cast<int>(m_rng() % static_cast<unsigned>(hi - lo + 1)); }

    // The view shows the whole layout at 10 pixels a cell.
    void FitView()
    {
        view.m_clientWidth = model.m_width * kCellPixels;
        view.m_clientHeight = model.m_height * kCellPixels;
        view.ResizeLayout(model.m_width, model.m_height);
    }
    // A cell of the grid or up to `beyond` cells outside it.
    CPoint RandomCell(int beyond)
    {
        return CPoint(Pick(-beyond, model.m_width - 1 + beyond), Pick(-beyond, model.m_height - 1 + beyond));
    }
    // A client point inside the cell, not always its centre, so that
    // positions off the cell centres come in where the grid is not aligned.
    CPoint At(const CPoint& cell)
    {
        m_lastCell = cell;
        return CPoint(kCellPixels * cell.x + Pick(1, kCellPixels - 1), kCellPixels * cell.y + Pick(1, kCellPixels - 1));
    }
    void Move(const CPoint& cell) { view.OnMouseMove(0, At(cell)); }
    void Click(const CPoint& cell)
    {
        const CPoint at = At(cell);
        view.OnMouseMove(0, at);
        view.OnLButtonDown(MK_LBUTTON, at);
        view.OnLButtonUp(0, at);
    }
    void Drag(const CPoint& from, const CPoint& to)
    {
        const CPoint a = At(from);
        view.OnMouseMove(0, a);
        view.OnLButtonDown(MK_LBUTTON, a);
        const CPoint b = At(to);
        view.OnMouseMove(MK_LBUTTON, b);
        view.OnLButtonUp(0, b);
    }
    bool AnyLamp(CPoint& cell)
    {
        std::vector<CPoint> cells;
        for (int p = 0; p < model.GetPortCount(); ++p)
            for (int i = 0; i < model.GetPort(p).GetCount(); ++i) {
                const CLPoint& lamp = model.GetPort(p).GetPoint(i);
                if (lamp.IsOnGrid(model.m_width, model.m_height))
                    cells.emplace_back(lamp.x, lamp.y);
            }
        if (cells.empty())
            return false;
        cell = cells[static_cast<size_t>(Pick(0, static_cast<int>(cells.size()) - 1))];
        return true;
    }
    void SelectRandomRect()
    {
        model.ClearSelection();
        const CPoint a = RandomCell(0);
        SelectPointsInRect(CRect(a.x, a.y, a.x + Pick(1, 8), a.y + Pick(1, 8)), model);
    }
    void Paste()
    {
        view.m_copyBuffer.m_left += Pick(-3, 3);
        view.m_copyBuffer.m_top += Pick(-3, 3);
        view.PasteBars(Pick(0, kPorts - 1), Pick(0, 2));
    }
    // The project settings as OK of their dialog takes them: a size the
    // lamps do not fit is refused unless they are scaled, a scaling that
    // would take lamps off every grid is refused.
    void Settings(bool scale)
    {
        const int width = Pick(4, 30);
        const int height = Pick(4, 24);
        const CSize extent = model.GetLampsExtent();
        if (!scale && (width < extent.cx || height < extent.cy))
            return;
        if (scale && model.CheckResizeLamps(width, height, true) != LampPlacement::Ok)
            return;
        view.m_scaleToPage = scale ? 1 : 0;
        view.ResizeLayout(width, height);
        const int align = Pick(0, 1);
        if (align != AlignToGrid)
            model.ClearUndoHistory(); // as the settings' OK does
        AlignToGrid = align;
        model.m_width = width;
        model.m_height = height;
        view.m_scaleToPage = 0;
        FitView();
    }

    // Every port's cells in order.
    using Layout = std::vector<std::vector<std::pair<LONG, LONG>>>;
    Layout Snapshot() const
    {
        Layout layout(static_cast<size_t>(model.GetPortCount()));
        for (int p = 0; p < model.GetPortCount(); ++p)
            for (int i = 0; i < model.GetPort(p).GetCount(); ++i)
                layout[static_cast<size_t>(p)].emplace_back(
                    model.GetPort(p).GetPoint(i).x, model.GetPort(p).GetPoint(i).y);
        return layout;
    }

    std::vector<Layout> m_seen; // the layouts before each step
    bool m_lastWasHistory = false;
    std::mt19937 m_rng;
    std::ostringstream m_log;
    CPoint m_lastCell;
    bool m_opened = false;
};

} // namespace roundtrip
