// Every command of the layout editor, in one table: each command of its
// menus, toolbars and accelerators (read from the program's own resources,
// so that a command added there and missing here fails), of the list
// panel's menus and the batch dialog, and the mouse edits (each input
// handler of the view, read from its own message map, names the rows that
// drive its tools). Every row runs. A command that changes the layout is
// one undo step (the undo oracle walks the history through the view's Undo
// and Redo after it), or asks with words that say the history ends, changes
// nothing on No and ends the history before it changes anything on Yes; one
// that replaces the layout asks as File > Open does. The others run with
// their dialogs cancelled and leave the lamps and the history as they were.
// After every command the modified mark says whether what a save writes
// changed, and one that changed nothing leaves what could be redone.
#include "UndoCommandFixture.h"

#include <map>
#include <set>

#include "../dxf/DxfTestUtil.h"
#include "ActionDlgs.h"
#include "ControllerEdits.h"
#include "DialogScript.h"
#include "DxfExporter.h"
#include "DxfImportDlg.h"
#include "LayoutFile.h"
#include "ListPanelResource.h"
#include "MainFrm.h"
#include "PannexView.h"
#include "PannexDialogsResource.h"
#include "PannexEditResource.h"
#include "PannexResource.h"
#include "fw_bars.h"

namespace {

using pannextest::CDialogScript;
using pannextest::CDriveNext;
using pannextest::kHistoryEnds;
using pannextest::UndoWholeTest;
using undooracle::CUndoOracle;
using undooracle::LayoutState;
using undooracle::StateOf;

// What a command does to the layout.
enum class Effect {
    // Shows, exports, saves or sets up the view: the layout stays.
    None,
    // Changes settings of ports or of the editor that the history does not
    // hold (colours, lamp formats of ports, data tables): no Undo takes them
    // back, and no step depends on them.
    OutsideHistory,
    // Opens or makes another layout, which brings its own empty history.
    OtherLayout,
    // Replaces the layout by another: over unsaved changes it asks as File
    // > Open does; Cancel keeps the layout and its history.
    ReplacesLayout,
    // The history's own commands, walked by the oracle.
    History,
    // One undo step.
    Step,
    // Asks, saying that the history ends; ends it before any change.
    EndsHistory,
};

struct Row;

class EveryCommandTest : public UndoWholeTest {
public:
    // What the table's commands use.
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
    using UndoWholeTest::BatchClick;
    using UndoWholeTest::Click;
    using UndoWholeTest::FastWiring;
    using UndoWholeTest::Model;
    using UndoWholeTest::Send;
    using UndoWholeTest::WireLamp;

