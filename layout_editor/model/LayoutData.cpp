// The layout model: construction, the used-port list, the queries by cell,
// the selection reset, the history's release and the floating buffer.
#include "LayoutData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <utility>

namespace {

// Points whose cell index one query may build. A query right after a load
// would otherwise sort every port at once; beyond this it scans the ports
// that have no index yet, and later queries index the rest.
constexpr int kIndexBudgetPerQuery = 32768;

// Lamps the spare buffers may keep however few the layout has.
constexpr size_t kSpareFloorLamps = 65536;

} // namespace

CLayoutData::CLayoutData()
    : m_blockSelected(kMaxLayoutPorts, 0)
{
    ResetPorts(8, 256, CString(L"RGB"), 0);
}

CLayoutData::~CLayoutData()
{
    ClearUndoHistory();
}

bool CLayoutData::IsPortInUse(int port) const
{
    return std::find(m_usedPorts.begin(), m_usedPorts.end(), port) != m_usedPorts.end();
}

bool CLayoutData::MarkPortUsed(int port)
{
    if (!IsValidPort(port))
        return false;
    if (IsPortInUse(port))
        return true;
    if (GetUsedCount() >= kMaxLayoutPorts)
        return false;
    m_usedPorts.push_back(port);
    return true;
}

void CLayoutData::RebuildUsedPorts()
{
    m_usedPorts.clear();
    for (int i = 0; i < GetPortCount(); ++i) {
        LayoutPort& port = m_ports[static_cast<size_t>(i)];
        if (port.GetCount() > 0) {
            m_usedPorts.push_back(i);
            port.UpdateBounds();
        }
    }
}

bool CLayoutData::IsPointUsed(const CPoint& cell) const
{
    int budget = kIndexBudgetPerQuery;
    for (int port : m_usedPorts)
        if (IsValidPort(port) && GetPort(port).HasPointAt(cell.x, cell.y, &budget))
            return true;
    return false;
}

bool CLayoutData::FindPointAt(const CPoint& cell, int& port, int& index)
{
    port = 0;
    index = 0;
    int budget = kIndexBudgetPerQuery;
    if (IsValidPort(m_activePort)) {
        LayoutPort& active = GetPort(m_activePort);
        if (active.HasPointAt(cell.x, cell.y, &budget) && active.m_lastHit < active.GetCount()) {
            const int i = active.FindPointIndex(cell.x, cell.y, active.m_lastHit, &budget);
            if (i >= 0) {
                active.m_lastHit = i;
                port = m_activePort + 1;
                index = i + 1;
                return true;
            }
        }
    }
    for (int p : m_usedPorts) {
        if (!IsValidPort(p))
            continue;
        LayoutPort& candidate = GetPort(p);
        if (!candidate.HasPointAt(cell.x, cell.y, &budget))
            continue;
        const int i = candidate.FindPointIndex(cell.x, cell.y, candidate.m_lastHit, &budget);
        if (i < 0)
            continue;
        m_activePort = p;
        candidate.m_lastHit = i;
        port = p + 1;
        index = i + 1;
        return true;
    }
    return false;
}

void CLayoutData::CollectPortsAtPoint(const CPoint& cell, CDWordArray& out) const
{
    out.RemoveAll();
    std::vector<int> indexes;
    int budget = kIndexBudgetPerQuery;
    for (int p : m_usedPorts) {
        if (!IsValidPort(p))
            continue;
        indexes.clear();
        GetPort(p).CollectIndexesAt(cell.x, cell.y, indexes, &budget);
        for (int i : indexes)
            out.Add((static_cast<DWORD>(p + 1) << 16) | static_cast<DWORD>(i + 1));
    }
}

void CLayoutData::ClearSelection()
{
    m_selectedPorts.clear();
    m_selectionBits.clear();
}

long long CLayoutData::CountLamps() const
{
    long long lamps = 0;
    for (const LayoutPort& port : m_ports)
        lamps += port.GetCount();
    return lamps;
}

void CLayoutData::FitSparesToLayout()
{
    m_spares.SetLimit(std::max(kSpareFloorLamps, static_cast<size_t>(CountLamps())));
}

