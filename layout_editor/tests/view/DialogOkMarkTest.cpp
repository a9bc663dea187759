// Every dialog of the layout editor (its table read from the program's own
// dialog resources, so that a dialog added there and missing here fails),
// opened by its command and ended by OK with what it shows: afterwards the
// modified mark says whether what a save writes changed, and a dialog whose
// OK moved no lamp leaves what could be redone. The dialogs without an OK
// of their own say why.
#include "UndoCommandFixture.h"

#include <cstdint>
#include <map>
#include <set>

#include "AdjustDlg.h"
#include "ExportDxfDlg.h"
#include "FrameDialogsResource.h"
#include "GammaCurveTables.h"
#include "LampFormatDlgs.h"
#include "LayoutFile.h"
#include "PannexDialogsResource.h"
#include "PannexEditResource.h"
#include "PannexResource.h"
#include "ThreeDResetDlg.h"
#include "fw_dialog_resources.h"

namespace {

using pannextest::CDriveNext;
using pannextest::UndoWholeTest;
using undooracle::LayoutState;
using undooracle::StateOf;

// Pulls the base fixtures' members into public view, so the table's free lambdas, which take a
// DialogOkTest&, can open commands, reach the panel and the view, and queue message-box answers.
class DialogOkTest : public UndoWholeTest {
public:
    using ListPanelTest::Command;
    using ListPanelTest::ControllerItem;
    using ListPanelTest::m_panel;
    using ListPanelTest::m_session;
    using ListPanelTest::m_ui;
    using ListPanelTest::PortItem;
    using ListPanelTest::Tree;
    using ListPanelTest::View;
    using UndoWholeTest::At;
    using UndoWholeTest::Band;
    using UndoWholeTest::Click;
    using UndoWholeTest::Model;
    using UndoWholeTest::Send;

