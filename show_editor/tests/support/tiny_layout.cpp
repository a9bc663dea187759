// Small layouts the controller library takes (see tiny_layout.h).
#include "tiny_layout.h"

#include "LayoutData.h"
#include "LayoutFileFormat.h"
#include "LayoutProjectSettings.h"

#include <gtest/gtest.h>

namespace showtest {

// Builds a layout model with one port per cell list and settings for one controller of that many
// ports, then writes both with BuildLayoutBytes.
std::vector<BYTE> LayoutBytes(int width, int height, const std::vector<std::vector<POINT>>& ports)
{
    CLayoutData model;
    CLayoutProjectSettings settings;
    model.ResetPorts(static_cast<int>(ports.size()), 4, CString(L"RGB"), 0);
    model.m_width = width;
    model.m_height = height;
    settings.SetControllers(1, static_cast<int>(ports.size()));
    for (const std::vector<POINT>& cells : ports) {
        LayoutPort port;
        port.Allocate(static_cast<int>(cells.size()));
        port.m_lampFormat = L"RGB";
        std::vector<CLPoint> lamps;
        for (const POINT& cell : cells) {
            CLPoint lamp(cell.x, cell.y);
            // Lamps sit at cell centres as fractions of the grid: on the 4 x 2 grid, cell (1, 0)
            // gives x = 1.5 / 4 = 0.375 and y = 0.5 / 2 = 0.25.
            lamp.m_normX = (cell.x + 0.5) / width;
            lamp.m_normY = (cell.y + 0.5) / height;
            lamps.push_back(lamp);
        }
        port.InsertPoints(lamps.data(), static_cast<int>(lamps.size()));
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
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a void function; a failed
    // write is recorded and the bytes are still returned.
    EXPECT_EQ(BuildLayoutBytes(source, key, bytes), LayoutWriteResult::Ok);
    return bytes;
}

std::vector<BYTE> TinyLayoutBytes()
{
    // Port one lights cells (0, 0) and (1, 0), and port two the row below; columns 2 and 3 stay
    // dark.
    return LayoutBytes(4, 2, { { { 0, 0 }, { 1, 0 } }, { { 0, 1 }, { 1, 1 } } });
}

} // namespace showtest
