// Point-array operations of one layout port.
#include "LayoutPort.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

#include "CellMath.h"
#include "EditorSettings.h"

namespace {

// Chains up to this length are searched directly; longer ones through the
// sorted cell index.
constexpr int kDirectSearchLimit = 32;

// Removals and indexed insertions of more points than this run in one pass
// instead of one scan or shift per point.
constexpr int kDirectEditLimit = 8;

// Saturates instead of wrapping: moving a point at x = INT_MAX by +1 leaves it at INT_MAX, and the
// sum is formed in 64 bits so it cannot overflow first.
int ClampToInt(long long v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// Realigns a moved point by the editor-wide grid setting.
void Realign(CLPoint& p)
{
    // With alignment on, the cell decides and the normalised position becomes the cell's centre: x
    // = 3 on a width of 10 gives 0.35. With it off, the normalised position decides and the cell
    // is derived from it scaled by the layout size.
    if (AlignToGrid) {
        p.m_normX = (p.x + 0.5) / LayoutWidth;
        p.m_normY = (p.y + 0.5) / LayoutHeight;
    } else {
        p.x = TruncToInt(LayoutWidth * p.m_normX);
        p.y = TruncToInt(LayoutHeight * p.m_normY);
    }
}

void MovePointBy(CLPoint& p, const CLPoint& d)
{
    // Both the cell and the normalised parts move; Realign then makes one of them follow the
    // other, as the grid setting says.
    p.x = ClampToInt(static_cast<long long>(p.x) + d.x);
    p.y = ClampToInt(static_cast<long long>(p.y) + d.y);
    p.m_normX += d.m_normX;
    p.m_normY += d.m_normY;
    Realign(p);
}

// Turns an applied offset into the opposite move, which the offset calls leave in the caller's
// offset for the reverse step.
void Negate(CLPoint& d)
{
    d.x = -d.x;
    d.y = -d.y;
    d.m_normX = -d.m_normX;
    d.m_normY = -d.m_normY;
}

// Marks over positions 0..n-1 with prefix counts and the search for the
// k-th marked position, both in O(log n) (a binary indexed tree).
class PositionCounter {
public:
    // All positions unmarked, or all marked.
    PositionCounter(int n, bool allMarked)
        : m_tree(static_cast<size_t>(n) + 1, 0)
    {
        // With every position marked, node i counts the lowbit(i) positions it covers (i & -i,
        // written for unsigned): node 6 covers two positions, node 8 covers eight.
        if (allMarked)
            for (size_t i = 1; i < m_tree.size(); ++i)
                m_tree[i] = static_cast<int>(i & (~i + 1));
    }
    // Positions are 0-based, tree nodes 1-based, hence the +1.
    void Add(int pos, int delta)
    {
        for (size_t i = static_cast<size_t>(pos) + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] += delta;
    }
    // Marked positions below pos.
    int Below(int pos) const
    {
        // Adds the nodes that together cover positions 0..pos-1; pos 0 gives 0.
        int sum = 0;
        for (size_t i = static_cast<size_t>(pos); i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }
    // The position of the marked entry that has k marked entries before it.
    int FindKth(int k) const
    {
        // Binary descent from the largest power of two below the tree size, moving forward while a
        // node's count still fits in k. With four positions all marked and k = 2: node 4 holds 4 >
        // 2 and is skipped, node 2 holds 2 and is taken (k becomes 0), node 3 holds 1 > 0 and is
        // skipped, so position 2 is returned. A k at least the marked count gives n.
        size_t pos = 0;
        size_t step = 1;
        while (step * 2 < m_tree.size())
            step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step < m_tree.size() && m_tree[pos + step] <= k) {
                pos += step;
                k -= m_tree[pos];
            }
        }
        return static_cast<int>(pos);
    }

private:
    std::vector<int> m_tree;
};

} // namespace

