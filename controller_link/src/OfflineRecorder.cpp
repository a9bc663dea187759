// The off-line show recorder (see OfflineRecorder.h).
#include "OfflineRecorder.h"

#include "ColourProcessing.h"
#include "CommandProtocol.h"
#include "DailyLog.h"
#include "ScreenFrame.h"

#include <cstring>

namespace {

constexpr double kMiB = 1048576.0;

// Frames from this size on are written by the writer thread while the next
// frame is mapped. Smaller ones are written at once: the replacing file
// mostly just copies them into its buffer, which costs less than handing
// them over, and a failed write is reported by the frame itself.
constexpr std::size_t kOverlappedFrameBytes = 64 * 1024;
// The writer thread pays only with a processor of its own: with less, it
// takes turns with the mapping, and each hand-over costs more than the
// overlap gains, so the frames are written at once.
constexpr double kFreeProcessorsForWriter = 1.0;

void PutU16(std::uint8_t* p, unsigned v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

std::uint16_t PortNumber(const CLEDScreen& screen, int portIndex)
{
    return std::uint16_t(screen.m_groupMode != 0 ? portIndex + 1 : screen.m_firstPort + portIndex);
}

// Reads a whole file; false when it is missing or unreadable.
bool ReadWholeFile(const CString& path, std::vector<std::uint8_t>& bytes)
{
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size {};
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart >= 0 && size.QuadPart < 0x7FFFFFFF;
    if (ok) {
        bytes.resize(std::size_t(size.QuadPart));
        DWORD read = 0;
        ok = bytes.empty() || (ReadFile(h, bytes.data(), DWORD(bytes.size()), &read, nullptr) && read == bytes.size());
    }
    CloseHandle(h);
    return ok;
}

// The chunks of one port's outputs, each mapped from the frame where the
// packer stores it: no output is mapped into a buffer of its own first.
class CPortChunks final : public netrove::IChunkSource {
public:
    CPortChunks(
        const BYTE* frame, int whiteMode, const BYTE* fifthColour, int fifthEnable, const UserCurveTables& curves)
        : m_frame(frame)
        , m_whiteMode(whiteMode)
        , m_fifthColour(fifthColour)
        , m_fifthEnable(fifthEnable)
        , m_curves(curves)
    {
    }
    // An output of the port; without a map it sends nothing, and of two
    // outputs with the same number the later one is sent.
    void SetOutput(const PortOutput& output)
    {
        const int j = output.m_portIndex;
        if (j < 0 || j >= netrove::kOutputCount || output.m_map.empty())
            return;
        m_outputs[j] = &output;
        m_lengths[j] = static_cast<unsigned short>(output.m_mapLength);
    }
    // Bytes sent as they are.
    void SetBytes(int j, const BYTE* bytes, int length)
    {
        m_bytes[j] = bytes;
        m_lengths[j] = static_cast<unsigned short>(length);
    }
    const unsigned short* Lengths() const { return m_lengths; }

    void Write(int output, std::size_t from, std::uint8_t* to, std::size_t count) override
    {
        if (const PortOutput* mapped = m_outputs[output])
            mapped->MapRange(to, int(from), int(count), m_frame, m_whiteMode, m_fifthColour, m_fifthEnable, m_curves);
        else
            std::memcpy(to, m_bytes[output] + from, count);
    }

    // Every output mapped whole into `buffer`, for packers that want data.
    void MapAll(std::vector<BYTE>& buffer, const unsigned char* data[netrove::kOutputCount])
    {
        std::size_t total = 0;
        for (int j = 0; j < netrove::kOutputCount; ++j)
            total += m_outputs[j] ? m_lengths[j] : 0;
        if (buffer.size() < total)
            buffer.resize(total);
        std::size_t at = 0;
        for (int j = 0; j < netrove::kOutputCount; ++j) {
            data[j] = m_bytes[j];
            if (!m_outputs[j])
                continue;
            Write(j, 0, buffer.data() + at, m_lengths[j]);
            data[j] = buffer.data() + at;
            at += m_lengths[j];
        }
    }

private:
    const BYTE* m_frame;
    int m_whiteMode;
    const BYTE* m_fifthColour;
    int m_fifthEnable;
    const UserCurveTables& m_curves;
    const PortOutput* m_outputs[netrove::kOutputCount] = {};
    const BYTE* m_bytes[netrove::kOutputCount] = {};
    unsigned short m_lengths[netrove::kOutputCount] = {};
};

} // namespace

int COfflineRecorder::CreateFile(const CString& path)
{
    Abandon();
    std::vector<std::uint8_t>().swap(m_layout);
    m_layoutHanded = false;
    return m_file.Create(path) ? 0 : kRecordFileFailed;
}

void COfflineRecorder::SetLayout(std::vector<std::uint8_t> layout)
{
    m_layout = std::move(layout);
    m_layoutHanded = true;
}

int COfflineRecorder::Begin(const CLEDScreen& screen, const std::vector<ControllerEntry>& controllers,
    LocalSender& sender, unsigned framesPerSecond, int syncCode, bool scramble)
{
    if (!m_file.IsOpen() || framesPerSecond == 0)
        return kRecordFileFailed;
    m_failed = false;
    m_loggedLongPort = false;
    m_frames = 0;
    m_facts = {};
    m_facts.frameIntervalMs = std::uint16_t(1000u / framesPerSecond);
    m_blockA.assign(offline::kHeaderBlockSize, 0);
    m_blockB.assign(offline::kHeaderBlockSize, 0);
    m_totalBytes = offline::kFramesOffset;
    m_assembler.SetScrambling(scramble);

    // Block B: its length in sectors, then a sync command for every
    // controller and a start command for every controller.
    const int count = int(controllers.size());
    PutU16(m_blockB.data(), unsigned(screen.m_groupMode != 0 ? 6 * count + 1 : 7));
    char senderIp[17];
    IPv4Text(sender.ipv4, senderIp);
    int slot = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const ControllerEntry& c : controllers) {
            if (slot >= offline::kMaxCommandSlots)
                break;
            char controllerIp[17];
            IPv4Text(c.ipv4, controllerIp);
            int length;
            if (pass == 0) {
                length = m_assembler.BuildRecordedCommand(0, sender.mac, senderIp, controllerIp, c.mac,
                    std::uint8_t(syncCode), nullptr, 0, sender.storedFrame.data());
            } else {
                std::uint8_t first[2];
                PutU16(first, unsigned(screen.m_groupMode != 0 ? c.firstPort + 1 : screen.m_firstPort));
                length = m_assembler.BuildRecordedCommand(kFrameStartValue, sender.mac, senderIp, controllerIp, c.mac,
                    kFrameStartCode, first, 2, sender.storedFrame.data());
            }
            if (length > 0 && std::size_t(length) <= offline::kSlotSize) {
                std::memcpy(m_blockB.data() + offline::kCommandSlotsOffset + std::size_t(slot) * offline::kSlotSize,
                    sender.storedFrame.data(), std::size_t(length));
            }
            ++slot;
        }
    }

    m_mapping = 0;
    for (std::vector<std::uint8_t>& buffer : m_frameBuffers) {
        buffer.assign(offline::kFrameBufferSize, 0);
        std::memcpy(buffer.data(), offline::kMagic, 4);
    }
    if (!m_file.Append(m_blockA.data(), m_blockA.size()) || !m_file.Append(m_blockB.data(), m_blockB.size())) {
        LogLevel(LOG_ERROR, L"off-line file: header blocks could not be written (%d)", int(GetLastError()));
        Abandon();
        return kRecordFileFailed;
    }
    // Without a writer thread (one processor, or none could be started)
    // every frame is written at once.
    m_writer.Start(m_file);
    m_open = true;
    return 0;
}

