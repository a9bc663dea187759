// The project settings dialog through the real editor: command 32792 opens
// it with the view's settings, OK re-configures the ports (kept, added,
// cut), a new lamp format replaces one of the project's, wrong values are
// refused with a message, and the swatch colour applies at once.
#include "DialogScript.h"
#include "PannexTestUtil.h"

#include <commctrl.h>
#include <fw_langtext.h>

#include "EditorSettings.h"
#include "LayoutAddPoints.h"
#include "LampSelectDlgs.h"
#include "LampTypeList.h"
#include "PannexSession.h"
#include "LayoutFile.h"
#include "LayoutLangText.h"
#include "PannexResource.h"
#include "ProjSetDlg.h"

using namespace pannextest;

namespace {

class ProjectSettingsTest : public ::testing::Test {
protected:
    ProjectSettingsTest()
        : m_session({ L"CMD1-0,40,20,8,512,1" })
    {
        SetLangTextLanguage(1);
    }
    ~ProjectSettingsTest() override
    {
        ResetEditorSettings();
        ResetLampTypeList();
        Model().SetModified(false);
        SetLangTextLanguage(2);
    }
    CLayoutData& Model() { return m_session.Doc()->GetLayout(); }
    CPannexView& View() { return *m_session.View(); }
    std::vector<int> Controllers()
    {
        std::vector<int> out;
        for (int i = 0; i < View().m_settings.m_controllers.GetSize(); ++i)
            out.push_back(View().m_settings.m_controllers.GetAt(i));
        return out;
    }
    // Opens the dialog through the command; drive sets it and ends it.
    void OpenSettings(std::function<void(CProjSetDlg&)> drive)
    {
        CDialogScript script;
        script.Expect<CProjSetDlg>(std::move(drive));
        fwtest::SendCommand(*m_session.Frame(), ID_FILE_PROJECT_SETTINGS);
    }
    static void SpinCount(CProjSetDlg& dlg, int delta)
    {
        NMUPDOWN change = {};
        change.hdr.hwndFrom = ::GetDlgItem(dlg.m_hWnd, IDC_PS_COUNT_SPIN);
        change.hdr.idFrom = IDC_PS_COUNT_SPIN;
        change.hdr.code = UDN_DELTAPOS;
        change.iDelta = delta;
        ::SendMessageW(dlg.m_hWnd, WM_NOTIFY, IDC_PS_COUNT_SPIN, reinterpret_cast<LPARAM>(&change));
    }
    // A layout whose controller type (saved as `saved`) the editor cannot
    // read: every field is changed, OK says why it cannot be taken and the
    // dialog stays; Cancel then leaves everything as it was. With a type
    // chosen, OK takes every field at once and the layout needs saving.
    void ExpectNothingTakenUntilATypeIsChosen(const wchar_t* saved)
    {
        View().m_settings.m_controllerModel = saved;
        ASSERT_EQ(AddPointToPort(Model(), 0, false, CLPoint(3, 3)), 1);
        const int steps = Model().GetStepCount();
        ASSERT_GT(steps, 0);
        Model().SetModified(false); // as after a save
        auto changeEveryField = [](CProjSetDlg& dlg) {
            fwtest::SetItemText(dlg, IDC_PS_WIDTH, L"80");
            fwtest::SetItemText(dlg, IDC_PS_HEIGHT, L"30");
            fwtest::SetItemText(dlg, IDC_PS_COUNT, L"2");
            fwtest::SetItemText(dlg, IDC_PS_FORMAT, L"GRB");
            fwtest::SetItemText(dlg, IDC_PS_OFFSET, L"6");
            for (int id : { IDC_PS_SCALE, IDC_PS_DOUBLE_SIDED, IDC_PS_RANDOM_COLOURS, IDC_PS_WIRE_DIRECTLY,
                     IDC_PS_MANUAL_TRACING, IDC_PS_OVERLAP, IDC_PS_SHOW_XY })
                ::CheckDlgButton(dlg.m_hWnd, id, BST_CHECKED);
            for (int id : { IDC_PS_SHOW_GRID, IDC_PS_ALIGN })
                ::CheckDlgButton(dlg.m_hWnd, id, BST_UNCHECKED);
        };
        {
            fwtest::CScriptedUiHost host;
            host.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 171));
            OkOutcome ok;
            OpenSettings([&](CProjSetDlg& dlg) {
                EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_TYPE), CString(saved));
                changeEveryField(dlg);
                ok = PressOk(dlg);
            });
            EXPECT_TRUE(ok.stayed);
            EXPECT_EQ(host.PendingCount(), 0u);
        }
        EXPECT_EQ(LayoutWidth, 40);
        EXPECT_EQ(LayoutHeight, 20);
        EXPECT_EQ(Model().m_width, 40);
        EXPECT_EQ(Model().GetStepCount(), steps); // no scaling emptied the history
        EXPECT_EQ(Model().GetPort(0).GetPoint(0).x, 3);
        EXPECT_EQ(AlignToGrid, 1);
        EXPECT_EQ(View().m_settings.m_showGrid, 1);
        EXPECT_EQ(View().m_settings.m_doubleSided, 0);
        EXPECT_EQ(View().m_settings.m_dataOffset, 0);
        EXPECT_EQ(View().m_settings.m_lampFormat, L"RGB");
        EXPECT_EQ(View().m_settings.m_controllerModel, CString(saved));
        EXPECT_EQ(WireSelectedPortDirectly, 0);
        EXPECT_EQ(ManualTracing, 0);
        EXPECT_EQ(LampTypeList.GetSize(), 1);
        EXPECT_EQ(Model().GetPortCount(), 8);
        EXPECT_EQ(Controllers(), (std::vector<int> { 8 }));
        EXPECT_FALSE(Model().IsModified());

        // The same fields with a type the editor reads: all taken at once,
        // once the user agrees that the new grid size and alignment end the
        // history.
        {
            fwtest::CScriptedUiHost host;
            host.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 1117));
            OpenSettings([&](CProjSetDlg& dlg) {
                changeEveryField(dlg);
                fwtest::SetItemText(dlg, IDC_PS_TYPE, L"4 ports 512 channels");
                fwtest::ClickButton(dlg, IDOK);
            });
            EXPECT_EQ(host.PendingCount(), 0u);
        }
        EXPECT_EQ(LayoutWidth, 80);
        EXPECT_EQ(Model().m_height, 30);
        EXPECT_EQ(Model().GetPort(0).GetPoint(0).x, 7); // scaled to the page: 80 x 3.5 / 40
        EXPECT_EQ(AlignToGrid, 0);
        EXPECT_EQ(View().m_settings.m_showGrid, 0);
        EXPECT_EQ(View().m_settings.m_doubleSided, 1);
        EXPECT_EQ(View().m_settings.m_dataOffset, 6);
        EXPECT_EQ(View().m_settings.m_lampFormat, L"GRB");
        EXPECT_EQ(View().m_settings.m_controllerModel, L"4 ports 512 channels");
        EXPECT_EQ(WireSelectedPortDirectly, 1);
        EXPECT_EQ(ManualTracing, 1);
        EXPECT_EQ(Model().GetPort(0).m_lampFormat, L"GRB");
        EXPECT_EQ(Controllers(), (std::vector<int> { 4, 4 }));
        EXPECT_EQ(Model().GetStepCount(), 0);
        EXPECT_TRUE(Model().IsModified());
    }
    CPannexSession m_session;
};

