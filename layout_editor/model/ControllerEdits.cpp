// Structural edits of a layout by controller and port (see ControllerEdits.h).
#include "ControllerEdits.h"

#include <algorithm>
#include <cstdlib>

#include "LampToolEdits.h"
#include "LampTypeList.h"
#include "LayoutSelection.h"
#include "PortOrderEdits.h"

namespace {

// The lamp format given to every port that the inserts here make.
const CString kNewPortFormat(L"RGB");

// Called after each edit that changes the controller list, so the count equals the list's size.
void KeepCountInStep(CLayoutProjectSettings& settings)
{
    settings.m_controllerCount = static_cast<int>(settings.m_controllers.GetSize());
}

void ColourPorts(CLayoutData& model, int first, int count)
{
    // Stops at the port count, so a range running past the end colours only the ports that exist.
    for (int p = first; p < first + count && p < model.GetPortCount(); ++p)
        model.GetPort(p).m_colour = RandomPortColour();
}

// Ports [first, first + count) of controller c, or of the whole layout for
// c < 0; false when c names no controller whose ports exist.
bool PortRange(const CLayoutData& model, const CLayoutProjectSettings& settings, int c, int& first, int& count)
{
    if (c < 0) {
        first = 0;
        count = model.GetPortCount();
        return true;
    }
    first = FirstPortOfController(settings, c);
    count = PortsOfController(settings, c);
    // With controllers of 8, 8 and 4 ports and c = 2, first is 16 and count is 4; the result is
    // true only when the model has at least 20 ports.
    return first >= 0 && first + count <= model.GetPortCount();
}

} // namespace

COLORREF RandomPortColour()
{
    // Each channel lies in 35 to 254, so no colour is near black.
    const int r = std::rand() % 220 + 35;
    const int g = std::rand() % 220 + 35;
    const int b = std::rand() % 220 + 35;
    return RGB(r, g, b);
}

int ControllerCount(const CLayoutProjectSettings& settings)
{
    return static_cast<int>(settings.m_controllers.GetSize());
}

int FirstPortOfController(const CLayoutProjectSettings& settings, int c)
{
    if (c < 0 || c >= ControllerCount(settings))
        return -1;
    // Sums the port counts of the controllers before c; for c out of range the result is -1.
    int first = 0;
    for (int i = 0; i < c; ++i)
        first += settings.m_controllers.GetAt(i);
    return first;
}

int PortsOfController(const CLayoutProjectSettings& settings, int c)
{
    if (c < 0 || c >= ControllerCount(settings))
        return 0;
    return settings.m_controllers.GetAt(c);
}

bool ControllersMatchModel(const CLayoutProjectSettings& settings, const CLayoutData& model)
{
    // A long long sum keeps many large counts from overflowing an int.
    long long sum = 0;
    for (int i = 0; i < ControllerCount(settings); ++i)
        sum += settings.m_controllers.GetAt(i);
    return sum == model.GetPortCount();
}

bool NewControllersFitSuite(const CLayoutProjectSettings& settings)
{
    return IsSuitePortsPerController(settings.m_portsPerController);
}

bool ControllersFitSuite(const CLayoutProjectSettings& settings)
{
    // Every existing controller must fit, and so must the setting for new ones.
    for (int c = 0; c < ControllerCount(settings); ++c)
        if (!IsSuitePortsPerController(settings.m_controllers.GetAt(c)))
            return false;
    return NewControllersFitSuite(settings);
}

namespace {

int InsertControllersKeeping(CLayoutData& model, CLayoutProjectSettings& settings, int c, int count, bool keepHistory)
{
    // A list that disagrees with the model would give a wrong first port, so the insert is
    // refused.
    if (count < 1 || c < 0 || c > ControllerCount(settings) || !ControllersMatchModel(settings, model)
        || !NewControllersFitSuite(settings))
        return -1;
    // c equal to the controller count means appending after the last port.
    const int first = c == ControllerCount(settings) ? model.GetPortCount() : FirstPortOfController(settings, c);
    const int perController = settings.m_portsPerController;
    if (!model.InsertPorts(c, count, perController, settings.m_lampsPerPort, kPortModeControllers,
            settings.m_controllers, kNewPortFormat, 0, keepHistory))
        return -1;
    KeepCountInStep(settings);
    // Colours every port of the new controllers; two new controllers of 8 ports colour 16 ports
    // from first.
    if (settings.m_randomColours)
        ColourPorts(model, first, count * perController);
    // Returns the first port of the inserted controllers, or -1 on refusal.
    return first;
}

} // namespace

int InsertControllers(CLayoutData& model, CLayoutProjectSettings& settings, int c, int count)
{
    return InsertControllersKeeping(model, settings, c, count, false);
}

