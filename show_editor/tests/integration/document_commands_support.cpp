// Shared pieces of the tests of the document's commands in the running
// program.
#include "document_commands_support.h"

#include "ExeFolder.h"

#include <objbase.h>

#include <cstring>
#include <string>

namespace doccommands {

void DocumentCommands::SetUp()
{
    ASSERT_TRUE(folder.CopyShippedLanguages());
    folder.WriteSoftConf(L"Vantrel", L"1033");
}

void DocumentCommands::TearDown()
{
    ::DeleteFileW(UnpackedLayoutPath(L".lpx"));
    ::DeleteFileW(UnpackedLayoutPath(L".pix"));
}

CString LayoutStem()
{
    // Drawn once per process: the test sessions share the program folder,
    // and each session's Wine numbers its processes alike, so a process id
    // alone gave tests of two sessions one file.
    static const CString stem = [] {
        GUID drawn {};
        if (FAILED(::CoCreateGuid(&drawn))) {
            LARGE_INTEGER now {};
            ::QueryPerformanceCounter(&now);
            drawn.Data1 = static_cast<unsigned long>(now.LowPart);
        }
        CString name;
        name.Format(L"LEDScreen1_%lu_%08lx%04x%04x", ::GetCurrentProcessId(), drawn.Data1,
            static_cast<unsigned>(drawn.Data2), static_cast<unsigned>(drawn.Data3));
        return name;
    }();
    return stem;
}

CString UnpackedLayoutPath(LPCWSTR extension)
{
    return GetExeFolder() + L"\\TF\\" + LayoutStem() + extension;
}

void BuildProject(CDornelDoc& doc, const std::vector<std::vector<int>>& lengths)
{
    for (const std::vector<int>& programs : lengths) {
        QvSegmentGourp* segment = doc.NewSegment(TRUE, FALSE);
        ProgramView* view = segment->m_views.GetAt(0);
        for (int length : programs)
            doc.AddProgramToView(view->m_pNode, NewEffect(length, 4));
        doc.RecountViewFrames(view);
        doc.RecountSegmentFrames(segment);
    }
    doc.RefreshPanels();
}

CManagerPanel* Tree(CDornelDoc& doc)
{
    return dynamic_cast<CManagerPanel*>(doc.m_pTreePanel);
}

CPropertypanel* Properties(CDornelDoc& doc)
{
    return dynamic_cast<CPropertypanel*>(doc.m_pPropertyPanel);
}

void ShowMainWindow(shelltest::CShellSession& s)
{
    s.m_frame->ShowWindow(SW_SHOW);
    s.m_frame->SetWindowPos(nullptr, 0, 0, 1000, 640, SWP_NOZORDER);
    fwtest::PumpPending();
}

void Click(CDornelDoc& doc, const NodeInfo* node)
{
    CManagerPanel* tree = Tree(doc);
    ASSERT_NE(tree, nullptr);
    HTREEITEM item = shelltest::ItemOf(tree->GetTree(), node);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(tree->SelectItemNode(item));
}

void SaveLayout(const shelltest::CTempProgramFolder& folder, shelltest::CFakeServices& services, const char* text)
{
    services.m_pixPath = folder.Path() + L"TF\\" + LayoutStem() + L".pix";
    services.m_lpxPath = folder.Path() + L"TF\\" + LayoutStem() + L".lpx";
    ::CreateDirectoryW(folder.Path() + L"TF", nullptr);
    // The layout editor saves the layout file beside its pixel map, after
    // the program has handed it the project's own layout: the files are
    // written now and again when the editor saves.
    const CString lpxPath = services.m_lpxPath;
    const CString pixPath = services.m_pixPath;
    const std::string pixText = text;
    services.m_editorSaves = [lpxPath, pixPath, pixText] {
        const auto write = [](const CString& path, const std::string& bytes) {
            HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            DWORD written = 0;
            ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            ::CloseHandle(file);
        };
        write(lpxPath, "the saved layout");
        write(pixPath, pixText);
    };
    services.m_editorSaves();
}

} // namespace doccommands
