// The scans of the clips opened last in this process (see ClipScan.h), so
// that a clip opened again (a looping video program opens it at every pass)
// finds its index as far as it was scanned. A clip is the same while its
// path, size, time of last change and the bytes of its head and tail are.
#pragma once

#include "ClipScan.h"

#include <memory>
#include <string>

// The scan of the clip at `path` (UTF-16; `utf8` as FFmpeg opens it),
// played stream `streamIndex` of codec `codec`: the kept one, or a new one.
std::shared_ptr<CClipScan> ClipScanOf(const std::wstring& path, const std::string& utf8, int streamIndex, int codec);
