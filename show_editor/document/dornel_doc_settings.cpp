// The project document: the active segment list, the layout and its pixels,
// the output settings and the project page of the property panel.
#include "dornel_doc.h"

#include "AnsiText.h"
#include "TextHelpers.h"
#include "program_color_effect_plus.h"
#include "program_view.h"
#include "project_file.h"

#include <algorithm>

#include <fw_langtext.h>

namespace {

// The message that counts the lamps of a layout just read.
constexpr int kHintPixelCount = 90;
// The message that no layout was saved, for a layout file that cannot be
// read back.
constexpr int kHintNoLayoutRead = 14;

} // namespace

ProjSet* CDornelDoc::GetActiveProjSet()
{
    return m_listSelector != 0 ? &m_projectSettings : &m_previewSettings;
}

SegmentList& CDornelDoc::GetActiveSegments()
{
    return m_listSelector != 0 ? m_segments : m_previewSegments;
}

void CDornelDoc::ClearLayout()
{
    for (INT_PTR i = 0; i < m_pixels.GetSize(); ++i)
        delete m_pixels.GetAt(i);
    m_pixels.RemoveAll();
    CString layout = m_projectSettings.m_layoutFile;
    if (!layout.IsEmpty() && ::GetFileAttributesW(layout) != INVALID_FILE_ATTRIBUTES)
        ::DeleteFileW(layout);
    if (!m_pixPath.IsEmpty() && ::GetFileAttributesW(m_pixPath) != INVALID_FILE_ATTRIBUTES)
        ::DeleteFileW(m_pixPath);
    m_projectSettings.m_layoutFile.Empty();
    m_projectSettings.m_layoutBytes.clear();
    m_projectSettings.m_pixelMapText.clear();
    m_projectSettings.m_layoutHeld = false;
    m_pixPath.Empty();
    m_layoutUnusable = false;
}

void CDornelDoc::SetLayoutUnusable()
{
    {
        CSingleLock lock(&m_mutex, TRUE);
        for (INT_PTR i = 0; i < m_pixels.GetSize(); ++i)
            delete m_pixels.GetAt(i);
        m_pixels.RemoveAll();
        // Emptied, not deleted: fixture-scan items point at the map.
        FreePixPortMap(*m_pPixelMap);
    }
    m_pixPath.Empty();
    m_layoutUnusable = true;
    m_opening = 0;
    Host().EnableFileMenuItem(ID_DOC_EXPORT_OFFLINE, FALSE);
    // The canvas drops the dots of the layout it drew before.
    SendPanel(m_pViewPanel, WM_CANVAS_COMMAND, CANVAS_REBUILD_DOT_MASK, 0);
}

void CDornelDoc::SetLayoutFile(const CString& path)
{
    StopPlayback();
    {
        CSingleLock lock(&m_mutex, TRUE);
        if (m_projectSettings.m_layoutFile != path)
            m_projectSettings.m_layoutFile = path;
    }
    SetModifiedFlag();
}

void CDornelDoc::RebindFixtureScanItems()
{
    SegmentList& segments = GetActiveSegments();
    for (INT_PTR s = 0; s < segments.GetSize(); ++s) {
        ProgramViewList& views = segments.GetAt(s)->m_views;
        for (INT_PTR v = 0; v < views.GetSize(); ++v) {
            ProgramList& programs = views.GetAt(v)->m_programs;
            for (INT_PTR p = 0; p < programs.GetSize(); ++p) {
                Program* program = programs.GetAt(p);
                if (!program->IsKindOf(RUNTIME_CLASS(ProgramColorEffectPlusArray)))
                    continue;
                ColorPlusItemList& items = static_cast<ProgramColorEffectPlusArray*>(program)->m_items;
                for (INT_PTR i = 0; i < items.GetSize(); ++i) {
                    if (items.GetAt(i)->m_style == ProgramColorEffectPlus::STYLE_FIXTURE_SCAN)
                        ProgramColorEffectPlus::SetRandomAnimation(items.GetAt(i), m_pPixelMap);
                }
            }
        }
    }
}

bool CDornelDoc::LoadLayoutPixels(const CString& pixPath)
{
    PixPortMap map;
    std::pair<int, int> size;
    if (!ReadLayoutPixels(pixPath, map, size))
        return false;
    AdoptLayoutPixels(pixPath, map, size);
    return true;
}