// The tables start with brightness 100 and gamma 0 in every entry. The bounds (65535, 65535, 1, 1)
// have left beyond right, which is what UpdateBounds gives an empty port, so a rectangle search
// finds nothing.
LayoutPort::LayoutPort()
    : m_lampFormat(L"RGB")
    , m_brightness(kPortTableSize, 100)
    , m_gamma(kPortTableSize, 0)
    , m_bounds(65535, 65535, 1, 1)
{
}

// Drops the points together with their storage. The capacity is clamped, so -5 gives 0 and 5000
// gives kMaxPortPoints. Like each mutator here, it settles first, then marks the content changed
// and recomputes the bounds.
void LayoutPort::Allocate(int capacity)
{
    Settle();
    m_points.clear();
    m_points.shrink_to_fit();
    m_capacity = std::clamp(capacity, 0, kMaxPortPoints);
    m_lastHit = -1;
    Changed();
    UpdateBounds();
}

void LayoutPort::ClearPoints()
{
    Settle();
    m_points.clear();
    m_lastHit = -1;
    Changed();
    UpdateBounds();
}

// An n at least the count empties the port; a remembered hit past the new end is forgotten.
void LayoutPort::DropLast(int n)
{
    if (n < 1)
        return;
    Settle();
    m_points.resize(m_points.size() - std::min(static_cast<size_t>(n), m_points.size()));
    // The hit is kept when it still lies inside the shorter chain.
    if (m_lastHit >= GetCount())
        m_lastHit = -1;
    Changed();
    UpdateBounds();
}

// Points beyond the capacity are cut off, and a negative capacity counts as 0. The port's old
// storage ends up in the by-value parameter and is freed on return.
void LayoutPort::AdoptPoints(std::vector<CLPoint> points)
{
    Settle();
    if (points.size() > static_cast<size_t>(std::max(m_capacity, 0)))
        points.resize(static_cast<size_t>(std::max(m_capacity, 0)));
    m_points.swap(points);
    m_lastHit = -1;
    Changed();
    UpdateBounds();
}

// The swap leaves the port empty with no storage of its own.
std::vector<CLPoint> LayoutPort::TakePoints()
{
    Settle();
    std::vector<CLPoint> taken;
    taken.swap(m_points);
    m_lastHit = -1;
    Changed();
    UpdateBounds();
    return taken;
}

// The port works on the lent vector and keeps the loan. Its previous storage comes back emptied,
// with its capacity intact.
std::vector<CLPoint> LayoutPort::Borrow(std::vector<CLPoint> points, std::shared_ptr<CChainLoan> loan)
{
    Settle();
    m_points.swap(points);
    m_hold.m_loan = std::move(loan);
    Changed();
    UpdateBounds();
    points.clear();
    return points;
}

std::vector<CLPoint> LayoutPort::GiveBack()
{
    // The loan is dropped before the points are taken back, so the port is left empty and holds no
    // loan.
    m_hold.m_loan.reset();
    return TakePoints();
}

// The loan must be held, since it is dereferenced unchecked. Moving it out ends the port's hold; a
// lender that asked for a copy gets the points as they are now.
void LayoutPort::SettleLoan()
{
    std::shared_ptr<CChainLoan> loan = std::move(m_hold.m_loan);
    if (loan->wanted)
        loan->copy = m_points;
    loan->wanted = false;
}

// Copies the points into the given storage and swaps. The content is unchanged, so no change is
// marked, and the revision, index and bounds stay valid. The old storage comes back cleared.
std::vector<CLPoint> LayoutPort::ReplaceStorage(std::vector<CLPoint> storage)
{
    Settle();
    storage.assign(m_points.begin(), m_points.end());
    m_points.swap(storage);
    storage.clear();
    return storage;
}

// A stable compaction. A flag list shorter than the chain keeps the rest: {0, 1} on four points
// removes only point 1.
void LayoutPort::RemoveFlagged(const std::vector<char>& gone)
{
    Settle();
    size_t kept = 0;
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (i < gone.size() && gone[i])
            continue;
        if (kept != i)
            m_points[kept] = m_points[i];
        ++kept;
    }
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(kept), m_points.end());
    m_lastHit = -1;
    Changed();
    UpdateBounds();
}

