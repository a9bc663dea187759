// Random layouts written and read back: every field the format carries
// comes back; two saves differ only in their key and masked bytes.
#include "LayoutFileTestUtil.h"

#include <random>

namespace {

class LayoutFileRoundTrip : public ::testing::Test {
protected:
    CEditorValuesGuard m_guard;
};

CString RandomText(std::mt19937& random, int maxLength)
{
    // The length runs from 0 to maxLength and the characters from '!' to '~', so the empty string
    // is among the cases.
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<int> letter('!', '~');
    CString text;
    for (int i = length(random); i > 0; --i)
        text += static_cast<wchar_t>(letter(random));
    return text;
}

// Builds a random layout, its view settings and editor-wide values.
void RandomLayout(std::mt19937& random, CLayoutData& model, CLayoutProjectSettings& settings)
{
    // Both ends are inclusive, and every draw comes from the shared generator, so the whole layout
    // follows from the seed.
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int controllers = pick(1, 6);
    settings.SetControllers(controllers, 0);
    int ports = 0;
    // Each controller gets 0 to 9 ports, and their sum is the layout's port count.
    for (int c = 0; c < controllers; ++c) {
        const int n = pick(0, 9);
        settings.m_controllers.SetAt(c, static_cast<WORD>(n));
        ports += n;
    }
    // A file with zero ports is refused, so a draw of all zeros becomes one port on controller 0.
    if (ports == 0) {
        settings.m_controllers.SetAt(0, 1);
        ports = 1;
    }
    const int pointsPerPort = pick(1, 40);
    model.ResetPorts(ports, pointsPerPort, CString(L"RGB"), 0);
    model.m_width = pick(1, 5000);
    model.m_height = pick(1, 5000);
    model.m_templateKind = static_cast<BYTE>(pick(0, 3));
    for (int p = 0; p < ports; ++p) {
        // Each port is built on its own, sized to pointsPerPort, and appended in order.
        LayoutPort record;
        record.Allocate(pointsPerPort);
        record.m_colour = static_cast<COLORREF>(random());
        record.m_lampFormat = RandomText(random, 12);
        record.m_lampFormatIndex = pick(0, 255);
        record.m_dataReversed = static_cast<BYTE>(pick(0, 1));
        // Up to three random entries per table. A draw may hit the same index or store the default
        // value, so some tables stay at their defaults, and m_adjusted is then expected to be 0.
        for (int i = pick(0, 3); i > 0; --i)
            record.m_brightness[static_cast<size_t>(pick(0, kPortTableSize - 1))] = static_cast<BYTE>(pick(0, 255));
        for (int i = pick(0, 3); i > 0; --i)
            record.m_gamma[static_cast<size_t>(pick(0, kPortTableSize - 1))] = static_cast<BYTE>(pick(0, 4));
        std::vector<CLPoint> lamps;
        // At most 30 lamps, and never more than the capacity, because lamps past the capacity are
        // cut on reading.
        for (int i = pick(0, std::min(pointsPerPort, 30)); i > 0; --i) {
            // Anywhere on the grid: a lamp off it makes the file refused.
            CLPoint lamp(pick(0, model.m_width - 1), pick(0, model.m_height - 1));
            // One coordinate in ten is unset. The rest lie between -2 and 2, mostly outside the
            // lamp's cell, so the rebuild from the cell gets exercised.
            lamp.m_normX = pick(0, 9) == 0 ? kUnsetNormalised : std::uniform_real_distribution<double>(-2, 2)(random);
            lamp.m_normY = pick(0, 9) == 0 ? kUnsetNormalised : std::uniform_real_distribution<double>(-2, 2)(random);
            lamp.m_lampFormat = static_cast<BYTE>(pick(0, 255));
            lamp.m_masked = static_cast<BYTE>(pick(0, 1));
            lamp.m_layer = static_cast<BYTE>(pick(0, 255));
            lamps.push_back(lamp);
        }
        record.InsertPoints(lamps.data(), static_cast<int>(lamps.size()));
        model.AppendLoadedPort(record);
    }

    settings.m_lampFormat = RandomText(random, 20);
    // These fields are drawn over the whole 16-bit range.
    settings.m_portsPerController = pick(0, 65535);
    settings.m_channelsPerPort = pick(0, 65535);
    settings.m_lampsPerPort = pick(0, 65535);
    settings.m_doubleSided = pick(0, 1);
    settings.m_showGrid = pick(0, 1);
    settings.m_allowOverlap = pick(0, 1);
    settings.m_allowMaxLamps = pick(0, 1);
    settings.m_controllerModel = RandomText(random, 30);
    if (pick(0, 1) == 1)
        settings.m_controllerModel += L"\x4E2D\x6587"; // wide characters survive as UTF-16
    settings.m_showXY = pick(0, 1);
    settings.m_randomColours = pick(0, 1);
    settings.m_swatchColour = static_cast<COLORREF>(random());
    // At most kMaxRulers each; the round trip compares every entry, so none may be cut on reading.
    for (int i = pick(0, kMaxRulers); i > 0; --i)
        settings.m_hRulers.Add(static_cast<WORD>(pick(0, 65535)));
    for (int i = pick(0, kMaxRulers); i > 0; --i)
        settings.m_vRulers.Add(static_cast<WORD>(pick(0, 65535)));
    settings.m_dataOffset = pick(0, 65535);

    LampTypeList.RemoveAll();
    for (int i = pick(0, 8); i > 0; --i)
        LampTypeList.Add(RandomText(random, 16));
    AlignToGrid = pick(0, 1);
    LayoutLock = pick(0, 1);
    WireSelectedPortDirectly = pick(0, 1);
    ManualTracing = pick(0, 1);
    // Every curve gets random entries, but only the first m_count are compared after reading.
    GammaCurveTables.m_count = pick(0, kMaxUserCurves);
    for (auto& curve : GammaCurveTables.m_curves)
        for (BYTE& level : curve)
            level = static_cast<BYTE>(pick(0, 255));
}

double Stored(double value)
{
    // A value as it comes back from the file. It is truncated to a multiple of 1e-7, so
    // 0.1234567891 becomes 1,234,567 and then 0.1234567. Out-of-range and unset values come back
    // as the unset marker.
    return DecodeNormalised(EncodeNormalised(value));
}

// A lamp as it reads back: its normalised position as stored, rebuilt from
// the cell when that does not lie in the lamp's cell (or is unset).
CLPoint ReadBack(const CLPoint& lamp, int width, int height)
{
    // The grid position and the other fields are copied unchanged; only the normalised coordinates
    // are replaced.
    CLPoint read = lamp;
    read.m_normX = Stored(lamp.m_normX);
    read.m_normY = Stored(lamp.m_normY);
    read.FitNormalisedToCell(width, height);
    return read;
}

// written: the layout that was saved, or (wasRead) a layout read from a
// save of the same layout as `read`.
void ExpectSamePorts(const CLayoutData& written, const CLayoutData& read, bool wasRead = false)
{
    ASSERT_EQ(read.GetPortCount(), written.GetPortCount());
    EXPECT_EQ(read.GetPointsPerPort(), written.GetPointsPerPort());
    EXPECT_EQ(read.m_width, written.m_width);
    EXPECT_EQ(read.m_height, written.m_height);
    // Every port of the saved layout must be listed as used, at its own index.
    ASSERT_EQ(read.GetUsedCount(), written.GetPortCount());
    for (int p = 0; p < written.GetPortCount(); ++p) {
        SCOPED_TRACE(p);
        const LayoutPort& a = written.GetPort(p);
        const LayoutPort& b = read.GetPort(p);
        EXPECT_EQ(read.GetUsedPort(p), p);
        EXPECT_EQ(b.GetCapacity(), a.GetCapacity());
        EXPECT_EQ(b.m_colour, a.m_colour);
        EXPECT_EQ(b.m_lampFormat, a.m_lampFormat);
        EXPECT_EQ(b.m_lampFormatIndex, a.m_lampFormatIndex);
        EXPECT_EQ(b.m_dataReversed, a.m_dataReversed);
        EXPECT_EQ(b.m_brightness, a.m_brightness);
        EXPECT_EQ(b.m_gamma, a.m_gamma);
        // The flag is expected only when a table differs from its default, 100 for brightness and
        // 0 for gamma.
        const bool adjusted = a.m_brightness != std::vector<BYTE>(kPortTableSize, 100)
            || a.m_gamma != std::vector<BYTE>(kPortTableSize, 0);
        EXPECT_EQ(b.m_adjusted, adjusted ? 1 : 0);
        ASSERT_EQ(b.GetCount(), a.GetCount());
        for (int i = 0; i < a.GetCount(); ++i) {
            const CLPoint& x = a.GetPoint(i);
            const CLPoint& y = b.GetPoint(i);
            EXPECT_EQ(y.x, x.x);
            EXPECT_EQ(y.y, x.y);
            // A layout that was already read holds stored and fitted positions, so those are
            // compared directly.
            const CLPoint expected = wasRead ? x : ReadBack(x, written.m_width, written.m_height);
            EXPECT_EQ(y.m_normX, expected.m_normX);
            EXPECT_EQ(y.m_normY, expected.m_normY);
            // Each position that is read lies in its lamp's cell, whatever was stored.
            EXPECT_TRUE(y.NormalisedInCell(read.m_width, read.m_height));
            EXPECT_EQ(y.m_lampFormat, x.m_lampFormat);
            EXPECT_EQ(y.m_masked, x.m_masked);
            EXPECT_EQ(y.m_layer, x.m_layer);
        }
    }
}

TEST_F(LayoutFileRoundTrip, RandomLayoutsComeBackWhole)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        CLayoutData model;
        CLayoutProjectSettings settings;
        RandomLayout(random, model, settings);
        // The editor-wide values are copied before the reset, so they can be compared with what
        // the read puts back.
        const CStringArray* types = &LampTypeList;
        std::vector<CString> lampTypes(types->GetData(), types->GetData() + types->GetSize());
        const int align = AlignToGrid, lock = LayoutLock, wire = WireSelectedPortDirectly, tracing = ManualTracing;
        const CGammaCurveTables curves = GammaCurveTables;

