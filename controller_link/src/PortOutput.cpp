// Byte maps of port outputs and the per-frame mapping (see PortOutput.h).
#include "PortOutput.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

namespace {

// Offsets into a frame must stay clear of the channel flags, with room for
// the four zero bytes after the last pixel.
bool GridFits(int width, int height, int bytesPerPixel, std::uint32_t& black)
{
    if (width < 1 || height < 1)
        return false;
    const unsigned long long bytes = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height)
        * static_cast<unsigned long long>(bytesPerPixel);
    if (bytes + 4 > kChannelWhite2)
        return false;
    black = static_cast<std::uint32_t>(bytes);
    return true;
}

// Frame offsets of the lamps; lamps outside the grid read the black position.
template <class Lamp>
void LampOffsets(const Lamp* lamps, int count, int width, int height, int bytesPerPixel, std::uint32_t black,
    std::vector<std::uint32_t>& offsets)
{
    offsets.assign(static_cast<size_t>(count), black);
    for (int i = 0; i < count; ++i) {
        const long x = lamps[i].x;
        const long y = lamps[i].y;
        if (x >= 0 && x < width && y >= 0 && y < height)
            offsets[static_cast<size_t>(i)]
                = static_cast<std::uint32_t>((x + static_cast<long long>(width) * y) * bytesPerPixel);
    }
}

// The map entry of one code for the unit starting at lamp `first`. Lamps
// past the last one (an incomplete unit, a pixel number beyond the port)
// and pixel 0 read the black position.
std::uint32_t MapEntry(
    std::uint32_t code, long long first, const std::vector<std::uint32_t>& offsets, std::uint32_t black, int stride)
{
    auto offsetOf = [&](long long lamp) {
        return lamp >= 0 && lamp < static_cast<long long>(offsets.size()) ? offsets[static_cast<size_t>(lamp)] : black;
    };
    if ((code & kChannelFlagMask) != 0) {
        const std::uint32_t pixel = code & kChannelPixelMask;
        const std::uint32_t flag = code & kChannelFlagMask;
        return (pixel == 0 ? black : offsetOf(first + pixel - 1)) | flag;
    }
    const long long lamp = first + code / static_cast<std::uint32_t>(stride);
    return offsetOf(lamp) + code % static_cast<std::uint32_t>(stride);
}

int StrideOf(int bitsPerPixel)
{
    return bitsPerPixel == 24 ? 3 : bitsPerPixel == 32 ? 4 : 0;
}

// Units of three bytes whose offsets from the unit's first pixel are
// known when compiled: the loop then costs what a plain copy loop does.
template <int A, int B, int C> void CopyTriples(BYTE* o, const BYTE* p, std::ptrdiff_t step, std::uint32_t units)
{
    for (std::uint32_t u = 0; u < units; ++u, o += 3, p += step) {
        o[0] = p[A];
        o[1] = p[B];
        o[2] = p[C];
    }
}

// True when lamps `step` bytes apart from `base` on read 4-byte pixels
// that lie before the black position.
bool PixelsSideBySide(std::uint32_t base, std::ptrdiff_t step, std::uint32_t units, std::uint32_t black)
{
    const long long first = base;
    const long long span = 4LL * units;
    if (step == 4)
        return first + span <= black;
    if (step == -4)
        return first + 4 <= black && first + 4 >= span;
    return false;
}

