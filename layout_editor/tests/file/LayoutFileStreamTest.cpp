// The writer streams a layout through a buffer of bounded size: the bytes do
// not depend on where the pieces end, a sink that refuses a piece stops the
// write, and a save that fails midway leaves the previous file in place,
// also where a writer thread takes the pieces of a large layout. A large
// layout, in the current and the archive format, is pinned to the bytes the
// 64-bit build wrote, so that the 32-bit build must match them.
#include "SmallLayout.h"

#include <fw_replacefile.h>

#include "ByteBufferFile.h"
#include "LayoutArchive.h"

#include <cstdint>

#include "byte_fingerprint.h"

#include "LayoutLangText.h"
#include "LayoutMessages.h"

namespace {

// Port p's brightness table is changed at entry p x kBrightnessStep.
constexpr int kBrightnessStep = 500;

// Large enough for several buffers: 12 ports of up to 3,072 lamps, adjusted
// tables, long texts, four curves and lamps with every kind of position.
void BuildLargeLayout(CLayoutData& model, CLayoutProjectSettings& settings)
{
    BuildSmallLayout(model, settings);
    constexpr int kPorts = 12;
    static_assert((kPorts - 1) * kBrightnessStep < kPortTableSize, "every port's entry lies inside its table");
    model.ResetPorts(kPorts, kMaxPortPoints, CString(L"RGB"), 0);
    model.m_width = 3000;
    model.m_height = 2000;
    model.m_templateKind = 1;
    for (int p = 0; p < kPorts; ++p) {
        LayoutPort port;
        port.Allocate(kMaxPortPoints);
        port.m_colour = 0x00102030u * static_cast<COLORREF>(p + 1);
        port.m_lampFormat = CString(L'R', 1 + 83 * p);
        port.m_lampFormatIndex = p % 3;
        port.m_dataReversed = static_cast<BYTE>(p % 2);
        // Each port's brightness table ends at a different entry.
        port.m_brightness[static_cast<size_t>(p * kBrightnessStep)] = static_cast<BYTE>(p);
        port.m_gamma[static_cast<size_t>(kPortTableSize - 1 - p)] = 2;
        std::vector<CLPoint> lamps;
        const int count = p == 3 ? 0 : kMaxPortPoints - 211 * p;
        for (int i = 0; i < count; ++i) {
            CLPoint lamp(i % 3000 - p, (i * 7 + p) % 2000);
            switch (i % 5) {
            case 0:
                lamp.m_normX = (lamp.x + 0.5) / 3000;
                lamp.m_normY = (lamp.y + 0.5) / 2000;
                break;
            case 1:
                break; // unset
            case 2:
                lamp.m_normX = -0.000123 * i;
                lamp.m_normY = 214.75; // beyond 32 bits when scaled
                break;
            default:
                lamp.m_normX = i / 10000000.0;
                lamp.m_normY = 1.0 - i / 3072.0;
            }
            lamp.m_lampFormat = static_cast<BYTE>(i % 4);
            lamp.m_masked = static_cast<BYTE>(i % 7 == 0);
            lamp.m_layer = static_cast<BYTE>(i % 251);
            lamps.push_back(lamp);
        }
        port.InsertPoints(lamps.data(), count);
        model.AppendLoadedPort(port);
    }
    settings.SetControllers(1, kPorts);
    settings.m_controllerModel = CString(L'M', 511);
    for (int i = 0; i < 300; ++i)
        settings.m_vRulers.Add(static_cast<WORD>(i * 3));
    for (int i = 0; i < 200; ++i)
        LampTypeList.Add(CString(L'W', i % 40));
    GammaCurveTables.m_count = kMaxUserCurves;
    for (int c = 0; c < kMaxUserCurves; ++c)
        for (int e = 0; e < kCurveEntries; ++e)
            GammaCurveTables.m_curves[c][e] = static_cast<BYTE>(e * (c + 1));
}

using lstest::Fingerprint;

// The fingerprint of the large layout's file with kSmallKey, recorded from
// the 64-bit build: the 32-bit build must write the very same bytes.
constexpr std::uint64_t kLargeLayoutFingerprint = 0x0c64d18eaa2147c0ull;

// Collects the pieces and checks their sizes against the buffer's.
class CPieceSink : public ILayoutByteSink {
public:
    explicit CPieceSink(size_t most, int refuseAt = -1)
        : m_most(most)
        , m_refuseAt(refuseAt)
    {
    }
    bool Begin(size_t size) override
    {
        m_begun = size;
        return true;
    }
    bool Put(const BYTE* data, size_t count) override
    {
        ++m_puts;
        if (count == 0 || count > m_most)
            m_badPieces = true;
        if (m_refused)
            m_putAfterRefusal = true;
        if (m_puts - 1 == m_refuseAt) {
            m_refused = true;
            return false;
        }
        m_bytes.insert(m_bytes.end(), data, data + count);
        m_sizes.push_back(count);
        return true;
    }
    // Every piece but the last is the buffer's size.
    bool WholeBuffers(size_t size) const
    {
        for (size_t i = 0; i + 1 < m_sizes.size(); ++i)
            if (m_sizes[i] != size)
                return false;
        return true;
    }