TEST_F(ProjectSettingsTest, ANewLayoutStartsWithOneControllerOfTheCommandLinesType)
{
    EXPECT_EQ(LayoutWidth, 40);
    EXPECT_EQ(Model().m_width, 40);
    EXPECT_EQ(Model().GetPortCount(), 8);
    EXPECT_EQ(Controllers(), (std::vector<int> { 8 }));
    EXPECT_EQ(View().m_settings.m_controllerModel, L"8 ports 512 channels");
    EXPECT_EQ(Model().GetPort(0).GetCapacity(), 512); // ports may take one lamp a channel
    EXPECT_FALSE(Model().IsModified());
}

TEST_F(ProjectSettingsTest, TheDialogShowsTheViewsSettingsInItsLanguage)
{
    View().m_settings.m_dataOffset = 4;
    OpenSettings([](CProjSetDlg& dlg) {
        CString caption;
        dlg.GetWindowText(caption);
        EXPECT_EQ(caption, L"Project settings");
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_WIDTH), L"40");
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_HEIGHT), L"20");
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_TYPE), L"8 ports 512 channels");
        EXPECT_EQ(dlg.m_cbControllerType.GetCount(), 8); // the default list
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_FORMAT), L"RGB");
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_COUNT), L"1");
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_OFFSET), L"4 bytes");
        EXPECT_EQ(dlg.m_cbDataOffset.GetCount(), 11);
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_COUNT_LABEL), L"Controllers used");
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_SCALE), L"Scale lamps to the page");
        EXPECT_EQ(fwtest::GetItemText(dlg, IDOK), L"OK");
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, IDC_PS_ALLOW_MAX)));
        fwtest::ClickButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(Model().GetPortCount(), 8);
    EXPECT_FALSE(Model().IsModified());
}

TEST_F(ProjectSettingsTest, OkReconfiguresThePortsAndKeepsTheLamps)
{
    AddModelLamp(Model(), 0, 1, 1);
    AddModelLamp(Model(), 7, 2, 2);
    struct Case {
        const wchar_t* type;
        const wchar_t* controllers;
        std::vector<int> counts;
        int lampsOfPort7; // -1: cut (the user is asked first)
    } cases[] = {
        { L"8 ports 512 channels", L"3", { 8, 8, 8 }, 1 }, // more: appended
        { L"8 ports 512 channels", L"3", { 8, 8, 8 }, 1 }, // equal
        { L"4 ports 512 channels", L"3", { 4, 4, 4, 4, 4, 4 }, 1 }, // same count, fewer ports each
        { L"4 ports 512 channels", L"1", { 4 }, -1 }, // fewer: cut
    };
    fwtest::CScriptedUiHost host;
    for (const Case& c : cases) {
        // The current port is the last one: past the end once ports are cut.
        View().m_currentPort = Model().GetPortCount() - 1;
        if (c.lampsOfPort7 < 0)
            host.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 1115));
        const auto countsBefore = Controllers();
        OpenSettings([&c](CProjSetDlg& dlg) {
            fwtest::SetItemText(dlg, IDC_PS_TYPE, c.type);
            fwtest::SetItemText(dlg, IDC_PS_COUNT, c.controllers);
            fwtest::ClickButton(dlg, IDOK);
        });
        EXPECT_TRUE(Model().IsValidPort(View().m_currentPort)) << View().m_currentPort;
        EXPECT_EQ(Controllers(), c.counts)
            << CStringA(c.type).GetString() << " x" << CStringA(c.controllers).GetString();
        EXPECT_EQ(Model().GetPort(0).GetCount(), 1);
        if (c.lampsOfPort7 >= 0) {
            EXPECT_EQ(Model().GetPort(7).GetCount(), c.lampsOfPort7);
        }
        // OK with the settings the layout has already changes nothing.
        EXPECT_EQ(Model().IsModified(), countsBefore != c.counts);
        Model().SetModified(false);
    }
    EXPECT_EQ(Model().GetPortCount(), 4);
}

