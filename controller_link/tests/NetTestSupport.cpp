// Fake controllers and the fake command interpreter (see NetTestSupport.h).
#include "NetTestSupport.h"

#include "CommandProtocol.h"
#include "HiddenCommand.h"
#include "fw_testing.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvane_test {

namespace {

struct WinsockUp {
    WinsockUp()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
};

// Every test of these programs runs the fake interpreter, never "cmd".
struct InstallFakeInterpreter {
    // A namespace-scope object, so it runs before the tests start: the library's command
    // interpreter and its loopback address rewrite are set before any test uses them, and the
    // interpreter is fake_cmd.exe in the test program's folder.
    InstallFakeInterpreter()
    {
        SetEnvironmentVariableA("LEDSUITE_NET_REWRITE", "loopback");
        SetCommandInterpreterForTest((TestProgramFolder() + L"fake_cmd.exe").c_str());
    }
} g_installFakeInterpreter;

// Waits up to `ms` for a datagram on `s`.
bool Readable(SOCKET s, int ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // The time-out is split into seconds and microseconds, e.g. ms = 1500 gives 1 s and 500000 µs;
    // only a result of exactly 1 counts, so a time-out (0) and SOCKET_ERROR both give false.
    timeval tv { ms / 1000, (ms % 1000) * 1000 };
    return select(0, &set, nullptr, nullptr, &tv) == 1;
}

// WSARecvMsg is obtained per socket through SIO_GET_EXTENSION_FUNCTION_POINTER; if the ioctl
// fails, fn stays null and ReceiveWaiting then reads nothing.
LPFN_WSARECVMSG RecvMsgFunction(SOCKET s)
{
    GUID id = WSAID_WSARECVMSG;
    LPFN_WSARECVMSG fn = nullptr;
    DWORD n = 0;
    WSAIoctl(s, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &fn, sizeof fn, &n, nullptr, nullptr);
    return fn;
}

// Appends the low 16 bits of `v`, low byte first, the order of every 16-bit header field built
// below; e.g. 0x1234 gives 0x34, 0x12.
void PutU16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

} // namespace

std::wstring TestProgramFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // Keeps everything up to and including the last backslash, so a file name can be appended
    // directly.
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

CFakeControllers::CFakeControllers(Answer answer)
    : m_answer(std::move(answer))
    , m_buffer(65536)
{
    // Function-local static, so Winsock starts on the first fake built and only once.
    static WinsockUp winsock;
    m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.101", &a.sin_addr); // a wildcard bind under Wine
    // Port 0 lets the system choose the port, read back below into m_port; on a failed bind the
    // socket is left INVALID_SOCKET (Ok() is false) and no thread or query hook is started, which
    // the destructor relies on.
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == SOCKET_ERROR) {
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
        return;
    }
    int len = sizeof a;
    getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    // Frames arrive in bursts of many 1472-byte blocks.
    int size = 4 << 20;
    // 4 MiB holds about 2800 blocks of 1472 bytes between the thread's reads.
    setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
    DWORD on = 1;
    // With IP_PKTINFO each received datagram carries its destination address, which ReceiveWaiting
    // reads to tell the controllers apart.
    setsockopt(m_socket, IPPROTO_IP, IP_PKTINFO, reinterpret_cast<const char*>(&on), sizeof on);
    // Two readers: whichever comes second finds nothing and must not block.
    u_long nonBlocking = 1;
    ioctlsocket(m_socket, FIONBIO, &nonBlocking);
    m_recvMsg = RecvMsgFunction(m_socket);
    // The reply socket sends both the query answers and Take's markers.
    m_replySocket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    // The thread and the hook start only after every member they use is set up.
    m_thread = std::thread([this] { Run(); });
    SetQuerySentHookForTest([this] { AnswerSentQuery(); });
}

CFakeControllers::~CFakeControllers()
{
    // The hook is removed first, so the library cannot call into an object being torn down; the
    // thread is joined before the sockets it reads are closed, and it sees m_stop within one 20 ms
    // wait.
    if (m_socket != INVALID_SOCKET)
        SetQuerySentHookForTest({});
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
    if (m_replySocket != INVALID_SOCKET)
        closesocket(m_replySocket);
}

