// Shared steps of reading layout ports into controller records (see
// LayoutPortLamps.h).
#include "LayoutPortLamps.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "ByteBufferFile.h"
#include "LayoutArchive.h"
#include "LayoutReadLimits.h"

// Any one controller over kMaxControllerPorts refuses the whole list; an empty list fits.
bool ControllerPortsFit(const std::vector<WORD>& controllers)
{
    for (WORD ports : controllers)
        if (ports > kMaxControllerPorts)
            return false;
    return true;
}

bool TooManyPortLamps(std::size_t lamps, bool doubleSided)
{
    // The limit is halved with integer division, so an odd limit rounds down: with a limit of 7, a
    // double-sided port may hold 3 lamps.
    return lamps > static_cast<std::size_t>(doubleSided ? kMaxScreenPortLamps / 2 : kMaxScreenPortLamps);
}

bool KeptLampsAcceptable(const std::vector<LayoutFilePort>& ports, int width, int height)
{
    KeptLampCheck kept;
    for (const LayoutFilePort& port : ports)
        for (const CLPoint& lamp : port.lamps)
            kept.Add(lamp, width, height);
    // Only an Ok verdict passes; any other result refuses the ports.
    return JudgeKeptLamps(kept, nullptr) == LayoutReadResult::Ok;
}

std::vector<CLPoint> LampsWithMirrors(const std::vector<CLPoint>& lamps, bool doubleSided, int width)
{
    if (!doubleSided)
        return lamps;
    // The result interleaves each lamp with its mirror, so it holds twice as many points.
    std::vector<CLPoint> pairs;
    pairs.reserve(lamps.size() * 2);
    for (const CLPoint& lamp : lamps) {
        pairs.push_back(lamp);
        CLPoint mirror(lamp);
        // Far outside the grid the mirror stays outside, without overflow.
        const long long x = static_cast<long long>(width) - lamp.x - 1;
        mirror.x = x < INT_MIN || x > INT_MAX ? -1 : static_cast<LONG>(x);
        pairs.push_back(mirror);
    }
    return pairs;
}

std::vector<CLPoint> LampPositionsOnly(const std::vector<CLPoint>& lamps)
{
    std::vector<CLPoint> positions;
    positions.reserve(lamps.size());
    for (const CLPoint& lamp : lamps)
        positions.emplace_back(lamp.x, lamp.y);
    return positions;
}

void StorePortLamps(ControllerLayout& record, int port, const std::vector<CLPoint>& lamps, const CString& format)
{
    // The list is cleared first, so storing a port again replaces its lamps rather than adding to
    // them.
    auto& list = record.m_lampLists[static_cast<std::size_t>(port)];
    list.clear();
    list.reserve(lamps.size());
    for (const CLPoint& lamp : lamps)
        list.emplace_back(static_cast<int>(lamp.x), static_cast<int>(lamp.y));
    const int count = static_cast<int>(lamps.size());
    record.m_lampCounts[static_cast<std::size_t>(port)] = count;
    record.m_lampFormats[static_cast<std::size_t>(port)] = format;
    // m_largestLampCount only grows, so it stays the largest count of any port stored so far.
    record.m_largestLampCount = std::max(record.m_largestLampCount, count);
}

bool ReadLayoutArchiveContents(std::vector<BYTE> bytes, LayoutArchiveContents& contents)
{
    {
        CByteBufferFile file(std::move(bytes));
        CArchive archive(&file, CArchive::load);
        if (ParseLayoutArchive(archive, contents) != LayoutReadResult::Ok)
            return false;
    }
    std::size_t ports = 0;
    for (WORD n : contents.controllers)
        ports += n;
    // Controllers {8, 4} need exactly 12 port records; 11 or 13 refuse the file.
    return ports == contents.ports.size();
}
