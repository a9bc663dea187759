// The recorder of off-line show files: maps each frame of a screen through
// its ports' byte maps and colour modes, stores every port's data as the
// Ethernet frames its controller would receive, and closes the file with
// block A (the play settings) and the masked copy of the screen's layout.
// The recording exports (RecordingExports.cpp) drive it; it knows nothing of
// screen numbers or senders' sockets.
#pragma once

#include <afx.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "ControllerEntry.h"
#include "FrameWriter.h"
#include "FreeProcessors.h"
#include "LEDScreen.h"
#include "LocalSender.h"
#include "OfflineShowFile.h"
#include "OfflineShowFormat.h"
#include "StoredPackets.h"

// Results of the recorder besides 0.
constexpr int kRecordNotOpen = -1;
constexpr int kRecordFileFailed = -3;

class COfflineRecorder {
public:
    COfflineRecorder() = default;
    COfflineRecorder(const COfflineRecorder&) = delete;
    COfflineRecorder& operator=(const COfflineRecorder&) = delete;

    // Creates the file (under its temporary name): 0, or kRecordFileFailed.
    int CreateFile(const CString& path);
    // Builds block B with a sync and a start command per controller, writes
    // both header blocks and opens the recording: 0, or kRecordFileFailed
    // (the file is then dropped).
    int Begin(const CLEDScreen& screen, const std::vector<ControllerEntry>& controllers, LocalSender& sender,
        unsigned framesPerSecond, int syncCode, bool scramble);

    // Records one frame of `bytesPerPixel` (3 or 4) bytes per pixel (white
    // may be derived into 4-byte pixels in place): 0, kRecordNotOpen, or
    // kRecordFileFailed once a write failed or a frame needed more than
    // kMaxFrameSlots slots (the recording then fails as a whole). `sizeMiB`
    // (may be null) receives the bytes recorded so far / 1 MiB. A large
    // frame is written by the writer thread while the next one is mapped,
    // as long as a processor of the machine is free for it (else it is
    // written at once): its failed write fails the next call (or Flush, or
    // Close).
    int RecordFrame(CLEDScreen& screen, const std::vector<ControllerEntry>& controllers, const LocalSender& sender,
        unsigned char* pixels, int bytesPerPixel, bool scramble, double* sizeMiB);

    // The layout the file carries, handed over by the caller while the
    // recording is open: Close appends these bytes (none when empty)
    // instead of reading the layout file, which another program may have
    // replaced. Cleared by CreateFile.
    void SetLayout(std::vector<std::uint8_t> layout);
    // Writes block A, appends the handed layout or else the layout file
    // (when it can be read) with its trailer and gives the file its name:
    // 0, kRecordNotOpen, or kRecordFileFailed (no file is left behind).
    int Close(const RecordingSettings& settings, const CString& layoutPath);
    // Drops an open recording and its file (after the write in flight).
    void Abandon();
    // Waits for the write in flight: 0, kRecordNotOpen, or kRecordFileFailed.
    int Flush();

    bool IsOpen() const { return m_open; }
    // The frames and bytes recorded, counting a frame still being written:
    // all are in the file once Flush or Close succeeded.
    std::uint32_t Frames() const { return m_frames; }
    std::uint64_t TotalBytes() const { return m_totalBytes; }
    std::uint16_t FrameIntervalMs() const { return m_facts.frameIntervalMs; }
    stored::CPacketAssembler& Assembler() { return m_assembler; }

private:
    // Stores the slots of one port; false when the frame is full.
    bool StorePort(CLEDScreen& screen, int portIndex, const ControllerEntry& controller, const LocalSender& sender,
        const unsigned char* pixels, std::size_t& frameBytes);
    // Writes the mapped frame, or hands it to the writer and switches to
    // the other buffer; false when this or the previous write failed.
    bool WriteFrame(std::size_t frameBytes);
    // Waits for the write in flight; false (logged) when it failed.
    bool WaitForWriter();
    void ReleaseBuffers();

    COfflineShowFile m_file;
    bool m_open = false;
    bool m_failed = false;
    offline::RecordingFacts m_facts;
    std::uint64_t m_totalBytes = 0;
    std::uint32_t m_frames = 0;
    std::vector<std::uint8_t> m_blockA;
    std::vector<std::uint8_t> m_blockB;
    std::vector<std::uint8_t> m_layout;
    bool m_layoutHanded = false;
    // Whether a processor is free for the writer thread.
    CFreeProcessors m_freeProcessors;
    // Frames are mapped into one buffer while the writer writes the other.
    std::vector<std::uint8_t> m_frameBuffers[2];
    int m_mapping = 0;
    std::vector<BYTE> m_pixels; // a frame converted for the maps (ScreenFrame.h)
    std::vector<std::pair<int, const ControllerEntry*>> m_order; // a frame's ports as stored
    std::vector<BYTE> m_portBytes; // a port's outputs mapped whole, when its slots could not take it
    stored::CPacketAssembler m_assembler;
    // A port too long for one datagram is logged once per file.
    bool m_loggedLongPort = false;
    // Last: it is ended first, while the file and the buffers it writes
    // from still exist.
    CFrameWriter m_writer;
};