    EveryCommandTest() { SetLangTextLanguage(1); }
    // Sends the command to the window whose menu or buttons carry it (the
    // panel's menus by their items, the batch dialog and the panel by their
    // buttons, the floating copy's menu over a copy), every modal dialog
    // cancelled and the prompts it makes cancelled.
    void Cancelled(UINT id, const std::string& name)
    {
        using Kind = fwtest::CScriptedUiHost::Kind;
        static const std::map<std::string, std::vector<Kind>> prompts = {
            { "ID_FILE_NEW", { Kind::MessageBox } },
            { "ID_FILE_OPEN", { Kind::FileOpen } },
            { "ID_FILE_MRU_FILE1", { Kind::MessageBox } },
            { "ID_FILE_SAVE", { Kind::FileSave } },
            { "ID_FILE_SAVE_AS", { Kind::FileSave } },
            { "ID_FILE_EXPORT_BMP", { Kind::FileSave } },
            { "ID_FILE_EXPORT_WIRING", { Kind::FileSave } },
            { "ID_APP_EXIT", { Kind::MessageBox } },
            { "ID_EDIT_BACKGROUND", { Kind::FileOpen } },
            { "ID_ROOT_SAVE_TEMPLATE", { Kind::FileSave } },
            { "ID_CARD_SAVE_TEMPLATE", { Kind::FileSave } },
            { "ID_PORT_SAVE_TEMPLATE", { Kind::FileSave } },
            { "ID_PORT_CUSTOM_COLOUR", { Kind::Color } },
            { "ID_CARD_COLOUR", { Kind::Color } },
            { "IDC_BATCH_COLOUR", { Kind::Color } },
        };
        if (const auto found = prompts.find(name); found != prompts.end())
            for (Kind kind : found->second)
                m_ui.ExpectCancel(kind);
        // A recent file to open (whatever earlier tests left in the list):
        // a failed open takes it out again.
        if (id == ID_FILE_MRU_FILE1)
            AfxGetApp()->AddToRecentFileList(m_drawing.Path());
        AfxSetDialogInitHook([](CDialog& live) {
            if (live.IsModal())
                live.EndDialog(IDCANCEL);
        });
        auto starts = [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; };
        if (starts("ID_ROOT_")) {
            Command(Tree().GetRootItem(), id);
        } else if (starts("ID_CARD_")) {
            Command(ControllerItem(1), id);
        } else if (starts("ID_PORT_")) {
            Command(PortItem(1), id);
        } else if (starts("IDC_BATCH_")) {
            BatchClick({ 1 }, static_cast<int>(id));
        } else if (starts("IDC_PANEL_")) {
            fwtest::ClickButton(m_panel, static_cast<int>(id));
        } else if (starts("ID_TEMPLATE_")) {
            Band(3, 0, 0, 1);
            Send(ID_EDIT_COPY);
            fwtest::SendCommand(View(), id);
        } else {
            fwtest::SendCommand(*m_session.Frame(), id);
        }
        AfxSetDialogInitHook(nullptr);
        // Modeless dialogs and panes the command showed go again.
        m_panel.m_dlgBatchCard.ShowWindow(SW_HIDE);
        LayoutLock = 0;
    }
    // The answer a row that replaces the layout gives to the save question.
    int m_answer = IDCANCEL;
    ScratchFile m_drawing { L".dxf" };
    ~EveryCommandTest() override
    {
        Model().SetModified(false);
        SetLangTextLanguage(2);
    }
    // Six ports of three lamps (port i on row i, cells 0..2) in three
    // controllers of two ports.
    void Layout()
    {
        // A command before may have set the editor's language again.
        SetLangTextLanguage(1);
        BuildGrid(20, 20, { 2, 2, 2 }, { 3, 3, 3, 3, 3, 3 });
        View().m_settings.m_controllerModel = L"2 ports 512 channels";
        View().m_settings.m_allowOverlap = 1;
        // No floating copy (an earlier row's) over the cells a row clicks.
        View().m_templateShown = 0;
        View().SetEditMode(0);
    }
    void Drag(int x0, int y0, int x1, int y1) { Band(x0, y0, x1, y1); }
    // The layout a row starts from: Layout, and what the row prepares
    // before the history starts.
    void Start(const Row& row);
    // Runs the row, its question (when it asks) answered so.
    void Run(const Row& row, bool asks, int answer);
    // Shift or Tab held in the wiring of port 2, the right button over a
    // cell of the line, and the count given.
    void CountedLine(UINT key, LPCWSTR count)
    {
        View().m_currentPort = 2;
        View().SetEditMode(1);
        View().OnMouseMove(0, At(8, 2));
        View().OnKeyDown(key, 1, 0);
        CDriveNext drive([count](CDialog& dlg) {
            fwtest::SetItemText(dlg, IDC_UNIT_NUMBER, count);
            fwtest::ClickButton(dlg, IDOK);
        });
        View().OnRButtonDown(MK_RBUTTON, At(8, 2));
        View().OnRButtonUp(0, At(8, 2));
        EXPECT_TRUE(drive.Driven());
        View().OnKeyUp(key, 1, 0);
    }
};

struct Row {
    UINT id; // 0 for a mouse edit or a dialog button
    const char* name;
    Effect effect;
    std::function<void(EveryCommandTest&)> run;
    // What the layout holds before the history starts (no step of its own).
    std::function<void(EveryCommandTest&)> prepare = {};
};

void EveryCommandTest::Run(const Row& row, bool asks, int answer)
{
    if (asks)
        m_ui.ExpectMessageBox(answer, kHistoryEnds[0]);
    row.run(*this);
    View().SetEditMode(0);
    EXPECT_EQ(m_ui.PendingCount(), 0u);
}

void EveryCommandTest::Start(const Row& row)
{
    ResetLampTypeList();
    Layout();
    if (row.prepare) {
        row.prepare(*this);
        Model().ClearUndoHistory();
    }
}

// A command run with every dialog it opens cancelled (what it shows or
// asks for then changes nothing in the layout or its history).
#define COMMAND(id, effect)                                                                                            \
    {                                                                                                                  \
        id, #id, effect, [](EveryCommandTest& t) { t.Cancelled(id, #id); }                                             \
    }
#define DRIVEN(id, effect, ...)                                                                                        \
    {                                                                                                                  \
        id, #id, effect, __VA_ARGS__                                                                                   \
    }

// Runs `command` while the next input dialog is answered with `text`.
void WithInput(LPCWSTR text, const std::function<void()>& command)
{
    CDriveNext drive([text](CDialog& dlg) {
        fwtest::SetItemText(dlg, IDC_INPUT_VALUE, text);
        fwtest::ClickButton(dlg, IDOK);
    });
    command();
}

// Runs `command` while the next dialog is set by `set` and ended by OK.
void WithDialog(const std::function<void(CDialog&)>& set, const std::function<void()>& command)
{
    CDriveNext drive([&set](CDialog& dlg) {
        set(dlg);
        fwtest::ClickButton(dlg, IDOK);
    });
    command();
}

const std::vector<Row>& Rows()
{
    using T = EveryCommandTest;
    static const std::vector<Row> rows = {
        // File menu and toolbar.
        COMMAND(ID_FILE_NEW, Effect::OtherLayout),
        COMMAND(ID_FILE_OPEN, Effect::OtherLayout),
        COMMAND(ID_FILE_MRU_FILE1, Effect::OtherLayout),
        DRIVEN(ID_FILE_IMPORT_DXF, Effect::ReplacesLayout,
            [](T& t) {
                // The layout as the editor's own export writes it.
                ASSERT_NE(ExportDxf(t.m_drawing, t.Model(), t.View().m_settings.m_controllers, true, nullptr), 0);
                t.m_ui.ExpectFileOpen({ t.m_drawing.Path() });
                t.m_ui.ExpectMessageBox(t.m_answer, GetLangText(L"LAYOUT", 2605));
                CDialogScript dialogs;
                dialogs.Expect<CLoadDxfDlg>([](CLoadDxfDlg& dlg) { fwtest::ClickButton(dlg, IDOK); });
                fwtest::SendCommand(*t.m_session.Frame(), ID_FILE_IMPORT_DXF);
            }),
        COMMAND(ID_FILE_IMPORT_COORDS, Effect::None), // no handler: greyed
        COMMAND(ID_FILE_SAVE, Effect::None),
        COMMAND(ID_FILE_SAVE_AS, Effect::None),
        COMMAND(ID_FILE_EXPORT_DXF, Effect::None),
        COMMAND(ID_FILE_EXPORT_BMP, Effect::None),
        COMMAND(ID_FILE_EXPORT_WIRING, Effect::None),
        COMMAND(ID_FILE_EXPORT_COORDS, Effect::None),
        COMMAND(ID_FILE_AUTO_SAVE, Effect::None),
        COMMAND(ID_APP_EXIT, Effect::None),
        DRIVEN(ID_FILE_PROJECT_SETTINGS, Effect::EndsHistory,
            [](T& t) {
                WithDialog([](CDialog& dlg) { fwtest::SetItemText(dlg, IDC_PS_WIDTH, L"30"); },
                    [&t] { fwtest::SendCommand(*t.m_session.Frame(), ID_FILE_PROJECT_SETTINGS); });
            }),
        // Edit menu.
        DRIVEN(ID_EDIT_UNDO, Effect::History, [](T& t) { t.Send(ID_EDIT_UNDO), t.Send(ID_EDIT_REDO); }),
        DRIVEN(ID_EDIT_REDO, Effect::History, [](T& t) { t.Send(ID_EDIT_UNDO), t.Send(ID_EDIT_REDO); }),
        COMMAND(ID_EDIT_PREVIEW, Effect::None),
        COMMAND(ID_EDIT_LAMP_NUMBERS, Effect::None),
        COMMAND(ID_EDIT_BACKGROUND, Effect::None),
        COMMAND(ID_EDIT_DELETE_BACKGROUND, Effect::None),
        COMMAND(ID_EDIT_CONNECTION_LINES, Effect::None),
        COMMAND(ID_EDIT_LOCK_LAYOUT, Effect::None),
        // View and help menus.
        COMMAND(ID_VIEW_STATUS_BAR, Effect::None),
        COMMAND(ID_VIEW_APPLOOK_OFF_2003, Effect::None),
        COMMAND(ID_VIEW_APPLOOK_OFF_2007_BLUE, Effect::None),
        COMMAND(ID_VIEW_APPLOOK_OFF_2007_BLACK, Effect::None),
        COMMAND(ID_VIEW_APPLOOK_OFF_2007_SILVER, Effect::None),
        COMMAND(ID_VIEW_APPLOOK_OFF_2007_AQUA, Effect::None),
        COMMAND(ID_VIEW_ZOOM_IN, Effect::None),
        COMMAND(ID_VIEW_ZOOM_OUT, Effect::None),
        COMMAND(ID_VIEW_LIST_PANE, Effect::None),
        DRIVEN(ID_VIEW_CROP_BORDER, Effect::EndsHistory,
            [](T& t) { fwtest::SendCommand(*t.m_session.Frame(), ID_VIEW_CROP_BORDER); }),
        COMMAND(ID_HELP_PROJECT_INFO, Effect::None),
        COMMAND(ID_APP_ABOUT, Effect::None),
        // The view's edit menu, its keys and the toolbar's reverse.
        COMMAND(ID_EDIT_PORT, Effect::None),
        COMMAND(ID_EDIT_FINISH, Effect::None),
        COMMAND(ID_EDIT_COPY, Effect::None),
        COMMAND(ID_EDIT_SAVE_TEMPLATE, Effect::None),
        COMMAND(ID_EDIT_ADJUST_TOOL, Effect::None),
        COMMAND(ID_EDIT_RULERS, Effect::None),
        DRIVEN(ID_EDIT_MEASURE, Effect::None,
            [](T& t) {
                t.Send(ID_EDIT_MEASURE);
                t.m_ui.ExpectMessageBox(IDOK, L"X=4 Y=1");
                t.Click(1, 1);
                t.Click(4, 1);
            }),
        DRIVEN(ID_EDIT_CLEAR, Effect::Step, [](T& t) { t.Band(3, 0, 0, 1), t.Send(ID_EDIT_CLEAR); }),
        DRIVEN(ID_EDIT_CUT, Effect::Step, [](T& t) { t.Band(3, 0, 0, 1), t.Send(ID_EDIT_CUT); }),
        DRIVEN(ID_EDIT_REVERSE_LAMPS, Effect::Step, [](T& t) { t.Band(3, 1, 0, 1), t.Send(ID_EDIT_REVERSE_LAMPS); }),
        DRIVEN(ID_EDIT_OVERLAP_POINTS, Effect::Step,
            [](T& t) { t.Band(3, 0, 0, 1), WithInput(L"1", [&t] { t.Send(ID_EDIT_OVERLAP_POINTS); }); }),
        DRIVEN(ID_EDIT_LAYER, Effect::Step,
            [](T& t) { t.Band(3, 0, 0, 1), WithInput(L"3", [&t] { t.Send(ID_EDIT_LAYER); }); }),
        DRIVEN(ID_EDIT_HIDE_LAMPS, Effect::Step, [](T& t) { t.Band(3, 0, 0, 1), t.Send(ID_EDIT_HIDE_LAMPS); }),
        DRIVEN(
            ID_EDIT_SHOW_LAMPS, Effect::Step, [](T& t) { t.Band(3, 0, 0, 0), t.Send(ID_EDIT_SHOW_LAMPS); },
            [](T& t) { t.Band(3, 0, 0, 1), t.Send(ID_EDIT_HIDE_LAMPS); }),
        DRIVEN(ID_EDIT_LAMP_TYPE, Effect::Step,
            [](T& t) {
                LampTypeList.Add(L"GRB");
                t.Band(3, 0, 0, 1);
                WithDialog([](CDialog& dlg) { ::SendDlgItemMessageW(dlg.m_hWnd, IDC_SLB_LIST, LB_SETCURSEL, 1, 0); },
                    [&t] { t.Send(ID_EDIT_LAMP_TYPE); });
            }),
        DRIVEN(ID_EDIT_INSERT_LAMP, Effect::Step,
            [](T& t) {
                t.View().OnMouseMove(0, T::At(1, 2));
                t.Send(ID_EDIT_INSERT_LAMP);
                t.Click(12, 12);
            }),
        DRIVEN(ID_EDIT_ROTATE, Effect::Step,
            [](T& t) {
                // Port 3's lamps about the cell below them: the first click on
                // a lamp straight above takes the start, the second the turn.
                t.Band(3, 3, 0, 3);
                t.View().OnMouseMove(0, T::At(1, 8));
                t.Send(ID_EDIT_ROTATE);
                t.Click(1, 3);
                t.View().OnMouseMove(0, T::At(4, 8));
                t.Click(4, 8);
            }),
        DRIVEN(ID_EDIT_SMOOTH_LINE, Effect::Step,
            [](T& t) {
                t.Band(10, 0, 0, 0);
                t.View().m_currentPort = 0;
                t.View().OnMouseMove(0, T::At(1, 0));
                t.Send(ID_EDIT_SMOOTH_LINE);
                t.Click(9, 9);
            }),
        // The floating copy's menu turns and places the copy, not the layout.
        COMMAND(ID_TEMPLATE_ROTATE_CW, Effect::None),
        COMMAND(ID_TEMPLATE_ROTATE_CCW, Effect::None),
        COMMAND(ID_TEMPLATE_ROTATE_180, Effect::None),
        COMMAND(ID_TEMPLATE_MIRROR_LR, Effect::None),
        COMMAND(ID_TEMPLATE_MIRROR_TB, Effect::None),
        COMMAND(ID_TEMPLATE_LOCATE, Effect::None),
        COMMAND(ID_TEMPLATE_SIZE, Effect::None),
        COMMAND(ID_TEMPLATE_CLOSE, Effect::None),
        // The list panel's menu of the layout.
        DRIVEN(
            ID_ROOT_ADD_CARD, Effect::EndsHistory, [](T& t) { t.Command(t.Tree().GetRootItem(), ID_ROOT_ADD_CARD); }),
        DRIVEN(ID_ROOT_CARD_COUNT, Effect::EndsHistory,
            [](T& t) {
                WithDialog([](CDialog& dlg) { fwtest::SetItemText(dlg, IDC_CARD_FIRST, L"2"); },
                    [&t] { t.Command(t.Tree().GetRootItem(), ID_ROOT_CARD_COUNT); });
            }),
        COMMAND(ID_ROOT_LAMP_TYPE, Effect::OutsideHistory),
        DRIVEN(ID_ROOT_REVERSE, Effect::Step, [](T& t) { t.Command(t.Tree().GetRootItem(), ID_ROOT_REVERSE); }),
        COMMAND(ID_ROOT_SAVE_TEMPLATE, Effect::None),
        COMMAND(ID_ROOT_OUTPUT_FILE, Effect::None),
        DRIVEN(ID_ROOT_CLEAR_ALL, Effect::Step,
            [](T& t) {
                WithDialog(
                    [](CDialog& dlg) {
                        fwtest::SetItemText(dlg, IDC_CARD_FIRST, L"1");
                        fwtest::SetItemText(dlg, IDC_CARD_SECOND, L"2");
                    },
                    [&t] { t.Command(t.Tree().GetRootItem(), ID_ROOT_CLEAR_ALL); });
            }),
        DRIVEN(ID_PANEL_INTERVAL_CLEAR, Effect::Step,
            [](T& t) { WithInput(L"1", [&t] { t.Command(t.Tree().GetRootItem(), ID_PANEL_INTERVAL_CLEAR); }); }),
        COMMAND(ID_ROOT_BATCH, Effect::None),
        COMMAND(ID_ROOT_REVERSE_DATA, Effect::OutsideHistory),
        // The list panel's menu of a controller.
        DRIVEN(ID_CARD_INSERT, Effect::EndsHistory,
            [](T& t) { WithInput(L"1", [&t] { t.Command(t.ControllerItem(1), ID_CARD_INSERT); }); }),
        COMMAND(ID_CARD_COLOUR, Effect::OutsideHistory),
        COMMAND(ID_CARD_SAVE_TEMPLATE, Effect::None),
        COMMAND(ID_CARD_COPY, Effect::None),
        DRIVEN(ID_CARD_PASTE, Effect::Step,
            [](T& t) {
                t.Command(t.ControllerItem(0), ID_CARD_COPY);
                t.Command(t.ControllerItem(1), ID_CARD_PASTE);
            }),
        DRIVEN(ID_CARD_PASTE_APPEND, Effect::Step,
            [](T& t) {
                t.Command(t.ControllerItem(0), ID_CARD_COPY);
                t.Command(t.ControllerItem(1), ID_CARD_PASTE_APPEND);
            }),
        DRIVEN(ID_CARD_PASTE_CROSS, Effect::Step,
            [](T& t) {
                t.Command(t.ControllerItem(0), ID_CARD_COPY);
                t.Command(t.ControllerItem(1), ID_CARD_PASTE_CROSS);
            }),
        COMMAND(ID_CARD_LAMP_TYPE, Effect::OutsideHistory),
        DRIVEN(ID_CARD_REVERSE, Effect::Step, [](T& t) { t.Command(t.ControllerItem(1), ID_CARD_REVERSE); }),
        DRIVEN(ID_CARD_CLEAR_WIRING, Effect::Step,
            [](T& t) {
                t.m_ui.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 164));
                t.Command(t.ControllerItem(1), ID_CARD_CLEAR_WIRING);
            }),
        DRIVEN(ID_CARD_SWAP, Effect::Step,
            [](T& t) {
                CDriveNext drive([](CDialog& dlg) {
                    fwtest::SetItemText(dlg, IDC_CARD_FIRST, L"1");
                    fwtest::SetItemText(dlg, IDC_CARD_SECOND, L"2");
                    fwtest::ClickButton(dlg, IDC_CARD_SWAP);
                    dlg.EndDialog(IDCANCEL);
                });
                t.m_ui.ExpectMessageBox(IDOK);
                t.Command(t.ControllerItem(0), ID_CARD_SWAP);
            }),
        DRIVEN(ID_CARD_DELETE, Effect::EndsHistory, [](T& t) { t.Command(t.ControllerItem(1), ID_CARD_DELETE); }),
        // The list panel's menu of a port.
        COMMAND(ID_PORT_MANUAL_WIRING, Effect::None),
        DRIVEN(ID_PORT_ARRANGE, Effect::Step,
            [](T& t) {
                WithDialog(
                    [](CDialog& dlg) {
                        fwtest::SetItemText(dlg, IDC_AA_WIDTH, L"2");
                        fwtest::SetItemText(dlg, IDC_AA_HEIGHT, L"2");
                    },
                    [&t] { t.Command(t.PortItem(1), ID_PORT_ARRANGE); });
                t.Click(10, 10);
            }),
        COMMAND(ID_PORT_LOCATE, Effect::None),
        COMMAND(ID_PORT_RED, Effect::OutsideHistory),
        COMMAND(ID_PORT_GREEN, Effect::OutsideHistory),
        COMMAND(ID_PORT_BLUE, Effect::OutsideHistory),
        COMMAND(ID_PORT_CUSTOM_COLOUR, Effect::OutsideHistory),
        COMMAND(ID_PORT_SAVE_TEMPLATE, Effect::None),
        COMMAND(ID_PORT_COPY, Effect::None),
        DRIVEN(ID_PORT_PASTE, Effect::Step,
            [](T& t) {
                t.Command(t.PortItem(0), ID_PORT_COPY);
                t.Command(t.PortItem(3), ID_PORT_PASTE);
            }),
        DRIVEN(ID_PORT_PASTE_APPEND, Effect::Step,
            [](T& t) {
                t.Command(t.PortItem(0), ID_PORT_COPY);
                t.Command(t.PortItem(3), ID_PORT_PASTE_APPEND);
            }),
        DRIVEN(ID_PORT_PASTE_CROSS, Effect::Step,
            [](T& t) {
                t.Command(t.PortItem(0), ID_PORT_COPY);
                t.Command(t.PortItem(3), ID_PORT_PASTE_CROSS);
            }),
        COMMAND(ID_PORT_LAMP_TYPE, Effect::OutsideHistory),
        DRIVEN(ID_PORT_CLEAR_WIRING, Effect::Step,
            [](T& t) {
                t.m_ui.ExpectMessageBox(IDYES, GetLangText(L"LAYOUT", 164));
                t.Command(t.PortItem(1), ID_PORT_CLEAR_WIRING);
            }),
        DRIVEN(ID_PORT_INSERT, Effect::EndsHistory, [](T& t) { t.Command(t.PortItem(1), ID_PORT_INSERT); }),
        DRIVEN(ID_PORT_DELETE, Effect::EndsHistory, [](T& t) { t.Command(t.PortItem(1), ID_PORT_DELETE); }),
        DRIVEN(ID_PORT_MASK, Effect::Step,
            [](T& t) {
                WithDialog(
                    [](CDialog& dlg) {
                        fwtest::SetItemText(dlg, 1115, L"1");
                        fwtest::SetItemText(dlg, 1117, L"2");
                    },
                    [&t] { t.Command(t.PortItem(1), ID_PORT_MASK); });
            }),
        DRIVEN(
            ID_PORT_UNMASK, Effect::Step, [](T& t) { t.Command(t.PortItem(1), ID_PORT_UNMASK); },
            [](T& t) { MaskPortLamps(t.Model(), 1, 1, 3, true); }),
        DRIVEN(ID_PORT_REVERSE, Effect::Step,
            [](T& t) {
                WithDialog(
                    [](CDialog& dlg) {
                        fwtest::SetItemText(dlg, 1115, L"1");
                        fwtest::SetItemText(dlg, 1117, L"3");
                    },
                    [&t] { t.Command(t.PortItem(1), ID_PORT_REVERSE); });
            }),
        COMMAND(ID_PORT_ADJUST, Effect::OutsideHistory),
        DRIVEN(ID_PORT_SWAP, Effect::Step,
            [](T& t) {
                CDriveNext drive([&t](CDialog& dlg) {
                    fwtest::SetItemText(dlg, IDC_CARD_FIRST, L"1");
                    fwtest::SetItemText(dlg, IDC_SWAP_PORT_A, L"1");
                    fwtest::SetItemText(dlg, IDC_CARD_SECOND, L"2");
                    fwtest::SetItemText(dlg, IDC_SWAP_PORT_B, L"2");
                    t.m_ui.ExpectMessageBox(IDOK);
                    fwtest::ClickButton(dlg, IDC_CARD_SWAP);
                    dlg.EndDialog(IDCANCEL);
                });
                t.Command(t.PortItem(0), ID_PORT_SWAP);
            }),
        // The per-lamp dialog's button gives the checked lamps another type.
        DRIVEN(ID_PORT_LAMPS_PER_POINT, Effect::Step,
            [](T& t) {
                LampTypeList.Add(L"GRB");
                t.Command(t.PortItem(1), ID_PORT_LAMPS_PER_POINT);
                CPixLightBarDlg& lamps = t.m_panel.m_dlgPixLightBar;
                lamps.m_list.SetCheck(0, TRUE);
                lamps.m_list.SetCheck(2, TRUE);
                WithDialog([](CDialog& dlg) { ::SendDlgItemMessageW(dlg.m_hWnd, IDC_SLB_LIST, LB_SETCURSEL, 1, 0); },
                    [&lamps] { fwtest::ClickButton(lamps, IDC_ADJ_SET_BRIGHTNESS); });
                lamps.ShowWindow(SW_HIDE);
            }),
        DRIVEN(ID_PORT_FAST_WIRING, Effect::Step, [](T& t) { t.FastWiring(1, L"2", L"2", L"64", 10, 10); }),
        // The batch dialog's buttons.
        DRIVEN(IDC_BATCH_CLEAR, Effect::Step,
            [](T& t) {
                t.m_ui.ExpectMessageBox(IDYES);
                t.BatchClick({ 1 }, IDC_BATCH_CLEAR);
            }),
        DRIVEN(IDC_BATCH_DELETE, Effect::EndsHistory, [](T& t) { t.BatchClick({ 1 }, IDC_BATCH_DELETE); }),
        COMMAND(IDC_BATCH_LAMP_TYPE, Effect::OutsideHistory),
        COMMAND(IDC_BATCH_COLOUR, Effect::OutsideHistory),
        // The list panel's button that adds a lamp format to the project.
        COMMAND(IDC_PANEL_ADD_LAMP_TYPE, Effect::OutsideHistory),
        // Mouse edits of the view.
        { 0, "click wiring", Effect::Step, [](T& t) { t.WireLamp(2, 12, 12); } },
        { 0, "rectangle wiring", Effect::Step,
            [](T& t) {
                t.View().m_currentPort = 2;
                t.View().SetEditMode(1);
                t.View().OnMouseMove(0, T::At(10, 10));
                t.View().OnLButtonDown(MK_LBUTTON, T::At(10, 10));
                t.View().OnMouseMove(MK_LBUTTON, T::At(12, 12));
                t.View().OnLButtonUp(0, T::At(12, 12));
                t.View().SetEditMode(0);
            } },
        { 0, "manual-tracing stroke", Effect::Step,
            [](T& t) {
                ManualTracing = 1;
                t.View().m_currentPort = 2;
                t.View().SetEditMode(1);
                t.View().OnMouseMove(0, T::At(10, 10));
                t.View().OnLButtonDown(MK_LBUTTON, T::At(10, 10));
                t.View().OnMouseMove(MK_LBUTTON, T::At(11, 10));
                t.View().OnMouseMove(MK_LBUTTON, T::At(12, 11));
                t.View().OnLButtonUp(0, T::At(12, 11));
                t.View().SetEditMode(0);
                ManualTracing = 0;
            } },
        { 0, "manual-tracing stroke, the focus taken", Effect::Step,
            [](T& t) {
                ManualTracing = 1;
                t.View().m_currentPort = 2;
                t.View().SetEditMode(1);
                t.View().OnMouseMove(0, T::At(10, 10));
                t.View().OnLButtonDown(MK_LBUTTON, T::At(10, 10));
                t.View().OnMouseMove(MK_LBUTTON, T::At(11, 10));
                t.View().SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(t.m_panel.GetSafeHwnd()), 0);
                ::ReleaseCapture();
                t.View().SetEditMode(0);
                ManualTracing = 0;
            } },
        { 0, "Shift + click line", Effect::Step,
            [](T& t) {
                t.View().m_currentPort = 2;
                t.View().SetEditMode(1);
                t.View().OnMouseMove(0, T::At(8, 2));
                t.View().OnKeyDown(VK_SHIFT, 1, 0);
                t.View().OnLButtonDown(MK_LBUTTON | MK_SHIFT, T::At(8, 2));
                t.View().OnLButtonUp(MK_SHIFT, T::At(8, 2));
                t.View().OnKeyUp(VK_SHIFT, 1, 0);
            } },
        { 0, "Shift + right button counted line", Effect::Step, [](T& t) { t.CountedLine(VK_SHIFT, L"3"); } },
        { 0, "Tab + right button counted line", Effect::Step, [](T& t) { t.CountedLine(VK_TAB, L"4"); } },
        { 0, "arrangement drop into the next ports", Effect::Step,
            [](T& t) {
                WithDialog(
                    [](CDialog& dlg) {
                        fwtest::SetItemText(dlg, IDC_AA_WIDTH, L"2");
                        fwtest::SetItemText(dlg, IDC_AA_HEIGHT, L"2");
                        ::CheckDlgButton(dlg.m_hWnd, IDC_AA_NEXT_PORTS, BST_CHECKED);
                    },
                    [&t] { t.Command(t.PortItem(0), ID_PORT_ARRANGE); });
                t.Click(10, 10);
                t.m_panel.m_bArrangeNextPorts = 0;
            } },
        { 0, "move a lamp", Effect::Step, [](T& t) { t.Drag(2, 3, 10, 14); } },
        { 0, "move the selection", Effect::Step, [](T& t) { t.Band(3, 0, 0, 1), t.Drag(1, 1, 11, 11); } },
        { 0, "Delete key", Effect::Step,
            [](T& t) {
                t.Band(3, 0, 0, 1);
                t.View().OnKeyDown(VK_DELETE, 1, 0);
                t.View().OnKeyUp(VK_DELETE, 1, 0);
            } },
    };
    return rows;
}

