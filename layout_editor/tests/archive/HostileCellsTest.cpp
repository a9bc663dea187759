// Hostile sizes and lamp cells in every reader of the layout editor (the
// current format with a view and as a template preview, the archive, the
// template archive): a grid side above the largest grid, a lamp on a cell no
// editor writes, more lamps than the process can hold and memory that runs
// out refuse the file and change nothing; lamps outside the file's own grid
// are kept where they are; lamps far apart on the largest grid read back
// with their cells; a lamp that the reader leaves out (beyond the layout's
// points per port) is not looked at.
#include "ArchiveTestUtil.h"

#include <climits>

#include "TemplateArchive.h"

using namespace archivetest;

namespace {

constexpr BYTE kKey[kLayoutKeyBytes] = { 9, 8, 7, 6, 5 };

// A layout of the given grid whose port 0 holds the lamps in order, port 1
// one lamp at (0, 0).
void BuildLayout(CLayoutData& model, int width, int height, const std::vector<CPoint>& cells, int pointsPerPort = 16)
{
    model.m_width = width;
    model.m_height = height;
    model.ResetPorts(2, pointsPerPort, CString(L"RGB"), 0);
    for (const CPoint& cell : cells) {
        CLPoint lamp(cell.x, cell.y);
        lamp.m_normX = 0.25;
        lamp.m_normY = 0.5;
        model.GetPort(0).InsertPoints(&lamp, 1);
    }
    CLPoint other(0, 0);
    model.GetPort(1).InsertPoints(&other, 1);
    model.RebuildUsedPorts();
}

// The readers under test, each from the bytes its writer gives.
enum class Reader { Current, CurrentTemplate, Archive, Template };

const char* NameOf(Reader reader)
{
    switch (reader) {
    case Reader::Current:
        return "current format";
    case Reader::CurrentTemplate:
        return "current format as template";
    case Reader::Archive:
        return "archive";
    default:
        return "template";
    }
}

std::vector<BYTE> Write(Reader reader, const CLayoutData& model)
{
    CLayoutProjectSettings settings;
    settings.SetControllers(1, 2);
    if (reader == Reader::Archive || reader == Reader::Template)
        return WriteArchive(model, settings);
    std::vector<BYTE> bytes;
    EXPECT_EQ(BuildLayoutFileBytes(model, settings, kKey, bytes), LayoutWriteResult::Ok);
    return bytes;
}

LayoutReadResult Read(Reader reader, const std::vector<BYTE>& bytes, CReaderView& view, CLayoutData& model,
    LayoutReadDetails* details = nullptr)
{
    switch (reader) {
    case Reader::Current:
        return ReadLayoutBytes(&view, bytes.data(), bytes.size(), model, details);
    case Reader::CurrentTemplate:
        return ReadLayoutBytes(nullptr, bytes.data(), bytes.size(), model, details);
    case Reader::Archive:
        return ReadArchive(&view, bytes, model, details);
    default: {
        CByteBufferFile file(bytes);
        CArchive ar(&file, CArchive::load);
        int group = 0;
        return LoadTemplateArchive(ar, model, group, details);
    }
    }
}

constexpr Reader kReaders[] = { Reader::Current, Reader::CurrentTemplate, Reader::Archive, Reader::Template };

} // namespace

TEST(HostileCells, ACellNoEditorWritesRefusesTheFileInEveryReaderAndChangesNothing)
{
    CEditorValuesGuard guard;
    struct Case {
        const char* name;
        std::vector<CPoint> cells; // port 0 of a 64 x 32 layout
    };
    const Case cases[] = {
        { "one column left of the grid", { { 0, 0 }, { -1, 5 } } },
        { "one row above the grid", { { 0, 0 }, { 5, -1 } } },
        { "on the column after the largest grid", { { 63, 31 }, { kMaxLayoutSide, 0 } } },
        { "on the row after the largest grid", { { 63, 31 }, { 0, kMaxLayoutSide } } },
        { "at the most negative cell", { { INT_MIN, INT_MIN } } },
        { "at the largest cell", { { INT_MAX, INT_MAX } } },
        { "as far apart as a cell can be", { { INT_MIN, INT_MIN }, { INT_MAX, INT_MAX } } },
        { "far apart across one axis", { { INT_MIN, 0 }, { INT_MAX, 0 } } },
    };
    for (Reader reader : kReaders) {
        for (const Case& c : cases) {
            CLayoutData hostile;
            BuildLayout(hostile, 64, 32, c.cells);
            const std::vector<BYTE> bytes = Write(reader, hostile);

            // What the editor holds before: another layout and its settings.
            CReaderView view;
            CLayoutData model;
            BuildRichLayout(model, view.m_settings);
            LayoutWidth = 64;
            LayoutHeight = 32;
            const std::vector<BYTE> before = Snapshot(model, view.m_settings);

            EXPECT_EQ(Read(reader, bytes, view, model), LayoutReadResult::BadLampCell)
                << NameOf(reader) << ": " << c.name;
            EXPECT_EQ(Snapshot(model, view.m_settings), before) << NameOf(reader) << ": " << c.name;
            EXPECT_EQ(view.m_resizes, 0) << NameOf(reader) << ": " << c.name;
        }
    }
}