void CLayoutData::ReserveForEdits()
{
    ReserveForEditsLater();
    while (ReserveForEditsStep(SIZE_MAX)) { }
}

void CLayoutData::ReserveForEditsLater()
{
    m_reserveNext = 0;
}

bool CLayoutData::ReserveForEditsStep(size_t lamps)
{
    if (m_reserveNext < 0)
        return false;
    if (m_reserveNext == 0)
        FitSparesToLayout();
    size_t done = 0;
    try {
        while (m_reserveNext < GetPortCount() && done < lamps) {
            const size_t n = static_cast<size_t>(m_ports[static_cast<size_t>(m_reserveNext)].GetCount());
            ++m_reserveNext;
            if (n == 0)
                continue;
            done += n;
            // Made with their elements and emptied again: each page is
            // touched here and stays with the buffer.
            std::vector<CLPoint> points(n);
            points.clear();
            m_spares.Give(std::move(points));
            std::vector<int> indexes(n);
            indexes.clear();
            m_spares.Give(std::move(indexes));
        }
    } catch (const std::bad_alloc&) {
        // Without the reserve the edits take fresh memory: slower, no more.
        m_reserveNext = -1;
        return false;
    }
    if (m_reserveNext >= GetPortCount())
        m_reserveNext = -1;
    return m_reserveNext >= 0;
}

void CLayoutData::TakeLoaded(CLayoutData& loaded) noexcept
{
    // The old commands refer to this object: they are released here, before
    // the old ports leave it.
    ClearUndoHistory();
    std::swap(m_strokeStart, loaded.m_strokeStart);
    m_selectedPorts.swap(loaded.m_selectedPorts);
    m_selectionBits.swap(loaded.m_selectionBits);
    m_blockSelected.swap(loaded.m_blockSelected);
    std::swap(m_templateKind, loaded.m_templateKind);
    // The mark comes with the layout (the reader gives it the old one's).
    m_stepStates.swap(loaded.m_stepStates);
    std::swap(m_baseState, loaded.m_baseState);
    std::swap(m_savedState, loaded.m_savedState);
    std::swap(m_nextState, loaded.m_nextState);
    std::swap(m_changedOutsideHistory, loaded.m_changedOutsideHistory);
    std::swap(m_activePort, loaded.m_activePort);
    std::swap(m_width, loaded.m_width);
    std::swap(m_height, loaded.m_height);
    m_commands.swap(loaded.m_commands);
    std::swap(m_commandCursor, loaded.m_commandCursor);
    m_stepSizes.swap(loaded.m_stepSizes);
    m_stepBytes.swap(loaded.m_stepBytes);
    std::swap(m_historyBytes, loaded.m_historyBytes);
    std::swap(m_currentStep, loaded.m_currentStep);
    m_ports.swap(loaded.m_ports);
    std::swap(m_pointsPerPort, loaded.m_pointsPerPort);
    m_usedPorts.swap(loaded.m_usedPorts);
    m_floatingPoints.swap(loaded.m_floatingPoints);
    std::swap(m_floatingCount, loaded.m_floatingCount);
    std::swap(m_floatingPortCount, loaded.m_floatingPortCount);
    m_floatingGroupSizes.swap(loaded.m_floatingGroupSizes);
    m_spares.Swap(loaded.m_spares);
    std::swap(m_reserveNext, loaded.m_reserveNext);
}

void CLayoutData::MakeRoom(int port, int n)
{
    if (!IsValidPort(port))
        return;
    LayoutPort& target = GetPort(port);
    const size_t room = target.GetStorageRoom();
    const size_t need = static_cast<size_t>(target.GetCount())
        + static_cast<size_t>(std::clamp(n, 0, std::max(target.GetFreeRoom(), 0)));
    if (need <= room)
        return;
    // Grown by half at least, like a chain left to grow by itself, so that
    // many small insertions do not copy the chain each time.
    const size_t grown
        = std::max(need, std::min(room + room / 2, static_cast<size_t>(std::max(target.GetCapacity(), 0))));
    m_spares.Give(target.ReplaceStorage(m_spares.TakePoints(grown)));
}

