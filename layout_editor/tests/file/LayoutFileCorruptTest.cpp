// Files that break the format's counts, lengths and limits: each is refused
// as a whole, leaves the model, the view and the editor-wide values as they
// were, and is read from a buffer whose end touches an inaccessible page.
// The limits themselves are accepted.
#include "SmallLayout.h"

#include <functional>
#include <string>

namespace {

// Stores `value` as two bytes, high byte first, with only the low byte XORed with 0x1F, and keeps
// only its low 16 bits. Example: 70 (0x46) becomes 0x00, 0x59, since 0x46 ^ 0x1F = 0x59.
void SetMaskedU16(std::vector<BYTE>& f, size_t at, unsigned value)
{
    f[at] = static_cast<BYTE>(value >> 8);
    f[at + 1] = static_cast<BYTE>((value & 0xFF) ^ 0x1F);
}

// Inverse of SetMaskedU16: it undoes the XOR on the low byte and joins the two bytes, so 0x00,
// 0x59 reads back as 70.
unsigned MaskedU16(const std::vector<BYTE>& f, size_t at)
{
    return (f[at] << 8) | (f[at + 1] ^ 0x1F);
}

// Replaces `remove` bytes at `at` with `insert` and adds the size change to
// the masked lengths of the enclosing blocks.
void Splice(std::vector<BYTE>& f, size_t at, size_t remove, const std::vector<BYTE>& insert,
    std::initializer_list<size_t> blocks)
{
    // Signed, so an insert shorter than the removal lowers the lengths. Example: Counted(1024,
    // 'R') is 1026 bytes in place of 5, a change of 1021, taking the header length of 71 to 1092.
    const long long change = static_cast<long long>(insert.size()) - static_cast<long long>(remove);
    // The lengths are patched before any byte moves. Each offset in `blocks` therefore names a
    // length field in the unedited file, and that field lies before `at`.
    for (size_t block : blocks)
        SetMaskedU16(f, block, static_cast<unsigned>(MaskedU16(f, block) + change));
    // Erase and then insert at the same position, so the bytes after the edit keep their order and
    // shift by `change`.
    f.erase(f.begin() + static_cast<std::ptrdiff_t>(at), f.begin() + static_cast<std::ptrdiff_t>(at + remove));
    f.insert(f.begin() + static_cast<std::ptrdiff_t>(at), insert.begin(), insert.end());
}

// A two-byte count, high byte first and not masked, followed by n copies of `fill`. For n = 1023
// that is 0x03, 0xFF and then 1023 bytes.
std::vector<BYTE> Counted(unsigned n, BYTE fill)
{
    // Sized once: GCC 12's release build takes the grow-then-insert for an
    // out-of-bounds move.
    std::vector<BYTE> bytes(2 + static_cast<size_t>(n), fill);
    bytes[0] = static_cast<BYTE>(n >> 8);
    bytes[1] = static_cast<BYTE>(n & 0xFF);
    return bytes;
}

// A table block of n entries.
std::vector<BYTE> Table(unsigned n, BYTE fill)
{
    // The masked length 4 + n covers the length field itself, the count and the n entries: n =
    // 6000 gives length 6004, bytes 0x17 and 0x74 ^ 0x1F. With n = 0 this is the four-byte block
    // 0x00, 0x04 ^ 0x1F, 0x00, 0x00 that a default table is written as.
    std::vector<BYTE> bytes = { static_cast<BYTE>((4 + n) >> 8), static_cast<BYTE>(((4 + n) & 0xFF) ^ 0x1F) };
    const std::vector<BYTE> body = Counted(n, fill);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The small layout with its controllers replaced by counts adding up to
// `ports`, and its second port repeated until there are `ports` ports.
std::vector<BYTE> ManyPorts(int ports)
{
    std::vector<BYTE> f = SmallLayoutBytes();
    // The header's port count is set first; the controller list and the port blocks below are
    // rebuilt to agree with it.
    SetMaskedU16(f, kHeaderAt + 2, static_cast<unsigned>(ports));
    std::vector<BYTE> controllers;
    int left = ports;
    std::vector<BYTE> counts;
    // Splits the ports into one-byte counts of at most 255, each masked. 5120 ports give twenty
    // counts of 255 and one of 20, so 21 controllers.
    while (left > 0) {
        const int n = std::min(left, 255);
        counts.push_back(static_cast<BYTE>(n ^ 0x1F));
        left -= n;
    }
    // The number of counts goes in front, as a masked 16-bit value.
    controllers.push_back(static_cast<BYTE>(counts.size() >> 8));
    controllers.push_back(static_cast<BYTE>((counts.size() & 0xFF) ^ 0x1F));
    controllers.insert(controllers.end(), counts.begin(), counts.end());
    // Port 1 of the small layout has no lamps, so its block and its two tables, up to the curves,
    // serve as an empty port to copy.
    const std::vector<BYTE> emptyPort(f.begin() + kPort1At, f.begin() + kCurvesAt);
    std::vector<BYTE> portBlocks;
    for (int p = 0; p < ports; ++p)
        portBlocks.insert(portBlocks.end(), emptyPort.begin(), emptyPort.end());
    // The ports are replaced before the header is spliced. The header splice changes the file's
    // size ahead of kPort0At and would move the ports away from the offsets these constants name.
    // No length is patched here, because port blocks sit inside no other block.
    Splice(f, kPort0At, kCurvesAt - kPort0At, portBlocks, {});
    // The small layout's controller list is three bytes here: a count of 1 and one count byte. The
    // header's length grows by the difference, 20 bytes for 5120 ports.
    Splice(f, kHeaderAt + 22, 3, controllers, { kHeaderAt });
    return f;
}

// One edit of the small layout's bytes, and whether the reader must accept the result.
struct Case {
    const char* name;
    std::function<void(std::vector<BYTE>&)> edit;
    bool accepted; // a limit itself, read normally
};

const std::vector<Case>& Cases()
{
    // Built once, on first use. Each edit starts from a fresh copy of SmallLayoutBytes, so the k
    // offsets are positions in the unedited file. The accepted cases pin each limit from its other
    // side: 1023 bytes of lamp format against 1024, 6000 table entries against 6001, four curves
    // against five, 5120 ports against 5121.
    static const std::vector<Case> cases = {
        { "header length below its own field", [](auto& f) { SetMaskedU16(f, kHeaderAt, 1); }, false },
        { "header length too short", [](auto& f) { SetMaskedU16(f, kHeaderAt, 60); }, false },
        { "header length one short", [](auto& f) { SetMaskedU16(f, kHeaderAt, 70); }, false },
        { "header length too long", [](auto& f) { SetMaskedU16(f, kHeaderAt, 72); }, false },
        { "header length past the file", [](auto& f) { SetMaskedU16(f, kHeaderAt, 0xFFFF); }, false },
        { "port block too short", [](auto& f) { SetMaskedU16(f, kPort0At, 10); }, false },
        { "port block one short", [](auto& f) { SetMaskedU16(f, kPort0At, 18); }, false },
        { "port block past the file", [](auto& f) { SetMaskedU16(f, kPort1At, 0x1000); }, false },
        { "brightness block shorter than its entries", [](auto& f) { SetMaskedU16(f, kPort0BrightnessAt, 5); }, false },
        { "gamma block past the file", [](auto& f) { SetMaskedU16(f, kPort1GammaAt, 300); }, false },
        { "lamp record too short", [](auto& f) { SetMaskedU16(f, kLampAAt, 28); }, false },
        { "lamp record past the file", [](auto& f) { SetMaskedU16(f, kLampBAt, 0x2000); }, false },
        { "more lamps than records", [](auto& f) { SetMaskedU16(f, kPort0At + 4, 3); }, false },
        { "zero ports", [](auto& f) { SetMaskedU16(f, kHeaderAt + 2, 0); }, false },
        { "zero points per port", [](auto& f) { SetMaskedU16(f, kHeaderAt + 4, 0); }, false },
        { "zero width", [](auto& f) { f[kHeaderAt + 9] = 0x1F; }, false },
        { "negative height", [](auto& f) { f[kHeaderAt + 10] = 0x80; }, false },
        { "controller counts below the ports", [](auto& f) { f[kHeaderAt + 24] = 1 ^ 0x1F; }, false },
        { "controller counts above the ports", [](auto& f) { f[kHeaderAt + 24] = 3 ^ 0x1F; }, false },
        { "more controllers than bytes", [](auto& f) { SetMaskedU16(f, kHeaderAt + 22, 200); }, false },
        { "project lamp format of 1024 bytes",
            [](auto& f) { Splice(f, kHeaderAt + 36, 5, Counted(1024, 'R'), { kHeaderAt }); }, false },
        { "project lamp format of 1023 bytes",
            [](auto& f) { Splice(f, kHeaderAt + 36, 5, Counted(1023, 'R'), { kHeaderAt }); }, true },
        { "lamp type of 1024 bytes", [](auto& f) { Splice(f, kHeaderAt + 26, 5, Counted(1024, 'G'), { kHeaderAt }); },
            false },
        { "controller model of 1024 bytes",
            [](auto& f) { Splice(f, kHeaderAt + 51, 4, Counted(1024, 'M'), { kHeaderAt }); }, false },
        { "controller model of 1022 bytes",
            [](auto& f) { Splice(f, kHeaderAt + 51, 4, Counted(1022, 'M'), { kHeaderAt }); }, true },
        { "port lamp format of 1024 bytes",
            [](auto& f) { Splice(f, kPort1At + 6, 5, Counted(1024, 'B'), { kPort1At }); }, false },
        { "port lamp format of 1023 bytes",
            [](auto& f) { Splice(f, kPort1At + 6, 5, Counted(1023, 'B'), { kPort1At }); }, true },
        { "brightness table of 6001 entries", [](auto& f) { Splice(f, kPort1BrightnessAt, 4, Table(6001, 90), {}); },
            false },
        { "brightness table of 6000 entries", [](auto& f) { Splice(f, kPort1BrightnessAt, 4, Table(6000, 90), {}); },
            true },
        { "gamma table of 6001 entries", [](auto& f) { Splice(f, kPort1GammaAt, 4, Table(6001, 1), {}); }, false },
        { "gamma table of 6000 entries", [](auto& f) { Splice(f, kPort1GammaAt, 4, Table(6000, 1), {}); }, true },
        { "five curves",
            [](auto& f) {
                // The curve count is one byte. Four more 256-byte curves are appended so the data
                // is all present, and only the count of five is refused.
                f[kCurvesAt] = 5;
                f.insert(f.end(), 4 * 256, 9);
            },
            false },
        { "four curves",
            [](auto& f) {
                // Three more curves after the small layout's one give four curves with all their
                // data.
                f[kCurvesAt] = 4;
                f.insert(f.end(), 3 * 256, 9);
            },
            true },
        { "curve data missing", [](auto& f) { f[kCurvesAt] = 2; }, false },
        { "5121 ports", [](auto& f) { f = ManyPorts(5121); }, false },
        { "5120 ports", [](auto& f) { f = ManyPorts(5120); }, true },
        { "65 rulers are cut to 60",
            [](auto& f) {
                // A count of 65, masked like the other 16-bit counts, then 65 two-byte entries
                // holding 0 to 64, high byte first and not masked.
                std::vector<BYTE> rulers = { 0x00, 65 ^ 0x1F };
                for (int i = 0; i < 65; ++i)
                    rulers.insert(rulers.end(), { 0x00, static_cast<BYTE>(i) });
                // Replaces the four bytes of the small layout's single horizontal ruler, its count
                // and the value 5. The header grows by 128, since 132 bytes take the place of 4.
                Splice(f, kHeaderAt + 62, 4, rulers, { kHeaderAt });
            },
            true },
        { "unknown bytes at a block's end are stepped over",
            [](auto& f) {
                // Offset 19 is just past port 0's 19-byte block, and raising its length to 21 puts
                // the two bytes inside it. This splice comes first because the header splice after
                // it moves everything from kHeaderAt + 71 on.
                Splice(f, kPort0At + 19, 0, { 0xAA, 0xBB }, { kPort0At });
                // The header is 71 bytes long, so once its length becomes 72 this byte lies at its
                // end.
                Splice(f, kHeaderAt + 71, 0, { 0xCC }, { kHeaderAt });
            },
            true },
    };
    return cases;
}

class LayoutFileCorrupt : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A loaded layout that a refused file must leave as it is.
        BuildSmallLayout(m_model, m_view.m_settings);
        // Each of these differs from what the small file loads: its port 1 brightness is all 100
        // and it stores one curve. A refused read that still wrote any of them into the compared
        // state would show.
        m_model.GetPort(1).m_brightness[7] = 1;
        m_model.m_templateKind = 1;
        LampTypeList.Add(L"BRG");
        GammaCurveTables.m_count = 2;
        // Taken after those changes, so later comparisons are against this state and not against
        // the small file.
        m_before = Snapshot(m_model, m_view.m_settings);
    }