        CTempPath path(L"random");
        // No key is passed, so the writer chooses it; see TwoSavesDifferOnlyInKeyAndMaskedBytes.
        ASSERT_EQ(WriteLayoutFile(model, path.Path(), settings), LayoutWriteResult::Ok);
        // Called between the write and the read, so values that RandomLayout set cannot pass for
        // values the read restored.
        CEditorValuesGuard::Reset();

        CLayoutData read;
        CTestLayoutView view;
        ASSERT_EQ(ReadLayoutFile(&view, path.Path(), read), LayoutReadResult::Ok);
        ExpectSamePorts(model, read);
        const CLayoutProjectSettings& s = view.m_settings;
        ASSERT_EQ(s.m_controllers.GetSize(), settings.m_controllers.GetSize());
        for (INT_PTR c = 0; c < s.m_controllers.GetSize(); ++c)
            EXPECT_EQ(s.m_controllers[c], settings.m_controllers[c]);
        // The controller count equals the length of the list.
        EXPECT_EQ(s.m_controllerCount, settings.m_controllers.GetSize());
        EXPECT_EQ(s.m_lampFormat, settings.m_lampFormat);
        EXPECT_EQ(s.m_portsPerController, settings.m_portsPerController);
        EXPECT_EQ(s.m_channelsPerPort, settings.m_channelsPerPort);
        EXPECT_EQ(s.m_lampsPerPort, settings.m_lampsPerPort);
        EXPECT_EQ(s.m_doubleSided, settings.m_doubleSided);
        EXPECT_EQ(s.m_showGrid, settings.m_showGrid);
        EXPECT_EQ(s.m_allowOverlap, settings.m_allowOverlap);
        EXPECT_EQ(s.m_allowMaxLamps, settings.m_allowMaxLamps);
        EXPECT_EQ(s.m_controllerModel, settings.m_controllerModel);
        EXPECT_EQ(s.m_showXY, settings.m_showXY);
        EXPECT_EQ(s.m_randomColours, settings.m_randomColours);
        EXPECT_EQ(s.m_swatchColour, settings.m_swatchColour);
        ASSERT_EQ(s.m_hRulers.GetSize(), settings.m_hRulers.GetSize());
        for (INT_PTR i = 0; i < s.m_hRulers.GetSize(); ++i)
            EXPECT_EQ(s.m_hRulers[i], settings.m_hRulers[i]);
        ASSERT_EQ(s.m_vRulers.GetSize(), settings.m_vRulers.GetSize());
        for (INT_PTR i = 0; i < s.m_vRulers.GetSize(); ++i)
            EXPECT_EQ(s.m_vRulers[i], settings.m_vRulers[i]);
        EXPECT_EQ(s.m_dataOffset, settings.m_dataOffset);
        EXPECT_EQ(
            std::vector<CString>(LampTypeList.GetData(), LampTypeList.GetData() + LampTypeList.GetSize()), lampTypes);
        EXPECT_EQ(AlignToGrid, align);
        EXPECT_EQ(LayoutLock, lock);
        EXPECT_EQ(WireSelectedPortDirectly, wire);
        EXPECT_EQ(ManualTracing, tracing);
        ASSERT_EQ(GammaCurveTables.m_count, curves.m_count);
        // Only the curves within the count are compared.
        for (int c = 0; c < curves.m_count; ++c)
            EXPECT_EQ(std::vector<BYTE>(GammaCurveTables.m_curves[c], GammaCurveTables.m_curves[c] + kCurveEntries),
                std::vector<BYTE>(curves.m_curves[c], curves.m_curves[c] + kCurveEntries));

