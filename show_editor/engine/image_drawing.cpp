// Image files drawn into a device context's clip box with GDI+: centred,
// fitted, stretched or tiled. Files are loaded again on every call.
#include "drawing_helpers.h"

#include "gdiplus_handles.h"

#include <algorithm>

namespace {

CRect ImageClipBoxOf(CDC* pDC)
{
    // The rectangle starts at zero, so the box is empty if GetClipBox leaves it unwritten.
    CRect clip(0, 0, 0, 0);
    pDC->GetClipBox(&clip);
    return clip;
}

void FillImageBlack(CDC* pDC, const CRect& rect)
{
    ::FillRect(pDC->GetSafeHdc(), &rect, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

bool ImageSize(Gdiplus::GpImage* image, int& width, int& height)
{
    UINT w = 0, h = 0;
    // Fails when either dimension cannot be read or when either is 0.
    if (gdip::GdipGetImageWidth(image, &w) != Gdiplus::Ok || gdip::GdipGetImageHeight(image, &h) != Gdiplus::Ok)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return width > 0 && height > 0;
}

void DrawStretched(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, const CRect& target)
{
    gdip::GdipDrawImageRectI(graphics, image, target.left, target.top, target.Width(), target.Height());
}

} // namespace

CRect FitRectToImage(const CRect& rect, int imageWidth, int imageHeight)
{
    const int w = rect.Width();
    const int h = rect.Height();
    // A degenerate image or rectangle, or equal aspect ratios, return the rectangle unchanged;
    // otherwise the result is placed from (0, 0) rather than from the rectangle's own left and
    // top.
    if (imageWidth <= 0 || imageHeight <= 0 || w <= 0 || h <= 0)
        return rect;
    const double imageRatio = static_cast<double>(imageWidth) / imageHeight;
    const double rectRatio = static_cast<double>(w) / h;
    // A wider image keeps the full width and is centred vertically. Example: a 200×100 image in a
    // 100×100 rectangle gives g = 100 × 100/200 = 50 and y = 25, so the result is (0, 25, 100,
    // 75).
    if (imageRatio > rectRatio) {
        const int g = static_cast<int>(imageHeight * (static_cast<double>(w) / imageWidth));
        const int y = (h - g) / 2;
        return CRect(0, y, w, y + g);
    }
    if (imageRatio < rectRatio) {
        const int g = static_cast<int>(imageWidth * (static_cast<double>(h) / imageHeight));
        const int x = (w - g) / 2;
        return CRect(x, 0, x + g, h);
    }
    return rect;
}

CRect DrawImageInRect(CDC* pDC, int placement, const CString& path)
{
    if (pDC == nullptr)
        return CRect(0, 0, 0, 0);
    const CRect clip = ImageClipBoxOf(pDC);
    // An empty path paints the clip box black and returns an empty rectangle; a file that cannot
    // be loaded or measured returns the clip box with nothing drawn.
    if (path.IsEmpty()) {
        FillImageBlack(pDC, clip);
        return CRect(0, 0, 0, 0);
    }
    gdip::Image image = gdip::LoadImageFile(path);
    int iw = 0, ih = 0;
    if (!image || !ImageSize(image.get(), iw, ih))
        return clip;
    gdip::Graphics graphics = gdip::GraphicsFromDC(pDC->GetSafeHdc());
    if (!graphics)
        return clip;

    // Drawing targets start at (0, 0), whatever the clip box's origin.
    const int w = clip.Width();
    const int h = clip.Height();
    switch (placement) {
    case IMAGE_STRETCHED:
        DrawStretched(graphics.get(), image.get(), CRect(0, 0, w, h));
        return clip;
    case IMAGE_TILED: {
        Gdiplus::GpTexture* texture = nullptr;
        // The texture brush repeats the image from the origin across the whole clip area; if the
        // texture cannot be made, nothing is drawn.
        if (gdip::GdipCreateTexture(image.get(), Gdiplus::WrapModeTile, &texture) == Gdiplus::Ok) {
            gdip::Brush brush(texture);
            gdip::GdipFillRectangleI(graphics.get(), texture, 0, 0, w, h);
        }
        return clip;
    }
    case IMAGE_CENTERED: {
        const int x = (w - iw) / 2;
        const int y = (h - ih) / 2;
        gdip::GdipDrawImageRectI(graphics.get(), image.get(), x, y, iw, ih); // natural size, whatever its DPI
        // The returned rectangle is the part of the image that is visible. Example: a 300×100
        // image in a 200×200 box is drawn at (-50, 50), and (0, 50, 200, 150) is returned.
        const int left = std::max(x, 0);
        const int top = std::max(y, 0);
        return CRect(left, top, left + std::min(w, iw), top + std::min(h, ih));
    }
    case IMAGE_FITTED: {
        const CRect fitted = FitRectToImage(clip, iw, ih);
        DrawStretched(graphics.get(), image.get(), fitted);
        return fitted;
    }
    default:
        return clip;
    }
}

void DrawImageFileToDC(CDC* pDC, const CString& path)
{
    if (pDC == nullptr)
        return;
    const CRect clip = ImageClipBoxOf(pDC);
    if (path.IsEmpty()) {
        FillImageBlack(pDC, clip);
        return;
    }
    gdip::Image image = gdip::LoadImageFile(path);
    // A file that cannot be loaded leaves the DC untouched; a loaded file is always stretched over
    // the whole clip area.
    if (!image)
        return;
    gdip::Graphics graphics = gdip::GraphicsFromDC(pDC->GetSafeHdc());
    if (graphics)
        DrawStretched(graphics.get(), image.get(), CRect(0, 0, clip.Width(), clip.Height()));
}
