// CKeptScaler: the scaler is compared by the conversion asked for, not by
// what FFmpeg stored in it.
#include "KeptScaler.h"

extern "C" {
#include <libswscale/swscale.h>
}

SwsContext* CKeptScaler::For(int format, int width, int height, int outWidth, int outHeight, int outFormat)
{
    if (m_context != nullptr && format == m_format && width == m_width && height == m_height && outWidth == m_outWidth
        && outHeight == m_outHeight && outFormat == m_outFormat)
        return m_context;
    // The old context is freed before a new one is made, so at most one is held at a time.
    Free();
    m_context = sws_getContext(width, height, static_cast<AVPixelFormat>(format), outWidth, outHeight,
        static_cast<AVPixelFormat>(outFormat), SWS_BILINEAR, nullptr, nullptr, nullptr);
    // On failure the stored sizes and formats stay as they were, but the null context makes the
    // check above fail, so the next call tries to build again.
    if (m_context == nullptr)
        return nullptr;
    m_format = format;
    m_width = width;
    m_height = height;
    m_outWidth = outWidth;
    m_outHeight = outHeight;
    m_outFormat = outFormat;
    return m_context;
}

void CKeptScaler::Free()
{
    // sws_freeContext does nothing on null, so Free may run before any For or twice.
    sws_freeContext(m_context);
    m_context = nullptr;
}