    // The destructor switches the language back to 2 and also clears the curve tables and the
    // modified mark that any row leaves behind.
    DialogOkTest() { SetLangTextLanguage(1); }
    ~DialogOkTest() override
    {
        // The gamma row's prepare step adds a curve of the layout's own, so the tables are emptied
        // here and again in Layout before every row.
        GammaCurveTables.Reset();
        Model().SetModified(false);
        SetLangTextLanguage(2);
    }
    // Six ports of three lamps (port i on row i) in three controllers of
    // two, one step wired and one undone that Redo gives back.
    void Layout()
    {
        ResetLampTypeList();
        GammaCurveTables.Reset();
        // Lays out the ports and controllers that the comment above describes. The later steps
        // rely on port i lying on row i.
        BuildGrid(20, 20, { 2, 2, 2 }, { 3, 3, 3, 3, 3, 3 });
        View().m_settings.m_controllerModel = L"2 ports 512 channels";
        View().m_settings.m_allowOverlap = 1;
        View().m_templateShown = 0;
        View().SetEditMode(0);
        // Two wiring steps are made and the last one is undone. The model therefore holds a redo
        // step, which a dialog whose OK moved no lamp must leave in place.
        WireLamp(0, 9, 9);
        WireLamp(5, 15, 15);
        View().OnEditUndo();
    }
    // Frame-level commands such as auto-save and about go to the session's main frame rather than
    // to the view.
    void Frame(UINT id) { fwtest::SendCommand(*m_session.Frame(), id); }
    // Opens the modeless adjustment dialog from port 0's menu and returns the panel's instance.
    // The IDD_SEL_PORT and IDD_GAMMA rows reach their dialogs through its buttons.
    CAdjustDlg& Adjust()
    {
        Command(PortItem(0), ID_PORT_ADJUST);
        return m_panel.m_dlgAdjust;
    }
};

using Before = std::map<UINT, std::function<void(CDialog&)>>;

// The timer is set only on the dialog's own window, so this id only has to be distinct among that
// window's timers.
constexpr UINT_PTR kStillOpenTimer = 0x7A11;

// Runs only if a dialog is still alive ten seconds after its OK. It kills the timer first so that
// it fires once, then ends the dialog with IDCANCEL so the modal loop returns and the loop goes on
// to the next row.
void CALLBACK EndDialogStillOpen(HWND dialog, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(dialog, timer);
    ADD_FAILURE() << "OK did not end the dialog";
    ::EndDialog(dialog, IDCANCEL);
}

// Each row sets exactly one of `run` and `instead`, and the table test checks this.
struct DialogRow {
    // The resource id is matched against the program's resources and against the ids of the
    // dialogs the run showed.
    UINT dialog;
    // Used in the scoped trace and in failure messages.
    const char* name;
    // Opens the dialog as the user does; every modal dialog met is ended
    // by OK (after what `before` does for its resource).
    std::function<void(DialogOkTest&)> run;
    // Keyed by dialog resource id, because one run can show several dialogs; the lamp format rows,
    // for example, show the basic dialog and then the advanced one.
    Before before = {};
    // The layout before the dialog, made ahead of the mark's check.
    std::function<void(DialogOkTest&)> prepare = {};
    // Why the dialog has no OK to end it with, instead of `run`.
    const char* instead = nullptr;
};

// Built once as a function-local static and shared by both tests.
const std::vector<DialogRow>& Rows()
{
    using T = DialogOkTest;
    // Fields are given in declaration order. A row without `run` passes nullptr, {} and {} to
    // reach `instead`.
    static const std::vector<DialogRow> rows = {
        { IDD_AUTO_SAVE, "auto-save settings", [](T& t) { t.Frame(ID_FILE_AUTO_SAVE); } },
        { IDD_LIST_PANEL, "list panel", nullptr, {}, {}, "the docked list panel, no dialog to end" },
        { IDD_SET_CARD_NUM, "controller count", [](T& t) { t.Command(t.Tree().GetRootItem(), ID_ROOT_CARD_COUNT); } },
        { IDD_CLEAN_CARD_SEL, "clear controllers' wiring",
            [](T& t) { t.Command(t.Tree().GetRootItem(), ID_ROOT_CLEAR_ALL); } },
        { IDD_INPUT, "value (the layer of lamps already on it)",
            [](T& t) {
                t.Band(3, 0, 0, 1);
                t.Send(ID_EDIT_LAYER);
            } },
        { IDD_SWAP_PORT, "swap ports", [](T& t) { t.Command(t.PortItem(0), ID_PORT_SWAP); } },
        { IDD_SWAP_CARD, "swap controllers", [](T& t) { t.Command(t.ControllerItem(0), ID_CARD_SWAP); } },
        { IDD_BATCH_CARD, "batch controllers", nullptr, {}, {},
            "modeless, without OK: its buttons are commands of the every-command table" },
        { IDD_SEL_PORT, "ports to apply the adjustment to",
            [](T& t) { fwtest::ClickButton(t.Adjust(), IDC_ADJ_APPLY_OTHERS); } },
        { IDD_REVERSE_DATA_ALL, "reverse data", [](T& t) { t.Command(t.Tree().GetRootItem(), ID_ROOT_REVERSE_DATA); } },
        { IDD_PROGRESS, "DXF progress", nullptr, {}, {}, "a progress window, without OK" },
        { IDD_LOAD_DXF, "DXF import", nullptr, {}, {}, "its OK opens another layout (the DXF import tests)" },
        { IDD_EXPORT_DXF, "DXF export",
            [](T& t) {
                // Queues an IDOK answer for one message box. The pending-count check after the run
                // fails the row if that box is never shown.
                t.m_ui.ExpectMessageBox(IDOK, L"DXF");
                t.Send(ID_FILE_EXPORT_DXF);
                ::DeleteFileW(pannextest::TempFile(L"pannex dialog ok.dxf"));
            },
            { { IDD_EXPORT_DXF,
                [](CDialog& d) {
                    // Points the export at a temporary file. The run deletes that same path once
                    // the command returns.
                    fwtest::SetItemText(d, IDC_EXPORT_PATH, pannextest::TempFile(L"pannex dialog ok.dxf"));
                } } } },
        { IDD_ADD_LIGHT_BAR, "add a lamp format", [](T& t) { fwtest::ClickButton(t.m_panel, IDC_PANEL_ADD_LAMP_TYPE); },
            { { IDD_ADD_LIGHT_BAR, [](CDialog& d) { fwtest::SetItemText(d, IDC_ALB_FORMAT, L"GRB"); } } } },
        { IDD_ADD_LIGHT_BAR_ADV, "lamp format by segments",
            [](T& t) { fwtest::ClickButton(t.m_panel, IDC_PANEL_ADD_LAMP_TYPE); },
            { { IDD_ADD_LIGHT_BAR, [](CDialog& d) { fwtest::ClickButton(d, IDC_ALB_ADVANCED); } },
                { IDD_ADD_LIGHT_BAR_ADV,
                    [](CDialog& d) {
                        // The cast holds because this entry is looked up only for a dialog whose
                        // resource is IDD_ADD_LIGHT_BAR_ADV.
                        auto& adv = static_cast<CAddLightBarAdvancedDlg&>(d);
                        // The kill-focus notification is sent by hand because setting the text
                        // moves no focus. This makes the dialog act on the count as it does when
                        // the user leaves the field.
                        fwtest::SetItemText(adv, IDC_ALBA_SEGMENTS, L"1");
                        ::SendMessageW(adv.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ALBA_SEGMENTS, EN_KILLFOCUS),
                            reinterpret_cast<LPARAM>(::GetDlgItem(adv.m_hWnd, IDC_ALBA_SEGMENTS)));
                        adv.m_grid.SetItemText(1, 1, L"2");
                        adv.m_grid.SetItemText(1, 2, L"BGR");
                    } } } },
        { IDD_SELECT_LIGHT_BAR, "the port's lamp format, as it has",
            [](T& t) { t.Command(t.PortItem(0), ID_PORT_LAMP_TYPE); } },
        { IDD_SHOW_LIGHT_BAR, "a lamp format shown from the list",
            [](T& t) { t.Command(t.PortItem(0), ID_PORT_LAMP_TYPE); },
            { { IDD_SELECT_LIGHT_BAR,
                [](CDialog& d) {
                    ::SendMessageW(d.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SLB_LIST, LBN_DBLCLK),
                        reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, IDC_SLB_LIST)));
                } } } },
        { IDD_3D_RESET, "3D reset (no command of the editor opens it)",
            [](T& t) {
                // No command opens this dialog, so it is built on the frame and run here. The
                // driving hook still ends it with OK, and DoModal's result is not used.
                C3DResetDlg dlg(t.m_session.Frame());
                dlg.DoModal();
            } },
        { IDD_ADJUST, "point-by-point adjustment", nullptr, {}, {},
            "modeless, without OK: its curves and its port list are rows of their own" },
        { IDD_GAMMA, "a curve edited and left as it was",
            [](T& t) {
                // The combo's selection is set before the edit button is clicked. By then prepare
                // has left exactly one curve in the tables.
                CAdjustDlg& adjust = t.Adjust();
                ::SendDlgItemMessageW(adjust.m_hWnd, IDC_ADJ_CURVE, CB_SETCURSEL, 1, 0);
                fwtest::ClickButton(adjust, IDC_ADJ_EDIT_CURVE);
            },
            {},
            [](T& t) {
                // A curve of the layout's own: added through the dialog.
                CDriveNext ok([](CDialog& d) { fwtest::ClickButton(d, IDOK); });
                // The driver made above presses OK on the dialog this button opens. It lives only
                // until prepare returns, before the run's own driver is made.
                fwtest::ClickButton(t.Adjust(), IDC_ADJ_ADD_CURVE);
                // A failed ASSERT here returns from prepare only; the row still goes on, with the
                // test marked failed.
                ASSERT_EQ(GammaCurveTables.m_count, 1);
            } },
        { IDD_PIX_LIGHT_BAR, "lamp formats of single lamps", nullptr, {}, {},
            "modeless, without OK: its buttons change lamps as undo steps (the undo tests)" },
        { IDD_FROM_TO, "mask no lamp", [](T& t) { t.Command(t.PortItem(0), ID_PORT_MASK); } },
        { IDD_FROM_TO_PIX, "quick edit of the adjustment", nullptr, {}, {},
            "modeless part of the adjustment dialog, without OK" },
        { IDD_SHOW_POINT, "coordinate tip", nullptr, {}, {}, "a tip beside the cursor, no dialog to end" },
        { IDD_SET_UNIT_NUMBER, "counted line",
            [](T& t) {
                // Order matters: the cursor is first moved over cell (8, 2) on port 2's row in
                // edit mode 1, then Shift is held across both the down and up of the right button.
                t.View().m_currentPort = 2;
                t.View().SetEditMode(1);
                t.View().OnMouseMove(0, T::At(8, 2));
                t.View().OnKeyDown(VK_SHIFT, 1, 0);
                t.View().OnRButtonDown(MK_RBUTTON, T::At(8, 2));
                t.View().OnRButtonUp(0, T::At(8, 2));
                t.View().OnKeyUp(VK_SHIFT, 1, 0);
            },
            { { IDD_SET_UNIT_NUMBER, [](CDialog& d) { fwtest::SetItemText(d, IDC_UNIT_NUMBER, L"3"); } } } },
        { IDD_TEMPLATE_LOCATE, "place the copy",
            [](T& t) {
                // The copy is made first so that a copy exists for the locate dialog to place.
                t.Band(3, 0, 0, 1);
                t.Send(ID_EDIT_COPY);
                t.Send(ID_TEMPLATE_LOCATE);
            } },
        { IDD_TEMPLATE_SIZE, "size of the copy",
            [](T& t) {
                t.Band(3, 0, 0, 1);
                t.Send(ID_EDIT_COPY);
                t.Send(ID_TEMPLATE_SIZE);
            } },
        { IDD_SCALE_SET, "rulers", [](T& t) { t.Send(ID_EDIT_RULERS); } },
        { IDD_ABOUTBOX, "about", [](T& t) { t.Frame(ID_APP_ABOUT); } },
        { IDD_PROJECT_INFO, "project information", [](T& t) { t.Send(ID_HELP_PROJECT_INFO); } },
        { IDD_PROJECT_SETTINGS, "project settings", [](T& t) { t.Send(ID_FILE_PROJECT_SETTINGS); } },
        { IDD_LIGHT_BOX, "light box", nullptr, {}, {}, "its OK makes another layout (the light-box tests)" },
        { IDD_ACTION_AUTO, "automatic arrangement", [](T& t) { t.Command(t.PortItem(0), ID_PORT_ARRANGE); },
            { { IDD_ACTION_AUTO, [](CDialog& d) { fwtest::SetItemText(d, IDC_AA_WIDTH, L"2"); } } } },
        { IDD_ACTION_FAST, "fast wiring", [](T& t) { t.Command(t.PortItem(0), ID_PORT_FAST_WIRING); } },
    };
    return rows;
}

