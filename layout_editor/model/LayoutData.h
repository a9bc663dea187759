// The layout editor's whole model of one layout: the grid size, the ports of
// all controllers in controller order, the list of ports in use, the
// selection, the undo history and the floating buffer of points about to be
// placed. The grouping of ports into controllers is kept by the caller as a
// list of port counts (CControllerList) and passed in where whole
// controllers are inserted or removed.
#pragma once

#include <afx.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "LayoutCommand.h"
#include "LayoutEditCheck.h"
#include "LayoutLimits.h"
#include "LayoutPort.h"
#include "LayoutSpareBuffers.h"

// Port counts per controller, in controller order.
using CControllerList = CArray<WORD, WORD>;

// Modes of InsertPorts and RemovePorts.
enum LayoutPortMode {
    kPortModeControllers = 0, // whole controllers at a controller position
    kPortModeShiftOne = 1, // one port, the port count stays
    kPortModeRange = 2, // a run of ports at a port position
};

// What DeleteSelection returns when the undo step cannot be kept.
constexpr int kDeleteRefusedNoMemory = -1;

class CLayoutData {
public:
    CLayoutData();
    ~CLayoutData();
    CLayoutData(const CLayoutData&) = delete;
    CLayoutData& operator=(const CLayoutData&) = delete;

    // --- Ports -------------------------------------------------------------

    // Starts a new port set: n empty ports of capacity min(pointsPerPort,
    // 3072). Empties the history and the selection. Refused (false, nothing
    // changed) for n < 1, n > 5120 or pointsPerPort < 1.
    bool ResetPorts(int n, int pointsPerPort, const CString& lampFormat, int formatIndex);
    // Frees every port; the used list and the active port are reset.
    void FreePorts();
    // Grows every port below n (capped at 3072) to n; capacities never shrink.
    void SetPortCapacity(int n);
    // Inserts whole controllers (mode 0), one port in place (mode 1) or a run
    // of ports (mode 2), ending the history. Refused (false, nothing
    // changed) for positions or counts that do not exist, and when the
    // layout would pass 5120 ports. Memory is had before anything changes:
    // when it cannot be, a memory failure (std::bad_alloc, or the
    // framework's CMemoryException from the controller list) with nothing
    // changed, the history kept. With keepHistory, for ports appended after the last one only
    // (refused elsewhere): the history stays, since none of its steps names
    // them, for an edit that goes on and may take them back again
    // (DropPortsFrom) or end the history itself.
    bool InsertPorts(int at, int number, int portsPerController, int capacity, int mode, CControllerList& controllers,
        const CString& lampFormat, int formatIndex, bool keepHistory = false);
    // Removes whole controllers (mode 0), one port in place (mode 1) or a run
    // of ports (mode 2), ending the history. Refused (false, nothing
    // changed) for positions or counts that do not exist. Allocates nothing.
    bool RemovePorts(int at, int number, int mode, CControllerList& controllers);
    // Removes the ports from `first` on that an edit appended with
    // keepHistory, leaving the history as it is; the caller shortens its
    // controller list. Allocates nothing.
    void DropPortsFrom(int first);
    // Exchanges two ports' points and settings; the adjustment tables and
    // flags stay with the slots. Records nothing (SwapPortPairs makes it
    // an undo step).
    bool SwapPorts(int i, int j);
    // The file readers' sink: fills the next unused slot from the record.
    // Refused when every port is already in use.
    bool AppendLoadedPort(const LayoutPort& record);
    // Thins every port out (see LayoutPort::ThinOut) and marks the layout modified.
    void ThinOutAllPorts(int n);

    int GetPortCount() const { return static_cast<int>(m_ports.size()); }
    // The lamps of every port.
    long long CountLamps() const;
    // The smallest grid that holds every lamp of the ports (0 x 0 without
    // lamps); a layout cannot be made smaller without moving them.
    CSize GetLampsExtent() const;
    int GetPointsPerPort() const { return m_pointsPerPort; }
    LayoutPort& GetPort(int i) { return m_ports[static_cast<size_t>(i)]; }
    const LayoutPort& GetPort(int i) const { return m_ports[static_cast<size_t>(i)]; }
    bool IsValidPort(int i) const { return i >= 0 && i < GetPortCount(); }

    // --- Used-port list ------------------------------------------------------

    int GetUsedCount() const { return static_cast<int>(m_usedPorts.size()); }
    int GetUsedPort(int i) const { return m_usedPorts[static_cast<size_t>(i)]; }
    bool IsPortInUse(int port) const;
    // Appends the port when it is not listed yet (and there is room).
    bool MarkPortUsed(int port);
    // Every port with at least one point, in port order; bounds refreshed.
    void RebuildUsedPorts();

    // --- Queries by cell ---------------------------------------------------

