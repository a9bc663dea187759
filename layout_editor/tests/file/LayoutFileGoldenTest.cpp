// The small layout against its hand-worked file, both ways, in the current
// version and every older one.
#include "SmallLayout.h"

#include <random>

namespace {

class LayoutFileGolden : public ::testing::Test {
protected:
    CEditorValuesGuard m_guard;
};

TEST_F(LayoutFileGolden, WriterProducesTheHandWorkedBytes)
{
    CLayoutData model;
    CLayoutProjectSettings settings;
    BuildSmallLayout(model, settings);
    std::vector<BYTE> bytes;
    // kSmallKey fixes the masking key, so the output can be compared byte for byte with the
    // hand-worked file.
    ASSERT_EQ(BuildLayoutFileBytes(model, settings, kSmallKey, bytes), LayoutWriteResult::Ok);
    const std::vector<BYTE> golden = SmallLayoutBytes();
    // The size is checked first, so a length mismatch shows as one rather than as a long byte
    // diff.
    ASSERT_EQ(golden.size(), kSmallFileSize);
    EXPECT_EQ(bytes, golden);

    // The same through the file.
    CTempPath path(L"golden");
    // WriteLayoutFile with the same key must put the same bytes on disk.
    ASSERT_EQ(WriteLayoutFile(model, path.Path(), settings, kSmallKey), LayoutWriteResult::Ok);
    EXPECT_EQ(FileBytes(path.Path()), golden);
}

// What a reader with a view of `version` restores from the small layout.
void ExpectSmallLayout(const CLayoutData& model, const CTestLayoutView& view, int version)
{
    // Fields that later versions added read as 0 from older files: LayoutLock from version 2,
    // ManualTracing from 4, the lamp layer from 5 and data reversed from 6.
    EXPECT_EQ(model.m_width, 16);
    EXPECT_EQ(model.m_height, 8);
    // With a view, the read resizes it once and sets LayoutWidth and LayoutHeight to the file's
    // grid.
    EXPECT_EQ(view.m_resizes, 1);
    EXPECT_EQ(LayoutWidth, 16);
    EXPECT_EQ(LayoutHeight, 8);
    ASSERT_EQ(model.GetPortCount(), 2);
    EXPECT_EQ(model.GetPointsPerPort(), 4);
    ASSERT_EQ(model.GetUsedCount(), 2);
    // Both ports appear in the used list, in order.
    EXPECT_EQ(model.GetUsedPort(0), 0);
    EXPECT_EQ(model.GetUsedPort(1), 1);

    const LayoutPort& first = model.GetPort(0);
    EXPECT_EQ(first.GetCapacity(), 4);
    ASSERT_EQ(first.GetCount(), 2);
    EXPECT_EQ(first.m_lampFormat, CString(L"RGB"));
    EXPECT_EQ(first.m_lampFormatIndex, 0);
    EXPECT_EQ(first.m_colour, 0x000000FFu);
    EXPECT_EQ(first.m_dataReversed, version >= 6 ? 1 : 0);
    EXPECT_EQ(first.m_adjusted, 1);
    // The file stores only the brightness entries 100 and 50, and the other 6000 − 2 are filled
    // with the default 100. Gamma is stored empty and reads as all 0.
    EXPECT_EQ(first.m_brightness.size(), static_cast<size_t>(kPortTableSize));
    EXPECT_EQ(first.m_brightness[0], 100);
    EXPECT_EQ(first.m_brightness[1], 50);
    EXPECT_EQ(first.m_brightness[2], 100);
    EXPECT_EQ(first.m_brightness[5999], 100);
    EXPECT_EQ(first.m_gamma, std::vector<BYTE>(kPortTableSize, 0));
    const CLPoint& a = first.GetPoint(0);
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.y, 2);
    // Stored 0.125 lies in column 2 of the 16 columns, not in the lamp's
    // column 1: rebuilt from the cell. The row's 0.25 lies in row 2.
    EXPECT_EQ(a.m_normX, 1.5 / 16);
    // 0.25 × 8 = 2.0 lies in row 2, the lamp's own row, so it is kept as stored.
    EXPECT_EQ(a.m_normY, 0.25);
    EXPECT_EQ(a.m_lampFormat, 0);
    EXPECT_EQ(a.m_masked, 0);
    EXPECT_EQ(a.m_layer, 0);
    const CLPoint& b = first.GetPoint(1);
    EXPECT_EQ(b.x, 3);
    EXPECT_EQ(b.y, 2);
    // Stored as 0x80000000: unset (not -214.7483648), so the lamp's
    // position is its cell's centre.
    EXPECT_EQ(b.m_normX, 3.5 / 16);
    EXPECT_EQ(b.m_normY, 2.5 / 8);
    EXPECT_EQ(b.m_lampFormat, 1);
    EXPECT_EQ(b.m_masked, 1);
    EXPECT_EQ(b.m_layer, version >= 5 ? 2 : 0);

