// Undo and Redo of the layout's history, the recording of one edit's
// commands as one step within the history's limits (steps, commands and
// memory), and the edit scopes that keep the steps that could be redone
// until a change of the layout is there for good.
#include <algorithm>
#include <atomic>
#include <new>
#include <numeric>
#include <stdexcept>

#include "HistoryBudget.h"
#include "LayoutData.h"
#include "LayoutEditCommands.h"

namespace {

std::atomic<bool> g_editMemoryFails { false };
std::atomic<int> g_checksBeforeFailure { -1 };
std::atomic<EditMemoryFailure> g_failureKind { EditMemoryFailure::Standard };

void Destroy(ICLCommand* command)
{
    if (command != nullptr) {
        command->Release();
        delete command;
    }
}

size_t BytesOfStep(const std::vector<ICLCommand*>& commands)
{
    size_t bytes = 0;
    for (const ICLCommand* command : commands)
        bytes += command->HeldBytes();
    return bytes;
}

[[noreturn]] void ThrowMemoryFailure()
{
    if (g_failureKind.load() == EditMemoryFailure::Framework)
        AfxThrowMemoryException();
    throw std::bad_alloc();
}

} // namespace

bool CLayoutData::UndoStep()
{
    if (m_currentStep <= 0 || m_currentStep > GetStepCount())
        return false;
    --m_currentStep;
    const int size = m_stepSizes[static_cast<size_t>(m_currentStep)];
    for (int k = 0; k < size && m_commandCursor > 0; ++k) {
        --m_commandCursor;
        if (ICLCommand* command = m_commands[static_cast<size_t>(m_commandCursor)])
            command->Undo();
    }
    return true;
}

bool CLayoutData::RedoStep()
{
    if (m_currentStep < 0 || m_currentStep >= GetStepCount())
        return false;
    const int size = m_stepSizes[static_cast<size_t>(m_currentStep)];
    for (int k = 0; k < size && m_commandCursor < GetCommandCount(); ++k) {
        if (ICLCommand* command = m_commands[static_cast<size_t>(m_commandCursor)])
            command->Redo();
        ++m_commandCursor;
    }
    ++m_currentStep;
    return true;
}

void CLayoutData::ReserveStep(int k)
{
    m_commands.reserve(m_commands.size() + static_cast<size_t>(std::max(k, 0)));
    m_stepSizes.reserve(m_stepSizes.size() + 1);
    m_stepStates.reserve(m_stepStates.size() + 1);
    m_stepBytes.reserve(m_stepBytes.size() + 1);
}

void CLayoutData::DropOldestSteps(int steps)
{
    steps = std::clamp(steps, 0, GetStepCount());
    if (steps == 0)
        return;
    int commands = 0;
    size_t bytes = 0;
    for (int s = 0; s < steps; ++s) {
        commands += m_stepSizes[static_cast<size_t>(s)];
        bytes += m_stepBytes[static_cast<size_t>(s)];
    }
    commands = std::min(commands, GetCommandCount());
    // A joined step or an edit scope that loses steps of its own cannot be
    // taken back whole any more.
    if (m_joinFrom >= 0) {
        m_joinBroken = m_joinBroken || steps > m_joinFrom;
        m_joinFrom = std::max(m_joinFrom - steps, 0);
    }
    if (m_scopeFrom >= 0) {
        if (steps > m_scopeFrom)
            ForgetStepsAside();
        m_scopeFrom = std::max(m_scopeFrom - steps, 0);
    }
    FitSparesToLayout();
    for (int i = 0; i < commands; ++i)
        Destroy(m_commands[static_cast<size_t>(i)]);
    m_commands.erase(m_commands.begin(), m_commands.begin() + commands);
    m_stepSizes.erase(m_stepSizes.begin(), m_stepSizes.begin() + steps);
    m_stepBytes.erase(m_stepBytes.begin(), m_stepBytes.begin() + steps);
    m_historyBytes -= std::min(bytes, m_historyBytes);
    // The oldest layout Undo reaches is now the one after the dropped steps.
    m_baseState = m_stepStates[static_cast<size_t>(steps - 1)];
    m_stepStates.erase(m_stepStates.begin(), m_stepStates.begin() + steps);
    m_currentStep = std::max(m_currentStep - steps, 0);
    m_commandCursor = std::max(m_commandCursor - commands, 0);
}

