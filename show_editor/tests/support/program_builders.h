// Programs the show editor's tests put into a project.
#pragma once

#include "program_color_effect.h"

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

} // namespace showtest