TEST_F(ProjectSettingsTest, WrongValuesAreRefusedAndTheDialogStays)
{
    struct Case {
        int id;
        const wchar_t* text;
    } cases[] = {
        { IDC_PS_WIDTH, L"0" }, { IDC_PS_HEIGHT, L"70000" }, { IDC_PS_COUNT, L"0" }, { IDC_PS_COUNT, L"-2" },
        { IDC_PS_TYPE, L"0 ports 512 channels" }, { IDC_PS_TYPE, L"300 ports 512 channels" },
        { IDC_PS_TYPE, L"17 ports 512 channels" }, { IDC_PS_TYPE, L"255 ports 512 channels" },
        { IDC_PS_TYPE, L"64 ports 1024 channels" }, { IDC_PS_TYPE, L"8 ports 0 channels" },
        { IDC_PS_COUNT, L"641" }, // 8 x 641 > 5120 ports
    };
    for (const Case& c : cases) {
        fwtest::CScriptedUiHost host;
        host.ExpectMessageBox(IDOK, PortsPerControllerText(951));
        bool stayed = false;
        OpenSettings([&](CProjSetDlg& dlg) {
            fwtest::SetItemText(dlg, c.id, c.text);
            fwtest::ClickButton(dlg, IDOK);
            stayed = ::IsWindowVisible(dlg.m_hWnd) != FALSE;
            fwtest::ClickButton(dlg, IDCANCEL);
        });
        EXPECT_TRUE(stayed) << CStringA(c.text).GetString();
        EXPECT_EQ(Model().GetPortCount(), 8);
        EXPECT_EQ(LayoutWidth, 40);
        EXPECT_FALSE(Model().IsModified());
    }
}

TEST_F(ProjectSettingsTest, ASizeThatWouldLeaveLampsOutsideIsRefusedUnlessTheyAreScaled)
{
    AddModelLamp(Model(), 0, 30, 15);
    AddModelLamp(Model(), 7, 2, 2);
    const CString tooSmall = AfxLangTextWithNumbers(GetLangText(L"LAYOUT", 984), { 31, 16 });
    ASSERT_NE(tooSmall.Find(L"31 x 16"), -1);
    struct Case {
        const wchar_t* width;
        const wchar_t* height;
        bool scale;
        bool accepted;
    } cases[] = {
        { L"30", L"20", false, false },
        { L"40", L"15", false, false },
        { L"1", L"1", false, false },
        { L"31", L"16", false, true },
        { L"20", L"10", true, true },
    };
    for (const Case& c : cases) {
        fwtest::CScriptedUiHost host;
        if (!c.accepted)
            host.ExpectMessageBox(IDOK, tooSmall);
        bool stayed = false;
        OpenSettings([&](CProjSetDlg& dlg) {
            fwtest::SetItemText(dlg, IDC_PS_WIDTH, c.width);
            fwtest::SetItemText(dlg, IDC_PS_HEIGHT, c.height);
            ::CheckDlgButton(dlg.m_hWnd, IDC_PS_SCALE, c.scale ? BST_CHECKED : BST_UNCHECKED);
            fwtest::ClickButton(dlg, IDOK);
            stayed = ::IsWindow(dlg.m_hWnd) && ::IsWindowVisible(dlg.m_hWnd);
            if (stayed)
                fwtest::ClickButton(dlg, IDCANCEL);
        });
        const CString which = CString(c.width) + L" x " + c.height;
        EXPECT_EQ(stayed, !c.accepted) << CStringA(which).GetString();
        // Every lamp stays on the grid the layout ends with.
        ASSERT_EQ(Model().GetPort(0).GetCount(), 1);
        const CSize extent = Model().GetLampsExtent();
        EXPECT_LE(extent.cx, Model().m_width) << CStringA(which).GetString();
        EXPECT_LE(extent.cy, Model().m_height) << CStringA(which).GetString();
        EXPECT_EQ(Model().IsModified(), c.accepted) << CStringA(which).GetString();
        Model().SetModified(false);
    }
    EXPECT_EQ(Model().m_width, 20);
    EXPECT_EQ(LayoutWidth, 20);
}

