// File side of the current layout format: safe replacement on save, reading
// whole files, and handing parsed contents to the model, the view and the
// editor-wide values.
#include "LayoutFile.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <random>

#include <fw_replacefile.h>

#include "AppPaths.h"
#include "BackgroundFileWriter.h"
#include "EditorSettings.h"
#include "IniFile.h"
#include "LampTypeList.h"
#include "LayoutLangText.h"
#include "LayoutMessages.h"
#include "LayoutReadLimits.h"

namespace {

constexpr LONGLONG kMaxLayoutFileBytes = 0x40000000; // 1 GiB

class CHandle {
public:
    explicit CHandle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~CHandle() { Close(); }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    bool Close()
    {
        bool ok = true;
        if (IsOpen())
            ok = ::CloseHandle(m_handle) != FALSE;
        m_handle = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE m_handle;
};

// A file from this size on is written by a thread of its own while the
// next piece is made: below it, starting the thread costs more than the
// overlap saves.
constexpr size_t kBackgroundWriteBytes = 4u << 20;
// The pieces a save hands to the file: large enough that the writer thread
// has work in hand while it flushes.
constexpr size_t kSaveBufferBytes = 2u << 20;

// The buffers of the last save, for the next one: a large layout's save
// would otherwise fault in megabytes of fresh memory each time. A save on
// another thread meanwhile uses buffers of its own.
class CKeptSaveBuffers {
public:
    CKeptSaveBuffers()
        : m_taken(!s_inUse.exchange(true))
    {
    }
    ~CKeptSaveBuffers()
    {
        if (m_taken)
            s_inUse = false;
    }
    CKeptSaveBuffers(const CKeptSaveBuffers&) = delete;
    CKeptSaveBuffers& operator=(const CKeptSaveBuffers&) = delete;
    std::vector<BYTE>* Get() const { return m_taken ? &s_buffers : nullptr; }

private:
    static inline std::atomic<bool> s_inUse { false };
    static inline std::vector<BYTE> s_buffers;
    bool m_taken;
};

// The file being saved: a temporary beside the target, which replaces the
// target on Commit only when every piece was written.
class CReplacingFileSink : public ILayoutByteSink {
public:
    explicit CReplacingFileSink(const CString& path)
        : m_path(path)
    {
    }
    bool Begin(size_t size) override
    {
        if (!m_file.Open(m_path))
            return false;
        if (size >= kBackgroundWriteBytes)
            m_writer.Start();
        return true;
    }
    bool Put(const BYTE* data, size_t count) override
    {
        if (m_writer.Started())
            return m_writer.Hand(data, count);
        return m_file.Write(data, count) != FALSE;
    }
    bool End() override { return !m_writer.Started() || m_writer.Finish(); }
    bool Commit() { return m_file.Commit() != FALSE; }

private:
    CString m_path;
    CReplacingFile m_file;
    // Declared after the file: it goes first, its last write done.
    CBackgroundFileWriter m_writer { m_file };
};

// Fills a new model (its ports with their lamps and tables, the grid size)
// from a parsed file. Throws std::bad_alloc when memory runs out.
void BuildFileModel(const BYTE* data, const LayoutFileContents& c, CLayoutData& model)
{
    model.m_width = c.width;
    model.m_height = c.height;
    if (!model.ResetPorts(c.portCount, c.pointsPerPort, CString(L"RGB"), 0))
        throw std::bad_alloc(); // the parser let no such count through

    // Lamps are decoded port by port into one reused buffer, straight from
    // the file's bytes.
    std::vector<CLPoint> lamps;
    for (size_t p = 0; p < c.ports.size(); ++p) {
        CheckLayoutReadMemory(static_cast<int>(p));
        const LayoutFilePort& stored = c.ports[p];
        LayoutPort record;
        record.m_lampFormat = stored.lampFormat;
        record.m_lampFormatIndex = stored.lampFormatIndex;
        record.m_colour = stored.colour;
        record.m_dataReversed = stored.dataReversed;
        record.m_brightness.assign(kPortTableSize, 100);
        std::copy(stored.brightness.begin(), stored.brightness.end(), record.m_brightness.begin());
        record.m_gamma.assign(kPortTableSize, 0);
        std::copy(stored.gamma.begin(), stored.gamma.end(), record.m_gamma.begin());
        record.m_adjusted = (!stored.brightness.empty() || !stored.gamma.empty()) ? 1 : 0;
        // The lamps go straight into the slot the record fills: the port's
        // own capacity cuts the count, the layout's capacity cuts it again.
        const int slot = model.GetUsedCount();
        if (!model.AppendLoadedPort(record))
            break;
        const int kept = std::min({ stored.lampCount, stored.capacity, kMaxPortPoints });
        if (kept > 0) {
            lamps.resize(static_cast<size_t>(kept));
            DecodeLayoutLamps(data, c, stored.lampRecordsAt, kept, lamps.data());
            // The cell is a lamp's place; a normalised position that does
            // not lie in it (or is unset) is rebuilt from it, so that a move
            // with AlignToGrid off, which takes the cell from the normalised
            // position, keeps it.
            for (CLPoint& lamp : lamps)
                lamp.FitNormalisedToCell(c.width, c.height);
            model.GetPort(slot).InsertPoints(lamps.data(), kept);
            // Worked out while the port's lamps are in the cache, so that
            // the first save does not read every lamp of the layout for it.
            model.GetPort(slot).GetLargestCell();
        }
    }
}

// The view's project settings and the editor-wide values of a parsed file.
void ApplyFileSettings(const LayoutFileContents& c, ILayoutFileView& view)
{
    CLayoutProjectSettings& settings = view.GetLayoutSettings();
    settings.m_controllers.SetSize(static_cast<INT_PTR>(c.controllers.size()));
    for (size_t i = 0; i < c.controllers.size(); ++i)
        settings.m_controllers.SetAt(static_cast<INT_PTR>(i), c.controllers[i]);
    settings.m_controllerCount = static_cast<int>(c.controllers.size());
    LampTypeList.RemoveAll();
    for (const CString& type : c.lampTypes)
        LampTypeList.Add(type);
    settings.m_lampFormat = c.projectLampFormat;
    settings.m_portsPerController = c.portsPerController;
    settings.m_channelsPerPort = c.channelsPerPort;
    settings.m_lampsPerPort = c.lampsPerPort;
    settings.m_doubleSided = c.doubleSided;
    settings.m_showGrid = c.showGrid;
    settings.m_allowOverlap = c.allowOverlap;
    settings.m_allowMaxLamps = c.allowMaxLamps;
    settings.m_controllerModel = c.controllerModel;
    AlignToGrid = c.alignToGrid;
    settings.m_showXY = c.showXY;
    settings.m_randomColours = c.randomColours;
    settings.m_swatchColour = c.swatchColour;
    settings.m_hRulers.RemoveAll();
    for (WORD ruler : c.hRulers)
        settings.m_hRulers.Add(ruler);
    settings.m_vRulers.RemoveAll();
    for (WORD ruler : c.vRulers)
        settings.m_vRulers.Add(ruler);
    LayoutLock = c.lock;
    WireSelectedPortDirectly = c.wireDirectly;
    ManualTracing = c.tracing;
    if (!c.ports.empty())
        settings.m_dataOffset = c.ports.back().dataOffset;
    GammaCurveTables.m_count = c.curveCount;
    for (int i = 0; i < c.curveCount; ++i)
        std::copy(c.curves[i], c.curves[i] + kCurveEntries, GammaCurveTables.m_curves[i]);
    settings.m_loaded = 1;
}

// The lamps the model would keep (as BuildModel cuts the ports): how many,
// and where they lie. Only their cells are read.
KeptLampCheck CheckFileKeptLamps(const BYTE* data, const LayoutFileContents& c)
{
    KeptLampCheck check;
    const int slotCapacity = std::min(c.pointsPerPort, kMaxPortPoints);
    for (const LayoutFilePort& stored : c.ports) {
        const int kept = std::min({ stored.lampCount, stored.capacity, slotCapacity });
        const BYTE* record = data + stored.lampRecordsAt;
        for (int i = 0; i < kept; ++i) {
            check.AddCell(LayoutLampRecordField(record + kLampRecordX, c.key),
                LayoutLampRecordField(record + kLampRecordY, c.key), c.width, c.height);
            record += LayoutLampRecordLength(record, c.key);
        }
    }
    return check;
}

// Reads an open file whole into memory.
LayoutReadResult ReadOpenFile(HANDLE file, size_t size, std::vector<BYTE>& bytes)
{
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return LayoutReadResult::NoMemory;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
        if (!::ReadFile(file, bytes.data() + done, chunk, &read, nullptr) || read == 0) {
            bytes = std::vector<BYTE>();
            return LayoutReadResult::NotOpened;
        }
        done += read;
    }
    return LayoutReadResult::Ok;
}

} // namespace

