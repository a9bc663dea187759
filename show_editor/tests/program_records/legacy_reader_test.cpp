// Project files of the older format read into legacy segment records.
#include <gtest/gtest.h>

#include "legacy_project_reader.h"
#include "records_test_support.h"
#include "show_model.h"

#include "Base64.h"
#include "ExeFolder.h"

namespace {

// The fixture owns the segments read. The list holds raw pointers, and each one is deleted when
// the fixture ends.
class LegacyRead : public ::testing::Test {
protected:
    LegacyRead()
        : m_folder(L"pr_legacy")
    {
    }
    ~LegacyRead() override
    {
        for (INT_PTR i = 0; i < m_segments.GetSize(); ++i)
            delete m_segments[i];
    }

    // Writes the body under a root without a version and reads it.
    void Read(const std::string& body, LPCWSTR name = L"old.LEDX")
    {
        // Each call overwrites a file in the temporary folder. The name matters because the
        // resource folder is derived from it.
        m_path = m_folder.File(name);
        // The root element carries no version attribute, and the declaration ends with CR LF.
        WriteFileBytes(m_path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Old>" + body + "</Old>");
        ReadLegacyProjectFile(m_segments, m_path, m_settings);
    }

    CTempFolder m_folder;
    CString m_path;
    LegacySegmentList m_segments;
    ProjSet m_settings;
};

TEST(LegacyResourceFolder, CutsTheNameAtItsFirstDot)
{
    EXPECT_EQ(LegacyResourceFolder(L"D:\\shows\\gate.old.LEDX"), L"D:\\shows\\gate\\");
    EXPECT_EQ(LegacyResourceFolder(L"D:\\shows.v1\\gate.LEDX"), L"D:\\shows.v1\\gate\\");
    EXPECT_EQ(LegacyResourceFolder(L"D:\\shows\\gate"), L"D:\\shows\\gate\\");
}

TEST_F(LegacyRead, SettingsSegmentsAndTheirPrograms)
{
    // These three bytes are Base64-encoded into the segment's schedule attribute and decoded into
    // m_timePlay.
    const unsigned char schedule[3] = { 1, 2, 3 };
    Read("<ProjectSet><PROP_PROJ_SET PROP_PROJ_WIDTH=\"320\" PROP_PROJ_HEIGHT=\"64\" PROP_PROJ_SPEED=\"30\""
         " PROP_PROJ_TFRAME=\"500\" PROP_PROJ_PLAYTFRAME=\"400\" PROP_PROJ_LTYPE=\"2\" PROP_PROJ_WITHRES=\"0\"/>"
         "</ProjectSet><Segments>"
         "<Segment PROP_SEG_NAME=\"4\" PROP_SEG_TFRAME=\"300\" PROP_SEG_TIMEPLAY=\""
        + Base64Encode(schedule, 3)
        + "\">"
          "<Program ProgramType=\"1\" PROP_PROG_ORGFRAME=\"100\" PROP_PROG_EFRAME=\"100\" MT=\"2\">"
          "<Content PTYPE_VIDEO=\"C:\\v\\clip.avi\"/></Program>"
          "<Program ProgramType=\"2\" PROP_PROG_ORGFRAME=\"200\" PROP_PROG_CONTENT_TEXT=\"Hello\">"
          "<Content><Program ProgramType=\"0\" PTYPE_EFFECT=\"6\"><ColorContent PROP_COLOR_CHANGEMODE=\"1\">"
          "<Content>0xFF</Content></ColorContent></Program></Content></Program>"
          "<Program ProgramType=\"5\"/><Program ProgramType=\"\"/><Program/>"
          "</Segment>"
          "<Segment PROP_SEG_NAME=\"\" PROP_SEG_TFRAME=\"50\"/>"
          "</Segments>");
    // PROP_PROJ_WITHRES is 0, so no stored path is looked up in a resource folder.
    EXPECT_EQ(m_settings.m_width, 320);
    EXPECT_EQ(m_settings.m_height, 64);
    EXPECT_EQ(m_settings.m_frameRate, 30);
    EXPECT_EQ(m_settings.m_totalFrames, 500);
    EXPECT_EQ(m_settings.m_playFrames, 400);
    EXPECT_EQ(m_settings.m_layoutType, 2);
    ASSERT_EQ(m_segments.GetSize(), 2);

    const SegmentGourp* first = m_segments[0];
    EXPECT_EQ(first->m_pSegmentInfo->m_number, 4);
    EXPECT_EQ(first->m_pSegmentInfo->m_totalFrames, 300);
    // The decoded bytes fill m_timePlay from its first byte in memory, and the byte after the
    // three given ones stays 0.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&first->m_pSegmentInfo->m_timePlay);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[3], 0);
    ASSERT_NE(first->m_pProgram, nullptr);
    ASSERT_TRUE(first->m_pProgram->IsKindOf(RUNTIME_CLASS(ProgramVideo)));
    const auto* video = static_cast<const ProgramVideo*>(first->m_pProgram);
    EXPECT_EQ(video->m_filePath, L"C:\\v\\clip.avi");
    EXPECT_EQ(video->m_mediaKind, 2);
    EXPECT_EQ(video->m_orgFrames, 100);
    // Programs read from this format get no tree node.
    EXPECT_EQ(video->m_pNode, nullptr);
    ASSERT_NE(first->m_pWords, nullptr);
    EXPECT_EQ(first->m_pWords->m_text, L"Hello");
    EXPECT_EQ(first->m_pWords->m_orgFrames, 200);
    ASSERT_NE(first->m_pWords->m_pTexture, nullptr);
    // The nested type-0 program inside the words' Content becomes the texture, and its Content
    // text 0xFF is read as 255.
    EXPECT_EQ(first->m_pWords->m_pTexture->m_style, 6);
    ASSERT_EQ(first->m_pWords->m_pTexture->m_templates.GetSize(), 1);
    EXPECT_EQ(first->m_pWords->m_pTexture->m_templates[0]->m_colors[0], 255u);
    // Programs of type 5, of empty type or with no type produce nothing in any slot.
    EXPECT_EQ(first->m_pOther, nullptr);
    EXPECT_EQ(first->m_views.GetSize(), 0);

    const SegmentGourp* second = m_segments[1];
    // An empty segment name gives the number 0.
    EXPECT_EQ(second->m_pSegmentInfo->m_number, 0);
    EXPECT_EQ(second->m_pSegmentInfo->m_totalFrames, 50);
    EXPECT_EQ(second->m_pProgram, nullptr);
    EXPECT_EQ(second->m_pWords, nullptr);
}

TEST_F(LegacyRead, DroppedVideoSubtractsItsFrames)
{
    // The project starts at 1000 frames and the first segment at 600. Its video with an empty path
    // (250) and its video without Content (100) are dropped and their frames subtracted, leaving
    // 250. The second segment's 40 - 90 stops at 0, but the project still loses all 90: 1000 - 250
    // - 100 - 90 = 560.
    Read("<ProjectSet><PROP_PROJ_SET PROP_PROJ_TFRAME=\"1000\"/></ProjectSet><Segments>"
         "<Segment PROP_SEG_TFRAME=\"600\">"
         "<Program ProgramType=\"1\" PROP_PROG_ORGFRAME=\"250\"><Content PTYPE_VIDEO=\"\"/></Program>"
         "<Program ProgramType=\"1\" PROP_PROG_ORGFRAME=\"100\"/>"
         "</Segment>"
         "<Segment PROP_SEG_TFRAME=\"40\"><Program ProgramType=\"1\" PROP_PROG_ORGFRAME=\"90\"/></Segment>"
         "</Segments>");
    ASSERT_EQ(m_segments.GetSize(), 2);
    EXPECT_EQ(m_segments[0]->m_pProgram, nullptr);
    EXPECT_EQ(m_segments[0]->m_pSegmentInfo->m_totalFrames, 250);
    EXPECT_EQ(m_segments[1]->m_pSegmentInfo->m_totalFrames, 0); // never below none
    EXPECT_EQ(m_settings.m_totalFrames, 560);
}

// Effects and videos share the one program slot, while words have their own. In each slot, the
// last program read replaces earlier ones, whatever their kind.
TEST_F(LegacyRead, LaterProgramOfTheSameRoleWins)
{
    Read("<Segments>"
         "<Segment><Program ProgramType=\"0\" PTYPE_EFFECT=\"1\"/><Program ProgramType=\"0\" PTYPE_EFFECT=\"2\"/>"
         "<Program ProgramType=\"2\" PROP_PROG_CONTENT_TEXT=\"a\"/><Program ProgramType=\"2\" "
         "PROP_PROG_CONTENT_TEXT=\"b\"/></Segment>"
         "<Segment><Program ProgramType=\"1\"><Content PTYPE_VIDEO=\"v.avi\"/></Program>"
         "<Program ProgramType=\"0\" PTYPE_EFFECT=\"3\"/></Segment>"
         "<Segment><Program ProgramType=\"0\" PTYPE_EFFECT=\"3\"/>"
         "<Program ProgramType=\"1\"><Content PTYPE_VIDEO=\"w.avi\"/></Program></Segment>"
         "</Segments>");
    ASSERT_EQ(m_segments.GetSize(), 3);
    ASSERT_TRUE(m_segments[0]->m_pProgram->IsKindOf(RUNTIME_CLASS(ProgramColorEffect)));
    EXPECT_EQ(static_cast<ProgramColorEffect*>(m_segments[0]->m_pProgram)->m_style, 2);
    EXPECT_EQ(m_segments[0]->m_pWords->m_text, L"b");
    ASSERT_TRUE(m_segments[1]->m_pProgram->IsKindOf(RUNTIME_CLASS(ProgramColorEffect)));
    EXPECT_EQ(static_cast<ProgramColorEffect*>(m_segments[1]->m_pProgram)->m_style, 3);
    ASSERT_TRUE(m_segments[2]->m_pProgram->IsKindOf(RUNTIME_CLASS(ProgramVideo)));
    EXPECT_EQ(static_cast<ProgramVideo*>(m_segments[2]->m_pProgram)->m_filePath, L"w.avi");
}

TEST_F(LegacyRead, MergedMediaComeFromTheFolderCutAtTheFirstDot)
{
    const CString cut = m_folder.File(L"gate\\");
    const CString full = m_folder.File(L"gate.old\\");
    ::CreateDirectoryW(cut, nullptr);
    ::CreateDirectoryW(full, nullptr);
    WriteFileBytes(cut + L"clip.avi", "v");
    WriteFileBytes(full + L"other.avi", "v");
    WriteFileBytes(cut + L"bk.png", "b");
    Read("<ProjectSet><PROP_PROJ_SET PROP_PROJ_WITHRES=\"1\" PROP_PROJ_TFRAME=\"30\""
         " PROP_PROJ_BKIMG=\"E:\\x\\bk.png\"/></ProjectSet><Segments>"
         "<Segment PROP_SEG_TFRAME=\"10\"><Program ProgramType=\"1\" PROP_PROG_ORGFRAME=\"10\">"
         "<Content PTYPE_VIDEO=\"E:\\x\\clip.avi\"/></Program></Segment>"
         "<Segment PROP_SEG_TFRAME=\"20\"><Program ProgramType=\"1\" PROP_PROG_ORGFRAME=\"20\">"
         "<Content PTYPE_VIDEO=\"E:\\x\\other.avi\"/></Program></Segment>"
         "</Segments>",
        L"gate.old.LEDX");
    // The stored background path E:\x\bk.png is replaced by the file of the same name in gate\.
    EXPECT_EQ(m_settings.m_backgroundImage, cut + L"bk.png");
    ASSERT_EQ(m_segments.GetSize(), 2);
    ASSERT_NE(m_segments[0]->m_pProgram, nullptr);
    EXPECT_EQ(static_cast<ProgramVideo*>(m_segments[0]->m_pProgram)->m_filePath, cut + L"clip.avi");
    // Only in gate.old, missing from gate: kept at its stored path and frames.
    ASSERT_NE(m_segments[1]->m_pProgram, nullptr);
    EXPECT_EQ(static_cast<ProgramVideo*>(m_segments[1]->m_pProgram)->m_filePath, L"E:\\x\\other.avi");
    EXPECT_EQ(m_segments[1]->m_pSegmentInfo->m_totalFrames, 20);
    // A merged video whose copy is not found is not dropped the way an empty path is. The second
    // segment keeps its 20 frames, and the project total stays 30.
    EXPECT_EQ(m_settings.m_totalFrames, 30);
}

TEST_F(LegacyRead, MergedBackgroundWithoutStoredPathStaysEmpty)
{
    // Merging is on, but no background path is stored, so nothing is looked up. There is no
    // Segments element, so there are no segments.
    Read("<ProjectSet><PROP_PROJ_SET PROP_PROJ_WITHRES=\"1\"/></ProjectSet>");
    EXPECT_TRUE(m_settings.m_backgroundImage.IsEmpty());
    EXPECT_EQ(m_segments.GetSize(), 0);
}

TEST_F(LegacyRead, LayoutAndPixelMapAreUnpacked)
{
    // The layout is unpacked into the program folder's TF folder, outside the temporary folder.
    // The name therefore carries the process id, and both files are deleted at the end.
    CString name;
    name.Format(L"legacy_%lu.lpx", ::GetCurrentProcessId());
    const CString layout = GetExeFolder() + L"\\TF\\" + name;
    // The pixel map's path is the layout's path with its last four characters, .lpx, replaced by
    // .pix.
    const CString pix = layout.Left(layout.GetLength() - 4) + L".pix";
    Read("<ProjectSet><PROP_PROJ_SET PROP_PROJ_LAYOUTFILE=\"" + std::string(CStringA(name).GetString())
        + "\"/></ProjectSet><LPX>" + Base64EncodeString("LAYOUT\r\n") + "</LPX><PIX>" + Base64EncodeString("1,2\n")
        + "</PIX>");
    EXPECT_EQ(m_settings.m_layoutFile, layout);
    // The layout bytes are written unchanged, CR LF included, while the pixel map's LF is written
    // as CR LF.
    EXPECT_EQ(ReadFileBytes(layout), "LAYOUT\r\n");
    EXPECT_EQ(ReadFileBytes(pix), "1,2\r\n");
    ::DeleteFileW(layout);
    ::DeleteFileW(pix);
}

TEST_F(LegacyRead, UnreadableFilesAddNothing)
{
    // This marker value shows whether a failed read leaves the settings alone.
    m_settings.m_width = 123;
    ReadLegacyProjectFile(m_segments, m_folder.File(L"absent.LEDX"), m_settings);
    m_path = m_folder.File(L"bad.LEDX");
    // Unclosed elements make the XML unparseable. Neither a missing file nor a broken one adds a
    // segment or changes the width.
    WriteFileBytes(m_path, "<Old><Segments><Segment/>");
    ReadLegacyProjectFile(m_segments, m_path, m_settings);
    EXPECT_EQ(m_segments.GetSize(), 0);
    EXPECT_EQ(m_settings.m_width, 123);
}

} // namespace
