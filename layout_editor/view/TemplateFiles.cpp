// Template files (see TemplateFiles.h).
#include "TemplateFiles.h"

#include <afxdlgs.h>

#include <algorithm>

#include "ByteBufferFile.h"
#include "LampTypeList.h"
#include "LayoutArchive.h"
#include "LayoutFolders.h"
#include "LayoutLangText.h"
#include "TemplateArchive.h"
#include "LayoutSelection.h"
#include "OpenLayoutGuard.h"
#include "fw_replacefile.h"
#include "fw_uihost.h"

// The filter uses the common file dialog's pipe-separated pairs of description and pattern, ended
// by a double pipe.
const wchar_t kTemplateFilter[] = L"Dized Udavivi Files(*.lpx)|*.lpx||";

CString WithTemplateExtension(const CString& path)
{
    // The check ignores case, so "a.LPX" is kept as it is and "a" becomes "a.lpx".
    if (path.GetLength() >= 4 && path.Right(4).CompareNoCase(L".lpx") == 0)
        return path;
    return path + L".lpx";
}

bool AskTemplateSavePath(CWnd* owner, CString& path)
{
    // The dialog appends the extension itself, so that its overwrite
    // question is asked about the file really written.
    CFileDialog dialog(FALSE, L"lpx", L"Mod_", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTemplateFilter, owner);
    // The folder is kept in a local because lpstrInitialDir only points at its text, which must
    // still exist during DoModal.
    const CString folder = GetTemplateFolder();
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return false;
    path = WithTemplateExtension(dialog.GetPathName());
    // The path is refused if it is the layout currently open, so the call returns false on cancel
    // and on refusal.
    return !RefuseWritingOverOpenLayout(owner != nullptr ? owner->GetSafeHwnd() : nullptr, path);
}

LayoutWriteResult WriteTemplateFile(
    const CLayoutData& model, const CLayoutProjectSettings& settings, const CString& path)
{
    // A model that the template format cannot hold is rejected before anything is written.
    if (!FitsTemplateArchive(model))
        return LayoutWriteResult::Unrepresentable;
    try {
        CByteBufferFile buffer;
        {
            // The archive is closed inside its own block so that all of its buffered bytes reach
            // the memory buffer before those bytes are written to disk.
            CArchive archive(&buffer, CArchive::store, 4096);
            WriteLayoutArchive(model, archive, settings);
            archive.Close();
        }
        const std::vector<BYTE>& bytes = buffer.Bytes();
        return AfxWriteFileReplacing(path, bytes.data(), bytes.size()) != FALSE ? LayoutWriteResult::Ok
                                                                                : LayoutWriteResult::NotCreated;
    } catch (CException* e) {
        // MFC exceptions from archiving or writing are deleted and reported as NotCreated; only a
        // failed allocation is reported as NoMemory.
        e->Delete();
    } catch (const std::bad_alloc&) {
        return LayoutWriteResult::NoMemory;
    }
    return LayoutWriteResult::NotCreated;
}

void ShowTemplateWriteFailure(CWnd* owner, LayoutWriteResult result)
{
    // Unrepresentable has its own message, and every other result shares the second one.
    const int key = result == LayoutWriteResult::Unrepresentable ? 983 : 168;
    AfxGetUiHost().MessageBox(
        owner != nullptr ? owner->GetSafeHwnd() : nullptr, GetLangText(L"LAYOUT", key), L"Solvane", MB_OK);
}

bool BuildPortTemplate(
    const CLayoutData& live, const std::vector<int>& ports, const PortTemplateBuild& how, CLayoutData& out)
{
    // An empty port list or any invalid port returns false before out is reset, so out is changed
    // only once all the ports check out.
    if (ports.empty())
        return false;
    const bool selectedOnly = how.selectedOnly;
    const bool positionsOnly = how.positionsOnly;
    // Every port of the template has room for all of its source's lamps,
    // even when that port grew beyond the layout's points per port.
    int capacity = std::max(live.GetPointsPerPort(), 1);
    for (int p : ports) {
        if (!live.IsValidPort(p))
            return false;
        capacity = std::max(capacity, live.GetPort(p).GetCapacity());
    }
    const CString format = LampTypeList.GetSize() > 0 ? LampTypeList.GetAt(0) : CString(L"RGB");
    // There are never fewer slots than copied ports: asking for 2 slots with 3 ports gives 3.
    const int slots = std::max(how.slots, static_cast<int>(ports.size()));
    if (!out.ResetPorts(slots, capacity, format, 0))
        return false;
    out.m_templateKind = how.kind;
    out.m_width = live.m_width;
    out.m_height = live.m_height;
    for (int p : ports) {
        const LayoutPort& source = live.GetPort(p);
        LayoutPort record;
        record.Allocate(source.GetCapacity());
        record.m_lampFormat = source.m_lampFormat;
        record.m_lampFormatIndex = source.m_lampFormatIndex;
        std::vector<int> indexes;
        // With selectedOnly, only the selected lamps are copied and the port's colour, direction,
        // brightness, gamma and adjustment stay at their defaults; otherwise all of them are
        // copied together with every lamp.
        if (selectedOnly) {
            indexes = SelectedIndexesOf(live, p);
        } else {
            record.m_colour = source.m_colour;
            record.m_dataReversed = source.m_dataReversed;
            record.m_brightness = source.m_brightness;
            record.m_gamma = source.m_gamma;
            record.m_adjusted = source.m_adjusted;
            for (int i = 0; i < source.GetCount(); ++i)
                indexes.push_back(i);
        }
        std::vector<CLPoint> lamps;
        lamps.reserve(indexes.size());
        for (int i : indexes) {
            // Indexes outside the port's lamp count are skipped instead of failing the build.
            if (i < 0 || i >= source.GetCount())
                continue;
            const CLPoint& lamp = source.GetPoint(i);
            if (positionsOnly) {
                // positionsOnly keeps only the pixel and normalised coordinates of each lamp.
                CLPoint plain(lamp.x, lamp.y);
                plain.m_normX = lamp.m_normX;
                plain.m_normY = lamp.m_normY;
                lamps.push_back(plain);
            } else {
                lamps.push_back(lamp);
            }
        }
        record.InsertPoints(lamps.data(), static_cast<int>(lamps.size()));
        out.AppendLoadedPort(record);
    }
    return true;
}

bool BuildPortRangeTemplate(const CLayoutData& live, int first, int count, BYTE kind, CLayoutData& out)
{
    std::vector<int> ports;
    // first = 2 and count = 3 give ports 2, 3 and 4. A count of 0 gives no ports, and the build
    // then fails.
    for (int p = first; p < first + count; ++p)
        ports.push_back(p);
    return BuildPortTemplate(live, ports, { kind, false, false, live.GetPortCount() }, out);
}
