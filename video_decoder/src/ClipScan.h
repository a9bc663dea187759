// CClipScan: the index of one clip (see ClipIndex.h) and the scan of the
// file that fills it, shared by every player of the clip in the process. An
// open reads nothing of it: a seek scans as far as its target, the length
// to the clip's end, each on the thread that asks, and only once per clip
// (the cache of ClipCache.h keeps the scan for the next open).
//
// An H.264 or HEVC clip is counted from its packets while they leave no doubt that
// the decoder gives the same pictures in the same places (ClipCount.h): a
// clean clip is indexed at the speed of reading it. Across a packet that
// leaves a doubt, and for every other clip, the scan decodes the clip as a
// decoder from its start does, which numbers the pictures exactly (damaged
// packets, edit lists, stamps that disagree with the decoder), however long
// the clip and large its pictures: counting packets there gets a clip wrong
// from its first refused or restamped packet on. The decoding starts at the
// last key counted before that packet, and the count starts again at the
// first IDR key decoding finds past it (after a few such doubts the clip is
// decoded to its end). A key decoding finds in an HEVC clip is indexed once
// the pictures shown around it show that a run from it gives what the
// decode gives (ClipKeyWatch.h). MJPEG, PNG, BMP, raw and GIF clips, whose pictures
// each stand on their own (or on the last key), are counted packet by packet from
// what their decoder decides by (ClipIntraCount.h), and only a packet that
// leaves a doubt is decoded; in an AVI straight from the chunks the file's
// index finds (ClipAviChunks.h). A VP8 clip is counted from its frames'
// headers (ClipVp8.h), an MPEG-2 clip from its picture and group headers
// (ClipMpeg2.h), an MPEG-4 part 2 clip from its layer, group and picture
// headers (ClipMpeg4.h), as an H.264 clip is from its packets. It spares what does not
// change the count: the pictures are never converted, and the deblocking
// filter is skipped. A VP9 clip is always decoded: its decoder refuses a
// frame, and often the frames after it up to the next key, for damage only
// its tile data, probability updates and context choices show (a frame
// stored twice or decoded after one lost runs out of data), which no header
// or size tells. Only a clip without a decoder is counted from its
// packets, one picture each.
#pragma once

#include "ClipAviChunks.h"
#include "ClipH264Gaps.h"
#include "ClipIndex.h"
#include "ClipIntraCount.h"
#include "ClipKeyWatch.h"
#include "ClipOpenRuns.h"
#include "ClipMpeg4Headers.h"
#include "ClipPictureCount.h"
#include "MadeUpPictures.h"
#include "PlayerSync.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// What identifies a packet read again after a seek: its place in the file,
// its size, its stamps and its first and last bytes.
SPacketMark MarkOf(const AVPacket* packet);

// Puts `format` at the packet `mark` of stream `streamIndex`: seeks before
// it and reads on to it, leaving it in `packet` (a packet the demuxer gives
// with other bytes in front of the marked ones is cut to them). False (and
// `packet` empty) where the demuxer cannot get there: it lands past it, or
// the packet is not found again.
bool SeekToPacket(AVFormatContext* format, int streamIndex, const SPacketMark& mark, AVPacket* packet);
// Reads `format` on to the packet `mark` of stream `streamIndex` (see
// SeekToPacket), without seeking first.
bool ReadToPacket(AVFormatContext* format, int streamIndex, const SPacketMark& mark, AVPacket* packet);

// Opens the file from its start and reads its stream information, as an
// open does; null when it does not open with stream `streamIndex` of codec
// `codec` (an AVCodecID).
AVFormatContext* OpenClipFile(const std::string& path, int streamIndex, int codec);

class CClipScan {
public:
    CClipScan(std::string path, int streamIndex, int codec);
    ~CClipScan();
    CClipScan(const CClipScan&) = delete;
    CClipScan& operator=(const CClipScan&) = delete;