bool COfflineRecorder::StorePort(CLEDScreen& screen, int portIndex, const ControllerEntry& controller,
    const LocalSender& sender, const unsigned char* pixels, std::size_t& frameBytes)
{
    const ControllerLayout& port = screen.m_ports[std::size_t(portIndex)];
    const ScreenColour& colour = screen.m_colour;
    const BYTE* fifth = colour.fifthEnable != 0 && !colour.fifthBuffer.empty() ? colour.fifthBuffer.data() : nullptr;
    CPortChunks chunks(pixels, colour.whiteMode, fifth, colour.fifthEnable, screen.m_curves);
    // A port without lamps still tells its controller one lamp's worth of 1s.
    static const std::vector<unsigned char> kOnes(256, 1);
    if (port.m_outputs.empty()) {
        const int n = screen.m_lampFormat.GetLength();
        chunks.SetBytes(0, kOnes.data(), n < int(kOnes.size()) ? n : int(kOnes.size()));
    }
    for (const PortOutput& output : port.m_outputs)
        chunks.SetOutput(output);

    // The outputs are mapped straight into the frame's slots.
    const std::uint16_t portNumber = PortNumber(screen, portIndex);
    stored::SlotAddresses addresses;
    addresses.controllerMac = controller.mac;
    addresses.senderMac = sender.mac;
    std::memcpy(addresses.controllerIp, &controller.ipv4, 4);
    std::memcpy(addresses.senderIp, &sender.ipv4, 4);
    const std::size_t frameEnd = offline::kFrameHeaderSize + offline::kMaxFrameSlots * offline::kSlotSize;
    const int room = int((frameEnd - frameBytes) / offline::kSlotSize);
    const int slots = m_assembler.PackPortSlots(chunks.Lengths(), chunks, portNumber, addresses,
        m_frameBuffers[m_mapping].data() + frameBytes, offline::kSlotSize, room);
    if (slots >= 0) {
        frameBytes += std::size_t(slots) * offline::kSlotSize;
        return true;
    }

    // Too long for one datagram, or more slots than the frame has left: the
    // datagram alone tells which.
    const unsigned char* data[netrove::kOutputCount] = {};
    chunks.MapAll(m_portBytes, data);
    char controllerIp[17];
    char senderIp[17];
    IPv4Text(controller.ipv4, controllerIp);
    IPv4Text(sender.ipv4, senderIp);
    const int length = m_assembler.PackPortData(data, chunks.Lengths(), portNumber, controllerIp, senderIp);
    if (length == -1) {
        if (!m_loggedLongPort) {
            m_loggedLongPort = true;
            LogLevel(LOG_ERROR, L"off-line file: port %d has more data than one stored datagram holds; not stored",
                portIndex + 1);
        }
        return true;
    }
    if (length <= stored::kIpUdpHeaderSize)
        return true;
    LogLevel(LOG_ERROR, L"off-line file: frame %d needs more than %d packet slots; the recording fails",
        int(m_frames + 1), offline::kMaxFrameSlots);
    return false;
}