    const LayoutPort& second = model.GetPort(1);
    EXPECT_EQ(second.GetCount(), 0);
    EXPECT_EQ(second.m_lampFormat, CString(L"GRB"));
    EXPECT_EQ(second.m_lampFormatIndex, 1);
    EXPECT_EQ(second.m_colour, 0x0000FF00u);
    EXPECT_EQ(second.m_adjusted, 0);
    // Port 1 stores short default tables, so its brightness is all 100 and m_adjusted is 0.
    EXPECT_EQ(second.m_brightness, std::vector<BYTE>(kPortTableSize, 100));

    const CLayoutProjectSettings& s = view.m_settings;
    ASSERT_EQ(s.m_controllers.GetSize(), 1);
    EXPECT_EQ(s.m_controllers[0], 2);
    EXPECT_EQ(s.m_controllerCount, 1);
    // Scramble added a type beforehand. Two entries means the file's list replaced the old one
    // rather than being appended to it.
    ASSERT_EQ(LampTypeList.GetSize(), 2);
    EXPECT_EQ(LampTypeList[0], CString(L"RGB"));
    EXPECT_EQ(LampTypeList[1], CString(L"GRB"));
    EXPECT_EQ(s.m_lampFormat, CString(L"RGB"));
    EXPECT_EQ(s.m_portsPerController, 2);
    EXPECT_EQ(s.m_channelsPerPort, 12);
    EXPECT_EQ(s.m_lampsPerPort, 4);
    EXPECT_EQ(s.m_doubleSided, 0);
    EXPECT_EQ(s.m_showGrid, 1);
    EXPECT_EQ(s.m_allowOverlap, 0);
    EXPECT_EQ(s.m_allowMaxLamps, 1);
    EXPECT_EQ(s.m_controllerModel, CString(L"A"));
    EXPECT_EQ(AlignToGrid, 1);
    EXPECT_EQ(s.m_showXY, 1);
    EXPECT_EQ(s.m_randomColours, 0);
    EXPECT_EQ(s.m_swatchColour, 0x00123456u);
    ASSERT_EQ(s.m_hRulers.GetSize(), 1);
    EXPECT_EQ(s.m_hRulers[0], 5);
    EXPECT_EQ(s.m_vRulers.GetSize(), 0);
    EXPECT_EQ(LayoutLock, version >= 2 ? 1 : 0);
    EXPECT_EQ(WireSelectedPortDirectly, 0);
    EXPECT_EQ(ManualTracing, version >= 4 ? 1 : 0);
    EXPECT_EQ(s.m_dataOffset, 3);
    EXPECT_EQ(s.m_loaded, 1);
    // One user curve is stored; its first entries 7 and 1 and its last, 255, are checked.
    EXPECT_EQ(GammaCurveTables.m_count, 1);
    EXPECT_EQ(GammaCurveTables.m_curves[0][0], 7);
    EXPECT_EQ(GammaCurveTables.m_curves[0][1], 1);
    EXPECT_EQ(GammaCurveTables.m_curves[0][255], 255);
}

// Settings a reader must overwrite, so that a field it skips shows.
void Scramble(CTestLayoutView& view)
{
    // Every value set here differs from the small layout's, so a field the reader skips keeps its
    // scrambled value and fails ExpectSmallLayout.
    CLayoutProjectSettings& s = view.m_settings;
    s.SetControllers(3, 9);
    s.m_lampFormat = L"X";
    s.m_portsPerController = 99;
    s.m_channelsPerPort = 99;
    s.m_lampsPerPort = 99;
    s.m_doubleSided = 7;
    s.m_showGrid = 7;
    s.m_allowOverlap = 7;
    s.m_allowMaxLamps = 7;
    s.m_controllerModel = L"old";
    s.m_showXY = 7;
    s.m_randomColours = 7;
    s.m_swatchColour = 7;
    s.m_hRulers.Add(1);
    s.m_hRulers.Add(2);
    // The small layout has one horizontal ruler and no vertical one, so the read must clear these
    // extra entries.
    s.m_vRulers.Add(3);
    s.m_dataOffset = 77;
    LampTypeList.Add(L"BGR");
    AlignToGrid = 7;
    LayoutLock = 7;
    WireSelectedPortDirectly = 7;
    ManualTracing = 7;
    // The file stores one curve, with 7 as its first entry.
    GammaCurveTables.m_count = 3;
    GammaCurveTables.m_curves[0][0] = 99;
}