TEST_F(ProjectSettingsTest, LampsScaledToThePageLandOnTheirScaledCellsOrTheScalingIsRefused)
{
    // A file whose normalised positions are not in their lamps' cells (an
    // unset marker, another cell), and one lamp kept outside the grid.
    CLayoutData source;
    source.m_width = 40;
    source.m_height = 20;
    source.ResetPorts(8, 512, CString(L"RGB"), 0);
    struct Stored {
        int x, y;
        double nx, ny;
    } stored[] = { { 10, 5, kUnsetNormalised, kUnsetNormalised }, { 30, 15, 0.5, 0.5 }, { 2, 2, 2.5 / 40, 2.5 / 20 } };
    for (const Stored& s : stored) {
        CLPoint lamp(s.x, s.y);
        lamp.m_normX = s.nx;
        lamp.m_normY = s.ny;
        source.GetPort(0).InsertPoints(&lamp, 1);
    }
    source.RebuildUsedPorts();
    static const BYTE kKey[kLayoutKeyBytes] = { 9, 8, 7, 6, 5 };
    auto open = [&] {
        std::vector<BYTE> bytes;
        ASSERT_EQ(BuildLayoutFileBytes(source, View().m_settings, kKey, bytes), LayoutWriteResult::Ok);
        ASSERT_EQ(ReadLayoutBytes(&View(), bytes.data(), bytes.size(), Model()), LayoutReadResult::Ok);
    };
    auto cells = [](const CLayoutData& model) {
        std::vector<CPoint> out;
        for (int i = 0; i < model.GetPort(0).GetCount(); ++i)
            out.emplace_back(model.GetPort(0).GetPoint(i).x, model.GetPort(0).GetPoint(i).y);
        return out;
    };
    auto scaleTo = [&](const wchar_t* width, const wchar_t* height) {
        bool stayed = false;
        OpenSettings([&](CProjSetDlg& dlg) {
            fwtest::SetItemText(dlg, IDC_PS_WIDTH, width);
            fwtest::SetItemText(dlg, IDC_PS_HEIGHT, height);
            ::CheckDlgButton(dlg.m_hWnd, IDC_PS_SCALE, BST_CHECKED);
            fwtest::ClickButton(dlg, IDOK);
            stayed = ::IsWindow(dlg.m_hWnd) && ::IsWindowVisible(dlg.m_hWnd);
            if (stayed)
                fwtest::ClickButton(dlg, IDCANCEL);
        });
        return !stayed;
    };

    open();
    ASSERT_EQ(cells(Model()), (std::vector<CPoint> { { 10, 5 }, { 30, 15 }, { 2, 2 } }));
    {
        fwtest::CScriptedUiHost host;
        ASSERT_TRUE(scaleTo(L"80", L"40"));
    }
    const std::vector<CPoint> scaled = { { 21, 11 }, { 61, 31 }, { 5, 5 } };
    EXPECT_EQ(cells(Model()), scaled);
    std::vector<BYTE> saved;
    ASSERT_EQ(BuildLayoutFileBytes(Model(), View().m_settings, kKey, saved), LayoutWriteResult::Ok);
    CLayoutData read;
    ASSERT_EQ(ReadLayoutBytes(nullptr, saved.data(), saved.size(), read), LayoutReadResult::Ok);
    EXPECT_EQ(cells(read), scaled);

    // A lamp kept far outside a small grid would be scaled past the largest
    // grid: refused with the reason, nothing changed.
    source.m_width = 4;
    source.m_height = 2;
    CLPoint distant(40000, 1);
    distant.m_normX = (40000 + 0.5) / 4;
    distant.m_normY = 1.5 / 2;
    source.GetPort(0).InsertPoints(&distant, 1);
    open();
    const std::vector<CPoint> before = cells(Model());
    {
        fwtest::CScriptedUiHost host;
        host.ExpectMessageBox(IDOK, AfxLangTextWithNumbers(GetLangText(L"LAYOUT", 1048), { 65535, 65535 }));
        EXPECT_FALSE(scaleTo(L"8", L"4"));
        EXPECT_EQ(host.PendingCount(), 0u);
    }
    EXPECT_EQ(cells(Model()), before);
    EXPECT_EQ(Model().m_width, 4);
    // Scaled less far, the lamp stays where files can keep it.
    {
        fwtest::CScriptedUiHost host;
        EXPECT_TRUE(scaleTo(L"5", L"2"));
    }
    EXPECT_EQ(Model().GetPort(0).GetPoint(3).x, 50000);
}

