// Undo and Redo of the layout's history, and the recording of one edit's
// commands as one step within the history's limits.
#include <algorithm>
#include <atomic>
#include <new>

#include "LayoutData.h"
#include "LayoutEditCommands.h"

namespace {

std::atomic<bool> g_editMemoryFails { false };
std::atomic<int> g_checksBeforeFailure { -1 };

void Destroy(ICLCommand* command)
{
    if (command != nullptr) {
        command->Release();
        delete command;
    }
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
}

void CLayoutData::RecordStep(std::vector<ICLCommand*> commands)
{
    commands.erase(std::remove(commands.begin(), commands.end(), nullptr), commands.end());
    // Whatever could still be redone goes with the first step that changes
    // something: a preview, a refused or cancelled edit records none.
    DropRedoTail(m_currentStep);
    const int k = static_cast<int>(commands.size());
    if (k > kMaxUndoCommands) {
        // One edit larger than the whole history cannot be kept; the steps
        // before it could no longer be undone in order either. Its change
        // stays, held by no step.
        for (ICLCommand* command : commands)
            Destroy(command);
        m_changedOutsideHistory = true;
        ClearUndoHistory();
        return;
    }
    if (k > 0) {
        // Make room by dropping the oldest steps with their commands.
        int dropSteps = 0;
        int dropCommands = 0;
        while (dropSteps < GetStepCount()
            && (GetStepCount() - dropSteps + 1 > kMaxUndoSteps
                || GetCommandCount() - dropCommands + k > kMaxUndoCommands)) {
            dropCommands += m_stepSizes[static_cast<size_t>(dropSteps)];
            ++dropSteps;
        }
        dropCommands = std::min(dropCommands, GetCommandCount());
        if (m_joinFrom >= 0) {
            m_joinBroken = m_joinBroken || dropSteps > m_joinFrom;
            m_joinFrom = std::max(m_joinFrom - dropSteps, 0);
        }
        if (dropCommands > 0)
            FitSparesToLayout();
        for (int i = 0; i < dropCommands; ++i)
            Destroy(m_commands[static_cast<size_t>(i)]);
        m_commands.erase(m_commands.begin(), m_commands.begin() + dropCommands);
        m_stepSizes.erase(m_stepSizes.begin(), m_stepSizes.begin() + dropSteps);
        // The oldest layout Undo reaches is now the one after the dropped steps.
        if (dropSteps > 0) {
            m_baseState = m_stepStates[static_cast<size_t>(dropSteps - 1)];
            m_stepStates.erase(m_stepStates.begin(), m_stepStates.begin() + dropSteps);
        }
        m_commands.insert(m_commands.end(), commands.begin(), commands.end());
        m_stepSizes.push_back(k);
        m_stepStates.push_back(m_nextState++);
    }
    m_currentStep = GetStepCount();
    m_commandCursor = GetCommandCount();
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
    // The steps that could be redone stay until a part records its step.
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
        m_changedOutsideHistory = true;
        ClearUndoHistory();
        return;
    }
    // Nothing recorded (the steps that could be redone are still there), or
    // a single part: the step is already whole.
    if (m_currentStep != GetStepCount() || from >= GetStepCount() - 1)
        return;
    int size = 0;
    for (int s = from; s < GetStepCount(); ++s)
        size += m_stepSizes[static_cast<size_t>(s)];
    m_stepSizes.resize(static_cast<size_t>(from));
    m_stepSizes.push_back(size);
    // The joined step ends at the layout its last part left.
    const std::uint64_t last = m_stepStates.back();
    m_stepStates.resize(static_cast<size_t>(from));
    m_stepStates.push_back(last);
    m_currentStep = GetStepCount();
    m_commandCursor = GetCommandCount();
}

void CLayoutData::TakeBackJoinedStep()
{
    if (m_joinFrom < 0)
        return;
    bool undone = false;
    while (m_currentStep > m_joinFrom && UndoStep())
        undone = true;
    // What the join recorded goes; steps that could be redone before it,
    // when it recorded nothing, stay.
    if (undone)
        DropRedoTail(m_joinFrom);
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
        m_changedOutsideHistory = true;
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

void CheckEditMemory()
{
    if (g_editMemoryFails.load())
        throw std::bad_alloc();
    int left = g_checksBeforeFailure.load();
    while (left >= 0 && !g_checksBeforeFailure.compare_exchange_weak(left, left > 0 ? left - 1 : 0)) { }
    if (left == 0)
        throw std::bad_alloc();
}
