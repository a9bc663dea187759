// CLowDelayCount: numbers the pictures of a clip whose decoder gives each
// picture as it decodes its packet (H.263, FLV's Sorenson H.263, the
// MS-MPEG-4 versions, WMV 7 and 8) from the packets' picture headers, read as
// FFmpeg's decoder reads them by a model of the codec's headers
// (ClipH263.h, ClipMsmpeg4.h): a packet whose header the decoder takes gives
// one picture, one it refuses or skips none, and one the model cannot tell
// leaves a doubt (the count ends there; the scan decodes on).
//
// A key is an intra picture from which a fresh decoder gives the pictures
// the decode from the clip's start gives: a run of the model started fresh
// at the key's packet follows the packets after it until its state is the
// decode's (a key at once for most), and the key is dropped where the run
// takes a packet otherwise (FLV: a picture that wants a reference the
// fresh decoder has not).
//
// A model (`Headers`) is a copyable value: `Take(data, size)` takes the
// next packet and says what the decoder does with it, `operator==` tells
// whether two states decode what follows alike, and a copy made before the
// first packet is the fresh decoder's state.
#pragma once

#include "ClipIndex.h"
#include "ClipPictureCount.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

enum class ELowDelayFate {
    Picture, // decoded and given at once
    None, // refused or skipped: no picture
    Doubt, // not told from the header
};

// What the decoder makes of one packet, read from its picture header.
struct SLowDelayPacket {
    ELowDelayFate fate = ELowDelayFate::Doubt;
    bool intra = false; // a picture coded on its own
};

template <class Headers> class CLowDelayCount final : public IPictureCount {
public:
    explicit CLowDelayCount(Headers headers)
        : m_headers(headers)
        , m_fresh(std::move(headers))
    {
    }

    void StartAt(int64_t picture) override
    {
        m_next = picture;
        m_headers.Resume();
        m_runs.clear();
    }

    bool Add(const SPacketMark& mark, const uint8_t* data, size_t size, bool discarded,
        std::vector<SKeyPicture>& keys) override
    {
        // Without a stamp a key could not be sought; an empty packet is no
        // picture the decoder is given.
        if (discarded || EarliestStamp(mark) == SPacketMark::kNoStamp || data == nullptr || size == 0)
            return false;
        Headers headers = m_headers;
        const SLowDelayPacket taken = headers.Take(data, size);
        if (taken.fate == ELowDelayFate::Doubt)
            return false;
        m_headers = std::move(headers);
        FollowRuns(data, size, taken.fate);
        if (taken.fate == ELowDelayFate::Picture && taken.intra) {
            SRun run { SKeyPicture { mark, m_next, true }, m_fresh, 0, false };
            if (run.headers.Take(data, size).fate == ELowDelayFate::Picture) {
                run.settled = run.headers == m_headers;
                m_runs.push_back(std::move(run));
            }
        }
        if (taken.fate == ELowDelayFate::Picture)
            ++m_next;
        Release(keys);
        return true;
    }

    void Finish(std::vector<SKeyPicture>& keys) override
    {
        // A run whose state has not become the decode's may decode its
        // pictures otherwise (what a header before the key left): no key.
        std::erase_if(m_runs, [](const SRun& run) { return !run.settled; });
        Release(keys);
    }

    int64_t Settled() const override { return m_next; }
    bool Whole() const override { return true; }

private:
    // A fresh decoder's run from a key, followed until its state is the
    // decode's.
    struct SRun {
        SKeyPicture key;
        Headers headers;
        int packets = 0;
        bool settled = false;
    };
    // Packets a run is followed for, and runs followed at once, before the
    // key is given up.
    static constexpr int kMostRunPackets = 16;
    static constexpr size_t kMostRuns = 4;

    void FollowRuns(const uint8_t* data, size_t size, ELowDelayFate fate)
    {
        for (auto run = m_runs.begin(); run != m_runs.end();) {
            if (!run->settled) {
                const ELowDelayFate runs = run->headers.Take(data, size).fate;
                run->settled = runs == fate && run->headers == m_headers;
                if (runs != fate || (!run->settled && ++run->packets > kMostRunPackets)) {
                    run = m_runs.erase(run);
                    continue;
                }
            }
            ++run;
        }
        while (m_runs.size() > kMostRuns)
            m_runs.erase(m_runs.begin());
    }

    // Hands on the keys of the first runs that are settled.
    void Release(std::vector<SKeyPicture>& keys)
    {
        size_t released = 0;
        for (; released < m_runs.size() && m_runs[released].settled; ++released)
            keys.push_back(m_runs[released].key);
        m_runs.erase(m_runs.begin(), m_runs.begin() + std::ptrdiff_t(released));
    }

    Headers m_headers; // the decode's from the clip's start
    const Headers m_fresh; // a fresh decoder's
    int64_t m_next = 0;
    std::vector<SRun> m_runs; // in file order
};