TEST_F(ProjectSettingsTest, AnEmptyLampFormatCancelsWithItsMessage)
{
    fwtest::CScriptedUiHost host;
    host.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 183));
    OpenSettings([](CProjSetDlg& dlg) {
        fwtest::SetItemText(dlg, IDC_PS_WIDTH, L"99");
        fwtest::SetItemText(dlg, IDC_PS_FORMAT, L"");
        fwtest::ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(LayoutWidth, 40);
    EXPECT_EQ(LampTypeList.GetSize(), 1);
}

TEST_F(ProjectSettingsTest, OnALayoutWithoutAControllerTypeOkChangesNothingUntilOneIsChosen)
{
    ExpectNothingTakenUntilATypeIsChosen(L"");
}

TEST_F(ProjectSettingsTest, OnALayoutWhoseTypeIsInNoLanguageOfTheEditorOkChangesNothingUntilOneIsChosen)
{
    ExpectNothingTakenUntilATypeIsChosen(L"8 Ausgaenge 512 Kanaele");
}

TEST_F(ProjectSettingsTest, PortsThatTheSetUpWouldCountPastTheLimitAreRefusedBeforeAnythingChanges)
{
    // 640 controllers of 8 one-lamp ports: 5120 ports, the most a layout has.
    // Seven ports a controller for as many controllers keeps every port, in
    // ceil(5120 / 7) = 732 controllers: 5124 ports, past the limit.
    OpenSettings([](CProjSetDlg& dlg) {
        fwtest::SetItemText(dlg, IDC_PS_TYPE, L"8 ports 3 channels");
        fwtest::SetItemText(dlg, IDC_PS_COUNT, L"640");
        fwtest::ClickButton(dlg, IDOK);
    });
    ASSERT_EQ(Model().GetPortCount(), 5120);
    Model().SetModified(false);
    fwtest::CScriptedUiHost host;
    host.ExpectMessageBox(IDOK, PortsPerControllerText(951));
    OkOutcome ok;
    OpenSettings([&](CProjSetDlg& dlg) {
        fwtest::SetItemText(dlg, IDC_PS_TYPE, L"7 ports 3 channels");
        fwtest::SetItemText(dlg, IDC_PS_WIDTH, L"60");
        ok = PressOk(dlg);
    });
    EXPECT_TRUE(ok.stayed);
    EXPECT_EQ(host.PendingCount(), 0u);
    EXPECT_EQ(LayoutWidth, 40);
    EXPECT_EQ(View().m_settings.m_controllerModel, L"8 ports 3 channels");
    EXPECT_EQ(View().m_settings.m_controllers.GetSize(), 640);
    EXPECT_EQ(Model().GetPortCount(), 5120);
    EXPECT_FALSE(Model().IsModified());
}

TEST_F(ProjectSettingsTest, AGridLargerThanTheSuiteLoadsIsRefusedAtItsField)
{
    const CString message = LargestGridText(1095);
    ASSERT_NE(message.Find(L"4096 x 4096"), -1);
    // The show editor's project is as large as its layout and holds at most
    // 4096 cells a side, however few the cells.
    struct Case {
        const wchar_t* width;
        const wchar_t* height;
        int field; // 0: taken
    } cases[] = {
        { L"4097", L"4096", IDC_PS_WIDTH },
        { L"4096", L"4097", IDC_PS_HEIGHT },
        { L"4097", L"1", IDC_PS_WIDTH },
        { L"1", L"4097", IDC_PS_HEIGHT },
        { L"65535", L"256", IDC_PS_WIDTH },
        { L"300", L"65535", IDC_PS_HEIGHT },
        { L"65535", L"65535", IDC_PS_WIDTH },
        { L"4096", L"4096", 0 },
        { L"4096", L"1", 0 },
        { L"1", L"4096", 0 },
    };
    for (const Case& c : cases) {
        const CString which = CString(c.width) + L" x " + c.height;
        SCOPED_TRACE(CStringA(which).GetString());
        const int widthBefore = LayoutWidth;
        fwtest::CScriptedUiHost host;
        if (c.field != 0)
            host.ExpectMessageBox(IDOK, message);
        OkOutcome ok;
        HWND field = nullptr;
        OpenSettings([&](CProjSetDlg& dlg) {
            fwtest::SetItemText(dlg, IDC_PS_WIDTH, c.width);
            fwtest::SetItemText(dlg, IDC_PS_HEIGHT, c.height);
            field = ::GetDlgItem(dlg.m_hWnd, c.field);
            ok = PressOk(dlg);
        });
        EXPECT_EQ(host.PendingCount(), 0u);
        EXPECT_EQ(ok.stayed, c.field != 0);
        if (c.field != 0) {
            EXPECT_EQ(ok.focus, field);
            EXPECT_EQ(LayoutWidth, widthBefore);
            EXPECT_FALSE(Model().IsModified());
        } else {
            EXPECT_EQ(LayoutWidth, _wtoi(c.width));
            EXPECT_EQ(Model().m_height, _wtoi(c.height));
            EXPECT_TRUE(Model().IsModified());
        }
        Model().SetModified(false);
    }
}

TEST_F(ProjectSettingsTest, ALayoutOpenedWithALargerGridKeepsItButTakesNoOtherLargeSize)
{
    // Made before the editor held grids to the suite's largest: the file
    // opens, its size may stay while other settings change, but a new size
    // must be one the suite loads.
    CLayoutData source;
    source.m_width = 5000;
    source.m_height = 5000;
    source.ResetPorts(8, 512, CString(L"RGB"), 0);
    AddModelLamp(source, 0, 4999, 4999);
    static const BYTE kKey[kLayoutKeyBytes] = { 1, 2, 3, 4, 5 };
    std::vector<BYTE> bytes;
    ASSERT_EQ(BuildLayoutFileBytes(source, View().m_settings, kKey, bytes), LayoutWriteResult::Ok);
    ASSERT_EQ(ReadLayoutBytes(&View(), bytes.data(), bytes.size(), Model()), LayoutReadResult::Ok);
    ASSERT_EQ(LayoutWidth, 5000);
    {
        fwtest::CScriptedUiHost host;
        OpenSettings([](CProjSetDlg& dlg) {
            ::CheckDlgButton(dlg.m_hWnd, IDC_PS_SHOW_GRID, BST_UNCHECKED);
            fwtest::ClickButton(dlg, IDOK);
        });
        EXPECT_EQ(host.PendingCount(), 0u);
    }
    EXPECT_EQ(View().m_settings.m_showGrid, 0);
    EXPECT_EQ(Model().m_width, 5000);
    EXPECT_TRUE(Model().IsModified());
    Model().SetModified(false);
    fwtest::CScriptedUiHost host;
    host.ExpectMessageBox(IDOK, LargestGridText(1095));
    OpenSettings([](CProjSetDlg& dlg) {
        fwtest::SetItemText(dlg, IDC_PS_HEIGHT, L"5001");
        EXPECT_TRUE(PressOk(dlg).stayed);
    });
    EXPECT_EQ(host.PendingCount(), 0u);
    EXPECT_EQ(Model().m_height, 5000);
    EXPECT_FALSE(Model().IsModified());
}

TEST_F(ProjectSettingsTest, OffsetTextsAndTheControllerArrows)
{
    struct Case {
        const wchar_t* text;
        int offset;
    } cases[] = { { L"3位", 3 }, { L" 7 ", 7 }, { L"abc", 0 }, { L"5 bytes", 5 } };
    for (const Case& c : cases) {
        OpenSettings([&c](CProjSetDlg& dlg) {
            fwtest::SetItemText(dlg, IDC_PS_OFFSET, c.text);
            fwtest::ClickButton(dlg, IDOK);
        });
        EXPECT_EQ(View().m_settings.m_dataOffset, c.offset) << CStringA(c.text).GetString();
    }
    OpenSettings([](CProjSetDlg& dlg) {
        SpinCount(dlg, +1); // down from 1: stays
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_COUNT), L"1");
        SpinCount(dlg, -1);
        SpinCount(dlg, -1);
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_COUNT), L"3");
        SpinCount(dlg, +1);
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_COUNT), L"2");
        fwtest::ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(Controllers(), (std::vector<int> { 8, 8 }));
}

