// DMX output exports and the parameter block (see DmxOutput.h).
#include "DmxOutput.h"

#include "CommandProtocol.h"
#include "Corvane.h"
#include "CorvaneLibrary.h"
#include "LivePlay.h"
#include "PortableMath.h"
#include "RowLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Passed to BuildRowLayout with the "BGR" order when LEDDMXInitDataSend builds the DMX screen from
// a source screen.
constexpr int kDmxChannelsPerRow = 512;
// FillDmxParameterBlock turns this into a divider of int(75.0 / 0.25) = 300 at bytes 1..2 and half
// of it, 150, at bytes 3..4.
constexpr double kDmxClockMHz = 0.25;
// The frame holds this many zero bytes beyond frameSize. LEDDMXDataSend copies at most frameSize
// values, so these bytes stay zero.
constexpr std::size_t kFramePad = 10;

// Process-wide DMX session. LEDDMXInitDataSend fills it and EndDmx empties it. lastMode and
// lastCount hold the mode and count of the parameter block last sent, so that LEDDMXDataSend
// resends the block only when either changes.
struct DmxState {
    std::unique_ptr<CLEDScreen> screen;
    std::vector<BYTE> frame;
    int rowSize = 0;
    int frameSize = 0;
    int bytesPerPixel = 0;
    int lastMode = -1;
    int lastCount = 0;
};

DmxState& State()
{
    static DmxState state;
    return state;
}

// Little-endian, low byte first: 300 is stored as 0x2C, 0x01.
void PutU16(std::uint8_t* p, unsigned v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

// Resetting lastMode to -1 forces the next session's first LEDDMXDataSend to send the parameter
// block again.
void EndDmx()
{
    DmxState& dmx = State();
    dmx.screen.reset();
    dmx.frame.clear();
    dmx.frame.shrink_to_fit();
    dmx.rowSize = 0;
    dmx.frameSize = 0;
    dmx.lastCount = 0;
    dmx.lastMode = -1;
}

// Fills and sends the block for the DMX screen's ports first..last: 0 or -1.
int BuildDmxParameterBlock(CLEDScreen& screen, int first, int count, int mode, double clockMHz, double gamma, int last)
{
    std::uint8_t block[kDmxParameterBlockSize];
    // The block is filled before the controller checks, so a check that fails has sent nothing.
    FillDmxParameterBlock(block, count, mode, clockMHz, gamma);
    if (screen.m_controllers.empty())
        return -1;
    int base = 1;
    // In group mode the port numbers are used as given, and only the upper bound is checked
    // against the last controller entry.
    if (screen.m_groupMode != 0) {
        if (last > screen.m_controllers.back().lastPort + 1)
            return -1;
    } else {
        if (last > first + screen.m_controllers.front().lastPort)
            return -1;
        // Otherwise ports are renumbered from m_firstPort. With m_firstPort 5, ports 5..8 become
        // 1..4 with base 5, and SendDmxParameters adds the base back into each field.
        base = screen.m_firstPort;
        first = first - screen.m_firstPort + 1;
        last = last - screen.m_firstPort + 1;
    }
    // Both of SendDmxParameters' nonzero results, kEmptyControllerRange and 1, become -1.
    return SendDmxParameters(screen.m_sender, block, screen.m_controllers, first, last, base) == 0 ? 0 : -1;
}

} // namespace

// Null before LEDDMXInitDataSend and after EndDmx. The state keeps ownership of the screen.
CLEDScreen* DmxScreen()
{
    return State().screen.get();
}

void BuildGrayTable(int bits, double gamma, std::uint16_t table[256])
{
    // m = 2^bits - 1, for example 255 for 8 bits. Entry 0 is always 0, and every level is rounded
    // and clamped to m. With gamma 2.2, entry 128 becomes floor(0.502^2.2 x 255 + 0.5) = 56. With
    // gamma 1.0, each entry equals its index.
    const double m = std::ldexp(1.0, bits) - 1.0;
    table[0] = 0;
    for (int i = 1; i < 256; ++i) {
        const double level = std::floor(PortablePow(i / 255.0, gamma) * m + 0.5);
        table[i] = std::uint16_t(std::min(m, level));
    }
}

void FillDmxParameterBlock(
    std::uint8_t block[kDmxParameterBlockSize], int channelCount, int mode, double clockMHz, double gamma)
{
    // Bytes this function never writes, such as 14..511, stay zero.
    std::memset(block, 0, kDmxParameterBlockSize);
    block[0] = 4;
    const int divider = int(75.0 / clockMHz);
    PutU16(block + 1, unsigned(divider));
    PutU16(block + 3, unsigned(divider / 2));
    PutU16(block + 5, unsigned(channelCount));
    std::memset(block + 7, 0xFF, 4);
    PutU16(block + 11, unsigned(mode));
    const int greyBits = 8; // log2 of 256 levels
    block[13] = std::uint8_t(greyBits);
    std::uint16_t table[256];
    BuildGrayTable(greyBits, gamma, table);
    for (int i = 0; i < 256; ++i)
        PutU16(block + 512 + 2 * i, table[i]);
}

