// The project settings.
#include "proj_set.h"

#include <cstring>

// Pairs with DECLARE_DYNCREATE so that MFC can create a ProjSet from its runtime class.
IMPLEMENT_DYNCREATE(ProjSet, CObject)

ProjSet::ProjSet()
{
    // m_layoutMask already holds 1 from its member initializer when this runs, since
    // ResetToNewProject leaves it alone.
    ResetToNewProject();
}

void ProjSet::ResetToNewProject()
{
    // A new project is a 200 by 50 canvas at 25 frames per second with no frames yet.
    m_width = 200;
    m_height = 50;
    m_frameRate = 25;
    m_totalFrames = 0;
    m_playFrames = 0;
    m_layoutType = 1;
    m_backgroundImage.Empty();
    m_layoutFile.Empty();
    m_layoutBytes.clear();
    m_pixelMapText.clear();
    m_layoutHeld = false;
    m_withResource = 0;
    m_colorMode = 0;
    m_whiteValue = 0;
    // All kHardwareRecordSize bytes of the record are zeroed.
    std::memset(m_hardwareRecord, 0, sizeof(m_hardwareRecord));
}

void ProjSet::CopyFrom(const ProjSet& source)
{
    // Copying from itself returns at once.
    if (&source == this)
        return;
    m_width = source.m_width;
    m_height = source.m_height;
    m_frameRate = source.m_frameRate;
    m_totalFrames = source.m_totalFrames;
    m_playFrames = source.m_playFrames;
    m_layoutType = source.m_layoutType;
    m_backgroundImage = source.m_backgroundImage;
    m_layoutFile = source.m_layoutFile;
    m_layoutBytes = source.m_layoutBytes;
    m_pixelMapText = source.m_pixelMapText;
    m_layoutHeld = source.m_layoutHeld;
    m_withResource = source.m_withResource;
    m_layoutMask = source.m_layoutMask;
    m_colorMode = source.m_colorMode;
    m_whiteValue = source.m_whiteValue;
    // The whole record is copied as raw bytes, field layout unseen.
    std::memcpy(m_hardwareRecord, source.m_hardwareRecord, sizeof(m_hardwareRecord));
}