TEST_F(ProjectSettingsTest, NewLampFormats)
{
    // The first OK of the view was the start's, which kept RGB: a new
    // format is appended, and with exactly two formats every port takes it.
    OpenSettings([](CProjSetDlg& dlg) {
        fwtest::SetItemText(dlg, IDC_PS_FORMAT, L"GRB");
        fwtest::ClickButton(dlg, IDOK);
    });
    ASSERT_EQ(LampTypeList.GetSize(), 2);
    EXPECT_EQ(LampTypeList.GetAt(1), L"GRB");
    for (int p = 0; p < Model().GetPortCount(); ++p) {
        EXPECT_EQ(Model().GetPort(p).m_lampFormatIndex, 1);
        EXPECT_EQ(Model().GetPort(p).m_lampFormat, L"GRB");
    }
    // A third format: the user is asked which one it replaces.
    Model().GetPort(2).m_lampFormatIndex = 0;
    Model().GetPort(2).m_lampFormat = L"RGB";
    fwtest::CScriptedUiHost host;
    host.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 172));
    CDialogScript script;
    script.Expect<CProjSetDlg>([](CProjSetDlg& dlg) {
        fwtest::SetItemText(dlg, IDC_PS_FORMAT, L"gRB"); // letter case counts
        fwtest::ClickButton(dlg, IDOK);
    });
    script.Expect<CSelectLightBarDlg>([](CSelectLightBarDlg& dlg) {
        dlg.m_list.SetCurSel(0);
        fwtest::ClickButton(dlg, IDOK);
    });
    fwtest::SendCommand(*m_session.Frame(), ID_FILE_PROJECT_SETTINGS);
    ASSERT_EQ(LampTypeList.GetSize(), 3);
    EXPECT_EQ(Model().GetPort(2).m_lampFormatIndex, 2);
    EXPECT_EQ(Model().GetPort(2).m_lampFormat, L"gRB");
    EXPECT_EQ(Model().GetPort(3).m_lampFormatIndex, 1);
}

TEST_F(ProjectSettingsTest, AnUntouchedColourOrderReplacesNoLampFormat)
{
    // A project whose format list lacks its own colour order (as a layout
    // file may have it): OK without touching the colour order asks nothing
    // and leaves the ports' formats alone; the order joins the list.
    LampTypeList.RemoveAll();
    LampTypeList.Add(L"GRB");
    LampTypeList.Add(L"RGBW");
    View().m_settings.m_lampFormat = L"RGB";
    for (int p = 0; p < Model().GetPortCount(); ++p) {
        Model().GetPort(p).m_lampFormat = L"GRB";
        Model().GetPort(p).m_lampFormatIndex = 0;
    }
    fwtest::CScriptedUiHost host; // a question would fail the test
    OpenSettings([](CProjSetDlg& dlg) {
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_FORMAT), L"RGB");
        fwtest::ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(host.PendingCount(), 0u);
    ASSERT_EQ(LampTypeList.GetSize(), 3);
    EXPECT_EQ(LampTypeList.GetAt(2), L"RGB");
    for (int p = 0; p < Model().GetPortCount(); ++p) {
        EXPECT_EQ(Model().GetPort(p).m_lampFormat, L"GRB") << p;
        EXPECT_EQ(Model().GetPort(p).m_lampFormatIndex, 0) << p;
    }
    // Listed after RGBW, RGB is still shown as RGB, not as the first format
    // that begins with it.
    OpenSettings([](CProjSetDlg& dlg) {
        EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_FORMAT), L"RGB");
        EXPECT_EQ(dlg.m_cbLampFormat.GetCurSel(), 2);
        fwtest::ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(View().m_settings.m_lampFormat, L"RGB");
    EXPECT_EQ(LampTypeList.GetSize(), 3);
}

TEST_F(ProjectSettingsTest, TheSwatchColourAppliesAtOnceEvenWhenCancelled)
{
    fwtest::CScriptedUiHost host;
    host.ExpectColor(RGB(10, 200, 30));
    OpenSettings([](CProjSetDlg& dlg) {
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PS_SWATCH, STN_CLICKED),
            reinterpret_cast<LPARAM>(::GetDlgItem(dlg.m_hWnd, IDC_PS_SWATCH)));
        EXPECT_EQ(dlg.m_swatch.m_crColour, RGB(10, 200, 30));
        fwtest::ClickButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(View().m_settings.m_swatchColour, RGB(10, 200, 30));
}

TEST_F(ProjectSettingsTest, NothingWhileTheLayoutIsLocked)
{
    LayoutLock = 1;
    CDialogScript none; // any dialog would fail the test
    fwtest::SendCommand(*m_session.Frame(), ID_FILE_PROJECT_SETTINGS);
    EXPECT_EQ(none.Opened(), 0);
}

TEST(ProjectSettingsStart, CancelAtTheStartStillGivesTheLayoutItsControllers)
{
    CDialogScript script;
    script.Expect<CProjSetDlg>([](CProjSetDlg& dlg) {
        fwtest::SetItemText(dlg, IDC_PS_COUNT, L"5");
        fwtest::ClickButton(dlg, IDCANCEL);
    });
    CPannexSession s({ L"CMD1-0,40,20,4,300,1" }, CPannexSession::kOwnStartDialogs);
    ASSERT_TRUE(s.started);
    // The values the dialog was opened with, not the typed 5.
    EXPECT_EQ(s.Doc()->GetLayout().GetPortCount(), 4);
    EXPECT_EQ(s.View()->m_settings.m_controllers.GetSize(), 1);
    EXPECT_EQ(s.Doc()->GetLayout().m_width, 40);
}