// The three bytes of a lamp in the common channel orders of a 4-byte
// pixel take a loop of their own, or a byte shuffle for pixels side by
// side; any other unit reads through offsets. Maps `units` units from unit
// `first` of the run.
void MapTriples(BYTE* o, const BYTE* frame, const PortOutput::MapRun& run, std::uint32_t first, std::uint32_t units)
{
    const std::uint32_t a = run.offsets[0];
    const std::uint32_t b = run.offsets[1];
    const std::uint32_t c = run.offsets[2];
    // Pointers move by the signed step (a row backwards steps down):
    // adding the unsigned one only wraps where pointers are 32 bits.
    const std::ptrdiff_t step = static_cast<std::int32_t>(run.step);
    const BYTE* p = frame + run.base + step * std::ptrdiff_t(first);
    if (run.shuffle.step != 0) {
        const std::uint32_t done = MapLampTriplesWide(o, p, run.shuffle, units);
        o += 3 * std::size_t(done);
        p += step * std::ptrdiff_t(done);
        units -= done;
    }
    const std::uint32_t order = a * 100 + b * 10 + c;
    switch (order) {
    case 210:
        CopyTriples<2, 1, 0>(o, p, step, units);
        break;
    case 12:
        CopyTriples<0, 1, 2>(o, p, step, units);
        break;
    case 120:
        CopyTriples<1, 2, 0>(o, p, step, units);
        break;
    case 201:
        CopyTriples<2, 0, 1>(o, p, step, units);
        break;
    case 21:
        CopyTriples<0, 2, 1>(o, p, step, units);
        break;
    case 102:
        CopyTriples<1, 0, 2>(o, p, step, units);
        break;
    default:
        for (std::uint32_t u = 0; u < units; ++u, o += 3, p += step) {
            o[0] = p[a];
            o[1] = p[b];
            o[2] = p[c];
        }
        break;
    }
}

} // namespace

bool PortOutput::AllocateMap(long long length)
{
    if (length > kMaxPortOutputLength)
        return false;
    m_mapLength = static_cast<int>(length);
    m_outputLength = static_cast<std::uint16_t>(length);
    m_map.assign(static_cast<size_t>(length) + kPortOutputSlack, 0);
    m_output.assign(static_cast<size_t>(length) + kPortOutputSlack, 0);
    return true;
}

bool PortOutput::ParseChannelOrderArchive(const CString& format, int bitsPerPixel)
{
    const int stride = StrideOf(bitsPerPixel);
    if (stride == 0)
        return false;
    ChannelOrder order;
    ParseChannelCodes(format, stride, order);
    m_codes = std::move(order.codes);
    m_channelCount = order.channelCount;
    m_pixelsPerLamp = order.pixelsPerLamp;
    return true;
}

bool PortOutput::BuildPortOutputMap(const CLPoint* lamps, int count, const std::vector<ChannelOrder>& formats,
    int formatIndex, int dataOffset, int width, int height)
{
    if (lamps == nullptr || count <= 0)
        return false;
    std::uint32_t black = 0;
    if (!GridFits(width, height, 4, black) || dataOffset < 0)
        return false;
    auto formatOf = [&](int lamp) -> const ChannelOrder* {
        const int override = lamps[lamp].m_lampFormat;
        const int index = override != 0 ? override - 1 : formatIndex;
        return index >= 0 && index < static_cast<int>(formats.size()) ? &formats[static_cast<size_t>(index)] : nullptr;
    };

    // Walk the units once for the length, refusing a format the layout
    // does not list.
    long long length = dataOffset;
    for (int o = 0; o < count;) {
        const ChannelOrder* format = formatOf(o);
        if (format == nullptr)
            return false;
        length += static_cast<long long>(format->codes.size());
        if (length > kMaxPortOutputLength)
            return false;
        o += format->pixelsPerLamp;
    }

    std::vector<std::uint32_t> offsets;
    LampOffsets(lamps, count, width, height, 4, black, offsets);
    m_lamps.assign(lamps, lamps + count);
    m_lampCount = count;
    m_dataOffset = dataOffset;
    m_blackPosition = black;
    if (!AllocateMap(length))
        return false;

    size_t at = static_cast<size_t>(dataOffset);
    for (int o = 0; o < count;) {
        const ChannelOrder& format = *formatOf(o);
        const bool masked = lamps[o].m_masked != 0;
        for (std::uint32_t code : format.codes)
            m_map[at++] = masked ? black : MapEntry(code, o, offsets, black, 4);
        o += format.pixelsPerLamp;
    }
    BuildRuns();
    if (formatIndex >= 0 && formatIndex < static_cast<int>(formats.size())) {
        m_channelCount = formats[static_cast<size_t>(formatIndex)].channelCount;
        m_pixelsPerLamp = formats[static_cast<size_t>(formatIndex)].pixelsPerLamp;
    }
    return true;
}

