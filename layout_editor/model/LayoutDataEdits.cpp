// Deleting, moving, rotating and straightening lamps of the layout, each
// recorded edit one undo step.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

#include "CellMath.h"
#include "EditorSettings.h"
#include "LayoutCellMap.h"
#include "LayoutData.h"
#include "LayoutEditCommands.h"
#include "LayoutSelection.h"
#include "PortableMath.h"

namespace {

int RoundToInt(double v)
{
    return TruncToInt(std::round(v));
}

// Adds to the check the place of a moved lamp. With AlignToGrid off its
// cell follows its normalised position, truncated toward zero, so a position
// just left of or above the page still gives cell 0: such a lamp has left
// the grid too.
void CheckMovedLamp(const CLayoutData& layout, const CLPoint& moved, LampPlacementCheck& check)
{
    check.Add(moved, layout.m_width, layout.m_height, true);
    if (!AlignToGrid && !moved.NormalisedInCell(layout.m_width, layout.m_height))
        check.Note(LampPlacement::OffGrid);
}

// The same for the place the offset takes the lamp to, as the move commands
// will place it.
void CheckOffsetLamp(const CLayoutData& layout, const CLPoint& lamp, const CLPoint& offset, LampPlacementCheck& check)
{
    CheckMovedLamp(layout, OffsetLamp(lamp, offset), check);
}

// One port's part of a delete, with every buffer its undo step needs
// already had: the removal positions (ascending indexes) and, unless the
// port's whole chain goes, copies of the removed points.
struct PortDelete {
    int port = 0;
    bool wholeChain = false;
    std::unique_ptr<CDelCommand> command; // made before any point goes
};

// Whether offsets move no lamp at all (cells and normalised positions):
// applying them would only realign the lamps by the grid setting, which
// no one asked for.
bool AllZero(const std::vector<CLPoint>& offsets)
{
    return std::all_of(offsets.begin(), offsets.end(),
        [](const CLPoint& d) { return d.x == 0 && d.y == 0 && d.m_normX == 0.0 && d.m_normY == 0.0; });
}

// A delete refused for want of memory lets go of the commands it had
// prepared (no lamp has gone yet); its result.
int ReleasePreparedDeletes(std::span<PortDelete> parts)
{
    for (PortDelete& part : parts)
        if (part.command)
            part.command->Release();
    return kDeleteRefusedNoMemory;
}

// Makes the command of a delete of the listed points (ascending indexes)
// from the port; changes nothing. Throws std::bad_alloc when its buffers
// cannot be had. The copies go into buffers of dropped steps where there
// are any.
PortDelete PrepareDelete(CLayoutData& layout, int port, std::vector<int> indexes)
{
    LayoutPort& source = layout.GetPort(port);
    PortDelete part;
    part.port = port;
    part.wholeChain = static_cast<int>(indexes.size()) == source.GetCount() && !indexes.empty() && indexes.front() == 0
        && indexes.back() == source.GetCount() - 1
        && std::adjacent_find(indexes.begin(), indexes.end(), [](int a, int b) { return a >= b; }) == indexes.end();
    if (part.wholeChain) {
        // Taking the chain later must not copy it for an earlier step.
        source.Unshare();
        part.command = CDelCommand::ForWholeChain(layout, port, std::move(indexes));
        return part;
    }
    std::vector<CLPoint> points = layout.Spares().TakePoints(indexes.size());
    for (int i : indexes)
        points.push_back(source.GetPoint(i));
    part.command = std::make_unique<CDelCommand>(layout, port, std::move(points), std::move(indexes));
    return part;
}

// Removes the prepared points from the port, applied; the command goes to
// the caller.
ICLCommand* ApplyDelete(PortDelete& part)
{
    if (part.wholeChain) {
        // Every point goes (ascending indexes, as many as there are points):
        // the undo step keeps the port's own chain rather than a copy.
        part.command->ApplyWholeChain();
    } else {
        // Removed from the highest index down, each ascending index is also
        // the point's position at the moment of its removal.
        part.command->Redo();
    }
    return part.command.release();
}

// The candidate cells of a delete by rectangle: one bit per cell of the
// rectangle while it is of a sane size (it stays in the cache for a million
// lamps), else the general cell map.
class CCandidateCells {
public:
    explicit CCandidateCells(const CRect& rect)
        : m_rect(rect)
        , m_width(static_cast<long long>(rect.Width()))
    {
        const long long cells = m_width * rect.Height();
        if (cells > 0 && cells <= kBitLimit)
            m_bits.assign(static_cast<size_t>((cells + 31) / 32), 0);
        else
            m_map = std::make_unique<CCellMap>(rect);
    }
    // Makes the cell a candidate; true when it was none before.
    bool Mark(int x, int y)
    {
        if (m_map) {
            if (m_map->Get(x, y) != 0)
                return false;
            m_map->Set(x, y, -1);
            return true;
        }
        size_t word = 0;
        std::uint32_t bit = 0;
        if (!Locate(x, y, word, bit) || (m_bits[word] & bit) != 0)
            return false;
        m_bits[word] |= bit;
        return true;
    }
    // Takes the cell when it is still a candidate.
    bool Take(int x, int y)
    {
        if (m_map) {
            if (m_map->Get(x, y) != -1)
                return false;
            m_map->Set(x, y, 1);
            return true;
        }
        size_t word = 0;
        std::uint32_t bit = 0;
        if (!Locate(x, y, word, bit) || (m_bits[word] & bit) == 0)
            return false;
        m_bits[word] &= ~bit;
        return true;
    }

private:
    static constexpr long long kBitLimit = 1LL << 28; // 32 MB of bits
    bool Locate(int x, int y, size_t& word, std::uint32_t& bit) const
    {
        if (x < m_rect.left || x >= m_rect.right || y < m_rect.top || y >= m_rect.bottom)
            return false;
        const long long cell = (static_cast<long long>(y) - m_rect.top) * m_width + (x - m_rect.left);
        word = static_cast<size_t>(cell >> 5);
        bit = 1u << (cell & 31);
        return true;
    }
    CRect m_rect;
    long long m_width;
    std::vector<std::uint32_t> m_bits;
    std::unique_ptr<CCellMap> m_map;
};

} // namespace