// Only raises the capacity, never above kMaxPortPoints, and reports whether it rose. The points
// are not touched, so no change is marked.
bool LayoutPort::GrowCapacity(int n)
{
    n = std::min(n, kMaxPortPoints);
    if (m_capacity >= n)
        return false;
    m_capacity = n;
    return true;
}

// Swaps the points together with everything derived from them (bounds, fill flag, last hit, cell
// index, revision and largest cell), so neither port has to recompute.
void LayoutPort::SwapPoints(LayoutPort& other) noexcept
{
    Settle();
    other.Settle();
    m_points.swap(other.m_points);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_bounds, other.m_bounds);
    std::swap(m_fillsRect, other.m_fillsRect);
    std::swap(m_lastHit, other.m_lastHit);
    m_cellIndex.swap(other.m_cellIndex);
    std::swap(m_indexValid, other.m_indexValid);
    std::swap(m_revision, other.m_revision);
    std::swap(m_largestRevision, other.m_largestRevision);
    std::swap(m_largest, other.m_largest);
}

unsigned long long LayoutPort::GetRevision() const
{
    // Numbers are drawn from one counter for every port of the process, so
    // a port never gets a number another content of it had.
    static std::atomic<unsigned long long> s_next { 0 };
    // A revision of 0 gets a fresh number the first time it is asked for.
    if (m_revision == 0)
        m_revision = s_next.fetch_add(1, std::memory_order_relaxed) + 1;
    return m_revision;
}

// Cached by revision. An empty port gives (0, 0), and negative coordinates never lower the result
// below 0.
CPoint LayoutPort::GetLargestCell() const
{
    const unsigned long long revision = GetRevision();
    if (m_largestRevision != revision) {
        LONG largestX = 0, largestY = 0;
        for (const CLPoint& p : m_points) {
            largestX = std::max(largestX, p.x);
            largestY = std::max(largestY, p.y);
        }
        m_largest = CPoint(largestX, largestY);
        m_largestRevision = revision;
    }
    return m_largest;
}

CLPoint& LayoutPort::EditPoint(int i)
{
    // The change is marked before the reference is handed out, because writes through it cannot be
    // seen. The bounds are not recomputed, and i must lie in 0..count-1.
    Settle();
    Changed();
    return m_points[static_cast<size_t>(i)];
}

void LayoutPort::EnsureIndex() const
{
    if (m_indexValid)
        return;
    // The index is sorted by row, column and chain index, so the entries of one cell lie together,
    // in chain order.
    m_cellIndex.resize(m_points.size());
    for (size_t i = 0; i < m_points.size(); ++i)
        m_cellIndex[i] = CellEntry { m_points[i].y, m_points[i].x, static_cast<int>(i) };
    std::sort(m_cellIndex.begin(), m_cellIndex.end(), [](const CellEntry& a, const CellEntry& b) {
        if (a.y != b.y)
            return a.y < b.y;
        if (a.x != b.x)
            return a.x < b.x;
        return a.index < b.index;
    });
    m_indexValid = true;
}

std::pair<const LayoutPort::CellEntry*, const LayoutPort::CellEntry*> LayoutPort::EntriesAt(int x, int y) const
{
    EnsureIndex();
    const CellEntry* first = m_cellIndex.data();
    const CellEntry* last = first + m_cellIndex.size();
    // An index of INT_MIN finds the first entry of the cell; hi then steps over that cell's
    // entries one by one, so the cost grows with points stacked on one cell.
    auto lo = std::lower_bound(first, last, CellEntry { y, x, INT_MIN }, [](const CellEntry& a, const CellEntry& b) {
        return a.y != b.y ? a.y < b.y : (a.x != b.x ? a.x < b.x : a.index < b.index);
    });
    auto hi = lo;
    while (hi != last && hi->y == y && hi->x == x)
        ++hi;
    return { lo, hi };
}

