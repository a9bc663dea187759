// 3-D corrections (see ThreeDReset.h).
#include "ThreeDReset.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "LayoutEditCommands.h"

#include "SuiteGrid.h"

ThreeDReferenceLists ThreeDReferences;

namespace {

bool InBand(int row, int from, int to)
{
    return row >= from - 1 && row <= to - 1;
}

int Trunc(double value)
{
    return static_cast<int>(value);
}

// A row worked out by a vertical correction, truncated as Trunc does; a row
// too far off for any grid (or no number at all) stays far off instead of
// overflowing.
long long TruncRow(double value)
{
    constexpr double kFar = 1e15;
    if (!(value > -kFar && value < kFar))
        return value < 0 ? -static_cast<long long>(kFar) : static_cast<long long>(kFar);
    return static_cast<long long>(value);
}

template <class Fn> void ForEachInRow(CLayoutData& model, const std::vector<CLPoint>& list, int row, Fn fn)
{
    int taken = 0;
    for (const CLPoint& entry : list) {
        CLPoint* lamp = ResolveReference(model, entry);
        if (lamp == nullptr || lamp->y != row)
            continue;
        if (++taken > kMaxStepRowEntries)
            return;
        fn(*lamp, entry.m_normX);
    }
}

// Every lamp of the used ports.
template <class Fn> void ForEachUsedLamp(CLayoutData& model, Fn fn)
{
    for (int u = 0; u < model.GetUsedCount(); ++u) {
        const int p = model.GetUsedPort(u);
        if (!model.IsValidPort(p))
            continue;
        LayoutPort& port = model.GetPort(p);
        for (int i = 0; i < port.GetCount(); ++i)
            fn(port.EditPoint(i));
    }
}

void RefreshBounds(CLayoutData& model)
{
    for (int u = 0; u < model.GetUsedCount(); ++u) {
        const int p = model.GetUsedPort(u);
        if (model.IsValidPort(p))
            model.GetPort(p).UpdateBounds();
    }
}

bool HasUsedLamp(CLayoutData& model)
{
    bool any = false;
    ForEachUsedLamp(model, [&](CLPoint&) { any = true; });
    return any;
}

// Every lamp of every port, in port order (which, unlike the used list,
// nothing reorders while the history holds a step).
template <class Fn> void ForEachLamp(CLayoutData& model, Fn fn)
{
    for (int p = 0; p < model.GetPortCount(); ++p) {
        LayoutPort& port = model.GetPort(p);
        for (int i = 0; i < port.GetCount(); ++i)
            fn(port.EditPoint(i));
    }
}

// The undo step of a vertical stretch: the row of every lamp and the grid's
// size, exchanged with the layout's on each application, so Redo and Undo
// are one operation.
class CStretchCommand : public ICLCommand {
public:
    CStretchCommand(CLayoutData& layout, std::vector<LONG> rows)
        : m_layout(layout)
        , m_rows(std::move(rows))
        , m_width(layout.m_width)
        , m_height(layout.m_height)
    {
    }
    void Redo() override
    {
        size_t next = 0;
        ForEachLamp(m_layout, [&](CLPoint& lamp) {
            if (next < m_rows.size())
                std::swap(lamp.y, m_rows[next++]);
        });
        for (int p = 0; p < m_layout.GetPortCount(); ++p)
            m_layout.GetPort(p).UpdateBounds();
        std::swap(m_layout.m_width, m_width);
        std::swap(m_layout.m_height, m_height);
    }
    void Undo() override { Redo(); }
    void Release() override { m_rows.clear(); }
    size_t HeldBytes() const override { return ICLCommand::HeldBytes() + m_rows.capacity() * sizeof(LONG); }

private:
    CLayoutData& m_layout;
    std::vector<LONG> m_rows;
    int m_width;
    int m_height;
};

// The rows the lamps have now, for the undo step; empty when the memory
// cannot be had.
std::vector<LONG> RowsForUndo(CLayoutData& model)
{
    size_t lamps = 0;
    for (int p = 0; p < model.GetPortCount(); ++p)
        lamps += static_cast<size_t>(model.GetPort(p).GetCount());
    std::vector<LONG> rows;
    try {
        CheckEditMemory();
        rows.reserve(lamps);
        model.ReserveStep(1);
    } catch (...) {
        if (!IsMemoryFailure())
            throw;
        return {};
    }
    ForEachLamp(model, [&](CLPoint& lamp) { rows.push_back(lamp.y); });
    return rows;
}

// Flip, move each row by `move`, crop to the rows in use and flip back.
// Every row is worked out before a lamp moves: a height the suite would
// not take leaves the layout as it was. The stretch is one undo step; when
// the memory of that step cannot be had, the stretch is made and the
// history emptied, since its steps belong to the rows before it.
template <class Move> int VerticalStretch(CLayoutData& model, int width, int height, Move move)
{
    std::vector<long long> rows;
    ForEachUsedLamp(model, [&](CLPoint& lamp) { rows.push_back(move(static_cast<long long>(height) - lamp.y - 1)); });
    long long smallest = 65536;
    long long largest = -65536;
    for (long long row : rows) {
        smallest = std::min(smallest, row);
        largest = std::max(largest, row);
    }
    const long long newHeight = largest - smallest + 1;
    if (!IsSuiteGrid(width, newHeight))
        return kStretchGridTooLarge;
    // A stretch that leaves every lamp on its row and the grid its size
    // changes nothing, and records no step.
    bool moves = newHeight != model.m_height || width != model.m_width;
    size_t at = 0;
    ForEachUsedLamp(model, [&](CLPoint& lamp) {
        moves = moves || lamp.y != static_cast<long long>(newHeight - (rows[at] - smallest) - 1);
        ++at;
    });
    if (!moves)
        return static_cast<int>(newHeight);
    std::vector<LONG> before = RowsForUndo(model);
    const bool undoable = !before.empty();
    std::unique_ptr<ICLCommand> command;
    if (undoable) {
        command = std::make_unique<CStretchCommand>(model, std::move(before));
        model.DropRedoTail(model.m_currentStep);
    }
    size_t next = 0;
    ForEachUsedLamp(
        model, [&](CLPoint& lamp) { lamp.y = static_cast<int>(newHeight - (rows[next++] - smallest) - 1); });
    RefreshBounds(model);
    model.m_width = width;
    model.m_height = static_cast<int>(newHeight);
    if (undoable) {
        // The command holds the rows before: its first application, an
        // Undo, swaps them back in.
        model.RecordStep({ command.release() });
    } else {
        model.SetModified(true);
        model.ClearUndoHistory();
    }
    return static_cast<int>(newHeight);
}

} // namespace