bool CDornelDoc::TakeLayout(const CString& layoutPath, const CString& pixPath, bool keepOwnBytes)
{
    // The bytes and the map are read first: a layout the project cannot
    // take leaves its file, its bytes and its pixels as they were.
    std::string layoutBytes;
    std::string pixelMapText;
    if (!keepOwnBytes && !ReadLayoutFiles(layoutPath, pixPath, layoutBytes, pixelMapText)) {
        AfxMessageBox(LangText(L"HINT", kHintNoLayoutRead, L"No layout was saved: the project keeps its old layout."),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    PixPortMap map;
    std::pair<int, int> size;
    if (!ReadLayoutPixels(pixPath, map, size))
        return false;
    if (!keepOwnBytes) {
        m_projectSettings.m_layoutBytes = std::move(layoutBytes);
        m_projectSettings.m_pixelMapText = std::move(pixelMapText);
        m_projectSettings.m_layoutHeld = true;
    }
    SetLayoutFile(layoutPath);
    AdoptLayoutPixels(pixPath, map, size);
    return true;
}

void CDornelDoc::TellLayoutTooLarge()
{
    const CString text = LangText(L"HINT", kHintLayoutTooLarge,
        L"This layout's grid is larger than a project can be: a project has at most %d x %d cells. The layout was not "
        L"taken, and the project keeps its layout as it was. Make the grid smaller in the layout editor, then take "
        L"the layout again.");
    AfxMessageBox(AfxLangTextWithNumbers(text, { kMaxProjectSide, kMaxProjectSide }), MB_OK | MB_ICONEXCLAMATION);
}

bool CDornelDoc::ReadLayoutPixels(const CString& pixPath, PixPortMap& map, std::pair<int, int>& size)
{
    // Read aside, outside the mutex: the engine keeps drawing the pixels it
    // has until the new ones are taken.
    size = ReadPointListFile(pixPath, map);
    // A project is as large as its layout's grid (a map without a size
    // leaves the size as it is).
    if (size.first != 0 && size.second != 0 && !IsSuiteGrid(size.first, size.second)) {
        FreePixPortMap(map);
        TellLayoutTooLarge();
        return false;
    }
    return true;
}

void CDornelDoc::AdoptLayoutPixels(const CString& pixPath, PixPortMap& map, std::pair<int, int> size)
{
    m_pixPath = pixPath;
    {
        CSingleLock lock(&m_mutex, TRUE);
        FreePixPortMap(*m_pPixelMap);
        m_pPixelMap->m_controllers.Append(map.m_controllers);
        map.m_controllers.RemoveAll();
        for (INT_PTR i = 0; i < m_pixels.GetSize(); ++i)
            delete m_pixels.GetAt(i);
        m_pixels.RemoveAll();
        m_maxPixelsPerPort = 0;
        for (INT_PTR c = 0; c < m_pPixelMap->m_controllers.GetSize(); ++c) {
            PixController* controller = m_pPixelMap->m_controllers.GetAt(c);
            for (INT_PTR p = 0; p < controller->GetSize(); ++p) {
                PixPort* port = controller->GetAt(p);
                for (INT_PTR i = 0; i < port->GetSize(); ++i)
                    m_pixels.Add(new S_PixPoint(*port->GetAt(i)));
                if (port->GetSize() > m_maxPixelsPerPort)
                    m_maxPixelsPerPort = static_cast<int>(port->GetSize());
            }
        }
        m_controllerCount
            = m_pPixelMap->m_controllers.GetSize() > 0 ? static_cast<int>(m_pPixelMap->m_controllers.GetSize()) : 1;
        if (m_maxPixelsPerPort == 0)
            m_maxPixelsPerPort = std::max(m_projectSettings.m_width, m_projectSettings.m_height);
        RebindFixtureScanItems();
    }
    if (m_segments.GetSize() > 0)
        Host().EnableFileMenuItem(ID_DOC_EXPORT_OFFLINE, TRUE);
    m_layoutUnusable = false;
    SetModifiedFlag();

    int w = size.first;
    int h = size.second;
    if (w != 0 && h != 0 && (w != m_projectSettings.m_width || h != m_projectSettings.m_height)) {
        // The layout grew or shrank: a view that filled the whole project
        // fills it still. An opened project keeps the views its file stores.
        const CRect whole(0, 0, m_projectSettings.m_width, m_projectSettings.m_height);
        if (m_opening == 0) {
            CSingleLock lock(&m_mutex, TRUE);
            for (INT_PTR s = 0; s < m_segments.GetSize(); ++s) {
                ProgramViewList& views = m_segments.GetAt(s)->m_views;
                for (INT_PTR v = 0; v < views.GetSize(); ++v) {
                    ProgramView* view = views.GetAt(v);
                    if (view->m_projectRect != whole)
                        continue;
                    view->m_projectRect = CRect(0, 0, w, h);
                    ProjectRectToCanvas(m_zoomPercent, view->m_projectRect, view->m_canvasRect,
                        m_projectSettings.m_layoutType, m_dotGap);
                }
            }
        }
        m_projectSettings.m_width = w;
        m_projectSettings.m_height = h;
        SendPanel(m_pViewPanel, WM_CANVAS_COMMAND, CANVAS_SET_HEIGHT, h);
        NotifyPanel(m_pPropertyPanel);
    }
    SendPanel(m_pViewPanel, WM_CANVAS_COMMAND, CANVAS_REBUILD_DOT_MASK, 0);
    SetZoomLocked(100, CANVAS_ZOOM_CENTRE);
    if (m_opening == 0) {
        const CString text = LangText(L"HINT", kHintPixelCount, L"项目总共使用了 %d 个像素 ");
        AfxMessageBox(AfxLangTextWithNumbers(text, { static_cast<int>(m_pixels.GetSize()) }));
    }
    m_opening = 0;
}

void CDornelDoc::ExportAvi()
{
    StopPlayback();
    if (m_segments.GetSize() > 0) {
        PostPanel(m_pViewPanel, WM_EXPORT_AVI, 0, 0);
        return;
    }
    Host().EnableFileMenuItem(ID_DOC_EXPORT_OFFLINE, FALSE);
    Host().EnableFileMenuItem(ID_DOC_EXPORT_AVI, FALSE);
}

void CDornelDoc::StartOfflineRecording()
{
    if (m_segments.GetSize() > 0) {
        m_playState = PLAY_STOPPED;
        Host().StopPlay();
        PostPanel(m_pViewPanel, WM_RECORD_OFFLINE, 0, 0);
        return;
    }
    Host().EnableFileMenuItem(ID_DOC_EXPORT_OFFLINE, FALSE);
    Host().EnableFileMenuItem(ID_DOC_EXPORT_AVI, FALSE);
}

void CDornelDoc::SetOfflineFolder(const CString& folder)
{
    if (m_offlineFolder != folder)
        m_offlineFolder = folder;
}

void CDornelDoc::SetOfflinePassword(const CString& password, int enabled)
{
    m_offlineEncryption = enabled;
    // At most four bytes are taken; a shorter password leaves zeros behind
    // instead of reading past its end.
    CStringA bytes = WideToAnsi(password);
    for (int i = 0; i < 4; ++i)
        m_offlinePassword[i] = i < bytes.GetLength() ? bytes[i] : '\0';
}

int CDornelDoc::SetProjectWidth(int value)
{
    {
        CSingleLock lock(&m_mutex, TRUE);
        m_projectSettings.m_width = value;
    }
    SendPanel(m_pViewPanel, WM_CANVAS_COMMAND, CANVAS_SET_WIDTH, value);
    return 1;
}

int CDornelDoc::SetProjectHeight(int value)
{
    {
        CSingleLock lock(&m_mutex, TRUE);
        m_projectSettings.m_height = value;
    }
    SendPanel(m_pViewPanel, WM_CANVAS_COMMAND, CANVAS_SET_HEIGHT, value);
    return 1;
}

int CDornelDoc::OnProjectPropertyChanged(int id, const CString& value, BOOL flag)
{
    int number = WideTextToInt(value);
    switch (id) {
    case 1:
    case 2:
        // A canvas side outside what a project can hold would leave the
        // engine without frame buffers; such a value is not taken.
        if (number >= 1 && number <= kMaxProjectSide) {
            // Scan lines follow the size, so a larger project may be a
            // longer one.
            const int width = id == 1 ? number : m_projectSettings.m_width;
            const int height = id == 1 ? m_projectSettings.m_height : number;
            if (RefuseTooLong(ProjectFramesAtSize(width, height)))
                return 0;
            if (id == 1)
                SetProjectWidth(number);
            else
                SetProjectHeight(number);
            RefitScanLines();
        }
        break;
    case 3:
        // The play timer divides by the rate: only rates the project file
        // accepts are taken.
        if (number >= 1 && number <= kMaxFrameRate) {
            // Views with a show time play it at the new rate: a higher rate
            // may make the project longer than it may get.
            if (RefuseTooLong(ProjectFramesAtRate(number)))
                return 0;
            {
                CSingleLock lock(&m_mutex, TRUE);
                m_projectSettings.m_frameRate = number;
            }
            SendPanel(m_pViewPanel, WM_CANVAS_COMMAND, CANVAS_SET_FRAME_RATE, number);
            RecountTimedViews();
        }
        break;
    case 5: {
        int type;
        {
            CSingleLock lock(&m_mutex, TRUE);
            m_projectSettings.m_layoutType = value.IsEmpty() ? 0 : WideTextToInt(value.Left(1));
            type = m_projectSettings.m_layoutType;
        }
        SendPanel(m_pViewPanel, WM_CANVAS_COMMAND, CANVAS_SET_DOT_LAYOUT, type);
        break;
    }
    case 6:
        if (value.IsEmpty() || ::GetFileAttributesW(value) != INVALID_FILE_ATTRIBUTES) {
            {
                CSingleLock lock(&m_mutex, TRUE);
                m_projectSettings.m_backgroundImage = value;
            }
            SendPanel(m_pViewPanel, WM_CANVAS_COMMAND, CANVAS_SET_BACKGROUND,
                reinterpret_cast<LPARAM>(&m_projectSettings.m_backgroundImage));
        }
        break;
    case 27: {
        CSingleLock lock(&m_mutex, TRUE);
        m_projectSettings.m_playFrames = number;
    }
        NotifyPanel(m_pViewPanel);
        break;
    case 77: {
        int type;
        {
            CSingleLock lock(&m_mutex, TRUE);
            m_projectSettings.m_layoutMask = flag ? -1 : 0;
            type = m_projectSettings.m_layoutType;
        }
        SendPanel(m_pViewPanel, WM_CANVAS_COMMAND, CANVAS_SET_DOT_LAYOUT, type);
        break;
    }
    default:
        break;
    }
    SetModifiedFlag();
    return 1;
}