int AppendControllers(CLayoutData& model, CLayoutProjectSettings& settings, int count, bool keepHistory)
{
    return InsertControllersKeeping(model, settings, ControllerCount(settings), count, keepHistory);
}

ControllersBefore NoteControllers(const CLayoutData& model, const CLayoutProjectSettings& settings)
{
    // A snapshot for TakeBackAppendedControllers: port count, list size, stored count and the
    // outside-history flag.
    return { model.GetPortCount(), settings.m_controllers.GetSize(), settings.m_controllerCount,
        model.HasChangeOutsideHistory() };
}

void TakeBackAppendedControllers(CLayoutData& model, CLayoutProjectSettings& settings, const ControllersBefore& before)
{
    // Removing ports and shortening the list take no memory; no step of
    // the history names the ports that go.
    model.DropPortsFrom(before.ports);
    // Only entries past the noted size are removed, so a list that did not grow is left as it is.
    const INT_PTR extra = settings.m_controllers.GetSize() - before.controllers;
    if (extra > 0)
        settings.m_controllers.RemoveAt(before.controllers, extra);
    settings.m_controllerCount = before.controllerCount;
    model.RestoreOutsideChange(before.outsideHistory);
}

bool DeleteController(CLayoutData& model, CLayoutProjectSettings& settings, int c)
{
    // The last controller stays: a layout without ports cannot be saved.
    if (c < 0 || c >= ControllerCount(settings) || ControllerCount(settings) < 2
        || !ControllersMatchModel(settings, model))
        return false;
    // In controller mode the model is given the controller index and the list, and removes that
    // controller's ports.
    if (!model.RemovePorts(c, 1, kPortModeControllers, settings.m_controllers))
        return false;
    KeepCountInStep(settings);
    return true;
}

bool SetControllerCount(CLayoutData& model, CLayoutProjectSettings& settings, int n)
{
    const int old = ControllerCount(settings);
    // A layout of no controller has no port, and no file holds it.
    if (n < 1 || !ControllersMatchModel(settings, model))
        return false;
    bool done = true;
    // Growing appends n - old controllers; shrinking removes the controllers from index n on; n
    // equal to old changes nothing.
    if (n > old)
        done = AppendControllers(model, settings, n - old) >= 0;
    else if (n < old)
        done = model.RemovePorts(n, old - n, kPortModeControllers, settings.m_controllers);
    KeepCountInStep(settings);
    return done;
}

int MostControllersToInsert(const CLayoutData& model, const CLayoutProjectSettings& settings)
{
    // At least 1, so a zero or negative setting never divides by zero; with room for 30 ports and
    // 8 per controller the answer is 3.
    const int perController = std::max(settings.m_portsPerController, 1);
    return std::max(kMaxLayoutPorts - model.GetPortCount(), 0) / perController;
}

bool InsertPortAt(CLayoutData& model, CLayoutProjectSettings& settings, int p)
{
    if (!model.IsValidPort(p))
        return false;
    const int last = model.GetPortCount() - 1;
    const ControllersBefore before = NoteControllers(model, settings);
    // Only a last port holding lamps needs a new controller; an empty last port can be shifted
    // out.
    if (model.GetPort(last).GetCount() > 0) {
        // The last port's lamps would be pushed out of the layout: give them
        // a controller to move into first (taken back should the insert
        // find no memory; the insert ends the history).
        if (AppendControllers(model, settings, 1, true) < 0)
            return false;
    }
    bool inserted = false;
    try {
        inserted = model.InsertPorts(p, 1, settings.m_portsPerController, model.GetPort(p).GetCapacity(),
            kPortModeShiftOne, settings.m_controllers, kNewPortFormat, 0);
    } catch (...) {
        TakeBackAppendedControllers(model, settings, before);
        throw;
    }
    if (!inserted) {
        TakeBackAppendedControllers(model, settings, before);
        return false;
    }
    // Only the newly inserted port gets a random colour.
    if (settings.m_randomColours)
        model.GetPort(p).m_colour = RandomPortColour();
    KeepCountInStep(settings);
    return true;
}

namespace {

// Whether two ports are alike in what moves with a port's contents and the
// file holds: lamps, capacity, colour and tables.
bool SameMovingContents(const LayoutPort& a, const LayoutPort& b)
{
    // A port with lamps never counts as alike, since shifting it moves lamps.
    return a.GetCount() == 0 && b.GetCount() == 0 && a.GetCapacity() == b.GetCapacity() && a.m_colour == b.m_colour
        && a.m_brightness == b.m_brightness && a.m_gamma == b.m_gamma;
}

} // namespace

bool PortShiftChangesNothing(const CLayoutData& model, const CLayoutProjectSettings& settings, int p, bool insert)
{
    // An insert with random colours always gives the new port a new colour, so it always changes
    // something.
    if (!model.IsValidPort(p) || (insert && settings.m_randomColours))
        return false;
    const LayoutPort& first = model.GetPort(p);
    for (int q = p; q < model.GetPortCount(); ++q)
        if (!SameMovingContents(first, model.GetPort(q)))
            return false;
    return true;
}

