// CMadeUpPictures: tells the pictures an H.264 decoder started at a key
// makes up from those of the clip. Started at a key that is no IDR picture
// and showing every picture (a player's run from a key, a scan resumed at
// one), FFmpeg's H.264 decoder lacks the references before the key; for a
// gap in their frame numbers it makes up pictures and shows them, each with
// the stamp of a picture it showed shortly before. The decode from the
// clip's start has every reference and shows none. The packets of a run are
// stamped with their number in it, so a stamp shown again is a made-up
// picture.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>

class CMadeUpPictures {
public:
    // A new run: watched only where the decoder may make pictures up.
    void Begin(bool watched)
    {
        m_watched = watched;
        m_shown.clear();
    }
    // Whether the picture of this stamp, the next the decoder shows, is one
    // it made up; the stamp is kept if not.
    bool MadeUp(int64_t stamp)
    {
        if (!m_watched)
            return false;
        if (std::find(m_shown.begin(), m_shown.end(), stamp) != m_shown.end())
            return true;
        m_shown.push_back(stamp);
        if (m_shown.size() > kKept)
            m_shown.pop_front();
        return false;
    }

private:
    // A made-up picture takes the stamp of a reference shown shortly
    // before: no decoder holds more references than this.
    static constexpr size_t kKept = 32;
    bool m_watched = false;
    std::deque<int64_t> m_shown;
};