CLPoint* ResolveReference(CLayoutData& model, const CLPoint& entry)
{
    if (entry.x < 0 || entry.x >= model.GetUsedCount())
        return nullptr;
    const int p = model.GetUsedPort(entry.x);
    if (!model.IsValidPort(p))
        return nullptr;
    LayoutPort& port = model.GetPort(p);
    if (entry.y < 0 || entry.y >= port.GetCount())
        return nullptr;
    return &port.EditPoint(entry.y);
}

void ShiftBand(CLayoutData& model, const std::vector<CLPoint>& first, const std::vector<CLPoint>& second, int from,
    int to, int amount)
{
    for (const auto* list : { &first, &second }) {
        for (const CLPoint& entry : *list) {
            CLPoint* lamp = ResolveReference(model, entry);
            if (lamp != nullptr && InBand(lamp->y, from, to))
                lamp->x += amount;
        }
    }
}

void StretchBand(CLayoutData& model, const std::vector<CLPoint>& first, const std::vector<CLPoint>& second, int from,
    int to, double k, bool scale)
{
    const double sign = scale ? -1.0 : 1.0;
    for (const CLPoint& entry : first) {
        CLPoint* lamp = ResolveReference(model, entry);
        if (lamp != nullptr && InBand(lamp->y, from, to))
            lamp->x = Trunc(lamp->x - sign * entry.m_normX * k);
    }
    for (const CLPoint& entry : second) {
        CLPoint* lamp = ResolveReference(model, entry);
        if (lamp != nullptr && InBand(lamp->y, from, to))
            lamp->x = Trunc(lamp->x + sign * entry.m_normX * k);
    }
}