void MakeLayoutKeyBytes(BYTE keyBytes[kLayoutKeyBytes])
{
    static std::atomic<unsigned> calls { 0 };
    LARGE_INTEGER counter = {};
    ::QueryPerformanceCounter(&counter);
    std::seed_seq seed { static_cast<unsigned>(::GetTickCount()), static_cast<unsigned>(counter.LowPart),
        static_cast<unsigned>(counter.HighPart), calls.fetch_add(1) };
    std::mt19937 generator(seed);
    for (int i = 0; i < kLayoutKeyBytes; ++i)
        keyBytes[i] = static_cast<BYTE>(generator() & 0xFF);
}

void StoreLayoutBackgroundPath(const CString& background)
{
    CINI ini;
    if (ini.SetPath(GetConfigFolder() + L"Other.ini"))
        ini.WriteLayoutString(background, L"strBKImg");
}

LayoutWriteSource EditorLayoutWriteSource(const CLayoutData& model, const CLayoutProjectSettings& settings)
{
    LayoutWriteSource source;
    source.model = &model;
    source.settings = &settings;
    source.lampTypes = &LampTypeList;
    source.curves = &GammaCurveTables;
    source.alignToGrid = AlignToGrid;
    source.lock = LayoutLock;
    source.wireDirectly = WireSelectedPortDirectly;
    source.tracing = ManualTracing;
    return source;
}