// Fails on a duplicated id, on a row with both or neither of `run` and `instead`, and on any
// dialog resource the table lacks.
TEST(PannexDialogOk, TheTableHoldsEveryDialogOfTheProgram)
{
    std::set<UINT> listed;
    for (const DialogRow& row : Rows()) {
        EXPECT_TRUE(listed.insert(row.dialog).second) << row.name << " is listed twice";
        // Comparing the two null checks with != is an exclusive or.
        EXPECT_TRUE((row.run != nullptr) != (row.instead != nullptr)) << row.name;
    }
    const std::vector<UINT> resources = fwtest::DialogResourcesOf();
    // Without this floor, an empty resource list would pass the loop below with nothing checked.
    EXPECT_GE(resources.size(), 30u);
    for (UINT id : resources)
        EXPECT_EQ(listed.count(id), 1u) << "dialog resource " << id << " is missing from the table";
}

TEST_F(DialogOkTest, AfterEveryDialogsOkTheMarkSaysWhetherTheFileWouldChange)
{
    for (const DialogRow& row : Rows()) {
        // Rows that say why they have no OK are skipped.
        if (!row.run)
            continue;
        SCOPED_TRACE(row.name);
        // Each row starts from a freshly built layout with its redo step.
        Layout();
        if (row.prepare)
            row.prepare(*this);
        // The same relation between step count and current step is required again after an OK that
        // moved no lamp.
        ASSERT_EQ(Model().GetStepCount(), Model().m_currentStep + 1);
        Model().SetModified(false);
        // The digest covers the model and the view's settings, meaning what a save writes. With
        // the mark just cleared, the mark after the run must equal whether this digest changed.
        const std::uint64_t file = LayoutFileDigest(Model(), View().m_settings);
        const LayoutState before = StateOf(Model());
        const int steps = Model().GetStepCount();
        // Collects the resource id of every dialog the run showed.
        std::set<UINT> shown;
        {
            // Mode::Every drives each modal dialog shown inside this scope, not only the first.
            // Closing the braces ends the driving before the checks.
            CDriveNext ok(
                [&](CDialog& d) {
                    const UINT id = fwtest::DialogResourceOf(d);
                    shown.insert(id);
                    if (const auto found = row.before.find(id); found != row.before.end())
                        found->second(d);
                    // A dialog that refuses its OK would wait for ever: it
                    // is ended, and the row fails, when it is still there
                    // long after (the timer goes with an ended dialog).
                    ::SetTimer(d.m_hWnd, kStillOpenTimer, 10000, &EndDialogStillOpen);
                    // The timer is set before OK. A dialog that does end takes its timer with its
                    // window.
                    fwtest::ClickButton(d, IDOK);
                },
                CDriveNext::Mode::Every);
            row.run(*this);
        }
        // Undoes what a run can leave: the counted-line row changes the edit mode, and Adjust
        // shows the modeless adjustment dialog.
        View().SetEditMode(0);
        m_panel.m_dlgAdjust.ShowWindow(SW_HIDE);
        // The set holds each id at most once, so a count of 1 means the row's own dialog was
        // shown.
        EXPECT_EQ(shown.count(row.dialog), 1u) << "the command did not show the dialog";
        EXPECT_EQ(m_ui.PendingCount(), 0u);
        // For example, if the rulers dialog's OK leaves the digest unchanged, `written` is false
        // and the mark must stay cleared.
        const bool written = LayoutFileDigest(Model(), View().m_settings) != file;
        EXPECT_EQ(Model().IsModified(), written)
            << (written ? "a change a save writes left no mark" : "the mark was set though a save writes the same");
        // The redo check applies only when the lamps are as they were, since moving a lamp may
        // rightly drop the redo step.
        if (StateOf(Model()) == before) {
            EXPECT_EQ(Model().GetStepCount(), steps) << "a dialog whose OK moved no lamp dropped what could be redone";
            EXPECT_EQ(Model().m_currentStep, steps - 1);
        }
    }
}

} // namespace