        // Without a view the template kind comes back too.
        CLayoutData preview;
        // Read again with no view, into a separate model.
        ASSERT_EQ(ReadLayoutFile(nullptr, path.Path(), preview), LayoutReadResult::Ok);
        EXPECT_EQ(preview.m_templateKind, model.m_templateKind);
        ExpectSamePorts(model, preview);
        // Stops at the first failing round.
        if (HasFailure())
            break;
    }
}

TEST_F(LayoutFileRoundTrip, TwoSavesDifferOnlyInKeyAndMaskedBytes)
{
    std::mt19937 random(7);
    CLayoutData model;
    CLayoutProjectSettings settings;
    RandomLayout(random, model, settings);
    CTempPath first(L"save1");
    CTempPath second(L"save2");
    // Two saves of the same layout and settings, with no key given.
    ASSERT_EQ(WriteLayoutFile(model, first.Path(), settings), LayoutWriteResult::Ok);
    ASSERT_EQ(WriteLayoutFile(model, second.Path(), settings), LayoutWriteResult::Ok);
    const std::vector<BYTE> a = FileBytes(first.Path());
    const std::vector<BYTE> b = FileBytes(second.Path());
    ASSERT_EQ(a.size(), b.size());
    // The key area, bytes 12 to 16, must differ between the two saves.
    EXPECT_NE(std::vector<BYTE>(a.begin() + 12, a.begin() + 17), std::vector<BYTE>(b.begin() + 12, b.begin() + 17));
    // Each file's key is taken as the XOR of those five bytes.
    BYTE ka = 0, kb = 0;
    for (int i = 12; i < 17; ++i) {
        ka ^= a[static_cast<size_t>(i)];
        kb ^= b[static_cast<size_t>(i)];
    }
    // Every other byte is equal, or differs by exactly the two keys' XOR.
    for (size_t i = 17; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            // A byte that differs must differ by the XOR of the two keys, as a byte masked with
            // each key would.
            ASSERT_EQ(a[i] ^ b[i], ka ^ kb) << i;
        }
    }
    CLayoutData readA, readB;
    ASSERT_EQ(ReadLayoutFile(nullptr, first.Path(), readA), LayoutReadResult::Ok);
    ASSERT_EQ(ReadLayoutFile(nullptr, second.Path(), readB), LayoutReadResult::Ok);
    // Both sides went through a read, so their positions are compared as they are, with wasRead
    // set.
    ExpectSamePorts(readA, readB, true);
}

} // namespace
