// Project set-up steps without windows (see ProjectSetup.h).
#include "ProjectSetup.h"

#include <algorithm>

#include "ControllerType.h"
#include "LayoutLimits.h"

// Each pair is the ports then the channels of one type; the types are appended after whatever the
// array already holds, in table order.
void FillDefaultControllerTypes(CStringArray& types, const CString& portsWord, const CString& channelsWord)
{
    static const int kTypes[][2]
        = { { 8, 512 }, { 8, 1024 }, { 8, 2048 }, { 1, 3072 }, { 2, 3072 }, { 4, 3072 }, { 8, 3072 }, { 16, 3072 } };
    for (const auto& t : kTypes)
        types.Add(FormatControllerType(t[0], portsWord, t[1], channelsWord));
}

int PointsPerPort(int channelsPerPort, const CString& lampFormat, bool allowMax)
{
    // With allowMax off, 512 channels and the format "RGB" give 512 / 3 = 170 lamps; a result of 0
    // or less, or above kMaxPortPoints, is clamped into range.
    int points = channelsPerPort;
    if (!allowMax) {
        int letters = 0;
        // Only letters count as channels, so digits and separators in the format add nothing.
        for (int i = 0; i < lampFormat.GetLength(); ++i)
            if (::IsCharAlphaW(lampFormat[i]))
                ++letters;
        points /= std::max(letters, 1);
    }
    return std::clamp(points, 1, kMaxPortPoints);
}

int LampFormatIndex(const CStringArray& list, const CString& format)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (list.GetAt(i) == format)
            return i;
    return 0;
}

bool TakeChosenLampFormat(CStringArray& list, const CString& chosen, BYTE& listStillDefault)
{
    bool known = false;
    for (int i = 0; i < list.GetSize() && !known; ++i)
        known = list.GetAt(i) == chosen;
    // A known format leaves the list as it is; with the flag set and the list {"RGB"}, choosing
    // "GRB" gives {"GRB"} and returns true.
    if (!known) {
        if (listStillDefault != 0 && list.GetSize() == 1)
            list.RemoveAll();
        list.Add(chosen);
    }
    listStillDefault = 0;
    return !known;
}

int ParsePortDataOffset(const CString& text, const CString& unitWord)
{
    CString rest = text;
    // The fixed unit character and the typed unit word are stripped before the blanks, so "12
    // bits" with the unit word "bits" reads as 12, and "1 2" as 12.
    rest.Replace(L"位", L"");
    CString unit = unitWord;
    unit.Trim();
    if (!unit.IsEmpty())
        rest.Replace(unit, L"");
    rest.Remove(L' ');
    long long value = 0;
    bool negative = false;
    int i = 0;
    if (i < rest.GetLength() && (rest[i] == L'-' || rest[i] == L'+'))
        negative = rest[i++] == L'-';
    // Digits stop at the first other character ("12a3" gives 12); the cap at each step keeps the
    // value within int, so a long run of digits gives 2147483647.
    for (; i < rest.GetLength() && rest[i] >= L'0' && rest[i] <= L'9'; ++i)
        value = std::min<long long>(value * 10 + (rest[i] - L'0'), 0x7FFFFFFF);
    // A port cannot lead with fewer than no bytes.
    return negative ? 0 : static_cast<int>(value);
}

int PlannedControllers(int existingPorts, int controllerEntries, const PortSetup& setup, bool fromCommand)
{
    const int ppc = setup.portsPerController;
    if (!IsSuitePortsPerController(ppc) || setup.controllersUsed < 1)
        return 0;
    long long controllers = setup.controllersUsed;
    // With 12 existing ports, one controller entry, one controller used and 8 ports per
    // controller, 8 < 12, so the count becomes (12 + 7) / 8 = 2, that is 16 ports, and 4 empty
    // ones are appended.
    if (fromCommand && ppc * controllers < existingPorts && controllers == controllerEntries) {
        // Only the ports per controller changed: every port stays and the
        // controllers are counted anew. A last controller that would be
        // partly filled gets its missing ports appended, so the controller
        // list keeps adding up to the port count.
        controllers = (static_cast<long long>(existingPorts) + ppc - 1) / ppc;
    }
    // controllers is 64-bit, so the product cannot overflow before it is compared.
    return ppc * controllers <= kMaxLayoutPorts ? static_cast<int>(controllers) : 0;
}

bool SetUpProjectPorts(CLayoutData& model, CLayoutProjectSettings& settings, PortSetup setup, bool fromCommand)
{
    const int ppc = setup.portsPerController;
    const int controllers = PlannedControllers(
        model.GetPortCount(), static_cast<int>(settings.m_controllers.GetSize()), setup, fromCommand);
    if (controllers == 0 || setup.pointsPerPort < 1)
        return false;
    if (!fromCommand) {
        // The settings change only after the ports were reset, so a failure leaves them as they
        // were.
        if (!model.ResetPorts(ppc * controllers, setup.pointsPerPort, setup.lampFormat, setup.formatIndex))
            return false;
        settings.SetControllers(controllers, ppc);
        return true;
    }
    const int existing = model.GetPortCount();
    const int wanted = ppc * controllers;
    // The port calls work on this copy; the settings' own list is rewritten by SetControllers only
    // after they succeed.
    CControllerList counts;
    counts.Copy(settings.m_controllers);
    if (wanted < existing) {
        if (!model.RemovePorts(wanted, existing - wanted, kPortModeRange, counts))
            return false;
    } else if (wanted > existing) {
        if (!model.InsertPorts(existing, wanted - existing, ppc, setup.pointsPerPort, kPortModeRange, counts,
                setup.lampFormat, setup.formatIndex))
            return false;
    }
    settings.SetControllers(controllers, ppc);
    model.SetPortCapacity(setup.pointsPerPort);
    return true;
}

void ReplacePortLampFormat(CLayoutData& model, const CStringArray& list, int replaced, int newIndex)
{
    if (newIndex < 0 || newIndex >= list.GetSize())
        return;
    for (int p = 0; p < model.GetPortCount(); ++p) {
        LayoutPort& port = model.GetPort(p);
        // Index and text are set together so the port's format text always matches its list entry.
        if (replaced < 0 || port.m_lampFormatIndex == replaced) {
            port.m_lampFormatIndex = newIndex;
            port.m_lampFormat = list.GetAt(newIndex);
        }
    }
}