// Chains of up to 32 points are scanned. An existing index is always used. Building one costs the
// point count from the budget: with 100 left, a 40-point port builds its index and leaves 60, and
// an 80-point port after it scans instead. A null budget always builds.
bool LayoutPort::UseIndex(int* indexBudget) const
{
    if (GetCount() <= kDirectSearchLimit)
        return false;
    if (m_indexValid)
        return true;
    if (indexBudget != nullptr) {
        if (*indexBudget < GetCount())
            return false;
        *indexBudget -= GetCount();
    }
    EnsureIndex();
    return true;
}

bool LayoutPort::HasPointAt(int x, int y, int* indexBudget) const
{
    if (!InBounds(x, y))
        return false;
    if (!UseIndex(indexBudget)) {
        for (const CLPoint& p : m_points)
            if (p.IsAt(x, y))
                return true;
        return false;
    }
    auto [lo, hi] = EntriesAt(x, y);
    return lo != hi;
}

int LayoutPort::FindPointIndex(int x, int y, int preferred, int* indexBudget) const
{
    const int count = GetCount();
    // The preferred index is checked first. Otherwise the highest index on the cell is returned in
    // both paths, since equal cells sort by ascending index and hi - 1 is the last.
    if (preferred >= 0 && preferred < count && m_points[static_cast<size_t>(preferred)].IsAt(x, y))
        return preferred;
    if (!UseIndex(indexBudget)) {
        for (int i = count - 1; i >= 0; --i)
            if (m_points[static_cast<size_t>(i)].IsAt(x, y))
                return i;
        return -1;
    }
    auto [lo, hi] = EntriesAt(x, y);
    return lo == hi ? -1 : (hi - 1)->index;
}

void LayoutPort::CollectIndexesAt(int x, int y, std::vector<int>& out, int* indexBudget) const
{
    if (!InBounds(x, y))
        return;
    if (!UseIndex(indexBudget)) {
        for (int i = GetCount() - 1; i >= 0; --i)
            if (m_points[static_cast<size_t>(i)].IsAt(x, y))
                out.push_back(i);
        return;
    }
    auto [lo, hi] = EntriesAt(x, y);
    // Highest index first, the same order as the scan.
    while (hi != lo)
        out.push_back((--hi)->index);
}

// The rectangle is half-open and is first clipped to the bounds. The cell index is used only when
// it already exists; it is never built here.
void LayoutPort::CollectIndexesInRect(const CRect& rect, std::vector<int>& out) const
{
    const LONG left = std::max(rect.left, m_bounds.left);
    const LONG top = std::max(rect.top, m_bounds.top);
    const LONG right = std::min(rect.right, m_bounds.right);
    const LONG bottom = std::min(rect.bottom, m_bounds.bottom);
    if (left >= right || top >= bottom || m_points.empty())
        return;
    if (!m_indexValid || GetCount() <= kDirectSearchLimit) {
        for (size_t i = 0; i < m_points.size(); ++i) {
            const CLPoint& p = m_points[i];
            if (p.x >= left && p.x < right && p.y >= top && p.y < bottom)
                out.push_back(static_cast<int>(i));
        }
        return;
    }
    // Walk the sorted cells row by row, jumping over the parts of each row
    // outside the rectangle.
    const CellEntry* first = m_cellIndex.data();
    const CellEntry* last = first + m_cellIndex.size();
    auto less = [](const CellEntry& a, const CellEntry& b) {
        return a.y != b.y ? a.y < b.y : (a.x != b.x ? a.x < b.x : a.index < b.index);
    };
    // Starting at the top-left cell: an entry left of the rectangle jumps to the left column of
    // its row; one past the right edge jumps to the next row's left column, or ends the walk on
    // the last row.
    const CellEntry* it = std::lower_bound(first, last, CellEntry { top, left, INT_MIN }, less);
    while (it != last && it->y < bottom) {
        if (it->x < left) {
            it = std::lower_bound(it, last, CellEntry { it->y, left, INT_MIN }, less);
        } else if (it->x >= right) {
            if (it->y >= bottom - 1)
                break;
            it = std::lower_bound(it, last, CellEntry { it->y + 1, left, INT_MIN }, less);
        } else {
            out.push_back(it->index);
            ++it;
        }
    }
}