TEST_F(LayoutFileGolden, ReaderRestoresEveryFieldOfEveryVersion)
{
    // Versions 1 to 6 of the same layout, each read into a fresh model and a scrambled view.
    for (int version = 1; version <= 6; ++version) {
        SCOPED_TRACE(version);
        CTempPath path(L"golden_read");
        ASSERT_TRUE(WriteFileBytes(path.Path(), SmallLayoutBytes(version)));
        CLayoutData model;
        CTestLayoutView view;
        Scramble(view);
        ASSERT_EQ(ReadLayoutFile(&view, path.Path(), model), LayoutReadResult::Ok);
        ExpectSmallLayout(model, view, version);
        // A version-6 reading writes back to the same bytes, but for the
        // normalised positions that were rebuilt from their cells (lamp A's
        // x, lamp B's x and y: bytes within the two lamp records); and what
        // it writes reads and writes back to itself.
        if (version == 6) {
            std::vector<BYTE> again;
            ASSERT_EQ(BuildLayoutFileBytes(model, view.m_settings, kSmallKey, again), LayoutWriteResult::Ok);
            const std::vector<BYTE> original = SmallLayoutBytes();
            ASSERT_EQ(again.size(), original.size());
            size_t changed = 0;
            for (size_t k = 0; k < again.size(); ++k) {
                if (again[k] == original[k])
                    continue;
                ++changed;
                // The bytes from kLampAAt + 14 to the end of lamp B's record hold the normalised
                // positions. A change anywhere else would mean another field did not survive the
                // read.
                EXPECT_TRUE(k >= kLampAAt + 14 && k < kLampBAt + 2 * kLayoutLampRecordSize) << k;
            }
            // At least one byte must differ, because positions rebuilt from their cells encode to
            // other integers.
            EXPECT_GT(changed, 0u);
            CLayoutData reread;
            // Read without a view into a new model, then written again with the first read's
            // settings.
            ASSERT_EQ(ReadLayoutBytes(nullptr, again.data(), again.size(), reread), LayoutReadResult::Ok);
            std::vector<BYTE> third;
            ASSERT_EQ(BuildLayoutFileBytes(reread, view.m_settings, kSmallKey, third), LayoutWriteResult::Ok);
            // After one read and write, the bytes reproduce themselves.
            EXPECT_EQ(third, again);
        }
    }
}

TEST_F(LayoutFileGolden, WithoutAViewOnlyTheKindSizeAndPortsChange)
{
    std::vector<BYTE> bytes = SmallLayoutBytes();
    // Byte 11 of the file holds the template kind.
    bytes[11] = 2; // template kind
    CLayoutData model;
    // Each value set below differs from the file's, to show that a read without a view leaves it
    // alone.
    model.m_templateKind = 0;
    LampTypeList.RemoveAll();
    LampTypeList.Add(L"ZZZ");
    LayoutLock = 5;
    GammaCurveTables.m_curves[0][0] = 42;
    ASSERT_EQ(ReadGuarded(nullptr, bytes, model), LayoutReadResult::Ok);
    EXPECT_EQ(model.m_templateKind, 2);
    EXPECT_EQ(model.m_width, 16);
    EXPECT_EQ(model.m_height, 8);
    ASSERT_EQ(model.GetPortCount(), 2);
    EXPECT_EQ(model.GetPort(0).GetCount(), 2);
    EXPECT_EQ(model.GetPort(1).m_lampFormat, CString(L"GRB"));
    // The editor-wide values stay.
    EXPECT_EQ(LayoutWidth, 256);
    EXPECT_EQ(LayoutHeight, 128);
    ASSERT_EQ(LampTypeList.GetSize(), 1);
    EXPECT_EQ(LampTypeList[0], CString(L"ZZZ"));
    EXPECT_EQ(LayoutLock, 5);
    EXPECT_EQ(GammaCurveTables.m_curves[0][0], 42);
}

TEST_F(LayoutFileGolden, AViewKeepsTheModelsTemplateKind)
{
    std::vector<BYTE> bytes = SmallLayoutBytes();
    bytes[11] = 3;
    CLayoutData model;
    model.m_templateKind = 1;
    CTestLayoutView view;
    // With a view, the file's kind 3 is ignored and the model keeps its 1.
    ASSERT_EQ(ReadGuarded(&view, bytes, model), LayoutReadResult::Ok);
    EXPECT_EQ(model.m_templateKind, 1);
}