    // Compares a fresh snapshot of the same model and view settings with the one SetUp took.
    void ExpectUnchanged() { EXPECT_EQ(Snapshot(m_model, m_view.m_settings), m_before); }

    // Members are built in declaration order, so the guard exists before the model and the view
    // and is destroyed after them.
    CEditorValuesGuard m_guard;
    CLayoutData m_model;
    CTestLayoutView m_view;
    std::vector<BYTE> m_before;
};

TEST_F(LayoutFileCorrupt, EveryTruncationIsRefused)
{
    const std::vector<BYTE> whole = SmallLayoutBytes();
    // Every proper prefix of the small file, from zero bytes up to one byte short of the whole.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        // Each prefix is read both with the view and with no view, and both reads must refuse it.
        for (ILayoutFileView* view :
            { static_cast<ILayoutFileView*>(&m_view), static_cast<ILayoutFileView*>(nullptr) }) {
            // An empty prefix has no bytes to place against the guard page, so it goes straight to
            // ReadLayoutBytes with a null pointer and a length of zero.
            const LayoutReadResult result
                = length == 0 ? ReadLayoutBytes(view, nullptr, 0, m_model) : ReadGuarded(view, cut, m_model);
            EXPECT_NE(result, LayoutReadResult::Ok);
            // Zero bytes means nothing was opened. A prefix shorter than the magic cannot show
            // that it is a layout, and any longer prefix is a layout cut short.
            if (length == 0)
                EXPECT_EQ(result, LayoutReadResult::NotOpened);
            else if (length < kLayoutMagicSize)
                EXPECT_EQ(result, LayoutReadResult::NotLayout);
            else
                EXPECT_EQ(result, LayoutReadResult::Corrupt);
        }
        // Stops at the first failing length so one fault is not reported again for every longer
        // prefix.
        if (HasFailure())
            break;
    }
    ExpectUnchanged();
    // No prefix got as far as resizing the view.
    EXPECT_EQ(m_view.m_resizes, 0);
}