    // True when a port of the used list has a point on the cell.
    bool IsPointUsed(const CPoint& cell) const;
    // The lamp on the cell as 1-based port and point numbers, (0, 0) when
    // none. The active port wins a shared cell; it and its last hit are
    // updated.
    bool FindPointAt(const CPoint& cell, int& port, int& index);
    // Every lamp on the cell as ((port + 1) << 16) | (index + 1), ports in
    // used-list order, within a port from the highest index down.
    void CollectPortsAtPoint(const CPoint& cell, CDWordArray& out) const;

    // --- Selection ---------------------------------------------------------

    void ClearSelection();

    // --- Undo history ------------------------------------------------------

    // Releases and deletes the commands of every step from `from` on.
    void DropRedoTail(int from);
    // Drops every step and command.
    void ClearUndoHistory();
    int GetCommandCount() const { return static_cast<int>(m_commands.size()); }
    int GetStepCount() const { return static_cast<int>(m_stepSizes.size()); }
    // Takes back the commands of the last applied step, last first. False
    // when nothing is applied.
    bool UndoStep();
    // Applies the commands of the next undone step again, first to last.
    // False when nothing is undone.
    bool RedoStep();
    // Makes room in the history's lists for one more step of k commands, so
    // that recording it allocates nothing there. Throws std::bad_alloc when
    // the room cannot be had (nothing changed).
    void ReserveStep(int k);
    // Stores the commands of one edit (already applied, built in full) as one
    // step and makes every step current. Callers drop the redo tail before
    // their change. The history takes ownership; when it is full (by steps,
    // commands or memory, HistoryBudget.h) the oldest steps go. No
    // commands: no step, and the steps that could be redone stay.
    void RecordStep(std::vector<ICLCommand*> commands);
    // Applies the commands, made in full beforehand, and records them as
    // one step; marks the layout modified. Throws std::bad_alloc, with
    // nothing changed, when the step's room cannot be had. Returns the
    // number of commands (0: no step, nothing changed).
    int ApplyAsStep(std::vector<std::unique_ptr<ICLCommand>> made);
    // Steps recorded between these two calls become one step: a command
    // that records a step per port (the fast-wiring rectangle) is undone
    // whole. Should the history lose any of them meanwhile (emptied, or its
    // oldest steps dropped for room), it is emptied at the end instead. A
    // joined step is an edit scope (below).
    void BeginJoinedStep();
    void EndJoinedStep();
    // Undoes and forgets the steps recorded since BeginJoinedStep: a command
    // that fails part way leaves the layout as it found it, and the steps
    // that could be redone before it can be redone again.
    void TakeBackJoinedStep();
    // A mark of the history as it stands, and the undo and loss of every
    // step recorded after it (steps older than the mark stay as they are):
    // an input whose memory ran out part way leaves the layout as it found
    // it. Inside an edit scope that began at the mark, the steps that could
    // be redone come back with it.
    std::uint64_t HistoryMark() const { return m_nextState; }
    void TakeBackSince(std::uint64_t mark);
    // An edit scope: the steps that could be redone when it begins are set
    // aside, not dropped, by the first change inside it that records a step
    // (room for them is had at the beginning; without it they are dropped
    // as before), so that taking back everything recorded inside the scope
    // gives them back; the scope's end lets them go for good. A change
    // outside the history inside the scope lets them go at once. Scopes
    // nest; only the outermost one sets steps aside.
    void BeginEditScope() noexcept;
    void EndEditScope() noexcept;
    // The memory the held steps keep (see ICLCommand::HeldBytes).
    size_t GetHistoryBytes() const { return m_historyBytes; }
    // Called, once until the history is next emptied, when the oldest steps
    // went for want of memory (the budget of HistoryBudget.h): the user is
    // told that they can no longer be undone.
    void SetTrimmedHandler(std::function<void()> handler) { m_onTrimmed = std::move(handler); }
    // Buffers of dropped steps, for the copies of the next ones. They hold
    // room for at most as many lamps and indexes as the layout has lamps
    // (65,536 for a smaller layout); emptying the history frees them.
    CSpareBuffers& Spares() { return m_spares; }
    // Gives the port room for n more points (up to its capacity) from the
    // spare buffers, so that an insertion does not grow the chain.
    void MakeRoom(int port, int n);
    // Sets aside, among the spare buffers, room for one copy of each port's
    // lamps and indexes, touched now, so that the first large edit copies
    // its undo step into memory the process already holds rather than into
    // pages fresh from the system. Memory that cannot be had is not set
    // aside: edits are then only slower.
    void ReserveForEdits();
    // Called once a layout is loaded: the reserve is made later, a few ports
    // at a time (ReserveForEditsStep), so that the open does not wait for it.
    void ReserveForEditsLater();
    // Sets aside the room of further ports, about `lamps` lamps' worth at
    // most. True while ports are left for later steps.
    bool ReserveForEditsStep(size_t lamps);
    bool IsReservePending() const { return m_reserveNext >= 0; }