    // Scans on until picture `picture` has been counted or the clip ends;
    // whether the clip has that picture. The scan goes in short turns, the
    // lock given up between them: several threads wanting the clip take
    // turns on the one scan, and `stop`, asked between turns and while
    // another thread's turn runs long (it must take no lock of the scan),
    // ends the wait early with false. A picture counted already is answered
    // without waiting for the lock.
    bool Cover(int64_t picture, const std::function<bool()>& stop = {});
    // The clip's number of pictures, scanned to its end if need be; -1 when
    // `stop` (asked as in Cover) ended the scan first.
    int64_t Total(const std::function<bool()>& stop = {});
    // The number of pictures when known, else -1.
    int64_t KnownTotal();
    // The scan under way only reads (the packets' own bytes, or chunks of an
    // AVI straight from the file) and decodes no more than a doubtful picture now
    // and then: its turns are short enough for a caller's wait to take
    // some. False while another thread holds the scan.
    bool TurnsAreShort();
    // How far the scan has got, read without the lock while it runs: the
    // pictures counted and the share of the file read, in thousandths (1000
    // once the clip's end is found; 0 while the file's size is unknown).
    int64_t CountedSoFar() const { return m_knownCovered; }
    // The packets of the stream the scan has read, over all its passes,
    // read without the lock.
    int64_t PacketsRead() const { return m_packetsRead; }
    int ReadThousandths() const;
    // Where picture `picture`, not counted yet, lies if every chunk up to it
    // holds one sure picture: a clip counted packet by packet followed
    // through its AVI's index, counted without a doubt so far. Its packet's mark, without the
    // hash of its bytes: a guess to decode while the scan makes sure (it
    // reads nothing). False where no such guess is made, and while another
    // thread's turn of the scan runs (it is not waited for).
    bool GuessPacket(int64_t picture, SPacketMark& mark);
    // See CClipIndex::KeyFor.
    bool KeyFor(int64_t picture, int64_t below, SKeyPicture& key);
    // A decode from the clip's start (or from an exact key) found the end
    // after `pictures` pictures: the decoder's own count wins.
    void LearnTotal(int64_t pictures);
    // Closes the file until the scan is wanted further: a kept clip must not
    // hold its file open (it could not be replaced). What was found stays;
    // a scan wanted past it reads the clip again from its start. While
    // another thread's turn of the scan runs long, the file stays open (that
    // thread's player rests it as it closes).
    void Rest();

private:
    // Takes the lock, asking `stop` while another thread's turn runs long;
    // false when `stop` ended the wait.
    bool TakeTurn(std::unique_lock<CTimedLock>& lock, const std::function<bool()>& stop);

    // Opens the file and begins a pass: from the last key an earlier pass
    // found by decoding, else from the clip's start.
    bool Start();
    // Puts the pass at the last key found; false when it cannot be (the
    // file is then to be read from its start).
    bool Resume();
    // Reads and takes in the next packet; false at the end of the clip.
    bool Step();
    // Counts the packet read; false when it leaves a doubt.
    bool Count();
    // Ends the count at the packet read (at `pos` in the file; INT64_MAX
    // where the doubt is at the clip's end): the pass decodes on from the
    // last key counted (see Start).
    bool StopCounting(int64_t pos);
    // Starts the pass again (see Start).
    bool Restart();
    // Counts the pictures of the packet `mark` of a clip counted packet by
    // packet (ClipIntraCount.h), its first bytes `head`, the whole of it
    // from `whole` where the count leaves a doubt (false when it cannot be
    // read); `flags` the demuxer's marks of it.
    bool CountIntra(
        const SPacketMark& mark, const uint8_t* head, int flags, const std::function<const uint8_t*()>& whole);
    // Indexes a key, with the parameter sets in force at its packet.
    void AddKey(SKeyPicture key);
    // The pictures counted so far are covered, for the waiting callers too.
    void NoteCovered();
    // A turn's delay that tests set (PlayerTestSettings.h).
    static void WaitTestDelay();
    // Counts the next chunk the AVI's index finds (see m_chunks).
    bool StepChunk();
    // Stops following the index: the demuxer reads on after the last
    // packet counted.
    bool LeaveChunks();
    void Decode(AVPacket* packet);
    void TakeDecoded();
    // Follows the packet the decode is sent into m_openRuns, and drops the
    // CRA keys whose run it shows unsound.
    void DropUnsoundOpenKeys(int64_t stamp, const uint8_t* data, size_t size);
    // A reference picture missing at the packet at `pos` (see
    // m_missedReferences); the keys after `soundThrough` go.
    void NoteMissedReference(int64_t soundThrough, int64_t pos);
    // Indexes keys decoding found and settled (see m_keyWatch).
    void AddFoundKeys(const std::vector<SFoundKey>& keys);
    void Finish();
    void Release();