TEST_F(LayoutFileGolden, EmptyPortsAndDefaultTablesWriteShortBlocks)
{
    CLayoutData model; // eight empty ports of 256
    CLayoutProjectSettings settings;
    settings.SetControllers(1, 8);
    // With no lamp types, the header holds an empty list.
    LampTypeList.RemoveAll();
    std::vector<BYTE> bytes;
    ASSERT_EQ(BuildLayoutFileBytes(model, settings, kSmallKey, bytes), LayoutWriteResult::Ok);
    // Largest x and y are 0 (masked), at header offsets 14 and 18.
    const std::vector<BYTE> largest(bytes.begin() + kHeaderAt + 14, bytes.begin() + kHeaderAt + 22);
    EXPECT_EQ(largest, std::vector<BYTE>({ 0, 0, 0, 0x1F, 0, 0, 0, 0x1F }));
    // Each port: a 19-byte port block, then tables of length 4 with n = 0.
    const size_t headerLength = (bytes[kHeaderAt] << 8) | (bytes[kHeaderAt + 1] ^ 0x1F);
    size_t at = kHeaderAt + headerLength;
    for (int p = 0; p < 8; ++p) {
        // The masked length is in the block's second byte and must be 19 for each port.
        EXPECT_EQ(bytes[at + 1] ^ 0x1F, 19);
        at += 19;
        // Brightness, then gamma, each in the four-byte short form of a default table.
        for (int table = 0; table < 2; ++table) {
            EXPECT_EQ(std::vector<BYTE>(bytes.begin() + at, bytes.begin() + at + 4),
                std::vector<BYTE>({ 0x00, 0x04 ^ 0x1F, 0x00, 0x00 }));
            at += 4;
        }
    }
    EXPECT_EQ(bytes.size(), at + 1); // the curve count, 0
    EXPECT_EQ(bytes.back(), 0);

    CLayoutData read;
    CTestLayoutView view;
    // Reading the short blocks back gives full default tables and m_adjusted 0.
    ASSERT_EQ(ReadGuarded(&view, bytes, read), LayoutReadResult::Ok);
    EXPECT_EQ(read.GetPortCount(), 8);
    EXPECT_EQ(read.GetPort(3).m_adjusted, 0);
    EXPECT_EQ(read.GetPort(3).m_brightness, std::vector<BYTE>(kPortTableSize, 100));
}

TEST_F(LayoutFileGolden, OnlyTheLastTableEntryChangedStoresAllEntries)
{
    CLayoutData model;
    CLayoutProjectSettings settings;
    BuildSmallLayout(model, settings);
    // The stored count runs up to the last entry that differs from the default, as the small
    // layout's stored brightness {100, 50} shows. So a single change at entry 5999 stores all
    // 6000.
    model.GetPort(1).m_gamma[5999] = 2;
    std::vector<BYTE> bytes;
    ASSERT_EQ(BuildLayoutFileBytes(model, settings, kSmallKey, bytes), LayoutWriteResult::Ok);
    // Port 1's gamma block: length 6004, n 6000.
    EXPECT_EQ(bytes[kPort1GammaAt], 6004 >> 8);
    // 6004 is 0x1774: the high byte 0x17 is written plain and the low byte 0x74 masked. The count
    // 6000 follows, unmasked.
    EXPECT_EQ(bytes[kPort1GammaAt + 1], (6004 & 0xFF) ^ 0x1F);
    EXPECT_EQ(bytes[kPort1GammaAt + 2], 6000 >> 8);
    EXPECT_EQ(bytes[kPort1GammaAt + 3], 6000 & 0xFF);
    CLayoutData read;
    CTestLayoutView view;
    ASSERT_EQ(ReadGuarded(&view, bytes, read), LayoutReadResult::Ok);
    EXPECT_EQ(read.GetPort(1).m_gamma[5999], 2);
    // Entries before the changed one are stored too, and read back as their value 0.
    EXPECT_EQ(read.GetPort(1).m_gamma[5998], 0);
    // A gamma table that is not all zeros marks the port adjusted.
    EXPECT_EQ(read.GetPort(1).m_adjusted, 1);
}