    // --- Replacing the whole layout ------------------------------------------

    // Takes over a layout that was built aside (a file read into a new
    // model): this layout's undo history is dropped, then the two exchange
    // their contents, so `loaded` holds the old layout for the caller to
    // free. `loaded` must have no undo history. Nothing here allocates.
    void TakeLoaded(CLayoutData& loaded) noexcept;

    // --- Deleting, moving and reshaping points -------------------------------

    // Deletes the lamps on the cells in use in [left, right) x [top, bottom),
    // each cell's lamp of the lowest-numbered port. Returns the number of
    // cells in use found; kDeleteRefusedNoMemory, with nothing changed,
    // when the memory of the undo step cannot be had.
    int DeletePointsInRect(int left, int top, int right, int bottom);
    // Empties one port as one undo step. Returns the number removed;
    // kDeleteRefusedNoMemory, with nothing changed, when the memory of the
    // undo step cannot be had.
    int ClearPortPoints(int port);
    // Deletes the selected points as one undo step (every lamp of the layout
    // too) and clears the selection. Returns the number of selected points;
    // kDeleteRefusedNoMemory, with nothing changed, when the memory of the
    // undo step cannot be had.
    int DeleteSelection();
    // The moves below are refused whole (false, nothing changed, the
    // refusal kept for GetEditRefusal) when a lamp would land off the grid;
    // where the lamps land is worked out as the move commands place them.
    // Replaces the point at index with newPoint (false when out of range or
    // when the cell does not change).
    bool MovePoint(int port, int index, const CLPoint& newPoint);
    // Moves the selected points by to - from (cells and normalised positions).
    bool MoveSelectedPoints(const CLPoint& from, const CLPoint& to);
    // Rotates the selected points by angle degrees about centre. With a
    // preview buffer, the rotated points are written into it (where the turn
    // would put them) and the model stays unchanged (the redo tail still
    // goes).
    bool RotateSelection(std::vector<CLPoint>* preview, double angle, const CLPoint& centre);
    // Spreads the points between the lamps on two cells of one port evenly
    // along the straight segment between them.
    bool StraightenPointRange(int port, const CPoint& first, const CPoint& second);
    // Why the last move, turn or straightening was refused (Ok when it was
    // not, or when it failed for another reason).
    LampPlacement GetEditRefusal() const { return m_editRefusal; }

    // --- Changing the grid's size ----------------------------------------------

    // Where every lamp goes when the grid becomes width x height cells:
    // scaled to the page, each cell from its normalised position; or kept
    // on its cell, the normalised position following. Refuses (the verdict,
    // nothing changed) when a scaled lamp would land on a cell no layout can
    // hold, or a lamp of the old grid off the new one. A new size empties
    // the undo history, whose steps belong to the old grid. Sets neither the
    // model's size nor the modified flag.
    LampPlacement CheckResizeLamps(int width, int height, bool scale) const;
    LampPlacement ResizeLamps(int width, int height, bool scale);

    // --- Floating buffer -----------------------------------------------------

    // Replaces the floating buffer: the points, of which the first count are
    // to be placed, as one group.
    void SetFloatingPoints(std::vector<CLPoint> points, int count);
    void ClearFloatingPoints();
    const CLPoint* GetFloatingPoints() const { return m_floatingPoints.data(); }
    int GetFloatingCount() const { return m_floatingCount; }
    WORD GetFloatingPortCount() const { return m_floatingPortCount; }
    const std::vector<WORD>& GetFloatingGroupSizes() const { return m_floatingGroupSizes; }

    // --- Plain state, read and written by the editor -----------------------

    int m_strokeStart = -1; // index in the stroke's port where a drag stroke began
    std::vector<WORD> m_selectedPorts; // ports holding selected points, in order of selection
    std::vector<std::vector<bool>> m_selectionBits; // one per selected port: bit i = point i selected
    std::vector<BYTE> m_blockSelected; // per port: wholly selected and fills its rectangle
    BYTE m_templateKind = 0; // 0 plain layout, 1 project template, 2 and 3 from template files
    int m_activePort = -1; // port of the last successful hit test
    int m_width = 256; // grid width in cells
    int m_height = 128; // grid height in cells

    // Undo history: owned commands, oldest first; the cursor counts the
    // applied ones; one size per step; current step counts applied steps.
    std::vector<ICLCommand*> m_commands;
    int m_commandCursor = 0;
    std::vector<int> m_stepSizes;
    int m_currentStep = 0;

    // --- The modified mark ---------------------------------------------------