void CFakeControllers::Run()
{
    while (!m_stop) {
        // Short waits keep m_stop noticed; the read runs under m_reading so it never overlaps
        // AnswerSentQuery's read on the library's thread.
        if (Readable(m_socket, 20)) {
            std::lock_guard<std::mutex> lock(m_reading);
            ReceiveWaiting();
        }
    }
}

void CFakeControllers::AnswerSentQuery()
{
    std::lock_guard<std::mutex> lock(m_reading);
    // m_queriesSent counts the queries the hook reports and m_queriesSeen those ReceiveWaiting
    // recognized; if the fake's thread already read the query, the counts match after the first
    // drain and this returns at once.
    ++m_queriesSent;
    // Loopback hands the datagram over within the library's send, so it is
    // normally waiting already; the bound only keeps a lost query from
    // holding the library.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(fwtest::TestTimeLimit(10000));
    for (;;) {
        ReceiveWaiting();
        // The remaining time is recomputed on each pass, and Readable waits at most that long, so
        // the whole wait never passes the scaled 10000 ms bound.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (m_queriesSeen >= m_queriesSent || left.count() <= 0)
            return;
        Readable(m_socket, int(left.count()));
    }
}

void CFakeControllers::ReceiveWaiting()
{
    // Ends when the non-blocking socket has nothing left (the receive fails) or when no WSARecvMsg
    // was found.
    for (;;) {
        // 65536 bytes is larger than any UDP payload, so no datagram is cut short.
        WSABUF data { ULONG(m_buffer.size()), m_buffer.data() };
        char control[256];
        sockaddr_in from {};
        WSAMSG msg {};
        msg.name = reinterpret_cast<sockaddr*>(&from);
        msg.namelen = sizeof from;
        msg.lpBuffers = &data;
        msg.dwBufferCount = 1;
        msg.Control.buf = control;
        msg.Control.len = sizeof control;
        DWORD got = 0;
        if (!m_recvMsg || m_recvMsg(m_socket, &msg, &got, nullptr, nullptr) == SOCKET_ERROR)
            return;
        ControllerPacket packet;
        // packet.to stays empty when no IP_PKTINFO header came with the datagram.
        for (WSACMSGHDR* c = WSA_CMSG_FIRSTHDR(&msg); c; c = WSA_CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                const auto* info = reinterpret_cast<const IN_PKTINFO*>(WSA_CMSG_DATA(c));
                char text[INET_ADDRSTRLEN] {};
                inet_ntop(AF_INET, &info->ipi_addr, text, sizeof text);
                packet.to = text;
            }
        }
        packet.fromPort = ntohs(from.sin_port);
        packet.bytes.assign(m_buffer.begin(), m_buffer.begin() + long(got));

        // A port query: answer to the PC at the reply template's UDP port.
        const auto& b = packet.bytes;
        // A query is recognized as exactly 56 bytes with the magic and code 3 at byte 7; the asked
        // port at bytes 4 and 5 is little-endian, as Command writes it.
        if (b.size() == 56 && std::memcmp(b.data(), "QVTN", 4) == 0 && b[7] == 3) {
            ++m_queriesSeen;
            const std::uint16_t asked = std::uint16_t(b[4] | b[5] << 8);
            if (auto port = m_answer ? m_answer(packet.to, asked) : std::nullopt) {
                // Unlike the header fields, the reply port is read big-endian from bytes 50 and
                // 51, offset 36 past the first 14 bytes; e.g. 0xC3 0x50 gives 50000.
                const unsigned short replyPort = std::uint16_t(b[14 + 36] << 8 | b[14 + 37]);
                // 256 bytes, zero apart from the replying port, little-endian in the first two.
                std::uint8_t reply[256] {};
                reply[0] = std::uint8_t(*port);
                reply[1] = std::uint8_t(*port >> 8);
                sockaddr_in to {};
                to.sin_family = AF_INET;
                to.sin_port = htons(replyPort);
                inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
                sendto(m_replySocket, reinterpret_cast<const char*>(reply), sizeof reply, 0,
                    reinterpret_cast<sockaddr*>(&to), sizeof to);
            }
        }
        // Queries are recorded like any other packet; m_mutex is held per packet, so readers of
        // m_packets never wait for the whole drain.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packets.push_back(std::move(packet));
    }
}

std::size_t CFakeControllers::Count()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packets.size();
}