TEST_F(LayoutFileCorrupt, BrokenCountsAndLengthsAreRefused)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> f = SmallLayoutBytes();
        c.edit(f);
        // Accepted cases read into a local model, so the fixture's model stays as SetUp left it
        // for the refused cases.
        if (c.accepted) {
            CLayoutData model; // without a view: the editor-wide values stay
            EXPECT_EQ(ReadGuarded(nullptr, f, model), LayoutReadResult::Ok);
            continue;
        }
        // The magic is intact in every case, so the answer is Corrupt rather than NotLayout, both
        // with a view and without one. ExpectUnchanged then shows that nothing was partly applied.
        EXPECT_EQ(ReadGuarded(&m_view, f, m_model), LayoutReadResult::Corrupt);
        EXPECT_EQ(ReadGuarded(nullptr, f, m_model), LayoutReadResult::Corrupt);
        ExpectUnchanged();
    }
    // Counted over all refused cases together.
    EXPECT_EQ(m_view.m_resizes, 0);
}

TEST_F(LayoutFileCorrupt, AcceptedLimitsReadTheirValues)
{
    CLayoutData model;
    CTestLayoutView view;
    std::vector<BYTE> f = SmallLayoutBytes();
    // The same edit as the accepted 1023-byte port lamp format case; here the string must also
    // come back whole.
    Splice(f, kPort1At + 6, 5, Counted(1023, 'B'), { kPort1At });
    ASSERT_EQ(ReadGuarded(&view, f, model), LayoutReadResult::Ok);
    EXPECT_EQ(model.GetPort(1).m_lampFormat, CString(std::string(1023, 'B').c_str()));

    // The same view and model are reused. 5120 ports are split as 20 × 255 + 20, hence 21
    // controllers.
    f = ManyPorts(5120);
    ASSERT_EQ(ReadGuarded(&view, f, model), LayoutReadResult::Ok);
    EXPECT_EQ(model.GetPortCount(), 5120);
    EXPECT_EQ(view.m_settings.m_controllers.GetSize(), 21);

    // Takes the ruler edit from Cases by name, so these bytes match the case
    // BrokenCountsAndLengthsAreRefused accepts.
    for (const Case& c : Cases()) {
        if (std::string(c.name) != "65 rulers are cut to 60")
            continue;
        f = SmallLayoutBytes();
        c.edit(f);
        ASSERT_EQ(ReadGuarded(&view, f, model), LayoutReadResult::Ok);
        // Only the first 60 of the 65 stored rulers are kept, with values 0 to 59.
        ASSERT_EQ(view.m_settings.m_hRulers.GetSize(), 60);
        EXPECT_EQ(view.m_settings.m_hRulers[59], 59);
        EXPECT_EQ(view.m_settings.m_vRulers.GetSize(), 0); // read after the 65 entries
        // The small layout stores LayoutLock as 1, and with the rulers cut it is still read as
        // stored.
        EXPECT_EQ(LayoutLock, 1);
    }
}

