// A project's layout is its own: two projects, one with a good layout and
// one whose stored layout the real controller library cannot take (cut
// short, missing, or refused), are opened, saved and opened again in both
// orders in the running program. Both keep their layouts under the name
// every project of this program uses (TF\LEDScreen1.lpx, the library's
// exchange file). After each step the layout bytes a save stores, the lamps
// the preview draws and the lamps the library's screen holds for the
// off-line output are those of the open project's own layout; a project
// without a usable layout has no lamps, and Generate off-line files refuses
// it from the menu and the toolbar before it asks anything.
#include "../shell/shell_test_support.h"
#include "../support/program_builders.h"

#include "Base64.h"
#include "Corvane.h"
#include "DlgHardSet.h"
#include "ExeFolder.h"
#include "pix_map.h"
#include "project_file.h"
#include "project_file_io.h"
#include "resource.h"
#include "../support/tiny_layout.h"

#include <tinyxml2.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

using shelltest::CDialogInitHook;
using shelltest::CShellSession;
using shelltest::CTempProgramFolder;
using showtest::LayoutBytes;

namespace {

using Lamps = std::set<std::pair<int, int>>;

constexpr LPCWSTR kOffMessage = L"Please import a layout first!";

struct OwnLayout {
    int width;
    int height;
    std::vector<std::vector<POINT>> ports;
};

// The good project's layout: 10 x 5, two ports, five lamps.
const OwnLayout kGood = { 10, 5, { { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 2 } }, { { 7, 3 } } } };
// The layout the other project's bytes were cut from: other lamps.
const OwnLayout kOther = { 6, 4, { { { 0, 0 }, { 5, 3 }, { 2, 2 } } } };

Lamps LampsOf(const OwnLayout& layout)
{
    Lamps lamps;
    for (const auto& port : layout.ports)
        for (const POINT& p : port)
            lamps.insert({ static_cast<int>(p.x), static_cast<int>(p.y) });
    return lamps;
}

