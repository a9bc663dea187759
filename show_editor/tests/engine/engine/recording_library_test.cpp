// Off-line recording through the controller library itself: a run stopped by
// the user leaves a complete show file that the show preview's reader plays,
// and a target that cannot take the finished file is reported and never
// announced as done.
#include "Corvane.h"
#include "ShowFile.h"
#include "frame_engine_fixture.h"
#include "fw_temp_folder.h"
#include "fw_testing.h"
#include "show_messages.h"
#include "../../support/tiny_layout.h"

#include <vector>

namespace enginetest {
namespace {

// Fixture for recording through the controller library: it writes a tiny layout file into a temp
// folder, makes a screen with that layout, and points the document at the screen, at the folder as
// the off-line target and at a hidden window whose m_progress the tests read.
class RecordingLibraryTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The layout goes to a file first because LEDSetLayout is given a path, not bytes.
        const CString layout = m_folder.File(L"tiny.lpx");
        const std::vector<BYTE> bytes = showtest::TinyLayoutBytes();
        CFile file(layout, CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
        // A screen id must be positive, and LEDSetLayout must answer 0 before the document may use
        // it.
        m_screen = LEDNewScreen();
        ASSERT_GT(m_screen, 0);
        ASSERT_EQ(LEDSetLayout(m_screen, layout), 0);
        m_doc.m_screen = m_screen;
        m_doc.m_offlineFolder = m_folder.Path();
        // A 10 x 10 popup is enough; only its handle matters, as the window the engine reports
        // progress to.
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        m_doc.m_mainWindow = m_main.GetSafeHwnd();
    }
    void TearDown() override
    {
        m_main.DestroyWindow();
        EngineFixture::TearDown();
    }
    // True once the engine is back in preview mode and its pump has exited; false if that takes
    // more than 20 s.
    bool RunToEnd()
    {
        return fwtest::PumpUntil(
            [this] { return m_engine->GetMode() == ENGINE_MODE_PREVIEW && m_engine->HasPumpExited(); }, 20000);
    }

    fwtest::CTempFolder m_folder;
    CProgressWindow m_main;
    int m_screen = 0;
};

TEST_F(RecordingLibraryTest, AStoppedRecordingLeavesAFileThePreviewPlays)
{
    // 100000 frames keep the run from ending by itself, so only the user's stop ends it.
    AddView(m_doc.AddSegment(100000), CRect(0, 0, 4, 2), { SolidEffect(RGB(255, 0, 0), 100) });
    m_doc.CountFrames();
    CreateEngine();
    m_engine->SetRecorder(nullptr); // the controller library itself
    // wParam 0 starts a recording; 1 stops it.
    m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
    ASSERT_TRUE(fwtest::PumpUntil([this] { return m_main.m_progress.size() >= 3; }, 10000));
    m_engine->SendMessage(WM_RECORD_OFFLINE, 1, 0); // the user stops
    ASSERT_TRUE(RunToEnd());
    // Delivers what was posted as the pump ended, so the last progress value is in m_progress
    // before it is compared.
    fwtest::PumpPending();

    const CString path = m_folder.File(L"OFF001.arm");
    std::vector<BYTE> a;
    std::vector<BYTE> b;
    std::vector<BYTE> frame;
    preview::ShowGeometry geometry;
    ASSERT_EQ(preview::ReadShowFile(path, a, b, frame, geometry), preview::ShowOpenResult::Ok);
    EXPECT_GE(geometry.frameCount, 3u);
    // The last progress value is the count of frames written, so it must match the file's own
    // count.
    EXPECT_EQ(static_cast<int>(geometry.frameCount), m_main.m_progress.back()) << "every reported frame is in it";
    for (std::uint32_t f = 0; f < geometry.frameCount; ++f)
        ASSERT_TRUE(preview::ReadShowFrame(path, geometry, f, frame)) << f;
}

TEST_F(RecordingLibraryTest, ATargetThatCannotTakeTheFileIsReportedWithoutSuccess)
{
    AddView(m_doc.AddSegment(3), CRect(0, 0, 4, 2), { SolidEffect(RGB(0, 255, 0), 3) });
    m_doc.CountFrames();
    CreateEngine();
    m_engine->SetRecorder(nullptr);
    const CString target = m_folder.File(L"OFF001.arm");
    // A read-only file of the first file's name, then a folder of that name.
    for (bool folder : { false, true }) {
        SCOPED_TRACE(folder ? "folder" : "read-only file");
        if (folder) {
            ::SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
            ASSERT_TRUE(::DeleteFileW(target));
            ASSERT_TRUE(::CreateDirectoryW(target, nullptr));
        } else {
            CFile file(target, CFile::modeCreate | CFile::modeWrite);
            file.Write("old", 3);
            file.Close();
            ASSERT_TRUE(::SetFileAttributesW(target, FILE_ATTRIBUTE_READONLY));
        }
        m_main.m_progress.clear();
        fwtest::CScriptedUiHost host;
        // The run must show this box; PendingCount of 0 below proves that it did.
        host.ExpectMessageBox(IDOK, L"HINT 12");
        m_engine->SendMessage(WM_RECORD_OFFLINE, 0, 0);
        ASSERT_TRUE(RunToEnd());
        fwtest::PumpPending();
        EXPECT_EQ(0u, host.PendingCount());
        // A progress of exactly -1 means the run ended without any success report.
        EXPECT_EQ(m_main.m_progress, (std::vector<int> { -1 })) << "the dialog ends without success";
    }
    // The folder is still there, so the run never replaced it.
    EXPECT_NE(::GetFileAttributesW(target) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    ::RemoveDirectoryW(target);
}

} // namespace
} // namespace enginetest