int COfflineRecorder::RecordFrame(CLEDScreen& screen, const std::vector<ControllerEntry>& controllers,
    const LocalSender& sender, unsigned char* pixels, int bytesPerPixel, bool scramble, double* sizeMiB)
{
    if (!m_open)
        return kRecordNotOpen;
    if (m_failed)
        return kRecordFileFailed;
    m_assembler.SetScrambling(scramble);

    const BYTE* frame = ScreenFrameForMaps(screen, pixels, bytesPerPixel, m_pixels);
    if (!frame)
        return kRecordNotOpen;

    // The ports in the order their slots take, each with its controller.
    m_order.clear();
    const int portCount = int(screen.m_ports.size());
    if (screen.m_groupMode != 0) {
        // Port position k of every controller in turn.
        int positions = 0;
        for (const ControllerEntry& c : controllers)
            positions = c.PortCount() > positions ? c.PortCount() : positions;
        for (int k = 0; k < positions; ++k) {
            for (const ControllerEntry& c : controllers) {
                const int port = c.firstPort + k;
                if (c.HasPortAt(k) && port >= 0 && port < portCount)
                    m_order.emplace_back(port, &c);
            }
        }
    } else {
        for (int port = 0; port < portCount; ++port) {
            for (const ControllerEntry& c : controllers) {
                if (port >= c.firstPort && port <= c.lastPort) {
                    m_order.emplace_back(port, &c);
                    break;
                }
            }
        }
    }
    std::size_t frameBytes = offline::kFrameHeaderSize;
    bool room = true;
    for (std::size_t i = 0; i < m_order.size() && room; ++i) {
        // The previous frame's write has pushed the ports' outputs and
        // their runs out of the cache: the next port's come in while this
        // one is stored.
        if (i + 1 < m_order.size()) {
            for (const PortOutput& output : screen.m_ports[std::size_t(m_order[i + 1].first)].m_outputs)
                output.Prefetch();
        }
        room = StorePort(screen, m_order[i].first, *m_order[i].second, sender, frame, frameBytes);
    }
    if (!room) {
        // A frame cut short would play as a broken picture: the recording
        // fails instead, and its file is not kept.
        m_failed = true;
        return kRecordFileFailed;
    }

    if (!WriteFrame(frameBytes)) {
        m_failed = true;
        return kRecordFileFailed;
    }
    m_facts.frameBytes = std::uint32_t(frameBytes);
    ++m_frames;
    m_totalBytes += frameBytes;
    if (sizeMiB)
        *sizeMiB = double(m_totalBytes) / kMiB;
    return 0;
}