LayoutWriteResult BuildLayoutFileBytes(const CLayoutData& model, const CLayoutProjectSettings& settings,
    const BYTE keyBytes[kLayoutKeyBytes], std::vector<BYTE>& bytes)
{
    return BuildLayoutBytes(EditorLayoutWriteSource(model, settings), keyBytes, bytes);
}

namespace {

// FNV-1a over the file's bytes as the writer makes them.
class CDigestSink : public ILayoutByteSink {
public:
    bool Begin(size_t) override { return true; }
    bool Put(const BYTE* data, size_t count) override
    {
        for (size_t i = 0; i < count; ++i)
            m_digest = (m_digest ^ data[i]) * 0x100000001B3ULL;
        return true;
    }
    std::uint64_t Digest() const { return m_digest; }

private:
    std::uint64_t m_digest = 0xCBF29CE484222325ULL;
};

} // namespace

std::uint64_t LayoutFileDigest(const CLayoutData& model, const CLayoutProjectSettings& settings)
{
    const BYTE key[kLayoutKeyBytes] = {};
    CDigestSink sink;
    try {
        if (StreamLayoutBytes(EditorLayoutWriteSource(model, settings), key, sink) != LayoutWriteResult::Ok)
            return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return sink.Digest();
}

LayoutWriteResult WriteLayoutFile(
    const CLayoutData& model, const CString& path, const CLayoutProjectSettings& settings, const BYTE* keyBytes)
{
    BYTE key[kLayoutKeyBytes];
    if (keyBytes != nullptr)
        std::copy(keyBytes, keyBytes + kLayoutKeyBytes, key);
    else
        MakeLayoutKeyBytes(key);

    CReplacingFileSink file(path);
    const CKeptSaveBuffers buffers;
    const LayoutWriteResult written
        = StreamLayoutBytes(EditorLayoutWriteSource(model, settings), key, file, kSaveBufferBytes, buffers.Get());
    if (written == LayoutWriteResult::NoMemory) {
        ShowLayoutMessage(L"内存越界：请重启软件，并尝试在工程设置中将控制器参数改为1024通道", nullptr);
        return written;
    }
    if (written == LayoutWriteResult::Unrepresentable) {
        // Not a disk problem: say that the format cannot hold this layout.
        ShowLayoutMessage(GetLangText(L"LAYOUT", 901), L"Solvane");
        return written;
    }
    const bool replaced = written == LayoutWriteResult::Ok && file.Commit();
    if (!replaced)
        ShowLayoutMessage(GetLangText(L"LAYOUT", 168), L"Solvane");
    StoreLayoutBackgroundPath(settings.m_backgroundImage);
    return replaced ? LayoutWriteResult::Ok : LayoutWriteResult::NotCreated;
}

bool ReadWholeFile(const CString& path, std::vector<BYTE>& bytes)
{
    bytes.clear();
    CHandle file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsOpen())
        return false;
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || size.QuadPart > kMaxLayoutFileBytes)
        return false;
    return ReadOpenFile(file.Get(), static_cast<size_t>(size.QuadPart), bytes) == LayoutReadResult::Ok;
}