int SendDmxParameters(LocalSender* sender, const std::uint8_t block[kDmxParameterBlockSize],
    const std::vector<ControllerEntry>& controllers, int first, int last, int base)
{
    // An empty controller list or an inverted range returns kEmptyControllerRange. If no entry
    // overlaps the range, or there is no sender, the result is 1.
    if (controllers.empty() || last < first)
        return kEmptyControllerRange;
    std::vector<ControllerEntry> copies;
    int largest = 0;
    for (const ControllerEntry& entry : controllers) {
        // The entry serves port numbers firstPort + 1 .. lastPort + 1.
        if (entry.lastPort + 1 < first || entry.firstPort + 1 > last)
            continue;
        ControllerEntry copy = entry;
        // Each copy is clipped to the asked range. An entry on ports 0..7 asked for ports 3..6
        // becomes 2..5.
        copy.firstPort = std::max(entry.firstPort, first - 1);
        copy.lastPort = std::min(entry.lastPort, last - 1);
        largest = std::max(largest, copy.PortCount());
        copies.push_back(std::move(copy));
    }
    if (copies.empty() || !sender)
        return 1;
    const int onlineOnly = Library().onlineOnly;
    const std::uint8_t code = std::uint8_t(Library().dmxParameterCode);
    // Commands go out by port offset first and entry second, so the controllers' ports interleave.
    // SendCommand's result is not looked at.
    for (int k = 0; k < largest; ++k) {
        for (const ControllerEntry& copy : copies) {
            if (!copy.HasPortAt(k))
                continue;
            const int field = base + copy.firstPort + k - 1;
            // The online list holds port numbers: the port of this field is field + 1.
            if (onlineOnly != 0
                && std::find(copy.online.begin(), copy.online.end(), std::uint16_t(field + 1)) == copy.online.end())
                continue;
            SendCommand(0, *sender, copy.ipText, code, std::uint16_t(field), block, kDmxParameterBlockSize, 0);
        }
    }
    return 0;
}

CORVANE_API int __stdcall LEDDMXInitDataSend(int screen)
{
    return GuardedExport(L"LEDDMXInitDataSend", -1, [&] {
        CLEDScreen* source = Library().screens.Screen(screen);
        if (!source)
            return -1;
        // The old session ends first, so a failed layout build leaves no session, and
        // LEDDMXDataSend then returns -1.
        EndDmx();
        auto rows = std::make_unique<CLEDScreen>();
        if (!BuildRowLayout(*source, kDmxChannelsPerRow, L"BGR", *rows))
            return -1;
        DmxState& dmx = State();
        dmx.bytesPerPixel = rows->m_displayBits / 8;
        dmx.rowSize = dmx.bytesPerPixel * rows->m_width;
        // With 32 display bits, a width of 128 and a height of 4, rowSize is 512 and frameSize is
        // 2048.
        dmx.frameSize = dmx.rowSize * rows->m_height;
        dmx.frame.assign(std::size_t(dmx.frameSize) + kFramePad, 0);
        dmx.screen = std::move(rows);
        return 0;
    });
}

CORVANE_API int __stdcall LEDDMXDataSend(int mode, const unsigned char* values, int count)
{
    return GuardedExport(L"LEDDMXDataSend", -1, [&] {
        DmxState& dmx = State();
        if (!dmx.screen || count < 0 || (count > 0 && !values))
            return -1;
        CLEDScreen& screen = *dmx.screen;
        // The mode maps to 2 in the block for mode 1 and to 0 for any other mode. The gamma is
        // 1.0, so the grey table is linear.
        if (mode != dmx.lastMode || count != dmx.lastCount) {
            const int last = screen.m_portCount + screen.m_firstPort - 1;
            if (BuildDmxParameterBlock(screen, screen.m_firstPort, count, mode == 1 ? 2 : 0, kDmxClockMHz, 1.0, last)
                != 0)
                return -1;
            dmx.lastMode = mode;
            dmx.lastCount = count;
        }
        // Cleared on every call, so bytes past the given values are zero.
        std::fill(dmx.frame.begin(), dmx.frame.end(), BYTE(0));
        // Values beyond the frame are dropped.
        if (dmx.bytesPerPixel == 4) {
            const int pixels = dmx.frameSize / 4;
            // Each three values fill the first three bytes of a 4-byte pixel, and the fourth byte
            // stays zero. Value 4 goes to pixel 1, byte 1, which is frame index 5.
            for (int i = 0; i < count && i / 3 < pixels; ++i)
                dmx.frame[std::size_t(i / 3 * 4 + i % 3)] = values[i];
        } else {
            std::memcpy(dmx.frame.data(), values, std::size_t(std::min(count, dmx.frameSize)));
        }
        SendFrames(screen, 1, 0, dmx.frame.data());
        return 0;
    });
}

// After this call, LEDDMXDataSend returns -1 until LEDDMXInitDataSend runs again.
CORVANE_API void __stdcall LEDDMXEndDataSend()
{
    GuardedExport(L"LEDDMXEndDataSend", 0, [] {
        EndDmx();
        return 0;
    });
}
