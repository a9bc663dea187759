// The undoable edits of the layout's history: adding points, deleting
// points, replacing one point, and offsetting points by one difference or by
// one difference per point. Each command records a change to one port and
// names the port by its slot in the model.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "LPoint.h"
#include "LayoutCommand.h"
#include "LayoutPort.h"

class CLayoutData;
class LayoutPort;

// Most steps and most commands the history keeps; when an edit would pass
// either, the oldest steps are dropped.
constexpr int kMaxUndoSteps = 5120;
constexpr int kMaxUndoCommands = 5120;

// Points inserted into a port: appended, or point i at indexes[i].
class CAddCommand : public ICLCommand {
public:
    CAddCommand(CLayoutData& layout, int port, std::vector<CLPoint> points, std::vector<int> indexes = {});
    void Redo() override;
    void Undo() override;
    void Release() override;
    size_t HeldBytes() const override;

    int GetPort() const { return m_port; }
    const std::vector<CLPoint>& GetPoints() const { return m_points; }
    const std::vector<int>& GetIndexes() const { return m_indexes; }

private:
    CLayoutData& m_layout;
    std::vector<CLPoint> m_points;
    std::vector<int> m_indexes; // empty: appended
    int m_port;
};

// Points removed from a port; indexes are the removal positions (point i
// removed at indexes[i], from the last point to the first). Undone into an
// empty port, the points become its chain again without a copy: the port
// holds them for the step (CChainLoan) and a redo takes them back.
class CDelCommand : public ICLCommand {
public:
    CDelCommand(CLayoutData& layout, int port, std::vector<CLPoint> points, std::vector<int> indexes);
    // A delete of every point of the port (indexes 0..count-1), made before
    // the points go; ApplyWholeChain then takes the port's chain as the
    // deleted points, without a copy and without allocating.
    static std::unique_ptr<CDelCommand> ForWholeChain(CLayoutData& layout, int port, std::vector<int> indexes);
    void ApplyWholeChain();
    void Redo() override;
    void Undo() override;
    void Release() override;
    size_t HeldBytes() const override;

    int GetPort() const { return m_port; }
    // Empty while the port holds them.
    const std::vector<CLPoint>& GetPoints() const { return m_points; }
    const std::vector<int>& GetIndexes() const { return m_indexes; }

private:
    // True when an undo would make the points the port's whole chain.
    bool RestoresWholeChain(const LayoutPort& port) const;

    CLayoutData& m_layout;
    std::vector<CLPoint> m_points;
    std::vector<int> m_indexes;
    std::shared_ptr<CChainLoan> m_loan; // while undone into the port's chain
    int m_port;
};

// One point replaced: the stored point and the port's point change places
// on every application.
class CMoveCommand : public ICLCommand {
public:
    CMoveCommand(CLayoutData& layout, int port, int index, const CLPoint& point);
    void Redo() override;
    void Undo() override;
    void Release() override;

private:
    CLayoutData& m_layout;
    CLPoint m_point;
    int m_index;
    int m_port;
};

// A moved lamp is realigned by the editor-wide grid setting (on the grid:
// to its cell's centre; off it: its cell follows its normalised position,
// which moved there and back may differ in its last bit), so an offset
// applied backwards does not give the lamp's place back. The offset
// commands therefore keep the places (cells and normalised positions)
// before and after their first application, and each later application
// puts the lamps back on those exactly: Undo and Redo give the layouts the
// user had, whatever the setting is then.
class CKeptPlaces {
public:
    // Takes the places before the first application and the room of those
    // after it, so that applying allocates nothing (a command is made in
    // full before it changes the layout).
    void Prepare(const LayoutPort& port, const std::vector<int>& indexes);
    // Around one application of the offset (apply), in whichever direction.
    void Apply(LayoutPort& port, const std::vector<int>& indexes, const std::function<void()>& apply);
    void Clear();
    size_t HeldBytes() const;

private:
    std::vector<LampPlace> m_before;
    std::vector<LampPlace> m_after;
    bool m_forward = true; // the next application is a Redo
    bool m_applied = false; // m_after holds the places after the first application
};

// Points offset by one difference; each application negates it, so Redo
// and Undo are the same operation.
class CMoveCommand2 : public ICLCommand {
public:
    CMoveCommand2(CLayoutData& layout, int port, const CLPoint& difference, std::vector<int> indexes);
    void Redo() override;
    void Undo() override;
    void Release() override;
    size_t HeldBytes() const override;

private:
    CLayoutData& m_layout;
    CLPoint m_difference;
    std::vector<int> m_indexes;
    int m_port;
    CKeptPlaces m_places;
};

// Points offset by one difference each; self-inverse like CMoveCommand2.
class CMoveCommand3 : public ICLCommand {
public:
    CMoveCommand3(CLayoutData& layout, int port, std::vector<CLPoint> differences, std::vector<int> indexes);
    void Redo() override;
    void Undo() override;
    void Release() override;
    size_t HeldBytes() const override;

private:
    CLayoutData& m_layout;
    std::vector<CLPoint> m_differences;
    std::vector<int> m_indexes;
    int m_port;
    CKeptPlaces m_places;
};

// Test hook: while set, the edits that make sure of the memory of their
// undo step before they change anything find none.
void SetEditMemoryFailureForTests(bool fail);
// Test hook: the memory is there for the next `checks` edit checks and
// then no more (-1: always there).
void SetEditMemoryFailureAfterForTests(int checks);
// The kind of memory failure the test hooks make: the standard library's
// (std::bad_alloc, the default) or the framework's (CMemoryException, as
// its strings and collections throw).
enum class EditMemoryFailure { Standard, Framework };
void SetEditMemoryFailureKindForTests(EditMemoryFailure kind);
// Called by those edits before they take the buffers of each part of
// their step: throws a memory failure while a test asks for it.
void CheckEditMemory();

// Inside a catch (...) handler: whether the exception being handled is a
// memory failure of either kind (a framework exception object is deleted
// here). The edits take back what they changed on either, and let any
// other exception go on (catch (...) { if (!IsMemoryFailure()) throw; }).
bool IsMemoryFailure() noexcept;

// Removes exactly the given points: point k at positions[k], taken from the
// last point to the first (the positions RemovePoints records). Refuses
// (false, nothing changed) when a position is out of range or holds another
// cell.
bool RemovePointsAtPositions(LayoutPort& port, const CLPoint* points, int n, const int* positions);