void CLayoutData::RecordStep(std::vector<ICLCommand*> commands)
{
    commands.erase(std::remove(commands.begin(), commands.end(), nullptr), commands.end());
    const int k = static_cast<int>(commands.size());
    // A preview, a refused or cancelled edit, or one that changed nothing
    // records no step: whatever could be redone stays.
    if (k == 0)
        return;
    DropRedoTail(m_currentStep);
    if (k > kMaxUndoCommands) {
        // One edit larger than the whole history cannot be kept; the steps
        // before it could no longer be undone in order either. Its change
        // stays, held by no step.
        for (ICLCommand* command : commands)
            Destroy(command);
        SetModified(true);
        ClearUndoHistory();
        return;
    }
    // Room by the oldest steps: first as the limits of steps and commands
    // ask, then as the memory the history may keep asks.
    const size_t bytes = BytesOfStep(commands);
    const size_t budget = HistoryBudget(CountLamps());
    int byCount = 0;
    int dropCommands = 0;
    while (byCount < GetStepCount()
        && (GetStepCount() - byCount + 1 > kMaxUndoSteps || GetCommandCount() - dropCommands + k > kMaxUndoCommands)) {
        dropCommands += m_stepSizes[static_cast<size_t>(byCount)];
        ++byCount;
    }
    size_t kept = m_historyBytes;
    for (int s = 0; s < byCount; ++s)
        kept -= std::min(m_stepBytes[static_cast<size_t>(s)], kept);
    int dropSteps = byCount;
    while (dropSteps < GetStepCount() && kept + bytes > budget) {
        kept -= std::min(m_stepBytes[static_cast<size_t>(dropSteps)], kept);
        ++dropSteps;
    }
    const bool trimmedForMemory = dropSteps > byCount;
    DropOldestSteps(dropSteps);
    m_commands.insert(m_commands.end(), commands.begin(), commands.end());
    m_stepSizes.push_back(k);
    m_stepStates.push_back(m_nextState++);
    m_stepBytes.push_back(bytes);
    m_historyBytes += bytes;
    m_currentStep = GetStepCount();
    m_commandCursor = GetCommandCount();
    if (trimmedForMemory && !m_trimmedTold) {
        m_trimmedTold = true;
        if (m_onTrimmed)
            m_onTrimmed();
    }
}

int CLayoutData::ApplyAsStep(std::vector<std::unique_ptr<ICLCommand>> made)
{
    if (made.empty())
        return 0;
    // Everything the step needs is had before the first change.
    ReserveStep(static_cast<int>(made.size()));
    std::vector<ICLCommand*> commands;
    commands.reserve(made.size());
    DropRedoTail(m_currentStep);
    for (std::unique_ptr<ICLCommand>& command : made) {
        command->Redo();
        commands.push_back(command.release());
    }
    RecordStep(std::move(commands));
    return static_cast<int>(made.size());
}

void CLayoutData::BeginJoinedStep()
{
    BeginEditScope();
    m_joinFrom = m_currentStep;
    m_joinBroken = false;
}

void CLayoutData::EndJoinedStep()
{
    const int from = m_joinFrom;
    const bool broken = m_joinBroken;
    m_joinFrom = -1;
    m_joinBroken = false;
    if (from < 0)
        return;
    if (broken) {
        // Some of the joined changes lost their steps: none is held.
        SetModified(true);
        ClearUndoHistory();
    } else if (m_currentStep == GetStepCount() && from < GetStepCount() - 1) {
        // Several parts: one step of all their commands, ending at the
        // layout the last part left. Nothing recorded, or a single part,
        // is already whole.
        int size = 0;
        size_t bytes = 0;
        for (int s = from; s < GetStepCount(); ++s) {
            size += m_stepSizes[static_cast<size_t>(s)];
            bytes += m_stepBytes[static_cast<size_t>(s)];
        }
        m_stepSizes.resize(static_cast<size_t>(from));
        m_stepSizes.push_back(size);
        m_stepBytes.resize(static_cast<size_t>(from));
        m_stepBytes.push_back(bytes);
        const std::uint64_t last = m_stepStates.back();
        m_stepStates.resize(static_cast<size_t>(from));
        m_stepStates.push_back(last);
        m_currentStep = GetStepCount();
        m_commandCursor = GetCommandCount();
    }
    EndEditScope();
}

void CLayoutData::TakeBackJoinedStep()
{
    if (m_joinFrom < 0)
        return;
    bool undone = false;
    while (m_currentStep > m_joinFrom && UndoStep())
        undone = true;
    // What the join recorded goes; the steps that could be redone before
    // it come back.
    if (undone)
        DropRedoTail(m_joinFrom);
    if (m_aside.held && m_currentStep == m_scopeFrom && m_currentStep == GetStepCount())
        PutStepsBack();
}

void CLayoutData::TakeBackSince(std::uint64_t mark)
{
    // Steps are numbered as they are recorded: those at or above the mark
    // came after it.
    bool undone = false;
    while (m_currentStep > 0 && m_stepStates[static_cast<size_t>(m_currentStep - 1)] >= mark && UndoStep())
        undone = true;
    if (undone)
        DropRedoTail(m_currentStep);
    if (m_aside.held && m_currentStep == m_scopeFrom && m_currentStep == GetStepCount())
        PutStepsBack();
}

