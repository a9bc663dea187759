// Undoable changes of the order of lamps and ports (see PortOrderEdits.h).
#include "PortOrderEdits.h"

#include <memory>

#include "LayoutCommand.h"

namespace {

// A run of lamps reversed; reversing it again takes the change back.
class CReverseCommand : public ICLCommand {
public:
    CReverseCommand(CLayoutData& layout, const LampRun& run)
        : m_layout(layout)
        , m_run(run)
    {
    }
    void Redo() override { Apply(); }
    void Undo() override { Apply(); }
    void Release() override { }

private:
    void Apply()
    {
        if (m_layout.IsValidPort(m_run.port))
            ReversePointRange(m_run.first, m_run.last, m_layout.GetPort(m_run.port));
    }
    CLayoutData& m_layout;
    LampRun m_run;
};

// Two ports exchanged; exchanging them again takes the change back.
class CSwapPortsCommand : public ICLCommand {
public:
    CSwapPortsCommand(CLayoutData& layout, int a, int b)
        : m_layout(layout)
        , m_a(a)
        , m_b(b)
    {
    }
    void Redo() override { m_layout.SwapPorts(m_a, m_b); }
    void Undo() override { m_layout.SwapPorts(m_a, m_b); }
    void Release() override { }

private:
    CLayoutData& m_layout;
    int m_a;
    int m_b;
};

// Whether two lamps are alike in everything the layout keeps of them.
bool SameLamp(const CLPoint& a, const CLPoint& b)
{
    return a.x == b.x && a.y == b.y && a.m_normX == b.m_normX && a.m_normY == b.m_normY && a.m_spare == b.m_spare
        && a.m_placeMark == b.m_placeMark && a.m_lampFormat == b.m_lampFormat && a.m_masked == b.m_masked
        && a.m_layer == b.m_layer;
}

// Whether reversing lamps first..last (from 1) gives the same chain.
bool ReadsTheSameBackwards(const LayoutPort& port, int first, int last)
{
    for (int i = first - 1, j = last - 1; i < j; ++i, --j)
        if (!SameLamp(port.GetPoint(i), port.GetPoint(j)))
            return false;
    return true;
}

// Whether exchanging the two ports gives the same layout.
bool SamePorts(const LayoutPort& a, const LayoutPort& b)
{
    if (a.GetCount() != b.GetCount() || a.GetCapacity() != b.GetCapacity() || a.m_colour != b.m_colour
        || a.m_lampFormatIndex != b.m_lampFormatIndex || a.m_lampFormat != b.m_lampFormat)
        return false;
    for (int i = 0; i < a.GetCount(); ++i)
        if (!SameLamp(a.GetPoint(i), b.GetPoint(i)))
            return false;
    return true;
}

} // namespace

int ReverseLampRuns(CLayoutData& model, const std::vector<LampRun>& runs)
{
    std::vector<std::unique_ptr<ICLCommand>> made;
    for (const LampRun& run : runs) {
        // A run that reads the same backwards changes nothing.
        if (!model.IsValidPort(run.port) || run.first < 1 || run.first >= run.last
            || run.last > model.GetPort(run.port).GetCount()
            || ReadsTheSameBackwards(model.GetPort(run.port), run.first, run.last))
            continue;
        made.push_back(std::make_unique<CReverseCommand>(model, run));
    }
    return model.ApplyAsStep(std::move(made));
}

std::vector<LampRun> WholePortRuns(const CLayoutData& model, const std::vector<int>& ports)
{
    std::vector<LampRun> runs;
    for (int p : ports)
        if (model.IsValidPort(p))
            runs.push_back({ p, 1, model.GetPort(p).GetCount() });
    return runs;
}

int SwapPortPairs(CLayoutData& model, const std::vector<std::pair<int, int>>& pairs)
{
    std::vector<std::unique_ptr<ICLCommand>> made;
    for (const auto& [a, b] : pairs) {
        if (a == b || !model.IsValidPort(a) || !model.IsValidPort(b) || SamePorts(model.GetPort(a), model.GetPort(b)))
            continue;
        made.push_back(std::make_unique<CSwapPortsCommand>(model, a, b));
    }
    return model.ApplyAsStep(std::move(made));
}
