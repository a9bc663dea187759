// DXF import, first half: reading the drawing, numbering the labels,
// re-creating the ports, snapping the labels onto their leader lines and
// working out the grid. The port builders are in DxfPortBuilders.cpp.
#include "DxfReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "DxfLineSource.h"
#include "DxfPointIndex.h"
#include "DxfProgress.h"
#include "LampTypeList.h"

namespace {

// Starting value of every lower bound, paired with kEmptyMax for the upper ones. Each min starts
// above each max, so the first point taken sets both bounds, and a box that took no point keeps
// min above max.
constexpr double kEmptyMin = 16777215.0;
constexpr double kEmptyMax = -16777215.0;
// Tolerance of the first snapping attempt in SnapLabels. A label drawn exactly on a line end
// matches that line before the looser search could pick a lower-numbered line nearby. It is also
// the smallest tolerance BuildIndexes sizes its buckets from.
constexpr double kExactSnap = 0.0001;
// Longest label the two-dimensional reading keeps (bytes of the line).
constexpr size_t kMaxLabelBytes = 29;
// Longest text the three-dimensional reading keeps (the text field less
// its terminator).
constexpr int kMaxTextChars = 49;

// Compares the entire line, so a line that only begins with the word, such as "TEXT2", does not
// match "TEXT".
bool Equals(std::string_view line, const char* word)
{
    return line == word;
}

// The 8-bit text in the ANSI code page as wide characters; false when it
// does not fit `capacity` characters (terminator excluded).
bool ToWide(std::string_view text, WCHAR* out, int capacity)
{
    // The output is emptied first, so a false return or an empty text leaves an empty string.
    out[0] = 0;
    if (text.empty())
        return true;
    // The first call passes no buffer and only measures. For example "C1P2" needs 4. The
    // terminator goes at out[needed], so the buffer must hold capacity + 1 characters.
    const int needed = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (needed <= 0 || needed > capacity)
        return false;
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out, needed);
    out[needed] = 0;
    return true;
}

