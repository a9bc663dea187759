// Interface of one recorded change of the layout's undo history. A command
// records a change to one port, referring to the port by its slot; the 3D
// reset's stretches record the rows of every lamp and the grid's size.
#pragma once

#include <cstddef>

class ICLCommand {
public:
    virtual ~ICLCommand() = default;
    // Applies the change again.
    virtual void Redo() = 0;
    // Takes the change back.
    virtual void Undo() = 0;
    // Frees what the command owns, or hands its buffers to the layout for
    // later edits; called right before the command is deleted.
    virtual void Release() = 0;
    // The memory the command keeps while the history holds it (the history
    // is bounded by it as well as by its number of steps).
    virtual size_t HeldBytes() const { return kSmallCommandBytes; }

protected:
    // What a command of a few fields costs, with its block's overhead.
    static constexpr size_t kSmallCommandBytes = 64;
};