LayoutReadResult ReadLayoutFileBytes(const CString& path, std::vector<BYTE>& bytes, LayoutReadDetails* details)
{
    bytes.clear();
    CHandle file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsOpen()) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? LayoutReadResult::NotFound
                                                                              : LayoutReadResult::NotOpened;
    }
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0)
        return LayoutReadResult::NotOpened;
    // No layout of either format is empty: the file was cut short.
    if (size.QuadPart == 0)
        return LayoutReadResult::Corrupt;
    // The format decides how many bytes a lamp takes.
    BYTE magic[kLayoutMagicSize] = {};
    DWORD read = 0;
    if (!::ReadFile(file.Get(), magic, kLayoutMagicSize, &read, nullptr))
        return LayoutReadResult::NotOpened;
    const bool archive = !HasLayoutMagic(magic, read);
    const long long limit = MaxOpenLamps();
    const unsigned long long largest = std::min<unsigned long long>(
        MaxLayoutFileBytesFor(limit, archive), static_cast<unsigned long long>(kMaxLayoutFileBytes));
    if (static_cast<unsigned long long>(size.QuadPart) > largest) {
        if (details != nullptr) {
            details->lamps = 0;
            details->lampLimit = limit;
        }
        return LayoutReadResult::TooLarge;
    }
    LARGE_INTEGER start = {};
    if (!::SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN))
        return LayoutReadResult::NotOpened;
    return ReadOpenFile(file.Get(), static_cast<size_t>(size.QuadPart), bytes);
}

bool FileHasLayoutMagic(const CString& path)
{
    CHandle file(
        ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsOpen())
        return false;
    BYTE magic[kLayoutMagicSize] = {};
    DWORD read = 0;
    return ::ReadFile(file.Get(), magic, kLayoutMagicSize, &read, nullptr) && read == kLayoutMagicSize
        && HasLayoutMagic(magic, read);
}

LayoutReadResult ReadLayoutBytes(
    ILayoutFileView* view, const BYTE* data, size_t size, CLayoutData& model, LayoutReadDetails* details)
{
    LayoutFileContents contents;
    const LayoutReadResult result = ParseLayoutBytes(data, size, contents, false);
    if (result != LayoutReadResult::Ok)
        return result;
    const KeptLampCheck kept = CheckFileKeptLamps(data, contents);
    if (const LayoutReadResult verdict = JudgeKeptLamps(kept, details); verdict != LayoutReadResult::Ok)
        return verdict;

    // The layout is built aside; the open one is replaced only once the
    // whole file is in memory.
    try {
        CLayoutData loaded;
        BuildFileModel(data, contents, loaded);
        // The template kind comes from the file only for a template preview;
        // the modified state is the caller's.
        loaded.m_templateKind = view != nullptr ? model.m_templateKind : contents.templateKind;
        loaded.SetModified(model.IsModified());
        model.TakeLoaded(loaded);
    } catch (const std::bad_alloc&) {
        return LayoutReadResult::NoMemory;
    }
    if (details != nullptr)
        details->lampsOffGrid = kept.offGrid;
    if (view == nullptr)
        return LayoutReadResult::Ok;
    ApplyFileSettings(contents, *view);
    // The model has the new size already: the view only takes it over.
    view->ResizeLayout(contents.width, contents.height);
    // A layout opened for editing: room for the first edits is set aside
    // later, not during the open.
    model.ReserveForEditsLater();
    return LayoutReadResult::Ok;
}

LayoutReadResult ReadLayoutFile(
    ILayoutFileView* view, const CString& path, CLayoutData& model, LayoutReadDetails* details)
{
    std::vector<BYTE> bytes;
    const LayoutReadResult read = ReadLayoutFileBytes(path, bytes, details);
    if (read != LayoutReadResult::Ok)
        return read;
    return ReadLayoutBytes(view, bytes.data(), bytes.size(), model, details);
}
