// The undo oracle: the layout after every command the user gave, by the
// step of the history it closed, and a walk through the history that
// checks that Undo to step k gives exactly the layout of step k (grid, port
// count, every lamp's cell, normalised position and flags - hidden, layer,
// lamp type - in each port's order),
// and Redo the later ones again. A command that ended the history starts
// the record afresh: its own layout is the first one Undo may give.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "LayoutData.h"

namespace undooracle {

struct LayoutState {
    int width = 0;
    int height = 0;
    std::vector<std::vector<std::tuple<LONG, LONG, double, double>>> ports;
    // Per lamp: hidden, layer and lamp type.
    std::vector<std::vector<std::tuple<BYTE, BYTE, BYTE>>> flags;
    bool operator==(const LayoutState&) const = default;
};

inline LayoutState StateOf(const CLayoutData& model)
{
    LayoutState state;
    state.width = model.m_width;
    state.height = model.m_height;
    state.ports.resize(static_cast<size_t>(model.GetPortCount()));
    state.flags.resize(static_cast<size_t>(model.GetPortCount()));
    for (int p = 0; p < model.GetPortCount(); ++p)
        for (int i = 0; i < model.GetPort(p).GetCount(); ++i) {
            const CLPoint& lamp = model.GetPort(p).GetPoint(i);
            state.ports[static_cast<size_t>(p)].emplace_back(lamp.x, lamp.y, lamp.m_normX, lamp.m_normY);
            state.flags[static_cast<size_t>(p)].emplace_back(lamp.m_masked, lamp.m_layer, lamp.m_lampFormat);
        }
    return state;
}

inline int LampCount(const LayoutState& state)
{
    int n = 0;
    for (const auto& port : state.ports)
        n += static_cast<int>(port.size());
    return n;
}

class CUndoOracle {
public:
    explicit CUndoOracle(const CLayoutData& model)
        : m_model(model)
    {
        Record();
    }

    // After each command: the layout now is the one of the current step.
    void Record()
    {
        const size_t step = static_cast<size_t>(m_model.m_currentStep);
        if (m_model.GetStepCount() == 0)
            m_states.clear();
        m_states.resize(step + 1);
        m_states[step] = StateOf(m_model);
    }
    // The layout the history gives back at step k.
    const LayoutState& At(int k) const { return m_states[static_cast<size_t>(k)]; }
    int Steps() const { return static_cast<int>(m_states.size()) - 1; }

    // Undoes to the first step and redoes to the last through the given
    // commands (the view's own Undo and Redo), comparing every layout on
    // the way; an Undo at the first step and a Redo at the last change
    // nothing. Empty when all agree, else what differed first. Leaves the
    // history at its last step.
    std::string Walk(const std::function<void()>& undo, const std::function<void()>& redo) const
    {
        std::ostringstream why;
        const int last = Steps();
        if (m_model.m_currentStep != last || m_model.GetStepCount() != last)
            why << "the history holds " << m_model.GetStepCount() << " steps, at " << m_model.m_currentStep
                << "; the commands made " << last;
        for (int k = last - 1; k >= 0 && why.str().empty(); --k) {
            undo();
            if (m_model.m_currentStep != k || !(StateOf(m_model) == At(k)))
                why << "undo to step " << k << " gave " << LampCount(StateOf(m_model)) << " lamps in "
                    << m_model.GetPortCount() << " ports, not the layout of that step (" << LampCount(At(k))
                    << " lamps in " << At(k).ports.size() << " ports)";
        }
        if (why.str().empty()) {
            undo();
            if (!(StateOf(m_model) == At(0)))
                why << "undo past the first step changed the layout";
        }
        for (int k = 1; k <= last && why.str().empty(); ++k) {
            redo();
            if (m_model.m_currentStep != k || !(StateOf(m_model) == At(k)))
                why << "redo to step " << k << " did not give the layout of that step";
        }
        if (why.str().empty()) {
            redo();
            if (!(StateOf(m_model) == At(last)))
                why << "redo past the last step changed the layout";
        }
        return why.str();
    }

private:
    const CLayoutData& m_model;
    std::vector<LayoutState> m_states;
};

} // namespace undooracle