std::vector<ControllerPacket> CFakeControllers::WaitFor(std::size_t count, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(fwtest::TestTimeLimit(timeoutMs));
    // Polls every 5 ms and returns a copy of everything recorded, fewer than `count` on time-out;
    // nothing is cleared.
    while (Count() < count && std::chrono::steady_clock::now() < end)
        Sleep(5);
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packets;
}

bool CFakeControllers::HasMarker(const std::vector<std::uint8_t>& marker)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::any_of(
        m_packets.begin(), m_packets.end(), [&](const ControllerPacket& packet) { return packet.bytes == marker; });
}

std::vector<ControllerPacket> CFakeControllers::Take(int settleMs)
{
    // The library sends on the caller's thread, so everything it has sent is
    // in the socket's queue before a marker sent now: once the receiving
    // thread has the marker, it has those too, however late a loaded machine
    // runs it. Then a little more for anything sent later.
    static std::uint32_t serial = 0;
    // Nine ASCII bytes, then a serial that grows with every Take in the process, written low byte
    // first, so the markers of successive Takes differ.
    std::vector<std::uint8_t> marker = { 'L', 'S', 'T', 'E', 'S', 'T', 'E', 'N', 'D' };
    for (int shift = 0; shift < 32; shift += 8)
        marker.push_back(std::uint8_t(++serial >> shift));
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(m_port);
    // Sent to the fake's own address and port, so it queues behind the library's datagrams.
    inet_pton(AF_INET, "127.0.0.101", &to.sin_addr);
    sendto(m_replySocket, reinterpret_cast<const char*>(marker.data()), int(marker.size()), 0,
        reinterpret_cast<sockaddr*>(&to), sizeof to);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(fwtest::TestTimeLimit(10000));
    // If the marker has not come within the scaled 10000 ms, Take goes on with what it has.
    while (!HasMarker(marker) && std::chrono::steady_clock::now() < end)
        Sleep(5);
    std::size_t seen = Count();
    // Sleeps settleMs until a whole interval passes with no new packet; e.g. with counts 40, 42,
    // 42 it stops after two sleeps, 300 ms at the default.
    for (;;) {
        Sleep(DWORD(settleMs));
        const std::size_t now = Count();
        if (now == seen)
            break;
        seen = now;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ControllerPacket> taken;
    // Markers are dropped, the rest are moved out and the record is cleared, so the next Take or
    // WaitFor starts empty.
    for (ControllerPacket& packet : m_packets)
        if (packet.bytes != marker)
            taken.push_back(std::move(packet));
    m_packets.clear();
    return taken;
}

CControllerPortRedirect::CControllerPortRedirect(unsigned short port)
{
    SetControllerPortForTest(port);
}

CControllerPortRedirect::~CControllerPortRedirect()
{
    SetControllerPortForTest(0);
}

CFakeArp::CFakeArp(const std::wstring& folder)
    : m_table(folder + L"\\arp_table.txt")
    , m_log(folder + L"\\arp_log.txt")
{
    // Environment variables are inherited by child processes, which is how the fake interpreter
    // finds both files; SetTable("") then creates or empties the table so no earlier test's table
    // is read.
    SetEnvironmentVariableW(L"LEDSUITE_FAKE_ARP_TABLE", m_table.c_str());
    SetEnvironmentVariableW(L"LEDSUITE_FAKE_ARP_LOG", m_log.c_str());
    SetTable("");
}

CFakeArp::~CFakeArp()
{
    // A null value deletes each variable.
    SetEnvironmentVariableW(L"LEDSUITE_FAKE_ARP_TABLE", nullptr);
    SetEnvironmentVariableW(L"LEDSUITE_FAKE_ARP_LOG", nullptr);
}

void CFakeArp::SetTable(const std::string& text)
{
    // Binary and truncating, so the file holds exactly `text`, with no line-ending translation.
    std::ofstream out(std::filesystem::path(m_table), std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> CFakeArp::Commands()
{
    // A missing log opens as a failed stream and gives no lines; lines split on '\n' only, so any
    // '\r' stays at the end of a line.
    std::ifstream in(std::filesystem::path(m_log), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> CFakeArp::WaitForCommands(std::size_t count, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(fwtest::TestTimeLimit(timeoutMs));
    // Rereads the whole log every 20 ms; the final read may give more than `count` lines, or fewer
    // on time-out.
    while (Commands().size() < count && std::chrono::steady_clock::now() < end)
        Sleep(20);
    return Commands();
}

// Magic, port, a zero byte, the code, `value` as low then high 16-bit halves, the length field as
// given (not checked against the payload), then the payload; e.g. port 1, code 3, value
// 0x00020001, length 0 gives QVTN 01 00 00 03 01 00 02 00 00 00.
std::vector<std::uint8_t> Command(std::uint16_t port, std::uint8_t code, std::uint32_t value, std::uint16_t lengthField,
    const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> out = { 'Q', 'V', 'T', 'N' };
    PutU16(out, port);
    out.push_back(0);
    out.push_back(code);
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
    PutU16(out, lengthField);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<std::uint8_t> DataBlock(
    std::uint16_t port, const std::vector<std::pair<int, std::vector<std::uint8_t>>>& outputs)
{
    std::vector<std::uint8_t> out = { 'Q', 'V', 'T', 'N' };
    PutU16(out, port);
    // Byte 6 counts the chunks (cut to 8 bits) and byte 7 is 1, the code OutputData looks for;
    // each chunk has offset 0 in the low half of its position, the output in the high half, then
    // its length and bytes.
    out.push_back(std::uint8_t(outputs.size()));
    out.push_back(1);
    for (const auto& [output, bytes] : outputs) {
        PutU16(out, 0);
        PutU16(out, unsigned(output));
        PutU16(out, unsigned(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    // Padded with zeros, or cut, to 1472 bytes.
    out.resize(1472, 0);
    return out;
}

} // namespace corvane_test

#include "LayoutTestFiles.h"

namespace corvane_test {

std::wstring WritePairLayout(const std::wstring& folder, const wchar_t* name, int ports)
{
    TestLayout layout;
    for (int p = 0; p < ports; ++p) {
        TestPort port;
        // Port p holds the lamps at x = 2p and 2p + 1 on row 0, so no two ports share a lamp; each
        // port is its own controller entry.
        port.lamps = { Lamp(2 * p, 0), Lamp(2 * p + 1, 0) };
        layout.controllers.push_back({ port });
    }
    const std::wstring path = folder + L"\\" + name;
    WriteBytes(path, CurrentLayoutBytes(layout));
    return path;
}

std::vector<std::uint8_t> TestFrame()
{
    // 16 x 8 pixels of four bytes plus four zeros, 516 bytes; each pixel's fourth byte stays 0.
    // E.g. pixel (2, 3) at byte (3 * 16 + 2) * 4 = 200 gets 24, 25, 26.
    std::vector<std::uint8_t> frame(16 * 8 * 4 + 4, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = &frame[std::size_t((y * 16 + x) * 4)];
            p[0] = std::uint8_t(10 * x + y + 1);
            p[1] = std::uint8_t(10 * x + y + 2);
            p[2] = std::uint8_t(10 * x + y + 3);
        }
    return frame;
}

std::vector<std::uint8_t> OutputData(
    const std::vector<ControllerPacket>& packets, const std::string& to, std::uint16_t port, int output)
{
    std::vector<std::uint8_t> data;
    for (const ControllerPacket& packet : packets) {
        const auto& b = packet.bytes;
        // Only 1472-byte blocks with code 1 for the given address and port count.
        if (packet.to != to || b.size() != 1472 || std::memcmp(b.data(), "QVTN", 4) != 0 || b[7] != 1
            || std::uint16_t(b[4] | b[5] << 8) != port)
            continue;
        std::size_t at = 8;
        for (int c = 0; c < b[6] && at + 6 <= b.size(); ++c) {
            const std::uint32_t position = std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
            const std::size_t length = std::size_t(b[at + 4] | b[at + 5] << 8);
            // The output is the high half of the position and the offset the low half, e.g.
            // 0x00020010 is output 2 at offset 16; other outputs' chunks are skipped by their
            // length, later chunks overwrite earlier bytes and gaps stay zero.
            if (int(position >> 16) == output) {
                const std::size_t offset = position & 0xFFFF;
                if (data.size() < offset + length)
                    data.resize(offset + length);
                std::memcpy(data.data() + offset, &b[at + 6], length);
            }
            at += 6 + length;
        }
    }
    return data;
}

} // namespace corvane_test