int CLayoutData::DeletePointsInRect(int left, int top, int right, int bottom)
{
    // The parts of the delete, made without changing anything; returns the
    // number of cells in use found.
    std::vector<PortDelete> parts;
    auto prepare = [&]() -> int {
        if (left >= right || top >= bottom)
            return 0;

        // Only the part of the rectangle that some lamp can lie in matters.
        CRect rect(left, top, right, bottom);
        bool any = false;
        CRect all(0, 0, 0, 0);
        for (const LayoutPort& port : m_ports) {
            if (port.GetCount() == 0)
                continue;
            const CRect& b = port.GetBounds();
            all = any ? CRect(std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
                      std::max(all.bottom, b.bottom))
                      : b;
            any = true;
        }
        if (!any)
            return 0;
        rect.SetRect(std::max(rect.left, all.left), std::max(rect.top, all.top), std::min(rect.right, all.right),
            std::min(rect.bottom, all.bottom));
        if (rect.left >= rect.right || rect.top >= rect.bottom)
            return 0;

        // Lamps of a port inside the rectangle: a port lying wholly inside gives
        // all of its lamps in chain order. Gathered again for each pass rather
        // than kept for all ports at once (a pass over a chain costs less than
        // the memory to keep it).
        std::vector<int> inside;
        auto gather = [&](size_t p) -> const std::vector<int>& {
            inside.clear();
            const LayoutPort& port = m_ports[p];
            if (port.GetCount() == 0)
                return inside;
            const CRect& b = port.GetBounds();
            if (b.left >= rect.left && b.top >= rect.top && b.right <= rect.right && b.bottom <= rect.bottom) {
                inside.resize(static_cast<size_t>(port.GetCount()));
                for (int i = 0; i < port.GetCount(); ++i)
                    inside[static_cast<size_t>(i)] = i;
            } else {
                port.CollectIndexesInRect(rect, inside);
            }
            return inside;
        };

        // Candidates: the cells that a port of the used list holds. A candidate
        // then goes to the lowest-numbered port with a lamp on it, which loses
        // its lowest-indexed lamp there; the cell is then no candidate any more.
        // When every port with lamps is listed, each cell is a candidate from
        // its first lamp met in port order on: marking and taking are one pass.
        CCandidateCells candidate(rect);
        int candidates = 0;
        std::vector<char> listed(m_ports.size(), 0);
        for (int p : m_usedPorts)
            if (IsValidPort(p))
                listed[static_cast<size_t>(p)] = 1;
        bool allListed = true;
        for (size_t p = 0; p < m_ports.size() && allListed; ++p)
            allListed = listed[p] != 0 || m_ports[p].GetCount() == 0;
        if (!allListed) {
            for (int p : m_usedPorts) {
                if (!IsValidPort(p))
                    continue;
                for (int i : gather(static_cast<size_t>(p))) {
                    const CLPoint& point = m_ports[static_cast<size_t>(p)].GetPoint(i);
                    if (candidate.Mark(point.x, point.y))
                        ++candidates;
                }
            }
        }

        std::vector<int> taken;
        for (size_t p = 0; p < m_ports.size(); ++p) {
            taken.clear();
            // Chain order, or cell order with ascending indexes per cell: either
            // way the first lamp met on a cell is the lowest-indexed one.
            for (int i : gather(p)) {
                const CLPoint& point = m_ports[p].GetPoint(i);
                if (allListed ? candidate.Mark(point.x, point.y) : candidate.Take(point.x, point.y))
                    taken.push_back(i);
            }
            if (taken.empty())
                continue;
            if (allListed)
                candidates += static_cast<int>(taken.size());
            if (!std::is_sorted(taken.begin(), taken.end()))
                std::sort(taken.begin(), taken.end());
            CheckEditMemory();
            std::vector<int> positions = Spares().TakeIndexes(taken.size());
            positions.assign(taken.begin(), taken.end());
            parts.push_back(PrepareDelete(*this, static_cast<int>(p), std::move(positions)));
        }
        return candidates;
    };

    // Everything the undo step keeps is had before a lamp goes, so a delete
    // whose step cannot be kept leaves every lamp; the steps that could be
    // redone go only with a delete that takes a lamp.
    int candidates = 0;
    std::vector<ICLCommand*> commands;
    try {
        candidates = prepare();
        ReserveStep(static_cast<int>(parts.size()));
        commands.reserve(parts.size());
    } catch (...) {
        if (!IsMemoryFailure())
            throw;
        return ReleasePreparedDeletes(parts);
    }
    if (parts.empty())
        return candidates;
    DropRedoTail(m_currentStep);
    for (PortDelete& part : parts)
        commands.push_back(ApplyDelete(part));
    // Point indexes have moved: the selection would name other lamps.
    ClearSelection();
    RecordStep(std::move(commands));
    return candidates;
}