TEST_F(LayoutFileCorrupt, LampsBeyondThePortsCapacityAreSteppedOver)
{
    std::vector<BYTE> f = SmallLayoutBytes();
    // Port 0 keeps its two lamp records but now claims room for one.
    SetMaskedU16(f, kPort0CapacityAt, 1);
    CLayoutData model;
    CTestLayoutView view;
    ASSERT_EQ(ReadGuarded(&view, f, model), LayoutReadResult::Ok);
    // Only the first record is kept; the second is stepped over rather than read.
    ASSERT_EQ(model.GetPort(0).GetCount(), 1);
    EXPECT_EQ(model.GetPort(0).GetPoint(0).x, 1);
    // The port after the skipped record still reads in place.
    EXPECT_EQ(model.GetPort(1).m_lampFormat, CString(L"GRB"));
    EXPECT_EQ(model.GetPort(1).m_colour, 0x0000FF00u);
    // The curve count, stored after every port, still reads as the file's 1.
    EXPECT_EQ(GammaCurveTables.m_count, 1);
}

TEST_F(LayoutFileCorrupt, LampsBeyondTheLayoutsCapacityAreCut)
{
    std::vector<BYTE> f = SmallLayoutBytes();
    // Every port's capacity becomes 1, while port 0 still holds two records.
    SetMaskedU16(f, kHeaderAt + 4, 1); // points per port
    CLayoutData model;
    CTestLayoutView view;
    ASSERT_EQ(ReadGuarded(&view, f, model), LayoutReadResult::Ok);
    EXPECT_EQ(model.GetPort(0).GetCapacity(), 1);
    // The count is cut to the capacity, and the port after it still reads in place.
    EXPECT_EQ(model.GetPort(0).GetCount(), 1);
    EXPECT_EQ(model.GetPort(1).m_lampFormat, CString(L"GRB"));
}