void LayoutPort::UpdateBounds()
{
    // The bounds reach one cell past the points on each side: x from 3 to 8 gives left 2 and right
    // 9. An empty port keeps the start values and gives (65535, 65535, 1, 1).
    LONG minX = 65536, minY = 65536, maxX = 0, maxY = 0;
    for (const CLPoint& p : m_points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    m_bounds.SetRect(ClampToInt(static_cast<long long>(minX) - 1), ClampToInt(static_cast<long long>(minY) - 1),
        ClampToInt(static_cast<long long>(maxX) + 1), ClampToInt(static_cast<long long>(maxY) + 1));

    // The rectangle is filled when every cell of it holds a point. It cannot
    // be when a side is longer than there are points, or it has more cells
    // than that; this also keeps a sparse port from walking a huge rectangle
    // and the cell count inside 64 bits whatever cells the points have.
    m_fillsRect = 0;
    if (m_points.empty())
        return;
    const long long width = static_cast<long long>(maxX) - minX + 1;
    const long long height = static_cast<long long>(maxY) - minY + 1;
    // Stacked points can still fill the rectangle: seven points covering the six cells of a 2 by 3
    // rectangle fill it.
    if (width > GetCount() || height > GetCount() || width * height > GetCount())
        return;
    const long long cells = width * height;
    // One flag per cell, so a cell holding several points counts once.
    std::vector<char> held(static_cast<size_t>(cells), 0);
    long long filled = 0;
    for (const CLPoint& p : m_points) {
        char& cell = held[static_cast<size_t>((static_cast<long long>(p.y) - minY) * width + (p.x - minX))];
        if (!cell) {
            cell = 1;
            ++filled;
        }
    }
    m_fillsRect = filled == cells ? 1 : 0;
}

// Inserts as many points as there is free room for and returns that number. Without indexes they
// are appended. Up to kDirectEditLimit points go in one at a time, each index applying to the
// chain as it is at that moment; more go through InsertPointsAt with the same result.
int LayoutPort::InsertPoints(const CLPoint* points, int n, const int* indexes)
{
    Settle();
    if (IsFull() || points == nullptr || n < 1)
        return 0;
    const int taken = std::min(n, GetFreeRoom());
    if (indexes == nullptr) {
        m_points.insert(m_points.end(), points, points + taken);
    } else if (taken <= kDirectEditLimit) {
        for (int i = 0; i < taken; ++i) {
            int at = indexes[i];
            // A position beyond the chain appends.
            if (at < 0 || at > GetCount())
                at = GetCount();
            m_points.insert(m_points.begin() + at, points[i]);
        }
    } else {
        InsertPointsAt(points, taken, indexes);
    }
    Changed();
    UpdateBounds();
    return taken;
}

// The same insertions in one pass, in place. Seen from the end, the last
// inserted point sits at its index in the final chain; each earlier one sits
// at its index among the slots that the later ones left free; the old points
// fill the remaining slots in order, so filling the chain from its end moves
// each old point up before its own slot is written. Ascending indexes (how
// deletions record them) are the final slots themselves.
void LayoutPort::InsertPointsAt(const CLPoint* points, int taken, const int* indexes)
{
    const int count = GetCount();
    const int total = count + taken;
    // Strictly ascending indexes inside the final chain are already the final slots, so no slot
    // map is needed: inserting at 1 and then 3 into A B C gives A P0 B P1 C.
    bool ascending = indexes[0] >= 0 && indexes[taken - 1] < total;
    for (int i = 1; i < taken && ascending; ++i)
        ascending = indexes[i - 1] < indexes[i];
    std::vector<int> source; // per slot: the inserted point, or -1
    if (!ascending) {
        source.assign(static_cast<size_t>(total), -1);
        PositionCounter freeSlots(total, true);
        // Example: in A B C, inserting P0 at 1 and then P1 at 0. P1 takes free slot 0; P0 takes
        // the second free slot, which is slot 2. Filling from the end gives P1 A P0 B C, the
        // result of inserting them one after the other.
        for (int i = taken - 1; i >= 0; --i) {
            int at = indexes[i];
            // The chain then holds count + i points, so any index beyond it appends.
            if (at < 0 || at > count + i) // beyond the chain of that moment: appended
                at = count + i;
            const int slot = freeSlots.FindKth(at);
            freeSlots.Add(slot, -1);
            source[static_cast<size_t>(slot)] = i;
        }
    }
    m_points.resize(static_cast<size_t>(total));
    size_t next = static_cast<size_t>(count);
    int pending = taken - 1; // the last inserted point not placed yet (ascending)
    // Writing from the top slot down, each old point moves up before its own slot is overwritten.
    for (size_t slot = static_cast<size_t>(total); slot-- > 0;) {
        int from = -1;
        if (!ascending)
            from = source[slot];
        else if (pending >= 0 && static_cast<size_t>(indexes[pending]) == slot)
            from = pending--;
        if (from >= 0)
            m_points[slot] = points[from];
        else if (--next != slot)
            m_points[slot] = m_points[next];
    }
}

// For each given cell, from the last given to the first, the lowest-index point on that cell is
// removed and its position at that moment is recorded. A cell with no point left records -1 and
// removes nothing.
int LayoutPort::RemovePoints(const CLPoint* points, int n, int* indexesOut)
{
    Settle();
    if (m_points.empty() || points == nullptr || n < 1)
        return 0;
    std::vector<int> recorded(static_cast<size_t>(n), -1);
    int removed = 0;
    if (n <= kDirectEditLimit) {
        for (int k = n - 1; k >= 0; --k) {
            for (size_t i = 0; i < m_points.size(); ++i) {
                if (m_points[i].SameCell(points[k])) {
                    recorded[static_cast<size_t>(k)] = static_cast<int>(i);
                    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i));
                    ++removed;
                    break;
                }
            }
        }
    } else {
        removed = RemovePointsByIndex(points, n, recorded);
    }
    if (indexesOut != nullptr)
        std::copy(recorded.begin(), recorded.begin() + removed, indexesOut);
    Changed();
    UpdateBounds();
    return removed;
}

