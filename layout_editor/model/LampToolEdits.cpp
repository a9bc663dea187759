// Undoable edits of the lamp tools (see LampToolEdits.h).
#include "LampToolEdits.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "LayoutEditCheck.h"
#include "LayoutEditCommands.h"

namespace {

BYTE& FlagOf(CLPoint& lamp, LampFlag flag)
{
    switch (flag) {
    case LampFlag::Masked:
        return lamp.m_masked;
    case LampFlag::Layer:
        return lamp.m_layer;
    default:
        return lamp.m_lampFormat;
    }
}

BYTE FlagValue(const CLPoint& lamp, LampFlag flag)
{
    return FlagOf(const_cast<CLPoint&>(lamp), flag);
}

// One flag of some lamps of a port: the stored values and the lamps'
// change places on every application, so Redo and Undo are one operation.
class CLampFlagCommand : public ICLCommand {
public:
    CLampFlagCommand(CLayoutData& layout, int port, LampFlag flag, std::vector<int> indexes, std::vector<BYTE> values)
        : m_layout(layout)
        , m_indexes(std::move(indexes))
        , m_values(std::move(values))
        , m_port(port)
        , m_flag(flag)
    {
    }
    void Redo() override { Exchange(); }
    void Undo() override { Exchange(); }
    void Release() override { }
    size_t HeldBytes() const override
    {
        return ICLCommand::HeldBytes() + m_indexes.capacity() * sizeof(int) + m_values.capacity();
    }

private:
    void Exchange()
    {
        if (!m_layout.IsValidPort(m_port))
            return;
        LayoutPort& port = m_layout.GetPort(m_port);
        for (size_t k = 0; k < m_indexes.size(); ++k)
            if (m_indexes[k] < port.GetCount())
                std::swap(FlagOf(port.EditPoint(m_indexes[k]), m_flag), m_values[k]);
    }
    CLayoutData& m_layout;
    std::vector<int> m_indexes;
    std::vector<BYTE> m_values;
    int m_port;
    LampFlag m_flag;
};

} // namespace

int DuplicateLamps(CLayoutData& model, const std::vector<PortLamps>& lamps, int n)
{
    if (n < 1)
        return 0;
    std::vector<std::unique_ptr<ICLCommand>> made;
    std::vector<std::pair<int, int>> grows; // port, copies
    int added = 0;
    for (const PortLamps& chosen : lamps) {
        if (!model.IsValidPort(chosen.port))
            continue;
        CheckEditMemory();
        const LayoutPort& port = model.GetPort(chosen.port);
        // Copies per lamp, from the last lamp to the first while the port
        // has room.
        std::vector<int> copies(chosen.indexes.size(), 0);
        int room = std::max(port.GetFreeRoom(), 0);
        for (size_t k = chosen.indexes.size(); k-- > 0 && room > 0;) {
            const int i = chosen.indexes[k];
            if (i < 0 || i >= port.GetCount()
                || CheckLampPlacement(port.GetPoint(i), model.m_width, model.m_height, true) != LampPlacement::Ok)
                continue;
            copies[k] = std::min(n, room);
            room -= copies[k];
        }
        // Each copy at its place in the final chain: the indexes ascend, so
        // inserted in order each one lands there.
        std::vector<CLPoint> points;
        std::vector<int> positions;
        int before = 0;
        for (size_t k = 0; k < chosen.indexes.size(); ++k) {
            for (int c = 0; c < copies[k]; ++c) {
                points.push_back(port.GetPoint(chosen.indexes[k]));
                positions.push_back(chosen.indexes[k] + before + c);
            }
            before += copies[k];
        }
        if (points.empty())
            continue;
        added += static_cast<int>(points.size());
        grows.emplace_back(chosen.port, static_cast<int>(points.size()));
        made.push_back(std::make_unique<CAddCommand>(model, chosen.port, std::move(points), std::move(positions)));
    }
    // Every port has the room for its copies before the first copy goes in:
    // memory that runs out at a later port leaves the earlier ones as they
    // were, not with copies outside any step.
    for (const auto& [port, copies] : grows)
        model.MakeRoom(port, copies);
    model.ApplyAsStep(std::move(made));
    return added;
}

int SetLampFlags(
    CLayoutData& model, const std::vector<PortLamps>& lamps, LampFlag flag, const std::vector<BYTE>& values)
{
    std::vector<std::unique_ptr<ICLCommand>> made;
    int changed = 0;
    for (size_t e = 0; e < lamps.size() && e < values.size(); ++e) {
        const PortLamps& chosen = lamps[e];
        if (!model.IsValidPort(chosen.port))
            continue;
        const LayoutPort& port = model.GetPort(chosen.port);
        std::vector<int> indexes;
        for (int i : chosen.indexes)
            if (i >= 0 && i < port.GetCount() && FlagValue(port.GetPoint(i), flag) != values[e])
                indexes.push_back(i);
        if (indexes.empty())
            continue;
        changed += static_cast<int>(indexes.size());
        std::vector<BYTE> stored(indexes.size(), values[e]);
        made.push_back(
            std::make_unique<CLampFlagCommand>(model, chosen.port, flag, std::move(indexes), std::move(stored)));
    }
    model.ApplyAsStep(std::move(made));
    return changed;
}