TEST(HostileCells, LampsOffTheirOwnGridAreKeptWhereTheyAreInEveryReader)
{
    CEditorValuesGuard guard;
    struct Case {
        const char* name;
        std::vector<CPoint> cells; // port 0 of a 64 x 32 layout
    };
    const Case cases[] = {
        { "on the column after the last", { { 63, 31 }, { 64, 0 } } },
        { "on the row after the last", { { 63, 31 }, { 0, 32 } } },
        { "far out to the right", { { 0, 0 }, { 32877, 0 } } },
        { "on the last cell of the largest grid", { { kMaxLayoutSide - 1, kMaxLayoutSide - 1 } } },
    };
    for (Reader reader : kReaders) {
        for (const Case& c : cases) {
            CLayoutData source;
            BuildLayout(source, 64, 32, c.cells);
            CReaderView view;
            CLayoutData model;
            LayoutReadDetails details;
            ASSERT_EQ(Read(reader, Write(reader, source), view, model, &details), LayoutReadResult::Ok)
                << NameOf(reader) << ": " << c.name;
            EXPECT_TRUE(details.lampsOffGrid) << NameOf(reader) << ": " << c.name;
            EXPECT_EQ(model.m_width, 64) << NameOf(reader) << ": " << c.name;
            EXPECT_EQ(model.m_height, 32) << NameOf(reader) << ": " << c.name;
            const LayoutPort& port = model.GetPort(0);
            ASSERT_EQ(port.GetCount(), static_cast<int>(c.cells.size())) << NameOf(reader) << ": " << c.name;
            for (size_t i = 0; i < c.cells.size(); ++i)
                EXPECT_TRUE(port.GetPoint(static_cast<int>(i)).IsAt(c.cells[i].x, c.cells[i].y))
                    << NameOf(reader) << ": " << c.name << " " << i;
        }
        // A layout whose lamps all lie on its grid says nothing of the kind.
        CLayoutData inside;
        BuildLayout(inside, 64, 32, { { 63, 31 } });
        CReaderView view;
        CLayoutData model;
        LayoutReadDetails details;
        ASSERT_EQ(Read(reader, Write(reader, inside), view, model, &details), LayoutReadResult::Ok) << NameOf(reader);
        EXPECT_FALSE(details.lampsOffGrid) << NameOf(reader);
    }
}

TEST(HostileCells, LampsAtTheGridsLimitsReadBackInEveryReader)
{
    CEditorValuesGuard guard;
    struct Case {
        const char* name;
        int width, height;
        std::vector<CPoint> cells;
    };
    const Case cases[] = {
        { "the four corners", 64, 32, { { 0, 0 }, { 63, 0 }, { 0, 31 }, { 63, 31 } } },
        { "a one-cell grid", 1, 1, { { 0, 0 } } },
        { "the largest grid, lamps far apart", kMaxLayoutSide, kMaxLayoutSide,
            { { 0, 0 }, { kMaxLayoutSide - 1, kMaxLayoutSide - 1 }, { kMaxLayoutSide - 1, 0 } } },
    };
    for (Reader reader : kReaders) {
        for (const Case& c : cases) {
            CLayoutData source;
            BuildLayout(source, c.width, c.height, c.cells);
            CReaderView view;
            CLayoutData model;
            LayoutReadDetails details;
            ASSERT_EQ(Read(reader, Write(reader, source), view, model, &details), LayoutReadResult::Ok)
                << NameOf(reader) << ": " << c.name;
            EXPECT_FALSE(details.lampsOffGrid) << NameOf(reader) << ": " << c.name;
            EXPECT_EQ(model.m_width, c.width) << NameOf(reader) << ": " << c.name;
            EXPECT_EQ(model.m_height, c.height) << NameOf(reader) << ": " << c.name;
            const LayoutPort& port = model.GetPort(0);
            ASSERT_EQ(port.GetCount(), static_cast<int>(c.cells.size())) << NameOf(reader) << ": " << c.name;
            for (size_t i = 0; i < c.cells.size(); ++i)
                EXPECT_TRUE(port.GetPoint(static_cast<int>(i)).IsAt(c.cells[i].x, c.cells[i].y))
                    << NameOf(reader) << ": " << c.name << " " << i;
            // The bounds enclose every lamp, however far apart.
            const CRect& bounds = port.GetBounds();
            for (const CPoint& cell : c.cells) {
                EXPECT_LT(bounds.left, cell.x) << NameOf(reader) << ": " << c.name;
                EXPECT_GE(bounds.right, cell.x) << NameOf(reader) << ": " << c.name;
            }
        }
    }
}