TEST_F(LayoutFileCorrupt, FilesWithoutTheMagicAreNotLayouts)
{
    std::vector<BYTE> f = SmallLayoutBytes();
    // Changing one byte of the magic is enough to get NotLayout.
    f[0] = 'X';
    EXPECT_EQ(ReadGuarded(&m_view, f, m_model), LayoutReadResult::NotLayout);
    ExpectUnchanged();
    // The empty file is written to disk so that ReadLayoutFile opens it. ReadLayoutBytes with zero
    // bytes answers NotOpened instead, as EveryTruncationIsRefused checks.
    CTempPath empty(L"empty");
    ASSERT_TRUE(WriteFileBytes(empty.Path(), {}));
    // An empty file is a layout cut short; a missing one is told apart from
    // one that cannot be read.
    EXPECT_EQ(ReadLayoutFile(&m_view, empty.Path(), m_model), LayoutReadResult::Corrupt);
    EXPECT_EQ(ReadLayoutFile(&m_view, empty.Path() + L".missing", m_model), LayoutReadResult::NotFound);
    // A missing folder also counts as not found.
    EXPECT_EQ(ReadLayoutFile(&m_view, TempFolder() + L"no_such_folder_7x\\a.lpx", m_model), LayoutReadResult::NotFound);
    ExpectUnchanged();
    // An empty file has no magic.
    EXPECT_FALSE(FileHasLayoutMagic(empty.Path()));
}

} // namespace