// The input handlers of the view, each with the rows that drive the tools
// it serves; one that edits nothing says what it does instead.
struct InputHandler {
    UINT message;
    std::vector<std::string> rows;
    const char* instead = nullptr;
};

const std::vector<InputHandler>& InputHandlers()
{
    static const std::vector<std::string> clicks = { "click wiring", "rectangle wiring", "manual-tracing stroke",
        "Shift + click line", "move a lamp", "move the selection", "ID_EDIT_INSERT_LAMP", "ID_EDIT_ROTATE",
        "ID_EDIT_SMOOTH_LINE", "ID_PORT_ARRANGE", "arrangement drop into the next ports", "ID_PORT_FAST_WIRING" };
    static const std::vector<std::string> counted
        = { "Shift + right button counted line", "Tab + right button counted line" };
    static const std::vector<std::string> keys = { "Shift + click line", "Shift + right button counted line",
        "Tab + right button counted line", "Delete key" };
    static const std::vector<InputHandler> handlers = {
        { WM_MOUSEMOVE,
            { "rectangle wiring", "manual-tracing stroke", "move the selection", "ID_EDIT_ROTATE",
                "Shift + click line" } },
        { WM_LBUTTONDOWN, clicks },
        { WM_LBUTTONUP, clicks },
        { WM_LBUTTONDBLCLK, {}, "selects a port's lamps or closes the floating copy" },
        { WM_RBUTTONDOWN, counted },
        { WM_RBUTTONUP, counted },
        { WM_MBUTTONDOWN, {}, "pans" },
        { WM_MBUTTONUP, {}, "pans" },
        { WM_MOUSEWHEEL, {}, "zooms" },
        { WM_KEYDOWN, keys },
        { WM_KEYUP, keys },
        { WM_CAPTURECHANGED, { "manual-tracing stroke" } },
        { WM_KILLFOCUS, { "manual-tracing stroke, the focus taken" } },
        { WM_CONTEXTMENU, {}, "shows the view's menu, whose commands are rows" },
    };
    return handlers;
}

