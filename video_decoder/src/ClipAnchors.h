// CAnchorOrder: the order in which FFmpeg's MPEG-2 and MPEG-4 part 2
// decoders give their pictures, as their counts (ClipMpeg2.h, ClipMpeg4.h)
// number them: a B picture is shown at once, an I or P picture (an anchor)
// is held until the next one comes or the clip ends.
#pragma once

#include "ClipIndex.h"

#include <cstdint>
#include <optional>
#include <vector>

// A picture's coding type as MPEG-2 and MPEG-4 part 2 headers give it
// (None: one their counts do not read).
enum class EPictureCoding { None, I, P, B };

class CAnchorOrder {
public:
    // Counts on with `picture` the next one shown, nothing held.
    void Restart(int64_t picture)
    {
        m_pictures = picture;
        m_holding = false;
        m_pending.reset();
    }
    void ShowB() { ++m_pictures; }
    // An anchor comes: the held one is shown, this one held (`key`: the
    // key whose picture it is).
    void Hold(std::optional<SKeyPicture> key, std::vector<SKeyPicture>& keys)
    {
        ShowHeld(keys);
        m_holding = true;
        m_pending = key;
    }
    // The held anchor is shown: the key waiting for it is placed.
    void ShowHeld(std::vector<SKeyPicture>& keys)
    {
        if (!m_holding)
            return;
        ++m_pictures;
        m_holding = false;
        if (m_pending) {
            m_pending->picture = m_pictures - 1;
            keys.push_back(*m_pending);
            m_pending.reset();
        }
    }
    // Pictures shown: 0 to Shown() - 1.
    int64_t Shown() const { return m_pictures; }

private:
    int64_t m_pictures = 0;
    bool m_holding = false;
    std::optional<SKeyPicture> m_pending;
};
