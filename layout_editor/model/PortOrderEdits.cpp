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

} // namespace

int ReverseLampRuns(CLayoutData& model, const std::vector<LampRun>& runs)
{
    std::vector<std::unique_ptr<ICLCommand>> made;
    for (const LampRun& run : runs) {
        if (!model.IsValidPort(run.port) || run.first < 1 || run.first >= run.last
            || run.last > model.GetPort(run.port).GetCount())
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
        if (a == b || !model.IsValidPort(a) || !model.IsValidPort(b))
            continue;
        made.push_back(std::make_unique<CSwapPortsCommand>(model, a, b));
    }
    return model.ApplyAsStep(std::move(made));
}