TEST(ProjectSettingsStart, CancelAtEveryStartGivesOneControllerOfTheStartsType)
{
    // Without a file, from the new-layout line and from the light-box line:
    // Cancel still leaves a layout whose ports all belong to a controller,
    // one of the type the start offered, and nothing to save yet.
    struct Case {
        std::vector<CString> args;
        int ports;
        int points; // the channels: a new view lets a port take the most lamps
        int width; // 0: the size the view had
    };
    const Case cases[] = {
        { {}, 8, 3072, 0 }, // 8 ports of 3072 channels
        { { L"CMD1-0,40,20,4,300,1" }, 4, 300, 40 },
        { { L"CMD5-0,64,32,8,512,1" }, 8, 512, 64 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no file" : CStringA(c.args[0]).GetString());
        CDialogScript script;
        script.Expect<CDialog>([](CDialog& dlg) { fwtest::ClickButton(dlg, IDCANCEL); });
        CPannexSession s(c.args, CPannexSession::kOwnStartDialogs);
        LightBoxMode = 0;
        ASSERT_TRUE(s.started);
        EXPECT_EQ(script.Opened(), 1);
        const CLayoutData& model = s.Doc()->GetLayout();
        ASSERT_EQ(model.GetPortCount(), c.ports);
        ASSERT_EQ(s.View()->m_settings.m_controllers.GetSize(), 1);
        EXPECT_EQ(s.View()->m_settings.m_controllers[0], c.ports);
        for (int p = 0; p < c.ports; ++p) {
            EXPECT_EQ(model.GetPort(p).GetCapacity(), c.points) << p;
            EXPECT_EQ(model.GetPort(p).GetCount(), 0) << p;
        }
        EXPECT_EQ(model.m_width, LayoutWidth);
        if (c.width != 0) {
            EXPECT_EQ(model.m_width, c.width);
        }
        EXPECT_FALSE(model.IsModified());
    }
}

// A program that asked for a new layout and waits for it (the show editor's
// New Layout, through the controller library): Cancel in the first dialog
// cancels the layout. The editor does not open, saves nothing and sends no
// path; the caller reads that nothing was saved when the process has ended.
TEST(ProjectSettingsStart, CancelAtTheStartOfALayoutACallerAskedForOpensNothing)
{
    for (const LPCWSTR mode : { L"CMD1-", L"CMD5-" }) {
        SCOPED_TRACE(CStringA(mode).GetString());
        SetCallerWindow(nullptr);
        CCallerWindow caller;
        CDialogScript script;
        script.Expect<CDialog>([](CDialog& dlg) { fwtest::ClickButton(dlg, IDCANCEL); });
        CPannexSession s({ mode + caller.Handle() + L",40,20,4,300,1" }, CPannexSession::kOwnStartDialogs);
        LightBoxMode = 0;
        EXPECT_EQ(script.Opened(), 1);
        EXPECT_FALSE(s.started);
        EXPECT_FALSE(s.hFrame != nullptr && ::IsWindowVisible(s.hFrame)) << "the editor opened";
        // No saved layout's path, at most the word that the editor ended.
        for (const Reply& reply : Replies())
            EXPECT_EQ(reply.bytes, TextRecord(L"EXIT"));
    }
    SetCallerWindow(nullptr);
}

TEST(ProjectSettingsStart, ATypeTheStartCannotReadKeepsTheDialogOpen)
{
    // At the start nothing would be left to give the layout its
    // controllers: the dialog says so and stays, as the settings command
    // does.
    // A type with more text after it is refused whole, not read in part.
    for (const wchar_t* type :
        { L"8 ports", L"8 outputs 512 channels", L"ports", L"2 ports 3072 ch17 ports 512 channels" }) {
        SCOPED_TRACE(CStringA(type).GetString());
        // The start's language (the line's last field) says it.
        SetLangTextLanguage(1);
        fwtest::CScriptedUiHost host;
        host.ExpectMessageBox(IDOK, GetLangText(L"LAYOUT", 171));
        bool stayed = false;
        CDialogScript script;
        script.Expect<CProjSetDlg>([&](CProjSetDlg& dlg) {
            fwtest::SetItemText(dlg, IDC_PS_TYPE, type);
            fwtest::ClickButton(dlg, IDOK);
            stayed = ::IsWindowVisible(dlg.m_hWnd) != FALSE;
            fwtest::ClickButton(dlg, IDCANCEL);
        });
        CPannexSession s({ L"CMD1-0,40,20,4,300,1" }, CPannexSession::kOwnStartDialogs);
        ASSERT_TRUE(s.started);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(host.PendingCount(), 0u);
        EXPECT_EQ(s.Doc()->GetLayout().GetPortCount(), 4);
        EXPECT_EQ(s.View()->m_settings.m_controllers.GetSize(), 1);
        ResetLampTypeList();
    }
}

TEST(ProjectSettingsStart, ANewLayoutTakesTheLargestGridOfTheSuiteAndNoLarger)
{
    fwtest::CScriptedUiHost host;
    HWND focus = nullptr;
    HWND height = nullptr;
    CDialogScript script;
    script.Expect<CProjSetDlg>([&](CProjSetDlg& dlg) {
        // In the language of the session's command line.
        host.ExpectMessageBox(IDOK, LargestGridText(1095));
        fwtest::SetItemText(dlg, IDC_PS_WIDTH, L"4096");
        fwtest::SetItemText(dlg, IDC_PS_HEIGHT, L"4097");
        fwtest::ClickButton(dlg, IDOK);
        focus = ::GetFocus();
        height = ::GetDlgItem(dlg.m_hWnd, IDC_PS_HEIGHT);
        fwtest::SetItemText(dlg, IDC_PS_HEIGHT, L"4096");
        fwtest::ClickButton(dlg, IDOK);
    });
    CPannexSession s({ L"CMD1-0,40,20,4,512,1" }, CPannexSession::kOwnStartDialogs);
    ASSERT_TRUE(s.started);
    EXPECT_EQ(host.PendingCount(), 0u);
    EXPECT_EQ(focus, height);
    EXPECT_EQ(s.Doc()->GetLayout().m_width, 4096);
    EXPECT_EQ(s.Doc()->GetLayout().m_height, 4096);
    EXPECT_EQ(LayoutHeight, 4096);
    ResetLampTypeList();
}

TEST(ProjectSettingsStart, TheColourOrderListHoldsTheDefaultOrderAtAFreshStart)
{
    // As in a program just started, no lamp format is known before the
    // view: the list offers the default colour order.
    LampTypeList.RemoveAll();
    CDialogScript script;
    script.Expect<CProjSetDlg>([](CProjSetDlg& dlg) {
        ASSERT_EQ(dlg.m_cbLampFormat.GetCount(), 1);
        CString item;
        dlg.m_cbLampFormat.GetLBText(0, item);
        EXPECT_EQ(item, L"RGB");
        fwtest::ClickButton(dlg, IDCANCEL);
    });
    CPannexSession s({ L"CMD1-0,40,20,4,512,1" }, CPannexSession::kOwnStartDialogs);
    ASSERT_TRUE(s.started);
    EXPECT_EQ(script.Opened(), 1);
    // Later the command asks nothing when OK keeps that order.
    fwtest::CScriptedUiHost host;
    CDialogScript again;
    again.Expect<CProjSetDlg>([](CProjSetDlg& dlg) { fwtest::ClickButton(dlg, IDOK); });
    fwtest::SendCommand(*s.Frame(), ID_FILE_PROJECT_SETTINGS);
    EXPECT_EQ(again.Opened(), 1);
    ASSERT_EQ(LampTypeList.GetSize(), 1);
    EXPECT_EQ(LampTypeList.GetAt(0), L"RGB");
    ResetLampTypeList();
}

TEST(ProjectSettingsStart, EveryLanguageNamesItsOwnWordsInTheSettingsAndTheMenu)
{
    // A layout saved by the editor in one language, opened in another: the
    // controller type is shown in the words of the language in use, and so
    // are the coordinate tip's box and the auto-save menu item.
    struct Case {
        int language;
        const wchar_t* saved;
        const wchar_t* shown;
    };
    const Case cases[] = {
        { 1, L"8\u53E3 512\u901A\u9053", L"8 ports 512 channels" },
        { 2, L"8 ports 512 channels", L"8\u53E3 512\u901A\u9053" },
        { 3, L"8 ports 512 canaux", L"8\u53E3 512\u901A\u9053" },
        { 4, L"8 ports 512 channels", L"8 ports 512 canaux" },
        { 4, L"8 ports 512 canaux", L"8 ports 512 canaux" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        CString args;
        args.Format(L"CMD1-0,40,20,8,512,%d", c.language);
        CPannexSession s({ args });
        ASSERT_TRUE(s.started);
        s.View()->m_settings.m_controllerModel = c.saved;
        CString showXY;
        CDialogScript script;
        script.Expect<CProjSetDlg>([&](CProjSetDlg& dlg) {
            EXPECT_EQ(fwtest::GetItemText(dlg, IDC_PS_TYPE), CString(c.shown));
            showXY = fwtest::GetItemText(dlg, IDC_PS_SHOW_XY);
            fwtest::ClickButton(dlg, IDCANCEL);
        });
        fwtest::SendCommand(*s.Frame(), ID_FILE_PROJECT_SETTINGS);
        EXPECT_EQ(showXY, GetLangText(L"LAYOUT", 1045));
        WCHAR item[128] = {};
        ::GetMenuStringW(s.Frame()->GetMenu()->GetSafeHmenu(), ID_FILE_AUTO_SAVE, item, 127, MF_BYCOMMAND);
        EXPECT_EQ(CString(item), GetLangText(L"LAYOUT", 1044));
        if (c.language != 1) {
            EXPECT_NE(showXY, L"Show x,y");
            EXPECT_NE(CString(item), L"Auto save");
        }
        ResetLampTypeList();
    }
    SetLangTextLanguage(2);
}

TEST(ProjectSettingsStart, ANewFormatAtTheFirstOkReplacesTheDefaultFormat)
{
    CDialogScript script;
    script.Expect<CProjSetDlg>([](CProjSetDlg& dlg) {
        fwtest::SetItemText(dlg, IDC_PS_FORMAT, L"GRBW");
        fwtest::ClickButton(dlg, IDOK);
    });
    CPannexSession s({ L"CMD1-0,40,20,4,512,1" }, CPannexSession::kOwnStartDialogs);
    ASSERT_TRUE(s.started);
    ASSERT_EQ(LampTypeList.GetSize(), 1);
    EXPECT_EQ(LampTypeList.GetAt(0), L"GRBW");
    EXPECT_EQ(s.Doc()->GetLayout().GetPort(0).m_lampFormat, L"GRBW");
    EXPECT_EQ(s.Doc()->GetLayout().GetPort(0).m_lampFormatIndex, 0);
    ResetLampTypeList();
}

} // namespace