// The same removal in one pass: the lowest remaining point on a cell is
// always the lowest original index on that cell not taken yet, and its
// position at the moment of removal is its original index less the removed
// points before it.
int LayoutPort::RemovePointsByIndex(const CLPoint* points, int n, std::vector<int>& recorded)
{
    // Each cell's range in the index gives its points in ascending original index, and taken
    // counts how many of them have gone, so lo[used] is the next to go.
    EnsureIndex();
    const int count = GetCount();
    std::vector<int> taken(m_cellIndex.size(), 0); // per range start: entries taken
    std::vector<char> gone(static_cast<size_t>(count), 0);
    PositionCounter counter(count, false);
    int removed = 0;
    for (int k = n - 1; k >= 0; --k) {
        auto [lo, hi] = EntriesAt(points[k].x, points[k].y);
        if (lo == hi)
            continue;
        const size_t start = static_cast<size_t>(lo - m_cellIndex.data());
        const int used = taken[start];
        if (used >= hi - lo)
            continue;
        taken[start] = used + 1;
        const int original = lo[used].index;
        // Its position at removal is the original index less the earlier points already gone.
        // Removing original 2 and then 5 records 2 and then 4; the other order records 5 and then
        // 2.
        recorded[static_cast<size_t>(k)] = original - counter.Below(original);
        counter.Add(original, 1);
        gone[static_cast<size_t>(original)] = 1;
        ++removed;
    }
    // One compaction removes all the flagged points.
    size_t out = 0;
    for (size_t i = 0; i < m_points.size(); ++i)
        if (!gone[i])
            m_points[out++] = m_points[i];
    m_points.resize(out);
    return removed;
}

// The old point is copied before the slot is overwritten, so it can be handed back. An index
// outside the chain changes nothing and returns false.
bool LayoutPort::ExchangePoint(const CLPoint& newPoint, int index, CLPoint& oldPoint)
{
    Settle();
    if (index < 0 || index >= GetCount())
        return false;
    CLPoint& slot = m_points[static_cast<size_t>(index)];
    CLPoint previous = slot;
    slot = newPoint;
    oldPoint = previous;
    Changed();
    UpdateBounds();
    return true;
}