void StepStretchBand(CLayoutData& model, const std::vector<CLPoint>& first, const std::vector<CLPoint>& second,
    int from, int to, double increment)
{
    if (from >= to)
        return;
    for (int side = 0; side < 2; ++side) {
        const std::vector<CLPoint>& list = side == 0 ? first : second;
        const double sign = side == 0 ? -1.0 : 1.0;
        double f = 0.2;
        for (int row = from; row <= to - 1; ++row) {
            f += increment;
            ForEachInRow(model, list, row, [&](CLPoint& lamp, double w) { lamp.x = Trunc(lamp.x + sign * w * f); });
        }
    }
}

int VerticalProportionalStretch(CLayoutData& model, int width, int height, int from, int to, int angle)
{
    const double a = std::cos(angle * 3.1415926535 / 180);
    // A cosine of 0 or below would divide by zero or turn the rows over.
    if (from >= to || !(a > 1e-9) || !HasUsedLamp(model))
        return -1;
    const double lo = static_cast<double>(height) - to;
    const double hi = static_cast<double>(height) - from;
    return VerticalStretch(model, width, height, [&](long long row) {
        const double u = static_cast<double>(row);
        if (u < lo)
            return TruncRow(u + lo / a - lo + 0.5);
        if (u > hi)
            return TruncRow(u + hi / a - hi + 0.5);
        return TruncRow(u / a + 0.5);
    });
}

int VerticalStepStretch(CLayoutData& model, int width, int height, int from, int to, double r0, double dr)
{
    if (from >= to || !HasUsedLamp(model))
        return -1;
    const double lo = static_cast<double>(height) - to;
    const double hi = static_cast<double>(height) - from;
    const double n = static_cast<double>(to) - from + 1;
    return VerticalStretch(model, width, height, [&](long long row) {
        const double u = static_cast<double>(row);
        if (u < lo)
            return TruncRow(u + lo * r0 + 0.5);
        if (u > hi)
            return TruncRow(u + hi * (r0 + n * dr) + 0.5);
        return TruncRow(u * (1 + r0 + (u - lo) * dr) + 0.5);
    });
}

namespace {

struct Band {
    int first;
    int last;
    double extra;
};

double ExtraOf(const std::vector<Band>& bands, int row)
{
    for (const Band& band : bands) {
        if (row >= band.first && row <= band.last)
            return band.extra;
    }
    return 0.0;
}

} // namespace

void ApplyPresetStretch(CLayoutData& model, const ThreeDReferenceLists& lists)
{
    constexpr double kIncrement = 0.0037;
    const std::vector<Band> left1 = { { 244, 512, 0.0008 }, { 657, 1027, -0.002 } };
    const std::vector<Band> left2 = { { 56, 89, 0.0004 }, { 90, 99, 0.0008 }, { 101, 149, 0.0017 }, { 150, 186, 0.002 },
        { 187, 502, 0.0028 }, { 503, 667, 0.0009 }, { 669, 779, -0.001 }, { 780, 1027, -0.002 } };
    const std::vector<Band> right1 = { { 56, 89, 0.0007 }, { 90, 117, 0.0016 }, { 119, 194, 0.0018 },
        { 196, 502, 0.003 }, { 507, 668, 0.001 }, { 669, 1027, -0.0013 } };
    const std::vector<Band> right2 = { { 244, 418, 0.001 }, { 419, 687, 0.0003 }, { 688, 1027, -0.0017 } };
    const struct {
        const std::vector<CLPoint>* list;
        const std::vector<Band>* bands;
        double sign;
    } passes[] = { { &lists.left1, &left1, -1.0 }, { &lists.left2, &left2, 1.0 }, { &lists.right1, &right1, -1.0 },
        { &lists.right2, &right2, 1.0 } };
    for (const auto& pass : passes) {
        double f = 0.2;
        for (int row = 1; row <= 1027; ++row) {
            f += kIncrement;
            f += ExtraOf(*pass.bands, row);
            ForEachInRow(
                model, *pass.list, row, [&](CLPoint& lamp, double w) { lamp.x = Trunc(lamp.x + pass.sign * w * f); });
        }
    }
    ShiftBand(model, lists.left1, lists.left2, 1, 1028, 299);
    ShiftBand(model, lists.right1, lists.right2, 1, 1028, 635);
}
