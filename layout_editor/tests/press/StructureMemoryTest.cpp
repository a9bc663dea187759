// The list panel's commands that change controllers and ports (insert,
// add and delete controllers, the controller count, insert and delete a
// port), with the memory running out at each point where the change makes
// sure of it in turn, of the standard library's kind and of the
// framework's: the layout, its ports, its controllers, its history (what
// could be redone included) and its mark stay as they were, and the user
// is told so in the editor's language; with the memory there, the change is
// made and the history ends, as its question said.
#include "PressTestSupport.h"

#include "BarDlg.h"
#include "ControllerEdits.h"
#include "ListPanelResource.h"

namespace {

using presstest::CAnswerDialogs;
using presstest::CRuleUiHost;
using presstest::FullState;
using presstest::FullStateOf;
using presstest::PressFixture;

// "There is not enough memory for this change of controllers or ports ..."
constexpr int kNoMemoryKey = 1122;

class StructureMemoryTest : public PressFixture {
public:
    using PressFixture::m_view;
    using PressFixture::Model;

    // Two controllers of two ports, each port with lamps; one step and one
    // undone that Redo gives back.
    void LayTwoControllers()
    {
        Lay();
        m_view->m_settings.m_portsPerController = 2;
        ASSERT_GE(AppendControllers(Model(), m_view->m_settings, 1), 0);
        const CLPoint lamp = Lamp(Model(), 11, 3);
        Model().GetPort(3).InsertPoints(&lamp, 1);
        Model().RebuildUsedPorts();
        // The history starts here.
        Record();
        ASSERT_EQ(AddPointToPort(Model(), 2, false, Lamp(Model(), 12, 4)), 1);
        Record();
        GiveRedoTail();
        if (CBarDlg* panel = GetListPanel())
            panel->BuildCardTree();
    }
    // The panel's command on the item, as its menu sends it.
    void PanelCommand(DWORD item, UINT command)
    {
        CBarDlg* panel = GetListPanel();
        ASSERT_NE(panel, nullptr);
        panel->m_nItemData = static_cast<int>(item);
        ::SendMessageW(panel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }
};

struct StructureCommand {
    const char* name;
    DWORD item;
    UINT command;
    // Whether the change takes memory (removing controllers takes none).
    bool takesMemory;
    // What the command's dialog is given before its OK (none: no dialog).
    std::function<void(CDialog&)> dialog = {};
};

TEST_F(StructureMemoryTest, AControllerOrPortCommandWhoseMemoryRunsOutChangesNothingAndSaysSo)
{
    for (int lang : { 1, 2, 3, 4 }) {
        SetLangTextLanguage(lang);
        EXPECT_FALSE(GetLangText(L"LAYOUT", kNoMemoryKey).IsEmpty()) << lang;
    }
    SetLangTextLanguage(1);
    const StructureCommand commands[] = {
        { "insert controllers", ITEM_CONTROLLER | 1, ID_CARD_INSERT, true,
            [](CDialog& d) { fwtest::SetItemText(d, IDC_INPUT_VALUE, L"2"); } },
        { "add a controller", 0, ID_ROOT_ADD_CARD, true },
        { "raise the controller count", 0, ID_ROOT_CARD_COUNT, true,
            [](CDialog& d) { fwtest::SetItemText(d, IDC_CARD_FIRST, L"4"); } },
        { "insert a port (a controller first, the last port having lamps)", ITEM_PORT | 1, ID_PORT_INSERT, true },
        { "delete a port", ITEM_PORT | 1, ID_PORT_DELETE, true },
        { "delete a controller", ITEM_CONTROLLER | 1, ID_CARD_DELETE, false },
        { "lower the controller count", 0, ID_ROOT_CARD_COUNT, false,
            [](CDialog& d) { fwtest::SetItemText(d, IDC_CARD_FIRST, L"1"); } },
    };
    const CString refusal = GetLangText(L"LAYOUT", kNoMemoryKey);
    for (const EditMemoryFailure kind : { EditMemoryFailure::Standard, EditMemoryFailure::Framework }) {
        SetEditMemoryFailureKindForTests(kind);
        for (const StructureCommand& c : commands) {
            bool done = false;
            int refusals = 0;
            for (int checks = 0; checks < 16 && !done; ++checks) {
                SCOPED_TRACE(std::string(c.name) + ", memory for " + std::to_string(checks) + " checks"
                    + (kind == EditMemoryFailure::Framework ? ", the framework's failure" : ""));
                LayTwoControllers();
                const FullState before = FullStateOf(*m_view, Model());
                const int steps = Model().GetStepCount();
                CRuleUiHost ui;
                ui.answer = IDYES;
                {
                    CAnswerDialogs answer([&c](CDialog& d) {
                        if (c.dialog)
                            c.dialog(d);
                        fwtest::ClickButton(d, IDOK);
                    });
                    SetEditMemoryFailureAfterForTests(checks);
                    PanelCommand(c.item, c.command);
                    SetEditMemoryFailureAfterForTests(-1);
                    EXPECT_EQ(answer.Count(), c.dialog ? 1 : 0);
                }
                for (const CString& prompt : ui.Prompts())
                    EXPECT_EQ(prompt.Find(L"bad_alloc"), -1) << CStringA(prompt).GetString();
                if (ui.Asked(refusal)) {
                    ++refusals;
                    EXPECT_TRUE(FullStateOf(*m_view, Model()) == before);
                    EXPECT_EQ(Model().GetStepCount(), steps);
                    EXPECT_FALSE(Model().IsModified());
                    EXPECT_EQ(RedoTailKept(), "");
                    EXPECT_EQ(Walk(), "");
                    continue;
                }
                // The memory was there: the change is made, and the history
                // ends with it.
                done = true;
                EXPECT_FALSE(FullStateOf(*m_view, Model()) == before);
                EXPECT_TRUE(Model().IsModified());
                EXPECT_EQ(Model().GetStepCount(), 0);
                EXPECT_EQ(
                    static_cast<int>(m_view->m_settings.m_controllers.GetSize()), m_view->m_settings.m_controllerCount);
                EXPECT_TRUE(ControllersMatchModel(m_view->m_settings, Model()));
            }
            EXPECT_TRUE(done) << c.name;
            EXPECT_EQ(refusals > 0, c.takesMemory) << c.name;
        }
    }
    SetEditMemoryFailureKindForTests(EditMemoryFailure::Standard);
    SetLangTextLanguage(2);
}

} // namespace