void CLayoutData::BeginEditScope() noexcept
{
    if (m_scopeDepth++ > 0)
        return;
    m_scopeFrom = m_currentStep;
    m_aside.held = false;
    // The room to set the steps aside is had now: the change that sets
    // them aside has had its own memory and must not fail for this.
    const size_t steps = static_cast<size_t>(std::max(GetStepCount() - m_currentStep, 0));
    const size_t commands = static_cast<size_t>(std::max(GetCommandCount() - m_commandCursor, 0));
    try {
        m_aside.commands.reserve(commands);
        m_aside.sizes.reserve(steps);
        m_aside.states.reserve(steps);
        m_aside.bytes.reserve(steps);
        m_aside.room = true;
    } catch (const std::exception&) {
        m_aside.room = false;
    }
}

void CLayoutData::EndEditScope() noexcept
{
    if (m_scopeDepth <= 0 || --m_scopeDepth > 0)
        return;
    ForgetStepsAside();
    m_scopeFrom = -1;
}

void CLayoutData::SetStepsAside()
{
    const size_t step = static_cast<size_t>(m_currentStep);
    const size_t cursor = static_cast<size_t>(m_commandCursor);
    m_aside.commands.assign(m_commands.begin() + static_cast<std::ptrdiff_t>(cursor), m_commands.end());
    m_aside.sizes.assign(m_stepSizes.begin() + static_cast<std::ptrdiff_t>(step), m_stepSizes.end());
    m_aside.states.assign(m_stepStates.begin() + static_cast<std::ptrdiff_t>(step), m_stepStates.end());
    m_aside.bytes.assign(m_stepBytes.begin() + static_cast<std::ptrdiff_t>(step), m_stepBytes.end());
    m_commands.resize(cursor);
    m_stepSizes.resize(step);
    m_stepStates.resize(step);
    m_stepBytes.resize(step);
    const size_t bytes = std::accumulate(m_aside.bytes.begin(), m_aside.bytes.end(), size_t { 0 });
    m_historyBytes -= std::min(bytes, m_historyBytes);
    m_aside.held = true;
}

void CLayoutData::PutStepsBack()
{
    // The lists held these steps before: their room is still there.
    if (m_commands.capacity() - m_commands.size() < m_aside.commands.size()
        || m_stepSizes.capacity() - m_stepSizes.size() < m_aside.sizes.size()
        || m_stepStates.capacity() - m_stepStates.size() < m_aside.states.size()
        || m_stepBytes.capacity() - m_stepBytes.size() < m_aside.bytes.size()) {
        ForgetStepsAside();
        return;
    }
    m_commands.insert(m_commands.end(), m_aside.commands.begin(), m_aside.commands.end());
    m_stepSizes.insert(m_stepSizes.end(), m_aside.sizes.begin(), m_aside.sizes.end());
    m_stepStates.insert(m_stepStates.end(), m_aside.states.begin(), m_aside.states.end());
    m_stepBytes.insert(m_stepBytes.end(), m_aside.bytes.begin(), m_aside.bytes.end());
    m_historyBytes += std::accumulate(m_aside.bytes.begin(), m_aside.bytes.end(), size_t { 0 });
    m_aside.commands.clear();
    m_aside.sizes.clear();
    m_aside.states.clear();
    m_aside.bytes.clear();
    m_aside.held = false;
}

void CLayoutData::ForgetStepsAside()
{
    if (m_aside.held) {
        FitSparesToLayout();
        for (ICLCommand* command : m_aside.commands)
            Destroy(command);
    }
    m_aside.commands.clear();
    m_aside.sizes.clear();
    m_aside.states.clear();
    m_aside.bytes.clear();
    m_aside.held = false;
}

std::uint64_t CLayoutData::CurrentState() const
{
    return m_currentStep > 0 ? m_stepStates[static_cast<size_t>(m_currentStep - 1)] : m_baseState;
}

bool CLayoutData::IsModified() const
{
    return m_changedOutsideHistory || m_strokeStart >= 0 || CurrentState() != m_savedState;
}

void CLayoutData::SetModified(bool modified)
{
    if (modified) {
        // The steps that could be redone no longer fit the layout.
        m_changedOutsideHistory = true;
        ForgetStepsAside();
        return;
    }
    m_changedOutsideHistory = false;
    m_savedState = CurrentState();
}

void SetEditMemoryFailureForTests(bool fail)
{
    g_editMemoryFails.store(fail);
}

void SetEditMemoryFailureAfterForTests(int checks)
{
    g_checksBeforeFailure.store(checks);
}

void SetEditMemoryFailureKindForTests(EditMemoryFailure kind)
{
    g_failureKind.store(kind);
}

void CheckEditMemory()
{
    if (g_editMemoryFails.load())
        ThrowMemoryFailure();
    int left = g_checksBeforeFailure.load();
    while (left >= 0 && !g_checksBeforeFailure.compare_exchange_weak(left, left > 0 ? left - 1 : 0)) { }
    if (left == 0)
        ThrowMemoryFailure();
}

bool IsMemoryFailure() noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return true;
    } catch (CMemoryException* e) {
        e->Delete();
        return true;
    } catch (...) {
        return false;
    }
}