    // Whether the layout differs from its file: it was changed outside the
    // history since it was last saved or opened, a stroke's lamps are not
    // recorded yet, or the history stands at another step than the one it
    // stood at then (an Undo or Redo away from it, or an edit after an Undo
    // that dropped it for good).
    bool IsModified() const;
    // true: a change the history does not hold (a colour, a lamp format, new
    // ports); the mark stays until the next save. false: the layout is its
    // file's now (saved, opened, or a new one not worth a question); the
    // history's current step is the one Undo and Redo come back to.
    void SetModified(bool modified);
    // Whether the layout holds a change the history does not (SetModified
    // true), and that state given back by an edit that took its own change
    // back exactly (ports it appended at the end).
    bool HasChangeOutsideHistory() const { return m_changedOutsideHistory; }
    void RestoreOutsideChange(bool before) { m_changedOutsideHistory = before; }

private:
    // Checks the new port count against the limit.
    static bool FitsPortLimit(long long ports) { return ports >= 0 && ports <= kMaxLayoutPorts; }
    // Ports of controllers first..first+count-1; -1 when the list lacks them.
    static long long SumControllers(const CControllerList& controllers, int first, int count);
    // Common end of InsertPorts and RemovePorts; historyKept for ports
    // appended with the history kept.
    void PortsRestructured(bool historyKept);
    // Sets the spare buffers' limit from the lamps in the layout.
    void FitSparesToLayout();

    std::vector<LayoutPort> m_ports;
    int m_pointsPerPort = 256; // capacity the ports were last set up with, before the cap
    std::vector<int> m_usedPorts; // ports in order of first use, at most 5120

    std::vector<CLPoint> m_floatingPoints;
    int m_floatingCount = 0;
    WORD m_floatingPortCount = 0;
    std::vector<WORD> m_floatingGroupSizes;

    // Which layout the history's current step is: each step gets a number
    // of its own when it is recorded, never given again; m_baseState names
    // the layout before the oldest step held. The saved layout's number is
    // kept, and the mark compares the two.
    std::uint64_t CurrentState() const;
    std::vector<std::uint64_t> m_stepStates; // one per step, with m_stepSizes
    std::uint64_t m_baseState = 0;
    std::uint64_t m_savedState = 0;
    std::uint64_t m_nextState = 1;
    bool m_changedOutsideHistory = false;

    CSpareBuffers m_spares;
    LampPlacement m_editRefusal = LampPlacement::Ok;
    int m_joinFrom = -1; // first step of an open joined step; -1 none
    bool m_joinBroken = false;

    // Memory kept by each step (with m_stepSizes) and by all of them.
    std::vector<size_t> m_stepBytes;
    size_t m_historyBytes = 0;
    std::function<void()> m_onTrimmed;
    bool m_trimmedTold = false;

    // The edit scopes: how many are open, the step the outermost began at,
    // and the steps it set aside (commands, sizes, numbers and memory of
    // the steps that could be redone then), with room had for them.
    struct AsideSteps {
        std::vector<ICLCommand*> commands;
        std::vector<int> sizes;
        std::vector<std::uint64_t> states;
        std::vector<size_t> bytes;
        bool held = false; // the steps are set aside
        bool room = false; // room for them was had when the scope began
    };
    // Moves the steps from the current one on aside (room had before).
    void SetStepsAside();
    // Puts the set-aside steps back after the current one, which must be
    // the last step held and the one the scope began at.
    void PutStepsBack();
    // Releases and deletes the set-aside steps.
    void ForgetStepsAside();
    // Drops the oldest `steps` steps (and their commands) for room.
    void DropOldestSteps(int steps);
    int m_scopeDepth = 0;
    int m_scopeFrom = -1;
    AsideSteps m_aside;
    int m_reserveNext = -1; // next port ReserveForEditsStep sets room aside for; -1 none
};

// Joins the steps recorded during its life into one undo step
// (CLayoutData::BeginJoinedStep and EndJoinedStep).
class CJoinedStep {
public:
    explicit CJoinedStep(CLayoutData& model)
        : m_model(model)
    {
        m_model.BeginJoinedStep();
    }
    ~CJoinedStep() { m_model.EndJoinedStep(); }
    void TakeBack() { m_model.TakeBackJoinedStep(); }
    CJoinedStep(const CJoinedStep&) = delete;
    CJoinedStep& operator=(const CJoinedStep&) = delete;

private:
    CLayoutData& m_model;
};

// An edit scope for its life (CLayoutData::BeginEditScope and EndEditScope);
// nothing without a model.
class CEditScope {
public:
    explicit CEditScope(CLayoutData* model)
        : m_model(model)
    {
        if (m_model != nullptr)
            m_model->BeginEditScope();
    }
    ~CEditScope()
    {
        if (m_model != nullptr)
            m_model->EndEditScope();
    }
    CEditScope(const CEditScope&) = delete;
    CEditScope& operator=(const CEditScope&) = delete;

private:
    CLayoutData* m_model;
};