TEST_F(LayoutFileGolden, NormalisedPositionsEncodeByTruncation)
{
    // The scale is 10,000,000, so 0.125 is stored as 1,250,000.
    EXPECT_EQ(EncodeNormalised(0.125), 1250000);
    EXPECT_EQ(EncodeNormalised(-0.00000019), -1); // toward zero
    // 214.0 × 10^7 = 2,140,000,000 fits in a 32-bit LONG. 300.0 and -1e300 do not, and are stored
    // as LONG_MIN, the same integer as the unset marker.
    EXPECT_EQ(EncodeNormalised(214.0), 2140000000);
    EXPECT_EQ(EncodeNormalised(300.0), LONG_MIN);
    EXPECT_EQ(EncodeNormalised(kUnsetNormalised), LONG_MIN);
    EXPECT_EQ(EncodeNormalised(-1e300), LONG_MIN);
    // LONG_MIN decodes to the unset marker, so -214.7483648 is never returned; the next integer up
    // decodes as a position.
    EXPECT_EQ(DecodeNormalised(LONG_MIN), kUnsetNormalised);
    EXPECT_EQ(DecodeNormalised(-2147483647), -214.7483647);
    EXPECT_EQ(DecodeNormalised(5000000), 0.5);
}

TEST_F(LayoutFileGolden, AStoredPositionStoresTheSameIntegerAgain)
{
    // n / 10,000,000 often scales back to just below n; truncating that
    // would move a lamp on every open and save.
    std::mt19937 random(5);
    // LONG_MIN is left out because it decodes to the unset marker rather than to a position.
    std::uniform_int_distribution<LONG> stored(LONG_MIN + 1, LONG_MAX);
    for (int i = 0; i < 200000; ++i) {
        const LONG n = stored(random);
        // The fixed seed gives the same 200,000 values on every run.
        ASSERT_EQ(EncodeNormalised(DecodeNormalised(n)), n) << n;
    }
    // A decoded value that lands a hair below its integer is still encoded back to that integer.
    EXPECT_EQ(EncodeNormalised(1.6367299), 16367299);
    EXPECT_EQ(EncodeNormalised(1.63672999), 16367299); // a real fraction is still cut
}

} // namespace

namespace {

// What the controller library and the preview program take: the parsed
// contents, lamps decoded at once or later from the file's bytes.
TEST(LayoutFileContentsTest, ParsedContentsOfTheSmallLayout)
{
    const std::vector<BYTE> bytes = SmallLayoutBytes();
    LayoutFileContents c;
    // By default the parse decodes every lamp record.
    ASSERT_EQ(ParseLayoutBytes(bytes.data(), bytes.size(), c), LayoutReadResult::Ok);
    EXPECT_EQ(c.version, 6);
    // The small layout's key is 0x1F, the same value the test helpers XOR into the low bytes.
    EXPECT_EQ(c.key, 0x1F);
    // The largest x and y over the lamps at (1, 2) and (3, 2).
    EXPECT_EQ(c.largestX, 3u);
    EXPECT_EQ(c.largestY, 2u);
    ASSERT_EQ(c.ports.size(), 2u);
    EXPECT_EQ(c.ports[0].capacity, 4);
    EXPECT_EQ(c.ports[0].lampCount, 2);
    EXPECT_EQ(c.ports[0].dataOffset, 3);
    // Only the stored brightness entries are kept, and gamma was stored empty.
    EXPECT_EQ(c.ports[0].brightness, std::vector<BYTE>({ 100, 50 }));
    EXPECT_TRUE(c.ports[0].gamma.empty());
    // The byte offset of port 0's first lamp record in the file.
    EXPECT_EQ(c.ports[0].lampRecordsAt, kLampAAt);
    ASSERT_EQ(c.ports[0].lamps.size(), 2u);
    EXPECT_EQ(c.ports[0].lamps[1].x, 3);
    EXPECT_EQ(c.ports[0].lamps[1].m_layer, 2);

    LayoutFileContents later;
    // Passing false leaves the lamps undecoded; lampRecordsAt still says where they are.
    ASSERT_EQ(ParseLayoutBytes(bytes.data(), bytes.size(), later, false), LayoutReadResult::Ok);
    EXPECT_TRUE(later.ports[0].lamps.empty());
    CLPoint lamps[2];
    // Decodes two records from the file's bytes into the caller's array.
    DecodeLayoutLamps(bytes.data(), later, later.ports[0].lampRecordsAt, 2, lamps);
    EXPECT_EQ(lamps[0].x, 1);
    // ReadLayoutBytes gives lamp A 1.5 / 16, but this decode keeps the stored 0.125. It also
    // leaves lamp B's unset y unset rather than moving it to the cell's centre.
    EXPECT_EQ(lamps[0].m_normX, 0.125);
    EXPECT_EQ(lamps[1].m_normY, kUnsetNormalised);
    EXPECT_EQ(lamps[1].m_masked, 1);
}

} // namespace
