// The work one frame may take, counted in units of about one pixel or cell
// touched. Everything that grows with the frame's content pays: looking at
// each placed object, joining a shape's outlines the first time, each edge
// transformed and handed to the scan converter, each cell summed and pixel
// painted. A piece of work asks for its share before it starts and is done
// whole or not at all; once a share is refused the budget is spent and the
// rest of the frame is left out. So a frame that cannot be drawn in time
// shows what was drawn before, and the same frame always comes out the same.
#pragma once

#include <cstdint>

namespace flossar {

// The work of one frame: the largest target painted over with a bitmap
// three times, or solid some fifteen times; well under a second. A frame
// beyond it shows what was drawn within it, so the preview and an export
// keep moving.
constexpr uint64_t kFrameWork = 1ull << 29;

class WorkBudget {
public:
    explicit WorkBudget(uint64_t units)
        : m_left(units)
    {
    }

    // Takes units (a count worked out in floating point, so that no sum can
    // overflow); false, and the budget spent, when fewer are left.
    bool Spend(double units)
    {
        if (m_spent || !(units <= static_cast<double>(m_left))) {
            m_spent = true;
            m_left = 0;
            return false;
        }
        m_left -= static_cast<uint64_t>(units);
        return true;
    }
    bool Spent() const { return m_spent; }

private:
    uint64_t m_left;
    bool m_spent = false;
};

} // namespace flossar
