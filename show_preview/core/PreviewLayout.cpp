// Reading layout files for the preview (see PreviewLayout.h).
#include "PreviewLayout.h"

#include <algorithm>
#include <new>
#include <utility>

#include "FileScrambler.h"
#include "LayoutArchive.h"
#include "LayoutFile.h"
#include "LayoutFileFormat.h"
#include "LayoutLimits.h"
#include "LayoutPortLamps.h"

namespace preview {

namespace {

// Refuses a grid with a side below 1 or with more cells than kMaxSuiteGridCells, and refuses
// controllers whose ports do not fit. The product is taken in long long so that, for example,
// 70000 x 70000 cannot overflow int before the compare. On success, each controller gets an empty
// record holding its port count.
bool StartRecords(int width, int height, const std::vector<WORD>& controllers, PreviewLayout& build)
{
    // The picture of a frame is as large as the grid: at most as many pixels
    // as the suite's largest grid has cells. Show files recorded before the
    // suite held each side to its largest may hold a longer, narrower grid
    // of no more cells; those still play.
    if (width < 1 || height < 1 || static_cast<long long>(width) * height > kMaxSuiteGridCells)
        return false;
    if (!ControllerPortsFit(controllers))
        return false; // more ports than a record has group places
    build.width = width;
    build.height = height;
    build.records.resize(controllers.size());
    for (std::size_t c = 0; c < controllers.size(); ++c)
        build.records[c].m_ports = controllers[c];
    return true;
}

// The first port with lamps replaces the project format in typeText with its own lamp type; later
// ports leave it. Both builders call this before mapping the port.
void KeepLamps(PreviewLayout& build, ControllerLayout& record, int port, const std::vector<CLPoint>& lamps,
    const CString& format, bool& typeTaken)
{
    if (!typeTaken) {
        build.typeText = format;
        typeTaken = true;
    }
    StorePortLamps(record, port, lamps, format);
}

// Brightness (rest 100) and gamma (rest 0) tables of the preview's size.
std::vector<BYTE> PortTable(const std::vector<BYTE>& stored, BYTE rest)
{
    // A stored table shorter than kPreviewTableEntries is padded with `rest`, and a longer one is
    // cut there. copy_n writes up to that many entries, so kPortOutputTableSize must be at least
    // kPreviewTableEntries.
    std::vector<BYTE> table(kPortOutputTableSize, rest);
    std::copy_n(stored.begin(), std::min<std::size_t>(stored.size(), kPreviewTableEntries), table.begin());
    return table;
}

bool BuildFromCurrent(const LayoutFileContents& file, PreviewLayout& build)
{
    if (!StartRecords(file.width, file.height, file.controllers, build))
        return false;
    build.portCount = file.portCount;
    build.channelsPerPort = file.channelsPerPort;
    build.typeText = file.projectLampFormat;
    bool typeTaken = false;
    const bool doubleSided = file.doubleSided != 0;

    // Lamp types are parsed once; each port's lampFormatIndex picks its entry when the output map
    // is built.
    std::vector<ChannelOrder> types(file.lampTypes.size());
    for (std::size_t i = 0; i < types.size(); ++i)
        ParseChannelOrder(file.lampTypes[i], types[i]);

    // file.ports is one flat list walked in controller order, so it must hold at least as many
    // ports as the records' m_ports add up to.
    std::size_t next = 0;
    for (ControllerLayout& record : build.records) {
        for (int p = 0; p < record.m_ports; ++p) {
            const LayoutFilePort& port = file.ports[next++];
            if (port.lamps.empty())
                continue; // the output number stays missing from the record
            // Too many lamps refuses the whole file rather than cutting the port.
            if (TooManyPortLamps(port.lamps.size(), doubleSided))
                return false;
            // With doubleSided, mirrored lamps are added using the grid width; both the stored
            // lamps and the map take this list.
            const std::vector<CLPoint> lamps = LampsWithMirrors(port.lamps, doubleSided, file.width);
            KeepLamps(build, record, p, lamps, port.lampFormat, typeTaken);

            PortOutput group;
            group.m_lampFormat = port.lampFormat;
            group.m_portIndex = p;
            if (!group.BuildPortOutputMap(lamps.data(), static_cast<int>(lamps.size()), types, port.lampFormatIndex,
                    port.dataOffset, file.width, file.height))
                return false;
            // The drawing takes the colour order of the port's own lamp type.
            if (!group.ParseChannelOrderArchive(port.lampFormat, build.bitsPerPixel))
                return false;
            // The two temporary tables live until the end of this full expression, so their data()
            // pointers stay valid for the call.
            group.SetPortTables(PortTable(port.brightness, 100).data(), PortTable(port.gamma, 0).data());
            // Only ports with lamps get a group, so a group's place in m_outputs can differ from
            // its port; m_portIndex keeps the port.
            record.m_outputs.push_back(std::move(group));
        }
    }
    return true;
}

// Unlike the current format, the channel order is parsed before the map, the map is built from the
// lamps kept in the record, one dataOffset serves every port, and no brightness or gamma tables
// are set.
bool BuildFromArchive(const LayoutArchiveContents& file, PreviewLayout& build)
{
    if (!StartRecords(file.width, file.height, file.controllers, build))
        return false;
    build.portCount = file.portCount;
    build.channelsPerPort = file.channelsPerPort;
    build.typeText = file.projectLampFormat;
    bool typeTaken = false;
    const bool doubleSided = file.doubleSided != 0;

    std::size_t next = 0;
    for (ControllerLayout& record : build.records) {
        for (int p = 0; p < record.m_ports; ++p) {
            const LayoutFilePort& port = file.ports[next++];
            if (port.lamps.empty())
                continue;
            if (TooManyPortLamps(port.lamps.size(), doubleSided))
                return false;
            const std::vector<CLPoint> lamps = LampsWithMirrors(LampPositionsOnly(port.lamps), doubleSided, file.width);
            KeepLamps(build, record, p, lamps, port.lampFormat, typeTaken);

            PortOutput group;
            group.m_lampFormat = port.lampFormat;
            group.m_portIndex = p;
            group.m_dataOffset = file.dataOffset;
            if (!group.ParseChannelOrderArchive(port.lampFormat, build.bitsPerPixel))
                return false;
            // The map takes the record's lamp list for port p, which is read after KeepLamps has
            // run for this port.
            const auto& cells = record.m_lampLists[static_cast<std::size_t>(p)];
            if (group.BuildPortOutputMapArchive(
                    cells.data(), static_cast<int>(cells.size()), build.bitsPerPixel, file.width, file.height)
                != ArchiveMapResult::Ok)
                return false;
            record.m_outputs.push_back(std::move(group));
        }
    }
    return true;
}

bool ReadArchive(std::vector<BYTE> bytes, PreviewLayout& build)
{
    LayoutArchiveContents contents;
    if (!ReadLayoutArchiveContents(std::move(bytes), contents)
        || !KeptLampsAcceptable(contents.ports, contents.width, contents.height))
        return false;
    return BuildFromArchive(contents, build);
}

} // namespace

// The flag is cleared first so that every refusal leaves it false. The result is built in a local
// and moved into `layout` only at the end, and an out-of-memory failure anywhere in parsing or
// building returns false.
bool ReadPreviewLayoutBytes(std::vector<BYTE> bytes, PreviewLayout& layout, bool* wasPlainArchive)
{
    if (wasPlainArchive != nullptr)
        *wasPlainArchive = false;
    if (bytes.empty())
        return false;
    PreviewLayout build;
    try {
        // Bytes with the current format's magic are parsed directly; anything else is unscrambled
        // in place, if it was scrambled, and read as an archive.
        if (HasLayoutMagic(bytes.data(), bytes.size())) {
            LayoutFileContents contents;
            if (ParseLayoutBytes(bytes.data(), bytes.size(), contents) != LayoutReadResult::Ok
                || !KeptLampsAcceptable(contents.ports, contents.width, contents.height))
                return false;
            if (!BuildFromCurrent(contents, build))
                return false;
        } else {
            const bool scrambled = UnscrambleBytes(bytes);
            if (!ReadArchive(std::move(bytes), build))
                return false;
            // Set only after the archive was accepted.
            if (wasPlainArchive != nullptr)
                *wasPlainArchive = !scrambled;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    layout = std::move(build);
    return true;
}

bool ReadPreviewLayout(const CString& path, PreviewLayout& layout)
{
    std::vector<BYTE> bytes;
    try {
        // An empty file is refused here, before any parsing.
        if (!ReadWholeFile(path, bytes) || bytes.empty())
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Unscrambled in memory only: a preview never writes the user's file.
    return ReadPreviewLayoutBytes(std::move(bytes), layout, nullptr);
}

} // namespace preview