ArchiveMapResult PortOutput::BuildPortOutputMapArchive(
    const CPoint* positions, int count, int bitsPerPixel, int width, int height)
{
    if (positions == nullptr)
        return ArchiveMapResult::NoPositions;
    if (count <= 0)
        return ArchiveMapResult::NoLamps;
    const int stride = StrideOf(bitsPerPixel);
    if (stride == 0)
        return ArchiveMapResult::BadBitsPerPixel;
    std::uint32_t black = 0;
    if (!GridFits(width, height, stride, black) || m_dataOffset < 0)
        return ArchiveMapResult::TooLong;

    const long long pixels = std::max(m_pixelsPerLamp, 1);
    const long long units = (count + pixels - 1) / pixels;
    const long long length = m_dataOffset + units * static_cast<long long>(m_codes.size());
    if (length > kMaxPortOutputLength)
        return ArchiveMapResult::TooLong;

    std::vector<std::uint32_t> offsets;
    LampOffsets(positions, count, width, height, stride, black, offsets);
    m_lamps.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_lamps[static_cast<size_t>(i)] = CLPoint(positions[i].x, positions[i].y);
    m_lampCount = count;
    m_blackPosition = black;
    if (!AllocateMap(length))
        return ArchiveMapResult::TooLong;

    // The codes of a unit that runs past the last lamp read the black
    // position, as they do for current-format ports.
    size_t at = static_cast<size_t>(m_dataOffset);
    for (long long g = 0; g < units; ++g)
        for (std::uint32_t code : m_codes)
            m_map[at++] = MapEntry(code, g * pixels, offsets, black, stride);
    BuildRuns();
    return ArchiveMapResult::Ok;
}

void PortOutput::SetPortTables(const BYTE* brightness, const BYTE* gammaCurves)
{
    m_brightness.clear();
    m_gammaCurves.clear();
    const int channels = std::min(m_mapLength - m_dataOffset, kPortOutputTableSize);
    for (int i = 0; i < channels; ++i) {
        const auto position = static_cast<std::uint16_t>(m_dataOffset + i);
        if (brightness != nullptr && brightness[i] != 100)
            m_brightness.emplace_back(position, brightness[i]);
        if (gammaCurves != nullptr && gammaCurves[i] != 0)
            m_gammaCurves.emplace_back(position, static_cast<std::uint16_t>(gammaCurves[i] - 1));
    }
    // The curves apply up to the first one that does not exist.
    m_gammaCurvesUsed = static_cast<std::size_t>(
        std::find_if(m_gammaCurves.begin(), m_gammaCurves.end(), [](const auto& entry) { return entry.second > 3; })
        - m_gammaCurves.begin());
}

