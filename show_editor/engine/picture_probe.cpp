// Whether files are pictures the program reads.
#include "picture_probe.h"

#include "gdiplus_handles.h"

bool IsReadablePicture(const CString& path)
{
    if (path.IsEmpty())
        return false;
    Gdiplus::GpImage* loaded = nullptr;
    Gdiplus::Status status = gdip::GdipLoadImageFromFile(path, &loaded);
    if (status == Gdiplus::GdiplusNotInitialized) {
        // A caller without the program's start-up (a tool, a test of the
        // document alone) still gets a true answer; GDI+ stays started.
        static const bool started = [] {
            ULONG_PTR token = 0;
            Gdiplus::GdiplusStartupInput input;
            return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
        }();
        if (started)
            status = gdip::GdipLoadImageFromFile(path, &loaded);
    }
    if (status != Gdiplus::Ok || loaded == nullptr)
        return false;
    const gdip::Image image(loaded);
    UINT width = 0, height = 0;
    return gdip::GdipGetImageWidth(loaded, &width) == Gdiplus::Ok
        && gdip::GdipGetImageHeight(loaded, &height) == Gdiplus::Ok && width > 0 && height > 0;
}

void LeaveOutUnreadablePictures(CStringArray& paths, CStringArray& refused)
{
    CStringArray kept;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        if (IsReadablePicture(paths[i]))
            kept.Add(paths[i]);
        else
            refused.Add(paths[i]);
    }
    paths.RemoveAll();
    paths.Append(kept);
}