bool COfflineRecorder::WaitForWriter()
{
    if (m_writer.Wait())
        return true;
    // The frame in flight was counted when it was handed over.
    LogLevel(LOG_ERROR, L"off-line file: frame %d could not be written (%d)", int(m_frames), int(m_writer.Error()));
    return false;
}

bool COfflineRecorder::WriteFrame(std::size_t frameBytes)
{
    // The previous frame's write ends first: the file takes one at a time.
    if (!WaitForWriter())
        return false;
    const std::uint8_t* frame = m_frameBuffers[m_mapping].data();
    if (frameBytes >= kOverlappedFrameBytes && m_writer.Ready() && m_freeProcessors.Sample() >= kFreeProcessorsForWriter
        && m_writer.Hand(frame, frameBytes)) {
        m_mapping ^= 1;
    } else if (!m_file.Append(frame, frameBytes)) {
        LogLevel(
            LOG_ERROR, L"off-line file: frame %d could not be written (%d)", int(m_frames + 1), int(GetLastError()));
        return false;
    }
    return true;
}

int COfflineRecorder::Flush()
{
    if (!m_open)
        return kRecordNotOpen;
    if (!m_failed && !WaitForWriter())
        m_failed = true;
    return m_failed ? kRecordFileFailed : 0;
}

int COfflineRecorder::Close(const RecordingSettings& settings, const CString& layoutPath)
{
    if (Flush() == kRecordNotOpen)
        return kRecordNotOpen;
    m_open = false;
    m_writer.Stop();
    if (m_failed) {
        Abandon();
        return kRecordFileFailed;
    }
    m_facts.frames = m_frames;
    offline::FillHeaderBlock(m_blockA.data(), m_facts, settings);
    bool ok = m_file.WriteAt(0, m_blockA.data(), m_blockA.size())
        && m_file.WriteAt(offline::kHeaderBlockSize, m_blockB.data(), m_blockB.size());

    std::vector<std::uint8_t> layout;
    bool withLayout = false;
    if (m_layoutHanded) {
        layout.swap(m_layout);
        withLayout = !layout.empty();
    } else {
        withLayout = !layoutPath.IsEmpty() && ReadWholeFile(layoutPath, layout);
    }
    if (ok && withLayout) {
        offline::MaskWithLayoutKey(
            layout.data(), layout.size() < offline::kMaskedLayoutBytes ? layout.size() : offline::kMaskedLayoutBytes);
        std::uint8_t trailer[offline::kTrailerSize];
        offline::BuildLayoutTrailer(std::uint32_t(layout.size()), trailer);
        ok = m_file.Append(layout.data(), layout.size()) && m_file.Append(trailer, sizeof trailer);
    }
    ok = ok && m_file.Commit();
    if (!ok) {
        LogLevel(LOG_ERROR, L"off-line file: closing failed (%d)", int(GetLastError()));
        Abandon();
        return kRecordFileFailed;
    }
    ReleaseBuffers();
    return 0;
}

void COfflineRecorder::Abandon()
{
    m_writer.Stop();
    m_open = false;
    m_failed = false;
    m_file.Discard();
    ReleaseBuffers();
}

void COfflineRecorder::ReleaseBuffers()
{
    std::vector<std::uint8_t>().swap(m_blockA);
    std::vector<std::uint8_t>().swap(m_blockB);
    for (std::vector<std::uint8_t>& buffer : m_frameBuffers)
        std::vector<std::uint8_t>().swap(buffer);
    std::vector<BYTE>().swap(m_pixels);
    std::vector<BYTE>().swap(m_portBytes);
}