void PortOutput::BuildRuns()
{
    m_runs.clear();
    const std::uint32_t* map = m_map.data();
    const int end = m_mapLength;
    // Runs shorter than this many bytes are not worth their bookkeeping.
    constexpr int kShortest = 12;
    constexpr int kLongestPeriod = 8;
    // Bytes of the black position stay out of runs: they are never read.
    const std::uint32_t black = m_blackPosition;
    auto plain = [map, black](int i) { return map[i] < black; };
    int i = m_dataOffset;
    int single = i; // start of the bytes not yet in a run
    auto flushSingles = [&](int to) {
        if (to > single) {
            MapRun run;
            run.start = std::uint32_t(single);
            run.length = std::uint32_t(to - single);
            m_runs.push_back(run);
        }
    };
    while (i < end) {
        int bestLength = 0;
        int bestPeriod = 0;
        for (int period = 1; period <= kLongestPeriod && i + period < end; ++period) {
            bool ok = true;
            for (int k = 0; k < period && ok; ++k)
                ok = plain(i + k);
            if (!ok)
                break; // a longer period would hold the same flagged byte
            const std::uint32_t step = map[i + period] - map[i];
            int j = i + period;
            while (j < end && plain(j) && map[j] - map[j - period] == step)
                ++j;
            if (j - i > bestLength) {
                bestLength = j - i;
                bestPeriod = period;
            }
        }
        if (bestLength < kShortest || bestLength < 2 * bestPeriod) {
            ++i;
            continue;
        }
        flushSingles(i);
        MapRun run;
        run.start = std::uint32_t(i);
        run.length = std::uint32_t(bestLength);
        run.period = std::uint32_t(bestPeriod);
        run.step = map[i + bestPeriod] - map[i];
        run.units = run.length / run.period;
        if (run.period == 3) {
            run.base = std::min({ map[i], map[i + 1], map[i + 2] });
            for (int k = 0; k < 3; ++k)
                run.offsets[k] = map[i + k] - run.base;
            if (PixelsSideBySide(run.base, static_cast<std::int32_t>(run.step), run.units, black)) {
                const std::uint8_t order[3] = { std::uint8_t(std::min(run.offsets[0], 4u)),
                    std::uint8_t(std::min(run.offsets[1], 4u)), std::uint8_t(std::min(run.offsets[2], 4u)) };
                run.shuffle = MakeLampShuffle(static_cast<std::int32_t>(run.step), order);
            }
        }
        m_runs.push_back(run);
        i += bestLength;
        single = i;
    }
    flushSingles(end);
}

void PortOutput::MapBytes(
    BYTE* out, const BYTE* frame, int from, int to, bool white, const BYTE* fifthColour, bool fifth) const
{
    // The black position and what follows it read as the zeros they are.
    const std::uint32_t* map = m_map.data();
    const std::uint32_t black = m_blackPosition;
    for (int i = from; i < to; ++i, ++out) {
        const std::uint32_t entry = map[i];
        if (entry < kChannelWhite2) {
            *out = entry < black ? frame[entry] : 0;
        } else if ((entry & kChannelFifth) != 0) {
            *out = fifth ? fifthColour[entry & kChannelPixelMask] : 0;
        } else {
            const std::uint32_t at = (entry & kChannelPixelMask) + 3;
            *out = white && at < black ? frame[at] : 0;
        }
    }
}

void PortOutput::MapRunPart(BYTE* out, const BYTE* frame, const MapRun& run, std::uint32_t from, std::uint32_t to) const
{
    const std::uint32_t period = run.period;
    const std::uint32_t step = run.step;
    // Every byte of a run is byte k of its first unit moved on by whole
    // steps: a unit cut by the part is mapped byte by byte (a period-3 run
    // keeps its first unit, the others read it from the map once).
    const std::uint32_t* map = m_map.data() + run.start;
    auto unitByte = [&](std::uint32_t u, std::uint32_t k) {
        return frame[(period == 3 ? run.base + run.offsets[k] : map[k]) + u * step];
    };
    // Units of the common periods without a division.
    auto unitsIn = [period](std::uint32_t bytes) {
        return period == 3 ? bytes / 3 : period == 4 ? bytes / 4 : bytes / period;
    };
    std::uint32_t unit = unitsIn(from);
    std::uint32_t k = from - unit * period;
    std::uint32_t at = from;
    BYTE* o = out;
    if (k != 0) {
        for (; k < period && at < to; ++k, ++at)
            *o++ = unitByte(unit, k);
        ++unit;
    }
    const std::uint32_t units = unitsIn(to - at);
    const std::ptrdiff_t delta = static_cast<std::int32_t>(step); // see MapTriples
    if (units == 0) {
    } else if (period == 3) {
        MapTriples(o, frame, run, unit, units);
    } else if (period == 4) {
        const std::ptrdiff_t skip = delta * std::ptrdiff_t(unit);
        const BYTE* a = frame + map[0] + skip;
        const BYTE* b = frame + map[1] + skip;
        const BYTE* c = frame + map[2] + skip;
        const BYTE* d = frame + map[3] + skip;
        BYTE* p = o;
        for (std::uint32_t u = 0; u < units; ++u, p += 4, a += delta, b += delta, c += delta, d += delta) {
            p[0] = *a;
            p[1] = *b;
            p[2] = *c;
            p[3] = *d;
        }
    } else {
        BYTE* p = o;
        for (std::uint32_t u = unit; u < unit + units; ++u, p += period)
            for (std::uint32_t j = 0; j < period; ++j)
                p[j] = frame[map[j] + u * step];
    }
    o += units * period;
    at += units * period;
    unit += units;
    // A unit cut at the part's end.
    for (k = 0; at < to; ++k, ++at)
        *o++ = unitByte(unit, k);
}