TEST(PannexEveryCommand, EveryInputHandlerOfTheViewHasTheRowsOfItsTools)
{
    const std::set<UINT> handled = pannextest::ViewInputMessages();
    EXPECT_EQ(handled.count(WM_LBUTTONDOWN), 1u);
    EXPECT_EQ(handled.count(WM_KEYDOWN), 1u);
    std::map<UINT, const InputHandler*> listed;
    for (const InputHandler& h : InputHandlers())
        listed[h.message] = &h;
    for (UINT message : handled)
        EXPECT_EQ(listed.count(message), 1u)
            << "the view's handler of message 0x" << std::hex << message << " is missing from the table";
    std::set<std::string> runnable;
    for (const Row& row : Rows())
        if (row.run)
            runnable.insert(row.name);
    for (const InputHandler& h : InputHandlers()) {
        EXPECT_EQ(handled.count(h.message), 1u) << "0x" << std::hex << h.message << " is no handler of the view";
        EXPECT_TRUE(!h.rows.empty() || h.instead != nullptr) << h.message;
        for (const std::string& name : h.rows)
            EXPECT_EQ(runnable.count(name), 1u) << name << " is no row the table runs";
    }
}

TEST(PannexEveryCommand, TheTableHoldsEveryCommandOfTheResources)
{
    std::set<UINT> listed;
    for (const Row& row : Rows())
        if (row.id != 0)
            listed.insert(row.id);
    const std::set<UINT> commands = pannextest::ResourceCommands();
    // The main menu, the toolbar, the view's and the panel's menus are there.
    for (UINT id : { static_cast<UINT>(ID_FILE_NEW), static_cast<UINT>(ID_EDIT_REVERSE_LAMPS),
             static_cast<UINT>(ID_EDIT_HIDE_LAMPS), static_cast<UINT>(ID_PORT_FAST_WIRING),
             static_cast<UINT>(ID_EDIT_CUT) })
        EXPECT_EQ(commands.count(id), 1u) << id;
    for (UINT id : commands)
        EXPECT_EQ(listed.count(id), 1u) << "command " << id << " of the resources is missing from the table";
}