bool DeletePortAt(CLayoutData& model, CLayoutProjectSettings& settings, int p)
{
    if (!model.IsValidPort(p))
        return false;
    if (!model.RemovePorts(p, 1, kPortModeShiftOne, settings.m_controllers))
        return false;
    KeepCountInStep(settings);
    return true;
}

bool ThinOutItem(
    CLayoutData& model, const CLayoutProjectSettings& settings, DWORD itemData, int n, bool* refusedNoMemory)
{
    if (n < 1)
        return false;
    int first = 0;
    int count = 0;
    if (IsPortItem(itemData)) {
        first = ItemIndex(itemData);
        count = 1;
        if (!model.IsValidPort(first))
            return false;
    } else if (IsControllerItem(itemData)) {
        if (!PortRange(model, settings, ItemIndex(itemData), first, count))
            return false;
    } else {
        // An item that is neither a port nor a controller thins the whole layout from port 0.
        count = model.GetPortCount();
    }
    // The lamps that go (all but the first and every (n+1)-th after it) are
    // deleted as one undo step, like any other delete.
    model.ClearSelection();
    for (int p = first; p < first + count; ++p) {
        const int lamps = model.GetPort(p).GetCount();
        std::vector<bool> bits(static_cast<size_t>(lamps), false);
        bool any = false;
        for (int i = 0; i < lamps; ++i) {
            // With n = 2, lamps 0, 3, 6 and so on stay and the rest go, as i % 3 is zero only for
            // those.
            bits[static_cast<size_t>(i)] = i % (n + 1) != 0;
            any = any || bits[static_cast<size_t>(i)];
        }
        // A port with nothing to delete stays out of the selection.
        if (!any)
            continue;
        model.m_selectedPorts.push_back(static_cast<WORD>(p));
        model.m_selectionBits.push_back(std::move(bits));
    }
    UpdateWholePortFlags(model);
    const int removed = model.DeleteSelection();
    model.ClearSelection();
    // On refusal the selection has already been cleared, and the caller learns the cause through
    // refusedNoMemory when given.
    if (removed == kDeleteRefusedNoMemory) {
        if (refusedNoMemory != nullptr)
            *refusedNoMemory = true;
        return false;
    }
    return true;
}

namespace {

// Deletes every lamp of the ports as one undo step (see
// DeleteControllersWiring).
bool DeletePortsWiring(CLayoutData& model, const std::vector<int>& ports, bool* refusedNoMemory)
{
    model.ClearSelection();
    for (int p : ports)
        SelectPort(model, p);
    if (model.DeleteSelection() == kDeleteRefusedNoMemory) {
        model.ClearSelection();
        if (refusedNoMemory != nullptr)
            *refusedNoMemory = true;
        return false;
    }
    model.ClearSelection();
    return true;
}

} // namespace

bool ClearAllPorts(CLayoutData& model, bool* refusedNoMemory)
{
    std::vector<int> ports;
    for (int p = 0; p < model.GetPortCount(); ++p)
        ports.push_back(p);
    return DeletePortsWiring(model, ports, refusedNoMemory);
}

bool ClearControllerRange(
    CLayoutData& model, const CLayoutProjectSettings& settings, int first, int last, bool* refusedNoMemory)
{
    // first and last are 1-based and inclusive; they become the 0-based controllers first - 1 to
    // last - 1.
    if (first < 1 || first > last || last > ControllerCount(settings) || !ControllersMatchModel(settings, model))
        return false;
    std::vector<int> controllers;
    for (int c = first - 1; c < last; ++c)
        controllers.push_back(c);
    return DeleteControllersWiring(model, settings, controllers, refusedNoMemory);
}

bool DeleteControllersWiring(CLayoutData& model, const CLayoutProjectSettings& settings,
    const std::vector<int>& controllers, bool* refusedNoMemory)
{
    std::vector<int> ports;
    for (int c : controllers) {
        int first = 0;
        int count = 0;
        // Any bad controller refuses the whole delete before anything is selected.
        if (c < 0 || !PortRange(model, settings, c, first, count))
            return false;
        for (int p = first; p < first + count; ++p)
            ports.push_back(p);
    }
    return DeletePortsWiring(model, ports, refusedNoMemory);
}

bool DeleteControllerWiring(CLayoutData& model, const CLayoutProjectSettings& settings, int c, bool* refusedNoMemory)
{
    return DeleteControllersWiring(model, settings, { c }, refusedNoMemory);
}

