// Programs the show editor's tests put into a project.
#pragma once

#include "program_color_effect.h"
#include "program_color_effect_plus.h"

#include <initializer_list>

namespace showtest {

// A colour effect of `length` frames that plays whole.
inline ProgramColorEffect* NewEffect(int length, int style = 0)
{
    auto* effect = new ProgramColorEffect;
    effect->m_style = style;
    effect->m_orgFrames = length;
    effect->m_startFrame = 1;
    effect->m_endFrame = length;
    return effect;
}

// A colour effect of `length` frames that paints its view in one colour.
inline ProgramColorEffect* NewSolidEffect(COLORREF colour, int length)
{
    ProgramColorEffect* effect = NewEffect(length);
    auto* colours = new ColorTemplate;
    colours->m_changeMode = ColorTemplate::CHANGE_SOLID;
    colours->m_colors.Add(colour);
    effect->m_templates.Add(colours);
    return effect;
}

// Gives a colour-effect sequence one item of each length, each with an
// empty strip, and counts its frames.
inline void AddEffectPlusItems(ProgramColorEffectPlusArray& plus, std::initializer_list<int> lengths)
{
    for (int frames : lengths) {
        auto* item = new ProgramColorEffectPlus;
        item->m_orgFrames = frames;
        item->m_strips.Add(new ColorTemplateArrayEx);
        plus.m_items.Add(item);
    }
    plus.UpdateTotalFrames();
}

} // namespace showtest