std::string Bytes(const std::vector<BYTE>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

void WriteBytes(const CString& path, const std::string& bytes)
{
    ASSERT_TRUE(AfxWriteFileReplacing(path, bytes.data(), bytes.size()));
}

// What the project file stores: the layout file name and the decoded "LPX"
// text (empty when there is none), read from the XML itself.
struct Stored {
    CString name;
    std::string layout;
};

Stored StoredIn(const CString& project)
{
    Stored stored;
    std::string text;
    EXPECT_TRUE(ReadWholeFile(project, text, 1 << 22));
    tinyxml2::XMLDocument xml;
    EXPECT_EQ(xml.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = xml.FirstChildElement();
    if (root == nullptr)
        return stored;
    if (const auto* set = root->FirstChildElement("ProjectSet"))
        if (const auto* props = set->FirstChildElement("PROP_PROJ_SET"))
            if (const char* name = props->Attribute("PROP_PROJ_LAYOUTFILE"))
                stored.name = CString(name);
    if (const auto* lpx = root->FirstChildElement("LPX"))
        if (const char* base64 = lpx->GetText())
            stored.layout = Base64Decode(base64, std::strlen(base64));
    return stored;
}

Lamps LampsOfPixelMap(const CString& pixPath)
{
    Lamps lamps;
    PixPortMap map;
    ReadPointListFile(pixPath, map);
    for (INT_PTR c = 0; c < map.m_controllers.GetSize(); ++c)
        for (INT_PTR p = 0; p < map.m_controllers[c]->GetSize(); ++p)
            for (INT_PTR i = 0; i < map.m_controllers[c]->GetAt(p)->GetSize(); ++i) {
                const S_PixPoint* point = map.m_controllers[c]->GetAt(p)->GetAt(i);
                lamps.insert({ point->x, point->y });
            }
    FreePixPortMap(map);
    return lamps;
}

enum class Bad { CutShort, Missing, PortsTooMany, GridTooLarge };

struct BadCase {
    Bad kind;
    const char* what;
    LPCWSTR message; // what the open says
};

const BadCase kBadCases[] = {
    { Bad::CutShort, "cut short", L"The layout saved in b.LEDX cannot be read" },
    { Bad::Missing, "missing", L"b.LEDX names a layout but holds none." },
    { Bad::PortsTooMany, "17 ports", L"its controllers have more ports than" },
    { Bad::GridTooLarge, "grid too large", L"at most 4096 x 4096 cells" },
};

std::string BadBytes(Bad kind)
{
    switch (kind) {
    case Bad::CutShort: {
        const std::string whole = Bytes(LayoutBytes(kOther.width, kOther.height, kOther.ports));
        return whole.substr(0, whole.size() / 2);
    }
    case Bad::Missing:
        return std::string();
    case Bad::PortsTooMany: {
        std::vector<std::vector<POINT>> ports;
        for (LONG p = 0; p < 17; ++p)
            ports.push_back({ { p, 0 } });
        return Bytes(LayoutBytes(17, 1, ports));
    }
    case Bad::GridTooLarge:
        break;
    }
    return Bytes(LayoutBytes(kMaxProjectSide + 1, 2, { { { 0, 0 }, { kMaxProjectSide, 1 } } }));
}

struct ProjectLayout : ::testing::Test {
    CTempProgramFolder folder;
    fwtest::CScriptedUiHost ui;
    std::unique_ptr<CShellSession> session;
    CMainFrame* frame = nullptr;
    CDornelDoc* doc = nullptr;
    CString exchange; // TF\LEDScreen1.lpx beside the program
    CString screenFile;
    CString a;
    CString b;
    std::string goodBytes;

    void SetUp() override
    {
        ASSERT_TRUE(folder.CopyShippedLanguages());
        folder.WriteSoftConf(L"Vantrel", L"1033");
        session = std::make_unique<CShellSession>();
        frame = session->m_frame;
        ASSERT_NE(frame, nullptr);
        doc = session->Doc();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(session->WaitForLibraryLoader());
        frame->ShowWindow(SW_SHOW);
        // Where an open unpacks every project of this program, and the
        // library's own exchange file (the same file for the program's first
        // screen; this process made others before).
        exchange = GetExeFolder() + L"\\TF\\LEDScreen1.lpx";
        screenFile = LEDGetLpxFilePath(frame->GetScreen());
        a = folder.Path() + L"a.LEDX";
        b = folder.Path() + L"b.LEDX";

        // a.LEDX as the user makes it: the layout imported, the project saved.
        goodBytes = Bytes(LayoutBytes(kGood.width, kGood.height, kGood.ports));
        const CString source = folder.Path() + L"good.lpx";
        WriteBytes(source, goodBytes);
        ui.ExpectFileOpen({ source });
        ui.ExpectMessageBox(IDOK, L" 5 ");
        fwtest::SendCommand(*frame, ID_LAYOUT_IMPORT);
        doc->NewSegment(TRUE, TRUE);
        ASSERT_TRUE(doc->OnSaveDocument(a));
        ASSERT_EQ(ui.PendingCount(), 0u);
        ASSERT_EQ(StoredIn(a).layout, goodBytes);
        ASSERT_EQ(StoredIn(a).name, CString(L"LEDScreen1.lpx"));
    }

    void TearDown() override
    {
        if (frame != nullptr && frame->GetScreen() > 0)
            LEDClearLayout(frame->GetScreen());
        session.reset();
    }

    // Another program puts a layout of its own in the exchange files.
    void ReplaceExchangeFiles()
    {
        const std::string other = Bytes(LayoutBytes(kOther.width, kOther.height, kOther.ports));
        for (const CString& path : { exchange, screenFile }) {
            WriteBytes(path, other);
            ::DeleteFileW(PixPathOfLayout(path));
        }
    }

    // b.LEDX with the bad layout under the program's exchange name.
    void WriteBadProject(Bad kind)
    {
        ProjSet settings;
        settings.m_width = 20;
        settings.m_height = 10;
        settings.m_layoutFile = exchange;
        settings.m_layoutBytes = BadBytes(kind);
        settings.m_layoutHeld = true;
        SegmentList none;
        ASSERT_TRUE(WriteProjectFile(none, b, settings));
        ASSERT_EQ(StoredIn(b).layout, BadBytes(kind));
    }

    void Open(const CString& project, LPCWSTR message = nullptr)
    {
        doc->SetModifiedFlag(FALSE);
        ui.ExpectFileOpen({ project });
        if (message != nullptr)
            ui.ExpectMessageBox(IDOK, message);
        fwtest::SendCommand(*frame, ID_FILE_OPEN);
        EXPECT_EQ(ui.PendingCount(), 0u);
        EXPECT_EQ(doc->m_projectPath, project);
    }

    void Save()
    {
        ASSERT_TRUE(doc->OnSaveDocument(doc->m_projectPath));
        EXPECT_EQ(ui.PendingCount(), 0u);
    }

    Lamps PreviewLamps() const
    {
        Lamps lamps;
        for (INT_PTR i = 0; i < doc->m_pixels.GetSize(); ++i)
            lamps.insert({ doc->m_pixels[i]->x, doc->m_pixels[i]->y });
        return lamps;
    }

    // The lamps of the library's screen, which the off-line output records
    // through: its pixel map, which it writes whenever it takes a layout.
    Lamps ScreenLamps() const { return LampsOfPixelMap(CString(LEDGetPixFilePath(frame->GetScreen()))); }

    bool OfflineItemEnabled() const
    {
        HMENU file = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
        return (::GetMenuState(file, ID_EXPORT_OFFLINE, MF_BYCOMMAND) & MF_GRAYED) == 0;
    }

    void ExpectGoodProject()
    {
        EXPECT_EQ(PreviewLamps(), LampsOf(kGood));
        EXPECT_EQ(ScreenLamps(), LampsOf(kGood));
        EXPECT_TRUE(doc->HasUsableLayout());
    }

    // Generate off-line files, through the menu and the toolbar, with the
    // configuration files to be written: refused before anything is asked.
    void ExpectOfflineRefused()
    {
        for (UINT command : { ID_EXPORT_OFFLINE, ID_OFFLINE_BUTTON }) {
            SCOPED_TRACE(command);
            int shown = 0;
            CDialogInitHook hook([&](CDialog& live) {
                auto* dialog = dynamic_cast<CDlgHardSet*>(&live);
                if (dialog == nullptr)
                    return;
                ++shown;
                dialog->CheckDlgButton(IDC_HS_WRITE_CONFIG, BST_CHECKED);
                dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HS_GENERATE, BN_CLICKED), 0);
                dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            });
            ui.ExpectMessageBox(IDOK, kOffMessage);
            frame->SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
            fwtest::PumpPending();
            EXPECT_EQ(shown, 1);
            EXPECT_EQ(ui.PendingCount(), 0u);
            EXPECT_TRUE(doc->GetOfflineFolder().IsEmpty()) << "a recording was started";
        }
    }

    void ExpectBadProject(Bad kind)
    {
        EXPECT_TRUE(PreviewLamps().empty()) << "the preview shows lamps of no layout of this project";
        EXPECT_TRUE(ScreenLamps().empty()) << "the library's screen keeps another layout";
        EXPECT_FALSE(doc->HasUsableLayout());
        EXPECT_EQ(doc->m_projectSettings.m_layoutBytes, BadBytes(kind));
        // Adding a program does not offer the off-line output again, and the
        // show it makes is refused for its layout.
        const std::unique_ptr<Program> effect(showtest::NewSolidEffect(RGB(255, 0, 0), 10));
        doc->AddProgram(effect.get());
        EXPECT_FALSE(OfflineItemEnabled());
        ExpectOfflineRefused();
    }
};

