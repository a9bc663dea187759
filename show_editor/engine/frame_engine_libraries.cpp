// The engine's default links to the libraries it writes and decodes through:
// the AVI library Grenvik, the controller library's recorder, the video
// library Reelcore and the animation libraries Flossar (SWF) and Kobrin (TOL).
#include "frame_engine_links.h"

#include "Corvane.h"
#include "Flossar.h"
#include "Grenvik.h"
#include "Kobrin.h"
#include "Reelcore.h"

// Each method in this file passes its arguments unchanged to the matching library call and returns
// the library's result as is. No handle is passed here, so the file being written lives inside the
// AVI library.
int CEngineAviWriter::Init(LPCWSTR path, int width, int height, int bits, int framesPerSecond)
{
    return KVCreateAVIInit(path, width, height, bits, framesPerSecond);
}

int CEngineAviWriter::WriteFrameDC(HDC dc)
{
    return KVCreateAVIWriteFrameDC(dc);
}

int CEngineAviWriter::End()
{
    return KVCreateAVIEnd();
}

int CEngineRecorder::SetSecurityFlag(int flag)
{
    return LEDSetSecurityFlag(flag);
}

int CEngineRecorder::SetFourColor(int screen, int mode, int whiteValue)
{
    return LEDSetFourColor(screen, mode, whiteValue);
}

int CEngineRecorder::RecordingInit(int screen, LPCWSTR path, unsigned framesPerSecond)
{
    return LEDRecordingInit(screen, path, framesPerSecond);
}

int CEngineRecorder::RecordingFrameDC(HDC source, int width, int height, int flag, double* sizeMiB)
{
    return LEDRecordingFrameDC(source, width, height, flag, sizeMiB);
}

// The library gets the string's bytes and length rather than a terminated string, so zero bytes
// inside the layout pass through. The length is narrowed to int.
int CEngineRecorder::RecordingSetLayout(const std::string& layout)
{
    return LEDRecordingSetLayout(
        reinterpret_cast<const unsigned char*>(layout.data()), static_cast<int>(layout.size()));
}

int CEngineRecorder::RecordingStop(const RecordingSettings& settings)
{
    return LEDRecordingStop(settings);
}

// Returns the library's handle. The engine treats a negative handle as meaning no decoder is open.
int CEngineDecoders::VideoOpen(
    LPCWSTR path, HDC dc, int x, int y, int width, int height, int cropLeft, int cropTop, int cropRight, int cropBottom)
{
    return FFmpegFileOpen(path, dc, x, y, width, height, cropLeft, cropTop, cropRight, cropBottom);
}

void CEngineDecoders::VideoClose(int handle)
{
    FFmpegFileClose(handle);
}

void CEngineDecoders::VideoForward(int handle)
{
    FFmpegFileForward(handle);
}

void CEngineDecoders::VideoForwardWait(int handle, int timeoutMs)
{
    FFmpegFileForwardWait(handle, timeoutMs);
}

void CEngineDecoders::VideoSeekTo(int handle, int frame, BOOL draw)
{
    FFmpegFileSeekTo(handle, frame, draw);
}

int CEngineDecoders::VideoGetFrame(int handle)
{
    return FFmpegFileGetFrame(handle);
}

// Only a library result of exactly 1 becomes true. Every other value, errors included, reads as
// false.
bool CEngineDecoders::VideoShowFrame(int handle, int frame, HWND notify, UINT message)
{
    return FFmpegFileShowFrame(handle, frame, notify, message) == 1;
}

int CEngineDecoders::SwfOpen(LPCWSTR path, HDC dc, int x, int y, int width, int height)
{
    return SWFFileOpen(path, dc, x, y, width, height);
}

void CEngineDecoders::SwfSeekTo(int handle, int frame)
{
    SWFFileSeekTo(handle, frame);
}

void CEngineDecoders::SwfForward(int handle)
{
    SWFFileForward(handle);
}

void CEngineDecoders::SwfClose(int handle)
{
    SWFFileClose(handle);
}

// The engine wraps this call and SwfClose in a catch-all, so a throw here does not break out of
// its close loop.
void CEngineDecoders::SwfClearEnv()
{
    SWFClearEnv();
}

int CEngineDecoders::TolOpen(LPCWSTR path, HDC dc, int x, int y, int width, int height)
{
    return TOLFileOpen(path, dc, x, y, width, height);
}

void CEngineDecoders::TolSeekTo(int handle, int frame)
{
    TOLFileSeekTo(handle, frame);
}

void CEngineDecoders::TolForward(int handle)
{
    TOLFileForward(handle);
}

void CEngineDecoders::TolClose(int handle)
{
    TOLFileClose(handle);
}

// These are function-local statics: each object is built on the first call, shared by every later
// caller and kept until the program exits. The engine's constructor takes these as its defaults,
// and because the methods are virtual a test may bind another object in their place.
CEngineAviWriter& LibraryAviWriter()
{
    static CEngineAviWriter writer;
    return writer;
}

CEngineRecorder& LibraryRecorder()
{
    static CEngineRecorder recorder;
    return recorder;
}

CEngineDecoders& LibraryDecoders()
{
    static CEngineDecoders decoders;
    return decoders;
}