void CLayoutData::DropRedoTail(int from)
{
    from = std::max(from, 0);
    // The first change inside an edit scope sets the steps that could be
    // redone aside instead: a take-back of the scope's changes gives them
    // back.
    if (m_scopeDepth > 0 && m_aside.room && !m_aside.held && from == m_scopeFrom && from == m_currentStep
        && GetStepCount() > from
        && m_aside.commands.capacity() >= static_cast<size_t>(GetCommandCount() - m_commandCursor)
        && m_aside.sizes.capacity() >= static_cast<size_t>(GetStepCount() - from)) {
        SetStepsAside();
        return;
    }
    if (GetStepCount() > from)
        FitSparesToLayout();
    // Dropping steps that are applied (the whole history) leaves the layout
    // as it is: the oldest layout Undo reaches is then this one.
    if (from < m_currentStep) {
        if (from == 0)
            m_baseState = CurrentState();
        else
            m_changedOutsideHistory = true;
    }
    while (GetStepCount() > from) {
        const int size = m_stepSizes.back();
        for (int k = 0; k < size && !m_commands.empty(); ++k) {
            ICLCommand* command = m_commands.back();
            m_commands.pop_back();
            if (command != nullptr) {
                command->Release();
                delete command;
            }
        }
        m_stepSizes.pop_back();
        m_stepStates.pop_back();
        if (!m_stepBytes.empty()) {
            m_historyBytes -= std::min(m_stepBytes.back(), m_historyBytes);
            m_stepBytes.pop_back();
        }
    }
    // Keep the cursors inside what is left.
    m_currentStep = std::min(m_currentStep, GetStepCount());
    m_commandCursor = std::min(m_commandCursor, GetCommandCount());
}

void CLayoutData::ClearUndoHistory()
{
    ForgetStepsAside();
    DropRedoTail(0);
    // Commands outside any step cannot stay either.
    for (ICLCommand* command : m_commands) {
        if (command != nullptr) {
            command->Release();
            delete command;
        }
    }
    m_commands.clear();
    m_stepSizes.clear();
    m_stepStates.clear();
    m_stepBytes.clear();
    m_historyBytes = 0;
    // The next history is told about again when its oldest steps go for
    // want of memory.
    m_trimmedTold = false;
    // A joined step that lost its first steps would undo to a layout the
    // user never had: the history stays empty until the join ends.
    if (m_joinFrom >= 0)
        m_joinBroken = true;
    if (m_scopeFrom >= 0)
        m_scopeFrom = 0;
    m_currentStep = 0;
    m_commandCursor = 0;
    m_spares.Clear();
    // Room set aside for the old steps' sizes is of no use any more.
    m_reserveNext = -1;
}

void CLayoutData::SetFloatingPoints(std::vector<CLPoint> points, int count)
{
    count = std::clamp(count, 0, std::min(static_cast<int>(points.size()), 0xFFFF));
    m_floatingPoints = std::move(points);
    m_floatingCount = count;
    m_floatingPortCount = 1;
    m_floatingGroupSizes.assign(1, static_cast<WORD>(count));
}

void CLayoutData::ClearFloatingPoints()
{
    m_floatingPoints.clear();
    m_floatingPoints.shrink_to_fit();
    m_floatingCount = 0;
    m_floatingPortCount = 0;
    m_floatingGroupSizes.clear();
}

CSize CLayoutData::GetLampsExtent() const
{
    long long width = 0, height = 0;
    for (const LayoutPort& port : m_ports) {
        for (int i = 0; i < port.GetCount(); ++i) {
            const CLPoint& lamp = port.GetPoint(i);
            width = std::max(width, static_cast<long long>(lamp.x) + 1);
            height = std::max(height, static_cast<long long>(lamp.y) + 1);
        }
    }
    return CSize(
        static_cast<int>(std::min<long long>(width, INT_MAX)), static_cast<int>(std::min<long long>(height, INT_MAX)));
}