const BYTE* PortOutput::ExtractOutput(
    const BYTE* frame, int whiteMode, const BYTE* fifthColour, int fifthEnable, const UserCurveTables& curves)
{
    // The bytes before the data offset were zeroed with the buffer and are
    // never written.
    if (frame == nullptr || m_map.empty())
        return nullptr;
    MapRange(m_output.data() + m_dataOffset, m_dataOffset, m_mapLength - m_dataOffset, frame, whiteMode, fifthColour,
        fifthEnable, curves);
    return m_output.data();
}

void PortOutput::MapRange(BYTE* out, int from, int count, const BYTE* frame, int whiteMode, const BYTE* fifthColour,
    int fifthEnable, const UserCurveTables& curves) const
{
    const int end = from + count;
    const bool white = whiteMode != 0;
    const bool fifth = fifthEnable != 0 && fifthColour != nullptr;
    int at = from;
    if (at < m_dataOffset) {
        const int zeros = std::min(end, m_dataOffset) - at;
        std::memset(out, 0, static_cast<size_t>(zeros));
        at += zeros;
    }
    if (m_runs.empty()) {
        MapBytes(out + (at - from), frame, at, end, white, fifthColour, fifth);
    } else if (at < end) {
        // The runs cover the bytes from the data offset on, one after
        // another: from the one holding the first byte asked for.
        auto run = m_runs.begin();
        if (at > m_dataOffset) {
            run = std::upper_bound(m_runs.begin(), m_runs.end(), std::uint32_t(at),
                [](std::uint32_t position, const MapRun& r) { return position < r.start; });
            if (run != m_runs.begin())
                --run;
        }
        for (; run != m_runs.end() && int(run->start) < end; ++run) {
            const int a = std::max(at, int(run->start));
            const int b = std::min(end, int(run->start + run->length));
            BYTE* o = out + (a - from);
            if (run->period == 0)
                MapBytes(o, frame, a, b, white, fifthColour, fifth);
            else
                MapRunPart(o, frame, *run, std::uint32_t(a) - run->start, std::uint32_t(b) - run->start);
        }
    }
    // The corrections of the bytes asked for, in position order.
    auto inRange = [&](const auto& table, std::size_t size, auto apply) {
        auto first = std::lower_bound(table.begin(), table.begin() + std::ptrdiff_t(size), from,
            [](const auto& entry, int position) { return int(entry.first) < position; });
        for (; first != table.begin() + std::ptrdiff_t(size) && int(first->first) < end; ++first)
            apply(out[first->first - from], first->second);
    };
    inRange(m_gammaCurves, m_gammaCurvesUsed, [&](BYTE& b, std::uint16_t curve) { b = curves[curve][b]; });
    // Above 100 % a channel saturates at 255: wrapping would turn the
    // brightest lamps dark.
    inRange(m_brightness, m_brightness.size(), [](BYTE& b, std::uint16_t percent) {
        b = static_cast<BYTE>(std::min(b * static_cast<unsigned>(percent) / 100u, 255u));
    });
}

void PortOutput::Clear()
{
    m_runs.clear();
    m_map.clear();
    m_map.shrink_to_fit();
    m_output.clear();
    m_output.shrink_to_fit();
    m_lamps.clear();
    m_lamps.shrink_to_fit();
    m_mapLength = 0;
    m_outputLength = 0;
    m_lampCount = 0;
}