SwapResult SwapControllers(CLayoutData& model, const CLayoutProjectSettings& settings, int a, int b)
{
    if (a == b)
        return SwapResult::Same;
    const int n = ControllerCount(settings);
    // a and b are 1-based controller numbers.
    if (a < 1 || b < 1 || a > n || b > n || !ControllersMatchModel(settings, model))
        return SwapResult::BadController;
    const int firstA = FirstPortOfController(settings, a - 1);
    const int firstB = FirstPortOfController(settings, b - 1);
    // Only as many pairs as the shorter controller has ports are swapped; the longer one's extra
    // ports stay in place.
    const int pairs = std::min(PortsOfController(settings, a - 1), PortsOfController(settings, b - 1));
    std::vector<std::pair<int, int>> swaps;
    for (int k = 0; k < pairs; ++k)
        swaps.emplace_back(firstA + k, firstB + k);
    SwapPortPairs(model, swaps);
    return SwapResult::Done;
}

SwapResult SwapControllerPorts(
    CLayoutData& model, const CLayoutProjectSettings& settings, int ca, int pa, int cb, int pb)
{
    const int n = ControllerCount(settings);
    if (ca < 1 || cb < 1 || ca > n || cb > n || !ControllersMatchModel(settings, model))
        return SwapResult::BadController;
    constexpr int kMostPortNumber = 8;
    // A port number is 1-based, at most 8, and no more than its controller's port count.
    auto badPort = [&](int c, int p) { return p < 1 || p > kMostPortNumber || p > PortsOfController(settings, c - 1); };
    if (badPort(ca, pa) || badPort(cb, pb))
        return SwapResult::BadPort;
    // The 1-based controller and port become one 0-based port index of the layout.
    const int i = FirstPortOfController(settings, ca - 1) + pa - 1;
    const int j = FirstPortOfController(settings, cb - 1) + pb - 1;
    SwapPortPairs(model, { { i, j } });
    return SwapResult::Done;
}

bool SetControllerColour(CLayoutData& model, const CLayoutProjectSettings& settings, int c, COLORREF colour)
{
    int first = 0;
    int count = 0;
    if (!PortRange(model, settings, c, first, count))
        return false;
    bool changed = false;
    for (int p = first; p < first + count; ++p) {
        COLORREF& current = model.GetPort(p).m_colour;
        // The model is marked modified only when some port's colour actually differed.
        changed = changed || current != colour;
        current = colour;
    }
    // A port's own colour again changes nothing the file holds.
    if (changed)
        model.SetModified(true);
    return true;
}

bool SetPortLampType(CLayoutData& model, int p, int index)
{
    if (!model.IsValidPort(p) || index < 0 || index >= LampTypeList.GetSize())
        return false;
    LayoutPort& port = model.GetPort(p);
    const CString& format = LampTypeList.GetAt(index);
    // Setting the type a port already has leaves the model unmodified.
    if (port.m_lampFormatIndex == index && port.m_lampFormat == format)
        return true;
    port.m_lampFormat = format;
    port.m_lampFormatIndex = index;
    model.SetModified(true);
    return true;
}

bool SetControllerLampType(CLayoutData& model, const CLayoutProjectSettings& settings, int c, int index)
{
    int first = 0;
    int count = 0;
    if (index < 0 || index >= LampTypeList.GetSize() || !PortRange(model, settings, c, first, count))
        return false;
    for (int p = first; p < first + count; ++p)
        SetPortLampType(model, p, index);
    return true;
}

bool ReverseControllerPorts(CLayoutData& model, const CLayoutProjectSettings& settings, int c)
{
    int first = 0;
    int count = 0;
    // c < 0 would mean the whole layout to PortRange, so it is refused here.
    if (c < 0 || !PortRange(model, settings, c, first, count))
        return false;
    std::vector<int> ports;
    for (int p = first; p < first + count; ++p)
        ports.push_back(p);
    ReverseLampRuns(model, WholePortRuns(model, ports));
    return true;
}

void ReverseUsedPorts(CLayoutData& model)
{
    std::vector<int> ports;
    // Only the used ports are reversed, in the order the model lists them.
    for (int i = 0; i < model.GetUsedCount(); ++i)
        ports.push_back(model.GetUsedPort(i));
    ReverseLampRuns(model, WholePortRuns(model, ports));
}

int MaskPortLamps(CLayoutData& model, int p, int first, int last, bool mask)
{
    if (!model.IsValidPort(p))
        return 0;
    PortLamps lamps { p, {} };
    // first and last are 1-based and inclusive, clamped to 1 up to the port's lamp count; first
    // greater than last gives no lamps.
    for (int i = std::max(first, 1); i <= std::min(last, model.GetPort(p).GetCount()); ++i)
        lamps.indexes.push_back(i - 1);
    // One undo step, as hiding from the view's menu is.
    return SetLampFlags(model, { lamps }, LampFlag::Masked, { static_cast<BYTE>(mask ? 1 : 0) });
}
