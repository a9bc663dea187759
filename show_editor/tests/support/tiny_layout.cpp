// A small layout the controller library takes (see tiny_layout.h).
#include "tiny_layout.h"

#include "LayoutData.h"
#include "LayoutFileFormat.h"
#include "LayoutProjectSettings.h"

#include <gtest/gtest.h>

namespace showtest {

std::vector<BYTE> TinyLayoutBytes()
{
    CLayoutData model;
    CLayoutProjectSettings settings;
    model.ResetPorts(2, 2, CString(L"RGB"), 0);
    model.m_width = 4;
    model.m_height = 2;
    settings.SetControllers(1, 0);
    settings.m_controllers.SetAt(0, 2);
    for (int y = 0; y < 2; ++y) {
        LayoutPort port;
        port.Allocate(2);
        port.m_lampFormat = L"RGB";
        const CLPoint lamps[2] = { CLPoint(0, y), CLPoint(1, y) };
        port.InsertPoints(lamps, 2);
        model.AppendLoadedPort(port);
    }
    settings.m_lampFormat = L"RGB";
    settings.m_channelsPerPort = 3072;
    CStringArray types;
    types.Add(L"RGB");
    CGammaCurveTables curves;
    LayoutWriteSource source;
    source.model = &model;
    source.settings = &settings;
    source.lampTypes = &types;
    source.curves = &curves;
    const BYTE key[kLayoutKeyBytes] = { 0x11, 0x22, 0x33, 0x44, 0x55 };
    std::vector<BYTE> bytes;
    EXPECT_EQ(BuildLayoutBytes(source, key, bytes), LayoutWriteResult::Ok);
    return bytes;
}

} // namespace showtest