TEST_F(EveryCommandTest, EachCommandThatChangesTheLayoutIsOneStepOrEndsTheHistoryOnceAgreed)
{
    for (const Row& row : Rows()) {
        if (!row.run) {
            ADD_FAILURE() << row.name << " is listed but never run";
            continue;
        }
        const bool asks = row.effect == Effect::EndsHistory;
        const bool replaces = row.effect == Effect::ReplacesLayout;
        std::vector<int> answers { IDYES };
        if (asks)
            answers = { IDNO, IDYES };
        else if (replaces)
            answers = { IDCANCEL, IDNO };
        for (const int answer : answers) {
            SCOPED_TRACE(std::string(row.name) + (answer == IDNO ? " no" : answer == IDCANCEL ? " cancel" : ""));
            m_answer = answer;
            Start(row);
            CUndoOracle oracle(Model());
            WireLamp(0, 9, 9);
            oracle.Record();
            ASSERT_EQ(Model().GetStepCount(), 1);
            const LayoutState before = StateOf(Model());
            Run(row, asks, answer);
            const bool keeps = row.effect == Effect::None || row.effect == Effect::OutsideHistory
                || row.effect == Effect::History || row.effect == Effect::OtherLayout;
            if ((asks && answer == IDNO) || (replaces && answer == IDCANCEL) || keeps) {
                EXPECT_TRUE(StateOf(Model()) == before);
                EXPECT_EQ(Model().GetStepCount(), 1);
                EXPECT_EQ(Walk(oracle), "");
                continue;
            }
            // The drawing of the layout may give the same lamps back.
            if (!replaces) {
                EXPECT_FALSE(StateOf(Model()) == before);
            }
            if (row.effect == Effect::Step)
                EXPECT_GE(Model().GetStepCount(), 2);
            else
                EXPECT_EQ(Model().GetStepCount(), 0);
            oracle.Record();
            EXPECT_EQ(Walk(oracle), "");
            // Later edits are undone back to this layout.
            WireLamp(5, 15, 15);
            oracle.Record();
            EXPECT_EQ(Walk(oracle), "");
        }
    }
}

