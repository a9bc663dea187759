// Files of the layout benchmarks: a path in the temporary folder that no
// other run uses, the view the layout file reader restores into, and large
// layouts with every port full.
#pragma once

#include <windows.h>

#include <afx.h>

#include <memory>
#include <vector>

#include "EditorSettings.h"
#include "LayoutFile.h"

// "<temp>\<prefix>_<name>_<process id><ending>".
inline CString BenchTempPath(const wchar_t* prefix, const wchar_t* name, const wchar_t* ending = L"")
{
    WCHAR folder[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, folder);
    CString path;
    path.Format(L"%s%s_%s_%lu%s", folder, prefix, name, ::GetCurrentProcessId(), ending);
    return path;
}

// What the file reader restores besides the model.
class CBenchLayoutView : public ILayoutFileView {
public:
    CLayoutProjectSettings& GetLayoutSettings() override { return m_settings; }
    void ResizeLayout(int width, int height) override
    {
        LayoutWidth = width;
        LayoutHeight = height;
    }
    CLayoutProjectSettings m_settings;
};

// Lamps of every port of a layout.
inline long long LampsOf(const CLayoutData& layout)
{
    long long lamps = 0;
    for (int p = 0; p < layout.GetPortCount(); ++p)
        lamps += layout.GetPort(p).GetCount();
    return lamps;
}

// `ports` ports of kMaxPortPoints lamps each, one lamp a cell, filled row by
// row on a grid of `width` x `height` cells (which must hold them all).
inline std::unique_ptr<CLayoutData> BuildFullPortsLayout(int ports, int width, int height)
{
    auto layout = std::make_unique<CLayoutData>();
    layout->m_width = width;
    layout->m_height = height;
    layout->ResetPorts(ports, kMaxPortPoints, CString(L"RGB"), 0);
    std::vector<CLPoint> points(static_cast<size_t>(kMaxPortPoints));
    for (int p = 0; p < ports; ++p) {
        for (int i = 0; i < kMaxPortPoints; ++i) {
            const long long cell = static_cast<long long>(p) * kMaxPortPoints + i;
            CLPoint lamp(static_cast<LONG>(cell % width), static_cast<LONG>(cell / width));
            lamp.m_normX = (lamp.x + 0.5) / width;
            lamp.m_normY = (lamp.y + 0.5) / height;
            points[static_cast<size_t>(i)] = lamp;
        }
        layout->GetPort(p).InsertPoints(points.data(), kMaxPortPoints);
    }
    layout->RebuildUsedPorts();
    return layout;
}
