// Zazez Urad items and programs.
#include "program_color_effect_plus.h"

#include "frame_limits.h"

// Lets both classes be made by class name at run time, as Program kinds.
IMPLEMENT_DYNCREATE(ProgramColorEffectPlus, Program)
IMPLEMENT_DYNCREATE(ProgramColorEffectPlusArray, Program)

ProgramColorEffectPlus::~ProgramColorEffectPlus()
{
    RemoveAllStrips();
    FreeStyleRecord();
}

void ProgramColorEffectPlus::RemoveAllStrips()
{
    FreeColorStrips(m_strips);
}

// Deletes the record only when the item owns it; a borrowed one is just dropped. The reset fields
// make a second call do nothing.
void ProgramColorEffectPlus::FreeStyleRecord()
{
    if (m_ownsStyleRecord)
        delete static_cast<RandomAnimation*>(m_pStyleRecord);
    m_pStyleRecord = nullptr;
    m_ownsStyleRecord = false;
}

// Random blocks get an owned copy of the settings. Fixture scan borrows record, unless record was
// the item's own, which the free has just deleted; then it is left null. Any other style keeps no
// record.
void ProgramColorEffectPlus::SetRandomAnimation(ProgramColorEffectPlus* item, void* record)
{
    if (item == nullptr || record == nullptr)
        return;
    if (item->m_style == STYLE_RANDOM_BLOCKS) {
        // Take the settings before freeing: record may be the item's own.
        auto* own = new RandomAnimation;
        own->CopySettings(*static_cast<const RandomAnimation*>(record));
        item->FreeStyleRecord();
        item->m_pStyleRecord = own;
        item->m_ownsStyleRecord = true;
        return;
    }
    // Taken before the free, which clears m_pStyleRecord.
    const bool recordIsOwnedByItem = item->m_ownsStyleRecord && record == item->m_pStyleRecord;
    item->FreeStyleRecord();
    if (item->m_style == STYLE_FIXTURE_SCAN && !recordIsOwnedByItem)
        item->m_pStyleRecord = record;
}

ProgramColorEffectPlus* ProgramColorEffectPlus::Clone(const ProgramColorEffectPlus* source)
{
    if (source == nullptr)
        return nullptr;
    auto* copy = new ProgramColorEffectPlus;
    CopyFrom(copy, source);
    // A new node, so the copy does not share the source's node.
    copy->m_pNode = NewFreshNode();
    return copy;
}

void ProgramColorEffectPlus::CopyFrom(ProgramColorEffectPlus* target, const ProgramColorEffectPlus* source)
{
    // Copying onto itself would empty its strips before they are read, so it is skipped.
    if (target == nullptr || source == nullptr || target == source)
        return;
    target->CopyBaseValues(*source);
    target->CopyFadeTimes(*source);
    target->m_style = source->m_style;
    target->m_stepLength = source->m_stepLength;
    target->m_mirror = source->m_mirror;
    target->m_colorCount = source->m_colorCount;
    target->m_repeatCount = source->m_repeatCount;
    target->m_bandWidth = source->m_bandWidth;
    target->RemoveAllStrips();
    // Each strip is cloned, so the target owns its own strips.
    for (INT_PTR i = 0; i < source->m_strips.GetSize(); ++i)
        target->m_strips.Add(ColorTemplateArrayEx::Clone(source->m_strips.GetAt(i)));
    // Last, after m_style is copied: SetRandomAnimation chooses by the target's style.
    SetRandomAnimation(target, source->m_pStyleRecord);
}

ProgramColorEffectPlusArray::~ProgramColorEffectPlusArray()
{
    RemoveAllItems();
}

void ProgramColorEffectPlusArray::RemoveAllItems()
{
    // The array owns its items and deletes each.
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
        delete m_items.GetAt(i);
    m_items.RemoveAll();
}

void ProgramColorEffectPlusArray::UpdateTotalFrames()
{
    // In 64 bits: an item's frames box takes any 32-bit count. The editor
    // refuses a sequence longer than the project has room for.
    long long total = 0;
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
        total += m_items.GetAt(i)->m_orgFrames;
    m_orgFrames = BoundFrameCount(total);
    m_endFrame = m_orgFrames;
}

ProgramColorEffectPlusArray* ProgramColorEffectPlusArray::Clone(const ProgramColorEffectPlusArray* source)
{
    if (source == nullptr)
        return nullptr;
    auto* copy = new ProgramColorEffectPlusArray;
    CopyFrom(copy, source);
    copy->m_pNode = NewFreshNode();
    return copy;
}

void ProgramColorEffectPlusArray::CopyFrom(
    ProgramColorEffectPlusArray* target, const ProgramColorEffectPlusArray* source)
{
    if (target == nullptr || source == nullptr || target == source)
        return;
    target->CopyBaseValues(*source);
    target->CopyFadeTimes(*source);
    target->RemoveAllItems();
    for (INT_PTR i = 0; i < source->m_items.GetSize(); ++i)
        target->m_items.Add(ProgramColorEffectPlus::Clone(source->m_items.GetAt(i)));
}