TEST_F(EveryCommandTest, TheMarkFollowsWhatASaveWritesAndACommandThatChangesNothingKeepsRedo)
{
    for (const Row& row : Rows()) {
        // Another layout brings its own mark; Undo and Redo are the
        // history's own; the lock is undone by the table's clean-up (its
        // mark: FileHeldMarkTest); Exit over a layout its file holds closes
        // the editor.
        if (!row.run || row.effect == Effect::OtherLayout || row.effect == Effect::ReplacesLayout
            || row.effect == Effect::History || row.id == ID_EDIT_LOCK_LAYOUT || row.id == ID_APP_EXIT)
            continue;
        const bool asks = row.effect == Effect::EndsHistory;
        for (const int answer : asks ? std::vector<int> { IDNO, IDYES } : std::vector<int> { IDYES }) {
            SCOPED_TRACE(std::string(row.name) + (answer == IDNO ? " no" : ""));
            m_answer = IDCANCEL;
            Start(row);
            // One step, and one undone that Redo gives back; the layout as
            // its file holds it.
            WireLamp(0, 9, 9);
            WireLamp(5, 15, 15);
            View().OnEditUndo();
            ASSERT_EQ(Model().GetStepCount(), 2);
            Model().SetModified(false);
            const std::uint64_t file = LayoutFileDigest(Model(), View().m_settings);
            const LayoutState before = StateOf(Model());
            Run(row, asks, answer);
            const bool written = LayoutFileDigest(Model(), View().m_settings) != file;
            EXPECT_EQ(Model().IsModified(), written)
                << (written ? "a change a save writes left no mark" : "the mark was set though a save writes the same");
            if (StateOf(Model()) == before && !(asks && answer == IDYES)) {
                EXPECT_EQ(Model().GetStepCount(), 2) << "a command that moved no lamp dropped what could be redone";
                EXPECT_EQ(Model().m_currentStep, 1);
            }
        }
    }
}

} // namespace