    size_t m_most;
    int m_refuseAt;
    size_t m_begun = 0;
    int m_puts = 0;
    bool m_badPieces = false;
    bool m_refused = false;
    bool m_putAfterRefusal = false;
    std::vector<BYTE> m_bytes;
    std::vector<size_t> m_sizes;
};

std::uint32_t BigEndian(const BYTE* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16)
        | (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

class LayoutFileStream : public ::testing::Test {
protected:
    void SetUp() override { BuildLargeLayout(m_model, m_settings); }

    CEditorValuesGuard m_guard;
    CLayoutData m_model;
    CLayoutProjectSettings m_settings;
};

TEST_F(LayoutFileStream, ALargeLayoutIsWrittenExactlyAsBefore)
{
    std::vector<BYTE> bytes;
    ASSERT_EQ(BuildLayoutFileBytes(m_model, m_settings, kSmallKey, bytes), LayoutWriteResult::Ok);
    ASSERT_GT(bytes.size(), 2 * kLayoutWriteBufferBytes);
    EXPECT_EQ(Fingerprint(bytes), kLargeLayoutFingerprint) << std::hex << Fingerprint(bytes);

    // Every lamp record, found by walking the blocks, holds its lamp.
    const BYTE key = 0x1F;
    size_t at = kHeaderAt + ((bytes[kHeaderAt] << 8) | (bytes[kHeaderAt + 1] ^ key));
    for (int p = 0; p < m_model.GetPortCount(); ++p) {
        SCOPED_TRACE(p);
        const LayoutPort& port = m_model.GetPort(p);
        ASSERT_LT(at + 6, bytes.size());
        EXPECT_EQ((bytes[at + 4] << 8) | (bytes[at + 5] ^ key), port.GetCount());
        at += (bytes[at] << 8) | (bytes[at + 1] ^ key); // port block
        // The brightness table up to its last changed entry, port p's own.
        const size_t entries = (bytes[at + 2] << 8) | bytes[at + 3];
        ASSERT_EQ(entries, static_cast<size_t>(p * kBrightnessStep + 1));
        ASSERT_LT(at + 4 + entries, bytes.size());
        EXPECT_EQ(bytes[at + 4 + entries - 1], p);
        at += (bytes[at] << 8) | (bytes[at + 1] ^ key); // brightness
        at += (bytes[at] << 8) | (bytes[at + 1] ^ key); // gamma curves
        for (int i = 0; i < port.GetCount(); ++i, at += kLayoutLampRecordSize) {
            const CLPoint& lamp = port.GetPoint(i);
            ASSERT_LE(at + kLayoutLampRecordSize, bytes.size());
            const BYTE* r = bytes.data() + at;
            ASSERT_EQ(r[0], 0);
            ASSERT_EQ(r[1], kLayoutLampRecordSize ^ key);
            ASSERT_EQ(BigEndian(r + 2), static_cast<std::uint32_t>(lamp.x) ^ key) << i;
            ASSERT_EQ(BigEndian(r + 6), static_cast<std::uint32_t>(lamp.y) ^ key) << i;
            ASSERT_EQ(BigEndian(r + 10), static_cast<std::uint32_t>(lamp.y) ^ key) << i;
            ASSERT_EQ(BigEndian(r + 14), static_cast<std::uint32_t>(EncodeNormalised(lamp.m_normX)) ^ key) << i;
            ASSERT_EQ(BigEndian(r + 18), static_cast<std::uint32_t>(EncodeNormalised(lamp.m_normY)) ^ key) << i;
            ASSERT_EQ(BigEndian(r + 22), BigEndian(r + 18)) << i;
            ASSERT_EQ(r[26], lamp.m_lampFormat);
            ASSERT_EQ(r[27], lamp.m_masked);
            ASSERT_EQ(r[28], lamp.m_layer);
        }
    }
    EXPECT_EQ(at + 1 + kMaxUserCurves * kCurveEntries, bytes.size());
}

// The large layout's archive, recorded from the 64-bit build.
constexpr std::uint64_t kLargeArchiveFingerprint = 0xe5a848d2eed767b6ull;

TEST_F(LayoutFileStream, ALargeLayoutArchiveIsWrittenExactlyAsBefore)
{
    CByteBufferFile file;
    CArchive ar(&file, CArchive::store);
    WriteLayoutArchive(m_model, ar, m_settings);
    ar.Close();
    const std::vector<BYTE> bytes = file.Bytes();
    // Header, then per lamp its cell and later its two positions (4 bytes
    // each), among the other fields.
    int lamps = 0;
    for (int p = 0; p < m_model.GetPortCount(); ++p)
        lamps += m_model.GetPort(p).GetCount();
    EXPECT_GT(bytes.size(), static_cast<size_t>(16) * lamps);
    EXPECT_EQ(Fingerprint(bytes), kLargeArchiveFingerprint) << std::hex << Fingerprint(bytes);
}

TEST_F(LayoutFileStream, TheBytesDoNotDependOnTheBufferSize)
{
    std::vector<BYTE> whole;
    ASSERT_EQ(BuildLayoutFileBytes(m_model, m_settings, kSmallKey, whole), LayoutWriteResult::Ok);
    // Pieces ending inside every kind of field: a lamp record (29 bytes),
    // odd sizes, a page, and the writer's own size.
    for (size_t buffer : { size_t(1), size_t(29), size_t(30), size_t(57), size_t(1000), size_t(4096), size_t(65537),
             kLayoutWriteBufferBytes }) {
        SCOPED_TRACE(buffer);
        CPieceSink sink(std::max<size_t>(buffer, kLayoutLampRecordSize));
        ASSERT_EQ(StreamLayoutBytes(EditorLayoutWriteSource(m_model, m_settings), kSmallKey, sink, buffer),
            LayoutWriteResult::Ok);
        EXPECT_EQ(sink.m_begun, whole.size());
        EXPECT_FALSE(sink.m_badPieces);
        EXPECT_TRUE(sink.WholeBuffers(buffer));
        EXPECT_TRUE(sink.m_bytes == whole);
    }
}

TEST_F(LayoutFileStream, ASinkThatRefusesAPieceStopsTheWrite)
{
    CPieceSink all(kLayoutWriteBufferBytes);
    ASSERT_EQ(StreamLayoutBytes(EditorLayoutWriteSource(m_model, m_settings), kSmallKey, all), LayoutWriteResult::Ok);
    ASSERT_GE(all.m_puts, 3);
    // The first piece, one while the next is being made, and the last.
    for (int refuseAt : { 0, 1, all.m_puts - 1 }) {
        SCOPED_TRACE(refuseAt);
        CPieceSink sink(kLayoutWriteBufferBytes, refuseAt);
        EXPECT_EQ(StreamLayoutBytes(EditorLayoutWriteSource(m_model, m_settings), kSmallKey, sink),
            LayoutWriteResult::NotCreated);
        EXPECT_TRUE(sink.m_refused);
        EXPECT_FALSE(sink.m_putAfterRefusal);
    }
}

struct StreamMessage {
    CString text;
};
std::vector<StreamMessage> g_streamMessages;

void RecordStreamMessage(LPCWSTR text, LPCWSTR)
{
    g_streamMessages.push_back({ text });
}

// Saves with room on the disk for `room` bytes only, over a file of other
// bytes: the save fails, says so once, keeps the file and leaves no
// temporary.
void ExpectSaveWithoutRoomKeepsThePreviousFile(
    const CLayoutData& model, const CLayoutProjectSettings& settings, const CString& path, size_t room)
{
    const std::vector<BYTE> previous(3000, 0x5A);
    ASSERT_TRUE(WriteFileBytes(path, previous));
    g_streamMessages.clear();
    const LayoutMessageHandler before = SetLayoutMessageHandler(&RecordStreamMessage);
    CReplacingFile::SetWriteBudgetForTests(static_cast<long long>(room));
    const LayoutWriteResult result = WriteLayoutFile(model, path, settings, kSmallKey);
    CReplacingFile::SetWriteBudgetForTests(-1);
    SetLayoutMessageHandler(before);

    EXPECT_EQ(result, LayoutWriteResult::NotCreated);
    EXPECT_EQ(FileBytes(path), previous);
    EXPECT_EQ(::GetFileAttributesW(AfxReplacementTempPath(path)), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(g_streamMessages.size(), 1u);
    EXPECT_EQ(g_streamMessages[0].text, GetLangText(L"LAYOUT", 168));
}

TEST_F(LayoutFileStream, AWriteThatFailsMidwayKeepsThePreviousFileAndLeavesNoTemporary)
{
    CTempPath path(L"midway");
    // The disk fills before the file is whole.
    ExpectSaveWithoutRoomKeepsThePreviousFile(m_model, m_settings, path.Path(), kLayoutWriteBufferBytes + 100);

    // With room again the same save succeeds.
    std::vector<BYTE> expected;
    ASSERT_EQ(BuildLayoutFileBytes(m_model, m_settings, kSmallKey, expected), LayoutWriteResult::Ok);
    ASSERT_EQ(WriteLayoutFile(m_model, path.Path(), m_settings, kSmallKey), LayoutWriteResult::Ok);
    EXPECT_TRUE(FileBytes(path.Path()) == expected);
}

// A layout large enough that the save hands its pieces to a writer thread
// (from 4 MB): about 215,000 lamps, 6 MB.
class LayoutFileSavedByAThread : public ::testing::Test {
protected:
    static constexpr int kPorts = 70;
    void SetUp() override
    {
        BuildSmallLayout(m_model, m_settings);
        m_model.ResetPorts(kPorts, kMaxPortPoints, CString(L"RGB"), 0);
        m_model.m_width = 3000;
        m_model.m_height = 2000;
        for (int p = 0; p < kPorts; ++p) {
            LayoutPort port;
            port.Allocate(kMaxPortPoints);
            std::vector<CLPoint> lamps;
            for (int i = 0; i < kMaxPortPoints; ++i) {
                CLPoint lamp((i * 13 + p) % 3000, (i * 7 + p) % 2000);
                lamp.m_normX = (lamp.x + 0.25) / 3000;
                lamp.m_normY = (lamp.y + 0.75) / 2000;
                lamp.m_layer = static_cast<BYTE>(i % 5);
                lamps.push_back(lamp);
            }
            port.InsertPoints(lamps.data(), kMaxPortPoints);
            m_model.AppendLoadedPort(port);
        }
        m_settings.SetControllers(10, kPorts / 10);
        ASSERT_EQ(BuildLayoutFileBytes(m_model, m_settings, kSmallKey, m_expected), LayoutWriteResult::Ok);
        ASSERT_GT(m_expected.size(), static_cast<size_t>(5) << 20);
    }

    CEditorValuesGuard m_guard;
    CLayoutData m_model;
    CLayoutProjectSettings m_settings;
    std::vector<BYTE> m_expected;
};

TEST_F(LayoutFileSavedByAThread, TheFileHoldsExactlyTheLayoutsBytesSaveAfterSave)
{
    CTempPath path(L"threaded");
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        ASSERT_EQ(WriteLayoutFile(m_model, path.Path(), m_settings, kSmallKey), LayoutWriteResult::Ok);
        EXPECT_TRUE(FileBytes(path.Path()) == m_expected);
        EXPECT_EQ(::GetFileAttributesW(AfxReplacementTempPath(path.Path())), INVALID_FILE_ATTRIBUTES);
    }
    // A lamp moved out to the far corner between two saves: the header's
    // largest cell follows it.
    m_model.GetPort(kPorts - 1).EditPoint(17) = CLPoint(2999, 1999);
    std::vector<BYTE> moved;
    ASSERT_EQ(BuildLayoutFileBytes(m_model, m_settings, kSmallKey, moved), LayoutWriteResult::Ok);
    ASSERT_EQ(WriteLayoutFile(m_model, path.Path(), m_settings, kSmallKey), LayoutWriteResult::Ok);
    const std::vector<BYTE> saved = FileBytes(path.Path());
    EXPECT_TRUE(saved == moved);
    LayoutFileContents contents;
    ASSERT_EQ(ParseLayoutBytes(saved.data(), saved.size(), contents), LayoutReadResult::Ok);
    EXPECT_EQ(contents.largestX, 2999u);
    EXPECT_EQ(contents.largestY, 1999u);
}

TEST_F(LayoutFileSavedByAThread, ADiskThatFillsKeepsThePreviousFileWhereverItFills)
{
    CTempPath path(L"threadfull");
    // In the first piece, after it while the next is made, midway (between
    // two of the writer's flushes), and in the last piece.
    for (size_t room : { size_t(1000), (size_t(2) << 20) + 100, m_expected.size() / 2, m_expected.size() - 10 }) {
        SCOPED_TRACE(room);
        ExpectSaveWithoutRoomKeepsThePreviousFile(m_model, m_settings, path.Path(), room);
    }
    ASSERT_EQ(WriteLayoutFile(m_model, path.Path(), m_settings, kSmallKey), LayoutWriteResult::Ok);
    EXPECT_TRUE(FileBytes(path.Path()) == m_expected);
}

} // namespace
