// Layouts the layout editor makes with the most ports a controller has in
// the suite, read by the controller library (as the show editor's
// LEDSetLayout reads them) and by the preview; one port more is made by none
// of the editor's set-ups and refused by both readers.
#include "ControllerEdits.h"
#include "LEDScreen.h"
#include "LampTypeList.h"
#include "LayoutFile.h"
#include "LayoutTestFiles.h"
#include "LightBoxPlan.h"
#include "PreviewLayout.h"
#include "ProjectSetup.h"
#include "SuitePorts.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace corvane_test;

std::vector<BYTE> Saved(const CLayoutData& model, const CLayoutProjectSettings& settings)
{
    static const BYTE kKey[kLayoutKeyBytes] = { 1, 6, 1, 8, 0 };
    std::vector<BYTE> bytes;
    EXPECT_EQ(BuildLayoutFileBytes(model, settings, kKey, bytes), LayoutWriteResult::Ok);
    return bytes;
}

// One lamp in every port, port p on row p.
void LampInEveryPort(CLayoutData& model)
{
    for (int p = 0; p < model.GetPortCount(); ++p) {
        CLPoint lamp(1, p);
        lamp.m_normX = 1.5 / model.m_width;
        lamp.m_normY = (p + 0.5) / model.m_height;
        model.GetPort(p).InsertPoints(&lamp, 1);
        model.GetPort(p).UpdateBounds();
    }
    model.RebuildUsedPorts();
}

struct Reads {
    int library = 0; // CLEDScreen::ReadLayout
    bool preview = false;
    std::vector<int> libraryPorts; // ports of each controller the library took
    std::vector<int> previewPorts;
};

Reads ReadBoth(const std::vector<BYTE>& bytes, const std::wstring& folder)
{
    Reads reads;
    const std::wstring path = folder + L"\\editor.lpx";
    WriteBytes(path, bytes);
    CLEDScreen screen;
    reads.library = screen.ReadLayout(path.c_str());
    for (const ControllerLayout& controller : screen.m_ports)
        reads.libraryPorts.push_back(controller.m_ports);
    preview::PreviewLayout layout;
    reads.preview = preview::ReadPreviewLayoutBytes(bytes, layout);
    for (const ControllerLayout& record : layout.records)
        reads.previewPorts.push_back(record.m_ports);
    return reads;
}

} // namespace

TEST(EditorLayoutPorts, TheEditorsControllersAreOnesTheLibraryAndThePreviewRead)
{
    CScratchFolder folder;
    // The editor's lamp types as it starts ("RGB"), which its files list.
    ResetLampTypeList();
    for (const int ports : { kMaxSuitePortsPerController, kMaxSuitePortsPerController + 1 }) {
        SCOPED_TRACE(ports);
        const bool suite = ports <= kMaxSuitePortsPerController;
        // The project set-up (settings dialog, command lines) and the light
        // box plan make controllers of that many ports, or refuse.
        PortSetup setup;
        setup.portsPerController = ports;
        setup.controllersUsed = 2;
        setup.pointsPerPort = 4;
        CLayoutData model;
        model.m_width = 8;
        model.m_height = 64;
        CLayoutProjectSettings settings;
        settings.m_portsPerController = ports;
        settings.m_lampsPerPort = 4;
        EXPECT_EQ(PlannedControllers(0, 0, setup, false) > 0, suite);
        EXPECT_EQ(SetUpProjectPorts(model, settings, setup, false), suite);
        LightBoxValues box;
        box.rows = 4;
        box.columns = 4;
        EXPECT_EQ(LightBoxFits(box, ports), suite);
        if (suite) {
            // The list panel adds one more of the same size.
            EXPECT_EQ(AppendControllers(model, settings, 1), 2 * ports);
            ASSERT_EQ(model.GetPortCount(), 3 * ports);
            LampInEveryPort(model);
            const Reads reads = ReadBoth(Saved(model, settings), folder.Path());
            EXPECT_EQ(reads.library, 1);
            EXPECT_TRUE(reads.preview);
            EXPECT_EQ(reads.libraryPorts, std::vector<int>(3, ports));
            EXPECT_EQ(reads.previewPorts, std::vector<int>(3, ports));
            continue;
        }
        // A layout of such controllers, as an earlier editor saved it: the
        // editor opens it but adds no controller to it, and neither reader
        // takes it; the library says that its ports are why.
        ASSERT_TRUE(model.ResetPorts(2 * ports, 4, L"RGB", 0));
        settings.SetControllers(2, ports);
        EXPECT_EQ(AppendControllers(model, settings, 1), -1);
        EXPECT_EQ(model.GetPortCount(), 2 * ports);
        LampInEveryPort(model);
        const Reads reads = ReadBoth(Saved(model, settings), folder.Path());
        EXPECT_EQ(reads.library, CLEDScreen::kLayoutPortsTooMany);
        EXPECT_FALSE(reads.preview);
    }
}