TEST(HostileCells, AGridSideAboveTheLargestIsRefusedByEveryReader)
{
    CEditorValuesGuard guard;
    struct Case {
        const char* name;
        int width, height;
    };
    // Sides the view cannot hold: one past the largest (which a 16-bit side
    // would take as 0), one that would wrap to 32, and the largest a file
    // can claim.
    const Case cases[] = {
        { "one column more than the largest", kMaxLayoutSide + 1, 16 },
        { "one row more than the largest", 16, kMaxLayoutSide + 1 },
        { "a side that wraps to 32 in 16 bits", 65568, 65568 },
        { "64 x 1638432", 64, 1638432 },
        { "the largest a file can hold", INT_MAX, INT_MAX },
    };
    for (Reader reader : kReaders) {
        for (const Case& c : cases) {
            CLayoutData hostile;
            BuildLayout(hostile, c.width, c.height, { { 0, 0 }, { 1, 1 } });
            const std::vector<BYTE> bytes = Write(reader, hostile);
            CReaderView view;
            CLayoutData model;
            BuildRichLayout(model, view.m_settings);
            LayoutWidth = 64;
            LayoutHeight = 32;
            const std::vector<BYTE> before = Snapshot(model, view.m_settings);
            EXPECT_EQ(Read(reader, bytes, view, model), LayoutReadResult::SideTooLarge)
                << NameOf(reader) << ": " << c.name;
            EXPECT_EQ(Snapshot(model, view.m_settings), before) << NameOf(reader) << ": " << c.name;
            EXPECT_EQ(view.m_resizes, 0) << NameOf(reader) << ": " << c.name;
        }
    }
}

TEST(HostileCells, MoreLampsThanTheProcessHoldsOrMemoryRunningOutChangesNothing)
{
    CEditorValuesGuard guard;
    CReadHooksGuard hooks;
    CLayoutData source;
    BuildLayout(source, 64, 32, { { 1, 1 }, { 2, 2 }, { 3, 3 } });
    for (Reader reader : kReaders) {
        const std::vector<BYTE> bytes = Write(reader, source);
        struct Case {
            const char* name;
            long long limit;
            int failAtPort;
            LayoutReadResult expected;
        };
        // Four lamps: three in port 0, one in port 1.
        const Case cases[] = {
            { "one lamp more than the limit", 3, -1, LayoutReadResult::TooLarge },
            { "memory runs out at the first port", 0, 0, LayoutReadResult::NoMemory },
            { "memory runs out at the last port", 0, 1, LayoutReadResult::NoMemory },
        };
        for (const Case& c : cases) {
            SetMaxOpenLampsForTests(c.limit);
            SetLayoutReadFailureForTests(c.failAtPort);
            CReaderView view;
            CLayoutData model;
            BuildRichLayout(model, view.m_settings);
            LayoutWidth = 64;
            LayoutHeight = 32;
            const std::vector<BYTE> before = Snapshot(model, view.m_settings);
            const INT_PTR lampTypes = LampTypeList.GetSize();
            LayoutReadDetails details;
            EXPECT_EQ(Read(reader, bytes, view, model, &details), c.expected) << NameOf(reader) << ": " << c.name;
            EXPECT_EQ(Snapshot(model, view.m_settings), before) << NameOf(reader) << ": " << c.name;
            EXPECT_EQ(LampTypeList.GetSize(), lampTypes) << NameOf(reader) << ": " << c.name;
            EXPECT_EQ(view.m_resizes, 0) << NameOf(reader) << ": " << c.name;
            if (c.expected == LayoutReadResult::TooLarge) {
                EXPECT_EQ(details.lamps, 4) << NameOf(reader);
                EXPECT_EQ(details.lampLimit, 3) << NameOf(reader);
            }
        }
        // At the limit the layout is read.
        SetLayoutReadFailureForTests(-1);
        SetMaxOpenLampsForTests(4);
        CReaderView view;
        CLayoutData model;
        EXPECT_EQ(Read(reader, bytes, view, model), LayoutReadResult::Ok) << NameOf(reader);
        EXPECT_EQ(model.GetPort(0).GetCount(), 3) << NameOf(reader);
    }
}

TEST(HostileCells, ALampTheLayoutHasNoRoomForIsNotLookedAt)
{
    CEditorValuesGuard guard;
    // Points per port 2 on ports of room 3: the third lamp is left out by
    // every reader, so where it lies does not matter.
    for (Reader reader : kReaders) {
        CLayoutData source;
        BuildLayout(source, 64, 32, { { 1, 1 }, { 2, 2 } }, 2);
        CLPoint beyond(INT_MIN, INT_MAX);
        source.GetPort(0).GrowCapacity(3);
        ASSERT_EQ(source.GetPort(0).InsertPoints(&beyond, 1), 1);
        CReaderView view;
        CLayoutData model;
        ASSERT_EQ(Read(reader, Write(reader, source), view, model), LayoutReadResult::Ok) << NameOf(reader);
        EXPECT_EQ(model.GetPort(0).GetCount(), 2) << NameOf(reader);
    }
}