TEST_F(ProjectLayout, TwoProjectsOpenedAndSavedInBothOrdersKeepTheirOwnLayouts)
{
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.what);
        WriteBadProject(c.kind);

        // The good project first, then the bad one: saved, it keeps its bytes.
        Open(a);
        ExpectGoodProject();
        Open(b, c.message);
        ExpectBadProject(c.kind);
        Save();
        EXPECT_EQ(StoredIn(b).layout, BadBytes(c.kind));
        EXPECT_EQ(StoredIn(b).name, CString(L"LEDScreen1.lpx"));

        // Opened again after the good one: no message is skipped, no lamp of
        // the good project is taken, and a save stores its own bytes still.
        Open(a);
        ExpectGoodProject();
        Save();
        EXPECT_EQ(StoredIn(a).layout, goodBytes);
        Open(b, c.message);
        ExpectBadProject(c.kind);
        Save();
        EXPECT_EQ(StoredIn(b).layout, BadBytes(c.kind));

        // The other order: the bad project first, the exchange file gone or
        // replaced meanwhile; the good one still opens with its own lamps.
        Open(b, c.message);
        ReplaceExchangeFiles();
        Save();
        EXPECT_EQ(StoredIn(b).layout, BadBytes(c.kind));
        Open(a);
        ExpectGoodProject();
        // Another program replaces the exchange file: the project's save and
        // its reopen keep its own layout.
        ReplaceExchangeFiles();
        Save();
        EXPECT_EQ(StoredIn(a).layout, goodBytes);
        Open(a);
        ExpectGoodProject();
    }
}

TEST_F(ProjectLayout, AProjectWithoutAUsableLayoutTakesANewOneAndThenSavesIt)
{
    WriteBadProject(Bad::CutShort);
    Open(b, kBadCases[0].message);
    ExpectBadProject(Bad::CutShort);

    // An imported layout takes its place: lamps, screen, save.
    const CString source = folder.Path() + L"other.lpx";
    const std::string otherBytes = Bytes(LayoutBytes(kOther.width, kOther.height, kOther.ports));
    WriteBytes(source, otherBytes);
    ui.ExpectFileOpen({ source });
    ui.ExpectMessageBox(IDOK, L" 3 ");
    fwtest::SendCommand(*frame, ID_LAYOUT_IMPORT);
    EXPECT_EQ(ui.PendingCount(), 0u);
    EXPECT_EQ(PreviewLamps(), LampsOf(kOther));
    EXPECT_EQ(ScreenLamps(), LampsOf(kOther));
    EXPECT_TRUE(doc->HasUsableLayout());
    EXPECT_TRUE(OfflineItemEnabled());
    Save();
    EXPECT_EQ(StoredIn(b).layout, otherBytes);

    // Clear Layout alone removes it.
    ui.ExpectMessageBox(IDYES);
    fwtest::SendCommand(*frame, ID_LAYOUT_CLEAR);
    Save();
    EXPECT_TRUE(StoredIn(b).layout.empty());
    EXPECT_TRUE(StoredIn(b).name.IsEmpty());
}

} // namespace