bool LayoutPort::OffsetPoints(const int* indexes, int n, CLPoint& offset)
{
    Settle();
    if (indexes == nullptr || n < 1)
        return false;
    for (int i = 0; i < n; ++i) {
        // Indexes outside the chain are skipped.
        if (indexes[i] >= 0 && indexes[i] < GetCount())
            MovePointBy(m_points[static_cast<size_t>(indexes[i])], offset);
    }
    // The offset is negated in place, so passing it again applies the opposite move. Returns true
    // even when every index was skipped.
    Negate(offset);
    Changed();
    UpdateBounds();
    return true;
}

bool LayoutPort::OffsetPointsAndNegate(const int* indexes, int n, CLPoint* offsets)
{
    Settle();
    if (indexes == nullptr || offsets == nullptr || n < 1)
        return false;
    for (int i = 0; i < n; ++i) {
        if (indexes[i] >= 0 && indexes[i] < GetCount())
            MovePointBy(m_points[static_cast<size_t>(indexes[i])], offsets[i]);
        // Each offset is negated, including those whose index was skipped.
        Negate(offsets[i]);
    }
    Changed();
    UpdateBounds();
    return true;
}

std::vector<LampPlace> LayoutPort::PlacesOf(const std::vector<int>& indexes) const
{
    std::vector<LampPlace> places;
    PlacesInto(indexes, places);
    return places;
}

void LayoutPort::PlacesInto(const std::vector<int>& indexes, std::vector<LampPlace>& out) const
{
    // The output lines up with the indexes: an index outside the chain leaves a default place at
    // its position.
    out.assign(indexes.size(), LampPlace());
    for (size_t k = 0; k < indexes.size(); ++k) {
        if (indexes[k] < 0 || indexes[k] >= GetCount())
            continue;
        const CLPoint& p = m_points[static_cast<size_t>(indexes[k])];
        out[k] = LampPlace { p.x, p.y, p.m_normX, p.m_normY };
    }
}

void LayoutPort::SetPlaces(const std::vector<int>& indexes, const std::vector<LampPlace>& places)
{
    Settle();
    // Only as many pairs as the shorter list holds are used. The places are written as given, with
    // no realignment.
    for (size_t k = 0; k < indexes.size() && k < places.size(); ++k) {
        if (indexes[k] < 0 || indexes[k] >= GetCount())
            continue;
        CLPoint& p = m_points[static_cast<size_t>(indexes[k])];
        p.x = places[k].x;
        p.y = places[k].y;
        p.m_normX = places[k].normX;
        p.m_normY = places[k].normY;
    }
    Changed();
    UpdateBounds();
}

int LayoutPort::ThinOut(int n)
{
    Settle();
    if (n < 1 || m_points.empty())
        return 0;
    // Keeps every (n+1)-th point, starting with the first: n = 2 on seven points keeps points 0, 3
    // and 6, so four are removed.
    const size_t step = static_cast<size_t>(n) + 1;
    size_t out = 0;
    for (size_t i = 0; i < m_points.size(); i += step)
        m_points[out++] = m_points[i];
    const int removed = GetCount() - static_cast<int>(out);
    m_points.resize(out);
    Changed();
    UpdateBounds();
    return removed;
}

CLPoint OffsetLamp(const CLPoint& lamp, const CLPoint& offset)
{
    // A copy moved with the same clamping and realignment as a move inside a port.
    CLPoint moved = lamp;
    MovePointBy(moved, offset);
    return moved;
}

void ReversePointRange(int first, int last, LayoutPort& port)
{
    port.Settle();
    // first and last are 1-based and inclusive: 2..4 reverses positions 1..3. Any other range does
    // nothing. The set of points is the same, so the bounds are not recomputed.
    if (first < 1 || first > last || port.GetCount() < last)
        return;
    std::reverse(port.m_points.begin() + (first - 1), port.m_points.begin() + last);
    port.Changed();
}