int CLayoutData::ClearPortPoints(int port)
{
    if (!IsValidPort(port) || GetPort(port).GetCount() == 0)
        return 0;
    const int n = GetPort(port).GetCount();
    // The step's command and its room in the history are had before the
    // first lamp goes: a clear that cannot keep its step clears nothing.
    PortDelete part;
    try {
        CheckEditMemory();
        std::vector<int> all = Spares().TakeIndexes(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            all.push_back(i);
        part = PrepareDelete(*this, port, std::move(all));
        ReserveStep(1);
    } catch (...) {
        if (!IsMemoryFailure())
            throw;
        return ReleasePreparedDeletes(std::span<PortDelete>(&part, 1));
    }
    DropRedoTail(m_currentStep);
    ClearSelection();
    RecordStep({ ApplyDelete(part) });
    return n;
}

int CLayoutData::DeleteSelection()
{
    if (m_selectedPorts.empty())
        return 0;
    const std::vector<int> ports = SelectedPortsInOrder(*this);
    // Each selected port loses exactly its selected lamps (not whatever lamp
    // of another port shares a cell with one): the port of the last hit
    // first, then the others in port order.
    std::vector<size_t> order(ports.size());
    for (size_t k = 0; k < ports.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const bool aActive = ports[a] == m_activePort;
        const bool bActive = ports[b] == m_activePort;
        if (aActive != bActive)
            return aActive;
        return ports[a] < ports[b];
    });

    // Everything the undo step keeps is had before a lamp goes: a delete of
    // every lamp of the largest layout is undone like any other, and one
    // whose step cannot be kept deletes nothing.
    std::vector<PortDelete> parts;
    std::vector<ICLCommand*> commands;
    int n = 0;
    try {
        parts.reserve(ports.size());
        for (size_t k : order) {
            std::vector<int> chosen = SelectedIndexesOf(*this, ports[k]);
            if (chosen.empty())
                continue;
            n += static_cast<int>(chosen.size());
            CheckEditMemory();
            parts.push_back(PrepareDelete(*this, ports[k], std::move(chosen)));
        }
        commands.reserve(parts.size());
        ReserveStep(static_cast<int>(parts.size()));
    } catch (...) {
        if (!IsMemoryFailure())
            throw;
        return ReleasePreparedDeletes(parts);
    }
    if (n == 0)
        return 0;

    DropRedoTail(m_currentStep);
    for (PortDelete& part : parts)
        commands.push_back(ApplyDelete(part));
    ClearSelection();
    RecordStep(std::move(commands));
    return n;
}