    CTimedLock m_lock;
    const std::string m_path;
    const int m_streamIndex;
    const int m_codec;
    bool m_started = false;
    bool m_done = false;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_decoder = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    CClipIndex m_index;
    // The parameter sets read so far by this pass (H.264 and HEVC).
    CParameterTrail m_trail;
    CPictureCounter m_counter { m_index, 0 };
    // The count of the packets while they leave no doubt (see above); once
    // one did, the clip is decoded from there on. None for a clip whose
    // codec is not counted so.
    std::unique_ptr<IPictureCount> m_count;
    // Packets that left a doubt so far (kMostDoubts for a clip that cannot
    // be counted), where the last one is in the file, and whether the pass
    // to come counts on from the last key, which decoding found past it.
    int m_doubts = 0;
    int64_t m_doubtPos = -1;
    // Where the count found a reference picture missing or one whose slice
    // header does not read (the packet's place in the file; -1 where the
    // demuxer does not say) and the last key it left before it.
    struct SMissedReference {
        int64_t keysSoundThrough = 0;
        int64_t pos = -1;
    };
    std::vector<SMissedReference> m_missedReferences;
    bool m_countFromKey = false;
    int64_t m_packets = 0; // stamps given to the packets sent to the decoder
    int64_t m_pictures = 0; // counted so far by this pass of the scan
    int64_t m_covered = 0; // counted by any pass
    // m_covered, read without the lock.
    std::atomic<int64_t> m_knownCovered { 0 };
    std::atomic<int64_t> m_packetsRead { 0 };
    // A pass resumed at a key: the key's packet is read and waits to be
    // decoded, and pictures shown before the key's own (leading pictures of
    // an open group, which need the group before) are not counted.
    bool m_holding = false;
    bool m_awaitingKey = false;
    int m_droppedBeforeKey = 0;
    // A pass resumed at an MPEG-4 part 2 key leaves out the lone B
    // pictures after it, as a player's run does (FramePlayerInput.cpp).
    CMpeg4Leading m_leading;
    // Nor the pictures an H.264 decoder resumed there makes up.
    CMadeUpPictures m_madeUp;
    bool m_resumeFailed = false;
    // Key packets sent to the decoder whose picture has not come yet: the
    // stamp each was sent with, and whether a count may start at it
    // (CountStartsAt).
    struct SKeySent {
        int64_t stamp = 0;
        SPacketMark mark;
        bool idr = false;
        bool unsound = false; // a run from it numbers the pictures after wrong
    };
    std::deque<SKeySent> m_keysSent;
    // Keys decoding found, until the pictures shown around them show a run
    // from them gives what this decode gives (HEVC: see ClipKeyWatch.h).
    CKeyWatch m_keyWatch;
    // HEVC, a pass from the clip's start: the CRA keys a run may not start
    // from (ClipOpenRuns.h). Keys found by decoding whose own picture has
    // come, by their packets' stamps (open-group keys since the last IDR
    // picture); and the pictures of the keys found unsound, which are
    // never indexed (kept for the scan's life).
    bool m_followOpenRuns = false;
    CHevcOpenRuns m_openRuns;
    // H.264: reference pictures missing in the packets decoded (ClipH264Gaps.h).
    bool m_followGaps = false;
    CH264Gaps m_gaps;
    std::deque<std::pair<int64_t, int64_t>> m_openKeysShown; // stamp, picture
    std::vector<int64_t> m_unsoundOpenKeys;
    // MPEG-4 part 2's packed B pictures and XviD build, as the stream's
    // configuration says and as the packets decoded so far have them.
    CMpeg4UserDataState m_userData;
    // MPEG-4 part 2: the decoder gave a B picture at once, without holding
    // the I or P picture before it (a layer header that says no delay, as
    // damage may, over a stream with B pictures). It then gives the B
    // pictures after an I picture after it, decoded from the pictures
    // before the I picture, which a fresh decoder from it drops: no I
    // picture after that is a place to start from. Kept for the scan's life.
    bool m_undelayedB = false;
    // A packet of the stream carried a palette beside its picture (a
    // stream of paletted raw pictures in MOV): the decoder keeps it for the
    // packets after, and the demuxer gives it only with the first packet
    // read from the clip's start, never after its seek. No key is then a
    // place to start from: the pictures are decoded from the start.
    bool m_paletteSent = false;
    // A clip counted packet by packet (see CountIntra).
    bool m_intraCount = false;
    std::unique_ptr<IIntraCount> m_intra;
    // Such a clip in an AVI with an index: after a packet the demuxer read,
    // counted from its chunks, read whole straight from the file, while they
    // lie where the demuxer would read them; the demuxer reads on (a few
    // times, then to the end) where they do not. The last chunk counted, and
    // whether the demuxer stands before it. After the demuxer could not be
    // put back where the index left it, the clip is read without the index.
    std::unique_ptr<CAviChunks> m_chunks;
    SPacketMark m_lastChunk;
    bool m_chunkCounted = false;
    int m_chunkLeaves = 0;
    bool m_chunksOff = false;
    int64_t m_total = -1;
    // The bytes of the file read by this pass and the file's size (0 when
    // not known), read without the lock.
    std::atomic<int64_t> m_readBytes { 0 };
    std::atomic<int64_t> m_fileBytes { 0 };
    // m_total, read without the lock by callers asking whether the length
    // is known while a scan runs on another thread.
    std::atomic<int64_t> m_knownTotal { -1 };
    bool m_totalExact = false;
};