// The integer at the start of [from, to) by the C library's rules.
int WideToInt(const WCHAR* from, const WCHAR* to)
{
    // Leading white space in the C sense: space, and tab through carriage return.
    while (from < to && (*from == L' ' || (*from >= L'\t' && *from <= L'\r')))
        ++from;
    bool negative = false;
    if (from < to && (*from == L'+' || *from == L'-')) {
        negative = *from == L'-';
        ++from;
    }
    long long value = 0;
    while (from < to && *from >= L'0' && *from <= L'9') {
        // The value saturates at INT_MAX + 1, so a long digit run cannot overflow. After the sign,
        // the clamp turns "-99999999999" into INT_MIN and "99999999999" into INT_MAX. A range with
        // no digits, such as an empty one, gives 0.
        value = std::min<long long>(value * 10 + (*from - L'0'), static_cast<long long>(INT_MAX) + 1);
        ++from;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool Contains(const WCHAR* text, WCHAR c)
{
    return wcschr(text, c) != nullptr;
}

} // namespace

DxfReader::DxfReader() = default;

DxfReader::~DxfReader() = default;

void DxfReader::Reset()
{
    m_texts.clear();
    m_lines.clear();
    m_circles.clear();
    m_radius = 1.0;
    m_labelKind = 0;
    m_highestController = 1;
    m_highestPort = 1;
    m_minX = m_minY = m_minZ = kEmptyMin;
    m_maxX = m_maxY = m_maxZ = kEmptyMax;
    m_columns = 1;
    m_rows = 1;
    m_freeCircles = 0;
    // Dropping the indexes means FindLine finds nothing until BuildIndexes runs for the new
    // drawing, so lines of a previous drawing are never searched.
    m_lineIndex.reset();
    m_circleIndex.reset();
}

int DxfReader::Parse(
    LPCWSTR path, CLayoutData& layout, CControllerList& controllers, int mode, HWND progress, double factor)
{
    // The two-dimensional path uses view 0, and the caller's factor scales the lamp radius.
    return ParseChecked(path, layout, controllers, mode, 0, progress, factor, false);
}

int DxfReader::Parse3D(LPCWSTR path, CLayoutData& layout, CControllerList& controllers, int view, HWND progress)
{
    // Factor 1.0: ParseDrawing scales the radius only for two-dimensional drawings. The mode is
    // read only after the three-dimensional path has returned.
    return ParseChecked(path, layout, controllers, kEndpointMode, view, progress, 1.0, true);
}

int DxfReader::ParseChecked(LPCWSTR path, CLayoutData& layout, CControllerList& controllers, int mode, int view,
    HWND progress, double factor, bool threeD)
{
    try {
        return ParseDrawing(path, layout, controllers, mode, view, progress, factor, threeD);
    } catch (const std::bad_alloc&) {
        // Out of memory on a huge drawing: the records go, the import fails.
        Reset();
        return -1;
    }
}

int DxfReader::ParseDrawing(LPCWSTR path, CLayoutData& layout, CControllerList& controllers, int mode, int view,
    HWND progress, double factor, bool threeD)
{
    // Records of a previous parse never mix with this drawing.
    Reset();
    // A caller's list without a usable first entry, or a factor that would
    // make the cells vanish or turn negative, cannot give a grid.
    if (controllers.GetSize() < 1 || controllers[0] < 1)
        return -1;
    // Written as a negation so that a NaN factor, for which every comparison is false, is refused
    // as well.
    if (!threeD && !(factor > 0.0 && std::isfinite(factor)))
        return -1;

    CDxfLineSource source;
    if (!source.Open(path))
        return -1;
    DxfSetProgressRange(progress, 0, 100);
    DxfSetProgressPos(progress, 0);

    // Circles before the entities (block definitions) give the first radius.
    m_radius = -1.0;
    std::string_view line;
    bool foundEntities = false;
    // Every line up to "ENTITIES" is scanned. Any line reading CIRCLE or ELLIPSE starts a circle
    // record that only contributes a radius.
    while (source.Next(line)) {
        if (Equals(line, "ENTITIES")) {
            foundEntities = true;
            break;
        }
        if (Equals(line, "CIRCLE") || Equals(line, "ELLIPSE")) {
            DxfCircle circle;
            double candidate = 0;
            if (ReadCircle(source, threeD, view, circle, candidate))
                TakeRadius(candidate, threeD, false);
        }
    }
    if (!foundEntities)
        return -1;
    // ReadEntities fails only when a record limit is reached. A truncated record ends the reading,
    // and the records read so far are kept.
    if (!ReadEntities(source, progress, threeD, view))
        return -1;
    source.Close();
    // Only texts containing 'p' or 'P' were kept by ReadEntities, and CleanLabels may have dropped
    // more.
    if (m_texts.empty())
        return -1;
    // No circle at all (or only empty ones) gives no lamp size.
    if (!(m_radius > 0.0) || !std::isfinite(m_radius))
        return -1;

    // The first text read decides the kind of the labels, even when the
    // clean-up removes it.
    WCHAR first[50];
    // The copy survives CleanLabels, which may erase the first entry. In two dimensions the copy
    // is upper-cased below, so "c1p2" counts as kind 1.
    wcscpy_s(first, m_texts.front().text);
    if (!threeD) {
        for (WCHAR* c = first; *c; ++c) {
            if (*c >= L'a' && *c <= L'z')
                *c = static_cast<WCHAR>(*c - L'a' + L'A');
        }
        CleanLabels();
    }
    // In three dimensions the case of the first label picks both kind and separator. "c1p2" gives
    // kind 1 with 'p', "C1P2" kind 1 with 'P', and "P5" kind 2 with 'P'. Three-dimensional texts
    // are not upper-cased, so later kind-1 labels in the other case find no separator and are
    // skipped.
    WCHAR separator = 0;
    if (threeD) {
        if (Contains(first, L'c')) {
            m_labelKind = 1;
            separator = L'p';
        } else if (Contains(first, L'C')) {
            m_labelKind = 1;
            separator = L'P';
        } else if (Contains(first, L'p')) {
            m_labelKind = 2;
            separator = L'p';
        } else if (Contains(first, L'P')) {
            m_labelKind = 2;
            separator = L'P';
        }
    } else {
        // Two-dimensional labels are all upper case after CleanLabels, so the separator is always
        // 'P'.
        separator = L'P';
        if (Contains(first, L'C'))
            m_labelKind = 1;
        else if (Contains(first, L'P'))
            m_labelKind = 2;
    }
    if (m_labelKind == 0)
        return -1;
    m_separator = separator;
    if (!NumberLabels(threeD, separator))
        return -1;
    // Worked example, kind 1: first entry 8 and labels up to C3P10 give 10 ports per controller
    // and 3 controllers, 30 ports. Kind 2: first entry 8 and highest port 20 give (20 + 7) / 8 = 3
    // controllers, 24 ports.
    const int firstEntry = controllers[0];
    int controllerCount = 0;
    if (m_labelKind == 1) {
        m_portsPerController = std::max(firstEntry, m_highestPort);
        controllerCount = m_highestController;
    } else {
        m_portsPerController = firstEntry;
        controllerCount = (m_highestPort + m_portsPerController - 1) / m_portsPerController;
    }
    // Checked before the total, so a per-controller excess reports kTooManyPorts rather than -1.
    if (m_maxPortsPerController > 0 && m_portsPerController > m_maxPortsPerController)
        return kTooManyPorts;
    // Multiplied in 64 bits, so two large counts cannot overflow before the limit check.
    const long long ports = static_cast<long long>(controllerCount) * m_portsPerController;
    if (ports < 1 || ports > kMaxLayoutPorts)
        return -1;

    // Scale and tolerances. Coordinates are not scaled: the factor changes
    // the cell and so the resolution of the grid.
    if (!threeD)
        m_radius *= factor;
    if (!(m_radius > 0.0) || !std::isfinite(m_radius))
        return -1;
    m_cell = 2.0 * m_radius;
    m_snapTolerance = 0.5 * m_radius;
    // A non-finite precision option falls back to 0.6 radii.
    const double precision = std::isfinite(m_precision) ? m_precision : 0.6;
    m_sampleTolerance = m_radius * precision;

    // The indexes are built only now because their bucket size comes from the tolerances just set.
    // SnapLabels and FindLine query the line index.
    BuildIndexes();
    SnapLabels(threeD);
    // Lines taken as leaders by SnapLabels stay out of the box. The other lines widen it next to
    // the snapped label points that SnapLabels already added.
    for (const DxfLine& l : m_lines) {
        if (l.used)
            continue;
        m_minX = std::min({ m_minX, l.x1, l.x2 });
        m_maxX = std::max({ m_maxX, l.x1, l.x2 });
        m_minY = std::min({ m_minY, l.y1, l.y2 });
        m_maxY = std::max({ m_maxY, l.y1, l.y2 });
        if (threeD) {
            m_minZ = std::min({ m_minZ, l.z1, l.z2 });
            m_maxZ = std::max({ m_maxZ, l.z1, l.z2 });
        }
    }
    // Worked example: a box 95 wide with cell 10 gives trunc(9.5 + 1.5) = 11 columns, which is the
    // cell of the first point plus the span rounded half up.
    const double columns = std::trunc((m_maxX - m_minX) / m_cell + 1.5);
    const double rows = std::trunc((m_maxY - m_minY) / m_cell + 1.5);
    // Written as negations so NaN spans are refused too. An empty box gives a negative count,
    // passes, and becomes 1 below.
    if (!(columns <= kMaxGridCells) || !(rows <= kMaxGridCells))
        return threeD ? -1 : kGridTooLarge;
    // Like every check above, this runs before the layout is touched.
    if (!threeD && !FitsSuiteGrid(mode))
        return kGridTooLarge;
    // An empty box (no label snapped, no free line) keeps a 1 x 1 grid.
    m_columns = std::max(1, static_cast<int>(columns));
    m_rows = std::max(1, static_cast<int>(rows));
    // The origin sits one radius, half a cell, left of the leftmost point. Each span adds one cell
    // to the box, leaving half a cell on each side.
    m_originX = m_minX - m_radius;
    m_referenceY = m_minY + m_radius;
    m_spanX = (m_maxX - m_minX) + m_cell;
    m_spanY = (m_maxY - m_minY) + m_cell;
    m_height = m_maxY - m_minY;

    // Everything is checked: now the layout changes.
    int pointsPerPort = 0;
    // The capacity of the existing first port is reused for every new port. A layout without
    // ports, or one whose first port has no capacity, gets kMaxPortPoints.
    if (layout.GetPortCount() > 0)
        pointsPerPort = layout.GetPort(0).GetCapacity();
    if (pointsPerPort < 1)
        pointsPerPort = kMaxPortPoints;
    // The first entry of LampTypeList is the lamp format, and "RGB" is used when the list is
    // empty.
    const CString lampFormat = LampTypeList.GetSize() > 0 ? LampTypeList[0] : CString(L"RGB");
    if (!layout.ResetPorts(static_cast<int>(ports), pointsPerPort, lampFormat, 0))
        return -1;
    // Every entry gets the same port count, e.g. 3 entries of 10 in the kind 1 example above.
    controllers.SetSize(controllerCount);
    for (int i = 0; i < controllerCount; ++i)
        controllers[i] = static_cast<WORD>(m_portsPerController);

    DxfSetProgressPos(progress, 100);
    // The three-dimensional ports are created but get no lamps.
    if (threeD)
        return 0;
    // Any nonzero m_overlapMode picks the no-repeat builder. Every mode value other than
    // kEndpointMode goes to the circle builder.
    if (mode == kEndpointMode)
        return m_overlapMode ? BuildPortsFromLineEndsNoRepeat(layout, controllers, progress)
                             : BuildPortsFromLineEnds(layout, controllers, progress);
    return BuildPortsFromCircles(layout, controllers, progress);
}

bool DxfReader::FitsSuiteGrid(int mode) const
{
    // Endpoint lamps lie within the bounds, so the fitted grid is at most
    // the computed one. A circle chain samples from the label, which may sit
    // a tolerance off its line, and takes circles a tolerance off a sample:
    // its lamps may lie two tolerances beyond the bounds on each side (and
    // the rounding may add a cell).
    const double margin = mode == kEndpointMode ? 0.0 : 4.0 * std::fabs(m_sampleTolerance);
    const double extra = mode == kEndpointMode ? 1.5 : 2.0;
    const double columns = std::trunc((m_maxX - m_minX + margin) / m_cell + extra);
    const double rows = std::trunc((m_maxY - m_minY + margin) / m_cell + extra);
    // An empty box keeps a grid of 1 x 1.
    return IsSuiteGrid(static_cast<long long>(std::max(columns, 1.0)), static_cast<long long>(std::max(rows, 1.0)));
}

bool DxfReader::ReadCircle(CDxfLineSource& source, bool threeD, int view, DxfCircle& circle, double& candidate)
{
    std::string_view line;
    // After the value of code 10 (centre X), Skip(1) passes code 20 to reach Y. In two dimensions
    // Skip(2) passes code 30 and its value, so `line` ends on the next group code.
    if (!source.SkipTo("10") || !source.Next(line))
        return false;
    circle.x = DxfToDouble(line);
    if (!source.Skip(1) || !source.Next(line))
        return false;
    const double second = DxfToDouble(line);
    double third = 0;
    if (threeD) {
        if (!source.Skip(1) || !source.Next(line))
            return false;
        third = DxfToDouble(line);
        if (!source.Next(line)) // the group-code line after the centre
            return false;
    } else {
        if (!source.Skip(2) || !source.Next(line))
            return false;
    }
    // View 1 swaps the axes: the drawing's Z becomes y and its Y becomes z. For example, a centre
    // (1, 2, 3) seen from the top gives y 3 and z 2.
    circle.y = (threeD && view == 1) ? third : second;
    circle.z = threeD ? ((view == 1) ? second : third) : 0.0;
    if (DxfIsGroupCode(line, "40")) {
        if (!source.Next(line))
            return false;
        candidate = DxfToDouble(line);
    } else if (DxfIsGroupCode(line, "11")) {
        // An ellipse: the group 21 value of its major axis.
        if (!source.Skip(2) || !source.Next(line))
            return false;
        candidate = DxfToDouble(line);
    } else {
        candidate = DxfToDouble(line);
    }
    return true;
}

void DxfReader::TakeRadius(double candidate, bool threeD, bool entity)
{
    if (threeD) {
        // Only the first circle sets the size.
        if (m_radius < 0)
            m_radius = candidate;
        return;
    }
    // Block circles in two dimensions replace any radius at or below 1e-6, so a zero-size block
    // circle does not keep the slot.
    if (!entity) {
        if (m_radius <= 1e-6)
            m_radius = candidate;
        return;
    }
    // Worked example: a block circle of 4, then entity circles of 3 and 6, gives 6 with basis 2, 3
    // with basis 1, and 4 with basis 0.
    if (m_radius < 0)
        m_radius = candidate;
    if (m_radiusBasis == 1 && candidate < m_radius)
        m_radius = candidate;
    else if (m_radiusBasis == 2 && candidate > m_radius)
        m_radius = candidate;
}

bool DxfReader::ReadEntities(CDxfLineSource& source, HWND progress, bool threeD, int view)
{
    // Progress is circles read against the file length / 256. For example, a 256,000-byte file
    // gives divisor 1000, so the 500th circle shows 50. The max of 1 keeps files under 256 bytes
    // from dividing by zero.
    const ULONGLONG divisor = std::max<ULONGLONG>(1, source.GetLength() / 256);
    int circleCount = 0;
    int lastPos = -1;
    std::string_view line;
    while (source.Next(line)) {
        if (Equals(line, "TEXT")) {
            DxfText text;
            if (!source.SkipTo("10") || !source.Next(line))
                break;
            text.x = DxfToDouble(line);
            if (!source.Skip(1) || !source.Next(line))
                break;
            const double second = DxfToDouble(line);
            double third = 0;
            if (threeD) {
                if (!source.Skip(1) || !source.Next(line))
                    break;
                third = DxfToDouble(line);
            }
            text.y = (threeD && view == 1) ? third : second;
            text.z = threeD ? ((view == 1) ? second : third) : 0.0;
            if (!source.SkipTo("1") || !source.Next(line))
                break;
            // Texts without 'p' or 'P' are dropped before the record limit is checked, so they
            // never count against it.
            if (line.find_first_of("pP") == std::string_view::npos)
                continue;
            // Two-dimensional labels longer than the limit are dropped whole, not cut.
            if (!threeD && line.size() > kMaxLabelBytes)
                continue;
            if (!ToWide(line, text.text, threeD ? kMaxTextChars : static_cast<int>(kMaxLabelBytes)))
                continue;
            // Reaching a record limit fails the whole import rather than dropping the extra
            // records.
            if (m_texts.size() >= kMaxTexts)
                return false;
            m_texts.push_back(text);
        } else if (Equals(line, "LINE")) {
            DxfLine l;
            if (!source.SkipTo("10") || !source.Next(line))
                break;
            l.x1 = DxfToDouble(line);
            double a = 0;
            double b = 0;
            if (!source.Skip(1) || !source.Next(line))
                break;
            a = DxfToDouble(line);
            if (threeD) {
                if (!source.Skip(1) || !source.Next(line))
                    break;
                b = DxfToDouble(line);
            }
            l.y1 = (threeD && view == 1) ? b : a;
            l.z1 = threeD ? ((view == 1) ? a : b) : 0.0;
            // In two dimensions three lines are passed (code 30, its value, code 11). In three
            // dimensions Z was already read, so only code 11 is passed. The next line is end X.
            if (!source.Skip(threeD ? 1 : 3) || !source.Next(line))
                break;
            l.x2 = DxfToDouble(line);
            if (!source.Skip(1) || !source.Next(line))
                break;
            a = DxfToDouble(line);
            if (threeD) {
                if (!source.Skip(1) || !source.Next(line))
                    break;
                b = DxfToDouble(line);
            }
            l.y2 = (threeD && view == 1) ? b : a;
            l.z2 = threeD ? ((view == 1) ? a : b) : 0.0;
            if (m_lines.size() >= kMaxLines)
                return false;
            m_lines.push_back(l);
        } else if (Equals(line, "CIRCLE") || Equals(line, "ELLIPSE")) {
            DxfCircle circle;
            double candidate = 0;
            if (!ReadCircle(source, threeD, view, circle, candidate))
                break;
            TakeRadius(candidate, threeD, true);
            if (m_circles.size() >= kMaxCircles)
                return false;
            m_circles.push_back(circle);
            // Computed before the increment, so the first circle shows 0, and the share is capped
            // at 100.
            const double share = static_cast<double>(circleCount) / static_cast<double>(divisor) * 100.0;
            const int pos = static_cast<int>(std::min(100.0, share));
            // Only changed positions are sent to the control.
            if (pos != lastPos) {
                DxfSetProgressPos(progress, pos);
                lastPos = pos;
            }
            ++circleCount;
        }
    }
    return true;
}

void DxfReader::CleanLabels()
{
    for (DxfText& t : m_texts) {
        for (WCHAR* c = t.text; *c; ++c) {
            if (*c >= L'a' && *c <= L'z')
                *c = static_cast<WCHAR>(*c - L'a' + L'A');
        }
    }
    // Walked backwards so an erase shifts only entries already visited. "C1P2" and "P5" stay;
    // "P0", "PX" and "X1" go.
    for (size_t i = m_texts.size(); i-- > 0;) {
        const WCHAR* t = m_texts[i].text;
        const bool keep = wcslen(t) >= 2 && (t[0] == L'C' || t[0] == L'P') && t[1] >= L'1' && t[1] <= L'9';
        if (!keep)
            m_texts.erase(m_texts.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool DxfReader::NumberLabels(bool threeD, WCHAR separator)
{
    (void)threeD;
    for (DxfText& t : m_texts) {
        const WCHAR* end = t.text + wcslen(t.text);
        if (m_labelKind == 1) {
            const WCHAR* sep = wcschr(t.text, separator);
            if (sep == nullptr)
                continue;
            // Example "C12P3" with separator 'P': the port is 3 from after the separator, the
            // controller 12 from between index 1 and the separator. "P5" under kind 1 has its
            // separator at index 0, so it gets controller 0 and is skipped.
            t.port = WideToInt(sep + 1, end);
            // The controller number runs from the second character up to the
            // separator.
            t.controller = sep > t.text ? WideToInt(t.text + 1, sep) : 0;
        } else {
            // Only leading digits count: "P5" gives 5, and "C1P2" under kind 2 gives 1.
            t.port = end > t.text ? WideToInt(t.text + 1, end) : 0;
            t.controller = 0;
        }
        // A label naming port or controller 0 (or below) names no port and
        // counts for nothing.
        if (t.port < 1 || (m_labelKind == 1 && t.controller < 1))
            continue;
        // Skipped labels keep their parsed numbers but never raise the highest counts, which start
        // at 1.
        m_highestPort = std::max(m_highestPort, t.port);
        if (m_labelKind == 1)
            m_highestController = std::max(m_highestController, t.controller);
    }
    // Bounds the count before it is multiplied out.
    if (m_highestPort > kMaxLayoutPorts || m_highestController > kMaxLayoutPorts)
        return false;
    // The caller made sure the first entry is at least 1.
    return true;
}

void DxfReader::SnapLabels(bool threeD)
{
    for (DxfText& t : m_texts) {
        int end = 0;
        // An exact match is tried first, then the snap tolerance. In two dimensions z is ignored
        // because useZ is false.
        int id = FindLine(t.x, t.y, t.z, kExactSnap, 0, threeD, end);
        if (id < 0)
            id = FindLine(t.x, t.y, t.z, m_snapTolerance, 0, threeD, end);
        if (id < 0)
            continue;
        DxfLine& l = m_lines[static_cast<size_t>(id)];
        // The label moves to the other end of the matched line. A label on a line's start takes
        // its end point, and a label on its end takes the start.
        if (end == 0) {
            t.x = l.x2;
            t.y = l.y2;
            t.z = l.z2;
        } else {
            t.x = l.x1;
            t.y = l.y1;
            t.z = l.z1;
        }
        t.snapped = 1;
        // A used line is skipped by later searches, so two labels never share a leader. Labels
        // claim leaders in the order of m_texts. An unsnapped label keeps its place and stays out
        // of the box.
        l.used = 1;
        m_minX = std::min(m_minX, t.x);
        m_maxX = std::max(m_maxX, t.x);
        m_minY = std::min(m_minY, t.y);
        m_maxY = std::max(m_maxY, t.y);
        if (threeD) {
            m_minZ = std::min(m_minZ, t.z);
            m_maxZ = std::max(m_maxZ, t.z);
        }
    }
}

void DxfReader::BuildIndexes()
{
    // Twice the largest tolerance. For example, radius 5 gives snap 2.5 and sample 3, so the
    // bucket is 6.
    const double bucket = 2.0 * std::max({ kExactSnap, m_snapTolerance, m_sampleTolerance });
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<int> ids;
    std::vector<int> ends;
    xs.reserve(m_lines.size() * 2);
    ys.reserve(m_lines.size() * 2);
    ids.reserve(m_lines.size() * 2);
    ends.reserve(m_lines.size() * 2);
    // Each line adds two planar entries with its index as id: end 0 for the start and 1 for the
    // end. FindLine uses the end to know which point to test, including z.
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const DxfLine& l = m_lines[i];
        xs.push_back(l.x1);
        ys.push_back(l.y1);
        ids.push_back(static_cast<int>(i));
        ends.push_back(0);
        xs.push_back(l.x2);
        ys.push_back(l.y2);
        ids.push_back(static_cast<int>(i));
        ends.push_back(1);
    }
    m_lineIndex = std::make_unique<CDxfPointIndex>();
    m_lineIndex->Build(xs, ys, ids, ends, bucket);

    xs.clear();
    ys.clear();
    ids.clear();
    ends.clear();
    for (size_t i = 0; i < m_circles.size(); ++i) {
        xs.push_back(m_circles[i].x);
        ys.push_back(m_circles[i].y);
        ids.push_back(static_cast<int>(i));
        ends.push_back(0);
    }
    m_circleIndex = std::make_unique<CDxfPointIndex>();
    m_circleIndex->Build(xs, ys, ids, ends, bucket);
    m_freeCircles = static_cast<int>(m_circles.size());
}

int DxfReader::FindLine(double x, double y, double z, double tolerance, int minId, bool useZ, int& end) const
{
    // Per-axis box test with strict '<', so a point exactly one tolerance away misses. A tolerance
    // of zero or below finds nothing.
    auto within = [&](double px, double py, double pz) {
        return std::fabs(px - x) < tolerance && std::fabs(py - y) < tolerance
            && (!useZ || std::fabs(pz - z) < tolerance);
    };
    int best = INT_MAX;
    if (tolerance > 0 && m_lineIndex) {
        m_lineIndex->ForEachNear(x, y, minId, [&](const CDxfPointIndex::Entry& e) {
            if (e.id >= best)
                return false;
            const DxfLine& l = m_lines[static_cast<size_t>(e.id)];
            // Lines already taken as leaders are passed over, so SnapLabels' matches are never
            // found again.
            if (l.used)
                return true;
            const bool hit = e.end == 0 ? within(l.x1, l.y1, l.z1) : within(l.x2, l.y2, l.z2);
            if (!hit)
                return true;
            best = e.id;
            return false;
        });
    }
    if (best == INT_MAX)
        return -1;
    const DxfLine& l = m_lines[static_cast<size_t>(best)];
    // The end is re-derived from the line. When both ends lie within the tolerance, the start wins
    // even if the hit came from the end entry.
    end = within(l.x1, l.y1, l.z1) ? 0 : 1;
    return best;
}