bool CLayoutData::MovePoint(int port, int index, const CLPoint& newPoint)
{
    m_editRefusal = LampPlacement::Ok;
    if (!IsValidPort(port) || index < 0 || index >= GetPort(port).GetCount()
        || GetPort(port).GetPoint(index).SameCell(newPoint))
        return false;
    m_editRefusal = CheckLampPlacement(newPoint, m_width, m_height, true);
    if (m_editRefusal != LampPlacement::Ok)
        return false;
    // The step is made, and its room had, before the lamp moves.
    CheckEditMemory();
    std::vector<std::unique_ptr<ICLCommand>> made;
    made.push_back(std::make_unique<CMoveCommand>(*this, port, index, newPoint));
    ApplyAsStep(std::move(made));
    return true;
}

bool CLayoutData::MoveSelectedPoints(const CLPoint& from, const CLPoint& to)
{
    m_editRefusal = LampPlacement::Ok;
    if (from.SameCell(to))
        return false;
    const std::vector<int> ports = SelectedPortsInOrder(*this);
    std::vector<std::vector<int>> chosen;
    bool any = false;
    for (int p : ports) {
        chosen.push_back(SelectedIndexesOf(*this, p));
        any = any || !chosen.back().empty();
    }
    if (!any)
        return false;
    // Cells far apart give a difference beyond the int range: such a move
    // leaves the grid anyway.
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    if (!IsStorableLampCell(std::llabs(dx), std::llabs(dy))) {
        m_editRefusal = LampPlacement::OffGrid;
        return false;
    }
    CLPoint difference(static_cast<int>(dx), static_cast<int>(dy));
    difference.m_normX = to.m_normX - from.m_normX;
    difference.m_normY = to.m_normY - from.m_normY;
    // A move that would take a lamp off the grid is refused whole. With
    // AlignToGrid off the cells follow the normalised positions, so the
    // lamps' places are worked out as the move makes them.
    LampPlacementCheck check;
    for (size_t k = 0; k < ports.size(); ++k) {
        const LayoutPort& port = GetPort(ports[k]);
        for (int i : chosen[k])
            CheckOffsetLamp(*this, port.GetPoint(i), difference, check);
    }
    if (!check.Ok()) {
        m_editRefusal = check.verdict;
        return false;
    }
    // Every command of the step is made, and its room had, before a lamp
    // moves.
    CheckEditMemory();
    std::vector<std::unique_ptr<ICLCommand>> made;
    for (size_t k = 0; k < ports.size(); ++k) {
        if (!chosen[k].empty())
            made.push_back(std::make_unique<CMoveCommand2>(*this, ports[k], difference, std::move(chosen[k])));
    }
    ApplyAsStep(std::move(made));
    return true;
}

bool CLayoutData::RotateSelection(std::vector<CLPoint>* preview, double angle, const CLPoint& centre)
{
    m_editRefusal = LampPlacement::Ok;
    if (preview != nullptr)
        preview->clear();
    const std::vector<int> ports = SelectedPortsInOrder(*this);
    std::vector<std::vector<int>> chosen;
    bool any = false;
    for (int p : ports) {
        chosen.push_back(SelectedIndexesOf(*this, p));
        any = any || !chosen.back().empty();
    }
    if (!any)
        return false;

    const double width = std::max(m_width, 1);
    const double height = std::max(m_height, 1);
    const double a = angle * 3.1415926535 / 180;
    // On the grid, 45 and 315 degrees move lamps along the cell diagonals;
    // the small correction keeps tan(315) just beyond -1 so that the
    // truncated offsets land on whole cells.
    const bool grid = AlignToGrid && (std::fabs(angle - 45) <= 0.01 || std::fabs(angle - 315) <= 0.01);
    double t = PortableTan(a); // not the target's msvcrt tan: the same on both builds
    if (grid && angle >= 314.99999 && angle <= 360.0001)
        t -= 0.00000003;
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);

    std::vector<std::vector<CLPoint>> turns(ports.size());
    LampPlacementCheck check;
    for (size_t k = 0; k < ports.size(); ++k) {
        if (chosen[k].empty())
            continue;
        const LayoutPort& port = GetPort(ports[k]);
        std::vector<CLPoint>& differences = turns[k];
        differences = m_spares.TakePoints(chosen[k].size());
        for (int i : chosen[k]) {
            const CLPoint& p = port.GetPoint(i);
            CLPoint d;
            if (grid) {
                d.x = TruncToInt(t * (static_cast<double>(p.y) - centre.y));
                d.y = TruncToInt(t * (static_cast<double>(centre.x) - p.x));
                d.m_normX = d.x / width;
                d.m_normY = d.y / height;
            } else {
                const double u = (p.m_normX - centre.m_normX) * width;
                const double v = (p.m_normY - centre.m_normY) * height;
                d.m_normX = (u * cosA + v * sinA - u) / width;
                d.m_normY = (v * cosA - u * sinA - v) / height;
                // Rounded, not truncated: the angle's small error would
                // otherwise put every lamp of an exact quarter turn one
                // cell short.
                d.x = RoundToInt(width * d.m_normX);
                d.y = RoundToInt(height * d.m_normY);
            }
            // The preview shows the lamp where the turn would put it.
            const CLPoint moved = OffsetLamp(p, d);
            if (preview != nullptr)
                preview->push_back(moved);
            CheckMovedLamp(*this, moved, check);
            differences.push_back(d);
        }
    }
    // A turn that would take a lamp off the grid is refused whole; the
    // preview still shows where the lamps would go.
    if (preview != nullptr || !check.Ok()) {
        for (std::vector<CLPoint>& differences : turns)
            m_spares.Give(std::move(differences));
        if (preview == nullptr)
            m_editRefusal = check.verdict;
        return preview != nullptr;
    }
    // A turn that moves no lamp (0 degrees) records no step.
    for (size_t k = 0; k < ports.size(); ++k) {
        if (AllZero(turns[k])) {
            m_spares.Give(std::move(turns[k]));
            chosen[k].clear();
        }
    }
    CheckEditMemory();
    std::vector<std::unique_ptr<ICLCommand>> made;
    for (size_t k = 0; k < ports.size(); ++k) {
        if (!chosen[k].empty())
            made.push_back(std::make_unique<CMoveCommand3>(*this, ports[k], std::move(turns[k]), std::move(chosen[k])));
    }
    return ApplyAsStep(std::move(made)) > 0;
}

bool CLayoutData::StraightenPointRange(int port, const CPoint& first, const CPoint& second)
{
    m_editRefusal = LampPlacement::Ok;
    if (!IsValidPort(port) || GetPort(port).GetCount() < 3)
        return false;
    const LayoutPort& chain = GetPort(port);
    const int i1 = chain.FindPointIndex(first.x, first.y);
    const int i2 = chain.FindPointIndex(second.x, second.y);
    if (i1 < 0 || i2 < 0 || i1 == i2)
        return false;
    const int lo = std::min(i1, i2);
    const int hi = std::max(i1, i2);
    const int span = hi - lo;
    const CLPoint& a = chain.GetPoint(lo);
    const CLPoint& b = chain.GetPoint(hi);
    const double width = std::max(m_width, 1);
    const double height = std::max(m_height, 1);

    std::vector<int> indexes;
    std::vector<CLPoint> differences;
    LampPlacementCheck check;
    for (int t = 0; t < span; ++t) {
        const CLPoint& p = chain.GetPoint(lo + t);
        const int x = TruncToInt(a.x + (static_cast<double>(b.x) - a.x) * t / span);
        const int y = TruncToInt(a.y + (static_cast<double>(b.y) - a.y) * t / span);
        CLPoint d(x - p.x, y - p.y);
        // Normalised offsets in step with the cells, for layouts whose
        // cells follow the normalised positions.
        d.m_normX = d.x / width;
        d.m_normY = d.y / height;
        CheckOffsetLamp(*this, p, d, check);
        indexes.push_back(lo + t);
        differences.push_back(d);
    }
    if (!check.Ok()) {
        m_editRefusal = check.verdict;
        return false;
    }
    // A run already straight records no step.
    if (AllZero(differences))
        return false;
    CheckEditMemory();
    std::vector<std::unique_ptr<ICLCommand>> made;
    made.push_back(std::make_unique<CMoveCommand3>(*this, port, std::move(differences), std::move(indexes)));
    ApplyAsStep(std::move(made));
    return true;
}
